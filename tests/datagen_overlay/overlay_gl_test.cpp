// The overlay's screens of the demo pack drawn for real on the OpenGL device under SDL's
// offscreen driver, over a cleared "scene": the overlay's loader reads the match's layouts,
// the pictures come through the texture stream from the overlay's folder, and the frame read
// back shows the board of the end of an over and the score graphics of play where the
// layouts put them, in the game's colours, with their texts drawn. Each frame is also saved
// as a PNG in the test's folder, for a person to look at.
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/tool/2d/2d.h"
#include "engine/tool/png/png.h"
#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/sim/sim.h"
#include "lib/overlay/overlay.h"
#include "lib/system/gamestart/gamestart_local.h"
#include "lib/system/pack/pack.h"
#include "tests/engine_driver/engine_scene_fixture.h"
#include "tests/match_sim/sim_fixture.h"
#include "tests/support/test_paths.h"
#include <png.h>

namespace {

// The frame as a PNG of the test's folder (rows top-down, 0xAARRGGBB).
void IgGlSavePng(const std::string& sPath, const std::vector<RwUInt32>& au, int w, int h)
{
    FILE* pFile = fopen(sPath.c_str(), "wb");
    if (pFile == nullptr)
        return;
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = pPng != nullptr ? png_create_info_struct(pPng) : nullptr;
    if (pInfo != nullptr && setjmp(png_jmpbuf(pPng)) == 0) {
        png_init_io(pPng, pFile);
        png_set_IHDR(pPng, pInfo, (png_uint_32)w, (png_uint_32)h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(pPng, pInfo);
        std::vector<png_byte> abRow((size_t)w * 3);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const RwUInt32 u = au[(size_t)y * w + x];
                abRow[x * 3] = (png_byte)(u >> 16);
                abRow[x * 3 + 1] = (png_byte)(u >> 8);
                abRow[x * 3 + 2] = (png_byte)u;
            }
            png_write_row(pPng, abRow.data());
        }
        png_write_end(pPng, nullptr);
    }
    png_destroy_write_struct(&pPng, &pInfo);
    fclose(pFile);
}

// The colour the scene is cleared to: a grass green no overlay colour comes near.
constexpr RwRGBA kIgGlScene = {40, 120, 50, 255};

class OverlayGlTest : public EngineSceneFixture {
protected:
    void SetUp() override
    {
        EngineSceneFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The device answers for the game's 640 x 480 full screen: a window takes the
        // desktop's mode (the offscreen driver's is larger and has no 640 x 480 mode), and
        // the menus' text scales with the mode.
        m_psDevice = RwD3D8GetCurrentD3DDevice();
        ASSERT_NE(m_psDevice, nullptr);
        m_psSavedFuncs = m_psDevice->pFuncs;
        m_sFuncs = *m_psSavedFuncs;
        m_sFuncs.GetDisplayMode = [](IDirect3DDevice8*, D3DDISPLAYMODE* psMode) -> int32_t {
            *psMode = {640, 480, 60, D3DFMT_X8R8G8B8};
            return D3D_OK;
        };
        m_psDevice->pFuncs = &m_sFuncs;
        GameInstallPackFileFunctions(RwOsGetFileInterface());
        const std::string sPack = std::string(TestBuildDir()) + "/Data/cricket_pc.gob";
        ASSERT_EQ(hpf_install(sPack.c_str()), 1) << sPack;
        m_bPack = true;
        ASSERT_TRUE(RwImageRegisterImageFormat("png", RtPNGImageRead, nullptr));
        ASSERT_EQ(Rt2dOpen(pCamera), pCamera);
        m_bToolOpen = true;
        ASSERT_TRUE(Rt2dDeviceSetMetric(0.0f, 0.0f, 640.0f, 480.0f));
        ASSERT_EQ(TextureStreamInit(), 1);
        ASSERT_EQ(BrushManagerInit(), 1);
        TextureStreamSetLoader(nullptr);
        TextureStreamSetBudget(32 << 20);
        TextureStreamSetImagePath(PACK_DATA_ROOT "\\Overlays\\Textures\\");
        m_pPool.reset(new uint8_t[kPoolBytes]);
        ZarnMemSysInit(m_pPool.get(), kPoolBytes);
        MatchSetupGet()->m_sCompetition.eType = 0;
        FeGetRoot()->miInGameMenuMode = 1;
        IgLoadMenus();
        ASSERT_NE(FeGetRoot()->mpScreenList, nullptr);
        ASSERT_EQ(FeGetTextScale(), 1.0f) << "the game's 640 x 480 full screen";
    }
    void TearDown() override
    {
        if (m_bToolOpen) {
            IgUnloadMenus();
            FeFontsRelease();
            FeGetRoot()->miInGameMenuMode = 0;
            BrushManagerShutdown();
            TextureStreamShutdown();
            Rt2dClose();
            ZarnMemSysInit(nullptr, 0);
        }
        if (m_bPack)
            hpf_shutdown();
        if (m_psDevice != nullptr)
            m_psDevice->pFuncs = m_psSavedFuncs;
        EngineSceneFixture::TearDown();
    }

