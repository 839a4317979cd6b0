// The ball flow: phase and holder, contact snapshot and surface rows, field physics,
// dead-ball flags, the sweep capsule tests and the bounce callback of a delivery.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "lib/ball/ball.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "tests/match_ballflow/ballflow_fixture.h"

TEST_F(BallFlowTest, PhaseIsStoredAndLiveOnlyAfterTheRunUp)
{
    EXPECT_EQ(BallSetPhase(BP_DELIVERED), BP_DELIVERED);
    EXPECT_EQ(BallGetPhase(), BP_DELIVERED);
    // Only idle, finished and run-up count as not live. A dead ball is still live here, so this
    // answer cannot be used to ask whether play has stopped.
    const struct {
        int iPhase;
        int bLive;
    } cases[] = {{BP_IDLE, 0},    {BP_FINISHED, 0}, {BP_RUNUP, 0},   {BP_DELIVERED, 1},    {BP_PASTBAT, 1},
                 {BP_STRUCK, 1},  {BP_INPLAY, 1},   {BP_OFFBODY, 1}, {BP_OFFBODYLOOSE, 1}, {BP_FIELDING, 1},
                 {BP_THROWN, 1},  {BP_HELD, 1},     {BP_RETURNED, 1}, {BP_KEEPERHELD, 1},  {BP_ATSTUMPS, 1},
                 {BP_DEAD, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(BallIsPhaseLive(c.iPhase), c.bLive) << c.iPhase;
}

TEST_F(BallFlowTest, SetHolderPutsTheBallInTheHandWhereItIs)
{
    const S_BallSample aPath[3] = {};
    BallFollowPath(ball, 3, 0.02f, aPath);
    ball->vPos = {1, 2, 3};
    ball->fSpin = 12;
    // A right vector that is not the identity's, so that the check for x = 1 below proves the hand
    // matrix was reset.
    ball->mHand.right = {0, 1, 0};
    BallFlowGet()->bRestorePending = 1;
    BallSetHolder(4, 1);
    EXPECT_EQ(ball->psPath, nullptr);
    EXPECT_EQ(StandIns().iCursorOffCalls, 1);
    EXPECT_EQ(BallGetHolder(), 4);
    EXPECT_EQ(BallGetLastHolder(), 4);
    EXPECT_EQ(BallGetHolderHand(), 1);
    EXPECT_EQ(BallFlowGet()->fHoldTime, 0.0f);
    // The blend starts from where the ball was when it was taken, (1, 2, 3), and the ball itself
    // stays there.
    EXPECT_EQ(BallFlowGet()->vBlendStart.z, 3.0f);
    EXPECT_EQ(BallFlowGet()->bRestorePending, 0);
    EXPECT_EQ(ball->uFlags, BALL_FLAG_IN_HAND);
    EXPECT_EQ(ball->fSpin, 0.0f);
    EXPECT_EQ(ball->mHand.right.x, 1.0f);
    EXPECT_EQ(ball->iHolder, 4);
    EXPECT_FLOAT_EQ(ball->vPos.x, 1.0f);   // not moved

    // A whole GOID is taken by its low byte.
    BallSetHolder(0x30A, 0);
    // 0x30A is 778; its low byte 0x0A is slot 10 and the upper 0x03 is dropped.
    EXPECT_EQ(BallGetHolder(), 10);

    // A negative slot only stops the path and the cursor.
    BallFollowPath(ball, 3, 0.02f, aPath);
    BallSetHolder(-1, 0);
    EXPECT_EQ(ball->psPath, nullptr);
    // One call from each BallSetHolder() so far: slot 4, 0x30A and -1. The holder stays 10 because
    // the negative slot is not stored.
    EXPECT_EQ(StandIns().iCursorOffCalls, 3);
    EXPECT_EQ(BallGetHolder(), 10);
}

TEST_F(BallFlowTest, GiveToPlayerInTheRunUpOnlyRecordsTheHolder)
{
    BallSetPhase(BP_RUNUP);
    BallGiveToPlayer(SLOT_BOWLER, 0);
    EXPECT_EQ(BallGetHolder(), SLOT_BOWLER);
    // In the run-up the hold time starts at 1000, while BallSetHolder() alone starts it at 0. The
    // hand-follow and stumps counts below stay at zero, so this path neither places the ball nor
    // tests the wicket.
    EXPECT_EQ(BallFlowGet()->fHoldTime, 1000.0f);
    EXPECT_EQ(StandIns().iFollowHandCalls, 0);
    EXPECT_EQ(StandIns().iStumpsTests, 0);
    EXPECT_EQ(ball->uFlags, BALL_FLAG_IN_HAND);
    EXPECT_EQ(ball->iHolder, SLOT_BOWLER);
    EXPECT_FALSE(BallWasFielded());
}

TEST_F(BallFlowTest, GiveToPlayerInPlayPlacesTheBallAndTestsTheStumps)
{
    BallSetPhase(BP_RETURNED);
    BallFlowGet()->bRestorePending = 1;
    BallGiveToPlayer(SLOT_KEEPER, 1);
    EXPECT_EQ(StandIns().iFollowHandCalls, 1);
    EXPECT_EQ(StandIns().iStumpsTests, 1);
    EXPECT_EQ(StandIns().uFlagsAtStumpsTest, BALL_STATE_FLYING);   // free while the stumps are tested
    EXPECT_EQ(StandIns().bFieldedAtStumpsTest, 1);   // stumps put down from a hand are never bowled
    EXPECT_EQ(ball->uFlags, BALL_FLAG_IN_HAND);
    // In play the ball's own holder field ends as BALL_HOLDER_NONE although the flow names the
    // keeper. In the run-up both name the bowler, so ask BallGetHolder() who has the ball, not
    // ball->iHolder.
    EXPECT_EQ(ball->iHolder, BALL_HOLDER_NONE);
    EXPECT_EQ(BallFlowGet()->bRestorePending, 0);
    EXPECT_EQ(BallGetHolder(), SLOT_KEEPER);

    // A negative slot is ignored altogether.
    const int iCursorCalls = StandIns().iCursorOffCalls;
    BallGiveToPlayer(-1, 0);
    EXPECT_EQ(StandIns().iCursorOffCalls, iCursorCalls);
    EXPECT_EQ(BallGetHolder(), SLOT_KEEPER);
}

TEST_F(BallFlowTest, ReleaseFreesTheBallAndKeepsTheLastHolder)
{
    BallSetHolder(SLOT_BOWLER, 0);
    const S_BallSample aPath[3] = {};
    BallFollowPath(ball, 3, 0.02f, aPath);
    BallReleaseFromHand();
    EXPECT_EQ(ball->uFlags, BALL_STATE_FLYING);
    // The ball's field gets its own released value, different from the BALL_HOLDER_NONE left by a
    // catch in play.
    EXPECT_EQ(ball->iHolder, BALL_HOLDER_RELEASED);
    EXPECT_EQ(ball->psPath, nullptr);
    EXPECT_EQ(BallGetHolder(), SLOT_NOBODY);
    EXPECT_EQ(BallGetLastHolder(), SLOT_BOWLER);
}

TEST_F(BallFlowTest, SetFlightSnapshotsAndSwitchesToTheAfterContactRow)
{
    // Starts on the default properties so that the false answer after BallSetFlight() can only
    // come from its switch of surface row.
    BallUseDefaultProperties();
    EXPECT_TRUE(BallHasDefaultProperties());
    const RwV3d vPos = {0.2f, 0.9f, 8.0f};
    const RwV3d vVel = {3, 4, -20};
    BallSetFlight(&vPos, &vVel);
    EXPECT_FALSE(BallHasDefaultProperties());
    EXPECT_EQ(ball->psSurface, &ball->asSurface[BALL_SURFACE_AFTER_CONTACT]);
    EXPECT_EQ(ball->uFlags, BALL_FLAG_CONTACT);
    EXPECT_EQ(ball->vPos.z, 8.0f);
    EXPECT_EQ(ball->vVel.z, -20.0f);
    EXPECT_EQ(BallFlowGet()->bRestorePending, 0);
    RwV3d vOut;
    BallGetContactVelocity(&vOut);
    EXPECT_EQ(vOut.y, 4.0f);

    // Same flight, but this variant leaves a restore pending, where BallSetFlight() leaves the
    // flag at 0. Both record the contact, so the snapshot is there in either case.
    BallSetFlightRestoring(&vPos, &vVel);
    EXPECT_EQ(BallFlowGet()->bRestorePending, 1);
    EXPECT_EQ(BallFlowGet()->vContactPos.x, 0.2f);

    BallUseDefaultProperties();
    EXPECT_TRUE(BallHasDefaultProperties());
    BallUseStruckProperties();
    EXPECT_FALSE(BallHasDefaultProperties());
}

TEST_F(BallFlowTest, FieldPhysicsRowFollowsThePitchCondition)
{
    for (int r = 0; r < 5; ++r) {
        // Each value is row x 10 + column, so a wrong copy names its source: 43 would be row 4,
        // column 3.
        const float f = static_cast<float>(r * 10);
        BallGetFieldPhysics()[r] = S_FieldPhysics{f + 0, f + 1, f + 2, f + 3, f + 4, f + 5};
    }
    const struct {
        int iCondition;
        int iRow;
    } cases[] = {{0, 1}, {1, 4}, {2, 3}, {3, 0}, {4, 2}, {5, 3}, {-1, 3}};
    // The rows are not in condition order, and conditions outside the table, 5 and -1, fall back
    // to row 3, the same row as condition 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iCondition);
        EXPECT_EQ(BallFieldPhysicsRow(c.iCondition), c.iRow);
        theGame()->iPitchCondition = c.iCondition;
        S_BallSurface* psAfter = &ball->asSurface[BALL_SURFACE_AFTER_CONTACT];
        // Two markers with opposite fates: 0.42 must survive the copy, while the 9 in the unused
        // slot must be cleared to 0.
        psAfter->fHorizontalBounceMin = 0.42f;
        psAfter->afUnused[2] = 9.0f;
        BallApplyFieldPhysics(ball);
        const float fBase = static_cast<float>(c.iRow * 10);
        EXPECT_EQ(psAfter->fVelToSpin, fBase + 0);
        EXPECT_EQ(psAfter->fSpinToVel, fBase + 1);
        EXPECT_EQ(psAfter->fHardness, fBase + 2);
        EXPECT_EQ(psAfter->fVelocityReduce, fBase + 3);
        EXPECT_EQ(psAfter->fSpinReduce, fBase + 4);
        EXPECT_EQ(psAfter->fHorizontalBounceMin, 0.42f);   // the delivery's to set
        EXPECT_EQ(psAfter->afUnused[2], 0.0f);
        // Only the after-contact row is written. For condition 0 its hardness becomes 12, from row
        // 1, while the delivery row keeps 0.7.
        EXPECT_EQ(ball->asSurface[BALL_SURFACE_DELIVERY].fHardness, 0.7f);
    }
}

TEST_F(BallFlowTest, DeadTimerFieldedAndDeliveryLiveFlags)
{
    EXPECT_FALSE(BallIsDeadTimerArmed());
    BallSetDeadTimer(3.0f);
    EXPECT_TRUE(BallIsDeadTimerArmed());
    EXPECT_EQ(BallFlowGet()->fDeadCountdown, 3.0f);
    EXPECT_FALSE(BallWasFielded());
    BallSetFielded();
    EXPECT_TRUE(BallWasFielded());
    EXPECT_FALSE(BallIsDeliveryLive());
    BallFlowGet()->bDeliveryLive = 1;
    EXPECT_TRUE(BallIsDeliveryLive());
}

// ---------------------------------------------------------------------------------------
// Sweep capsule tests

namespace {

// An upright capsule of radius 0.09 at (x, 0, z), 0.9 m tall.
S_BatsmanCapsule Leg(float x, float z, int iId)
{
    S_BatsmanCapsule c = {};
    c.fRadius = 0.09f;
    c.vStart = {x, 0.0f, z};
    c.vAxis = {0.0f, 0.9f, 0.0f};
    c.iId = iId;
    return c;
}

// The capsule arithmetic is batting's: two legs 5 cm apart overlap.
void ExpectCapsuleArithmetic()
{
    const S_BatsmanCapsule a = Leg(0.0f, 0.0f, 1);
    const S_BatsmanCapsule b = Leg(0.05f, 0.0f, 2);
    // Fails with its own message when the shared overlap arithmetic is at fault, so that a later
    // miss in BallTestCapsules() is not blamed on the ball flow.
    ASSERT_NE(CapsuleOverlapTest(&a, &b), 0) << "the batting capsule arithmetic finds no overlap";
}

}  // namespace

TEST_F(BallFlowTest, SweepCapsuleFollowsTheFrame)
{
    const RwV3d vStart = {0, 0.5f, 7};
    BallCapsuleTestBegin(&vStart);
    const RwV3d vEnd = {0.1f, 0.4f, 7.5f};
    // The axis is end minus start, (0.1, -0.1, 0.5), not the end point itself; vStart stays at z =
    // 7.
    BallCapsuleTestAdvance(&vEnd);
    S_BatsmanCapsule sSweep;
    BallGetSweepCapsule(&sSweep);
    EXPECT_EQ(sSweep.vStart.z, 7.0f);
    EXPECT_FLOAT_EQ(sSweep.vAxis.x, 0.1f);
    EXPECT_FLOAT_EQ(sSweep.vAxis.z, 0.5f);
    EXPECT_EQ(sSweep.uHit, 0u);
}

TEST_F(BallFlowTest, TestCapsulesAnswersTheFirstTouchedInListOrder)
{
    ExpectCapsuleArithmetic();
    // The ball moves 0.6 m along +z at knee height this frame, through two legs.
    const RwV3d vStart = {0, 0.4f, 7.0f};
    BallCapsuleTestBegin(&vStart);
    ball->vPos = {0, 0.4f, 7.6f};
    // The first leg is a metre to the side and out of reach. The sweep runs through both others
    // and meets id 5 at z = 7.3 before id 14 at z = 7.45, yet 14 is the answer because it comes
    // first in the list. Reordering a capsule list therefore changes which part is reported as
    // hit.
    const S_BatsmanCapsule aCapsules[] = {Leg(1.0f, 7.3f, 6), Leg(0.05f, 7.45f, 14), Leg(0.0f, 7.3f, 5)};
    RwV3d vPoint;
    RwV3d vNormal;
    EXPECT_EQ(BallTestCapsules(aCapsules, 3, &vPoint, &vNormal, nullptr, 0.031f), 14);
    // The point is where the sweep enters the leg's cylinder widened by the extra radius.
    const float dx = vPoint.x - 0.05f;
    const float dz = vPoint.z - 7.45f;
    // The leg stands upright, so its distance from the point is purely horizontal and y can be
    // left out: 0.09 + 0.031 = 0.121 m.
    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 0.09f + 0.031f, 1e-3f);
    EXPECT_NEAR(vNormal.x * vNormal.x + vNormal.y * vNormal.y + vNormal.z * vNormal.z, 1.0f, 1e-3f);
    // The ball travels along +z, so a normal pointing back at it has a negative z.
    EXPECT_LT(vNormal.z, 0.0f);   // facing the ball
    S_BatsmanCapsule sSweep;
    BallGetSweepCapsule(&sSweep);
    EXPECT_EQ(sSweep.uHit, 1u);
    // The extra radius of 0.031 widens the test only; the sweep keeps its own radius of 0.03.
    EXPECT_FLOAT_EQ(sSweep.fRadius, 0.03f);
    // No advance was called here: BallTestCapsules() took the end from the ball's position, 7.6 -
    // 7.0 = 0.6 m.
    EXPECT_FLOAT_EQ(sSweep.vAxis.z, 0.6f);
    EXPECT_EQ(BallFlowGet()->sLastHit.iId, 14);

    // A new frame's begin clears the hit and the copy.
    BallCapsuleTestBegin(&vStart);
    EXPECT_EQ(BallFlowGet()->sLastHit.iId, 0);

    // Nothing in reach: 0.
    const S_BatsmanCapsule aFar[] = {Leg(1.0f, 7.3f, 6)};
    EXPECT_EQ(BallTestCapsules(aFar, 1, &vPoint, &vNormal, nullptr, 0.031f), 0);
}

