// The PNG reader on small files that the tests encode with libpng's write side: every colour
// type, 16-bit channels, palettes with transparency, interlacing, and broken files.

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "engine/tool/png/png.h"
#include "tests/engine_driver/null_driver_fixture.h"
#include "tests/engine_plcore/engine_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using Bytes = std::vector<RwUInt8>;

// Describes one picture for EncodePng; the defaults give 2 x 2 pixels of 8-bit RGB and each test
// overrides what it needs. rows must hold uHeight entries, each long enough for a packed row,
// because libpng gets bare pointers and can't check their lengths.
struct PngFixture {
  png_uint_32 uWidth = 2;
  png_uint_32 uHeight = 2;
  int iBitDepth = 8;
  int iColourType = PNG_COLOR_TYPE_RGB;
  bool bInterlaced = false;
  std::vector<png_color> palette;
  // One alpha byte per palette entry, starting at entry 0; it may be shorter than the palette.
  // Left empty, no tRNS chunk is written.
  Bytes transparency;
  std::vector<Bytes> rows;  // packed as PNG stores them (16-bit samples big-endian)
};

// Write callback for libpng, which delivers the file in pieces. The io pointer is the Bytes object
// given to png_set_write_fn, so it must outlive the encoding.
void AppendData(png_structp pPng, png_bytep pData, size_t uLength) {
  Bytes* pOut = static_cast<Bytes*>(png_get_io_ptr(pPng));
  pOut->insert(pOut->end(), pData, pData + uLength);
}
// Memory needs no flushing, but a null callback would make libpng fall back to its stdio flush,
// which takes the io pointer for a FILE*.
void NoFlush(png_structp) {}

// Encodes the fixture in memory and returns the whole file, or an empty vector if libpng reports
// an error. An empty result then becomes an empty file in ReadPng, so a failed encoding shows up
// as a null image in the tests that expect one.
Bytes EncodePng(const PngFixture& s) {
  Bytes out;
  png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop pInfo = png_create_info_struct(pPng);
  // libpng reports errors by jumping back here with a nonzero value, so this has to be in place
  // before the calls below that can fail.
  if (setjmp(png_jmpbuf(pPng)) != 0) {
    png_destroy_write_struct(&pPng, &pInfo);
    return Bytes();
  }
  png_set_write_fn(pPng, &out, AppendData, NoFlush);
  png_set_IHDR(pPng, pInfo, s.uWidth, s.uHeight, s.iBitDepth, s.iColourType,
               s.bInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty()) {
    png_set_PLTE(pPng, pInfo, s.palette.data(), static_cast<int>(s.palette.size()));
  }
  if (!s.transparency.empty()) {
    png_set_tRNS(pPng, pInfo, s.transparency.data(), static_cast<int>(s.transparency.size()), nullptr);
  }
  // Writes the chunks that precede the image data, so the header, palette and transparency must be
  // set by now.
  png_write_info(pPng, pInfo);
  std::vector<png_bytep> rows;
  for (const Bytes& row : s.rows) rows.push_back(const_cast<png_bytep>(row.data()));
  // Makes all the Adam7 passes itself for an interlaced picture, so rows are given at full width
  // either way.
  png_write_image(pPng, rows.data());
  png_write_end(pPng, nullptr);
  png_destroy_write_struct(&pPng, &pInfo);
  return out;
}

// Writes the bytes to a file and reads it through the toolkit. The counter gives each call its own
// name, so no call reads a file left by an earlier one in the same run. Null means that either the
// file couldn't be created or the reader refused it; otherwise the caller must destroy the image.
RwImage* ReadPng(const Bytes& bytes) {
  static int s_iNext = 0;
  const std::string name = "fixture" + std::to_string(s_iNext++) + ".png";
  FILE* pFile = std::fopen(name.c_str(), "wb");
  if (pFile == nullptr) {
    return nullptr;
  }
  // An empty vector may have a null data pointer; skipping the write still leaves a file of zero
  // length, which the "empty" case needs.
  if (!bytes.empty()) {
    std::fwrite(bytes.data(), 1, bytes.size(), pFile);
  }
  // Closing pushes the buffered bytes out before the reader opens the same file.
  std::fclose(pFile);
  return RtPNGImageRead(name.c_str());
}

