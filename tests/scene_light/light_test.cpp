// The scene's lights: aiming by two turns, colours, destroying them all out of the world,
// and the players' colours swapped in and back around their pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "lib/scene/light/light.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/support/world_lights.h"
#include "tests/scene_load/scene_models.h"

namespace {

using namespace scene_models;

constexpr float kLightRad = 3.14159265358979f / 180.0f;

// Turned about x by a, then about y by b, the beam (0, 0, 1) leaves along this.
RwV3d ExpectedBeam(float a, float b)
{
    return RwV3d{std::cos(a * kLightRad) * std::sin(b * kLightRad), -std::sin(a * kLightRad),
                 std::cos(a * kLightRad) * std::cos(b * kLightRad)};
}

bool NearBeam(const RwV3d& a, const RwV3d& b)
{
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

class SceneLightTest : public SceneEngine {
protected:
    void SetUp() override
    {
        SceneEngine::SetUp();
        m_psScene = std::make_unique<S_GameEngine>();
        std::memset(static_cast<void*>(m_psScene.get()), 0, sizeof(S_GameEngine));
        RwBBox sBox = {{100.0f, 100.0f, 100.0f}, {-100.0f, -100.0f, -100.0f}};
        m_pWorld = RpWorldCreate(&sBox);
        ASSERT_NE(m_pWorld, nullptr);
    }
    void TearDown() override
    {
        engineDestroyAllLights(m_psScene.get());
        RpWorldDestroy(m_pWorld);
        SceneEngine::TearDown();
    }
    // Ambient 0.5 grey and four directional lights at (50, 50), light 0 grey and the rest
    // black, as the match loads them.
    void LoadMatchLights()
    {
        m_psScene->LightSlots[0] = engineCreateAmbientLight(m_pWorld, 0.5f, 0.5f, 0.5f, 1.0f);
        for (int i = 0; i < 4; ++i) {
            const float c = i == 0 ? 0.5f : 0.0f;
            m_psScene->LightSlots[1 + i] = engineCreateDirectionalLight(m_pWorld, c, c, c, 1.0f, 50.0f, 50.0f);
        }
    }
    std::unique_ptr<S_GameEngine> m_psScene;
    RpWorld* m_pWorld = nullptr;
};

TEST_F(SceneLightTest, DirectionalLightsTurnAboutXThenYAndReAimWithoutAccumulating)
{
    LoadMatchLights();
    RpLight* pSun = engineGetDirectionalLight(m_psScene.get(), 0);
    ASSERT_NE(pSun, nullptr);
    EXPECT_EQ(RpLightGetType(pSun), rpLIGHTDIRECTIONAL);
    EXPECT_EQ(RpLightGetWorld(pSun), m_pWorld);
    EXPECT_EQ(CountWorldLights(m_pWorld), 5);
    EXPECT_TRUE(NearBeam(RwFrameGetMatrix(RpLightGetFrame(pSun))->at, ExpectedBeam(50.0f, 50.0f)));

    struct {
        float fX, fY;
    } const asAims[] = {{30.0f, -20.0f}, {90.0f, 0.0f}, {10.0f, 170.0f}};
    for (const auto& c : asAims) {
        EXPECT_EQ(engineSetLightDirection(pSun, c.fX, c.fY), 1);
        EXPECT_TRUE(NearBeam(RwFrameGetMatrix(RpLightGetFrame(pSun))->at, ExpectedBeam(c.fX, c.fY)))
            << c.fX << " " << c.fY;
    }

    EXPECT_EQ(engineSetLightColour(pSun, 0.25f, 0.5f, 0.75f, 1.0f), 1);
    EXPECT_FLOAT_EQ(RpLightGetColor(pSun)->blue, 0.75f);
    // No light, or a light with no frame to turn: 0 and nothing touched.
    EXPECT_EQ(engineSetLightColour(nullptr, 1.0f, 1.0f, 1.0f, 1.0f), 0);
    EXPECT_EQ(engineSetLightDirection(nullptr, 1.0f, 1.0f), 0);
    RpLight* pAmbient = engineGetAmbientLight(m_psScene.get());
    EXPECT_EQ(RpLightGetType(pAmbient), rpLIGHTAMBIENT);
    EXPECT_EQ(engineSetLightDirection(pAmbient, 1.0f, 1.0f), 0);
    EXPECT_EQ(engineDestroyLight(m_pWorld, nullptr), 0);
}

TEST_F(SceneLightTest, DestroyAllLightsEmptiesTheSlotsAndTheWorld)
{
    LoadMatchLights();
    EXPECT_EQ(engineDestroyAllLights(m_psScene.get()), 1);
    for (RpLight* pLight : m_psScene->LightSlots)
        EXPECT_EQ(pLight, nullptr);
    EXPECT_EQ(CountWorldLights(m_pWorld), 0);
    // Again, and with some slots never filled: nothing to do.
    EXPECT_EQ(engineDestroyAllLights(m_psScene.get()), 1);
    m_psScene->LightSlots[2] = engineCreateDirectionalLight(m_pWorld, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(engineDestroyAllLights(m_psScene.get()), 1);
    EXPECT_EQ(CountWorldLights(m_pWorld), 0);
    EXPECT_EQ(engineDestroyAllLights(nullptr), 1);
    // A light destroyed with no world named still leaves the world it was in.
    RpLight* pLoose = engineCreateAmbientLight(m_pWorld, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(engineDestroyLight(nullptr, pLoose), 1);
    EXPECT_EQ(CountWorldLights(m_pWorld), 0);
}

TEST_F(SceneLightTest, PlayersBorrowTheAmbientAndMainLightAndGiveThemBack)
{
    LoadMatchLights();
    const float afTeam[8] = {0.1f, 0.2f, 0.3f, 1.0f, 0.9f, 0.8f, 0.7f, 1.0f};
    std::memcpy(m_psScene->TeamLightColours, afTeam, sizeof(afTeam));
    RpLight* pAmbient = engineGetAmbientLight(m_psScene.get());
    RpLight* pSun = engineGetDirectionalLight(m_psScene.get(), 0);
    engineSetLightColour(pSun, 0.6f, 0.6f, 0.4f, 1.0f);

    S_SavedLightColours sSaved;
    engineTeamLightsBegin(m_psScene.get(), &sSaved);
    EXPECT_FLOAT_EQ(RpLightGetColor(pAmbient)->green, 0.2f);
    EXPECT_FLOAT_EQ(RpLightGetColor(pSun)->red, 0.9f);
    EXPECT_FLOAT_EQ(RpLightGetColor(pSun)->blue, 0.7f);
    // The other directional lights are not the players'.
    EXPECT_FLOAT_EQ(RpLightGetColor(engineGetDirectionalLight(m_psScene.get(), 1))->red, 0.0f);
    engineTeamLightsEnd(m_psScene.get(), &sSaved);
    EXPECT_FLOAT_EQ(RpLightGetColor(pAmbient)->green, 0.5f);
    EXPECT_FLOAT_EQ(RpLightGetColor(pSun)->red, 0.6f);
    EXPECT_FLOAT_EQ(RpLightGetColor(pSun)->blue, 0.4f);
}

}  // namespace
