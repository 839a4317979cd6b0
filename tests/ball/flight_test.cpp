// The ball record's set-up, the per-frame update's substeps, and the flight substep:
// free flight, drag, ground contact, rest and spin decay.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/ball/ball_test_support.h"

namespace {

// This counter outlives a test, so a test that reads it sets it back to zero first. The set-up
// tests use CountBounce just as a non-null pointer.
int g_iBounceCalls = 0;
void CountBounce(S_Ball*) { g_iBounceCalls++; }

// The low 16 bits hold the movement state, so masking them out lets a test compare the state
// whatever the high flag bits are.
uint32_t LowState(const S_Ball* b) { return b->uFlags & 0xffffu; }

}  // namespace

// Checks the record after a set-up with style 0, including the pointer and the three surface rows
// that later tests lean on.
TEST_F(BallTest, InitStyleFillsTheSphere)
{
    // Planted so that the null check below proves the set-up clears an old callback.
    ball->pfnBounce = CountBounce;
    ASSERT_EQ(BallInitStyle(ball, 0), 1);
    EXPECT_EQ(ball->iStyle, 0);
    EXPECT_EQ(ball->pfnBounce, nullptr);
    EXPECT_EQ(ball->uFlags, BALL_FLAG_SET_UP);
    EXPECT_EQ(ball->uOptions, BALL_OPTIONS_LIVE);
    EXPECT_EQ(ball->iHolder, BALL_HOLDER_NONE);
    EXPECT_FLOAT_EQ(ball->fRadius, 0.0542793f);
    // Positions are of the ball's centre, so a ball lying on the ground stands one radius above
    // it, not at zero.
    EXPECT_FLOAT_EQ(ball->fRestHeight, 0.0542793f);
    EXPECT_FLOAT_EQ(ball->fAirDrag, 0.015f);
    EXPECT_FLOAT_EQ(ball->fSpinDecay, 0.0015f);
    EXPECT_FLOAT_EQ(ball->vPos.y, ball->fRestHeight);
    // The surface pointer points into the ball's own array. A plain copy of the record still
    // points at the first ball's rows until it is set again.
    EXPECT_EQ(ball->psSurface, &ball->asSurface[BALL_SURFACE_DELIVERY]);
    EXPECT_FLOAT_EQ(ball->mOrient.right.x, 1.0f);
    EXPECT_FLOAT_EQ(ball->mOrient.up.y, 1.0f);
    EXPECT_FLOAT_EQ(ball->mOrient.at.z, 1.0f);

    // The three rows differ in hardness alone: 0.3 after contact against 0.7 for the other two.
    struct Row {
        int iRow;
        float fHardness;
    } rows[] = {{BALL_SURFACE_DELIVERY, 0.7f}, {BALL_SURFACE_AFTER_CONTACT, 0.3f}, {BALL_SURFACE_SPARE, 0.7f}};
    for (const Row& r : rows) {
        const S_BallSurface& s = ball->asSurface[r.iRow];
        SCOPED_TRACE(r.iRow);
        EXPECT_FLOAT_EQ(s.vNormal.y, 1.0f);
        EXPECT_FLOAT_EQ(s.fHardness, r.fHardness);
        EXPECT_FLOAT_EQ(s.fVelToSpin, 0.2f);
        EXPECT_FLOAT_EQ(s.fSpinToVel, 0.15f);
        EXPECT_FLOAT_EQ(s.fVelocityReduce, 0.01f);
        EXPECT_FLOAT_EQ(s.fSpinReduce, 0.01f);
        EXPECT_FLOAT_EQ(s.fHorizontalBounceMin, 0.0f);
    }
}

// A refused style still changes the record: the number is stored and the callback cleared before
// the 0 comes back.
TEST_F(BallTest, UnknownStyleIsStoredAndRefused)
{
    ball->pfnBounce = CountBounce;
    EXPECT_EQ(BallInitStyle(ball, 3), 0);
    EXPECT_EQ(ball->iStyle, 3);
    EXPECT_EQ(ball->pfnBounce, nullptr);
}

