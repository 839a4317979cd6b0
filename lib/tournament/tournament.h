// Competitions: the current competition's record (CRICKETTOURNAMENT) with its top-10
// record tables and its per-type parts (team slots, standings and fixtures of each type of
// competition), the fixture builder with its defaults, the orders of the record tables, the
// start of a competition, the human sides, the fixtures and stages of every competition, the
// results, standings and points of its matches, the unlocks, the injuries, the names of
// competitions and months, and the auto-play switch of the match.
//
// The record is copied byte for byte into every save slot, so it is a file format: fixed
// widths, little-endian, every offset checked at compile time. A table head stored in the
// record never holds an address: the sorted queues (S_Gsa) that work on the tables live in a
// side table of this module, bound to a record by InitTournamentQueues, and the stored head
// words only describe the table in values that are the same on every build (see
// S_RecordTableHead). A record copied between builds, or loaded from a file, therefore needs
// no fix-up beyond InitTournamentQueues, which the save loader calls.
//
// Squad selection and the automatic line-ups of a team list are here too (squad.cpp).
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

struct CRICKETMATCH;
struct CRICKETPLAYER;
struct S_Gsa;

// =======================================================================================
// Competition type, stage and mode
// =======================================================================================

enum E_TournamentType : uint32_t {
    TT_EXHIBITION = 0,
    TT_INTERNATIONAL_SEASON = 1,
    TT_INTERNATIONAL_KNOCKOUT = 2,
    TT_WORLD_CHAMPIONSHIP = 3,
    TT_WORLD_SERIES = 4,
    TT_TEST_SERIES = 5,
    TT_SHARJAH = 6,
    TT_TEST_CHAMPIONSHIP = 7,
    TT_ENGLISH_COUNTY_SEASON = 8,
    TT_COUNTY_CHAMPIONSHIP = 9,
    TT_NATIONAL_LEAGUE = 10,
    TT_COUNTY_KNOCKOUT = 11,
    TT_AUSTRALIAN_STATE_SEASON = 12,
    TT_STATE_SHIELD = 13,
    TT_STATE_ONE_DAY_CUP = 14,
    TT_CHALLENGES = 15,
    TT_AUSTRALIA_LONG_TOUR = 16,
    TT_AUSTRALIA_SHORT_TOUR = 17,
    TT_CARIBBEAN_TOUR = 18,
    TT_ENGLAND_LONG_TOUR = 19,
    TT_ENGLAND_SHORT_TOUR = 20,
    TT_FULL_ASHES_AUSTRALIA_TOUR = 21,
    TT_FULL_ASHES_ENGLAND_TOUR = 22,
    TT_ODI_TOUR = 23,
    TT_SOUTH_AFRICA_TOUR = 24,
    TT_SUB_CONTINENT_TOUR = 25,
    TT_NEW_ZEALAND_ZIMBABWE_TOUR = 26,
    TT_PRACTICE = 27   // the practice nets: no competition
};

// The names the game flow has always used for the two types it tells apart.
constexpr uint32_t TOURNAMENT_TYPE_EXHIBITION = TT_EXHIBITION;
constexpr uint32_t TOURNAMENT_TYPE_PRACTICE = TT_PRACTICE;

enum E_TournamentSubType : uint32_t {
    TST_NONE = 0,
    TST_PRELIMINARY = 1,
    TST_FIRSTROUND = 2,
    TST_SECONDROUND = 3,
    TST_QUARTERFINALS = 4,
    TST_SEMIFINALS = 5,
    TST_FINALS = 6
};

enum E_TournamentMode : uint32_t {
    TM_DEFAULT = 0,     // the real schedule
    TM_CUSTOM = 1,      // set up from the choices of the set-up screen
    TM_NEW_SEASON = 2   // the next season of a domestic competition
};

// =======================================================================================
// Record tables
// =======================================================================================

constexpr int kTournamentRecordSets = 4;
constexpr int kTournamentRecordTables = 19;     // user-record tables of a set
constexpr int kTournamentRecordEntries = 10;    // entries of every table

// The record sets, in their order in the record.
enum : int {
    TOURNAMENT_SET_ODI = 0,
    TOURNAMENT_SET_TEST = 1,
    TOURNAMENT_SET_ONE_DAY = 2,
    TOURNAMENT_SET_FIRST_CLASS = 3
};

// One entry of a record table (and of the user's hall of fame). All 28 bytes zero: an empty
// place.
struct S_CricketUserRecord {
    uint16_t m_usPlayerId;     // 0 = empty
    uint16_t m_usValue;        // runs, balls, wickets, catches, counts: as the table says
    uint16_t m_usValue2;       // runs conceded of best bowling figures
    uint8_t m_aucKept6[2];
    float m_fValue;            // averages, economy and strike rates
    uint8_t m_aucKept12[4];
    uint16_t m_usTeam;         // the team the player played for
    uint16_t m_usOpponent;     // the opposing team
    uint16_t m_usVenue;
    uint8_t m_aucKept22[6];
};
static_assert(sizeof(S_CricketUserRecord) == 28);
static_assert(offsetof(S_CricketUserRecord, m_usValue) == 2);
static_assert(offsetof(S_CricketUserRecord, m_usValue2) == 4);
static_assert(offsetof(S_CricketUserRecord, m_fValue) == 8);
static_assert(offsetof(S_CricketUserRecord, m_usTeam) == 16);
static_assert(offsetof(S_CricketUserRecord, m_usOpponent) == 18);
static_assert(offsetof(S_CricketUserRecord, m_usVenue) == 20);

// One partnership: the competition's and the teams' by wicket, the user's in the hall of fame.
struct S_PartnershipRecord {
    uint16_t m_usTotal;        // the two batsmen's runs
    uint16_t m_usBatsman1;
    uint16_t m_usBatsman2;
    uint16_t m_usHomeTeam;
    uint16_t m_usAwayTeam;
    uint16_t m_usStadium;
    uint8_t m_aucKept12[16];
    uint32_t m_bUnbroken;
};
static_assert(sizeof(S_PartnershipRecord) == 32);
static_assert(offsetof(S_PartnershipRecord, m_usBatsman2) == 4);
static_assert(offsetof(S_PartnershipRecord, m_usHomeTeam) == 6);
static_assert(offsetof(S_PartnershipRecord, m_usAwayTeam) == 8);
static_assert(offsetof(S_PartnershipRecord, m_usStadium) == 10);
static_assert(offsetof(S_PartnershipRecord, m_bUnbroken) == 28);

// The orders of the tables, by number (the number is what a stored table head keeps).
enum : uint32_t {
    RECORD_ORDER_HIGH_VALUE = 0,
    RECORD_ORDER_LOW_VALUE = 1,
    RECORD_ORDER_BOWLING_FIGURES = 2,
    RECORD_ORDER_HIGH_RATIO = 3,
    RECORD_ORDER_LOW_RATIO = 4,
    RECORD_ORDER_PARTNERSHIP = 5
};

// The stored head of a table: seven words that describe it without an address, so that the
// record is the same file on every build. Written by InitTournamentQueues; never read back
// to find anything (the loader rebinds the tables from the fixed layout).
struct S_RecordTableHead {
    uint32_t uEntriesOffset;   // the first entry's offset within CRICKETTOURNAMENT
    uint32_t uEntrySize;       // 28 or 32
    uint32_t uCount;           // 10
    uint32_t uCapacity;        // 10
    uint32_t uInitialised;     // 1
    uint32_t uOrder;           // RECORD_ORDER_*
    uint32_t uSamePlayer;      // 1 when a player holds at most one entry, else 0
};
static_assert(sizeof(S_RecordTableHead) == 28);

struct S_UserRecordTable {
    S_CricketUserRecord asEntries[kTournamentRecordEntries];   // weakest first
    S_RecordTableHead sHead;
};
static_assert(sizeof(S_UserRecordTable) == 308);

struct S_PartnershipTable {
    S_PartnershipRecord asEntries[kTournamentRecordEntries];   // slot k: wicket k + 1
    S_RecordTableHead sHead;
};
static_assert(sizeof(S_PartnershipTable) == 348);

struct S_RecordSet {
    S_UserRecordTable asTables[kTournamentRecordTables];
    S_PartnershipTable sPartnerships;
};
static_assert(sizeof(S_RecordSet) == 6200);
static_assert(offsetof(S_RecordSet, asTables[1]) == 308);
static_assert(offsetof(S_RecordSet, asTables[18].sHead) == 18 * 308 + 280);
static_assert(offsetof(S_RecordSet, sPartnerships) == 5852);
static_assert(offsetof(S_RecordSet, sPartnerships.sHead) == 6172);

// =======================================================================================
// Fixtures and standings rows
// =======================================================================================

