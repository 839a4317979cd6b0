// The steps of a root move: even and speed-matched progress, a step longer than the time
// left, the turn handed to the queued items, and no step without a move.
#include <gtest/gtest.h>

#include "lib/scene/anim/anim_local.h"
#include "lib/scene/pose/pose_local.h"
#include "tests/scene_pose/pose_support.h"

using namespace scene_pose;

namespace {

class MoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_world.Start());
        ASSERT_NE(m_world.Add(1, 1.0f, WalkKey), nullptr);
        const RwV3d vPos = {0.0f, 0.0f, 0.0f};
        ASSERT_NE(engineResetAnimationControl(m_world.Engine(), kSlot), nullptr);
        m_psControl = engineQueueAnimation(m_world.Engine(), kSlot, 1, AC_CYCLE, 0.0f, &vPos);
        ASSERT_NE(m_psControl, nullptr);
        AnimSlotSetReal(&m_world.Engine()->AnimationList[kAnimRootSpeedSlots + 1], 0.3f);
    }
    void TearDown() override { m_world.Stop(); }

    // A move of 1.0 along x and 90 degrees over 0.5 s.
    void StartMove(int iMethod, float fRootSpeed)
    {
        S_RootMove& m = m_psControl->sMove;
        m.iMoveMode = 1;
        m.bMoveStarted = 1;
        m.fMoveTime = m.fMoveTimeLeft = 0.5f;
        m.vMove = m.vMoveLeft = {1.0f, 0.0f, 0.0f};
        m.fMoveTurn = 90.0f;
        m.fMoveTurnDone = 0.0f;
        m.vMoveDone = {0.0f, 0.0f, 0.0f};
        m.fMoveProgress = 0.0f;
        m.fMoveRootSpeed = fRootSpeed;
        m.iMoveMethod = iMethod;
    }
    RwV3d FramePos() { return RwFrameGetMatrix(PoseModelFrame(m_world.Engine(), kSlot))->pos; }

    static constexpr int kSlot = 4;
    SceneWorld m_world;
    S_AnimationControl* m_psControl = nullptr;
};

TEST_F(MoveTest, EvenAndSpeedMatchedMovesProgressAlike)
{
    // Method 2 at the average speed, or with no average known, moves as the even method does.
    for (const auto& c : {std::pair<int, float>{1, 0.0f}, {2, 0.3f}, {2, 0.0f}}) {
        StartMove(c.first, c.second);
        const RwV3d vStart = FramePos();
        float fDone = 0.0f;
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(engineMovePlayerStep(m_world.Engine(), kSlot, 0.1f), 1);
            fDone += 0.1f;
            EXPECT_EQ(m_psControl->sMove.bMoveStarted, 0);
            EXPECT_NEAR(m_psControl->sMove.vMoveDone.x, fDone / 0.5f, 1e-5f) << c.first;
            EXPECT_NEAR(m_psControl->sMove.fMoveTurnDone, 90.0f * fDone / 0.5f, 1e-3f) << c.first;
            EXPECT_NEAR(FramePos().x - vStart.x, fDone / 0.5f, 1e-5f) << c.first;
            EXPECT_NEAR(m_psControl->sMove.fMoveTimeLeft, 0.5f - fDone, 1e-5f);
        }
    }
    // Twice the average speed: twice as far each step, never beyond the whole move.
    StartMove(2, 0.15f);
    engineMovePlayerStep(m_world.Engine(), kSlot, 0.1f);
    EXPECT_NEAR(m_psControl->sMove.fMoveProgress, 0.4f, 1e-5f);
    EXPECT_NEAR(m_psControl->sMove.vMoveLeft.x, 0.6f, 1e-5f);
    for (int k = 0; k < 3; ++k)
        engineMovePlayerStep(m_world.Engine(), kSlot, 0.1f);
    EXPECT_FLOAT_EQ(m_psControl->sMove.fMoveProgress, 1.0f);
    EXPECT_NEAR(m_psControl->sMove.vMoveDone.x, 1.0f, 1e-5f);
}

TEST_F(MoveTest, OneLongStepFinishesTheMove)
{
    StartMove(1, 0.0f);
    const RwV3d vStart = FramePos();
    ASSERT_EQ(engineMovePlayerStep(m_world.Engine(), kSlot, 0.6f), 1);
    EXPECT_NEAR(FramePos().x - vStart.x, 1.0f, 1e-5f);
    EXPECT_NEAR(FramePos().z - vStart.z, 0.0f, 1e-6f);
    EXPECT_NEAR(m_psControl->sMove.fMoveTurnDone, 90.0f, 1e-4f);
    EXPECT_LE(m_psControl->sMove.fMoveTimeLeft, 0.0f);
    // A further step moves no more.
    engineMovePlayerStep(m_world.Engine(), kSlot, 0.1f);
    EXPECT_NEAR(FramePos().x - vStart.x, 1.0f, 1e-5f);
}

TEST_F(MoveTest, TheTurnGoesToTheQueuedItems)
{
    const RwV3d vPos = {0.0f, 0.0f, 0.0f};
    engineQueueAnimation(m_world.Engine(), kSlot, 1, 0, 0.0f, &vPos);
    S_AnimationControlItem* psFirst = m_psControl->pFirst;
    const float fFirst = psFirst->fStartAngle, fSecond = psFirst->pNext->fStartAngle;
    m_psControl->sMove.fMoveTurnDone = 100.0f;
    engineTransferMoveTurn(m_psControl);
    EXPECT_NEAR(psFirst->fStartAngle, AngleWrapDegrees(fFirst + 100.0f), 1e-4f);
    EXPECT_NEAR(psFirst->pNext->fStartAngle, AngleWrapDegrees(fSecond + 100.0f), 1e-4f);
    EXPECT_EQ(m_psControl->sMove.fMoveTurnDone, 0.0f);
    engineTransferMoveTurn(nullptr);
}

TEST_F(MoveTest, NoStepWithoutAMove)
{
    m_psControl->sMove.iMoveMode = -1;
    const RwV3d vStart = FramePos();
    EXPECT_EQ(engineMovePlayerStep(m_world.Engine(), kSlot, 0.1f), 0);
    EXPECT_EQ(engineMovePlayerStep(m_world.Engine(), 15, 0.1f), 0);
    EXPECT_EQ(engineMovePlayerStep(m_world.Engine(), 5, 0.1f), 0);  // no controller
    EXPECT_EQ(FramePos().x, vStart.x);
    EXPECT_FLOAT_EQ(engineGetCurrentRootSpeed(m_world.Engine(), kSlot), 0.3f);
    EXPECT_EQ(engineGetCurrentRootSpeed(m_world.Engine(), 5), 0.0f);
}

}  // namespace
