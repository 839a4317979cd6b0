// Results, standings and points: the winner of a competition match, the standings update
// with its points tables, the first-class points, the table order and the series counters.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>

#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/tournament/tournament.h"
#include "tests/support/log_capture.h"

namespace {

// TournamentGetCurrentMatchWinner takes no record, so the tests have to set up this shared one
// instead of a local copy.
CRICKETTOURNAMENT* ResultsRecord(void) { return &FeGetRoot()->msTournament; }

// A match as the match record holds it at its end.
struct MatchOutline {
    // iFirst names the side that batted first and has to be one of the two team ids, because the
    // batting order is worked out from it.
    int iHome, iAway, iFirst;
    // One slot for each innings in playing order, with -1 for an innings that was not played.
    int16_t asRuns[4];
    // Wickets lost in the same innings slots. A negative count marks a match ended by time, as in
    // {-8, 10, 3, 0}, where the first slot carries the mark.
    int16_t asWickets[4];
    int16_t asOvers[4];
    // -1 means no overs limit, which is how the first-class matches are told from one-day matches
    // inside a season.
    int iOversLimit = 50;
    int bFollowOn = 0;
    // The early scores break a tie in the knockout when runs and wickets are level.
    int16_t asEarly[2] = {0, 0};
};

void LoadMatch(const MatchOutline& s)
{
    // The shared match record is cleared and refilled as a whole, so nothing from an earlier case
    // remains. Tests that change a single field, such as the overs limit, have to do so after this
    // call.
    CRICKETMATCH* m = MatchGetRecord();
    memset(m, 0, sizeof(*m));
    // The knockout rules read this field as the coin flip, so it is set to no team explicitly
    // instead of relying on the cleared bytes.
    m->m_iWinner = kTeamNone;
    m->m_asTeam[0].m_iTeamId = static_cast<uint32_t>(s.iHome);
    m->m_asTeam[1].m_iTeamId = static_cast<uint32_t>(s.iAway);
    m->m_iFirstBattingTeam = static_cast<uint32_t>(s.iFirst);
    m->m_ucFollowOn = static_cast<uint8_t>(s.bFollowOn);
    m->m_sOversLimit = static_cast<int16_t>(s.iOversLimit);
    // Two innings only when both later slots are -1; {350, 200, 150, -1} stopped in the third and
    // still counts as four.
    m->m_ucInningsCount = s.asRuns[2] == -1 && s.asRuns[3] == -1 ? 2 : 4;
    for (int i = 0; i < 4; ++i) {
        m->m_asRuns[i] = s.asRuns[i];
        m->m_asWickets[i] = s.asWickets[i];
        m->m_asOvers[i] = s.asOvers[i];
    }
    m->m_asEarlyScore[0] = s.asEarly[0];
    m->m_asEarlyScore[1] = s.asEarly[1];
    // The result summary: each side's runs and the wickets it lost over the match.
    for (int i = 0; i < 4; ++i) {
        // The batting side is asked from the record, so teams, first side and follow-on must
        // already be stored. Kent at home with {420, 180, 130, 100} puts 420 + 130 = 550 runs in
        // slot 0 and Essex's 280 in slot 2.
        const int iSide = static_cast<int>(MatchGetBattingTeam(m, i)) == s.iHome ? 0 : 1;
        m->m_auAggregate[iSide == 0 ? 0 : 2] += static_cast<uint16_t>(MatchGetInningsRuns(m, i));
        // Wickets sit crosswise to the runs: those the home side lost go to slot 3, those the away
        // side lost to slot 1.
        m->m_auAggregate[iSide == 0 ? 3 : 1] += static_cast<uint16_t>(MatchGetInningsWickets(m, i));
    }
}

// The away team comes before the home team, as in GenericMatchInit but the reverse of
// MatchOutline. Winner takes a team id or a result code such as -1 for a tie or -3 for a draw.
GENERICMATCH PlayedFixture(int iAway, int iHome, int iWinner, int iOvers = 50)
{
    GENERICMATCH s;
    GenericMatchInit(1, 1, &s, iAway, iHome, 0);
    s.Overs = static_cast<int16_t>(iOvers);
    s.Winner = static_cast<int8_t>(iWinner);
    // Without this flag the standings, the head-to-head step and the series counters pass over the
    // fixture.
    s.Info |= GENERICMATCH_INFO_PLAYED;
    return s;
}

GENERICSTANDING Row(int iTeam)
{
    GENERICSTANDING s;
    // The whole row is cleared, padding included, because some tests compare rows byte by byte.
    memset(&s, 0, sizeof(s));
    s.Team = static_cast<uint32_t>(iTeam);
    return s;
}

class ResultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both shared records are reset, since the result functions read the competition from one
        // and the innings from the other.
        memset(ResultsRecord(), 0, sizeof(CRICKETTOURNAMENT));
        memset(MatchGetRecord(), 0, sizeof(CRICKETMATCH));
        MatchGetRecord()->m_iWinner = kTeamNone;
    }
    // Clearing the tournament again keeps the last test's competition out of other suites that use
    // the same root object.
    void TearDown() override { memset(ResultsRecord(), 0, sizeof(CRICKETTOURNAMENT)); }

    void Competition(uint32_t eType, uint32_t eStage = TST_FIRSTROUND)
    {
        // Only the type and stage change; the rest of the record stays. A season also needs its
        // CurrentHead set, because that names the competition being played.
        ResultsRecord()->eType = eType;
        ResultsRecord()->SubType = eStage;
    }
};

constexpr int kFirst = TEAM_ENGLAND;
constexpr int kSecond = TEAM_AUSTRALIA;

}  // namespace

TEST_F(ResultsTest, RunRateIsZeroWithoutOvers)
{
    EXPECT_FLOAT_EQ(TournamentCalcRunRate(250.0f, 50.0f), 5.0f);
    // With no overs the rate is defined as 0, so a side that never batted brings no infinity or
    // NaN into a comparison.
    EXPECT_EQ(TournamentCalcRunRate(250.0f, 0.0f), 0.0f);
    EXPECT_EQ(TournamentCalcRunRate(0.0f, 0.0f), 0.0f);
}

