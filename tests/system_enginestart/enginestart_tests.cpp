// The engine start-up on the null device: the video-mode choice from the settings, the
// refresh request, the gpu vendor, the empty world and the failure paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/system/enginestart/enginestart.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "platform/device/device.h"
#include "platform/logsink/logsink.h"
#include "tests/support/runtime_dir.h"

namespace {

// Starts the engine on the null device with a display configuration each test builds itself, then
// checks what the start-up chose. A test edits sConfig, Start hands it to the device and calls
// engineStart, and the outcome is read from the engine's current mode, the driver state, the
// device's last parameters and the captured log. The environment variables, the device
// configuration and the driver's refresh rate belong to the whole process, so SetUp puts them back
// to a known state before each test.
class EngineStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv(kPlatDeviceEnvSelect, "null", 1);
        unsetenv(kPlatDeviceEnvFail);
        PlatNullDeviceResetConfig();
        PlatNullDeviceDefaultConfig(&sConfig);
        // Drops the default mode list, so the full-screen modes are just those a test adds; the
        // desktop mode remains as entry 0.
        sConfig.asAdapters[0].uModeCount = 0;
        RwD3D8GetDeviceState()->uRefreshRate = kRwD3D8RefreshNotSet;
        UseTestRuntimeDir("log");
        iLog = PlatLogSinkListen();
    }
    void TearDown() override {
        // Only a successful Start leaves an engine to stop; after a failed one these calls would
        // have nothing to act on.
        if (bStarted) {
            RwEngineStop();
            RwEngineClose();
            RwEngineTerm();
            PadShutdown();
        }
        // Comes after the engine has ended, so no engine block can still lie in the scratch block.
        engineReleaseScratchBlock();
        if (iLog >= 0) PlatLogSinkClose(iLog);
        PlatNullDeviceResetConfig();
    }
    // Modes must be added before this call, since this is where the device receives sConfig. The
    // result is kept in bStarted for TearDown.
    bool Start(int iWidth, int iHeight, int iDepth, int iRefresh) {
        PlatNullDeviceSetConfig(&sConfig);
        bStarted = engineStart(iWidth, iHeight, iDepth, iRefresh) == 1;
        return bStarted;
    }
    void AddMode(uint32_t uWidth, uint32_t uHeight, uint32_t uRefresh, D3DFORMAT eFormat) {
        PlatNullConfigAddMode(&sConfig, 0, uWidth, uHeight, uRefresh, eFormat);
    }
    // Reading uses the lines up: a second call returns only what was logged since the first.
    // Without a listening sink the list is empty.
    std::vector<std::string> Lines() {
        std::vector<std::string> asLines;
        char szLine[kLogSinkLineBytes];
        uint32_t uColour;
        while (iLog >= 0 && PlatLogSinkReceive(iLog, &uColour, szLine, sizeof szLine, 20) == 1) {
            asLines.push_back(szLine);
        }
        return asLines;
    }
    static bool Has(const std::vector<std::string>& asLines, const std::string& sWanted) {
        for (const std::string& s : asLines) {
            if (s.find(sWanted) != std::string::npos) return true;
        }
        return false;
    }

    S_PlatNullDeviceConfig sConfig;
    bool bStarted = false;
    int iLog = -1;
};

TEST_F(EngineStartTest, NoMatchSelectsModeZero) {
    AddMode(640, 480, 60, D3DFMT_R5G6B5);
    // A marker no mode has as its width, so any write by the start-up would show.
    g_usDisplayWidth = 7;
    // The flag is set at program load and only ever cleared; this test runs first.
    const int32_t iBefore = engineNoModeMatched();
    ASSERT_TRUE(Start(1280, 1024, 32, 75));
    EXPECT_EQ(RwEngineGetCurrentVideoMode(), 0);
    // Compared with the earlier value rather than a fixed one, because the flag outlives a single
    // test.
    EXPECT_EQ(engineNoModeMatched(), iBefore);
    EXPECT_EQ(g_usDisplayWidth, 7);  // untouched without a match
    // No refresh was asked for.
    EXPECT_EQ(RwD3D8GetDeviceState()->uRefreshRate, kRwD3D8RefreshNotSet);
    EXPECT_EQ(PlatNullDeviceLastParams(nullptr)->Windowed, 1);
}

TEST_F(EngineStartTest, MatchingModeIsChosenAndTheRefreshGoesToTheDriver) {
    AddMode(640, 480, 60, D3DFMT_R5G6B5);
    AddMode(640, 480, 75, D3DFMT_R5G6B5);
    AddMode(640, 480, 85, D3DFMT_R5G6B5);
    AddMode(800, 600, 60, D3DFMT_X8R8G8B8);
    ASSERT_TRUE(Start(640, 480, 16, 100));
    // The three 640x480x16 rates count as one mode. Listed separately, the last of the equals
    // would win, as the next test shows, and the index would be 3.
    EXPECT_EQ(RwEngineGetCurrentVideoMode(), 1);  // after the desktop entry
    EXPECT_EQ(g_usDisplayWidth, 640);
    EXPECT_EQ(g_usDisplayHeight, 480);
    EXPECT_EQ(engineNoModeMatched(), 0);
    // 100 Hz is not offered: the highest rate below it is asked for and used.
    EXPECT_EQ(RwD3D8GetDeviceState()->uRefreshRate, 85u);
    EXPECT_EQ(PlatNullDeviceLastParams(nullptr)->FullScreen_RefreshRateInHz, 85u);
    const std::vector<std::string> asLines = Lines();
    EXPECT_TRUE(Has(asLines, "Registering Plugins"));
    EXPECT_TRUE(Has(asLines, "Video Mode 0: 1024x768x32 "));
    EXPECT_TRUE(Has(asLines, "Video Mode 1: 640x480x16 (EXCLUSIVE)"));
    EXPECT_TRUE(Has(asLines, "vendor=6900  device=1"));
    // The same vendor number as in the log line, which prints it in decimal: 0x1af4 is 6900.
    EXPECT_EQ(GetGpuVendor(), 0x1af4);
}

