// The draw-state caches and the dynamic vertex buffers over the null device, with hardware
// transform and lighting on and off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/rwcore.h"
#include "platform/device/device.h"
#include "tests/engine_driver/null_driver_fixture.h"

namespace {

// Fixture whose tests drive the driver's caching functions and then judge them by the null
// device's call log. Since the log only grows until it is cleared, a count covers everything since
// the last PlatNullDeviceLogClear, and tests that reason about a single step clear it first or
// compare two counts.
class DrawStateTest : public NullDriverFixture {
protected:
    // The desktop mode, with or without hardware transform and lighting.
    bool Start(bool bHardwareTnL = true) {
        // The capability bits are edited before the config is handed over and the engine opens,
        // because the layout of the shared vertex buffers made during the start depends on them:
        // four slots with hardware transform, one without.
        if (bHardwareTnL) {
            sConfig.asAdapters[0].sCaps.DevCaps |= D3DDEVCAPS_HWTRANSFORMANDLIGHT;
        } else {
            // The pure-device bit goes too, since Direct3D 8 allows a pure device only with
            // hardware vertex processing.
            sConfig.asAdapters[0].sCaps.DevCaps &= ~(D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE);
        }
        PlatNullDeviceSetConfig(&sConfig);
        // Each stage runs only if the one before it succeeded, and the three flags record how far
        // the start got.
        bInited = RwEngineInit(nullptr, 0, 1572864);
        RwEngineOpenParams sParams = {nullptr};
        bOpened = bInited && RwEngineOpen(&sParams);
        bStarted = bOpened && RwEngineStart();
        // Drops the calls made by the start itself, so a test's counts begin at zero.
        PlatNullDeviceLogClear();
        return bStarted;
    }
    // Walks the whole log and compares names in full, so "Lock" does not also count "Unlock" and
    // "SetLight" does not count other calls that contain it.
    static int Count(const char* pszName) {
        int n = 0;
        for (uint32_t i = 0; i < PlatNullDeviceLogCount(); i++) n += strcmp(PlatNullDeviceLogEntry(i)->pszName, pszName) == 0;
        return n;
    }
    // Keeps overwriting the result while walking forward, so the latest match wins. It gives null
    // when nothing matches; callers here dereference the result directly and so rely on the call
    // having been logged.
    static const S_PlatNullCall* Last(const char* pszName) {
        const S_PlatNullCall* pFound = nullptr;
        for (uint32_t i = 0; i < PlatNullDeviceLogCount(); i++)
            if (strcmp(PlatNullDeviceLogEntry(i)->pszName, pszName) == 0) pFound = PlatNullDeviceLogEntry(i);
        return pFound;
    }
    // Locks and unlocks; the byte offset the lock started at (from the log), or -1.
    static int64_t LockAt(RwUInt32 uVertexSize, RwUInt32 uCount, RwUInt32* puBase, RwUInt32* puFlags = nullptr) {
        IDirect3DVertexBuffer8* pBuffer = nullptr;
        void* pData = nullptr;
        // A refused lock leaves nothing to unlock, so the early return comes before the unlock and
        // before the log is read.
        if (!RwD3D8DynamicVertexBufferLock(uVertexSize, uCount, &pBuffer, &pData, puBase)) return -1;
        EXPECT_NE(pData, nullptr);
        RwD3D8DynamicVertexBufferUnlock(pBuffer);
        // Reading the log after the unlock still finds the right entry, because an "Unlock" entry
        // does not match the name "Lock".
        const S_PlatNullCall* pLock = Last("Lock");
        if (puFlags) *puFlags = pLock->auArgs[3];
        // The log keeps the byte offset in argument 1 and the lock flags in argument 3. The signed
        // 64-bit result leaves -1 free to mean failure.
        return pLock->auArgs[1];
    }

