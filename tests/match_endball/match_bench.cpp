// One headless 20-over match between computer sides, frame by frame.
#include <benchmark/benchmark.h>

#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"

static void BM_TwentyOverMatch(benchmark::State& state)
{
    int64_t iFrames = 0;
    for (auto _ : state) {
        HarnessStartMatch(20);
        while (PendingCallCount("CutSceneEndOfMatch") == 0 && iFrames < (int64_t{1} << 40)) {
            HarnessFrame();
            ++iFrames;
        }
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(iFrames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TwentyOverMatch)->Unit(benchmark::kMillisecond);
