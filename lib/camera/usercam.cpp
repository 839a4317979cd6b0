// Moving the match camera by hand: the replay viewer's camera, kept inside the boundary,
// and the two debug free cameras (mouse and keyboard, or a game controller).
#include <cmath>

#include "engine/src/rwcore.h"
#include "lib/camera/camera.h"
#include "lib/camera/camera_local.h"
#include "lib/fielder/fielder.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "platform/input/input.h"

namespace {

// Turns mouse, keyboard and pad input into moves of the engine's main camera, one step for each
// call. The free cameras use fixed steps and set no limits on where the camera goes; the replay
// camera scales its steps by the frame time, limits height and tilt, and finishes in
// CameraKeepInsideBoundary. The controller and replay paths drop the director's current shot when
// they see input; the mouse and keyboard path does not. The only state kept between calls is the
// free camera's zoom.
constexpr float kFreeZoom = 480.0f;
constexpr float kMouseTurn = 0.2f;
constexpr float kMouseLift = 0.1f;
constexpr float kKeyStep = 0.1f;
constexpr float kKeyStrafe = 0.3f;
constexpr int32_t kStickDeadZone = 20;
constexpr float kStickUnit = 0.001f;
constexpr float kPadPitch = 2.5f;

constexpr float kReplayRate = 10.0f;         // speed: frame time × 10
constexpr float kReplayLift = 0.05f;
constexpr float kReplayTurn = 3.0f;
constexpr float kReplayTilt = 0.5f;
constexpr float kReplayTop = 2.8f;
constexpr float kReplayFloor = 0.15f;
constexpr float kReplayHeightMargin = 0.1f;
constexpr float kUsercamMetresPerUnit = 9.009009f;

float s_fFreeZoom = kFreeZoom;

// False for a missing keyboard or a scan code beyond the state buffer, so callers can pass on what
// PadFindByDevice returned. The top bit of a key's byte marks it as held.
bool KeyDown(const S_Pad* psKeyboard, int iScan)
{
    return psKeyboard != NULL && psKeyboard->pucState != NULL && iScan >= 0 &&
           static_cast<uint32_t>(iScan) < psKeyboard->uStateBytes && (psKeyboard->pucState[iScan] & 0x80) != 0;
}

// The size test keeps a shorter buffer from being read as a mouse state. iButton has to be an
// index into aucButtons; the callers here pass 0 to 2.
bool MouseButtonDown(const S_Pad* psMouse, int iButton)
{
    if (psMouse == NULL || psMouse->pucState == NULL || psMouse->uStateBytes < sizeof(S_PlatMouseState))
        return false;
    const S_PlatMouseState* psState = reinterpret_cast<const S_PlatMouseState*>(psMouse->pucState);
    return (psState->aucButtons[iButton] & 0x80) != 0;
}

S_GameEngine* Engine(void) { return theGameEngine(); }
RwCamera* MainCamera(void) { return Engine() != NULL ? Engine()->MainCamera : NULL; }

void DropShot(void) { CameraDirectorDropCurrent(theGame()->pCameraDirector); }

bool OutsideDeadZone(int32_t x, int32_t y)
{
    return x < -kStickDeadZone || x > kStickDeadZone || y < -kStickDeadZone || y > kStickDeadZone;
}

}  // namespace

float FreeCameraGetZoom(void) { return s_fFreeZoom; }

void FreeCameraUpdate(void)
{
    S_GameEngine* psEngine = Engine();
    RwCamera* pCamera = MainCamera();
    if (pCamera == NULL)
        return;
    const S_Pad* psMouse = PadFindByDevice(kPadDeviceMouse);
    if (psMouse != NULL) {
        float fTurn = -static_cast<float>(psMouse->sInput.iMouseDX) * kMouseTurn;
        float fTilt = static_cast<float>(psMouse->sInput.iMouseDY) * kMouseTurn;
        // Zoom below 480 scales turning down in proportion: at 240 a mouse DY of 10 tilts by 10 ×
        // 0.2 × 0.5 = 1 instead of 2. The wheel is added further down, so it affects turning only
        // from the next call.
        if (s_fFreeZoom < kFreeZoom) {
            fTurn *= s_fFreeZoom / kFreeZoom;
            fTilt *= s_fFreeZoom / kFreeZoom;
        }
        engineCameraPitch(pCamera, NULL, fTilt);
        engineCameraYaw(pCamera, fTurn);
        if (MouseButtonDown(psMouse, 0))
            engineCameraMoveUp(pCamera, kMouseLift);
        if (MouseButtonDown(psMouse, 1))
            engineCameraMoveUp(pCamera, -kMouseLift);
        if (MouseButtonDown(psMouse, 2))
            s_fFreeZoom = kFreeZoom;
        s_fFreeZoom += static_cast<float>(psMouse->sInput.iMouseDZ);
    }
    const S_Pad* psKeyboard = PadFindByDevice(kPadDeviceKeyboard);
    float fSide = 0.0f, fForward = 0.0f;
    if (KeyDown(psKeyboard, kScanLeft))
        fSide = kKeyStep;
    if (KeyDown(psKeyboard, kScanRight))
        fSide = -kKeyStep;
    if (KeyDown(psKeyboard, kScanUp))
        fForward = kKeyStep;
    if (KeyDown(psKeyboard, kScanDown))
        fForward = -kKeyStep;
    RwMatrix mCamera;
    // The step follows the view direction, height included, so moving forward while looking down
    // also lowers the camera.
    if (fForward != 0.0f && CameraMainMatrix(psEngine, &mCamera)) {
        RwV3d vAt = mCamera.at;
        if (RwV3dLength(&vAt) > 0.0f)
            RwV3dNormalize(&vAt, &vAt);
        const RwV3d vPos = {mCamera.pos.x + vAt.x * fForward, mCamera.pos.y + vAt.y * fForward,
                            mCamera.pos.z + vAt.z * fForward};
        engineCameraSetPosition(psEngine, &vPos);
    }
    if (fSide != 0.0f)
        engineCameraStrafe(pCamera, kKeyStrafe * fSide);
}

