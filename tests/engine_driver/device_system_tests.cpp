// The device system over the null device, driven through the engine's lifecycle the way the
// game drives it: modes, refresh rates, multisampling, depth formats, requests and states.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>
#include <xmmintrin.h>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/rwcore.h"
#include "platform/device/device.h"

namespace {

// Runs the engine through init, open, start, stop and close on a null device whose adapters,
// modes, formats and failures are set by each test. A test edits sConfig, Open hands it to the
// null device and opens the engine, and Start creates the device. Results are then read from the
// driver's state, from the parameters the null device last received and from its call log.
// Settings such as the video mode or the multisampling level go between open and start. The
// started, opened and inited flags tell TearDown which stages to undo.
std::vector<RwInt32> g_aiRequests;

// Notes the request, then passes it on unchanged, so the engine works as usual while being
// watched. It has to be installed before Open, or the first requests are missed.
RwBool SpySystem(RwInt32 iRequest, void* pOut, void* pInOut, RwInt32 iNumber) {
    g_aiRequests.push_back(iRequest);
    return RwD3D8System(iRequest, pOut, pInOut, iNumber);
}

struct Mode {
    uint32_t uWidth, uHeight, uRefresh;
    D3DFORMAT eFormat;
};

class DeviceSystemTest : public ::testing::Test {
protected:
    // Fills sConfig with the defaults but does not give it to the null device; that happens in
    // Open, so a test's edits count when they are made before it.
    void SetUp() override {
        setenv(kPlatDeviceEnvSelect, "null", 1);
        unsetenv(kPlatDeviceEnvFail);
        PlatNullDeviceResetConfig();
        PlatNullDeviceDefaultConfig(&sConfig);
        g_aiRequests.clear();
        // The game's refresh request outlives an engine close; each test starts without one.
        RwD3D8GetDeviceState()->uRefreshRate = kRwD3D8RefreshNotSet;
    }
    // Undoes the stages in reverse order, and just those that were reached. The flags are read but
    // not cleared, so a test that calls this itself must clear them, or the engine would be
    // stopped, closed and terminated twice.
    void TearDown() override {
        if (bStarted) RwEngineStop();
        if (bOpened) RwEngineClose();
        if (bInited) RwEngineTerm();
        // The device block outlives the test, so a spy left in it would go on recording in later
        // ones.
        RwD3D8DeviceGetHandle()->pfnSystem = RwD3D8System;
        // Checked after the engine is down: a resource still counted here was leaked by the driver
        // or by the test.
        EXPECT_EQ(PlatNullDeviceCountResources(-1), 0u);
        PlatNullDeviceResetConfig();
    }

    // Replaces the modes of adapter 0 instead of adding to the defaults. An empty list leaves the
    // adapter with no full-screen modes.
    void SetModes(std::initializer_list<Mode> asModes) {
        sConfig.asAdapters[0].uModeCount = 0;
        for (const Mode& m : asModes) {
            PlatNullConfigAddMode(&sConfig, 0, m.uWidth, m.uHeight, m.uRefresh, m.eFormat);
        }
    }

    // Init and open the engine on the configuration.
    bool Open() {
        // The configuration goes in before the engine starts looking at adapters. The results are
        // kept in the flags even on failure, so that TearDown can end an engine which was
        // initialised but did not open.
        PlatNullDeviceSetConfig(&sConfig);
        bInited = RwEngineInit(nullptr, 0, 1572864);
        if (!bInited) return false;
        // No window is given, which is why a windowed device later gets a one-pixel back buffer.
        RwEngineOpenParams sParams = {nullptr};
        bOpened = RwEngineOpen(&sParams);
        return bOpened;
    }
    bool Start() {
        bStarted = RwEngineStart();
        return bStarted;
    }
    // Clears the flag so that a test can start again and TearDown does not stop a second time.
    void Stop() {
        if (bStarted) RwEngineStop();
        bStarted = false;
    }

