// Fuzz target: the collision sub-chunk reader over a memory stream, for an owner of 300
// triangles. The input is read once with its whole size as the chunk length and once with
// its first word as the length; whatever is taken is written back and freed.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/plugin/collis/collis.h"
#include "tests/support/fuzz_engine.h"

namespace {

struct FuzzOwner {
  RpWorldSector sSector;
  RpCollisionData* pData;
};

void FuzzRead(const uint8_t* pData, size_t uSize, RwInt32 iLength) {
  FuzzOwner sOwner;
  std::memset(&sOwner, 0, sizeof(sOwner));
  sOwner.sSector.uNumPolygons = 300;
  const RwInt32 iOffset = static_cast<RwInt32>(offsetof(FuzzOwner, pData));
  RwMemory sMemory = {const_cast<RwUInt8*>(pData), static_cast<RwUInt32>(uSize)};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  if (pStream == nullptr) return;
  if (RpCollisionWorldSectorStreamRead(pStream, iLength, &sOwner, iOffset, sizeof(void*)) != nullptr &&
      sOwner.pData != nullptr) {
    RwMemory sOut = {nullptr, 0};
    RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
    if (pOut != nullptr) {
      RpCollisionStreamWrite(pOut, RpCollisionStreamGetSize(&sOwner, iOffset, sizeof(void*)), &sOwner, iOffset,
                             sizeof(void*));
      RwStreamClose(pOut, &sOut);
      if (sOut.pStart != nullptr) RwFree(sOut.pStart);
    }
    RwFree(sOwner.pData);  // data read from a stream are one block
  }
  RwStreamClose(pStream, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  if (!FuzzEngineInput(&pData, &uSize)) return 0;
  FuzzRead(pData, uSize, static_cast<RwInt32>(uSize));
  if (uSize >= 4) {
    RwInt32 iLength;
    std::memcpy(&iLength, pData, 4);
    FuzzRead(pData + 4, uSize - 4, iLength < 0 ? 0 : iLength);
  }
  FuzzEngineClearError();
  return 0;
}
