// Slots, translation, the digital stick, history queries, maps and typed characters.
#include <climits>
#include <vector>

#include "tests/system_pad/pad_fixture.h"

namespace {

// Scan codes handed to Key, which injects them unchanged. The key maps hold the same numbers:
// function 19 of the default keyboard map is 208, the down arrow.
constexpr int kEscape = 1;
constexpr int kEnter = 28;
constexpr int kLeftCtrl = 29;
constexpr int kUp = 200;
constexpr int kDown = 208;
constexpr int kRight = 205;

}  // namespace

// Slots follow the order of enumeration, while player numbers go to the devices that can play. The
// mouse therefore has slot (0, 1) but no player number, and player 1 does not exist here.
TEST_F(PadTest, KeyboardIsPlayerZeroAndTheMouseIsNoPlayer) {
    Open({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_MOUSE});
    EXPECT_EQ(2, PadGetDeviceCount());
    S_Pad* pKeyboard = PadFindByDevice(kPadDeviceKeyboard);
    S_Pad* pMouse = PadFindByDevice(kPadDeviceMouse);
    ASSERT_NE(nullptr, pKeyboard);
    ASSERT_NE(nullptr, pMouse);
    EXPECT_EQ(pKeyboard, PadGetSlot(0, 0));
    EXPECT_EQ(pMouse, PadGetSlot(0, 1));
    EXPECT_EQ(pKeyboard, PadGetPlayerPad(0));
    EXPECT_EQ(0, pKeyboard->iPlayerIndex);
    EXPECT_EQ(nullptr, PadGetPlayerPad(1));
    EXPECT_EQ(nullptr, PadFindByDevice(kPadDeviceJoystick));
    EXPECT_EQ(1, pMouse->bAxisActivity);
    S_Pad* apPresent[kPadSlots];
    EXPECT_EQ(2, PadListPresent(apPresent));
    // Slots are two groups of four, so group 2 and position 4 are the first values out of range.
    // Those, and negative ones, give null.
    EXPECT_EQ(nullptr, PadGetSlot(2, 0));
    EXPECT_EQ(nullptr, PadGetSlot(0, 4));
    EXPECT_EQ(nullptr, PadGetSlot(-1, 0));
    EXPECT_EQ(nullptr, PadGetPlayerPad(8));
    EXPECT_EQ(nullptr, PadGetPlayerPad(-1));
}

// Nine devices are injected, and the last joystick finds no slot left. Slot (1, 3) is the eighth,
// 1 * 4 + 3 = 7 counted from 0, and it holds player 6 because the mouse before it took no number.
TEST_F(PadTest, EnumerationFillsGroupZeroFirstAndStopsAtEightDevices) {
    Open({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_MOUSE, PLATIN_DEVICE_JOYSTICK,
          PLATIN_DEVICE_JOYSTICK, PLATIN_DEVICE_JOYSTICK, PLATIN_DEVICE_JOYSTICK,
          PLATIN_DEVICE_JOYSTICK, PLATIN_DEVICE_JOYSTICK, PLATIN_DEVICE_JOYSTICK});
    EXPECT_EQ(8, PadGetDeviceCount());
    EXPECT_EQ(kPadDeviceJoystick, PadGetSlot(0, 2)->iDeviceKind);
    EXPECT_EQ(kPadDeviceJoystick, PadGetSlot(1, 3)->iDeviceKind);
    // Players skip the mouse: keyboard 0, the six joysticks 1..6.
    EXPECT_EQ(PadGetSlot(0, 2), PadGetPlayerPad(1));
    EXPECT_EQ(PadGetSlot(1, 3), PadGetPlayerPad(6));
    EXPECT_EQ(nullptr, PadGetPlayerPad(7));
}

TEST_F(PadTest, AnUnsupportedDeviceEndsTheEnumeration) {
    Open({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_OTHER, PLATIN_DEVICE_MOUSE});
    // The other device is counted (it was created) but gets no kind; nothing follows it.
    EXPECT_EQ(2, PadGetDeviceCount());
    // The slot is used up even without a kind, so a caller that walks the slots has to check
    // iDeviceKind and not just the device count.
    EXPECT_EQ(kPadDeviceNone, PadGetSlot(0, 1)->iDeviceKind);
    EXPECT_EQ(nullptr, PadFindByDevice(kPadDeviceMouse));
    Frame();  // a slot without a kind is skipped
    EXPECT_EQ(0u, PadGetSlot(0, 1)->sInput.uButtons);
}

