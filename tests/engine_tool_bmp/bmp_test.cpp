// The BMP reader on small files written by the tests: every bit count, both header kinds,
// run-length rows, and the malformed files that must fail with a log line.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "engine/tool/bmp/bmp.h"
#include "tests/engine_plcore/engine_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_paths.h"

namespace {

using Bytes = std::vector<RwUInt8>;

void Put16(Bytes& b, RwUInt32 v) {
  // Low byte first, as BMP files store numbers. Bits above the sixteenth are dropped, which also
  // cuts a width or height written to a core header.
  b.push_back(static_cast<RwUInt8>(v));
  b.push_back(static_cast<RwUInt8>(v >> 8));
}
void Put32(Bytes& b, RwUInt32 v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// Describes one file to write. The defaults give a 2 x 2 picture of 24 bits without compression,
// but with no pixels. Nothing checks the fields against each other, so a test can state a height,
// colour count or header size that the bytes do not bear out.
struct BmpFixture {
  RwInt32 iWidth = 2;
  RwInt32 iHeight = 2;
  RwInt32 iBitCount = 24;
  RwUInt32 uCompression = 0;
  RwUInt32 uColoursUsed = 0;
  RwUInt32 uInfoSize = 40;
  Bytes palette;  // already in file order (B, G, R[, 0])
  Bytes pixels;   // already in file order (bottom row first, padded)
  // Number of filler bytes between the palette and the pixels, counted in the stated data offset.
  RwInt32 iOffsetAdjust = 0;
};

Bytes MakeBmp(const BmpFixture& s) {
  Bytes info;
  // The 12-byte core header has 16-bit sizes and ends after the bit count, so compression and
  // colours used are not written for it.
  if (s.uInfoSize == 12) {
    Put32(info, 12);
    Put16(info, static_cast<RwUInt32>(s.iWidth));
    Put16(info, static_cast<RwUInt32>(s.iHeight));
    Put16(info, 1);
    Put16(info, static_cast<RwUInt32>(s.iBitCount));
  } else {
    Put32(info, s.uInfoSize);
    Put32(info, static_cast<RwUInt32>(s.iWidth));
    Put32(info, static_cast<RwUInt32>(s.iHeight));
    Put16(info, 1);
    Put16(info, static_cast<RwUInt32>(s.iBitCount));
    Put32(info, s.uCompression);
    Put32(info, static_cast<RwUInt32>(s.pixels.size()));
    Put32(info, 2835);
    Put32(info, 2835);
    Put32(info, s.uColoursUsed);
    Put32(info, 0);
    // Cuts the 40 bytes written above down to a smaller stated size, such as 20, or fills up with
    // zeros to a larger one, such as 108.
    info.resize(s.uInfoSize, 0);
  }
  Bytes file = {'B', 'M'};
  // 14 bytes of file header, then the info header, palette and gap. The default fixture gets 14 +
  // 40 = 54.
  const RwUInt32 uOffset = 14 + static_cast<RwUInt32>(info.size() + s.palette.size()) + s.iOffsetAdjust;
  Put32(file, uOffset + static_cast<RwUInt32>(s.pixels.size()));
  Put32(file, 0);
  Put32(file, uOffset);
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), s.palette.begin(), s.palette.end());
  // Filler that is not zero, so a reader that ignored the stated offset would take it for pixel
  // data.
  for (RwInt32 i = 0; i < s.iOffsetAdjust; ++i) file.push_back(0xEE);
  file.insert(file.end(), s.pixels.begin(), s.pixels.end());
  return file;
}

void WriteFile(const std::string& name, const Bytes& bytes) {
  FILE* pFile = std::fopen(name.c_str(), "wb");
  // A failure here returns from this function only; the test is marked failed but its caller goes
  // on to read.
  ASSERT_NE(pFile, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), pFile);
  std::fclose(pFile);
}

RwImage* ReadBmp(const Bytes& bytes) {
  // The counter gives each file of a run its own name, so no read meets bytes left by an earlier
  // case. The caller owns the returned image.
  static int s_iNext = 0;
  const std::string name = "fixture" + std::to_string(s_iNext++) + ".bmp";
  WriteFile(name, bytes);
  return RtBMPImageRead(name.c_str());
}

