// The native texture chunk of texture dictionaries: a texture's names, filtering and
// addressing, its raster's format and size, palette, and every mip level's bytes exactly as
// the device texture holds them (compressed levels included).

#include <cstdint>
#include <cstring>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/os/os.h"

namespace {

// Converts between a texture in memory and one chunk of a texture dictionary. Writing measures the
// chunk first, then emits the texture head, the raster head, the palette and each level with its
// byte count. Reading checks both heads against the device and the bytes left before it makes a
// raster. The stored bytes then go straight into a raster of the same format and size or, if
// conversion is switched on, through a decoded image for each level. A failed read destroys its
// raster and leaves the caller's texture null.
constexpr RwInt32 kPlatformD3D8 = 8;
constexpr RwUInt32 kHeader = sizeof(RwChunkHeader);
constexpr RwUInt32 kPal4Bytes = 128;
constexpr RwUInt32 kPal8Bytes = 1024;
// Both totals include the header of the struct chunk, which the writer takes off again for that
// chunk's length. The 88 is the 72-byte texture head plus the 16-byte raster head.
constexpr RwUInt32 kNoRasterSize = kHeader + 72;
constexpr RwUInt32 kRasterSize = kHeader + 88;
// Compression numbers run from 1 to 5, and 0 means not compressed.
constexpr RwUInt8 kMaxCompression = 5;

struct NativeTextureHead {
  RwInt32 iPlatform;
  RwUInt32 uFilterAddressing;
  RwChar szName[rwTEXTURENAMELENGTH];
  RwChar szMask[rwTEXTURENAMELENGTH];
};
static_assert(sizeof(NativeTextureHead) == 72, "native texture head is a file format");

// Members are grouped by width: two of 32 bits, two of 16, then four single bytes. Each multi-byte
// group is converted to native order by its own call, so moving a member to another group would
// break both reader and writer. Bits 8 to 15 of uFormat are what RwRaster keeps in its own
// one-byte uFormat.
struct NativeRasterHead {
  RwUInt32 uFormat;
  RwUInt32 uAlpha;
  RwUInt16 uWidth;
  RwUInt16 uHeight;
  RwUInt8 uDepth;
  RwUInt8 uNumLevels;
  RwUInt8 uType;
  RwUInt8 uCompression;
};
static_assert(sizeof(NativeRasterHead) == 16, "native raster head is a file format");
static_assert(offsetof(NativeRasterHead, uWidth) == 8, "native raster head is a file format");

// While this is off, a texture that cannot be read directly is refused.
RwBool s_bConversion = FALSE;

// PAL4 is tested first, so a format with both flags would count as PAL4; HeadUsable refuses that
// case on reading.
RwUInt32 PaletteBytes(RwUInt32 uFormat) {
  if ((uFormat & rwRASTERFORMATPAL4) != 0) {
    return kPal4Bytes;
  }
  return (uFormat & rwRASTERFORMATPAL8) != 0 ? kPal8Bytes : 0;
}

// Takes 1 to 5 only, as 0 would index before the table. The reader calls it after HeadUsable and a
// test for 0.
D3DFORMAT CompressedFormatOf(RwUInt8 uCompression) {
  static const D3DFORMAT aeFormats[] = {D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5};
  return aeFormats[uCompression - 1];
}

RwUInt8 CompressionOf(const RwRaster* pRaster) {
  const RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
  // Without the extension the format counts as 0, which matches none of the five, so the raster is
  // stored as uncompressed.
  const RwUInt32 uFormat = pExt != nullptr ? pExt->uCompressedFormat : 0;
  for (RwUInt8 i = 1; i <= kMaxCompression; ++i) {
    if (uFormat == static_cast<RwUInt32>(CompressedFormatOf(i))) {
      return i;
    }
  }
  return 0;
}

// A level's rows as the device lays them out: block rows for compressed rasters.
RwUInt32 LevelRows(const RwRaster* pRaster, RwInt32 iLevel) {
  // Heights halve down to 1. A raster 64 high is 2 high at level 5, which is one block row when
  // compressed: (2 + 3) / 4 = 1.
  RwInt32 iHeight = pRaster->iHeight >> iLevel;
  iHeight = iHeight > 0 ? iHeight : 1;
  return RwD3D8RasterIsCompressed(pRaster) ? static_cast<RwUInt32>((iHeight + 3) / 4) : static_cast<RwUInt32>(iHeight);
}

// Moves a level's bytes between the stream and the locked level, row by row, so that the
// stream holds them without the device's row padding.
RwBool TransferLevel(RwStream* pStream, RwRaster* pRaster, RwInt32 iLevel, RwUInt32 uBytes, RwBool bWrite) {
  // Measured before the lock, which gives the raster the level's own size.
  const RwUInt32 uRows = LevelRows(pRaster, iLevel);
  // The directions are opposite: writing to the stream reads the raster.
  RwUInt8* pPixels =
      RwRasterLock(pRaster, static_cast<RwUInt8>(iLevel), bWrite ? rwRASTERLOCKREAD : rwRASTERLOCKWRITELEVEL);
  if (pPixels == nullptr) {
    return FALSE;
  }
  // A 64 x 64 DXT1 level of 2048 bytes has 16 block rows of 128 bytes. If the count does not
  // divide evenly, or a row is longer than the locked stride, nothing is moved. The stride is read
  // after the lock because it is then the level's own.
  const RwUInt32 uRowBytes = uBytes / uRows;
  RwBool bOk = uRowBytes * uRows == uBytes && uRowBytes <= static_cast<RwUInt32>(pRaster->iStride);
  for (RwUInt32 y = 0; bOk && y < uRows; ++y) {
    RwUInt8* pRow = pPixels + static_cast<size_t>(y) * static_cast<size_t>(pRaster->iStride);
    bOk = bWrite ? RwStreamWrite(pStream, pRow, uRowBytes) != nullptr : RwStreamRead(pStream, pRow, uRowBytes) == uRowBytes;
  }
  // Reached after a failed transfer too, so the lock is always given back.
  RwRasterUnlock(pRaster);
  return bOk;
}

RwBool TransferPalette(RwStream* pStream, RwRaster* pRaster, RwUInt32 uBytes, RwBool bWrite) {
  if (uBytes == 0) {
    return TRUE;
  }
  RwUInt8* pPalette = RwRasterLockPalette(pRaster, bWrite ? rwRASTERLOCKREAD : rwRASTERLOCKWRITE);
  if (pPalette == nullptr) {
    return FALSE;
  }
  const RwBool bOk =
      bWrite ? RwStreamWrite(pStream, pPalette, uBytes) != nullptr : RwStreamRead(pStream, pPalette, uBytes) == uBytes;
  RwRasterUnlockPalette(pRaster);
  return bOk;
}

// The raster holding stored DXT data as it is: its own managed device texture of the DXT
// format. NULL when the device cannot take the format or make the texture.
RwRaster* CreateCompressedRaster(const NativeRasterHead& sHead, D3DFORMAT eFormat) {
  IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
  if (pDevice == nullptr || !RwD3D8CheckTextureFormat(eFormat)) {
    return nullptr;
  }
  // rwRASTERDONTALLOCATE asks for a raster without a texture of its own, since the DXT texture is
  // attached below.
  RwRaster* pRaster = RwRasterCreate(sHead.uWidth, sHead.uHeight, 0,
                                     static_cast<RwInt32>(sHead.uType) | rwRASTERDONTALLOCATE |
                                         static_cast<RwInt32>(sHead.uFormat & rwRASTERFORMATMASK));
  if (pRaster == nullptr) {
    return nullptr;
  }
  RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
  // Direct3D reads a level count of 0 as a request for the whole chain; HeadUsable has already
  // refused a stored count of 0.
  const RwUInt32 uLevels = (sHead.uFormat & rwRASTERFORMATMIPMAP) != 0 ? sHead.uNumLevels : 1;
  IDirect3DTexture8* pTexture = nullptr;
  if (pExt == nullptr ||
      D3DFailed(pDevice->pFuncs->CreateTexture(pDevice, sHead.uWidth, sHead.uHeight, uLevels, 0, eFormat,
                                               D3DPOOL_MANAGED, &pTexture))) {
    RwRasterDestroy(pRaster);
    return nullptr;
  }
  pExt->pTexture = pTexture;
  pExt->uAlpha = sHead.uAlpha != 0 ? 1 : 0;
  pExt->uCompressedFormat = static_cast<RwUInt32>(eFormat);
  pRaster->uFlags &= static_cast<RwUInt8>(~rwRASTERDONTALLOCATE);
  return pRaster;
}

// The pixel format that stands in for DXT data the device cannot hold.
RwInt32 SubstituteFormat(const NativeRasterHead& sHead) {
  // DXT1 has at most one bit of alpha, so 1555 keeps all of it and 565 serves when there is none.
  // The other formats carry finer alpha and prefer 4444, with 1555 as the last resort.
  if (sHead.uCompression == 1) {
    return sHead.uAlpha != 0 ? rwRASTERFORMAT1555 : rwRASTERFORMAT565;
  }
  return RwD3D8CheckTextureFormat(D3DFMT_A4R4G4B4) ? rwRASTERFORMAT4444 : rwRASTERFORMAT1555;
}

RwRaster* CreatePlainRaster(const NativeRasterHead& sHead, RwInt32 iFormat) {
  RwRaster* pRaster = RwRasterCreate(sHead.uWidth, sHead.uHeight, 0, static_cast<RwInt32>(sHead.uType) | iFormat);
  if (pRaster != nullptr) {
    if (RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster)) {
      // CompressionOf reads this field, so 0 makes the raster count as uncompressed if it is
      // written out later.
      pExt->uCompressedFormat = 0;
    }
  }
  return pRaster;
}

