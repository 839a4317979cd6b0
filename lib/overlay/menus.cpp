// The in-game menus' own handlers: pausing and leaving the match, the breaks' "continue"
// (the new ball, the bowlers' quota, the follow-on), declaring, the bowler's side, the
// field editor's custom fields, the team line-up, the colour picker and autoplay.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/bowler/bowler.h"
#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/fielder/fielder.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/match/delivery/delivery.h"
#include "lib/match/endball/endball.h"
#include "lib/match/endover/endover.h"
#include "lib/match/record/record.h"
#include "lib/match/teams/teams.h"
#include "lib/overlay/overlay.h"
#include "lib/overlay/overlay_local.h"
#include "lib/sound/sound.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"
#include "platform/os/os.h"

// The flow is linked after this module, hence the weak references.
__attribute__((weak)) E_GameState GameStateSet(E_GameState eState);
__attribute__((weak)) E_GameState GameStateGet(void);
__attribute__((weak)) void GameResume(void);

namespace {

// Screen ids are the layouts' own numbers, and overlay.h repeats the pause and break ones beside
// E_IgOverlayState, so the two must stay in step.
constexpr int kMenusPauseScreen = 0;
constexpr int kOptionsScreen = 2;
constexpr int kMenusEndOfOverScreen = 3;
constexpr int kMenusEndOfInningsScreen = 4;
constexpr int kMenusEndOfGameScreen = 5;
constexpr int kScorecardScreen = 10;
constexpr int kMenusFieldEditorScreen = 22;
constexpr int kMenusBowlerSelectScreen = 25;
constexpr int kStartOfMatchScreen = 27;
constexpr int kTeamLineupScreen = 35;
constexpr int kMenusEndOfDayScreen = 40;
constexpr int kMenusDebugScreen = 255;

constexpr int kNewBallOvers = 75;        // overs with one ball before a new one is due
constexpr int kQuotaDivisor = 5;         // a bowler may bowl a fifth of the overs limit
constexpr int kDeclareAudioEvent = 164;
constexpr int kBowlSideAudioEvent = 74;
constexpr int kAutoplayItem = 0;
// Compared with the match record's m_iPlayMode when the line-up opens; a match in this mode has
// help window 34 hidden.
constexpr uint32_t kSimulatedPlayMode = 2;         // the score box, hidden while autoplay runs

constexpr int kCustomListWindow = 102;
constexpr int kCustomEditWindow = 104;
constexpr int kMenusLineupHelpWindow = 34;
constexpr int kLineupToggleWindow = 600;
constexpr int kColourWindow = 801;
constexpr int kOversChoiceWindow = 805;
// Both ends are included: controls 2, 3 and 4 of window 805.
constexpr int kFirstOversChoice = 2, kLastOversChoice = 4;

// Used as a team id by the colour picker. It keeps its value from one opening of the picker to the
// next.
int s_iColourIndex = 0;
// The set-up side on the line-up screen, 0 home and 1 away. OnIgeTeamLineup writes it and
// IgIsLineupSidePad reads it to decide whose pads may act.
int s_iLineupSide = 0;
// The list row that had the focus when custom editing began, NULL outside editing. It is borrowed
// from the screen and never freed here.
FeButton* s_psCustomKeptFocus = NULL;

void MenusSetFlow(E_GameState eState)
{
    // A weak function that was not linked has a null address, so without the flow the state change
    // is dropped instead of calling through null.
    if (GameStateSet != NULL)
        GameStateSet(eState);
}

bool InFlowState(E_GameState eState)
{
    // Without the flow linked this is false for any state, which also turns off the line-up
    // changes that depend on GS_START_OF_MATCH.
    return GameStateGet != NULL && GameStateGet() == eState;
}

FeScreen* MenusCurrentScreen(void)
{
    // May be NULL, so callers that look inside the screen test it first.
    return FeGetRoot()->mpCurrentScreen;
}

// A yes or no box over the current screen: 1 for "yes".
bool AskYesNo(const char* pszText)
{
    // Any result other than 1 counts as "no", so the action asked about goes ahead only on an
    // explicit yes.
    return FeMessageBox(pszText, "yes", "no", NULL) == 1;
}

bool PadOfController(const S_Pad* pPad, int iFirst, int iSecond)
{
    const S_Game* psGame = theGame();
    // The NULL test has to come first: an empty controller slot is NULL as well, and a missing pad
    // would otherwise match it.
    return pPad != NULL && (pPad == psGame->apControllerPads[iFirst] || pPad == psGame->apControllerPads[iSecond]);
}

bool PadOfSetupSide(const S_Pad* pPad, int iSide)
{
    return pPad != NULL && (pPad == IgSetupSidePad(iSide, 0) || pPad == IgSetupSidePad(iSide, 1));
}

// Buttons 2 to 4 of the overs choice window: the choices that only count for "overs".
void SetOversChoicesEnabled(FeScreen* psScreen, int bEnabled)
{
    FeWindow* psWindow = IgFindWindow(psScreen, kOversChoiceWindow);
    for (int i = kFirstOversChoice; i <= kLastOversChoice; ++i)
        IgButtonSetEnabled(IgFindButton(psWindow, i), bEnabled);
}

// Play resumes after an autoplay choice; the score box stays away while the balls run.
void ResumeAfterAutoplay(void)
{
    // The order matters: the flow is back in play and the game resumed before the balls are run,
    // and the score box is hidden before the run and brought back after it.
    MenusSetFlow(GS_PLAY_GAME);
    if (GameResume != NULL)
        GameResume();
    // The second argument means "off", so 1 hides the item here and 0 shows it again below.
    IgOverlayItemSwitch(kAutoplayItem, 1);
    BallRunAutoplay();
    IgOverlayItemSwitch(kAutoplayItem, 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Small services

int IgReplayAvailable(void)
{
    // Three conditions must hold together: the ball phase is not 1, at least two frames are
    // recorded, and the recorder's phase is not 1.
    return BallGetPhase() != 1 && ReplayGetFrameCount() >= 2 && ReplayGetRecordPhase() != 1 ? 1 : 0;
}

int IgIsLineupSidePad(const S_Pad* pPad)
{
    return PadOfSetupSide(pPad, s_iLineupSide) ? 1 : 0;
}

// Turns a choice's caption into a number of overs, 0 when it names none. The table is tried first,
// ignoring case, then a lone leading digit: "20 overs" gives 20, "3 overs" gives 3, "25 overs"
// gives 0.
int IgAutoplayOversFromText(const char* pszText)
{
    static const struct {
        const char* psz;
        int iOvers;
    } kasChoices[] = {{"5 overs", 5}, {"10 overs", 10}, {"15 overs", 15}, {"20 overs", 20}, {"50 overs", 50},
                      {"100 overs", 100}};
    if (pszText == NULL)
        return 0;
    for (const auto& r : kasChoices)
        if (PlatStrCaseCmp(pszText, r.psz) == 0)
            return r.iOvers;
    // The second character must not be a digit, or "12 overs" would be read as 1. Reading it is in
    // bounds because the first character is already known not to be the terminator.
    if (pszText[0] >= '1' && pszText[0] <= '9' && !(pszText[1] >= '0' && pszText[1] <= '9'))
        return pszText[0] - '0';
    return 0;
}

// ---------------------------------------------------------------------------------------
// Pause menu and leaving the match

int OnIgeResumeGame(void* pTarget)
{
    (void)pTarget;
    // A field changed during the pause makes the next ball be set up again, but only while the
    // bowler is waiting. The flag is cleared in both cases, so a later resume does not act on the
    // same change.
    if (FieldingGetFieldChanged()) {
        FieldingSetFieldChanged(0);
        if (BowlerIsWaiting())
            BallSetUpNext();
    }
    MenusSetFlow(GS_PAUSE_EXIT);
    IgPreloadOverlayTextures();
    return FE_HANDLED;
}

// Unloads the match and leaves its record as it is, unlike OnIgeQuitGame, whose IgQuitMatch marks
// the record as quit.
int OnIgeExitGame(void* pTarget)
{
    (void)pTarget;
    if (AskYesNo("are you sure you want to exit?"))
        MenusSetFlow(GS_UNLOADING_GAME);
    return FE_HANDLED;
}

// Call once per match: the mark is a change of sign, so a second call would turn -120 back into
// 120.
void IgQuitMatch(void)
{
    // Pauses the sound only if it is still running, as the pause menu may already have done so.
    if (!SoundIsPaused())
        SoundPause();
    MenusSetFlow(GS_UNLOADING_GAME);
    // A quit match is told apart by its first innings' runs below zero.
    CRICKETMATCH* m = MatchGetRecord();
    // 120 becomes -120. Zero has no negative, so it is stored as -1, the same as a score of 1; the
    // sign is the reliable part of the mark.
    m->m_asRuns[0] = m->m_asRuns[0] == 0 ? (int16_t)-1 : (int16_t)-m->m_asRuns[0];
}

int OnIgeQuitGame(void* pTarget)
{
    (void)pTarget;
    if (AskYesNo("are you sure you want to quit?"))
        IgQuitMatch();
    return FE_HANDLED;
}

// Leaving the nets asks the same question as quitting a match but does not mark the match record.
int OnIgePracticeQuit(void* pTarget)
{
    (void)pTarget;
    if (AskYesNo("are you sure you want to quit?"))
        MenusSetFlow(GS_UNLOADING_GAME);
    return FE_HANDLED;
}

int OnIgeTools(void* pTarget)
{
    (void)pTarget;
    MenusSetFlow(GS_TOOLS);
    IgSetOverlayState(IGS_NONE);
    return FE_HANDLED;
}

int OnIgeGameOptions(void* pTarget)
{
    (void)pTarget;
    IgSetCurrentScreen_(kOptionsScreen);
    return FE_HANDLED;
}

int OnIgeMainMenu(void* pTarget)
{
    (void)pTarget;
    IgSetCurrentScreen_(kMenusPauseScreen);
    return FE_HANDLED;
}

int OnIgeDebug(void* pTarget)
{
    (void)pTarget;
    IgSetCurrentScreen_(kMenusDebugScreen);
    return FE_HANDLED;
}

int OnIgeScoreCardTriangle(void* pTarget)
{
    (void)pTarget;
    IgSetCurrentScreen_(kScorecardScreen);
    return FE_HANDLED;
}

int OnIgeReloadMenus(void* pTarget)
{
    (void)pTarget;
    IgReloadMenus();
    return FE_HANDLED;
}

int OnIgeNextOverlay(void* pTarget)
{
    (void)pTarget;
    LogPrintf("trying to switch next\n");
    return FE_HANDLED;
}

int OnIgePreviousOverlay(void* pTarget)
{
    (void)pTarget;
    LogPrintf("trying to switch previous\n");
    return FE_HANDLED;
}

// Back out of a sub-menu to the menu of the break (or pause) in force.
int OnSubMenuTPress(void* pTarget)
{
    (void)pTarget;
    const FeScreen* psScreen = MenusCurrentScreen();
    if (psScreen != NULL && psScreen->usId == kOptionsScreen)
        IgLineupCancelPick();
    // Opening a sub-menu through IgSetCurrentScreen_ alone leaves the overlay state as it was, so
    // the state still names the menu to return to. States without a menu of their own, such as
    // play or replay, keep the current screen.
    switch (IgGetOverlayState()) {
    case IGS_PAUSE: IgSetCurrentScreen_(kMenusPauseScreen); break;
    case IGS_END_OF_OVER: IgSetCurrentScreen_(kMenusEndOfOverScreen); break;
    case IGS_END_OF_INNINGS: IgSetCurrentScreen_(kMenusEndOfInningsScreen); break;
    case IGS_END_OF_GAME: IgSetCurrentScreen_(kMenusEndOfGameScreen); break;
    case IGS_START_OF_MATCH: IgSetCurrentScreen_(kStartOfMatchScreen); break;
    case IGS_END_OF_DAY: IgSetCurrentScreen_(kMenusEndOfDayScreen); break;
    default: break;
    }
    return FE_HANDLED;
}

int OnIgeSaveT(void* pTarget)
{
    return OnSubMenuTPress(pTarget);
}

// ---------------------------------------------------------------------------------------
// End of over, innings and match

int OnIgeEndOver(void* pTarget)
{
    (void)pTarget;
    CRICKETMATCH* m = MatchGetRecord();
    // A limit of -1 means no overs limit. Declining leaves the ball's age alone, so the question
    // returns at the next over's end while the age is still 75 or more.
    if (m->m_sOversLimit == -1 && m->m_sBallAge >= kNewBallOvers) {
        const S_Game* psGame = theGame();
        // With no controller in either the bowler or the fielder slot nobody can answer, so the
        // new ball is taken at once and only announced.
        if (psGame->apControllerPads[CONTROLLER_BOWLER] == NULL && psGame->apControllerPads[CONTROLLER_FIELDER] == NULL) {
            char szTeam[kIgTextBytes * 2];
            char szText[kIgTextBytes * 4];
            IgTeamNameLower(szTeam, sizeof(szTeam), (int)m->m_iBowlingTeam);
            IgFormatInto(szText, sizeof(szText), "OnIgeEndOver", "%s have taken the new ball", szTeam);
            FeMessageBox(szText, "ok", NULL, NULL);
            m->m_sBallAge = 0;
        } else if (AskYesNo("do you wish to take the new ball? ")) {
            m->m_sBallAge = 0;
        }
    }
    // The division is whole: a 50-over match gives a quota of 10 and a 20-over match 4, and a
    // bowler who has reached it must be replaced.
    if (m->m_sOversLimit > 0) {
        const CRICKETPLAYER* pBowler = MatchRefResolve(m, m->m_pBowler1);
        if (pBowler != NULL &&
            (int)PlayerFieldGet(pBowler, matchfield::kOvers) >= m->m_sOversLimit / kQuotaDivisor) {
            // Returning here keeps the flow in the end-of-over break until a new bowler has been
            // dealt with; falling through would start the next over with a bowler whose quota is
            // used up.
            IgSetCurrentScreen_(kMenusBowlerSelectScreen);
            return FE_HANDLED;
        }
    }
    MenusSetFlow(GS_EXIT_END_OF_OVER);
    return FE_HANDLED;
}

int OnIgeEndInnings(void* pTarget)
{
    (void)pTarget;
    // The follow-on arises only without an overs limit, after the second innings, when the first
    // innings' lead reaches the margin for the match's length in days. Scores of 400 and 150 give
    // a lead of 250 to compare.
    CRICKETMATCH* m = MatchGetRecord();
    if (m->m_sOversLimit == -1 && m->m_cInnings == 2 &&
        m->m_asRuns[0] - m->m_asRuns[1] >= MatchFollowOnMargin(m->m_ucDays)) {
        // Once the flag is set there is only a message, because asking again could run
        // ControlSwapSides a second time.
        if (!m->m_ucFollowOn) {
            if (AskYesNo("do you wish to enforce the follow-on? ")) {
                m->m_ucFollowOn = 1;
                ControlSwapSides();
            } else {
                m->m_ucFollowOn = 0;
            }
        } else {
            FeMessageBox("follow on has been enforced.", "ok", NULL, NULL);
        }
    }
    MenusSetFlow(GS_EXIT_END_OF_INNINGS);
    return FE_HANDLED;
}

int OnIgeEndGame(void* pTarget)
{
    (void)pTarget;
    MenusSetFlow(GS_EXIT_END_OF_GAME);
    return FE_HANDLED;
}

int OnIgeDeclare(void* pTarget)
{
    (void)pTarget;
    // Nothing happens on "no". On "yes" the innings is declared before the audio event is raised,
    // and no flow state is set here.
    if (AskYesNo("are you sure you wish to declare?")) {
        BallDeclareInnings();
        GameAudioEvent(kDeclareAudioEvent);
    }
    return FE_HANDLED;
}

int OnIgeBowlSide(void* pTarget)
{
    (void)pTarget;
    // Switches the bowler's side without asking, then closes the pause as OnIgeResumeGame does,
    // though without its check for a changed field.
    BowlerToggleRoundTheWicket();
    GameAudioSetPendingEvent(kBowlSideAudioEvent);
    MenusSetFlow(GS_PAUSE_EXIT);
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// Field editor

// The fielding side sets the field: a batting side's pad is turned away.
int OnGotoFieldEdit(void* pTarget)
{
    (void)pTarget;
    // A NULL routed pad matches neither batting slot, so it is let through to the editor.
    if (!PadOfController(IgGetRoutedPad(), CONTROLLER_STRIKER, CONTROLLER_NONSTRIKER))
        IgSetCurrentScreen_(kMenusFieldEditorScreen);
    return FE_HANDLED;
}

int OnIgeFieldCustomRight(void* pTarget)
{
    (void)pTarget;
    // The argument is the direction: 0 right, 1 left, 2 down and 3 up across these four handlers.
    FieldEditorMoveSelected(0);
    return FE_HANDLED;
}

int OnIgeFieldCustomLeft(void* pTarget)
{
    (void)pTarget;
    FieldEditorMoveSelected(1);
    return FE_HANDLED;
}

int OnIgeFieldCustomDown(void* pTarget)
{
    (void)pTarget;
    FieldEditorMoveSelected(2);
    return FE_HANDLED;
}

int OnIgeFieldCustomUp(void* pTarget)
{
    (void)pTarget;
    FieldEditorMoveSelected(3);
    return FE_HANDLED;
}

// Starts editing the custom field whose row has the focus: input moves from the list window to the
// edit window, and OnIgeFieldCustomX undoes it.
int OnIgeFieldEditorGoCustom(void* pTarget)
{
    (void)pTarget;
    FeScreen* psScreen = MenusCurrentScreen();
    if (psScreen == NULL || psScreen->pFocusedButton == NULL)
        return FE_HANDLED;
    const char* pszName = FeButtonGetText(psScreen->pFocusedButton);
    // The length test guards the read at offset 6 below: six characters of prefix and at least one
    // for the number.
    if (pszName == NULL || strlen(pszName) < 7 || !FieldSettingIsCustom(FieldSettingFindByName(pszName)))
        return FE_HANDLED;
    FeWindow* psEdit = IgFindWindow(psScreen, kCustomEditWindow);
    if (psEdit != NULL)
        psScreen->pCurrentWindow = psEdit;
    // The row is remembered and then loses the focus, so that no list control holds it while the
    // fielders are being moved.
    s_psCustomKeptFocus = psScreen->pFocusedButton;
    psScreen->pFocusedButton = NULL;
    // Names count from 1 and the editor from 0: a number 3 after the six-character prefix selects
    // custom field 2.
    FieldEditorSetActive(1, atoi(pszName + 6) - 1);
    return FE_HANDLED;
}

// Ends custom editing by making the list window current and giving the focus back to the
// remembered row.
int OnIgeFieldCustomX(void* pTarget)
{
    (void)pTarget;
    FeScreen* psScreen = MenusCurrentScreen();
    if (psScreen != NULL) {
        FeWindow* psList = IgFindWindow(psScreen, kCustomListWindow);
        if (psList != NULL)
            psScreen->pCurrentWindow = psList;
        if (s_psCustomKeptFocus != NULL)
            psScreen->pFocusedButton = s_psCustomKeptFocus;
    }
    // Cleared even when there is no screen, so a pointer from an earlier edit is not restored
    // later.
    s_psCustomKeptFocus = NULL;
    FieldEditorSetActive(0, 0);
    return FE_HANDLED;
}

int IgFieldEditDownHack(void* pTarget)
{
    FeScreen* psScreen = MenusCurrentScreen();
    const FeButton* psControl = (const FeButton*)pTarget;
    if (psScreen == NULL || psControl == NULL)
        return FE_HANDLED;
    // The neighbour is looked up in the current window only, and the focus moves down only if that
    // control exists and is enabled; otherwise the press is swallowed and the focus stays.
    const FeButton* psBelow = IgFindButton(psScreen->pCurrentWindow, FeButtonGetNeighbourId(psControl, FEDIR_DOWN));
    if (psBelow != NULL && FeButtonIsEnabled(psBelow))
        FeButtonOnDown(pTarget);
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// Settings and colours

int OnIgeSettingsOver(void* pTarget)
{
    return OnMouseOver(pTarget);
}

int OnIgeSettingsOff(void* pTarget)
{
    return OnMouseOff(pTarget);
}

// Paints the picker window in the team's colour and shows the team's name on control 0. If the
// window or the team is not found, the picker keeps what it showed.
int OnColorIn(void* pTarget)
{
    (void)pTarget;
    FeWindow* psWindow = IgFindWindow(MenusCurrentScreen(), kColourWindow);
    const CRICKETTEAM* psTeam = TeamGetById(s_iColourIndex);
    if (psWindow == NULL || psTeam == NULL)
        return FE_HANDLED;
    const uint32_t u = psTeam->m_uColour;
    // The colour word holds red in its low byte, then green, blue and alpha: 0xFF0000C8 gives red
    // 200, green 0, blue 0 and alpha 255.
    const RwRGBA sColour = {(uint8_t)u, (uint8_t)(u >> 8), (uint8_t)(u >> 16), (uint8_t)(u >> 24)};
    for (RwRGBA& r : psWindow->asColour)
        r = sColour;
    // The colours are written straight into the window, so its shape has to be marked as changed.
    psWindow->iShapeDirty = 1;
    char szName[kIgTextBytes * 2];
    IgTeamNameLower(szName, sizeof(szName), s_iColourIndex);
    IgButtonSetText(IgFindButton(psWindow, 0), szName);
    return FE_HANDLED;
}

// Steps to the next team id before repainting; an id that has no team leaves the window as it was.
int OnColorRight(void* pTarget)
{
    ++s_iColourIndex;
    return OnColorIn(pTarget);
}

// ---------------------------------------------------------------------------------------
// Team line-up

int OnIgeTeamLineup(void* pTarget)
{
    FeScreen* psScreen = MenusCurrentScreen();
    const CRICKETMATCH* m = MatchGetRecord();
    FeWindow* psHelp = IgFindWindow(psScreen, kMenusLineupHelpWindow);
    // Runs before the swap help below, so at the start of a match IgLineupShowSwapHelp has the
    // last word on window 34.
    if (m->m_iPlayMode == kSimulatedPlayMode)
        IgWindowHide(psHelp);
    else
        IgWindowShow(psHelp);
    if (InFlowState(GS_START_OF_MATCH))
        IgLineupShowSwapHelp(psScreen);

    const S_Game* psGame = theGame();
    const S_Pad* pPad = IgGetRoutedPad();
    const uint32_t iHome = m->m_asTeam[0].m_iTeamId;
    const bool bHomeBatsWithPad = m->m_iBattingTeam == iHome && psGame->apControllerPads[CONTROLLER_STRIKER] != NULL;
    const bool bHomeBowlsWithPad = m->m_iBowlingTeam == iHome && psGame->apControllerPads[CONTROLLER_BOWLER] != NULL;
    // The pad's own set-up side decides first. A pad of neither side, or none, gets the home side
    // if home has a controller in the striker slot while batting or the bowler slot while bowling,
    // and otherwise the away side.
    const bool bHome =
        PadOfSetupSide(pPad, 0) || (!PadOfSetupSide(pPad, 1) && (bHomeBatsWithPad || bHomeBowlsWithPad));
    // The numbering is reversed between the two uses: home is side 0 here, while IgLineupOpen
    // takes 1 for home.
    s_iLineupSide = bHome ? 0 : 1;
    (void)pTarget;
    IgLineupOpen(psScreen, bHome ? 1 : 0);
    return FE_HANDLED;
}

// Swaps the shown window for its partner in the pair, for example 103 for 203, then steps the
// toggle and refills the names. With no shown window, or no partner for it, the windows stay but
// the toggle and the names are still updated.
int OnIgeTeamTypeSwap(void* pTarget)
{
    (void)pTarget;
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, kTeamLineupScreen);
    static const int kaiPairs[3][2] = {{101, 201}, {103, 203}, {104, 204}};
    FeWindow* psNext = NULL;
    for (const auto& ai : kaiPairs) {
        for (int k = 0; k < 2; ++k) {
            FeWindow* psWindow = IgFindWindow(psScreen, ai[k]);
            // The test on psNext keeps the first match, so a second shown window cannot replace
            // the choice.
            if (psWindow != NULL && psWindow->iState == FEWS_SHOWN && psNext == NULL)
                psNext = IgFindWindow(psScreen, ai[1 - k]);
        }
    }
    if (psNext != NULL) {
        // All six are hidden only after the search is over, since the search depends on which
        // window is shown.
        for (const auto& ai : kaiPairs)
            for (int iId : ai)
                IgWindowHide(IgFindWindow(psScreen, iId));
        IgWindowShow(psNext);
    }
    FeToggleButtonNext(IgFindScreenButton(psScreen, kLineupToggleWindow, 0));
    IgLineupFill();
    return FE_HANDLED;
}

int OnIgeTeamSwapX(void* pTarget)
{
    // The eleven may be changed only at the start of the match; later the press is accepted
    // without effect. The square and circle handlers follow the same rule.
    if (InFlowState(GS_START_OF_MATCH))
        IgLineupSwapPick((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeTeamSwapSquare(void* pTarget)
{
    if (InFlowState(GS_START_OF_MATCH))
        IgLineupMakeOpeningBowler((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeTeamSwapCircle(void* pTarget)
{
    if (InFlowState(GS_START_OF_MATCH))
        IgLineupMakeKeeper((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeTeamSwapStart(void* pTarget)
{
    (void)pTarget;
    return FE_HANDLED;
}

int OnIgeTeamPlayerOver(void* pTarget)
{
    IgLineupPlayerOver((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeTeamL1(void* pTarget)
{
    (void)pTarget;
    IgLineupPrevTab(MenusCurrentScreen());
    return FE_HANDLED;
}

int OnIgeTeamR1(void* pTarget)
{
    (void)pTarget;
    IgLineupNextTab(MenusCurrentScreen());
    return FE_HANDLED;
}

int OnIgeTeamExit(void* pTarget)
{
    InitialiseTeamSpaces();
    FeScreen* psScreen = MenusCurrentScreen();
    if (psScreen != NULL && psScreen->pFocusedButton != NULL) {
        // The message goes out while the button is still known as the focus, so it can drop its
        // highlight before the focus is cleared.
        FeButtonSendMsg(psScreen->pFocusedButton, MsgMouseOff);
        psScreen->pFocusedButton = NULL;
    }
    return OnSubMenuTPress(pTarget);
}

// ---------------------------------------------------------------------------------------
// Autoplay

int OnIgeAutoplayWicket(void* pTarget)
{
    (void)pTarget;
    // The stopping point is set first because ResumeAfterAutoplay runs the balls at once. The
    // count is 0 here, as only the overs choice passes one.
    AutoPlaySet(MatchGetRecord(), AUTOPLAY_WICKET, 0);
    ResumeAfterAutoplay();
    return FE_HANDLED;
}

int OnIgeAutoPlayInnings(void* pTarget)
{
    (void)pTarget;
    AutoPlaySet(MatchGetRecord(), AUTOPLAY_INNINGS, 0);
    ResumeAfterAutoplay();
    return FE_HANDLED;
}

int OnIgeAutoplayOver(void* pTarget)
{
    // The pressed button's caption is the setting itself, so a new caption must be one that
    // IgAutoplayOversFromText can read. A result of 0 sets no new stopping point, and play resumes
    // either way.
    const int iOvers = IgAutoplayOversFromText(FeButtonGetText((const FeButton*)pTarget));
    if (iOvers > 0)
        AutoPlaySet(MatchGetRecord(), AUTOPLAY_OVER, iOvers);
    ResumeAfterAutoplay();
    return FE_HANDLED;
}

int OnIgeFillAutoplay(void* pTarget)
{
    // The target is taken as the screen being filled, with the current screen standing in when
    // there is none. The overs choices start disabled until "overs" is highlighted.
    FeScreen* psScreen = (FeScreen*)pTarget;
    SetOversChoicesEnabled(psScreen != NULL ? psScreen : MenusCurrentScreen(), 0);
    return FE_HANDLED;
}

int OnIgeOverlaysOversSel(void* pTarget)
{
    // Controls 2 to 4 are enabled while this entry is highlighted and disabled again by
    // OnIgeOverlaysOversUnSel.
    SetOversChoicesEnabled(MenusCurrentScreen(), 1);
    return OnMouseOver(pTarget);
}

int OnIgeOverlaysOversUnSel(void* pTarget)
{
    SetOversChoicesEnabled(MenusCurrentScreen(), 0);
    return OnMouseOff(pTarget);
}

int OnIgePracticeOver(void* pTarget)
{
    const FeButton* psControl = (const FeButton*)pTarget;
    // Controls 1 and 6 switch the overs choices off; any other control, or a missing one, switches
    // them on.
    const bool bOff = psControl != NULL && (FeButtonGetId(psControl) == 1 || FeButtonGetId(psControl) == 6);
    SetOversChoicesEnabled(MenusCurrentScreen(), bOff ? 0 : 1);
    return OnMouseOver(pTarget);
}
