// Textures and dictionaries over the recording stand-in device: lookups, reference counts,
// names, the read callback and the files the default reader asks for, mip levels included.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "tests/engine_plcore/engine_fixture.h"
#include "tests/engine_src/standin_device.h"

namespace {

std::vector<std::string> g_asTextureFilesRead;
RwInt32 g_iTextureImageSide = 16;

// A stand-in image format: every file is a square 32-bit picture of the chosen side, grey
// by the length of its name.
RwImage* StandInReader(const RwChar* pszName) {
  g_asTextureFilesRead.push_back(pszName);
  RwImage* pImage = RwImageCreate(g_iTextureImageSide, g_iTextureImageSide, 32);
  RwImageAllocatePixels(pImage);
  const RwUInt8 uGrey = static_cast<RwUInt8>(std::string(pszName).size() * 10);
  for (RwInt32 i = 0; i < g_iTextureImageSide * g_iTextureImageSide; ++i) {
    reinterpret_cast<RwRGBA*>(pImage->pPixels)[i] = {uGrey, uGrey, uGrey, 255};
  }
  return pImage;
}

void TouchTextureFile(const std::string& name) {
  FILE* pFile = std::fopen(name.c_str(), "wb");
  ASSERT_NE(pFile, nullptr);
  std::fclose(pFile);
}

class TextureTest : public StartedEngine {
 protected:
  void SetUp() override {
    StartedEngine::SetUp();
    standin_device::Install();
    g_asTextureFilesRead.clear();
    g_iTextureImageSide = 16;
    RwImageSetGamma(1.0f);  // pixels pass the gamma tables unchanged
    ASSERT_TRUE(RwImageRegisterImageFormat("tex", StandInReader, nullptr));
  }

  RwTexture* Named(const char* pszName) {
    RwTexture* pTexture = RwTextureCreate(RwRasterCreate(4, 4, 32, rwRASTERTYPETEXTURE));
    RwTextureSetName(pTexture, pszName);
    return pTexture;
  }
};

RwTexture* CountingReadCallBack(const RwChar* pszName, const RwChar*) {
  g_asTextureFilesRead.push_back(std::string("callback:") + pszName);
  return nullptr;
}

TEST_F(TextureTest, ANewTextureHasItsDefaults) {
  RwTexture* pTexture = RwTextureCreate(nullptr);
  ASSERT_NE(pTexture, nullptr);
  EXPECT_EQ(pTexture->iRefCount, 1);
  EXPECT_EQ(pTexture->uFilterAddressing, 0x1101u);
  EXPECT_STREQ(RwTextureGetName(pTexture), "");
  EXPECT_EQ(RwTextureGetDictionary(pTexture), nullptr);
  TakeError();
  RwTextureSetName(pTexture, "a_name_that_is_longer_than_thirty_one_characters");
  EXPECT_TRUE(ErrorIs(TakeError(), 0, E_RW_STRINGTRUNCATION));
  EXPECT_EQ(std::string(RwTextureGetName(pTexture)).size(), 31u);
  RwTextureSetName(pTexture, "exactly_thirty_one_characters__");
  EXPECT_TRUE(ErrorIs(TakeError(), 0, E_RW_NOERROR));
  RwTextureDestroy(pTexture);
}

TEST_F(TextureTest, ANameDifferingInCaseFindsTheTextureAndCountsIt) {
  RwTexDictionary* pDictionary = RwTexDictionaryGetCurrent();
  ASSERT_NE(pDictionary, nullptr);  // the default dictionary, made at start
  RwTexture* pTexture = Named("Stumps");
  RwTexDictionaryAddTexture(pDictionary, pTexture);
  EXPECT_EQ(RwTextureRead("sTUMPS", "anything"), pTexture);
  EXPECT_EQ(pTexture->iRefCount, 2);
  EXPECT_EQ(RwTexDictionaryFindNamedTexture(pDictionary, "stump"), nullptr);
  EXPECT_EQ(RwTexDictionaryFindNamedTexture(pDictionary, "stumps2"), nullptr);
  // The newest texture of a name wins.
  RwTexture* pNewer = Named("STUMPS");
  RwTexDictionaryAddTexture(pDictionary, pNewer);
  EXPECT_EQ(RwTexDictionaryFindNamedTexture(pDictionary, "stumps"), pNewer);
  RwTextureDestroy(pTexture);
}

TEST_F(TextureTest, LookupsFollowTheCurrentDictionary) {
  RwTexDictionary* pOther = RwTexDictionaryCreate();
  RwTexDictionary* pEmpty = RwTexDictionaryCreate();
  RwTexture* pTexture = Named("pitch");
  RwTexDictionaryAddTexture(pOther, pTexture);
  RwTextureSetReadCallBack(CountingReadCallBack);

  RwTexDictionarySetCurrent(nullptr);
  EXPECT_EQ(RwTextureRead("PITCH", nullptr), pTexture);
  EXPECT_TRUE(g_asTextureFilesRead.empty());

  RwTexDictionarySetCurrent(pEmpty);
  TakeError();
  EXPECT_EQ(RwTextureRead("pitch", nullptr), nullptr);
  ASSERT_EQ(g_asTextureFilesRead.size(), 1u);
  EXPECT_EQ(g_asTextureFilesRead[0], "callback:pitch");
  EXPECT_TRUE(ErrorIs(TakeError(), rwID_COREPLUGIN, 0x16));

  // A dictionary destroyed while a material still holds its texture leaves it alive.
  EXPECT_TRUE(RwTexDictionaryDestroy(pOther));
  EXPECT_EQ(pTexture->iRefCount, 1);
  EXPECT_EQ(RwTextureGetDictionary(pTexture), nullptr);
  EXPECT_STREQ(RwTextureGetName(pTexture), "pitch");
  RwTextureDestroy(pTexture);
  RwTexDictionaryDestroy(pEmpty);
  EXPECT_EQ(RwTexDictionaryGetCurrent(), nullptr);
}

TEST_F(TextureTest, APlainTextureIsReadResampledToTheDevicesSize) {
  standin_device::Get().bPowerOfTwo = true;
  g_iTextureImageSide = 24;  // the device takes 16
  TouchTextureFile("ball.tex");
  RwTexture* pTexture = RwTextureRead("ball", nullptr);
  ASSERT_NE(pTexture, nullptr);
  ASSERT_EQ(g_asTextureFilesRead.size(), 1u);
  EXPECT_EQ(g_asTextureFilesRead[0], "ball.tex");
  EXPECT_STREQ(RwTextureGetName(pTexture), "ball");
  EXPECT_EQ(RwTextureGetDictionary(pTexture), RwTexDictionaryGetCurrent());
  EXPECT_EQ(RwRasterGetWidth(RwTextureGetRaster(pTexture)), 16);
  const auto& levels = standin_device::Get().rasters[RwTextureGetRaster(pTexture)];
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].pixels[0].red, 80);  // "ball.tex" is 8 characters: grey 80
  // A second read finds it in the dictionary.
  EXPECT_EQ(RwTextureRead("Ball", nullptr), pTexture);
  EXPECT_EQ(g_asTextureFilesRead.size(), 1u);
}

