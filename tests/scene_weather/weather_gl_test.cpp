// The rain drawn for real on the OpenGL device under SDL's offscreen driver: from a batting
// camera behind the stumps, a frame at full rain shows drops over the picture and a frame at
// level 0 shows nothing.
#include <cstring>
#include <memory>

#include "engine/tool/png/png.h"
#include "lib/camera/camera.h"
#include "lib/scene/scene.h"
#include "lib/scene/weather/weather.h"
#include "lib/system/game/game.h"
#include "tests/datagen_props/props_pack.h"
#include "tests/engine_world/world_pipe_fixture.h"
#include "tests/support/skip.h"

namespace {

class WeatherGlTest : public WorldPipeEngine {
protected:
    void TearDown() override
    {
        if (m_psScene != nullptr) {
            engineWeatherWiseFogOff(m_psScene.get());
            engineWeatherWiseDestroy(m_psScene.get(), m_psScene->pWeatherEffect);
        }
        if (m_bFiles)
            props_pack::Restore();
        WorldPipeEngine::TearDown();
    }
    // One frame cleared to black with the rain at the level; the pixels that are not black.
    int RainFrame(RwCamera* pCamera, float fLevel)
    {
        EXPECT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
        const RwRGBA sClear = {0, 0, 0, 255};
        RwCameraClear(pCamera, const_cast<RwRGBA*>(&sClear), rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
        RwRenderStateSet(12, reinterpret_cast<void*>(1));  // vertex alpha, as the match render leaves it
        RwRenderStateSet(10, reinterpret_cast<void*>(5));
        RwRenderStateSet(11, reinterpret_cast<void*>(6));
        engineWeatherWiseRenderLevel(m_psScene.get(), fLevel);
        RwCameraEndUpdate(pCamera);
        int iLit = 0;
        for (uint32_t y = 0; y < 480; y += 2)
            for (uint32_t x = 0; x < 640; x += 2)
                iLit += PixelAt(x, y) != 0u;
        return iLit;
    }
    // The pack's files, a scene whose main camera (of a world) is at the zoom, and its weather
    // of the type; the camera, or nullptr when the weather cannot be made.
    RwCamera* Scene(int iType)
    {
        props_pack::Install();
        m_bFiles = true;
        RwImageRegisterImageFormat("png", RtPNGImageRead, nullptr);
        RpWorld* pWorld = World(0);
        if (pWorld == nullptr)
            return nullptr;
        m_psScene.reset(new S_GameEngine);
        std::memset(static_cast<void*>(m_psScene.get()), 0, sizeof(S_GameEngine));
        m_psScene->FrameTime = 1.0f / 30.0f;
        RwCamera* pCamera = CameraIn(pWorld);
        m_psScene->MainCamera = pCamera;
        engineCameraSetZoom(m_psScene.get(), 512.0f);
        m_psScene->pWeatherEffect = engineWeatherWiseCreate(m_psScene.get(), iType);
        return m_psScene->pWeatherEffect != nullptr ? pCamera : nullptr;
    }
    std::unique_ptr<S_GameEngine> m_psScene;
    bool m_bFiles = false;
};

TEST_F(WeatherGlTest, FullRainShowsDropsOverThePictureFromTheBattingCamera)
{
    if (!Start("gl"))
        TV_SKIP_WITHOUT("an OpenGL device");
    RwCamera* pCamera = Scene(WEATHER_RAIN);
    ASSERT_NE(pCamera, nullptr);
    // Behind the striker's stumps at eye height, looking down the pitch (+z).
    const RwV3d vBehind = {0.0f, 0.25f, -1.4f};
    RwFrameTranslate(RwCameraGetFrame(pCamera), &vBehind, rwCOMBINEREPLACE);
    RwCameraSetNearClipPlane(pCamera, 0.05f);
    // The drops spawn round the camera's volume on the first frames, then fall through it.
    for (int f = 0; f < 30; ++f)
        RainFrame(pCamera, 1.0f);
    const int iRain = RainFrame(pCamera, 1.0f);
    EXPECT_GT(iRain, 200);  // about 400 of the sampled pixels
    EXPECT_LT(iRain, 640 * 480 / 4 / 2);  // drops, not a sheet
    EXPECT_EQ(RainFrame(pCamera, 0.0f), 0);
}

TEST_F(WeatherGlTest, StreakRainShowsStreaksAllOverTheScreenEvenWithoutDrops)
{
    if (!Start("gl"))
        TV_SKIP_WITHOUT("an OpenGL device");
    RwCamera* pCamera = Scene(WEATHER_RAIN_STREAKS);
    ASSERT_NE(pCamera, nullptr);
    RainFrame(pCamera, 0.0f);
    // Each quarter of the screen has streaks (grey, faint) and clear lens between them.
    for (uint32_t uQuarter = 0; uQuarter < 4; ++uQuarter) {
        const uint32_t x0 = (uQuarter % 2) * 320, y0 = (uQuarter / 2) * 240;
        int iLit = 0;
        for (uint32_t y = y0; y < y0 + 240; y += 2)
            for (uint32_t x = x0; x < x0 + 320; x += 2) {
                const uint32_t u = PixelAt(x, y);
                iLit += u != 0u;
                EXPECT_LE(u & 0xFF, 0x40u);  // grey 128 at alpha 64 at most
            }
        EXPECT_GT(iLit, 100) << uQuarter;
        EXPECT_LT(iLit, 160 * 120) << uQuarter;
    }
}

TEST_F(WeatherGlTest, TheFogLayersStandAheadUpToTheirTop)
{
    if (!Start("gl"))
        TV_SKIP_WITHOUT("an OpenGL device");
    RwCamera* pCamera = Scene(WEATHER_RAIN);
    ASSERT_NE(pCamera, nullptr);
    // Level with the layers' top edge (10 up), looking along +z at the layers 10 to 15 ahead:
    // fog below the horizon, clear sky above it.
    const RwV3d vLevel = {0.0f, 10.0f, 0.0f};
    RwFrameTranslate(RwCameraGetFrame(pCamera), &vLevel, rwCOMBINEREPLACE);
    engineWeatherWiseFogOn(m_psScene.get(), 0.01f, 128);
    ASSERT_EQ(engineWeatherWiseFogIsOn(), 1);
    for (bool bFog : {true, false}) {
        ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
        const RwRGBA sClear = {0, 0, 0, 255};
        RwCameraClear(pCamera, const_cast<RwRGBA*>(&sClear), rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
        RwRenderStateSet(10, reinterpret_cast<void*>(5));
        RwRenderStateSet(11, reinterpret_cast<void*>(6));
        RwRenderStateSet(20, reinterpret_cast<void*>(1));
        if (!bFog)
            engineWeatherWiseFogOff(m_psScene.get());
        engineWeatherWiseFogRender(m_psScene.get());
        RwCameraEndUpdate(pCamera);
        EXPECT_EQ(PixelAt(320, 100), 0u);
        EXPECT_EQ(PixelAt(320, 400) != 0u, bFog);
        EXPECT_EQ(PixelAt(20, 300) != 0u, bFog);
    }
}

}  // namespace