TEST_F(ResultsTest, WinnerFromTheInnings)
{
    struct Case {
        const char* pszWhat;
        uint32_t eType, eStage;
        int16_t asInnings[4];
        // One count for each side, not for each innings: first side, then second. The -4 in "ended
        // by time" is the mark for time running out.
        int16_t asWickets[2];
        int bFollowOn;
        int16_t asEarly[2];
        // Stored as the match record's winner before the call, which is where a coin flip is
        // looked up.
        int iCoin;
        // A team id, or -1 for a tie, -2 for no result and -3 for a match ended by time.
        int iExpected;
    };
    // Without a follow-on the sides alternate: 300 + 200 = 500 against 250 + 260 = 510. The level
    // two-innings case stays a tie although wickets, early scores and the flip would each name a
    // side. For level one-day matches, league stages keep the tie, while finals go by fewer
    // wickets, and the knockout continues with the early score and then the flip.
    const Case kCases[] = {
        // 190 + 240 = 430 against 420 + 9 = 429: the side that followed on wins.
        {"follow-on turned round", TT_TEST_SERIES, TST_NONE, {420, 190, 240, 9}, {10, 10}, 1, {0, 0}, kTeamNone, kSecond},
        {"follow-on, innings win", TT_TEST_SERIES, TST_NONE, {500, 150, 200, 0}, {6, 10}, 1, {0, 0}, kTeamNone, kFirst},
        {"two innings a side", TT_EXHIBITION, TST_NONE, {300, 250, 200, 260}, {10, 10}, 0, {0, 0}, kTeamNone, kSecond},
        {"two innings level is a tie", TT_EXHIBITION, TST_NONE, {300, 250, 200, 250}, {10, 4}, 0, {40, 20}, kSecond, -1},
        {"ended by time", TT_COUNTY_CHAMPIONSHIP, TST_NONE, {400, 100, -1, -1}, {-4, 10}, 0, {0, 0}, kTeamNone, -3},
        {"not batted", TT_EXHIBITION, TST_NONE, {-1, 0, -1, -1}, {0, 0}, 0, {0, 0}, kTeamNone, -2},
        {"no runs at all", TT_EXHIBITION, TST_NONE, {0, 0, -1, -1}, {0, 0}, 0, {0, 0}, kTeamNone, -2},
        {"first side more", TT_EXHIBITION, TST_NONE, {251, 250, -1, -1}, {9, 5}, 0, {0, 0}, kTeamNone, kFirst},
        {"second side more", TT_EXHIBITION, TST_NONE, {250, 251, -1, -1}, {3, 5}, 0, {0, 0}, kTeamNone, kSecond},
        // Level one-day matches.
        {"world series league", TT_WORLD_SERIES, TST_FIRSTROUND, {250, 250, -1, -1}, {9, 5}, 0, {0, 0}, kTeamNone, -1},
        {"world series final: fewer wickets", TT_WORLD_SERIES, TST_FINALS, {250, 250, -1, -1}, {9, 5}, 0, {0, 0}, kTeamNone, kSecond},
        {"national league", TT_NATIONAL_LEAGUE, TST_NONE, {250, 250, -1, -1}, {9, 5}, 0, {0, 0}, kTeamNone, -1},
        {"state one-day cup league", TT_STATE_ONE_DAY_CUP, TST_FIRSTROUND, {250, 250, -1, -1}, {4, 5}, 0, {0, 0}, kTeamNone, -1},
        {"state one-day cup final", TT_STATE_ONE_DAY_CUP, TST_FINALS, {250, 250, -1, -1}, {4, 5}, 0, {0, 0}, kTeamNone, kFirst},
        {"world championship super six", TT_WORLD_CHAMPIONSHIP, TST_SECONDROUND, {250, 250, -1, -1}, {4, 5}, 0, {0, 0}, kTeamNone, -1},
        {"world championship semi-final", TT_WORLD_CHAMPIONSHIP, TST_SEMIFINALS, {250, 250, -1, -1}, {4, 5}, 0, {0, 0}, kTeamNone, kFirst},
        {"knockout: early score", TT_INTERNATIONAL_KNOCKOUT, TST_FINALS, {250, 250, -1, -1}, {5, 5}, 0, {30, 41}, kTeamNone, kSecond},
        {"knockout: coin flip", TT_INTERNATIONAL_KNOCKOUT, TST_FINALS, {250, 250, -1, -1}, {5, 5}, 0, {30, 30}, kFirst, kFirst},
        {"knockout: no flip yet", TT_INTERNATIONAL_KNOCKOUT, TST_FINALS, {250, 250, -1, -1}, {5, 5}, 0, {30, 30}, kTeamNone, -1},
        {"knockout: flip names a third side", TT_INTERNATIONAL_KNOCKOUT, TST_FINALS, {250, 250, -1, -1}, {5, 5}, 0, {30, 30}, TEAM_INDIA, -1},
    };
    for (const Case& c : kCases) {
        Competition(c.eType, c.eStage);
        // Each case writes the flip, even when it is no team, or the one left by the case before
        // could settle a tie.
        MatchGetRecord()->m_iWinner = static_cast<uint32_t>(c.iCoin);
        // A flip naming neither side is ignored: TEAM_INDIA in a match between England and
        // Australia leaves the result at -1.
        EXPECT_EQ(TournamentCalcMatchWinner(c.asInnings, kFirst, kSecond, c.asWickets, c.bFollowOn, c.asEarly),
                  c.iExpected)
            << c.pszWhat;
    }
}

// Inside a season the competition of the current fixture decides.
TEST_F(ResultsTest, LevelMatchesInsideASeason)
{
    // Runs are level and the first side lost 4 wickets to 6, so kFirst means that the tie-break
    // was applied and -1 that the tie was kept.
    const int16_t asInnings[4] = {250, 250, -1, -1}, asWickets[2] = {4, 6}, asEarly[2] = {0, 0};
    struct Case {
        uint32_t eSeason, eCurrent, eStage;
        int iExpected;
    };
    const Case kCases[] = {
        {TT_ENGLISH_COUNTY_SEASON, TT_NATIONAL_LEAGUE, TST_NONE, -1},
        {TT_ENGLISH_COUNTY_SEASON, TT_COUNTY_KNOCKOUT, TST_SEMIFINALS, kFirst},
        {TT_AUSTRALIAN_STATE_SEASON, TT_STATE_ONE_DAY_CUP, TST_FIRSTROUND, -1},
        {TT_AUSTRALIAN_STATE_SEASON, TT_STATE_ONE_DAY_CUP, TST_FINALS, kFirst},
    };
    for (const Case& c : kCases) {
        // The season's own stage is TST_NONE throughout, so the expected results can only come
        // from the stage in its current head.
        Competition(c.eSeason, TST_NONE);
        // Each season keeps its own current head; filling in the wrong one would leave the
        // competition being played unset.
        S_TournamentHead& sHead = c.eSeason == TT_ENGLISH_COUNTY_SEASON ? ResultsRecord()->EnglishSeason.CurrentHead
                                                                        : ResultsRecord()->AustralianSeason.CurrentHead;
        sHead.eType = c.eCurrent;
        sHead.SubType = c.eStage;
        EXPECT_EQ(TournamentCalcMatchWinner(asInnings, kFirst, kSecond, asWickets, 0, asEarly), c.iExpected)
            << c.eSeason << "/" << c.eCurrent << "/" << c.eStage;
    }
}

TEST_F(ResultsTest, WinnerFromInningsRefusesMissingArguments)
{
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    // At 250 to 200 the first side would win, so a result of -2 can only come from refusing the
    // null argument.
    const int16_t asInnings[4] = {250, 200, -1, -1}, asPair[2] = {0, 0};
    // Each call passes exactly one null pointer, so the three checks are tested separately.
    EXPECT_EQ(TournamentCalcMatchWinner(nullptr, kFirst, kSecond, asPair, 0, asPair), -2);
    EXPECT_EQ(TournamentCalcMatchWinner(asInnings, kFirst, kSecond, nullptr, 0, asPair), -2);
    EXPECT_EQ(TournamentCalcMatchWinner(asInnings, kFirst, kSecond, asPair, 0, nullptr), -2);
    EXPECT_TRUE(sLog.Saw("(TournamentCalcMatchWinner)"));
}