    S_PlatNullDeviceConfig sConfig;
    bool bInited = false, bOpened = false, bStarted = false;
};

TEST_F(DeviceSystemTest, OneFullScreenModePerSizeAndFormatAtItsHighestRate) {
    // The three 640 x 480 entries fold into one, which with the 800 x 600 mode and the desktop
    // makes three. The 85 Hz entry stands in the middle, so taking the first or the last rate
    // would fail.
    SetModes({{640, 480, 60, D3DFMT_X8R8G8B8},
              {640, 480, 85, D3DFMT_X8R8G8B8},
              {640, 480, 75, D3DFMT_X8R8G8B8},
              {800, 600, 60, D3DFMT_R5G6B5}});
    ASSERT_TRUE(Open());
    ASSERT_EQ(RwEngineGetNumVideoModes(), 3);
    RwVideoMode sMode;
    ASSERT_NE(RwEngineGetVideoModeInfo(&sMode, 0), nullptr);  // the desktop, windowed
    EXPECT_EQ(sMode.iWidth, 1024);
    EXPECT_EQ(sMode.iHeight, 768);
    EXPECT_EQ(sMode.iDepth, 32);
    EXPECT_EQ(sMode.iFlags, 0);
    ASSERT_NE(RwEngineGetVideoModeInfo(&sMode, 1), nullptr);
    EXPECT_EQ(sMode.iWidth, 640);
    EXPECT_EQ(sMode.iDepth, 32);
    EXPECT_EQ(sMode.iFlags, (RwInt32)rwVIDEOMODEEXCLUSIVE);
    EXPECT_EQ(RwD3D8GetDeviceState()->pasModes[1].uRefreshRate, 85u);
    ASSERT_NE(RwEngineGetVideoModeInfo(&sMode, 2), nullptr);
    EXPECT_EQ(sMode.iWidth, 800);
    EXPECT_EQ(sMode.iDepth, 16);
    EXPECT_EQ(RwEngineGetVideoModeInfo(&sMode, 3), nullptr);
    EXPECT_EQ(RwEngineGetVideoModeInfo(&sMode, -1), nullptr);
}

TEST_F(DeviceSystemTest, WithoutWindowedRenderingModeZeroIsFullScreen) {
    // Two identical modes count once. With the windowed capability removed below there is no
    // desktop entry either, so one mode is left, at index 0.
    SetModes({{640, 480, 60, D3DFMT_X8R8G8B8}, {640, 480, 60, D3DFMT_X8R8G8B8}});
    sConfig.asAdapters[0].sCaps.Caps2 &= ~D3DCAPS2_CANRENDERWINDOWED;
    ASSERT_TRUE(Open());
    ASSERT_EQ(RwEngineGetNumVideoModes(), 1);
    RwVideoMode sMode;
    ASSERT_NE(RwEngineGetVideoModeInfo(&sMode, 0), nullptr);
    EXPECT_EQ(sMode.iWidth, 640);
    EXPECT_EQ(sMode.iFlags, (RwInt32)rwVIDEOMODEEXCLUSIVE);
}

TEST_F(DeviceSystemTest, RefreshRateChoice) {
    struct Case {
        std::vector<uint32_t> auRates;
        uint32_t uRequest;
        uint32_t uChosen;
    };
    // The highest rate that does not exceed the request wins: 100 against 60, 75 and 85 gives 85.
    // A request of 50 lies below them all and gives 0, as does a request of 0.
    const Case kCases[] = {
        {{60, 75, 85}, 100, 85},
        {{60, 75, 85, 100}, 100, 100},
        {{60, 75, 85}, 50, 0},
        {{60, 75, 85}, 75, 75},
        {{60, 75, 85}, 0, 0},
    };
    SetModes({});
    ASSERT_TRUE(Open());
    for (const Case& c : kCases) {
        // Each case works on a copy and replaces the null device's configuration while the engine
        // is open, so the rate search has to ask the adapter again; the list built at open had no
        // full-screen modes.
        S_PlatNullDeviceConfig sLocal = sConfig;
        sLocal.asAdapters[0].uModeCount = 0;
        for (uint32_t uRate : c.auRates) {
            // Different sizes too: the search looks at every mode whatever its size.
            PlatNullConfigAddMode(&sLocal, 0, 640 + uRate, 480, uRate, D3DFMT_R5G6B5);
        }
        PlatNullDeviceSetConfig(&sLocal);
        RwD3D8EngineSetRefreshRate(c.uRequest);
        EXPECT_EQ(RwD3D8GetDeviceState()->uRefreshRate, c.uChosen) << "request " << c.uRequest;
    }
}

TEST_F(DeviceSystemTest, FullScreenDeviceRunsAtTheRateOfItsModeUnlessAsked) {
    SetModes({{640, 480, 60, D3DFMT_R5G6B5}, {640, 480, 85, D3DFMT_R5G6B5}, {640, 480, 75, D3DFMT_R5G6B5}});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(RwEngineSetVideoMode(1));
    ASSERT_TRUE(Start());
    // No rate was requested, so the device gets the one kept for the mode, the highest of 60, 85
    // and 75.
    EXPECT_EQ(PlatNullDeviceLastParams(nullptr)->FullScreen_RefreshRateInHz, 85u);
    EXPECT_EQ(PlatNullDeviceLastParams(nullptr)->SwapEffect, D3DSWAPEFFECT_FLIP);
    EXPECT_EQ(PlatNullDeviceLastParams(nullptr)->Windowed, 0);
    Stop();
    // The request is made while stopped, because the rate reaches the device when start creates
    // it. From here 75 takes the place of the mode's own 85.
    RwD3D8EngineSetRefreshRate(75);
    ASSERT_TRUE(RwEngineSetVideoMode(1));  // the list is built again after a stop
    ASSERT_TRUE(Start());
    EXPECT_EQ(PlatNullDeviceLastParams(nullptr)->FullScreen_RefreshRateInHz, 75u);
    Stop();
    RwD3D8EngineSetRefreshRate(0);
    ASSERT_TRUE(Start());
    EXPECT_EQ(PlatNullDeviceLastParams(nullptr)->FullScreen_RefreshRateInHz, 0u);
}

TEST_F(DeviceSystemTest, RequestsArriveInLifecycleOrder) {
    // Set before Open, so that the register request is caught as well.
    RwD3D8DeviceGetHandle()->pfnSystem = SpySystem;
    ASSERT_TRUE(Open());
    ASSERT_TRUE(RwEngineSetVideoMode(0));
    ASSERT_TRUE(Start());
    // Stop and close are called directly to check their results, so the flags are cleared by hand
    // to keep TearDown from repeating them.
    EXPECT_TRUE(RwEngineStop());
    bStarted = false;
    EXPECT_TRUE(RwEngineClose());
    bOpened = false;
    // The whole list is compared, so an extra, missing or swapped request fails. Open accounts for
    // the first three, setting the mode for the next, start for two, stop for two and close for
    // the last.
    const std::vector<RwInt32> aiExpected = {rwDEVICEREQ_REGISTER,     rwDEVICEREQ_OPEN,  rwDEVICEREQ_STANDARDS,
                                             rwDEVICEREQ_USEVIDEOMODE, rwDEVICEREQ_START, rwDEVICEREQ_FINALIZESTART,
                                             rwDEVICEREQ_INITIATESTOP, rwDEVICEREQ_STOP,  rwDEVICEREQ_CLOSE};
    EXPECT_EQ(g_aiRequests, aiExpected);
    // Open made the adapter object before start made the device; stop released it.
    const int iCreate = PlatNullDeviceLogFind("Direct3DCreate8", 0);
    const int iDevice = PlatNullDeviceLogFind("CreateDevice", 0);
    ASSERT_GE(iCreate, 0);
    ASSERT_GT(iDevice, iCreate);
    // The search begins at the device's creation, so an earlier release cannot satisfy it.
    EXPECT_GT(PlatNullDeviceLogFind("Release", (uint32_t)iDevice), iDevice);
}

TEST_F(DeviceSystemTest, DepthFormatFallbacks) {
    struct Case {
        std::vector<D3DFORMAT> aeOffered;
        D3DFORMAT eChosen;
        RwInt32 iDepth;
        RwBool bStencil;
    };
    // D16 is offered first in each row and yet wins only when alone, so the driver's preference
    // decides and not the order of the offer. A stencil format beats a plain one of the same size,
    // and the depth recorded counts the whole pixel: D24X8 gives 32 and D15S1 gives 16.
    const Case kCases[] = {
        {{D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8}, D3DFMT_D24S8, 32, TRUE},
        {{D3DFMT_D16, D3DFMT_D24X4S4, D3DFMT_D32}, D3DFMT_D24X4S4, 32, TRUE},
        {{D3DFMT_D16, D3DFMT_D24X8}, D3DFMT_D24X8, 32, FALSE},
        {{D3DFMT_D16, D3DFMT_D15S1}, D3DFMT_D15S1, 16, TRUE},
        {{D3DFMT_D16}, D3DFMT_D16, 16, FALSE},
    };
    for (const Case& c : kCases) {
        // A format must be in both lists to be usable: offered by the device, and accepted
        // together with the render target.
        sConfig.sDepthFormats.uCount = 0;
        sConfig.sDepthMatchFormats.uCount = 0;
        for (D3DFORMAT e : c.aeOffered) {
            PlatNullFormatListAdd(&sConfig.sDepthFormats, e);
            PlatNullFormatListAdd(&sConfig.sDepthMatchFormats, e);
        }
        ASSERT_TRUE(Open());
        ASSERT_TRUE(RwEngineSetVideoMode(1));
        ASSERT_TRUE(Start()) << PlatD3DFormatName(c.eChosen);
        EXPECT_EQ(PlatNullDeviceLastParams(nullptr)->AutoDepthStencilFormat, c.eChosen);
        EXPECT_EQ(RwD3D8GetDeviceState()->iZBufferDepth, c.iDepth);
        EXPECT_EQ(RwD3D8GetDeviceState()->bStencil, c.bStencil);
        EXPECT_NE(RwD3D8GetDeviceState()->pDepthStencil, nullptr);
        // The depth format is chosen at start, so each case needs a whole lifecycle of its own.
        // The flags are cleared afterwards because the framework calls TearDown once more at the
        // end; sConfig survives, and the next Open hands it over again.
        TearDown();
        bInited = bOpened = bStarted = false;
    }
}

TEST_F(DeviceSystemTest, DepthFormatMustAlsoMatchTheTarget) {
    // D24S8 stays among the offered formats and fails just the match with the target, so the
    // choice falls to D24X8.
    PlatNullFormatListRemove(&sConfig.sDepthMatchFormats, D3DFMT_D24S8);
    ASSERT_TRUE(Open());
    // Clearing after open makes the first format check in the log one that start made.
    PlatNullDeviceLogClear();
    ASSERT_TRUE(Start());
    EXPECT_EQ(PlatNullDeviceLastParams(nullptr)->AutoDepthStencilFormat, D3DFMT_D24X8);
    // The first candidate was asked about first.
    const int iFirst = PlatNullDeviceLogFind("CheckDeviceFormat", 0);
    ASSERT_GE(iFirst, 0);
    // Argument 5 of CheckDeviceFormat, counted from 0, is the format being asked about.
    EXPECT_EQ(PlatNullDeviceLogEntry((uint32_t)iFirst)->auArgs[5], (uint32_t)D3DFMT_D24S8);
}

TEST_F(DeviceSystemTest, MultiSamplingScanAndChoice) {
    // Bit n set means that n samples work, so windowed modes here offer 2 and 4. The scan must not
    // end at the failing 3, or the maximum below would be 2 and not 4.
    sConfig.uMultiSampleWindowed = (1u << 2) | (1u << 4);  // 3 fails between them
    sConfig.uMultiSampleFullScreen = (1u << 2) | (1u << 8);
    ASSERT_TRUE(Open());
    EXPECT_EQ(RwD3D8EngineGetMaxMultiSamplingLevels(), 4u);
    // A level that is not offered drops to the next lower one: 3 becomes 2, and 16 becomes 4. A
    // request of 0 further down is stored as 1, which start turns into no multisampling.
    RwD3D8EngineSetMultiSamplingLevels(3);
    EXPECT_EQ(RwD3D8GetDeviceState()->uMultiSamplingLevels, 2u);
    RwD3D8EngineSetMultiSamplingLevels(16);
    EXPECT_EQ(RwD3D8GetDeviceState()->uMultiSamplingLevels, 4u);
    ASSERT_TRUE(Start());
    EXPECT_EQ(PlatNullDeviceLastParams(nullptr)->MultiSampleType, D3DMULTISAMPLE_4_SAMPLES);
    // Direct3D 8 allows multisampling with the discard swap effect only, so the copy effect
    // returns once it is off.
    EXPECT_EQ(PlatNullDeviceLastParams(nullptr)->SwapEffect, D3DSWAPEFFECT_DISCARD);
    Stop();
    RwD3D8EngineSetMultiSamplingLevels(0);
    EXPECT_EQ(RwD3D8GetDeviceState()->uMultiSamplingLevels, 1u);
    ASSERT_TRUE(Start());
    EXPECT_EQ(PlatNullDeviceLastParams(nullptr)->MultiSampleType, D3DMULTISAMPLE_NONE);
    EXPECT_EQ(PlatNullDeviceLastParams(nullptr)->SwapEffect, D3DSWAPEFFECT_COPY);  // windowed
    Stop();
    // A full-screen mode scans again with its own windowing.
    ASSERT_TRUE(RwEngineSetVideoMode(1));
    EXPECT_EQ(RwD3D8EngineGetMaxMultiSamplingLevels(), 8u);
}

TEST_F(DeviceSystemTest, WindowedDeviceWithoutWindowGetsAOnePixelBuffer) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Start());
    const D3DPRESENT_PARAMETERS* psParams = PlatNullDeviceLastParams(nullptr);
    EXPECT_EQ(psParams->Windowed, 1);
    EXPECT_EQ(psParams->BackBufferWidth, 1u);
    EXPECT_EQ(psParams->BackBufferHeight, 1u);
    EXPECT_EQ(psParams->BackBufferFormat, D3DFMT_X8R8G8B8);
}