TEST_F(PadTest, HeldDownArrowRampsTheDigitalStick) {
    Open({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_MOUSE});
    const S_Pad* pKeyboard = PadGetPlayerPad(0);
    Key(kDown, 1);
    // The value depends on how many frames before this one the key was held: none gives 0, one
    // gives 55, and each further one adds 24, so 55, 79, 103 and then 127, where it stays. The
    // button bit has no such delay and is set from the first frame.
    const int aiExpected[] = {0, 55, 79, 103, 127, 127, 127};
    for (int iFrame = 0; iFrame < 7; ++iFrame) {
        Frame();
        EXPECT_EQ(aiExpected[iFrame], pKeyboard->sDigitalY) << "frame " << iFrame + 1;
        EXPECT_EQ(0, pKeyboard->sDigitalX);
        EXPECT_TRUE(PadIsHeld(pKeyboard, PAD_DOWN));
    }
}

TEST_F(PadTest, DigitalStickLooksOnlyAtEarlierFrames) {
    Open({PLATIN_DEVICE_KEYBOARD});
    const S_Pad* pKeyboard = PadGetPlayerPad(0);
    Key(kUp, 1);
    Frame();
    EXPECT_EQ(0, pKeyboard->sDigitalY);
    Frame();
    // The negative side runs one lower than the positive, -56 for 55 and -80 for 79, because it
    // ends at -128.
    EXPECT_EQ(-56, pKeyboard->sDigitalY);
    Key(kUp, 0);
    Frame();  // released, but the two frames before were held
    EXPECT_EQ(-80, pKeyboard->sDigitalY);
    Frame();
    // The frame just before this one was not held, so the run is broken and the stick drops to 0
    // at once instead of ramping down.
    EXPECT_EQ(0, pKeyboard->sDigitalY);
}

TEST_F(PadTest, OppositeArrowsTogetherCancelToMinusOne) {
    Open({PLATIN_DEVICE_KEYBOARD});
    const S_Pad* pKeyboard = PadGetPlayerPad(0);
    Key(kUp, 1);
    Key(kDown, 1);
    Key(kRight, 1);
    // Five frames give four earlier held ones, enough for the full ramp on both axes. Down adds
    // 127 and up adds -128, which leaves -1; right has no opposite and stays at 127.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(-1, pKeyboard->sDigitalY);
    EXPECT_EQ(127, pKeyboard->sDigitalX);
}

TEST_F(PadTest, EscapeIsStartOnTheKeyboardAndOnEveryJoystick) {
    Open({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_MOUSE, PLATIN_DEVICE_JOYSTICK,
          PLATIN_DEVICE_JOYSTICK});
    Key(kEscape, 1);
    Frame();
    const S_Pad* pKeyboard = PadFindByDevice(kPadDeviceKeyboard);
    EXPECT_TRUE(PadIsHeld(pKeyboard, PAD_START));
    EXPECT_EQ(1, pKeyboard->sInput.bEscapeDown);
    EXPECT_TRUE(PadIsHeld(PadGetSlot(0, 2), PAD_START));
    EXPECT_TRUE(PadIsHeld(PadGetSlot(0, 3), PAD_START));
    // PadIsHeld reports the state, while PadKeyboardEscapePressed reports the change: it is 1 in
    // the frame the key goes down and 0 again in the next, although PAD_START is still set.
    EXPECT_EQ(1, PadKeyboardEscapePressed());
    Frame();
    EXPECT_EQ(0, PadKeyboardEscapePressed()) << "held, not newly pressed";
    Key(kEscape, 0);
    Frame();
    EXPECT_FALSE(PadIsHeld(PadGetSlot(0, 3), PAD_START));
}

TEST_F(PadTest, LeftCtrlSetsL2AndButton15) {
    Open({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_MOUSE});
    Key(kLeftCtrl, 1);
    Frame();
    // Compares the whole word, so the key must set both bits and nothing else.
    EXPECT_EQ(PAD_L2 | PAD_BUTTON15, PadGetPlayerPad(0)->sInput.uButtons);
}

