// Control texts, set-up choices, team captions and role captions.
#include <cstdio>
#include <cstring>
#include "platform/os/os.h"

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/match/database/database.h"
#include "lib/match/venue/venue.h"
#include "lib/system/log/log.h"
#include "lib/system/memory/memory.h"
#include "lib/tournament/tournament.h"

namespace {

// Copies at most uSize - 1 characters of pszText onto the end of the text in pszOut.
void Append(char* pszOut, size_t uSize, const char* pszText)
{
    const size_t uUsed = strnlen(pszOut, uSize);
    // Stops when nothing but the terminating zero would fit. Otherwise the text is cut to the room
    // left: with 1000 of 1024 bytes used, 23 characters go in.
    if (uUsed + 1 >= uSize || pszText == NULL)
        return;
    snprintf(pszOut + uUsed, uSize - uUsed, "%s", pszText);
}

// The season toggle of each set-up screen and the caption of the real season.
struct SEASONTOGGLE {
    // The competition type, which is the key of the search in FeGetTournamentMode.
    int iType;
    // The screen and button ids by which the toggle is looked up, in window 0.
    int iScreen;
    int iButton;
    // Compared without regard to case with the caption on show; a match means the real season.
    const char* pszDefault;
};
// One row a type, as the search stops at the first match. A type without a row here comes out as
// TM_CUSTOM.
constexpr SEASONTOGGLE kSeasonToggles[] = {
    {TT_INTERNATIONAL_SEASON, 120, 11, "actual"},  {TT_WORLD_CHAMPIONSHIP, 91, 3, "2003"},
    {TT_ENGLISH_COUNTY_SEASON, 26, 9, "2003"},     {TT_COUNTY_CHAMPIONSHIP, 27, 15, "2003"},
    {TT_NATIONAL_LEAGUE, 28, 7, "2003"},           {TT_COUNTY_KNOCKOUT, 29, 7, "2003"},
    {TT_AUSTRALIAN_STATE_SEASON, 66, 9, "2003/04"}, {TT_STATE_SHIELD, 64, 2, "2003/04"},
    {TT_STATE_ONE_DAY_CUP, 65, 2, "2003/04"},
};

// The captions of the team choosers that are not a team's full name.
struct TEAMCAPTION {
    // Matched as a whole and in any case, so each spelling in use needs its own row.
    const char* pszCaption;
    int iTeam;
};
// Several captions may lead to one team: "n. s. wales" and "new south wales" both give 22. Ids
// such as 49 or 59, which ChooserShowsFullName leaves out, are reached by these captions.
constexpr TEAMCAPTION kTeamCaptions[] = {
    {"n. s. wales", 22},
    {"new south wales", 22},
    {"n. districts", 25},
    {"northern districts", 25},
    {"w. australia", 40},
    {"western australia", 40},
    {"acb chairmans xi", 49},
    {"board president's xi", 50},
    {"duke's xi", 51},
    {"vice chancellor's xi", 54},
    {"at australia", 59},
    {"all time australia", 59},
    {"at england", 60},
    {"all time england", 60},
    {"at new zealand", 61},
    {"all time new zealand", 61},
    {"at south africa", 62},
    {"all time south africa", 62},
    {"at squad", 63},
    {"all time squad", 63},
};

// The teams whose full names the choosers show: 0 to 48, 52, 53, 58 and 64.
bool ChooserShowsFullName(int iTeam)
{
    return (iTeam >= 0 && iTeam <= 48) || iTeam == 52 || iTeam == 53 || iTeam == 58 || iTeam == 64;
}

// A competition's teams: the ids of its team list (kTeamNone for a place not filled).
struct TEAMLIST {
    // Points into the competition record, not at a copy, so it is good for as long as that record
    // is.
    const uint32_t* puTeams;
    // The entries behind puTeams; puLast is not counted.
    int iCount;
    const uint32_t* puLast = NULL;  // one more team, apart from the others
};

// The competition type decides which part of the record is read, so eType has to match what the
// record holds.
TEAMLIST CompetitionTeams(const CRICKETTOURNAMENT* p)
{
    switch (p->eType) {
    case TT_INTERNATIONAL_KNOCKOUT:
        return {p->IntlKnockout.Teams, kIntlKnockoutTeams};
    case TT_WORLD_CHAMPIONSHIP:
        // The groups are read as one flat run of ids, one group after another, so the count is
        // groups times teams.
        return {&p->WorldCup.Teams[0][0], kWorldCupGroups * kWorldCupGroupTeams};
    case TT_TEST_SERIES:
        // Its two sides do not lie side by side: TeamA, then its human flag, then TeamB.
        return {&p->TestSeries.TeamA, 1, &p->TestSeries.TeamB};
    case TT_WORLD_SERIES: {
        // Filled from the front: the first slot, then as many more as hold a team.
        int n = 1;
        // Counts the filled places after the first: two teams followed by empty slots give 2. The
        // first slot is counted without a look at it.
        for (int i = 1; i < kWorldSeriesTeams; ++i)
            n += p->WorldSeries.Teams[i] != (uint32_t)kTeamNone ? 1 : 0;
        return {p->WorldSeries.Teams, n};
    }
    case TT_ENGLISH_COUNTY_SEASON:
        // A whole season takes its teams from its league part: the championship here, the shield
        // for the Australian season.
        return {&p->EnglishSeason.Championship.sPart.Teams[0][0], kCountyDivisions * kCountyDivisionTeams};
    case TT_COUNTY_CHAMPIONSHIP:
        return {&p->CountyChampionship.Teams[0][0], kCountyDivisions * kCountyDivisionTeams};
    case TT_NATIONAL_LEAGUE:
        return {&p->NationalLeague.Teams[0][0], kCountyDivisions * kCountyDivisionTeams};
    case TT_COUNTY_KNOCKOUT:
        return {p->CountyKnockout.Teams, kCountyKnockoutTeams};
    case TT_AUSTRALIAN_STATE_SEASON:
        return {p->AustralianSeason.Shield.sPart.Teams, kStateTeams};
    case TT_STATE_SHIELD:
        return {p->StateShield.Teams, kStateTeams};
    case TT_STATE_ONE_DAY_CUP:
        return {p->StateOneDayCup.Teams, kStateTeams};
    case TT_AUSTRALIA_LONG_TOUR:
        return {p->AustraliaLongTour.Teams, 9};
    case TT_AUSTRALIA_SHORT_TOUR:
        return {p->AustraliaShortTour.Teams, 10};
    case TT_FULL_ASHES_AUSTRALIA_TOUR:
        return {p->FullAshesAustraliaTour.Teams, 10};
    case TT_CARIBBEAN_TOUR:
        return {p->CaribbeanTour.Teams, 5};
    case TT_NEW_ZEALAND_ZIMBABWE_TOUR:
        return {p->NzlAndZimTour.Teams, 5};
    case TT_ENGLAND_LONG_TOUR:
        return {p->EnglandLongTour.Teams, 16};
    case TT_FULL_ASHES_ENGLAND_TOUR:
        return {p->FullAshesEnglandTour.Teams, 16};
    case TT_ENGLAND_SHORT_TOUR:
        return {p->EnglandShortTour.Teams, 12};
    case TT_ODI_TOUR:
        return {p->OdiTour.Teams, 10};
    case TT_SOUTH_AFRICA_TOUR:
        return {p->SouthAfricaTour.Teams, 6};
    case TT_SUB_CONTINENT_TOUR:
        return {p->SubContinentTour.Teams, 8};
    default:
        // A count of 0 with no last team means the caller's loop never runs, so the NULL list is
        // not read and the choices stay empty.
        return {NULL, 0};
    }
}

char g_szTeamChoices[kTeamChoicesBytes];

}  // namespace

