// Rasters over a recording stand-in of the device's standard functions: the arguments the
// core passes, sub-raster offsets, the context stack, levels, clears and the image bridge.

#include <gtest/gtest.h>

#include "engine/src/rwcore.h"
#include "tests/engine_plcore/engine_fixture.h"
#include "tests/engine_src/standin_device.h"

namespace {

class RasterTest : public StartedEngine {
 protected:
  void SetUp() override {
    StartedEngine::SetUp();
    standin_device::Install();
  }
};

TEST_F(RasterTest, SubRastersAccumulateOffsetsAndPointAtTheTopRaster) {
  RwRaster* pTop = RwRasterCreate(64, 64, 32, rwRASTERTYPENORMAL);
  RwRaster* pMiddle = RwRasterCreate(0, 0, 0, 0);
  RwRaster* pInner = RwRasterCreate(0, 0, 0, rwRASTERDONTALLOCATE);
  ASSERT_TRUE(pTop && pMiddle && pInner);
  EXPECT_EQ(RwRasterGetParent(pTop), pTop);
  EXPECT_EQ(pMiddle->uFlags & rwRASTERDONTALLOCATE, rwRASTERDONTALLOCATE);
  const RwRect sOuter = {10, 20, 30, 30};
  const RwRect sInnerRect = {2, 3, 4, 5};
  ASSERT_EQ(RwRasterSubRaster(pMiddle, pTop, &sOuter), pMiddle);
  ASSERT_EQ(RwRasterSubRaster(pInner, pMiddle, &sInnerRect), pInner);
  RwInt16 iX = 0, iY = 0;
  RwRasterGetOffset(pInner, &iX, &iY);
  EXPECT_EQ(iX, 12);
  EXPECT_EQ(iY, 23);
  EXPECT_EQ(RwRasterGetWidth(pInner), 4);
  EXPECT_EQ(RwRasterGetHeight(pInner), 5);
  EXPECT_EQ(RwRasterGetParent(pInner), pTop);

  // A raster with pixels of its own cannot become a sub-raster.
  RwRaster* pOwner = RwRasterCreate(8, 8, 32, rwRASTERTYPENORMAL);
  EXPECT_EQ(RwRasterSubRaster(pOwner, pTop, &sOuter), nullptr);
  for (RwRaster* p : {pInner, pMiddle, pOwner, pTop}) EXPECT_TRUE(RwRasterDestroy(p));
  EXPECT_EQ(standin_device::CountCalls(rwSTANDARD_RASTERDESTROY), 4);
}

TEST_F(RasterTest, CreationPassesTheFlagsAndAFailedDeviceLeavesNothing) {
  const RwInt32 iFlags = rwRASTERTYPETEXTURE | rwRASTERFORMAT565 | rwRASTERFORMATMIPMAP;
  RwRaster* pRaster = RwRasterCreate(16, 8, 16, iFlags);
  ASSERT_NE(pRaster, nullptr);
  const standin_device::Call& sCall = standin_device::Get().calls.back();
  EXPECT_EQ(sCall.iSlot, rwSTANDARD_RASTERCREATE);
  EXPECT_EQ(sCall.pOut, nullptr);
  EXPECT_EQ(sCall.pInOut, pRaster);
  EXPECT_EQ(sCall.iNumber, iFlags);
  EXPECT_EQ(RwRasterGetType(pRaster), rwRASTERTYPETEXTURE);
  EXPECT_EQ(RwRasterGetFormat(pRaster), rwRASTERFORMAT565 | rwRASTERFORMATMIPMAP);
  RwRasterDestroy(pRaster);

  standin_device::Get().iFailSlot = rwSTANDARD_RASTERCREATE;
  EXPECT_EQ(RwRasterCreate(16, 8, 16, iFlags), nullptr);
  EXPECT_EQ(standin_device::CountCalls(rwSTANDARD_RASTERDESTROY), 1);  // only the first
}

TEST_F(RasterTest, LevelsAndLocks) {
  standin_device::Get().iMipLevels = 4;
  RwRaster* pPlain = RwRasterCreate(16, 16, 32, rwRASTERTYPETEXTURE);
  RwRaster* pMipped = RwRasterCreate(16, 16, 32, rwRASTERTYPETEXTURE | rwRASTERFORMATMIPMAP);
  EXPECT_EQ(RwRasterGetNumLevels(pPlain), 1);  // whatever the device says
  EXPECT_EQ(RwRasterGetNumLevels(pMipped), 4);
  ASSERT_NE(RwRasterLock(pMipped, 2, rwRASTERLOCKWRITELEVEL), nullptr);
  EXPECT_EQ(standin_device::Get().calls.back().iNumber, rwRASTERLOCKWRITELEVEL | (2 << 8));
  EXPECT_EQ(RwRasterGetWidth(pMipped), 4);
  RwRasterUnlock(pMipped);
  pMipped->uPrivateFlags |= rwRASTERPALETTELOCKED | rwRASTERGAMMACORRECTED;
  RwRasterUnlockPalette(pMipped);
  EXPECT_EQ(pMipped->uPrivateFlags, rwRASTERGAMMACORRECTED);
  standin_device::Get().iFailSlot = rwSTANDARD_RASTERGETMIPLEVELS;
  EXPECT_EQ(RwRasterGetNumLevels(pMipped), -1);
  RwRasterDestroy(pPlain);
  RwRasterDestroy(pMipped);
}

TEST_F(RasterTest, TheContextStackHoldsNinePushes) {
  TakeError();
  EXPECT_FALSE(RwRasterClear(0));
  EXPECT_TRUE(ErrorIs(TakeError(), rwID_COREPLUGIN, 0x15));
  EXPECT_EQ(standin_device::CountCalls(rwSTANDARD_RASTERCLEAR), 0);
  RwRaster* pBase = RwRasterGetCurrentContext();
  EXPECT_EQ(RwRasterPopContext(), nullptr);  // nothing to pop
  EXPECT_EQ(RwRasterGetCurrentContext(), pBase);

  RwRaster* apRasters[10];
  for (RwRaster*& p : apRasters) p = RwRasterCreate(4, 4, 32, rwRASTERTYPECAMERA);
  for (int i = 0; i < 9; ++i) ASSERT_EQ(RwRasterPushContext(apRasters[i]), apRasters[i]) << i;
  const int iCalls = standin_device::CountCalls(rwSTANDARD_SETRASTERCONTEXT);
  EXPECT_EQ(RwRasterPushContext(apRasters[9]), nullptr);
  EXPECT_EQ(standin_device::CountCalls(rwSTANDARD_SETRASTERCONTEXT), iCalls);
  EXPECT_EQ(RwRasterGetCurrentContext(), apRasters[8]);
  EXPECT_TRUE(RwRasterClear(7));
  EXPECT_EQ(standin_device::Get().calls.back().iNumber, 7);
  for (int i = 8; i >= 0; --i) EXPECT_EQ(RwRasterPopContext(), apRasters[i]);
  EXPECT_EQ(standin_device::Get().calls.back().pInOut, pBase);
  EXPECT_EQ(RwRasterGetCurrentContext(), pBase);
  for (RwRaster* p : apRasters) RwRasterDestroy(p);
}

TEST_F(RasterTest, ShowPassesTheArenaFrameBoundaryFirst) {
  RwRaster* pRaster = RwRasterCreate(4, 4, 32, rwRASTERTYPECAMERA);
  RwResEntry* pEntry = nullptr;
  ASSERT_NE(RwResourcesAllocateResEntry(&pEntry, &pEntry, 16, nullptr), nullptr);
  EXPECT_EQ(RwResourcesGetArenaUsage(), 16);
  int iWindow = 0;
  EXPECT_EQ(RwRasterShowRaster(pRaster, &iWindow, 3), pRaster);
  EXPECT_EQ(RwResourcesGetArenaUsage(), 0);
  const standin_device::Call& sCall = standin_device::Get().calls.back();
  EXPECT_EQ(sCall.iSlot, rwSTANDARD_RASTERSHOWRASTER);
  EXPECT_EQ(sCall.pInOut, &iWindow);
  EXPECT_EQ(sCall.iNumber, 3);
  RwResourcesFreeResEntry(pEntry);
  RwRasterDestroy(pRaster);
}

TEST_F(RasterTest, GammaTravelsBetweenImagesAndRasters) {
  RwRaster* pRaster = RwRasterCreate(2, 2, 32, rwRASTERTYPENORMAL);
  RwImage* pImage = RwImageCreate(2, 2, 32);
  RwImageAllocatePixels(pImage);
  for (int i = 0; i < 4; ++i) reinterpret_cast<RwRGBA*>(pImage->pPixels)[i] = {static_cast<RwUInt8>(i * 50), 1, 2, 3};
  pImage->iFlags |= rwIMAGEGAMMARASTER;
  ASSERT_EQ(RwRasterSetFromImage(pRaster, pImage), pRaster);
  EXPECT_EQ(pRaster->uPrivateFlags & rwRASTERGAMMACORRECTED, rwRASTERGAMMACORRECTED);

  RwImage* pBack = RwImageCreate(2, 2, 32);
  RwImageAllocatePixels(pBack);
  ASSERT_EQ(RwImageSetFromRaster(pBack, pRaster), pBack);
  EXPECT_EQ(pBack->iFlags & rwIMAGEGAMMARASTER, rwIMAGEGAMMARASTER);
  EXPECT_EQ(reinterpret_cast<RwRGBA*>(pBack->pPixels)[3].red, 150);

  RwRGBA sColour = {0, 0, 0, 0};
  ASSERT_EQ(RwRasterReadPixel(&sColour, pRaster, 0, 1), &sColour);
  EXPECT_EQ(sColour.red, 100);

  RwInt32 iWidth, iHeight, iDepth, iFormat;
  ASSERT_EQ(RwImageFindRasterFormat(pImage, rwRASTERTYPETEXTURE, &iWidth, &iHeight, &iDepth, &iFormat), pImage);
  EXPECT_EQ(iFormat, rwRASTERFORMAT8888 | rwRASTERTYPETEXTURE);
  EXPECT_EQ(iWidth, 2);
  for (RwImage* p : {pImage, pBack}) RwImageDestroy(p);
  RwRasterDestroy(pRaster);
}

}  // namespace
