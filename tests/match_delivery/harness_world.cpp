// The read-only part of the match world, loaded once per test program: the animations (their
// key frames, the bone-key cache compressed from them, the bat keys split from them and the
// morph sequences) and the bats' textures come from the demo pack and are the same for every
// match, yet reading them is most of a match's load. Programs that link the harness link with
// the game's loaders of them wrapped (-Wl,--wrap, see CMakeLists.txt): the first match's load
// reads them as the game does; the unload before the next match keeps them and resets only
// what a match changes of them (the poses waiting for their limbs, as the game's unload resets
// them), and the next load finds them in place. HarnessUnloadPlayers and the process's end
// unload them the game's way.
//
// The wrapped names are the linker's (mangled) names of:
//   int LoadAnimations(S_GameEngine*)            int engineUnLoadAllAnimations(S_GameEngine*)
//   int LoadBatTextures(S_GameEngine*)           void UnloadBatTextures(S_GameEngine*)
#include <cstdlib>

#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"

extern "C" {
int __real__Z14LoadAnimationsP12S_GameEngine(S_GameEngine* psEngine);
int __real__Z25engineUnLoadAllAnimationsP12S_GameEngine(S_GameEngine* psEngine);
int __real__Z15LoadBatTexturesP12S_GameEngine(S_GameEngine* psEngine);
void __real__Z17UnloadBatTexturesP12S_GameEngine(S_GameEngine* psEngine);
}

namespace {

// The scene record the kept animations and bats belong to (nullptr: nothing kept), and what
// the animations' load returned.
S_GameEngine* g_psKeptAnims = nullptr;
int g_iKeptAnimCount = 0;
S_GameEngine* g_psKeptBats = nullptr;
// Set while the process's end takes everything down: the unloads are the game's own then.
bool g_bReleasing = false;

// The unloads take the kept part too: at the process's end or in HarnessUnloadPlayers.
bool UnloadWhole(void)
{
    return g_bReleasing || HarnessUnloadingWhole();
}

void ReleaseKeptWorld(void)
{
    g_bReleasing = true;
    HarnessUnloadPlayers();
    if (g_psKeptAnims != nullptr)
        __real__Z25engineUnLoadAllAnimationsP12S_GameEngine(g_psKeptAnims);
    if (g_psKeptBats != nullptr)
        __real__Z17UnloadBatTexturesP12S_GameEngine(g_psKeptBats);
    g_psKeptAnims = g_psKeptBats = nullptr;
}

// Registered after the harness's own exit handler, so it runs first and the last match's
// unload is a whole one.
void ReleaseAtExit(void)
{
    static bool s_bRegistered = false;
    if (!s_bRegistered) {
        s_bRegistered = true;
        std::atexit(ReleaseKeptWorld);
    }
}

}  // namespace

extern "C" int __wrap__Z14LoadAnimationsP12S_GameEngine(S_GameEngine* psEngine)
{
    // (The kept animations are in place unless something cleared the scene record's slots.)
    if (psEngine != nullptr && psEngine == g_psKeptAnims && psEngine->AnimationList[ANIM_FIGURE_POSE] != nullptr &&
        !g_bReleasing)
        return g_iKeptAnimCount;
    // Another scene record (the cache is one per process) or nothing kept yet: the game's load.
    if (g_psKeptAnims != nullptr && psEngine != g_psKeptAnims)
        __real__Z25engineUnLoadAllAnimationsP12S_GameEngine(g_psKeptAnims);
    g_psKeptAnims = nullptr;
    g_iKeptAnimCount = __real__Z14LoadAnimationsP12S_GameEngine(psEngine);
    if (psEngine != nullptr && !g_bReleasing) {
        g_psKeptAnims = psEngine;
        ReleaseAtExit();
    }
    return g_iKeptAnimCount;
}

extern "C" int __wrap__Z25engineUnLoadAllAnimationsP12S_GameEngine(S_GameEngine* psEngine)
{
    if (psEngine == nullptr || psEngine != g_psKeptAnims || UnloadWhole()) {
        if (psEngine != nullptr && psEngine == g_psKeptAnims)
            g_psKeptAnims = nullptr;
        return __real__Z25engineUnLoadAllAnimationsP12S_GameEngine(psEngine);
    }
    // Poses waiting for their limbs are built while the animations are there, then forgotten.
    engineCompletePlayerPoses(psEngine);
    engineForgetPlayerPoses();
    return 1;
}

extern "C" int __wrap__Z15LoadBatTexturesP12S_GameEngine(S_GameEngine* psEngine)
{
    if (psEngine != nullptr && psEngine == g_psKeptBats && psEngine->pBatsDictionary != nullptr && !g_bReleasing)
        return 1;
    if (g_psKeptBats != nullptr && psEngine != g_psKeptBats)
        __real__Z17UnloadBatTexturesP12S_GameEngine(g_psKeptBats);
    g_psKeptBats = nullptr;
    const int iLoaded = __real__Z15LoadBatTexturesP12S_GameEngine(psEngine);
    if (iLoaded == 1 && !g_bReleasing) {
        g_psKeptBats = psEngine;
        ReleaseAtExit();
    }
    return iLoaded;
}

extern "C" void __wrap__Z17UnloadBatTexturesP12S_GameEngine(S_GameEngine* psEngine)
{
    if (psEngine != nullptr && psEngine == g_psKeptBats && !UnloadWhole())
        return;
    if (psEngine != nullptr && psEngine == g_psKeptBats)
        g_psKeptBats = nullptr;
    __real__Z17UnloadBatTexturesP12S_GameEngine(psEngine);
}
