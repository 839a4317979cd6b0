// The front end's screens drawn for real: the program started by the front-end driver on the
// OpenGL device (SDL's offscreen driver), run until its front end has loaded, then each
// screen made current and drawn by the front end's own render pass (gameRender), the back
// buffer read back and saved as a picture in the test's folder for a person to look at.
//
// A caption is found by drawing its screen twice, with the caption and with its text made
// clear: the pixels that differ are its ink (the background movie is held still and no
// animation advances between the two). Its ink must be there, and inside its panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/tournament/tournament.h"
#include "tests/match_watch/frames.h"
#include "tests/support/fedrive/fedrive.h"
#include "tests/support/skip.h"

namespace {

constexpr int kLayoutHeight = 480;

// A rectangle of the layout (x, y up from the bottom, width, height).
struct S_LayoutRect {
    float fX, fY, fW, fH;
};

// Where a control's ink fell: its pixel count and the rows and columns it spans, top-down.
struct S_Ink {
    int iCount = 0;
    int iLeft = 100000, iRight = -1, iTop = 100000, iBottom = -1;
};

class FrontEndScreensGlTest : public ::testing::Test {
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
        // The loaded front end, before its first tick (which would start the match).
        for (int i = 0; s_bStarted && i < 3000 && GameStateGet() != GS_FRONT_END; ++i)
            FeDriveFrame();
    }
    static void TearDownTestSuite() { FeDriveStop(); }
    void SetUp() override
    {
        if (!s_bDriver)
            TV_SKIP_WITHOUT("an OpenGL driver");
        ASSERT_TRUE(s_bStarted) << s_sWhy;
        ASSERT_EQ(GameStateGet(), GS_FRONT_END);
        // Nothing moves between two drawings: no movie frame, no animation time.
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

    static watch_frames::S_Frame Render(void)
    {
        gameRender();
        return watch_frames::ReadBackBuffer();
    }
    // The screen made current, drawn, and saved as <name>.png.
    static watch_frames::S_Frame Show(int iScreen, const std::string& sName)
    {
        SetCurrentScreen(iScreen);
        watch_frames::S_Frame s = Render();
        watch_frames::SavePng(s, s_sFolder + "/" + sName + ".png");
        return s;
    }
    // The ink of a text control of the current screen: drawn with and without its text.
    static S_Ink CaptionInk(FeButton* psCaption)
    {
        S_Ink s;
        if (psCaption == nullptr)
            return s;
        const watch_frames::S_Frame sWith = Render();
        const uint8_t ucAlpha = psCaption->sText.sTextColour.alpha;
        psCaption->sText.sTextColour.alpha = 0;
        const watch_frames::S_Frame sWithout = Render();
        psCaption->sText.sTextColour.alpha = ucAlpha;
        return Difference(sWith, sWithout);
    }
    // The ink of the current screen's first list: drawn shown and hidden.
    static S_Ink ListInk(FeListControl* psList)
    {
        S_Ink s;
        if (psList == nullptr)
            return s;
        const watch_frames::S_Frame sWith = Render();
        psList->iVisible = 0;
        const watch_frames::S_Frame sWithout = Render();
        psList->iVisible = 1;
        return Difference(sWith, sWithout);
    }
    static S_Ink Difference(const watch_frames::S_Frame& a, const watch_frames::S_Frame& b)
    {
        S_Ink s;
        if (a.auPixels.empty() || a.auPixels.size() != b.auPixels.size())
            return s;
        for (int y = 0; y < (int)a.uHeight; ++y)
            for (int x = 0; x < (int)a.uWidth; ++x) {
                if (a.At(x, y) == b.At(x, y))
                    continue;
                ++s.iCount;
                s.iLeft = std::min(s.iLeft, x), s.iRight = std::max(s.iRight, x);
                s.iTop = std::min(s.iTop, y), s.iBottom = std::max(s.iBottom, y);
            }
        return s;
    }
    // The ink lies inside the layout rectangle (the frame is 640 x 480, as the layout).
    static bool Inside(const S_Ink& s, const S_LayoutRect& r)
    {
        const int iTop = kLayoutHeight - (int)(r.fY + r.fH), iBottom = kLayoutHeight - (int)r.fY;
        return s.iCount > 0 && s.iLeft >= (int)r.fX && s.iRight <= (int)(r.fX + r.fW) && s.iTop >= iTop &&
               s.iBottom <= iBottom;
    }
    static std::string Describe(const S_Ink& s)
    {
        return std::to_string(s.iCount) + " pixels, columns " + std::to_string(s.iLeft) + " to " +
               std::to_string(s.iRight) + ", rows " + std::to_string(s.iTop) + " to " + std::to_string(s.iBottom);
    }
    static S_LayoutRect WindowRect(int iScreen, int iWindow)
    {
        FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, iScreen);
        FeWindow* ps = psScreen != nullptr ? FeFindWindow(psScreen->pWindows, iWindow) : nullptr;
        if (ps == nullptr)
            return {0, 0, 0, 0};
        return {ps->fX, ps->fY, ps->fWidth, ps->fHeight};
    }
    static FeButton* Control(int iScreen, int iWindow, int iId)
    {
        FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, iScreen);
        FeWindow* psWindow = psScreen != nullptr ? FeFindWindow(psScreen->pWindows, iWindow) : nullptr;
        return psWindow != nullptr ? ListFindButton(psWindow->pButtons, iId) : nullptr;
    }

    static bool s_bDriver;
    static bool s_bStarted;
    static std::string s_sWhy;
    static std::string s_sFolder;
    S_MpegTexture* m_psMovie = nullptr;
    float m_fFrameTime = 0.0f;
};
bool FrontEndScreensGlTest::s_bDriver = false;
bool FrontEndScreensGlTest::s_bStarted = false;
std::string FrontEndScreensGlTest::s_sWhy;
std::string FrontEndScreensGlTest::s_sFolder;

