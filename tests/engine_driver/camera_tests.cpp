// The driver's camera update, clear and presentation on the null device, and the device
// reset behind them: a lost device, a resized window and a change of vertical
// synchronisation, read from the device's call log.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/rwcore.h"
#include "platform/device/device.h"
#include "platform/os/os.h"
#include "tests/engine_driver/null_driver_fixture.h"

namespace {

// Drives cameras through the Direct3D 8 driver on a null device and checks the calls that arrive
// there, the present parameters and the driver's own state record. A test starts the engine with
// the fixture's Start or with StartWindowed, builds cameras through MakeCamera and leaves their
// release to TearDown. The call log is shared state: counts add up until it is cleared, so tests
// clear it just before the calls they measure. Loss, minimising and resizing are simulated between
// camera updates, because the begin of an update and the show are where the driver reacts to them.
intptr_t CamTestWindowProc(PlatWindow* hWindow, uint32_t uMessage, uintptr_t wParam, intptr_t lParam) {
    return PlatDefWindowProc(hWindow, uMessage, wParam, lParam);
}

// Each search resumes one entry after the last hit, and a negative index ends the loop. The result
// covers the calls logged since the log was last cleared.
int CamLogCount(const char* pszName) {
    int iCount = 0;
    for (int i = PlatNullDeviceLogFind(pszName, 0); i >= 0; i = PlatNullDeviceLogFind(pszName, (uint32_t)i + 1)) {
        iCount++;
    }
    return iCount;
}

// Adds cameras and an optional window to the null driver fixture. Cameras made by MakeCamera are
// owned here, together with their frames and rasters, so a test must not destroy them itself.
class DriverCameraTest : public NullDriverFixture {
protected:
    void TearDown() override {
        for (RwCamera* pCamera : apCameras) {
            // The frame and rasters are fetched first because they can't be asked for once the
            // camera is gone. The frame is detached before the camera is destroyed, and each part
            // is then released if it was set.
            RwFrame* pFrame = RwCameraGetFrame(pCamera);
            RwRaster* pRaster = RwCameraGetRaster(pCamera);
            RwRaster* pZ = RwCameraGetZRaster(pCamera);
            RwCameraSetFrame(pCamera, nullptr);
            RwCameraDestroy(pCamera);
            if (pFrame) RwFrameDestroy(pFrame);
            if (pRaster) RwRasterDestroy(pRaster);
            if (pZ) RwRasterDestroy(pZ);
        }
        NullDriverFixture::TearDown();
        // The window goes last, since the engine was opened on it and the fixture's teardown runs
        // while it still exists.
        if (hWindow) PlatDestroyWindow(hWindow);
    }

    // A windowed device on a 640 x 480 window (the desktop mode, entry 0).
    bool StartWindowed() {
        if (!PlatRegisterWindowClass("Driver Camera Test", CamTestWindowProc)) return false;
        hWindow = PlatCreateWindow("Driver Camera Test", "Driver Camera Test", 0, 0, 640, 480);
        if (!hWindow) return false;
        // The configuration is handed over before the engine starts, so changes a test made to
        // sConfig beforehand apply to this device.
        PlatNullDeviceSetConfig(&sConfig);
        bInited = RwEngineInit(nullptr, 0, 1572864);
        RwEngineOpenParams sParams = {hWindow};
        // Each stage runs only if the one before succeeded, and the three flags record how far the
        // start got.
        bOpened = bInited && RwEngineOpen(&sParams);
        bStarted = bOpened && RwEngineStart();
        // Startup's own error and device calls are dropped here, so a later count of one Reset
        // means one made by the test.
        TakeError();
        PlatNullDeviceLogClear();
        // A device that came up full screen also counts as a failure, since the resize tests
        // depend on a windowed one.
        return bStarted && RwD3D8GetDeviceState()->sPresentParams.Windowed;
    }