TEST_F(BallTest, ResetPutsTheBallStillAtTheCentre)
{
    // Each field checked below, except the spin axis, gets a value the reset must replace, so a
    // field left alone would show up.
    ball->vPos = {3, 4, 5};
    ball->vVel = {1, 2, 3};
    ball->fSpin = 7;
    ball->BounceCounter = 4;
    ball->bSwing = 1;
    ball->uFlags = BALL_FLAG_IN_HAND;
    ball->iHolder = 2;
    BallReset(ball);
    EXPECT_FLOAT_EQ(ball->vPos.x, 0.0f);
    EXPECT_FLOAT_EQ(ball->vPos.y, ball->fRestHeight);
    EXPECT_FLOAT_EQ(ball->vVel.z, 0.0f);
    EXPECT_FLOAT_EQ(ball->fSpin, 0.0f);
    EXPECT_FLOAT_EQ(ball->vSpinAxis.y, 1.0f);
    EXPECT_EQ(ball->BounceCounter, 0);
    EXPECT_EQ(ball->bSwing, 0);
    // The whole word is compared, so this also shows that the in-hand flag is gone and no high bit
    // is left.
    EXPECT_EQ(ball->uFlags, BALL_STATE_FLYING);
    EXPECT_EQ(ball->iHolder, BALL_HOLDER_NONE);
}

// The whole-substep count comes from the float frame time, so 0.02 and 0.04 (just under
// their exact values as floats) run one 0.02 s substep fewer plus a remainder.
TEST_F(BallTest, FrameTimeSplitsIntoSubsteps)
{
    // 0.05 gives two whole substeps and a remainder of 0.01, so three in all; 0.01 is a remainder
    // alone, and a frame of no length runs nothing.
    struct Case {
        float fDt;
        uint32_t uSteps;
    } cases[] = {{0.05f, 3}, {0.02f, 1}, {0.04f, 2}, {0.06f, 3}, {0.01f, 1}, {0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fDt);
        // High enough that no case reaches the ground, so contact plays no part in the count.
        ball->vPos = {0, 50, 0};
        // The step count is a running total that is not reset between updates, so the test
        // compares differences.
        const uint32_t uBefore = BallGetLiveStepCount();
        BallUpdate(ball, nullptr, c.fDt);
        EXPECT_EQ(BallGetLiveStepCount() - uBefore, c.uSteps);
    }
}

TEST_F(BallTest, CallbackOrPredictionReplacesTheSubsteps)
{
    const uint32_t uLive = BallGetLiveStepCount();
    // The empty callback takes the place of the whole flight step: 0.1 s passes and the live count
    // does not move.
    BallUpdate(ball, [](S_Ball*, float) {}, 0.1f);
    EXPECT_EQ(BallGetLiveStepCount(), uLive);

    // A prediction ball takes the 0.1 s as one step on its own counter and leaves the live counter
    // alone.
    ball->bPrediction = 1;
    const uint32_t uPredicted = BallGetPredictionStepCount();
    BallUpdate(ball, nullptr, 0.1f);
    EXPECT_EQ(BallGetPredictionStepCount() - uPredicted, 1u);
    EXPECT_EQ(BallGetLiveStepCount(), uLive);
}

// Drag acts only across the ground, so the ball reaches the ground at the free-fall time.
TEST_F(BallTest, DroppedBallLandsAtTheFreeFallTime)
{
    ball->vPos = {0, 2, 0};
    ball->vVel = {10, 0, 0};
    // The fall is measured to the rest height, not to zero: 2 - 0.0543 = 1.9457 m takes about
    // 0.630 s.
    const float fFall = std::sqrt(2.0f * (2.0f - ball->fRestHeight) / 9.8f);
    int iFrames = 0;
    // The cap of 1000 frames ends the loop if the ball never lands; the frame count below then
    // fails.
    while (ball->BounceCounter == 0 && iFrames < 1000) {
        BallUpdate(ball, nullptr, 0.02f);
        iFrames++;
    }
    // 0.630 / 0.02 is about 31.5, so the bounce must fall inside the 32nd frame.
    EXPECT_EQ(iFrames, static_cast<int>(std::ceil(fFall / 0.02f)));
    // The bounce point: the drag-free range less at most the drag's share, plus the
    // table roots' rounding of the speed (a few parts in ten thousand per substep).
    const float fRange = 10.0f * fFall;
    // The range is about 6.30 m. The drag's share is only about 0.003 m, so nearly all of the
    // slack in the lower limit is the 0.05 for rounding.
    EXPECT_LT(ball->vBouncePos.x, fRange);
    EXPECT_GT(ball->vBouncePos.x, fRange - 0.5f * 0.015f * fFall * fFall - 0.05f);
    EXPECT_FLOAT_EQ(ball->vBouncePos.y, ball->fRestHeight);
}

