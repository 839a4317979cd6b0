// The input layer: scan-code table, injected devices' state blocks, and the SDL path with
// no game pad attached.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "tests/support/skip.h"

namespace {

// Receives the device list from one PlatInputEnumDevices call. It holds copies, so the entries can
// be read after enumeration has returned. iStopAfter limits how many are taken, and the default of
// 100 is far above what the injected tests add.
struct Collected {
    std::vector<S_PlatInputDeviceInfo> asDevices;
    int iStopAfter = 100;
};

// The enumeration callback. A nonzero return asks for the next device and 0 ends the walk. The
// test comes after the push, so with iStopAfter = 1 the first device is stored, 1 < 1 is false,
// and the walk stops with one entry.
int Collect(const S_PlatInputDeviceInfo* psInfo, void* pData) {
    Collected* psOut = static_cast<Collected*>(pData);
    psOut->asDevices.push_back(*psInfo);
    return (int)psOut->asDevices.size() < psOut->iStopAfter;
}

// Runs each test against devices the test makes up itself. Injection is switched on before the
// layer opens and off only after it has closed, so the layer never changes mode while open.
class InjectedInput : public ::testing::Test {
protected:
    void SetUp() override {
        PlatInputInjectEnable(1);
        // A fatal failure here makes gtest skip the test body, so no test runs on a layer that did
        // not open.
        ASSERT_EQ(1, PlatInputOpen());
    }
    void TearDown() override {
        PlatInputClose();
        PlatInputInjectEnable(0);
    }
    // Turns the number returned by PlatInputInjectAddDevice into an open device, by enumerating
    // and matching that number against iSource. A device that is not enumerated, such as a
    // detached one, gives nullptr, so callers assert on the result before using it.
    PlatInputDevice* Create(int iDevice) {
        Collected sAll;
        PlatInputEnumDevices(Collect, &sAll);
        for (const S_PlatInputDeviceInfo& sInfo : sAll.asDevices) {
            if (sInfo.iSource == iDevice) {
                return PlatInputCreateDevice(&sInfo);
            }
        }
        return nullptr;
    }
};

}  // namespace

TEST(ScanCodes, SdlKeysMapToPcScanCodes) {
    struct Row {
        int iSdl;
        int iPc;
    };
    // Keys with a twin on the main block show the pattern of the high codes: Return is 28 and
    // keypad Enter is 28 + 128 = 156, left Ctrl is 29 and right Ctrl is 29 + 128 = 157. The last
    // two rows cover input with no PC code, the unknown key and a number beyond SDL's table, and
    // both must give 0.
    const Row asRows[] = {
        {SDL_SCANCODE_ESCAPE, 1},  {SDL_SCANCODE_1, 2},      {SDL_SCANCODE_0, 11},
        {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_Q, 16},  {SDL_SCANCODE_W, 17},
        {SDL_SCANCODE_RETURN, 28}, {SDL_SCANCODE_LCTRL, 29}, {SDL_SCANCODE_A, 30},
        {SDL_SCANCODE_S, 31},      {SDL_SCANCODE_D, 32},     {SDL_SCANCODE_APOSTROPHE, 40},
        {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_Z, 44},     {SDL_SCANCODE_M, 50},
        {SDL_SCANCODE_PERIOD, 52}, {SDL_SCANCODE_SPACE, 57}, {SDL_SCANCODE_F1, 59},
        {SDL_SCANCODE_KP_PERIOD, 83}, {SDL_SCANCODE_F12, 88}, {SDL_SCANCODE_KP_ENTER, 156},
        {SDL_SCANCODE_RCTRL, 157}, {SDL_SCANCODE_RALT, 184}, {SDL_SCANCODE_UP, 200},
        {SDL_SCANCODE_LEFT, 203},  {SDL_SCANCODE_RIGHT, 205}, {SDL_SCANCODE_DOWN, 208},
        {SDL_SCANCODE_DELETE, 211}, {SDL_SCANCODE_UNKNOWN, 0}, {SDL_SCANCODE_AC_HOME + 1000, 0},
    };
    for (const Row& sRow : asRows) {
        EXPECT_EQ(sRow.iPc, PlatInputScanCodeFromSdl(sRow.iSdl)) << "SDL scancode " << sRow.iSdl;
    }
}

