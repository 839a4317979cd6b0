// The game's engine cameras on the null device: creation with and without a Z raster, the
// world camera at the display size, and resizing in a window and in full screen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/src/rwcore.h"
#include "lib/camera/camera.h"
#include "lib/system/game/game.h"
#include "platform/device/device.h"
#include "platform/os/os.h"

namespace {

// Brings up the engine on the null device and checks what the camera functions make of it: raster
// sizes, the Z raster, clip planes, the view window and the count of device resources. Start opens
// a window and takes the engine through its stages, leaving a flag for each one reached, and
// TearDown reads those flags to undo them. The windowed resizes build on one another, since a
// refused size falls back to one remembered earlier. Window messages simply go to the platform's
// default handling.
intptr_t EngCamWindowProc(PlatWindow* hWindow, uint32_t uMessage, uintptr_t wParam, intptr_t lParam)
{
    return PlatDefWindowProc(hWindow, uMessage, wParam, lParam);
}

class EngineCameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument 1 overwrites a value already in the environment, so the shell that
        // runs the tests cannot pick another device. The unset likewise drops an inherited
        // kPlatDeviceEnvFail.
        setenv(kPlatDeviceEnvSelect, "null", 1);
        unsetenv(kPlatDeviceEnvFail);
        PlatNullDeviceResetConfig();
    }
    void TearDown() override
    {
        // Stop, close and term run in the reverse of Start's order, each only if its flag is set,
        // so a Start that broke off halfway is undone just as far as it got. The window goes last
        // because the engine was opened on it.
        if (bStarted)
            RwEngineStop();
        if (bOpened)
            RwEngineClose();
        if (bInited)
            RwEngineTerm();
        // Counted once the engine is down, so anything still alive was left over by this test and
        // fails it here, not in a later one.
        EXPECT_EQ(PlatNullDeviceCountResources(-1), 0u);
        PlatNullDeviceResetConfig();
        if (hWindow != NULL)
            PlatDestroyWindow(hWindow);
    }
    // On a 640 x 480 window, in the desktop mode (windowed) or in the 640 x 480 32-bit full
    // screen mode.
    bool Start(bool bFullScreen)
    {
        if (!PlatRegisterWindowClass("Engine Camera Test", EngCamWindowProc))
            return false;
        hWindow = PlatCreateWindow("Engine Camera Test", "Engine Camera Test", 0, 0, 640, 480);
        // The && chains keep a later stage from running after a failed one: without a window
        // bInited stays false, RwEngineOpen is not called and bOpened is false as well.
        bInited = hWindow != NULL && RwEngineInit(nullptr, 0, 1572864);
        RwEngineOpenParams sParams = {hWindow};
        bOpened = bInited && RwEngineOpen(&sParams);
        if (!bOpened)
            return false;
        // The mode has to be chosen between opening and starting the engine. In the windowed case
        // the condition is false at once and the mode is left alone.
        for (RwInt32 i = 0; bFullScreen && i < RwEngineGetNumVideoModes(); i++) {
            RwVideoMode sMode;
            if (RwEngineGetVideoModeInfo(&sMode, i) && sMode.iWidth == 640 && sMode.iDepth == 32 &&
                (sMode.iFlags & rwVIDEOMODEEXCLUSIVE)) {
                RwEngineSetVideoMode(i);
                break;
            }
        }
        bStarted = RwEngineStart();
        return bStarted;
    }
    static RwInt32 Width(RwCamera* pCamera) { return RwRasterGetWidth(RwCameraGetRaster(pCamera)); }
    static RwInt32 Height(RwCamera* pCamera) { return RwRasterGetHeight(RwCameraGetRaster(pCamera)); }

    PlatWindow* hWindow = NULL;
    bool bInited = false, bOpened = false, bStarted = false;
};

TEST_F(EngineCameraTest, CreatesWithItsFrameAndRastersOrNothing)
{
    ASSERT_TRUE(Start(false));
    // Taken after the start, so the engine's own resources are in the base and the later
    // comparisons see only what the cameras add and give back.
    const uint32_t uBefore = PlatNullDeviceCountResources(-1);
    RwCamera* pCamera = engineCameraCreate(64, 48, 1);
    ASSERT_NE(pCamera, nullptr);
    EXPECT_NE(RwCameraGetFrame(pCamera), nullptr);
    EXPECT_EQ(Width(pCamera), 64);
    EXPECT_EQ(Height(pCamera), 48);
    EXPECT_EQ(RwRasterGetType(RwCameraGetRaster(pCamera)), rwRASTERTYPECAMERA);
    ASSERT_NE(RwCameraGetZRaster(pCamera), nullptr);
    EXPECT_EQ(RwRasterGetType(RwCameraGetZRaster(pCamera)), rwRASTERTYPEZBUFFER);
    engineCameraDestroy(pCamera);
    EXPECT_EQ(PlatNullDeviceCountResources(-1), uBefore);

    pCamera = engineCameraCreate(64, 48, 0);
    ASSERT_NE(pCamera, nullptr);
    EXPECT_EQ(RwCameraGetZRaster(pCamera), nullptr);
    engineCameraDestroy(pCamera);
    // NULL has to be accepted, since it is also what a failed creation returns.
    engineCameraDestroy(NULL);

    // A frame raster larger than the window cannot be had: nothing is left behind.
    EXPECT_EQ(engineCameraCreate(1280, 960, 1), nullptr);
    EXPECT_EQ(PlatNullDeviceCountResources(-1), uBefore);
}

