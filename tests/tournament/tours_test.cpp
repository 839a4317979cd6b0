// Foreign tours: the playing order of each tour's stages, its stage changes with their log
// lines, and its finals between the two leaders of the tour's table.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "lib/match/database/database.h"
#include "lib/tournament/tournament.h"
#include "tests/support/competition_play.h"
#include "tests/support/log_capture.h"
#include "tests/tournament/competition_records.h"

using namespace test_records;

namespace {

constexpr int kTourist = TEAM_ENGLAND;
// The hosts' sides the tourists meet, tests and odis against the first.
constexpr int kHosts[12] = {TEAM_AUSTRALIA, TEAM_QUEENSLAND,        TEAM_NEW_SOUTH_WALES, TEAM_VICTORIA,
                            TEAM_TASMANIA,  TEAM_WESTERN_AUSTRALIA, TEAM_SOUTH_AUSTRALIA, TEAM_AUSTRALIA_A,
                            TEAM_MINISTERS_XI, TEAM_CHAIRMANS_XI,   TEAM_INDIA,           TEAM_PAKISTAN};

// Venue, day and month are packed into the one Info word of a match; these helpers shift a field
// down and mask off its neighbours.
int TourMonth(const GENERICMATCH* ps) { return static_cast<int>((ps->Info >> GENERICMATCH_INFO_MONTH_SHIFT) & GENERICMATCH_INFO_MONTH_MASK); }
int TourDay(const GENERICMATCH* ps) { return static_cast<int>((ps->Info >> GENERICMATCH_INFO_DAY_SHIFT) & GENERICMATCH_INFO_DAY_MASK); }
int TourVenue(const GENERICMATCH* ps) { return static_cast<int>((ps->Info >> GENERICMATCH_INFO_VENUE_SHIFT) & GENERICMATCH_INFO_VENUE_MASK); }

// Fixtures of the tourists against the hosts' sides in turn, one every other day.
void TourFixtures(GENERICMATCH* psList, int iCount, int iMonth, int iOvers = 50, int iFormat = 1)
{
    // GenericMatchInit takes no overs or format, so they are set as shared defaults around the
    // loop and put back afterwards. Left set, they would carry over into matches made later.
    TournamentSetDefaultOvers(iOvers);
    TournamentSetDefaultFormat(iFormat);
    // Days run 1, 3, 5 up to 27, then start again in the next month: fixture 13 is on day 27,
    // fixture 14 on day 1 of iMonth + 1. The month isn't wrapped, so a list of more than 14 must
    // not start in month 11. Opponents repeat after twelve.
    for (int i = 0; i < iCount; ++i)
        GenericMatchInit(1, 1 + (2 * i) % 28, &psList[i], kTourist, kHosts[i % 12], iMonth + (2 * i) / 28);
    TournamentSetDefaultOvers(-1);
    TournamentSetDefaultFormat(1);
}

std::unique_ptr<CRICKETTOURNAMENT> NewTour(uint32_t eType, uint32_t eStage)
{
    auto p = NewRecord(eType, eStage);
    // Written through the Australia long member whatever the tour type is. That works only while
    // each tour's part of the record begins with its touring team.
    p->AustraliaLongTour.TouringTeam = kTourist;   // the first word of every tour
    return p;
}

void TourTable(GENERICSTANDING* psRows, uint32_t* puTeams, int iRows)
{
    // Room for 16 teams, which the two long England tables use in full; a larger iRows would write
    // past the end.
    int aiTeams[16];
    // The tourists take row 0 and the hosts follow.
    aiTeams[0] = kTourist;
    // There are twelve hosts, so rows 13 to 15 start again at the first one. Adding 1 to the id
    // keeps row 13 from repeating the team of row 1.
    for (int i = 1; i < iRows; ++i)
        aiTeams[i] = kHosts[(i - 1) % 12] + (i > 12 ? 1 : 0);
    FillTable(psRows, puTeams, iRows, aiTeams);
}

// One tour: how to build it and what playing it through must produce. fnBuild makes a new record
// on each call, so a test can change its own freely.
struct TourCase {
    const char* pszName;
    std::function<std::unique_ptr<CRICKETTOURNAMENT>()> fnBuild;
    // The fixtures in the order they are played, as offsets from the record's start.
    std::function<std::vector<const GENERICMATCH*>(const CRICKETTOURNAMENT*)> fnOrder;
    std::vector<uint32_t> auStages;
    std::vector<std::string> asLogs;   // the stage-change lines, in order
};

// Picks fixtures by index, for stages whose playing order differs from their order in the array.
std::vector<const GENERICMATCH*> InOrder(const GENERICMATCH* psList, std::initializer_list<int> aiOrder)
{
    std::vector<const GENERICMATCH*> v;
    for (int i : aiOrder)
        v.push_back(&psList[i]);
    return v;
}
// Fixtures in array order. With a count of 1 and the address of a single match it also serves for
// finals that aren't arrays.
std::vector<const GENERICMATCH*> Run(const GENERICMATCH* psList, int iCount)
{
    std::vector<const GENERICMATCH*> v;
    for (int i = 0; i < iCount; ++i)
        v.push_back(&psList[i]);
    return v;
}
// Strings the parts together, so a tour's whole order reads stage by stage.
std::vector<const GENERICMATCH*> Join(std::initializer_list<std::vector<const GENERICMATCH*>> avParts)
{
    std::vector<const GENERICMATCH*> v;
    for (const auto& vPart : avParts)
        v.insert(v.end(), vPart.begin(), vPart.end());
    return v;
}

std::string Line(const char* pszFunction, const char* pszStage)
{
    // No line end is added, which is why the test strips it from the captured lines before
    // comparing.
    return std::string("(") + pszFunction + ") : Set SubType to " + pszStage;
}

// Built once, on the first call. Two tests below pick the Caribbean and odi tours by position, 3
// and 9, so a new tour is best added at the end.
const std::vector<TourCase>& TourCases()
{
    static const std::vector<TourCase> s_vCases = {
        {"australia long",
         [] {
             // The finals aren't filled here: the tour draws them from its table once the second
             // stage is played. This makes 12 + 12 + 3 = 27 fixtures.
             auto p = NewTour(TT_AUSTRALIA_LONG_TOUR, TST_FIRSTROUND);
             S_AustraliaLongTourPart& s = p->AustraliaLongTour;
             TourTable(s.Standings, s.Teams, 9);
             TourFixtures(s.StageOne, 12, 10, -1, 4);
             TourFixtures(s.StageTwo, 12, 11, 50, 1);
             return p;
         },
         [](const CRICKETTOURNAMENT* p) {
             const S_AustraliaLongTourPart& s = p->AustraliaLongTour;
             return Join({Run(s.StageOne, 12), Run(s.StageTwo, 12), Run(s.Finals, 3)});
         },
         {TST_FIRSTROUND, TST_SECONDROUND, TST_FINALS},
         // The lines name the stage that ends.
         {Line("FTourAustraliaLongNextUnplayedGame", "TST_FIRSTROUND"),
          Line("FTourAustraliaLongNextUnplayedGame", "TST_SECONDROUND")}},
        {"australia short",
         [] {
             auto p = NewTour(TT_AUSTRALIA_SHORT_TOUR, TST_FIRSTROUND);
             S_AustraliaShortTourPart& s = p->AustraliaShortTour;
             TourTable(s.Standings, s.Teams, 10);
             // Stage one has 11 fixtures with format 4, and stage two falls back on the helper's
             // defaults of 50 overs and format 1.
             TourFixtures(s.StageOne, 11, 10, -1, 4);
             TourFixtures(s.StageTwo, 6, 11);
             return p;
         },
         [](const CRICKETTOURNAMENT* p) {
             const S_AustraliaShortTourPart& s = p->AustraliaShortTour;
             return Join({Run(s.StageOne, 11), Run(s.StageTwo, 6), Run(s.Finals, 3)});
         },
         {TST_FIRSTROUND, TST_SECONDROUND, TST_FINALS},
         {Line("FTourAustraliaShortNextUnplayedGame_", "TST_SECONDROUND"),
          Line("FTourAustraliaShortNextUnplayedGame_", "TST_FINALS")}},
        {"full ashes australia",
         [] {
             auto p = NewTour(TT_FULL_ASHES_AUSTRALIA_TOUR, TST_FIRSTROUND);
             S_FullAshesAustraliaTourPart& s = p->FullAshesAustraliaTour;
             TourTable(s.Standings, s.Teams, 10);
             TourFixtures(s.StageOne, 13, 10, -1, 5);
             TourFixtures(s.StageTwo, 6, 11);
             return p;
         },
         [](const CRICKETTOURNAMENT* p) {
             const S_FullAshesAustraliaTourPart& s = p->FullAshesAustraliaTour;
             // Only stage one is played out of array order: fixture 1 comes ninth and fixture 2
             // last.
             return Join({InOrder(s.StageOne, {0, 3, 4, 5, 8, 9, 6, 10, 1, 7, 11, 12, 2}), Run(s.StageTwo, 6),
                          Run(s.Finals, 3)});
         },
         {TST_FIRSTROUND, TST_SECONDROUND, TST_FINALS},
         // Both changes log the same line.
         {Line("FTourFullAshesAustraliaNextUnplayedGame_", "TST_SECONDROUND"),
          Line("FTourFullAshesAustraliaNextUnplayedGame_", "TST_SECONDROUND")}},
        {"caribbean",
         [] {
             auto p = NewTour(TT_CARIBBEAN_TOUR, TST_FIRSTROUND);
             S_CaribbeanTourPart& s = p->CaribbeanTour;
             TourTable(s.Standings, s.Teams, 5);
             // Seventeen fixtures from month 2: the last three fall in month 3, on days 1, 3 and
             // 5.
             TourFixtures(s.Fixtures, 17, 2);
             return p;
         },
         [](const CRICKETTOURNAMENT* p) {
             // Both stages share one array. The first covers the eight fixtures 2, 5, 3, 6, 7, 4,
             // 8 and 9, and fixture 0 opens the second. The change logs nothing, hence the empty
             // list of lines.
             return InOrder(p->CaribbeanTour.Fixtures, {2, 5, 3, 6, 7, 4, 8, 9, 0, 1, 10, 11, 12, 13, 14, 15, 16});
         },
         {TST_FIRSTROUND, TST_SECONDROUND},
         {}},
        {"england long",
         [] {
             auto p = NewTour(TT_ENGLAND_LONG_TOUR, TST_FIRSTROUND);
             S_EnglandLongTourPart& s = p->EnglandLongTour;
             TourTable(s.Standings, s.Teams, 16);
             // Fills fixtures 0 to 24 only. Number 25 is the final, which the tour draws itself
             // and which therefore ends the order below.
             TourFixtures(s.Fixtures, 25, 4);
             return p;
         },
         [](const CRICKETTOURNAMENT* p) {
             return InOrder(p->EnglandLongTour.Fixtures, {9, 0, 1, 22, 23, 24, 2, 10, 14, 3, 4, 15, 5, 16, 6, 11, 12, 17,
                                                          7, 13, 18, 8, 19, 20, 21, 25});
         },
         {TST_FIRSTROUND, TST_SECONDROUND, TST_FINALS},
         {Line("FTourEnglandLongNextUnplayedGame_", "TST_SECONDROUND"),
          Line("FTourEnglandLongNextUnplayedGame_", "TST_FINALS")}},
        {"full ashes england",
         [] {
             // This tour has no stages: it stays at TST_NONE from start to end, logs no change and
             // has no final to draw.
             auto p = NewTour(TT_FULL_ASHES_ENGLAND_TOUR, TST_NONE);
             S_FullAshesEnglandTourPart& s = p->FullAshesEnglandTour;
             TourTable(s.Standings, s.Teams, 16);
             TourFixtures(s.Fixtures, 23, 4);
             return p;
         },
         [](const CRICKETTOURNAMENT* p) {
             // A permutation of all 23 indices. Fixture 4 is held back until sixteenth, after
             // fixture 19.
             return InOrder(p->FullAshesEnglandTour.Fixtures,
                            {0, 1, 2, 3, 5, 6, 7, 8, 9, 17, 10, 18, 11, 12, 19, 4, 13, 14, 20, 15, 21, 16, 22});
         },
         {TST_NONE},
         {}},
        {"england short",
         [] {
             auto p = NewTour(TT_ENGLAND_SHORT_TOUR, TST_NONE);
             S_EnglandShortTourPart& s = p->EnglandShortTour;
             TourTable(s.Standings, s.Teams, 12);
             TourFixtures(s.Fixtures, 16, 5);
             return p;
         },
         [](const CRICKETTOURNAMENT* p) {
             // Again a single stage, with fixtures 13 to 15 moved up to follow fixture 2.
             return InOrder(p->EnglandShortTour.Fixtures, {0, 3, 4, 5, 1, 2, 13, 14, 15, 6, 7, 10, 8, 11, 9, 12});
         },
         {TST_NONE},
         {}},
        {"new zealand and zimbabwe",
         [] {
             auto p = NewTour(TT_NEW_ZEALAND_ZIMBABWE_TOUR, TST_NONE);
             S_NzlAndZimTourPart& s = p->NzlAndZimTour;
             TourTable(s.Standings, s.Teams, 5);
             TourFixtures(s.Fixtures, 15, 1);
             return p;
         },
         [](const CRICKETTOURNAMENT* p) { return Run(p->NzlAndZimTour.Fixtures, 15); },
         {TST_NONE},
         {}},
        {"south africa",
         [] {
             auto p = NewTour(TT_SOUTH_AFRICA_TOUR, TST_FIRSTROUND);
             S_SouthAfricaTourPart& s = p->SouthAfricaTour;
             TourTable(s.Standings, s.Teams, 6);
             TourFixtures(s.StageOne, 9, 10, -1, 5);
             TourFixtures(s.StageTwo, 9, 0);
             return p;
         },
         [](const CRICKETTOURNAMENT* p) {
             const S_SouthAfricaTourPart& s = p->SouthAfricaTour;
             // Fixtures 0 and 1 close the first stage. The final is a single match, so its address
             // is passed as a run of one.
             return Join({InOrder(s.StageOne, {2, 3, 5, 6, 4, 7, 8, 0, 1}), Run(s.StageTwo, 9), Run(&s.Final, 1)});
         },
         {TST_FIRSTROUND, TST_SECONDROUND, TST_FINALS},
         {Line("FTourSouthAfricaNextUnplayedGame_", "TST_SECONDROUND"),
          Line("FTourSouthAfricaNextUnplayedGame_", "TST_FINALS")}},
        {"odi",
         [] {
             auto p = NewTour(TT_ODI_TOUR, TST_PRELIMINARY);
             S_OdiTourPart& s = p->OdiTour;
             // The record has one team list but three tables. Only the first call fills the list;
             // the others pass null and fill just their rows.
             TourTable(s.StandingsOne, s.Teams, 10);
             TourTable(s.StandingsTwo, nullptr, 10);
             TourTable(s.StandingsThree, nullptr, 10);
             TourFixtures(s.WarmUps, 3, 9);
             TourFixtures(s.SeriesOne, 6, 10);
             TourFixtures(s.SeriesTwo, 6, 11);
             TourFixtures(s.SeriesThree, 9, 0);
             return p;
         },
         [](const CRICKETTOURNAMENT* p) {
             const S_OdiTourPart& s = p->OdiTour;
             // Each of the three series is followed at once by its own final, so finals come up in
             // mid-tour: 3 warm-ups, then 6 + 1, 6 + 1 and 9 + 1 fixtures.
             return Join({Run(s.WarmUps, 3), Run(s.SeriesOne, 6), Run(&s.FinalOne, 1), Run(s.SeriesTwo, 6),
                          Run(&s.FinalTwo, 1), Run(s.SeriesThree, 9), Run(&s.FinalThree, 1)});
         },
         {TST_PRELIMINARY, TST_FIRSTROUND, TST_SECONDROUND, TST_FINALS},
         {Line("FTourODITourNextUnplayedGame_", "TST_FIRSTROUND"), Line("FTourODITourNextUnplayedGame_", "TST_SECONDROUND"),
          Line("FTourODITourNextUnplayedGame_", "TST_FINALS")}},
        {"sub-continent",
         [] {
             auto p = NewTour(TT_SUB_CONTINENT_TOUR, TST_PRELIMINARY);
             S_SubContinentTourPart& s = p->SubContinentTour;
             TourTable(s.StandingsOne, s.Teams, 8);
             TourTable(s.StandingsTwo, nullptr, 8);
             // All seven are filled together but not played together: the first six open the tour,
             // and number 6 waits until stage three is over.
             TourFixtures(s.Fixtures, 7, 9, -1, 4);
             TourFixtures(s.SeriesOne, 6, 11);
             TourFixtures(s.StageThree, 7, 1, -1, 5);
             TourFixtures(s.SeriesTwo, 6, 2);
             return p;
         },
         [](const CRICKETTOURNAMENT* p) {
             const S_SubContinentTourPart& s = p->SubContinentTour;
             // Seven groups of fixtures, 28 in all, are spread over five stages, so a group's end
             // isn't always a stage change.
             return Join({InOrder(s.Fixtures, {0, 2, 3, 4, 5, 1}), Run(s.SeriesOne, 6), Run(&s.FinalOne, 1),
                          Run(s.StageThree, 7), Run(&s.Fixtures[6], 1), Run(s.SeriesTwo, 6), Run(&s.FinalTwo, 1)});
         },
         {TST_PRELIMINARY, TST_FIRSTROUND, TST_SECONDROUND, TST_QUARTERFINALS, TST_SEMIFINALS},
         {Line("FTourSubContinentNextUnplayedGame_", "TST_FIRSTROUND"),
          Line("FTourSubContinentNextUnplayedGame_", "TST_SECONDROUND"),
          Line("FTourSubContinentNextUnplayedGame_", "TST_QUARTERFINALS"),
          Line("FTourSubContinentNextUnplayedGame_", "TST_SEMIFINALS")}},
    };
    return s_vCases;
}

class TourTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // The defaults for overs, format and group are shared by the whole program. They are reset
    // before and after each test, so one that stops early can't affect the next.
    static void Reset()
    {
        TournamentSetDefaultOvers(-1);
        TournamentSetDefaultFormat(1);
        TournamentSetDefaultGroup(0);
    }
};

}  // namespace