TEST_F(InjectedInput, EnumerationReportsAttachedDevicesInOrderAndStopsOnRequest) {
    PlatInputInjectAddDevice(PLATIN_DEVICE_KEYBOARD, "Keyboard", 0);
    PlatInputInjectAddDevice(PLATIN_DEVICE_MOUSE, "Mouse", 0);
    // Only this number is kept, because the device is detached below. It sits between the mouse
    // and the pad, so skipping it must close the gap and leave the pad third.
    const int iGone = PlatInputInjectAddDevice(PLATIN_DEVICE_JOYSTICK, "Gone", 0);
    PlatInputInjectAddDevice(PLATIN_DEVICE_JOYSTICK, "Pad", 1);
    PlatInputInjectAttached(iGone, 0);

    Collected sAll;
    // Four devices were added and one is detached, so both the returned count and the number of
    // callbacks are 3.
    EXPECT_EQ(3, PlatInputEnumDevices(Collect, &sAll));
    ASSERT_EQ(3u, sAll.asDevices.size());
    EXPECT_EQ(PLATIN_DEVICE_KEYBOARD, sAll.asDevices[0].iType);
    EXPECT_EQ(PLATIN_DEVICE_MOUSE, sAll.asDevices[1].iType);
    EXPECT_STREQ("Pad", sAll.asDevices[2].szProductName);
    EXPECT_EQ(1, sAll.asDevices[2].bForceFeedback);

    Collected sFirst;
    sFirst.iStopAfter = 1;
    // The device on which the callback asks to stop is still counted, so the result is 1 and not
    // 0.
    EXPECT_EQ(1, PlatInputEnumDevices(Collect, &sFirst));
}

TEST_F(InjectedInput, KeyboardBlockHasTheTopBitOfDownKeys) {
    const int iKeyboard = PlatInputInjectAddDevice(PLATIN_DEVICE_KEYBOARD, "Keyboard", 0);
    PlatInputDevice* psDevice = Create(iKeyboard);
    ASSERT_NE(nullptr, psDevice);
    PlatInputInjectKey(iKeyboard, 208, 1);
    PlatInputInjectKey(iKeyboard, 300, 1);  // no such key: ignored
    uint8_t aucKeys[kPlatKeyboardStateBytes];
    ASSERT_EQ(PLATIN_OK, PlatInputAcquire(psDevice));
    ASSERT_EQ(PLATIN_OK, PlatInputGetState(psDevice, aucKeys, sizeof(aucKeys)));
    EXPECT_EQ(0x80, aucKeys[208]);
    // The array was not initialised, so a zero here also shows that the read writes bytes for keys
    // that are up, not just those that are down.
    EXPECT_EQ(0, aucKeys[200]);
    // A buffer of the wrong size is refused, not overrun.
    uint8_t aucSmall[16];
    EXPECT_EQ(PLATIN_E_INVALIDPARAM, PlatInputGetState(psDevice, aucSmall, sizeof(aucSmall)));
    PlatInputReleaseDevice(psDevice);
}