// iStride counts bytes, so the row offset is added before the cast, and x then counts whole RwRGBA
// pixels.
const RwRGBA& Pixel(const RwImage* p, int x, int y) {
  return reinterpret_cast<const RwRGBA*>(p->pPixels + y * p->iStride)[x];
}
// Palette images hold one index per byte, even when iDepth is 4.
RwUInt8 Index(const RwImage* p, int x, int y) { return p->pPixels[y * p->iStride + x]; }

class PngTest : public StartedEngine {};

TEST_F(PngTest, OneBitPaletteFileBecomesAFourBitImage) {
  PngFixture s;
  s.uWidth = 10;
  s.uHeight = 1;
  s.iBitDepth = 1;
  s.iColourType = PNG_COLOR_TYPE_PALETTE;
  s.palette = {{200, 10, 20}, {30, 40, 250}};
  s.transparency = {128};
  // Pixels are packed from the high bit down: 0xA5 is 10100101 and the top two bits of 0x80 are
  // 10, which gives the ten indices expected below. The last six bits are padding.
  s.rows = {{0xA5, 0x80}};
  RwImage* pImage = ReadPng(EncodePng(s));
  ASSERT_NE(pImage, nullptr);
  EXPECT_EQ(pImage->iDepth, 4);
  const int aiExpected[10] = {1, 0, 1, 0, 0, 1, 0, 1, 1, 0};
  for (int x = 0; x < 10; ++x) EXPECT_EQ(Index(pImage, x, 0), aiExpected[x]) << x;
  EXPECT_EQ(pImage->pPalette[0].red, 200);
  EXPECT_EQ(pImage->pPalette[0].alpha, 128);
  EXPECT_EQ(pImage->pPalette[1].blue, 250);
  EXPECT_EQ(pImage->pPalette[1].alpha, 255);
  // The file defines just entries 0 and 1; the other fourteen are expected to hold an opaque ramp
  // in which entry i has the value i.
  for (int i = 2; i < 16; ++i) {
    EXPECT_EQ(pImage->pPalette[i].red, i);
    EXPECT_EQ(pImage->pPalette[i].blue, i);
    EXPECT_EQ(pImage->pPalette[i].alpha, 255);
  }
  RwImageDestroy(pImage);
}

TEST_F(PngTest, RgbFileHasOpaqueAlpha) {
  PngFixture s;
  s.rows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
  RwImage* pImage = ReadPng(EncodePng(s));
  ASSERT_NE(pImage, nullptr);
  EXPECT_EQ(pImage->iDepth, 32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      // The file bytes count up from 1, six per row and three per pixel, so pixel (1, 1) must have
      // red 10 and blue 12.
      EXPECT_EQ(Pixel(pImage, x, y).red, 1 + 6 * y + 3 * x);
      EXPECT_EQ(Pixel(pImage, x, y).blue, 3 + 6 * y + 3 * x);
      EXPECT_EQ(Pixel(pImage, x, y).alpha, 255);
    }
  RwImageDestroy(pImage);
}

TEST_F(PngTest, InterlacedRgbaDecodesToTheSameBytes) {
  PngFixture s;
  s.uWidth = 9;
  s.uHeight = 7;
  s.iColourType = PNG_COLOR_TYPE_RGB_ALPHA;
  s.bInterlaced = true;
  for (png_uint_32 y = 0; y < s.uHeight; ++y) {
    Bytes row;
    for (png_uint_32 x = 0; x < s.uWidth; ++x) {
      row.insert(row.end(), {static_cast<RwUInt8>(x * 20), static_cast<RwUInt8>(y * 30),
                             static_cast<RwUInt8>(x + y), static_cast<RwUInt8>(255 - x * y)});
    }
    s.rows.push_back(row);
  }
  RwImage* pImage = ReadPng(EncodePng(s));
  ASSERT_NE(pImage, nullptr);
  for (png_uint_32 y = 0; y < s.uHeight; ++y) {
    // Compares just the 4 * 9 = 36 pixel bytes of each row, so any padding within the stride is
    // ignored.
    EXPECT_EQ(std::memcmp(pImage->pPixels + y * pImage->iStride, s.rows[y].data(), s.rows[y].size()), 0) << y;
  }
  RwImageDestroy(pImage);
}