TEST_F(BallFlowTest, JustStruckBallIsNotTestedAfterTheBatOrABrokenWicket)
{
    const RwV3d vStart = {0, 0.4f, 7.0f};
    // This leg stands right in the ball's path, so a 0 below can only come from the conditions on
    // the struck ball and not from a miss.
    const S_BatsmanCapsule aCapsules[] = {Leg(0.0f, 7.3f, 5)};
    RwV3d vPoint;
    RwV3d vNormal;
    const struct {
        const char* pszName;
        uint8_t ucBatTouched;
        int bPosBroken;
        int bNegBroken;
        int iExpected;
    } cases[] = {
        {"bat touched", 1, 0, 0, 0},
        {"+z wicket down", 0, 1, 0, 0},
        {"-z wicket down", 0, 0, 1, 0},
        {"body contact, wickets up", 0, 0, 0, 5},
    };
    ExpectCapsuleArithmetic();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        MatchGetRecord()->m_ucBatTouched = c.ucBatTouched;
        StandIns().abWicketBroken[0] = c.bPosBroken;
        StandIns().abWicketBroken[1] = c.bNegBroken;
        BallCapsuleTestBegin(&vStart);
        ball->vPos = {0, 0.4f, 7.6f};
        // The contact flag is what turns the conditions on. With it set, a touched bat or either
        // broken wicket is enough to skip the test; without any of them the leg answers 5.
        ball->uFlags = BALL_FLAG_CONTACT;
        EXPECT_EQ(BallTestCapsules(aCapsules, 1, &vPoint, &vNormal, nullptr, 0.035f), c.iExpected);
    }
    // In free flight the flags do not matter.
    MatchGetRecord()->m_ucBatTouched = 1;
    // The last case left both wickets up, so the touched bat is the one condition still set, and a
    // ball in free flight ignores it.
    BallCapsuleTestBegin(&vStart);
    ball->uFlags = BALL_STATE_FLYING;
    EXPECT_EQ(BallTestCapsules(aCapsules, 1, &vPoint, &vNormal, nullptr, 0.035f), 5);
}