TEST_F(InjectedInput, MouseReadsMovementSinceTheLastRead) {
    const int iMouse = PlatInputInjectAddDevice(PLATIN_DEVICE_MOUSE, "Mouse", 0);
    PlatInputDevice* psDevice = Create(iMouse);
    ASSERT_NE(nullptr, psDevice);
    // Both reports arrive before the first read. Movement adds up: 3 + 4 = 7 across, -2 + 0 = -2
    // down, 120 + 0 = 120 on the wheel. The button mask is a state and not a sum: 0x1 | 0x4 sets
    // bits 0 and 2, which become 0x80 in bytes 0 and 2.
    PlatInputInjectMouse(iMouse, 3, -2, 120, 0x1 | 0x4);
    PlatInputInjectMouse(iMouse, 4, 0, 0, 0x1 | 0x4);
    S_PlatMouseState sMouse;
    ASSERT_EQ(PLATIN_OK, PlatInputGetState(psDevice, &sMouse, sizeof(sMouse)));
    EXPECT_EQ(7, sMouse.lX);
    EXPECT_EQ(-2, sMouse.lY);
    EXPECT_EQ(120, sMouse.lZ);
    EXPECT_EQ(0x80, sMouse.aucButtons[0]);
    EXPECT_EQ(0, sMouse.aucButtons[1]);
    EXPECT_EQ(0x80, sMouse.aucButtons[2]);
    // Reading uses up the movement, so a second read with no new report gives zero. A caller that
    // reads twice in a frame must add the two results itself.
    ASSERT_EQ(PLATIN_OK, PlatInputGetState(psDevice, &sMouse, sizeof(sMouse)));
    EXPECT_EQ(0, sMouse.lX);
    EXPECT_EQ(0, sMouse.lZ);
    PlatInputReleaseDevice(psDevice);
}

TEST_F(InjectedInput, JoystickAxesFollowTheRangeTheyWereGiven) {
    const int iPad = PlatInputInjectAddDevice(PLATIN_DEVICE_JOYSTICK, "Pad", 0);
    PlatInputDevice* psDevice = Create(iPad);
    ASSERT_NE(nullptr, psDevice);
    // This range has 256 steps for the 65536 raw values, so 256 raw units make one step. The
    // expected values below depend on it.
    ASSERT_EQ(PLATIN_OK, PlatInputSetAxisRange(psDevice, -128, 127));
    // An empty range, with minimum equal to maximum, is refused. The reads below still use -128 to
    // 127, so the refused call must leave the earlier range in place.
    EXPECT_EQ(PLATIN_E_INVALIDPARAM, PlatInputSetAxisRange(psDevice, 5, 5));

    S_PlatJoystickState sRaw;
    std::memset(&sRaw, 0, sizeof(sRaw));
    // Raw axes use the full signed 16-bit span. -32768 / 256 = -128, 32767 / 256 drops its
    // fraction to give 127, and 256 * 44 gives exactly 44. Buttons are not scaled and pass through
    // as 0x80.
    sRaw.lX = -32768;
    sRaw.lY = 32767;
    sRaw.lZ = 0;
    sRaw.lRz = 256 * 44;
    sRaw.aucButtons[9] = 0x80;
    PlatInputInjectJoystick(iPad, &sRaw);
    S_PlatJoystickState sRead;
    ASSERT_EQ(PLATIN_OK, PlatInputGetState(psDevice, &sRead, sizeof(sRead)));
    EXPECT_EQ(-128, sRead.lX);
    EXPECT_EQ(127, sRead.lY);
    EXPECT_EQ(0, sRead.lZ);
    EXPECT_EQ(44, sRead.lRz);
    EXPECT_EQ(0x80, sRead.aucButtons[9]);
    PlatInputReleaseDevice(psDevice);
}

