// The render-state cache and the engine render states over the null device: what reaches
// the device, when, and in which order, read from the device's call log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/rwcore.h"
#include "platform/device/device.h"

namespace {

// A raster shell carrying the driver's extension, with a real texture of the null device
// when asked for: enough for binding without the raster module's creation path.
struct RsFakeRaster {
    // One block holds the raster and the driver's extension behind it, with 64-bit words giving
    // the alignment. Both accessors point into this block, so they are valid only once it has been
    // sized. Moving the struct keeps the addresses, while a copy would be a different raster to
    // the driver.
    std::vector<uint64_t> auStorage;
    RwRaster* Raster() { return (RwRaster*)auStorage.data(); }
    RwD3D8RasterExt* Ext() { return RwD3D8RasterGetExt(Raster()); }
};

// Fixture that runs the whole engine on the null device. A test changes sConfig if it needs other
// capabilities, calls Start(), sets states through the driver and flushes. It then compares the
// device's own values or the logged calls with what it expects.
class RenderStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv(kPlatDeviceEnvSelect, "null", 1);
        unsetenv(kPlatDeviceEnvFail);
        PlatNullDeviceResetConfig();
        PlatNullDeviceDefaultConfig(&sConfig);
    }
    // Undoes the start in reverse and only as far as it got, going by the three flags. The
    // textures go first because releasing them needs the device alive. The count of device
    // resources must then be 0, which turns a leaked reference into a failure of any test here.
    void TearDown() override {
        for (IDirect3DTexture8* pTexture : apTextures) pTexture->pFuncs->Release(pTexture);
        if (bStarted) RwEngineStop();
        if (bOpened) RwEngineClose();
        if (bInited) RwEngineTerm();
        EXPECT_EQ(PlatNullDeviceCountResources(-1), 0u);
        PlatNullDeviceResetConfig();
    }
    // Each step runs only if the one before it succeeded, and each flag records its own step for
    // TearDown. The configuration is handed over first, so changes to sConfig after this call have
    // no effect until the next start. The log is cleared last, so a test doesn't see the calls
    // made while opening.
    bool Start() {
        PlatNullDeviceSetConfig(&sConfig);
        bInited = RwEngineInit(nullptr, 0, 1572864);
        RwEngineOpenParams sParams = {nullptr};
        bOpened = bInited && RwEngineOpen(&sParams);
        bStarted = bOpened && RwEngineStart();
        pDevice = RwD3D8GetCurrentD3DDevice();
        PlatNullDeviceLogClear();
        return bStarted;
    }

    // Builds a zeroed raster with just the extension fields that binding reads. Start() must have
    // run, since the extension's offset comes from the registered plugin and the texture from the
    // open device. Asking for no texture leaves pTexture null, which the driver treats as nothing
    // to bind.
    RsFakeRaster MakeRaster(bool bTexture, bool bAlpha, RwUInt8 uAnisotropy = 1) {
        RsFakeRaster sRaster;
        const RwInt32 iOffset = RwRasterGetPluginOffset(kRwD3D8RasterPluginID);
        EXPECT_GE(iOffset, 0);
        // Dividing by 8 and adding 1 gives enough whole words for any remainder: an extension
        // ending at byte 92 gets 12 words, or 96 bytes.
        sRaster.auStorage.assign((iOffset + sizeof(RwD3D8RasterExt)) / 8 + 1, 0);
        RwD3D8RasterExt* pExt = sRaster.Ext();
        pExt->uMaxAnisotropy = uAnisotropy;
        pExt->uAlpha = bAlpha ? 1 : 0;
        if (bTexture) {
            IDirect3DTexture8* pTexture = nullptr;
            EXPECT_EQ(pDevice->pFuncs->CreateTexture(pDevice, 16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture),
                      D3D_OK);
            // The reference from CreateTexture belongs to the fixture and is released in TearDown.
            // The extension only borrows the pointer, so the struct can go out of scope without
            // freeing anything.
            apTextures.push_back(pTexture);
            pExt->pTexture = pTexture;
        }
        return sRaster;
    }

    // The (state, value) pairs of one kind of call in the log since the last clear.
    static std::vector<std::pair<uint32_t, uint32_t>> Sent(const char* pszName) {
        std::vector<std::pair<uint32_t, uint32_t>> asOut;
        for (uint32_t i = 0; i < PlatNullDeviceLogCount(); i++) {
            const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
            // For SetTexture the first argument is the stage, so an unbound stage 0 shows up as
            // the pair {0, 0}.
            if (strcmp(p->pszName, pszName) == 0) asOut.push_back({p->auArgs[0], p->auArgs[1]});
        }
        return asOut;
    }
    // The stage states sent for one stage, as (type, value).
    static std::vector<std::pair<uint32_t, uint32_t>> StageSent(uint32_t uStage) {
        std::vector<std::pair<uint32_t, uint32_t>> asOut;
        for (uint32_t i = 0; i < PlatNullDeviceLogCount(); i++) {
            const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
            // This call carries the stage in front, which moves type and value one place along
            // compared with SetRenderState.
            if (strcmp(p->pszName, "SetTextureStageState") == 0 && p->auArgs[0] == uStage)
                asOut.push_back({p->auArgs[1], p->auArgs[2]});
        }
        return asOut;
    }
    // Asks the device and not the driver's cache, so a state that has been set but not flushed
    // still shows its old value here.
    uint32_t DeviceState(D3DRENDERSTATETYPE eState) {
        uint32_t uValue = 0;
        pDevice->pFuncs->GetRenderState(pDevice, eState, &uValue);
        return uValue;
    }
    uint32_t DeviceStageState(uint32_t uStage, D3DTEXTURESTAGESTATETYPE eType) {
        uint32_t uValue = 0;
        pDevice->pFuncs->GetTextureStageState(pDevice, uStage, eType, &uValue);
        return uValue;
    }
    // Engine states travel as pointer-sized values. A raster goes through here as its address, but
    // the fog density is passed by pointer to a float and so doesn't use this helper.
    static RwBool SetEngineState(RwInt32 iState, intptr_t iValue) {
        return RwD3D8RWSetRenderState(iState, (void*)iValue);
    }

    S_PlatNullDeviceConfig sConfig;
    bool bInited = false, bOpened = false, bStarted = false;
    IDirect3DDevice8* pDevice = nullptr;
    std::vector<IDirect3DTexture8*> apTextures;
};