// Translates a pad code into the bit the snapshot uses for it. A code not listed, or a null
// snapshot, reads as not pressed.
int FreeCameraPadTest(const S_PadSnapshot* psInput, uint32_t uCode)
{
    if (psInput == NULL)
        return 0;
    uint32_t uBit = 0;
    switch (uCode) {
    case PAD_L1: uBit = 0x1; break;
    case PAD_R1: uBit = 0x2; break;
    case PAD_L2: uBit = 0x4; break;
    case PAD_R2: uBit = 0x8; break;
    case PAD_CIRCLE: uBit = 0x10; break;
    case PAD_TRIANGLE: uBit = 0x20; break;
    case PAD_SQUARE: uBit = 0x40; break;
    case PAD_X: uBit = 0x80; break;
    case PAD_SELECT: uBit = 0x100; break;
    case PAD_DOWN: uBit = 0x200; break;
    case PAD_LEFT: uBit = 0x400; break;
    case 0x4000: uBit = 0x800; break;
    case 0x8000: uBit = 0x1000; break;
    case PAD_RIGHT: uBit = 0x2000; break;
    default: return 0;
    }
    return (psInput->uButtons & uBit) != 0 ? 1 : 0;
}

// The dead zone decides only whether the shot is dropped; stick values are scaled and passed on in
// any case. A right stick X of 500 gives a yaw of -500 × 0.001 × 20 = -10.
void FreeCameraUpdateFromController(const S_PadSnapshot* psInput)
{
    RwCamera* pCamera = MainCamera();
    if (pCamera == NULL || psInput == NULL)
        return;
    if (OutsideDeadZone(psInput->iRightX, psInput->iRightY))
        DropShot();
    engineCameraMoveUp(pCamera, -static_cast<float>(psInput->iRightY) * kStickUnit * 0.2f);
    engineCameraYaw(pCamera, -static_cast<float>(psInput->iRightX) * kStickUnit * 20.0f);
    if (OutsideDeadZone(psInput->iLeftX, psInput->iLeftY))
        DropShot();
    engineCameraMoveForward(pCamera, -static_cast<float>(psInput->iLeftY) * kStickUnit * 0.3f);
    engineCameraStrafe(pCamera, -static_cast<float>(psInput->iLeftX) * kStickUnit * 0.3f);
    if (FreeCameraPadTest(psInput, PAD_SQUARE)) {
        DropShot();
        engineCameraPitch(pCamera, NULL, -kPadPitch);
    }
    if (FreeCameraPadTest(psInput, PAD_X)) {
        DropShot();
        engineCameraPitch(pCamera, NULL, kPadPitch);
    }
}