// One fixture. Team A visits, team B is at home.
struct GENERICMATCH {
    int8_t TeamA;          // 70: no team
    int8_t TeamB;          // equal to TeamA: a place-holder not yet drawn
    uint8_t Format;        // days: 1 one-day, 3, 4 or 5
    int8_t Winner;         // after the match: team id, -1 tied, -2 not played, -3 drawn
    uint16_t HomeRuns;
    uint16_t AwayWickets;
    uint16_t AwayRuns;
    uint16_t HomeWickets;
    int16_t Awarded;       // 1: the result was awarded without play
    int16_t Overs;         // per innings, -1 unlimited
    uint32_t Info;         // GENERICMATCH_INFO_* fields
};
static_assert(sizeof(GENERICMATCH) == 20);
static_assert(offsetof(GENERICMATCH, Winner) == 3);
static_assert(offsetof(GENERICMATCH, HomeRuns) == 4);
static_assert(offsetof(GENERICMATCH, AwayRuns) == 8);
static_assert(offsetof(GENERICMATCH, HomeWickets) == 10);
static_assert(offsetof(GENERICMATCH, Awarded) == 12);
static_assert(offsetof(GENERICMATCH, Overs) == 14);
static_assert(offsetof(GENERICMATCH, Info) == 16);

// Fields of GENERICMATCH::Info: bit 0 played, month (0 = January), day, venue, group (the
// fixture's year within its competition); bits 27..31 stay 0.
enum : uint32_t {
    GENERICMATCH_INFO_PLAYED = 0x1,
    GENERICMATCH_INFO_MONTH_SHIFT = 1,
    GENERICMATCH_INFO_MONTH_MASK = 0x1f,
    GENERICMATCH_INFO_DAY_SHIFT = 6,
    GENERICMATCH_INFO_DAY_MASK = 0x3f,
    GENERICMATCH_INFO_VENUE_SHIFT = 12,
    GENERICMATCH_INFO_VENUE_MASK = 0x7f,
    GENERICMATCH_INFO_GROUP_SHIFT = 19,
    GENERICMATCH_INFO_GROUP_MASK = 0xff
};

// The winner codes of a fixture besides a team id.
enum : int32_t {
    TOURNAMENT_WINNER_TIED = -1,
    TOURNAMENT_WINNER_NOT_PLAYED = -2,
    TOURNAMENT_WINNER_DRAWN = -3
};

// One row of a standings table.
struct GENERICSTANDING {
    uint32_t Team;         // 70: an empty row
    uint8_t Won;
    uint8_t Lost;
    uint8_t Tied;
    uint8_t Drawn;
    uint32_t Played;
    uint16_t Points;
    uint16_t BattingBonus;
    uint16_t BowlingBonus;
    uint16_t RateBonus;
    uint32_t RunsFor;
    uint32_t OversFor;
    uint32_t RunsAgainst;
    uint32_t OversAgainst;
    uint16_t FirstInningsLeads;    // state first-class: leads on first innings not won outright
    uint16_t FirstInningsBehind;   // state first-class: behind on first innings, then won or drawn
};
static_assert(sizeof(GENERICSTANDING) == 40);
static_assert(offsetof(GENERICSTANDING, Played) == 8);
static_assert(offsetof(GENERICSTANDING, Points) == 12);
static_assert(offsetof(GENERICSTANDING, RateBonus) == 18);
static_assert(offsetof(GENERICSTANDING, RunsFor) == 20);
static_assert(offsetof(GENERICSTANDING, OversAgainst) == 32);
static_assert(offsetof(GENERICSTANDING, FirstInningsLeads) == 36);
static_assert(offsetof(GENERICSTANDING, FirstInningsBehind) == 38);

// =======================================================================================
// The competition record
// =======================================================================================

constexpr size_t kTournamentHeadBytes = 24816;
constexpr size_t kTournamentTypePartBytes = 107236;

// The head every competition record starts with: type, stage, mode, record sets and the
// end-shown flag. A season keeps one inside each competition it holds, and a copy of the
// head of the competition its next fixture belongs to (CurrentHead).
struct S_TournamentHead {
    uint32_t eType;     // E_TournamentType
    uint32_t SubType;   // E_TournamentSubType: the current stage
    uint32_t eMode;     // E_TournamentMode
    S_RecordSet RecordSets[kTournamentRecordSets];   // TOURNAMENT_SET_* order
    uint32_t bEndShown; // 1 once the end of the competition has been shown
};
static_assert(sizeof(S_TournamentHead) == kTournamentHeadBytes);

// ---------------------------------------------------------------------------------------
// Per-type parts. Every part starts at byte 24,816 of the record. Team slots hold team ids
// and human flags 1 for a side a user controls, one 32-bit word each. Bytes a type does not
// use stay 0.
// ---------------------------------------------------------------------------------------

// Capacities of the lists, by type.
constexpr int kIntlKnockoutTeams = 8;
constexpr int kWorldCupGroups = 2;
constexpr int kWorldCupGroupTeams = 7;
constexpr int kWorldCupGroupFixtures = 21;
constexpr int kWorldCupSuperSixTeams = 6;
constexpr int kWorldCupSuperSixFixtures = 9;
constexpr int kWorldSeriesTeams = 5;
constexpr int kWorldSeriesLeagueFixtures = 20;
constexpr int kWorldSeriesFinals = 3;
constexpr int kTestSeriesMaxMatches = 6;
constexpr int kSharjahTeams = 4;
constexpr int kSharjahLeagueFixtures = 6;
constexpr int kTestChampionshipTeams = 10;
constexpr int kTestChampionshipFixtures = 245;
constexpr int kCountyDivisions = 2;
constexpr int kCountyDivisionTeams = 9;
constexpr int kCountyDivisionFixtures = 72;
constexpr int kCountyKnockoutTeams = 18;
constexpr int kStateTeams = 6;
constexpr int kStateLeagueFixtures = 30;

// International knockout.
struct S_IntlKnockoutPart {
    uint32_t Teams[kIntlKnockoutTeams];
    uint32_t Human[kIntlKnockoutTeams];
    GENERICMATCH QuarterFinals[4];
    GENERICMATCH SemiFinals[2];
    GENERICMATCH Final;
    uint32_t HostRegion;   // 1..7: the venues and dates of the semi-finals and the final
};

// World championship: two groups of seven, a super six, semi-finals and the final.
struct S_WorldCupPart {
    GENERICSTANDING GroupStandings[kWorldCupGroups][kWorldCupGroupTeams];   // group A, then B
    GENERICSTANDING SuperSixStandings[kWorldCupSuperSixTeams];
    uint32_t HostRegion;   // 0 the real schedule, 1..5 a custom host region
    uint32_t Teams[kWorldCupGroups][kWorldCupGroupTeams];
    uint32_t Human[kWorldCupGroups][kWorldCupGroupTeams];
    GENERICMATCH GroupFixtures[kWorldCupGroups][kWorldCupGroupFixtures];
    GENERICMATCH SuperSixFixtures[kWorldCupSuperSixFixtures];
    GENERICMATCH SemiFinals[2];
    GENERICMATCH Final;
};

// World series: a league of five, then three finals.
struct S_WorldSeriesPart {
    GENERICSTANDING Standings[kWorldSeriesTeams];
    uint32_t Teams[kWorldSeriesTeams];
    uint32_t Human[kWorldSeriesTeams];
    GENERICMATCH League[kWorldSeriesLeagueFixtures];
    GENERICMATCH Finals[kWorldSeriesFinals];
};

// Test series between two sides in the host nation.
struct S_TestSeriesPart {
    uint32_t HostNation;   // the nation whose grounds the series uses
    uint8_t MatchCount;    // tests in the series, 1..kTestSeriesMaxMatches
    uint8_t MatchesDone;   // counted up by the after-match update
    uint8_t aucKept6[2];
    uint32_t TeamA;
    uint32_t HumanA;
    uint32_t TeamB;
    uint32_t HumanB;
    GENERICMATCH Fixtures[kTestSeriesMaxMatches];   // the first MatchCount are the series
};

// Sharjah series: a league of four, then a final.
struct S_SharjahPart {
    GENERICSTANDING Standings[kSharjahTeams];
    uint32_t Teams[kSharjahTeams];
    uint32_t Human[kSharjahTeams];
    GENERICMATCH League[kSharjahLeagueFixtures];
    GENERICMATCH Final;
};

// Test championship: every test nation against every other, over four years.
struct S_TestChampionshipPart {
    GENERICSTANDING Standings[kTestChampionshipTeams];
    uint32_t Teams[kTestChampionshipTeams];
    uint32_t Human[kTestChampionshipTeams];
    GENERICMATCH Fixtures[kTestChampionshipFixtures];
};

// County first-class championship and national league: two divisions of nine.
struct S_CountyLeaguePart {
    GENERICSTANDING Standings[kCountyDivisions][kCountyDivisionTeams];   // division 1, then 2
    uint32_t Teams[kCountyDivisions][kCountyDivisionTeams];
    uint32_t Human[kCountyDivisions][kCountyDivisionTeams];
    GENERICMATCH Fixtures[kCountyDivisions][kCountyDivisionFixtures];
};

