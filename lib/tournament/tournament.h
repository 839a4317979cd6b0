// Competitions: the current competition's record (CRICKETTOURNAMENT) with its top-10
// record tables, the fixture and standings rows its per-type parts are made of, the fixture
// builder with its defaults, and the orders of the record tables.
//
// The record is copied byte for byte into every save slot, so it is a file format: fixed
// widths, little-endian, every offset checked at compile time. A table head stored in the
// record never holds an address: the sorted queues (S_Gsa) that work on the tables live in a
// side table of this module, bound to a record by InitTournamentQueues, and the stored head
// words only describe the table in values that are the same on every build (see
// S_RecordTableHead). A record copied between builds, or loaded from a file, therefore needs
// no fix-up beyond InitTournamentQueues, which the save loader calls.
//
// The set-ups, stages, standings, squads and injuries of the competition engine are not
// built yet; their services are placeholders (tournament_pending.cpp).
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
// The competition record
// =======================================================================================

constexpr size_t kTournamentHeadBytes = 24816;
constexpr size_t kTournamentTypePartBytes = 107236;

// The current competition (one lives in FeRoot), saved whole. Cleared to zero when a
// competition starts, so a cleared record reads as an exhibition at no stage in the default
// mode.
struct CRICKETTOURNAMENT {
    uint32_t eType;     // E_TournamentType
    uint32_t SubType;   // E_TournamentSubType: the current stage
    uint32_t eMode;     // E_TournamentMode
    S_RecordSet RecordSets[kTournamentRecordSets];   // TOURNAMENT_SET_* order
    uint32_t bEndShown; // 1 once the end of the competition has been shown
    // Laid out by eType: team slots, human flags, standings (GENERICSTANDING) and fixtures
    // (GENERICMATCH) of each type. Those layouts belong to the competition set-ups and
    // stages; this module keeps the bytes as they are.
    uint8_t aucTypePart[kTournamentTypePartBytes];
};
static_assert(sizeof(CRICKETTOURNAMENT) == 132052, "CRICKETTOURNAMENT is a save format");
static_assert(offsetof(CRICKETTOURNAMENT, SubType) == 4);
static_assert(offsetof(CRICKETTOURNAMENT, eMode) == 8);
static_assert(offsetof(CRICKETTOURNAMENT, RecordSets) == 12);
static_assert(offsetof(CRICKETTOURNAMENT, RecordSets[1]) == 12 + 6200);
static_assert(offsetof(CRICKETTOURNAMENT, RecordSets[3].sPartnerships.sHead) == 12 + 3 * 6200 + 6172);
static_assert(offsetof(CRICKETTOURNAMENT, bEndShown) == 24812);
static_assert(offsetof(CRICKETTOURNAMENT, aucTypePart) == kTournamentHeadBytes);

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
    uint16_t FirstInningsLeads;
    uint16_t FirstInningsBehind;
};
static_assert(sizeof(GENERICSTANDING) == 40);
static_assert(offsetof(GENERICSTANDING, Played) == 8);
static_assert(offsetof(GENERICSTANDING, Points) == 12);
static_assert(offsetof(GENERICSTANDING, RateBonus) == 18);
static_assert(offsetof(GENERICSTANDING, RunsFor) == 20);
static_assert(offsetof(GENERICSTANDING, OversAgainst) == 32);
static_assert(offsetof(GENERICSTANDING, FirstInningsLeads) == 36);
static_assert(offsetof(GENERICSTANDING, FirstInningsBehind) == 38);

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
// Services of the competition engine still to come (placeholders)
// =======================================================================================

// Sets every unlock bit (program start).
void UnlockResetAll(void);
// Auto-play of the match: type 0 restores the play mode saved before auto-play.
void AutoPlaySet(CRICKETMATCH* psMatch, int iType, int iValue);

// A player's selection weight for the automatic line-up (0 or less: unsuitable).
int SquadSelectPlayerWeight(int iPlayerId);
// Dresses the player model of a game object from a scorecard entry.
void PlayerSyncModelToData(CRICKETPLAYER* pPlayer, int iGoid);

// Sets (bOn non-zero) or clears the unlock bits.
void UnlockSet(uint32_t uBits, int bOn);

// The empty injury.
int InjuryGetNone(void);

// Injuries: draws an injury of that kind for a batsman hit there; the injury, or the empty
// injury.
int InjuryRollHand(void);
int InjuryRollFoot(void);
int InjuryRollArm(void);
int InjuryRollElbow(void);
int InjuryRollRibs(void);

// The team id of the winner of the match just played; any other value for a draw.
int TournamentGetCurrentMatchWinner(void);
