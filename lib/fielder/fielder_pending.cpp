// Fielding is not built yet: only the shared pointers exist, NULL until the fielding
// start points them at the game record.
#include "lib/fielder/fielder.h"

S_Game* g_psGame;
S_Field* g_psField;

#include "lib/system/game/game.h"

void ControlSwapBatsmen(void)
{
    PendingNoteCall("ControlSwapBatsmen");
    PENDING_LOG_ONCE("ControlSwapBatsmen");
}

void ControlSwapBowlerFielder(void)
{
    PendingNoteCall("ControlSwapBowlerFielder");
    PENDING_LOG_ONCE("ControlSwapBowlerFielder");
}
