// Whole simulated matches between two generated national sides.
#include <benchmark/benchmark.h>

#include "lib/match/database/database.h"
#include "lib/match/sim/sim.h"
#include "tests/match_sim/sim_fixture.h"

static void BenchSimulate(benchmark::State& state, int iOvers, int iDays) {
  if (!SimLoadDemoDatabase()) {
    state.SkipWithError("no generated database");
    return;
  }
  // Every match starts from the database as generated and seeds 1 to 256 in turn, so each
  // run times the same work however many matches it plays (careers that grew over thousands
  // of matches would make the end-of-match statistics slower run by run).
  uint32_t uSeed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SimRestoreDemoDatabase();
    state.ResumeTiming();
    SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, iOvers, iDays, 1 + (uSeed++ & 255));
    MatchSimulateMatch();
  }
  state.counters["matches/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
static void BM_SimulateOneDayMatch(benchmark::State& s) { BenchSimulate(s, 50, 1); }
static void BM_SimulateFiveDayTest(benchmark::State& s) { BenchSimulate(s, -1, 5); }
BENCHMARK(BM_SimulateOneDayMatch);
BENCHMARK(BM_SimulateFiveDayTest);