TEST_F(PngTest, SixteenBitChannelsKeepTheirHighBytes) {
  PngFixture s;
  s.uWidth = 1;
  s.uHeight = 1;
  s.iBitDepth = 16;
  // Three big-endian samples, 0x1234, 0xABCD and 0xFF01. Taking the wrong half of each would give
  // 0x34, 0xCD and 0x01.
  s.rows = {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x01}};
  RwImage* pImage = ReadPng(EncodePng(s));
  ASSERT_NE(pImage, nullptr);
  EXPECT_EQ(Pixel(pImage, 0, 0).red, 0x12);
  EXPECT_EQ(Pixel(pImage, 0, 0).green, 0xAB);
  EXPECT_EQ(Pixel(pImage, 0, 0).blue, 0xFF);
  EXPECT_EQ(Pixel(pImage, 0, 0).alpha, 255);
  RwImageDestroy(pImage);
}

TEST_F(PngTest, GreyFilesUseAGreyRampAndGreyAlphaBecomesRgba) {
  PngFixture grey;
  grey.uWidth = 3;
  grey.uHeight = 1;
  grey.iBitDepth = 4;
  grey.iColourType = PNG_COLOR_TYPE_GRAY;
  // Two samples per byte, high half first: 15, 1 and 8, then four bits of padding. Widening to 8
  // bits multiplies by 17, so 1 becomes 0x11 and 15 becomes 0xFF.
  grey.rows = {{0xF1, 0x80}};
  RwImage* pGrey = ReadPng(EncodePng(grey));
  ASSERT_NE(pGrey, nullptr);
  EXPECT_EQ(pGrey->iDepth, 8);
  EXPECT_EQ(Index(pGrey, 0, 0), 0xFF);
  EXPECT_EQ(Index(pGrey, 1, 0), 0x11);
  EXPECT_EQ(Index(pGrey, 2, 0), 0x88);
  EXPECT_EQ(pGrey->pPalette[0x88].green, 0x88);
  RwImageDestroy(pGrey);

  PngFixture greyAlpha;
  greyAlpha.uWidth = 1;
  greyAlpha.uHeight = 1;
  greyAlpha.iColourType = PNG_COLOR_TYPE_GRAY_ALPHA;
  greyAlpha.rows = {{90, 40}};
  RwImage* pRgba = ReadPng(EncodePng(greyAlpha));
  ASSERT_NE(pRgba, nullptr);
  EXPECT_EQ(pRgba->iDepth, 32);
  EXPECT_EQ(Pixel(pRgba, 0, 0).red, 90);
  EXPECT_EQ(Pixel(pRgba, 0, 0).blue, 90);
  EXPECT_EQ(Pixel(pRgba, 0, 0).alpha, 40);
  RwImageDestroy(pRgba);
}

