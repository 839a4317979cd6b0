// The demo data's "tvsans" font: the font maker's output is the same on every run and is the
// one in the pack's folder, and the toolkit reads it and lays "0123" out as four separate
// glyphs inside the text's box.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/tool/png/png.h"
#include "tests/engine_tool_2d/tool2d_fixture.h"
#include "tools/datagen/datagen.h"
#include "tests/support/file_bytes.h"

namespace {

std::string TvsansBytes(const std::filesystem::path& sPath) { return FileBytes(sPath); }

// getenv returns null for a variable that is not set; callers get an empty string instead and
// never have to handle null.
const char* TvsansFontFile() {
  const char* psz = std::getenv("TV_FONT_SANS");
  return psz != nullptr ? psz : "";
}

class TvsansTest : public Tool2dTest {
 protected:
  void SetUp() override {
    Tool2dTest::SetUp();
    // The font's picture is a PNG, so its reader must be registered before a test reads the font
    // or the mask.
    ASSERT_TRUE(RwImageRegisterImageFormat("png", RtPNGImageRead, nullptr));
  }
};

// Compares plain files, so it runs without the engine fixture.
TEST(TvsansMaker, SameBytesOnEveryRunAndInThePack) {
  // Output left from an earlier run could hide a maker that writes nothing.
  std::filesystem::remove_all("tvsans_a");
  std::filesystem::remove_all("tvsans_b");
  ASSERT_TRUE(DgGenerateFonts("tvsans_a", TvsansFontFile()));
  ASSERT_TRUE(DgGenerateFonts("tvsans_b", TvsansFontFile()));
  const char* pszBuild = std::getenv("TV_BUILD_DIR");
  ASSERT_NE(pszBuild, nullptr);
  for (const char* pszFile : {"tvsans.met", "tvsans.png", "mtvsans.png"}) {
    const std::string sA = TvsansBytes(std::filesystem::path("tvsans_a/Frontend/FONTS") / pszFile);
    // Two empty results would compare as equal, so emptiness has to fail first.
    ASSERT_FALSE(sA.empty()) << pszFile;
    EXPECT_EQ(sA, TvsansBytes(std::filesystem::path("tvsans_b/Frontend/FONTS") / pszFile)) << pszFile;
    EXPECT_EQ(sA, TvsansBytes(std::filesystem::path(pszBuild) / "packroot/Frontend/FONTS" / pszFile)) << pszFile;
  }
}

TEST_F(TvsansTest, DigitsAreFourSeparateGlyphsInsideTheTextBox) {
  std::filesystem::remove_all("tvsans_c");
  ASSERT_TRUE(DgGenerateFonts("tvsans_c", TvsansFontFile()));
  ASSERT_NE(Rt2dFontSetPath("tvsans_c\\Frontend\\FONTS\\"), nullptr);
  Rt2dFont* pFont = Rt2dFontRead("tvsans");
  ASSERT_NE(pFont, nullptr);
  EXPECT_EQ(pFont->iKind, rt2dFONTBITMAP);
  EXPECT_GE(pFont->fHeight, 28.0f);
  EXPECT_LE(pFont->fHeight, 32.0f);
  EXPECT_GT(pFont->fBaseline, 0.1f);
  EXPECT_LT(pFont->fBaseline, 0.4f);
  // All 95 printable characters are on the first page, 'a'. The codes just outside the range, 31
  // and 127, hold 0 and have no glyph.
  for (int c = 32; c <= 126; ++c) ASSERT_EQ(pFont->acPage[c], 'a') << c;
  EXPECT_EQ(pFont->acPage[31], 0);
  EXPECT_EQ(pFont->acPage[127], 0);

  Rt2dBrush* pBrush = Rt2dBrushCreate();
  RwV2d sAnchor = {100.0f, 100.0f};
  const RwReal fWidth = Rt2dFontGetStringWidth(pFont, "0123", 32.0f);
  Rt2dFontShow(pFont, "0123", 32.0f, &sAnchor, pBrush);
  // Showing a string moves the anchor to its end, and the distance must agree with the measured
  // width.
  EXPECT_FLOAT_EQ(sAnchor.x, 100.0f + fWidth);
  ASSERT_EQ(Tool2dCalls().aBatches.size(), 1u);
  const Tool2dBatch& rBatch = Tool2dCalls().aBatches[0];
  // Four glyphs of four vertices each, in one batch since they share a page.
  ASSERT_EQ(rBatch.aVertices.size(), 16u);
  // The anchor is on the baseline, and fBaseline is a fraction of the height: at 0.25 the cells
  // would start 8 units lower, at 92, and end at 124.
  const RwReal fBottom = 100.0f - pFont->fBaseline * 32.0f;
  // Starts just left of the anchor, so that rounding cannot fail the first glyph.
  RwReal fPrevRight = 100.0f - 1e-3f;
  for (int q = 0; q < 4; ++q) {
    const RwV2d sBL = Metric(rBatch, rBatch.aVertices[q * 4]);
    // In each group of four, vertex 0 is the bottom left corner and vertex 3 the top right.
    const RwV2d sTR = Metric(rBatch, rBatch.aVertices[q * 4 + 3]);
    EXPECT_GE(sBL.x, fPrevRight) << q;
    EXPECT_GT(sTR.x, sBL.x + 10.0f) << q;
    EXPECT_LE(sTR.x, 100.0f + fWidth + 1e-3f) << q;
    EXPECT_NEAR(sBL.y, fBottom, 1e-3f);
    EXPECT_NEAR(sTR.y, fBottom + 32.0f, 1e-3f);
    fPrevRight = sTR.x;
  }
  Rt2dBrushDestroy(pBrush);
  Rt2dFontDestroy(pFont);
}

TEST_F(TvsansTest, DigitCellsHoldInkAndTheGapsBetweenCellsStayBlack) {
  std::filesystem::remove_all("tvsans_d");
  ASSERT_TRUE(DgGenerateFonts("tvsans_d", TvsansFontFile()));
  RwImageSetPath("tvsans_d\\Frontend\\FONTS\\");
  RwImage* pMask = RwImageRead("mtvsans.png");
  ASSERT_NE(pMask, nullptr);
  std::ifstream in("tvsans_d/Frontend/FONTS/tvsans.met");
  std::string sLine;
  std::getline(in, sLine);
  EXPECT_EQ(sLine, "METRICS1");
  std::getline(in, sLine);
  EXPECT_EQ(sLine, "tvsans.png");
  // The third line is read only to step over it, so that the loop below starts at the glyph rows.
  std::getline(in, sLine);
  // Reads the red value of a mask pixel: directly from four-byte pixels, otherwise through the
  // palette.
  auto Ink = [pMask](int x, int y) {
    const RwUInt8* pRow = pMask->pPixels + static_cast<size_t>(y) * pMask->iStride;
    if (pMask->iDepth == 32) return static_cast<int>(pRow[x * 4]);
    return static_cast<int>(pMask->pPalette[pRow[x]].red);
  };
  int iCells = 0;
  int c, l, t, r, b;
  // Each row holds a character code and the left, top, right and bottom of its cell. The loop ends
  // at the first row that does not read as five numbers.
  while (in >> c >> l >> t >> r >> b) {
    ++iCells;
    // Right and bottom are exclusive, so they may equal the picture's size. This has to hold
    // before the pixels are read.
    ASSERT_LE(r, pMask->iWidth);
    ASSERT_LE(b, pMask->iHeight);
    int iInk = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) iInk += Ink(x, y) > 0;
    if (c >= '0' && c <= '9') {
      EXPECT_GT(iInk, 20) << static_cast<char>(c);
    }
    if (c == ' ') {
      EXPECT_EQ(iInk, 0);
    }
    // The column just left of every cell is a gap.
    for (int y = t; y < b; ++y) ASSERT_EQ(Ink(l - 1, y), 0) << c;
  }
  // One cell for each code from 32 to 126.
  EXPECT_EQ(iCells, 95);
  RwImageDestroy(pMask);
}

}  // namespace
