// The match record: the one CRICKETMATCH of the match being played, its two MATCHTEAM
// sides, the scorecard bit fields the match engine keeps in each CRICKETPLAYER copy, the
// overlay graph slots, and the small queries every subsystem asks of the record.
//
// The record is this module's one CRICKETMATCH, reached through MatchGetRecord. Save slots hold it
// byte for byte, so the layout below (offsets and padding included) is a file format:
// 134,732 bytes, little-endian, every offset checked at compile time.
//
// Player references. The fields that name a player in play (m_pBatsman1, the bowlers,
// the scorecard rows...) are 4-byte slots in the stored layout. They hold a
// MATCHPLAYERREF, not a machine pointer: 0 for none, else 1 + the index of a player copy
// inside this record (the batting cards, the bowling cards, then each side's squad and
// eleven). A reference therefore means the same thing on every build and after a save is
// loaded back; the accessors below turn it into a CRICKETPLAYER* and refuse values that
// do not name a copy inside the record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lib/match/database/database.h"

// ---------------------------------------------------------------------------------------
// Enumerations
// ---------------------------------------------------------------------------------------

// A scorecard entry's batting status (status word bits 0-5) and a ball's dismissal kind.
// 0 to 2 read as "not out".
enum E_BatterType : uint8_t {
  BATTER_WAITING = 0,     // not yet batting; as a ball's dismissal: none
  BATTER_STRIKER = 1,
  BATTER_NONSTRIKER = 2,
  OUT_BOWLED = 3,
  OUT_CAUGHT = 4,         // catcher id and bowler id recorded
  OUT_RUNOUT = 5,         // no credit to the bowler
  OUT_LBW = 6,
  OUT_STUMPED = 7,        // keeper id and bowler id recorded
  OUT_RETIREDHURT = 8
};

enum E_TimeOfDay : uint32_t {
  TOD_MORNING = 0,
  TOD_LUNCH = 1,
  TOD_AFTERNOON = 2,
  TOD_END_OF_AFTERNOON = 3,
  TOD_EVENING = 4,
  TOD_NIGHT = 5
};

// Fielding roles (status word bits 12-17 of a fielding-side scorecard entry).
enum E_FieldRole : uint32_t {
  FIELDROLE_NONE = 0,
  FIELDROLE_BOWLING = 1,      // bowling this over
  FIELDROLE_OTHER_END = 2,    // bowling at the other end
  FIELDROLE_KEEPER = 4        // wicket-keeper
};

constexpr int kMatchInnings = 4;            // innings slots of the record
constexpr int kMatchWicketsPerInnings = 10;
constexpr int kMatchGraphSlots = 4;         // 2 graph sides x 2 innings pairs
constexpr int kMatchGraphOvers = 50;
constexpr int kMatchWagonShots = 600;       // stored pairs per batsman
constexpr int kMatchWagonShotsUsed = 599;   // the overlay appends at most this many
constexpr int kMatchEndHistory = 100;       // balls remembered per end
constexpr int kMatchRecentOvers = 6;        // the recent-overs ring
constexpr uint32_t kMatchClock1100 = 660u << 16;   // 11:00, minutes since midnight << 16

// ---------------------------------------------------------------------------------------
// Player references and the per-match scorecard fields
// ---------------------------------------------------------------------------------------

// A stored reference to a player copy inside the match record; see the file comment.
struct MATCHPLAYERREF {
  uint32_t m_uRef;
};
static_assert(sizeof(MATCHPLAYERREF) == 4);

// The words of a CRICKETPLAYER copy inside the match record that hold this match's
// figures and roles. Counters are plain bit fields; writes keep to the field's width.
namespace matchfield {
constexpr PLAYERFIELD kPosition{112, 6, 6};        // batting position 0..10 in this scorecard
constexpr PLAYERFIELD kStatus{116, 0, 6};          // E_BatterType
constexpr PLAYERFIELD kScratch{116, 6, 6};         // per-ball scratch bits
constexpr PLAYERFIELD kRole{116, 12, 6};           // E_FieldRole; batting entries keep 0
constexpr PLAYERFIELD kBallsFaced{148, 0, 11};     // wides and no-balls received included
constexpr PLAYERFIELD kSixes{148, 11, 10};
constexpr PLAYERFIELD kFours{148, 21, 10};
constexpr PLAYERFIELD kRuns{152, 0, 11};
constexpr PLAYERFIELD kOvers{152, 11, 11};         // overs bowled
constexpr PLAYERFIELD kMaidens{152, 22, 9};
constexpr PLAYERFIELD kWickets{156, 0, 9};
constexpr PLAYERFIELD kRunsConceded{156, 9, 12};
constexpr PLAYERFIELD kBallsBowled{168, 0, 12};    // legal balls
constexpr PLAYERFIELD kCatches{176, 0, 9};
constexpr PLAYERFIELD kStumpings{176, 9, 9};
}  // namespace matchfield

