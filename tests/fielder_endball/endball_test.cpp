// What the fielding side's end of a ball writes into the match record, and when it ends one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/overlay/overlay.h"
#include "lib/system/game/game.h"
#include "lib/wicket/wicket.h"
#include "tests/fielder_throw/field_fixture.h"
#include "tests/support/log_capture.h"

// Stand-ins for the overlay's chart records: the scorer's calls are counted.
void IgAddOverRuns(int iRuns) { PendingNoteCall("IgAddOverRuns", iRuns); }
// The shot's vector is ignored; the cases check whether a shot was recorded, not where it went.
void IgRecordShot(const RwV3d*) { PendingNoteCall("IgRecordShot"); }

namespace {

// A value other than 0, so a stored catcher can be told from the field's cleared state.
constexpr int kEndBallCatcherId = 4321;

// The members are public because the case tables' lambdas set up the ball through a pointer from
// outside the class.
class EndBallTest : public FieldStateFixture {
public:
    // The table tests call this again for each case, so whatever a case may change has to be put
    // back here, including the globals and both wickets.
    void SetUp() override
    {
        FieldStateFixture::SetUp();
        FieldingBallInit();
        for (int i = 0; i < 10; ++i)
            psGame->fielder[i].psPlayer = &asRecords[i];
        m = MatchGetRecord();
        // Both entries are cleared, so the computer fields whichever of the two applies.
        m->m_aiManualFielding[0] = m->m_aiManualFielding[1] = 0;
        m->m_ucDismissal = 0;
        m->m_usBallRuns = 0;
        m->m_ucRunsRun = 0;
        m->m_ucBoundary = 0;
        m->m_ucNoBall = 0;
        m->m_ucWide = 0;
        m->m_sCatcherId = 0;
        m->m_ucOutBatsman = 0;
        // Batsman 1 is the striker in these tests, so clearing g_bBatsman1Safe leads to
        // BATTER_STRIKER as the man out.
        ScorecardSetStatus(MatchGetBatsman1(m), BATTER_STRIKER);
        ScorecardSetStatus(MatchGetBatsman2(m), BATTER_NONSTRIKER);
        S_Rbw* psRbw = RbwGet();
        // Both in their ground means that nobody ran; cases with runs change this through Running.
        psRbw->aeState[0] = psRbw->aeState[1] = RBW_IN_GROUND;
        psRbw->iBatsmanScore = 0;
        psRbw->bSplitControl = 0;
        psRbw->aiRunsCompleted[0] = psRbw->aiRunsCompleted[1] = 0;
        g_bRefielding = 0;
        g_bWicketDown = 0;
        g_bRunOutThrow = 0;
        g_bBatsman1Safe = g_bBatsman2Safe = 1;
        WicketGetPosZEnd()->bBroken = 0;
        WicketGetNegZEnd()->bBroken = 0;
        f->bOnTheFull = 0;
        f->rFieldingTime = 2.0f;
        g_rPrevFieldingTime = 2.0f;
        asRecords[2].m_usId = kEndBallCatcherId;  // slot 5
        // The ball has to be live and out of the hand: the scorer leaves a dead ball alone, and
        // the ending tests need to see the change to BP_DEAD.
        BallReleaseFromHand();
        BallSetPhase(BP_THROWN);
        // This comes last so that calls noted during the set-up are not counted for the case.
        PendingCallsReset();
    }
    // Sets both batsmen running as well as the completed runs, so a case that wants another state
    // for one of them must set it afterwards.
    void Running(int iCompleted)
    {
        RbwGet()->aeState[0] = RbwGet()->aeState[1] = RBW_RUNNING_NORTH;
        RbwGet()->iBatsmanScore = iCompleted;
    }
    CRICKETMATCH* m = nullptr;
};

// One outcome of the scorer: fnSet changes a fresh ball, and the other members are what the match
// record and the counted calls must show.
struct ScoreCase {
    const char* pszCase;
    std::function<void(EndBallTest*)> fnSet;
    int iRuns, iBoundary, iRunsRun, iDismissal, iOut;
    int iOverRuns;     // the over graph's runs, -1 when it is not told
    int iBothSafeSounds;
};

}  // namespace