// Reads the palette and the stored levels straight into the raster.
RwBool ReadDirect(RwStream* pStream, RwRaster* pRaster, const NativeRasterHead& sHead, RwUInt32 uLeft) {
  const RwUInt32 uPalette = PaletteBytes(sHead.uFormat);
  if (uPalette > uLeft || !TransferPalette(pStream, pRaster, uPalette, FALSE)) {
    RwOsLogError("RwD3D8NativeTextureRead: palette cut short");
    return FALSE;
  }
  uLeft -= uPalette;
  const RwUInt8 uAutoMip = static_cast<RwUInt8>(rwRASTERFORMATAUTOMIPMAP >> 8);
  const RwUInt8 uKeptFormat = pRaster->uFormat;
  // The raster keeps format bits 8 to 15 in one byte, hence the shift above. The auto-mipmap bit
  // is out while levels are counted and filled, so that the stored levels are copied like ordinary
  // ones. It is put back after the loop on success and failure alike.
  pRaster->uFormat &= static_cast<RwUInt8>(~uAutoMip);
  const RwInt32 iRasterLevels = RwRasterGetNumLevels(pRaster);
  RwBool bOk = sHead.uNumLevels <= iRasterLevels;
  if (!bOk) {
    RwOsLogError("RwD3D8NativeTextureRead: %u levels stored, the raster has %d", sHead.uNumLevels, iRasterLevels);
  }
  for (RwInt32 iLevel = 0; bOk && iLevel < sHead.uNumLevels; ++iLevel) {
    RwInt32 iBytes = 0;
    // The stored count has to equal the size the raster gives for the level, because the bytes are
    // copied without being interpreted. Testing uLeft against 4 first keeps uLeft - 4 from
    // wrapping around.
    const RwUInt32 uExpected = static_cast<RwUInt32>(RwD3D8RasterGetLevelSize(pRaster, iLevel));
    if (uLeft < 4 || RwStreamReadInt32(pStream, &iBytes, 4) == nullptr) {
      RwOsLogError("RwD3D8NativeTextureRead: no byte count for level %d", iLevel);
      bOk = FALSE;
    } else if (static_cast<RwUInt32>(iBytes) != uExpected || uExpected > uLeft - 4) {
      RwOsLogError("RwD3D8NativeTextureRead: level %d holds %d bytes, %u expected", iLevel, iBytes, uExpected);
      bOk = FALSE;
    } else if (!TransferLevel(pStream, pRaster, iLevel, uExpected, FALSE)) {
      RwOsLogError("RwD3D8NativeTextureRead: level %d cut short", iLevel);
      bOk = FALSE;
    } else {
      uLeft -= 4 + uExpected;
    }
  }
  pRaster->uFormat = uKeptFormat;
  // Whatever follows the last level is skipped, so the stream stands past the chunk for the next
  // reader.
  return bOk && (uLeft == 0 || RwStreamSkip(pStream, uLeft) != nullptr);
}