// Shorthands for the two fields every rule reads; NULL reads as 0 and takes no write.
inline uint32_t ScorecardGetStatus(const CRICKETPLAYER* pEntry) {
  return pEntry ? PlayerFieldGet(pEntry, matchfield::kStatus) : 0;
}
inline void ScorecardSetStatus(CRICKETPLAYER* pEntry, uint32_t uStatus) {
  if (pEntry) PlayerFieldSet(pEntry, matchfield::kStatus, uStatus);
}
inline uint32_t ScorecardGetRole(const CRICKETPLAYER* pEntry) {
  return pEntry ? PlayerFieldGet(pEntry, matchfield::kRole) : 0;
}
inline void ScorecardSetRole(CRICKETPLAYER* pEntry, uint32_t uRole) {
  if (pEntry) PlayerFieldSet(pEntry, matchfield::kRole, uRole);
}

// ---------------------------------------------------------------------------------------
// MATCHTEAM (11,264 bytes)
// ---------------------------------------------------------------------------------------

struct MATCHTEAM {
  CRICKETPLAYER m_asSquad[kSquadSize];     // squad copies; empty slots (id 0) left as they were
  uint32_t m_iTeamId;                      // kTeamNone = no team
  int16_t m_sCaptainId;
  uint8_t m_aucRatings[8];                 // the team list's rating block as it stands
  uint8_t m_aucPad6974[2];
  CRICKETPLAYER m_asPlaying[kLineupSize];  // batting order; shirt byte = batting position 1..11
  int16_t m_asBowlerIds[kLineupBowlers];   // bowling options, by preference
  int16_t m_asBowlersUsed[11][2];          // [k][innings pair]; 0 = free
  uint8_t m_aucPad10860[2];
  int16_t m_asEndHistory[2][kMatchEndHistory];  // [0] direction not +1, [1] +1; newest first
  uint8_t m_aucPad11262[2];
};

static_assert(sizeof(MATCHTEAM) == 11264);
static_assert(offsetof(MATCHTEAM, m_asSquad) == 0);
static_assert(offsetof(MATCHTEAM, m_iTeamId) == 6960);
static_assert(offsetof(MATCHTEAM, m_sCaptainId) == 6964);
static_assert(offsetof(MATCHTEAM, m_aucRatings) == 6966);
static_assert(offsetof(MATCHTEAM, m_aucPad6974) == 6974);
static_assert(offsetof(MATCHTEAM, m_asPlaying) == 6976);
static_assert(offsetof(MATCHTEAM, m_asBowlerIds) == 10804);
static_assert(offsetof(MATCHTEAM, m_asBowlersUsed) == 10816);
static_assert(offsetof(MATCHTEAM, m_aucPad10860) == 10860);
static_assert(offsetof(MATCHTEAM, m_asEndHistory) == 10862);
static_assert(offsetof(MATCHTEAM, m_aucPad11262) == 11262);

// ---------------------------------------------------------------------------------------
// CRICKETMATCH (134,732 bytes)
// ---------------------------------------------------------------------------------------

// Shots of one batsman for the wagon wheel (1,804 bytes).
struct MATCHWAGONWHEEL {
  uint32_t m_uCount;
  int8_t m_acShot[kMatchWagonShots][2];    // {x, z}: ground position times the playing direction
  uint8_t m_aucFlags[kMatchWagonShots];    // 1 four, 2 six, plus 16 x runs
};
static_assert(sizeof(MATCHWAGONWHEEL) == 1804);

// The best partnership of one wicket: each batsman as (runs << 16 | id), each followed by
// 1 when the partnership was broken.
struct MATCHPARTNERSHIP {
  uint32_t m_uFirst;
  uint32_t m_uFirstBroken;
  uint32_t m_uSecond;
  uint32_t m_uSecondBroken;
};
static_assert(sizeof(MATCHPARTNERSHIP) == 16);

