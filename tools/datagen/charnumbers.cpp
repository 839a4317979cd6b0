// Shirt numbers: Kits/Numbers/team_pc.txd (light digits edged in dark, for coloured clothing)
// and Kits/NumbersT/team_pc.txd (dark navy digits, for whites), each num00 to num99 on a clear
// ground, drawn with the outline font the front end's bitmap font is made from.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/datagen/character.h"
#include "tools/datagen/datagen.h"

namespace {

// One picture holds two digit cells side by side, each half of this width.
constexpr int kWidth = 64;
constexpr int kHeight = 32;
constexpr int kDigitPixels = 28;

std::string& FontFile() {
  static std::string s_sFile;
  return s_sFile;
}

// Coverage of the ten digits, each a kDigitWidth x kHeight cell, centred.
struct DIGITS {
  bool bLoaded = false;
  int iCellWidth = 0;
  std::vector<uint8_t> aCoverage[10];
};

// Rasterises the ten digits once and keeps them until the font path changes. A failed load leaves
// bLoaded false, so the next call tries again. The reference is to shared static storage, which a
// reload overwrites.
const DIGITS& Digits() {
  static DIGITS s_sDigits;
  static std::string s_sLoadedFrom;
  if (s_sDigits.bLoaded && s_sLoadedFrom == FontFile()) return s_sDigits;
  s_sDigits = DIGITS{};
  s_sLoadedFrom = FontFile();
  FT_Library pLibrary = nullptr;
  FT_Face pFace = nullptr;
  if (FT_Init_FreeType(&pLibrary) != 0 || FT_New_Face(pLibrary, FontFile().c_str(), 0, &pFace) != 0) {
    fprintf(stderr, "datagen: the number font \"%s\" cannot be read\n", FontFile().c_str());
    if (pLibrary != nullptr) FT_Done_FreeType(pLibrary);
    return s_sDigits;
  }
  s_sDigits.bLoaded = true;
  s_sDigits.iCellWidth = kWidth / 2;
  FT_Set_Pixel_Sizes(pFace, 0, kDigitPixels);
  // The baseline is row 28. A glyph whose bitmap_top is 20 starts at row 8, and anything reaching
  // past the cell is clipped below.
  const int iBaseline = kHeight - 4;
  for (int d = 0; d < 10; ++d) {
    std::vector<uint8_t>& cov = s_sDigits.aCoverage[d];
    cov.assign(static_cast<size_t>(s_sDigits.iCellWidth) * kHeight, 0);
    // The cell is already zeroed, so a digit that fails to load stays blank.
    if (FT_Load_Char(pFace, static_cast<FT_ULong>('0' + d), FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = pFace->glyph;
    const int x0 = (s_sDigits.iCellWidth - static_cast<int>(g->bitmap.width)) / 2;
    const int y0 = iBaseline - g->bitmap_top;
    for (int y = 0; y < static_cast<int>(g->bitmap.rows); ++y)
      for (int x = 0; x < static_cast<int>(g->bitmap.width); ++x) {
        const int px = x0 + x, py = y0 + y;
        if (px < 0 || py < 0 || px >= s_sDigits.iCellWidth || py >= kHeight) continue;
        // Source rows are pitch bytes apart, which need not equal the glyph's width.
        cov[static_cast<size_t>(py) * s_sDigits.iCellWidth + px] = g->bitmap.buffer[y * g->bitmap.pitch + x];
      }
  }
  FT_Done_Face(pFace);
  FT_Done_FreeType(pLibrary);
  return s_sDigits;
}

int SaveNumbers(const char* pszOutDir, const std::string& sRelPath, bool bDark) {
  std::vector<std::string> asNames;
  std::vector<DgNamedPicture> asPictures;
  for (int n = 0; n < 100; ++n) {
    char sz[8];
    snprintf(sz, sizeof(sz), "num%02d", n);
    asNames.push_back(sz);
  }
  // A second loop, because the pictures keep c_str() pointers into asNames: growing that vector
  // could move the strings and leave the pointers dangling.
  for (int n = 0; n < 100; ++n)
    asPictures.push_back({asNames[n].c_str(), DgCharNumberPicture(n, bDark), true, kDgAddressClamp});
  RwTexDictionary* pDictionary = DgMakeDictionary(asPictures);
  const int bOk = pDictionary != nullptr && DgSaveDictionary(pszOutDir, sRelPath, pDictionary);
  if (pDictionary != nullptr) RwTexDictionaryDestroy(pDictionary);
  return bOk;
}

}  // namespace

DgPicture DgCharNumberPicture(int iNumber, bool bDark) {
  const DIGITS& d = Digits();
  DgPicture p(kWidth, kHeight);
  // Tens, then units: 7 gives 0 and 7, so single figures are drawn with a leading zero.
  const int aiDigit[2] = {(iNumber / 10) % 10, iNumber % 10};
  auto coverage = [&](int x, int y) -> int {
    // Edge pixels ask for neighbours outside the picture, which count as clear. The zero cell
    // width of an unloaded font must return here, before the division.
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || d.iCellWidth == 0) return 0;
    const int c = x / d.iCellWidth;
    const std::vector<uint8_t>& cov = d.aCoverage[aiDigit[c]];
    return cov.empty() ? 0 : cov[static_cast<size_t>(y) * d.iCellWidth + (x % d.iCellWidth)];
  };
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int a = coverage(x, y);
      if (bDark) {
        p.Set(x, y, 24, 32, 72, a);
        continue;
      }
      // Light digits with a dark edge one pixel wide.
      int e = 0;
      // The largest coverage in the 3 x 3 block around the pixel. A clear pixel beside a solid one
      // gets a = 0 and e = 255, hence opaque dark edge.
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) e = std::max(e, coverage(x + dx, y + dy));
      const int k = a;
      // Coverage blends edge colour into digit colour: k = 128 gives red (248 * 128 + 20 * 127) /
      // 255 = 134.
      p.Set(x, y, (248 * k + 20 * (255 - k)) / 255, (248 * k + 20 * (255 - k)) / 255, (240 * k + 28 * (255 - k)) / 255,
            std::max(a, e));
    }
  return p;
}

void DgCharSetNumberFont(const char* pszFontFile) { FontFile() = pszFontFile != nullptr ? pszFontFile : ""; }

int DgGenerateKitNumbers(const char* pszOutDir) {
  // Without a font neither file is written, and the dark set is attempted only once the light one
  // is saved.
  if (!Digits().bLoaded) return 0;
  return SaveNumbers(pszOutDir, "Kits/Numbers/team_pc.txd", false) &&
         SaveNumbers(pszOutDir, "Kits/NumbersT/team_pc.txd", true);
}
