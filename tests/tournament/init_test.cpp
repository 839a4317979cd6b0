// Starting a competition: what InitTournament clears and keeps, the set-up it hands over to
// for every type and mode (the set-ups are stand-ins here), and the statistics resets.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/tournament/tournament.h"
#include "tests/support/log_capture.h"
#include "tests/tournament/setup_doubles.h"

namespace {

std::unique_ptr<CRICKETTOURNAMENT> FilledRecord(uint8_t ucFill)
{
    std::unique_ptr<CRICKETTOURNAMENT> p(new CRICKETTOURNAMENT);
    memset(p.get(), ucFill, sizeof(*p));
    return p;
}

std::vector<uint8_t> RecordBytes(const void* p, size_t uSize)
{
    const uint8_t* pu = static_cast<const uint8_t*>(p);
    return std::vector<uint8_t>(pu, pu + uSize);
}

// A cleared record as InitTournament leaves it when no set-up writes anything: type, mode and
// the stored table heads.
std::vector<uint8_t> BareRecord(uint32_t eType, uint32_t eMode)
{
    std::unique_ptr<CRICKETTOURNAMENT> p(new CRICKETTOURNAMENT);
    memset(p.get(), 0, sizeof(*p));
    InitTournamentQueues(p.get(), 0);
    p->eType = eType;
    p->eMode = eMode;
    return RecordBytes(p.get(), sizeof(*p));
}

bool MatchRecordIsZero(void)
{
    const std::vector<uint8_t> au = RecordBytes(MatchGetRecord(), sizeof(CRICKETMATCH));
    for (uint8_t u : au)
        if (u != 0)
            return false;
    return true;
}

class InitTournamentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetupCalls().clear();
        TournamentSetDefaultOvers(-1);
        TournamentSetDefaultFormat(1);
        TournamentSetDefaultGroup(0);
    }
    void TearDown() override { SetUp(); }
};

}  // namespace

// The exhibition, the challenges and any type without a set-up: a zero record but for type,
// mode and the bound tables, the match record cleared, the finished line logged.
TEST_F(InitTournamentTest, TypesWithoutASetUpLeaveABareRecord)
{
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    for (uint32_t eType : {0u, 15u, 27u, 99u}) {   // exhibition, challenges, practice, none
        SCOPED_TRACE(eType);
        auto p = FilledRecord(0xa7);
        memset(MatchGetRecord(), 0x3c, sizeof(CRICKETMATCH));
        sLog.Take();
        EXPECT_EQ(InitTournament(eType, TM_CUSTOM, p.get(), 17, 20), 1);
        EXPECT_TRUE(SetupCalls().empty());
        EXPECT_EQ(RecordBytes(p.get(), sizeof(*p)), BareRecord(eType, TM_CUSTOM));
        EXPECT_TRUE(MatchRecordIsZero());
        EXPECT_TRUE(sLog.Saw("Finished InitTournamentXXXX!!!"));
    }
}

// Overs from the argument, format 1, the group as the last set-up left it: at the set-up and
// after it.
TEST_F(InitTournamentTest, FixtureDefaultsBeforeTheSetUp)
{
    auto p = FilledRecord(0);
    TournamentSetDefaultFormat(5);
    TournamentSetDefaultGroup(3);
    InitTournament(TT_NATIONAL_LEAGUE, TM_DEFAULT, p.get(), 0, 45);
    ASSERT_EQ(SetupCalls().size(), 1u);
    EXPECT_EQ(SetupCalls()[0].iOvers, 45);
    EXPECT_EQ(SetupCalls()[0].iFormat, 1);
    EXPECT_EQ(SetupCalls()[0].iGroup, 3);
    EXPECT_EQ(TournamentGetDefaultGroup(), 3);
    EXPECT_EQ(TournamentGetDefaultOvers(), 45);
}

