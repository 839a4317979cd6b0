// The team's per-player operations on the animation controllers: placing a player with a
// heading, and queueing on the next controller turned to continue the queue.
#include <gtest/gtest.h>

#include <cmath>

#include "lib/scene/scene.h"
#include "lib/scene/team/team.h"
#include "tests/scene_pose/pose_support.h"

namespace {

constexpr int kTurnedEnd = 10;    // its root turned 40 degrees about y
constexpr int kTurnedStart = 11;  // its root turned 10 degrees about y

scene_pose::KeyFn TeamRootTurned(float fDegrees)
{
    return [fDegrees](int iNode, int iFrame) {
        scene_pose::NodeKey sKey = scene_pose::BaseKey(iNode, iFrame);
        if (iNode == 0)
            sKey.qRotation = scene_pose::AxisQuat(0.0f, 1.0f, 0.0f, fDegrees);
        return sKey;
    };
}

class TeamControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_world.Start());
        ASSERT_NE(m_world.Add(kTurnedEnd, 0.5f, TeamRootTurned(40.0f)), nullptr);
        ASSERT_NE(m_world.Add(kTurnedStart, 0.5f, TeamRootTurned(10.0f)), nullptr);
    }
    void TearDown() override { m_world.Stop(); }
    S_GameEngine* E() { return m_world.Engine(); }
    S_EnginePlayer& Slot(int i) { return E()->EnginePlayers[i]; }

    scene_pose::SceneWorld m_world;
};

}  // namespace

TEST_F(TeamControlTest, APlayerIsPlacedWithHisHeadingAsTheStartAngle)
{
    ASSERT_NE(engineResetAnimationControl(E(), 3), nullptr);
    ASSERT_NE(engineQueueAnimation(E(), 3, kTurnedStart, AC_CYCLE, 0.0f, nullptr), nullptr);
    engineUpdateAnimationControlAC(E(), 3, 0.02f);
    const float fHeight = m_world.Matrices(3)[0].pos.y;
    const RwV3d vAt = {1.5f, 9.0f, -2.0f};
    engineSetPlayerPositionAndAngle(E(), 3, &vAt, 30.0f);
    EXPECT_NEAR(m_world.Matrices(3)[0].pos.x, 1.5f, 1e-4f);
    EXPECT_NEAR(m_world.Matrices(3)[0].pos.z, -2.0f, 1e-4f);
    EXPECT_NEAR(m_world.Matrices(3)[0].pos.y, fHeight, 1e-4f);
    EXPECT_FLOAT_EQ(Slot(3).pAC->pCurrent->fStartAngle, 30.0f);
    // A player without a controller is still placed.
    engineSetPlayerPositionAndAngle(E(), 4, &vAt, -60.0f);
    EXPECT_NEAR(m_world.Matrices(4)[0].pos.x, 1.5f, 1e-4f);
    engineSetPlayerPositionAndAngle(E(), 4, nullptr, 0.0f);
}

TEST_F(TeamControlTest, TheNextControllersItemsContinueTheHeadingOfItsLastItem)
{
    const struct {
        const char* pszWhat;
        int iFlags;
        float fTurn;   // the new item's start angle after the one before it
    } kCases[] = {
        // The last item ends heading -140, the new one starts at -170 (or mirrored at 170).
        {"plain", AC_PLAY, 30.0f},
        {"mirrored", AC_PLAY | ASS_MIRROR, 50.0f},
    };
    for (const auto& c : kCases) {
        ASSERT_NE(engineResetAnimationControl(E(), 5), nullptr);
        ASSERT_NE(engineQueueAnimation(E(), 5, kTurnedStart, AC_CYCLE, 0.0f, nullptr), nullptr);
        // No next controller: nothing is queued anywhere.
        engineQueueNextAnimationAligned(E(), 5, kTurnedStart, c.iFlags, 0.3f);
        EXPECT_EQ(Slot(5).pAC->pFirst, Slot(5).pAC->pLast) << c.pszWhat;
        ASSERT_NE(engineCreateNextAnimationControl(E(), 5, 0.2f), nullptr);
        S_AnimationControl* psNext = Slot(5).pNextAC;
        ASSERT_NE(psNext, nullptr);
        // The first item of an empty next controller is not turned.
        engineQueueNextAnimationAligned(E(), 5, kTurnedEnd, AC_PLAY, 0.25f);
        ASSERT_NE(psNext->pLast, nullptr);
        const float fFirst = psNext->pLast->fStartAngle;
        EXPECT_NEAR(fFirst, Slot(5).pAC->pCurrent->fStartAngle, 1e-3f) << c.pszWhat;
        engineQueueNextAnimationAligned(E(), 5, kTurnedStart, c.iFlags, 0.3f);
        ASSERT_NE(psNext->pLast, psNext->pFirst);
        EXPECT_NEAR(AngleWrapDegrees(psNext->pLast->fStartAngle - fFirst), c.fTurn, 0.2f) << c.pszWhat;
        EXPECT_FLOAT_EQ(psNext->pLast->fBlendTime, 0.3f);
        EXPECT_EQ(psNext->pLast->uFlags, static_cast<uint32_t>(c.iFlags));
        // Out of the way for the next case.
        engineDestroyAnimationControl(E(), 5);
        Slot(5).pAC = Slot(5).pNextAC;
        Slot(5).pNextAC = nullptr;
        engineDestroyAnimationControl(E(), 5);
    }
}
