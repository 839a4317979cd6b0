// Images: layout, the format registry and search path, copies between depths, masks,
// resizing, resampling, gamma and the image chunk.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "tests/engine_plcore/engine_fixture.h"

namespace {

// These tests build small images with MakeImage, pass them through the image functions and check
// individual bytes and pixels, mostly through PixelAt. The format and search path tests register
// fake readers that append each name they receive to the shared g_asImageReads, so a test clears
// that list before the read it wants to count. Those tests also create real files and folders
// relative to the working directory. The chunk tests run over memory streams: RoundTrip writes and
// rereads an image, while ImagePayload assembles payload bytes by hand so that single fields can
// be wrong.
class ImageTest : public StartedEngine {};

// Returns either an image with pixels or null, never a bare header: if the pixel allocation fails,
// the header is destroyed first. The caller owns the result and destroys it.
RwImage* MakeImage(RwInt32 iWidth, RwInt32 iHeight, RwInt32 iDepth) {
  RwImage* pImage = RwImageCreate(iWidth, iHeight, iDepth);
  if (pImage != nullptr && RwImageAllocatePixels(pImage) == nullptr) {
    RwImageDestroy(pImage);
    return nullptr;
  }
  return pImage;
}

// Steps down rows in bytes by iStride and only then indexes whole RwRGBA pixels, so row padding is
// honoured. It fits 32-bit images only, because palettised rows hold one index byte per pixel.
RwRGBA& PixelAt(RwImage* pImage, int x, int y) {
  return reinterpret_cast<RwRGBA*>(pImage->pPixels + y * pImage->iStride)[x];
}

TEST_F(ImageTest, LayoutRoundsStrideAndPlacesThePaletteAfterTheRows) {
  struct Case {
    RwInt32 iWidth, iDepth, iStride;
    bool bPalette;
  };
  // Strides round up to a multiple of 4 bytes. A 4-bit image still spends a whole byte per pixel,
  // so 5 pixels take 5 bytes and round to 8, just as at 8 bits; at 32 bits, 5 x 4 = 20 is already
  // a multiple.
  const Case aCases[] = {{5, 4, 8, true}, {5, 8, 8, true}, {5, 32, 20, false}, {4, 8, 4, true}, {1, 32, 4, false}};
  for (const Case& c : aCases) {
    RwImage* pImage = MakeImage(c.iWidth, 3, c.iDepth);
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->iStride, c.iStride) << c.iWidth << "x" << c.iDepth;
    EXPECT_EQ(pImage->iFlags & rwIMAGEALLOCATED, rwIMAGEALLOCATED);
    if (c.bPalette) {
      // Rows and palette share one block: with 3 rows of stride 8 the palette begins 24 bytes
      // after pPixels.
      EXPECT_EQ(reinterpret_cast<RwUInt8*>(pImage->pPalette), pImage->pPixels + 3 * c.iStride);
      // The whole palette is inside the block (the sanitizer build checks the last entry).
      pImage->pPalette[(1 << c.iDepth) - 1].alpha = 1;
    } else {
      EXPECT_EQ(pImage->pPalette, nullptr);
    }
    // Freeing the pixels leaves the header alive with its allocated flag cleared, and the header
    // must still be destroyed separately.
    RwImageFreePixels(pImage);
    EXPECT_EQ(pImage->iFlags & rwIMAGEALLOCATED, 0);
    EXPECT_TRUE(RwImageDestroy(pImage));
  }
}

// Counts reads through a stand-in reader and answers with a 1 x 1 image.
std::vector<std::string> g_asImageReads;
RwImage* CountingReader(const RwChar* pszName) {
  g_asImageReads.push_back(pszName);
  return MakeImage(1, 1, 32);
}
// Logs the name before failing, so a test can tell a reader that ran and failed from one that was
// never called.
RwImage* FailingReader(const RwChar* pszName) {
  g_asImageReads.push_back(pszName);
  return nullptr;
}
// Hands the image back without creating a file, since a non-null return is how a writer reports
// success.
RwImage* StandInWriter(RwImage* pImage, const RwChar*) { return pImage; }