TEST_F(InjectedInput, LostAndFailingDevicesAnswerWithTheirErrors) {
    const int iPad = PlatInputInjectAddDevice(PLATIN_DEVICE_JOYSTICK, "Pad", 0);
    PlatInputDevice* psDevice = Create(iPad);
    ASSERT_NE(nullptr, psDevice);
    S_PlatJoystickState sRead;
    // The injected result applies to reading the state only: Acquire on the next line still
    // succeeds while GetState returns the error.
    PlatInputInjectResult(iPad, PLATIN_E_NOTACQUIRED);
    EXPECT_EQ(PLATIN_OK, PlatInputAcquire(psDevice));
    EXPECT_EQ(PLATIN_E_NOTACQUIRED, PlatInputGetState(psDevice, &sRead, sizeof(sRead)));
    // The forced error is cleared first, so the INPUTLOST answers below can come only from the
    // detachment.
    PlatInputInjectResult(iPad, PLATIN_OK);
    PlatInputInjectAttached(iPad, 0);
    EXPECT_EQ(PLATIN_E_INPUTLOST, PlatInputAcquire(psDevice));
    EXPECT_EQ(PLATIN_E_INPUTLOST, PlatInputGetState(psDevice, &sRead, sizeof(sRead)));
    EXPECT_EQ(PLATIN_E_INVALIDPARAM, PlatInputGetState(nullptr, &sRead, sizeof(sRead)));
    PlatInputReleaseDevice(psDevice);
}

TEST_F(InjectedInput, EffectsExistOnlyOnForceFeedbackDevicesAndRecordTheirStarts) {
    const int iPlain = PlatInputInjectAddDevice(PLATIN_DEVICE_JOYSTICK, "Plain", 0);
    const int iRumble = PlatInputInjectAddDevice(PLATIN_DEVICE_JOYSTICK, "Rumble", 1);
    PlatInputDevice* psPlain = Create(iPlain);
    PlatInputDevice* psRumble = Create(iRumble);
    ASSERT_NE(nullptr, psPlain);
    ASSERT_NE(nullptr, psRumble);

    S_PlatConstantForce sForce;
    std::memset(&sForce, 0, sizeof(sForce));
    sForce.uDurationUs = 1000000;
    // A device added without force feedback gives no effect, even though the description is the
    // same one that the other device accepts next.
    EXPECT_EQ(nullptr, PlatInputCreateConstantForce(psPlain, &sForce));
    PlatInputEffect* psEffect = PlatInputCreateConstantForce(psRumble, &sForce);
    ASSERT_NE(nullptr, psEffect);
    EXPECT_EQ(nullptr, PlatInputCreateConstantForce(psRumble, &sForce)) << "one effect a device";

    // The description is changed after the effect was created. The log must show these values and
    // not the 0 and 1000000 given at creation, which proves that each start uses the description
    // passed with it.
    sForce.lMagnitude = 5000;
    sForce.uDurationUs = 300000;
    EXPECT_EQ(PLATIN_OK, PlatInputEffectStart(psEffect, &sForce));
    S_PlatInputEffectLog sLog;
    PlatInputInjectGetEffectLog(&sLog);
    // Creation was asked for three times, but the two refused calls are not counted.
    EXPECT_EQ(1, sLog.iCreated);
    EXPECT_EQ(1, sLog.iStarted);
    EXPECT_EQ(iRumble, sLog.iLastDevice);
    EXPECT_EQ(5000, sLog.sLast.lMagnitude);
    EXPECT_EQ(300000u, sLog.sLast.uDurationUs);

    // This switch names no device, so it is set back right after the one start that must fail.
    PlatInputInjectEffectFailure(1);
    EXPECT_EQ(PLATIN_E_FAILED, PlatInputEffectStart(psEffect, &sForce));
    PlatInputInjectEffectFailure(0);
    // Releasing the device releases its effect too.
    PlatInputReleaseDevice(psRumble);
    PlatInputReleaseDevice(psPlain);
}

