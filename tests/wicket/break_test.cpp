// Breaking a wicket: the bowled rule, the motion chosen for the hit, mirroring, and the
// records' reset, motion clock and replay copy.
#include <gtest/gtest.h>

#include <cmath>

#include "lib/ball/ball.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/wicket/wicket.h"
#include "tests/wicket/service_standins.h"

namespace {

// Ids that the tests match against the recorded GameAudioEvent calls. A bowled hit is expected to
// raise both bowled ids and not kAudioStumps; a hit that breaks the wicket without a dismissal
// raises kAudioStumps instead.
enum : int { kAudioStumps = 51, kAudioBowledA = 85, kAudioBowledB = 100 };

// Contact normal pointing back at a ball that travels towards +z.
const RwV3d kNormal = {0.0f, 0.0f, -1.0f};

// A ball at fSpeed along the playing direction hitting a stump fHeight up.
void HitStump(S_Wicket* psWicket, int iStump, float fSpeed, float fHeight)
{
    // The sign comes from the match, so iZDir has to be set before the hit: with iZDir at -1, a
    // fSpeed of 25 becomes a z velocity of -25.
    const float fDir = static_cast<float>(theGame()->iZDir);
    const RwV3d vVel = {0.0f, 0.0f, fSpeed * fDir};
    // Taking x from the struck stump and z from the wicket's own position makes the helper work at
    // either end. For stump 1 at the +z end the point is (0, fHeight, 10.06).
    const RwV3d vPoint = {psWicket->asStumps[iStump].vStart.x, fHeight, psWicket->vPos.z};
    WicketBreak(psWicket, iStump, &vVel, &vPoint, &kNormal);
}

// The match, ball and wickets are reached through global functions, so a new fixture object alone
// would not clear them. StandInMatch does that before each test, and tests call it again midway
// when they need an unbroken wicket.
class WicketBreakTest : public ::testing::Test {
protected:
    void SetUp() override { StandInMatch(); }
};

TEST_F(WicketBreakTest, QuickBallAtMiddleStumpHeightPointFourIsBowledWithTheMiddleWheel)
{
    S_Wicket* psWicket = WicketGetBattingEnd();
    ASSERT_EQ(psWicket, WicketGetPosZEnd());
    // 25 m/s at 0.40 m falls in the wheel band of the motion table, which runs at least from 0.385
    // to 0.4549 at that speed.
    HitStump(psWicket, 1, 25.0f, 0.40f);

    EXPECT_TRUE(WicketIsBroken(psWicket));
    EXPECT_EQ(WicketGetMotion(psWicket), STUMPS_WHEEL_MIDDLE);
    EXPECT_STREQ(WicketGetMotionFileName(WicketGetMotion(psWicket)), "wheel_middle.bin");
    // Breaking starts the motion at time zero; nothing moves the clock until WicketAdvance runs.
    EXPECT_EQ(WicketGetMotionTime(psWicket), 0.0f);
    EXPECT_EQ(MatchGetRecord()->m_ucDismissal, OUT_BOWLED);
    EXPECT_TRUE(BallIsDeadTimerArmed());
    EXPECT_EQ(PendingCallCount("GameAudioEvent", kAudioBowledB), 1);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", kAudioBowledA), 1);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", kAudioStumps), 0);
    // Being bowled straight from the delivery does not count as broken in play. The played-on test
    // shows the case that does.
    EXPECT_FALSE(WicketIsBrokenInPlay(psWicket));
}

