// Fuzz target: the light chunk reader over a memory stream; a light read is written back
// and the copy read again, so the writer sees every light the reader accepts.

#include <cstddef>
#include <cstdint>

#include "engine/world/world.h"

namespace {

bool FuzzLightEngineStarted() {
  static bool s_bStarted = false;
  if (!s_bStarted) {
    RwEngineOpenParams sParams = {nullptr};
    if (!RwEngineInit(nullptr, 0, 0) || !RpWorldPluginAttach() || !RwEngineOpen(&sParams) || !RwEngineStart()) {
      return false;
    }
    s_bStarted = true;
  }
  return true;
}

RpLight* FuzzReadLight(RwUInt8* pData, RwUInt32 uSize) {
  RwMemory sMemory = {pData, uSize};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  if (pStream == nullptr) {
    return nullptr;
  }
  RpLight* pLight = RwStreamFindChunk(pStream, rwID_LIGHT, nullptr, nullptr) ? RpLightStreamRead(pStream) : nullptr;
  RwStreamClose(pStream, nullptr);
  return pLight;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  if (!FuzzLightEngineStarted() || pData == nullptr || uSize > (1u << 20)) {
    return 0;
  }
  RpLight* pLight = FuzzReadLight(const_cast<RwUInt8*>(pData), static_cast<RwUInt32>(uSize));
  if (pLight != nullptr) {
    RwMemory sOut = {nullptr, 0};
    RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
    const bool bWritten = pOut != nullptr && RpLightStreamWrite(pLight, pOut) != nullptr;
    if (pOut != nullptr) {
      RwStreamClose(pOut, &sOut);
    }
    if (bWritten) {
      // What was written must read again.
      RpLight* pCopy = FuzzReadLight(sOut.pStart, sOut.uLength);
      if (pCopy == nullptr || RpLightGetType(pCopy) != RpLightGetType(pLight)) {
        __builtin_trap();
      }
      RpLightDestroy(pCopy);
    }
    if (sOut.pStart != nullptr) {
      RwFree(sOut.pStart);
    }
    RpLightDestroy(pLight);
  }
  RwError sError;
  RwErrorGet(&sError);
  return 0;
}
