// The umpires: the dismissal record and its refusals, wides and no-balls, the lbw path test,
// the lbw signal, placing, replay markers and the automatic replay's set-up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/match/umpire/umpire.h"
#include "lib/system/game/game.h"
#include "lib/wicket/wicket.h"
#include "tests/wicket/service_standins.h"

namespace {

// Numbers the tests expect as the argument recorded with GameAudioEvent. PendingCallCount matches
// on them, so they have to equal what the umpire code sends or the counts read zero.
enum : int { kAudioNoBall = 110, kAudioWide = 111, kAudioLbwSignal = 174 };

// Gives each test the same start: a fresh match, a right-handed striker at the +z end with no
// shot, the umpires placed and an empty call log. A test then sets its inputs through
// StandInServices, the match record or the ball, runs one umpire function, and reads the outcome
// from the record or from PendingCallCount.
class UmpireTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandInMatch();
        S_Batsman* psStriker = BatsmanGetStriker();
        psStriker->iMirror = 0;
        psStriker->pShot = nullptr;
        psStriker->cEnd = BATSMAN_END_PLUS_Z;
        psStriker->bEdgeApplied = 0;
        UmpirePlaceForDelivery();
        // Must come last: UmpirePlaceForDelivery queues animations of its own, and those would be
        // added to the counts a test expects, such as the two 429s in the placing test.
        PendingCallsReset();
    }
    static void LeftHanded(bool bLeft) { BatsmanGetStriker()->iMirror = bLeft ? kBatsmanMirror : 0; }
};

// The first dismissal of a ball stands: a later one returns 0 and leaves the record alone. On a
// no-ball, the table shows which kinds are accepted, and a refused kind leaves the dismissal at 0.
TEST_F(UmpireTest, OneDismissalPerBallAndNoBallsOnlyRunOutsOrRetirements)
{
    EXPECT_EQ(UmpireSetDismissal(OUT_CAUGHT), 1);
    EXPECT_EQ(UmpireGetDismissal(), OUT_CAUGHT);
    EXPECT_TRUE(BallIsDeadTimerArmed());
    EXPECT_EQ(UmpireSetDismissal(OUT_RUNOUT), 0);
    EXPECT_EQ(UmpireGetDismissal(), OUT_CAUGHT);

    const struct {
        int iKind;
        int iResult;
    } acNoBall[] = {{OUT_BOWLED, 0}, {OUT_CAUGHT, 0}, {OUT_LBW, 0}, {OUT_STUMPED, 0}, {OUT_RUNOUT, 1}, {OUT_RETIREDHURT, 1}};
    for (const auto& c : acNoBall) {
        // Each row needs a fresh match. Without it the accepted run-out would still be on record,
        // and the retirement after it would be refused as a second dismissal.
        StandInMatch();
        MatchGetRecord()->m_ucNoBall = 1;
        EXPECT_EQ(UmpireSetDismissal(c.iKind), c.iResult) << c.iKind;
        EXPECT_EQ(UmpireGetDismissal(), c.iResult ? c.iKind : 0) << c.iKind;
    }
}

TEST_F(UmpireTest, TheFirstDismissalStampsTheWicketTimeAndArmsTheCountdownOnlyWhenLive)
{
    StandInServices().fReplayTime = 12.5f;
    // With the ball already dead the dismissal is still accepted and the wicket time still stamped
    // from the replay clock, but no countdown is armed.
    BallSetPhase(BP_DEAD);
    EXPECT_EQ(UmpireSetDismissal(OUT_STUMPED), 1);
    EXPECT_FALSE(BallIsDeadTimerArmed());
    EXPECT_EQ(UmpireGetMark(UMPIRE_MARK_WICKET), 12.5f);

    StandInMatch();
    UmpirePlaceForDelivery();
    // Stamps the wicket at clock 0.0 before the dismissal. The clock then moves to 20.0, so a mark
    // that still reads 0.0 proves the dismissal keeps an earlier stamp.
    UmpireMarkWicketTime();
    StandInServices().fReplayTime = 20.0f;
    // A countdown already running at 1.0 s must come through the dismissal unchanged, neither
    // restarted nor lengthened.
    BallSetDeadTimer(1.0f);
    EXPECT_EQ(UmpireSetDismissal(OUT_CAUGHT), 1);
    EXPECT_EQ(UmpireGetMark(UMPIRE_MARK_WICKET), 0.0f);
    EXPECT_EQ(BallFlowGet()->fDeadCountdown, 1.0f);
}