TEST_F(PadTest, KeyboardDefaultMapDrivesTheFaceButtonsAndEnter) {
    Open({PLATIN_DEVICE_KEYBOARD});
    struct Row {
        int iScan;
        uint32_t uBits;
    };
    const Row asRows[] = {{17, PAD_TRIANGLE}, {31, PAD_X},     {32, PAD_CIRCLE},
                          {30, PAD_SQUARE},   {42, PAD_L1},    {57, PAD_R1},
                          {157, PAD_R2},      {28, PAD_SELECT}, {203, PAD_LEFT},
                          {205, PAD_RIGHT},   {184, 0}};  // Right Alt feeds no bit
    for (const Row& sRow : asRows) {
        Key(sRow.iScan, 1);
        Frame();
        EXPECT_EQ(sRow.uBits, PadGetPlayerPad(0)->sInput.uButtons) << "scan " << sRow.iScan;
        // Released and given a frame of its own, so that the next row starts with no buttons and
        // the exact comparison sees one key.
        Key(sRow.iScan, 0);
        Frame();
    }
    // Enter was already released in the loop, so this press is new. The key feeds PAD_SELECT and
    // has its own query besides.
    Key(kEnter, 1);
    Frame();
    EXPECT_EQ(1, PadKeyboardEnterPressed());
}

TEST_F(PadTest, JoystickAxesInsideTheDeadZoneReadZero) {
    Open({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_JOYSTICK});
    const S_Pad* pPad = PadGetSlot(0, 1);
    const int iJoy = m_aiJoysticks[0];
    struct Row {
        int iIn;
        int iOut;
    };
    // The zone ends between 44 and 45, and what lies outside it passes unchanged: 45 reads 45, not
    // 1. Both axes get the same value, so 44 on each must still read 0 although the stick is then
    // about 62 from the centre; each axis is cut on its own.
    const Row asRows[] = {{44, 0}, {-44, 0}, {45, 45}, {-45, -45}, {1, 0}, {127, 127}, {-128, -128}};
    for (const Row& sRow : asRows) {
        Stick(iJoy, sRow.iIn, sRow.iIn);
        Frame();
        EXPECT_EQ(sRow.iOut, pPad->sInput.iLeftX) << "axis " << sRow.iIn;
        EXPECT_EQ(sRow.iOut, pPad->sInput.iLeftY) << "axis " << sRow.iIn;
    }
}

TEST_F(PadTest, JoystickDirectionsComeFromTheStickAndButtonsFromTheMap) {
    Open({PLATIN_DEVICE_JOYSTICK});
    const S_Pad* pPad = PadGetPlayerPad(0);
    const int iJoy = m_aiJoysticks[0];
    // Both axes are outside the dead zone, so they set direction bits: positive x is right and
    // negative y is up.
    Stick(iJoy, 100, -60, {0, 4, 8});
    Frame();
    // Button 4 is both triangle and L1 in the default map; button 8 is function 15.
    EXPECT_EQ(PAD_RIGHT | PAD_UP | PAD_X | PAD_TRIANGLE | PAD_L1 | PAD_BUTTON15,
              pPad->sInput.uButtons);
    // A stick off centre is its own digital stick.
    EXPECT_EQ(100, pPad->sDigitalX);
    EXPECT_EQ(-60, pPad->sDigitalY);
    float fX = 0, fY = 0;
    PadGetStick(pPad, PAD_LSTICK, &fX, &fY);
    // Positive values are divided by 127 and negative ones by 128, so both ends of the range come
    // out as exactly 1 and -1.
    EXPECT_FLOAT_EQ(100.0f / 127.0f, fX);
    EXPECT_FLOAT_EQ(-60.0f / 128.0f, fY);
    EXPECT_TRUE(PadTestInput(pPad, kPadTestLeftRight));
    // PAD_UP is set at -60 because the direction bit only needs the stick outside the dead zone.
    // This test asks for more than half the throw, which 100 on the other axis does reach.
    EXPECT_FALSE(PadTestInput(pPad, kPadTestLeftUp)) << "-60 is not past half way";
    EXPECT_TRUE(PadTestInput(pPad, PAD_L1));
    EXPECT_FALSE(PadTestInput(pPad, PAD_R1));
    // An unknown selector leaves the outputs alone.
    fX = 9.0f;
    PadGetStick(pPad, 0x40000, &fX, &fY);
    EXPECT_EQ(9.0f, fX);
}

