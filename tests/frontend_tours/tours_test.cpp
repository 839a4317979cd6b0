// The foreign tours on screens made in memory with the ids the layouts give them, over the
// generated database: the select screen's map and panels, the select press, the day
// handlers, the calendar and the success meter, a whole tour simulated fixture by fixture
// through its recorder, a saved tour shown again, and the winner screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/tourney/tourney.h"
#include "lib/frontend/tours/tours.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/sim/sim.h"
#include "lib/tournament/tournament.h"
#include "tests/femenu/modal_standins.h"
#include "tests/frontend_common/screen_fixture.h"
#include "tests/frontend_tours/simulate.h"
#include "tests/match_sim/sim_fixture.h"

namespace {

// The order matters: Shown() walks this array, so expected lists must follow it and not ascending
// order. The Zimbabwe and New Zealand tour therefore expects {15, 12}, and the one day circuit
// {16, 13}.
constexpr int kMapIds[7] = {10, 14, 15, 12, 11, 16, 13};
constexpr int kCaribbeanDay = 143;
constexpr int kCaribbeanTeams = 154;

// A null text becomes "(none)", because building a std::string from a null pointer is undefined
// and a failed comparison should still print something readable.
std::string TextOf(const FeButton* ps)
{
    const char* psz = FeButtonGetText(ps);
    return psz != nullptr ? psz : "(none)";
}

std::string Texture(const FeButton* ps)
{
    return ps != nullptr && ps->sText.pszTexture != nullptr ? ps->sText.pszTexture : "(none)";
}

// Compares red, green and blue and leaves alpha out, because the calendar uses alpha separately to
// hide days. The control must exist, since the pointer is read without a check.
bool Lit(const FeButton* ps)
{
    const RwRGBA& s = ps->sText.sTextColour;
    return s.red == 255 && s.green == 174 && s.blue == 0;
}

// Builds the screens the tour handlers look up by id, then drives those handlers directly. The
// helpers and the handlers meet in the global root from FeGetRoot(): its screen list, current
// screen and msTournament. A test usually makes a screen current, sets a toggle, calls a handler,
// and reads the outcome back from the controls and the tournament.
class ToursTest : public FeScreenFixture {
protected:
    void SetUp() override
    {
        FeScreenFixture::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so the failure
        // has to be checked here before more screens are built on a half-made root.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SimLoadDemoDatabase()) << "the generated database is missing or damaged";
        SquadSelectQueueReset();
        MakeSelectScreen();
        MakeTeamSelect(kCaribbeanTeams);
        // Day screens are made for a run of ids, so a handler for another tour finds its own: the
        // caribbean tour uses 143, the one-day tour 148 and the long australia tour 141.
        for (int iDay = 141; iDay <= 151; ++iDay)
            MakeDayScreen(iDay);
        NewWindow(NewScreen(kSquadSelectScreen), 0);
        // On these success screens text 11 takes the winner's name and control 7 the badge
        // texture. Both must exist before OnForeignTourWinnerTransitionIn runs on them.
        for (int iSuccess = 220; iSuccess <= 230; ++iSuccess) {
            FeWindow* ps = NewWindow(NewScreen(iSuccess), 0);
            NewText(ps, 11);
            NewText(ps, 7);
        }
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the database goes back while the base fixture is
        // still standing.
        SimRestoreDemoDatabase();
        FeScreenFixture::TearDown();
    }

    FeScreen* Screen(int iId) { return FeFindScreen(FeGetRoot()->mpScreenList, iId); }
    FeButton* Control(int iScreen, int iId) { return FeGetScreenButton(iScreen, 0, iId); }
    // Gives -1 when no screen is current, so a test comparing ids fails with a message instead of
    // reading through a null pointer.
    int Current(void)
    {
        FeScreen* ps = FeGetRoot()->mpCurrentScreen;
        return ps != nullptr ? ps->usId : -1;
    }
    // Sets the current screen directly, without running a transition handler. That is why tests of
    // the select screen call Sync() or a step handler to bring the map up to date. The screen must
    // already have been made.
    void MakeCurrent(int iScreen)
    {
        FeScreen* ps = Screen(iScreen);
        FeGetRoot()->mpCurrentScreen = ps;
        ps->pCurrentWindow = FeFindWindow(ps->pWindows, 0);
    }

