// The set-up screens' handlers on screens made in memory: the team choosers of play now and
// of the test series, the location screen, the conditions screen, practice, the line-up jump
// and the team-select reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/setup/setup.h"
#include "lib/match/database/database.h"
#include "lib/match/setup/setup.h"
#include "lib/match/venue/venue.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/tournament/tournament.h"
#include "tests/frontend_common/screen_fixture.h"

namespace {

// Walks the toggle's linked choices from the head and copies each caption in list order, so a
// comparison with a vector checks order and count as well as content. A toggle without choices
// gives an empty vector. The toggle itself must not be null: it is read unchecked.
std::vector<std::string> SetupChoices(const FeButton* psToggle)
{
    std::vector<std::string> as;
    for (const FeToggleChoice* ps = psToggle->sToggle.psChoices; ps != nullptr; ps = ps->psNext)
        as.emplace_back(ps->pszText);
    return as;
}

// A control without text reads as "(none)", because a std::string may not be built from a null
// pointer, and a failed comparison then still prints something readable.
std::string Shown(const FeButton* psButton)
{
    const char* psz = FeButtonGetText(psButton);
    return psz != nullptr ? psz : "(none)";
}

std::string TextureOf(const FeButton* psButton)
{
    return psButton->sText.pszTexture != nullptr ? psButton->sText.pszTexture : "(none)";
}

// Base of the cases below. The team table, the match set-up and the locks outlive a single test,
// so they are brought to a known state before each case and the set-up and locks again after it;
// no case may depend on what another one left behind.
class SetupScreensTest : public FeScreenFixture {
protected:
    void SetUp() override
    {
        FeScreenFixture::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, not this one. Without the
        // check the code below would go on with a front end that was not built. The derived
        // fixtures repeat the check for the same reason.
        if (HasFatalFailure())
            return;
        // Every team list names its team and carries ratings of its own.
        CRICKETTEAMLIST* psLists = TeamListGetTable();
        // The ratings are made from the team's index so that a mixed-up team or rating shows: team
        // 5 carries 5, 15, 25 and 35. The first rating equals the team id, which the chooser test
        // relies on when it expects the id as the overall number.
        for (int i = 0; i < kTeamCount; ++i) {
            psLists[i].m_iTeamId = i;
            for (int k = 0; k < 4; ++k)
                psLists[i].m_aucRatings[k] = (uint8_t)(i + 10 * k);
        }
        MatchSetupReset();
        UnlockResetAll();
    }
    void TearDown() override
    {
        // The locks and the set-up are put back first, while the base fixture is still up; its own
        // TearDown comes last, the reverse of SetUp.
        UnlockResetAll();
        MatchSetupReset();
        FeScreenFixture::TearDown();
    }
    // Writes the root's pointer and nothing more: no enter or leave handler is run from here, so a
    // test calls the transition handlers itself, at the moment it wants them.
    void MakeCurrent(FeScreen* ps) { FeGetRoot()->mpCurrentScreen = ps; }
};

// ---------------------------------------------------------------------------------------
// Team choosers

class TeamChooserTest : public SetupScreensTest {
protected:
    void SetUp() override
    {
        SetupScreensTest::SetUp();
        if (HasFatalFailure())
            return;
        // A handler is handed just the pressed chooser, so the other controls have to be reachable
        // by their ids: 2 and 23 are the home and away choosers, 200 and 201 their badges, 8 the
        // home side's overall rating. The rating sliders and the away side's number are left out,
        // so the steps also have to cope with a screen that lacks them.
        m_psScreen = NewScreen(1);
        FeWindow* psWindow = NewWindow(m_psScreen, 0);
        m_psHome = NewToggle(psWindow, 2, "australia|england|india|pakistan");
        m_psAway = NewToggle(psWindow, 23, "australia|england|india|pakistan");
        m_psBadge0 = NewText(psWindow, 200, "");
        m_psBadge1 = NewText(psWindow, 201, "");
        m_psOverall0 = NewText(psWindow, 8, "");
        m_psWindow = psWindow;
        // Comes last, once the controls are in place: the steps work on the current screen.
        MakeCurrent(m_psScreen);
    }
    FeScreen* m_psScreen = nullptr;
    FeWindow* m_psWindow = nullptr;
    FeButton *m_psHome = nullptr, *m_psAway = nullptr, *m_psBadge0 = nullptr, *m_psBadge1 = nullptr,
             *m_psOverall0 = nullptr;
};

// Both sides may not show one team, so a step goes on past the other side's choice. With "england"
// on the other side, a step right from "australia" meets "england", passes it and lands on
// "india"; the step left from "india" runs the same way back.
TEST_F(TeamChooserTest, AStepPassesOverTheOtherSidesTeamAndShowsTheTeam)
{
    // Each handler and direction, onto the team the other side shows.
    struct CASE {
        FeHandler pfn;
        bool bHome;
        const char* pszFrom;
        const char* pszLands;
    };
    const CASE asCases[] = {
        {OnPlayNowTeam1R1, true, "australia", "india"},
        {OnPlayNowTeam1L1, true, "india", "australia"},
        {OnPlayNowTeam2R1, false, "australia", "india"},
        {OnPlayNowTeam2L1, false, "india", "australia"},
    };
    for (const CASE& c : asCases) {
        FeButton* psPressed = c.bHome ? m_psHome : m_psAway;
        FeButton* psOther = c.bHome ? m_psAway : m_psHome;
        // Both choosers are set afresh for each case, because the case before has moved one of
        // them. Selecting a caption directly sets the starting point; the step under test is the
        // handler call that follows.
        FeToggleButtonSelect(psPressed, c.pszFrom);
        FeToggleButtonSelect(psOther, "england");
        EXPECT_EQ(c.pfn(psPressed), 0);
        EXPECT_EQ(Shown(psPressed), c.pszLands) << c.pszFrom;
        // The step writes its team to the match set-up at once, without waiting for the screen to
        // be left: side 0 for the home chooser, side 1 for the away chooser.
        EXPECT_EQ(MatchSetupGetTeamId(c.bHome ? 0 : 1), FeGetTeamIdByName(c.pszLands));
    }
    FeToggleButtonSelect(m_psAway, "england");
    FeToggleButtonSelect(m_psHome, "australia");
    OnPlayNowTeam1R1(m_psHome);
    EXPECT_EQ(TextureOf(m_psBadge0), "b_india");
    EXPECT_EQ(Shown(m_psOverall0), std::to_string(TEAM_INDIA)) << "the first rating as a number";
    // The home chooser stands on "india" after the step above, so the away chooser, leaving
    // "england", has to pass over "india" and reach "pakistan". The result depends on the order of
    // these two steps.
    OnPlayNowTeam2R1(m_psAway);
    EXPECT_EQ(Shown(m_psAway), "pakistan");
    EXPECT_EQ(TextureOf(m_psBadge1), "b_pak");
    EXPECT_EQ(MatchSetupGetTeamId(1), TEAM_PAKISTAN);
    // No pressed chooser: nothing moves.
    EXPECT_EQ(OnPlayNowTeam1R1(nullptr), 0);
    EXPECT_EQ(Shown(m_psHome), "india");
}

// A choice is refused for two reasons, locked or taken, and both must be tested again after each
// move. From "australia" the step meets "australia a" (locked), "england" (taken) and "india a"
// (locked) before "kenya". A step that tested each reason just once would stop on "india a".
TEST_F(TeamChooserTest, AStepPassesOverLockedTeamsInEitherOrderOfTheChecks)
{
    // Lockable sides: Australia A (44, bit 0x4) and India A (45, bit 0x200).
    FeToggleButtonClearChoices(m_psHome);
    FeToggleButtonSetChoices(m_psHome, "australia|australia a|england|india a|kenya");
    FeToggleButtonClearChoices(m_psAway);
    FeToggleButtonSetChoices(m_psAway, "australia|australia a|england|india a|kenya");
    // The first argument is a mask, so one call changes several locks: 0x4 | 0x200 is 0x204. A
    // second argument of 0 locks the sides, 1 opens them.
    UnlockSet(0x4 | 0x200, 0);
    FeToggleButtonSelect(m_psAway, "england");
    struct CASE {
        FeHandler pfn;
        bool bHome;
        const char* pszFrom;
        const char* pszLands;
    };
    const CASE asCases[] = {
        {OnPlayNowTeam1R1, true, "australia", "kenya"},  // locked, the other side's, locked again
        {OnPlayNowTeam1L1, true, "kenya", "australia"},  // the same from the other end
        {OnPlayNowTeam2R1, false, "australia", "kenya"},
        {OnPlayNowTeam2L1, false, "kenya", "australia"},
    };
    for (const CASE& c : asCases) {
        FeButton* psPressed = c.bHome ? m_psHome : m_psAway;
        FeToggleButtonSelect(psPressed, c.pszFrom);
        // The other side goes back to "england" for each case. The first two cases have moved the
        // home chooser and the last two move the away one, so neither can be assumed to be still
        // where it was put.
        if (c.bHome)
            FeToggleButtonSelect(m_psAway, "england");
        else
            FeToggleButtonSelect(m_psHome, "england");
        c.pfn(psPressed);
        EXPECT_EQ(Shown(psPressed), c.pszLands) << c.pszFrom << (c.bHome ? " home" : " away");
    }
    // Unlocked, the same step stops on the side.
    UnlockSet(0x4, 1);
    FeToggleButtonSelect(m_psAway, "england");
    FeToggleButtonSelect(m_psHome, "australia");
    OnPlayNowTeam1R1(m_psHome);
    EXPECT_EQ(Shown(m_psHome), "australia a");
    EXPECT_EQ(MatchSetupGetTeamId(0), TEAM_AUSTRALIA_A);
}

// The search for an allowed choice has to end after one round of the list. Here "england" is taken
// and the two A sides are locked, so going either way leads back to "australia", the starting
// choice, which then stays.
TEST_F(TeamChooserTest, AChooserWithNothingElseToOfferStaysOnItsChoiceWithoutHanging)
{
    FeToggleButtonClearChoices(m_psHome);
    FeToggleButtonSetChoices(m_psHome, "australia|england|australia a|india a");
    FeToggleButtonSelect(m_psAway, "england");
    UnlockSet(0x4 | 0x200, 0);
    for (FeHandler pfn : {OnPlayNowTeam1L1, OnPlayNowTeam1R1}) {
        FeToggleButtonSelect(m_psHome, "australia");
        pfn(m_psHome);
        EXPECT_EQ(Shown(m_psHome), "australia");
    }
    // Every choice locked, its own included: it stays where it was.
    FeToggleButtonClearChoices(m_psAway);
    FeToggleButtonSetChoices(m_psAway, "australia a|india a");
    FeToggleButtonSelect(m_psAway, "india a");
    OnPlayNowTeam2R1(m_psAway);
    EXPECT_EQ(Shown(m_psAway), "india a");
    // A chooser with one choice, and one with none.
    FeToggleButtonClearChoices(m_psHome);
    FeToggleButtonSetChoices(m_psHome, "england");
    OnPlayNowTeam1R1(m_psHome);
    EXPECT_EQ(Shown(m_psHome), "england");
    // With the list empty there is no current caption to step from or to return to. Just the
    // return value can be checked.
    FeToggleButtonClearChoices(m_psHome);
    EXPECT_EQ(OnPlayNowTeam1L1(m_psHome), 0);
}

// The chooser moves on to the unknown caption, but there is no team id to store. The side and the
// badge are set to Kenya beforehand, a team that is not among the choices, so that an unwanted
// write by the step would be seen.
TEST_F(TeamChooserTest, ACaptionNamingNoTeamLeavesTheSideAsItWas)
{
    FeToggleButtonClearChoices(m_psHome);
    FeToggleButtonSetChoices(m_psHome, "australia|atlantis");
    FeToggleButtonSelect(m_psHome, "australia");
    MatchSetupSetTeam(0, TEAM_KENYA);
    FeButtonSetTexture(m_psBadge0, "b_kenya");
    OnPlayNowTeam1R1(m_psHome);
    EXPECT_EQ(Shown(m_psHome), "atlantis");
    EXPECT_EQ(MatchSetupGetTeamId(0), TEAM_KENYA);
    EXPECT_EQ(TextureOf(m_psBadge0), "b_kenya");
}

TEST_F(TeamChooserTest, LeavingPlayNowPutsBothChoicesOnTheirSides)
{
    // Selecting a caption directly runs no step handler, so the set-up does not yet hold these
    // teams. That they are there afterwards is the work of the leave handler alone.
    FeToggleButtonSelect(m_psHome, "india");
    FeToggleButtonSelect(m_psAway, "pakistan");
    OnPlayNowTransitionOut(m_psScreen);
    EXPECT_EQ(MatchSetupGetTeamId(0), TEAM_INDIA);
    EXPECT_EQ(MatchSetupGetTeamId(1), TEAM_PAKISTAN);
}

// A step rebuilds the host's list from the codes of the two teams now shown, home first and away
// second. The host's earlier caption is looked for in the new list: if it is still there it stays
// selected, otherwise the first code is taken.
TEST_F(TeamChooserTest, TheTestSeriesHostChooserOffersTheTwoSidesCodes)
{
    FeButton* psHost = NewToggle(m_psWindow, 12, "aus|eng");
    FeToggleButtonSelect(m_psHome, "australia");
    FeToggleButtonSelect(m_psAway, "england");
    FeToggleButtonSelect(psHost, "eng");
    // The away side moves on: the host keeps the home side's code only if it was chosen.
    OnTestSeriesTeam2R1(m_psAway);
    EXPECT_EQ(Shown(m_psAway), "india");
    EXPECT_EQ(SetupChoices(psHost), (std::vector<std::string>{"aus", "ind"}));
    EXPECT_EQ(Shown(psHost), "aus") << "eng is no choice any more: the first";
    OnTestSeriesTeam1R1(m_psHome);
    EXPECT_EQ(Shown(m_psHome), "england");
    EXPECT_EQ(SetupChoices(psHost), (std::vector<std::string>{"eng", "ind"}));
    // The host is put on the away side's code before the home side moves. "ind" stands in both the
    // old and the new list, so it survives the rebuild although the first entry changes from "eng"
    // to "aus".
    FeToggleButtonSelect(psHost, "ind");
    OnTestSeriesTeam1L1(m_psHome);
    EXPECT_EQ(Shown(m_psHome), "australia");
    EXPECT_EQ(SetupChoices(psHost), (std::vector<std::string>{"aus", "ind"}));
    EXPECT_EQ(Shown(psHost), "ind") << "its choice kept";
    OnTestSeriesTeam2L1(m_psAway);
    EXPECT_EQ(Shown(m_psAway), "england");
    EXPECT_EQ(Shown(psHost), "aus");
    // Without the host chooser the test-series steps do nothing.
    FeButton* psStray = NewToggle(NewWindow(NewScreen(2), 0), 2, "australia|england");
    MakeCurrent(FeFindScreen(FeGetRoot()->mpScreenList, 2));
    OnTestSeriesTeam1R1(psStray);
    EXPECT_EQ(Shown(psStray), "australia");
}

// ---------------------------------------------------------------------------------------
// The location screen

class LocationTest : public SetupScreensTest {
protected:
    void SetUp() override
    {
        SetupScreensTest::SetUp();
        if (HasFatalFailure())
            return;
        m_psScreen = NewScreen(3);
        // The country's picture is a window of its own, number 41, while the choosers and texts
        // sit in window 0. The stadium chooser starts with "old choice", which names no ground: it
        // shows later whether the list was replaced or left alone.
        m_psPicture = NewWindow(m_psScreen, 41);
        FeWindow* psWindow = NewWindow(m_psScreen, 0);
        m_psCountry = NewToggle(psWindow, 1,
                                "australia|england & wales|india|miscellaneous|new zealand|pakistan|south africa|"
                                "sri lanka|west indies|zimbabwe");
        m_psStadium = NewToggle(psWindow, 20, "old choice");
        m_psName = NewText(psWindow, 7);
        m_psLocation = NewText(psWindow, 8);
        m_psDetails = NewText(psWindow, 10);
        MakeCurrent(m_psScreen);
    }
    std::string PictureName(void) const
    {
        // A window keeps its texture name among its texts, in the slot kFeWindowTextureText, and
        // not in a text part as a control does. An empty slot reads as "(none)".
        const char* psz = m_psPicture->apszText[kFeWindowTextureText];
        return psz != nullptr ? psz : "(none)";
    }
    FeScreen* m_psScreen = nullptr;
    FeWindow* m_psPicture = nullptr;
    FeButton *m_psCountry = nullptr, *m_psStadium = nullptr, *m_psName = nullptr, *m_psLocation = nullptr,
             *m_psDetails = nullptr;
};

TEST_F(LocationTest, EnteringShowsTheStoredGroundInItsCountry)
{
    // A different competition with non-zero sub-type and mode is stored first, so that the change
    // to a plain exhibition match on entering can be seen in all three values. The log is emptied
    // just before the call, so its count belongs to this entry alone.
    MatchSetupSetTournament(TT_WORLD_SERIES, 3, 1);
    MatchSetupSetStadium(1);
    m_sLog.Take();
    EXPECT_EQ(OnChLoScreenTransIn(m_psScreen), 0);
    EXPECT_EQ(MatchSetupGetTournamentType(), (int)TT_EXHIBITION);
    EXPECT_EQ(MatchSetupGet()->m_sCompetition.SubType, 0u);
    EXPECT_EQ(MatchSetupGet()->m_sCompetition.eMode, 0u);
    EXPECT_EQ(Shown(m_psCountry), "australia");
    EXPECT_EQ(SetupChoices(m_psStadium),
              (std::vector<std::string>{"adelaide", "brisbane", "cairns", "canberra", "docklands", "hobart",
                                        "lilac hill", "melbourne", "perth", "sydney"}));
    EXPECT_EQ(Shown(m_psStadium), "adelaide");
    EXPECT_EQ(PictureName(), "c_australia");
    EXPECT_EQ(Shown(m_psName), "adelaide");
    EXPECT_EQ(Shown(m_psLocation), "south australia");
    EXPECT_EQ(Shown(m_psDetails), "end names: city end, cathedral end  floodlights: yes");
    EXPECT_EQ(m_sLog.Count("OnChLoStadiumSyncStadium_2"), 1);
}

// A country step replaces the whole ground list, selects its first ground and brings the picture
// and the texts along. A stadium step moves within that list and changes the texts.
TEST_F(LocationTest, TheCountryStepListsItsGroundsLeavingOutTheLockedOnes)
{
    MatchSetupSetStadium(13);
    OnChLoScreenTransIn(m_psScreen);
    ASSERT_EQ(Shown(m_psCountry), "england & wales");
    OnChLoCountryR1(m_psCountry);
    EXPECT_EQ(Shown(m_psCountry), "india");
    EXPECT_EQ(SetupChoices(m_psStadium),
              (std::vector<std::string>{"bangalore", "mumbai", "kolkata", "new delhi", "chennai", "pune"}));
    EXPECT_EQ(PictureName(), "c_india");
    EXPECT_EQ(Shown(m_psName), "bangalore");
    OnChLoStadiumR1(m_psStadium);
    EXPECT_EQ(Shown(m_psName), "mumbai");
    EXPECT_EQ(Shown(m_psLocation), "maharashtra");
    m_sLog.Take();
    OnChLoStadiumL1(m_psStadium);
    EXPECT_EQ(Shown(m_psName), "bangalore");
    EXPECT_EQ(m_sLog.Count("OnChLoStadiumL1"), 1);
    // Canberra and Lilac Hill locked: Australia offers the other eight.
    UnlockSet(0x100000 | 0x200000, 0);
    OnChLoCountryL1(m_psCountry);
    OnChLoCountryL1(m_psCountry);
    EXPECT_EQ(Shown(m_psCountry), "australia");
    EXPECT_EQ(SetupChoices(m_psStadium).size(), 8u);
    // Leaving stores the ground chosen.
    OnChLoStadiumR1(m_psStadium);
    OnChLoScreenTransitionOut(m_psScreen);
    EXPECT_EQ(MatchSetupGetStadium(), 2);
}

// A ground that belongs to no country gives nothing to build a list from, so entering must leave
// the country, the list and the picture alone. Leaving must not store anything either: "old
// choice" names no ground, and the number set before, even -1 or 1000, stays.
TEST_F(LocationTest, AGroundOutsideEveryCountryOnlyReselectsItsName)
{
    // Opening and closing rows, the practice nets (83, no row) and ids far outside the table.
    for (int iStadium : {0, 12, 31, 81, 83, -1, 1000}) {
        SCOPED_TRACE(iStadium);
        m_sLog.Take();  // the log's queue is short: its lines are taken as they come
        // "pakistan" is a marker. It is not the first country in the list, so a handler that fell
        // back to the first entry would be noticed.
        FeToggleButtonSelect(m_psCountry, "pakistan");
        MatchSetupSetStadium(iStadium);
        OnChLoScreenTransIn(m_psScreen);
        EXPECT_EQ(Shown(m_psCountry), "pakistan");
        EXPECT_EQ(SetupChoices(m_psStadium), std::vector<std::string>{"old choice"});
        EXPECT_EQ(PictureName(), "(none)");
        EXPECT_EQ(Shown(m_psName), "old") << "a caption naming no ground changes nothing";
        OnChLoScreenTransitionOut(m_psScreen);
        EXPECT_EQ(MatchSetupGetStadium(), iStadium);
    }
}

TEST_F(LocationTest, MissingControlsAreLoggedWhereTheyMatter)
{
    // A screen with one empty window: the screen itself is valid, but a lookup of any control on
    // it fails. Entering still returns 0 and leaves the set-up on an exhibition match; the trouble
    // goes to the log.
    FeScreen* psBare = NewScreen(4);
    NewWindow(psBare, 0);
    MakeCurrent(psBare);
    m_sLog.Take();
    EXPECT_EQ(OnChLoScreenTransIn(psBare), 0);
    EXPECT_EQ(m_sLog.Count("(OnChLoScreenTransIn) : Invalid Button or Screen!!"), 1);
    EXPECT_EQ(MatchSetupGetTournamentType(), (int)TT_EXHIBITION);
    OnChLoCountryR1(nullptr);
    OnChLoStadiumR1(nullptr);
    OnChLoStadiumSyncStadium_(nullptr, nullptr, nullptr, nullptr);
    const std::vector<std::string> asLines = m_sLog.Take();
    // Whole lines are compared, with and without the line end, instead of searching for the text
    // inside them. A search would also match the line that ends in "Stadium_2", which a sync with
    // its controls present writes.
    EXPECT_EQ(std::count(asLines.begin(), asLines.end(), std::string("OnChLoStadiumSyncStadium_\n")) +
                  std::count(asLines.begin(), asLines.end(), std::string("OnChLoStadiumSyncStadium_")),
              3);
    // Without screen 3's stadium chooser the exit says so.
    FeScreenListFree(FeGetRoot()->mpScreenList);
    FeGetRoot()->mpScreenList = FeListNodeAlloc();
    MakeCurrent(nullptr);
    MatchSetupSetStadium(9);
    // The leave handler is given no screen and has to look for the stadium chooser itself. It
    // finds none, so ground 9 stays stored.
    OnChLoScreenTransitionOut(nullptr);
    EXPECT_EQ(m_sLog.Count("(OnChLoScreenTransitionOutp) : Invalid Button Pointer"), 1);
    EXPECT_EQ(MatchSetupGetStadium(), 9);
}

// ---------------------------------------------------------------------------------------
// The conditions screen

class ConditionsTest : public SetupScreensTest {
protected:
    void SetUp() override
    {
        SetupScreensTest::SetUp();
        if (HasFatalFailure())
            return;
        m_psScreen = NewScreen(87);
        FeWindow* psWindow = NewWindow(m_psScreen, 0);
        // Pitch, weather and temperature start with the placeholder "x", because entering fills
        // their lists from the ground. The length chooser has its full list from the start: it
        // does not depend on the ground.
        m_psPitch = NewToggle(psWindow, 4, "x");
        m_psWeather = NewToggle(psWindow, 13, "x");
        m_psTemperature = NewToggle(psWindow, 23, "x");
        m_psLength = NewToggle(psWindow, 33, "10 overs|20 overs|50 overs|4 day|5 day");
        // The order fixes the indices used below: 0 is the pitch picture, 1 the weather, 2 the
        // temperature and 3 the length.
        for (int iPicture : {3, 12, 22, 32})
            m_apsPictures.push_back(NewText(psWindow, (uint16_t)iPicture, ""));
        MakeCurrent(m_psScreen);
    }
    // Enters the screen with the set-up at that ground and those stored conditions.
    void Enter(int iStadium, int iPitch = 2, int iSky = 2, int iTemperature = 2, int iOvers = 50, int iDays = 1)
    {
        // Everything is stored before the enter handler runs, because that handler reads the
        // set-up to build the lists and select the captions. A match over days is given as -1
        // overs with the number of days; with a number of overs the days are 1.
        MatchSetupSetStadium(iStadium);
        MatchSetupSetPitch(iPitch);
        MatchSetupSetSky(iSky);
        MatchSetupSetTemperature(iTemperature);
        MatchSetupSetOvers(iOvers);
        MatchSetupSetDays(iDays);
        OnChDetailsTransitionIn(m_psScreen);
    }
    // Every caption one press after another reaches, once round.
    std::vector<std::string> Reached(FeHandler pfnStep, FeButton* psChooser)
    {
        std::vector<std::string> as;
        // Eight presses are more than the longest list here has choices, so every caption a step
        // can stop on turns up at least once. The chooser is not put back: the next check goes on
        // from where the last press left it.
        for (int i = 0; i < 8; ++i) {
            pfnStep(psChooser);
            as.push_back(Shown(psChooser));
        }
        return as;
    }
    static bool Has(const std::vector<std::string>& as, const char* psz)
    {
        return std::find(as.begin(), as.end(), psz) != as.end();
    }
    FeScreen* m_psScreen = nullptr;
    FeButton *m_psPitch = nullptr, *m_psWeather = nullptr, *m_psTemperature = nullptr, *m_psLength = nullptr;
    std::vector<FeButton*> m_apsPictures;
};

TEST_F(ConditionsTest, TheChoicesFollowTheGroundsClimateAndLights)
{
    struct CASE {
        int iStadium;
        const char* pszPitch;
        const char* pszWeather;
        const char* pszTemperature;
    };
    // Two things make a row: the climate gives the captions and their order, the lights decide
    // about "night". Grounds 23 and 29 share a climate and differ in "night" alone. The order
    // counts, since the first caption is what shows when the stored value is not on offer.
    const CASE asCases[] = {
        {1, "normal|hard|dry|dusty|green|wet", "sunny|overcast|night", "hot|warm|cool"},
        {4, "normal|hard|dry|dusty|green|wet", "sunny|overcast", "hot|warm|cool"},  // Canberra: no lights
        {5, "normal|hard|dry|dusty|green|wet", "night", "hot|warm|cool"},
        {23, "normal|hard|dusty|green|damp|wet", "sunny|overcast|grey", "warm|mild|cool"},
        {29, "normal|hard|dusty|green|damp|wet", "sunny|overcast|grey|night", "warm|mild|cool"},
        {48, "normal|hard|dusty|green|damp|wet", "sunny|overcast|grey|night", "warm|mild|cool"},
        {36, "normal|dry|dusty", "sunny|overcast", "warm|hot|humid"},
        {42, "normal|dry|dusty", "sunny|overcast|night", "warm|hot|humid"},
        {64, "normal|hard|dry|dusty|green|wet", "sunny|overcast|night", "hot|warm|mild|cool"},
        {80, "normal|hard|dry|dusty|green|wet", "sunny|overcast", "hot|warm|mild|cool"},
        {74, "normal|hard|dry|dusty|green|wet", "sunny|overcast", "warm|hot|humid"},
    };
    for (const CASE& c : asCases) {
        const ChDetailsChoices s = ChDetailsChoicesFor(c.iStadium);
        EXPECT_STREQ(s.pszPitch, c.pszPitch) << c.iStadium;
        EXPECT_STREQ(s.pszWeather, c.pszWeather) << c.iStadium;
        EXPECT_STREQ(s.pszTemperature, c.pszTemperature) << c.iStadium;
    }
    // Numbers between the countries, the practice ground and values outside the table give empty
    // strings, not null pointers: the string comparison would fail on a null. The lists can so be
    // handed to a chooser without a check.
    for (int iStadium : {0, 11, 39, 81, 83, -5, 500}) {
        const ChDetailsChoices s = ChDetailsChoicesFor(iStadium);
        EXPECT_STREQ(s.pszPitch, "") << iStadium;
        EXPECT_STREQ(s.pszWeather, "") << iStadium;
        EXPECT_STREQ(s.pszTemperature, "") << iStadium;
    }
    // A ground without lights never offers a night, whatever is stored.
    Enter(4, 2, 5);
    EXPECT_FALSE(Has(SetupChoices(m_psWeather), "night"));
    EXPECT_EQ(Shown(m_psWeather), "sunny");
    EXPECT_FALSE(Has(Reached(OnChLoWeatherR1, m_psWeather), "night"));
    // Docklands offers only the night.
    Enter(5, 2, 2);
    EXPECT_EQ(SetupChoices(m_psWeather), std::vector<std::string>{"night"});
    EXPECT_EQ(Shown(m_psWeather), "night");
}

TEST_F(ConditionsTest, EnteringSelectsTheStoredConditionsAndTheirPictures)
{
    // Each stored code is matched by its caption and not by its place in the list: pitch 4 is
    // "dusty" although that is third at this ground. The second entry changes all four values, so
    // nothing left over from the first can pass for a right answer.
    Enter(33, 4, 3, 0, 20, 1);
    EXPECT_EQ(Shown(m_psPitch), "dusty");
    EXPECT_EQ(Shown(m_psWeather), "overcast");
    EXPECT_EQ(Shown(m_psTemperature), "humid");
    EXPECT_EQ(Shown(m_psLength), "20 overs");
    EXPECT_EQ(TextureOf(m_apsPictures[0]), "pdusty");
    EXPECT_EQ(TextureOf(m_apsPictures[1]), "weathr03");
    EXPECT_EQ(TextureOf(m_apsPictures[2]), "temphothumid");
    EXPECT_EQ(TextureOf(m_apsPictures[3]), "overs20");
    EXPECT_EQ(FeGetRoot()->msTournament.eType, (uint32_t)TT_EXHIBITION);
    Enter(29, 0, 4, 4, -1, 4);
    EXPECT_EQ(Shown(m_psPitch), "damp");
    EXPECT_EQ(Shown(m_psWeather), "grey");
    EXPECT_EQ(Shown(m_psTemperature), "cool");
    EXPECT_EQ(Shown(m_psLength), "4 day");
    EXPECT_EQ(TextureOf(m_apsPictures[2]), "tempcool");
    EXPECT_EQ(TextureOf(m_apsPictures[3]), "overs4day");
    // Values the table has no caption for: "normal", "sunny", "5 day"; a temperature out of
    // range selects nothing (the first choice stays).
    Enter(29, 7, 0, 9, 0, 0);
    EXPECT_EQ(Shown(m_psPitch), "normal");
    EXPECT_EQ(Shown(m_psWeather), "sunny");
    EXPECT_EQ(Shown(m_psTemperature), "warm");
    EXPECT_EQ(Shown(m_psLength), "5 day");
    // A zero flag does nothing.
    FeToggleButtonSelect(m_psPitch, "wet");
    EXPECT_EQ(OnChDetailsTransitionIn(nullptr), 0);
    EXPECT_EQ(Shown(m_psPitch), "wet");
}

TEST_F(ConditionsTest, LongMatchesAndNightsRuleEachOtherOut)
{
    // With "4 day" or "5 day", the weather passes over "night" (and "evening").
    Enter(29, 2, 2, 2, -1, 5);
    EXPECT_EQ(Reached(OnChLoWeatherR1, m_psWeather),
              (std::vector<std::string>{"overcast", "grey", "sunny", "overcast", "grey", "sunny", "overcast", "grey"}));
    EXPECT_FALSE(Has(Reached(OnChLoWeatherL1, m_psWeather), "night"));
    // With "night", the length passes over the long matches.
    Enter(29, 2, 5, 2, 10, 1);
    ASSERT_EQ(Shown(m_psWeather), "night");
    const std::vector<std::string> asLengths = Reached(OnChLoOversR1, m_psLength);
    EXPECT_FALSE(Has(asLengths, "4 day"));
    EXPECT_FALSE(Has(asLengths, "5 day"));
    EXPECT_TRUE(Has(asLengths, "50 overs"));
    EXPECT_FALSE(Has(Reached(OnChLoOversL1, m_psLength), "5 day"));
    // Docklands under a five-day match: the only weather is ruled out; it stays put.
    Enter(5, 2, 5, 2, -1, 5);
    OnChLoWeatherR1(m_psWeather);
    EXPECT_EQ(Shown(m_psWeather), "night");
    // Leaving writes the captions back.
    Enter(29, 2, 2, 2, 50, 1);
    OnChLoPitchR1(m_psPitch);
    OnChLoOversR1(m_psLength);
    OnChLoOversR1(m_psLength);
    EXPECT_EQ(Shown(m_psLength), "5 day");
    EXPECT_EQ(TextureOf(m_apsPictures[0]), "phard");
    OnChDetailsTransitionOut(m_psScreen);
    EXPECT_EQ(MatchSetupGetPitch(), 3);
    EXPECT_EQ(MatchSetupGetOvers(), -1);
    EXPECT_EQ(MatchSetupGetDays(), 5);
    EXPECT_EQ(MatchSetupGetSky(), 2);
    EXPECT_EQ(MatchSetupGetTemperature(), 2);
}

TEST_F(ConditionsTest, CoolIsANightAtTheGroundsWithCoolNights)
{
    for (int iStadium : {1, 9, 61, 65, 80}) {
        SCOPED_TRACE(iStadium);
        Enter(iStadium, 2, 2, 2, 50, 1);
        // The list of this ground does contain "cool", but "cool" waits for a night and the ground
        // offers none, so the steps never stop there.
        if (iStadium == 80) {
            // Harare has no lights: never cool there.
            EXPECT_FALSE(Has(Reached(OnChLoTempR1, m_psTemperature), "cool"));
            continue;
        }
        ASSERT_EQ(Shown(m_psWeather), "sunny");
        // Under a day sky the steps pass over "cool".
        EXPECT_FALSE(Has(Reached(OnChLoTempR1, m_psTemperature), "cool"));
        EXPECT_FALSE(Has(Reached(OnChLoTempL1, m_psTemperature), "cool"));
        // At night "cool" is there, and "hot" is not.
        FeToggleButtonSelect(m_psWeather, "night");
        const std::vector<std::string> asNight = Reached(OnChLoTempR1, m_psTemperature);
        EXPECT_TRUE(Has(asNight, "cool"));
        EXPECT_FALSE(Has(asNight, "hot"));
        EXPECT_EQ(Shown(m_psWeather), "night");
    }
    // Elsewhere "cool" needs no night.
    Enter(29, 2, 2, 2, 50, 1);
    EXPECT_TRUE(Has(Reached(OnChLoTempR1, m_psTemperature), "cool"));
}

TEST_F(ConditionsTest, TheStepsAreSafeOnAnyChooserAndWithoutTheScreen)
{
    Enter(29);
    // Each step is tried with no control, with a text control and with the pitch chooser, which
    // belongs to the first two handlers and is foreign to the other six. What is checked is that
    // every call comes back with 0.
    for (FeHandler pfn : {OnChLoPitchL1, OnChLoPitchR1, OnChLoWeatherL1, OnChLoWeatherR1, OnChLoTempL1, OnChLoTempR1,
                          OnChLoOversL1, OnChLoOversR1}) {
        EXPECT_EQ(pfn(nullptr), 0);
        EXPECT_EQ(pfn(m_apsPictures[0]), 0) << "not a chooser";
        EXPECT_EQ(pfn(m_psPitch), 0) << "another screen's chooser";
    }
    // Entering after practice (ground 83, no row): nothing to choose, nothing read.
    Enter(83);
    EXPECT_TRUE(SetupChoices(m_psPitch).empty());
    EXPECT_TRUE(SetupChoices(m_psWeather).empty());
    OnChLoWeatherR1(m_psWeather);
    OnChLoTempL1(m_psTemperature);
    OnChDetailsTransitionOut(m_psScreen);
    EXPECT_EQ(MatchSetupGetSky(), 2) << "no caption: the stored value stays";
    // The pictures: a caption without a picture leaves the picture as it was.
    FeButton* psSky = NewToggle(FeFindWindow(m_psScreen->pWindows, 0), 99, "blue|sunny");
    FeButtonSetTexture(m_apsPictures[1], "weathr04");
    ChDetailsSyncWeatherPicture(psSky, m_apsPictures[1]);
    EXPECT_EQ(TextureOf(m_apsPictures[1]), "weathr04");
    ChDetailsSyncWeatherPicture(psSky, nullptr);
    ChDetailsSyncLengthPicture(nullptr, m_apsPictures[3]);
}

// ---------------------------------------------------------------------------------------
// Practice, the line-up jump, the stadium shortcuts and the team-select reset

TEST_F(SetupScreensTest, PracticeWithoutAControllerAsksForOneAndDoesNotStart)
{
    // The state is compared with its value before the call, so the case does not depend on which
    // state the fixture starts in. The set-up already holds the practice competition and ground 83
    // afterwards: they are stored even though the start is refused.
    const E_GameState eBefore = GameStateGet();
    m_sLog.Take();
    EXPECT_EQ(OnStartPractice(nullptr), 0);
    EXPECT_EQ(MatchSetupGetTournamentType(), (int)TT_PRACTICE);
    EXPECT_EQ(MatchSetupGetStadium(), 83);
    EXPECT_EQ(FeGetRoot()->msTournament.eType, (uint32_t)TT_PRACTICE);
    EXPECT_EQ(GameStateGet(), eBefore);
    EXPECT_EQ(m_sLog.Count("you must assign a controller before entering practice"), 1);
}

TEST_F(SetupScreensTest, TheLineupJumpSelectsTheSideOfItsButton)
{
    // The target screen has to exist before the jump, since the jump is checked by the screen that
    // is current afterwards.
    FeScreen* psLineup = NewScreen(2);
    FeScreen* psFrom = NewScreen(86);
    FeWindow* psWindow = NewWindow(psFrom, 0);
    MakeCurrent(psFrom);
    MatchSetupSetTeam(0, TEAM_INDIA);
    MatchSetupSetTeam(1, TEAM_KENYA);
    struct CASE {
        int iButton;
        int iSelected;
    };
    for (const CASE& c : {CASE{12, TEAM_INDIA}, CASE{33, TEAM_KENYA}}) {
        // The selected team is cleared and the starting screen made current before every jump,
        // because the jump before has changed both; a stale value could otherwise pass for a
        // result. Button 12 stands for side 0 and button 33 for side 1.
        MatchSetupGet()->m_uSelectedTeam = 0;
        MakeCurrent(psFrom);
        OnGoToChangeLineup(NewText(psWindow, (uint16_t)c.iButton));
        EXPECT_EQ(MatchSetupGetSelectedTeamId(), c.iSelected);
        EXPECT_EQ(FeGetRoot()->mpCurrentScreen, psLineup);
    }
    MatchSetupGet()->m_uSelectedTeam = 0;
    MakeCurrent(psFrom);
    // A button that belongs to neither side still opens the line-up screen, but selects no team.
    OnGoToChangeLineup(NewText(psWindow, 5));
    EXPECT_EQ(MatchSetupGetSelectedTeam(), nullptr);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, psLineup);
    // Screen 30 for the championship's team select.
    FeScreen* ps30 = NewScreen(30);
    OnGoToEnglishChampionshipTeamSelect(nullptr);
    EXPECT_EQ(FeGetRoot()->mpCurrentScreen, ps30);
}

