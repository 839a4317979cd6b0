// The driver's tests run the whole engine on the null device: a fresh configuration per test,
// the engine started full screen at 640 x 480, and every device resource given back at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/rwcore.h"
#include "platform/device/device.h"

class NullDriverFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv(kPlatDeviceEnvSelect, "null", 1);
        unsetenv(kPlatDeviceEnvFail);
        PlatNullDeviceResetConfig();
        PlatNullDeviceDefaultConfig(&sConfig);
    }
    void TearDown() override {
        if (bStarted) RwEngineStop();
        if (bOpened) RwEngineClose();
        if (bInited) RwEngineTerm();
        EXPECT_EQ(PlatNullDeviceCountResources(-1), 0u);
        PlatNullDeviceResetConfig();
    }
    // Full screen at 640 x 480 in the given depth: without a window, the client area is the
    // back buffer. Any error of the start is taken and the call log cleared.
    bool Start(RwInt32 iDepth = 32) {
        PlatNullDeviceSetConfig(&sConfig);
        bInited = RwEngineInit(nullptr, 0, 1572864);
        RwEngineOpenParams sParams = {nullptr};
        bOpened = bInited && RwEngineOpen(&sParams);
        if (!bOpened) return false;
        for (RwInt32 i = 0; i < RwEngineGetNumVideoModes(); i++) {
            RwVideoMode sMode;
            if (RwEngineGetVideoModeInfo(&sMode, i) && sMode.iWidth == 640 && sMode.iDepth == iDepth &&
                (sMode.iFlags & rwVIDEOMODEEXCLUSIVE)) {
                RwEngineSetVideoMode(i);
                break;
            }
        }
        bStarted = RwEngineStart();
        TakeError();
        PlatNullDeviceLogClear();
        return bStarted && RwD3D8GetDeviceState()->iDisplayDepth == iDepth;
    }
    static RwError TakeError() {
        RwError sError = {0, 0};
        RwErrorGet(&sError);
        return sError;
    }

    S_PlatNullDeviceConfig sConfig;
    bool bInited = false, bOpened = false, bStarted = false;
};
