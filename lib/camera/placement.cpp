// Moving, turning and zooming the engine cameras, and projecting points to the screen.
#include <algorithm>
#include <cmath>

#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/camera/camera.h"
#include "lib/system/game/game.h"

namespace {

constexpr float kZoomUnit = 240.0f;           // view-window half-width × zoom
constexpr float kViewAspect = 0.75f;
constexpr float kLookAtMinSq = 0.000001f;

RwFrame* MainFrame(S_GameEngine* psEngine)
{
    if (psEngine == NULL || psEngine->MainCamera == NULL)
        return NULL;
    return RwCameraGetFrame(psEngine->MainCamera);
}

RwFrame* CameraFrame(RwCamera* pCamera) { return pCamera != NULL ? RwCameraGetFrame(pCamera) : NULL; }

// The row with its height removed, made unit length; false when it points straight up or down.
bool GroundDirection(const RwV3d& vRow, RwV3d* pvOut)
{
    const RwV3d vFlat = {vRow.x, 0.0f, vRow.z};
    const float fLength = std::sqrt(vFlat.x * vFlat.x + vFlat.z * vFlat.z);
    if (!(fLength > 0.0f))
        return false;
    *pvOut = {vFlat.x / fLength, 0.0f, vFlat.z / fLength};
    return true;
}

// Rotation about an axis through the pivot, after the frame's own placement.
void RotateAbout(RwFrame* pFrame, const RwV3d& vPivot, const RwV3d& vAxis, float fDegrees)
{
    const RwV3d vBack = {-vPivot.x, -vPivot.y, -vPivot.z};
    RwFrameTranslate(pFrame, &vBack, rwCOMBINEPOSTCONCAT);
    RwFrameRotate(pFrame, &vAxis, fDegrees, rwCOMBINEPOSTCONCAT);
    RwFrameTranslate(pFrame, &vPivot, rwCOMBINEPOSTCONCAT);
}

// Along a row of the placement laid flat on the ground. Looking straight down there is no
// way forward along the ground: the camera stays.
void MoveAlongGround(RwCamera* pCamera, RwV3d RwMatrix::*pRow, float fDistance)
{
    RwFrame* pFrame = CameraFrame(pCamera);
    RwV3d vDir;
    if (pFrame == NULL || !GroundDirection(RwFrameGetMatrix(pFrame)->*pRow, &vDir))
        return;
    const RwV3d vStep = {vDir.x * fDistance, 0.0f, vDir.z * fDistance};
    RwFrameTranslate(pFrame, &vStep, rwCOMBINEPOSTCONCAT);
}

}  // namespace

void engineCameraSetZoom(S_GameEngine* psEngine, float fZoom)
{
    if (psEngine == NULL || psEngine->MainCamera == NULL || !(fZoom != 0.0f))
        return;
    const RwV2d sWindow = {kZoomUnit / fZoom, kViewAspect * kZoomUnit / fZoom};
    RwCameraSetViewWindow(psEngine->MainCamera, &sWindow);
}

float engineCameraGetZoom(S_GameEngine* psEngine)
{
    if (psEngine == NULL || psEngine->MainCamera == NULL || psEngine->MainCamera->sViewWindow.x == 0.0f)
        return 0.0f;
    return kZoomUnit / psEngine->MainCamera->sViewWindow.x;
}

int engineCameraSetPosition(S_GameEngine* psEngine, const RwV3d* pvPos)
{
    RwFrame* pFrame = MainFrame(psEngine);
    if (pFrame == NULL || pvPos == NULL)
        return 0;
    RwMatrix* pMatrix = RwFrameGetMatrix(pFrame);
    pMatrix->pos = *pvPos;
    // Written by hand: the matrix must no longer claim to be the identity.
    RwMatrixUpdate(pMatrix);
    RwFrameUpdateObjects(pFrame);
    return 0;
}