TEST_F(PadTest, ThePadsHatIsItsDirectionsWithTheDiagonalsGivingTwo) {
    Open({PLATIN_DEVICE_JOYSTICK});
    const S_Pad* pPad = PadGetPlayerPad(0);
    // Hat angles are in hundredths of a degree, clockwise from up, so 4500 is up and right. The
    // last row is a full turn, 36000: it is out of range and presses nothing, rather than wrapping
    // round to up.
    const struct {
        uint32_t uHat;
        uint32_t uButtons;
    } kCases[] = {{kPlatHatCentred, 0},           {0, PAD_UP},
                  {4500, PAD_UP | PAD_RIGHT},     {9000, PAD_RIGHT},
                  {13500, PAD_RIGHT | PAD_DOWN},  {18000, PAD_DOWN},
                  {22500, PAD_DOWN | PAD_LEFT},   {27000, PAD_LEFT},
                  {31500, PAD_LEFT | PAD_UP},     {36000, 0}};
    for (const auto& c : kCases) {
        S_PlatJoystickState sState;
        std::memset(&sState, 0, sizeof(sState));
        for (uint32_t& uHat : sState.auPov) uHat = kPlatHatCentred;
        sState.auPov[0] = c.uHat;
        PlatInputInjectJoystick(m_aiJoysticks[0], &sState);
        Frame();
        EXPECT_EQ(c.uButtons, pPad->sInput.uButtons) << "hat " << c.uHat;
    }
    // A press of the d-pad is a press, as the arrow keys' are; the second hat is not read.
    S_PlatJoystickState sState;
    std::memset(&sState, 0, sizeof(sState));
    for (uint32_t& uHat : sState.auPov) uHat = kPlatHatCentred;
    PlatInputInjectJoystick(m_aiJoysticks[0], &sState);
    // A frame with the hat centred puts an empty entry in the history, so the down that follows
    // counts as a new press.
    Frame();
    sState.auPov[0] = 18000;
    PlatInputInjectJoystick(m_aiJoysticks[0], &sState);
    Frame();
    EXPECT_TRUE(PadWasPressed(pPad, PAD_DOWN));
    sState.auPov[0] = kPlatHatCentred;
    // The second hat points up while the first is centred; any button bit here would have come
    // from the second.
    sState.auPov[1] = 0;
    PlatInputInjectJoystick(m_aiJoysticks[0], &sState);
    Frame();
    EXPECT_EQ(0u, pPad->sInput.uButtons);
}

TEST_F(PadTest, MouseDeltasAreEachFramesRelativeMovement) {
    Open({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_MOUSE});
    const S_Pad* pMouse = PadFindByDevice(kPadDeviceMouse);
    PlatInputInjectMouse(m_iMouse, 5, -3, 0, 0x1);
    Frame();
    EXPECT_EQ(5, pMouse->sInput.iMouseDX);
    EXPECT_EQ(-3, pMouse->sInput.iMouseDY);
    EXPECT_EQ(PAD_X, pMouse->sInput.uButtons);
    // The first reading is not taken off later ones: a still mouse reads 0.
    PlatInputInjectMouse(m_iMouse, 0, 0, 240, 0x2 | 0x4);
    Frame();
    EXPECT_EQ(0, pMouse->sInput.iMouseDX);
    EXPECT_EQ(0, pMouse->sInput.iMouseDY);
    EXPECT_EQ(240, pMouse->sInput.iMouseDZ);
    EXPECT_EQ(PAD_TRIANGLE | PAD_CIRCLE, pMouse->sInput.uButtons);
    // The 2 is this frame's movement alone; a running total would read 7 after the 5 of the first
    // frame.
    PlatInputInjectMouse(m_iMouse, 2, 0, 0, 0);
    Frame();
    EXPECT_EQ(2, pMouse->sInput.iMouseDX);
}

TEST_F(PadTest, PressedReleasedAndHoldTimeFollowTheHistory) {
    Open({PLATIN_DEVICE_KEYBOARD});
    const S_Pad* pPad = PadGetPlayerPad(0);
    Key(31, 1);  // S: PAD_X
    Frame();
    EXPECT_EQ(PAD_X, PadGetPressed(pPad));
    // Any one bit of the mask is enough: circle was not pressed.
    EXPECT_TRUE(PadWasPressed(pPad, PAD_X | PAD_CIRCLE));
    // PadHeldFrames counts the frames before the current one, so a press starts at 0 and is 2 on
    // the third frame. PadGetHoldTime includes the current frame and gives 3/60 s there.
    EXPECT_EQ(0, PadHeldFrames(pPad, PAD_X));
    Frame();
    Frame();
    EXPECT_EQ(0u, PadGetPressed(pPad));
    EXPECT_EQ(2, PadHeldFrames(pPad, PAD_X));
    EXPECT_NEAR(3.0f / 60.0f, PadGetHoldTime(pPad, 1), 1e-6);
    // The second argument is a function number, not a PAD_ mask: 1 goes with PAD_X. Number 20 is
    // past the last function, 19, and reads as no time.
    EXPECT_EQ(0.0f, PadGetHoldTime(pPad, 20));
    Key(31, 0);
    Frame();
    EXPECT_EQ(PAD_X, PadGetReleased(pPad));
    EXPECT_EQ(0.0f, PadGetHoldTime(pPad, 1));
    // On the frame of the release PadHeldFrames still tells how long the button had been down, 3
    // frames, while the hold time is already back to 0. Code that acts on a release has to use the
    // former.
    EXPECT_EQ(3, PadHeldFrames(pPad, PAD_X));
}

