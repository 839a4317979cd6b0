// Textures and texture dictionaries, and the default way a texture is built from image
// files: masks, resampling to what the device accepts, palettes and mip levels.

#include <cstring>
#include <initializer_list>

#include "engine/driver/common/common.h"
#include "engine/os/os.h"
#include "engine/src/rwcore.h"

namespace {

// Upper bound on the levels handled for one raster. It sizes the local image arrays, so level
// counts are clamped to it before any loop, and it limits mip name suffixes to one hex digit,
// levels 1 to 15.
constexpr RwInt32 kMaxMipLevels = 16;
constexpr RwInt32 kTextureNotFound = 0x16;

// Per-engine state of the texture module, stored inside the engine instance at the offset handed
// to RwTextureModuleOpen. It holds the pools, the list of live dictionaries, the current
// dictionary, the mipmapping switches and the replaceable callbacks. RwTextureModuleOpen clears
// it, so settings made before an open do not survive it.
struct TextureModuleBlock {
  RwLinkList sDictionaries;
  RwFreeList* pTextureFreeList;
  RwFreeList* pDictionaryFreeList;
  // Where RwTextureRead looks first and files what it reads. Null is a valid state: the search
  // then covers every dictionary and a newly read texture joins none.
  RwTexDictionary* pCurrent;
  RwTextureCallBackRead pfnRead;
  RwInt32 bMipmapping;
  // Has an effect on ReadTexture only while bMipmapping is also set.
  RwInt32 bAutoMipmapping;
  void* pScratch;  // nothing fills it; freed at close when set
  RwUInt16 uScratchLength;
  RwTextureCallBackMipmapGeneration pfnGenerate;
  RwTextureCallBackMipmapName pfnName;
  RwTexDictionary* pDefault;  // made at open, destroyed at close if it still exists
};
// The engine sets aside a fixed number of bytes for this block, so a field that pushes it past
// that size would overlap whatever follows it in the instance. The build stops instead.
static_assert(sizeof(TextureModuleBlock) <= rwTEXTUREMODULEBLOCKSIZE, "texture block outgrew its registration");

// The registries outlive any one engine open. Plugins extend iSizeOfStruct here, and the free
// lists take their entry size from it at open, so plugins have to be registered before then.
RwPluginRegistry s_sTextureRegistry = RW_PLUGINREGISTRY_INIT(sizeof(RwTexture));
RwPluginRegistry s_sDictionaryRegistry = RW_PLUGINREGISTRY_INIT(sizeof(RwTexDictionary));
// Stays at -1 until the first open, so TextureBlock() gives a usable block only once
// RwTextureModuleOpen has stored the real offset.
RwInt32 s_iTextureModuleOffset = -1;
// RwTextureCreate, RwTexDictionaryCreate and RwTextureRead return null while this is zero. The
// other functions that reach the module block do not check it and rely on the module being open.
RwInt32 s_iTextureModuleOpenCount = 0;
// Pool sizes read once by RwTextureModuleOpen. Changing them later affects the next open, not the
// pools already made.
RwInt32 s_iTextureBlockSize = 128;
RwInt32 s_iTextureBlocksToPrealloc = 1;
RwInt32 s_iDictionaryBlockSize = 5;
RwInt32 s_iDictionaryBlocksToPrealloc = 1;

TextureModuleBlock* TextureBlock() {
  return static_cast<TextureModuleBlock*>(RwEngineGetModuleBlock(s_iTextureModuleOffset));
}

// Copies with a bound of uSize bytes; a longer source records 0x8000001E and is cut.
void CopyBounded(RwChar* pszDst, const RwChar* pszSrc, size_t uSize) {
  // A null source counts as an empty string, so the destination still ends up terminated.
  const size_t uLength = pszSrc != nullptr ? std::strlen(pszSrc) : 0;
  if (uLength >= uSize) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_STRINGTRUNCATION));
  }
  // Keeps one byte for the terminator, so uSize must be at least 1. With uSize 32, a source of 31
  // characters is copied whole, while one of 32 raises the error and keeps its first 31.
  const size_t uKept = uLength < uSize ? uLength : uSize - 1;
  if (uKept > 0) {
    std::memcpy(pszDst, pszSrc, uKept);
  }
  pszDst[uKept] = '\0';
}

// Appends "m" and the level as one hex digit to both names: level 3 turns "brick" into "brickm3"
// and level 10 into "brickma". Level 0 uses the plain name. It has to run before a file extension
// is added, which is why ReadImageForRaster appends that afterwards.
RwBool DefaultMipmapName(RwChar* pszName, RwChar* pszMaskName, RwUInt8 uLevel, RwInt32 iFormat) {
  static const RwChar kHex[] = "0123456789abcdef";
  if (uLevel == 0 || uLevel >= kMaxMipLevels) {
    return TRUE;
  }
  const RwChar szSuffix[3] = {'m', kHex[uLevel], '\0'};
  for (RwChar* psz : {pszName, pszMaskName}) {
    // An empty mask name means no mask and must stay empty, since a bare suffix would look like a
    // file to read. A name without room for two more characters and the terminator is left as it
    // is.
    if (psz != nullptr && psz[0] != '\0' && std::strlen(psz) + 2 < rwTEXTUREFILENAMELENGTH) {
      std::strcat(psz, szSuffix);
    }
  }
  return TRUE;
}

// Null slots are skipped and freed ones cleared, so callers can pass a partly filled array after a
// failure, and a second call on the same array does nothing.
void DestroyImages(RwImage** apImages, RwInt32 iCount) {
  for (RwInt32 i = 0; i < iCount; ++i) {
    if (apImages[i] != nullptr) {
      RwImageDestroy(apImages[i]);
      apImages[i] = nullptr;
    }
  }
}

// Rewrites every image as indices into one palette of 1 << iDepth colours found over all of
// them. The images are replaced; FALSE (images unchanged) when memory runs out.
RwBool QuantiseImages(RwImage** apImages, RwInt32 iCount, RwInt32 iDepth) {
  // Works in two passes: the colours of every image are collected first, then each image is
  // matched against the one resulting palette. This is what lets mip levels of a single raster
  // share a palette. iCount may not exceed kMaxMipLevels, the size of apNew.
  RwPalQuant sQuant;
  if (!RwPalQuantInit(&sQuant)) {
    return FALSE;
  }
  for (RwInt32 i = 0; i < iCount; ++i) {
    RwPalQuantAddImage(&sQuant, apImages[i], 1.0f);
  }
  RwRGBA asPalette[256];
  std::memset(asPalette, 0, sizeof(asPalette));
  // Asks for 16 colours at depth 4 and 256 at depth 8. The array is cleared beforehand so that
  // entries the quantiser leaves unset are zero when copied.
  RwPalQuantResolvePalette(asPalette, 1 << iDepth, &sQuant);
  RwImage* apNew[kMaxMipLevels] = {};
  RwBool bMade = TRUE;
  for (RwInt32 i = 0; i < iCount && bMade; ++i) {
    apNew[i] = RwImageCreate(apImages[i]->iWidth, apImages[i]->iHeight, iDepth);
    bMade = apNew[i] != nullptr && RwImageAllocatePixels(apNew[i]) != nullptr;
    if (bMade) {
      RwPalQuantMatchImage(apNew[i]->pPixels, apNew[i]->iStride, iDepth, FALSE, &sQuant, apImages[i]);
      // Four bytes per entry: 4 << 4 is 64 bytes for 16 colours, 4 << 8 is 1024 bytes for 256.
      std::memcpy(apNew[i]->pPalette, asPalette, static_cast<size_t>(4) << iDepth);
      // Carries over the mark that gamma has been applied. Without it the callers, which test this
      // flag, would correct the colours a second time.
      apNew[i]->iFlags |= apImages[i]->iFlags & rwIMAGEGAMMARASTER;
    }
  }
  // Released before the result is checked, so that the failure path and the success path both give
  // up the quantiser's memory.
  RwPalQuantTerm(&sQuant);
  if (!bMade) {
    DestroyImages(apNew, iCount);
    return FALSE;
  }
  // The originals are replaced only once every new image exists. That ordering is what keeps the
  // caller's array untouched on failure.
  for (RwInt32 i = 0; i < iCount; ++i) {
    RwImageDestroy(apImages[i]);
    apImages[i] = apNew[i];
  }
  return TRUE;
}