TEST_F(UmpireTest, WideLimitsByFormatSideAndHeight)
{
    // One delivery at the crease. An iOversLimit of -1 means unlimited overs, fX is the world x in
    // metres, and which sign of it is the off side depends on both iZDir and bLeft.
    struct Case {
        const char* pszWhat;
        int iOversLimit;
        int iZDir;
        bool bLeft;
        float fX;
        float fHeight;
        bool bWide;
    };
    // For a right-hander with iZDir 1 the off side is +x. Changing ends flips that, and so does a
    // left-hander, so in the last row the two flips cancel: -0.9 is on the leg side and past the
    // 0.8 limit, a wide. In "other end right-hander" with 20 overs, a single flip makes -0.6 an
    // off-side ball inside 0.89, which is no wide.
    const Case acCases[] = {
        {"unlimited, off side 1.0", -1, 1, false, 1.0f, 0.5f, false},
        {"unlimited, off side past 1.1", -1, 1, false, 1.11f, 0.5f, true},
        {"unlimited, leg side inside 0.8", -1, 1, false, -0.79f, 0.5f, false},
        {"unlimited, leg side past 0.8", -1, 1, false, -0.81f, 0.5f, true},
        {"unlimited, high ball", -1, 1, false, 0.0f, 1.8f, false},
        // With an overs limit the leg side is the strict one.
        {"limited, off side past 0.89", 50, 1, false, 0.9f, 0.5f, true},
        {"limited, off side inside 0.89", 50, 1, false, 0.88f, 0.5f, false},
        {"limited, off side 1.0", 50, 1, false, 1.0f, 0.5f, true},
        {"limited, leg side past 0.4", 50, 1, false, -0.41f, 0.5f, true},
        {"limited, leg side inside 0.4", 50, 1, false, -0.39f, 0.5f, false},
        {"limited, above 1.5 m", 50, 1, false, 0.0f, 1.51f, true},
        {"limited, left-hander mirrors", 50, 1, true, -0.5f, 0.5f, false},
        {"limited, left-hander leg side", 50, 1, true, 0.5f, 0.5f, true},
        {"limited, other end right-hander", 20, -1, false, -0.6f, 0.5f, false},
        {"limited, other end right-hander leg", 20, -1, false, 0.45f, 0.5f, true},
        {"unlimited, other end right-hander", -1, -1, false, -1.0f, 0.5f, false},
        {"unlimited, other end right-hander leg", -1, -1, false, 0.9f, 0.5f, true},
        {"unlimited, other end left-hander", -1, -1, true, -0.9f, 0.5f, true},
    };
    for (const Case& c : acCases) {
        // Clears the wide flag and the call log left by the previous row; otherwise a fair ball
        // following a wide would still show one audio call.
        StandInMatch();
        theGame()->iZDir = c.iZDir;
        LeftHanded(c.bLeft);
        MatchGetRecord()->m_sOversLimit = static_cast<int16_t>(c.iOversLimit);
        UmpireWideTest(c.fX, c.fHeight);
        EXPECT_EQ(MatchGetRecord()->m_ucWide != 0, c.bWide) << c.pszWhat;
        EXPECT_EQ(PendingCallCount("GameAudioEvent", kAudioWide), c.bWide ? 1 : 0) << c.pszWhat;
    }
    LeftHanded(false);
}