// An empty file is enough, because the fake readers never open the name they are given; the file
// only has to exist for the search to find it.
void TouchFile(const char* pszName) {
  FILE* pFile = std::fopen(pszName, "wb");
  ASSERT_NE(pFile, nullptr);
  std::fclose(pFile);
}

TEST_F(ImageTest, AFormatRegisteredTwiceKeepsReaderAndWriter) {
  ASSERT_TRUE(RwImageRegisterImageFormat("png", CountingReader, nullptr));
  // The second registration differs in case and carries a null reader. It has to join the existing
  // entry and fill in only the writer: if the null replaced the first reader, the read below would
  // fail.
  ASSERT_TRUE(RwImageRegisterImageFormat("PNG", nullptr, StandInWriter));
  TouchFile("twice.png");
  g_asImageReads.clear();
  RwImage* pImage = RwImageRead("twice.png");
  ASSERT_NE(pImage, nullptr);
  EXPECT_EQ(RwImageWrite(pImage, "out.png"), pImage);
  RwImageDestroy(pImage);
  EXPECT_EQ(g_asImageReads.size(), 1u);
}

TEST_F(ImageTest, ExtensionsMatchLowerOrUpperCaseButNeverMixed) {
  ASSERT_TRUE(RwImageRegisterImageFormat("png", CountingReader, nullptr));
  // Every spelling gets a file, so the refusals of case.Png and case below come from the extension
  // and not from an absent file.
  for (const char* pszName : {"case.png", "case.PNG", "case.Png", "case"}) {
    TouchFile(pszName);
  }
  struct Case {
    const char* pszName;
    bool bRead;
  };
  // In dir.png\case the dot belongs to the folder part, which leaves the file name itself without
  // an extension. For missing.png the extension is registered but no file was made.
  const Case aCases[] = {{"case.png", true}, {"case.PNG", true}, {"case.Png", false}, {"case", false},
                         {"dir.png\\case", false}, {"missing.png", false}};
  for (const Case& c : aCases) {
    g_asImageReads.clear();
    RwImage* pImage = RwImageRead(c.pszName);
    EXPECT_EQ(pImage != nullptr, c.bRead) << c.pszName;
    if (pImage != nullptr) {
      RwImageDestroy(pImage);
    }
  }
}

TEST_F(ImageTest, TheSearchPathTriesEachFolderInTurn) {
  ASSERT_TRUE(RwImageRegisterImageFormat("bmp", FailingReader, nullptr));
  ASSERT_TRUE(RwImageRegisterImageFormat("tga", CountingReader, nullptr));
  // Files outlive a test run, so leftovers are removed first; a stale first/pic.tga, for instance,
  // could change which extension the search finds.
  std::remove("first/pic.bmp");
  std::remove("first/pic.tga");
  std::remove("second/pic.bmp");
  for (const char* pszFolder : {"first", "second", "third"}) std::filesystem::create_directories(pszFolder);
  TouchFile("first/pic.bmp");
  TouchFile("second/pic.bmp");
  TouchFile("third/pic.tga");
  // Each folder carries its own trailing backslash, because folder and file name are joined as
  // they stand: "first\" and "pic.bmp" give "first\pic.bmp".
  ASSERT_NE(RwImageSetPath("first\\;second\\;third\\"), nullptr);
  EXPECT_STREQ(RwImageGetPath(), "first\\;second\\;third\\");

  // The reader fails in the first folder, and the second is still tried.
  g_asImageReads.clear();
  EXPECT_EQ(RwImageRead("pic.bmp"), nullptr);
  // Two reads and not three: the third folder holds only pic.tga, so its reader is never called
  // for pic.bmp.
  ASSERT_EQ(g_asImageReads.size(), 2u);
  EXPECT_EQ(g_asImageReads[0], "first\\pic.bmp");
  EXPECT_EQ(g_asImageReads[1], "second\\pic.bmp");

  // The answer includes the dot and depends on the current path: the first folder holds only a
  // bmp, while a path of just the third folder yields the tga.
  EXPECT_STREQ(RwImageFindFileExtension("pic"), ".bmp");
  RwImageSetPath("third\\");
  EXPECT_STREQ(RwImageFindFileExtension("pic"), ".tga");
  EXPECT_EQ(RwImageFindFileExtension("nothing"), nullptr);

  // A long path grows the buffers.
  std::string longPath(600, 'x');
  // The path becomes 600 + 8 = 608 characters, so the buffer must hold at least 609 with the
  // terminator. The long folder does not exist, and the search has to pass over it to reach the
  // third one.
  longPath += "\\;third\\";
  ASSERT_NE(RwImageSetPath(longPath.c_str()), nullptr);
  RwImage* pImage = RwImageRead("pic.tga");
  ASSERT_NE(pImage, nullptr);
  RwImageDestroy(pImage);
  RwChar* pszBuffer = nullptr;
  RwInt32 iCapacity = 0;
  RwImageGetPathBuffer(&pszBuffer, &iCapacity);
  EXPECT_GE(iCapacity, static_cast<RwInt32>(longPath.size() + 1));
}