// Gives all the images one palette of the raster's palette depth: the one they already
// share, or one quantised over all of them.
RwBool SharePalette(RwImage** apImages, RwInt32 iCount, RwInt32 iRasterFormat) {
  const RwInt32 iDepth = (iRasterFormat & rwRASTERFORMATPAL4) ? 4 : 8;
  RwBool bShared = TRUE;
  for (RwInt32 i = 0; i < iCount && bShared; ++i) {
    const RwImage* p = apImages[i];
    bShared = (p->iDepth == 4 || p->iDepth == 8) && p->iDepth <= iDepth &&
              std::memcmp(p->pPalette, apImages[0]->pPalette, static_cast<size_t>(4) << apImages[0]->iDepth) == 0 &&
              p->iDepth == apImages[0]->iDepth;
  }
  // Also taken for images without a palette, and for 8-bit images when the raster holds only 16
  // colours.
  if (!bShared) {
    return QuantiseImages(apImages, iCount, iDepth);
  }
  // Nothing to convert when the shared palette already has the raster's depth, so the images are
  // kept as they are.
  if (apImages[0]->iDepth == iDepth) {
    return TRUE;
  }
  // 4-bit images for an 8-bit raster: the same indices with the palette widened.
  for (RwInt32 i = 0; i < iCount; ++i) {
    RwImage* pWide = RwImageCreate(apImages[i]->iWidth, apImages[i]->iHeight, 8);
    if (pWide == nullptr || RwImageAllocatePixels(pWide) == nullptr) {
      // Images before this one have already been replaced by their wide versions. Each slot still
      // holds a valid image, so the caller can free the array in the usual way.
      if (pWide != nullptr) RwImageDestroy(pWide);
      return FALSE;
    }
    // The 4-bit indices reach only the first 16 entries; the other 240 are zeroed so the palette
    // has defined contents throughout.
    std::memset(pWide->pPalette, 0, 256 * sizeof(RwRGBA));
    std::memcpy(pWide->pPalette, apImages[i]->pPalette, 16 * sizeof(RwRGBA));
    RwImageCopy(pWide, apImages[i]);
    RwImageDestroy(apImages[i]);
    apImages[i] = pWide;
  }
  return TRUE;
}

// Reads the image of one raster level: the names get the extension under which the file
// exists; with *piWidth or *piHeight 0 the device picks the raster's size and format; an
// image of another size is resampled (and quantised back when it was palettised).
RwImage* ReadImageForRaster(RwChar* pszName, RwChar* pszMaskName, RwInt32* piWidth, RwInt32* piHeight,
                            RwInt32* piDepth, RwInt32* piFormat) {
  for (RwChar* psz : {pszName, pszMaskName}) {
    if (psz[0] == '\0') {
      continue;
    }
    // Changes the caller's buffer in place: if "brick" is found with ".png", the buffer becomes
    // "brick.png". When no extension is found, or the result would not fit with its terminator,
    // the name goes on to the reader unchanged.
    const RwChar* pszExtension = RwImageFindFileExtension(psz);
    if (pszExtension != nullptr && std::strlen(psz) + std::strlen(pszExtension) < rwTEXTUREFILENAMELENGTH) {
      std::strcat(psz, pszExtension);
    }
  }
  RwImage* pImage = RwImageReadWithMask(pszName, pszMaskName[0] != '\0' ? pszMaskName : nullptr);
  if (pImage == nullptr) {
    return nullptr;
  }
  // A zero size marks level 0, where the image decides what the raster will be. Here *piFormat
  // goes in as the wanted flags and comes back as the format chosen. Later mip levels pass the
  // real level size and skip this step.
  if (*piWidth == 0 || *piHeight == 0) {
    RwInt32 iFormat = 0;
    if (RwImageFindRasterFormat(pImage, *piFormat, piWidth, piHeight, piDepth, &iFormat) == nullptr) {
      RwErrorRaise(0, RwErrorMakeCode(E_RW_INVIMAGEFORMAT));
      RwImageDestroy(pImage);
      return nullptr;
    }
    *piFormat = iFormat;
  }
  if (pImage->iWidth == *piWidth && pImage->iHeight == *piHeight) {
    return pImage;
  }
  // Remembered now because the source image is destroyed before the depth is needed. It tells
  // whether the resampled image has to go back to 4 or 8 bits.
  const RwInt32 iOriginalDepth = pImage->iDepth;
  RwImage* pResampled = RwImageCreateResample(pImage, *piWidth, *piHeight);
  RwImageDestroy(pImage);
  if (pResampled == nullptr) {
    return nullptr;
  }
  if ((iOriginalDepth == 4 || iOriginalDepth == 8) && !QuantiseImages(&pResampled, 1, iOriginalDepth)) {
    RwImageDestroy(pResampled);
    return nullptr;
  }
  return pResampled;
}

// Palette, gamma and the write of one image into the raster (at its current lock).
RwBool WriteLevel0(RwRaster* pRaster, RwImage** ppImage) {
  // The steps depend on their order: palette conversion may replace *ppImage, so gamma and the
  // raster write must use the pointer as it stands afterwards. The image still belongs to the
  // caller, whether this succeeds or fails.
  const RwInt32 iFormat = RwRasterGetFormat(pRaster);
  if ((iFormat & (rwRASTERFORMATPAL8 | rwRASTERFORMATPAL4)) && !SharePalette(ppImage, 1, iFormat)) {
    return FALSE;
  }
  if (((*ppImage)->iFlags & rwIMAGEGAMMARASTER) == 0) {
    RwImageGammaCorrect(*ppImage);
  }
  return RwRasterSetFromImage(pRaster, *ppImage) != nullptr;
}

// Takes over the raster: on failure it is destroyed here, so callers just return the result and
// must not free the raster themselves.
RwTexture* MakeTexture(RwRaster* pRaster, const RwChar* pszName, const RwChar* pszMaskName) {
  RwTexture* pTexture = RwTextureCreate(pRaster);
  if (pTexture == nullptr) {
    RwRasterDestroy(pRaster);
    return nullptr;
  }
  // The caller's plain name is stored, without level suffix or extension, because
  // RwTexDictionaryFindNamedTexture compares against that text on later reads.
  RwTextureSetName(pTexture, pszName);
  RwTextureSetMaskName(pTexture, pszMaskName != nullptr ? pszMaskName : "");
  return pTexture;
}

// Names of one level built from the caller's text.
void LevelNames(const RwChar* pszName, const RwChar* pszMaskName, RwUInt8 uLevel, RwInt32 iFormat,
                RwChar* pszNameOut, RwChar* pszMaskOut) {
  CopyBounded(pszNameOut, pszName, rwTEXTUREFILENAMELENGTH);
  CopyBounded(pszMaskOut, pszMaskName, rwTEXTUREFILENAMELENGTH);
  // Called without a null check, so the name callback must be set whenever textures are read. Its
  // return value is not used.
  TextureBlock()->pfnName(pszNameOut, pszMaskOut, uLevel, iFormat);
}