    FeScreen* Screen(int iId) { return FeFindScreen(FeGetRoot()->mpScreenList, iId); }
    static void Show(FeScreen* ps, int iWindow)
    {
        FeWindow* psWindow = IgFindWindow(ps, iWindow);
        ASSERT_NE(psWindow, nullptr) << iWindow;
        psWindow->iState = FEWS_SHOWN;
    }
    static void Text(FeScreen* ps, int iWindow, int iId, const char* pszText)
    {
        FeButton* psButton = IgFindScreenButton(ps, iWindow, iId);
        ASSERT_NE(psButton, nullptr) << iWindow << " " << iId;
        FeButtonSetText(psButton, pszText);
    }

    // The screen drawn over the cleared scene (twice: the first frame asks for the pictures),
    // read back and saved as <name>.png.
    std::vector<RwUInt32> Draw(FeScreen* ps, const char* pszName)
    {
        FeGetRoot()->mpCurrentScreen = ps;
        for (int iFrame = 0; iFrame < 2; ++iFrame) {
            RwCameraClear(pCamera, const_cast<RwRGBA*>(&kIgGlScene), rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
            if (RwCameraBeginUpdate(pCamera) != nullptr) {
                FeScreenRender(ps, 1.0f / 30.0f);
                RwCameraEndUpdate(pCamera);
            }
            TextureStreamUpdate();
            BrushManagerUpdate();
        }
        std::vector<RwUInt32> au = ReadBack();
        if (!au.empty())
            IgGlSavePng(std::string(pszName) + ".png", au, kSceneWidth, kSceneHeight);
        return au;
    }

    // Pixels of the rectangle (screen pixels, rows down) that satisfy the test.
    template <typename F>
    static int CountIn(const std::vector<RwUInt32>& au, int x0, int y0, int x1, int y1, F fnTest)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += fnTest(Rgb(au, x, y)) ? 1 : 0;
        return n;
    }
    static int R(RwUInt32 u) { return (int)(u >> 16) & 255; }
    static int G(RwUInt32 u) { return (int)(u >> 8) & 255; }
    static int B(RwUInt32 u) { return (int)u & 255; }
    static bool IsWhite(RwUInt32 u) { return R(u) > 170 && G(u) > 170 && B(u) > 170; }
    static bool IsGold(RwUInt32 u) { return R(u) > 150 && G(u) > 100 && R(u) > B(u) + 80; }
    static bool IsNavy(RwUInt32 u) { return B(u) > R(u) + 10 && B(u) > G(u) && R(u) < 70; }
    static bool IsScene(RwUInt32 u) { return R(u) == 40 && G(u) == 120 && B(u) == 50; }

    static constexpr size_t kPoolBytes = 4u << 20;
    std::unique_ptr<uint8_t[]> m_pPool;
    bool m_bPack = false;
    bool m_bToolOpen = false;
    IDirect3DDevice8* m_psDevice = nullptr;
    const S_D3DDevice8Funcs* m_psSavedFuncs = nullptr;
    S_D3DDevice8Funcs m_sFuncs;
};