// Turns one stored level (n bytes in pData) into the RGBA or palettised image of its size.
RwBool DecodeLevel(const RwUInt8* pData, RwUInt32 uBytes, const NativeRasterHead& sHead, RwImage* pImage) {
  const RwInt32 iWidth = pImage->iWidth;
  const RwInt32 iHeight = pImage->iHeight;
  // Palettised levels hold one index byte per pixel, for PAL4 as well as PAL8. Stored rows may be
  // longer than the width, and the excess is dropped.
  if (pImage->iDepth == 8) {
    const RwUInt32 uRow = uBytes / static_cast<RwUInt32>(iHeight);
    if (uRow < static_cast<RwUInt32>(iWidth)) {
      return FALSE;
    }
    for (RwInt32 y = 0; y < iHeight; ++y) {
      std::memcpy(pImage->pPixels + static_cast<size_t>(y) * pImage->iStride, pData + static_cast<size_t>(y) * uRow,
                  static_cast<size_t>(iWidth));
    }
    return TRUE;
  }
  if (sHead.uCompression != 0) {
    // The decoders write whole blocks, so they work on a picture of whole blocks.
    const RwInt32 iBlocksX = (iWidth + 3) / 4;
    // A 10 x 6 DXT1 level is 3 x 2 blocks, so it needs 48 bytes. It decodes to 12 x 8 pixels in
    // 384 bytes, and the copy below keeps 40 bytes of each 48-byte row for 6 rows.
    const RwInt32 iBlocksY = (iHeight + 3) / 4;
    const RwUInt32 uBlockBytes = sHead.uCompression == 1 ? 8 : 16;
    if (uBytes < static_cast<RwUInt32>(iBlocksX * iBlocksY) * uBlockBytes) {
      return FALSE;
    }
    const size_t uDecoded = static_cast<size_t>(iBlocksX) * 4 * static_cast<size_t>(iBlocksY) * 4 * 4;
    auto* pDecoded = static_cast<RwUInt8*>(RwMalloc(uDecoded));
    if (pDecoded == nullptr) {
      return FALSE;
    }
    if (sHead.uCompression == 1) {
      RwD3D8DecompressDXT1(iBlocksX * 4, iBlocksY * 4, pDecoded, pData);
    } else if (sHead.uCompression <= 3) {
      // DXT2 shares the block layout of DXT3, and DXT4 that of DXT5; the pairs differ in whether
      // colour is premultiplied by alpha.
      RwD3D8DecompressDXT3(iBlocksX * 4, iBlocksY * 4, pDecoded, pData);
    } else {
      RwD3D8DecompressDXT5(iBlocksX * 4, iBlocksY * 4, pDecoded, pData);
    }
    for (RwInt32 y = 0; y < iHeight; ++y) {
      std::memcpy(pImage->pPixels + static_cast<size_t>(y) * pImage->iStride,
                  pDecoded + static_cast<size_t>(y) * static_cast<size_t>(iBlocksX) * 16, static_cast<size_t>(iWidth) * 4);
    }
    RwFree(pDecoded);
    return TRUE;
  }
  const RwInt32 iPixelFormat = static_cast<RwInt32>(sHead.uFormat) & rwRASTERFORMATPIXELFORMATMASK;
  const RwUInt32 uPixelBytes = sHead.uDepth / 8u;
  const RwUInt32 uRow = uBytes / static_cast<RwUInt32>(iHeight);
  // uPixel below has room for four bytes, so a greater depth would overrun it, and a depth under 8
  // bits would give no bytes at all.
  if (uPixelBytes == 0 || uPixelBytes > 4 || uRow < uPixelBytes * static_cast<RwUInt32>(iWidth)) {
    return FALSE;
  }
  for (RwInt32 y = 0; y < iHeight; ++y) {
    for (RwInt32 x = 0; x < iWidth; ++x) {
      RwUInt32 uPixel = 0;
      std::memcpy(&uPixel, pData + static_cast<size_t>(y) * uRow + static_cast<size_t>(x) * uPixelBytes, uPixelBytes);
      RwRGBA* pOut = reinterpret_cast<RwRGBA*>(pImage->pPixels + static_cast<size_t>(y) * pImage->iStride) + x;
      // These formats hold alpha, red, green and blue from the top byte down, so 0x80FF4020
      // becomes red 0xFF, green 0x40, blue 0x20 and alpha 0x80. For 888 the top byte is ignored
      // and alpha is 255.
      if (iPixelFormat == rwRASTERFORMAT888 || iPixelFormat == rwRASTERFORMAT8888) {
        *pOut = {static_cast<RwUInt8>(uPixel >> 16), static_cast<RwUInt8>(uPixel >> 8), static_cast<RwUInt8>(uPixel),
                 iPixelFormat == rwRASTERFORMAT888 ? static_cast<RwUInt8>(255) : static_cast<RwUInt8>(uPixel >> 24)};
      } else if (!RwD3D8PixelToRGBA(pOut, &uPixel, iPixelFormat)) {
        return FALSE;
      }
    }
  }
  return TRUE;
}