using StatePairs = std::vector<std::pair<uint32_t, uint32_t>>;

// The opening must leave both the device and the engine's record at the defaults, with nothing
// waiting in the queue. The stages are sampled at 0, 3 and 5, as stage 0 differs from the ones
// above it.
TEST_F(RenderStateTest, OpeningLeavesTheDeviceInTheEngineDefaults) {
    // The two capabilities are switched on before the start because the defaults depend on them:
    // dithering is expected on and the minifying filter linear.
    sConfig.asAdapters[0].sCaps.RasterCaps |= D3DPRASTERCAPS_DITHER;
    sConfig.asAdapters[0].sCaps.TextureFilterCaps |= D3DPTFILTERCAPS_MINFLINEAR;
    ASSERT_TRUE(Start());
    EXPECT_EQ(DeviceState(D3DRS_ZENABLE), 1u);
    EXPECT_EQ(DeviceState(D3DRS_ZFUNC), (uint32_t)D3DCMP_LESSEQUAL);
    EXPECT_EQ(DeviceState(D3DRS_SRCBLEND), 5u);
    EXPECT_EQ(DeviceState(D3DRS_DESTBLEND), 6u);
    EXPECT_EQ(DeviceState(D3DRS_ALPHAFUNC), (uint32_t)D3DCMP_GREATER);
    EXPECT_EQ(DeviceState(D3DRS_CULLMODE), (uint32_t)D3DCULL_CW);
    EXPECT_EQ(DeviceState(D3DRS_DITHERENABLE), 1u);
    EXPECT_EQ(DeviceState(D3DRS_AMBIENT), 0xFFFFFFFFu);
    EXPECT_EQ(DeviceStageState(0, D3DTSS_MINFILTER), (uint32_t)D3DTEXF_LINEAR);
    EXPECT_EQ(DeviceStageState(3, D3DTSS_COLOROP), (uint32_t)D3DTOP_DISABLE);
    EXPECT_EQ(DeviceStageState(0, D3DTSS_COLOROP), (uint32_t)D3DTOP_SELECTARG2);
    EXPECT_EQ(DeviceStageState(5, D3DTSS_BORDERCOLOR), 0xFF000000u);
    RwInt32 iValue = 0;
    EXPECT_TRUE(RwD3D8RWGetRenderState(9, &iValue));
    EXPECT_EQ(iValue, 2);
    EXPECT_EQ(RwD3D8GetRenderStateCache()->uRenderStateQueueCount, 0u);
}