// County knockout cup.
struct S_CountyKnockoutPart {
    uint32_t Teams[kCountyKnockoutTeams];
    uint32_t Human[kCountyKnockoutTeams];
    GENERICMATCH Preliminary[2];
    GENERICMATCH FirstRound[8];
    GENERICMATCH QuarterFinals[4];
    GENERICMATCH SemiFinals[2];
    GENERICMATCH Final;
};

// State first-class competition and state one-day cup: a league of six, then a final.
struct S_StateLeaguePart {
    GENERICSTANDING Standings[kStateTeams];
    uint32_t Teams[kStateTeams];
    uint32_t Human[kStateTeams];
    GENERICMATCH League[kStateLeagueFixtures];
    GENERICMATCH Final;
};

// A competition held inside a season: a record of the competition's own type, cut off after
// its per-type part. Its record sets stay empty. The competition's functions work on it
// through TournamentSubRecord, which views it as a CRICKETTOURNAMENT of which only the head
// and the own part may be touched.
struct S_CountyLeagueRecord {
    S_TournamentHead sHead;
    S_CountyLeaguePart sPart;
};
struct S_CountyKnockoutRecord {
    S_TournamentHead sHead;
    S_CountyKnockoutPart sPart;
};
struct S_StateLeagueRecord {
    S_TournamentHead sHead;
    S_StateLeaguePart sPart;
};
static_assert(sizeof(S_CountyLeagueRecord) == 28560);
static_assert(sizeof(S_CountyKnockoutRecord) == 25300);
static_assert(sizeof(S_StateLeagueRecord) == 25724);

// English county season: the championship, the national league and the knockout cup.
struct S_EnglishSeasonPart {
    S_CountyLeagueRecord Championship;
    S_CountyLeagueRecord League;
    S_CountyKnockoutRecord Knockout;
    S_TournamentHead CurrentHead;   // head of the competition of the next fixture
};

// Australian state season: the state first-class competition and the one-day cup.
struct S_AustralianSeasonPart {
    S_StateLeagueRecord Shield;
    S_StateLeagueRecord OneDayCup;
    S_TournamentHead CurrentHead;   // head of the competition of the next fixture
};

// Foreign tours. Each starts with the touring side (the user's team) and ends with the best
// success rate the tour has reached, which the tour's screens keep so that it never falls.

struct S_AustraliaLongTourPart {
    uint32_t TouringTeam;
    GENERICSTANDING Standings[9];
    uint32_t Teams[9];
    uint32_t Human[9];
    GENERICMATCH StageOne[12];
    GENERICMATCH StageTwo[12];
    GENERICMATCH Finals[3];
    float m_fBestSuccessRate;
};

struct S_AustraliaShortTourPart {
    uint32_t TouringTeam;
    GENERICSTANDING Standings[10];
    uint32_t Teams[10];
    uint32_t Human[10];
    GENERICMATCH StageOne[11];
    GENERICMATCH StageTwo[6];
    GENERICMATCH Finals[3];
    float m_fBestSuccessRate;
};

struct S_FullAshesAustraliaTourPart {
    uint32_t TouringTeam;
    GENERICSTANDING Standings[10];
    uint32_t Teams[10];
    uint32_t Human[10];
    GENERICMATCH StageOne[13];
    GENERICMATCH StageTwo[6];
    GENERICMATCH Finals[3];
    float m_fBestSuccessRate;
};

// The Caribbean tour (17 fixtures) and the New Zealand and Zimbabwe tour (15).
template <int N>
struct S_FiveTeamTourPart {
    uint32_t TouringTeam;
    GENERICSTANDING Standings[5];
    uint32_t Teams[5];
    uint32_t Human[5];
    GENERICMATCH Fixtures[N];
    float m_fBestSuccessRate;
};
using S_CaribbeanTourPart = S_FiveTeamTourPart<17>;
using S_NzlAndZimTourPart = S_FiveTeamTourPart<15>;

// The long tour of England (26 fixtures: 19..21 the second stage, 25 the final) and the full
// ashes tour of England (23).
template <int N>
struct S_EnglandTourPart {
    uint32_t TouringTeam;
    GENERICSTANDING Standings[16];
    uint32_t Teams[16];
    uint32_t Human[16];
    GENERICMATCH Fixtures[N];
    float m_fBestSuccessRate;
};
using S_EnglandLongTourPart = S_EnglandTourPart<26>;
using S_FullAshesEnglandTourPart = S_EnglandTourPart<23>;

struct S_EnglandShortTourPart {
    uint32_t TouringTeam;
    GENERICSTANDING Standings[12];
    uint32_t Teams[12];
    uint32_t Human[12];
    GENERICMATCH Fixtures[16];
    float m_fBestSuccessRate;
};

struct S_SouthAfricaTourPart {
    uint32_t TouringTeam;
    GENERICSTANDING Standings[6];
    uint32_t Teams[6];
    uint32_t Human[6];
    GENERICMATCH StageOne[9];
    GENERICMATCH StageTwo[9];
    GENERICMATCH Final;
    float m_fBestSuccessRate;
};

// Three one-day tournaments after three warm-up matches.
struct S_OdiTourPart {
    uint32_t TouringTeam;
    uint32_t Teams[10];
    uint32_t Human[10];
    GENERICMATCH WarmUps[3];
    GENERICMATCH SeriesOne[6];
    GENERICMATCH FinalOne;
    GENERICSTANDING StandingsOne[10];
    GENERICMATCH SeriesTwo[6];
    GENERICMATCH FinalTwo;
    GENERICSTANDING StandingsTwo[10];
    GENERICMATCH SeriesThree[9];
    GENERICMATCH FinalThree;
    GENERICSTANDING StandingsThree[10];
    float m_fBestSuccessRate;
};

// Fixtures 0..5 are the preliminary matches, fixture 6 a match of the third stage.
struct S_SubContinentTourPart {
    uint32_t TouringTeam;
    uint32_t Teams[8];
    uint32_t Human[8];
    GENERICMATCH Fixtures[7];
    GENERICMATCH SeriesOne[6];
    GENERICMATCH FinalOne;
    GENERICSTANDING StandingsOne[8];
    GENERICMATCH StageThree[7];
    GENERICMATCH SeriesTwo[6];
    GENERICSTANDING StandingsTwo[8];
    GENERICMATCH FinalTwo;
    float m_fBestSuccessRate;
};

// The current competition (one lives in FeRoot), saved whole. Cleared to zero when a
// competition starts, so a cleared record reads as an exhibition at no stage in the default
// mode. The head's fields are those of S_TournamentHead, in the same order.
struct CRICKETTOURNAMENT {
    uint32_t eType;     // E_TournamentType
    uint32_t SubType;   // E_TournamentSubType: the current stage
    uint32_t eMode;     // E_TournamentMode
    S_RecordSet RecordSets[kTournamentRecordSets];   // TOURNAMENT_SET_* order
    uint32_t bEndShown; // 1 once the end of the competition has been shown
    // Laid out by eType. The exhibition, the international season and the challenges use
    // none of it.
    union {
        uint8_t aucTypePart[kTournamentTypePartBytes];
        S_IntlKnockoutPart IntlKnockout;
        S_WorldCupPart WorldCup;
        S_WorldSeriesPart WorldSeries;
        S_TestSeriesPart TestSeries;
        S_SharjahPart Sharjah;
        S_TestChampionshipPart TestChampionship;
        S_CountyLeaguePart CountyChampionship;
        S_CountyLeaguePart NationalLeague;
        S_CountyKnockoutPart CountyKnockout;
        S_StateLeaguePart StateShield;
        S_StateLeaguePart StateOneDayCup;
        S_EnglishSeasonPart EnglishSeason;
        S_AustralianSeasonPart AustralianSeason;
        S_AustraliaLongTourPart AustraliaLongTour;
        S_AustraliaShortTourPart AustraliaShortTour;
        S_CaribbeanTourPart CaribbeanTour;
        S_EnglandLongTourPart EnglandLongTour;
        S_EnglandShortTourPart EnglandShortTour;
        S_FullAshesAustraliaTourPart FullAshesAustraliaTour;
        S_FullAshesEnglandTourPart FullAshesEnglandTour;
        S_OdiTourPart OdiTour;
        S_SouthAfricaTourPart SouthAfricaTour;
        S_SubContinentTourPart SubContinentTour;
        S_NzlAndZimTourPart NzlAndZimTour;
    };
};
static_assert(sizeof(CRICKETTOURNAMENT) == 132052, "CRICKETTOURNAMENT is a save format");
static_assert(offsetof(CRICKETTOURNAMENT, SubType) == 4);
static_assert(offsetof(CRICKETTOURNAMENT, eMode) == 8);
static_assert(offsetof(CRICKETTOURNAMENT, RecordSets) == 12);
static_assert(offsetof(CRICKETTOURNAMENT, RecordSets[1]) == 12 + 6200);
static_assert(offsetof(CRICKETTOURNAMENT, RecordSets[3].sPartnerships.sHead) == 12 + 3 * 6200 + 6172);
static_assert(offsetof(CRICKETTOURNAMENT, bEndShown) == 24812);
static_assert(offsetof(CRICKETTOURNAMENT, aucTypePart) == kTournamentHeadBytes);

