// Whole competitions run by the match statistics program: every real-schedule type played to
// its end under each result rule, the same seed giving the same text, and the tables the
// results went into.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/tournament/tournament.h"
#include "tests/matchstats/competition.h"
#include "tests/support/log_capture.h"

namespace {

// Plays whole competitions into a temporary file and compares the printed text, and in places the
// engine's own tables, with what the set-up must give. RunCompetition fills the options, has them
// checked, runs them and reads the text back; the tests that need a mode other than the real
// schedule do the same steps themselves. The tables are read through FeGetRoot()->msTournament,
// which the runs share, so a test must look at them before it starts another competition. Runs
// also follow one another in one process, so anything a run leaves behind for the next can show up
// as a difference in text.
struct CompetitionRun {
    int iStatus;
    std::string sText;
};

// Gives status -1 with the reason as text when the options are refused, and -1 with empty text
// when there is no temporary file; otherwise the status is that of StatsRunCompetition. The mode
// stays at its default of 0, the real schedule.
CompetitionRun RunCompetition(int iType, int eResult, uint32_t uSeed, int iParameter = kCompetitionDefault,
                              int iOvers = kCompetitionDefault)
{
    S_CompetitionOptions o;
    o.iType = iType;
    o.eResult = eResult;
    o.uSeed = uSeed;
    o.iParameter = iParameter;
    o.iOvers = iOvers;
    CompetitionRun r{-1, ""};
    // The check must come before the run: it takes the options by pointer because it also replaces
    // kCompetitionDefault with the type's own values.
    if (const char* pszWrong = StatsCheckCompetition(&o)) {
        r.sText = pszWrong;
        return r;
    }
    FILE* p = tmpfile();
    if (p == nullptr)
        return r;
    r.iStatus = StatsRunCompetition(o, p);
    // The position after the run is the length of the text, so it has to be taken before rewind.
    // The rewind is needed too: a stream may not go from writing to reading without repositioning.
    r.sText.assign(static_cast<size_t>(ftell(p)), '\0');
    rewind(p);
    // Cuts the string to what was really read, so a short read leaves no trailing zero bytes to
    // upset the comparisons.
    r.sText.resize(fread(r.sText.data(), 1, r.sText.size(), p));
    fclose(p);
    return r;
}

struct RealSchedule {
    int iType;
    int iFixtures;
};
// The counts cover all parts of a competition. The English county season's 305, for instance, is
// 144 championship matches, 144 league matches and 17 cup ties, the numbers that the test of its
// overs counts line by line.
const RealSchedule kRealSchedules[] = {
    {TT_INTERNATIONAL_KNOCKOUT, 7}, {TT_WORLD_CHAMPIONSHIP, 54},     {TT_TEST_SERIES, 5},
    {TT_TEST_CHAMPIONSHIP, 245},    {TT_ENGLISH_COUNTY_SEASON, 305}, {TT_COUNTY_CHAMPIONSHIP, 144},
    {TT_NATIONAL_LEAGUE, 144},      {TT_COUNTY_KNOCKOUT, 17},        {TT_AUSTRALIAN_STATE_SEASON, 62},
    {TT_STATE_SHIELD, 31},          {TT_STATE_ONE_DAY_CUP, 31},
    {TT_AUSTRALIA_LONG_TOUR, 27},   {TT_AUSTRALIA_SHORT_TOUR, 20},   {TT_CARIBBEAN_TOUR, 17},
    {TT_ENGLAND_LONG_TOUR, 26},     {TT_ENGLAND_SHORT_TOUR, 16},     {TT_FULL_ASHES_AUSTRALIA_TOUR, 22},
    {TT_FULL_ASHES_ENGLAND_TOUR, 23}, {TT_ODI_TOUR, 27},             {TT_SOUTH_AFRICA_TOUR, 19},
    {TT_SUB_CONTINENT_TOUR, 28},    {TT_NEW_ZEALAND_ZIMBABWE_TOUR, 15},
};

}  // namespace

