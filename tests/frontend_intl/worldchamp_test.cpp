// The world championship on screens made in memory with the ids the layouts give them, over
// the generated database: the region and overs tables, the host region map, the start with
// its human sides queued for squad selection, a whole championship between computer sides
// played through the play controls to its winner, the standings screens and the winner
// screen without a screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/intl/intl.h"
#include "lib/frontend/tourney/tourney.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"
#include "tests/frontend_common/screen_fixture.h"
#include "tests/match_sim/sim_fixture.h"

namespace worldcup {

// Stands in "(none)" for a null text, since building a std::string from a null pointer is
// undefined. A control without text then fails a comparison with a readable word instead of
// crashing the run.
std::string TextOf(const FeButton* ps)
{
    const char* psz = FeButtonGetText(ps);
    return psz != nullptr ? psz : "(none)";
}

// Takes a null control as well as a null texture name, so a missing control shows up as "(none)"
// in the failure message.
std::string Texture(const FeButton* ps)
{
    return ps != nullptr && ps->sText.pszTexture != nullptr ? ps->sText.pszTexture : "(none)";
}

bool Visible(const FeButton* ps)
{
    return FeButtonIsVisible(ps) != 0;
}

// The choices are parted by "|". The last one, "mars", is no region the game knows: it is there to
// reach the fallbacks, which are region 5 in the parameter table and a map with no label shown.
const char* const kRegionChoices =
    "australia & new zealand|england & wales|india, pakistan & sri lanka|south africa & zimbabwe|west indies|mars";

// The helpers build screens on demand in the frontend's shared root, so each test makes just the
// screens and controls its handlers look up. The tournament record, the user profile and the
// database are shared too, which is why SetUp and TearDown bracket them.
class WorldCupTest : public FeScreenFixture {
protected:
    void SetUp() override
    {
        FeScreenFixture::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so the failure
        // has to be asked for here before going on.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SimLoadDemoDatabase()) << "the generated database is missing or damaged";
        S_UserProfile* ps = UserGetCurrent();
        // A whole copy is kept because the next line changes the live profile in place; TearDown
        // writes the copy back so the options don't leak into other tests.
        m_sSavedProfile = *ps;
        ps->m_uOptions &= ~(USER_OPT_INJURIES | USER_OPT_VIEW_CPU_MATCHES);
        // Starts with an empty queue, so that squad selection shows just the sides the test itself
        // makes human.
        SquadSelectQueueReset();
    }
    void TearDown() override
    {
        *UserGetCurrent() = m_sSavedProfile;
        SimRestoreDemoDatabase();
        FeScreenFixture::TearDown();
    }

    // Gives a reference into the root, not a copy: tests write fixtures and standings straight
    // through it, and the handlers read the same record.
    static CRICKETTOURNAMENT& Record() { return FeGetRoot()->msTournament; }
    FeScreen* Screen(int iScreen) { return FeFindScreen(FeGetRoot()->mpScreenList, iScreen); }
    // Finds the window or makes it, along with its screen when that is missing too. Some callers
    // use it for that effect alone and drop the result. Texts and Choose rely on it, so the order
    // in which a test sets up its screens doesn't matter.
    FeWindow* Window(int iScreen, int iWindow = 0)
    {
        FeScreen* ps = Screen(iScreen);
        if (ps == nullptr)
            ps = NewScreen(iScreen);
        // The list is tested before the search because a screen that has just been made may have
        // no windows yet.
        FeWindow* psWindow = ps->pWindows != nullptr ? FeFindWindow(ps->pWindows, iWindow) : nullptr;
        return psWindow != nullptr ? psWindow : NewWindow(ps, iWindow);
    }
    // Searches window 0, the same one Window() makes by default. Controls put in another window
    // are not found through this.
    FeButton* Control(int iScreen, int iId) { return FeGetScreenButton(iScreen, 0, iId); }
    // Gives -1 when no screen is current, a value that equals no screen id, so a test can compare
    // without checking for null first.
    static int Current(void)
    {
        const FeScreen* ps = FeGetRoot()->mpCurrentScreen;
        return ps != nullptr ? ps->usId : -1;
    }
    // Sets the pointers directly instead of calling SetCurrentScreen, so this helper itself runs
    // no transition handler. The screen must already exist. Its current window is set too, because
    // the region handlers log an error and give up when the screen has none.
    void MakeCurrent(int iScreen)
    {
        FeScreen* ps = Screen(iScreen);
        FeGetRoot()->mpCurrentScreen = ps;
        ps->pCurrentWindow = FeFindWindow(ps->pWindows, 0);
    }
    // Adds new controls on every call and doesn't look for existing ids. A fresh text reads "old",
    // which later tests use to prove that a handler left it alone.
    void Texts(int iScreen, std::initializer_list<int> aiIds)
    {
        FeWindow* ps = Window(iScreen);
        for (int i : aiIds)
            NewText(ps, (uint16_t)i);
    }
    // The toggle is made on the first call and reused afterwards, so pszChoices counts just the
    // first time. Calling again with another choice is how a test changes a setting, for example
    // from "2003" to "custom".
    FeButton* Choose(int iScreen, int iId, const char* pszChoices, const char* pszChoice)
    {
        FeButton* ps = Control(iScreen, iId);
        if (ps == nullptr)
            ps = NewToggle(Window(iScreen), (uint16_t)iId, pszChoices);
        FeToggleButtonSelect(ps, pszChoice);
        // Catches a choice that isn't in the toggle's list here, rather than later as a puzzling
        // result from a handler.
        EXPECT_EQ(TextOf(ps), pszChoice);
        return ps;
    }

