// The Australian state competitions: the state shield (first-class), the state one-day cup
// and the state season that plays the two together. Their start handlers, the next-fixture
// panels of their day screens, the result recorders, the winners, the scorecards, the state
// main menu's picture and the team select panel.
#include "platform/os/os.h"

#include <cstdio>
#include <initializer_list>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/county/county.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/tourney/tourney.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/log/log.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"

namespace {

// The profile's win counters of the shield and the one-day cup (the after-match update's
// columns for the stand-alone competitions).
constexpr int kWinColumnShield = 9;
constexpr int kWinColumnOneDayCup = 10;

// The state toggles of the team select screens, in the order the humans are set.
struct STATECONTROL {
    // The id of the toggle in the team select window, which is also the id the pointer handler
    // gets from the button under it.
    int iControl;
    // The id that TournamentSetHuman, TeamGetById and the standings rows use for the state.
    int iTeam;
};
// Used in two ways: Start walks it to find the human sides, and AsStateTeamOfControl searches it
// by control, so 15 gives team 22.
constexpr STATECONTROL kStates[kStateTeams] = {{5, 28}, {10, 35}, {15, 22}, {20, 40}, {25, 31}, {30, 37}};

// A day screen's next-fixture panel.
struct PANEL {
    int iScreen;
    // The control that shows the ground, and "league over" once no fixture is left.
    int iVenue;
    int iContinue;
    // Only the first iShown entries count. The season panel lists seven of the ten and the rest
    // are zero, so the count must be changed together with the list.
    int aiShown[10];
    int iShown;
    // Made invisible when there is no next fixture; only the first iHidden entries are used.
    int aiHidden[7];
    int iHidden;
};
constexpr PANEL kShieldPanel = {kAsShieldDayScreen, 22, 5, {200, 201, 22, 30, 31, 24, 25, 16, 15, 50}, 10,
                                {200, 201, 24, 25, 16, 15}, 6};
constexpr PANEL kOneDayPanel = {kAs1DayDayScreen, 17, 5, {200, 201, 17, 30, 31, 24, 25, 16, 15, 50}, 10,
                                {200, 201, 24, 25, 16, 15}, 6};
// Shows and hides the same seven controls. The venue 22 is in neither list, so its visibility is
// not changed here, only its text.
constexpr PANEL kSeasonPanel = {kAsSeasonDayScreen, 22, 8, {200, 201, 24, 25, 28, 21, 19}, 7,
                                {200, 201, 24, 25, 28, 21, 19}, 7};

CRICKETTOURNAMENT* StatesRecord(void)
{
    return &FeGetRoot()->msTournament;
}

// Searches the list of all screens, so a day screen can be filled while another screen is still
// the current one.
FeWindow* StatesWindow0(int iScreen)
{
    FeScreen* ps = FeFindScreen(FeGetRoot()->mpScreenList, iScreen);
    return ps != NULL && ps->pWindows != NULL ? FeFindWindow(ps->pWindows, 0) : NULL;
}

// Accepts a NULL window and returns NULL, so lookups can be chained without a test in between.
FeButton* StatesControl(FeWindow* psWindow, int iId)
{
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iId) : NULL;
}

void StatesSetCaption(FeButton* psButton, const char* pszText)
{
    if (psButton != NULL)
        FeButtonSetText(psButton, pszText);
}

// Info holds flags, so the one bit is masked out instead of comparing the whole value.
bool Played(const GENERICMATCH& s)
{
    return (s.Info & GENERICMATCH_INFO_PLAYED) != 0;
}

bool StatesIsSeason(void)
{
    return StatesRecord()->eType == TT_AUSTRALIAN_STATE_SEASON;
}