TEST_F(UmpireTest, TheCreaseCheckRunsOnceWhenTheBallReachesTheStumps)
{
    S_Ball* psBall = &theGameEngine()->Ball;
    // The ball is 10 cm short of z = 10 here and 10 cm past it in the next step, so the check has
    // to start somewhere between. At x = 0.2 it is inside the wide limits, which lets the check
    // run without a call.
    psBall->vPos = {0.2f, 0.5f, 9.9f};
    UmpireUpdate();
    EXPECT_FALSE(UmpireIsCreaseChecked());
    psBall->vPos = {0.2f, 0.5f, 10.1f};
    UmpireUpdate();
    EXPECT_TRUE(UmpireIsCreaseChecked());
    EXPECT_EQ(PendingCallCount("GameAudioCloseToStumps"), 1);
    EXPECT_FALSE(MatchGetRecord()->m_ucWide);

    // A ball off the bat is never judged at the crease.
    StandInMatch();
    UmpirePlaceForDelivery();
    MatchGetRecord()->m_ucBatTouched = 1;
    // At x = 2.0 this ball is beyond the widest limit in the table above, so the missing wide
    // comes from the bat touch and not from its line.
    psBall->vPos = {2.0f, 0.5f, 10.2f};
    UmpireUpdate();
    EXPECT_FALSE(UmpireIsCreaseChecked());
    EXPECT_FALSE(MatchGetRecord()->m_ucWide);
}

// The wide is called first so that the no-ball has something to cancel. At z = 7.0 the ball is
// still short of the crease, and the second update with the same ball shows the call is not
// repeated.
TEST_F(UmpireTest, TwoBouncesBeforeTheCreaseIsANoBallThatCancelsTheWide)
{
    MatchGetRecord()->m_sOversLimit = 50;
    UmpireCallWide();
    S_Ball* psBall = &theGameEngine()->Ball;
    psBall->vPos = {0.0f, 0.1f, 7.0f};
    psBall->BounceCounter = 2;
    UmpireUpdate();
    EXPECT_TRUE(MatchGetRecord()->m_ucNoBall);
    EXPECT_FALSE(MatchGetRecord()->m_ucWide);
    EXPECT_TRUE(BallIsDeadTimerArmed());
    EXPECT_EQ(PendingCallCount("GameAudioEvent", kAudioNoBall), 1);
    UmpireUpdate();
    EXPECT_EQ(PendingCallCount("GameAudioEvent", kAudioNoBall), 1);

    // One bounce, or the stumps already broken, is no call.
    StandInMatch();
    psBall->vPos = {0.0f, 0.1f, 7.0f};
    psBall->BounceCounter = 1;
    UmpireUpdate();
    EXPECT_FALSE(MatchGetRecord()->m_ucNoBall);
}

TEST_F(UmpireTest, AThirdUmpireDecisionArmsTheCountdown)
{
    BallSetPhase(BP_RETURNED);
    StandInServices().bNeedThirdUmpire = 1;
    UmpireUpdate();
    EXPECT_TRUE(BallIsDeadTimerArmed());
    // The tolerance is far smaller than one update's time step, so the countdown must still read
    // its full 3 s at the end of the update that armed it.
    EXPECT_NEAR(BallFlowGet()->fDeadCountdown, 3.0f, 1e-6f);
}