// Follows the highest point between bounces: each new bounce closes the peak before it and starts
// another.
TEST_F(BallTest, DroppedBallBouncesLowerEachTimeAndComesToRest)
{
    ball->vPos = {0, 2, 0};
    std::vector<float> apexes;
    float fHigh = 0.0f;
    int iLastCount = 0;
    // Rest ends the loop early; 1000 frames are 20 s, and the assertion after the loop catches a
    // ball still moving by then.
    for (int i = 0; i < 1000 && LowState(ball) != BALL_STATE_AT_REST; ++i) {
        BallUpdate(ball, nullptr, 0.02f);
        if (ball->BounceCounter != iLastCount) {
            // The first bounce closes the drop from 2 m, which is no rebound, so it is skipped.
            // Peaks within 5 mm of the rest height are too small to compare.
            if (iLastCount > 0 && fHigh > ball->fRestHeight + 0.005f)
                apexes.push_back(fHigh);
            // Cleared before the maximum is taken, so the height at the end of the bounce frame
            // already belongs to the next peak.
            fHigh = 0.0f;
            iLastCount = ball->BounceCounter;
        }
        fHigh = std::max(fHigh, ball->vPos.y);
    }
    ASSERT_EQ(LowState(ball), BALL_STATE_AT_REST);
    // Needed before apexes[0] is read, and it keeps the comparison loop from passing with nothing
    // to compare.
    ASSERT_GE(apexes.size(), 3u);
    for (size_t i = 1; i < apexes.size(); ++i)
        EXPECT_LE(apexes[i], apexes[i - 1]) << "bounce " << i;
    // The first rebound: 0.7 of the landing speed less the contact's 0.01 m/s.
    const float fLand = std::sqrt(2.0f * 9.8f * (2.0f - ball->fRestHeight));
    // Landing at about 6.18 m/s gives 0.7 x 6.17 = 4.32 m/s upwards, which is 0.95 m of climb and
    // a peak near 1.00 m.
    const float fRebound = 0.7f * (fLand - 0.01f);
    EXPECT_NEAR(apexes[0], ball->fRestHeight + fRebound * fRebound / (2.0f * 9.8f), 0.03f);
    EXPECT_NEAR(ball->vPos.y, 0.0542793f, 0.001f);
    // The ball may rest up to a millimetre high but never below its rest height.
    EXPECT_GE(ball->vPos.y, ball->fRestHeight);

    // At rest it stays put.
    const RwV3d vRest = ball->vPos;
    // One more second of updates. The comparison is exact, so even a tiny creep would fail.
    for (int i = 0; i < 50; ++i)
        BallUpdate(ball, nullptr, 0.02f);
    EXPECT_EQ(LowState(ball), BALL_STATE_AT_REST);
    EXPECT_EQ(ball->vPos.x, vRest.x);
    EXPECT_EQ(ball->vPos.y, vRest.y);
    EXPECT_EQ(ball->vPos.z, vRest.z);
}