TEST_F(SetupScreensTest, TheResetPutsEveryTeamSelectChooserBackToItsStart)
{
    // One row for each screen: the chooser ids that go back to "cpu" and those that go back to
    // "none".
    struct SCREEN {
        int iId;
        std::vector<int> aiCpu, aiNone;
    };
    // Counts from the first id to the last, both included: Every(5, 5, 30) gives 5, 10, 15, 20, 25
    // and 30, and Every(4, 5, 89) gives eighteen ids. Screen 107 follows no even step, so its ids
    // are written out.
    auto Every = [](int iFirst, int iStep, int iLast) {
        std::vector<int> ai;
        for (int i = iFirst; i <= iLast; i += iStep)
            ai.push_back(i);
        return ai;
    };
    const std::vector<SCREEN> asScreens = {
        {74, Every(5, 5, 30), {}},    {84, Every(5, 5, 30), {}},    {63, Every(5, 5, 30), {}},
        {47, Every(4, 5, 89), {}},    {30, Every(4, 5, 89), {}},    {104, Every(4, 5, 89), {}},
        {55, {}, Every(4, 5, 89)},    {113, Every(4, 5, 39), Every(44, 5, 69)},
        {116, Every(5, 10, 95), {}},  {92, Every(4, 5, 69), {}},
        {107, {5, 25}, {15, 35, 45, 55, 65, 75, 85, 95}},
    };
    std::vector<std::pair<FeButton*, std::string>> asExpected;
    // The choosers are made on their first caption, "human", which is neither of the two reset
    // values, so a chooser the reset missed is seen. Each one is kept with the caption it should
    // end on, and one loop can check them all.
    for (const SCREEN& s : asScreens) {
        FeWindow* psWindow = NewWindow(NewScreen(s.iId), 0);
        for (int iId : s.aiCpu)
            asExpected.push_back({NewToggle(psWindow, (uint16_t)iId, "human|cpu|none"), "cpu"});
        for (int iId : s.aiNone)
            asExpected.push_back({NewToggle(psWindow, (uint16_t)iId, "human|cpu|none"), "none"});
        // A neighbour outside the table is left alone.
        asExpected.push_back({NewToggle(psWindow, 3, "human|cpu|none"), "human"});
    }
    // One call resets the choosers of all eleven screens. No screen was made current here, so the
    // handler has to find them by their numbers.
    EXPECT_EQ(OnResetTeamSelect(nullptr), 0);
    for (const auto& r : asExpected)
        EXPECT_EQ(Shown(r.first), r.second) << FeButtonGetId(r.first);
}

TEST_F(SetupScreensTest, TheStadiumShortcutsLoadTheirGroundsModels)
{
    m_sLog.Take();
    EXPECT_EQ(OnSetStadiumAuckland(nullptr), 0);
    EXPECT_EQ(OnSetStadiumDunedin(nullptr), 0);
    // No model control to load into here: the loader says which ground it was asked for.
    const std::vector<std::string> asLines = m_sLog.Take();
    // A log line counts once if it names either ground. Two lines are expected, one for each
    // shortcut.
    int iAsked = 0;
    for (const std::string& s : asLines)
        iAsked += s.find("stadium 46") != std::string::npos || s.find("stadium 48") != std::string::npos ? 1 : 0;
    EXPECT_EQ(iAsked, 2);
}

}  // namespace
