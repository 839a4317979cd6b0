// Roster management: entering and leaving the roster screen set, the menu's actions, the
// team grid and squads of the add and copy screens, the created players' list and their
// deletion, the lists' scroll arrows, the grid's highlight frames and the preview's views.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/roster/roster.h"
#include "lib/match/database/database.h"
#include "lib/scene/kit/kit.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"
#include "platform/os/os.h"

namespace {

// FeStringsGetString turns this number into the name of the screen set that OnGoToRosterManagement
// loads.
constexpr int kRosterSetString = 35;
constexpr uint32_t kRosterLoadFlags = FELOAD_MAKE_CURRENT | FELOAD_FRAME | FELOAD_BACKDROP | FELOAD_FREE_OLD;
constexpr int kMainMenuScreen = 0;
constexpr int kRolesScreen = 199;
constexpr int kRosterRolesWindow = 700;
constexpr int kSecondPositionButton = 760;

// Window 0 of the list screens: the arrows and the hovered team's name.
constexpr int kArrowWindow = 0;
constexpr int kPlayerUp = 31;
constexpr int kPlayerDown = 30;
constexpr int kGridUp = 20;
constexpr int kGridDown = 19;
constexpr int kTeamNameButton = 1;
constexpr uint8_t kArrowDim = 68;
constexpr uint8_t kArrowLit = 255;

// The grid: highlight frames 10 + 3 x visible row + column behind the 3 by 3 visible cells.
constexpr int kGridColumns = 3;
// 18 lines of 3 columns make 54 cells, which must stay equal to kRosterGridTeams in the header.
constexpr int kGridLines = 18;
constexpr int kGridVisible = 3;
constexpr int kFirstFrame = 10;
// The last visible cell is row 2, column 2, so its frame is 10 + 3 x 2 + 2 = 18. BuildGrid also
// resets window 19, while the mouse-off handler stops at 18.
constexpr int kLastFrame = 18;
constexpr int kLastResetFrame = 19;
constexpr uint8_t kFrameAlpha = 128;
constexpr RwRGBA kFrameBorder = {0xd6, 0xd6, 0xd6, 0xff};
constexpr float kLogoSize = 64.0f;

// The button whose 0x8 flag the editor's management page and the delete screen clear.
constexpr int kFlagWindow = 1;
constexpr int kFlagButton = 2000;

constexpr int kTeamListsSearched = 59;   // team lists 0 to 58 hold squads

// Written by a press on the add screen's grid and read when the created player takes a squad
// place. A press on a cell without a known logo stores kRosterNoTeam here.
int s_iChosenTeam = 0;

FeRoot* Root()
{
    return FeGetRoot();
}

FeScreen* Screen(int iId)
{
    return FeFindScreen(Root()->mpScreenList, iId);
}

// A NULL screen or an empty window list gives NULL, and ButtonOf treats its window the same way,
// so the lookups can be nested and just the final result tested.
FeWindow* WindowOf(FeScreen* psScreen, int iId)
{
    return psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, iId) : NULL;
}

FeButton* ButtonOf(FeWindow* psWindow, int iId)
{
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iId) : NULL;
}

// The order of a screen's lists matters: the first is the player list, and on the add and copy
// screens the one after it is the team grid, which GridOf returns.
FeListControl* FirstList(FeScreen* psScreen)
{
    return psScreen != NULL ? psScreen->pListControls : NULL;
}

FeListControl* GridOf(FeScreen* psScreen)
{
    FeListControl* psFirst = FirstList(psScreen);
    return psFirst != NULL ? psFirst->pNextList : NULL;
}

// Copies at most uSize - 1 characters and always ends the text, so uSize must be at least 1. A
// NULL text gives an empty one. The cast to unsigned char is needed because tolower is undefined
// for negative values other than EOF.
void LowerInto(char* pszOut, size_t uSize, const char* pszText)
{
    size_t i = 0;
    for (; pszText != NULL && pszText[i] != '\0' && i + 1 < uSize; ++i)
        pszOut[i] = static_cast<char>(tolower(static_cast<unsigned char>(pszText[i])));
    pszOut[i] = '\0';
}

// The text, image and animated kinds carry a flags word whose 0x8 is the dirty bit.
void ClearFlag8(FeButton* psButton)
{
    if (psButton == NULL)
        return;
    if (psButton->eType == FEBT_TEXTBUTTON || psButton->eType == FEBT_IMAGEBUTTON)
        psButton->sText.uFlags &= ~FEBF_DIRTY;
}

// Gives a highlight frame its resting look. Clearing the tick also stops the pulse that
// OnRMTeamListMouseOver starts.
void ResetFrame(FeWindow* psWindow)
{
    if (psWindow == NULL)
        return;
    psWindow->asColour[0].alpha = kFrameAlpha;
    psWindow->sBorderColour = kFrameBorder;
    psWindow->pfnTick = NULL;
}