    void MakeSelectScreen(void)
    {
        FeScreen* ps = NewScreen(kTourSelectScreen);
        FeWindow* psWindow = NewWindow(ps, 0);
        std::string sLabels;
        // The labels come from the tour catalogue in enum order, joined by "|", with the separator
        // put before each label but the first. Two more choices follow, which leaves "world tour"
        // last; a step back from the first label wraps round to it.
        for (uint32_t e = TT_AUSTRALIA_LONG_TOUR; e <= TT_NEW_ZEALAND_ZIMBABWE_TOUR; ++e)
            sLabels += (sLabels.empty() ? "" : "|") + std::string(FTourCatalogueOf(e)->pszLabel);
        sLabels += "|Caribbean Tour|world tour";
        NewToggle(psWindow, 2, sLabels.c_str());
        for (int iId : kMapIds)
            NewText(psWindow, (uint16_t)iId);
        // Nine panels stand beside seven map ids. Panels 17 and 18 match no highlight, so
        // Opening() expects them to shrink whichever tour is chosen.
        for (int iPanel = 10; iPanel <= 18; ++iPanel)
            NewWindow(ps, iPanel);
    }
    void MakeTeamSelect(int iScreen)
    {
        FeWindow* ps = NewWindow(NewScreen(iScreen), 0);
        NewToggle(ps, 2, "england|india|pakistan");
        NewText(ps, 200);
    }
    // Day d is both a text and a window with id 50 + d, so the 1st is 51 and the 31st is 81. Tests
    // for the calendar rely on that offset for the digits and for the cell borders.
    void MakeDayScreen(int iScreen)
    {
        FeScreen* ps = NewScreen(iScreen);
        FeWindow* psWindow = NewWindow(ps, 0);
        for (int iId : {9, 15, 16, 17, 18, 19, 21, 24, 25, 200, 201})
            NewText(psWindow, (uint16_t)iId);
        for (int iDay = 1; iDay <= 31; ++iDay) {
            NewText(psWindow, (uint16_t)(50 + iDay), std::to_string(iDay).c_str());
            // The border starts white with an alpha of 200 rather than 255, so the calendar test
            // can tell a kept alpha from one overwritten by an opaque highlight colour.
            NewWindow(ps, 50 + iDay)->sBorderColour = {255, 255, 255, 200};
        }
        NewWindow(ps, kTourMeterBar);
        NewText(NewWindow(ps, kTourMeterText), 2);
    }

    FeButton* Toggle(void) { return Control(kTourSelectScreen, 2); }
    // Steps through the choices with an exact comparison. The limit of 20 steps must stay above
    // the number of choices; it ends the search for a label that is absent, and the assertion then
    // names it.
    void Choose(const char* pszLabel)
    {
        // Exactly this choice: "Caribbean Tour" stands beside "caribbean tour".
        for (int i = 0; i < 20 && TextOf(Toggle()) != pszLabel; ++i)
            FeToggleButtonNext(Toggle());
        ASSERT_EQ(TextOf(Toggle()), pszLabel);
    }
    void Sync(void) { OnForeignTourSelectTransitionIn(Screen(kTourSelectScreen)); }
    std::vector<int> Shown(void)
    {
        std::vector<int> ai;
        for (int iId : kMapIds)
            if (FeButtonIsVisible(Control(kTourSelectScreen, iId)))
                ai.push_back(iId);
        return ai;
    }
    // Reads a panel's direction from its tick function: growing panels are returned in ascending
    // id order, and the others must be shrinking. A panel with neither tick fails here, so a
    // caller comparing the list also checks the closed panels.
    std::vector<int> Opening(void)
    {
        std::vector<int> ai;
        for (int iPanel = 10; iPanel <= 18; ++iPanel) {
            const FeWindow* ps = FeGetScreenWindow(kTourSelectScreen, iPanel);
            if (ps->pfnTick == FeWindowGrowTick)
                ai.push_back(iPanel);
            else
                EXPECT_EQ(ps->pfnTick, FeWindowShrinkTick) << "panel " << iPanel;
        }
        return ai;
    }

    // A fixture on a day of a month.
    static GENERICMATCH Fixture(int iMonth, int iDay)
    {
        GENERICMATCH s{};
        s.TeamA = 7;
        s.TeamB = 0;
        s.Overs = -1;
        // The month is packed counting from zero and the day counting from one, so Fixture(3, 12)
        // is 12 april and Fixture(0, 31) is 31 january.
        s.Info = ((uint32_t)iMonth << GENERICMATCH_INFO_MONTH_SHIFT) | ((uint32_t)iDay << GENERICMATCH_INFO_DAY_SHIFT);
        return s;
    }
    int LitDays(int iScreen)
    {
        int iCount = 0;
        for (int iId = 51; iId <= 81; ++iId)
            iCount += Lit(Control(iScreen, iId)) ? 1 : 0;
        return iCount;
    }
    // A day that the month has reads 255 here; a hidden day reads something else. The control
    // stays in place either way.
    uint8_t Alpha(int iScreen, int iDay) { return Control(iScreen, 50 + iDay)->sText.sTextColour.alpha; }

    // Starts the caribbean tour for the side its team toggle shows.
    void StartCaribbean(const char* pszSide)
    {
        // The order is needed: the day handler takes the touring side from the team toggle of the
        // screen, so the screen must be current and the toggle set before the call.
        MakeCurrent(kCaribbeanTeams);
        FeToggleButtonSelect(Control(kCaribbeanTeams, 2), pszSide);
        ASSERT_EQ(OnGoToFTourCaribbeanDay(Control(kCaribbeanTeams, 20)), FE_HANDLED);
        ASSERT_EQ(FeGetRoot()->msTournament.eType, (uint32_t)TT_CARIBBEAN_TOUR);
    }