TEST_F(ImageTest, CopiesConvertPaletteDepthsOnly) {
  RwImage* p8 = MakeImage(3, 2, 8);
  RwImage* p4 = MakeImage(3, 2, 4);
  RwImage* p32 = MakeImage(3, 2, 32);
  RwImage* pOther8 = MakeImage(3, 2, 8);
  for (int i = 0; i < 256; ++i) p8->pPalette[i] = {static_cast<RwUInt8>(i), 1, 2, 3};
  for (int i = 0; i < 16; ++i) p4->pPalette[i] = {static_cast<RwUInt8>(100 + i), 4, 5, 6};
  for (int i = 0; i < 256; ++i) pOther8->pPalette[i] = {9, 9, 9, 9};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      // Each pixel gets a distinct index, one byte each even at 4 bits. Pixel (2, 1) holds 200 + 3
      // + 2 = 205 in the 8-bit image and 5 in the 4-bit one.
      p8->pPixels[y * p8->iStride + x] = static_cast<RwUInt8>(200 + 3 * y + x);
      p4->pPixels[y * p4->iStride + x] = static_cast<RwUInt8>(3 * y + x);
    }
  // Only this source carries the gamma flag, so the checks below can show that a copy takes the
  // flag from its source.
  p8->iFlags |= rwIMAGEGAMMARASTER;

  // Empties the error record first: only the first error is kept until it is read, so an older one
  // would hide the error checked here.
  TakeError();
  // Refused because 8-bit indices reach 255, while a 4-bit image has a palette of 16 entries.
  EXPECT_EQ(RwImageCopy(p4, p8), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), 0, E_RW_INVIMAGEFORMAT));

  // Expansion looks each index up in the source palette: index 205 becomes {205, 1, 2, 3}, which
  // gives red 205 and alpha 3.
  ASSERT_EQ(RwImageCopy(p32, p8), p32);
  EXPECT_EQ(PixelAt(p32, 2, 1).red, 205);
  EXPECT_EQ(PixelAt(p32, 2, 1).alpha, 3);
  EXPECT_EQ(p32->iFlags & rwIMAGEGAMMARASTER, rwIMAGEGAMMARASTER);

  // Going from 4 to 8 bits copies the indices unchanged. Because the destination keeps its own
  // palette, the copied pixels now show that palette's colours.
  ASSERT_EQ(RwImageCopy(pOther8, p4), pOther8);
  EXPECT_EQ(pOther8->pPixels[pOther8->iStride + 2], 5);
  EXPECT_EQ(pOther8->pPalette[0].red, 9);  // the destination's palette is kept
  EXPECT_EQ(pOther8->iFlags & rwIMAGEGAMMARASTER, 0);

  EXPECT_EQ(RwImageCopy(p8, p32), nullptr);
  for (RwImage* p : {p8, p4, p32, pOther8}) RwImageDestroy(p);
}