struct CRICKETMATCH {
  MATCHTEAM m_asTeam[2];                   // [0] home, [1] away
  uint16_t m_auAggregate[4];               // home runs, away wickets, away runs, home wickets
  int32_t m_aiManualFielding[2];           // -1 on, 0 off; set-up side 0 and side 1
  uint32_t m_iSky;                         // 0 blue, 2 sunny, 3 overcast, 4 grey, 5 night, 6 evening
  uint8_t m_ucPitchKind;
  uint8_t m_aucPad22549[3];
  uint32_t m_iPitchCondition;              // 0..4
  uint32_t m_iTemperature;
  uint32_t m_eTimeOfDay;                   // E_TimeOfDay
  uint32_t m_uReserved22564;
  uint32_t m_iPitchType;
  uint32_t m_iHomeTeamLevel;               // 0..3
  uint32_t m_iDifficulty;                  // 0 easy, 1 medium, 2 hard
  uint32_t m_iCompetitionType;
  uint32_t m_iCompetitionStage;
  uint32_t m_iStartBattingTeam;
  uint32_t m_iStartBowlingTeam;
  uint8_t m_aucPad22596[2];
  uint16_t m_usStadium;
  uint32_t m_iResumePoint;                 // 0 none, 1 end of over, 2 end of innings
  uint8_t m_aucPad22604[2];
  int16_t m_sOversLimit;                   // -1 unlimited
  uint8_t m_ucInningsCount;                // 4 or 2
  uint8_t m_ucPad22609;
  int16_t m_sOverOfInnings;
  int8_t m_cInnings;                       // 0..3
  uint8_t m_ucPad22613;
  uint8_t m_ucRainDone;
  uint8_t m_ucPad22615;
  uint32_t m_iFirstBattingTeam;
  uint8_t m_ucFollowOn;
  int8_t m_cDay;                           // 0-based
  uint8_t m_ucDayNight;
  uint8_t m_ucLunchTaken;
  uint8_t m_ucTeaTaken;
  uint8_t m_ucPad22625;
  uint8_t m_ucSpellLeft;
  uint8_t m_ucFinished;
  uint32_t m_uClock;                       // minutes since midnight << 16
  int16_t m_asRuns[kMatchInnings];         // -1 for innings 2 and 3 of a two-innings match
  int16_t m_asOvers[kMatchInnings];
  int16_t m_asWides[kMatchInnings];
  int16_t m_asNoBalls[kMatchInnings];
  uint8_t m_aucDeclared[kMatchInnings];
  int16_t m_asLegByes[kMatchInnings];
  int16_t m_asByes[kMatchInnings];
  int16_t m_asWickets[kMatchInnings];      // negative = complemented count (match out of time)
  int16_t m_asFallOfWicket[kMatchInnings][kMatchWicketsPerInnings];
  int16_t m_asEarlyScore[2];
  uint8_t m_aucPad22776[2];
  int16_t m_sCpuIntent;
  CRICKETPLAYER m_asBatting[kMatchInnings][kLineupSize];
  CRICKETPLAYER m_asBowling[kMatchInnings][kLineupSize];
  MATCHPLAYERREF m_psBattingCard;          // first entry of the current batting row
  MATCHPLAYERREF m_psBowlingCard;          // first entry of the current bowling row
  MATCHPLAYERREF m_pBatsman1;              // striker; may be none after the last wicket
  MATCHPLAYERREF m_pBatsman2;              // non-striker
  MATCHPLAYERREF m_pBowler1;               // bowler of the current over
  MATCHPLAYERREF m_pBowler2;               // bowler at the other end
  MATCHPLAYERREF m_apBowlers[kLineupBowlers];   // bowling options of the innings
  MATCHPLAYERREF m_pLastBowler;            // bowler of the last ball bowled
  uint32_t m_iBattingTeam;
  uint32_t m_iBowlingTeam;
  int16_t m_sBallAge;
  int16_t m_sLastStriker;
  int16_t m_sPrevStriker;
  int16_t m_sLastBowlerId;
  int16_t m_sPrevBowlerId;
  int16_t m_asOverRuns[2][2][kMatchGraphOvers];            // [graph side][innings pair][over]
  uint8_t m_aucOverWickets[kMatchGraphSlots][kMatchGraphOvers];   // batting side's slot
  uint8_t m_aucOverBowler[kMatchGraphSlots][kMatchGraphOvers];    // fielding side's slot
  uint8_t m_aucPartnershipRuns[kMatchGraphSlots][kMatchWicketsPerInnings];
  uint16_t m_asPartners[kMatchGraphSlots][kMatchWicketsPerInnings][2];
  uint8_t m_aucBatsmanShare[kMatchGraphSlots][kLineupSize][kMatchWicketsPerInnings];
  uint8_t m_aucPad54914[2];
  MATCHWAGONWHEEL m_asWagonWheel[2][2][kLineupSize];       // [graph side][innings pair][position]
  MATCHPARTNERSHIP m_asBestPartnerships[2][kMatchWicketsPerInnings];   // [0] home, [1] away
  uint32_t m_iPlayMode;                    // 0 human, 1 computer v computer shown, 2 simulated
  uint32_t m_iSavedPlayMode;
  uint32_t m_iStop;
  uint32_t m_eAutoPlay;                    // 0 off, 1 overs, 2 next wicket, 3 end of innings
  uint32_t m_iAutoPlayOvers;
  uint8_t m_ucLive;
  uint8_t m_ucDays;
  int8_t m_acUmpire[2];
  int8_t m_acSideController[2];
  int8_t m_cBattingController;
  int8_t m_cBowlingController;
  uint8_t m_aucSinceBatTouch[2];           // [0] striker, [1] non-striker; at most 30
  int16_t m_sOverWides;
  int16_t m_sOverNoBalls;
  int16_t m_sOverBalls;
  uint16_t m_usBallRuns;
  uint8_t m_ucNoBall;
  uint8_t m_ucWide;
  uint8_t m_ucBatTouched;
  uint8_t m_ucBodyTouched;
  uint8_t m_ucBoundary;                    // 4 or 6, else 0
  uint8_t m_ucRunsRun;
  uint8_t m_ucOutBatsman;                  // 1 striker, 2 non-striker
  uint8_t m_ucDismissal;                   // E_BatterType, 0 none
  int16_t m_sCatcherId;
  int16_t m_asRecentBowlers[kMatchRecentOvers];
  uint8_t m_aucRecentOverRuns[kMatchRecentOvers];
  uint8_t m_aucPad134678[2];
  int32_t m_iRecentIndex;                  // ring position of the latest over
  int16_t m_sAutoBowlAverage;
  int16_t m_asSimFactor[3];                // run rate, striker's and non-striker's out score
  uint32_t m_uRainEnd;
  uint32_t m_uReserved134696;
  uint32_t m_iResumed;
  int32_t m_aiPadSlot[4];                  // pad index of each controller slot when saved, -1 none
  int32_t m_iSavedDirection;
  uint32_t m_iWinner;                      // kTeamNone until known
  uint32_t m_uReserved134728;
};