TEST_F(DeviceSystemTest, BehaviourFlagsFollowTransformAndLighting) {
    struct Case {
        uint32_t uDevCaps;
        uint32_t uFlags;
    };
    // The expected values differ by two choices. 0x40 appears with hardware transform and lighting
    // and 0x20 without it, while 0x10 is added just for a pure device; 0x04 is common to the three
    // rows.
    const Case kCases[] = {
        {D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE, 0x54},
        {D3DDEVCAPS_HWTRANSFORMANDLIGHT, 0x44},
        {0, 0x24},
    };
    for (const Case& c : kCases) {
        sConfig.asAdapters[0].sCaps.DevCaps = c.uDevCaps;
        ASSERT_TRUE(Open());
        ASSERT_TRUE(Start());
        uint32_t uFlags = 0;
        PlatNullDeviceLastParams(&uFlags);
        EXPECT_EQ(uFlags, c.uFlags);
        TearDown();
        bInited = bOpened = bStarted = false;
    }
}

TEST_F(DeviceSystemTest, VideoModeCannotChangeAfterStart) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(RwEngineSetVideoMode(1));
    ASSERT_TRUE(Start());
    // The refused call must also leave the old choice alone: the current mode is still 1 and its
    // flags are still full screen.
    EXPECT_FALSE(RwEngineSetVideoMode(0));
    EXPECT_EQ(RwEngineGetCurrentVideoMode(), 1);
    EXPECT_EQ(RwD3D8GetDeviceState()->iModeFlags, (RwInt32)rwVIDEOMODEEXCLUSIVE);
}

