// Which named camera is showing, the near and far clip planes each rendered frame, and the
// ground-layer heights that keep decals off the pitch in the depth buffer.
#include <cmath>
#include <cstring>

#include "engine/src/rwcore.h"
#include "lib/camera/camera.h"
#include "lib/camera/camera_local.h"
#include "lib/femenu/femenu.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"

namespace {

// Answers which camera is showing from the director's current entry, its name and the blend state,
// and uses those answers to choose the near clip plane. CameraUpdateNearClip is the per-frame
// entry point: it first refreshes the ground-layer heights from the camera's height, tilt and
// zoom, then sets the plane. Those heights stay in s_afGroundLayers, from which
// GetGroundLayerHeight serves them. CameraSetClipPlanes puts both planes at their default
// distances.
constexpr int kGroundLayers = 5;
// These starting heights serve until an update finds a camera matrix.
float s_afGroundLayers[kGroundLayers] = {0.0f, 0.0005f, 0.001f, 0.0015f, 0.002f};
constexpr float kLayerStepMin = 0.0003f;
constexpr float kLayerStepMax = 0.002f;
constexpr float kLayerScale = 1.28f;

constexpr float kNearClip = 0.1f;
constexpr float kFarClip = 650.0f;
constexpr float kNearClipBatting = 2.0f;
constexpr float kNearClipSlip = 1.0f;
constexpr float kNearClipFielding = 1.1f;
// Cut-scene close-ups: the near plane moves out with the zoom but stays short of the
// nearest player in view.
constexpr float kCutSceneWideZoom = 512.0f;
constexpr float kCutSceneZoomPerUnit = 10240.0f;
constexpr float kCutSceneClearance = 0.15f;
constexpr float kNoPlayerNear = 10000.0f;

constexpr int32_t kGoidStriker = 0;
constexpr int32_t kGoidNonStriker = 1;
constexpr int32_t kNamedGoidKeeper = 780;

bool NameIs(const char* pszName)
{
    char szCurrent[kCameraEntryNameBytes];
    CameraGetCurrentName(szCurrent);
    return strcmp(szCurrent, pszName) == 0;
}

// While a blend runs or no entry is shown, no named camera counts as current, so the near plane
// falls back to kNearClip.
bool Settled(void) { return g_iCameraBlendMode == 0 && g_iCameraCurrentEntry >= 0; }

bool OnBattingOffScreen(void)
{
    FeRoot* psRoot = FeGetRoot();
    // Without the NULL test, having no current screen could match a lookup that finds none.
    return psRoot->mpCurrentScreen != NULL &&
           psRoot->mpCurrentScreen == FeFindScreen(psRoot->mpScreenList, kCameraBattingOffScreen);
}

float CutSceneNearClip(S_GameEngine* psEngine, const RwMatrix& mCamera)
{
    const float z = engineCameraGetZoom(psEngine);
    if (!(z > kCutSceneWideZoom))
        return kNearClip;
    // The cosine a player's direction must reach to count as in view; it narrows with zoom. Zoom
    // 1024 gives 0.5, a 60 degree half angle, and 2048 gives 0.75.
    const float fCone = 1.0f - kCutSceneWideZoom / z;
    float fNearest = kNoPlayerNear;
    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
        const RwV3d* pvPlayer = engineGetPlayerPosition(psEngine, iSlot);
        if (pvPlayer == NULL)
            continue;
        const RwV3d D = {pvPlayer->x - mCamera.pos.x, pvPlayer->y - mCamera.pos.y, pvPlayer->z - mCamera.pos.z};
        const float fDistance = std::sqrt(D.x * D.x + D.y * D.y + D.z * D.z);
        // A player at the camera itself is as near as can be, whatever the direction.
        const float fAlong = fDistance > 0.0f
                                 ? (D.x * mCamera.at.x + D.y * mCamera.at.y + D.z * mCamera.at.z) / fDistance
                                 : 1.0f;
        if (fAlong >= fCone && fDistance < fNearest)
            fNearest = fDistance;
    }
    // Zoom 1536 gives 0.2. A player 0.3 away then pulls it in to 0.15, and with nobody in the cone
    // kNoPlayerNear makes the limit meaningless.
    float fClip = (z - kCutSceneWideZoom) / kCutSceneZoomPerUnit + kNearClip;
    if (fClip > fNearest - kCutSceneClearance)
        fClip = fNearest - kCutSceneClearance;
    // The floor wins over the clearance, so a player almost at the camera cannot push the plane to
    // zero or below.
    return fClip < kNearClip ? kNearClip : fClip;
}

}  // namespace

int CameraIsCurrent(S_GameEngine* psEngine, const char* pszName)
{
    return Settled() && pszName != NULL && NameIs(pszName) ? 1 : 0;
}

// The camera keeps its name while the batting-off screen is up, so the screen has to be ruled out
// separately.
int CameraIsBattingCamera(S_GameEngine* psEngine)
{
    return CameraIsCurrent(psEngine, "BattingCamera") && !OnBattingOffScreen() ? 1 : 0;
}

