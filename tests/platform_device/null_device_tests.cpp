// The null device: format checks, real memory behind locks, the call log, device
// creation rules, scene brackets, lost devices and resets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/device/device.h"
#include "platform/device/device_local.h"

namespace {

// Checks the null device's answers call by call, and then the format helpers and the device core
// beneath it. For the fixture tests, SetUp selects the device through the environment and creates
// an adapter, the test calls Create when it needs a device, and TearDown releases both and demands
// that no resource is left, so a test must release what it makes. Configuration, statistics and
// call log are shared state reached through free functions instead of the interfaces, which is why
// the configuration is reset at both ends. The closing tests run without the fixture, calling the
// helpers directly or giving the core a table of stub drawing hooks.
class NullDeviceTest : public ::testing::Test {
protected:
    // The environment has to be set before Direct3DCreate8, which picks the device by it. A failed
    // assertion here skips the test body but not TearDown, hence the null checks there.
    void SetUp() override {
        setenv(kPlatDeviceEnvSelect, "null", 1);
        unsetenv(kPlatDeviceEnvFail);
        PlatNullDeviceResetConfig();
        psD3D = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(psD3D, nullptr);
    }
    void TearDown() override {
        if (psDevice) {
            psDevice->pFuncs->Release(psDevice);
        }
        if (psD3D) {
            psD3D->pFuncs->Release(psD3D);
        }
        // Counted after the device and adapter are gone, so references that the device itself held
        // on bound resources no longer matter.
        EXPECT_EQ(PlatNullDeviceCountResources(-1), 0u) << "a test leaked a resource";
        PlatNullDeviceResetConfig();
    }

    // Describes a mode that the default configuration accepts; tests change one field of it to get
    // one particular refusal. Windowed stays 0 from the zeroed structure, which makes it full
    // screen, and a refresh rate of 0 names no particular rate.
    static D3DPRESENT_PARAMETERS FullScreen640(uint32_t uRefresh = 0) {
        D3DPRESENT_PARAMETERS sParams = {};
        sParams.BackBufferWidth = 640;
        sParams.BackBufferHeight = 480;
        sParams.BackBufferFormat = D3DFMT_X8R8G8B8;
        sParams.BackBufferCount = 1;
        sParams.SwapEffect = D3DSWAPEFFECT_FLIP;
        sParams.EnableAutoDepthStencil = 1;
        sParams.AutoDepthStencilFormat = D3DFMT_D24S8;
        sParams.FullScreen_RefreshRateInHz = uRefresh;
        sParams.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        return sParams;
    }

    // The parameters are copied into the fixture because CreateDevice may write to them; tests
    // read them back or reuse them for Reset. A refused call is expected to leave psDevice null,
    // so a test may try several times before one succeeds. After a success, a further call would
    // overwrite the only pointer that TearDown releases.
    int32_t Create(D3DPRESENT_PARAMETERS sParams,
                   uint32_t uFlags = D3DCREATE_MULTITHREADED | D3DCREATE_HARDWARE_VERTEXPROCESSING) {
        sParamsUsed = sParams;
        return psD3D->pFuncs->CreateDevice(psD3D, 0, D3DDEVTYPE_HAL, nullptr, uFlags, &sParamsUsed, &psDevice);
    }

    IDirect3D8* psD3D = nullptr;
    IDirect3DDevice8* psDevice = nullptr;
    D3DPRESENT_PARAMETERS sParamsUsed = {};
};

// The environment is read at each Direct3DCreate8, so one test can step through several settings.
// A wrong SDK version and the choice "none" both give no adapter at all.
TEST_F(NullDeviceTest, SelectionByEnvironment) {
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION + 1), nullptr);
    setenv(kPlatDeviceEnvSelect, "none", 1);
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
    setenv(kPlatDeviceEnvSelect, "null", 1);
    // This failure comes one step later: the adapter is created, and only its CreateDevice
    // refuses.
    setenv(kPlatDeviceEnvFail, "device", 1);
    IDirect3D8* psFailing = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(psFailing, nullptr);
    D3DPRESENT_PARAMETERS sParams = FullScreen640();
    // Local pointers keep the fixture's own adapter and device out of this, so TearDown still
    // finds what SetUp made.
    IDirect3DDevice8* psNone = nullptr;
    EXPECT_EQ(psFailing->pFuncs->CreateDevice(psFailing, 0, D3DDEVTYPE_HAL, nullptr,
                                              D3DCREATE_HARDWARE_VERTEXPROCESSING, &sParams, &psNone),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(psNone, nullptr);
    psFailing->pFuncs->Release(psFailing);
}

// Checks the default answers first, then edits the configuration and asks again through the same
// adapter, which shows that a change reaches adapters that already exist.
TEST_F(NullDeviceTest, FormatChecksFollowTheConfiguration) {
    struct Case {
        uint32_t uUsage;
        D3DRESOURCETYPE eType;
        D3DFORMAT eFormat;
        int32_t iExpected;
    };
    // The answer depends on usage and resource type as well as on the format, so render targets
    // and depth surfaces have rows of their own.
    const Case kCases[] = {
        {0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
        {0, D3DRTYPE_TEXTURE, D3DFMT_DXT3, D3D_OK},
        {0, D3DRTYPE_TEXTURE, D3DFMT_A8P8, D3DERR_NOTAVAILABLE},  // no palettes with alpha
        {0, D3DRTYPE_CUBETEXTURE, D3DFMT_R5G6B5, D3D_OK},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_X8R8G8B8, D3D_OK},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_A4R4G4B4, D3DERR_NOTAVAILABLE},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8, D3D_OK},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D15S1, D3DERR_NOTAVAILABLE},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(psD3D->pFuncs->CheckDeviceFormat(psD3D, 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, c.uUsage, c.eType,
                                                   c.eFormat),
                  c.iExpected)
            << PlatD3DFormatName(c.eFormat);
    }
    // A wrong adapter is a caller's error, not a missing feature.
    EXPECT_EQ(psD3D->pFuncs->CheckDeviceFormat(psD3D, 3, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE,
                                               D3DFMT_A8R8G8B8),
              D3DERR_INVALIDCALL);

    S_PlatNullDeviceConfig sConfig;
    PlatNullDeviceDefaultConfig(&sConfig);
    // Starting from the defaults, one format is added to the textures and one is taken from the
    // depth matches. That turns the refusal of A8P8 above into D3D_OK and makes D24S8 fail the
    // match.
    PlatNullFormatListAdd(&sConfig.sTextureFormats, D3DFMT_A8P8);
    PlatNullFormatListRemove(&sConfig.sDepthMatchFormats, D3DFMT_D24S8);
    PlatNullDeviceSetConfig(&sConfig);
    EXPECT_EQ(psD3D->pFuncs->CheckDeviceFormat(psD3D, 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE,
                                               D3DFMT_A8P8),
              D3D_OK);
    EXPECT_EQ(psD3D->pFuncs->CheckDepthStencilMatch(psD3D, 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8,
                                                    D3DFMT_D24S8),
              D3DERR_NOTAVAILABLE);
}

