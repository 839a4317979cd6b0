// One 50-over match between computer sides played headless through the frame update at
// 1/60 s frames: frames a second, and how many times faster than the match's own time.
#include <benchmark/benchmark.h>

#include "tests/match_delivery/match_harness.h"
#include "tests/matchstats/matchstats.h"

static void BM_PlayFiftyOverMatch(benchmark::State& state)
{
    S_StatsOptions sOptions;
    sOptions.iFormat = STATS_OVERS50;
    int64_t iFrames = 0;
    for (auto _ : state) {
        S_StatsTable sTable{};
        if (!StatsPlayMatch(sOptions, 0, &sTable)) {
            state.SkipWithError("the match found no result");
            return;
        }
        iFrames += sTable.iFrames;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(iFrames), benchmark::Counter::kIsRate);
    // Match seconds played per second of the run.
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(iFrames) * kHarnessFrameTime, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayFiftyOverMatch)->Unit(benchmark::kSecond)->Iterations(1)->MeasureProcessCPUTime();