// Flies the same delivery with different frame lengths, each on its own copy of the ball so that
// the runs share no state.
TEST_F(BallTest, SameSubstepsGiveTheSamePathWhateverTheFrames)
{
    S_Ball sTwos = *ball;
    sTwos.vPos = {0, 1.2f, -18};
    sTwos.vVel = {0.7f, 1.5f, 25};
    sTwos.fSpin = 30;
    sTwos.vSpinAxis = {1, 0, 0};
    S_Ball sFours = sTwos;
    S_Ball sSixties = sTwos;
    // The copies still point at the surfaces of the fixture's ball, so each is turned to its own
    // rows before it flies.
    sTwos.psSurface = &sTwos.asSurface[0];
    sFours.psSurface = &sFours.asSurface[0];
    sSixties.psSurface = &sSixties.asSurface[0];
    // 60 frames of 0.02 s and 30 of 0.04 s both make 1.2 s. The ball lands after about 0.66 s, so
    // the comparison also covers the first bounce.
    for (int i = 0; i < 60; ++i)
        BallUpdate(&sTwos, nullptr, 0.02f);
    for (int i = 0; i < 30; ++i)
        BallUpdate(&sFours, nullptr, 0.04f);
    // 0.02 s frames and 0.04 s frames run the very same substeps.
    EXPECT_EQ(sTwos.vPos.x, sFours.vPos.x);
    // Exact equality is fair here because 0.04f is exactly twice 0.02f, so the remainder substep
    // is as long as the whole one.
    EXPECT_EQ(sTwos.vPos.y, sFours.vPos.y);
    EXPECT_EQ(sTwos.vPos.z, sFours.vPos.z);
    EXPECT_EQ(sTwos.vVel.z, sFours.vVel.z);

    // Frames that do not divide into whole substeps follow the same flight closely up to
    // the first bounce (which then spends the rest of its own substep on the ground).
    S_Ball sShort = sSixties;
    // Copying a ball again carries the old pointer along, so it has to be set once more.
    sShort.psSurface = &sShort.asSurface[0];
    // 30 x 0.02 and 36 / 60 are both 0.6 s, just short of the landing at about 0.66 s.
    for (int i = 0; i < 30; ++i)
        BallUpdate(&sShort, nullptr, 0.02f);
    for (int i = 0; i < 36; ++i)
        BallUpdate(&sSixties, nullptr, 1.0f / 60.0f);
    // The close match is claimed for free flight only, so the test stops here if either ball has
    // already bounced.
    ASSERT_EQ(sShort.BounceCounter, 0);
    ASSERT_EQ(sSixties.BounceCounter, 0);
    EXPECT_NEAR(sSixties.vPos.z, sShort.vPos.z, 0.01f);
    EXPECT_NEAR(sSixties.vPos.y, sShort.vPos.y, 0.001f);
    EXPECT_NEAR(sSixties.vPos.x, sShort.vPos.x, 0.001f);
}

TEST_F(BallTest, TwoBouncesInOneFrameCountOnce)
{
    ball->pfnBounce = CountBounce;
    g_iBounceCalls = 0;
    // Starting from one makes the coming contact a later bounce; a first bounce would hold the
    // ball on the ground for the rest of its substep.
    ball->BounceCounter = 1;
    ball->vPos = {0, ball->fRestHeight, 0};
    // At 0.6 m/s upwards the ball is back after about 0.12 s, and the rebound of about 0.41 m/s
    // lasts 0.08 s more, so two contacts fit into 0.3 s.
    ball->vVel = {1, 0.6f, 0};
    // The same frame substep by substep bounces more than once.
    S_Ball sCopy = *ball;
    sCopy.psSurface = &sCopy.asSurface[0];
    int iBounces = 0;
    // 15 substeps of 0.02 s cover the same 0.3 s as the single update below, but each BallStep may
    // add to the counter.
    for (int i = 0; i < 15; ++i) {
        const int iBefore = sCopy.BounceCounter;
        BallStep(&sCopy, 0.02f);
        iBounces += sCopy.BounceCounter - iBefore;
    }
    // Makes sure the chosen flight really holds several bounces; otherwise the single count below
    // would prove nothing.
    ASSERT_GE(iBounces, 2);

    BallUpdate(ball, nullptr, 0.3f);
    // The counter goes from 1 to 2 however many contacts the frame held, and the callback runs
    // once for the frame.
    EXPECT_EQ(ball->BounceCounter, 2);
    EXPECT_EQ(g_iBounceCalls, 1);

    // No bounce in a frame: no call.
    ball->vPos = {0, 30, 0};
    ball->vVel = {0, 0, 0};
    BallUpdate(ball, nullptr, 0.1f);
    EXPECT_EQ(g_iBounceCalls, 1);
}

// Both cases have the same contact and differ only in the counter, which decides what happens in
// the time left after it.
TEST_F(BallTest, FirstBounceStaysOnTheGroundLaterOnesFly)
{
    struct Case {
        int iCounter;
        bool bOnGround;
    } cases[] = {{0, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iCounter);
        // The case before left the state at bounced, so the ball has to be put back in flight.
        ball->uFlags = BALL_STATE_FLYING;
        ball->BounceCounter = c.iCounter;
        ball->vPos = {0, ball->fRestHeight + 0.02f, 0};
        // At 5 m/s the 2 cm take about 4 ms, leaving some 16 ms. A later bounce uses them to climb
        // about 5 cm, a first bounce does not climb.
        ball->vVel = {0, -5, 10};
        BallStep(ball, 0.02f);
        EXPECT_EQ(LowState(ball), BALL_STATE_BOUNCED);
        EXPECT_EQ(ball->BounceCounter, c.iCounter + 1);
        if (c.bOnGround)
            EXPECT_EQ(ball->vPos.y, ball->fRestHeight);
        else
            EXPECT_GT(ball->vPos.y, ball->fRestHeight + 0.01f);
        // The rebound speed, about 0.7 x 5 = 3.5 m/s, is kept in vBounceVel in both cases, even
        // when the ball is held on the ground.
        EXPECT_GT(ball->vBounceVel.y, 3.0f);
    }
}

