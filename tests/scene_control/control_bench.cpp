// One frame of the fifteen players' controllers: every player walks a queue of two animations
// that blend into each other, and every other player keeps changing over to a new controller.
#include <benchmark/benchmark.h>

#include "tests/scene_pose/pose_support.h"

namespace {

void BM_FifteenControllersOneFrame(benchmark::State& state)
{
    scene_pose::SceneWorld sWorld;
    if (!sWorld.Start()) {
        state.SkipWithError("the engine did not start");
        sWorld.Stop();
        return;
    }
    S_GameEngine* psEngine = sWorld.Engine();
    sWorld.Add(5, 0.9f, scene_pose::WalkKey);
    sWorld.Add(6, 0.6f, scene_pose::WalkKey);
    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
        engineResetAnimationControl(psEngine, iSlot);
        engineQueueAnimationBlend(psEngine, iSlot, 5, AC_PLAY, 0.0f, nullptr, 0.3f);
        engineQueueAnimationBlend(psEngine, iSlot, 6, AC_PLAY | ((iSlot & 2) ? static_cast<int>(ASS_MIRROR) : 0), 15.0f, nullptr, 0.3f);
    }
    int iFrame = 0;
    for (auto _ : state) {
        if (++iFrame % 20 == 0) {
            for (int iSlot = 1; iSlot < kEnginePlayerSlots; iSlot += 2) {
                engineCreateNextAnimationControl(psEngine, iSlot, 0.4f);
                engineQueueAnimationBlend(psEngine, iSlot, 5, AC_PLAY, 0.0f, nullptr, 0.3f);
                engineQueueAnimationBlend(psEngine, iSlot, 6, AC_PLAY, 20.0f, nullptr, 0.3f);
            }
        }
        for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot)
            engineUpdateAnimationControlAC(psEngine, iSlot, 1.0f / 30.0f);
        benchmark::DoNotOptimize(psEngine->EnginePlayers[0].mRoot);
    }
    sWorld.Stop();
}
BENCHMARK(BM_FifteenControllersOneFrame);

}  // namespace
