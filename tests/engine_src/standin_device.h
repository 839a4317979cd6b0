// A small recording stand-in for the device's standard functions, installed in the engine
// instance's table: rasters keep 32-bit RGBA levels in test memory, every call is recorded
// with its arguments, and a few answers can be scripted (formats, level counts, failures).
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/src/rwcore.h"

namespace standin_device {

// Answers the engine's device calls out of test memory, so a test can check what the engine asked
// for without a real device. Install resets one shared State and points the standard function
// table at the Slot instantiations, which hand their slot number to Dispatch. Dispatch records the
// call, lets Failing refuse it, then works on the levels kept per raster. The engine instance must
// exist before Install, and a test scripts its answers through Get after Install, because Install
// wipes them.
constexpr RwUInt32 kNativeBytes = 32;

struct Call {
  RwInt32 iSlot;
  void* pOut;
  void* pInOut;
  RwInt32 iNumber;
};

struct Level {
  RwInt32 iWidth = 0;
  RwInt32 iHeight = 0;
  std::vector<RwRGBA> pixels;
};

struct State {
  std::vector<Call> calls;
  // Keyed by raster address; a raster created without storage has no entry, and lock and set-image
  // answer FALSE for it.
  std::map<const RwRaster*, std::vector<Level>> rasters;
  RwInt32 iMipLevels = 1;         // levels a mip-mapped raster gets
  bool bPowerOfTwo = false;       // formats round sizes down to powers of two
  RwInt32 iFailSlot = -1;         // this slot answers FALSE
  RwInt32 iFailAfter = 0;         // ... after this many successful calls of it
  std::vector<std::string> nativeNames;  // the names native textures read carry, in order
};

inline State& Get() {
  static State s_sState;
  return s_sState;
}

// Doubles p while the next power still fits: 24 gives 1, 2, 4, 8, 16 and stops because 32 is too
// large. Zero and negative input give 1.
inline RwInt32 FloorPowerOfTwo(RwInt32 i) {
  RwInt32 p = 1;
  while (p * 2 <= i) p *= 2;
  return p;
}

// Each call of the scripted slot uses up one pass: with iFailAfter 2 the first two calls go
// through and the third and later ones are refused, until the script is changed.
inline bool Failing(RwInt32 iSlot) {
  State& s = Get();
  if (s.iFailSlot != iSlot) return false;
  if (s.iFailAfter > 0) {
    --s.iFailAfter;
    return false;
  }
  return true;
}

inline RwBool RasterCreate(void*, void* pInOut, RwInt32 iFlags) {
  RwRaster* pRaster = static_cast<RwRaster*>(pInOut);
  pRaster->uType = static_cast<RwUInt8>(iFlags & rwRASTERTYPEMASK);
  pRaster->uFlags = static_cast<RwUInt8>(iFlags & 0xF8);
  pRaster->uFormat = static_cast<RwUInt8>((iFlags >> 8) & 0xFF);
  if (pRaster->iWidth == 0 || pRaster->iHeight == 0) {
    // A raster with an empty side gets no storage, and the caller can see that from the flag.
    pRaster->uFlags |= rwRASTERDONTALLOCATE;
  }
  if (pRaster->uFlags & rwRASTERDONTALLOCATE) {
    return TRUE;
  }
  if (pRaster->iDepth == 0) pRaster->iDepth = 32;
  // uFormat holds bits 8 to 15 of the flags, so it is shifted back up before it meets the mask.
  if (((pRaster->uFormat << 8) & rwRASTERFORMATPIXELFORMATMASK) == 0) {
    pRaster->uFormat |= rwRASTERFORMAT8888 >> 8;  // the default pixel format
  }
  std::vector<Level> levels;
  // The count is not limited by the size: 4 x 2 with four levels gives 4 x 2, 2 x 1, 1 x 1 and 1 x
  // 1.
  const RwInt32 iCount = (iFlags & rwRASTERFORMATMIPMAP) ? Get().iMipLevels : 1;
  RwInt32 w = pRaster->iWidth, h = pRaster->iHeight;
  for (RwInt32 i = 0; i < iCount; ++i) {
    Level l;
    l.iWidth = w;
    l.iHeight = h;
    l.pixels.assign(static_cast<size_t>(w) * h, RwRGBA{0, 0, 0, 0});
    levels.push_back(l);
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
  }
  Get().rasters[pRaster] = levels;
  return TRUE;
}

inline RwBool Dispatch(RwInt32 iSlot, void* pOut, void* pInOut, RwInt32 iNumber) {
  State& s = Get();
  // Recorded before the failure check, so refused calls show up in CountCalls too.
  s.calls.push_back({iSlot, pOut, pInOut, iNumber});
  if (Failing(iSlot)) return FALSE;
  switch (iSlot) {
    case rwSTANDARD_RASTERCREATE:
      return RasterCreate(pOut, pInOut, iNumber);
    case rwSTANDARD_RASTERDESTROY:
      s.rasters.erase(static_cast<RwRaster*>(pInOut));
      return TRUE;
    case rwSTANDARD_RASTERLOCK: {
      RwRaster* pRaster = static_cast<RwRaster*>(pInOut);
      auto it = s.rasters.find(pRaster);
      // The level sits in bits 8 to 15: 0x0201 asks for level 2.
      const RwInt32 iLevel = (iNumber >> 8) & 0xFF;
      if (it == s.rasters.end() || iLevel >= static_cast<RwInt32>(it->second.size())) return FALSE;
      Level& l = it->second[iLevel];
      // While locked, the raster reports the level's size; unlocking puts level 0's size back.
      pRaster->iWidth = l.iWidth;
      pRaster->iHeight = l.iHeight;
      pRaster->iStride = l.iWidth * 4;
      pRaster->pPixels = reinterpret_cast<RwUInt8*>(l.pixels.data());
      *static_cast<RwUInt8**>(pOut) = pRaster->pPixels;
      // Borrowed to remember which level is locked, since rwSTANDARD_RASTERSETIMAGE needs it;
      // unlocking clears it.
      pRaster->iOriginalWidth = iLevel;
      return TRUE;
    }
    case rwSTANDARD_RASTERUNLOCK: {
      RwRaster* pRaster = static_cast<RwRaster*>(pInOut);
      auto it = s.rasters.find(pRaster);
      if (it != s.rasters.end()) {
        pRaster->iWidth = it->second[0].iWidth;
        pRaster->iHeight = it->second[0].iHeight;
      }
      pRaster->pPixels = nullptr;
      pRaster->iOriginalWidth = 0;
      return TRUE;
    }
    case rwSTANDARD_RASTERGETMIPLEVELS: {
      auto it = s.rasters.find(static_cast<RwRaster*>(pInOut));
      *static_cast<RwInt32*>(pOut) = it != s.rasters.end() ? static_cast<RwInt32>(it->second.size()) : s.iMipLevels;
      return TRUE;
    }
    case rwSTANDARD_RASTERSETIMAGE: {
      // Into the locked level (level 0 when not locked); the image is resampled on size.
      RwRaster* pRaster = static_cast<RwRaster*>(pOut);
      const RwImage* pImage = static_cast<const RwImage*>(pInOut);
      auto it = s.rasters.find(pRaster);
      if (it == s.rasters.end()) return FALSE;
      Level& l = it->second[pRaster->pPixels != nullptr ? pRaster->iOriginalWidth : 0];
      // The image must match the level's size exactly; otherwise nothing is copied.
      if (pImage->iWidth != l.iWidth || pImage->iHeight != l.iHeight) return FALSE;
      for (RwInt32 y = 0; y < l.iHeight; ++y)
        for (RwInt32 x = 0; x < l.iWidth; ++x) {
          const RwUInt8* pRow = pImage->pPixels + y * pImage->iStride;
          l.pixels[y * l.iWidth + x] =
              pImage->iDepth == 32 ? reinterpret_cast<const RwRGBA*>(pRow)[x] : pImage->pPalette[pRow[x]];
        }
      return TRUE;
    }
    case rwSTANDARD_IMAGEGETRASTER: {
      RwImage* pImage = static_cast<RwImage*>(pOut);
      const RwRaster* pRaster = static_cast<const RwRaster*>(pInOut);
      // A sub-raster has no pixels of its own here, so they come from its parent's level 0 at the
      // sub-raster's offsets, and the rectangle has to lie inside that level.
      auto it = s.rasters.find(pRaster->pParent);
      if (it == s.rasters.end() || pImage->iDepth != 32) return FALSE;
      const Level& l = it->second[0];
      for (RwInt32 y = 0; y < pImage->iHeight; ++y)
        for (RwInt32 x = 0; x < pImage->iWidth; ++x)
          reinterpret_cast<RwRGBA*>(pImage->pPixels + y * pImage->iStride)[x] =
              l.pixels[(pRaster->iOffsetY + y) * l.iWidth + pRaster->iOffsetX + x];
      return TRUE;
    }
    case rwSTANDARD_IMAGEFINDRASTERFORMAT: {
      RwRaster* pScratch = static_cast<RwRaster*>(pOut);
      const RwImage* pImage = static_cast<const RwImage*>(pInOut);
      // With bPowerOfTwo a 24 x 20 image is given a 16 x 16 raster.
      pScratch->iWidth = s.bPowerOfTwo ? FloorPowerOfTwo(pImage->iWidth) : pImage->iWidth;
      pScratch->iHeight = s.bPowerOfTwo ? FloorPowerOfTwo(pImage->iHeight) : pImage->iHeight;
      pScratch->iDepth = 32;
      pScratch->uType = static_cast<RwUInt8>(iNumber & rwRASTERTYPEMASK);
      pScratch->uFormat = static_cast<RwUInt8>(
          (rwRASTERFORMAT8888 | (iNumber & (rwRASTERFORMATMIPMAP | rwRASTERFORMATAUTOMIPMAP))) >> 8);
      return TRUE;
    }
    case rwSTANDARD_NATIVETEXTUREGETSIZE:
      *static_cast<RwUInt32*>(pOut) = kNativeBytes;
      return TRUE;
    case rwSTANDARD_NATIVETEXTUREWRITE:
      return RwStreamWrite(static_cast<RwStream*>(pOut), static_cast<RwTexture*>(pInOut)->szName, kNativeBytes) !=
             nullptr;
    case rwSTANDARD_NATIVETEXTUREREAD: {
      // The stand-in's native data is the texture's 32-byte name.
      RwChar szName[kNativeBytes];
      // A length under 32 is refused before anything is read from the stream.
      if (iNumber < static_cast<RwInt32>(kNativeBytes) ||
          RwStreamRead(static_cast<RwStream*>(pOut), szName, kNativeBytes) != kNativeBytes) {
        return FALSE;
      }
      // The stream may hold 32 bytes with no terminator among them.
      szName[kNativeBytes - 1] = '\0';
      RwTexture* pTexture = RwTextureCreate(RwRasterCreate(1, 1, 32, rwRASTERTYPETEXTURE));
      RwTextureSetName(pTexture, szName);
      s.nativeNames.push_back(szName);
      *static_cast<RwTexture**>(pInOut) = pTexture;
      return TRUE;
    }
    default:
      return TRUE;  // sub-raster, contexts, clears, renders, show, palettes
  }
}

// A table entry is a plain function pointer without a slot number, so each slot gets its own
// instantiation with the number built in.
template <RwInt32 kSlot>
RwBool Slot(void* pOut, void* pInOut, RwInt32 iNumber) {
  return Dispatch(kSlot, pOut, pInOut, iNumber);
}

template <RwInt32... kSlots>
void InstallSlots(std::integer_sequence<RwInt32, kSlots...>) {
  ((RwEngineInstance->apfnStdFunc[kSlots] = Slot<kSlots>), ...);
}

// Resets the state and installs every slot.
inline void Install() {
  Get() = State();
  InstallSlots(std::make_integer_sequence<RwInt32, rwSTANDARDNUMOFSTANDARD>());
}

inline int CountCalls(RwInt32 iSlot) {
  return static_cast<int>(std::count_if(Get().calls.begin(), Get().calls.end(),
                                        [iSlot](const Call& c) { return c.iSlot == iSlot; }));
}

}  // namespace standin_device