// Every real schedule ends (none after its last stage) under each rule, and repeats exactly.
TEST(MatchStatsCompetition, EveryRealScheduleEndsAndRepeats)
{
    // 22 types under three rules, each played twice, make 132 competitions.
    for (const RealSchedule& c : kRealSchedules) {
        for (int eResult : {COMPETITION_RESULT_B, COMPETITION_RESULT_RANDOM, COMPETITION_RESULT_QUICK}) {
            SCOPED_TRACE(std::string(TournamentGetName(static_cast<uint32_t>(c.iType))) + " rule " +
                         std::to_string(eResult));
            const CompetitionRun a = RunCompetition(c.iType, eResult, 11);
            EXPECT_EQ(a.iStatus, 0) << a.sText;
            // The words on both sides of the number pin it: a run of 17 fixtures cannot pass for
            // one of 7.
            EXPECT_NE(a.sText.find("end of competition after " + std::to_string(c.iFixtures) + " fixtures"),
                      std::string::npos);
            // Same type, rule and seed, but now with the first run behind it. Equal texts show
            // that the set-up clears what that run left and that the draws depend on the seed
            // alone.
            const CompetitionRun b = RunCompetition(c.iType, eResult, 11);
            EXPECT_EQ(a.sText, b.sText);
        }
    }
    // Another seed draws other winners.
    EXPECT_NE(RunCompetition(TT_NATIONAL_LEAGUE, COMPETITION_RESULT_RANDOM, 11).sText,
              RunCompetition(TT_NATIONAL_LEAGUE, COMPETITION_RESULT_RANDOM, 12).sText);
}

// The fixtures in playing order with their dates and grounds, the stage changes, the results.
TEST(MatchStatsCompetition, PrintsFixturesStagesAndTables)
{
    const CompetitionRun r = RunCompetition(TT_WORLD_CHAMPIONSHIP, COMPETITION_RESULT_B, 1);
    ASSERT_EQ(r.iStatus, 0);
    EXPECT_NE(r.sText.find("   1   9 Feb year 0  SAF v WIN  at Cape Town "), std::string::npos) << r.sText;
    EXPECT_NE(r.sText.find("WIN won"), std::string::npos);
    // Offsets into the text stand for the order of events: a smaller offset was printed earlier.
    const size_t uSecond = r.sText.find("stage TST_FIRSTROUND -> TST_SECONDROUND");
    const size_t uSemis = r.sText.find("stage TST_SECONDROUND -> TST_SEMIFINALS");
    const size_t uFinal = r.sText.find("stage TST_SEMIFINALS -> TST_FINALS");
    // On a day of both groups group A plays first: the table's last fixture is the 41st played.
    EXPECT_LT(r.sText.find("  41   4 Mar year 0  ZIM v PAK  at Johannesburg "), uSecond);
    // Fixtures 41 and 42 share a date, and both must precede the second stage. A line that is
    // absent gives npos, the largest size_t, which is less than nothing and so fails as well.
    EXPECT_LT(r.sText.find("  42   4 Mar year 0  WIN v KEN  at East London "), uSecond);
    EXPECT_LT(uSecond, uSemis);
    EXPECT_LT(uSemis, uFinal);
    EXPECT_NE(r.sText.find("table: group A"), std::string::npos);
    EXPECT_NE(r.sText.find("table: super six"), std::string::npos);
    // Home wins throughout: in group A each side won its three home matches.
    const S_WorldCupPart& s = FeGetRoot()->msTournament.WorldCup;
    // Read before the test series below is run, as that sets up the same msTournament again.
    for (const GENERICSTANDING& sRow : s.GroupStandings[0]) {
        EXPECT_EQ(sRow.Played, 6u);
        // Four points for a win and nothing for a defeat, so three wins make 12. The rule used
        // here gives no ties or abandoned matches, which could break this equality.
        EXPECT_EQ(sRow.Points, 4u * sRow.Won);
    }

    // The parameter names the visitors. Australia is at home in all five matches, so the home rule
    // gives it the series 5-0.
    const CompetitionRun t = RunCompetition(TT_TEST_SERIES, COMPETITION_RESULT_B, 1, TEAM_INDIA);
    EXPECT_NE(t.sText.find("series: IND 0, AUS 5, AUS won"), std::string::npos) << t.sText;
}