TEST_F(OverlayGlTest, TheEndOfOverBoardShowsItsTitleSummaryBadgesAndMenuOverTheScene)
{
    FeScreen* ps = Screen(3);
    ASSERT_NE(ps, nullptr);
    Text(ps, 105, 200, "end of over");
    Text(ps, 105, 1, "australia   v   england");
    Text(ps, 105, 6, "exhibition match");
    Text(ps, 105, 7, "at lord's");
    Text(ps, 105, 8, "aus 132/4 off 20 overs");
    Text(ps, 105, 9, "eng 87/2 off 12 overs");
    Text(ps, 105, 4, "england require 46 runs");
    Text(ps, 105, 5, "required run rate: 5.75");
    const std::vector<RwUInt32> au = Draw(ps, "overlay_end_of_over");
    ASSERT_FALSE(au.empty());
    // Outside the board the scene shows through; the board, the band and the menu panel are
    // navy; the band's title and the summary's first line are gold, the score lines white.
    EXPECT_TRUE(IsScene(Rgb(au, 20, 240)));
    EXPECT_TRUE(IsScene(Rgb(au, 620, 300)));
    EXPECT_TRUE(IsNavy(Rgb(au, 84, 250))) << std::hex << Rgb(au, 84, 250);
    EXPECT_TRUE(IsNavy(Rgb(au, 184, 460))) << std::hex << Rgb(au, 184, 460);
    EXPECT_TRUE(IsNavy(Rgb(au, 130, 30))) << std::hex << Rgb(au, 130, 30);
    EXPECT_GT(CountIn(au, 124, 24, 516, 58, IsGold), 60) << "the title";
    EXPECT_GT(CountIn(au, 90, 70, 560, 96, IsGold), 60) << "who plays whom";
    EXPECT_GT(CountIn(au, 90, 130, 560, 190, IsWhite), 150) << "the score lines";
    EXPECT_GT(CountIn(au, 190, 272, 450, 300, IsWhite), 60) << "the first entry of the menu";
    // The badges beside the band: the home side's at the left, the away side's at the right.
    EXPECT_GT(CountIn(au, 52, 14, 116, 76, [](RwUInt32 u) { return !IsScene(u); }), 1500);
    EXPECT_GT(CountIn(au, 524, 14, 588, 76, [](RwUInt32 u) { return !IsScene(u); }), 1500);
}

TEST_F(OverlayGlTest, ThePanelsOfPlayReadLikeAScoreGraphicOverTheScene)
{
    FeScreen* ps = Screen(1);
    ASSERT_NE(ps, nullptr);
    for (int iWindow : {100, 112, 150, 151, 113, 101, 155, 103, 108, 34, 805, 905, 1005, 105, 102})
        Show(ps, iWindow);
    Text(ps, 100, 1, "aus");
    Text(ps, 100, 0, "132/4");
    Text(ps, 150, 0, "current run");
    Text(ps, 151, 0, "rate: 6.60");
    Text(ps, 105, 2, "rohan tarrant");
    Text(ps, 105, 0, "(rhb)");
    Text(ps, 105, 3, "highest score: 87");
    Text(ps, 105, 4, "average: 41");
    // Fielders spread over the radar, the batsmen on the running strip.
    for (int i = 3; i <= 13; ++i) {
        FeButton* psDot = IgFindScreenButton(ps, 103, i);
        ASSERT_NE(psDot, nullptr);
        FeButtonSetPosition(psDot, (uint16_t)(20 + 8 * i), (uint16_t)(10 + (i * 37) % 70));
    }
    const std::vector<RwUInt32> au = Draw(ps, "overlay_gameplay");
    ASSERT_FALSE(au.empty());
    // The middle of the picture is the match's.
    EXPECT_EQ(CountIn(au, 220, 150, 420, 330, [](RwUInt32 u) { return !IsScene(u); }), 0);
    // The score box at the top left: navy, the code gold, the score white.
    EXPECT_TRUE(IsNavy(Rgb(au, 19, 47))) << std::hex << Rgb(au, 19, 47);
    EXPECT_GT(CountIn(au, 20, 18, 76, 48, IsGold), 30) << "the batting side's code";
    EXPECT_GT(CountIn(au, 90, 18, 194, 48, IsWhite), 60) << "the score";
    // The rotator's two lines under it.
    EXPECT_GT(CountIn(au, 16, 56, 196, 104, IsWhite), 40);
    // The radar at the bottom left: the field's green and the fielders' white dots.
    EXPECT_GT(CountIn(au, 16, 380, 136, 470, [](RwUInt32 u) { return G(u) > R(u) + 30 && G(u) > B(u) + 20 && !IsScene(u); }),
              1500);
    EXPECT_GT(CountIn(au, 16, 380, 136, 470, IsWhite), 60);
    // The bowling gauge at the bottom right, its trough dark and its caption white.
    EXPECT_GT(CountIn(au, 496, 338, 628, 470, [](RwUInt32 u) { return !IsScene(u); }), 12000);
    // The lower third: the batsman's name in white on navy between the gold rules.
    EXPECT_GT(CountIn(au, 166, 364, 440, 394, IsWhite), 100) << "the new batsman's name";
    EXPECT_GT(CountIn(au, 96, 361, 544, 365, IsGold), 800) << "the gold rule above the panel";
    EXPECT_TRUE(IsNavy(Rgb(au, 530, 440))) << std::hex << Rgb(au, 530, 440);
}