// Refreshes a panel from the next fixture. bSyncFirst fills the badges and names before the
// fixture is tested (a missing fixture then only logs the fill's line); bLeagueOver writes
// "league over" on the venue line when there is no fixture.
void RefreshPanel(const PANEL& p, const GENERICMATCH* psNext, bool bSyncFirst, bool bLeagueOver)
{
    FeWindow* psWindow = StatesWindow0(p.iScreen);
    if (psWindow == NULL)
        return;
    // The continue button is told whether there is a fixture to go on to.
    if (FeButton* ps = StatesControl(psWindow, p.iContinue))
        UpdateContinueButton(ps, psNext != NULL);
    // Kept as a lambda because the same fill runs at one of two points: before the fixture is
    // tested, when psNext may be NULL, or after the controls have been made visible.
    auto Sync = [&] {
        SyncTeamLogosAndStadiumWithMatch_("at ", psNext, StatesControl(psWindow, 200), StatesControl(psWindow, 201),
                                          StatesControl(psWindow, p.iVenue), StatesControl(psWindow, 24), StatesControl(psWindow, 25));
    };
    if (bSyncFirst)
        Sync();
    if (psNext != NULL) {
        for (int k = 0; k < p.iShown; ++k)
            if (FeButton* ps = StatesControl(psWindow, p.aiShown[k]))
                FeButtonSetVisible(ps, 1);
        if (!bSyncFirst)
            Sync();
    } else {
        for (int k = 0; k < p.iHidden; ++k)
            if (FeButton* ps = StatesControl(psWindow, p.aiHidden[k]))
                FeButtonSetVisible(ps, 0);
        // The venue line is not in the hidden lists, so the text put here can still be seen.
        if (bLeagueOver)
            StatesSetCaption(StatesControl(psWindow, p.iVenue), "league over");
    }
    // Only the season mixes two competitions, so only its panel names the one that comes next.
    // Overs of -1 mean the shield; a count such as 50 means the one-day cup. Without a fixture the
    // caption is a blank.
    if (p.iScreen == kAsSeasonDayScreen) {
        const char* pszPart = " ";
        if (psNext != NULL)
            pszPart = TournamentGetName(psNext->Overs == -1 ? TT_STATE_SHIELD : TT_STATE_ONE_DAY_CUP);
        StatesSetCaption(StatesControl(psWindow, 28), pszPart);
    }
}

// Shows the result of the fixture it is given, which after a match is the one just played and not
// the one on the panel.
void StatesResultLines(const PANEL& p, const GENERICMATCH* psFixture)
{
    FeWindow* psWindow = StatesWindow0(p.iScreen);
    if (psWindow != NULL)
        GenericMatchResultIntoButtons(psFixture, StatesControl(psWindow, 30), StatesControl(psWindow, 31));
}

// The overs of a setting toggle: one of the choices given, else 20 (also without the toggle).
struct STATES_OVERSCHOICE {
    const char* pszCaption;
    int iOvers;
};
// Takes the table by reference so that its length N is deduced; the one-day cup passes four
// choices and the season two.
template <size_t N>
int StatesOversOf(int iScreen, int iControl, const STATES_OVERSCHOICE (&asChoices)[N])
{
    // The captions are compared without regard to case, so "45 overs" gives 45 on the one-day
    // cup's screen. The season's table has no such entry, and there the same text would give 20.
    const char* psz = FeButtonGetText(FeGetScreenButton(iScreen, 0, iControl));
    if (psz != NULL)
        for (const STATES_OVERSCHOICE& s : asChoices)
            if (PlatStrCaseCmp(psz, s.pszCaption) == 0)
                return s.iOvers;
    return 20;
}

