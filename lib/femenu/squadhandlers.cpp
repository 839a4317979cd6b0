// The squad-selection screen's handlers of the menu engine (screen 97): moving between the
// player list and the squad list, emptying or auto-filling the squad, following the
// pointer for the statistics list, and going back. The squad itself is the competition
// engine's (SquadSelect*, lib/tournament); the screen's other handlers are the competition
// screens'.
#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/tournament/tournament.h"

namespace {

void MoveHighlight(FeListControl* psList, bool bOn)
{
    if (psList->iCursorMode == FELIST_LINE) {
        if (bOn)
            FeListControlHighlightLine(psList, &psList->sCursor);
        else
            FeListControlUnhighlightLine(psList, &psList->sCursor);
    } else {
        if (bOn)
            FeListControlHighlightCell(psList, &psList->sCursor);
        else
            FeListControlUnhighlightCell(psList, &psList->sCursor);
    }
}

// Activates the list and puts its highlighted cursor on the first line it shows.
void ActivateAtFirstVisibleLine(FeListControl* psList)
{
    if (psList == NULL)
        return;
    FeListControlActivate(psList);
    MoveHighlight(psList, false);
    psList->sCursor.iLine = static_cast<int32_t>(psList->uFirstLine);
    MoveHighlight(psList, true);
}

void EnableEveryLine(FeListControl* psList)
{
    if (psList == NULL)
        return;
    for (uint32_t u = 0; u < psList->uLineCount; ++u)
        FeListControlEnableLine(psList, static_cast<int>(u));
}

}  // namespace

int OnSquadSelectNationListRight(void* pTarget)
{
    FeListControl* psSquad = SquadSelectGetSquadList();
    if (psSquad == NULL || psSquad->uLineCount == 0)
        return FE_HANDLED;
    FeListControlDeactivate(SquadSelectGetPlayerList());
    ActivateAtFirstVisibleLine(psSquad);
    return FE_HANDLED;
}

int OnSquadSelectTeamListLeft(void* pTarget)
{
    FeListControlDeactivate(SquadSelectGetSquadList());
    ActivateAtFirstVisibleLine(SquadSelectGetPlayerList());
    return FE_HANDLED;
}

int OnSquadSelectResetX(void* pTarget)
{
    SquadSelectReset();
    EnableEveryLine(SquadSelectGetPlayerList());
    return FE_HANDLED;
}

int OnSquadSelectAutoFillX(void* pTarget)
{
    SquadSelectAutoFill();
    FeListControl* psPlayers = SquadSelectGetPlayerList();
    if (psPlayers == NULL)
        return FE_HANDLED;
    EnableEveryLine(psPlayers);
    // A player of the squad cannot be added again: his line is greyed out.
    const CRICKETTEAMLIST* pList = SquadSelectGetTeamList();
    int iLine = 0;
    for (const FeListLine* psLine = psPlayers->pLines; psLine != NULL; psLine = psLine->pNext, ++iLine) {
        for (uint16_t usId : pList->m_ausSquad) {
            if (usId != 0 && psLine->iUserValue == usId) {
                FeListControlDisableLine(psPlayers, iLine);
                break;
            }
        }
    }
    return FE_HANDLED;
}

int OnSquadSelectListMouseOver(void* pTarget)
{
    OnMouseOverNoWindow(pTarget);
    FeRoot* psRoot = FeGetRoot();
    FeListControl* psPlayers = SquadSelectGetPlayerList();
    FeListControl* psSquad = SquadSelectGetSquadList();
    FeListControl* psBrowsed = NULL;
    if (psPlayers != NULL && psPlayers->iActive)
        psBrowsed = psPlayers;
    else if (psSquad != NULL && psSquad->iActive)
        psBrowsed = psSquad;
    psRoot->mpSquadHoverList = psBrowsed;
    if (psBrowsed != NULL) {
        psRoot->miSquadHoverColumn = psBrowsed->sCursor.iColumn;
        psRoot->miSquadHoverLine = psBrowsed->sCursor.iLine;
    }
    SquadSelectFillStatsList();
    return FE_HANDLED;
}

int OnSquadSelectListMouseOff(void* pTarget)
{
    FeButtonOnMouseOff(pTarget);
    SquadSelectFillStatsList();
    return FE_HANDLED;
}

int OnSquadSelectTriangle(void* pTarget)
{
    SquadSelectGoToBackScreen();
    return FE_HANDLED;
}
