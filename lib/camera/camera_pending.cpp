// Placeholders: cameras and replays are not built yet. Each logs once and does the
// least that keeps its caller right.
#include "lib/camera/camera.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

PENDING_FN void ReplaySetSuspended(int iValue)
{
    PendingNoteCall("ReplaySetSuspended", iValue);
}

PENDING_FN void ReplayRecordBeginFrame(S_GameEngine* psEngine)
{
    PendingNoteCall("ReplayRecordBeginFrame");
    PENDING_LOG_ONCE("ReplayRecordBeginFrame");
}

PENDING_FN void ReplayRecordFrame(S_GameEngine* psEngine)
{
    PendingNoteCall("ReplayRecordFrame");
    PENDING_LOG_ONCE("ReplayRecordFrame");
}

PENDING_FN void ReplayUpdate(S_Game* psGame)
{
    PendingNoteCall("ReplayUpdate");
    PENDING_LOG_ONCE("ReplayUpdate");
}

PENDING_FN void AutoReplayUpdate(S_Game* psGame)
{
    PendingNoteCall("AutoReplayUpdate");
    PENDING_LOG_ONCE("AutoReplayUpdate");
}

PENDING_FN void ReplayDirectorUpdate(S_Game* psGame)
{
    PendingNoteCall("ReplayDirectorUpdate");
    PENDING_LOG_ONCE("ReplayDirectorUpdate");
}

PENDING_FN void CutSceneSetBowlerChanged(int bChanged)
{
    PendingNoteCall("CutSceneSetBowlerChanged", bChanged);
}

PENDING_FN void ReplayFreeCameraOptions(void)
{
    PendingNoteCall("ReplayFreeCameraOptions");
    PENDING_LOG_ONCE("ReplayFreeCameraOptions");
}

PENDING_FN void ReplayRecordOff(S_Game* psGame)
{
    PendingNoteCall("ReplayRecordOff");
    PENDING_LOG_ONCE("ReplayRecordOff");
}

PENDING_FN void ReplayDestroy(void)
{
    PendingNoteCall("ReplayDestroy");
    PENDING_LOG_ONCE("ReplayDestroy");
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

PENDING_FN void FreeCameraUpdate(void)
{
    PendingNoteCall("FreeCameraUpdate");
    PENDING_LOG_ONCE("FreeCameraUpdate");
}

PENDING_FN void FreeCameraUpdateFromController(const S_PadSnapshot* psInput)
{
    PendingNoteCall("FreeCameraUpdateFromController");
    PENDING_LOG_ONCE("FreeCameraUpdateFromController");
}

PENDING_FN int ReplayIsPlaying(void)
{
    return 0;
}

PENDING_FN void CutSceneRain(void)
{
    PendingNoteCall("CutSceneRain");
}

PENDING_FN void ReplayRecordStart(void)
{
    PendingNoteCall("ReplayRecordStart");
}

// Nothing is recorded yet, so there is nothing to replay: the replay points are kept by no
// one and an automatic replay never starts.
PENDING_FN float ReplayGetTime(void) { return 0.0f; }
PENDING_FN void ReplayRecordStop(S_Game* psGame) { PendingNoteCall("ReplayRecordStop"); }
PENDING_FN void ReplayClearAutoPoints(void) {}
PENDING_FN void ReplaySetAutoBegin(S_GameEngine* psEngine, int iPoint, float fSeconds) {}
PENDING_FN void ReplaySetAutoEnd(S_GameEngine* psEngine, int iPoint, float fSeconds) {}
PENDING_FN void ReplaySetAutoRewind(S_GameEngine* psEngine, int iPoint, float fSeconds) {}
PENDING_FN void ReplaySetAutoPause(S_GameEngine* psEngine, int iPoint, float fSeconds, float fPause) {}
PENDING_FN void ReplayStartAuto(S_Game* psGame, int iPoint, int iFlag)
{
    PendingNoteCall("ReplayStartAuto", iPoint);
    PENDING_LOG_ONCE("ReplayStartAuto");
}
PENDING_FN S_CameraList* ReplayGetUserCameras(void) { return NULL; }
PENDING_FN S_CameraList* ReplayGetAutoReplayCameras(void) { return NULL; }
PENDING_FN void ReplaySetCameraCallback(ReplayCameraCallback pfnCallback) {}

// ---------------------------------------------------------------------------------------
// Without a cut-scene director every scene ends at once: the between-ball and end-of-over
// scenes start the delivery, the end-of-ball choice goes straight to the end of the ball.
// Those services live in modules linked after this one, hence the weak references.
__attribute__((weak)) int BallSetPhase(int iPhase);
__attribute__((weak)) int BallStartDelivery(void);
__attribute__((weak)) void BallProcessEnd(void);
__attribute__((weak)) int BallStartOverDelivery(void);
__attribute__((weak)) void WicketRenderAll(void);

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

PENDING_FN void CutSceneEndOfMatch(void) { PendingNoteCall("CutSceneEndOfMatch"); }
PENDING_FN void CutSceneUpdate(void) { PendingNoteCall("CutSceneUpdate"); }

PENDING_FN void ReplayClear(S_GameEngine* psEngine) { PendingNoteCall("ReplayClear"); }
PENDING_FN void ReplaySetRecordPhase(S_Game* psGame, int iPhase) {}

// The match introduction ends at once, like the other scenes: the first delivery starts.
PENDING_FN void CutSceneMatchIntro(void)
{
    PendingNoteCall("CutSceneMatchIntro");
    if (BallSetPhase)
        BallSetPhase(1);
    if (BallStartOverDelivery)
        BallStartOverDelivery();
}

// ---------------------------------------------------------------------------------------
// No match world is loaded yet: the world passes have nothing to draw beyond the stumps
// that the wickets draw themselves.
PENDING_FN void SetTextureFilterOption(void) { PendingNoteCall("SetTextureFilterOption"); }
PENDING_FN void ApplyShadingAndFilterOptions(const S_GameSettings* psSettings)
{
    PendingNoteCall("ApplyShadingAndFilterOptions");
}

#define CAMERA_PENDING_PASS(name) \
    do {                           \
        PendingNoteCall(name);     \
        PENDING_LOG_ONCE(name);    \
    } while (0)

PENDING_FN void RenderSky(S_GameEngine* psEngine) { CAMERA_PENDING_PASS("RenderSky"); }
PENDING_FN void RenderSkyExtra(S_GameEngine* psEngine) { CAMERA_PENDING_PASS("RenderSkyExtra"); }
PENDING_FN void RenderStumps(S_GameEngine* psEngine)
{
    CAMERA_PENDING_PASS("RenderStumps");
    if (WicketRenderAll)
        WicketRenderAll();
}
PENDING_FN void RenderPitch(S_GameEngine* psEngine) { CAMERA_PENDING_PASS("RenderPitch"); }
PENDING_FN void RenderPitchAds(S_GameEngine* psEngine) { CAMERA_PENDING_PASS("RenderPitchAds"); }
PENDING_FN void RenderStadium(S_GameEngine* psEngine, int bNoPlayerShadows) { CAMERA_PENDING_PASS("RenderStadium"); }
PENDING_FN void RenderBall(S_GameEngine* psEngine) { CAMERA_PENDING_PASS("RenderBall"); }
PENDING_FN void RenderRope(S_GameEngine* psEngine) { CAMERA_PENDING_PASS("RenderRope"); }
PENDING_FN float FreeCameraGetZoom(void) { return 480.0f; }
