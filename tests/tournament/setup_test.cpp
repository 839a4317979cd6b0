// The real-schedule set-ups: every fixture of every calendar between teams of the team table
// at grounds of the venue table, and the dates, teams and grounds the schedules name.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/plugin/random/random.h"
#include "lib/match/database/database.h"
#include "lib/match/setup/setup.h"
#include "lib/match/venue/venue.h"
#include "lib/tournament/tournament.h"
#include "tests/support/competition_play.h"
#include "tests/support/log_capture.h"

namespace setup_checks {

// Info packs the date, ground, group and played flag into one word, and these four readers shift a
// field down and mask off the rest. Months count from 0, so 5 is June, whereas days count from 1.
int Month(const GENERICMATCH& s) { return static_cast<int>((s.Info >> GENERICMATCH_INFO_MONTH_SHIFT) & GENERICMATCH_INFO_MONTH_MASK); }
int Day(const GENERICMATCH& s) { return static_cast<int>((s.Info >> GENERICMATCH_INFO_DAY_SHIFT) & GENERICMATCH_INFO_DAY_MASK); }
// The number is a row of the venue table, directly comparable with the result of Ground.
int Venue(const GENERICMATCH& s) { return static_cast<int>((s.Info >> GENERICMATCH_INFO_VENUE_SHIFT) & GENERICMATCH_INFO_VENUE_MASK); }
// Calendars that run over a new year use the group as the year, counted from 0, and it outranks
// the month when dates are compared.
int Group(const GENERICMATCH& s) { return static_cast<int>((s.Info >> GENERICMATCH_INFO_GROUP_SHIFT) & GENERICMATCH_INFO_GROUP_MASK); }

int Code(const char* psz) { return TeamFind(TeamCompareCode, psz); }

// The id of the ground of that name.
int Ground(const char* pszName)
{
    // Header rows are passed over, as they are no grounds. The first row with the name answers if
    // it occurs twice.
    for (int i = 0; i < kStadiumCount; ++i)
        if (!StadiumIsHeaderRow(i) && std::string(StadiumGetInfo(i)[STADIUM_NAME]) == pszName)
            return i;
    // A fixture's ground is a masked field and cannot be negative, so a misspelt name in an
    // expectation fails the comparison and does not match by chance.
    return -1;
}

// What a fixture should hold, with teams as codes and the ground by name. The day comes before the
// month and the month counts from 0, so 9, 1 means 9 February and 2, 0 means 2 January.
struct Expect {
    const char *pszA, *pszB;
    int iDay, iMonth;
    const char* pszGround;
};

// Checks sides in their order, date and ground, and that the fixture is still unplayed, so it
// belongs before any play-through. Format, overs and group are not looked at; a test that cares
// checks them itself.
void ExpectFixture(const GENERICMATCH& s, const Expect& e)
{
    EXPECT_EQ(s.TeamA, Code(e.pszA)) << e.pszA;
    EXPECT_EQ(s.TeamB, Code(e.pszB)) << e.pszB;
    EXPECT_EQ(Day(s), e.iDay);
    EXPECT_EQ(Month(s), e.iMonth);
    EXPECT_EQ(Venue(s), Ground(e.pszGround)) << e.pszGround;
    EXPECT_EQ(s.Info & GENERICMATCH_INFO_PLAYED, 0u);
}

// Gives each test a record of its own and brings the global fixture defaults back to known values.
// Tests use Start for the default mode and call InitTournament directly for the custom and
// new-season modes.
class SetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_p.reset(new CRICKETTOURNAMENT);
        // The default group outlives a test: a Test championship leaves it at 3, which would
        // otherwise become the year of the next test's fixtures.
        TournamentSetDefaultGroup(0);
    }
    void TearDown() override
    {
        // Set-ups change these process-wide defaults, so they go back to no overs, format 1 and
        // group 0; without this a result could depend on the order in which the tests run.
        TournamentSetDefaultOvers(-1);
        TournamentSetDefaultFormat(1);
        TournamentSetDefaultGroup(0);
    }
    // The overs come second here but last in InitTournament. The same record is returned on each
    // call, so references taken from an earlier Start show the new competition afterwards. The
    // parameter is a number or the address of a block, depending on the type.
    CRICKETTOURNAMENT* Start(uint32_t eType, int iOvers, TOURNAMENTPARAM iParameter = 0)
    {
        InitTournament(eType, TM_DEFAULT, m_p.get(), iParameter, iOvers);
        return m_p.get();
    }
    std::unique_ptr<CRICKETTOURNAMENT> m_p;
};

// A list of one calendar: every fixture between two teams of the team table at a ground,
// on a day of a month; an undrawn place-holder (both teams alike) only where allowed.
void ExpectSoundList(const GENERICMATCH* ps, int iCount, int iFormat, int iOvers, bool bPlaceHolderAllowed = false)
{
    for (int i = 0; i < iCount; ++i) {
        SCOPED_TRACE(i);
        const GENERICMATCH& s = ps[i];
        EXPECT_GE(s.TeamA, 0);
        EXPECT_LT(s.TeamA, kTeamCount);
        EXPECT_GE(s.TeamB, 0);
        EXPECT_LT(s.TeamB, kTeamCount);
        // An undrawn tie carries one team on both sides until its feeding round is decided, as the
        // eighth first-round tie of the county knockout does.
        if (!bPlaceHolderAllowed)
            EXPECT_NE(s.TeamA, s.TeamB);
        // A fixture that was left zeroed reads as ground 0 and day 0, so the lower bounds here and
        // on the day catch a slot the set-up did not fill.
        EXPECT_GT(Venue(s), 0);
        EXPECT_LT(Venue(s), kStadiumCount);
        EXPECT_FALSE(StadiumIsHeaderRow(Venue(s)));
        EXPECT_GE(Day(s), 1);
        EXPECT_LE(Day(s), 31);
        // The upper bound is enough for the month, because a masked field cannot be negative.
        EXPECT_LT(Month(s), 12);
        EXPECT_EQ(s.Format, iFormat);
        // One-day lists, format 1, expect the overs given to the set-up; lists of format 4 or 5
        // expect -1 whatever overs were asked for.
        EXPECT_EQ(s.Overs, iOvers);
        EXPECT_EQ(s.Info & GENERICMATCH_INFO_PLAYED, 0u);
    }
}

// A double round: every team of the division at home once to every other.
void ExpectDoubleRound(const GENERICMATCH* ps, const uint32_t* puTeams)
{
    // The pairs are ordered, away side and home side, so A at B and B at A count as two. Nine
    // teams give 9 x 8 = 72 of them, as many as there are fixtures; a repeated meeting would leave
    // the set at 71 or fewer.
    std::set<std::pair<int, int>> asPairs;
    std::set<int> aiTeams(puTeams, puTeams + kCountyDivisionTeams);
    for (int i = 0; i < kCountyDivisionFixtures; ++i) {
        // Without the membership test, 72 different pairs could still include a county of the
        // other division. A team paired with itself is ruled out by ExpectSoundList, so the two
        // checks are used together.
        EXPECT_TRUE(aiTeams.count(ps[i].TeamA) && aiTeams.count(ps[i].TeamB)) << i;
        asPairs.insert({ps[i].TeamA, ps[i].TeamB});
    }
    EXPECT_EQ(asPairs.size(), static_cast<size_t>(kCountyDivisionFixtures));
}

// Dates never go back within a list (in a year, then the next year).
void ExpectDateOrder(const GENERICMATCH* ps, int iCount)
{
    for (int i = 1; i < iCount; ++i) {
        // Folds a date into one number that sorts by year, month and day. Month and day reach at
        // most 11 x 40 + 31 = 471, below the 1000 of a year. For example 18 December of year 0
        // gives 458 and 4 January of year 1 gives 1004.
        const int iPrevious = Group(ps[i - 1]) * 1000 + Month(ps[i - 1]) * 40 + Day(ps[i - 1]);
        const int iThis = Group(ps[i]) * 1000 + Month(ps[i]) * 40 + Day(ps[i]);
        // Equal dates pass, since several fixtures may share a day.
        EXPECT_LE(iPrevious, iThis) << i;
    }
}

}  // namespace setup_checks

using namespace setup_checks;