// The read callback installed at open. It reads level 0, lets the device choose size and format
// from that image, creates the raster and then takes one of two paths: a single write when there
// are no separate levels to fill, or one file per mip level. Images live in apImages until the
// pixels are in the raster, and every failure after creation frees both images and raster.
RwTexture* ReadTexture(const RwChar* pszName, const RwChar* pszMaskName) {
  const TextureModuleBlock* pBlock = TextureBlock();
  RwInt32 iFlags = rwRASTERTYPETEXTURE;
  // The automatic flag is requested only together with mipmapping. RwTextureStreamRead sets these
  // two switches temporarily to steer this function for a single texture.
  if (pBlock->bMipmapping) {
    iFlags |= rwRASTERFORMATMIPMAP | (pBlock->bAutoMipmapping ? rwRASTERFORMATAUTOMIPMAP : 0);
  }
  RwChar szName[rwTEXTUREFILENAMELENGTH];
  RwChar szMask[rwTEXTUREFILENAMELENGTH];
  LevelNames(pszName, pszMaskName, 0, iFlags, szName, szMask);
  RwInt32 iWidth = 0, iHeight = 0, iDepth = 0, iFormat = iFlags;
  RwImage* apImages[kMaxMipLevels] = {};
  apImages[0] = ReadImageForRaster(szName, szMask, &iWidth, &iHeight, &iDepth, &iFormat);
  if (apImages[0] == nullptr) {
    return nullptr;
  }
  // Size, depth and format are by now those picked by RwImageFindRasterFormat, not the initial
  // zeros and flags.
  RwRaster* pRaster = RwRasterCreate(iWidth, iHeight, iDepth, iFormat);
  if (pRaster == nullptr) {
    RwImageDestroy(apImages[0]);
    return nullptr;
  }
  // The format is read back from the raster, because the decision below depends on what was really
  // created rather than on what was asked for.
  const RwInt32 iRasterFormat = RwRasterGetFormat(pRaster);
  // Only level 0 is written here when mipmapping is off, when the raster has no mip levels, or
  // when its levels are generated automatically.
  if (!pBlock->bMipmapping || (iRasterFormat & rwRASTERFORMATMIPMAP) == 0 ||
      (iRasterFormat & rwRASTERFORMATAUTOMIPMAP) != 0) {
    const RwBool bWritten = WriteLevel0(pRaster, &apImages[0]);
    RwImageDestroy(apImages[0]);
    if (!bWritten) {
      RwRasterDestroy(pRaster);
      return nullptr;
    }
    return MakeTexture(pRaster, pszName, pszMaskName);
  }

  // Every level from its own file, read at exactly the level's size.
  RwInt32 iLevels = RwRasterGetNumLevels(pRaster);
  // Keeps the count within 1 to 16, so that apImages cannot be overrun whatever the raster
  // reports.
  iLevels = iLevels < 1 ? 1 : (iLevels > kMaxMipLevels ? kMaxMipLevels : iLevels);
  for (RwInt32 iLevel = 1; iLevel < iLevels; ++iLevel) {
    // The buffers are rebuilt from the caller's names for every level, since the previous
    // ReadImageForRaster may have added an extension. Suffixing the used buffer would give
    // something like "brick.pngm1".
    LevelNames(pszName, pszMaskName, static_cast<RwUInt8>(iLevel), iRasterFormat, szName, szMask);
    RwInt32 iLevelWidth = 0, iLevelHeight = 0, iLevelDepth = 0, iLevelFormat = iRasterFormat;
    // Locked just to learn the level's size: while a level is locked, the width and height queries
    // answer for that level. The lock is released before the file is read. If it fails, the sizes
    // stay zero and the level is treated as unread.
    if (RwRasterLock(pRaster, static_cast<RwUInt8>(iLevel), rwRASTERLOCKWRITELEVEL) != nullptr) {
      iLevelWidth = RwRasterGetWidth(pRaster);
      iLevelHeight = RwRasterGetHeight(pRaster);
      iLevelDepth = RwRasterGetDepth(pRaster);
      RwRasterUnlock(pRaster);
    }
    // Guards against passing zero sizes, which ReadImageForRaster would take as a request to
    // choose a new raster size.
    if (iLevelWidth > 0 && iLevelHeight > 0) {
      apImages[iLevel] = ReadImageForRaster(szName, szMask, &iLevelWidth, &iLevelHeight, &iLevelDepth, &iLevelFormat);
    }
    // One missing level fails the whole texture. Levels not yet reached are still null, which
    // DestroyImages accepts.
    if (apImages[iLevel] == nullptr) {
      RwOsLogError("RwTextureRead: mip level %d of %s not read", iLevel, pszName);
      DestroyImages(apImages, iLevels);
      RwRasterDestroy(pRaster);
      return nullptr;
    }
  }
  // Done over all levels together because the raster has one palette. Converting level by level
  // could give each its own colours, and the last one written would spoil the others.
  if ((iRasterFormat & (rwRASTERFORMATPAL8 | rwRASTERFORMATPAL4)) && !SharePalette(apImages, iLevels, iRasterFormat)) {
    DestroyImages(apImages, iLevels);
    RwRasterDestroy(pRaster);
    return nullptr;
  }
  for (RwInt32 iLevel = 0; iLevel < iLevels; ++iLevel) {
    // Runs after the palettes are settled. The flag test leaves alone images whose colours were
    // corrected earlier, so none is corrected twice.
    if ((apImages[iLevel]->iFlags & rwIMAGEGAMMARASTER) == 0) {
      RwImageGammaCorrect(apImages[iLevel]);
    }
  }
  for (RwInt32 iLevel = 0; iLevel < iLevels; ++iLevel) {
    if (RwRasterLock(pRaster, static_cast<RwUInt8>(iLevel), rwRASTERLOCKWRITELEVEL) == nullptr) {
      continue;
    }
    const RwBool bWritten = RwRasterSetFromImage(pRaster, apImages[iLevel]) != nullptr;
    RwRasterUnlock(pRaster);
    if (!bWritten) {
      DestroyImages(apImages, iLevels);
      RwRasterDestroy(pRaster);
      return nullptr;
    }
  }
  DestroyImages(apImages, iLevels);
  return MakeTexture(pRaster, pszName, pszMaskName);
}

// The generation callback installed at open. It fills levels 1 and up by shrinking the previous
// level's image, starting from pImage or, without one, from the raster's own pixels. Level 0
// itself is not written. Returns the raster, or null when an image, a size query or a write fails.
RwRaster* GenerateMipmaps(RwRaster* pRaster, RwImage* pImage) {
  RwImage* apImages[kMaxMipLevels] = {};
  // A 32-bit image can be used directly as the start of the chain and is only borrowed. Other
  // depths are first copied into a 32-bit image, so that the resampling works on full colours
  // rather than palette indices.
  if (pImage != nullptr && pImage->iDepth == 32) {
    apImages[0] = pImage;
  } else {
    const RwInt32 iWidth = pImage != nullptr ? pImage->iWidth : RwRasterGetWidth(pRaster);
    const RwInt32 iHeight = pImage != nullptr ? pImage->iHeight : RwRasterGetHeight(pRaster);
    apImages[0] = RwImageCreate(iWidth, iHeight, 32);
    if (apImages[0] == nullptr || RwImageAllocatePixels(apImages[0]) == nullptr ||
        (pImage != nullptr ? RwImageCopy(apImages[0], pImage) == nullptr
                           : RwImageSetFromRaster(apImages[0], pRaster) == nullptr)) {
      if (apImages[0] != nullptr) RwImageDestroy(apImages[0]);
      return nullptr;
    }
  }
  const RwUInt8 uAutoBit = static_cast<RwUInt8>(rwRASTERFORMATAUTOMIPMAP >> 8);
  // uFormat holds the format flags shifted down by 8, hence the shifted bit. The automatic flag is
  // off while the levels are filled by hand. There must be no return between here and the restore
  // at the end, or the raster would lose the flag for good.
  const RwUInt8 uSavedFormat = pRaster->uFormat;
  pRaster->uFormat &= static_cast<RwUInt8>(~uAutoBit);
  RwInt32 iLevels = RwRasterGetNumLevels(pRaster);
  iLevels = iLevels < 1 ? 1 : (iLevels > kMaxMipLevels ? kMaxMipLevels : iLevels);
  RwBool bOk = TRUE;
  for (RwInt32 iLevel = 1; iLevel < iLevels && bOk; ++iLevel) {
    bOk = RwRasterLock(pRaster, static_cast<RwUInt8>(iLevel), rwRASTERLOCKWRITE) != nullptr;
    if (bOk) {
      const RwInt32 iWidth = RwRasterGetWidth(pRaster);
      const RwInt32 iHeight = RwRasterGetHeight(pRaster);
      RwRasterUnlock(pRaster);
      // Each level comes from the one above it: a 64 by 64 start gives 32 by 32, which in turn
      // gives 16 by 16. The size is taken from the locked raster level rather than computed here.
      apImages[iLevel] = RwImageCreateResample(apImages[iLevel - 1], iWidth, iHeight);
      bOk = apImages[iLevel] != nullptr;
    }
  }
  const RwInt32 iFormat = RwRasterGetFormat(pRaster);
  // With a single level there is nothing to convert, and apImages[1] would be null.
  if (bOk && iLevels > 1) {
    if (iFormat & (rwRASTERFORMATPAL8 | rwRASTERFORMATPAL4)) {
      bOk = SharePalette(&apImages[1], iLevels - 1, iFormat);
    } else {
      for (RwInt32 iLevel = 1; iLevel < iLevels; ++iLevel) {
        if ((apImages[iLevel]->iFlags & rwIMAGEGAMMARASTER) == 0) RwImageGammaCorrect(apImages[iLevel]);
      }
    }
  }
  for (RwInt32 iLevel = 1; iLevel < iLevels && bOk; ++iLevel) {
    if (RwRasterLock(pRaster, static_cast<RwUInt8>(iLevel), rwRASTERLOCKWRITELEVEL) != nullptr) {
      bOk = RwRasterSetFromImage(pRaster, apImages[iLevel]) != nullptr;
      RwRasterUnlock(pRaster);
    }
  }
  // Cleared so that DestroyImages does not free an image this function was only lent. A 32-bit
  // copy made above stays in the slot and is freed.
  if (apImages[0] == pImage) {
    apImages[0] = nullptr;  // the caller's
  }
  DestroyImages(apImages, iLevels);
  // Reached on success and on failure alike once the flag was cleared, so the raster's format is
  // the same as before the call.
  pRaster->uFormat = uSavedFormat;
  return bOk ? pRaster : nullptr;
}