// Home England, away Australia; England batted first.
TEST_F(ResultsTest, CountyRulesDecideOnRunsUnlessTimeRanOut)
{
    Competition(TT_COUNTY_CHAMPIONSHIP, TST_NONE);
    struct Case {
        const char* pszWhat;
        MatchOutline sMatch;
        int iExpected;
    };
    // Totals decide here: 350 + 150 = 500 against 200 + 120 = 320 is a win, and 300 + 100 against
    // 200 + 200 is a tie. In the first case the side is also far ahead, but the negative wicket
    // count makes it a draw.
    const Case kCases[] = {
        {"ended by time", {kFirst, kSecond, kFirst, {350, 200, 150, -1}, {-8, 10, 3, 0}, {}, -1}, -3},
        {"more runs", {kFirst, kSecond, kFirst, {350, 200, 150, 120}, {10, 10, 10, 10}, {}, -1}, kFirst},
        {"equal runs", {kFirst, kSecond, kFirst, {300, 200, 100, 200}, {10, 10, 10, 10}, {}, -1}, -1},
        {"not played", {kFirst, kSecond, kFirst, {0, 0, 0, 0}, {0, 0, 0, 0}, {}, -1}, -2},
    };
    for (const Case& c : kCases) {
        LoadMatch(c.sMatch);
        EXPECT_EQ(TournamentGetCurrentMatchWinner(), c.iExpected) << c.pszWhat;
    }
    // The English season applies them to its matches without an overs limit only.
    Competition(TT_ENGLISH_COUNTY_SEASON, TST_NONE);
    // The current head is still cleared here, so it is the missing overs limit that brings in the
    // county rules.
    LoadMatch({kFirst, kSecond, kFirst, {350, 200, 150, -1}, {-8, 10, 3, 0}, {}, -1});
    EXPECT_EQ(TournamentGetCurrentMatchWinner(), -3);
    // The 50-over limit moves the match out of the county rules. England lost 9 wickets and
    // Australia 5, so the level knockout match goes to Australia.
    LoadMatch({kFirst, kSecond, kFirst, {250, 250, -1, -1}, {9, 5, 0, 0}, {50, 50, 0, 0}, 50});
    ResultsRecord()->EnglishSeason.CurrentHead.eType = TT_COUNTY_KNOCKOUT;
    EXPECT_EQ(TournamentGetCurrentMatchWinner(), kSecond) << "a level knockout match: fewer wickets";
}

TEST_F(ResultsTest, StateFirstClassLeagueMatches)
{
    Competition(TT_STATE_SHIELD, TST_FIRSTROUND);
    // Victoria bats first but is the away side, so a mix-up of batting order and home side would
    // show. Its 350 + 150 runs are well ahead of 200, yet time makes the league match a draw.
    LoadMatch({TEAM_QUEENSLAND, TEAM_VICTORIA, TEAM_VICTORIA, {350, 200, 150, -1}, {-8, 10, 3, 0}, {}, -1});
    EXPECT_EQ(TournamentGetCurrentMatchWinner(), -3) << "a drawn league match";
    LoadMatch({TEAM_QUEENSLAND, TEAM_VICTORIA, TEAM_VICTORIA, {300, 200, 100, 200}, {10, 10, 10, 10}, {}, -1});
    EXPECT_EQ(TournamentGetCurrentMatchWinner(), -1);
    // Victoria makes 300 + 100 = 400 against 200 + 150 = 350, so this one is won outright.
    LoadMatch({TEAM_QUEENSLAND, TEAM_VICTORIA, TEAM_VICTORIA, {300, 200, 100, 150}, {10, 10, 10, 10}, {}, -1});
    EXPECT_EQ(TournamentGetCurrentMatchWinner(), TEAM_VICTORIA);
}

TEST_F(ResultsTest, ATiedWorldSeriesMatch)
{
    Competition(TT_WORLD_SERIES, TST_FIRSTROUND);
    // Australia bats first while England is at home. The wickets are stored by innings, so they
    // must be matched to the sides before they can break a tie.
    LoadMatch({kFirst, kSecond, kSecond, {231, 231, -1, -1}, {9, 4, -1, -1}, {50, 50, 0, 0}, 50});
    EXPECT_EQ(TournamentGetCurrentMatchWinner(), -1);
    // Only the stage changes and the loaded match stays, so the different result comes from the
    // stage alone.
    Competition(TT_WORLD_SERIES, TST_FINALS);
    EXPECT_EQ(TournamentGetCurrentMatchWinner(), kFirst) << "England, batting second, lost 4 wickets to 9";
}

TEST_F(ResultsTest, StandingsOfAWorldSeriesMatch)
{
    Competition(TT_WORLD_SERIES, TST_FIRSTROUND);
    struct Case {
        const char* pszWhat;
        int16_t iWinnerRuns, iWinnerOvers, iLoserRuns, iLoserOvers;
        int iWinnerPoints, iBonus, iLoserPoints;
    };
    // A win is worth 5, and the bonus needs a rate above 1.25 times the loser's. 325/50 = 6.5
    // against 200/40 = 5.0 is 1.3 times: the winner gets 6 and the loser nothing. 300/48 = 6.25
    // against 240/48 = 5.0 is exactly 1.25, so no bonus is given and the loser keeps one point.
    const Case kCases[] = {
        {"1.2 times the loser's rate", 300, 50, 200, 40, 5, 0, 1},      // 6.0 against 5.0
        {"1.3 times the loser's rate", 325, 50, 200, 40, 6, 1, 0},      // 6.5 against 5.0
        {"exactly 1.25 times", 300, 48, 240, 48, 5, 0, 1},              // 6.25 against 5.0
        {"slower than the loser", 200, 50, 180, 30, 5, 0, 1},           // all out quickly
    };
    for (const Case& c : kCases) {
        // India batted first and won.
        LoadMatch({TEAM_INDIA, TEAM_PAKISTAN, TEAM_INDIA, {c.iWinnerRuns, c.iLoserRuns, -1, -1}, {5, 10, -1, -1},
                   {c.iWinnerOvers, c.iLoserOvers, 0, 0}, 50});
        // The rows are in a different order from the fixture and include a third team, so the
        // update has to find its rows by team id.
        GENERICSTANDING asRows[3] = {Row(TEAM_SRI_LANKA), Row(TEAM_PAKISTAN), Row(TEAM_INDIA)};
        const GENERICMATCH sFixture = PlayedFixture(TEAM_PAKISTAN, TEAM_INDIA, TEAM_INDIA);
        // The winner is taken from the fixture, but the runs and overs come from the match record,
        // because PlayedFixture stores none. Both must describe the same match.
        TournamentUpdateStandings(asRows, 3, &sFixture, kPointsWorldSeries);
        const GENERICSTANDING &sWin = asRows[2], &sLose = asRows[1];
        EXPECT_EQ(sWin.Points, c.iWinnerPoints) << c.pszWhat;
        EXPECT_EQ(sWin.RateBonus, c.iBonus) << c.pszWhat;
        EXPECT_EQ(sWin.Won, 1) << c.pszWhat;
        EXPECT_EQ(sWin.Played, 1u) << c.pszWhat;
        EXPECT_EQ(sWin.RunsFor, static_cast<uint32_t>(c.iWinnerRuns)) << c.pszWhat;
        EXPECT_EQ(sWin.OversFor, static_cast<uint32_t>(c.iWinnerOvers)) << c.pszWhat;
        EXPECT_EQ(sWin.RunsAgainst, static_cast<uint32_t>(c.iLoserRuns)) << c.pszWhat;
        // What one side made is what the other conceded, so each figure is entered in both rows,
        // once for and once against.
        EXPECT_EQ(sWin.OversAgainst, static_cast<uint32_t>(c.iLoserOvers)) << c.pszWhat;
        EXPECT_EQ(sLose.Points, c.iLoserPoints) << c.pszWhat;
        EXPECT_EQ(sLose.Lost, 1) << c.pszWhat;
        EXPECT_EQ(sLose.RunsFor, static_cast<uint32_t>(c.iLoserRuns)) << c.pszWhat;
        EXPECT_EQ(sLose.OversAgainst, static_cast<uint32_t>(c.iWinnerOvers)) << c.pszWhat;
        // A fresh row compared byte by byte proves that no field of the team that did not play was
        // changed, Played included.
        GENERICSTANDING sUntouched = Row(TEAM_SRI_LANKA);
        EXPECT_EQ(memcmp(&asRows[0], &sUntouched, sizeof(sUntouched)), 0) << c.pszWhat;
    }
}

