// The 2D toolkit drawn for real: the engine on the OpenGL device under SDL's offscreen driver,
// a 640 x 480 camera opened as the 2D device on the metric (0, 0, 640, 480), drawing between
// the camera's begin and end update, read back from the device's back buffer.
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/tool/2d/2d.h"
#include "engine/tool/png/png.h"
#include "tests/engine_tool_2d/tool2d_gl_fixture.h"
#include "tools/datagen/datagen.h"

namespace {

TEST_F(Tool2dGlTest, AFillShadedRedAtTheBottomAndBlueAtTheTopReadsSo) {
  Rt2dBrush* pBrush = Rt2dBrushCreate();
  const RwRGBA sRed = {255, 0, 0, 255}, sBlue = {0, 0, 255, 255};
  Rt2dBrushSetRGBA(pBrush, &sRed, &sRed, &sBlue, &sBlue);
  Rt2dPath* pPath = Rt2dPathCreate();
  // Metric y runs upwards: the rectangle covers rows 480 - 300 = 180 to 480 - 100 - 1 = 379.
  Rt2dPathRect(pPath, 100.0f, 100.0f, 200.0f, 200.0f);
  ASSERT_TRUE(Begin());
  EXPECT_NE(Rt2dPathFill(pPath, pBrush), nullptr);
  RwCameraEndUpdate(pCamera);
  Rt2dPathDestroy(pPath);
  Rt2dBrushDestroy(pBrush);

  const std::vector<RwUInt32> auPixels = ReadBack();
  ASSERT_FALSE(auPixels.empty());
  auto At = [&auPixels](int x, int y) { return Rgb(auPixels, x, y); };
  // The rows the fill covers, found from its middle column.
  int iTop = -1, iBottom = -1;
  for (int y = 0; y < kSceneHeight; y++) {
    if (At(200, y) != 0) {
      if (iTop < 0) iTop = y;
      iBottom = y;
    }
  }
  ASSERT_GE(iTop, 0);
  EXPECT_NEAR(iTop, 180, 1);
  EXPECT_NEAR(iBottom, 379, 1);
  for (int x : {110, 200, 290}) {
    const RwUInt32 uLowest = At(x, iBottom), uHighest = At(x, iTop);
    EXPECT_GE(uLowest >> 16, 250u) << x;
    EXPECT_LE(uLowest & 0xFFu, 5u) << x;
    EXPECT_GE(uHighest & 0xFFu, 250u) << x;
    EXPECT_LE(uHighest >> 16, 5u) << x;
    // Half-way up it is half of each.
    const RwUInt32 uMiddle = At(x, (iTop + iBottom) / 2);
    EXPECT_NEAR(static_cast<int>(uMiddle >> 16), 128, 6) << x;
    EXPECT_NEAR(static_cast<int>(uMiddle & 0xFFu), 128, 6) << x;
  }
  // Nothing beside it.
  EXPECT_EQ(At(98, 280), 0u);
  EXPECT_EQ(At(302, 280), 0u);
}

TEST_F(Tool2dGlTest, TvsansDigitsLightFourColumnGroupsInsideTheTextBox) {
  // The pack's font is the font maker's output (the tvsans tests compare the two); it is made
  // here, in the test's own folder, so that the font path stays short.
  const char* pszFont = std::getenv("TV_FONT_SANS");
  ASSERT_NE(pszFont, nullptr);
  std::filesystem::remove_all("tvsans_gl");
  ASSERT_TRUE(DgGenerateFonts("tvsans_gl", pszFont));
  ASSERT_NE(Rt2dFontSetPath("tvsans_gl\\Frontend\\FONTS\\"), nullptr);
  Rt2dFont* pFont = Rt2dFontRead("tvsans");
  ASSERT_NE(pFont, nullptr);
  Rt2dBrush* pBrush = Rt2dBrushCreate();
  const RwReal fWidth = Rt2dFontGetStringWidth(pFont, "0123", 32.0f);
  RwV2d sAnchor = {100.0f, 100.0f};
  ASSERT_TRUE(Begin());
  EXPECT_NE(Rt2dFontShow(pFont, "0123", 32.0f, &sAnchor, pBrush), nullptr);
  RwCameraEndUpdate(pCamera);
  const RwReal fBaseline = pFont->fBaseline;
  Rt2dBrushDestroy(pBrush);
  Rt2dFontDestroy(pFont);

  // The text's box in pixels: x from 100 to 100 + width, metric y from the anchor less the
  // descender to 32 above that, rows counted from the top.
  const int iLeft = 100, iRight = static_cast<int>(100.0f + fWidth + 0.999f);
  const int iBoxBottom = kSceneHeight - static_cast<int>(100.0f - fBaseline * 32.0f);
  const int iBoxTop = iBoxBottom - 32;
  const std::vector<RwUInt32> auPixels = ReadBack();
  ASSERT_FALSE(auPixels.empty());
  std::vector<int> aiColumnInk(kSceneWidth, 0);
  int iOutside = 0;
  for (int y = 0; y < kSceneHeight; y++) {
    for (int x = 0; x < kSceneWidth; x++) {
      if (Rgb(auPixels, x, y) == 0) continue;
      if (x < iLeft || x > iRight || y < iBoxTop || y > iBoxBottom) {
        iOutside++;
      } else {
        aiColumnInk[x]++;
      }
    }
  }
  EXPECT_EQ(iOutside, 0);
  int iGroups = 0;
  bool bInGroup = false;
  for (int x = 0; x < kSceneWidth; x++) {
    const bool bInk = aiColumnInk[x] > 0;
    if (bInk && !bInGroup) iGroups++;
    bInGroup = bInk;
  }
  EXPECT_EQ(iGroups, 4);
  // Glyph shapes, not filled cells: most of the box stays dark.
  int iInk = 0;
  for (int x = 0; x < kSceneWidth; x++) iInk += aiColumnInk[x];
  EXPECT_GT(iInk, 200);
  EXPECT_LT(iInk, (iRight - iLeft) * 32 / 2);
}

}  // namespace
