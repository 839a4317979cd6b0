// The main menu's and the competition menus' screen jumps, and the play-now entry that
// loads the sample save and opens the controller-select screen.
#include "platform/os/os.h"

#include <cstdio>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/system/log/log.h"
#include "lib/system/storage/storage.h"
#include "lib/tournament/tournament.h"

namespace {

constexpr int kScreenMainMenu = 0;
constexpr int kScreenGameModes = 11;
constexpr int kScreenAustralianStateMain = 13;
constexpr int kScreenEnglishCountyMain = 14;
constexpr int kScreenEnglishChampionshipSettings = 27;
constexpr int kScreenEnglish1DaySettings = 28;
constexpr int kScreenEnglishKnockoutSettings = 29;
constexpr int kScreenKnockoutFixtures = 48;
constexpr int kScreenCountySeasonStandings = 49;
constexpr int kScreenAustralianStateShieldSettings = 64;
constexpr int kScreenAustralianState1DaySettings = 65;
constexpr int kNavigateScreenUserSelect = 75;
constexpr int kScreenPlayNow = 86;
constexpr int kScreenProfileMenu = 193;
constexpr int kScreenCountySeasonKnockout = 194;

// The standings screen's window 2: the title toggle (the page), the group toggle, the points
// caption, the arrows beside each toggle and the county season's own two controls.
constexpr int kStandingsWindow = 2;
constexpr int kStandingsTitle = 30;
constexpr int kStandingsGroup = 31;
constexpr int kStandingsCaption = 9;
constexpr int kStandingsCountyFirst = 50;
constexpr int kStandingsCountySecond = 51;

int GoTo(int iScreen)
{
    SetCurrentScreen(iScreen);
    return FE_HANDLED;
}

bool CountySeason(void)
{
    return FeGetRoot()->msTournament.eType == TT_ENGLISH_COUNTY_SEASON;
}

}  // namespace

int OnGoToGameModes(void*)
{
    return GoTo(kScreenGameModes);
}

// Also bound as the quit handler of each county and state competition.
int OnPressStartX(void*)
{
    return GoTo(kScreenMainMenu);
}

int OnGoToEnglishCountyMain(void*)
{
    return GoTo(kScreenEnglishCountyMain);
}

int OnGoToAustralianStateMain(void*)
{
    return GoTo(kScreenAustralianStateMain);
}

int OnGoToEnglishChampionshipSettings(void*)
{
    return GoTo(kScreenEnglishChampionshipSettings);
}

int OnGoToEnglish1DaySettings(void*)
{
    return GoTo(kScreenEnglish1DaySettings);
}

int OnGoToEnglishKnockoutSettings(void*)
{
    return GoTo(kScreenEnglishKnockoutSettings);
}

int OnGoToAustralianStateShieldSettings(void*)
{
    return GoTo(kScreenAustralianStateShieldSettings);
}

int OnGoToAustralianState1DaySettings(void*)
{
    return GoTo(kScreenAustralianState1DaySettings);
}

// Back from the name entry: to the user choice while the game is still starting, else to
// the profile menu.
int OnProfileNameEntryTriangle(void*)
{
    return GoTo(FeGetRoot()->miFirstBoot ? kNavigateScreenUserSelect : kScreenProfileMenu);
}

// Only the county season has a second standings page.
int OnStandingsSquarePress(void*)
{
    if (CountySeason())
        SetCurrentScreen(kScreenCountySeasonStandings);
    return FE_HANDLED;
}

namespace {

int ChoiceCount(const FeButton* psToggle)
{
    int iCount = 0;
    for (const FeToggleChoice* ps = psToggle->sToggle.psChoices; ps != NULL; ps = ps->psNext)
        ++iCount;
    return iCount;
}

// The toggle's choices from the text; the two controls beside it (id + iArrows and
// id + 2 * iArrows) show only when there is more than one choice.
void FillToggle(FeWindow* psWindow, FeButton* psToggle, int iId, int iArrows, const char* pszChoices)
{
    FeToggleButtonClearChoices(psToggle);
    FeToggleButtonSetChoices(psToggle, pszChoices != NULL ? pszChoices : "");
    const int bShow = ChoiceCount(psToggle) > 1;
    FeButtonSetVisible(ListFindButton(psWindow->pButtons, iId + iArrows), bShow);
    FeButtonSetVisible(ListFindButton(psWindow->pButtons, iId + 2 * iArrows), bShow);
}

void NavigateSetNeighbours(FeButton* psToggle, int iUpDown, int iLeftRight)
{
    FeToggleButtonData& s = psToggle->sToggle;
    s.usUp = s.usDown = (uint16_t)iUpDown;
    s.usLeft = s.usRight = (uint16_t)iLeftRight;
}

void TakeFocus(FeScreen* psScreen, FeWindow* psWindow, FeButton* psButton, int iId)
{
    if (psScreen->pFocusedButton != NULL)
        FeButtonSendMsg(psScreen->pFocusedButton, MsgMouseOff);
    psScreen->pFocusedButton = psButton;
    psWindow->usFocusedId = (uint16_t)iId;
    FeButtonSendMsg(psButton, MsgMouseOver);
}

}  // namespace