// Common start of the three competitions: read the overs, build the record, mark the human states,
// fill the day screen and go to it. The order matters, because the toggles belong to the screen
// being left.
int Start(uint32_t eType, const PANEL& p, bool bSyncFirst, bool bLeagueOver)
{
    FeRoot* psRoot = FeGetRoot();
    // Tested before InitTournament, so a refusal leaves the record as it was.
    if (psRoot->mpCurrentScreen == NULL || psRoot->mpCurrentScreen->pCurrentWindow == NULL)
        return FE_REFUSED;
    // The shield keeps -1, the value that marks a first-class fixture in this code; the other two
    // replace it from their settings screens.
    int iOvers = -1;
    if (eType == TT_STATE_ONE_DAY_CUP) {
        static const STATES_OVERSCHOICE s_asOvers[] = {{"10 overs", 10}, {"20 overs", 20}, {"45 overs", 45}, {"50 overs", 50}};
        iOvers = StatesOversOf(kAs1DaySettingsScreen, 12, s_asOvers);
    } else if (eType == TT_AUSTRALIAN_STATE_SEASON) {
        static const STATES_OVERSCHOICE s_asOvers[] = {{"10 overs", 10}, {"50 overs", 50}};
        iOvers = StatesOversOf(kAsSeasonSettingsScreen, 15, s_asOvers);
    }
    CRICKETTOURNAMENT* psRecord = StatesRecord();
    InitTournament(eType, (uint32_t)FeGetTournamentMode((int)eType), psRecord, 0, iOvers);
    // Taken from the team select window while it is still current. With no controls no state is
    // marked human, and the competition starts all the same.
    FeListNode* psControls = psRoot->mpCurrentScreen->pCurrentWindow->pButtons;
    for (const STATECONTROL& s : kStates) {
        const FeButton* ps = psControls != NULL ? ListFindButton(psControls, s.iControl) : NULL;
        if (ps != NULL && EcCountyToggleIsHuman(ps))
            TournamentSetHuman(psRecord, s.iTeam);
    }
    const GENERICMATCH* psNext = TournamentNextUnplayedGame(psRecord);
    RefreshPanel(p, psNext, bSyncFirst, bLeagueOver);
    // A competition without a fixture has nothing to pass to the result lines, so they are
    // skipped.
    if (psNext != NULL)
        StatesResultLines(p, psNext);
    SetCurrentScreen(p.iScreen);
    return FE_HANDLED;
}

// A state's row of the six; NULL when the table lacks it.
GENERICSTANDING* StandingsRow(S_StateLeaguePart& r, int iTeam)
{
    // Walks the rows by reference, so the pointer returned is into the table itself and the points
    // added through it stay. It must be used before the next sort moves the rows.
    for (GENERICSTANDING& s : r.Standings)
        if (s.Team == (uint32_t)iTeam)
            return &s;
    return NULL;
}

// Adds each side's points to its own row, then sorts once when both are in. psSorter is the record
// the sort works with: the tournament on its own, or the part's sub-record in a season.
void AddFirstClassPoints(const CRICKETTOURNAMENT* psSorter, S_StateLeaguePart& r, const GENERICMATCH* psFixture)
{
    for (int iTeam : {(int)psFixture->TeamA, (int)psFixture->TeamB})
        if (GENERICSTANDING* psRow = StandingsRow(r, iTeam))
            TournamentAddFirstClassPoints(psFixture, iTeam, MatchGetRecord(), psRow);
    TournamentSortStandings(psSorter, r.Standings, kStateTeams);
}

// Hands the whole table to the update in one call, where the first-class version finds the two
// rows itself.
void AddOneDayResult(const CRICKETTOURNAMENT* psSorter, S_StateLeaguePart& r, const GENERICMATCH* psFixture)
{
    TournamentUpdateStandings(r.Standings, kStateTeams, psFixture, kPointsStateOneDayCup);
    TournamentSortStandings(psSorter, r.Standings, kStateTeams);
}

// The fixture just played takes the match's result; a drawn shield final goes to the state
// on top of the table.
void StatesRecordFixture(GENERICMATCH* psFixture, S_StateLeaguePart* psShield)
{
    // Must run first, because the test below reads the Winner it records.
    TournamentRecordFixture(psFixture);
    // The comparison is by address, so only the shield's own final qualifies. Its table has been
    // sorted after the earlier fixtures, so row 0 is the leader: with team 35 on top, a drawn
    // final gets Winner 35. The one-day cup passes NULL and keeps its result.
    if (psShield != NULL && psFixture == &psShield->Final && psFixture->Winner == TOURNAMENT_WINNER_DRAWN)
        psFixture->Winner = (int8_t)psShield->Standings[0].Team;
}