TEST_F(PadTest, HistoryWrapsAfterSixtyFramesAndHeldFramesStopsThere) {
    Open({PLATIN_DEVICE_KEYBOARD});
    const S_Pad* pPad = PadGetPlayerPad(0);
    Key(31, 1);
    // 130 frames go round the 60-entry history twice, so both the wrap and the limit on the count
    // are exercised. The index counts from 1 to 60, not from 0.
    for (int i = 0; i < 130; ++i) Frame();
    EXPECT_EQ(60, PadHeldFrames(pPad, PAD_X));
    EXPECT_GE(pPad->iHistoryIndex, 1);
    EXPECT_LE(pPad->iHistoryIndex, 60);
}

TEST_F(PadTest, AnyPressedWithHoldWaitsForTheSeventhFrame) {
    Open({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_MOUSE});
    Key(31, 1);
    S_Pad* pFound = nullptr;
    for (int iFrame = 1; iFrame <= 7; ++iFrame) {
        Frame();
        // With the hold flag the answer turns to 1 once six earlier frames were held as well,
        // which is the seventh frame of the press. Without it, the first frame alone answers 1.
        const int bHeld = PadAnyPressed(PAD_X, 1, &pFound);
        EXPECT_EQ(iFrame >= 7 ? 1 : 0, bHeld) << "frame " << iFrame;
        EXPECT_EQ(iFrame == 1 ? 1 : 0, PadAnyPressed(PAD_X, 0, nullptr)) << "frame " << iFrame;
    }
    EXPECT_EQ(PadGetPlayerPad(0), pFound);
}

TEST_F(PadTest, ConsumePressedHidesTheBitsFromLaterReaders) {
    Open({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_MOUSE});
    Key(31, 1);
    Frame();
    S_Pad* pFound = nullptr;
    // Consuming answers like PadAnyPressed but also takes the press away, so within the same frame
    // both the plain query and a second consume find nothing. The order in which readers run
    // therefore matters.
    EXPECT_EQ(1, PadConsumePressed(PAD_X, 0, &pFound));
    EXPECT_EQ(PadGetPlayerPad(0), pFound);
    EXPECT_EQ(0, PadAnyPressed(PAD_X, 0, nullptr));
    EXPECT_EQ(0, PadConsumePressed(PAD_X, 0, nullptr));
}

TEST_F(PadTest, FindActiveAndHasInput) {
    Open({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_MOUSE});
    Frame();
    EXPECT_EQ(nullptr, PadFindActive());
    PlatInputInjectMouse(m_iMouse, 0, 0, 0, 0x1);
    Frame();
    EXPECT_EQ(PadFindByDevice(kPadDeviceMouse), PadFindActive());
    PlatInputInjectMouse(m_iMouse, 0, 0, 0, 0);
    Frame();  // released this frame still counts
    EXPECT_EQ(1, PadHasInput(PadFindByDevice(kPadDeviceMouse)));
    Frame();
    EXPECT_EQ(nullptr, PadFindActive());
    EXPECT_EQ(0, PadHasInput(nullptr));
    // Slot (1, 0) has no device, as only two were opened. An empty slot and a null pad both count
    // as having no input.
    EXPECT_EQ(0, PadHasInput(PadGetSlot(1, 0)));
}

TEST_F(PadTest, AssignmentsCountAndReset) {
    Open({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_MOUSE, PLATIN_DEVICE_JOYSTICK});
    EXPECT_EQ(0, PadAnyAssigned());
    S_Pad* pJoystick = PadGetSlot(0, 2);
    PadAssignNext(pJoystick);
    EXPECT_EQ(1, PadAnyAssigned());
    EXPECT_EQ(1, pJoystick->bAssigned);
    // The position comes from the player number and not from the order of assignment: this is the
    // first pad assigned, yet it gets 2. The mouse between it and the keyboard holds no number.
    EXPECT_EQ(2, pJoystick->iAssignedPosition);  // player index 1, plus one
    EXPECT_EQ(1, PadGetSystem()->iAssignedCount);
    // With the joystick this makes eleven calls; the count stops at 8 and the same pad may be
    // assigned again and again.
    for (int i = 0; i < 10; ++i) PadAssignNext(PadGetSlot(0, 0));  // more than eight: kept to eight
    EXPECT_EQ(8, PadGetSystem()->iAssignedCount);
    PadAssignNext(nullptr);
    PadAssignReset();
    EXPECT_EQ(0, PadAnyAssigned());
    EXPECT_EQ(0, PadGetSystem()->iAssignedCount);
    PadSetCurrent(pJoystick);
    EXPECT_EQ(pJoystick, PadGetCurrent());
}