// Leaves the reference count alone. pDictionary doubles as the sign that the link is in a list, so
// a texture outside any dictionary passes through untouched and the link is not removed twice.
void UnlinkTexture(RwTexture* pTexture) {
  if (pTexture->pDictionary != nullptr) {
    RwLLLinkRemove(&pTexture->sLInDictionary);
    pTexture->pDictionary = nullptr;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Module

void* RwTextureModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  TextureModuleBlock* pBlock = reinterpret_cast<TextureModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  std::memset(static_cast<void*>(pBlock), 0, sizeof(*pBlock));
  RwLinkListInitialize(&pBlock->sDictionaries);
  pBlock->pTextureFreeList = RwFreeListCreateAndPreallocateSpace(s_sTextureRegistry.iSizeOfStruct, s_iTextureBlockSize,
                                                                 16, s_iTextureBlocksToPrealloc, nullptr);
  pBlock->pDictionaryFreeList = RwFreeListCreateAndPreallocateSpace(
      s_sDictionaryRegistry.iSizeOfStruct, s_iDictionaryBlockSize, 16, s_iDictionaryBlocksToPrealloc, nullptr);
  if (pBlock->pTextureFreeList == nullptr || pBlock->pDictionaryFreeList == nullptr) {
    if (pBlock->pTextureFreeList != nullptr) RwFreeListDestroy(pBlock->pTextureFreeList);
    if (pBlock->pDictionaryFreeList != nullptr) RwFreeListDestroy(pBlock->pDictionaryFreeList);
    return nullptr;
  }
  // The offset and the open count must be set before RwTexDictionaryCreate below, which refuses to
  // work at count zero and finds the block through the offset. The count is taken back if that
  // call fails.
  s_iTextureModuleOffset = iOffset;
  ++s_iTextureModuleOpenCount;
  pBlock->pfnRead = ReadTexture;
  pBlock->pfnGenerate = GenerateMipmaps;
  pBlock->pfnName = DefaultMipmapName;
  pBlock->pDefault = RwTexDictionaryCreate();
  if (pBlock->pDefault == nullptr) {
    RwFreeListDestroy(pBlock->pTextureFreeList);
    RwFreeListDestroy(pBlock->pDictionaryFreeList);
    --s_iTextureModuleOpenCount;
    return nullptr;
  }
  pBlock->pCurrent = pBlock->pDefault;
  return pInstance;
}

// Destroys the default dictionary while the pools still exist, because its entries and its
// textures go back to them. Other dictionaries and loose textures are not visited, so their owners
// have to destroy them before closing.
void* RwTextureModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  TextureModuleBlock* pBlock = reinterpret_cast<TextureModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  RwFree(pBlock->pScratch);
  pBlock->pScratch = nullptr;
  // Null when the program has already destroyed the default dictionary itself;
  // RwTexDictionaryDestroy clears the pointer for this test.
  if (pBlock->pDefault != nullptr) {
    RwTexDictionaryDestroy(pBlock->pDefault);
  }
  RwFreeListDestroy(pBlock->pTextureFreeList);
  RwFreeListDestroy(pBlock->pDictionaryFreeList);
  pBlock->pTextureFreeList = nullptr;
  pBlock->pDictionaryFreeList = nullptr;
  --s_iTextureModuleOpenCount;
  return pInstance;
}

// Takes effect at the next RwTextureModuleOpen, so it belongs before the engine is opened. The
// values are stored unchecked.
RwBool RwTextureSetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc) {
  s_iTextureBlockSize = iBlockSize;
  s_iTextureBlocksToPrealloc = iNumBlocksToPrealloc;
  return TRUE;
}

RwBool RwTexDictionarySetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc) {
  s_iDictionaryBlockSize = iBlockSize;
  s_iDictionaryBlocksToPrealloc = iNumBlocksToPrealloc;
  return TRUE;
}

// Returns what the registry gives for the new extension. It enlarges the size used for texture
// pool entries at open, so register before that; the same holds for dictionaries below.
RwInt32 RwTextureRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                                RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy) {
  return RwPluginRegistryAddPlugin(&s_sTextureRegistry, iSize, uPluginID, pfnConstruct, pfnDestruct, pfnCopy);
}
RwInt32 RwTextureGetPluginOffset(RwUInt32 uPluginID) {
  return RwPluginRegistryGetPluginOffset(&s_sTextureRegistry, uPluginID);
}
RwBool RwTextureValidatePlugins(const RwTexture* pTexture) { return TRUE; }
RwInt32 RwTexDictionaryRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                                      RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy) {
  return RwPluginRegistryAddPlugin(&s_sDictionaryRegistry, iSize, uPluginID, pfnConstruct, pfnDestruct, pfnCopy);
}
RwInt32 RwTexDictionaryGetPluginOffset(RwUInt32 uPluginID) {
  return RwPluginRegistryGetPluginOffset(&s_sDictionaryRegistry, uPluginID);
}
RwBool RwTexDictionaryValidatePlugins(const RwTexDictionary* pDictionary) { return TRUE; }

// ---------------------------------------------------------------------------------------
// Textures

RwTexture* RwTextureCreate(RwRaster* pRaster) {
  if (s_iTextureModuleOpenCount <= 0) {
    return nullptr;
  }
  RwTexture* pTexture = static_cast<RwTexture*>(RwFreeListAlloc(TextureBlock()->pTextureFreeList));
  if (pTexture == nullptr) {
    return nullptr;
  }
  // Clears just the base structure. The extension memory behind it is set up by the plugin
  // constructors, which run last and therefore see a complete texture.
  std::memset(static_cast<void*>(pTexture), 0, sizeof(*pTexture));
  pTexture->pRaster = pRaster;
  RwLLLinkInitialize(&pTexture->sLInDictionary);
  pTexture->uFilterAddressing = rwTEXTUREDEFAULTFILTERADDRESSING;
  pTexture->iRefCount = 1;
  RwPluginRegistryInitObject(&s_sTextureRegistry, pTexture);
  return pTexture;
}

// Drops one reference, and tears the texture down only when that was the last. With a count of 2
// the first call leaves it at 1 and the texture stays usable, still in its dictionary if it had
// one.
RwBool RwTextureDestroy(RwTexture* pTexture) {
  if (--pTexture->iRefCount > 0) {
    return TRUE;
  }
  // If a plugin destructor takes and drops a reference, the count goes 1, 2, 1 and nothing more
  // happens. Starting from 0 it would go 0, 1, 0 and begin a second teardown inside the first.
  pTexture->iRefCount = 1;  // held while the extensions go
  // Extensions go first, while the raster, names and dictionary link are still there for their
  // destructors to use.
  RwPluginRegistryDeInitObject(&s_sTextureRegistry, pTexture);
  UnlinkTexture(pTexture);
  if (pTexture->pRaster != nullptr) {
    RwRasterDestroy(pTexture->pRaster);
  }
  RwFreeListFree(TextureBlock()->pTextureFreeList, pTexture);
  return TRUE;
}

