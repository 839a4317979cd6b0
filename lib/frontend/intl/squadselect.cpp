// Squad selection (screen 97): entering it for the team being edited, adding and removing
// players, the statistics panel with its category chooser, and the continue that finishes a
// squad and hands the screen to the next human side of the competition.
#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/intl/intl.h"
#include "lib/match/database/database.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

constexpr int kTitle = 1;
constexpr int kHintL1 = 20;     // shown with the statistics panel
constexpr int kCategory = 21;   // the statistics category chooser
constexpr int kHintR1 = 22;
constexpr int kPickPlayers = 90;  // takes the focus when a list is left

FeButton* SquadSelectControl(int iId)
{
    return FeGetScreenButton(kSquadSelectScreen, 0, iId);
}

// The two hints go and come together, and only when both are laid out.
void ShowHints(int bShow)
{
    FeButton* psL1 = SquadSelectControl(kHintL1);
    FeButton* psR1 = SquadSelectControl(kHintR1);
    if (psL1 == NULL || psR1 == NULL)
        return;
    FeButtonSetVisible(psL1, bShow);
    FeButtonSetVisible(psR1, bShow);
}

void ShowCategory(int bShow)
{
    if (FeButton* ps = SquadSelectControl(kCategory))
        FeButtonSetVisible(ps, bShow);
}

// The player under the list's cursor; 0 for none.
int PlayerUnderCursor(const FeListControl* psList)
{
    if (psList == NULL)
        return 0;
    const int iId = FeListControlGetLineValue(psList, psList->sCursor.iColumn, psList->sCursor.iLine);
    return iId > 0 ? iId : 0;
}

// The line of the player list that shows the player (ids compared as the squad keeps them,
// 16 bits); -1 when none does.
int PlayerLine(const FeListControl* psList, int iPlayerId)
{
    int iLine = 0;
    for (const FeListLine* ps = psList->pLines; ps != NULL; ps = ps->pNext, ++iLine)
        if ((uint16_t)ps->iUserValue == (uint16_t)iPlayerId)
            return iLine;
    return -1;
}

int StepCategory(bool bForward)
{
    FeButton* psCategory = SquadSelectControl(kCategory);
    if (psCategory == NULL || !FeButtonIsVisible(psCategory))
        return FE_HANDLED;
    if (bForward)
        FeButtonOnR1(psCategory);
    else
        FeButtonOnL1(psCategory);
    SquadSelectFillStatsList();
    return FE_HANDLED;
}

bool IsQueueingBackScreen(int iScreen)
{
    return iScreen == kWorldCupSetupScreen || iScreen == kWorldSeriesSetupScreen || iScreen == kIntlKnockoutSetupScreen;
}

}  // namespace

int OnSquadSelectTransitionIn(void*)
{
    ShowHints(0);
    ShowCategory(0);
    if (FeButton* psTitle = SquadSelectControl(kTitle))
        FeButtonSetText(psTitle, FeLowerText(TeamGetById(SquadSelectGetTeamId())->m_pszName));
    SquadSelectFillPlayerList();
    SquadSelectFillSquadList();
    return FE_HANDLED;
}

int OnSquadNationsListX(void* pTarget)
{
    FeListControl* psPlayers = (FeListControl*)pTarget;
    const int iPlayer = PlayerUnderCursor(psPlayers);
    if (iPlayer == 0)
        return FE_HANDLED;
    if (SquadSelectAddPlayer(iPlayer)) {
        // Once in the squad a player cannot be added again.
        FeListControlDisableLine(psPlayers, psPlayers->sCursor.iLine);
        return FE_HANDLED;
    }
    // The box runs frames of its own: the list must not take the presses meant for it.
    psPlayers->iActive = 0;
    FeMessageBox("only 20 players can be added to a team!", "ok", NULL, NULL);
    psPlayers->iActive = 1;
    return FE_HANDLED;
}

int OnSquadTeamListX(void* pTarget)
{
    FeListControl* psSquad = (FeListControl*)pTarget;
    const int iPlayer = PlayerUnderCursor(psSquad);
    if (iPlayer == 0 || !SquadSelectRemovePlayer(iPlayer))
        return FE_HANDLED;
    if (FeListControl* psPlayers = SquadSelectGetPlayerList()) {
        const int iLine = PlayerLine(psPlayers, iPlayer);
        if (iLine >= 0)
            FeListControlEnableLine(psPlayers, iLine);
    }
    FeListControlActivate(psSquad);
    if (psSquad->uLineCount == 0)
        OnSquadSelectTeamListLeft(psSquad);
    return FE_HANDLED;
}

int OnSquadSelectEditX(void* pTarget)
{
    ShowHints(1);
    FeListControl* psPlayers = SquadSelectGetPlayerList();
    if (psPlayers != NULL)
        FeListControlActivate(psPlayers);
    ShowCategory(1);
    if (psPlayers != NULL) {
        FeListControlUnhighlightLine(psPlayers, &psPlayers->sCursor);
        psPlayers->sCursor.iLine = (int32_t)psPlayers->uFirstLine;
        FeListControlHighlightLine(psPlayers, &psPlayers->sCursor);
    }
    FeButtonSendMsg((FeButton*)pTarget, MsgMouseOff);
    return FE_HANDLED;
}

int OnSquadSelectListTriangle(void* pTarget)
{
    ShowHints(0);
    FeListControlDeactivate((FeListControl*)pTarget);
    if (FeListControl* psStats = SquadSelectGetStatsList())
        FeListControlClear(psStats);
    ShowCategory(0);
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, kSquadSelectScreen);
    FeButton* psPick = SquadSelectControl(kPickPlayers);
    if (psScreen == NULL || psPick == NULL)
        return FE_HANDLED;
    psScreen->pFocusedButton = psPick;
    if (FeWindow* psWindow = FeFindWindow(psScreen->pWindows, 0))
        psWindow->usFocusedId = kPickPlayers;
    FeButtonSendMsg(psPick, MsgMouseOver);
    return FE_HANDLED;
}

int OnSquadSelectToggleL1(void*)
{
    return StepCategory(false);
}

int OnSquadSelectToggleR1(void*)
{
    return StepCategory(true);
}

int OnSquadSelectContinue(void*)
{
    if (!SquadSelectIsSquadFull()) {
        FeMessageBox("unable to continue without a full squad.", "ok", NULL, NULL);
        return FE_HANDLED;
    }
    SquadSelectFinish();
    const int iTeam = SquadSelectGetTeamId();
    const int iBack = SquadSelectGetBackScreen();
    const int iContinue = SquadSelectGetContinueScreen();
    const CRICKETTOURNAMENT* psRecord = &FeGetRoot()->msTournament;
    if (iBack == kTestSeriesSetupScreen && psRecord->eType == TT_TEST_SERIES &&
        (uint32_t)iTeam == psRecord->TestSeries.TeamA) {
        // Team 1 chose first; team 2 follows when a user plays it too.
        if (psRecord->TestSeries.HumanB) {
            SquadSelectBegin((int)psRecord->TestSeries.TeamB, kTestSeriesSetupScreen, kTestSeriesScreen, 0);
            SetCurrentScreen(kSquadSelectScreen);
        } else {
            SquadSelectGoToContinueScreen();
        }
        return FE_HANDLED;
    }
    if (IsQueueingBackScreen(iBack) && SquadSelectQueueIsPending()) {
        SquadSelectBegin(SquadSelectQueuePop(), iBack, iContinue, 0);
        SetCurrentScreen(kSquadSelectScreen);
        return FE_HANDLED;
    }
    SquadSelectGoToContinueScreen();
    return FE_HANDLED;
}