char* FeStringReplace(char* pszOld, const char* pszNew)
{
    // The old text goes before the new one is copied, so pszNew must not point into pszOld.
    if (pszOld != NULL)
        RwFree(pszOld);
    return pszNew != NULL ? FeStrDup(pszNew) : NULL;
}

int FeGetTournamentMode(int iType)
{
    for (const SEASONTOGGLE& s : kSeasonToggles) {
        if (s.iType != iType)
            continue;
        const char* pszShown = FeButtonGetText(FeGetScreenButton(s.iScreen, 0, s.iButton));
        // For TT_STATE_SHIELD a toggle showing "2003/04" gives TM_DEFAULT and another caption
        // TM_CUSTOM. A missing text counts as custom too.
        return pszShown != NULL && PlatStrCaseCmp(pszShown, s.pszDefault) == 0 ? TM_DEFAULT : TM_CUSTOM;
    }
    return TM_CUSTOM;
}

char* FeBuildStadiumChoices(int iFirst, int iEnd, char* pszOut)
{
    if (pszOut == NULL)
        return NULL;
    pszOut[0] = '\0';
    // Both bounds are left out: 3 and 6 look at grounds 4 and 5.
    for (int iVenue = iFirst + 1; iVenue < iEnd; ++iVenue) {
        const char* const* ppszInfo = StadiumGetInfo(iVenue);
        // Grounds passed over leave no gap in the list, so a choice's position is not its venue
        // id.
        if (ppszInfo == NULL || !UnlockIsStadiumOffered(iVenue))
            continue;
        char szName[128];
        snprintf(szName, sizeof(szName), "%s|", ppszInfo[STADIUM_DISPLAY_NAME]);
        Append(pszOut, kStadiumChoicesBytes, UtilStrLower(szName));
    }
    return pszOut;
}

