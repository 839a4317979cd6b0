// Native texture chunks on the null device: dictionaries written and read back keep every
// field and every level's bytes; DXT data goes straight into a DXT texture; what cannot be
// used as stored, or does not hold together, fails without leaving anything behind.

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/engine_driver/null_driver_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_paths.h"

namespace {

using NativeBytes = std::vector<RwUInt8>;

// Appends a 32-bit value lowest byte first, so the test data has the same byte order on every
// host: 0x1234 goes in as 34 12 00 00.
void NativePut32(NativeBytes& a, RwUInt32 u) {
  for (int i = 0; i < 4; ++i) a.push_back(static_cast<RwUInt8>(u >> (8 * i)));
}

// The defaults describe a chunk that reads successfully: a 4 x 4 raster in format 565, compression
// 1, with one level, which takes exactly one 8-byte block. Tests change one or two fields and pass
// the result to NativeChunk, so a failure can be put down to the changed field. Keep the defaults
// consistent with each other, or the failure tests would pass for the wrong reason.
struct NativeHead {
  RwInt32 iPlatform = 8;
  // Packs to 0x3106: 6 in the low byte, 1 from bit 8 and 3 from bit 12. The 3 is what the DXT test
  // reads back as the V addressing.
  RwUInt32 uFilterAddressing = 6 | (1 << 8) | (3 << 12);
  const char* pszName = "tile";
  const char* pszMask = "tilemask";
  RwUInt32 uFormat = rwRASTERFORMAT565;
  RwUInt32 uAlpha = 0;
  RwUInt16 uWidth = 4;
  RwUInt16 uHeight = 4;
  RwUInt8 uDepth = 16;
  RwUInt8 uLevels = 1;
  RwUInt8 uType = rwRASTERTYPETEXTURE;
  RwUInt8 uCompression = 1;
  // Goes only into the chunk header's library stamp, not into the struct's body.
  RwUInt32 uVersion = rwLIBRARYVERSION;
};

// The struct chunk of a native texture with the given level data (each with its count).
NativeBytes NativeChunk(const NativeHead& h, const std::vector<NativeBytes>& levels) {
  NativeBytes body;
  NativePut32(body, static_cast<RwUInt32>(h.iPlatform));
  NativePut32(body, h.uFilterAddressing);
  // The two names are fixed fields of 32 bytes each, padded with zeros. A name has to be shorter
  // than 32 characters to keep its terminator, since the copies take their length from the string
  // alone.
  char szNames[64] = {};
  std::memcpy(szNames, h.pszName, std::strlen(h.pszName));
  std::memcpy(szNames + 32, h.pszMask, std::strlen(h.pszMask));
  body.insert(body.end(), szNames, szNames + 64);
  NativePut32(body, h.uFormat);
  NativePut32(body, h.uAlpha);
  // The sizes are 16-bit and stored low byte first: 4096 is 0x1000 and goes in as 00 10.
  body.push_back(static_cast<RwUInt8>(h.uWidth));
  body.push_back(static_cast<RwUInt8>(h.uWidth >> 8));
  body.push_back(static_cast<RwUInt8>(h.uHeight));
  body.push_back(static_cast<RwUInt8>(h.uHeight >> 8));
  for (RwUInt8 u : {h.uDepth, h.uLevels, h.uType, h.uCompression}) body.push_back(u);
  for (const NativeBytes& level : levels) {
    // The count comes from the bytes handed in, not from the head's width, height or level number.
    // That lets a test store a level whose count disagrees with the head, such as 12 bytes for a 4
    // x 4 DXT1 raster.
    NativePut32(body, static_cast<RwUInt32>(level.size()));
    body.insert(body.end(), level.begin(), level.end());
  }
  // The header needs the body's size, so it is put together last. The default head takes 88 bytes,
  // and one block with its count takes 12, so the struct says 100 and the whole chunk is 112 bytes
  // long.
  NativeBytes chunk;
  NativePut32(chunk, rwID_STRUCT);
  NativePut32(chunk, static_cast<RwUInt32>(body.size()));
  NativePut32(chunk, RwLibraryStampMake(h.uVersion, rwLIBRARYBUILD));
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

// One DXT1 block: two colours and a ramp of indices.
NativeBytes NativeDxt1Block(void) { return {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4}; }

// Adds a reader and a writer over memory streams to the null device fixture. Tests call Start
// before using either, and the fixture's teardown then checks that no device resource is left,
// which also covers the reads that fail.
class NativeTextureTest : public NullDriverFixture {
 protected:
  // Reads a chunk from its header on and returns the texture, or null when the read fails. The
  // caller owns the texture and destroys it.
  RwTexture* ReadNative(const NativeBytes& a) {
    // RwMemory takes a pointer to writable bytes, hence the cast; the stream is opened for reading
    // only.
    RwMemory sMemory = {const_cast<RwUInt8*>(a.data()), static_cast<RwUInt32>(a.size())};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
    RwTexture* pTexture = nullptr;
    // A failed read counts as null whatever it left in the pointer, so tests need only compare the
    // result.
    if (!RwD3D8NativeTextureRead(pStream, &pTexture, static_cast<RwInt32>(a.size()))) pTexture = nullptr;
    RwStreamClose(pStream, nullptr);
    // Takes the error a refused chunk may have raised, so that it does not linger into a later
    // check.
    TakeError();
    return pTexture;
  }
  // Writes the texture to a growing memory stream and returns the bytes, chunk header included.
  // The size announced beforehand is checked against the number of bytes that really came out.
  static NativeBytes WriteNative(RwTexture* pTexture) {
    RwMemory sOut = {nullptr, 0};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
    RwUInt32 uSize = 0;
    EXPECT_TRUE(RwD3D8NativeTextureGetSize(&uSize, pTexture, 0));
    EXPECT_TRUE(RwD3D8NativeTextureWrite(pStream, pTexture, static_cast<RwInt32>(uSize)));
    // Closing the stream hands its block over through sOut. The bytes are copied into the vector
    // first, and the block is then released with RwFree.
    RwStreamClose(pStream, &sOut);
    NativeBytes a(sOut.pStart, sOut.pStart + sOut.uLength);
    RwFree(sOut.pStart);
    EXPECT_EQ(a.size(), uSize);
    return a;
  }
};

TEST_F(NativeTextureTest, DictionaryRoundTripKeepsEveryFieldAndLevel) {
  ASSERT_TRUE(Start());
  RwRaster* pRaster =
      RwRasterCreate(16, 8, 32, static_cast<RwInt32>(rwRASTERTYPETEXTURE) | rwRASTERFORMAT8888 | rwRASTERFORMATMIPMAP);
  ASSERT_NE(pRaster, nullptr);
  const RwInt32 iLevels = RwRasterGetNumLevels(pRaster);
  // The full chain of 16 x 8 is 16 x 8, 8 x 4, 4 x 2, 2 x 1 and 1 x 1.
  ASSERT_EQ(iLevels, 5);
  for (RwInt32 l = 0; l < iLevels; ++l) {
    RwUInt8* p = RwRasterLock(pRaster, static_cast<RwUInt8>(l), rwRASTERLOCKWRITELEVEL);
    ASSERT_NE(p, nullptr);
    // Width, height and stride are read between lock and unlock, where they belong to the locked
    // level. Each byte depends on level, row and column: level 1, row 2, byte 3 gets 50 + 14 + 3 =
    // 67. The largest value is 203, on the last level, so nothing wraps.
    for (RwInt32 y = 0; y < pRaster->iHeight; ++y)
      for (RwInt32 x = 0; x < pRaster->iWidth * 4; ++x) p[y * pRaster->iStride + x] = static_cast<RwUInt8>(l * 50 + y * 7 + x);
    RwRasterUnlock(pRaster);
  }
  RwTexture* pTexture = RwTextureCreate(pRaster);
  RwTextureSetName(pTexture, "scoreboard");
  RwTextureSetMaskName(pTexture, "scoreboardm");
  RwTextureSetFilterMode(pTexture, rwFILTERLINEARMIPLINEAR);
  // U and V get different modes, so swapping them on the way out or in would show.
  RwTextureSetAddressingU(pTexture, rwTEXTUREADDRESSWRAP);
  RwTextureSetAddressingV(pTexture, 3);
  RwTexDictionary* pDictionary = RwTexDictionaryCreate();
  // From here the dictionary owns the texture, and destroying the dictionary at the end destroys
  // the texture too.
  RwTexDictionaryAddTexture(pDictionary, pTexture);
  RwMemory sOut = {nullptr, 0};
  RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
  ASSERT_NE(RwTexDictionaryStreamWrite(pDictionary, pOut), nullptr);
  RwStreamClose(pOut, &sOut);
  NativeBytes written(sOut.pStart, sOut.pStart + sOut.uLength);
  RwFree(sOut.pStart);

  RwMemory sIn = {written.data(), static_cast<RwUInt32>(written.size())};
  RwStream* pIn = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sIn);
  // Finding the chunk steps past the dictionary's header; the read that follows expects the stream
  // to stand at the contents.
  ASSERT_TRUE(RwStreamFindChunk(pIn, rwID_TEXDICTIONARY, nullptr, nullptr));
  RwTexDictionary* pRead = RwTexDictionaryStreamRead(pIn);
  RwStreamClose(pIn, nullptr);
  ASSERT_NE(pRead, nullptr);
  RwTexture* pCopy = RwTexDictionaryFindNamedTexture(pRead, "scoreboard");
  ASSERT_NE(pCopy, nullptr);
  EXPECT_STREQ(RwTextureGetMaskName(pCopy), "scoreboardm");
  EXPECT_EQ(RwTextureGetFilterMode(pCopy), rwFILTERLINEARMIPLINEAR);
  EXPECT_EQ(RwTextureGetAddressingU(pCopy), rwTEXTUREADDRESSWRAP);
  EXPECT_EQ(RwTextureGetAddressingV(pCopy), 3);
  RwRaster* pCopyRaster = RwTextureGetRaster(pCopy);
  // Format and alpha are compared with the source raster instead of constants, so the test holds
  // for whatever format the source was given.
  EXPECT_EQ(RwRasterGetFormat(pCopyRaster), RwRasterGetFormat(pRaster));
  EXPECT_EQ(RwD3D8RasterHasAlpha(pCopyRaster), RwD3D8RasterHasAlpha(pRaster));
  ASSERT_EQ(RwRasterGetNumLevels(pCopyRaster), iLevels);
  // The copy writes the same bytes.
  EXPECT_EQ(WriteNative(pCopy), WriteNative(pTexture));
  RwTexDictionaryDestroy(pRead);
  RwTexDictionaryDestroy(pDictionary);
}

TEST_F(NativeTextureTest, DxtDataGoesStraightIntoADxtTextureAndWritesBackTheSame) {
  ASSERT_TRUE(Start());
  const NativeBytes chunk = NativeChunk(NativeHead(), {NativeDxt1Block()});
  RwTexture* pTexture = ReadNative(chunk);
  ASSERT_NE(pTexture, nullptr);
  EXPECT_STREQ(RwTextureGetName(pTexture), "tile");
  EXPECT_EQ(RwTextureGetAddressingV(pTexture), 3);
  EXPECT_TRUE(RwD3D8RasterIsCompressed(RwTextureGetRaster(pTexture)));
  // The comparison covers the header as well, so the library stamp, both names and the level's
  // count have to come back exactly as NativeChunk wrote them.
  EXPECT_EQ(WriteNative(pTexture), chunk);
  RwTextureDestroy(pTexture);
}

TEST_F(NativeTextureTest, DxtTheDeviceCannotHoldFailsWhileConversionIsOff) {
  // The format has to go before Start, because Start is what hands sConfig to the device.
  PlatNullFormatListRemove(&sConfig.sTextureFormats, D3DFMT_DXT3);
  ASSERT_TRUE(Start());
  NativeHead h;
  h.uCompression = 3;
  h.uFormat = rwRASTERFORMAT4444;
  h.uAlpha = 1;
  // One DXT3 block is 16 bytes, the right amount for 4 x 4, so only the missing device format can
  // make this read fail.
  EXPECT_EQ(ReadNative(NativeChunk(h, {NativeBytes(16, 0x55)})), nullptr);
  // A stored 8888 raster on a device without A8R8G8B8 textures gets another format.
  PlatNullFormatListRemove(&sConfig.sTextureFormats, D3DFMT_A8R8G8B8);
  // The engine is already running, so the changed list reaches the device only through this call.
  PlatNullDeviceSetConfig(&sConfig);
  NativeHead s8888;
  s8888.uCompression = 0;
  s8888.uFormat = rwRASTERFORMAT8888;
  s8888.uDepth = 32;
  // 4 x 4 texels of 4 bytes are 64 bytes, so the level itself is well formed.
  EXPECT_EQ(ReadNative(NativeChunk(s8888, {NativeBytes(64, 0x11)})), nullptr);
}

TEST_F(NativeTextureTest, WithConversionOnSubstitutesTakeTheDecodedPixels) {
  PlatNullFormatListRemove(&sConfig.sTextureFormats, D3DFMT_DXT1);
  PlatNullFormatListRemove(&sConfig.sTextureFormats, D3DFMT_A8R8G8B8);
  ASSERT_TRUE(Start());
  // This switch is not part of the fixture's configuration, so the test has to turn it off again
  // itself.
  RwD3D8NativeTextureSetConversion(TRUE);
  RwTexture* pDxt = ReadNative(NativeChunk(NativeHead(), {NativeDxt1Block()}));
  NativeHead s8888;
  s8888.uCompression = 0;
  s8888.uFormat = rwRASTERFORMAT8888;
  s8888.uDepth = 32;
  NativeBytes aTexels;
  for (int i = 0; i < 16; ++i) NativePut32(aTexels, 0xFF00FF00u);  // opaque green
  RwTexture* p8888 = ReadNative(NativeChunk(s8888, {aTexels}));
  // Switched off before the first ASSERT after the reads, since a failing ASSERT leaves the test
  // at once and would leave conversion on for the tests after it.
  RwD3D8NativeTextureSetConversion(FALSE);
  ASSERT_NE(pDxt, nullptr);
  ASSERT_NE(p8888, nullptr);
  RwRaster* pRaster = RwTextureGetRaster(pDxt);
  EXPECT_FALSE(RwD3D8RasterIsCompressed(pRaster));
  EXPECT_EQ(RwRasterGetFormat(pRaster) & rwRASTERFORMATPIXELFORMATMASK, rwRASTERFORMAT565);
  const RwUInt8* p = RwRasterLock(pRaster, 0, rwRASTERLOCKREAD);
  ASSERT_NE(p, nullptr);
  // The block begins with the bytes 00 F8, which read low byte first give 0xF800.
  EXPECT_EQ(p[0] | (p[1] << 8), 0xF800);  // the block's first colour, pure red
  RwRasterUnlock(pRaster);
  RwRaster* pGreen = RwTextureGetRaster(p8888);
  // Which format stands in for 8888 is left open, so the texel is decoded through the raster's own
  // format below.
  EXPECT_NE(RwRasterGetFormat(pGreen) & rwRASTERFORMATPIXELFORMATMASK, rwRASTERFORMAT8888);
  RwRGBA sTexel = {0, 0, 0, 0};
  const RwUInt8* pg = RwRasterLock(pGreen, 0, rwRASTERLOCKREAD);
  ASSERT_NE(pg, nullptr);
  RwUInt32 uPixel = 0;
  // Copies only the bytes one texel has, two for a 16-bit format; the rest of uPixel stays zero.
  // The copy also lets the raster be unlocked before the decoding.
  std::memcpy(&uPixel, pg, static_cast<size_t>(RwRasterGetDepth(pGreen) / 8));
  RwRasterUnlock(pGreen);
  ASSERT_TRUE(RwD3D8PixelToRGBA(&sTexel, &uPixel, RwRasterGetFormat(pGreen) & rwRASTERFORMATPIXELFORMATMASK));
  // The bounds are loose because a format with fewer bits per channel need not give back exactly
  // 255 and 0.
  EXPECT_GT(sTexel.green, 200);
  EXPECT_LT(sTexel.red, 50);
  RwTextureDestroy(pDxt);
  RwTextureDestroy(p8888);
}

TEST_F(NativeTextureTest, HeadsAndLevelsThatDoNotHoldTogetherFail) {
  ASSERT_TRUE(Start());
  // One way to spoil a good head, plus the length of the single level stored with it. The lambdas
  // capture nothing, so they convert to plain function pointers.
  struct Case {
    const char* pszWhat;
    void (*pfnBreak)(NativeHead&);
    size_t uLevelBytes;
  };
  // Each row breaks one rule and leaves the rest of the head good. 0x30FFF is one below the oldest
  // version accepted, which is read successfully after the loop. The 12-byte row leaves the head
  // alone and makes only the level's count wrong.
  const Case aCases[] = {
      {"version 0x30FFF", [](NativeHead& h) { h.uVersion = 0x30FFF; }, 8},
      {"version 0x34006", [](NativeHead& h) { h.uVersion = 0x34006; }, 8},
      {"platform 7", [](NativeHead& h) { h.iPlatform = 7; }, 8},
      {"zero width", [](NativeHead& h) { h.uWidth = 0; }, 8},
      {"zero height", [](NativeHead& h) { h.uHeight = 0; }, 8},
      {"no levels", [](NativeHead& h) { h.uLevels = 0; }, 8},
      {"compression 6", [](NativeHead& h) { h.uCompression = 6; }, 8},
      {"both palettes", [](NativeHead& h) { h.uFormat |= rwRASTERFORMATPAL4 | rwRASTERFORMATPAL8; }, 8},
      {"more levels than stored", [](NativeHead& h) { h.uLevels = 3; }, 8},
      {"a level's count not its size", [](NativeHead&) {}, 12},
      {"a top level larger than the chunk", [](NativeHead& h) { h.uWidth = h.uHeight = 4096; }, 8},
  };
  for (const Case& c : aCases) {
    NativeHead h;
    c.pfnBreak(h);
    NativeBytes level = NativeDxt1Block();
    // Pads with zeros when more than the block's 8 bytes are asked for; at 8 the block stays as it
    // is.
    level.resize(c.uLevelBytes, 0);
    EXPECT_EQ(ReadNative(NativeChunk(h, {level})), nullptr) << c.pszWhat;
  }
  NativeHead sOldest;
  sOldest.uVersion = 0x31000;
  RwTexture* pOldest = ReadNative(NativeChunk(sOldest, {NativeDxt1Block()}));
  EXPECT_NE(pOldest, nullptr);
  if (pOldest) RwTextureDestroy(pOldest);
  // Every cut of a good chunk fails.
  const NativeBytes chunk = NativeChunk(NativeHead(), {NativeDxt1Block()});
  // Runs through all 112 shorter lengths, from no bytes at all to one byte missing, so cuts fall
  // inside the header, the names, the fields, the level's count and the block.
  for (size_t uCut = 0; uCut < chunk.size(); ++uCut) {
    EXPECT_EQ(ReadNative(NativeBytes(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(uCut))), nullptr)
        << uCut;
  }
}

// A struct claiming room for a large top level that the stream does not hold makes no
// device texture of the stated size: the read fails before the raster is made.
TEST_F(NativeTextureTest, AStructLongerThanTheStreamMakesNoTexture) {
  ASSERT_TRUE(Start());
  NativeHead h;
  h.uWidth = h.uHeight = 4096;  // 8 MB of DXT1 blocks
  NativeBytes chunk = NativeChunk(h, {NativeDxt1Block()});
  const RwUInt32 uClaimed = 0xFFFFFF00u;
  // The struct's size sits at offset 4, just after the chunk's type. With this claim the level
  // seems to fit in the struct, so only the end of the stream can show that the data is missing.
  std::memcpy(chunk.data() + 4, &uClaimed, 4);
  PlatNullDeviceLogClear();
  EXPECT_EQ(ReadNative(chunk), nullptr);
  // The search gives a negative number when there is no such call; 0 would already be a hit.
  EXPECT_LT(PlatNullDeviceLogFind("CreateTexture", 0), 0);
}

// A dictionary's texture is a texture raster no larger than the device's largest texture:
// a z-buffer or camera raster, or a texture past the device's size, is refused with a log
// line before anything is made for it. The file is one a fuzzer found: a z-buffer raster
// of 24946 x 29555 with depth 0, which once asked the device for a 2.9 GB depth surface.
TEST_F(NativeTextureTest, RastersThatAreNoTexturesOrBeyondTheDeviceAreRefused) {
  ASSERT_TRUE(Start());
  LogCapture log;
  ASSERT_TRUE(log.Listening());
  std::ifstream file(std::string(TestSourceDir()) + "/tests/engine_driver/nativetex_corpus/zbuffer_raster_oversize.txd",
                     std::ios::binary);
  NativeBytes found((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Catches a missing or changed file here. A file that did not open leaves the vector empty, and
  // a refusal further down would then prove nothing.
  ASSERT_EQ(found.size(), 159u);
  RwMemory sMemory = {found.data(), static_cast<RwUInt32>(found.size())};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  ASSERT_TRUE(RwStreamFindChunk(pStream, rwID_TEXDICTIONARY, nullptr, nullptr));
  EXPECT_EQ(RwTexDictionaryStreamRead(pStream), nullptr);
  RwStreamClose(pStream, nullptr);
  EXPECT_TRUE(log.Saw("RwD3D8NativeTextureRead"));
  TakeError();

  struct Case {
    const char* pszWhat;
    void (*pfnBreak)(NativeHead&);
  };
  // The first three rows change only the type of a 4 x 4 raster. The last two make one side too
  // large and keep the other at 4, so each side is checked by itself.
  const Case aCases[] = {
      {"z-buffer raster", [](NativeHead& h) { h.uType = rwRASTERTYPEZBUFFER; }},
      {"camera raster", [](NativeHead& h) { h.uType = rwRASTERTYPECAMERA; }},
      {"type 3", [](NativeHead& h) { h.uType = 3; }},
      {"wider than the device's largest texture", [](NativeHead& h) { h.uWidth = 4096; h.uHeight = 4; }},
      {"taller than the device's largest texture", [](NativeHead& h) { h.uWidth = 4; h.uHeight = 4096; }},
  };
  for (const Case& c : aCases) {
    NativeHead h;
    c.pfnBreak(h);
    // As many blocks as the stated size needs, so that only the raster itself is wrong.
    NativeBytes level;
    // Sides are rounded up to whole blocks: 4 x 4 needs 1 block, 4096 x 4 needs 1024, or 8192
    // bytes.
    for (int i = 0; i < ((h.uWidth + 3) / 4) * ((h.uHeight + 3) / 4); ++i) {
      const NativeBytes block = NativeDxt1Block();
      level.insert(level.end(), block.begin(), block.end());
    }
    // Both logs are emptied, so a message or device call from an earlier case cannot answer for
    // this one.
    log.Take();
    PlatNullDeviceLogClear();
    EXPECT_EQ(ReadNative(NativeChunk(h, {level})), nullptr) << c.pszWhat;
    EXPECT_TRUE(log.Saw("RwD3D8NativeTextureRead")) << c.pszWhat;
    EXPECT_LT(PlatNullDeviceLogFind("CreateTexture", 0), 0) << c.pszWhat;
    EXPECT_LT(PlatNullDeviceLogFind("CreateDepthStencilSurface", 0), 0) << c.pszWhat;
  }
  // The largest the device takes still reads.
  NativeHead sLargest;
  sLargest.uWidth = 2048;
  sLargest.uHeight = 4;
  NativeBytes level;
  // 2048 / 4 = 512 blocks across and one down. Together with the refused 4096 this places the
  // device's limit at 2048 or above, but below 4096.
  for (int i = 0; i < 512; ++i) {
    const NativeBytes block = NativeDxt1Block();
    level.insert(level.end(), block.begin(), block.end());
  }
  RwTexture* pLargest = ReadNative(NativeChunk(sLargest, {level}));
  EXPECT_NE(pLargest, nullptr);
  if (pLargest) RwTextureDestroy(pLargest);
}

}  // namespace