    // A member rather than a local, so its address stays valid past the end of the test body and
    // through the teardown.
    IDirect3DVertexBuffer8* pOwnedBuffer = nullptr;
};

TEST_F(DrawStateTest, SharedBuffersFillInTurnWithNoOverwriteLocks) {
    ASSERT_TRUE(Start());
    // Starts at a wrong value, so the zero checked below must have been written by the call.
    RwUInt32 uCurrent = 9;
    RwD3D8SharedVertexBuffer* asShared = RwD3D8GetSharedVertexBuffers(&uCurrent);
    EXPECT_EQ(uCurrent, 0u);
    for (int i = 0; i < 4; i++) {
        EXPECT_NE(asShared[i].pBuffer, nullptr);
        EXPECT_EQ(asShared[i].uSize, kRwD3D8SharedVertexBufferSize);
    }
    RwUInt32 uBase = 99, uFlags = 0;
    // The first lock of a slot starts at byte 0 and discards the old contents. It takes 100
    // vertices of 32 bytes, which moves the fill offset to 3200.
    EXPECT_EQ(LockAt(32, 100, &uBase, &uFlags), 0);
    EXPECT_EQ(uBase, 0u);
    EXPECT_EQ(uFlags, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK);
    // The second lock follows on at byte 3200, which is vertex 3200 / 32 = 100. It promises not to
    // touch the earlier vertices, so the device may still be drawing from them.
    EXPECT_EQ(LockAt(32, 100, &uBase, &uFlags), 3200);
    EXPECT_EQ(uBase, 100u);
    EXPECT_EQ(uFlags, D3DLOCK_NOOVERWRITE | D3DLOCK_NOSYSLOCK);

    // A fill offset that is not a multiple of the vertex size is raised to one.
    asShared[0].uOffset = 100;
    // The base is counted in whole vertices, so the offset has to divide evenly: 100 / 24 is a
    // little over 4, which rounds up to vertex 5 at byte 120. Ten vertices then end at 120 + 240 =
    // 360.
    EXPECT_EQ(LockAt(24, 10, &uBase), 120);
    EXPECT_EQ(uBase, 5u);
    EXPECT_EQ(asShared[0].uOffset, 360u);

    // A full current slot moves on to another that fits.
    asShared[0].uOffset = kRwD3D8SharedVertexBufferSize - 16;
    asShared[1].uOffset = 64;
    EXPECT_EQ(LockAt(32, 10, &uBase), 64);
    RwD3D8GetSharedVertexBuffers(&uCurrent);
    EXPECT_EQ(uCurrent, 1u);
    EXPECT_EQ(uBase, 2u);
    // None fits: the next slot starts afresh.
    for (int i = 0; i < 4; i++) asShared[i].uOffset = kRwD3D8SharedVertexBufferSize - 16;
    EXPECT_EQ(LockAt(32, 10, &uBase, &uFlags), 0);
    RwD3D8GetSharedVertexBuffers(&uCurrent);
    EXPECT_EQ(uCurrent, 2u);
    EXPECT_EQ(uFlags, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK);
}

TEST_F(DrawStateTest, ALargeLockGrowsItsSlotToExactlyTheRequest) {
    ASSERT_TRUE(Start());
    RwUInt32 uBase = 0, uCurrent = 0;
    // Three vertices more than the slot can hold. Even if the division drops a remainder of up to
    // 15 bytes, the extra 48 bytes keep the request above the slot's size.
    const RwUInt32 uCount = kRwD3D8SharedVertexBufferSize / 16 + 3;
    EXPECT_EQ(LockAt(16, uCount, &uBase), 0);
    RwD3D8SharedVertexBuffer* asShared = RwD3D8GetSharedVertexBuffers(&uCurrent);
    EXPECT_EQ(asShared[uCurrent].uSize, uCount * 16);
    // The size passed to the device matches the recorded one, so the buffer was neither rounded up
    // nor doubled.
    EXPECT_EQ(Last("CreateVertexBuffer")->auArgs[0], uCount * 16);
}

TEST_F(DrawStateTest, WithoutHardwareTransformOneSystemMemorySlot) {
    ASSERT_TRUE(Start(false));
    RwUInt32 uCurrent = 0;
    RwD3D8SharedVertexBuffer* asShared = RwD3D8GetSharedVertexBuffers(&uCurrent);
    EXPECT_NE(asShared[0].pBuffer, nullptr);
    // Slots 1 to 3 stay null, so code that walks the array must not assume that every slot has a
    // buffer.
    for (int i = 1; i < 4; i++) EXPECT_EQ(asShared[i].pBuffer, nullptr);
    // The one slot and the immediate-mode index buffer.
    EXPECT_EQ(PlatNullDeviceCountResources(D3DPOOL_SYSTEMMEM), 2u);
    RwUInt32 uBase = 7;
    EXPECT_EQ(LockAt(32, 100, &uBase), 0);
    // Compare the hardware case, where a second identical lock lands at byte 3200: here it gets
    // the same bytes as the first.
    EXPECT_EQ(LockAt(32, 100, &uBase), 0);  // always from the start of slot 0
    EXPECT_EQ(uBase, 0u);
}

TEST_F(DrawStateTest, PoolReusesBuffersAndAFailedCreationLeavesNoEmptyNode) {
    ASSERT_TRUE(Start());
    IDirect3DVertexBuffer8* pFirst = nullptr;
    ASSERT_TRUE(RwD3D8DynamicVertexBufferCreate(0x142, 4096, &pFirst));
    // Destroying returns the buffer to the pool instead of releasing it, which is what lets the
    // next request of the same kind and size succeed without a device call.
    RwD3D8DynamicVertexBufferDestroy(pFirst);
    PlatNullDeviceLogClear();
    IDirect3DVertexBuffer8* pAgain = nullptr;
    ASSERT_TRUE(RwD3D8DynamicVertexBufferCreate(0x142, 4096, &pAgain));
    EXPECT_EQ(pAgain, pFirst);
    EXPECT_EQ(Count("CreateVertexBuffer"), 0);
    RwD3D8DynamicVertexBufferDestroy(pAgain);

    // Out of video memory: the freed node gave up its buffer and is not handed out later.
    S_PlatNullDeviceConfig sTight = sConfig;
    // Room for the four shared buffers and 1024 bytes more, so an 8192-byte buffer cannot fit even
    // after the pooled 4096-byte one has been given up.
    sTight.uVideoMemoryBytes = 4 * kRwD3D8SharedVertexBufferSize + 1024;
    PlatNullDeviceSetConfig(&sTight);
    IDirect3DVertexBuffer8* pBig = nullptr;
    EXPECT_FALSE(RwD3D8DynamicVertexBufferCreate(0x142, 8192, &pBig));
    // A node left without a buffer could later be matched and handed out as a null buffer, so the
    // whole list is walked after the failure.
    for (RwD3D8PooledVertexBuffer* p = RwD3D8GetVertexBufferPool(); p; p = p->pNext) EXPECT_NE(p->pBuffer, nullptr);
    // A second failure starts from the pool as the first one left it, which checks that repeated
    // failures do not pile up bad nodes either.
    EXPECT_FALSE(RwD3D8DynamicVertexBufferCreate(0x142, 8192, &pBig));
    for (RwD3D8PooledVertexBuffer* p = RwD3D8GetVertexBufferPool(); p; p = p->pNext) EXPECT_NE(p->pBuffer, nullptr);
    // The normal memory budget must be back before the small buffer is requested, because the pool
    // no longer holds one to reuse.
    PlatNullDeviceSetConfig(&sConfig);
    IDirect3DVertexBuffer8* pSmall = nullptr;
    ASSERT_TRUE(RwD3D8DynamicVertexBufferCreate(0x142, 4096, &pSmall));
    EXPECT_NE(pSmall, nullptr);
    // The pool writes to its owner when the device stops: the local owner gives it back first.
    RwD3D8DynamicVertexBufferDestroy(pSmall);
}

TEST_F(DrawStateTest, PoolBuffersComeBackToTheirOwnersAfterAReset) {
    ASSERT_TRUE(Start());
    // The owner pointer lives in the fixture: the pool writes to it until the device stops.
    IDirect3DVertexBuffer8*& pOwned = pOwnedBuffer;
    ASSERT_TRUE(RwD3D8DynamicVertexBufferCreate(0x102, 2048, &pOwned));
    // Direct3D 8 refuses a reset while resources in the default pool exist, so the shared buffers,
    // the pool and both immediate-mode parts are all released first. The count of zero below
    // confirms it.
    RwD3D8DynamicVertexBuffersRelease();
    RwD3D8VertexBufferPoolRelease();
    RwD3D8Im3DReleaseIndexBuffer();
    RwD3D8Im2DClose();
    EXPECT_EQ(pOwned, nullptr);
    EXPECT_EQ(PlatNullDeviceCountResources(D3DPOOL_DEFAULT), 0u);
    IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
    ASSERT_EQ(pDevice->pFuncs->Reset(pDevice, &RwD3D8GetDeviceState()->sPresentParams), D3D_OK);
    // The pool is restored before the shared buffers are made, since they look in it for buffers
    // of their size. The restore also writes the new buffer through the owner's pointer, which the
    // release had set to null.
    EXPECT_TRUE(RwD3D8VertexBufferPoolRestore());
    EXPECT_NE(pOwned, nullptr);
    EXPECT_TRUE(RwD3D8DynamicVertexBuffersCreate());
    EXPECT_TRUE(RwD3D8Im3DCreateIndexBuffer());
    EXPECT_TRUE(RwD3D8Im2DOpen());
    // The shared buffers took back pool buffers of their size instead of making new ones.
    EXPECT_EQ(PlatNullDeviceCountResources(D3DPOOL_DEFAULT), 7u);
}

TEST_F(DrawStateTest, TransformsAreSentOnlyWhenTheyChange) {
    ASSERT_TRUE(Start());
    // A null matrix stands for identity. The second call is dropped because the state already has
    // its identity flag set.
    EXPECT_TRUE(RwD3D8SetTransformWorld(nullptr));
    EXPECT_TRUE(RwD3D8SetTransformWorld(nullptr));
    EXPECT_EQ(Count("SetTransform"), 1);
    EXPECT_EQ(RwD3D8GetDeviceState()->iWorldIsIdentity, 1);
    // An identity matrix not flagged as one is sent again and clears the flag.
    const D3DMATRIX sIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    // Zeroing the whole matrix leaves its flags clear, so although the axes below spell out an
    // identity, nothing marks it as one.
    RwMatrix sMatrix = {};
    sMatrix.right = {1, 0, 0};
    sMatrix.up = {0, 1, 0};
    sMatrix.at = {0, 0, 1};
    EXPECT_TRUE(RwD3D8SetTransformWorld(&sMatrix));
    EXPECT_EQ(Count("SetTransform"), 2);
    EXPECT_EQ(RwD3D8GetDeviceState()->iWorldIsIdentity, 0);
    // The generic set compares the cached matrix itself.
    EXPECT_TRUE(RwD3D8SetTransform(D3DTS_WORLD, &sIdentity));
    EXPECT_EQ(Count("SetTransform"), 2);

    sMatrix.right = {1, 0, 0};
    sMatrix.up = {0, 1, 0};
    sMatrix.at = {0, 0, 1};
    sMatrix.pos = {5, 6, 7};
    PlatNullDeviceLogClear();
    EXPECT_TRUE(RwD3D8SetTransformWorld(&sMatrix));
    EXPECT_TRUE(RwD3D8SetTransformWorld(&sMatrix));
    EXPECT_EQ(Count("SetTransform"), 1);
    D3DMATRIX sOut;
    RwD3D8GetTransform(D3DTS_WORLD, &sOut);
    // The position lands in the fourth row and the last column is filled in, since an RwMatrix has
    // no fourth column of its own.
    EXPECT_EQ(sOut.m[3][0], 5.0f);
    EXPECT_EQ(sOut.m[3][3], 1.0f);
    RwD3D8GetTransform(D3DTS_VIEW, &sOut);  // never set: identity
    EXPECT_EQ(memcmp(&sOut, &sIdentity, sizeof sOut), 0);

    // Forgetting everything sends the next view even when equal.
    D3DMATRIX sView = sIdentity;
    sView.m[3][2] = 10.0f;
    EXPECT_TRUE(RwD3D8SetTransform(D3DTS_VIEW, &sView));
    EXPECT_TRUE(RwD3D8SetTransform(D3DTS_VIEW, &sView));
    // One world transform since the log was cleared, plus one view: the repeated view was dropped.
    EXPECT_EQ(Count("SetTransform"), 2);
    EXPECT_EQ(RwD3D8DeviceResetStateCache(), RwD3D8GetCurrentD3DDevice());
    EXPECT_TRUE(RwD3D8SetTransform(D3DTS_VIEW, &sView));
    EXPECT_EQ(Count("SetTransform"), 3);
}

TEST_F(DrawStateTest, MaterialsFromSurfaceProperties) {
    ASSERT_TRUE(Start());
    IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
    // The sum is multiplied by the ambient coefficient to give the material's ambient colour: 0.2
    // x 0.5 = 0.1 in red and 0.6 x 0.5 = 0.3 in blue.
    RwD3D8SetAmbientLightSum(0.2f, 0.4f, 0.6f);
    const RwSurfaceProperties sProps = {0.5f, 0.0f, 0.8f};
    D3DMATERIAL8 sSent = {};

    // Opaque white with modulate set takes the plain coefficients, not the colour.
    const RwRGBA sWhite = {255, 255, 255, 255};
    ASSERT_TRUE(RwD3D8SetSurfaceProperties(&sWhite, &sProps, TRUE));
    ASSERT_EQ(pDevice->pFuncs->GetMaterial(pDevice, &sSent), D3D_OK);
    EXPECT_FLOAT_EQ(sSent.Diffuse.r, 0.8f);
    EXPECT_FLOAT_EQ(sSent.Diffuse.a, 1.0f);
    EXPECT_FLOAT_EQ(sSent.Ambient.r, 0.1f);
    EXPECT_FLOAT_EQ(sSent.Ambient.b, 0.3f);
    EXPECT_FLOAT_EQ(sSent.Specular.a, 1.0f);
    EXPECT_EQ(Count("SetMaterial"), 1);
    // The same inputs build the same material, so the device is not called again.
    ASSERT_TRUE(RwD3D8SetSurfaceProperties(&sWhite, &sProps, TRUE));
    EXPECT_EQ(Count("SetMaterial"), 1);

    // Any other colour is multiplied in when modulating.
    const RwRGBA sColour = {255, 51, 0, 102};
    ASSERT_TRUE(RwD3D8SetSurfaceProperties(&sColour, &sProps, TRUE));
    ASSERT_EQ(pDevice->pFuncs->GetMaterial(pDevice, &sSent), D3D_OK);
    // The colour scales each channel by its value over 255: green is 0.8 x 51 / 255 = 0.16 and
    // alpha is 102 / 255 = 0.4. Ambient green combines all three factors, 0.4 x 0.5 x 0.2 = 0.04.
    EXPECT_NEAR(sSent.Diffuse.r, 0.8f, 1e-6);
    EXPECT_NEAR(sSent.Diffuse.g, 0.16f, 1e-6);
    EXPECT_NEAR(sSent.Diffuse.b, 0.0f, 1e-6);
    EXPECT_NEAR(sSent.Diffuse.a, 0.4f, 1e-6);
    EXPECT_NEAR(sSent.Ambient.r, 0.1f, 1e-6);
    EXPECT_NEAR(sSent.Ambient.g, 0.04f, 1e-6);
    EXPECT_NEAR(sSent.Ambient.a, 0.4f, 1e-6);
    // ... and left out without modulate; an ambient coefficient of exactly 1 takes the sum.
    const RwSurfaceProperties sFull = {1.0f, 0.0f, 1.0f};
    ASSERT_TRUE(RwD3D8SetSurfaceProperties(&sColour, &sFull, FALSE));
    ASSERT_EQ(pDevice->pFuncs->GetMaterial(pDevice, &sSent), D3D_OK);
    EXPECT_FLOAT_EQ(sSent.Diffuse.g, 1.0f);
    EXPECT_FLOAT_EQ(sSent.Ambient.g, 0.4f);
    // Four calls gave three different materials, so three were sent.
    EXPECT_EQ(Count("SetMaterial"), 3);
    // The sum stays set between calls, so it is put back to zero at the end.
    RwD3D8SetAmbientLightSum(0.0f, 0.0f, 0.0f);
}

TEST_F(DrawStateTest, LightsAreComparedByWhatShapesThem) {
    ASSERT_TRUE(Start());
    // Light 3 has not been given any properties, so enabling it succeeds without reaching the
    // device.
    EXPECT_TRUE(RwD3D8EnableLight(3, TRUE));
    EXPECT_EQ(Count("LightEnable"), 0);

    D3DLIGHT8 sLight = {};
    sLight.Type = D3DLIGHT_POINT;
    sLight.Diffuse = {1, 1, 1, 1};
    sLight.Position = {1, 2, 3};
    sLight.Range = 50;
    EXPECT_TRUE(RwD3D8SetLight(0, &sLight));
    EXPECT_TRUE(RwD3D8SetLight(0, &sLight));
    EXPECT_EQ(Count("SetLight"), 1);
    struct Change {
        void (*pfn)(D3DLIGHT8&);
        bool bSent;
    };
    // The first four edits are ones the comparison ignores, and the last three must cause a new
    // send. The edits are written against a point light, where direction plays no part.
    const Change kChanges[] = {
        {[](D3DLIGHT8& l) { l.Attenuation0 = 2; }, false},
        {[](D3DLIGHT8& l) { l.Specular.r = 0.5f; }, false},
        {[](D3DLIGHT8& l) { l.Diffuse.a = 0.5f; }, false},
        {[](D3DLIGHT8& l) { l.Direction = {0, 1, 0}; }, false},  // a point light has no direction
        {[](D3DLIGHT8& l) { l.Range = 60; }, true},
        {[](D3DLIGHT8& l) { l.Diffuse.g = 0.25f; }, true},
        {[](D3DLIGHT8& l) { l.Type = D3DLIGHT_DIRECTIONAL; }, true},
    };
    for (const Change& c : kChanges) {
        D3DLIGHT8 sChanged = sLight;
        c.pfn(sChanged);
        // Only the difference matters, because putting the base light back at the end of a round
        // may itself add a SetLight.
        const int iBefore = Count("SetLight");
        EXPECT_TRUE(RwD3D8SetLight(0, &sChanged));
        EXPECT_EQ(Count("SetLight") - iBefore, c.bSent ? 1 : 0);
        // Puts the base light back in the cache, so the next edit is compared with it and not with
        // the previous edit.
        RwD3D8SetLight(0, &sLight);
    }
    EXPECT_TRUE(RwD3D8EnableLight(0, TRUE));
    EXPECT_TRUE(RwD3D8EnableLight(0, TRUE));
    EXPECT_EQ(Count("LightEnable"), 1);
    PlatNullDeviceLogClear();
    // Restoring sends what the cache holds. Only light 0 was ever set, so one SetLight goes out,
    // followed by its enabled state; light 3 adds none.
    EXPECT_TRUE(RwD3D8LightsRestore());
    EXPECT_EQ(Count("SetLight"), 1);
    EXPECT_EQ(Last("LightEnable")->auArgs[1], 1u);
}

TEST_F(DrawStateTest, PrimitiveCountsByType) {
    ASSERT_TRUE(Start());
    struct Case {
        RwUInt32 uType, uCount, uDrawn, uIndexedDrawn;
    };
    // Lines take two vertices each, a line strip gives n - 1, triangles take three each, and
    // strips and fans give n - 2. The one-vertex strip must give 0 and not wrap around below zero.
    // Indexed point lists give 0 as well.
    const Case kCases[] = {
        {D3DPT_POINTLIST, 10, 10, 0},   {D3DPT_LINELIST, 10, 5, 5}, {D3DPT_LINESTRIP, 10, 9, 9},
        {D3DPT_TRIANGLELIST, 9, 3, 3}, {D3DPT_TRIANGLESTRIP, 10, 8, 8}, {D3DPT_TRIANGLEFAN, 10, 8, 8},
        {D3DPT_TRIANGLESTRIP, 1, 0, 0},
    };
    RwD3D8SetRenderState(D3DRS_LIGHTING, 1);  // a draw flushes first
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.uType);
        RwD3D8DrawPrimitive(c.uType, 0, c.uCount);
        // A count of zero still reaches the device: for the last case the newest entry must show
        // 0, where the case before it left 8.
        EXPECT_EQ(Last("DrawPrimitive")->auArgs[2], c.uDrawn);
        RwD3D8DrawIndexedPrimitive(c.uType, 0, c.uCount, 0, c.uCount);
        EXPECT_EQ(Last("DrawIndexedPrimitive")->auArgs[4], c.uIndexedDrawn);
    }
    // The render state was only recorded when it was set, so its log entry has to come from the
    // first draw and stand before it.
    const int iState = PlatNullDeviceLogFind("SetRenderState", 0);
    ASSERT_GE(iState, 0);
    EXPECT_LT(iState, PlatNullDeviceLogFind("DrawPrimitive", 0));
}

