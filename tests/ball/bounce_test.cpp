// The bounce response and its surface rows, the in-flight swing, the drawn ball's hop,
// predictions on copies, and the scripted throw and path following.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/plugin/random/random.h"
#include "tests/ball/ball_test_support.h"

namespace {

S_BallSurface Row(float fHardness, float fVelToSpin, float fSpinToVel, float fVelocityReduce,
                  float fSpinReduce, float fHorizontalMin)
{
    S_BallSurface s = {};
    s.vNormal = {0, 1, 0};
    s.fHardness = fHardness;
    s.fVelToSpin = fVelToSpin;
    s.fSpinToVel = fSpinToVel;
    s.fVelocityReduce = fVelocityReduce;
    s.fSpinReduce = fSpinReduce;
    s.fHorizontalBounceMin = fHorizontalMin;
    return s;
}

}  // namespace

// Worked examples of a contact. The engine's table roots round to 11 bits, so speeds are
// compared to a few parts in ten thousand.
TEST_F(BallTest, BounceResponseTable)
{
    const float kKeep = 1.0f - 0.626657f * 0.2f;   // tangential share kept with friction 0.2
    const S_BallSurface delivery = ball->asSurface[BALL_SURFACE_DELIVERY];
    const S_BallSurface after = ball->asSurface[BALL_SURFACE_AFTER_CONTACT];
    // Friction that keeps exactly 0.6 of the tangential speed, for the horizontal minimum.
    const float kFriction06 = 0.4f / 0.626657f;
    struct Case {
        const char* pszName;
        S_BallSurface row;
        uint32_t uFlags;
        float fDt;
        RwV3d vIn;
        RwV3d vOut;
        float fTolerance;
    } cases[] = {
        {"straight down on the delivery row", delivery, BALL_STATE_FLYING, 0.02f, {0, -5, 0},
         {0, 0.7f * 4.99f, 0}, 0.002f},
        {"3 across, 4 down on the delivery row", delivery, BALL_STATE_FLYING, 0.02f, {3, -4, 0},
         {2.994f * kKeep, 0.7f * 3.992f, 0}, 0.002f},
        {"4 along, 3 down on the after-contact row", after, BALL_STATE_FLYING, 0.02f, {0, -3, 4},
         {0, 0.3f * 2.994f, 3.992f * kKeep}, 0.002f},
        {"horizontal minimum 0.8 lifts 6 m/s to 8", Row(0.5f, kFriction06, 0, 0, 0, 0.8f), BALL_STATE_FLYING,
         0.02f, {10, -3, 0}, {8, 1.5f, 0}, 0.01f},
        {"horizontal minimum 0 never rescales", Row(0.5f, kFriction06, 0, 0, 0, 0.0f), BALL_STATE_FLYING, 0.02f,
         {10, -3, 0}, {6, 1.5f, 0}, 0.01f},
        {"slow fall keeps the reduced horizontal speed", Row(0.5f, kFriction06, 0, 0, 0, 0.8f),
         BALL_STATE_FLYING, 0.02f, {10, -0.4f, 0}, {6, 0.2f, 0}, 0.01f},
        {"rolling contact loses dt x 50 of the speed loss", Row(0, 0, 0, 0.01f, 0, 0), BALL_STATE_ROLLING,
         0.01f, {2, -0.05f, 0}, {2 - 0.005f, 0, 0}, 0.002f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        BallReset(ball);
        ball->uFlags = c.uFlags;
        ball->vVel = c.vIn;
        BallBounceResponse(ball, &c.row, c.fDt);
        EXPECT_NEAR(ball->vVel.x, c.vOut.x, c.fTolerance);
        EXPECT_NEAR(ball->vVel.y, c.vOut.y, c.fTolerance);
        EXPECT_NEAR(ball->vVel.z, c.vOut.z, c.fTolerance);
    }
}

// The acceptance figure: a delivery landing at -5 leaves at about +3.5.
TEST_F(BallTest, DeliveryLandingAtMinusFiveLeavesAtThreePointFive)
{
    ball->vVel = {0, -5, 0};
    BallBounceResponse(ball, ball->psSurface, 0.02f);
    EXPECT_NEAR(ball->vVel.y, 3.5f, 0.01f);
    EXPECT_LT(ball->vVel.y, 3.5f);
}

TEST_F(BallTest, TopspinKicksTheBallOnAndLosesItsShare)
{
    ball->vVel = {0, -5, 0};
    ball->vSpinAxis = {1, 0, 0};
    ball->fSpin = 20.0f;
    BallBounceResponse(ball, ball->psSurface, 0.02f);
    // k = (n x a) |sin| w r (-0.626657 x 0.15) = (0, 0, -1) x 20 x r x -0.094.
    const float fKick = 20.0f * 0.0542793f * 0.626657f * 0.15f;
    EXPECT_NEAR(ball->vVel.z, fKick, 0.001f);
    EXPECT_NEAR(ball->fSpin, 20.0f * 0.85f - 0.01f, 0.01f);
    EXPECT_NEAR(ball->vSpinAxis.x, 1.0f, 0.001f);
    EXPECT_FLOAT_EQ(ball->fSpinChange, 0.0f);

    // Spin about the normal gives no kick.
    BallReset(ball);
    ball->vVel = {0, -5, 0};
    ball->fSpin = 20.0f;
    BallBounceResponse(ball, ball->psSurface, 0.02f);
    EXPECT_NEAR(ball->vVel.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ball->vVel.z, 0.0f, 1e-5f);
}

TEST_F(BallTest, SkiddingContactSnapsTheAxisToRolling)
{
    ball->uFlags = BALL_STATE_ROLLING;
    ball->vVel = {2, -0.05f, 0};
    ball->vSpinAxis = {0, 1, 0};
    ball->fSpin = 5.0f;
    BallBounceResponse(ball, ball->psSurface, 0.02f);
    // Friction against +x rebuilds spin about -z, and the old rate carries over onto it.
    EXPECT_NEAR(ball->vSpinAxis.z, -1.0f, 0.001f);
    EXPECT_GT(ball->fSpin, 0.0f);
}

TEST_F(BallTest, StillBallContactStaysFinite)
{
    ball->vVel = {0, 0, 0};
    ball->fSpin = 0.0f;
    BallBounceResponse(ball, ball->psSurface, 0.02f);
    EXPECT_EQ(ball->vVel.x, 0.0f);
    EXPECT_EQ(ball->vVel.y, 0.0f);
    EXPECT_FLOAT_EQ(ball->vSpinAxis.x, 1.0f);
    EXPECT_EQ(ball->fSpin, 0.0f);
}

// ---------------------------------------------------------------------------------------
// Swing

namespace {

struct SwingFlight {
    float fHalfOffset = 0.0f;  // sideways offset from the unswung line half-way, signed
    float fLandOffset = 0.0f;  // offset at the first bounce
    float fFlight = 0.0f;
};

SwingFlight FlyWithSwing(S_Ball* psBall, int iMode, float fAmount)
{
    S_Ball sPlain = *psBall;
    sPlain.psSurface = &sPlain.asSurface[0];
    BallStartSwing(psBall, static_cast<int16_t>(iMode), fAmount, nullptr, 0.1f);
    SwingFlight r;
    std::vector<float> afOffsets;
    for (int i = 0; i < 200 && psBall->BounceCounter == 0; ++i) {
        BallStep(psBall, 0.02f);
        BallStep(&sPlain, 0.02f);
        r.fFlight += 0.02f;
        r.fLandOffset = psBall->vPos.x - sPlain.vPos.x;
        afOffsets.push_back(r.fLandOffset);
    }
    if (!afOffsets.empty())
        r.fHalfOffset = afOffsets[afOffsets.size() / 2];
    return r;
}

}  // namespace

TEST_F(BallTest, SwingCurvesOneWayAllTheWayToTheLanding)
{
    // A two-second lob keeps the 0.02 s substeps fine against the flight.
    const RwV3d vStart = {0, 2.2f, -10};
    const RwV3d vVel = {0, 9, 10};
    ball->vPos = vStart;
    ball->vVel = vVel;
    const float A = 0.3f;
    ASSERT_EQ(BallStartSwing(ball, 2, A, nullptr, 0.1f), 1);
    EXPECT_EQ(ball->fSwingReaim, -1.0f);   // no target
    EXPECT_GT(ball->fSwingTime, 2.06f);    // lasts at least to the unswung landing
    EXPECT_FLOAT_EQ(ball->vSwingSide.x, -1.0f);   // (-u.z, 0, u.x)

    BallReset(ball);
    ball->vPos = vStart;
    ball->vVel = vVel;
    const SwingFlight r = FlyWithSwing(ball, 2, A);
    // A steady push: a quarter of the way off at half the flight, and all of it,
    // A x accel x T^2 / 2, at the landing, always on the same side.
    const float fWhole = 0.5f * A * kSwingAccelPerAmount * r.fFlight * r.fFlight;
    EXPECT_NEAR(r.fLandOffset, -fWhole, 0.08f * fWhole);
    EXPECT_NEAR(r.fHalfOffset, 0.25f * r.fLandOffset, 0.05f * fWhole);
    EXPECT_EQ(ball->bSwing, 0);

    // Mode 1 swings the other way.
    BallReset(ball);
    ball->vPos = vStart;
    ball->vVel = vVel;
    EXPECT_NEAR(FlyWithSwing(ball, 1, A).fLandOffset, fWhole, 0.08f * fWhole);
}

TEST_F(BallTest, SwingKeepsTheTargetButDoesNotReaim)
{
    ball->vPos = {0, 2.2f, -17};
    ball->vVel = {0, -1, 32};
    const RwV3d vTarget = {0.3f, ball->fRestHeight, 2.0f};
    ASSERT_EQ(BallStartSwing(ball, 2, 0.6f, &vTarget, 0.1f), 1);
    EXPECT_FLOAT_EQ(ball->fSwingReaim, 0.1f);
    EXPECT_FLOAT_EQ(ball->vSwingTarget.x, 0.3f);
    // The flight only gains the sideways push: along the pitch and in height it keeps to
    // the unswung flight, to the landing, with no turn towards the target.
    S_Ball sPlain = *ball;
    sPlain.psSurface = &sPlain.asSurface[0];
    sPlain.bSwing = 0;
    float fSideSpeed = 0.0f;
    while (ball->bSwing && ball->BounceCounter == 0) {
        BallStep(ball, 0.02f);
        BallStep(&sPlain, 0.02f);
        if (ball->BounceCounter != 0)
            break;
        EXPECT_NEAR(ball->vPos.z, sPlain.vPos.z, 0.01f);
        EXPECT_NEAR(ball->vPos.y, sPlain.vPos.y, 0.01f);
        // Ever faster off the unswung line.
        EXPECT_LT(ball->vVel.x - sPlain.vVel.x, fSideSpeed);
        fSideSpeed = ball->vVel.x - sPlain.vVel.x;
    }
    EXPECT_LT(ball->vPos.x, 0.0f);
}

TEST_F(BallTest, SwingEndsAtTheFirstBounceAndNeedsFreeFlight)
{
    ball->vPos = {0, 1.0f, 0};
    ball->vVel = {0, 0, 20};
    ASSERT_EQ(BallStartSwing(ball, 2, 0.5f, nullptr, 0.0f), 1);
    ball->fSwingTime = 100.0f;   // as if the prediction had said the landing was far away
    while (ball->BounceCounter == 0)
        BallStep(ball, 0.02f);
    EXPECT_EQ(ball->bSwing, 0);

    BallReset(ball);
    ball->uFlags = BALL_FLAG_IN_HAND;
    ball->fSwingAmount = 7.0f;
    EXPECT_EQ(BallStartSwing(ball, 2, 0.5f, nullptr, 0.1f), 0);
    EXPECT_FLOAT_EQ(ball->fSwingAmount, 7.0f);   // untouched
    ball->uFlags = BALL_STATE_FLYING;
    EXPECT_EQ(BallStartSwing(ball, 3, 0.5f, nullptr, 0.1f), 0);   // unknown mode: no swing
}

// ---------------------------------------------------------------------------------------
// The drawn ball's hop

TEST_F(BallTest, RollingBallHopsAndLands)
{
    S_GameEngine* psEngine = theGameEngine();
    RpRandomSeedMT(12345);
    ball->uFlags = BALL_STATE_ROLLING;
    ball->vPos = {0, ball->fRestHeight, 0};
    ball->vVel = {12, 0, 0};
    float fMax = 0.0f;
    int iHopFrames = 0;
    for (int i = 0; i < 2000; ++i) {
        const float h = BallRollBump(psEngine, 1.0f / 60.0f);
        ASSERT_GE(h, 0.0f);
        fMax = std::max(fMax, h);
        iHopFrames += h > 0.0f;
    }
    EXPECT_GT(iHopFrames, 0);
    // A hop starts at no more than 1.1 m/s.
    EXPECT_LE(fMax, 1.1f * 1.1f / (2.0f * 9.8f) + 1e-4f);
}

TEST_F(BallTest, NoHopInTheAirOrWhenFallingOrInReplays)
{
    S_GameEngine* psEngine = theGameEngine();
    RpRandomSeedMT(99);
    struct Case {
        const char* pszName;
        RwV3d vPos;
        RwV3d vVel;
        uint32_t uFlags;
        int bReplay;
        int bPrediction;
    } cases[] = {
        {"in the air", {0, 0.5f, 0}, {12, 0, 0}, BALL_STATE_FLYING, 0, 0},
        {"just above the hop height", {0, 0.0542793f * 1.11f, 0}, {12, 0, 0}, BALL_STATE_FLYING, 0, 0},
        {"falling at 0.3", {0, 0.0542793f, 0}, {12, -0.3f, 0}, BALL_STATE_ROLLING, 0, 0},
        {"during a replay", {0, 0.0542793f, 0}, {12, 0, 0}, BALL_STATE_ROLLING, 1, 0},
        {"a prediction copy", {0, 0.0542793f, 0}, {12, 0, 0}, BALL_STATE_ROLLING, 0, 1},
        {"carried", {0, 0.0542793f, 0}, {12, 0, 0}, BALL_FLAG_IN_HAND, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ball->vPos = c.vPos;
        ball->vVel = c.vVel;
        ball->uFlags = c.uFlags;
        ball->bPrediction = c.bPrediction;
        g_iTestReplayPlaying = c.bReplay;
        for (int i = 0; i < 500; ++i)
            ASSERT_EQ(BallRollBump(psEngine, 1.0f / 60.0f), 0.0f);
    }
}

TEST_F(BallTest, ReplayCutsAHopShort)
{
    S_GameEngine* psEngine = theGameEngine();
    RpRandomSeedMT(7);
    ball->uFlags = BALL_STATE_ROLLING;
    ball->vVel = {12, 0, 0};
    float h = 0.0f;
    for (int i = 0; i < 5000 && h <= 0.0f; ++i)
        h = BallRollBump(psEngine, 1.0f / 60.0f);
    ASSERT_GT(h, 0.0f);
    g_iTestReplayPlaying = 1;
    EXPECT_EQ(BallRollBump(psEngine, 1.0f / 60.0f), 0.0f);
    g_iTestReplayPlaying = 0;
    // The state was reset: the next call starts afresh on the ground.
    EXPECT_EQ(BallRollBump(psEngine, 1.0f / 60.0f), 0.0f);
}

// ---------------------------------------------------------------------------------------
// Predictions

TEST_F(BallTest, PredictionFollowsTheLiveBallExactly)
{
    ball->uFlags = BALL_FLAG_IN_HAND;   // predicted as if just let go
    ball->vPos = {0.3f, 2.1f, -16};
    ball->vVel = {-0.4f, -0.5f, 30};
    ball->fSpin = 15;
    ball->vSpinAxis = {0, 0, 1};
    ball->BounceCounter = 3;
    const S_Ball sBefore = *ball;

    S_BallQuery sQuery = {};
    sQuery.uMode = BALL_QUERY_FIRST_LANDING;
    sQuery.fLimit = 1000.0f;
    S_Ball sOut;
    BallPredictOnCopy(&sOut, ball, BallPredictQuery, &sQuery);
    EXPECT_EQ(ball->uFlags, sBefore.uFlags);
    EXPECT_EQ(ball->BounceCounter, sBefore.BounceCounter);
    EXPECT_EQ(ball->bPrediction, 0);
    EXPECT_EQ(ball->vPos.z, sBefore.vPos.z);
    EXPECT_EQ(ball->vVel.z, sBefore.vVel.z);
    EXPECT_EQ(sOut.bPrediction, 1);
    EXPECT_EQ(sOut.uOptions, BALL_OPTION_FIXED_ORIENT | BALL_OPTION_NO_ACCEL | BALL_OPTION_CONST_SPIN);
    EXPECT_EQ(sOut.psSurface, &sOut.asSurface[BALL_SURFACE_DELIVERY]);
    EXPECT_EQ(sQuery.uResultFlags & 0xffffu, BALL_STATE_BOUNCED);

    // The live ball in the same substeps reaches the same point.
    ball->uFlags = BALL_STATE_FLYING;
    ball->BounceCounter = 0;
    float t = 0.0f;
    while (ball->BounceCounter == 0) {
        BallStep(ball, 0.02f);
        t += 0.02f;
    }
    EXPECT_NEAR(sQuery.fResultTime, t, 1e-4f);
    EXPECT_EQ(sQuery.vResultPos.x, ball->vPos.x);
    EXPECT_EQ(sQuery.vResultPos.y, ball->vPos.y);
    EXPECT_EQ(sQuery.vResultPos.z, ball->vPos.z);
}

TEST_F(BallTest, FastLandingQuery)
{
    struct Case {
        float fHeight;
        float fTime;
    } cases[] = {{0.0542793f + 4.9f, 1.02f}, {0.0542793f, 0.02f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fHeight);
        BallReset(ball);
        ball->vPos.y = c.fHeight;
        S_BallQuery sQuery = {};
        sQuery.uMode = BALL_QUERY_FAST_LANDING;
        S_Ball sOut;
        BallPredictOnCopy(&sOut, ball, BallPredictQuery, &sQuery);
        EXPECT_NEAR(sQuery.fResultTime, c.fTime, 1e-5f);
    }
}

// ---------------------------------------------------------------------------------------
// Scripted motion

TEST_F(BallTest, ThrowPathSlowsAlongTheGroundAndEndsAtTheTarget)
{
    const RwV3d vStart = {0, 0, 0};
    const RwV3d vTarget = {20, 0, 0};
    EXPECT_EQ(BallStartThrowPath(ball, 1.0f, &vStart, &vTarget), 0);
    EXPECT_EQ(ball->uFlags, BALL_FLAG_THROW_PATH);
    // The step places the ball by the time left before it counts down: the step that starts
    // with 0.5 s left puts it at 1 - 0.5^2 = 75% of the way.
    for (int i = 0; i < 26; ++i)
        BallStep(ball, 0.02f);
    EXPECT_NEAR(ball->vPos.x, 15.0f, 0.01f);
    EXPECT_FLOAT_EQ(ball->vPos.y, ball->fRestHeight);
    for (int i = 0; i < 30 && ball->uFlags == BALL_FLAG_THROW_PATH; ++i)
        BallStep(ball, 0.02f);
    EXPECT_EQ(ball->uFlags, BALL_STATE_FLYING);
    EXPECT_NEAR(ball->vPos.x, 20.0f, 0.001f);
    BallStep(ball, 0.02f);
    EXPECT_EQ(ball->uFlags & 0xffffu, BALL_STATE_AT_REST);
}

TEST_F(BallTest, FollowedPathInterpolatesAndHandsBackBeforeItsEnd)
{
    // Binary fractions keep the path clock exact.
    std::vector<S_BallSample> samples(10);
    for (int i = 0; i < 10; ++i)
        samples[i] = {i * 0.125f, {static_cast<float>(i), 1.0f, 0.0f}, {10.0f, 0.0f, static_cast<float>(i)}};
    ball->vPos = {0, 1, 0};
    BallFollowPath(ball, 10, 0.125f, samples.data());
    BallUpdate(ball, [](S_Ball*, float) {}, 0.0625f);   // first frame: path time = one frame
    EXPECT_FLOAT_EQ(ball->vPos.x, 0.5f);
    BallUpdate(ball, [](S_Ball*, float) {}, 0.0625f);
    EXPECT_FLOAT_EQ(ball->vPos.x, 1.0f);
    int iFrames = 0;
    while (ball->psPath != nullptr && iFrames < 100) {
        BallUpdate(ball, [](S_Ball*, float) {}, 0.0625f);
        iFrames++;
    }
    ASSERT_EQ(ball->psPath, nullptr);
    // Followed up to index 8, two before the end: handed back with sample 8's velocity.
    EXPECT_FLOAT_EQ(ball->vVel.z, 8.0f);
    EXPECT_EQ(ball->uFlags, BALL_STATE_FLYING);
    EXPECT_EQ(ball->iHolder, BALL_HOLDER_NONE);
}

TEST_F(BallTest, FollowedPathOutsideTheBoundaryIsReleasedAtOnce)
{
    std::vector<S_BallSample> samples(10);
    for (int i = 0; i < 10; ++i)
        samples[i] = {i * 0.1f, {50.0f + i, 1.0f, 0.0f}, {3.0f, 0.0f, 0.0f}};
    BoundarySetRadii(50.0f, 50.0f);   // margin -1: the inside ends at 49 m
    ball->vPos = {49.5f, 1, 0};
    BallFollowPath(ball, 10, 0.1f, samples.data());
    BallUpdate(ball, [](S_Ball*, float) {}, 0.02f);
    EXPECT_EQ(ball->psPath, nullptr);
    EXPECT_FLOAT_EQ(ball->vVel.x, 3.0f);
    EXPECT_FLOAT_EQ(ball->vPos.x, 49.5f);
}

TEST_F(BallTest, LongFrameNeverReadsPastThePath)
{
    std::vector<S_BallSample> samples(5);
    for (int i = 0; i < 5; ++i)
        samples[i] = {i * 0.1f, {static_cast<float>(i), 1.0f, 0.0f}, {1.0f, 0.0f, static_cast<float>(i)}};
    BallFollowPath(ball, 5, 0.1f, samples.data());
    BallUpdate(ball, [](S_Ball*, float) {}, 0.02f);
    BallUpdate(ball, [](S_Ball*, float) {}, 3.0f);   // the path clock jumps far beyond the last sample
    BallUpdate(ball, [](S_Ball*, float) {}, 0.02f);
    EXPECT_EQ(ball->psPath, nullptr);
    EXPECT_FLOAT_EQ(ball->vVel.z, 4.0f);
}
