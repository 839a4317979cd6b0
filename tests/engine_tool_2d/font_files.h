// In-memory files served through the engine's file interface, and a picture format ("tim")
// whose pictures a test describes, for the font reader's tests and its fuzz target.
#pragma once

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"

namespace font_files {

struct Open {
  std::string sData;
  size_t uPosition = 0;
};

inline std::map<std::string, std::string>& Files() {
  static std::map<std::string, std::string> s_m;
  return s_m;
}
// Pictures: name (as the image reader asks for it) -> the picture made on request.
inline std::map<std::string, std::function<RwImage*()>>& Pictures() {
  static std::map<std::string, std::function<RwImage*()>> s_m;
  return s_m;
}
// Every picture name the image reader asked for.
inline std::vector<std::string>& PicturesAsked() {
  static std::vector<std::string> s_a;
  return s_a;
}

inline RwBool Exists(const RwChar* pszName) {
  return Files().count(pszName) != 0 || Pictures().count(pszName) != 0;
}
inline void* OpenFile(const RwChar* pszName, const RwChar*) {
  auto it = Files().find(pszName);
  return it != Files().end() ? new Open{it->second, 0} : nullptr;
}
inline int Close(void* pHandle) {
  delete static_cast<Open*>(pHandle);
  return 0;
}
inline size_t Read(void* pBuffer, size_t uSize, size_t uCount, void* pHandle) {
  Open* p = static_cast<Open*>(pHandle);
  if (uSize == 0) return 0;
  const size_t uItems = std::min(uCount, (p->sData.size() - p->uPosition) / uSize);
  std::memcpy(pBuffer, p->sData.data() + p->uPosition, uItems * uSize);
  p->uPosition += uItems * uSize;
  return uItems;
}
inline int Eof(void* pHandle) {
  Open* p = static_cast<Open*>(pHandle);
  return p->uPosition >= p->sData.size();
}

inline RwImage* ReadPicture(const RwChar* pszName) {
  PicturesAsked().push_back(pszName);
  auto it = Pictures().find(pszName);
  return it != Pictures().end() ? it->second() : nullptr;
}

// A 32-bit picture filled by fnPixel(x, y) -> RwRGBA.
inline RwImage* MakePicture(RwInt32 iWidth, RwInt32 iHeight, const std::function<RwRGBA(RwInt32, RwInt32)>& fnPixel) {
  RwImage* pImage = RwImageCreate(iWidth, iHeight, 32);
  if (pImage == nullptr || RwImageAllocatePixels(pImage) == nullptr) return nullptr;
  for (RwInt32 y = 0; y < iHeight; ++y) {
    RwRGBA* pRow = reinterpret_cast<RwRGBA*>(pImage->pPixels + static_cast<size_t>(y) * pImage->iStride);
    for (RwInt32 x = 0; x < iWidth; ++x) pRow[x] = fnPixel(x, y);
  }
  return pImage;
}

// Serves Files() and Pictures() through the live engine instance.
inline bool Install() {
  RwFileFunctions* pFuncs = &RwEngineInstance->sFileFuncs;
  pFuncs->pfnExists = Exists;
  pFuncs->pfnOpen = OpenFile;
  pFuncs->pfnClose = Close;
  pFuncs->pfnRead = Read;
  pFuncs->pfnEof = Eof;
  return RwImageRegisterImageFormat("tim", ReadPicture, nullptr) != FALSE;
}

inline void Clear() {
  Files().clear();
  Pictures().clear();
  PicturesAsked().clear();
}

}  // namespace font_files
