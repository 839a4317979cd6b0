// The test series: its start from the set-up screen (sides, host, number of tests, human
// sides, then squad selection), the set-up screen's entry, the series screen with the next
// test, the recorder of each test, the winner screen and the squad re-selection screen.
#include "platform/os/os.h"

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/intl/intl.h"
#include "lib/frontend/tourney/tourney.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/venue/venue.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

#include <cstdio>
#include <initializer_list>

namespace {

// Set-up screen controls.
constexpr int kTeam2Chooser = 2;    // the away side (team 2)
// The home side becomes side 0 of the match set-up.
constexpr int kTeam1Chooser = 23;   // the home side (team 1)
constexpr int kHostChooser = 12;
// Room for 31 characters and the terminator; a longer host caption is cut when it is copied.
constexpr size_t kHostCodeBytes = 32;
// The controller toggles tell who plays a side: the caption "user" makes it human.
constexpr int kTeam2Controller = 105;
constexpr int kTeam1Controller = 115;
// The start only checks that this control exists; its text is not read.
constexpr int kSetupRequired = 16;
constexpr int kBadgeLeft = 200;
constexpr int kBadgeRight = 201;
// The settings screen's number of tests.
constexpr int kMatchCountChooser = 15;
// TestSeriesSeries screen controls.
constexpr int kReselect = 12;
// Control ids count only within their own screen: 12 is the host chooser at set-up and the
// re-selection button on the series screen.
constexpr int kTestSeriesContinue = 5;
constexpr int kTestSeriesVenue = 17;
// Team 1 is TeamA of the series and team 2 is TeamB, here as well as for the badges 201 and 200.
constexpr int kTeam1Name = 25;
constexpr int kTeam2Name = 24;
constexpr int kTestSeriesResultCaption = 30;
constexpr int kTestSeriesResultText = 31;

// Used when the settings screen gives no caption or one that is not in the list.
constexpr int kDefaultMatchCount = 5;

CRICKETTOURNAMENT* TestSeriesRecord(void)
{
    return &FeGetRoot()->msTournament;
}

// Returns the series part of the live record by reference, so RecordTest changes the record itself
// and not a copy.
S_TestSeriesPart& TestSeriesSeries(void)
{
    return TestSeriesRecord()->TestSeries;
}

// Accepts a null screen, so the result of a failed screen search can be passed straight in.
FeWindow* TestSeriesWindow0(FeScreen* psScreen)
{
    return psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
}

// Accepts the null window that TestSeriesWindow0 may return. The two can be chained, and a handler
// needs to test only the control it gets at the end.
FeButton* TestSeriesControl(FeWindow* psWindow, int iId)
{
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iId) : NULL;
}

// The screen a transition-in handler was sent to; the current one when it came without.
FeScreen* TestSeriesTargetScreen(void* pTarget)
{
    return pTarget != NULL ? (FeScreen*)pTarget : FeGetRoot()->mpCurrentScreen;
}

// Case does not matter, and a toggle without text counts as not human.
bool ReadsUser(const FeButton* psToggle)
{
    const char* psz = FeButtonGetText(psToggle);
    return psz != NULL && PlatStrCaseCmp(psz, "user") == 0;
}

// Goes by the team's name as the chooser shows it; a chooser without text gives kTeamNone.
int TeamOf(const FeButton* psChooser)
{
    const char* psz = FeButtonGetText(psChooser);
    return psz != NULL ? FeGetTeamIdByName(psz) : kTeamNone;
}

const char* LowerBadge(int iTeam)
{
    return FeLowerText(TeamGetById(iTeam)->m_pszBadge);
}

void TestSeriesSetCaption(FeButton* psButton, const char* pszText)
{
    if (psButton != NULL)
        FeButtonSetText(psButton, pszText);
}

// The number of tests the series holds, never more than its fixture table (a save may say
// anything).
int MatchCount(const S_TestSeriesPart& s)
{
    // Every use of the count as an index goes through this limit, so a larger number in the record
    // cannot lead past the fixtures.
    return s.MatchCount > kTestSeriesMaxMatches ? kTestSeriesMaxMatches : s.MatchCount;
}

// Looks only at the last test the series holds: with a count of 5 that is Fixtures[4]. A count of
// 0 reads no fixture and gives false.
bool LastTestPlayed(const S_TestSeriesPart& s)
{
    const int iCount = MatchCount(s);
    return iCount > 0 && (s.Fixtures[iCount - 1].Info & GENERICMATCH_INFO_PLAYED) != 0;
}

