// The engine's camera clear, immediate-mode 2D and immediate-mode 3D drawn for real on the
// OpenGL device under SDL's offscreen driver, read back from the device's back buffer:
// colours, positions, the shift of a sub-raster camera, the camera's view and projection, and
// the same after a lost device has been reset.
#include <vector>

#include "engine/src/pipe/p2/p2.h"
#include "tests/engine_driver/engine_scene_fixture.h"

namespace {

// Engine render states: stage 0's raster, and the cull mode (screen-space quads are drawn
// whichever way they wind).
constexpr RwInt32 kGlDrawTextureRasterState = 1;
constexpr RwInt32 kGlDrawCullModeState = 20;
constexpr RwInt32 kGlDrawCullNone = 1;

class GlDrawTest : public EngineSceneFixture {
protected:
    void TearDown() override {
        if (pSub) RwRasterDestroy(pSub);
        EngineSceneFixture::TearDown();
    }

    // A screen rectangle of one colour as a two-triangle strip.
    static bool DrawRect(float x1, float y1, float x2, float y2, RwUInt32 uColour) {
        RwIm2DVertex asQuad[4] = {{x1, y1, 0.5f, 1.0f, uColour, 0.0f, 0.0f},
                                  {x2, y1, 0.5f, 1.0f, uColour, 1.0f, 0.0f},
                                  {x1, y2, 0.5f, 1.0f, uColour, 0.0f, 1.0f},
                                  {x2, y2, 0.5f, 1.0f, uColour, 1.0f, 1.0f}};
        return RwIm2DRenderPrimitive(rwPRIMTYPETRISTRIP, asQuad, 4) == TRUE;
    }

    // Clears the camera to dark blue and draws a red rectangle inside one update.
    bool DrawFrame() {
        RwRGBA sBlue = {0, 0, 96, 255};
        if (!RwCameraClear(pCamera, &sBlue, rwCAMERACLEARIMAGE | rwCAMERACLEARZ)) return false;
        if (!RwCameraBeginUpdate(pCamera)) return false;
        RwRenderStateSet(kGlDrawTextureRasterState, nullptr);
        RwRenderStateSet(kGlDrawCullModeState, (void*)(intptr_t)kGlDrawCullNone);
        const bool bDrawn = DrawRect(100.0f, 100.0f, 200.0f, 150.0f, 0xFFFF0000u);
        RwCameraEndUpdate(pCamera);
        return bDrawn;
    }

