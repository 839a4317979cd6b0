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
  uint32_t uSeed = 1;
  for (auto _ : state) {
    SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, iOvers, iDays, uSeed++);
    MatchSimulateMatch();
  }
  state.counters["matches/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
static void BM_SimulateOneDayMatch(benchmark::State& s) { BenchSimulate(s, 50, 1); }
static void BM_SimulateFiveDayTest(benchmark::State& s) { BenchSimulate(s, -1, 5); }
BENCHMARK(BM_SimulateOneDayMatch);
BENCHMARK(BM_SimulateFiveDayTest);