TEST_F(OverlayGlTest, TheWormsChartWindowShowsItsBackgroundWithTheAxesAtThePlotEdges)
{
    FeScreen* ps = Screen(16);
    ASSERT_NE(ps, nullptr);
    const std::vector<RwUInt32> au = Draw(ps, "overlay_worm");
    ASSERT_FALSE(au.empty());
    // The chart window is 256 x 256 at (364, 92) of the layout: the plot's corner (58, 53)
    // of the window is the screen's pixel (422, 480 - 145 - 1).
    const int x0 = 364 + 58, yAxis = 480 - (92 + 53) - 1;
    EXPECT_GT(CountIn(au, x0 - 1, yAxis - 100, x0 + 2, yAxis - 20, IsWhite), 70) << "the runs axis";
    EXPECT_GT(CountIn(au, x0 + 20, yAxis - 1, x0 + 150, yAxis + 2, IsWhite), 120) << "the overs axis";
    EXPECT_TRUE(IsNavy(Rgb(au, x0 + 60, yAxis - 60))) << std::hex << Rgb(au, x0 + 60, yAxis - 60);
}

// Every screen of the match's set drawn as the layouts leave it (no handler has filled it):
// each shows something over the scene (the gameplay screen nothing: its panels wait for the
// match), and every picture a screen asked for was read.
TEST_F(OverlayGlTest, EveryScreenOfAMatchDrawsItsBoardsAndLeavesTheSceneAroundThem)
{
    for (int iId : {0, 2, 3, 4, 5, 6, 8, 9, 10, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 32, 33, 34, 35, 36,
                    37, 40, 255, 1}) {
        FeScreen* ps = Screen(iId);
        ASSERT_NE(ps, nullptr) << iId;
        const std::vector<RwUInt32> au = Draw(ps, ("overlay_screen_" + std::to_string(iId)).c_str());
        ASSERT_FALSE(au.empty());
        const int iDrawn = CountIn(au, 0, 0, kSceneWidth, kSceneHeight, [](RwUInt32 u) { return !IsScene(u); });
        if (iId == 1)
            EXPECT_EQ(iDrawn, 0);
        else
            EXPECT_GT(iDrawn, 8000) << "screen " << iId;
        // The corners of the picture stay the scene's on the boards (the replay and the
        // line-ups reach further).
        if (iId != 18 && iId != 35 && iId != 1)
            EXPECT_TRUE(IsScene(Rgb(au, 2, 240))) << "screen " << iId;
    }
}

}  // namespace

// The batting and bowling cards of the chase of a simulated twenty-over match, filled by the
// pages' own handlers: white rows of names and figures down the board, the batsmen still in and the
// bowler of the last over in orange, the lines under the batting card filled.
TEST_F(OverlayGlTest, TheScorecardPagesOfAPlayedMatchReadAsCards)
{
    ASSERT_TRUE(SimLoadDemoDatabase()) << "the generated database is missing or damaged";
    SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, 20, 1, 2026);
    MatchSimulateMatch();
    auto IsOrange = [](RwUInt32 u) { return R(u) > 200 && G(u) > 130 && G(u) < 200 && B(u) < 60; };
    for (int iScreen : {6, 37}) {
        FeScreen* ps = Screen(iScreen);
        ASSERT_NE(ps, nullptr);
        FeGetRoot()->mpCurrentScreen = ps;
        OnIgeScoreCardTransitionIn(ps);
        FeButtonSendMsg(IgFindScreenButton(ps, 402, 405), MsgXPress);
        const std::vector<RwUInt32> au = Draw(ps, iScreen == 6 ? "overlay_scorecard_batting" : "overlay_scorecard_bowling");
        ASSERT_FALSE(au.empty());
        // The card's rows (the list from y 112 to 376 of the layout, rows down from 104).
        EXPECT_GT(CountIn(au, 30, 110, 200, 360, IsWhite), 400) << "the names " << iScreen;
        EXPECT_GT(CountIn(au, 250, 110, 620, 360, IsWhite), 150) << "the figures " << iScreen;
        EXPECT_GT(CountIn(au, 30, 104, 620, 370, IsOrange), 20) << "who is in, who bowled last " << iScreen;
        EXPECT_GT(CountIn(au, 60, 10, 420, 60, IsGold), 40) << "the heading " << iScreen;
    }
    SimRestoreDemoDatabase();
}