// The arrow's alpha: a picture's, or a caption's text (and its fill, when it has one); the
// dirty bit only on a change.
void SetArrowAlpha(FeButton* psArrow, uint8_t ucAlpha)
{
    if (psArrow->eType != FEBT_TEXTBUTTON && psArrow->eType != FEBT_IMAGEBUTTON)
        return;
    FeTextButtonData& s = psArrow->sText;
    // The reference picks the alpha that is compared and written: the picture's own colour for an
    // image, the caption's colour for a text button.
    RwRGBA& sShown = psArrow->eType == FEBT_IMAGEBUTTON ? s.sBackColour : s.sTextColour;
    if (sShown.alpha == ucAlpha)
        return;
    sShown.alpha = ucAlpha;
    // A fill with alpha 0 is left at 0, so a caption drawn without a background does not gain one
    // when its arrow is lit.
    if (psArrow->eType == FEBT_TEXTBUTTON && s.sBackColour.alpha != 0)
        s.sBackColour.alpha = ucAlpha;
    s.uFlags |= FEBF_DIRTY;
}

// The list and both arrows must exist, which ListArrows checks first. With bEmptyDims set, a list
// without lines dims its down arrow whatever FeListControlIsAtBottom answers. The player lists
// pass true and the grid passes false.
void ShowArrows(FeButton* psUp, FeButton* psDown, const FeListControl* psList, bool bEmptyDims)
{
    SetArrowAlpha(psUp, FeListControlIsAtTop(psList) ? kArrowDim : kArrowLit);
    const bool bDim = FeListControlIsAtBottom(psList) || (bEmptyDims && psList->uLineCount == 0);
    SetArrowAlpha(psDown, bDim ? kArrowDim : kArrowLit);
}

// The grid cursor's place among the visible 3 by 3 cells: its frame's window id, or 0.
int CursorFrame(const FeListControl* psGrid)
{
    if (psGrid == NULL || !FeListCursorIsValid(&psGrid->sCursor))
        return 0;
    const int iRow = psGrid->sCursor.iLine - static_cast<int>(psGrid->uFirstLine);
    const int iColumn = psGrid->sCursor.iColumn;
    // The cursor can stand on a line outside the three visible ones. The answer is then 0, which
    // is no frame's id, and callers leave the frames alone.
    if (iRow < 0 || iRow >= kGridVisible || iColumn < 0 || iColumn >= kGridColumns)
        return 0;
    return kFirstFrame + kGridColumns * iRow + iColumn;
}

// A missing cell and a cell of another kind both give NULL, which RosterTeamOfLogo turns into
// kRosterNoTeam.
const char* CellTexture(const FeButton* psCell)
{
    if (psCell == NULL || (psCell->eType != FEBT_TEXTBUTTON && psCell->eType != FEBT_IMAGEBUTTON))
        return NULL;
    return psCell->sText.pszTexture;
}

// A list's cursor and first line, to put back after a question.
struct S_ListPlace {
    FeListCursor sCursor;
    uint32_t uFirstLine;
};

// The list must not be NULL. The place is taken before the list is deactivated, so that it is the
// one the user left.
S_ListPlace KeepPlace(const FeListControl* psList)
{
    return {psList->sCursor, psList->uFirstLine};
}

void RestorePlace(FeListControl* psList, const S_ListPlace& sPlace, bool bLine)
{
    // The list is activated first and the saved place is written over whatever cursor the
    // activation set, not the other way round.
    FeListControlActivate(psList);
    if (!FeListCursorIsValid(&sPlace.sCursor) || sPlace.sCursor.iLine >= static_cast<int>(psList->uLineCount))
        return;
    // The highlight at the present cursor is taken off before the cursor moves, or it could stay
    // lit beside the restored one. bLine chooses whole lines, as in the player lists, or single
    // cells, as in the grid.
    if (bLine)
        FeListControlUnhighlightLine(psList, &psList->sCursor);
    else
        FeListControlUnhighlightCell(psList, &psList->sCursor);
    psList->sCursor = sPlace.sCursor;
    psList->uFirstLine = sPlace.uFirstLine;
    if (bLine)
        FeListControlHighlightLine(psList, &psList->sCursor);
    else
        FeListControlHighlightCell(psList, &psList->sCursor);
}

// The highlighted line's value, or -1 for none.
int CursorValue(const FeListControl* psList)
{
    // A missing list and an invalid cursor give the same -1, so a positive answer also proves that
    // the list exists. The player-list handlers rely on that before they use the list.
    if (psList == NULL || !FeListCursorIsValid(&psList->sCursor))
        return -1;
    return FeListControlGetLineValue(psList, psList->sCursor.iColumn, psList->sCursor.iLine);
}

// The grid of team logos: 18 lines of three cells, team 3r + c in cell (c, r).
void FillGrid(FeListControl* psGrid)
{
    FeListControlClear(psGrid);
    for (int r = 0; r < kGridLines; ++r) {
        // The two bars split the line into three cells, which the inner loop then fetches one by
        // one. The line's own value is its row number.
        FeListControlAddPlainLine(psGrid, " | | ", Root()->mpBodyFont, r);
        for (int c = 0; c < kGridColumns; ++c) {
            FeButton* psCell = FeListControlGetCell(psGrid, c, r);
            // Cell (1, 4) takes team 3 x 4 + 1 = 13.
            const CRICKETTEAM* pTeam = TeamGetById(kGridColumns * r + c);
            // A cell whose team or logo is missing is passed over here and gets no texture, so a
            // press on it finds no team.
            if (psCell == NULL || pTeam == NULL || pTeam->m_pszLogo == NULL)
                continue;
            FeButtonSetTexture(psCell, pTeam->m_pszLogo);
            // Size and colour are set in the text data, which is touched for these two kinds
            // alone. The dirty bit marks the change.
            if (psCell->eType == FEBT_TEXTBUTTON || psCell->eType == FEBT_IMAGEBUTTON) {
                psCell->sText.fWidth = kLogoSize;
                psCell->sText.fHeight = kLogoSize;
                psCell->sText.sBackColour = {0xff, 0xff, 0xff, 0xff};
                psCell->sText.uFlags |= FEBF_DIRTY;
            }
        }
    }
}