TEST_F(DeviceSystemTest, SubSystems) {
    sConfig.uAdapterCount = 2;
    sConfig.asAdapters[1] = sConfig.asAdapters[0];
    // The name has to be cut to its buffer with room for the terminator, hence the expected length
    // of sizeof minus 1.
    memset(sConfig.asAdapters[1].sIdentifier.Description, 'x', 300);  // longer than a name holds
    sConfig.asAdapters[0].bCapsFail = 1;                                // open skips adapter 0
    ASSERT_TRUE(Open());
    EXPECT_EQ(RwEngineGetNumSubSystems(), 2);
    // Adapter 1 is the first that gives its capabilities, so open settles on it. Adapter 0 is
    // still counted, and its name can still be read below.
    EXPECT_EQ(RwEngineGetCurrentSubSystem(), 1);
    RwSubSystemInfo sInfo;
    ASSERT_NE(RwEngineGetSubSystemInfo(&sInfo, 1), nullptr);
    EXPECT_EQ(strlen(sInfo.szName), sizeof sInfo.szName - 1);
    ASSERT_NE(RwEngineGetSubSystemInfo(&sInfo, 0), nullptr);
    EXPECT_STREQ(sInfo.szName, "Tarnvale Null Display Adapter");
    EXPECT_TRUE(RwEngineSetSubSystem(1));
    EXPECT_FALSE(RwEngineSetSubSystem(5));
}

