// Immediate-mode 3D on the null device, read from its call log: the batch limits, the
// primitive counts of every type, the three ways the submit node draws and the shared index
// buffer's filling, discarding and absence.
#include <cstring>
#include <vector>

#include "engine/src/pipe/p2/p2.h"
#include "platform/os/os.h"
#include "tests/engine_driver/null_driver_fixture.h"
#include "tests/support/skip.h"

namespace {

// Checks immediate-mode 3D twice over: by the device calls it causes and by the pixels it
// produces. In the first group, DrawBatch() clears the log, transforms vertices, renders and ends
// the batch, then Draws() turns the logged calls into Im3DDraw records to compare. A batch exists
// only between a successful RwIm3DTransform() and RwIm3DEnd(), and rendering outside that span
// fails. The index buffer position survives from batch to batch, so several tests depend on the
// order of their draws. The second group opens a real OpenGL device and reads back the back
// buffer, skipping where no window or device can be had.
struct Im3DDraw {
    std::string sCall;
    uint32_t uType;
    uint32_t uPrimitives;
    uint32_t uStart;  // start vertex or start index
};

// Both the plugin and the code must match, since an error code only has meaning within its plugin.
bool ErrorIsCore(const RwError& sError, RwInt32 iCode) {
    return sError.iPluginID == rwID_COREPLUGIN && sError.iErrorCode == iCode;
}

class Im3DTest : public NullDriverFixture {
protected:
    void SetUp() override {
        NullDriverFixture::SetUp();
        ASSERT_TRUE(Start());
        // What a camera's begin update would do: draws count only inside a scene.
        IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
        ASSERT_EQ(pDevice->pFuncs->BeginScene(pDevice), D3D_OK);
        // 70,000 is more than a batch may hold, so the test of the oversized batch still passes a
        // pointer to enough real vertices.
        asVertices.resize(70000);
        for (size_t i = 0; i < asVertices.size(); i++) {
            RwIm3DVertex& v = asVertices[i];
            v.objVertex = {(RwReal)(i % 7), (RwReal)(i % 5), 1.0f};
            v.objNormal = {0, 0, 1};
            v.uColour = 0xFF000000u | (uint32_t)i;
            v.u = 0.25f;
            v.v = 0.75f;
        }
        // Indices repeat 0, 1, 2, 3, so any indexed batch needs at least four vertices to stay in
        // range.
        for (size_t i = 0; i < auIndices.size(); i++) auIndices[i] = (RwImVertexIndex)(i % 4);
    }
    void TearDown() override {
        // The scene is closed while the device still exists. The device is checked because
        // teardown also runs when SetUp() failed early.
        if (IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice()) pDevice->pFuncs->EndScene(pDevice);
        NullDriverFixture::TearDown();
    }
    // The lock of so many bytes in the log since the last clear, as (offset, flags without
    // the no-system-lock bit); empty when there is none. Index and vertex locks of a test
    // differ in size.
    static std::vector<uint32_t> LockOf(uint32_t uBytes) {
        // Locks are told apart by size alone and the first match wins, so a test must pick counts
        // whose index bytes differ from its vertex bytes. Nine indices take 18 bytes, for
        // instance, which is no multiple of a vertex size.
        for (uint32_t i = 0; i < PlatNullDeviceLogCount(); i++) {
            const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
            if (strcmp(p->pszName, "Lock") == 0 && p->auArgs[2] == uBytes) {
                return {p->auArgs[1], p->auArgs[3] & ~D3DLOCK_NOSYSLOCK};
            }
        }
        return {};
    }
    static bool HasCall(const char* pszName, uint32_t uArg0) {
        for (uint32_t i = 0; i < PlatNullDeviceLogCount(); i++) {
            const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
            if (strcmp(p->pszName, pszName) == 0 && p->auArgs[0] == uArg0) return true;
        }
        return false;
    }
    // The draw calls in the log since the last clear.
    static std::vector<Im3DDraw> Draws() {
        // The four calls keep their primitive count in different arguments: 2, 4, 1 and 3 in the
        // order below. The two UP calls read from the caller's memory and have no start position,
        // so 0 is recorded.
        std::vector<Im3DDraw> asOut;
        for (uint32_t i = 0; i < PlatNullDeviceLogCount(); i++) {
            const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
            const std::string sName = p->pszName;
            if (sName == "DrawPrimitive") asOut.push_back({sName, p->auArgs[0], p->auArgs[2], p->auArgs[1]});
            if (sName == "DrawIndexedPrimitive") asOut.push_back({sName, p->auArgs[0], p->auArgs[4], p->auArgs[3]});
            if (sName == "DrawPrimitiveUP") asOut.push_back({sName, p->auArgs[0], p->auArgs[1], 0});
            if (sName == "DrawIndexedPrimitiveUP") asOut.push_back({sName, p->auArgs[0], p->auArgs[3], 0});
        }
        return asOut;
    }
    // Transforms a batch of the first n vertices, draws it and ends it; the draws it made.
    std::vector<Im3DDraw> DrawBatch(RwUInt32 uVertices, RwInt32 iType, RwInt32 iIndices = -1) {
        PlatNullDeviceLogClear();
        EXPECT_NE(RwIm3DTransform(asVertices.data(), uVertices, nullptr, 0), nullptr);
        if (iIndices < 0) {
            EXPECT_TRUE(RwIm3DRenderPrimitive(iType));
        } else {
            EXPECT_TRUE(RwIm3DRenderIndexedPrimitive(iType, auIndices.data(), iIndices));
        }
        EXPECT_TRUE(RwIm3DEnd());
        return Draws();
    }
    std::vector<RwIm3DVertex> asVertices;
    std::vector<RwImVertexIndex> auIndices = std::vector<RwImVertexIndex>(70000);
};

TEST_F(Im3DTest, MoreVerticesThanTheBatchCountHoldsAreRefused) {
    PlatNullDeviceLogClear();
    // 65,536 is one more than a 16-bit count can hold. The refusal must leave no batch active, so
    // the render and end calls after it fail too.
    EXPECT_EQ(RwIm3DTransform(asVertices.data(), 65536, nullptr, 0), nullptr);
    EXPECT_TRUE(ErrorIsCore(TakeError(), E_RW_TOOMANYVERTICES));
    EXPECT_FALSE(RwIm3DRenderPrimitive(rwPRIMTYPETRILIST));
    EXPECT_TRUE(ErrorIsCore(TakeError(), E_RW_IM3DNOTACTIVE));
    EXPECT_FALSE(RwIm3DEnd());
    EXPECT_TRUE(Draws().empty());
    // The largest batch the count can hold draws whole.
    const std::vector<Im3DDraw> asDraws = DrawBatch(65535, rwPRIMTYPETRILIST);
    ASSERT_EQ(asDraws.size(), 1u);
    EXPECT_EQ(asDraws[0].sCall, "DrawPrimitive");
    // 65,535 / 3 = 21,845 triangles with nothing left over.
    EXPECT_EQ(asDraws[0].uPrimitives, 21845u);
}

TEST_F(Im3DTest, PrimitiveCountsFollowTheTypeAndIndexCountsAreRoundedDown) {
    struct Case {
        RwInt32 iType;
        RwUInt32 uVertices;
        RwInt32 iIndices;  // -1: not indexed
        uint32_t uDeviceType;
        uint32_t uPrimitives;
    };
    // Lists divide and drop the remainder: 7 vertices give 2 triangles or 3 lines. Connected types
    // share vertices: a polyline of 5 has 5 - 1 = 4 lines, a strip of 6 has 6 - 2 = 4 triangles
    // and a fan of 5 has 3.
    const Case kCases[] = {
        {rwPRIMTYPETRILIST, 4, 8, D3DPT_TRIANGLELIST, 2},  // 8 indices draw as 6
        {rwPRIMTYPELINELIST, 4, 5, D3DPT_LINELIST, 2},     // 5 indices draw as 4
        {rwPRIMTYPEPOLYLINE, 5, -1, D3DPT_LINESTRIP, 4},
        {rwPRIMTYPETRILIST, 7, -1, D3DPT_TRIANGLELIST, 2},
        {rwPRIMTYPETRISTRIP, 6, -1, D3DPT_TRIANGLESTRIP, 4},
        {rwPRIMTYPETRIFAN, 5, -1, D3DPT_TRIANGLEFAN, 3},
        {rwPRIMTYPELINELIST, 7, -1, D3DPT_LINELIST, 3},
    };
    for (const Case& c : kCases) {
        const std::vector<Im3DDraw> asDraws = DrawBatch(c.uVertices, c.iType, c.iIndices);
        ASSERT_EQ(asDraws.size(), 1u) << c.iType << " " << c.uVertices;
        EXPECT_EQ(asDraws[0].uType, c.uDeviceType) << c.iType;
        EXPECT_EQ(asDraws[0].uPrimitives, c.uPrimitives) << c.iType << " " << c.uVertices;
    }
}

TEST_F(Im3DTest, IndexedBatchesChooseTheIndexBufferOrDeindexedVertices) {
    struct Case {
        RwUInt32 uVertices;
        RwInt32 iIndices;
        const char* pszCall;
    };
    // More than 8 indices go through the index buffer whatever the vertex count, as 30 with 9
    // shows. At 8 or fewer the vertices are copied unless there are fewer of them than indices; 8
    // with 8 is equal and so is copied.
    const Case kCases[] = {
        {4, 9, "DrawIndexedPrimitive"},  // more than 8 indices
        {4, 6, "DrawIndexedPrimitive"},  // fewer vertices than indices
        {10, 6, "DrawPrimitive"},        // a few indices over more vertices: copied in index order
        {8, 8, "DrawPrimitive"},
        {30, 9, "DrawIndexedPrimitive"},
    };
    for (const Case& c : kCases) {
        const std::vector<Im3DDraw> asDraws = DrawBatch(c.uVertices, rwPRIMTYPETRILIST, c.iIndices);
        ASSERT_EQ(asDraws.size(), 1u) << c.uVertices << " " << c.iIndices;
        EXPECT_EQ(asDraws[0].sCall, c.pszCall) << c.uVertices << " " << c.iIndices;
        // The count must be the same on both paths: 8 indices give 8 / 3 = 2 triangles, the last
        // two being dropped.
        EXPECT_EQ(asDraws[0].uPrimitives, (uint32_t)c.iIndices / 3);
    }
}

TEST_F(Im3DTest, DeindexedVerticesAreCopiedInIndexOrder) {
    const RwImVertexIndex auOrder[3] = {2, 0, 3};
    PlatNullDeviceLogClear();
    // Three indices over six vertices take the copying path.
    ASSERT_NE(RwIm3DTransform(asVertices.data(), 6, nullptr, rwIM3D_VERTEXUV), nullptr);
    ASSERT_TRUE(RwIm3DRenderIndexedPrimitive(rwPRIMTYPETRILIST, const_cast<RwImVertexIndex*>(auOrder), 3));
    RwIm3DEnd();
    // The last vertex-buffer lock holds three 24-byte vertices: position, colour, u, v.
    const int iLock = PlatNullDeviceLogFind("Lock", 0);
    ASSERT_GE(iLock, 0);
    // The copy leaves out the normal: 12 bytes of position, 4 of colour and 8 of texture
    // coordinates make 24, so the lock is 72 bytes. The vertex format checked below has no normal
    // either.
    EXPECT_EQ(PlatNullDeviceLogEntry(iLock)->auArgs[2], 3u * 24u);
    const int iShader = PlatNullDeviceLogFind("SetVertexShader", 0);
    ASSERT_GE(iShader, 0);
    EXPECT_EQ(PlatNullDeviceLogEntry(iShader)->auArgs[0], D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
}

TEST_F(Im3DTest, TheIndexBufferFillsOnAndIsDiscardedWhenItWouldReach65536) {
    // All counts in this test are multiples of three, so none is rounded and the positions are
    // plain sums. An index takes two bytes, which is why lock sizes and offsets are doubled while
    // uStart is not.
    DrawBatch(40000, rwPRIMTYPETRILIST, 39999);  // 39,999 indices from 0
    EXPECT_EQ(LockOf(39999 * 2), (std::vector<uint32_t>{0, D3DLOCK_NOOVERWRITE}));
    // 39,999 + 25,536 = 65,535, the highest fill that is still appended.
    std::vector<Im3DDraw> asDraws = DrawBatch(40000, rwPRIMTYPETRILIST, 25536);  // 65,535 in all: still fits
    ASSERT_EQ(asDraws.size(), 1u);
    EXPECT_EQ(asDraws[0].uStart, 39999u);
    EXPECT_EQ(LockOf(25536 * 2), (std::vector<uint32_t>{39999 * 2, D3DLOCK_NOOVERWRITE}));
    // 65,535 + 9 = 65,544 would pass the limit, so this batch starts over at 0 with a discard.
    asDraws = DrawBatch(4, rwPRIMTYPETRILIST, 9);  // 65,535 + 9 reaches the end
    ASSERT_EQ(asDraws.size(), 1u);
    EXPECT_EQ(asDraws[0].uStart, 0u);
    EXPECT_EQ(LockOf(18), (std::vector<uint32_t>{0, D3DLOCK_DISCARD}));
    // The restart counts as a normal fill: the next batch appends at index 9, byte 18.
    asDraws = DrawBatch(4, rwPRIMTYPETRILIST, 9);
    EXPECT_EQ(asDraws[0].uStart, 9u);
    EXPECT_EQ(LockOf(18), (std::vector<uint32_t>{18, D3DLOCK_NOOVERWRITE}));
}

TEST_F(Im3DTest, WithoutTheIndexBufferLongIndexedBatchesDrawFromTheCallersArrays) {
    // Nine indices would normally use the index buffer. With it gone the batch must still be
    // drawn, in one call that takes both arrays from the caller.
    RwD3D8Im3DReleaseIndexBuffer();
    std::vector<Im3DDraw> asDraws = DrawBatch(4, rwPRIMTYPETRILIST, 9);
    ASSERT_EQ(asDraws.size(), 1u);
    EXPECT_EQ(asDraws[0].sCall, "DrawIndexedPrimitiveUP");
    EXPECT_EQ(asDraws[0].uPrimitives, 3u);
    // The caches were put back to the caller's vertex layout and no stream or indices.
    EXPECT_TRUE(HasCall("SetVertexShader", D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1));
    EXPECT_TRUE(HasCall("SetIndices", 0));
    asDraws = DrawBatch(10, rwPRIMTYPETRILIST, 6);  // the de-indexed path needs no index buffer
    EXPECT_EQ(asDraws[0].sCall, "DrawPrimitive");
    ASSERT_TRUE(RwD3D8Im3DCreateIndexBuffer());  // as after a device reset
    asDraws = DrawBatch(4, rwPRIMTYPETRILIST, 9);
    EXPECT_EQ(asDraws[0].sCall, "DrawIndexedPrimitive");
    // The new buffer is filled from the beginning; no position is carried over from the released
    // one.
    EXPECT_EQ(asDraws[0].uStart, 0u);
}

TEST_F(Im3DTest, SingleLinesAndTrianglesAndTheBatchLifecycle) {
    // No batch has been transformed yet, so even a valid line is refused.
    EXPECT_FALSE(RwIm3DRenderLine(0, 1));
    EXPECT_TRUE(ErrorIsCore(TakeError(), E_RW_IM3DNOTACTIVE));
    PlatNullDeviceLogClear();
    ASSERT_NE(RwIm3DTransform(asVertices.data(), 4, nullptr, 0), nullptr);
    EXPECT_TRUE(RwIm3DRenderTriangle(0, 1, 2));
    EXPECT_TRUE(RwIm3DRenderLine(2, 3));
    // Point lists are not supported here. The refusal does not end the batch, so the first
    // RwIm3DEnd() succeeds and only the second one fails.
    EXPECT_FALSE(RwIm3DRenderPrimitive(rwPRIMTYPEPOINTLIST));
    EXPECT_TRUE(ErrorIsCore(TakeError(), E_RW_INVALIDPRIMTYPE));
    EXPECT_TRUE(RwIm3DEnd());
    EXPECT_FALSE(RwIm3DEnd());
    const std::vector<Im3DDraw> asDraws = Draws();
    // Only the triangle and the line reached the device, in call order; the refused point list
    // left no draw.
    ASSERT_EQ(asDraws.size(), 2u);
    EXPECT_EQ(asDraws[0].uType, (uint32_t)D3DPT_TRIANGLELIST);
    EXPECT_EQ(asDraws[1].uType, (uint32_t)D3DPT_LINELIST);
    EXPECT_EQ(asDraws[1].uPrimitives, 1u);
}

TEST_F(Im3DTest, TheBatchCarriesTheFlagsAndDrawsWithTheMatchingStates) {
    RwMatrix sMatrix;
    RwMatrixSetIdentity(&sMatrix);
    sMatrix.pos = {1, 2, 3};
    // The position was written directly, so the flags set by RwMatrixSetIdentity() no longer hold.
    // Clearing them keeps the matrix from being taken for an identity, which would lose the
    // translation.
    sMatrix.flags = 0;
    PlatNullDeviceLogClear();
    ASSERT_NE(RwIm3DTransform(asVertices.data(), 3, &sMatrix, rwIM3D_ALLOPAQUE | rwIM3D_NOCLIP), nullptr);
    const RwIm3DBatch* pBatch = RwIm3DGetBatch();
    // The batch adds the position and colour flags to the two that were passed in.
    EXPECT_EQ(pBatch->uFlags, (RwUInt32)(rwIM3D_ALLOPAQUE | rwIM3D_NOCLIP | rwIM3D_VERTEXXYZ | rwIM3D_VERTEXRGBA));
    // The stride is that of the caller's vertex: 12 bytes of position, 12 of normal, 4 of colour
    // and 8 of texture coordinates.
    EXPECT_EQ(pBatch->uStride, 36u);
    EXPECT_EQ(pBatch->uNumVertices, 3u);
    ASSERT_TRUE(RwIm3DRenderPrimitive(rwPRIMTYPETRILIST));
    EXPECT_EQ(pBatch->iPrimType, rwPRIMTYPETRILIST);
    // For an unindexed draw the index count holds the vertex count.
    EXPECT_EQ(pBatch->uNumIndices, 3u);
    RwIm3DEnd();
    // The opaque flag has to turn blending by vertex alpha off, and the no-clip flag has to turn
    // clipping off. uClipping starts at 1 so that an untouched value fails.
    EXPECT_FALSE(RwD3D8RenderStateIsVertexAlphaEnable());
    RwUInt32 uClipping = 1;
    RwD3D8GetRenderState(D3DRS_CLIPPING, &uClipping);
    EXPECT_EQ(uClipping, 0u);
    D3DMATRIX sWorld;
    RwD3D8GetTransform(D3DTS_WORLD, &sWorld);
    // Row 3 of the device matrix holds the translation, here (1, 2, 3).
    EXPECT_EQ(sWorld.m[3][0], 1.0f);
    EXPECT_EQ(sWorld.m[3][2], 3.0f);
}

TEST_F(Im3DTest, SettingAPipelineToNullRestoresTheDefault) {
    RxPipeline* pDefault = RwIm3DGetRenderPipeline(rwPRIMTYPETRILIST);
    ASSERT_NE(pDefault, nullptr);
    EXPECT_EQ(RwIm3DGetRenderPipeline(rwPRIMTYPELINELIST), pDefault);  // one pipeline serves every type
    EXPECT_NE(RxPipelineFindNodeByName(pDefault, "nodeD3D8SubmitNoLight.csl", nullptr, nullptr), nullptr);
    EXPECT_EQ(RwIm3DGetRenderPipeline(rwPRIMTYPEPOINTLIST), nullptr);
    EXPECT_EQ(pDefault->uPluginId, 1u);
    RxPipeline* pMine = RxPipelineCreate();
    // The setter returns the pipeline now in force, not the previous one: pMine when it is set,
    // the default when null is passed.
    EXPECT_EQ(RwIm3DSetRenderPipeline(pMine, rwPRIMTYPETRILIST), pMine);
    EXPECT_EQ(RwIm3DSetRenderPipeline(nullptr, rwPRIMTYPETRILIST), pDefault);
    // Type 7 is out of range, so the call gives null and an error.
    EXPECT_EQ(RwIm3DSetRenderPipeline(pMine, 7), nullptr);
    EXPECT_TRUE(ErrorIsCore(TakeError(), E_RW_INVALIDPRIMTYPE));
    RxPipeline* pTransform = RwIm3DGetTransformPipeline();
    EXPECT_NE(RxPipelineFindNodeByName(pTransform, "ImmInstance.csl", nullptr, nullptr), nullptr);
    EXPECT_EQ(RwIm3DSetTransformPipeline(pMine), pMine);
    EXPECT_EQ(RwIm3DSetTransformPipeline(nullptr), pTransform);
    // Both slots were set back to their defaults above, so nothing still refers to pMine when it
    // is destroyed.
    RxPipelineDestroy(pMine);
}

}  // namespace

namespace {

// Immediate-mode 3D drawn for real on the OpenGL device under SDL's offscreen driver. The
// scene and the view and projection (identity: positions are clip coordinates) are set on
// the device directly, as a camera's begin update would.
class Im3DGlTest : public NullDriverFixture {
protected:
    void SetUp() override {
        NullDriverFixture::SetUp();
        // The device is chosen before the engine is initialised, and after the fixture's own setup
        // so that this choice is the one in effect.
        setenv(kPlatDeviceEnvSelect, "gl", 1);
        PlatNullDeviceSetConfig(&sConfig);
        ASSERT_EQ(PlatRegisterWindowClass("Im3D Test", PlatDefWindowProc), 1);
        pWindow = PlatCreateWindow("Im3D Test", "Im3D Test", 0, 0, 640, 480);
        if (!pWindow) TV_SKIP_WITHOUT("a window");
        // Each stage runs only if the one before it succeeded, and the fixture's flags record how
        // far startup got.
        bInited = RwEngineInit(nullptr, 0, 1572864);
        RwEngineOpenParams sParams = {pWindow};
        bOpened = bInited && RwEngineOpen(&sParams);
        if (!bOpened) TV_SKIP_WITHOUT("an OpenGL device");
        ASSERT_TRUE(bStarted = RwEngineStart());
        pDevice = RwD3D8GetCurrentD3DDevice();
        ASSERT_EQ(pDevice->pFuncs->BeginScene(pDevice), D3D_OK);
        ASSERT_EQ(pDevice->pFuncs->Clear(pDevice, 0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000080u, 1.0f, 0),
                  D3D_OK);
        RwD3D8SetTransform(D3DTS_VIEW, nullptr);
        RwD3D8SetTransform(D3DTS_PROJECTION, nullptr);
        // Without culling the winding of the test shapes does not matter, and without a texture
        // the pixels show the vertex colours alone.
        RwD3D8SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        RwD3D8SetRasterStage(nullptr, 0);
    }
    void TearDown() override {
        // The device is null when setup stopped early. The window is destroyed last because the
        // engine was opened on it.
        if (pDevice) pDevice->pFuncs->EndScene(pDevice);
        NullDriverFixture::TearDown();
        if (pWindow) PlatDestroyWindow(pWindow);
    }
    // The back buffer's pixel at (x, y) from the top left, 0xRRGGBB; 0xFFFFFFFF outside it.
    uint32_t PixelAt(uint32_t x, uint32_t y) {
        IDirect3DSurface8* pBack = nullptr;
        EXPECT_EQ(pDevice->pFuncs->GetBackBuffer(pDevice, 0, D3DBACKBUFFER_TYPE_MONO, &pBack), D3D_OK);
        if (!pBack) return 0xFFFFFFFFu;
        D3DSURFACE_DESC sDesc = {};
        pBack->pFuncs->GetDesc(pBack, &sDesc);
        D3DLOCKED_RECT sLocked = {};
        // A pixel that was read has its top byte masked off, so it can never equal this failure
        // value.
        uint32_t uPixel = 0xFFFFFFFFu;
        if (x < sDesc.Width && y < sDesc.Height &&
            pBack->pFuncs->LockRect(pBack, 0, 0, &sLocked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            // Rows are Pitch bytes apart, which may be more than the width times four.
            memcpy(&uPixel, (const uint8_t*)sLocked.pBits + (size_t)y * sLocked.Pitch + x * 4, 4);
            uPixel &= 0xFFFFFFu;
            pBack->pFuncs->UnlockRect(pBack, 0, 0);
        }
        // GetBackBuffer() adds a reference that has to be given back on each call.
        pBack->pFuncs->Release(pBack);
        return uPixel;
    }
    static RwIm3DVertex Vertex(RwReal x, RwReal y, uint32_t uColour) {
        RwIm3DVertex v = {};
        // A depth of 0.5 lies within the 0 to 1 clip range and in front of the cleared depth of 1.
        v.objVertex = {x, y, 0.5f};
        v.uColour = uColour;
        return v;
    }
    IDirect3DDevice8* pDevice = nullptr;
    PlatWindow* pWindow = nullptr;
};

TEST_F(Im3DGlTest, ATriangleListAndAnIndexedQuadColourTheirPixels) {
    const uint32_t uWidth = 640;
    const uint32_t uHeight = 480;
    // A red triangle over the left half's middle, through the vertex buffer.
    RwIm3DVertex asTriangle[3] = {Vertex(-0.9f, -0.5f, 0xFFFF0000u), Vertex(-0.1f, -0.5f, 0xFFFF0000u),
                                  Vertex(-0.5f, 0.5f, 0xFFFF0000u)};
    ASSERT_NE(RwIm3DTransform(asTriangle, 3, nullptr, rwIM3D_ALLOPAQUE), nullptr);
    ASSERT_TRUE(RwIm3DRenderPrimitive(rwPRIMTYPETRILIST));
    RwIm3DEnd();
    // A green quad on the right, four vertices and six indices through the index buffer.
    RwIm3DVertex asQuad[4] = {Vertex(0.2f, -0.5f, 0xFF00FF00u), Vertex(0.8f, -0.5f, 0xFF00FF00u),
                              Vertex(0.8f, 0.5f, 0xFF00FF00u), Vertex(0.2f, 0.5f, 0xFF00FF00u)};
    // The two triangles share the diagonal from corner 0 to corner 2. Six indices over four
    // vertices select the index buffer.
    RwImVertexIndex auQuad[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_NE(RwIm3DTransform(asQuad, 4, nullptr, rwIM3D_ALLOPAQUE), nullptr);
    ASSERT_TRUE(RwIm3DRenderIndexedPrimitive(rwPRIMTYPETRILIST, auQuad, 6));
    RwIm3DEnd();
    // Pixel (160, 240) is x -0.5, y 0 in clip coordinates, inside the triangle. Pixel (480, 240)
    // is x 0.5, y 0, on the quad's diagonal, so a gap between its halves would show.
    EXPECT_EQ(PixelAt(uWidth / 4, uHeight / 2), 0xFF0000u);
    EXPECT_EQ(PixelAt(uWidth * 3 / 4, uHeight / 2), 0x00FF00u);
    EXPECT_EQ(PixelAt(uWidth / 2, uHeight / 2), 0x000080u);  // between them: the clear colour
    // Row 48 is y 0.8, above the quad's top edge at 0.5, so the quad must not have spread over the
    // full height.
    EXPECT_EQ(PixelAt(uWidth * 3 / 4, uHeight / 10), 0x000080u);
}

}  // namespace