TEST_F(WicketBreakTest, BallsTowardsMinusZPlayMirroredWithTheOuterStumpsSwapped)
{
    // Set before the hit because HitStump reads it for the velocity, and because the -z end is the
    // one being bowled at here.
    theGame()->iZDir = -1;
    HitStump(WicketGetNegZEnd(), 1, 25.0f, 0.40f);
    // A negative index means the same motion played mirrored.
    EXPECT_EQ(WicketGetMotion(WicketGetNegZEnd()), -STUMPS_WHEEL_MIDDLE);
    EXPECT_EQ(MatchGetRecord()->m_ucDismissal, OUT_BOWLED);

    // A broken wicket ignores further hits, so the second case needs a fresh match, and the
    // direction is set again after it.
    StandInMatch();
    theGame()->iZDir = -1;
    HitStump(WicketGetNegZEnd(), 0, 25.0f, 0.40f);
    // Mirroring swaps the sides: stump 0 would give STUMPS_WHEEL_LEFT unmirrored, so the
    // right-hand motion is chosen and then negated.
    EXPECT_EQ(WicketGetMotion(WicketGetNegZEnd()), -STUMPS_WHEEL_RIGHT);
}

TEST_F(WicketBreakTest, MotionTableBySpeedAndHeight)
{
    struct Case {
        int iStump;
        float fSpeed;
        float fHeight;
        int bPractice;
        int iMotion;
    };
    // The rows sit on either side of the limits. Below 17 m/s, or in practice, the stump is only
    // nudged whatever the height. At 20 m/s pinning starts between 0.52 and 0.525, at 23 m/s
    // already between 0.31 and 0.315. At 25 m/s rising height goes from wheel to knocked out to
    // splayed, the first change falling between 0.4549 and 0.45499998. A middle stump hit at 0.60
    // uses the left splay.
    const Case acCases[] = {
        {1, 16.9f, 0.60f, 0, STUMPS_SLIGHTLY_OUT_MIDDLE},
        {0, 30.0f, 0.40f, 1, STUMPS_SLIGHTLY_OUT_LEFT},
        {2, 20.0f, 0.525f, 0, STUMPS_PINNED_BACK_RIGHT},
        {2, 20.0f, 0.52f, 0, STUMPS_SLIGHTLY_OUT_RIGHT},
        {1, 23.0f, 0.31f, 0, STUMPS_SLIGHTLY_OUT_MIDDLE},
        {1, 23.0f, 0.315f, 0, STUMPS_PINNED_BACK_MIDDLE},
        {0, 25.0f, 0.385f, 0, STUMPS_WHEEL_LEFT},
        {1, 25.0f, 0.40f, 0, STUMPS_WHEEL_MIDDLE},
        {2, 25.0f, 0.4549f, 0, STUMPS_WHEEL_RIGHT},
        {2, 25.0f, 0.45499998f, 0, STUMPS_KNOCKED_OUT_RIGHT},
        {0, 25.0f, 0.50f, 0, STUMPS_KNOCKED_OUT_LEFT},
        {0, 25.0f, 0.525f, 0, STUMPS_SPLAYED_LEFT},
        {1, 25.0f, 0.60f, 0, STUMPS_SPLAYED_LEFT},
        {2, 25.0f, 0.60f, 0, STUMPS_SPLAYED_RIGHT},
    };
    // The chooser is called directly with plain numbers, so no wicket is broken and no reset is
    // needed between rows. It returns the unmirrored index; the sign is added when a wicket is
    // broken.
    for (const Case& c : acCases)
        EXPECT_EQ(WicketChooseMotion(c.iStump, c.fSpeed, c.fHeight, c.bPractice), c.iMotion)
            << "stump " << c.iStump << " at " << c.fSpeed << " m/s, " << c.fHeight << " m";
}

TEST_F(WicketBreakTest, ANoBallOntoTheStumpsBreaksThemButIsNotBowled)
{
    // The record has to carry the no-ball before the hit, since the dismissal is decided while the
    // wicket is breaking.
    MatchGetRecord()->m_ucNoBall = 1;
    HitStump(WicketGetPosZEnd(), 1, 25.0f, 0.40f);
    EXPECT_TRUE(WicketIsBroken(WicketGetPosZEnd()));
    // The motion is the same as for a legal ball: legality changes the dismissal and the sound,
    // not how the stumps fly.
    EXPECT_EQ(WicketGetMotion(WicketGetPosZEnd()), STUMPS_WHEEL_MIDDLE);
    EXPECT_EQ(MatchGetRecord()->m_ucDismissal, 0);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", kAudioStumps), 1);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", kAudioBowledB), 0);
}