    // The next fixture simulated and recorded, as the play-next handlers and the after-match
    // update do it.
    void SimulateNext(uint32_t eType)
    {
        // The lookup gives null once the tour is over, and the assertion then leaves this helper
        // before a null fixture reaches the simulation. Loops in the tests check the same lookup
        // first.
        const GENERICMATCH* psFixture = TournamentNextUnplayedGame(&FeGetRoot()->msTournament);
        ASSERT_NE(psFixture, nullptr);
        SimulateTourFixture(psFixture);
        Record(eType, 1);
    }
    // Passes on to the recorder of the given tour. With bRecord at 1 the simulated match is
    // written into the tournament; with 0, as after loading a save, the day screen is shown and
    // the tournament stays as it was. A tour type used in a new test needs its own case here.
    static void Record(uint32_t eType, int bRecord)
    {
        switch (eType) {
        case TT_CARIBBEAN_TOUR:
            FTourCaribbeanUpdateAfterMatch(bRecord);
            break;
        case TT_ODI_TOUR:
            FTourODITourUpdateAfterMatch(bRecord);
            break;
        case TT_AUSTRALIA_LONG_TOUR:
            FTourAustraliaLongUpdateAfterMatch(bRecord);
            break;
        case TT_SOUTH_AFRICA_TOUR:
            FTourSouthAfricaUpdateAfterMatch(bRecord);
            break;
        default:
            FAIL() << "no recorder for type " << eType;
        }
    }
};

// ---------------------------------------------------------------------------------------
// The select screen

TEST_F(ToursTest, TheMapShowsEachTourItsHostsAndPanels)
{
    // Each row gives the toggle label, the highlights in kMapIds order, and the texture expected
    // on control 13. The texture is checked even when 13 is hidden: "world tour" shows no
    // highlight, yet control 13 must still carry "ft_map_d".
    const struct {
        const char* pszChoice;
        std::vector<int> aiShown;
        const char* pszMap;
    } kCases[] = {
        {"australia ashes tour", {14}, "ft_map_d"},   {"england ashes tour", {11}, "ft_map_d"},
        {"long australia tour", {14}, "ft_map_d"},    {"short england tour", {11}, "ft_map_d"},
        {"sub-continent tour", {13}, "ft_map_d"},     {"south africa tour", {16}, "ft_map_d"},
        {"zimbabwe & new zealand", {15, 12}, "ft_map_d"}, {"Caribbean Tour", {10}, "ft_map_d"},
        {"one day circuit tour", {16, 13}, "ft_map_h"}, {"long england tour", {11}, "ft_map_d"},
        {"world tour", {}, "ft_map_d"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszChoice);
        Choose(c.pszChoice);
        Sync();
        EXPECT_EQ(Shown(), c.aiShown);
        // Shown() answers in map order and Opening() in ascending order, so the expected ids are
        // sorted before they are compared as panels: {15, 12} becomes {12, 15}.
        std::vector<int> aiPanels = c.aiShown;
        std::sort(aiPanels.begin(), aiPanels.end());
        EXPECT_EQ(Opening(), aiPanels);
        EXPECT_EQ(Texture(Control(kTourSelectScreen, 13)), c.pszMap);
    }
}

TEST_F(ToursTest, StepsOfTheToggleFollowTheMapAndAMissingHighlightChangesNothing)
{
    MakeCurrent(kTourSelectScreen);
    Choose("long australia tour");
    EXPECT_EQ(OnForeignTourSelectR1(Toggle()), FE_HANDLED);
    EXPECT_EQ(TextOf(Toggle()), "short australia tour");
    EXPECT_EQ(Shown(), std::vector<int>({14}));
    // The first step back returns to "long australia tour", the first choice, and the second wraps
    // to the last one, "world tour", which has no hosts to show.
    EXPECT_EQ(OnForeignTourSelectL1(Toggle()), FE_HANDLED);
    EXPECT_EQ(OnForeignTourSelectL1(Toggle()), FE_HANDLED);
    EXPECT_EQ(TextOf(Toggle()), "world tour");
    EXPECT_TRUE(Shown().empty());

    m_sLog.Take();
    // Choose() moves the toggle without touching the map, so the map is still empty from "world
    // tour". With one highlight passed as null, the call must log and leave it that way, even
    // though the other six are valid.
    Choose("caribbean tour");
    ForeignTournSyncMapWithLabel(Toggle(), Control(20, 10), Control(20, 14), Control(20, 15), Control(20, 12),
                                 Control(20, 11), nullptr, Control(20, 13));
    EXPECT_TRUE(Shown().empty()) << "nothing changed";
    EXPECT_EQ(m_sLog.Count("(ForeignTournSyncMapWithLabel) : Inavlid Pointer!!!"), 1);

    FeGetRoot()->mpCurrentScreen = nullptr;
    EXPECT_EQ(OnForeignTourSelectR1(Toggle()), FE_HANDLED);
    EXPECT_EQ(m_sLog.Count("(OnForeignTourSelectR1p) : Invalid Screen Pointer!!!"), 1);
    EXPECT_EQ(OnForeignTourSelectTransitionIn(nullptr), FE_HANDLED);
    EXPECT_EQ(m_sLog.Count("(OnForeignTourSelectTransitionInp) : Invalid Screen Pointer!!!"), 1);
}

TEST_F(ToursTest, TheSelectPressGoesToTheTeamChoiceOrStartsAnAshesTour)
{
    MakeCurrent(kTourSelectScreen);
    Choose("Caribbean Tour");
    FeToggleButtonSelect(Control(kCaribbeanTeams, 2), "india");
    EXPECT_EQ(OnForeginTourSelectX(Toggle()), FE_HANDLED);
    EXPECT_EQ(Current(), kCaribbeanTeams);
    EXPECT_EQ(TextOf(Control(kCaribbeanTeams, 2)), "india") << "a step back and forth keeps the side";
    EXPECT_EQ(FeGetRoot()->msTournament.eType, 0u) << "no tour started yet";

    // This choice leads nowhere: the press is handled, but the select screen stays current and no
    // team choice opens.
    MakeCurrent(kTourSelectScreen);
    Choose("world tour");
    EXPECT_EQ(OnForeginTourSelectX(Toggle()), FE_HANDLED);
    EXPECT_EQ(Current(), kTourSelectScreen);

    // An ashes tour has its side fixed, so the press skips the team choice, starts the tournament
    // with team 7 as the human side and goes straight to squad selection.
    Choose("australia ashes tour");
    EXPECT_EQ(OnForeginTourSelectX(Toggle()), FE_HANDLED);
    EXPECT_EQ(Current(), kSquadSelectScreen);
    const CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    EXPECT_EQ(r.eType, (uint32_t)TT_FULL_ASHES_AUSTRALIA_TOUR);
    EXPECT_TRUE(TournamentIsHuman(&FeGetRoot()->msTournament, 7)) << "england tours australia";
    EXPECT_EQ(TextOf(Control(146, 15)), "old") << "caption untouched";
    EXPECT_TRUE(FeButtonIsVisible(Control(146, 19)));
}

// ---------------------------------------------------------------------------------------
// The day handlers

TEST_F(ToursTest, ADayHandlerStartsTheTourAndFillsItsDayScreen)
{
    StartCaribbean("india");
    EXPECT_EQ(Current(), kSquadSelectScreen);
    const CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    EXPECT_EQ((int)r.CaribbeanTour.TouringTeam, TEAM_INDIA);
    EXPECT_TRUE(TournamentIsHuman(&FeGetRoot()->msTournament, TEAM_INDIA));
    EXPECT_EQ(FTourGetOvers(), 20) << "no screen 235";

    const GENERICMATCH* psFirst = TournamentNextUnplayedGame(&FeGetRoot()->msTournament);
    ASSERT_NE(psFirst, nullptr);
    // Info holds several fields in one word, so the month is shifted down and then masked to drop
    // the bits above it. The result indexes the month names directly, as both count from zero.
    const int iMonth = (int)((psFirst->Info >> GENERICMATCH_INFO_MONTH_SHIFT) & GENERICMATCH_INFO_MONTH_MASK);
    const int iDay = (int)((psFirst->Info >> GENERICMATCH_INFO_DAY_SHIFT) & GENERICMATCH_INFO_DAY_MASK);
    char szKind[kTourKindTextBytes];
    FTourGetMatchKindText(psFirst, szKind);
    EXPECT_EQ(TextOf(Control(kCaribbeanDay, 19)), szKind);
    std::string sMonth = TournamentGetMonthNames(iMonth)[MONTHNAME_LONG];
    std::string sShort = TournamentGetMonthNames(iMonth)[MONTHNAME_SHORT];
    for (char& c : sMonth)
        c = (char)tolower(c);
    for (char& c : sShort)
        c = (char)tolower(c);
    EXPECT_EQ(TextOf(Control(kCaribbeanDay, 21)), sMonth);
    EXPECT_EQ(TextOf(Control(kCaribbeanDay, 18)), sShort + " " + std::to_string(iDay));
    // With a start position of 0, rfind can match at the beginning alone, so this tests that the
    // text starts with "at " without fixing the ground's name.
    EXPECT_EQ(TextOf(Control(kCaribbeanDay, 17)).rfind("at ", 0), 0u);
    EXPECT_TRUE(Lit(Control(kCaribbeanDay, 50 + iDay)));
    EXPECT_EQ(LitDays(kCaribbeanDay), 1);
    EXPECT_GT(FeButtonIsEnabled(Control(kCaribbeanDay, 9)), 0);
    EXPECT_EQ(TextOf(FeGetScreenButton(kCaribbeanDay, kTourMeterText, 2)), "0.0%");
}

TEST_F(ToursTest, ATeamToggleNamingNoTeamStartsNothing)
{
    MakeCurrent(kCaribbeanTeams);
    // The old choices are cleared first so that "nobody" is the one left. The handler then has a
    // toggle but no team, and must leave both the tournament type and the screen as they were.
    FeToggleButtonClearChoices(Control(kCaribbeanTeams, 2));
    FeToggleButtonSetChoices(Control(kCaribbeanTeams, 2), "nobody");
    m_sLog.Take();
    EXPECT_EQ(OnGoToFTourCaribbeanDay(nullptr), FE_HANDLED);
    EXPECT_EQ(m_sLog.Count("(OnGoToFTourCaribbeanDayp) : Invalid Team!!!"), 1);
    EXPECT_EQ(FeGetRoot()->msTournament.eType, 0u);
    EXPECT_EQ(Current(), kCaribbeanTeams);

    // A missing screen is answered differently from a bad team name: the press is refused here,
    // whereas the unknown team above was logged and counted as handled.
    FeGetRoot()->mpCurrentScreen = nullptr;
    EXPECT_EQ(OnGoToFTourAustraliaLongDay(nullptr), FE_REFUSED);
}

// ---------------------------------------------------------------------------------------
// Calendar, meter, kind and overs

TEST_F(ToursTest, TheCalendarHidesTheDaysAMonthLacksAndMovesItsHighlight)
{
    const struct {
        int iMonth, iDay;
        bool b29, b30, b31;
    } kCases[] = {
        {1, 3, true, false, false},  // february keeps its 29th
        {3, 12, true, true, false},  // april
        {0, 31, true, true, true},   // january
        {10, 2, true, true, false},  // november
        {11, 40, true, true, true},  // a day past the calendar lights nothing
        {20, 5, true, true, true},   // a month past the year hides nothing
    };
    // The rows share one screen, so each call must also undo the one before. April has to bring
    // back the 30th that february hid, january the 31st, and day 40 must clear november's
    // highlight although it lights nothing itself.
    FeScreen* psDay = Screen(kCaribbeanDay);
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.iMonth) + "/" + std::to_string(c.iDay));
        const GENERICMATCH s = Fixture(c.iMonth, c.iDay);
        FTourSyncCalendar(psDay, &s);
        EXPECT_EQ(Alpha(kCaribbeanDay, 29) == 255, c.b29);
        EXPECT_EQ(Alpha(kCaribbeanDay, 30) == 255, c.b30);
        EXPECT_EQ(Alpha(kCaribbeanDay, 31) == 255, c.b31);
        const bool bOnCalendar = c.iDay >= 1 && c.iDay <= 31;
        EXPECT_EQ(LitDays(kCaribbeanDay), bOnCalendar ? 1 : 0);
        if (bOnCalendar) {
            EXPECT_TRUE(Lit(Control(kCaribbeanDay, 50 + c.iDay)));
            const FeWindow* psCell = FeGetScreenWindow(kCaribbeanDay, 50 + c.iDay);
            EXPECT_EQ(psCell->sBorderColour.green, 174);
            EXPECT_EQ(psCell->sBorderColour.alpha, 200) << "alpha kept";
            EXPECT_EQ(psCell->iShapeDirty, 1);
        }
    }
    // The same day in two months keeps its lit border; no fixture clears it.
    const GENERICMATCH sMay = Fixture(4, 9), sJune = Fixture(5, 9);
    FTourSyncCalendar(psDay, &sMay);
    // Cell 59 is both the old highlight and the new one. The old must be cleared before the new is
    // lit; in the other order the 9th would end up dark.
    FTourSyncCalendar(psDay, &sJune);
    EXPECT_TRUE(Lit(Control(kCaribbeanDay, 59)));
    EXPECT_EQ(FeGetScreenWindow(kCaribbeanDay, 59)->sBorderColour.green, 174);
    FTourSyncCalendar(psDay, nullptr);
    EXPECT_EQ(LitDays(kCaribbeanDay), 0);
    EXPECT_EQ(FeGetScreenWindow(kCaribbeanDay, 59)->sBorderColour.green, 255);
    FTourSyncCalendar(nullptr, &sMay);  // no screen: nothing
}

