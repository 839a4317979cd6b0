// Fixtures and stage progression: the next fixture of every type of competition, played
// through to its end, and the rules of each stage change.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "lib/match/database/database.h"
#include "lib/match/venue/venue.h"
#include "lib/tournament/tournament.h"
#include "tests/support/competition_play.h"
#include "tests/support/log_capture.h"
#include "tests/tournament/competition_records.h"

using namespace test_records;

namespace {

// Drives tournament records through TournamentNextUnplayedGame and checks which fixture it answers
// and what it writes at a stage change. The Build functions fill a record by hand, PlayAll or
// PlayCompetition marks fixtures as played, and the next call answers a fixture, or closes the
// stage and seeds the following one. Some types answer NULL once at that change, others go
// straight on. The default overs, format and group are state shared by all tests, so they are
// reset around each test, and often again after building.
class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDefaults(); }
    void TearDown() override { ResetDefaults(); }
    static void ResetDefaults()
    {
        // These are the values the tests treat as neutral: -1 overs is what a first-class final
        // carries, format 1 is the one-day format, and group 0 is the competition's first year.
        TournamentSetDefaultOvers(-1);
        TournamentSetDefaultFormat(1);
        TournamentSetDefaultGroup(0);
    }
};

// Info packs several fields into one word, so each reader shifts its field down and masks off the
// rest. Months count from 0, so 2 is March.
int MonthOf(const GENERICMATCH* ps) { return static_cast<int>((ps->Info >> GENERICMATCH_INFO_MONTH_SHIFT) & GENERICMATCH_INFO_MONTH_MASK); }
// Days are stored as written, counting from 1, unlike the months.
int DayOf(const GENERICMATCH* ps) { return static_cast<int>((ps->Info >> GENERICMATCH_INFO_DAY_SHIFT) & GENERICMATCH_INFO_DAY_MASK); }
int VenueOf(const GENERICMATCH* ps) { return static_cast<int>((ps->Info >> GENERICMATCH_INFO_VENUE_SHIFT) & GENERICMATCH_INFO_VENUE_MASK); }
// The group serves as the year of the competition, 0 being the first.
int GroupOf(const GENERICMATCH* ps) { return static_cast<int>((ps->Info >> GENERICMATCH_INFO_GROUP_SHIFT) & GENERICMATCH_INFO_GROUP_MASK); }

void SetDate(GENERICMATCH* ps, int iGroup, int iMonth, int iDay)
{
    // The old bits must be cleared first, or the new date would be mixed with them: day 10
    // combined with day 5 would read as 15. The venue and the played flag are left as they were.
    ps->Info &= ~((GENERICMATCH_INFO_GROUP_MASK << GENERICMATCH_INFO_GROUP_SHIFT) |
                  (GENERICMATCH_INFO_MONTH_MASK << GENERICMATCH_INFO_MONTH_SHIFT) |
                  (GENERICMATCH_INFO_DAY_MASK << GENERICMATCH_INFO_DAY_SHIFT));
    // The values are not masked, so one too large for its field would spill into the neighbouring
    // bits.
    ps->Info |= (static_cast<uint32_t>(iGroup) << GENERICMATCH_INFO_GROUP_SHIFT) |
                (static_cast<uint32_t>(iMonth) << GENERICMATCH_INFO_MONTH_SHIFT) |
                (static_cast<uint32_t>(iDay) << GENERICMATCH_INFO_DAY_SHIFT);
}

// Gives every match to TeamB, the home side, and sets only the result and the played flag.
// Standings are not touched, so a test that needs a leader writes the points itself. Calling it
// again on the same matches changes nothing.
void PlayAll(GENERICMATCH* psList, int iCount)
{
    for (int i = 0; i < iCount; ++i) {
        psList[i].Winner = psList[i].TeamB;
        psList[i].Info |= GENERICMATCH_INFO_PLAYED;
    }
}

// Every type, built by hand as its set-up would leave it.
struct TypeCase {
    const char* pszName;
    // A function and not a finished record, so each case is built only when its turn comes, with
    // the shared defaults as they then stand.
    std::function<std::unique_ptr<CRICKETTOURNAMENT>()> fnBuild;
    int iFixtures;                        // played before the competition answers none
    // Starts with the stage the builder sets and is compared whole, so a skipped, repeated or
    // extra stage fails.
    std::vector<uint32_t> auStages;       // the stages it goes through
    int iStageNulls;                      // NULLs answered at stage changes
};

// Quarter-final i pairs nations 2i and 2i + 1, so with home wins the semi-finalists are nations 1,
// 3, 5 and 7.
std::unique_ptr<CRICKETTOURNAMENT> BuildKnockout()
{
    auto p = NewRecord(TT_INTERNATIONAL_KNOCKOUT, TST_FIRSTROUND);
    S_IntlKnockoutPart& s = p->IntlKnockout;
    for (int i = 0; i < 8; ++i)
        s.Teams[i] = static_cast<uint32_t>(kNations[i]);
    // Has to come before GenericMatchInit, since new fixtures take their length from the default.
    TournamentSetDefaultOvers(50);
    for (int i = 0; i < 4; ++i)
        GenericMatchInit(8, 1 + i, &s.QuarterFinals[i], kNations[2 * i], kNations[2 * i + 1], 5);
    s.HostRegion = 1;
    return p;
}

std::unique_ptr<CRICKETTOURNAMENT> BuildWorldCup()
{
    auto p = NewRecord(TT_WORLD_CHAMPIONSHIP, TST_FIRSTROUND);
    S_WorldCupPart& s = p->WorldCup;
    TournamentSetDefaultOvers(50);
    for (int g = 0; g < 2; ++g) {
        // Group g takes nations 7g to 7g + 6, so its row r is nation 7g + r. Seven teams meeting
        // once give 21 fixtures a group.
        FillTable(s.GroupStandings[g], s.Teams[g], 7, kNations + 7 * g);
        FillRoundRobin(s.GroupFixtures[g], kNations + 7 * g, 7, 1, 10 + g);
    }
    s.HostRegion = 2;
    return p;
}

std::unique_ptr<CRICKETTOURNAMENT> BuildWorldSeries()
{
    auto p = NewRecord(TT_WORLD_SERIES, TST_FIRSTROUND);
    S_WorldSeriesPart& s = p->WorldSeries;
    TournamentSetDefaultOvers(50);
    FillTable(s.Standings, s.Teams, 5, kNations);
    // FillFixtures writes all twenty slots, so the two place-holders have to be written after it.
    FillFixtures(s.League, 20, kNations, 5, 11);
    // Two fixtures left to be drawn once the series was under way.
    GenericMatchInit(8, 1, &s.League[9], kNations[0], kNations[0], 0);
    // A place-holder has the same team on both sides. One sits in the middle of the list and one
    // in the last slot, so the league has to step over the first and still end while the second is
    // unplayed. That leaves 18 real matches.
    GenericMatchInit(8, 2, &s.League[19], kNations[1], kNations[1], 0);
    return p;
}

