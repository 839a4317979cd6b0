// The engine started in a 640 x 480 window on a chosen device (the OpenGL one under SDL's
// offscreen driver unless a test asks otherwise), with a camera of that size and its
// z-buffer, and the back buffer read back for pixel checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/rwcore.h"
#include "platform/device/device.h"
#include "platform/os/os.h"
#include "tests/support/skip.h"

// Brings a whole rendering scene up before each test and takes it down after, so a test body has
// only to draw and compare pixels. SetUp probes for the device first and opens the scene only if
// the probe succeeds. OpenScene fills the members one stage at a time, and CloseScene releases
// whatever those members show was reached, so a start that failed halfway is still undone.
// ReadBack copies the device's picture into a plain vector, which Rgb then indexes.
class EngineSceneFixture : public ::testing::Test {
protected:
    static constexpr int kSceneWidth = 640;
    static constexpr int kSceneHeight = 480;

    void SetUp() override {
        PlatNullDeviceResetConfig();
        if (!DeviceAvailable("gl")) {
            TV_SKIP_WITHOUT("an OpenGL device");
        }
        OpenScene("gl");
    }
    // GoogleTest calls this even when SetUp skipped or failed, so it may find nothing opened;
    // CloseScene checks each member for that reason.
    void TearDown() override {
        CloseScene();
        PlatNullDeviceResetConfig();
    }

    // Creates the Direct3D object and releases it at once, just to learn whether the device can
    // start. The environment variable stays set to the probed device afterwards.
    static bool DeviceAvailable(const char* pszDevice) {
        setenv(kPlatDeviceEnvSelect, pszDevice, 1);
        unsetenv(kPlatDeviceEnvFail);
        IDirect3D8* pProbe = Direct3DCreate8(D3D_SDK_VERSION);
        if (!pProbe) return false;
        pProbe->pFuncs->Release(pProbe);
        return true;
    }

    // Starts the engine on the device in a window and makes the camera; fails the test when
    // any step does.
    void OpenScene(const char* pszDevice) {
        setenv(kPlatDeviceEnvSelect, pszDevice, 1);
        unsetenv(kPlatDeviceEnvFail);
        ASSERT_EQ(PlatRegisterWindowClass("Engine Scene Test", PlatDefWindowProc), 1);
        hWindow = PlatCreateWindow("Engine Scene Test", "Engine Scene Test", 0, 0, kSceneWidth, kSceneHeight);
        ASSERT_NE(hWindow, nullptr);
        PlatShowWindow(hWindow, PLAT_SW_SHOW);
        // Each flag needs the one before it, so the three record how far the start got and
        // CloseScene undoes exactly those stages.
        bInited = RwEngineInit(nullptr, 0, 1572864);
        RwEngineOpenParams sParams = {hWindow};
        bOpened = bInited && RwEngineOpen(&sParams);
        bStarted = bOpened && RwEngineStart();
        ASSERT_TRUE(bStarted);
        pCamera = RwCameraCreate();
        pFrame = RwFrameCreate();
        pRaster = RwRasterCreate(kSceneWidth, kSceneHeight, 0, rwRASTERTYPECAMERA);
        pZRaster = RwRasterCreate(kSceneWidth, kSceneHeight, 0, rwRASTERTYPEZBUFFER);
        ASSERT_NE(pCamera, nullptr);
        ASSERT_NE(pRaster, nullptr);
        ASSERT_NE(pZRaster, nullptr);
        RwCameraSetFrame(pCamera, pFrame);
        RwCameraSetRaster(pCamera, pRaster);
        RwCameraSetZRaster(pCamera, pZRaster);
    }
    void CloseScene() {
        if (pCamera) {
            // The frame is detached first, so the camera holds no link to it when both are
            // destroyed.
            RwCameraSetFrame(pCamera, nullptr);
            RwCameraDestroy(pCamera);
        }
        if (pFrame) RwFrameDestroy(pFrame);
        if (pRaster) RwRasterDestroy(pRaster);
        if (pZRaster) RwRasterDestroy(pZRaster);
        // The engine goes down in the reverse of its start, after the objects made in it and
        // before the window it was opened on.
        if (bStarted) RwEngineStop();
        if (bOpened) RwEngineClose();
        if (bInited) RwEngineTerm();
        if (hWindow) PlatDestroyWindow(hWindow);
        // Clearing the members makes a second call harmless, so a test may close the scene itself
        // before TearDown runs.
        pCamera = nullptr;
        pFrame = nullptr;
        pRaster = pZRaster = nullptr;
        bInited = bOpened = bStarted = false;
        hWindow = nullptr;
    }

    // The back buffer as 0xAARRGGBB, rows top-down; empty when it cannot be read.
    static std::vector<RwUInt32> ReadBack() {
        std::vector<RwUInt32> auPixels;
        IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
        IDirect3DSurface8* pBack = nullptr;
        if (pDevice->pFuncs->GetBackBuffer(pDevice, 0, D3DBACKBUFFER_TYPE_MONO, &pBack) != D3D_OK) return auPixels;
        D3DLOCKED_RECT sLocked = {};
        if (pBack->pFuncs->LockRect(pBack, 0, 0, &sLocked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            // Sized only once the lock has succeeded, so a failed lock also returns an empty
            // vector.
            auPixels.resize((size_t)kSceneWidth * kSceneHeight);
            for (int y = 0; y < kSceneHeight; y++) {
                // Rows are copied singly because the surface's pitch may exceed the 2560 bytes
                // that 640 pixels take.
                memcpy(&auPixels[(size_t)y * kSceneWidth], (const RwUInt8*)sLocked.pBits + (size_t)y * sLocked.Pitch,
                       kSceneWidth * 4);
            }
            pBack->pFuncs->UnlockRect(pBack, 0, 0);
        }
        pBack->pFuncs->Release(pBack);
        return auPixels;
    }
    // One read-back pixel as 0xRRGGBB.
    static RwUInt32 Rgb(const std::vector<RwUInt32>& auPixels, int x, int y) {
        // No bounds check: callers make sure the vector is filled first. Pixel (100, 50) is
        // element 50 * 640 + 100 = 32100.
        return auPixels[(size_t)y * kSceneWidth + x] & 0xFFFFFFu;
    }

    PlatWindow* hWindow = nullptr;
    bool bInited = false, bOpened = false, bStarted = false;
    RwCamera* pCamera = nullptr;
    RwFrame* pFrame = nullptr;
    RwRaster* pRaster = nullptr;
    RwRaster* pZRaster = nullptr;
};
