// The player-information pages, the squad screen and the change line-up screen over the
// real program (started by the front-end driver) and its generated layouts: the screens are
// entered with SetCurrentScreen and pressed through the bindings the layouts give them, and
// frames run between so that the linked pages are drawn. The cases follow each other in the
// order written, on the one program start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/info/info.h"
#include "lib/match/database/database.h"
#include "lib/match/setup/setup.h"
#include "lib/system/flow/flow.h"
#include "tests/support/fedrive/fedrive.h"

namespace {

// A missing button and a button without text both give "(none)", so a case can compare or print
// the result without a null check of its own; a std::string must not be built from a null pointer.
std::string DriveText(const FeButton* psButton)
{
    const char* psz = psButton != nullptr ? FeButtonGetText(psButton) : nullptr;
    return psz != nullptr ? psz : "(none)";
}

// Walks the circular window list once round. The head is counted before the end test, so a single
// window linked to itself gives 1; a null head, or a head holding no item, is an empty ring and
// gives 0.
int RingCount(const FeScreen* psScreen)
{
    int n = 0;
    const FeListNode* psHead = psScreen->pWindows;
    if (psHead == nullptr || psHead->pItem == nullptr)
        return 0;
    const FeListNode* ps = psHead;
    do {
        ++n;
        ps = FeListNodeNext(ps);
    } while (ps != nullptr && ps != psHead);
    return n;
}

// The program's state carries over from case to case: the second case begins on the change line-up
// screen that the first one leaves behind, so it cannot be run without it. A new case has to fit
// into that chain or enter its own screen, as the squad case does.
class InfoDriveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string sWhy;
        s_bStarted = FeDriveStart(S_FeDriveOptions(), &sWhy);
        s_sWhy = sWhy;
        // Runs at most 3000 frames, and none when the start failed. Running out of frames is not
        // reported here but by the state check in SetUp.
        for (int i = 0; s_bStarted && i < 3000 && GameStateGet() != GS_FRONT_END; ++i)
            FeDriveFrame();
    }
    static void TearDownTestSuite()
    {
        // A failed assertion can leave the pages open, so they are closed while the program still
        // runs.
        PlayerInfoTearDown();
        FeDriveStop();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_bStarted) << s_sWhy;
        ASSERT_EQ(GameStateGet(), GS_FRONT_END);
        FeDriveForget();
    }
    static FeScreen* Current(void) { return FeGetRoot()->mpCurrentScreen; }
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            FeDriveFrame();
    }
    // The cursor on a line of the screen's list, highlighted as the pad leaves it.
    static void CursorTo(FeListControl* psList, int iLine)
    {
        // The old line is found through the cursor, so it must lose its highlight before the
        // cursor moves; afterwards the old line would stay lit beside the new one.
        FeListControlUnhighlightLine(psList, &psList->sCursor);
        FeListControlSetCursor(psList, 0, iLine);
        FeListControlHighlightLine(psList, &psList->sCursor);
    }

    static bool s_bStarted;
    static std::string s_sWhy;
};
bool InfoDriveTest::s_bStarted = false;
std::string InfoDriveTest::s_sWhy;

TEST_F(InfoDriveTest, TheLineupButtonOpensTheSidesLineupAndTwoPicksSwap)
{
    SetCurrentScreen(86);
    SetCurrentScreen(1);
    FeButton* psHomeLineup = FeGetScreenButton(1, 0, 12);
    ASSERT_NE(psHomeLineup, nullptr);
    FeButtonSendMsg(psHomeLineup, MsgXPress);
    ASSERT_EQ(Current()->usId, kChangeLineupScreen);
    Frames(2);
    const CRICKETTEAMLIST* psSide = MatchSetupGetSelectedTeam();
    ASSERT_NE(psSide, nullptr);
    EXPECT_EQ(psSide->m_iTeamId, MatchSetupGetTeamId(0));
    FeListControl* psList = Current()->pListControls;
    ASSERT_NE(psList, nullptr);
    ASSERT_GT(psList->uLineCount, 11u) << "the eleven and the reserves";
    EXPECT_NE(DriveText(FeGetScreenButton(2, 0, 1)), "(none)");

    // Both ids are noted before the picks, since the swap changes the places they are read from.
    const int iPlayer = psSide->m_ausOneDayLineup[0][2];
    const int iReserve = FeListControlGetLineValue(psList, 0, 11);
    CursorTo(psList, 2);
    FeScreenSendMsg(Current(), MsgXPress);
    CursorTo(psList, 11);
    FeScreenSendMsg(Current(), MsgXPress);
    EXPECT_EQ(MatchSetupGetSelectedTeam()->m_ausOneDayLineup[0][2], iReserve);
    bool bListed = false;
    // The search runs over all the lines from 11 on, so the case does not depend on the order of
    // the reserves.
    for (uint32_t n = 11; n < psList->uLineCount; ++n)
        bListed |= FeListControlGetLineValue(psList, 0, (int)n) == iPlayer;
    EXPECT_TRUE(bListed) << "the old player is among the reserves";
    EXPECT_EQ(psList->sCursor.iLine, 11);

    // R1 shows the second heading group.
    FeScreenSendMsg(Current(), MsgR1Press);
    EXPECT_EQ(FeFindWindow(Current()->pWindows, 199)->iState, FEWS_SHOWN);
    EXPECT_EQ(FeFindWindow(Current()->pWindows, 99)->iState, FEWS_HIDDEN);
    Frames(2);
}

