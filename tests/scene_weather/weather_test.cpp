// The weather object: made from the pack's files by type and given back whole; the rain's
// volume sized by the camera's zoom; drops that fall, splash and fade; the level deciding
// how many drops are drawn; and snow drawing every flake.
#include <cmath>
#include <string>
#include <vector>

#include "lib/system/log/log.h"
#include "tests/scene_weather/weather_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// Creates weather objects from the pack's files, sets a camera, steps the rain or snow, and checks
// the drops, flakes and vertices that result. Rain tests either call WeatherRainUpdateVolume and
// WeatherRainMove directly or run whole frames through engineWeatherWiseRenderLevel. The volume
// has to be updated after each camera change, because the spawn points and the turned drop
// triangle come from it. Objects made with the fixture's Create belong to the scene and go in
// TearDown; the others are destroyed by the test itself. Logged joins the captured lines into one
// text for searching.
std::string Logged(LogCapture& rLog)
{
    std::string s;
    for (const std::string& sLine : rLog.Take())
        s += sLine + "\n";
    return s;
}

TEST_F(WeatherTest, EachTypeIsMadeFromItsFilesAndOtherTypesGiveNothing)
{
    for (int iType : {WEATHER_RAIN, WEATHER_RAIN_STREAKS, WEATHER_SNOW}) {
        // Loading the weather's own dictionary must leave the current one as it was, so it is
        // remembered here and compared after the creation.
        RwTexDictionary* pCurrent = RwTexDictionaryGetCurrent();
        S_WeatherWise* psWeather = engineWeatherWiseCreate(m_psScene.get(), iType);
        ASSERT_NE(psWeather, nullptr) << iType;
        EXPECT_EQ(psWeather->type, iType);
        EXPECT_NE(psWeather->pMainDictionary, nullptr);
        EXPECT_EQ(RwTexDictionaryGetCurrent(), pCurrent);
        // Both rain types carry a rain part and only snow has a snow part; the streak rasters come
        // on top of the rain for the streak type alone.
        EXPECT_EQ(psWeather->psRain != nullptr, iType != WEATHER_SNOW);
        EXPECT_EQ(psWeather->psSnow != nullptr, iType == WEATHER_SNOW);
        EXPECT_EQ(psWeather->apStreakRasters != nullptr, iType == WEATHER_RAIN_STREAKS);
        if (psWeather->psRain != nullptr) {
            const S_WeatherRain& s = *psWeather->psRain;
            EXPECT_EQ(s.usDrops, 1000);
            EXPECT_EQ(s.vVelocity.y, -0.05f);
            EXPECT_EQ(s.fSplashLife, 40.0f);
            // With a life of 40 and a fade of 4 a frame, a splash lasts ten frames.
            EXPECT_EQ(s.sSplashFade, 4);
            EXPECT_NE(s.pDropRaster, nullptr);
            EXPECT_NE(s.pSplashRaster, nullptr);
            // The drop is the model's tall thin triangle.
            EXPECT_GT(std::fabs(s.avModelTriangle[0].y - s.avModelTriangle[1].y), 0.5f);
        }
        if (psWeather->apStreakRasters != nullptr) {
            for (int i = 0; i < kWeatherStreakRasters; ++i)
                EXPECT_NE(psWeather->apStreakRasters[i], nullptr);
        }
        if (psWeather->psSnow != nullptr) {
            for (RpAtomic* pAtomic : psWeather->psSnow->apFlakeAtomics)
                EXPECT_NE(pAtomic, nullptr);
        }
        // This object was never stored in the scene, so TearDown would not find it and the test
        // has to give it back.
        engineWeatherWiseDestroy(m_psScene.get(), psWeather);
    }
    EXPECT_EQ(engineWeatherWiseCreate(m_psScene.get(), 0), nullptr);
    EXPECT_EQ(engineWeatherWiseCreate(m_psScene.get(), 4), nullptr);
    // The capture starts before the call whose line it is to hold.
    LogCapture sLog;
    EXPECT_EQ(engineWeatherWiseCreate(nullptr, WEATHER_RAIN), nullptr);
    EXPECT_NE(Logged(sLog).find("error!!!  Null pointer passed to engineWeatherWiseCreate"), std::string::npos);
}

