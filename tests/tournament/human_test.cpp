// Human sides: the flag of each team slot, set and read through the two dispatchers for every
// type, the seasons' sub-records, and records that a save slot may have damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/match/database/database.h"
#include "lib/tournament/tournament.h"
#include "tests/support/log_capture.h"
#include "tests/tournament/competition_records.h"

using namespace test_records;

namespace {

// Where a type keeps its team slots.
struct HumanSlots {
    uint32_t* puTeams;
    uint32_t* puHuman;
    int iSlots;
};

template <typename PART>
HumanSlots SlotsOf(PART& s)
{
    return {reinterpret_cast<uint32_t*>(s.Teams), reinterpret_cast<uint32_t*>(s.Human),
            static_cast<int>(sizeof(s.Teams) / sizeof(uint32_t))};
}

struct HumanCase {
    uint32_t eType;
    std::function<HumanSlots(CRICKETTOURNAMENT*)> fnSlots;
};

std::vector<HumanCase> HumanCases()
{
    return {
        {TT_INTERNATIONAL_KNOCKOUT, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->IntlKnockout); }},
        {TT_WORLD_CHAMPIONSHIP, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->WorldCup); }},
        {TT_WORLD_SERIES, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->WorldSeries); }},
        {TT_SHARJAH, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->Sharjah); }},
        {TT_TEST_CHAMPIONSHIP, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->TestChampionship); }},
        {TT_COUNTY_CHAMPIONSHIP, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->CountyChampionship); }},
        {TT_NATIONAL_LEAGUE, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->NationalLeague); }},
        {TT_COUNTY_KNOCKOUT, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->CountyKnockout); }},
        {TT_STATE_SHIELD, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->StateShield); }},
        {TT_STATE_ONE_DAY_CUP, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->StateOneDayCup); }},
        {TT_AUSTRALIA_LONG_TOUR, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->AustraliaLongTour); }},
        {TT_AUSTRALIA_SHORT_TOUR, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->AustraliaShortTour); }},
        {TT_CARIBBEAN_TOUR, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->CaribbeanTour); }},
        {TT_ENGLAND_LONG_TOUR, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->EnglandLongTour); }},
        {TT_ENGLAND_SHORT_TOUR, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->EnglandShortTour); }},
        {TT_FULL_ASHES_AUSTRALIA_TOUR, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->FullAshesAustraliaTour); }},
        {TT_FULL_ASHES_ENGLAND_TOUR, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->FullAshesEnglandTour); }},
        {TT_ODI_TOUR, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->OdiTour); }},
        {TT_SOUTH_AFRICA_TOUR, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->SouthAfricaTour); }},
        {TT_SUB_CONTINENT_TOUR, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->SubContinentTour); }},
        {TT_NEW_ZEALAND_ZIMBABWE_TOUR, [](CRICKETTOURNAMENT* p) { return SlotsOf(p->NzlAndZimTour); }},
    };
}

int CountHumanLines(LogCapture& sLog, const std::string& sName)
{
    int n = 0;
    for (const std::string& s : sLog.Take())
        n += s.find(sName + " is Human") != std::string::npos;
    return n;
}

std::vector<uint8_t> BytesOf(const CRICKETTOURNAMENT* p)
{
    const uint8_t* pu = reinterpret_cast<const uint8_t*>(p);
    return std::vector<uint8_t>(pu, pu + sizeof(*p));
}

}  // namespace

