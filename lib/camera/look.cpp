// The two effects run at the end of every director update: the human batsman turning his
// view from his own eyes while he waits for the ball, and the shake of the stump cameras
// when the stumps are hit in a replay.
#include <cmath>
#include <cstring>

#include "engine/plugin/random/random.h"
#include "engine/src/rwcore.h"
#include "lib/batsman/batsman.h"
#include "lib/camera/camera.h"
#include "lib/camera/camera_local.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"

// Both effects change the engine camera after the director has placed it, and both keep state
// between calls. CameraBatsmanLookUpdate turns held pad buttons into an angle, moves the camera to
// the striker's head and puts its own name on the shown entry until the angle has died away.
// CameraShakeSet stores a shake strength, which CameraStumpShakeUpdate lowers on each call and
// turns into random pitch and yaw.
float g_fBatsmanLookCameraAngle = 0.0f;

namespace {

constexpr float kLookLimit = 170.0f;
constexpr float kLookRate = 20.0f;
constexpr float kLookHold = 0.2f;
constexpr float kLookOff = 0.000001f;
constexpr float kLookZoom = 1024.0f;
constexpr int kLookHeadBone = 6;
constexpr char kszLookName[] = "BatsmanLookCamera";

constexpr float kShakeDecay = 0.9f;
constexpr float kShakeFloor = 0.01f;
constexpr float kShakeShown = 0.001f;
constexpr float kShakeDegrees = 15.0f;
constexpr double kRandomRange = 4294967296.0;

// Time since L2 or R2 was last held, in units of FrameTime.
float s_fLookHoldTimer = 0.0f;
char s_szLookSavedName[kCameraEntryNameBytes];
float s_fShake = 0.0f;

// The chosen camera's name back on the entry the look camera took over.
void RestoreLookName(S_CameraDirector* psDirector)
{
    // Harmless to call on any update: unless the shown entry bears the look camera's name, nothing
    // is written.
    S_CameraDirectorEntry* psEntry = CameraDirectorShown(psDirector);
    if (psEntry != NULL && CameraNameIs(psEntry->szName, kszLookName)) {
        memset(psEntry->szName, 0, sizeof(psEntry->szName));
        memcpy(psEntry->szName, s_szLookSavedName, sizeof(psEntry->szName) - 1);
    }
}

}  // namespace

float CameraBatsmanLookUpdate(S_GameEngine* psEngine, S_CameraDirector* psDirector)
{
    float& a = g_fBatsmanLookCameraAngle;
    if (psEngine == NULL || !BatsmanIsAwaitingDelivery()) {
        // The view is the director's again, and so must the name be, or the chosen
        // camera's own rules (its near clip, its passes) would stay off.
        a = 0.0f;
        RestoreLookName(psDirector);
        return a;
    }
    const float fFrame = psEngine->FrameTime;
    // The turn slows away from the centre: 40 per unit of frame time at angle 0, 20 at the limit
    // of 170.
    const float fStep = (2.0f - std::fabs(a) / kLookLimit) * fFrame * kLookRate;
    const S_Pad* psPad = theGame()->apControllerPads[CONTROLLER_STRIKER];
    if (psPad != NULL && PadIsHeld(psPad, PAD_L2)) {
        a += fStep;
        s_fLookHoldTimer = 0.0f;
    } else if (psPad != NULL && PadIsHeld(psPad, PAD_R2)) {
        a -= fStep;
        s_fLookHoldTimer = 0.0f;
    } else {
        // Once the hold time has passed the angle halves on each call, so the return depends on
        // the number of updates, not on their length.
        if (s_fLookHoldTimer >= kLookHold)
            a *= 0.5f;
        s_fLookHoldTimer += fFrame;
    }
    // Written as a negated test so that a NaN angle is also caught and becomes the lower limit.
    if (!(a >= -kLookLimit))
        a = -kLookLimit;
    else if (a > kLookLimit)
        a = kLookLimit;

    // Halving alone would linger near zero, so a tiny angle counts as centred and the director's
    // view stands. From 170 that takes 28 halvings.
    if (std::fabs(a) < kLookOff) {
        RestoreLookName(psDirector);
        return a;
    }
    if (engineGetPlayerHierarchy(psEngine, 0) == NULL)
        return a;
    RwV3d vHead;
    engineGetPlayerBonePosition(&vHead, psEngine, 0, kLookHeadBone);
    engineCameraSetPosition(psEngine, &vHead);
    // Faces along z towards the origin's side: a head at z = 10 looks along -1, one at z = -10
    // along +1. The yaw below turns from this direction, so it has to come after.
    const RwV3d vLook = {0.0f, 0.0f, vHead.z >= 0.0f ? -1.0f : 1.0f};
    engineCameraSetDirection(psEngine, &vLook);
    engineCameraSetZoom(psEngine, kLookZoom);
    engineCameraYaw(psEngine->MainCamera, a);
    S_CameraDirectorEntry* psEntry = CameraDirectorShown(psDirector);
    if (psEntry != NULL) {
        // Saved only on the first frame of a look; on the next one the entry already bears the
        // look name, and saving that would lose the chosen camera's.
        if (!CameraNameIs(psEntry->szName, kszLookName)) {
            memset(s_szLookSavedName, 0, sizeof(s_szLookSavedName));
            memcpy(s_szLookSavedName, psEntry->szName, sizeof(s_szLookSavedName) - 1);
        }
        memset(psEntry->szName, 0, sizeof(psEntry->szName));
        memcpy(psEntry->szName, kszLookName, sizeof(kszLookName));
    }
    return a;
}

// An infinite strength would never decay, so anything not finite becomes no shake.
void CameraShakeSet(float fAmount) { s_fShake = std::isfinite(fAmount) ? fAmount : 0.0f; }

float CameraShakeDecay(void)
{
    if (s_fShake > 0.0f) {
        // A strength of 1 falls below the floor on the 44th call and is then set to exactly 0.
        s_fShake *= kShakeDecay;
        if (s_fShake < kShakeFloor)
            s_fShake = 0.0f;
    }
    return s_fShake;
}

void CameraStumpShakeUpdate(S_GameEngine* psEngine, S_CameraDirector* psDirector)
{
    // Decays before the checks, so the shake also runs down while no entry is shown.
    const float x = CameraShakeDecay();
    const S_CameraDirectorEntry* psEntry = CameraDirectorShown(psDirector);
    if (!(x > kShakeShown) || psEntry == NULL)
        return;
    if (!CameraNameIs(psEntry->szName, "Bowled_StumpCam") && !CameraNameIs(psEntry->szName, "StumpCam")) {
        // Cutting to another camera ends the shake for good; returning to the stumps does not
        // resume it.
        s_fShake = 0.0f;
        return;
    }
    const float r1 = static_cast<float>(RpRandomMT() / kRandomRange);
    const float r2 = static_cast<float>(RpRandomMT() / kRandomRange);
    RwCamera* pCamera = psEngine != NULL ? psEngine->MainCamera : NULL;
    // Pitch is pushed one way only, from 0 to -15 times x, while yaw swings both ways: r1 = 0.25
    // with x = 0.5 gives 3.75.
    engineCameraPitch(pCamera, NULL, -r2 * kShakeDegrees * x);
    engineCameraYaw(pCamera, (kShakeDegrees - r1 * 2.0f * kShakeDegrees) * x);
}