    // A camera with a frame, a frame raster of the type and, when asked, a z-buffer raster.
    RwCamera* MakeCamera(RwInt32 iWidth, RwInt32 iHeight, RwInt32 iType = rwRASTERTYPECAMERA, bool bZ = true) {
        RwCamera* pCamera = RwCameraCreate();
        if (!pCamera) return nullptr;
        // Recorded before the frame and rasters are attached, so TearDown releases the camera even
        // when this function later returns null for want of a raster.
        apCameras.push_back(pCamera);
        RwCameraSetFrame(pCamera, RwFrameCreate());
        RwCameraSetRaster(pCamera, RwRasterCreate(iWidth, iHeight, 0, iType));
        if (bZ) RwCameraSetZRaster(pCamera, RwRasterCreate(iWidth, iHeight, 0, rwRASTERTYPEZBUFFER));
        // Only the frame raster decides success; a missing z-buffer raster is not reported.
        return RwCameraGetRaster(pCamera) ? pCamera : nullptr;
    }

    std::vector<RwCamera*> apCameras;
    PlatWindow* hWindow = nullptr;
};

TEST_F(DriverCameraTest, ProjectionRowsForBothProjections) {
    ASSERT_TRUE(Start());
    RwCamera* pCamera = MakeCamera(640, 480);
    ASSERT_NE(pCamera, nullptr);
    RwCameraSetNearClipPlane(pCamera, 0.1f);
    RwCameraSetFarClipPlane(pCamera, 100.0f);
    // The window values are half extents at depth 1, so the scale terms are their reciprocals: 1 /
    // 0.5 = 2 across and 1 / 0.25 = 4 up.
    const RwV2d sWindow = {0.5f, 0.25f};
    RwCameraSetViewWindow(pCamera, &sWindow);

    // This is far / (far - near) = 100 / 99.9. With -q * 0.1 in the last row, depth 0.1 maps to 0,
    // and depth 100 maps to q * 99.9 = 100, which becomes 1 after division by w = 100.
    const float q = 100.0f / 99.9f;
    D3DMATRIX sMatrix;
    RwD3D8CameraProjection(pCamera, &sMatrix);
    EXPECT_FLOAT_EQ(sMatrix.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(sMatrix.m[1][1], 4.0f);
    EXPECT_FLOAT_EQ(sMatrix.m[2][2], q);
    EXPECT_FLOAT_EQ(sMatrix.m[2][3], 1.0f);
    EXPECT_FLOAT_EQ(sMatrix.m[3][2], -q * 0.1f);
    EXPECT_FLOAT_EQ(sMatrix.m[3][3], 0.0f);

    RwCameraSetProjection(pCamera, rwPARALLEL);
    RwD3D8CameraProjection(pCamera, &sMatrix);
    // In a parallel projection w stays 1, so the depth scale is 1 / (far - near): depth 0.1 gives
    // 0 and depth 100 gives 99.9 / 99.9 = 1 without a division.
    const float p = 1.0f / 99.9f;
    EXPECT_FLOAT_EQ(sMatrix.m[2][2], p);
    EXPECT_FLOAT_EQ(sMatrix.m[2][3], 0.0f);
    EXPECT_FLOAT_EQ(sMatrix.m[3][2], -p * 0.1f);
    EXPECT_FLOAT_EQ(sMatrix.m[3][3], 1.0f);

    // An offset view shears the depth row and shifts the last one back.
    RwCameraSetProjection(pCamera, rwPERSPECTIVE);
    const RwV2d sOffset = {0.1f, -0.2f};
    RwCameraSetViewOffset(pCamera, &sOffset);
    RwD3D8CameraProjection(pCamera, &sMatrix);
    // The offset is multiplied by the window scales: 0.1 * 2 = 0.2 and -0.2 * 4 = -0.8. The last
    // row holds the negated values, so the two cancel at depth 1 and the shift grows with distance
    // from there.
    EXPECT_FLOAT_EQ(sMatrix.m[2][0], 0.2f);
    EXPECT_FLOAT_EQ(sMatrix.m[2][1], -0.8f);
    EXPECT_FLOAT_EQ(sMatrix.m[3][0], -0.2f);
    EXPECT_FLOAT_EQ(sMatrix.m[3][1], 0.8f);
}

TEST_F(DriverCameraTest, WhatLiesWhollyInsideTheFrustum) {
    ASSERT_TRUE(Start());
    RwCamera* pCamera = MakeCamera(640, 480);
    ASSERT_NE(pCamera, nullptr);
    RwCameraSetNearClipPlane(pCamera, 0.1f);
    RwCameraSetFarClipPlane(pCamera, 100.0f);
    ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);  // the frustum follows the frame here
    RwCameraEndUpdate(pCamera);
    // The depth cases are worked against near 0.1 and far 100. A sphere at 99 with radius 1 ends
    // exactly at 100 and passes, one at 99.5 reaches 100.5, and one at 0.5 starts at -0.5. The
    // last sphere fits in depth but fails at a side, so the side planes are covered too.
    const struct {
        RwSphere sSphere;
        RwBool bInside;
    } asSpheres[] = {
        {{{0.0f, 0.0f, 50.0f}, 1.0f}, TRUE},
        {{{0.0f, 0.0f, 99.0f}, 1.0f}, TRUE},  // touching the far plane from inside
        {{{0.0f, 0.0f, 99.5f}, 1.0f}, FALSE},
        {{{0.0f, 0.0f, 0.5f}, 1.0f}, FALSE},
        {{{0.0f, 0.0f, -20.0f}, 1.0f}, FALSE},
        {{{49.0f, 0.0f, 50.0f}, 2.0f}, FALSE},
    };
    for (const auto& c : asSpheres) {
        EXPECT_EQ(RwD3D8CameraIsSphereFullyInsideFrustum(pCamera, &c.sSphere), c.bInside) << c.sSphere.center.z;
    }
    // Each box gives its upper corner first and its lower corner second. The second box starts at
    // depth 0, before the near plane, and the third runs from 90 to 120 across the far plane. The
    // last two fit in depth but reach too far along x and y.
    const struct {
        RwBBox sBox;
        RwBool bInside;
    } asBoxes[] = {
        {{{1.0f, 1.0f, 20.0f}, {-1.0f, -1.0f, 10.0f}}, TRUE},
        {{{1.0f, 1.0f, 5.0f}, {-1.0f, -1.0f, 0.0f}}, FALSE},
        {{{1.0f, 1.0f, 120.0f}, {-1.0f, -1.0f, 90.0f}}, FALSE},
        {{{30.0f, 1.0f, 20.0f}, {-1.0f, -1.0f, 10.0f}}, FALSE},
        {{{1.0f, -5.0f, 20.0f}, {-1.0f, -30.0f, 10.0f}}, FALSE},
    };
    for (const auto& c : asBoxes) {
        EXPECT_EQ(RwD3D8CameraIsBBoxFullyInsideFrustum(pCamera, &c.sBox), c.bInside) << c.sBox.sup.x;
    }
}

TEST_F(DriverCameraTest, BeginUpdateSetsViewProjectionViewportAndOneScenePerFrame) {
    ASSERT_TRUE(Start());
    RwCamera* pCamera = MakeCamera(640, 480);
    ASSERT_NE(pCamera, nullptr);
    RwCameraSetNearClipPlane(pCamera, 0.1f);
    RwCameraSetFarClipPlane(pCamera, 100.0f);
    const RwV3d sAt = {1.0f, 2.0f, 3.0f};
    // Replacing the frame's matrix leaves a pure translation, which makes the expected view matrix
    // easy to work out by hand.
    RwFrameTranslate(RwCameraGetFrame(pCamera), &sAt, rwCOMBINEREPLACE);

    ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
    EXPECT_EQ(RwD3D8GetDeviceState()->pCurrentCamera, pCamera);
    D3DMATRIX sView;
    RwD3D8GetTransform(D3DTS_VIEW, &sView);
    // The inverse placement moves by (-1, -2, -3); x is negated for the device.
    EXPECT_FLOAT_EQ(sView.m[3][0], 1.0f);
    EXPECT_FLOAT_EQ(sView.m[3][1], -2.0f);
    EXPECT_FLOAT_EQ(sView.m[3][2], -3.0f);
    EXPECT_FLOAT_EQ(sView.m[0][0], -1.0f);
    EXPECT_FLOAT_EQ(sView.m[1][1], 1.0f);
    D3DMATRIX sProjection;
    RwD3D8GetTransform(D3DTS_PROJECTION, &sProjection);
    EXPECT_FLOAT_EQ(sProjection.m[2][2], 100.0f / 99.9f);
    const int iViewport = PlatNullDeviceLogFind("SetViewport", 0);
    // The search gives a negative index when there is no such call, so it is checked before the
    // entry is read. Arguments 2 and 3 of the logged call are the viewport's width and height.
    ASSERT_GE(iViewport, 0);
    EXPECT_EQ(PlatNullDeviceLogEntry(iViewport)->auArgs[2], 640u);
    EXPECT_EQ(PlatNullDeviceLogEntry(iViewport)->auArgs[3], 480u);
    EXPECT_EQ(RwCameraEndUpdate(pCamera), pCamera);
    EXPECT_EQ(RwD3D8GetDeviceState()->pCurrentCamera, nullptr);

    // A second camera in the same frame draws into the scene already open.
    RwCamera* pSecond = MakeCamera(320, 240);
    ASSERT_NE(pSecond, nullptr);
    ASSERT_EQ(RwCameraBeginUpdate(pSecond), pSecond);
    RwCameraEndUpdate(pSecond);
    EXPECT_EQ(CamLogCount("BeginScene"), 1);
    // Ending an update leaves the scene open; the show closes it and presents. Two cameras
    // therefore share one BeginScene and one EndScene.
    ASSERT_EQ(RwCameraShowRaster(pCamera, nullptr, 0), pCamera);
    EXPECT_EQ(CamLogCount("EndScene"), 1);
    EXPECT_EQ(CamLogCount("Present"), 1);
    EXPECT_FALSE(RwD3D8GetDeviceState()->bInScene);
    // The next frame opens a new scene.
    ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
    RwCameraEndUpdate(pCamera);
    // The log has not been cleared since the first frame, so the total is 2 rather than 1.
    EXPECT_EQ(CamLogCount("BeginScene"), 2);
}

// One clear request in engine flags, with the device flags and packed colour expected from it.
struct S_CamClearCase {
    RwInt32 iMode;
    RwUInt32 uFlags;
    RwUInt32 uColour;
};

// Clears the camera once per case and compares the device's Clear.
void CamCheckClears(RwCamera* pCamera, const std::vector<S_CamClearCase>& asCases) {
    // A fatal assertion inside this helper leaves only the helper, so the remaining cases are
    // skipped while the calling test carries on.
    for (const S_CamClearCase& c : asCases) {
        SCOPED_TRACE(c.iMode);
        // Cleared for each case, so the first Clear found belongs to this case.
        PlatNullDeviceLogClear();
        // In hexadecimal these channels are 38, 56, 19 and FF, which pack with alpha on top into
        // 0xFF385619.
        RwRGBA sColour = {56, 86, 25, 255};
        ASSERT_EQ(RwCameraClear(pCamera, &sColour, c.iMode), pCamera);
        const int iClear = PlatNullDeviceLogFind("Clear", 0);
        ASSERT_GE(iClear, 0);
        EXPECT_EQ(PlatNullDeviceLogEntry(iClear)->auArgs[1], c.uFlags);
        EXPECT_EQ(PlatNullDeviceLogEntry(iClear)->auArgs[2], c.uColour);
    }
}

TEST_F(DriverCameraTest, ClearingTheDepthBufferClearsStencilWhenTheFormatHasIt) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(RwD3D8GetDeviceState()->bStencil);
    RwCamera* pCamera = MakeCamera(640, 480);
    ASSERT_NE(pCamera, nullptr);
    // The cases without the image flag expect colour 0 although the helper passes the same colour
    // each time: the colour is forwarded only when the image is cleared. A depth clear takes the
    // stencil with it.
    CamCheckClears(pCamera, {
                                {rwCAMERACLEARIMAGE, D3DCLEAR_TARGET, 0xFF385619u},
                                {rwCAMERACLEARZ, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0},
                                {rwCAMERACLEARSTENCIL, D3DCLEAR_STENCIL, 0},
                                {rwCAMERACLEARIMAGE | rwCAMERACLEARZ,
                                 D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF385619u},
                            });
}