    // Looks from (0, 0, -5) along +z through a 0.5 x 0.375 view window: a world point (x, y, 0)
    // lands at column 320 - 128 x (the camera's right is the screen's left) and row
    // 240 - 128 y.
    void PlaceCamera() {
        const RwV3d sBack = {0.0f, 0.0f, -5.0f};
        RwFrameTranslate(pFrame, &sBack, rwCOMBINEREPLACE);
        const RwV2d sWindow = {0.5f, 0.375f};
        RwCameraSetViewWindow(pCamera, &sWindow);
    }
    static RwIm3DVertex WorldVertex(RwReal x, RwReal y, RwReal z, RwUInt32 uColour) {
        RwIm3DVertex v = {};
        v.objVertex = {x, y, z};
        v.objNormal = {0.0f, 0.0f, -1.0f};
        v.uColour = uColour;
        return v;
    }
    // A world rectangle at depth z: four vertices and six indices through the shared index
    // buffer, or six vertices as a plain triangle list.
    static bool DrawWorldRect(RwReal x1, RwReal y1, RwReal x2, RwReal y2, RwReal z, RwUInt32 uColour, bool bIndexed) {
        RwIm3DVertex asCorners[4] = {WorldVertex(x1, y1, z, uColour), WorldVertex(x2, y1, z, uColour),
                                     WorldVertex(x2, y2, z, uColour), WorldVertex(x1, y2, z, uColour)};
        RwImVertexIndex auIndices[6] = {0, 1, 2, 0, 2, 3};
        bool bDrawn;
        if (bIndexed) {
            if (!RwIm3DTransform(asCorners, 4, nullptr, rwIM3D_ALLOPAQUE)) return false;
            bDrawn = RwIm3DRenderIndexedPrimitive(rwPRIMTYPETRILIST, auIndices, 6) == TRUE;
        } else {
            RwIm3DVertex asList[6];
            for (int i = 0; i < 6; i++) asList[i] = asCorners[auIndices[i]];
            if (!RwIm3DTransform(asList, 6, nullptr, rwIM3D_ALLOPAQUE)) return false;
            bDrawn = RwIm3DRenderPrimitive(rwPRIMTYPETRILIST) == TRUE;
        }
        return RwIm3DEnd() && bDrawn;
    }
    // Clears to dark blue and draws, inside one update: a red rectangle over columns 64 to 191
    // and rows 48 to 175 at depth 0 (indexed), a green one nearer (depth -1, 160 pixels a
    // unit) over columns 128 to 223 and rows 80 to 159, and a white one behind (depth 1,
    // 106.7 pixels a unit) over columns 0 to 159 and rows 112 to 186, which the red hides
    // where they meet.
    bool DrawWorldFrame() {
        RwRGBA sBlue = {0, 0, 96, 255};
        if (!RwCameraClear(pCamera, &sBlue, rwCAMERACLEARIMAGE | rwCAMERACLEARZ)) return false;
        if (!RwCameraBeginUpdate(pCamera)) return false;
        RwRenderStateSet(kGlDrawTextureRasterState, nullptr);
        RwRenderStateSet(kGlDrawCullModeState, (void*)(intptr_t)kGlDrawCullNone);
        bool bDrawn = DrawWorldRect(1.0f, 0.5f, 2.0f, 1.5f, 0.0f, 0xFFFF0000u, true);
        bDrawn = DrawWorldRect(0.6f, 0.5f, 1.2f, 1.0f, -1.0f, 0xFF00FF00u, false) && bDrawn;
        bDrawn = DrawWorldRect(1.5f, 0.5f, 3.3f, 1.2f, 1.0f, 0xFFFFFFFFu, true) && bDrawn;
        RwCameraEndUpdate(pCamera);
        return bDrawn;
    }
    static void ExpectWorldFrame(const std::vector<RwUInt32>& auPixels) {
        ASSERT_EQ(auPixels.size(), (size_t)kSceneWidth * kSceneHeight);
        // The red rectangle and its edges.
        EXPECT_EQ(Rgb(auPixels, 100, 60), 0xFF0000u);
        EXPECT_EQ(Rgb(auPixels, 66, 50), 0xFF0000u);
        EXPECT_EQ(Rgb(auPixels, 189, 173), 0xFF0000u);
        EXPECT_EQ(Rgb(auPixels, 62, 60), 0x000060u);
        EXPECT_EQ(Rgb(auPixels, 194, 60), 0x000060u);
        EXPECT_EQ(Rgb(auPixels, 128, 46), 0x000060u);
        EXPECT_EQ(Rgb(auPixels, 180, 178), 0x000060u);
        // Its mirror images across the middle stay clear: neither axis is flipped.
        EXPECT_EQ(Rgb(auPixels, 512, 60), 0x000060u);
        EXPECT_EQ(Rgb(auPixels, 100, 420), 0x000060u);
        // The nearer green one covers the red it overlaps.
        EXPECT_EQ(Rgb(auPixels, 160, 120), 0x00FF00u);
        EXPECT_EQ(Rgb(auPixels, 220, 82), 0x00FF00u);
        EXPECT_EQ(Rgb(auPixels, 160, 165), 0xFF0000u);
        EXPECT_EQ(Rgb(auPixels, 227, 120), 0x000060u);
        // The white one behind is hidden by the red and seen beside and below it.
        EXPECT_EQ(Rgb(auPixels, 100, 120), 0xFF0000u);
        EXPECT_EQ(Rgb(auPixels, 40, 120), 0xFFFFFFu);
        EXPECT_EQ(Rgb(auPixels, 100, 181), 0xFFFFFFu);
        EXPECT_EQ(Rgb(auPixels, 40, 190), 0x000060u);
        EXPECT_EQ(Rgb(auPixels, 40, 108), 0x000060u);
    }

