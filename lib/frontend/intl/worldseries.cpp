// The world series: the set-up screen's nations with the rating panel, the start of the
// competition, the league and finals day screens, the recorder the after-match update calls
// after every fixture, the standings list and the winner screen. Also the rating-panel and
// pointer-left routines the international knockout shares.
#include "platform/os/os.h"

#include <cstdio>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/intl/intl.h"
#include "lib/frontend/intl/intlcomp_local.h"
#include "lib/frontend/tourney/tourney.h"
#include "lib/match/database/database.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

using namespace intlcomp;

namespace intlcomp {

// The record is a member of the front-end root, so callers read and change the live competition
// through this pointer, not a copy. StartCompetition initialises the same record in place.
CRICKETTOURNAMENT* Record(void)
{
    return &FeGetRoot()->msTournament;
}

// A missing screen, or one with no windows, gives NULL instead of a crash. Together with Control
// this forms a lookup chain that can be nested without a test at each step.
FeWindow* Window0(FeScreen* psScreen)
{
    return psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
}

FeWindow* ScreenWindow0(int iScreen)
{
    return Window0(FeFindScreen(FeGetRoot()->mpScreenList, iScreen));
}

// Passes a NULL window through as a NULL control, so the routine that finally uses the control has
// to make the test.
FeButton* Control(FeWindow* psWindow, int iId)
{
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iId) : NULL;
}

namespace {

// A layout can hold another kind of control under the id looked for, so the type is tested before
// the slider fields are written.
bool IsSlider(const FeButton* ps)
{
    return ps != NULL && ps->eType == FEBT_SLIDER;
}

// Sets the target but not the current value: the tick routine moves the bar there from wherever it
// stands. The target is cut to 16 bits.
void WorldSeriesSlideTo(FeButton* psSlider, int iTarget)
{
    psSlider->sSlider.sTarget = (int16_t)iTarget;
    psSlider->sSlider.uFlags |= FESF_DIRTY;
    psSlider->sSlider.pfnTick = FeSliderSlideTick;
}

}  // namespace

// All or nothing: the four controls and the team are checked before the first write, so a failure
// leaves the panel as it was. The result tells the caller whether the panel now shows iTeam.
bool ShowRatings(int iTeam, FeButton* psSliderA, FeButton* psSliderB, FeButton* psSliderC, FeButton* psNumber)
{
    if (!IsSlider(psSliderA) || !IsSlider(psSliderB) || !IsSlider(psSliderC) || psNumber == NULL)
        return false;
    // Ids outside 0 to kTeamCount - 1, kTeamNone included, must not reach the ratings lookup.
    const uint8_t* pucRatings = iTeam >= 0 && iTeam < kTeamCount ? TeamListGetRatings(iTeam) : NULL;
    if (pucRatings == NULL)
        return false;
    // The rating bytes run opposite to the sliders: byte 3 goes to A, byte 2 to B and byte 1 to C,
    // while byte 0 is the figure shown as a number.
    WorldSeriesSlideTo(psSliderA, pucRatings[3]);
    WorldSeriesSlideTo(psSliderB, pucRatings[2]);
    WorldSeriesSlideTo(psSliderC, pucRatings[1]);
    char szNumber[16];
    FeButtonSetText(psNumber, FeIntToText(pucRatings[0], szNumber));
    return true;
}

// Counterpart of ShowRatings that also needs the name control. If one of the five is missing or of
// the wrong type, nothing is cleared, so the panel cannot end up half empty.
void ClearRatings(FeButton* psSliderA, FeButton* psSliderB, FeButton* psSliderC, FeButton* psNumber,
                  FeButton* psName)
{
    if (!IsSlider(psSliderA) || !IsSlider(psSliderB) || !IsSlider(psSliderC) || psNumber == NULL || psName == NULL)
        return;
    for (FeButton* ps : {psSliderA, psSliderB, psSliderC})
        WorldSeriesSlideTo(ps, 0);
    FeButtonSetText(psNumber, "0");
    FeButtonSetText(psName, " ");
}

// Reads the choice back from the caption of control 15 on the given screen, ignoring case, so "50
// Overs" gives 50. The captions here must match the layout's. An unknown or absent caption falls
// back to 20.
int OversFromScreen(int iScreen)
{
    static const struct {
        const char* pszCaption;
        int iOvers;
    } s_asOvers[] = {{"10 overs", 10}, {"20 overs", 20}, {"50 overs", 50}};
    const char* psz = FeButtonGetText(Control(ScreenWindow0(iScreen), 15));
    if (psz != NULL)
        for (const auto& r : s_asOvers)
            if (PlatStrCaseCmp(psz, r.pszCaption) == 0)
                return r.iOvers;
    return 20;
}