    // The region screen: toggle 2, labels 10 to 19 (less the one left out), the six map windows.
    void MakeRegionScreen(int iLeaveOut = -1)
    {
        Choose(kWorldCupRegionScreen, 2, kRegionChoices, "west indies");
        for (int i = 10; i < 20; ++i)
            if (i != iLeaveOut)
                NewText(Window(kWorldCupRegionScreen), (uint16_t)i);
        // Called for the making alone. These six ids are also the labels the map can't do without;
        // labels 12, 15, 18 and 19 have no window of their own.
        for (int i : {10, 11, 13, 14, 16, 17})
            Window(kWorldCupRegionScreen, i);
        MakeCurrent(kWorldCupRegionScreen);
    }
    // The stage screens with their panels, squad selection and the controller choice.
    void MakeStageScreens(void)
    {
        Texts(kWorldCupFirstRoundScreen, {200, 201, 17, 24, 25, 30, 31});
        Texts(kWorldCupSuperSixScreen, {200, 201, 17, 24, 25, 30, 31});
        Texts(kWorldCupSemiFinalsScreen, {200, 201, 22, 24, 25, 27, 203, 204, 32, 34, 35, 37});
        Texts(kWorldCupFinalScreen, {4, 19, 200, 201, 22, 24, 25, 105, 120});
        Texts(kWorldCupWinnerScreen, {7, 11});
        Texts(138, {1});
        // The handlers are attached so that entering one of these screens fills its controls
        // during play. This must follow the Texts calls above, which make the screens: Screen()
        // would give null before them.
        ImpAddImpEx(&Screen(kWorldCupSuperSixScreen)->pImps, MsgTransitionIn, OnWorldCupSuper6TransitionIn);
        ImpAddImpEx(&Screen(kWorldCupSemiFinalsScreen)->pImps, MsgTransitionIn, OnWorldCupSemiFinalsTransitionIn);
        ImpAddImpEx(&Screen(kWorldCupFinalScreen)->pImps, MsgTransitionIn, OnWorldCupFinalTransitionIn);
        ImpAddImpEx(&Screen(kWorldCupWinnerScreen)->pImps, MsgTransitionIn, OnWorldCupWinnerTransitionIn);
        Texts(kSquadSelectScreen, {1, 20, 22, 90});
        NewToggle(Window(kSquadSelectScreen), 21, "batting|bowling|fielding|general");
        // Squad selection gets three line-cursor lists, so the tests with human sides can run its
        // real fill and continue handlers.
        for (int i = 0; i < 3; ++i) {
            FeListControl* psList = FeListControlCreate(0, 0, 300, 200, 3);
            psList->iCursorMode = FELIST_LINE;
            FeScreenAddListControl(Screen(kSquadSelectScreen), psList);
        }
    }
    // Settings 91 (season and overs), region 239, team select 92 with every nation on "cpu"
    // but those named; 92 current.
    void MakeSetup(const char* pszSeason, const char* pszOvers, const char* pszRegion,
                   std::initializer_list<int> aiUsers)
    {
        // The region toggle is set even for a "2003" season, where the start must ignore it. That
        // lets a test pair "2003" with a region and see that the record still holds 0.
        Choose(kWorldCupSettingsScreen, 3, "2003|custom", pszSeason);
        Choose(kWorldCupSettingsScreen, 15, "10 overs|20 overs|50 overs|overs", pszOvers);
        Choose(kWorldCupRegionScreen, 2, kRegionChoices, pszRegion);
        // The nations' toggles sit five ids apart, 4, 9, 14 and so on to 69, which makes 14 of
        // them. Callers name human sides by these control ids and not by team: 9 is England and 29
        // is India.
        for (int i = 4; i <= 69; i += 5) {
            const bool bUser = std::find(aiUsers.begin(), aiUsers.end(), i) != aiUsers.end();
            Choose(kWorldCupSetupScreen, i, "cpu|user|users", bUser ? "user" : "cpu");
        }
        Texts(kWorldCupSetupScreen, {75, 105});
        // The start is refused when no screen is current, so this has to be done before
        // OnGoToWorldCupDay.
        MakeCurrent(kWorldCupSetupScreen);
    }

    // Counts fixtures by their played flag over the whole record. The two groups give 42, the
    // super six 9, the semi-finals 2 and the final 1, so a finished championship counts 54. The
    // stage borders used by the long test, 42 and 51, come from the same sums.
    int PlayedCount(void)
    {
        const S_WorldCupPart& r = Record().WorldCup;
        int n = 0;
        auto Count = [&n](const GENERICMATCH* ps, int iCount) {
            for (int i = 0; i < iCount; ++i)
                n += (ps[i].Info & GENERICMATCH_INFO_PLAYED) ? 1 : 0;
        };
        Count(r.GroupFixtures[0], kWorldCupGroupFixtures);
        Count(r.GroupFixtures[1], kWorldCupGroupFixtures);
        Count(r.SuperSixFixtures, kWorldCupSuperSixFixtures);
        Count(r.SemiFinals, 2);
        Count(&r.Final, 1);
        return n;
    }