const RwRGBA& Pixel(const RwImage* p, int x, int y) {
  // For images of depth 32. The stride is in bytes, so the row is found before the cast and the
  // column after it. The reference is good only until the image is destroyed.
  return reinterpret_cast<const RwRGBA*>(p->pPixels + y * p->iStride)[x];
}
// For images of depth 4 and 8 alike: both keep one index to a byte.
RwUInt8 Index(const RwImage* p, int x, int y) { return p->pPixels[y * p->iStride + x]; }

// A palette of n entries in file order: entry i is (red i, green 2i, blue 3i).
Bytes FilePalette(int n, int iEntryBytes) {
  Bytes b;
  for (int i = 0; i < n; ++i) {
    // The cast wraps large entries: entry 200 has blue 600, stored as 88.
    b.push_back(static_cast<RwUInt8>(3 * i));
    b.push_back(static_cast<RwUInt8>(2 * i));
    b.push_back(static_cast<RwUInt8>(i));
    // The fourth byte is not alpha. As it is neither 0 nor 255, a reader that took it over would
    // fail the alpha checks.
    if (iEntryBytes == 4) b.push_back(0x77);
  }
  return b;
}

class BmpTest : public StartedEngine {};

TEST_F(BmpTest, A24BitFileReadsBottomRowLast) {
  BmpFixture s;
  // Bottom row (image row 1): red, green; top row (image row 0): blue, white. Rows padded
  // from 6 to 8 bytes.
  s.pixels = {0, 0, 255, 0, 255, 0, 0xAA, 0xAA, 255, 0, 0, 255, 255, 255, 0xBB, 0xBB};
  // A pixel is stored blue, green, red, so 0, 0, 255 is red. The padding bytes are not zero and
  // would shift the second row if they were not skipped.
  RwImage* pImage = ReadBmp(MakeBmp(s));
  ASSERT_NE(pImage, nullptr);
  EXPECT_EQ(pImage->iDepth, 32);
  EXPECT_EQ(pImage->iWidth, 2);
  const RwRGBA& red = Pixel(pImage, 0, 1);
  EXPECT_EQ(red.red, 255);
  EXPECT_EQ(red.green, 0);
  // The file has no alpha; the reader fills in 255.
  EXPECT_EQ(red.alpha, 255);
  EXPECT_EQ(Pixel(pImage, 1, 1).green, 255);
  EXPECT_EQ(Pixel(pImage, 0, 0).blue, 255);
  EXPECT_EQ(Pixel(pImage, 0, 0).red, 0);
  EXPECT_EQ(Pixel(pImage, 1, 0).red, 255);
  RwImageDestroy(pImage);
}

TEST_F(BmpTest, PaletteSizesFollowColoursUsed) {
  // Zero means the full 256 entries of an 8-bit picture, and a count above that, such as 300, is
  // held to 256.
  struct Case {
    RwUInt32 uColoursUsed;
    int iEntriesRead;
  };
  for (const Case& c : {Case{0, 256}, Case{16, 16}, Case{300, 256}}) {
    BmpFixture s;
    s.iBitCount = 8;
    s.uColoursUsed = c.uColoursUsed;
    s.palette = FilePalette(c.iEntriesRead, 4);
    // Two rows of two indices, each padded to 4 bytes; the first row is the bottom one, image row
    // 1.
    s.pixels = {3, 15, 0, 0, 0, 1, 0, 0};
    RwImage* pImage = ReadBmp(MakeBmp(s));
    ASSERT_NE(pImage, nullptr) << c.uColoursUsed;
    EXPECT_EQ(pImage->iDepth, 8);
    EXPECT_EQ(Index(pImage, 0, 1), 3);
    EXPECT_EQ(Index(pImage, 1, 1), 15);
    EXPECT_EQ(Index(pImage, 1, 0), 1);
    EXPECT_EQ(pImage->pPalette[15].red, 15);
    EXPECT_EQ(pImage->pPalette[15].green, 30);
    EXPECT_EQ(pImage->pPalette[15].blue, 45);
    EXPECT_EQ(pImage->pPalette[15].alpha, 255);
    if (c.iEntriesRead == 256) {
      EXPECT_EQ(pImage->pPalette[200].red, 200);
    }
    RwImageDestroy(pImage);
  }
}