// The call wants places for both sides' victories, but here only the returned team matters;
// kTeamNone stands for a level series.
int SeriesWinner(void)
{
    int iWinsA = 0, iWinsB = 0;
    return TestMatchGetSeriesVictories(TestSeriesRecord(), &iWinsA, &iWinsB);
}

// The test just played takes the result of the match record.
void RecordTest(GENERICMATCH* psTest)
{
    TournamentRecordFixture(psTest);
    S_TestSeriesPart& s = TestSeriesSeries();
    // The counter stops at the size of the fixture table.
    if (s.MatchesDone < kTestSeriesMaxMatches)
        ++s.MatchesDone;
}

}  // namespace

// Turns the chooser's caption into a number: "3 matches" is found at index 2 and gives 3, while an
// unlisted caption such as "7 matches" gives the default of 5.
int TestSeriesMatchCountFromCaption(const char* pszCaption)
{
    // Index i holds the caption for i + 1 tests, so the order must not change.
    static const char* const s_apszCaptions[kTestSeriesMaxMatches] = {"1 match",   "2 matches", "3 matches",
                                                                       "4 matches", "5 matches", "6 matches"};
    if (pszCaption == NULL)
        return kDefaultMatchCount;
    for (int i = 0; i < kTestSeriesMaxMatches; ++i)
        if (PlatStrCaseCmp(pszCaption, s_apszCaptions[i]) == 0)
            return i + 1;
    return kDefaultMatchCount;
}

// ---------------------------------------------------------------------------------------
// Starting the series

int OnTestGoToSquadSelect(void*)
{
    // The work runs in a fixed order: find the controls, fill the match set-up, initialise the
    // tournament, mark the human sides, and then choose the next screen from those marks.
    FeWindow* psWindow = TestSeriesWindow0(FeGetRoot()->mpCurrentScreen);
    FeButton* psTeam2 = TestSeriesControl(psWindow, kTeam2Chooser);
    FeButton* psTeam1 = TestSeriesControl(psWindow, kTeam1Chooser);
    FeButton* psHost = TestSeriesControl(psWindow, kHostChooser);
    FeButton* psTeam2Controller = TestSeriesControl(psWindow, kTeam2Controller);
    FeButton* psTeam1Controller = TestSeriesControl(psWindow, kTeam1Controller);
    // The start reads all six: without one of them there is no series to start.
    if (psTeam2 == NULL || psTeam1 == NULL || TestSeriesControl(psWindow, kSetupRequired) == NULL || psHost == NULL ||
        psTeam2Controller == NULL || psTeam1Controller == NULL)
        return FE_HANDLED;

    // InitTournament below gets neither the sides nor the number of tests as arguments, so the
    // match set-up has to be filled before it.
    MatchSetupSetTournament(TT_TEST_SERIES, 2, 0);
    // Side 0 is the home team from control 23 and side 1 the away team from control 2.
    MatchSetupSetTeam(0, TeamOf(psTeam1));
    MatchSetupSetTeam(1, TeamOf(psTeam2));
    MatchSetupSetOvers(-1);
    FeButton* psCount = FeGetScreenButton(kTestSeriesSettingsScreen, 0, kMatchCountChooser);
    // The count comes from the settings screen, not this one. If its chooser cannot be found, the
    // null caption leads to the default.
    MatchSetupSetTestSeriesMatchCount(
        TestSeriesMatchCountFromCaption(psCount != NULL ? FeButtonGetText(psCount) : NULL));
    const char* pszHost = FeButtonGetText(psHost);
    // The host chooser shows a team's code, not its name, so this search differs from the one in
    // TeamOf.
    const int iHost = pszHost != NULL ? TeamFind(TeamCompareCode, pszHost) : kTeamNone;

    CRICKETTOURNAMENT* psRecord = TestSeriesRecord();
    InitTournament(TT_TEST_SERIES, TM_DEFAULT, psRecord, iHost, -1);
    // The marks are kept in the record, so they can only be set once InitTournament has prepared
    // it.
    if (ReadsUser(psTeam2Controller))
        TournamentSetHuman(psRecord, TeamOf(psTeam2));
    if (ReadsUser(psTeam1Controller))
        TournamentSetHuman(psRecord, TeamOf(psTeam1));

    const S_TestSeriesPart& s = psRecord->TestSeries;
    // Only one squad is begun here. With two human sides team A goes first, and
    // OnSquadSelectContinue begins team B's squad when the first is finished. With no human side
    // the series screen follows at once.
    if (s.HumanA) {
        SquadSelectBegin((int)s.TeamA, kTestSeriesSetupScreen, kTestSeriesScreen, 0);
        SetCurrentScreen(kSquadSelectScreen);
    } else if (s.HumanB) {
        SquadSelectBegin((int)s.TeamB, kTestSeriesSetupScreen, kTestSeriesScreen, 0);
        SetCurrentScreen(kSquadSelectScreen);
    } else {
        SetCurrentScreen(kTestSeriesScreen);
    }
    return FE_HANDLED;
}

