// The change line-up screen: the eleven of the side chosen in the match set-up followed by
// its reserves; two X presses swap two players, and a page toggle shows one of six groups
// of windows about the players.
#include <cstdio>

#include "platform/os/os.h"

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/info/info.h"
#include "lib/match/database/database.h"
#include "lib/match/setup/setup.h"
#include "lib/system/log/log.h"

// Lists the chosen side's line-up and reserves, and lets two presses swap two of the listed
// players. Entering the screen rebuilds the list from the match set-up, giving a line its player's
// id as value. The first X press stores the list cursor here, and the second reads both lines'
// values, edits the set-up's team list and runs the entry handler again to redraw. The pick is
// kept as a line position, not a player, so it is checked against the list before use. The page
// toggle works apart from this: its caption alone decides which window group is visible.
FeListCursor g_sChangeLineupPick = {-1, -1};

namespace {

constexpr int kTeamNameButton = 1;  // window 0
constexpr int kPageToggle = 69;     // window 0
constexpr int kLineupRowBytes = 256;
constexpr int kLineupPages = 6;
constexpr int kPageFirstWindow = 99;
constexpr int kPageWindowStep = 100;
// Group k covers 99 + 100 k to 197 + 100 k, so the third group (k = 2) is 299 to 397 and the
// groups never overlap.
constexpr int kPageWindowCount = 99;  // the base window and the 98 after it

// The side whose line-up the screen edits: the match set-up's copy of the selected side,
// which the match is built from.
CRICKETTEAMLIST* SelectedTeamList(void)
{
    CRICKETTEAMLIST* psList = MatchSetupGetSelectedTeam();
    // A list left from another team counts as no list, so callers neither show nor edit the wrong
    // side.
    return psList != NULL && psList->m_iTeamId == MatchSetupGetSelectedTeamId() ? psList : NULL;
}

uint16_t* Lineup(CRICKETTEAMLIST* psTeamList)
{
    // The list shown, the membership tests and the reserves all read this one row, so they agree
    // on who is in the eleven.
    return psTeamList->m_ausOneDayLineup[0];
}

bool InSquad(const CRICKETTEAMLIST* psTeamList, int iId)
{
    // Empty slots hold 0; SwapPicked refuses ids of 0 or less before asking, so an empty slot is
    // never taken for a match.
    for (int i = 0; i < kSquadSize; ++i)
        if (psTeamList->m_ausSquad[i] == iId)
            return true;
    return false;
}

void AddPlayerLine(FeListControl* psList, const CRICKETPLAYER* psPlayer, const char* pszPlace)
{
    // Builds one row of four cells parted by bars: name, nation glyph, place and short fielding
    // position. The flag font is passed second because the nation glyph is drawn from it. The
    // player's id goes in as the line's value, which is what the X handler later reads back to
    // know whom to swap.
    FeRoot* psRoot = FeGetRoot();
    char szName[kPlayerNameSize + 1];
    PlayerGetNameLower(psPlayer, szName);
    szName[kPlayerNameSize] = '\0';
    char szRow[kLineupRowBytes];
    snprintf(szRow, sizeof(szRow), "@AR%s|@F2%c|%s|%s", szName, FeGetPlayerNationGlyph(psPlayer->m_uNation), pszPlace,
             FeGetFieldingPositionName((int)PlayerFieldGet(psPlayer, playerfield::kFieldPos1), 1));
    FeListControlAddLine(psList, szRow, psRoot->mpBodyFont, psRoot->mpFlagFont, psRoot->mpBodyFont, psPlayer->m_usId);
}

// The swap of two picked lines' players, when both lines exist and no one from outside the
// side's squad would enter the line-up (a line gone since the pick reads -1).
void SwapPicked(CRICKETTEAMLIST* psTeamList, int iValue1, int iValue2)
{
    // Player ids are 16-bit, so anything outside 1 to 65535, including the -1 of a missing line,
    // cannot name a player and ends the swap.
    if (psTeamList == NULL || iValue1 <= 0 || iValue2 <= 0 || iValue1 > 0xFFFF || iValue2 > 0xFFFF)
        return;
    const uint16_t* pausLineup = Lineup(psTeamList);
    const bool bIn1 = TeamListIsInXI(pausLineup, iValue1) != 0;
    const bool bIn2 = TeamListIsInXI(pausLineup, iValue2) != 0;
    // Only a swap across the edge of the eleven can bring someone in, so only then must the
    // entering player be in the squad. With 1 in the eleven and 2 a reserve, 2 is looked up; with
    // both in the eleven, neither is.
    if ((bIn1 && !bIn2 && !InSquad(psTeamList, iValue2)) || (bIn2 && !bIn1 && !InSquad(psTeamList, iValue1)))
        return;
    TeamListSwapLineupPlayers(iValue1, iValue2, psTeamList);
}

}  // namespace

