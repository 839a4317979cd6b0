#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "lib/system/pad/pad.h"
#include "platform/input/input.h"
#include "lib/system/timer/timer.h"
#include "platform/logsink/logsink.h"
#include "tests/support/runtime_dir.h"

namespace fs = std::filesystem;

namespace {

class DebugPads : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseTestRuntimeDir("rt");
        m_iLog = PlatLogSinkListen();
        ASSERT_GE(m_iLog, 0);
        DebugPadReset();
    }
    void TearDown() override { PlatLogSinkClose(m_iLog); }

    std::string NextLogLine()
    {
        char szLine[1024];
        uint32_t uColour = 0;
        if (PlatLogSinkReceive(m_iLog, &uColour, szLine, sizeof(szLine), 0) != 1)
            return "";
        return szLine;
    }

    int m_iLog = -1;
};

}  // namespace

TEST_F(DebugPads, RegistersChannelsAndCountsThem)
{
    DebugPadRegister(0, "Camera", 1);
    DebugPadRegister(1, "Game", 1);
    DebugPadRegister(2, "abcdefghijklmnopqrstuvwxyzABC", 1);  // 29 characters
    DebugPadRegister(2, "abcdefghijklmnopqrstuvwxyzAB", 7);   // 28 characters
    DebugPadRegister(20, "Outside", 1);
    DebugPadRegister(-1, "Outside", 1);
    DebugPadRegister(3, nullptr, 1);

    EXPECT_EQ(NextLogLine(), "0 Camera pad id = 0x1\n");
    EXPECT_EQ(NextLogLine(), "1 Game pad id = 0x2\n");
    EXPECT_EQ(NextLogLine(), "2 abcdefghijklmnopqrstuvwxyzAB pad id = 0x3\n");
    EXPECT_EQ(NextLogLine(), "");

    EXPECT_EQ(DebugPadGetId(0), 1);
    EXPECT_EQ(DebugPadGetId(1), 2);
    EXPECT_EQ(DebugPadGetId(2), 3);
    EXPECT_EQ(DebugPadGetEntry(2)->iValue, 7);
    EXPECT_EQ(DebugPadGetId(3), 0);
    EXPECT_EQ(DebugPadGetId(20), 0);
    EXPECT_EQ(DebugPadGetEntry(-1), nullptr);

    DebugPadReset();
    EXPECT_EQ(DebugPadGetId(0), 0);
    DebugPadRegister(5, "Vistel", 1);
    EXPECT_EQ(NextLogLine(), "0 Vistel pad id = 0x6\n");
}

TEST_F(DebugPads, ClearTouchesOnlyTheFirstWordOfThePlayersChannel)
{
    DebugPadRegister(1, "Game", 1);
    DebugPadSetAll(1);
    S_DebugPadEntry* psEntry = const_cast<S_DebugPadEntry*>(DebugPadGetEntry(1));
    psEntry->uReserved = 0xABCD;
    DebugPadClear(8);   // not a player
    DebugPadClear(-1);
    EXPECT_EQ(psEntry->uReserved, 0xABCDu);
    DebugPadClear(0);
    EXPECT_EQ(psEntry->uReserved, 0u);
    EXPECT_EQ(psEntry->iId, 2);
    EXPECT_EQ(psEntry->iValue, 1);

    DebugPadSetAll(25);  // a channel outside the table
    DebugPadClear(3);
    EXPECT_EQ(DebugPadFind(2), nullptr);
}

TEST_F(DebugPads, NoPlayerPadsMeansNoMatches)
{
    DebugPadRegister(0, "Camera", 1);
    DebugPadRegister(1, "Game", 1);
    DebugPadSetAll(1);
    EXPECT_EQ(DebugPadIs(nullptr, 1), 0);
    EXPECT_EQ(DebugPadFind(99), nullptr);
}

TEST_F(DebugPads, PauseReturnsWhenThePadsAreNotOpen)
{
    // Before the pads are opened nothing could ever press X; the pause must not hang.
    DebugPressXToContinue();
    EXPECT_EQ(NextLogLine(), "Press 'X' to continue...\n");
}

namespace {

// Two pads over injected devices: the keyboard (player 0) and a joystick (player 1).
class DebugPadsWithPads : public DebugPads {
protected:
    void SetUp() override
    {
        DebugPads::SetUp();
        PlatInputInjectEnable(1);
        m_iKeyboard = PlatInputInjectAddDevice(PLATIN_DEVICE_KEYBOARD, "keyboard", 0);
        m_iJoystick = PlatInputInjectAddDevice(PLATIN_DEVICE_JOYSTICK, "pad", 0);
        ASSERT_NE(PadInit(nullptr, nullptr), nullptr);
        ASSERT_NE(PadGetPlayerPad(0), nullptr);
        ASSERT_NE(PadGetPlayerPad(1), nullptr);
        DebugPadRegister(0, "Camera", 1);
        DebugPadRegister(1, "Game", 1);
        DebugPadRegister(2, "Player", 1);
        DebugPadRegister(3, "Vistel", 1);
        DebugPadSetAll(1);
    }
    void TearDown() override
    {
        PadShutdown();
        PlatInputInjectEnable(0);
        DebugPads::TearDown();
    }
    int m_iKeyboard = -1;
    int m_iJoystick = -1;
};

}  // namespace

TEST_F(DebugPadsWithPads, ChannelsRouteThePlayerPads)
{
    S_Pad* pFirst = PadGetPlayerPad(0);
    S_Pad* pSecond = PadGetPlayerPad(1);
    EXPECT_EQ(DebugPadIs(pFirst, 1), 1);
    EXPECT_EQ(DebugPadIs(pFirst, 3), 0);
    EXPECT_EQ(DebugPadFind(2), pFirst);  // id of channel 1 "Game"
    EXPECT_EQ(DebugPadFind(4), nullptr);

    DebugPadSetAll(3);
    EXPECT_EQ(DebugPadIs(pSecond, 3), 1);
    EXPECT_EQ(DebugPadFind(4), pFirst);
    EXPECT_EQ(DebugPadGetId(3), 4);

    S_Pad sStranger{};
    EXPECT_EQ(DebugPadIs(&sStranger, 3), 0);
}

TEST_F(DebugPadsWithPads, PauseEndsWhenXIsPressed)
{
    // S is the keyboard's X; pressed before the pause, it is new at the pause's first poll.
    while (!NextLogLine().empty()) {  // what the set-up logged
    }
    PlatInputInjectKey(m_iKeyboard, 31, 1);
    DebugPressXToContinue();
    EXPECT_EQ(NextLogLine(), "Press 'X' to continue...\n");
    EXPECT_EQ(NextLogLine(), "");
    // The press ended the pause, and the pause's last pad update made it old: X is still
    // held, but no longer new, so the game does not take it as a fresh press.
    S_Pad* pKeyboard = PadGetPlayerPad(0);
    EXPECT_EQ(PadIsHeld(pKeyboard, PAD_X), 1);
    EXPECT_EQ(PadWasPressed(pKeyboard, PAD_X), 0);
}
