// Placeholders: the cut-scenes are not built yet. Each logs once and does the
// least that keeps its caller right.
#include "lib/camera/camera.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

PENDING_FN void CutSceneSetBowlerChanged(int bChanged)
{
    PendingNoteCall("CutSceneSetBowlerChanged", bChanged);
}

PENDING_FN S_CutScene* CutSceneGetCurrent(void)
{
    return NULL;  // no cut-scene record exists yet; its users take NULL as "none playing"
}

PENDING_FN void CutScenePlay(S_CutScene* psScene, int iSceneId, float fDuration)
{
    PendingNoteCall("CutScenePlay", iSceneId);
    PENDING_LOG_ONCE("CutScenePlay");
}

PENDING_FN void CutSceneFlushQueue(S_CutScene* psScene)
{
    PendingNoteCall("CutSceneFlushQueue");
    PENDING_LOG_ONCE("CutSceneFlushQueue");
}

PENDING_FN void CutSceneRain(void)
{
    PendingNoteCall("CutSceneRain");
}


// ---------------------------------------------------------------------------------------
// Without a cut-scene director every scene ends at once: the between-ball and end-of-over
// scenes start the delivery, the end-of-ball choice goes straight to the end of the ball.
// Those services live in modules linked after this one, hence the weak references.
__attribute__((weak)) int BallSetPhase(int iPhase);
__attribute__((weak)) int BallStartDelivery(void);
__attribute__((weak)) void BallProcessEnd(void);
__attribute__((weak)) int BallStartOverDelivery(void);

PENDING_FN void CutSceneBetweenBalls(void)
{
    PendingNoteCall("CutSceneBetweenBalls");
    if (BallSetPhase)
        BallSetPhase(1);  // finished while the scene plays
    if (BallStartDelivery)
        BallStartDelivery();
}

PENDING_FN void CutSceneEndOfOver(void)
{
    PendingNoteCall("CutSceneEndOfOver");
    if (BallSetPhase)
        BallSetPhase(1);
    if (BallStartDelivery)
        BallStartDelivery();
}

PENDING_FN void CutSceneEndOfBall(void)
{
    PendingNoteCall("CutSceneEndOfBall");
    if (BallProcessEnd)
        BallProcessEnd();
}

// The end-of-match scene ends at once, the way the scene's end leaves the match.
PENDING_FN void CutSceneEndOfMatch(void)
{
    PendingNoteCall("CutSceneEndOfMatch");
    GameStateSet(GS_ENTER_END_OF_GAME);
}
PENDING_FN void CutSceneUpdate(void) { PendingNoteCall("CutSceneUpdate"); }


// The match introduction ends at once, like the other scenes: the first delivery starts.
PENDING_FN void CutSceneMatchIntro(void)
{
    PendingNoteCall("CutSceneMatchIntro");
    if (BallSetPhase)
        BallSetPhase(1);
    if (BallStartOverDelivery)
        BallStartOverDelivery();
}