TEST_F(WicketBreakTest, AWideOntoTheStumpsIsNotBowledEither)
{
    MatchGetRecord()->m_ucWide = 1;
    HitStump(WicketGetPosZEnd(), 0, 20.0f, 0.2f);
    EXPECT_TRUE(WicketIsBroken(WicketGetPosZEnd()));
    EXPECT_EQ(MatchGetRecord()->m_ucDismissal, 0);
}

TEST_F(WicketBreakTest, BowledReplacesAnLbwButNoOtherDismissal)
{
    // Stands for a decision already recorded on this ball. Bowled takes precedence over leg
    // before, so the hit overwrites it.
    MatchGetRecord()->m_ucDismissal = OUT_LBW;
    HitStump(WicketGetPosZEnd(), 1, 25.0f, 0.40f);
    EXPECT_EQ(MatchGetRecord()->m_ucDismissal, OUT_BOWLED);

    StandInMatch();
    MatchGetRecord()->m_ucDismissal = OUT_CAUGHT;
    HitStump(WicketGetPosZEnd(), 1, 25.0f, 0.40f);
    // The catch stands, and the hit is then treated as an ordinary break, with the plain stumps
    // sound.
    EXPECT_EQ(MatchGetRecord()->m_ucDismissal, OUT_CAUGHT);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", kAudioStumps), 1);
}

TEST_F(WicketBreakTest, PlayedOnIsBowledAndBrokenInPlayUnlessAFielderHadTheBall)
{
    // The phase and the bat touch together describe a ball played onto the stumps. It is still
    // bowled, but the wicket also counts as broken in play.
    BallSetPhase(BP_INPLAY);
    MatchGetRecord()->m_ucBatTouched = 1;
    HitStump(WicketGetPosZEnd(), 1, 10.0f, 0.2f);
    EXPECT_EQ(MatchGetRecord()->m_ucDismissal, OUT_BOWLED);
    EXPECT_TRUE(WicketIsBrokenInPlay(WicketGetPosZEnd()));
    EXPECT_EQ(PendingCallCount("FieldingResetFielder"), 1);

    StandInMatch();
    BallSetPhase(BP_THROWN);
    MatchGetRecord()->m_ucBatTouched = 1;
    // This mark makes the difference: once a fielder has had the ball, the same hit breaks the
    // wicket without a dismissal.
    BallSetFielded();
    HitStump(WicketGetPosZEnd(), 1, 10.0f, 0.2f);
    EXPECT_TRUE(WicketIsBroken(WicketGetPosZEnd()));
    EXPECT_EQ(MatchGetRecord()->m_ucDismissal, 0);
    // Without an id the count covers every GameAudioEvent call, so this asserts complete silence.
    EXPECT_EQ(PendingCallCount("GameAudioEvent"), 0);
}

TEST_F(WicketBreakTest, NothingBreaksBeforeTheDeliveryOrAtTheBowlersEndWhileItTravels)
{
    const int aiQuiet[] = {BP_IDLE, BP_RUNUP};
    for (int iPhase : aiQuiet) {
        // Each phase gets its own match, and the phase is set after the reset so that the reset
        // cannot undo it.
        StandInMatch();
        BallSetPhase(iPhase);
        HitStump(WicketGetPosZEnd(), 1, 25.0f, 0.4f);
        EXPECT_FALSE(WicketIsBroken(WicketGetPosZEnd())) << iPhase;
    }
    StandInMatch();
    // StandInMatch leaves the delivery on its way, as the bowled tests rely on, and the wicket it
    // left from cannot be broken yet.
    HitStump(WicketGetBowlerEnd(), 1, 25.0f, 0.4f);
    EXPECT_FALSE(WicketIsBroken(WicketGetBowlerEnd()));
    EXPECT_EQ(PendingCallCount("GameAudioEvent"), 0);
    // Once the ball is past the bat, the bowler's end can be broken (no dismissal there).
    BallSetPhase(BP_PASTBAT);
    // The refused hit changed nothing, so the same wicket can be struck again without a reset.
    HitStump(WicketGetBowlerEnd(), 1, 25.0f, 0.4f);
    EXPECT_TRUE(WicketIsBroken(WicketGetBowlerEnd()));
    EXPECT_EQ(MatchGetRecord()->m_ucDismissal, 0);
}

