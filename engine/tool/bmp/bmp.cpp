// The BMP reader: 12-byte core headers and 40-byte (or longer) info headers; 1, 4, 8, 15,
// 16, 24 and 32 bits a pixel; uncompressed or 8-bit run-length rows, stored bottom-up.
// Every size the file states is checked against the file before anything is allocated.

#include <cstring>

#include "engine/os/os.h"
#include "engine/src/rwcore.h"
#include "engine/tool/bmp/bmp.h"

namespace {

// Decodes a BMP file into a new RwImage in one forward pass over the stream. ReadHeaders parses
// the header fields into a BmpHeader and leaves the stream just after the info header; ReadPixels
// depends on that position to read the palette, skip to the pixel data and take the rows in file
// order. Each row lands in a scratch buffer, straight from the stream or through DecodeRLE8Row,
// and ConvertRow unpacks it into the image. RtBMPImageRead opens and closes the stream, so its
// helpers can return early on bad input without closing it.
constexpr RwInt32 kBmpPluginID = 0x19D;
constexpr RwUInt32 kFileHeaderBytes = 14;
constexpr RwUInt32 kCoreHeaderBytes = 12;
constexpr RwUInt32 kInfoHeaderBytes = 40;
constexpr RwInt32 kMaxSide = 16384;  // pixels; far beyond any texture the engine can use

enum BmpCompression {
  kBmpRGB = 0,
  kBmpRLE8 = 1,
  kBmpRLE4 = 2,
};

void BmpError(RwInt32 iCode) { RwErrorRaise(kBmpPluginID, iCode); }

RwUInt16 Read16(const RwUInt8* p) { return static_cast<RwUInt16>(p[0] | (p[1] << 8)); }
// Little-endian whatever the host, and fine at unaligned addresses. Each byte is widened to
// unsigned first, so shifting the top one by 24 cannot run into a sign bit.
RwUInt32 Read32(const RwUInt8* p) {
  return static_cast<RwUInt32>(p[0]) | (static_cast<RwUInt32>(p[1]) << 8) | (static_cast<RwUInt32>(p[2]) << 16) |
         (static_cast<RwUInt32>(p[3]) << 24);
}

struct BmpHeader {
  RwUInt32 uDataOffset;
  RwUInt32 uInfoSize;
  RwInt32 iWidth;
  RwInt32 iHeight;
  RwInt32 iBitCount;
  RwInt32 iCompression;
  RwInt32 iPaletteEntries;  // 0 above 8 bits
};

// The file and info headers; the stream is left after the info header.
RwBool ReadHeaders(RwStream* pStream, BmpHeader* pHeader) {
  // Holds the 14-byte file header plus the first 4 bytes of the info header, its own size, which
  // decides how the rest is laid out.
  RwUInt8 auFile[kFileHeaderBytes + 4];
  if (RwStreamRead(pStream, auFile, 4) != 4) {
    RwOsLogError("RtBMPImageRead: shorter than a file header");
    return FALSE;
  }
  if (auFile[0] != 'B' || auFile[1] != 'M') {
    RwOsLogError("RtBMPImageRead: not a BMP file (no \"BM\")");
    return FALSE;
  }
  // Fills offsets 4 to 17, so the 18 bytes end with the info header's size word and the stream
  // stands 4 bytes into the info header.
  if (RwStreamRead(pStream, auFile + 4, 14) != 14) {
    RwOsLogError("RtBMPImageRead: shorter than a file header");
    return FALSE;
  }
  pHeader->uDataOffset = Read32(auFile + 10);
  pHeader->uInfoSize = Read32(auFile + 14);
  const RwUInt32 uInfoSize = pHeader->uInfoSize;
  if (uInfoSize != kCoreHeaderBytes && uInfoSize < kInfoHeaderBytes) {
    RwOsLogError("RtBMPImageRead: info header of %u bytes", uInfoSize);
    return FALSE;
  }
  // Only the first 40 bytes are used; the rest of a longer header is skipped.
  RwUInt8 auInfo[kInfoHeaderBytes] = {};
  // The size word is already consumed, hence the 4. A 40-byte header keeps 36 and skips 0; a
  // 108-byte one keeps 36 and skips 68. Storing from auInfo + 4 keeps the file's own field offsets
  // valid below.
  const RwUInt32 uKept = (uInfoSize < kInfoHeaderBytes ? uInfoSize : kInfoHeaderBytes) - 4;
  if (RwStreamRead(pStream, auInfo + 4, uKept) != uKept ||
      RwStreamSkip(pStream, uInfoSize - 4 - uKept) == nullptr) {
    RwOsLogError("RtBMPImageRead: info header cut short");
    return FALSE;
  }
  RwInt32 iMaxEntries = 0;
  if (uInfoSize == kCoreHeaderBytes) {
    // Core headers store 16-bit sides; the signed cast makes values from 0x8000 negative, and the
    // size check below rejects them.
    pHeader->iWidth = static_cast<RwInt16>(Read16(auInfo + 4));
    pHeader->iHeight = static_cast<RwInt16>(Read16(auInfo + 6));
    pHeader->iBitCount = Read16(auInfo + 10);
    pHeader->iCompression = kBmpRGB;
    iMaxEntries = pHeader->iBitCount <= 8 ? 1 << pHeader->iBitCount : 0;
    pHeader->iPaletteEntries = iMaxEntries;
  } else {
    pHeader->iWidth = static_cast<RwInt32>(Read32(auInfo + 4));
    pHeader->iHeight = static_cast<RwInt32>(Read32(auInfo + 8));
    pHeader->iBitCount = Read16(auInfo + 14);
    pHeader->iCompression = static_cast<RwInt32>(Read32(auInfo + 16));
    const RwInt32 iUsed = static_cast<RwInt32>(Read32(auInfo + 32));
    iMaxEntries = pHeader->iBitCount <= 8 ? 1 << pHeader->iBitCount : 0;
    // A stated count outside 1 to the maximum means a full table: at 8 bits, 16 gives 16 entries,
    // while 0 or 300 gives 256. This also bounds the palette loop in ReadPixels.
    pHeader->iPaletteEntries = (iUsed >= 1 && iUsed <= iMaxEntries) ? iUsed : iMaxEntries;
  }
  if (pHeader->iCompression == kBmpRLE4) {
    BmpError(RwErrorMakeCode(E_RW_INVIMAGEFORMAT));
    RwOsLogError("RtBMPImageRead: 4-bit run-length files are not read");
    return FALSE;
  }
  switch (pHeader->iBitCount) {
    case 1: case 4: case 8: case 15: case 16: case 24: case 32:
      break;
    default:
      BmpError(RwErrorMakeCode(E_RW_INVIMAGEDEPTH));
      RwOsLogError("RtBMPImageRead: %d bits a pixel", pHeader->iBitCount);
      return FALSE;
  }
  // Top-down files (negative height) are not read.
  if (pHeader->iWidth <= 0 || pHeader->iHeight <= 0 || pHeader->iWidth > kMaxSide || pHeader->iHeight > kMaxSide) {
    RwOsLogError("RtBMPImageRead: size %d x %d", pHeader->iWidth, pHeader->iHeight);
    return FALSE;
  }
  // A palette is accepted only directly after a 12- or 40-byte header. Longer headers pass when
  // the pixels carry their own colours, since no palette has to be located.
  if (pHeader->iPaletteEntries > 0 && uInfoSize != kCoreHeaderBytes && uInfoSize != kInfoHeaderBytes) {
    BmpError(RwErrorMakeCode(E_RW_INVIMAGEFORMAT));
    RwOsLogError("RtBMPImageRead: palette after an info header of %u bytes", uInfoSize);
    return FALSE;
  }
  return TRUE;
}

// Turns one file row into image row pOut.
void ConvertRow(const RwUInt8* pIn, RwUInt8* pOut, RwInt32 iWidth, RwInt32 iBitCount) {
  RwRGBA* pRGBA = reinterpret_cast<RwRGBA*>(pOut);
  for (RwInt32 x = 0; x < iWidth; ++x) {
    switch (iBitCount) {
      case 1:
        // The leftmost pixel is the top bit: x = 10 reads byte 1, shifted right by 5.
        pOut[x] = (pIn[x >> 3] >> (7 - (x & 7))) & 1;
        break;
      case 4:
        pOut[x] = (x & 1) ? (pIn[x >> 1] & 0x0F) : (pIn[x >> 1] >> 4);
        break;
      case 8:
        pOut[x] = pIn[x];
        break;
      case 15: {
        const RwUInt32 w = Read16(pIn + 2 * x);
        // Five bits each of red, green and blue from the top down, moved to the high end of a byte
        // with the low bits left zero, so full red 0x7C00 becomes 248, not 255.
        pRGBA[x] = {static_cast<RwUInt8>((w >> 7) & 0xF8), static_cast<RwUInt8>((w >> 2) & 0xF8),
                    static_cast<RwUInt8>((w << 3) & 0xF8), 255};
        break;
      }
      case 16: {
        const RwUInt32 w = Read16(pIn + 2 * x);
        pRGBA[x] = {static_cast<RwUInt8>((w >> 8) & 0xF8), static_cast<RwUInt8>((w >> 3) & 0xFC),
                    static_cast<RwUInt8>((w << 3) & 0xF8), 255};
        break;
      }
      case 24:
        pRGBA[x] = {pIn[3 * x + 2], pIn[3 * x + 1], pIn[3 * x], 255};
        break;
      default:  // 32
        // Stored blue first, as in 24-bit rows; the fourth byte is ignored.
        pRGBA[x] = {pIn[4 * x + 2], pIn[4 * x + 1], pIn[4 * x], 255};
        break;
    }
  }
}

// Decodes one run-length row into pRow (uRowBytes long, cleared first). Returns 1 for a row
// ended by its end-of-row code, 2 when the end-of-picture code ended it, 0 on bad data.
RwInt32 DecodeRLE8Row(RwStream* pStream, RwUInt8* pRow, RwUInt32 uRowBytes) {
  std::memset(pRow, 0, uRowBytes);
  RwUInt32 uPos = 0;
  for (;;) {
    RwUInt8 auCode[2];
    if (RwStreamRead(pStream, auCode, 2) != 2) {
      RwOsLogError("RtBMPImageRead: run-length data cut short");
      return 0;
    }
    const RwUInt32 n = auCode[0];
    const RwUInt32 v = auCode[1];
    if (n > 0) {
      // uPos never exceeds uRowBytes, so the subtraction cannot wrap; comparing against the room
      // left also avoids an overflowing sum. A row that is exactly full still needs its end code.
      if (n > uRowBytes - uPos) {
        RwOsLogError("RtBMPImageRead: run of %u passes the row end", n);
        return 0;
      }
      std::memset(pRow + uPos, static_cast<int>(v), n);
      uPos += n;
    } else if (v == 0) {
      return 1;
    } else if (v == 1) {
      return 2;
    } else if (v == 2) {
      RwOsLogError("RtBMPImageRead: run-length delta codes are not read");
      return 0;
    } else {
      if (v > uRowBytes - uPos) {
        RwOsLogError("RtBMPImageRead: %u literal bytes pass the row end", v);
        return 0;
      }
      // Literal runs are padded to an even length in the file: 3 literals take 4 bytes, and the
      // extra one is skipped to keep the next code pair aligned.
      if (RwStreamRead(pStream, pRow + uPos, v) != v || ((v & 1) && RwStreamSkip(pStream, 1) == nullptr)) {
        RwOsLogError("RtBMPImageRead: run-length data cut short");
        return 0;
      }
      uPos += v;
    }
  }
}

RwImage* ReadPixels(RwStream* pStream, const BmpHeader& sHeader) {
  const RwUInt32 uInfoSize = sHeader.uInfoSize;
  const RwUInt32 uEntryBytes = uInfoSize == kCoreHeaderBytes ? 3 : 4;
  const RwUInt32 uPaletteBytes = static_cast<RwUInt32>(sHeader.iPaletteEntries) * uEntryBytes;
  const RwUInt32 uHeaderEnd = kFileHeaderBytes + uInfoSize + uPaletteBytes;
  // A row as stored, and as the conversion reads it: 15-bit pixels take two bytes each.
  const RwUInt32 uStoredBits = sHeader.iBitCount == 15 ? 16u : static_cast<RwUInt32>(sHeader.iBitCount);
  // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 15 bytes, stored as 16. With
  // sides capped at kMaxSide the product stays far inside 32 bits.
  const RwUInt32 uRowBytes = ((uStoredBits * static_cast<RwUInt32>(sHeader.iWidth) + 7) / 8 + 3) & ~3u;
  const RwBool bRaw = sHeader.iCompression == kBmpRGB || sHeader.iBitCount == 24;
  if (!bRaw && sHeader.iCompression != kBmpRLE8) {
    BmpError(RwErrorMakeCode(E_RW_INVIMAGEFORMAT));
    RwOsLogError("RtBMPImageRead: compression %d is not read", sHeader.iCompression);
    return nullptr;
  }
  // What the file states must lie inside it, before anything is made.
  RwUInt32 uLeft = 0;  // after the info header
  // The first test catches a header size that would have wrapped uHeaderEnd. The second guarantees
  // that the later skip from uHeaderEnd to the pixel data is not negative.
  if (uInfoSize > UINT32_MAX - kFileHeaderBytes - uPaletteBytes || sHeader.uDataOffset < uHeaderEnd) {
    RwOsLogError("RtBMPImageRead: pixel data at %u overlaps the headers", sHeader.uDataOffset);
    return nullptr;
  }
  if (RwStreamBytesLeft(pStream, &uLeft)) {
    const uint64_t uFileEnd = static_cast<uint64_t>(kFileHeaderBytes) + uInfoSize + uLeft;
    // Summed in 64 bits so that a huge offset cannot wrap past the test. Run-length data has no
    // length known in advance, so only its start is checked here. When the bytes left are unknown,
    // short reads are caught as they happen.
    const uint64_t uRowsEnd =
        static_cast<uint64_t>(sHeader.uDataOffset) + (bRaw ? static_cast<uint64_t>(uRowBytes) * sHeader.iHeight : 0);
    if (uHeaderEnd > uFileEnd || uRowsEnd > uFileEnd) {
      RwOsLogError("RtBMPImageRead: palette or rows pass the end of the file");
      return nullptr;
    }
  }
  const RwInt32 iDepth = sHeader.iBitCount <= 4 ? 4 : (sHeader.iBitCount == 8 ? 8 : 32);
  RwImage* pImage = RwImageCreate(sHeader.iWidth, sHeader.iHeight, iDepth);
  if (pImage == nullptr) {
    return nullptr;
  }
  if (RwImageAllocatePixels(pImage) == nullptr) {
    RwImageDestroy(pImage);
    return nullptr;
  }
  RwUInt8* pRow = static_cast<RwUInt8*>(RwMalloc(uRowBytes));
  if (pRow == nullptr) {
    BmpError(RwErrorMakeCode(E_RW_NOMEM, uRowBytes));
    RwImageDestroy(pImage);
    return nullptr;
  }
  RwBool bOk = TRUE;
  for (RwInt32 i = 0; i < sHeader.iPaletteEntries && bOk; ++i) {
    RwUInt8 auEntry[4];
    bOk = RwStreamRead(pStream, auEntry, uEntryBytes) == uEntryBytes;
    // Palette entries are stored blue, green, red; a 4-byte entry's last byte is dropped and alpha
    // is set to 255.
    pImage->pPalette[i] = {auEntry[2], auEntry[1], auEntry[0], 255};
  }
  if (!bOk || RwStreamSkip(pStream, sHeader.uDataOffset - uHeaderEnd) == nullptr) {
    RwOsLogError("RtBMPImageRead: palette cut short");
    bOk = FALSE;
  }
  if (bOk && !bRaw) {
    // Rows the end-of-picture code leaves out stay as they were made: cleared.
    std::memset(pImage->pPixels, 0, static_cast<size_t>(pImage->iStride) * pImage->iHeight);
  }
  for (RwInt32 r = 0; r < sHeader.iHeight && bOk; ++r) {
    // The file's first row is the bottom one: with a height of 4, r = 0 writes image row 3.
    RwUInt8* pOut = pImage->pPixels + static_cast<size_t>(sHeader.iHeight - 1 - r) * pImage->iStride;
    if (bRaw) {
      bOk = RwStreamRead(pStream, pRow, uRowBytes) == uRowBytes;
      if (!bOk) {
        RwOsLogError("RtBMPImageRead: row %d cut short", r);
        break;
      }
      ConvertRow(pRow, pOut, sHeader.iWidth, sHeader.iBitCount);
    } else {
      const RwInt32 iResult = DecodeRLE8Row(pStream, pRow, uRowBytes);
      bOk = iResult != 0;
      // A row closed by the end-of-picture code is converted too, since it may hold pixels before
      // the code; only then does the loop stop.
      if (bOk) {
        ConvertRow(pRow, pOut, sHeader.iWidth, sHeader.iBitCount);
      }
      if (iResult == 2) {
        break;
      }
    }
  }
  RwFree(pRow);
  if (!bOk) {
    RwImageDestroy(pImage);
    return nullptr;
  }
  return pImage;
}

}  // namespace

RwImage* RtBMPImageRead(const RwChar* pszImageName) {
  if (pszImageName == nullptr) {
    return nullptr;
  }
  RwStream* pStream = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, pszImageName);
  if (pStream == nullptr) {
    RwOsLogError("RtBMPImageRead: cannot open %s", pszImageName);
    return nullptr;
  }
  BmpHeader sHeader;
  // sHeader is filled in only when ReadHeaders succeeds, so ReadPixels must not run otherwise.
  RwImage* pImage = ReadHeaders(pStream, &sHeader) ? ReadPixels(pStream, sHeader) : nullptr;
  RwStreamClose(pStream, nullptr);
  if (pImage == nullptr) {
    RwOsLogError("RtBMPImageRead: %s not read", pszImageName);
  }
  return pImage;
}