int CameraIsFieldingCamera(S_GameEngine* psEngine) { return CameraIsCurrent(psEngine, "FieldingCamera"); }

int CameraIsSlipCamera(S_GameEngine* psEngine)
{
    return CameraIsCurrent(psEngine, "Slip1") || CameraIsCurrent(psEngine, "Slip2") ? 1 : 0;
}

int CameraIsReplayDefault(S_GameEngine* psEngine)
{
    return CameraIsCurrent(psEngine, "Default") && ReplayIsPlaying() ? 1 : 0;
}

int CameraIsCutSceneCamera(S_GameEngine* psEngine)
{
    if (!Settled())
        return 0;
    char szCurrent[kCameraEntryNameBytes];
    CameraGetCurrentName(szCurrent);
    static const char kszPrefix[] = "CutSceneCam";
    // The terminator is left out of the comparison, so any name that begins with the prefix
    // matches.
    return strncmp(szCurrent, kszPrefix, sizeof(kszPrefix) - 1) == 0 ? 1 : 0;
}

int CameraIsBlending(void) { return g_iCameraBlendMode != 0 ? 1 : 0; }

int CameraIsShowingEntry(void) { return g_iCameraCurrentEntry >= 0 ? 1 : 0; }

int CameraIsLookingAtBatsmanOrKeeper(void)
{
    const S_CameraDirectorEntry* psEntry = CameraDirectorShown(theGame()->pCameraDirector);
    // iTargetGoid is consulted only if the entry is flagged as aiming at an object.
    if (psEntry == NULL || (psEntry->iBehaviour & CAMBEHAVE_TARGET_OBJECT) == 0)
        return 0;
    const int32_t iTarget = psEntry->iTargetGoid;
    return iTarget == kGoidStriker || iTarget == kGoidNonStriker || iTarget == kNamedGoidKeeper ? 1 : 0;
}

void CameraUpdateGroundLayers(S_GameEngine* psEngine)
{
    RwMatrix mCamera;
    // Without a matrix the heights of the last update stay in force.
    if (!CameraMainMatrix(psEngine, &mCamera))
        return;
    const float z = engineCameraGetZoom(psEngine);
    // Only a downward look widens the layers; level or upward adds nothing.
    const float fTilt = mCamera.at.y < 0.0f ? -mCamera.at.y : 0.0f;
    // At height 1, at.y = -0.5 and zoom 1280 the step is 1.5 / 1280 * 1.28 = 0.0015, which puts
    // the layers at 0, 0.0015, 0.003, 0.0045 and 0.006. A zoom of zero or less takes the widest
    // step instead of dividing.
    float fStep = z > 0.0f ? (1.0f + fTilt) / z * mCamera.pos.y * kLayerScale : kLayerStepMax;
    // The negated test sends a NaN step to the minimum as well.
    if (!(fStep >= kLayerStepMin))
        fStep = kLayerStepMin;
    else if (fStep > kLayerStepMax)
        fStep = kLayerStepMax;
    for (int i = 0; i < kGroundLayers; ++i)
        s_afGroundLayers[i] = static_cast<float>(i) * fStep;
}

float GetGroundLayerHeight(int iLayer)
{
    // A layer number out of range lies at 0, the same as layer 0.
    return iLayer >= 0 && iLayer < kGroundLayers ? s_afGroundLayers[iLayer] : 0.0f;
}

void CameraUpdateNearClip(S_GameEngine* psEngine)
{
    // Comes before the early return, so the heights follow the camera even when the near plane is
    // left alone.
    CameraUpdateGroundLayers(psEngine);
    if (psEngine == NULL || psEngine->MainCamera == NULL || OnBattingOffScreen())
        return;
    float fNear = kNearClip;
    RwMatrix mCamera;
    // The first match decides. mCamera is filled only by the last condition of the cut-scene
    // branch, so no other branch may read it.
    if (CameraIsBattingCamera(psEngine))
        fNear = kNearClipBatting;
    else if (CameraIsSlipCamera(psEngine))
        fNear = kNearClipSlip;
    else if (CameraIsFieldingCamera(psEngine) || CameraIsReplayDefault(psEngine))
        fNear = kNearClipFielding;
    else if (CameraIsCutSceneCamera(psEngine) && CameraIsLookingAtBatsmanOrKeeper() &&
             CameraMainMatrix(psEngine, &mCamera))
        fNear = CutSceneNearClip(psEngine, mCamera);
    RwCameraSetNearClipPlane(psEngine->MainCamera, fNear);
}

void CameraSetClipPlanes(S_GameEngine* psEngine)
{
    if (psEngine == NULL || psEngine->MainCamera == NULL)
        return;
    RwCameraSetNearClipPlane(psEngine->MainCamera, kNearClip);
    RwCameraSetFarClipPlane(psEngine->MainCamera, kFarClip);
}
