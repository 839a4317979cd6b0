// A pause request from the pads during play: which presses count, and in which states
// they are refused.
#include <gtest/gtest.h>

#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/femenu/femenu.h"
#include "lib/system/pad/pad.h"
#include "lib/system/storage/storage.h"
#include "platform/input/input.h"

namespace {

constexpr int kScanEscape = 1;
constexpr int kJoystickStartButton = 9;

class PauseRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatInputInjectEnable(1);
        m_iKeyboard = PlatInputInjectAddDevice(PLATIN_DEVICE_KEYBOARD, "Keyboard", 0);
        m_iJoystick = PlatInputInjectAddDevice(PLATIN_DEVICE_JOYSTICK, "Pad", 0);
        ASSERT_NE(PadInit(NULL, NULL), nullptr);
        S_PlatJoystickState sIdle = {};
        sIdle.lX = sIdle.lY = sIdle.lZ = sIdle.lRx = sIdle.lRy = sIdle.lRz = 32767;
        sIdle.auPov[0] = sIdle.auPov[1] = sIdle.auPov[2] = sIdle.auPov[3] = 0xffffffffu;
        m_sJoystick = sIdle;
        PlatInputInjectJoystick(m_iJoystick, &m_sJoystick);
        PadUpdate(0.0f);
        PadUpdate(0.0f);
        PadAssignReset();
    }
    void TearDown() override
    {
        PadShutdown();
        PlatInputInjectEnable(0);
    }
    // One frame: new input, then the flow step of the state.
    void Frame(E_GameState eState)
    {
        GameStateSet(eState);
        PendingCallsReset();
        PadUpdate(0.0f);
        GameStateUpdate();
    }
    void PressJoystickStart(bool bDown)
    {
        m_sJoystick.aucButtons[kJoystickStartButton] = bDown ? 0x80 : 0;
        PlatInputInjectJoystick(m_iJoystick, &m_sJoystick);
    }

    int m_iKeyboard = -1;
    int m_iJoystick = -1;
    S_PlatJoystickState m_sJoystick = {};
};

TEST_F(PauseRequestTest, EscapePausesPlayAndEndsTheFrame)
{
    PlatInputInjectKey(m_iKeyboard, kScanEscape, 1);
    Frame(GS_PLAY_GAME);
    EXPECT_EQ(GameStateGet(), GS_PAUSE_ENTER);
    EXPECT_EQ(PendingCallCount("GameUpdateMatch"), 0);
    EXPECT_EQ(PendingCallCount("LightingUpdate"), 0);
    EXPECT_NE(PadGetCurrent(), nullptr);
    // Held, it is no new press: the next frame goes on.
    Frame(GS_PLAY_GAME);
    EXPECT_EQ(GameStateGet(), GS_PLAY_GAME);
    EXPECT_EQ(PendingCallCount("GameUpdateMatch"), 1);
    PlatInputInjectKey(m_iKeyboard, kScanEscape, 0);
}

TEST_F(PauseRequestTest, RefusedStatesLetTheFrameGoOn)
{
    for (E_GameState eState : {GS_START_OF_MATCH, GS_REPLAY, GS_PAUSED, GS_END_OF_OVER,
                               GS_END_OF_INNINGS, GS_END_OF_GAME}) {
        PlatInputInjectKey(m_iKeyboard, kScanEscape, 1);
        Frame(eState);
        EXPECT_EQ(GameStateGet(), eState) << GameStateName(eState);
        EXPECT_EQ(PendingCallCount("LightingUpdate"), 1) << GameStateName(eState);
        PlatInputInjectKey(m_iKeyboard, kScanEscape, 0);
        Frame(eState);
    }
    // Automatic replays and the tools can be paused.
    for (E_GameState eState : {GS_AUTO_REPLAY, GS_TOOLS, GS_RAIN}) {
        PlatInputInjectKey(m_iKeyboard, kScanEscape, 1);
        Frame(eState);
        EXPECT_EQ(GameStateGet(), GS_PAUSE_ENTER) << GameStateName(eState);
        PlatInputInjectKey(m_iKeyboard, kScanEscape, 0);
        Frame(eState);
    }
}

TEST_F(PauseRequestTest, StartOnAnUnassignedPadCountsOnlyWhileNoPadIsAssigned)
{
    PressJoystickStart(true);
    Frame(GS_PLAY_GAME);
    EXPECT_EQ(GameStateGet(), GS_PAUSE_ENTER);  // nobody assigned: any pad may pause
    PressJoystickStart(false);
    Frame(GS_PLAY_GAME);

    // The keyboard plays; Start on the other pad is ignored.
    PadAssignNext(PadFindByDevice(kPadDeviceKeyboard));
    PressJoystickStart(true);
    Frame(GS_PLAY_GAME);
    EXPECT_EQ(GameStateGet(), GS_PLAY_GAME);
    EXPECT_EQ(PendingCallCount("GameUpdateMatch"), 1);
    PressJoystickStart(false);
    Frame(GS_PLAY_GAME);
}

// The menus give the pads their default maps; resuming play puts the profile's back (the
// pad is player 1: its triangle is button 1 in the profile, 4 by default).
TEST_F(PauseRequestTest, ResumingPutsTheProfileKeyMapsBack)
{
    S_Pad* psPad = PadGetPlayerPad(1);
    ASSERT_NE(psPad, nullptr);
    ASSERT_EQ(psPad->iDeviceKind, kPadDeviceJoystick);
    S_UserProfile* psUser = UserGetCurrent();
    const S_UserProfile sKept = *psUser;
    UserSetDefaultControls();
    FeResetPadMaps();
    EXPECT_EQ(PadMapGet(psPad, 0), 4);
    GameStateSet(GS_PLAY_GAME);
    GameStateSet(GS_PAUSE_ENTER);
    GameStateUpdate();
    GameStateSet(GS_PAUSE_EXIT);
    GameStateUpdate();
    EXPECT_EQ(GameStateGet(), GS_PLAY_GAME);
    EXPECT_EQ(PadMapGet(psPad, 0), 1);
    EXPECT_EQ(PadMapGet(psPad, 9), 9) << "the start the profile never stores stays";
    *psUser = sKept;
}

}  // namespace