TEST_F(DeviceSystemTest, OpenFailsWithoutGraphics) {
    setenv(kPlatDeviceEnvSelect, "none", 1);
    EXPECT_FALSE(Open());
    setenv(kPlatDeviceEnvSelect, "null", 1);
    sConfig.asAdapters[0].bCapsFail = 1;
    // Open initialises the engine again, so the first initialisation has to be ended before the
    // second attempt.
    RwEngineTerm();
    bInited = false;
    EXPECT_FALSE(Open());  // no adapter gives capabilities: the object is released again
    EXPECT_GE(PlatNullDeviceLogFind("Release", 0), 0);
}

TEST_F(DeviceSystemTest, StartFailsWhenTheDeviceCannotBeMade) {
    // The failure concerns creating the device, which is start's work, so open still succeeds.
    sConfig.bFailCreateDevice = 1;
    ASSERT_TRUE(Open());
    EXPECT_FALSE(Start());
    EXPECT_FALSE(RwD3D8GetDeviceState()->bStarted);
    // The core never started, so the mode can still change.
    EXPECT_TRUE(RwEngineSetVideoMode(1));
}

TEST_F(DeviceSystemTest, QueriesAndStandardFunctions) {
    // Width and height differ on purpose: the answer of 4096 cannot come from the width alone.
    sConfig.asAdapters[0].sCaps.MaxTextureWidth = 1024;
    sConfig.asAdapters[0].sCaps.MaxTextureHeight = 4096;
    ASSERT_TRUE(Open());
    EXPECT_EQ(RwEngineGetMaxTextureSize(), 4096);
    EXPECT_EQ(RwD3D8GetCaps()->MaxTextureHeight, 4096u);
    // These go straight to the driver's system function, past the engine core, with the device
    // system open but not started; each is answered with FALSE.
    EXPECT_FALSE(RwD3D8System(9, nullptr, nullptr, 0));
    EXPECT_FALSE(RwD3D8System(rwDEVICEREQ_GETTEXMEMSIZE, nullptr, nullptr, 0));
    EXPECT_FALSE(RwD3D8System(rwDEVICEREQ_INITIATESTOP, nullptr, nullptr, 0));
    EXPECT_FALSE(RwD3D8System(rwDEVICEREQ_FOCUS, nullptr, nullptr, 1));  // no device yet

    RwStandardFunc apfnTable[rwSTANDARDNUMOFSTANDARD];
    // The count has to fit the driver's table: 28 is refused, the full number accepted.
    EXPECT_FALSE(RwD3D8SetStandardFunctions(apfnTable, 28));
    ASSERT_TRUE(RwD3D8SetStandardFunctions(apfnTable, rwSTANDARDNUMOFSTANDARD));
    // apfnTable starts uninitialised, so these calls work only because the driver fills such slots
    // too, with a function that answers FALSE.
    EXPECT_FALSE(apfnTable[0](nullptr, nullptr, 0));
    EXPECT_FALSE(apfnTable[22](nullptr, nullptr, 0));
    EXPECT_EQ(apfnTable[rwSTANDARD_RASTERLOCK], RwD3D8RasterLock);
    EXPECT_EQ(apfnTable[rwSTANDARD_CAMERABEGINUPDATE], RwD3D8CameraBeginUpdate);
    EXPECT_EQ(apfnTable[rwSTANDARD_RASTERGETMIPLEVELS], RwD3D8RasterGetMipLevels);
    // Open has already put the driver's functions into the engine's own table, without the call
    // made above.
    EXPECT_EQ(RwEngineInstance->apfnStdFunc[rwSTANDARD_NATIVETEXTUREREAD], RwD3D8NativeTextureRead);

    RwDevice* psBlock = RwD3D8DeviceGetHandle();
    EXPECT_EQ(psBlock->fGammaCorrection, 1.0f);
    EXPECT_EQ(psBlock->fNearScreenZ, 0.0f);
    EXPECT_EQ(psBlock->fFarScreenZ, 1.0f);
    EXPECT_EQ(psBlock->pfnRenderStateSet, RwD3D8RWSetRenderState);
    EXPECT_EQ(psBlock->apfnUnused[0], nullptr);
}