RwTexture* RwTextureAddRef(RwTexture* pTexture) {
  ++pTexture->iRefCount;
  return pTexture;
}

// Keeps at most rwTEXTURENAMELENGTH - 1 characters; a longer name is cut and raises an error, yet
// the texture is still returned. Renaming does not move the texture within its dictionary.
RwTexture* RwTextureSetName(RwTexture* pTexture, const RwChar* pszName) {
  CopyBounded(pTexture->szName, pszName, rwTEXTURENAMELENGTH);
  return pTexture;
}

RwTexture* RwTextureSetMaskName(RwTexture* pTexture, const RwChar* pszMaskName) {
  CopyBounded(pTexture->szMask, pszMaskName, rwTEXTURENAMELENGTH);
  return pTexture;
}

const RwChar* RwTextureGetName(const RwTexture* pTexture) { return pTexture->szName; }
const RwChar* RwTextureGetMaskName(const RwTexture* pTexture) { return pTexture->szMask; }
RwRaster* RwTextureGetRaster(const RwTexture* pTexture) { return pTexture->pRaster; }
RwTexDictionary* RwTextureGetDictionary(const RwTexture* pTexture) { return pTexture->pDictionary; }

// Null just detaches the raster without asking the device. The previous raster is not destroyed,
// so whoever replaces it must keep hold of it or free it. A null return means the device has no
// handler or the handler refused.
RwTexture* RwTextureSetRaster(RwTexture* pTexture, RwRaster* pRaster) {
  pTexture->pRaster = pRaster;
  if (pRaster == nullptr) {
    return pTexture;
  }
  RwStandardFunc pfn = RwEngineInstance->apfnStdFunc[rwSTANDARD_TEXTURESETRASTER];
  return pfn != nullptr && pfn(pTexture, pRaster, 0) ? pTexture : nullptr;
}

// Filter and addressing share one word: filter in the low byte, U from bit 8, V from bit 12.
// Filter 2 with U 1 and V 3 is 0x3102. Each setter masks its own field, so the others keep their
// values and excess bits are dropped.
RwTexture* RwTextureSetFilterMode(RwTexture* pTexture, RwInt32 iFilter) {
  pTexture->uFilterAddressing = (pTexture->uFilterAddressing & ~rwTEXTUREFILTERMODEMASK) |
                                (static_cast<RwUInt32>(iFilter) & rwTEXTUREFILTERMODEMASK);
  return pTexture;
}
RwInt32 RwTextureGetFilterMode(const RwTexture* pTexture) {
  return static_cast<RwInt32>(pTexture->uFilterAddressing & rwTEXTUREFILTERMODEMASK);
}
RwTexture* RwTextureSetAddressingU(RwTexture* pTexture, RwInt32 iAddressing) {
  pTexture->uFilterAddressing = (pTexture->uFilterAddressing & ~rwTEXTUREADDRESSINGUMASK) |
                                ((static_cast<RwUInt32>(iAddressing) << 8) & rwTEXTUREADDRESSINGUMASK);
  return pTexture;
}
RwTexture* RwTextureSetAddressingV(RwTexture* pTexture, RwInt32 iAddressing) {
  pTexture->uFilterAddressing = (pTexture->uFilterAddressing & ~rwTEXTUREADDRESSINGVMASK) |
                                ((static_cast<RwUInt32>(iAddressing) << 12) & rwTEXTUREADDRESSINGVMASK);
  return pTexture;
}
RwInt32 RwTextureGetAddressingU(const RwTexture* pTexture) {
  return static_cast<RwInt32>((pTexture->uFilterAddressing & rwTEXTUREADDRESSINGUMASK) >> 8);
}
RwInt32 RwTextureGetAddressingV(const RwTexture* pTexture) {
  return static_cast<RwInt32>((pTexture->uFilterAddressing & rwTEXTUREADDRESSINGVMASK) >> 12);
}

// ---------------------------------------------------------------------------------------
// Dictionaries

RwTexDictionary* RwTexDictionaryCreate(void) {
  if (s_iTextureModuleOpenCount <= 0) {
    return nullptr;
  }
  TextureModuleBlock* pBlock = TextureBlock();
  RwTexDictionary* pDictionary = static_cast<RwTexDictionary*>(RwFreeListAlloc(pBlock->pDictionaryFreeList));
  if (pDictionary == nullptr) {
    return nullptr;
  }
  std::memset(static_cast<void*>(pDictionary), 0, sizeof(*pDictionary));
  pDictionary->sObject.uType = rwTEXDICTIONARYOBJECTTYPE;
  RwLinkListInitialize(&pDictionary->sTextures);
  RwLinkListAddLLLink(&pBlock->sDictionaries, &pDictionary->sLInInstance);
  RwPluginRegistryInitObject(&s_sDictionaryRegistry, pDictionary);
  return pDictionary;
}

// Gives up the dictionary's reference to each of its textures, then the dictionary itself. Null
// returns FALSE.
RwBool RwTexDictionaryDestroy(RwTexDictionary* pDictionary) {
  if (pDictionary == nullptr) {
    return FALSE;
  }
  TextureModuleBlock* pBlock = TextureBlock();
  // Clears the current dictionary if it is this one, so that RwTextureRead cannot go on to use
  // freed memory. No other dictionary takes its place; reads then search the whole list.
  if (pBlock->pCurrent == pDictionary) {
    pBlock->pCurrent = nullptr;
  }
  // Takes the first texture until the list is empty. The unlink has to come before
  // RwTextureDestroy: a texture with other references would otherwise stay in the list and the
  // loop would not end.
  while (!RwLinkListEmpty(&pDictionary->sTextures)) {
    RwTexture* pTexture = RwLLLinkGetData(RwLinkListGetFirstLLLink(&pDictionary->sTextures), RwTexture, sLInDictionary);
    // A texture still held elsewhere lives on outside any dictionary.
    UnlinkTexture(pTexture);
    RwTextureDestroy(pTexture);
  }
  RwPluginRegistryDeInitObject(&s_sDictionaryRegistry, pDictionary);
  RwLLLinkRemove(&pDictionary->sLInInstance);
  // Tells RwTextureModuleClose that the default dictionary is gone, which keeps it from being
  // destroyed twice.
  if (pBlock->pDefault == pDictionary) {
    pBlock->pDefault = nullptr;
  }
  RwFreeListFree(pBlock->pDictionaryFreeList, pDictionary);
  return TRUE;
}

// The dictionary takes over the caller's reference; the count is not raised. A caller that wants
// to keep the texture beyond the dictionary's life must call RwTextureAddRef. A texture already in
// a dictionary is moved, since it has a single link.
RwTexture* RwTexDictionaryAddTexture(RwTexDictionary* pDictionary, RwTexture* pTexture) {
  UnlinkTexture(pTexture);
  RwLinkListAddLLLink(&pDictionary->sTextures, &pTexture->sLInDictionary);
  pTexture->pDictionary = pDictionary;
  return pTexture;
}

// Hands the dictionary's reference back to the caller, who must then destroy the texture or add it
// elsewhere. Does nothing to a texture in no dictionary.
RwTexture* RwTexDictionaryRemoveTexture(RwTexture* pTexture) {
  UnlinkTexture(pTexture);
  return pTexture;
}

// Linear search that ignores case and stops at the first match. The result carries no new
// reference, so it is only good while its owner keeps it; RwTextureRead adds one for its callers.
RwTexture* RwTexDictionaryFindNamedTexture(RwTexDictionary* pDictionary, const RwChar* pszName) {
  if (pDictionary == nullptr || pszName == nullptr) {
    return nullptr;
  }
  RwLLLink* pEnd = RwLinkListGetTerminator(&pDictionary->sTextures);
  for (RwLLLink* p = RwLinkListGetFirstLLLink(&pDictionary->sTextures); p != pEnd; p = p->pNext) {
    RwTexture* pTexture = RwLLLinkGetData(p, RwTexture, sLInDictionary);
    if (RwStringCompareNoCase(pTexture->szName, pszName) == 0) {
      return pTexture;
    }
  }
  return nullptr;
}

