// The change line-up screen, the player pages over it and the squad screen drawn for real:
// the program started by the front-end driver on the OpenGL device (SDL's offscreen driver),
// each state drawn by the front end's own render pass, read back and saved as a picture in
// the test's folder for a person to look at. The pages must cover their panel and leave
// the rest of the screen alone, and closing them must give the screen back as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/info/info.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "tests/match_watch/frames.h"
#include "tests/support/fedrive/fedrive.h"
#include "tests/support/skip.h"

namespace {

// The pages' panel in the layout (x, y up from the bottom, width, height).
constexpr int kPanelX = 90, kPanelY = 64, kPanelW = 460, kPanelH = 324;
constexpr int kLayoutHeight = 480;

class InfoGlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_sFolder = std::filesystem::current_path().string();
        if (!watch_frames::GlDriverPresent())
            return;
        s_bDriver = true;
        S_FeDriveOptions sOptions;
        sOptions.pszDevice = "gl";
        std::string sWhy;
        s_bStarted = FeDriveStart(sOptions, &sWhy);
        s_sWhy = sWhy;
        for (int i = 0; s_bStarted && i < 3000 && GameStateGet() != GS_FRONT_END; ++i)
            FeDriveFrame();
    }
    static void TearDownTestSuite()
    {
        if (s_bStarted) {
            PlayerInfoTearDown();
            FeDriveStop();
        }
    }
    void SetUp() override
    {
        if (!s_bDriver)
            TV_SKIP_WITHOUT("an OpenGL driver");
        ASSERT_TRUE(s_bStarted) << s_sWhy;
        ASSERT_EQ(GameStateGet(), GS_FRONT_END);
        // Nothing moves between two drawings.
        FeRoot* psRoot = FeGetRoot();
        m_psMovie = psRoot->mpBackgroundMovie;
        psRoot->mpBackgroundMovie = nullptr;
        m_fFrameTime = theGameEngine()->FrameTime;
        theGameEngine()->FrameTime = 0.0f;
    }
    void TearDown() override
    {
        FeGetRoot()->mpBackgroundMovie = m_psMovie;
        theGameEngine()->FrameTime = m_fFrameTime;
    }
    static watch_frames::S_Frame Render(const std::string& sName)
    {
        gameRender();
        watch_frames::S_Frame s = watch_frames::ReadBackBuffer();
        watch_frames::SavePng(s, s_sFolder + "/" + sName + ".png");
        return s;
    }
    // Pixels that differ inside and outside the pages' panel.
    static void Changed(const watch_frames::S_Frame& a, const watch_frames::S_Frame& b, int* piInside, int* piOutside)
    {
        *piInside = *piOutside = 0;
        if (a.auPixels.size() != b.auPixels.size() || a.uWidth != 640)
            return;
        const int iTop = kLayoutHeight - (kPanelY + kPanelH), iBottom = kLayoutHeight - kPanelY;
        for (int y = 0; y < (int)a.uHeight; ++y)
            for (int x = 0; x < (int)a.uWidth; ++x) {
                if (a.At(x, y) == b.At(x, y))
                    continue;
                // The panel's border and the gold edges run a few pixels past it.
                const bool bIn = x >= kPanelX - 8 && x <= kPanelX + kPanelW + 8 && y >= iTop - 40 && y <= iBottom + 40;
                ++*(bIn ? piInside : piOutside);
            }
    }

    static bool s_bDriver;
    static bool s_bStarted;
    static std::string s_sWhy;
    static std::string s_sFolder;
    S_MpegTexture* m_psMovie = nullptr;
    float m_fFrameTime = 0.0f;
};
bool InfoGlTest::s_bDriver = false;
bool InfoGlTest::s_bStarted = false;
std::string InfoGlTest::s_sWhy;
std::string InfoGlTest::s_sFolder;

TEST_F(InfoGlTest, ThePagesCoverTheirPanelAndCloseBackToTheLineup)
{
    SetCurrentScreen(86);
    SetCurrentScreen(1);
    FeButtonSendMsg(FeGetScreenButton(1, 0, 12), MsgXPress);
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    ASSERT_EQ(psScreen->usId, kChangeLineupScreen);
    FeListControl* psList = psScreen->pListControls;
    ASSERT_NE(psList, nullptr);
    FeListControlUnhighlightLine(psList, &psList->sCursor);
    FeListControlSetCursor(psList, 0, 4);
    FeListControlHighlightLine(psList, &psList->sCursor);
    const watch_frames::S_Frame sLineup = Render("change_lineup");

    FeScreenSendMsg(psScreen, MsgSquarePress);
    ASSERT_EQ(FeGetRoot()->miInfoShown, 1);
    const watch_frames::S_Frame sPages = Render("player_pages_roles");
    int iInside = 0, iOutside = 0;
    Changed(sLineup, sPages, &iInside, &iOutside);
    EXPECT_GT(iInside, kPanelW * kPanelH / 4) << "the page's panel is drawn";
    EXPECT_LT(iOutside, iInside / 10) << "the pages leave the rest of the screen";
    for (int i = 1; i < 10; ++i) {
        FeScreenSendMsg(psScreen, MsgR1Press);
        Render("player_pages_" + std::to_string(i));
    }
    FeScreenSendMsg(psScreen, MsgR1Press);
    FeScreenSendMsg(psScreen, MsgTrianglePress);
    EXPECT_EQ(FeGetRoot()->miInfoShown, 0);
    const watch_frames::S_Frame sClosed = Render("change_lineup_closed");
    Changed(sLineup, sClosed, &iInside, &iOutside);
    EXPECT_EQ(iInside + iOutside, 0) << "closing gives the screen back as it was";
}

TEST_F(InfoGlTest, TheSquadScreenShowsItsList)
{
    SetCurrentScreen(kSquadScreen);
    FeButton* psToggle = FeGetScreenButton(kSquadScreen, 0, 1);
    ASSERT_NE(psToggle, nullptr);
    FeToggleButtonClearChoices(psToggle);
    FeToggleButtonSetChoices(psToggle, "australia|england");
    FeScreenSendMsg(FeGetRoot()->mpCurrentScreen, MsgR1Press);
    Render("squad");
    FeListControl* psList = FeGetRoot()->mpCurrentScreen->pListControls;
    ASSERT_NE(psList, nullptr);
    EXPECT_GE(psList->uLineCount, 11u);
}

}  // namespace