TEST_F(ImageTest, MasksTakeTheBrightestChannelAsAlpha) {
  RwImage* pPicture = MakeImage(2, 1, 8);
  RwImage* pMask = MakeImage(2, 1, 32);
  // With every palette entry equal, each expanded pixel is {10, 20, 30, 255} whatever its index,
  // so only the mask can make the two pixels differ.
  for (int i = 0; i < 256; ++i) pPicture->pPalette[i] = {10, 20, 30, 255};
  pPicture->pPixels[0] = 1;
  pPicture->pPixels[1] = 2;
  PixelAt(pMask, 0, 0) = {10, 200, 30, 0};
  // Black with an alpha of 77: the old alpha takes no part in the maximum and is overwritten with
  // 0.
  PixelAt(pMask, 1, 0) = {0, 0, 0, 77};
  RwImageMakeMask(pMask);
  EXPECT_EQ(PixelAt(pMask, 0, 0).alpha, 200);
  EXPECT_EQ(PixelAt(pMask, 1, 0).alpha, 0);
  // The picture is converted from 8 to 32 bits in place, since a palette index has no room for an
  // alpha per pixel. The header pointer stays the same, but depth and stride change, so PixelAt is
  // valid on it only from here on.
  ASSERT_EQ(RwImageApplyMask(pPicture, pMask), pPicture);
  EXPECT_EQ(pPicture->iDepth, 32);
  EXPECT_EQ(PixelAt(pPicture, 0, 0).alpha, 200);
  EXPECT_EQ(PixelAt(pPicture, 1, 0).alpha, 0);
  EXPECT_EQ(PixelAt(pPicture, 1, 0).blue, 30);

  RwImage* pWrongSize = MakeImage(3, 1, 32);
  TakeError();
  EXPECT_EQ(RwImageApplyMask(pPicture, pWrongSize), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), 0, E_RW_INVIMAGESIZE));
  for (RwImage* p : {pPicture, pMask, pWrongSize}) RwImageDestroy(p);
}

TEST_F(ImageTest, ResizeKeepsTheOverlapAndThePalette) {
  RwImage* pImage = MakeImage(3, 3, 8);
  // Numbers the pixels 0 to 8 row by row, so the pixel at column 2 of row 1 holds 5 and can be
  // recognised once the rows have moved.
  for (int i = 0; i < 9; ++i) pImage->pPixels[(i / 3) * pImage->iStride + i % 3] = static_cast<RwUInt8>(i);
  pImage->pPalette[255] = {1, 2, 3, 4};
  // Wider but shorter: the stride grows from 4 to 8, so the kept rows must be laid out anew, and
  // the palette moves from byte 12 to byte 16.
  ASSERT_EQ(RwImageResize(pImage, 6, 2), pImage);
  EXPECT_EQ(pImage->iStride, 8);
  EXPECT_EQ(pImage->pPixels[pImage->iStride + 2], 5);
  EXPECT_EQ(pImage->pPalette[255].alpha, 4);
  EXPECT_EQ(reinterpret_cast<RwUInt8*>(pImage->pPalette), pImage->pPixels + 2 * 8);
  RwImageDestroy(pImage);

  // An image without pixels only changes its dimensions; resizing does not allocate any.
  RwImage* pBare = RwImageCreate(4, 4, 32);
  ASSERT_EQ(RwImageResize(pBare, 7, 9), pBare);
  EXPECT_EQ(pBare->iWidth, 7);
  EXPECT_EQ(pBare->pPixels, nullptr);
  RwImageDestroy(pBare);
}

