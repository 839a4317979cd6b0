// The head turning toward the ball: no turn out of range, the first frame's damped turn, the
// behind values and the limit around the body, the height cap of the ball, the damping of
// the umpires and its restart, angle clamping, and a neck without length.
#include <gtest/gtest.h>

#include <cmath>

#include "lib/scene/pose/pose_local.h"
#include "tests/scene_pose/pose_support.h"

using namespace scene_pose;

namespace {

// A player standing at the origin facing heading 0 (along -x): the root turned so its y
// axis lies along -x, the head hanging from the neck so that the turn axis is upright.
class LookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_world.Start());
        ASSERT_EQ(PlayerBoneGetParent(6), 5);
        for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
            for (int i = 0; i < kNodes; ++i) {
                RpHAnimInterpFrame* p = m_world.Node(iSlot, i);
                p->rotation = i == 0 ? AxisQuat(0, 0, 1, 90.0f) : RtQuat{{0, 0, 0}, 1.0f};
                p->translation = i == 0 ? RwV3d{0, 0.1f, 0} : (i == 6 ? RwV3d{-0.03f, 0.03f, 0} : RwV3d{0, 0.03f, 0});
            }
            PoseUpdateSkeleton(m_world.Engine(), iSlot);
        }
    }
    void TearDown() override { m_world.Stop(); }

    RwV3d Head(int iSlot) { return m_world.Matrices(iSlot)[6].pos; }
    float HeadHeading(int iSlot)
    {
        const RwV3d v = m_world.Matrices(iSlot)[6].up;
        return std::atan2(v.z, -v.x) * 57.29578f;
    }
    // The ball (metres) at a distance and heading from the head, on the ground.
    void BallAt(int iSlot, float fMetres, float fHeading, float fHeight = 0.0f)
    {
        const RwV3d h = Head(iSlot);
        const float r = fHeading / 57.29578f;
        m_world.Engine()->Ball.vPos = {h.x / 0.111f - fMetres * std::cos(r), fHeight, h.z / 0.111f + fMetres * std::sin(r)};
    }
    // The slot's memory of its last turn back to none (a look at a ball out of range), and
    // the head straight again.
    void Forget(int iSlot)
    {
        BallAt(iSlot, 100.0f, 0.0f);
        enginePlayerLookAtBall(m_world.Engine(), iSlot);
        m_world.Node(iSlot, 6)->rotation = RtQuat{{0, 0, 0}, 1.0f};
        PoseUpdateSkeleton(m_world.Engine(), iSlot);
    }
    SceneWorld m_world;
};

TEST_F(LookTest, FirstFrameTurnsByDistanceAndRole)
{
    struct {
        int iSlot;
        float fMetres;
        float fHeading;
        float fTurn;
    } const acCases[] = {
        {5, 30.0f, 40.0f, 0.0f},         // beyond the far front distance
        {5, 0.5f, 40.0f, 0.0f},          // nearer than the near distance
        {5, 7.5f, 40.0f, 22.222f},       // full weight, 40 damped by 1 - 40/90
        {5, 7.5f, -40.0f, -22.222f},
        {13, 7.5f, 40.0f, 4.0f},         // an umpire damps by 1 - 40/30, held at 0.1
        {1, 12.5f, 40.0f, 30.0f * (1.0f - 30.0f / 90.0f)},  // the striker's step is at most 30
        {0, 12.5f, 40.0f, 15.0f * (1.0f - 15.0f / 90.0f)},  // the bowler's 15
    };
    for (const auto& c : acCases) {
        Forget(c.iSlot);
        const float fBefore = HeadHeading(c.iSlot);
        BallAt(c.iSlot, c.fMetres, c.fHeading);
        enginePlayerLookAtBall(m_world.Engine(), c.iSlot);
        EXPECT_NEAR(AngleWrapDegrees(HeadHeading(c.iSlot) - fBefore), c.fTurn, 0.05f)
            << c.iSlot << " " << c.fMetres << " " << c.fHeading;
    }
}

TEST_F(LookTest, BallBehindUsesTheBehindValuesAndStaysWithinTheBody)
{
    const int iSlot = 2;
    Forget(iSlot);
    BallAt(iSlot, 2.0f, 175.0f);  // at the behind peak: full weight
    enginePlayerLookAtBall(m_world.Engine(), iSlot);
    // The aim is held at 90 from the body: 90 limited to 45, damped by half.
    EXPECT_NEAR(HeadHeading(iSlot), 22.5f, 0.05f);
    for (int k = 0; k < 40; ++k) {
        enginePlayerLookAtBall(m_world.Engine(), iSlot);
        ASSERT_LE(HeadHeading(iSlot), 90.05f) << k;
    }
    EXPECT_NEAR(HeadHeading(iSlot), 90.0f, 0.5f);
    // The same distance in front weighs less: the front values' peak is further out.
    Forget(3);
    BallAt(3, 2.0f, 5.0f);
    enginePlayerLookAtBall(m_world.Engine(), 3);
    const float w = std::sqrt((0.222f - 0.111f) / (0.8325f - 0.111f));
    EXPECT_NEAR(HeadHeading(3), 5.0f * w * (1.0f - 5.0f * w / 90.0f), 0.05f);
}