// No calendar text holds a name that the team table or the venue table does not know: every
// set-up logs no fault.
TEST_F(SetupTest, EveryNameOfEveryCalendarResolves)
{
    LogCapture sLog;
    // The checks below look for the absence of messages, so they would pass emptily if the log
    // were not being heard; the test stops here in that case.
    ASSERT_TRUE(sLog.Listening());
    // The block of the international knockout: eight seeds in order, then the host region in the
    // ninth word.
    static const uint32_t kSeeds[9] = {TEAM_AUSTRALIA, TEAM_SOUTH_AFRICA, TEAM_PAKISTAN, TEAM_INDIA,
                                       TEAM_SRI_LANKA, TEAM_NEW_ZEALAND, TEAM_ENGLAND, TEAM_WEST_INDIES, 2};
    // The parameter means something different per type: the host nation for a Test series, the
    // address of the seed block for the international knockout, and 0 where nothing is passed.
    const std::pair<uint32_t, TOURNAMENTPARAM> kTypes[] = {
        {TT_WORLD_CHAMPIONSHIP, 0},   {TT_TEST_SERIES, TEAM_ENGLAND}, {TT_INTERNATIONAL_KNOCKOUT, TournamentParameterOf(kSeeds)},
        {TT_TEST_CHAMPIONSHIP, 0},    {TT_ENGLISH_COUNTY_SEASON, 0},  {TT_COUNTY_CHAMPIONSHIP, 0},
        {TT_NATIONAL_LEAGUE, 0},      {TT_COUNTY_KNOCKOUT, 0},        {TT_AUSTRALIAN_STATE_SEASON, 0},
        {TT_STATE_SHIELD, 0},         {TT_STATE_ONE_DAY_CUP, 0},
    };
    for (const auto& t : kTypes) {
        SCOPED_TRACE(TournamentGetName(t.first));
        // Takes away the lines gathered so far, so that a fault is reported under the competition
        // that logged it.
        sLog.Take();
        Start(t.first, 50, t.second);
        for (const std::string& s : sLog.Take()) {
            // Three messages stand for a name that did not resolve or a bad group fixture. They
            // are matched as parts of a line, so rewording one in the library would make its check
            // pass without testing anything.
            EXPECT_EQ(s.find("Calendar fault"), std::string::npos) << s;
            EXPECT_EQ(s.find("No team has the code"), std::string::npos) << s;
            EXPECT_EQ(s.find("Bad group fixture"), std::string::npos) << s;
        }
    }
}

TEST_F(SetupTest, WorldChampionshipOfTheRealSchedule)
{
    LogCapture sLog;
    CRICKETTOURNAMENT* p = Start(TT_WORLD_CHAMPIONSHIP, 50);
    // Seven teams meeting once give 7 x 6 / 2 = 21 fixtures in each group, and the set-up logs
    // both counts.
    EXPECT_TRUE(sLog.Saw("(WorldCupDefault : Games : 21/21"));
    EXPECT_EQ(p->SubType, TST_FIRSTROUND);
    EXPECT_EQ(p->eMode, TM_DEFAULT);
    // The real schedule stores host region 0; the custom set-up stores the region it was given.
    EXPECT_EQ(p->WorldCup.HostRegion, 0u);
    const S_WorldCupPart& s = p->WorldCup;
    const char* kA[7] = {"ZIM", "NAM", "AUS", "PAK", "IND", "NED", "ENG"};
    const char* kB[7] = {"SAF", "WIN", "SRL", "NZL", "BAN", "CAN", "KEN"};
    // The order of the names matters as well as their presence, because the standings rows must
    // follow the team list position by position.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(s.Teams[0][i], static_cast<uint32_t>(Code(kA[i])));
        EXPECT_EQ(s.GroupStandings[0][i].Team, static_cast<uint32_t>(Code(kA[i])));
        EXPECT_EQ(s.Teams[1][i], static_cast<uint32_t>(Code(kB[i])));
        EXPECT_EQ(s.GroupStandings[1][i].Team, static_cast<uint32_t>(Code(kB[i])));
    }
    for (int g = 0; g < 2; ++g) {
        ExpectSoundList(s.GroupFixtures[g], kWorldCupGroupFixtures, 1, 50);
        ExpectDateOrder(s.GroupFixtures[g], kWorldCupGroupFixtures);
        // A round robin of seven: every pair once.
        std::set<std::pair<int, int>> asPairs;
        // Each pair is stored with the lower team id first, so a return match with the sides
        // swapped would fall on the same entry and leave fewer than 21.
        for (const GENERICMATCH& f : s.GroupFixtures[g])
            asPairs.insert({std::min(f.TeamA, f.TeamB), std::max(f.TeamA, f.TeamB)});
        EXPECT_EQ(asPairs.size(), 21u);
    }
    // The first fixture of the schedule (group B's first) and the last (group A's last).
    ExpectFixture(s.GroupFixtures[1][0], {"SAF", "WIN", 9, 1, "Cape Town"});
    // Pins the row number too, since the check above would still hold if the venue table were
    // reordered.
    EXPECT_EQ(Venue(s.GroupFixtures[1][0]), 61);
    ExpectFixture(s.GroupFixtures[0][20], {"ZIM", "PAK", 4, 2, "Johannesburg"});
    ExpectFixture(s.GroupFixtures[0][0], {"ZIM", "NAM", 10, 1, "Harare"});
    // The next game is found by date and not by place in the record: group B opens on 9 February,
    // a day before group A's first fixture, although group A is stored first.
    EXPECT_EQ(TournamentNextUnplayedGame(p), &p->WorldCup.GroupFixtures[1][0]);
}

TEST_F(SetupTest, TestSeriesOfOneToSixTests)
{
    TeamListResetAll();
    // A Test series draws on two sources: the host comes from the parameter, while the visiting
    // team and the number of matches come from the match set-up. The match set-up therefore has to
    // be filled before Start.
    MatchSetupSetTournament(TT_TEST_SERIES, TST_NONE, TM_DEFAULT);
    MatchSetupSetTeam(0, TEAM_ENGLAND);
    MatchSetupSetTeam(1, TEAM_INDIA);
    for (int iCount = 1; iCount <= 6; ++iCount) {
        SCOPED_TRACE(iCount);
        MatchSetupSetTestSeriesMatchCount(iCount);
        CRICKETTOURNAMENT* p = Start(TT_TEST_SERIES, -1, TEAM_ENGLAND);
        const S_TestSeriesPart& s = p->TestSeries;
        EXPECT_EQ(p->SubType, TST_NONE);
        EXPECT_EQ(s.HostNation, static_cast<uint32_t>(TEAM_ENGLAND));
        EXPECT_EQ(s.MatchCount, iCount);
        EXPECT_EQ(s.TeamA, static_cast<uint32_t>(TEAM_ENGLAND));
        EXPECT_EQ(s.TeamB, static_cast<uint32_t>(TEAM_INDIA));
        ExpectSoundList(s.Fixtures, iCount, 5, -1);
        std::set<int> aiGrounds;
        for (int i = 0; i < iCount; ++i) {
            // One Test begins every five days from 1 June: the first three on 1, 6 and 11. The
            // sixth begins on 5 x 5 + 1 = 26 June, so six Tests still start within the month.
            EXPECT_EQ(Day(s.Fixtures[i]), 5 * i + 1);
            EXPECT_EQ(Month(s.Fixtures[i]), 5);
            // English grounds, none twice.
            EXPECT_GT(Venue(s.Fixtures[i]), 12);
            // Both bounds are exclusive, which leaves rows 13 to 30 of the venue table.
            EXPECT_LT(Venue(s.Fixtures[i]), 31);
            aiGrounds.insert(Venue(s.Fixtures[i]));
        }
        // The set drops repeats, so it has as many members as Tests only if no ground was used
        // twice.
        EXPECT_EQ(aiGrounds.size(), static_cast<size_t>(iCount));
        for (int i = iCount; i < kTestSeriesMaxMatches; ++i)
            EXPECT_EQ(s.Fixtures[i].Info, 0u);
    }
    EXPECT_EQ(Day(m_p->TestSeries.Fixtures[5]), 26);
    // Any mode runs the same set-up.
    InitTournament(TT_TEST_SERIES, TM_CUSTOM, m_p.get(), TEAM_ENGLAND, -1);
    // The count is still 6 because the last pass of the loop left it in the match set-up, which
    // InitTournament reads again.
    EXPECT_EQ(m_p->TestSeries.MatchCount, 6);
    // A set-up left for another competition has no count: the screen's default of five.
    MatchSetupSetTournament(TT_EXHIBITION, TST_NONE, TM_DEFAULT);
    InitTournament(TT_TEST_SERIES, TM_DEFAULT, m_p.get(), TEAM_ENGLAND, -1);
    EXPECT_EQ(m_p->TestSeries.MatchCount, 5);
}

