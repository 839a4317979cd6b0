// The game's engine cameras: a camera with its frame and rasters, the match camera tied to
// the world at the display's size, and giving a camera rasters of a new size.
#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/camera/camera.h"
#include "lib/system/game/game.h"
#include "platform/os/os.h"

namespace {

// Builds, frees and resizes cameras whose frame and rasters belong to them. engineCameraCreate
// returns a complete camera or NULL, and engineCameraCreateForWorld adds clip planes and a place
// in the world to one. engineCameraResize swaps both rasters and refits the view window, falling
// back on a start size that is shared by whatever cameras are resized. engineCameraDestroy undoes
// creation, but taking a camera out of its world is left to the caller.
constexpr float kWorldCameraNearClip = 0.1f;
constexpr float kWorldCameraFarClip = 65000.0f;

// The frame-raster size the first resize found, to fall back on.
int32_t g_iStartWidth = 0;
int32_t g_iStartHeight = 0;
int32_t g_bStartKnown = 0;

// Both pointers are read and taken off the camera before anything is destroyed, so the camera
// never points at a freed raster. Either raster may be missing.
void DestroyRasters(RwCamera* pCamera)
{
    RwRaster* pRaster = RwCameraGetRaster(pCamera);
    RwRaster* pZRaster = RwCameraGetZRaster(pCamera);
    RwCameraSetRaster(pCamera, NULL);
    RwCameraSetZRaster(pCamera, NULL);
    if (pRaster != NULL)
        RwRasterDestroy(pRaster);
    if (pZRaster != NULL)
        RwRasterDestroy(pZRaster);
}

// A frame raster and a Z raster of the size; both or neither.
bool MakeRasters(int32_t iWidth, int32_t iHeight, RwRaster** ppRaster, RwRaster** ppZRaster)
{
    *ppRaster = RwRasterCreate(iWidth, iHeight, 0, rwRASTERTYPECAMERA);
    *ppZRaster = RwRasterCreate(iWidth, iHeight, 0, rwRASTERTYPEZBUFFER);
    if (*ppRaster != NULL && *ppZRaster != NULL)
        return true;
    // With one of the pair missing the other is freed here, since the caller gets only NULLs back
    // and could not free it.
    if (*ppRaster != NULL)
        RwRasterDestroy(*ppRaster);
    if (*ppZRaster != NULL)
        RwRasterDestroy(*ppZRaster);
    *ppRaster = NULL;
    *ppZRaster = NULL;
    return false;
}

bool FullScreen()
{
    RwVideoMode sMode;
    // The NULL test comes first because sMode holds nothing to read when the mode query fails.
    return RwEngineGetVideoModeInfo(&sMode, RwEngineGetCurrentVideoMode()) != NULL &&
           (sMode.iFlags & rwVIDEOMODEEXCLUSIVE) != 0;
}

}  // namespace

RwCamera* engineCameraCreate(int32_t iWidth, int32_t iHeight, int32_t bWithDepth)
{
    RwCamera* pCamera = RwCameraCreate();
    if (pCamera == NULL)
        return NULL;
    RwRaster* pRaster = RwRasterCreate(iWidth, iHeight, 0, rwRASTERTYPECAMERA);
    RwFrame* pFrame = RwFrameCreate();
    RwRaster* pZRaster = bWithDepth ? RwRasterCreate(iWidth, iHeight, 0, rwRASTERTYPEZBUFFER) : NULL;
    // Whatever was made is attached before the check below, so that a partial failure can be
    // cleaned up by engineCameraDestroy alone.
    RwCameraSetRaster(pCamera, pRaster);
    RwCameraSetZRaster(pCamera, pZRaster);
    if (pFrame != NULL)
        RwCameraSetFrame(pCamera, pFrame);
    if (pRaster == NULL || pFrame == NULL || (bWithDepth && pZRaster == NULL)) {
        engineCameraDestroy(pCamera);
        return NULL;
    }
    return pCamera;
}

