// The fielding driver's frame step: the rope, the held ball, the chase's frame and its
// switches and accessors.
#include <gtest/gtest.h>

#include "lib/ball/ball.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/match/teams/teams.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/fielder_driver/driver_standins.h"
#include "tests/match_delivery/match_harness.h"
#include "tests/support/log_capture.h"

namespace {

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        psEngine = HarnessStartMatch(20);
        f = g_psField;
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f, &theGame()->sField);
        MatchGetRecord()->m_ucDismissal = 0;
        f->iFieldingStage = FIELDING_WAIT;
        DriverPlanFrames().clear();
    }

    void BallAt(float x, float y, float z) { psEngine->Ball.vPos = RwV3d{x, y, z}; }
    void PlayerAt(int iSlot, float x, float z)
    {
        // Scene positions are metres times 0.111, so z = 65.85 is stored as about 7.31. BallAt
        // does not scale, as the ball's own position is in metres.
        const RwV3d v = {x * 0.111f, 0.0f, z * 0.111f};
        engineSetPlayerPosition(psEngine, iSlot, &v, 0.0f);
    }

    S_GameEngine* psEngine = nullptr;
    S_Field* f = nullptr;
};

}  // namespace

TEST_F(DriverTest, ABallOverTheRopeOnTheFullIsSixAndFourWhenAHumanFields)
{
    const struct {
        int bManual, bOnTheFull, bSix, bFour;
    } acCases[] = {{0, 1, 1, 0}, {1, 1, 0, 1}, {0, 0, 0, 1}};
    for (const auto& c : acCases) {
        SetUp();
        BallSetPhase(BP_THROWN);
        // At z = 68 the ball is past the 65.93 m rope in all three cases, so the two flags alone
        // choose: on the full is six when the computer fields and four when a human does, and a
        // ball that has bounced is four.
        BallAt(3.0f, 6.0f, 68.0f);
        f->rFieldingTime = 2.0f;
        f->bOnTheFull = c.bOnTheFull;
        f->bManualFielding = c.bManual;
        FieldingUpdate();
        EXPECT_EQ(f->bSix, c.bSix) << "manual " << c.bManual << " full " << c.bOnTheFull;
        EXPECT_EQ(f->bFour, c.bFour) << "manual " << c.bManual << " full " << c.bOnTheFull;
        EXPECT_EQ(f->bBallOverRope, 1);
        EXPECT_EQ(FieldingIsBoundary(), 1);
    }
}

TEST_F(DriverTest, NothingCrossesTheRopeBeforeFieldingTimeRuns)
{
    BallSetPhase(BP_THROWN);
    BallAt(0.0f, 6.0f, 68.0f);
    // With the clock at zero the crossing is still noted in bBallOverRope, but no boundary comes
    // of it.
    f->rFieldingTime = 0.0f;
    FieldingUpdate();
    EXPECT_EQ(FieldingIsBoundary(), 0);
    EXPECT_EQ(f->bBallOverRope, 1);
}

TEST_F(DriverTest, AFielderHoldingTheBallWithAFootOverTheRopeConcedesTheBoundary)
{
    // Facing along x, his feet stand 0.15 m either side of him along z.
    const struct {
        // At 65.85 the outer foot reaches 66.00, past the rope at 65.93; at 65.5 it reaches only
        // 65.65.
        float z;
        int bFour;
    } acCases[] = {{65.85f, 1}, {65.5f, 0}, {40.0f, 0}};
    for (const auto& c : acCases) {
        SetUp();
        BallSetPhase(BP_HELD);
        PlayerAt(7, 0.0f, c.z);
        f->iActiveFielder = 7;
        BallSetHolder(7, 0);
        // The ball itself is well inside the rope, so a four can only come from the holder's feet.
        BallAt(0.0f, 1.0f, 60.0f);
        f->rFieldingTime = 3.0f;
        f->bOnTheFull = 0;
        FieldingUpdate();
        EXPECT_EQ(f->bFour, c.bFour) << c.z;
        EXPECT_EQ(f->bSix, 0) << c.z;
    }
}

TEST_F(DriverTest, AHeldBallEndsFromTheDriverOnlyAfterFifteenSeconds)
{
    const struct {
        const char* pszWhat;
        float fAt;
        int iDismissal, bManual;
        bool bEnds;
    } acCases[] = {
        {"exactly 15 s", 16.0f, 0, 0, false},
        {"just over", 16.05f, 0, 0, true},
        {"a dismissal given", 30.0f, 4, 0, false},
        {"manual fielding", 30.0f, 0, 1, false},
    };
    for (const auto& c : acCases) {
        SetUp();
        BallSetPhase(BP_HELD);
        BallSetHolder(5, 0);
        // The first update, with the ball already held at 1.0 s, fixes where the hold is counted
        // from. A clock of 16.0 is then exactly 15 s of holding, and 16.05 is just over the limit.
        f->rFieldingTime = 1.0f;
        FieldingUpdate();
        MatchGetRecord()->m_ucDismissal = static_cast<uint8_t>(c.iDismissal);
        f->bManualFielding = c.bManual;
        f->rFieldingTime = c.fAt;
        // Listening only now: nothing drains the lines of a match's set-up.
        LogCapture sLog;
        ASSERT_TRUE(sLog.Listening());
        FieldingUpdate();
        EXPECT_EQ(BallGetPhase() == BP_DEAD, c.bEnds) << c.pszWhat;
        EXPECT_EQ(sLog.Saw("ENDING BALL DIRECTLY FROM FIELDING"), c.bEnds) << c.pszWhat;
    }
}

