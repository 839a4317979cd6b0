// Running between the wickets: states, calls and stops with one pad or two, send-backs, the
// computer's decision from the return time, and the runs completed.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "lib/batsman/batsman.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "tests/support/log_capture.h"
#include "tests/wicket/service_standins.h"

namespace {

enum : int { kAudioCall = 82, kAudioStop = 83 };
constexpr float kCrease = 1.1167f;

class RunningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandInMatch();
        S_Game* psGame = theGame();
        psGame->asBatsmen[0] = {};
        psGame->asBatsmen[1] = {};
        psGame->asBatsmen[0].iRole = BATSMAN_ROLE_STRIKER;
        psGame->asBatsmen[0].iState = BATSMAN_STATE_FINISHED;
        psGame->asBatsmen[1].iRole = BATSMAN_ROLE_NONSTRIKER;
        psGame->asBatsmen[1].iPlayerSlot = 1;
        psGame->asBatsmen[1].iState = NONSTRIKER_STATE_BACKED_UP;
        psGame->apControllerPads[CONTROLLER_STRIKER] = nullptr;
        psGame->apControllerPads[CONTROLLER_NONSTRIKER] = nullptr;
        MatchGetRecord()->m_sOversLimit = -1;
        Place(kCrease, -kCrease);
        BallSetPhase(BP_RUNUP);
        RbwInit();
        RbwUpdate();
        BallSetPhase(BP_THROWN);
        PendingCallsReset();
    }
    void TearDown() override
    {
        theGame()->apControllerPads[CONTROLLER_STRIKER] = nullptr;
        theGame()->apControllerPads[CONTROLLER_NONSTRIKER] = nullptr;
    }
    static void Place(float fStrikerZ, float fOtherZ)
    {
        engineGetPlayerPosition(theGameEngine(), 0)->z = fStrikerZ;
        engineGetPlayerPosition(theGameEngine(), 1)->z = fOtherZ;
    }
    static S_Pad* NewPad(std::unique_ptr<S_Pad>& rpPad)
    {
        rpPad = std::make_unique<S_Pad>();
        memset(rpPad.get(), 0, sizeof(S_Pad));
        return rpPad.get();
    }
    // One frame with these buttons newly pressed on the pad.
    static void Frame(S_Pad* psPad, uint32_t uButtons)
    {
        if (psPad != nullptr) psPad->sInput.uButtons = uButtons;
        RbwUpdate();
        if (psPad != nullptr) psPad->sInput.uButtons = 0;
    }
    static void Arrive(int iSlot, uint8_t cEnd, uint8_t cFrom)
    {
        S_Batsman* psBatsman = &theGame()->asBatsmen[iSlot];
        psBatsman->cLeftEnd = cFrom;
        psBatsman->cGroundPrev = BATSMAN_END_NEITHER;
        psBatsman->cGround = cEnd;
    }
    static void Settle(int iSlot)
    {
        S_Batsman* psBatsman = &theGame()->asBatsmen[iSlot];
        psBatsman->cGroundPrev = psBatsman->cGround;
    }
    // One pad for both batsmen, a stroke played, a run called and, past the centre, a second.
    static void CallTwo(S_Pad* psPad)
    {
        theGame()->apControllerPads[CONTROLLER_STRIKER] = psPad;
        theGame()->apControllerPads[CONTROLLER_NONSTRIKER] = psPad;
        MatchGetRecord()->m_ucBatTouched = 1;
        Frame(psPad, PAD_CIRCLE);
        Place(-0.2f, 0.2f);
        Frame(psPad, PAD_CIRCLE);
    }
};

TEST_F(RunningTest, OnlyKnownStatesAreStored)
{
    const struct {
        int iState;
        int iStored;
    } acCases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 0}, {10, 10}, {-1, 0}, {99, 0}};
    for (const auto& c : acCases) {
        Rbw1SetState(c.iState);
        Rbw2SetState(c.iState);
        EXPECT_EQ(Rbw1GetState(), c.iStored) << c.iState;
        EXPECT_EQ(Rbw2GetState(), c.iStored) << c.iState;
    }
}