TEST_F(BmpTest, FourAndOneBitFilesBecomeFourBitImages) {
  BmpFixture s4;
  s4.iWidth = 3;
  s4.iHeight = 1;
  s4.iBitCount = 4;
  s4.palette = FilePalette(16, 4);
  // The high half of a byte is the left pixel: 0x9A gives 9 and 10, and 0xF0 gives 15 with its low
  // half unused, as the row is 3 wide.
  s4.pixels = {0x9A, 0xF0, 0, 0};
  RwImage* p4 = ReadBmp(MakeBmp(s4));
  ASSERT_NE(p4, nullptr);
  EXPECT_EQ(p4->iDepth, 4);
  EXPECT_EQ(Index(p4, 0, 0), 9);
  EXPECT_EQ(Index(p4, 1, 0), 10);
  EXPECT_EQ(Index(p4, 2, 0), 15);
  EXPECT_EQ(p4->pPalette[9].green, 18);
  RwImageDestroy(p4);

  BmpFixture s1;
  s1.iWidth = 10;
  s1.iHeight = 1;
  s1.iBitCount = 1;
  s1.palette = FilePalette(2, 4);
  // The highest bit is the leftmost pixel: 0xA5 is 10100101, and the top two bits of 0x80 give
  // pixels 8 and 9. Two bytes hold the row and two pad it.
  s1.pixels = {0xA5, 0x80, 0, 0};
  RwImage* p1 = ReadBmp(MakeBmp(s1));
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1->iDepth, 4);
  const int aiExpected[10] = {1, 0, 1, 0, 0, 1, 0, 1, 1, 0};
  for (int x = 0; x < 10; ++x) EXPECT_EQ(Index(p1, x, 0), aiExpected[x]) << x;
  RwImageDestroy(p1);
}

TEST_F(BmpTest, CoreHeaderFilesUseThreeBytePalettes) {
  BmpFixture s;
  s.uInfoSize = 12;
  s.iWidth = 2;
  s.iHeight = 1;
  s.iBitCount = 4;
  s.palette = FilePalette(16, 3);
  // The halves of 0x2E are the indices 2 and 14. Entry 14 has blue 3 x 14 = 42, which is only
  // found there if the palette is stepped by three bytes.
  s.pixels = {0x2E, 0, 0, 0};
  RwImage* pImage = ReadBmp(MakeBmp(s));
  ASSERT_NE(pImage, nullptr);
  EXPECT_EQ(Index(pImage, 1, 0), 14);
  EXPECT_EQ(pImage->pPalette[14].blue, 42);
  RwImageDestroy(pImage);
}

TEST_F(BmpTest, SixteenFifteenAndThirtyTwoBitPixels) {
  struct Case {
    RwInt32 iBitCount;
    Bytes pixels;
    RwRGBA expected;
  };
  // The two bytes read low first, so 01 FC is 0xFC01. Short channels are shifted up and leave
  // their low bits zero: 31 becomes 0xF8 and not 0xFF, and green 32 of 6 bits becomes 0x80. In the
  // 32-bit case the fourth byte is 0, yet alpha must be 255.
  const Case aCases[] = {
      // 5-6-5: red 0x1F, green 0x20, blue 0x01
      {16, {0x01, 0xFC, 0, 0}, {0xF8, 0x80, 0x08, 255}},
      {15, {0x01, 0x7C, 0, 0}, {0xF8, 0x00, 0x08, 255}},
      {32, {0x10, 0x20, 0x30, 0x00}, {0x30, 0x20, 0x10, 255}},
  };
  for (const Case& c : aCases) {
    BmpFixture s;
    s.iWidth = 1;
    s.iHeight = 1;
    s.iBitCount = c.iBitCount;
    s.pixels = c.pixels;
    RwImage* pImage = ReadBmp(MakeBmp(s));
    ASSERT_NE(pImage, nullptr) << c.iBitCount;
    const RwRGBA& p = Pixel(pImage, 0, 0);
    EXPECT_EQ(p.red, c.expected.red) << c.iBitCount;
    EXPECT_EQ(p.green, c.expected.green) << c.iBitCount;
    EXPECT_EQ(p.blue, c.expected.blue) << c.iBitCount;
    EXPECT_EQ(p.alpha, 255);
    RwImageDestroy(pImage);
  }
}