const RwTexDictionary* RwTexDictionaryForAllTextures(const RwTexDictionary* pDictionary, RwTextureCallBack pfnCallBack,
                                                     void* pData) {
  RwLinkList* pList = const_cast<RwLinkList*>(&pDictionary->sTextures);
  RwLLLink* pEnd = RwLinkListGetTerminator(pList);
  for (RwLLLink* p = RwLinkListGetFirstLLLink(pList); p != pEnd;) {
    // The next link is fetched before the callback, which may therefore remove or destroy the
    // texture it is given. It must not remove the following one, whose link is already held here.
    // A null return from the callback ends the walk early.
    RwLLLink* pNext = p->pNext;
    if (pfnCallBack(RwLLLinkGetData(p, RwTexture, sLInDictionary), pData) == nullptr) {
      break;
    }
    p = pNext;
  }
  return pDictionary;
}

RwBool RwTexDictionaryForAllTexDictionaries(RwTexDictionaryCallBack pfnCallBack, void* pData) {
  RwLinkList* pList = &TextureBlock()->sDictionaries;
  RwLLLink* pEnd = RwLinkListGetTerminator(pList);
  for (RwLLLink* p = RwLinkListGetFirstLLLink(pList); p != pEnd;) {
    // Saved first so the callback may destroy the dictionary it receives. TRUE is returned even
    // when the callback stops the walk.
    RwLLLink* pNext = p->pNext;
    if (pfnCallBack(RwLLLinkGetData(p, RwTexDictionary, sLInInstance), pData) == nullptr) {
      break;
    }
    p = pNext;
  }
  return TRUE;
}

// Accepts null, which makes RwTextureRead search every dictionary and leave new textures outside
// them. No ownership changes hands.
RwTexDictionary* RwTexDictionarySetCurrent(RwTexDictionary* pDictionary) {
  TextureBlock()->pCurrent = pDictionary;
  return pDictionary;
}

RwTexDictionary* RwTexDictionaryGetCurrent(void) { return TextureBlock()->pCurrent; }

// ---------------------------------------------------------------------------------------
// Reading

RwTexture* RwTextureRead(const RwChar* pszName, const RwChar* pszMaskName) {
  if (s_iTextureModuleOpenCount <= 0 || pszName == nullptr) {
    return nullptr;
  }
  TextureModuleBlock* pBlock = TextureBlock();
  RwTexture* pFound = nullptr;
  // With a current dictionary only that one is searched, so a texture of the same name elsewhere
  // is not found and a second one is read.
  if (pBlock->pCurrent != nullptr) {
    pFound = RwTexDictionaryFindNamedTexture(pBlock->pCurrent, pszName);
  } else {
    RwLLLink* pEnd = RwLinkListGetTerminator(&pBlock->sDictionaries);
    for (RwLLLink* p = RwLinkListGetFirstLLLink(&pBlock->sDictionaries); p != pEnd && pFound == nullptr; p = p->pNext) {
      pFound = RwTexDictionaryFindNamedTexture(RwLLLinkGetData(p, RwTexDictionary, sLInInstance), pszName);
    }
  }
  if (pFound != nullptr) {
    // A shared texture ends with a count of at least 2, one for its holder and one for this
    // caller. RwTextureStreamRead relies on this to tell it from a new one.
    return RwTextureAddRef(pFound);
  }
  RwTexture* pTexture = pBlock->pfnRead != nullptr ? pBlock->pfnRead(pszName, pszMaskName) : nullptr;
  if (pTexture == nullptr) {
    RwErrorRaise(rwID_COREPLUGIN, RwErrorMakeCode(kTextureNotFound, pszName, pszMaskName != nullptr ? pszMaskName : "(null)"));
    return nullptr;
  }
  if (pBlock->pCurrent != nullptr) {
    // A new texture keeps its count of 1 here, the dictionary and the caller sharing that one
    // reference. A caller's RwTextureDestroy therefore removes it from the dictionary too.
    RwTexDictionaryAddTexture(pBlock->pCurrent, pTexture);
  }
  return pTexture;
}

// Null is allowed and limits RwTextureRead to textures that are already in a dictionary.
RwBool RwTextureSetReadCallBack(RwTextureCallBackRead pfnCallBack) {
  TextureBlock()->pfnRead = pfnCallBack;
  return TRUE;
}
RwTextureCallBackRead RwTextureGetReadCallBack(void) { return TextureBlock()->pfnRead; }
RwBool RwTextureSetMipmapping(RwBool bEnable) {
  TextureBlock()->bMipmapping = bEnable ? TRUE : FALSE;
  return TRUE;
}
RwBool RwTextureGetMipmapping(void) { return TextureBlock()->bMipmapping; }
RwBool RwTextureSetAutoMipmapping(RwBool bEnable) {
  TextureBlock()->bAutoMipmapping = bEnable ? TRUE : FALSE;
  return TRUE;
}
RwBool RwTextureGetAutoMipmapping(void) { return TextureBlock()->bAutoMipmapping; }
// Sets both switches to the same value. Mipmapping on with automatic off, which makes ReadTexture
// load a file per level, needs the two separate setters.
RwBool RwTextureSetMipmappingAndAutoMipmapping(RwBool bEnable) {
  RwTextureSetMipmapping(bEnable);
  return RwTextureSetAutoMipmapping(bEnable);
}
RwBool RwTextureGetAutoMipmappingFlag(void) { return TextureBlock()->bAutoMipmapping; }
RwBool RwTextureSetMipmapGenerationCallBack(RwTextureCallBackMipmapGeneration pfnCallBack) {
  TextureBlock()->pfnGenerate = pfnCallBack;
  return TRUE;
}
RwTextureCallBackMipmapGeneration RwTextureGetMipmapGenerationCallBack(void) { return TextureBlock()->pfnGenerate; }
// Unlike the read and generation callbacks this one must not be null, because LevelNames calls it
// for level 0 as well, even with mipmapping off.
RwBool RwTextureSetMipmapNameCallBack(RwTextureCallBackMipmapName pfnCallBack) {
  TextureBlock()->pfnName = pfnCallBack;
  return TRUE;
}
RwTextureCallBackMipmapName RwTextureGetMipmapNameCallBack(void) { return TextureBlock()->pfnName; }

// FALSE when no generation callback is set or when it fails. pImage may be null with the default
// callback, which then reads the raster's own pixels.
RwBool RwTextureRasterGenerateMipmaps(RwRaster* pRaster, RwImage* pImage) {
  RwTextureCallBackMipmapGeneration pfn = TextureBlock()->pfnGenerate;
  return pfn != nullptr && pfn(pRaster, pImage) != nullptr;
}

// ---------------------------------------------------------------------------------------
// Texture and dictionary chunks

namespace {

constexpr RwUInt32 kStreamNameBytes = 128;

// Calls a device function through the engine's table. An empty slot counts as failure, so callers
// handle a device without the feature like one that refused.
RwBool Std(RwInt32 iSlot, void* pOut, void* pInOut, RwInt32 iNumber) {
  RwStandardFunc pfn = RwEngineInstance->apfnStdFunc[iSlot];
  return pfn != nullptr && pfn(pOut, pInOut, iNumber);
}

// The 4-byte struct of a texture or dictionary chunk; any excess is skipped.
RwBool ReadStruct4(RwStream* pStream, RwUInt32* puValue, const char* pszFunction) {
  RwUInt32 uLength = 0;
  RwUInt32 uVersion = 0;
  if (!RwStreamFindChunk(pStream, rwID_STRUCT, &uLength, &uVersion)) {
    RwOsLogError("%s: no struct chunk", pszFunction);
    return FALSE;
  }
  if (!RwLibraryVersionAccepted(uVersion)) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_BADVERSION));
    RwOsLogError("%s: version 0x%X not read", pszFunction, uVersion);
    return FALSE;
  }
  RwInt32 iValue = 0;
  // The length is tested first so that uLength - 4 cannot wrap round. A struct of 12 bytes has 4
  // read and 8 skipped, leaving the stream at the next chunk.
  if (uLength < 4 || RwStreamReadInt32(pStream, &iValue, 4) == nullptr || RwStreamSkip(pStream, uLength - 4) == nullptr) {
    RwOsLogError("%s: struct of %u bytes", pszFunction, uLength);
    return FALSE;
  }
  *puValue = static_cast<RwUInt32>(iValue);
  return TRUE;
}

