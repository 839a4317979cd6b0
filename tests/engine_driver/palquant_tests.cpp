// The palette quantiser: exact palettes when the colours fit, weighted means when they do
// not, box cutting on a real gradient, and packed and unpacked matching.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/driver/common/common.h"
#include "tests/engine_plcore/engine_fixture.h"

namespace {

// Gives each test an empty quantiser on a started engine and keeps the images made for it until
// teardown.
class PalQuantTest : public StartedEngine {
 protected:
  void SetUp() override {
    StartedEngine::SetUp();
    ASSERT_TRUE(RwPalQuantInit(&m_sQuant));
  }
  void TearDown() override {
    // Undoes the setup in reverse: the quantiser and the images go while the engine is still
    // running, and the engine stops last.
    RwPalQuantTerm(&m_sQuant);
    for (RwImage* p : m_apImages) RwImageDestroy(p);
    StartedEngine::TearDown();
  }

  // A 32-bit image of one row holding the colours.
  RwImage* Row(const std::vector<RwRGBA>& colours) {
    RwImage* pImage = RwImageCreate(static_cast<RwInt32>(colours.size()), 1, 32);
    RwImageAllocatePixels(pImage);
    for (size_t i = 0; i < colours.size(); ++i) reinterpret_cast<RwRGBA*>(pImage->pPixels)[i] = colours[i];
    // Teardown destroys every image in this list, so a test must not destroy what Row returns.
    m_apImages.push_back(pImage);
    return pImage;
  }

