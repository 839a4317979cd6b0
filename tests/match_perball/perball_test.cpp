// The per-ball set-up: the outcome of the previous ball cleared, auto-play deciding the ball,
// and the computer batting intent by match state.
#include <gtest/gtest.h>

#include <cstring>

#include "lib/match/perball/perball.h"
#include "lib/match/perball/perball_local.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"

namespace {

int g_iSimulatedBalls;
int g_iCategory = 1;

}  // namespace

// Stand-ins for the quick simulation's services (weak: the real ones win once linked).
void MatchSimulateBallOutcome(CRICKETMATCH* pMatch)
{
    ++g_iSimulatedBalls;
    // A caught dismissal differs from the 0 a reset leaves, so finding it afterwards proves that
    // the simulation ran after the clearing.
    pMatch->m_ucDismissal = OUT_CAUGHT;
    pMatch->m_usBallRuns = 0;
}

int MatchGetBowlerCategory(int)
{
    return g_iCategory;
}

namespace {

constexpr uint32_t kHome = 1;
constexpr uint32_t kAway = 2;

// A match in innings iInnings with the batting side iDeficit runs behind, iOvers overs
// completed, iWickets down and the striker on iRuns.
CRICKETMATCH* Match(int iOversLimit, int iInnings, int iDeficit, int iOvers, int iWickets, int iRuns,
                    int iOdiAverage = 30)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    // The wipe also zeroes m_sCpuIntent and the last ball's outcome, so no case inherits from the
    // one before. Whatever a test needs in those fields has to be set after this call.
    memset(pMatch, 0, sizeof(*pMatch));
    pMatch->m_asTeam[0].m_iTeamId = kHome;
    pMatch->m_asTeam[1].m_iTeamId = kAway;
    pMatch->m_iFirstBattingTeam = kHome;
    // A negative limit stands for an unlimited match, which has four innings; a limited one has
    // two.
    pMatch->m_ucInningsCount = iOversLimit < 0 ? 4 : 2;
    pMatch->m_sOversLimit = static_cast<int16_t>(iOversLimit);
    pMatch->m_cInnings = static_cast<int8_t>(iInnings);
    pMatch->m_iPlayMode = 0;
    // Innings alternate between the sides; the side batting now makes 100 in its last one
    // and the other side's runs set the deficit.
    for (int i = 0; i <= iInnings; ++i) pMatch->m_asRuns[i] = 0;
    // (In the first innings the deficit can only be the side's own runs, negated.)
    pMatch->m_asRuns[iInnings] = static_cast<int16_t>(iInnings == 0 ? -iDeficit : 100);
    // With innings 3 and a deficit of 140, innings 2 gets 240 and innings 3 gets 100, the earlier
    // ones staying 0: 240 - 100 = 140.
    if (iInnings > 0) pMatch->m_asRuns[iInnings - 1] = static_cast<int16_t>(100 + iDeficit);
    pMatch->m_asOvers[iInnings] = static_cast<int16_t>(iOvers);
    pMatch->m_asWickets[iInnings] = static_cast<int16_t>(iWickets);
    // The cards are selected first, because the striker and the bowler below are taken from them.
    MatchSetBattingCard(pMatch, iInnings);
    MatchSetBowlingCard(pMatch, iInnings);
    CRICKETPLAYER* pStriker = &MatchGetBattingCard(pMatch)[0];
    pStriker->m_usId = 11;
    PlayerFieldSet(pStriker, matchfield::kRuns, static_cast<uint32_t>(iRuns));
    PlayerFieldSet(pStriker, playerfield::kAverageOdi, static_cast<uint32_t>(iOdiAverage));
    MatchSetBatsman1(pMatch, pStriker);
    CRICKETPLAYER* pBowler = &MatchGetBowlingCard(pMatch)[0];
    pBowler->m_usId = 21;
    MatchSetBowler1(pMatch, pBowler);
    // The built state is read back through the record's own getters, so a wrong set-up is reported
    // here and not only as a puzzling intent level later.
    EXPECT_EQ(MatchGetDeficit(pMatch), iDeficit);
    EXPECT_EQ(MatchGetWicketsDown(pMatch), iWickets);
    return pMatch;
}

