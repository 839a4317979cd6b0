// The steps of a root move: even and speed-matched progress, a step longer than the time
// left, the turn handed to the queued items, and no step without a move.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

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

// ---------------------------------------------------------------------------------------
// Moves through the controller's update: a player moved and turned beside a twin who plays
// the same animations without one.
namespace {

constexpr int kMoveWalk = 1, kMoveStill = 2, kMoveMissing = 7;
constexpr int kMover = 4, kTwin = 5;
constexpr float kMoveFrame = 0.1f;

// The walk's pose at its first frame, held: no travel and no change of pose.
NodeKey StillKey(int iNode, int) { return WalkKey(iNode, 0); }

class MoveUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_world.Start());
        ASSERT_NE(m_world.Add(kMoveWalk, 1.0f, WalkKey), nullptr);
        ASSERT_NE(m_world.Add(kMoveStill, 0.5f, StillKey), nullptr);
        E()->FrameTime = kMoveFrame;
    }
    void TearDown() override { m_world.Stop(); }

    S_GameEngine* E() { return m_world.Engine(); }
    S_AnimationControl* AC(int iSlot) { return E()->EnginePlayers[iSlot].pAC; }
    S_RootMove& Move() { return AC(kMover)->sMove; }
    // Both players start the same queue at the origin and take its first update.
    void Play(std::initializer_list<std::pair<int, int>> aItems)
    {
        const RwV3d vOrigin = {0.0f, 0.0f, 0.0f};
        for (int iSlot : {kMover, kTwin}) {
            ASSERT_NE(engineResetAnimationControl(E(), iSlot), nullptr);
            bool bFirst = true;
            for (const auto& sItem : aItems) {
                engineQueueAnimation(E(), iSlot, sItem.first, sItem.second, 0.0f, bFirst ? &vOrigin : nullptr);
                bFirst = false;
            }
        }
        Update(kMoveFrame);
    }
    void Update(float fStep)
    {
        engineUpdateAnimationControlAC(E(), kMover, fStep);
        engineUpdateAnimationControlAC(E(), kTwin, fStep);
    }
    RwV3d Root(int iSlot) { return E()->EnginePlayers[iSlot].mRoot.pos; }
    RwV3d Bone(int iSlot, int iBone) { return m_world.Matrices(iSlot)[iBone].pos; }
    // The mover's root node faces as the twin's turned about the vertical by that angle.
    void ExpectTurnedBy(float fDegrees)
    {
        RwMatrix mTurn;
        const RwV3d vY = {0.0f, 1.0f, 0.0f};
        RwMatrixRotate(&mTurn, &vY, fDegrees, rwCOMBINEREPLACE);
        const RwMatrix& mMover = E()->EnginePlayers[kMover].mRoot;
        const RwMatrix& mTwin = E()->EnginePlayers[kTwin].mRoot;
        const RwV3d* apMover[3] = {&mMover.right, &mMover.up, &mMover.at};
        const RwV3d* apTwin[3] = {&mTwin.right, &mTwin.up, &mTwin.at};
        for (int i = 0; i < 3; ++i) {
            RwV3d v;
            RwV3dTransformVectors(&v, apTwin[i], 1, &mTurn);
            EXPECT_NEAR(apMover[i]->x, v.x, 2e-3f) << fDegrees << " row " << i;
            EXPECT_NEAR(apMover[i]->y, v.y, 2e-3f) << fDegrees << " row " << i;
            EXPECT_NEAR(apMover[i]->z, v.z, 2e-3f) << fDegrees << " row " << i;
        }
    }
    void ExpectGap(const RwV3d& a, const RwV3d& b, float fX, float fZ, float fTolerance, const char* pszWhat)
    {
        EXPECT_NEAR(a.x - b.x, fX, fTolerance) << pszWhat;
        EXPECT_NEAR(a.z - b.z, fZ, fTolerance) << pszWhat;
    }

    SceneWorld m_world;
};