TEST_F(PngTest, BrokenFilesFailWithALogLine) {
  LogCapture log;
  ASSERT_TRUE(log.Listening());
  PngFixture s;
  s.uWidth = 16;
  s.uHeight = 16;
  for (int y = 0; y < 16; ++y) {
    Bytes row(48);
    for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<RwUInt8>(i * 7 + y * 13);
    s.rows.push_back(row);
  }
  const Bytes good = EncodePng(s);
  // Guarantees that the 8-byte and 30-byte cuts below stay inside the file.
  ASSERT_GT(good.size(), 60u);
  PngFixture wide;
  // A well-formed picture whose only problem is its width, with one byte per grey pixel.
  wide.uWidth = 20000;
  wide.uHeight = 1;
  wide.iColourType = PNG_COLOR_TYPE_GRAY;
  wide.rows = {Bytes(20000, 0)};

  Bytes corruptData = good;
  corruptData[corruptData.size() / 2] ^= 0xFF;
  Bytes badSignature = good;
  badSignature[1] = 'X';
  struct Case {
    const char* pszName;
    Bytes bytes;
  };
  // Losing the last 30 bytes removes the 12-byte IEND chunk and 18 bytes of the image chunk before
  // it.
  const Case aCases[] = {
      {"empty", Bytes()},
      {"signature only", Bytes(good.begin(), good.begin() + 8)},
      {"cut in the image data", Bytes(good.begin(), good.end() - 30)},
      {"corrupt image data", corruptData},
      {"bad signature", badSignature},
      {"wider than 16384", EncodePng(wide)},
  };
  for (const Case& c : aCases) {
    // Done before each read, so that a log line from an earlier case can't satisfy the check
    // below.
    log.Take();
    RwImage* pImage = ReadPng(c.bytes);
    EXPECT_EQ(pImage, nullptr) << c.pszName;
    if (pImage != nullptr) RwImageDestroy(pImage);
    EXPECT_TRUE(log.Saw("RtPNGImageRead")) << c.pszName;
  }
  TakeError();
  EXPECT_EQ(RtPNGImageRead(nullptr), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), 0, E_RW_NULLP));  // common codes are kept without the plugin id
  EXPECT_EQ(RtPNGImageRead("no-such-file.png"), nullptr);
}

// A PNG found by name through the texture reader lands in a device texture whose pixels a
// read lock gives back.
class PngTextureTest : public NullDriverFixture {};

TEST_F(PngTextureTest, TextureReadFindsThePngAndItsPixelsReadBack) {
  ASSERT_TRUE(Start(32));
  // A gamma of 1 leaves colours unchanged, which the exact comparisons below need.
  RwImageSetGamma(1.0f);
  ASSERT_TRUE(RwImageRegisterImageFormat("png", RtPNGImageRead, nullptr));
  PngFixture s;
  s.uWidth = 8;
  s.uHeight = 4;
  s.iColourType = PNG_COLOR_TYPE_RGB_ALPHA;
  for (png_uint_32 y = 0; y < s.uHeight; ++y) {
    Bytes row;
    for (png_uint_32 x = 0; x < s.uWidth; ++x) {
      // The left half is opaque and the right half is not, so the alpha channel has to survive all
      // the way into the raster.
      row.insert(row.end(), {static_cast<RwUInt8>(x * 30), static_cast<RwUInt8>(y * 60), 200,
                             static_cast<RwUInt8>(x < 4 ? 255 : 128)});
    }
    s.rows.push_back(row);
  }
  const Bytes bytes = EncodePng(s);
  // The name is the texture name plus the extension registered above, which is how RwTextureRead
  // finds it.
  FILE* pFile = std::fopen("roundtrip.png", "wb");
  ASSERT_NE(pFile, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), pFile);
  std::fclose(pFile);

  RwTexture* pTexture = RwTextureRead("roundtrip", nullptr);
  ASSERT_NE(pTexture, nullptr);
  RwRaster* pRaster = RwTextureGetRaster(pTexture);
  ASSERT_NE(pRaster, nullptr);
  ASSERT_EQ(RwRasterGetWidth(pRaster), 8);
  ASSERT_EQ(RwRasterGetDepth(pRaster), 32);
  EXPECT_TRUE(RwD3D8RasterHasAlpha(pRaster));
  RwUInt8* pPixels = RwRasterLock(pRaster, 0, rwRASTERLOCKREAD);
  ASSERT_NE(pPixels, nullptr);
  for (int y = 0; y < 4; ++y) {
    // Steps by the raster's own stride, which needn't equal 8 * 4 bytes.
    const RwUInt8* pRow = pPixels + y * RwRasterGetStride(pRaster);
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(pRow[4 * x + 2], x * 30) << x << "," << y;  // bytes B, G, R, A
      EXPECT_EQ(pRow[4 * x + 1], y * 60) << x << "," << y;
      EXPECT_EQ(pRow[4 * x + 0], 200) << x << "," << y;
      EXPECT_EQ(pRow[4 * x + 3], x < 4 ? 255 : 128) << x << "," << y;
    }
  }
  RwRasterUnlock(pRaster);
  RwTextureDestroy(pTexture);
}

}  // namespace