// The per-type parts, member by member.
#define TOURNAMENT_AT(member, offset) static_assert(offsetof(CRICKETTOURNAMENT, member) == (offset), #member)
TOURNAMENT_AT(IntlKnockout.Teams, 24816);
TOURNAMENT_AT(IntlKnockout.Human, 24848);
TOURNAMENT_AT(IntlKnockout.QuarterFinals, 24880);
TOURNAMENT_AT(IntlKnockout.SemiFinals, 24960);
TOURNAMENT_AT(IntlKnockout.Final, 25000);
TOURNAMENT_AT(IntlKnockout.HostRegion, 25020);

TOURNAMENT_AT(WorldCup.GroupStandings, 24816);
TOURNAMENT_AT(WorldCup.GroupStandings[1], 24816 + 7 * 40);
TOURNAMENT_AT(WorldCup.SuperSixStandings, 25376);
TOURNAMENT_AT(WorldCup.HostRegion, 25616);
TOURNAMENT_AT(WorldCup.Teams, 25620);
TOURNAMENT_AT(WorldCup.Human, 25676);
TOURNAMENT_AT(WorldCup.GroupFixtures, 25732);
TOURNAMENT_AT(WorldCup.GroupFixtures[1], 25732 + 21 * 20);
TOURNAMENT_AT(WorldCup.SuperSixFixtures, 26572);
TOURNAMENT_AT(WorldCup.SemiFinals, 26752);
TOURNAMENT_AT(WorldCup.Final, 26792);

TOURNAMENT_AT(WorldSeries.Standings, 24816);
TOURNAMENT_AT(WorldSeries.Teams, 25016);
TOURNAMENT_AT(WorldSeries.Human, 25036);
TOURNAMENT_AT(WorldSeries.League, 25056);
TOURNAMENT_AT(WorldSeries.Finals, 25456);

TOURNAMENT_AT(TestSeries.HostNation, 24816);
TOURNAMENT_AT(TestSeries.MatchCount, 24820);
TOURNAMENT_AT(TestSeries.MatchesDone, 24821);
TOURNAMENT_AT(TestSeries.TeamA, 24824);
TOURNAMENT_AT(TestSeries.HumanA, 24828);
TOURNAMENT_AT(TestSeries.TeamB, 24832);
TOURNAMENT_AT(TestSeries.HumanB, 24836);
TOURNAMENT_AT(TestSeries.Fixtures, 24840);

TOURNAMENT_AT(Sharjah.Standings, 24816);
TOURNAMENT_AT(Sharjah.Teams, 24976);
TOURNAMENT_AT(Sharjah.Human, 24992);
TOURNAMENT_AT(Sharjah.League, 25008);
TOURNAMENT_AT(Sharjah.Final, 25128);

TOURNAMENT_AT(TestChampionship.Standings, 24816);
TOURNAMENT_AT(TestChampionship.Teams, 25216);
TOURNAMENT_AT(TestChampionship.Human, 25256);
TOURNAMENT_AT(TestChampionship.Fixtures, 25296);

TOURNAMENT_AT(CountyChampionship.Standings, 24816);
TOURNAMENT_AT(CountyChampionship.Teams, 25536);
TOURNAMENT_AT(CountyChampionship.Human, 25608);
TOURNAMENT_AT(CountyChampionship.Fixtures, 25680);
TOURNAMENT_AT(CountyChampionship.Fixtures[1], 27120);
TOURNAMENT_AT(NationalLeague.Fixtures[1], 27120);
static_assert(kTournamentHeadBytes + sizeof(S_CountyLeaguePart) == 28560);

TOURNAMENT_AT(CountyKnockout.Teams, 24816);
TOURNAMENT_AT(CountyKnockout.Human, 24888);
TOURNAMENT_AT(CountyKnockout.Preliminary, 24960);
TOURNAMENT_AT(CountyKnockout.FirstRound, 25000);
TOURNAMENT_AT(CountyKnockout.QuarterFinals, 25160);
TOURNAMENT_AT(CountyKnockout.SemiFinals, 25240);
TOURNAMENT_AT(CountyKnockout.Final, 25280);
static_assert(kTournamentHeadBytes + sizeof(S_CountyKnockoutPart) == 25300);

TOURNAMENT_AT(StateShield.Standings, 24816);
TOURNAMENT_AT(StateShield.Teams, 25056);
TOURNAMENT_AT(StateShield.Human, 25080);
TOURNAMENT_AT(StateShield.League, 25104);
TOURNAMENT_AT(StateShield.Final, 25704);
TOURNAMENT_AT(StateOneDayCup.Final, 25704);
static_assert(kTournamentHeadBytes + sizeof(S_StateLeaguePart) == 25724);

TOURNAMENT_AT(EnglishSeason.Championship, 24816);
TOURNAMENT_AT(EnglishSeason.League, 53376);
TOURNAMENT_AT(EnglishSeason.Knockout, 81936);
TOURNAMENT_AT(EnglishSeason.CurrentHead, 107236);
static_assert(offsetof(CRICKETTOURNAMENT, EnglishSeason) + sizeof(S_EnglishSeasonPart) == 132052);
TOURNAMENT_AT(AustralianSeason.Shield, 24816);
TOURNAMENT_AT(AustralianSeason.OneDayCup, 50540);
TOURNAMENT_AT(AustralianSeason.CurrentHead, 76264);

TOURNAMENT_AT(AustraliaLongTour.TouringTeam, 24816);
TOURNAMENT_AT(AustraliaLongTour.Standings, 24820);
TOURNAMENT_AT(AustraliaLongTour.Teams, 25180);
TOURNAMENT_AT(AustraliaLongTour.Human, 25216);
TOURNAMENT_AT(AustraliaLongTour.StageOne, 25252);
TOURNAMENT_AT(AustraliaLongTour.StageTwo, 25492);
TOURNAMENT_AT(AustraliaLongTour.Finals, 25732);
TOURNAMENT_AT(AustraliaLongTour.m_fBestSuccessRate, 25792);

TOURNAMENT_AT(AustraliaShortTour.Standings, 24820);
TOURNAMENT_AT(AustraliaShortTour.Teams, 25220);
TOURNAMENT_AT(AustraliaShortTour.Human, 25260);
TOURNAMENT_AT(AustraliaShortTour.StageOne, 25300);
TOURNAMENT_AT(AustraliaShortTour.StageTwo, 25520);
TOURNAMENT_AT(AustraliaShortTour.Finals, 25640);
TOURNAMENT_AT(AustraliaShortTour.m_fBestSuccessRate, 25700);

TOURNAMENT_AT(FullAshesAustraliaTour.Human, 25260);
TOURNAMENT_AT(FullAshesAustraliaTour.StageOne, 25300);
TOURNAMENT_AT(FullAshesAustraliaTour.StageTwo, 25560);
TOURNAMENT_AT(FullAshesAustraliaTour.Finals, 25680);
TOURNAMENT_AT(FullAshesAustraliaTour.m_fBestSuccessRate, 25740);

TOURNAMENT_AT(CaribbeanTour.Standings, 24820);
TOURNAMENT_AT(CaribbeanTour.Teams, 25020);
TOURNAMENT_AT(CaribbeanTour.Human, 25040);
TOURNAMENT_AT(CaribbeanTour.Fixtures, 25060);
TOURNAMENT_AT(CaribbeanTour.m_fBestSuccessRate, 25400);
TOURNAMENT_AT(NzlAndZimTour.Fixtures, 25060);
TOURNAMENT_AT(NzlAndZimTour.m_fBestSuccessRate, 25360);

TOURNAMENT_AT(EnglandLongTour.Standings, 24820);
TOURNAMENT_AT(EnglandLongTour.Teams, 25460);
TOURNAMENT_AT(EnglandLongTour.Human, 25524);
TOURNAMENT_AT(EnglandLongTour.Fixtures, 25588);
TOURNAMENT_AT(EnglandLongTour.m_fBestSuccessRate, 26108);
TOURNAMENT_AT(FullAshesEnglandTour.Fixtures, 25588);
TOURNAMENT_AT(FullAshesEnglandTour.m_fBestSuccessRate, 26048);

TOURNAMENT_AT(EnglandShortTour.Standings, 24820);
TOURNAMENT_AT(EnglandShortTour.Teams, 25300);
TOURNAMENT_AT(EnglandShortTour.Human, 25348);
TOURNAMENT_AT(EnglandShortTour.Fixtures, 25396);
TOURNAMENT_AT(EnglandShortTour.m_fBestSuccessRate, 25716);

TOURNAMENT_AT(SouthAfricaTour.Standings, 24820);
TOURNAMENT_AT(SouthAfricaTour.Teams, 25060);
TOURNAMENT_AT(SouthAfricaTour.Human, 25084);
TOURNAMENT_AT(SouthAfricaTour.StageOne, 25108);
TOURNAMENT_AT(SouthAfricaTour.StageTwo, 25288);
TOURNAMENT_AT(SouthAfricaTour.Final, 25468);
TOURNAMENT_AT(SouthAfricaTour.m_fBestSuccessRate, 25488);