TEST_F(DriverCameraTest, WithoutStencilBitsOnlyTheDepthIsCleared) {
    // The combined depth and stencil format is removed from both lists before Start, so the driver
    // has to settle for a depth format without stencil.
    PlatNullFormatListRemove(&sConfig.sDepthFormats, D3DFMT_D24S8);
    PlatNullFormatListRemove(&sConfig.sDepthMatchFormats, D3DFMT_D24S8);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(RwD3D8GetDeviceState()->bStencil);
    RwCamera* pCamera = MakeCamera(640, 480);
    ASSERT_NE(pCamera, nullptr);
    // A request for stencil alone still succeeds and still reaches the device, but as a Clear with
    // no flags.
    CamCheckClears(pCamera, {
                                {rwCAMERACLEARZ, D3DCLEAR_ZBUFFER, 0},
                                {rwCAMERACLEARSTENCIL, 0, 0},
                            });
}

TEST_F(DriverCameraTest, CameraTextureThatIsNoRenderTargetIsCopiedAtEndUpdate) {
    // Without render-target formats camera textures are plain textures.
    sConfig.sRenderTargetFormats.uCount = 0;
    ASSERT_TRUE(Start());
    RwCamera* pCamera = MakeCamera(64, 64, rwRASTERTYPECAMERATEXTURE, false);
    ASSERT_NE(pCamera, nullptr);
    PlatNullDeviceLogClear();
    ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
    // The copy flag is raised while the update is open and dropped again once EndUpdate has made
    // the copy.
    EXPECT_TRUE(RwD3D8GetDeviceState()->bCopyToTexture);
    EXPECT_EQ(CamLogCount("SetRenderTarget"), 0);
    ASSERT_EQ(RwCameraEndUpdate(pCamera), pCamera);
    EXPECT_EQ(CamLogCount("CopyRects"), 1);
    EXPECT_FALSE(RwD3D8GetDeviceState()->bCopyToTexture);
}

