// The pad system over SDL itself, with a virtual game controller standing in for a real
// one: it is found at start-up, becomes a player, its buttons and stick reach the PAD_
// bits, and its rumble plays the pulses.
#include <SDL.h>
#include <gtest/gtest.h>

#include "lib/system/pad/pad.h"
#include "platform/input/input.h"

namespace {

struct VirtualRumble {
    int iCalls = 0;
    Uint16 uLow = 0;
};

int SDLCALL RecordRumble(void* pData, Uint16 uLow, Uint16 uHigh) {
    VirtualRumble* psRumble = static_cast<VirtualRumble*>(pData);
    ++psRumble->iCalls;
    psRumble->uLow = uLow;
    return 0;
}

}  // namespace

TEST(SdlPad, VirtualControllerIsFoundAndItsButtonsReachThePadSystem) {
    PlatInputInjectEnable(0);
    // The controller must exist before the pads are enumerated, as a real one plugged in
    // before the game starts.
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER));
    VirtualRumble sRumble;
    SDL_VirtualJoystickDesc sDesc;
    SDL_zero(sDesc);
    sDesc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    sDesc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    sDesc.naxes = SDL_CONTROLLER_AXIS_MAX;
    sDesc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    sDesc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    sDesc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    sDesc.name = "Test Pad";
    sDesc.userdata = &sRumble;
    sDesc.Rumble = RecordRumble;
    const int iIndex = SDL_JoystickAttachVirtualEx(&sDesc);
    ASSERT_GE(iIndex, 0) << SDL_GetError();
    SDL_Joystick* pTestSide = SDL_JoystickOpen(iIndex);
    ASSERT_NE(nullptr, pTestSide);

    ASSERT_NE(nullptr, PadInit(nullptr, nullptr));
    S_Pad* pPad = PadFindByDevice(kPadDeviceJoystick);
    ASSERT_NE(nullptr, pPad);
    EXPECT_STREQ("Test Pad", pPad->szProductName);
    EXPECT_EQ(PadFindByDevice(kPadDeviceKeyboard), PadGetPlayerPad(0));
    EXPECT_EQ(pPad, PadGetPlayerPad(1));
    EXPECT_EQ(1, pPad->bForceFeedback);
    EXPECT_NE(nullptr, pPad->pEffect);

    SDL_JoystickSetVirtualButton(pTestSide, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(pTestSide, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualAxis(pTestSide, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualAxis(pTestSide, SDL_CONTROLLER_AXIS_LEFTY, 40 * 256);  // inside the dead zone
    SDL_JoystickUpdate();
    PadUpdate(1.0f / 60.0f);
    EXPECT_EQ(PAD_X | PAD_START | PAD_LEFT, pPad->sInput.uButtons);
    EXPECT_EQ(-128, pPad->sInput.iLeftX);
    EXPECT_EQ(0, pPad->sInput.iLeftY);
    S_Pad* pFound = nullptr;
    EXPECT_EQ(1, PadAnyPressed(PAD_START, 0, &pFound));
    EXPECT_EQ(pPad, pFound);

    RumbleEnable(1);
    RumbleEvent(pPad, 10);
    EXPECT_EQ(1, sRumble.iCalls);
    EXPECT_EQ(355 * 65535 / 10000, sRumble.uLow);
    RumbleEnable(0);

    PadShutdown();
    SDL_JoystickClose(pTestSide);
    SDL_JoystickDetachVirtual(iIndex);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Pulled out, the pad is no longer present and lets go; a pad of the same kind plugged in
// again is opened in the same slot, reads and rumbles.
TEST(SdlPad, AnUnpluggedControllerComesBackWhenPluggedInAgain) {
    PlatInputInjectEnable(0);
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER));
    VirtualRumble sRumble;
    SDL_VirtualJoystickDesc sDesc;
    SDL_zero(sDesc);
    sDesc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    sDesc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    sDesc.naxes = SDL_CONTROLLER_AXIS_MAX;
    sDesc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    sDesc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    sDesc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    sDesc.name = "Test Pad";
    sDesc.userdata = &sRumble;
    sDesc.Rumble = RecordRumble;
    int iIndex = SDL_JoystickAttachVirtualEx(&sDesc);
    ASSERT_GE(iIndex, 0) << SDL_GetError();
    SDL_Joystick* pTestSide = SDL_JoystickOpen(iIndex);
    ASSERT_NE(nullptr, pTestSide);
    ASSERT_NE(nullptr, PadInit(nullptr, nullptr));
    S_Pad* pPad = PadFindByDevice(kPadDeviceJoystick);
    ASSERT_NE(nullptr, pPad);

    SDL_JoystickSetVirtualButton(pTestSide, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickUpdate();
    PadUpdate(1.0f / 60.0f);
    EXPECT_EQ(PAD_X, pPad->sInput.uButtons);

    SDL_JoystickClose(pTestSide);
    SDL_JoystickDetachVirtual(iIndex);
    SDL_JoystickUpdate();
    PadUpdate(1.0f / 60.0f);
    EXPECT_EQ(0, pPad->bPresent);
    EXPECT_EQ(0u, pPad->sInput.uButtons);
    EXPECT_EQ(nullptr, PadFindActive());

    iIndex = SDL_JoystickAttachVirtualEx(&sDesc);
    ASSERT_GE(iIndex, 0) << SDL_GetError();
    pTestSide = SDL_JoystickOpen(iIndex);
    ASSERT_NE(nullptr, pTestSide);
    SDL_JoystickSetVirtualButton(pTestSide, SDL_CONTROLLER_BUTTON_B, 1);
    SDL_JoystickUpdate();
    PadUpdate(1.0f / 60.0f);
    EXPECT_EQ(1, pPad->bPresent);
    EXPECT_EQ(pPad, PadGetPlayerPad(1));
    EXPECT_EQ(PAD_CIRCLE, pPad->sInput.uButtons);
    EXPECT_EQ(pPad, PadFindActive());

    RumbleEnable(1);
    RumbleEvent(pPad, 10);
    EXPECT_EQ(1, sRumble.iCalls);
    RumbleEnable(0);

    PadShutdown();
    SDL_JoystickClose(pTestSide);
    SDL_JoystickDetachVirtual(iIndex);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
