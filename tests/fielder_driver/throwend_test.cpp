// Re-deciding the end a throw goes to from where the batsmen stand.
#include <gtest/gtest.h>

#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"
#include "tests/support/log_capture.h"

namespace {

// Stands the bowler, the keeper and both batsmen along the middle line of the pitch, sets the
// current throw end and checks whether FieldingCheckThrowEnd moves it. SetUp pins what the
// decision also depends on: playing direction, computer fielding, equal last run states and no
// split control. The log lines matter as much as the result, because they show which branch of the
// check was taken.
class ThrowEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        psEngine = HarnessStartMatch(20);
        theGame()->iZDir = 1;
        CRICKETMATCH* pMatch = MatchGetRecord();
        pMatch->m_aiManualFielding[0] = pMatch->m_aiManualFielding[1] = 0;
        g_iLastRunState1 = g_iLastRunState2 = -1;
        ASSERT_EQ(Rbw1GetState(), 0);
        ASSERT_EQ(Rbw2GetState(), 0);
        ASSERT_EQ(RbwIsSplitControl(), 0);
    }

    // z in metres of the bowler, the keeper and the two batsmen.
    void Place(float zBowler, float zKeeper, float f, float g)
    {
        // Same order as aiSlot: batsmen in slots 0 and 1, bowler in 2, keeper in 12. The throw end
        // uses these slot numbers too, so 2 is the bowler's end and 12 the keeper's.
        const float az[4] = {f, g, zBowler, zKeeper};
        const int aiSlot[4] = {0, 1, 2, 12};
        for (int i = 0; i < 4; ++i) {
            const RwV3d v = {0.0f, 0.0f, az[i] * 0.111f};
            engineSetPlayerPosition(psEngine, aiSlot[i], &v, 0.0f);
        }
    }

    S_GameEngine* psEngine = nullptr;
};

}  // namespace

TEST_F(ThrowEndTest, AtTheBowlersEndWithTheRunnerPastHimTheThrowGoesToTheKeeper)
{
    LogCapture sLog;
    Place(10.0f, -20.0f, -2.0f, 5.0f);
    g_psField->iThrowEnd = 2;
    sLog.Take();
    EXPECT_EQ(FieldingCheckThrowEnd(), 1);
    EXPECT_EQ(g_psField->iThrowEnd, 12);
    // The end for a direct throw has to move along with the ordinary one.
    EXPECT_EQ(g_psField->iDirectThrowEnd, 12);
    const std::vector<std::string> as = sLog.Take();
    ASSERT_EQ(as.size(), 3u);
    EXPECT_EQ(as[0], "CHECK BOWLER      ------------   0\n");
    EXPECT_EQ(as[1], "CHECK BOWLER                    ------------   1\n");
    EXPECT_EQ(as[2], "CHECK BOWLER                    ------------   2.2 SUCCESS\n");
}

TEST_F(ThrowEndTest, BatsmenNearTheMiddleWithEqualRunStatesFollowThePlayingDirection)
{
    LogCapture sLog;
    Place(10.0f, -20.0f, 1.0f, -1.0f);
    g_psField->iThrowEnd = 2;
    sLog.Take();
    EXPECT_EQ(FieldingCheckThrowEnd(), 1);
    EXPECT_EQ(g_psField->iThrowEnd, 12);
    const std::vector<std::string> as = sLog.Take();
    ASSERT_EQ(as.size(), 4u);
    EXPECT_EQ(as[1], "CHECK BOWLER                    ------------   1\n");
    EXPECT_EQ(as[2], "CHECK BOWLER                    ------------   8 SUCCESS\n");
    EXPECT_EQ(as[3], "CHECK BOWLER                    ------------   9 SUCCESS\n");
}

TEST_F(ThrowEndTest, DifferentLastRunStatesLeaveTheEnd)
{
    Place(10.0f, -20.0f, 1.0f, -1.0f);
    g_psField->iThrowEnd = 2;
    // The places are those of the test before, where the end did move; only the unequal run states
    // can hold it here.
    g_iLastRunState1 = 4;
    g_iLastRunState2 = 5;
    EXPECT_EQ(FieldingCheckThrowEnd(), 0);
    EXPECT_EQ(g_psField->iThrowEnd, 2);
}

TEST_F(ThrowEndTest, ALockedEndIsCheckedAsTheKeepersEnd)
{
    LogCapture sLog;
    // Keeper behind the stumps at -z, both batsmen on their way to -z.
    Place(20.0f, -20.0f, -5.0f, -6.0f);
    // Other code reads a locked end as -1, yet the check still treats it as the keeper's: its
    // first log line is the keeper's, and the throw is moved to the bowler at 2.
    g_psField->iThrowEnd = kThrowEndLocked;
    EXPECT_EQ(FieldingGetThrowEnd(), -1);
    sLog.Take();
    EXPECT_EQ(FieldingCheckThrowEnd(), 1);
    EXPECT_EQ(g_psField->iThrowEnd, 2);
    const std::vector<std::string> as = sLog.Take();
    ASSERT_GE(as.size(), 1u);
    EXPECT_EQ(as[0], "CHECK KEEPER                   ------------   1\n");
}

TEST_F(ThrowEndTest, AHumanFieldingSideWithoutSplitControlIsNotChecked)
{
    LogCapture sLog;
    CRICKETMATCH* pMatch = MatchGetRecord();
    // Flags only the side that is bowling: index 0 when that is the home team, otherwise 1. The
    // places are those of the first test, which moved the end, so the flag alone stops it.
    pMatch->m_aiManualFielding[MatchIsHomeTeamBowling(pMatch) ? 0 : 1] = -1;
    Place(10.0f, -20.0f, -2.0f, 5.0f);
    g_psField->iThrowEnd = 2;
    sLog.Take();
    EXPECT_EQ(FieldingCheckThrowEnd(), 0);
    EXPECT_EQ(g_psField->iThrowEnd, 2);
    // An empty log shows that the check gave up before its first step.
    EXPECT_TRUE(sLog.Take().empty());
}