TEST_F(MoveUpdateTest, MoveByOneAlongXTurningNinety)
{
    // Five frames of 0.1 s, or one frame of 0.6 s that finishes the move at once.
    for (const auto& c : {std::pair<int, float>{5, 0.1f}, {1, 0.6f}}) {
        Play({{kMoveWalk, AC_CYCLE}});
        ASSERT_EQ(engineMovePlayerBy(E(), kMover, 1.0f, 0.0f, 90.0f, 0.5f), 1);
        Move().iMoveMethod = 1;
        for (int k = 0; k < c.first; ++k)
            Update(c.second);
        ExpectGap(Root(kMover), Root(kTwin), 1.0f, 0.0f, 1e-4f, "moved");
        ExpectTurnedBy(90.0f);
        EXPECT_EQ(Move().iMoveMode, 1);
        // The update after the time has run out ends the move (five steps of 0.1 s may leave
        // a rounding's worth): the turn goes to the queue, the player stays put and goes on
        // walking from there.
        for (int k = 0; k < 2 && Move().iMoveMode == 1; ++k)
            Update(kMoveFrame);
        EXPECT_EQ(Move().iMoveMode, -1);
        EXPECT_NEAR(AC(kMover)->pCurrent->fStartAngle, 90.0f, 1e-3f);
        EXPECT_NEAR(Move().fMoveTurnDone, 0.0f, 0.0f);
        ExpectGap(Root(kMover), Root(kTwin), 1.0f, 0.0f, 1e-4f, "ended");
        ExpectTurnedBy(90.0f);
    }
}

TEST_F(MoveUpdateTest, SpeedMatchedOverAWalkMovesEvenly)
{
    Play({{kMoveWalk, AC_CYCLE}});
    ASSERT_EQ(engineMovePlayerBy(E(), kMover, 1.0f, 0.0f, 90.0f, 0.5f), 1);
    EXPECT_EQ(Move().iMoveMethod, 2);
    EXPECT_NEAR(Move().fMoveRootSpeed, 0.3f, 2e-3f);
    for (int k = 1; k <= 5; ++k) {
        Update(kMoveFrame);
        EXPECT_NEAR(Move().fMoveProgress, 0.2f * k, 1e-5f) << k;
        ExpectGap(Root(kMover), Root(kTwin), 0.2f * k, 0.0f, 1e-4f, "speed-matched");
    }
    ExpectTurnedBy(90.0f);
}

TEST_F(MoveUpdateTest, SpeedMatchedWaitsWhileStandingStill)
{
    // Still for the first 0.4 s of the move, then walking: the average speed is the walk's
    // over 0.6 of the second, so nothing moves while standing and the walk catches up.
    Play({{kMoveStill, 0}, {kMoveWalk, AC_CYCLE}});
    ASSERT_EQ(engineMovePlayerBy(E(), kMover, 1.0f, 0.0f, 0.0f, 1.0f), 1);
    EXPECT_NEAR(Move().fMoveRootSpeed, 0.3f * 0.6f, 2e-3f);
    float fExpected = 0.0f;
    for (int k = 0; k < 10 && fExpected < 1.0f; ++k) {
        const bool bWalking = AC(kMover)->pCurrent->iAnim == kMoveWalk || AC(kMover)->fTime > 0.5f;
        Update(kMoveFrame);
        if (bWalking)
            fExpected = std::fmin(1.0f, fExpected + kMoveFrame / 0.6f);
        EXPECT_NEAR(Move().fMoveProgress, fExpected, 2e-3f) << k;
    }
}

TEST_F(MoveUpdateTest, RootSpeedOfAnAnimation)
{
    EXPECT_NEAR(engineGetAnimationRootSpeed(E(), kMoveWalk), 0.3f, 1e-3f);
    EXPECT_EQ(engineGetAnimationRootSpeed(E(), kMoveStill), 0.0f);
    for (int iAnim : {kMoveMissing, -1, 600})
        EXPECT_EQ(engineGetAnimationRootSpeed(E(), iAnim), 0.0f) << iAnim;
}

