// Placeholders: the bowling code is not built yet.
#include "lib/bowler/bowler.h"
#include "lib/system/game/game.h"

void BowlerFatigueResetAll(void)
{
    PendingNoteCall("BowlerFatigueResetAll");
    PENDING_LOG_ONCE("BowlerFatigueResetAll");
}
