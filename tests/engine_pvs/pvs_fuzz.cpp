// Fuzz target: the world and sector sub-chunk readers onto a one-sector world, once with the
// input's size as the length and once with its first word; what is read is written back.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/plugin/pvs/pvs.h"
#include "tests/support/fuzz_engine.h"

// Feeds fuzz input to the PVS world and sector stream readers and writes back whatever they
// accept. The engine is started once per process, while each pass builds and destroys its own
// small world. Within a pass the world reader runs before the sector reader, both over the same
// bytes. An input of four bytes or more gets a second pass, with its first word as the claimed
// length.
RxPipeline* RpWorldSectorGetDefaultPipeline(void) { return nullptr; }

namespace {

bool PvsFuzzStarted() {
  static bool s_bStarted = false;
  static bool s_bTried = false;
  // Remembers the attempt as well as its result, so a failed start is not repeated for every
  // input.
  if (!s_bTried) {
    s_bTried = true;
    RwEngineOpenParams sParams = {nullptr};
    // The order matters: plugins attach after init and before open.
    s_bStarted = RwEngineInit(nullptr, 0, 0) && RpWorldPluginAttach() && RpPVSPluginAttach() &&
                 RwEngineOpen(&sParams) && RwEngineStart();
  }
  return s_bStarted;
}

template <typename ReadFn, typename WriteFn, typename SizeFn>
void PvsFuzzRead(const uint8_t* pData, size_t uSize, RwInt32 iLength, void* pObject, RwInt32 iOffset, ReadFn pfnRead,
                 WriteFn pfnWrite, SizeFn pfnSize) {
  RwMemory sMemory = {const_cast<RwUInt8*>(pData), static_cast<RwUInt32>(uSize)};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  if (pStream == nullptr) return;
  if (pfnRead(pStream, iLength, pObject, iOffset, 0) != nullptr) {
    RwMemory sOut = {nullptr, 0};
    RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
    if (pOut != nullptr) {
      // The size comes from the object just read, not from the claimed length.
      pfnWrite(pOut, pfnSize(pObject, iOffset, 0), pObject, iOffset, 0);
      RwStreamClose(pOut, &sOut);
      // The closed stream leaves its buffer to the caller.
      if (sOut.pStart != nullptr) RwFree(sOut.pStart);
    }
  }
  RwStreamClose(pStream, nullptr);
}

void PvsFuzzBoth(const uint8_t* pData, size_t uSize, RwInt32 iLength) {
  RwBBox sBox = {{8, 4, 2}, {0, 0, 0}};
  RpWorld* pWorld = RpWorldCreate(&sBox);
  if (pWorld == nullptr) return;
  PvsFuzzRead(pData, uSize, iLength, pWorld, RpWorldGetPluginOffset(rwID_PVSPLUGIN), RpPVSWorldStreamRead,
              RpPVSWorldStreamWrite, RpPVSWorldStreamGetSize);
  PvsFuzzRead(pData, uSize, iLength, pWorld->pRootSector, RpWorldSectorGetPluginOffset(rwID_PVSPLUGIN),
              RpPVSSectorStreamRead, RpPVSSectorStreamWrite, RpPVSSectorStreamGetSize);
  RpWorldDestroy(pWorld);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  static const uint8_t kEmpty[1] = {0};
  if (!PvsFuzzStarted() || uSize > (1u << 20)) return 0;
  // Gives the readers a valid address even when there are no bytes.
  if (pData == nullptr) {
    pData = kEmpty;
    uSize = 0;
  }
  PvsFuzzBoth(pData, uSize, static_cast<RwInt32>(uSize));
  if (uSize >= 4) {
    // May be negative or larger than the remaining data.
    RwInt32 iLength;
    std::memcpy(&iLength, pData, 4);
    PvsFuzzBoth(pData + 4, uSize - 4, iLength);
  }
  FuzzEngineClearError();
  return 0;
}