TOURNAMENT_AT(OdiTour.Teams, 24820);
TOURNAMENT_AT(OdiTour.Human, 24860);
TOURNAMENT_AT(OdiTour.WarmUps, 24900);
TOURNAMENT_AT(OdiTour.SeriesOne, 24960);
TOURNAMENT_AT(OdiTour.FinalOne, 25080);
TOURNAMENT_AT(OdiTour.StandingsOne, 25100);
TOURNAMENT_AT(OdiTour.SeriesTwo, 25500);
TOURNAMENT_AT(OdiTour.FinalTwo, 25620);
TOURNAMENT_AT(OdiTour.StandingsTwo, 25640);
TOURNAMENT_AT(OdiTour.SeriesThree, 26040);
TOURNAMENT_AT(OdiTour.FinalThree, 26220);
TOURNAMENT_AT(OdiTour.StandingsThree, 26240);
TOURNAMENT_AT(OdiTour.m_fBestSuccessRate, 26640);

TOURNAMENT_AT(SubContinentTour.Teams, 24820);
TOURNAMENT_AT(SubContinentTour.Human, 24852);
TOURNAMENT_AT(SubContinentTour.Fixtures, 24884);
TOURNAMENT_AT(SubContinentTour.SeriesOne, 25024);
TOURNAMENT_AT(SubContinentTour.FinalOne, 25144);
TOURNAMENT_AT(SubContinentTour.StandingsOne, 25164);
TOURNAMENT_AT(SubContinentTour.StageThree, 25484);
TOURNAMENT_AT(SubContinentTour.SeriesTwo, 25624);
TOURNAMENT_AT(SubContinentTour.StandingsTwo, 25744);
TOURNAMENT_AT(SubContinentTour.FinalTwo, 26064);
TOURNAMENT_AT(SubContinentTour.m_fBestSuccessRate, 26084);
#undef TOURNAMENT_AT

// A season's competition viewed as a record of its own type (see S_CountyLeagueRecord).
inline CRICKETTOURNAMENT* TournamentSubRecord(S_CountyLeagueRecord* psSub)
{
    return reinterpret_cast<CRICKETTOURNAMENT*>(psSub);
}
inline CRICKETTOURNAMENT* TournamentSubRecord(S_CountyKnockoutRecord* psSub)
{
    return reinterpret_cast<CRICKETTOURNAMENT*>(psSub);
}
inline CRICKETTOURNAMENT* TournamentSubRecord(S_StateLeagueRecord* psSub)
{
    return reinterpret_cast<CRICKETTOURNAMENT*>(psSub);
}

// Clears the fixture and fills it: the teams, venue (7 bits), day (6 bits) and month
// (5 bits) with the played bit clear, and the overs, format and group of the fixture
// defaults. Values wider than their fields are cut to the field. A NULL fixture is logged.
void GenericMatchInit(int iVenue, int iDay, GENERICMATCH* psMatch, int iTeamA, int iTeamB, int iMonth);

// The defaults every new fixture takes (process-wide): overs -1, format 1 and group 0 at
// start.
void TournamentSetDefaultOvers(int iOvers);
void TournamentSetDefaultFormat(int iDays);
void TournamentSetDefaultGroup(int iGroup);
int TournamentGetDefaultOvers(void);
int TournamentGetDefaultFormat(void);
int TournamentGetDefaultGroup(void);

// The winner of a played fixture (team id, -1 tied, -3 drawn); -2 for a fixture not played
// or a place-holder, -3 for NULL; each failure logged.
int32_t GetWinnerOfMatch(const GENERICMATCH* psMatch);
// Both teams national sides, and unlimited overs (a test) or one day (an ODI).
bool GenericMatchIsTest(const GENERICMATCH* psMatch);
bool GenericMatchIsOdi(const GENERICMATCH* psMatch);

// =======================================================================================
// Record queues
// =======================================================================================

// Binds all 80 tables of the record to this module's queues and writes their stored heads;
// entries are not touched. The flag (1 after a load) changes nothing. NULL is logged.
void InitTournamentQueues(CRICKETTOURNAMENT* psTournament, int iFlag);

// Orders of the user-record tables: -1 when a ranks below b, 0 equal, 1 above. An empty
// entry (all bytes zero) ranks below any filled one and equal to another empty one.
int UserRecordOrderHighValueBest(const void* pA, const void* pB);
int UserRecordOrderLowValueBest(const void* pA, const void* pB);
// More wickets (value) first, then fewer runs (second value).
int UserRecordOrderBowlingFigures(const void* pA, const void* pB);
int UserRecordOrderHighRatioBest(const void* pA, const void* pB);
int UserRecordOrderLowRatioBest(const void* pA, const void* pB);
// By runs; an empty entry has 0 runs.
int PartnershipRecordOrder(const void* pA, const void* pB);
// 1 when both entries are of the same player (id not 0), else 0.
int UserRecordSamePlayer(const void* pA, const void* pB);

// Queue iQueue (0..18) of the current competition's record set iSet (TOURNAMENT_SET_*),
// bound on first use; NULL (logged) outside those ranges.
S_Gsa* TournamentGetRecordQueue(int iSet, int iQueue);
// The current competition's partnership table of set iSet: ten entries, slot k for wicket
// k + 1. NULL (logged) outside 0..3.
S_PartnershipRecord* TournamentGetPartnershipRecords(int iSet);

// =======================================================================================
// Names
// =======================================================================================

// The display name of a competition type ("world series", "english county season"...);
// "no tournament" for the test championship, which has no name of its own, and for any
// value outside 0..26.
const char* TournamentGetName(uint32_t uType);
// The names of a stage and a mode as the code writes them ("TST_FINALS", "TM_CUSTOM"), for
// log lines; "?" for a value outside the enumeration.
const char* TournamentGetStageName(uint32_t uStage);
const char* TournamentGetModeName(uint32_t uMode);

// The four forms of a month's name, in this order.
enum : int {
    MONTHNAME_LONG = 0,        // "January"
    MONTHNAME_SHORT = 1,       // "Jan"
    MONTHNAME_LONG_CAPS = 2,   // "JANUARY"
    MONTHNAME_SHORT_CAPS = 3,  // "JAN"
    kMonthNameForms = 4
};
// The row of four forms of month 0 (January) to 11; NULL (logged) for any other month.
const char* const* TournamentGetMonthNames(int iMonth);

// =======================================================================================
// Auto-play
// =======================================================================================

// What auto-play plays through before it hands the match back (CRICKETMATCH::m_eAutoPlay).
enum E_GameAutoPlay : uint32_t {
    AUTOPLAY_OFF = 0,
    AUTOPLAY_OVER = 1,      // a number of overs (the stop value)
    AUTOPLAY_WICKET = 2,    // to the next wicket
    AUTOPLAY_INNINGS = 3    // to the end of the innings
};

// Switches auto-play. The kind is stored first, whatever it is. AUTOPLAY_OFF restores the
// play mode saved when auto-play started and clears the overs left; the other kinds save
// the play mode and simulate (AUTOPLAY_OVER also stores the overs to play). Any other kind
// is logged and changes nothing else.
void AutoPlaySet(CRICKETMATCH* psMatch, int iType, int iValue);

// =======================================================================================
// Results, standings and points
// =======================================================================================

// A points table: points for a win, a tie and a loss.
enum : int {
    POINTS_WIN = 0,
    POINTS_TIE = 1,
    POINTS_LOSS = 2
};
constexpr uint8_t kPointsNationalLeague[3] = {4, 2, 0};     // also inside the English season
constexpr uint8_t kPointsStateOneDayCup[3] = {4, 2, 0};     // also inside the Australian season
constexpr uint8_t kPointsWorldChampionship[3] = {4, 2, 0};  // the groups and the super six
constexpr uint8_t kPointsWorldSeries[3] = {5, 3, 0};
constexpr uint8_t kPointsTour[3] = {2, 1, 0};               // every foreign tour

// a / b; 0 when b is 0.
float TournamentCalcRunRate(float fA, float fB);

// The winner of a match from its innings (team id, -1 tied, -2 not played, -3 drawn).
// asInnings: the four innings totals (-1 not batted); asFirstInningsWickets: the wickets
// of innings 0 and 1 (innings 0's entry negative when the match ended by time);
// asEarlyScores: each side's early score, the first team's first. A level match is settled
// by the current competition's rules, then by fewer first-innings wickets, the higher early
// score and the match record's coin-flip winner.
int TournamentCalcMatchWinner(const int16_t asInnings[4], int iFirstTeam, int iSecondTeam,
                              const int16_t asFirstInningsWickets[2], int bFollowOn,
                              const int16_t asEarlyScores[2]);