// Reads the stored levels through images into a raster of another format or size.
RwBool ReadConverted(RwStream* pStream, RwRaster* pRaster, const NativeRasterHead& sHead, RwUInt32 uLeft) {
  RwRGBA asPalette[256];
  // Zeroed because a PAL4 palette fills only its first 128 bytes, while the whole array is copied
  // into each image.
  std::memset(asPalette, 0, sizeof(asPalette));
  const RwUInt32 uPalette = PaletteBytes(sHead.uFormat);
  if (uPalette > uLeft || RwStreamRead(pStream, asPalette, uPalette) != uPalette) {
    RwOsLogError("RwD3D8NativeTextureRead: palette cut short");
    return FALSE;
  }
  uLeft -= uPalette;
  const RwInt32 iRasterLevels = RwRasterGetNumLevels(pRaster);
  for (RwInt32 iLevel = 0; iLevel < sHead.uNumLevels; ++iLevel) {
    RwInt32 iBytes = 0;
    // The sign is tested before the cast and uLeft before the subtraction, so neither can turn
    // into a huge unsigned number.
    if (uLeft < 4 || RwStreamReadInt32(pStream, &iBytes, 4) == nullptr || iBytes < 0 ||
        static_cast<RwUInt32>(iBytes) > uLeft - 4) {
      RwOsLogError("RwD3D8NativeTextureRead: level %d cut short", iLevel);
      return FALSE;
    }
    const RwUInt32 uBytes = static_cast<RwUInt32>(iBytes);
    uLeft -= 4 + uBytes;
    // Levels the raster does not have are stepped over, so that the stream still lines up with the
    // next byte count.
    if (iLevel >= iRasterLevels) {
      if (RwStreamSkip(pStream, uBytes) == nullptr) {
        return FALSE;
      }
      continue;
    }
    // Taken from the stored head and not from the raster, because the bytes follow the stored
    // size. A 64 x 16 texture is 2 x 1 at level 5, as 16 >> 5 is 0 and becomes 1.
    const RwInt32 iWidth = (sHead.uWidth >> iLevel) > 0 ? sHead.uWidth >> iLevel : 1;
    const RwInt32 iHeight = (sHead.uHeight >> iLevel) > 0 ? sHead.uHeight >> iLevel : 1;
    const RwBool bPalettised = uPalette > 0;
    RwImage* pImage = RwImageCreate(iWidth, iHeight, bPalettised ? 8 : 32);
    auto* pData = static_cast<RwUInt8*>(RwMalloc(uBytes > 0 ? uBytes : 1));
    // Each step runs only if those before it succeeded; the cleanup below runs either way.
    RwBool bOk = pImage != nullptr && pData != nullptr && RwImageAllocatePixels(pImage) != nullptr &&
                 RwStreamRead(pStream, pData, uBytes) == uBytes;
    if (bOk && bPalettised) {
      std::memcpy(pImage->pPalette, asPalette, sizeof(asPalette));
    }
    bOk = bOk && DecodeLevel(pData, uBytes, sHead, pImage);
    if (bOk) {
      // The lock picks the level that the image is written to.
      bOk = RwRasterLock(pRaster, static_cast<RwUInt8>(iLevel), rwRASTERLOCKWRITELEVEL) != nullptr;
      if (bOk) {
        bOk = RwRasterSetFromImage(pRaster, pImage) != nullptr;
        RwRasterUnlock(pRaster);
      }
    }
    RwFree(pData);
    if (pImage != nullptr) {
      RwImageDestroy(pImage);
    }
    if (!bOk) {
      RwOsLogError("RwD3D8NativeTextureRead: level %d not converted", iLevel);
      return FALSE;
    }
  }
  return uLeft == 0 || RwStreamSkip(pStream, uLeft) != nullptr;
}

