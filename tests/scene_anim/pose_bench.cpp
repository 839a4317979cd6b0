// The pose queries every skeleton update makes: 25 node rotations and the root position of
// one animation at a time, read from the bone-key cache (two frames decoded per node) and,
// for comparison, from real-valued key frames.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "lib/scene/anim/anim_local.h"
#include "tests/engine_hanim/hanim_test_util.h"

namespace {

// 25 nodes, 61 frames over two seconds, every node turning.
std::vector<uint8_t> PoseBenchFile()
{
    std::vector<HAnimTestKey> aKeys;
    constexpr int kFrames = 61;
    for (int f = 0; f < kFrames; ++f) {
        for (int j = 0; j < 25; ++j) {
            // The half angle grows by 0.02 a frame and 0.01 a node, so no two neighbouring keys
            // hold the same rotation. The axis (0.6, 0.8, 0) has length 1, which keeps the
            // quaternion unit length.
            const float fHalf = 0.01f * (j + 2 * f);
            HAnimTestKey sKey{};
            sKey.fTime = f == kFrames - 1 ? 2.0f : 2.0f * f / (kFrames - 1);
            sKey.afRotation[0] = 0.6f * std::sin(fHalf);
            sKey.afRotation[1] = 0.8f * std::sin(fHalf);
            sKey.afRotation[3] = std::cos(fHalf);
            sKey.afTranslation[2] = 0.05f * f;
            const int i = f * 25 + j;
            // Links are byte offsets at 36 bytes a key: node 3 of frame 2 is key 53 and links to
            // key 28, offset 1008. Frame 0 keys link to themselves.
            sKey.iPrevOffset = 36 * (f == 0 ? i : i - 25);
            aKeys.push_back(sKey);
        }
    }
    return HAnimTestAnimChunk(2.0f, aKeys);
}

void PoseBenchRun(benchmark::State& state, bool bCached)
{
    static const bool s_bStarted = HAnimTestEngineStart(nullptr);
    if (!s_bStarted) {
        state.SkipWithError("the engine did not start");
        return;
    }
    static S_GameEngine s_sEngine;
    // The engine is static and the benchmark library may call this several times, so each run
    // starts from empty slots. The unload at the end must come first, or this would lose the old
    // pointers.
    memset(&s_sEngine, 0, sizeof(s_sEngine));
    std::vector<uint8_t> aBytes = PoseBenchFile();
    RwMemory sMemory = {aBytes.data(), static_cast<RwUInt32>(aBytes.size())};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
    RwStreamFindChunk(pStream, rwID_ANIMANIMATION, nullptr, nullptr);
    s_sEngine.AnimationList[7] = RtAnimAnimationStreamRead(pStream);
    RwStreamClose(pStream, nullptr);
    engineCreateBoneKeyCache();
    // Without the build, slot 7 keeps its key frames and the same queries read those.
    if (bCached)
        engineBoneKeyCacheBuild(&s_sEngine, 7);
    float fTime = 0.0f;
    for (auto _ : state) {
        RtQuat q;
        for (int j = 0; j < 25; ++j) {
            engineGetAnimationBoneQuatAtTime(&s_sEngine, &q, 7, j, fTime);
            benchmark::DoNotOptimize(q);
        }
        RwV3d v;
        engineGetAnimationRootPosition(&s_sEngine, &v, 7, fTime);
        benchmark::DoNotOptimize(v);
        // Steps of 0.0173 against a frame spacing of 1/30 land mostly between keys. Time wraps
        // before 1.9173, short of the 2 second end.
        fTime = fTime < 1.9f ? fTime + 0.0173f : 0.0f;
    }
    engineUnLoadAllAnimations(&s_sEngine);
}

void BM_PoseFromCache(benchmark::State& state) { PoseBenchRun(state, true); }
void BM_PoseFromKeyFrames(benchmark::State& state) { PoseBenchRun(state, false); }
BENCHMARK(BM_PoseFromCache);
BENCHMARK(BM_PoseFromKeyFrames);

}  // namespace
