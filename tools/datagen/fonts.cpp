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

// An 8-bit RGB PNG of the picture (three bytes a pixel), with nothing in it that changes
// from run to run.
bool EncodeRgbPng(const std::vector<uint8_t>& rgb, int iWidth, int iHeight, std::vector<uint8_t>* pOut) {
  png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (pPng == nullptr) return false;
  png_infop pInfo = png_create_info_struct(pPng);
  if (pInfo == nullptr) {
    png_destroy_write_struct(&pPng, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(pPng))) {
    png_destroy_write_struct(&pPng, &pInfo);
    return false;
  }
  png_set_write_fn(pPng, pOut, PngWriteToVector, PngFlush);
  png_set_IHDR(pPng, pInfo, static_cast<png_uint_32>(iWidth), static_cast<png_uint_32>(iHeight), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(pPng, 9);
  png_write_info(pPng, pInfo);
  for (int y = 0; y < iHeight; ++y)
    png_write_row(pPng, const_cast<png_bytep>(&rgb[static_cast<size_t>(y) * iWidth * 3]));
  png_write_end(pPng, pInfo);
  png_destroy_write_struct(&pPng, &pInfo);
  return true;
}

// The grey picture as RGB, every channel the grey.
bool EncodeGreyAsRgbPng(const std::vector<uint8_t>& grey, int iWidth, int iHeight, std::vector<uint8_t>* pOut) {
  std::vector<uint8_t> rgb(grey.size() * 3);
  for (size_t i = 0; i < grey.size(); ++i) rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = grey[i];
  return EncodeRgbPng(rgb, iWidth, iHeight, pOut);
}

struct DgGlyphCell {
  int iChar;
  int iLeft, iTop, iRight, iBottom;
};

}  // namespace

int DgMakeFont(const char* pszOutDir, const char* pszRelDir, const DgFontRecipe& rRecipe) {
  const char* pszName = rRecipe.pszName;
  const char* pszFontFile = rRecipe.pszFontFile;
  const int iCellHeight = rRecipe.iCellHeight;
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
  auto SpecialOf = [&rRecipe](int c) -> const DgFontSpecial* {
    for (int i = 0; i < rRecipe.iSpecials; ++i)
      if (rRecipe.pasSpecials[i].iChar == c) return &rRecipe.pasSpecials[i];
    return nullptr;
  };

  // Lay the cells out in rows across the page.
  std::vector<DgGlyphCell> cells;
  int x = kCellGap, y = kCellGap;
  for (int c = kFirstChar; c <= kLastChar; ++c) {
    int iAdvance = 0;
    if (const DgFontSpecial* psSpecial = SpecialOf(c)) {
      iAdvance = static_cast<int>(psSpecial->fWidth * static_cast<float>(iCell) + 0.5f);
    } else {
      if (FT_Load_Char(pFace, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT) != 0) {
        fprintf(stderr, "datagen: %s has no glyph %d\n", pszFontFile, c);
        FT_Done_Face(pFace);
        FT_Done_FreeType(pLibrary);
        return 0;
      }
      iAdvance = static_cast<int>((pFace->glyph->advance.x + 32) >> 6) + 2 * rRecipe.iPadding;
    }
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

  // Coverage of every glyph (the mask), and the colours under it (the page): the outline
  // glyphs' colour is their coverage, or plain white on a white page.
  const size_t uPixels = static_cast<size_t>(kPageWidth) * iPageHeight;
  std::vector<uint8_t> grey(uPixels, 0);
  std::vector<uint8_t> colour;
  if (rRecipe.bWhitePage) colour.assign(uPixels * 3, 255);
  for (const DgGlyphCell& cell : cells) {
    if (const DgFontSpecial* psSpecial = SpecialOf(cell.iChar)) {
      const int iW = cell.iRight - cell.iLeft, iH = cell.iBottom - cell.iTop;
      std::vector<uint8_t> rgba(static_cast<size_t>(iW) * iH * 4, 0);
      for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
      psSpecial->pfnPaint(rgba.data(), iW, iH, psSpecial->pData);
      if (colour.empty()) colour.assign(uPixels * 3, 0);
      for (int py = 0; py < iH; ++py)
        for (int px = 0; px < iW; ++px) {
          const uint8_t* pucIn = &rgba[(static_cast<size_t>(py) * iW + px) * 4];
          const size_t uAt = static_cast<size_t>(cell.iTop + py) * kPageWidth + cell.iLeft + px;
          grey[uAt] = pucIn[3];
          for (int k = 0; k < 3; ++k) colour[uAt * 3 + k] = pucIn[k];
        }
      continue;
    }
    if (FT_Load_Char(pFace, static_cast<FT_ULong>(cell.iChar), FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot pSlot = pFace->glyph;
    const FT_Bitmap& bitmap = pSlot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
    for (unsigned int by = 0; by < bitmap.rows; ++by) {
      for (unsigned int bx = 0; bx < bitmap.width; ++bx) {
        const int px = cell.iLeft + rRecipe.iPadding + pSlot->bitmap_left + static_cast<int>(bx);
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
  // Without painted cells or a white page, the page is the coverage itself.
  if (!colour.empty() && !rRecipe.bWhitePage) {
    for (const DgGlyphCell& cell : cells) {
      if (SpecialOf(cell.iChar) != nullptr) continue;
      for (int py = cell.iTop; py < cell.iBottom; ++py)
        for (int px = cell.iLeft; px < cell.iRight; ++px) {
          const size_t uAt = static_cast<size_t>(py) * kPageWidth + px;
          colour[uAt * 3] = colour[uAt * 3 + 1] = colour[uAt * 3 + 2] = grey[uAt];
        }
    }
  }

  std::vector<uint8_t> mask, page;
  if (!EncodeGreyAsRgbPng(grey, kPageWidth, iPageHeight, &mask) ||
      (!colour.empty() && !EncodeRgbPng(colour, kPageWidth, iPageHeight, &page))) {
    fprintf(stderr, "datagen: cannot encode the %s page\n", pszName);
    return 0;
  }
  if (colour.empty()) page = mask;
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
  return DgWriteFile(pszOutDir, (sDir + pszName + ".png").c_str(), page.data(), page.size()) &&
         DgWriteFile(pszOutDir, (sDir + "m" + pszName + ".png").c_str(), mask.data(), mask.size()) &&
         DgWriteFile(pszOutDir, (sDir + pszName + ".met").c_str(), metrics.data(), metrics.size());
}

int DgMakeBitmapFont(const char* pszOutDir, const char* pszRelDir, const char* pszName, const char* pszFontFile,
                     int iCellHeight) {
  DgFontRecipe sRecipe = {};
  sRecipe.pszName = pszName;
  sRecipe.pszFontFile = pszFontFile;
  sRecipe.iCellHeight = iCellHeight;
  return DgMakeFont(pszOutDir, pszRelDir, sRecipe);
}

int DgGenerateFonts(const char* pszOutDir, const char* pszSansFile) {
  return DgMakeBitmapFont(pszOutDir, "Frontend/FONTS", "tvsans", pszSansFile, 32);
}