TEST_F(ImageTest, ResamplingAveragesBlocksAndRepeatsASinglePixel) {
  RwImage* pSource = MakeImage(4, 4, 32);
  // The largest red is 10 x 3 + 40 x 3 = 150 and the largest blue 150, so no channel wraps in its
  // byte.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      PixelAt(pSource, x, y) = {static_cast<RwUInt8>(10 * x + 40 * y), static_cast<RwUInt8>(x == 0 ? 254 : 0),
                                static_cast<RwUInt8>(y * 50), 255};
  RwImage* pHalf = RwImageCreateResample(pSource, 2, 2);
  ASSERT_NE(pHalf, nullptr);
  // For the top left block the reds are 0, 10, 40 and 50, whose mean is 25; the formula gives 5 +
  // 0 + 20.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      // The mean of the 2 x 2 block, rounded.
      const int iRed = (10 * (2 * j) + 10 * (2 * j + 1)) / 2 + 40 * (2 * i) + 20;
      EXPECT_EQ(PixelAt(pHalf, j, i).red, iRed) << i << "," << j;
      // Each left block has two pixels of 254 and two of 0, hence 127.
      EXPECT_EQ(PixelAt(pHalf, j, i).green, j == 0 ? 127 : 0);
      EXPECT_EQ(PixelAt(pHalf, j, i).blue, i == 0 ? 25 : 125);
      EXPECT_EQ(PixelAt(pHalf, j, i).alpha, 255);
    }
  RwImageDestroy(pHalf);

  RwImage* pDot = MakeImage(1, 1, 32);
  PixelAt(pDot, 0, 0) = {1, 2, 3, 4};
  RwImage* pWide = RwImageCreateResample(pDot, 5, 3);
  ASSERT_NE(pWide, nullptr);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelAt(pWide, x, y).blue, 3);
  for (RwImage* p : {pSource, pDot, pWide}) RwImageDestroy(p);

  // A palettised source is expanded first.
  RwImage* pIndexed = MakeImage(2, 2, 4);
  for (int i = 0; i < 16; ++i) pIndexed->pPalette[i] = {static_cast<RwUInt8>(i * 16), 0, 0, 255};
  // Only one pixel is set below, so the other three are cleared explicitly to index 0.
  std::memset(pIndexed->pPixels, 0, 2 * pIndexed->iStride);
  pIndexed->pPixels[1] = 15;
  RwImage* pOne = RwImageCreateResample(pIndexed, 1, 1);
  ASSERT_NE(pOne, nullptr);
  // Colours are averaged, not indices: entry 15 has red 15 x 16 = 240, the other three pixels have
  // 0, and 240 / 4 = 60.
  EXPECT_EQ(PixelAt(pOne, 0, 0).red, 60);
  RwImageDestroy(pOne);
  RwImageDestroy(pIndexed);
}

