// Immediate-mode 2D on the null device: where batches land in the vertex and index buffers,
// with which locks, what is drawn, and where the vertices end up.
#include <gtest/gtest.h>

#include <vector>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/pipe/p2/p2.h"
#include "engine/src/rwcore.h"
#include "platform/device/device.h"
#include "tests/engine_driver/null_driver_fixture.h"

namespace {

// Drives immediate-mode 2D drawing against a device that records its calls, then checks the record
// and the buffer contents. A test starts the engine, fills an array with Vertices(), draws it, and
// uses Last() to find the newest lock or draw. The start vertex of that draw goes to Drawn(),
// which reads back what was written to the bound vertex buffer. The device capabilities in sConfig
// are changed before Start(), since they decide which buffers the engine uses. Append offsets
// carry over from one draw to the next, so the order of draws within a test matters.
class Im2DTest : public NullDriverFixture {
protected:
    // A device that transforms in software gets the module's own buffer.
    void WithoutHardwareTransform() { sConfig.asAdapters[0].sCaps.DevCaps &= ~D3DDEVCAPS_HWTRANSFORMANDLIGHT; }
    // Drawing happens inside a scene.
    bool StartInScene() {
        // The scene is only begun if the engine started. The log is then cleared, so calls made
        // during startup cannot be mistaken for those of a draw.
        const bool bOk = Start() && RwD3D8DeviceBeginScene();
        PlatNullDeviceLogClear();
        return bOk;
    }

    // Each vertex can be told apart after a draw: number 3 has x 3, y 6 and colour 0xFF000003. The
    // tests use this to prove which source vertex landed where.
    static std::vector<RwIm2DVertex> Vertices(int iCount) {
        std::vector<RwIm2DVertex> asVertices((size_t)iCount);
        for (int i = 0; i < iCount; i++) {
            asVertices[(size_t)i] = {(RwReal)i, (RwReal)(2 * i), 0.5f, 1.0f, 0xFF000000u | (RwUInt32)i, 0.0f, 0.0f};
        }
        return asVertices;
    }

    // The last entry of the log with this name, or NULL.
    static const S_PlatNullCall* Last(const char* pszName) {
        const S_PlatNullCall* psFound = nullptr;
        // Each search resumes one past the previous hit until -1 comes back, so the newest match
        // wins. Call it again after another draw; an entry fetched earlier still describes the old
        // call.
        for (int i = PlatNullDeviceLogFind(pszName, 0); i >= 0; i = PlatNullDeviceLogFind(pszName, (uint32_t)i + 1)) {
            psFound = PlatNullDeviceLogEntry((uint32_t)i);
        }
        return psFound;
    }