// The team grid of the add and copy screens, made afresh.
void BuildGrid(void)
{
    // Works on the current screen, so callers must run it while the add or copy screen is still
    // the current one.
    FeScreen* psScreen = Root()->mpCurrentScreen;
    for (int iWindow = kFirstFrame; iWindow <= kLastResetFrame; ++iWindow)
        ResetFrame(WindowOf(psScreen, iWindow));
    FeListControl* psPlayers = FirstList(psScreen);
    FeListControl* psGrid = GridOf(psScreen);
    if (psPlayers != NULL)
        FeListControlDeactivate(psPlayers);
    if (psGrid != NULL)
        FeListControlActivate(psGrid);
    // This comes before the test for the grid, so the edited player is brought up to date even on
    // a screen that has no grid.
    PlayerEditorSyncPlayerWithScreen();
    if (psGrid == NULL)
        return;
    FillGrid(psGrid);
    // FillGrid has cleared the lines that the first activation worked on, so the list is activated
    // again on the new ones.
    FeListControlActivate(psGrid);
}

// The grid back at its top, active.
void GridToTop(FeListControl* psGrid)
{
    if (psGrid == NULL)
        return;
    psGrid->uFirstLine = 0;
    FeListControlActivate(psGrid);
}

// Hands control from the grid to the player list. The grid is switched off first, and the list is
// filled before it is activated so that the activation finds the new lines. A missing list is
// harmless, as the fill tests for it too.
void ShowSquad(FeScreen* psScreen, int iTeamId)
{
    FeListControl* psPlayers = FirstList(psScreen);
    if (FeListControl* psGrid = GridOf(psScreen))
        FeListControlDeactivate(psGrid);
    RosterFillTeamPlayerList(psPlayers, iTeamId);
    if (psPlayers != NULL)
        FeListControlActivate(psPlayers);
}

// The grid cursor's team.
int GridTeam(FeScreen* psScreen)
{
    // The team is found from the logo the cell shows rather than from the cell's position, so a
    // cell without one gives kRosterNoTeam.
    return RosterTeamOfLogo(CellTexture(FeListControlGetCursorCell(GridOf(psScreen))));
}

// Shared by the add screen, which passes true, and the copy screen, which passes false. It shows
// the team's name, whitens the cell under the cursor, sends mouse-off to the grid's cells and
// lights the frame behind the cursor.
void GridMouseOver(bool bOnlyWhileActive)
{
    FeScreen* psScreen = Root()->mpCurrentScreen;
    FeListControl* psGrid = GridOf(psScreen);
    FeButton* psCell = FeListControlGetCursorCell(psGrid);
    if (psGrid == NULL || psCell == NULL)
        return;
    if (const CRICKETTEAM* pTeam = TeamGetById(RosterTeamOfLogo(CellTexture(psCell)))) {
        char szName[64];
        LowerInto(szName, sizeof(szName), pTeam->m_pszName);
        if (FeButton* psName = ButtonOf(WindowOf(psScreen, kArrowWindow), kTeamNameButton))
            FeButtonSetText(psName, szName);
    }
    if (psCell->eType == FEBT_TEXTBUTTON || psCell->eType == FEBT_IMAGEBUTTON) {
        psCell->sText.sBackColour = {0xff, 0xff, 0xff, 0xff};
        psCell->sText.uFlags |= FEBF_DIRTY;
    }
    // With the cursor outside the visible cells there is no frame to light, and the cells get no
    // mouse-off either. The name and the cell's colour have been changed by then.
    const int iFrame = CursorFrame(psGrid);
    if (iFrame == 0)
        return;
    for (uint32_t r = 0; r < psGrid->uLineCount; ++r)
        for (int c = 0; c < psGrid->iColumns; ++c)
            FeButtonSendMsg(FeListControlGetCell(psGrid, c, static_cast<int>(r)), MsgMouseOff);
    // On the add screen the frame stays unlit while the player list has control, because ShowSquad
    // has deactivated the grid.
    if (bOnlyWhileActive && psGrid->iActive != 1)
        return;
    if (FeWindow* psFrame = WindowOf(psScreen, iFrame)) {
        // Alpha 1 of 255 leaves the fill almost clear, so the highlight shows in the border.
        // Clearing the tick stops a pulse that may be running on this frame.
        psFrame->asColour[0].alpha = 1;
        psFrame->sBorderColour = FeGetHighlightColour();
        psFrame->pfnTick = NULL;
    }
}

// Shows a message with "ok" while the list waits, then puts its cursor back.
void RefuseOverList(FeListControl* psList, const char* pszText, bool bLine)
{
    // The list must not be NULL here or in AskOverList. The place is kept before the list is
    // deactivated, and the list stays inactive while the box is open.
    const S_ListPlace sPlace = KeepPlace(psList);
    FeListControlDeactivate(psList);
    FeMessageBox(pszText, "ok", NULL, NULL);
    RestorePlace(psList, sPlace, bLine);
}