const char* FeBuildTournamentTeamChoices(const CRICKETTOURNAMENT* psRecord)
{
    g_szTeamChoices[0] = '\0';
    if (psRecord == NULL)
        return g_szTeamChoices;
    const TEAMLIST sTeams = CompetitionTeams(psRecord);
    // Runs one step further when there is a separate last team: a Test series has a count of 1, so
    // step 0 reads TeamA and step 1 TeamB through puLast.
    for (int i = 0; i < sTeams.iCount + (sTeams.puLast != NULL ? 1 : 0); ++i) {
        const uint32_t uTeam = i < sTeams.iCount ? sTeams.puTeams[i] : *sTeams.puLast;
        // The bar goes in front of each name but the first, so the list does not end in an empty
        // choice.
        if (i > 0)
            Append(g_szTeamChoices, sizeof(g_szTeamChoices), "|");
        Append(g_szTeamChoices, sizeof(g_szTeamChoices), TeamGetById((int)uTeam)->m_pszShortName);
    }
    // Sorting reorders the names in the buffer, so a choice's position says nothing about the
    // team's place in the record.
    UtilSortTokenList(g_szTeamChoices, "|", 50);
    UtilStrLower(g_szTeamChoices);
    return g_szTeamChoices;
}

int FeGetTeamIdByName(const char* pszCaption)
{
    if (pszCaption == NULL)
        return kTeamNone;
    // Full names are tried first, but just for the teams the choosers show that way. The special
    // captions and the team table's own searches follow, and the first hit wins.
    for (int iTeam = 0; iTeam < kTeamCount; ++iTeam)
        if (ChooserShowsFullName(iTeam) && PlatStrCaseCmp(TeamGetById(iTeam)->m_pszName, pszCaption) == 0)
            return iTeam;
    for (const TEAMCAPTION& s : kTeamCaptions)
        if (PlatStrCaseCmp(s.pszCaption, pszCaption) == 0)
            return s.iTeam;
    // Short names come before the unrestricted full names, so a caption that fits one team's short
    // name and another's full name gives the first.
    const int iShort = TeamFind(TeamCompareShortName, pszCaption);
    if (iShort != kTeamNone)
        return iShort;
    // The last resort also covers full names that the first loop passed over, such as that of team
    // 55.
    return TeamFind(TeamCompareName, pszCaption);
}

