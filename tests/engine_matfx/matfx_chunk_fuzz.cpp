// Fuzz target: the input's first byte picks the sub-chunk (0 a material's, 1 an atomic's, 2 a
// world sector's) and the rest is its payload. The current dictionary holds textures named
// "base", "env", "dual", "ab" and "xyz", so texture records can be found; a material that is
// read is written back at the size it reports.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/plugin/matfx/matfx.h"
#include "engine/plugin/matfx/matfx_local.h"
#include "engine/src/rwcore.h"
#include "engine/world/world.h"

namespace {

// Needs a current dictionary, since the new texture is added to it. Returns null if the raster or
// the texture cannot be made, and then adds nothing.
RwTexture* MatFXFuzzTexture(const char* pszName) {
  RwRaster* pRaster = RwRasterCreate(4, 4, 32, static_cast<RwInt32>(rwRASTERTYPETEXTURE) | rwRASTERFORMAT8888);
  RwTexture* pTexture = pRaster != nullptr ? RwTextureCreate(pRaster) : nullptr;
  if (pTexture != nullptr) {
    RwTextureSetName(pTexture, pszName);
    RwTexDictionaryAddTexture(RwTexDictionaryGetCurrent(), pTexture);
  }
  return pTexture;
}

// Lives for the whole process and is shared by all inputs.
struct MatFXFuzzScene {
  bool bStarted = false;
  RwTexture* pBase = nullptr;
  RpWorld* pWorld = nullptr;
};

MatFXFuzzScene* MatFXFuzzStart() {
  static MatFXFuzzScene s_sScene;
  static bool s_bTried = false;
  if (!s_bTried) {
    s_bTried = true;
    // Set before RwEngineInit, so the choice is in place by the time the engine starts.
    setenv("TV_DEVICE", "null", 1);
    RwEngineOpenParams sParams = {nullptr};
    s_sScene.bStarted = RwEngineInit(nullptr, 0, 0x180000) && RpWorldPluginAttach() && RpMatFXPluginAttach() &&
                        RwEngineOpen(&sParams) && RwEngineStart();
    if (s_sScene.bStarted) {
      // The dictionary has to be current before the first MatFXFuzzTexture call.
      RwTexDictionarySetCurrent(RwTexDictionaryCreate());
      s_sScene.pBase = MatFXFuzzTexture("xyz");
      for (const char* pszName : {"base", "env", "dual", "ab"}) MatFXFuzzTexture(pszName);
      // The upper corner comes first in an RwBBox, then the lower one.
      const RwBBox sBox = {{10, 10, 10}, {-10, -10, -10}};
      s_sScene.pWorld = RpWorldCreate(const_cast<RwBBox*>(&sBox));
    }
  }
  // A world that could not be created counts as a failed start, so the caller skips the input
  // instead of reaching for a null world.
  return s_sScene.bStarted && s_sScene.pWorld != nullptr ? &s_sScene : nullptr;
}

// The three readers share one signature, so a single helper serves them all. The stream is closed
// before returning, so the result may only be compared with null, never used as a stream.
RwStream* MatFXFuzzRead(std::vector<RwUInt8>* pPayload, RwStream* (*pfnRead)(RwStream*, RwInt32, void*, RwInt32, RwInt32),
                        void* pObject, RwInt32 iOffset) {
  RwMemory sIn = {pPayload->data(), static_cast<RwUInt32>(pPayload->size())};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sIn);
  if (pStream == nullptr) return nullptr;
  RwStream* pResult = pfnRead(pStream, static_cast<RwInt32>(pPayload->size()), pObject, iOffset, 0);
  RwStreamClose(pStream, nullptr);
  return pResult;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  MatFXFuzzScene* pScene = MatFXFuzzStart();
  // One byte is the least that can choose a reader; with nothing after it the payload is empty.
  // Inputs above 65536 bytes are skipped.
  if (pScene == nullptr || uSize < 1 || uSize > (1u << 16)) {
    return 0;
  }
  std::vector<RwUInt8> aPayload(pData + 1, pData + uSize);
  // Every byte value maps to a reader: 7, for example, leaves 1 and goes to the atomic's.
  switch (pData[0] % 3) {
    case 0: {
      RpMaterial* pMaterial = RpMaterialCreate();
      // The material has a base texture before the read, as one loaded from a file could.
      RpMaterialSetTexture(pMaterial, pScene->pBase);
      if (MatFXFuzzRead(&aPayload, MatFXMaterialStreamRead, pMaterial, g_sMatFXState.materialOffset) != nullptr) {
        const RwInt32 iSize = MatFXMaterialStreamGetSize(pMaterial, g_sMatFXState.materialOffset, 0);
        RwMemory sOut = {nullptr, 0};
        RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
        MatFXMaterialStreamWrite(pStream, iSize, pMaterial, g_sMatFXState.materialOffset, 0);
        RwStreamClose(pStream, &sOut);
        // A reported size that differs from the bytes written would corrupt the chunk lengths
        // around it, so the mismatch aborts and the fuzzer records the input.
        if (sOut.uLength != static_cast<RwUInt32>(iSize)) std::abort();
        if (sOut.pStart != nullptr) RwFree(sOut.pStart);
      }
      RpMaterialDestroy(pMaterial);
      break;
    }
    case 1: {
      // A new atomic for each input keeps one read from affecting the next.
      RpAtomic* pAtomic = RpAtomicCreate();
      MatFXFuzzRead(&aPayload, MatFXAtomicStreamRead, pAtomic, g_sMatFXState.atomicOffset);
      RpAtomicDestroy(pAtomic);
      break;
    }
    default: {
      // The root sector belongs to the shared world and outlives this input, so its plugin word is
      // set to zero before each read; otherwise a result could depend on earlier inputs.
      auto* pSector = reinterpret_cast<RpWorldSector*>(pScene->pWorld->pRootSector);
      *reinterpret_cast<RwUInt32*>(reinterpret_cast<RwUInt8*>(pSector) + g_sMatFXState.sectorOffset) = 0;
      MatFXFuzzRead(&aPayload, MatFXSectorStreamRead, pSector, g_sMatFXState.sectorOffset);
      break;
    }
  }
  return 0;
}
