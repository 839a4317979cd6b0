// Placeholders: the match engine's frame, over and practice steps are not built yet.
#include "lib/match/pending/pending.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

PENDING_FN void GameUpdateFrameTime(void)
{
    PendingNoteCall("GameUpdateFrameTime");
}

PENDING_FN void GameUpdateMatch(S_GameEngine* psEngine)
{
    PendingNoteCall("GameUpdateMatch");
    PENDING_LOG_ONCE("GameUpdateMatch");
}

PENDING_FN void GameRenderMatch(S_GameEngine* psEngine)
{
    PendingNoteCall("GameRenderMatch");
    PENDING_LOG_ONCE("GameRenderMatch");
}

PENDING_FN void OverStartNextOver(void)
{
    PendingNoteCall("OverStartNextOver");
    PENDING_LOG_ONCE("OverStartNextOver");
}

PENDING_FN void OverStartNextInnings(void)
{
    PendingNoteCall("OverStartNextInnings");
    PENDING_LOG_ONCE("OverStartNextInnings");
}

PENDING_FN void PracticeUpdateGauges(void)
{
    PendingNoteCall("PracticeUpdateGauges");
}

#include "engine/plugin/random/random.h"

PENDING_FN int MatchRandom(void)
{
    return static_cast<int>(RpRandomMT() & 0x7fffffffu);
}

PENDING_FN void OverStartFirstOver(void)
{
    PendingNoteCall("OverStartFirstOver");
    PENDING_LOG_ONCE("OverStartFirstOver");
}

PENDING_FN void OverSetUp(void)
{
    PendingNoteCall("OverSetUp");
    PENDING_LOG_ONCE("OverSetUp");
}

PENDING_FN void RainFinish(S_GameEngine* psEngine)
{
    PendingNoteCall("RainFinish");
    PENDING_LOG_ONCE("RainFinish");
}

PENDING_FN void CoversUnload(void)
{
    PendingNoteCall("CoversUnload");
    PENDING_LOG_ONCE("CoversUnload");
}

PENDING_FN int MatchIsOneDay(const CRICKETMATCH* pMatch)
{
    PENDING_LOG_ONCE("MatchIsOneDay");
    return 0;
}

PENDING_FN int MatchIsEndOfInnings(void)
{
    PENDING_LOG_ONCE("MatchIsEndOfInnings");
    return 0;
}

PENDING_FN int MatchTryStartRain(void)
{
    return 0;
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

PENDING_FN void MatchSimulateBallOutcome(CRICKETMATCH* pMatch)
{
    PENDING_LOG_ONCE("MatchSimulateBallOutcome");
}

PENDING_FN int MatchGetBowlerCategory(int iBowlerType)
{
    return 0;
}

PENDING_FN void BallFollowHand(S_Ball* psBall, float fFrameTime)
{
    PENDING_LOG_ONCE("BallFollowHand");
}
