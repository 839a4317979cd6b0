// Fuzz target: the camera chunk reader over a memory stream holding the input, both from the
// start of the payload and after finding a camera chunk header.

#include <cstddef>
#include <cstdint>

#include "engine/src/rwcore.h"
#include "tests/support/fuzz_engine.h"

namespace {

void ReadOne(const uint8_t* pData, size_t uSize, bool bFindHeader) {
  RwMemory sMemory = {const_cast<RwUInt8*>(pData), static_cast<RwUInt32>(uSize)};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  if (pStream == nullptr) {
    return;
  }
  if (!bFindHeader || RwStreamFindChunk(pStream, rwID_CAMERA, nullptr, nullptr)) {
    if (RwCamera* pCamera = RwCameraStreamRead(pStream)) {
      RwCameraDestroy(pCamera);
    }
  }
  RwStreamClose(pStream, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  if (!FuzzEngineInput(&pData, &uSize)) {
    return 0;
  }
  ReadOne(pData, uSize, false);
  ReadOne(pData, uSize, true);
  FuzzEngineClearError();
  return 0;
}