TEST_F(ToursTest, TheMeterShowsTheBestRateClampedAndItsBar)
{
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    r.eType = TT_CARIBBEAN_TOUR;
    // The rate is clamped to 0 to 100 and the bar is two units wide per per cent: 62.5 gives 125,
    // and 250 is cut to 100 and gives 200. NAN needs its own row because each ordered comparison
    // with it is false, so a simple range check can let it through.
    const struct {
        float fBest;
        const char* pszText;
        float fWidth;
    } kCases[] = {{62.5f, "62.5%", 125.0f}, {100.0f, "100.0%", 200.0f}, {0.0f, "0.0%", 0.0f},
                  {250.0f, "100.0%", 200.0f}, {-5.0f, "0.0%", 0.0f}, {NAN, "0.0%", 0.0f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszText);
        r.CaribbeanTour.m_fBestSuccessRate = c.fBest;
        // Reset in each row, so the later check proves that this update marked the bar for
        // redrawing and not an earlier one.
        FeGetScreenWindow(kCaribbeanDay, kTourMeterBar)->iShapeDirty = 0;
        OnFTourUpdateProgressMeter();
        EXPECT_EQ(TextOf(FeGetScreenButton(kCaribbeanDay, kTourMeterText, 2)), c.pszText);
        EXPECT_FLOAT_EQ(FeGetScreenWindow(kCaribbeanDay, kTourMeterBar)->fWidth, c.fWidth);
        EXPECT_EQ(FeGetScreenWindow(kCaribbeanDay, kTourMeterBar)->iShapeDirty, 1);
    }
    m_sLog.Take();
    r.eType = TT_TEST_SERIES;
    OnFTourUpdateProgressMeter();
    EXPECT_EQ(m_sLog.Count("(OnFTourUpdateProgressMeter) : Invalid Pointer!!!"), 1);
}

