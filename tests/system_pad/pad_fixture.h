// Devices for the pad tests: injected through the input layer, no real device needed.
#pragma once

#include <gtest/gtest.h>

#include "lib/system/pad/pad.h"
#include "platform/input/input.h"

class PadTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Injects the devices (kinds in enumeration order, each optionally able to rumble) and
    // opens the pad system over them.
    void Open(std::initializer_list<int32_t> aiTypes, int bForceFeedbackPads = 0);
    // One frame of 1/60 s.
    void Frame();
    void Key(int iScanCode, int bDown);
    // A joystick's state on the -128..127 range the pad system asks for.
    void Stick(int iDevice, int iX, int iY, std::initializer_list<int> aiButtons = {});

    int m_iKeyboard = -1;
    int m_iMouse = -1;
    int m_aiJoysticks[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int m_iJoystickCount = 0;
};
