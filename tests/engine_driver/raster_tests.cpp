// Native rasters over the null device: formats, device objects, palettes, the reset list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/rwcore.h"
#include "platform/device/device.h"
#include "tests/engine_driver/null_driver_fixture.h"

namespace {

// Adds a short way to the driver's own data behind a raster, where the device texture and the
// palette are kept.
class NativeRasterTest : public NullDriverFixture {
protected:
    static RwD3D8RasterExt* Ext(RwRaster* pRaster) { return RwD3D8RasterGetExt(pRaster); }
};

TEST_F(NativeRasterTest, TexturesGetManagedDeviceTexturesOfTheirFormat) {
    ASSERT_TRUE(Start());
    // The depth is passed as 0 and left to the format; 8888 makes it 32 below.
    RwRaster* pRaster = RwRasterCreate(64, 32, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT8888 | rwRASTERFORMATMIPMAP);
    ASSERT_NE(pRaster, nullptr);
    ASSERT_NE(Ext(pRaster)->pTexture, nullptr);
    EXPECT_EQ(Ext(pRaster)->uAlpha, 1);
    EXPECT_EQ(pRaster->iDepth, 32);
    const int i = PlatNullDeviceLogFind("CreateTexture", 0);
    ASSERT_GE(i, 0);
    // The logged arguments follow the order of CreateTexture: index 2 is the level count, 4 the
    // format and 5 the pool.
    const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
    EXPECT_EQ(p->auArgs[2], 0u);  // the full chain
    EXPECT_EQ(p->auArgs[4], (uint32_t)D3DFMT_A8R8G8B8);
    EXPECT_EQ(p->auArgs[5], (uint32_t)D3DPOOL_MANAGED);
    RwInt32 iLevels = 0;
    EXPECT_TRUE(RwD3D8RasterGetMipLevels(&iLevels, pRaster, 0));
    // The longer side decides: 64, 32, 16, 8, 4, 2, 1 makes 7 levels.
    EXPECT_EQ(iLevels, 7);
    EXPECT_TRUE(RwRasterDestroy(pRaster));
    EXPECT_EQ(PlatNullDeviceCountResources(D3DPOOL_MANAGED), 0u);
}

TEST_F(NativeRasterTest, ZeroSizeRastersHaveNoDeviceObject) {
    ASSERT_TRUE(Start());
    RwRaster* pRaster = RwRasterCreate(0, 16, 0, rwRASTERTYPETEXTURE);
    ASSERT_NE(pRaster, nullptr);
    // Compares the whole flag byte, so no other flag may be set along with this one.
    EXPECT_EQ(pRaster->uFlags, rwRASTERDONTALLOCATE);
    EXPECT_EQ(pRaster->iStride, 0);
    EXPECT_NE(pRaster->iDepth, 0);
    EXPECT_EQ(Ext(pRaster)->pTexture, nullptr);
    EXPECT_TRUE(RwRasterDestroy(pRaster));
    // Depth 16 when the format gave none: a camera texture without storage of size 0.
    RwRaster* pDepthless = RwRasterCreate(0, 0, 0, rwRASTERTYPEZBUFFER);
    ASSERT_NE(pDepthless, nullptr);
    EXPECT_NE(pDepthless->iDepth, 0);
    RwRasterDestroy(pDepthless);

    // Without storage the mip count comes from the size: 256 x 64 has 9 levels.
    RwRaster* pShell = RwRasterCreate(256, 64, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERDONTALLOCATE | rwRASTERFORMAT8888);
    ASSERT_NE(pShell, nullptr);
    EXPECT_EQ(Ext(pShell)->pTexture, nullptr);
    RwInt32 iLevels = 0;
    EXPECT_TRUE(RwD3D8RasterGetMipLevels(&iLevels, pShell, 0));
    EXPECT_EQ(iLevels, 9);
    RwRasterDestroy(pShell);
}

TEST_F(NativeRasterTest, PalettesAndTheirNumbers) {
    // The format is added before Start, which passes sConfig on to the device.
    PlatNullFormatListAdd(&sConfig.sTextureFormats, D3DFMT_P8);
    ASSERT_TRUE(Start());
    // A palette only with 888 or 8888.
    EXPECT_EQ(RwRasterCreate(16, 16, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMATPAL8 | rwRASTERFORMAT565), nullptr);
    // Kept in a variable because two fields are checked and the error is to be taken only once.
    RwError sError = TakeError();
    EXPECT_EQ(sError.iPluginID, rwID_COREPLUGIN);
    EXPECT_EQ(sError.iErrorCode, 2);
    // PAL4 with a format is refused at creation and made PAL8 by the query.
    EXPECT_EQ(RwRasterCreate(16, 16, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMATPAL4 | rwRASTERFORMAT888), nullptr);
    // The code has its top bit set, so the cast brings it to the signed type of iErrorCode.
    EXPECT_EQ(TakeError().iErrorCode, (RwInt32)0x8000000Du);
    // Creation and query differ here: creating with these flags fails, while the query answers
    // with the nearest format that works.
    EXPECT_EQ(RwD3D8RasterFindFormat(rwRASTERTYPETEXTURE, rwRASTERFORMATPAL4 | rwRASTERFORMAT888),
              rwRASTERFORMATPAL8 | rwRASTERFORMAT888);

    RwRaster* apRasters[3];
    for (int i = 0; i < 3; i++) {
        apRasters[i] = RwRasterCreate(16, 16, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMATPAL8 | rwRASTERFORMAT888);
        ASSERT_NE(apRasters[i], nullptr);
        ASSERT_NE(Ext(apRasters[i])->pPalette, nullptr);
        // With no palette freed yet, the numbers are handed out in order from 0.
        EXPECT_EQ(Ext(apRasters[i])->pPalette->iNumber, i);
        EXPECT_EQ(apRasters[i]->iDepth, 8);
    }
    EXPECT_EQ(PlatNullDeviceLogEntry(PlatNullDeviceLogFind("CreateTexture", 0))->auArgs[4], (uint32_t)D3DFMT_P8);
    // Freed numbers come back last in, first out.
    RwRasterDestroy(apRasters[0]);
    RwRasterDestroy(apRasters[2]);
    RwRaster* pNext = RwRasterCreate(16, 16, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMATPAL8 | rwRASTERFORMAT888);
    RwRaster* pAfter = RwRasterCreate(16, 16, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMATPAL8 | rwRASTERFORMAT888);
    ASSERT_NE(pNext, nullptr);
    ASSERT_NE(pAfter, nullptr);
    // Number 0 was freed first and 2 after it, so 2 comes back first and 0 next. Number 1 is still
    // held by the raster that was kept.
    EXPECT_EQ(Ext(pNext)->pPalette->iNumber, 2);
    EXPECT_EQ(Ext(pAfter)->pPalette->iNumber, 0);
    // A palettised raster is re-sent its palette after a reset.
    PlatNullDeviceLogClear();
    EXPECT_TRUE(RwD3D8RasterRestoreVideoMemory());
    EXPECT_GE(PlatNullDeviceLogFind("SetPaletteEntries", 0), 0);
    // Only these three are still alive; the first and last of the array were destroyed above and
    // must not be destroyed again.
    for (RwRaster* p : {apRasters[1], pNext, pAfter}) RwRasterDestroy(p);
}

TEST_F(NativeRasterTest, FormatQueryDegradesWhatTheDeviceLacks) {
    PlatNullFormatListRemove(&sConfig.sTextureFormats, D3DFMT_A8R8G8B8);
    PlatNullFormatListRemove(&sConfig.sTextureFormats, D3DFMT_L8);
    PlatNullFormatListRemove(&sConfig.sTextureFormats, D3DFMT_P8);
    ASSERT_TRUE(Start());
    // The format that stands in for 8888 depends on what else the device has, so the expected
    // value is worked out from the device instead of being fixed.
    const bool b4444 = RwD3D8CheckTextureFormat(D3DFMT_A4R4G4B4);
    const RwInt32 iNo8888 = b4444 ? rwRASTERFORMAT4444 : rwRASTERFORMAT1555;
    struct Case {
        RwInt32 iType, iFlags, iExpected;
    };
    // With 8888 gone, an explicit 8888, no format at all and an unsupported palette all end at the
    // same substitute. The mipmap bit passes through untouched, and the z-buffer's answer follows
    // the depth the device state holds.
    const Case kCases[] = {
        {rwRASTERTYPETEXTURE, rwRASTERFORMAT8888, iNo8888},
        {rwRASTERTYPETEXTURE, 0, iNo8888},
        {rwRASTERTYPETEXTURE, rwRASTERFORMATPAL8, iNo8888},  // no palettes: the bit goes
        {rwRASTERTYPETEXTURE, rwRASTERFORMATLUM8, rwRASTERFORMAT888},
        {rwRASTERTYPETEXTURE, rwRASTERFORMAT565 | rwRASTERFORMATMIPMAP, rwRASTERFORMAT565 | rwRASTERFORMATMIPMAP},
        {rwRASTERTYPEZBUFFER, 0, RwD3D8GetDeviceState()->iZBufferDepth == 16 ? 0x0700 : 0x0900},
        {rwRASTERTYPECAMERA, 0, rwRASTERFORMAT888},
    };
    for (const Case& c : kCases) {
        // Adds the flags to a failure's message, since the rows have no names.
        SCOPED_TRACE(c.iFlags);
        EXPECT_EQ(RwD3D8RasterFindFormat(c.iType, c.iFlags), c.iExpected);
    }
    // Type 3 is no raster type the query accepts. Only the error is checked, not the returned
    // format.
    RwD3D8RasterFindFormat(3, rwRASTERFORMAT565);
    EXPECT_EQ(TakeError().iErrorCode, (RwInt32)0x8000000Du);
}

TEST_F(NativeRasterTest, CameraRastersMustFitTheClientArea) {
    ASSERT_TRUE(Start());
    // One pixel wider than the 640 x 480 client area that Start sets up.
    EXPECT_EQ(RwRasterCreate(641, 480, 0, rwRASTERTYPECAMERA), nullptr);
    RwError sError = TakeError();
    EXPECT_EQ(sError.iPluginID, rwID_COREPLUGIN);
    EXPECT_EQ(sError.iErrorCode, 2);
    // The same size passes when no storage is asked for, so the limit does not apply to such a
    // raster.
    RwRaster* pShell = RwRasterCreate(641, 480, 0, (RwInt32)rwRASTERTYPECAMERA | rwRASTERDONTALLOCATE);
    ASSERT_NE(pShell, nullptr);
    RwRaster* pCamera = RwRasterCreate(640, 480, 0, rwRASTERTYPECAMERA);
    ASSERT_NE(pCamera, nullptr);
    EXPECT_EQ(pCamera->iDepth, 32);
    // A camera raster never asked for this flag but gets it: it has no device texture of its own,
    // as the null pTexture shows.
    EXPECT_EQ(pCamera->uFlags, rwRASTERDONTALLOCATE);
    EXPECT_EQ(Ext(pCamera)->pTexture, nullptr);
    RwRasterDestroy(pCamera);
    RwRasterDestroy(pShell);
    // A camera raster in a format other than the display's is refused.
    EXPECT_EQ(RwRasterCreate(64, 64, 0, (RwInt32)rwRASTERTYPECAMERA | rwRASTERFORMAT565), nullptr);
    EXPECT_EQ(TakeError().iErrorCode, (RwInt32)0x8000000Du);
}

TEST_F(NativeRasterTest, AClientSizedZBufferSharesTheDevicesDepthSurface) {
    ASSERT_TRUE(Start());
    IDirect3DSurface8* pDeviceDepth = RwD3D8GetDeviceState()->pDepthStencil;
    ASSERT_NE(pDeviceDepth, nullptr);
    RwRaster* pShared = RwRasterCreate(640, 480, 0, rwRASTERTYPEZBUFFER);
    ASSERT_NE(pShared, nullptr);
    // For a z-buffer the pTexture field holds a surface, hence the cast. At exactly the client
    // size it is the device's own depth surface and no new one.
    EXPECT_EQ(Ext(pShared)->pTexture, (IDirect3DBaseTexture8*)pDeviceDepth);
    RwRaster* pOwn = RwRasterCreate(128, 128, 0, rwRASTERTYPEZBUFFER);
    ASSERT_NE(pOwn, nullptr);
    ASSERT_NE(Ext(pOwn)->pTexture, nullptr);
    // The four shared buffers, the 2D and 3D index buffers and this one.
    EXPECT_EQ(PlatNullDeviceCountResources(D3DPOOL_DEFAULT), 7u);

    // Only the surface the raster made for itself is let go and made again. The shared pointer
    // stays as it was, because that surface belongs to the device.
    EXPECT_TRUE(RwD3D8RasterReleaseVideoMemory());
    EXPECT_EQ(Ext(pShared)->pTexture, (IDirect3DBaseTexture8*)pDeviceDepth);
    EXPECT_EQ(Ext(pOwn)->pTexture, nullptr);
    EXPECT_TRUE(RwD3D8RasterRestoreVideoMemory());
    EXPECT_NE(Ext(pOwn)->pTexture, nullptr);
    EXPECT_EQ(pShared->iWidth, 640);

    EXPECT_TRUE(RwRasterDestroy(pShared));
    EXPECT_TRUE(RwRasterDestroy(pOwn));
    // The device's own surface is still there and still the device's.
    D3DSURFACE_DESC sDesc;
    // Asking the surface itself shows that destroying the raster that shared it did not release
    // it.
    EXPECT_EQ(pDeviceDepth->pFuncs->GetDesc(pDeviceDepth, &sDesc), D3D_OK);
    RwInt32 iLevels = 0;
    RwRaster* pZ = RwRasterCreate(640, 480, 0, rwRASTERTYPEZBUFFER);
    EXPECT_TRUE(RwD3D8RasterGetMipLevels(&iLevels, pZ, 0));
    EXPECT_EQ(iLevels, 1);
    RwRasterDestroy(pZ);
}

TEST_F(NativeRasterTest, CameraTexturesRetryOnceWhenVideoMemoryRunsOut) {
    ASSERT_TRUE(Start());
    RwRaster* pTarget = RwRasterCreate(64, 64, 0, rwRASTERTYPECAMERATEXTURE);
    ASSERT_NE(pTarget, nullptr);
    ASSERT_NE(Ext(pTarget)->pTexture, nullptr);
    // Index 3 is the usage. The log was cleared at the end of Start, so the first CreateTexture
    // found is this raster's.
    EXPECT_EQ(PlatNullDeviceLogEntry(PlatNullDeviceLogFind("CreateTexture", 0))->auArgs[3], D3DUSAGE_RENDERTARGET);
    // Released and created again around a reset.
    EXPECT_TRUE(RwD3D8RasterReleaseVideoMemory());
    EXPECT_EQ(Ext(pTarget)->pTexture, nullptr);
    EXPECT_TRUE(RwD3D8RasterRestoreVideoMemory());
    EXPECT_NE(Ext(pTarget)->pTexture, nullptr);

    // The limit goes into a copy, so sConfig keeps the roomy settings that are put back below.
    S_PlatNullDeviceConfig sTight = sConfig;
    // Room for the four shared vertex buffers, the 64 x 64 target at 4 bytes a texel (16384) and
    // 1024 bytes more. A 256 x 256 target needs 131072 bytes even at 2 bytes a texel, so it cannot
    // fit.
    sTight.uVideoMemoryBytes = 4 * kRwD3D8SharedVertexBufferSize + 64 * 64 * 4 + 1024;
    PlatNullDeviceSetConfig(&sTight);
    PlatNullDeviceLogClear();
    EXPECT_EQ(RwRasterCreate(256, 256, 0, rwRASTERTYPECAMERATEXTURE), nullptr);
    // The discard call shows that the driver tried to free managed memory before it gave up.
    EXPECT_GE(PlatNullDeviceLogFind("ResourceManagerDiscardBytes", 0), 0);
    EXPECT_EQ(TakeError().iErrorCode, 2);
    // The normal limit is back before the remaining raster is destroyed and the engine stopped.
    PlatNullDeviceSetConfig(&sConfig);
    RwRasterDestroy(pTarget);
}

TEST_F(NativeRasterTest, DestroyingTheBoundRasterUnbindsStageZero) {
    ASSERT_TRUE(Start());
    RwRaster* pRaster = RwRasterCreate(16, 16, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    ASSERT_NE(pRaster, nullptr);
    ASSERT_TRUE(RwD3D8SetRasterStage(pRaster, 0));
    EXPECT_TRUE(RwRasterDestroy(pRaster));
    // The stage has to forget the raster, or it would go on pointing at one that no longer exists.
    EXPECT_EQ(RwD3D8GetRasterStage(0), nullptr);
}

}  // namespace

namespace {

// The levels a cube raster's texture was made with: the last CreateCubeTexture's argument.
uint32_t CubeLevelsAsked() {
    // Stays at -1 when no cube texture was made. The function then returns ~0u, which matches none
    // of the level counts the cases expect.
    int iAt = -1;
    // Each search starts one past the last hit, so the loop ends with the newest call, whatever
    // earlier cases left in the log.
    for (int i = PlatNullDeviceLogFind("CreateCubeTexture", 0); i >= 0; i = PlatNullDeviceLogFind("CreateCubeTexture", i + 1)) {
        iAt = i;
    }
    return iAt >= 0 ? PlatNullDeviceLogEntry((uint32_t)iAt)->auArgs[1] : ~0u;
}

}  // namespace

// A raster made without storage gets a managed cube texture of its width: the levels asked
// for where the device keeps cube levels, else one; a raster that has a texture
// already, or a cube the device refuses, gets none.
TEST_F(NativeRasterTest, CubeTexturesForRastersWithoutStorage) {
    // The device's cube abilities and the raster's edge go in; whether a texture is made, and with
    // how many levels, is expected out. uLevels is looked at only when bMade is true.
    struct Case {
        const char* pszWhat;
        uint32_t uCubeCaps;  // the cube bits of the texture caps
        RwInt32 iEdge;
        bool bMade;
        uint32_t uLevels;
    };
    const uint32_t uCube = D3DPTEXTURECAPS_CUBEMAP;
    // Every case asks for 3 levels. They are granted only in the first row, where the MIPCUBEMAP
    // bit is set; the next two rows get 1. The last row has the right bits and fails on its edge
    // of 4096 alone.
    const Case kCases[] = {
        {"levels between which the device filters", uCube | D3DPTEXTURECAPS_MIPCUBEMAP, 16, true, 3},
        {"power-of-two cubes without levels", uCube | D3DPTEXTURECAPS_CUBEMAP_POW2, 16, true, 1},
        {"one level where the device has no cube levels", uCube, 16, true, 1},
        {"no cube textures at all", 0, 16, false, 0},
        {"wider than the device's largest", uCube | D3DPTEXTURECAPS_MIPCUBEMAP, 4096, false, 0},
    };
    for (const Case& c : kCases) {
        // sConfig lives through the whole loop, so the bits of the case before are cleared before
        // this case's are set.
        sConfig.asAdapters[0].sCaps.TextureCaps &=
            ~(D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_MIPCUBEMAP | D3DPTEXTURECAPS_CUBEMAP_POW2);
        sConfig.asAdapters[0].sCaps.TextureCaps |= c.uCubeCaps;
        ASSERT_TRUE(Start()) << c.pszWhat;
        // The running engine holds resources of its own, so the counts below are compared with
        // this number and not with zero.
        const uint32_t uBefore = PlatNullDeviceCountResources(-1);
        RwRaster* pRaster =
            RwRasterCreate(c.iEdge, c.iEdge, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT8888 | rwRASTERDONTALLOCATE);
        ASSERT_NE(pRaster, nullptr) << c.pszWhat;
        EXPECT_EQ(RwD3D8RasterCreateCubeTexture(pRaster, D3DFMT_A8R8G8B8, 3), c.bMade ? TRUE : FALSE) << c.pszWhat;
        EXPECT_EQ(RwD3D8RasterIsCubeRaster(pRaster), c.bMade ? TRUE : FALSE) << c.pszWhat;
        EXPECT_EQ(Ext(pRaster)->pTexture != nullptr, c.bMade) << c.pszWhat;
        // Success also clears the flag that said the raster had no storage; a refusal leaves it
        // set.
        EXPECT_EQ((pRaster->uFlags & rwRASTERDONTALLOCATE) == 0, c.bMade) << c.pszWhat;
        if (c.bMade) {
            EXPECT_EQ(CubeLevelsAsked(), c.uLevels) << c.pszWhat;
            EXPECT_EQ(PlatNullDeviceCountResources(-1), uBefore + 1) << c.pszWhat;
            // It has its texture now: a second is refused and the first kept.
            IDirect3DBaseTexture8* pFirst = Ext(pRaster)->pTexture;
            // The refusal must leave the first texture in place, which the unchanged pointer on
            // the next line confirms.
            EXPECT_FALSE(RwD3D8RasterCreateCubeTexture(pRaster, D3DFMT_A8R8G8B8, 1)) << c.pszWhat;
            EXPECT_EQ(Ext(pRaster)->pTexture, pFirst) << c.pszWhat;
        }
        EXPECT_TRUE(RwRasterDestroy(pRaster));
        // Back to the starting count, so destroying the raster released its cube texture as well.
        EXPECT_EQ(PlatNullDeviceCountResources(-1), uBefore) << c.pszWhat;
        // The engine is taken down in every round so that the next Start brings it up with the
        // changed caps.
        RwEngineStop();
        RwEngineClose();
        RwEngineTerm();
        // With the flags cleared, TearDown does not stop the engine a second time. If an ASSERT
        // leaves the loop early they are still set, and TearDown does the closing.
        bStarted = bOpened = bInited = false;
    }
}
