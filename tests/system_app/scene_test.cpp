// The scene record made at start-up.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/src/rwcore.h"
#include "engine/tool/2d/2d.h"
#include "engine/world/world.h"
#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/system/app/app.h"
#include "lib/system/enginestart/enginestart.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "platform/device/device.h"
#include "platform/os/os.h"

namespace {

TEST(AppCreateScene, MakesAZeroedSceneRecordSizedToTheWindow)
{
    if (g_hAppWindow == NULL) {
        ASSERT_EQ(AppCreateWindow(), 1);
    }
    ASSERT_EQ(theGameEngine(), nullptr);  // nothing before the scene is made
    ASSERT_EQ(AppCreateScene(), 1);
    S_GameEngine* psEngine = theGameEngine();
    ASSERT_NE(psEngine, nullptr);
    EXPECT_EQ(psEngine, theGame()->Engine);
    EXPECT_EQ(g_usDisplayWidth, 640);
    EXPECT_EQ(g_usDisplayHeight, 480);
    EXPECT_EQ(psEngine->ClearColour.red, 56);
    EXPECT_EQ(psEngine->ClearColour.green, 86);
    EXPECT_EQ(psEngine->ClearColour.blue, 25);
    EXPECT_EQ(psEngine->ClearColour.alpha, 255);
    EXPECT_EQ(psEngine->FrameTime, 0.0f);
    for (void* pSlot : psEngine->AnimationList)
        ASSERT_EQ(pSlot, nullptr);
    const S_ScreenMetrics* psMetrics = ScreenMetricsGet();
    EXPECT_EQ(psMetrics->fWidth, 640.0f);
    EXPECT_EQ(psMetrics->fHeight, 480.0f);
    EXPECT_GT(psMetrics->fRecipNearZ, 0.0f);

    engineFree(psEngine);
    theGame()->Engine = NULL;
}

int SceneLogCount(const char* pszName, uint32_t uArg, uint32_t uValue)
{
    int iCount = 0;
    for (int i = PlatNullDeviceLogFind(pszName, 0); i >= 0; i = PlatNullDeviceLogFind(pszName, (uint32_t)i + 1))
        if (uArg == ~0u || PlatNullDeviceLogEntry((uint32_t)i)->auArgs[uArg] == uValue)
            iCount++;
    return iCount;
}

// On a started engine the main camera is the window's size, and every front-end frame is
// cleared and shown through the front end's camera.
TEST(AppCreateScene, MakesTheMainCameraAndEachFrontEndFrameIsClearedAndShown)
{
    setenv(kPlatDeviceEnvSelect, "null", 1);
    PlatNullDeviceResetConfig();
    if (g_hAppWindow == NULL) {
        ASSERT_EQ(AppCreateWindow(), 1);
    }
    ASSERT_EQ(engineStart(640, 480, 32, 0), 1);
    ASSERT_EQ(AppCreateScene(), 1);
    S_GameEngine* psEngine = theGameEngine();
    ASSERT_NE(psEngine, nullptr);
    RwCamera* pCamera = psEngine->MainCamera;
    ASSERT_NE(pCamera, nullptr);
    EXPECT_EQ(RwRasterGetWidth(RwCameraGetRaster(pCamera)), 640);
    EXPECT_EQ(RwRasterGetHeight(RwCameraGetRaster(pCamera)), 480);
    ASSERT_NE(RwCameraGetZRaster(pCamera), nullptr);
    EXPECT_FLOAT_EQ(RwCameraGetNearClipPlane(pCamera), 0.1f);
    EXPECT_FLOAT_EQ(RwCameraGetFarClipPlane(pCamera), 65000.0f);
    EXPECT_FLOAT_EQ(pCamera->sViewWindow.x, 0.5f);
    EXPECT_FLOAT_EQ(pCamera->sViewWindow.y, 0.375f);
    EXPECT_FLOAT_EQ(ScreenMetricsGet()->fRecipNearZ, 10.0f);
    // The main camera renders the scene's (empty) world.
    ASSERT_NE(psEngine->World, nullptr);
    EXPECT_EQ(RwCameraGetWorld(pCamera), psEngine->World);

    // Without the front end's camera nothing is drawn or shown; with it (sharing the main
    // camera's rasters) each front-end frame is cleared to nothing and shown.
    PlatNullDeviceLogClear();
    gameRender();
    EXPECT_EQ(SceneLogCount("Present", ~0u, 0), 0);
    FeCameraInit(pCamera, psEngine->World);
    ASSERT_NE(FeGetRoot()->FrontEndCamera, nullptr);
    EXPECT_EQ(RwCameraGetRaster(FeGetRoot()->FrontEndCamera), RwCameraGetRaster(pCamera));
    for (int i = 0; i < 3; i++)
        gameRender();
    EXPECT_EQ(SceneLogCount("Clear", 2, 0u), 3);
    EXPECT_EQ(SceneLogCount("Present", ~0u, 0), 3);
    FeCameraDestroy(psEngine->World);
    EXPECT_EQ(FeGetRoot()->FrontEndCamera, nullptr);

    // Taken down as the game's shutdown does: the camera leaves the empty world, which goes
    // before the record that holds it, and the 2D toolkit closes before the engine stops.
    if (psEngine->World != NULL) {
        RpWorldRemoveCamera(psEngine->World, pCamera);
        RpWorldDestroy(psEngine->World);
        psEngine->World = NULL;
    }
    engineCameraDestroy(pCamera);
    engineFree(psEngine);
    theGame()->Engine = NULL;
    Rt2dClose();
    RwEngineStop();
    RwEngineClose();
    RwEngineTerm();
    PadShutdown();
    engineReleaseScratchBlock();
    EXPECT_EQ(PlatNullDeviceCountResources(-1), 0u);
}

}  // namespace
