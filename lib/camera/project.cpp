// Projecting points to the screen through an engine camera.
#include <cmath>

#include "engine/src/rwcore.h"
#include "lib/camera/camera.h"

namespace {

constexpr float kProjectMetres = 0.111f;      // metres to engine units
constexpr int kProjectOff = -10000;
// A projected coordinate beyond this is far off any raster; clamping keeps the conversion
// to an integer defined for points near the camera plane.
constexpr float kProjectLimit = 1.0e9f;

int TruncCoordinate(float fValue)
{
    if (std::isnan(fValue))
        return 0;
    return (int)std::fmax(-kProjectLimit, std::fmin(kProjectLimit, fValue));
}

// The point through the camera's view: 1 in front, 0 behind (x and y mirrored), -1 when
// there is nothing to project with.
int Project(RwCamera* pCamera, const RwV3d* pvPoint, int* piX, int* piY)
{
    if (pCamera == NULL || pvPoint == NULL || RwCameraGetRaster(pCamera) == NULL)
        return -1;
    // The view matrix follows the frame only once moved frames are brought up to date.
    RwFrame* pFrame = RwCameraGetFrame(pCamera);
    if (pFrame != NULL && RwFrameDirty(pFrame))
        RwFrameSyncDirty();
    const RwV3d vPoint = {pvPoint->x * kProjectMetres, pvPoint->y * kProjectMetres, pvPoint->z * kProjectMetres};
    RwV3d vView;
    RwV3dTransformPoints(&vView, &vPoint, 1, &pCamera->sViewMatrix);
    const RwRaster* pRaster = RwCameraGetRaster(pCamera);
    const int iWidth = RwRasterGetWidth(pRaster);
    const int iHeight = RwRasterGetHeight(pRaster);
    int iX = 0;
    int iY = 0;
    if (vView.z != 0.0f) {
        iX = TruncCoordinate(vView.x / vView.z * (float)iWidth);
        iY = TruncCoordinate(vView.y / vView.z * (float)iHeight);
    }
    if (vView.z > 0.0f) {
        *piX = iX;
        *piY = iY;
        return 1;
    }
    *piX = iWidth - iX;
    *piY = iHeight - iY;
    return 0;
}

}  // namespace

int engineProjectToScreen(RwCamera* pCamera, const RwV3d* pvPoint, int* piX, int* piY)
{
    if (piX == NULL || piY == NULL)
        return 0;
    return Project(pCamera, pvPoint, piX, piY) == 1 ? 1 : 0;
}

int engineProjectToScreenOrOff(RwCamera* pCamera, const RwV3d* pvPoint, int* piX, int* piY)
{
    if (piX == NULL || piY == NULL)
        return 0;
    const int iResult = Project(pCamera, pvPoint, piX, piY);
    if (iResult == 0) {
        *piX = kProjectOff;
        *piY = kProjectOff;
    }
    return iResult == 1 ? 1 : 0;
}
