// The match as the program runs it, on the OpenGL device under SDL's offscreen driver,
// beside the build's generated data (run from the build folder, or with TV_BUILD_DIR set),
// reached through the menus as a person reaches it (press start, "play now", start match):
//  - BM_GameLoadAll: the whole match world's load over the demo pack (the unload between
//    loads is not timed);
//  - BM_MatchFrame: one pass of the main loop during play: flow step, match update, every
//    render pass and the present; with the draw calls and primitives of a frame.
//    TV_GL_SHADERS=0 draws it without the vertex and pixel programs, for comparing the
//    two paths.
//  - BM_MatchFrameOverdraw: the same passes with the device's pixel counts on (fragments
//    shaded and samples passing the depth test per screen pixel), in all and by the match
//    render's passes (printed); run it alone to count the frames BM_MatchFrame times.
// Mesa's software renderer draws with one rasteriser thread of its own unless LP_NUM_THREADS
// says otherwise, and the processor time is the whole process's, that thread's included.
// Each pass advances play by one 30th of a second, as in the match-watching test.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "engine/plugin/random/random.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/system/app/app.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/gamestart/gamestart.h"
#include "platform/device/device.h"
#include "tests/match_watch/menu_walk.h"

float TimerFrameDelta(void)
{
    return 1.0f / 30.0f;
}

namespace {

constexpr int kPassesToPlay = 4000;
// Twenty seconds of play from the match's start: the same frames in every run, so that two
// builds are compared on the same pictures.
constexpr int kPassesTimed = 600;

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
        if (!MenuWalkBegin() || AppStartUp(nullptr) != 1)
            return false;
        MenuWalkPadMode();
        // The start-of-match break leaves after a second, so that the passes timed are play.
        IgSetBreakSeconds(1.0f);
        g_iAppActive = 1;
        // One seed for the random draws, as matchwatch's, so that every run plays and draws
        // the same frames.
        RpRandomSeedMT(1);
        for (int i = 0; i < kPassesToPlay && GameStateGet() != GS_PLAY_GAME; ++i) {
            MenuWalkStep();
            AppMainLoopPass();
        }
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
    S_PlatNullStats sBefore, sAfter;
    PlatNullDeviceGetStats(&sBefore);
    for (auto _ : state)
        AppMainLoopPass();
    PlatNullDeviceGetStats(&sAfter);
    // The draw calls behind the time: each costs the driver its own set-up.
    const uint32_t uFrames = sAfter.uPresents - sBefore.uPresents;
    if (uFrames > 0 && sAfter.uDrawCalls >= sBefore.uDrawCalls) {
        state.counters["draws_per_frame"] = (double)(sAfter.uDrawCalls - sBefore.uDrawCalls) / uFrames;
        state.counters["primitives_per_frame"] = (double)(sAfter.uPrimitives - sBefore.uPrimitives) / uFrames;
    }
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMillisecond)->Iterations(kPassesTimed)->MeasureProcessCPUTime();

// The same frames with the device's pixel counts on: fragments shaded and samples passing
// the depth test per back-buffer pixel (overdraw), over the passes timed. Counting waits
// for the driver at every present, so its times are not the frame's.
void BM_MatchFrameOverdraw(benchmark::State& state)
{
    if (!InPlay()) {
        state.SkipWithError("the program did not reach play");
        return;
    }
    PlatGlDeviceStatsClear();
    PlatGlDeviceStatsEnable(1);
    for (auto _ : state)
        AppMainLoopPass();
    PlatGlDeviceStatsEnable(0);
    S_PlatGlStats sStats;
    PlatGlDeviceGetStats(&sStats);
    if (sStats.uScreenPixels == 0) {
        state.SkipWithError("no frame was presented");
        return;
    }
    const double dPixels = (double)sStats.uScreenPixels;
    state.counters["shaded_per_pixel"] = (double)sStats.uFragmentsShaded / dPixels;
    state.counters["passed_per_pixel"] = (double)sStats.uSamplesPassed / dPixels;
    state.counters["pixels"] = dPixels / (double)sStats.uFrames;
    for (uint32_t i = 0; sStats.uSections > 1 && i < sStats.uSections; ++i)
        fprintf(stderr, "  %-16s shaded %.3f passed %.3f  %.2f ms\n", sStats.asSections[i].szName,
                (double)sStats.asSections[i].uFragmentsShaded / dPixels,
                (double)sStats.asSections[i].uSamplesPassed / dPixels,
                (double)sStats.asSections[i].uNanoseconds / 1e6 / (double)sStats.uFrames);
}
BENCHMARK(BM_MatchFrameOverdraw)->Unit(benchmark::kMillisecond)->Iterations(kPassesTimed)->MeasureProcessCPUTime();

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