TEST_F(ToursTest, KindTextsAndOvers)
{
    GENERICMATCH s = Fixture(0, 1);
    s.TeamA = TEAM_INDIA;
    s.TeamB = TEAM_WEST_INDIES;
    char sz[kTourKindTextBytes];
    s.Overs = -1;
    FTourGetMatchKindText(&s, sz);
    // The expected text follows GenericMatchIsTest for this pair of teams, so the check is on the
    // wording for each kind and not on how a fixture is classed.
    EXPECT_STREQ(sz, GenericMatchIsTest(&s) ? "test match" : "tour match");
    s.Overs = 50;
    FTourGetMatchKindText(&s, sz);
    EXPECT_STREQ(sz, GenericMatchIsOdi(&s) ? "one day international" : "tour match");
    // The text has 21 characters and needs a 22nd byte for its terminator, hence strictly less
    // than. A longer kind text would need the buffer size looked at again.
    EXPECT_LT(strlen("one day international"), (size_t)kTourKindTextBytes);
    FTourGetMatchKindText(nullptr, sz);
    EXPECT_STREQ(sz, "");

    FeWindow* ps = NewWindow(NewScreen(kTourOversScreen), 0);
    FeButton* psOvers = NewToggle(ps, 15, "10 overs|20 OVERS|50 overs|100 overs");
    // The overs are read from the chosen label whatever its letter case. "100 overs" is not a
    // length the tour accepts, so it gives 20, the same value as when the overs screen is absent.
    const struct {
        const char* pszChoice;
        int iOvers;
    } kCases[] = {{"10 overs", 10}, {"20 OVERS", 20}, {"50 overs", 50}, {"100 overs", 20}};
    for (const auto& c : kCases) {
        FeToggleButtonSelect(psOvers, c.pszChoice);
        EXPECT_EQ(FTourGetOvers(), c.iOvers) << c.pszChoice;
    }
}