// Ids the window does not have are skipped, so one list can serve screens whose layouts differ.
void ShowControls(FeWindow* psWindow, std::initializer_list<int> aiIds, int bShow)
{
    for (int iId : aiIds)
        if (FeButton* ps = Control(psWindow, iId))
            FeButtonSetVisible(ps, bShow);
}

void SetText(FeButton* psButton, const char* pszText)
{
    if (psButton != NULL)
        FeButtonSetText(psButton, pszText);
}

// Clears the squad queue, sets up the record, then walks the nation table and asks pfnHuman about
// each caption. Human teams are marked in the record and queued in table order. The queue must be
// emptied first, or teams from an earlier start would still be waiting for squad selection.
void StartCompetition(uint32_t eType, const uint32_t* puBlock, int iOvers, FeWindow* psWindow,
                      const S_NationControl* pasNations, int iNations, bool (*pfnHuman)(const char* pszChoice))
{
    CRICKETTOURNAMENT* psRecord = Record();
    SquadSelectQueueReset();
    // Has to come before the TournamentSetHuman calls below, which mark teams in the record being
    // set up here.
    InitTournament(eType, (uint32_t)FeGetTournamentMode((int)eType), psRecord, TournamentParameterOf(puBlock), iOvers);
    for (int i = 0; i < iNations; ++i) {
        const char* psz = FeButtonGetText(Control(psWindow, pasNations[i].iControl));
        if (psz == NULL || !pfnHuman(psz))
            continue;
        TournamentSetHuman(psRecord, pasNations[i].iTeam);
        SquadSelectQueuePush(pasNations[i].iTeam);
    }
}

// Takes a single team off the queue; further human teams stay queued. The squad selection is given
// both the set-up and the day screen, since it now stands between them.
void GoToDayOrSquadSelection(int iDayScreen, int iSetupScreen)
{
    if (!SquadSelectQueueIsPending()) {
        SetCurrentScreen(iDayScreen);
        return;
    }
    SquadSelectBegin(SquadSelectQueuePop(), iSetupScreen, iDayScreen, 0);
    SetCurrentScreen(kSquadSelectScreen);
}

// iTeam must be a real team id, because the team found is used without a test; callers rule out
// kTeamNone first. If either control is missing, neither the name nor the badge is changed.
void ShowWinner(FeScreen* psScreen, int iTeam)
{
    FeWindow* psWindow = Window0(psScreen);
    FeButton* psName = Control(psWindow, 11);
    FeButton* psBadge = Control(psWindow, 7);
    if (psName == NULL || psBadge == NULL)
        return;
    const CRICKETTEAM* psTeam = TeamGetById(iTeam);
    FeButtonSetText(psName, psTeam->m_pszName != NULL ? FeLowerText(psTeam->m_pszName) : "");
    FeButtonSetTexture(psBadge, psTeam->m_pszBadge != NULL ? FeLowerText(psTeam->m_pszBadge) : "");
}

}  // namespace intlcomp