TEST_F(UmpireTest, TheLbwSignalIsGivenOnceAtTheDecisionMoment)
{
    // Written straight into the record, not through UmpireSetDismissal, so the test starts with an
    // lbw on record and no countdown armed by it.
    MatchGetRecord()->m_ucDismissal = OUT_LBW;
    StandInServices().aiAnim[2] = 200;   // decision at 1.6666666 s
    StandInServices().afAnimTime[2] = 1.5f;
    UmpireUpdate();
    EXPECT_FALSE(UmpireIsLbwSignalled());
    // The camera and overlay calls come on the first update, before the decision moment: 1.5 s is
    // short of 1.667 s, and 1.7 s is past it. The later counts show that neither the camera call
    // nor the signal is repeated on following updates.
    EXPECT_EQ(PendingCallCount("IgSetUserFieldingCamera", 1), 1);
    EXPECT_EQ(PendingCallCount("IgSetRunningOverlay", 1), 1);
    StandInServices().afAnimTime[2] = 1.7f;
    UmpireUpdate();
    EXPECT_TRUE(UmpireIsLbwSignalled());
    StandInServices().afAnimTime[2] = 1.8f;
    UmpireUpdate();
    EXPECT_EQ(PendingCallCount("GameAudioEvent", kAudioLbwSignal), 1);
    EXPECT_EQ(PendingCallCount("IgSetUserFieldingCamera", 1), 1);
    // Either of two animations may serve as the signal, so their counts are added and the test
    // does not depend on which one is queued.
    const int iSignals = PendingCallCount("engineQueueAnimation", 436) + PendingCallCount("engineQueueAnimation", 437);
    EXPECT_EQ(iSignals, 1);

    // Without an appeal animation, or without an lbw, nothing is signalled.
    StandInMatch();
    UmpirePlaceForDelivery();
    MatchGetRecord()->m_ucDismissal = OUT_LBW;
    // The time of 5.0 s is well past the decision moment used above, so it is the animation number
    // that holds the signal back.
    StandInServices().aiAnim[2] = 12;
    StandInServices().afAnimTime[2] = 5.0f;
    UmpireUpdate();
    EXPECT_FALSE(UmpireIsLbwSignalled());
}

TEST_F(UmpireTest, PlacingTheUmpiresResetsMarkersAndTheReplaySide)
{
    // Marked before the clock is changed, so the release reads 0.0. That is a real time and
    // differs from -1.0, which stands for an unset marker.
    UmpireMarkReleaseTime();
    StandInServices().fReplayTime = 3.0f;
    UmpireMarkFirstContactTime();
    StandInServices().fReplayTime = 4.0f;
    // The second contact, at 4.0, must not replace the first at 3.0: this marker keeps the
    // earliest time.
    UmpireMarkFirstContactTime();
    EXPECT_EQ(UmpireGetMark(UMPIRE_MARK_FIRST_CONTACT), 3.0f);
    EXPECT_EQ(UmpireGetMark(UMPIRE_MARK_RELEASE), 0.0f);
    theGame()->iZDir = -1;
    UmpirePlaceForDelivery();
    for (int i = 0; i < UMPIRE_MARKS; ++i) EXPECT_EQ(UmpireGetMark(i), -1.0f) << i;
    EXPECT_EQ(UmpireGetReplaySide(), -1.0f);
    EXPECT_FALSE(UmpireIsReplaySideReversed());
    EXPECT_EQ(PendingCallCount("engineQueueAnimation", 429), 2);
    EXPECT_EQ(UmpireGetMark(7), -1.0f);
}

// The striker's end alone decides the side, and iZDir then decides whether that side counts as
// reversed. In the second row the side is -1 and the direction 1, so the product is negative and
// reversed is 1; in the third both are -1 and it is 0.
TEST_F(UmpireTest, ReplaySideFollowsTheStrikersEnd)
{
    const struct {
        int iZDir;
        uint8_t cEnd;
        float fSide;
    } acCases[] = {{1, BATSMAN_END_PLUS_Z, 1.0f}, {1, BATSMAN_END_MINUS_Z, -1.0f},
                   {-1, BATSMAN_END_MINUS_Z, -1.0f}, {-1, BATSMAN_END_PLUS_Z, 1.0f}};
    for (const auto& c : acCases) {
        theGame()->iZDir = c.iZDir;
        BatsmanGetStriker()->cEnd = c.cEnd;
        UmpireSetReplaySideFromStriker();
        EXPECT_EQ(UmpireGetReplaySide(), c.fSide);
        EXPECT_EQ(UmpireIsReplaySideReversed(), c.fSide * c.iZDir < 0 ? 1 : 0);
    }
}

TEST_F(UmpireTest, TheReplayCountdownStopsTheRecorderOnce)
{
    // The test needs 0.05 s to outlast one update but not two, so it depends on the time step per
    // update lying between 0.025 and 0.05 s. The third update shows that the recorder is not
    // stopped again.
    UmpireStartReplayCountdown(0.05f);
    UmpireUpdate();
    EXPECT_EQ(PendingCallCount("ReplayRecordStop"), 0);
    UmpireUpdate();
    EXPECT_EQ(PendingCallCount("ReplayRecordStop"), 1);
    UmpireUpdate();
    EXPECT_EQ(PendingCallCount("ReplayRecordStop"), 1);
}

