// Placeholders: the delivery machine (run-up, aim marker, release) is not built yet.
#include "lib/bowler/bowler.h"
#include "lib/system/game/game.h"

// Needs the record of who bowled the last two deliveries, which the delivery machine keeps;
// until then the batsman's memory stays as it was.
void BatsmanBowlerMemoryUpdate(int32_t (*paiMemory)[kAimHistoryEntries])
{
    PendingNoteCall("BatsmanBowlerMemoryUpdate");
    PENDING_LOG_ONCE("BatsmanBowlerMemoryUpdate");
}

// Needs the delivery machine to place the bowler and the non-striker for the new side.
void BowlerToggleRoundTheWicket(void)
{
    PendingNoteCall("BowlerToggleRoundTheWicket");
    PENDING_LOG_ONCE("BowlerToggleRoundTheWicket");
}
