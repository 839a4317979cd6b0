// The international knockout: the host region screen with its map, the nation select screen
// with its rating panel, the start of the competition, the day screen, the recorder the
// after-match update calls after every fixture, the bracket of the stages and the winner.
#include "platform/os/os.h"

#include <cstring>

#include "engine/plugin/random/random.h"
#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/intl/intl.h"
#include "lib/frontend/intl/intlcomp_local.h"
#include "lib/frontend/tourney/tourney.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

using namespace intlcomp;

namespace {

// The host regions as the region toggle names them: the highlights of the map that show
// them (0 ends the list) and their information panel.
struct S_Region {
    // Matched against the toggle's caption without regard to case, so its spelling has to follow
    // the toggle's.
    const char* pszLabel;
    int iRegion;
    // Control ids rather than indexes; the map code subtracts kIntlKnockoutFirstHighlight before
    // it indexes with them.
    int aiHighlights[4];
    // The id of a window on the region screen, one of those in kPanelWindows.
    int iPanel;
};
// With the toggle on "india, pakistan & sri lanka", for example, the region is 3, highlights 13,
// 18 and 19 are lit and panel window 13 grows.
constexpr S_Region kIntlKnockoutRegions[] = {{"australia & new zealand", 1, {14, 15, 0, 0}, 14},
                                 {"england & wales", 2, {11, 0, 0, 0}, 11},
                                 {"india, pakistan & sri lanka", 3, {13, 18, 19, 0}, 13},
                                 {"south africa & zimbabwe", 4, {12, 16, 0, 0}, 16},
                                 {"west indies", 5, {10, 0, 0, 0}, 10}};
// The answer for a null or unlisted caption; it is the same number as the west indies row.
constexpr int kIntlKnockoutOtherRegion = 5;
// These numbers serve twice: as window ids of the panels, and as ids of the highlight controls
// that must exist before the map is touched.
constexpr int kPanelWindows[] = {10, 11, 13, 14, 16, 17};
constexpr int kIntlKnockoutRegionToggle = 2;

// The nation select screen's toggles, by control id.
constexpr S_NationControl kIntlKnockoutNations[] = {
    {4, TEAM_AUSTRALIA},   {9, TEAM_ENGLAND},   {14, TEAM_NEW_ZEALAND}, {19, TEAM_SOUTH_AFRICA}, {24, TEAM_PAKISTAN},
    {29, TEAM_INDIA},      {34, TEAM_SRI_LANKA}, {39, TEAM_WEST_INDIES}, {44, TEAM_ZIMBABWE},     {49, TEAM_BANGLADESH},
    {54, TEAM_CANADA},     {59, TEAM_KENYA},     {64, TEAM_NETHERLANDS}, {69, TEAM_NAMIBIA}};
// The build stops if one of these four teams is renumbered, so that the toggles are looked at
// again.
static_assert(TEAM_CANADA == 3 && TEAM_KENYA == 15 && TEAM_NETHERLANDS == 21 && TEAM_NAMIBIA == 20,
              "the nation select screen's toggles");

// ShowRatings and ClearRatings take the three sliders in the order A, B, C and then the number, so
// both calls have to keep it.
constexpr int kIntlKnockoutPanelSliderA = 110, kIntlKnockoutPanelSliderB = 111, kIntlKnockoutPanelSliderC = 112, kIntlKnockoutPanelNumber = 105, kIntlKnockoutPanelName = 75;

// The day screen.
constexpr int kIntlKnockoutContinue = 2;
constexpr int kIntlKnockoutBadge1 = 200, kIntlKnockoutBadge2 = 201, kIntlKnockoutVenue = 22, kIntlKnockoutName1 = 24, kIntlKnockoutName2 = 25;
constexpr int kIntlKnockoutResultCaption = 30, kIntlKnockoutResultText = 31;
// A bare list without braces, so that it can be expanded inside the braces of a ShowControls call.
#define KNOCKOUT_DAY_CONTROLS kIntlKnockoutBadge1, kIntlKnockoutBadge2, kIntlKnockoutVenue, kIntlKnockoutResultCaption, kIntlKnockoutResultText, kIntlKnockoutName1, kIntlKnockoutName2, 21, 50, 19
// The venue control is left out because it stays visible at the end to carry the closing text.
#define KNOCKOUT_DAY_CONTROLS_BUT_VENUE kIntlKnockoutBadge1, kIntlKnockoutBadge2, kIntlKnockoutResultCaption, kIntlKnockoutResultText, kIntlKnockoutName1, kIntlKnockoutName2, 21, 50, 19

// The stages screen: the quarter-finals' logo pairs (team B, team A) and the winner slots of
// the quarter-finals and the semi-finals.
constexpr int kQuarterLogos[4][2] = {{21, 23}, {25, 27}, {71, 73}, {75, 77}};
// Index k goes with entry k of apsDecided in the stages handler: 31, 33, 81 and 83 are the
// quarter-finals in order, 41 and 91 the semi-finals. Change both together.
constexpr int kWinnerSlots[6] = {31, 33, 81, 83, 41, 91};

// The reference leads into the live tournament record, so a reader sees what the recorder has just
// written.
S_IntlKnockoutPart& IntlKnockoutCup(void)
{
    return Record()->IntlKnockout;
}

// A missing string becomes an empty one, so callers can pass a name or badge on without a test of
// their own.
const char* IntlKnockoutLower(const char* psz)
{
    return psz != NULL ? FeLowerText(psz) : "";
}

// The range test comes first, so a side that is not filled in counts as not human and is never
// looked up.
bool IsHuman(int iTeam)
{
    return iTeam >= 0 && iTeam < kTeamCount && TournamentIsHuman(Record(), iTeam) != 0;
}

// Both the start of the competition and later returns to the day screen go through here, which
// keeps the pairing of sides and controls in one place.
void IntlKnockoutSyncFixture(FeWindow* psWindow, const GENERICMATCH* psFixture)
{
    SyncTeamLogosAndStadiumWithMatch_("at ", psFixture, Control(psWindow, kIntlKnockoutBadge1), Control(psWindow, kIntlKnockoutBadge2),
                                      Control(psWindow, kIntlKnockoutVenue), Control(psWindow, kIntlKnockoutName1), Control(psWindow, kIntlKnockoutName2));
}

// The day screen with the next fixture, or the end of the knockout.
void ShowDay(FeWindow* psWindow, const GENERICMATCH* psNext)
{
    // A null psNext means that no unplayed fixture is left, and the continue button is updated to
    // match.
    if (FeButton* psContinue = Control(psWindow, kIntlKnockoutContinue))
        UpdateContinueButton(psContinue, psNext != NULL);
    if (psNext != NULL) {
        // An earlier knockout may have ended with these controls hidden, so they are shown again
        // before they are filled.
        ShowControls(psWindow, {KNOCKOUT_DAY_CONTROLS}, 1);
        IntlKnockoutSyncFixture(psWindow, psNext);
    } else {
        // The sides and the result vanish together, and the venue control is then reused for the
        // message.
        ShowControls(psWindow, {KNOCKOUT_DAY_CONTROLS_BUT_VENUE}, 0);
        SetText(Control(psWindow, kIntlKnockoutVenue), "knockout over");
    }
}

// The region screen's map from its window 0.
void SyncMapOf(FeWindow* psWindow)
{
    // Entry i holds the control with id kIntlKnockoutFirstHighlight + i, which is the order the
    // map function indexes by.
    FeButton* apsHighlights[kIntlKnockoutHighlights];
    for (int i = 0; i < kIntlKnockoutHighlights; ++i)
        apsHighlights[i] = Control(psWindow, kIntlKnockoutFirstHighlight + i);
    IntlKnockoutSyncMapWithLabel(Control(psWindow, kIntlKnockoutRegionToggle), apsHighlights);
}

// L1 and R1 on the region toggle: the default step, then the map.
int RegionStep(void* pTarget, int (*pfnStep)(void*), const char* pszWho)
{
    // Screen and window are checked before the step, so when either is missing the toggle does not
    // move away from the map.
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psScreen == NULL) {
        LogPrintf("(%s) : Invalid Screen Pointer!!!\n", pszWho);
        return FE_HANDLED;
    }
    FeWindow* psWindow = Window0(psScreen);
    if (psWindow == NULL) {
        LogPrintf("(%s) : Invalid Window Pointer!!!\n", pszWho);
        return FE_HANDLED;
    }
    // The step has to come before the sync: the map is drawn from the toggle's caption and would
    // otherwise show the region just left.
    pfnStep(pTarget);
    SyncMapOf(psWindow);
    return FE_HANDLED;
}

