// The delivery machine: waiting, choosing, aiming, the run-up, the gauge and the front-foot
// no-ball, as the computer and a human bowl.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lib/match/ballflow/ballflow.h"
#include "tests/bowler_delivery/delivery_support.h"

namespace {

// Kind 0 with winner 0 means that the buttons choose nothing, as for a type without a delivery on
// that button or the invalid type 12. When two buttons are down one wins, and the order depends on
// the group: square beats triangle for leg spin, triangle beats circle for medium-fast, circle
// beats square for fast.
TEST(BowlerButtons, EachTypeGroupMapsItsButtonsInOrder)
{
    struct Row {
        int iType;
        uint32_t uButtons;
        int iKind;
        // The one button that decided the kind. It is needed beside the kind because two buttons
        // can share one: X and square both give a leg-spinner kind 3.
        uint32_t uWinner;
    };
    const Row asRows[] = {
        {LEGSPIN, PAD_X, 3, PAD_X},           {LEGSPIN, PAD_CIRCLE, 4, PAD_CIRCLE},
        {SLOWLEFTCHINAMEN, PAD_TRIANGLE, 5, PAD_TRIANGLE},
        {LEGSPIN, PAD_TRIANGLE | PAD_SQUARE, 3, PAD_SQUARE},
        {OFFSPIN, PAD_SQUARE, 0, 0},          {OFFSPIN, PAD_CIRCLE, 1, PAD_CIRCLE},
        {SLOWLEFTARM, PAD_TRIANGLE, 2, PAD_TRIANGLE},
        {LEFTARMSWING, PAD_CIRCLE, 14, PAD_CIRCLE}, {RIGHTARMSWING, PAD_SQUARE, 15, PAD_SQUARE},
        {RIGHTARMSWING, PAD_X, 16, PAD_X},    {RIGHTARMSWING, PAD_TRIANGLE, 0, 0},
        {RIGHTARMMEDIUMFAST, PAD_SQUARE, 11, PAD_SQUARE},
        {LEFTARMMEDIUMFAST, PAD_TRIANGLE | PAD_CIRCLE, 13, PAD_TRIANGLE},
        {RIGHTARMFAST, PAD_CIRCLE | PAD_SQUARE, 8, PAD_CIRCLE}, {LEFTARMFAST, PAD_X | PAD_TRIANGLE, 6, PAD_X},
        {12, PAD_X, 0, 0},
    };
    for (const Row& sRow : asRows) {
        // Cleared for each row, so that a winner left from the row before cannot pass for this
        // one's.
        uint32_t uWinner = 0;
        EXPECT_EQ(BowlerHumanDeliveryKind(sRow.iType, sRow.uButtons, &uWinner), sRow.iKind) << sRow.iType;
        EXPECT_EQ(uWinner, sRow.uWinner) << sRow.iType;
    }
}

TEST(BowlerGauge, RisesByTheStaminaExponentAndStopsAtOne)
{
    // Half of the window gives 0.5 to the power 2.4, about 0.19; twice the window would pass 1 and
    // is cut off there.
    EXPECT_FLOAT_EQ(BowlerGaugeValue(0.5f, 1.0f, 2.4f), std::pow(0.5f, 2.4f));
    EXPECT_FLOAT_EQ(BowlerGaugeValue(2.0f, 1.0f, 4.8f), 1.0f);
    EXPECT_FLOAT_EQ(BowlerGaugeValue(0.0f, 1.0f, 2.4f), 0.0f);
    // A tired bowler's gauge is lower at the same moment.
    EXPECT_LT(BowlerGaugeValue(0.8f, 1.0f, 4.8f), BowlerGaugeValue(0.8f, 1.0f, 2.4f));
}

// The second argument is a clock, and the extra 0.001 s keeps rounding from dropping it into the
// frame before. The first loop ends with 1.13 s left, still clear of the 0.72 s limit.
TEST(BowlerMarker, BlinksOnlyInTheLastPartOfTheAimingWindow)
{
    // Shown throughout until 0.72 s are left.
    for (int i = 0; i < 60; ++i)
        EXPECT_TRUE(BowlingMarkerBlinkVisible(2.9f - i * 0.03f, i / 30.0f + 0.001f));
    // Two frames shown, one hidden, at 30 frames a second.
    EXPECT_FALSE(BowlingMarkerBlinkVisible(0.5f, 3.0f / 30.0f + 0.001f));
    // Frames 4 and 5 show the marker between the hidden frames 3 and 6: in this stretch the
    // multiples of three are hidden.
    EXPECT_TRUE(BowlingMarkerBlinkVisible(0.5f, 4.0f / 30.0f + 0.001f));
    EXPECT_TRUE(BowlingMarkerBlinkVisible(0.5f, 5.0f / 30.0f + 0.001f));
    EXPECT_FALSE(BowlingMarkerBlinkVisible(0.5f, 6.0f / 30.0f + 0.001f));
    // Every other frame in the last 0.12 s.
    EXPECT_TRUE(BowlingMarkerBlinkVisible(0.1f, 7.0f / 30.0f + 0.001f));
    // Frame 8 is no multiple of three, so its being hidden proves that the faster rhythm has taken
    // over.
    EXPECT_FALSE(BowlingMarkerBlinkVisible(0.1f, 8.0f / 30.0f + 0.001f));
}

TEST(BowlerMachine, ComputerWaitsThreeSecondsThenRunsTheStatesInOrder)
{
    ResetDeliveryWorld();
    SetBowler(RIGHTARMFAST);
    SetStriker(false);
    StartDelivery();
    S_Bowler* psBowler = &theGame()->sBowler;
    EXPECT_EQ(psBowler->iState, BOWLER_STATE_WAITING);
    EXPECT_EQ(BallGetPhase(), BP_RUNUP);
    EXPECT_EQ(psBowler->iSlot, SLOT_BOWLER);
    EXPECT_FLOAT_EQ(psBowler->fGaugeWindow, 1.0f);

    // 3 s at 30 frames a second, and he is still waiting.
    for (int i = 0; i < 89; ++i)
        StepFrame();
    // 89 frames are 2.97 s, just short of the three seconds; rain is not tried until the choice is
    // due.
    EXPECT_EQ(psBowler->iState, BOWLER_STATE_WAITING);
    EXPECT_EQ(Services().iRainTries, 0);
    // The choice comes within the next few frames; the chosen state then lasts one frame
    // (no marker delay), so stop on the frame that leaves the wait.
    for (int i = 0; i < 3 && psBowler->iState == BOWLER_STATE_WAITING; ++i)
        StepFrame();
    EXPECT_EQ(psBowler->iState, BOWLER_STATE_CHOSEN);
    EXPECT_EQ(Services().iRainTries, 1);

    // Only changes are noted, beginning with the chosen state. The expected 2 to 6 are chosen,
    // aiming, run-up, stride and released, each seen at the end of at least one frame.
    std::vector<int> aiStates = {psBowler->iState};
    for (int i = 0; i < 400 && psBowler->iState != BOWLER_STATE_RELEASED; ++i) {
        StepFrame();
        if (aiStates.back() != psBowler->iState)
            aiStates.push_back(psBowler->iState);
    }
    EXPECT_EQ(aiStates, (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(BallGetPhase(), BP_DELIVERED);
    EXPECT_TRUE(theGame()->sBowlingAim.bReleased);
    EXPECT_EQ(Services().iKeeperStandUps, 1);
    EXPECT_EQ(Services().iReplayStarts, 1);
    EXPECT_EQ(Services().iClockItems, 1);
    EXPECT_EQ(Services().iBowlingOverlays, 1);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 70), 1);
    // 101 is the id that SetBowler gives the bowler.
    EXPECT_EQ(PendingCallCount("IgAddToBowlersUsed", 101), 1);
    EXPECT_LE(psBowler->fGauge, 0.9f);
    // Event 110 goes with the front-foot no-ball, so a count of zero means the delivery was legal.
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 110), 0);
    // The run-up, delivery and follow-through were queued, then the idle.
    ASSERT_FALSE(Services().aiQueued.empty());
    EXPECT_EQ(Services().aiQueued.back(), kAnimBowlerIdle);

    // The follow-through ends when the bowler is back in his idle animation.
    StepFrame();
    EXPECT_EQ(psBowler->iState, BOWLER_STATE_RELEASED);
    // The animation answer is all that changes between the two steps, so it alone must end the
    // follow-through. It was -1 until now.
    Services().iCurrentAnim = kAnimBowlerIdle;
    StepFrame();
    EXPECT_EQ(psBowler->iState, BOWLER_STATE_FINISHED);
}