TEST_F(TourTest, EveryTourPlaysItsFixturesInItsOrder)
{
    // Fatal, so a tour added to or dropped from the list is noticed here before the positions used
    // further down go wrong.
    ASSERT_EQ(TourCases().size(), 11u);
    for (const TourCase& c : TourCases()) {
        auto p = c.fnBuild();
        // Started after the record is built, so it holds only what is logged while the tour is
        // played.
        LogCapture sLog;
        ASSERT_TRUE(sLog.Listening());
        const CompetitionPlay sPlay = PlayCompetition(p.get(), CompetitionHomeWins);
        EXPECT_TRUE(sPlay.bFinished) << c.pszName;
        EXPECT_EQ(sPlay.iStageNulls, 0) << c.pszName << ": a tour goes straight on to its next stage";
        // Taken from the record just played, since fixtures are compared by address and not by
        // content.
        const std::vector<const GENERICMATCH*> vExpected = c.fnOrder(p.get());
        // Fatal, because the loop below indexes both lists by the expected length.
        ASSERT_EQ(sPlay.apsFixtures.size(), vExpected.size()) << c.pszName;
        for (size_t i = 0; i < vExpected.size(); ++i)
            EXPECT_EQ(sPlay.apsFixtures[i], vExpected[i]) << c.pszName << " fixture " << i;
        // Catches a fixture handed out twice, which the comparison above would miss if the
        // expected order held the same mistake.
        const std::set<GENERICMATCH*> sDistinct(sPlay.apsFixtures.begin(), sPlay.apsFixtures.end());
        EXPECT_EQ(sDistinct.size(), sPlay.apsFixtures.size()) << c.pszName;
        EXPECT_EQ(sPlay.auStages, c.auStages) << c.pszName;
        std::vector<std::string> asLines;
        // Playing may log other lines too; only the stage changes are kept, with their line ends
        // removed to match what Line() builds.
        for (std::string& s : sLog.Take())
            if (s.find("Set SubType") != std::string::npos) {
                while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
                    s.pop_back();
                asLines.push_back(s);
            }
        // Compares the whole list, so a missing, extra or misplaced line fails. For tours with an
        // empty list it proves that no change was logged.
        EXPECT_EQ(asLines, c.asLogs) << c.pszName;
        // A finished tour must go on answering null when it is asked again.
        EXPECT_EQ(TournamentNextUnplayedGame(p.get()), nullptr) << c.pszName;
    }
}