TEST_F(MoveUpdateTest, AverageRootSpeedOverTheQueue)
{
    struct Case {
        std::vector<int> aiQueue;   // walk 1.0 s at 0.3, still 0.5 s at 0
        float fTime;                // into the first item
        float fMoveTime;
        float fAverage;
    };
    const Case aCases[] = {
        {{kMoveWalk, kMoveStill}, 0.4f, 0.5f, 0.3f},                       // inside the walk
        {{kMoveWalk, kMoveStill}, 0.4f, 1.0f, 0.3f * 0.6f},                // cut inside the still
        {{kMoveWalk, kMoveStill}, 0.4f, 5.0f, 0.3f * 0.6f / 1.1f},         // the queue runs out
        {{kMoveStill, kMoveWalk}, 0.8f, 1.0f, 0.3f},                       // held past its end: 0 of it
        {{kMoveStill, kMoveStill}, 0.0f, 1.0f, 0.0f},                      // nothing travels
        {{kMoveWalk}, 1.0f, 1.0f, 0.0f},                                   // no time left at all
    };
    for (const Case& c : aCases) {
        ASSERT_NE(engineResetAnimationControl(E(), kMover), nullptr);
        for (int iAnim : c.aiQueue)
            engineQueueAnimation(E(), kMover, iAnim, 0, 0.0f, nullptr);
        AC(kMover)->fTime = c.fTime;
        Move().fMoveTime = c.fMoveTime;
        AnimSlotSetReal(&E()->AnimationList[kAnimRootSpeedSlots + kMoveWalk], 9.0f);
        EXPECT_NEAR(engineGetMoveRootSpeed(E(), kMover), c.fAverage, 2e-3f) << c.fMoveTime;
        EXPECT_EQ(Move().fMoveRootSpeed, engineGetMoveRootSpeed(E(), kMover));
        // Every item it looked at has its stored speed refreshed.
        if (c.aiQueue[0] == kMoveWalk)
            EXPECT_NEAR(AnimSlotGetReal(&E()->AnimationList[kAnimRootSpeedSlots + kMoveWalk]), 0.3f, 1e-3f);
    }
    // Ten items at most: a walk queued eleventh is not looked at.
    ASSERT_NE(engineResetAnimationControl(E(), kMover), nullptr);
    for (int i = 0; i < 10; ++i)
        engineQueueAnimation(E(), kMover, kMoveStill, 0, 0.0f, nullptr);
    engineQueueAnimation(E(), kMover, kMoveWalk, 0, 0.0f, nullptr);
    Move().fMoveTime = 100.0f;
    EXPECT_EQ(engineGetMoveRootSpeed(E(), kMover), 0.0f);
    EXPECT_EQ(engineGetMoveRootSpeed(E(), 6), 0.0f);  // no controller
}

