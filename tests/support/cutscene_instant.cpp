// Stand-ins for the match's cut-scene sequences in tests that play whole matches for what
// happens on the field: every scene ends at once, as the player skipping it would end it,
// and each call is noted so that the tests can count balls, overs and the end of the match.
// The scenes themselves are tested in tests/camera_cutscene.
#include "lib/camera/camera.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/delivery/delivery.h"
#include "lib/match/endball/endball.h"
#include "lib/system/game/game.h"
#include "lib/overlay/overlay.h"

void CutSceneSetBowlerChanged(int bChanged) { PendingNoteCall("CutSceneSetBowlerChanged", bChanged); }

void CutSceneRain(void) { PendingNoteCall("CutSceneRain"); }

void CutSceneBetweenBalls(void)
{
    PendingNoteCall("CutSceneBetweenBalls");
    BallSetPhase(BP_FINISHED);
    BallStartDelivery();
}

void CutSceneEndOfOver(void)
{
    PendingNoteCall("CutSceneEndOfOver");
    BallSetPhase(BP_FINISHED);
    BallStartDelivery();
}

void CutSceneEndOfBall(void)
{
    PendingNoteCall("CutSceneEndOfBall");
    BallProcessEnd();
}

void CutSceneEndOfMatch(void) { PendingNoteCall("CutSceneEndOfMatch"); }

void CutSceneUpdate(void) { PendingNoteCall("CutSceneUpdate"); }

void CutSceneMatchIntro(void)
{
    PendingNoteCall("CutSceneMatchIntro");
    BallSetPhase(BP_FINISHED);
    BallStartOverDelivery();
}

// The opening scene the match entry plays and the queue's release: noted only.
void CutScenePlay(S_CutScene* psScene, int iSceneId, float fDuration) { PendingNoteCall("CutScenePlay", iSceneId); }
void CutSceneFlushQueue(S_CutScene* psScene) { PendingNoteCall("CutSceneFlushQueue"); }
// The coin toss's start delay: the match starts at once, as when the player skips it.
void CutSceneStartMatchDelay(void)
{
    PendingNoteCall("CutSceneStartMatchDelay");
    OnIgeStartMatch(NULL);
}
