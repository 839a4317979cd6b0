// The match as the program runs it, on the OpenGL device under SDL's offscreen driver,
// beside the build's generated data (run from the build folder, or with TV_BUILD_DIR set):
//  - BM_GameLoadAll: the whole match world's load over the demo pack (the unload between
//    loads is not timed);
//  - BM_MatchFrame: one pass of the main loop during play: flow step, match update, every
//    render pass and the present. TV_GL_SHADERS=0 draws it without the vertex and pixel
//    programs, for comparing the two paths.
// Mesa's software renderer draws with one rasteriser thread of its own unless LP_NUM_THREADS
// says otherwise, and the processor time is the whole process's, that thread's included.
// Each pass advances play by one 30th of a second, as in the match-watching test.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unistd.h>

#include "lib/scene/scene.h"
#include "lib/system/app/app.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/gamestart/gamestart.h"
#include "platform/device/device.h"

float TimerFrameDelta(void)
{
    return 1.0f / 30.0f;
}

namespace {

constexpr int kPassesToPlay = 4000;

// Starts the program once and runs it into play; false when it cannot.
bool InPlay()
{
    static const bool s_bInPlay = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv(kPlatDeviceEnvSelect, "gl", 0);
        setenv("LP_NUM_THREADS", "1", 0);
        const char* pszBuild = std::getenv("TV_BUILD_DIR");
        if (pszBuild != nullptr && chdir(pszBuild) != 0)
            return false;
        if (AppStartUp(nullptr) != 1)
            return false;
        g_iAppActive = 1;
        for (int i = 0; i < kPassesToPlay && GameStateGet() != GS_PLAY_GAME; ++i)
            AppMainLoopPass();
        return GameStateGet() == GS_PLAY_GAME;
    }();
    return s_bInPlay;
}

void BM_MatchFrame(benchmark::State& state)
{
    if (!InPlay()) {
        state.SkipWithError("the program did not reach play");
        return;
    }
    for (auto _ : state)
        AppMainLoopPass();
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMillisecond)->MinTime(5.0)->MeasureProcessCPUTime();

void BM_GameLoadAll(benchmark::State& state)
{
    if (!InPlay()) {
        state.SkipWithError("the program did not reach play");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        GameUnloadMatch();
        state.ResumeTiming();
        if (GameLoadAll() != 1)
            state.SkipWithError("the load failed");
    }
}
BENCHMARK(BM_GameLoadAll)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime();

}  // namespace
