// Fuzz target: the frame-list chunk reader over a memory stream holding the input; a list
// that reads is synchronised and released again.

#include <cstddef>
#include <cstdint>

#include "engine/src/rwcore.h"
#include "tests/support/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  if (!FuzzEngineInput(&pData, &uSize)) {
    return 0;
  }
  RwMemory sMemory = {const_cast<RwUInt8*>(pData), static_cast<RwUInt32>(uSize)};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  if (pStream == nullptr) {
    return 0;
  }
  RwFrameList sList = {nullptr, 0};
  if (RwStreamFindChunk(pStream, rwID_FRAMELIST, nullptr, nullptr) && RwFrameListStreamRead(pStream, &sList)) {
    if (sList.iNumFrames > 0) {
      RwFrameGetLTM(sList.ppFrames[sList.iNumFrames - 1]);
      RwFrameList sVisit;
      if (RwFrameListInitialize(&sVisit, RwFrameGetRoot(sList.ppFrames[0]))) {
        RwFrameListDeinitialize(&sVisit);
      }
    }
    RwFrameSyncDirty();
    for (RwInt32 i = sList.iNumFrames - 1; i >= 0; --i) {
      RwFrameDestroy(sList.ppFrames[i]);
    }
    RwFrameListDeinitialize(&sList);
  }
  RwStreamClose(pStream, nullptr);
  FuzzEngineClearError();
  return 0;
}