// ---------------------------------------------------------------------------------------
// Whole tours and the winner

TEST_F(ToursTest, ATourPlayedToItsEndReadsFinishedAndShowsItsEndOnce)
{
    StartCaribbean("india");
    int iFixtures = 0;
    // The cap of 40 lies well above the 17 fixtures expected, so a tour that fails to advance ends
    // in a failed count instead of an endless loop.
    while (TournamentNextUnplayedGame(&FeGetRoot()->msTournament) != nullptr && iFixtures < 40) {
        SimulateNext(TT_CARIBBEAN_TOUR);
        ++iFixtures;
        ASSERT_EQ(Current(), kCaribbeanDay);
    }
    EXPECT_EQ(iFixtures, 17);
    EXPECT_EQ(TextOf(Control(kCaribbeanDay, 17)), "finished");
    for (int iId : {15, 16, 18, 19, 21, 24, 25, 200, 201})
        EXPECT_FALSE(FeButtonIsVisible(Control(kCaribbeanDay, iId))) << iId;
    EXPECT_EQ(LitDays(kCaribbeanDay), 0) << "the calendar is cleared";
    // Only the second stage's results count in the table: a played row exists.
    int iPlayed = 0;
    for (const GENERICSTANDING& s : FeGetRoot()->msTournament.CaribbeanTour.Standings)
        iPlayed += (int)s.Played;
    EXPECT_GT(iPlayed, 0);

    // The play control afterwards shows the success screen once.
    FeGetRoot()->msTournament.CaribbeanTour.m_fBestSuccessRate = 80.0f;
    EXPECT_EQ(OnPlayNextFTourCaribbeanMatch(nullptr), FE_HANDLED);
    EXPECT_EQ(Current(), 222);
    MakeCurrent(kCaribbeanDay);
    EXPECT_EQ(OnPlayNextFTourCaribbeanMatch(nullptr), FE_HANDLED);
    EXPECT_EQ(Current(), kCaribbeanDay);
    EXPECT_EQ(FeButtonIsEnabled(Control(kCaribbeanDay, 9)), 0);
}

