// Stroke execution: key frames, the bat's face, the launch and the stroke plan.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/plugin/random/random.h"
#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/batsman/stroke_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "tests/batsman_stroke/stroke_support.h"

namespace {

// Timings 1 to 5 map to key frames 0 to 4, so timing 3 gives frame 2. The values on either side
// fall back to an end of the row: 0 to frame 4 and 6 to frame 0. The last argument picks the row
// of asKey.
TEST(SelectKeyFrame, TimingClassesToKeyFrames)
{
    // Zeroed contents are enough, because the test compares addresses and not values.
    S_SafShot sShot = {};
    const int kaiExpected[7] = {4, 0, 1, 2, 3, 4, 0};
    for (int iTiming = 0; iTiming < 7; ++iTiming) {
        EXPECT_EQ(BatsmanSelectKeyFrame(&sShot, iTiming, 0), &sShot.asKey[0][kaiExpected[iTiming]]);
        EXPECT_EQ(BatsmanSelectKeyFrame(&sShot, iTiming, 1), &sShot.asKey[1][kaiExpected[iTiming]]);
    }
    EXPECT_EQ(BatsmanSelectKeyFrame(nullptr, 3, 0), nullptr);
}

// Covers the three outcomes: a point beside the segment, one past its end and one out of reach.
TEST(ClosestOnSegment, NearestSampleAndItsFraction)
{
    const RwV3d a = {0.0f, 0.0f, 0.0f}, b = {0.0f, 1.0f, 0.0f};
    RwV3d vOut;
    // Its foot on the segment is at y 0.3, and on a segment of length 1 that is also the fraction.
    const RwV3d p = {0.5f, 0.3f, 0.0f};
    EXPECT_NEAR(BatsmanClosestOnSegment(&vOut, &p, &a, &b), 0.3f, 1e-5f);
    EXPECT_NEAR(vOut.y, 0.3f, 1e-5f);
    // Past the end the answer stops at 1 and does not run on to 5.
    const RwV3d q = {0.0f, 5.0f, 0.0f};
    EXPECT_NEAR(BatsmanClosestOnSegment(&vOut, &q, &a, &b), 1.0f, 1e-5f);
    // Nothing within reach: the middle.
    const RwV3d far = {1.0e6f, 0.0f, 0.0f};
    EXPECT_FLOAT_EQ(BatsmanClosestOnSegment(&vOut, &far, &a, &b), 0.5f);
}

// One row of inputs and the expected factor k; f is the fraction along the face, with 0 and 1 as
// its two ends.
struct FaceCase {
    float f;
    int bHuman;
    int iOvers;
    int iDifficulty;
    int bAdvance;
    float k;
};

// A computer stroke loses speed towards the ends, down to 0.7, only in 50-over or unlimited
// matches and when not advancing. A human's does so at difficulty 2 but not at 1. The last row
// lies between: 0.5 is 0.16 short of 0.66, so k is 1 - 0.16 / 1.1, about 0.855.
TEST(FaceFactor, WhereOnTheFaceTheBallWasStruck)
{
    const FaceCase kCases[] = {
        {0.66f, 0, 50, 1, 0, 1.0f},  {0.0f, 0, 50, 1, 0, 0.7f},  {1.0f, 0, 50, 1, 0, 0.7f},
        {0.0f, 0, -1, 1, 0, 0.7f},   {0.0f, 0, 20, 1, 0, 1.0f},  {0.0f, 0, 10, 1, 0, 1.0f},
        {0.0f, 0, 50, 1, 1, 1.0f},   {0.65f, 1, 50, 2, 0, 1.1f}, {0.0f, 1, 50, 2, 0, 0.7f},
        {0.0f, 1, 50, 1, 0, 1.0f},   {0.5f, 1, 50, 2, 0, 1.0f - 0.16f / 1.1f},
    };
    for (const FaceCase& c : kCases)
        EXPECT_NEAR(BatsmanFaceFactor(c.f, c.bHuman, c.iOvers, c.iDifficulty, c.bAdvance), c.k,
                    1e-5f)
            << c.f << " human " << c.bHuman << " overs " << c.iOvers;
}

TEST(ShotDirection, MirrorAndPlayingDirection)
{
    // The direction depends on the game's iZDir, which this sets to 1.
    ResetStrokeWorld(1, 50, 1);
    S_Batsman sStriker = {};
    S_SafKeyFrame sKey = {10, 10.0f, 30.0f, 20.0f, 25.0f, 5.0f};
    sStriker.pSafKey = &sKey;
    // Half of the key frame's 20 degrees, which gives the 10 in the sums below.
    sStriker.fStickFine = 0.5f;
    // Comes to -140. The mirrored stroke is the same angle with its sign turned, 140.
    EXPECT_FLOAT_EQ(BatsmanShotDirection(&sStriker), 30.0f - 180.0f + 10.0f);
    sStriker.iMirror = kBatsmanMirror;
    EXPECT_FLOAT_EQ(BatsmanShotDirection(&sStriker), 180.0f - 30.0f - 10.0f);
    theGame()->iZDir = -1;
    // Facing the other way adds half a turn: 320. The result is not wrapped, so whoever compares
    // headings has to bring them into range.
    EXPECT_FLOAT_EQ(BatsmanShotDirection(&sStriker), 180.0f - 30.0f - 10.0f + 180.0f);
}

// A computer stroke hit at the toe keeps 0.7 of the speed of one hit in the middle of the
// face in a 50-over match, and all of it in a 20-over match.
float ContactSpeed(int iOvers, float fAlong)
{
    // The same seed each time, so each contact meets the same delivery and only the overs and the
    // place on the face differ.
    ResetStrokeWorld(21, iOvers, 1);
    MakeStriker(false);
    MakeBowler(8);
    Bowl(RwV3d{0.0f, 0.0f, 5.0f}, 30.0f);
    S_Batsman* psStriker = &theGame()->asBatsmen[0];
    psStriker->pShot = BatsmanShotGetRow(SHOT_ROW_DEFAULT_FULL);   // a drive, class 0x8000
    psStriker->iTiming = TIMING_IDEAL;
    psStriker->iSafIndex = BatsmanShotGetSafIndex(psStriker->pShot);
    psStriker->pSafShot = BatsmanGetSafShot(psStriker->iSafIndex);
    psStriker->pSafKey = const_cast<S_SafKeyFrame*>(BatsmanSelectKeyFrame(psStriker->pSafShot, 3, 0));
    S_StrokePlan sPlan = {};
    // This has to run before the bat lines are read, since it places the bat they describe.
    BatsmanPredictBatAtContact(psStriker, psStriker->pSafKey, &sPlan);
    const S_BatLine& sFace = BatsmanGetBatLines()[0];
    const RwV3d vHit = {sFace.vStart.x + (sFace.vEnd.x - sFace.vStart.x) * fAlong,
                        sFace.vStart.y + (sFace.vEnd.y - sFace.vStart.y) * fAlong,
                        sFace.vStart.z + (sFace.vEnd.z - sFace.vStart.z) * fAlong};
    // Points back at the bowler, who delivers from negative z.
    const RwV3d vNormal = {0.0f, 0.0f, -1.0f};
    RpRandomSeedMT(99);   // the same power and direction draws for every contact
    BatsmanBatContact(psStriker, &vHit, &vNormal, nullptr);
    // A failed expectation does not stop the helper, so a speed is still returned and the caller's
    // comparison runs too.
    EXPECT_EQ(BallGetPhase(), BP_STRUCK);
    const RwV3d& v = theGameEngine()->Ball.vVel;
    return sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
}

TEST(BatContact, ComputerStrokeOffTheToeKeepsSevenTenths)
{
    const float fMiddle = ContactSpeed(50, 0.66f);
    // The middle speed is the divisor below, so a ball that hardly moved must end the test here.
    ASSERT_GT(fMiddle, 1.0f);
    EXPECT_NEAR(ContactSpeed(50, 0.0f) / fMiddle, 0.7f, 0.01f);
    EXPECT_NEAR(ContactSpeed(50, 1.0f) / fMiddle, 0.7f, 0.01f);
    // Both speeds come from a 20-over match, so the ratio shows the face factor alone and not a
    // difference between match lengths.
    EXPECT_NEAR(ContactSpeed(20, 0.0f) / ContactSpeed(20, 0.66f), 1.0f, 0.01f);
}

TEST(BatContact, NoEdgeFileMeansNoEdge)
{
    ResetStrokeWorld(4, 50, 1);
    MakeStriker(false);
    MakeBowler(8);
    Bowl(RwV3d{0.0f, 0.0f, 5.0f}, 30.0f);
    S_Batsman* psStriker = &theGame()->asBatsmen[0];
    psStriker->pShot = BatsmanShotGetRow(SHOT_ROW_DEFAULT_FULL);
    // The test means something only for a stroke with no edge file, so it stops if this row ever
    // gains one.
    ASSERT_EQ(BatsmanShotGetEdgeSaf(psStriker->pShot), kSafNone);
    psStriker->pSafShot = BatsmanGetSafShot(BatsmanShotGetSafIndex(psStriker->pShot));
    psStriker->pSafKey = const_cast<S_SafKeyFrame*>(BatsmanSelectKeyFrame(psStriker->pSafShot, 3, 0));
    // An edge is asked for; working out the velocity must withdraw it and not mark it as applied.
    psStriker->bEdge = 1;
    RwV3d v;
    BatsmanShotVelocity(psStriker, &v);
    EXPECT_EQ(psStriker->bEdge, 0u);
    EXPECT_EQ(psStriker->bEdgeApplied, 0u);
}

TEST(PlanStroke, BallThatNeverReachesTheBatLeavesThePlanInvalid)
{
    ResetStrokeWorld(8, 50, 1);
    MakeStriker(false);
    MakeBowler(8);
    Bowl(RwV3d{0.0f, 0.0f, 5.0f}, 30.0f);
    S_Batsman* psStriker = &theGame()->asBatsmen[0];
    // Refreshes the predicted flight after Bowl, before a plan is made against it.
    BatsmanPredictBall(nullptr);
    // The ball starts at z -9 and travels towards +z, so it can't come to this point.
    psStriker->vContactPoint = RwV3d{0.0f, 0.3f, -20.0f};   // behind the bowler
    S_SafKeyFrame sKey = {20, 0.0f, 0.0f, 0.0f, 20.0f, 0.0f};
    S_StrokePlan sPlan = {};
    // Starts as valid, so the zero below proves that the planner cleared it.
    sPlan.bValid = 1;
    BatsmanPlanStroke(psStriker, BatsmanShotGetRow(0), &sKey, &sPlan, 0.5f);
    EXPECT_EQ(sPlan.bValid, 0);
    // Applying an invalid plan must leave the animation alone; an unchanged number of logged
    // speeds shows that.
    const size_t uSpeeds = SceneLog().afSpeeds.size();
    BatsmanApplyPlan(psStriker, &sPlan);
    EXPECT_EQ(SceneLog().afSpeeds.size(), uSpeeds);

    // The same key frame with a contact point the ball does reach now gives a valid plan, with
    // speed, footwork and time inside their limits.
    psStriker->vContactPoint = RwV3d{0.0f, 0.3f, 8.0f};
    BatsmanPlanStroke(psStriker, BatsmanShotGetRow(0), &sKey, &sPlan, 0.5f);
    EXPECT_EQ(sPlan.bValid, 1);
    EXPECT_GE(sPlan.fSpeed, 0.2f);
    EXPECT_LE(sPlan.fSpeed, 15.0f);
    EXPECT_LE(fabsf(sPlan.fFootworkX), 0.5f);
    EXPECT_GE(sPlan.fTimeToContact, 0.01f);

    // Applied, the footwork slides evenly however far the stroke itself travels, so that it
    // is all there at the contact.
    S_AnimationControl sControl = {};
    // Starts at a method other than the expected 1, so the check below sees a real change.
    sControl.sMove.iMoveMethod = 2;
    S_EnginePlayer& sPlayer = theGameEngine()->EnginePlayers[psStriker->iPlayerSlot];
    sPlayer.pAC = &sControl;
    const int iMoves = SceneLog().iMoves;
    BatsmanApplyPlan(psStriker, &sPlan);
    // The control is a local variable while the engine object outlives the test, so the pointer
    // must be taken out again.
    sPlayer.pAC = nullptr;
    EXPECT_EQ(SceneLog().iMoves, iMoves + 1);
    EXPECT_EQ(sControl.sMove.iMoveMethod, 1);

    // A stroke drawn to miss: no lift either way and half the footwork, so the bat is not
    // steered onto the ball.
    for (float fOffsetY : {-0.15f, 0.15f}) {
        // A fresh copy each time, because BatsmanApplyPlan writes to the plan it is given.
        S_StrokePlan sMiss = sPlan;
        sMiss.fOffsetY = fOffsetY;
        sMiss.fFootworkX = 0.3f;
        psStriker->bMiss = 1;
        BatsmanApplyPlan(psStriker, &sMiss);
        EXPECT_EQ(psStriker->fBallLift, 0.0f) << fOffsetY;
        EXPECT_EQ(sMiss.fOffsetY, 0.0f) << fOffsetY;
        // Half of the 0.3 set above.
        EXPECT_FLOAT_EQ(sMiss.fFootworkX, 0.15f) << fOffsetY;
        // Not drawn to miss: the lift corrects the offset.
        sMiss = sPlan;
        sMiss.fOffsetY = fOffsetY;
        psStriker->bMiss = 0;
        BatsmanApplyPlan(psStriker, &sMiss);
        // The lift is the offset with its sign turned: an offset of 0.15 gives a lift of -0.15.
        EXPECT_FLOAT_EQ(psStriker->fBallLift, -fOffsetY) << fOffsetY;
    }
}

// A computer batsman who misses a slog in a match of 10 or 20 overs has backed away to leg,
// whichever hand he bats with and whichever end he faces; any other stroke drawn to miss
// keeps half its footwork.
TEST(PlanStroke, MissedShortMatchSlogBacksAwayToLeg)
{
    struct Case {
        int iOvers, iZDir;
        uint32_t bLofted, iMirror;
        float fFootworkX;
    };
    // The step needs a lofted stroke and 10 or 20 overs. Its sign turns with the mirror and again
    // with the direction, so {10, -1, 1, 1} is back at the minus of the first row. The other rows
    // keep half of the 0.2 footwork, 0.1.
    const Case kaCases[] = {
        {20, 1, 1, 0, -kSlogMissLegStepM},  // a right-hander facing +z has his off side at +x
        {20, 1, 1, 1, kSlogMissLegStepM},   {20, -1, 1, 0, kSlogMissLegStepM},
        {10, -1, 1, 1, -kSlogMissLegStepM}, {20, 1, 0, 0, 0.1f},
        {50, 1, 1, 0, 0.1f},                {-1, 1, 1, 0, 0.1f},
    };
    for (const Case& c : kaCases) {
        SCOPED_TRACE(testing::Message() << c.iOvers << " overs, z " << c.iZDir << ", lofted " << c.bLofted
                                        << ", mirror " << c.iMirror);
        ResetStrokeWorld(8, c.iOvers, 1, c.iZDir);
        MakeStriker(false);
        MakeBowler(8);
        S_Batsman* psStriker = &theGame()->asBatsmen[0];
        S_StrokePlan sPlan = {};
        // The plan is filled in by hand, so no ball is bowled and only BatsmanApplyPlan is under
        // test.
        sPlan.bValid = 1;
        sPlan.fSpeed = 1.0f;
        sPlan.fTimeToContact = 0.5f;
        sPlan.fFootworkX = 0.2f;
        psStriker->pShot = BatsmanShotGetRow(SHOT_ROW_DEFAULT_FULL);
        psStriker->bMiss = 1;
        psStriker->bLofted = c.bLofted;
        // The mirror is set directly, which is why the striker can be made right-handed in every
        // case.
        psStriker->iMirror = c.iMirror;
        BatsmanApplyPlan(psStriker, &sPlan);
        EXPECT_FLOAT_EQ(sPlan.fFootworkX, c.fFootworkX);
    }
}

// A human press at ideal timing: the ball leaves the bat within the shot file's direction
// area around its direction.
TEST(HumanStroke, IdealPressLaunchesInsideTheDirectionArea)
{
    // Counts the clean hits, since not every seed has to give one.
    int iStruck = 0;
    for (unsigned uSeed = 1; uSeed <= 12; ++uSeed) {
        ResetStrokeWorld(uSeed, 50, 1);
        MakeStriker(false);
        MakeBowler(8);
        S_Pad* pPad = StrikerPad();
        Bowl(RwV3d{-0.1f, 0.0f, 6.0f}, 22.0f);
        S_Batsman* psStriker = &theGame()->asBatsmen[0];
        bool bPressed = false;
        for (int iFrame = 0; iFrame < 120 && psStriker->iState < BATSMAN_STATE_FINISHED; ++iFrame) {
            const S_TimingWindow& w = BatsmanGetTimingWindows()[3];
            // StepFrame moves the ball before the striker reads the pad, so the press is judged by
            // where the ball will be. At 22 m/s a frame covers about 0.73 m; starting 0.35 m short
            // of the window's middle puts the first frame that qualifies within about half a step
            // of it.
            const bool bIdeal = psStriker->iState == BATSMAN_STATE_READY && !bPressed &&
                                theGameEngine()->Ball.vPos.z + theGameEngine()->Ball.vVel.z / 30.0f >=
                                    (w.fLow + w.fHigh) * 0.5f - 0.35f;   // where it is next frame
            PadSet(pPad, bIdeal ? PAD_X : 0u);
            if (bIdeal)
                bPressed = true;
            StepFrame();
            PadAge(pPad);   // the press is old news next frame
        }
        ASSERT_TRUE(bPressed);
        ASSERT_NE(psStriker->pShot, nullptr);
        EXPECT_EQ(psStriker->iTiming, TIMING_IDEAL);
        // Misses, edges and bat-pad contacts do not follow the stroke's direction area, so those
        // seeds are left out of the angle check.
        if (psStriker->iState != BATSMAN_STATE_FINISHED || BallGetPhase() != BP_STRUCK ||
            psStriker->bEdgeApplied || psStriker->bBatPadApplied)
            continue;
        ++iStruck;
        const S_SafKeyFrame* k = psStriker->pSafKey;
        const RwV3d& v = theGameEngine()->Ball.vVel;
        float h = atan2f(v.x, v.z) * 57.29578f;
        // The plain form of BatsmanShotDirection: right-handed, facing +z and with no fine stick
        // there is no mirror and no extra half turn.
        const float fCentre = k->fDirection - 180.0f;
        // Brings the difference into -180 to 180: a heading of 170 against a centre of -170 gives
        // 340, which becomes -20.
        float d = h - fCentre;
        while (d > 180.0f) d -= 360.0f;
        while (d < -180.0f) d += 360.0f;
        EXPECT_LE(fabsf(d), fabsf(k->fDirectionArea) + 0.5f) << "seed " << uSeed;
    }
    // Without this the test would pass even if each seed had been skipped.
    EXPECT_GT(iStruck, 0);
}

TEST(StrokeControl, StrokeChosenDuringTheRunUpWaitsForTheRelease)
{
    ResetStrokeWorld(2, -1, 1);
    MakeStriker(false);
    MakeBowler(0);
    S_Pad* pPad = StrikerPad();
    Bowl(RwV3d{0.0f, 0.0f, 3.0f}, 20.0f);
    S_Batsman* psStriker = &theGame()->asBatsmen[0];
    // Bowl leaves the ball already delivered and the run-up clock at zero, so both are put back to
    // the run-up after it, not before.
    BallSetPhase(BP_RUNUP);
    theGame()->sBowler.fRunUpClock = 0.3f;
    PadSet(pPad, PAD_CIRCLE, 0, 127);
    StepFrame();
    ASSERT_NE(psStriker->pShot, nullptr);
    EXPECT_TRUE(BatsmanShotIsAdvance(psStriker->pShot));
    EXPECT_EQ(psStriker->iState, BATSMAN_STATE_CHOSEN_EARLY);
    // The button is now an old press, so the next frame shows that the choice is kept without a
    // new one.
    PadAge(pPad);
    StepFrame();
    EXPECT_EQ(psStriker->iState, BATSMAN_STATE_CHOSEN_EARLY);
    // The release alone must start the swing, within a single frame.
    BallSetPhase(BP_DELIVERED);
    StepFrame();
    EXPECT_EQ(psStriker->iState, BATSMAN_STATE_SWINGING);
}

}  // namespace

