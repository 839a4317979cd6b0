// Fuzz target: the world reader (world struct, material list, plane and atomic sectors and
// their extension data, native sector data drawn into null-device buffers among them) over a
// memory stream; a world read is written back and the copy must read again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/world/world.h"
#include "platform/device/device.h"

namespace {

bool WorldFuzzEngineStarted() {
  static const bool s_bStarted = [] {
    setenv(kPlatDeviceEnvSelect, "null", 1);
    RwEngineOpenParams sParams = {nullptr};
    return RwEngineInit(nullptr, 0, 0) && RpWorldPluginAttach() && RwEngineOpen(&sParams) && RwEngineStart();
  }();
  return s_bStarted;
}

RpWorld* WorldFuzzRead(RwUInt8* pData, RwUInt32 uSize) {
  RwMemory sMemory = {pData, uSize};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  if (pStream == nullptr) {
    return nullptr;
  }
  RpWorld* pWorld = RwStreamFindChunk(pStream, rwID_WORLD, nullptr, nullptr) ? RpWorldStreamRead(pStream) : nullptr;
  RwStreamClose(pStream, nullptr);
  return pWorld;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  // A harness whose engine cannot start would pass every input untested.
  if (!WorldFuzzEngineStarted()) {
    std::abort();
  }
  if (pData == nullptr || uSize > (1u << 20)) {
    return 0;
  }
  if (RpWorld* pWorld = WorldFuzzRead(const_cast<RwUInt8*>(pData), static_cast<RwUInt32>(uSize))) {
    RwMemory sOut = {nullptr, 0};
    RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
    const bool bWritten = pOut != nullptr && RpWorldStreamWrite(pWorld, pOut) != nullptr;
    if (pOut != nullptr) {
      RwStreamClose(pOut, &sOut);
    }
    if (bWritten) {
      RpWorld* pCopy = WorldFuzzRead(sOut.pStart, sOut.uLength);
      if (pCopy == nullptr) {
        std::abort();
      }
      RpWorldDestroy(pCopy);
    }
    RwFree(sOut.pStart);
    RpWorldDestroy(pWorld);
  }
  RwError sError;
  RwErrorGet(&sError);
  return 0;
}