    // Written back by TearDown.
    S_UserProfile m_sSavedProfile;
};

// ---------------------------------------------------------------------------------------
// Tables

TEST(WorldCupTables, RegionsOversAndTeamControls)
{
    // The mixed-case entry shows that case doesn't matter. A name that isn't known, or an empty
    // one, falls to 5, the same as the West Indies, while null gives 0, the value the record also
    // holds when no custom region applies.
    const struct {
        const char* psz;
        int iRegion;
    } asRegions[] = {{"australia & new zealand", 1}, {"England & Wales", 2}, {"india, pakistan & sri lanka", 3},
                     {"south africa & zimbabwe", 4}, {"west indies", 5},     {"mars", 5},
                     {"", 5},                        {nullptr, 0}};
    for (const auto& c : asRegions)
        EXPECT_EQ(WorldCupRegionParameter(c.psz), c.iRegion) << (c.psz ? c.psz : "NULL");
    // The number is read from the front of the caption, so "20" works without its unit. A caption
    // with no number, a zero, a null and a number too large for an int all give 20.
    const struct {
        const char* psz;
        int iOvers;
    } asOvers[] = {{"50 overs", 50}, {"10 overs", 10}, {"20", 20},  {"overs", 20},
                   {"0 overs", 20},  {"", 20},         {nullptr, 20}, {"99999999999 overs", 20}};
    for (const auto& c : asOvers)
        EXPECT_EQ(WorldCupOversFromCaption(c.psz), c.iOvers) << (c.psz ? c.psz : "NULL");
    // Indexed by the nation's place on the screen: control 4 + 5 * k stands for team aiTeams[k].
    // For example control 29 is k = 5 and gives team 13.
    const int aiTeams[14] = {0, 7, 23, 30, 27, 13, 32, 39, 43, 1, 3, 15, 21, 20};
    for (int k = 0; k < 14; ++k)
        EXPECT_EQ(WorldCupTeamOfControl(4 + 5 * k), aiTeams[k]);
    // Ids outside the pattern give 69, the empty team. 5 lies between two nations' toggles, and 74
    // is 4 + 5 * 14, one step past the last of them.
    for (int iOther : {0, 5, 74, 105})
        EXPECT_EQ(WorldCupTeamOfControl(iOther), 69);
}

// ---------------------------------------------------------------------------------------
// The host region map

TEST_F(WorldCupTest, EachRegionShowsItsLabelsAndOpensItsWindow)
{
    // Starts on "west indies", with the labels and windows all present, so each case below changes
    // a complete map.
    MakeRegionScreen();
    const struct {
        const char* pszRegion;
        std::vector<int> aiLabels;
        int iWindow;
    } asCases[] = {{"west indies", {10}, 10},
                   {"england & wales", {11}, 11},
                   {"india, pakistan & sri lanka", {13, 18, 19}, 13},
                   {"australia & new zealand", {14, 15}, 14},
                   {"south africa & zimbabwe", {12, 16}, 16},
                   {"mars", {}, -1}};
    FeButton* psToggle = Control(kWorldCupRegionScreen, 2);
    for (const auto& c : asCases) {
        SCOPED_TRACE(c.pszRegion);
        // Step onto the choice from the one before it, as the pad does.
        FeToggleButtonSelect(psToggle, c.pszRegion);
        // Going one back and then forward through the handler ends on the same choice, but makes
        // the handler do the stepping and redraw the map. Selecting the choice directly would
        // leave the map untouched.
        FeButtonOnL1(psToggle);
        OnWorldCupRegionSelectR1(psToggle);
        // Stops here if the two steps didn't cancel out, since the label checks would then be
        // judging another region.
        ASSERT_EQ(TextOf(psToggle), c.pszRegion);
        // Checks the hidden labels as well as the shown ones, so a label left over from the
        // previous region is caught.
        for (int i = 10; i < 20; ++i) {
            const bool bShown = std::find(c.aiLabels.begin(), c.aiLabels.end(), i) != c.aiLabels.end();
            EXPECT_EQ(Visible(Control(kWorldCupRegionScreen, i)), bShown) << i;
        }
        // A window is judged by the tick function it was given, so no frames need to run. With
        // "mars" the wanted id is -1 and all six must be shrinking; window 17 is opened by none of
        // these choices.
        for (int i : {10, 11, 13, 14, 16, 17}) {
            const FeWindow* ps = FeGetScreenWindow(kWorldCupRegionScreen, i);
            EXPECT_EQ(ps->pfnTick, i == c.iWindow ? FeWindowGrowTick : FeWindowShrinkTick) << i;
        }
    }
}

TEST_F(WorldCupTest, TheMapNeedsItsSixLabelsAndTheHandlersTheirScreen)
{
    // Leaves out one needed label at a time. The handler has to find all six before it hides
    // anything, or a failed call would leave the map half changed.
    for (int iMissing : {10, 11, 13, 14, 16, 17}) {
        SCOPED_TRACE(iMissing);
        MakeRegionScreen(iMissing);
        // A label that does exist in this pass: 11 when 10 is the missing one, otherwise 10. It
        // must still be visible after the failed call.
        FeButton* psAny = Control(kWorldCupRegionScreen, iMissing == 10 ? 11 : 10);
        // Empties the log, so that the message found below comes from this pass and not from an
        // earlier one.
        m_sLog.Take();
        OnWorldCupRegionSelectTransitionIn(nullptr);
        EXPECT_TRUE(m_sLog.Saw("(WorldCupSyncMapWithLabel) : Inavlid Pointer!!!"));
        EXPECT_TRUE(Visible(psAny)) << "nothing hidden";
        // The current screen is let go before the list is freed, so the root never points at freed
        // memory. The new empty list gives the next pass a clean start; without it
        // MakeRegionScreen would find the old labels, including the one meant to be missing.
        FeGetRoot()->mpCurrentScreen = nullptr;
        FeScreenListFree(FeGetRoot()->mpScreenList);
        FeGetRoot()->mpScreenList = FeListNodeAlloc();
    }
    m_sLog.Take();
    // The loop ended with no current screen, which is the first of the two failures. The second
    // needs a current screen that has no window, so the screen is made bare below.
    OnWorldCupRegionSelectL1(nullptr);
    EXPECT_TRUE(m_sLog.Saw("(OnWorldCupRegionSelectL1p) : Invalid Screen Pointer!!!"));
    NewScreen(kWorldCupRegionScreen);
    FeGetRoot()->mpCurrentScreen = Screen(kWorldCupRegionScreen);
    OnWorldCupRegionSelectR1(nullptr);
    EXPECT_TRUE(m_sLog.Saw("(OnWorldCupRegionSelectR1p) : Invalid Window Pointer!!!"));
}

TEST_F(WorldCupTest, SettingsContinueByTheSeasonAndTheRegionScreenGoesOnToTeamSelect)
{
    Texts(kWorldCupSetupScreen, {1});
    // The region screen is made and becomes current, while the settings screen is left out on
    // purpose for the first call.
    MakeRegionScreen();
    OnWorldCupSetupContinue(nullptr);
    EXPECT_EQ(Current(), kWorldCupRegionScreen) << "no settings screen: no change";
    Choose(kWorldCupSettingsScreen, 3, "2003|custom", "2003");
    OnWorldCupSetupContinue(nullptr);
    EXPECT_EQ(Current(), kWorldCupSetupScreen);
    // "2003" skips the region screen because its host is fixed; "custom" goes there first. Both
    // ways end at team select, the second by way of the region screen's own continue.
    Choose(kWorldCupSettingsScreen, 3, "2003|custom", "custom");
    OnWorldCupSetupContinue(nullptr);
    EXPECT_EQ(Current(), kWorldCupRegionScreen);
    OnWorldCupRegionSelectX(nullptr);
    EXPECT_EQ(Current(), kWorldCupSetupScreen);
}

// ---------------------------------------------------------------------------------------
// Starting

TEST_F(WorldCupTest, TheStartTakesTheRegionOnlyInACustomSeasonAndTheOversFromTheCaption)
{
    // The stage screens are built once and the cases start one championship after another over
    // them, so each start must also overwrite what the last one left in the record.
    MakeStageScreens();
    const struct {
        const char* pszSeason;
        const char* pszOvers;
        const char* pszRegion;
        uint32_t uRegion;
        int iOvers;
    } asCases[] = {{"custom", "50 overs", "west indies", 5, 50},   {"custom", "10 overs", "mars", 5, 10},
                   {"custom", "overs", "england & wales", 2, 20},  {"custom", "20 overs", "australia & new zealand", 1, 20},
                   {"2003", "50 overs", "england & wales", 0, 50}};
    for (const auto& c : asCases) {
        SCOPED_TRACE(std::string(c.pszSeason) + " " + c.pszOvers + " " + c.pszRegion);
        MakeSetup(c.pszSeason, c.pszOvers, c.pszRegion, {});
        EXPECT_EQ(OnGoToWorldCupDay(nullptr), FE_HANDLED);
        EXPECT_EQ(Record().eType, (uint32_t)TT_WORLD_CHAMPIONSHIP);
        // "mars" is stored as 5 by the fallback, and the last case must store 0 although its
        // toggle says England. The caption "overs" has no number and gives 20.
        EXPECT_EQ(Record().WorldCup.HostRegion, c.uRegion);
        // The overs are read from a fixture, which shows that the setting reached the matches
        // themselves.
        EXPECT_EQ(Record().WorldCup.GroupFixtures[0][0].Overs, c.iOvers);
        EXPECT_EQ(Current(), kWorldCupFirstRoundScreen) << "no human side";
        const std::string sVenue = TextOf(Control(kWorldCupFirstRoundScreen, 17));
        // rfind with position 0 can match at the start alone, so this asks whether the venue line
        // begins with "at ".
        EXPECT_EQ(sVenue.rfind("at ", 0), 0u) << sVenue;
    }
    FeGetRoot()->mpCurrentScreen = nullptr;
    EXPECT_EQ(OnGoToWorldCupDay(nullptr), FE_REFUSED);
}

TEST_F(WorldCupTest, TwoHumanSidesChooseTheirSquadsInTableOrderThenTheFirstRound)
{
    // The squad selection screen made here is where the start goes when there are human sides.
    MakeStageScreens();
    // India (29) before England (9) in control order would be wrong: the table puts England first.
    MakeSetup("2003", "50 overs", "west indies", {29, 9});
    // "users" is not "user": Australia stays a computer side.
    Choose(kWorldCupSetupScreen, 4, "cpu|user|users", "users");
    OnGoToWorldCupDay(nullptr);
    EXPECT_TRUE(TournamentIsHuman(&Record(), TEAM_ENGLAND));
    EXPECT_TRUE(TournamentIsHuman(&Record(), TEAM_INDIA));
    EXPECT_FALSE(TournamentIsHuman(&Record(), TEAM_AUSTRALIA));
    ASSERT_EQ(Current(), kSquadSelectScreen);
    // The back and continue screens are checked as well: leaving the selection returns to team
    // select, and the first round comes after the last squad.
    EXPECT_EQ(SquadSelectGetTeamId(), TEAM_ENGLAND);
    EXPECT_EQ(SquadSelectGetBackScreen(), kWorldCupSetupScreen);
    EXPECT_EQ(SquadSelectGetContinueScreen(), kWorldCupFirstRoundScreen);
    // Fills the squad so that continue can go on. The screen id is the same for the second side,
    // so the team id is what shows that the queue moved.
    SquadSelectAutoFill();
    OnSquadSelectContinue(nullptr);
    ASSERT_EQ(Current(), kSquadSelectScreen);
    EXPECT_EQ(SquadSelectGetTeamId(), TEAM_INDIA);
    SquadSelectAutoFill();
    OnSquadSelectContinue(nullptr);
    EXPECT_EQ(Current(), kWorldCupFirstRoundScreen);
}

// ---------------------------------------------------------------------------------------
// A whole championship through the play controls

TEST_F(WorldCupTest, AComputerChampionshipWalksEveryStageToTheWinnerOnce)
{
    MakeStageScreens();
    const int iGroups = 231, iSuperSix = 232, iSemis = 250;
    // The standings screens are not part of MakeStageScreens. This one has six rows, starting at
    // ids 30, 40, 50, 100, 110 and 120, with eight columns each.
    FeWindow* psSuperSix = Window(iSuperSix);
    for (int x : {30, 40, 50, 100, 110, 120})
        for (int k = 0; k < 8; ++k)
            NewText(psSuperSix, (uint16_t)(x + k));
    Texts(iSemis, {22, 200, 201, 24, 25, 27, 32, 203, 204, 34, 35, 37});
    // With no human side, every match is left to the computer and can be played by calling the
    // play controls in a loop.
    MakeSetup("custom", "10 overs", "england & wales", {});
    OnGoToWorldCupDay(nullptr);
    ASSERT_EQ(Current(), kWorldCupFirstRoundScreen);

    // Called before any match is played: a table for a stage that has no teams yet must hide its
    // window rather than show empty rows.
    OnWorldCupSuper6GroupStagesTransitionIn(Screen(iSuperSix));
    EXPECT_EQ(psSuperSix->iState, FEWS_HIDDEN) << "the super six is not seeded yet";
    OnWorldCupSemiGroupStagesTransitionIn(Screen(iSemis));
    EXPECT_EQ(FeGetScreenWindow(iSemis, 0)->iState, FEWS_HIDDEN) << "nor the semi-finals";

    typedef int (*PLAY)(void*);
    // Runs parallel to aiStageScreens: the index of the current screen picks the control a player
    // would press there.
    const PLAY apfnPlay[] = {OnPlayNextWorldCupFirstRoundMatch, OnPlayNextWorldCupSuperSixMatch,
                             OnPlayNextWorldCupSemiFinalMatch, OnPlayNextWorldCupFinalMatch};
    const int aiStageScreens[] = {kWorldCupFirstRoundScreen, kWorldCupSuperSixScreen, kWorldCupSemiFinalsScreen,
                                  kWorldCupFinalScreen};
    std::vector<int> aiSeen;
    // Noted inside the loop and checked after it, because the moments they describe pass while
    // matches are still being played.
    bool bFirstSuperSixShown = false, bSemisHiddenInSuperSix = true;
    m_sLog.TakeDuring([&] {
        // Bounded at 80 so a stage that stops moving on ends the test instead of hanging it. The
        // bound is above 54 because a press need not play a match.
        for (int i = 0; i < 80 && PlayedCount() < 54; ++i) {
            const int iScreen = Current();
            // A screen that isn't a stage gives 4, one past the table, and the check below stops
            // before that index is used.
            const int iStage = (int)(std::find(aiStageScreens, aiStageScreens + 4, iScreen) - aiStageScreens);
            ASSERT_LT(iStage, 4) << "screen " << iScreen;
            const int iBefore = PlayedCount();
            apfnPlay[iStage](nullptr);
            aiSeen.push_back(Current());
            // True on the one pass that plays the last group match. The super six has just been
            // seeded, but the first round's screen stays up, so its panel must already name the
            // next fixture, with TeamB in control 24 and TeamA in 25.
            if (iBefore == 41 && PlayedCount() == 42) {
                // The last first-round fixture: screen 93 shows the first super six fixture.
                const GENERICMATCH& s = Record().WorldCup.SuperSixFixtures[0];
                EXPECT_EQ(Current(), kWorldCupFirstRoundScreen);
                EXPECT_EQ(TextOf(Control(kWorldCupFirstRoundScreen, 24)),
                          FeLowerText(TeamGetById(s.TeamB)->m_pszShortName));
                EXPECT_EQ(TextOf(Control(kWorldCupFirstRoundScreen, 25)),
                          FeLowerText(TeamGetById(s.TeamA)->m_pszShortName));
                OnWorldCupSuper6GroupStagesTransitionIn(Screen(iSuperSix));
                bFirstSuperSixShown = psSuperSix->iState == FEWS_SHOWN;
            }
            // From 43 to 50 matches the super six is under way and the semi-finals aren't known.
            // The flag is and-ed, so one wrong showing is remembered to the end.
            if (PlayedCount() > 42 && PlayedCount() < 51) {
                OnWorldCupSemiGroupStagesTransitionIn(Screen(iSemis));
                bSemisHiddenInSuperSix = bSemisHiddenInSuperSix && FeGetScreenWindow(iSemis, 0)->iState == FEWS_HIDDEN;
            }
        }
    });
    // An ASSERT inside the lambda leaves the lambda alone, so this is what stops the test when the
    // loop broke off early.
    ASSERT_EQ(PlayedCount(), 54);
    EXPECT_TRUE(bFirstSuperSixShown) << "the super six table shows once it is seeded";
    EXPECT_TRUE(bSemisHiddenInSuperSix);
    for (int iScreen : {kWorldCupFirstRoundScreen, kWorldCupSuperSixScreen, kWorldCupSemiFinalsScreen,
                        kWorldCupFinalScreen})
        EXPECT_NE(std::find(aiSeen.begin(), aiSeen.end(), iScreen), aiSeen.end()) << iScreen;
    // aiSeen holds the screen after every press, so a second showing would be counted here.
    EXPECT_EQ(std::count(aiSeen.begin(), aiSeen.end(), kWorldCupWinnerScreen), 1);
    EXPECT_EQ(aiSeen.back(), kWorldCupWinnerScreen);
    EXPECT_EQ(Record().bEndShown, 1u);

    // The winner's screen names the final's winner.
    const GENERICMATCH& sFinal = Record().WorldCup.Final;
    // A negative id would mean the final had no winner, and the team look-ups below need a real
    // one.
    const int iWinner = GetWinnerOfMatch(&sFinal);
    ASSERT_GE(iWinner, 0);
    EXPECT_EQ(TextOf(Control(kWorldCupWinnerScreen, 11)), FeLowerText(TeamGetById(iWinner)->m_pszName));
    EXPECT_EQ(Texture(Control(kWorldCupWinnerScreen, 7)), TeamGetById(iWinner)->m_pszLogo);

    // The final screen: the championship over, the result in place of the venue line.
    OnWorldCupFinalTransitionIn(Screen(kWorldCupFinalScreen));
    EXPECT_EQ(TextOf(Control(kWorldCupFinalScreen, 19)), "championship over");
    const int iLoser = iWinner == sFinal.TeamA ? sFinal.TeamB : sFinal.TeamA;
    EXPECT_EQ(TextOf(Control(kWorldCupFinalScreen, 22)), std::string(FeLowerText(TeamGetById(iWinner)->m_pszCode)) +
                                                             " def. " + FeLowerText(TeamGetById(iLoser)->m_pszCode));
    EXPECT_FALSE(FeButtonIsEnabled(Control(kWorldCupFinalScreen, 4)) > 0) << "nothing left to play";

    // A load after the end rebuilds the final screen and shows no winner again.
    TournamentUpdateAfterMatch(0);
    EXPECT_EQ(Current(), kWorldCupFinalScreen);

    // The semi-final pairings and the super six table as they ended.
    OnWorldCupSemiGroupStagesTransitionIn(Screen(iSemis));
    EXPECT_EQ(FeGetScreenWindow(iSemis, 0)->iState, FEWS_SHOWN);
    const GENERICMATCH& sSemi = Record().WorldCup.SemiFinals[1];
    EXPECT_EQ(TextOf(Control(iSemis, 34)), FeLowerText(TeamGetById(sSemi.TeamB)->m_pszCode));
    EXPECT_NE(TextOf(Control(iSemis, 37)).find(" def. "), std::string::npos);
    EXPECT_NE(TextOf(Control(iSemis, 22)).rfind("at ", 0), 0u) << "the ground alone";
    // A tied match adds no win to either side, so the sum can fall below nine; eight leaves room
    // for one such match.
    int iWins = 0;
    for (const GENERICSTANDING& r : Record().WorldCup.SuperSixStandings)
        iWins += r.Won;
    EXPECT_GE(iWins, 8) << "nine super six fixtures, ties aside";
    (void)iGroups;
}

// ---------------------------------------------------------------------------------------
// The team panel, the final's ratings and a load

TEST_F(WorldCupTest, ThePanelShowsTheNationUnderThePointerAndContinueClearsIt)
{
    MakeSetup("2003", "50 overs", "west indies", {});
    FeWindow* psPanel = Window(kWorldCupSetupScreen);
    FeButton* apsBars[3];
    // Sliders have no fixture helper here, so they are built by hand. The memory is zeroed first
    // because the allocator doesn't clear it, and FeSliderInit need not set every field.
    for (int k = 0; k < 3; ++k) {
        apsBars[k] = (FeButton*)RwMalloc(sizeof(FeButton));
        memset(apsBars[k], 0, sizeof(FeButton));
        FeSliderInit(apsBars[k]);
        apsBars[k]->sSlider.iId = 110 + k;
        Add(psPanel, apsBars[k]);
    }
    FeButton* psIndia = Control(kWorldCupSetupScreen, 29);
    // Four bytes are used: the first is shown as a number in control 105 and the other three go to
    // the bars in reverse, so bar 110 takes puc[3], 111 takes puc[2] and 112 takes puc[1].
    const uint8_t* puc = TeamListGetRatings(TEAM_INDIA);
    ASSERT_NE(puc, nullptr);
    OnWCMouseOver(psIndia);
    EXPECT_EQ(TextOf(Control(kWorldCupSetupScreen, 75)), "india");
    EXPECT_EQ(TextOf(Control(kWorldCupSetupScreen, 105)), std::to_string(puc[0]));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(apsBars[k]->sSlider.sTarget, puc[3 - k]) << k;
        // The bar isn't moved at once: it gets a target and the tick that slides it there.
        EXPECT_EQ(apsBars[k]->sSlider.pfnTick, FeSliderSlideTick);
    }
    // Any other control stands for team 69, the empty team.
    OnWCMouseOver(Control(kWorldCupSetupScreen, 75));
    EXPECT_EQ(TextOf(Control(kWorldCupSetupScreen, 75)), FeLowerText(TeamGetById(69)->m_pszName));
    OnWCContinueMouseOver(Control(kWorldCupSetupScreen, 105));
    // The name is cleared to a single space and not to an empty text, while the rating and the
    // bars go to zero.
    EXPECT_EQ(TextOf(Control(kWorldCupSetupScreen, 75)), " ");
    EXPECT_EQ(TextOf(Control(kWorldCupSetupScreen, 105)), "0");
    for (FeButton* ps : apsBars)
        EXPECT_EQ(ps->sSlider.sTarget, 0);
}

