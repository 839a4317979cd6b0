// Texture chunks, dictionary chunks of native textures and platform-independent
// dictionaries, on the null device.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "engine/tool/pitexd/pitexd.h"
#include "platform/device/device.h"
#include "tests/engine_driver/null_driver_fixture.h"
#include "tests/engine_plcore/engine_fixture.h"

namespace {

using Bytes = std::vector<RwUInt8>;

// Little-endian, as the chunks store their words: 0x00010304 becomes 04 03 01 00.
void Put32(Bytes& b, RwUInt32 v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<RwUInt8>(v >> (8 * i)));
}
// uLength counts the payload only, not these 12 bytes.
void PutTextureChunkHeader(Bytes& b, RwUInt32 uType, RwUInt32 uLength) {
  Put32(b, uType);
  Put32(b, uLength);
  Put32(b, RwLibraryStampMake(rwLIBRARYVERSION, rwLIBRARYBUILD));
}
// Pads with zeros to a multiple of four and keeps at least one terminator: "grass" takes 8 bytes,
// "mask" also 8, and an empty string 4.
void PutString(Bytes& b, const std::string& text) {
  const RwUInt32 uLength = static_cast<RwUInt32>((text.size() + 4) & ~size_t{3});
  PutTextureChunkHeader(b, rwID_STRING, uLength);
  for (RwUInt32 i = 0; i < uLength; ++i) b.push_back(i < text.size() ? static_cast<RwUInt8>(text[i]) : 0);
}

// A texture chunk's payload (after its 0x06 header).
Bytes TexturePayload(RwUInt32 uWord, const std::string& name, const std::string& mask) {
  Bytes b;
  // The outer header is left out because RwTextureStreamRead is called with the stream already
  // past it.
  PutTextureChunkHeader(b, rwID_STRUCT, 4);
  Put32(b, uWord);
  PutString(b, name);
  PutString(b, mask);
  PutTextureChunkHeader(b, rwID_EXTENSION, 0);
  return b;
}

// Starts at -1, neither TRUE nor FALSE, so an EXPECT_FALSE on a field also fails when the reader
// never ran.
struct MipFlagsSeen {
  RwBool bMipmapping = -1;
  RwBool bAuto = -1;
};
MipFlagsSeen g_sMipFlagsSeen;

// Takes the place of file reading: it notes the mip flags in force at the moment of the call, then
// returns a small texture under the requested name, so a read succeeds without files.
RwTexture* FlagRecordingReader(const RwChar* pszName, const RwChar*) {
  g_sMipFlagsSeen = {RwTextureGetMipmapping(), RwTextureGetAutoMipmapping()};
  RwTexture* pTexture = RwTextureCreate(RwRasterCreate(2, 2, 32, rwRASTERTYPETEXTURE));
  RwTextureSetName(pTexture, pszName);
  return pTexture;
}

// Starts the engine for each test, with the recording reader installed and the flags seen by an
// earlier test cleared.
class TextureStreamTest : public NullDriverFixture {
 protected:
  void SetUp() override {
    NullDriverFixture::SetUp();
    ASSERT_TRUE(Start());
    RwTextureSetReadCallBack(FlagRecordingReader);
    g_sMipFlagsSeen = {};
  }

  // The stream is opened on the caller's bytes and the one m_sMemory, so keep the vector unchanged
  // until the stream is closed, and close it before the next Open.
  RwStream* Open(Bytes& bytes) {
    m_sMemory = {bytes.data(), static_cast<RwUInt32>(bytes.size())};
    return RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &m_sMemory);
  }
  RwMemory m_sMemory;
};

// Returning p keeps the walk going; a null return would end it at the first dictionary.
int CountDictionaries() {
  int iCount = 0;
  RwTexDictionaryForAllTexDictionaries(
      [](RwTexDictionary* p, void* pData) {
        ++*static_cast<int*>(pData);
        return p;
      },
      &iCount);
  return iCount;
}

