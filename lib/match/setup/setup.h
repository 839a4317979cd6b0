// Match set-up: the next match as the front end and the competitions describe it (both
// sides' team lists, venue, length, weather and pitch, controllers, competition), and its
// copy into the match record when the match loads.
//
// One static MATCHSETUP, reached through MatchSetupGet and the setters below; reset
// whenever the front end loads (MatchSetupReset).
#pragma once

#include <cstddef>
#include <cstdint>

#include "lib/match/database/database.h"
#include "lib/tournament/tournament.h"

struct CRICKETMATCH;
struct GENERICMATCH;

constexpr int kSetupTestSeriesCountOffset = 24820;  // match count byte of a test series
constexpr int kSetupPracticeVenue = 83;             // the practice nets
constexpr int kSetupPracticeCompetition = 27;
constexpr int kSetupTestSeries = 5;
constexpr int kSetupControllerFree = -1;

struct MATCHSETUP {
  CRICKETTEAMLIST m_asSide[2];          // [0] home side's team list copy, [1] away side's
  int32_t m_iStadium;                   // venue 1..81; 83 the practice nets
  int32_t m_iOvers;                     // 10, 20 or 50; -1 multi-day
  int32_t m_iDays;                      // 1 limited overs; 4 or 5 multi-day
  int32_t m_iTemperature;               // 0 humid, 1 hot, 2 warm, 3 mild, 4 cool
  int32_t m_iSky;                       // 0 blue, 1 clear, 2 sunny, 3 overcast, 4 grey, 5 night, 6 evening
  int32_t m_iPitch;                     // 0 damp, 1 green, 2 normal, 3 hard, 4 dusty, 6 dry, 8 wet
  int32_t m_aiSide0Controllers[2];      // -1 free
  int32_t m_iSide0ManualFielding;
  int32_t m_iSide1ManualFielding;
  int32_t m_aiSide1Controllers[2];      // -1 free
  uint32_t m_uSelectedTeam;             // side chosen for line-up editing: 0 none, else side + 1
  int32_t m_iSelectedTeamId;
  CRICKETTOURNAMENT m_sCompetition;     // only type, stage, mode and the test-series count are read
};

static_assert(sizeof(MATCHSETUP) == 138028);
static_assert(offsetof(MATCHSETUP, m_asSide) == 0);
static_assert(offsetof(MATCHSETUP, m_iStadium) == 5920);
static_assert(offsetof(MATCHSETUP, m_aiSide0Controllers) == 5944);
static_assert(offsetof(MATCHSETUP, m_aiSide1Controllers) == 5960);
static_assert(offsetof(MATCHSETUP, m_uSelectedTeam) == 5968);
static_assert(offsetof(MATCHSETUP, m_sCompetition) == 5976);

MATCHSETUP* MatchSetupGet(void);

// Sides and the line-up editor's selection.
void MatchSetupSetTeam(int iSide, int iTeamId);
int MatchSetupGetTeamId(int iSide);
void MatchSetupSelectTeam(int iSide);
int MatchSetupGetSelectedTeamId(void);
CRICKETTEAMLIST* MatchSetupGetSelectedTeam(void);   // NULL when none is selected

// Conditions.
void MatchSetupSetStadium(int iStadium);
int MatchSetupGetStadium(void);
void MatchSetupSetOvers(int iOvers);
int MatchSetupGetOvers(void);
void MatchSetupSetDays(int iDays);
int MatchSetupGetDays(void);
void MatchSetupSetTemperature(int iTemperature);
int MatchSetupGetTemperature(void);
void MatchSetupSetSky(int iSky);
int MatchSetupGetSky(void);
void MatchSetupSetPitch(int iPitch);
int MatchSetupGetPitch(void);
// Kit of the match: 0 coloured, 1 sweater, 2 white.
int MatchSetupGetKitKind(void);

// Manual fielding for a side; also stored in the current profile's option word.
void MatchSetupSetManualFielding(int iSide, int bOn);

// Competition words.
void MatchSetupSetTournament(int iType, int iStage, int iMode);
int MatchSetupGetTournamentType(void);
void MatchSetupSetTestSeriesMatchCount(int iCount);
int MatchSetupGetTestSeriesMatchCount(void);
// 1 when the set-up's competition is the practice nets.
int MatchSetupIsPractice(void);

// Controllers: two slots per side, -1 free; a controller plays at most one slot.
int MatchSetupAssignController(int iSide, int iController);
void MatchSetupUnassignController(int iController);
int MatchSetupGetController(int iSide, int iSlot);
int MatchSetupGetControllerSide(int iController);
int MatchSetupSideHasController(int iSide);

// The set-up screens' captions (matched without regard to case). The FromCaption
// functions return -1 for an unknown caption; the ToCaption functions NULL for an
// unknown value. A length caption gives overs (-1 multi-day) and days; 0 when unknown.
int MatchSetupPitchFromCaption(const char* pszCaption);
int MatchSetupSkyFromCaption(const char* pszCaption);
int MatchSetupTemperatureFromCaption(const char* pszCaption);
int MatchSetupLengthFromCaption(const char* pszCaption, int* piOvers, int* piDays);
const char* MatchSetupPitchCaption(int iPitch);
const char* MatchSetupSkyCaption(int iSky);
const char* MatchSetupTemperatureCaption(int iTemperature);

// Whole-record operations.
void MatchSetupReset(void);
void MatchSetupSyncWithGenericMatch(const GENERICMATCH* psMatch);
void MatchSetupSyncToMatch(CRICKETMATCH* psMatch);

// The team of the human players: the away team when set-up side 1 has a controller, else
// the home team when side 0 has one, else kTeamNone.
uint32_t MatchGetUserTeam(const CRICKETMATCH* pMatch);