TEST_F(TextureTest, MipLevelsAreReadFromTheirOwnFiles) {
  standin_device::Get().iMipLevels = 4;
  for (const char* pszName : {"net.tex", "netm1.tex", "netm2.tex", "netm3.tex", "mask.tex", "maskm1.tex",
                              "maskm2.tex", "maskm3.tex"}) {
    TouchTextureFile(pszName);
  }
  RwTextureSetMipmapping(TRUE);
  RwTexture* pTexture = RwTextureRead("net", "mask");
  ASSERT_NE(pTexture, nullptr);
  const std::vector<std::string> expected = {"net.tex",   "mask.tex",   "netm1.tex", "maskm1.tex",
                                             "netm2.tex", "maskm2.tex", "netm3.tex", "maskm3.tex"};
  EXPECT_EQ(g_asTextureFilesRead, expected);
  EXPECT_STREQ(RwTextureGetMaskName(pTexture), "mask");
  const auto& levels = standin_device::Get().rasters[RwTextureGetRaster(pTexture)];
  ASSERT_EQ(levels.size(), 4u);
  EXPECT_EQ(levels[3].iWidth, 2);
  EXPECT_EQ(levels[1].pixels[0].green, 90);  // "netm1.tex"

  // A missing level fails the texture and leaves nothing behind.
  std::remove("netm2.tex");
  RwTexDictionaryRemoveTexture(pTexture);
  RwTextureDestroy(pTexture);
  const size_t uRasters = standin_device::Get().rasters.size();
  EXPECT_EQ(RwTextureRead("net", nullptr), nullptr);
  EXPECT_EQ(standin_device::Get().rasters.size(), uRasters);
}

TEST_F(TextureTest, MipLevelNamesStopAtSixteen) {
  RwTextureCallBackMipmapName pfnName = RwTextureGetMipmapNameCallBack();
  ASSERT_NE(pfnName, nullptr);
  struct Case {
    RwUInt8 uLevel;
    const char* pszName;
    const char* pszMask;
  };
  const Case aCases[] = {{0, "n", "k"}, {1, "nm1", "km1"}, {10, "nma", "kma"}, {15, "nmf", "kmf"}, {16, "n", "k"}};
  for (const Case& c : aCases) {
    RwChar szName[256] = "n";
    RwChar szMask[256] = "k";
    pfnName(szName, szMask, c.uLevel, 0);
    EXPECT_STREQ(szName, c.pszName) << static_cast<int>(c.uLevel);
    EXPECT_STREQ(szMask, c.pszMask) << static_cast<int>(c.uLevel);
  }
  RwChar szName[256] = "n";
  RwChar szEmpty[256] = "";
  pfnName(szName, szEmpty, 2, 0);
  EXPECT_STREQ(szEmpty, "");
}

TEST_F(TextureTest, GeneratedLevelsAreResampledFromTheOneBefore) {
  standin_device::Get().iMipLevels = 3;
  RwRaster* pRaster = RwRasterCreate(8, 8, 32, rwRASTERTYPETEXTURE | rwRASTERFORMATMIPMAP | rwRASTERFORMATAUTOMIPMAP);
  RwImage* pImage = RwImageCreate(8, 8, 32);
  RwImageAllocatePixels(pImage);
  for (int i = 0; i < 64; ++i) reinterpret_cast<RwRGBA*>(pImage->pPixels)[i] = {200, 100, 50, 255};
  EXPECT_TRUE(RwTextureRasterGenerateMipmaps(pRaster, pImage));
  const auto& levels = standin_device::Get().rasters[pRaster];
  EXPECT_EQ(levels[2].iWidth, 2);
  EXPECT_EQ(levels[2].pixels[3].green, 100);
  EXPECT_EQ(RwRasterGetFormat(pRaster) & rwRASTERFORMATAUTOMIPMAP, rwRASTERFORMATAUTOMIPMAP);
  RwImageDestroy(pImage);
  RwRasterDestroy(pRaster);
}

}  // namespace