TEST_F(EndBallTest, TheScorersOutcomes)
{
    // The cases differ from one another by as little as one flag, so a failing line points at the
    // condition that decides it.
    const ScoreCase acCases[] = {
        {"a re-fielded ball over the rope after two runs", [](EndBallTest* t) {
             // On a re-fielded ball the two completed runs are added to the four, 2 + 4 = 6, while
             // the runs-run field stays 0.
             t->Running(2);
             t->f->bFour = 1;
             t->f->bBallLeftField = 1;
             g_bRefielding = 1;
         }, 6, 4, 0, 0, 0, 4, 0},
        {"the same four without the overthrow", [](EndBallTest* t) {
             // Without g_bRefielding the boundary replaces the two runs already completed, so the
             // ball is worth 4.
             t->Running(2);
             t->f->bFour = 1;
             t->f->bBallLeftField = 1;
         }, 4, 4, 0, 0, 0, 4, 0},
        {"a four called early but still inside, automatic fielding", [](EndBallTest* t) {
             // bBallLeftField is not set, so the early four does not count and the two runs run
             // stand.
             t->Running(2);
             t->f->bFour = 1;
         }, 2, 0, 2, 0, 0, 2, 1},
        {"a six", [](EndBallTest* t) { t->f->bSix = 1; t->f->bFour = 1; }, 6, 6, 0, 0, 0, 6, 0},
        {"caught on the full by an outfielder, nobody ran", [](EndBallTest* t) {
             // On the full, an active fielder and bFielded together make the catch; the over graph
             // is not told.
             t->f->bOnTheFull = 1;
             t->f->iActiveFielder = 5;
             t->f->bFielded = 1;
         }, 0, 0, 0, OUT_CAUGHT, BATTER_STRIKER, -1, 0},
        {"on the full but not yet in his hands", [](EndBallTest* t) {
             // The odd value 77 is a marker: finding it unchanged shows that the scorer did not
             // write the runs at all.
             t->f->bOnTheFull = 1;
             t->f->iActiveFielder = 5;
             t->m->m_usBallRuns = 77;
         }, 77, 0, 0, 0, 0, -1, 0},
        {"nobody ran", [](EndBallTest*) {}, 0, 0, 0, 0, 0, -1, 0},
        {"nobody ran, a throw broke the stumps of the non-striker out of his ground", [](EndBallTest* t) {
             // Compared with the plain case where nobody ran, the run out makes the scorer tell
             // the over graph, with 0 runs.
             g_bBatsman2Safe = 0;
             WicketGetNegZEnd()->bBroken = 1;
         }, 0, 0, 0, OUT_RUNOUT, BATTER_NONSTRIKER, 0, 0},
        {"a no-ball, both safe, one run", [](EndBallTest* t) {
             // The result is the one run they ran; nothing is added here for the no-ball itself.
             t->m->m_ucNoBall = 1;
             t->Running(1);
         }, 1, 0, 1, 0, 0, 1, 1},
        {"a no-ball taken on the full: no catch, the runs run", [](EndBallTest* t) {
             // These are the flags of the outfield catch above; the no-ball alone turns it into a
             // ball with no wicket and 0 runs.
             t->m->m_ucNoBall = 1;
             t->f->bOnTheFull = 1;
             t->f->iActiveFielder = 5;
             t->f->bFielded = 1;
         }, 0, 0, 0, 0, 0, 0, 1},
        {"a no-ball, the non-striker run out after two", [](EndBallTest* t) {
             // Neither wicket is marked broken here, and the run out is still given, with both
             // completed runs kept.
             t->m->m_ucNoBall = 1;
             t->Running(2);
             g_bBatsman2Safe = 0;
             t->f->iBatsman2EndFrames = 2;
         }, 2, 0, 2, OUT_RUNOUT, BATTER_NONSTRIKER, 2, 0},
        {"the striker run out at the +z end after one", [](EndBallTest* t) {
             t->Running(1);
             g_bBatsman1Safe = 0;
             t->f->iBatsman1EndFrames = 1;
             WicketGetPosZEnd()->bBroken = 1;
         }, 1, 0, 1, OUT_RUNOUT, BATTER_STRIKER, 1, 0},
        {"the same under split control: the running code's runs", [](EndBallTest* t) {
             // Three different counts tell the sources apart: the ball's runs come out as 2, from
             // the split-control counts 3 and 2, while the runs-run field keeps the 1 of
             // iBatsmanScore.
             t->Running(1);
             RbwGet()->bSplitControl = 1;
             RbwGet()->aiRunsCompleted[0] = 3;
             RbwGet()->aiRunsCompleted[1] = 2;
             g_bBatsman1Safe = 0;
             t->f->iBatsman1EndFrames = 1;
             WicketGetPosZEnd()->bBroken = 1;
         }, 2, 0, 1, OUT_RUNOUT, BATTER_STRIKER, 2, 0},
        {"the striker stopped, run out at the -z end", [](EndBallTest* t) {
             t->Running(0);
             // This must follow Running, which would set the striker back to a running state.
             RbwGet()->aeState[0] = RBW_STOPPED;
             g_bBatsman1Safe = 0;
             t->f->iBatsman1EndFrames = 0;
             WicketGetNegZEnd()->bBroken = 1;
         }, 0, 0, 0, OUT_RUNOUT, BATTER_STRIKER, 0, 0},
        {"running, a wicket broken, both safe", [](EndBallTest* t) {
             // A broken wicket is not enough for a run out; with both batsmen safe the three runs
             // count.
             t->Running(3);
             WicketGetNegZEnd()->bBroken = 1;
         }, 3, 0, 3, 0, 0, 3, 1},
        {"running, nothing broken", [](EndBallTest* t) { t->Running(1); }, 1, 0, 1, 0, 0, 1, 1},
        {"a close catcher's take off the bat", [](EndBallTest* t) {
             // bSlipTake is what makes this a catch; the run set by Running is dropped.
             t->Running(1);
             t->f->bCloseTake = 1;
             t->f->bSlipTake = 1;
         }, 0, 0, 0, OUT_CAUGHT, BATTER_STRIKER, -1, 0},
        {"a close catcher's take of a ball that bounced", [](EndBallTest* t) {
             // With bCloseTake alone there is no wicket, and the run does not count either.
             t->Running(1);
             t->f->bCloseTake = 1;
         }, 0, 0, 0, 0, 0, -1, 0},
    };
    for (const ScoreCase& c : acCases) {
        // Called by hand because gtest runs it once per test; without it a flag from one case
        // would carry over into the next.
        SetUp();
        c.fnSet(this);
        ASSERT_NE(PlayerCtrlGet(), nullptr);
        // Gives the human a fielder, so the last check can see whether scoring took him away.
        PlayerCtrlTakeFielder(7);
        FieldingScoreBall();
        EXPECT_EQ(m->m_usBallRuns, c.iRuns) << c.pszCase;
        EXPECT_EQ(m->m_ucBoundary, c.iBoundary) << c.pszCase;
        EXPECT_EQ(m->m_ucRunsRun, c.iRunsRun) << c.pszCase;
        EXPECT_EQ(m->m_ucDismissal, c.iDismissal) << c.pszCase;
        EXPECT_EQ(m->m_ucOutBatsman, c.iOut) << c.pszCase;
        if (c.iOverRuns >= 0) {
            // One call in total and one call with the expected value together rule out an extra
            // call with other runs.
            EXPECT_EQ(PendingCallCount("IgAddOverRuns"), 1) << c.pszCase;
            EXPECT_EQ(PendingCallCount("IgAddOverRuns", c.iOverRuns), 1) << c.pszCase;
            EXPECT_EQ(PendingCallCount("IgRecordShot"), 1) << c.pszCase;
        } else {
            EXPECT_EQ(PendingCallCount("IgAddOverRuns"), 0) << c.pszCase;
            EXPECT_EQ(PendingCallCount("IgRecordShot"), 0) << c.pszCase;
        }
        // Event 95 is expected in the cases where both batsmen are safe and the ball is scored by
        // runs run or as a no-ball.
        EXPECT_EQ(PendingCallCount("GameAudioEvent", 95), c.iBothSafeSounds) << c.pszCase;
        // The condition before the question mark is taken as a whole: an outfield catch stores the
        // catcher's id, while a close take leaves the field at 0.
        EXPECT_EQ(m->m_sCatcherId, c.iDismissal == OUT_CAUGHT && !f->bCloseTake ? kEndBallCatcherId : 0)
            << c.pszCase;
        // The computer fields: the human control keeps its fielder.
        EXPECT_EQ(PlayerCtrlGet()->iSlot, 7) << c.pszCase;
    }
}