    // The vertices the last draw read: from the buffer bound to stream 0 at the offset.
    static std::vector<RwIm2DVertex> Drawn(RwUInt32 uFirst, RwUInt32 uCount) {
        IDirect3DVertexBuffer8* pBuffer = RwD3D8GetDeviceState()->pStreamSource;
        // The vertices start zeroed and stay so if the lock fails, which then shows up as a wrong
        // colour in the caller.
        std::vector<RwIm2DVertex> asOut(uCount);
        uint8_t* pData = nullptr;
        // The lock takes bytes while draws count vertices, hence the scaling by the 28-byte
        // vertex. Read-only access leaves the contents alone for later batches.
        if (pBuffer->pFuncs->Lock(pBuffer, uFirst * sizeof(RwIm2DVertex), uCount * sizeof(RwIm2DVertex), &pData,
                                  D3DLOCK_READONLY) == D3D_OK) {
            memcpy(asOut.data(), pData, uCount * sizeof(RwIm2DVertex));
            pBuffer->pFuncs->Unlock(pBuffer);
        }
        return asOut;
    }
};

TEST_F(Im2DTest, OwnBufferHoldsExactly9362VerticesThenRestartsWithADiscard) {
    WithoutHardwareTransform();
    ASSERT_TRUE(StartInScene());
    const RwD3D8Im2DBuffers* psBuffers = RwD3D8Im2DGetBuffers();
    ASSERT_TRUE(psBuffers->bOwnBuffer);
    ASSERT_NE(psBuffers->pVertexBuffer, nullptr);

    std::vector<RwIm2DVertex> asVertices = Vertices(9362);
    // This batch fills the buffer to the last vertex: 9362 * 28 = 262,136 bytes. Starting at
    // offset 0 is not in itself a reason to discard, so the lock is still a no-overwrite one.
    ASSERT_TRUE(RwIm2DRenderPrimitive(rwPRIMTYPEPOINTLIST, asVertices.data(), 9362));
    const S_PlatNullCall* psLock = Last("Lock");
    ASSERT_NE(psLock, nullptr);
    EXPECT_EQ(psLock->auArgs[1], 0u);
    EXPECT_EQ(psLock->auArgs[2], 9362u * 28u);
    EXPECT_EQ(psLock->auArgs[3], (RwUInt32)(D3DLOCK_NOOVERWRITE | D3DLOCK_NOSYSLOCK));
    EXPECT_EQ(Last("DrawPrimitive")->auArgs[2], 9362u);
    // The offset counts vertices, not bytes.
    EXPECT_EQ(psBuffers->uVertexOffset, 9362u);

    // One more vertex would make 9363, so writing restarts at 0. The discard lets the device hand
    // out fresh memory while earlier draws may still be reading the old contents.
    ASSERT_TRUE(RwIm2DRenderPrimitive(rwPRIMTYPEPOINTLIST, asVertices.data(), 1));
    psLock = Last("Lock");
    EXPECT_EQ(psLock->auArgs[1], 0u);
    EXPECT_EQ(psLock->auArgs[3], (RwUInt32)(D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK));
    EXPECT_EQ(Last("DrawPrimitive")->auArgs[1], 0u);
    // The next batch is appended.
    ASSERT_TRUE(RwIm2DRenderPrimitive(rwPRIMTYPELINELIST, asVertices.data(), 2));
    psLock = Last("Lock");
    // One vertex was written since the restart, so this batch begins at byte 28, which the draw
    // names as start vertex 1. Two vertices make one line.
    EXPECT_EQ(psLock->auArgs[1], 28u);
    EXPECT_EQ(psLock->auArgs[3], (RwUInt32)(D3DLOCK_NOOVERWRITE | D3DLOCK_NOSYSLOCK));
    EXPECT_EQ(Last("DrawPrimitive")->auArgs[0], (RwUInt32)D3DPT_LINELIST);
    EXPECT_EQ(Last("DrawPrimitive")->auArgs[1], 1u);
    EXPECT_EQ(Last("DrawPrimitive")->auArgs[2], 1u);
    // More than the whole buffer cannot be locked in it: the batch is refused before any lock
    // or draw, and the next batch still appends where the last one ended.
    asVertices.resize(9363);
    // Without this clear, Last() would find the locks and draws of the earlier batches and the
    // NULL checks below would fail.
    PlatNullDeviceLogClear();
    EXPECT_FALSE(RwIm2DRenderPrimitive(rwPRIMTYPEPOINTLIST, asVertices.data(), 9363));
    EXPECT_EQ(Last("Lock"), nullptr);
    EXPECT_EQ(Last("DrawPrimitive"), nullptr);
    ASSERT_TRUE(RwIm2DRenderPrimitive(rwPRIMTYPEPOINTLIST, asVertices.data(), 1));
    // One point and two line vertices precede this batch, so it starts at vertex 3, byte 84. The
    // refused batch did not move the offset.
    EXPECT_EQ(Last("Lock")->auArgs[1], 3u * 28u);
}

TEST_F(Im2DTest, HardwareTransformOrLittleMemoryUsesTheSharedBuffers) {
    ASSERT_TRUE(StartInScene());
    EXPECT_FALSE(RwD3D8Im2DGetBuffers()->bOwnBuffer);
    EXPECT_NE(RwD3D8Im2DGetBuffers()->pIndexBuffer, nullptr);
    std::vector<RwIm2DVertex> asVertices = Vertices(3);
    ASSERT_TRUE(RwIm2DRenderPrimitive(rwPRIMTYPETRILIST, asVertices.data(), 3));
    RwUInt32 uCurrent = 0;
    // The stream bound by the draw must be the shared buffer that is current, not merely one of
    // the set.
    EXPECT_EQ(RwD3D8GetDeviceState()->pStreamSource, RwD3D8GetSharedVertexBuffers(&uCurrent)[uCurrent].pBuffer);
    EXPECT_EQ(RwD3D8GetDeviceState()->uStreamStride, 28u);
    EXPECT_EQ(RwD3D8GetDeviceState()->uVertexShader, kRwD3D8Im2DFVF);
    // Starting from 1 means a query that writes nothing cannot pass the check for 0.
    RwUInt32 uClipping = 1;
    RwD3D8GetRenderState(D3DRS_CLIPPING, &uClipping);
    EXPECT_EQ(uClipping, 0u);
    // The engine is taken down by hand, in the reverse order of its startup, because a device with
    // other capabilities needs a new start. The fixture's flags are cleared to match before
    // Start() runs again.
    RwEngineStop();
    RwEngineClose();
    RwEngineTerm();
    bStarted = bOpened = bInited = false;

    WithoutHardwareTransform();
    // Software transform alone is not enough for a private buffer: with 8 MB of video memory the
    // shared ones are still used.
    sConfig.uVideoMemoryBytes = 8388608;
    ASSERT_TRUE(Start());
    EXPECT_FALSE(RwD3D8Im2DGetBuffers()->bOwnBuffer);
}

TEST_F(Im2DTest, IndexedPrimitives) {
    ASSERT_TRUE(StartInScene());
    std::vector<RwIm2DVertex> asVertices = Vertices(4);

    // Fewer indices than vertices: the chosen vertices are written out and drawn unindexed.
    RwImVertexIndex aThree[3] = {2, 0, 3};
    ASSERT_TRUE(RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, asVertices.data(), 4, aThree, 3));
    EXPECT_EQ(PlatNullDeviceLogFind("DrawIndexedPrimitive", 0), -1);
    const S_PlatNullCall* psDraw = Last("DrawPrimitive");
    ASSERT_NE(psDraw, nullptr);
    EXPECT_EQ(psDraw->auArgs[2], 1u);
    std::vector<RwIm2DVertex> asDrawn = Drawn(psDraw->auArgs[1], 3);
    EXPECT_EQ(asDrawn[0].uColour, 0xFF000002u);
    EXPECT_EQ(asDrawn[1].uColour, 0xFF000000u);
    EXPECT_EQ(asDrawn[2].uColour, 0xFF000003u);

