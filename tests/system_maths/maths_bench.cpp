// Table sine against the C library's, over the angles the game passes.
#include <benchmark/benchmark.h>

#include <cmath>

#include "lib/system/maths/maths.h"

namespace {

void BM_MathSinDeg(benchmark::State& state)
{
    float a = -180.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MathSinDeg(a));
        a += 0.37f;
        if (a > 180.0f)
            a = -180.0f;
    }
}
BENCHMARK(BM_MathSinDeg);

void BM_Sinf(benchmark::State& state)
{
    float a = -180.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sinf(a * 0.017453292f));
        a += 0.37f;
        if (a > 180.0f)
            a = -180.0f;
    }
}
BENCHMARK(BM_Sinf);

}  // namespace
