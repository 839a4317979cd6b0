// Rasters on the null device: what the core passes to the driver (as the device sees it),
// sub-raster offsets, the context stack, levels, clears and the image bridge.

#include <gtest/gtest.h>

#include "engine/src/rwcore.h"
#include "platform/device/device.h"
#include "tests/engine_driver/null_driver_fixture.h"
#include "tests/engine_plcore/engine_fixture.h"

namespace {

// Creates rasters through the core and checks both the core's view and what reached the null
// device, using its call log, resource counts and statistics. SetUp starts the engine, so each
// test begins with a running device. A test that looks for a call clears the log first where an
// earlier call could match. Driver functions and settings that a test replaces act on the running
// engine, so their order relative to the raster calls matters.
class RasterTest : public NullDriverFixture {
 protected:
  void SetUp() override {
    NullDriverFixture::SetUp();
    ASSERT_TRUE(Start());
  }
};

TEST_F(RasterTest, SubRastersAccumulateOffsetsAndPointAtTheTopRaster) {
  RwRaster* pTop = RwRasterCreate(64, 64, 32, rwRASTERTYPENORMAL);
  // A size of zero is enough to make a raster without storage: the flag checked below is set
  // although it was not passed.
  RwRaster* pMiddle = RwRasterCreate(0, 0, 0, 0);
  RwRaster* pInner = RwRasterCreate(0, 0, 0, rwRASTERDONTALLOCATE);
  ASSERT_TRUE(pTop && pMiddle && pInner);
  EXPECT_EQ(RwRasterGetParent(pTop), pTop);
  EXPECT_EQ(pMiddle->uFlags & rwRASTERDONTALLOCATE, rwRASTERDONTALLOCATE);
  const RwRect sOuter = {10, 20, 30, 30};
  const RwRect sInnerRect = {2, 3, 4, 5};
  ASSERT_EQ(RwRasterSubRaster(pMiddle, pTop, &sOuter), pMiddle);
  // Offsets add up from the top raster: 10 + 2 = 12 and 20 + 3 = 23. The parent is then the top
  // raster itself, not the middle one, so no chain has to be followed.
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
  // Only the two rasters with storage hold device textures; destroying every raster gives
  // both back (the sub-rasters never had one).
  EXPECT_EQ(PlatNullDeviceCountResources(D3DPOOL_MANAGED), 2u);
  for (RwRaster* p : {pInner, pMiddle, pOwner, pTop}) EXPECT_TRUE(RwRasterDestroy(p));
  EXPECT_EQ(PlatNullDeviceCountResources(D3DPOOL_MANAGED), 0u);
}

TEST_F(RasterTest, CreationPassesTheFlagsAndAFailedDeviceLeavesNothing) {
  const RwInt32 iFlags = (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT565 | rwRASTERFORMATMIPMAP;
  RwRaster* pRaster = RwRasterCreate(16, 8, 16, iFlags);
  ASSERT_NE(pRaster, nullptr);
  // The device is asked for a 16 x 8 565 texture with its whole chain of levels.
  const int iCreate = PlatNullDeviceLogFind("CreateTexture", 0);
  // Arguments 0, 1, 2 and 4 of the logged call are width, height, level count and format. A level
  // count of 0 asks Direct3D for the full chain down to 1 x 1.
  ASSERT_GE(iCreate, 0);
  const S_PlatNullCall* pCall = PlatNullDeviceLogEntry(static_cast<uint32_t>(iCreate));
  EXPECT_EQ(pCall->auArgs[0], 16u);
  EXPECT_EQ(pCall->auArgs[1], 8u);
  EXPECT_EQ(pCall->auArgs[2], 0u);
  EXPECT_EQ(pCall->auArgs[4], static_cast<uint32_t>(D3DFMT_R5G6B5));
  EXPECT_EQ(RwRasterGetType(pRaster), rwRASTERTYPETEXTURE);
  EXPECT_EQ(RwRasterGetFormat(pRaster), rwRASTERFORMAT565 | rwRASTERFORMATMIPMAP);
  RwRasterDestroy(pRaster);

  // A device without the format refuses the raster: no raster, no device object.
  PlatNullFormatListRemove(&sConfig.sTextureFormats, D3DFMT_R5G6B5);
  // The edited list takes effect only when the configuration is set again. The log is cleared
  // next, so that the search below cannot find the first raster's CreateTexture.
  PlatNullDeviceSetConfig(&sConfig);
  PlatNullDeviceLogClear();
  EXPECT_EQ(RwRasterCreate(16, 8, 16, iFlags), nullptr);
  EXPECT_EQ(PlatNullDeviceLogFind("CreateTexture", 0), -1);
  EXPECT_EQ(PlatNullDeviceCountResources(D3DPOOL_MANAGED), 0u);
  TakeError();
}

TEST_F(RasterTest, LevelsAndLocks) {
  RwRaster* pPlain = RwRasterCreate(16, 16, 32, rwRASTERTYPETEXTURE);
  RwRaster* pMipped = RwRasterCreate(16, 16, 32, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMATMIPMAP);
  EXPECT_EQ(RwRasterGetNumLevels(pPlain), 1);  // whatever the device says
  // The levels are 16, 8, 4, 2 and 1 pixels wide, five in all.
  EXPECT_EQ(RwRasterGetNumLevels(pMipped), 5);
  PlatNullDeviceLogClear();
  ASSERT_NE(RwRasterLock(pMipped, 2, rwRASTERLOCKWRITELEVEL), nullptr);
  // The level reaches the device.
  const int iLevel = PlatNullDeviceLogFind("GetSurfaceLevel", 0);
  ASSERT_GE(iLevel, 0);
  EXPECT_EQ(PlatNullDeviceLogEntry(static_cast<uint32_t>(iLevel))->auArgs[1], 2u);
  // The search starts at the GetSurfaceLevel entry, so the lock must come after the level was
  // fetched.
  EXPECT_GE(PlatNullDeviceLogFind("LockRect", static_cast<uint32_t>(iLevel)), 0);
  // While level 2 is locked the raster reports that level's size, 16 >> 2 = 4; unlocking restores
  // the full size.
  EXPECT_EQ(RwRasterGetWidth(pMipped), 4);
  RwRasterUnlock(pMipped);
  EXPECT_EQ(RwRasterGetWidth(pMipped), 16);
  // The flags are set by hand, without a palette lock, to show that the unlock clears its own flag
  // and keeps the other.
  pMipped->uPrivateFlags |= rwRASTERPALETTELOCKED | rwRASTERGAMMACORRECTED;
  RwRasterUnlockPalette(pMipped);
  EXPECT_EQ(pMipped->uPrivateFlags, rwRASTERGAMMACORRECTED);
  // A driver that cannot say how many levels a raster has: -1.
  RwEngineInstance->apfnStdFunc[rwSTANDARD_RASTERGETMIPLEVELS] = [](void*, void*, RwInt32) -> RwBool {
    return FALSE;
  };
  EXPECT_EQ(RwRasterGetNumLevels(pMipped), -1);
  // The driver's function is put back before the rasters are destroyed, so the rest of the test
  // runs with the real table.
  RwEngineInstance->apfnStdFunc[rwSTANDARD_RASTERGETMIPLEVELS] = RwD3D8RasterGetMipLevels;
  RwRasterDestroy(pPlain);
  RwRasterDestroy(pMipped);
}

TEST_F(RasterTest, TheContextStackHoldsNinePushes) {
  TakeError();
  // With no raster pushed, the clear is refused in the core, and the log shows that nothing
  // reached the device.
  EXPECT_FALSE(RwRasterClear(0));
  EXPECT_TRUE(ErrorIs(TakeError(), rwID_COREPLUGIN, 0x15));
  EXPECT_EQ(PlatNullDeviceLogFind("Clear", 0), -1);
  RwRaster* pBase = RwRasterGetCurrentContext();
  EXPECT_EQ(RwRasterPopContext(), nullptr);  // nothing to pop
  EXPECT_EQ(RwRasterGetCurrentContext(), pBase);

  // One raster more than the stack accepts, so that the last push can be refused.
  RwRaster* apRasters[10];
  for (RwRaster*& p : apRasters) p = RwRasterCreate(4, 4, 32, rwRASTERTYPECAMERA);
  for (int i = 0; i < 9; ++i) {
    ASSERT_EQ(RwRasterPushContext(apRasters[i]), apRasters[i]) << i;
    // The driver must follow the core's stack at each step, because it draws to the raster it
    // holds as context.
    EXPECT_EQ(RwD3D8GetRasterContext(), apRasters[i]) << i;
  }
  // The tenth push is refused before it reaches the driver.
  EXPECT_EQ(RwRasterPushContext(apRasters[9]), nullptr);
  EXPECT_EQ(RwD3D8GetRasterContext(), apRasters[8]);
  EXPECT_EQ(RwRasterGetCurrentContext(), apRasters[8]);
  EXPECT_TRUE(RwRasterClear(7));
  const int iClear = PlatNullDeviceLogFind("Clear", 0);
  ASSERT_GE(iClear, 0);
  EXPECT_EQ(PlatNullDeviceLogEntry(static_cast<uint32_t>(iClear))->auArgs[2], 7u);  // the colour
  // Each pop returns the raster it removes, so they come back in reverse order. After the ninth,
  // core and driver are both back at the raster that was current at the start.
  for (int i = 8; i >= 0; --i) EXPECT_EQ(RwRasterPopContext(), apRasters[i]);
  EXPECT_EQ(RwD3D8GetRasterContext(), pBase);
  EXPECT_EQ(RwRasterGetCurrentContext(), pBase);
  for (RwRaster* p : apRasters) RwRasterDestroy(p);
}

TEST_F(RasterTest, ShowPassesTheArenaFrameBoundaryFirst) {
  RwRaster* pRaster = RwRasterCreate(4, 4, 32, rwRASTERTYPECAMERA);
  RwResEntry* pEntry = nullptr;
  // Puts 16 bytes into the resource arena, so that the drop to 0 after the show reveals the frame
  // boundary.
  ASSERT_NE(RwResourcesAllocateResEntry(&pEntry, &pEntry, 16, nullptr), nullptr);
  EXPECT_EQ(RwResourcesGetArenaUsage(), 16);
  int iWindow = 0;
  // Flag 1 asks for the vertical blank: the full-screen device changes its interval.
  EXPECT_EQ(RwRasterShowRaster(pRaster, &iWindow, 3), pRaster);
  EXPECT_EQ(RwResourcesGetArenaUsage(), 0);
  S_PlatNullStats sStats;
  PlatNullDeviceGetStats(&sStats);
  EXPECT_EQ(sStats.uPresents, 1u);
  EXPECT_EQ(PlatNullDeviceLastParams(nullptr)->FullScreen_PresentationInterval,
            static_cast<uint32_t>(D3DPRESENT_INTERVAL_ONE));
  RwResourcesFreeResEntry(pEntry);
  RwRasterDestroy(pRaster);
}

TEST_F(RasterTest, GammaTravelsBetweenImagesAndRasters) {
  RwRaster* pRaster = RwRasterCreate(2, 2, 32, rwRASTERTYPENORMAL);
  RwImage* pImage = RwImageCreate(2, 2, 32);
  RwImageAllocatePixels(pImage);
  for (int i = 0; i < 4; ++i) reinterpret_cast<RwRGBA*>(pImage->pPixels)[i] = {static_cast<RwUInt8>(i * 50), 1, 2, 3};
  // The flag is set by hand on the image. It must travel to the raster as rwRASTERGAMMACORRECTED
  // and come back on the second image, or the pixels could be corrected twice.
  pImage->iFlags |= rwIMAGEGAMMARASTER;
  ASSERT_EQ(RwRasterSetFromImage(pRaster, pImage), pRaster);
  EXPECT_EQ(pRaster->uPrivateFlags & rwRASTERGAMMACORRECTED, rwRASTERGAMMACORRECTED);

  RwImage* pBack = RwImageCreate(2, 2, 32);
  RwImageAllocatePixels(pBack);
  ASSERT_EQ(RwImageSetFromRaster(pBack, pRaster), pBack);
  EXPECT_EQ(pBack->iFlags & rwIMAGEGAMMARASTER, rwIMAGEGAMMARASTER);
  // The red values are 0, 50, 100 and 150, so the last pixel has 150.
  EXPECT_EQ(reinterpret_cast<RwRGBA*>(pBack->pPixels)[3].red, 150);

  RwRGBA sColour = {0, 0, 0, 0};
  // Column 0 of row 1 is pixel 2 of the 2 x 2 image, whose red is 2 x 50 = 100.
  ASSERT_EQ(RwRasterReadPixel(&sColour, pRaster, 0, 1), &sColour);
  EXPECT_EQ(sColour.red, 100);

  RwInt32 iWidth, iHeight, iDepth, iFormat;
  ASSERT_EQ(RwImageFindRasterFormat(pImage, rwRASTERTYPETEXTURE, &iWidth, &iHeight, &iDepth, &iFormat), pImage);
  // The result combines the pixel format with the requested raster type in one value, so it cannot
  // be compared with the format alone.
  EXPECT_EQ(iFormat, (RwInt32)rwRASTERFORMAT8888 | rwRASTERTYPETEXTURE);
  EXPECT_EQ(iWidth, 2);
  for (RwImage* p : {pImage, pBack}) RwImageDestroy(p);
  RwRasterDestroy(pRaster);
}

}  // namespace