TEST_F(InjectedInput, KeyboardObjectNamesSitAtTheirScanCodes) {
    const int iKeyboard = PlatInputInjectAddDevice(PLATIN_DEVICE_KEYBOARD, "Keyboard", 0);
    PlatInputDevice* psDevice = Create(iKeyboard);
    ASSERT_NE(nullptr, psDevice);
    std::vector<std::pair<int, std::string>> asNames;
    // The lambda captures nothing, so that it converts to a plain function pointer; the list
    // reaches it through pData instead. Returning 1 keeps the enumeration going.
    auto pfnCollect = [](const char* pszName, int32_t iIndex, void* pData) -> int {
        static_cast<std::vector<std::pair<int, std::string>>*>(pData)->emplace_back(iIndex, pszName);
        return 1;
    };
    EXPECT_EQ(PLATIN_OK, PlatInputEnumObjects(psDevice, pfnCollect, &asNames));
    bool bEscape = false, bDown = false;
    for (const auto& sName : asNames) {
        // 0 is what the scan-code table gives for a key with no PC code, so no named key may sit
        // there.
        EXPECT_GT(sName.first, 0);
        EXPECT_LT(sName.first, 256);
        // Number and name must match within the same entry. The numbers are those the scan-code
        // table gives for Escape and Down, so a name can be used to find a byte in the state
        // block.
        bEscape |= sName.first == 1 && sName.second == "Escape";
        bDown |= sName.first == 208 && sName.second == "Down";
    }
    EXPECT_TRUE(bEscape);
    EXPECT_TRUE(bDown);
    PlatInputReleaseDevice(psDevice);
}

// The real layer on this machine: no game pad is attached, so the keyboard and the mouse
// are all there is, and neither reports anything while no key or button is down.
TEST(SdlInput, KeyboardAndMouseAreAlwaysEnumeratedFirst) {
    // Injection is set off before opening, so this test does not depend on what ran before it in
    // the same process.
    PlatInputInjectEnable(0);
    ASSERT_EQ(1, PlatInputOpen());
    Collected sAll;
    const int iCount = PlatInputEnumDevices(Collect, &sAll);
    // A fatal check, because entries 0 and 1 are indexed right below.
    ASSERT_GE(iCount, 2);
    EXPECT_EQ(PLATIN_DEVICE_KEYBOARD, sAll.asDevices[0].iType);
    EXPECT_EQ(PLATIN_DEVICE_MOUSE, sAll.asDevices[1].iType);
    for (size_t i = 2; i < sAll.asDevices.size(); ++i) {
        EXPECT_EQ(PLATIN_DEVICE_JOYSTICK, sAll.asDevices[i].iType);
    }
    PlatInputDevice* psKeyboard = PlatInputCreateDevice(&sAll.asDevices[0]);
    PlatInputDevice* psMouse = PlatInputCreateDevice(&sAll.asDevices[1]);
    ASSERT_NE(nullptr, psKeyboard);
    ASSERT_NE(nullptr, psMouse);
    uint8_t aucKeys[kPlatKeyboardStateBytes];
    // Filled with a nonzero pattern, so the zeros expected below must have been written by the
    // read.
    std::memset(aucKeys, 0xAA, sizeof(aucKeys));
    EXPECT_EQ(PLATIN_OK, PlatInputAcquire(psKeyboard));
    EXPECT_EQ(PLATIN_OK, PlatInputGetState(psKeyboard, aucKeys, sizeof(aucKeys)));
    for (uint8_t ucKey : aucKeys) {
        EXPECT_EQ(0, ucKey);
    }
    S_PlatMouseState sMouse;
    EXPECT_EQ(PLATIN_OK, PlatInputAcquire(psMouse));
    EXPECT_EQ(PLATIN_OK, PlatInputGetState(psMouse, &sMouse, sizeof(sMouse)));
    EXPECT_EQ(0, sMouse.lZ);
    PlatInputClose();  // releases the devices still open
}