TEST_F(WeatherTest, MissingFilesGiveNoWeatherAndKeepNothing)
{
    props_pack::Restore();  // the data root now names nothing that exists
    // Counted after the files are taken away, so any difference below comes from the failed
    // creation alone.
    const int iLive = TheCountedMemory().iLive;
    LogCapture sLog;
    for (int iType : {WEATHER_RAIN, WEATHER_RAIN_STREAKS, WEATHER_SNOW}) {
        EXPECT_EQ(engineWeatherWiseCreate(m_psScene.get(), iType), nullptr);
        // A creation that fails part way must give back everything it took, for each type in turn.
        EXPECT_EQ(TheCountedMemory().iLive, iLive) << iType;
    }
    EXPECT_NE(Logged(sLog).find("Cannot open file"), std::string::npos);
    props_pack::Install();
}

TEST_F(WeatherTest, AnUnknownTypeIsTracedAndStillFreed)
{
    // Taken from the engine's allocator because engineWeatherWiseDestroy gives it back there; the
    // fixture's count of live blocks at the end shows that it was freed.
    auto* psOdd = static_cast<S_WeatherWise*>(RwMalloc(sizeof(S_WeatherWise)));
    // Zeroing leaves every part pointer null, so the object has nothing but its own block to free.
    std::memset(static_cast<void*>(psOdd), 0, sizeof(*psOdd));
    psOdd->type = 7;
    LogCapture sLog;
    engineWeatherWiseRender(m_psScene.get(), psOdd);
    engineWeatherWiseDestroy(m_psScene.get(), psOdd);
    const std::string sText = Logged(sLog);
    EXPECT_NE(sText.find("engineWeatherWiseRender: Unknow type 7"), std::string::npos);
    EXPECT_NE(sText.find("engineWeatherWiseDestroy: Unknow type 7"), std::string::npos);
}

TEST_F(WeatherTest, TheRainVolumeIsSizedByTheZoom)
{
    S_WeatherWise* psWeather = Create(WEATHER_RAIN);
    ASSERT_NE(psWeather, nullptr);
    S_WeatherRain* psRain = psWeather->psRain;
    // The size s is 2560 / zoom kept between 2 and 2.5: zoom 1280 gives 2, 512 would give 5 and is
    // cut to 2.5, and 1100 gives about 2.33 untouched. The number of spawn points grows with the
    // zoom, from 1 at 100 to 10 at 2560, and stays there at 4000.
    struct {
        float fZoom, s;
        int iPoints;
    } const aCases[] = {{1280.0f, 2.0f, 6}, {512.0f, 2.5f, 3}, {100.0f, 2.5f, 1}, {2560.0f, 2.0f, 10},
                        {4000.0f, 2.0f, 10}, {1100.0f, 2560.0f / 1100.0f, 5}};
    for (const auto& c : aCases) {
        // High above the ground looking level along +x.
        Camera({5.0f, 3.0f, -2.0f}, {1.0f, 0.0f, 0.0f}, c.fZoom);
        WeatherRainUpdateVolume(m_psScene.get(), psRain);
        EXPECT_EQ(psRain->iSpawnPoints, c.iPoints) << c.fZoom;
        EXPECT_NEAR(psRain->vDropScale.x, 0.02f * c.s, 1e-6f) << c.fZoom;
        // Across the view the volume is s wide, along it 2 s; 0.5 s high.
        EXPECT_NEAR(psRain->sRange.vMax.x, c.s, 1e-5f);
        // The range is centred on the spawn point across and along the view, hence half of each
        // width here. In height it starts at 0, so drops never spawn below their point.
        EXPECT_NEAR(psRain->sRange.vMin.z, -0.5f * c.s, 1e-5f);
        EXPECT_NEAR(psRain->sRange.vMax.y, 0.5f * c.s, 1e-5f);
        EXPECT_EQ(psRain->sRange.vMin.y, 0.0f);
        // Spawn point i at D = (A + 1 + i (i / n + 1)) s ahead, A = 1 for a level camera high up.
        for (int i = 0; i < c.iPoints; ++i) {
            // For zoom 1280 (s = 2, six points) the first point is 4 ahead and the second (2 +
            // 7/6) x 2, about 6.33. The cast matters: i / n in whole numbers would be 0 for every
            // point.
            const float D = (2.0f + i * ((float)i / c.iPoints + 1.0f)) * c.s;
            EXPECT_NEAR(psRain->avSpawnPoints[i].x, 5.0f + D, 1e-4f) << c.fZoom << " " << i;
            EXPECT_NEAR(psRain->avSpawnPoints[i].y, 3.0f, 1e-5f);
        }
    }
    // A camera at the ground looking down keeps its spawn points on the ground.
    Camera({0.0f, 0.2f, 0.0f}, {0.0f, -1.0f, 0.2f}, 512.0f);
    WeatherRainUpdateVolume(m_psScene.get(), psRain);
    // From 0.2 up, points ahead along this steep view would fall below the ground, so their height
    // has to be held at 0 or more.
    for (int i = 0; i < psRain->iSpawnPoints; ++i)
        EXPECT_GE(psRain->avSpawnPoints[i].y, 0.0f);
}

