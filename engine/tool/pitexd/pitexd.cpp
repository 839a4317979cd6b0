// The platform-independent texture dictionary reader.

#include <cstring>

#include "engine/os/os.h"
#include "engine/tool/pitexd/pitexd.h"

namespace {

// Upper bound on a texture's level count, and the size of ReadTexture's image array.
// RtPITexDictionaryStreamRead checks the count against it before ReadTexture indexes with it.
constexpr RwInt32 kMaxLevels = 16;
constexpr RwUInt32 kHeaderBytes = 72;

// Filled by one read straight from the stream. Two names of 32 characters and two 32-bit integers
// make the 72 bytes, so a change of member order or size changes what can be read.
struct PITextureHeader {
  RwChar szName[rwTEXTURENAMELENGTH];
  RwChar szMask[rwTEXTURENAMELENGTH];
  RwInt32 iLevels;
  // The low byte is the filter mode and bits 8 to 11 are the addressing mode, used for both U and
  // V. 0x1106 gives filter 6 and addressing 1.
  RwInt32 iFilterAddressing;
};
static_assert(sizeof(PITextureHeader) == kHeaderBytes, "the texture header is a file format");

// Takes arrays with gaps and clears the slots it frees, so a second call on the same array does
// nothing.
void DestroyAll(RwImage** apImages, RwInt32 iCount) {
  for (RwInt32 i = 0; i < iCount; ++i) {
    if (apImages[i] != nullptr) {
      RwImageDestroy(apImages[i]);
      apImages[i] = nullptr;
    }
  }
}

// The images of one texture's levels; FALSE (nothing kept) when one is missing.
RwBool ReadLevels(RwStream* pStream, RwImage** apImages, RwInt32 iLevels, const RwChar* pszName) {
  for (RwInt32 i = 0; i < iLevels; ++i) {
    RwChunkHeaderInfo sInfo;
    // The order matters: the type is looked at only after the header has been read, and the image
    // body is read only once the header says it is an image.
    if (RwStreamReadChunkHeaderInfo(pStream, &sInfo) == nullptr || sInfo.uType != rwID_IMAGE ||
        (apImages[i] = RwImageStreamRead(pStream)) == nullptr) {
      RwOsLogError("RtPITexDictionaryStreamRead: level %d of %s is not an image", i, pszName);
      // Slot i holds no image at this point, so only the levels before it are released.
      DestroyAll(apImages, i);
      return FALSE;
    }
    // An image already carrying the flag is left as it is, so the correction is not applied twice.
    if ((apImages[i]->iFlags & rwIMAGEGAMMARASTER) == 0) {
      RwImageGammaCorrect(apImages[i]);
    }
  }
  return TRUE;
}

// Builds the raster of the level images (which it may replace by resampled ones).
RwRaster* BuildRaster(RwImage** apImages, RwInt32 iLevels) {
  const RwInt32 iType = rwRASTERTYPETEXTURE | (iLevels > 1 ? rwRASTERFORMATMIPMAP : 0);
  RwInt32 iWidth = 0, iHeight = 0, iDepth = 0, iFormat = 0;
  // Level 0 alone decides size, depth and format. The size that comes back may differ from the
  // picture's, which the comparison below catches.
  if (RwImageFindRasterFormat(apImages[0], iType, &iWidth, &iHeight, &iDepth, &iFormat) == nullptr) {
    return nullptr;
  }
  RwRaster* pRaster = RwRasterCreate(iWidth, iHeight, iDepth, iFormat);
  if (pRaster == nullptr) {
    return nullptr;
  }
  // The device takes the picture at its own size, so the images go in unchanged.
  if (iWidth == apImages[0]->iWidth && iHeight == apImages[0]->iHeight) {
    return pRaster;
  }
  if (iDepth == 8) {
    // Resampled pictures are no longer palette pictures: a 32-bit raster, else 16-bit.
    RwRasterDestroy(pRaster);
    // The pixel format and both palette bits are cleared so that the new format can be put in
    // without mixing with the old one; the other bits stay as found.
    const RwInt32 iBase = iFormat & ~rwRASTERFORMATPIXELFORMATMASK & ~(rwRASTERFORMATPAL8 | rwRASTERFORMATPAL4);
    pRaster = RwRasterCreate(iWidth, iHeight, 32, iBase | rwRASTERFORMAT8888);
    if (pRaster == nullptr) {
      pRaster = RwRasterCreate(iWidth, iHeight, 16, iBase | rwRASTERFORMAT1555);
    }
    if (pRaster == nullptr) {
      return nullptr;
    }
  }
  // The raster may have fewer levels than the file. The surplus images are neither resampled here
  // nor written by ReadTexture, whose loop has the same bound.
  const RwInt32 iRasterLevels = RwRasterGetNumLevels(pRaster);
  RwInt32 iLevelWidth = iWidth, iLevelHeight = iHeight;
  for (RwInt32 i = 0; i < iLevels && i < iRasterLevels; ++i) {
    RwImage* pResampled = RwImageCreateResample(apImages[i], iLevelWidth, iLevelHeight);
    if (pResampled == nullptr) {
      // Only the raster is released here. The images, resampled or not, still belong to
      // ReadTexture, which destroys them when it gets NULL.
      RwRasterDestroy(pRaster);
      return nullptr;
    }
    // The old image goes only once its replacement exists, so the slot holds one live image
    // whichever way the loop ends.
    RwImageDestroy(apImages[i]);
    apImages[i] = pResampled;
    // Each side halves on its own and stops at 1: 8 x 2 is followed by 4 x 1, 2 x 1 and 1 x 1.
    iLevelWidth = iLevelWidth > 1 ? iLevelWidth / 2 : 1;
    iLevelHeight = iLevelHeight > 1 ? iLevelHeight / 2 : 1;
  }
  return pRaster;
}

RwTexture* ReadTexture(RwStream* pStream, const PITextureHeader& sHeader) {
  RwImage* apImages[kMaxLevels] = {};
  if (!ReadLevels(pStream, apImages, sHeader.iLevels, sHeader.szName)) {
    return nullptr;
  }
  RwRaster* pRaster = BuildRaster(apImages, sHeader.iLevels);
  if (pRaster == nullptr) {
    RwOsLogError("RtPITexDictionaryStreamRead: no raster for %s", sHeader.szName);
    DestroyAll(apImages, sHeader.iLevels);
    return nullptr;
  }
  const RwInt32 iRasterLevels = RwRasterGetNumLevels(pRaster);
  for (RwInt32 i = 0; i < sHeader.iLevels && i < iRasterLevels; ++i) {
    if (RwRasterLock(pRaster, static_cast<RwUInt8>(i), rwRASTERLOCKWRITE) == nullptr) {
      continue;
    }
    const RwBool bWritten = RwRasterSetFromImage(pRaster, apImages[i]) != nullptr;
    // Unlocked before the result is looked at, so the failure path does not destroy a locked
    // raster.
    RwRasterUnlock(pRaster);
    if (!bWritten) {
      RwOsLogError("RtPITexDictionaryStreamRead: level %d of %s not written", i, sHeader.szName);
      DestroyAll(apImages, sHeader.iLevels);
      RwRasterDestroy(pRaster);
      return nullptr;
    }
  }
  // The pixels are in the raster now and the images have done their work.
  DestroyAll(apImages, sHeader.iLevels);
  RwTexture* pTexture = RwTextureCreate(pRaster);
  if (pTexture == nullptr) {
    // No texture took the raster over, so it has to be released here.
    RwRasterDestroy(pRaster);
    return nullptr;
  }
  RwTextureSetName(pTexture, sHeader.szName);
  RwTextureSetMaskName(pTexture, sHeader.szMask);
  const RwInt32 iAddressing = (sHeader.iFilterAddressing >> 8) & 0xF;
  RwTextureSetFilterMode(pTexture, sHeader.iFilterAddressing & 0xFF);
  RwTextureSetAddressingU(pTexture, iAddressing);
  RwTextureSetAddressingV(pTexture, iAddressing);
  return pTexture;
}

}  // namespace