TEST_F(SetupTest, InternationalKnockoutByRegion)
{
    const uint32_t kSeeds[8] = {TEAM_AUSTRALIA, TEAM_SOUTH_AFRICA, TEAM_PAKISTAN, TEAM_INDIA,
                                TEAM_SRI_LANKA, TEAM_NEW_ZEALAND, TEAM_ENGLAND, TEAM_WEST_INDIES};
    // What a host region should give: the first day and month of the quarter-finals and their four
    // grounds in order.
    struct Case {
        uint32_t uRegion;
        int iFirstDay, iMonth;
        const char* apszGrounds[4];
    };
    // Regions 6 and 7 both play in Dhaka throughout but start on 11 August and 1 May. Regions 9
    // and 0 are expected to give the same dates and grounds as region 5.
    const Case kCases[] = {
        {1, 1, 5, {"North Wellington", "Auckland", "Adelaide", "Perth"}},
        {2, 1, 5, {"Nottingham", "The Oval", "Leeds", "Chester le Street"}},
        {3, 1, 5, {"Karachi", "Chennai", "Colombo", "Bangalore"}},
        {4, 1, 5, {"Harare", "Cape Town", "Centurion", "Harare"}},
        {5, 1, 5, {"Saint John's", "Bridgetown", "Georgetown", "Bridgetown"}},
        {6, 11, 7, {"Dhaka", "Dhaka", "Dhaka", "Dhaka"}},
        {7, 1, 4, {"Dhaka", "Dhaka", "Dhaka", "Dhaka"}},
        {9, 1, 5, {"Saint John's", "Bridgetown", "Georgetown", "Bridgetown"}},
        {0, 1, 5, {"Saint John's", "Bridgetown", "Georgetown", "Bridgetown"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.uRegion);
        uint32_t auBlock[9];
        // Copies the eight seeds and leaves the ninth word for the region, so that just the region
        // differs from case to case.
        memcpy(auBlock, kSeeds, sizeof(kSeeds));
        auBlock[8] = c.uRegion;
        CRICKETTOURNAMENT* p = Start(TT_INTERNATIONAL_KNOCKOUT, 20, TournamentParameterOf(auBlock));
        const S_IntlKnockoutPart& s = p->IntlKnockout;
        EXPECT_EQ(p->SubType, TST_FIRSTROUND);
        EXPECT_EQ(s.HostRegion, c.uRegion);
        EXPECT_EQ(memcmp(s.Teams, kSeeds, sizeof(kSeeds)), 0);
        ExpectSoundList(s.QuarterFinals, 4, 1, 20);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(s.QuarterFinals[i].TeamA, static_cast<int>(kSeeds[i]));
            // The best seed meets the last: indexes 0 and 7, 1 and 6, 2 and 5, then 3 and 4, which
            // is India against Sri Lanka with these seeds.
            EXPECT_EQ(s.QuarterFinals[i].TeamB, static_cast<int>(kSeeds[7 - i]));
            // One quarter-final a day, so region 6 runs from 11 to 14 August.
            EXPECT_EQ(Day(s.QuarterFinals[i]), c.iFirstDay + i);
            EXPECT_EQ(Month(s.QuarterFinals[i]), c.iMonth);
            EXPECT_EQ(Venue(s.QuarterFinals[i]), Ground(c.apszGrounds[i]));
        }
    }
    // Region 2: seed 4 v seed 5 at Chester le Street on 4 June.
    const uint32_t kRegion2[9] = {TEAM_AUSTRALIA, TEAM_SOUTH_AFRICA, TEAM_PAKISTAN, TEAM_INDIA, TEAM_SRI_LANKA,
                                  TEAM_NEW_ZEALAND, TEAM_ENGLAND, TEAM_WEST_INDIES, 2};
    ExpectFixture(Start(TT_INTERNATIONAL_KNOCKOUT, 20, TournamentParameterOf(kRegion2))->IntlKnockout.QuarterFinals[3],
                  {"IND", "SRL", 4, 5, "Chester le Street"});
    // Without a block nothing is written.
    CRICKETTOURNAMENT* p = Start(TT_INTERNATIONAL_KNOCKOUT, 20, 0);
    // The record still held the quarter-finals of region 2 before this call, so a zero here also
    // shows that the old fixtures were cleared.
    EXPECT_EQ(p->IntlKnockout.QuarterFinals[0].Info, 0u);
}

TEST_F(SetupTest, TestChampionshipOverFourYears)
{
    CRICKETTOURNAMENT* p = Start(TT_TEST_CHAMPIONSHIP, 50);
    // The default mode was asked for, yet the record ends in custom mode; callers cannot read back
    // the mode they passed.
    EXPECT_EQ(p->eMode, TM_CUSTOM);
    EXPECT_EQ(p->SubType, TST_FIRSTROUND);
    const S_TestChampionshipPart& s = p->TestChampionship;
    // The 50 overs passed to Start do not reach these fixtures: they are format 5 and carry -1.
    ExpectSoundList(s.Fixtures, kTestChampionshipFixtures, 5, -1);
    int aiYear[4] = {};
    for (const GENERICMATCH& f : s.Fixtures) {
        // The group is used as an index on the next line, so a value above 3 has to stop the test
        // before it writes past the four counters.
        ASSERT_LT(Group(f), 4);
        ++aiYear[Group(f)];
        EXPECT_TRUE(TeamIsNational(f.TeamA) && TeamIsNational(f.TeamB));
    }
    // The four years add up to the whole list: 72 + 66 + 56 + 51 = 245.
    EXPECT_EQ(aiYear[0], 72);
    EXPECT_EQ(aiYear[1], 66);
    EXPECT_EQ(aiYear[2], 56);
    EXPECT_EQ(aiYear[3], 51);
    for (int i = 0; i < kTestChampionshipTeams; ++i)
        EXPECT_EQ(s.Teams[i], 0u);
    // AUS v ENG of 2 January in year 0 comes before BAN v SRL of 17 February in year 1.
    GENERICMATCH* psSydney = &p->TestChampionship.Fixtures[14];
    // Year 0 has 72 fixtures, so index 72 is the first one of year 1.
    GENERICMATCH* psDhaka = &p->TestChampionship.Fixtures[72];
    ExpectFixture(*psSydney, {"AUS", "ENG", 2, 0, "Sydney"});
    ExpectFixture(*psDhaka, {"BAN", "SRL", 17, 1, "Dhaka"});
    // Asked with the arguments both ways round, so that an answer picked by position and not by
    // date would fail one of the two.
    EXPECT_EQ(GenericMatchEarlier(psDhaka, psSydney), psSydney);
    EXPECT_EQ(GenericMatchEarlier(psSydney, psDhaka), psSydney);
    ExpectFixture(s.Fixtures[0], {"SAF", "WIN", 20, 10, "Johannesburg"});
    ExpectFixture(s.Fixtures[244], {"NZL", "WIN", 26, 11, "Kingston"});
    // The next competition inherits the last group.
    EXPECT_EQ(TournamentGetDefaultGroup(), 3);
}

TEST_F(SetupTest, CountyChampionshipAndNationalLeague)
{
    CRICKETTOURNAMENT* p = Start(TT_COUNTY_CHAMPIONSHIP, 50);
    EXPECT_EQ(p->SubType, TST_NONE);
    const S_CountyLeaguePart& c = p->CountyChampionship;
    for (int d = 0; d < 2; ++d) {
        // The championship is played in format 4 without an over limit, although Start was given
        // 50.
        ExpectSoundList(c.Fixtures[d], kCountyDivisionFixtures, 4, -1);
        ExpectDoubleRound(c.Fixtures[d], c.Teams[d]);
        ExpectDateOrder(c.Fixtures[d], kCountyDivisionFixtures);
        // Row k of a fresh table belongs to position k of the team list.
        for (int k = 0; k < kCountyDivisionTeams; ++k)
            EXPECT_EQ(c.Standings[d][k].Team, c.Teams[d][k]);
        // Every fixture at the home ground of its home side.
        for (const GENERICMATCH& f : c.Fixtures[d])
            EXPECT_EQ(Venue(f), StadiumGetHomeOfTeam(f.TeamB));
    }
    EXPECT_EQ(c.Teams[0][0], static_cast<uint32_t>(TEAM_SUSSEX));
    EXPECT_EQ(c.Teams[1][8], static_cast<uint32_t>(TEAM_DERBYSHIRE));
    // The second side is the host here: Middlesex visit Essex at Chelmsford.
    ExpectFixture(c.Fixtures[0][0], {"MDX", "ESX", 18, 3, "Chelmsford"});
    ExpectFixture(c.Fixtures[1][71], {"GLO", "YOR", 17, 8, "Leeds"});

    // Reuses the record, so the reference c must not be read for the championship after this call.
    p = Start(TT_NATIONAL_LEAGUE, 45);
    const S_CountyLeaguePart& l = p->NationalLeague;
    for (int d = 0; d < 2; ++d) {
        ExpectSoundList(l.Fixtures[d], kCountyDivisionFixtures, 1, 45);
        ExpectDoubleRound(l.Fixtures[d], l.Teams[d]);
        ExpectDateOrder(l.Fixtures[d], kCountyDivisionFixtures);
    }
    EXPECT_EQ(l.Teams[0][0], static_cast<uint32_t>(TEAM_YORKSHIRE));
    ExpectFixture(l.Fixtures[0][0], {"SUR", "ESX", 27, 3, "Chelmsford"});
    ExpectFixture(l.Fixtures[1][71], {"SOM", "SUS", 21, 8, "Hove"});
}