std::unique_ptr<CRICKETTOURNAMENT> BuildTestSeries()
{
    auto p = NewRecord(TT_TEST_SERIES, TST_NONE);
    S_TestSeriesPart& s = p->TestSeries;
    s.HostNation = TEAM_ENGLAND;
    s.MatchCount = 5;
    s.TeamA = TEAM_AUSTRALIA;
    s.TeamB = TEAM_ENGLAND;
    TournamentSetDefaultFormat(5);
    // One test a week, on days 1, 8, 15, 22 and 29, with the touring side as TeamA and the host as
    // TeamB.
    for (int i = 0; i < 5; ++i)
        GenericMatchInit(23, 1 + 7 * i, &s.Fixtures[i], TEAM_AUSTRALIA, TEAM_ENGLAND, 6);
    return p;
}

std::unique_ptr<CRICKETTOURNAMENT> BuildSharjah()
{
    auto p = NewRecord(TT_SHARJAH, TST_FIRSTROUND);
    S_SharjahPart& s = p->Sharjah;
    TournamentSetDefaultOvers(50);
    // The four teams start at nation 2, so row r is nation 2 + r. A single round robin of four
    // gives six league matches.
    FillTable(s.Standings, s.Teams, 4, kNations + 2);
    FillRoundRobin(s.League, kNations + 2, 4, 3);
    return p;
}

std::unique_ptr<CRICKETTOURNAMENT> BuildTestChampionship()
{
    auto p = NewRecord(TT_TEST_CHAMPIONSHIP, TST_NONE);
    S_TestChampionshipPart& s = p->TestChampionship;
    // Only the format is set here; the over count is whatever the last reset left, which is why a
    // reset must come between two builds.
    TournamentSetDefaultFormat(5);
    FillTable(s.Standings, s.Teams, 10, kNations);
    FillFixtures(s.Fixtures, kTestChampionshipFixtures, kNations, 10, 0);
    return p;
}

// The championship and the national league are both filled as two divisions of 72 fixtures, and
// have no stages to pass through.
std::unique_ptr<CRICKETTOURNAMENT> BuildCounty(uint32_t eType)
{
    auto p = NewRecord(eType, TST_NONE);
    FillCountyLeague(p.get(), 3);
    return p;
}

std::unique_ptr<CRICKETTOURNAMENT> BuildCountyKnockout()
{
    auto p = NewRecord(TT_COUNTY_KNOCKOUT, TST_PRELIMINARY);
    TournamentSetDefaultOvers(50);
    FillCountyKnockout(p.get());
    return p;
}

std::unique_ptr<CRICKETTOURNAMENT> BuildState(uint32_t eType)
{
    auto p = NewRecord(eType, TST_FIRSTROUND);
    // The first-class competition is given -1 overs explicitly, so an earlier build cannot pass
    // its over limit on to it.
    TournamentSetDefaultOvers(eType == TT_STATE_ONE_DAY_CUP ? 50 : -1);
    FillStateLeague(p.get(), 9);
    return p;
}

// Fills three competitions inside one season record. TournamentSubRecord gives each part as a
// tournament of its own, so the same fillers serve here as for the separate competitions.
std::unique_ptr<CRICKETTOURNAMENT> BuildEnglishSeason()
{
    auto p = NewRecord(TT_ENGLISH_COUNTY_SEASON, TST_NONE);
    S_EnglishSeasonPart& s = p->EnglishSeason;
    CRICKETTOURNAMENT* psChampionship = TournamentSubRecord(&s.Championship);
    CRICKETTOURNAMENT* psLeague = TournamentSubRecord(&s.League);
    CRICKETTOURNAMENT* psKnockout = TournamentSubRecord(&s.Knockout);
    psChampionship->eType = TT_COUNTY_CHAMPIONSHIP;
    psLeague->eType = TT_NATIONAL_LEAGUE;
    psKnockout->eType = TT_COUNTY_KNOCKOUT;
    // Only the knockout is given a starting stage; the championship and the league stay in
    // TST_NONE from beginning to end.
    psKnockout->SubType = TST_PRELIMINARY;
    // The defaults are changed between the fills because each fill uses those in force: format 4
    // for the championship, then the one-day format with 45 overs for the league and 50 for the
    // knockout. Moving a fill would change its matches.
    TournamentSetDefaultFormat(4);
    FillCountyLeague(psChampionship, 3);
    TournamentSetDefaultFormat(1);
    TournamentSetDefaultOvers(45);
    FillCountyLeague(psLeague, 3);
    TournamentSetDefaultOvers(50);
    FillCountyKnockout(psKnockout);
    return p;
}

std::unique_ptr<CRICKETTOURNAMENT> BuildAustralianSeason()
{
    auto p = NewRecord(TT_AUSTRALIAN_STATE_SEASON, TST_NONE);
    CRICKETTOURNAMENT* psShield = TournamentSubRecord(&p->AustralianSeason.Shield);
    CRICKETTOURNAMENT* psCup = TournamentSubRecord(&p->AustralianSeason.OneDayCup);
    psShield->eType = TT_STATE_SHIELD;
    // Both parts have a league and a final, so each carries its own stage while the season itself
    // stays in TST_NONE.
    psShield->SubType = TST_FIRSTROUND;
    psCup->eType = TT_STATE_ONE_DAY_CUP;
    psCup->SubType = TST_FIRSTROUND;
    // The first-class league must be filled before the one-day format and the 50 overs are set for
    // the cup.
    TournamentSetDefaultFormat(4);
    FillStateLeague(psShield, 9);
    TournamentSetDefaultFormat(1);
    TournamentSetDefaultOvers(50);
    FillStateLeague(psCup, 9);
    return p;
}

}  // namespace