// A set marks a state as pending and queues it once. The flush compares the wanted value with the
// one last sent and skips those that are equal. Render states go out before stage states, whatever
// order they were set in.
TEST_F(RenderStateTest, FlushSendsOnlyRealChangesRenderStatesFirst) {
    ASSERT_TRUE(Start());
    RwD3D8RenderStateCache* pCache = RwD3D8GetRenderStateCache();

    // Set and set back: queued once, nothing sent, pending cleared.
    RwD3D8SetRenderState(D3DRS_ZENABLE, 0);
    RwD3D8SetRenderState(D3DRS_ZENABLE, 1);
    EXPECT_EQ(pCache->uRenderStateQueueCount, 1u);
    RwD3D8RenderStateFlushCache();
    EXPECT_TRUE(Sent("SetRenderState").empty());
    EXPECT_EQ(pCache->uRenderStateQueueCount, 0u);
    EXPECT_EQ(pCache->asRenderStates[D3DRS_ZENABLE].uPending, 0u);

    // Stage states queued before a render state still go out after it.
    RwD3D8SetTextureStageState(2, D3DTSS_TEXCOORDINDEX, 1);
    RwD3D8SetRenderState(D3DRS_LIGHTING, 1);
    // Setting the same value twice must still end in a single call, which the exact comparison of
    // the sent pairs below checks.
    RwD3D8SetRenderState(D3DRS_LIGHTING, 1);
    RwD3D8RenderStateFlushCache();
    const int iRender = PlatNullDeviceLogFind("SetRenderState", 0);
    const int iStage = PlatNullDeviceLogFind("SetTextureStageState", 0);
    ASSERT_GE(iRender, 0);
    ASSERT_GE(iStage, 0);
    EXPECT_LT(iRender, iStage);
    EXPECT_EQ(Sent("SetRenderState"), (StatePairs{{D3DRS_LIGHTING, 1}}));
    uint32_t uValue = 0;
    RwD3D8GetTextureStageState(2, D3DTSS_TEXCOORDINDEX, &uValue);
    EXPECT_EQ(uValue, 1u);
}

// Clearing marks a state as not on the device by recording all ones for it, so a request for all
// ones looks unchanged and is dropped. A few states for which all ones is a real value are treated
// differently, among them ambient and the stencil mask.
TEST_F(RenderStateTest, AfterClearingOnlyFourStatesTakeAllOnesAsNew) {
    ASSERT_TRUE(Start());
    PlatNullDeviceLogClear();
    RwD3D8RenderStateOpen();  // clears, then asks for ambient all ones among the defaults
    const StatePairs asOpening = Sent("SetRenderState");
    EXPECT_NE(std::find(asOpening.begin(), asOpening.end(), std::make_pair((uint32_t)D3DRS_AMBIENT, 0xFFFFFFFFu)),
              asOpening.end());
    PlatNullDeviceLogClear();
    // A state never set since clearing: all ones equals "not on the device", so nothing goes.
    RwD3D8SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu);
    RwD3D8SetRenderState(D3DRS_STENCILMASK, 0xFFFFFFFFu);
    // Zero for the write mask matches what the cache already holds, so it isn't sent. The stencil
    // mask is therefore the single call expected below.
    RwD3D8SetRenderState(D3DRS_STENCILWRITEMASK, 0);
    RwD3D8RenderStateFlushCache();
    EXPECT_EQ(Sent("SetRenderState"), (StatePairs{{D3DRS_STENCILMASK, 0xFFFFFFFFu}}));
    PlatNullDeviceLogClear();
    // Any value other than all ones differs from the cleared mark, so the first real value does
    // reach the device.
    RwD3D8SetRenderState(D3DRS_TEXTUREFACTOR, 7);
    RwD3D8RenderStateFlushCache();
    EXPECT_EQ(Sent("SetRenderState"), (StatePairs{{D3DRS_TEXTUREFACTOR, 7}}));
}