void ChangeLineupShowPage(FeButton* psToggle)
{
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, kChangeLineupScreen);
    if (psScreen == NULL || psScreen->pWindows == NULL)
        return;
    // All six groups are hidden first, so the group shown before needs no remembering.
    for (int k = 0; k < kLineupPages; ++k)
        for (int i = 0; i < kPageWindowCount; ++i)
            FeWindowSetState(psScreen->pWindows, kPageFirstWindow + kPageWindowStep * k + i, FEWS_HIDDEN);
    static const char* const kCaptions[kLineupPages] = {"page 1 of 6", "page 2 of 6", "page 3 of 6",
                                                  "page 4 of 6", "page 5 of 6", "page 6 of 6"};
    const char* pszCaption = psToggle != NULL ? FeButtonGetText(psToggle) : NULL;
    // A missing toggle, or a caption that matches none of the six, leaves the first group chosen.
    // "page 3 of 6" matches k = 2 and gives 299; letter case does not matter.
    int iBase = kPageFirstWindow;
    for (int k = 0; pszCaption != NULL && k < kLineupPages; ++k)
        if (PlatStrCaseCmp(pszCaption, kCaptions[k]) == 0)
            iBase = kPageFirstWindow + kPageWindowStep * k;
    for (int i = 0; i < kPageWindowCount; ++i)
        FeWindowSetState(psScreen->pWindows, iBase + i, FEWS_SHOWN);
}

int OnEnterChangeLineup(void* pTarget)
{
    (void)pTarget;
    LogPrintf("OnEnterChangeLineup : 0001\n");
    const int iTeam = MatchSetupGetSelectedTeamId();
    FeButton* psName = FeGetScreenButton(kChangeLineupScreen, 0, kTeamNameButton);
    if (psName != NULL && (psName->eType == FEBT_TEXTBUTTON || psName->eType == FEBT_IMAGEBUTTON))
        FeButtonSetText(psName, FeLowerText(TeamGetById(iTeam)->m_pszShortName));
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, kChangeLineupScreen);
    FeListControl* psList = psScreen != NULL ? psScreen->pListControls : NULL;
    CRICKETTEAMLIST* psTeamList = SelectedTeamList();
    // Without a list or a matching side, the handler stops before clearing anything, and the page
    // windows stay as they are.
    if (psList == NULL || psTeamList == NULL)
        return FE_HANDLED;
    LogPrintf("OnEnterChangeLineup : 0002\n");
    FeListControlClear(psList);
    const uint16_t* pausLineup = Lineup(psTeamList);
    for (int i = 0; i < kLineupSize; ++i) {
        const CRICKETPLAYER* psPlayer = pausLineup[i] != 0 ? PlayerDbFindById(pausLineup[i]) : NULL;
        // An empty slot or an unknown player gets no line, but the place still counts slots: with
        // the fourth slot empty, the places read 1, 2, 3, 5.
        if (psPlayer == NULL)
            continue;
        char szPlace[8];
        snprintf(szPlace, sizeof(szPlace), "%d", i + 1);
        AddPlayerLine(psList, psPlayer, szPlace);
    }
    for (int i = 0; i < kSquadSize; ++i) {
        const int iId = psTeamList->m_ausSquad[i];
        // The squad holds the eleven as well, so those already listed are skipped and the rest
        // follow as reserves, marked "r".
        if (iId == 0 || TeamListIsInXI(pausLineup, iId))
            continue;
        const CRICKETPLAYER* psPlayer = PlayerDbFindById(iId);
        if (psPlayer != NULL)
            AddPlayerLine(psList, psPlayer, "r");
    }
    FeListControlActivate(psList);
    LogPrintf("OnEnterChangeLineup : 0003\n");
    // The page comes from the toggle's present caption, so the redraw after a swap keeps the page
    // the user was on.
    ChangeLineupShowPage(FeGetScreenButton(kChangeLineupScreen, 0, kPageToggle));
    return FE_HANDLED;
}

