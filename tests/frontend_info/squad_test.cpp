// The squad screen's list, star bars, colours and logo, and the change line-up screen's
// swaps and pages, on screens made in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/info/info.h"
#include "lib/match/database/database.h"
#include "lib/match/setup/setup.h"
#include "lib/tournament/tournament.h"
#include "tests/frontend_info/info_fixture.h"

namespace {

using namespace playerfield;

// Drives the squad and change line-up handlers directly on screens built in memory and checks the
// list cells, colours, stars and window states they leave behind. Each fixture first runs the
// shared set-up, then builds a screen, makes it current and writes a squad into the team's own
// record, because the handlers find their screen, team and competition through shared state as
// well as through their arguments. The line-up tests also depend on the match set-up's selected
// team and on a global pick that outlives a single press, so both are reset around each test.
// Colours are compared channel by channel, alpha included.
bool SameColour(const RwRGBA& a, const RwRGBA& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

constexpr int kTeam = 1;

// Holds a squad of six chosen places in which each row checks a different rule: two roles on one
// player, the keeper role alone, an injury, an empty place, an id without a player and a fit
// batsman with figures. Several tests count four lines, so a change to the squad changes their
// expected numbers too.
class SquadScreenTest : public InfoScreenFixture {
protected:
    void SetUp() override
    {
        InfoScreenFixture::SetUp();
        // A fatal assertion in the base set-up returns from that function alone; without this
        // check the code below would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        m_psScreen = NewScreen(kSquadScreen);
        FeWindow* psWindow = NewWindow(m_psScreen, 0);
        // The toggle carries captions, not ids. The short name is lower-cased here so that it
        // equals the caption that the tests later read back, while "nowhere" is a choice that
        // matches no team.
        m_sTeam = FeLowerText(TeamGetById(kTeam)->m_pszShortName);
        m_psToggle = NewToggle(psWindow, 1, (m_sTeam + "|nowhere").c_str());
        FeToggleButtonSelect(m_psToggle, m_sTeam.c_str());
        m_psLogo = NewText(psWindow, 101, "");
        m_psList = ScreenList(m_psScreen, 12);
        // SquadFillList takes no arguments, so the screen and the competition type have to be in
        // the shared root before it is called. The test series set on the next line is what makes
        // the bars use test figures.
        FeGetRoot()->mpCurrentScreen = m_psScreen;
        FeGetRoot()->msTournament.eType = TT_TEST_SERIES;

        CRICKETTEAMLIST* psList = TeamListGetById(kTeam);
        // Places 1 to 6: a captain who keeps wicket, a keeper, an injured bowler, an
        // empty place 4, an unknown id, a fit batsman.
        const int aiIds[6] = {201, 202, 203, 0, 999, 206};
        // Index i is squad place i + 1, so id 206 at index 5 is shown as place 6. The other places
        // are expected to give no line.
        for (int i = 0; i < 6; ++i)
            psList->m_ausSquad[i] = (uint16_t)aiIds[i];
        // The captain is also given the wicket-keeper field below, which puts two colour rules in
        // conflict on one row.
        psList->m_usCaptainId = 201;
        PlayerFieldSet(NewPlayer(201, "Captain Keeper"), kFieldPos1, kFieldWicketKeeper);
        PlayerFieldSet(NewPlayer(202, "Keeper"), kFieldPos1, kFieldWicketKeeper);
        // A nonzero injury is enough for the 'D' glyph and the grey name; the fit players keep
        // zero.
        NewPlayer(203, "Hurt")->m_uInjury = 0x0301;
        CRICKETPLAYER* ps = NewPlayer(206, "Opener");
        PlayerFieldSet(ps, kAverageTest, 40);
        PlayerFieldSet(ps, kTotInnings, 30);
        PlayerFieldSet(ps, kBattingSkill, 50);
    }
    // Column comes first and line second. The cell is returned as const, which is why the hover
    // calls further down cast it before handing it to a handler.
    const FeButton* Cell(int iColumn, int iLine) { return FeListControlGetCell(m_psList, iColumn, iLine); }
    RwRGBA NameColour(int iLine) { return Cell(1, iLine)->sText.sTextColour; }

    FeScreen* m_psScreen = nullptr;
    FeButton* m_psToggle = nullptr;
    FeButton* m_psLogo = nullptr;
    FeListControl* m_psList = nullptr;
    std::string m_sTeam;
};

TEST_F(SquadScreenTest, ListsTheSquadWithPlacesStarsAndRoleColours)
{
    SquadFillList();
    ASSERT_EQ(m_psList->uLineCount, 4u) << "the empty place and the unknown id give no line";
    const int aiPlaces[4] = {1, 2, 3, 6};
    const int aiIds[4] = {201, 202, 203, 206};
    for (int n = 0; n < 4; ++n) {
        const std::vector<std::string> as = Row(m_psList, n);
        ASSERT_EQ(as.size(), 12u);
        EXPECT_EQ(as[2], std::to_string(aiPlaces[n]));
        EXPECT_EQ(as[3], "ar");
        // The line value is the player's id, which lets other code get from a selected line back
        // to the player whatever the order of the rows.
        EXPECT_EQ(FeListControlGetLineValue(m_psList, 0, n), aiIds[n]);
        // Column 6 is the batting bar and column 7 the bowling bar, both on a scale up to five
        // stars.
        for (int iColumn : {6, 7}) {
            const FeButton* psBar = Cell(iColumn, n);
            ASSERT_EQ(psBar->eType, (uint32_t)FEBT_SLIDER);
            EXPECT_EQ(psBar->sSlider.sMax, 5);
            EXPECT_STREQ(psBar->sSlider.pszTexture, "gradent4");
            EXPECT_EQ(psBar->sSlider.fThickness, 40.0f) << "the cell's width is the bar's height";
            EXPECT_EQ(psBar->sSlider.fLength, 20.0f);
        }
    }
    // The name is lower-cased and followed by two spaces; both are part of the expected cell text.
    EXPECT_EQ(Row(m_psList, 0)[1], "captain keeper  ");
    EXPECT_EQ(Row(m_psList, 0)[4], "c");
    EXPECT_EQ(Row(m_psList, 0)[5], "wk");
    // A player who is not captain gets a single space in this column, not an empty string.
    EXPECT_EQ(Row(m_psList, 1)[4], " ");
    EXPECT_EQ(Row(m_psList, 2)[8], "D");
    EXPECT_EQ(Row(m_psList, 3)[8], "E");
    EXPECT_EQ(Row(m_psList, 3)[9], std::to_string(PlayerRatingToPercent(50)));

    // The captain's colour wins over the keeper's, and his bowling bar stays.
    EXPECT_TRUE(SameColour(NameColour(0), RwRGBA{20, 182, 217, 255}));
    EXPECT_TRUE(FeButtonIsVisible(Cell(7, 0)));
    EXPECT_TRUE(SameColour(NameColour(1), RwRGBA{76, 222, 145, 255}));
    EXPECT_FALSE(FeButtonIsVisible(Cell(7, 1))) << "a keeper shows no bowling bar";
    EXPECT_TRUE(SameColour(NameColour(2), RwRGBA{128, 128, 128, 255}));
    // Kept for the hover check at the end, which compares the batsman's colour after a refill and
    // a pointer pass with this first reading.
    const RwRGBA sPlain = NameColour(3);
    EXPECT_FALSE(SameColour(sPlain, RwRGBA{128, 128, 128, 255}));
    // Bars: the keeper 0 bowling, the batsman with a test average 5 batting.
    EXPECT_EQ(Cell(7, 1)->sSlider.sValue, 0);
    EXPECT_EQ(Cell(6, 3)->sSlider.sValue, 5);
    EXPECT_EQ(Cell(6, 3)->sSlider.psFill->sColour.red, 255);
    EXPECT_EQ(Cell(7, 3)->sSlider.psFill->sColour.red, 214);

    // A national league shows one-day figures: no one-day average, three stars.
    FeGetRoot()->msTournament.eType = TT_NATIONAL_LEAGUE;
    SquadFillList();
    EXPECT_EQ(Cell(6, 3)->sSlider.sValue, 3);

    // Hover keeps the captain's colour on and off; a fit player leaving keeps the plain one.
    FeListControlSetCursor(m_psList, 0, 0);
    IAmACaptainMouseOver(const_cast<FeButton*>(Cell(1, 0)));
    EXPECT_TRUE(SameColour(NameColour(0), RwRGBA{20, 182, 217, 255}));
    IAmACaptainMouseOff(const_cast<FeButton*>(Cell(1, 0)));
    EXPECT_TRUE(SameColour(NameColour(0), RwRGBA{20, 182, 217, 255}));
    FeListControlSetCursor(m_psList, 0, 3);
    IAmACaptainMouseOver(const_cast<FeButton*>(Cell(1, 3)));
    IAmACaptainMouseOff(const_cast<FeButton*>(Cell(1, 3)));
    EXPECT_TRUE(SameColour(NameColour(3), sPlain));
}

TEST_F(SquadScreenTest, AToggleNamingNoTeamHidesTheLogoAndKeepsTheList)
{
    // With two choices that wrap round, L1 moves from our team to "nowhere" and R1 returns to it.
    // Either way a handler has run by the time our team is selected, so the logo and the four
    // lines come from the handler; this test never fills the list itself.
    OnSquadTeamL1(m_psToggle);  // back to our team, whichever way round
    if (Text(m_psToggle) != m_sTeam)
        OnSquadTeamR1(m_psToggle);
    ASSERT_EQ(Text(m_psToggle), m_sTeam);
    EXPECT_EQ(m_psLogo->sText.sBackColour.alpha, 255);
    EXPECT_STREQ(m_psLogo->sText.pszTexture, TeamGetById(kTeam)->m_pszLogo);
    EXPECT_EQ(m_psList->uLineCount, 4u);

    OnSquadTeamR1(m_psToggle);
    EXPECT_EQ(Text(m_psToggle), "nowhere");
    // The logo is hidden through a zero alpha in its back colour. The list is expected to keep the
    // four lines of the last team that was found.
    EXPECT_EQ(m_psLogo->sText.sBackColour.alpha, 0);
    EXPECT_EQ(m_psList->uLineCount, 4u);
}

TEST_F(SquadScreenTest, EnteringShowsTheFirstHumanSideOfTheCompetition)
{
    CRICKETTOURNAMENT* psTournament = &FeGetRoot()->msTournament;
    // Initialising comes first because the two sides and the human mark are then written over what
    // it set up.
    InitTournament(TT_TEST_SERIES, TM_CUSTOM, psTournament, TEAM_ENGLAND, -1);
    // The human side is the second of the series.
    psTournament->TestSeries.TeamA = TEAM_AUSTRALIA;
    psTournament->TestSeries.TeamB = TEAM_ENGLAND;
    const int iHuman = TEAM_ENGLAND;
    TournamentSetHuman(psTournament, iHuman);
    OnSquadTransitionIn(m_psScreen);
    EXPECT_EQ(Text(m_psToggle), FeLowerText(TeamGetById(iHuman)->m_pszShortName));
    EXPECT_STREQ(m_psLogo->sText.pszTexture, TeamGetById(iHuman)->m_pszLogo);
    EXPECT_EQ(m_psLogo->sText.sBackColour.alpha, 255);
    // Without a screen the list is left alone.
    FeListControlAddLine(m_psList, "kept", &m_sFont, &m_sFont, &m_sFont, 1);
    OnSquadTransitionIn(nullptr);
    EXPECT_EQ(m_psList->uLineCount, 1u);
}

// Uses no fixture, so the competition type in the shared root is saved and put back by hand;
// otherwise later tests would start with the last case's type.
TEST(SquadScreen, MatchClassOfEachCompetitionAndInjuryGlyphs)
{
    struct CASE {
        uint32_t eType;
        int iClass;
    };
    // The unknown type 12345 falls into class 3, the same class as the exhibition and the national
    // league.
    const CASE kCases[] = {{TT_TEST_SERIES, 0},       {TT_TEST_CHAMPIONSHIP, 0}, {TT_INTERNATIONAL_SEASON, 1},
                           {TT_WORLD_SERIES, 1},      {TT_SHARJAH, 1},           {TT_AUSTRALIA_LONG_TOUR, 1},
                           {TT_NEW_ZEALAND_ZIMBABWE_TOUR, 1}, {TT_COUNTY_CHAMPIONSHIP, 2}, {TT_STATE_SHIELD, 2},
                           {TT_EXHIBITION, 3},        {TT_ENGLISH_COUNTY_SEASON, 3}, {TT_NATIONAL_LEAGUE, 3},
                           {TT_CHALLENGES, 3},        {TT_PRACTICE, 3},          {12345, 3}};
    const uint32_t eSaved = FeGetRoot()->msTournament.eType;
    for (const CASE& c : kCases) {
        FeGetRoot()->msTournament.eType = c.eType;
        EXPECT_EQ(FeGetCompetitionMatchClass(), c.iClass) << c.eType;
    }
    FeGetRoot()->msTournament.eType = eSaved;
    // Zero gives 'E' and any of the nonzero values gives 'D'. The value with just the top bit set
    // makes sure that the test is for nonzero and not for a positive signed number.
    EXPECT_EQ(FeGetInjuryGlyph(0), 'E');
    EXPECT_EQ(FeGetInjuryGlyph(1), 'D');
    EXPECT_EQ(FeGetInjuryGlyph(0x80000000u), 'D');
}

// ---------------------------------------------------------------------------------------
// Change line-up

class ChangeLineupTest : public InfoScreenFixture {
protected:
    void SetUp() override
    {
        InfoScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_psScreen = NewScreen(kChangeLineupScreen);
        FeWindow* psWindow = NewWindow(m_psScreen, 0);
        m_psName = NewText(psWindow, 1, "");
        m_psPages = NewToggle(psWindow, 69, "page 1 of 6|page 2 of 6|page 3 of 6|page 4 of 6|page 5 of 6|page 6 of 6");
        FeToggleButtonSelect(m_psPages, "page 1 of 6");
        // These ids sit at the edges and inside of the page groups: 99 to 197 belong to page 1,
        // 199 to 297 to page 2 and 599 to 697 to page 6.
        for (int iId : {99, 150, 197, 199, 297, 599, 697})
            NewWindow(m_psScreen, iId);
        m_psList = ScreenList(m_psScreen, 4);
        FeGetRoot()->mpCurrentScreen = m_psScreen;

        CRICKETTEAMLIST* psList = TeamListGetById(kTeam);
        for (int i = 0; i < 14; ++i) {
            psList->m_ausSquad[i] = (uint16_t)(300 + i);
            NewPlayer(300 + i, ("p" + std::to_string(i)).c_str());
        }
        for (int i = 0; i < kLineupSize; ++i)
            psList->m_ausOneDayLineup[0][i] = (uint16_t)(300 + i);
        // The reset has to come before the team is set and selected, since the handlers and
        // Lineup() reach the team through this selection.
        MatchSetupReset();
        MatchSetupSetTeam(0, kTeam);
        MatchSetupSelectTeam(0);
        // The pick is a global that stays between presses, so one left by an earlier test would
        // turn this test's first press into a swap.
        FeListCursorReset(&g_sChangeLineupPick);
    }
    void TearDown() override
    {
        FeListCursorReset(&g_sChangeLineupPick);
        MatchSetupReset();
        InfoScreenFixture::TearDown();
    }
    std::vector<int> LineValues()
    {
        std::vector<int> ai;
        for (uint32_t n = 0; n < m_psList->uLineCount; ++n)
            ai.push_back(FeListControlGetLineValue(m_psList, 0, (int)n));
        return ai;
    }
    const uint16_t* Lineup() { return MatchSetupGetSelectedTeam()->m_ausOneDayLineup[0]; }
    // Does what a player does: moves the cursor, then presses X. The first call stores a pick and
    // the second acts on it. The log is emptied afterwards so that its lines don't reach a later
    // check.
    void PickAt(int iLine)
    {
        FeListControlSetCursor(m_psList, 0, iLine);
        OnChangeLineupPlayerX(m_psList);
        m_sLog.Take();
    }
    int State(int iWindow) { return FeFindWindow(m_psScreen->pWindows, iWindow)->iState; }

    FeScreen* m_psScreen = nullptr;
    FeButton* m_psName = nullptr;
    FeButton* m_psPages = nullptr;
    FeListControl* m_psList = nullptr;
};

TEST_F(ChangeLineupTest, ListsTheElevenThenTheReserves)
{
    m_sLog.Take();
    OnEnterChangeLineup(m_psScreen);
    const std::vector<std::string> asLog = m_sLog.Take();
    EXPECT_TRUE(Logged(asLog, "OnEnterChangeLineup : 0001"));
    EXPECT_TRUE(Logged(asLog, "OnEnterChangeLineup : 0003"));
    EXPECT_EQ(Text(m_psName), FeLowerText(TeamGetById(kTeam)->m_pszShortName));
    ASSERT_EQ(m_psList->uLineCount, 14u);
    EXPECT_EQ(Row(m_psList, 0)[0], "p0");
    EXPECT_EQ(Row(m_psList, 0)[2], "1");
    EXPECT_EQ(Row(m_psList, 10)[2], "11");
    EXPECT_EQ(Row(m_psList, 11)[2], "r");
    EXPECT_EQ(Row(m_psList, 11)[0], "p11");
    EXPECT_EQ(m_psList->iActive, 1);
}

TEST_F(ChangeLineupTest, SwapsALineupPlayerWithAReserve)
{
    OnEnterChangeLineup(m_psScreen);
    PickAt(2);  // p2, place 3
    EXPECT_EQ(FeButtonIsEnabled(FeListControlGetCell(m_psList, 0, 2)), 0) << "the first pick is greyed";
    // The list is scrolled by one line before the second pick, to check that the refill after a
    // swap keeps the scroll position.
    m_psList->uFirstLine = 1;
    PickAt(12);  // reserve p12
    EXPECT_EQ(Lineup()[2], 312);
    EXPECT_FALSE(FeListCursorIsValid(&g_sChangeLineupPick));
    const std::vector<int> ai = LineValues();
    EXPECT_EQ(ai[2], 312);
    EXPECT_EQ(std::vector<int>(ai.begin() + 11, ai.end()), (std::vector<int>{302, 311, 313}));
    EXPECT_EQ(m_psList->sCursor.iLine, 12);
    EXPECT_EQ(m_psList->uFirstLine, 1u);
    EXPECT_TRUE(FeButtonIsHighlighted(FeListControlGetCell(m_psList, 0, 12)));
    EXPECT_FALSE(FeButtonIsHighlighted(FeListControlGetCell(m_psList, 0, 0)));

    // Two line-up players exchange places.
    PickAt(0);
    PickAt(5);
    EXPECT_EQ(Lineup()[0], 305);
    EXPECT_EQ(Lineup()[5], 300);
}

TEST_F(ChangeLineupTest, TwoReservesChangeNothingAndStaySelectable)
{
    OnEnterChangeLineup(m_psScreen);
    const std::vector<int> aiBefore = LineValues();
    PickAt(11);
    PickAt(13);
    EXPECT_EQ(LineValues(), aiBefore);
    // The first pick was greyed when it was made, so a refused swap has to enable that cell again
    // as well as leave the order alone.
    for (int n : {11, 13})
        EXPECT_NE(FeButtonIsEnabled(FeListControlGetCell(m_psList, 0, n)), 0) << n;
}

TEST_F(ChangeLineupTest, APickSurvivesLeavingAndAStalePickIsDropped)
{
    OnEnterChangeLineup(m_psScreen);
    PickAt(4);
    // Leaving empties the list; coming back fills it again.
    FeListControlClear(m_psList);
    OnEnterChangeLineup(m_psScreen);
    PickAt(13);
    EXPECT_EQ(Lineup()[4], 313);

    // A pick whose line is gone when the second press comes: dropped, and the press picks.
    // The reserves now are p4, p11 and p12 (lines 11 to 13).
    PickAt(12);
    CRICKETTEAMLIST* psTeamList = MatchSetupGetSelectedTeam();
    psTeamList->m_ausSquad[4] = 0;
    psTeamList->m_ausSquad[11] = 0;
    psTeamList->m_ausSquad[12] = 0;
    OnEnterChangeLineup(m_psScreen);
    ASSERT_EQ(m_psList->uLineCount, 11u);
    PickAt(0);
    EXPECT_EQ(g_sChangeLineupPick.iLine, 0);
    // A line value of -1 would turn into 0xFFFF in the 16-bit line-up, so this catches a swap that
    // used a line that isn't there.
    for (int i = 0; i < kLineupSize; ++i)
        EXPECT_NE(Lineup()[i], 0xFFFF);

    // A line whose player has left the squad since the fill never enters the line-up.
    FeListCursorReset(&g_sChangeLineupPick);
    psTeamList->m_ausSquad[4] = 304;
    psTeamList->m_ausSquad[11] = 311;
    psTeamList->m_ausSquad[12] = 312;
    OnEnterChangeLineup(m_psScreen);
    ASSERT_EQ(FeListControlGetLineValue(m_psList, 0, 12), 311);
    psTeamList->m_ausSquad[11] = 0;
    PickAt(12);
    PickAt(1);
    EXPECT_EQ(Lineup()[1], 301);
    for (int i = 0; i < kLineupSize; ++i)
        EXPECT_NE(Lineup()[i], 311);
}

TEST_F(ChangeLineupTest, PagesShowTheirWindowGroup)
{
    struct CASE {
        const char* pszCaption;
        std::vector<int> aiShown;
    };
    // Captions match whatever their case, and a page outside 1 to 6 or an empty caption shows the
    // first page.
    const CASE kCases[] = {{"page 1 of 6", {99, 150, 197}}, {"PAGE 2 OF 6", {199, 297}},
                           {"page 6 of 6", {599, 697}},     {"page 7 of 6", {99, 150, 197}},
                           {"", {99, 150, 197}}};
    for (const CASE& c : kCases) {
        // The toggle is cut down to one choice, and the step makes that choice current so that its
        // caption is what the page function reads.
        FeToggleButtonClearChoices(m_psPages);
        FeToggleButtonAddChoice(m_psPages, c.pszCaption);
        FeToggleButtonNext(m_psPages);
        ChangeLineupShowPage(m_psPages);
        for (int iWindow : {99, 150, 197, 199, 297, 599, 697}) {
            bool bShown = false;
            for (int i : c.aiShown)
                bShown |= i == iWindow;
            EXPECT_EQ(State(iWindow), bShown ? FEWS_SHOWN : FEWS_HIDDEN) << c.pszCaption << " " << iWindow;
        }
    }
    FeToggleButtonClearChoices(m_psPages);
    FeToggleButtonSetChoices(m_psPages, "page 1 of 6|page 2 of 6|page 3 of 6|page 4 of 6|page 5 of 6|page 6 of 6");
    FeToggleButtonSelect(m_psPages, "page 1 of 6");
    // Both directions wrap: L1 goes from page 1 to page 6, and R1 from page 6 back to page 1, each
    // switching the windows with it.
    OnChangeLineupPageL1(m_psPages);
    EXPECT_EQ(Text(m_psPages), "page 6 of 6");
    EXPECT_EQ(State(599), FEWS_SHOWN);
    OnChangeLineupPageR1(m_psPages);
    EXPECT_EQ(State(99), FEWS_SHOWN);
    EXPECT_EQ(State(599), FEWS_HIDDEN);
}

}  // namespace