// A raster a dictionary may hold: one with a texture behind it. A z-buffer or a camera
// raster has no pixels to store, and making one of the stated size would ask the device for
// a surface of any size a file cares to name.
RwBool IsTextureType(RwUInt8 uType) {
  return uType == rwRASTERTYPENORMAL || uType == rwRASTERTYPETEXTURE || uType == rwRASTERTYPECAMERATEXTURE;
}

RwBool HeadUsable(const NativeTextureHead& sTexture, const NativeRasterHead& sRaster) {
  if (sTexture.iPlatform != kPlatformD3D8) {
    RwOsLogError("RwD3D8NativeTextureRead: platform %d", sTexture.iPlatform);
    return FALSE;
  }
  const RwBool bBothPalettes =
      (sRaster.uFormat & rwRASTERFORMATPAL4) != 0 && (sRaster.uFormat & rwRASTERFORMATPAL8) != 0;
  // Later steps lean on these limits: CompressedFormatOf indexes a table of five, CreateTexture
  // gives 0 levels a meaning of its own, and PaletteBytes can report only one palette.
  if (sRaster.uWidth == 0 || sRaster.uHeight == 0 || sRaster.uNumLevels == 0 || bBothPalettes ||
      sRaster.uCompression > kMaxCompression || !IsTextureType(sRaster.uType)) {
    RwOsLogError("RwD3D8NativeTextureRead: raster %u x %u, %u levels, format 0x%X, type %u, compression %u",
                 sRaster.uWidth, sRaster.uHeight, sRaster.uNumLevels, sRaster.uFormat, sRaster.uType,
                 sRaster.uCompression);
    return FALSE;
  }
  // No texture larger than the device's largest is made, stored levels or not.
  const D3DCAPS8* pCaps = RwD3D8GetCaps();
  // Without caps there is no limit to test against, so the texture is refused as well.
  if (pCaps == nullptr || pCaps->MaxTextureWidth == 0 || sRaster.uWidth > pCaps->MaxTextureWidth ||
      sRaster.uHeight > pCaps->MaxTextureHeight) {
    RwOsLogError("RwD3D8NativeTextureRead: a %u x %u raster is beyond the device's largest texture (%u x %u)",
                 sRaster.uWidth, sRaster.uHeight, pCaps != nullptr ? pCaps->MaxTextureWidth : 0,
                 pCaps != nullptr ? pCaps->MaxTextureHeight : 0);
    return FALSE;
  }
  return TRUE;
}