TEST_F(SetupTest, CountyKnockoutCup)
{
    CRICKETTOURNAMENT* p = Start(TT_COUNTY_KNOCKOUT, 50);
    EXPECT_EQ(p->SubType, TST_PRELIMINARY);
    S_CountyKnockoutPart& s = p->CountyKnockout;
    ExpectSoundList(s.Preliminary, 2, 1, 50);
    // Placeholders are allowed because the eighth tie waits for the two preliminary winners.
    ExpectSoundList(s.FirstRound, 8, 1, 50, true);
    ExpectFixture(s.Preliminary[0], {"NOR", "MDX", 7, 4, "Northampton"});
    ExpectFixture(s.Preliminary[1], {"HAM", "SUS", 7, 4, "Southampton"});
    // The last row names Northamptonshire twice: that is the undrawn tie, dated and given a ground
    // before its teams are known.
    const Expect kFirstRound[8] = {
        {"LEI", "NOT", 28, 4, "Leicester"}, {"DUR", "LAN", 28, 4, "Chester le Street"},
        {"SOM", "SUR", 28, 4, "Taunton"},   {"KNT", "GLO", 28, 4, "Canterbury"},
        {"WOR", "YOR", 28, 4, "Worcester"}, {"WAR", "ESX", 28, 4, "Birmingham"},
        {"GLA", "DBY", 28, 4, "Cardiff"},   {"NOR", "NOR", 28, 4, "Northampton"},
    };
    for (int i = 0; i < 8; ++i)
        ExpectFixture(s.FirstRound[i], kFirstRound[i]);
    std::set<uint32_t> auTeams(s.Teams, s.Teams + kCountyKnockoutTeams);
    // Seven drawn ties bring 14 counties and the two preliminary ties bring 4, which makes the 18.
    EXPECT_EQ(auTeams.size(), 18u);

    // The undrawn tie keeps both teams alike until the preliminary round is decided.
    GENERICMATCH* ps = TournamentNextUnplayedGame(p);
    ASSERT_EQ(ps, &s.Preliminary[0]);
    // Enters a result by hand. The winner and the played flag are both needed: the flag makes the
    // search move on, and the winner is what fills the draw.
    ps->Winner = ps->TeamB;
    ps->Info |= GENERICMATCH_INFO_PLAYED;
    EXPECT_EQ(TournamentNextUnplayedGame(p), &s.Preliminary[1]);
    // One decided preliminary tie is not enough; the placeholder stays until both winners are
    // known.
    EXPECT_EQ(s.FirstRound[7].TeamA, s.FirstRound[7].TeamB);
    s.Preliminary[1].Winner = s.Preliminary[1].TeamA;
    s.Preliminary[1].Info |= GENERICMATCH_INFO_PLAYED;
    // This call matters beyond its answer: by the time it returns, the eighth tie has been filled.
    // The first preliminary winner, Middlesex, becomes TeamA and the second, Hampshire, TeamB, so
    // the two checks below have to come after it.
    EXPECT_EQ(TournamentNextUnplayedGame(p), &s.FirstRound[0]);
    EXPECT_EQ(s.FirstRound[7].TeamA, Code("MDX"));
    EXPECT_EQ(s.FirstRound[7].TeamB, Code("HAM"));
}

// The English season: its three competitions in their sub-records; a 45-over league plays
// its knockout cup over 50 overs, 10 or 20 overs stay.
TEST_F(SetupTest, EnglishSeasonHoldsItsThreeCompetitions)
{
    for (int iOvers : {45, 10, 20}) {
        SCOPED_TRACE(iOvers);
        CRICKETTOURNAMENT* p = Start(TT_ENGLISH_COUNTY_SEASON, iOvers);
        EXPECT_EQ(p->eType, TT_ENGLISH_COUNTY_SEASON);
        S_EnglishSeasonPart& s = p->EnglishSeason;
        EXPECT_EQ(s.League.sHead.eType, TT_NATIONAL_LEAGUE);
        EXPECT_EQ(s.Championship.sHead.eType, TT_COUNTY_CHAMPIONSHIP);
        EXPECT_EQ(s.Knockout.sHead.eType, TT_COUNTY_KNOCKOUT);
        EXPECT_EQ(s.Knockout.sHead.SubType, TST_PRELIMINARY);
        EXPECT_EQ(s.League.sPart.Fixtures[0][0].Overs, iOvers);
        // 45 overs become 50 in the cup, while 10 and 20 pass through unchanged.
        EXPECT_EQ(s.Knockout.sPart.Preliminary[0].Overs, iOvers == 45 ? 50 : iOvers);
        EXPECT_EQ(s.Knockout.sPart.FirstRound[6].Overs, iOvers == 45 ? 50 : iOvers);
        // The championship ignores the overs of the season and keeps -1.
        EXPECT_EQ(s.Championship.sPart.Fixtures[1][3].Overs, -1);
        EXPECT_EQ(s.Championship.sPart.Fixtures[1][3].Format, 4);
        // The first fixture of the season: the championship's of 18 April.
        GENERICMATCH* psFirst = TournamentNextUnplayedGame(p);
        // The championship's 18 April comes before the league's 27 April and the cup's 7 May, so
        // the search has to compare dates across the three sub-records.
        EXPECT_EQ(psFirst, &s.Championship.sPart.Fixtures[0][0]);
        // The current head follows the competition that the next game belongs to, so it is checked
        // after the search.
        EXPECT_EQ(s.CurrentHead.eType, TT_COUNTY_CHAMPIONSHIP);
    }
}

TEST_F(SetupTest, StateCompetitionsOverTwoYears)
{
    const char* kStates[6] = {"QLD", "VIC", "TAS", "NSW", "WAU", "SAU"};
    CRICKETTOURNAMENT* p = Start(TT_STATE_SHIELD, 50);
    EXPECT_EQ(p->SubType, TST_FIRSTROUND);
    const S_StateLeaguePart& s = p->StateShield;
    ExpectSoundList(s.League, kStateLeagueFixtures, 4, -1);
    ExpectDateOrder(s.League, kStateLeagueFixtures);
    // The codes are in the order of the team list, and the standings have to follow the same
    // order.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(s.Teams[i], static_cast<uint32_t>(Code(kStates[i])));
        EXPECT_EQ(s.Standings[i].Team, s.Teams[i]);
    }
    ExpectFixture(s.League[0], {"VIC", "QLD", 2, 10, "Brisbane"});
    ExpectFixture(s.League[29], {"SAU", "WAU", 4, 2, "Perth"});
    // The season crosses the new year. A fixture of 2 November has month 10 and group 0, one of 4
    // March has month 2 and group 1; month 6 is just a dividing line between the two halves.
    for (const GENERICMATCH& f : s.League)
        EXPECT_EQ(Group(f), Month(f) < 6 ? 1 : 0);

    p = Start(TT_STATE_ONE_DAY_CUP, 50);
    S_StateLeaguePart& c = p->StateOneDayCup;
    ExpectSoundList(c.League, kStateLeagueFixtures, 1, 50);
    ExpectDateOrder(c.League, kStateLeagueFixtures);
    ExpectFixture(c.League[13], {"VIC", "WAU", 18, 11, "Perth"});
    ExpectFixture(c.League[14], {"VIC", "TAS", 4, 0, "Hobart"});
    // 4 January of year 1 sorts after 18 December of year 0.
    EXPECT_EQ(GenericMatchEarlier(&c.League[13], &c.League[14]), &c.League[13]);
    // The year changes between indexes 13 and 14. By month alone January would sort before
    // December, so the comparison above depends on these groups.
    EXPECT_EQ(Group(c.League[13]), 0);
    EXPECT_EQ(Group(c.League[14]), 1);
}