// ---------------------------------------------------------------------------------------
// Bounce callback

TEST_F(BallFlowTest, FirstBounceOfADeliveryTurnsAndBouncesByTheBowlersDraw)
{
    BallSetPhase(BP_DELIVERED);
    // The factor scales the vertical speed alone: 3 x 1.2 = 3.6.
    theGame()->sBowler.fBounceFactor = 1.2f;
    theGame()->sBowler.fSeamDeviation = 3.0f;
    Bounced({0.1f, 0.0542793f, 4.0f}, {0, 3, 20});
    BallBounceCallback(ball);
    const float fRad = 3.0f * 0.017453292f;
    EXPECT_NEAR(ball->vVel.y, 3.6f, 1e-4f);
    // The seam turns the horizontal velocity without changing its length: 20 m/s turned by 3
    // degrees gives x of about 1.05 and z of about 19.97.
    EXPECT_NEAR(ball->vVel.x, 20.0f * std::sin(fRad), 1e-3f);
    EXPECT_NEAR(ball->vVel.z, 20.0f * std::cos(fRad), 1e-3f);
    // Seam spin about (1, 0, 0) turned by +45 degrees, at iZDir x 20.
    EXPECT_NEAR(ball->vSpinAxis.x, 0.7071068f, 1e-3f);
    EXPECT_NEAR(ball->vSpinAxis.z, -0.7071068f, 1e-3f);
    EXPECT_FLOAT_EQ(ball->fSpin, 20.0f);
    EXPECT_EQ(ball->psSurface, &ball->asSurface[BALL_SURFACE_AFTER_CONTACT]);

    // Once the after-contact row is active the delivery's turn is not applied again.
    const RwV3d vVel = ball->vVel;
    // The first call switched the surface row, and that switch is what stops a repeat. Without it
    // the vertical speed would grow again, from 3.6 to 4.32.
    BallBounceCallback(ball);
    EXPECT_EQ(ball->vVel.x, vVel.x);
    EXPECT_EQ(ball->vVel.y, vVel.y);
}