TEST_F(EndBallTest, ADeadBallIsLeftAloneButTheHumansFielderIsStillHandedBack)
{
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    // With manual fielding the human's fielder is released, which the automatic cases above must
    // not do.
    m->m_aiManualFielding[0] = m->m_aiManualFielding[1] = 1;
    // A live ball with this flag would score 6, so the zeros below show that the scorer stopped
    // early.
    f->bSix = 1;
    BallSetPhase(BP_DEAD);
    ASSERT_NE(PlayerCtrlGet(), nullptr);
    PlayerCtrlTakeFielder(7);
    sLog.Take();
    FieldingScoreBall();
    EXPECT_EQ(m->m_usBallRuns, 0);
    EXPECT_EQ(m->m_ucBoundary, 0);
    EXPECT_EQ(PendingCallCount("IgAddOverRuns"), 0);
    EXPECT_EQ(PlayerCtrlGet()->iSlot, -1);
    int iCalled = 0, iCalled2 = 0;
    for (const std::string& s : sLog.Take()) {
        // The first message is also the beginning of the second, so the longer one is looked for
        // first and kept out of the other count.
        const bool b2 = s.find("UPDATE SCORE HAS BEEN CALLED  2") != std::string::npos;
        iCalled += !b2 && s.find("UPDATE SCORE HAS BEEN CALLED") != std::string::npos;
        iCalled2 += b2;
    }
    EXPECT_EQ(iCalled, 1);
    // The first message comes before the test for a dead ball and the second after it, so their
    // counts tell calls from real scorings.
    EXPECT_EQ(iCalled2, 0);
}