TEST_F(PadTest, MapGetAcceptsFunctionsZeroToNineteenOnly) {
    Open({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_MOUSE, PLATIN_DEVICE_JOYSTICK});
    S_Pad* pKeyboard = PadFindByDevice(kPadDeviceKeyboard);
    struct Row {
        int iFunction;
        int32_t iExpected;
    };
    // -1 stands both for a function with no key, such as 14 here, and for a function number out of
    // range. The two INT limits check that the range test itself holds at the extremes.
    const Row asRows[] = {{0, 17}, {9, 1}, {14, -1}, {15, 184}, {19, 208},
                          {-1, -1}, {20, -1}, {INT_MIN, -1}, {INT_MAX, -1}};
    for (const Row& sRow : asRows) {
        EXPECT_EQ(sRow.iExpected, PadMapGet(pKeyboard, sRow.iFunction)) << sRow.iFunction;
    }
    EXPECT_EQ(-1, PadMapGet(nullptr, 0));
    const S_Pad* pMouse = PadFindByDevice(kPadDeviceMouse);
    EXPECT_EQ(0, PadMapGet(pMouse, 4));
    EXPECT_EQ(2, PadMapGet(pMouse, 6));
    EXPECT_EQ(1, PadMapGet(pMouse, 8));
    const S_Pad* pJoystick = PadFindByDevice(kPadDeviceJoystick);
    // Functions 0 and 4 share button 4, which is why that button gives triangle and L1 together.
    EXPECT_EQ(4, PadMapGet(pJoystick, 0));
    EXPECT_EQ(4, PadMapGet(pJoystick, 4));
    EXPECT_EQ(-1, PadMapGet(pJoystick, 10));

    // Out-of-range functions are ignored by the setter too; a clear empties every entry.
    PadMapSet(pKeyboard, 20, 99);
    PadMapSet(pKeyboard, -1, 99);
    // The one valid call of the three; the two before it must not have written outside the map.
    PadMapSet(pKeyboard, 3, 44);
    EXPECT_EQ(44, PadMapGet(pKeyboard, 3));
    PadMapClear(pKeyboard);
    for (int i = 0; i < kPadFunctions; ++i) EXPECT_EQ(-1, PadMapGet(pKeyboard, i));
}

TEST_F(PadTest, MapEntriesOutsideTheDeviceAreNeverRead) {
    Open({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_JOYSTICK});
    PadMapSet(PadGetSlot(0, 0), 0, 100000);
    PadMapSet(PadGetSlot(0, 0), 1, -7);
    // 32 is one past button 31, which is pressed below together with button 0. Cutting a bad entry
    // to the nearest button would then show up as triangle or X. -2 also differs from the -1 of an
    // empty entry, so other negatives must be refused too.
    PadMapSet(PadGetSlot(0, 1), 0, 32);
    PadMapSet(PadGetSlot(0, 1), 1, -2);
    Stick(m_aiJoysticks[0], 0, 0, {0, 31});
    Frame();
    EXPECT_EQ(0u, PadGetSlot(0, 0)->sInput.uButtons);
    EXPECT_EQ(0u, PadGetSlot(0, 1)->sInput.uButtons & (PAD_TRIANGLE | PAD_X));
}