// Pins the limit between bouncing and rolling: 0.12 m/s downwards still bounces, 0.119 already
// rolls.
TEST_F(BallTest, SlowContactRollsFastContactBounces)
{
    struct Case {
        float fVy;
        uint32_t uState;
    } cases[] = {{-0.12f, BALL_STATE_BOUNCED}, {-0.119f, BALL_STATE_ROLLING}, {-0.05f, BALL_STATE_ROLLING}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fVy);
        ball->uFlags = BALL_STATE_FLYING;
        ball->BounceCounter = 1;
        ball->vPos = {0, ball->fRestHeight, 0};
        // The 2 m/s across the ground keeps the slow cases from counting as a ball at rest.
        ball->vVel = {2, c.fVy, 0};
        BallStep(ball, 0.02f);
        EXPECT_EQ(LowState(ball), c.uState);
    }
}

// A ball that rolls at its first touch never bounces, yet the counter still goes from 0 to 1, so
// it cannot be read as a count of real bounces.
TEST_F(BallTest, RollingContactMarksTheFirstTouch)
{
    ball->BounceCounter = 0;
    ball->vPos = {0, ball->fRestHeight, 0};
    ball->vVel = {2, -0.05f, 0};
    BallStep(ball, 0.02f);
    EXPECT_EQ(LowState(ball), BALL_STATE_ROLLING);
    EXPECT_EQ(ball->BounceCounter, 1);
}

TEST_F(BallTest, NearlyStillBallOnTheGroundIsAtRest)
{
    // The two high bits stand for flags unrelated to the state, to see whether they live through
    // the change of state.
    ball->uFlags = 0x00120000u | BALL_STATE_ROLLING;
    ball->vPos = {1, ball->fRadius + 0.001f, 2};
    // The fall of 0.121 m/s is over the bounce limit of 0.12, yet with almost no speed across the
    // ground and 1 mm of height the ball is put to rest instead.
    ball->vVel = {0.001f, -0.121f, -0.001f};
    BallStep(ball, 0.02f);
    // The change keeps only the high bits under 0xffff0005.
    EXPECT_EQ(ball->uFlags, (0x00120000u & 0xffff0005u) | BALL_STATE_AT_REST);
    const RwV3d vPos = ball->vPos;
    // Further substeps must neither wake the ball nor let it sink.
    for (int i = 0; i < 10; ++i)
        BallStep(ball, 0.02f);
    EXPECT_EQ(LowState(ball), BALL_STATE_AT_REST);
    EXPECT_FLOAT_EQ(ball->vPos.y, vPos.y);
}

// A near-weightless flight at 2 m/s, where the table roots are exact: the drag takes
// fAirDrag x dt off the speed and half fAirDrag x dt^2 off the distance.
TEST_F(BallTest, AirDragAndSpinDecay)
{
    ball->uOptions = BALL_OPTION_CONST_SPIN;   // vAccel counts
    // The upward push leaves only 0.01 m/s² of the 9.8 m/s² of gravity, so the fall hardly adds to
    // the speed.
    ball->vAccel = {0, 9.79f, 0};
    ball->vPos = {0, 100, 0};
    ball->vVel = {2, 0, 0};
    ball->fSpin = 1.0f;
    BallStep(ball, 0.02f);
    // In numbers: the speed drops by 0.0003 to 1.9997 m/s, the distance by 0.000003 to 0.039997 m,
    // and the spin by 0.00003.
    EXPECT_FLOAT_EQ(ball->vVel.x, 2.0f - 0.015f * 0.02f);
    EXPECT_FLOAT_EQ(ball->vPos.x, 0.04f - 0.5f * 0.015f * 0.02f * 0.02f);
    EXPECT_FLOAT_EQ(ball->fSpin, 1.0f - 0.0015f * 0.02f);

    // A negative spin must shrink towards zero as well, not grow more negative.
    ball->fSpin = -1.0f;
    BallStep(ball, 0.02f);
    EXPECT_FLOAT_EQ(ball->fSpin, -1.0f + 0.0015f * 0.02f);
    // Smaller than one substep's decay of 0.00003, so the spin must stop at exactly zero and not
    // change sign.
    ball->fSpin = 1e-6f;
    BallStep(ball, 0.02f);
    EXPECT_EQ(ball->fSpin, 0.0f);
}