// Below 75 per cent the play control shows the failed-tour message once instead of the
// success screen, and the day screen stays.
TEST_F(ToursTest, ATourBelowSeventyFivePerCentShowsItsMessageOnce)
{
    StartCaribbean("india");
    int iFixtures = 0;
    while (TournamentNextUnplayedGame(&FeGetRoot()->msTournament) != nullptr && iFixtures < 40) {
        SimulateNext(TT_CARIBBEAN_TOUR);
        ++iFixtures;
    }
    ASSERT_EQ(iFixtures, 17);
    // Every match the touring side played went to its opponent: a rate of 0.
    S_CaribbeanTourPart& r = FeGetRoot()->msTournament.CaribbeanTour;
    // The fixtures are rewritten along with the stored rate so that the two agree on a rate of 0.
    // Matches between two other teams keep their winners.
    for (GENERICMATCH& s : r.Fixtures) {
        const int iTourist = (int)r.TouringTeam;
        if (s.TeamA == iTourist || s.TeamB == iTourist)
            s.Winner = (int8_t)(s.TeamA == iTourist ? s.TeamB : s.TeamA);
    }
    r.m_fBestSuccessRate = 0.0f;
    ModalScriptReset();
    int iBoxes = 0;
    // Counting frame 1 alone makes iBoxes the number of boxes opened, however many frames each
    // runs. Setting the result stands in for the player's answer.
    ModalScript().pfnEachFrame = [&iBoxes](int iFrame) {
        iBoxes += iFrame == 1 ? 1 : 0;
        FeGetRoot()->miMessageBoxResult = 1;
    };
    m_sLog.Take();
    const std::vector<std::string> asLines = m_sLog.TakeDuring([this] {
        for (int iPress = 0; iPress < 2; ++iPress) {
            EXPECT_EQ(OnPlayNextFTourCaribbeanMatch(nullptr), FE_HANDLED);
            EXPECT_EQ(Current(), kCaribbeanDay);
        }
    });
    EXPECT_EQ(iBoxes, 1);
    const std::string sBox = std::string("FeMessageBox : ") + FeStringsGetString(44);
    EXPECT_EQ(std::count_if(asLines.begin(), asLines.end(),
                            [&sBox](const std::string& s) { return s.find(sBox) != std::string::npos; }),
              1);
    EXPECT_EQ(FeButtonIsEnabled(Control(kCaribbeanDay, 9)), 0);
    // The callback holds a reference to the local iBoxes, so it must be removed before this
    // function returns; a later box would otherwise write to a dead variable.
    ModalScript().pfnEachFrame = nullptr;
}

// A result counts in the table only when the stage after the next-fixture lookup is the
// second round: the fixture that ends the second round moves the stage on first and counts
// nowhere, while the one that ends the first round (in the caribbean tour) counts.
TEST_F(ToursTest, TheStageIsTestedAfterTheNextFixtureLookup)
{
    const struct {
        uint32_t eType;
        int iTeamScreen;
        uint32_t uFrom, uTo;  // the stage change looked at
        bool bCounts;         // the fixture that makes it counts
    } kCases[] = {{TT_SOUTH_AFRICA_TOUR, 162, TST_SECONDROUND, TST_FINALS, false},
                  {TT_CARIBBEAN_TOUR, kCaribbeanTeams, TST_FIRSTROUND, TST_SECONDROUND, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.eType);
        // SetUp already made the caribbean team screen but not 162. Checking first avoids a second
        // screen with the same id, which a lookup by id could not tell apart.
        if (Screen(c.iTeamScreen) == nullptr)
            MakeTeamSelect(c.iTeamScreen);
        MakeCurrent(c.iTeamScreen);
        FeToggleButtonSelect(Control(c.iTeamScreen, 2), "pakistan");
        ASSERT_EQ(FTourStartDay(c.eType), FE_HANDLED);
        CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
        ASSERT_EQ(r.eType, c.eType);
        GENERICSTANDING* psTable = c.eType == TT_CARIBBEAN_TOUR ? r.CaribbeanTour.Standings : r.SouthAfricaTour.Standings;
        const int iRows = c.eType == TT_CARIBBEAN_TOUR ? 5 : 6;
        // The lambda keeps a pointer into the live tournament, so each call sees the table as it
        // stands then. Comparing the sum before and after one fixture shows whether that fixture
        // counted. iRows must not exceed the rows of the chosen table.
        auto Played = [psTable, iRows] {
            int iPlayed = 0;
            for (int i = 0; i < iRows; ++i)
                iPlayed += (int)psTable[i].Played;
            return iPlayed;
        };
        int iChanges = 0, iCounted = 0;
        for (int i = 0; i < 40 && TournamentNextUnplayedGame(&r) != nullptr; ++i) {
            // The fixture, stage and total are taken before the step, because recording moves the
            // tour on and the lookup would then give the next fixture. The pointer is kept so that
            // the Winner can be read once the result is in; a negative value means no winner.
            const GENERICMATCH* psFixture = TournamentNextUnplayedGame(&r);
            const uint32_t uBefore = r.SubType;
            const int iBefore = Played();
            SimulateNext(c.eType);
            const bool bCounted = Played() != iBefore;
            iCounted += bCounted ? 1 : 0;
            if (bCounted)
                EXPECT_EQ(r.SubType, (uint32_t)TST_SECONDROUND) << "fixture " << i;
            if (uBefore == c.uFrom && r.SubType == c.uTo) {
                ++iChanges;
                // A drawn fixture counts for nobody, so only a decided one says which way.
                if (psFixture->Winner >= 0)
                    EXPECT_EQ(bCounted, c.bCounts) << "fixture " << i;
            }
        }
        // Proves that the loop met the stage change once. Without this, a tour that skipped the
        // change would pass, since the checks inside the loop would not have run.
        EXPECT_EQ(iChanges, 1);
        EXPECT_GT(iCounted, 0);
    }
}

