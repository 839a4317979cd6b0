// Stepping the live ball through a whole delivery, from the bowler's release to rest, in
// frames of 1/60 s: the per-frame cost of the ball physics and of a long prediction.
#include <benchmark/benchmark.h>

#include "lib/ball/ball.h"
#include "lib/fielder/fielder.h"

namespace {

// The match's rope, as the first over sets it.
void SetMatchRope(void)
{
    BoundarySetRadii(63.99f, 65.93f);
}

void Release(S_Ball* psBall)
{
    SetMatchRope();
    BallInitStyle(psBall, 0);
    psBall->uFlags = BALL_STATE_FLYING;
    psBall->vPos = {0.4f, 2.2f, -17.7f};
    psBall->vVel = {-0.3f, -2.0f, 33.0f};
    psBall->vSpinAxis = {1, 0, 0};
    psBall->fSpin = 40.0f;
}

void BM_DeliveryReleaseToRest(benchmark::State& state)
{
    S_Ball sBall;
    int64_t iFrames = 0;
    for (auto _ : state) {
        Release(&sBall);
        int i = 0;
        while ((sBall.uFlags & 0xffffu) != BALL_STATE_AT_REST && i < 100000) {
            BallUpdate(&sBall, nullptr, 1.0f / 60.0f);
            ++i;
        }
        iFrames += i;
        benchmark::DoNotOptimize(sBall.vPos);
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(iFrames) / state.iterations());
}
BENCHMARK(BM_DeliveryReleaseToRest);

// The same flight predicted on a copy in 0.02 s substeps up to the first landing.
void BM_PredictFirstLanding(benchmark::State& state)
{
    S_Ball sBall;
    Release(&sBall);
    for (auto _ : state) {
        S_BallQuery sQuery = {};
        sQuery.uMode = BALL_QUERY_FIRST_LANDING;
        sQuery.fLimit = 1000.0f;
        S_Ball sOut;
        BallPredictOnCopy(&sOut, &sBall, BallPredictQuery, &sQuery);
        benchmark::DoNotOptimize(sQuery.fResultTime);
    }
}
BENCHMARK(BM_PredictFirstLanding);

}  // namespace