TEST_F(PadTest, KeyboardGetCharReportsNewlyTypedKeysLastInTableOrderWinning) {
    Open({PLATIN_DEVICE_KEYBOARD});
    struct Row {
        int iScan;
        int iChar;
    };
    const Row asRows[] = {{30, 'a'}, {44, 'z'}, {11, '0'}, {2, '1'},  {10, '9'},
                          {12, '-'}, {28, '\n'}, {83, '.'}, {52, '.'}, {57, ' '},
                          {40, '\''}, {211, 8},  {14, 8},   {59, 0}};
    // The function remembers which keys it has already seen down, since a second call in the same
    // frame gives 0. This call gives it a starting state with no key held.
    PadKeyboardGetChar();
    for (const Row& sRow : asRows) {
        Key(sRow.iScan, 1);
        Frame();
        EXPECT_EQ(sRow.iChar, PadKeyboardGetChar()) << "scan " << sRow.iScan;
        EXPECT_EQ(0, PadKeyboardGetChar()) << "still held: not typed again";
        Key(sRow.iScan, 0);
        Frame();
        // Lets the function see the key up before the next row. Without a call here it would miss
        // the release.
        PadKeyboardGetChar();
    }
    Key(30, 1);   // a
    Key(57, 1);   // space comes later in the order
    // Both keys are new in the same frame, but one call returns one character: the later one in
    // the table wins, whichever was pressed first.
    Frame();
    EXPECT_EQ(' ', PadKeyboardGetChar());
}

TEST_F(PadTest, ADeviceThatCannotBeReadKeepsItsLastValues) {
    Open({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_JOYSTICK});
    const S_Pad* pPad = PadGetSlot(0, 1);
    Stick(m_aiJoysticks[0], 90, 0, {1});
    Frame();
    EXPECT_EQ(90, pPad->sInput.iLeftX);
    EXPECT_EQ(1, PadGetSystem()->bInputChanged);
    EXPECT_EQ(1, pPad->bChanged);
    // The stick is now centred and the button released, but the failing results below keep that
    // state from being read, so the pad must go on showing 90 and circle.
    Stick(m_aiJoysticks[0], 0, 0);
    for (int32_t iResult : {PLATIN_E_PENDING, PLATIN_E_NOTACQUIRED, PLATIN_E_FAILED}) {
        PlatInputInjectResult(m_aiJoysticks[0], iResult);
        Frame();
        EXPECT_EQ(90, pPad->sInput.iLeftX) << iResult;
        EXPECT_EQ(PAD_CIRCLE | PAD_RIGHT, pPad->sInput.uButtons) << iResult;
        // The values are kept, so nothing counts as changed, and the pad stays present. That sets
        // these results apart from a lost or detached device, which clears the pad.
        EXPECT_EQ(0, PadGetSystem()->bInputChanged) << iResult;
        EXPECT_EQ(1, pPad->bPresent) << iResult;
    }
    PlatInputInjectResult(m_aiJoysticks[0], PLATIN_OK);
    Frame();
    EXPECT_EQ(0, pPad->sInput.iLeftX);
    EXPECT_EQ(0u, pPad->sInput.uButtons);
}

// Unplugged (acquire fails) or lost in a read: the pad is not present, lets go of what it
// held and is not found active; plugged back in, it plays on in its own slot and player.
TEST_F(PadTest, AnUnpluggedPadLetsGoAndComesBackInItsSlot) {
    for (int bLostInRead : {0, 1}) {
        SCOPED_TRACE(bLostInRead ? "lost in a read" : "unplugged");
        // Open keeps the first keyboard number it sees and appends joysticks, so without this
        // reset the second pass would inject into the devices of the first.
        m_iKeyboard = -1;
        m_iJoystickCount = 0;
        Open({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_JOYSTICK});
        const S_Pad* pPad = PadGetSlot(0, 1);
        ASSERT_EQ(pPad, PadGetPlayerPad(1));
        Stick(m_aiJoysticks[0], 90, 0, {1});
        Frame();
        // A second frame gives the pad a history and some hold time, so that the zeros checked
        // after the loss mean something.
        Frame();
        ASSERT_EQ(pPad, PadFindActive());
        ASSERT_GT(PadGetHoldTime(pPad, 2), 0.0f);
        if (bLostInRead) {
            PlatInputInjectResult(m_aiJoysticks[0], PLATIN_E_INPUTLOST);
        } else {
            PlatInputInjectAttached(m_aiJoysticks[0], 0);
        }
        Frame();
        EXPECT_EQ(0, pPad->bPresent);
        EXPECT_EQ(0u, pPad->sInput.uButtons);
        EXPECT_EQ(0, pPad->sInput.iLeftX);
        EXPECT_EQ(0.0f, PadGetHoldTime(pPad, 2));
        EXPECT_EQ(0, PadIsHeld(pPad, PAD_CIRCLE));
        EXPECT_EQ(1, PadGetSystem()->bInputChanged);
        EXPECT_EQ(nullptr, PadFindActive());
        // The keyboard is still there. A null list is accepted when just the count is wanted.
        EXPECT_EQ(1, PadListPresent(nullptr));
        Frame();
        EXPECT_EQ(0, PadGetSystem()->bInputChanged);  // lost once, not every frame

        // Back, still holding circle: present again, same slot and player, and the press
        // reads as new, not as a release of what it held before.
        PlatInputInjectResult(m_aiJoysticks[0], PLATIN_OK);
        PlatInputInjectAttached(m_aiJoysticks[0], 1);
        Frame();
        EXPECT_EQ(1, pPad->bPresent);
        EXPECT_EQ(pPad, PadGetPlayerPad(1));
        EXPECT_EQ(1, pPad->iPlayerIndex);
        EXPECT_EQ(90, pPad->sInput.iLeftX);
        // Masked, because the stick at 90 makes PAD_RIGHT a new press in the same frame.
        EXPECT_EQ(PAD_CIRCLE, PadGetPressed(pPad) & PAD_CIRCLE);
        EXPECT_EQ(pPad, PadFindActive());
        // Closes the pad system so that the second pass can open it afresh; the shutdown in
        // TearDown is then a repeat, which is allowed.
        PadShutdown();
    }
}