TEST_F(EngineCameraTest, TheWorldCameraHasTheDisplaySizeAndTheMatchClipPlanes)
{
    ASSERT_TRUE(Start(false));
    // Set before the creation, because the size expected below is that of these two globals.
    g_usDisplayWidth = 640;
    g_usDisplayHeight = 480;
    RwCamera* pCamera = engineCameraCreateForWorld(NULL);
    ASSERT_NE(pCamera, nullptr);
    EXPECT_EQ(Width(pCamera), 640);
    EXPECT_EQ(Height(pCamera), 480);
    EXPECT_NE(RwCameraGetZRaster(pCamera), nullptr);
    EXPECT_FLOAT_EQ(RwCameraGetNearClipPlane(pCamera), 0.1f);
    EXPECT_FLOAT_EQ(RwCameraGetFarClipPlane(pCamera), 65000.0f);
    engineCameraDestroy(pCamera);
}

// The start size is remembered by the first resize of the program, so every windowed case
// sits in this one test.
TEST_F(EngineCameraTest, ResizingInAWindowShapesTheViewWindowToTheRasters)
{
    ASSERT_TRUE(Start(false));
    RwCamera* pCamera = engineCameraCreate(640, 480, 1);
    ASSERT_NE(pCamera, nullptr);

    const S_PlatRect sWide = {0, 0, 320, 240};
    engineCameraResize(pCamera, &sWide, 0.5f, 4.0f / 3.0f);
    EXPECT_EQ(Width(pCamera), 320);
    EXPECT_EQ(Height(pCamera), 240);
    EXPECT_EQ(RwRasterGetWidth(RwCameraGetZRaster(pCamera)), 320);
    // The longer side of the raster gets the full 0.5 and the other is scaled by the ratio of the
    // sides: 0.5 * 240 / 320 = 0.375.
    EXPECT_FLOAT_EQ(pCamera->sViewWindow.x, 0.5f);
    EXPECT_FLOAT_EQ(pCamera->sViewWindow.y, 0.375f);

    const S_PlatRect sTall = {0, 0, 240, 320};
    engineCameraResize(pCamera, &sTall, 0.5f, 4.0f / 3.0f);
    EXPECT_EQ(Width(pCamera), 240);
    // Now x is the scaled one, 0.5 * 240 / 320. The aspect argument of 4 / 3 would have made x the
    // larger, so in a window the raster's sides decide.
    EXPECT_FLOAT_EQ(pCamera->sViewWindow.x, 0.375f);
    EXPECT_FLOAT_EQ(pCamera->sViewWindow.y, 0.5f);

    // A rectangle without width changes nothing at all.
    RwRaster* pRaster = RwCameraGetRaster(pCamera);
    // Pointers are compared rather than sizes: the camera must keep the very rasters it had, not
    // get new ones of equal size.
    RwRaster* pZRaster = RwCameraGetZRaster(pCamera);
    const S_PlatRect sEmpty = {0, 0, 0, 480};
    engineCameraResize(pCamera, &sEmpty, 0.5f, 4.0f / 3.0f);
    EXPECT_EQ(RwCameraGetRaster(pCamera), pRaster);
    EXPECT_EQ(RwCameraGetZRaster(pCamera), pZRaster);

    // Without a rectangle the camera keeps its size.
    engineCameraResize(pCamera, NULL, 1.0f, 1.0f);
    EXPECT_EQ(Width(pCamera), 240);
    EXPECT_EQ(Height(pCamera), 320);
    // The raster is still 240 x 320, so x is 1.0 * 240 / 320 = 0.75.
    EXPECT_FLOAT_EQ(pCamera->sViewWindow.x, 0.75f);

    // A size the device refuses brings back the size of the first resize.
    const S_PlatRect sHuge = {0, 0, 1280, 960};
    engineCameraResize(pCamera, &sHuge, 0.5f, 4.0f / 3.0f);
    // This is the size the camera had before the first resize, not the 240 x 320 it had just
    // before the refusal.
    EXPECT_EQ(Width(pCamera), 640);
    EXPECT_EQ(Height(pCamera), 480);
    EXPECT_NE(RwCameraGetZRaster(pCamera), nullptr);
    engineCameraDestroy(pCamera);
}

TEST_F(EngineCameraTest, ResizingInFullScreenTakesTheModeAndTheAspect)
{
    ASSERT_TRUE(Start(true));
    RwCamera* pCamera = engineCameraCreate(320, 240, 1);
    ASSERT_NE(pCamera, nullptr);
    const S_PlatRect sRect = {0, 0, 320, 240};
    engineCameraResize(pCamera, &sRect, 0.5f, 2.0f);
    // In full screen the 320 x 240 rectangle is passed over and the raster takes the size of the
    // video mode.
    EXPECT_EQ(Width(pCamera), 640);
    EXPECT_EQ(Height(pCamera), 480);
    EXPECT_FLOAT_EQ(pCamera->sViewWindow.x, 0.5f);
    // Here the aspect argument does count: 0.5 / 2.0 = 0.25, where the sides of the raster would
    // give 0.375.
    EXPECT_FLOAT_EQ(pCamera->sViewWindow.y, 0.25f);
    engineCameraDestroy(pCamera);
}

}  // namespace