static_assert(sizeof(CRICKETMATCH) == 134732);
static_assert(offsetof(CRICKETMATCH, m_asTeam) == 0);
static_assert(offsetof(CRICKETMATCH, m_auAggregate) == 22528);
static_assert(offsetof(CRICKETMATCH, m_aiManualFielding) == 22536);
static_assert(offsetof(CRICKETMATCH, m_iSky) == 22544);
static_assert(offsetof(CRICKETMATCH, m_ucPitchKind) == 22548);
static_assert(offsetof(CRICKETMATCH, m_aucPad22549) == 22549);
static_assert(offsetof(CRICKETMATCH, m_iPitchCondition) == 22552);
static_assert(offsetof(CRICKETMATCH, m_iTemperature) == 22556);
static_assert(offsetof(CRICKETMATCH, m_eTimeOfDay) == 22560);
static_assert(offsetof(CRICKETMATCH, m_uReserved22564) == 22564);
static_assert(offsetof(CRICKETMATCH, m_iPitchType) == 22568);
static_assert(offsetof(CRICKETMATCH, m_iHomeTeamLevel) == 22572);
static_assert(offsetof(CRICKETMATCH, m_iDifficulty) == 22576);
static_assert(offsetof(CRICKETMATCH, m_iCompetitionType) == 22580);
static_assert(offsetof(CRICKETMATCH, m_iCompetitionStage) == 22584);
static_assert(offsetof(CRICKETMATCH, m_iStartBattingTeam) == 22588);
static_assert(offsetof(CRICKETMATCH, m_iStartBowlingTeam) == 22592);
static_assert(offsetof(CRICKETMATCH, m_aucPad22596) == 22596);
static_assert(offsetof(CRICKETMATCH, m_usStadium) == 22598);
static_assert(offsetof(CRICKETMATCH, m_iResumePoint) == 22600);
static_assert(offsetof(CRICKETMATCH, m_aucPad22604) == 22604);
static_assert(offsetof(CRICKETMATCH, m_sOversLimit) == 22606);
static_assert(offsetof(CRICKETMATCH, m_ucInningsCount) == 22608);
static_assert(offsetof(CRICKETMATCH, m_ucPad22609) == 22609);
static_assert(offsetof(CRICKETMATCH, m_sOverOfInnings) == 22610);
static_assert(offsetof(CRICKETMATCH, m_cInnings) == 22612);
static_assert(offsetof(CRICKETMATCH, m_ucPad22613) == 22613);
static_assert(offsetof(CRICKETMATCH, m_ucRainDone) == 22614);
static_assert(offsetof(CRICKETMATCH, m_ucPad22615) == 22615);
static_assert(offsetof(CRICKETMATCH, m_iFirstBattingTeam) == 22616);
static_assert(offsetof(CRICKETMATCH, m_ucFollowOn) == 22620);
static_assert(offsetof(CRICKETMATCH, m_cDay) == 22621);
static_assert(offsetof(CRICKETMATCH, m_ucDayNight) == 22622);
static_assert(offsetof(CRICKETMATCH, m_ucLunchTaken) == 22623);
static_assert(offsetof(CRICKETMATCH, m_ucTeaTaken) == 22624);
static_assert(offsetof(CRICKETMATCH, m_ucPad22625) == 22625);
static_assert(offsetof(CRICKETMATCH, m_ucSpellLeft) == 22626);
static_assert(offsetof(CRICKETMATCH, m_ucFinished) == 22627);
static_assert(offsetof(CRICKETMATCH, m_uClock) == 22628);
static_assert(offsetof(CRICKETMATCH, m_asRuns) == 22632);
static_assert(offsetof(CRICKETMATCH, m_asOvers) == 22640);
static_assert(offsetof(CRICKETMATCH, m_asWides) == 22648);
static_assert(offsetof(CRICKETMATCH, m_asNoBalls) == 22656);
static_assert(offsetof(CRICKETMATCH, m_aucDeclared) == 22664);
static_assert(offsetof(CRICKETMATCH, m_asLegByes) == 22668);
static_assert(offsetof(CRICKETMATCH, m_asByes) == 22676);
static_assert(offsetof(CRICKETMATCH, m_asWickets) == 22684);
static_assert(offsetof(CRICKETMATCH, m_asFallOfWicket) == 22692);
static_assert(offsetof(CRICKETMATCH, m_asEarlyScore) == 22772);
static_assert(offsetof(CRICKETMATCH, m_aucPad22776) == 22776);
static_assert(offsetof(CRICKETMATCH, m_sCpuIntent) == 22778);
static_assert(offsetof(CRICKETMATCH, m_asBatting) == 22780);
static_assert(offsetof(CRICKETMATCH, m_asBowling) == 38092);
static_assert(offsetof(CRICKETMATCH, m_psBattingCard) == 53404);
static_assert(offsetof(CRICKETMATCH, m_psBowlingCard) == 53408);
static_assert(offsetof(CRICKETMATCH, m_pBatsman1) == 53412);
static_assert(offsetof(CRICKETMATCH, m_pBatsman2) == 53416);
static_assert(offsetof(CRICKETMATCH, m_pBowler1) == 53420);
static_assert(offsetof(CRICKETMATCH, m_pBowler2) == 53424);
static_assert(offsetof(CRICKETMATCH, m_apBowlers) == 53428);
static_assert(offsetof(CRICKETMATCH, m_pLastBowler) == 53452);
static_assert(offsetof(CRICKETMATCH, m_iBattingTeam) == 53456);
static_assert(offsetof(CRICKETMATCH, m_iBowlingTeam) == 53460);
static_assert(offsetof(CRICKETMATCH, m_sBallAge) == 53464);
static_assert(offsetof(CRICKETMATCH, m_sLastStriker) == 53466);
static_assert(offsetof(CRICKETMATCH, m_sPrevStriker) == 53468);
static_assert(offsetof(CRICKETMATCH, m_sLastBowlerId) == 53470);
static_assert(offsetof(CRICKETMATCH, m_sPrevBowlerId) == 53472);
static_assert(offsetof(CRICKETMATCH, m_asOverRuns) == 53474);
static_assert(offsetof(CRICKETMATCH, m_aucOverWickets) == 53874);
static_assert(offsetof(CRICKETMATCH, m_aucOverBowler) == 54074);
static_assert(offsetof(CRICKETMATCH, m_aucPartnershipRuns) == 54274);
static_assert(offsetof(CRICKETMATCH, m_asPartners) == 54314);
static_assert(offsetof(CRICKETMATCH, m_aucBatsmanShare) == 54474);
static_assert(offsetof(CRICKETMATCH, m_aucPad54914) == 54914);
static_assert(offsetof(CRICKETMATCH, m_asWagonWheel) == 54916);
static_assert(offsetof(CRICKETMATCH, m_asBestPartnerships) == 134292);
static_assert(offsetof(CRICKETMATCH, m_iPlayMode) == 134612);
static_assert(offsetof(CRICKETMATCH, m_iSavedPlayMode) == 134616);
static_assert(offsetof(CRICKETMATCH, m_iStop) == 134620);
static_assert(offsetof(CRICKETMATCH, m_eAutoPlay) == 134624);
static_assert(offsetof(CRICKETMATCH, m_iAutoPlayOvers) == 134628);
static_assert(offsetof(CRICKETMATCH, m_ucLive) == 134632);
static_assert(offsetof(CRICKETMATCH, m_ucDays) == 134633);
static_assert(offsetof(CRICKETMATCH, m_acUmpire) == 134634);
static_assert(offsetof(CRICKETMATCH, m_acSideController) == 134636);
static_assert(offsetof(CRICKETMATCH, m_cBattingController) == 134638);
static_assert(offsetof(CRICKETMATCH, m_cBowlingController) == 134639);
static_assert(offsetof(CRICKETMATCH, m_aucSinceBatTouch) == 134640);
static_assert(offsetof(CRICKETMATCH, m_sOverWides) == 134642);
static_assert(offsetof(CRICKETMATCH, m_sOverNoBalls) == 134644);
static_assert(offsetof(CRICKETMATCH, m_sOverBalls) == 134646);
static_assert(offsetof(CRICKETMATCH, m_usBallRuns) == 134648);
static_assert(offsetof(CRICKETMATCH, m_ucNoBall) == 134650);
static_assert(offsetof(CRICKETMATCH, m_ucWide) == 134651);
static_assert(offsetof(CRICKETMATCH, m_ucBatTouched) == 134652);
static_assert(offsetof(CRICKETMATCH, m_ucBodyTouched) == 134653);
static_assert(offsetof(CRICKETMATCH, m_ucBoundary) == 134654);
static_assert(offsetof(CRICKETMATCH, m_ucRunsRun) == 134655);
static_assert(offsetof(CRICKETMATCH, m_ucOutBatsman) == 134656);
static_assert(offsetof(CRICKETMATCH, m_ucDismissal) == 134657);
static_assert(offsetof(CRICKETMATCH, m_sCatcherId) == 134658);
static_assert(offsetof(CRICKETMATCH, m_asRecentBowlers) == 134660);
static_assert(offsetof(CRICKETMATCH, m_aucRecentOverRuns) == 134672);
static_assert(offsetof(CRICKETMATCH, m_aucPad134678) == 134678);
static_assert(offsetof(CRICKETMATCH, m_iRecentIndex) == 134680);
static_assert(offsetof(CRICKETMATCH, m_sAutoBowlAverage) == 134684);
static_assert(offsetof(CRICKETMATCH, m_asSimFactor) == 134686);
static_assert(offsetof(CRICKETMATCH, m_uRainEnd) == 134692);
static_assert(offsetof(CRICKETMATCH, m_uReserved134696) == 134696);
static_assert(offsetof(CRICKETMATCH, m_iResumed) == 134700);
static_assert(offsetof(CRICKETMATCH, m_aiPadSlot) == 134704);
static_assert(offsetof(CRICKETMATCH, m_iSavedDirection) == 134720);
static_assert(offsetof(CRICKETMATCH, m_iWinner) == 134724);
static_assert(offsetof(CRICKETMATCH, m_uReserved134728) == 134728);