TEST_F(MoveUpdateTest, StartRefusesAndReplaces)
{
    Play({{kMoveWalk, AC_CYCLE}});
    for (float fSeconds : {0.0009f, 0.0f, -1.0f, std::nanf("")})
        EXPECT_EQ(engineMovePlayerBy(E(), kMover, 1.0f, 0.0f, 0.0f, fSeconds), 0) << fSeconds;
    EXPECT_EQ(Move().iMoveMode, -1);
    EXPECT_EQ(engineMovePlayerBy(E(), 6, 1.0f, 0.0f, 0.0f, 1.0f), 0);   // no controller
    EXPECT_EQ(engineMovePlayerBy(E(), 15, 1.0f, 0.0f, 0.0f, 1.0f), 0);
    EXPECT_EQ(engineMovePlayerBy(E(), -1, 1.0f, 0.0f, 0.0f, 1.0f), 0);
    EXPECT_EQ(engineMovePlayerBy(E(), kMover, 1.0f, 0.0f, 0.0f, 0.001f), 1);

    // A move started over a running one keeps what that one did; a fresh one starts at 0.
    ASSERT_EQ(engineMovePlayerBy(E(), kMover, 1.0f, 0.0f, 90.0f, 0.5f), 1);
    Move().iMoveMethod = 1;
    Update(kMoveFrame);
    ASSERT_EQ(engineStartPlayerMove(E(), kMover, 0.0f, 2.0f, 10.0f, 2.0f, 1, 10, RwV3d{1.0f, 2.0f, 3.0f}), 1);
    const S_RootMove& m = Move();
    EXPECT_NEAR(m.fMoveTurnDone, 18.0f, 1e-3f);
    EXPECT_NEAR(m.vMoveDone.x, 0.2f, 1e-5f);
    EXPECT_EQ(m.bMoveStarted, 1);
    EXPECT_EQ(m.iMoveMethod, 2);
    EXPECT_EQ(m.fMoveProgress, 0.0f);
    EXPECT_EQ(m.fMoveTimeLeft, 2.0f);
    EXPECT_EQ(m.vMoveLeft.z, 2.0f);
    EXPECT_EQ(m.bMoveTracked, 1);
    EXPECT_EQ(m.iMoveBone, 10);
    EXPECT_EQ(m.vMoveTarget.y, 2.0f);
    engineStopPlayerMove(E(), kMover);
    ASSERT_EQ(engineMovePlayerBy(E(), kMover, 1.0f, 0.0f, 0.0f, 0.5f), 1);
    EXPECT_EQ(Move().fMoveTurnDone, 0.0f);
    EXPECT_EQ(Move().vMoveDone.x, 0.0f);
}

TEST_F(MoveUpdateTest, StopKeepsThePlayerWhereHeStands)
{
    Play({{kMoveWalk, AC_CYCLE}});
    ASSERT_EQ(engineMovePlayerBy(E(), kMover, 1.0f, 0.0f, 90.0f, 0.5f), 1);
    Move().iMoveMethod = 1;
    Update(kMoveFrame);
    Update(kMoveFrame);
    const RwV3d vBefore = m_world.Matrices(kMover)[0].pos;
    engineStopPlayerMove(E(), kMover);
    EXPECT_EQ(Move().iMoveMode, -1);
    EXPECT_EQ(Move().fMoveTurnDone, 0.0f);
    EXPECT_EQ(Move().vMoveDone.x, 0.0f);
    EXPECT_NEAR(AC(kMover)->pCurrent->fStartAngle, 36.0f, 1e-3f);
    ExpectGap(m_world.Matrices(kMover)[0].pos, vBefore, 0.0f, 0.0f, 1e-5f, "stopped");
    // From now on he walks on from there, his walk turned by what the move had turned.
    const RwV3d vTwinBefore = Root(kTwin);
    Update(kMoveFrame);
    RwV3d vTravel = {Root(kTwin).x - vTwinBefore.x, 0.0f, Root(kTwin).z - vTwinBefore.z};
    RwMatrix mTurn;
    const RwV3d vY = {0.0f, 1.0f, 0.0f};
    RwMatrixRotate(&mTurn, &vY, 36.0f, rwCOMBINEREPLACE);
    RwV3dTransformVectors(&vTravel, &vTravel, 1, &mTurn);
    ExpectGap(Root(kMover), vBefore, vTravel.x, vTravel.z, 1e-4f, "after the stop");
    ExpectTurnedBy(36.0f);
    // Nothing to stop: nothing changes.
    const float fAngle = AC(kMover)->pCurrent->fStartAngle;
    engineStopPlayerMove(E(), kMover);
    engineStopPlayerMove(E(), 6);
    engineStopPlayerMove(E(), 15);
    EXPECT_EQ(AC(kMover)->pCurrent->fStartAngle, fAngle);
}