TEST_F(FrontEndScreensGlTest, CaptionsAreDrawnInsideTheirPanels)
{
    // The main menu: every row's caption (enabled or greyed) inside the panel behind it, the
    // long ones too, and the frame's footers whole above the bottom edge.
    Show(0, "main_menu");
    for (int iId : {1, 2, 14, 7, 5, 15, 4, 8, 11, 12}) {
        SCOPED_TRACE("main menu row " + std::to_string(iId));
        const S_Ink s = CaptionInk(Control(0, 0, iId));
        EXPECT_GT(s.iCount, 60) << Describe(s);
        EXPECT_TRUE(Inside(s, WindowRect(0, iId))) << Describe(s);
    }
    for (int iId : {2, 4}) {
        SCOPED_TRACE("footer " + std::to_string(iId));
        const S_Ink s = CaptionInk(Control(256, 0, iId));
        EXPECT_GT(s.iCount, 30) << Describe(s);
        EXPECT_TRUE(Inside(s, {0, 1, 640, 37})) << Describe(s);
    }
    // The footers' glyphs are drawn beside their captions.
    for (int iId : {3, 5}) {
        FeButton* psGlyph = Control(256, 0, iId);
        ASSERT_NE(psGlyph, nullptr);
        EXPECT_EQ(psGlyph->sText.sBackColour.alpha, 255) << iId;
        EXPECT_TRUE(FeButtonIsVisible(psGlyph)) << iId;
    }

    // Press start: "continue" on its panel over the title picture.
    Show(136, "press_start");
    {
        const S_Ink s = CaptionInk(Control(136, 0, 110));
        EXPECT_GT(s.iCount, 60) << Describe(s);
        EXPECT_TRUE(Inside(s, WindowRect(136, 110))) << Describe(s);
    }

    // The boot screen, with a message of the start-up checks on its caption line.
    FeLoadRequest sRequest;
    FeSetLoadRequest(&sRequest, "boot_screen", 139, 0);
    ASSERT_EQ(FeLoadScreenSet(&sRequest), 1);
    FeButton* psLine = Control(139, 0, 1);
    ASSERT_NE(psLine, nullptr);
    FeButtonSetText(psLine, "looking for your profiles");
    Show(139, "boot");
    const S_Ink s = CaptionInk(psLine);
    EXPECT_GT(s.iCount, 100) << Describe(s);
    EXPECT_TRUE(Inside(s, {psLine->sText.fX, psLine->sText.fY, psLine->sText.fWidth, psLine->sText.fHeight}))
        << Describe(s);
}

