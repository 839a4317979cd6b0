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

}  // namespace