// ---------------------------------------------------------------------------------------
// The record and its player references
// ---------------------------------------------------------------------------------------
// The accessors asked several times a simulated ball are defined in this header, so that
// the simulation, the end of over and the other modules asking them inline them.

// Reached only through MatchGetRecord.
extern CRICKETMATCH g_sMatchRecord;

// The one match record.
inline CRICKETMATCH* MatchGetRecord(void) { return &g_sMatchRecord; }

// The innings being played, 0 when the stored number is outside 0..3.
inline int MatchCurrentInnings(const CRICKETMATCH* pMatch) {
  const int i = pMatch->m_cInnings;
  return i >= 0 && i < kMatchInnings ? i : 0;
}

// The player copy a reference names; NULL for none, and NULL with a log line for a value
// that names nothing inside the record (a damaged save).
CRICKETPLAYER* MatchRefGet(CRICKETMATCH* pMatch, MATCHPLAYERREF sRef);

// As MatchRefGet; the scorecard entries, the usual case, without the walk over the areas.
inline CRICKETPLAYER* MatchRefResolve(CRICKETMATCH* pMatch, MATCHPLAYERREF sRef) {
  constexpr uint32_t kCard = kMatchInnings * kLineupSize;
  const uint32_t uIndex = sRef.m_uRef - 1u;   // a reference of 0 wraps past every area
  // The references count the batting cards' rows end to end, then the bowling cards'.
  auto Entry = [pMatch](size_t uOffset, uint32_t u) {
    return reinterpret_cast<CRICKETPLAYER*>(reinterpret_cast<uint8_t*>(pMatch) + uOffset) + u;
  };
  if (pMatch != nullptr && uIndex < kCard) return Entry(offsetof(CRICKETMATCH, m_asBatting), uIndex);
  if (pMatch != nullptr && uIndex - kCard < kCard) return Entry(offsetof(CRICKETMATCH, m_asBowling), uIndex - kCard);
  return MatchRefGet(pMatch, sRef);
}
// The reference of a player copy inside the record; none for NULL, and none with a log
// line for a record that does not lie inside pMatch.
MATCHPLAYERREF MatchRefMake(const CRICKETMATCH* pMatch, const CRICKETPLAYER* pPlayer);