    // More indices than vertices go through the index buffer, appended batch after batch.
    RwImVertexIndex aSix[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, asVertices.data(), 4, aSix, 6));
    psDraw = Last("DrawIndexedPrimitive");
    ASSERT_NE(psDraw, nullptr);
    EXPECT_EQ(psDraw->auArgs[2], 4u);  // vertices
    EXPECT_EQ(psDraw->auArgs[3], 0u);  // start index
    EXPECT_EQ(psDraw->auArgs[4], 2u);  // triangles
    EXPECT_EQ(RwD3D8GetDeviceState()->pIndexBuffer, RwD3D8Im2DGetBuffers()->pIndexBuffer);
    // The strip starts at index 6, right behind the six indices of the list before it. Six strip
    // indices make 6 - 2 = 4 triangles, against 6 / 3 = 2 for the list.
    ASSERT_TRUE(RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRISTRIP, asVertices.data(), 4, aSix, 6));
    psDraw = Last("DrawIndexedPrimitive");
    EXPECT_EQ(psDraw->auArgs[0], (RwUInt32)D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(psDraw->auArgs[3], 6u);
    EXPECT_EQ(psDraw->auArgs[4], 4u);

    // 10,001 indices do not fit the index buffer: nothing is locked or drawn.
    std::vector<RwImVertexIndex> aManyIndices(10001, 1);
    PlatNullDeviceLogClear();
    EXPECT_FALSE(RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, asVertices.data(), 4, aManyIndices.data(), 10001));
    EXPECT_EQ(PlatNullDeviceLogFind("Lock", 0), -1);
    EXPECT_EQ(PlatNullDeviceLogFind("DrawIndexedPrimitive", 0), -1);
    EXPECT_EQ(PlatNullDeviceLogFind("DrawPrimitive", 0), -1);

    // An index past the vertices is refused before anything is read through it, on both paths.
    RwImVertexIndex aBad[3] = {0, 1, 4};
    EXPECT_FALSE(RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, asVertices.data(), 4, aBad, 3));
    RwImVertexIndex aBadSix[6] = {0, 1, 2, 2, 1, 9};
    EXPECT_FALSE(RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, asVertices.data(), 4, aBadSix, 6));
    // The single-primitive calls check both ends of the range, 4 and -1, and 99 is no primitive
    // type. The log has not been cleared since the oversized batch, so the last check covers these
    // refusals as well.
    EXPECT_FALSE(RwIm2DRenderLine(asVertices.data(), 4, 0, 4));
    EXPECT_FALSE(RwIm2DRenderTriangle(asVertices.data(), 4, 0, 1, -1));
    EXPECT_FALSE(RwIm2DRenderPrimitive(99, asVertices.data(), 4));
    EXPECT_EQ(PlatNullDeviceLogFind("DrawPrimitive", 0), -1);
}

