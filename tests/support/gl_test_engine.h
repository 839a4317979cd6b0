// A started engine on the OpenGL device under SDL's offscreen driver: a window, a camera
// with a frame, a frame-buffer raster and a Z raster of the window's size, and the back
// buffer read back as 0xAARRGGBB pixels, top row first. Tests that draw for real build on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/rwcore.h"
#include "platform/device/device.h"
#include "platform/os/os.h"

struct GlTestEngine {
    PlatWindow* hWindow = nullptr;
    bool bInited = false, bOpened = false, bStarted = false;
    RwCamera* pCamera = nullptr;
    RwFrame* pFrame = nullptr;
    RwRaster* pRaster = nullptr;
    RwRaster* pZRaster = nullptr;
};

inline intptr_t GlTestEngineWindowProc(PlatWindow* hWindow, uint32_t uMessage, uintptr_t wParam, intptr_t lParam)
{
    return PlatDefWindowProc(hWindow, uMessage, wParam, lParam);
}

// Selects the OpenGL device; false when this machine cannot make a context (skip then).
inline bool GlTestEngineAvailable()
{
    setenv(kPlatDeviceEnvSelect, "gl", 1);
    unsetenv(kPlatDeviceEnvFail);
    PlatNullDeviceResetConfig();
    IDirect3D8* pProbe = Direct3DCreate8(D3D_SDK_VERSION);
    if (pProbe == nullptr)
        return false;
    pProbe->pFuncs->Release(pProbe);
    return true;
}

// Opens the window and starts the engine with the camera; fails the test on any step.
inline void GlTestEngineStart(GlTestEngine* psGl, const char* pszName, int iWidth, int iHeight)
{
    ASSERT_EQ(PlatRegisterWindowClass(pszName, GlTestEngineWindowProc), 1);
    psGl->hWindow = PlatCreateWindow(pszName, pszName, 0, 0, iWidth, iHeight);
    ASSERT_NE(psGl->hWindow, nullptr);
    PlatShowWindow(psGl->hWindow, PLAT_SW_SHOW);
    psGl->bInited = RwEngineInit(nullptr, 0, 1572864);
    RwEngineOpenParams sParams = {psGl->hWindow};
    psGl->bOpened = psGl->bInited && RwEngineOpen(&sParams);
    psGl->bStarted = psGl->bOpened && RwEngineStart();
    ASSERT_TRUE(psGl->bStarted);
    psGl->pCamera = RwCameraCreate();
    psGl->pFrame = RwFrameCreate();
    psGl->pRaster = RwRasterCreate(iWidth, iHeight, 0, rwRASTERTYPECAMERA);
    psGl->pZRaster = RwRasterCreate(iWidth, iHeight, 0, rwRASTERTYPEZBUFFER);
    ASSERT_NE(psGl->pCamera, nullptr);
    ASSERT_NE(psGl->pRaster, nullptr);
    ASSERT_NE(psGl->pZRaster, nullptr);
    RwCameraSetFrame(psGl->pCamera, psGl->pFrame);
    RwCameraSetRaster(psGl->pCamera, psGl->pRaster);
    RwCameraSetZRaster(psGl->pCamera, psGl->pZRaster);
}

// Takes down whatever GlTestEngineStart made.
inline void GlTestEngineStop(GlTestEngine* psGl)
{
    if (psGl->pCamera) {
        RwCameraSetFrame(psGl->pCamera, nullptr);
        RwCameraDestroy(psGl->pCamera);
    }
    if (psGl->pFrame)
        RwFrameDestroy(psGl->pFrame);
    if (psGl->pRaster)
        RwRasterDestroy(psGl->pRaster);
    if (psGl->pZRaster)
        RwRasterDestroy(psGl->pZRaster);
    if (psGl->bStarted)
        RwEngineStop();
    if (psGl->bOpened)
        RwEngineClose();
    if (psGl->bInited)
        RwEngineTerm();
    if (psGl->hWindow)
        PlatDestroyWindow(psGl->hWindow);
    PlatNullDeviceResetConfig();
    *psGl = GlTestEngine{};
}

// The back buffer (iWidth x iHeight) as 0xAARRGGBB, rows top-down; empty when it cannot be
// read.
inline std::vector<RwUInt32> GlTestEngineReadBack(int iWidth, int iHeight)
{
    std::vector<RwUInt32> auPixels;
    IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
    IDirect3DSurface8* pBack = nullptr;
    if (pDevice->pFuncs->GetBackBuffer(pDevice, 0, D3DBACKBUFFER_TYPE_MONO, &pBack) != D3D_OK)
        return auPixels;
    D3DLOCKED_RECT sLocked = {};
    if (pBack->pFuncs->LockRect(pBack, 0, 0, &sLocked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
        auPixels.resize((size_t)iWidth * iHeight);
        for (int y = 0; y < iHeight; y++)
            memcpy(&auPixels[(size_t)y * iWidth], (const RwUInt8*)sLocked.pBits + (size_t)y * sLocked.Pitch,
                   (size_t)iWidth * 4);
        pBack->pFuncs->UnlockRect(pBack, 0, 0);
    }
    pBack->pFuncs->Release(pBack);
    return auPixels;
}