TEST_F(EndBallTest, TwoEndingsInOneFrameLogBothAndScoreOnce)
{
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    Running(1);
    // Both times are past their limits, 10.5 over 10 and 36.5 over 36, so two endings are found in
    // a single call.
    f->rHeldTime = 10.5f;
    f->rFieldingTime = 36.5f;
    // Starting from 0 makes the change to 1 visible as the work of the ending.
    IgGetOverlayItem(3)->iState = 0;
    sLog.Take();
    FieldingCheckEndBall();
    EXPECT_EQ(BallGetPhase(), BP_DEAD);
    EXPECT_EQ(m->m_usBallRuns, 1);
    EXPECT_EQ(PendingCallCount("IgAddOverRuns"), 1);
    EXPECT_EQ(IgGetOverlayItem(3)->iState, 1) << "the running panel is hidden";
    int iHeld = 0, iTime = 0, iCalled = 0, iCalled2 = 0;
    for (const std::string& s : sLog.Take()) {
        iHeld += s.find("ENDING BALL BECAUSE THE BALL HAS BEN IN SOMEONES HAND FOR 10 SECONDS") != std::string::npos;
        iTime += s.find("ENDING BALL BECAUSE FIELDING TIME IS GREATER THAN 35 SECONDS") != std::string::npos;
        const bool b2 = s.find("UPDATE SCORE HAS BEEN CALLED  2") != std::string::npos;
        iCalled += !b2 && s.find("UPDATE SCORE HAS BEEN CALLED") != std::string::npos;
        iCalled2 += b2;
    }
    EXPECT_EQ(iHeld, 1);
    EXPECT_EQ(iTime, 1);
    // Each ending calls the scorer; the first leaves the ball dead, so the second call stops after
    // its first message and the run is counted once.
    EXPECT_EQ(iCalled, 2);
    EXPECT_EQ(iCalled2, 1);
}