TEST_F(DriverTest, TheChaseIsPlannedOnTheEleventhFrameOfTheFieldStageOnce)
{
    BallSetPhase(BP_THROWN);
    BallAt(5.0f, 0.1f, 20.0f);
    f->iFieldingStage = FIELDING_FIELD;
    for (int i = 0; i < 10; ++i)
        FieldingUpdate();
    EXPECT_TRUE(DriverPlanFrames().empty());
    EXPECT_EQ(f->bChaseStarted, 0);
    FieldingUpdate();
    ASSERT_EQ(DriverPlanFrames().size(), 1u);
    // The counter has already moved on when the plan is made, so the eleventh update notes 11 and
    // not 10.
    EXPECT_EQ(DriverPlanFrames()[0], 11);
    EXPECT_EQ(f->bChaseStarted, 1);
    for (int i = 0; i < 30; ++i)
        FieldingUpdate();
    EXPECT_EQ(DriverPlanFrames().size(), 1u);
}

TEST_F(DriverTest, NoChaseForABoundaryOrABowledBall)
{
    for (int iCase = 0; iCase < 2; ++iCase) {
        SetUp();
        BallSetPhase(BP_THROWN);
        BallAt(5.0f, 0.1f, 20.0f);
        f->iFieldingStage = FIELDING_FIELD;
        if (iCase == 0)
            f->bFour = 1;
        else
            MatchGetRecord()->m_ucDismissal = OUT_BOWLED;
        // Twenty updates go well past the eleventh, where the chase would otherwise be planned.
        for (int i = 0; i < 20; ++i)
            FieldingUpdate();
        EXPECT_TRUE(DriverPlanFrames().empty()) << iCase;
    }
}

TEST_F(DriverTest, AMisusedSwitchIsLoggedAndLeavesFieldingOn)
{
    LogCapture sLog;
    FieldingSetEnabled(0);
    EXPECT_EQ(g_bFieldingOn, 0);
    sLog.Take();
    // 2 is neither off nor on. Fielding was off just before, so the 1 read below shows that a bad
    // value turns it on rather than leaving it as it was.
    FieldingSetEnabled(2);
    EXPECT_TRUE(sLog.Saw("! MIS-USE OF FIELDING ON/OFF SWITCH SWITCH, THERE STAYING ON !"));
    EXPECT_EQ(g_bFieldingOn, 1);
}

TEST_F(DriverTest, TheChaserAndTheThrowEndAsOthersReadThem)
{
    // Negative and zero read as slot 0; above that only the low byte counts, as 0x10C gives 0x0C,
    // which is 12.
    const struct {
        int iActive, iSlot;
    } acActive[] = {{-5, 0}, {0, 0}, {7, 7}, {0x10C, 12}};
    for (const auto& c : acActive) {
        f->iActiveFielder = c.iActive;
        EXPECT_EQ(FieldingGetActiveFielder(), c.iSlot) << c.iActive;
    }
    f->iActiveFielder = 0;
    EXPECT_FLOAT_EQ(FieldingGetChaserDistance(), 999.0f);
    f->iActiveFielder = 6;
    PlayerAt(6, 10.0f, 20.0f);
    // 3 m along x and 4 m along z make 5. The height of 2 m is left out, or the distance would be
    // about 5.39.
    f->vInterceptPoint = RwV3d{13.0f, 2.0f, 24.0f};
    EXPECT_NEAR(FieldingGetChaserDistance(), 5.0f, 1e-3f);

    const struct {
        // Here too 0x20C gives 12 from its low byte, but zero, -1 and the locked value all read as
        // -1.
        int iEnd, iRead;
    } acEnds[] = {{kThrowEndLocked, -1}, {-1, -1}, {0, -1}, {2, 2}, {12, 12}, {0x20C, 12}};
    for (const auto& c : acEnds) {
        f->iThrowEnd = c.iEnd;
        EXPECT_EQ(FieldingGetThrowEnd(), c.iRead) << c.iEnd;
    }
}

TEST_F(DriverTest, TheFieldersPlayersAreTheSideInTheFieldRefreshedEachBall)
{
    S_Game* psGame = theGame();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(psGame->fielder[i].psPlayer, MatchGetFielderEntry(i)) << i;
    EXPECT_EQ(psGame->fielder[9].psPlayer, psGame->pKeeperPlayer);
    EXPECT_NE(psGame->fielder[0].psPlayer, nullptr);
}

TEST_F(DriverTest, ABallPastTheBatRunsTheFieldingClockAndSendsTheThrowToTheKeeper)
{
    BallSetPhase(BP_PASTBAT);
    // Raised beforehand to show that the update clears a stale four in this phase.
    f->bFour = 1;
    for (int i = 0; i < 30; ++i)
        FieldingUpdate();
    EXPECT_NEAR(f->rFieldingTime, 30 * kHarnessFrameTime, 1e-4f);
    EXPECT_EQ(f->bFour, 0);
    EXPECT_EQ(f->iThrowEnd, 12);
}
