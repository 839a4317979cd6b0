// Fonts: the three metrics formats and their bad lines, measuring, showing and flowing text,
// read back from the recorded immediate-mode calls.
#include <cstring>
#include <string>

#include "tests/engine_tool_2d/font_files.h"
#include "tests/engine_tool_2d/tool2d_fixture.h"

namespace {

// A character as the index of its glyph and page entries.
constexpr int Glyph(char c) { return static_cast<unsigned char>(c); }

// Ignores the coordinates. The tests using it depend on a picture's size and the metrics lines,
// not on what is painted.
RwRGBA FontWhite(RwInt32, RwInt32) { return {255, 255, 255, 255}; }

// Adds the in-memory file system to the 2D fixture. Helpers register files and pictures under
// "fonts\\", the default font path, and Rt2dFontRead then finds them by bare name. The tables
// behind the helpers are function statics shared by the whole process, so they are emptied both
// before and after a test.
class FontTest : public Tool2dTest {
 protected:
  void SetUp() override {
    // The base comes first: Install() writes into the live engine instance's file functions and
    // registers the picture format with it.
    Tool2dTest::SetUp();
    font_files::Clear();
    ASSERT_TRUE(font_files::Install());
  }
  void TearDown() override {
    font_files::Clear();
    Tool2dTest::TearDown();
  }

  static void Picture(const std::string& sName, RwInt32 iWidth, RwInt32 iHeight) {
    // Stores a recipe, not an image, so a request for the picture gets a newly made one. The sizes
    // are captured by value because the lambda runs after this function has returned.
    font_files::Pictures()["fonts\\" + sName] = [iWidth, iHeight] {
      return font_files::MakePicture(iWidth, iHeight, FontWhite);
    };
  }
  // Assigning under an existing name replaces the text, which lets a test reuse one file name for
  // several contents.
  static void File(const std::string& sName, const std::string& sText) { font_files::Files()["fonts\\" + sName] = sText; }

  // "A" 0.5 wide and "B" 0.75 wide on a 64 x 32 page, baseline 8 of 32.
  static Rt2dFont* ReadAB() {
    Picture("ab.tim", 64, 32);
    // A picture line with one name makes the reader look for a mask under the same name with "m"
    // in front.
    Picture("mab.tim", 64, 32);
    // After the header, picture and baseline lines, a glyph line holds the character code, then
    // left, top, right and bottom in pixels. Widths are kept relative to the height: (40 - 16) /
    // 32 = 0.75 for "B".
    File("ab.met", "METRICS1\nab.tim\n8\n65 0 0 16 32\n66 16 0 40 32\n");
    return Rt2dFontRead("ab");
  }

