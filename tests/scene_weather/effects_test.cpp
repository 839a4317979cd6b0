// The particle emitter and the pitch dust over it, and the layered fog.
#include <cmath>

#include "tests/scene_weather/weather_fixture.h"

namespace {

// Emits dust and fog through the engine's calls, then checks the emitter's fields and the
// triangles that the last draw left in the vertex arrays. The emitter tests share a texture and
// one emitter pointer: SetUp makes the texture, the test makes the emitter, and TearDown destroys
// both before the engine stops. An emitter must be given a life before it draws, and each drawn
// frame uses up one frame time (0.02) of it. The dust and fog tests work through the scene record
// instead and leave the cleaning up to WeatherTest.
class EmitterTest : public WeatherTest {
protected:
    void SetUp() override
    {
        // The engine has to be running before a raster or a texture can be created.
        WeatherTest::SetUp();
        m_pTexture = RwTextureCreate(RwRasterCreate(4, 4, 32, rwRASTERTYPETEXTURE));
        RwTextureSetName(m_pTexture, "dust");
    }
    void TearDown() override
    {
        // The emitter goes first because it holds a pointer to the texture. The base TearDown
        // comes last because it stops the engine and compares the count of live blocks.
        engineDestroyParticles(m_psEmitter);
        RwTextureDestroy(m_pTexture);
        WeatherTest::TearDown();
    }
    // Draws until the emitter stops; the frames it drew.
    int FramesDrawn(int iLimit = 1000)
    {
        int iFrames = 0;
        // The render call gives 1 while it draws and 0 once the life is spent; the limit ends the
        // loop if an emitter never runs out.
        while (iFrames < iLimit && engineRenderParticles(m_psScene.get(), m_psEmitter))
            ++iFrames;
        return iFrames;
    }
    RwTexture* m_pTexture = nullptr;
    S_ParticleEmitter* m_psEmitter = nullptr;
};

TEST_F(EmitterTest, CountsAreKeptToTheDrawingBufferAndBadArgumentsGiveNone)
{
    // Counts above 1000 are cut to 1000, so 1500 becomes 1000, while counts from 1 to 1000 are
    // kept as asked.
    struct {
        int iAsked, iMade;
    } const aCases[] = {{1500, 1000}, {1000, 1000}, {300, 300}, {1, 1}};
    for (const auto& c : aCases) {
        m_psEmitter = engineCreateParticles(c.iAsked, 0.1f, m_pTexture);
        ASSERT_NE(m_psEmitter, nullptr);
        EXPECT_EQ(m_psEmitter->iCount, c.iMade);
        engineEmitParticles(m_psEmitter, 0xFF808080u, 1.0f, 0, 0, 0, 1, 1, 1);
        EXPECT_EQ(engineRenderParticles(m_psScene.get(), m_psEmitter), 1);
        engineDestroyParticles(m_psEmitter);
        // Cleared so that TearDown does not destroy the same emitter twice.
        m_psEmitter = nullptr;
    }
    EXPECT_EQ(engineCreateParticles(0, 0.1f, m_pTexture), nullptr);
    EXPECT_EQ(engineCreateParticles(-5, 0.1f, m_pTexture), nullptr);
    EXPECT_EQ(engineCreateParticles(10, 0.1f, nullptr), nullptr);
    EXPECT_EQ(engineRenderParticles(m_psScene.get(), nullptr), 0);
}

// The life drops by the fixture's frame time, so 1.0 / 0.02 gives about 50 frames.
TEST_F(EmitterTest, ALifeOfOneDrawsForFiftyFramesFadingWithTheLifeLeft)
{
    m_psEmitter = engineCreateParticles(300, 0.1f, m_pTexture);
    ASSERT_NE(m_psEmitter, nullptr);
    EXPECT_EQ(FramesDrawn(), 0);  // never emitted
    engineEmitParticles(m_psEmitter, 0xC8102030u, 1.0f, 0, 0, 0, 0, 2, 0);
    ASSERT_EQ(engineRenderParticles(m_psScene.get(), m_psEmitter), 1);
    // Full alpha at the first frame; red and blue change places for the device.
    EXPECT_EQ(WeatherSplashVertices()[0].uColour, 0xC8302010u);
    engineRenderParticles(m_psScene.get(), m_psEmitter);
    // The alpha is the emitted alpha times the life left: 0xC8 is 200, and 0.98 x 200 gives 196.
    EXPECT_EQ(WeatherSplashVertices()[0].uColour >> 24, (RwUInt32)(0.98f * 200.0f));
    // The two frames drawn above count as well. The range of one either way leaves room for
    // rounding as 0.02 is taken off again and again.
    const int iFrames = 2 + FramesDrawn();
    EXPECT_GE(iFrames, 49);
    EXPECT_LE(iFrames, 51);
    // A life too short to step is never drawn.
    engineEmitParticles(m_psEmitter, 0xFF000000u, 0.02f, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(FramesDrawn(), 0);
}

TEST_F(EmitterTest, ParticlesStartNearTheOriginAndEndNearTheTargetNeverBelowTheGround)
{
    m_psEmitter = engineCreateParticles(70, 1.0f, m_pTexture);
    ASSERT_NE(m_psEmitter, nullptr);
    engineEmitParticles(m_psEmitter, 0xFFFFFFFFu, 1.0f, 10, 0, 0, 0, 5, 0);
    for (int j = 0; j < 70; ++j) {
        // The allowed scatter depends on the index: 0.333 for j = 0, rising to 0.933 for j = 6,
        // and back to 0.333 at j = 7.
        const float d = (j % 7) * 0.1f + 0.333333f;
        EXPECT_LE(std::fabs(m_psEmitter->pvStart[j].x - 10.0f), d) << j;
        EXPECT_LE(std::fabs(m_psEmitter->pvStart[j].y), d) << j;
        EXPECT_LE(std::fabs(m_psEmitter->pvEnd[j].y - 5.0f), 1.0f) << j;
    }
    // At the first frame every particle stands at its start, lifted to 0.001 when below.
    Camera({0.0f, 1.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, 1280.0f);
    engineRenderParticles(m_psScene.get(), m_psEmitter);
    // Each particle is one triangle, so particle j owns vertices 3j to 3j + 2: two base corners,
    // then the tip.
    const RwIm3DVertex* p = WeatherSplashVertices();
    for (int j = 0; j < 70; ++j) {
        const RwV3d& s = m_psEmitter->pvStart[j];
        const float fY = std::fmax(s.y, 0.001f);
        // Looking along z the base lies along x, 0.25 x 0.7071 either side; the tip 0.375 up.
        EXPECT_NEAR(p[3 * j].objVertex.x, s.x + 0.25f * 0.7071f, 1e-5f);
        EXPECT_NEAR(p[3 * j + 1].objVertex.x, s.x - 0.25f * 0.7071f, 1e-5f);
        EXPECT_EQ(p[3 * j].objVertex.y, fY);
        EXPECT_NEAR(p[3 * j + 2].objVertex.y, fY + 0.375f, 1e-5f);
    }
}

TEST_F(WeatherTest, DustUsesTheWeathersTextureAndASpreadOfAtLeastAThousandth)
{
    DustEmit(0xFFFFFFFFu, 1.0f, 0, 0, 0, 1, 1, 1, 0.5f);  // nothing to emit with yet
    DustRender(m_psScene.get());
    DustCreate(m_psScene.get());
    EXPECT_EQ(DustGetEmitter(), nullptr);  // no weather object
    ASSERT_NE(Create(WEATHER_RAIN), nullptr);
    DustCreate(m_psScene.get());
    S_ParticleEmitter* psDust = DustGetEmitter();
    ASSERT_NE(psDust, nullptr);
    EXPECT_EQ(psDust->iCount, 300);
    EXPECT_EQ(psDust->fSpread, 0.1f);
    EXPECT_STREQ(RwTextureGetName(psDust->pTexture), "dust");
    DustCreate(m_psScene.get());
    EXPECT_EQ(DustGetEmitter(), psDust);  // one emitter only
    struct {
        float fAsked, fUsed;
    } const aCases[] = {{0.0f, 0.001f}, {-1.0f, 0.001f}, {0.001f, 0.001f}, {0.3f, 0.3f}};
    for (const auto& c : aCases) {
        // Nothing is drawn inside the loop, so the life stays at the emitted 0.5 until the
        // DustRender below takes 0.02 from it.
        DustEmit(0x40C8C8C8u, 0.5f, 0, 0, 0, 0, 1, 0, c.fAsked);
        EXPECT_EQ(psDust->fSpread, c.fUsed) << c.fAsked;
        EXPECT_EQ(psDust->fLifeLeft, 0.5f);
    }
    DustRender(m_psScene.get());
    EXPECT_NEAR(psDust->fLifeLeft, 0.48f, 1e-6f);
    // A frame that still stepped the life would leave -0.02, which the exact comparison with zero
    // would catch.
    psDust->fLifeLeft = 0.0f;
    DustRender(m_psScene.get());
    EXPECT_EQ(psDust->fLifeLeft, 0.0f);  // spent: not drawn again
    DustDestroy();
    EXPECT_EQ(DustGetEmitter(), nullptr);
    // Destroying again with no emitter left must do nothing; TearDown makes the same call once
    // more.
    DustDestroy();
}

TEST_F(WeatherTest, TheFogIsAHundredAndOneLayersAheadOfTheCamera)
{
    engineWeatherWiseFogOn(m_psScene.get(), 0.01f, 0);  // no level: nothing
    EXPECT_EQ(engineWeatherWiseFogIsOn(), 0);
    // The level becomes the alpha of the white layers: 90 is 0x5A.
    engineWeatherWiseFogOn(m_psScene.get(), 0.01f, 90);
    ASSERT_EQ(engineWeatherWiseFogIsOn(), 1);
    Camera({1.0f, 2.0f, 3.0f}, {1.0f, 0.0f, 0.0f}, 1280.0f);
    engineWeatherWiseFogRender(m_psScene.get());
    const RwIm3DVertex* p = WeatherFogVertices();
    // Farthest first: n = 100 at (1000 + 500) x 0.01 ahead, the last n = 0 at 10.
    EXPECT_NEAR(p[0].objVertex.x, 1.0f + 15.0f, 1e-4f);
    EXPECT_NEAR(p[kFogVertices - 1].objVertex.x, 1.0f + 10.0f, 1e-4f);
    // These start values lie far outside the fog, so the first vertex replaces them all.
    float fLowest = 1e9f, fHighest = -1e9f, fLeast = 1e9f, fMost = -1e9f;
    for (int i = 0; i < kFogVertices; ++i) {
        EXPECT_EQ(p[i].uColour, 0x5AFFFFFFu);
        fLowest = std::fmin(fLowest, p[i].objVertex.y);
        fHighest = std::fmax(fHighest, p[i].objVertex.y);
        fLeast = std::fmin(fLeast, p[i].objVertex.z);
        fMost = std::fmax(fMost, p[i].objVertex.z);
        // Ground at v = 1, top at v = 0.
        EXPECT_EQ(p[i].v, p[i].objVertex.y == 0.0f ? 1.0f : 0.0f);
    }
    // The layers stand on the ground whatever the camera's height: it is at 2 here, yet they run
    // from 0 to 10.
    EXPECT_EQ(fLowest, 0.0f);
    EXPECT_EQ(fHighest, 10.0f);
    EXPECT_NEAR(fLeast, 3.0f - 10.0f, 1e-4f);  // 10 either side across the view
    EXPECT_NEAR(fMost, 3.0f + 10.0f, 1e-4f);
    engineWeatherWiseFogOff(m_psScene.get());
    EXPECT_EQ(engineWeatherWiseFogIsOn(), 0);
    // Rendering with the fog off has no result to check; the call only has to return.
    engineWeatherWiseFogRender(m_psScene.get());
}

TEST_F(WeatherTest, WithoutItsPictureTheFogStaysOff)
{
    // Takes the pack's files away before the fog is switched on, so a valid level alone is not
    // enough to start it.
    props_pack::Restore();
    engineWeatherWiseFogOn(m_psScene.get(), 0.01f, 90);
    EXPECT_EQ(engineWeatherWiseFogIsOn(), 0);
    props_pack::Install();
}

}  // namespace