TEST_F(RunningTest, RunsPossibleByReturnTime)
{
    const struct {
        float t;
        int iRuns;
    } acCases[] = {{0.0f, 0}, {4.13f, 0}, {4.2f, 1}, {8.975f, 1}, {9.0f, 2}, {14.4f, 3}, {18.9f, 4},
                   {22.7f, 5}, {28.6f, 6}, {33.1f, 7}, {36.6f, 8}, {100.0f, 8}};
    for (const auto& c : acCases) {
        RbwGet()->fReturnTime = c.t;
        EXPECT_EQ(RbwRunsPossible(), c.iRuns) << c.t;
    }
    RbwGet()->fReturnTime = 15.0f;
    RbwGet()->iBatsmanScore = 1;
    EXPECT_EQ(RbwRunsStillPossible(), 2);
    RbwGet()->iBatsmanScore = 5;
    EXPECT_EQ(RbwRunsStillPossible(), 0);
    StandInServices().bBoundary = 1;
    EXPECT_EQ(RbwRunsPossible(), 2);
    EXPECT_EQ(RbwRunsStillPossible(), 2);
}

TEST_F(RunningTest, AComputerByeAfterAMissIsOneRunAndNoMore)
{
    // The ball beat the bat; the keeper's return will take more than 4.13 s.
    StandInServices().fInterceptTime = 4.0f;
    Frame(nullptr, 0);
    EXPECT_NEAR(RbwGet()->fReturnTime, 4.5f, 1e-5f);
    EXPECT_EQ(RbwGet()->iCpuDecision, 1);
    EXPECT_TRUE(RbwGet()->bByeLatch);
    // They set off towards the other ends, and will stop there.
    EXPECT_EQ(Rbw1GetState(), RBW_RUNNING_SOUTH);
    EXPECT_EQ(Rbw2GetState(), RBW_RUNNING_NORTH);
    EXPECT_EQ(PendingCallCount("FieldingMoveBowlerToStumps"), 1);
    EXPECT_EQ(theGame()->sBowler.iState, 21);
    EXPECT_EQ(RbwIsRunCalled(), 0);

    // However long the ball takes now, the decision stays.
    StandInServices().fInterceptTime = 30.0f;
    RbwGet()->fReturnTime = 30.0f;
    Place(-0.6f, 0.6f);
    Frame(nullptr, 0);
    EXPECT_EQ(RbwGet()->iCpuDecision, 1);
    EXPECT_EQ(Rbw1GetState(), RBW_STOPPED);
    EXPECT_EQ(Rbw2GetState(), RBW_STOPPED);
    Arrive(0, BATSMAN_END_MINUS_Z, BATSMAN_END_PLUS_Z);
    Frame(nullptr, 0);
    Settle(0);
    for (int i = 0; i < 30; ++i) Frame(nullptr, 0);
    EXPECT_EQ(RbwGetScore(), 1);
    EXPECT_EQ(Rbw1GetState(), RBW_STOPPED);
}