    static void ExpectRectangle(const std::vector<RwUInt32>& auPixels) {
        ASSERT_EQ(auPixels.size(), (size_t)kSceneWidth * kSceneHeight);
        EXPECT_EQ(Rgb(auPixels, 100, 100), 0xFF0000u);
        EXPECT_EQ(Rgb(auPixels, 199, 149), 0xFF0000u);
        EXPECT_EQ(Rgb(auPixels, 150, 125), 0xFF0000u);
        EXPECT_EQ(Rgb(auPixels, 99, 100), 0x000060u);
        EXPECT_EQ(Rgb(auPixels, 200, 149), 0x000060u);
        EXPECT_EQ(Rgb(auPixels, 150, 150), 0x000060u);
        EXPECT_EQ(Rgb(auPixels, 0, 0), 0x000060u);
        EXPECT_EQ(Rgb(auPixels, 639, 479), 0x000060u);
    }

    RwRaster* pSub = nullptr;
};

TEST_F(GlDrawTest, ARectangleLandsOnItsPixels) {
    ASSERT_TRUE(DrawFrame());
    ExpectRectangle(ReadBack());
    EXPECT_NE(RwCameraShowRaster(pCamera, hWindow, 0), nullptr);
}

TEST_F(GlDrawTest, ASubRasterCameraDrawsShiftedByItsPosition) {
    RwRGBA sBlack = {0, 0, 0, 255};
    ASSERT_NE(RwCameraClear(pCamera, &sBlack, rwCAMERACLEARIMAGE | rwCAMERACLEARZ), nullptr);
    pSub = RwRasterCreate(0, 0, 0, (RwInt32)rwRASTERTYPECAMERA | rwRASTERDONTALLOCATE);
    ASSERT_NE(pSub, nullptr);
    const RwRect sRect = {10, 20, 100, 100};
    ASSERT_NE(RwRasterSubRaster(pSub, pRaster, &sRect), nullptr);
    RwCameraSetRaster(pCamera, pSub);
    ASSERT_NE(RwCameraBeginUpdate(pCamera), nullptr);
    RwRenderStateSet(kGlDrawTextureRasterState, nullptr);
    RwRenderStateSet(kGlDrawCullModeState, (void*)(intptr_t)kGlDrawCullNone);
    ASSERT_TRUE(DrawRect(0.0f, 0.0f, 20.0f, 20.0f, 0xFF00FF00u));
    // Outside the sub-raster's viewport nothing is drawn.
    ASSERT_TRUE(DrawRect(150.0f, 0.0f, 200.0f, 10.0f, 0xFF00FF00u));
    RwCameraEndUpdate(pCamera);
    RwCameraSetRaster(pCamera, pRaster);
    const std::vector<RwUInt32> auPixels = ReadBack();
    ASSERT_FALSE(auPixels.empty());
    EXPECT_EQ(Rgb(auPixels, 10, 20), 0x00FF00u);
    EXPECT_EQ(Rgb(auPixels, 29, 39), 0x00FF00u);
    EXPECT_EQ(Rgb(auPixels, 9, 20), 0u);
    EXPECT_EQ(Rgb(auPixels, 30, 39), 0u);
    EXPECT_EQ(Rgb(auPixels, 29, 40), 0u);
    EXPECT_EQ(Rgb(auPixels, 165, 25), 0u);
}

TEST_F(GlDrawTest, ATextureRenderedOntoTheCameraLandsTexelForPixel) {
    RwRGBA sBlack = {0, 0, 0, 255};
    ASSERT_NE(RwCameraClear(pCamera, &sBlack, rwCAMERACLEARIMAGE | rwCAMERACLEARZ), nullptr);
    RwRaster* pTexture = RwRasterCreate(4, 4, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    ASSERT_NE(pTexture, nullptr);
    RwUInt8* pTexels = RwRasterLock(pTexture, 0, rwRASTERLOCKWRITE);
    ASSERT_NE(pTexels, nullptr);
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 4; x++) {
            RwUInt8* p = pTexels + y * RwRasterGetStride(pTexture) + 4 * x;
            p[0] = (RwUInt8)(y * 80);  // blue
            p[1] = 0;
            p[2] = (RwUInt8)(x * 80);  // red
            p[3] = 255;
        }
    }
    RwRasterUnlock(pTexture);
    ASSERT_NE(RwRasterPushContext(pRaster), nullptr);
    EXPECT_NE(RwRasterRender(pTexture, 100, 50), nullptr);
    RwRasterPopContext();
    const std::vector<RwUInt32> auPixels = ReadBack();
    ASSERT_FALSE(auPixels.empty());
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 4; x++) {
            EXPECT_EQ(Rgb(auPixels, 100 + x, 50 + y), ((RwUInt32)(x * 80) << 16) | (RwUInt32)(y * 80)) << x << "," << y;
        }
    }
    EXPECT_EQ(Rgb(auPixels, 104, 50), 0u);
    EXPECT_EQ(Rgb(auPixels, 100, 54), 0u);
    RwRasterDestroy(pTexture);
}