TEST_F(WicketBreakTest, ABrokenWicketStaysAsItIsUntilTheReset)
{
    HitStump(WicketGetPosZEnd(), 1, 25.0f, 0.40f);
    // On an unbroken wicket this hit would choose STUMPS_SPLAYED_RIGHT. The motion staying at the
    // middle wheel and the sound count staying at 1 show that it was ignored.
    HitStump(WicketGetPosZEnd(), 2, 25.0f, 0.60f);
    EXPECT_EQ(WicketGetMotion(WicketGetPosZEnd()), STUMPS_WHEEL_MIDDLE);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", kAudioBowledB), 1);
    WicketReset();
    EXPECT_FALSE(WicketIsBroken(WicketGetPosZEnd()));
    EXPECT_EQ(WicketGetMotion(WicketGetPosZEnd()), STUMPS_NO_MOTION);
}

TEST_F(WicketBreakTest, ARunOutByHandSplaysTheStumpsAndRunsTheRunOutTest)
{
    BallSetPhase(BP_RETURNED);
    // Without a velocity, point and normal there is no ball strike to measure, so the break counts
    // as made by hand and the speed and height table plays no part.
    WicketBreak(WicketGetBowlerEnd(), 1);
    const int iMotion = WicketGetMotion(WicketGetBowlerEnd());
    // Either side is accepted, because the test does not fix which way the stumps splay.
    EXPECT_TRUE(iMotion == STUMPS_SPLAYED_LEFT || iMotion == STUMPS_SPLAYED_RIGHT) << iMotion;
    EXPECT_EQ(PendingCallCount("FieldingCheckBatsmenSafe"), 1);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", kAudioStumps), 1);
}

TEST_F(WicketBreakTest, ResetBuildsBothWicketsAndTheirStumps)
{
    const S_Wicket* apWickets[2] = {WicketGetPosZEnd(), WicketGetNegZEnd()};
    for (int w = 0; w < 2; ++w) {
        const S_Wicket* psWicket = apWickets[w];
        EXPECT_FLOAT_EQ(psWicket->vPos.z, w == 0 ? 10.06f : -10.06f);
        for (int i = 0; i < 3; ++i) {
            const S_BatsmanCapsule& s = psWicket->asStumps[i];
            // The ids run on across the wickets: 17 to 19 at the +z end, then 20 to 22 at the -z
            // end.
            EXPECT_EQ(s.iId, (w == 0 ? 17 : 20) + i);
            // Stump 0 is on the +x side at both ends: x is 0.11, 0 and -0.11. The stumps are not
            // swapped for the far wicket.
            EXPECT_FLOAT_EQ(s.vStart.x, 0.11f - 0.11f * static_cast<float>(i));
            EXPECT_FLOAT_EQ(s.vStart.y, 0.0f);
            EXPECT_FLOAT_EQ(s.vAxis.y, 0.7f);
            EXPECT_FLOAT_EQ(s.fRadius, 0.04f);
        }
        EXPECT_EQ(psWicket->fMotionSpeed, 1.0f);
    }
    // An index past the last stump gives null, and the getters below accept a null wicket and
    // answer zero.
    EXPECT_EQ(WicketGetStump(WicketGetPosZEnd(), 3), nullptr);
    EXPECT_EQ(WicketGetMotion(nullptr), 0);
    EXPECT_EQ(WicketGetMotionTime(nullptr), 0.0f);
    RwV3d vBat, vBowl;
    WicketGetBattingEndPos(&vBat);
    WicketGetBowlerEndPos(&vBowl);
    // These positions come back scaled by 0.111, unlike vPos: 10.06 becomes about 1.1167.
    EXPECT_NEAR(vBat.z, 10.06f * 0.111f, 1e-5f);
    EXPECT_NEAR(vBowl.z, -10.06f * 0.111f, 1e-5f);
}