// A 15-bit pixel takes two bytes: a row of 17 is 34 bytes (36 with its padding), all read.
TEST_F(BmpTest, FifteenBitRowsAreTwoBytesAPixel) {
  BmpFixture s;
  s.iWidth = 17;
  s.iHeight = 1;
  s.iBitCount = 15;
  s.pixels = Bytes(36, 0);
  // Counting 15 bits a pixel, the row would be 255 bits, or 32 bytes, and this pixel at bytes 32
  // and 33 would be lost.
  s.pixels[32] = 0x1F;  // the 17th pixel: blue 31
  RwImage* pImage = ReadBmp(MakeBmp(s));
  ASSERT_NE(pImage, nullptr);
  EXPECT_EQ(Pixel(pImage, 16, 0).blue, 0xF8);
  EXPECT_EQ(Pixel(pImage, 15, 0).blue, 0);
  RwImageDestroy(pImage);
  // The same row with 32 bytes, as a file once stated it: the rows pass the end of the file.
  LogCapture log;
  ASSERT_TRUE(log.Listening());
  const std::string sCut = std::string(TestSourceDir()) + "/tests/engine_tool_bmp/bmp_corpus/rgb15_17x1_short_row.bmp";
  EXPECT_EQ(RtBMPImageRead(sCut.c_str()), nullptr);
  EXPECT_TRUE(log.Saw("RtBMPImageRead"));
  // Drops the error that the failed read may have recorded.
  TakeError();
}

TEST_F(BmpTest, RunLengthRowsAndAnEarlyEndOfPicture) {
  BmpFixture s;
  s.iWidth = 4;
  s.iHeight = 3;
  s.iBitCount = 8;
  s.uCompression = 1;
  s.palette = FilePalette(256, 4);
  // Bottom row: a run of 4 sevens. Next row: 3 literal bytes (padded), then a run of one.
  // Then end of picture: the top row stays as made.
  s.pixels = {4, 7, 0, 0, 0, 3, 1, 2, 3, 0, 1, 9, 0, 0, 0, 1};
  s.iOffsetAdjust = 2;  // a gap before the pixel data is skipped
  RwImage* pImage = ReadBmp(MakeBmp(s));
  // As byte pairs: 4 7 is the run, 0 0 ends a row, 0 3 announces three literals with a pad byte to
  // keep the count even, 1 9 fills column 3, and 0 1 ends the picture.
  ASSERT_NE(pImage, nullptr);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Index(pImage, x, 2), 7);
  EXPECT_EQ(Index(pImage, 0, 1), 1);
  EXPECT_EQ(Index(pImage, 2, 1), 3);
  EXPECT_EQ(Index(pImage, 3, 1), 9);
  EXPECT_EQ(Index(pImage, 0, 0), 0);
  RwImageDestroy(pImage);
}