// The pause menu over a simulated twenty-over match: the summary's lines read across the
// board above the menu, between the two sides' badges.
TEST_F(OverlayGlTest, ThePauseMenuShowsTheSummaryOfTheMatchAcrossItsBoard)
{
    ASSERT_TRUE(SimLoadDemoDatabase()) << "the generated database is missing or damaged";
    SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, 20, 1, 2026);
    MatchSimulateMatch();
    FeScreen* ps = Screen(0);
    ASSERT_NE(ps, nullptr);
    OnIgePauseMenu(ps);
    FeWindow* psWindow = IgFindWindow(ps, 102);
    const char* pszSituation = FeButtonGetText(IgFindButton(psWindow, 4));
    ASSERT_NE(pszSituation, nullptr);
    EXPECT_NE(pszSituation[0], '\0') << "the chase in a sentence";
    EXPECT_STREQ(FeButtonGetText(IgFindButton(psWindow, 5)), "") << "no rate is asked once the match is over";
    const std::vector<RwUInt32> au = Draw(ps, "overlay_pause_summary");
    ASSERT_FALSE(au.empty());
    // Who plays whom in gold and the score lines in white, between the badges (x 116 to 524).
    EXPECT_GT(CountIn(au, 120, 80, 520, 110, IsGold), 60) << "who plays whom";
    EXPECT_GT(CountIn(au, 120, 150, 520, 205, IsWhite), 150) << "the score lines";
    SimRestoreDemoDatabase();
}

// The team line-up of a demo side on its own layout: the eleven and the reserves in white,
// the marks beside their players, and the first player's profile on the general and the
// batting pages.
TEST_F(OverlayGlTest, TheTeamLineupShowsTheSideAndAPlayersProfile)
{
    ASSERT_TRUE(SimLoadDemoDatabase()) << "the generated database is missing or damaged";
    SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, 20, 1, 2026);
    FeScreen* ps = Screen(35);
    ASSERT_NE(ps, nullptr);
    FeGetRoot()->mpCurrentScreen = ps;
    IgLineupOpen(ps, 1);
    const MATCHTEAM* pSide = &MatchGetRecord()->m_asTeam[0];
    ASSERT_EQ(IgGetLineup()->pSide, pSide);
    EXPECT_STREQ(FeButtonGetText(IgFindScreenButton(ps, 600, 0)), "england");
    for (int k = 0; k < kLineupSize; ++k)
        EXPECT_TRUE(IgButtonTextIsPlayerName(IgFindScreenButton(ps, 102, 10 + k), &pSide->m_asPlaying[k])) << k;
    int16_t sCaptainY = 0, sNameY = -1;
    FeButtonGetY(IgFindScreenButton(ps, 33, 2), &sCaptainY);
    for (int k = 0; k < kLineupSize; ++k)
        if (pSide->m_asPlaying[k].m_usId == pSide->m_sCaptainId)
            FeButtonGetY(IgFindScreenButton(ps, 102, 10 + k), &sNameY);
    EXPECT_EQ(sCaptainY, sNameY) << "the captain's mark";

    IgLineupShowPlayer(&pSide->m_asPlaying[0]);
    std::vector<RwUInt32> au = Draw(ps, "overlay_lineup_general");
    ASSERT_FALSE(au.empty());
    // The names (x 22 to 336 of the layout, rows from y 374 down) and the general page's
    // answers (x 446 to 616).
    EXPECT_GT(CountIn(au, 22, 100, 330, 340, IsWhite), 400) << "the eleven and the reserves";
    EXPECT_GT(CountIn(au, 446, 120, 616, 320, IsWhite), 150) << "the general page";

    IgLineupNextTab(ps);
    IgLineupShowPlayer(&pSide->m_asPlaying[0]);
    EXPECT_STREQ(FeButtonGetText(IgFindScreenButton(ps, 102, 51)), "batting");
    au = Draw(ps, "overlay_lineup_batting");
    ASSERT_FALSE(au.empty());
    EXPECT_GT(CountIn(au, 480, 110, 612, 400, IsGold), 300) << "the rating bars";
    // The other pages, saved to be looked at.
    for (int iPage = 3; iPage <= 8; ++iPage) {
        IgLineupNextTab(ps);
        ASSERT_EQ(IgGetLineup()->iTab, iPage);
        IgLineupShowPlayer(&pSide->m_asPlaying[0]);
        au = Draw(ps, ("overlay_lineup_page" + std::to_string(iPage)).c_str());
        ASSERT_FALSE(au.empty());
        EXPECT_GT(CountIn(au, 356, 20, 620, 110, IsGold), 40) << "the page's title " << iPage;
    }
    SimRestoreDemoDatabase();
}

