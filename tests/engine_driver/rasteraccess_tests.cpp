// Raster access over the null device: mip-level locks, camera locks through image surfaces,
// palette locks, clears by raster type, and the render combinations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/rwcore.h"
#include "platform/device/device.h"
#include "tests/engine_driver/null_driver_fixture.h"

namespace {

// Raster locks, clears and draws are run against the null device and judged by the pixels read
// back and by the device calls found in its log. A test typically starts the engine, creates a
// raster, clears the log, runs one operation and searches the log from a given index, with -1
// meaning no such call. Clears and renders act on the raster pushed as the context, so they sit
// between a push and a pop. Failures leave a code that TakeError() returns. The counter here is
// shared between the callback below and the mipmap test, which zeroes it before each lock.
int g_iAccessMipRebuilds = 0;
// Stands in for the mipmap generator: it counts the call and hands the raster back without
// touching any level, so a test sees when a rebuild is asked for and not what it produces.
RwRaster* AccessCountRebuild(RwRaster* pRaster, RwImage*) {
    g_iAccessMipRebuilds++;
    return pRaster;
}

class RasterAccessTest : public NullDriverFixture {
protected:
    // The two 8-bit formats are appended after the base SetUp and before a test calls Start(), so
    // the engine opens with them on offer. The palette and LUM8 tests create rasters of these
    // depths.
    void SetUp() override {
        NullDriverFixture::SetUp();
        PlatNullFormatListAdd(&sConfig.sTextureFormats, D3DFMT_P8);
        PlatNullFormatListAdd(&sConfig.sTextureFormats, D3DFMT_L8);
    }
};

// While a level is locked, the raster's own width, height and stride describe that level, and
// unlocking puts the full size back. Level 2 of a 256 texel raster is 256 >> 2 = 64 texels on a
// side.
TEST_F(RasterAccessTest, LockingAMipLevelShowsThatLevel) {
    ASSERT_TRUE(Start());
    RwRaster* pRaster = RwRasterCreate(256, 256, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT8888 | rwRASTERFORMATMIPMAP);
    ASSERT_NE(pRaster, nullptr);
    RwUInt8* pPixels = RwRasterLock(pRaster, 2, rwRASTERLOCKREAD);
    ASSERT_NE(pPixels, nullptr);
    EXPECT_EQ(pRaster->iWidth, 64);
    EXPECT_EQ(pRaster->iHeight, 64);
    // A lower bound, because a device may pad its rows: 64 texels of 4 bytes need at least 256
    // bytes. Code that walks locked pixels must step by iStride and not by the width.
    EXPECT_GE(pRaster->iStride, 64 * 4);
    EXPECT_EQ(pRaster->uPrivateFlags & rwRASTERPIXELLOCKEDREAD, rwRASTERPIXELLOCKEDREAD);
    const S_PlatNullCall* pLock = PlatNullDeviceLogEntry(PlatNullDeviceLogFind("LockRect", 0));
    ASSERT_NE(pLock, nullptr);

    // A second lock is refused; the first stays.
    EXPECT_EQ(RwRasterLock(pRaster, 0, rwRASTERLOCKWRITE), nullptr);
    EXPECT_EQ(TakeError().iErrorCode, (RwInt32)0x8000000Eu);
    RwRasterUnlock(pRaster);
    EXPECT_EQ(pRaster->iWidth, 256);
    EXPECT_EQ(pRaster->iHeight, 256);
    EXPECT_EQ(pRaster->pPixels, nullptr);
    EXPECT_EQ(pRaster->uPrivateFlags & (rwRASTERPIXELLOCKEDREAD | rwRASTERPIXELLOCKEDWRITE), 0);
    // Drops any code left by the steps above, so that the one checked next belongs to the driver
    // call on the following line.
    TakeError();
    // The raster is already unlocked here, so a further unlock straight through the driver fails
    // with its own code, different from the one for a refused lock.
    EXPECT_FALSE(RwD3D8RasterUnlock(nullptr, pRaster, 0));
    EXPECT_EQ(TakeError().iErrorCode, (RwInt32)0x80000011u);
    RwRasterDestroy(pRaster);
}

// The rebuild hangs on three things together: the automatic mipmap flag, a write lock, and level
// 0. Writing level 1 or merely reading level 0 must leave the count at 0, since neither changes
// the image the lower levels are made from.
TEST_F(RasterAccessTest, WritingLevelZeroOfAnAutomaticMipmapRasterRebuildsItsLevels) {
    ASSERT_TRUE(Start());
    // The generation callback outlives the raster, so the old one is kept here and put back at the
    // end of the test.
    RwTextureCallBackMipmapGeneration pfnOld = RwTextureGetMipmapGenerationCallBack();
    RwTextureSetMipmapGenerationCallBack(AccessCountRebuild);
    g_iAccessMipRebuilds = 0;
    RwRaster* pRaster = RwRasterCreate(
        64, 64, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT8888 | rwRASTERFORMATMIPMAP | rwRASTERFORMATAUTOMIPMAP);
    ASSERT_NE(pRaster, nullptr);
    struct Case {
        RwUInt8 uLevel;
        RwInt32 iMode;
        int iRebuilds;
    };
    for (const Case& c : {Case{1, rwRASTERLOCKWRITE, 0}, Case{0, rwRASTERLOCKREAD, 0}, Case{0, rwRASTERLOCKWRITE, 1}}) {
        g_iAccessMipRebuilds = 0;
        ASSERT_NE(RwRasterLock(pRaster, c.uLevel, c.iMode), nullptr);
        // The count is read after the unlock, because the pixels written under a lock are complete
        // only then.
        RwRasterUnlock(pRaster);
        EXPECT_EQ(g_iAccessMipRebuilds, c.iRebuilds) << int(c.uLevel) << " " << c.iMode;
    }
    RwTextureSetMipmapGenerationCallBack(pfnOld);
    RwRasterDestroy(pRaster);
}

// A camera raster is locked through a separate image surface, so the copies show the direction of
// the data. Reading copies the back buffer in at lock time, and writing copies the surface out at
// unlock time. A write lock copies nothing in, so its caller can't count on finding the current
// picture in the pixels.
TEST_F(RasterAccessTest, CameraLocksCopyTheBackBufferOnlyWhenReading) {
    ASSERT_TRUE(Start());
    RwRaster* pCamera = RwRasterCreate(640, 480, 0, rwRASTERTYPECAMERA);
    ASSERT_NE(pCamera, nullptr);
    PlatNullDeviceLogClear();
    ASSERT_NE(RwRasterLock(pCamera, 0, rwRASTERLOCKWRITE), nullptr);
    EXPECT_GE(PlatNullDeviceLogFind("CreateImageSurface", 0), 0);
    EXPECT_EQ(PlatNullDeviceLogFind("CopyRects", 0), -1);
    RwRasterUnlock(pCamera);
    EXPECT_GE(PlatNullDeviceLogFind("CopyRects", 0), 0);  // written back
    PlatNullDeviceLogClear();
    ASSERT_NE(RwRasterLock(pCamera, 0, rwRASTERLOCKREAD), nullptr);
    EXPECT_GE(PlatNullDeviceLogFind("CopyRects", 0), 0);
    // Clearing between lock and unlock drops the copy made by the read lock, so a CopyRects found
    // afterwards could come only from the unlock.
    PlatNullDeviceLogClear();
    RwRasterUnlock(pCamera);
    EXPECT_EQ(PlatNullDeviceLogFind("CopyRects", 0), -1);  // read only: nothing goes back
    RwRasterDestroy(pCamera);
}

// Clearing an 8-bit raster takes a full colour and must turn it into a palette index. The palette
// is set up so that a tie, a farther entry and an exact match each give a different index to look
// for.
TEST_F(RasterAccessTest, ClearingAPalettisedRasterWritesTheNearestEntry) {
    ASSERT_TRUE(Start());
    RwRaster* pRaster = RwRasterCreate(8, 8, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMATPAL8 | rwRASTERFORMAT888);
    ASSERT_NE(pRaster, nullptr);
    RwUInt8* pPalette = RwRasterLockPalette(pRaster, rwRASTERLOCKWRITE);
    ASSERT_NE(pPalette, nullptr);
    memset(pPalette, 0, 256 * 4);
    // Entries 3 and 5 are equally far from the wanted colour; 7 is farther.
    const RwUInt8 au3[4] = {100, 0, 0, 255}, au5[4] = {120, 0, 0, 255}, au7[4] = {200, 200, 200, 255};
    // An entry takes 4 bytes, so entry n starts at byte n * 4: 12 is entry 3, 20 is entry 5 and 28
    // is entry 7.
    memcpy(pPalette + 12, au3, 4);
    memcpy(pPalette + 20, au5, 4);
    memcpy(pPalette + 28, au7, 4);
    for (int i = 0; i < 256; i++)
        if (i != 3 && i != 5 && i != 7) pPalette[i * 4 + 3] = 0;  // transparent black elsewhere
    PlatNullDeviceLogClear();
    RwRasterUnlockPalette(pRaster);
    // The palette reaches the device when the written lock is released, which is why the log was
    // cleared just before the unlock.
    EXPECT_GE(PlatNullDeviceLogFind("SetPaletteEntries", 0), 0);

    ASSERT_NE(RwRasterPushContext(pRaster), nullptr);
    // The first palette byte sits in the low bits, giving 0xFF00006E. Against it entry 3 is off by
    // 110 - 100 = 10 and entry 5 by 120 - 110 = 10, with the other channels equal. The lower index
    // is expected to win the tie.
    const RwUInt32 uWanted = 110u | (0u << 8) | (0u << 16) | (255u << 24);
    // Position and size, so the rectangle covers columns 1 and 2 of rows 1 and 2. The checks below
    // look at its first pixel, its last pixel, and pixel (0, 0) just outside it, which must keep
    // index 0.
    RwRect sRect = {1, 1, 2, 2};
    EXPECT_TRUE(RwRasterClearRect(&sRect, (RwInt32)uWanted));
    RwUInt8* pPixels = RwRasterLock(pRaster, 0, rwRASTERLOCKREAD);
    ASSERT_NE(pPixels, nullptr);
    EXPECT_EQ(pPixels[pRaster->iStride + 1], 3);
    EXPECT_EQ(pPixels[2 * pRaster->iStride + 2], 3);
    EXPECT_EQ(pPixels[0], 0);
    RwRasterUnlock(pRaster);
    // An exact match wins at once.
    EXPECT_TRUE(RwRasterClear((RwInt32)(200u | (200u << 8) | (200u << 16) | (255u << 24))));
    pPixels = RwRasterLock(pRaster, 0, rwRASTERLOCKREAD);
    ASSERT_NE(pPixels, nullptr);
    EXPECT_EQ(pPixels[7 * pRaster->iStride + 7], 7);
    RwRasterUnlock(pRaster);
    RwRasterPopContext();
    RwRasterDestroy(pRaster);
}

// The clear value is written raw, cut to the pixel size of the raster, and not converted as a
// colour. A 16-bit raster keeps 0x1234 of 0xABCD1234, and an 8-bit one without a palette keeps
// 0xFE of 0x1FE.
TEST_F(RasterAccessTest, ClearingByDepthAndType) {
    ASSERT_TRUE(Start());
    struct Case {
        RwInt32 iFlags;
        RwUInt32 uValue;
        RwUInt32 uExpected;
        int iBytes;
    };
    const Case kCases[] = {
        {(RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT8888, 0x11223344u, 0x11223344u, 4},
        {(RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT565, 0xABCD1234u, 0x1234u, 2},
        {(RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMATLUM8, 0x000001FEu, 0xFEu, 1},  // no palette: the low byte
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.iFlags);
        RwRaster* pRaster = RwRasterCreate(4, 4, 0, c.iFlags);
        ASSERT_NE(pRaster, nullptr);
        RwRasterPushContext(pRaster);
        EXPECT_TRUE(RwRasterClear((RwInt32)c.uValue));
        RwUInt8* pPixels = RwRasterLock(pRaster, 0, rwRASTERLOCKREAD);
        ASSERT_NE(pPixels, nullptr);
        // Zeroed first because the copy below fills 1, 2 or 4 bytes. The untouched high bytes must
        // be 0 for the comparison to hold on a little-endian machine.
        RwUInt32 uGot = 0;
        // Reads pixel (3, 3), the last of the 4 x 4 raster, so a clear that stops short of the
        // final row or column shows up.
        memcpy(&uGot, pPixels + 3 * pRaster->iStride + 3 * c.iBytes, c.iBytes);
        EXPECT_EQ(uGot, c.uExpected);
        RwRasterUnlock(pRaster);
        RwRasterPopContext();
        RwRasterDestroy(pRaster);
    }
    // A z-buffer of its own is set as the depth surface for the clear and then put back.
    RwRaster* pZ = RwRasterCreate(32, 32, 0, rwRASTERTYPEZBUFFER);
    ASSERT_NE(pZ, nullptr);
    RwRasterPushContext(pZ);
    PlatNullDeviceLogClear();
    EXPECT_TRUE(RwRasterClear(0));
    const int iClear = PlatNullDeviceLogFind("Clear", 0);
    ASSERT_GE(iClear, 0);
    // The flags must equal the z-buffer bit exactly, so the clear may not take the colour target
    // along with it.
    EXPECT_EQ(PlatNullDeviceLogEntry(iClear)->auArgs[1], D3DCLEAR_ZBUFFER);
    const int iSet = PlatNullDeviceLogFind("SetRenderTarget", 0);
    EXPECT_GE(iSet, 0);
    // This search starts at the clear, so it finds the call that puts the former surfaces back.
    EXPECT_GE(PlatNullDeviceLogFind("SetRenderTarget", iClear), 0);
    RwRasterPopContext();
    RwRasterDestroy(pZ);
}

// Onto a plain texture, a render is a straight device copy, which needs a source of the same
// format and no scaling. A z-buffer, a 565 source for an 8888 destination, and a scaled render are
// all refused with core error 2.
TEST_F(RasterAccessTest, RenderCombinations) {
    ASSERT_TRUE(Start());
    RwRaster* pDest = RwRasterCreate(64, 64, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    RwRaster* pSame = RwRasterCreate(16, 16, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    RwRaster* pOther = RwRasterCreate(16, 16, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT565);
    RwRaster* pZ = RwRasterCreate(16, 16, 0, rwRASTERTYPEZBUFFER);
    ASSERT_TRUE(pDest && pSame && pOther && pZ);
    RwRasterPushContext(pDest);
    TakeError();

    PlatNullDeviceLogClear();
    EXPECT_NE(RwRasterRender(pSame, 8, 4), nullptr);
    const int iCopy = PlatNullDeviceLogFind("CopyRects", 0);
    ASSERT_GE(iCopy, 0);
    for (RwRaster* pBad : {pZ, pOther}) {
        EXPECT_EQ(RwRasterRender(pBad, 0, 0), nullptr);
        RwError sError = TakeError();
        EXPECT_EQ(sError.iPluginID, rwID_COREPLUGIN);
        EXPECT_EQ(sError.iErrorCode, 2);
    }
    RwRect sRect = {0, 0, 32, 32};
    EXPECT_EQ(RwRasterRenderScaled(pSame, &sRect), nullptr);
    EXPECT_EQ(TakeError().iErrorCode, 2);
    // The driver entry reports failure by its return value and sets no error of its own, so the
    // code stays at the no-error value.
    EXPECT_FALSE(RwD3D8RasterRender(nullptr, nullptr, 0));
    EXPECT_EQ(TakeError().iErrorCode, E_RW_NOERROR);

    RwRasterPopContext();
    for (RwRaster* p : {pDest, pSame, pOther, pZ}) RwRasterDestroy(p);
}

// A raster created with rwRASTERDONTALLOCATE has a description but no device texture. Locking it
// gives the same code as locking a raster twice, while clearing it or rendering from it gives
// another. The destination matches it in size and format, so neither of those can be what causes
// the refusal.
TEST_F(RasterAccessTest, ARasterWithoutItsDeviceObjectIsRefused) {
    ASSERT_TRUE(Start());
    RwRaster* pShell = RwRasterCreate(16, 16, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT8888 | rwRASTERDONTALLOCATE);
    RwRaster* pDest = RwRasterCreate(16, 16, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    ASSERT_TRUE(pShell && pDest);
    TakeError();
    EXPECT_EQ(RwRasterLock(pShell, 0, rwRASTERLOCKWRITE), nullptr);
    EXPECT_EQ(TakeError().iErrorCode, (RwInt32)0x8000000Eu);
    RwRasterPushContext(pShell);
    EXPECT_FALSE(RwRasterClear(0));
    EXPECT_EQ(TakeError().iErrorCode, (RwInt32)0x8000000Du);
    RwRasterPopContext();
    RwRasterPushContext(pDest);
    EXPECT_EQ(RwRasterRender(pShell, 0, 0), nullptr);
    EXPECT_EQ(TakeError().iErrorCode, (RwInt32)0x8000000Du);
    RwRasterPopContext();
    RwRasterDestroy(pShell);
    RwRasterDestroy(pDest);
}

// A camera texture is cleared by making it the render target, clearing, and setting the former
// target again. The indices in the log prove the order: set, then clear, then a second set found
// from the clear onwards.
TEST_F(RasterAccessTest, CameraTextureClearsAsARenderTargetAndPutsTheOldOneBack) {
    ASSERT_TRUE(Start());
    RwRaster* pTarget = RwRasterCreate(64, 64, 0, (RwInt32)rwRASTERTYPECAMERATEXTURE);
    ASSERT_NE(pTarget, nullptr);
    IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
    IDirect3DSurface8* pBefore = nullptr;
    // GetRenderTarget hands out a counted reference, so both surfaces fetched in this test are
    // released below. Holding the first until after the comparison keeps its address from being
    // reused by another surface.
    pDevice->pFuncs->GetRenderTarget(pDevice, &pBefore);
    RwRasterPushContext(pTarget);
    PlatNullDeviceLogClear();
    EXPECT_TRUE(RwRasterClear(0x00FF00FF));
    const int iFirstSet = PlatNullDeviceLogFind("SetRenderTarget", 0);
    const int iClear = PlatNullDeviceLogFind("Clear", 0);
    ASSERT_GE(iFirstSet, 0);
    ASSERT_GT(iClear, iFirstSet);
    EXPECT_EQ(PlatNullDeviceLogEntry(iClear)->auArgs[1], D3DCLEAR_TARGET);
    EXPECT_GE(PlatNullDeviceLogFind("SetRenderTarget", iClear), 0);
    IDirect3DSurface8* pAfter = nullptr;
    pDevice->pFuncs->GetRenderTarget(pDevice, &pAfter);
    EXPECT_EQ(pAfter, pBefore);
    pBefore->pFuncs->Release(pBefore);
    pAfter->pFuncs->Release(pAfter);

    // Locking it for reading goes through an image surface filled from the level.
    PlatNullDeviceLogClear();
    RwUInt8* pPixels = RwRasterLock(pTarget, 0, rwRASTERLOCKREAD);
    ASSERT_NE(pPixels, nullptr);
    EXPECT_GE(PlatNullDeviceLogFind("CopyRects", 0), 0);
    RwRasterUnlock(pTarget);
    RwRasterPopContext();
    RwRasterDestroy(pTarget);
}

}  // namespace

namespace {

// The vertices of the last draw, read from the buffer bound to stream 0.
const RwRect kAccessQuadArea = {8, 6, 32, 24};

// Finds the first DrawPrimitive since the log was cleared and reads back its four vertices of 28
// bytes each. It relies on the buffer still being bound as stream source and on the log being left
// alone since the draw. With no draw or a failed lock it returns an empty vector, so callers
// assert a size of 4 before indexing.
std::vector<RwIm2DVertex> AccessDrawnQuad() {
    std::vector<RwIm2DVertex> asOut(4);
    const int iDraw = PlatNullDeviceLogFind("DrawPrimitive", 0);
    if (iDraw < 0) return {};
    IDirect3DVertexBuffer8* pBuffer = RwD3D8GetDeviceState()->pStreamSource;
    uint8_t* pData = nullptr;
    // The draw's start vertex is turned into a byte offset for the lock. A quad starting at vertex
    // 4 would be read from byte 4 * 28 = 112.
    const RwUInt32 uFirst = PlatNullDeviceLogEntry((uint32_t)iDraw)->auArgs[1];
    if (pBuffer->pFuncs->Lock(pBuffer, uFirst * 28, 4 * 28, &pData, D3DLOCK_READONLY) != D3D_OK) return {};
    memcpy(asOut.data(), pData, 4 * 28);
    pBuffer->pFuncs->Unlock(pBuffer);
    return asOut;
}

// A texture can't be copied onto a camera, so it is drawn as a quad. Both sides are sub-rasters
// here, which makes the test cover the offset of the view in the camera and the offset of the part
// in the texture.
TEST_F(RasterAccessTest, ATextureOntoACameraIsATexturedQuadThatPutsItsStatesBack) {
    ASSERT_TRUE(Start());
    RwRaster* pCamera = RwRasterCreate(640, 480, 0, rwRASTERTYPECAMERA);
    RwRaster* pTexture = RwRasterCreate(64, 32, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    // Both shells are created empty and get their place and size from RwRasterSubRaster, sharing
    // the parent's surface. At the end they are destroyed before those parents.
    RwRaster* pPart = RwRasterCreate(0, 0, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERDONTALLOCATE);
    RwRaster* pView = RwRasterCreate(0, 0, 0, (RwInt32)rwRASTERTYPECAMERA | rwRASTERDONTALLOCATE);
    ASSERT_NE(pCamera, nullptr);
    ASSERT_NE(pTexture, nullptr);
    const RwRect sPart = {16, 8, 32, 16};
    ASSERT_NE(RwRasterSubRaster(pPart, pTexture, &sPart), nullptr);
    const RwRect sView = {100, 50, 200, 100};
    ASSERT_NE(RwRasterSubRaster(pView, pCamera, &sView), nullptr);
    RwD3D8RWSetRenderState(9, (void*)(intptr_t)4);  // a filter the quad must put back
    RwD3D8SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    // Sends the two states to the device before the log is cleared, so that the log afterwards
    // holds just the work of the render.
    RwD3D8RenderStateFlushCache();
    PlatNullDeviceLogClear();

    ASSERT_NE(RwRasterPushContext(pView), nullptr);
    EXPECT_NE(RwRasterRender(pPart, 10, 20), nullptr);
    RwRasterPopContext();
    const int iViewport = PlatNullDeviceLogFind("SetViewport", 0);
    ASSERT_GE(iViewport, 0);
    EXPECT_EQ(PlatNullDeviceLogEntry((uint32_t)iViewport)->auArgs[0], 100u);
    EXPECT_EQ(PlatNullDeviceLogEntry((uint32_t)iViewport)->auArgs[2], 200u);
    const int iDraw = PlatNullDeviceLogFind("DrawPrimitive", 0);
    ASSERT_GE(iDraw, 0);
    EXPECT_EQ(PlatNullDeviceLogEntry((uint32_t)iDraw)->auArgs[0], (RwUInt32)D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(PlatNullDeviceLogEntry((uint32_t)iDraw)->auArgs[2], 2u);
    // Placed in the context raster, covering the part of the texture the source names.
    const std::vector<RwIm2DVertex> asQuad = AccessDrawnQuad();
    ASSERT_EQ(asQuad.size(), 4u);
    // The view starts at (100, 50) and the render is placed at (10, 20), so the quad's corner is
    // (110, 70). The part is 32 x 16, which puts the right edge at 142 and the bottom at 86.
    // Vertices run top left, bottom left, top right, bottom right, as the strip needs.
    EXPECT_EQ(asQuad[0].fX, 110.0f);
    EXPECT_EQ(asQuad[0].fY, 70.0f);
    EXPECT_EQ(asQuad[1].fY, 86.0f);
    EXPECT_EQ(asQuad[2].fX, 142.0f);
    // Texture coordinates cover the part within its parent of 64 x 32: u runs from 16 / 64 = 0.25
    // to 48 / 64 = 0.75, and v from 8 / 32 = 0.25 to 24 / 32 = 0.75.
    EXPECT_EQ(asQuad[0].fU, 0.25f);
    EXPECT_EQ(asQuad[2].fU, 0.75f);
    EXPECT_EQ(asQuad[0].fV, 0.25f);
    EXPECT_EQ(asQuad[3].fV, 0.75f);
    EXPECT_EQ(asQuad[3].uColour, 0xFFFFFFFFu);
    // What it changed is back.
    RwInt32 iFilter = 0;
    RwD3D8RWGetRenderState(9, &iFilter);
    EXPECT_EQ(iFilter, 4);
    RwUInt32 uCull = 0;
    RwD3D8GetRenderState(D3DRS_CULLMODE, &uCull);
    EXPECT_EQ(uCull, (RwUInt32)D3DCULL_CW);
    EXPECT_EQ(RwD3D8GetRasterStage(0), nullptr);

    RwRasterDestroy(pView);
    RwRasterDestroy(pPart);
    RwRasterDestroy(pTexture);
    RwRasterDestroy(pCamera);
}

TEST_F(RasterAccessTest, AQuadOntoACameraTextureThatIsNoRenderTargetIsCopiedIn) {
    // Emptied before Start(), so the engine opens on a device that offers no format to render
    // textures in.
    sConfig.sRenderTargetFormats.uCount = 0;
    ASSERT_TRUE(Start());
    RwRaster* pTarget = RwRasterCreate(64, 64, 0, rwRASTERTYPECAMERATEXTURE);
    RwRaster* pTexture = RwRasterCreate(16, 16, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    ASSERT_NE(pTarget, nullptr);
    ASSERT_NE(pTexture, nullptr);
    PlatNullDeviceLogClear();
    ASSERT_NE(RwRasterPushContext(pTarget), nullptr);
    EXPECT_NE(RwRasterRenderScaled(pTexture, const_cast<RwRect*>(&kAccessQuadArea)), nullptr);
    RwRasterPopContext();
    EXPECT_EQ(PlatNullDeviceLogFind("SetRenderTarget", 0), -1);
    const int iDraw = PlatNullDeviceLogFind("DrawPrimitive", 0);
    ASSERT_GE(iDraw, 0);
    // The copy is searched for from the draw onwards: the quad must be drawn before its picture
    // can be copied into the texture.
    EXPECT_GT(PlatNullDeviceLogFind("CopyRects", (uint32_t)iDraw), iDraw);
    const std::vector<RwIm2DVertex> asQuad = AccessDrawnQuad();
    ASSERT_EQ(asQuad.size(), 4u);
    // The last vertex is the bottom right corner of kAccessQuadArea: 8 + 32 = 40 across and 6 + 24
    // = 30 down.
    EXPECT_EQ(asQuad[3].fX, 40.0f);
    EXPECT_EQ(asQuad[3].fY, 30.0f);
    RwRasterDestroy(pTexture);
    RwRasterDestroy(pTarget);
}

}  // namespace