TEST_F(RunningTest, TheComputerDecisionTable)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_ucBatTouched = 1;
    // Growing one run at a time with the return time.
    RbwGet()->iCpuDecision = 1;
    RbwGet()->fReturnTime = 10.0f;
    EXPECT_EQ(RbwCpuDecideRun(), 1);
    EXPECT_EQ(RbwGet()->iCpuDecision, 2);
    EXPECT_EQ(RbwCpuDecideRun(), 0);
    RbwGet()->fReturnTime = 40.0f;
    for (int i = 0; i < 10; ++i) RbwCpuDecideRun();
    EXPECT_EQ(RbwGet()->iCpuDecision, 8);

    // A blocked run is no run; a boundary is 2.
    RbwInit();
    RbwGet()->fReturnTime = 10.0f;
    StandInServices().bBlocksRun = 1;
    EXPECT_EQ(RbwCpuDecideRun(), 0);
    StandInServices().bBlocksRun = 0;
    StandInServices().bBoundary = 1;
    EXPECT_EQ(RbwCpuDecideRun(), 1);
    EXPECT_EQ(RbwGet()->iCpuDecision, 2);
    StandInServices().bBoundary = 0;

    // Unlimited overs: one run only past 4.48 s.
    RbwInit();
    RbwGet()->fReturnTime = 4.4f;
    EXPECT_EQ(RbwCpuDecideRun(), 0);
    RbwGet()->fReturnTime = 4.5f;
    EXPECT_EQ(RbwCpuDecideRun(), 1);
    EXPECT_EQ(RbwGet()->iCpuDecision, 1);

    // A further run: on its bare threshold with an overs limit; without one only with time to
    // spare (a throw from the deep beats the estimate, and a Test side does not gamble on it).
    struct S_FurtherRun {
        int16_t sOversLimit;
        int32_t iDecided;
        float t;
        int iRuns;
    };
    static const S_FurtherRun kasFurther[] = {
        {50, 1, 9.0f, 2},  {-1, 1, 9.0f, 1},  {-1, 1, 9.45f, 1}, {-1, 1, 9.5f, 2},
        {50, 2, 14.4f, 3}, {-1, 2, 14.4f, 2}, {-1, 2, 14.75f, 2}, {-1, 2, 14.85f, 3},
        {-1, 3, 19.25f, 3}, {-1, 3, 19.35f, 4},
    };
    for (const S_FurtherRun& c : kasFurther) {
        pMatch->m_sOversLimit = c.sOversLimit;
        RbwInit();
        RbwGet()->iCpuDecision = c.iDecided;
        RbwGet()->fReturnTime = c.t;
        RbwCpuDecideRun();
        EXPECT_EQ(RbwGet()->iCpuDecision, c.iRuns) << c.sOversLimit << " " << c.t;
    }
    pMatch->m_sOversLimit = -1;

    // The field's search flag after half a second of fielding (the fielding clock is the
    // placeholder's 0 here, so no run).
    RbwInit();
    RbwGet()->fReturnTime = 0.0f;
    StandInServices().bSearchFlag = 1;
    EXPECT_EQ(RbwCpuDecideRun(), 0);
}

TEST_F(RunningTest, OnTheLastBallTheComputerRunsForTheTie)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_asTeam[0].m_iTeamId = 1;
    pMatch->m_asTeam[1].m_iTeamId = 2;
    pMatch->m_iFirstBattingTeam = 1;
    pMatch->m_ucInningsCount = 2;
    pMatch->m_sOversLimit = 20;
    pMatch->m_cInnings = 1;
    pMatch->m_asRuns[0] = 150;
    pMatch->m_asRuns[1] = 148;
    ASSERT_EQ(MatchGetDeficit(pMatch), 2);
    StandInServices().bLastBallOfInnings = 1;
    EXPECT_EQ(RbwCpuDecideRun(), 1);
    EXPECT_EQ(RbwGet()->iCpuDecision, 2);
    pMatch->m_asRuns[1] = 140;
    RbwInit();
    EXPECT_EQ(RbwCpuDecideRun(), 0);
}

TEST_F(RunningTest, ForcedRunsAreForTheComputerOnly)
{
    std::unique_ptr<S_Pad> pPad;
    theGame()->apControllerPads[CONTROLLER_STRIKER] = NewPad(pPad);
    RbwForceCpuRun();
    EXPECT_EQ(RbwGet()->iCpuDecision, 0);
    theGame()->apControllerPads[CONTROLLER_STRIKER] = nullptr;
    RbwForceCpuRun();
    EXPECT_EQ(RbwGet()->iCpuDecision, 1);
    EXPECT_TRUE(RbwGet()->bCpuForced);
    MatchGetRecord()->m_ucBatTouched = 1;
    Frame(nullptr, 0);
    EXPECT_EQ(Rbw1GetState(), RBW_RUNNING_SOUTH);
    EXPECT_FALSE(RbwGet()->bCpuForced);
}