// References of the first batting and bowling card rows.
constexpr uint32_t kMatchBattingFirstRef = 1;
constexpr uint32_t kMatchBowlingFirstRef = 1 + kMatchInnings * kLineupSize;

// Logs that the card reference sRef, read by pszWho, is not a row of its cards; NULL.
CRICKETPLAYER* MatchCardRefRefused(MATCHPLAYERREF sRef, const char* pszWho);

// The row a card reference names when it is the first entry of a row among the cards
// starting at reference uFirst.
inline CRICKETPLAYER* MatchCardFromRef(CRICKETMATCH* pMatch, MATCHPLAYERREF sRef, uint32_t uFirst,
                                       const char* pszWho) {
  if (pMatch == nullptr || sRef.m_uRef == 0) return nullptr;
  const uint32_t uEntry = sRef.m_uRef - uFirst;   // below uFirst wraps past the cards
  if (uEntry >= (uint32_t)(kMatchInnings * kLineupSize) || uEntry % kLineupSize != 0)
    return MatchCardRefRefused(sRef, pszWho);
  return MatchRefResolve(pMatch, sRef);
}

// The current innings' scorecard rows (11 entries each). A stored reference that is not
// the first entry of a row of the right array reads as NULL.
inline CRICKETPLAYER* MatchGetBattingCard(CRICKETMATCH* pMatch) {
  return pMatch ? MatchCardFromRef(pMatch, pMatch->m_psBattingCard, kMatchBattingFirstRef, "MatchGetBattingCard")
                : nullptr;
}
inline CRICKETPLAYER* MatchGetBowlingCard(CRICKETMATCH* pMatch) {
  return pMatch ? MatchCardFromRef(pMatch, pMatch->m_psBowlingCard, kMatchBowlingFirstRef, "MatchGetBowlingCard")
                : nullptr;
}
void MatchSetBattingCard(CRICKETMATCH* pMatch, int iInnings);
void MatchSetBowlingCard(CRICKETMATCH* pMatch, int iInnings);