// Each result enters its table before the stage that follows is seeded: a state league's
// final is played between the first two of the final table, whatever the last league match's
// result was.
TEST(MatchStatsCompetition, TheFinalFollowsTheWholeTable)
{
    for (int iType : {TT_STATE_SHIELD, TT_STATE_ONE_DAY_CUP}) {
        // The quick simulation decides the matches, so different seeds can bring different sides
        // to the top of the table.
        for (uint32_t uSeed : {3u, 4u, 5u}) {
            SCOPED_TRACE(std::to_string(iType) + " seed " + std::to_string(uSeed));
            ASSERT_EQ(RunCompetition(iType, COMPETITION_RESULT_QUICK, uSeed).iStatus, 0);
            // The state shield and the one-day cup are both read from this one member.
            const S_StateLeaguePart& s = FeGetRoot()->msTournament.StateShield;
            int iPlayed = 0;
            for (const GENERICSTANDING& sRow : s.Standings)
                iPlayed += static_cast<int>(sRow.Played);
            // A league match adds one to Played for both its sides, hence twice the fixtures. The
            // final is not in this sum; a result lost, or entered twice, would change it.
            EXPECT_EQ(iPlayed, 2 * kStateLeagueFixtures);
            // Team B is the home side, so the leader of the table hosts the final and the second
            // side visits. Had the final been seeded before the last league result went in, these
            // pairs could differ.
            EXPECT_EQ(static_cast<uint32_t>(s.Final.TeamB), s.Standings[0].Team);
            EXPECT_EQ(static_cast<uint32_t>(s.Final.TeamA), s.Standings[1].Team);
        }
    }
}

// The 45-over county season plays its knockout cup over 50 overs; 20 overs stay for both.
TEST(MatchStatsCompetition, ASeasonOfFortyFiveOversPlaysItsCupOverFifty)
{
    for (int iOvers : {45, 20}) {
        SCOPED_TRACE(iOvers);
        const CompetitionRun r = RunCompetition(TT_ENGLISH_COUNTY_SEASON, COMPETITION_RESULT_RANDOM, 2, 0, iOvers);
        ASSERT_EQ(r.iStatus, 0);
        const std::string sLeague = "1 day, " + std::to_string(iOvers) + " overs";
        const std::string sCup = "1 day, " + std::to_string(iOvers == 45 ? 50 : iOvers) + " overs";
        int iLeague = 0, iCup = 0, iChampionship = 0;
        size_t uStart = 0;
        // Walks the text line by line; uEnd is set in the condition and uStart then moves past the
        // newline.
        for (size_t uEnd; (uEnd = r.sText.find('\n', uStart)) != std::string::npos; uStart = uEnd + 1) {
            const std::string sLine = r.sText.substr(uStart, uEnd - uStart);
            // The name of the part alone is not enough, since other lines may carry it; " at "
            // before the ground marks a fixture.
            if (sLine.find("  league  ") != std::string::npos && sLine.find(" at ") != std::string::npos) {
                ++iLeague;
                EXPECT_NE(sLine.find(sLeague), std::string::npos) << sLine;
            } else if (sLine.find("  knockout  ") != std::string::npos && sLine.find(" at ") != std::string::npos) {
                ++iCup;
                EXPECT_NE(sLine.find(sCup), std::string::npos) << sLine;
            } else if (sLine.find("  championship ") != std::string::npos && sLine.find(" at ") != std::string::npos) {
                ++iChampionship;
                EXPECT_NE(sLine.find("4 days  "), std::string::npos) << sLine;
            }
        }
        // The totals keep the line checks above from passing merely because no line matched.
        EXPECT_EQ(iLeague, 144);
        EXPECT_EQ(iCup, 17);
        EXPECT_EQ(iChampionship, 144);
    }
}

