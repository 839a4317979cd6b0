// The front end's six fonts from the built pack, read and drawn by the 2D toolkit on the
// OpenGL device under the offscreen driver with the glyph gaps the game sets: "0123 abc"
// has ink in each character's own place and none in the blank, all inside the text's box
// and in white (the flag font's letters are its coloured flags).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lib/system/pack/pack.h"
#include "tests/engine_tool_2d/tool2d_gl_fixture.h"

namespace {

// Copies a file of the pack's font folder into the test's own folder; false when missing.
bool FeCopyFontFile(const std::string& sName) {
  const std::string sPath = std::string(PACK_DATA_ROOT) + "\\Frontend\\FONTS\\" + sName;
  S_HpfFile* psFile = hpf_open(sPath.c_str(), "rb");
  if (psFile == nullptr) return false;
  std::string s(psFile->uSize, '\0');
  s.resize(hpf_read(s.data(), 1, s.size(), psFile));
  hpf_close(psFile);
  std::ofstream out("fe_fonts/" + sName, std::ios::binary);
  out.write(s.data(), static_cast<std::streamsize>(s.size()));
  return !s.empty() && out.good();
}

class FrontEndFontsGlTest : public Tool2dGlTest {
 protected:
  static void SetUpTestSuite() {
    const char* pszBuild = std::getenv("TV_BUILD_DIR");
    ASSERT_NE(pszBuild, nullptr);
    ASSERT_EQ(hpf_install((std::string(pszBuild) + "/Data/cricket_pc.gob").c_str()), 1);
  }
  static void TearDownTestSuite() { hpf_shutdown(); }
};

TEST_F(FrontEndFontsGlTest, EachFontDrawsDigitsAndLettersInTheirPlaces) {
  std::filesystem::create_directories("fe_fonts");
  ASSERT_NE(Rt2dFontSetPath("fe_fonts\\"), nullptr);
  // Each font with the gap between glyphs the game sets on it, in cell heights.
  const struct {
    const char* pszFont;
    RwReal fGap;
  } kFonts[] = {{"fontbod", -0.14f}, {"fonttil", 0.0f}, {"fontflg", 0.0f},
                {"fontmnu", -0.04f}, {"font5", -0.1f},  {"font6", 0.07f}};
  for (const auto& rFont : kFonts) {
    const char* pszFont = rFont.pszFont;
    SCOPED_TRACE(pszFont);
    const std::string sName(pszFont);
    ASSERT_TRUE(FeCopyFontFile(sName + ".met"));
    ASSERT_TRUE(FeCopyFontFile(sName + ".png"));
    ASSERT_TRUE(FeCopyFontFile("m" + sName + ".png"));
    Rt2dFont* pFont = Rt2dFontRead(pszFont);
    ASSERT_NE(pFont, nullptr);
    Rt2dFontSetIntergapSpacing(pFont, rFont.fGap);
    Rt2dBrush* pBrush = Rt2dBrushCreate();
    // Where each character starts: the width of the text before it.
    const std::string sText = "0123 abc";
    std::vector<int> aiStart;
    for (size_t i = 0; i <= sText.size(); ++i)
      aiStart.push_back(60 + static_cast<int>(Rt2dFontGetStringWidth(pFont, sText.substr(0, i).c_str(), 32.0f)));
    const RwReal fWidth = Rt2dFontGetStringWidth(pFont, sText.c_str(), 32.0f);
    RwV2d sAnchor = {60.0f, 200.0f};
    ASSERT_TRUE(Begin());
    EXPECT_NE(Rt2dFontShow(pFont, sText.c_str(), 32.0f, &sAnchor, pBrush), nullptr);
    RwCameraEndUpdate(pCamera);
    const RwReal fBaseline = pFont->fBaseline;
    Rt2dBrushDestroy(pBrush);
    Rt2dFontDestroy(pFont);

    // The width counts the gap after the last glyph too, which a negative gap takes back.
    const int iLeft = 60, iRight = static_cast<int>(60.0f + fWidth + std::max(0.0f, -rFont.fGap) * 32.0f + 0.999f);
    const int iBoxBottom = kSceneHeight - static_cast<int>(200.0f - fBaseline * 32.0f);
    const int iBoxTop = iBoxBottom - 32;
    const std::vector<RwUInt32> auPixels = ReadBack();
    ASSERT_FALSE(auPixels.empty());
    std::vector<int> aiColumnInk(kSceneWidth, 0);
    int iOutside = 0, iWhite = 0;
    for (int y = 0; y < kSceneHeight; y++)
      for (int x = 0; x < kSceneWidth; x++) {
        const RwUInt32 u = Rgb(auPixels, x, y);
        if (u == 0) continue;
        if (x < iLeft || x > iRight || y < iBoxTop - 1 || y > iBoxBottom + 1) {
          iOutside++;
        } else {
          aiColumnInk[x]++;
          // Grey edges are fine; a coloured pixel is not (the glyphs draw in the brush's white).
          const int r = (u >> 16) & 0xff, g = (u >> 8) & 0xff, b = u & 0xff;
          iWhite += std::abs(r - g) < 8 && std::abs(g - b) < 8;
        }
      }
    EXPECT_EQ(iOutside, 0);
    // Each glyph has ink of its own in the middle of its advance; the middle of the blank
    // has none.
    int iInk = 0;
    for (int x = 0; x < kSceneWidth; x++) iInk += aiColumnInk[x];
    for (size_t i = 0; i < sText.size(); ++i) {
      const int iQuarter = (aiStart[i + 1] - aiStart[i]) / 4;
      int iOwn = 0;
      for (int x = aiStart[i] + iQuarter; x < aiStart[i + 1] - iQuarter; x++) iOwn += aiColumnInk[x];
      if (sText[i] == ' ')
        EXPECT_EQ(iOwn, 0);
      else
        EXPECT_GT(iOwn, 20) << sText[i];
    }
    EXPECT_GT(iInk, 250);
    // The flag font's "a" to "c" are the flags of the teams whose glyphs they are, in
    // colour; the other fonts draw only white.
    if (std::string(pszFont) == "fontflg")
      EXPECT_GT(iInk - iWhite, 1000);
    else
      EXPECT_EQ(iWhite, iInk);
  }
}

}  // namespace