// The nation select screen's panel (window 0 of screen 113).
FeButton* PanelControl(int iId)
{
    return FeGetScreenButton(kIntlKnockoutSetupScreen, 0, iId);
}

// Works in stages: take the match result, let a pending coin be handled, award the victory, and
// settle by rule whatever is still open. When it returns, Winner is no longer negative.
void RecordFixture(GENERICMATCH* psFixture)
{
    // The tests below read Winner from the fixture, so the result has to be in it first.
    TournamentTakeMatchResult(psFixture);
    // A tie whose coin is still to be flipped: the day screen comes back first, so that the
    // coin's message stands over it.
    if (psFixture->Winner == TOURNAMENT_WINNER_TIED && MatchGetRecord()->m_iWinner == (uint32_t)kTeamNone)
        OnScoreCardTriangle(NULL);
    // Comes before the fallback, which only acts on a Winner that is still negative after it.
    TournamentAwardVictory(psFixture);
    if (psFixture->Winner < 0) {
        // A knockout fixture cannot stay undecided: a computer side beats a human one, else
        // a draw decides.
        const bool bHumanA = IsHuman(psFixture->TeamA), bHumanB = IsHuman(psFixture->TeamB);
        // A human team A against a computer team B gives the match to team B. With two humans or
        // two computer sides a number from 0 to 99 is drawn: 0 to 49 picks team B, 50 to 99 team
        // A.
        if (bHumanA != bHumanB)
            psFixture->Winner = bHumanA ? psFixture->TeamB : psFixture->TeamA;
        else
            psFixture->Winner = (RpRandomMT() % 100) < 50 ? psFixture->TeamB : psFixture->TeamA;
    }
    LogPrintf("%d : %d\n", psFixture->AwayRuns, psFixture->HomeRuns);
}

