// The engine's camera clear and immediate-mode 2D drawn for real on the OpenGL device under
// SDL's offscreen driver, read back from the device's back buffer: colours, positions, the
// shift of a sub-raster camera, and the same after a lost device has been reset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/pipe/p2/p2.h"
#include "engine/src/rwcore.h"
#include "platform/device/device.h"
#include "platform/os/os.h"

namespace {

// Draws small known pictures through the engine's 2D path and compares single pixels of the back
// buffer with exact colours. The fixture starts the engine in a fresh window for each test, and
// the tests share its camera, rasters and helpers. The usual path is DrawFrame, which clears and
// draws in one camera update, then ReadBack, then ExpectRectangle or direct Rgb checks. The
// picture is read before the camera's raster is shown, so no check depends on what the back buffer
// holds after presenting.
constexpr int kGlIm2DWidth = 640;
constexpr int kGlIm2DHeight = 480;
// Engine render states: stage 0's raster, and the cull mode (screen-space quads are drawn
// whichever way they wind).
constexpr RwInt32 kGlIm2DTextureRasterState = 1;
constexpr RwInt32 kGlIm2DCullModeState = 20;
constexpr RwInt32 kGlIm2DCullNone = 1;

intptr_t GlIm2DWindowProc(PlatWindow* hWindow, uint32_t uMessage, uintptr_t wParam, intptr_t lParam) {
    return PlatDefWindowProc(hWindow, uMessage, wParam, lParam);
}

class GlIm2DTest : public ::testing::Test {
protected:
    // The device is chosen through the environment before the probe creates anything. A failed
    // probe skips the test, and a failed assertion ends the set-up; in both cases the test body
    // does not run but TearDown does.
    void SetUp() override {
        setenv(kPlatDeviceEnvSelect, "gl", 1);
        unsetenv(kPlatDeviceEnvFail);
        PlatNullDeviceResetConfig();
        IDirect3D8* pProbe = Direct3DCreate8(D3D_SDK_VERSION);
        if (!pProbe) {
            GTEST_SKIP() << "no OpenGL context on this machine";
        }
        pProbe->pFuncs->Release(pProbe);
        ASSERT_EQ(PlatRegisterWindowClass("GL Im2D Test", GlIm2DWindowProc), 1);
        hWindow = PlatCreateWindow("GL Im2D Test", "GL Im2D Test", 0, 0, kGlIm2DWidth, kGlIm2DHeight);
        ASSERT_NE(hWindow, nullptr);
        PlatShowWindow(hWindow, PLAT_SW_SHOW);
        bInited = RwEngineInit(nullptr, 0, 1572864);
        RwEngineOpenParams sParams = {hWindow};
        // The && chain stops at the first stage that fails and leaves the later flags false, so
        // TearDown stops, closes and terminates only what really started.
        bOpened = bInited && RwEngineOpen(&sParams);
        bStarted = bOpened && RwEngineStart();
        ASSERT_TRUE(bStarted);
        pCamera = RwCameraCreate();
        pFrame = RwFrameCreate();
        pRaster = RwRasterCreate(kGlIm2DWidth, kGlIm2DHeight, 0, rwRASTERTYPECAMERA);
        pZRaster = RwRasterCreate(kGlIm2DWidth, kGlIm2DHeight, 0, rwRASTERTYPEZBUFFER);
        ASSERT_NE(pCamera, nullptr);
        ASSERT_NE(pRaster, nullptr);
        ASSERT_NE(pZRaster, nullptr);
        RwCameraSetFrame(pCamera, pFrame);
        RwCameraSetRaster(pCamera, pRaster);
        RwCameraSetZRaster(pCamera, pZRaster);
    }
    // Releases in dependency order: the camera lets go of its frame, the sub-raster goes before
    // the raster it is a part of, and the engine ends before its window. The members need no
    // clearing, since GoogleTest builds a new fixture object for each test.
    void TearDown() override {
        if (pCamera) {
            RwCameraSetFrame(pCamera, nullptr);
            RwCameraDestroy(pCamera);
        }
        if (pFrame) RwFrameDestroy(pFrame);
        if (pSub) RwRasterDestroy(pSub);
        if (pRaster) RwRasterDestroy(pRaster);
        if (pZRaster) RwRasterDestroy(pZRaster);
        if (bStarted) RwEngineStop();
        if (bOpened) RwEngineClose();
        if (bInited) RwEngineTerm();
        if (hWindow) PlatDestroyWindow(hWindow);
        PlatNullDeviceResetConfig();
    }

