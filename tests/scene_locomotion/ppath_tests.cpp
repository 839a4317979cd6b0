// Player path controllers on a scene of generated animations whose root travel the test sets:
// the idle, the repositioning steps, jogs and runs with their cycles, the final turn, starts
// dropped while they play, no replanning for a near target, and the root steered per segment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "tests/scene_locomotion/locomotion_support.h"
#include "tests/scene_pose/pose_support.h"

using namespace scene_pose;

namespace {

constexpr int kSlot = 6;
constexpr float kMetresToEngine = 1.0f / 9.009009f;
constexpr float kPi = 3.14159265f;

// Root travel in metres over one second of each animation the planner may choose.
const std::map<int, float>& Travels()
{
    static const std::map<int, float> s_mTravel = {
        {ANIM_BASIC04A, 0.0f}, {ANIM_BASIC04B, 0.0f},     {ANIM_BASIC60, 0.0f},  {ANIM_BASIC61, 0.0f},
        {ANIM_REPOSB2, 0.8f},  {ANIM_REPOSF3, 0.9f},      {ANIM_REPOSL2, 0.8f},  {ANIM_REPOSR2, 0.8f},
        {ANIM_BASIC06, 1.0f},  {ANIM_BASIC07, 1.5f},      {ANIM_BASIC08, 0.5f},  {ANIM_BASIC10, 1.0f},
        {ANIM_BASIC11, 1.5f},  {ANIM_BASIC12, 0.5f},      {ANIM_BASIC13, 3.0f},  {ANIM_BASIC14, 3.0f},
        {ANIM_BASIC16, 2.0f},  {ANIM_BASIC17_USER, 2.0f}, {ANIM_BASIC24, 1.0f},  {ANIM_BASIC25, 1.5f},
        {ANIM_BASIC26, 2.0f},
    };
    return s_mTravel;
}

// The walk's pose with its root carried straight along z over the second.
KeyFn TravelKey(float fMetres)
{
    return [fMetres](int iNode, int iFrame) {
        NodeKey k = WalkKey(iNode, 0);
        if (iNode == 0)
            k.vTranslation = RwV3d{0.0f, 0.1f, fMetres * kMetresToEngine * static_cast<float>(iFrame) / 30.0f};
        return k;
    };
}

class PPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_world.Start());
        for (const auto& [iAnim, fTravel] : Travels())
            ASSERT_NE(m_world.Add(iAnim, 1.0f, TravelKey(fTravel)), nullptr) << iAnim;
        PathInit(&m_sPath, TestPathGroup(100.0f, 100.0f), 0.4f, &m_vAnchor);
        // Standing idle away from the origin, where no target was ever set.
        PathStart(&m_sPath, 1.0f, &kBase, "test", 1);
        const RwV3d vScene = {kBase.x * kMetresToEngine, 0.0f, kBase.z * kMetresToEngine};
        m_world.Engine()->EnginePlayers[kSlot].mRoot.pos = vScene;
        ASSERT_NE(engineResetAnimationControl(m_world.Engine(), kSlot), nullptr);
        engineQueueAnimation(m_world.Engine(), kSlot, ANIM_BASIC04B, AC_CYCLE, 0.0f, &vScene);
        PPathInit(&m_sPPath, &m_sPath, kSlot, 8.0f, 4.0f, 0.0f);
    }
    void TearDown() override { m_world.Stop(); }
    // A fresh scene for the next case of a table.
    void Reset()
    {
        TearDown();
        SetUp();
    }

    // A point d metres from where the player stands at heading h (heading = atan2(z, -x)).
    static RwV3d At(float d, float h) { return RwV3d{kBase.x - d * std::cos(h), 0.0f, kBase.z + d * std::sin(h)}; }
    static constexpr RwV3d kBase = {10.0f, 0.0f, 5.0f};

    std::vector<int> Plan() const { return {m_sPPath.aiPlan, m_sPPath.aiPlan + m_sPPath.iPlanCount}; }
    std::vector<const S_AnimationControlItem*> Queue() const
    {
        std::vector<const S_AnimationControlItem*> a;
        const S_AnimationControl* psControl = engineGetPlayerAnimationControl(kSlot);
        for (const S_AnimationControlItem* p = psControl != nullptr ? psControl->pFirst : nullptr; p != nullptr;
             p = p->pNext)
            a.push_back(p);
        return a;
    }

    SceneWorld m_world;
    S_Path m_sPath{};
    RwV3d m_vAnchor{0.0f, 0.0f, 0.0f};
    S_PPath m_sPPath{};
};