TEST_F(InfoDriveTest, SquareOpensThePlayersPagesOverTheListAndTriangleClosesThem)
{
    ASSERT_EQ(Current()->usId, kChangeLineupScreen);
    FeListControl* psList = Current()->pListControls;
    // Counted before the pages open: their windows join this ring, and the count must come back to
    // this number after the close.
    const int iWindows = RingCount(Current());
    CursorTo(psList, 4);
    const int iId = FeListControlGetLineValue(psList, 0, 4);
    FeScreenSendMsg(Current(), MsgSquarePress);
    ASSERT_EQ(FeGetRoot()->miInfoShown, 1);
    EXPECT_EQ(RingCount(Current()), iWindows + kPlayerInfoWindows);
    ASSERT_NE(Current()->pCurrentWindow, nullptr);
    EXPECT_EQ(Current()->pCurrentWindow->iId, 1000);
    ASSERT_NE(PlayerDbFindById(iId), nullptr);
    EXPECT_GT(FeDriveLogCount("(PlayerInfoFillPagesWithPlayer) : "), 0);
    EXPECT_NE(DriveText(FeGetScreenButton(2, 1000, 1011)), " ") << "the batting style is written";
    Frames(3);

    // The pages turn with R1 and L1 through the layout's commands.
    FeScreenSendMsg(Current(), MsgR1Press);
    EXPECT_EQ(Current()->pCurrentWindow->iId, 2000);
    // From page 1 the first L1 goes back to page 0 and the second wraps round to page 9, the last.
    // Page p begins with window (p + 1) * 1000, hence 10000.
    FeScreenSendMsg(Current(), MsgL1Press);
    FeScreenSendMsg(Current(), MsgL1Press);
    EXPECT_EQ(Current()->pCurrentWindow->iId, 10000);
    EXPECT_EQ(FeGetRoot()->miInfoPage, 9);
    Frames(2);

    FeScreenSendMsg(Current(), MsgTrianglePress);
    EXPECT_EQ(FeGetRoot()->miInfoShown, 0);
    EXPECT_EQ(RingCount(Current()), iWindows);
    EXPECT_EQ(psList->sCursor.iLine, 4);
    EXPECT_EQ(psList->iActive, 1);
    EXPECT_EQ(Current()->usId, kChangeLineupScreen) << "triangle closed the pages, not the screen";
    // Opened again, the pages show the page shown last.
    FeScreenSendMsg(Current(), MsgSquarePress);
    EXPECT_EQ(Current()->pCurrentWindow->iId, 10000);
    FeScreenSendMsg(Current(), MsgTrianglePress);
    Frames(2);
}

TEST_F(InfoDriveTest, TheSquadScreenListsTheToggledSide)
{
    SetCurrentScreen(kSquadScreen);
    ASSERT_EQ(Current()->usId, kSquadScreen);
    FeButton* psToggle = FeGetScreenButton(kSquadScreen, 0, 1);
    ASSERT_NE(psToggle, nullptr);
    // Outside a competition the toggle has no sides: choose two.
    FeToggleButtonClearChoices(psToggle);
    // The bar separates the choices, so this gives the toggle two sides. The press comes after it,
    // because the list checked below is the one that press leaves.
    FeToggleButtonSetChoices(psToggle, "australia|england");
    FeScreenSendMsg(Current(), MsgR1Press);
    const std::string sTeam = DriveText(psToggle);
    FeListControl* psList = Current()->pListControls;
    ASSERT_NE(psList, nullptr);
    EXPECT_GE(psList->uLineCount, 11u) << sTeam;
    const FeButton* psLogo = FeGetScreenButton(kSquadScreen, 0, 101);
    EXPECT_EQ(psLogo->sText.sBackColour.alpha, 255);
    Frames(3);
    CursorTo(psList, 3);
    FeListControlActivate(psList);
    CursorTo(psList, 3);
    FeScreenSendMsg(Current(), MsgSquarePress);
    EXPECT_EQ(FeGetRoot()->miInfoShown, 1);
    Frames(2);
    FeScreenSendMsg(Current(), MsgTrianglePress);
    EXPECT_EQ(FeGetRoot()->miInfoShown, 0);
    EXPECT_EQ(psList->sCursor.iLine, 3);
}

}  // namespace