    // A screen rectangle of one colour as a two-triangle strip.
    static bool DrawRect(float x1, float y1, float x2, float y2, RwUInt32 uColour) {
        // Corners run top left, top right, bottom left, bottom right, so the two triangles of the
        // strip share the diagonal from top right to bottom left.
        RwIm2DVertex asQuad[4] = {{x1, y1, 0.5f, 1.0f, uColour, 0.0f, 0.0f},
                                  {x2, y1, 0.5f, 1.0f, uColour, 1.0f, 0.0f},
                                  {x1, y2, 0.5f, 1.0f, uColour, 0.0f, 1.0f},
                                  {x2, y2, 0.5f, 1.0f, uColour, 1.0f, 1.0f}};
        return RwIm2DRenderPrimitive(rwPRIMTYPETRISTRIP, asQuad, 4) == TRUE;
    }

    // Clears the camera to dark blue and draws a red rectangle inside one update.
    bool DrawFrame() {
        RwRGBA sBlue = {0, 0, 96, 255};
        if (!RwCameraClear(pCamera, &sBlue, rwCAMERACLEARIMAGE | rwCAMERACLEARZ)) return false;
        if (!RwCameraBeginUpdate(pCamera)) return false;
        // With no raster on stage 0 the rectangle shows its plain vertex colour, whatever texture
        // an earlier draw had set.
        RwRenderStateSet(kGlIm2DTextureRasterState, nullptr);
        // The state's value itself travels in the pointer argument; it is not an address.
        RwRenderStateSet(kGlIm2DCullModeState, (void*)(intptr_t)kGlIm2DCullNone);
        // The result is kept rather than returned at once, so the update is ended even when the
        // draw fails.
        const bool bDrawn = DrawRect(100.0f, 100.0f, 200.0f, 150.0f, 0xFFFF0000u);
        RwCameraEndUpdate(pCamera);
        return bDrawn;
    }