// The charts of a simulated twenty-over match filled by their screens' own handlers: the
// worm's two curves in red and blue inside the plot, and the spider's spokes from the
// batsman's place.
TEST_F(OverlayGlTest, TheWormAndTheSpiderOfAPlayedMatchDrawTheirLines)
{
    ASSERT_TRUE(SimLoadDemoDatabase()) << "the generated database is missing or damaged";
    SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, 20, 1, 2026);
    MatchSimulateMatch();
    auto IsRed = [](RwUInt32 u) { return R(u) > 180 && G(u) < 90 && B(u) < 90; };
    auto IsBlue = [](RwUInt32 u) { return B(u) > 180 && R(u) < 90 && G(u) < 120; };
    FeScreen* psWorm = Screen(16);
    ASSERT_NE(psWorm, nullptr);
    FeGetRoot()->mpCurrentScreen = psWorm;
    OnIgeFillGraph(psWorm);
    std::vector<RwUInt32> au = Draw(psWorm, "overlay_worm_match");
    ASSERT_FALSE(au.empty());
    // The plot: x 58..218, y 53..213 of the chart window at (364, 92).
    const int x0 = 364 + 58, x1 = 364 + 218, y0 = 480 - (92 + 213), y1 = 480 - (92 + 53);
    EXPECT_GT(CountIn(au, x0, y0, x1, y1, IsRed), 60) << "the home side's curve";
    EXPECT_GT(CountIn(au, x0, y0, x1, y1, IsBlue), 60) << "the away side's curve";

    FeScreen* psSpider = Screen(14);
    ASSERT_NE(psSpider, nullptr);
    FeGetRoot()->mpCurrentScreen = psSpider;
    OnIgeFillSpiderGraph(psSpider);
    au = Draw(psSpider, "overlay_spider_match");
    ASSERT_FALSE(au.empty());
    EXPECT_GT(CountIn(au, 364, 480 - 92 - 256, 364 + 256, 480 - 92, IsWhite), 30) << "the opener's spokes";
    SimRestoreDemoDatabase();
}

// The charts and choices the statistics and pause menus open, over a simulated twenty-over
// match: the manhattan's bars, the partnerships' bars and names, the camera choices and the
// field editor's list with its fielders on the map.
TEST_F(OverlayGlTest, TheManhattanPartnershipsCamerasAndFieldEditorDrawTheirContents)
{
    ASSERT_TRUE(SimLoadDemoDatabase()) << "the generated database is missing or damaged";
    SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, 20, 1, 2026);
    MatchSimulateMatch();
    const struct {
        int iScreen;
        int (*pfnFill)(void*);
        const char* pszName;
    } kasScreens[] = {{23, OnIgeManhattanTransIn, "overlay_manhattan_match"},
                      {20, OnIgeFillPartnership, "overlay_partnerships_match"},
                      {34, OnCameraTransIn, "overlay_cameras"},
                      {22, OnIgeFillFieldEditor, "overlay_field_editor"}};
    for (const auto& s : kasScreens) {
        FeScreen* ps = Screen(s.iScreen);
        ASSERT_NE(ps, nullptr) << s.iScreen;
        FeGetRoot()->mpCurrentScreen = ps;
        s.pfnFill(ps);
        const std::vector<RwUInt32> au = Draw(ps, s.pszName);
        ASSERT_FALSE(au.empty()) << s.iScreen;
    }
    FeScreen* ps = Screen(22);
    FeButton* psRow = IgFindScreenButton(ps, 102, 10);
    FeButtonSetText(psRow, "custom1");
    IgFieldEditorShowSetup(psRow);
    Draw(ps, "overlay_field_editor_custom");
    SimRestoreDemoDatabase();
}