// Open is not called at first, so the queries run with no pad system at all and must answer 0 or
// null instead of reaching through it. Shutdown answers 1 even then.
TEST_F(PadTest, NothingWorksBeforeInitAndShutdownIsRepeatable) {
    EXPECT_EQ(0, PadUpdate(0.02f));
    EXPECT_EQ(nullptr, PadGetSlot(0, 0));
    EXPECT_EQ(0, PadAnyPressed(PAD_START, 0, nullptr));
    EXPECT_EQ(0, PadKeyboardGetChar());
    EXPECT_EQ(0, PadGetDeviceCount());
    EXPECT_EQ(1, PadShutdown());
    Open({PLATIN_DEVICE_KEYBOARD});
    EXPECT_EQ(1, PadShutdown());
    EXPECT_EQ(nullptr, PadGetSystem());
}

// On the keyboard the name table is indexed by scan code, so entry 1 is Escape and iIndex repeats
// the 1. A joystick's names start at entry 0.
TEST_F(PadTest, KeyboardKeepsKeyNamesByScanCode) {
    Open({PLATIN_DEVICE_KEYBOARD, PLATIN_DEVICE_JOYSTICK});
    const S_Pad* pKeyboard = PadGetSlot(0, 0);
    ASSERT_NE(nullptr, pKeyboard->asObjectNames[1].pszName);
    EXPECT_STREQ("Escape", pKeyboard->asObjectNames[1].pszName);
    EXPECT_EQ(1, pKeyboard->asObjectNames[1].iIndex);
    const S_Pad* pJoystick = PadGetSlot(0, 1);
    EXPECT_GT(pJoystick->iObjectNameCount, 0);
    EXPECT_EQ(0, pJoystick->asObjectNames[0].iIndex);
}

TEST_F(PadTest, StickReadingWithTheDeadZoneLeftInTheValues) {
    Open({PLATIN_DEVICE_JOYSTICK});
    // Has to follow Open, as there is no system to change before it. With the switch off the raw
    // axis reaches sInput, and PadGetStick takes the zone off itself.
    PadGetSystem()->bDeadZoneOn = 0;
    const S_Pad* pPad = PadGetPlayerPad(0);
    struct Row {
        int iIn;
        float fOut;
    };
    // Inside the zone reads rest on both sides (never the other direction); outside it the
    // zone is taken off and the rest scaled to the full throw.
    const Row asRows[] = {{30, 0.0f},  {-30, 0.0f}, {-44, 0.0f},          {0, 0.0f},
                          {127, 1.0f}, {-128, -1.0f}, {100, 55.0f / 82.0f}, {-100, -55.0f / 83.0f}};
    for (const Row& sRow : asRows) {
        Stick(m_aiJoysticks[0], sRow.iIn, 0);
        Frame();
        EXPECT_EQ(sRow.iIn, pPad->sInput.iLeftX) << "not cut while the switch is off";
        // Starts from values no stick can give, so an output left unwritten would fail the checks.
        float fX = 5.0f, fY = 5.0f;
        PadGetStick(pPad, PAD_LSTICK, &fX, &fY);
        // For 100 the zone of 45 is taken off both the value and the throw: (100 - 45) / (127 -
        // 45) = 55/82. The negative side is one longer, so -100 gives -55/83.
        EXPECT_FLOAT_EQ(sRow.fOut, fX) << "axis " << sRow.iIn;
        EXPECT_FLOAT_EQ(0.0f, fY);
    }
}