TEST_F(ProgressTest, EarlierFixture)
{
    GENERICMATCH a, b;
    GenericMatchInit(1, 10, &a, TEAM_KENT, TEAM_ESSEX, 5);
    GenericMatchInit(1, 10, &b, TEAM_KENT, TEAM_ESSEX, 5);
    struct Case {
        const char* pszWhat;
        // The dates are given as group, month and day, the order of SetDate's arguments.
        int aiA[3], aiB[3];   // group, month, day
        bool bA;
    };
    // A lower group in a settles it for a. Otherwise only month and day count, and equal dates go
    // to a. So a at {1, 0, 1} still beats b at {0, 11, 30}, because month 0 comes before month 11.
    const Case kCases[] = {
        {"equal dates", {0, 5, 10}, {0, 5, 10}, true},
        {"earlier month", {0, 4, 28}, {0, 5, 1}, true},
        {"later month", {0, 6, 1}, {0, 5, 28}, false},
        {"earlier day", {0, 5, 9}, {0, 5, 10}, true},
        {"later day", {0, 5, 11}, {0, 5, 10}, false},
        {"lower group, later date", {0, 11, 30}, {1, 0, 1}, true},
        // A higher group in a does not give b by itself: the dates still decide.
        {"higher group, earlier date", {1, 0, 1}, {0, 11, 30}, true},
        {"higher group, later date", {1, 6, 1}, {0, 5, 1}, false},
    };
    for (const Case& c : kCases) {
        SetDate(&a, c.aiA[0], c.aiA[1], c.aiA[2]);
        SetDate(&b, c.aiB[0], c.aiB[1], c.aiB[2]);
        // Pointers are compared, as the function answers one of its two arguments. The teams are
        // the same in both, so only the dates can decide.
        EXPECT_EQ(GenericMatchEarlier(&a, &b), c.bA ? &a : &b) << c.pszWhat;
    }
    // A missing fixture loses to a real one, so a caller can pass on the NULL of a competition
    // that has nothing left.
    EXPECT_EQ(GenericMatchEarlier(&a, nullptr), &a);
    EXPECT_EQ(GenericMatchEarlier(nullptr, &b), &b);
    EXPECT_EQ(GenericMatchEarlier(nullptr, nullptr), nullptr);
}

TEST_F(ProgressTest, TypesWithoutFixtures)
{
    for (uint32_t eType : {uint32_t(TT_EXHIBITION), uint32_t(TT_INTERNATIONAL_SEASON), uint32_t(TT_CHALLENGES),
                           uint32_t(TT_PRACTICE), 200u}) {
        auto p = NewRecord(eType, TST_FIRSTROUND);
        // The type part is filled with non-zero bytes, so the NULL has to come from the type and
        // not from an empty record.
        memset(p->aucTypePart, 0x11, sizeof(p->aucTypePart));
        EXPECT_EQ(TournamentNextUnplayedGame(p.get()), nullptr) << eType;
        EXPECT_EQ(p->SubType, static_cast<uint32_t>(TST_FIRSTROUND)) << eType;
    }
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    EXPECT_EQ(TournamentNextUnplayedGame(nullptr), nullptr);
    EXPECT_TRUE(sLog.Saw("(TournamentNextUnplayedGame)"));
}

// Every competition played through with the home side winning every match: each fixture
// once, the stages in order, and none after the last.
TEST_F(ProgressTest, EveryCompetitionPlaysThroughToItsEnd)
{
    // The counts are written as sums of the stages: the world championship has 2 x 21 group
    // matches, 9 in the super six, 2 semi-finals and a final. A season is the sum of its parts,
    // the 17 being the county knockout's 2 + 8 + 4 + 2 + 1.
    const TypeCase kCases[] = {
        {"international knockout", BuildKnockout, 7, {TST_FIRSTROUND, TST_SEMIFINALS, TST_FINALS}, 0},
        {"world championship", BuildWorldCup, 42 + 9 + 2 + 1,
         {TST_FIRSTROUND, TST_SECONDROUND, TST_SEMIFINALS, TST_FINALS}, 3},
        {"world series", BuildWorldSeries, 18 + 3, {TST_FIRSTROUND, TST_FINALS}, 1},
        {"test series", BuildTestSeries, 5, {TST_NONE}, 0},
        {"sharjah", BuildSharjah, 6 + 1, {TST_FIRSTROUND, TST_FINALS}, 1},
        {"test championship", BuildTestChampionship, 245, {TST_NONE}, 0},
        {"county championship", [] { return BuildCounty(TT_COUNTY_CHAMPIONSHIP); }, 144, {TST_NONE}, 0},
        {"national league", [] { return BuildCounty(TT_NATIONAL_LEAGUE); }, 144, {TST_NONE}, 0},
        {"county knockout", BuildCountyKnockout, 2 + 8 + 4 + 2 + 1,
         {TST_PRELIMINARY, TST_FIRSTROUND, TST_SECONDROUND, TST_SEMIFINALS, TST_FINALS}, 0},
        {"state first-class", [] { return BuildState(TT_STATE_SHIELD); }, 31, {TST_FIRSTROUND, TST_FINALS}, 0},
        {"state one-day cup", [] { return BuildState(TT_STATE_ONE_DAY_CUP); }, 31, {TST_FIRSTROUND, TST_FINALS}, 0},
        {"english county season", BuildEnglishSeason, 144 + 144 + 17, {TST_NONE}, 0},
        {"australian state season", BuildAustralianSeason, 31 + 31, {TST_NONE}, 0},
    };
    for (const TypeCase& c : kCases) {
        auto p = c.fnBuild();
        // The builder's defaults are taken away before play, so fixtures made at a stage change
        // cannot lean on them. The reset also gives the next builder a known start.
        ResetDefaults();
        const CompetitionPlay sPlay = PlayCompetition(p.get(), CompetitionHomeWins);
        EXPECT_TRUE(sPlay.bFinished) << c.pszName;
        EXPECT_EQ(static_cast<int>(sPlay.apsFixtures.size()), c.iFixtures) << c.pszName;
        EXPECT_EQ(sPlay.auStages, c.auStages) << c.pszName;
        EXPECT_EQ(sPlay.iStageNulls, c.iStageNulls) << c.pszName;
        // A set of addresses drops repeats, so a smaller size means that some fixture was answered
        // twice.
        const std::set<GENERICMATCH*> sDistinct(sPlay.apsFixtures.begin(), sPlay.apsFixtures.end());
        EXPECT_EQ(sDistinct.size(), sPlay.apsFixtures.size()) << c.pszName << ": a fixture came twice";
        const uint8_t* pucStart = reinterpret_cast<const uint8_t*>(p.get());
        for (const GENERICMATCH* ps : sPlay.apsFixtures) {
            const uint8_t* puc = reinterpret_cast<const uint8_t*>(ps);
            // A fixture must lie wholly inside the record and after its head. A pointer to a copy
            // would fail here, and marking a copy as played would never reach the competition.
            EXPECT_TRUE(puc >= pucStart + kTournamentHeadBytes && puc + sizeof(*ps) <= pucStart + sizeof(*p)) << c.pszName;
            // Equal teams would be a place-holder handed out as a match, and a negative team a
            // side not yet decided.
            EXPECT_NE(ps->TeamA, ps->TeamB) << c.pszName;
            EXPECT_GE(ps->TeamA, 0) << c.pszName;
            EXPECT_GE(ps->TeamB, 0) << c.pszName;
        }
        // Asking again must not reopen the last stage or start a new one.
        EXPECT_EQ(TournamentNextUnplayedGame(p.get()), nullptr) << c.pszName << ": still none after the end";
    }
}