// The device has one z enable for two engine states, so it is on while either of them is. The test
// walks three combinations of z-test and z-write: off and on, off and off, then on and off. With
// the test off but writing on, the comparison must always pass or pixels would be lost.
TEST_F(RenderStateTest, ZTestAndZWriteShareTheZEnable) {
    ASSERT_TRUE(Start());
    // z-test off with z-write on: z stays enabled, the comparison always passes.
    EXPECT_TRUE(SetEngineState(6, 0));
    RwD3D8RenderStateFlushCache();
    EXPECT_EQ(DeviceState(D3DRS_ZENABLE), 1u);
    EXPECT_EQ(DeviceState(D3DRS_ZFUNC), (uint32_t)D3DCMP_ALWAYS);
    // Then z-write off: nothing needs z any more.
    EXPECT_TRUE(SetEngineState(8, 0));
    RwD3D8RenderStateFlushCache();
    EXPECT_EQ(DeviceState(D3DRS_ZENABLE), 0u);
    EXPECT_EQ(DeviceState(D3DRS_ZWRITEENABLE), 0u);
    // z-test back on alone.
    EXPECT_TRUE(SetEngineState(6, 1));
    RwD3D8RenderStateFlushCache();
    EXPECT_EQ(DeviceState(D3DRS_ZENABLE), 1u);
    EXPECT_EQ(DeviceState(D3DRS_ZFUNC), (uint32_t)D3DCMP_LESSEQUAL);
    // Starts at -1 so that the expected 0 must have been written by the call. Other tests here do
    // the same.
    RwInt32 iValue = -1;
    EXPECT_TRUE(RwD3D8RWGetRenderState(8, &iValue));
    EXPECT_EQ(iValue, 0);
}

// A raster with an anisotropy above 1 overrides the filter its texture asks for. The override goes
// to the device but not into the recorded filter mode, which is what unbinding falls back on.
TEST_F(RenderStateTest, AnisotropicTextureAndUnbindingRestoresTheRecordedFilters) {
    ASSERT_TRUE(Start());
    RsFakeRaster sRaster = MakeRaster(true, false, 4);
    RwTexture sTexture = {};
    sTexture.pRaster = sRaster.Raster();
    // The low byte is the filter and the two fields of 4 bits above it are the addressing for u
    // and v, giving 0x3301.
    sTexture.uFilterAddressing = 1 | (3u << 8) | (3u << 12);  // nearest texel, clamp
    ASSERT_TRUE(RwD3D8SetTexture(&sTexture, 0));
    RwD3D8RenderStateFlushCache();
    EXPECT_EQ(DeviceStageState(0, D3DTSS_MINFILTER), (uint32_t)D3DTEXF_ANISOTROPIC);
    EXPECT_EQ(DeviceStageState(0, D3DTSS_MAGFILTER), (uint32_t)D3DTEXF_ANISOTROPIC);
    EXPECT_EQ(DeviceStageState(0, D3DTSS_MIPFILTER), (uint32_t)D3DTEXF_LINEAR);
    EXPECT_EQ(DeviceStageState(0, D3DTSS_MAXANISOTROPY), 4u);
    EXPECT_EQ(DeviceStageState(0, D3DTSS_ADDRESSU), (uint32_t)D3DTADDRESS_CLAMP);
    // The recorded mode stays the opening's bilinear (or point) mode.
    const RwInt32 iRecorded = RwD3D8GetEngineRenderState()->asStages[0].iFilterMode;
    ASSERT_TRUE(RwD3D8SetTexture(nullptr, 0));
    RwD3D8RenderStateFlushCache();
    EXPECT_EQ(DeviceStageState(0, D3DTSS_MAXANISOTROPY), 1u);
    const uint32_t uExpectedMin = iRecorded == 2 ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    EXPECT_EQ(DeviceStageState(0, D3DTSS_MINFILTER), uExpectedMin);
    EXPECT_EQ(DeviceStageState(0, D3DTSS_MIPFILTER), (uint32_t)D3DTEXF_NONE);
    EXPECT_EQ(RwD3D8GetEngineRenderState()->asStages[0].iMaxAnisotropy, 1);
    EXPECT_EQ(RwD3D8GetRasterStage(0), nullptr);
}