// Asks a yes/no question while the list waits and puts its cursor back: true on "yes".
bool AskOverList(FeListControl* psList, const char* pszText)
{
    const S_ListPlace sPlace = KeepPlace(psList);
    FeListControlDeactivate(psList);
    // An answer of 1 stands for the first caption, here "yes". Anything else counts as a refusal.
    const bool bYes = FeMessageBox(pszText, "yes", "no", NULL) == 1;
    // The place is put back after either answer. Highlighting is by whole line, so this suits the
    // player lists and not the grid.
    RestorePlace(psList, sPlace, true);
    return bYes;
}

const char* const kszTickWho = "RosterManagementScreenListControlTick";
const char* const kszDeleteTickWho = "RosterManagementDeletePlayerScreenListControlTick";

// The checks both ticks share: the screen's player list and window 0, or NULL after the
// log line.
FeWindow* TickWindow(S_FeScreenTick* psTick, const char* pszWho, FeListControl** ppsList)
{
    if (psTick == NULL) {
        LogPrintf("(%s) : Invalid Update Struct!!!\n", pszWho);
        return NULL;
    }
    if (psTick->psScreen == NULL) {
        LogPrintf("(%s) : Invalid Screen!!!\n", pszWho);
        return NULL;
    }
    *ppsList = FirstList(psTick->psScreen);
    // The list is stored before the window is looked up, so a caller must test the returned
    // window. When that is not NULL, the list is valid as well.
    if (*ppsList == NULL) {
        LogPrintf("(%s) : Invalid List!!!\n", pszWho);
        return NULL;
    }
    FeWindow* psWindow = WindowOf(psTick->psScreen, kArrowWindow);
    if (psWindow == NULL)
        LogPrintf("(%s) : Invalid Window!!!\n", pszWho);
    return psWindow;
}

// A list's two arrows of window 0; false (logged) when the list or an arrow is missing.
bool ListArrows(FeWindow* psWindow, int iUp, int iDown, const FeListControl* psList, bool bEmptyDims,
                const char* pszWho)
{
    FeButton* psUp = ButtonOf(psWindow, iUp);
    FeButton* psDown = ButtonOf(psWindow, iDown);
    // Both arrows are needed. If one is missing, neither is changed, and the false answer lets the
    // tick skip the grid's pair.
    if (psList == NULL || psUp == NULL || psDown == NULL) {
        LogPrintf("(%s) : Invalid Button!!!\n", pszWho);
        return false;
    }
    ShowArrows(psUp, psDown, psList, bEmptyDims);
    return true;
}

// A screen that is not in the loaded list is passed over without a message, so this has to run
// after the screen set is loaded.
void SetTick(int iScreen, FeScreenTickFn pfnTick)
{
    if (FeScreen* psScreen = Screen(iScreen))
        psScreen->pfnTick = pfnTick;
}