TEST_F(ImageTest, GammaTables) {
  ASSERT_TRUE(RwImageSetGamma(1.0f));
  // The pointer is fetched once and read again after the next RwImageSetGamma, so the table must
  // be refilled in place and not replaced.
  const RwUInt8* pGamma = RwImageGetGammaTable();
  for (int i = 0; i < 256; ++i) ASSERT_EQ(pGamma[i], i);
  ASSERT_TRUE(RwImageSetGamma(2.0f));
  EXPECT_EQ(pGamma[0], 0);
  EXPECT_EQ(pGamma[64], 128);  // sqrt(64 / 255) x 255 = 127.75
  // The inverse squares instead: (128 / 255) squared x 255 is about 64.25, which rounds to 64.
  EXPECT_EQ(RwImageGetInverseGammaTable()[128], 64);
  EXPECT_EQ(pGamma[255], 255);
  EXPECT_FLOAT_EQ(RwImageGetGamma(), 2.0f);

  RwImage* pImage = MakeImage(1, 1, 32);
  // Alpha starts at the same 64 as red, so the two checks below show that colour goes through the
  // table and alpha does not.
  PixelAt(pImage, 0, 0) = {64, 64, 0, 64};
  ASSERT_EQ(RwImageGammaCorrect(pImage), pImage);
  EXPECT_EQ(PixelAt(pImage, 0, 0).red, 128);
  EXPECT_EQ(PixelAt(pImage, 0, 0).alpha, 64);
  EXPECT_EQ(pImage->iFlags & rwIMAGEGAMMARASTER, rwIMAGEGAMMARASTER);
  RwImage* pOdd = RwImageCreate(1, 1, 16);
  TakeError();
  EXPECT_EQ(RwImageGammaCorrect(pOdd), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), 0, E_RW_INVIMAGEDEPTH));
  // Without allocated pixels there is no palette either, so a valid depth still ends in the null
  // pointer error.
  RwImage* pNoPalette = RwImageCreate(1, 1, 8);
  EXPECT_EQ(RwImageGammaCorrect(pNoPalette), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), 0, E_RW_NULLP));
  for (RwImage* p : {pImage, pOdd, pNoPalette}) RwImageDestroy(p);
}

// Writes the image's chunk and reads it back.
RwImage* RoundTrip(const RwImage* pImage, std::vector<RwUInt8>* pBytes) {
  // Starts with no block: the stream allocates one as it writes, and closing it hands the address
  // and length back through this record. The block must therefore be copied after the close and
  // then freed here.
  RwMemory sMemory = {nullptr, 0};
  RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sMemory);
  const bool bWritten = RwImageStreamWrite(pImage, pOut) != nullptr;
  RwStreamClose(pOut, &sMemory);
  pBytes->assign(sMemory.pStart, sMemory.pStart + sMemory.uLength);
  RwFree(sMemory.pStart);
  // RwImageStreamGetSize counts the payload only, and the chunk's own header adds 12 bytes.
  if (!bWritten || pBytes->size() != 12 + RwImageStreamGetSize(pImage)) {
    return nullptr;
  }
  // Only the address is redirected to the copy; uLength still holds the length written.
  sMemory.pStart = pBytes->data();
  RwStream* pIn = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  RwUInt32 uLength = 0;
  RwImage* pRead = RwStreamFindChunk(pIn, rwID_IMAGE, &uLength, nullptr) ? RwImageStreamRead(pIn) : nullptr;
  RwStreamClose(pIn, &sMemory);
  return pRead;
}

TEST_F(ImageTest, ImageChunkRoundTrip) {
  for (RwInt32 iDepth : {4, 8, 32}) {
    RwImage* pImage = MakeImage(3, 2, iDepth);
    // A palette has 1 << depth entries of 4 bytes: 64 bytes at 4 bits and 1024 at 8. With a stride
    // of 4, the 8-bit image comes to 2 x 4 + 1024 = 1032 bytes.
    const size_t uBytes = 2 * pImage->iStride + (iDepth < 32 ? (4u << iDepth) : 0u);
    // One run fills rows, padding and palette, because they are contiguous; the comparison below
    // covers the same range.
    for (size_t i = 0; i < uBytes; ++i) pImage->pPixels[i] = static_cast<RwUInt8>(i * 7 + 1);
    std::vector<RwUInt8> bytes;
    RwImage* pRead = RoundTrip(pImage, &bytes);
    ASSERT_NE(pRead, nullptr) << iDepth;
    // The 28 bytes are the 12-byte struct header and the four 4-byte fields of the struct.
    EXPECT_EQ(RwImageStreamGetSize(pImage), 28 + uBytes);
    EXPECT_EQ(pRead->iWidth, 3);
    EXPECT_EQ(pRead->iDepth, iDepth);
    EXPECT_EQ(std::memcmp(pRead->pPixels, pImage->pPixels, uBytes), 0) << iDepth;
    RwImageDestroy(pRead);
    RwImageDestroy(pImage);
  }
}

