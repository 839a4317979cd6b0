// What the engine readers' fuzz targets share: one started engine for the whole run, and
// the input normalised (an empty input may come as NULL; huge ones are skipped).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "engine/src/rwcore.h"

// TRUE once the engine has started; the first call starts it (no resource arena).
inline bool FuzzEngineStarted() {
  static bool s_bStarted = false;
  if (!s_bStarted) {
    RwEngineOpenParams sParams = {nullptr};
    s_bStarted = RwEngineInit(nullptr, 0, 0) && RwEngineOpen(&sParams) && RwEngineStart();
  }
  return s_bStarted;
}

// FALSE when the input is not to be run; otherwise points an empty input at a real byte.
inline bool FuzzEngineInput(const uint8_t** ppData, size_t* puSize) {
  static const uint8_t kEmpty[1] = {0};
  if (!FuzzEngineStarted() || *puSize > (1u << 20)) {
    return false;
  }
  if (*ppData == nullptr) {
    *ppData = kEmpty;
    *puSize = 0;
  }
  return true;
}

// Clears the error a failed read left pending, so the next input starts clean.
inline void FuzzEngineClearError() {
  RwError sError;
  RwErrorGet(&sError);
}

// Runs pfnRead over the input as a memory stream twice: from the start of a chunk's payload,
// and after finding a chunk header of uType; then clears the pending error.
template <typename ReadFn>
inline int FuzzChunkReader(const uint8_t* pData, size_t uSize, RwUInt32 uType, ReadFn pfnRead) {
  if (!FuzzEngineInput(&pData, &uSize)) {
    return 0;
  }
  for (bool bFindHeader : {false, true}) {
    RwMemory sMemory = {const_cast<RwUInt8*>(pData), static_cast<RwUInt32>(uSize)};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
    if (pStream == nullptr) {
      continue;
    }
    if (!bFindHeader || RwStreamFindChunk(pStream, uType, nullptr, nullptr)) {
      pfnRead(pStream);
    }
    RwStreamClose(pStream, nullptr);
  }
  FuzzEngineClearError();
  return 0;
}