// Which set-up runs for each type and mode, the mode it finds, the argument it gets, and the
// mode the record ends with.
TEST_F(InitTournamentTest, EachTypeAndModeRunsItsSetUp)
{
    static const uint32_t kBlock[9] = {1, 2, 3, 4, 5, 6, 7, 8, 2};
    const intptr_t iBlock = TournamentParameterOf(kBlock);
    constexpr intptr_t kNumber = 23;
    struct Case {
        uint32_t eType, eMode;
        const char* pszSetUp;     // nullptr: no set-up
        uint32_t eModeFound;      // the mode the set-up finds, and the record keeps
        intptr_t iParameter, iArgument;
    };
    const Case kCases[] = {
        {TT_INTERNATIONAL_SEASON, TM_DEFAULT, nullptr, TM_CUSTOM, kNumber, 0},
        {TT_INTERNATIONAL_SEASON, TM_NEW_SEASON, nullptr, TM_CUSTOM, kNumber, 0},
        {TT_INTERNATIONAL_KNOCKOUT, TM_CUSTOM, "InternationalKnockoutDefault", TM_DEFAULT, iBlock, iBlock},
        {TT_WORLD_CHAMPIONSHIP, TM_DEFAULT, "WorldCupDefault", TM_DEFAULT, kNumber, 0},
        {TT_WORLD_CHAMPIONSHIP, TM_CUSTOM, "WorldCupCustom", TM_CUSTOM, kNumber, kNumber},
        {TT_WORLD_CHAMPIONSHIP, TM_NEW_SEASON, "WorldCupCustom", TM_NEW_SEASON, kNumber, kNumber},
        {TT_WORLD_SERIES, TM_DEFAULT, "WorldSeriesCustom", TM_CUSTOM, iBlock, iBlock},
        {TT_WORLD_SERIES, TM_NEW_SEASON, "WorldSeriesCustom", TM_CUSTOM, iBlock, iBlock},
        {TT_TEST_SERIES, TM_DEFAULT, "TestSeriesDefault", TM_DEFAULT, kNumber, kNumber},
        {TT_TEST_SERIES, TM_CUSTOM, "TestSeriesDefault", TM_CUSTOM, kNumber, kNumber},
        {TT_TEST_SERIES, TM_NEW_SEASON, "TestSeriesDefault", TM_NEW_SEASON, kNumber, kNumber},
        {TT_SHARJAH, TM_DEFAULT, "SharjahCustom", TM_CUSTOM, iBlock, iBlock},
        {TT_TEST_CHAMPIONSHIP, TM_CUSTOM, "TestChampionshipDefault", TM_DEFAULT, kNumber, 0},
        {TT_ENGLISH_COUNTY_SEASON, TM_DEFAULT, "EnglishCountySeasonDefault", TM_DEFAULT, kNumber, kNumber},
        {TT_ENGLISH_COUNTY_SEASON, TM_CUSTOM, "EnglishCountySeasonCustom", TM_CUSTOM, 1, 1},
        {TT_ENGLISH_COUNTY_SEASON, TM_NEW_SEASON, "EnglishSeasonNewSeason", TM_NEW_SEASON, kNumber, kNumber},
        {TT_COUNTY_CHAMPIONSHIP, TM_DEFAULT, "CountyChampionshipDefault", TM_DEFAULT, kNumber, 0},
        {TT_COUNTY_CHAMPIONSHIP, TM_CUSTOM, "CountyChampionshipCustom", TM_CUSTOM, 1, 1},
        {TT_COUNTY_CHAMPIONSHIP, TM_NEW_SEASON, "CountyChampionshipNewSeason", TM_NEW_SEASON, kNumber, 0},
        {TT_NATIONAL_LEAGUE, TM_DEFAULT, "NationalLeagueDefault", TM_DEFAULT, kNumber, 0},
        {TT_NATIONAL_LEAGUE, TM_CUSTOM, "NationalLeagueCustom", TM_CUSTOM, 0, 0},
        {TT_NATIONAL_LEAGUE, TM_NEW_SEASON, "NationalLeagueNewSeason", TM_NEW_SEASON, kNumber, 0},
        {TT_COUNTY_KNOCKOUT, TM_DEFAULT, "CountyKnockoutDefault", TM_DEFAULT, kNumber, 0},
        {TT_COUNTY_KNOCKOUT, TM_NEW_SEASON, "CountyKnockoutCustom", TM_NEW_SEASON, kNumber, 0},
        {TT_AUSTRALIAN_STATE_SEASON, TM_DEFAULT, "AustralianStateSeasonDefault", TM_DEFAULT, kNumber, 0},
        {TT_AUSTRALIAN_STATE_SEASON, TM_NEW_SEASON, "AustralianStateSeasonCustom", TM_NEW_SEASON, kNumber, 0},
        {TT_STATE_SHIELD, TM_DEFAULT, "StateShieldDefault", TM_DEFAULT, kNumber, 0},
        {TT_STATE_SHIELD, TM_CUSTOM, "StateShieldCustom", TM_CUSTOM, iBlock, 0},
        {TT_STATE_ONE_DAY_CUP, TM_DEFAULT, "StateOneDayCupDefault", TM_DEFAULT, kNumber, 0},
        {TT_STATE_ONE_DAY_CUP, TM_NEW_SEASON, "StateOneDayCupCustom", TM_NEW_SEASON, iBlock, 0},
        {TT_AUSTRALIA_LONG_TOUR, TM_CUSTOM, "FTourAustraliaLongDefault", TM_DEFAULT, kNumber, kNumber},
        {TT_AUSTRALIA_SHORT_TOUR, TM_DEFAULT, "FTourAustraliaShortDefault", TM_DEFAULT, kNumber, kNumber},
        {TT_CARIBBEAN_TOUR, TM_CUSTOM, "FTourCaribbeanDefault", TM_DEFAULT, kNumber, kNumber},
        {TT_ENGLAND_LONG_TOUR, TM_CUSTOM, "FTourEnglandLongDefault", TM_DEFAULT, kNumber, kNumber},
        {TT_ENGLAND_SHORT_TOUR, TM_CUSTOM, "FTourEnglandShortDefault", TM_DEFAULT, kNumber, kNumber},
        {TT_FULL_ASHES_AUSTRALIA_TOUR, TM_CUSTOM, "FTourFullAshesAustraliaDefault", TM_DEFAULT, kNumber, 0},
        {TT_FULL_ASHES_ENGLAND_TOUR, TM_CUSTOM, "FTourFullAshesEnglandDefault", TM_DEFAULT, kNumber, 0},
        {TT_ODI_TOUR, TM_CUSTOM, "FTourODITourDefault", TM_DEFAULT, kNumber, kNumber},
        {TT_SOUTH_AFRICA_TOUR, TM_CUSTOM, "FTourSouthAfricaDefault", TM_DEFAULT, kNumber, kNumber},
        {TT_SUB_CONTINENT_TOUR, TM_CUSTOM, "FTourSubContinentDefault", TM_DEFAULT, kNumber, kNumber},
        {TT_NEW_ZEALAND_ZIMBABWE_TOUR, TM_CUSTOM, "FTourNewZealandZimbabweDefault", TM_DEFAULT, kNumber, kNumber},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(TournamentGetName(c.eType)) + " " + TournamentGetModeName(c.eMode));
        SetupCalls().clear();
        auto p = FilledRecord(0);
        EXPECT_EQ(InitTournament(c.eType, c.eMode, p.get(), c.iParameter, 50), 1);
        EXPECT_EQ(p->eMode, c.eModeFound);
        if (c.pszSetUp == nullptr) {
            EXPECT_TRUE(SetupCalls().empty());
            continue;
        }
        ASSERT_EQ(SetupCalls().size(), 1u);
        const SetupCall& s = SetupCalls()[0];
        EXPECT_EQ(s.sName, c.pszSetUp);
        EXPECT_EQ(s.psRecord, p.get());
        EXPECT_EQ(s.eModeFound, c.eModeFound);
        EXPECT_EQ(s.iArgument, c.iArgument);
        EXPECT_EQ(s.iFormat, 1);
        EXPECT_EQ(p->eType, c.eType);
    }
}

