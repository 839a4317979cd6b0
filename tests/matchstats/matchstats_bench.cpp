// One 50-over match between computer sides played headless through the frame update at
// 1/60 s frames: frames a second, how many times faster than the match's own time, and the
// processor time of the whole match. Played as the harness plays it (one frame in
// kHarnessDrawEvery drawn on the null device) and with no frame drawn.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "tests/match_delivery/match_harness.h"
#include "tests/matchstats/matchstats.h"

static void PlayFiftyOverMatch(benchmark::State& state, int iDrawEvery)
{
    // The headless device and no sound, unless the caller's environment names others.
    setenv("TV_DEVICE", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    HarnessSetDrawEvery(iDrawEvery);
    S_StatsOptions sOptions;
    sOptions.iFormat = STATS_OVERS50;
    int64_t iFrames = 0;
    for (auto _ : state) {
        S_StatsTable sTable{};
        if (!StatsPlayMatch(sOptions, 0, &sTable)) {
            state.SkipWithError("the match found no result");
            break;
        }
        iFrames += sTable.iFrames;
    }
    HarnessSetDrawEvery(kHarnessDrawEvery);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(iFrames), benchmark::Counter::kIsRate);
    // Match seconds played per second of the run.
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(iFrames) * kHarnessFrameTime, benchmark::Counter::kIsRate);
    state.counters["match_minutes"] = static_cast<double>(iFrames) * kHarnessFrameTime / 60.0;
}

static void BM_PlayFiftyOverMatch(benchmark::State& state)
{
    PlayFiftyOverMatch(state, kHarnessDrawEvery);
}
BENCHMARK(BM_PlayFiftyOverMatch)->Unit(benchmark::kSecond)->Iterations(1)->MeasureProcessCPUTime();

static void BM_PlayFiftyOverMatchUndrawn(benchmark::State& state)
{
    PlayFiftyOverMatch(state, 0);
}
BENCHMARK(BM_PlayFiftyOverMatchUndrawn)->Unit(benchmark::kSecond)->Iterations(1)->MeasureProcessCPUTime();