TEST_F(DriverCameraTest, CameraTextureRenderTargetIsTargetedAndPutBack) {
    ASSERT_TRUE(Start());
    RwCamera* pCamera = MakeCamera(64, 64, rwRASTERTYPECAMERATEXTURE, false);
    ASSERT_NE(pCamera, nullptr);
    PlatNullDeviceLogClear();
    ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
    EXPECT_FALSE(RwD3D8GetDeviceState()->bCopyToTexture);
    ASSERT_EQ(RwCameraEndUpdate(pCamera), pCamera);
    // One call moves rendering to the texture and the other puts the back buffer back, so a
    // completed update leaves two in the log.
    EXPECT_EQ(CamLogCount("SetRenderTarget"), 2);
    EXPECT_EQ(CamLogCount("CopyRects"), 0);
    IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
    IDirect3DSurface8* pTarget = nullptr;
    ASSERT_EQ(pDevice->pFuncs->GetRenderTarget(pDevice, &pTarget), D3D_OK);
    EXPECT_EQ(pTarget, RwD3D8GetDeviceState()->pBackBuffer);
    // GetRenderTarget adds a reference to the surface it returns, which has to be given back here.
    pTarget->pFuncs->Release(pTarget);
}

TEST_F(DriverCameraTest, ALostDeviceIsResetByTheNextBeginUpdate) {
    ASSERT_TRUE(Start());
    RwCamera* pCamera = MakeCamera(640, 480);
    ASSERT_NE(pCamera, nullptr);
    RwRaster* pTexture = RwRasterCreate(32, 32, 0, rwRASTERTYPETEXTURE);
    RwRaster* pTarget = RwRasterCreate(64, 64, 0, rwRASTERTYPECAMERATEXTURE);
    ASSERT_NE(pTexture, nullptr);
    ASSERT_NE(pTarget, nullptr);
    RwUInt8* pPixels = RwRasterLock(pTexture, 0, rwRASTERLOCKWRITE);
    ASSERT_NE(pPixels, nullptr);
    // A marker byte, read back after the reset to show that the texture kept its contents as well
    // as its object.
    pPixels[0] = 0x5A;
    RwRasterUnlock(pTexture);
    IDirect3DBaseTexture8* pManaged = RwD3D8RasterGetExt(pTexture)->pTexture;
    D3DLIGHT8 sLight = {};
    sLight.Type = D3DLIGHT_DIRECTIONAL;
    sLight.Direction = {0.0f, -1.0f, 0.0f};
    // The light and the fog colour give the driver state to restore. The flush sends the render
    // state on before the loss.
    ASSERT_TRUE(RwD3D8SetLight(0, &sLight));
    ASSERT_TRUE(RwD3D8EnableLight(0, TRUE));
    RwD3D8SetRenderState(D3DRS_FOGCOLOR, 0x123456);
    RwD3D8RenderStateFlushCache();

    // With the argument 1, the first update fails without trying a Reset and the second one can
    // perform it.
    PlatNullDeviceSimulateLost(1);
    PlatNullDeviceLogClear();
    // While lost, the frame is not drawn and not shown.
    EXPECT_EQ(RwCameraBeginUpdate(pCamera), nullptr);
    EXPECT_EQ(CamLogCount("BeginScene"), 0);
    EXPECT_EQ(CamLogCount("Reset"), 0);

    // Now it can be reset: the next update does so and draws.
    PlatNullDeviceLogClear();
    ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
    // This index is the starting point of the later searches, so a call logged before the reset
    // can't satisfy them.
    const int iReset = PlatNullDeviceLogFind("Reset", 0);
    ASSERT_GE(iReset, 0);
    EXPECT_EQ(PlatNullDeviceLogEntry(iReset)->iResult, D3D_OK);
    EXPECT_GE(PlatNullDeviceLogFind("BeginScene", (uint32_t)iReset), 0);
    // What the update sets comes after the reset, which would have forgotten it.
    EXPECT_GE(PlatNullDeviceLogFind("SetTransform", (uint32_t)iReset), 0);
    EXPECT_GE(PlatNullDeviceLogFind("SetViewport", (uint32_t)iReset), 0);
    // Managed textures are untouched, default-pool rasters made again, lights sent again and
    // the render states rebuilt from the engine record.
    EXPECT_EQ(RwD3D8RasterGetExt(pTexture)->pTexture, pManaged);
    // Only existence is checked here, because a default-pool texture has to be released for the
    // reset and is then a new object.
    EXPECT_NE(RwD3D8RasterGetExt(pTarget)->pTexture, nullptr);
    EXPECT_GE(PlatNullDeviceLogFind("SetLight", (uint32_t)iReset), 0);
    const int iEnable = PlatNullDeviceLogFind("LightEnable", (uint32_t)iReset);
    ASSERT_GE(iEnable, 0);
    EXPECT_EQ(PlatNullDeviceLogEntry(iEnable)->auArgs[1], 1u);
    EXPECT_GE(PlatNullDeviceLogFind("SetRenderState", (uint32_t)iReset), 0);
    EXPECT_NE(RwD3D8Im2DGetBuffers()->pIndexBuffer, nullptr);
    pPixels = RwRasterLock(pTexture, 0, rwRASTERLOCKREAD);
    ASSERT_NE(pPixels, nullptr);
    EXPECT_EQ(pPixels[0], 0x5A);
    RwRasterUnlock(pTexture);
    RwCameraEndUpdate(pCamera);
    EXPECT_EQ(RwCameraShowRaster(pCamera, nullptr, 0), pCamera);

    // A loss found by the show fails that frame; the show resets the device once it can,
    // and the next update has nothing left to reset.
    PlatNullDeviceSimulateLost(1);
    PlatNullDeviceLogClear();
    EXPECT_EQ(RwCameraShowRaster(pCamera, nullptr, 0), nullptr);
    EXPECT_EQ(CamLogCount("Reset"), 0);
    // This show performs the reset but still reports failure, as the frame it was asked to present
    // is lost. The next show succeeds after a fresh update.
    EXPECT_EQ(RwCameraShowRaster(pCamera, nullptr, 0), nullptr);
    EXPECT_EQ(CamLogCount("Reset"), 1);
    ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
    RwCameraEndUpdate(pCamera);
    EXPECT_EQ(CamLogCount("Reset"), 1);
    EXPECT_EQ(RwCameraShowRaster(pCamera, nullptr, 0), pCamera);
    // These two rasters belong to no camera, so TearDown would not release them.
    RwRasterDestroy(pTexture);
    RwRasterDestroy(pTarget);
}

