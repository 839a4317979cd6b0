// Predictions on copies: sampled paths in slices equal the live ball's real flight, the
// landing and plane-crossing look-ups, the query modes, and the live ball left untouched.
#include <cmath>
#include <cstring>
#include <vector>

#include "tests/ball_predict/standins.h"

namespace {

constexpr int kCount = 930;
constexpr int kSlices = 10;
constexpr float kRate = 50.0f;

// A struck ball: up and away, with some spin, so it flies, bounces and rolls.
void Strike(S_Ball* psBall)
{
    psBall->vPos = {0.2f, 0.9f, 9.0f};
    psBall->vVel = {6.0f, 9.0f, -21.0f};
    psBall->vSpinAxis = {1, 0, 0};
    psBall->fSpin = 40.0f;
    psBall->psSurface = &psBall->asSurface[BALL_SURFACE_AFTER_CONTACT];
    psBall->uFlags = BALL_STATE_FLYING;
}

// All slices of the fielders' long prediction, each continuing from the last one's copy.
std::vector<S_BallSample> PredictAllSlices(const S_Ball* psBall, S_Ball* psEnd)
{
    std::vector<S_BallSample> samples(kCount + 1);
    S_Ball sCopy = *psBall;
    for (int s = 1; s <= kSlices; ++s) {
        S_Ball sNext;
        BallPredictSamples(&sNext, &sCopy, samples.data(), s, kSlices, kCount, kRate);
        sCopy = sNext;
    }
    *psEnd = sCopy;
    return samples;
}

}  // namespace

TEST_F(BallPredictTest, SlicedPredictionEqualsTheRealFlight)
{
    Strike(ball);
    S_Ball sEnd;
    const std::vector<S_BallSample> samples = PredictAllSlices(ball, &sEnd);

    for (int i = 0; i < kCount; ++i)
        ASSERT_FLOAT_EQ(samples[i].fTime, static_cast<float>(i) / kRate) << i;
    EXPECT_LT(samples[kCount].fTime, 0.0f);

    // Sample i holds the ball (i + 1) / 50 s after the start: fly the live ball frame by
    // frame at 50 frames a second and compare.
    bool bBounced = false;
    for (int i = 0; i < kCount; ++i) {
        BallUpdate(ball, nullptr, 1.0f / kRate);
        bBounced = bBounced || ball->BounceCounter > 0;
        ASSERT_NEAR(samples[i].vPos.x, ball->vPos.x, 1e-3f) << i;
        ASSERT_NEAR(samples[i].vPos.y, ball->vPos.y, 1e-3f) << i;
        ASSERT_NEAR(samples[i].vPos.z, ball->vPos.z, 1e-3f) << i;
        ASSERT_NEAR(samples[i].vVel.x, ball->vVel.x, 1e-3f) << i;
        ASSERT_NEAR(samples[i].vVel.y, ball->vVel.y, 1e-3f) << i;
        ASSERT_NEAR(samples[i].vVel.z, ball->vVel.z, 1e-3f) << i;
    }
    EXPECT_TRUE(bBounced);
    // The copy handed back after the last slice stands where the last sample is.
    EXPECT_EQ(sEnd.bPrediction, 1);
    EXPECT_NEAR(sEnd.vPos.x, samples[kCount - 1].vPos.x, 1e-5f);
    EXPECT_NEAR(sEnd.vPos.z, samples[kCount - 1].vPos.z, 1e-5f);
}

TEST_F(BallPredictTest, SlicesCanContinueTheCopyInPlace)
{
    Strike(ball);
    S_Ball sEnd;
    const std::vector<S_BallSample> expected = PredictAllSlices(ball, &sEnd);
    std::vector<S_BallSample> samples(kCount + 1);
    // The saved copy is made as a prediction copy, so its surface pointer is its own.
    S_Ball sCopy;
    BallPredictOnCopy(&sCopy, ball, nullptr, nullptr);
    for (int s = 1; s <= kSlices; ++s)
        BallPredictSamples(&sCopy, &sCopy, samples.data(), s, kSlices, kCount, kRate);
    for (int i = 0; i <= kCount; ++i) {
        ASSERT_EQ(samples[i].fTime, expected[i].fTime) << i;
        ASSERT_EQ(samples[i].vPos.x, expected[i].vPos.x) << i;
        ASSERT_EQ(samples[i].vPos.z, expected[i].vPos.z) << i;
    }
    EXPECT_EQ(sCopy.psSurface, &sCopy.asSurface[BALL_SURFACE_AFTER_CONTACT]);
}