// Bit n of a mask allows n samples, with one mask for windowed and one for full-screen use. Here
// windowed allows 2, and full screen allows 2 and 8.
TEST_F(NullDeviceTest, MultiSampleLevelsFollowTheMasks) {
    S_PlatNullDeviceConfig sConfig;
    PlatNullDeviceDefaultConfig(&sConfig);
    sConfig.uMultiSampleWindowed = 1u << 2;
    sConfig.uMultiSampleFullScreen = (1u << 2) | (1u << 8);
    PlatNullDeviceSetConfig(&sConfig);
    auto Check = [&](int32_t bWindowed, uint32_t uLevel) {
        return psD3D->pFuncs->CheckDeviceMultiSampleType(psD3D, 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, bWindowed,
                                                         (D3DMULTISAMPLE_TYPE)uLevel);
    };
    // Level 0 means no multisampling and passes although bit 0 is clear in both masks.
    EXPECT_EQ(Check(1, 0), D3D_OK);
    EXPECT_EQ(Check(1, 2), D3D_OK);
    EXPECT_EQ(Check(1, 8), D3DERR_NOTAVAILABLE);
    // The same level 8 that was refused in a window is accepted in full screen, so the two masks
    // are not mixed up.
    EXPECT_EQ(Check(0, 8), D3D_OK);
    EXPECT_EQ(Check(0, 4), D3DERR_NOTAVAILABLE);
}

