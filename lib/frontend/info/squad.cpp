// The team squad screen: the 20-man squad of one side of the current competition, picked
// with a team toggle, one line a player with flag, name, place, captain and keeper signs,
// batting and bowling star bars, injury glyph, batting skill and overall rating.
#include <cstdio>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/info/info.h"
#include "lib/match/database/database.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

constexpr int kTeamToggle = 1;   // window 0, control 1
constexpr int kTeamLogo = 101;   // window 0, control 101
// The size of both row buffers in SquadFillList; snprintf cuts a longer row short instead of
// overrunning them.
constexpr int kSquadRowBytes = 512;
// Cells count from 0 along the '|' marks of the row built in SquadFillList: flag 0, name 1, place
// 2, "ar" 3, captain 4, keeper 5, then the two star cells 6 and 7. Moving a field in the row text
// means changing these too.
constexpr int kBattingStarsCell = 6;
constexpr int kBowlingStarsCell = 7;
constexpr int kStarsMax = 5;
const char* const kStarsTexture = "gradent4";

// Each injured shade is its fit shade less 16 in red, green and blue, as 20, 182, 217 becomes 4,
// 166, 201.
const RwRGBA kCaptainInjured = {4, 166, 201, 255};
const RwRGBA kCaptainFit = {20, 182, 217, 255};
const RwRGBA kKeeperInjured = {60, 206, 129, 255};
const RwRGBA kKeeperFit = {76, 222, 145, 255};
const RwRGBA kOtherInjured = {128, 128, 128, 255};

FeButton* TeamToggle(void)
{
    FeButton* ps = FeGetScreenButton(kSquadScreen, 0, kTeamToggle);
    return ps != NULL && ps->eType == FEBT_TOGGLEBUTTON ? ps : NULL;
}

// The caption is the only record of which side is shown: the logo, the list and the hover handlers
// all work the team out from it again. A missing toggle or caption gives kTeamNone.
int ToggleTeamId(FeButton* psToggle)
{
    const char* pszCaption = psToggle != NULL ? FeButtonGetText(psToggle) : NULL;
    return pszCaption != NULL ? FeGetTeamIdByName(pszCaption) : kTeamNone;
}

// The logo shows the toggle's side, or nothing when its caption names none.
void ShowLogo(FeButton* psToggle)
{
    FeButton* psLogo = FeGetScreenButton(kSquadScreen, 0, kTeamLogo);
    if (psLogo == NULL || (psLogo->eType != FEBT_TEXTBUTTON && psLogo->eType != FEBT_IMAGEBUTTON))
        return;
    const int iTeam = ToggleTeamId(psToggle);
    const CRICKETTEAM* psTeam = iTeam != kTeamNone ? TeamGetById(iTeam) : NULL;
    if (psTeam == NULL) {
        // Zero alpha hides the logo while the button stays in place, so the other branch has to
        // set 255 again before a new badge can be seen.
        psLogo->sText.sBackColour.alpha = 0;
    } else {
        psLogo->sText.sBackColour.alpha = 255;
        FeButtonSetTexture(psLogo, psTeam->m_pszLogo);
    }
    FeButtonSetState(psLogo, FES_DIRTY, true);
}

bool IsKeeper(const CRICKETPLAYER* psPlayer)
{
    return PlayerFieldGet(psPlayer, playerfield::kFieldPos1) == kFieldWicketKeeper;
}

// The line colour a player keeps: NULL for a fit ordinary player.
const RwRGBA* RoleColour(const CRICKETPLAYER* psPlayer, const CRICKETTEAMLIST* psTeamList)
{
    const bool bInjured = psPlayer->m_uInjury != 0;
    // The captain is tested before the keeper, so a captain who also keeps wicket gets the
    // captain's colour.
    if (psPlayer->m_usId == psTeamList->m_usCaptainId)
        return bInjured ? &kCaptainInjured : &kCaptainFit;
    if (IsKeeper(psPlayer))
        return bInjured ? &kKeeperInjured : &kKeeperFit;
    return bInjured ? &kOtherInjured : NULL;
}

// Turns a cell that held the star number into a bar from 0 to kStarsMax. It has to run after the
// line is added, since the cell is looked up by line.
void SetStarsSlider(FeListControl* psList, int iColumn, int iLine, int iValue, RwRGBA sColour)
{
    const FeListCursor sCell = {iColumn, iLine};
    FeListControlSetCellSlider(psList, &sCell, 0, kStarsMax, iValue, kStarsTexture);
    FeButton* psSlider = FeListControlGetCell(psList, iColumn, iLine);
    if (psSlider == NULL || psSlider->eType != FEBT_SLIDER)
        return;
    FeSliderData& s = psSlider->sSlider;
    // Length and thickness change places, which turns the bar on its side. The shape is updated
    // only afterwards, so that it uses the swapped sizes; a second swap would undo the first.
    const float fLength = s.fLength;
    s.fLength = s.fThickness;
    s.fThickness = fLength;
    FeSliderUpdateShape(psSlider);
    if (s.psFill != NULL)
        s.psFill->sColour = sColour;
    FeButtonSetVisible(psSlider, 1);
}