TEST_F(BallPredictTest, OneSliceFillsOnlyItsShareAndEndsTheList)
{
    Strike(ball);
    std::vector<S_BallSample> samples(kCount + 1);
    for (S_BallSample& s : samples)
        s.fTime = 99.0f;
    S_Ball sOut;
    BallPredictSamples(&sOut, ball, samples.data(), 3, kSlices, kCount, kRate);
    // Slice 3 of 10 over 930 samples: 186 to 278, and the end mark at 279.
    for (int i = 0; i < kCount + 1; ++i) {
        SCOPED_TRACE(i);
        if (i >= 186 && i < 279)
            EXPECT_FLOAT_EQ(samples[i].fTime, i / kRate);
        else if (i == 279)
            EXPECT_EQ(samples[i].fTime, -1.0f);
        else
            EXPECT_EQ(samples[i].fTime, 99.0f);
    }
    // Stepped from the given ball as the slice's start: its first sample is 0.02 s on.
    S_Ball sLive = *ball;
    sLive.bPrediction = 1;
    BallStep(&sLive, 0.02f);
    EXPECT_NEAR(samples[186].vPos.z, sLive.vPos.z, 1e-5f);
}

TEST_F(BallPredictTest, BadSliceNumbersWriteNothing)
{
    Strike(ball);
    struct Case {
        int iSlice, iSlices, iCount;
        float fRate;
    } cases[] = {{0, 10, 930, 50}, {11, 10, 930, 50}, {-2, 10, 930, 50},
                 {1, 0, 930, 50}, {1, 10, 0, 50},    {1, 10, 930, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iSlice);
        std::vector<S_BallSample> samples(kCount + 1);
        for (S_BallSample& s : samples)
            s.fTime = 99.0f;
        S_Ball sOut;
        BallPredictSamples(&sOut, ball, samples.data(), c.iSlice, c.iSlices, c.iCount, c.fRate);
        for (const S_BallSample& s : samples)
            ASSERT_EQ(s.fTime, 99.0f);
        // The copy is handed back as it was, ready for a proper call.
        EXPECT_EQ(sOut.bPrediction, 1);
        EXPECT_EQ(sOut.vPos.z, ball->vPos.z);
    }
}

TEST_F(BallPredictTest, PredictionsLeaveTheLiveBallUnchanged)
{
    const uint32_t auStates[] = {BALL_STATE_FLYING, BALL_FLAG_IN_HAND, BALL_STATE_ROLLING,
                                 BALL_FLAG_CONTACT};
    for (uint32_t uState : auStates) {
        SCOPED_TRACE(uState);
        Strike(ball);
        ball->uFlags = uState;
        ball->BounceCounter = 2;
        ball->iHolder = 2;
        ball->bSwing = 1;
        ball->fSwingTime = 0.8f;
        ball->fSwingAmount = 0.3f;
        ball->vSwingSide = {1, 0, 0};
        unsigned char acBefore[sizeof(S_Ball)];
        std::memcpy(acBefore, ball, sizeof(S_Ball));
        const uint32_t uLiveSteps = BallGetLiveStepCount();

        S_Ball sEnd;
        const std::vector<S_BallSample> samples = PredictAllSlices(ball, &sEnd);
        RwV3d vLanding;
        BallPredictLanding(&vLanding, ball);
        S_BallQuery sQuery = {};
        sQuery.uMode = BALL_QUERY_FIRST_LANDING;
        sQuery.fLimit = 1000.0f;
        S_Ball sOut;
        BallPredictOnCopy(&sOut, ball, BallPredictQuery, &sQuery);
        const RwV3d vNormal = {0, 0, -1};
        const RwV3d vPoint = {0, 0, 20};
        BallPathCrossPlane(nullptr, &vNormal, &vPoint, samples.data());

        EXPECT_EQ(std::memcmp(acBefore, ball, sizeof(S_Ball)), 0);
        EXPECT_EQ(BallGetLiveStepCount(), uLiveSteps);
        // ... while the copies did fly.
        EXPECT_NE(samples[50].vPos.z, ball->vPos.z);
    }
}

TEST_F(BallPredictTest, BallInTheHandIsPredictedAsIfLetGo)
{
    ball->uFlags = BALL_FLAG_IN_HAND;
    ball->vPos = {0.4f, 2.2f, -9.0f};
    ball->vVel = {0.0f, 0.0f, 30.0f};
    std::vector<S_BallSample> samples(3);
    samples[0].fTime = 0.1f;
    samples[1].fTime = 0.2f;
    samples[2].fTime = -1.0f;
    S_Ball sOut;
    BallPredictOnCopy(&sOut, ball, BallSampleTrajectory, samples.data());
    EXPECT_NEAR(samples[0].vPos.z, -9.0f + 3.0f, 0.01f);
    EXPECT_NEAR(samples[1].vPos.z, -9.0f + 6.0f, 0.01f);
    EXPECT_NEAR(samples[1].vPos.y, 2.2f - 4.9f * 0.04f, 0.01f);
}