TEST_F(EndBallTest, ABallWithADismissalIsNeverEndedHere)
{
    for (int iKind : {OUT_BOWLED, OUT_LBW, OUT_CAUGHT}) {
        SetUp();
        m->m_ucDismissal = static_cast<uint8_t>(iKind);
        // Several endings are due at once: held too long, fielding too long, the keeper's 40 - 1 =
        // 39 seconds and both wickets down. The dismissal must hold all of them back.
        f->rHeldTime = 12.0f;
        f->rFieldingTime = 40.0f;
        g_rKeeperHeldSince = 1.0f;
        WicketGetPosZEnd()->bBroken = 1;
        WicketGetNegZEnd()->bBroken = 1;
        IgGetOverlayItem(3)->iState = 0;
        FieldingCheckEndBall();
        EXPECT_EQ(BallGetPhase(), BP_THROWN) << iKind;
        EXPECT_EQ(IgGetOverlayItem(3)->iState, 0) << iKind << ": the running panel stays";
    }
}

TEST_F(EndBallTest, TheEndingTestsAndTheirEdges)
{
    // Most cases come in pairs around a limit. The fresh ball has a fielding time of 2.0, so the
    // keeper's cases start his hold at -1.5 and -1.6; it is the difference of 3.5 or 3.6 seconds
    // that counts.
    const struct {
        const char* pszCase;
        std::function<void(EndBallTest*)> fnSet;
        bool bEnds;
    } acCases[] = {
        {"36.0 s of fielding", [](EndBallTest* t) { t->f->rFieldingTime = 36.0f; }, false},
        {"a little more", [](EndBallTest* t) { t->f->rFieldingTime = 36.01f; }, true},
        {"held 10 s", [](EndBallTest* t) { t->f->rHeldTime = 10.0f; }, false},
        {"held longer", [](EndBallTest* t) { t->f->rHeldTime = 10.01f; }, true},
        {"held longer, but a four", [](EndBallTest* t) { t->f->rHeldTime = 10.5f; t->f->bFour = 1; }, false},
        {"both wickets broken", [](EndBallTest*) {
             WicketGetPosZEnd()->bBroken = 1;
             WicketGetNegZEnd()->bBroken = 1;
         }, true},
        {"one wicket broken", [](EndBallTest*) { WicketGetPosZEnd()->bBroken = 1; }, false},
        {"the keeper has held it 3.5 s", [](EndBallTest* t) { g_rKeeperHeldSince = t->f->rFieldingTime - 3.5f; }, false},
        {"... and a bit", [](EndBallTest* t) { g_rKeeperHeldSince = t->f->rFieldingTime - 3.6f; }, true},
        {"the batsmen never ran after the take", [](EndBallTest* t) {
             // The limit after a take lies between this 4.6 and the 4.4 of the next case; the
             // batsmen are in their ground and the ball is in the hands of slot 5.
             t->f->bFielded = 1;
             t->f->iInterceptFrames = 50;
             t->f->rFieldingTime = 4.6f;
             BallSetHolder(5, 0);
         }, true},
        {"... not yet", [](EndBallTest* t) {
             t->f->bFielded = 1;
             t->f->iInterceptFrames = 50;
             t->f->rFieldingTime = 4.4f;
             BallSetHolder(5, 0);
         }, false},
        {"... a dropped catch is given longer", [](EndBallTest* t) {
             // At 11.9 seconds an ordinary take would long have ended the ball; the drop animation
             // alone holds it open.
             t->f->bFielded = 1;
             t->f->iInterceptFrames = 50;
             t->f->iDropAnim = 300;
             t->f->rFieldingTime = 11.9f;
             BallSetHolder(5, 0);
         }, false},
        {"... by a human fielder", [](EndBallTest* t) {
             // The same take at the same time as the first case, but manual fielding keeps the
             // ball alive for the human's throw.
             t->f->bFielded = 1;
             t->f->bManualFielding = 1;
             t->f->iInterceptFrames = 50;
             t->f->rFieldingTime = 4.6f;
             BallSetHolder(5, 0);
         }, false},
        {"a batsman out, past the stump time", [](EndBallTest* t) {
             g_bBatsman1Safe = 0;
             t->f->rStumpTime = 1.0f;
             t->f->rFieldingTime = 4.6f;
         }, true},
        {"on the full, the catch timer run out", [](EndBallTest* t) {
             t->f->bOnTheFull = 1;
             t->f->rCatchMoment = 1.0f;
             t->f->rFieldingTime = 4.6f;
         }, true},
        {"on the full, a six", [](EndBallTest* t) {
             // The case before ends at this very time, so it is the six that keeps this ending
             // from firing.
             t->f->bOnTheFull = 1;
             t->f->rCatchMoment = 1.0f;
             t->f->rFieldingTime = 4.6f;
             g_rPrevFieldingTime = 4.6f;
             t->f->bSix = 1;
         }, false},
        {"a run-out throw", [](EndBallTest* t) {
             // Only 2.3 seconds have passed since the stump time, and both batsmen are safe: the
             // throw flag gives this ending a shorter wait than the case of a batsman out.
             g_bRunOutThrow = 1;
             t->f->rStumpTime = 1.0f;
             t->f->rFieldingTime = 3.3f;
         }, true},
        {"the direct-throw timer under split control", [](EndBallTest* t) {
             // The same timer value without split control, in the next case, does not end the
             // ball.
             RbwGet()->bSplitControl = 1;
             t->f->rDirectThrowTime = 4.6f;
         }, true},
        {"... not without split control", [](EndBallTest* t) { t->f->rDirectThrowTime = 4.6f; }, false},
    };
    for (const auto& c : acCases) {
        SetUp();
        c.fnSet(this);
        FieldingCheckEndBall();
        EXPECT_EQ(BallGetPhase() == BP_DEAD, c.bEnds) << c.pszCase;
    }
}

