// The roster screens drawn for real: the real program on the OpenGL device (SDL's offscreen
// driver under Mesa), entered into roster management from the main menu as a person does,
// then the add screen's team grid, a squad, the created players' list and the editor's
// roles and bowling pages rendered by the front end's render pass and read back. The frames
// are saved beside the test as PNG for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/roster/roster.h"
#include "lib/match/database/database.h"
#include "lib/tournament/tournament.h"
#include "tests/match_watch/frames.h"
#include "tests/support/fedrive/fedrive.h"
#include "tests/support/skip.h"

namespace {

using namespace watch_frames;

const char kszEnter[] = R"(until screen 136 3000
press keyboard ENTER
until screen 0 60
select "roster"
press X
until msgbox "warning, changes will not be saved without a user profile selected. do you wish to continue?" 30
press keyboard LEFT
step 3
press X
until screen 244 600
step 5
)";

class RosterGlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char szCwd[4096];
        if (getcwd(szCwd, sizeof(szCwd)) != nullptr)
            s_sWork = szCwd;
        s_bDriver = GlDriverPresent();
        if (!s_bDriver)
            return;
        S_FeDriveOptions sOptions;
        sOptions.pszDevice = "gl";
        if (!FeDriveStart(sOptions, &s_sWhy))
            return;
        S_FeDriveScriptResult sResult;
        s_bStarted = FeDriveRunScript(kszEnter, &sResult);
        if (!s_bStarted)
            s_sWhy = "line " + std::to_string(sResult.iLine) + ": " + sResult.sCommand + ": " + sResult.sFound;
    }
    static void TearDownTestSuite()
    {
        if (s_bDriver)
            FeDriveStop();
    }
    void SetUp() override
    {
        if (!s_bDriver)
            TV_SKIP_WITHOUT("an OpenGL driver");
        ASSERT_TRUE(s_bStarted) << s_sWhy;
    }

    static S_Frame Render(const char* pszName) { return RenderFrontEndFrame(s_sWork + "/" + pszName + ".png"); }
    static int Changed(const S_Frame& a, const S_Frame& b, int x0, int y0, int x1, int y1)
    {
        return PixelsChangedIn(a, b, x0, y0, x1, y1);
    }

    static bool s_bDriver;
    static bool s_bStarted;
    static std::string s_sWhy;
    static std::string s_sWork;
};
bool RosterGlTest::s_bDriver = false;
bool RosterGlTest::s_bStarted = false;
std::string RosterGlTest::s_sWhy;
std::string RosterGlTest::s_sWork;

TEST_F(RosterGlTest, TheAddScreenShowsTheTeamLogosAndASquad)
{
    Render("rm_menu");
    PlayerEditorNewPlayer();
    PlayerEditorSyncScreenWithPlayer();
    SetCurrentScreen(kRosterAddScreen);
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    ASSERT_NE(psScreen, nullptr);
    ASSERT_EQ(psScreen->usId, kRosterAddScreen);
    FeListControl* psGrid = psScreen->pListControls != nullptr ? psScreen->pListControls->pNextList : nullptr;
    ASSERT_NE(psGrid, nullptr);
    EXPECT_EQ(psGrid->uLineCount, 18u);
    const S_Frame sGrid = Render("rm_add_grid");
    // The same screen with the grid emptied: the logos were its cells.
    FeListControlClear(psGrid);
    const S_Frame sEmpty = Render("rm_add_grid_empty");
    EXPECT_GT(Changed(sGrid, sEmpty, 0, 0, 320, 480), 6000) << "nine logos of 64 by 64";
    EXPECT_EQ(Changed(sGrid, sEmpty, 330, 0, 640, 420), 0) << "nothing moves on the squad's side";

    // Australia's squad beside the grid.
    SetCurrentScreen(kRosterMenuScreen);
    SetCurrentScreen(kRosterAddScreen);
    FeListControlSetCursor(psGrid, 0, 0);
    OnRMAddToDatabaseTeamListX(psGrid);
    ASSERT_EQ(psScreen->pListControls->uLineCount, 20u);
    const S_Frame sSquad = Render("rm_add_squad");
    EXPECT_GT(Changed(sSquad, sGrid, 330, 60, 640, 420), 2000) << "the squad's names";
}

TEST_F(RosterGlTest, TheEditorPagesAndTheDeleteScreenDraw)
{
    for (int iScreen : {kRosterEditorScreen, 199, 202, 205, 206, 207, kRosterDeleteScreen, kRosterCopyScreen}) {
        SetCurrentScreen(iScreen);
        ASSERT_EQ(FeGetRoot()->mpCurrentScreen->usId, iScreen);
        const S_Frame s = Render(("rm_screen_" + std::to_string(iScreen)).c_str());
        EXPECT_EQ(s.uWidth, 640u);
    }
}

// The career page's figures: each value, at its widest, draws inside its own row's box at the
// column's right (hidden, nothing else of the page changes).
TEST_F(RosterGlTest, TheCareerFiguresStandInTheirRows)
{
    PlayerEditorNewPlayer();
    SetCurrentScreen(205);
    ASSERT_EQ(FeGetRoot()->mpCurrentScreen->usId, 205);
    const int aiFigures[] = {31, 41, 51, 61, 71, 81, 91, 101, 111, 121, 131, 141, 143, 151, 161};
    const char* const apszWidest[] = {"65535", "65535", "65535", "1023", "100", "255", "255", "65535",
                                      "65535", "65535", "100", "10", "1023", "393210.00", "65535.00"};
    for (int i = 0; i < 15; ++i) {
        FeButton* ps = FeGetScreenButton(205, 400, aiFigures[i]);
        ASSERT_NE(ps, nullptr) << aiFigures[i];
        FeButtonSetText(ps, apszWidest[i]);
        const S_Frame sShown = Render(("rm_career_" + std::to_string(aiFigures[i])).c_str());
        FeButtonSetVisible(ps, 0);
        const S_Frame sHidden = Render("rm_career_hidden");
        FeButtonSetVisible(ps, 1);
        // Row i + 1 of the layout: bottom edge 384 - 21 (i + 1), 20 high, x 496 to 624; the
        // font's ink reaches 2 pixels below the box and 3 right of it, inside the panel. (The
        // player beside the page moves between frames: only the page's column counts.)
        const int iTop = 480 - (384 - 21 * (i + 1)) - 20;
        const int iInside = Changed(sShown, sHidden, 496, iTop, 630, iTop + 22);
        EXPECT_GT(iInside, 30) << aiFigures[i];
        EXPECT_EQ(Changed(sShown, sHidden, 276, 48, 640, 432), iInside) << aiFigures[i] << " draws outside its row";
    }
    PlayerEditorFillCareerStatsPage();
}

}  // namespace
