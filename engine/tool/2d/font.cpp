// Fonts: bitmap fonts (glyph rectangles on up to four texture pages) and outline fonts (one
// flattened path per glyph) read from "<name>.met" files along the font path; text shown on
// a line, measured, and flowed into a box.
//
// Metrics files are untrusted: the whole file is read into memory (at most kMaxFileSize
// bytes) and parsed line by line with bounded fields; a malformed line is skipped with a log
// line, a missing picture or a name too long for its buffer refuses the font.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/os/os.h"
#include "engine/tool/2d/2d_internal.h"

namespace {

constexpr RwInt32 kFontsPerBlock = 8;
constexpr RwInt32 kNamedFontsPerBlock = 16;
// Four vertices to a quad makes 256, exactly rt2dVERTEXBUFFERSIZE. Raising this number requires a
// larger vertex buffer.
constexpr RwInt32 kQuadsPerBatch = 64;
constexpr size_t kMaxFileSize = 1u << 20;
// Line buffers are one byte larger, so 256 characters fit beside the terminating NUL.
constexpr size_t kLineLength = 256;
// Picture names may have at most 126 characters, which leaves room for the NUL and the 'm' put
// before a default mask name.
constexpr size_t kNameLength = 128;
constexpr RwInt32 kMaxPages = 4;
// More cells than a page of characters could ever need; the rest of a grid is ignored.
constexpr RwInt32 kMaxCells = 1024;
// The bitmap text's transform flags: texture coordinates, and the 2D text bit.
constexpr RwUInt32 kTextTransformFlags = 5;

// An entry owns its name and its hold on the font: DestroyNamedFonts releases both along with the
// entry.
struct NamedFont {
  RwChar* pszName;
  Rt2dFont* pFont;
  NamedFont* pNext;
};

struct FontModule {
  RwChar szPath[rt2dFONTPATHLENGTH];
  RwFreeList* pFontList;
  RwFreeList* pNamedList;
  NamedFont* pNamed;
  // Filled once by Rt2dFontModuleOpen and then shared by the text batches, whatever the font.
  RwImVertexIndex auQuadIndices[kQuadsPerBatch * 6];
};

FontModule g_sFonts;

// ---------------------------------------------------------------------------------------
// Reading text from memory

struct Text {
  // The unread text runs from p up to, but not including, pEnd. The line and character readers
  // move p forward and stop by comparing with pEnd, not by looking for a NUL.
  const RwChar* p;
  const RwChar* pEnd;
};

// The next line without its line break; FALSE at the end. A line longer than the buffer is
// consumed whole and reported through *pbTooLong.
RwBool NextLine(Text& rText, RwChar* pszLine, size_t uSize, RwBool* pbTooLong) {
  *pbTooLong = FALSE;
  if (rText.p >= rText.pEnd) {
    return FALSE;
  }
  size_t uLength = 0;
  while (rText.p < rText.pEnd && *rText.p != '\n') {
    // One byte is held back for the NUL. Characters that do not fit are still consumed, so the
    // next call starts on the next line and not in the middle of this one.
    if (uLength + 1 < uSize) {
      pszLine[uLength++] = *rText.p;
    } else {
      *pbTooLong = TRUE;
    }
    ++rText.p;
  }
  // The last line may lack a line break and still counts. An empty line returns TRUE with an empty
  // string.
  if (rText.p < rText.pEnd) {
    ++rText.p;
  }
  // Lets files with CR LF endings read the same: "ab\r\n" gives "ab".
  if (uLength > 0 && pszLine[uLength - 1] == '\r') {
    --uLength;
  }
  pszLine[uLength] = '\0';
  return TRUE;
}

// The next character that is not a line break, or -1 at the end.
RwInt32 NextChar(Text& rText) {
  while (rText.p < rText.pEnd) {
    const RwChar c = *rText.p++;
    if (c != '\n' && c != '\r') {
      // Going through the unsigned byte keeps characters above 127 positive, so they cannot be
      // taken for the -1 of the end and can index the glyph table.
      return static_cast<RwUInt8>(c);
    }
  }
  return -1;
}

void SkipLine(Text& rText) {
  while (rText.p < rText.pEnd && *rText.p != '\n') {
    ++rText.p;
  }
  if (rText.p < rText.pEnd) {
    ++rText.p;
  }
}

// The line feed is left out because NextLine has already taken it off.
RwBool IsSpace(RwChar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Splits the line into at most iMax whitespace-separated fields (NUL-terminated in place);
// the number of fields found, iMax + 1 when there are more.
RwInt32 SplitFields(RwChar* pszLine, RwChar** apszFields, RwInt32 iMax) {
  // The fields point into pszLine, which is cut up in place, so they are good only while that
  // buffer is left alone.
  RwInt32 iCount = 0;
  RwChar* p = pszLine;
  while (*p != '\0') {
    while (IsSpace(*p)) ++p;
    // Blanks at the end of the line do not make an empty field.
    if (*p == '\0') break;
    // Told apart from an exact fit: three names with iMax 2 return 3, and the third is not stored.
    if (iCount == iMax) return iMax + 1;
    apszFields[iCount++] = p;
    while (*p != '\0' && !IsSpace(*p)) ++p;
    if (*p != '\0') *p++ = '\0';
  }
  return iCount;
}

// Integers as "%i" reads them (decimal, octal or hex); the number read, at most iMax.
RwInt32 ReadInts(const RwChar* pszLine, RwInt32* aiOut, RwInt32 iMax) {
  RwInt32 iCount = 0;
  const RwChar* p = pszLine;
  while (iCount < iMax) {
    RwChar* pEnd = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old value must be
    // wiped first.
    errno = 0;
    const long lValue = std::strtol(p, &pEnd, 0);
    // Stops at the first field that is not a number or does not fit an int, which matters where
    // long is wider. Base 0 reads "010" as 8 and "0x10" as 16.
    if (pEnd == p || errno == ERANGE || lValue < INT_MIN || lValue > INT_MAX) {
      break;
    }
    aiOut[iCount++] = static_cast<RwInt32>(lValue);
    p = pEnd;
  }
  return iCount;
}

// Reals as "%f" reads them; the number read, at most iMax.
RwInt32 ReadReals(const RwChar* pszText, RwReal* afOut, RwInt32 iMax) {
  // With iMax 0 nothing is read and 0 is returned, which is how "closepath" passes its argument
  // check.
  RwInt32 iCount = 0;
  const RwChar* p = pszText;
  while (iCount < iMax) {
    RwChar* pEnd = nullptr;
    const float fValue = std::strtof(p, &pEnd);
    if (pEnd == p) {
      break;
    }
    afOut[iCount++] = fValue;
    p = pEnd;
  }
  return iCount;
}

// The whole file through the engine's file interface, NUL-terminated; NULL when it does not
// open or is too large.
RwChar* ReadWholeFile(void* pHandle, size_t* puSize, const RwChar* pszName) {
  // The file's size is not asked for; the buffer starts at 4096 bytes and doubles as it fills,
  // reaching 1 MiB after eight doublings. The caller closes the handle and frees the data.
  RwFileFunctions* pFile = RwOsGetFileInterface();
  size_t uCapacity = 4096;
  size_t uSize = 0;
  // The extra byte, here and when growing, is for the NUL written after the last read.
  RwChar* pData = static_cast<RwChar*>(RwMalloc(uCapacity + 1));
  while (pData != nullptr) {
    if (uSize == uCapacity) {
      if (uCapacity >= kMaxFileSize) {
        RwOsLogError("Rt2dFontRead: %s is larger than %zu bytes", pszName, kMaxFileSize);
        RwFree(pData);
        return nullptr;
      }
      // The result goes to a separate pointer because a failed reallocation leaves the old block
      // in place, and it must still be freed.
      RwChar* pGrown = static_cast<RwChar*>(RwRealloc(pData, uCapacity * 2 + 1));
      if (pGrown == nullptr) {
        RwFree(pData);
        return nullptr;
      }
      pData = pGrown;
      uCapacity *= 2;
    }
    const size_t uRead = pFile->pfnRead(pData + uSize, 1, uCapacity - uSize, pHandle);
    // Zero bytes ends the reading, and what came before is kept.
    if (uRead == 0) {
      break;
    }
    uSize += uRead;
  }
  if (pData != nullptr) {
    pData[uSize] = '\0';
    *puSize = uSize;
  }
  return pData;
}

// ---------------------------------------------------------------------------------------
// Pictures and pages

RwUInt32 PixelAt(const RwImage* pImage, RwInt32 x, RwInt32 y) {
  // Packs the pixel into one number so that colours can be compared at a glance. Depths other than
  // 32 or a palette of 8 or 4 bits give 0 for each pixel, and ReadGridFont then finds a cell one
  // row high and reports no grid.
  const RwUInt8* pRow = pImage->pPixels + static_cast<size_t>(y) * static_cast<size_t>(pImage->iStride);
  RwRGBA sColour = {0, 0, 0, 0};
  if (pImage->iDepth == 32) {
    std::memcpy(&sColour, pRow + static_cast<size_t>(x) * 4, 4);
  } else if ((pImage->iDepth == 8 || pImage->iDepth == 4) && pImage->pPalette != nullptr) {
    // Paletted pixels take one byte each even at depth 4; the mask keeps the index inside 16 or
    // 256 entries.
    const RwInt32 iIndex = pRow[x] & ((1 << pImage->iDepth) - 1);
    sColour = pImage->pPalette[iIndex];
  }
  return (static_cast<RwUInt32>(sColour.red) << 24) | (static_cast<RwUInt32>(sColour.green) << 16) |
         (static_cast<RwUInt32>(sColour.blue) << 8) | sColour.alpha;
}

// Gives the power of two at or above the value: 100 becomes 128, 128 stays 128, and zero or less
// gives 1. The limit keeps the shift from overflowing.
RwInt32 NextPowerOfTwo(RwInt32 iValue) {
  RwInt32 iPower = 1;
  while (iPower < iValue && iPower < (1 << 30)) {
    iPower <<= 1;
  }
  return iPower;
}

// The picture and, when it reads, its mask applied; NULL when the picture does not read.
RwImage* ReadPicture(const RwChar* pszImage, const RwChar* pszMask) {
  RwImage* pImage = RwImageRead(pszImage);
  if (pImage == nullptr) {
    RwOsLogError("Rt2dFontRead: picture %s not read", pszImage);
    return nullptr;
  }
  // A mask is optional: if it does not read, or differs in size, the picture is used without it.
  // The caller owns the picture returned.
  if (pszMask != nullptr && pszMask[0] != '\0') {
    RwImage* pMask = RwImageRead(pszMask);
    if (pMask != nullptr) {
      if (pMask->iWidth == pImage->iWidth && pMask->iHeight == pImage->iHeight) {
        RwImageMakeMask(pMask);
        RwImageApplyMask(pImage, pMask);
      } else {
        RwOsLogError("Rt2dFontRead: mask %s is not the size of %s", pszMask, pszImage);
      }
      RwImageDestroy(pMask);
    }
  }
  return pImage;
}

// A texture page made from the picture (padded to a size the device takes), named with the
// page letter and added to the font's dictionary; its raster, or NULL.
RwRaster* MakePage(Rt2dFont* pFont, RwImage* pImage, RwChar cLetter) {
  RwInt32 iWidth = 0, iHeight = 0, iDepth = 0, iFormat = 0;
  if (RwImageFindRasterFormat(pImage, rwRASTERTYPETEXTURE, &iWidth, &iHeight, &iDepth, &iFormat) == nullptr) {
    RwOsLogError("Rt2dFontRead: no texture format for a %d x %d picture", pImage->iWidth, pImage->iHeight);
    return nullptr;
  }
  // The size offered may be smaller than the picture, which would cut glyphs off. A square with a
  // power-of-two side is then tried: 200 x 100 becomes 256 x 256.
  if (iWidth < pImage->iWidth || iHeight < pImage->iHeight) {
    const RwInt32 iSide = NextPowerOfTwo(pImage->iWidth > pImage->iHeight ? pImage->iWidth : pImage->iHeight);
    if (RwImageResize(pImage, iSide, iSide) == nullptr ||
        RwImageFindRasterFormat(pImage, rwRASTERTYPETEXTURE, &iWidth, &iHeight, &iDepth, &iFormat) == nullptr ||
        iWidth < pImage->iWidth || iHeight < pImage->iHeight) {
      RwOsLogError("Rt2dFontRead: the device takes no texture of %d x %d", iSide, iSide);
      return nullptr;
    }
  }
  // The picture must match the raster before it is copied in. Glyph rectangles stay valid because
  // the readers divide pixel positions by the raster's size, not the picture's.
  if ((iWidth > pImage->iWidth || iHeight > pImage->iHeight) && RwImageResize(pImage, iWidth, iHeight) == nullptr) {
    return nullptr;
  }
  RwRaster* pRaster = RwRasterCreate(iWidth, iHeight, iDepth,
                                     iFormat | rwRASTERFORMATMIPMAP | rwRASTERFORMATAUTOMIPMAP);
  if (pRaster == nullptr) {
    return nullptr;
  }
  if (RwRasterSetFromImage(pRaster, pImage) == nullptr) {
    // Until a texture holds it, the raster has to be destroyed by hand on failure; after that,
    // destroying the texture is enough.
    RwRasterDestroy(pRaster);
    return nullptr;
  }
  RwTexture* pTexture = RwTextureCreate(pRaster);
  if (pTexture == nullptr) {
    RwRasterDestroy(pRaster);
    return nullptr;
  }
  const RwChar szName[2] = {cLetter, '\0'};
  RwTextureSetName(pTexture, szName);
  // Made with the first page, and shared by the later pages of a grid font.
  if (pFont->pTexDictionary == nullptr) {
    pFont->pTexDictionary = RwTexDictionaryCreate();
  }
  if (pFont->pTexDictionary == nullptr) {
    RwTextureDestroy(pTexture);
    return nullptr;
  }
  // From here the dictionary looks after the texture, and Rt2dFontDestroy releases it with the
  // dictionary.
  RwTexDictionaryAddTexture(pFont->pTexDictionary, pTexture);
  return pRaster;
}

// "<picture> [<mask>]": FALSE when the line has no fields or too many (the reader then
// stops), with *pbRefuse set when a name is too long for its buffer.
RwBool PictureNames(RwChar* pszLine, RwChar* pszImage, RwChar* pszMask, RwBool bDefaultMask, RwBool* pbRefuse) {
  RwChar* apszFields[2];
  *pbRefuse = FALSE;
  const RwInt32 iFields = SplitFields(pszLine, apszFields, 2);
  if (iFields < 1 || iFields > 2) {
    return FALSE;
  }
  for (RwInt32 i = 0; i < iFields; ++i) {
    // Checked before the copies below, which have no limit of their own. The 2 covers the NUL and
    // the possible 'm'.
    if (std::strlen(apszFields[i]) + 2 > kNameLength) {
      RwOsLogError("Rt2dFontRead: picture name longer than %zu characters", kNameLength - 2);
      *pbRefuse = TRUE;
      return FALSE;
    }
  }
  std::strcpy(pszImage, apszFields[0]);
  if (iFields == 2) {
    std::strcpy(pszMask, apszFields[1]);
  } else if (bDefaultMask) {
    // With no mask named, "font.bmp" looks for "mfont.bmp". Bitmap fonts ask for this and grid
    // fonts do not.
    pszMask[0] = 'm';
    std::strcpy(pszMask + 1, apszFields[0]);
  } else {
    pszMask[0] = '\0';
  }
  return TRUE;
}

// Takes one line whether or not it holds a number, so the reader that follows starts on the next
// line.
RwInt32 ReadBaseline(Text& rText) {
  RwChar szLine[kLineLength + 1];
  RwBool bTooLong = FALSE;
  RwInt32 iBaseline = 0;
  if (!NextLine(rText, szLine, sizeof(szLine), &bTooLong) || ReadInts(szLine, &iBaseline, 1) != 1) {
    RwOsLogError("Rt2dFontRead: no baseline; 0 taken");
    return 0;
  }
  return iBaseline;
}

// ---------------------------------------------------------------------------------------
// The three readers; each returns the font, or NULL after destroying it.

Rt2dFont* ReadBitmapFont(Rt2dFont* pFont, Text& rText) {
  // Expects a picture line, a baseline line, then one line per glyph: code, left, top, right and
  // bottom in pixels.
  RwChar szLine[kLineLength + 1];
  RwChar szImage[kNameLength], szMask[kNameLength];
  RwBool bTooLong = FALSE, bRefuse = FALSE;
  if (!NextLine(rText, szLine, sizeof(szLine), &bTooLong) || bTooLong ||
      !PictureNames(szLine, szImage, szMask, TRUE, &bRefuse)) {
    if (bRefuse || bTooLong) {
      Rt2dFontDestroy(pFont);
      return nullptr;
    }
    // A picture line that is missing, empty or has too many names is not a failure; the font comes
    // back without glyphs.
    return pFont;
  }
  RwImage* pImage = ReadPicture(szImage, szMask);
  if (pImage == nullptr) {
    Rt2dFontDestroy(pFont);
    return nullptr;
  }
  RwRaster* pRaster = MakePage(pFont, pImage, 'a');
  RwImageDestroy(pImage);
  if (pRaster == nullptr) {
    Rt2dFontDestroy(pFont);
    return nullptr;
  }
  const RwReal fTexW = static_cast<RwReal>(RwRasterGetWidth(pRaster));
  const RwReal fTexH = static_cast<RwReal>(RwRasterGetHeight(pRaster));
  const RwInt32 iBaseline = ReadBaseline(rText);
  RwInt32 iHeight = 0;
  while (NextLine(rText, szLine, sizeof(szLine), &bTooLong)) {
    RwInt32 ai[5];
    if (bTooLong || ReadInts(szLine, ai, 5) != 5) {
      continue;
    }
    const RwInt32 iCode = ai[0], iLeft = ai[1], iTop = ai[2], iRight = ai[3], iBottom = ai[4];
    if (iCode < 0 || iCode > 255) {
      RwOsLogError("Rt2dFontRead: character code %d skipped", iCode);
      continue;
    }
    // The bottom must lie strictly below the top because the width is divided by the height. Equal
    // left and right edges are allowed and give a glyph of no width.
    if (iLeft < 0 || iTop < 0 || iRight < iLeft || iBottom <= iTop || iRight > static_cast<RwInt32>(fTexW) ||
        iBottom > static_cast<RwInt32>(fTexH)) {
      RwOsLogError("Rt2dFontRead: glyph %d (%d, %d, %d, %d) is not on its page", iCode, iLeft, iTop, iRight,
                   iBottom);
      continue;
    }
    Rt2dGlyph& rGlyph = pFont->asGlyphs[iCode];
    rGlyph.pRaster = pRaster;
    rGlyph.fULeft = static_cast<RwReal>(iLeft) / fTexW;
    rGlyph.fVTop = static_cast<RwReal>(iTop) / fTexH;
    rGlyph.fURight = static_cast<RwReal>(iRight) / fTexW;
    rGlyph.fVBottom = static_cast<RwReal>(iBottom) / fTexH;
    // Widths are kept as a fraction of the glyph's height, so text scales by one factor. A glyph
    // 12 pixels wide and 16 high has width 0.75.
    rGlyph.fWidth = static_cast<RwReal>(iRight - iLeft) / static_cast<RwReal>(iBottom - iTop);
    // ShowBitmap draws a character only if this is set, so it marks the glyph as present as well
    // as naming its page.
    pFont->acPage[iCode] = 'a';
    // The last glyph accepted sets the height of the whole font.
    iHeight = iBottom - iTop;
  }
  pFont->fIntergap = 0.0f;
  // With no glyph accepted the height stays at the 1.0 set by Rt2dFontRead, which keeps the
  // division below from being by zero.
  if (iHeight > 0) {
    pFont->fHeight = static_cast<RwReal>(iHeight);
  }
  pFont->fBaseline = static_cast<RwReal>(iBaseline) / pFont->fHeight;
  pFont->iKind = rt2dFONTBITMAP;
  return pFont;
}

// Reads up to four pages, each a picture line, a baseline line and the characters of its cells in
// order. The cells are found from marker pixels in the picture itself, so the file holds no
// rectangles.
Rt2dFont* ReadGridFont(Rt2dFont* pFont, Text& rText) {
  RwInt32 iCellHeight = 0;
  RwInt32 iBaseline = 0;
  for (RwInt32 iPage = 0; iPage < kMaxPages; ++iPage) {
    RwChar szLine[kLineLength + 1];
    RwChar szImage[kNameLength], szMask[kNameLength];
    RwBool bTooLong = FALSE, bRefuse = FALSE;
    if (!NextLine(rText, szLine, sizeof(szLine), &bTooLong) || bTooLong ||
        !PictureNames(szLine, szImage, szMask, FALSE, &bRefuse)) {
      if (bRefuse || bTooLong) {
        Rt2dFontDestroy(pFont);
        return nullptr;
      }
      // A line without picture names ends the pages; the ones already read are kept.
      break;
    }
    RwImage* pImage = ReadPicture(szImage, szMask);
    if (pImage == nullptr) {
      Rt2dFontDestroy(pFont);
      return nullptr;
    }
    // The grid is walked on the picture as read, before the page is made from it.
    const RwInt32 iWidth = pImage->iWidth;
    const RwInt32 iHeight = pImage->iHeight;
    const RwChar cLetter = static_cast<RwChar>('a' + iPage);
    const RwInt32 iPageBaseline = ReadBaseline(rText);
    // The top left pixel sets the marker colour. The next pixel of that colour down the left
    // column gives the height of a row of cells.
    const RwUInt32 uKey = iWidth > 0 && iHeight > 0 ? PixelAt(pImage, 0, 0) : 0;
    RwInt32 iCell = 0;
    for (RwInt32 y = 1; y < iHeight; ++y) {
      if (PixelAt(pImage, 0, y) == uKey) {
        iCell = y;
        break;
      }
    }
    if (iCell <= 2) {
      RwOsLogError("Rt2dFontRead: page %s has no grid", szImage);
      RwImageDestroy(pImage);
      // The page's characters are skipped too, so the next page starts reading at its own picture
      // line.
      SkipLine(rText);
      continue;
    }
    struct Cell {
      RwInt32 iChar, iLeft, iRight, iTop;
    };
    // Static to keep the table off the stack, which means two grid fonts cannot be read at the
    // same time.
    static Cell s_asCells[kMaxCells];
    RwInt32 iCells = 0;
    RwBool bOut = FALSE;
    // Goes down the picture one row of cells at a time; a partial row at the bottom is not looked
    // at.
    for (RwInt32 iBand = 0; iBand + iCell <= iHeight && !bOut; iBand += iCell) {
      // The marker in column 0 opens the first cell, so the search starts at column 1.
      RwInt32 iPrevKey = 0;
      for (RwInt32 x = 1; x < iWidth; ++x) {
        if (PixelAt(pImage, x, iBand) != uKey) {
          continue;
        }
        if (x == iPrevKey + 1) {
          break;  // two key pixels side by side end the band
        }
        // The character is taken before the width is checked, so a cell too narrow to keep still
        // uses up its character and the later ones stay in step.
        const RwInt32 iChar = NextChar(rText);
        if (iChar < 0 || iCells == kMaxCells) {
          bOut = TRUE;
          break;
        }
        // Two pixels are trimmed on either side, so a gap of 4 or less would leave nothing.
        // Markers at 0 and 12 give a glyph from 2 to 10.
        if (x - iPrevKey > 4) {
          s_asCells[iCells++] = {iChar, iPrevKey + 2, x - 2, iBand + 2};
        }
        iPrevKey = x;
      }
    }
    if (!bOut) {
      // A grid that ends before the band runs out of characters leaves the rest of its line.
      SkipLine(rText);
    }
    RwRaster* pRaster = MakePage(pFont, pImage, cLetter);
    RwImageDestroy(pImage);
    if (pRaster == nullptr) {
      Rt2dFontDestroy(pFont);
      return nullptr;
    }
    const RwReal fTexW = static_cast<RwReal>(RwRasterGetWidth(pRaster));
    const RwReal fTexH = static_cast<RwReal>(RwRasterGetHeight(pRaster));
    // The cells were held in pixels until now because texture coordinates need the raster's size,
    // known only once the page is made.
    for (RwInt32 i = 0; i < iCells; ++i) {
      const Cell& r = s_asCells[i];
      Rt2dGlyph& rGlyph = pFont->asGlyphs[r.iChar];
      rGlyph.pRaster = pRaster;
      rGlyph.fULeft = static_cast<RwReal>(r.iLeft) / fTexW;
      rGlyph.fURight = static_cast<RwReal>(r.iRight) / fTexW;
      rGlyph.fVTop = static_cast<RwReal>(r.iTop) / fTexH;
      // Two rows are trimmed at the top and two at the bottom: a cell 16 high in the first row
      // runs from 2 to 14.
      rGlyph.fVBottom = static_cast<RwReal>(r.iTop + iCell - 4) / fTexH;
      // Measured against the cell height less 2, the same figure that becomes the font's height
      // below. Eight pixels in a cell of 16 give 8 / 14, about 0.57.
      rGlyph.fWidth = static_cast<RwReal>(r.iRight - r.iLeft) / static_cast<RwReal>(iCell - 2);
      pFont->acPage[r.iChar] = cLetter;
    }
    // The last page that has a grid sets the height and baseline for the whole font.
    iCellHeight = iCell;
    iBaseline = iPageBaseline;
  }
  if (iCellHeight > 2) {
    pFont->fHeight = static_cast<RwReal>(iCellHeight - 2);
  }
  pFont->fBaseline = static_cast<RwReal>(iBaseline) / pFont->fHeight;
  pFont->fIntergap = 0.0f;
  pFont->iKind = rt2dFONTBITMAP;
  return pFont;
}

// Declared ahead because ReadOutlineFont stores it in the font before its definition.
Rt2dFont* ShowOutline(Rt2dFont* pFont, const RwChar* pszString, RwReal fHeight, RwV2d* pAnchor, Rt2dBrush* pBrush);

RwBool StartsWith(const RwChar* pszLine, const RwChar* pszWord, const RwChar** ppszRest) {
  const size_t uLength = std::strlen(pszWord);
  // The word has to end at a blank or at the end of the line, so "endpath" does not count as
  // "end". The rest is handed back with its leading blanks, which strtof skips.
  if (std::strncmp(pszLine, pszWord, uLength) != 0 || (pszLine[uLength] != '\0' && !IsSpace(pszLine[uLength]))) {
    return FALSE;
  }
  *ppszRest = pszLine + uLength;
  return TRUE;
}

// Works as a small state machine: iGlyph is -1 between glyphs, a quoted character opens one, and
// "end" stores it and returns to -1. The drawing commands build pPath in between, which this
// function owns until "end" hands it to the font.
Rt2dFont* ReadOutlineFont(Rt2dFont* pFont, Text& rText) {
  pFont->iKind = rt2dFONTOUTLINE;
  pFont->fHeight = 1.0f;
  pFont->fBaseline = 0.0f;
  pFont->fIntergap = 0.0f;
  pFont->pfnShow = ShowOutline;
  // The line after the file's first one is not used.
  SkipLine(rText);
  RwInt32 iGlyph = -1;
  Rt2dPath* pPath = nullptr;
  RwReal fLastWidth = 0.0f;
  RwChar szLine[kLineLength + 1];
  RwBool bTooLong = FALSE;
  while (NextLine(rText, szLine, sizeof(szLine), &bTooLong)) {
    if (bTooLong) {
      RwOsLogError("Rt2dFontRead: outline line longer than %zu characters skipped", kLineLength);
      continue;
    }
    const RwChar* pszRest = nullptr;
    if (iGlyph < 0) {
      // Only the three characters of the quoted form are checked; whatever follows on the line is
      // ignored.
      if (szLine[0] == '\'' && szLine[1] != '\0' && szLine[2] == '\'') {
        iGlyph = static_cast<RwUInt8>(szLine[1]);
        fLastWidth = 0.0f;
      } else if (szLine[0] != '\0') {
        RwOsLogError("Rt2dFontRead: outline command outside a glyph skipped");
      }
      continue;
    }
    if (StartsWith(szLine, "begin", &pszRest)) {
      // A second "begin" within a glyph drops the path begun before it.
      if (pPath != nullptr) {
        Rt2dPathDestroy(pPath);
      }
      pPath = Rt2dPathCreate();
      continue;
    }
    if (StartsWith(szLine, "end", &pszRest)) {
      Rt2dGlyph& rGlyph = pFont->asGlyphs[iGlyph];
      // When a character is defined twice the later glyph replaces the earlier, whose path must be
      // freed first.
      if (rGlyph.pPath != nullptr) {
        Rt2dPathDestroy(rGlyph.pPath);
      }
      // A glyph without "begin" gets no path and, since its commands were skipped, no width.
      // Points that draw nothing are removed before the path is unlocked.
      rGlyph.pPath = pPath != nullptr ? Rt2dPathUnlock(Rt2dPathRemoveSinglePoints(pPath)) : nullptr;
      rGlyph.pRaster = nullptr;
      rGlyph.fWidth = fLastWidth;
      pPath = nullptr;
      iGlyph = -1;
      continue;
    }
    RwReal af[6];
    RwInt32 iNeeded = 0;
    RwInt32 iCommand = -1;
    if (StartsWith(szLine, "moveto", &pszRest)) {
      iCommand = 0, iNeeded = 2;
    } else if (StartsWith(szLine, "lineto", &pszRest)) {
      iCommand = 1, iNeeded = 2;
    } else if (StartsWith(szLine, "curveto", &pszRest)) {
      iCommand = 2, iNeeded = 6;
    } else if (StartsWith(szLine, "closepath", &pszRest)) {
      iCommand = 3;
    }
    // The order of the tests matters: the numbers are read only for a known command with a path to
    // add to. A line with too few numbers is skipped whole.
    if (iCommand < 0 || pPath == nullptr || ReadReals(pszRest, af, iNeeded) != iNeeded) {
      if (szLine[0] != '\0') {
        RwOsLogError("Rt2dFontRead: outline line of glyph %d skipped", iGlyph);
      }
      continue;
    }
    if (iNeeded > 0) {
      // The first number of the latest "moveto", "lineto" or "curveto" becomes the glyph's width
      // at "end". A single "moveto" can therefore give a blank character its advance.
      fLastWidth = af[0];
    }
    switch (iCommand) {
      case 0: Rt2dPathMoveto(pPath, af[0], af[1]); break;
      case 1: Rt2dPathLineto(pPath, af[0], af[1]); break;
      case 2: Rt2dPathCurveto(pPath, af[0], af[1], af[2], af[3], af[4], af[5]); break;
      default: Rt2dPathClose(pPath); break;
    }
    // The sub-paths before the current one were flattened when they were drawn, so only the
    // last needs it (a glyph of many sub-paths would otherwise be walked once per line).
    Rt2dPathFlatten(pPath->pCurrent != nullptr ? pPath->pCurrent : pPath);
  }
  if (pPath != nullptr) {
    // A glyph the file never ended.
    Rt2dPathDestroy(pPath);
  }
  return pFont;
}

// ---------------------------------------------------------------------------------------
// Showing text

RwReal AdvanceOf(const Rt2dFont* pFont, RwUInt8 c) { return pFont->fIntergap + pFont->asGlyphs[c].fWidth; }

// Draws the text as quads one unit high on a matrix that scales by fHeight and puts the baseline
// on the anchor. Quads are gathered while they share a page and sent when the page changes or the
// buffer is full.
Rt2dFont* ShowBitmap(Rt2dFont* pFont, const RwChar* pszString, RwReal fHeight, RwV2d* pAnchor, Rt2dBrush* pBrush) {
  Rt2dCTMPush();
  Rt2dCTMTranslate(pAnchor->x, pAnchor->y);
  Rt2dCTMScale(fHeight, fHeight);
  Rt2dCTMTranslate(0.0f, -pFont->fBaseline);
  // The full width is needed before the first vertex, since shading runs across the whole string
  // and not glyph by glyph.
  RwReal fTotal = 0.0f;
  for (const RwChar* p = pszString; *p != '\0'; ++p) {
    fTotal += AdvanceOf(pFont, static_cast<RwUInt8>(*p));
  }
  // This changes the caller's brush, and the flag stays cleared after the call.
  pBrush->iFlags &= ~rt2dBRUSHTEXTURED;
  const RwBool bShaded = (pBrush->iFlags & rt2dBRUSHSHADED) != 0;
  const RwUInt32 uFlat = Rt2dPackColour(pBrush->sColour.red, pBrush->sColour.green, pBrush->sColour.blue,
                                        pBrush->sColour.alpha);
  const RwReal fZ = Rt2dDeviceGetLayerDepth();
  RwIm3DVertex* pVertices = Rt2dGetVertexBuffer();
  RwRaster* pCurrent = nullptr;
  RwInt32 iQuads = 0;
  auto Flush = [&]() {
    if (iQuads > 0) {
      Rt2dDrawBatch(iQuads * 4, kTextTransformFlags, rt2dPRIMTRILIST, g_sFonts.auQuadIndices, iQuads * 6);
      iQuads = 0;
    }
  };
  auto ColourAt = [&](RwReal fX, RwBool bTop) {
    if (!bShaded) {
      return uFlat;
    }
    const RwReal f = fTotal > 0.0f ? fX / fTotal : 0.0f;
    // As in fills, the A colours shade the top edge and the B colours the bottom.
    const Rt2dColourF& rBase = bTop ? pBrush->sColourA : pBrush->sColourB;
    const Rt2dColourF& rDelta = bTop ? pBrush->sColourDeltaA : pBrush->sColourDeltaB;
    return Rt2dPackColour(rBase.red + rDelta.red * f, rBase.green + rDelta.green * f, rBase.blue + rDelta.blue * f,
                          rBase.alpha + rDelta.alpha * f);
  };
  RwReal fX = 0.0f;
  for (const RwChar* p = pszString; *p != '\0'; ++p) {
    const RwUInt8 c = static_cast<RwUInt8>(*p);
    const Rt2dGlyph& rGlyph = pFont->asGlyphs[c];
    if (pFont->acPage[c] != 0 && rGlyph.pRaster != nullptr) {
      if (rGlyph.pRaster != pCurrent) {
        // Quads already gathered belong to the previous page and must be drawn before the raster
        // changes, or they would show the wrong picture.
        Flush();
        pCurrent = rGlyph.pRaster;
        RwRenderStateSet(rt2dRENDERSTATETEXTURERASTER, pCurrent);
      }
      const RwReal fRight = fX + rGlyph.fWidth;
      struct Corner {
        RwReal fX, fY, fU, fV;
        RwBool bTop;
      };
      // The order is bottom left, top left, bottom right, top right. The index table in
      // Rt2dFontModuleOpen relies on it.
      const Corner asCorners[4] = {{fX, 0.0f, rGlyph.fULeft, rGlyph.fVBottom, FALSE},
                                   {fX, 1.0f, rGlyph.fULeft, rGlyph.fVTop, TRUE},
                                   {fRight, 0.0f, rGlyph.fURight, rGlyph.fVBottom, FALSE},
                                   {fRight, 1.0f, rGlyph.fURight, rGlyph.fVTop, TRUE}};
      for (RwInt32 i = 0; i < 4; ++i) {
        RwIm3DVertex* pV = &pVertices[iQuads * 4 + i];
        pV->objVertex = {asCorners[i].fX, asCorners[i].fY, fZ};
        pV->objNormal = {0.0f, 0.0f, 0.0f};
        pV->uColour = ColourAt(asCorners[i].fX, asCorners[i].bTop);
        pV->u = asCorners[i].fU;
        pV->v = asCorners[i].fV;
      }
      if (++iQuads == kQuadsPerBatch) {
        Flush();
      }
    }
    // Characters without a glyph draw nothing but still move on by the gap.
    fX += AdvanceOf(pFont, c);
  }
  Flush();
  // Leaves the anchor at the end of the text, so a second call with it carries on along the line.
  pAnchor->x += fTotal * fHeight;
  Rt2dCTMPop();
  return pFont;
}

Rt2dFont* ShowOutline(Rt2dFont* pFont, const RwChar* pszString, RwReal fHeight, RwV2d* pAnchor, Rt2dBrush* pBrush) {
  Rt2dCTMPush();
  Rt2dCTMTranslate(pAnchor->x, pAnchor->y);
  Rt2dCTMScale(fHeight, fHeight);
  // Applied after the scale, so the baseline is in units of the text height, as the glyph widths
  // are.
  Rt2dCTMTranslate(0.0f, -pFont->fBaseline);
  for (const RwChar* p = pszString; *p != '\0'; ++p) {
    const Rt2dGlyph& rGlyph = pFont->asGlyphs[static_cast<RwUInt8>(*p)];
    // Bitmap glyphs are passed over here without moving the pen.
    if (rGlyph.pRaster != nullptr) {
      continue;
    }
    if (rGlyph.pPath != nullptr) {
      Rt2dPathStroke(rGlyph.pPath, pBrush);
    }
    // The pen moves by shifting the matrix itself, glyph by glyph. The pop below undoes it, and
    // the caller's anchor is left as it was.
    Rt2dCTMTranslate(pFont->fIntergap + rGlyph.fWidth, 0.0f);
  }
  Rt2dCTMPop();
  return pFont;
}

void DestroyNamedFonts(void) {
  while (g_sFonts.pNamed != nullptr) {
    NamedFont* pEntry = g_sFonts.pNamed;
    // The entry is unlinked before it is freed, since its pNext cannot be read afterwards.
    g_sFonts.pNamed = pEntry->pNext;
    RwFree(pEntry->pszName);
    Rt2dFontDestroy(pEntry->pFont);
    RwFreeListFree(g_sFonts.pNamedList, pEntry);
  }
}

}  // namespace

RwBool Rt2dFontModuleOpen(void) {
  FontModule& s = g_sFonts;
  // Entries are joined to the file name as they stand, so each needs its own closing separator.
  std::strcpy(s.szPath, "fonts\\");
  s.pFontList = RwFreeListCreate(sizeof(Rt2dFont), kFontsPerBlock, 4);
  s.pNamedList = RwFreeListCreate(sizeof(NamedFont), kNamedFontsPerBlock, 4);
  s.pNamed = nullptr;
  for (RwInt32 i = 0; i < kQuadsPerBatch; ++i) {
    // Two triangles per quad over the corner order of ShowBitmap; quad 1 gets 4, 6, 7 and 4, 7, 5.
    RwImVertexIndex* p = &s.auQuadIndices[i * 6];
    const RwImVertexIndex u = static_cast<RwImVertexIndex>(i * 4);
    p[0] = u;
    p[1] = u + 2;
    p[2] = u + 3;
    p[3] = u;
    p[4] = u + 3;
    p[5] = u + 1;
  }
  // One list may exist when the other failed; Rt2dFontModuleClose checks them separately and can
  // clean up either case.
  return s.pFontList != nullptr && s.pNamedList != nullptr;
}

void Rt2dFontModuleClose(void) {
  FontModule& s = g_sFonts;
  if (s.pNamedList != nullptr) {
    // The named fonts go first because destroying them returns memory to both lists, which must
    // still exist.
    DestroyNamedFonts();
    RwFreeListDestroy(s.pNamedList);
    s.pNamedList = nullptr;
  }
  if (s.pFontList != nullptr) {
    RwFreeListDestroy(s.pFontList);
    s.pFontList = nullptr;
  }
}

const RwChar* Rt2dFontSetPath(const RwChar* pszPath) {
  if (pszPath == nullptr) {
    return nullptr;
  }
  // A path that is too long is refused whole and the previous one stays in force.
  if (std::strlen(pszPath) >= rt2dFONTPATHLENGTH) {
    RwOsLogError("Rt2dFontSetPath: a font path of more than %d characters is refused", rt2dFONTPATHLENGTH - 1);
    return nullptr;
  }
  std::strcpy(g_sFonts.szPath, pszPath);
  return g_sFonts.szPath;
}

// This is the module's own buffer, so its text changes with the next successful Rt2dFontSetPath.
const RwChar* Rt2dFontGetPath(void) { return g_sFonts.szPath; }

Rt2dFont* Rt2dFontRead(const RwChar* pszName) {
  FontModule& s = g_sFonts;
  if (pszName == nullptr || s.pFontList == nullptr) {
    return nullptr;
  }
  Rt2dFont* pFont = static_cast<Rt2dFont*>(RwFreeListAlloc(s.pFontList));
  if (pFont == nullptr) {
    return nullptr;
  }
  // Cleared first so that Rt2dFontDestroy can be called at any later failure and finds null paths
  // and a null dictionary.
  std::memset(static_cast<void*>(pFont), 0, sizeof(*pFont));
  pFont->iKind = rt2dFONTOUTLINE;
  pFont->fHeight = 1.0f;
  // The default for both bitmap readers; ReadOutlineFont puts ShowOutline in its place.
  pFont->pfnShow = ShowBitmap;

  RwFileFunctions* pFile = RwOsGetFileInterface();
  void* pHandle = nullptr;
  RwChar szFile[rt2dFONTPATHLENGTH + kNameLength + 8];
  const RwChar* pEntry = s.szPath;
  // Tries the entries between semicolons in order and stops at the first file that opens. With
  // "fonts\;data\" and the name "menu" these are fonts\menu.met, then data\menu.met.
  while (pHandle == nullptr && *pEntry != '\0') {
    const RwChar* pEnd = std::strchr(pEntry, ';');
    const size_t uEntry = pEnd != nullptr ? static_cast<size_t>(pEnd - pEntry) : std::strlen(pEntry);
    // The 5 is for ".met" and the NUL. An entry that would not fit is passed over and the next is
    // tried.
    if (uEntry + std::strlen(pszName) + 5 <= sizeof(szFile)) {
      std::memcpy(szFile, pEntry, uEntry);
      std::strcpy(szFile + uEntry, pszName);
      std::strcat(szFile, ".met");
      pHandle = pFile->pfnOpen(szFile, "r");
    }
    // Without another semicolon this lands on the closing NUL, which ends the loop.
    pEntry = pEnd != nullptr ? pEnd + 1 : pEntry + uEntry;
  }
  if (pHandle == nullptr) {
    RwOsLogError("Rt2dFontRead: %s.met not found on the font path", pszName);
    Rt2dFontDestroy(pFont);
    return nullptr;
  }
  size_t uSize = 0;
  RwChar* pData = ReadWholeFile(pHandle, &uSize, szFile);
  // Closed before the result is looked at, so a failed read does not leave the file open.
  pFile->pfnClose(pHandle);
  if (pData == nullptr) {
    Rt2dFontDestroy(pFont);
    return nullptr;
  }
  Text sText = {pData, pData + uSize};
  RwChar szFirst[kLineLength + 1];
  RwBool bTooLong = FALSE;
  if (NextLine(sText, szFirst, sizeof(szFirst), &bTooLong) && !bTooLong) {
    // Pictures named in the metrics file are looked for along the same path as the file itself.
    RwImageSetPath(s.szPath);
    if (std::strcmp(szFirst, "METRICS1") == 0) {
      // A reader that fails has already destroyed the font and returns null, so it must not be
      // destroyed again here.
      pFont = ReadBitmapFont(pFont, sText);
    } else if (std::strcmp(szFirst, "METRICS2") == 0) {
      pFont = ReadGridFont(pFont, sText);
    } else if (std::strcmp(szFirst, "METRICS3") == 0) {
      pFont = ReadOutlineFont(pFont, sText);
    }
  }
  // The font keeps no pointers into this text; names and numbers were copied out as they were
  // read.
  RwFree(pData);
  return pFont;
}

RwBool Rt2dFontDestroy(Rt2dFont* pFont) {
  if (pFont == nullptr) {
    return FALSE;
  }
  for (Rt2dGlyph& rGlyph : pFont->asGlyphs) {
    if (rGlyph.pPath != nullptr) {
      Rt2dPathDestroy(rGlyph.pPath);
      rGlyph.pPath = nullptr;
    }
  }
  if (pFont->pTexDictionary != nullptr) {
    // The glyphs' rasters belong to the textures in here, so they are not destroyed one by one.
    RwTexDictionaryDestroy(pFont->pTexDictionary);
    pFont->pTexDictionary = nullptr;
  }
  if (g_sFonts.pFontList != nullptr) {
    RwFreeListFree(g_sFonts.pFontList, pFont);
  }
  return TRUE;
}

// The reader chose pfnShow, so callers need not know which kind of font they hold.
Rt2dFont* Rt2dFontShow(Rt2dFont* pFont, const RwChar* pszString, RwReal fHeight, RwV2d* pAnchor, Rt2dBrush* pBrush) {
  if (pFont == nullptr || pszString == nullptr || pAnchor == nullptr || pBrush == nullptr || pFont->pfnShow == nullptr) {
    return nullptr;
  }
  return pFont->pfnShow(pFont, pszString, fHeight, pAnchor, pBrush);
}

Rt2dFont* Rt2dFontFlow(Rt2dFont* pFont, RwChar* pszString, RwReal fHeight, const Rt2dBBox* pBox,
                       RwInt32 iJustification, Rt2dBrush* pBrush) {
  if (pFont == nullptr || pszString == nullptr || pBox == nullptr || pBrush == nullptr || !(fHeight > 0.0f)) {
    return nullptr;
  }
  // Measuring is done in units of the text height, as glyph widths are, so the box is converted
  // once here.
  const RwReal fLineWidth = pBox->w / fHeight;
  // Turns the unused width of a line into an offset. In a box 200 wide with text 20 high a line
  // has 10 units; if it fills 6, the 4 left over give 40 when centred and 80 when set right.
  const RwReal fK = iJustification == rt2dJUSTIFYCENTER ? fHeight / 2.0f
                    : iJustification == rt2dJUSTIFYRIGHT ? fHeight
                                                         : 0.0f;
  // The first line sits one text height below the top of the box, and later lines step down from
  // there.
  RwReal fY = pBox->y + pBox->h - fHeight;
  RwChar* pLine = pszString;
  RwChar* p = pszString;
  RwChar* pBreak = nullptr;
  RwReal fAdvance = 0.0f;
  RwReal fBreakAdvance = 0.0f;
  RwInt32 iSpaces = 0;
  auto DrawLine = [&](RwChar* pEnd, RwReal fWidth) {
    // The line is ended in place for the call and the character put back afterwards, so the string
    // must be writable even though it comes back unchanged.
    const RwChar cSaved = *pEnd;
    *pEnd = '\0';
    RwV2d sAnchor = {pBox->x + (fLineWidth - fWidth) * fK, fY};
    Rt2dFontShow(pFont, pLine, fHeight, &sAnchor, pBrush);
    *pEnd = cSaved;
  };
  while (*p != '\0') {
    const RwChar c = *p;
    if (c == ' ') {
      // Within a run of spaces the odd ones mark a break, so a line broken at two spaces ends
      // before the first.
      if (++iSpaces % 2 == 1) {
        pBreak = p;
        // Taken before the space's own width is added, so that justifying does not count it.
        fBreakAdvance = fAdvance;
      }
    } else {
      iSpaces = 0;
    }
    if (c == '\n') {
      pBreak = p;
      fBreakAdvance = fAdvance;
    }
    fAdvance += AdvanceOf(pFont, static_cast<RwUInt8>(c));
    // A line ends at a line feed or at the first character that goes past the box; it is then
    // drawn up to the last break noted.
    if (fAdvance > fLineWidth || c == '\n') {
      if (pBreak == nullptr) {
        // A word wider than the box: every following line would try the same text and draw
        // nothing, until the box is used up.
        return nullptr;
      }
      DrawLine(pBreak, fBreakAdvance);
      RwChar* pNext = pBreak;
      // The line feed and the spaces after it are dropped, so the next line starts at a word.
      if (*pNext == '\n') {
        ++pNext;
      }
      while (*pNext == ' ') {
        ++pNext;
      }
      pLine = pNext;
      // Goes back to just after the break: characters read beyond it are measured again as part of
      // the new line.
      p = pLine;
      pBreak = nullptr;
      fAdvance = 0.0f;
      iSpaces = 0;
      if (*p == '\0') {
        return pFont;
      }
      fY -= fHeight;
      // The text did not fit. Lines drawn so far stay, and null tells the caller that some is
      // missing.
      if (fY < pBox->y) {
        return nullptr;
      }
      continue;
    }
    ++p;
  }
  // p is at the closing NUL here, so the last line is drawn to its end.
  DrawLine(p, fAdvance);
  return pFont;
}

RwReal Rt2dFontGetHeight(const Rt2dFont* pFont) {
  if (pFont == nullptr) {
    return 0.0f;
  }
  RwV2d sXStep, sYStep, sOrigin;
  Rt2dDeviceGetStep(&sXStep, &sYStep, &sOrigin);
  // Scales the font's own height, which came from its pixels or is 1 for outlines, by the length
  // of the device's y step.
  return pFont->fHeight * RwV2dLength(&sYStep);
}

// Adds up the same advances as ShowBitmap, including the gap after the last character, so the
// result matches how far that function moves the anchor.
RwReal Rt2dFontGetStringWidth(const Rt2dFont* pFont, const RwChar* pszString, RwReal fHeight) {
  if (pFont == nullptr || pszString == nullptr) {
    return 0.0f;
  }
  RwReal fTotal = 0.0f;
  for (const RwChar* p = pszString; *p != '\0'; ++p) {
    fTotal += AdvanceOf(pFont, static_cast<RwUInt8>(*p));
  }
  return fTotal * fHeight;
}

Rt2dFont* Rt2dFontSetIntergapSpacing(Rt2dFont* pFont, RwReal fGap) {
  if (pFont != nullptr) {
    // The gap is in units of the text height: 0.1 adds 2 to each advance when text is shown 20
    // high.
    pFont->fIntergap = fGap;
  }
  return pFont;
}