TEST_F(GlDrawTest, AfterALostDeviceIsResetTheFrameIsDrawnAgain) {
    ASSERT_TRUE(DrawFrame());
    ASSERT_NE(RwCameraShowRaster(pCamera, hWindow, 0), nullptr);
    PlatNullDeviceLogClear();
    PlatNullDeviceSimulateLost(1);
    EXPECT_FALSE(DrawFrame());
    // The update resets the device; that frame's clear came before the reset, so the next
    // frame is the first whole one.
    ASSERT_TRUE(DrawFrame());
    EXPECT_GE(PlatNullDeviceLogFind("Reset", 0), 0);
    ASSERT_NE(RwCameraShowRaster(pCamera, hWindow, 0), nullptr);
    ASSERT_TRUE(DrawFrame());
    ExpectRectangle(ReadBack());
    EXPECT_NE(RwCameraShowRaster(pCamera, hWindow, 0), nullptr);
}

TEST_F(GlDrawTest, Im3DThroughTheCameraLandsWhereItsViewAndProjectionPutIt) {
    PlaceCamera();
    ASSERT_TRUE(DrawWorldFrame());
    ExpectWorldFrame(ReadBack());
    EXPECT_NE(RwCameraShowRaster(pCamera, hWindow, 0), nullptr);
}

TEST_F(GlDrawTest, Im3DAfterALostDeviceIsResetIsDrawnAgain) {
    PlaceCamera();
    ASSERT_TRUE(DrawWorldFrame());
    ASSERT_NE(RwCameraShowRaster(pCamera, hWindow, 0), nullptr);
    PlatNullDeviceLogClear();
    PlatNullDeviceSimulateLost(1);
    EXPECT_FALSE(DrawWorldFrame());
    ASSERT_TRUE(DrawWorldFrame());
    EXPECT_GE(PlatNullDeviceLogFind("Reset", 0), 0);
    ASSERT_NE(RwCameraShowRaster(pCamera, hWindow, 0), nullptr);
    // The shared index buffer was dropped for the reset and made again: indexed batches draw.
    PlatNullDeviceLogClear();
    ASSERT_TRUE(DrawWorldFrame());
    EXPECT_GE(PlatNullDeviceLogFind("DrawIndexedPrimitive", 0), 0);
    ExpectWorldFrame(ReadBack());
    EXPECT_NE(RwCameraShowRaster(pCamera, hWindow, 0), nullptr);
}

}  // namespace

