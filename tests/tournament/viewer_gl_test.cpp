// The player viewer drawn for real: the real program on the OpenGL device (SDL's offscreen
// driver under Mesa) entered into roster management, its personal page rendered by the front
// end's render pass, and the frame read back. The player stands where the viewer's camera
// puts him, drawn over the page's background and under window 333; a frame without him shows
// the background there. The frames are saved beside the test as PNG for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/scene/scene.h"
#include "lib/scene/team/team.h"
#include "lib/tournament/tournament.h"
#include "tests/match_watch/frames.h"
#include "tests/support/skip.h"
#include "tests/tournament/roster_scene.h"

namespace {

using namespace watch_frames;

class ViewerGlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char szCwd[4096];
        if (getcwd(szCwd, sizeof(szCwd)) != nullptr)
            s_sWork = szCwd;
        s_bDriver = GlDriverPresent();
        if (s_bDriver)
            s_bStarted = roster_scene::Start("gl", &s_sWhy);
    }
    static void TearDownTestSuite()
    {
        if (s_bDriver)
            roster_scene::Stop();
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
bool ViewerGlTest::s_bDriver = false;
bool ViewerGlTest::s_bStarted = false;
std::string ViewerGlTest::s_sWhy;
std::string ViewerGlTest::s_sWork;

TEST_F(ViewerGlTest, ThePersonalPageShowsThePlayerBetweenItsTwoLayers)
{
    S_GameEngine* psEngine = theGameEngine();
    SetCurrentScreen(roster_scene::kPersonalPage);
    PlayerViewerSetCameraView(kPlayerViewWholeBody);
    const S_Frame sWith = Render("viewer_whole_body");
    ASSERT_EQ(sWith.uWidth, 640u);
    engineSetPlayerActive(psEngine, kViewerGoid, 0);
    const S_Frame sWithout = Render("viewer_without_player");
    engineSetPlayerActive(psEngine, kViewerGoid, 1);

    // Where the camera puts his middle (metres above his root).
    const RwV3d* pvRoot = PlayerViewerGetModel();
    ASSERT_NE(pvRoot, nullptr);
    const RwV3d vMiddle = {pvRoot->x / kEngineUnitsPerMetre, 1.0f, pvRoot->z / kEngineUnitsPerMetre};
    int iX = 0, iY = 0;
    ASSERT_TRUE(Project(vMiddle, sWith, &iX, &iY)) << "the player is in view";
    // A figure: many pixels of the box round his middle are his, not the background's.
    const int iFigure = Changed(sWith, sWithout, iX - 40, iY - 120, iX + 40, iY + 120);
    EXPECT_GT(iFigure, 2000) << "at (" << iX << ", " << iY << ")";
    // Away from him the frames agree.
    const int iAway = iX < 320 ? 560 : 80;
    EXPECT_EQ(Changed(sWith, sWithout, iAway - 40, 120, iAway + 40, 360), 0);
    // Window 333 is drawn over him: the white text of its hint across his legs is the same
    // with him and without, while he shows through its panel.
    const FeWindow* psOver = FeGetScreenWindow(roster_scene::kPersonalPage, 333);
    ASSERT_NE(psOver, nullptr);
    int iText = 0, iTextChanged = 0, iPanelChanged = 0;
    for (int y = 480 - 110; y < 480 - 84; ++y)
        for (int x = 60; x < 280; ++x) {
            const uint32_t a = sWithout.At(x, y), b = sWith.At(x, y);
            const bool bText = Red(a) > 200 && Green(a) > 200 && Blue(a) > 200;
            const int iDiff = std::max({std::abs(Red(a) - Red(b)), std::abs(Green(a) - Green(b)),
                                        std::abs(Blue(a) - Blue(b))});
            iText += bText;
            // The glyphs' soft edges take a little of what lies under them.
            iTextChanged += bText && iDiff > 24;
            iPanelChanged += !bText && iDiff > 0;
        }
    EXPECT_GT(iText, 100) << "the hint shows";
    EXPECT_GT(iPanelChanged, 0) << "his feet show through the panel";
    EXPECT_EQ(iTextChanged, 0) << "the text is over him";
}

TEST_F(ViewerGlTest, EveryEditorPageAndTheRosterMenuShowThePlayer)
{
    S_GameEngine* psEngine = theGameEngine();
    PlayerEditorNewPlayer();
    PlayerEditorSyncScreenWithPlayer();
    PlayerViewerSyncModel();
    for (int iPage : {197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 244}) {
        SetCurrentScreen(iPage);
        const std::string sName = "page_" + std::to_string(iPage);
        const S_Frame sWith = Render(sName.c_str());
        engineSetPlayerActive(psEngine, kViewerGoid, 0);
        const S_Frame sWithout = Render((sName + "_without").c_str());
        engineSetPlayerActive(psEngine, kViewerGoid, 1);
        EXPECT_GT(Changed(sWith, sWithout, 0, 0, 640, 480), 2000) << iPage;
    }
}

TEST_F(ViewerGlTest, TheHeadViewFillsTheFrameWithTheHead)
{
    SetCurrentScreen(roster_scene::kPersonalPage);
    const S_Frame sWhole = Render("viewer_whole_body_again");
    PlayerViewerSetFaceModel(20);
    const S_Frame sHead = Render("viewer_head");
    EXPECT_GT(PixelsChanged(sWhole, sHead), 5000u) << "the camera moved close to the head";
    PlayerViewerSetCameraView(kPlayerViewWholeBody);
}

}  // namespace