TEST_F(WicketBreakTest, MotionClockIsKeptInsideTheMotionAndHoldsOnAContactFrame)
{
    const S_StumpMotion* psRest = WicketGetMotionRecord(0);
    ASSERT_NE(psRest, nullptr);
    S_Wicket* psWicket = WicketGetPosZEnd();
    const int iFrames = WicketGetMotionRecord(STUMPS_WHEEL_MIDDLE)->iFrames;
    // A start time past the end is pulled back to 0.01 s before it, so a motion of 57 frames of
    // 0.04 s would stop at 2.27 s. The sign of the index sets bMirrored.
    WicketStartMotion(psWicket, -STUMPS_WHEEL_MIDDLE, 100.0f);
    EXPECT_TRUE(psWicket->bMirrored);
    EXPECT_NEAR(psWicket->fMotionTime, iFrames * 0.04f - 0.01f, 1e-6f);
    WicketStartMotion(psWicket, STUMPS_WHEEL_MIDDLE, -1.0f);
    EXPECT_EQ(psWicket->fMotionTime, 0.0f);
    EXPECT_FALSE(psWicket->bMirrored);

    S_GameEngine* psEngine = theGameEngine();
    psEngine->FrameTime = 0.01f;
    // While the ball's contact flag is set the clock must hold, so the struck frame shows the
    // motion's first pose.
    psEngine->Ball.uFlags = BALL_FLAG_CONTACT;
    WicketAdvance(psWicket);
    EXPECT_EQ(psWicket->fMotionTime, 0.0f);
    psEngine->Ball.uFlags = BALL_STATE_FLYING;
    WicketAdvance(psWicket);
    EXPECT_NEAR(psWicket->fMotionTime, psEngine->FrameTime, 1e-6f);
    // A thousand steps of 0.01 s make 10 s, far beyond the 2.28 s of the longest motion, so the
    // clock has to stop at its upper limit.
    for (int i = 0; i < 1000; ++i) WicketAdvance(psWicket);
    EXPECT_NEAR(psWicket->fMotionTime, iFrames * 0.04f - 0.01f, 1e-5f);
}

TEST_F(WicketBreakTest, SaveAndRestoreCarryBothRecords)
{
    HitStump(WicketGetPosZEnd(), 1, 25.0f, 0.40f);
    // Written directly so that the time differs from the zero of a new break; otherwise a restore
    // that lost it would still pass.
    WicketGetPosZEnd()->fMotionTime = 0.5f;
    WicketSaveState();
    WicketReset();
    EXPECT_FALSE(WicketIsBroken(WicketGetPosZEnd()));
    WicketRestoreState();
    EXPECT_TRUE(WicketIsBroken(WicketGetPosZEnd()));
    EXPECT_EQ(WicketGetMotion(WicketGetPosZEnd()), STUMPS_WHEEL_MIDDLE);
    EXPECT_EQ(WicketGetMotionTime(WicketGetPosZEnd()), 0.5f);
}

TEST_F(WicketBreakTest, TheStumpsTestLeavesTheRunUpAlone)
{
    // The ball is then put right inside the middle stump and flying, so the phase is what keeps
    // the wicket standing.
    BallSetPhase(BP_RUNUP);
    theGameEngine()->Ball.vPos = {0.0f, 0.4f, 10.06f};
    theGameEngine()->Ball.uFlags = BALL_STATE_FLYING;
    WicketStumpsHitTest();
    EXPECT_FALSE(WicketIsBroken(WicketGetPosZEnd()));
}