TEST_F(RunningTest, CallsQueueAtMostTwoRunsAhead)
{
    std::unique_ptr<S_Pad> pPad;
    S_Pad* psPad = NewPad(pPad);
    theGame()->apControllerPads[CONTROLLER_STRIKER] = psPad;
    theGame()->apControllerPads[CONTROLLER_NONSTRIKER] = psPad;
    MatchGetRecord()->m_ucBatTouched = 1;
    Frame(psPad, PAD_CIRCLE);
    EXPECT_EQ(Rbw1GetState(), RBW_RUNNING_SOUTH);
    EXPECT_EQ(Rbw2GetState(), RBW_RUNNING_NORTH);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", kAudioCall), 1);
    EXPECT_EQ(RbwIsRunCalled(), 0);
    Frame(psPad, 0);
    EXPECT_TRUE(RbwGet()->abStop[0]);   // one call, one run

    // Past the centre, each call queues one more run, up to two.
    Place(-0.2f, 0.2f);
    for (int i = 0; i < 4; ++i) {
        Frame(psPad, PAD_CIRCLE);
        Frame(psPad, 0);
    }
    EXPECT_EQ(RbwGet()->aiRunsQueued[0], 2);
    EXPECT_EQ(RbwGet()->aiRunsQueued[1], 2);
    EXPECT_FALSE(RbwGet()->abStop[0]);
    EXPECT_FALSE(RbwIsSplitControl());

    // At the far crease they turn for the next run and take one off the queue.
    Place(-1.2f, 1.2f);
    Frame(psPad, 0);
    EXPECT_EQ(Rbw1GetState(), RBW_AT_CREASE);
    Frame(psPad, 0);
    EXPECT_EQ(Rbw1GetState(), RBW_RUNNING_NORTH);
    EXPECT_EQ(Rbw2GetState(), RBW_RUNNING_SOUTH);
    EXPECT_EQ(RbwGet()->aiRunsQueued[0], 1);
}

TEST_F(RunningTest, StopLetsThemFinishPastTheCentreButSendsThemBackBefore)
{
    std::unique_ptr<S_Pad> pPad;
    S_Pad* psPad = NewPad(pPad);
    theGame()->apControllerPads[CONTROLLER_STRIKER] = psPad;
    theGame()->apControllerPads[CONTROLLER_NONSTRIKER] = psPad;
    MatchGetRecord()->m_ucBatTouched = 1;
    Frame(psPad, PAD_CIRCLE);
    ASSERT_EQ(Rbw1GetState(), RBW_RUNNING_SOUTH);

    // Short of the centre, both running: sent back.
    StandInServices().aiAnim[0] = 25;
    StandInServices().aiAnim[1] = 25;
    Place(0.5f, -0.5f);
    Frame(psPad, PAD_SQUARE);
    EXPECT_TRUE(RbwGet()->abSentBack[0]);
    EXPECT_TRUE(RbwGet()->abSentBack[1]);
    EXPECT_EQ(Rbw1GetState(), RBW_RUNNING_NORTH);   // back the way he came
    EXPECT_EQ(Rbw2GetState(), RBW_RUNNING_SOUTH);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", kAudioStop), 1);
    // Home again: he pulls up and the ball has no run.
    Place(0.6f, -0.6f);
    Frame(psPad, 0);
    EXPECT_EQ(Rbw1GetState(), RBW_STOPPED);
    EXPECT_EQ(RbwGetScore(), 0);

    // Past the centre: they finish the run and stop.
    SetUp();
    CallTwo(psPad);
    EXPECT_EQ(RbwGet()->aiRunsQueued[0], 1);
    Frame(psPad, PAD_SQUARE);
    EXPECT_FALSE(RbwGet()->abSentBack[0]);
    EXPECT_EQ(RbwGet()->aiRunsQueued[0], 0);
    EXPECT_TRUE(RbwGet()->abStop[0]);
    EXPECT_TRUE(RbwGet()->abStop[1]);
    EXPECT_EQ(Rbw1GetState(), RBW_RUNNING_SOUTH);
}