namespace {

// The set-up screen's nation toggles, by control id.
constexpr S_NationControl kWorldSeriesNations[] = {{5, TEAM_AUSTRALIA},    {15, TEAM_BANGLADESH},   {25, TEAM_ENGLAND},
                                        {35, TEAM_INDIA},       {45, TEAM_NEW_ZEALAND},  {55, TEAM_PAKISTAN},
                                        {65, TEAM_SOUTH_AFRICA}, {75, TEAM_SRI_LANKA},   {85, TEAM_WEST_INDIES},
                                        {95, TEAM_ZIMBABWE}};

// Set-up screen: the rating panel.
constexpr int kWorldSeriesPanelSliderA = 110, kWorldSeriesPanelSliderB = 111, kWorldSeriesPanelSliderC = 112, kWorldSeriesPanelNumber = 105, kWorldSeriesPanelName = 100;
// Day screens: the finalists' panels (team B's, then team A's).
constexpr int kPanelBSliders[3] = {110, 111, 112};
constexpr int kPanelBNumber = 105;
// Order matters: element 0 is passed to ShowRatings as slider A, element 1 as B and element 2 as
// C, as with team B's panel.
constexpr int kPanelASliders[3] = {124, 125, 126};
constexpr int kPanelANumber = 120;
// Day screens: the fixture.
constexpr int kWorldSeriesBadge1 = 200, kWorldSeriesBadge2 = 201, kWorldSeriesVenue = 22, kWorldSeriesName1 = 24, kWorldSeriesName2 = 25;
constexpr int kWorldSeriesResultCaption = 30, kWorldSeriesResultText = 31;
constexpr int kFinalsContinue = 3, kSeriesStatus = 1, kSeriesScore = 2;
// The logo for standings row n is control 50 + n, so row 3 uses control 53. The layout has to
// number its logos without gaps.
constexpr int kFirstStandingsLogo = 50;

// Maps a toggle's control id to its team: 35 gives TEAM_INDIA, while 36 is not in the table and
// gives kTeamNone.
int NationOfControl(int iControl)
{
    for (const S_NationControl& r : kWorldSeriesNations)
        if (r.iControl == iControl)
            return r.iTeam;
    return kTeamNone;
}

// A control without text matches neither caption, so a missing toggle counts as a nation that is
// not taking part.
bool ReadsEither(const FeButton* psToggle, const char* pszA, const char* pszB)
{
    const char* psz = FeButtonGetText(psToggle);
    return psz != NULL && (PlatStrCaseCmp(psz, pszA) == 0 || PlatStrCaseCmp(psz, pszB) == 0);
}

// Returns a reference, so writes to the standings or finals through it change the live record.
S_WorldSeriesPart& WorldSeriesSeries(void)
{
    return Record()->WorldSeries;
}

// Tests the played bit alone, because Info is a set of flags and others may be set beside it.
bool WorldSeriesPlayed(const GENERICMATCH& s)
{
    return (s.Info & GENERICMATCH_INFO_PLAYED) != 0;
}

// The winner is asked for only when the played bit is set; an unplayed match gets its own code.
// ShowFinals counts a negative result for neither side.
int WinnerOf(const GENERICMATCH& s)
{
    return WorldSeriesPlayed(s) ? GetWinnerOfMatch(&s) : TOURNAMENT_WINNER_NOT_PLAYED;
}

// Turns a missing name into an empty string, so the caller has text to hand on.
const char* WorldSeriesLower(const char* psz)
{
    return psz != NULL ? FeLowerText(psz) : "";
}

// The finalists' panels of a day screen: the first final's team B, then its team A.
void ShowFinalists(FeWindow* psWindow)
{
    // The first final stands for the whole series here: its two sides are taken as the finalists.
    const GENERICMATCH& sFirst = WorldSeriesSeries().Finals[0];
    // With a NULL window the controls are NULL too and ShowRatings backs out, which is why callers
    // may come here before testing the window.
    ShowRatings(sFirst.TeamB, Control(psWindow, kPanelBSliders[0]), Control(psWindow, kPanelBSliders[1]),
                Control(psWindow, kPanelBSliders[2]), Control(psWindow, kPanelBNumber));
    ShowRatings(sFirst.TeamA, Control(psWindow, kPanelASliders[0]), Control(psWindow, kPanelASliders[1]),
                Control(psWindow, kPanelASliders[2]), Control(psWindow, kPanelANumber));
}

void WorldSeriesSyncFixture(FeWindow* psWindow, const GENERICMATCH* psFixture)
{
    SyncTeamLogosAndStadiumWithMatch_("at ", psFixture, Control(psWindow, kWorldSeriesBadge1), Control(psWindow, kWorldSeriesBadge2),
                                      Control(psWindow, kWorldSeriesVenue), Control(psWindow, kWorldSeriesName1), Control(psWindow, kWorldSeriesName2));
}

// Two finals won by one side end the finals: the third is marked played, not played.
bool FinalsEndedEarly(void)
{
    GENERICMATCH* pasFinals = WorldSeriesSeries().Finals;
    // Both of the first two finals must be played, so a 1-0 lead does not end the series.
    if (!WorldSeriesPlayed(pasFinals[0]) || !WorldSeriesPlayed(pasFinals[1]))
        return false;
    const int iWinner = GetWinnerOfMatch(&pasFinals[0]);
    // Two finals won by team 4 give true; one each gives false. The test for 0 or more keeps two
    // finals without a winner from passing as a double win, since their equal negative codes would
    // match.
    return iWinner >= 0 && GetWinnerOfMatch(&pasFinals[1]) == iWinner;
}

// Steps shared by the recorder and the finals screen's entry: the continue control, the next
// final or the end, the series' status and score.
void ShowFinals(FeWindow* psWindow, const GENERICMATCH* psNext)
{
    const GENERICMATCH* pasFinals = WorldSeriesSeries().Finals;
    if (FeButton* psContinue = Control(psWindow, kFinalsContinue))
        UpdateContinueButton(psContinue, psNext != NULL);
    if (psNext == NULL) {
        // Control 19 is hidden once no final is left; the badges and names stay, to show the
        // finalists.
        ShowControls(psWindow, {19}, 0);
        // The first final is used just to fill in the two sides. The venue control is filled here
        // as well, so the closing text must be written after this call.
        WorldSeriesSyncFixture(psWindow, &pasFinals[0]);
        SetText(Control(psWindow, kWorldSeriesVenue), "world series over");
    } else {
        // Shows the controls again, because an earlier visit may have hidden some of them.
        ShowControls(psWindow, {kWorldSeriesBadge1, kWorldSeriesBadge2, kWorldSeriesName1, kWorldSeriesName2, 21, 19}, 1);
        WorldSeriesSyncFixture(psWindow, psNext);
    }

    FeButton* psStatus = Control(psWindow, kSeriesStatus);
    FeButton* psScore = Control(psWindow, kSeriesScore);
    // The score is written only if both controls exist; the fixture part above has been updated by
    // then either way.
    if (psStatus == NULL || psScore == NULL)
        return;
    const int iTeamB = pasFinals[0].TeamB, iTeamA = pasFinals[0].TeamA;
    const int iLeader = GetSeriesWinner(pasFinals, kWorldSeriesFinals, iTeamB);
    char szText[64];
    if (iLeader == kTeamNone) {
        FeButtonSetText(psStatus, "series tied");
    } else {
        // A third final that RecordFinal merely marked as played counts here too, so a series
        // decided 2-0 reads "won" and not "leads".
        const bool bAllPlayed = WorldSeriesPlayed(pasFinals[0]) && WorldSeriesPlayed(pasFinals[1]) && WorldSeriesPlayed(pasFinals[2]);
        snprintf(szText, sizeof(szText), bAllPlayed ? "%s won" : "%s leads", TeamGetById(iLeader)->m_pszCode);
        FeButtonSetText(psStatus, FeLowerText(szText));
    }
    int iWinsB = 0, iWinsA = 0;
    // Wins are credited by the sides of the final concerned, so the count does not depend on the
    // first final's order of teams.
    for (int k = 0; k < kWorldSeriesFinals; ++k) {
        const int iWinner = WinnerOf(pasFinals[k]);
        if (iWinner < 0)
            continue;
        if (iWinner == pasFinals[k].TeamB)
            ++iWinsB;
        else if (iWinner == pasFinals[k].TeamA)
            ++iWinsA;
    }
    // Puts the leader's wins first. If team A leads with one win to none, the text is "1-0"; if B
    // leads or the series is level, B's wins come first. While both sides hold the same id, as
    // before the finals are drawn, B also comes first.
    const bool bAFirst = iLeader != kTeamNone && iLeader == iTeamA && iTeamA != iTeamB;
    snprintf(szText, sizeof(szText), "%d-%d", bAFirst ? iWinsA : iWinsB, bAFirst ? iWinsB : iWinsA);
    FeButtonSetText(psScore, szText);
}

// Brings the league screen up to date after psFixture, then opens it. With bRecord zero the table
// is left alone, but the fixture and result texts are still refreshed.
void RecordLeague(GENERICMATCH* psFixture, int bRecord)
{
    CRICKETTOURNAMENT* psRecord = Record();
    // The caller has already recorded psFixture when bRecord is set, so this lookup must stay
    // after that step to find the fixture that follows.
    GENERICMATCH* psNext = TournamentNextUnplayedGame(psRecord);
    FeWindow* psWindow = ScreenWindow0(kWorldSeriesLeagueScreen);
    if (psWindow != NULL) {
        if (psNext == NULL) {
            // With no fixture left the badges and names are hidden, as there is no pair of teams
            // to show; the venue control carries the message instead.
            ShowControls(psWindow, {kWorldSeriesBadge1, kWorldSeriesBadge2, kWorldSeriesName1, kWorldSeriesName2, 21, 19}, 0);
            SetText(Control(psWindow, kWorldSeriesVenue), "world series round over");
        } else {
            ShowControls(psWindow, {kWorldSeriesBadge1, kWorldSeriesBadge2, kWorldSeriesName1, kWorldSeriesName2, 21, 19}, 1);
            WorldSeriesSyncFixture(psWindow, psNext);
        }
    }
    if (psFixture != NULL) {
        // The table takes the result whether or not the day screen is loaded: the result must
        // not depend on the layouts.
        if (bRecord) {
            // Adds the result to the table before the sort below, so that the order is worked out
            // from the new totals.
            TournamentUpdateStandings(WorldSeriesSeries().Standings, kWorldSeriesTeams, psFixture, kPointsWorldSeries);
            // The sorted order is stored in the record, and the standings screen lists the rows
            // just as they lie there.
            TournamentSortStandings(psRecord, WorldSeriesSeries().Standings, kWorldSeriesTeams);
        }
        if (psWindow != NULL)
            GenericMatchResultIntoButtons(psFixture, Control(psWindow, kWorldSeriesResultCaption), Control(psWindow, kWorldSeriesResultText));
    }
    SetCurrentScreen(kWorldSeriesLeagueScreen);
}

// Closes the series early if it is decided, refreshes the finals screen, then chooses between the
// winner screen and the finals screen.
void RecordFinal(void)
{
    CRICKETTOURNAMENT* psRecord = Record();
    FeWindow* psWindow = ScreenWindow0(kWorldSeriesFinalsScreen);
    GENERICMATCH* psNext = TournamentNextUnplayedGame(psRecord);
    ShowFinalists(psWindow);
    GENERICMATCH* pasFinals = WorldSeriesSeries().Finals;
    if (FinalsEndedEarly()) {
        // Marking the third final as played takes it out of the matches still to come and lets
        // ShowFinals report the series as won.
        pasFinals[2].Info |= GENERICMATCH_INFO_PLAYED;
        // The third final was not contested, so it is given the not-played code and names neither
        // side as winner.
        pasFinals[2].Winner = (int8_t)TOURNAMENT_WINNER_NOT_PLAYED;
        // psNext was looked up before the third final was marked and may still point to it;
        // without this the screen would offer a match that will not take place.
        psNext = NULL;
    }
    if (psWindow != NULL)
        ShowFinals(psWindow, psNext);
    // FinalsEndedEarly reads only the first two finals, so it still holds after the third has been
    // marked above.
    const bool bDecided = WorldSeriesPlayed(pasFinals[0]) && WorldSeriesPlayed(pasFinals[1]) && (FinalsEndedEarly() || WorldSeriesPlayed(pasFinals[2]));
    // The flag lives in the record and lets the winner screen open once per series; later calls go
    // to the finals screen.
    if (bDecided && psRecord->bEndShown == 0) {
        psRecord->bEndShown = 1;
        SetCurrentScreen(kWorldSeriesWinnerScreen);
        return;
    }
    SetCurrentScreen(kWorldSeriesFinalsScreen);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The set-up screen

int OnWSMouseOver(void* pTarget)
{
    FeButton* psToggle = (FeButton*)pTarget;
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    FeWindow* psWindow = psScreen != NULL ? psScreen->pCurrentWindow : NULL;
    FeButton* psName = Control(psWindow, kWorldSeriesPanelName);
    if (psToggle == NULL || psName == NULL)
        return FE_HANDLED;
    // Only the nation toggles are bound here; any other control shows nothing.
    const int iTeam = NationOfControl(FeButtonGetId(psToggle));
    if (iTeam == kTeamNone)
        return FE_HANDLED;
    // The name changes only when the ratings did, so the panel cannot show one nation's name
    // beside another's figures.
    if (ShowRatings(iTeam, Control(psWindow, kWorldSeriesPanelSliderA), Control(psWindow, kWorldSeriesPanelSliderB),
                    Control(psWindow, kWorldSeriesPanelSliderC), Control(psWindow, kWorldSeriesPanelNumber)))
        FeButtonSetText(psName, WorldSeriesLower(TeamGetById(iTeam)->m_pszName));
    return FE_HANDLED;
}

// The continue button stands for no nation, so after the usual pointer handling the panel is
// emptied.
int OnWSContinueMouseOver(void* pTarget)
{
    OnMouseOver(pTarget);
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    FeWindow* psWindow = psScreen != NULL ? psScreen->pCurrentWindow : NULL;
    ClearRatings(Control(psWindow, kWorldSeriesPanelSliderA), Control(psWindow, kWorldSeriesPanelSliderB), Control(psWindow, kWorldSeriesPanelSliderC),
                 Control(psWindow, kWorldSeriesPanelNumber), Control(psWindow, kWorldSeriesPanelName));
    return FE_HANDLED;
}

// The pointer left a nation toggle (of any of the competitions' team selections).
int OnWCMouseOff(void* pTarget)
{
    return OnL1R1PrePostMouseOff(pTarget);
}

int OnGoToWorldSeriesDay(void*)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    FeWindow* psWindow = psScreen != NULL ? psScreen->pCurrentWindow : NULL;
    if (psWindow == NULL)
        return FE_REFUSED;

    uint32_t auTeams[kWorldSeriesTeams];
    // Places beyond the chosen nations keep this value: with three nations chosen, entries 0 to 2
    // hold teams and the rest stay at -1.
    for (uint32_t& u : auTeams)
        u = (uint32_t)-1;
    int iCount = 0;
    for (const S_NationControl& r : kWorldSeriesNations) {
        if (!ReadsEither(Control(psWindow, r.iControl), "user", "cpu"))
            continue;
        // Counting goes on past the end of the array while the write is guarded. With seven
        // nations chosen five are stored, but iCount reaches 7 and the start is refused below.
        if (iCount < kWorldSeriesTeams)
            auTeams[iCount] = (uint32_t)r.iTeam;
        ++iCount;
    }
    // Both refusals return before StartCompetition, so a competition already in the record is not
    // touched.
    if (iCount < 2) {
        FeMessageBox("not enough teams selected.  please select at least one more team.", "ok", NULL, NULL);
        return FE_HANDLED;
    }
    if (iCount > kWorldSeriesTeams) {
        FeMessageBox("too many teams selected.  no more than five teams can play in the tournament.", "ok", NULL,
                     NULL);
        return FE_HANDLED;
    }

    // Both "user" and "cpu" nations are in auTeams, but the test passed here picks out "user"
    // alone, so computer sides are neither marked human nor queued for squad selection.
    StartCompetition(TT_WORLD_SERIES, auTeams, OversFromScreen(kWorldSeriesOversScreen), psWindow, kWorldSeriesNations,
                     (int)(sizeof(kWorldSeriesNations) / sizeof(kWorldSeriesNations[0])),
                     [](const char* psz) { return PlatStrCaseCmp(psz, "user") == 0; });
    CRICKETTOURNAMENT* psRecord = Record();

    // The day screen is filled in advance, even if squad selection opens first. If its layout is
    // not loaded this step is skipped and the competition still starts.
    if (FeWindow* psDay = ScreenWindow0(kWorldSeriesLeagueScreen)) {
        const GENERICMATCH* psFixture = TournamentNextUnplayedGame(psRecord);
        ShowControls(psDay, {kWorldSeriesBadge1, kWorldSeriesBadge2, kWorldSeriesName1, kWorldSeriesName2, 21, 19}, 1);
        // Before the finals are drawn both finalists are team 0.
        ShowFinalists(psDay);
        if (psFixture == NULL) {
            SetText(Control(psDay, kWorldSeriesVenue), "first round over");
        } else {
            WorldSeriesSyncFixture(psDay, psFixture);
            GenericMatchResultIntoButtons(psFixture, Control(psDay, kWorldSeriesResultCaption), Control(psDay, kWorldSeriesResultText));
        }
    }

    // The record, once set up, decides which day screen comes first; a competition already in its
    // finals skips the league screen.
    GoToDayOrSquadSelection(psRecord->SubType == TST_FINALS ? kWorldSeriesFinalsScreen : kWorldSeriesLeagueScreen,
                            kWorldSeriesSetupScreen);
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// The recorder and the day screens

void WorldSeriesUpdateAfterMatch(int bRecord)
{
    CRICKETTOURNAMENT* psRecord = Record();
    // The fixture just played is still the first unplayed one.
    TournamentNextUnplayedGame(psRecord);
    GENERICMATCH* psFixture = TournamentNextUnplayedGame(psRecord);
    // With bRecord zero the fixture is not recorded, and the call serves to refresh the screens.
    if (psFixture != NULL && bRecord)
        TournamentRecordFixture(psFixture);

    if (psRecord->SubType == TST_FIRSTROUND)
        RecordLeague(psFixture, bRecord);
    else if (psRecord->SubType == TST_FINALS)
        RecordFinal();
}

// Rebuilds the screen from the record alone. It does not test for an early end itself, but relies
// on RecordFinal having marked the third final.
int OnWorldSeriesFinalsTransitionIn(void*)
{
    FeWindow* psWindow = ScreenWindow0(kWorldSeriesFinalsScreen);
    const GENERICMATCH* psNext = TournamentNextUnplayedGame(Record());
    ShowFinalists(psWindow);
    if (psWindow != NULL)
        ShowFinals(psWindow, psNext);
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// The standings and the winner

int OnWorldSeriesStandingsTransitionIn(void* pTarget)
{
    FeScreen* psScreen = (FeScreen*)pTarget;
    if (psScreen == NULL) {
        LogPrintf("(OnWorldSeriesStandingsTransitionInp) : Invalid screen!!!\n");
        return FE_HANDLED;
    }
    FeListControl* psList = psScreen->pListControls;
    if (psList == NULL) {
        LogPrintf("(OnWorldSeriesStandingsTransitionInp) : Invalid list control!!!\n");
        return FE_HANDLED;
    }
    FeWindow* psWindow = psScreen->pCurrentWindow;
    if (psWindow == NULL) {
        LogPrintf("(OnWorldSeriesStandingsTransitionInp) : Invalid window!!!\n");
        return FE_HANDLED;
    }
    // Lines are added afresh below, so without this a second visit would list the teams twice.
    FeListControlClear(psList);
    Rt2dFont* pFont = FeGetRoot()->mpMenuFont;
    for (int iRow = 0; iRow < kWorldSeriesTeams; ++iRow) {
        const GENERICSTANDING& r = WorldSeriesSeries().Standings[iRow];
        FeButton* psLogo = Control(psWindow, kFirstStandingsLogo + iRow);
        // An empty row, or a team id a damaged save gives that no table holds.
        if (r.Team >= (uint32_t)kTeamCount) {
            // The logo is hidden because it may still show a team from an earlier visit. No line
            // is added, and the loop goes on to later rows.
            if (psLogo != NULL)
                FeButtonSetVisible(psLogo, 0);
            continue;
        }
        const CRICKETTEAM* psTeam = TeamGetById((int)r.Team);
        // The rate for less the rate against, so a side that concedes faster than it scores gets a
        // negative figure.
        const float fRate = TournamentCalcRunRate((float)r.RunsFor, (float)r.OversFor) -
                            TournamentCalcRunRate((float)r.RunsAgainst, (float)r.OversAgainst);
        char szLine[256];
        // The bars separate the list's columns. The space in "% .2f" holds the place of a plus
        // sign: 0.4 prints as " 0.40" and -0.4 as "-0.40", which keeps the digits aligned.
        snprintf(szLine, sizeof(szLine), "@AL%s|%d|%d|%d|%d|%d|% .2f| ", psTeam->m_pszName != NULL ? psTeam->m_pszName : "",
                 (int)r.Played, (int)r.Won, (int)r.Lost, (int)r.RateBonus, (int)r.Points, (double)fRate);
        FeListControlAddLine(psList, FeLowerText(szLine), pFont, pFont, pFont, 0);
        if (psLogo != NULL) {
            FeButtonSetVisible(psLogo, 1);
            FeButtonSetTexture(psLogo, psTeam->m_pszLogo);
        }
    }
    return FE_HANDLED;
}

int OnWorldSeriesWinnerTransitionIn(void* pTarget)
{
    int iWinsB = 0, iWinsA = 0;
    // The call needs places for both win counts, but only the winner is used here.
    const int iWinner = WorldSeriesGetSeriesWinner(Record(), &iWinsB, &iWinsA);
    if (iWinner == kTeamNone) {
        // Without a winner there is nothing to show, so control goes to screen 0. Past this point
        // iWinner is a real team, as ShowWinner requires.
        SetCurrentScreen(0);
        return FE_HANDLED;
    }
    FeScreen* psScreen = (FeScreen*)pTarget;
    if (psScreen == NULL) {
        LogPrintf("(OnWorldSeriesWinnerTransitionInp) : Invalid Screen!!!\n");
        return FE_HANDLED;
    }
    ShowWinner(psScreen, iWinner);
    return FE_HANDLED;
}