// The word 0x00010304 splits into filter 4, U addressing 3, V addressing 0, which takes U's value,
// and bit 16, which rules out automatic levels. The reader must therefore see mipmapping on and
// automatic levels off, although both are off before and after.
TEST_F(TextureStreamTest, MipFlagsHoldOnlyDuringTheRead) {
  RwTextureSetMipmappingAndAutoMipmapping(FALSE);
  Bytes bytes = TexturePayload(0x00010304, "grass", "");
  RwStream* pStream = Open(bytes);
  RwTexture* pTexture = RwTextureStreamRead(pStream);
  RwStreamClose(pStream, nullptr);
  ASSERT_NE(pTexture, nullptr);
  EXPECT_TRUE(g_sMipFlagsSeen.bMipmapping);
  EXPECT_FALSE(g_sMipFlagsSeen.bAuto);
  EXPECT_FALSE(RwTextureGetMipmapping());
  EXPECT_FALSE(RwTextureGetAutoMipmapping());
  EXPECT_EQ(RwTextureGetFilterMode(pTexture), rwFILTERMIPLINEAR);
  EXPECT_EQ(RwTextureGetAddressingU(pTexture), rwTEXTUREADDRESSCLAMP);
  EXPECT_EQ(RwTextureGetAddressingV(pTexture), rwTEXTUREADDRESSCLAMP);

  // Flags on before the read are on again after it; a mip filter without bit 16 reads
  // with automatic levels.
  RwTextureSetMipmappingAndAutoMipmapping(TRUE);
  Bytes automatic = TexturePayload(0x0206, "sky", "");
  RwStream* pAuto = Open(automatic);
  RwTexture* pSky = RwTextureStreamRead(pAuto);
  RwStreamClose(pAuto, nullptr);
  ASSERT_NE(pSky, nullptr);
  // The first read left FALSE here, so TRUE has to come from the second one.
  EXPECT_TRUE(g_sMipFlagsSeen.bAuto);
  EXPECT_EQ(RwTextureGetAddressingV(pSky), rwTEXTUREADDRESSMIRROR);  // V nibble 0 takes U
  EXPECT_TRUE(RwTextureGetMipmapping());
  EXPECT_TRUE(RwTextureGetAutoMipmapping());
}

// The chunk's 0x3304 must not reach a texture that is already loaded: the lookup ignores case,
// returns pOwn with one more reference, and its filter word stays at the default 0x1101.
TEST_F(TextureStreamTest, ATextureInTheDictionaryKeepsItsOwnFilter) {
  RwTexture* pOwn = RwTextureCreate(nullptr);
  RwTextureSetName(pOwn, "Crease");
  RwTexDictionaryAddTexture(RwTexDictionaryGetCurrent(), pOwn);
  Bytes bytes = TexturePayload(0x3304, "crease", "");
  RwStream* pStream = Open(bytes);
  EXPECT_EQ(RwTextureStreamRead(pStream), pOwn);
  RwStreamClose(pStream, nullptr);
  EXPECT_EQ(pOwn->iRefCount, 2);
  EXPECT_EQ(pOwn->uFilterAddressing, 0x1101u);
}

// The marker header reads back as type 0x77 only if the reader has consumed the mask and extension
// chunks as well, even though no texture was made.
TEST_F(TextureStreamTest, AFailedTextureLeavesTheStreamAfterItsChunk) {
  for (const std::string& name : {std::string(200, 'x'), std::string("missing")}) {
    RwTextureSetReadCallBack([](const RwChar*, const RwChar*) -> RwTexture* { return nullptr; });
    Bytes bytes = TexturePayload(0x1101, name, "mask");
    PutTextureChunkHeader(bytes, 0x77, 0);  // what follows the texture chunk
    RwStream* pStream = Open(bytes);
    EXPECT_EQ(RwTextureStreamRead(pStream), nullptr) << name.size();
    RwUInt32 uType = 0;
    ASSERT_TRUE(RwStreamReadChunkHeader(pStream, &uType, nullptr, nullptr, nullptr));
    EXPECT_EQ(uType, 0x77u);
    RwStreamClose(pStream, nullptr);
    TakeError();
  }
}

TEST_F(TextureStreamTest, TextureChunkRoundTrip) {
  RwTexture* pTexture = RwTextureCreate(RwRasterCreate(2, 2, 32, rwRASTERTYPETEXTURE));
  RwTextureSetName(pTexture, "boundary");
  RwTextureSetMaskName(pTexture, "rope");
  RwTextureSetFilterMode(pTexture, rwFILTERLINEARMIPLINEAR);
  // The stream allocates the block itself; closing with &sOut hands it over, so the test copies it
  // and then frees it with RwFree.
  RwMemory sOut = {nullptr, 0};
  RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
  ASSERT_NE(RwTextureStreamWrite(pTexture, pOut), nullptr);
  RwStreamClose(pOut, &sOut);
  Bytes bytes(sOut.pStart, sOut.pStart + sOut.uLength);
  RwFree(sOut.pStart);
  // RwTextureStreamGetSize leaves out the chunk's own 12-byte header.
  EXPECT_EQ(bytes.size(), 12 + RwTextureStreamGetSize(pTexture));
  RwUInt32 uWord = 0;
  // Byte 24 is the struct's word, after the texture header and the struct header of 12 bytes each.
  std::memcpy(&uWord, bytes.data() + 24, 4);
  EXPECT_EQ(uWord, 0x00011106u);  // a raster made without automatic levels

  RwTextureChunkInfo sInfo;
  RwInt32 iBytes = 0;
  RwStream* pInfo = Open(bytes);
  RwUInt32 uLength = 0;
  ASSERT_TRUE(RwStreamFindChunk(pInfo, rwID_TEXTURE, &uLength, nullptr));
  ASSERT_NE(RwTextureChunkInfoRead(pInfo, &sInfo, &iBytes), nullptr);
  RwStreamClose(pInfo, nullptr);
  EXPECT_EQ(sInfo.iFilterMode, rwFILTERLINEARMIPLINEAR);
  EXPECT_EQ(sInfo.iAddressingV, rwTEXTUREADDRESSWRAP);
  EXPECT_EQ(iBytes, 16);
  RwTextureDestroy(pTexture);
}

