// Fuzz target: the morph sub-chunk reader over a memory stream, on a geometry of the running
// engine; whatever is taken is written back.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/plugin/morph/morph.h"
#include "tests/support/fuzz_engine.h"

namespace {

// The extension on the stack is passed as the object itself with offset 0, so the callbacks find
// it at the very address they are given.
void MorphFuzzRead(const uint8_t* pData, size_t uSize, RwInt32 iLength) {
  RpMorphGeometryExtension sExt;
  sExt.interpolationCount = 0;
  // Must start as null, since the release at the end tells by it whether a read left an array.
  sExt.interpolations = nullptr;
  sExt.endCallBack = RpMorphDefaultEndCallBack;
  RwMemory sMemory = {const_cast<RwUInt8*>(pData), static_cast<RwUInt32>(uSize)};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  if (pStream == nullptr) return;
  if (RpMorphGeometryStreamRead(pStream, iLength, &sExt, 0, sizeof(sExt)) != nullptr) {
    RwMemory sOut = {nullptr, 0};
    RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
    if (pOut != nullptr) {
      RpMorphGeometryStreamWrite(pOut, RpMorphGeometryStreamGetSize(&sExt, 0, sizeof(sExt)), &sExt, 0, sizeof(sExt));
      RwStreamClose(pOut, &sOut);
      if (sOut.pStart != nullptr) RwFree(sOut.pStart);
    }
  }
  // No geometry owns this extension, so the array is released here by hand.
  if (sExt.interpolations != nullptr) RwFree(sExt.interpolations);
  RwStreamClose(pStream, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  if (!FuzzEngineInput(&pData, &uSize)) return 0;
  MorphFuzzRead(pData, uSize, static_cast<RwInt32>(uSize));
  // The first word becomes the claimed length and may disagree with the data: FF FF FF FF gives
  // -1, whatever follows.
  if (uSize >= 4) {
    RwInt32 iLength;
    std::memcpy(&iLength, pData, 4);
    MorphFuzzRead(pData + 4, uSize - 4, iLength);
  }
  FuzzEngineClearError();
  return 0;
}