TEST_F(PPathTest, InitialisesWithDefaults)
{
    EXPECT_EQ(m_sPPath.iIdleAnim, ANIM_BASIC04B);
    EXPECT_EQ(m_sPPath.iMode, 1);
    EXPECT_EQ(m_sPPath.fCountdown, -1.0f);
    EXPECT_EQ(m_sPPath.pfnPlanner, &PathGetToPosDumb);
    EXPECT_EQ(m_sPPath.fCycleScale, 1.0f);
    EXPECT_EQ(m_sPPath.ppControl, &m_world.Engine()->EnginePlayers[kSlot].pAC);
    EXPECT_EQ(m_sPPath.fWordA, 8.0f);
}

TEST_F(PPathTest, ShortMovesPlanTheIdleOrRepositioningSteps)
{
    struct Case {
        float d, h;
        std::vector<int> aPlan;
    };
    const int I = ANIM_BASIC04B;
    const Case aCases[] = {
        {0.2f, 0.0f, {I, I}},
        {1.0f, 0.0f, {ANIM_REPOSF3, I}},
        {2.0f, 0.0f, {ANIM_REPOSF3, ANIM_REPOSF3, I}},
        {1.0f, kPi * 0.5f, {ANIM_REPOSL2, I}},
        {2.0f, -kPi * 0.5f, {ANIM_REPOSR2, ANIM_REPOSR2, I}},
        {1.0f, kPi, {ANIM_REPOSB2, I}},
    };
    for (const Case& c : aCases) {
        Reset();
        const RwV3d vTarget = At(c.d, c.h);
        PPathGo(&m_sPPath, &vTarget, 1.0f);
        EXPECT_EQ(Plan(), c.aPlan) << c.d << " at " << c.h;
        // Everything planned is queued, the last item cycling the idle.
        const auto aQueue = Queue();
        ASSERT_EQ(aQueue.size(), c.aPlan.size());
        EXPECT_TRUE(aQueue.back()->uFlags & AC_CYCLE);
        EXPECT_TRUE(aQueue.front()->uFlags & AC_PLAY);
        EXPECT_EQ(m_sPPath.iTimelineCount, 1);
        EXPECT_FLOAT_EQ(m_sPPath.asTimeline[0].fEnd, static_cast<float>(c.aPlan.size() - 1));
    }
}

TEST_F(PPathTest, ALongRunToTheSideHasStartCyclesAndStop)
{
    // Start 3 m and stop 2 m: cycles of 2 m until d < (n + 0.5) x 2 + 5, so 8 for 20 m.
    for (const float fSide : {-1.0f, 1.0f}) {
        Reset();
        const RwV3d vTarget = At(20.0f, fSide * kPi * 0.5f);
        PPathGo(&m_sPPath, &vTarget, 1.0f);
        std::vector<int> aExpected = {ANIM_BASIC14};
        aExpected.insert(aExpected.end(), 8, ANIM_BASIC16);
        aExpected.push_back(ANIM_BASIC26);
        aExpected.push_back(ANIM_BASIC04B);
        EXPECT_EQ(Plan(), aExpected) << fSide;
        const auto aQueue = Queue();
        ASSERT_EQ(aQueue.size(), aExpected.size());
        // Mirrored when the target lies at a positive angle; the turn goes with the second item
        // and comes back with the stop.
        const bool bMirror = fSide > 0.0f;
        for (size_t i = 0; i + 1 < aQueue.size(); ++i)
            EXPECT_EQ((aQueue[i]->uFlags & ASS_MIRROR) != 0, bMirror) << i;
        EXPECT_NEAR(aQueue[0]->fStartAngle, 0.0f, 1e-3f);
        EXPECT_NEAR(aQueue[1]->fStartAngle, fSide * 90.0f, 1e-3f);
        EXPECT_NEAR(aQueue[8]->fStartAngle, fSide * 90.0f, 1e-3f);
        EXPECT_NEAR(aQueue[9]->fStartAngle, 0.0f, 1e-3f);
        EXPECT_NEAR(aQueue.back()->fStartAngle, 0.0f, 1e-3f);
        // The plan began where the path stands, in engine units.
        EXPECT_NEAR(aQueue[0]->vStartPos.x, kBase.x * 0.111f, 1e-5f);
        EXPECT_NEAR(aQueue[0]->vStartPos.z, kBase.z * 0.111f, 1e-5f);
    }
}