TEST(BowlerMachine, AHumanBatsmanHoldsTheBowlerUntilHeIsReady)
{
    ResetDeliveryWorld();
    SetBowler(RIGHTARMMEDIUMFAST);
    SetStriker(false);
    StrikerPadOn();
    StartDelivery();
    // 300 frames are 10 s, far beyond the computer's own three-second wait, so only the batsman
    // can be holding the bowler.
    for (int i = 0; i < 300; ++i)
        StepFrame();
    EXPECT_EQ(theGame()->sBowler.iState, BOWLER_STATE_WAITING);
    theGame()->asBatsmen[0].iState = 2;
    StepFrame();
    EXPECT_EQ(theGame()->sBowler.iState, BOWLER_STATE_CHOSEN);
}

TEST(BowlerMachine, RainStopsTheDeliveryBeforeItIsChosen)
{
    ResetDeliveryWorld();
    SetBowler(OFFSPIN);
    SetStriker(false);
    StartDelivery();
    // Has to come after ResetDeliveryWorld, which puts this switch back to 0.
    Services().bRainStarts = 1;
    StepUntilState(BOWLER_STATE_CHOSEN, 200);
    EXPECT_EQ(theGame()->sBowler.iState, BOWLER_STATE_WAITING);
    EXPECT_EQ(Services().iRainScenes, 1);
    // Still one try although the steps run on to 200 frames, 6.7 s: once the rain has started the
    // machine does not ask again.
    EXPECT_EQ(Services().iRainTries, 1);
}