TEST_F(DrawStateTest, StreamIndicesAndShadersSkipRepeats) {
    ASSERT_TRUE(Start());
    RwUInt32 uCurrent = 0;
    IDirect3DVertexBuffer8* pBuffer = RwD3D8GetSharedVertexBuffers(&uCurrent)[0].pBuffer;
    EXPECT_TRUE(RwD3D8SetStreamSource(0, pBuffer, 32));
    EXPECT_TRUE(RwD3D8SetStreamSource(0, pBuffer, 32));
    // The stride is part of the comparison, so the same buffer with 24 bytes instead of 32 is sent
    // again.
    EXPECT_TRUE(RwD3D8SetStreamSource(0, pBuffer, 24));
    EXPECT_EQ(Count("SetStreamSource"), 2);
    IDirect3DIndexBuffer8* pIndices = nullptr;
    ASSERT_TRUE(RwD3D8IndexBufferCreate(30, &pIndices));
    // Indices are 16 bits wide: 30 of them take 60 bytes.
    EXPECT_EQ(Last("CreateIndexBuffer")->auArgs[0], 60u);
    EXPECT_TRUE(RwD3D8SetIndices(pIndices, 0));
    EXPECT_TRUE(RwD3D8SetIndices(pIndices, 0));
    EXPECT_EQ(Count("SetIndices"), 1);
    EXPECT_TRUE(RwD3D8SetVertexShader(0x142));
    EXPECT_TRUE(RwD3D8SetVertexShader(0x142));
    EXPECT_EQ(Count("SetVertexShader"), 1);
    // Both bindings are cleared before the release, so neither the cache nor the device still
    // refers to the index buffer when it goes.
    RwD3D8SetIndices(nullptr, 0);
    RwD3D8SetStreamSource(0, nullptr, 0);
    pIndices->pFuncs->Release(pIndices);
}

}  // namespace