// A batsman who has turned for the second run while his partner is still finishing the first
// runs the same way as him, as batsmen do, and nothing is said; two batsmen on the same run
// making for the same end (one sent back in split control, the other running on) are.
TEST_F(RunningTest, OnlyBatsmenOnTheSameRunRunningOneWayAreWarnedOf)
{
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    auto Warned = [&sLog] {
        bool bWarned = false;
        for (const std::string& s : sLog.Take())
            bWarned = bWarned || s.find("RUNNING SAME DIRECTION") != std::string::npos;
        return bWarned;
    };
    std::unique_ptr<S_Pad> pPad;
    S_Pad* psPad = NewPad(pPad);
    CallTwo(psPad);
    ASSERT_EQ(RbwGet()->aiRunsQueued[0], 1);
    // The striker is home and turns; the non-striker is a stride short.
    Place(-1.2f, 0.9f);
    for (int i = 0; i < 3; ++i)
        Frame(psPad, 0);
    ASSERT_EQ(Rbw1GetState(), RBW_RUNNING_NORTH);
    ASSERT_EQ(Rbw2GetState(), RBW_RUNNING_NORTH);
    EXPECT_FALSE(Warned());
    Place(-1.0f, 1.2f);
    Frame(psPad, 0);
    Frame(psPad, 0);
    EXPECT_EQ(Rbw2GetState(), RBW_RUNNING_SOUTH);
    EXPECT_FALSE(Warned());

    // Split control: the striker sent back short of the centre, the non-striker running on.
    SetUp();
    std::unique_ptr<S_Pad> pPadB;
    S_Pad* psB = NewPad(pPadB);
    theGame()->apControllerPads[CONTROLLER_STRIKER] = psPad;
    theGame()->apControllerPads[CONTROLLER_NONSTRIKER] = psB;
    MatchGetRecord()->m_ucBatTouched = 1;
    Frame(psPad, PAD_CIRCLE);
    Frame(psB, PAD_CIRCLE);
    StandInServices().aiAnim[0] = 25;
    StandInServices().aiAnim[1] = 25;
    Place(0.5f, -0.5f);
    sLog.Take();
    Frame(psPad, PAD_SQUARE);
    Frame(psPad, 0);
    ASSERT_TRUE(RbwGet()->abSentBack[0]);
    ASSERT_EQ(Rbw1GetState(), RBW_RUNNING_NORTH);
    ASSERT_EQ(Rbw2GetState(), RBW_RUNNING_NORTH);
    EXPECT_TRUE(Warned());
}

TEST_F(RunningTest, WithTwoPlayersBattingTheScoreIsTheSlowerBatsmansRuns)
{
    std::unique_ptr<S_Pad> pPadA, pPadB;
    theGame()->apControllerPads[CONTROLLER_STRIKER] = NewPad(pPadA);
    theGame()->apControllerPads[CONTROLLER_NONSTRIKER] = NewPad(pPadB);
    Frame(nullptr, 0);
    EXPECT_TRUE(RbwIsSplitControl());
    RbwGet()->aiRunsCompleted[0] = 3;
    RbwGet()->aiRunsCompleted[1] = 2;
    EXPECT_EQ(RbwGetScore(), 2);
    EXPECT_EQ(RbwGet()->iBatsmanScore, 2);
    RbwGet()->aiRunsCompleted[1] = -1;
    EXPECT_EQ(RbwGetScore(), 0);
}

TEST_F(RunningTest, InSplitControlEachPadMovesItsOwnBatsman)
{
    std::unique_ptr<S_Pad> pPadA, pPadB;
    S_Pad* psA = NewPad(pPadA);
    S_Pad* psB = NewPad(pPadB);
    theGame()->apControllerPads[CONTROLLER_STRIKER] = psA;
    theGame()->apControllerPads[CONTROLLER_NONSTRIKER] = psB;
    MatchGetRecord()->m_ucBatTouched = 1;
    Frame(psA, PAD_CIRCLE);
    EXPECT_EQ(Rbw1GetState(), RBW_RUNNING_SOUTH);
    EXPECT_EQ(Rbw2GetState(), RBW_IN_GROUND);
    Frame(psB, PAD_CIRCLE);
    EXPECT_EQ(Rbw2GetState(), RBW_RUNNING_NORTH);
}

TEST_F(RunningTest, ADeadBallFreezesEverythingButTheClock)
{
    BallSetPhase(BP_DEAD);
    const float fBefore = RbwGet()->fRunClock;
    RbwGet()->fReturnTime = 10.0f;
    Frame(nullptr, 0);
    EXPECT_GT(RbwGet()->fRunClock, fBefore);
    EXPECT_EQ(RbwGet()->iCpuDecision, 0);
    EXPECT_EQ(Rbw1GetState(), RBW_IN_GROUND);
}

TEST_F(RunningTest, ARunIsInProgressUnlessTheyHavePulledUp)
{
    EXPECT_EQ(RbwIsRunInProgress(), 0);   // no animations at all
    StandInServices().aiAnim[0] = 25;
    StandInServices().aiAnim[1] = 25;
    EXPECT_EQ(RbwIsRunInProgress(), 1);
    Rbw1SetState(RBW_STOPPED);
    EXPECT_EQ(RbwIsRunInProgress(), 1);
    StandInServices().aiAnim[1] = 104;
    EXPECT_EQ(RbwIsRunInProgress(), 0);
}

}  // namespace