TEST_F(Im2DTest, LinesAndTrianglesDrawOnePrimitiveOfTheChosenVertices) {
    ASSERT_TRUE(StartInScene());
    std::vector<RwIm2DVertex> asVertices = Vertices(5);
    // The indices run backwards on purpose: the line must start at vertex 4 and end at vertex 1,
    // as the x values read back show.
    ASSERT_TRUE(RwIm2DRenderLine(asVertices.data(), 5, 4, 1));
    const S_PlatNullCall* psDraw = Last("DrawPrimitive");
    EXPECT_EQ(psDraw->auArgs[0], (RwUInt32)D3DPT_LINELIST);
    EXPECT_EQ(psDraw->auArgs[2], 1u);
    std::vector<RwIm2DVertex> asDrawn = Drawn(psDraw->auArgs[1], 2);
    EXPECT_EQ(asDrawn[0].fX, 4.0f);
    EXPECT_EQ(asDrawn[1].fX, 1.0f);
    ASSERT_TRUE(RwIm2DRenderTriangle(asVertices.data(), 5, 3, 2, 0));
    psDraw = Last("DrawPrimitive");
    EXPECT_EQ(psDraw->auArgs[0], (RwUInt32)D3DPT_TRIANGLELIST);
    asDrawn = Drawn(psDraw->auArgs[1], 3);
    // The y value is twice the vertex number, so 6 is vertex 3 and 0 is vertex 0.
    EXPECT_EQ(asDrawn[0].fY, 6.0f);
    EXPECT_EQ(asDrawn[2].fY, 0.0f);
}

TEST_F(Im2DTest, DrawingIntoASubRasterShiftsEveryVertex) {
    ASSERT_TRUE(Start());
    RwRaster* pParent = RwRasterCreate(640, 480, 0, rwRASTERTYPECAMERA);
    // The sub-raster is created without size or pixels of its own; RwRasterSubRaster() then places
    // it at (10, 20) inside the parent.
    RwRaster* pSub = RwRasterCreate(0, 0, 0, (RwInt32)rwRASTERTYPECAMERA | rwRASTERDONTALLOCATE);
    ASSERT_NE(pParent, nullptr);
    ASSERT_NE(pSub, nullptr);
    const RwRect sRect = {10, 20, 100, 100};
    ASSERT_NE(RwRasterSubRaster(pSub, pParent, &sRect), nullptr);
    RwCamera* pCamera = RwCameraCreate();
    RwFrame* pFrame = RwFrameCreate();
    RwCameraSetFrame(pCamera, pFrame);
    RwCameraSetRaster(pCamera, pSub);
    std::vector<RwIm2DVertex> asVertices = Vertices(3);

    // The camera update opens the scene here, which is why this test uses Start() and not
    // StartInScene().
    ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
    ASSERT_TRUE(RwIm2DRenderPrimitive(rwPRIMTYPETRILIST, asVertices.data(), 3));
    std::vector<RwIm2DVertex> asDrawn = Drawn(Last("DrawPrimitive")->auArgs[1], 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(asDrawn[(size_t)i].fX, asVertices[(size_t)i].fX + 10.0f) << i;
        EXPECT_EQ(asDrawn[(size_t)i].fY, asVertices[(size_t)i].fY + 20.0f) << i;
        EXPECT_EQ(asDrawn[(size_t)i].uColour, asVertices[(size_t)i].uColour) << i;
    }
    // The line entry must apply the same shift: vertex 1 at (1, 2) arrives at (11, 22).
    ASSERT_TRUE(RwIm2DRenderLine(asVertices.data(), 3, 1, 2));
    asDrawn = Drawn(Last("DrawPrimitive")->auArgs[1], 2);
    EXPECT_EQ(asDrawn[0].fX, 11.0f);
    EXPECT_EQ(asDrawn[0].fY, 22.0f);
    RwCameraEndUpdate(pCamera);

    // Outside a camera update the primitive entry draws into the raster context.
    ASSERT_NE(RwRasterPushContext(pSub), nullptr);
    ASSERT_TRUE(RwIm2DRenderPrimitive(rwPRIMTYPETRILIST, asVertices.data(), 3));
    asDrawn = Drawn(Last("DrawPrimitive")->auArgs[1], 3);
    // Vertex 2 at (2, 4) lands at (12, 24), the same shift as under the camera.
    EXPECT_EQ(asDrawn[2].fX, 12.0f);
    EXPECT_EQ(asDrawn[2].fY, 24.0f);
    RwRasterPopContext();

    // The frame is detached before either object is destroyed, and the sub-raster goes before the
    // parent whose pixels it shares.
    RwCameraSetFrame(pCamera, nullptr);
    RwCameraDestroy(pCamera);
    RwFrameDestroy(pFrame);
    RwRasterDestroy(pSub);
    RwRasterDestroy(pParent);
}

}  // namespace