TEST_F(ProgressTest, KnockoutStagesSeedTheWinnersAtTheHostsGrounds)
{
    struct Case {
        uint32_t uRegion;
        int aiVenue[3], aiDay[3], aiMonth[3];
    };
    // The columns are the first semi-final, the second and the final, in the order of apsStage
    // below. Regions 0 and 9 give the same row as region 5.
    const Case kCases[] = {
        {1, {46, 10, 8}, {10, 11, 15}, {5, 5, 5}},
        {2, {24, 13, 23}, {10, 11, 15}, {5, 5, 5}},
        {3, {56, 34, 35}, {10, 11, 15}, {5, 5, 5}},
        {4, {65, 62, 64}, {10, 11, 15}, {5, 5, 5}},
        {5, {74, 76, 77}, {10, 11, 15}, {5, 5, 5}},
        {6, {41, 41, 41}, {15, 16, 17}, {7, 7, 7}},
        {7, {41, 41, 41}, {7, 8, 10}, {4, 4, 4}},
        {9, {74, 76, 77}, {10, 11, 15}, {5, 5, 5}},   // no such region: the West Indies
        {0, {74, 76, 77}, {10, 11, 15}, {5, 5, 5}},
    };
    for (const Case& c : kCases) {
        auto p = BuildKnockout();
        S_IntlKnockoutPart& s = p->IntlKnockout;
        s.HostRegion = c.uRegion;
        // Group 2 is put on the quarter-finals so that the two treatments of the year can be told
        // apart: a stage that follows them reads 2, one that does not reads 0.
        for (GENERICMATCH& q : s.QuarterFinals)
            SetDate(&q, 2, 5, 1);   // the quarter-finals in the competition's third year
        // With the default overs back at -1, the 50 expected below can only come from the
        // quarter-finals themselves.
        ResetDefaults();
        PlayAll(s.QuarterFinals, 4);
        // The knockout closes a round and answers the first match of the next in the same call,
        // with no NULL between.
        GENERICMATCH* psNext = TournamentNextUnplayedGame(p.get());
        EXPECT_EQ(psNext, &s.SemiFinals[0]) << c.uRegion;
        EXPECT_EQ(p->SubType, static_cast<uint32_t>(TST_SEMIFINALS));
        PlayAll(s.SemiFinals, 2);
        EXPECT_EQ(TournamentNextUnplayedGame(p.get()), &s.Final) << c.uRegion;
        const GENERICMATCH* apsStage[3] = {&s.SemiFinals[0], &s.SemiFinals[1], &s.Final};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(VenueOf(apsStage[k]), c.aiVenue[k]) << "region " << c.uRegion << " match " << k;
            EXPECT_EQ(DayOf(apsStage[k]), c.aiDay[k]) << "region " << c.uRegion << " match " << k;
            EXPECT_EQ(MonthOf(apsStage[k]), c.aiMonth[k]) << "region " << c.uRegion << " match " << k;
            EXPECT_EQ(apsStage[k]->Overs, 50) << "the length of the quarter-finals";
            // Regions 6 and 7 play in the quarter-finals' year; the others in the first.
            EXPECT_EQ(GroupOf(apsStage[k]), c.uRegion == 6 || c.uRegion == 7 ? 2 : 0) << "region " << c.uRegion;
        }
        // The shared default must be 0 again even after fixtures were made in group 2, or every
        // fixture made later would land in the wrong year.
        EXPECT_EQ(TournamentGetDefaultGroup(), 0);
        // The home sides won: B of QF0 v B of QF1, and so on.
        EXPECT_EQ(s.SemiFinals[0].TeamA, kNations[1]);
        EXPECT_EQ(s.SemiFinals[0].TeamB, kNations[3]);
        EXPECT_EQ(s.SemiFinals[1].TeamA, kNations[5]);
        EXPECT_EQ(s.SemiFinals[1].TeamB, kNations[7]);
        // TeamB won the semi-finals too, so 1 v 3 and 5 v 7 send nations 3 and 7 to the final.
        EXPECT_EQ(s.Final.TeamA, kNations[3]);
        EXPECT_EQ(s.Final.TeamB, kNations[7]);
        s.Final.Info |= GENERICMATCH_INFO_PLAYED;
        EXPECT_EQ(TournamentNextUnplayedGame(p.get()), nullptr);
        p->SubType = TST_QUARTERFINALS;
        EXPECT_EQ(TournamentNextUnplayedGame(p.get()), nullptr) << "a stage the knockout has not";
    }
}

// A tie that no rule settled still sends a real team on, drawn, and says so.
TEST_F(ProgressTest, AKnockoutTieWithoutAnAwardDrawsTheSideThatGoesThrough)
{
    // The side is drawn at random, so the round is repeated, and each check accepts either team of
    // the tie.
    for (int iRound = 0; iRound < 8; ++iRound) {
        auto p = BuildKnockout();
        S_IntlKnockoutPart& s = p->IntlKnockout;
        PlayAll(s.QuarterFinals, 4);
        // Tie 1 is nations 2 v 3 and feeds TeamB of the first semi-final; tie 2 is 4 v 5 and feeds
        // TeamA of the second. Ties 0 and 3 keep proper winners.
        s.QuarterFinals[1].Winner = -1;
        s.QuarterFinals[2].Winner = 120;   // a damaged result names neither side
        LogCapture sLog;
        ASSERT_TRUE(sLog.Listening());
        ASSERT_EQ(TournamentNextUnplayedGame(p.get()), &s.SemiFinals[0]);
        EXPECT_EQ(s.SemiFinals[0].TeamA, kNations[1]);
        EXPECT_TRUE(s.SemiFinals[0].TeamB == kNations[2] || s.SemiFinals[0].TeamB == kNations[3]) << s.SemiFinals[0].TeamB;
        EXPECT_TRUE(s.SemiFinals[1].TeamA == kNations[4] || s.SemiFinals[1].TeamA == kNations[5]) << s.SemiFinals[1].TeamA;
        int iDraws = 0;
        for (const std::string& sLine : sLog.Take())
            iDraws += sLine.find("(IntlKnockoutNextUnplayedGame)") != std::string::npos &&
                      sLine.find("drew") != std::string::npos;
        // One line for each unsettled tie. A third would mean that a tie with a valid winner had
        // been drawn as well.
        EXPECT_EQ(iDraws, 2);
    }
    // Over many draws both sides go through.
    std::set<int> sThrough;
    // Stops as soon as both sides have been seen. With an even draw, 64 tries that all give the
    // same side have a chance of 2 in 2^64, so the limit does not make the test unsteady.
    for (int i = 0; i < 64 && sThrough.size() < 2; ++i) {
        auto p = BuildKnockout();
        PlayAll(p->IntlKnockout.QuarterFinals, 4);
        p->IntlKnockout.QuarterFinals[1].Winner = -1;
        // The answer is dropped: the call is made for the semi-finals it seeds.
        TournamentNextUnplayedGame(p.get());
        sThrough.insert(p->IntlKnockout.SemiFinals[0].TeamB);
    }
    EXPECT_EQ(sThrough.size(), 2u);
}