TEST_F(BallFlowTest, SeamSpinFlipsWithTheDirectionOfPlay)
{
    // The direction of play flips the axis while the spin stays at +20, so the sign of the
    // rotation is carried by the axis alone. The sign of the deviation does not change the axis x.
    const struct {
        int iZDir;
        float fDeviation;
        float fVz;
        float fAxisX;
        float fSpin;
    } cases[] = {
        {+1, +2.0f, 20.0f, 0.7071068f, 20.0f},
        {-1, +2.0f, -20.0f, -0.7071068f, 20.0f},
        {+1, -2.0f, 20.0f, 0.7071068f, 20.0f},
        {-1, -2.0f, -20.0f, -0.7071068f, 20.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iZDir << " " << c.fDeviation);
        // A fresh fixture for each case; the previous bounce left the after-contact row active,
        // and the callback would then skip the turn.
        SetUp();
        BallSetPhase(BP_DELIVERED);
        theGame()->iZDir = c.iZDir;
        theGame()->sBowler.fSeamDeviation = c.fDeviation;
        Bounced({0, 0.0542793f, 0}, {0, 3, c.fVz});
        BallBounceCallback(ball);
        EXPECT_NEAR(ball->vSpinAxis.x, c.fAxisX, 1e-3f);
        EXPECT_NEAR(std::fabs(ball->vSpinAxis.z), 0.7071068f, 1e-3f);
        EXPECT_FLOAT_EQ(ball->fSpin, c.fSpin);
        // The spin axis always lies on the ball's leading side: (up x v) . axis >= 0.
        EXPECT_GE(ball->vVel.z * ball->vSpinAxis.x - ball->vVel.x * ball->vSpinAxis.z, 0.0f);
    }
}