TEST_F(WorldCupTest, ALoadRebuildsTheStageScreenWithoutRecordingAndTheFinalShowsBothSidesRatings)
{
    MakeStageScreens();
    MakeSetup("2003", "50 overs", "west indies", {});
    OnGoToWorldCupDay(nullptr);
    // With no current screen beforehand, the first round's screen can be current afterwards just
    // because the update put it there.
    FeGetRoot()->mpCurrentScreen = nullptr;
    TournamentUpdateAfterMatch(0);
    EXPECT_EQ(Current(), kWorldCupFirstRoundScreen);
    // The argument 0 stands for a load: the stage is rebuilt, but no match may be marked played
    // and no standing may change.
    EXPECT_EQ(PlayedCount(), 0);
    for (const GENERICSTANDING& r : Record().WorldCup.GroupStandings[0])
        EXPECT_EQ(r.Played, 0u);

    // A final seeded but not played: "next match", the continue enabled, both sides' ratings.
    FeWindow* psFinal = Window(kWorldCupFinalScreen);
    FeButton* apsBars[6];
    // The first three bars belong to the side in control 105 and the last three to the side in
    // control 120.
    const int aiBars[6] = {110, 111, 112, 124, 125, 126};
    for (int k = 0; k < 6; ++k) {
        apsBars[k] = (FeButton*)RwMalloc(sizeof(FeButton));
        memset(apsBars[k], 0, sizeof(FeButton));
        FeSliderInit(apsBars[k]);
        apsBars[k]->sSlider.iId = aiBars[k];
        Add(psFinal, apsBars[k]);
    }
    // The stage is set by hand, which saves playing the 53 matches before the final. The fixture
    // is cleared first so no played flag or score from the start remains.
    Record().SubType = TST_FINALS;
    GENERICMATCH& sFinal = Record().WorldCup.Final;
    sFinal = {};
    sFinal.TeamA = TEAM_INDIA;
    sFinal.TeamB = TEAM_AUSTRALIA;
    // Unlike the winner's handler, this one works without being given a screen.
    OnWorldCupFinalTransitionIn(nullptr);
    EXPECT_EQ(TextOf(Control(kWorldCupFinalScreen, 19)), "next match");
    EXPECT_TRUE(FeButtonIsEnabled(Control(kWorldCupFinalScreen, 4)) > 0);
    // TeamB fills the first panel and TeamA the second. The bars run backwards through the ratings
    // in both, so the first bar takes Australia's [3] and the sixth takes India's [1].
    EXPECT_EQ(TextOf(Control(kWorldCupFinalScreen, 105)), std::to_string(TeamListGetRatings(TEAM_AUSTRALIA)[0]));
    EXPECT_EQ(TextOf(Control(kWorldCupFinalScreen, 120)), std::to_string(TeamListGetRatings(TEAM_INDIA)[0]));
    EXPECT_EQ(apsBars[0]->sSlider.sTarget, TeamListGetRatings(TEAM_AUSTRALIA)[3]);
    EXPECT_EQ(apsBars[5]->sSlider.sTarget, TeamListGetRatings(TEAM_INDIA)[1]);
    // Played (as a save may hold it): the venue line carries the result, the end shows once.
    sFinal.Info |= GENERICMATCH_INFO_PLAYED;
    sFinal.Winner = TEAM_AUSTRALIA;
    TournamentUpdateAfterMatch(0);
    EXPECT_EQ(Current(), kWorldCupWinnerScreen) << "the end is shown once, recorded or loaded";
    EXPECT_EQ(TextOf(Control(kWorldCupFinalScreen, 22)), "aus def. ind");
    // The first update noted that the end was shown, so the same record now leads to the final
    // screen instead.
    TournamentUpdateAfterMatch(0);
    EXPECT_EQ(Current(), kWorldCupFinalScreen);
}