// The standings: the page toggle from the competition's title, the group toggle from its
// groups, the pad's way between them by how many of each there are, and the table.
int OnStandingsTransitionIn(void* pTarget)
{
    FeScreen* psScreen = (FeScreen*)pTarget;
    FeFrameShowRightFooter(0);
    FeWindow* psWindow =
        psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, kStandingsWindow) : NULL;
    if (psWindow == NULL || psWindow->pButtons == NULL)
        return FE_HANDLED;
    FeButton* psTitle = ListFindButton(psWindow->pButtons, kStandingsTitle);
    FeButton* psGroup = ListFindButton(psWindow->pButtons, kStandingsGroup);
    FeButton* psCaption = ListFindButton(psWindow->pButtons, kStandingsCaption);
    if (psTitle == NULL || psGroup == NULL || psCaption == NULL || psTitle->eType != FEBT_TOGGLEBUTTON ||
        psGroup->eType != FEBT_TOGGLEBUTTON)
        return FE_HANDLED;
    CRICKETTOURNAMENT* psTournament = &FeGetRoot()->msTournament;
    int iPages = 0, iGroups = 0;
    FillToggle(psWindow, psTitle, kStandingsTitle, -1, FeGetStandingsTitle(psTournament, &iPages));
    FillToggle(psWindow, psGroup, kStandingsGroup, 1, FeGetStandingsGroupCaptions(psTournament, &iGroups));

    if (iGroups == 0) {
        NavigateSetNeighbours(psTitle, kStandingsTitle, kStandingsTitle);
        TakeFocus(psScreen, psWindow, psTitle, kStandingsTitle);
    } else if (iPages == 1) {
        NavigateSetNeighbours(psTitle, kStandingsTitle, kStandingsTitle);
        NavigateSetNeighbours(psGroup, kStandingsGroup, kStandingsGroup);
        TakeFocus(psScreen, psWindow, psGroup, kStandingsGroup);
    } else if (iPages >= 2) {
        NavigateSetNeighbours(psTitle, kStandingsGroup, kStandingsTitle);
        NavigateSetNeighbours(psGroup, kStandingsTitle, kStandingsGroup);
        TakeFocus(psScreen, psWindow, psTitle, kStandingsTitle);
    }
    FillListControlWithStandings(psTournament, psScreen->pListControls, psTitle, psGroup, psCaption);
    const int bCounty = CountySeason();
    FeButtonSetVisible(ListFindButton(psWindow->pButtons, kStandingsCountyFirst), bCounty);
    FeButtonSetVisible(ListFindButton(psWindow->pButtons, kStandingsCountySecond), bCounty);
    return FE_HANDLED;
}

int OnEcKnockoutFixturesTriangle(void*)
{
    return GoTo(CountySeason() ? kScreenCountySeasonKnockout : kScreenKnockoutFixtures);
}

// The sample save is checked before any of it is read: a damaged or foreign file must not
// overwrite the match record, the competition and the database and then be refused.
int OnGoToPlayNow(void*)
{
    char szPath[kFePathBytes];
    if (snprintf(szPath, sizeof(szPath), "%s%s", FeGetDataRoot(), kFeDemoSaveName) >= (int)sizeof(szPath))
        return FE_HANDLED;
    char szDigest[kFeMd5HexBytes];
    FeFileMd5Hex(szPath, szDigest);
    const char* pszExpected = FeDemoSaveDigest();
    if (szDigest[0] == '\0' || pszExpected == NULL || PlatStrCaseCmp(szDigest, pszExpected) != 0) {
        LogPrintf("Error : (OnGoToPlayNow) : %s is not the sample save\n", szPath);
        return FE_HANDLED;
    }
    if (UserReadSaveFromPack(szPath) <= 0) {
        LogPrintf("Error : (OnGoToPlayNow) : %s could not be loaded\n", szPath);
        return FE_HANDLED;
    }
    InitTournamentQueues(&FeGetRoot()->msTournament, 1);
    MatchSetupSyncFromMatch();
    SetCurrentScreen(kScreenPlayNow);
    return FE_HANDLED;
}
