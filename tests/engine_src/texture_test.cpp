// Textures and dictionaries on the null device: lookups, reference counts, names, the read
// callback and the files the default reader asks for, mip levels included.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "platform/device/device.h"
#include "tests/engine_driver/null_driver_fixture.h"
#include "tests/engine_plcore/engine_fixture.h"

namespace {

// Checks texture naming, lookup, reference counting and file reading on the null device. Image
// files are stood in for by StandInReader, which makes a uniform picture from the file name, so a
// texel's grey tells which file it came from. StandInReader and CountingReadCallBack log into one
// shared list, and the tests compare it to learn which names were asked for and in what order.
// SetUp lets a derived fixture change the device before Start, then resets the shared list,
// picture side and gamma.
std::vector<std::string> g_asTextureFilesRead;
RwInt32 g_iTextureImageSide = 16;

// A stand-in image format: every file is a square 32-bit picture of the chosen side, grey
// by the length of its name.
RwImage* StandInReader(const RwChar* pszName) {
  g_asTextureFilesRead.push_back(pszName);
  RwImage* pImage = RwImageCreate(g_iTextureImageSide, g_iTextureImageSide, 32);
  RwImageAllocatePixels(pImage);
  // "netm1.tex" has 9 characters and gives 90. Names past 25 characters would wrap around in the
  // byte.
  const RwUInt8 uGrey = static_cast<RwUInt8>(std::string(pszName).size() * 10);
  for (RwInt32 i = 0; i < g_iTextureImageSide * g_iTextureImageSide; ++i) {
    reinterpret_cast<RwRGBA*>(pImage->pPixels)[i] = {uGrey, uGrey, uGrey, 255};
  }
  return pImage;
}

// An empty file is enough: it has to exist to be found, and StandInReader never opens it. A failed
// ASSERT here leaves the helper but not the calling test.
void TouchTextureFile(const std::string& name) {
  FILE* pFile = std::fopen(name.c_str(), "wb");
  ASSERT_NE(pFile, nullptr);
  std::fclose(pFile);
}

// A texel of a level of a 32-bit raster, read back through a lock; *piWidth gets the
// level's width.
RwRGBA TextureTexel(RwRaster* pRaster, RwUInt8 uLevel, RwInt32 iIndex, RwInt32* piWidth = nullptr) {
  RwRGBA sTexel = {0, 0, 0, 0};
  const RwUInt8* pPixels = RwRasterLock(pRaster, uLevel, rwRASTERLOCKREAD);
  if (pPixels == nullptr) {
    ADD_FAILURE() << "level " << static_cast<int>(uLevel) << " not locked";
    return sTexel;
  }
  EXPECT_EQ(RwRasterGetDepth(pRaster), 32);
  const RwInt32 iWidth = RwRasterGetWidth(pRaster);
  // iIndex counts texels row by row: index 3 of a level 2 wide is row 1, column 1. The stride is
  // in bytes and may be larger than the row.
  const RwUInt8* pTexel = pPixels + (iIndex / iWidth) * RwRasterGetStride(pRaster) + (iIndex % iWidth) * 4;
  sTexel = {pTexel[2], pTexel[1], pTexel[0], pTexel[3]};  // stored B, G, R, A
  if (piWidth != nullptr) *piWidth = iWidth;
  RwRasterUnlock(pRaster);
  return sTexel;
}

class TextureTest : public NullDriverFixture {
 protected:
  virtual void ConfigureDevice() {}
  void SetUp() override {
    NullDriverFixture::SetUp();
    // Has to come before Start, so that the device starts with the changed capabilities.
    ConfigureDevice();
    ASSERT_TRUE(Start());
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

// Logs the name with a prefix that sets it apart from file reads, and finds nothing, so the read
// fails.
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
  // Drops earlier errors, so the next check sees the one from RwTextureSetName.
  TakeError();
  RwTextureSetName(pTexture, "a_name_that_is_longer_than_thirty_one_characters");
  EXPECT_TRUE(ErrorIs(TakeError(), 0, E_RW_STRINGTRUNCATION));
  EXPECT_EQ(std::string(RwTextureGetName(pTexture)).size(), 31u);
  // The limit itself: 31 characters and the terminator still fit, so no error is raised.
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
  // A shorter and a longer name must both miss: the whole name is compared, not a prefix.
  EXPECT_EQ(RwTexDictionaryFindNamedTexture(pDictionary, "stump"), nullptr);
  EXPECT_EQ(RwTexDictionaryFindNamedTexture(pDictionary, "stumps2"), nullptr);
  // The newest texture of a name wins.
  RwTexture* pNewer = Named("STUMPS");
  RwTexDictionaryAddTexture(pDictionary, pNewer);
  EXPECT_EQ(RwTexDictionaryFindNamedTexture(pDictionary, "stumps"), pNewer);
  // Gives back the reference that RwTextureRead added; the dictionary keeps the other.
  RwTextureDestroy(pTexture);
}

TEST_F(TextureTest, LookupsFollowTheCurrentDictionary) {
  RwTexDictionary* pOther = RwTexDictionaryCreate();
  RwTexDictionary* pEmpty = RwTexDictionaryCreate();
  RwTexture* pTexture = Named("pitch");
  RwTexDictionaryAddTexture(pOther, pTexture);
  RwTextureSetReadCallBack(CountingReadCallBack);

  // With no current dictionary the texture is still found in pOther, and the read callback is not
  // asked.
  RwTexDictionarySetCurrent(nullptr);
  EXPECT_EQ(RwTextureRead("PITCH", nullptr), pTexture);
  EXPECT_TRUE(g_asTextureFilesRead.empty());

  // Once an empty dictionary is current, the texture in pOther is no longer found and the callback
  // gets the name.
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

// A device that takes only sides that are powers of two.
class PowerOfTwoTextureTest : public TextureTest {
 protected:
  void ConfigureDevice() override { sConfig.asAdapters[0].sCaps.TextureCaps |= D3DPTEXTURECAPS_POW2; }
};

// The picture of side 24 has to be resampled to 16; being uniform, it keeps its grey.
TEST_F(PowerOfTwoTextureTest, APlainTextureIsReadResampledToTheDevicesSize) {
  g_iTextureImageSide = 24;  // the device takes 16
  TouchTextureFile("ball.tex");
  RwTexture* pTexture = RwTextureRead("ball", nullptr);
  ASSERT_NE(pTexture, nullptr);
  ASSERT_EQ(g_asTextureFilesRead.size(), 1u);
  EXPECT_EQ(g_asTextureFilesRead[0], "ball.tex");
  EXPECT_STREQ(RwTextureGetName(pTexture), "ball");
  EXPECT_EQ(RwTextureGetDictionary(pTexture), RwTexDictionaryGetCurrent());
  EXPECT_EQ(RwRasterGetWidth(RwTextureGetRaster(pTexture)), 16);
  EXPECT_EQ(RwRasterGetNumLevels(RwTextureGetRaster(pTexture)), 1);
  EXPECT_EQ(TextureTexel(RwTextureGetRaster(pTexture), 0, 0).red, 80);  // "ball.tex" is 8 characters: grey 80
  // A second read finds it in the dictionary.
  EXPECT_EQ(RwTextureRead("Ball", nullptr), pTexture);
  EXPECT_EQ(g_asTextureFilesRead.size(), 1u);
  RwTextureDestroy(pTexture);  // the second read's reference; the dictionary holds the first
}

TEST_F(TextureTest, MipLevelsAreReadFromTheirOwnFiles) {
  g_iTextureImageSide = 8;  // four levels: 8, 4, 2 and 1
  for (const char* pszName : {"net.tex", "netm1.tex", "netm2.tex", "netm3.tex", "mask.tex", "maskm1.tex",
                              "maskm2.tex", "maskm3.tex"}) {
    TouchTextureFile(pszName);
  }
  RwTextureSetMipmapping(TRUE);
  RwTexture* pTexture = RwTextureRead("net", "mask");
  ASSERT_NE(pTexture, nullptr);
  // Picture and mask are read in pairs, level by level.
  const std::vector<std::string> expected = {"net.tex",   "mask.tex",   "netm1.tex", "maskm1.tex",
                                             "netm2.tex", "maskm2.tex", "netm3.tex", "maskm3.tex"};
  EXPECT_EQ(g_asTextureFilesRead, expected);
  EXPECT_STREQ(RwTextureGetMaskName(pTexture), "mask");
  RwRaster* pRaster = RwTextureGetRaster(pTexture);
  ASSERT_EQ(RwRasterGetNumLevels(pRaster), 4);
  RwInt32 iWidth = 0;
  TextureTexel(pRaster, 3, 0, &iWidth);
  EXPECT_EQ(iWidth, 1);
  // StandInReader returns an 8 x 8 picture for this level too, which has to be scaled down to 4 x
  // 4; the grey of 90 shows the level came from its own file.
  EXPECT_EQ(TextureTexel(pRaster, 1, 0).green, 90);  // "netm1.tex"

  // A missing level fails the texture and leaves nothing behind.
  std::remove("netm2.tex");
  // Taken out of the dictionary first, or the next read would find "net" by name and open no
  // files.
  RwTexDictionaryRemoveTexture(pTexture);
  RwTextureDestroy(pTexture);
  EXPECT_EQ(PlatNullDeviceCountResources(D3DPOOL_MANAGED), 0u);
  EXPECT_EQ(RwTextureRead("net", nullptr), nullptr);
  EXPECT_EQ(PlatNullDeviceCountResources(D3DPOOL_MANAGED), 0u);
}

TEST_F(TextureTest, MipLevelNamesStopAtSixteen) {
  RwTextureCallBackMipmapName pfnName = RwTextureGetMipmapNameCallBack();
  ASSERT_NE(pfnName, nullptr);
  struct Case {
    RwUInt8 uLevel;
    const char* pszName;
    const char* pszMask;
  };
  // The suffix is m and one hex digit, so 10 gives a and 15 gives f. Level 0 and level 16, which
  // has no single digit, leave the names as they are.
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
  // An empty mask stays empty, so a texture without a mask does not ask for a file called m2.
  pfnName(szName, szEmpty, 2, 0);
  EXPECT_STREQ(szEmpty, "");
}

TEST_F(TextureTest, GeneratedLevelsAreResampledFromTheOneBefore) {
  RwRaster* pRaster = RwRasterCreate(8, 8, 32, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMATMIPMAP | rwRASTERFORMATAUTOMIPMAP);
  RwImage* pImage = RwImageCreate(8, 8, 32);
  RwImageAllocatePixels(pImage);
  // One colour all over survives the resampling, so green is still 100 at level 2.
  for (int i = 0; i < 64; ++i) reinterpret_cast<RwRGBA*>(pImage->pPixels)[i] = {200, 100, 50, 255};
  EXPECT_TRUE(RwTextureRasterGenerateMipmaps(pRaster, pImage));
  ASSERT_EQ(RwRasterGetNumLevels(pRaster), 4);
  RwInt32 iWidth = 0;
  EXPECT_EQ(TextureTexel(pRaster, 2, 3, &iWidth).green, 100);
  EXPECT_EQ(iWidth, 2);
  EXPECT_EQ(RwRasterGetFormat(pRaster) & rwRASTERFORMATAUTOMIPMAP, rwRASTERFORMATAUTOMIPMAP);
  RwImageDestroy(pImage);
  RwRasterDestroy(pRaster);
}

}  // namespace
