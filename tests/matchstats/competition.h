// A whole competition run by the match statistics program: set up through InitTournament,
// every fixture that the competition engine yields played with a result rule (the home side
// wins, a seeded random winner, or the quick simulation), each result taken into the
// competition's tables as the front end's after-match update does, and the fixtures in
// playing order, the stage changes and the final tables printed.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdio>

enum E_CompetitionResult : int {
    COMPETITION_RESULT_B = 0,     // team B, the home side, wins every match
    COMPETITION_RESULT_RANDOM,    // either side, drawn from the seeded twister
    COMPETITION_RESULT_QUICK      // the quick simulation of the match between computer sides
};

// The parameter or overs of the type's own default.
constexpr int kCompetitionDefault = INT_MIN;

struct S_CompetitionOptions {
    int iType = -1;                        // E_TournamentType
    int iMode = 0;                         // E_TournamentMode
    int iParameter = kCompetitionDefault;  // handed to the set-up (a team id, a region, a flag, a count)
    int iOvers = kCompetitionDefault;      // the overs of InitTournament
    int eResult = COMPETITION_RESULT_B;
    uint32_t uSeed = 1;
    int bProgress = 0;                     // a progress line on stderr
};

// "b", "random" or "quick"; -1 for anything else.
int StatsParseCompetitionResult(const char* pszName);
// Fills the type's defaults into the options. NULL when the type, mode, parameter and overs
// can be played; otherwise what is wrong with them.
const char* StatsCheckCompetition(S_CompetitionOptions* psOptions);
// Plays the competition (options checked) and prints it to pOut. 0 when it reached its end;
// 1 when it did not (or the quick simulation had no database).
int StatsRunCompetition(const S_CompetitionOptions& sOptions, FILE* pOut);