TEST_F(FrontEndScreensGlTest, RecordScreensShowTheCompetitionsRecords)
{
    // A test series of England (human) against Australia, with ten batsmen of the generated
    // database in the most-runs table of the test set.
    FeRoot* psRoot = FeGetRoot();
    CRICKETTOURNAMENT& r = psRoot->msTournament;
    memset(&r, 0, sizeof(r));
    r.eType = TT_TEST_SERIES;
    r.TestSeries.TeamA = 7, r.TestSeries.HumanA = 1, r.TestSeries.TeamB = 0;
    InitTournamentQueues(&r, 0);
    std::vector<const CRICKETPLAYER*> apsPlayers;
    const CRICKETPLAYER* asTable = PlayerDbReadTable();
    for (int i = 0; i < kPlayerDbCount && apsPlayers.size() < 10; ++i)
        if (asTable[i].m_usId != 0)
            apsPlayers.push_back(&asTable[i]);
    ASSERT_EQ(apsPlayers.size(), 10u);
    S_CricketUserRecord* asRuns = r.RecordSets[TOURNAMENT_SET_TEST].asTables[0].asEntries;
    for (int i = 0; i < 10; ++i) {
        asRuns[i].m_usPlayerId = apsPlayers[(size_t)i]->m_usId;
        asRuns[i].m_usValue = (uint16_t)(180 + 20 * i);
        asRuns[i].m_usTeam = 7, asRuns[i].m_usOpponent = 0, asRuns[i].m_usVenue = 2;
    }
    // The first two wickets' best stands, and England's own best opening stand.
    S_PartnershipRecord* asStands = r.RecordSets[TOURNAMENT_SET_TEST].sPartnerships.asEntries;
    for (int i = 0; i < 2; ++i) {
        asStands[i].m_usTotal = (uint16_t)(143 - 50 * i);
        asStands[i].m_usBatsman1 = apsPlayers[(size_t)i]->m_usId, asStands[i].m_usBatsman2 = apsPlayers[2]->m_usId;
        asStands[i].m_usHomeTeam = 7, asStands[i].m_usAwayTeam = 0, asStands[i].m_usStadium = 2;
    }
    TeamListGetStatistics(TeamListGetById(7), kTeamStatsTest)->m_asPartnership[0] = asStands[0];
    S_CricketUserRecord& rBest = r.RecordSets[TOURNAMENT_SET_TEST].asTables[12].asEntries[0];
    rBest = asRuns[9];
    rBest.m_usValue = 7, rBest.m_usValue2 = 45;

    // The statistics screen stores the test class on the way to the players' records.
    Show(59, "statistics");
    Show(69, "player_records");
    EXPECT_EQ(psRoot->miStatsMatchType, 3);

    const watch_frames::S_Frame sBatting = Show(60, "batting_records");
    FeScreen* psScreen = psRoot->mpCurrentScreen;
    ASSERT_NE(psScreen, nullptr);
    ASSERT_NE(psScreen->pListControls, nullptr);
    EXPECT_EQ(psScreen->pListControls->uLineCount, 10u);
    EXPECT_STREQ(FeButtonGetText(Control(60, 0, 53)), "360 runs");
    EXPECT_EQ(FeListControlGetVisibleLineCount(psScreen->pListControls), 10u) << "the ten rows are seen";
    {
        const S_Ink s = ListInk(psScreen->pListControls);
        EXPECT_GT(s.iCount, 1500) << Describe(s);
        EXPECT_TRUE(Inside(s, WindowRect(60, 31))) << Describe(s);
        EXPECT_GT(s.iBottom, 360) << "down to the tenth row: " << Describe(s);
        const S_Ink sLeader = CaptionInk(Control(60, 0, 53));
        EXPECT_GT(sLeader.iCount, 60) << Describe(sLeader);
        EXPECT_TRUE(Inside(sLeader, WindowRect(60, 32))) << Describe(sLeader);
    }

    Show(61, "bowling_records");
    FeButton* psCategory = Control(61, 0, 57);
    ASSERT_NE(psCategory, nullptr);
    for (int i = 0; i < 3; ++i)
        FeButtonSendMsg(psCategory, MsgR1Press);
    EXPECT_STREQ(FeButtonGetText(psCategory), "best bowling figures");
    EXPECT_STREQ(FeButtonGetText(Control(61, 0, 53)), "7/45");
    EXPECT_STREQ(FeButtonGetText(Control(61, 0, 55)), "at brisbane");
    watch_frames::SavePng(Render(), s_sFolder + "/bowling_records_best_figures.png");
    {
        const S_Ink s = CaptionInk(Control(61, 0, 55));
        EXPECT_GT(s.iCount, 40) << Describe(s);
        EXPECT_TRUE(Inside(s, WindowRect(61, 32))) << Describe(s);
    }

    Show(71, "fielding_records");
    Show(78, "partnerships");
    EXPECT_STREQ(FeButtonGetText(Control(78, 0, 12)), "143");
    Show(70, "team_records");
    Show(85, "team_statistics");
    EXPECT_STREQ(FeButtonGetText(Control(85, 0, 2)), "england");
    Show(72, "team_overall_statistics");
    ASSERT_NE(psRoot->mpCurrentScreen->pListControls, nullptr);
    EXPECT_EQ(psRoot->mpCurrentScreen->pListControls->uLineCount, 28u);
    Show(68, "team_partnerships");
}