// The ball's sweep this frame runs from vFrom to vTo at velocity vVel.
void SweepBall(const RwV3d& vFrom, const RwV3d& vTo, const RwV3d& vVel)
{
    S_Ball* psBall = &theGameEngine()->Ball;
    // The start of the sweep is recorded before the ball is moved to its end point. The hit test
    // needs both, because a fast ball can be in front of the stumps in one frame and behind them
    // in the next.
    BallCapsuleTestBegin(&vFrom);
    psBall->vPos = vTo;
    psBall->vVel = vVel;
    psBall->uFlags = BALL_STATE_FLYING;
    // A known spin lets the tests tell a kept spin (40) from a cut one (10).
    psBall->fSpin = 40.0f;
}

TEST_F(WicketBreakTest, ABallSweepingThroughTheStumpsBreaksThemAndIsDeflected)
{
    // The sweep crosses z = 10.06 about 77 percent of the way along, at a height near 0.405,
    // inside the wheel band.
    SweepBall({0.0f, 0.42f, 9.6f}, {0.0f, 0.40f, 10.2f}, {0.0f, -0.5f, 25.0f});
    WicketStumpsHitTest();
    S_Wicket* psWicket = WicketGetPosZEnd();
    ASSERT_TRUE(WicketIsBroken(psWicket));
    EXPECT_EQ(WicketGetMotion(psWicket), STUMPS_WHEEL_MIDDLE);
    EXPECT_EQ(MatchGetRecord()->m_ucDismissal, OUT_BOWLED);
    const S_Ball& sBall = theGameEngine()->Ball;
    // A fast ball above the low band carries on at three quarters of its speed.
    const float fSpeed = std::sqrt(sBall.vVel.x * sBall.vVel.x + sBall.vVel.y * sBall.vVel.y +
                                   sBall.vVel.z * sBall.vVel.z);
    // The incoming speed is about 25.005, so about 18.75 is expected.
    EXPECT_NEAR(fSpeed, 0.75f * std::sqrt(25.0f * 25.0f + 0.25f), 0.05f);
    EXPECT_GT(sBall.vVel.z, 0.0f);
    // The contact flag replaces the flying state; it is also what makes WicketAdvance hold the
    // motion for that frame.
    EXPECT_EQ(sBall.uFlags, BALL_FLAG_CONTACT);
    EXPECT_EQ(sBall.fSpin, 40.0f);

    // A slow, low ball drops back off the stumps with its spin cut.
    StandInMatch();
    // x = 0.11 is stump 0, and 12 m/s is below the speed at which the stumps do more than lean.
    SweepBall({0.11f, 0.2f, 9.6f}, {0.11f, 0.2f, 10.2f}, {0.0f, 0.0f, 12.0f});
    WicketStumpsHitTest();
    ASSERT_TRUE(WicketIsBroken(WicketGetPosZEnd()));
    EXPECT_EQ(WicketGetMotion(WicketGetPosZEnd()), STUMPS_SLIGHTLY_OUT_LEFT);
    EXPECT_LT(theGameEngine()->Ball.vVel.z, 0.0f);
    EXPECT_LT(std::fabs(theGameEngine()->Ball.vVel.z), 1.0f);
    EXPECT_EQ(theGameEngine()->Ball.fSpin, 10.0f);

    // Past the wickets, or a ball resting in a hand, nothing is tested.
    StandInMatch();
    SweepBall({1.0f, 0.4f, 9.6f}, {1.0f, 0.4f, 10.2f}, {0.0f, 0.0f, 25.0f});
    WicketStumpsHitTest();
    EXPECT_FALSE(WicketIsBroken(WicketGetPosZEnd()));
    SweepBall({0.0f, 0.4f, 9.6f}, {0.0f, 0.4f, 10.2f}, {0.0f, 0.0f, 25.0f});
    // SweepBall sets the ball flying, so the in-hand flag has to be put on after it. The path
    // itself would hit the middle stump.
    theGameEngine()->Ball.uFlags = BALL_FLAG_IN_HAND;
    WicketStumpsHitTest();
    EXPECT_FALSE(WicketIsBroken(WicketGetPosZEnd()));
}