TEST_F(TourTest, FinalsBetweenTheTwoLeaders)
{
    // fnTable gives the table the finals are drawn from, and the venue, day and month lists run
    // parallel to the matches from fnFinals.
    struct FinalCase {
        uint32_t eType;
        std::function<GENERICSTANDING*(CRICKETTOURNAMENT*)> fnTable;
        std::function<std::vector<GENERICMATCH*>(CRICKETTOURNAMENT*)> fnFinals;
        std::vector<int> aiVenue, aiDay, aiMonth;
        int iFormat, iOvers;   // the finals' length
    };
    // Of the tours with several tables, each is tried with one final: the odi tour with its first,
    // the sub-continent tour with its second.
    const FinalCase kCases[] = {
        {TT_AUSTRALIA_LONG_TOUR, [](CRICKETTOURNAMENT* p) { return p->AustraliaLongTour.Standings; },
         [](CRICKETTOURNAMENT* p) { auto& s = p->AustraliaLongTour; return std::vector<GENERICMATCH*>{&s.Finals[0], &s.Finals[1], &s.Finals[2]}; },
         {8, 10, 2}, {23, 25, 27}, {0, 0, 0}, 1, 50},
        {TT_AUSTRALIA_SHORT_TOUR, [](CRICKETTOURNAMENT* p) { return p->AustraliaShortTour.Standings; },
         [](CRICKETTOURNAMENT* p) { auto& s = p->AustraliaShortTour; return std::vector<GENERICMATCH*>{&s.Finals[0], &s.Finals[1], &s.Finals[2]}; },
         {8, 10, 2}, {18, 19, 20}, {0, 0, 0}, 1, 50},
        {TT_FULL_ASHES_AUSTRALIA_TOUR, [](CRICKETTOURNAMENT* p) { return p->FullAshesAustraliaTour.Standings; },
         [](CRICKETTOURNAMENT* p) { auto& s = p->FullAshesAustraliaTour; return std::vector<GENERICMATCH*>{&s.Finals[0], &s.Finals[1], &s.Finals[2]}; },
         {10, 8, 8}, {18, 19, 20}, {0, 0, 0}, 1, 50},
        {TT_ENGLAND_LONG_TOUR, [](CRICKETTOURNAMENT* p) { return p->EnglandLongTour.Standings; },
         [](CRICKETTOURNAMENT* p) { return std::vector<GENERICMATCH*>{&p->EnglandLongTour.Fixtures[25]}; },
         {23}, {20}, {7}, 1, 50},
        {TT_SOUTH_AFRICA_TOUR, [](CRICKETTOURNAMENT* p) { return p->SouthAfricaTour.Standings; },
         [](CRICKETTOURNAMENT* p) { return std::vector<GENERICMATCH*>{&p->SouthAfricaTour.Final}; },
         {64}, {31}, {0}, 1, 50},
        {TT_ODI_TOUR, [](CRICKETTOURNAMENT* p) { return p->OdiTour.StandingsOne; },
         [](CRICKETTOURNAMENT* p) { return std::vector<GENERICMATCH*>{&p->OdiTour.FinalOne}; },
         {56}, {18}, {10}, 1, 50},
        {TT_SUB_CONTINENT_TOUR, [](CRICKETTOURNAMENT* p) { return p->SubContinentTour.StandingsTwo; },
         [](CRICKETTOURNAMENT* p) { return std::vector<GENERICMATCH*>{&p->SubContinentTour.FinalTwo}; },
         {35}, {14}, {3}, 1, 50},
    };
    for (const FinalCase& c : kCases) {
        const TourCase* psTour = nullptr;
        // Finds the tour by building each one and comparing its type, so this table doesn't depend
        // on the order of TourCases().
        for (const TourCase& t : TourCases())
            if (t.fnBuild()->eType == c.eType)
                psTour = &t;
        ASSERT_NE(psTour, nullptr);
        auto p = psTour->fnBuild();
        GENERICSTANDING* psTable = c.fnTable(p.get());
        // The points go to rows 3 and 5, not to the top two, so the right finalists appear only if
        // the table is sorted before the draw.
        psTable[3].Points = 9;   // the leader
        psTable[5].Points = 7;   // second
        const std::vector<GENERICMATCH*> vFinals = c.fnFinals(p.get());
        GENERICMATCH* psNext = nullptr;
        // Plays up to the first final and stops there, leaving it unplayed. The longest tour has
        // 28 fixtures, so 200 is just a bound that ends the loop if the final never comes up.
        for (int i = 0; i < 200; ++i) {
            psNext = TournamentNextUnplayedGame(p.get());
            if (psNext == nullptr || psNext == vFinals[0])
                break;
            // The result is written straight into the match, and the points set above must still
            // read 9 and 7 afterwards.
            psNext->Winner = psNext->TeamB;
            psNext->Info |= GENERICMATCH_INFO_PLAYED;
        }
        ASSERT_EQ(psNext, vFinals[0]) << c.eType;
        // Read only now, after the draw has sorted the table and put the two leaders in rows 0 and
        // 1.
        const int iLeader = static_cast<int>(psTable[0].Team), iSecond = static_cast<int>(psTable[1].Team);
        EXPECT_EQ(psTable[0].Points, 9) << c.eType << ": the table is sorted";
        EXPECT_EQ(psTable[1].Points, 7) << c.eType;
        // Finals 2 and 3 are checked although none has been played: the whole series is drawn when
        // the first one is handed out.
        for (size_t k = 0; k < vFinals.size(); ++k) {
            const GENERICMATCH* ps = vFinals[k];
            EXPECT_EQ(ps->TeamA, iLeader) << c.eType << " final " << k;
            EXPECT_EQ(ps->TeamB, iSecond) << c.eType << " final " << k;
            EXPECT_EQ(TourVenue(ps), c.aiVenue[k]) << c.eType << " final " << k;
            EXPECT_EQ(TourDay(ps), c.aiDay[k]) << c.eType << " final " << k;
            EXPECT_EQ(TourMonth(ps), c.aiMonth[k]) << c.eType << " final " << k;
            EXPECT_EQ(ps->Format, c.iFormat) << c.eType << " final " << k;
            EXPECT_EQ(ps->Overs, c.iOvers) << c.eType << " final " << k;
        }
    }
}

