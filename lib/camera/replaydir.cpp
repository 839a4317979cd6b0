// The replay director: arms and freezes the recorder over each ball, starts the user's and
// the automatic replays, steps them in their flow states, chooses their cameras and puts
// back what a replay changes in the live scene.
#include <cstring>

#include "engine/src/rwcore.h"
#include "lib/camera/camera.h"
#include "lib/camera/camera_local.h"
#include "lib/fielder/fielder.h"
#include "lib/match/frame/frame.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/scene/team/team.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"
#include "lib/system/pad/pad.h"
#include "lib/wicket/wicket.h"

namespace {

// A fielder's object id is this base plus the fielder's slot: slot 3 gives 0x203, which is 515,
// the id that the scene files call Fielder_0, and slot 11 gives 523, Fielder_8.
constexpr int32_t kReplaydirFielderGoidBase = 0x200;
constexpr int kFirstFielder = 3;
constexpr int kLastFielder = 11;

// The position in this array is the user camera's index, and the text is the name CameraSet looks
// for in the user list. Index 0 is the camera each user replay starts with.
const char* const kapszUserCameras[kReplayUserCameras] = {
    "Default", "SideOne", "SideTwo", "Batsman", "WicketKeeper", "Fielder", "BallTrack", "StumpCam", "Slip1", "Slip2",
};

struct S_ReplayDirector {
    S_CameraList sUserCameras;
    S_CameraList sAutoCameras;
    // START and STOP are requests, which ReplayDirectorUpdate turns into RECORDING and STOPPED
    // when it arms or freezes the recorder.
    int32_t iPhase;
    int32_t bUserRequest;
    int32_t bAutoRequest;
    // Zero asks for the last part of the recording, and another value for that numbered point.
    int16_t iAutoPoint;
    int16_t iAutoCount;
    E_GameState eSavedState;
    // While this is set, an automatic replay that reaches its end starts again instead of
    // finishing.
    ReplayCameraCallback pfnEndHandler;
    // Called once when an automatic replay has finished, and cleared before the call.
    ReplayEndCallback pfnEndCallback;
    int32_t iUserCamera;
    S_CameraDirector sSavedDirector;
    RwMatrix mSavedCamera;
    float fSavedZoom;
    int32_t abSavedActive[kReplayPlayers];
};
S_ReplayDirector s_sDirector;

// Falls back to the global engine when there is no game. The result can still be NULL, so callers
// test it before they read its fields.
S_GameEngine* Engine(S_Game* psGame) { return psGame != NULL ? psGame->Engine : theGameEngine(); }

RwFrame* MainCameraFrame(S_GameEngine* psEngine)
{
    return psEngine != NULL && psEngine->MainCamera != NULL ? RwCameraGetFrame(psEngine->MainCamera) : NULL;
}

// Keeps three things that RestoreCamera needs: the camera director by value, the main camera's
// matrix and the zoom. Without a director or a camera frame, the earlier saved copy stays as it
// was.
void SaveCamera(S_Game* psGame)
{
    S_GameEngine* psEngine = Engine(psGame);
    if (psGame != NULL && psGame->pCameraDirector != NULL)
        s_sDirector.sSavedDirector = *psGame->pCameraDirector;
    if (RwFrame* pFrame = MainCameraFrame(psEngine))
        s_sDirector.mSavedCamera = *RwFrameGetMatrix(pFrame);
    s_sDirector.fSavedZoom = engineCameraGetZoom(psEngine);
}

void RestoreCamera(S_Game* psGame)
{
    S_GameEngine* psEngine = Engine(psGame);
    if (RwFrame* pFrame = MainCameraFrame(psEngine)) {
        RwMatrix* pMatrix = RwFrameGetMatrix(pFrame);
        *pMatrix = s_sDirector.mSavedCamera;
        // The matrix was overwritten directly, so RenderWare has to refresh its flags, and the
        // frame must then be marked so that the objects attached to it follow.
        RwMatrixUpdate(pMatrix);
        RwFrameUpdateObjects(pFrame);
    }
    if (psGame != NULL && psGame->pCameraDirector != NULL)
        *psGame->pCameraDirector = s_sDirector.sSavedDirector;
    engineCameraSetZoom(psEngine, s_sDirector.fSavedZoom);
}

// Every player is drawn during a replay; what was shown before is put back after it.
void ShowAllPlayers(S_GameEngine* psEngine)
{
    for (int iSlot = 0; iSlot < kReplayPlayers; ++iSlot) {
        // The old flag has to be read before the next call overwrites it with 1, since
        // RestorePlayers has no other source for it.
        s_sDirector.abSavedActive[iSlot] = engineIsPlayerActive(psEngine, iSlot);
        LogPrintf("replay backup %d=%d\n", iSlot, s_sDirector.abSavedActive[iSlot]);
        engineSetPlayerActive(psEngine, iSlot, 1);
        LogPrintf("replay set render %d=1\n", iSlot);
    }
}

void RestorePlayers(S_GameEngine* psEngine)
{
    for (int iSlot = 0; iSlot < kReplayPlayers; ++iSlot) {
        engineSetPlayerActive(psEngine, iSlot, s_sDirector.abSavedActive[iSlot]);
        LogPrintf("replay restore %d=%d\n", iSlot, s_sDirector.abSavedActive[iSlot]);
    }
}

// The index is not checked here and must lie within kapszUserCameras; callers wrap it or test it
// first.
int ApplyUserCamera(int iIndex)
{
    s_sDirector.iUserCamera = iIndex;
    CameraSet(&s_sDirector.sUserCameras, kapszUserCameras[iIndex]);
    IgReplaySetCameraName(iIndex);
    return iIndex;
}

// The director's step; a "Fielder" shot follows whichever fielder now goes for the ball.
void ReplayCameraStep(S_Game* psGame)
{
    S_CameraDirector* psDirector = psGame != NULL ? psGame->pCameraDirector : NULL;
    if (psDirector == NULL)
        return;
    CameraDirectorUpdate(psDirector);
    S_CameraDirectorEntry* psEntry = CameraDirectorShown(psDirector);
    if (psEntry == NULL || strncmp(psEntry->szName, "Fielder", kCameraEntryNameBytes) != 0)
        return;
    // The shot is moved only for slots 3 to 11 and only when the target really changes. With slot
    // 5 active the entry gets 0x205, and later steps leave it alone until another fielder takes
    // over.
    const int iFielder = FieldingGetActiveFielder();
    if (iFielder < kFirstFielder || iFielder > kLastFielder || psEntry->iPositionGoid == kReplaydirFielderGoidBase + iFielder)
        return;
    psEntry->iPositionGoid = kReplaydirFielderGoidBase + iFielder;
    // The first update still used the old target, so a second one makes the new fielder count in
    // this same step.
    CameraDirectorUpdate(psDirector);
}

int SetModeTraced(int iMode)
{
    ReplaySetMode(iMode);
    return 0;
}

}  // namespace