namespace {

struct GlDrawLitVertex {
    float x, y, z;
    float nx, ny, nz;
};

}  // namespace

// A cube raster made by the driver: each face locked and filled through the raster, then a
// quad facing the camera looks its camera-space normal up in the cube and shows the negative
// z face's colour.
TEST_F(GlDrawTest, ACubeRasterShowsTheFaceItsNormalsPointAt) {
    PlaceCamera();
    RwRaster* pCube = RwRasterCreate(4, 4, 0, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT888 | rwRASTERDONTALLOCATE);
    ASSERT_NE(pCube, nullptr);
    ASSERT_TRUE(RwD3D8RasterCreateCubeTexture(pCube, D3DFMT_X8R8G8B8, 1));
    EXPECT_TRUE(RwD3D8RasterIsCubeRaster(pCube));
    const RwUInt32 kFaceColours[6] = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFF00u, 0x00FFFFu, 0xFF00FFu};
    for (RwInt32 iFace = 0; iFace < 6; iFace++) {
        RwD3D8RasterSetCubeFace(pCube, iFace);
        RwUInt8* pTexels = RwRasterLock(pCube, 0, rwRASTERLOCKWRITE);
        ASSERT_NE(pTexels, nullptr) << iFace;
        for (int y = 0; y < 4; y++) {
            for (int x = 0; x < 4; x++) {
                std::memcpy(pTexels + y * RwRasterGetStride(pCube) + 4 * x, &kFaceColours[iFace], 4);
            }
        }
        RwRasterUnlock(pCube);
    }
    RwD3D8RasterSetCubeFace(pCube, 0);
    RwRGBA sBlack = {0, 0, 0, 255};
    ASSERT_NE(RwCameraClear(pCamera, &sBlack, rwCAMERACLEARIMAGE | rwCAMERACLEARZ), nullptr);
    ASSERT_NE(RwCameraBeginUpdate(pCamera), nullptr);
    RwD3D8SetRasterStage(pCube, 0);
    RwD3D8SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    RwD3D8SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    RwD3D8SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
    RwD3D8SetRenderState(D3DRS_LIGHTING, 0);
    RwD3D8SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    RwMatrix sIdentity;
    RwMatrixSetIdentity(&sIdentity);
    RwD3D8SetTransformWorld(&sIdentity);
    RwD3D8SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
    // Facing the camera: the normal points back along -z.
    const GlDrawLitVertex asQuad[4] = {{-0.5f, 0.5f, 0, 0, 0, -1}, {0.5f, 0.5f, 0, 0, 0, -1}, {-0.5f, -0.5f, 0, 0, 0, -1},
                                       {0.5f, -0.5f, 0, 0, 0, -1}};
    // Drawn from memory, past the engine's own draws: its queued states go to the device first.
    RwD3D8RenderStateFlushCache();
    IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
    EXPECT_EQ(pDevice->pFuncs->DrawPrimitiveUP(pDevice, D3DPT_TRIANGLESTRIP, 2, asQuad, sizeof asQuad[0]), D3D_OK);
    RwD3D8SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    RwD3D8SetRasterStage(nullptr, 0);
    RwCameraEndUpdate(pCamera);
    const std::vector<RwUInt32> auPixels = ReadBack();
    ASSERT_FALSE(auPixels.empty());
    EXPECT_EQ(Rgb(auPixels, 320, 240), kFaceColours[D3DCUBEMAP_FACE_NEGATIVE_Z]) << std::hex << Rgb(auPixels, 320, 240);
    EXPECT_EQ(Rgb(auPixels, 20, 20), 0u);
    RwRasterDestroy(pCube);
}