RwTexDictionary* RtPITexDictionaryStreamRead(RwStream* pStream) {
  RwInt32 iCount = 0;
  if (RwStreamReadInt32(pStream, &iCount, 4) == nullptr) {
    RwOsLogError("RtPITexDictionaryStreamRead: no texture count");
    return nullptr;
  }
  RwTexDictionary* pDictionary = RwTexDictionaryCreate();
  if (pDictionary == nullptr) {
    return nullptr;
  }
  // Counted as unsigned, so the loop end is the count's bit pattern; a stream that runs out
  // earlier ends the loop at the header read.
  const RwUInt32 uCount = static_cast<RwUInt32>(iCount);
  for (RwUInt32 i = 0; i < uCount; ++i) {
    PITextureHeader sHeader;
    if (RwStreamRead(pStream, &sHeader, kHeaderBytes) != kHeaderBytes) {
      RwOsLogError("RtPITexDictionaryStreamRead: header of texture %u cut short", i);
      break;
    }
    // One call covers iLevels and iFilterAddressing, which lie next to each other in the last 8
    // bytes. It must come before the level check.
    RwMemNative32(&sHeader.iLevels, 8);
    // The names in the file need not be terminated, and both the log lines and the texture setters
    // read them as strings.
    sHeader.szName[rwTEXTURENAMELENGTH - 1] = '\0';
    sHeader.szMask[rwTEXTURENAMELENGTH - 1] = '\0';
    if (sHeader.iLevels < 1 || sHeader.iLevels > kMaxLevels) {
      RwOsLogError("RtPITexDictionaryStreamRead: %s has %d levels", sHeader.szName, sHeader.iLevels);
      continue;
    }
    if (RwTexture* pTexture = ReadTexture(pStream, sHeader)) {
      RwTexDictionaryAddTexture(pDictionary, pTexture);
    }
  }
  return pDictionary;
}