// The hover handlers' line: the player under the cursor of the current screen's list, with
// the team list the toggle names. False when any is missing.
bool HoverLine(FeListControl** ppsList, const CRICKETPLAYER** ppsPlayer, const CRICKETTEAMLIST** ppsTeamList)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    FeListControl* psList = psScreen != NULL ? psScreen->pListControls : NULL;
    if (psList == NULL)
        return false;
    const CRICKETTEAMLIST* psTeamList = TeamListGetById(ToggleTeamId(TeamToggle()));
    if (psTeamList == NULL)
        return false;
    // The line value is the player id that SquadFillList gave the line. Zero or less means no
    // player, and only the low 16 bits are looked up. The outputs are written only once everything
    // has been found.
    const int iValue = FeListControlGetLineValue(psList, psList->sCursor.iColumn, psList->sCursor.iLine);
    const CRICKETPLAYER* psPlayer = iValue > 0 ? PlayerDbFindById(iValue & 0xFFFF) : NULL;
    if (psPlayer == NULL)
        return false;
    *ppsList = psList;
    *ppsPlayer = psPlayer;
    *ppsTeamList = psTeamList;
    return true;
}

}  // namespace

// The match class decides which batting and bowling stars the squad list shows.
int FeGetCompetitionMatchClass(void)
{
    switch (FeGetRoot()->msTournament.eType) {
    case TT_TEST_SERIES:
    case TT_TEST_CHAMPIONSHIP:
        return kMatchTypeTest;
    case TT_INTERNATIONAL_SEASON:
    case TT_INTERNATIONAL_KNOCKOUT:
    case TT_WORLD_CHAMPIONSHIP:
    case TT_WORLD_SERIES:
    case TT_SHARJAH:
        return kMatchTypeOdi;
    case TT_COUNTY_CHAMPIONSHIP:
    case TT_STATE_SHIELD:
        return kMatchTypeFirstClass;
    default: {
        const uint32_t eType = FeGetRoot()->msTournament.eType;
        // The tours are tested as one inclusive range, so this relies on their enum values lying
        // together. Types outside it and the cases above count as one-day.
        return eType >= TT_AUSTRALIA_LONG_TOUR && eType <= TT_NEW_ZEALAND_ZIMBABWE_TOUR ? kMatchTypeOdi
                                                                                         : kMatchTypeOneDay;
    }
    }
}

char FeGetInjuryGlyph(uint32_t uInjury)
{
    return uInjury != 0 ? 'D' : 'E';
}

// Rebuilds the list for the side the toggle names. When the screen, team list or control is
// missing it returns before clearing, so the old lines stay.
void SquadFillList(void)
{
    FeRoot* psRoot = FeGetRoot();
    FeScreen* psScreen = FeFindScreen(psRoot->mpScreenList, kSquadScreen);
    const CRICKETTEAMLIST* psTeamList = TeamListGetById(ToggleTeamId(TeamToggle()));
    FeListControl* psList = psScreen != NULL ? psScreen->pListControls : NULL;
    if (psScreen == NULL || psTeamList == NULL || psList == NULL)
        return;
    FeListControlClear(psList);
    const int iClass = FeGetCompetitionMatchClass();
    for (int p = 1; p <= kSquadSize; ++p) {
        const int iId = psTeamList->m_ausSquad[p - 1];
        // An id of 0 is an empty squad slot; it and an unknown id are skipped, and later players
        // keep their own place number p.
        const CRICKETPLAYER* psPlayer = iId != 0 ? PlayerDbFindById(iId) : NULL;
        if (psPlayer == NULL)
            continue;
        char szName[kPlayerNameSize + 1];
        // The precision stops the read after kPlayerNameSize characters, so a name that fills its
        // field without a terminator is still copied correctly.
        snprintf(szName, sizeof(szName), "%.*s", kPlayerNameSize, psPlayer->m_szName);
        const int iBatting = PlayerGetBattingStars(psPlayer, iClass);
        const int iBowling = PlayerGetBowlingStars(psPlayer, iClass);
        const bool bCaptain = psPlayer->m_usId == psTeamList->m_usCaptainId;
        const bool bKeeper = IsKeeper(psPlayer);
        char szMiddle[kSquadRowBytes];
        // This part is built apart because it alone is lowered: the nation and injury glyphs are
        // letters whose case matters, and 'D' must not become 'd'.
        snprintf(szMiddle, sizeof(szMiddle), "@AL%s  |%d|ar|%s|%s|%d|%d|", szName, p, bCaptain ? "c" : " ",
                 bKeeper ? "wk" : " ", iBatting, iBowling);
        char szRow[kSquadRowBytes];
        snprintf(szRow, sizeof(szRow), "@F2@-H%c|%s@-H%c|%d|%d| ", FeGetPlayerNationGlyph(psPlayer->m_uNation),
                 FeLowerText(szMiddle), FeGetInjuryGlyph(psPlayer->m_uInjury),
                 PlayerRatingToPercent((int)PlayerFieldGet(psPlayer, playerfield::kBattingSkill)),
                 PlayerGetRating(psPlayer));
        // An unchanged count means the line was not added. Going on would then put this player's
        // bars and colour on the previous line, or on line -1 in an empty list.
        const uint32_t uBefore = psList->uLineCount;
        FeListControlAddLine(psList, szRow, psRoot->mpBodyFont, psRoot->mpFlagFont, psRoot->mpBodyFont, iId);
        if (psList->uLineCount == uBefore)
            continue;
        // Lines count only the players added, so n can run behind p.
        const int n = (int)psList->uLineCount - 1;
        SetStarsSlider(psList, kBattingStarsCell, n, iBatting, RwRGBA{255, 174, 0, 255});
        SetStarsSlider(psList, kBowlingStarsCell, n, iBowling, RwRGBA{214, 82, 30, 255});
        const RwRGBA* psColour = RoleColour(psPlayer, psTeamList);
        if (psColour != NULL)
            FeListControlSetLineTextColour(psList, n, psColour, FeIsNotFlagFont);
        // A keeper's bowling bar is hidden unless he is also captain. This has to follow
        // SetStarsSlider, which makes the bar visible.
        if (!bCaptain && bKeeper) {
            FeButton* psBar = FeListControlGetCell(psList, kBowlingStarsCell, n);
            if (psBar != NULL)
                FeButtonSetVisible(psBar, 0);
        }
    }
}

