// Whole simulated matches between two generated national sides.
#include <benchmark/benchmark.h>

#include <vector>

#include "lib/match/database/database.h"
#include "lib/match/sim/sim.h"
#include "tests/match_sim/sim_fixture.h"

namespace {

constexpr uint32_t kSeeds = 256;

struct RESTORESET {
  std::vector<int> aiPlayers, aiLists;
};

// The player records and team lists the matches of seeds 1 to kSeeds write, each match
// played from the database as loaded.
RESTORESET RecordsWritten(int iOvers, int iDays) {
  RESTORESET s;
  for (uint32_t uSeed = 1; uSeed <= kSeeds; ++uSeed) {
    SimRestoreDemoDatabase();
    SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, iOvers, iDays, uSeed);
    MatchSimulateMatch();
    SimNoteChangedRecords(&s.aiPlayers, &s.aiLists);
  }
  SimRestoreDemoDatabase();
  return s;
}

void BenchSimulate(benchmark::State& state, int iOvers, int iDays) {
  if (!SimLoadDemoDatabase()) {
    state.SkipWithError("no generated database");
    return;
  }
  // Every match starts from the database as generated and seeds 1 to kSeeds in turn, so each
  // run times the same work however many matches it plays (careers that grew over thousands
  // of matches would make the end-of-match statistics slower run by run). Only the records
  // these matches write are put back, inside the timed part: stopping the clock around a
  // whole-database copy costs more than a match's end-of-match statistics on some machines.
  const RESTORESET s = RecordsWritten(iOvers, iDays);
  uint32_t uSeed = 0;
  for (auto _ : state) {
    SimRestoreDemoRecords(s.aiPlayers, s.aiLists);
    SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, iOvers, iDays, 1 + (uSeed++ % kSeeds));
    MatchSimulateMatch();
  }
  // A match that wrote any other record would have left it changed.
  SimRestoreDemoRecords(s.aiPlayers, s.aiLists);
  std::vector<int> aiPlayers, aiLists;
  SimNoteChangedRecords(&aiPlayers, &aiLists);
  SimRestoreDemoDatabase();
  if (!aiPlayers.empty() || !aiLists.empty()) state.SkipWithError("a match wrote records outside those put back");
  state.counters["matches/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
  state.counters["records put back"] = (double)(s.aiPlayers.size() + s.aiLists.size());
}

void BM_SimulateOneDayMatch(benchmark::State& s) { BenchSimulate(s, 50, 1); }
void BM_SimulateFiveDayTest(benchmark::State& s) { BenchSimulate(s, -1, 5); }

}  // namespace

BENCHMARK(BM_SimulateOneDayMatch);
BENCHMARK(BM_SimulateFiveDayTest);