TEST(BowlerMachine, AnInvalidTypeNeverGetsADelivery)
{
    ResetDeliveryWorld();
    SetBowler(12);
    SetStriker(false);
    StartDelivery();
    for (int i = 0; i < 600; ++i)
        StepFrame();
    EXPECT_EQ(theGame()->sBowler.iState, BOWLER_STATE_WAITING);
    EXPECT_EQ(theGame()->sBowler.iDeliveryKind, 0);
}

TEST(BowlerMachine, AComputerGaugeNeverPassesTheNoBallMark)
{
    for (unsigned uSeed = 1; uSeed <= 60; ++uSeed) {
        ResetDeliveryWorld(uSeed);
        // The seed settles the draws, the bowler's type and the striker's hand together, so the
        // seed printed with a failure is enough to repeat that case.
        SetBowler((int)(uSeed % BOWLER_TYPE_COUNT));
        SetStriker(uSeed % 3 == 0);
        StartDelivery();
        StepUntilState(BOWLER_STATE_RELEASED);
        ASSERT_EQ(theGame()->sBowler.iState, BOWLER_STATE_RELEASED) << uSeed;
        EXPECT_LE(theGame()->sBowler.fGauge, 0.9f) << uSeed;
        EXPECT_EQ(PendingCallCount("GameAudioEvent", 110), 0) << uSeed;
        EXPECT_FALSE(MatchGetRecord()->m_ucNoBall) << uSeed;
    }
}

TEST(BowlerMachine, AComputerGaugeOfExactlyPointNineIsLegal)
{
    ResetDeliveryWorld();
    SetBowler(RIGHTARMFAST);
    SetStriker(false);
    StartDelivery();
    StepUntilState(BOWLER_STATE_STRIDE);
    // Set once the stride has begun, to replace the target the machine chose for itself. The mark
    // is inclusive: 0.9 is legal and only a gauge above it is a no-ball.
    theGame()->sBowler.fCpuGaugeTarget = 0.9f;
    StepUntilState(BOWLER_STATE_RELEASED);
    EXPECT_FLOAT_EQ(theGame()->sBowler.fGauge, 0.9f);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 110), 0);
}