// Without either fog capability, switching fog on succeeds as a call but reads back as 0. With
// table fog the curve goes into the table mode and the vertex mode is none. In the other two cases
// it is the other way round.
TEST_F(RenderStateTest, FogFollowsTheRasterCaps) {
    struct Case {
        uint32_t uCaps;
        uint32_t uFogEnable, uTableMode, uVertexMode;
    };
    const Case kCases[] = {
        {0, 0, D3DFOG_NONE, D3DFOG_EXP},
        {D3DPRASTERCAPS_FOGVERTEX, 1, D3DFOG_NONE, D3DFOG_EXP},
        {D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_WFOG, 1, D3DFOG_EXP, D3DFOG_NONE},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.uCaps);
        // Each pass starts again from the default configuration, so the capabilities of one case
        // don't carry over into the next. The three fog bits are masked out before the case's own
        // are added.
        PlatNullDeviceDefaultConfig(&sConfig);
        sConfig.asAdapters[0].sCaps.RasterCaps &=
            ~(D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_WFOG);
        sConfig.asAdapters[0].sCaps.RasterCaps |= c.uCaps;
        ASSERT_TRUE(Start());
        EXPECT_TRUE(SetEngineState(14, 1));
        EXPECT_TRUE(SetEngineState(16, 2));  // exponential
        RwD3D8RenderStateFlushCache();
        EXPECT_EQ(DeviceState(D3DRS_FOGENABLE), c.uFogEnable);
        EXPECT_EQ(DeviceState(D3DRS_FOGTABLEMODE), c.uTableMode);
        EXPECT_EQ(DeviceState(D3DRS_FOGVERTEXMODE), c.uVertexMode);
        RwInt32 iValue = -1;
        EXPECT_TRUE(RwD3D8RWGetRenderState(14, &iValue));
        EXPECT_EQ((uint32_t)iValue, c.uFogEnable);
        RwEngineStop();
        RwEngineClose();
        RwEngineTerm();
        // The engine was closed by hand for the next pass, so the flags are cleared to keep
        // TearDown from closing it a second time.
        bStarted = bOpened = bInited = false;
    }
}

// Setting a fog mode that is already in force would normally change nothing. The linear mode still
// has to pass on the camera's distances, since these may have moved since it was last set.
TEST_F(RenderStateTest, LinearFogRefreshesItsDistancesEvenWhenUnchanged) {
    ASSERT_TRUE(Start());
    RwD3D8RenderStateSetCameraFogRange(10.0f, 100.0f);
    EXPECT_TRUE(SetEngineState(16, 1));  // already linear
    RwD3D8RenderStateFlushCache();
    float fStart = 0, fEnd = 0;
    uint32_t uStart = DeviceState(D3DRS_FOGSTART), uEnd = DeviceState(D3DRS_FOGEND);
    // The device takes fog distances as the bit pattern of a float in a 32-bit value, so the bits
    // are copied and not converted. The density below is compared the same way.
    memcpy(&fStart, &uStart, 4);
    memcpy(&fEnd, &uEnd, 4);
    EXPECT_EQ(fStart, 10.0f);
    EXPECT_EQ(fEnd, 100.0f);
    float fDensity = 0.5f;
    EXPECT_TRUE(RwD3D8RWSetRenderState(17, &fDensity));
    RwD3D8RenderStateFlushCache();
    uint32_t uDensity = 0;
    memcpy(&uDensity, &fDensity, 4);
    EXPECT_EQ(DeviceState(D3DRS_FOGDENSITY), uDensity);
    RwD3D8RenderStateSetCameraFogRange(0.0f, 0.0f);
}