// A set-up that clears the head (the international knockout) still leaves the record tables
// bound: they are bound after it.
TEST_F(InitTournamentTest, TablesAreBoundAfterTheSetUp)
{
    static const uint32_t kBlock[9] = {};
    auto p = FilledRecord(0x55);
    InitTournament(TT_INTERNATIONAL_KNOCKOUT, TM_DEFAULT, p.get(), TournamentParameterOf(kBlock), 20);
    EXPECT_EQ(RecordBytes(p.get(), sizeof(*p)), BareRecord(TT_INTERNATIONAL_KNOCKOUT, TM_DEFAULT));
}

// A new season keeps every byte the builder does not write, but the end-shown flag and the
// match record are cleared and the tables bound again.
TEST_F(InitTournamentTest, ANewSeasonKeepsTheFinishedSeason)
{
    auto p = FilledRecord(0);
    for (size_t i = 0; i < sizeof(*p); ++i)
        reinterpret_cast<uint8_t*>(p.get())[i] = static_cast<uint8_t>(i * 13 + 1);
    p->bEndShown = 1;
    auto pExpected = std::make_unique<CRICKETTOURNAMENT>(*p);
    InitTournamentQueues(pExpected.get(), 0);
    pExpected->eType = TT_COUNTY_CHAMPIONSHIP;
    pExpected->eMode = TM_NEW_SEASON;
    pExpected->bEndShown = 0;
    memset(MatchGetRecord(), 0x3c, sizeof(CRICKETMATCH));

    InitTournament(TT_COUNTY_CHAMPIONSHIP, TM_NEW_SEASON, p.get(), 0, -1);
    ASSERT_EQ(SetupCalls().size(), 1u);
    EXPECT_EQ(SetupCalls()[0].sName, "CountyChampionshipNewSeason");
    EXPECT_EQ(RecordBytes(p.get(), sizeof(*p)), RecordBytes(pExpected.get(), sizeof(*pExpected)));
    EXPECT_TRUE(MatchRecordIsZero());

    // Any other mode starts from a cleared record.
    InitTournament(TT_COUNTY_CHAMPIONSHIP, TM_CUSTOM, p.get(), 0, -1);
    EXPECT_EQ(RecordBytes(p.get(), sizeof(*p)), BareRecord(TT_COUNTY_CHAMPIONSHIP, TM_CUSTOM));
}