// A human chooses with a face button, sees the marker, commits with the same button and
// times the gauge with it.
struct HumanDelivery : ::testing::Test {
    // Points at a pad owned by the support code; BowlerPadOn hands it out anew for each test.
    S_Pad* pPad = nullptr;
    void SetUp() override
    {
        ResetDeliveryWorld();
        SetBowler(RIGHTARMFAST);
        SetStriker(false);
        pPad = BowlerPadOn();
        StartDelivery();
        // State 2 is the ready state a human batsman is waited for in, so the batsman cannot be
        // what keeps the bowler waiting here.
        theGame()->asBatsmen[0].iState = 2;
    }
    // Leaves the machine on the first frame of the run-up with the circle button still reading as
    // newly pressed; the tests must call PadRelease or PadHold before stepping on. A failed ASSERT
    // leaves only this function, not the test that called it.
    void ChooseAndCommit()
    {
        S_Bowler* psBowler = &theGame()->sBowler;
        for (int i = 0; i < 10; ++i)
            StepFrame();
        ASSERT_EQ(psBowler->iState, BOWLER_STATE_WAITING);
        PadPress(pPad, PAD_CIRCLE);
        StepFrame();
        ASSERT_EQ(psBowler->iState, BOWLER_STATE_CHOSEN);
        EXPECT_EQ(psBowler->iDeliveryKind, 8);
        // The clock covers the 3 s aiming window as well as the 2.5 s run-up, 5.5 s in all.
        EXPECT_NEAR(psBowler->fRunUpClock, kTestRunUpS + 3.0f, 1e-4f);
        // Without letting go, the press that chose the delivery would still read as new in the
        // aiming state, where the same button commits.
        PadRelease(pPad);
        StepFrame();
        ASSERT_EQ(psBowler->iState, BOWLER_STATE_AIMING);
        EXPECT_TRUE(theGame()->sBowlingAim.bMarkerVisible);
        EXPECT_EQ(theGame()->sBowlingAim.iState, AIM_PLACING);
        for (int i = 0; i < 20; ++i)
            StepFrame();
        // 20 idle frames are 0.67 s, well inside the window, so time alone has not committed the
        // aim.
        EXPECT_EQ(psBowler->iState, BOWLER_STATE_AIMING);
        // Another button does not commit; his delivery button does.
        PadPress(pPad, PAD_X);
        StepFrame();
        EXPECT_EQ(psBowler->iState, BOWLER_STATE_AIMING);
        PadPress(pPad, PAD_CIRCLE);
        StepFrame();
        EXPECT_EQ(psBowler->iState, BOWLER_STATE_RUNUP);
        EXPECT_TRUE(theGame()->sBowlingAim.bMarkerVisible);
        // Committed early, the run-up still counts to its release frame from now.
        EXPECT_NEAR(psBowler->fRunUpClock, kTestRunUpS + 0.2f, 1e-4f);
    }
};

TEST_F(HumanDelivery, AnOverfilledGaugeIsAFrontFootNoBall)
{
    ChooseAndCommit();
    // The button is not touched again, so nothing stops the gauge: it fills to 1, past the 0.9
    // mark.
    PadRelease(pPad);
    StepUntilState(BOWLER_STATE_RELEASED);
    const S_Bowler* psBowler = &theGame()->sBowler;
    EXPECT_FLOAT_EQ(psBowler->fGauge, 1.0f);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 110), 1);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 110), 1);
    // The bowler slides on 0.2 m along the pitch over 0.5 s (engine units).
    ASSERT_EQ(Services().afMove.size(), 4u);
    EXPECT_FLOAT_EQ(Services().afMove[0], 0.0f);
    // 0.2 m is 0.0222 engine units, positive because the playing direction is 1 after a reset.
    EXPECT_NEAR(Services().afMove[1], 0.2f * 0.111f, 1e-6f);
    EXPECT_FLOAT_EQ(Services().afMove[3], 0.5f);
    EXPECT_FLOAT_EQ(theGame()->sBowlingAim.fGaugeShown, psBowler->fGauge);
}