  RwPalQuant m_sQuant;
  std::vector<RwImage*> m_apImages;
};

bool Same(const RwRGBA& a, const RwRGBA& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

TEST_F(PalQuantTest, TenColoursInTenCellsResolveExactly) {
  std::vector<RwRGBA> colours;
  // Each channel moves by at least 8 from one colour to the next (24, 16 and 8), enough to put
  // every colour in a cell of its own.
  for (int i = 0; i < 10; ++i) {
    colours.push_back({static_cast<RwUInt8>(i * 24), static_cast<RwUInt8>(255 - i * 16), static_cast<RwUInt8>(i * 8),
                       255});
  }
  RwImage* pImage = Row(colours);
  RwPalQuantAddImage(&m_sQuant, pImage, 1.0f);
  RwRGBA aPalette[16];
  // Filled with ones so that the zeros expected in entries 10 to 15 can only come from the
  // resolver.
  std::fill(std::begin(aPalette), std::end(aPalette), RwRGBA{1, 1, 1, 1});
  ASSERT_EQ(RwPalQuantResolvePalette(aPalette, 16, &m_sQuant), 10);
  for (int i = 10; i < 16; ++i) EXPECT_TRUE(Same(aPalette[i], {0, 0, 0, 0})) << i;

  RwUInt8 auIndices[10];
  RwPalQuantMatchImage(auIndices, 10, 8, FALSE, &m_sQuant, pImage);
  for (int i = 0; i < 10; ++i) {
    // The order of the palette is not assumed: each colour is looked up through the index it was
    // given.
    EXPECT_TRUE(Same(aPalette[auIndices[i]], colours[i])) << i;
  }
  for (int i = 0; i < 10; ++i)
    for (int j = i + 1; j < 10; ++j) EXPECT_NE(auIndices[i], auIndices[j]);
}

TEST_F(PalQuantTest, TwoColoursInOneEntryGiveTheirWeightedMean) {
  RwImage* pDark = Row({{0, 0, 0, 255}});
  RwImage* pLight = Row({{200, 100, 40, 255}});
  // The last argument weighs the image's pixels, so the dark pixel counts three times and the
  // light one once, 4 in total.
  RwPalQuantAddImage(&m_sQuant, pDark, 3.0f);
  RwPalQuantAddImage(&m_sQuant, pLight, 1.0f);
  RwRGBA sEntry;
  // A palette of one entry leaves no choice but to merge the two colours.
  ASSERT_EQ(RwPalQuantResolvePalette(&sEntry, 1, &m_sQuant), 1);
  // (1 x 200) / 4 = 50 and so on; truncated after scaling by 255.9999.
  EXPECT_EQ(sEntry.red, 50);
  EXPECT_EQ(sEntry.green, 25);
  EXPECT_EQ(sEntry.blue, 10);
  EXPECT_EQ(sEntry.alpha, 255);
}

TEST_F(PalQuantTest, NeighbouringShadesShareACellAndEightApartDoNot) {
  // With cells 8 shades wide, 16 / 8 and 17 / 8 both give 2, while 24 / 8 gives 3. The palette
  // below has four places, so the first two do not share an entry for want of room.
  RwImage* pImage = Row({{16, 0, 0, 255}, {17, 0, 0, 255}, {24, 0, 0, 255}});
  RwPalQuantAddImage(&m_sQuant, pImage, 1.0f);
  RwRGBA aPalette[4];
  EXPECT_EQ(RwPalQuantResolvePalette(aPalette, 4, &m_sQuant), 2);
  RwUInt8 auIndices[3];
  RwPalQuantMatchImage(auIndices, 3, 8, FALSE, &m_sQuant, pImage);
  EXPECT_EQ(auIndices[0], auIndices[1]);
  EXPECT_NE(auIndices[0], auIndices[2]);
}

TEST_F(PalQuantTest, AGradientIsCutIntoBoxesThatCoverEveryColour) {
  std::vector<RwRGBA> colours;
  // Red climbs from 0 to 252 while blue falls from 255 to 3, and green repeats every 8 colours.
  // With 64 colours for 16 entries the quantiser has to cut.
  for (int i = 0; i < 64; ++i) {
    colours.push_back({static_cast<RwUInt8>(i * 4), static_cast<RwUInt8>(128 + (i % 8) * 16), static_cast<RwUInt8>(255 - i * 4),
                       255});
  }
  RwImage* pImage = Row(colours);
  RwPalQuantAddImage(&m_sQuant, pImage, 1.0f);
  RwRGBA aPalette[16];
  ASSERT_EQ(RwPalQuantResolvePalette(aPalette, 16, &m_sQuant), 16);
  RwUInt8 auIndices[64];
  RwPalQuantMatchImage(auIndices, 64, 8, FALSE, &m_sQuant, pImage);
  std::vector<int> used(16, 0);
  for (int i = 0; i < 64; ++i) {
    // An ASSERT, because the index is used as a subscript on the next line.
    ASSERT_LT(auIndices[i], 16);
    used[auIndices[i]]++;
    // Every colour lands on an entry near it: the boxes partition the colours.
    const RwRGBA& e = aPalette[auIndices[i]];
    // 48 is twelve steps of the gradient, which moves by 4 per colour in red and blue.
    EXPECT_LE(std::abs(e.red - colours[i].red), 48) << i;
    EXPECT_LE(std::abs(e.blue - colours[i].blue), 48) << i;
  }
  for (int k = 0; k < 16; ++k) EXPECT_GT(used[k], 0) << k;
}

TEST_F(PalQuantTest, PackedFourBitRowsAndPaletteImages) {
  RwImage* pIndexed = RwImageCreate(3, 2, 4);
  RwImageAllocatePixels(pIndexed);
  m_apImages.push_back(pIndexed);
  // Entry n has red n x 16, so red alone tells which index a matched colour came from: index 3
  // gives 48.
  for (int i = 0; i < 16; ++i) pIndexed->pPalette[i] = {static_cast<RwUInt8>(i * 16), 0, 0, 255};
  const RwUInt8 auPixels[2][3] = {{1, 2, 3}, {3, 3, 1}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) pIndexed->pPixels[y * pIndexed->iStride + x] = auPixels[y][x];
  RwPalQuantAddImage(&m_sQuant, pIndexed, 1.0f);
  RwRGBA aPalette[16];
  // The pixels use only indices 1, 2 and 3, so the other thirteen palette entries must not count
  // as colours.
  ASSERT_EQ(RwPalQuantResolvePalette(aPalette, 16, &m_sQuant), 3);
  // The 0xEE filling marks bytes that the packed match should leave alone.
  RwUInt8 auPacked[2][4] = {{0xEE, 0xEE, 0xEE, 0xEE}, {0xEE, 0xEE, 0xEE, 0xEE}};
  RwPalQuantMatchImage(&auPacked[0][0], 4, 4, TRUE, &m_sQuant, pIndexed);
  for (int y = 0; y < 2; ++y) {
    // Two pixels share a byte, the left one in the low four bits. The third pixel of a row sits in
    // the low half of the second byte.
    const int i0 = auPacked[y][0] & 0x0F, i1 = auPacked[y][0] >> 4, i2 = auPacked[y][1] & 0x0F;
    EXPECT_EQ(aPalette[i0].red, auPixels[y][0] * 16) << y;
    EXPECT_EQ(aPalette[i1].red, auPixels[y][1] * 16) << y;
    EXPECT_EQ(aPalette[i2].red, auPixels[y][2] * 16) << y;
    EXPECT_EQ(auPacked[y][2], 0xEE) << "only two bytes of a 3-pixel row are written";
  }
}

TEST_F(PalQuantTest, AColourNeverAddedMatchesIndexZero) {
  RwImage* pKnown = Row({{255, 0, 0, 255}, {0, 255, 0, 255}});
  RwImage* pStranger = Row({{0, 0, 255, 255}, {0, 255, 0, 255}});
  RwPalQuantAddImage(&m_sQuant, pKnown, 1.0f);
  RwRGBA aPalette[16];
  ASSERT_EQ(RwPalQuantResolvePalette(aPalette, 16, &m_sQuant), 2);
  // Starts at 9 so that the 0 expected for the unknown blue has to be written by the match.
  RwUInt8 auIndices[2] = {9, 9};
  RwPalQuantMatchImage(auIndices, 2, 8, FALSE, &m_sQuant, pStranger);
  EXPECT_EQ(auIndices[0], 0);
  EXPECT_TRUE(Same(aPalette[auIndices[1]], {0, 255, 0, 255}));
}

}  // namespace