// The shield (bFirstClass) or the one-day cup on its own.
void StandaloneUpdateAfterMatch(bool bFirstClass, int bRecord)
{
    CRICKETTOURNAMENT* psRecord = StatesRecord();
    S_StateLeaguePart& r = bFirstClass ? psRecord->StateShield : psRecord->StateOneDayCup;
    const PANEL& p = bFirstClass ? kShieldPanel : kOneDayPanel;
    // Fetched before the recording, after which the same call would give the following fixture.
    GENERICMATCH* psPlayed = TournamentNextUnplayedGame(psRecord);
    if (psPlayed != NULL && bRecord)
        StatesRecordFixture(psPlayed, bFirstClass ? &r : NULL);
    RefreshPanel(p, TournamentNextUnplayedGame(psRecord), false, true);
    if (psPlayed != NULL) {
        // The final's own result never enters the table.
        if (!Played(r.Final) && bRecord) {
            // The test above runs after the recording, so the final already counts as played by
            // then and its points are left out.
            if (bFirstClass)
                AddFirstClassPoints(psRecord, r, psPlayed);
            else
                AddOneDayResult(psRecord, r, psPlayed);
        }
        StatesResultLines(p, psPlayed);
        // Opens the winner screen once, after the final. bEndShown is set before the jump, and the
        // return keeps the day screen from replacing it.
        if (Played(r.Final) && psRecord->bEndShown == 0) {
            psRecord->bEndShown = 1;
            SetCurrentScreen(bFirstClass ? kAsShieldWinnerScreen : kAs1DayWinnerScreen);
            return;
        }
    }
    SetCurrentScreen(p.iScreen);
}

// A season part's end: its trophy bit and a win when a human side won it, then its winner
// screen, once.
void SeasonPartEnd(S_TournamentHead* psHead, int (*pfnHumanWon)(void), int iTrophyBit, int iColumn, int iScreen)
{
    // Does not test bEndShown itself. The caller must do so, or a second call would count the same
    // win again.
    if (pfnHumanWon()) {
        S_UserTrophies* ps = TournamentCurrentTrophies();
        // iTrophyBit is a bit number, not a mask. Setting it again changes nothing, while the win
        // count beside it grows with each title.
        ps->m_uTrophyFlags |= 1u << iTrophyBit;
        // A byte: the count wraps after 255.
        ps->m_aucWinCounts[iColumn] = (uint8_t)(ps->m_aucWinCounts[iColumn] + 1);
    }
    psHead->bEndShown = 1;
    SetCurrentScreen(iScreen);
}

// The winner screens are shared by the season and the stand-alone competitions, so the record's
// type decides which final is read.
const GENERICMATCH* FinalOfWinnerScreen(bool bShield)
{
    CRICKETTOURNAMENT* ps = StatesRecord();
    if (StatesIsSeason())
        return bShield ? &ps->AustralianSeason.Shield.sPart.Final : &ps->AustralianSeason.OneDayCup.sPart.Final;
    return bShield ? &ps->StateShield.Final : &ps->StateOneDayCup.Final;
}

int StatesWinnerTransitionIn(void* pTarget, const char* pszWho, bool bShield)
{
    if (pTarget == NULL) {
        LogPrintf("%s : Invalid Screen!!!\n", pszWho);
        return FE_HANDLED;
    }
    const int iWinner = GetWinnerOfMatch(FinalOfWinnerScreen(bShield));
    // No winner gives a negative number, and the screen is left alone; the team lookup below needs
    // a real id.
    if (iWinner < 0)
        return FE_HANDLED;
    FeScreen* psScreen = (FeScreen*)pTarget;
    FeWindow* psWindow = psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
    FeButton* psName = StatesControl(psWindow, 11);
    FeButton* psLogo = StatesControl(psWindow, 7);
    // The name and the badge are written together or not at all.
    if (psName == NULL || psLogo == NULL)
        return FE_HANDLED;
    const CRICKETTEAM* psTeam = TeamGetById(iWinner);
    FeButtonSetText(psName, FeLowerText(psTeam->m_pszName));
    FeButtonSetTexture(psLogo, FeLowerText(psTeam->m_pszBadge));
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// Scorecards, main menu, team select panel

void StatesShowMainPicture(const FeButton* psButton)
{
    static const char* const s_apszPictures[3] = {"as_season", "as_shield", "as_1day"};
    FeButton* psPicture = FeGetScreenButton(kAsMainScreen, 0, 10);
    // A missing button becomes -1, which is outside 4 to 6 and leaves the picture unchanged. Entry
    // 5 gives index 1, "as_shield".
    const int iId = psButton != NULL ? FeButtonGetId(psButton) : -1;
    if (psPicture != NULL && iId >= 4 && iId <= 6)
        FeButtonSetTexture(psPicture, s_apszPictures[iId - 4]);
}

}  // namespace

