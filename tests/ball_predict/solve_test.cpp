// The launch-velocity solver: worked values, arcs that really reach their targets when the
// ball is stepped, and targets it cannot reach.
#include <cmath>

#include "tests/ball_predict/standins.h"

namespace {

constexpr float kDegrees = 57.29578f;

// Steps a copy of the ball launched from the start with the velocity until it has covered
// the horizontal distance to the target; the height there (linearly between substeps).
float HeightAtTarget(S_Ball* psBall, const RwV3d& vStart, const RwV3d& vTarget, const RwV3d& vVel)
{
    psBall->vPos = vStart;
    psBall->vVel = vVel;
    psBall->uFlags = BALL_STATE_FLYING;
    psBall->bPrediction = 1;   // nothing in the way
    const float fDistance = std::hypot(vTarget.x - vStart.x, vTarget.z - vStart.z);
    float fCovered = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const RwV3d vBefore = psBall->vPos;
        const float fBefore = fCovered;
        BallStep(psBall, 0.001f);
        fCovered = std::hypot(psBall->vPos.x - vStart.x, psBall->vPos.z - vStart.z);
        if (fCovered >= fDistance) {
            const float h = (fDistance - fBefore) / (fCovered - fBefore);
            return vBefore.y + (psBall->vPos.y - vBefore.y) * h;
        }
    }
    return NAN;
}

}  // namespace

TEST(BallSolve, WorkedExampleLaunchesSlightlyUpwards)
{
    const RwV3d vStart = {0, 2, 0};
    const RwV3d vTarget = {0, 0, 20};
    RwV3d v;
    ASSERT_EQ(BallSolveLaunchVelocity(&vTarget, &vStart, 30.0f, &v), 0);
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.y, 0.267f, 0.003f);
    EXPECT_NEAR(v.z, 29.999f, 0.002f);
    EXPECT_NEAR(std::asin(v.y / 30.0f) * kDegrees, 0.51f, 0.01f);
}

TEST_F(BallPredictTest, SolvedArcsReachTheirTargets)
{
    struct Case {
        const char* pszName;
        RwV3d vStart;
        RwV3d vTarget;
        float fSpeed;
        bool bDownwards;   // the target lies below the flat line
    } cases[] = {
        {"a delivery to a length", {0.4f, 2.2f, -9.5f}, {0.1f, 0.3f, 6.0f}, 38.0f, true},
        {"the example raised clear of the turf", {0, 2.5f, 0}, {0, 0.5f, 20}, 30.0f, false},
        {"a throw uphill on a diagonal", {-30, 0.5f, 40}, {0.3f, 2.0f, 10.06f}, 25.0f, false},
        {"a throw along -x", {50, 1.8f, -3}, {8, 0.7f, 2}, 25.0f, false},
        {"close to the longest reach", {0, 1, 0}, {9.5f, 1, 0}, 10.0f, false},
        {"steeply down", {0, 10, 0}, {0, 0.3f, 5}, 20.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        RwV3d v;
        ASSERT_EQ(BallSolveLaunchVelocity(&c.vTarget, &c.vStart, c.fSpeed, &v), 0);
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), c.fSpeed, c.fSpeed * 2e-3f);
        // Heading straight at the target.
        const float fCross = v.x * (c.vTarget.z - c.vStart.z) - v.z * (c.vTarget.x - c.vStart.x);
        EXPECT_NEAR(fCross, 0.0f, 1e-2f);
        EXPECT_GT(v.x * (c.vTarget.x - c.vStart.x) + v.z * (c.vTarget.z - c.vStart.z), 0.0f);
        EXPECT_EQ(v.y < 0.0f, c.bDownwards);
        EXPECT_NEAR(HeightAtTarget(ball, c.vStart, c.vTarget, v), c.vTarget.y, 0.03f);
    }
}

TEST(BallSolve, TakesTheFlatterOfTheTwoArcs)
{
    // 9.5 m on the level at 10 m/s: the arcs leave at about 35 and 55 degrees.
    const RwV3d vStart = {0, 1, 0};
    const RwV3d vTarget = {9.5f, 1, 0};
    RwV3d v;
    ASSERT_EQ(BallSolveLaunchVelocity(&vTarget, &vStart, 10.0f, &v), 0);
    const float fAngle = std::atan2(v.y, v.x) * kDegrees;
    EXPECT_NEAR(fAngle, 0.5f * std::asin(9.5f * 9.8f / 100.0f) * kDegrees, 0.3f);
    EXPECT_LT(fAngle, 45.0f);
}

TEST(BallSolve, UnreachableOrDegenerateTargetsFailWithAStillBall)
{
    struct Case {
        const char* pszName;
        RwV3d vStart;
        RwV3d vTarget;
        float fSpeed;
    } cases[] = {
        {"20 m on the level at 10 m/s", {0, 0, 0}, {20, 0, 0}, 10.0f},
        {"far up a stand", {0, 1, 0}, {0, 30, 20}, 15.0f},
        {"0.00005 m away", {1, 1, 1}, {1.00005f, 0, 1}, 100.0f},
        {"straight above", {3, 1, 3}, {3, 9, 3}, 30.0f},
        {"no speed", {0, 1, 0}, {5, 1, 0}, 0.00005f},
        {"negative speed", {0, 1, 0}, {5, 1, 0}, -20.0f},
        {"speed not a number", {0, 1, 0}, {5, 1, 0}, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        RwV3d v = {7, 7, 7};
        EXPECT_EQ(BallSolveLaunchVelocity(&c.vTarget, &c.vStart, c.fSpeed, &v), 1);
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_EQ(v.z, 0.0f);
    }
}