// Names are NUL-padded but not always terminated within their 32 bytes.
void CopyName(RwChar* pszOut, const RwChar* pszStored) {
  std::memcpy(pszOut, pszStored, rwTEXTURENAMELENGTH);
  // A name that fills all 32 bytes loses its last character to the terminator.
  pszOut[rwTEXTURENAMELENGTH - 1] = '\0';
}

}  // namespace

void RwD3D8NativeTextureSetConversion(RwBool bOn) { s_bConversion = bOn; }

RwBool RwD3D8NativeTextureGetSize(void* pOut, void* pInOut, RwInt32 iNumber) {
  auto* pSize = static_cast<RwUInt32*>(pOut);
  auto* pTexture = static_cast<RwTexture*>(pInOut);
  RwRaster* pRaster = pTexture->pRaster;
  if (pRaster == nullptr) {
    *pSize = kNoRasterSize;
    return TRUE;
  }
  // The raster holds only the high byte of its format flags, so the shift by 8 gives back the bits
  // PaletteBytes tests.
  RwUInt32 uSize = kRasterSize + PaletteBytes(static_cast<RwUInt32>(pRaster->uFormat) << 8);
  const RwInt32 iLevels = RwRasterGetNumLevels(pRaster);
  for (RwInt32 i = 0; i < iLevels; ++i) {
    // The 4 is the byte count stored before each level. This sum becomes the chunk length, so it
    // has to change together with what RwD3D8NativeTextureWrite emits.
    uSize += 4 + static_cast<RwUInt32>(RwD3D8RasterGetLevelSize(pRaster, i));
  }
  *pSize = uSize;
  return TRUE;
}

