// Bitmap fonts for the 2D toolkit, rasterised from a free outline font with FreeType: one
// page of white anti-aliased glyphs on black, a mask picture of the same coverage beside it
// (the game turns its brightness into alpha), and a metrics file that names the picture, the
// baseline and one cell per character from 32 to 126.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/datagen/datagen.h"

namespace {

constexpr int kFirstChar = 32;
constexpr int kLastChar = 126;
constexpr int kPageWidth = 512;
// Blank pixels between cells, so that filtering never pulls in a neighbour.
constexpr int kCellGap = 2;

void PngWriteToVector(png_structp pPng, png_bytep pData, png_size_t uLength) {
  auto* pOut = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(pPng));
  pOut->insert(pOut->end(), pData, pData + uLength);
}

void PngFlush(png_structp) {}

// An 8-bit RGB PNG of the grey picture (every channel the grey), with nothing in it that
// changes from run to run.
bool EncodeGreyAsRgbPng(const std::vector<uint8_t>& grey, int iWidth, int iHeight, std::vector<uint8_t>* pOut) {
  png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (pPng == nullptr) return false;
  png_infop pInfo = png_create_info_struct(pPng);
  if (pInfo == nullptr) {
    png_destroy_write_struct(&pPng, nullptr);
    return false;
  }
  std::vector<uint8_t> row(static_cast<size_t>(iWidth) * 3);
  if (setjmp(png_jmpbuf(pPng))) {
    png_destroy_write_struct(&pPng, &pInfo);
    return false;
  }
  png_set_write_fn(pPng, pOut, PngWriteToVector, PngFlush);
  png_set_IHDR(pPng, pInfo, static_cast<png_uint_32>(iWidth), static_cast<png_uint_32>(iHeight), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(pPng, 9);
  png_write_info(pPng, pInfo);
  for (int y = 0; y < iHeight; ++y) {
    for (int x = 0; x < iWidth; ++x) {
      const uint8_t u = grey[static_cast<size_t>(y) * iWidth + x];
      row[static_cast<size_t>(x) * 3] = u;
      row[static_cast<size_t>(x) * 3 + 1] = u;
      row[static_cast<size_t>(x) * 3 + 2] = u;
    }
    png_write_row(pPng, row.data());
  }
  png_write_end(pPng, pInfo);
  png_destroy_write_struct(&pPng, &pInfo);
  return true;
}

struct DgGlyphCell {
  int iChar;
  int iLeft, iTop, iRight, iBottom;
};

}  // namespace

int DgMakeBitmapFont(const char* pszOutDir, const char* pszRelDir, const char* pszName, const char* pszFontFile,
                     int iCellHeight) {
  FT_Library pLibrary = nullptr;
  if (FT_Init_FreeType(&pLibrary) != 0) {
    fprintf(stderr, "datagen: FreeType does not start\n");
    return 0;
  }
  FT_Face pFace = nullptr;
  if (FT_New_Face(pLibrary, pszFontFile, 0, &pFace) != 0) {
    fprintf(stderr, "datagen: cannot read the font %s\n", pszFontFile);
    FT_Done_FreeType(pLibrary);
    return 0;
  }
  // The largest size whose line (ascender to descender) fits the cell.
  int iAscent = 0, iDescent = 0;
  for (int iPixels = iCellHeight; iPixels > 4; --iPixels) {
    FT_Set_Pixel_Sizes(pFace, 0, static_cast<FT_UInt>(iPixels));
    iAscent = static_cast<int>((pFace->size->metrics.ascender + 63) >> 6);
    iDescent = static_cast<int>((-pFace->size->metrics.descender + 63) >> 6);
    if (iAscent + iDescent <= iCellHeight) break;
  }
  const int iCell = iAscent + iDescent;

  // Lay the cells out in rows across the page.
  std::vector<DgGlyphCell> cells;
  int x = kCellGap, y = kCellGap;
  for (int c = kFirstChar; c <= kLastChar; ++c) {
    if (FT_Load_Char(pFace, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT) != 0) {
      fprintf(stderr, "datagen: %s has no glyph %d\n", pszFontFile, c);
      FT_Done_Face(pFace);
      FT_Done_FreeType(pLibrary);
      return 0;
    }
    int iAdvance = static_cast<int>((pFace->glyph->advance.x + 32) >> 6);
    if (iAdvance < 1) iAdvance = 1;
    if (x + iAdvance + kCellGap > kPageWidth) {
      x = kCellGap;
      y += iCell + kCellGap;
    }
    cells.push_back({c, x, y, x + iAdvance, y + iCell});
    x += iAdvance + kCellGap;
  }
  int iPageHeight = 1;
  while (iPageHeight < y + iCell + kCellGap) iPageHeight <<= 1;

  std::vector<uint8_t> grey(static_cast<size_t>(kPageWidth) * iPageHeight, 0);
  for (const DgGlyphCell& cell : cells) {
    if (FT_Load_Char(pFace, static_cast<FT_ULong>(cell.iChar), FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot pSlot = pFace->glyph;
    const FT_Bitmap& bitmap = pSlot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
    for (unsigned int by = 0; by < bitmap.rows; ++by) {
      for (unsigned int bx = 0; bx < bitmap.width; ++bx) {
        const int px = cell.iLeft + pSlot->bitmap_left + static_cast<int>(bx);
        const int py = cell.iTop + iAscent - pSlot->bitmap_top + static_cast<int>(by);
        // Ink outside its own cell (a far-reaching overhang) is cut off.
        if (px < cell.iLeft || px >= cell.iRight || py < cell.iTop || py >= cell.iBottom) continue;
        const uint8_t u = bitmap.buffer[static_cast<int>(by) * bitmap.pitch + static_cast<int>(bx)];
        uint8_t& rOut = grey[static_cast<size_t>(py) * kPageWidth + px];
        if (u > rOut) rOut = u;
      }
    }
  }
  FT_Done_Face(pFace);
  FT_Done_FreeType(pLibrary);

  std::vector<uint8_t> png;
  if (!EncodeGreyAsRgbPng(grey, kPageWidth, iPageHeight, &png)) {
    fprintf(stderr, "datagen: cannot encode the %s page\n", pszName);
    return 0;
  }
  // The metrics: the picture (its mask is found as "m" + its name), the baseline as the
  // pixels from the bottom of a cell, and each character's cell.
  std::string metrics = "METRICS1\n" + std::string(pszName) + ".png\n" + std::to_string(iDescent) + "\n";
  for (const DgGlyphCell& cell : cells) {
    char szLine[64];
    snprintf(szLine, sizeof(szLine), "%d %d %d %d %d\n", cell.iChar, cell.iLeft, cell.iTop, cell.iRight,
             cell.iBottom);
    metrics += szLine;
  }
  const std::string sDir = std::string(pszRelDir) + "/";
  return DgWriteFile(pszOutDir, (sDir + pszName + ".png").c_str(), png.data(), png.size()) &&
         DgWriteFile(pszOutDir, (sDir + "m" + pszName + ".png").c_str(), png.data(), png.size()) &&
         DgWriteFile(pszOutDir, (sDir + pszName + ".met").c_str(), metrics.data(), metrics.size());
}

int DgGenerateFonts(const char* pszOutDir, const char* pszSansFile) {
  return DgMakeBitmapFont(pszOutDir, "Frontend/FONTS", "tvsans", pszSansFile, 32);
}
