// A small player database for the teams tests: two sides of twenty with line-ups, a
// wicket-keeper and six bowling options each, and the services the teams code calls.
#pragma once

#include <cstdint>
#include <vector>

struct CRICKETPLAYER;

constexpr int kHomeTeam = 7;    // England
constexpr int kAwayTeam = 13;   // India

// Player id of squad slot k of a fixture team.
inline int FixtureId(int iTeam, int k) { return iTeam * 100 + k + 1; }

// Fills the database with both teams. Line-up: squad slots 0..10 in order; the keeper is
// slot 6; bowling options are slots 10, 9, 8, 7, 5, 4 (fast bowlers first, then spin).
void FixtureBuildDatabase(void);
// Set-up for a match between them (side 0 home) and the match record filled from it, then
// the first innings started as the innings start does.
void FixtureStartMatch(int iOvers);

// Test doubles of other modules' services.
struct ServiceLog {
  std::vector<int> aiRandom;      // scripted MatchRandom values, used first to last
  int iRandomNext = 0;
  uint32_t uFallback = 12345;     // simple generator once the script is used up
  int iCutSceneChanged = 0;
  int iSwapBatsmen = 0;
  int iSwapBowlerFielder = 0;
  std::vector<int> aiBowlersUsed;
  std::vector<std::pair<int, int>> asModelSync;   // {goid, player id}
  int iReach = 0;
  int iUmpires = 0;
  int iShirtNumbers = 0;
  int iFatigueReset = 0;
  int iConfidenceReset = 0;
  std::vector<int> aiZeroWeight;  // player ids SquadSelectPlayerWeight calls unsuitable
};
ServiceLog& Services(void);
void ServicesReset(void);