// The cases share one match, and each sets the inputs it needs. The call log is emptied between
// most of them because camera and queue calls would otherwise add up.
TEST_F(UmpireTest, DismissalReplaysChooseTheirCameras)
{
    // Bowled: the bowled camera chain.
    MatchGetRecord()->m_ucDismissal = OUT_BOWLED;
    EXPECT_EQ(UmpireStartDismissalReplay(), 1);
    EXPECT_EQ(PendingCallCount("camera Bowled_Side_1"), 1);
    EXPECT_EQ(PendingCallCount("ReplaySetCameraCallback", 1), 1);
    EXPECT_EQ(PendingCallCount("ReplayQueueAutoReplay", 1), 1);

    // A catch: a slip camera.
    PendingCallsReset();
    MatchGetRecord()->m_ucDismissal = OUT_CAUGHT;
    StandInServices().bCaughtFlag = 1;
    EXPECT_EQ(UmpireStartDismissalReplay(), 1);
    // Two slip cameras are possible, so the sum checks that exactly one was chosen without fixing
    // which.
    EXPECT_EQ(PendingCallCount("camera Slip1") + PendingCallCount("camera Slip2"), 1);

    // A run-out: the default camera.
    PendingCallsReset();
    // The caught flag stays set from the case before, as no new match is started, so it has to be
    // cleared for the run-out.
    StandInServices().bCaughtFlag = 0;
    MatchGetRecord()->m_ucDismissal = OUT_RUNOUT;
    EXPECT_EQ(UmpireStartDismissalReplay(), 1);
    EXPECT_EQ(PendingCallCount("camera Default"), 1);

    // Nothing happened: no replay.
    PendingCallsReset();
    MatchGetRecord()->m_ucDismissal = 0;
    EXPECT_EQ(UmpireStartDismissalReplay(), 0);
    EXPECT_EQ(PendingCallCount("ReplayQueueAutoReplay"), 0);

    // A boundary off the bat.
    StandInServices().bBoundary = 1;
    MatchGetRecord()->m_ucBatTouched = 1;
    EXPECT_EQ(UmpireStartDismissalReplay(), 1);
    // The log was not emptied after the previous case, but that case ended with a count of zero,
    // so this single call belongs to the boundary.
    EXPECT_EQ(PendingCallCount("ReplayQueueAutoReplay", 1), 1);
}

TEST_F(UmpireTest, TheBowledChainShowsThePointOnceFromEachCamera)
{
    MatchGetRecord()->m_ucDismissal = OUT_BOWLED;
    EXPECT_EQ(UmpireStartDismissalReplay(), 1);
    EXPECT_EQ(PendingCallCount("ReplayQueueAutoReplay", 1), 1);
    // Each end of the replay calls the handler: the next camera, whatever the replay clock.
    const char* const apszNext[] = {"camera Bowled_Side_2", "camera Bowled_Straight", "camera Bowled_StumpCam"};
    for (const char* pszCamera : apszNext) {
        // ASSERT and not EXPECT: it leaves the test here, where going on would call through a null
        // function pointer. The handler is read again on each turn because the chain may replace
        // it.
        ASSERT_NE(StandInServices().pfnReplayEndHandler, nullptr) << pszCamera;
        StandInServices().pfnReplayEndHandler();
        EXPECT_EQ(PendingCallCount(pszCamera), 1);
    }
    // The last camera clears the handler: the next end finishes the replay.
    EXPECT_EQ(StandInServices().pfnReplayEndHandler, nullptr);
    EXPECT_EQ(PendingCallCount("camera Bowled_Side_1"), 1);
}

