// What the look-aheads cost: one slice of the fielders' long prediction (a frame's share),
// the whole of it, the next landing and the launch solver.
#include <benchmark/benchmark.h>

#include <vector>

#include "lib/ball/ball.h"
#include "lib/fielder/fielder.h"

namespace {

// The match's rope, as the first over sets it.
void SetMatchRope(void)
{
    BoundarySetRadii(63.99f, 65.93f);
}

// BallInitStyle runs first because it sets up the whole record; the fields written after it then
// override that setup with the same struck ball for each benchmark.
void Strike(S_Ball* psBall)
{
    SetMatchRope();
    BallInitStyle(psBall, 0);
    psBall->uFlags = BALL_STATE_FLYING;
    psBall->bPrediction = 1;
    psBall->vPos = {0.2f, 0.9f, 9.0f};
    psBall->vVel = {6.0f, 9.0f, -21.0f};
    psBall->vSpinAxis = {1, 0, 0};
    psBall->fSpin = 40.0f;
}

void BM_PredictOneSlice(benchmark::State& state)
{
    S_Ball sBall;
    Strike(&sBall);
    // 930 samples and one more for the end mark written after the last of them.
    std::vector<S_BallSample> samples(931);
    for (auto _ : state) {
        S_Ball sOut;
        // Slice 1 of 10 covers 930 / 10 = 93 samples, 0 to 92. The result goes to a separate ball,
        // so sBall stays at the strike and each pass does equal work.
        BallPredictSamples(&sOut, &sBall, samples.data(), 1, 10, 930, 50.0f);
        benchmark::DoNotOptimize(sOut.vPos);
    }
}
BENCHMARK(BM_PredictOneSlice);

void BM_PredictAllSlices(benchmark::State& state)
{
    S_Ball sBall;
    Strike(&sBall);
    std::vector<S_BallSample> samples(931);
    for (auto _ : state) {
        S_Ball sCopy;
        // A fresh copy on each pass, since the slices below advance it in place and would
        // otherwise start where the last pass ended.
        BallPredictOnCopy(&sCopy, &sBall, nullptr, nullptr);
        for (int s = 1; s <= 10; ++s)
            BallPredictSamples(&sCopy, &sCopy, samples.data(), s, 10, 930, 50.0f);
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(BM_PredictAllSlices);

void BM_PredictLanding(benchmark::State& state)
{
    S_Ball sBall;
    Strike(&sBall);
    for (auto _ : state) {
        RwV3d v;
        benchmark::DoNotOptimize(BallPredictLanding(&v, &sBall));
    }
}
BENCHMARK(BM_PredictLanding);

void BM_SolveLaunchVelocity(benchmark::State& state)
{
    const RwV3d vStart = {0.4f, 2.2f, -9.5f};
    RwV3d vTarget = {0.1f, 0.0f, 6.0f};
    for (auto _ : state) {
        RwV3d v;
        // Changes the input on each pass; near 6.0 neighbouring floats are about 4.8e-7 apart, so
        // the step is not rounded away.
        vTarget.z += 1e-6f;
        benchmark::DoNotOptimize(BallSolveLaunchVelocity(&vTarget, &vStart, 38.0f, &v));
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_SolveLaunchVelocity);

}  // namespace
