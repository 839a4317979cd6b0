// Fuzz target: the clump reader (with the geometry, material, light and camera chunks inside
// it) and the geometry reader on its own, over a memory stream; a clump read is written back
// and the copy must read again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/world/world.h"
#include "platform/device/device.h"

namespace {

bool ClumpFuzzEngineStarted() {
  static const bool s_bStarted = [] {
    setenv(kPlatDeviceEnvSelect, "null", 1);
    RwEngineOpenParams sParams = {nullptr};
    return RwEngineInit(nullptr, 0, 0) && RpWorldPluginAttach() && RwEngineOpen(&sParams) && RwEngineStart();
  }();
  return s_bStarted;
}

RpClump* ClumpFuzzRead(RwUInt8* pData, RwUInt32 uSize) {
  RwMemory sMemory = {pData, uSize};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  if (pStream == nullptr) {
    return nullptr;
  }
  RpClump* pClump = RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr) ? RpClumpStreamRead(pStream) : nullptr;
  RwStreamClose(pStream, nullptr);
  return pClump;
}

void ClumpFuzzReadGeometry(RwUInt8* pData, RwUInt32 uSize) {
  RwMemory sMemory = {pData, uSize};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  if (pStream == nullptr) {
    return;
  }
  if (RwStreamFindChunk(pStream, rwID_GEOMETRY, nullptr, nullptr)) {
    if (RpGeometry* pGeometry = RpGeometryStreamRead(pStream)) {
      RpGeometryDestroy(pGeometry);
    }
  }
  RwStreamClose(pStream, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  // A harness whose engine cannot start would pass every input untested.
  if (!ClumpFuzzEngineStarted()) {
    std::abort();
  }
  if (pData == nullptr || uSize > (1u << 20)) {
    return 0;
  }
  auto* pBytes = const_cast<RwUInt8*>(pData);
  ClumpFuzzReadGeometry(pBytes, static_cast<RwUInt32>(uSize));
  if (RpClump* pClump = ClumpFuzzRead(pBytes, static_cast<RwUInt32>(uSize))) {
    RwMemory sOut = {nullptr, 0};
    RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
    const bool bWritten = pOut != nullptr && RpClumpStreamWrite(pClump, pOut) != nullptr;
    if (pOut != nullptr) {
      RwStreamClose(pOut, &sOut);
    }
    if (bWritten) {
      RpClump* pCopy = ClumpFuzzRead(sOut.pStart, sOut.uLength);
      if (pCopy == nullptr) {
        std::abort();
      }
      RpClumpDestroy(pCopy);
    }
    RwFree(sOut.pStart);
    RpClumpDestroy(pClump);
  }
  RwError sError;
  RwErrorGet(&sError);
  return 0;
}