// The Caribbean tour's second stage begins once the first eight fixtures in playing order
// are played, before fixture 0 is.
TEST_F(TourTest, CaribbeanSecondStageBeforeFixtureZero)
{
    // Position 3 in TourCases(); the type check on the next line stops the test if the list has
    // been reordered.
    auto p = TourCases()[3].fnBuild();
    ASSERT_EQ(p->eType, static_cast<uint32_t>(TT_CARIBBEAN_TOUR));
    GENERICMATCH* psFixtures = p->CaribbeanTour.Fixtures;
    // The first six in playing order. The stage must not change while fixtures 8 and 9 are still
    // open.
    for (int i : {2, 5, 3, 6, 7, 4}) {
        ASSERT_EQ(TournamentNextUnplayedGame(p.get()), &psFixtures[i]);
        psFixtures[i].Info |= GENERICMATCH_INFO_PLAYED;
        EXPECT_EQ(p->SubType, static_cast<uint32_t>(TST_FIRSTROUND));
    }
    // With 9 marked before 8, seven of the eight are played. The tour must still offer 8 and stay
    // in its first stage, so reaching the last index alone isn't enough.
    psFixtures[9].Info |= GENERICMATCH_INFO_PLAYED;   // played out of order
    ASSERT_EQ(TournamentNextUnplayedGame(p.get()), &psFixtures[8]);
    EXPECT_EQ(p->SubType, static_cast<uint32_t>(TST_FIRSTROUND));
    psFixtures[8].Info |= GENERICMATCH_INFO_PLAYED;
    // One call both changes the stage and returns the new stage's first fixture. Nothing was
    // marked played in between, as the last check confirms.
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), &psFixtures[0]);
    EXPECT_EQ(p->SubType, static_cast<uint32_t>(TST_SECONDROUND));
    EXPECT_EQ(psFixtures[0].Info & GENERICMATCH_INFO_PLAYED, 0u);
}