// Every type keeps its flags beside its team slots: the last slot is flagged, the slots before
// it stay computer-controlled, and a team not in the list changes nothing.
TEST(HumanSides, EveryTypeFlagsTheSlotOfTheTeam)
{
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    for (const HumanCase& c : HumanCases()) {
        SCOPED_TRACE(TournamentGetName(c.eType));
        auto p = NewRecord(c.eType, TST_FIRSTROUND);
        const HumanSlots s = c.fnSlots(p.get());
        ASSERT_LE(s.iSlots, kTeamCount - 1);
        for (int i = 0; i < s.iSlots; ++i)
            s.puTeams[i] = static_cast<uint32_t>(i);
        const int iLast = s.iSlots - 1;
        const std::string sName = TeamGetById(iLast)->m_pszName;
        sLog.Take();

        TournamentSetHuman(p.get(), iLast);
        EXPECT_EQ(s.puHuman[iLast], 1u);
        EXPECT_EQ(TournamentIsHuman(p.get(), iLast), 1u);
        EXPECT_EQ(CountHumanLines(sLog, sName), 1);
        for (int i = 0; i < iLast; ++i) {
            EXPECT_EQ(s.puHuman[i], 0u) << i;
            EXPECT_EQ(TournamentIsHuman(p.get(), i), 0u) << i;
        }

        // A team of no slot: nothing changes and nothing is logged.
        const std::vector<uint8_t> auBefore = BytesOf(p.get());
        TournamentSetHuman(p.get(), s.iSlots);
        EXPECT_EQ(BytesOf(p.get()), auBefore);
        EXPECT_TRUE(sLog.Take().empty());
        EXPECT_EQ(TournamentIsHuman(p.get(), s.iSlots), 0u);
    }
}

TEST(HumanSides, FlaggingTwiceLeavesOneAndLogsTwice)
{
    LogCapture sLog;
    auto p = NewRecord(TT_WORLD_SERIES, TST_FIRSTROUND);
    for (int i = 0; i < kWorldSeriesTeams; ++i)
        p->WorldSeries.Teams[i] = static_cast<uint32_t>(kNations[i]);
    sLog.Take();
    TournamentSetHuman(p.get(), TEAM_ENGLAND);
    TournamentSetHuman(p.get(), TEAM_ENGLAND);
    EXPECT_EQ(p->WorldSeries.Human[1], 1u);
    EXPECT_EQ(TournamentIsHuman(p.get(), TEAM_ENGLAND), 1u);
    EXPECT_EQ(CountHumanLines(sLog, "England"), 2);
}

// A list that holds a team twice (the odi tour repeats a placeholder team) flags only the
// first slot, and the query reads that slot.
TEST(HumanSides, OnlyTheFirstSlotOfARepeatedTeamIsFlagged)
{
    auto p = NewRecord(TT_ODI_TOUR, TST_PRELIMINARY);
    S_OdiTourPart& s = p->OdiTour;
    const uint32_t kTeams[10] = {TEAM_NEW_ZEALAND, TEAM_AUSTRALIA, TEAM_CANADA, TEAM_INDIA, TEAM_CANADA,
                                 TEAM_CANADA, TEAM_PAKISTAN, TEAM_CANADA, TEAM_ENGLAND, TEAM_CANADA};
    memcpy(s.Teams, kTeams, sizeof(kTeams));
    TournamentSetHuman(p.get(), TEAM_CANADA);
    EXPECT_EQ(s.Human[2], 1u);
    for (int i : {4, 5, 7, 9})
        EXPECT_EQ(s.Human[i], 0u) << i;
    // A stale flag in a later slot is not what the query reads.
    s.Human[2] = 0;
    s.Human[4] = 1;
    EXPECT_EQ(TournamentIsHuman(p.get(), TEAM_CANADA), 0u);
}

// Group A before group B, division 1 before division 2.
TEST(HumanSides, TwoLevelListsAreWalkedFirstLevelFirst)
{
    auto p = NewRecord(TT_WORLD_CHAMPIONSHIP, TST_FIRSTROUND);
    p->WorldCup.Teams[0][6] = TEAM_KENYA;
    p->WorldCup.Teams[1][0] = TEAM_KENYA;
    TournamentSetHuman(p.get(), TEAM_KENYA);
    EXPECT_EQ(p->WorldCup.Human[0][6], 1u);
    EXPECT_EQ(p->WorldCup.Human[1][0], 0u);

    auto q = NewRecord(TT_COUNTY_CHAMPIONSHIP, TST_NONE);
    FillCountyLeague(q.get(), 3);
    TournamentSetHuman(q.get(), kCounties[12]);
    EXPECT_EQ(q->CountyChampionship.Human[1][3], 1u);
    EXPECT_EQ(TournamentIsHuman(q.get(), kCounties[12]), 1u);
    EXPECT_EQ(TournamentIsHuman(q.get(), kCounties[11]), 0u);
}

