// Fuzz target: the scene's readers of model files by name: a morph file read and played onto
// a small atomic, a flag-position model turned into flags, a world, and a scene file of a
// dictionary and a clump.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <cstring>

#include "engine/world/world.h"
#include "lib/scene/morph/morph.h"
#include "lib/system/game/game.h"
#include "platform/device/device.h"
#include "tests/support/memory_file.h"

namespace {

bool MorphFuzzEngineStarted()
{
    static const bool s_bStarted = [] {
        setenv(kPlatDeviceEnvSelect, "null", 1);
        RwEngineOpenParams sParams = {nullptr};
        return RwEngineInit(nullptr, 0, 0) && RpWorldPluginAttach() && RwEngineOpen(&sParams) && RwEngineStart();
    }();
    return s_bStarted;
}

S_GameEngine* MorphFuzzScene()
{
    static S_GameEngine* s_psScene = [] {
        auto* ps = static_cast<S_GameEngine*>(std::calloc(1, sizeof(S_GameEngine)));
        return ps;
    }();
    return s_psScene;
}

// A live atomic of a few vertices to play a morph onto.
RpAtomic* MorphFuzzAtomic()
{
    static RpAtomic* s_pAtomic = [] {
        RpGeometry* pGeometry = RpGeometryCreate(5, 1, rpGEOMETRYPOSITIONS);
        RpGeometryTriangleSetVertexIndices(pGeometry, RpGeometryGetTriangles(pGeometry), 0, 1, 2);
        RpGeometryUnlock(pGeometry);
        RpAtomic* pAtomic = RpAtomicCreate();
        RpAtomicSetGeometry(pAtomic, pGeometry, 0);
        RpGeometryDestroy(pGeometry);
        return pAtomic;
    }();
    return s_pAtomic;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static const uint8_t kEmpty[1] = {0};
    if (!MorphFuzzEngineStarted() || uSize > (1u << 20))
        return 0;
    if (pData == nullptr) {
        pData = kEmpty;
        uSize = 0;
    }
    memory_file::Serve(pData, uSize);

    if (S_MorphAnim* psMorph = engineLoadMorphAnim(memory_file::kName)) {
        for (float fTime : {0.0f, 0.4f, psMorph->duration, psMorph->duration * 1.5f, -2.0f})
            engineApplyMorphAnim(MorphFuzzAtomic(), psMorph, fTime);
        engineFreeMorphAnim(psMorph);
    }

    S_GameEngine* psScene = MorphFuzzScene();
    if (engineCreateAnimatedStadiumFlags(psScene, memory_file::kName) > 0)
        engineRenderAnimatedFlags(psScene);
    engineDestroyAnimatedStadiumFlags(psScene);

    if (RpWorld* pWorld = engineLoadWorld(memory_file::kName))
        RpWorldDestroy(pWorld);
    RpClump* pModel = nullptr;
    RwTexDictionary* pDictionary = nullptr;
    if (Util_LoadWorldWithTexturesFromRWS(memory_file::kName, &pModel, &pDictionary)) {
        RwTexDictionarySetCurrent(nullptr);
        RpClumpDestroy(pModel);
        RwTexDictionaryDestroy(pDictionary);
    }
    RwError sError;
    RwErrorGet(&sError);
    return 0;
}