namespace {

// A scene that plays nothing must not hold the striker in a state that waits for an
// animation.
TEST(StrokeControl, NothingPlayingDoesNotStallTheStates)
{
    S_GameEngine* psEngine = ResetStrokeWorld(6, 50, 1);
    MakeStriker(false);
    MakeBowler(8);
    S_Batsman* ps = &theGame()->asBatsmen[0];
    // No ball is bowled here; the striker is set up directly and then put into each waiting state
    // by hand.
    BatsmanDeliveryInit(theGame(), ps, &theGame()->asBatsmen[1]);
    ps->iState = BATSMAN_STATE_SETTLING;
    // Empties slot 0, so the scene answers -1 when asked what is playing.
    engineResetAnimationControl(psEngine, 0);
    BatsmanSwingControl(psEngine, theGame(), ps);
    EXPECT_EQ(ps->iState, BATSMAN_STATE_IN_STANCE);
    // The second state that waits: with a leave as the chosen stroke, one call must take the
    // striker through to finished.
    ps->iState = BATSMAN_STATE_PASSED;
    ps->pShot = BatsmanShotGetRow(SHOT_ROW_LEAVE02);
    BatsmanSwingControl(psEngine, theGame(), ps);
    EXPECT_EQ(ps->iState, BATSMAN_STATE_FINISHED);
}

}  // namespace