TEST_F(SetupTest, AustralianSeasonHoldsBoth)
{
    CRICKETTOURNAMENT* p = Start(TT_AUSTRALIAN_STATE_SEASON, 50);
    S_AustralianSeasonPart& s = p->AustralianSeason;
    EXPECT_EQ(p->eType, TT_AUSTRALIAN_STATE_SEASON);
    EXPECT_EQ(s.OneDayCup.sHead.eType, TT_STATE_ONE_DAY_CUP);
    EXPECT_EQ(s.Shield.sHead.eType, TT_STATE_SHIELD);
    // One season, two rules for overs: the cup takes the 50 and the shield keeps -1.
    EXPECT_EQ(s.OneDayCup.sPart.League[0].Overs, 50);
    EXPECT_EQ(s.Shield.sPart.League[0].Overs, -1);
    // The cup opens the season on 24 October.
    EXPECT_EQ(TournamentNextUnplayedGame(p), &s.OneDayCup.sPart.League[0]);
    // Set by the search on the line before, to the competition of the game it found.
    EXPECT_EQ(s.CurrentHead.eType, TT_STATE_ONE_DAY_CUP);
}

// Every real-schedule competition plays to its end, its fixtures each answered once.
TEST_F(SetupTest, EveryRealScheduleIsPlayedToItsEnd)
{
    // The same seed block as before but with region 3; it does not alter the number of games.
    static const uint32_t kSeeds[9] = {TEAM_AUSTRALIA, TEAM_SOUTH_AFRICA, TEAM_PAKISTAN, TEAM_INDIA,
                                       TEAM_SRI_LANKA, TEAM_NEW_ZEALAND, TEAM_ENGLAND, TEAM_WEST_INDIES, 3};
    struct Case {
        uint32_t eType;
        TOURNAMENTPARAM iParameter;
        size_t uFixtures;
    };
    // The counts follow from the stages. A knockout of eight has 4 + 2 + 1 = 7 games, the county
    // cup 2 + 8 + 4 + 2 + 1 = 17 and a state competition 30 league games and a final. The 5 of the
    // Test series relies on the match set-up not holding another count; TestSeriesOfOneToSixTests
    // ends by switching it away.
    const Case kCases[] = {
        {TT_WORLD_CHAMPIONSHIP, 0, 42 + 9 + 2 + 1},
        {TT_TEST_SERIES, TEAM_ENGLAND, 5},
        {TT_INTERNATIONAL_KNOCKOUT, TournamentParameterOf(kSeeds), 7},
        {TT_TEST_CHAMPIONSHIP, 0, 245},
        {TT_COUNTY_CHAMPIONSHIP, 0, 144},
        {TT_NATIONAL_LEAGUE, 0, 144},
        {TT_COUNTY_KNOCKOUT, 0, 17},
        {TT_ENGLISH_COUNTY_SEASON, 0, 144 + 144 + 17},
        {TT_STATE_SHIELD, 0, 31},
        {TT_STATE_ONE_DAY_CUP, 0, 31},
        {TT_AUSTRALIAN_STATE_SEASON, 0, 62},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(TournamentGetName(c.eType));
        CRICKETTOURNAMENT* p = Start(c.eType, 50, c.iParameter);
        // Plays game after game with CompetitionHomeWins deciding, and keeps the fixtures in sPlay
        // for the checks that follow.
        const CompetitionPlay sPlay = PlayCompetition(p, CompetitionHomeWins);
        EXPECT_TRUE(sPlay.bFinished);
        EXPECT_EQ(sPlay.apsFixtures.size(), c.uFixtures);
        // Fixtures are told apart by address, so a slot played twice would make this set smaller
        // than the list.
        EXPECT_EQ(std::set<GENERICMATCH*>(sPlay.apsFixtures.begin(), sPlay.apsFixtures.end()).size(), c.uFixtures);
    }
}

// ---------------------------------------------------------------------------------------
// Tours
// ---------------------------------------------------------------------------------------

// Every tour's calendar resolves, starts at its stage and plays to its end.
TEST_F(SetupTest, EveryTourIsSetUpAndPlayedToItsEnd)
{
    // The stage a tour must start in and the fewest games it must have when played out.
    struct Case {
        uint32_t eType;
        uint32_t eStage;
        size_t uFixtures;
    };
    // The one-day tour and the sub-continent tour begin with a preliminary stage, the others in
    // the first round.
    const Case kCases[] = {
        {TT_AUSTRALIA_LONG_TOUR, TST_FIRSTROUND, 27},       {TT_AUSTRALIA_SHORT_TOUR, TST_FIRSTROUND, 20},
        {TT_CARIBBEAN_TOUR, TST_FIRSTROUND, 17},            {TT_ENGLAND_LONG_TOUR, TST_FIRSTROUND, 26},
        {TT_ENGLAND_SHORT_TOUR, TST_FIRSTROUND, 16},        {TT_FULL_ASHES_AUSTRALIA_TOUR, TST_FIRSTROUND, 22},
        {TT_FULL_ASHES_ENGLAND_TOUR, TST_FIRSTROUND, 23},   {TT_ODI_TOUR, TST_PRELIMINARY, 27},
        {TT_SOUTH_AFRICA_TOUR, TST_FIRSTROUND, 19},         {TT_SUB_CONTINENT_TOUR, TST_PRELIMINARY, 27},
        {TT_NEW_ZEALAND_ZIMBABWE_TOUR, TST_FIRSTROUND, 15},
    };
    LogCapture sLog;
    for (const Case& c : kCases) {
        SCOPED_TRACE(TournamentGetName(c.eType));
        sLog.Take();
        // The sub-continent tour is India's home; anyone else tours.
        CRICKETTOURNAMENT* p = Start(c.eType, 40, c.eType == TT_SUB_CONTINENT_TOUR ? TEAM_ENGLAND : TEAM_INDIA);
        for (const std::string& s : sLog.Take()) {
            EXPECT_EQ(s.find("Calendar fault"), std::string::npos) << s;
            EXPECT_EQ(s.find("No team has the code"), std::string::npos) << s;
        }
        EXPECT_EQ(p->eMode, TM_DEFAULT);
        EXPECT_EQ(p->SubType, c.eStage);
        const CompetitionPlay sPlay = PlayCompetition(p, CompetitionHomeWins);
        EXPECT_TRUE(sPlay.bFinished);
        // A lower bound, where the competitions above are held to an exact count.
        EXPECT_GE(sPlay.apsFixtures.size(), c.uFixtures);
        // These checks run after the play-through, so they also cover ties whose teams were
        // settled on the way; a placeholder still holding one team twice would show up here.
        for (const GENERICMATCH* ps : sPlay.apsFixtures) {
            EXPECT_NE(ps->TeamA, ps->TeamB);
            EXPECT_LT(ps->TeamA, kTeamCount);
            EXPECT_LT(ps->TeamB, kTeamCount);
            EXPECT_FALSE(StadiumIsHeaderRow(Venue(*ps)));
            // One-day fixtures carry the tour screen's overs, longer ones none.
            EXPECT_EQ(ps->Overs, ps->Format == 1 ? 40 : -1);
        }
    }
}

TEST_F(SetupTest, AustraliaLongTourFromCairnsToPerth)
{
    CRICKETTOURNAMENT* p = Start(TT_AUSTRALIA_LONG_TOUR, 50, TEAM_INDIA);
    const S_AustraliaLongTourPart& s = p->AustraliaLongTour;
    // The touring side is the parameter; the other nations follow from it.
    EXPECT_EQ(s.TouringTeam, static_cast<uint32_t>(TEAM_INDIA));
    ExpectFixture(s.StageOne[0], {"IND", "QLD", 22, 9, "Cairns"});
    EXPECT_EQ(s.StageOne[0].Format, 4);
    EXPECT_EQ(s.StageOne[0].Overs, -1);
    ExpectFixture(s.StageTwo[11], {"AUS", "SAF", 22, 0, "Perth"});
    EXPECT_EQ(s.StageTwo[11].Format, 1);
    EXPECT_EQ(s.StageTwo[11].Overs, 50);
    // The third nation stands in row 2, and the rows after it hold kTeamNone because just three
    // sides share this table.
    EXPECT_EQ(s.Standings[2].Team, static_cast<uint32_t>(TEAM_SOUTH_AFRICA));
    for (int i = 3; i < 9; ++i)
        EXPECT_EQ(s.Standings[i].Team, static_cast<uint32_t>(kTeamNone));
    // South Africa touring: Sri Lanka is the third nation.
    p = Start(TT_AUSTRALIA_LONG_TOUR, 50, TEAM_SOUTH_AFRICA);
    // South Africa cannot be both the tourist and the third nation, so the place goes to another
    // side, in the team list as well as in the fixtures.
    EXPECT_EQ(p->AustraliaLongTour.Teams[8], static_cast<uint32_t>(TEAM_SRI_LANKA));
    ExpectFixture(p->AustraliaLongTour.StageTwo[11], {"AUS", "SRL", 22, 0, "Perth"});
}