// Which competitions keep runs and overs, give the rate bonus and the loser's point.
TEST_F(ResultsTest, StandingsByCompetition)
{
    struct Case {
        const char* pszWhat;
        // eCurrent is the competition being played inside a season; the other rows leave it at 0
        // and it is not used.
        uint32_t eType, eCurrent;
        // The overs of the fixture, with -1 for first class. The loaded match keeps a 50-over
        // limit in each case, so this is the value that varies.
        int iFixtureOvers;
        const uint8_t* pucPoints;
        bool bRuns;
        // Points include any bonus. With the same points table, the state cup gives 4 + 1 = 5 and
        // the first-class row 4; Sharjah gives 2 + 1 = 3 where another tour gives 2.
        int iWinnerPoints, iLoserPoints;
    };
    // The winner scores twice the loser's rate: a bonus wherever there is one.
    const Case kCases[] = {
        {"national league", TT_NATIONAL_LEAGUE, 0, 45, kPointsNationalLeague, true, 4, 0},
        {"season's national league", TT_ENGLISH_COUNTY_SEASON, TT_NATIONAL_LEAGUE, 45, kPointsNationalLeague, true, 4, 0},
        {"season's knockout", TT_ENGLISH_COUNTY_SEASON, TT_COUNTY_KNOCKOUT, 50, kPointsNationalLeague, false, 4, 0},
        {"world championship", TT_WORLD_CHAMPIONSHIP, 0, 50, kPointsWorldChampionship, true, 4, 0},
        {"state one-day cup", TT_STATE_ONE_DAY_CUP, 0, 50, kPointsStateOneDayCup, true, 5, 0},
        {"australian season, one day", TT_AUSTRALIAN_STATE_SEASON, TT_STATE_ONE_DAY_CUP, 50, kPointsStateOneDayCup, true, 5, 0},
        {"australian season, first class", TT_AUSTRALIAN_STATE_SEASON, TT_STATE_SHIELD, -1, kPointsStateOneDayCup, false, 4, 0},
        {"sharjah", TT_SHARJAH, 0, 50, kPointsTour, true, 3, 0},
        {"a tour", TT_CARIBBEAN_TOUR, 0, 50, kPointsTour, false, 2, 0},
        {"test championship", TT_TEST_CHAMPIONSHIP, 0, -1, kPointsTour, false, 2, 0},
    };
    for (const Case& c : kCases) {
        Competition(c.eType);
        // Competition does not touch the season heads, so the right one is filled here for the
        // case.
        if (c.eType == TT_ENGLISH_COUNTY_SEASON)
            ResultsRecord()->EnglishSeason.CurrentHead.eType = c.eCurrent;
        if (c.eType == TT_AUSTRALIAN_STATE_SEASON)
            ResultsRecord()->AustralianSeason.CurrentHead.eType = c.eCurrent;
        // Essex bats first for 150 in 50 overs and Kent answers with 300, a rate of 6.0 against
        // 3.0. That is far past the bonus limit in each competition that has one.
        LoadMatch({TEAM_KENT, TEAM_ESSEX, TEAM_ESSEX, {150, 300, -1, -1}, {10, 4, -1, -1}, {50, 50, 0, 0}, 50});
        GENERICSTANDING asRows[2] = {Row(TEAM_ESSEX), Row(TEAM_KENT)};
        const GENERICMATCH sFixture = PlayedFixture(TEAM_ESSEX, TEAM_KENT, TEAM_KENT, c.iFixtureOvers);
        TournamentUpdateStandings(asRows, 2, &sFixture, c.pucPoints);
        EXPECT_EQ(asRows[1].Points, c.iWinnerPoints) << c.pszWhat;
        EXPECT_EQ(asRows[0].Points, c.iLoserPoints) << c.pszWhat;
        // Runs are kept only where the table needs them for a rate; elsewhere the fields stay 0
        // even though the match record holds the scores.
        EXPECT_EQ(asRows[1].RunsFor, c.bRuns ? 300u : 0u) << c.pszWhat;
        EXPECT_EQ(asRows[0].RunsFor, c.bRuns ? 150u : 0u) << c.pszWhat;
    }
}

TEST_F(ResultsTest, TiesDrawsAndUnplayedFixtures)
{
    Competition(TT_WORLD_SERIES);
    LoadMatch({TEAM_INDIA, TEAM_PAKISTAN, TEAM_INDIA, {250, 250, -1, -1}, {5, 10, -1, -1}, {50, 50, 0, 0}, 50});
    GENERICSTANDING asRows[2] = {Row(TEAM_INDIA), Row(TEAM_PAKISTAN)};
    // Winner -1 is a tie: both rows gain a match, a tie and the 3 points of the world series
    // table.
    const GENERICMATCH sTied = PlayedFixture(TEAM_PAKISTAN, TEAM_INDIA, -1);
    TournamentUpdateStandings(asRows, 2, &sTied, kPointsWorldSeries);
    for (const GENERICSTANDING& s : asRows) {
        EXPECT_EQ(s.Tied, 1);
        EXPECT_EQ(s.Played, 1u);
        EXPECT_EQ(s.Points, 3);
        EXPECT_EQ(s.RunsFor, 0u) << "a tie adds nothing else";
    }
    // The rows are copied after the tie, so the later calls are checked against rows that already
    // hold something.
    GENERICSTANDING asBefore[2];
    memcpy(asBefore, asRows, sizeof(asRows));
    // A draw, -3, leaves these rows as they were; not even the match count rises.
    GENERICMATCH sDrawn = PlayedFixture(TEAM_PAKISTAN, TEAM_INDIA, -3);
    TournamentUpdateStandings(asRows, 2, &sDrawn, kPointsWorldSeries);
    GENERICMATCH sUnplayed = PlayedFixture(TEAM_PAKISTAN, TEAM_INDIA, TEAM_INDIA);
    // The fixture still names India as winner, so only the cleared played flag keeps the points
    // from being added.
    sUnplayed.Info &= ~GENERICMATCH_INFO_PLAYED;
    TournamentUpdateStandings(asRows, 2, &sUnplayed, kPointsWorldSeries);
    EXPECT_EQ(memcmp(asRows, asBefore, sizeof(asRows)), 0);

    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    // Each call drops one of the three pointers. All are refused with a log entry and the rows
    // stay the same.
    TournamentUpdateStandings(nullptr, 2, &sTied, kPointsWorldSeries);
    TournamentUpdateStandings(asRows, 2, nullptr, kPointsWorldSeries);
    TournamentUpdateStandings(asRows, 2, &sTied, nullptr);
    EXPECT_TRUE(sLog.Saw("(TournamentUpdateStandings)"));
    EXPECT_EQ(memcmp(asRows, asBefore, sizeof(asRows)), 0);
}

