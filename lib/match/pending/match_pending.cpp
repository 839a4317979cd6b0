// Placeholders: the match engine's frame, over and practice steps are not built yet.
#include "lib/match/pending/pending.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

PENDING_FN void PracticeUpdateGauges(void)
{
    PendingNoteCall("PracticeUpdateGauges");
}

PENDING_FN void PracticeSetShotChosen(void)
{
    PendingNoteCall("PracticeSetShotChosen");
}

PENDING_FN void PracticeSetShotDefaulted(void)
{
    PendingNoteCall("PracticeSetShotDefaulted");
}

// No coach yet: no comment.
PENDING_FN int PracticeCoachComment(int* piBatLine, int* piBatStream, int* piBowlLine,
                                    int* piBowlStream, const S_BatsmanShot* psShot, int bLofted,
                                    int iTiming, int bHit, int bTarget, int iBatsmanClass,
                                    int iStumpsClass, int iBand, int iBowlerType)
{
    PENDING_LOG_ONCE("PracticeCoachComment");
    if (piBatLine != NULL)
        *piBatLine = -1;
    if (piBatStream != NULL)
        *piBatStream = -1;
    if (piBowlLine != NULL)
        *piBowlLine = -1;
    if (piBowlStream != NULL)
        *piBowlStream = -1;
    return 0;
}


// The practice settings keep the players as the set-up made them; the restart still sets up
// the next ball, as the restart key expects. The ball set-up is linked after this module.
__attribute__((weak)) void BallSetUpNext(void);

PENDING_FN void PracticeReset(void)
{
    PendingNoteCall("PracticeReset");
    PENDING_LOG_ONCE("PracticeReset");
}

PENDING_FN void PracticeApplyToPlayers(void) { PendingNoteCall("PracticeApplyToPlayers"); }

PENDING_FN void PracticeRestart(void)
{
    PendingNoteCall("PracticeRestart");
    if (BallSetUpNext)
        BallSetUpNext();
}