// A click shorter than a frame, pressed and released between two reads of the mouse, reads
// as down once and then as up; each button keeps its own place.
TEST(SdlInput, AClickBetweenTwoReadsIsReadOnce) {
    PlatInputInjectEnable(0);
    ASSERT_EQ(1, PlatInputOpen());
    Collected sAll;
    ASSERT_GE(PlatInputEnumDevices(Collect, &sAll), 2);
    PlatInputDevice* psMouse = PlatInputCreateDevice(&sAll.asDevices[1]);
    ASSERT_NE(nullptr, psMouse);
    ASSERT_EQ(PLATIN_OK, PlatInputAcquire(psMouse));
    // Queues a press and its release with no read between them. SDL_PushEvent does not change the
    // button state SDL itself keeps, so a read can learn of the click only from the events.
    auto Click = [](Uint8 ucButton) {
        for (Uint32 uType : {(Uint32)SDL_MOUSEBUTTONDOWN, (Uint32)SDL_MOUSEBUTTONUP}) {
            SDL_Event sEvent;
            std::memset(&sEvent, 0, sizeof(sEvent));
            sEvent.type = uType;
            sEvent.button.button = ucButton;
            sEvent.button.state = uType == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&sEvent);
        }
    };
    struct Case {
        Uint8 ucButton;
        int iPlace;
    };
    // SDL numbers the buttons left 1, middle 2, right 3, while the state block has left 0, right
    // 1, middle 2. The place is therefore not the SDL number less one, and the right and middle
    // cases would catch that mistake.
    for (const Case& c : {Case{SDL_BUTTON_LEFT, 0}, Case{SDL_BUTTON_RIGHT, 1}, Case{SDL_BUTTON_MIDDLE, 2}}) {
        Click(c.ucButton);
        S_PlatMouseState sMouse;
        ASSERT_EQ(PLATIN_OK, PlatInputGetState(psMouse, &sMouse, sizeof(sMouse)));
        // All four bytes are compared, so a click that also marks another button, or one left over
        // from the previous case, fails here.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(i == c.iPlace ? kPlatButtonDown : 0, sMouse.aucButtons[i]) << (int)c.ucButton << " " << i;
        }
        ASSERT_EQ(PLATIN_OK, PlatInputGetState(psMouse, &sMouse, sizeof(sMouse)));
        EXPECT_EQ(0, sMouse.aucButtons[c.iPlace]) << "read once";
    }
    PlatInputClose();
}

// A key tapped between two reads of the keyboard (pressed and released within a frame) reads
// as down once, in its own place, and then as up; a key repeat is no new tap.
TEST(SdlInput, AKeyTappedBetweenTwoReadsIsReadOnce) {
    PlatInputInjectEnable(0);
    ASSERT_EQ(1, PlatInputOpen());
    Collected sAll;
    ASSERT_GE(PlatInputEnumDevices(Collect, &sAll), 2);
    PlatInputDevice* psKeyboard = PlatInputCreateDevice(&sAll.asDevices[0]);
    ASSERT_NE(nullptr, psKeyboard);
    ASSERT_EQ(PLATIN_OK, PlatInputAcquire(psKeyboard));
    // Queues one key event. Type and repeat flag are separate arguments so that a repeat can be
    // sent alone. Only the scancode of the key is filled in and its keysym.sym stays 0, so the
    // layer has to find the place by scancode.
    auto Key = [](SDL_Scancode eCode, Uint32 uType, Uint8 ucRepeat) {
        SDL_Event sEvent;
        std::memset(&sEvent, 0, sizeof(sEvent));
        sEvent.type = uType;
        sEvent.key.state = uType == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        sEvent.key.repeat = ucRepeat;
        sEvent.key.keysym.scancode = eCode;
        SDL_PushEvent(&sEvent);
    };
    struct Case {
        SDL_Scancode eCode;
        int iPlace;  // the key's PC set-1 number
    };
    uint8_t aucKeys[kPlatKeyboardStateBytes];
    // The places are the scan-code table's numbers in hexadecimal: A is 30 = 0x1E, Return is 28 =
    // 0x1C and Space is 57 = 0x39.
    for (const Case& c : {Case{SDL_SCANCODE_A, 0x1E}, Case{SDL_SCANCODE_RETURN, 0x1C}, Case{SDL_SCANCODE_SPACE, 0x39}}) {
        Key(c.eCode, SDL_KEYDOWN, 0);
        Key(c.eCode, SDL_KEYUP, 0);
        ASSERT_EQ(PLATIN_OK, PlatInputGetState(psKeyboard, aucKeys, sizeof(aucKeys)));
        for (uint32_t i = 0; i < kPlatKeyboardStateBytes; ++i) {
            EXPECT_EQ((int)i == c.iPlace ? kPlatButtonDown : 0, aucKeys[i]) << (int)c.eCode << " " << i;
        }
        ASSERT_EQ(PLATIN_OK, PlatInputGetState(psKeyboard, aucKeys, sizeof(aucKeys)));
        EXPECT_EQ(0, aucKeys[c.iPlace]) << "read once";
    }
    // A press marked as a repeat, with no fresh press before it. The earlier tap of A has already
    // been read, so a nonzero byte could come only from this event.
    Key(SDL_SCANCODE_A, SDL_KEYDOWN, 1);
    ASSERT_EQ(PLATIN_OK, PlatInputGetState(psKeyboard, aucKeys, sizeof(aucKeys)));
    EXPECT_EQ(0, aucKeys[0x1E]) << "a repeat";
    PlatInputClose();
}