TEST_F(PPathTest, GaitsByDistanceDirectionAndMode)
{
    struct Case {
        float d, h;
        int iMode;
        std::vector<int> aHead;   // the plan's first animations
        int iStop;                // the last before the final turn
    };
    const Case aCases[] = {
        // Jogs below 6.24 m: ahead 1 + 1.5 n + 0.5 covers 5 m after 2 cycles (d < 2.5 x 1.5 + 1.5).
        {5.0f, 0.0f, 1, {ANIM_BASIC06, ANIM_BASIC07, ANIM_BASIC07, ANIM_BASIC08}, ANIM_BASIC08},
        {5.0f, kPi * 0.5f, 1, {ANIM_BASIC24, ANIM_BASIC25}, ANIM_BASIC26},
        {5.0f, kPi, 1, {ANIM_BASIC10, ANIM_BASIC11}, ANIM_BASIC04A},
        // A run ahead beyond it; mode 2 jogs any distance.
        {12.0f, 0.0f, 1, {ANIM_BASIC13, ANIM_BASIC16}, ANIM_BASIC17_USER},
        {12.0f, 0.0f, 2, {ANIM_BASIC06, ANIM_BASIC07}, ANIM_BASIC08},
        {12.0f, kPi, 1, {ANIM_BASIC10, ANIM_BASIC11}, ANIM_BASIC04A},
    };
    for (const Case& c : aCases) {
        Reset();
        m_sPPath.iMode = c.iMode;
        const RwV3d vTarget = At(c.d, c.h);
        PPathGo(&m_sPPath, &vTarget, 1.0f);
        const std::vector<int> aPlan = Plan();
        ASSERT_GE(aPlan.size(), c.aHead.size() + 1) << c.d << " " << c.h;
        EXPECT_EQ(std::vector<int>(aPlan.begin(), aPlan.begin() + c.aHead.size()), c.aHead) << c.d << " " << c.h;
        EXPECT_EQ(aPlan[aPlan.size() - 2], c.iStop) << c.d << " " << c.h;
        EXPECT_EQ(aPlan.back(), ANIM_BASIC04B);
    }
}

// A planner that keeps the old path: the target becomes where the path ends, and the
// countdown is primed.
int KeepPathPlanner(S_Path*, const RwV3d*, float) { return 0; }

TEST_F(PPathTest, APlannerKeepingItsPathPrimesTheCountdown)
{
    m_sPPath.pfnPlanner = KeepPathPlanner;
    const RwV3d vTarget = At(20.0f, 0.0f);
    PPathGo(&m_sPPath, &vTarget, 1.0f);
    EXPECT_EQ(m_sPPath.fCountdown, 1.0f);
    EXPECT_NEAR(m_sPPath.vTarget.x, kBase.x, 1e-4f);
    EXPECT_EQ(Plan(), std::vector<int>{ANIM_BASIC04B});
}

TEST_F(PPathTest, AStartAlreadyPlayingIsNotBegunAgain)
{
    // Already in the run cycle: the plan opens with it, turned by the start heading and turn.
    const RwV3d vOrigin = {kBase.x * kMetresToEngine, 0.0f, kBase.z * kMetresToEngine};
    engineResetAnimationControl(m_world.Engine(), kSlot);
    engineQueueAnimation(m_world.Engine(), kSlot, ANIM_BASIC16, AC_CYCLE, 0.0f, &vOrigin);
    m_sPPath.fFacing = 0.5f;
    const RwV3d vTarget = At(20.0f, 0.5f - kPi * 0.5f);
    PPathGo(&m_sPPath, &vTarget, 1.0f);
    const std::vector<int> aPlan = Plan();
    ASSERT_GE(aPlan.size(), 2u);
    EXPECT_EQ(aPlan[0], ANIM_BASIC16);
    EXPECT_EQ(std::count(aPlan.begin(), aPlan.end(), ANIM_BASIC14), 0);
    const auto aQueue = Queue();
    EXPECT_NEAR(aQueue[0]->fStartAngle, (0.5f - kPi * 0.5f) * 57.295776f, 1e-2f);
}