TEST_F(DeviceSystemTest, StartSetsFlushToZeroAndStopClearsIt) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Start());
    EXPECT_TRUE(RwD3D8GetDeviceState()->bCpuSSE);
    // The flush-to-zero mode belongs to the calling thread, so it can be read here straight after
    // start. If stop left it on, tiny results in later arithmetic on this thread would still
    // become zero.
    EXPECT_EQ(_MM_GET_FLUSH_ZERO_MODE(), (unsigned)_MM_FLUSH_ZERO_ON);
    Stop();
    EXPECT_EQ(_MM_GET_FLUSH_ZERO_MODE(), (unsigned)_MM_FLUSH_ZERO_OFF);
    EXPECT_EQ(RwD3D8GetCurrentD3DDevice(), nullptr);
}

TEST_F(DeviceSystemTest, LostDeviceAnswersLostThenNotResetAndResetKeepsManagedResources) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(RwEngineSetVideoMode(1));
    ASSERT_TRUE(Start());
    IDirect3DDevice8* psDevice = RwD3D8GetCurrentD3DDevice();
    ASSERT_NE(psDevice, nullptr);
    IDirect3DIndexBuffer8* psIndices = nullptr;
    // The managed pool matters: Direct3D keeps a copy of such resources and restores them, so the
    // buffer may stay alive across the reset. One in the default pool would have to be released
    // first.
    ASSERT_EQ(psDevice->pFuncs->CreateIndexBuffer(psDevice, 64, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                                  &psIndices),
              D3D_OK);
    uint8_t* pData = nullptr;
    ASSERT_EQ(psIndices->pFuncs->Lock(psIndices, 0, 64, &pData, 0), D3D_OK);
    for (int i = 0; i < 64; i++) pData[i] = (uint8_t)i;
    psIndices->pFuncs->Unlock(psIndices);

    PlatNullDeviceSimulateLost(1);
    // The two equal calls depend on their order: the simulated loss answers lost once, and then
    // that the device is ready to be reset.
    EXPECT_EQ(psDevice->pFuncs->TestCooperativeLevel(psDevice), D3DERR_DEVICELOST);
    EXPECT_EQ(psDevice->pFuncs->TestCooperativeLevel(psDevice), D3DERR_DEVICENOTRESET);
    // The driver's reset gives its default-pool resources back first and makes them again
    // after; the creation parameters are kept for exactly this.
    ASSERT_EQ(RwD3D8DeviceReset(), D3D_OK);
    EXPECT_EQ(psDevice->pFuncs->TestCooperativeLevel(psDevice), D3D_OK);
    // An offset and size of 0 lock the whole buffer. Its last byte must still hold the 63 written
    // before the loss.
    ASSERT_EQ(psIndices->pFuncs->Lock(psIndices, 0, 0, &pData, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(pData[63], 63);
    psIndices->pFuncs->Unlock(psIndices);
    // The test owns this buffer; without the release TearDown would still count a live resource.
    psIndices->pFuncs->Release(psIndices);
}

}  // namespace