int OnTestSeriesPlayNowTransitionIn(void* pTarget)
{
    // Works on the screen the message was sent to, or on the current one when no target came with
    // it.
    FeWindow* psWindow = TestSeriesWindow0(TestSeriesTargetScreen(pTarget));
    FeButton* psTeam2 = TestSeriesControl(psWindow, kTeam2Chooser);
    FeButton* psTeam1 = TestSeriesControl(psWindow, kTeam1Chooser);
    FeButton* psBadgeLeft = TestSeriesControl(psWindow, kBadgeLeft);
    FeButton* psBadgeRight = TestSeriesControl(psWindow, kBadgeRight);
    // Both choosers and both badges are needed; a missing host chooser only means that no host is
    // kept.
    if (psTeam2 == NULL || psTeam1 == NULL || psBadgeLeft == NULL || psBadgeRight == NULL)
        return FE_HANDLED;
    // A step each way lets the choosers pass over locked teams and the other side's team,
    // and rebuilds the host chooser from the two. While a side is stepped away its code is
    // no choice of the host, which then falls to the first: the host shown on arrival is kept
    // when it is still one of the two.
    FeButton* psHost = TestSeriesControl(psWindow, kHostChooser);
    // The caption is copied because the steps below rebuild the host chooser, and its text may
    // then be another.
    char szHost[kHostCodeBytes] = "";
    if (const char* pszHost = psHost != NULL ? FeButtonGetText(psHost) : NULL)
        snprintf(szHost, sizeof(szHost), "%s", pszHost);
    // Each chooser goes one step left and one right, which normally ends on the team it started
    // from. The Team1 handlers get the chooser with control id 2, the Team2 handlers the one with
    // id 23.
    OnTestSeriesTeam1L1(psTeam2);
    OnTestSeriesTeam1R1(psTeam2);
    OnTestSeriesTeam2L1(psTeam1);
    OnTestSeriesTeam2R1(psTeam1);
    // Has to follow the steps, since they would undo an earlier selection.
    if (psHost != NULL && szHost[0] != '\0')
        FeToggleButtonSelect(psHost, szHost);
    // The badges are read from the choosers after the steps, in case a chooser came to rest on
    // another team. The left badge belongs to the away side.
    FeButtonSetTexture(psBadgeLeft, LowerBadge(TeamOf(psTeam2)));
    FeButtonSetTexture(psBadgeRight, LowerBadge(TeamOf(psTeam1)));
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// The series screen and the recorder

int OnTestSeriesMainTransitionIn(void* pTarget)
{
    FeWindow* psWindow = TestSeriesWindow0(TestSeriesTargetScreen(pTarget));
    if (psWindow == NULL)
        return FE_HANDLED;
    const S_TestSeriesPart& s = TestSeriesSeries();
    // Squad re-selection makes sense only with a human side, so the button follows the two flags.
    if (FeButton* psReselect = TestSeriesControl(psWindow, kReselect))
        UpdateContinueButton(psReselect, s.HumanA || s.HumanB);

    FeButton* ps201 = TestSeriesControl(psWindow, 201);
    FeButton* ps200 = TestSeriesControl(psWindow, 200);
    FeButton* ps16 = TestSeriesControl(psWindow, 16);
    FeButton* ps15 = TestSeriesControl(psWindow, 15);
    FeButton* ps25 = TestSeriesControl(psWindow, kTeam1Name);
    FeButton* ps24 = TestSeriesControl(psWindow, kTeam2Name);
    FeButton* ps17 = TestSeriesControl(psWindow, kTestSeriesVenue);
    // The six controls are treated as one panel: if one is missing, none is filled, shown or
    // hidden. The venue control is tested apart from them.
    const bool bPanel = ps201 != NULL && ps200 != NULL && ps16 != NULL && ps15 != NULL && ps25 != NULL && ps24 != NULL;
    if (bPanel) {
        // The end of an earlier series hides these controls, so a new one has to bring them back.
        for (FeButton* ps : {ps201, ps200, ps16, ps15, ps25, ps24})
            FeButtonSetVisible(ps, 1);
        // Badge 201 and name 25 belong to team A, badge 200 and name 24 to team B; the pairs have
        // to stay together.
        FeButtonSetTexture(ps201, LowerBadge((int)s.TeamA));
        FeButtonSetTexture(ps200, LowerBadge((int)s.TeamB));
        TestSeriesSetCaption(ps25, FeLowerText(TeamGetById((int)s.TeamA)->m_pszShortName));
        TestSeriesSetCaption(ps24, FeLowerText(TeamGetById((int)s.TeamB)->m_pszShortName));
    }

    // Null once every test of the series is played, which decides both the button and the text
    // below.
    GENERICMATCH* psNext = TournamentNextUnplayedGame(TestSeriesRecord());
    if (FeButton* psContinue = TestSeriesControl(psWindow, kTestSeriesContinue))
        UpdateContinueButton(psContinue, psNext != NULL);
    if (psNext != NULL) {
        // The venue shares the Info word with flags such as the played bit, so it is shifted down
        // and masked out.
        const int iVenue = (int)((psNext->Info >> GENERICMATCH_INFO_VENUE_SHIFT) & GENERICMATCH_INFO_VENUE_MASK);
        const char* const* ppszInfo = StadiumGetInfo(iVenue);
        char szVenue[128];
        const char* pszGround = ppszInfo != NULL ? ppszInfo[STADIUM_DISPLAY_NAME] : NULL;
        // Without a ground name the caption is just "at "; a very long one is cut to fit the
        // buffer.
        snprintf(szVenue, sizeof(szVenue), "at %s", pszGround != NULL ? FeLowerText(pszGround) : "");
        if (ps17 != NULL) {
            FeButtonSetText(ps17, szVenue);
            FeButtonSetVisible(ps17, 1);
        }
        GenericMatchResultIntoButtons(psNext, TestSeriesControl(psWindow, kTestSeriesResultCaption), TestSeriesControl(psWindow, kTestSeriesResultText));
    } else if (bPanel && ps17 != NULL) {
        // The venue control stays visible to carry the message while the rest of the panel
        // disappears.
        FeButtonSetText(ps17, "test series over");
        for (FeButton* ps : {ps201, ps200, ps16, ps15, ps25, ps24})
            FeButtonSetVisible(ps, 0);
    }
    return FE_HANDLED;
}

// Records the test, refreshes the series screen, puts the result on it and, after the last test,
// moves on to the winner. With bRecord zero the recording alone is left out.
void TestSeriesUpdateAfterMatch(int bRecord)
{
    CRICKETTOURNAMENT* psRecord = TestSeriesRecord();
    // The test just played is still the first unplayed one.
    TournamentNextUnplayedGame(psRecord);
    // Kept from before the recording, because the search gives a different test, or none, once
    // this one is marked as played.
    GENERICMATCH* psPlayed = TournamentNextUnplayedGame(psRecord);
    if (psPlayed != NULL && bRecord)
        RecordTest(psPlayed);
    TournamentNextUnplayedGame(psRecord);

    // The entry handler writes the coming test's result into the same two captions that are filled
    // below, so it has to run first or the result just played would be lost.
    OnTestSeriesMainTransitionIn(FeFindScreen(FeGetRoot()->mpScreenList, kTestSeriesScreen));
    SetCurrentScreen(kTestSeriesScreen);
    // Nothing was left to play before this call, so there is neither a result to show nor an end
    // to announce.
    if (psPlayed == NULL)
        return;
    GenericMatchResultIntoButtons(psPlayed, FeGetScreenButton(kTestSeriesScreen, 0, kTestSeriesResultCaption),
                                  FeGetScreenButton(kTestSeriesScreen, 0, kTestSeriesResultText));
    // The series runs its full number of tests: an early lead that cannot be caught does not end
    // it here.
    if (!LastTestPlayed(psRecord->TestSeries))
        return;
    LogPrintf("[Test Series Over]\n");
    // A level series has no winner and stays on the series screen.
    if (SeriesWinner() == kTeamNone || psRecord->bEndShown != 0)
        return;
    // Set before the change of screen, so a later call finds it and does not bring up the winner
    // screen again.
    psRecord->bEndShown = 1;
    FeScreen* psCurrent = FeGetRoot()->mpCurrentScreen;
    if (FeButton* psContinue = TestSeriesControl(TestSeriesWindow0(psCurrent), kTestSeriesContinue))
        UpdateContinueButton(psContinue, 0);
    SetCurrentScreen(kTestSeriesWinnerScreen);
}

// ---------------------------------------------------------------------------------------
// The winner and the squad re-selection

int OnTestSeriesWinnerTransitionIn(void* pTarget)
{
    LogPrintf("[Test Series Over]\n");
    // The winner is worked out from the record each time and is not handed over by the recorder.
    const int iWinner = SeriesWinner();
    FeWindow* psWindow = TestSeriesWindow0(TestSeriesTargetScreen(pTarget));
    if (FeButton* psTrophy = TestSeriesControl(psWindow, 5))
        FeButtonSetTexture(psTrophy, "w_test05");
    // A level series has nobody to show, so control passes to screen 0 before a team is looked up.
    if (iWinner == kTeamNone) {
        SetCurrentScreen(0);
        return FE_HANDLED;
    }
    // The helper skips a missing caption, so the badge is still set without it.
    TestSeriesSetCaption(TestSeriesControl(psWindow, 11), FeLowerText(TeamGetById(iWinner)->m_pszName));
    if (FeButton* psBadge = TestSeriesControl(psWindow, 7))
        FeButtonSetTexture(psBadge, LowerBadge(iWinner));
    return FE_HANDLED;
}

int OnTestSeriesSquadSelectTransitionIn(void* pTarget)
{
    FeScreen* psScreen = TestSeriesTargetScreen(pTarget);
    if (psScreen == NULL) {
        LogPrintf("(OnTestSeriesSquadSelectTransitionInp) : Invalid Screen Pointer\n");
        return FE_HANDLED;
    }
    FeWindow* psWindow = TestSeriesWindow0(psScreen);
    if (psWindow == NULL) {
        LogPrintf("(OnTestSeriesSquadSelectTransitionInp) : Invalid Window Pointer\n");
        return FE_HANDLED;
    }
    // Control 1 stands for team A and control 2 for team B; without both of them the handler
    // changes nothing.
    FeButton* psHome = TestSeriesControl(psWindow, 1);
    FeButton* psAway = TestSeriesControl(psWindow, 2);
    if (psHome == NULL || psAway == NULL)
        return FE_HANDLED;
    const S_TestSeriesPart& s = TestSeriesSeries();
    FeButtonSetText(psHome, FeLowerText(TeamGetById((int)s.TeamA)->m_pszName));
    FeButtonSetText(psAway, FeLowerText(TeamGetById((int)s.TeamB)->m_pszName));
    // Comparing with zero first makes any two set flags equal. When both sides are human, or
    // neither is, there is no single side to favour and both buttons stay as they are.
    if ((s.HumanA != 0) == (s.HumanB != 0))
        return FE_HANDLED;
    // With only HumanA set the home button takes the focus and the away button is disabled; with
    // only HumanB set it is the other way round.
    FeButton* psHuman = s.HumanA ? psHome : psAway;
    FeButton* psOther = s.HumanA ? psAway : psHome;
    // The focus is held in two places, a pointer in the screen and an id in the window, so both
    // are set before the button is told that it has it.
    psScreen->pFocusedButton = psHuman;
    psWindow->usFocusedId = (uint16_t)FeButtonGetId(psHuman);
    FeButtonSendMsg(psHuman, MsgMouseOver);
    // Disabled last, when the focus already rests on the other button.
    FeButtonDisable(psOther);
    return FE_HANDLED;
}

int OnTestSeriesHomeTeamSquadReselect(void*)
{
    // Back and continue both lead to the re-selection screen. Since that is not the set-up screen,
    // OnSquadSelectContinue returns here when the squad is finished and does not go on to the
    // other side. The last argument is 1, where the start of the series passes 0.
    SquadSelectBegin((int)TestSeriesSeries().TeamA, kTestSeriesReselectScreen, kTestSeriesReselectScreen, 1);
    SetCurrentScreen(kSquadSelectScreen);
    return FE_HANDLED;
}

int OnTestSeriesAwayTeamSquadReselect(void*)
{
    // The same round trip for team B, again without touching the other side's squad.
    SquadSelectBegin((int)TestSeriesSeries().TeamB, kTestSeriesReselectScreen, kTestSeriesReselectScreen, 1);
    SetCurrentScreen(kSquadSelectScreen);
    return FE_HANDLED;
}