// The players in play.
inline CRICKETPLAYER* MatchGetBatsman1(CRICKETMATCH* pMatch) {
  return pMatch ? MatchRefResolve(pMatch, pMatch->m_pBatsman1) : nullptr;
}
inline CRICKETPLAYER* MatchGetBatsman2(CRICKETMATCH* pMatch) {
  return pMatch ? MatchRefResolve(pMatch, pMatch->m_pBatsman2) : nullptr;
}
inline CRICKETPLAYER* MatchGetBowler1(CRICKETMATCH* pMatch) {
  return pMatch ? MatchRefResolve(pMatch, pMatch->m_pBowler1) : nullptr;
}
inline CRICKETPLAYER* MatchGetBowler2(CRICKETMATCH* pMatch) {
  return pMatch ? MatchRefResolve(pMatch, pMatch->m_pBowler2) : nullptr;
}
CRICKETPLAYER* MatchGetBowlerOption(CRICKETMATCH* pMatch, int iOption);   // 0..5
CRICKETPLAYER* MatchGetLastBowler(CRICKETMATCH* pMatch);
void MatchSetBatsman1(CRICKETMATCH* pMatch, const CRICKETPLAYER* pPlayer);
void MatchSetBatsman2(CRICKETMATCH* pMatch, const CRICKETPLAYER* pPlayer);
void MatchSetBowler1(CRICKETMATCH* pMatch, const CRICKETPLAYER* pPlayer);
void MatchSetBowler2(CRICKETMATCH* pMatch, const CRICKETPLAYER* pPlayer);
void MatchSetBowlerOption(CRICKETMATCH* pMatch, int iOption, const CRICKETPLAYER* pPlayer);
void MatchSetLastBowler(CRICKETMATCH* pMatch, const CRICKETPLAYER* pPlayer);

// The side (home [0] or away [1]) whose team id is iTeamId; the home side for any other id.
inline MATCHTEAM* MatchGetSide(CRICKETMATCH* pMatch, uint32_t iTeamId) {
  if (pMatch == nullptr) return nullptr;
  return iTeamId == pMatch->m_asTeam[1].m_iTeamId && iTeamId != pMatch->m_asTeam[0].m_iTeamId
             ? &pMatch->m_asTeam[1]
             : &pMatch->m_asTeam[0];
}

// ---------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------

int MatchGetScoredRuns(const CRICKETMATCH* pMatch);
void MatchSetScoredRuns(CRICKETMATCH* pMatch, int iRuns);

// Wickets of innings i (a complemented stored count is read back); 0 outside 0..3.
inline int MatchGetInningsWickets(const CRICKETMATCH* pMatch, int iInnings) {
  if (pMatch == nullptr || iInnings < 0 || iInnings >= kMatchInnings) return 0;
  const int iWickets = pMatch->m_asWickets[iInnings];
  // A match that ran out of time stores the first innings' count complemented.
  return iWickets < 0 ? -1 - iWickets : iWickets;
}
// Runs of innings i, 0 when negative or outside 0..3.
inline int MatchGetInningsRuns(const CRICKETMATCH* pMatch, int iInnings) {
  if (pMatch == nullptr || iInnings < 0 || iInnings >= kMatchInnings) return 0;
  const int iRuns = pMatch->m_asRuns[iInnings];
  return iRuns < 0 ? 0 : iRuns;
}
// The team's first (n = 0) or second (n = 1) innings; 0 when it has none there.
int MatchGetTeamInningsWickets(const CRICKETMATCH* pMatch, uint32_t iTeamId, int n);
int MatchGetTeamInningsRuns(const CRICKETMATCH* pMatch, uint32_t iTeamId, int n);

// The team batting in each innings: the first batting team, the other one, then the two
// again in that order, or swapped by a follow-on.
inline void MatchInningsBattingTeams(const CRICKETMATCH* pMatch, uint32_t (&aiTeam)[kMatchInnings]) {
  static_assert(kMatchInnings == 4);
  const uint32_t iHome = pMatch->m_asTeam[0].m_iTeamId, iFirst = pMatch->m_iFirstBattingTeam;
  const uint32_t iSecond = iFirst == iHome ? pMatch->m_asTeam[1].m_iTeamId : iHome;
  aiTeam[0] = iFirst;
  aiTeam[1] = iSecond;
  aiTeam[2] = pMatch->m_ucFollowOn ? iSecond : iFirst;
  aiTeam[3] = pMatch->m_ucFollowOn ? iFirst : iSecond;
}

// Runs by which the team batting now trails (negative when it leads). Asked about most
// simulated balls of a long match: the innings' batting teams are worked out once.
inline int MatchGetDeficit(const CRICKETMATCH* pMatch) {
  if (pMatch == nullptr) return 0;
  const int iNow = MatchCurrentInnings(pMatch);
  uint32_t aiTeam[kMatchInnings];
  MatchInningsBattingTeams(pMatch, aiTeam);
  // Over all four innings without a branch (which innings count follows no pattern): one
  // not yet reached adds nothing.
  int iDeficit = 0;
  for (int i = 0; i < kMatchInnings; ++i) {
    const int iRuns = i <= iNow ? MatchGetInningsRuns(pMatch, i) : 0;
    iDeficit += aiTeam[i] == aiTeam[iNow] ? -iRuns : iRuns;
  }
  return iDeficit;
}