TEST_F(UmpireTest, AnLbwAppealReplaysWithThePitchStrip)
{
    // No dismissal is recorded, so the reaction alone is what starts this replay.
    BallEventSetReaction(9);
    EXPECT_EQ(UmpireStartDismissalReplay(), 1);
    EXPECT_EQ(PendingCallCount("camera LBW"), 1);
    EXPECT_EQ(PendingCallCount("IgSetPitchStripVisible", 1), 1);
    EXPECT_EQ(PendingCallCount("ReplaySetAutoPause"), 1);
    // Put back so that no later test relies on StandInMatch to clear it.
    BallEventSetReaction(0);
}

TEST_F(UmpireTest, APadHitOutsideTheLineWhilePlayingAShotIsNotOut)
{
    // Pitched in line and going on to hit, but struck outside off while playing a stroke.
    S_Ball* psBall = &theGameEngine()->Ball;
    psBall->vPos = {0.3f, 0.3f, 9.5f};
    psBall->vVel = {0.0f, 0.0f, 20.0f};
    theGame()->sBowlingAim.vAimPoint = {0.0f, 0.0f, 5.0f};
    BatsmanGetStriker()->pShot = BatsmanShotGetRow(SHOT_ROW_DEFAULT_FULL);
    const RwV3d vImpact = {0.3f, 0.3f, 9.5f};
    EXPECT_EQ(UmpireWouldHitStumps(0.06f, 0.0f, &vImpact), 0);
    // Pitched outside leg: never out.
    theGame()->sBowlingAim.vAimPoint = {-0.5f, 0.0f, 5.0f};
    // For a right-hander with play towards +z the leg side is -x, so an aim point at x = -0.5
    // pitches outside leg. With no shot set, the refusal cannot come from the stroke rule.
    BatsmanGetStriker()->pShot = nullptr;
    const RwV3d vInLine = {0.0f, 0.3f, 9.5f};
    EXPECT_EQ(UmpireWouldHitStumps(0.06f, 0.0f, &vInLine), 0);
}

// From z = 9 there is about a metre to the stumps, roughly 0.05 s at 20 m/s. Rising at 1 m/s lifts
// the ball from 0.3 to about 0.35 m, a hit; 12 m/s takes it to about 0.9 m, over the top; -4 m/s
// sideways carries it about 0.2 m to leg, past the stumps.
TEST_F(UmpireTest, TheLbwPathTestFollowsTheBallToTheStumps)
{
    S_Ball* psBall = &theGameEngine()->Ball;
    psBall->uFlags = BALL_STATE_FLYING;
    theGame()->sBowlingAim.vAimPoint = {0.0f, 0.0f, 5.0f};
    const RwV3d vImpact = {0.0f, 0.3f, 9.0f};
    // Straight on at stump height.
    psBall->vPos = {0.0f, 0.3f, 9.0f};
    psBall->vVel = {0.0f, 1.0f, 20.0f};
    EXPECT_EQ(UmpireWouldHitStumps(0.06f, 0.0f, &vImpact), 1);
    // Far over the top.
    psBall->vVel = {0.0f, 12.0f, 20.0f};
    EXPECT_EQ(UmpireWouldHitStumps(0.06f, 0.0f, &vImpact), 0);
    // Missing down the leg side.
    psBall->vVel = {-4.0f, 1.0f, 20.0f};
    EXPECT_EQ(UmpireWouldHitStumps(0.06f, 0.0f, nullptr), 0);
}

