// Whole matches between two rated computer sides through the fielding driver.
#include <gtest/gtest.h>

#include <cstdio>

#include "lib/fielder/fielder.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"
#include "lib/match/database/database.h"
#include "tests/match_delivery/match_harness.h"

namespace {

int SumOf(CRICKETMATCH* m, CRICKETPLAYER (*aCard)[kLineupSize], int i, const PLAYERFIELD& sField)
{
    int iSum = 0;
    for (int k = 0; k < kLineupSize; ++k)
        iSum += static_cast<int>(PlayerFieldGet(&aCard[i][k], sField));
    return iSum;
}

}  // namespace

// (The short form: two overs a side, too few balls to be sure of a chase or a ball past the bat.)
TEST(FieldingMatch, TwentyOversPlayOutWithStrokesMetAndTheFieldingClockRunning)
{
    const bool bWhole = !HarnessShortForm();
    ASSERT_NE(HarnessStartRatedMatch(bWhole ? 20 : 2, TEAM_INDIA, TEAM_NEW_ZEALAND, 5), nullptr);
    CRICKETMATCH* m = MatchGetRecord();
    int iBalls = 0, iBatBalls = 0, iPastBat = 0, iPastBatClock = 0, iChased = 0;
    int iPrevious = BallGetPhase();
    bool bPastBatThisBall = false;
    float fClockPast = 0.0f;
    const int kMaxFrames = 60 * 60 * 60 * 4;
    int iFrames = 0;
    S_HarnessEndWatch sEnd;
    HarnessEndWatchStart(&sEnd);
    for (; iFrames < kMaxFrames && !HarnessMatchEnded(&sEnd); ++iFrames) {
        HarnessFrame();
        const int iPhase = BallGetPhase();
        if (iPhase == BP_PASTBAT) {
            bPastBatThisBall = true;
            fClockPast = FieldingGetFieldingTime();
        }
        if (iPhase == BP_DEAD && iPrevious != BP_DEAD) {
            ++iBalls;
            iBatBalls += m->m_ucBatTouched != 0;
            iChased += FieldingGetActiveFielder() > 0;
            if (bPastBatThisBall) {
                ++iPastBat;
                // A keeper standing up takes the ball a few frames past the bat: the clock
                // has then run for only those frames.
                iPastBatClock += fClockPast > 0.5f * kHarnessFrameTime;
            }
            bPastBatThisBall = false;
        }
        iPrevious = iPhase;
    }
    ASSERT_GT(PendingCallCount("CutSceneEndOfMatch"), 0) << "no result after " << iFrames << " frames";
    printf("balls %d, the bat met %d, chased %d, past the bat %d\n", iBalls, iBatBalls, iChased, iPastBat);
    // The computer's strokes meet the ball on most balls (nine in ten in the game's matches),
    // and a fielder goes after most of the balls they meet.
    if (bWhole) {
        EXPECT_GE(iBatBalls * 4, iBalls * 3) << iBatBalls << " of " << iBalls;
        EXPECT_GE(iChased * 3, iBatBalls * 2) << iChased << " of " << iBatBalls;
        ASSERT_GT(iPastBat, 0);
    } else {
        EXPECT_GT(iBatBalls * 4, iBalls) << iBatBalls << " of " << iBalls;
    }
    EXPECT_EQ(iPastBatClock, iPastBat);
    for (int i = 0; i < 2; ++i) {
        const int iExtras = m->m_asWides[i] + m->m_asNoBalls[i] + m->m_asByes[i] + m->m_asLegByes[i];
        EXPECT_EQ(m->m_asRuns[i], SumOf(m, m->m_asBatting, i, matchfield::kRuns) + iExtras) << i;
        EXPECT_EQ(m->m_asRuns[i], SumOf(m, m->m_asBowling, i, matchfield::kRunsConceded) + m->m_asByes[i] +
                                      m->m_asLegByes[i])
            << i;
    }
}