TEST_F(HumanDelivery, HoldingTheButtonFreezesTheGaugeOnTheFirstFrame)
{
    ChooseAndCommit();
    // Held since the frame before, the button makes no new press, yet it still stops the gauge.
    // One frame in, at 1/30 of the window, even the gentler exponent 2.4 gives only about 0.0003.
    PadHold(pPad, PAD_CIRCLE);
    StepUntilState(BOWLER_STATE_STRIDE);
    StepUntilState(BOWLER_STATE_RELEASED);
    const S_Bowler* psBowler = &theGame()->sBowler;
    EXPECT_TRUE(psBowler->bGaugeFrozen);
    EXPECT_LT(psBowler->fGauge, 0.01f);
    EXPECT_NEAR(psBowler->fGaugeTime, 1.0f / 30.0f, 1e-4f);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 110), 0);
}

TEST_F(HumanDelivery, TheAimingWindowRunningOutCommitsTheAim)
{
    S_Bowler* psBowler = &theGame()->sBowler;
    PadPress(pPad, PAD_X);
    StepFrame();
    PadRelease(pPad);
    // Counted from the frame after the choice with no button down; the tolerance of 0.1 s allows
    // 87 to 93 frames.
    const int iFrames = StepUntilState(BOWLER_STATE_RUNUP, 400);
    EXPECT_NEAR(iFrames / 30.0f, 3.0f, 0.1f);
    EXPECT_EQ(psBowler->iDeliveryKind, 6);
    // The run-up's clock counts to the release frame: the run-up's length and the 0.2 s
    // blend into its first animation.
    EXPECT_NEAR(psBowler->fRunUpClock, kTestRunUpS + 0.2f, 0.05f);
}

TEST(BowlerMachine, RoundTheWicketChangesOnlyWhileWaiting)
{
    ResetDeliveryWorld();
    SetBowler(RIGHTARMMEDIUMFAST);
    SetStriker(false);
    BowlerPadOn();
    StartDelivery();
    RwV3d* pvNonStriker = engineGetPlayerPosition(theGame()->Engine, SLOT_NONSTRIKER);
    // Any value but 0 would do: the switch is expected to mirror the non-striker to the other
    // side, which could not be seen at 0.
    pvNonStriker->x = 0.1f;
    // Read before the switch, since the bowler's start moves to -0.9 with it; both numbers come
    // from the test throw records.
    const float fOverX = theGame()->sBowler.mWorld.pos.x;
    BowlerToggleRoundTheWicket();
    EXPECT_TRUE(theGame()->sBowler.bRoundTheWicket);
    EXPECT_TRUE(BowlingGetRoundTheWicket(1));
    EXPECT_FLOAT_EQ(pvNonStriker->x, -0.1f);
    EXPECT_FLOAT_EQ(fOverX, 0.6f);
    EXPECT_FLOAT_EQ(theGame()->sBowler.mWorld.pos.x, -0.9f);
    // Forced rather than stepped to. The second toggle would turn the flag off if it were obeyed,
    // so its staying on shows that the toggle was refused.
    theGame()->sBowler.iState = BOWLER_STATE_AIMING;
    BowlerToggleRoundTheWicket();
    EXPECT_TRUE(theGame()->sBowler.bRoundTheWicket);
}

TEST(BowlerMachine, AHeldMachineDoesNotStep)
{
    ResetDeliveryWorld();
    SetBowler(RIGHTARMFAST);
    SetStriker(false);
    StartDelivery();
    // Held after the start, so a delivery is already waiting. 200 frames would be more than twice
    // its three-second wait, but the wait clock must not move.
    BowlerHold();
    for (int i = 0; i < 200; ++i)
        StepFrame();
    EXPECT_EQ(theGame()->sBowler.iState, BOWLER_STATE_HELD);
    EXPECT_FLOAT_EQ(theGame()->sBowler.fWaitClock, 0.0f);
}

}  // namespace