// 1 when level scores stand as a tie in the competition (a four-innings match, the league
// matches of the national league and the one-day cups, the world championship before its
// semi-finals), 0 when wickets, early scores and the coin settle them. NULL reads as no
// competition.
int TournamentLevelMatchIsTie(const CRICKETTOURNAMENT* psRecord, int bFourInnings);
// The winner of the match in the match record, with the first-class and final rules of the
// current competition.
int TournamentGetCurrentMatchWinner(void);

// Adds a played fixture to the rows of its two teams: won, lost or tied with the points of
// pucPoints (POINTS_*), and in the limited-overs leagues the runs and overs of the match in
// the match record and the run-rate bonus. A fixture not played or drawn adds nothing.
void TournamentUpdateStandings(GENERICSTANDING* psRows, int iRows, const GENERICMATCH* psFixture,
                               const uint8_t* pucPoints);
// One team's first-class points of the match in psMatch, by the current competition: the
// state first-class competition's (also inside the Australian season, matches without an
// overs limit), the county championship's (also inside the English season, likewise), else
// none.
void TournamentAddFirstClassPoints(const GENERICMATCH* psFixture, int iTeam, const CRICKETMATCH* psMatch,
                                   GENERICSTANDING* psRow);
void CountyChampionshipAddPoints(const GENERICMATCH* psFixture, int iTeam, const CRICKETMATCH* psMatch,
                                 GENERICSTANDING* psRow);
void StateShieldAddPoints(int iTeam, const CRICKETMATCH* psMatch, GENERICSTANDING* psRow);

// Sorts a standings table of the record (or sub-record) in place, leader first, by the
// order of its type.
void TournamentSortStandings(const CRICKETTOURNAMENT* psRecord, GENERICSTANDING* psRows, int iRows);

// The test series' wins of TeamA and TeamB; the side with more wins, 70 when level.
int TestMatchGetSeriesVictories(const CRICKETTOURNAMENT* psRecord, int* piWinsA, int* piWinsB);
// The world series finals' wins of final 0's team B and team A; the side with more, else 70.
int WorldSeriesGetSeriesWinner(const CRICKETTOURNAMENT* psRecord, int* piWinsB, int* piWinsA);

// =======================================================================================
// Fixtures to play
// =======================================================================================

// The fixture to play next, pointing into the record (for a season, into the competition
// that holds it), or NULL when the competition has none: by the record's type, through the
// functions below; the exhibition, the international season, the challenges and any other
// type have no fixtures. When a stage has no fixture left the call closes it: it sorts the
// stage's table, seeds the next stage from the table or the winners, writes its fixtures
// (changing the fixture defaults) and moves SubType on. The world championship, the world
// series and the Sharjah series answer NULL once at such a change; the others go on to the
// new stage's first fixture. NULL after the last stage.
GENERICMATCH* TournamentNextUnplayedGame(CRICKETTOURNAMENT* psRecord);

// The earlier of two fixtures: a lower group (year) gives a; otherwise the lower month,
// then the lower day; equal dates give a. A NULL one loses; two give NULL.
GENERICMATCH* GenericMatchEarlier(GENERICMATCH* psA, GENERICMATCH* psB);

