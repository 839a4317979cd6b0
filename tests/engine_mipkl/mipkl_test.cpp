// Mipmap K/L values: the default, copies, and the 0x110 sub-chunk through whole texture
// chunks written and read by the engine.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/plugin/mipkl/mipkl.h"
#include "tests/engine_plcore/engine_fixture.h"
#include "tests/engine_driver/null_driver_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using MipklBytes = std::vector<RwUInt8>;

// Every name gets a fresh 2 by 2 texture whatever the mask name is, so a texture chunk can be read
// without image files. The raster matters: a texture without one writes no 0x110 sub-chunk, and
// the tests that write a read texture back would find nothing.
RwTexture* MipklReader(const RwChar* pszName, const RwChar*) {
  RwTexture* pTexture = RwTextureCreate(RwRasterCreate(2, 2, 32, rwRASTERTYPETEXTURE));
  RwTextureSetName(pTexture, pszName);
  return pTexture;
}

// A texture chunk (header included) whose extension holds one 0x110 sub-chunk.
MipklBytes MipklTextureChunk(const MipklBytes& value) {
  // The payload is built first because the outer header has to carry its length.
  MipklBytes b;
  MipklBytes payload;
  PutHeader(payload, rwID_STRUCT, 4);
  PutWord(payload, 0x1106);
  // Each string fills eight bytes, padded with zeros: "grass" takes five and leaves three, the
  // empty name is eight zeros.
  for (const std::string name : {"grass", ""}) {
    PutHeader(payload, rwID_STRING, 8);
    for (size_t i = 0; i < 8; ++i) payload.push_back(static_cast<RwUInt8>(i < name.size() ? name[i] : 0));
  }
  // The extension's length counts the sub-chunk's own 12-byte header too, so a value of 4 bytes
  // gives 16.
  PutHeader(payload, rwID_EXTENSION, static_cast<RwUInt32>(12 + value.size()));
  PutHeader(payload, rwID_MIPMAPKLPLUGIN, static_cast<RwUInt32>(value.size()));
  payload.insert(payload.end(), value.begin(), value.end());
  PutHeader(b, rwID_TEXTURE, static_cast<RwUInt32>(payload.size()));
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

// The engine on the null device, with the plugin attached between its set-up and its opening.
class MipklTest : public NullDriverFixture {
 protected:
  // ASSERT_TRUE leaves SetUp at the first step that fails, so no later step runs on an engine that
  // did not get that far.
  void SetUp() override {
    NullDriverFixture::SetUp();
    PlatNullDeviceSetConfig(&sConfig);
    bInited = RwEngineInit(nullptr, 0, 0x180000);
    ASSERT_TRUE(bInited);
    ASSERT_TRUE(RpMipmapKLPluginAttach());
    RwEngineOpenParams sParams = {nullptr};
    bOpened = RwEngineOpen(&sParams);
    ASSERT_TRUE(bOpened);
    bStarted = RwEngineStart();
    ASSERT_TRUE(bStarted);
    RwTextureSetReadCallBack(MipklReader);
  }
  // The textures go before the base class tears down, while the engine they were made in is still
  // there.
  void TearDown() override {
    for (RwTexture* p : m_apTextures) RwTextureDestroy(p);
    NullDriverFixture::TearDown();
  }

  // The bytes are taken by value so that the stream has storage of its own until it is closed. A
  // null result means either that no texture chunk was found or that its read failed. A texture
  // that was read belongs to the fixture, which destroys it in TearDown.
  RwTexture* Read(MipklBytes bytes) {
    RwStream* pStream = OpenRead(bytes);
    RwTexture* p = RwStreamFindChunk(pStream, rwID_TEXTURE, nullptr, nullptr) ? RwTextureStreamRead(pStream) : nullptr;
    RwStreamClose(pStream, nullptr);
    if (p != nullptr) m_apTextures.push_back(p);
    return p;
  }
  static MipklBytes Write(const RwTexture* pTexture) {
    RwMemory sOut = {nullptr, 0};
    RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
    EXPECT_NE(RwTextureStreamWrite(pTexture, pOut), nullptr);
    // Closing the stream is what hands the written block to sOut, so start and length are used
    // only after it. The block is then the caller's to release with RwFree.
    RwStreamClose(pOut, &sOut);
    MipklBytes bytes(sOut.pStart, sOut.pStart + sOut.uLength);
    RwFree(sOut.pStart);
    return bytes;
  }
  // The payload of the 0x110 sub-chunk in a written texture chunk (empty when absent).
  static MipklBytes SubChunkIn(const MipklBytes& bytes) {
    for (size_t u = 0; u + 12 <= bytes.size(); u += 4) {
      RwUInt32 auHeader[3];
      std::memcpy(auHeader, bytes.data() + u, 12);
      // The id alone could also turn up as an ordinary payload word, so the third word must be the
      // library stamp and the stated length must fit in the bytes that remain.
      if (auHeader[0] == rwID_MIPMAPKLPLUGIN && auHeader[2] == RwLibraryStampMake(rwLIBRARYVERSION, rwLIBRARYBUILD) &&
          u + 12 + auHeader[1] <= bytes.size()) {
        return MipklBytes(bytes.begin() + static_cast<long>(u + 12), bytes.begin() + static_cast<long>(u + 12 + auHeader[1]));
      }
    }
    return {};
  }

  std::vector<RwTexture*> m_apTextures;
};

TEST_F(MipklTest, NewTextureCarriesTheDefaultThroughASaveAndLoad) {
  RwTexture* pTexture = RwTextureCreate(RwRasterCreate(4, 4, 32, rwRASTERTYPETEXTURE));
  ASSERT_NE(pTexture, nullptr);
  m_apTextures.push_back(pTexture);
  RwTextureSetName(pTexture, "pitch");
  EXPECT_EQ(RpMipmapKLTextureGetValue(pTexture), 0x0FC0);
  const MipklBytes bytes = Write(pTexture);
  // The value goes out as a four-byte little-endian word, so 0x0FC0 becomes C0 0F 00 00.
  EXPECT_EQ(SubChunkIn(bytes), (MipklBytes{0xC0, 0x0F, 0, 0}));
  const RwTexture* pRead = Read(bytes);
  ASSERT_NE(pRead, nullptr);
  EXPECT_EQ(RpMipmapKLTextureGetValue(pRead), 0x0FC0);
}

TEST_F(MipklTest, StoredValueKeepsItsLow16BitsAndGoesBackOut) {
  // These bytes are the word 0x00012345. The 1 above the low 16 bits is dropped on reading and so
  // comes back as zero when written.
  const RwTexture* pRead = Read(MipklTextureChunk({0x45, 0x23, 0x01, 0x00}));
  ASSERT_NE(pRead, nullptr);
  EXPECT_EQ(RpMipmapKLTextureGetValue(pRead), 0x2345);
  EXPECT_EQ(SubChunkIn(Write(pRead)), (MipklBytes{0x45, 0x23, 0, 0}));
}

TEST_F(MipklTest, SubChunkOfAnyOtherLengthFailsTheTextureRead) {
  // One length above four bytes, one below and none at all.
  for (const MipklBytes& value : {MipklBytes{1, 2, 3, 4, 5, 6}, MipklBytes{1, 2}, MipklBytes{}}) {
    LogCapture log;
    EXPECT_EQ(Read(MipklTextureChunk(value)), nullptr) << value.size();
    bool bNamed = false;
    for (const std::string& line : log.Take()) bNamed |= line.find("RpMipmapKLTextureStreamRead") != std::string::npos;
    EXPECT_TRUE(bNamed) << value.size();
    TakeError();
  }
}

TEST_F(MipklTest, TextureWithoutRasterWritesNoSubChunk) {
  RwTexture* pTexture = RwTextureCreate(nullptr);
  ASSERT_NE(pTexture, nullptr);
  m_apTextures.push_back(pTexture);
  // The size callback is called directly, with the plugin's offset in the texture and 2, the size
  // of the 16-bit value.
  EXPECT_EQ(RpMipmapKLTextureStreamGetSize(pTexture, RwTextureGetPluginOffset(rwID_MIPMAPKLPLUGIN), 2), 0);
}

}  // namespace