// Each of these flags stops the update from moving the ball. At 4 m/s a free ball would be 0.4 m
// further along x after the 0.1 s.
TEST_F(BallTest, BallInHandOrWaitingDoesNotMove)
{
    for (uint32_t uFlags : {BALL_FLAG_IN_HAND, BALL_FLAG_CONTACT, BALL_FLAG_SET_UP}) {
        ball->uFlags = uFlags;
        ball->vPos = {1, 2, 3};
        ball->vVel = {4, 5, 6};
        BallUpdate(ball, nullptr, 0.1f);
        EXPECT_FLOAT_EQ(ball->vPos.x, 1.0f);
        EXPECT_FLOAT_EQ(ball->vPos.y, 2.0f);
        // The whole word must match: a held or waiting ball is not turned into a flying one.
        EXPECT_EQ(ball->uFlags, uFlags);
    }
}

TEST_F(BallTest, DeliverySpinIsDrawnNineTimesFaster)
{
    // With a spin of 1 for 0.02 s the delivery row turns the drawn ball by about 10.31 degrees,
    // the row after contact by about 1.15. The current surface row decides, not the spin.
    struct Case {
        int iRow;
        float fDegrees;
    } cases[] = {{BALL_SURFACE_DELIVERY, 9.0f * 1.0f * 0.02f * 57.295784f},
                 {BALL_SURFACE_AFTER_CONTACT, 1.0f * 0.02f * 57.295784f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iRow);
        // Starts each case from an unturned ball, or the second angle would include the first.
        BallReset(ball);
        ball->psSurface = &ball->asSurface[c.iRow];
        ball->vPos = {0, 50, 0};
        ball->fSpin = 1.0f;
        BallStep(ball, 0.02f);
        // The spin axis points straight up, so the turn shows only in the x and z of the right
        // vector.
        const float fTurned = std::atan2(-ball->mOrient.right.z, ball->mOrient.right.x) * 57.295784f;
        EXPECT_NEAR(fTurned, c.fDegrees, 0.01f);
    }
}

TEST_F(BallTest, OrientationFromAnUpwardSpinAxisIsTheIdentity)
{
    // A turned right vector to begin with, so the check shows that the matrix is rebuilt from the
    // axis.
    ball->mOrient.right = {0, 0, 1};
    ball->vSpinAxis = {0, 1, 0};
    BallSetOrientationFromSpinAxis(ball);
    EXPECT_FLOAT_EQ(ball->mOrient.right.x, 1.0f);
    EXPECT_FLOAT_EQ(ball->mOrient.right.z, 0.0f);
    EXPECT_FLOAT_EQ(ball->mOrient.up.y, 1.0f);
}

TEST_F(BallTest, TimeToGroundIsTheLaterRoot)
{
    // 4.9 m above the rest height takes the square root of 2 x 4.9 / 9.8, which is 1 s.
    ball->vPos = {0, ball->fRestHeight + 4.9f, 0};
    ball->vVel = {0, 0, 0};
    EXPECT_NEAR(BallTimeToGround(ball), 1.0f, 0.001f);
    // Thrown up from the rest height, the ball is at that height at 0 s and again at 2 x 9.8 / 9.8
    // = 2 s; the later time is the one wanted.
    ball->vVel = {0, 9.8f, 0};
    ball->vPos.y = ball->fRestHeight;
    EXPECT_NEAR(BallTimeToGround(ball), 2.0f, 0.002f);
    // Below the ground the absolute value keeps the answer finite.
    ball->vPos.y = 0.0f;
    // Here the height over the rest point is about -0.054 m, which without the absolute value
    // would put a negative number under the square root.
    ball->vVel = {0, 0, 0};
    EXPECT_TRUE(std::isfinite(BallTimeToGround(ball)));
}