// An image chunk payload: struct header, struct and iPayload bytes.
std::vector<RwUInt8> ImagePayload(RwInt32 iWidth, RwInt32 iHeight, RwInt32 iDepth, RwInt32 iStride, size_t uPayload) {
  // The header takes bytes 0 to 11 and the struct bytes 12 to 27, so rows begin at 28. The payload
  // size is independent of the stated dimensions, which lets a case claim more data than it holds.
  std::vector<RwUInt8> bytes(12 + 16 + uPayload, 0);
  const RwUInt32 auHeader[3] = {rwID_STRUCT, 16, RwLibraryStampMake(rwLIBRARYVERSION, rwLIBRARYBUILD)};
  const RwInt32 aiStruct[4] = {iWidth, iHeight, iDepth, iStride};
  std::memcpy(bytes.data(), auHeader, 12);
  std::memcpy(bytes.data() + 12, aiStruct, 16);
  return bytes;
}

TEST_F(ImageTest, ImageChunkReadsWiderStoredRowsAndRefusesBadStructs) {
  // A stored stride of 12 for a 3-pixel 8-bit image (own stride 4): the extra bytes are skipped.
  std::vector<RwUInt8> wide = ImagePayload(3, 2, 8, 12, 24 + 1024);
  // Column 1 of the second stored row. It must land at byte 4 + 1 of the image, where rows are
  // only 4 bytes apart.
  wide[28 + 12 + 1] = 0xAB;
  // The palette follows both stored rows, 2 x 12 = 24 bytes, and this is the red of its last
  // entry.
  wide[28 + 24 + 4 * 255] = 0xCD;
  RwMemory sMemory = {wide.data(), static_cast<RwUInt32>(wide.size())};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  // The bytes begin at the struct header, inside the chunk, so the read starts directly without
  // RwStreamFindChunk.
  RwImage* pImage = RwImageStreamRead(pStream);
  RwStreamClose(pStream, &sMemory);
  ASSERT_NE(pImage, nullptr);
  EXPECT_EQ(pImage->iStride, 4);
  EXPECT_EQ(pImage->pPixels[4 + 1], 0xAB);
  EXPECT_EQ(pImage->pPalette[255].red, 0xCD);
  RwImageDestroy(pImage);

  struct Case {
    const char* pszName;
    std::vector<RwUInt8> bytes;
  };
  // Most cases break a single rule. Three 32-bit pixels need 12 bytes, not 8; the zero width case
  // has 1100 bytes, enough for two rows of 4 and the 1024-byte palette; the palette case is 24
  // bytes short. In the huge case, stride times height does not fit in 32 bits.
  const Case aCases[] = {
      {"depth 16", ImagePayload(2, 2, 16, 4, 64)},
      {"depth 0", ImagePayload(2, 2, 0, 4, 64)},
      {"stride below the row", ImagePayload(3, 2, 32, 8, 64)},
      {"negative stride", ImagePayload(3, 2, 8, -4, 64)},
      {"zero width", ImagePayload(0, 2, 8, 4, 1100)},
      {"rows past the end", ImagePayload(4, 100, 32, 16, 64)},
      {"palette past the end", ImagePayload(4, 1, 8, 4, 4 + 1000)},
      {"huge size", ImagePayload(0x7FFFFFFF, 0x7FFFFFFF, 32, 0x7FFFFFFC, 16)},
      {"short struct", std::vector<RwUInt8>(20, 0)},
  };
  for (const Case& c : aCases) {
    // A private copy, because the case is const and RwMemory takes a writable pointer.
    std::vector<RwUInt8> bytes = c.bytes;
    RwMemory sBad = {bytes.data(), static_cast<RwUInt32>(bytes.size())};
    RwStream* pBad = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sBad);
    EXPECT_EQ(RwImageStreamRead(pBad), nullptr) << c.pszName;
    RwStreamClose(pBad, &sBad);
    TakeError();
  }
}

}  // namespace