TEST_F(ProgressTest, WorldChampionshipSuperSixCarriesThePoints)
{
    auto p = BuildWorldCup();
    S_WorldCupPart& s = p->WorldCup;
    TournamentSetDefaultOvers(50);
    PlayAll(s.GroupFixtures[0], 21);
    PlayAll(s.GroupFixtures[1], 21);
    // Group tables as the after-match updates leave them, the leaders last.
    for (int g = 0; g < 2; ++g)
        for (int r = 0; r < 7; ++r) {
            GENERICSTANDING& sRow = s.GroupStandings[g][r];
            // Row r of group g gets 2r + g points, so row 6 leads with 12 in group A and 13 in
            // group B, and no two rows are level across the groups' top three.
            sRow.Points = static_cast<uint16_t>(2 * r + g);
            sRow.Won = static_cast<uint8_t>(r);
            sRow.Lost = static_cast<uint8_t>(6 - r);
            sRow.Played = 6;
            sRow.RunsFor = static_cast<uint32_t>(1000 + r);
            sRow.RateBonus = static_cast<uint16_t>(r);
        }
    ResetDefaults();
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), nullptr) << "the group stage closes with none";
    EXPECT_EQ(p->SubType, static_cast<uint32_t>(TST_SECONDROUND));
    // The call before only changed the stage; it takes a second one to get the first match of the
    // new stage.
    GENERICMATCH* psFirst = TournamentNextUnplayedGame(p.get());
    ASSERT_EQ(psFirst, &s.SuperSixFixtures[0]);
    // A1 v B1 on 7 March at the first of the English grounds.
    EXPECT_EQ(psFirst->TeamA, kNations[6]);
    EXPECT_EQ(psFirst->TeamB, kNations[13]);
    EXPECT_EQ(MonthOf(psFirst), 2);
    EXPECT_EQ(DayOf(psFirst), 7);
    EXPECT_EQ(VenueOf(psFirst), 29);
    EXPECT_EQ(psFirst->Overs, 50);
    EXPECT_EQ(psFirst->Format, 1);
    // The top three of each group, best first, with group A in places 0 to 2 and group B in 3 to
    // 5. Place 4 is therefore group B's row 5: nation 12, with 2 x 5 + 1 = 11 points.
    const int aiRows[6] = {6, 5, 4, 6, 5, 4};
    for (int k = 0; k < 6; ++k) {
        const GENERICSTANDING& sRow = s.SuperSixStandings[k];
        const int r = aiRows[k], g = k / 3;
        EXPECT_EQ(sRow.Team, static_cast<uint32_t>(kNations[7 * g + r])) << k;
        EXPECT_EQ(sRow.Points, 2 * r + g) << k << ": points carry forward";
        EXPECT_EQ(sRow.RunsFor, static_cast<uint32_t>(1000 + r)) << k;
        EXPECT_EQ(sRow.RateBonus, r) << k;
        // Points, runs and rate bonus come along, but the match counts start again from zero.
        EXPECT_EQ(sRow.Won + sRow.Lost + sRow.Tied, 0) << k;
        EXPECT_EQ(sRow.Played, 0u) << k;
    }
    // The table is rebuilt on every call until the first super-six match is played.
    s.SuperSixStandings[0].Points = 99;
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), psFirst);
    EXPECT_EQ(s.SuperSixStandings[0].Points, 12);
    const int aiDays[9] = {7, 7, 8, 10, 11, 12, 14, 15, 15};
    // Each pair holds places counted from the leader, group A's first. {1, 0} is A2 v B1, so
    // nation 6 - 1 = 5 against nation 13 - 0 = 13.
    const int aiPairs[9][2] = {{0, 0}, {1, 1}, {2, 2}, {1, 0}, {0, 2}, {2, 1}, {1, 2}, {2, 0}, {0, 1}};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(DayOf(&s.SuperSixFixtures[k]), aiDays[k]) << k;
        EXPECT_EQ(s.SuperSixFixtures[k].TeamA, kNations[6 - aiPairs[k][0]]) << k;
        EXPECT_EQ(s.SuperSixFixtures[k].TeamB, kNations[13 - aiPairs[k][1]]) << k;
    }
    PlayAll(s.SuperSixFixtures, 1);
    s.SuperSixStandings[0].Points = 99;
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), &s.SuperSixFixtures[1]);
    EXPECT_EQ(s.SuperSixStandings[0].Points, 99) << "no rebuild once the super six has begun";

    // The semi-finals from the super-six table as it stands: 1 v 4, 2 v 3.
    PlayAll(s.SuperSixFixtures, 9);
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), nullptr);
    EXPECT_EQ(p->SubType, static_cast<uint32_t>(TST_SEMIFINALS));
    // Places are taken from the rows as they lie and not from the points: rows 0 and 3 are nations
    // 6 and 13, rows 1 and 2 are nations 5 and 4. By points nation 13 would stand second, with 13
    // behind the marker's 99.
    EXPECT_EQ(s.SemiFinals[0].TeamA, kNations[6]);
    EXPECT_EQ(s.SemiFinals[0].TeamB, kNations[13]);
    EXPECT_EQ(s.SemiFinals[1].TeamA, kNations[5]);
    EXPECT_EQ(s.SemiFinals[1].TeamB, kNations[4]);
    EXPECT_EQ(DayOf(&s.SemiFinals[0]), 18);
    EXPECT_EQ(DayOf(&s.SemiFinals[1]), 20);
    EXPECT_EQ(VenueOf(&s.SemiFinals[0]), 24);
    EXPECT_EQ(VenueOf(&s.SemiFinals[1]), 13);
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), &s.SemiFinals[0]);
    PlayAll(s.SemiFinals, 2);
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), nullptr);
    EXPECT_EQ(p->SubType, static_cast<uint32_t>(TST_FINALS));
    // The home sides won both semi-finals, so each TeamB goes on: nation 13 from the first and
    // nation 4 from the second.
    EXPECT_EQ(s.Final.TeamA, kNations[13]);
    EXPECT_EQ(s.Final.TeamB, kNations[4]);
    EXPECT_EQ(DayOf(&s.Final), 23);
    EXPECT_EQ(VenueOf(&s.Final), 23);
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), &s.Final);
    EXPECT_EQ(TournamentGetDefaultGroup(), 0);
}