TEST_F(InitTournamentTest, ANullRecordIsLoggedAndTouchesNothing)
{
    LogCapture sLog;
    memset(MatchGetRecord(), 0x3c, sizeof(CRICKETMATCH));
    sLog.Take();
    EXPECT_EQ(InitTournament(TT_WORLD_SERIES, TM_CUSTOM, nullptr, 0, 50), 0);
    EXPECT_TRUE(sLog.Saw("(InitTournament)"));
    EXPECT_TRUE(SetupCalls().empty());
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(MatchGetRecord())[sizeof(CRICKETMATCH) - 1], 0x3c);
}

// The competition's statistics: the competition bits of the eight innings-figure words, the
// injury word and the four competition blocks of every player; the four statistics blocks
// of every team list. Everything else stays.
TEST_F(InitTournamentTest, StatisticsResetsClearTheCompetitionsPart)
{
    CRICKETPLAYER* psPlayers = PlayerDbGetTable();
    const std::vector<uint8_t> auSavedPlayers = RecordBytes(psPlayers, kPlayerDbPlayersSize);
    CRICKETTEAMLIST* psLists = TeamListGetTable();
    const std::vector<uint8_t> auSavedLists = RecordBytes(psLists, kPlayerDbListsSize);
    memset(psPlayers, 0xff, kPlayerDbPlayersSize);
    memset(psLists, 0xff, kPlayerDbListsSize);

    auto p = FilledRecord(0);
    InitTournament(TT_EXHIBITION, TM_DEFAULT, p.get(), 0, -1);

    constexpr uint32_t kKept[8] = {0x80000000u, 0x80000000u, 0x80000000u, 0xffe00000u,
                                   0xf8000000u, 0xfffff000u, 0xffffe000u, 0xfffc0000u};
    for (int i : {0, 1, 799, kPlayerDbCount - 1}) {
        SCOPED_TRACE(i);
        CRICKETPLAYER sExpected;
        memset(&sExpected, 0xff, sizeof(sExpected));
        memcpy(reinterpret_cast<uint8_t*>(&sExpected) + offsetof(CRICKETPLAYER, m_uFaced), kKept, sizeof(kKept));
        sExpected.m_uInjury = 0;
        memset(sExpected.m_asFormat, 0, sizeof(sExpected.m_asFormat));
        EXPECT_EQ(memcmp(&psPlayers[i], &sExpected, sizeof(sExpected)), 0);
    }
    for (int i : {0, 33, kTeamCount - 1}) {
        SCOPED_TRACE(i);
        CRICKETTEAMLIST sExpected;
        memset(&sExpected, 0xff, sizeof(sExpected));
        memset(sExpected.m_aucStats, 0, sizeof(sExpected.m_aucStats));
        EXPECT_EQ(memcmp(&psLists[i], &sExpected, sizeof(sExpected)), 0);
    }
    memcpy(psPlayers, auSavedPlayers.data(), kPlayerDbPlayersSize);
    memcpy(psLists, auSavedLists.data(), kPlayerDbListsSize);
}
