// The in-game frame update and render pass.

#include "lib/match/frame/frame.h"

#include <cstdint>

#include "engine/src/plcore/plcore.h"
#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/fielder/fielder.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/delivery/delivery.h"
#include "lib/match/pending/pending.h"
#include "lib/match/rain/rain.h"
#include "lib/match/setup/setup.h"
#include "lib/match/umpire/umpire.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/system/flow/flow.h"
#include "lib/system/gamestart/gamestart.h"
#include "lib/system/game/game.h"
#include "lib/system/movie/movie.h"
#include "lib/system/pad/pad.h"
#include "lib/system/timer/timer.h"
#include "lib/wicket/wicket.h"
#include "platform/clock/clock.h"
#include "platform/device/device.h"

namespace {

constexpr float kEngineUnitsPerMetre = 0.111f;
constexpr float kHandBlendParameter = 0.35f;
constexpr float kHandBlendTime = 0.04f;
constexpr RwV3d kHandOffset = {0.0f, 0.006f, 0.0f};
constexpr RwV3d kBowlerHandOffset = {0.0015f, 0.008f, -0.0015f};
constexpr int kFrameDebugPadEntries = 8;
constexpr uint32_t kWindowMs = 1000;

// Debug pad channels that hand the main camera to a free camera (the match world loader
// registers them): the mouse-and-keyboard camera, and the controller camera.
constexpr int kDebugChannelFreeCamera = 3;
constexpr int kDebugChannelControllerCamera = 0;
constexpr float kControllerCameraZoom = 480.0f;

// Engine render states of the match render, and their values.
constexpr RwInt32 kRenderStateZWriteEnable = 8;
constexpr RwInt32 kRenderStateCullMode = 20;
constexpr intptr_t kCullNone = 1;
constexpr intptr_t kCullBack = 2;
// Light index of the sun's shadows, and the wickets that cast stump shadows.
constexpr int kShadowLight = 0;
constexpr int kPracticeWickets = 1;
constexpr int kMatchWickets = 2;

struct S_FrameTiming {
    int32_t bFirstCall = 1;
    uint32_t uPreviousTick;
    uint32_t uWindowStart;
    int32_t iFrameCounter;
    int32_t iSkipRender;
    S_Pad* psFramePad;  // the current pad, noted at the start of the match update
    RwMatrix mBallModel;
};
S_FrameTiming s_sFrame;

void SetRenderState(RwInt32 iState, intptr_t iValue)
{
    RwRenderStateSet(iState, reinterpret_cast<void*>(iValue));
}

// While a free camera drives the main camera the director stands aside and only the view
// window follows the free camera's zoom.
void CameraStep(S_GameEngine* psEngine, S_Game* psGame)
{
    S_Pad* psPad = s_sFrame.psFramePad;
    if (DebugPadIs(psPad, kDebugChannelFreeCamera))
        UtilSetCameraZoom(psEngine->MainCamera, FreeCameraGetZoom());
    else if (DebugPadIs(psPad, kDebugChannelControllerCamera))
        UtilSetCameraZoom(psEngine->MainCamera, kControllerCameraZoom);
    else
        CameraDirectorUpdate(psGame->pCameraDirector);
}

// The stadium video screens play the front end's movie.
void VideoScreensStep(const S_Game* psGame)
{
    S_MpegTexture* psMovie = FeGetRoot()->mpBackgroundMovie;
    if (psGame->Settings.VideoScreens != 0 && !MatchSetupIsPractice() && psMovie != NULL)
        MpegTextureUpdate(psMovie);
}

// The world passes, inside the main camera's update.
void RenderWorld(S_GameEngine* psEngine, const S_Game* psGame)
{
    const S_GameSettings& rSettings = psGame->Settings;
    const int bPractice = MatchSetupIsPractice();
    const bool bShadows = rSettings.Shadows != 0;

    SetTextureFilterOption();
    ApplyShadingAndFilterOptions(&rSettings);
    SetRenderState(kRenderStateCullMode, kCullBack);
    PlatGlDeviceStatsSection("pitch");
    RenderStumps(psEngine);
    RenderPitch(psEngine);
    CoversRender();
    if (rSettings.Pitch != 0) {
        // The advertising lies on the pitch: it must not hide what is drawn over it.
        SetRenderState(kRenderStateZWriteEnable, 0);
        RenderPitchAds(psEngine);
        SetRenderState(kRenderStateZWriteEnable, 1);
    }
    RenderStadium(psEngine, 0);
    PlatGlDeviceStatsSection("players");
    engineRenderTeam(psEngine);
    SetRenderState(kRenderStateCullMode, kCullNone);
    FieldingDebugRender();
    IgRenderPitchStrip();
    RenderBall(psEngine);
    RenderRope(psEngine);
    if (GameStateGet() == GS_PLAY_GAME) {
        BowlingMarkerRender(psEngine);
        CursorPlaceMarkers(psEngine);
        CursorRender(psEngine);
    }
    if (rSettings.Weather != 0)
        RainStep(psEngine);
    if (bShadows)
        engineRenderBallShadow(psEngine, -1);
    S_InstanceList* psInstances = engineGetInstanceList(psEngine);
    if (psInstances != NULL && !CameraIsBattingCamera(psEngine))
        engineRenderInstanced(psEngine, psInstances);
    if (bPractice && bShadows) {
        SetRenderState(kRenderStateCullMode, kCullBack);
        RenderNetShadow(psEngine);
        SetRenderState(kRenderStateCullMode, kCullNone);
    }
    DustRender(psEngine);
    RpClump* pLast = engineGetLastModel(psEngine);
    if (pLast != NULL) {
        RpClumpRender(pLast);
        RpClumpRender(pLast);
    }
    engineWeatherWiseFogRender(psEngine);
}

void NoBallMotion(S_Ball* psBall, float fDt) {}

// The in-hand callback while carried, nothing while a contact's new flight waits for the
// ball flow (it stays where the contact put it this frame), else the physics.
BallFrameFn BallCallbackFor(const S_Ball* psBall)
{
    if (psBall->uFlags == BALL_FLAG_IN_HAND)
        return BallFollowHand;
    if (psBall->uFlags == BALL_FLAG_CONTACT)
        return NoBallMotion;
    return NULL;
}

void AdvanceAllAnimations(S_GameEngine* psEngine)
{
    for (int i = 0; i < kEnginePlayerSlots; ++i)
        engineUpdateAnimationControlAC(psEngine, i, psEngine->FrameTime);
}

void PlayersStep(S_GameEngine* psEngine, S_Game* psGame)
{
    FieldSettingShowName();
    BatsmanUpdate(psEngine, psGame, &psGame->asBatsmen[0]);
    BatsmanUpdate(psEngine, psGame, &psGame->asBatsmen[1]);
    BowlerUpdate(psEngine, psGame, &psGame->sBowler);
    if (MatchSetupIsPractice())
        return;
    BatsmanUpdateEnds(&psGame->asBatsmen[0], &psGame->asBatsmen[1]);
    FieldingUpdate();
    RbwUpdate();
    UmpireUpdate();
    CloseCatchUpdate(psGame, &psGame->sCloseCatch);
}

// The hand point for a slot and hand, with the offset turned by the hand's rotation, in
// engine units; the hand's rotation goes to pmHand.
void HandPoint(RwV3d* pvOut, RwMatrix* pmHand, S_GameEngine* psEngine, int iSlot, int iHand,
               const RwV3d& rOffset)
{
    const int iPositionBone = iHand == 1 ? 16 : 11;
    const int iOrientBone = iHand == 1 ? 15 : 10;
    PlayerGetBoneLerpPosition(pvOut, kHandBlendParameter, psEngine, iSlot, iPositionBone);
    PlayerGetBoneMatrix(pmHand, psEngine, iSlot, iOrientBone);
    RwV3d vOffset = rOffset;
    BallTransformVectorInPlace(&vOffset, pmHand);
    pvOut->x += vOffset.x;
    pvOut->y += vOffset.y;
    pvOut->z += vOffset.z;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Frame time

uint32_t GameFrameTick(uint32_t uNow, uint32_t uPrevious)
{
    // Tick counts wrap: compare by signed difference.
    return static_cast<int32_t>(uNow - uPrevious) > 0 ? uNow : uPrevious + 1;
}

float GameFrameTimeStep(float fPrevious, float fMeasured, int bBallFinished)
{
    float fTime = fMeasured;
    if (!(fTime >= kFrameTimeFloor))
        fTime = kFrameTimeFloor;
    const float fCeiling = bBallFinished ? kFrameTimeCeilingFinished : kFrameTimeCeiling;
    if (fTime > fCeiling)
        fTime = fCeiling;
    fTime *= kFrameTimeScale;
    return (fPrevious + fTime) * 0.5f;
}

void GameUpdateFrameTime(void)
{
    if (s_sFrame.bFirstCall) {
        s_sFrame.bFirstCall = 0;
        s_sFrame.uPreviousTick = PlatGetTickCount();
        s_sFrame.uWindowStart = s_sFrame.uPreviousTick;
    }
    const uint32_t uNow = GameFrameTick(PlatGetTickCount(), s_sFrame.uPreviousTick);
    const float fMeasured = TimerFrameDelta();
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine != NULL)
        psEngine->FrameTime = GameFrameTimeStep(psEngine->FrameTime, fMeasured, BallGetPhase() == BP_FINISHED);
    s_sFrame.uPreviousTick = uNow;
    if (uNow - s_sFrame.uWindowStart > kWindowMs) {
        s_sFrame.iFrameCounter = 0;
        s_sFrame.uWindowStart = uNow;
    }
}

int GameGetFrameCounter(void) { return s_sFrame.iFrameCounter; }
void GameSkipRenderFrames(int iFrames) { s_sFrame.iSkipRender = iFrames; }
int GameGetSkipRenderFrames(void) { return s_sFrame.iSkipRender; }

// ---------------------------------------------------------------------------------------
// Match update

void GameUpdateMatch(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return;
    S_Game* psGame = theGame();

    s_sFrame.psFramePad = PadGetCurrent();
    for (int i = 0; i < kFrameDebugPadEntries; ++i)
        DebugPadClear(i);
    ++s_sFrame.iFrameCounter;

    GameUserCameraInput();
    BallPhaseStep();
    WicketAdvance(WicketGetPosZEnd());
    WicketAdvance(WicketGetNegZEnd());

    S_Ball* psBall = &psEngine->Ball;
    if (BallGetPhase() == BP_FINISHED) {
        CutSceneUpdate();
        AdvanceAllAnimations(psEngine);
        BallUpdate(psBall, BallCallbackFor(psBall), psEngine->FrameTime);
    } else if (BallIsDeliveryLive()) {
        AdvanceAllAnimations(psEngine);
        BallCapsuleTestBegin(&psBall->vPos);
        BallUpdate(psBall, BallCallbackFor(psBall), psEngine->FrameTime);
        BallCapsuleTestAdvance(&psBall->vPos);
        PlayersStep(psEngine, psGame);
        if (psBall->uFlags & BALL_FLAG_FREE)
            WicketStumpsHitTest();
        BallEventChooseReaction();
        // A carried ball follows the hand again now that the players have moved.
        if (psBall->uFlags == BALL_FLAG_IN_HAND)
            BallUpdate(psBall, BallFollowHand, psEngine->FrameTime);
    }

    WicketPoseAll();
    IgOverlayUpdate(psEngine->FrameTime);
    BallUpdateModel(psEngine);
    CameraStep(psEngine, psGame);
    VideoScreensStep(psGame);
}

// ---------------------------------------------------------------------------------------
// Match render

void GameRenderMatch(S_GameEngine* psEngine)
{
    if (s_sFrame.iSkipRender > 0) {
        --s_sFrame.iSkipRender;
        return;
    }
    if (psEngine == NULL)
        return;
    // The frame update posed only what it read of each player; he is drawn whole.
    engineCompletePlayerPoses(psEngine);
    S_Game* psGame = theGame();
    RwCamera* pCamera = psEngine->MainCamera;

    OverlayCameraUpdate();
    CameraUpdateNearClip(psEngine);
    RwRGBA sClear = {psEngine->ClearColour.red, psEngine->ClearColour.green, psEngine->ClearColour.blue,
                     psEngine->ClearColour.alpha};
    // The device's pixel counts, when they are being taken, are split by pass.
    PlatGlDeviceStatsSection("clear");
    if (pCamera != NULL)
        RwCameraClear(pCamera, &sClear, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);

    if (pCamera != NULL && RwCameraBeginUpdate(pCamera) != NULL) {
        RenderWorld(psEngine, psGame);
        RwCameraEndUpdate(pCamera);
    }

    // The shadows are laid outside the main camera's update, into their own rasters.
    PlatGlDeviceStatsSection("player shadows");
    engineRenderBatShadows(psEngine, kShadowLight);
    if (psGame->Settings.Shadows != 0)
        engineRenderPlayerShadowCasters(psEngine, kShadowLight,
                                        MatchSetupIsPractice() ? kPracticeWickets : kMatchWickets);

    PlatGlDeviceStatsSection("overlay");
    OverlayRender(psEngine->FrameTime);
    engineDrawFadingBanner();

    GamePresentFrame(pCamera);
    CameraSetClipPlanes(psEngine);
}

void GamePresentFrame(RwCamera* psCamera)
{
    if (psCamera != NULL)
        RwCameraShowRaster(psCamera, g_hAppWindow, 0);
}

// ---------------------------------------------------------------------------------------
// Ball in hand and ball model

void BallFollowHand(S_Ball* psBall, float fFrameTime)
{
    S_GameEngine* psEngine = theGameEngine();
    const int iSlot = BallGetHolder();
    // Without a holder the ball stays where it is.
    if (psEngine == NULL || iSlot < 0 || iSlot >= kEnginePlayerSlots)
        return;
    S_BallFlow* psFlow = BallFlowGet();
    RwMatrix mHand;
    RwV3d vPoint;
    HandPoint(&vPoint, &mHand, psEngine, iSlot, BallGetHolderHand(),
              iSlot == SLOT_BOWLER ? kBowlerHandOffset : kHandOffset);
    RwMatrixMultiply(&psBall->mOrient, &psBall->mHand, &mHand);
    const RwV3d vTarget = {vPoint.x / kEngineUnitsPerMetre, vPoint.y / kEngineUnitsPerMetre,
                           vPoint.z / kEngineUnitsPerMetre};
    if (psFlow->fHoldTime < kHandBlendTime) {
        const float fT = psFlow->fHoldTime / kHandBlendTime;
        psBall->vPos.x = psFlow->vBlendStart.x + (vTarget.x - psFlow->vBlendStart.x) * fT;
        psBall->vPos.y = psFlow->vBlendStart.y + (vTarget.y - psFlow->vBlendStart.y) * fT;
        psBall->vPos.z = psFlow->vBlendStart.z + (vTarget.z - psFlow->vBlendStart.z) * fT;
    } else {
        psBall->vPos = vTarget;
    }
    psFlow->fHoldTime += fFrameTime;
}

void BallGetBowlerHandPos(RwV3d* pvOut, S_GameEngine* psEngine, int iHand)
{
    RwMatrix mHand;
    RwV3d vPoint;
    HandPoint(&vPoint, &mHand, psEngine, SLOT_BOWLER, iHand, kBowlerHandOffset);
    pvOut->x = vPoint.x / kEngineUnitsPerMetre;
    pvOut->y = vPoint.y / kEngineUnitsPerMetre;
    pvOut->z = vPoint.z / kEngineUnitsPerMetre;
}

void BallUpdateModel(S_GameEngine* psEngine)
{
    const S_Ball* psBall = &psEngine->Ball;
    RwV3d vPos = {psBall->vPos.x * kEngineUnitsPerMetre, psBall->vPos.y * kEngineUnitsPerMetre,
                  psBall->vPos.z * kEngineUnitsPerMetre};
    if (psBall->uFlags != BALL_FLAG_IN_HAND && psBall->uFlags != 0x400)
        vPos.y += BallRollBump(psEngine, psEngine->FrameTime);
    const RwV3d vAxisX = {1.0f, 0.0f, 0.0f};
    const RwV3d vScale = {1.0f, 1.0f, 1.0f};
    RwMatrix* pm = &s_sFrame.mBallModel;
    RwMatrixRotate(pm, &vAxisX, -90.0f, rwCOMBINEREPLACE);
    RwMatrixScale(pm, &vScale, rwCOMBINEPOSTCONCAT);
    RwMatrixTransform(pm, &psBall->mOrient, rwCOMBINEPOSTCONCAT);
    RwMatrixTranslate(pm, &vPos, rwCOMBINEPOSTCONCAT);
    // The model is drawn, shadowed and looked at where its frame is.
    RwFrame* pFrame = psEngine->BallModel != NULL ? RpClumpGetFrame(psEngine->BallModel) : NULL;
    if (pFrame != NULL)
        RwFrameTransform(pFrame, pm, rwCOMBINEREPLACE);
}

const RwMatrix* BallGetModelMatrix(void) { return &s_sFrame.mBallModel; }