RwBool RwD3D8NativeTextureWrite(void* pOut, void* pInOut, RwInt32 iNumber) {
  auto* pStream = static_cast<RwStream*>(pOut);
  auto* pTexture = static_cast<RwTexture*>(pInOut);
  RwRaster* pRaster = pTexture->pRaster;
  RwUInt32 uSize = 0;
  if (pRaster == nullptr || !RwD3D8NativeTextureGetSize(&uSize, pTexture, 0)) {
    RwOsLogError("RwD3D8NativeTextureWrite: texture \"%s\" has no raster", pTexture->szName);
    return FALSE;
  }
  NativeTextureHead sTexture;
  // The zeros pad the names: at most 31 characters are copied into each, so both end in a NUL and
  // no stray memory reaches the file.
  std::memset(&sTexture, 0, sizeof(sTexture));
  sTexture.iPlatform = kPlatformD3D8;
  sTexture.uFilterAddressing = pTexture->uFilterAddressing & 0xFFFF;
  std::memcpy(sTexture.szName, pTexture->szName, strnlen(pTexture->szName, rwTEXTURENAMELENGTH - 1));
  std::memcpy(sTexture.szMask, pTexture->szMask, strnlen(pTexture->szMask, rwTEXTURENAMELENGTH - 1));
  const RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster);
  const RwInt32 iLevels = RwRasterGetNumLevels(pRaster);
  NativeRasterHead sRaster;
  sRaster.uFormat = static_cast<RwUInt32>(pRaster->uFormat) << 8;
  sRaster.uAlpha = pExt != nullptr && pExt->uAlpha != 0 ? 1 : 0;
  sRaster.uWidth = static_cast<RwUInt16>(pRaster->iWidth);
  sRaster.uHeight = static_cast<RwUInt16>(pRaster->iHeight);
  sRaster.uDepth = static_cast<RwUInt8>(pRaster->iDepth);
  sRaster.uNumLevels = static_cast<RwUInt8>(iLevels);
  sRaster.uType = pRaster->uType;
  sRaster.uCompression = CompressionOf(pRaster);
  // The pieces add up to the 88 bytes of the two heads: 8 for platform and filtering, 64 for both
  // names at once, 8 for format and alpha, 4 for width and height, 4 for the single bytes. Their
  // order must stay that of the structs, because the reader loads each struct whole.
  if (RwStreamWriteChunkHeader(pStream, rwID_STRUCT, static_cast<RwInt32>(uSize - kHeader), rwLIBRARYVERSION,
                               rwLIBRARYBUILD) == nullptr ||
      RwStreamWriteInt32(pStream, &sTexture.iPlatform, 8) == nullptr ||
      RwStreamWrite(pStream, sTexture.szName, 2 * rwTEXTURENAMELENGTH) == nullptr ||
      RwStreamWriteInt32(pStream, reinterpret_cast<const RwInt32*>(&sRaster), 8) == nullptr ||
      RwStreamWriteInt16(pStream, reinterpret_cast<const RwInt16*>(&sRaster.uWidth), 4) == nullptr ||
      RwStreamWrite(pStream, &sRaster.uDepth, 4) == nullptr ||
      !TransferPalette(pStream, pRaster, PaletteBytes(sRaster.uFormat), TRUE)) {
    RwOsLogError("RwD3D8NativeTextureWrite: texture \"%s\" not written", pTexture->szName);
    return FALSE;
  }
  for (RwInt32 i = 0; i < iLevels; ++i) {
    const RwInt32 iBytes = RwD3D8RasterGetLevelSize(pRaster, i);
    if (RwStreamWriteInt32(pStream, &iBytes, 4) == nullptr ||
        !TransferLevel(pStream, pRaster, i, static_cast<RwUInt32>(iBytes), TRUE)) {
      RwOsLogError("RwD3D8NativeTextureWrite: level %d of \"%s\" not written", i, pTexture->szName);
      return FALSE;
    }
  }
  return TRUE;
}