TEST_F(FrontEndScreensGlTest, ScorecardRowsStandInTheCardsPanel)
{
    // A finished one-day match of Australia against England: eleven batsmen on the first card.
    CRICKETMATCH* m = MatchGetRecord();
    CRICKETMATCH sSaved;
    memcpy(&sSaved, m, sizeof(sSaved));
    m->m_asTeam[0].m_iTeamId = 0, m->m_asTeam[1].m_iTeamId = 7;
    m->m_iFirstBattingTeam = m->m_iStartBattingTeam = 0;
    m->m_ucInningsCount = 2;
    m->m_ucFinished = 1;
    m->m_asRuns[0] = 250, m->m_asRuns[1] = 251, m->m_asRuns[2] = m->m_asRuns[3] = -1;
    m->m_asWickets[0] = 6, m->m_asWickets[1] = 4;
    strcpy(m->m_asBatting[0][0].m_szName, "Opener");
    for (int i = 1; i < 11; ++i)
        snprintf(m->m_asBatting[0][i].m_szName, sizeof(m->m_asBatting[0][i].m_szName), "Batsman %d", i + 1);
    PlayerFieldSet(&m->m_asBatting[0][0], matchfield::kStatus, OUT_BOWLED);
    Show(100, "scorecard");
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    ASSERT_NE(psScreen, nullptr);
    ASSERT_NE(psScreen->pListControls, nullptr);
    EXPECT_EQ(psScreen->pListControls->uLineCount, 11u);
    EXPECT_GE(FeListControlGetVisibleLineCount(psScreen->pListControls), 11u);
    const S_Ink s = ListInk(psScreen->pListControls);
    EXPECT_GT(s.iCount, 100) << Describe(s);
    EXPECT_TRUE(Inside(s, WindowRect(100, 31))) << Describe(s);
    memcpy(m, &sSaved, sizeof(sSaved));
}

TEST_F(FrontEndScreensGlTest, StandingsAndFixturesStandInTheirPanels)
{
    // A county championship part-way through: nine counties a division with figures, and
    // both divisions' fixtures, the first ten of each played.
    const int aiCounties[18] = {14, 18, 17, 41, 38, 6, 29, 5, 26, 34, 42, 8, 11, 12, 33, 10, 24, 16};
    FeRoot* psRoot = FeGetRoot();
    CRICKETTOURNAMENT& r = psRoot->msTournament;
    memset(&r, 0, sizeof(r));
    r.eType = TT_COUNTY_CHAMPIONSHIP;
    for (int d = 0; d < kCountyDivisions; ++d)
        for (int i = 0; i < kCountyDivisionTeams; ++i) {
            GENERICSTANDING& s = r.CountyChampionship.Standings[d][i];
            s.Team = (uint32_t)aiCounties[9 * d + i];
            s.Played = 10, s.Won = (uint8_t)(8 - i / 2), s.Lost = (uint8_t)(i / 2), s.Drawn = 2;
            s.BattingBonus = (uint16_t)(31 - i), s.BowlingBonus = (uint16_t)(28 - i);
            s.Points = (uint16_t)(171 - 11 * i);
            s.RunsFor = (uint32_t)(3400 - 60 * i), s.OversFor = 1050, s.RunsAgainst = 3100, s.OversAgainst = 1010;
        }
    for (int d = 0; d < kCountyDivisions; ++d)
        for (int i = 0; i < kCountyDivisionFixtures; ++i) {
            GENERICMATCH& f = r.CountyChampionship.Fixtures[d][i];
            const int iHome = i % 9, iAway = (i + 1 + i / 9 % 8) % 9;
            GenericMatchInit(i % 9 + 20, 1 + i % 28, &f, aiCounties[9 * d + iAway], aiCounties[9 * d + iHome],
                             3 + i / 28);
            if (i < 10) {
                f.Info |= GENERICMATCH_INFO_PLAYED;
                f.Winner = f.TeamB;
            }
        }

    Show(39, "standings");
    FeScreen* psScreen = psRoot->mpCurrentScreen;
    ASSERT_NE(psScreen, nullptr);
    ASSERT_NE(psScreen->pListControls, nullptr);
    EXPECT_EQ(psScreen->pListControls->uLineCount, 9u);
    EXPECT_GE(FeListControlGetVisibleLineCount(psScreen->pListControls), 9u);
    {
        const S_Ink s = ListInk(psScreen->pListControls);
        EXPECT_GT(s.iCount, 1500) << Describe(s);
        EXPECT_TRUE(Inside(s, WindowRect(39, 31))) << Describe(s);
        const S_Ink sCaption = CaptionInk(Control(39, 2, 9));
        EXPECT_GT(sCaption.iCount, 100) << Describe(sCaption);
        EXPECT_TRUE(Inside(sCaption, WindowRect(39, 30))) << Describe(sCaption);
    }
    FeButtonSendMsg(Control(39, 2, 31), MsgR1Press);
    watch_frames::SavePng(Render(), s_sFolder + "/standings_division_2.png");

    Show(99, "fixtures");
    psScreen = psRoot->mpCurrentScreen;
    ASSERT_NE(psScreen->pListControls, nullptr);
    EXPECT_EQ(psScreen->pListControls->uLineCount, 147u);
    const S_Ink s = ListInk(psScreen->pListControls);
    EXPECT_GT(s.iCount, 1500) << Describe(s);
    EXPECT_TRUE(Inside(s, WindowRect(99, 31))) << Describe(s);
    memset(&r, 0, sizeof(r));
}

