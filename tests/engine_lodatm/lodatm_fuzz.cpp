// Fuzz target: the level-of-detail sub-chunk reader onto a fresh atomic, once with the
// input's size as the length and once with its first word; what is read is written back.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/plugin/lodatm/lodatm.h"
#include "tests/support/fuzz_engine.h"

namespace {

// Engine start-up runs once per process. s_bTried is set before the attempt, so a failed start is
// not repeated and each later input gets the same false. The plugins attach between RwEngineInit
// and RwEngineOpen, because their registration has to be finished before the engine opens.
bool LodFuzzStarted() {
  static bool s_bStarted = false;
  static bool s_bTried = false;
  if (!s_bTried) {
    s_bTried = true;
    RwEngineOpenParams sParams = {nullptr};
    s_bStarted = RwEngineInit(nullptr, 0, 0) && RpWorldPluginAttach() && RpLODAtomicPluginAttach() &&
                 RwEngineOpen(&sParams) && RwEngineStart();
  }
  return s_bStarted;
}

// iLength is the length the reader is told and uSize the bytes the stream really holds; the two
// may disagree, and iLength may be negative.
void LodFuzzRead(const uint8_t* pData, size_t uSize, RwInt32 iLength) {
  RpAtomic* pAtomic = RpAtomicCreate();
  if (pAtomic == nullptr) return;
  const RwInt32 iOffset = RpAtomicGetPluginOffset(rwID_LODATMPLUGIN);
  RwMemory sMemory = {const_cast<RwUInt8*>(pData), static_cast<RwUInt32>(uSize)};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  if (pStream != nullptr) {
    if (RpLODAtomicStreamRead(pStream, iLength, pAtomic, iOffset, sizeof(void*)) != nullptr) {
      // The memory stream allocates its own buffer, and closing it with &sOut hands that buffer
      // over, to be released here with RwFree.
      RwMemory sOut = {nullptr, 0};
      RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
      if (pOut != nullptr) {
        RpLODAtomicStreamWrite(pOut, RpLODAtomicStreamGetSize(pAtomic, iOffset, sizeof(void*)), pAtomic, iOffset,
                               sizeof(void*));
        RwStreamClose(pOut, &sOut);
        if (sOut.pStart != nullptr) RwFree(sOut.pStart);
      }
    }
    RwStreamClose(pStream, nullptr);
  }
  RpAtomicDestroy(pAtomic);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  static const uint8_t kEmpty[1] = {0};
  if (!LodFuzzStarted() || uSize > (1u << 20)) return 0;
  // A null input is swapped for a real address with a size of zero.
  if (pData == nullptr) {
    pData = kEmpty;
    uSize = 0;
  }
  LodFuzzRead(pData, uSize, static_cast<RwInt32>(uSize));
  if (uSize >= 4) {
    RwInt32 iLength;
    // Copied rather than cast, since the input need not be aligned. On a little-endian machine the
    // bytes 10 00 00 00 claim 16 bytes, however many follow.
    std::memcpy(&iLength, pData, 4);
    LodFuzzRead(pData + 4, uSize - 4, iLength);
  }
  FuzzEngineClearError();
  return 0;
}