TEST_F(BallFlowTest, NoSeamNoTurnAndFinishedBallIsLeftAlone)
{
    BallSetPhase(BP_DELIVERED);
    // With no deviation the callback must leave an existing spin alone instead of replacing it
    // with the seam's 20 or with 0.
    ball->fSpin = 7.0f;
    Bounced({0, 0.0542793f, 0}, {0.5f, 3, 20});
    BallBounceCallback(ball);
    EXPECT_FLOAT_EQ(ball->vVel.x, 0.5f);
    EXPECT_FLOAT_EQ(ball->vVel.z, 20.0f);
    EXPECT_FLOAT_EQ(ball->fSpin, 7.0f);

    SetUp();
    BallSetPhase(BP_FINISHED);
    // A factor of 2 would show as a vertical speed of 6 if a finished ball were treated as a
    // delivery. The surface row is still switched, so that step does not depend on the phase.
    theGame()->sBowler.fBounceFactor = 2.0f;
    Bounced({0, 0.0542793f, 0}, {0, 3, 20});
    BallBounceCallback(ball);
    EXPECT_FLOAT_EQ(ball->vVel.y, 3.0f);
    EXPECT_EQ(ball->psSurface, &ball->asSurface[BALL_SURFACE_AFTER_CONTACT]);
}