// A fielder gathering the ball at the stumps can put them down with it in his hand; the
// ball has been fielded then, so it is never bowled, whether it came off the bat or not and
// whatever the phase the gather happens in. A loose ball nobody touched is still bowled.
TEST_F(WicketBreakTest, StumpsPutDownByTheBallInAFieldersHandAreNeverBowled)
{
    struct S_Case {
        int iPhase;
        int bBatTouched;
        int iSlot;
        const char* pszWhat;
    };
    const S_Case asCases[] = {
        {BP_PASTBAT, 0, SLOT_KEEPER, "keeper takes a ball past the bat at the stumps"},
        {BP_THROWN, 1, SLOT_KEEPER, "keeper gathers an edge he put down"},
        {BP_THROWN, 0, SLOT_KEEPER, "keeper gathers a ball after a missed take"},
        {BP_FIELDING, 0, SLOT_KEEPER, "keeper gathers before the chase begins"},
        {BP_OFFBODYLOOSE, 0, SLOT_FIRST_FIELDER, "short leg gathers a ball off the pad"},
        {BP_INPLAY, 1, SLOT_BOWLER, "bowler gathers a push back down the pitch"},
    };
    for (const S_Case& c : asCases) {
        StandInMatch();
        BallSetPhase(c.iPhase);
        MatchGetRecord()->m_ucBatTouched = static_cast<uint8_t>(c.bBatTouched);
        SweepBall({0.0f, 0.42f, 9.6f}, {0.0f, 0.40f, 10.2f}, {0.0f, -0.5f, 12.0f});
        // Handing over the ball is enough to break the wicket here; the stumps test is not called
        // separately. The sweep must be set up first, since it places the ball at the stumps.
        BallGiveToPlayer(c.iSlot, 1);
        EXPECT_TRUE(WicketIsBroken(WicketGetPosZEnd())) << c.pszWhat;
        EXPECT_EQ(MatchGetRecord()->m_ucDismissal, 0) << c.pszWhat;
        // A bowled ball arms the dead-ball timer; here play has to go on.
        EXPECT_FALSE(BallIsDeadTimerArmed()) << c.pszWhat;
        EXPECT_EQ(PendingCallCount("GameAudioEvent", kAudioBowledA), 0) << c.pszWhat;
        EXPECT_TRUE(BallWasFielded()) << c.pszWhat;
        EXPECT_EQ(BallGetHolder(), c.iSlot) << c.pszWhat;
    }

    // The same ball loose after the keeper missed it, touched by nobody, is bowled.
    StandInMatch();
    BallSetPhase(BP_THROWN);
    SweepBall({0.0f, 0.42f, 9.6f}, {0.0f, 0.40f, 10.2f}, {0.0f, -0.5f, 12.0f});
    WicketStumpsHitTest();
    EXPECT_EQ(MatchGetRecord()->m_ucDismissal, OUT_BOWLED);

    // Before the ball is live a hand-over is only a hand-over.
    StandInMatch();
    BallSetPhase(BP_RUNUP);
    // No sweep and no live ball: the bowler simply holds it, and that must not mark it as fielded,
    // or a later hit could not be bowled.
    BallGiveToPlayer(SLOT_BOWLER, 0);
    EXPECT_FALSE(BallWasFielded());
}

TEST_F(WicketBreakTest, RenderDrawsBothWicketsOutsideThePracticeNets)
{
    WicketPoseAll();
    WicketRenderAll();
    // Two wickets of five parts each make ten calls. The last id is 14, so the ids do not simply
    // count from 0 to 9.
    EXPECT_EQ(PendingCallCount("engineRenderStumpPart"), 10);
    EXPECT_EQ(PendingCallCount("engineRenderStumpPart", 0), 1);   // +z end, first bail
    EXPECT_EQ(PendingCallCount("engineRenderStumpPart", 14), 1);  // -z end, last stump
}

}  // namespace