const char* ReplayUserCameraName(int iIndex)
{
    return iIndex >= 0 && iIndex < kReplayUserCameras ? kapszUserCameras[iIndex] : NULL;
}

int ReplayLoadCameraOptions(void)
{
    // The result of this load is not passed on; the value returned is that of the automatic list.
    CameraLoadOptions(&s_sDirector.sUserCameras, PACK_DATA_ROOT "\\Camera\\replaycam.opt");
    return CameraLoadOptions(&s_sDirector.sAutoCameras, PACK_DATA_ROOT "\\Camera\\autoreplaycam.opt");
}

void ReplayFreeCameraOptions(void)
{
    CameraFreeOptions(&s_sDirector.sUserCameras);
    CameraFreeOptions(&s_sDirector.sAutoCameras);
}

// Both getters hand out pointers into the static director, so callers must not free them.
S_CameraList* ReplayGetUserCameras(void) { return &s_sDirector.sUserCameras; }
S_CameraList* ReplayGetAutoReplayCameras(void) { return &s_sDirector.sAutoCameras; }

// ---------------------------------------------------------------------------------------
// Recording phases and requests

void ReplayRecordStart(void) { s_sDirector.iPhase = REPLAY_PHASE_START; }

void ReplayRecordStop(void)
{
    // The test for STOP and STOPPED keeps a repeated call from freezing the recorder a second
    // time.
    if (ReplayIsRecording() && s_sDirector.iPhase != REPLAY_PHASE_STOP && s_sDirector.iPhase != REPLAY_PHASE_STOPPED)
        s_sDirector.iPhase = REPLAY_PHASE_STOP;
}