// The lbw path test for either playing direction and either hand: where the ball pitched and
// struck him across the line (metres towards his off side), its sideways speed on from the
// pad the same way, whether he played a stroke, and the answer.
TEST_F(UmpireTest, LbwLinesForEitherDirectionAndHand)
{
    // The sideways speeds are chosen so that a ball struck 0.2 m off line comes back to the
    // middle: 4 m/s for about 0.05 s is 0.2 m. Those rows would hit, so their answers depend on
    // the line and the stroke alone. Struck outside off is out only without a stroke, and struck
    // outside leg is not out even then.
    const struct {
        float fPitch, fImpact, fSideways, fUp;
        bool bStroke;
        int iOut;
        const char* pszWhat;
    } acCases[] = {
        {0.0f, 0.0f, 0.0f, 1.0f, true, 1, "plumb in front"},
        {0.3f, 0.05f, 0.0f, 1.0f, true, 1, "pitched outside off, struck in line"},
        {-0.3f, 0.0f, 0.0f, 1.0f, false, 0, "pitched outside leg"},
        {0.0f, 0.2f, -4.0f, 1.0f, true, 0, "struck outside off playing a stroke"},
        {0.0f, 0.2f, -4.0f, 1.0f, false, 1, "struck outside off offering no stroke"},
        {0.0f, -0.2f, 4.0f, 1.0f, false, 0, "struck outside leg, going on to hit"},
        {0.0f, 0.0f, 0.0f, 12.0f, true, 0, "going over the top"},
        {0.0f, -0.1f, -4.0f, 1.0f, true, 0, "missing leg"},
    };
    S_Ball* psBall = &theGameEngine()->Ball;
    const int iSavedDir = theGame()->iZDir;
    for (int iDir : {1, -1}) {
        for (bool bLeft : {false, true}) {
            theGame()->iZDir = iDir;
            LeftHanded(bLeft);
            // The sign of x that points to the striker's off side. Right-handed towards +z gives
            // 1, a change of either direction or hand gives -1, and changing both gives 1 again.
            // Multiplying the table's x values by it lets one table serve all four combinations.
            const float fOff = (iDir == 1) != bLeft ? 1.0f : -1.0f;
            const float z = static_cast<float>(iDir);
            for (const auto& c : acCases) {
                SCOPED_TRACE(std::string(c.pszWhat) + (iDir == 1 ? ", +z" : ", -z") + (bLeft ? ", left" : ", right"));
                BatsmanGetStriker()->pShot = c.bStroke ? BatsmanShotGetRow(SHOT_ROW_DEFAULT_FULL) : nullptr;
                theGame()->sBowlingAim.vAimPoint = {c.fPitch * fOff, 0.0f, 5.0f * z};
                psBall->uFlags = BALL_STATE_FLYING;
                psBall->vPos = {c.fImpact * fOff, 0.3f, 9.0f * z};
                psBall->vVel = {c.fSideways * fOff, c.fUp, 20.0f * z};
                // The impact is the ball's own position, so the path is followed on from the point
                // where it struck the pad.
                const RwV3d vImpact = psBall->vPos;
                EXPECT_EQ(UmpireWouldHitStumps(0.03f, 0.0f, &vImpact), c.iOut);
            }
        }
    }
    theGame()->iZDir = iSavedDir;
    LeftHanded(false);
    BatsmanGetStriker()->pShot = nullptr;
}

TEST_F(UmpireTest, SignalsAndSteppingAsideQueueTheUmpiresAnimations)
{
    // The height of the ball picks the signal: 1.2 m queues 451 and 0.3 m queues 452. The log is
    // not emptied in between, so each number must appear once over the whole test.
    theGameEngine()->Ball.vPos = {0.0f, 1.2f, 0.0f};
    UmpireSignalHeight();
    EXPECT_EQ(PendingCallCount("engineQueueAnimation", 451), 1);
    EXPECT_EQ(PendingCallCount("engineQueueAnimationAligned", 428), 1);
    theGameEngine()->Ball.vPos = {0.0f, 0.3f, 0.0f};
    UmpireSignalHeight();
    EXPECT_EQ(PendingCallCount("engineQueueAnimation", 452), 1);

    // The counts describe the whole step aside: one 32, three aligned 33s, one 453 and one 6. They
    // check how many of each are queued, not their order.
    StandInServices().vIntercept = {5.0f, 0.0f, 0.0f};
    UmpireStepAside();
    EXPECT_EQ(PendingCallCount("engineQueueAnimation", 32), 1);
    EXPECT_EQ(PendingCallCount("engineQueueAnimationAligned", 33), 3);
    EXPECT_EQ(PendingCallCount("engineQueueAnimation", 453), 1);
    EXPECT_EQ(PendingCallCount("engineQueueAnimation", 6), 1);
}

}  // namespace