// Here pOut is the stream to read from and pInOut receives the texture. The result is set to null
// at the start and filled in only at the end, so a failing return leaves it null.
RwBool RwD3D8NativeTextureRead(void* pOut, void* pInOut, RwInt32 iNumber) {
  auto* pStream = static_cast<RwStream*>(pOut);
  auto** ppTexture = static_cast<RwTexture**>(pInOut);
  *ppTexture = nullptr;
  RwUInt32 uLength = 0;
  RwUInt32 uVersion = 0;
  if (!RwStreamFindChunk(pStream, rwID_STRUCT, &uLength, &uVersion)) {
    RwOsLogError("RwD3D8NativeTextureRead: no struct chunk of a readable version");
    return FALSE;
  }
  NativeTextureHead sTexture;
  NativeRasterHead sRaster;
  if (uLength < sizeof(sTexture) + sizeof(sRaster) || RwStreamRead(pStream, &sTexture, sizeof(sTexture)) != sizeof(sTexture) ||
      RwStreamRead(pStream, &sRaster, sizeof(sRaster)) != sizeof(sRaster)) {
    RwOsLogError("RwD3D8NativeTextureRead: struct of %u bytes", uLength);
    return FALSE;
  }
  // The sizes are in bytes: two 32-bit values at the front of each head, then width and height.
  // Names and single bytes need no swapping. HeadUsable has to come after, as it tests the
  // converted values.
  RwMemNative32(&sTexture, 8);
  RwMemNative32(&sRaster, 8);
  RwMemNative16(&sRaster.uWidth, 4);
  if (!HeadUsable(sTexture, sRaster)) {
    return FALSE;
  }
  RwUInt32 uLeft = uLength - static_cast<RwUInt32>(sizeof(sTexture) + sizeof(sRaster));
  // The top level must fit what the chunk has left, and what the memory or file behind the
  // stream still holds, before a raster (and a device texture of the stated size) is made
  // for it.
  RwUInt32 uStreamLeft = 0;
  // If the stream cannot tell how much it still holds, the chunk's own length stands.
  if (RwStreamBytesLeft(pStream, &uStreamLeft) && uStreamLeft < uLeft) {
    uLeft = uStreamLeft;
  }
  // Done in 64 bits because 65535 x 65535 x 32 does not fit in 32. A 256 x 256 DXT1 top level is
  // 64 x 64 blocks of 8 bytes, 32768 in all. The same size at 8 bits with a PAL8 palette needs
  // 65536 + 4 + 1024 = 66564 bytes.
  const std::uint64_t uBlocks = static_cast<std::uint64_t>((sRaster.uWidth + 3) / 4) * ((sRaster.uHeight + 3) / 4);
  const std::uint64_t uTop = sRaster.uCompression != 0
                                 ? uBlocks * (sRaster.uCompression == 1 ? 8u : 16u)
                                 : static_cast<std::uint64_t>(sRaster.uWidth) * sRaster.uHeight * sRaster.uDepth / 8;
  if (uTop + 4 + PaletteBytes(sRaster.uFormat) > uLeft) {
    RwOsLogError("RwD3D8NativeTextureRead: a %u x %u top level does not fit %u bytes", sRaster.uWidth, sRaster.uHeight,
                 uLeft);
    return FALSE;
  }
  RwRaster* pRaster = nullptr;
  RwBool bSubstitute = FALSE;
  if (sRaster.uCompression != 0) {
    pRaster = CreateCompressedRaster(sRaster, CompressedFormatOf(sRaster.uCompression));
    if (pRaster == nullptr) {
      bSubstitute = TRUE;
      // The stored mipmap flags are carried over, so that the substitute is asked for with the
      // same kind of mip chain.
      const RwInt32 iKept = static_cast<RwInt32>(sRaster.uFormat) & (rwRASTERFORMATMIPMAP | rwRASTERFORMATAUTOMIPMAP);
      pRaster = CreatePlainRaster(sRaster, SubstituteFormat(sRaster) | iKept);
    }
  } else {
    pRaster = CreatePlainRaster(
        sRaster, RwD3D8RasterFindFormat(sRaster.uType, static_cast<RwInt32>(sRaster.uFormat & rwRASTERFORMATMASK)));
  }
  if (pRaster == nullptr) {
    RwOsLogError("RwD3D8NativeTextureRead: no raster for \"%.31s\"", sTexture.szName);
    return FALSE;
  }
  // Raw bytes can be copied only into a raster that came out exactly as stored. The format search
  // or the substitute may have given another format, and then the levels have to go through
  // ReadConverted.
  const RwBool bDirect = !bSubstitute && (static_cast<RwUInt32>(pRaster->uFormat) << 8) == sRaster.uFormat &&
                         pRaster->iWidth == sRaster.uWidth && pRaster->iHeight == sRaster.uHeight;
  if (!bDirect && !s_bConversion) {
    RwOsLogError("RwD3D8NativeTextureRead: \"%.31s\" would need converting, which is switched off", sTexture.szName);
    RwRasterDestroy(pRaster);
    return FALSE;
  }
  if (!(bDirect ? ReadDirect(pStream, pRaster, sRaster, uLeft) : ReadConverted(pStream, pRaster, sRaster, uLeft))) {
    RwRasterDestroy(pRaster);
    return FALSE;
  }
  // CreateCompressedRaster records alpha for the rasters it makes; those stored uncompressed get
  // it here.
  if (sRaster.uCompression == 0) {
    if (RwD3D8RasterExt* pExt = RwD3D8RasterGetExt(pRaster)) {
      pExt->uAlpha = sRaster.uAlpha != 0 ? 1 : 0;
    }
  }
  RwTexture* pTexture = RwTextureCreate(pRaster);
  if (pTexture == nullptr) {
    // No texture has taken the raster over at this point, so it has to be destroyed here.
    RwRasterDestroy(pRaster);
    return FALSE;
  }
  RwChar szName[rwTEXTURENAMELENGTH];
  // The filter mode is in bits 0 to 7, U addressing in 8 to 11 and V addressing in 12 to 15. A
  // value of 0x1106 gives filter 6 and addressing 1 both ways.
  RwTextureSetFilterMode(pTexture, static_cast<RwInt32>(sTexture.uFilterAddressing & 0xFF));
  RwTextureSetAddressingU(pTexture, static_cast<RwInt32>((sTexture.uFilterAddressing >> 8) & 0x0F));
  RwTextureSetAddressingV(pTexture, static_cast<RwInt32>((sTexture.uFilterAddressing >> 12) & 0x0F));
  CopyName(szName, sTexture.szName);
  RwTextureSetName(pTexture, szName);
  CopyName(szName, sTexture.szMask);
  RwTextureSetMaskName(pTexture, szName);
  *ppTexture = pTexture;
  return TRUE;
}