// In the full ashes tour of Australia only the third nation changes with the draw.
TEST_F(SetupTest, TheAshesTourOfAustraliaDrawsItsThirdNation)
{
    // From the third nation drawn to the bytes of the tour's part of the record, with that nation
    // blanked out.
    std::map<int, std::vector<uint8_t>> aThirds;
    // Stops as soon as four nations have turned up, and gives up after seed 39 so that the loop
    // ends even if one does not come.
    for (uint32_t uSeed = 1; uSeed < 40 && aThirds.size() < 4; ++uSeed) {
        // Seeding before each set-up makes the draw repeatable, so a failure can be reproduced
        // from its seed.
        RpRandomSeedMT(uSeed);
        CRICKETTOURNAMENT* p = Start(TT_FULL_ASHES_AUSTRALIA_TOUR, 50);
        const S_FullAshesAustraliaTourPart& s = p->FullAshesAustraliaTour;
        const int iThird = static_cast<int>(s.Teams[9]);
        // Put the third nation back to one value: the rest must be the same bytes every time.
        auto q = std::make_unique<CRICKETTOURNAMENT>(*p);
        // The blanking is done on a copy, which leaves the record itself as the set-up wrote it.
        S_FullAshesAustraliaTourPart& t = q->FullAshesAustraliaTour;
        t.Teams[9] = 0;
        t.Standings[2].Team = 0;
        // The first six fixtures of the second stage are the ones cleared of the drawn nation. If
        // it stood elsewhere in the part, the bytes would differ between draws and the last loop
        // would fail.
        for (GENERICMATCH* ps : {t.StageTwo + 0, t.StageTwo + 1, t.StageTwo + 2, t.StageTwo + 3, t.StageTwo + 4, t.StageTwo + 5}) {
            if (ps->TeamA == iThird)
                ps->TeamA = 0;
            if (ps->TeamB == iThird)
                ps->TeamB = 0;
        }
        // Comparing raw bytes covers fields that no single check names, such as dates, grounds and
        // overs.
        const uint8_t* pu = reinterpret_cast<const uint8_t*>(&t);
        aThirds[iThird] = std::vector<uint8_t>(pu, pu + sizeof(t));
    }
    // Stops here if fewer than four nations came up, because comparing the entries of fewer draws
    // would prove less than the test states.
    ASSERT_EQ(aThirds.size(), 4u);
    // A map counts a key as 0 or 1, so the sum is 4 only if all four named nations were drawn.
    EXPECT_EQ(aThirds.count(TEAM_SRI_LANKA) + aThirds.count(TEAM_ZIMBABWE) + aThirds.count(TEAM_PAKISTAN) +
                  aThirds.count(TEAM_NEW_ZEALAND),
              4u);
    for (const auto& a : aThirds)
        EXPECT_EQ(a.second, aThirds.begin()->second);
}

// With New Zealand on the odi tour the team list names each side once, later repeats holding
// team 3; the fixtures keep the real teams.
TEST_F(SetupTest, TheOdiTourListsEachSideOnce)
{
    CRICKETTOURNAMENT* p = Start(TT_ODI_TOUR, 50, TEAM_NEW_ZEALAND);
    const S_OdiTourPart& s = p->OdiTour;
    // Canada at indexes 5 and 7 is the filler for a repeated side, not a team of the tour at those
    // places.
    const uint32_t kTeams[10] = {TEAM_NEW_ZEALAND, TEAM_PAKISTAN, TEAM_SRI_LANKA, TEAM_SOUTH_AFRICA, TEAM_INDIA,
                                 TEAM_CANADA,      TEAM_ENGLAND,  TEAM_CANADA,    TEAM_ZIMBABWE,     TEAM_BANGLADESH};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(s.Teams[i], kTeams[i]) << i;
    ExpectFixture(s.SeriesTwo[3], {"NZL", "PAK", 14, 11, "Sharjah"});
    ExpectFixture(s.SeriesThree[1], {"NZL", "SAF", 23, 0, "Johannesburg"});
    // The standings name the real third side of the series, untouched by the filler of the team
    // list.
    EXPECT_EQ(s.StandingsTwo[2].Team, static_cast<uint32_t>(TEAM_PAKISTAN));
    // An unused row reads kTeamNone, not the filler.
    EXPECT_EQ(s.StandingsThree[3].Team, static_cast<uint32_t>(kTeamNone));
    // The substitutes: Pakistan touring plays the West Indies in Pakistan and Sri Lanka in Sharjah.
    p = Start(TT_ODI_TOUR, 50, TEAM_PAKISTAN);
    EXPECT_EQ(p->OdiTour.StandingsOne[1].Team, static_cast<uint32_t>(TEAM_WEST_INDIES));
    EXPECT_EQ(p->OdiTour.StandingsTwo[2].Team, static_cast<uint32_t>(TEAM_SRI_LANKA));
}

// ---------------------------------------------------------------------------------------
// Custom set-ups
// ---------------------------------------------------------------------------------------

TEST_F(SetupTest, CustomWorldChampionshipDrawsAndCyclesItsGrounds)
{
    // The parameter of the custom set-up is the host region. The overs are the last argument here,
    // unlike in Start.
    InitTournament(TT_WORLD_CHAMPIONSHIP, TM_CUSTOM, m_p.get(), 5, 50);
    const S_WorldCupPart& s = m_p->WorldCup;
    // Custom was asked for, but the record ends in default mode; the Test championship does the
    // reverse.
    EXPECT_EQ(m_p->eMode, TM_DEFAULT);
    EXPECT_EQ(s.HostRegion, 5u);
    // Ten nations for the first five places of the two groups, 2 x 5 = 10, so no leading nation is
    // left out.
    const std::set<int> aiLeading = {TEAM_AUSTRALIA, TEAM_ENGLAND, TEAM_PAKISTAN, TEAM_INDIA, TEAM_ZIMBABWE,
                                     TEAM_SOUTH_AFRICA, TEAM_SRI_LANKA, TEAM_WEST_INDIES, TEAM_NEW_ZEALAND, TEAM_KENYA};
    std::set<uint32_t> auAll;
    for (int g = 0; g < 2; ++g)
        for (int k = 0; k < 7; ++k) {
            auAll.insert(s.Teams[g][k]);
            // Positions 0 to 4 must be leading nations and positions 5 and 6 must not, whichever
            // group they were drawn into.
            EXPECT_EQ(aiLeading.count(static_cast<int>(s.Teams[g][k])), k < 5 ? 1u : 0u);
            EXPECT_EQ(s.GroupStandings[g][k].Team, s.Teams[g][k]);
        }
    // Fourteen different teams in fourteen places, so no team is drawn twice or into both groups.
    EXPECT_EQ(auAll.size(), 14u);
    // Fixture k of the table at ground k mod 5 of the West Indies: the sixth (group B's
    // fourth) at Saint John's again.
    EXPECT_EQ(Venue(s.GroupFixtures[1][3]), Ground("Saint John's"));
    EXPECT_EQ(Venue(s.GroupFixtures[1][0]), Ground("Saint John's"));
    EXPECT_EQ(Venue(s.GroupFixtures[1][1]), Ground("Bridgetown"));
    // The dates remain those of the real schedule, which also opens group B on the 9th.
    EXPECT_EQ(Day(s.GroupFixtures[1][0]), 9);
    // The drawn teams take the positions of the real schedule: its opening match has South Africa,
    // first in group B, as TeamA.
    EXPECT_EQ(s.GroupFixtures[1][0].TeamA, static_cast<int>(s.Teams[1][0]));
}