// The next fixture of each type. The county championship, national league, county
// knockout, state first-class and one-day cup functions also take a season's competition
// (TournamentSubRecord).
GENERICMATCH* IntlKnockoutNextUnplayedGame(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* WorldCupNextUnplayedGame(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* WorldSeriesNextUnplayedGame(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* TestSeriesNextUnplayedGame(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* SharjahNextUnplayedGame(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* TestChampionshipNextUnplayedGame(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* EnglishSeasonNextUnplayedGame(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* CountyChampionshipNextUnplayedGame(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* NationalLeagueNextUnplayedGame(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* CountyKnockoutNextUnplayedGame(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* AustralianSeasonNextUnplayedGame(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* StateShieldNextUnplayedGame(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* StateOneDayCupNextUnplayedGame(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* FTourAustraliaLongNextUnplayedGame(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* FTourAustraliaShortNextUnplayedGame_(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* FTourCaribbeanNextUnplayedGame(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* FTourEnglandLongNextUnplayedGame_(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* FTourEnglandShortNextUnplayedGame(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* FTourFullAshesAustraliaNextUnplayedGame_(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* FTourFullAshesEnglandNextUnplayedGame(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* FTourODITourNextUnplayedGame_(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* FTourSouthAfricaNextUnplayedGame_(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* FTourSubContinentNextUnplayedGame_(CRICKETTOURNAMENT* psRecord);
GENERICMATCH* FTourNzlAndZimNextUnplayedGame(CRICKETTOURNAMENT* psRecord);

// =======================================================================================
// Starting a competition
// =======================================================================================

// What InitTournament hands to the set-up of the type: a team id, a host region or a flag
// as a plain number, or the address of a block of 32-bit choices (TournamentParameterOf).
typedef intptr_t TOURNAMENTPARAM;
inline TOURNAMENTPARAM TournamentParameterOf(const uint32_t* puBlock) { return reinterpret_cast<intptr_t>(puBlock); }
inline const uint32_t* TournamentParameterBlock(TOURNAMENTPARAM iParameter)
{
    return reinterpret_cast<const uint32_t*>(iParameter);
}

// Starts a competition of that type (E_TournamentType) and mode (E_TournamentMode) in the
// record: clears it (not for TM_NEW_SEASON, whose builder reads the finished season), clears
// the competition statistics of the players and team lists and the match record, sets the
// fixture defaults (overs iOvers, format 1; the group is left), runs the set-up of the type
// with iParameter, and binds the record tables. 1; 0 for a NULL record (logged).
int InitTournament(uint32_t eType, uint32_t eMode, CRICKETTOURNAMENT* psRecord, TOURNAMENTPARAM iParameter, int iOvers);

// Clears the competition's part of every player record: the competition bits of the eight
// innings-figure words, the injury word and the four competition statistics blocks.
void TournamentResetPlayerStats(void);
// Clears the four statistics blocks of every team list.
void TournamentResetTeamListStats(void);

// The set-ups InitTournament runs, by type and mode. Each writes stage, mode, teams, tables
// and fixtures into the record (for a season's competition, its sub-record) with the fixture
// defaults, from the real schedule (Default), the set-up screen's choices (Custom) or the
// finished season (NewSeason). A block argument may be NULL (logged, nothing written).
void InternationalKnockoutDefault(const uint32_t* puSeedsAndRegion, CRICKETTOURNAMENT* psRecord);
void WorldCupDefault(CRICKETTOURNAMENT* psRecord);
void WorldCupCustom(CRICKETTOURNAMENT* psRecord, int iHostRegion);
void WorldSeriesCustom(CRICKETTOURNAMENT* psRecord, const uint32_t* puTeams);
void TestSeriesDefault(CRICKETTOURNAMENT* psRecord, int iHostNation);
void SharjahCustom(const uint32_t* puTeamsAndMonth, CRICKETTOURNAMENT* psRecord);
void TestChampionshipDefault(CRICKETTOURNAMENT* psRecord);
void EnglishCountySeasonDefault(CRICKETTOURNAMENT* psRecord, int iParameter);
void EnglishCountySeasonCustom(CRICKETTOURNAMENT* psRecord, int bShuffle);
void EnglishSeasonNewSeason(CRICKETTOURNAMENT* psRecord, int iParameter);
void CountyChampionshipDefault(CRICKETTOURNAMENT* psRecord);
void CountyChampionshipCustom(CRICKETTOURNAMENT* psRecord, int bShuffle);
void CountyChampionshipNewSeason(CRICKETTOURNAMENT* psRecord);
void NationalLeagueDefault(CRICKETTOURNAMENT* psRecord);
void NationalLeagueCustom(CRICKETTOURNAMENT* psRecord, int bShuffle);
void NationalLeagueNewSeason(CRICKETTOURNAMENT* psRecord);
void CountyKnockoutDefault(CRICKETTOURNAMENT* psRecord);
void CountyKnockoutCustom(CRICKETTOURNAMENT* psRecord);
void AustralianStateSeasonDefault(CRICKETTOURNAMENT* psRecord);
void AustralianStateSeasonCustom(CRICKETTOURNAMENT* psRecord);
void StateShieldDefault(CRICKETTOURNAMENT* psRecord);
// puOrder: the six states in their table order, or NULL for a fresh draw.
void StateShieldCustom(const uint32_t* puOrder, CRICKETTOURNAMENT* psRecord);
void StateOneDayCupDefault(CRICKETTOURNAMENT* psRecord);
void StateOneDayCupCustom(const uint32_t* puOrder, CRICKETTOURNAMENT* psRecord);
// A ground for the world series: iLowest + c + 1 for a draw c below iBound - iLowest - 1 that
// misses the rows the game leaves out (with 0 and 11, the world series' own call: Adelaide,
// Brisbane, Hobart, Melbourne, Perth or Sydney).
int WorldSeriesPickVenue(int iLowest, int iBound);
// The value of the first of kTournamentPairs {key, value} pairs whose key is uKey; 0 when none.
constexpr int kTournamentPairs = 18;
uint32_t TournamentPairLookup(const uint32_t* puTable, uint32_t uKey);
// The tours, for the touring side (the two full ashes tours know their sides).
void FTourAustraliaLongDefault(CRICKETTOURNAMENT* psRecord, int iTourist);
void FTourAustraliaShortDefault(CRICKETTOURNAMENT* psRecord, int iTourist);
void FTourCaribbeanDefault(CRICKETTOURNAMENT* psRecord, int iTourist);
void FTourEnglandLongDefault(CRICKETTOURNAMENT* psRecord, int iTourist);
void FTourEnglandShortDefault(CRICKETTOURNAMENT* psRecord, int iTourist);
void FTourFullAshesAustraliaDefault(CRICKETTOURNAMENT* psRecord);
void FTourFullAshesEnglandDefault(CRICKETTOURNAMENT* psRecord);
void FTourODITourDefault(CRICKETTOURNAMENT* psRecord, int iTourist);
void FTourSouthAfricaDefault(CRICKETTOURNAMENT* psRecord, int iTourist);
void FTourSubContinentDefault(CRICKETTOURNAMENT* psRecord, int iTourist);
void FTourNewZealandZimbabweDefault(CRICKETTOURNAMENT* psRecord, int iTourist);

// =======================================================================================
// Human sides
// =======================================================================================

// Flags the team as user-controlled in the record's competition: in each list the first slot
// holding the team (a season flags it in every competition that holds it), logging
// "<name> is Human". A team not in the list changes nothing; the exhibition, the challenges
// and the international season keep no flags. A team id outside 0..68 or a NULL record is
// logged and changes nothing.
void TournamentSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
// The flag of the first slot holding the team; 0 when none does (and for a bad id, logged).
// A season answers from one competition: the English season from its national league, the
// Australian season from its one-day cup.
uint32_t TournamentIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam);

// The setters and queries of each type; the county, league, knockout and state ones also
// take a season's competition (TournamentSubRecord).
void IntlKnockoutSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
uint32_t IntlKnockoutIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
void WorldCupSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
uint32_t WorldCupIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
void WorldSeriesSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
uint32_t WorldSeriesIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
// Logs even for a team of neither side.
void TestSeriesSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
uint32_t TestSeriesIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
void SharjahSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
uint32_t SharjahIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
void TestChampionshipSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
uint32_t TestChampionshipIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
void EnglishSeasonSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
uint32_t EnglishSeasonIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
// The county championship and the national league.
void CountyLeagueSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
uint32_t CountyLeagueIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
void CountyKnockoutSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
uint32_t CountyKnockoutIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
void AustralianSeasonSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
uint32_t AustralianSeasonIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
// The state first-class competition and the state one-day cup.
void StateCompSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
uint32_t StateCompIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
void FTourAustraliaLongSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
uint32_t FTourAustraliaLongIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
// Also the full ashes tour of Australia.
void FTourAustraliaShortSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
uint32_t FTourAustraliaShortIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
// Also the New Zealand and Zimbabwe tour.
void FTourCaribbeanSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
uint32_t FTourCaribbeanIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
// Also the full ashes tour of England.
void FTourEnglandLongSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
uint32_t FTourEnglandLongIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
void FTourEnglandShortSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
uint32_t FTourEnglandShortIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
void FTourODITourSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
uint32_t FTourODITourIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
void FTourSouthAfricaSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
uint32_t FTourSouthAfricaIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
void FTourSubContinentSetHuman(CRICKETTOURNAMENT* psRecord, int iTeam);
uint32_t FTourSubContinentIsHuman(CRICKETTOURNAMENT* psRecord, int iTeam);

// =======================================================================================
// Unlocks
// =======================================================================================

// One bit a lockable team or ground, 1 = unlocked; held for the run, never saved. Every bit
// is set at program start, and the start-up clears the Robots (0x80000) and the grounds of
// 0x1000000.
void UnlockResetAll(void);
// Sets (bOn non-zero) or clears the bits.
void UnlockSet(uint32_t uBits, int bOn);
// 1 when any of the bits is set.
int UnlockIsSet(uint32_t uBits);
uint32_t UnlockGetFlags(void);
// 1 for the 19 lockable teams and the six lockable grounds.
int UnlockIsLockableTeam(int iTeam);
int UnlockIsLockableStadium(int iVenue);
// The bit of a team or ground; 0x80000 for a team, 0x1000000 for a ground that has none.
uint32_t UnlockGetTeamFlag(int iTeam);
uint32_t UnlockGetStadiumFlag(int iVenue);
// The choosers' rule: offered unless lockable and its bit clear.
int UnlockIsTeamOffered(int iTeam);
int UnlockIsStadiumOffered(int iVenue);
// After every competition match: the bits that winning the competition of that type earns
// (the international knockout won by a human side, a tour completed at a success rate of 75
// or more), and the Robots once the user holds every trophy of one difficulty.
void UnlockAwardForTournament(uint32_t eType);

// =======================================================================================
// Injuries
// =======================================================================================

// An injury word in roll form: kind (0 none, 1..29) in byte 0, days out in byte 1 (255: for
// the rest of the tour). A player record holds it in player form, the kind shifted left by 2.
constexpr int kInjuryRestOfTour = 255;

// One kind of injury: the chances (percent, adding up to 100) of an absence of days, of weeks
// and for the rest of the tour, their bounds, its three messages (NULL where it has none:
// unavailable for a time, return home, miss the remaining tour matches) and the condition
// under which it can happen (NULL: always).
struct S_InjuryInfo {
    uint32_t uKind;
    uint8_t ucDaysChance, ucWeeksChance, ucTourChance;
    uint8_t ucFewestDays, ucMostDays;
    uint8_t ucFewestWeeks, ucMostWeeks;
    const char* pszUnavailable;
    const char* pszReturnHome;
    const char* pszMissTour;
    int (*pfnCondition)(void);
};

// The conditions, by the current competition: neither short tour (of England or Australia);
// the sub-continent tour; hot (the sub-continent tour, a tour of Australia, or a one-day
// match in the match record).
int InjuryCondNotShortTour(void);
int InjuryCondSubContinent(void);
int InjuryCondHot(void);

// The empty injury, 0.
int InjuryGetNone(void);
// 1 when the kind (byte 0) is not 0.
int InjuryIsSet(int iInjury);
// Roll form to player form and back. Unpacking a kind outside the table gives no injury
// (logged).
int InjuryPack(int iInjury);
int InjuryUnpack(int iInjury);
// The kind's row; NULL (logged) outside 0..29.
const S_InjuryInfo* InjuryGetInfo(int iKind);
// An injury of that kind with its length drawn by its chances; 0 for NULL.
int InjuryRollDuration(const S_InjuryInfo* psInfo);
// An injury of any kind whose condition allows it.
int InjuryRollRandom(void);
// The same, never for the rest of the tour outside the foreign tours.
int InjuryRollForCompetition(void);
// A blow on that part of the body: the injury, or the empty injury.
int InjuryRollHand(void);
int InjuryRollFoot(void);
int InjuryRollArm(void);
int InjuryRollElbow(void);
int InjuryRollRibs(void);
// A player-form injury after iDays days: 0 once healed; an injury for the rest of the tour
// never heals.
int InjuryAdvanceDays(int iPlayerInjury, int iDays);
// The message of a roll-form injury for the player of the team into the buffer (iSize
// bytes): unavailable for days or weeks, or for the rest of the tour the return-home text
// (bReturnHome) or the miss-the-tour text. 1 when a text was written; 0 for no buffer, no
// injury or a kind without that text.
int InjuryFormatMessage(int iInjury, char* pszBuffer, int iSize, const char* pszPlayer, const char* pszTeam,
                        int bReturnHome);

// =======================================================================================
// Squad selection and automatic line-ups (squad.cpp)
// =======================================================================================
//
// The state of the squad-selection screen (screen 97): a scratch copy of the edited team's
// list, of which only the squad of 20 player ids is shown and changed, the team being
// edited, the screens to go back and on to, and the queue of further human teams that still
// pick a squad. SquadSelectFinish writes the squad back into the team's stored list and
// derives the rest of it: five line-ups of eleven, their batting orders, six bowlers each
// and the captain. Nothing of this state is saved.

struct CRICKETTEAMLIST;
struct FeListControl;

constexpr int kSquadSelectScreen = 97;
constexpr int kSquadQueueSlots = 69;

// The selection criteria: a score of a player id (an id with no record scores 0).
typedef int (*SquadSelectCriterion)(int iPlayerId);
int SquadSelectOpenerScore(int iPlayerId);
int SquadSelectTopOrderScore(int iPlayerId);
int SquadSelectMiddleOrderScore(int iPlayerId);
int SquadSelectAllRounderScore(int iPlayerId);
int SquadSelectKeeperScore(int iPlayerId);
// The pace weight: the overall rating times 4 (spin), 6 (swing), 9.7 (medium-fast, a float
// product cut toward zero), 10 (fast) or 1 (not a bowler). The match engine also uses it
// to pick a substitute wicket keeper (0 or less: unsuitable).
int SquadSelectPlayerWeight(int iPlayerId);
int SquadSelectSwingWeight(int iPlayerId);
int SquadSelectSpinWeight(int iPlayerId);
// Pace weight + 0.75 x swing weight in single precision, cut toward zero.
int SquadSelectPaceSwingWeight(int iPlayerId);

// Starts a selection: the three ids are kept; mode 0 clears the scratch list, mode 1 copies
// the team's stored list into it (a team without one: logged, the scratch list cleared),
// any other mode leaves it as it is. The caller then switches to screen 97.
void SquadSelectBegin(int iTeamId, int iBackScreen, int iContinueScreen, int iMode);
CRICKETTEAMLIST* SquadSelectGetTeamList(void);
int SquadSelectGetTeamId(void);
int SquadSelectGetBackScreen(void);
int SquadSelectGetContinueScreen(void);
void SquadSelectGoToBackScreen(void);
void SquadSelectGoToContinueScreen(void);
// The first, second and third list control of screen 97 (players, statistics, squad); NULL
// when the screen or the list is not loaded.
FeListControl* SquadSelectGetPlayerList(void);
FeListControl* SquadSelectGetStatsList(void);
FeListControl* SquadSelectGetSquadList(void);
// The players of the edited team's nation (nation word equal to its nation bit), sorted by
// surname, line value the player id; the list is left inactive without a cursor.
void SquadSelectFillPlayerList(void);
// The names of the scratch squad in slot order, line value the player id.
void SquadSelectFillSquadList(void);
// Into the first free squad slot: 1; 0 when all 20 are taken. The squad list is refilled.
int SquadSelectAddPlayer(int iPlayerId);
// Out of the first slot that holds it: 1; 0 when it is not in the squad. Refills the list.
int SquadSelectRemovePlayer(int iPlayerId);
// Clears the scratch list and refills the squad list.
void SquadSelectReset(void);
// The edited team's stored list over the scratch list, and the squad list refilled; a team
// without a list changes nothing (logged).
void SquadSelectAutoFill(void);
int SquadSelectIsSquadFull(void);
// The figures of the player last hovered in the player or squad list, for the category that
// toggle 21 of window 0 of screen 97 shows.
void SquadSelectFillStatsList(void);
// Writes the scratch squad into the edited team's stored list and picks its line-ups,
// batting orders, bowlers and captain; a team without a list changes nothing (logged).
void SquadSelectFinish(void);

// The steps of SquadSelectFinish, on any team list: multi-day line-up 0..2 and one-day
// line-up 0..1 picked from its squad; a line-up's batting order; a line-up's six bowlers
// and their order.
void SquadSelectPickXI(CRICKETTEAMLIST* pList, int iLineup);
void SquadSelectPickOneDayXI(CRICKETTEAMLIST* pList, int iLineup);
void SquadSelectSortBattingOrder(uint16_t* pausLineup);
void SquadSelectPickBowlers(const CRICKETTEAMLIST* pList, const uint16_t* pausLineup, uint16_t* pausBowlers);
void SquadSelectSortBowlers(uint16_t* pausBowlers);

// The queue of teams still to pick a squad: 69 slots, 70 (no team) in an empty one. A push
// into a full queue is ignored; a pop takes the first queued team out, 70 when none is.
void SquadSelectQueueReset(void);
void SquadSelectQueuePush(int iTeamId);
int SquadSelectQueuePop(void);
int SquadSelectQueueIsPending(void);

// =======================================================================================
// The player viewer: the roster screens' lit, animated 3D preview of the edited player
// (player slot 2 of the scene, game object 258), and the same appearance mapping dressing the
// players of a match (viewer.cpp)
// =======================================================================================

struct RwV3d;

constexpr int kViewerGoid = 258;    // the preview's game object (slot 2)
constexpr int kViewerFaces = 25;    // face values 0..24
constexpr int kViewerMaxHairModel = 11;
constexpr int kViewerMaxHairColour = 8;
constexpr int kViewerMaxSkinTone = 2;
constexpr int kViewerMaxBodyType = 11;
constexpr int kViewerMaxFacialHair = 5;

// Builds the preview scene: its five lights, the viewer animations, the team of player
// models in team 0's coloured kit, the camera, slot 2 alone active, the whole-body view.
// Called on entering roster management, after the roster's player textures are loaded.
void PlayerViewerLoadScene(void);
// Destroys slot 2's animation controller, the team, every loaded animation and every light.
void PlayerViewerRelease(void);
// The position of the preview player (slot 2) for the front end's render pass; NULL
// without a scene.
RwV3d* PlayerViewerGetModel(void);
// Applies the edited player's appearance (parts, face, hair, arm, facial hair, build) to
// slot 2.
void PlayerViewerSyncModel(void);

// The camera: kPlayerViewWholeBody or kPlayerViewHead plays the view's pose and places the
// camera; other values do nothing.
constexpr int kPlayerViewWholeBody = 1;
constexpr int kPlayerViewHead = 2;
void PlayerViewerSetCameraView(int iView);

// The setters: each stores its value into the edited player (a value out of range is
// logged and stored as 0), switches the view (head, or whole body for skin and build) and
// syncs the preview. The face also sets the skin tone of that face.
void PlayerViewerSetFaceModel(int iFace);
void PlayerViewerSetHairModel(int iModel);
void PlayerViewerSetHairTexture(int iColour);
void PlayerViewerSetFacialHair(int iFacialHair);
void PlayerViewerSetSkinType(int iTone);
void PlayerViewerSetBodyType(int iBodyType);

// The names of the player-parts dictionary for an appearance value; a value outside the
// table gives its first entry.
const char* PlayerViewerFaceName(int iFace);
int PlayerViewerFaceSkinTone(int iFace);
const char* PlayerViewerArmName(int iTone);
const char* PlayerViewerHairName(int iColour);
const char* PlayerViewerFacialHairName(int iFacialHair);

// Dresses the match player model of a game object (0 and 1 the batsmen, 258 the bowler,
// 780 the keeper, any other a fielder) from his record: hat or hair, kit, face, hair, arm,
// facial hair, build and, for a batsman, his bat. NULL does nothing.
void PlayerSyncModelToData(CRICKETPLAYER* pPlayer, int iGoid);

// =======================================================================================
// The player editor: the edited player, a new player's defaults, the transfer between the
// record and the editor screens, and the created and parked players (editor.cpp)
// =======================================================================================

// The squad slots of these team lists hold the created players' ids (0 a free slot), 20 a
// list; parked slot k of list 65 + t holds the database player that created slot k of list
// 61 + t replaced (0 none).
inline constexpr int kCreatedPlayerTeamIds[3] = {61, 62, 63};
inline constexpr int kParkedPlayerTeamIds[3] = {65, 66, 67};

// The commentary name list of the editor's sound page ({sound id, name} items); nothing here
// fills it.
struct S_PlayerEditorSound {
    int32_t iSoundId;
    const char* pszName;
};
struct S_PlayerEditorSoundList {
    int32_t iCount;
    int32_t iCurrent;                // the item shown in the middle row
    S_PlayerEditorSound* psItems;    // iCount items, NULL when empty
};

CRICKETPLAYER* PlayerEditorGetPlayer(void);
S_PlayerEditorSoundList* PlayerEditorGetSoundList(void);
// Fills the edited player with a new player's defaults, keeping its id.
void PlayerEditorNewPlayer(void);
// Copies a database player into the edited player (high scores without the not-out sign,
// the name lower-cased) and syncs the preview; NULL does nothing.
void PlayerEditorCopyFromDatabase(const CRICKETPLAYER* pPlayer);
// Sets every editor caption, toggle and slider of the loaded editor screens from the edited
// player, and reads them back into it.
void PlayerEditorSyncScreenWithPlayer(void);
void PlayerEditorSyncPlayerWithScreen(void);
// 1 when a created-player slot is free.
int PlayerEditorHasFreeSlot(void);
// Stores the edited player under a fresh id in the database and its first free created
// slot, clearing the paired parking place: 1, or 0 (nothing stored) when no slot is free.
int PlayerEditorAddCreatedPlayer(void);
// Parks a replaced database player beside the created player that replaced him: at the
// created player's own place of the paired parking list (61 with 65, 62 with 66, 63 with
// 67), where deleting him reads it back. Nothing (logged) when the id is no created player.
void PlayerEditorParkPlayer(int iCreatedId, int iPlayerId);
// Frees the created slot holding the id: its list's team id and slot, or 70 and -1 when no
// slot holds it. Null outputs or id 0 are refused with a log line.
void PlayerEditorFindCreatedPlayer(int* piTeamId, int* piSlot, int iPlayerId);
// Takes (and clears) the parked id paired with a created slot; 0 for none or another list.
int PlayerEditorTakeParkedPlayer(int iTeamId, int iSlot);
// The nation bit of an editor nation code ("aus" ... "zim"), 0 for none; the code of a
// nation word, "aus" for a word that is not exactly one nation.
uint32_t PlayerEditorNationBit(const char* pszCode);
const char* PlayerEditorNationCode(uint32_t uNation);
