// The scene's texture dictionary loader: a dictionary chunk when the file has one, else the
// platform-independent dictionary, on the null device.

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/src/rwcore.h"
#include "lib/scene/scene.h"
#include "tests/engine_driver/null_driver_fixture.h"
#include "tests/engine_plcore/engine_fixture.h"
#include "tools/datagen/datagen.h"

namespace {

// A platform-independent dictionary of the covers canvas with its whole mip chain, as the
// demo data held it before the dictionary was written natively.
bool WritePICovers(const char* pszRelPath) {
  const std::vector<std::vector<uint8_t>> levels = DgMipChain(DgCoversCanvas(128), 128);
  std::vector<uint8_t> payload;
  DgChunkPut32(payload, 1);
  DgPITextureHeader(payload, "covers", "", static_cast<int>(levels.size()), 6 | (1 << 8));
  int iSize = 128;
  for (const std::vector<uint8_t>& level : levels) {
    DgChunkImage32(payload, iSize, iSize, level);
    iSize = iSize > 1 ? iSize / 2 : 1;
  }
  std::vector<uint8_t> file;
  DgChunkHeader(file, kDgChunkPITexDictionary, static_cast<uint32_t>(payload.size()));
  file.insert(file.end(), payload.begin(), payload.end());
  return DgWriteFile(".", pszRelPath, file.data(), file.size()) == 1;
}

class TexDictionaryLoadTest : public NullDriverFixture {
 protected:
  void SetUp() override {
    NullDriverFixture::SetUp();
    ASSERT_TRUE(Start());
  }
};

TEST_F(TexDictionaryLoadTest, NativeDictionaryFirstThenPlatformIndependent) {
  // A file with a native dictionary of one texture, "sightscreen".
  RwTexDictionary* pMade = RwTexDictionaryCreate();
  RwTexture* pTexture = RwTextureCreate(RwRasterCreate(1, 1, 32, rwRASTERTYPETEXTURE));
  RwTextureSetName(pTexture, "sightscreen");
  RwTexDictionaryAddTexture(pMade, pTexture);
  RwStream* pOut = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMWRITE, "native.txd");
  ASSERT_NE(pOut, nullptr);
  ASSERT_NE(RwTexDictionaryStreamWrite(pMade, pOut), nullptr);
  RwStreamClose(pOut, nullptr);
  RwTexDictionaryDestroy(pMade);

  RwTexDictionary* pNative = engineLoadTexDictionary("native.txd");
  ASSERT_NE(pNative, nullptr);
  EXPECT_NE(RwTexDictionaryFindNamedTexture(pNative, "sightscreen"), nullptr);
  RwTexDictionaryDestroy(pNative);

  ASSERT_TRUE(WritePICovers("Covers/pi.txd"));
  RwTexDictionary* pCovers = engineLoadTexDictionary("Covers\\pi.txd");
  ASSERT_NE(pCovers, nullptr);
  EXPECT_NE(RwTexDictionaryFindNamedTexture(pCovers, "covers"), nullptr);
  RwTexDictionaryDestroy(pCovers);

  EXPECT_EQ(engineLoadTexDictionary("Covers\\missing.txd"), nullptr);
  // A broken native dictionary (its texture of another platform) is not read as anything else.
  std::FILE* pFile = std::fopen("native.txd", "r+b");
  ASSERT_NE(pFile, nullptr);
  // The dictionary's header and struct, the texture's header and struct header.
  const long lPlatform = 12 + 16 + 12 + 12;
  ASSERT_EQ(std::fseek(pFile, lPlatform, SEEK_SET), 0);
  EXPECT_EQ(std::fgetc(pFile), 8);  // this driver's platform
  ASSERT_EQ(std::fseek(pFile, lPlatform, SEEK_SET), 0);
  EXPECT_EQ(std::fputc(9, pFile), 9);
  std::fclose(pFile);
  EXPECT_EQ(engineLoadTexDictionary("native.txd"), nullptr);
}

}  // namespace
