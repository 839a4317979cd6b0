// Blending a player-sized skin (25 bones, 2,000 vertices, four weights) in the plain and the
// SSE form: the processor's share of drawing one skinned player per frame.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "tests/engine_skin2/skin_test_util.h"

namespace {

struct SkinBenchScene {
  RpSkin* pSkin = nullptr;
  std::vector<RwV3d> asPos;
  std::vector<RwV3d> asNormals;
  std::vector<RwV3d> asOut;
};

constexpr int kSkinBenchVertices = 2000;

SkinBenchScene& SkinBenchSetUp() {
  // Shared by both benchmarks, so they blend the same data and the engine starts only once. A
  // non-null pSkin marks the scene as built.
  static SkinBenchScene s_sScene;
  if (s_sScene.pSkin != nullptr) {
    return s_sScene;
  }
  SkinTestEngineStart(nullptr);
  // The fixed seed gives the same skin in every run, which keeps timings comparable.
  std::mt19937 sRandom(25);
  // The lower bound keeps every weight above 0, so each vertex really has four bones to blend.
  std::uniform_real_distribution<float> sUnit(0.05f, 1.0f);
  std::vector<RwMatrixWeights> asWeights(kSkinBenchVertices);
  std::vector<RwUInt32> auBones(kSkinBenchVertices);
  for (int i = 0; i < kSkinBenchVertices; ++i) {
    float af[4] = {sUnit(sRandom), sUnit(sRandom), sUnit(sRandom), sUnit(sRandom)};
    const float fSum = af[0] + af[1] + af[2] + af[3];
    asWeights[i] = {af[0] / fSum, af[1] / fSum, af[2] / fSum, af[3] / fSum};
    // One byte for each bone index, with the first weight's bone in the lowest byte.
    for (int k = 0; k < 4; ++k) auBones[i] |= static_cast<RwUInt32>(sRandom() % 25) << (8 * k);
    s_sScene.asPos.push_back({sUnit(sRandom), sUnit(sRandom), sUnit(sRandom)});
    s_sScene.asNormals.push_back({0, 1, 0});
  }
  s_sScene.pSkin = RpSkinCreate(kSkinBenchVertices, 25, asWeights.data(), auBones.data(), nullptr);
  // Positions and normals alternate in the output, hence two vectors for each vertex and a stride
  // of two vectors in SkinBenchRun.
  s_sScene.asOut.resize(2 * kSkinBenchVertices);
  return s_sScene;
}

void SkinBenchRun(benchmark::State& state, SkinPaletteLayout eLayout) {
  SkinBenchScene& sScene = SkinBenchSetUp();
  RwMatrix* pPalette = RpSkinGetBoneMatrixPalette();
  for (int i = 0; i < 25; ++i) {
    RwMatrix sM;
    RwMatrixSetIdentity(&sM);
    sM.pos = {static_cast<RwReal>(i), 0, 0};
    // Both benchmarks use the same palette memory, so each run fills it again in the layout its
    // routine reads.
    if (eLayout == kSkinPalettePlain) {
      RpSkinMatrixTranspose(&pPalette[i], &sM);
    } else {
      pPalette[i] = sM;
      pPalette[i].flags = 0;
    }
  }
  const SkinBlendTarget sTarget = {reinterpret_cast<RwUInt8*>(sScene.asOut.data()),
                                   reinterpret_cast<RwUInt8*>(sScene.asOut.data() + 1), 2 * sizeof(RwV3d)};
  for (auto _ : state) {
    (eLayout == kSkinPalettePlain ? SkinBlendPlain : SkinBlendSSE)(sScene.pSkin, kSkinBenchVertices, pPalette,
                                                                   sScene.asPos.data(), sScene.asNormals.data(),
                                                                   &sTarget);
    // Makes the compiler treat the output as used, so the blend is not optimized away.
    benchmark::DoNotOptimize(sScene.asOut.data());
  }
  // Reports the throughput in vertices, not in whole skins.
  state.SetItemsProcessed(state.iterations() * kSkinBenchVertices);
}

void BM_SkinBlendPlain(benchmark::State& state) { SkinBenchRun(state, kSkinPalettePlain); }
void BM_SkinBlendSSE(benchmark::State& state) { SkinBenchRun(state, kSkinPaletteSSE); }

BENCHMARK(BM_SkinBlendPlain);
BENCHMARK(BM_SkinBlendSSE);

}  // namespace
