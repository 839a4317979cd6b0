// Fuzz target: an animation file as the registry imports it. The input is served as a file
// and loaded into a registry slot (the bat split out of a 26-node file), compressed into the
// bone-key cache, expanded again, queried at times before, inside and beyond it, and unloaded.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lib/scene/anim/anim_local.h"
#include "tests/engine_hanim/hanim_test_util.h"
#include "tests/support/memory_file.h"

namespace {

bool AnimImportFuzzStartOnce()
{
    static const bool s_bStarted = HAnimTestEngineStart(nullptr);
    return s_bStarted;
}

S_GameEngine* AnimImportFuzzEngine()
{
    static S_GameEngine* s_psEngine = nullptr;
    if (s_psEngine == nullptr) {
        s_psEngine = new S_GameEngine;
        memset(s_psEngine, 0, sizeof(*s_psEngine));
        theGame()->Engine = s_psEngine;
    }
    return s_psEngine;
}

void AnimImportFuzzQuery(S_GameEngine* psEngine, int iAnim)
{
    const float fDuration = engineGetAnimationDuration(psEngine, iAnim);
    const float afTimes[] = {-1.0f, 0.0f, fDuration * 0.37f, fDuration, fDuration * 3.0f, 1e30f};
    for (float fTime : afTimes) {
        RwV3d v;
        engineGetAnimationRootPosition(psEngine, &v, iAnim, fTime);
        RtQuat q;
        for (int iNode : {0, 12, 24, 25})
            engineGetAnimationBoneQuatAtTime(psEngine, &q, iAnim, iNode, fTime);
    }
    RtQuat q;
    engineGetAnimationBoneFrameQuat(psEngine, &q, iAnim, 3, engineGetAnimationFrameCount(psEngine, iAnim) - 1);
    engineGetAnimationRootHeading(iAnim, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (!AnimImportFuzzStartOnce() || uSize > 1u << 20)
        return 0;
    static const uint8_t kEmpty[1] = {0};
    if (pData == nullptr) {
        pData = kEmpty;
        uSize = 0;
    }
    memory_file::Serve(pData, uSize);
    S_GameEngine* psEngine = AnimImportFuzzEngine();
    engineCreateBoneKeyCache();
    // Slot 0 is the base pose, expanded after the build; slot 5 stays compressed.
    for (int iAnim : {0, 5}) {
        if (engineLoadAnimation(psEngine, iAnim, memory_file::kName) != nullptr)
            AnimImportFuzzQuery(psEngine, iAnim);
        engineBoneKeyCacheBuild(psEngine, iAnim);
    }
    engineBoneKeyCacheAcquire(psEngine, 0);
    AnimImportFuzzQuery(psEngine, 0);
    AnimImportFuzzQuery(psEngine, 5);
    engineBoneKeyCacheRelease(psEngine, 5);
    engineBoneKeyCacheAcquire(psEngine, 5);
    AnimImportFuzzQuery(psEngine, 5);
    engineBoneKeyCacheRelease(psEngine, 5);
    engineUnLoadAllAnimations(psEngine);
    RwError sError;
    RwErrorGet(&sError);
    return 0;
}