int OnChangeLineupPageL1(void* pTarget)
{
    (void)pTarget;
    FeButton* psToggle = FeGetScreenButton(kChangeLineupScreen, 0, kPageToggle);
    // The toggle must step first, since the page is then read from its new caption.
    FeButtonOnL1(psToggle);
    ChangeLineupShowPage(psToggle);
    return FE_HANDLED;
}

int OnChangeLineupPageR1(void* pTarget)
{
    (void)pTarget;
    FeButton* psToggle = FeGetScreenButton(kChangeLineupScreen, 0, kPageToggle);
    FeButtonOnR1(psToggle);
    ChangeLineupShowPage(psToggle);
    return FE_HANDLED;
}

int OnChangeLineupListUp(void* pTarget)
{
    FeListControlLineUp((FeListControl*)pTarget);
    return FE_HANDLED;
}

int OnChangeLineupListDown(void* pTarget)
{
    FeListControlLineDown((FeListControl*)pTarget);
    return FE_HANDLED;
}

int OnChangeLineupPlayerX(void* pTarget)
{
    FeListControl* psList = (FeListControl*)pTarget;
    if (psList == NULL)
        return FE_HANDLED;
    // A first pick whose line has gone (the list is shorter now) is dropped: this press
    // picks again.
    if (FeListCursorIsValid(&g_sChangeLineupPick) &&
        FeListControlGetLine(psList, g_sChangeLineupPick.iLine) == NULL)
        FeListCursorReset(&g_sChangeLineupPick);
    if (!FeListCursorIsValid(&g_sChangeLineupPick)) {
        // With no line under the cursor there is nothing to pick, and the pick stays empty.
        if (FeListControlGetLine(psList, psList->sCursor.iLine) == NULL)
            return FE_HANDLED;
        g_sChangeLineupPick = psList->sCursor;
        // The disabled line marks the first pick until the second press enables it again.
        FeListControlDisableLine(psList, g_sChangeLineupPick.iLine);
        return FE_HANDLED;
    }
    // Both ids are read before the redraw, which clears the lines they come from.
    const int iFirst = FeListControlGetLineValue(psList, g_sChangeLineupPick.iColumn, g_sChangeLineupPick.iLine);
    const int iSecond = FeListControlGetLineValue(psList, psList->sCursor.iColumn, psList->sCursor.iLine);
    const FeListCursor sCursor = psList->sCursor;
    const uint32_t uFirstLine = psList->uFirstLine;
    FeListControlEnableLine(psList, g_sChangeLineupPick.iLine);
    SwapPicked(SelectedTeamList(), iFirst, iSecond);
    FeListCursorReset(&g_sChangeLineupPick);

    // The list is rebuilt even when the swap was refused; the handler ignores its argument and
    // finds the screen itself.
    OnEnterChangeLineup(FeFindScreen(FeGetRoot()->mpScreenList, kChangeLineupScreen));
    // Scroll position and cursor go back to the copies taken before the rebuild, so the view does
    // not jump after a swap.
    psList->uFirstLine = uFirstLine;
    // The highlight the rebuild left is removed before the saved line gets its own, or two lines
    // could look selected.
    FeListControlUnhighlightLine(psList, &psList->sCursor);
    FeListControlHighlightLine(psList, &sCursor);
    FeListControlSetCursor(psList, sCursor.iColumn, sCursor.iLine);
    return FE_HANDLED;
}
