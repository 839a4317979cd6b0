// Fuzz target: a grip file as the match load reads it, then lookups and blends at times
// around every animation that got keys, and the tables freed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/engine_hanim/hanim_test_util.h"
#include "tests/scene_batheld/batheld_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static const bool s_bStarted = HAnimTestEngineStart(nullptr);
    static scene_batheld::BatHeldScene* s_psScene = nullptr;
    if (!s_bStarted || uSize > 1u << 20)
        return 0;
    if (s_psScene == nullptr) {
        s_psScene = new scene_batheld::BatHeldScene;
        s_psScene->Name(0, "A", 1.0f);
        s_psScene->Name(1, "Bat01", 0.0f);
        s_psScene->Name(2, "shot01a", 3.0f);
        s_psScene->Name(599, "Z", 0.5f);
    }
    std::vector<uint8_t> aBytes(pData, pData + uSize);
    S_TextFile sFile{aBytes.data(), static_cast<uint32_t>(aBytes.size()), 0};
    BatHeldReadKeys(s_psScene->psEngine, &sFile, "fuzz.opt");
    for (int iAnim : {0, 1, 2, 3, 599}) {
        for (float fTime : {-1.0f, 0.0f, 0.25f, 1.0f, 2.9f, 50.0f, NAN}) {
            S_BatHeldPose sPose;
            BatHeldInterpolateKey(&sPose, s_psScene->psEngine, iAnim, fTime);
        }
    }
    UnloadBatHeldKeys(s_psScene->psEngine);
    return 0;
}