TEST_F(DriverCameraTest, AMinimisedWindowFailsEveryBeginUpdateWithoutTouchingTheDevice) {
    ASSERT_TRUE(StartWindowed());
    RwCamera* pCamera = MakeCamera(640, 480);
    ASSERT_NE(pCamera, nullptr);
    PlatSimulateMinimised(hWindow, 1);
    PlatNullDeviceLogClear();
    RwRGBA sColour = {0, 0, 0, 255};
    // Repeated to show that the failure is stable: three rounds of update and clear leave the log
    // empty, with not a single device call.
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(RwCameraBeginUpdate(pCamera), nullptr);
        EXPECT_EQ(RwCameraClear(pCamera, &sColour, rwCAMERACLEARIMAGE), nullptr);
    }
    EXPECT_EQ(PlatNullDeviceLogCount(), 0u);
    // Restoring the window is enough; the same camera begins its next update with no other step.
    PlatSimulateMinimised(hWindow, 0);
    EXPECT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
    RwCameraEndUpdate(pCamera);
}

TEST_F(DriverCameraTest, AResizedWindowResetsTheDeviceToItsNewSize) {
    ASSERT_TRUE(StartWindowed());
    // The camera's raster is smaller than the window on purpose: the back buffer has to follow the
    // window, not the camera.
    RwCamera* pCamera = MakeCamera(320, 240);
    ASSERT_NE(pCamera, nullptr);
    ASSERT_EQ(PlatSetClientSize(hWindow, 800, 600), 1);
    ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
    RwCameraEndUpdate(pCamera);
    EXPECT_EQ(PlatNullDeviceLastParams(nullptr)->BackBufferWidth, 800u);
    EXPECT_EQ(PlatNullDeviceLastParams(nullptr)->BackBufferHeight, 600u);
    EXPECT_EQ(RwD3D8GetDeviceState()->sDisplayMode.Width, 800u);
    EXPECT_EQ(RwD3D8GetDeviceState()->sDisplayMode.Height, 600u);
    RwCameraShowRaster(pCamera, nullptr, 0);

    // A reset the device refuses puts the window back to the size it had.
    S_PlatNullDeviceConfig sRefusing = sConfig;
    // One refusal is allowed for. The Reset at 1000 x 700 fails, the window returns to 800 x 600
    // and a second Reset at that size succeeds, which gives the two calls counted below. The
    // update itself still succeeds.
    sRefusing.uFailResets = 1;
    PlatNullDeviceSetConfig(&sRefusing);
    ASSERT_EQ(PlatSetClientSize(hWindow, 1000, 700), 1);
    PlatNullDeviceLogClear();
    ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
    RwCameraEndUpdate(pCamera);
    EXPECT_EQ(CamLogCount("Reset"), 2);
    S_PlatRect sClient = {};
    PlatGetClientRect(hWindow, &sClient);
    EXPECT_EQ(sClient.right, 800);
    EXPECT_EQ(sClient.bottom, 600);
    EXPECT_EQ(PlatNullDeviceLastParams(nullptr)->BackBufferWidth, 800u);
    EXPECT_EQ(RwD3D8GetDeviceState()->sDisplayMode.Width, 800u);
}