TEST_F(SetupTest, CustomWorldSeriesOfTwoAndFourNations)
{
    // Five places for nations, where -1 marks an empty one. The gap before India is deliberate:
    // places need not be filled from the front.
    const uint32_t kTwo[5] = {TEAM_AUSTRALIA, static_cast<uint32_t>(-1), TEAM_INDIA, static_cast<uint32_t>(-1),
                              static_cast<uint32_t>(-1)};
    InitTournament(TT_WORLD_SERIES, TM_CUSTOM, m_p.get(), TournamentParameterOf(kTwo), 50);
    S_WorldSeriesPart& s = m_p->WorldSeries;
    // Two nations need no league, so the series starts at the finals.
    EXPECT_EQ(m_p->SubType, TST_FINALS);
    const int kDays[3] = {23, 25, 27};
    for (int i = 0; i < 3; ++i) {
        // Australia is the second side in all three finals, although it comes first in the block.
        EXPECT_EQ(s.Finals[i].TeamB, TEAM_AUSTRALIA);
        EXPECT_EQ(s.Finals[i].TeamA, TEAM_INDIA);
        EXPECT_EQ(Day(s.Finals[i]), kDays[i]);
        EXPECT_EQ(Month(s.Finals[i]), 0);
    }
    // India stood third in the block but is not third in the list, so the empty places are not
    // carried over as gaps.
    EXPECT_EQ(s.Teams[2], static_cast<uint32_t>(kTeamNone));

    const uint32_t kFour[5] = {TEAM_AUSTRALIA, TEAM_ENGLAND, TEAM_INDIA, TEAM_PAKISTAN, static_cast<uint32_t>(-1)};
    // Runs on the same record, so the reference s now shows the series of four.
    InitTournament(TT_WORLD_SERIES, TM_CUSTOM, m_p.get(), TournamentParameterOf(kFour), 50);
    EXPECT_EQ(m_p->SubType, TST_FIRSTROUND);
    std::map<std::pair<int, int>, int> aiPairs;
    for (int k = 0; k < 12; ++k) {
        // Four nations form 6 pairs and meet twice, which gives the 12 league games on 1 to 12
        // January.
        const GENERICMATCH& f = s.League[k];
        EXPECT_EQ(Day(f), k + 1);
        EXPECT_EQ(Month(f), 0);
        EXPECT_EQ(f.Info & GENERICMATCH_INFO_PLAYED, 0u);
        // Australia may appear just as the second side, the home side at these grounds.
        EXPECT_NE(f.TeamA, TEAM_AUSTRALIA);
        const std::set<int> aiGrounds = {1, 2, 6, 8, 9, 10};
        EXPECT_EQ(aiGrounds.count(Venue(f)), 1u) << Venue(f);
        // Sorted pairs count both meetings together, so a value of 2 does not depend on which side
        // was named first.
        ++aiPairs[{std::min(f.TeamA, f.TeamB), std::max(f.TeamA, f.TeamB)}];
    }
    EXPECT_EQ(aiPairs.size(), 6u);
    for (const auto& a : aiPairs)
        EXPECT_EQ(a.second, 2);
    // The slots past the twelfth are marked as played and hold no teams. The mark keeps the search
    // for the next game from stopping at an empty slot.
    for (int k = 12; k < 20; ++k) {
        EXPECT_NE(s.League[k].Info & GENERICMATCH_INFO_PLAYED, 0u);
        EXPECT_EQ(s.League[k].TeamA, kTeamNone);
        EXPECT_EQ(s.League[k].TeamB, kTeamNone);
    }
    const CompetitionPlay sPlay = PlayCompetition(m_p.get(), CompetitionHomeWins);
    EXPECT_TRUE(sPlay.bFinished);
    // Twelve league games and three finals.
    EXPECT_EQ(sPlay.apsFixtures.size(), 15u);
}

TEST_F(SetupTest, CustomSharjahSeriesAndTheGroundsOfTheWorldSeries)
{
    // Four teams followed by one more word, which decides the month: 8 gives March and 3 gives
    // May.
    uint32_t auBlock[5] = {TEAM_PAKISTAN, TEAM_INDIA, TEAM_SRI_LANKA, TEAM_ENGLAND, 8};
    InitTournament(TT_SHARJAH, TM_DEFAULT, m_p.get(), TournamentParameterOf(auBlock), 50);
    EXPECT_EQ(m_p->eMode, TM_CUSTOM);
    // Positions counted from 1, hence the - 1 below: the first pair is Pakistan against India. The
    // six pairs are a single round of four teams.
    const int kPairs[6][2] = {{1, 2}, {3, 4}, {2, 4}, {3, 1}, {3, 2}, {1, 4}};
    for (int k = 0; k < 6; ++k) {
        const GENERICMATCH& f = m_p->Sharjah.League[k];
        EXPECT_EQ(f.TeamA, static_cast<int>(auBlock[kPairs[k][0] - 1]));
        EXPECT_EQ(f.TeamB, static_cast<int>(auBlock[kPairs[k][1] - 1]));
        // One game a day, 18 to 23 March.
        EXPECT_EQ(Day(f), 18 + k);
        EXPECT_EQ(Month(f), 2);
        EXPECT_EQ(Venue(f), Ground("Sharjah"));
    }
    // The block is changed in place and passed again, so the month below has to come from a fresh
    // reading of it.
    auBlock[4] = 3;
    InitTournament(TT_SHARJAH, TM_DEFAULT, m_p.get(), TournamentParameterOf(auBlock), 50);
    EXPECT_EQ(Month(m_p->Sharjah.League[0]), 4);

    std::map<int, int> aiSeen;
    // With six grounds an even pick gives about 500 hits per ground, so the floor of 300 tolerates
    // chance but not a ground that is rarely chosen.
    for (int i = 0; i < 3000; ++i)
        ++aiSeen[WorldSeriesPickVenue(0, 11)];
    // Has to come before the loop, because indexing the map adds an entry for a ground that was
    // not seen.
    EXPECT_EQ(aiSeen.size(), 6u);
    for (int iGround : {1, 2, 6, 8, 9, 10})
        EXPECT_GT(aiSeen[iGround], 300) << iGround;

    // Eighteen pairs of key and value side by side: keys 100 to 117, values 0, 1, 2 in turn. Key
    // 105 is pair 5 and so holds 5 % 3 = 2.
    uint32_t auPairs[36] = {};
    for (int i = 0; i < 18; ++i) {
        auPairs[2 * i] = static_cast<uint32_t>(100 + i);
        auPairs[2 * i + 1] = static_cast<uint32_t>(i % 3);
    }
    // The pair it overrides holds 17 % 3 = 2, while the first pair of key 101 holds 1, so the two
    // answers can be told apart.
    auPairs[2 * 17] = 101;   // a second pair of key 101: the first is answered
    EXPECT_EQ(TournamentPairLookup(auPairs, 101), 1u);
    EXPECT_EQ(TournamentPairLookup(auPairs, 105), 2u);
    // An unknown key gives 0, the same answer as a key whose value is 0; a caller cannot
    // distinguish them.
    EXPECT_EQ(TournamentPairLookup(auPairs, 7), 0u);
    EXPECT_EQ(TournamentPairLookup(nullptr, 7), 0u);
}

