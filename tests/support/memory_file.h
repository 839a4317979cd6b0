// One in-memory file served through the engine's file interface, for fuzz targets of readers
// that open files by name: no file is written, so runs side by side never share one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/src/rwcore.h"

namespace memory_file {

struct State {
  const uint8_t* pData = nullptr;
  size_t uSize = 0;
  size_t uPosition = 0;
  bool bOpen = false;
};

inline State& Current() {
  static State s_sState;
  return s_sState;
}

constexpr const char* kName = "memory.input";

inline RwBool Exists(const RwChar* pszName) { return std::strcmp(pszName, kName) == 0; }
inline void* Open(const RwChar* pszName, const RwChar*) {
  if (!Exists(pszName) || Current().bOpen) {
    return nullptr;
  }
  Current().bOpen = true;
  Current().uPosition = 0;
  return &Current();
}
inline int Close(void* pHandle) {
  static_cast<State*>(pHandle)->bOpen = false;
  return 0;
}
inline size_t Read(void* pBuffer, size_t uSize, size_t uCount, void* pHandle) {
  State* p = static_cast<State*>(pHandle);
  if (uSize == 0) {
    return 0;
  }
  const size_t uLeft = p->uSize > p->uPosition ? p->uSize - p->uPosition : 0;
  const size_t uItems = uCount < uLeft / uSize ? uCount : uLeft / uSize;
  if (uItems > 0) {
    std::memcpy(pBuffer, p->pData + p->uPosition, uItems * uSize);
  }
  p->uPosition += uItems * uSize;
  return uItems;
}
inline int Eof(void* pHandle) {
  State* p = static_cast<State*>(pHandle);
  return p->uPosition >= p->uSize;
}
inline int Seek(void* pHandle, long lOffset, int iOrigin) {
  State* p = static_cast<State*>(pHandle);
  const long lBase = iOrigin == 0 ? 0 : (iOrigin == 1 ? static_cast<long>(p->uPosition) : static_cast<long>(p->uSize));
  if (lOffset < -lBase) {
    return -1;
  }
  p->uPosition = static_cast<size_t>(lBase + lOffset);
  return 0;
}
inline long Tell(void* pHandle) { return static_cast<long>(static_cast<State*>(pHandle)->uPosition); }

// Serves the bytes as the file kName until the next call.
inline void Serve(const uint8_t* pData, size_t uSize) {
  Current().pData = pData;
  Current().uSize = uSize;
  RwFileFunctions* pFuncs = &RwEngineInstance->sFileFuncs;
  pFuncs->pfnExists = Exists;
  pFuncs->pfnOpen = Open;
  pFuncs->pfnClose = Close;
  pFuncs->pfnRead = Read;
  pFuncs->pfnEof = Eof;
  pFuncs->pfnSeek = Seek;
  pFuncs->pfnTell = Tell;
}

}  // namespace memory_file