void engineCameraDestroy(RwCamera* pCamera)
{
    if (pCamera == NULL)
        return;
    RwFrame* pFrame = RwCameraGetFrame(pCamera);
    if (pFrame != NULL) {
        // The frame is detached while it still exists, so the camera is not left holding a
        // destroyed one.
        RwCameraSetFrame(pCamera, NULL);
        RwFrameDestroy(pFrame);
    }
    DestroyRasters(pCamera);
    RwCameraDestroy(pCamera);
}

RwCamera* engineCameraCreateForWorld(RpWorld* pWorld)
{
    RwCamera* pCamera = engineCameraCreate(g_usDisplayWidth, g_usDisplayHeight, 1);
    if (pCamera == NULL)
        return NULL;
    RwCameraSetFarClipPlane(pCamera, kWorldCameraFarClip);
    RwCameraSetNearClipPlane(pCamera, kWorldCameraNearClip);
    if (pWorld != NULL)
        RpWorldAddCamera(pWorld, pCamera);
    return pCamera;
}

void engineCameraResize(RwCamera* pCamera, const S_PlatRect* psRect, float fViewWindow, float fAspect)
{
    if (pCamera == NULL)
        return;
    RwRaster* pOld = RwCameraGetRaster(pCamera);
    // Recorded once for the whole program: the first camera resized with a raster sets the size,
    // and later calls leave it alone.
    if (!g_bStartKnown && pOld != NULL) {
        g_iStartWidth = RwRasterGetWidth(pOld);
        g_iStartHeight = RwRasterGetHeight(pOld);
        g_bStartKnown = 1;
    }
    int32_t iWidth = 0;
    int32_t iHeight = 0;
    if (psRect != NULL) {
        iWidth = psRect->right - psRect->left;
        iHeight = psRect->bottom - psRect->top;
    } else if (pOld != NULL) {
        iWidth = RwRasterGetWidth(pOld);
        iHeight = RwRasterGetHeight(pOld);
    }
    const bool bFullScreen = FullScreen();
    // An exclusive video mode overrules both the rectangle and the old raster size.
    if (bFullScreen) {
        RwVideoMode sMode;
        RwEngineGetVideoModeInfo(&sMode, RwEngineGetCurrentVideoMode());
        iWidth = sMode.iWidth;
        iHeight = sMode.iHeight;
    }
    // Leaving before the old rasters are freed keeps the camera usable when the window is empty,
    // for instance with left equal to right.
    if (iWidth <= 0 || iHeight <= 0)
        return;

    // The old pair goes before the new one is made, so the two are not held at once; pOld must not
    // be used from here on.
    DestroyRasters(pCamera);
    RwRaster* pRaster = NULL;
    RwRaster* pZRaster = NULL;
    if (MakeRasters(iWidth, iHeight, &pRaster, &pZRaster)) {
        RwCameraSetRaster(pCamera, pRaster);
        RwCameraSetZRaster(pCamera, pZRaster);
        RwV2d sWindow;
        // In a window the longer side gets fViewWindow: with 0.5, 800 by 600 gives 0.5 by 0.375
        // and 600 by 800 gives 0.375 by 0.5. Full screen goes by fAspect, width over height, which
        // must not be zero.
        if (bFullScreen) {
            sWindow = {fViewWindow, fViewWindow / fAspect};
        } else if (iWidth > iHeight) {
            sWindow = {fViewWindow, fViewWindow * (float)iHeight / (float)iWidth};
        } else {
            sWindow = {fViewWindow * (float)iWidth / (float)iHeight, fViewWindow};
        }
        RwCameraSetViewWindow(pCamera, &sWindow);
        return;
    }
    // The new size cannot be had: the camera keeps drawing at the size it started with.
    if (g_bStartKnown && MakeRasters(g_iStartWidth, g_iStartHeight, &pRaster, &pZRaster)) {
        RwCameraSetRaster(pCamera, pRaster);
        RwCameraSetZRaster(pCamera, pZRaster);
    }
}