TEST_F(ResultsTest, CountyChampionshipPoints)
{
    Competition(TT_COUNTY_CHAMPIONSHIP, TST_NONE);
    struct Case {
        const char* pszWhat;
        MatchOutline sMatch;
        // The fixture's winner counts only when the match was awarded. Played cases pass 0 there,
        // and their result comes from the runs in the match record.
        int iAwarded, iFixtureWinner;
        // A win is 14 + 5 + 3 = 22 for Kent's 420 and ten Essex wickets. The bonuses look at the
        // first innings only: in the defeat Kent's 205 gives 1 and six wickets give 2, although
        // Kent made 405 and took eleven in the match. An awarded match brings no bonus.
        int iPoints, iBatting, iBowling, iWon, iLost, iDrawn, iTied;
    };
    // Kent (home) against Essex; the row is Kent's.
    const Case kCases[] = {
        {"a win: 420 and the other side all out", {TEAM_KENT, TEAM_ESSEX, TEAM_KENT, {420, 180, 130, 100}, {6, 10, 2, 10}, {}, -1},
         0, 0, 22, 5, 3, 1, 0, 0, 0},
        {"a defeat: 205 and 6 of theirs", {TEAM_KENT, TEAM_ESSEX, TEAM_ESSEX, {300, 205, 230, 200}, {6, 10, 5, 10}, {}, -1},
         0, 0, 3, 1, 2, 0, 1, 0, 0},
        {"drawn, ended by time in their innings", {TEAM_KENT, TEAM_ESSEX, TEAM_ESSEX, {351, 120, -1, -1}, {-10, 4, 0, 0}, {}, -1},
         0, 0, 4 + 0 + 3, 0, 3, 0, 0, 1, 0},
        {"tied on runs", {TEAM_KENT, TEAM_ESSEX, TEAM_KENT, {300, 250, 150, 200}, {10, 10, 10, 10}, {}, -1},
         0, 0, 7 + 2 + 3, 2, 3, 0, 0, 0, 1},
        {"not played", {TEAM_KENT, TEAM_ESSEX, TEAM_KENT, {0, 0, 0, 0}, {0, 0, 0, 0}, {}, -1},
         0, 0, 4, 0, 0, 0, 0, 0, 0},
        {"awarded to Kent", {TEAM_KENT, TEAM_ESSEX, TEAM_KENT, {0, 0, 0, 0}, {0, 0, 0, 0}, {}, -1},
         1, TEAM_KENT, 14, 0, 0, 1, 0, 0, 0},
        {"awarded to Essex", {TEAM_KENT, TEAM_ESSEX, TEAM_KENT, {0, 0, 0, 0}, {0, 0, 0, 0}, {}, -1},
         1, TEAM_ESSEX, 0, 0, 0, 0, 1, 0, 0},
        {"awarded, no winner", {TEAM_KENT, TEAM_ESSEX, TEAM_KENT, {0, 0, 0, 0}, {0, 0, 0, 0}, {}, -1},
         1, -2, 4, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : kCases) {
        LoadMatch(c.sMatch);
        GENERICMATCH sFixture = PlayedFixture(TEAM_ESSEX, TEAM_KENT, c.iFixtureWinner, -1);
        // Set after the fixture is built, since PlayedFixture has no parameter for it.
        sFixture.Awarded = static_cast<int16_t>(c.iAwarded);
        // A new row for each case, so the expected figures are those of one match and Played is 1,
        // not a running total.
        GENERICSTANDING sRow = Row(TEAM_KENT);
        TournamentAddFirstClassPoints(&sFixture, TEAM_KENT, MatchGetRecord(), &sRow);
        EXPECT_EQ(sRow.Points, c.iPoints) << c.pszWhat;
        EXPECT_EQ(sRow.BattingBonus, c.iBatting) << c.pszWhat;
        EXPECT_EQ(sRow.BowlingBonus, c.iBowling) << c.pszWhat;
        EXPECT_EQ(sRow.Won, c.iWon) << c.pszWhat;
        EXPECT_EQ(sRow.Lost, c.iLost) << c.pszWhat;
        EXPECT_EQ(sRow.Drawn, c.iDrawn) << c.pszWhat;
        EXPECT_EQ(sRow.Tied, c.iTied) << c.pszWhat;
        EXPECT_EQ(sRow.Played, 1u) << c.pszWhat;
    }
    // Runs and overs over the match, both innings.
    LoadMatch({TEAM_KENT, TEAM_ESSEX, TEAM_KENT, {420, 180, 130, 100}, {6, 10, 2, 10}, {120, 70, 40, 45}, -1});
    // The row is now the away side's: 180 + 100 = 280 runs for, 420 + 130 = 550 against, 70 + 45 =
    // 115 overs batted and 120 + 40 = 160 bowled. Totals cover both innings, while the bonus
    // points do not.
    GENERICMATCH sFixture = PlayedFixture(TEAM_ESSEX, TEAM_KENT, TEAM_KENT, -1);
    GENERICSTANDING sEssex = Row(TEAM_ESSEX);
    CountyChampionshipAddPoints(&sFixture, TEAM_ESSEX, MatchGetRecord(), &sEssex);
    EXPECT_EQ(sEssex.RunsFor, 280u);
    EXPECT_EQ(sEssex.RunsAgainst, 550u);
    EXPECT_EQ(sEssex.OversFor, 115u);
    EXPECT_EQ(sEssex.OversAgainst, 160u);
    EXPECT_EQ(sEssex.Lost, 1);
    EXPECT_EQ(sEssex.Points, 0 + 2) << "180 all out: nothing for batting; 6 of Kent's: 2 for bowling";
}

TEST_F(ResultsTest, StateFirstClassPoints)
{
    Competition(TT_STATE_SHIELD, TST_FIRSTROUND);
    struct Case {
        const char* pszWhat;
        MatchOutline sMatch;
        // An outright win is 6 points in place of any for the first innings: leading 400 to 200
        // and winning gives 6 with no lead counted. A lead earns 2 in a draw or defeat, level
        // first innings 1 in a defeat, and a tie after leading 3. iBehind counts a side that
        // trailed and then won or drew, not one that trailed and lost.
        int iPoints, iWon, iLost, iDrawn, iTied, iLeads, iBehind;
    };
    // Queensland (home) against Victoria; the row is Queensland's.
    const Case kCases[] = {
        {"won outright after leading", {TEAM_QUEENSLAND, TEAM_VICTORIA, TEAM_QUEENSLAND, {400, 200, 150, 300}, {10, 10, 10, 10}, {}, -1},
         6, 1, 0, 0, 0, 0, 0},
        {"won outright after trailing", {TEAM_QUEENSLAND, TEAM_VICTORIA, TEAM_QUEENSLAND, {200, 300, 300, 150}, {10, 10, 10, 10}, {}, -1},
         6, 1, 0, 0, 0, 0, 1},
        {"a first-innings lead drawn by time", {TEAM_QUEENSLAND, TEAM_VICTORIA, TEAM_QUEENSLAND, {400, 200, 100, -1}, {-7, 10, 3, 0}, {}, -1},
         2, 0, 0, 1, 0, 1, 0},
        {"trailing, drawn by time", {TEAM_QUEENSLAND, TEAM_VICTORIA, TEAM_QUEENSLAND, {200, 400, -1, -1}, {-11, 5, 0, 0}, {}, -1},
         0, 0, 0, 1, 0, 0, 1},
        {"led but lost", {TEAM_QUEENSLAND, TEAM_VICTORIA, TEAM_QUEENSLAND, {300, 250, 100, 151}, {10, 10, 10, 4}, {}, -1},
         2, 0, 1, 0, 0, 1, 0},
        {"level first innings, lost", {TEAM_QUEENSLAND, TEAM_VICTORIA, TEAM_QUEENSLAND, {250, 250, 100, 101}, {10, 10, 10, 4}, {}, -1},
         1, 0, 1, 0, 0, 0, 0},
        {"trailing and lost", {TEAM_QUEENSLAND, TEAM_VICTORIA, TEAM_QUEENSLAND, {150, 250, 100, 1}, {10, 10, 10, 0}, {}, -1},
         0, 0, 1, 0, 0, 0, 0},
        {"tied on runs", {TEAM_QUEENSLAND, TEAM_VICTORIA, TEAM_QUEENSLAND, {300, 250, 150, 200}, {10, 10, 10, 10}, {}, -1},
         3, 0, 0, 0, 1, 1, 0},
    };
    for (const Case& c : kCases) {
        LoadMatch(c.sMatch);
        GENERICSTANDING sRow = Row(TEAM_QUEENSLAND);
        // The state rules take their result from the match record alone, so no fixture is needed;
        // the county rules refuse a null one.
        TournamentAddFirstClassPoints(nullptr, TEAM_QUEENSLAND, MatchGetRecord(), &sRow);
        EXPECT_EQ(sRow.Points, c.iPoints) << c.pszWhat;
        EXPECT_EQ(sRow.Won, c.iWon) << c.pszWhat;
        EXPECT_EQ(sRow.Lost, c.iLost) << c.pszWhat;
        EXPECT_EQ(sRow.Drawn, c.iDrawn) << c.pszWhat;
        EXPECT_EQ(sRow.Tied, c.iTied) << c.pszWhat;
        EXPECT_EQ(sRow.FirstInningsLeads, c.iLeads) << c.pszWhat;
        EXPECT_EQ(sRow.FirstInningsBehind, c.iBehind) << c.pszWhat;
        EXPECT_EQ(sRow.Played, 1u) << c.pszWhat;
    }
}

TEST_F(ResultsTest, FirstClassPointsOnlyWhereTheyApply)
{
    // Loaded once for the whole loop. Adding points only reads the match, so each case starts from
    // the same scores.
    LoadMatch({TEAM_KENT, TEAM_ESSEX, TEAM_KENT, {420, 180, 130, 100}, {6, 10, 2, 10}, {}, -1});
    const GENERICMATCH sFixture = PlayedFixture(TEAM_ESSEX, TEAM_KENT, TEAM_KENT, -1);
    struct Case {
        uint32_t eType;
        int iOversLimit;
        int iPoints;
    };
    // One match under different rules: 14 + 5 + 3 = 22 for the county championship, 6 for the
    // shield. Inside a season the overs limit decides, so the same runs with a limit of 50 add
    // nothing.
    const Case kCases[] = {
        {TT_COUNTY_CHAMPIONSHIP, -1, 22},
        {TT_ENGLISH_COUNTY_SEASON, -1, 22},
        {TT_ENGLISH_COUNTY_SEASON, 50, 0},
        {TT_STATE_SHIELD, -1, 6},
        {TT_AUSTRALIAN_STATE_SEASON, -1, 6},
        {TT_AUSTRALIAN_STATE_SEASON, 50, 0},
        {TT_NATIONAL_LEAGUE, -1, 0},
        {TT_TEST_SERIES, -1, 0},
    };
    for (const Case& c : kCases) {
        Competition(c.eType, TST_FIRSTROUND);
        // Only the overs limit is changed in the loaded match. It is set for each case, because
        // the value from the case before would otherwise remain.
        MatchGetRecord()->m_sOversLimit = static_cast<int16_t>(c.iOversLimit);
        GENERICSTANDING sRow = Row(TEAM_KENT);
        TournamentAddFirstClassPoints(&sFixture, TEAM_KENT, MatchGetRecord(), &sRow);
        EXPECT_EQ(sRow.Points, c.iPoints) << c.eType << " limit " << c.iOversLimit;
    }
    // A team that did not play, or nothing to write to: logged, nothing added.
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    Competition(TT_COUNTY_CHAMPIONSHIP, TST_NONE);
    MatchGetRecord()->m_sOversLimit = -1;
    // Surrey is neither side of the match, so the row must stay at 0 matches instead of taking one
    // side's figures.
    GENERICSTANDING sRow = Row(TEAM_SURREY);
    TournamentAddFirstClassPoints(&sFixture, TEAM_SURREY, MatchGetRecord(), &sRow);
    EXPECT_EQ(sRow.Played, 0u);
    EXPECT_TRUE(sLog.Saw("(CountyChampionshipAddPoints)"));
    // The two rule functions are called directly here, so their own checks for a missing fixture
    // and a missing row are reached.
    CountyChampionshipAddPoints(nullptr, TEAM_KENT, MatchGetRecord(), &sRow);
    StateShieldAddPoints(TEAM_KENT, MatchGetRecord(), nullptr);
    EXPECT_EQ(sRow.Played, 0u);
}

TEST_F(ResultsTest, DefaultTableOrder)
{
    // The sort gets its record as an argument, so a separate one is used and the shared record
    // stays out of it.
    auto pRecord = std::make_unique<CRICKETTOURNAMENT>();
    pRecord->eType = TT_COUNTY_CHAMPIONSHIP;
    // The parameters follow the steps of the default order: points, wins, first-innings leads,
    // defeats, then the run rate.
    auto Make = [](int iTeam, int iPoints, int iWon, int iLeads, int iLost, int iRuns, int iOversAgainst) {
        GENERICSTANDING s = Row(iTeam);
        s.Points = static_cast<uint16_t>(iPoints);
        s.Won = static_cast<uint8_t>(iWon);
        s.FirstInningsLeads = static_cast<uint16_t>(iLeads);
        s.Lost = static_cast<uint8_t>(iLost);
        s.RunsFor = static_cast<uint32_t>(iRuns);
        s.OversAgainst = static_cast<uint32_t>(iOversAgainst);
        s.OversFor = 1;   // the rate is runs over overs bowled, not batted
        return s;
    };
    // Each neighbouring pair is split by a different step. Essex leads on points, Yorkshire on
    // wins, Surrey on a first-innings lead, and Sussex's 900/100 = 9.0 beats Durham's 8.0. Kent
    // and the empty row are level on points.
    GENERICSTANDING asRows[] = {
        Make(kTeamNone, 10, 0, 0, 0, 0, 0),        // an empty row sinks below its equals on points
        Make(TEAM_KENT, 10, 2, 0, 0, 0, 0),
        Make(TEAM_ESSEX, 30, 1, 0, 0, 0, 0),
        Make(TEAM_SURREY, 20, 2, 1, 0, 0, 0),
        Make(TEAM_SUSSEX, 20, 2, 0, 0, 900, 100),
        Make(TEAM_DURHAM, 20, 2, 0, 0, 800, 100),
        Make(TEAM_YORKSHIRE, 20, 3, 0, 0, 0, 0),
    };
    TournamentSortStandings(pRecord.get(), asRows, 7);
    const int aiOrder[] = {TEAM_ESSEX, TEAM_YORKSHIRE, TEAM_SURREY, TEAM_SUSSEX, TEAM_DURHAM, TEAM_KENT, kTeamNone};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(asRows[i].Team, static_cast<uint32_t>(aiOrder[i])) << "row " << i;

    // A row above with more defeats gives way; fewer defeats keep it there only if its rate
    // is not lower.
    GENERICSTANDING asLost[] = {Make(TEAM_KENT, 20, 2, 0, 3, 500, 100), Make(TEAM_ESSEX, 20, 2, 0, 1, 100, 100)};
    // Kent starts above with the better rate, 5.0 against 1.0, but has 3 defeats to 1, so Essex
    // moves up.
    TournamentSortStandings(pRecord.get(), asLost, 2);
    EXPECT_EQ(asLost[0].Team, static_cast<uint32_t>(TEAM_ESSEX));
    // The same two sets of figures with the rows exchanged, and again the lower row rises. The
    // result depends on who starts above, so these steps could not serve as the comparison of a
    // general sort such as std::sort, which needs a consistent order.
    GENERICSTANDING asRate[] = {Make(TEAM_KENT, 20, 2, 0, 1, 100, 100), Make(TEAM_ESSEX, 20, 2, 0, 3, 500, 100)};
    TournamentSortStandings(pRecord.get(), asRate, 2);
    EXPECT_EQ(asRate[0].Team, static_cast<uint32_t>(TEAM_ESSEX)) << "fewer defeats do not outrank a higher rate";
    // Rows that are level must keep their places, so sorting a finished table again does not
    // shuffle it.
    GENERICSTANDING asEqual[] = {Make(TEAM_KENT, 20, 2, 0, 1, 100, 100), Make(TEAM_ESSEX, 20, 2, 0, 1, 100, 100)};
    TournamentSortStandings(pRecord.get(), asEqual, 2);
    EXPECT_EQ(asEqual[0].Team, static_cast<uint32_t>(TEAM_KENT)) << "equal on every step: no change";

    // The national league: no empty-row or defeat steps.
    pRecord->eType = TT_NATIONAL_LEAGUE;
    // Points and wins are level, so the rate decides: Surrey's 6.0 beats Essex's 5.0 in spite of
    // five defeats. The empty row and Kent both have rate 0 and keep their starting order.
    GENERICSTANDING asLeague[] = {Make(kTeamNone, 10, 0, 0, 0, 0, 0), Make(TEAM_KENT, 10, 0, 0, 0, 0, 0),
                                  Make(TEAM_ESSEX, 10, 0, 0, 0, 500, 100), Make(TEAM_SURREY, 10, 0, 0, 5, 600, 100)};
    TournamentSortStandings(pRecord.get(), asLeague, 4);
    const int aiLeague[] = {TEAM_SURREY, TEAM_ESSEX, kTeamNone, TEAM_KENT};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(asLeague[i].Team, static_cast<uint32_t>(aiLeague[i])) << "league row " << i;

    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    // One call has no record and the other no rows; both are logged, and neither may sort.
    TournamentSortStandings(nullptr, asLeague, 4);
    TournamentSortStandings(pRecord.get(), nullptr, 4);
    EXPECT_TRUE(sLog.Saw("(TournamentSortStandings)"));
}

// The one-day cup and the world series put the teams' meetings before the bonus points.
TEST_F(ResultsTest, OneDayTablesHeadToHead)
{
    for (uint32_t eType : {TT_WORLD_SERIES, TT_STATE_ONE_DAY_CUP}) {
        auto pRecord = std::make_unique<CRICKETTOURNAMENT>();
        pRecord->eType = eType;
        // Each competition stores its league fixtures in its own part of the record, and the
        // meetings are looked up there according to the type.
        GENERICMATCH* psLeague = eType == TT_WORLD_SERIES ? pRecord->WorldSeries.League : pRecord->StateOneDayCup.League;
        psLeague[0] = PlayedFixture(TEAM_INDIA, TEAM_PAKISTAN, TEAM_INDIA);
        psLeague[1] = PlayedFixture(TEAM_SRI_LANKA, TEAM_INDIA, TEAM_SRI_LANKA);
        psLeague[2] = PlayedFixture(TEAM_PAKISTAN, TEAM_INDIA, TEAM_INDIA);
        psLeague[3] = PlayedFixture(TEAM_INDIA, TEAM_PAKISTAN, TEAM_PAKISTAN);
        psLeague[3].Info &= ~GENERICMATCH_INFO_PLAYED;   // not played yet: counts for nobody
        GENERICSTANDING asRows[3] = {Row(TEAM_PAKISTAN), Row(TEAM_INDIA), Row(TEAM_SRI_LANKA)};
        // Points and wins are made equal on purpose, so the table is settled by the meetings and
        // not by an earlier step.
        for (GENERICSTANDING& s : asRows) {
            s.Points = 10;
            s.Won = 2;
        }
        asRows[0].RateBonus = 2;   // the bonus would put Pakistan first
        asRows[2].RateBonus = 1;
        // Sri Lanka reaches the top through India, although it never met Pakistan and has the
        // smaller bonus. If the bonus were compared before the meetings, Pakistan's 2 would put it
        // first.
        TournamentSortStandings(pRecord.get(), asRows, 3);
        // India beat Pakistan twice; Sri Lanka beat India; Pakistan and Sri Lanka never met.
        EXPECT_EQ(asRows[0].Team, static_cast<uint32_t>(TEAM_SRI_LANKA)) << eType;
        EXPECT_EQ(asRows[1].Team, static_cast<uint32_t>(TEAM_INDIA)) << eType;
        EXPECT_EQ(asRows[2].Team, static_cast<uint32_t>(TEAM_PAKISTAN)) << eType;
    }
}

TEST_F(ResultsTest, SeriesCounters)
{
    auto pRecord = std::make_unique<CRICKETTOURNAMENT>();
    S_TestSeriesPart& sSeries = pRecord->TestSeries;
    pRecord->eType = TT_TEST_SERIES;
    // The count limits how many fixtures are read. With 4, England has two wins, Australia one,
    // and the draw counts for neither.
    sSeries.MatchCount = 4;
    sSeries.TeamA = TEAM_ENGLAND;
    sSeries.TeamB = TEAM_AUSTRALIA;
    sSeries.Fixtures[0] = PlayedFixture(TEAM_ENGLAND, TEAM_AUSTRALIA, TEAM_ENGLAND, -1);
    sSeries.Fixtures[1] = PlayedFixture(TEAM_ENGLAND, TEAM_AUSTRALIA, -3, -1);
    sSeries.Fixtures[2] = PlayedFixture(TEAM_ENGLAND, TEAM_AUSTRALIA, TEAM_ENGLAND, -1);
    sSeries.Fixtures[3] = PlayedFixture(TEAM_ENGLAND, TEAM_AUSTRALIA, TEAM_AUSTRALIA, -1);
    sSeries.Fixtures[4] = PlayedFixture(TEAM_ENGLAND, TEAM_AUSTRALIA, TEAM_AUSTRALIA, -1);   // beyond the count
    int iA = -1, iB = -1;
    EXPECT_EQ(TestMatchGetSeriesVictories(pRecord.get(), &iA, &iB), TEAM_ENGLAND);
    EXPECT_EQ(iA, 2);
    EXPECT_EQ(iB, 1);
    // Raising the count brings in the fifth fixture, so the series stands at 2 to 2 and has no
    // winner.
    sSeries.MatchCount = 5;
    EXPECT_EQ(TestMatchGetSeriesVictories(pRecord.get(), &iA, &iB), kTeamNone) << "level at two all";

    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    // The counters are set to -1, which no count of wins can produce, so a write by a refused call
    // would show.
    iA = iB = -1;
    EXPECT_EQ(TestMatchGetSeriesVictories(pRecord.get(), nullptr, &iB), kTeamNone);
    EXPECT_EQ(TestMatchGetSeriesVictories(nullptr, &iA, &iB), kTeamNone);
    EXPECT_EQ(iB, -1) << "the out-values stay untouched";
    EXPECT_TRUE(sLog.Saw("(TestMatchGetSeriesVictories) : Invalid Pointer Passed"));
    // The count comes from the record and bounds the loop over the fixtures. One this large is
    // refused before any fixture is read, and the counters keep their -1.
    sSeries.MatchCount = 200;   // a damaged save
    EXPECT_EQ(TestMatchGetSeriesVictories(pRecord.get(), &iA, &iB), kTeamNone);
    EXPECT_EQ(iA, -1);
    EXPECT_TRUE(sLog.Saw("(TestMatchGetSeriesVictories)"));

    // The same record now serves as a world series; the finals are read from their own part, so
    // the test series data does not matter.
    pRecord->eType = TT_WORLD_SERIES;
    GENERICMATCH* psFinals = pRecord->WorldSeries.Finals;
    psFinals[0] = PlayedFixture(TEAM_INDIA, TEAM_AUSTRALIA, TEAM_AUSTRALIA);
    psFinals[1] = PlayedFixture(TEAM_INDIA, TEAM_AUSTRALIA, TEAM_INDIA);
    psFinals[2] = PlayedFixture(TEAM_INDIA, TEAM_AUSTRALIA, TEAM_AUSTRALIA);
    int iWinsB = -1, iWinsA = -1;
    // The first counter belongs to the home side of these fixtures, Australia, and the second to
    // India: two wins to one.
    EXPECT_EQ(WorldSeriesGetSeriesWinner(pRecord.get(), &iWinsB, &iWinsA), TEAM_AUSTRALIA);
    EXPECT_EQ(iWinsB, 2);
    EXPECT_EQ(iWinsA, 1);
    // With the third final unplayed the sides stand at 1 to 1, so there is no winner yet, but the
    // counters are still filled in.
    psFinals[2].Info &= ~GENERICMATCH_INFO_PLAYED;
    EXPECT_EQ(WorldSeriesGetSeriesWinner(pRecord.get(), &iWinsB, &iWinsA), kTeamNone);
    EXPECT_EQ(iWinsB, 1);
    EXPECT_EQ(WorldSeriesGetSeriesWinner(pRecord.get(), nullptr, &iWinsA), kTeamNone);
    EXPECT_TRUE(sLog.Saw("(WorldSeriesGetSeriesWinner) : Invalid Pointer Passed"));
}

// A state final that ends drawn or level goes to the team that led the table.
TEST_F(ResultsTest, StateFinalsGoToTheTableLeader)
{
    // The final and the table passed in must be parts of psCompetition. Row 0 is the leader, here
    // Victoria. The final is left unplayed, because the leader's rule holds only while it is the
    // next fixture. The type is not set here and has to come from the caller.
    auto MakeFinal = [](CRICKETTOURNAMENT* psCompetition, GENERICMATCH* psFinal, GENERICSTANDING* psTable) {
        psCompetition->SubType = TST_FINALS;
        psTable[0].Team = TEAM_VICTORIA;
        psTable[1].Team = TEAM_QUEENSLAND;
        GenericMatchInit(8, 12, psFinal, TEAM_QUEENSLAND, TEAM_VICTORIA, 2);
    };
    Competition(TT_STATE_SHIELD, TST_FINALS);
    MakeFinal(ResultsRecord(), &ResultsRecord()->StateShield.Final, ResultsRecord()->StateShield.Standings);
    // Victoria at home; Queensland batted first.
    LoadMatch({TEAM_VICTORIA, TEAM_QUEENSLAND, TEAM_QUEENSLAND, {450, 200, 100, -1}, {-8, 10, 2, 0}, {}, -1});
    EXPECT_EQ(TournamentGetCurrentMatchWinner(), TEAM_VICTORIA) << "drawn: the leader";
    // Both sides make 400, 300 + 100 against 200 + 200, so the table decides and not the runs.
    LoadMatch({TEAM_VICTORIA, TEAM_QUEENSLAND, TEAM_QUEENSLAND, {300, 200, 100, 200}, {10, 10, 10, 10}, {}, -1});
    EXPECT_EQ(TournamentGetCurrentMatchWinner(), TEAM_VICTORIA) << "level on runs: the leader";
    // Queensland's 400 beats Victoria's 350: the leader's claim does not override a result on the
    // field.
    LoadMatch({TEAM_VICTORIA, TEAM_QUEENSLAND, TEAM_QUEENSLAND, {300, 200, 100, 150}, {10, 10, 10, 10}, {}, -1});
    EXPECT_EQ(TournamentGetCurrentMatchWinner(), TEAM_QUEENSLAND) << "more runs win the final";
    // With the final marked as played, the same drawn match counts as an ordinary one and gives
    // -3.
    ResultsRecord()->StateShield.Final.Info |= GENERICMATCH_INFO_PLAYED;   // no longer the next fixture
    LoadMatch({TEAM_VICTORIA, TEAM_QUEENSLAND, TEAM_QUEENSLAND, {450, 200, 100, -1}, {-8, 10, 2, 0}, {}, -1});
    EXPECT_EQ(TournamentGetCurrentMatchWinner(), -3);

    // A damaged table top gives no winner.
    ResultsRecord()->StateShield.Final.Info &= ~GENERICMATCH_INFO_PLAYED;
    // 200 is no team id the game accepts, so the leader cannot be used and the draw stands with a
    // log entry.
    ResultsRecord()->StateShield.Standings[0].Team = 200;
    {
        // The block ends the log capture before the following cases run.
        LogCapture sLog;
        ASSERT_TRUE(sLog.Listening());
        EXPECT_EQ(TournamentGetCurrentMatchWinner(), -3);
        EXPECT_TRUE(sLog.Saw("(TournamentGetCurrentMatchWinner)"));
    }

    // The one-day cup final: a tie that nothing else settles goes to the leader.
    memset(ResultsRecord(), 0, sizeof(CRICKETTOURNAMENT));
    Competition(TT_STATE_ONE_DAY_CUP, TST_FINALS);
    MakeFinal(ResultsRecord(), &ResultsRecord()->StateOneDayCup.Final, ResultsRecord()->StateOneDayCup.Standings);
    // Runs, wickets and early scores are level and LoadMatch has left the flip unset, so only the
    // table is left to decide.
    LoadMatch({TEAM_VICTORIA, TEAM_QUEENSLAND, TEAM_QUEENSLAND, {250, 250, -1, -1}, {6, 6, -1, -1}, {50, 50, 0, 0}, 50});
    EXPECT_EQ(TournamentGetCurrentMatchWinner(), TEAM_VICTORIA);
    // Queensland lost 6 wickets to Victoria's 8, so the match is settled before the table is
    // consulted.
    LoadMatch({TEAM_VICTORIA, TEAM_QUEENSLAND, TEAM_QUEENSLAND, {250, 250, -1, -1}, {6, 8, -1, -1}, {50, 50, 0, 0}, 50});
    EXPECT_EQ(TournamentGetCurrentMatchWinner(), TEAM_QUEENSLAND) << "fewer wickets settle it first";

    // The same inside the Australian season, by the overs of the match.
    memset(ResultsRecord(), 0, sizeof(CRICKETTOURNAMENT));
    Competition(TT_AUSTRALIAN_STATE_SEASON, TST_NONE);
    // A season holds each of its competitions as a nested record, which TournamentSubRecord gives
    // access to. Its type and stage are separate from the season's and must be set on it directly.
    CRICKETTOURNAMENT* psCup = TournamentSubRecord(&ResultsRecord()->AustralianSeason.OneDayCup);
    psCup->eType = TT_STATE_ONE_DAY_CUP;
    MakeFinal(psCup, &psCup->StateOneDayCup.Final, psCup->StateOneDayCup.Standings);
    // The season's head has to name the cup and its final too, because the handling of a level
    // match is chosen from there.
    ResultsRecord()->AustralianSeason.CurrentHead.eType = TT_STATE_ONE_DAY_CUP;
    ResultsRecord()->AustralianSeason.CurrentHead.SubType = TST_FINALS;
    LoadMatch({TEAM_VICTORIA, TEAM_QUEENSLAND, TEAM_QUEENSLAND, {250, 250, -1, -1}, {6, 6, -1, -1}, {50, 50, 0, 0}, 50});
    EXPECT_EQ(TournamentGetCurrentMatchWinner(), TEAM_VICTORIA);
    CRICKETTOURNAMENT* psShield = TournamentSubRecord(&ResultsRecord()->AustralianSeason.Shield);
    psShield->eType = TT_STATE_SHIELD;
    psCup->SubType = TST_NONE;   // the cup has no fixture left: the shield's final is next
    MakeFinal(psShield, &psShield->StateShield.Final, psShield->StateShield.Standings);
    // This must follow MakeFinal, which puts Victoria on top. With different leaders in the two
    // tables, the result shows which one was read.
    psShield->StateShield.Standings[0].Team = TEAM_QUEENSLAND;
    // No overs limit this time, which picks the shield even though the season's current head still
    // names the one-day cup.
    LoadMatch({TEAM_VICTORIA, TEAM_QUEENSLAND, TEAM_QUEENSLAND, {450, 200, 100, -1}, {-8, 10, 2, 0}, {}, -1});
    EXPECT_EQ(TournamentGetCurrentMatchWinner(), TEAM_QUEENSLAND) << "the shield's leader";
}