  // Counts requests by full name, path included. A request is logged before the picture is looked
  // up, so names that are not served count as well.
  static int Asked(const std::string& sName) {
    int i = 0;
    for (const std::string& s : font_files::PicturesAsked()) i += s == sName;
    return i;
  }
};

TEST_F(FontTest, BitmapFontTakesItsMaskFromTheNameAndItsMetricsFromTheLines) {
  Rt2dFont* pFont = ReadAB();
  ASSERT_NE(pFont, nullptr);
  EXPECT_EQ(Asked("fonts\\mab.tim"), 1);
  EXPECT_EQ(pFont->iKind, rt2dFONTBITMAP);
  EXPECT_EQ(pFont->fHeight, 32.0f);
  EXPECT_EQ(pFont->fBaseline, 0.25f);
  EXPECT_EQ(pFont->fIntergap, 0.0f);
  // Page entries are letters naming the page's texture, 'a' being the first; 0 marks a character
  // without a glyph.
  EXPECT_EQ(pFont->acPage[Glyph('A')], 'a');
  EXPECT_EQ(pFont->acPage[Glyph('C')], 0);
  const Rt2dGlyph& rB = pFont->asGlyphs[Glyph('B')];
  ASSERT_NE(rB.pRaster, nullptr);
  // Texture coordinates are relative to the raster, whose size is asked for rather than assumed to
  // equal the picture's 64 x 32.
  const RwReal fTexW = static_cast<RwReal>(RwRasterGetWidth(rB.pRaster));
  const RwReal fTexH = static_cast<RwReal>(RwRasterGetHeight(rB.pRaster));
  EXPECT_FLOAT_EQ(rB.fWidth, 0.75f);
  EXPECT_FLOAT_EQ(rB.fULeft, 16.0f / fTexW);
  EXPECT_FLOAT_EQ(rB.fURight, 40.0f / fTexW);
  EXPECT_FLOAT_EQ(rB.fVTop, 0.0f);
  EXPECT_FLOAT_EQ(rB.fVBottom, 32.0f / fTexH);
  ASSERT_NE(pFont->pTexDictionary, nullptr);
  EXPECT_NE(RwTexDictionaryFindNamedTexture(pFont->pTexDictionary, "a"), nullptr);
  EXPECT_TRUE(Rt2dFontDestroy(pFont));
  EXPECT_FALSE(Rt2dFontDestroy(nullptr));

  Picture("two.tim", 64, 32);
  Picture("mtwo.tim", 64, 32);
  Picture("other.tim", 64, 32);
  // A second name on the picture line is the mask itself, so the "m" name is not tried although it
  // is served.
  File("two.met", "METRICS1\ntwo.tim other.tim\n0\n65 0 0 16 32\n");
  pFont = Rt2dFontRead("two");
  ASSERT_NE(pFont, nullptr);
  EXPECT_EQ(Asked("fonts\\other.tim"), 1);
  EXPECT_EQ(Asked("fonts\\mtwo.tim"), 0);
  Rt2dFontDestroy(pFont);
}

TEST_F(FontTest, MalformedGlyphLinesAreSkipped) {
  Picture("bad.tim", 64, 32);
  // Mixes line endings and bad lines around one good glyph, code 71. Its left edge is written in
  // hexadecimal, so numbers are not limited to decimal: the width is (8 - 4) / 16 = 0.25.
  File("bad.met",
       "METRICS1\r\nbad.tim\r\n4\r\n"
       "300 0 0 10 10\n"  // code out of range
       "-1 0 0 10 10\n"
       "67 0 5 10 5\n"    // no height
       "68 60 0 70 10\n"  // off the page's right side
       "69 0 0 10 40\n"   // below the page
       "70 -1 0 5 5\n"
       "72 1 2 3\n"       // four numbers
       "garbage\n"
       "71 0x4 0 8 16\r\n"
       "73 0 0 10\n");
  Rt2dFont* pFont = Rt2dFontRead("bad");
  ASSERT_NE(pFont, nullptr);
  // Codes 300 and -1 have no entry to look at; for them the test asks that reading goes on to the
  // good line.
  for (int c : {67, 68, 69, 70, 72, 73}) EXPECT_EQ(pFont->acPage[c], 0) << c;
  EXPECT_EQ(pFont->acPage[71], 'a');
  EXPECT_FLOAT_EQ(pFont->asGlyphs[71].fWidth, 0.25f);
  // The height comes from glyph 71 alone. Had the rejected line for 69 counted, its 40 rows would
  // show here.
  EXPECT_EQ(pFont->fHeight, 16.0f);
  EXPECT_EQ(pFont->fBaseline, 0.25f);
  Rt2dFontDestroy(pFont);
}

TEST_F(FontTest, FilesThatGiveNoFontOrAnEmptyOne) {
  // A missing metrics file, a missing picture and overlong names all give null, unlike the
  // contents further down, which give a font without glyphs.
  EXPECT_EQ(Rt2dFontRead("absent"), nullptr);
  File("nopicture.met", "METRICS1\nmissing.tim\n0\n65 0 0 1 1\n");
  EXPECT_EQ(Rt2dFontRead("nopicture"), nullptr);
  File("longname.met", "METRICS1\n" + std::string(300, 'x') + ".tim\n0\n");
  EXPECT_EQ(Rt2dFontRead("longname"), nullptr);
  File("longfield.met", "METRICS1\n" + std::string(130, 'y') + ".tim\n0\n");
  EXPECT_EQ(Rt2dFontRead("longfield"), nullptr);
  File("longgrid.met", "METRICS2\na.tim " + std::string(140, 'z') + "\n0\n");
  EXPECT_EQ(Rt2dFontRead("longgrid"), nullptr);
  // Headers nobody knows, and a picture line of three names: the font as created.
  for (const char* pszText : {"METRICS9\nab.tim\n", "METRICS1\na.tim b.tim c.tim\n0\n", "", "METRICS1"}) {
    File("odd.met", pszText);
    Rt2dFont* pFont = Rt2dFontRead("odd");
    // A non-null result does not promise usable glyphs: callers may get a font with its defaults,
    // an outline font of height 1 with no pages.
    ASSERT_NE(pFont, nullptr) << pszText;
    EXPECT_EQ(pFont->iKind, rt2dFONTOUTLINE);
    EXPECT_EQ(pFont->fHeight, 1.0f);
    for (int c = 0; c < 256; ++c) ASSERT_EQ(pFont->acPage[c], 0);
    Rt2dFontDestroy(pFont);
  }
}

TEST_F(FontTest, FontPathIsSearchedInOrderAndALongOneIsRefused) {
  EXPECT_STREQ(Rt2dFontGetPath(), "fonts\\");
  // Written to the tables directly because the helpers would put "fonts\\" in front. Nothing is
  // served under "first\\", so the search has to go on to the second entry.
  font_files::Files()["second\\s.met"] = "METRICS1\nab.tim\n0\n65 0 0 16 32\n";
  // No mask is served here and the font still reads, so a missing mask is not fatal.
  font_files::Pictures()["second\\ab.tim"] = [] { return font_files::MakePicture(64, 32, FontWhite); };
  // Entries are separated by semicolons and put straight before the file name, so they carry their
  // own trailing backslash.
  ASSERT_NE(Rt2dFontSetPath("first\\;second\\"), nullptr);
  Rt2dFont* pFont = Rt2dFontRead("s");
  ASSERT_NE(pFont, nullptr);
  EXPECT_EQ(pFont->acPage[Glyph('A')], 'a');
  Rt2dFontDestroy(pFont);
  const std::string sLongest(127, 'p');
  // 127 characters is the longest path accepted. One more is refused, and the path set before
  // stays in force.
  EXPECT_NE(Rt2dFontSetPath(sLongest.c_str()), nullptr);
  EXPECT_EQ(Rt2dFontGetPath(), sLongest);
  EXPECT_EQ(Rt2dFontSetPath(std::string(128, 'q').c_str()), nullptr);
  EXPECT_EQ(Rt2dFontGetPath(), sLongest);
  EXPECT_EQ(Rt2dFontSetPath(nullptr), nullptr);
}

TEST_F(FontTest, WidthsCountTheGapForAbsentGlyphs) {
  Rt2dFont* pFont = ReadAB();
  ASSERT_NE(pFont, nullptr);
  EXPECT_EQ(Rt2dFontGetStringWidth(pFont, "", 20.0f), 0.0f);
  // (0.5 + 0.75) * 20 = 25.
  EXPECT_FLOAT_EQ(Rt2dFontGetStringWidth(pFont, "AB", 20.0f), 25.0f);
  Rt2dFontSetIntergapSpacing(pFont, 0.125f);
  // The gap is added after each character, the last one included, and an absent glyph contributes
  // the gap alone: 8 * 1.375 = 11.
  EXPECT_FLOAT_EQ(Rt2dFontGetStringWidth(pFont, "A?A", 8.0f), 8.0f * (0.625f + 0.125f + 0.625f));
  // One pixel is one unit on this metric.
  EXPECT_FLOAT_EQ(Rt2dFontGetHeight(pFont), 32.0f);
  Rt2dFontDestroy(pFont);
}

TEST_F(FontTest, BitmapShowDrawsQuadsFromTheAnchorAndMovesIt) {
  Rt2dFont* pFont = ReadAB();
  ASSERT_NE(pFont, nullptr);
  Rt2dBrush* pBrush = Rt2dBrushCreate();
  RwV2d sAnchor = {100.0f, 100.0f};
  ASSERT_EQ(Rt2dFontShow(pFont, "AB", 32.0f, &sAnchor, pBrush), pFont);
  // The anchor advances by the string's width, 1.25 * 32 = 40, ready for text that follows on the
  // same baseline.
  EXPECT_FLOAT_EQ(sAnchor.x, 140.0f);
  EXPECT_FLOAT_EQ(sAnchor.y, 100.0f);
  ASSERT_EQ(Tool2dCalls().aBatches.size(), 1u);
  const Tool2dBatch& rBatch = Tool2dCalls().aBatches[0];
  EXPECT_EQ(rBatch.uFlags, 5u);
  EXPECT_EQ(rBatch.iPrimType, 3);  // triangle list
  EXPECT_EQ(rBatch.pRaster, pFont->asGlyphs[Glyph('A')].pRaster);
  ASSERT_EQ(rBatch.aVertices.size(), 8u);
  // A quad is two triangles over its four vertices, 0 2 3 and 0 3 1; the second quad uses the same
  // pattern with 4 added.
  EXPECT_EQ(rBatch.aIndices, (std::vector<RwImVertexIndex>{0, 2, 3, 0, 3, 1, 4, 6, 7, 4, 7, 5}));
  // "B": bottom-left, top-left, bottom-right, top-right; the baseline a quarter up.
  const RwReal afX[4] = {116.0f, 116.0f, 140.0f, 140.0f}, afY[4] = {92.0f, 124.0f, 92.0f, 124.0f};
  for (int i = 0; i < 4; ++i) {
    const RwV2d s = Metric(rBatch, rBatch.aVertices[4 + i]);
    EXPECT_NEAR(s.x, afX[i], 1e-3f) << i;
    EXPECT_NEAR(s.y, afY[i], 1e-3f) << i;
  }
  EXPECT_FLOAT_EQ(rBatch.aVertices[4].u, pFont->asGlyphs[Glyph('B')].fULeft);
  // v grows downwards in the picture, so a quad's bottom vertices take fVBottom.
  EXPECT_FLOAT_EQ(rBatch.aVertices[4].v, pFont->asGlyphs[Glyph('B')].fVBottom);
  EXPECT_FLOAT_EQ(rBatch.aVertices[7].v, pFont->asGlyphs[Glyph('B')].fVTop);
  EXPECT_EQ(rBatch.aVertices[0].uColour, 0xFFFFFFFFu);
  // The CTM is back as it was.
  EXPECT_FLOAT_EQ(Rt2dCTMGet()->pos.x, 0.0f);
  Rt2dBrushDestroy(pBrush);
  Rt2dFontDestroy(pFont);
}

TEST_F(FontTest, LongTextIsBatchedBySixtyFourQuadsAndAbsentGlyphsDrawNothing) {
  Rt2dFont* pFont = ReadAB();
  Rt2dBrush* pBrush = Rt2dBrushCreate();
  const RwRGBA sRed = {255, 0, 0, 255}, sBlue = {0, 0, 255, 255};
  Rt2dBrushSetRGBA(pBrush, &sRed, &sRed, &sBlue, &sBlue);
  // 71 characters but 70 quads, as "?" has no glyph: 64 fill the first batch, and the other 6 need
  // 24 vertices and 36 indices.
  const std::string sText = std::string(35, 'A') + "?" + std::string(35, 'B');
  RwV2d sAnchor = {0.0f, 0.0f};
  Rt2dFontShow(pFont, sText.c_str(), 10.0f, &sAnchor, pBrush);
  ASSERT_EQ(Tool2dCalls().aBatches.size(), 2u);
  EXPECT_EQ(Tool2dCalls().aBatches[0].aVertices.size(), 256u);
  EXPECT_EQ(Tool2dCalls().aBatches[1].aVertices.size(), 24u);
  EXPECT_EQ(Tool2dCalls().aBatches[1].aIndices.size(), 36u);
  int iRasterStates = 0;
  for (const Tool2dRenderState& r : Tool2dCalls().aStates) iRasterStates += r.iState == 1;
  // Both letters share one page, so its raster is set once and not again for the second batch.
  EXPECT_EQ(iRasterStates, 1);
  const Tool2dBatch& rFirst = Tool2dCalls().aBatches[0];
  // Vertices 0 and 1 are the glyph's bottom-left and top-left, so the brush shades a glyph from
  // its bottom to its top.
  EXPECT_EQ(rFirst.aVertices[0].uColour, 0xFFFF0000u);
  EXPECT_EQ(rFirst.aVertices[1].uColour, 0xFF0000FFu);
  Rt2dBrushDestroy(pBrush);
  Rt2dFontDestroy(pFont);
}

TEST_F(FontTest, FlowDrawsWhatFitsAndSaysWhenTheTextRanOut) {
  Rt2dFont* pFont = ReadAB();
  Rt2dBrush* pBrush = Rt2dBrushCreate();
  // A writable array, since the flow call takes its text as non-const; the check below makes sure
  // the text comes back unchanged.
  char szText[] = "AA AA";
  const Rt2dBBox sOneLine = {50.0f, 200.0f, 12.0f, 10.0f};
  // At height 10 a word "AA" is 10 wide, so the 12 x 10 box holds one word on one line. Null says
  // that text was left over; the font is returned once all of it has been placed.
  EXPECT_EQ(Rt2dFontFlow(pFont, szText, 10.0f, &sOneLine, rt2dJUSTIFYLEFT, pBrush), nullptr);
  EXPECT_STREQ(szText, "AA AA");
  ASSERT_EQ(Tool2dCalls().aBatches.size(), 1u);
  EXPECT_EQ(Tool2dCalls().aBatches[0].aVertices.size(), 8u);
  const RwV2d sFirst = Metric(Tool2dCalls().aBatches[0], Tool2dCalls().aBatches[0].aVertices[0]);
  EXPECT_NEAR(sFirst.x, 50.0f, 1e-3f);
  EXPECT_NEAR(sFirst.y, 200.0f - 2.5f, 1e-3f);

  Tool2dResetCalls();
  const Rt2dBBox sTwoLines = {50.0f, 200.0f, 12.0f, 20.0f};
  EXPECT_EQ(Rt2dFontFlow(pFont, szText, 10.0f, &sTwoLines, rt2dJUSTIFYRIGHT, pBrush), pFont);
  ASSERT_EQ(Tool2dCalls().aBatches.size(), 2u);
  // Lines are laid from the top of the box down. The second ends up at the box's own y of 200,
  // less 2.5 for the part below the baseline.
  const RwV2d sSecond = Metric(Tool2dCalls().aBatches[1], Tool2dCalls().aBatches[1].aVertices[0]);
  // Right-justified: 0.2 of the line width left over on each line.
  EXPECT_NEAR(sSecond.x, 52.0f, 1e-3f);
  EXPECT_NEAR(sSecond.y, 200.0f - 2.5f, 1e-3f);

  Tool2dResetCalls();
  // The newline forces a break although both letters would fit side by side in the 100 wide box.
  char szLines[] = "A\nB";
  const Rt2dBBox sWide = {0.0f, 0.0f, 100.0f, 20.0f};
  EXPECT_EQ(Rt2dFontFlow(pFont, szLines, 10.0f, &sWide, rt2dJUSTIFYCENTER, pBrush), pFont);
  ASSERT_EQ(Tool2dCalls().aBatches.size(), 2u);
  const RwV2d sA = Metric(Tool2dCalls().aBatches[0], Tool2dCalls().aBatches[0].aVertices[0]);
  // Centred, "A" is 5 wide and starts at (100 - 5) / 2 = 47.5.
  EXPECT_NEAR(sA.x, (10.0f - 0.5f) * 5.0f, 1e-3f);

  // A word wider than the box uses the box up without drawing.
  Tool2dResetCalls();
  char szWide[] = "AAAAAAAA";
  const Rt2dBBox sNarrow = {0.0f, 0.0f, 10.0f, 30.0f};
  // The word is 8 * 5 = 40 wide against a box of 10 and is not split.
  EXPECT_EQ(Rt2dFontFlow(pFont, szWide, 10.0f, &sNarrow, rt2dJUSTIFYLEFT, pBrush), nullptr);
  EXPECT_TRUE(Tool2dCalls().aBatches.empty());
  Rt2dBrushDestroy(pBrush);
  Rt2dFontDestroy(pFont);
}

TEST_F(FontTest, OutlineFontStrokesItsGlyphsAndLeavesTheAnchor) {
  // Commands outside a begin and end pair, and unknown ones inside it, have to be passed over
  // without spoiling the glyph around them.
  File("line.met",
       "METRICS3\nA test outline\n"
       "lineto 1 1\n"
       "'L'\nbegin\nmoveto 0 1\nlineto 0 0\nlineto 0.5 0\nmoveto 0.7 0\nend\n"
       "closepath\n"
       "'I'\nlineto 1 1\nbegin\nmoveto 0.1 0\nlineto 0.1 1\nbogus 1 2\nmoveto 0.3 0\nend\n");
  Rt2dFont* pFont = Rt2dFontRead("line");
  ASSERT_NE(pFont, nullptr);
  EXPECT_EQ(pFont->iKind, rt2dFONTOUTLINE);
  // The closing moveto sets the glyph's advance and is not part of its outline. That leaves "L"
  // with three points and no second sub-path.
  EXPECT_FLOAT_EQ(pFont->asGlyphs[Glyph('L')].fWidth, 0.7f);
  EXPECT_FLOAT_EQ(pFont->asGlyphs[Glyph('I')].fWidth, 0.3f);
  ASSERT_NE(pFont->asGlyphs[Glyph('L')].pPath, nullptr);
  EXPECT_EQ(pFont->asGlyphs[Glyph('L')].pPath->pNext, nullptr);
  EXPECT_EQ(pFont->asGlyphs[Glyph('L')].pPath->iNumPoints, 3);
  Rt2dBrush* pBrush = Rt2dBrushCreate();
  // The brush width is in glyph units and scales with the text: 0.05 at height 20 puts an edge 1
  // unit to either side.
  Rt2dBrushSetWidth(pBrush, 0.05f);
  RwV2d sAnchor = {200.0f, 100.0f};
  Rt2dFontShow(pFont, "LI", 20.0f, &sAnchor, pBrush);
  // Unlike a bitmap font, an outline font leaves the anchor alone, so a caller has to advance it
  // using the string's width.
  EXPECT_EQ(sAnchor.x, 200.0f);
  ASSERT_EQ(Tool2dCalls().aBatches.size(), 2u);
  EXPECT_EQ(Tool2dCalls().aBatches[0].aVertices.size(), 6u);
  const Tool2dBatch& rI = Tool2dCalls().aBatches[1];
  const RwV2d sBottom = Metric(rI, rI.aVertices[0]);
  // "I" starts after the 0.7 advance of "L" and has its stem at 0.1, so the centre line is at 200
  // + 20 * 0.8 = 216 and its left edge at 215.
  EXPECT_NEAR(sBottom.x, 200.0f + 20.0f * (0.7f + 0.1f) - 1.0f, 1e-3f);
  EXPECT_NEAR(sBottom.y, 100.0f, 1e-3f);
  Rt2dBrushDestroy(pBrush);
  Rt2dFontDestroy(pFont);
}

TEST_F(FontTest, GridFontFindsItsCellsByTheKeyColour) {
  // Red key pixels: rows 0 and 10 of column 0; row 0 at columns 0, 12, 24, 25.
  font_files::Pictures()["fonts\\grid.tim"] = [] {
    return font_files::MakePicture(32, 20, [](RwInt32 x, RwInt32 y) -> RwRGBA {
      const bool bKey = (x == 0 && (y == 0 || y == 10)) || (y == 0 && (x == 12 || x == 24 || x == 25)) ||
                        (y == 10 && x == 1);
      return bKey ? RwRGBA{255, 0, 0, 255} : RwRGBA{0, 0, 0, 255};
    });
  };
  // The last line lists the characters that the cells stand for, in order, so "B" is the cell
  // between columns 12 and 24.
  File("grid.met", "METRICS2\ngrid.tim\n6\nAB\n");
  Rt2dFont* pFont = Rt2dFontRead("grid");
  ASSERT_NE(pFont, nullptr);
  EXPECT_EQ(pFont->iKind, rt2dFONTBITMAP);
  EXPECT_EQ(pFont->fHeight, 8.0f);
  // The 6 on the metrics line is in pixels, giving 6 / 8 = 0.75.
  EXPECT_EQ(pFont->fBaseline, 0.75f);
  ASSERT_EQ(pFont->acPage[Glyph('A')], 'a');
  ASSERT_EQ(pFont->acPage[Glyph('B')], 'a');
  EXPECT_EQ(pFont->acPage[Glyph('C')], 0);
  const Rt2dGlyph& rB = pFont->asGlyphs[Glyph('B')];
  const RwReal fTexW = static_cast<RwReal>(RwRasterGetWidth(rB.pRaster));
  const RwReal fTexH = static_cast<RwReal>(RwRasterGetHeight(rB.pRaster));
  // The cell's glyph area stays 2 pixels clear of the keys: 12 + 2 = 14 on the left, 24 - 2 = 22
  // on the right. Those 8 columns over a height of 8 give the width of 1.
  EXPECT_FLOAT_EQ(rB.fULeft, 14.0f / fTexW);
  EXPECT_FLOAT_EQ(rB.fURight, 22.0f / fTexW);
  EXPECT_FLOAT_EQ(rB.fVTop, 2.0f / fTexH);
  EXPECT_FLOAT_EQ(rB.fVBottom, 8.0f / fTexH);
  EXPECT_FLOAT_EQ(rB.fWidth, 1.0f);
  Rt2dFontDestroy(pFont);

  // A picture with no second key row has no grid: no glyphs, no crash.
  font_files::Pictures()["fonts\\plain.tim"] = [] { return font_files::MakePicture(16, 16, FontWhite); };
  File("plain.met", "METRICS2\nplain.tim\n6\nAB\n");
  pFont = Rt2dFontRead("plain");
  ASSERT_NE(pFont, nullptr);
  EXPECT_EQ(pFont->acPage[Glyph('A')], 0);
  Rt2dFontDestroy(pFont);
}

}  // namespace