TEST_F(ToursTest, TheOdiTourEndsAsTourFinishedAndALoadedTourRecordsNothing)
{
    MakeTeamSelect(161);
    MakeCurrent(161);
    FeToggleButtonSelect(Control(161, 2), "england");
    ASSERT_EQ(OnGoToFTourODITourDay(nullptr), FE_HANDLED);
    SimulateNext(TT_ODI_TOUR);
    // A copy of the whole tournament, so the byte comparison below catches a change to fixtures,
    // stage or rates as well as to the standings.
    const CRICKETTOURNAMENT sBefore = FeGetRoot()->msTournament;
    m_sLog.Take();
    Record(TT_ODI_TOUR, 0);
    EXPECT_EQ(memcmp(&sBefore, &FeGetRoot()->msTournament, sizeof(sBefore)), 0) << "nothing recorded";
    EXPECT_EQ(m_sLog.Count("Update After Match"), 0);
    EXPECT_EQ(Current(), 148);
    // Starts at 1 because one fixture was already simulated before the reload check.
    int iFixtures = 1;
    while (TournamentNextUnplayedGame(&FeGetRoot()->msTournament) != nullptr && iFixtures < 60) {
        SimulateNext(TT_ODI_TOUR);
        ++iFixtures;
    }
    EXPECT_EQ(TextOf(Control(148, 17)), "tour finished");
    // Each of the three one-day series kept its own table.
    const S_OdiTourPart& s = FeGetRoot()->msTournament.OdiTour;
    // Each table is summed separately. If the results of the three series ran into one table, the
    // other two would stay at 0 and fail.
    for (const GENERICSTANDING* psTable : {s.StandingsOne, s.StandingsTwo, s.StandingsThree}) {
        int iPlayed = 0;
        for (int i = 0; i < 10; ++i)
            iPlayed += (int)psTable[i].Played;
        EXPECT_GT(iPlayed, 0);
    }
}

// The ending differs from the caribbean tour, whose calendar is cleared: here the text also reads
// "finished", but one day stays highlighted.
TEST_F(ToursTest, TheLongAustraliaTourKeepsItsLastDayLit)
{
    MakeTeamSelect(152);
    MakeCurrent(152);
    FeToggleButtonSelect(Control(152, 2), "england");
    ASSERT_EQ(OnGoToFTourAustraliaLongDay(nullptr), FE_HANDLED);
    int iFixtures = 0;
    while (TournamentNextUnplayedGame(&FeGetRoot()->msTournament) != nullptr && iFixtures < 40) {
        SimulateNext(TT_AUSTRALIA_LONG_TOUR);
        ++iFixtures;
    }
    EXPECT_EQ(TextOf(Control(141, 17)), "finished");
    EXPECT_EQ(LitDays(141), 1);
}

TEST_F(ToursTest, TheAshesWinnerNeedsSeventyFivePerCent)
{
    CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    // No fixture is played; the tournament is set up with team 7 as the touring side and the rate
    // is then written by hand, so the winner depends on that number alone.
    InitTournament(TT_FULL_ASHES_AUSTRALIA_TOUR, TM_DEFAULT, &r, 7, 50);
    const struct {
        float fBest;
        const char* pszName;
        // The two rows sit on either side of the limit: 74.9 gives the win to the hosts, team 0,
        // and exactly 75.0 already gives it to the tourists, team 7.
        const char* pszBadge;
    } kCases[] = {{74.9f, "australia", TeamGetById(0)->m_pszBadge}, {75.0f, "england", TeamGetById(7)->m_pszBadge}};
    for (const auto& c : kCases) {
        r.FullAshesAustraliaTour.m_fBestSuccessRate = c.fBest;
        EXPECT_EQ(OnForeignTourWinnerTransitionIn(Screen(225)), FE_HANDLED);
        EXPECT_EQ(TextOf(Control(225, 11)), c.pszName);
        EXPECT_EQ(Texture(Control(225, 7)), c.pszBadge);
    }
    // A damaged save's team id shows nothing.
    r.eType = TT_CARIBBEAN_TOUR;
    r.CaribbeanTour.TouringTeam = 69;
    // The text is set to a known word first, so that any name written for the bad team id would
    // show up in the check below.
    FeButtonSetText(Control(222, 11), "kept");
    EXPECT_EQ(OnForeignTourWinnerTransitionIn(Screen(222)), FE_HANDLED);
    EXPECT_EQ(TextOf(Control(222, 11)), "kept");
    EXPECT_EQ(OnForeignTourWinnerTransitionIn(nullptr), FE_HANDLED);
}

}  // namespace
