// One headless 20-over match between computer sides, frame by frame, on the null device
// (unless the caller's environment names another) with the harness's usual drawing, one
// frame in four.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"

static void BM_TwentyOverMatch(benchmark::State& state)
{
    setenv("TV_DEVICE", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int64_t iFrames = 0;
    for (auto _ : state) {
        HarnessStartMatch(20);
        S_HarnessEndWatch sEnd;
        HarnessEndWatchStart(&sEnd);
        while (!HarnessMatchEnded(&sEnd) && iFrames < (int64_t{1} << 40)) {
            HarnessFrame();
            ++iFrames;
        }
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(iFrames), benchmark::Counter::kIsRate);
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(iFrames) * kHarnessFrameTime, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TwentyOverMatch)->Unit(benchmark::kMillisecond);