TEST_F(WeatherTest, TheDropTurnsToFaceTheView)
{
    S_WeatherWise* psWeather = Create(WEATHER_RAIN);
    ASSERT_NE(psWeather, nullptr);
    S_WeatherRain* psRain = psWeather->psRain;
    // Looking along z the drop keeps its model orientation, scaled by 0.02 s.
    Camera({0.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 1280.0f);
    // The turned triangle is worked out here, so moving the camera alone would leave the old one
    // in place.
    WeatherRainUpdateVolume(m_psScene.get(), psRain);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(psRain->avTriangle[k].x, 0.04f * psRain->avModelTriangle[k].x, 1e-6f);
        EXPECT_NEAR(psRain->avTriangle[k].y, 0.04f * psRain->avModelTriangle[k].y, 1e-6f);
    }
    // Looking along x its width turns into z.
    Camera({0.0f, 3.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 1280.0f);
    WeatherRainUpdateVolume(m_psScene.get(), psRain);
    for (int k = 0; k < 3; ++k) {
        // Only the size is compared, since the width may turn towards either side of z.
        EXPECT_NEAR(std::fabs(psRain->avTriangle[k].z), 0.04f * std::fabs(psRain->avModelTriangle[k].x), 1e-6f);
        EXPECT_NEAR(psRain->avTriangle[k].x, 0.0f, 1e-6f);
    }
}

TEST_F(WeatherTest, ADropReachingTheGroundSplashesAndRespawnsTheSameFrameAndTheSplashFades)
{
    S_WeatherWise* psWeather = Create(WEATHER_RAIN);
    ASSERT_NE(psWeather, nullptr);
    S_WeatherRain* psRain = psWeather->psRain;
    Camera({0.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 1280.0f);
    // Needed before the move, because a drop that lands respawns around the spawn points set here.
    WeatherRainUpdateVolume(m_psScene.get(), psRain);
    // Every drop is parked at 50 with no splash, so only drop 7, placed below, can reach the
    // ground.
    for (S_WeatherDrop& s : psRain->asDrops)
        s = S_WeatherDrop{{0.0f, 50.0f, 0.0f}, 0, {0.0f, 0.0f, 0.0f}};
    // 0.1 s moves a drop down (about) 1 unit: from that height exactly to the ground.
    const float fStep = 0.1f * psRain->vVelocity.y * 200.0f;
    // The step is 0.1 x -0.05 x 200 = -1, so the drop starts 1 up. Using the same product as the
    // move makes it land on 0 without a rounding error.
    psRain->asDrops[7].vPosition = {0.25f, -fStep, 4.0f};
    WeatherRainMove(psRain, 0.1f);
    const S_WeatherDrop& sDrop = psRain->asDrops[7];
    // The new splash still has its full life: the fade first takes 4 on the next move.
    EXPECT_EQ(sDrop.sSplashLife, 40);
    EXPECT_EQ(sDrop.vSplash.x, 0.25f);
    EXPECT_EQ(sDrop.vSplash.y, 0.0f);
    EXPECT_EQ(sDrop.vSplash.z, 4.0f);
    EXPECT_GE(sDrop.vPosition.y, 3.0f);  // back up in the volume around the spawn point
    // The spawn point is at the camera's height of 3 and the volume is 0.5 s high with s = 2,
    // which allows 3 to 4.
    EXPECT_LE(sDrop.vPosition.y, 3.0f + 0.5f * 2.0f);
    EXPECT_EQ(psRain->asDrops[6].sSplashLife, 0);
    EXPECT_EQ(psRain->asDrops[6].vPosition.y, 50.0f + fStep);
    // Four less each frame: 40 to 0 over ten frames, and never below.
    std::vector<int> aiLife;
    for (int f = 0; f < 11; ++f) {
        // A time of 0 holds the drops still, so no new splash can start, while the fade goes on
        // because it counts calls and not seconds.
        WeatherRainMove(psRain, 0.0f);
        aiLife.push_back(psRain->asDrops[7].sSplashLife);
    }
    EXPECT_EQ(aiLife, (std::vector<int>{36, 32, 28, 24, 20, 16, 12, 8, 4, 0, 0}));
}

TEST_F(WeatherTest, TheLevelDecidesHowManyDropsAreDrawnWhileAllOfThemMove)
{
    S_WeatherWise* psWeather = Create(WEATHER_RAIN);
    ASSERT_NE(psWeather, nullptr);
    S_WeatherRain* psRain = psWeather->psRain;
    Camera({0.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 1280.0f);
    m_psScene->FrameTime = 0.01f;
    engineWeatherWiseRenderLevel(m_psScene.get(), 1.0f);  // everything spawned in the volume
    // The count is the level times 1000, cut to a whole number and kept from 0 to 1000: 0.2509
    // gives 250, 1.5 gives 1000 and -1 gives 0.
    struct {
        float fLevel;
        int iDrops;
    } const aCases[] = {{0.0f, 0}, {0.5f, 500}, {1.0f, 1000}, {0.2509f, 250}, {1.5f, 1000}, {-1.0f, 0}};
    for (const auto& c : aCases) {
        // The last drop is drawn only at full level, so a change in its height at lower levels
        // shows that drops left out of the picture still fall.
        const float fBefore = psRain->asDrops[999].vPosition.y;
        engineWeatherWiseRenderLevel(m_psScene.get(), c.fLevel);
        EXPECT_EQ(WeatherRainDrawnDrops(), c.iDrops) << c.fLevel;
        EXPECT_LE(WeatherRainDrawnSplashes(), c.iDrops);
        EXPECT_NE(psRain->asDrops[999].vPosition.y, fBefore) << c.fLevel;  // moved all the same
        // The level is handed back as it was given, even when the drawn count was limited: 1.5
        // stays 1.5.
        EXPECT_EQ(engineWeatherWiseGetLevel(), c.fLevel);
    }
}

TEST_F(WeatherTest, SplashesAreDrawnJustAboveTheGroundWithTheirLifeAsAlpha)
{
    S_WeatherWise* psWeather = Create(WEATHER_RAIN);
    ASSERT_NE(psWeather, nullptr);
    S_WeatherRain* psRain = psWeather->psRain;
    Camera({0.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 1280.0f);
    // Clears all other splashes and keeps the drops far from the ground, so the one set next is
    // the only splash.
    for (S_WeatherDrop& s : psRain->asDrops)
        s = S_WeatherDrop{{0.0f, 50.0f, 0.0f}, 0, {0.0f, 0.0f, 0.0f}};
    psRain->asDrops[0] = S_WeatherDrop{{0.0f, 40.0f, 0.0f}, 24, {1.0f, 0.0f, 2.0f}};
    // No time passes, so the drop stays at 40, but the splash still loses its 4 for the frame.
    m_psScene->FrameTime = 0.0f;
    // 0.001 x 1000 draws a single drop, the first, which is the one with the splash.
    engineWeatherWiseRenderLevel(m_psScene.get(), 0.001f);
    ASSERT_EQ(WeatherRainDrawnDrops(), 1);
    ASSERT_EQ(WeatherRainDrawnSplashes(), 1);
    const RwIm3DVertex* p = WeatherSplashVertices();
    EXPECT_EQ(p[0].uColour, 0x14FFFFFFu);  // 24 - 4 this frame
    // The splash lies flat: two corners 0.0217 either side along x and the third 0.025 further
    // along z, all at a height of 0.01.
    EXPECT_NEAR(p[0].objVertex.x, 1.0f - 0.0217f, 1e-6f);
    EXPECT_NEAR(p[1].objVertex.x, 1.0f + 0.0217f, 1e-6f);
    EXPECT_NEAR(p[2].objVertex.z, 2.0f + 0.025f, 1e-6f);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(p[k].objVertex.y, 0.01f);
}

// A render callback receives only the atomic, so the count and the callback to pass on to are kept
// in globals.
int g_iFlakeDraws = 0;
RpAtomicCallBackRender g_pfnFlakeRender = nullptr;
// Counts the draw, then hands over to the saved callback so that the flake is still rendered.
RpAtomic* CountFlake(RpAtomic* pAtomic)
{
    ++g_iFlakeDraws;
    return g_pfnFlakeRender(pAtomic);
}

TEST_F(WeatherTest, SnowDrawsEveryFlakeWhateverTheLevelAndFallsAtAFixedStep)
{
    S_WeatherWise* psWeather = Create(WEATHER_SNOW);
    ASSERT_NE(psWeather, nullptr);
    S_WeatherSnow* psSnow = psWeather->psSnow;
    // Saved before the loop below replaces it; reading it afterwards would give CountFlake, which
    // would then call itself without end.
    g_pfnFlakeRender = RpAtomicGetRenderCallBack(psSnow->apFlakeAtomics[0]);
    for (RpAtomic* pAtomic : psSnow->apFlakeAtomics)
        RpAtomicSetRenderCallBack(pAtomic, CountFlake);
    Camera({0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 1280.0f);
    // The counter outlives a test, so each run starts it from zero.
    g_iFlakeDraws = 0;
    engineWeatherWiseRenderLevel(m_psScene.get(), 0.0f);
    EXPECT_EQ(g_iFlakeDraws, 1000);
    // k = 2 here: the flakes are made 0.01 big, spawned round the point 2 ahead.
    EXPECT_NEAR(psSnow->vFlakeScale.x, 0.01f, 1e-6f);
    EXPECT_NEAR(psSnow->vSpawnPoint.z, 2.0f, 1e-6f);
    EXPECT_NEAR(psSnow->vSpawnPoint.y, 2.0f, 1e-6f);
    // Placed by hand at a known height after the first frame has spawned the flakes, so the next
    // frame's fall can be measured.
    psSnow->avFlakes[3] = {0.0f, 1.0f, 0.0f};
    m_psScene->FrameTime = 5.0f;  // the flakes do not follow the frame time
    engineWeatherWiseRenderLevel(m_psScene.get(), 1.0f);
    // The counter was not reset, so this is 1000 flakes for each of the two frames, at level 0 and
    // at level 1.
    EXPECT_EQ(g_iFlakeDraws, 2000);
    // One frame takes 0.0125 off the height; a fall that followed the frame time of 5 would be far
    // larger.
    EXPECT_NEAR(psSnow->avFlakes[3].y, 1.0f - 0.0125f, 1e-6f);
    // Gives the atomics their own callback back before TearDown destroys the weather.
    for (RpAtomic* pAtomic : psSnow->apFlakeAtomics)
        RpAtomicSetRenderCallBack(pAtomic, g_pfnFlakeRender);
}

}  // namespace