TEST_F(EngineStartTest, TwoEqualModesTheLaterWins) {
    // The desktop (windowed) and a full-screen mode of the same size and depth.
    sConfig.asAdapters[0].sDesktopMode = {800, 600, 60, D3DFMT_X8R8G8B8};
    AddMode(800, 600, 60, D3DFMT_X8R8G8B8);
    AddMode(1024, 768, 60, D3DFMT_X8R8G8B8);
    ASSERT_TRUE(Start(800, 600, 32, 0));
    // Entries 0 and 1 both match 800x600x32; the later one is the full-screen mode, which Windowed
    // = 0 below confirms.
    EXPECT_EQ(RwEngineGetCurrentVideoMode(), 1);
    EXPECT_EQ(PlatNullDeviceLastParams(nullptr)->Windowed, 0);
    EXPECT_EQ(RwD3D8GetDeviceState()->uRefreshRate, 0u);
}

TEST_F(EngineStartTest, EmptyWorldSetsTheClearColour) {
    // The parentheses zero the structure, so World is null until a world is made.
    S_GameEngine* psEngine = new S_GameEngine();
    // Before the engine runs there is no world library to make the world.
    engineCreateEmptyWorld(psEngine);
    // The clear colour is set even when making the world fails.
    EXPECT_EQ(psEngine->ClearColour.red, 56);
    EXPECT_EQ(psEngine->ClearColour.green, 86);
    EXPECT_EQ(psEngine->ClearColour.blue, 25);
    EXPECT_EQ(psEngine->ClearColour.alpha, 255);
    EXPECT_EQ(psEngine->World, nullptr);
    EXPECT_TRUE(Has(Lines(), " - Error, unable to create empty world."));

    AddMode(640, 480, 60, D3DFMT_R5G6B5);
    ASSERT_TRUE(Start(640, 480, 16, 0));
    engineCreateEmptyWorld(psEngine);
    ASSERT_NE(psEngine->World, nullptr);
    // Meaningful only because the earlier Lines() call already took the first attempt's error out
    // of the log.
    EXPECT_FALSE(Has(Lines(), " - Error, unable to create empty world."));
    // One empty sector spanning the whole box.
    const RwBBox* pBox = RpWorldGetBBox(psEngine->World);
    EXPECT_GT(pBox->sup.x, pBox->inf.x);
    int iSectors = 0;
    RpWorldForAllWorldSectors(
        psEngine->World,
        [](RpWorldSector* pSector, void* pData) {
            ++*static_cast<int*>(pData);
            EXPECT_EQ(RpWorldSectorGetNumPolygons(pSector), 0);
            // Returning the sector keeps the iteration going; a null would end it early and could
            // hide extra sectors.
            return pSector;
        },
        &iSectors);
    EXPECT_EQ(iSectors, 1);
    // The world has to go while the engine still runs, since TearDown stops it.
    EXPECT_TRUE(RpWorldDestroy(psEngine->World));
    delete psEngine;
}

TEST_F(EngineStartTest, FailingOpenLeavesNothingRunning) {
    setenv(kPlatDeviceEnvSelect, "none", 1);
    // Start leaves bStarted false here, so only the second attempt is shut down by TearDown.
    EXPECT_FALSE(Start(640, 480, 16, 0));
    // The engine was terminated: it can start again.
    setenv(kPlatDeviceEnvSelect, "null", 1);
    AddMode(640, 480, 60, D3DFMT_R5G6B5);
    EXPECT_TRUE(Start(640, 480, 16, 0));
}

TEST_F(EngineStartTest, FailingDeviceStartReportsTheEngineError) {
    AddMode(640, 480, 60, D3DFMT_R5G6B5);
    setenv(kPlatDeviceEnvFail, "device", 1);
    EXPECT_FALSE(Start(640, 480, 16, 0));
    // Cleared before the retry, which would otherwise fail in the same way.
    unsetenv(kPlatDeviceEnvFail);
    const std::vector<std::string> asLines = Lines();
    // The device error of the engine core (code 24, plugin 1), not an empty record.
    EXPECT_TRUE(Has(asLines, "RwEngineStart 0 Failed: 24, plugin: 1"));
    // TearDown's PadShutdown belongs to the second, successful start; this one clears up after the
    // failed attempt.
    PadShutdown();
    EXPECT_TRUE(Start(640, 480, 16, 0));
}

TEST_F(EngineStartTest, GpuVendorOfTheLastAdapter) {
    sConfig.uAdapterCount = 2;
    // Copies the whole first adapter, so the two differ only in the identifiers set below.
    sConfig.asAdapters[1] = sConfig.asAdapters[0];
    sConfig.asAdapters[1].sIdentifier.VendorId = 4139;
    sConfig.asAdapters[1].sIdentifier.DeviceId = 77;
    PlatNullDeviceSetConfig(&sConfig);
    // Works without a started engine, so Start is not called and TearDown has no engine to stop.
    DetectGpuVendor();
    // With two adapters present, the second one's numbers are the ones that remain.
    EXPECT_EQ(GetGpuVendor(), 4139);
    EXPECT_EQ(GetGpuDevice(), 77);
}

}  // namespace