// The odi tour writes a final only over the place-holder its set-up left.
TEST_F(TourTest, OdiTourKeepsAFinalAlreadyDrawn)
{
    auto p = TourCases()[9].fnBuild();
    S_OdiTourPart& s = p->OdiTour;
    ASSERT_EQ(p->eType, static_cast<uint32_t>(TT_ODI_TOUR));
    // Puts a real pairing in place of the place-holder. The arguments are venue 42 and day 3, then
    // the match, its two teams and month 10.
    GenericMatchInit(42, 3, &s.FinalOne, TEAM_KENYA, TEAM_CANADA, 10);
    // Sets the stage directly, so the warm-ups needn't be played first.
    p->SubType = TST_FIRSTROUND;
    for (GENERICMATCH& sMatch : s.SeriesOne)
        sMatch.Info |= GENERICMATCH_INFO_PLAYED;
    // With the six series matches played the final is due. It must come back with the teams and
    // venue set above, not with the leaders of the table.
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), &s.FinalOne);
    EXPECT_EQ(s.FinalOne.TeamA, TEAM_KENYA);
    EXPECT_EQ(TourVenue(&s.FinalOne), 42);
    // Neither this value nor the semi-final stage below belongs to the odi tour, so the answer is
    // null even though later fixtures are still unplayed.
    p->SubType = 4;
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), nullptr);
    p->SubType = TST_SEMIFINALS;
    EXPECT_EQ(TournamentNextUnplayedGame(p.get()), nullptr);
}