TEST_F(BallFlowTest, DeliveryDustByPitchKind)
{
    // The middle of the first patch of the first worn zone, away from the +z crease.
    const S_PitchRect& sPatch = PitchGetZone(0)[1];
    const RwV3d vWorn = {(sPatch.x1 + sPatch.x2) * 0.5f, 0.05f, (sPatch.z1 + sPatch.z2) * 0.5f};
    ASSERT_TRUE(PitchZoneContains(&vWorn));
    // Keeps the worn point out of the crease area, otherwise the dusty cases at vWorn could raise
    // dust without any wear.
    ASSERT_FALSE(std::fabs(vWorn.x) < 0.5f && vWorn.z > 8.0f);
    const RwV3d vPlain = {0.0f, 0.05f, 0.0f};
    ASSERT_FALSE(PitchZoneContains(&vPlain));
    // Pitch type 2 wears 1, 3, 5 over the first day's sessions.
    enum { FRESH, AFTER_LUNCH, AFTER_TEA };
    // Kind 3 raises dust near the +z crease only and ignores wear. Kind 4 does so near that crease
    // or on a worn patch, and there wear 3 is too little and wear 5 enough. The x values 0.4 and
    // -0.3 pass while 0.6 does not, so the crease area is limited on both sides of the middle.
    const struct {
        const char* pszName;
        uint8_t ucKind;
        RwV3d vBounce;
        int iSession;
        bool bDust;
    } cases[] = {
        {"hard, near the +z crease", 3, {0.4f, 0.05f, 9.0f}, FRESH, true},
        {"hard, near the -z crease", 3, {0.4f, 0.05f, -9.0f}, FRESH, false},
        {"hard, worn patch, wear 5", 3, vWorn, AFTER_TEA, false},
        {"dusty, near the crease", 4, {-0.3f, 0.05f, 8.5f}, FRESH, true},
        {"dusty, wide of the crease", 4, {0.6f, 0.05f, 8.5f}, FRESH, false},
        {"dusty, worn patch, wear 5", 4, vWorn, AFTER_TEA, true},
        {"dusty, worn patch, wear 3", 4, vWorn, AFTER_LUNCH, false},
        {"dusty, unworn middle, wear 5", 4, vPlain, AFTER_TEA, false},
        {"normal pitch", 0, {0.0f, 0.05f, 9.0f}, AFTER_TEA, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        SetUp();
        BallSetPhase(BP_DELIVERED);
        CRICKETMATCH* pMatch = MatchGetRecord();
        pMatch->m_ucPitchKind = c.ucKind;
        pMatch->m_iPitchType = 2;
        // The sessions are ordered, so AFTER_TEA sets both flags and AFTER_LUNCH only the first.
        pMatch->m_ucLunchTaken = c.iSession >= AFTER_LUNCH;
        pMatch->m_ucTeaTaken = c.iSession >= AFTER_TEA;
        Bounced(c.vBounce, {0, 1.5f, 20});
        BallBounceCallback(ball);
        ASSERT_EQ(StandIns().dust.size(), c.bDust ? 1u : 0u);
        if (c.bDust) {
            const S_DustCall& d = StandIns().dust[0];
            EXPECT_EQ(d.uColour, 0x40C8C8C8u);
            EXPECT_FLOAT_EQ(d.fRate, 0.5f);
            // Positions go out scaled by 0.111 into engine units: a bounce at z = 9 m gives 0.999.
            // The end point lies 0.2 m above the bounce before scaling.
            EXPECT_FLOAT_EQ(d.vStart.z, c.vBounce.z * 0.111f);
            EXPECT_FLOAT_EQ(d.vEnd.y, (c.vBounce.y + 0.2f) * 0.111f);
            EXPECT_FLOAT_EQ(d.fSize, 0.3f * 0.111f);
        }
    }
}

TEST_F(BallFlowTest, StruckBallRaisesDustOnlyOnADustyPitchWhenLandingHard)
{
    // A vertical speed of 2.5 is enough and 2.0 is not, and kind 3, which does raise dust for a
    // delivery, stays clean for a struck ball.
    const struct {
        uint8_t ucKind;
        float fVy;
        bool bDust;
    } cases[] = {{4, 2.5f, true}, {4, 2.0f, false}, {3, 2.5f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fVy);
        SetUp();
        BallSetPhase(BP_INPLAY);
        MatchGetRecord()->m_ucPitchKind = c.ucKind;
        BallUseStruckProperties();
        Bounced({5, 0.0542793f, 30}, {0, c.fVy, 10});
        // Moved half a metre on from the bounce position, so the check on x tells which of the two
        // the dust uses.
        ball->vPos = {5.5f, 0.2f, 31};
        BallBounceCallback(ball);
        ASSERT_EQ(StandIns().dust.size(), c.bDust ? 1u : 0u);
        if (c.bDust) {
            EXPECT_FLOAT_EQ(StandIns().dust[0].vStart.x, 5.5f * 0.111f);   // at the ball
        }
    }
}

TEST_F(BallFlowTest, BounceSoundOnlyAboveAQuarterMetrePerSecond)
{
    BallSetPhase(BP_INPLAY);
    BallUseStruckProperties();
    // The forward speed is 3 in both halves, well over the limit, so only the vertical speed can
    // explain the silence here.
    Bounced({0, 0.0542793f, 0}, {0, 0.2f, 3});
    BallBounceCallback(ball);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 52), 0);
    Bounced({0, 0.0542793f, 0}, {0, 0.3f, 3});
    BallBounceCallback(ball);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 52), 1);
}