// ---------------------------------------------------------------------------------------
// Standings screens and the winner from saved records

TEST_F(WorldCupTest, StandingsRowsNeedAllTheirControlsAndShowABadTeamAsTheNullTeam)
{
    FeScreen* psScreen = NewScreen(231);
    FeWindow* psWindow = NewWindow(psScreen, 0);
    // Seven rows of six columns for group A, with ids 10 + 10 * i + k; leaving out i = 2, k = 4
    // means there is no control 34. Group B's first row follows at 80.
    for (int i = 0; i < 7; ++i)
        for (int k = 0; k < 6; ++k)
            if (!(i == 2 && k == 4))  // group A's third row lacks its tied column
                NewText(psWindow, (uint16_t)(10 + 10 * i + k));
    for (int k = 0; k < 6; ++k)
        NewText(psWindow, (uint16_t)(80 + k));
    S_WorldCupPart& r = Record().WorldCup;
    r.GroupStandings[0][0] = {};
    r.GroupStandings[0][0].Team = TEAM_ENGLAND;
    r.GroupStandings[0][0].Won = 5;
    r.GroupStandings[0][0].Lost = 1;
    r.GroupStandings[0][0].Points = 20;
    r.GroupStandings[1][0].Team = 200;  // from a damaged save
    OnWorldCupGroupStagesTransitionIn(psScreen);
    const CRICKETTEAM* psEngland = TeamGetById(TEAM_ENGLAND);
    // The flag is drawn as one character of a font, so the expected text is a string of length
    // one.
    EXPECT_EQ(TextOf(FeGetScreenButton(231, 0, 10)), std::string(1, (char)psEngland->m_uFlagGlyph));
    EXPECT_EQ(TextOf(FeGetScreenButton(231, 0, 11)), FeLowerText(psEngland->m_pszCode));
    EXPECT_EQ(TextOf(FeGetScreenButton(231, 0, 12)), "5");
    EXPECT_EQ(TextOf(FeGetScreenButton(231, 0, 13)), "1");
    EXPECT_EQ(TextOf(FeGetScreenButton(231, 0, 15)), "20");
    // Control 31 exists and is in the same row as the missing 34. It must stay "old", because a
    // row is written whole or not at all.
    EXPECT_EQ(TextOf(FeGetScreenButton(231, 0, 31)), "old") << "a row with a missing control is not written";
    // Team 200 is out of range. The row is still written, using the entry at kTeamCount in its
    // place.
    EXPECT_EQ(TextOf(FeGetScreenButton(231, 0, 81)), FeLowerText(TeamGetById(kTeamCount)->m_pszCode));

    // The super six: the net run rate with its sign's place, and the badges.
    for (int k = 0; k < 8; ++k)
        NewText(psWindow, (uint16_t)(30 + k));
    r.SuperSixStandings[0] = {};
    r.SuperSixStandings[0].Team = TEAM_INDIA;
    r.SuperSixStandings[0].RunsFor = 500;
    r.SuperSixStandings[0].OversFor = 100;
    r.SuperSixStandings[0].RunsAgainst = 450;
    r.SuperSixStandings[0].OversAgainst = 100;
    r.SuperSixStandings[1].Team = TEAM_KENYA;
    OnWorldCupSuper6GroupStagesTransitionIn(psScreen);
    EXPECT_EQ(psWindow->iState, FEWS_SHOWN);
    // 500 / 100 less 450 / 100 is 5.00 - 4.50 = 0.50, with a space where the minus would stand.
    // With 400 runs it is 4.00 - 4.50 = -0.50, so both texts are five characters wide.
    EXPECT_EQ(TextOf(FeGetScreenButton(231, 0, 37)), " 0.50");
    EXPECT_EQ(Texture(FeGetScreenButton(231, 0, 36)), TeamGetById(TEAM_INDIA)->m_pszBadge);
    r.SuperSixStandings[0].RunsFor = 400;
    OnWorldCupSuper6GroupStagesTransitionIn(psScreen);
    EXPECT_EQ(TextOf(FeGetScreenButton(231, 0, 37)), "-0.50");
}