void engineCameraSetDirection(S_GameEngine* psEngine, const RwV3d* pvDirection)
{
    RwFrame* pFrame = MainFrame(psEngine);
    if (pFrame == NULL || pvDirection == NULL)
        return;
    RwMatrix* pMatrix = RwFrameGetMatrix(pFrame);
    const RwV3d vAt = *pvDirection;
    RwV3d vRight = {vAt.z, 0.0f, -vAt.x};
    if (RwV3dLength(&vRight) > 0.0f) {
        RwV3dNormalize(&vRight, &vRight);
    } else {
        // Straight up or down there is no horizontal right: the camera keeps the right it
        // had, made square to the new view, rather than turning into NaN.
        vRight = pMatrix->right;
        const float fAlong = RwV3dDotProduct(&vRight, &vAt) / std::max(RwV3dDotProduct(&vAt, &vAt), 1e-30f);
        vRight = {vRight.x - fAlong * vAt.x, vRight.y - fAlong * vAt.y, vRight.z - fAlong * vAt.z};
        if (!(RwV3dLength(&vRight) > 0.0f))
            vRight = {1.0f, 0.0f, 0.0f};
        RwV3dNormalize(&vRight, &vRight);
    }
    RwV3d vUp;
    RwV3dCrossProduct(&vUp, &vAt, &vRight);
    RwV3dNormalize(&vUp, &vUp);
    pMatrix->right = vRight;
    pMatrix->up = vUp;
    pMatrix->at = vAt;
    pMatrix->flags = (pMatrix->flags & ~(RwUInt32)(rwMATRIXTYPEMASK | rwMATRIXINTERNALIDENTITY)) |
                     rwMATRIXTYPEORTHONORMAL;
    RwFrameUpdateObjects(pFrame);
}

void engineCameraLookAt(S_GameEngine* psEngine, const RwV3d* pvTarget)
{
    RwFrame* pFrame = MainFrame(psEngine);
    if (pFrame == NULL || pvTarget == NULL)
        return;
    const RwV3d& vPos = RwFrameGetMatrix(pFrame)->pos;
    RwV3d vDir = {pvTarget->x - vPos.x, pvTarget->y - vPos.y, pvTarget->z - vPos.z};
    if (RwV3dDotProduct(&vDir, &vDir) <= kLookAtMinSq)
        return;
    RwV3dNormalize(&vDir, &vDir);
    engineCameraSetDirection(psEngine, &vDir);
}

void engineCameraMoveForward(RwCamera* pCamera, float fDistance)
{
    MoveAlongGround(pCamera, &RwMatrix::at, fDistance);
}

void engineCameraStrafe(RwCamera* pCamera, float fDistance)
{
    MoveAlongGround(pCamera, &RwMatrix::right, fDistance);
}

void engineCameraMoveUp(RwCamera* pCamera, float fDistance)
{
    RwFrame* pFrame = CameraFrame(pCamera);
    if (pFrame == NULL)
        return;
    const RwV3d vStep = {0.0f, fDistance, 0.0f};
    RwFrameTranslate(pFrame, &vStep, rwCOMBINEPOSTCONCAT);
}

void engineCameraPitch(RwCamera* pCamera, const RwV3d* pvPivot, float fDegrees)
{
    RwFrame* pFrame = CameraFrame(pCamera);
    if (pFrame == NULL)
        return;
    const RwMatrix* pMatrix = RwFrameGetMatrix(pFrame);
    const RwV3d vPivot = pvPivot != NULL ? *pvPivot : pMatrix->pos;
    const RwV3d vAxis = pMatrix->right;
    RotateAbout(pFrame, vPivot, vAxis, fDegrees);
}

void engineCameraYaw(RwCamera* pCamera, float fDegrees)
{
    RwFrame* pFrame = CameraFrame(pCamera);
    if (pFrame == NULL)
        return;
    const RwV3d vPivot = RwFrameGetMatrix(pFrame)->pos;
    RotateAbout(pFrame, vPivot, RwV3d{0.0f, 1.0f, 0.0f}, fDegrees);
}

void engineObjectRotate(RpClump* pObject, const RwV3d* pvAxis, float fDegrees)
{
    RwFrame* pFrame = pObject != NULL ? RpClumpGetFrame(pObject) : NULL;
    if (pFrame == NULL || pvAxis == NULL)
        return;
    RwFrameRotate(pFrame, pvAxis, fDegrees, rwCOMBINEPOSTCONCAT);
}