TEST(MatchStatsCompetition, UnknownTypesModesAndParametersAreRefused)
{
    struct Case {
        int iType, iMode, iParameter;
    };
    // Covers numbers that are no type, types that cannot be played here, a mode beyond 0..2, and
    // parameters outside what the type takes. kTeamCount is one past the last team id. Limits
    // depend on the mode as well: the custom world championship refuses 6 here but plays with 3 in
    // the next test.
    const Case kCases[] = {
        {99, 0, kCompetitionDefault},  {-1, 0, kCompetitionDefault}, {TT_EXHIBITION, 0, kCompetitionDefault},
        {TT_CHALLENGES, 0, kCompetitionDefault}, {TT_INTERNATIONAL_SEASON, 0, kCompetitionDefault},
        {TT_COUNTY_CHAMPIONSHIP, 3, kCompetitionDefault}, {TT_INTERNATIONAL_KNOCKOUT, 0, 8},
        {TT_WORLD_CHAMPIONSHIP, 0, 2}, {TT_WORLD_CHAMPIONSHIP, 1, 6}, {TT_STATE_SHIELD, 0, 1},
        {TT_TEST_SERIES, 0, kTeamCount}, {TT_WORLD_SERIES, 1, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.iType) + "/" + std::to_string(c.iMode) + "/" + std::to_string(c.iParameter));
        S_CompetitionOptions o;
        o.iType = c.iType;
        o.iMode = c.iMode;
        o.iParameter = c.iParameter;
        EXPECT_NE(StatsCheckCompetition(&o), nullptr);
    }
    // This type plays with its defaults, so the zero overs are the only reason left for a refusal.
    S_CompetitionOptions o;
    o.iType = TT_COUNTY_KNOCKOUT;
    o.iOvers = 0;
    EXPECT_NE(StatsCheckCompetition(&o), nullptr);
    EXPECT_EQ(StatsParseCompetitionResult("a"), -1);
    EXPECT_EQ(StatsParseCompetitionResult("quick"), COMPETITION_RESULT_QUICK);
}

