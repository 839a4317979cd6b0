// The players' shadow description by shadow mode: light count, strengths, the light frames
// along the beams and the shadow slot; the frames made at team creation and the sun shadow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "lib/scene/light/light.h"
#include "lib/scene/shadow/shadow.h"
#include "lib/system/game/game.h"
#include "tests/scene_load/scene_models.h"

namespace {

using namespace scene_models;

// Each test starts from a zeroed scene with one ambient light and four directional ones. The beams
// differ in both angles, from 20 and 0 degrees for light 0 to 50 and 90 for light 3, so a light
// frame laid along the wrong beam is noticed.
class TeamShadowTest : public SceneEngine {
protected:
    void SetUp() override
    {
        SceneEngine::SetUp();
        m_psScene = std::make_unique<S_GameEngine>();
        std::memset(static_cast<void*>(m_psScene.get()), 0, sizeof(S_GameEngine));
        m_psScene->LightSlots[0] = engineCreateAmbientLight(nullptr, 0.5f, 0.5f, 0.5f, 1.0f);
        for (int i = 0; i < 4; ++i)
            m_psScene->LightSlots[1 + i] =
                engineCreateDirectionalLight(nullptr, 0.5f, 0.5f, 0.5f, 1.0f, 20.0f + 10.0f * i, 30.0f * i);
        engineInitTeamShadows(m_psScene.get());
    }
    void TearDown() override
    {
        // The shadow frames and lights go first, while the engine that SceneEngine::SetUp started
        // is still running.
        engineDestroyTeamShadowFrames(m_psScene.get());
        engineDestroyAllLights(m_psScene.get());
        SceneEngine::TearDown();
    }
    RpTeamShadows* Shadows() { return engineGetTeamShadows(m_psScene.get()); }
    // Light frame i sits m along directional light i's beam.
    void ExpectLightFramesAt(float m)
    {
        // The tolerance grows with the distance, 0.1 at 10000 units and 0.0001 at 10, because a
        // float is coarser at large values. A negative m puts the frame upstream, against the
        // light's direction.
        for (int i = 0; i < 4; ++i) {
            const RwV3d& vAt = RwFrameGetMatrix(RpLightGetFrame(engineGetDirectionalLight(m_psScene.get(), i)))->at;
            const RwV3d& vPos = RwFrameGetMatrix(Shadows()->apLightFrames[i])->pos;
            EXPECT_NEAR(vPos.x, m * vAt.x, std::fabs(m) * 1e-5f) << i;
            EXPECT_NEAR(vPos.y, m * vAt.y, std::fabs(m) * 1e-5f) << i;
            EXPECT_NEAR(vPos.z, m * vAt.z, std::fabs(m) * 1e-5f) << i;
        }
    }
    std::unique_ptr<S_GameEngine> m_psScene;
};

TEST_F(TeamShadowTest, TeamCreationMakesTheGroundAndLightFrames)
{
    RpTeamShadows* ps = Shadows();
    ASSERT_NE(ps->pGroundFrame, nullptr);
    EXPECT_FLOAT_EQ(RwFrameGetMatrix(ps->pGroundFrame)->pos.y, 0.002f);
    for (RwFrame* pFrame : ps->apLightFrames)
        EXPECT_NE(pFrame, nullptr);
    EXPECT_EQ(ps->uNumLights, 1u);
    EXPECT_EQ(ps->iShadowSlot, 6);

    engineSetSunShadow(m_psScene.get(), 0.3f);
    EXPECT_EQ(ps->uNumLights, 1u);
    // The strength is one minus the value passed: 1 - 0.3 = 0.7.
    EXPECT_FLOAT_EQ(ps->afStrengths[0], 0.7f);
    const RwV3d& vAt = RwFrameGetMatrix(RpLightGetFrame(engineGetDirectionalLight(m_psScene.get(), 0)))->at;
    EXPECT_NEAR(RwFrameGetMatrix(ps->apLightFrames[0])->pos.y, -10000.0f * vAt.y, 0.1f);
}

TEST_F(TeamShadowTest, EachModeSetsItsLightsDistanceAndSlot)
{
    struct {
        int iMode;
        RwUInt32 uLights;
        // Modes 3 and 4 use all four lights from 10 units back, the others one light from 10000.
        // Mode 9 is expected to act like modes 1 and 2.
        float m;
    } const asModes[] = {{1, 1, -10000.0f}, {2, 1, -10000.0f}, {3, 4, -10.0f}, {4, 4, -10.0f}, {9, 1, -10000.0f}};
    for (const auto& c : asModes) {
        // SetUp already leaves 6 in the slot, so a different value goes in first to prove that the
        // call writes it.
        Shadows()->iShadowSlot = 5;
        engineSetShadowMode(m_psScene.get(), 0.25f, c.iMode);
        EXPECT_EQ(Shadows()->uNumLights, c.uLights) << c.iMode;
        EXPECT_EQ(Shadows()->iShadowSlot, 6) << c.iMode;
        // Strengths of unused lights are set too, to 1 - 0.25, even when the mode has one light.
        for (RwReal fStrength : Shadows()->afStrengths)
            EXPECT_FLOAT_EQ(fStrength, 0.75f);
        ExpectLightFramesAt(c.m);
    }
}

TEST_F(TeamShadowTest, ModeZeroSwitchesShadowsOffAndKeepsTheSlot)
{
    Shadows()->iShadowSlot = 5;
    engineSetShadowMode(m_psScene.get(), 0.5f, 0);
    EXPECT_EQ(Shadows()->uNumLights, 0u);
    EXPECT_EQ(Shadows()->iShadowSlot, 5);
    // With no lights in use, all four frames still stand at the far distance.
    ExpectLightFramesAt(-10000.0f);
}

}  // namespace