TEST(HumanSides, TestSeriesFlagsEitherSideAndAlwaysLogs)
{
    LogCapture sLog;
    auto p = NewRecord(TT_TEST_SERIES, TST_NONE);
    S_TestSeriesPart& s = p->TestSeries;
    s.TeamA = TEAM_ENGLAND;
    s.TeamB = TEAM_AUSTRALIA;
    sLog.Take();
    TournamentSetHuman(p.get(), TEAM_AUSTRALIA);
    EXPECT_EQ(s.HumanA, 0u);
    EXPECT_EQ(s.HumanB, 1u);
    EXPECT_EQ(TournamentIsHuman(p.get(), TEAM_AUSTRALIA), 1u);
    EXPECT_EQ(TournamentIsHuman(p.get(), TEAM_ENGLAND), 0u);
    EXPECT_EQ(CountHumanLines(sLog, "Australia"), 1);

    // A side of neither team is logged and flags nothing.
    TournamentSetHuman(p.get(), TEAM_INDIA);
    EXPECT_EQ(CountHumanLines(sLog, "India"), 1);
    EXPECT_EQ(s.HumanA, 0u);
    EXPECT_EQ(TournamentIsHuman(p.get(), TEAM_INDIA), 0u);

    // A series of a team against itself flags both sides; the query answers side A's flag.
    s.TeamB = TEAM_ENGLAND;
    s.HumanB = 0;
    TournamentSetHuman(p.get(), TEAM_ENGLAND);
    EXPECT_EQ(s.HumanA, 1u);
    EXPECT_EQ(s.HumanB, 1u);
    s.HumanA = 0;
    EXPECT_EQ(TournamentIsHuman(p.get(), TEAM_ENGLAND), 0u);
}

// The English season flags a county in every competition that holds it, and answers from
// its national league alone.
TEST(HumanSides, EnglishSeasonFlagsEachCompetitionAndAsksTheLeague)
{
    LogCapture sLog;
    auto p = NewRecord(TT_ENGLISH_COUNTY_SEASON, TST_NONE);
    S_EnglishSeasonPart& s = p->EnglishSeason;
    CRICKETTOURNAMENT* psLeague = TournamentSubRecord(&s.League);
    CRICKETTOURNAMENT* psChampionship = TournamentSubRecord(&s.Championship);
    CRICKETTOURNAMENT* psKnockout = TournamentSubRecord(&s.Knockout);
    FillCountyLeague(psLeague, 3);
    FillCountyLeague(psChampionship, 3);
    FillCountyKnockout(psKnockout);
    // Yorkshire plays in the knockout cup but not in this league.
    ASSERT_EQ(s.League.sPart.Teams[1][8], static_cast<uint32_t>(TEAM_YORKSHIRE));
    s.League.sPart.Teams[1][8] = TEAM_MINOR_COUNTIES;
    sLog.Take();

    TournamentSetHuman(p.get(), TEAM_YORKSHIRE);
    EXPECT_EQ(s.Championship.sPart.Human[1][8], 1u);
    EXPECT_EQ(s.Knockout.sPart.Human[17], 1u);
    EXPECT_EQ(s.League.sPart.Human[1][8], 0u);
    EXPECT_EQ(CountHumanLines(sLog, "Yorkshire"), 2);
    EXPECT_EQ(TournamentIsHuman(p.get(), TEAM_YORKSHIRE), 0u);
    EXPECT_EQ(CountyKnockoutIsHuman(psKnockout, TEAM_YORKSHIRE), 1u);

    TournamentSetHuman(p.get(), TEAM_DERBYSHIRE);
    EXPECT_EQ(CountHumanLines(sLog, "Derbyshire"), 3);
    EXPECT_EQ(TournamentIsHuman(p.get(), TEAM_DERBYSHIRE), 1u);
    EXPECT_EQ(s.League.sPart.Human[0][0], 1u);
    EXPECT_EQ(s.Championship.sPart.Human[0][0], 1u);
    EXPECT_EQ(s.Knockout.sPart.Human[0], 1u);
}

