/*
 * Feeds made-up devices into the input layer so the pad tests need no hardware. Open comes first:
 * it records the device numbers that Key uses and that tests hand to Stick. Injected input reaches
 * the pads at the next Frame.
 */
#include "tests/system_pad/pad_fixture.h"

#include <cstring>

void PadTest::TearDown() {
    RumbleEnable(0);
    PadShutdown();
    PlatInputInjectEnable(0);
}

void PadTest::Open(std::initializer_list<int32_t> aiTypes, int bForceFeedbackPads) {
    PlatInputInjectEnable(1);
    for (int32_t iType : aiTypes) {
        const int bRumble = iType == PLATIN_DEVICE_JOYSTICK && bForceFeedbackPads;
        const int iDevice = PlatInputInjectAddDevice(iType, "device", bRumble);
        // The first keyboard and mouse are kept, and joysticks are appended, so a test that opens
        // twice must reset these fields.
        if (iType == PLATIN_DEVICE_KEYBOARD && m_iKeyboard < 0) m_iKeyboard = iDevice;
        if (iType == PLATIN_DEVICE_MOUSE && m_iMouse < 0) m_iMouse = iDevice;
        if (iType == PLATIN_DEVICE_JOYSTICK) m_aiJoysticks[m_iJoystickCount++] = iDevice;
    }
    ASSERT_NE(nullptr, PadInit(nullptr, nullptr));
}

void PadTest::Frame() { PadUpdate(1.0f / 60.0f); }

void PadTest::Key(int iScanCode, int bDown) { PlatInputInjectKey(m_iKeyboard, iScanCode, bDown); }

void PadTest::Stick(int iDevice, int iX, int iY, std::initializer_list<int> aiButtons) {
    S_PlatJoystickState sState;
    std::memset(&sState, 0, sizeof(sState));
    // A hat value of 0 means up, so zeroed hats would press a direction.
    for (uint32_t& uHat : sState.auPov) uHat = kPlatHatCentred;
    // The layer scales the full 16-bit range down by 256.
    sState.lX = iX * 256;
    sState.lY = iY * 256;
    for (int iButton : aiButtons) {
        sState.aucButtons[iButton] = 0x80;
    }
    PlatInputInjectJoystick(iDevice, &sState);
}