// A name string chunk into a 128-byte buffer. A longer one is skipped whole and fails, so
// the stream stays on the chunk boundaries.
RwBool ReadStreamName(RwStream* pStream, RwChar* pszOut) {
  RwUInt32 uLength = 0;
  RwUInt32 uVersion = 0;
  if (!RwStreamFindChunk(pStream, rwID_STRING, &uLength, &uVersion)) {
    RwOsLogError("RwTextureStreamRead: no name string");
    return FALSE;
  }
  if (uLength > kStreamNameBytes) {
    RwStreamSkip(pStream, uLength);
    RwOsLogError("RwTextureStreamRead: a name of %u bytes", uLength);
    return FALSE;
  }
  if (RwStreamRead(pStream, pszOut, uLength) != uLength) {
    RwOsLogError("RwTextureStreamRead: name cut short");
    return FALSE;
  }
  // A name of 20 bytes is terminated at index 20. One of exactly 128 fills the buffer, so its last
  // byte is overwritten at index 127.
  pszOut[uLength < kStreamNameBytes ? uLength : kStreamNameBytes - 1] = '\0';
  return TRUE;
}

// Packs filter and addressing into the low 16 bits, and adds a flag when the raster has no
// automatic mip levels. The flag is a negative one, so RwTextureStreamRead takes its absence as a
// wish for automatic levels. A texture without a raster leaves it unset.
RwUInt32 TextureFlagsWord(const RwTexture* pTexture) {
  RwUInt32 uWord = pTexture->uFilterAddressing & 0xFFFF;
  if (pTexture->pRaster != nullptr && (RwRasterGetFormat(pTexture->pRaster) & rwRASTERFORMATAUTOMIPMAP) == 0) {
    uWord |= rwTEXTURESTREAMNOAUTOMIPMAP;
  }
  return uWord;
}

}  // namespace

RwInt32 RwTextureRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                      RwPluginDataChunkWriteCallBack pfnWrite,
                                      RwPluginDataChunkGetSizeCallBack pfnGetSize) {
  return RwPluginRegistryAddPluginStream(&s_sTextureRegistry, uPluginID, pfnRead, pfnWrite, pfnGetSize);
}
RwInt32 RwTextureSetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways) {
  return RwPluginRegistryAddStreamAlwaysCallBack(&s_sTextureRegistry, uPluginID, pfnAlways);
}
RwInt32 RwTexDictionaryRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                            RwPluginDataChunkWriteCallBack pfnWrite,
                                            RwPluginDataChunkGetSizeCallBack pfnGetSize) {
  return RwPluginRegistryAddPluginStream(&s_sDictionaryRegistry, uPluginID, pfnRead, pfnWrite, pfnGetSize);
}
RwInt32 RwTexDictionarySetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways) {
  return RwPluginRegistryAddStreamAlwaysCallBack(&s_sDictionaryRegistry, uPluginID, pfnAlways);
}

// Size of the chunk's contents, used by RwTextureStreamWrite in the header. It must keep step with
// what that function writes after the header, or readers would lose the chunk boundary.
RwUInt32 RwTextureStreamGetSize(const RwTexture* pTexture) {
  return static_cast<RwUInt32>(sizeof(RwChunkHeader)) * 4 + 4 + RwStringStreamGetSize(pTexture->szName) +
         RwStringStreamGetSize(pTexture->szMask) +
         static_cast<RwUInt32>(RwPluginRegistryGetSize(&s_sTextureRegistry, pTexture));
}

// Writes the names and settings but no pixels, so reading it back needs the texture in a
// dictionary or its image files. A null return can leave a partly written chunk in the stream.
const RwTexture* RwTextureStreamWrite(const RwTexture* pTexture, RwStream* pStream) {
  const RwInt32 iWord = static_cast<RwInt32>(TextureFlagsWord(pTexture));
  if (RwStreamWriteChunkHeader(pStream, rwID_TEXTURE, static_cast<RwInt32>(RwTextureStreamGetSize(pTexture)),
                               rwLIBRARYVERSION, rwLIBRARYBUILD) == nullptr ||
      RwStreamWriteChunkHeader(pStream, rwID_STRUCT, 4, rwLIBRARYVERSION, rwLIBRARYBUILD) == nullptr ||
      RwStreamWriteInt32(pStream, &iWord, 4) == nullptr ||
      RwStringStreamWrite(pTexture->szName, pStream) == nullptr ||
      RwStringStreamWrite(pTexture->szMask, pStream) == nullptr ||
      RwPluginRegistryWriteDataChunks(&s_sTextureRegistry, pStream, pTexture) == nullptr) {
    return nullptr;
  }
  return pTexture;
}

RwStream* RwTextureChunkInfoRead(RwStream* pStream, RwTextureChunkInfo* pInfo, RwInt32* piBytesRead) {
  RwUInt32 uLength = 0;
  RwUInt32 uVersion = 0;
  RwInt32 iWord = 0;
  if (!RwStreamFindChunk(pStream, rwID_STRUCT, &uLength, &uVersion) || uLength < 4 ||
      RwStreamReadInt32(pStream, &iWord, 4) == nullptr || RwStreamSkip(pStream, uLength - 4) == nullptr) {
    return nullptr;
  }
  // Same layout as the texture's own word: 0x3102 gives filter 2, U 1 and V 3. V is reported as
  // stored, without the fallback to U that RwTextureStreamRead applies.
  pInfo->iFilterMode = iWord & 0xFF;
  pInfo->iAddressingU = (iWord >> 8) & 0xF;
  pInfo->iAddressingV = (iWord >> 12) & 0xF;
  *piBytesRead = static_cast<RwInt32>(uLength + sizeof(RwChunkHeader));
  return pStream;
}

// Reads the contents of a texture chunk whose header the caller has already consumed. The names go
// through RwTextureRead, so the result may be a texture that is already loaded, and the caller
// gets a reference to release.
RwTexture* RwTextureStreamRead(RwStream* pStream) {
  RwUInt32 uWord = 0;
  if (!ReadStruct4(pStream, &uWord, "RwTextureStreamRead")) {
    return nullptr;
  }
  const RwUInt32 uFilter = uWord & 0xFF;
  const RwUInt32 uU = (uWord >> 8) & 0xF;
  RwUInt32 uV = (uWord >> 12) & 0xF;
  // A V of zero means the same addressing as U. A word of 0x0102 becomes 0x1102, and the corrected
  // word is what the texture receives below.
  if (uV == 0) {
    uV = uU;
    uWord |= uV << 12;
  }
  TextureModuleBlock* pBlock = TextureBlock();
  // RwTextureRead has no parameters for mipmapping, so the module's switches are borrowed for this
  // one read. They are put back on every path, before any return.
  const RwInt32 bSavedMipmapping = pBlock->bMipmapping;
  const RwInt32 bSavedAuto = pBlock->bAutoMipmapping;
  // Relies on the mip filter values forming one unbroken range. Without a mip filter, levels would
  // go unused and are not requested.
  const RwBool bMipFilter = uFilter >= rwFILTERMIPNEAREST && uFilter <= rwFILTERLINEARMIPLINEAR;
  pBlock->bMipmapping = bMipFilter;
  pBlock->bAutoMipmapping = bMipFilter && (uWord & rwTEXTURESTREAMNOAUTOMIPMAP) == 0;
  RwChar szName[kStreamNameBytes];
  RwChar szMask[kStreamNameBytes];
  // Both strings are taken even when the first fails, so a failure leaves the chunk whole.
  const RwBool bName = ReadStreamName(pStream, szName);
  const RwBool bMask = ReadStreamName(pStream, szMask);
  const RwBool bNames = bName && bMask;
  RwTexture* pTexture = bNames ? RwTextureRead(szName, szMask) : nullptr;
  pBlock->bMipmapping = bSavedMipmapping;
  pBlock->bAutoMipmapping = bSavedAuto;
  if (pTexture == nullptr) {
    // The enclosing reader goes on after this chunk.
    RwPluginRegistrySkipDataChunks(&s_sTextureRegistry, pStream);
    return nullptr;
  }
  // A count of 1 means the texture was just made. One found in a dictionary already has other
  // users, and their filter and addressing must not change.
  if (pTexture->iRefCount == 1) {
    pTexture->uFilterAddressing = uWord & 0xFFFF;
  }
  // On failure only the reference gained above is dropped, so a shared texture stays alive for its
  // other holders.
  if (RwPluginRegistryReadDataChunks(&s_sTextureRegistry, pStream, pTexture) == nullptr) {
    RwTextureDestroy(pTexture);
    return nullptr;
  }
  return pTexture;
}