// The whole chain: a delivery stepped by the physics calls the flow's callback once, at its
// first bounce, and leaves the pitch on the after-contact row.
TEST_F(BallFlowTest, DeliveredBallBouncesThroughTheCallback)
{
    BallSetPhase(BP_DELIVERED);
    // From here BallUpdate() makes the call through this pointer, while the tests above call the
    // callback themselves.
    ball->pfnBounce = BallBounceCallback;
    theGame()->sBowler.fBounceFactor = 0.5f;
    ball->uFlags = BALL_STATE_FLYING;
    ball->vPos = {0, 2.2f, -17};
    ball->vVel = {0, -2, 30};
    int iFrames = 0;
    // A fall from 2.2 m starting at 2 m/s takes about half a second, some 30 frames, so the limit
    // of 200 only keeps a ball that never lands from hanging the test.
    while (ball->BounceCounter == 0 && iFrames++ < 200)
        BallUpdate(ball, nullptr, 1.0f / 60.0f);
    ASSERT_EQ(ball->BounceCounter, 1);
    EXPECT_EQ(ball->psSurface, &ball->asSurface[BALL_SURFACE_AFTER_CONTACT]);
    // Halved after the bounce, less at most a frame of gravity.
    EXPECT_NEAR(ball->vVel.y, 0.5f * ball->vBounceVel.y, 0.1f);
    // One sound means one callback: a second call in the same bounce would count 2.
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 52), 1);
}