// Custom set-ups, and a season followed by its next one, play to their ends and repeat.
TEST(MatchStatsCompetition, CustomSetUpsAndNewSeasonsEnd)
{
    struct Case {
        int iType, iMode, iParameter;
        const char* pszEnd;
    };
    // The parameter can change the length: the custom world series has 15 fixtures with 4 and 3
    // with 2. Where the text is "next season", further checks follow in the loop.
    const Case kCases[] = {
        {TT_WORLD_CHAMPIONSHIP, TM_CUSTOM, 3, "end of competition after 54 fixtures"},
        {TT_WORLD_SERIES, TM_CUSTOM, 4, "end of competition after 15 fixtures"},
        {TT_WORLD_SERIES, TM_CUSTOM, 2, "end of competition after 3 fixtures"},
        {TT_SHARJAH, TM_CUSTOM, 8, "end of competition after 7 fixtures"},
        {TT_COUNTY_CHAMPIONSHIP, TM_CUSTOM, 1, "end of competition after 144 fixtures"},
        {TT_AUSTRALIAN_STATE_SEASON, TM_CUSTOM, kCompetitionDefault, "end of competition after 62 fixtures"},
        {TT_ENGLISH_COUNTY_SEASON, TM_NEW_SEASON, 0, "next season"},
        {TT_NATIONAL_LEAGUE, TM_NEW_SEASON, 0, "next season"},
        {TT_COUNTY_KNOCKOUT, TM_NEW_SEASON, kCompetitionDefault, "end of competition after 17 fixtures"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.iType) + "/" + std::to_string(c.iMode));
        S_CompetitionOptions o;
        o.iType = c.iType;
        o.iMode = c.iMode;
        o.iParameter = c.iParameter;
        o.eResult = COMPETITION_RESULT_RANDOM;
        o.uSeed = 9;
        ASSERT_EQ(StatsCheckCompetition(&o), nullptr);
        std::string asText[2];
        // Both runs use the same checked options, which StatsRunCompetition takes as const.
        for (std::string& s : asText) {
            FILE* p = tmpfile();
            ASSERT_NE(p, nullptr);
            // An ASSERT here would leave the test with the file still open and the text unread.
            EXPECT_EQ(StatsRunCompetition(o, p), 0);
            s.assign(static_cast<size_t>(ftell(p)), '\0');
            rewind(p);
            s.resize(fread(s.data(), 1, s.size(), p));
            fclose(p);
        }
        EXPECT_EQ(asText[0], asText[1]);
        EXPECT_NE(asText[0].find(c.pszEnd), std::string::npos) << asText[0].substr(0, 2000);
        // The county knockout is left out because its row expects a plain end after 17 fixtures.
        if (c.iMode == TM_NEW_SEASON && c.iType != TT_COUNTY_KNOCKOUT) {
            // Searching from this point on ties both finds to the second season; the first
            // season's own end line lies before it and cannot satisfy them.
            const size_t uNext = asText[0].find("next season");
            EXPECT_NE(asText[0].find("TM_NEW_SEASON", uNext), std::string::npos);
            EXPECT_NE(asText[0].find("end of competition", uNext), std::string::npos);
        }
    }
}

// Each tour's stage changes are logged in the engine's own words, once each, in order.
TEST(MatchStatsCompetition, ToursLogTheirStageChanges)
{
    struct Case {
        int iType;
        std::vector<std::string> asLines;
    };
    // The lines are compared whole, function names included, so a change to the engine's log
    // wording, even to a trailing underscore, must be made here too.
    const Case kCases[] = {
        {TT_AUSTRALIA_LONG_TOUR,
         {"(FTourAustraliaLongNextUnplayedGame) : Set SubType to TST_FIRSTROUND",
          "(FTourAustraliaLongNextUnplayedGame) : Set SubType to TST_SECONDROUND"}},
        {TT_ODI_TOUR,
         {"(FTourODITourNextUnplayedGame_) : Set SubType to TST_FIRSTROUND",
          "(FTourODITourNextUnplayedGame_) : Set SubType to TST_SECONDROUND",
          "(FTourODITourNextUnplayedGame_) : Set SubType to TST_FINALS"}},
        {TT_SUB_CONTINENT_TOUR,
         {"(FTourSubContinentNextUnplayedGame_) : Set SubType to TST_FIRSTROUND",
          "(FTourSubContinentNextUnplayedGame_) : Set SubType to TST_SECONDROUND",
          "(FTourSubContinentNextUnplayedGame_) : Set SubType to TST_QUARTERFINALS",
          "(FTourSubContinentNextUnplayedGame_) : Set SubType to TST_SEMIFINALS"}},
    };
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.iType);
        // Drops what was logged so far, so that the lines of the tour before are not counted for
        // this one.
        sLog.Take();
        ASSERT_EQ(RunCompetition(c.iType, COMPETITION_RESULT_RANDOM, 4).iStatus, 0);
        std::vector<std::string> asSeen;
        for (std::string s : sLog.Take()) {
            // Line ends go first, because the expected strings have none.
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
                s.pop_back();
            if (s.find(": Set SubType to ") != std::string::npos)
                asSeen.push_back(s);
        }
        // Comparing whole vectors checks wording, number and order together: a stage logged twice
        // fails just as a missing one does.
        EXPECT_EQ(asSeen, c.asLines);
    }
}