TEST_F(SetupTest, CustomCountyCompetitionsShuffleOrDraw)
{
    const std::set<uint32_t> auDivision1 = {TEAM_SUSSEX, TEAM_MIDDLESEX, TEAM_KENT, TEAM_SURREY, TEAM_LEICESTERSHIRE,
                                            TEAM_LANCASHIRE, TEAM_NOTTINGHAMSHIRE, TEAM_WARWICKSHIRE, TEAM_ESSEX};
    InitTournament(TT_COUNTY_CHAMPIONSHIP, TM_CUSTOM, m_p.get(), 0, 50);
    const S_CountyLeaguePart& c = m_p->CountyChampionship;
    EXPECT_EQ(m_p->eMode, TM_CUSTOM);
    // Compared as a set, because with argument 0 the nine counties stay in their division but may
    // stand in a different order.
    EXPECT_EQ(std::set<uint32_t>(c.Teams[0], c.Teams[0] + 9), auDivision1);
    for (int d = 0; d < 2; ++d) {
        ExpectSoundList(c.Fixtures[d], kCountyDivisionFixtures, 4, -1);
        ExpectDoubleRound(c.Fixtures[d], c.Teams[d]);
    }
    // Position 2 v position 7 on 23 April in division 1 (its sixth fixture).
    EXPECT_EQ(c.Fixtures[0][5].TeamA, static_cast<int>(c.Teams[0][1]));
    EXPECT_EQ(c.Fixtures[0][5].TeamB, static_cast<int>(c.Teams[0][6]));

    InitTournament(TT_NATIONAL_LEAGUE, TM_CUSTOM, m_p.get(), 1, 20);
    const S_CountyLeaguePart& l = m_p->NationalLeague;
    std::set<uint32_t> auAll;
    for (int d = 0; d < 2; ++d) {
        // Collects both divisions in one set, so 18 members mean that no county was drawn twice,
        // within a division or across the two.
        auAll.insert(l.Teams[d], l.Teams[d] + 9);
        ExpectSoundList(l.Fixtures[d], kCountyDivisionFixtures, 1, 20);
        ExpectDoubleRound(l.Fixtures[d], l.Teams[d]);
    }
    EXPECT_EQ(auAll.size(), 18u);

    InitTournament(TT_COUNTY_KNOCKOUT, TM_CUSTOM, m_p.get(), 0, 50);
    const S_CountyKnockoutPart& k = m_p->CountyKnockout;
    EXPECT_EQ(m_p->SubType, TST_PRELIMINARY);
    EXPECT_EQ(std::set<uint32_t>(k.Teams, k.Teams + 18).size(), 18u);
    EXPECT_EQ(k.FirstRound[7].TeamA, k.FirstRound[7].TeamB);
    // The last two positions of the draw form the second preliminary tie, played at the ground of
    // its second side.
    EXPECT_EQ(k.Preliminary[1].TeamA, static_cast<int>(k.Teams[16]));
    EXPECT_EQ(Venue(k.Preliminary[1]), StadiumGetHomeOfTeam(static_cast<int>(k.Teams[17])));

    InitTournament(TT_ENGLISH_COUNTY_SEASON, TM_CUSTOM, m_p.get(), 1, 45);
    EXPECT_EQ(m_p->EnglishSeason.League.sPart.Fixtures[0][0].Overs, 45);
    // The rule of the default season holds for the custom one: a 45-over league goes with a
    // 50-over cup.
    EXPECT_EQ(m_p->EnglishSeason.Knockout.sPart.FirstRound[0].Overs, 50);
    EXPECT_EQ(m_p->EnglishSeason.Championship.sPart.Fixtures[0][0].Overs, -1);
}

TEST_F(SetupTest, CustomStateCompetitionsShareOneDraw)
{
    InitTournament(TT_AUSTRALIAN_STATE_SEASON, TM_CUSTOM, m_p.get(), 0, 50);
    const S_AustralianSeasonPart& s = m_p->AustralianSeason;
    // The lists must agree position by position, not merely hold the same states, since one draw
    // serves both competitions.
    EXPECT_EQ(memcmp(s.Shield.sPart.Teams, s.OneDayCup.sPart.Teams, sizeof(s.Shield.sPart.Teams)), 0);
    EXPECT_EQ(std::set<uint32_t>(s.Shield.sPart.Teams, s.Shield.sPart.Teams + 6).size(), 6u);
    ExpectSoundList(s.Shield.sPart.League, 30, 4, -1);
    ExpectSoundList(s.OneDayCup.sPart.League, 30, 1, 50);
    // The year still changes at index 14, as in the real calendar.
    EXPECT_EQ(Group(s.OneDayCup.sPart.League[14]), 1);
    EXPECT_EQ(Group(s.OneDayCup.sPart.League[13]), 0);
    const CompetitionPlay sPlay = PlayCompetition(m_p.get(), CompetitionHomeWins);
    EXPECT_TRUE(sPlay.bFinished);
    EXPECT_EQ(sPlay.apsFixtures.size(), 62u);
}

// ---------------------------------------------------------------------------------------
// New seasons
// ---------------------------------------------------------------------------------------

TEST_F(SetupTest, ANewSeasonPromotesRelegatesAndKeepsItsHumans)
{
    LogCapture sLog;
    for (uint32_t eType : {uint32_t(TT_COUNTY_CHAMPIONSHIP), uint32_t(TT_NATIONAL_LEAGUE)}) {
        SCOPED_TRACE(TournamentGetName(eType));
        InitTournament(eType, TM_DEFAULT, m_p.get(), 0, 50);
        // The championship's part is read for both types. This works because the national league
        // uses the same structure in the same place of the record.
        S_CountyLeaguePart& s = m_p->CountyChampionship;
        // A finished table: its rows in their list order, a human county seventh in division 1.
        PlayCompetition(m_p.get(), CompetitionHomeWins);
        // Read before the new season starts, because s refers to the live record and the set-up
        // rewrites these rows.
        const uint32_t uSeventh = s.Standings[0][6].Team, uWinner2 = s.Standings[1][0].Team;
        TournamentSetHuman(m_p.get(), static_cast<int>(uSeventh));
        // A leftover planted after the play-through, so that the zero points checked below prove
        // the table was cleared.
        s.Standings[0][2].Points = 99;
        sLog.Take();
        InitTournament(eType, TM_NEW_SEASON, m_p.get(), 0, 50);
        EXPECT_EQ(m_p->eMode, TM_CUSTOM);
        EXPECT_EQ(m_p->SubType, TST_NONE);
        // Seventh in division 1 drops to first place in division 2, and the winner of division 2
        // takes over the seventh place.
        EXPECT_EQ(s.Teams[1][0], uSeventh);
        EXPECT_EQ(s.Teams[0][6], uWinner2);
        // The human flag travels with the county to its new division and position; left behind, it
        // would mark another county.
        EXPECT_EQ(s.Human[1][0], 1u);
        EXPECT_EQ(TournamentIsHuman(m_p.get(), static_cast<int>(uSeventh)), 1u);
        EXPECT_TRUE(sLog.Saw((std::string(TeamGetById(static_cast<int>(uSeventh))->m_pszName) + " is Human").c_str()));
        for (int d = 0; d < 2; ++d)
            for (int k = 0; k < 9; ++k) {
                EXPECT_EQ(s.Standings[d][k].Team, s.Teams[d][k]);
                EXPECT_EQ(s.Standings[d][k].Points, 0);
                EXPECT_EQ(s.Standings[d][k].Played, 0u);
            }
        for (int d = 0; d < 2; ++d) {
            ExpectSoundList(s.Fixtures[d], kCountyDivisionFixtures, eType == TT_NATIONAL_LEAGUE ? 1 : 4,
                            eType == TT_NATIONAL_LEAGUE ? 50 : -1);
            ExpectDoubleRound(s.Fixtures[d], s.Teams[d]);
        }
        // An unfinished season: the current table decides.
        const uint32_t uEighth = s.Standings[0][7].Team;
        InitTournament(eType, TM_NEW_SEASON, m_p.get(), 0, 50);
        EXPECT_EQ(s.Teams[1][1], uEighth);
    }
}

TEST_F(SetupTest, ANewEnglishSeason)
{
    InitTournament(TT_ENGLISH_COUNTY_SEASON, TM_DEFAULT, m_p.get(), 0, 45);
    PlayCompetition(m_p.get(), CompetitionHomeWins);
    S_EnglishSeasonPart& s = m_p->EnglishSeason;
    // Set by hand so that the sum of 0 below can come only from the new season clearing the three
    // flags.
    s.League.sHead.bEndShown = s.Knockout.sHead.bEndShown = s.Championship.sHead.bEndShown = 1;
    InitTournament(TT_ENGLISH_COUNTY_SEASON, TM_NEW_SEASON, m_p.get(), 0, 45);
    EXPECT_EQ(s.League.sHead.bEndShown + s.Knockout.sHead.bEndShown + s.Championship.sHead.bEndShown, 0u);
    EXPECT_EQ(s.League.sHead.eMode, TM_CUSTOM);
    EXPECT_EQ(s.Knockout.sHead.SubType, TST_PRELIMINARY);
    // The cup is raised from 45 to 50 overs in a new season too.
    EXPECT_EQ(s.Knockout.sPart.FirstRound[0].Overs, 50);
    EXPECT_EQ(s.League.sPart.Fixtures[0][0].Overs, 45);
    EXPECT_EQ(s.Championship.sPart.Fixtures[0][0].Overs, -1);
    // Plays the renewed record a second time, which would fall short of 144 + 144 + 17 = 305 games
    // if a played flag had survived from the first season.
    const CompetitionPlay sPlay = PlayCompetition(m_p.get(), CompetitionHomeWins);
    EXPECT_TRUE(sPlay.bFinished);
    EXPECT_EQ(sPlay.apsFixtures.size(), 305u);
}