TEST_F(DriverCameraTest, VerticalSynchronisationSwitchesTheSwapEffectWithOneReset) {
    ASSERT_TRUE(StartWindowed());
    RwCamera* pCamera = MakeCamera(640, 480);
    ASSERT_NE(pCamera, nullptr);
    EXPECT_EQ(RwD3D8GetDeviceState()->sPresentParams.SwapEffect, D3DSWAPEFFECT_COPY);
    // The last argument of the show asks for vertical synchronisation with 1. The swap effect
    // differs from the current one, so the device is reset before this frame is presented.
    ASSERT_EQ(RwCameraShowRaster(pCamera, nullptr, 1), pCamera);
    EXPECT_EQ(RwD3D8GetDeviceState()->sPresentParams.SwapEffect, D3DSWAPEFFECT_COPY_VSYNC);
    EXPECT_EQ(PlatNullDeviceLastParams(nullptr)->SwapEffect, D3DSWAPEFFECT_COPY_VSYNC);
    EXPECT_EQ(CamLogCount("Reset"), 1);
    // Asking for the mode already in use costs no reset.
    ASSERT_EQ(RwCameraShowRaster(pCamera, nullptr, 1), pCamera);
    EXPECT_EQ(CamLogCount("Reset"), 1);
    ASSERT_EQ(RwCameraShowRaster(pCamera, nullptr, 0), pCamera);
    EXPECT_EQ(RwD3D8GetDeviceState()->sPresentParams.SwapEffect, D3DSWAPEFFECT_COPY);
    EXPECT_EQ(CamLogCount("Reset"), 2);
    // All three shows present, including the two that had to reset the device first.
    EXPECT_EQ(CamLogCount("Present"), 3);
}

TEST_F(DriverCameraTest, FullScreenVerticalSynchronisationUsesThePresentationInterval) {
    ASSERT_TRUE(Start());
    RwCamera* pCamera = MakeCamera(640, 480);
    ASSERT_NE(pCamera, nullptr);
    ASSERT_EQ(RwCameraShowRaster(pCamera, nullptr, 1), pCamera);
    EXPECT_EQ(RwD3D8GetDeviceState()->sPresentParams.FullScreen_PresentationInterval, D3DPRESENT_INTERVAL_ONE);
    ASSERT_EQ(RwCameraShowRaster(pCamera, nullptr, 1), pCamera);
    // Two synchronised shows have caused a single reset, because the second finds the interval
    // already set. Turning synchronisation off again causes the second one.
    EXPECT_EQ(CamLogCount("Reset"), 1);
    ASSERT_EQ(RwCameraShowRaster(pCamera, nullptr, 0), pCamera);
    EXPECT_EQ(RwD3D8GetDeviceState()->sPresentParams.FullScreen_PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_EQ(CamLogCount("Reset"), 2);
}

}  // namespace