// Covers states that are refused and states that can be set but not read. An unknown number must
// fail both ways and queue nothing, which the empty log at the end confirms for render states.
TEST_F(RenderStateTest, EngineStatesTheDriverDoesNotHandle) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(SetEngineState(3, 1));
    EXPECT_TRUE(SetEngineState(4, 3));
    RwInt32 iValue = -1;
    // States 3 and 4 were just given different values, 1 and 3, so state 2 has no single value to
    // report. The read fails and writes 0. Setting state 2 itself makes it readable again.
    EXPECT_FALSE(RwD3D8RWGetRenderState(2, &iValue));
    EXPECT_EQ(iValue, 0);
    EXPECT_TRUE(SetEngineState(2, 2));
    EXPECT_TRUE(RwD3D8RWGetRenderState(2, &iValue));
    EXPECT_EQ(iValue, 2);
    EXPECT_TRUE(SetEngineState(5, 1));
    EXPECT_FALSE(SetEngineState(5, 0));
    for (RwInt32 iState : {0, 5, 18, 19, 29, -1}) {
        SCOPED_TRACE(iState);
        // State 5 was checked above, where it accepts 1 and refuses 0, so here it is only read.
        if (iState != 5) {
            EXPECT_FALSE(SetEngineState(iState, 1));
        }
        EXPECT_FALSE(RwD3D8RWGetRenderState(iState, &iValue));
    }
    RwD3D8RenderStateFlushCache();
    EXPECT_EQ(PlatNullDeviceLogFind("SetRenderState", 0), -1);
}