TEST_F(BallPredictTest, LandingIsTheFastQueryOfTheNextLanding)
{
    // Falling 4.9 m from rest: a second to the ground, reported on the next 0.02 s.
    ball->vPos = {1.0f, ball->fRestHeight + 4.9f + 0.001f, 3.0f};
    ball->vVel = {2.0f, 0.0f, 0.0f};
    const uint32_t uSteps = BallGetPredictionStepCount();
    RwV3d vLanding;
    EXPECT_NEAR(BallPredictLanding(&vLanding, ball), 1.02f, 1e-5f);
    // Fourteen long substeps and one of 0.02 s.
    EXPECT_EQ(BallGetPredictionStepCount() - uSteps, 15u);
    // The last substep meets the ground at once, and a first bounce stays where it lands.
    EXPECT_NEAR(vLanding.x, 1.0f + 2.0f * 1.0f, 0.01f);
    EXPECT_NEAR(vLanding.z, 3.0f, 1e-5f);
    EXPECT_LT(vLanding.y, 0.5f);
    EXPECT_GE(vLanding.y, ball->fRestHeight);

    // On the ground already: one substep.
    BallReset(ball);
    EXPECT_NEAR(BallPredictLanding(nullptr, ball), 0.02f, 1e-6f);
}

TEST_F(BallPredictTest, FirstLandingQueryStops)
{
    struct Case {
        const char* pszName;
        RwV3d vPos;
        RwV3d vVel;
        float fLimit;
        float fMinTime, fMaxTime;
        bool bBounced;
    } cases[] = {
        // Stops at the bounce although the ball goes back up high.
        {"at the first bounce", {0, 3.0f, 0}, {0, -10.0f, 5.0f}, 1000.0f, 0.26f, 0.32f, true},
        // Low and slowly falling: it stops before the bounce.
        {"low and slow", {0, 0.08f, 0}, {0, 0.1f, 0}, 1000.0f, 0.019f, 0.021f, false},
        // A skier that would fly for six seconds: the limit ends it.
        {"at the limit", {0, 1.0f, 0}, {0, 30.0f, 0}, 1.0f, 1.0f, 1.03f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ball->vPos = c.vPos;
        ball->vVel = c.vVel;
        S_BallQuery sQuery = {};
        sQuery.uMode = BALL_QUERY_FIRST_LANDING;
        sQuery.fLimit = c.fLimit;
        S_Ball sOut;
        BallPredictOnCopy(&sOut, ball, BallPredictQuery, &sQuery);
        EXPECT_GE(sQuery.fResultTime, c.fMinTime);
        EXPECT_LE(sQuery.fResultTime, c.fMaxTime);
        EXPECT_EQ(sOut.BounceCounter > 0, c.bBounced);
        EXPECT_EQ(sQuery.vResultPos.y, sOut.vPos.y);
        EXPECT_EQ(sQuery.uResultFlags, sOut.uFlags);
    }
}

TEST(BallPathCrossPlane, ReportsTheFirstSampleBeyondThePlane)
{
    // A ball along +x, one metre per sample, ten samples then the end of the list.
    S_BallSample samples[11];
    for (int i = 0; i < 10; ++i) {
        samples[i].fTime = i * 0.02f;
        samples[i].vPos = {static_cast<float>(i), 0.5f, 2.0f};
        samples[i].vVel = {50, 0, 0};
    }
    samples[10].fTime = -1.0f;

    struct Case {
        const char* pszName;
        RwV3d vNormal;
        RwV3d vPoint;
        float fTime;
        float fX;
    } cases[] = {
        {"between samples 4 and 5", {1, 0, 0}, {4.5f, 0, 0}, 5 * 0.02f, 5.0f},
        {"the plane's point only gives its distance", {1, 0, 0}, {0, 4.5f, 0}, 5 * 0.02f, 5.0f},
        {"never reached", {1, 0, 0}, {12.0f, 0, 0}, -1.0f, -99.0f},
        {"already behind and moving away", {-1, 0, 0}, {3.0f, 0, 0}, -1.0f, -99.0f},
        {"parallel to the path", {0, 0, 1}, {0, 0, 1.0f}, -1.0f, -99.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        RwV3d vOut = {-99.0f, -99.0f, -99.0f};
        EXPECT_FLOAT_EQ(BallPathCrossPlane(&vOut, &c.vNormal, &c.vPoint, samples), c.fTime);
        EXPECT_EQ(vOut.x, c.fX);
    }
    // A sample of time 0 after the first ends the list too.
    samples[3].fTime = 0.0f;
    const RwV3d vNormal = {1, 0, 0};
    const RwV3d vPoint = {4.5f, 0, 0};
    EXPECT_EQ(BallPathCrossPlane(nullptr, &vNormal, &vPoint, samples), -1.0f);
}
