// Match statistics between computer sides: seeded matches played ball by ball through the
// in-game frame update on the headless device (the match harness), or the same fixtures
// through the quick simulation, summed into one table per format.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

struct CRICKETMATCH;

enum E_StatsFormat : int {
    STATS_TEST = 0,     // five days
    STATS_FIRSTCLASS,   // four days
    STATS_ODI,          // one-day international, 50 overs
    STATS_OVERS50,
    STATS_OVERS20,
    STATS_OVERS10,
    STATS_FORMATS
};

struct S_StatsOptions {
    int iFormat = STATS_ODI;
    int iMatches = 1;
    int aiTeams[2] = {-1, -1};   // -1: the national sides in turn
    int iVenue = -1;             // -1: the harness's ground
    int iDifficulty = 1;         // 0 easy, 1 normal, 2 hard
    uint32_t uSeed = 1;
    int bQuick = 0;              // the quick simulation in place of the frame update
    int bProgress = 0;           // a progress line on stderr
    int iMaxOvers = 0;           // stop a played match after this many overs in all (0: to its end)
    int bFingerprint = 0;        // digest every played frame (uFingerprint); slower
};

// One match of a run: who plays where, with which seed.
struct S_StatsFixture {
    int iHome, iAway, iVenue, iOvers, iDays, iDifficulty;
    uint32_t uSeed;
};

// The figures of every match of one format, summed (start from S_StatsTable{}).
struct S_StatsTable {
    int iMatches, iInnings, iResults, iDrawn;
    int iRuns, iLegalBalls;
    std::vector<int> aiFirstInnings;   // completed first-innings totals
    int iBowled, iCaughtKeeper, iCaughtFielder, iLbw, iRunOut, iStumped, iOther;
    int iFours, iSixes;
    int iWideRuns, iNoBallRuns, iByes, iLegByes;
    // Counted delivery by delivery; the quick simulation keeps none of these.
    int bPerBall;
    int iDeliveries, iWideCalls, iNoBallCalls, iDots, iBatMet, iDropped;
    // Deliveries the striker left alone, and strokes that missed the ball (the bat untouched).
    int iLeft, iMissed;
    // Catches put down, by who dropped them: the keeper, a slip, a close fielder, any other
    // fielder. iDropped is their sum.
    int iDroppedKeeper, iDroppedSlip, iDroppedClose, iDroppedOther;
    // Swing bowlers' deliveries, those bowled as a swinging kind, and each one's sideways
    // movement (cm) from its launch line by the time it reaches the batsman: its first
    // bounce, the popping crease or the bat, whichever comes first.
    int iSwingBowlerBalls, iSwingKindBalls;
    std::vector<float> afSwingCm;
    // Innings whose scorecard does not add up, and the frames played.
    int iBadScorecards;
    int64_t iFrames;
    // With bFingerprint: a digest of the ball's and every player's root and head position,
    // frame by frame, so two builds can be shown to play the very same match.
    uint64_t uFingerprint;
    // After a quick match: the player records (slots) and team lists it may have written,
    // its two sides' squads and lists. The next quick match of the table puts back only
    // these as loaded, rather than the whole database (whose every career would then be
    // looked over again); any other match restores the whole database first.
    int bQuickWrote;
    std::vector<int> aiQuickPlayers, aiQuickLists;
};

// "test", "firstclass", "odi", "50", "20", "10"; -1 for anything else.
int StatsParseFormat(const char* pszName);
const char* StatsFormatName(int iFormat);
// The fixture of match k (0-based) of a run.
S_StatsFixture StatsFixture(const S_StatsOptions& sOptions, int k);
// Starts a match between the fixture's sides of the generated database on the harness, the
// first delivery under way; 0 when the generated database cannot be loaded.
int StatsStartFrameMatch(const S_StatsFixture& sFixture);
// Plays the fixture through the quick simulation onto the match record, between computer
// sides of the generated database as it was loaded; 0 when that database cannot be loaded.
int StatsSimulateFixture(const S_StatsFixture& sFixture);
// Plays match k of the run and adds it to the table. Returns 0 when a played match found no
// result within its frame budget.
int StatsPlayMatch(const S_StatsOptions& sOptions, int k, S_StatsTable* psTable);
// Adds the finished match on the match record to the table (scorecards checked).
void StatsAddMatch(const CRICKETMATCH* m, S_StatsTable* psTable);
// Whether innings i adds up: batsmen's runs plus extras and bowlers' runs plus byes and
// leg-byes equal the total, and the overs are the legal balls over six. 1 when it does;
// otherwise 0 and the first fault in pszWhy.
int StatsInningsAddsUp(const CRICKETMATCH* m, int i, char* pszWhy, int iWhySize);
// Adds one table's figures to another's (run apart, summed afterwards).
void StatsAddTable(S_StatsTable* psInto, const S_StatsTable& sFrom);
// One table as a line of its raw counts, and back: "format mode difficulty seed" and the
// counts. StatsReadRaw returns 0 for a line it cannot read.
void StatsWriteRaw(FILE* pOut, const S_StatsOptions& sOptions, const S_StatsTable& sTable);
int StatsReadRaw(const char* pszLine, S_StatsOptions* psOptions, S_StatsTable* psTable);
void StatsPrintTable(FILE* pOut, const S_StatsOptions& sOptions, const S_StatsTable& sTable);
void StatsPrintCsvHeader(FILE* pOut);
void StatsPrintCsvRow(FILE* pOut, const S_StatsOptions& sOptions, const S_StatsTable& sTable);