// Team batting (bowling) in innings 0..3, honouring the follow-on; the home team
// (the away team) for any other innings number.
inline uint32_t MatchGetBattingTeam(const CRICKETMATCH* pMatch, int iInnings) {
  if (pMatch == nullptr) return kTeamNone;
  if (iInnings < 0 || iInnings >= kMatchInnings) return pMatch->m_asTeam[0].m_iTeamId;
  uint32_t aiTeam[kMatchInnings];
  MatchInningsBattingTeams(pMatch, aiTeam);
  return aiTeam[iInnings];
}
uint32_t MatchGetBowlingTeam(const CRICKETMATCH* pMatch, int iInnings);
// Wickets down in the current innings, held to 0..9 (it indexes the current partnership).
// The stored entry is read as it is: a first innings ended by time (negative) gives 0.
inline int MatchGetWicketsDown(const CRICKETMATCH* pMatch) {
  if (pMatch == nullptr) return 0;
  const int iWickets = pMatch->m_asWickets[MatchCurrentInnings(pMatch)];
  return iWickets < 0 ? 0 : (iWickets > 9 ? 9 : iWickets);
}

// Graph side of an innings: 0 when the team that bats in it without a follow-on is the
// home team, else 1. Slots are 2 x side + innings pair; the fielding slot uses the other side.
inline int MatchGetGraphSideOfInnings(const CRICKETMATCH* pMatch, int iInnings) {
  if (pMatch == nullptr) return 0;
  // The graphs follow the batting order as it would be without a follow-on.
  const uint32_t iHome = pMatch->m_asTeam[0].m_iTeamId, iFirst = pMatch->m_iFirstBattingTeam;
  const uint32_t iSecond = iFirst == iHome ? pMatch->m_asTeam[1].m_iTeamId : iHome;
  return ((iInnings & 1) ? iSecond : iFirst) == iHome ? 0 : 1;
}
inline int MatchGetGraphSide(const CRICKETMATCH* pMatch) {
  return pMatch ? MatchGetGraphSideOfInnings(pMatch, MatchCurrentInnings(pMatch)) : 0;
}
int MatchGetBattingGraphSlot(const CRICKETMATCH* pMatch, int iInnings);
int MatchGetFieldingGraphSlot(const CRICKETMATCH* pMatch, int iInnings);

// Batting position 0..10 of the striker (of a player id) in the current batting card;
// 0 when absent.
inline int MatchGetBattingPosition(CRICKETMATCH* pMatch, int iId) {
  CRICKETPLAYER* pRow = MatchGetBattingCard(pMatch);
  if (pRow == nullptr || iId == 0) return 0;
  for (int k = 0; k < kLineupSize; ++k)
    if (pRow[k].m_usId == iId) return k;
  return 0;
}
inline int MatchGetStrikerPosition(CRICKETMATCH* pMatch) {
  CRICKETPLAYER* pStriker = MatchGetBatsman1(pMatch);
  return pStriker ? MatchGetBattingPosition(pMatch, pStriker->m_usId) : 0;
}
// Runs the two batsmen in play have made in the current partnership; 0 when either is absent.
int MatchGetPartnershipShares(CRICKETMATCH* pMatch);

// The entry with that id among the 11 of a scorecard row; NULL when absent or for id 0.
CRICKETPLAYER* ScorecardFindPlayer(CRICKETPLAYER* pRow, int iId);
// bByStatus: the first entry with that status. Otherwise the first with that role; asking
// for the keeper when nobody holds the role makes the first entry without a role keeper.
CRICKETPLAYER* ScorecardFindByType(CRICKETPLAYER* pRow, uint32_t uKind, int bByStatus);
// FindBatterOfType once the card pRow (maybe NULL) has no entry of that status.
CRICKETPLAYER* MatchFindBatterAfterMiss(CRICKETPLAYER* pRow, uint32_t uKind);
// In the current batting card of the one record, by status; for the striker, a lone
// non-striker is made striker first.
inline CRICKETPLAYER* FindBatterOfType(uint32_t uKind) {
  CRICKETPLAYER* pRow = MatchGetBattingCard(MatchGetRecord());
  if (pRow != nullptr)
    for (int k = 0; k < kLineupSize; ++k)
      if (PlayerFieldGet(&pRow[k], matchfield::kStatus) == uKind) return &pRow[k];
  return MatchFindBatterAfterMiss(pRow, uKind);
}
// In the current bowling card of the one record, by role.
CRICKETPLAYER* FindBowlerOfType(uint32_t uRole);

int MatchIsHomeTeamBatting(const CRICKETMATCH* pMatch);
int MatchIsHomeTeamBowling(const CRICKETMATCH* pMatch);