int AsStateTeamOfControl(int iControl)
{
    for (const STATECONTROL& s : kStates)
        if (s.iControl == iControl)
            return s.iTeam;
    // Returned for a control that is no state toggle. The pointer handler passes it to
    // EcFillTeamPanel like other ids, so it has to be one that TeamGetById knows.
    return 69;
}

int OnGoToAustralianStateShieldDay(void*)
{
    // Fills the badges before the fixture is tested and does not write "league over", as the
    // season start does too; the one-day cup does the opposite in both.
    return Start(TT_STATE_SHIELD, kShieldPanel, true, false);
}

int OnGoToAustralianState1DayDay(void*)
{
    return Start(TT_STATE_ONE_DAY_CUP, kOneDayPanel, false, true);
}

int OnGoToAustralianSeasonDay(void*)
{
    return Start(TT_AUSTRALIAN_STATE_SEASON, kSeasonPanel, true, false);
}

int OnAustraliaState1DayDayTransitionIn(void*)
{
    // Fills the panel again from the record on each entry, so it is right whichever screen the
    // player came from.
    RefreshPanel(kOneDayPanel, TournamentNextUnplayedGame(StatesRecord()), false, true);
    return FE_HANDLED;
}

void AustralianStateShieldUpdateAfterMatch(int bRecord)
{
    StandaloneUpdateAfterMatch(true, bRecord);
}

void AustralianState1DayUpdateAfterMatch(int bRecord)
{
    StandaloneUpdateAfterMatch(false, bRecord);
}

// The season's two parts share one list of fixtures to play but have their own tables, finals and
// end flags. This records the fixture, credits the right part, and shows that part's winner screen
// or returns to the day screen.
void AustralianSeasonUpdateAfterMatch(int bRecord)
{
    CRICKETTOURNAMENT* psRecord = StatesRecord();
    S_AustralianSeasonPart& r = psRecord->AustralianSeason;
    GENERICMATCH* psPlayed = TournamentNextUnplayedGame(psRecord);
    // The part the fixture belongs to, before the recording moves the season on.
    const uint32_t ePart = r.CurrentHead.eType;
    // The shield's part is passed for one-day fixtures too. That does no harm, because
    // StatesRecordFixture acts only on the address of the shield's final.
    if (psPlayed != NULL && bRecord)
        StatesRecordFixture(psPlayed, &r.Shield.sPart);
    RefreshPanel(kSeasonPanel, TournamentNextUnplayedGame(psRecord), false, true);
    if (psPlayed != NULL) {
        StatesResultLines(kSeasonPanel, psPlayed);
        if (bRecord) {
            S_StateLeaguePart& sShield = r.Shield.sPart;
            S_StateLeaguePart& sOneDay = r.OneDayCup.sPart;
            // Uses the part noted before the recording. The final is tested after it, so neither
            // final adds points to its table.
            if (ePart == TT_STATE_ONE_DAY_CUP && !Played(sOneDay.Final))
                AddOneDayResult(TournamentSubRecord(&r.OneDayCup), sOneDay, psPlayed);
            if (ePart == TT_STATE_SHIELD && !Played(sShield.Final))
                AddFirstClassPoints(TournamentSubRecord(&r.Shield), sShield, psPlayed);
            // Overs of -1 mark a first-class fixture, so this branch takes the one-day ones and
            // returns on both paths; only shield fixtures reach the test further down.
            if (psPlayed->Overs != -1) {
                // The fixture must be the final itself, because the season goes on after one of
                // its parts has ended, and a played final alone would not show that this match
                // decided it.
                if (psPlayed == &sOneDay.Final && Played(sOneDay.Final) && r.OneDayCup.sHead.bEndShown == 0) {
                    SeasonPartEnd(&r.OneDayCup.sHead, AustralianSeason1DayHumanWon, kTrophyBitSeasonOneDayCup,
                                  kWinColumnOneDayCup, kAs1DayWinnerScreen);
                    return;
                }
                SetCurrentScreen(kAsSeasonDayScreen);
                return;
            }
            if (psPlayed == &sShield.Final && Played(sShield.Final) && r.Shield.sHead.bEndShown == 0) {
                SeasonPartEnd(&r.Shield.sHead, AustralianSeasonShieldHumanWon, kTrophyBitSeasonShield,
                              kWinColumnShield, kAsShieldWinnerScreen);
                return;
            }
        }
    }
    // Reached after an ordinary shield match, when there was no fixture, and when bRecord is 0.
    SetCurrentScreen(kAsSeasonDayScreen);
}