    // The back buffer as 0xAARRGGBB, rows top-down.
    static std::vector<RwUInt32> ReadBack() {
        std::vector<RwUInt32> auPixels;
        IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
        IDirect3DSurface8* pBack = nullptr;
        if (pDevice->pFuncs->GetBackBuffer(pDevice, 0, D3DBACKBUFFER_TYPE_MONO, &pBack) != D3D_OK) return auPixels;
        D3DLOCKED_RECT sLocked = {};
        if (pBack->pFuncs->LockRect(pBack, 0, 0, &sLocked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            auPixels.resize((size_t)kGlIm2DWidth * kGlIm2DHeight);
            for (int y = 0; y < kGlIm2DHeight; y++) {
                // The source advances by the surface's pitch and the target by 640 pixels, so any
                // padding at the end of a surface row is left out.
                memcpy(&auPixels[(size_t)y * kGlIm2DWidth], (const RwUInt8*)sLocked.pBits + (size_t)y * sLocked.Pitch,
                       kGlIm2DWidth * 4);
            }
            pBack->pFuncs->UnlockRect(pBack, 0, 0);
        }
        // GetBackBuffer hands over a reference, and a Direct3D 8 device cannot be reset while one
        // to its back buffer is still held.
        pBack->pFuncs->Release(pBack);
        return auPixels;
    }
    static RwUInt32 Rgb(const std::vector<RwUInt32>& auPixels, int x, int y) {
        // Alpha is masked off, so the expected colours need only red, green and blue.
        return auPixels[(size_t)y * kGlIm2DWidth + x] & 0xFFFFFFu;
    }
    // Right and bottom edges are exclusive: a rectangle from (100, 100) to (200, 150) fills
    // columns 100 to 199 and rows 100 to 149. Pixels on both sides of the edges are tested, so a
    // shift of one pixel fails. The background 0x000060 is the clear's blue of 96.
    static void ExpectRectangle(const std::vector<RwUInt32>& auPixels) {
        ASSERT_EQ(auPixels.size(), (size_t)kGlIm2DWidth * kGlIm2DHeight);
        EXPECT_EQ(Rgb(auPixels, 100, 100), 0xFF0000u);
        EXPECT_EQ(Rgb(auPixels, 199, 149), 0xFF0000u);
        EXPECT_EQ(Rgb(auPixels, 150, 125), 0xFF0000u);
        EXPECT_EQ(Rgb(auPixels, 99, 100), 0x000060u);
        EXPECT_EQ(Rgb(auPixels, 200, 149), 0x000060u);
        EXPECT_EQ(Rgb(auPixels, 150, 150), 0x000060u);
        EXPECT_EQ(Rgb(auPixels, 0, 0), 0x000060u);
        EXPECT_EQ(Rgb(auPixels, 639, 479), 0x000060u);
    }

    PlatWindow* hWindow = nullptr;
    bool bInited = false, bOpened = false, bStarted = false;
    RwCamera* pCamera = nullptr;
    RwFrame* pFrame = nullptr;
    RwRaster* pRaster = nullptr;
    RwRaster* pZRaster = nullptr;
    RwRaster* pSub = nullptr;
};

TEST_F(GlIm2DTest, ARectangleLandsOnItsPixels) {
    ASSERT_TRUE(DrawFrame());
    ExpectRectangle(ReadBack());
    EXPECT_NE(RwCameraShowRaster(pCamera, hWindow, 0), nullptr);
}

TEST_F(GlIm2DTest, ASubRasterCameraDrawsShiftedByItsPosition) {
    RwRGBA sBlack = {0, 0, 0, 255};
    // Cleared while the camera still has its full raster, so the pixels outside the sub-raster are
    // known to be black too.
    ASSERT_NE(RwCameraClear(pCamera, &sBlack, rwCAMERACLEARIMAGE | rwCAMERACLEARZ), nullptr);
    // Made without pixels or a size of its own; RwRasterSubRaster then makes it a window onto the
    // camera's raster. It is held in a member so that TearDown frees it even if an assertion ends
    // the test early.
    pSub = RwRasterCreate(0, 0, 0, (RwInt32)rwRASTERTYPECAMERA | rwRASTERDONTALLOCATE);
    ASSERT_NE(pSub, nullptr);
    // Left, top, width and height. The square drawn from (0, 0) to (20, 20) therefore lands on
    // columns 10 to 29 and rows 20 to 39.
    const RwRect sRect = {10, 20, 100, 100};
    ASSERT_NE(RwRasterSubRaster(pSub, pRaster, &sRect), nullptr);
    RwCameraSetRaster(pCamera, pSub);
    ASSERT_NE(RwCameraBeginUpdate(pCamera), nullptr);
    RwRenderStateSet(kGlIm2DTextureRasterState, nullptr);
    RwRenderStateSet(kGlIm2DCullModeState, (void*)(intptr_t)kGlIm2DCullNone);
    ASSERT_TRUE(DrawRect(0.0f, 0.0f, 20.0f, 20.0f, 0xFF00FF00u));
    // Outside the sub-raster's viewport nothing is drawn.
    ASSERT_TRUE(DrawRect(150.0f, 0.0f, 200.0f, 10.0f, 0xFF00FF00u));
    RwCameraEndUpdate(pCamera);
    // The camera gets its full raster back, so it no longer refers to the sub-raster when TearDown
    // destroys that.
    RwCameraSetRaster(pCamera, pRaster);
    const std::vector<RwUInt32> auPixels = ReadBack();
    ASSERT_FALSE(auPixels.empty());
    EXPECT_EQ(Rgb(auPixels, 10, 20), 0x00FF00u);
    EXPECT_EQ(Rgb(auPixels, 29, 39), 0x00FF00u);
    EXPECT_EQ(Rgb(auPixels, 9, 20), 0u);
    EXPECT_EQ(Rgb(auPixels, 30, 39), 0u);
    EXPECT_EQ(Rgb(auPixels, 29, 40), 0u);
    // The second rectangle would cover columns 160 to 209 and rows 20 to 29 if it were not
    // clipped, so this pixel would be green.
    EXPECT_EQ(Rgb(auPixels, 165, 25), 0u);
}

TEST_F(GlIm2DTest, ATextureRenderedOntoTheCameraLandsTexelForPixel) {
    RwRGBA sBlack = {0, 0, 0, 255};
    ASSERT_NE(RwCameraClear(pCamera, &sBlack, rwCAMERACLEARIMAGE | rwCAMERACLEARZ), nullptr);
    RwRaster* pTexture = RwRasterCreate(4, 4, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    ASSERT_NE(pTexture, nullptr);
    RwUInt8* pTexels = RwRasterLock(pTexture, 0, rwRASTERLOCKWRITE);
    ASSERT_NE(pTexels, nullptr);
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 4; x++) {
            // Rows are stepped by the raster's stride, which need not equal the 16 bytes of four
            // texels.
            RwUInt8* p = pTexels + y * RwRasterGetStride(pTexture) + 4 * x;
            p[0] = (RwUInt8)(y * 80);  // blue
            p[1] = 0;
            // Red grows with x and blue with y, so each of the 16 texels has its own colour and a
            // flip, a swap of axes or a shift shows up. The largest value, 3 * 80 = 240, fits in a
            // byte.
            p[2] = (RwUInt8)(x * 80);  // red
            p[3] = 255;
        }
    }
    RwRasterUnlock(pTexture);
    // The pushed raster is the target of RwRasterRender, so no camera update is needed here; the
    // pop puts the earlier context back.
    ASSERT_NE(RwRasterPushContext(pRaster), nullptr);
    EXPECT_NE(RwRasterRender(pTexture, 100, 50), nullptr);
    RwRasterPopContext();
    const std::vector<RwUInt32> auPixels = ReadBack();
    ASSERT_FALSE(auPixels.empty());
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 4; x++) {
            // Texel (3, 1), for example, must appear at pixel (103, 51) as 0xF00050.
            EXPECT_EQ(Rgb(auPixels, 100 + x, 50 + y), ((RwUInt32)(x * 80) << 16) | (RwUInt32)(y * 80)) << x << "," << y;
        }
    }
    // The first pixels past the right and bottom edges must still be black, which shows the
    // texture was not stretched.
    EXPECT_EQ(Rgb(auPixels, 104, 50), 0u);
    EXPECT_EQ(Rgb(auPixels, 100, 54), 0u);
    RwRasterDestroy(pTexture);
}

TEST_F(GlIm2DTest, AfterALostDeviceIsResetTheFrameIsDrawnAgain) {
    ASSERT_TRUE(DrawFrame());
    ASSERT_NE(RwCameraShowRaster(pCamera, hWindow, 0), nullptr);
    // The log is emptied before the loss, so a Reset found later must come from the recovery and
    // not from starting up.
    PlatNullDeviceLogClear();
    PlatNullDeviceSimulateLost(1);
    EXPECT_FALSE(DrawFrame());
    // The update resets the device; that frame's clear came before the reset, so the next
    // frame is the first whole one.
    ASSERT_TRUE(DrawFrame());
    EXPECT_GE(PlatNullDeviceLogFind("Reset", 0), 0);
    ASSERT_NE(RwCameraShowRaster(pCamera, hWindow, 0), nullptr);
    // Only this later frame has its pixels compared; the one drawn during recovery is just
    // required to succeed and be shown.
    ASSERT_TRUE(DrawFrame());
    ExpectRectangle(ReadBack());
    EXPECT_NE(RwCameraShowRaster(pCamera, hWindow, 0), nullptr);
}

}  // namespace
