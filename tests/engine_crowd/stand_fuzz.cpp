// Fuzz target: a crowd built from a stand model read from the input (the first atomic of its
// clump), updated once, then destroyed with the model.

#include <cstdlib>

#include "engine/plugin/crowd/crowd.h"
#include "engine/plugin/random/random.h"
#include "engine/world/world.h"
#include "platform/device/device.h"
#include "tests/support/fuzz_engine.h"

namespace {

// Turns input bytes into a clump and, when it holds an atomic, takes a small crowd based on that
// atomic through creation, one time step, one update and destruction. The engine is started on the
// null device at the first input, and both success and failure are remembered for later inputs.
// The stream is closed before the crowd is built, and the crowd goes before the clump that owns
// its base atomic.
bool StandEngineStarted() {
  static bool s_bStarted = false;
  static bool s_bTried = false;
  if (!s_bTried) {
    s_bTried = true;
    setenv(kPlatDeviceEnvSelect, "null", 1);
    RwEngineOpenParams sParams = {nullptr};
    s_bStarted = RwEngineInit(nullptr, 0, 0x100000) && RpWorldPluginAttach() && RpCrowdPluginAttach() &&
                 RpRandomPluginAttach() && RwEngineOpen(&sParams) && RwEngineStart();
  }
  return s_bStarted;
}

// Returning null ends the walk over the clump, so the first atomic stays in the caller's pointer.
// A clump without atomics leaves that pointer null.
RpAtomic* FirstAtomic(RpAtomic* pAtomic, void* pData) {
  *static_cast<RpAtomic**>(pData) = pAtomic;
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  // The limit is 1 MiB, so the size also fits the 32-bit length stored below.
  if (!StandEngineStarted() || uSize > (1u << 20)) return 0;
  static const uint8_t kEmpty[1] = {0};
  if (pData == nullptr) pData = kEmpty;
  RwMemory sMemory = {const_cast<RwUInt8*>(pData), static_cast<RwUInt32>(uSize)};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  if (pStream == nullptr) return 0;
  RpClump* pClump = RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr) ? RpClumpStreamRead(pStream) : nullptr;
  RwStreamClose(pStream, nullptr);
  RpAtomic* pBase = nullptr;
  if (pClump != nullptr) RpClumpForAllAtomics(pClump, FirstAtomic, &pBase);
  if (pBase != nullptr) {
    // Created on the first input that reaches this point, then reused by later ones.
    static RwTexture* s_pTexture = RwTextureCreate(RwRasterCreate(64, 16, 0, rwRASTERTYPETEXTURE));
    RwInt32 aaiRows[2][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}};
    RpCrowdAnimation sAnimation = {1.0f, 2, aaiRows};
    RpCrowdAnimation* pAnimation = &sAnimation;
    RwTexture* pTexture = s_pTexture;
    const RpCrowdParam sParam = {pBase, 4, 5, {0.0f, 1.0f, 0.0f}, 0.16f, 1, 16, 4, &pTexture, 1, &pAnimation};
    if (RpCrowd* pCrowd = RpCrowdCreate(&sParam)) {
      RpCrowdAddAnimTime(pCrowd, 0.7f);
      RpCrowdUpdate(pCrowd);  // no camera: nothing is drawn
      RpCrowdDestroy(pCrowd);
    }
  }
  if (pClump != nullptr) RpClumpDestroy(pClump);
  FuzzEngineClearError();
  return 0;
}