// A game controller as SDL presents one (a virtual device stands in for the hardware):
// found through the controller database, read in the joystick block's layout, and its
// rumble motors driven by the constant-force effect.
namespace {

// What the virtual pad's motors were last told, and how often. SDL hands its address back to
// RecordRumble through the userdata pointer.
struct VirtualRumble {
    int iCalls = 0;
    Uint16 uLow = 0, uHigh = 0;
};

// Stands in for the pad's motors. SDLCALL has to match the calling convention of the descriptor's
// function pointer, and 0 tells SDL that the rumble succeeded.
int SDLCALL RecordRumble(void* pData, Uint16 uLow, Uint16 uHigh) {
    VirtualRumble* psRumble = static_cast<VirtualRumble*>(pData);
    ++psRumble->iCalls;
    psRumble->uLow = uLow;
    psRumble->uHigh = uHigh;
    return 0;
}

}  // namespace

TEST(SdlInput, VirtualGameControllerReadsAndRumbles) {
    PlatInputInjectEnable(0);
    ASSERT_EQ(1, PlatInputOpen());
    // The layer opens even when SDL's game controller part is unavailable, so this is a reason to
    // skip and not a failure. The layer is closed first, leaving nothing open for later tests.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        PlatInputClose();
        TV_SKIP_WITHOUT("joystick support");
    }
    VirtualRumble sRumble;
    SDL_VirtualJoystickDesc sDesc;
    SDL_zero(sDesc);
    sDesc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    sDesc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Giving the pad every standard axis and button lets the test set them by their controller
    // enum values below.
    sDesc.naxes = SDL_CONTROLLER_AXIS_MAX;
    sDesc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Sets one bit for each control: with 6 axes, (1 << 6) - 1 = 63, which is bits 0 to 5.
    sDesc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    sDesc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    sDesc.name = "Test Pad";
    sDesc.userdata = &sRumble;
    sDesc.Rumble = RecordRumble;
    const int iIndex = SDL_JoystickAttachVirtualEx(&sDesc);
    ASSERT_GE(iIndex, 0) << SDL_GetError();
    // The test's own handle, needed because the calls that set virtual axes and buttons take an
    // open joystick. It is separate from the device the layer opens and is closed separately.
    SDL_Joystick* pTestSide = SDL_JoystickOpen(iIndex);
    ASSERT_NE(nullptr, pTestSide);

    Collected sAll;
    PlatInputEnumDevices(Collect, &sAll);
    // Points into sAll.asDevices, so that list must not change while psPad is in use. The pad is
    // found by name because real pads may be listed as well.
    const S_PlatInputDeviceInfo* psPad = nullptr;
    for (const S_PlatInputDeviceInfo& sInfo : sAll.asDevices) {
        if (sInfo.iType == PLATIN_DEVICE_JOYSTICK && std::string(sInfo.szProductName) == "Test Pad") {
            psPad = &sInfo;
        }
    }
    ASSERT_NE(nullptr, psPad);
    EXPECT_EQ(1, psPad->bAttached);
    EXPECT_EQ(1, psPad->bForceFeedback);
    PlatInputDevice* psDevice = PlatInputCreateDevice(psPad);
    ASSERT_NE(nullptr, psDevice);
    ASSERT_EQ(PLATIN_OK, PlatInputSetAxisRange(psDevice, -128, 127));

    SDL_JoystickSetVirtualAxis(pTestSide, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(pTestSide, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(pTestSide, SDL_CONTROLLER_AXIS_RIGHTX, 256 * 50);
    SDL_JoystickSetVirtualAxis(pTestSide, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    SDL_JoystickSetVirtualButton(pTestSide, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(pTestSide, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualButton(pTestSide, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    // The virtual setters only store the new values; this call carries them into the joystick
    // state that is read next.
    SDL_JoystickUpdate();  // what the window layer's event pump does every frame

    S_PlatJoystickState sState;
    ASSERT_EQ(PLATIN_OK, PlatInputAcquire(psDevice));
    ASSERT_EQ(PLATIN_OK, PlatInputPoll(psDevice));
    ASSERT_EQ(PLATIN_OK, PlatInputGetState(psDevice, &sState, sizeof(sState)));
    EXPECT_EQ(127, sState.lX);
    EXPECT_EQ(-128, sState.lY);
    // The right stick's horizontal axis appears twice, in lRz and in lRx: 256 * 50 / 256 = 50 in
    // both. Its vertical axis was never moved, so lRy stays 0.
    EXPECT_EQ(50, sState.lRz);
    EXPECT_EQ(50, sState.lRx);
    EXPECT_EQ(0, sState.lRy);
    // The left trigger also appears twice, as an axis here and as button 6 below.
    EXPECT_EQ(127, sState.lZ);
    EXPECT_EQ(0x80, sState.aucButtons[0]);   // A
    EXPECT_EQ(0, sState.aucButtons[1]);
    EXPECT_EQ(0x80, sState.aucButtons[6]);   // left trigger as a button
    EXPECT_EQ(0x80, sState.aucButtons[9]);   // start
    // The direction is an angle in hundredths of a degree, clockwise from up, so right is 90 * 100
    // = 9000.
    EXPECT_EQ(9000u, sState.auPov[0]);       // direction pad right

    S_PlatConstantForce sForce;
    std::memset(&sForce, 0, sizeof(sForce));
    sForce.uDurationUs = 1000000;
    sForce.uGain = 10000;
    PlatInputEffect* psEffect = PlatInputCreateConstantForce(psDevice, &sForce);
    ASSERT_NE(nullptr, psEffect);
    EXPECT_EQ(PLATIN_OK, PlatInputSetAutoCenter(psDevice, 0));
    sForce.lMagnitude = 5000;
    sForce.uDurationUs = 300000;
    EXPECT_EQ(PLATIN_OK, PlatInputEffectStart(psEffect, &sForce));
    EXPECT_GE(sRumble.iCalls, 1);
    // Half strength on both motors: magnitude 5000 of 10000 at the full gain of 10000 gives 65535
    // / 2 = 32767.5, cut to 32767.
    EXPECT_EQ(32767, sRumble.uLow);
    EXPECT_EQ(32767, sRumble.uHigh);

    SDL_JoystickClose(pTestSide);
    SDL_JoystickDetachVirtual(iIndex);
    SDL_JoystickUpdate();
    // psDevice is still open when its pad disappears, and acquiring it must report the loss.
    EXPECT_EQ(PLATIN_E_INPUTLOST, PlatInputAcquire(psDevice));
    PlatInputClose();
}