TEST_F(ProgressTest, WorldChampionshipGroupsGoByDate)
{
    auto p = BuildWorldCup();
    S_WorldCupPart& s = p->WorldCup;
    // Group B's opening match is put a day earlier, so it has to come out although group A is
    // first in the record.
    SetDate(&s.GroupFixtures[0][0], 0, 1, 12);
    SetDate(&s.GroupFixtures[1][0], 0, 1, 11);
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), &s.GroupFixtures[1][0]);
    SetDate(&s.GroupFixtures[1][0], 0, 1, 12);
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), &s.GroupFixtures[0][0]) << "the same day: group A's";
    PlayAll(s.GroupFixtures[0], 21);
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), &s.GroupFixtures[1][0]) << "one group done: the other's";
}

TEST_F(ProgressTest, WorldSeriesClosesPastItsPlaceHolders)
{
    auto p = BuildWorldSeries();
    S_WorldSeriesPart& s = p->WorldSeries;
    // Only real matches are played, so both place-holders stay unplayed and the league must close
    // in spite of them.
    for (int i = 0; i < 20; ++i)
        if (s.League[i].TeamA != s.League[i].TeamB)
            PlayAll(&s.League[i], 1);
    // Rows 3 and 1 are nations 3 and 1. The leader is not in the first row, so taking the
    // finalists without sorting would fail.
    s.Standings[3].Points = 10;
    s.Standings[1].Points = 8;
    ResetDefaults();
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), nullptr);
    EXPECT_EQ(p->SubType, static_cast<uint32_t>(TST_FINALS));
    const int aiVenue[3] = {8, 10, 1}, aiDay[3] = {22, 25, 27};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.Finals[i].TeamA, kNations[3]) << "the leader";
        EXPECT_EQ(s.Finals[i].TeamB, kNations[1]);
        EXPECT_EQ(VenueOf(&s.Finals[i]), aiVenue[i]);
        EXPECT_EQ(DayOf(&s.Finals[i]), aiDay[i]);
        EXPECT_EQ(MonthOf(&s.Finals[i]), 0);
        // The defaults were reset, so the 50 has to be taken from the league's own fixtures.
        EXPECT_EQ(s.Finals[i].Overs, 50);
    }
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), &s.Finals[0]);
    // PlayAll gives both finals to the same side, so the series is already decided at 2-0 when the
    // third is asked for.
    PlayAll(s.Finals, 2);
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), &s.Finals[2]) << "the third final is still played";
}

TEST_F(ProgressTest, SharjahFinal)
{
    auto p = BuildSharjah();
    S_SharjahPart& s = p->Sharjah;
    PlayAll(s.League, 6);
    // Row 2 is nation 2 + 2 = 4. The other three are left level on points, so the second finalist
    // is read from the sorted table and not named here.
    s.Standings[2].Points = 6;
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), nullptr);
    EXPECT_EQ(p->SubType, static_cast<uint32_t>(TST_FINALS));
    // Sorted: the leader, then the others in the order the exchanges leave them.
    EXPECT_EQ(s.Standings[0].Team, static_cast<uint32_t>(kNations[4]));
    EXPECT_EQ(s.Final.TeamA, kNations[4]);
    EXPECT_EQ(s.Final.TeamB, static_cast<int>(s.Standings[1].Team));
    EXPECT_EQ(VenueOf(&s.Final), 42);
    EXPECT_EQ(DayOf(&s.Final), 25);
    // The final takes its month from the league, while its day and ground are fixed.
    EXPECT_EQ(MonthOf(&s.Final), MonthOf(&s.League[0]));
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), &s.Final);
}

TEST_F(ProgressTest, TestSeriesAndChampionshipOrders)
{
    auto p = BuildTestSeries();
    S_TestSeriesPart& s = p->TestSeries;
    PlayAll(s.Fixtures, 1);
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), &s.Fixtures[1]);
    // The four later fixtures are still in the record and unplayed, but lie beyond the count and
    // must not be answered.
    s.MatchCount = 1;
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), nullptr) << "only the series' own tests count";
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    // More than the five fixtures filled. The count is refused with NULL and a log line, and not
    // used as a loop limit.
    s.MatchCount = 7;   // a damaged save
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), nullptr);
    EXPECT_TRUE(sLog.Saw("(TestSeriesNextUnplayedGame)"));

    auto pChampionship = BuildTestChampionship();
    GENERICMATCH* psFixtures = pChampionship->TestChampionship.Fixtures;
    const CompetitionPlay sPlay = PlayCompetition(pChampionship.get(), CompetitionHomeWins);
    // Positions in the fixture list in the order they are played: the eleventh entry opens, then
    // the first, then the sixth. Subtracting the start of the array turns each answered pointer
    // back into its position.
    const int aiStart[] = {10, 0, 5, 11, 6, 1, 3, 2, 4, 12, 7, 8, 13, 9, 14, 15, 18, 16, 21};
    for (int i = 0; i < static_cast<int>(sizeof(aiStart) / sizeof(aiStart[0])); ++i)
        EXPECT_EQ(sPlay.apsFixtures[i] - psFixtures, aiStart[i]) << i;
    ASSERT_EQ(sPlay.apsFixtures.size(), 245u);
    EXPECT_EQ(sPlay.apsFixtures[41] - psFixtures, 39);
    EXPECT_EQ(sPlay.apsFixtures[42] - psFixtures, 42);
    EXPECT_EQ(sPlay.apsFixtures[244] - psFixtures, 244);
}