// The choices come first, then the selection, then the logo and list, because those two read the
// caption. With a NULL target the toggle and logo are still set, but the list is not filled.
int OnSquadTransitionIn(void* pTarget)
{
    FeFrameShowRightFooter(0);
    FeButton* psToggle = TeamToggle();
    if (psToggle != NULL) {
        CRICKETTOURNAMENT* psTournament = &FeGetRoot()->msTournament;
        FeToggleButtonClearChoices(psToggle);
        FeToggleButtonSetChoices(psToggle, FeBuildTournamentTeamChoices(psTournament));
        // The first human side in team order is selected; with none, no selection is made here.
        for (int iTeam = 0; iTeam < kTeamCount; ++iTeam) {
            if (TournamentIsHuman(psTournament, iTeam)) {
                FeToggleButtonSelect(psToggle, FeLowerText(TeamGetById(iTeam)->m_pszShortName));
                break;
            }
        }
    }
    ShowLogo(psToggle);
    if (pTarget != NULL)
        SquadFillList();
    return FE_HANDLED;
}

int OnSquadTransitionOut(void* pTarget)
{
    (void)pTarget;
    FeFrameShowExtraButtons(0);
    FeFrameShowRightFooter(1);
    return FE_HANDLED;
}

// The toggle moves first, so that the logo and list are drawn from the new caption.
int OnSquadTeamL1(void* pTarget)
{
    (void)pTarget;
    FeButton* psToggle = TeamToggle();
    FeButtonOnL1(psToggle);
    ShowLogo(psToggle);
    SquadFillList();
    return FE_HANDLED;
}

int OnSquadTeamR1(void* pTarget)
{
    (void)pTarget;
    FeButton* psToggle = TeamToggle();
    FeButtonOnR1(psToggle);
    ShowLogo(psToggle);
    SquadFillList();
    return FE_HANDLED;
}

int IAmACaptainMouseOver(void* pTarget)
{
    OnMouseOverNoWindow(pTarget);
    FeListControl* psList;
    const CRICKETPLAYER* psPlayer;
    const CRICKETTEAMLIST* psTeamList;
    if (!HoverLine(&psList, &psPlayer, &psTeamList))
        return FE_HANDLED;
    // The generic handler has already run, so this puts the captain's own colour over its result.
    // Other players, keepers and injured ones included, keep what it gave.
    if (psPlayer->m_usId == psTeamList->m_usCaptainId)
        FeListControlSetLineTextColour(psList, psList->sCursor.iLine, RoleColour(psPlayer, psTeamList),
                                       FeIsNotFlagFont);
    return FE_HANDLED;
}

int IAmACaptainMouseOff(void* pTarget)
{
    // The generic handler goes first; the role colour is set after it, or it would be overwritten.
    OnMouseOffNoWindow(pTarget);
    FeListControl* psList;
    const CRICKETPLAYER* psPlayer;
    const CRICKETTEAMLIST* psTeamList;
    if (!HoverLine(&psList, &psPlayer, &psTeamList))
        return FE_HANDLED;
    // A fit ordinary player keeps the plain colour the generic handler gave: the cursor is
    // still on the line it leaves, and the highlight colour would stay on it.
    const RwRGBA* psColour = RoleColour(psPlayer, psTeamList);
    if (psColour != NULL)
        FeListControlSetLineTextColour(psList, psList->sCursor.iLine, psColour, FeIsNotFlagFont);
    return FE_HANDLED;
}