// A slot of the bracket: the team's badge at full alpha, or nothing and transparent.
void ShowSlot(FeButton* psSlot, int iTeam)
{
    // A negative team stands for a slot that is not decided yet.
    const bool bTeam = iTeam >= 0;
    FeButtonSetTexture(psSlot, bTeam ? IntlKnockoutLower(TeamGetById(iTeam)->m_pszBadge) : NULL);
    // Only these two button types have their background alpha set; a slot of another type gets
    // just the texture.
    if (psSlot->eType == FEBT_TEXTBUTTON || psSlot->eType == FEBT_IMAGEBUTTON)
        psSlot->sText.sBackColour.alpha = bTeam ? 255 : 0;
    FeButtonSetState(psSlot, FES_DIRTY, true);
}

}  // namespace

// Searches the table row by row: "South Africa & Zimbabwe" gives 4 whatever its case. The number
// ends up behind the teams in the block that starts the competition.
int IntlKnockoutRegionOfLabel(const char* pszLabel)
{
    if (pszLabel != NULL)
        for (const S_Region& r : kIntlKnockoutRegions)
            if (PlatStrCaseCmp(pszLabel, r.pszLabel) == 0)
                return r.iRegion;
    return kIntlKnockoutOtherRegion;
}

// Redraws the map in two passes, everything off and then the chosen region on, so it needs no
// memory of the region shown before.
void IntlKnockoutSyncMapWithLabel(FeButton* psToggle, FeButton* const apsHighlights[kIntlKnockoutHighlights])
{
    // The panels are windows of the region screen and are found here by id, while the highlights
    // are buttons that the caller has already looked up.
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, kIntlKnockoutRegionScreen);
    FeWindow* apsPanels[6];
    for (int i = 0; i < 6; ++i)
        apsPanels[i] = psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, kPanelWindows[i])
                                                                      : NULL;
    // All checks run before the first change, so a failed one leaves the map as it was. Only the
    // highlights that share an id with a panel are required; the others and the panels themselves
    // may be null.
    bool bMissing = psToggle == NULL || apsHighlights == NULL;
    // The loop condition stops at the first missing pointer, which also keeps a null array from
    // being indexed.
    for (int i = 0; !bMissing && i < 6; ++i)
        bMissing = apsHighlights[kPanelWindows[i] - kIntlKnockoutFirstHighlight] == NULL;
    if (bMissing) {
        LogPrintf("(IntlKnockoutSyncMapWithLabel) : Inavlid Pointer!!!\n");
        return;
    }
    // Takes away the highlights of the former region, whichever it was.
    for (int i = 0; i < kIntlKnockoutHighlights; ++i)
        if (apsHighlights[i] != NULL)
            FeButtonSetVisible(apsHighlights[i], 0);
    // A panel moves by having its tick function swapped. All are set to shrink first, and the
    // chosen one is set to grow further down.
    for (FeWindow* ps : apsPanels)
        if (ps != NULL)
            ps->pfnTick = FeWindowShrinkTick;

    const char* pszLabel = FeButtonGetText(psToggle);
    // A null or unknown caption matches no row, which leaves the map without highlights and every
    // panel shrinking.
    for (const S_Region& r : kIntlKnockoutRegions) {
        if (pszLabel == NULL || PlatStrCaseCmp(pszLabel, r.pszLabel) != 0)
            continue;
        // Zero entries are padding: the row for region 1 lights 14 and 15 and skips the other two.
        for (int iId : r.aiHighlights)
            if (iId != 0 && apsHighlights[iId - kIntlKnockoutFirstHighlight] != NULL)
                FeButtonSetVisible(apsHighlights[iId - kIntlKnockoutFirstHighlight], 1);
        // Turns the panel's window id into its place in apsPanels: panel 16 is found at index 4.
        for (int i = 0; i < 6; ++i)
            if (kPanelWindows[i] == r.iPanel && apsPanels[i] != NULL)
                apsPanels[i]->pfnTick = FeWindowGrowTick;
        // The captions differ from each other, so no later row could match.
        break;
    }
}