TEST_F(ProgressTest, CountyCompetitionsWalkTheirDivisions)
{
    auto p = BuildCounty(TT_COUNTY_CHAMPIONSHIP);
    // References to the arrays inside the record, so the dates and results set here are the ones
    // the competition reads.
    GENERICMATCH(&aDivisions)[2][72] = p->CountyChampionship.Fixtures;
    SetDate(&aDivisions[0][0], 0, 4, 20);
    SetDate(&aDivisions[1][0], 0, 4, 19);
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), &aDivisions[1][0]);
    SetDate(&aDivisions[1][0], 0, 4, 20);
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), &aDivisions[0][0]) << "the same day: division 1's";
    PlayAll(aDivisions[0], 72);
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), &aDivisions[1][0]);

    // The national league takes division 1's fixture i, then division 2's, before i + 1.
    auto pLeague = BuildCounty(TT_NATIONAL_LEAGUE);
    GENERICMATCH(&aLeague)[2][72] = pLeague->NationalLeague.Fixtures;
    const CompetitionPlay sPlay = PlayCompetition(pLeague.get(), CompetitionHomeWins);
    ASSERT_EQ(sPlay.apsFixtures.size(), 144u);
    // i % 2 is the division and i / 2 the fixture within it: match 5 is division 2's fixture 2,
    // played right after division 1's fixture 2 as match 4.
    for (int i = 0; i < 144; ++i)
        EXPECT_EQ(sPlay.apsFixtures[i], &aLeague[i % 2][i / 2]) << i;
}

TEST_F(ProgressTest, CountyKnockoutRounds)
{
    auto p = BuildCountyKnockout();
    S_CountyKnockoutPart& s = p->CountyKnockout;
    // The seven first-round ties that are already set get another length. The eighth is made when
    // the preliminary round ends and must still have that round's 50 overs.
    for (int k = 0; k < 7; ++k)
        s.FirstRound[k].Overs = 60;   // only the preliminary round's length counts
    ResetDefaults();
    const CompetitionPlay sPlay = PlayCompetition(p.get(), CompetitionHomeWins);
    ASSERT_TRUE(sPlay.bFinished);
    // The preliminary winners meet in the first round's last match.
    EXPECT_EQ(s.FirstRound[7].TeamA, kCounties[15]);
    EXPECT_EQ(s.FirstRound[7].TeamB, kCounties[17]);
    EXPECT_EQ(DayOf(&s.FirstRound[7]), 28);
    EXPECT_EQ(MonthOf(&s.FirstRound[7]), 4);
    for (int i = 0; i < 4; ++i) {
        // With home wins, quarter-final i takes the TeamB of ties 2i and 2i + 1. Quarter-final 3
        // therefore includes the winner of tie 7, the one the preliminary round fed.
        EXPECT_EQ(s.QuarterFinals[i].TeamA, s.FirstRound[2 * i].TeamB) << i;
        EXPECT_EQ(s.QuarterFinals[i].TeamB, s.FirstRound[2 * i + 1].TeamB) << i;
        EXPECT_EQ(DayOf(&s.QuarterFinals[i]), 11);
        EXPECT_EQ(MonthOf(&s.QuarterFinals[i]), 5);
    }
    EXPECT_EQ(s.SemiFinals[0].TeamA, s.QuarterFinals[0].TeamB);
    EXPECT_EQ(s.SemiFinals[1].TeamB, s.QuarterFinals[3].TeamB);
    EXPECT_EQ(DayOf(&s.SemiFinals[1]), 9);
    EXPECT_EQ(MonthOf(&s.SemiFinals[1]), 7);
    // Drawn English grounds, but the final at Lord's on 30 August.
    const GENERICMATCH* apsDrawn[] = {&s.FirstRound[7], &s.QuarterFinals[0], &s.QuarterFinals[1], &s.QuarterFinals[2],
                                      &s.QuarterFinals[3], &s.SemiFinals[0], &s.SemiFinals[1]};
    for (const GENERICMATCH* ps : apsDrawn) {
        // These grounds are drawn at random, so the check is a range, 13 to 30, and not a number.
        // A row in it that is a header is ruled out on its own.
        EXPECT_GT(VenueOf(ps), 12);
        EXPECT_LT(VenueOf(ps), 31);
        EXPECT_FALSE(StadiumIsHeaderRow(VenueOf(ps)));
        EXPECT_EQ(ps->Overs, 50);
    }
    EXPECT_EQ(VenueOf(&s.Final), 23);
    EXPECT_EQ(DayOf(&s.Final), 30);
    EXPECT_EQ(MonthOf(&s.Final), 7);
    EXPECT_EQ(s.Final.TeamA, s.SemiFinals[0].TeamB);
    EXPECT_EQ(s.Final.TeamB, s.SemiFinals[1].TeamB);
    // The competition's last eight play under TST_SEMIFINALS' predecessor TST_SECONDROUND, so this
    // stage never occurs in it and must answer none.
    p->SubType = TST_QUARTERFINALS;
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), nullptr);
}

TEST_F(ProgressTest, StateFinalsAtTheLeadersGround)
{
    for (uint32_t eType : {uint32_t(TT_STATE_SHIELD), uint32_t(TT_STATE_ONE_DAY_CUP)}) {
        const bool bCup = eType == TT_STATE_ONE_DAY_CUP;
        auto p = BuildState(eType);
        // The cup is read through the first-class member as well, which works only while the two
        // parts share one layout at the same place in the record.
        S_StateLeaguePart& s = p->StateShield;
        PlayAll(s.League, 30);
        s.Standings[4].Points = 20;   // Victoria leads
        s.Standings[1].Points = 16;   // then Queensland
        ResetDefaults();
        GENERICMATCH* psFinal = TournamentNextUnplayedGame(p.get());
        ASSERT_EQ(psFinal, &s.Final) << eType;
        EXPECT_EQ(p->SubType, static_cast<uint32_t>(TST_FINALS));
        EXPECT_EQ(s.Standings[0].Team, static_cast<uint32_t>(TEAM_VICTORIA));
        // The leader is TeamB, the home side, and the runner-up TeamA: the reverse of the world
        // series finals, where the leader is TeamA.
        EXPECT_EQ(psFinal->TeamA, TEAM_QUEENSLAND);
        EXPECT_EQ(psFinal->TeamB, TEAM_VICTORIA);
        EXPECT_EQ(VenueOf(psFinal), StadiumGetHomeOfTeam(TEAM_VICTORIA));
        EXPECT_EQ(MonthOf(psFinal), bCup ? 1 : 2);
        EXPECT_EQ(DayOf(psFinal), bCup ? 29 : 12);
        // The cup final is on 29 February in group 1, the first-class final on 12 March in group
        // 0. Code that compares the two has to look at the group to order them.
        EXPECT_EQ(GroupOf(psFinal), bCup ? 1 : 0) << "the cup final falls in the new year";
        EXPECT_EQ(psFinal->Format, bCup ? 1 : 5);
        EXPECT_EQ(psFinal->Overs, bCup ? 50 : -1);
        // The cup final was made in group 1, so the shared default must have been put back.
        EXPECT_EQ(TournamentGetDefaultGroup(), 0);
        psFinal->Info |= GENERICMATCH_INFO_PLAYED;
        EXPECT_EQ(TournamentNextUnplayedGame(p.get()), nullptr);
    }
}