// Size of the contents after the dictionary's own header. It starts with the struct, then adds for
// each texture two headers, the device's data and the extensions, and ends with the dictionary's
// extension. Zero signals that the device could not size a texture; a real result includes
// headers, so even an empty dictionary is not zero.
RwUInt32 RwTexDictionaryStreamGetSize(const RwTexDictionary* pDictionary) {
  RwUInt32 uSize = sizeof(RwChunkHeader) + 4;
  RwLinkList* pList = const_cast<RwLinkList*>(&pDictionary->sTextures);
  for (RwLLLink* p = RwLinkListGetFirstLLLink(pList); p != RwLinkListGetTerminator(pList); p = p->pNext) {
    RwTexture* pTexture = RwLLLinkGetData(p, RwTexture, sLInDictionary);
    RwUInt32 uDevice = 0;
    if (!Std(rwSTANDARD_NATIVETEXTUREGETSIZE, &uDevice, pTexture, 0)) {
      return 0;
    }
    uSize += 2 * sizeof(RwChunkHeader) + uDevice +
             static_cast<RwUInt32>(RwPluginRegistryGetSize(&s_sTextureRegistry, pTexture));
  }
  return uSize + sizeof(RwChunkHeader) +
         static_cast<RwUInt32>(RwPluginRegistryGetSize(&s_sDictionaryRegistry, pDictionary));
}

// Unlike RwTextureStreamWrite this stores the textures' device data itself. The size is worked out
// before the first byte, so a device that cannot size a texture leaves the stream untouched. Later
// failures can leave a partial chunk.
const RwTexDictionary* RwTexDictionaryStreamWrite(const RwTexDictionary* pDictionary, RwStream* pStream) {
  const RwUInt32 uSize = RwTexDictionaryStreamGetSize(pDictionary);
  if (uSize == 0) {
    return nullptr;
  }
  RwInt32 iCount = 0;
  RwLinkList* pList = const_cast<RwLinkList*>(&pDictionary->sTextures);
  // Counted in a separate pass, because the struct with the count comes before the textures in the
  // stream.
  for (RwLLLink* p = RwLinkListGetFirstLLLink(pList); p != RwLinkListGetTerminator(pList); p = p->pNext) {
    ++iCount;
  }
  if (RwStreamWriteChunkHeader(pStream, rwID_TEXDICTIONARY, static_cast<RwInt32>(uSize), rwLIBRARYVERSION,
                               rwLIBRARYBUILD) == nullptr ||
      RwStreamWriteChunkHeader(pStream, rwID_STRUCT, 4, rwLIBRARYVERSION, rwLIBRARYBUILD) == nullptr ||
      RwStreamWriteInt32(pStream, &iCount, 4) == nullptr) {
    return nullptr;
  }
  for (RwLLLink* p = RwLinkListGetFirstLLLink(pList); p != RwLinkListGetTerminator(pList); p = p->pNext) {
    RwTexture* pTexture = RwLLLinkGetData(p, RwTexture, sLInDictionary);
    RwUInt32 uDevice = 0;
    if (!Std(rwSTANDARD_NATIVETEXTUREGETSIZE, &uDevice, pTexture, 0)) {
      return nullptr;
    }
    // One header here, for the extension: the native chunk's own header is not part of its length.
    // RwTexDictionaryStreamGetSize counts two, since there both lie inside the dictionary.
    const RwUInt32 uNative = uDevice + sizeof(RwChunkHeader) +
                             static_cast<RwUInt32>(RwPluginRegistryGetSize(&s_sTextureRegistry, pTexture));
    if (RwStreamWriteChunkHeader(pStream, rwID_TEXTURENATIVE, static_cast<RwInt32>(uNative), rwLIBRARYVERSION,
                                 rwLIBRARYBUILD) == nullptr ||
        !Std(rwSTANDARD_NATIVETEXTUREWRITE, pStream, pTexture, static_cast<RwInt32>(uDevice)) ||
        RwPluginRegistryWriteDataChunks(&s_sTextureRegistry, pStream, pTexture) == nullptr) {
      return nullptr;
    }
  }
  return RwPluginRegistryWriteDataChunks(&s_sDictionaryRegistry, pStream, pDictionary) != nullptr ? pDictionary
                                                                                                  : nullptr;
}

// Reads the contents of a dictionary chunk, its header already consumed. The result is complete or
// null: one bad texture discards the whole dictionary. It is linked into the module's list but not
// made current.
RwTexDictionary* RwTexDictionaryStreamRead(RwStream* pStream) {
  RwUInt32 uCount = 0;
  if (!ReadStruct4(pStream, &uCount, "RwTexDictionaryStreamRead")) {
    return nullptr;
  }
  // Every native texture takes at least its chunk header: a count the rest of the memory or
  // file behind the stream cannot hold fails before anything is made.
  RwUInt32 uLeft = 0;
  if (uCount > INT32_MAX || (RwStreamBytesLeft(pStream, &uLeft) && uCount > uLeft / sizeof(RwChunkHeader))) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
    RwOsLogError("RwTexDictionaryStreamRead: %u textures do not fit the chunk", uCount);
    return nullptr;
  }
  RwTexDictionary* pDictionary = RwTexDictionaryCreate();
  if (pDictionary == nullptr) {
    return nullptr;
  }
  for (RwUInt32 i = 0; i < uCount; ++i) {
    RwUInt32 uLength = 0;
    RwUInt32 uVersion = 0;
    RwTexture* pTexture = nullptr;
    // The tests form a chain in which each step needs the one before: find the chunk, accept its
    // version, let the device build the texture, read its extensions. Every failing branch leaves
    // pTexture null for the shared check below.
    if (!RwStreamFindChunk(pStream, rwID_TEXTURENATIVE, &uLength, &uVersion)) {
      RwOsLogError("RwTexDictionaryStreamRead: texture %u missing", i);
    } else if (!RwLibraryVersionAccepted(uVersion)) {
      RwErrorRaise(0, RwErrorMakeCode(E_RW_BADVERSION));
      RwOsLogError("RwTexDictionaryStreamRead: texture %u has version 0x%X", i, uVersion);
    } else if (!Std(rwSTANDARD_NATIVETEXTUREREAD, pStream, &pTexture, static_cast<RwInt32>(uLength)) ||
               pTexture == nullptr) {
      RwOsLogError("RwTexDictionaryStreamRead: the device did not read texture %u", i);
      pTexture = nullptr;
    } else if (RwPluginRegistryReadDataChunks(&s_sTextureRegistry, pStream, pTexture) == nullptr) {
      RwOsLogError("RwTexDictionaryStreamRead: extension of texture %u not read", i);
      // The texture is not in the dictionary yet, so destroying the dictionary would miss it.
      RwTextureDestroy(pTexture);
      pTexture = nullptr;
    }
    if (pTexture == nullptr) {
      // Also releases the textures added in earlier rounds, since the dictionary holds their
      // references.
      RwTexDictionaryDestroy(pDictionary);
      return nullptr;
    }
    RwTexDictionaryAddTexture(pDictionary, pTexture);
  }
  // Read last, as it is written, so the dictionary's plugins find its textures already in place.
  if (RwPluginRegistryReadDataChunks(&s_sDictionaryRegistry, pStream, pDictionary) == nullptr) {
    RwOsLogError("RwTexDictionaryStreamRead: extension of the dictionary not read");
    RwTexDictionaryDestroy(pDictionary);
    return nullptr;
  }
  return pDictionary;
}