TEST_F(MoveUpdateTest, ABoneReachesItsTarget)
{
    // A bone aimed at a point reaches it when the move's time has run, aimed once or every
    // frame; a push of the player on the way is made good only by the tracked move.
    const RwV3d vTarget = {0.7f, 0.3f, -0.4f};
    for (int iBone : {0, 10}) {
        for (bool bTracked : {false, true}) {
            for (bool bPushed : {false, true}) {
                Play({{kMoveWalk, AC_CYCLE}});
                const int iStarted =
                    bTracked ? engineMoveBoneToTargetTracked(E(), kMover, iBone, vTarget.x, vTarget.y, vTarget.z, 0.0f, 0.5f)
                             : engineMoveBoneToTarget(E(), kMover, iBone, vTarget.x, vTarget.y, vTarget.z, 0.0f, 0.5f);
                ASSERT_EQ(iStarted, 1);
                EXPECT_EQ(Move().iMoveBone, iBone);
                EXPECT_EQ(Move().bMoveTracked, bTracked ? 1 : 0);
                for (int k = 0; k < 5; ++k) {
                    Update(kMoveFrame);
                    if (bPushed && k == 1) {
                        const RwV3d vPush = {0.0f, 0.0f, 0.2f};
                        RwFrameTranslate(PoseModelFrame(E(), kMover), &vPush, rwCOMBINEPOSTCONCAT);
                    }
                }
                const float fMissZ = bPushed && !bTracked ? 0.2f : 0.0f;
                const RwV3d vBone = Bone(kMover, iBone);
                EXPECT_NEAR(vBone.x, vTarget.x, 1e-3f) << iBone << bTracked << bPushed;
                EXPECT_NEAR(vBone.z, vTarget.z + fMissZ, 1e-3f) << iBone << bTracked << bPushed;
            }
        }
    }
}

TEST_F(MoveUpdateTest, ABoneMoveIsRefusedWithoutBoneOrController)
{
    Play({{kMoveWalk, AC_CYCLE}});
    for (int iBone : {-1, 25})
        EXPECT_EQ(engineMoveBoneToTarget(E(), kMover, iBone, 1.0f, 0.0f, 1.0f, 0.0f, 0.5f), 0) << iBone;
    EXPECT_EQ(engineMoveBoneToTargetTracked(E(), 6, 0, 1.0f, 0.0f, 1.0f, 0.0f, 0.5f), 0);
    EXPECT_EQ(engineMoveBoneToTargetTracked(E(), kMover, 0, 1.0f, 0.0f, 1.0f, 0.0f, 0.0005f), 0);
    EXPECT_EQ(Move().iMoveMode, -1);
}

TEST_F(MoveUpdateTest, TheNextControllerTakesTheMoveOver)
{
    // A change-over begins the new controller's first item, which ends the move it took over:
    // what the move had turned and moved stays with the player.
    Play({{kMoveWalk, AC_CYCLE}});
    for (int iSlot : {kMover, kTwin}) {
        ASSERT_NE(engineCreateNextAnimationControl(E(), iSlot, 0.2f), nullptr);
        engineQueueAnimation(E(), iSlot, kMoveWalk, AC_CYCLE, 0.0f, nullptr);
    }
    ASSERT_EQ(engineMovePlayerBy(E(), kMover, 1.0f, 0.0f, 90.0f, 1.0f), 1);
    Move().iMoveMethod = 1;
    const S_AnimationControl* psOld = AC(kMover);
    float fTurned = 0.0f, fMoved = 0.0f;
    for (int k = 0; k < 4 && AC(kMover) == psOld; ++k) {
        fTurned = Move().fMoveTurnDone;
        fMoved = Move().vMoveDone.x;
        Update(kMoveFrame);
    }
    ASSERT_NE(AC(kMover), psOld);
    ASSERT_GT(fTurned, 0.0f);
    EXPECT_EQ(Move().iMoveMode, -1);
    EXPECT_NEAR(AC(kMover)->pCurrent->fStartAngle, fTurned, 1e-3f);
    ExpectGap(Root(kMover), Root(kTwin), fMoved, 0.0f, 1e-4f, "changed over");
    ExpectTurnedBy(fTurned);
}

}  // namespace