int OnGoToAustralianStateShieldTeamSelect(void*)
{
    SetCurrentScreen(kAsShieldTeamSelectScreen);
    return FE_HANDLED;
}

int OnGoToAustralianState1DayTeamSelect(void*)
{
    SetCurrentScreen(kAs1DayTeamSelectScreen);
    return FE_HANDLED;
}

// Goes back without changing the record or filling the panel. The one-day cup's day screen has a
// transition-in handler that fills it.
int OnReturnToAustralianStateShieldDay(void*)
{
    SetCurrentScreen(kAsShieldDayScreen);
    return FE_HANDLED;
}

int OnReturnToAustralianState1DayDay(void*)
{
    SetCurrentScreen(kAs1DayDayScreen);
    return FE_HANDLED;
}

int OnAustralianStateShieldWinnerTransitionIn(void* pTarget)
{
    return StatesWinnerTransitionIn(pTarget, "(OnAustralianStateShieldWinnerTransitionInp)", true);
}

int OnAustralianState1DayWinnerTransitionIn(void* pTarget)
{
    return StatesWinnerTransitionIn(pTarget, "(OnAustralianState1DayWinnerTransitionIn)", false);
}

int OnGoToAustralianStateShieldScorecard(void*)
{
    return EcGoToScorecard(kAsShieldScorecardScreen, "Unable to find SID_AUSTRALIAN_STATE_SHIELD_SCORECARD screen\n");
}

int OnGoToAustralianState1DayScorecard(void*)
{
    return EcGoToScorecard(kAs1DayScorecardScreen, "Unable to find SID_AUSTRALIAN_STATE_1DAY_SCORECARD screen\n");
}

int OnAustralianStateShieldScorecardR1(void*)
{
    LogPrintf("OnAustralianStateShieldScorecardR1\n");
    // Of the four state scorecard handlers only this one asks for the log lines about missing
    // parts; what happens on screen does not depend on it.
    return EcStepScorecard(kAsShieldScorecardScreen, true, true);
}

int OnAustralianStateShieldScorecardL1(void*)
{
    LogPrintf("OnAustralianStateShieldScorecardL1\n");
    return EcStepScorecard(kAsShieldScorecardScreen, false, false);
}

int OnAustralianState1DayScorecardR1(void*)
{
    return EcStepScorecard(kAs1DayScorecardScreen, true, false);
}

int OnAustralianState1DayScorecardL1(void*)
{
    return EcStepScorecard(kAs1DayScorecardScreen, false, false);
}

int OnAsMainTransitionIn(void*)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    // The focused button may be NULL here, which StatesShowMainPicture accepts.
    if (psScreen != NULL)
        StatesShowMainPicture(psScreen->pFocusedButton);
    return FE_HANDLED;
}

int OnAsMainMouseOver(void* pTarget)
{
    OnMouseOver(pTarget);
    StatesShowMainPicture((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnAsTeamSelectMouseOver(void* pTarget)
{
    // A missing target becomes -1, which matches no state toggle and so gives 69.
    const int iTeam = AsStateTeamOfControl(pTarget != NULL ? FeButtonGetId((FeButton*)pTarget) : -1);
    // Sliders 60 to 62 are the bars, 37 is the rating and 32 the name. The continue handler below
    // empties the same controls, so the ids must stay equal.
    EcFillTeamPanel(iTeam, 60, 37, 32);
    return FE_HANDLED;
}

int OnAsContinueMouseOver(void* pTarget)
{
    OnMouseOver(pTarget);
    EcClearTeamPanel(60, 37, 32);
    return FE_HANDLED;
}
