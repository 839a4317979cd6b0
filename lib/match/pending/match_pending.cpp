// Placeholders: the match engine's frame, over and practice steps are not built yet.
#include "lib/match/pending/pending.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

PENDING_FN void PracticeUpdateGauges(void)
{
    PendingNoteCall("PracticeUpdateGauges");
}



// The practice settings keep the players as the set-up made them; the restart still sets up
// the next ball, as the restart key expects. The ball set-up is linked after this module.
__attribute__((weak)) void BallSetUpNext(void);

PENDING_FN void PracticeReset(void)
{
    PendingNoteCall("PracticeReset");
    PENDING_LOG_ONCE("PracticeReset");
}

PENDING_FN void PracticeRestart(void)
{
    PendingNoteCall("PracticeRestart");
    if (BallSetUpNext)
        BallSetUpNext();
}