const char* FeGetFieldingPositionName(int iPosition, int bShortForm)
{
    static const char* const s_aszNames[7][2] = {
        {"wicket keeper", "wk"}, {"slips", "sl"},     {"covers", "cv"},     {"outfielder", "of"},
        {"gully", "gy"},         {"close in", "ci"},  {"square leg", "sl"},
    };
    if (iPosition < 1 || iPosition > 7)
        return bShortForm ? "g" : "general";
    // Positions count from 1 and the table from 0, hence the minus one; the range test above keeps
    // the index within 0 to 6.
    return s_aszNames[iPosition - 1][bShortForm ? 1 : 0];
}

const char* FeGetBattingPositionName(int iPosition, int bShortForm)
{
    static const char* const s_aszNames[4][2] = {
        {"opening batsman", "ob"}, {"middle order batsman", "mb"}, {"lower order batsman", "lb"}, {"tailender", "te"}};
    // A position outside 0 to 2, negative ones included, lands on the last row, so 7 and -1 both
    // read "tailender".
    const int i = iPosition >= 0 && iPosition <= 2 ? iPosition : 3;
    return s_aszNames[i][bShortForm ? 1 : 0];
}

const char* FeGetBowlingStyleName(int iStyle)
{
    static const char* const s_aszNames[10] = {
        "leg spin",        "off spin",         "slow left arm",   "slow left chinaman",    "left arm medium",
        "left arm medium fast", "left arm fast", "right arm medium", "right arm medium fast", "right arm fast"};
    return iStyle >= 0 && iStyle < 10 ? s_aszNames[iStyle] : "n/a";
}

const char* FeGetMentalityName(int iMentality)
{
    static const char* const s_aszNames[3] = {"aggressive", "moderate", "defensive"};
    return iMentality >= 0 && iMentality < 3 ? s_aszNames[iMentality] : "n/a";
}

char FeGetPlayerNationGlyph(uint32_t uNation)
{
    // Goes from the nation word to a team id and from there to the glyph in the team table, of
    // which the cast keeps one byte.
    return (char)TeamGetById(TeamGetNationFromBit(uNation))->m_uFlagGlyph;
}

// ---------------------------------------------------------------------------------------
// The squad screen's focus handlers
// ---------------------------------------------------------------------------------------

int OnSquadListTriangle(void* pTarget)
{
    FeListControl* psList = (FeListControl*)pTarget;
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    // Leaving early still answers FE_HANDLED, the same as when the focus has moved.
    if (psList == NULL || psScreen == NULL || psScreen->pWindows == NULL)
        return FE_HANDLED;
    FeWindow* psWindow = FeFindWindow(psScreen->pWindows, 0);
    FeButton* psButton = psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, 1) : NULL;
    if (psButton == NULL)
        return FE_HANDLED;
    // Hands the focus from the list to button 1 of window 0. The screen's pointer and the window's
    // id must name the same button, so both are set before it gets its mouse-over message and the
    // list is switched off.
    psScreen->pFocusedButton = psButton;
    psWindow->usFocusedId = 1;
    FeButtonSendMsg(psButton, MsgMouseOver);
    FeListControlDeactivate(psList);
    return FE_HANDLED;
}

// The way back from OnSquadListTriangle: the toggle gets its mouse-off message and the screen's
// list takes over. Without a list the toggle has still had that message.
int OnSquadToggleDown(void* pTarget)
{
    FeButton* psToggle = (FeButton*)pTarget;
    FeButtonSendMsg(psToggle, MsgMouseOff);
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    FeListControl* psList = psScreen != NULL ? psScreen->pListControls : NULL;
    if (psList == NULL)
        return FE_HANDLED;
    FeListControlActivate(psList);
    // The old row must lose its highlight before the cursor moves, as the cursor is what tells
    // which row that is.
    FeListControlUnhighlightLine(psList, &psList->sCursor);
    FeListControlSetCursor(psList, 0, (int)psList->uFirstLine);
    FeListControlHighlightLine(psList, &psList->sCursor);
    return FE_HANDLED;
}