// Height and tilt limits are tested against the pose read on entry, so they ignore moves made by
// earlier keys in the same call. The shot is dropped even when a limit then stops the move.
void ReplayCameraUserControl(void)
{
    if (!ReplayIsPlaying())
        return;
    S_GameEngine* psEngine = Engine();
    RwCamera* pCamera = MainCamera();
    RwMatrix mCamera;
    if (pCamera == NULL || !CameraMainMatrix(psEngine, &mCamera))
        return;
    // A frame time of 0.1 gives s = 1; at 0.02, s is 0.2 and a turn is 3 × 0.2 = 0.6.
    const float s = psEngine->FrameTime * kReplayRate;
    const float y = mCamera.pos.y;
    RwV3d vAt = mCamera.at;
    if (RwV3dLength(&vAt) > 0.0f)
        RwV3dNormalize(&vAt, &vAt);
    // The height part of a unit vector is the sine of its angle above the horizon: the limits 0.25
    // and -0.5 below mean about 14.5 degrees up and 30 degrees down.
    const float a = vAt.y;

    const S_Pad* psKeyboard = PadFindByDevice(kPadDeviceKeyboard);
    if (KeyDown(psKeyboard, kScanKeypad8)) {
        DropShot();
        // Rising needs a height below 2.8 - 0.1 = 2.7, and sinking one above 0.15 + 0.1 = 0.25.
        if (y + kReplayHeightMargin < kReplayTop)
            engineCameraMoveUp(pCamera, kReplayLift * s);
    }
    if (KeyDown(psKeyboard, kScanKeypad2)) {
        DropShot();
        if (y - kReplayHeightMargin > kReplayFloor)
            engineCameraMoveUp(pCamera, -kReplayLift * s);
    }
    if (KeyDown(psKeyboard, kScanKeypad4)) {
        DropShot();
        engineCameraYaw(pCamera, kReplayTurn * s);
    }
    if (KeyDown(psKeyboard, kScanKeypad6)) {
        DropShot();
        engineCameraYaw(pCamera, -kReplayTurn * s);
    }
    if (KeyDown(psKeyboard, kScanKeypad9)) {
        DropShot();
        if (a < 0.25f)
            engineCameraPitch(pCamera, NULL, -kReplayTilt * s);
    }
    if (KeyDown(psKeyboard, kScanKeypad3)) {
        DropShot();
        if (a > -0.5f) {
            RwMatrix mNow;
            // Read again, because the keys handled above may have moved the camera since mCamera
            // was taken.
            if (CameraMainMatrix(psEngine, &mNow) && mNow.pos.y < kReplayFloor) {
                const RwV3d vRaised = {mNow.pos.x, kReplayFloor, mNow.pos.z};
                engineCameraSetPosition(psEngine, &vRaised);
            }
            engineCameraPitch(pCamera, NULL, kReplayTilt * s);
        }
    }

    const S_Pad* psActive = PadFindActive();
    const bool bKeys = psActive == NULL || psActive->iDeviceKind == kPadDeviceKeyboard;
    struct S_Move {
        int iScan;
        uint32_t uPad;
        bool bForward;
        float fSign;
    };
    static const S_Move kasMoves[] = {
        {kScanLeft, PAD_LEFT, false, 1.0f},
        {kScanRight, PAD_RIGHT, false, -1.0f},
        {kScanUp, PAD_UP, true, 1.0f},
        {kScanDown, PAD_DOWN, true, -1.0f},
    };
    // Directions add up here, so opposite ones held together cancel out.
    for (const S_Move& sMove : kasMoves) {
        const bool bDown = bKeys ? KeyDown(psKeyboard, sMove.iScan) : PadTestInput(psActive, sMove.uPad) != 0;
        if (!bDown)
            continue;
        DropShot();
        if (sMove.bForward)
            engineCameraMoveForward(pCamera, kKeyStep * s * sMove.fSign);
        else
            engineCameraStrafe(pCamera, kKeyStep * s * sMove.fSign);
    }

    if (psKeyboard != NULL) {
        for (int iCamera = 0; iCamera < kReplayUserCameras; ++iCamera) {
            // Relies on the digits from 1 up having consecutive scan codes: camera 3 is
            // kScanDigit1 + 2.
            const int iScan = iCamera == 0 ? kScanDigit0 : kScanDigit1 + iCamera - 1;
            if (KeyDown(psKeyboard, iScan))
                ReplaySelectCamera(iCamera);
        }
    }
    CameraKeepInsideBoundary(pCamera);
}

// Leaves a camera inside the boundary alone; otherwise moves it to the projected point, keeping
// its height and orientation.
void CameraKeepInsideBoundary(RwCamera* pCamera)
{
    RwFrame* pFrame = pCamera != NULL ? RwCameraGetFrame(pCamera) : NULL;
    if (pFrame == NULL)
        return;
    const RwMatrix* pMatrix = RwFrameGetMatrix(pFrame);
    const RwV3d P = pMatrix->pos;
    RwV3d N = P;
    if (RwV3dLength(&N) > 0.0f)
        RwV3dNormalize(&N, &N);
    RwV3d A = pMatrix->at;
    if (RwV3dLength(&A) > 0.0f)
        RwV3dNormalize(&A, &A);
    // Looking straight at the origin gives a dot product of -1 and a margin of 5, looking across
    // gives 0 and -5, looking straight out gives 1 and -15. A camera at the origin has a zero N
    // and gets -5.
    const float fMargin = 5.0f - 10.0f * (RwV3dDotProduct(&A, &N) + 1.0f);
    const RwV3d vMetres = {P.x * kUsercamMetresPerUnit, P.y * kUsercamMetresPerUnit, P.z * kUsercamMetresPerUnit};
    if (BoundaryIsInside(&vMetres, fMargin))
        return;
    RwV3d vOnEdge;
    BoundaryProjectPoint(&vMetres, &vOnEdge, fMargin - 0.05f);
    const RwV3d vPos = {vOnEdge.x * kCameraUnitsPerMetre, P.y, vOnEdge.z * kCameraUnitsPerMetre};
    RwMatrix* pWritable = RwFrameGetMatrix(pFrame);
    pWritable->pos = vPos;
    // The position was written straight into the frame's matrix, so RenderWare has to be told
    // before it uses the frame again.
    RwMatrixUpdate(pWritable);
    RwFrameUpdateObjects(pFrame);
}
