// Placeholders: what the bowling code does not build yet.
#include "lib/bowler/bowler.h"
#include "lib/system/game/game.h"

// Needs the record of who bowled the last two deliveries, which the delivery machine keeps;
// until then the batsman's memory stays as it was.
PENDING_FN void BatsmanBowlerMemoryUpdate(int32_t (*paiMemory)[kAimHistoryEntries])
{
    PendingNoteCall("BatsmanBowlerMemoryUpdate");
    PENDING_LOG_ONCE("BatsmanBowlerMemoryUpdate");
}