// On one day the championship's fixture goes before the league's, and a knockout fixture
// before both; the season's current head names the competition of the fixture.
TEST_F(ProgressTest, EnglishSeasonChoosesByDate)
{
    auto p = BuildEnglishSeason();
    S_EnglishSeasonPart& s = p->EnglishSeason;
    GENERICMATCH* psChampionship = &s.Championship.sPart.Fixtures[0][0];
    GENERICMATCH* psLeague = &s.League.sPart.Fixtures[0][0];
    GENERICMATCH* psKnockout = &s.Knockout.sPart.Preliminary[0];
    SetDate(psChampionship, 0, 4, 20);
    // Without this, division 2's opener could come out of the championship in place of division
    // 1's and upset the comparison with the other two competitions.
    SetDate(&s.Championship.sPart.Fixtures[1][0], 0, 4, 20);   // division 2's first, the same day
    SetDate(psLeague, 0, 4, 20);
    SetDate(psKnockout, 0, 4, 21);
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), psChampionship);
    EXPECT_EQ(s.CurrentHead.eType, static_cast<uint32_t>(TT_COUNTY_CHAMPIONSHIP));
    SetDate(psKnockout, 0, 4, 20);
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), psKnockout);
    EXPECT_EQ(s.CurrentHead.eType, static_cast<uint32_t>(TT_COUNTY_KNOCKOUT));
    EXPECT_EQ(s.CurrentHead.SubType, static_cast<uint32_t>(TST_PRELIMINARY));
    // One day earlier is enough to put the league ahead, although it comes last when the dates are
    // equal.
    SetDate(psLeague, 0, 4, 19);
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), psLeague);
    EXPECT_EQ(s.CurrentHead.eType, static_cast<uint32_t>(TT_NATIONAL_LEAGUE));
    // The year is not compared.
    SetDate(psLeague, 1, 4, 19);
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), psLeague);

    // Played through, the season ends with its own head as the current one.
    const CompetitionPlay sPlay = PlayCompetition(p.get(), CompetitionHomeWins);
    EXPECT_TRUE(sPlay.bFinished);
    EXPECT_EQ(s.CurrentHead.eType, static_cast<uint32_t>(TT_ENGLISH_COUNTY_SEASON));
    // The knockout advanced its own stage inside the season record, and that stage stays there
    // after the end.
    EXPECT_EQ(TournamentSubRecord(&s.Knockout)->SubType, static_cast<uint32_t>(TST_FINALS));
}

// The Australian season compares the year first: a cup final in the next year comes after
// every first-class fixture of this one, the first-class final too, whatever their dates.
TEST_F(ProgressTest, AustralianSeasonPutsTheYearFirst)
{
    auto p = BuildAustralianSeason();
    S_AustralianSeasonPart& s = p->AustralianSeason;
    CRICKETTOURNAMENT* psCup = TournamentSubRecord(&s.OneDayCup);
    // Leaves the cup with just its final, which is made at the stage change, while the whole
    // first-class league is still unplayed.
    PlayAll(psCup->StateOneDayCup.League, 30);
    for (int i = 0; i < 30; ++i)
        SetDate(&s.Shield.sPart.League[i], 0, 11, 1 + i % 28);   // December
    std::vector<GENERICMATCH*> apsOrder;
    // The limit of 100 ends the loop if a fixture keeps coming back, so that the size check fails
    // and the test does not hang.
    for (GENERICMATCH* ps = TournamentNextUnplayedGame(p.get()); ps != nullptr && apsOrder.size() < 100;
         ps = TournamentNextUnplayedGame(p.get())) {
        apsOrder.push_back(ps);
        ps->Winner = ps->TeamB;
        ps->Info |= GENERICMATCH_INFO_PLAYED;
        if (ps == &psCup->StateOneDayCup.Final)
            EXPECT_EQ(s.CurrentHead.eType, static_cast<uint32_t>(TT_STATE_ONE_DAY_CUP));
    }
    // Thirty first-class league matches and the two finals.
    ASSERT_EQ(apsOrder.size(), 32u);
    const GENERICMATCH* psCupFinal = &psCup->StateOneDayCup.Final;
    EXPECT_EQ(GroupOf(psCupFinal), 1);
    EXPECT_EQ(MonthOf(psCupFinal), 1) << "29 February, earlier in the calendar than December";
    int iCupFinalAt = -1;
    for (int i = 0; i < 32; ++i)
        if (apsOrder[i] == psCupFinal)
            iCupFinalAt = i;
    EXPECT_EQ(iCupFinalAt, 31) << "after the thirty first-class matches and their final";
    // The first-class final is dated in March of group 0 and the cup final in February of group 1,
    // so the lower group wins over the earlier month.
    EXPECT_EQ(apsOrder[30], &s.Shield.sPart.Final);

    // On equal dates the first-class fixture goes first.
    auto p2 = BuildAustralianSeason();
    GENERICMATCH* psShieldFirst = &p2->AustralianSeason.Shield.sPart.League[0];
    GENERICMATCH* psCupFirst = &p2->AustralianSeason.OneDayCup.sPart.League[0];
    // Both openers get the same day, so only the order of preference can decide; moving the cup's
    // back by one day then reverses the answer.
    SetDate(psShieldFirst, 0, 10, 5);
    SetDate(psCupFirst, 0, 10, 5);
    EXPECT_EQ(TournamentNextUnplayedGame(p2.get()), psShieldFirst);
    EXPECT_EQ(p2->AustralianSeason.CurrentHead.eType, static_cast<uint32_t>(TT_STATE_SHIELD));
    SetDate(psCupFirst, 0, 10, 4);
    EXPECT_EQ(TournamentNextUnplayedGame(p2.get()), psCupFirst);
    EXPECT_EQ(p2->AustralianSeason.CurrentHead.eType, static_cast<uint32_t>(TT_STATE_ONE_DAY_CUP));
}