TEST_F(LookTest, ABallAboveIsAimedAtNoHigherThanTheCap)
{
    const int iSlot = 7;
    RtQuat aq[2];
    const float afHeights[2] = {0.1f / 0.111f, 40.0f};
    for (int i = 0; i < 2; ++i) {
        Forget(iSlot);
        BallAt(iSlot, 7.5f, 20.0f, afHeights[i]);
        enginePlayerLookAtBall(m_world.Engine(), iSlot);
        aq[i] = m_world.Node(iSlot, 6)->rotation;
    }
    EXPECT_NEAR(aq[0].imag.x, aq[1].imag.x, 1e-5f);
    EXPECT_NEAR(aq[0].imag.y, aq[1].imag.y, 1e-5f);
    EXPECT_NEAR(aq[0].imag.z, aq[1].imag.z, 1e-5f);
    EXPECT_NEAR(aq[0].real, aq[1].real, 1e-5f);
}

// The last turn damps the next one until a restart (a new match's team) forgets it.
TEST_F(LookTest, ARestartForgetsTheLastTurn)
{
    const int iSlot = 5;
    auto TurnFromStraight = [&] {
        m_world.Node(iSlot, 6)->rotation = RtQuat{{0, 0, 0}, 1.0f};
        PoseUpdateSkeleton(m_world.Engine(), iSlot);
        const float fBefore = HeadHeading(iSlot);
        BallAt(iSlot, 7.5f, 40.0f);
        enginePlayerLookAtBall(m_world.Engine(), iSlot);
        return AngleWrapDegrees(HeadHeading(iSlot) - fBefore);
    };
    Forget(iSlot);
    EXPECT_NEAR(TurnFromStraight(), 22.222f, 0.05f);
    // Remembering 22.2: 40 damped by 1 - 17.8/90.
    EXPECT_NEAR(TurnFromStraight(), 40.0f * (1.0f - (40.0f - 22.222f) / 90.0f), 0.05f);
    engineHeadLookRestart();
    EXPECT_NEAR(TurnFromStraight(), 22.222f, 0.05f);
}

TEST_F(LookTest, NoTurnWithoutANeckOrASkeleton)
{
    const int iSlot = 9;
    Forget(iSlot);
    m_world.Node(iSlot, 6)->translation = m_world.Node(iSlot, 5)->translation;
    const RtQuat qBefore = m_world.Node(iSlot, 6)->rotation;
    const RwV3d vTarget = {-0.8f, 0.0f, 0.5f};
    EXPECT_EQ(engineHeadLook(m_world.Engine(), iSlot, &vTarget, 0.111f, 0.111f, 0.222f, 0.8325f, 0.2997f, 2.22f, 90, 45), 0);
    const RtQuat q = m_world.Node(iSlot, 6)->rotation;
    EXPECT_EQ(std::memcmp(&q, &qBefore, sizeof(q)), 0);
    EXPECT_FALSE(std::isnan(q.real));
    for (int iBad : {-1, 15})
        EXPECT_EQ(engineHeadLook(m_world.Engine(), iBad, &vTarget, 0.1f, 0.1f, 0.2f, 0.8f, 0.3f, 2.2f, 90, 45), -1);
    enginePlayerLookAtBall(m_world.Engine(), 15);  // nothing to turn
    enginePlayerLookAtBall(nullptr, 3);
}

TEST(LookAngles, ClampAroundACentre)
{
    struct {
        float a, c, lo, hi, fOut;
    } const acCases[] = {
        {100, 0, -90, 90, 90},     {-100, 0, -90, 90, -90},   {45, 0, -90, 90, 45},
        {-170, 170, -30, 30, -170}, {120, 170, -30, 30, 140},  {0, 170, -30, 30, 140},
        {170, -170, -10, 10, 180},  {-90, 180, -90, 90, -90},
    };
    for (const auto& c : acCases)
        EXPECT_NEAR(engineClampAngleAround(c.a, c.c, c.lo, c.hi), c.fOut, 1e-3f) << c.a << " " << c.c;
}

}  // namespace