TEST_F(BmpTest, MalformedFilesFailWithALogLine) {
  LogCapture log;
  ASSERT_TRUE(log.Listening());
  BmpFixture good;
  // Two rows of 8 bytes, which makes a complete file of 14 + 40 + 16 = 70 bytes for the cases to
  // spoil.
  good.pixels = Bytes(16, 0);
  const Bytes goodFile = MakeBmp(good);

  struct Case {
    const char* pszName;
    Bytes bytes;
  };
  std::vector<Case> cases;
  // Edits a copy of the good fixture and builds its file, so the edits of one case do not reach
  // the next.
  auto variant = [&](const char* pszName, auto edit) {
    BmpFixture s = good;
    edit(s);
    cases.push_back({pszName, MakeBmp(s)});
  };
  Bytes noMagic = goodFile;
  noMagic[0] = 'X';
  cases.push_back({"no BM", noMagic});
  // Holds the 14-byte file header and only 6 bytes of the info header.
  cases.push_back({"header only", Bytes(goodFile.begin(), goodFile.begin() + 20)});
  cases.push_back({"rows cut short", Bytes(goodFile.begin(), goodFile.end() - 3)});
  Bytes farOffset = goodFile;
  // Bytes 10 to 13 hold the data offset. This makes it 0xFFFF in a file of 70 bytes, and the next
  // case 20, which lies before the header's end at 54.
  farOffset[10] = 0xFF;
  farOffset[11] = 0xFF;
  cases.push_back({"data offset past the end", farOffset});
  Bytes nearOffset = goodFile;
  nearOffset[10] = 20;
  cases.push_back({"data offset inside the header", nearOffset});
  variant("info header of 20 bytes", [](BmpFixture& s) { s.uInfoSize = 20; });
  variant("zero width", [](BmpFixture& s) { s.iWidth = 0; });
  variant("top-down", [](BmpFixture& s) { s.iHeight = -2; });
  // With rows of 8 bytes this height needs 2 to the power 33 bytes, more than 32 bits can count.
  // The next case needs only 8000, but the file has 16.
  variant("huge height", [](BmpFixture& s) { s.iHeight = 0x40000000; });
  variant("rows beyond the file", [](BmpFixture& s) { s.iHeight = 1000; });
  variant("2 bits a pixel", [](BmpFixture& s) { s.iBitCount = 2; });
  variant("4-bit run-length", [](BmpFixture& s) { s.uCompression = 2; });
  variant("bit fields", [](BmpFixture& s) { s.iBitCount = 16; s.uCompression = 3; });
  variant("palette after a 108-byte header", [](BmpFixture& s) {
    s.uInfoSize = 108;
    s.iBitCount = 8;
    s.palette = FilePalette(256, 4);
    // Enough for both padded rows, so the picture data gives no reason to refuse the file.
    s.pixels = Bytes(8, 0);
  });
  variant("palette beyond the file", [](BmpFixture& s) {
    s.iBitCount = 8;
    // Colours used is 0, so 256 entries or 1024 bytes are expected, and the file ends after 40.
    s.palette = FilePalette(10, 4);
    s.pixels = {};
  });
  auto rle = [](BmpFixture& s, Bytes data) {
    s.iBitCount = 8;
    s.uCompression = 1;
    s.palette = FilePalette(256, 4);
    s.pixels = std::move(data);
  };
  // The rows are 2 wide, so a run or a literal of 5 would write past them.
  variant("run past the row", [&](BmpFixture& s) { rle(s, {5, 1, 0, 0, 0, 1}); });
  variant("literal past the row", [&](BmpFixture& s) { rle(s, {0, 5, 1, 2, 3, 4, 5, 0}); });
  variant("delta code", [&](BmpFixture& s) { rle(s, {0, 2, 1, 1, 0, 1}); });
  // The run fills the bottom row, then the data stops with neither another row nor an end code.
  variant("run-length data cut short", [&](BmpFixture& s) { rle(s, {2, 1}); });

  for (const Case& c : cases) {
    // Empties the log, so that the check below can only be met by a line from this case.
    log.Take();
    RwImage* pImage = ReadBmp(c.bytes);
    EXPECT_EQ(pImage, nullptr) << c.pszName;
    // Reached with an image only when the check above has failed; it keeps one wrong case from
    // leaking into the others.
    if (pImage != nullptr) RwImageDestroy(pImage);
    EXPECT_TRUE(log.Saw("RtBMPImageRead")) << c.pszName;
    TakeError();
  }
  log.Take();
  EXPECT_EQ(RtBMPImageRead("no-such-file.bmp"), nullptr);
  EXPECT_TRUE(log.Saw("RtBMPImageRead"));
}

TEST_F(BmpTest, StartUpFormatReadsThroughTheRegistry) {
  // Ties the extension to the reader, with no writer given; RwImageRead then has only the file
  // name to choose by.
  ASSERT_TRUE(RwImageRegisterImageFormat("bmp", RtBMPImageRead, nullptr));
  BmpFixture s;
  s.pixels = Bytes(16, 0x40);
  WriteFile("registry.bmp", MakeBmp(s));
  RwImage* pImage = RwImageRead("registry.bmp");
  ASSERT_NE(pImage, nullptr);
  EXPECT_EQ(Pixel(pImage, 1, 1).red, 0x40);
  RwImageDestroy(pImage);
}

}  // namespace