// Each refused call breaks one rule, and the successful call at the end shows that the remaining
// parameters were acceptable.
TEST_F(NullDeviceTest, CreateDeviceChecksItsParameters) {
    S_PlatNullDeviceConfig sConfig;
    PlatNullDeviceDefaultConfig(&sConfig);
    // With these capabilities gone, the default flags of Create can no longer succeed. The later
    // calls therefore pass software vertex processing, so that a refusal comes from the field
    // under test.
    sConfig.asAdapters[0].sCaps.DevCaps &= ~(D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE);
    PlatNullDeviceSetConfig(&sConfig);
    // Hardware vertex processing needs hardware transform and lighting.
    EXPECT_EQ(Create(FullScreen640()), D3DERR_INVALIDCALL);
    EXPECT_EQ(Create(FullScreen640(), D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE),
              D3DERR_INVALIDCALL);
    // A refresh rate the mode does not list, a size no mode has, a depth format not offered.
    EXPECT_EQ(Create(FullScreen640(70), D3DCREATE_SOFTWARE_VERTEXPROCESSING), D3DERR_INVALIDCALL);
    D3DPRESENT_PARAMETERS sOdd = FullScreen640();
    sOdd.BackBufferWidth = 641;
    EXPECT_EQ(Create(sOdd, D3DCREATE_SOFTWARE_VERTEXPROCESSING), D3DERR_INVALIDCALL);
    D3DPRESENT_PARAMETERS sDepth = FullScreen640();
    sDepth.AutoDepthStencilFormat = D3DFMT_D32;
    EXPECT_EQ(Create(sDepth, D3DCREATE_SOFTWARE_VERTEXPROCESSING), D3DERR_INVALIDCALL);
    // Multisampling needs the discard swap effect.
    D3DPRESENT_PARAMETERS sSamples = FullScreen640();
    // FullScreen640 asks for the flip effect, which is what the four samples conflict with.
    sSamples.MultiSampleType = D3DMULTISAMPLE_4_SAMPLES;
    EXPECT_EQ(Create(sSamples, D3DCREATE_SOFTWARE_VERTEXPROCESSING), D3DERR_INVALIDCALL);
    // None of the refusals may leave a device behind, and the creation below relies on the pointer
    // still being null.
    EXPECT_EQ(psDevice, nullptr);

    // Same mode and flags as the refused 70 Hz request, so the listed refresh rate alone makes the
    // difference.
    ASSERT_EQ(Create(FullScreen640(85), D3DCREATE_SOFTWARE_VERTEXPROCESSING), D3D_OK);
    ASSERT_NE(psDevice, nullptr);
    D3DDISPLAYMODE sMode;
    ASSERT_EQ(psDevice->pFuncs->GetDisplayMode(psDevice, &sMode), D3D_OK);
    EXPECT_EQ(sMode.RefreshRate, 85u);
    uint32_t uFlags = 0;
    // The presentation parameters come back as the return value and the creation flags through the
    // pointer, so a test can see what the device was created with.
    EXPECT_EQ(PlatNullDeviceLastParams(&uFlags)->FullScreen_RefreshRateInHz, 85u);
    EXPECT_EQ(uFlags, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
}

// A windowed device normally takes a missing size from its window. With neither a window nor a
// size there is nothing to go by, while even 1 x 1 is enough.
TEST_F(NullDeviceTest, WindowedDeviceWithoutWindowNeedsASize) {
    D3DPRESENT_PARAMETERS sParams = {};
    sParams.Windowed = 1;
    sParams.BackBufferFormat = D3DFMT_X8R8G8B8;  // the desktop's
    sParams.SwapEffect = D3DSWAPEFFECT_COPY;
    EXPECT_EQ(Create(sParams), D3DERR_INVALIDCALL);  // 0x0 and no window to measure
    sParams.BackBufferWidth = 1;
    sParams.BackBufferHeight = 1;
    EXPECT_EQ(Create(sParams), D3D_OK);
    // The back buffer count was left at 0, and the device writes the count it really uses back
    // into the caller's structure.
    EXPECT_EQ(sParamsUsed.BackBufferCount, 1u);
}

// Writes through one lock and reads through another, for a texture level, the surface of that
// level and a vertex buffer, and checks the sizes and pitches reported on the way.
TEST_F(NullDeviceTest, LocksReadBackWhatWasWritten) {
    ASSERT_EQ(Create(FullScreen640()), D3D_OK);
    IDirect3DTexture8* psTexture = nullptr;
    ASSERT_EQ(psDevice->pFuncs->CreateTexture(psDevice, 64, 32, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &psTexture),
              D3D_OK);
    // A level count of 0 asks for the full chain. Each side halves until it reaches 1 and stays
    // there: 64x32, 32x16, 16x8, 8x4, 4x2, 2x1, 1x1.
    EXPECT_EQ(psTexture->pFuncs->GetLevelCount(psTexture), 7u);  // 64x32 down to 1x1
    D3DSURFACE_DESC sDesc;
    ASSERT_EQ(psTexture->pFuncs->GetLevelDesc(psTexture, 2, &sDesc), D3D_OK);
    EXPECT_EQ(sDesc.Width, 16u);
    EXPECT_EQ(sDesc.Height, 8u);
    EXPECT_EQ(sDesc.Size, 16u * 8u * 4u);

    D3DLOCKED_RECT sLocked;
    ASSERT_EQ(psTexture->pFuncs->LockRect(psTexture, 0, 2, &sLocked, nullptr, 0), D3D_OK);
    // Pitch is in bytes: 16 texels of 4 bytes.
    EXPECT_EQ(sLocked.Pitch, 64);
    // A second lock of the same level fails until it is unlocked.
    D3DLOCKED_RECT sAgain;
    EXPECT_EQ(psTexture->pFuncs->LockRect(psTexture, 0, 2, &sAgain, nullptr, 0), D3DERR_INVALIDCALL);
    for (int y = 0; y < 8; y++) {
        uint32_t* puRow = (uint32_t*)((uint8_t*)sLocked.pBits + y * sLocked.Pitch);
        for (int x = 0; x < 16; x++) {
            // The value names its own position, row times 100 plus column, so a wrong offset shows
            // up as a wrong number.
            puRow[x] = (uint32_t)(y * 100 + x);
        }
    }
    ASSERT_EQ(psTexture->pFuncs->UnlockRect(psTexture, 0, 2), D3D_OK);
    // Unlocking a level that is not locked is an error too, so locks and unlocks must pair up.
    EXPECT_EQ(psTexture->pFuncs->UnlockRect(psTexture, 0, 2), D3DERR_INVALIDCALL);

    // Through the level's surface, and a sub-rectangle.
    IDirect3DSurface8* psLevel = nullptr;
    ASSERT_EQ(psTexture->pFuncs->GetSurfaceLevel(psTexture, 2, &psLevel), D3D_OK);
    // Left, top, right and bottom, the last two exclusive. The returned pointer starts at column 3
    // of row 5, hence 503, while the pitch stays that of the whole level: one row down and 8 bytes
    // on is column 5 of row 6, hence 605.
    const D3DRECT sRect = {3, 5, 6, 7};
    ASSERT_EQ(psLevel->pFuncs->LockRect(psLevel, 0, 0, &sLocked, &sRect, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(*(uint32_t*)sLocked.pBits, 503u);
    EXPECT_EQ(*(uint32_t*)((uint8_t*)sLocked.pBits + sLocked.Pitch + 8), 605u);
    psLevel->pFuncs->UnlockRect(psLevel, 0, 0);
    // The right edge of 17 passes the level's width of 16. The refused lock leaves nothing to
    // unlock.
    const D3DRECT sOutside = {10, 0, 17, 1};
    EXPECT_EQ(psLevel->pFuncs->LockRect(psLevel, 0, 0, &sLocked, &sOutside, 0), D3DERR_INVALIDCALL);
    // GetSurfaceLevel handed out a reference of its own, which has to be released besides the
    // texture's.
    psLevel->pFuncs->Release(psLevel);
    psTexture->pFuncs->Release(psTexture);

    IDirect3DVertexBuffer8* psBuffer = nullptr;
    ASSERT_EQ(psDevice->pFuncs->CreateVertexBuffer(psDevice, 256, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &psBuffer),
              D3D_OK);
    uint8_t* pData = nullptr;
    // An offset of 16 and a size of 8; the pointer returned already points at byte 16.
    ASSERT_EQ(psBuffer->pFuncs->Lock(psBuffer, 16, 8, &pData, 0), D3D_OK);
    memcpy(pData, "abcdefgh", 8);
    psBuffer->pFuncs->Unlock(psBuffer);
    // Offset 0 with size 0 locks the whole buffer, so the text now lies 16 bytes in.
    ASSERT_EQ(psBuffer->pFuncs->Lock(psBuffer, 0, 0, &pData, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(memcmp(pData + 16, "abcdefgh", 8), 0);
    psBuffer->pFuncs->Unlock(psBuffer);
    // Bytes 250 to 257 would run past the end of a 256-byte buffer.
    EXPECT_EQ(psBuffer->pFuncs->Lock(psBuffer, 250, 8, &pData, 0), D3DERR_INVALIDCALL);
    psBuffer->pFuncs->Release(psBuffer);

    IDirect3DTexture8* psCompressed = nullptr;
    ASSERT_EQ(psDevice->pFuncs->CreateTexture(psDevice, 16, 16, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &psCompressed),
              D3D_OK);
    ASSERT_EQ(psCompressed->pFuncs->LockRect(psCompressed, 0, 0, &sLocked, nullptr, 0), D3D_OK);
    EXPECT_EQ(sLocked.Pitch, 32);  // four blocks of eight bytes per row of blocks
    psCompressed->pFuncs->UnlockRect(psCompressed, 0, 0);
    psCompressed->pFuncs->Release(psCompressed);
}

// Creation has to respect the limits that the adapter reports, here a width of 256 and sides that
// are powers of two.
TEST_F(NullDeviceTest, TextureCreationFollowsCapabilities) {
    S_PlatNullDeviceConfig sConfig;
    PlatNullDeviceDefaultConfig(&sConfig);
    sConfig.asAdapters[0].sCaps.MaxTextureWidth = 256;
    sConfig.asAdapters[0].sCaps.TextureCaps |= D3DPTEXTURECAPS_POW2;
    PlatNullDeviceSetConfig(&sConfig);
    ASSERT_EQ(Create(FullScreen640()), D3D_OK);
    IDirect3DTexture8* psTexture = nullptr;
    // Releases the texture at once and returns only the result code, so the accepted cases leave
    // nothing for the leak check.
    auto Make = [&](uint32_t uWidth, uint32_t uHeight, D3DFORMAT eFormat) {
        const int32_t iResult =
            psDevice->pFuncs->CreateTexture(psDevice, uWidth, uHeight, 1, 0, eFormat, D3DPOOL_MANAGED, &psTexture);
        if (iResult == D3D_OK) {
            psTexture->pFuncs->Release(psTexture);
        }
        return iResult;
    };
    // A width equal to the limit is still allowed. The calls below then go wrong in one way each:
    // 512 is too wide, 100 is no power of two, and A8P8 is not among the default texture formats.
    EXPECT_EQ(Make(256, 64, D3DFMT_R5G6B5), D3D_OK);
    EXPECT_EQ(Make(512, 64, D3DFMT_R5G6B5), D3DERR_INVALIDCALL);
    EXPECT_EQ(Make(100, 64, D3DFMT_R5G6B5), D3DERR_INVALIDCALL);
    // Creation answers an unsupported format with an invalid call, where CheckDeviceFormat answers
    // that it is not available.
    EXPECT_EQ(Make(64, 64, D3DFMT_A8P8), D3DERR_INVALIDCALL);
}

TEST_F(NullDeviceTest, CallLogRecordsCallsInOrder) {
    ASSERT_EQ(Create(FullScreen640()), D3D_OK);
    // Empties the log after the creation, so the three calls below are entries 0 to 2 whatever was
    // recorded before.
    PlatNullDeviceLogClear();
    psDevice->pFuncs->SetRenderState(psDevice, D3DRS_ZENABLE, 1);
    psDevice->pFuncs->SetTextureStageState(psDevice, 1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    psDevice->pFuncs->SetTexture(psDevice, 3, nullptr);
    ASSERT_EQ(PlatNullDeviceLogCount(), 3u);
    const S_PlatNullCall* psCall = PlatNullDeviceLogEntry(0);
    EXPECT_STREQ(psCall->pszName, "SetRenderState");
    // Arguments are numbered after the device pointer, so the state comes first and its value
    // second.
    EXPECT_EQ(psCall->auArgs[0], (uint32_t)D3DRS_ZENABLE);
    EXPECT_EQ(psCall->auArgs[1], 1u);
    psCall = PlatNullDeviceLogEntry(1);
    EXPECT_STREQ(psCall->pszName, "SetTextureStageState");
    EXPECT_EQ(psCall->auArgs[0], 1u);
    EXPECT_EQ(psCall->auArgs[2], (uint32_t)D3DTOP_MODULATE);
    // The search compares whole names: SetTexture must be found at entry 2 and not at entry 1,
    // whose name merely begins the same way. A name that is absent gives -1.
    EXPECT_EQ(PlatNullDeviceLogFind("SetTexture", 0), 2);
    EXPECT_EQ(PlatNullDeviceLogFind("Present", 0), -1);
    // Valid indices are 0 to 2, and one past the end gives null.
    EXPECT_EQ(PlatNullDeviceLogEntry(3), nullptr);
    uint32_t uValue = 0;
    // The device keeps the state as well as logging the call, so a getter returns the value set.
    psDevice->pFuncs->GetTextureStageState(psDevice, 1, D3DTSS_COLOROP, &uValue);
    EXPECT_EQ(uValue, (uint32_t)D3DTOP_MODULATE);
}

// Draws and presents at allowed and forbidden moments, then checks through the statistics that
// refused calls are not counted.
TEST_F(NullDeviceTest, DrawingNeedsASceneAndStaysInsideItsBuffers) {
    ASSERT_EQ(Create(FullScreen640()), D3D_OK);
    IDirect3DVertexBuffer8* psBuffer = nullptr;
    // Room for ten vertices of 24 bytes. A strip of n triangles reads n + 2 vertices, so eight
    // triangles use the buffer exactly.
    ASSERT_EQ(psDevice->pFuncs->CreateVertexBuffer(psDevice, 10 * 24, 0, 0, D3DPOOL_MANAGED, &psBuffer), D3D_OK);
    psDevice->pFuncs->SetStreamSource(psDevice, 0, psBuffer, 24);
    // The range is fine here; the draw is refused because no scene is open.
    EXPECT_EQ(psDevice->pFuncs->DrawPrimitive(psDevice, D3DPT_TRIANGLESTRIP, 0, 8), D3DERR_INVALIDCALL);
    ASSERT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3D_OK);
    // A nested BeginScene is refused but leaves the first scene open, as the successful draw below
    // shows.
    EXPECT_EQ(psDevice->pFuncs->BeginScene(psDevice), D3DERR_INVALIDCALL);
    EXPECT_EQ(psDevice->pFuncs->DrawPrimitive(psDevice, D3DPT_TRIANGLESTRIP, 0, 8), D3D_OK);  // 10 vertices
    // Starting at vertex 1, the strip needs vertices 1 to 10, and the last one is 9.
    EXPECT_EQ(psDevice->pFuncs->DrawPrimitive(psDevice, D3DPT_TRIANGLESTRIP, 1, 8), D3DERR_INVALIDCALL);
    EXPECT_EQ(psDevice->pFuncs->Present(psDevice, nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
    ASSERT_EQ(psDevice->pFuncs->EndScene(psDevice), D3D_OK);
    EXPECT_EQ(psDevice->pFuncs->Present(psDevice, nullptr, nullptr, nullptr, nullptr), D3D_OK);
    S_PlatNullStats sStats;
    PlatNullDeviceGetStats(&sStats);
    // Of three draws and two presents, only the one of each that was accepted is counted.
    EXPECT_EQ(sStats.uDrawCalls, 1u);
    EXPECT_EQ(sStats.uPrimitives, 8u);
    EXPECT_EQ(sStats.uPresents, 1u);
    // The device keeps its own reference while the buffer is bound.
    EXPECT_EQ(psBuffer->pFuncs->Release(psBuffer), 1u);
    psDevice->pFuncs->SetStreamSource(psDevice, 0, nullptr, 0);
}

TEST_F(NullDeviceTest, NoProgrammableShaders) {
    D3DCAPS8 sCaps;
    ASSERT_EQ(psD3D->pFuncs->GetDeviceCaps(psD3D, 0, D3DDEVTYPE_HAL, &sCaps), D3D_OK);
    // The version sits in the low 16 bits and the upper half holds a type tag, so the tag is
    // masked off before comparing with zero.
    EXPECT_EQ(sCaps.VertexShaderVersion & 0xffff, 0u);
    EXPECT_EQ(sCaps.PixelShaderVersion & 0xffff, 0u);
    ASSERT_EQ(Create(FullScreen640()), D3D_OK);
    static const uint32_t kTokens[] = {0xfffe0101u, 0x0000ffffu};
    uint32_t uHandle = 0;
    EXPECT_EQ(psDevice->pFuncs->CreateVertexShader(psDevice, kTokens, kTokens, &uHandle, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(psDevice->pFuncs->CreatePixelShader(psDevice, kTokens, &uHandle), D3DERR_INVALIDCALL);
    // Handle 0 means no pixel program and must be accepted even without shader support. Likewise
    // SetVertexShader below takes a fixed-function vertex format in place of a shader handle.
    EXPECT_EQ(psDevice->pFuncs->SetPixelShader(psDevice, 0), D3D_OK);
    EXPECT_EQ(psDevice->pFuncs->SetVertexShader(psDevice, D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
}

// Under the switch the device reports ps.1.0 and keeps each program as given; handles come
// back from Set and Delete as the program's owner expects.
TEST_F(NullDeviceTest, PixelShaderSwitchKeepsProgramsUntilDeleted) {
    // Takes a copy of the current configuration and changes one switch, and does so before asking
    // for the capabilities that depend on it.
    S_PlatNullDeviceConfig sConfig = *PlatNullDeviceGetConfig();
    sConfig.bPixelShader10 = 1;
    PlatNullDeviceSetConfig(&sConfig);
    D3DCAPS8 sCaps;
    ASSERT_EQ(psD3D->pFuncs->GetDeviceCaps(psD3D, 0, D3DDEVTYPE_HAL, &sCaps), D3D_OK);
    // Major version 1 in the high byte, minor version 0 in the low one.
    EXPECT_EQ(sCaps.PixelShaderVersion & 0xffff, 0x100u);
    ASSERT_EQ(Create(FullScreen640()), D3D_OK);
    // Five tokens up to and including the end token, then one more value that the device must not
    // count or keep.
    static const uint32_t kProgram[] = {D3DPS_VERSION(1, 0), PlatShaderOp(PSOP_MOV, 2), PlatShaderDst(PSREG_TEMP, 0),
                                        PlatShaderSrc(PSREG_INPUT, 0), PLAT_SHADER_END, 0xdeadbeefu};
    static const uint32_t kVertexProgram[] = {0xfffe0101u, 0x0000ffffu};
    uint32_t uHandle = 0, uOther = 0;
    ASSERT_EQ(psDevice->pFuncs->CreatePixelShader(psDevice, kProgram, &uHandle), D3D_OK);
    // The same program created twice gets two handles, so deleting one cannot take away the other.
    ASSERT_EQ(psDevice->pFuncs->CreatePixelShader(psDevice, kProgram, &uOther), D3D_OK);
    EXPECT_NE(uHandle, 0u);
    EXPECT_NE(uHandle, uOther);
    // The switch admits pixel programs only; a vertex program is still refused here.
    EXPECT_EQ(psDevice->pFuncs->CreatePixelShader(psDevice, kVertexProgram, &uOther), D3DERR_INVALIDCALL);
    uint32_t uTokens = 0;
    const uint32_t* puKept = PlatNullDevicePixelShaderProgram(psDevice, uHandle, &uTokens);
    ASSERT_NE(puKept, nullptr);
    ASSERT_EQ(uTokens, 5u) << "the program ends at its end token";
    EXPECT_EQ(std::memcmp(puKept, kProgram, sizeof(uint32_t) * 5), 0);
    EXPECT_EQ(psDevice->pFuncs->SetPixelShader(psDevice, uHandle), D3D_OK);
    uint32_t uCurrent = 0;
    psDevice->pFuncs->GetPixelShader(psDevice, &uCurrent);
    EXPECT_EQ(uCurrent, uHandle);
    const float afConstant[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    // Constant registers run from 0 to 7, so one constant written at register 8 is already out of
    // range.
    EXPECT_EQ(psDevice->pFuncs->SetPixelShaderConstant(psDevice, 0, afConstant, 1), D3D_OK);
    EXPECT_EQ(psDevice->pFuncs->SetPixelShaderConstant(psDevice, 8, afConstant, 1), D3DERR_INVALIDCALL);
    // Deletes the program while it is the current one. Afterwards the handle is dead everywhere:
    // the lookup gives null, and both setting it and deleting it again are refused.
    EXPECT_EQ(psDevice->pFuncs->DeletePixelShader(psDevice, uHandle), D3D_OK);
    psDevice->pFuncs->GetPixelShader(psDevice, &uCurrent);
    EXPECT_EQ(uCurrent, 0u) << "deleting the current program leaves none set";
    EXPECT_EQ(PlatNullDevicePixelShaderProgram(psDevice, uHandle, &uTokens), nullptr);
    EXPECT_EQ(psDevice->pFuncs->SetPixelShader(psDevice, uHandle), D3DERR_INVALIDCALL);
    EXPECT_EQ(psDevice->pFuncs->DeletePixelShader(psDevice, uHandle), D3DERR_INVALIDCALL);
}

// The pass count and the result both come from the configuration, and a change applies to a device
// already created.
TEST_F(NullDeviceTest, ValidateDeviceAnswersAsConfigured) {
    ASSERT_EQ(Create(FullScreen640()), D3D_OK);
    uint32_t uPasses = 0;
    EXPECT_EQ(psDevice->pFuncs->ValidateDevice(psDevice, &uPasses), D3D_OK);
    EXPECT_EQ(uPasses, 1u);
    S_PlatNullDeviceConfig sConfig = *PlatNullDeviceGetConfig();
    sConfig.uValidatePasses = 2;
    PlatNullDeviceSetConfig(&sConfig);
    EXPECT_EQ(psDevice->pFuncs->ValidateDevice(psDevice, &uPasses), D3D_OK);
    EXPECT_EQ(uPasses, 2u);
    // The configured error is returned as it stands. The pass count is not checked in this case.
    sConfig.iValidateResult = D3DERR_UNSUPPORTEDCOLOROPERATION;
    PlatNullDeviceSetConfig(&sConfig);
    EXPECT_EQ(psDevice->pFuncs->ValidateDevice(psDevice, &uPasses), D3DERR_UNSUPPORTEDCOLOROPERATION);
}

// A lock of a buffer hands back what was written through an earlier lock.
TEST_F(NullDeviceTest, BufferLocksReadBackTheirContents) {
    ASSERT_EQ(Create(FullScreen640()), D3D_OK);
    IDirect3DVertexBuffer8* psVertices = nullptr;
    IDirect3DIndexBuffer8* psIndices = nullptr;
    ASSERT_EQ(psDevice->pFuncs->CreateVertexBuffer(psDevice, 64, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &psVertices),
              D3D_OK);
    // Four 16-bit indices, 8 bytes, which the loop below fills completely.
    ASSERT_EQ(psDevice->pFuncs->CreateIndexBuffer(psDevice, 8, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                                  &psIndices),
              D3D_OK);
    // Both buffer kinds are locked through their common base interface, so one loop covers the
    // two.
    for (IDirect3DResource8* psBuffer : {static_cast<IDirect3DResource8*>(psVertices),
                                         static_cast<IDirect3DResource8*>(psIndices)}) {
        uint8_t* pData = nullptr;
        ASSERT_EQ(psBuffer->pFuncs->Lock(psBuffer, 0, 0, &pData, 0), D3D_OK);
        for (int i = 0; i < 8; i++) pData[i] = (uint8_t)(0x40 + i);
        psBuffer->pFuncs->Unlock(psBuffer);
        // Locks bytes 2 to 5. The pointer starts at byte 2, which holds 0x42, and its fourth byte
        // is byte 5 with 0x45.
        ASSERT_EQ(psBuffer->pFuncs->Lock(psBuffer, 2, 4, &pData, D3DLOCK_NOSYSLOCK), D3D_OK);
        EXPECT_EQ(pData[0], 0x42);
        EXPECT_EQ(pData[3], 0x45);
        psBuffer->pFuncs->Unlock(psBuffer);
    }
    psVertices->pFuncs->Release(psVertices);
    psIndices->pFuncs->Release(psIndices);
}

TEST_F(NullDeviceTest, ClearFillsTheTargetInsideTheViewport) {
    D3DPRESENT_PARAMETERS sParams = FullScreen640();
    sParams.BackBufferFormat = D3DFMT_R5G6B5;
    ASSERT_EQ(Create(sParams), D3D_OK);
    // X, y, width, height and the depth range, so the viewport covers columns and rows 10 to 29.
    const D3DVIEWPORT8 sView = {10, 10, 20, 20, 0.0f, 1.0f};
    ASSERT_EQ(psDevice->pFuncs->SetViewport(psDevice, &sView), D3D_OK);
    // Without rectangles the clear is still limited to the viewport. Full red becomes 0xf800 in
    // R5G6B5, whose top five bits are red.
    ASSERT_EQ(psDevice->pFuncs->Clear(psDevice, 0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xffff0000u, 1.0f, 0),
              D3D_OK);
    IDirect3DSurface8* psBack = nullptr;
    // The device was not created with a lockable back buffer, so the pixels are copied to an image
    // surface and read there.
    ASSERT_EQ(psDevice->pFuncs->GetBackBuffer(psDevice, 0, D3DBACKBUFFER_TYPE_MONO, &psBack), D3D_OK);
    IDirect3DSurface8* psCopy = nullptr;
    ASSERT_EQ(psDevice->pFuncs->CreateImageSurface(psDevice, 640, 480, D3DFMT_R5G6B5, &psCopy), D3D_OK);
    ASSERT_EQ(psDevice->pFuncs->CopyRects(psDevice, psBack, nullptr, 0, psCopy, nullptr), D3D_OK);
    D3DLOCKED_RECT sLocked;
    ASSERT_EQ(psCopy->pFuncs->LockRect(psCopy, 0, 0, &sLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
    auto Pixel = [&](int x, int y) { return *(uint16_t*)((uint8_t*)sLocked.pBits + y * sLocked.Pitch + x * 2); };
    // Tests the edges from both sides: 10 and 29 are the first and last pixels inside, 9 and 30
    // the nearest outside. The outside still holds 0.
    EXPECT_EQ(Pixel(10, 10), 0xf800);
    EXPECT_EQ(Pixel(29, 29), 0xf800);
    EXPECT_EQ(Pixel(30, 30), 0);
    EXPECT_EQ(Pixel(9, 10), 0);
    psCopy->pFuncs->UnlockRect(psCopy, 0, 0);
    psCopy->pFuncs->Release(psCopy);
    psBack->pFuncs->Release(psBack);
    // Stencil on a depth format without stencil bits is refused.
    IDirect3DSurface8* psDepth = nullptr;
    ASSERT_EQ(psDevice->pFuncs->CreateDepthStencilSurface(psDevice, 640, 480, D3DFMT_D16, D3DMULTISAMPLE_NONE,
                                                          &psDepth),
              D3D_OK);
    // A null colour target keeps the present one, so only the depth surface changes. It stays
    // bound after the release below, and the device lets go of it when TearDown releases the
    // device.
    ASSERT_EQ(psDevice->pFuncs->SetRenderTarget(psDevice, nullptr, psDepth), D3D_OK);
    EXPECT_EQ(psDevice->pFuncs->Clear(psDevice, 0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    psDepth->pFuncs->Release(psDepth);
}

// Follows a device from lost to not reset to working again, with one managed texture that must
// survive and one default-pool texture that must be released first.
TEST_F(NullDeviceTest, LostDeviceAnswersLostThenNotResetAndResetKeepsManagedResources) {
    ASSERT_EQ(Create(FullScreen640()), D3D_OK);
    IDirect3DTexture8* psManaged = nullptr;
    ASSERT_EQ(psDevice->pFuncs->CreateTexture(psDevice, 8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &psManaged),
              D3D_OK);
    D3DLOCKED_RECT sLocked;
    ASSERT_EQ(psManaged->pFuncs->LockRect(psManaged, 0, 0, &sLocked, nullptr, 0), D3D_OK);
    *(uint32_t*)sLocked.pBits = 0x12345678u;
    psManaged->pFuncs->UnlockRect(psManaged, 0, 0);
    IDirect3DTexture8* psTarget = nullptr;
    ASSERT_EQ(psDevice->pFuncs->CreateTexture(psDevice, 64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                              D3DPOOL_DEFAULT, &psTarget),
              D3D_OK);

    // The argument is the number of times TestCooperativeLevel answers lost before it changes to
    // not reset. The Present and the Reset in between also answer lost but do not use up the
    // count.
    PlatNullDeviceSimulateLost(2);
    EXPECT_EQ(psDevice->pFuncs->TestCooperativeLevel(psDevice), D3DERR_DEVICELOST);
    EXPECT_EQ(psDevice->pFuncs->Present(psDevice, nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS sParams = sParamsUsed;
    EXPECT_EQ(psDevice->pFuncs->Reset(psDevice, &sParams), D3DERR_DEVICELOST);  // not resettable yet
    EXPECT_EQ(psDevice->pFuncs->TestCooperativeLevel(psDevice), D3DERR_DEVICELOST);
    EXPECT_EQ(psDevice->pFuncs->TestCooperativeLevel(psDevice), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(psDevice->pFuncs->TestCooperativeLevel(psDevice), D3DERR_DEVICENOTRESET);

    // A default-pool resource still alive blocks the reset, as does a held back buffer.
    EXPECT_EQ(psDevice->pFuncs->Reset(psDevice, &sParams), D3DERR_INVALIDCALL);
    // The refused reset destroyed nothing; the render target is still alive and counted.
    EXPECT_EQ(PlatNullDeviceCountResources(D3DPOOL_DEFAULT), 1u);
    psTarget->pFuncs->Release(psTarget);
    IDirect3DSurface8* psBack = nullptr;
    psDevice->pFuncs->GetBackBuffer(psDevice, 0, D3DBACKBUFFER_TYPE_MONO, &psBack);
    // The texture is gone by now, so the back buffer reference alone causes this refusal.
    EXPECT_EQ(psDevice->pFuncs->Reset(psDevice, &sParams), D3DERR_INVALIDCALL);
    psBack->pFuncs->Release(psBack);

    ASSERT_EQ(psDevice->pFuncs->Reset(psDevice, &sParams), D3D_OK);
    EXPECT_EQ(psDevice->pFuncs->TestCooperativeLevel(psDevice), D3D_OK);
    // The managed texture is used through the same pointer after the reset, and its contents must
    // be unchanged.
    ASSERT_EQ(psManaged->pFuncs->LockRect(psManaged, 0, 0, &sLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(*(uint32_t*)sLocked.pBits, 0x12345678u);
    psManaged->pFuncs->UnlockRect(psManaged, 0, 0);
    psManaged->pFuncs->Release(psManaged);
    // Reset puts the device's states back to their defaults.
    uint32_t uValue = 0;
    psDevice->pFuncs->GetRenderState(psDevice, D3DRS_CULLMODE, &uValue);
    EXPECT_EQ(uValue, (uint32_t)D3DCULL_CCW);
}

// The configuration gives the number of resets to refuse. With 1, the first call fails and an
// identical second call succeeds, which lets a caller's retry be exercised without a lost device.
TEST_F(NullDeviceTest, ConfiguredResetFailures) {
    S_PlatNullDeviceConfig sConfig;
    PlatNullDeviceDefaultConfig(&sConfig);
    sConfig.uFailResets = 1;
    PlatNullDeviceSetConfig(&sConfig);
    ASSERT_EQ(Create(FullScreen640()), D3D_OK);
    D3DPRESENT_PARAMETERS sParams = sParamsUsed;
    EXPECT_EQ(psDevice->pFuncs->Reset(psDevice, &sParams), D3DERR_INVALIDCALL);
    EXPECT_EQ(psDevice->pFuncs->Reset(psDevice, &sParams), D3D_OK);
}

TEST_F(NullDeviceTest, DefaultPoolBudgetRunsOut) {
    S_PlatNullDeviceConfig sConfig;
    PlatNullDeviceDefaultConfig(&sConfig);
    // One 64 x 64 texture at four bytes a texel takes 16,384 bytes, and 100 remain, too few for a
    // second. The 640 x 480 buffers made with the device would exceed the budget by themselves, so
    // they are not charged to it.
    sConfig.uVideoMemoryBytes = 64 * 64 * 4 + 100;
    PlatNullDeviceSetConfig(&sConfig);
    ASSERT_EQ(Create(FullScreen640()), D3D_OK);
    IDirect3DTexture8* psFirst = nullptr;
    IDirect3DTexture8* psSecond = nullptr;
    ASSERT_EQ(psDevice->pFuncs->CreateTexture(psDevice, 64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                              D3DPOOL_DEFAULT, &psFirst),
              D3D_OK);
    EXPECT_EQ(psDevice->pFuncs->CreateTexture(psDevice, 64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                              D3DPOOL_DEFAULT, &psSecond),
              D3DERR_OUTOFVIDEOMEMORY);
    // Releasing the first texture gives its bytes back, and the request just refused now succeeds.
    psFirst->pFuncs->Release(psFirst);
    ASSERT_EQ(psDevice->pFuncs->CreateTexture(psDevice, 64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                              D3DPOOL_DEFAULT, &psSecond),
              D3D_OK);
    psSecond->pFuncs->Release(psSecond);
}

TEST(DeviceFormats, SizesAndNames) {
    EXPECT_EQ(PlatD3DFormatPitch(D3DFMT_R5G6B5, 10), 20u);
    // Compressed sizes count blocks of 4 x 4 texels: 8 x 8 is two by two blocks of 16 bytes. The 2
    // x 2 surface below is rounded up to one whole block of 8 bytes.
    EXPECT_EQ(PlatD3DFormatSurfaceSize(D3DFMT_DXT5, 8, 8), 2u * 2u * 16u);
    EXPECT_EQ(PlatD3DFormatSurfaceSize(D3DFMT_DXT1, 2, 2), 8u);
    // Starts at a value that is not the answer, so the check notices if nothing is written.
    uint32_t uStencil = 9;
    EXPECT_TRUE(PlatD3DFormatIsDepth(D3DFMT_D24S8, &uStencil));
    EXPECT_EQ(uStencil, 8u);
    EXPECT_FALSE(PlatD3DFormatIsDepth(D3DFMT_X8R8G8B8, &uStencil));
    EXPECT_STREQ(PlatD3DFormatName(D3DFMT_X8R8G8B8), "D3DFMT_X8R8G8B8");
    // An unknown format gives an empty string and not null, so the name can be printed unchecked.
    EXPECT_STREQ(PlatD3DFormatName((D3DFORMAT)999), "");
    // Position and normal take three floats each, the colour four bytes, and two texture
    // coordinate pairs 16 bytes: 44 in all.
    EXPECT_EQ(PlatD3DFvfVertexSize(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2), 12u + 12u + 4u + 16u);
}

// Compressed textures decoded on the processor when the drawing context has no
// compressed formats: the first texels of one block, each a case.
TEST(DeviceFormats, DxtBlocksDecode) {
    struct Case {
        const char* pszWhat;
        D3DFORMAT eFormat;
        uint8_t auBlock[16];
        uint8_t aauWant[4][4];  // texels 0 to 3, R G B A
    };
    // Each row pairs one block with the four texels of its top row. Block bytes not listed are
    // zero.
    const Case kCases[] = {
        {"four colours", D3DFMT_DXT1, {0x00, 0xf8, 0x1f, 0x00, 0xe4},
         {{255, 0, 0, 255}, {0, 0, 255, 255}, {170, 0, 85, 255}, {85, 0, 170, 255}}},
        {"three colours and transparent", D3DFMT_DXT1, {0x1f, 0x00, 0x00, 0xf8, 0xe4},
         {{0, 0, 255, 255}, {255, 0, 0, 255}, {127, 0, 127, 255}, {0, 0, 0, 0}}},
        {"explicit alpha", D3DFMT_DXT3, {0xf0, 0x5a, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0, 0, 0},
         {{255, 255, 255, 0}, {255, 255, 255, 255}, {255, 255, 255, 170}, {255, 255, 255, 85}}},
        {"interpolated alpha", D3DFMT_DXT5, {255, 0, 0x88, 0x06, 0, 0, 0, 0, 0xff, 0xff, 0, 0, 0},
         {{255, 255, 255, 255}, {255, 255, 255, 0}, {255, 255, 255, 218}, {255, 255, 255, 182}}},
    };
    for (const Case& c : kCases) {
        uint8_t auRgba[2 * 2 * 4];
        // The fill value makes texels that the decoder never wrote differ from the expected ones.
        memset(auRgba, 0xcd, sizeof auRgba);
        // The surface is smaller than a block, so the decoder has to clip, and its output rows are
        // two texels, 8 bytes, apart.
        ASSERT_EQ(DevDecodeDxt(c.eFormat, c.auBlock, 2, 2, auRgba), 1) << c.pszWhat;
        // A 2 x 2 surface: its first row holds texels 0 and 1 of the block.
        EXPECT_EQ(0, memcmp(auRgba, c.aauWant[0], 8)) << c.pszWhat;
    }
    uint8_t auRgba[4 * 4 * 4];
    for (const Case& c : kCases) {
        // At full block size the first output row is 16 bytes, all four expected texels.
        ASSERT_EQ(DevDecodeDxt(c.eFormat, c.auBlock, 4, 4, auRgba), 1);
        EXPECT_EQ(0, memcmp(auRgba, c.aauWant, 16)) << c.pszWhat;
    }
    // A format that is not compressed is refused with 0.
    EXPECT_EQ(DevDecodeDxt(D3DFMT_A8R8G8B8, kCases[0].auBlock, 4, 4, auRgba), 0);
}

// A drawing device that tells the core when its window cannot show anything: the core
// answers lost while it cannot, not reset once it can again, until a reset.
int g_bHookWindowLost = 0;
// These stubs do no drawing and report success, so the answers in the test below come from the
// core's own rules.
int32_t HookCreate(S_DevDevice*, PlatWindow*) { return D3D_OK; }
void HookDevice(S_DevDevice*) {}
void HookResource(S_DevRes*) {}
void HookClear(S_DevDevice*, const D3DRECT*, uint32_t, uint32_t, float, uint32_t) {}
int32_t HookDraw(S_DevDevice*, const S_DevDraw*) { return D3D_OK; }
// The one hook with a changing answer: the test flips the global to play a window that is
// minimised and restored.
int HookWindowLost(S_DevDevice*) { return g_bHookWindowLost; }

TEST(DeviceCore, WindowThatCannotShowLosesTheDeviceUntilReset) {
    // The entries are matched by position, so their order must follow the declaration of
    // S_DevDrawHooks. Stubs with a fitting signature fill several slots. The table is static and
    // so outlives the adapter that was given its address.
    static const S_DevDrawHooks kHooks = {HookCreate,   HookDevice, HookResource, HookResource,
                                          HookResource, HookClear,  HookDraw,     HookDevice,
                                          HookDevice,   HookWindowLost, HookDevice};
    // There is no fixture here, so the test resets the shared configuration itself, before and
    // after.
    PlatNullDeviceResetConfig();
    IDirect3D8* psD3D = DevCreateAdapter(0, &kHooks);
    ASSERT_NE(psD3D, nullptr);
    D3DPRESENT_PARAMETERS sParams = {};
    sParams.BackBufferWidth = 640;
    sParams.BackBufferHeight = 480;
    sParams.BackBufferFormat = D3DFMT_X8R8G8B8;
    sParams.SwapEffect = D3DSWAPEFFECT_FLIP;
    sParams.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    IDirect3DDevice8* psDevice = nullptr;
    // CreateDevice and Reset may write into the structure they get, so each call is handed a fresh
    // copy of sParams.
    D3DPRESENT_PARAMETERS sUsed = sParams;
    ASSERT_EQ(psD3D->pFuncs->CreateDevice(psD3D, 0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                          &sUsed, &psDevice),
              D3D_OK);
    const auto* f = psDevice->pFuncs;
    EXPECT_EQ(f->TestCooperativeLevel(psDevice), D3D_OK);
    g_bHookWindowLost = 1;
    // Unlike the simulated loss, this one has no countdown: the answer stays lost for as long as
    // the hook reports it.
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(f->TestCooperativeLevel(psDevice), D3DERR_DEVICELOST) << "while minimised, answer " << i;
    }
    EXPECT_EQ(f->Present(psDevice, nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    sUsed = sParams;
    // Even a correct reset is refused while the window cannot show anything.
    EXPECT_EQ(f->Reset(psDevice, &sUsed), D3DERR_DEVICELOST);
    g_bHookWindowLost = 0;
    // The window's return does not revive the device by itself. The cooperative level now asks for
    // a reset, while Present goes on answering lost until that reset has succeeded.
    EXPECT_EQ(f->TestCooperativeLevel(psDevice), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(f->Present(psDevice, nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    sUsed = sParams;
    EXPECT_EQ(f->Reset(psDevice, &sUsed), D3D_OK);
    EXPECT_EQ(f->TestCooperativeLevel(psDevice), D3D_OK);
    EXPECT_EQ(f->Present(psDevice, nullptr, nullptr, nullptr, nullptr), D3D_OK);
    f->Release(psDevice);
    psD3D->pFuncs->Release(psD3D);
    PlatNullDeviceResetConfig();
}

}  // namespace