TEST_F(WorldCupTest, TheWinnerHandlerWithoutAScreenLogsAndChangesNothing)
{
    // The final is already decided in the record, so the missing screen is the one reason for the
    // first call to write nothing.
    Texts(kWorldCupWinnerScreen, {7, 11});
    GENERICMATCH& sFinal = Record().WorldCup.Final;
    sFinal.TeamA = TEAM_INDIA;
    sFinal.TeamB = TEAM_AUSTRALIA;
    sFinal.Winner = TEAM_INDIA;
    sFinal.Info |= GENERICMATCH_INFO_PLAYED;
    m_sLog.Take();
    OnWorldCupWinnerTransitionIn(nullptr);
    EXPECT_TRUE(m_sLog.Saw("(OnWorldCupWinnerTransitionInp) : Invalid Screen!!!"));
    EXPECT_EQ(TextOf(Control(kWorldCupWinnerScreen, 11)), "old");
    // The same record with a screen does write the name, which proves that the earlier "old" came
    // from the null screen and not from bad data.
    OnWorldCupWinnerTransitionIn(Screen(kWorldCupWinnerScreen));
    EXPECT_EQ(TextOf(Control(kWorldCupWinnerScreen, 11)), "india");
    // A winner id no team has (a damaged save) writes nothing.
    FeButtonSetText(Control(kWorldCupWinnerScreen, 11), "old");
    sFinal.Winner = 100;
    OnWorldCupWinnerTransitionIn(Screen(kWorldCupWinnerScreen));
    EXPECT_EQ(TextOf(Control(kWorldCupWinnerScreen, 11)), "old");
}

}  // namespace worldcup