// Each player of a team list's squad found in the database, in squad order, with his id and
// his name in lower case.
template <typename Fn>
void ForEachSquadPlayer(int iTeamId, Fn&& fn)
{
    const CRICKETTEAMLIST* pList = TeamListGetById(iTeamId);
    // The list is tested in the loop's condition, so an unknown team simply gives no calls.
    for (int k = 0; pList != NULL && k < kSquadSize; ++k) {
        const int iId = pList->m_ausSquad[k];
        // Id 0 marks an empty place and is not looked up. A place whose id is not in the database
        // is skipped as well, so there can be fewer calls than squad places.
        const CRICKETPLAYER* pPlayer = iId != 0 ? PlayerDbFindById(iId) : NULL;
        if (pPlayer == NULL)
            continue;
        char szName[kPlayerNameSize];
        LowerInto(szName, sizeof(szName), pPlayer->m_szName);
        // The name lives in a local buffer that is gone after the call, so fn must use or copy it
        // at once. Both callers print it into their row text.
        fn(pPlayer, iId, szName);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Routines

int RosterIsCreatedPlayer(int iPlayerId)
{
    // Empty squad places hold 0, so without this test id 0 would match the first empty place and
    // count as a created player.
    if (iPlayerId <= 0)
        return 0;
    for (int iTeam : kCreatedPlayerTeamIds) {
        const CRICKETTEAMLIST* pList = TeamListGetById(iTeam);
        for (int k = 0; pList != NULL && k < kSquadSize; ++k)
            if (pList->m_ausSquad[k] == iPlayerId)
                return 1;
    }
    return 0;
}

void RosterSetChosenTeam(int iTeamId)
{
    s_iChosenTeam = iTeamId;
}

int RosterGetChosenTeam(void)
{
    return s_iChosenTeam;
}

// The lower bound is applied first, so a negative iMax wins and becomes the result. With iMax 99,
// 120 becomes 99 and -5 becomes 0.
void PeClampValue(int* piValue, int iMax)
{
    if (piValue == NULL)
        return;
    if (*piValue < 0)
        *piValue = 0;
    if (*piValue > iMax)
        *piValue = iMax;
}

int RosterTeamOfLogo(const char* pszTexture)
{
    // A missing or empty texture name is answered here, so the search by logo name is never run
    // with nothing to compare.
    if (pszTexture == NULL || pszTexture[0] == '\0')
        return kRosterNoTeam;
    return TeamFind(TeamCompareLogoName, pszTexture);
}

void RosterFillCreatedPlayerList(void)
{
    FeListControl* psList = FirstList(Root()->mpCurrentScreen);
    if (psList == NULL)
        return;
    FeListControlClear(psList);
    // The counter is shared by all the storage lists, so the rows are numbered 1, 2, 3 without a
    // break. It advances only for players found in the database.
    int iNumber = 1;
    for (int iTeam : kCreatedPlayerTeamIds)
        ForEachSquadPlayer(iTeam, [&](const CRICKETPLAYER* pPlayer, int iId, const char* pszName) {
            char szRow[128];
            snprintf(szRow, sizeof(szRow), "%d|@AL%s| ", iNumber++, pszName);
            // The id goes in as the line's value, which CursorValue reads back when the row is
            // chosen. The displayed number plays no part in that.
            FeListControlAddLine(psList, szRow, Root()->mpBodyFont, Root()->mpFlagFont, Root()->mpBodyFont, iId);
        });
}

void RosterFillTeamPlayerList(FeListControl* psList, int iTeamId)
{
    if (psList == NULL)
        return;
    FeListControlClear(psList);
    ForEachSquadPlayer(iTeamId, [&](const CRICKETPLAYER* pPlayer, int iId, const char* pszName) {
        // The player stores his nation as a bit, which is turned into that nation's team to get
        // the flag. Without such a team a blank is shown in its place.
        const CRICKETTEAM* pNation = TeamGetById(TeamGetNationFromBit(pPlayer->m_uNation));
        const char cGlyph = pNation != NULL ? static_cast<char>(pNation->m_uFlagGlyph) : ' ';
        char szRow[128];
        // A glyph of 0 would end the string right after the font mark and cut off the name, so it
        // is replaced by a space.
        snprintf(szRow, sizeof(szRow), "@F2%c|%s | ", cGlyph != '\0' ? cGlyph : ' ', pszName);
        FeListControlAddLine(psList, szRow, Root()->mpBodyFont, Root()->mpFlagFont, Root()->mpBodyFont, iId);
    });
}

void RosterManagementScreenListControlTick(S_FeScreenTick* psTick)
{
    FeListControl* psPlayers = NULL;
    FeWindow* psWindow = TickWindow(psTick, kszTickWho, &psPlayers);
    // The player list's arrows come first, and the grid's follow if those were found. The grid may
    // be missing, in which case ListArrows logs it and changes nothing.
    if (psWindow != NULL && ListArrows(psWindow, kPlayerUp, kPlayerDown, psPlayers, true, kszTickWho))
        ListArrows(psWindow, kGridUp, kGridDown, psPlayers->pNextList, false, kszTickWho);
}

void RosterManagementDeletePlayerScreenListControlTick(S_FeScreenTick* psTick)
{
    FeListControl* psPlayers = NULL;
    FeWindow* psWindow = TickWindow(psTick, kszDeleteTickWho, &psPlayers);
    if (psWindow != NULL)
        ListArrows(psWindow, kPlayerUp, kPlayerDown, psPlayers, true, kszDeleteTickWho);
}

// ---------------------------------------------------------------------------------------
// Entering and leaving

int OnGoToRosterManagement(void*)
{
    // Asked before anything is loaded or drawn, so a refusal leaves the front end as it was.
    if (UserIsNoneCurrent() &&
        FeMessageBox("warning, changes will not be saved without a user profile selected. do you wish to continue?",
                     "yes", "no", NULL) != 1)
        return FE_HANDLED;
    FeRenderTextureFullScreen("l_team_manage", Root()->FrontEndCamera);
    FeRenderTextureFullScreen("l_team_manage", Root()->FrontEndCamera);
    FeLoadingProgressBegin(338.0f, 335.0f, 17);
    // The request is static, so the address given to the loader stays valid after this handler
    // returns.
    static FeLoadRequest s_sRequest;
    FeSetLoadRequest(&s_sRequest, FeStringsGetString(kRosterSetString), kRosterEditorScreen, kRosterLoadFlags);
    FeLoadScreenSet(&s_sRequest);
    if (FeScreen* psFrame = Root()->mpFrameScreen) {
        // Control 2 in window 0 of the frame screen gets a press handler whose command goes back a
        // screen. The list is searched again after the handler is added, because the command is
        // set on the node itself. If the copy of the text fails, the node is left without this
        // command.
        if (FeImp** ppHandlers = FeButtonGetHandlers(ButtonOf(WindowOf(psFrame, 0), 2))) {
            ImpAddImpEx(ppHandlers, MsgXPress, OnMouseOverNoWindow);
            if (FeImp* psNode = FeImpListFind(*ppHandlers, MsgXPress))
                if (char* pszCommand = FeStrDup("fez:MsgXPress ScreenGoBack()"))
                    FeImpSetCommand(psNode, pszCommand);
        }
    }
    // The callbacks are attached after the load, when the screens of the set can be found.
    SetTick(kRosterAddScreen, RosterManagementScreenListControlTick);
    SetTick(kRosterCopyScreen, RosterManagementScreenListControlTick);
    SetTick(kRosterDeleteScreen, RosterManagementDeletePlayerScreenListControlTick);
    if (FeButton* psSecond = ButtonOf(WindowOf(Screen(kRolesScreen), kRosterRolesWindow), kSecondPositionButton))
        FeButtonSetText(psSecond, "2nd position");
    S_GameEngine* psEngine = theGameEngine();
    LoadPlayerTextures2(psEngine);
    // The existing lights are removed before the viewer loads its scene. OnExitRosterManagement
    // makes the front end's lights again.
    engineDestroyAllLights(psEngine);
    PlayerViewerLoadScene();
    FeLoadingProgressEnd();
    SetCurrentScreen(kRosterMenuScreen);
    // Body type 1 is set before the model is synchronised, so the model is built from a known
    // type.
    PlayerViewerSetBodyType(1);
    PlayerViewerSyncModel();
    return FE_HANDLED;
}

int OnExitRosterManagement(void*)
{
    // Undoes the entry in turn: the viewer is released before the player textures it was loaded
    // after. The current screen is not changed here, so the caller must choose the next one.
    PlayerViewerRelease();
    UnloadPlayerTextures(theGameEngine());
    FeRenderTextureFullScreen("l_loadrtrn", Root()->FrontEndCamera);
    FeRenderTextureFullScreen("l_loadrtrn", Root()->FrontEndCamera);
    FeLoadingProgressBegin(192.0f, 50.0f, 190);
    FeLightsCreate();
    FeLoadFinish();
    FeLoadingProgressEnd();
    return FE_HANDLED;
}

int OnRosterManagmentTriangle(void*)
{
    if (FeMessageBox("are you sure you want to quit team management?", "yes", "no", NULL) != 1)
        return FE_HANDLED;
    // The first test guards the second: the user's options are read only when a user is current.
    // Saving comes before the module is left.
    if (!UserIsNoneCurrent() && (UserGetCurrent()->m_uOptions & USER_OPT_AUTOSAVE) != 0)
        UserAutosave(1);
    OnExitRosterManagement(NULL);
    SetCurrentScreen(kMainMenuScreen);
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// The menu and the editor's store actions

int OnRosterManagementCreateX(void*)
{
    // The new player must exist before the model and the editor's fields are brought into line
    // with him. The editor is shown last, when it already holds his values.
    PlayerEditorNewPlayer();
    PlayerViewerSyncModel();
    PlayerEditorSyncScreenWithPlayer();
    SetCurrentScreen(kRosterEditorScreen);
    return FE_HANDLED;
}

int OnRmAddToDatabaseX(void*)
{
    // Room is checked before the add screen opens, so the user does not choose a team and a player
    // for nothing.
    if (PlayerEditorHasFreeSlot())
        SetCurrentScreen(kRosterAddScreen);
    else
        FeMessageBox("can not add anymore players, please delete a player first and try again.", "ok", NULL, NULL);
    return FE_HANDLED;
}

int OnRosterManagementOnAddPlayer(void*)
{
    // The player is synchronised with the screen before he is stored, so that the stored record is
    // up to date. This adds him without giving him a place in a team's squad.
    PlayerEditorSyncPlayerWithScreen();
    if (!PlayerEditorAddCreatedPlayer())
        FeMessageBox("unable to add the player to the database.  the maximum number of players have all ready created.",
                     "ok", NULL, NULL);
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// The add and copy screens

int OnRMAddToDatabaseTranstionIn(void*)
{
    BuildGrid();
    return FE_HANDLED;
}

int OnRMCopyFromDatabaseTranstionIn(void*)
{
    BuildGrid();
    return FE_HANDLED;
}

int OnRMAddToDatabaseTeamListX(void*)
{
    FeScreen* psScreen = Root()->mpCurrentScreen;
    FeListControl* psGrid = GridOf(psScreen);
    if (psGrid == NULL)
        return FE_HANDLED;
    const int iTeam = GridTeam(psScreen);
    // Stored before the nationality test, so a refused team is remembered too. It does no harm, as
    // the squad is not shown and the grid keeps control until another choice is made.
    RosterSetChosenTeam(iTeam);
    // A national team takes a player only when his whole nation word equals that team's bit. Other
    // teams take players of any nation.
    if (iTeam != kRosterNoTeam && TeamIsNational(iTeam) &&
        TeamGetNationBit(iTeam) != PlayerEditorGetPlayer()->m_uNation) {
        RefuseOverList(psGrid, "unable to add a player to international team of differing nationality.", false);
        return FE_HANDLED;
    }
    if (iTeam != kRosterNoTeam)
        ShowSquad(psScreen, iTeam);
    return FE_HANDLED;
}

int OnRMCopyFromDatabaseTeamListX(void*)
{
    FeScreen* psScreen = Root()->mpCurrentScreen;
    const int iTeam = GridTeam(psScreen);
    // Copying puts nobody into a squad, so there is no nationality test here and the chosen team
    // is not recorded.
    if (GridOf(psScreen) != NULL && iTeam != kRosterNoTeam)
        ShowSquad(psScreen, iTeam);
    return FE_HANDLED;
}

int OnRMAddToDatabasePlayerListX(void*)
{
    FeScreen* psScreen = Root()->mpCurrentScreen;
    FeListControl* psPlayers = FirstList(psScreen);
    const int iPlayer = CursorValue(psPlayers);
    // A player without a name cannot be placed. The second test covers both an empty row value and
    // the -1 for no highlighted line.
    if (PlayerEditorGetPlayer()->m_szName[0] == '\0' || iPlayer <= 0)
        return FE_HANDLED;
    // A created player in a squad already stands in for someone, so he cannot be replaced in his
    // turn.
    if (RosterIsCreatedPlayer(iPlayer)) {
        RefuseOverList(psPlayers, "unable to replace user created players in lineups.", true);
        return FE_HANDLED;
    }
    if (!AskOverList(psPlayers, "would you like to replace this player?"))
        return FE_HANDLED;
    // The order matters: adding the player comes first and his id is read afterwards, then the
    // replaced player is parked under that id, then the squad is changed. OnRMDeletePlayerX takes
    // the parked player back. If adding fails, the squad keeps its player.
    if (PlayerEditorAddCreatedPlayer()) {
        const int iCreated = PlayerEditorGetPlayer()->m_usId;
        PlayerEditorParkPlayer(iCreated, iPlayer);
        TeamListReplacePlayer(RosterGetChosenTeam(), iPlayer, iCreated);
    }
    FeListControlDeactivate(psPlayers);
    FeListControlClear(psPlayers);
    GridToTop(GridOf(psScreen));
    // The lists are left empty and the grid fresh for the next visit. This must come before the
    // screen changes, because BuildGrid works on the current one.
    BuildGrid();
    SetCurrentScreen(kRosterMenuScreen);
    return FE_HANDLED;
}

int OnRMCopyFromDatabasePlayerListX(void*)
{
    FeScreen* psScreen = Root()->mpCurrentScreen;
    FeListControl* psPlayers = FirstList(psScreen);
    const int iPlayer = CursorValue(psPlayers);
    // A value of -1 or 0 is not looked up. A player found here also proves that the list exists,
    // which AskOverList needs.
    const CRICKETPLAYER* pPlayer = iPlayer > 0 ? PlayerDbFindById(iPlayer) : NULL;
    if (pPlayer == NULL)
        return FE_HANDLED;
    char szName[kPlayerNameSize];
    LowerInto(szName, sizeof(szName), pPlayer->m_szName);
    char szQuestion[256];
    snprintf(szQuestion, sizeof(szQuestion), "would you like to copy %s?", szName);
    if (!AskOverList(psPlayers, szQuestion))
        return FE_HANDLED;
    // The copy is made first, then the model and the fields are taken from it, so the editor opens
    // with the copied player.
    PlayerEditorCopyFromDatabase(pPlayer);
    PlayerViewerSyncModel();
    PlayerEditorSyncScreenWithPlayer();
    SetCurrentScreen(kRosterEditorScreen);
    // The editor is current by now, but psScreen still names the copy screen, so the lists emptied
    // and reset are the right ones.
    FeListControlDeactivate(psPlayers);
    FeListControlClear(psPlayers);
    GridToTop(GridOf(psScreen));
    return FE_HANDLED;
}

int OnRMCopyFromDatabasePlayerListTriangle(void*)
{
    FeScreen* psScreen = Root()->mpCurrentScreen;
    if (FeListControl* psPlayers = FirstList(psScreen))
        FeListControlDeactivate(psPlayers);
    FeListControl* psGrid = GridOf(psScreen);
    if (psGrid == NULL)
        return FE_HANDLED;
    // The active mark is set directly so that the grid keeps its cursor and scroll position and
    // the user returns to the team he came from. Full activation is the fallback when there is no
    // valid cursor.
    psGrid->iActive = 1;
    if (FeListCursorIsValid(&psGrid->sCursor))
        FeListControlHighlightCell(psGrid, &psGrid->sCursor);
    else
        FeListControlActivate(psGrid);
    return FE_HANDLED;
}

int OnRMAddToDatabaseMouseOver(void*)
{
    GridMouseOver(true);
    return FE_HANDLED;
}

int OnRMCopyFromDatabaseMouseOver(void*)
{
    GridMouseOver(false);
    return FE_HANDLED;
}

int OnRMAddToDatabaseMouseOff(void*)
{
    FeScreen* psScreen = Root()->mpCurrentScreen;
    const int iFrame = CursorFrame(GridOf(psScreen));
    // Without a visible cursor cell no frame is reset. Otherwise all but the cursor's own go back
    // to rest, so the highlight under the cursor survives.
    if (iFrame == 0)
        return FE_HANDLED;
    for (int iWindow = kFirstFrame; iWindow <= kLastFrame; ++iWindow)
        if (iWindow != iFrame)
            ResetFrame(WindowOf(psScreen, iWindow));
    return FE_HANDLED;
}

int OnRMTeamListMouseOver(void*)
{
    FeScreen* psScreen = Root()->mpCurrentScreen;
    const FeListControl* psList = FirstList(psScreen);
    if (psList == NULL || !FeListCursorIsValid(&psList->sCursor))
        return FE_HANDLED;
    const int iFirst = static_cast<int>(psList->uFirstLine);
    const int iRow = iFirst >= 3 ? psList->sCursor.iLine - iFirst : psList->sCursor.iLine;
    // The pulse runs on this frame until ResetFrame or GridMouseOver clears the tick.
    if (FeWindow* psFrame = WindowOf(psScreen, kFirstFrame + kGridColumns * iRow + psList->sCursor.iColumn))
        psFrame->pfnTick = FePulseTick;
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// Deleting

int OnRMDeletePlayerTransitionIn(void*)
{
    // The list is filled before it is activated, so the activation works on the current rows.
    RosterFillCreatedPlayerList();
    if (FeListControl* psList = FirstList(Root()->mpCurrentScreen))
        FeListControlActivate(psList);
    return FE_HANDLED;
}

int OnDeletePlayerFromDatabase(void* pTarget)
{
    ClearFlag8(ButtonOf(WindowOf(Root()->mpCurrentScreen, kFlagWindow), kFlagButton));
    RosterFillCreatedPlayerList();
    FeListControl* psList = FirstList(Root()->mpCurrentScreen);
    if (psList != NULL)
        psList->iVisible = 1;
    // The button that led here is told that the mouse has left before the list takes over. A NULL
    // target is allowed and skips this.
    if (pTarget != NULL)
        FeButtonSendMsg(static_cast<FeButton*>(pTarget), MsgMouseOff);
    if (psList != NULL)
        FeListControlActivate(psList);
    return FE_HANDLED;
}

int OnRMDeletePlayerX(void*)
{
    FeListControl* psList = FirstList(Root()->mpCurrentScreen);
    // The cast turns the -1 for no line into 0xFFFF, which the test below looks for along with 0.
    // A missing list ends there too, so the question is never asked over a NULL list.
    const int iPlayer = static_cast<uint16_t>(CursorValue(psList));
    LogPrintf("(OnRMDeletePlayerXp) : %d\n", iPlayer);
    if (iPlayer == 0xFFFF || iPlayer == 0)
        return FE_HANDLED;
    if (!AskOverList(psList, "are you sure you want to delete this player?"))
        return FE_HANDLED;
    // These start as the answer for a player who is not found, so the test further down fails
    // unless the search fills in both.
    int iTeam = kRosterNoTeam;
    int iSlot = -1;
    PlayerEditorFindCreatedPlayer(&iTeam, &iSlot, iPlayer);
    // Only a created player is taken out of the squads and cleared: a database player's
    // record and places stay.
    if (iTeam != kRosterNoTeam && iSlot >= 0) {
        // The parked player is fetched by storage list and slot before the squads are changed. He
        // then takes the place of the deleted id wherever it stands in lists 0 to 58.
        const int iParked = PlayerEditorTakeParkedPlayer(iTeam, iSlot);
        for (int t = 0; t < kTeamListsSearched; ++t)
            TeamListReplacePlayer(t, iPlayer, iParked);
        // The record is cleared last, once the squads searched no longer name this id.
        if (CRICKETPLAYER* pPlayer = PlayerDbFindById(iPlayer))
            memset(pPlayer, 0, sizeof(*pPlayer));
    }
    // The rows are made afresh after a confirmed question, even when the player was not a created
    // one and nothing was deleted.
    RosterFillCreatedPlayerList();
    if (psList != NULL)
        FeListControlActivate(psList);
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// The editor pages' own bits

int OnPeManagementTransitionIn(void*)
{
    ClearFlag8(ButtonOf(WindowOf(Root()->mpCurrentScreen, kFlagWindow), kFlagButton));
    return FE_HANDLED;
}

namespace {

// The companion (id one higher in the current window) of a chooser or text button: both
// alphas of a text button, the text's of a chooser.
void SetCompanionAlpha(void* pTarget, uint8_t ucAlpha)
{
    FeButton* psControl = static_cast<FeButton*>(pTarget);
    FeScreen* psScreen = Root()->mpCurrentScreen;
    if (psControl == NULL || psScreen == NULL)
        return;
    if (psControl->eType != FEBT_TOGGLEBUTTON && psControl->eType != FEBT_TEXTBUTTON)
        return;
    // The pairing rests on the layout's numbering: control 12 changes control 13. The search
    // covers the current window alone, so the companion must be in the same one.
    FeButton* psCompanion = ButtonOf(psScreen->pCurrentWindow, FeButtonGetId(psControl) + 1);
    if (psCompanion == NULL)
        return;
    if (psCompanion->eType == FEBT_TEXTBUTTON || psCompanion->eType == FEBT_IMAGEBUTTON) {
        psCompanion->sText.sBackColour.alpha = ucAlpha;
        psCompanion->sText.sTextColour.alpha = ucAlpha;
        psCompanion->sText.uFlags |= FEBF_DIRTY;
    } else if (psCompanion->eType == FEBT_TOGGLEBUTTON) {
        // A chooser keeps its colours and flags in its own data with its own dirty bit, so it
        // needs a separate branch.
        psCompanion->sToggle.sTextColour.alpha = ucAlpha;
        psCompanion->sToggle.uFlags |= FESF_DIRTY;
    }
}

}  // namespace

int OnRosterManagementFaceEditEnter(void* pTarget)
{
    // The usual mouse-over runs first, then the companion is made opaque and the camera goes to
    // view 2. OnRosterManagementFaceEditExit is the counterpart, with alpha 0 and view 1.
    OnMouseOver(pTarget);
    SetCompanionAlpha(pTarget, 0xff);
    PlayerViewerSetCameraView(2);
    return FE_HANDLED;
}

int OnRosterManagementFaceEditExit(void* pTarget)
{
    OnMouseOff(pTarget);
    SetCompanionAlpha(pTarget, 0);
    PlayerViewerSetCameraView(1);
    return FE_HANDLED;
}