// The Australian season flags both competitions and answers from the one-day cup.
TEST(HumanSides, AustralianSeasonFlagsBothAndAsksTheCup)
{
    auto p = NewRecord(TT_AUSTRALIAN_STATE_SEASON, TST_NONE);
    S_AustralianSeasonPart& s = p->AustralianSeason;
    FillStateLeague(TournamentSubRecord(&s.Shield), 10);
    FillStateLeague(TournamentSubRecord(&s.OneDayCup), 9);
    TournamentSetHuman(p.get(), TEAM_TASMANIA);
    EXPECT_EQ(s.Shield.sPart.Human[3], 1u);
    EXPECT_EQ(s.OneDayCup.sPart.Human[3], 1u);
    s.OneDayCup.sPart.Human[3] = 0;
    EXPECT_EQ(TournamentIsHuman(p.get(), TEAM_TASMANIA), 0u);
    s.OneDayCup.sPart.Human[3] = 1;
    s.Shield.sPart.Human[3] = 0;
    EXPECT_EQ(TournamentIsHuman(p.get(), TEAM_TASMANIA), 1u);
}

// Types without a competition engine keep no flags and answer 0 for every id, whatever the
// bytes of their record hold.
TEST(HumanSides, TypesWithoutAnEngineAnswerZero)
{
    LogCapture sLog;
    for (uint32_t eType : {TT_EXHIBITION, TT_INTERNATIONAL_SEASON, TT_CHALLENGES, TT_PRACTICE}) {
        SCOPED_TRACE(eType);
        auto p = NewRecord(eType, TST_NONE);
        memset(p->aucTypePart, 1, sizeof(p->aucTypePart));
        const std::vector<uint8_t> auBefore = BytesOf(p.get());
        sLog.Take();
        for (int iTeam = 0; iTeam < kTeamCount; ++iTeam) {
            EXPECT_EQ(TournamentIsHuman(p.get(), iTeam), 0u) << iTeam;
            TournamentSetHuman(p.get(), iTeam);
        }
        EXPECT_EQ(BytesOf(p.get()), auBefore);
        EXPECT_TRUE(sLog.Take().empty());
    }
}

// A record from a damaged save: ids outside the team table and unknown types are refused with
// a log line before any list is walked.
TEST(HumanSides, BadIdsAndTypesAreRefusedAndLogged)
{
    LogCapture sLog;
    auto p = NewRecord(TT_SHARJAH, TST_FIRSTROUND);
    for (int i = 0; i < kSharjahTeams; ++i)
        p->Sharjah.Teams[i] = static_cast<uint32_t>(kTeamNone);
    const std::vector<uint8_t> auBefore = BytesOf(p.get());
    for (int iTeam : {-1, kTeamCount, kTeamNone, 1000, -2147483647 - 1}) {
        SCOPED_TRACE(iTeam);
        sLog.Take();
        TournamentSetHuman(p.get(), iTeam);
        EXPECT_TRUE(sLog.Saw("(TournamentSetHuman)"));
        EXPECT_EQ(TournamentIsHuman(p.get(), iTeam), 0u);
        EXPECT_TRUE(sLog.Saw("(TournamentIsHuman)"));
    }
    EXPECT_EQ(BytesOf(p.get()), auBefore);

    p->eType = 99;
    sLog.Take();
    TournamentSetHuman(p.get(), TEAM_INDIA);
    EXPECT_TRUE(sLog.Saw("(TournamentSetHuman)"));
    EXPECT_EQ(TournamentIsHuman(p.get(), TEAM_INDIA), 0u);
    EXPECT_TRUE(sLog.Saw("(TournamentIsHuman)"));

    TournamentSetHuman(nullptr, TEAM_INDIA);
    EXPECT_TRUE(sLog.Saw("(TournamentSetHuman)"));
    EXPECT_EQ(TournamentIsHuman(nullptr, TEAM_INDIA), 0u);
    EXPECT_TRUE(sLog.Saw("(TournamentIsHuman)"));
}
