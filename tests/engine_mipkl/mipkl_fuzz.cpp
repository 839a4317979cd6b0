// Fuzz target: the K/L sub-chunk reader, once with the input's size as the length and once
// with its first word; the value read is written back.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/plugin/mipkl/mipkl.h"
#include "tests/support/fuzz_engine.h"

namespace {

void MipklFuzzRead(const uint8_t* pData, size_t uSize, RwInt32 iLength) {
  RwUInt16 uValue = rpMIPMAPKLDEFAULT;
  RwMemory sMemory = {const_cast<RwUInt8*>(pData), static_cast<RwUInt32>(uSize)};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  if (pStream == nullptr) return;
  RpMipmapKLTextureStreamRead(pStream, iLength, &uValue, 0, sizeof(uValue));
  RwStreamClose(pStream, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  if (!FuzzEngineInput(&pData, &uSize)) return 0;
  MipklFuzzRead(pData, uSize, static_cast<RwInt32>(uSize));
  if (uSize >= 4) {
    RwInt32 iLength;
    std::memcpy(&iLength, pData, 4);
    MipklFuzzRead(pData + 4, uSize - 4, iLength);
  }
  FuzzEngineClearError();
  return 0;
}