int ReplayGetRecordPhase(void) { return s_sDirector.iPhase; }
void ReplaySetRecordPhase(S_Game* psGame, int iPhase) { s_sDirector.iPhase = iPhase; }

void ReplayRecordOff(S_Game* psGame)
{
    // Clears at once instead of waiting for the next update. ReplayDirectorUpdate acts on neither
    // START nor STOP in the OFF phase, so nothing is armed until a new start.
    ReplayClear(Engine(psGame));
    s_sDirector.iPhase = REPLAY_PHASE_OFF;
}

void ReplayActionEnter(void) { s_sDirector.bUserRequest = 1; }

void ReplayQueueAutoReplay(S_Game* psGame, int iPoint, int iCount)
{
    s_sDirector.bAutoRequest = 1;
    // Both values are kept in 16 bits, so they must fit that range. A second request before the
    // next update replaces the first.
    s_sDirector.iAutoPoint = static_cast<int16_t>(iPoint);
    s_sDirector.iAutoCount = static_cast<int16_t>(iCount);
}

void ReplayDropRequests(void)
{
    s_sDirector.bUserRequest = 0;
    s_sDirector.bAutoRequest = 0;
}

void ReplaySetCameraCallback(ReplayCameraCallback pfnCallback) { s_sDirector.pfnEndHandler = pfnCallback; }
void ReplaySetEndCallback(ReplayEndCallback pfnCallback) { s_sDirector.pfnEndCallback = pfnCallback; }

// ---------------------------------------------------------------------------------------
// Steps

void ReplayDirectorUpdate(S_Game* psGame)
{
    S_GameEngine* psEngine = Engine(psGame);
    const bool bPlayback = ReplayIsPlaying() || ReplayIsEntering();
    // One action is taken per call, and an automatic request goes before a user's, which stays set
    // for a later call. START and STOP wait while a replay plays or is being entered.
    if (s_sDirector.bAutoRequest) {
        AutoReplayStart(psGame, s_sDirector.iAutoPoint, s_sDirector.iAutoCount);
    } else if (s_sDirector.bUserRequest) {
        ReplayDirectorStart(psGame);
    } else if (!bPlayback && s_sDirector.iPhase == REPLAY_PHASE_START) {
        s_sDirector.iPhase = REPLAY_PHASE_RECORDING;
        // The buffer is emptied before arming, so that the new ball does not follow the old one's
        // frames.
        ReplayClear(psEngine);
        ReplayArm();
    } else if (!bPlayback && s_sDirector.iPhase == REPLAY_PHASE_STOP) {
        s_sDirector.iPhase = REPLAY_PHASE_STOPPED;
        ReplayFreeze();
    }
}

void AutoReplayStart(S_Game* psGame, int iPoint, int iCount)
{
    S_GameEngine* psEngine = Engine(psGame);
    s_sDirector.bAutoRequest = 0;
    // The state must be read before it is set to GS_AUTO_REPLAY, because AutoReplayUpdate goes
    // back to this value at the end.
    s_sDirector.eSavedState = GameStateGet();
    GameStateSet(GS_AUTO_REPLAY);
    SaveCamera(psGame);
    if (iPoint != 0)
        ReplayStartAutoPoint(psEngine, iPoint, iCount);
    else
        ReplayStartAutoLast(psEngine, iCount);
    ShowAllPlayers(psEngine);
}

// Begins a user replay and leaves the game state alone, unlike AutoReplayStart. ReplayActionExit
// is its counterpart: it puts back the players, the camera and the wicket saved here.
void ReplayDirectorStart(S_Game* psGame)
{
    S_GameEngine* psEngine = Engine(psGame);
    s_sDirector.bUserRequest = 0;
    SaveCamera(psGame);
    s_sDirector.iUserCamera = 0;
    CameraSet(&s_sDirector.sUserCameras, kapszUserCameras[0]);
    WicketSaveState();
    ReplayStartUser(psEngine);
    ShowAllPlayers(psEngine);
}

int ReplayActionExit(void)
{
    S_Game* psGame = theGame();
    S_GameEngine* psEngine = Engine(psGame);
    ReplayExitUser(psEngine);
    RestorePlayers(psEngine);
    RestoreCamera(psGame);
    WicketRestoreState();
    // The ball's model is brought up to date last, once the live scene is back in place.
    if (psEngine != NULL)
        BallUpdateModel(psEngine);
    return 0;
}