TEST_F(EndBallTest, TheRopeCutSceneScoresTheFourAndClearsTheTimer)
{
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    f->bFour = 1;
    f->bBallLeftField = 1;
    g_bRopeConceded = 1;
    g_rEndBallAt = 3.0f;
    // The wait is measured on the previous frame's time: 5.4 is 2.4 seconds after the 3.0 set
    // above and too early, while 5.5 makes it 2.5 and ends the ball.
    g_rPrevFieldingTime = 5.4f;
    FieldingCheckEndBall();
    EXPECT_NE(BallGetPhase(), BP_DEAD);

    g_rPrevFieldingTime = 5.5f;
    sLog.Take();
    FieldingCheckEndBall();
    EXPECT_EQ(BallGetPhase(), BP_DEAD);
    EXPECT_TRUE(sLog.Saw("ENDING BALL BECAUSE A CUTSCENE NEEDS TO START"));
    // The value -1 switches the timer off, so the next ball does not inherit this ending.
    EXPECT_FLOAT_EQ(g_rEndBallAt, -1.0f);
    EXPECT_EQ(g_bRopeConceded, 0);
    EXPECT_EQ(m->m_ucBoundary, 4);
    // Nobody ran and the ball was not re-fielded, so the four stands alone.
    EXPECT_EQ(m->m_usBallRuns, 4);
}