// Reads a little-endian word at uAt, the reverse of Put32; four bytes must be there.
RwUInt32 TextureChunkWord(const Bytes& b, size_t uAt) {
  return static_cast<RwUInt32>(b[uAt]) | static_cast<RwUInt32>(b[uAt + 1]) << 8 |
         static_cast<RwUInt32>(b[uAt + 2]) << 16 | static_cast<RwUInt32>(b[uAt + 3]) << 24;
}

// Gives native texture iIndex of a written dictionary chunk a platform no driver has.
bool BreakNativeTexture(Bytes& b, int iIndex) {
  size_t uAt = 12;                  // the dictionary's header
  uAt += 12 + TextureChunkWord(b, uAt + 4);  // its struct
  // 28 bytes reach through the native header, its struct header and the platform word, so the
  // reads in the loop stay inside the buffer.
  for (int i = 0; uAt + 28 <= b.size(); ++i) {
    if (TextureChunkWord(b, uAt) != rwID_TEXTURENATIVE) return false;
    if (i == iIndex) {
      if (TextureChunkWord(b, uAt + 24) != 8) return false;  // the struct's first word: the platform
      b[uAt + 24] = 9;
      return true;
    }
    uAt += 12 + TextureChunkWord(b, uAt + 4);
  }
  return false;
}

TEST_F(TextureStreamTest, DictionaryChunkRoundTripAndAFailingTexture) {
  RwTexDictionary* pDictionary = RwTexDictionaryCreate();
  for (const char* pszName : {"sky", "grass", "wall"}) {
    RwTexture* pTexture = RwTextureCreate(RwRasterCreate(1, 1, 32, rwRASTERTYPETEXTURE));
    RwTextureSetName(pTexture, pszName);
    RwTexDictionaryAddTexture(pDictionary, pTexture);
  }
  RwMemory sOut = {nullptr, 0};
  RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
  ASSERT_NE(RwTexDictionaryStreamWrite(pDictionary, pOut), nullptr);
  RwStreamClose(pOut, &sOut);
  Bytes bytes(sOut.pStart, sOut.pStart + sOut.uLength);
  RwFree(sOut.pStart);
  EXPECT_EQ(bytes.size(), 12 + RwTexDictionaryStreamGetSize(pDictionary));
  RwTexDictionaryDestroy(pDictionary);

  // Taken after the written dictionary is destroyed, so it is the level each later read has to
  // return to.
  const int iDictionaries = CountDictionaries();
  RwStream* pIn = Open(bytes);
  ASSERT_TRUE(RwStreamFindChunk(pIn, rwID_TEXDICTIONARY, nullptr, nullptr));
  RwTexDictionary* pRead = RwTexDictionaryStreamRead(pIn);
  RwStreamClose(pIn, nullptr);
  ASSERT_NE(pRead, nullptr);
  EXPECT_NE(RwTexDictionaryFindNamedTexture(pRead, "GRASS"), nullptr);
  EXPECT_NE(RwTexDictionaryFindNamedTexture(pRead, "wall"), nullptr);
  RwTexDictionaryDestroy(pRead);

  // The second native texture fails (its platform is not this driver's): no dictionary and
  // no texture are left.
  EXPECT_EQ(PlatNullDeviceCountResources(D3DPOOL_MANAGED), 0u);
  Bytes broken = bytes;
  // Index 1 lets one texture load before the failure, so there is something to clean up.
  ASSERT_TRUE(BreakNativeTexture(broken, 1));
  RwStream* pFail = Open(broken);
  ASSERT_TRUE(RwStreamFindChunk(pFail, rwID_TEXDICTIONARY, nullptr, nullptr));
  EXPECT_EQ(RwTexDictionaryStreamRead(pFail), nullptr);
  RwStreamClose(pFail, nullptr);
  EXPECT_EQ(CountDictionaries(), iDictionaries);
  EXPECT_EQ(PlatNullDeviceCountResources(D3DPOOL_MANAGED), 0u);

  // A count the chunk cannot hold fails before a dictionary is made.
  Bytes huge;
  // The struct promises 1000 textures and the stream ends right after it.
  PutTextureChunkHeader(huge, rwID_STRUCT, 4);
  Put32(huge, 1000);
  RwStream* pHuge = Open(huge);
  EXPECT_EQ(RwTexDictionaryStreamRead(pHuge), nullptr);
  RwStreamClose(pHuge, nullptr);
  EXPECT_EQ(CountDictionaries(), iDictionaries);
  TakeError();
}