// The level returned for the ball and the standing level kept in the match are checked apart. The
// first over and a chase store a new standing level, while a milestone or a settled innings
// changes only the ball's level: on 97 the call returns 64 and leaves 48 standing.
TEST(MatchCpuIntent, UnlimitedLevelsByMatchState)
{
    struct Case {
        const char* pszWhat;
        int iInnings, iDeficit, iOvers, iWickets, iRuns;
        int16_t sStanding;   // m_sCpuIntent before the ball
        int iLevel;
        int16_t sStandingAfter;
    };
    const Case acCases[] = {
        {"first over 350 behind", 1, 350, 0, 0, 20, 0, 40, 40},
        {"first over 250 behind", 1, 250, 0, 0, 20, 0, 48, 48},
        {"still 40 standing, 250 behind", 1, 250, 12, 1, 20, 40, 48, 40},
        {"still 40 standing, 150 behind", 1, 150, 20, 1, 20, 40, 56, 40},
        {"settled innings after 30 overs", 0, -100, 30, 2, 20, 48, 56, 48},
        {"settled innings with 6 down", 0, -100, 30, 6, 20, 48, 48, 48},
        {"chase needing 140", 3, 140, 20, 3, 20, 48, 64, 64},
        {"chase needing 60, new batsman", 3, 60, 20, 3, 0, 48, 72, 72},
        {"chase needing 60, set batsman", 3, 60, 20, 3, 50, 48, 72, 72},
        {"on 97 in a test", 0, -50, 60, 2, 97, 48, 64, 48},
        {"on 80 in a test", 0, -50, 60, 2, 80, 48, 72, 48},
        {"on 40 in a test", 0, -50, 10, 2, 40, 48, 56, 48},
        {"on 5 in a test", 0, -50, 10, 2, 5, 48, 48, 48},
    };
    for (const Case& c : acCases) {
        CRICKETMATCH* pMatch = Match(-1, c.iInnings, c.iDeficit, c.iOvers, c.iWickets, c.iRuns);
        // Set after Match, whose wipe would otherwise turn every standing level into 0.
        pMatch->m_sCpuIntent = c.sStanding;
        EXPECT_EQ(MatchCpuIntentLevel(pMatch), c.iLevel) << c.pszWhat;
        EXPECT_EQ(pMatch->m_sCpuIntent, c.sStandingAfter) << c.pszWhat;
    }
}

TEST(MatchCpuIntent, LimitedLevelsByOversAndChase)
{
    struct Case {
        const char* pszWhat;
        int iLimit, iInnings, iDeficit, iOvers, iWickets, iRuns;
        int iLevel;
    };
    // Most rows come in pairs around a boundary. In 50 overs the level rises at over 15 and again
    // at over 30, or already at over 29 once the striker has 40. In a chase, needing 3 instead of
    // 2 in the last over lifts 8 to 16, and an eighth wicket down brings 16 back to 8.
    const Case acCases[] = {
        {"50 overs, over 0", 50, 0, -10, 0, 0, 10, 0},
        {"50 overs, over 14", 50, 0, -80, 14, 1, 10, 0},
        {"50 overs, over 15", 50, 0, -80, 15, 1, 10, 8},
        {"50 overs, over 29, striker on 39", 50, 0, -150, 29, 2, 39, 8},
        {"50 overs, over 29, striker on 40", 50, 0, -150, 29, 2, 40, 16},
        {"50 overs, over 30", 50, 0, -150, 30, 2, 10, 16},
        {"20 overs, over 3", 20, 0, -20, 3, 0, 10, 0},
        {"20 overs, over 4", 20, 0, -20, 4, 0, 10, 8},
        {"20 overs, over 12", 20, 0, -20, 12, 0, 10, 16},
        {"chase, last over, 2 needed", 20, 1, 2, 19, 3, 10, 8},
        {"chase, last over, 3 needed", 20, 1, 3, 19, 3, 10, 16},
        {"chase, 10 needed, 8 down", 20, 1, 10, 15, 8, 10, 8},
        {"chase, 10 needed, 7 down", 20, 1, 10, 15, 7, 10, 16},
    };
    for (const Case& c : acCases) {
        CRICKETMATCH* pMatch = Match(c.iLimit, c.iInnings, c.iDeficit, c.iOvers, c.iWickets, c.iRuns);
        EXPECT_EQ(MatchCpuIntentLevel(pMatch), c.iLevel) << c.pszWhat;
    }
}