// ---------------------------------------------------------------------------------------
// The region screen

int OnItKoRegionSelectTransitionIn(void* pTarget)
{
    FeScreen* psScreen = (FeScreen*)pTarget;
    if (psScreen == NULL) {
        LogPrintf("(OnIntlKnockoutRegionSelectTransitionInp) : Invalid Screen Pointer!!!\n");
        return FE_HANDLED;
    }
    FeWindow* psWindow = Window0(psScreen);
    if (psWindow == NULL) {
        LogPrintf("(OnIntlKnockoutRegionSelectTransitionInp) : Invalid Window Pointer!!!\n");
        return FE_HANDLED;
    }
    // The toggle keeps its own choice, so the map has to be matched to it on arrival, before any
    // step is made.
    SyncMapOf(psWindow);
    return FE_HANDLED;
}

int OnItKoRegionSelectL1(void* pTarget)
{
    return RegionStep(pTarget, FeButtonOnL1, "OnIntlKnockoutRegionSelectL1p");
}

int OnItKoRegionSelectR1(void* pTarget)
{
    return RegionStep(pTarget, FeButtonOnR1, "OnIntlKnockoutRegionSelectR1p");
}

// The chosen region is not stored here. OnGoToIntlKnockoutDay reads it from this screen's toggle
// when the competition starts.
int OnItKoRegionSelectX(void*)
{
    SetCurrentScreen(kIntlKnockoutSetupScreen);
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// The nation select screen and the start

int OnItKoMouseOver(void* pTarget)
{
    FeButton* psToggle = (FeButton*)pTarget;
    FeButton* psName = PanelControl(kIntlKnockoutPanelName);
    if (psToggle == NULL || psName == NULL)
        return FE_HANDLED;
    // Only the nation toggles are bound here; any other control shows nothing.
    int iTeam = kTeamNone;
    // The table maps the control's id to its team; id 29, for example, gives TEAM_INDIA.
    for (const S_NationControl& r : kIntlKnockoutNations)
        if (r.iControl == FeButtonGetId(psToggle))
            iTeam = r.iTeam;
    if (iTeam == kTeamNone)
        return FE_HANDLED;
    // The name is written only when ShowRatings reports success, so it does not change without the
    // ratings.
    if (ShowRatings(iTeam, PanelControl(kIntlKnockoutPanelSliderA), PanelControl(kIntlKnockoutPanelSliderB), PanelControl(kIntlKnockoutPanelSliderC),
                    PanelControl(kIntlKnockoutPanelNumber)))
        FeButtonSetText(psName, IntlKnockoutLower(TeamGetById(iTeam)->m_pszName));
    return FE_HANDLED;
}

// The continue button stands for no nation, so after the usual mouse-over the panel is emptied;
// otherwise the last nation's ratings would stay on show.
int OnIKContinueMouseOver(void* pTarget)
{
    OnMouseOver(pTarget);
    ClearRatings(PanelControl(kIntlKnockoutPanelSliderA), PanelControl(kIntlKnockoutPanelSliderB), PanelControl(kIntlKnockoutPanelSliderC),
                 PanelControl(kIntlKnockoutPanelNumber), PanelControl(kIntlKnockoutPanelName));
    return FE_HANDLED;
}

// Reads the whole set-up from the toggles and checks it before anything is started, so a wrong
// number of teams leaves the record untouched.
int OnGoToIntlKnockoutDay(void*)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    FeWindow* psWindow = psScreen != NULL ? psScreen->pCurrentWindow : NULL;
    if (psWindow == NULL)
        return FE_REFUSED;

    // The eight sides in control order, then the host region.
    uint32_t auBlock[kIntlKnockoutTeams + 1];
    // The region entry keeps this zero when the region toggle cannot be found; the team entries
    // are all overwritten by the time the count is accepted.
    memset(auBlock, 0, sizeof(auBlock));
    int iCount = 0;
    for (const S_NationControl& r : kIntlKnockoutNations) {
        // Any caption other than "none" enters the team; whether a human plays it is decided later
        // by the stricter test for "user".
        const char* psz = FeButtonGetText(Control(psWindow, r.iControl));
        if (psz == NULL || PlatStrCaseCmp(psz, "none") == 0)
            continue;
        // Storing stops at eight while counting goes on. With ten teams chosen the region entry is
        // not overwritten, and the count of ten still leads to the right message.
        if (iCount < kIntlKnockoutTeams)
            auBlock[iCount] = (uint32_t)r.iTeam;
        ++iCount;
    }
    if (iCount < kIntlKnockoutTeams) {
        FeMessageBox("not enough teams selected.  please select eight teams.", "ok", NULL, NULL);
        return FE_HANDLED;
    }
    if (iCount > kIntlKnockoutTeams) {
        FeMessageBox("too many teams selected.  please select only eight teams.", "ok", NULL, NULL);
        return FE_HANDLED;
    }

    const int iOvers = OversFromScreen(kIntlKnockoutOversScreen);
    // The region goes behind the last team, at index kIntlKnockoutTeams.
    if (FeButton* psRegion = FeGetScreenButton(kIntlKnockoutRegionScreen, 0, kIntlKnockoutRegionToggle))
        auBlock[kIntlKnockoutTeams] = (uint32_t)IntlKnockoutRegionOfLabel(FeButtonGetText(psRegion));

    // Only the exact caption makes a side human.
    StartCompetition(TT_INTERNATIONAL_KNOCKOUT, auBlock, iOvers, psWindow, kIntlKnockoutNations,
                     (int)(sizeof(kIntlKnockoutNations) / sizeof(kIntlKnockoutNations[0])),
                     [](const char* psz) { return strcmp(psz, "user") == 0; });
    CRICKETTOURNAMENT* psRecord = Record();

    // The day screen is filled now, while another screen is still current. Without its window the
    // competition starts all the same.
    if (FeWindow* psDay = ScreenWindow0(kIntlKnockoutDayScreen)) {
        const GENERICMATCH* psFixture = TournamentNextUnplayedGame(psRecord);
        if (FeButton* psContinue = Control(psDay, kIntlKnockoutContinue))
            UpdateContinueButton(psContinue, psFixture != NULL);
        IntlKnockoutSyncFixture(psDay, psFixture);
        ShowControls(psDay, {KNOCKOUT_DAY_CONTROLS}, psFixture != NULL);
        if (psFixture != NULL)
            GenericMatchResultIntoButtons(psFixture, Control(psDay, kIntlKnockoutResultCaption), Control(psDay, kIntlKnockoutResultText));
    }

    // Comes last because the competition has to be set up before the player is taken to either the
    // day screen or a squad.
    GoToDayOrSquadSelection(kIntlKnockoutDayScreen, kIntlKnockoutSetupScreen);
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// The day screen and the recorder

int OnItKoMainTransitionIn(void*)
{
    // Looks the day screen up by its id, so the target passed in plays no part.
    FeWindow* psWindow = ScreenWindow0(kIntlKnockoutDayScreen);
    const GENERICMATCH* psNext = TournamentNextUnplayedGame(Record());
    if (psWindow != NULL)
        ShowDay(psWindow, psNext);
    return FE_HANDLED;
}

// With bRecord zero nothing is entered in the fixture; the day screen is still refreshed and the
// next screen chosen.
void IntlKnockoutUpdateAfterMatch(int bRecord)
{
    CRICKETTOURNAMENT* psRecord = Record();
    // The fixture just played is still the first unplayed one.
    TournamentNextUnplayedGame(psRecord);
    // The pointer is taken before recording and kept: afterwards the same search looks past this
    // fixture, whose result is still needed for the captions.
    GENERICMATCH* psFixture = TournamentNextUnplayedGame(psRecord);
    if (psFixture != NULL && bRecord)
        RecordFixture(psFixture);

    FeWindow* psWindow = ScreenWindow0(kIntlKnockoutDayScreen);
    // Asked again because the recording above may have changed the answer; null now means the
    // knockout is over.
    const GENERICMATCH* psNext = TournamentNextUnplayedGame(psRecord);
    if (psWindow == NULL) {
        SetCurrentScreen(kIntlKnockoutDayScreen);
        return;
    }
    ShowDay(psWindow, psNext);
    // ShowDay has put up the sides of the coming fixture, while these two captions tell the result
    // of the one just played.
    if (psFixture != NULL)
        GenericMatchResultIntoButtons(psFixture, Control(psWindow, kIntlKnockoutResultCaption), Control(psWindow, kIntlKnockoutResultText));
    // The flag lets the winner screen come up once. Later calls with the final played go to the
    // day screen.
    if ((IntlKnockoutCup().Final.Info & GENERICMATCH_INFO_PLAYED) != 0 && psRecord->bEndShown == 0) {
        psRecord->bEndShown = 1;
        SetCurrentScreen(kIntlKnockoutWinnerScreen);
        return;
    }
    SetCurrentScreen(kIntlKnockoutDayScreen);
}

// ---------------------------------------------------------------------------------------
// The bracket and the winner

int OnInternationalCountyKnockoutStagesTransitionIn(void* pTarget)
{
    FeScreen* psScreen = (FeScreen*)pTarget;
    if (psScreen == NULL) {
        LogPrintf("OnInternationalCountyKnockoutStagesTransitionInp : Invalid FeScreen pointer!!!\n");
        return FE_HANDLED;
    }
    FeWindow* psWindow = psScreen->pCurrentWindow;
    const S_IntlKnockoutPart& s = IntlKnockoutCup();
    for (int q = 0; q < 4; ++q) {
        // Team B comes first to match the logo pairs: for the first quarter-final control 21 gets
        // team B's badge and 23 team A's.
        const int aiTeams[2] = {s.QuarterFinals[q].TeamB, s.QuarterFinals[q].TeamA};
        for (int k = 0; k < 2; ++k) {
            FeButton* psLogo = Control(psWindow, kQuarterLogos[q][k]);
            if (psLogo == NULL)
                continue;
            FeButtonSetTexture(psLogo, IntlKnockoutLower(TeamGetById(aiTeams[k])->m_pszBadge));
            FeButtonSetState(psLogo, FES_DIRTY, true);
        }
    }
    // The order has to follow kWinnerSlots: index 4 is the first semi-final and fills control 41.
    const GENERICMATCH* apsDecided[6] = {&s.QuarterFinals[0], &s.QuarterFinals[1], &s.QuarterFinals[2],
                                         &s.QuarterFinals[3], &s.SemiFinals[0],    &s.SemiFinals[1]};
    for (int k = 0; k < 6; ++k) {
        FeButton* psSlot = Control(psWindow, kWinnerSlots[k]);
        if (psSlot == NULL)
            continue;
        const GENERICMATCH& r = *apsDecided[k];
        // A match that is not played is not asked for its winner; it gives -1 and so an empty
        // slot.
        const int iWinner = (r.Info & GENERICMATCH_INFO_PLAYED) != 0 ? GetWinnerOfMatch(&r) : -1;
        // Results outside the team range are turned into -1, since ShowSlot looks up a team for
        // any number from zero up.
        ShowSlot(psSlot, iWinner >= 0 && iWinner < kTeamCount ? iWinner : -1);
    }
    return FE_HANDLED;
}

int OnItKoWinnerTranstionIn(void* pTarget)
{
    const GENERICMATCH& sFinal = IntlKnockoutCup().Final;
    // The final is asked for its winner only once it is marked as played.
    const int iWinner = (sFinal.Info & GENERICMATCH_INFO_PLAYED) != 0 ? GetWinnerOfMatch(&sFinal) : -1;
    FeScreen* psScreen = (FeScreen*)pTarget;
    if (psScreen == NULL) {
        LogPrintf("(OnItKoWinnerTranstionInp) : Invalid Screen!!!\n");
        return FE_HANDLED;
    }
    // Without a real winner the screen is left as it is laid out.
    if (iWinner < 0 || iWinner >= kTeamCount)
        return FE_HANDLED;
    ShowWinner(psScreen, iWinner);
    return FE_HANDLED;
}