TEST_F(FrontEndScreensGlTest, HallOfFameTextsStandInTheirPanels)
{
    // The menu's six entries on their panels.
    Show(280, "hall_of_fame");
    for (int iId = 1; iId <= 6; ++iId) {
        SCOPED_TRACE("hall of fame entry " + std::to_string(iId));
        const S_Ink s = CaptionInk(Control(280, 0, iId));
        EXPECT_GT(s.iCount, 30) << Describe(s);
        EXPECT_TRUE(Inside(s, WindowRect(280, iId))) << Describe(s);
    }
    // A page: each row's caption (filled as the page comes in) in its row's panel.
    Show(292, "hof_team_records");
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE("team records row " + std::to_string(r));
        const S_Ink s = CaptionInk(Control(292, 0, 10 + 10 * r));
        EXPECT_GT(s.iCount, 30) << Describe(s);
        EXPECT_TRUE(Inside(s, WindowRect(292, 91 + r))) << Describe(s);
    }
    // The challenges: the three difficulties' heads and the feats' list in the panel.
    Show(311, "hof_challenges");
    for (int iId : {60, 70, 71, 72}) {
        SCOPED_TRACE("challenges head " + std::to_string(iId));
        const S_Ink s = CaptionInk(Control(311, 0, iId));
        EXPECT_GT(s.iCount, 30) << Describe(s);
        EXPECT_TRUE(Inside(s, WindowRect(311, 31))) << Describe(s);
    }
    FeScreen* psChallenges = FeFindScreen(FeGetRoot()->mpScreenList, 311);
    ASSERT_NE(psChallenges, nullptr);
    const S_Ink s = ListInk(psChallenges->pListControls);
    EXPECT_GT(s.iCount, 300) << Describe(s);
    EXPECT_TRUE(Inside(s, WindowRect(311, 31))) << Describe(s);
}

}  // namespace

TEST_F(FrontEndScreensGlTest, SaveAndProfileSlotsStandInTheirPanels)
{
    // The save screen: each of the eight slots' texts on the panel behind it.
    Show(140, "save_game");
    for (int iId : {4, 5, 6, 15, 16, 17, 18, 19}) {
        SCOPED_TRACE("save slot " + std::to_string(iId));
        const S_Ink s = CaptionInk(Control(140, 0, iId));
        EXPECT_GT(s.iCount, 30) << Describe(s);
        EXPECT_TRUE(Inside(s, WindowRect(140, iId))) << Describe(s);
    }
    // The profile screens: the four slots and "play without a profile" on their panels.
    for (int iScreen : {193, 75}) {
        Show(iScreen, iScreen == 193 ? "user_profiles" : "choose_profile");
        for (int iId : {5, 6, 7, 8, 4}) {
            SCOPED_TRACE("profile screen " + std::to_string(iScreen) + " slot " + std::to_string(iId));
            const S_Ink s = CaptionInk(Control(iScreen, 0, iId));
            EXPECT_GT(s.iCount, 30) << Describe(s);
            EXPECT_TRUE(Inside(s, WindowRect(iScreen, iId))) << Describe(s);
        }
    }
    // The name screen's keys inside the keyboard's panel.
    Show(76, "profile_name");
    for (int iId : {100, 137, 138, 139, 140}) {
        SCOPED_TRACE("key " + std::to_string(iId));
        const S_Ink s = CaptionInk(Control(76, 0, iId));
        EXPECT_GT(s.iCount, 10) << Describe(s);
        EXPECT_TRUE(Inside(s, WindowRect(76, 30))) << Describe(s);
    }
}