void ReplayUpdate(S_Game* psGame)
{
    S_GameEngine* psEngine = Engine(psGame);
    ReplayCameraUserControl();
    ReplayBeginPlayStep();
    // The frame is played before the ball model and the camera are updated, so both work from this
    // step's positions and not the previous ones.
    ReplayPlayFrame(psEngine);
    if (psEngine != NULL)
        BallUpdateModel(psEngine);
    ReplayCameraStep(psGame);
    IgOverlayUpdate(psEngine != NULL ? psEngine->FrameTime : 0.0f);
}

void AutoReplayUpdate(S_Game* psGame)
{
    S_GameEngine* psEngine = Engine(psGame);
    bool bEnded = false;
    // The button is asked only when the end has not been reached, so a press in that very step is
    // not consumed here.
    if (ReplayAutoAtEnd() || PadConsumePressed(PAD_X, 0, NULL)) {
        if (s_sDirector.pfnEndHandler != NULL) {
            // The handler shows the point again from its next camera, or ends the chain.
            ReplayCameraCallback pfnHandler = s_sDirector.pfnEndHandler;
            // Starts again at point 1 before the handler runs, then leaves without playing a
            // frame. Saved state is not touched, so it still describes the live scene. Once the
            // handler has been set to NULL, the next end takes the path below.
            ReplayStartAutoPoint(psEngine, 1, 0);
            pfnHandler();
            return;
        }
        ReplayEndAuto(psEngine);
        if (psEngine != NULL)
            BallUpdateModel(psEngine);
        // The ending is only noted here: one more step runs before the live state is put back.
        bEnded = true;
    }
    ReplayBeginPlayStep();
    ReplayPlayFrame(psEngine);
    if (psEngine != NULL)
        BallUpdateModel(psEngine);
    ReplayCameraStep(psGame);
    if (!bEnded)
        return;
    GameStateSet(s_sDirector.eSavedState);
    RestoreCamera(psGame);
    RestorePlayers(psEngine);
    ReplayEndCallback pfnCallback = s_sDirector.pfnEndCallback;
    // Cleared before the call, so a callback that registers another one does not have it wiped
    // out. It runs last, when state, camera and players are already restored.
    s_sDirector.pfnEndCallback = NULL;
    if (pfnCallback != NULL)
        pfnCallback();
}

// ---------------------------------------------------------------------------------------
// Replay menu actions

int ReplayFastForward(void) { return SetModeTraced(REPLAY_MODE_FAST_FORWARD); }
int ReplayRewind(void) { return SetModeTraced(REPLAY_MODE_REWIND); }
int ReplayFrameAdvance(void) { return SetModeTraced(REPLAY_MODE_FRAME_ADVANCE); }
int ReplayFrameRewind(void) { return SetModeTraced(REPLAY_MODE_FRAME_BACK); }
int ReplaySlow(void)
{
    ReplaySetSlow(REPLAY_MODE_SLOW);
    return 0;
}
int ReplaySlowRewind(void)
{
    ReplaySetSlow(REPLAY_MODE_SLOW_REWIND);
    return 0;
}
int ReplayPause(void) { return SetModeTraced(REPLAY_MODE_PLAY); }
int ReplayPlay(void) { return SetModeTraced(REPLAY_MODE_HOLD); }

int ReplayCameraForward(void) { return ApplyUserCamera((s_sDirector.iUserCamera + 1) % kReplayUserCameras); }

int ReplayCameraBackward(void)
{
    // Adding the count first keeps the dividend from going negative, since -1 % n is -1 in C++.
    // From index 0 this gives the last camera.
    return ApplyUserCamera((s_sDirector.iUserCamera + kReplayUserCameras - 1) % kReplayUserCameras);
}

int ReplaySelectCamera(int iIndex)
{
    // An index out of range changes nothing and returns the current camera.
    if (iIndex < 0 || iIndex >= kReplayUserCameras)
        return s_sDirector.iUserCamera;
    return ApplyUserCamera(iIndex);
}

int ReplayGetUserCameraIndex(void) { return s_sDirector.iUserCamera; }