// Blending and the alpha operation of stage 0 depend on two inputs: whether the bound raster has
// alpha, and whether vertex alpha is on. Blending and alpha testing are off when neither applies.
// The steps build on each other, each changing one input from the state the last one left.
TEST_F(RenderStateTest, StageZeroAlphaFollowsTheBoundRasterAndVertexAlpha) {
    ASSERT_TRUE(Start());
    RsFakeRaster sAlpha = MakeRaster(true, true);
    RsFakeRaster sOpaque = MakeRaster(true, false);
    PlatNullDeviceLogClear();

    ASSERT_TRUE(SetEngineState(1, (intptr_t)sAlpha.Raster()));
    RwD3D8RenderStateFlushCache();
    EXPECT_EQ(DeviceState(D3DRS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(DeviceState(D3DRS_ALPHATESTENABLE), 1u);
    EXPECT_EQ(DeviceStageState(0, D3DTSS_COLOROP), (uint32_t)D3DTOP_MODULATE);
    // With vertex alpha off the first argument is taken alone. Once vertex alpha is on as well,
    // both are multiplied, with the second argument being the diffuse alpha.
    EXPECT_EQ(DeviceStageState(0, D3DTSS_ALPHAOP), (uint32_t)D3DTOP_SELECTARG1);
    EXPECT_EQ(Sent("SetTexture").size(), 1u);

    // The same raster again: no texture and no stage operation.
    PlatNullDeviceLogClear();
    ASSERT_TRUE(SetEngineState(1, (intptr_t)sAlpha.Raster()));
    RwD3D8RenderStateFlushCache();
    EXPECT_TRUE(Sent("SetTexture").empty());
    EXPECT_TRUE(StageSent(0).empty());
    RwRaster* pBound = nullptr;
    EXPECT_TRUE(RwD3D8RWGetRenderState(1, &pBound));
    EXPECT_EQ(pBound, sAlpha.Raster());

    // Vertex alpha on with a texture alpha: modulate, enables untouched.
    ASSERT_TRUE(SetEngineState(12, 1));
    RwD3D8RenderStateFlushCache();
    EXPECT_EQ(DeviceStageState(0, D3DTSS_ALPHAOP), (uint32_t)D3DTOP_MODULATE);
    EXPECT_EQ(DeviceStageState(0, D3DTSS_ALPHAARG2), (uint32_t)D3DTA_DIFFUSE);

    // An opaque raster keeps blending on while vertex alpha is on...
    ASSERT_TRUE(SetEngineState(1, (intptr_t)sOpaque.Raster()));
    RwD3D8RenderStateFlushCache();
    EXPECT_EQ(DeviceState(D3DRS_ALPHABLENDENABLE), 1u);
    // The opaque raster has no alpha to offer, so the operation selects the diffuse one alone.
    EXPECT_EQ(DeviceStageState(0, D3DTSS_ALPHAOP), (uint32_t)D3DTOP_SELECTARG2);
    // ...and switches it off with vertex alpha.
    ASSERT_TRUE(SetEngineState(12, 0));
    RwD3D8RenderStateFlushCache();
    EXPECT_EQ(DeviceState(D3DRS_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(DeviceState(D3DRS_ALPHATESTENABLE), 0u);
    EXPECT_EQ(DeviceStageState(0, D3DTSS_ALPHAOP), (uint32_t)D3DTOP_DISABLE);

    // A raster without a device texture unbinds the stage.
    RsFakeRaster sBare = MakeRaster(false, true);
    PlatNullDeviceLogClear();
    ASSERT_TRUE(SetEngineState(1, (intptr_t)sBare.Raster()));
    RwD3D8RenderStateFlushCache();
    EXPECT_EQ(Sent("SetTexture"), (StatePairs{{0, 0}}));
    EXPECT_EQ(DeviceStageState(0, D3DTSS_COLOROP), (uint32_t)D3DTOP_SELECTARG2);
}

// Stages above 0 take the result of the stage before them as second argument in place of the
// diffuse colour. An opaque raster passes the incoming alpha on, one with alpha multiplies it, and
// an unbound stage is disabled for both colour and alpha.
TEST_F(RenderStateTest, UpperStagesCombineWithTheCurrentColour) {
    ASSERT_TRUE(Start());
    RsFakeRaster sAlpha = MakeRaster(true, true);
    RsFakeRaster sOpaque = MakeRaster(true, false);
    ASSERT_TRUE(RwD3D8SetRasterStage(sAlpha.Raster(), 0));
    ASSERT_TRUE(RwD3D8SetRasterStage(sOpaque.Raster(), 1));
    ASSERT_TRUE(RwD3D8SetRasterStage(sAlpha.Raster(), 2));
    RwD3D8RenderStateFlushCache();
    EXPECT_EQ(DeviceStageState(1, D3DTSS_COLORARG2), (uint32_t)D3DTA_CURRENT);
    EXPECT_EQ(DeviceStageState(1, D3DTSS_ALPHAOP), (uint32_t)D3DTOP_SELECTARG2);
    EXPECT_EQ(DeviceStageState(2, D3DTSS_ALPHAOP), (uint32_t)D3DTOP_MODULATE);
    ASSERT_TRUE(RwD3D8SetRasterStage(nullptr, 1));
    RwD3D8RenderStateFlushCache();
    EXPECT_EQ(DeviceStageState(1, D3DTSS_COLOROP), (uint32_t)D3DTOP_DISABLE);
    EXPECT_EQ(DeviceStageState(1, D3DTSS_ALPHAOP), (uint32_t)D3DTOP_DISABLE);
}

// A reset rebuilds the device states from the engine's own record, so values set before it must be
// on the device afterwards without being set again. Bound rasters are the exception: the stages
// come back empty.
TEST_F(RenderStateTest, ResetRebuildsTheDeviceFromTheEngineRecord) {
    ASSERT_TRUE(Start());
    RsFakeRaster sRaster = MakeRaster(true, false);
    ASSERT_TRUE(SetEngineState(1, (intptr_t)sRaster.Raster()));
    ASSERT_TRUE(SetEngineState(20, 3));
    ASSERT_TRUE(SetEngineState(12, 1));
    ASSERT_TRUE(SetEngineState(21, 1));
    ASSERT_TRUE(SetEngineState(25, 3));
    ASSERT_TRUE(SetEngineState(6, 0));
    RwD3D8RenderStateFlushCache();
    // Cleared so that the SetTexture calls counted at the end all come from the reset.
    PlatNullDeviceLogClear();
    ASSERT_TRUE(RwD3D8RenderStateReset());
    EXPECT_EQ(DeviceState(D3DRS_CULLMODE), (uint32_t)D3DCULL_CCW);
    EXPECT_EQ(DeviceState(D3DRS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(DeviceState(D3DRS_STENCILFUNC), (uint32_t)D3DCMP_EQUAL);
    // The z-test was switched off while z-writing stayed on, so the derived pair has to come back
    // as well: z enabled with a comparison that always passes.
    EXPECT_EQ(DeviceState(D3DRS_ZFUNC), (uint32_t)D3DCMP_ALWAYS);
    EXPECT_EQ(DeviceState(D3DRS_ZENABLE), 1u);
    // Vertex alpha survived the reset but the raster did not, so the alpha operation is the one
    // for diffuse alpha alone.
    EXPECT_EQ(DeviceStageState(0, D3DTSS_ALPHAOP), (uint32_t)D3DTOP_SELECTARG2);
    EXPECT_EQ(RwD3D8GetRasterStage(0), nullptr);
    // One call for each of the eight texture stages of the device, so no stage keeps a texture
    // from before the reset.
    EXPECT_EQ(Sent("SetTexture").size(), 8u);
}

}  // namespace