TEST_F(PPathTest, ANearTargetKeepsThePlanButSetsTheSpeed)
{
    const RwV3d vTarget = At(20.0f, 0.0f);
    PPathGo(&m_sPPath, &vTarget, 1.0f);
    const std::vector<int> aPlan = Plan();
    const S_AnimationControl* psControl = engineGetPlayerAnimationControl(kSlot);
    const RwV3d vNear = {vTarget.x + 0.3f, 0.0f, vTarget.z - 0.3f};
    PPathGo(&m_sPPath, &vNear, 1.7f);
    EXPECT_EQ(engineGetPlayerAnimationControl(kSlot), psControl);
    EXPECT_EQ(Plan(), aPlan);
    EXPECT_EQ(m_sPPath.vTarget.x, vTarget.x);
    EXPECT_FLOAT_EQ(psControl->fSpeed, 1.7f);
    // Beyond 0.5 m it plans again.
    engineUpdateAnimationControlAC(m_world.Engine(), kSlot, 0.3f);
    ASSERT_GT(engineGetPlayerAnimationControl(kSlot)->fTime, 0.0f);
    const RwV3d vFar = {vTarget.x + 0.6f, 0.0f, vTarget.z};
    PPathGo(&m_sPPath, &vFar, 1.0f);
    EXPECT_EQ(m_sPPath.vTarget.x, vFar.x);
    EXPECT_EQ(engineGetPlayerAnimationControl(kSlot)->fTime, 0.0f);
}

TEST_F(PPathTest, ThePlanNeverExceedsItsLimit)
{
    // A cycle that covers no ground would repeat for ever: the plan stops at 44.
    m_sPPath.fCycleScale = 0.0f;
    const RwV3d vTarget = At(40.0f, 0.0f);
    PPathGo(&m_sPPath, &vTarget, 1.0f);
    EXPECT_EQ(m_sPPath.iPlanCount, kPPathPlanMax);
    EXPECT_EQ(Queue().size(), static_cast<size_t>(kPPathPlanMax));
}

TEST_F(PPathTest, TheRootIsSteeredToTheSegmentEnd)
{
    const RwV3d vTarget = At(20.0f, 0.0f);
    PPathGo(&m_sPPath, &vTarget, 1.0f);
    ASSERT_EQ(m_sPPath.iTimelineCount, 1);
    const S_PPathTimeline& r = m_sPPath.asTimeline[0];
    EXPECT_EQ(r.fStart, 0.0f);
    EXPECT_FLOAT_EQ(r.fEnd, static_cast<float>(m_sPPath.iPlanCount - 1));
    EXPECT_EQ(r.fEndX, vTarget.x);
    PPathUpdate(&m_sPPath, 0.02f);
    EXPECT_EQ(m_sPPath.iTimelineCursor, 1);
    const S_AnimationControl* psControl = engineGetPlayerAnimationControl(kSlot);
    ASSERT_NE(psControl, nullptr);
    EXPECT_EQ(psControl->sMove.iMoveMode, 1);
    EXPECT_NEAR(psControl->sMove.fMoveTime, r.fEnd - r.fStart, 1e-4f);
    EXPECT_NEAR(m_sPPath.fClock, 0.02f, 1e-6f);
    EXPECT_NEAR(m_sPPath.fCountdown, -1.02f, 1e-6f);
    // Nothing more to steer.
    PPathUpdate(&m_sPPath, 0.02f);
    EXPECT_EQ(m_sPPath.iTimelineCursor, 1);
}

TEST_F(PPathTest, ASlotWithoutAControllerQueuesNothing)
{
    engineDestroyAnimationControl(m_world.Engine(), kSlot);
    ASSERT_EQ(engineGetPlayerAnimationControl(kSlot), nullptr);
    const RwV3d vTarget = At(2.0f, 0.0f);
    PPathGo(&m_sPPath, &vTarget, 1.0f);
    EXPECT_EQ(Plan(), (std::vector<int>{ANIM_REPOSF3, ANIM_REPOSF3, ANIM_BASIC04B}));
    EXPECT_EQ(engineGetPlayerAnimationControl(kSlot), nullptr);
    PPathUpdate(&m_sPPath, 0.02f);   // steers nobody
    // A controller of no path, or no target, is left alone.
    PPathGo(nullptr, &vTarget, 1.0f);
    PPathGo(&m_sPPath, nullptr, 1.0f);
    PPathUpdate(nullptr, 0.02f);
}

}  // namespace