// An image chunk of a uniform 32-bit picture.
void PutImage(Bytes& b, RwInt32 iSide, RwUInt8 uGrey) {
  // 28 is the struct header of 12 plus its 16 bytes; a 4 x 4 image gives 28 + 64 = 92.
  PutTextureChunkHeader(b, rwID_IMAGE, 28 + 4 * iSide * iSide);
  PutTextureChunkHeader(b, rwID_STRUCT, 16);
  Put32(b, static_cast<RwUInt32>(iSide));
  Put32(b, static_cast<RwUInt32>(iSide));
  Put32(b, 32);
  Put32(b, static_cast<RwUInt32>(4 * iSide));
  for (RwInt32 i = 0; i < iSide * iSide; ++i) {
    b.insert(b.end(), {uGrey, uGrey, uGrey, 255});
  }
}

// Makes 72 bytes: a 64-byte name area, the level count and the filter word. At most 31 characters
// are copied, so the first 32 bytes end in a zero and the other 32 stay zero.
void PutPIHeader(Bytes& b, const char* pszName, RwInt32 iLevels, RwUInt32 uFilterAddressing) {
  RwChar szName[64] = {};
  std::strncpy(szName, pszName, 31);
  b.insert(b.end(), szName, szName + 64);
  Put32(b, static_cast<RwUInt32>(iLevels));
  Put32(b, uFilterAddressing);
}

// Of three entries just the middle one is usable. The first claims 20 levels and brings no images,
// so the reader must go on right after its header for "covers" to be found; the last offers an
// empty struct where an image belongs.
TEST_F(TextureStreamTest, PlatformIndependentDictionarySkipsBadTextures) {
  RwImageSetGamma(1.0f);
  Bytes bytes;
  Put32(bytes, 3);
  PutPIHeader(bytes, "too_many_levels", 20, 0x0106);
  PutPIHeader(bytes, "covers", 3, 0x0306);  // 4 x 4: the device's chain has three levels
  PutImage(bytes, 4, 40);
  PutImage(bytes, 2, 80);
  PutImage(bytes, 1, 120);
  PutPIHeader(bytes, "no_images", 1, 0x0101);
  PutTextureChunkHeader(bytes, rwID_STRUCT, 0);
  RwStream* pStream = Open(bytes);
  RwTexDictionary* pDictionary = RtPITexDictionaryStreamRead(pStream);
  RwStreamClose(pStream, nullptr);
  ASSERT_NE(pDictionary, nullptr);
  RwTexture* pCovers = RwTexDictionaryFindNamedTexture(pDictionary, "covers");
  ASSERT_NE(pCovers, nullptr);
  EXPECT_EQ(RwTexDictionaryFindNamedTexture(pDictionary, "no_images"), nullptr);
  EXPECT_EQ(RwTextureGetFilterMode(pCovers), rwFILTERLINEARMIPLINEAR);
  EXPECT_EQ(RwTextureGetAddressingV(pCovers), rwTEXTUREADDRESSCLAMP);
  RwRaster* pRaster = RwTextureGetRaster(pCovers);
  ASSERT_EQ(RwRasterGetNumLevels(pRaster), 3);
  for (RwUInt8 uLevel = 0; uLevel < 3; ++uLevel) {
    const RwUInt8* pPixels = RwRasterLock(pRaster, uLevel, rwRASTERLOCKREAD);
    ASSERT_NE(pPixels, nullptr) << static_cast<int>(uLevel);
    EXPECT_EQ(RwRasterGetWidth(pRaster), 4 >> uLevel);
    // The last texel of the level, stored B, G, R, A: the level's own grey.
    const RwInt32 iLast = RwRasterGetWidth(pRaster) - 1;
    // At level 1 iLast is 1, which gives one stride plus 4 bytes. The greys 40, 80 and 120 show
    // that each level was filled from its own image.
    const RwUInt8* pTexel = pPixels + iLast * RwRasterGetStride(pRaster) + iLast * RwRasterGetDepth(pRaster) / 8;
    EXPECT_EQ(pTexel[0], 40 * (uLevel + 1)) << static_cast<int>(uLevel);
    RwRasterUnlock(pRaster);
  }
  RwTexDictionaryDestroy(pDictionary);
}

}  // namespace