TEST(MatchCpuIntent, VariationStaysBelowTheBowlerCategoryLimit)
{
    // Facing swing at level 40 the variation is always 0.
    g_iCategory = 4;
    for (int i = 0; i < 200; ++i) {
        // The match is rebuilt on each pass because working out the level can store a new standing
        // one.
        CRICKETMATCH* pMatch = Match(-1, 1, 350, 0, 0, 20);
        EXPECT_EQ(MatchComputeCpuIntent(pMatch, 4), 40);
    }
    struct Limit {
        int iCategory, iLevel, iLimit;
    };
    // The limit is exclusive, so 1 leaves only a variation of 0. It depends on category and level
    // together: category 2 goes from 1 at level 40 to 3 at level 48.
    const Limit asLimits[] = {{1, 40, 3}, {5, 72, 2}, {2, 40, 1}, {2, 48, 3}, {3, 56, 3},
                              {4, 56, 1}, {4, 64, 2}, {0, 40, 8}, {1, 16, 8}};
    for (const Limit& l : asLimits)
        EXPECT_EQ(MatchCpuIntentVariationLimit(l.iCategory, l.iLevel), l.iLimit) << l.iCategory << "/" << l.iLevel;
    g_iCategory = 2;
    for (int i = 0; i < 200; ++i) {
        CRICKETMATCH* pMatch = Match(-1, 0, -100, 10, 1, 40);
        const int iIntent = MatchComputeCpuIntent(pMatch, 4);
        // The level here is 56 and the limit 3, so only 56, 57 and 58 may come up over the
        // repeated draws.
        EXPECT_GE(iIntent, 56);
        EXPECT_LT(iIntent, 56 + 3);
        EXPECT_EQ(MatchGetCpuBattingIntent(), iIntent);
    }
    // Limited matches keep the drawn variation.
    CRICKETMATCH* pMatch = Match(50, 0, -10, 0, 0, 10);
    // The level at over 0 is 0, so the result is just the 4 passed in.
    EXPECT_EQ(MatchComputeCpuIntent(pMatch, 4), 4);
    g_iCategory = 1;
}

TEST(MatchResetBall, ClearsTheLastBallAndSetsTheIntent)
{
    CRICKETMATCH* pMatch = Match(50, 0, -10, 20, 1, 10);
    // Each field gets a value other than the one expected after the reset, so a field left alone
    // shows up.
    pMatch->m_ucDismissal = OUT_BOWLED;
    pMatch->m_usBallRuns = 4;
    pMatch->m_ucRunsRun = 3;
    pMatch->m_ucWide = pMatch->m_ucNoBall = pMatch->m_ucBoundary = 1;
    pMatch->m_ucBatTouched = pMatch->m_ucBodyTouched = 1;
    pMatch->m_sCatcherId = 7;
    pMatch->m_ucOutBatsman = 2;
    CRICKETPLAYER* pStriker = MatchGetBatsman1(pMatch);
    PlayerFieldSet(pStriker, matchfield::kScratch, 0x3f);
    PlayerFieldSet(pStriker, matchfield::kStatus, BATTER_STRIKER);
    g_iSimulatedBalls = 0;

    MatchResetBall(pMatch);
    EXPECT_EQ(pMatch->m_ucDismissal, 0);
    EXPECT_EQ(pMatch->m_usBallRuns, 0);
    EXPECT_EQ(pMatch->m_ucRunsRun, 0);
    EXPECT_EQ(pMatch->m_ucWide + pMatch->m_ucNoBall + pMatch->m_ucBoundary, 0);
    EXPECT_EQ(pMatch->m_ucBatTouched + pMatch->m_ucBodyTouched, 0);
    EXPECT_EQ(pMatch->m_sCatcherId, 0);
    // The out batsman goes back to 1, not to 0 like the other fields.
    EXPECT_EQ(pMatch->m_ucOutBatsman, 1);
    EXPECT_EQ(PlayerFieldGet(pStriker, matchfield::kScratch), 0u);
    // Only the striker's scratch field is cleared; his status must survive from ball to ball.
    EXPECT_EQ(PlayerFieldGet(pStriker, matchfield::kStatus), static_cast<uint32_t>(BATTER_STRIKER));
    EXPECT_EQ(g_iSimulatedBalls, 0);
    const int iIntent = MatchGetCpuBattingIntent();
    // Over 20 of 50 with the striker on 10 gives level 8, and the bounds leave room for a
    // variation of 0 to 4.
    EXPECT_GE(iIntent, 8);
    EXPECT_LE(iIntent, 12);
}

TEST(MatchResetBall, AutoPlayDecidesTheBallAndKeepsItsOutcome)
{
    CRICKETMATCH* pMatch = Match(50, 0, -10, 20, 1, 10);
    pMatch->m_iPlayMode = 2;
    // Emptied first, so that finding the current bowler there afterwards shows the reset recorded
    // him.
    MatchSetLastBowler(pMatch, nullptr);
    g_iSimulatedBalls = 0;
    MatchResetBall(pMatch);
    EXPECT_EQ(g_iSimulatedBalls, 1);
    EXPECT_EQ(pMatch->m_ucDismissal, OUT_CAUGHT);
    EXPECT_EQ(MatchGetLastBowler(pMatch), MatchGetBowler1(pMatch));
}

}  // namespace
