// The statistics lists of the current competition: a team's squad with its batting or
// bowling figures (screen 85), a team's fourteen records, and the best partnership of each
// wicket, of the competition or of one team, five wickets a page.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include "platform/os/os.h"

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/stats/stats.h"
#include "lib/match/career/career.h"
#include "lib/match/database/database.h"
#include "lib/match/venue/venue.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

// Zero-based index of the top partnership row, not a count of full pages: at 2 the five rows show
// wickets 3 to 7. The competition and team partnership screens share it, so both transition-in
// handlers reset it to 0 before they fill.
int g_iPartnershipPage = 0;

namespace {

constexpr int kTeamStatisticsScreen = 85;
// Stands for "no team" when a toggle is missing or has no text.
constexpr int kListsNoTeam = 70;
// Highest value of g_iPartnershipPage. Five rows starting at index 5 reach index 9, the tenth and
// last wicket; a larger value would read past the ten records.
constexpr int kLastPage = 5;
// Size of the row buffers. They are written with snprintf, so a longer row is cut short and does
// not overrun.
constexpr int kListsRowBytes = 512;

// The player's competition statistics block (CareerGet's format) of a statistics match class.
int CompetitionFormatOfClass(int iMatchClass)
{
    // Classes 0 to 2 are matched explicitly and any other value falls through to Test.
    // TeamBlockOfClass uses the same numbering, so a new class has to be added to both.
    switch (iMatchClass) {
    case 0: return FORMAT_ONE_DAY;
    case 1: return FORMAT_ODI;
    case 2: return FORMAT_FIRST_CLASS;
    default: return FORMAT_TEST;
    }
}

// A team list's statistics block of a statistics match class.
int TeamBlockOfClass(int iMatchClass)
{
    switch (iMatchClass) {
    case 0: return kTeamStatsOneDay;
    case 1: return kTeamStatsOdi;
    case 2: return kTeamStatsFirstClass;
    default: return kTeamStatsTest;
    }
}

int StatsClass(void)
{
    // Read afresh on each fill, so a changed match type shows up at the next refill without being
    // passed along.
    return FeGetRoot()->miStatsMatchType;
}

FeButton* ListsWindowButton(FeWindow* psWindow, int iId)
{
    // A missing window or an empty button list gives NULL, which lets callers chain the lookups
    // and test just the final result.
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iId) : NULL;
}

FeButton* CurrentWindowButton(FeScreen* psScreen, int iId)
{
    return psScreen != NULL ? ListsWindowButton(psScreen->pCurrentWindow, iId) : NULL;
}

FeWindow* ListsWindowZero(FeScreen* psScreen)
{
    return psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
}

FeButton* Toggle(FeButton* psButton)
{
    // Filters by type as well as by NULL, so callers can use the toggle functions on the result. A
    // button that has the right id but is of another type counts as missing.
    return psButton != NULL && psButton->eType == FEBT_TOGGLEBUTTON ? psButton : NULL;
}

int ToggleTeam(const FeButton* psToggle)
{
    // The team is identified by the text the toggle shows, not by an index. The choices must
    // therefore be names that FeGetTeamIdByName can turn back into an id.
    const char* psz = psToggle != NULL ? FeButtonGetText(psToggle) : NULL;
    return psz != NULL ? FeGetTeamIdByName(psz) : kListsNoTeam;
}

char ListsGlyph(int iTeam)
{
    // Narrowed to one character because the callers print it with "%c".
    return (char)TeamGetById(iTeam)->m_uFlagGlyph;
}

// ---------------------------------------------------------------------------------------
// Screen 85

// Refills screen 85's list by toggle 1: batting when it is missing or reads "batting",
// bowling for "bowling"; with bAnyText false only those two texts refill.
void RefillSquad(FeScreen* psScreen, bool bMissingIsBatting)
{
    // The toggle is looked up again here and not taken from the caller, so the text is the one
    // left by any step just made. A toggle with any other text, or with none, leaves the list as
    // it was.
    FeButton* psKind = Toggle(CurrentWindowButton(psScreen, 1));
    const char* pszKind = psKind != NULL ? FeButtonGetText(psKind) : NULL;
    if ((psKind == NULL && bMissingIsBatting) || (pszKind != NULL && PlatStrCaseCmp(pszKind, "batting") == 0))
        StatBattingFillListControl(psScreen);
    else if (pszKind != NULL && PlatStrCaseCmp(pszKind, "bowling") == 0)
        StatBowlingFillListControl(psScreen);
}

void ShowBadge(FeButton* psBadge, const FeButton* psTeamToggle)
{
    // The badge keeps its present texture when either button is missing.
    if (psBadge != NULL && psTeamToggle != NULL)
        FeButtonSetTexture(psBadge, TeamGetById(ToggleTeam(psTeamToggle))->m_pszBadge);
}

int TeamStep(void* pTarget, bool bForward)
{
    // The toggle has to move first: the badge and the list below are both chosen from the text it
    // shows after the step.
    if (bForward)
        FeButtonOnR1(pTarget);
    else
        FeButtonOnL1(pTarget);
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    ShowBadge(CurrentWindowButton(psScreen, 101), Toggle((FeButton*)pTarget));
    RefillSquad(psScreen, true);
    return FE_HANDLED;
}

int KindStep(void* pTarget, bool bForward)
{
    if (bForward)
        FeButtonOnR1(pTarget);
    else
        FeButtonOnL1(pTarget);
    // Switching between batting and bowling does not change the team, so the badge is left alone.
    // With false passed, a missing kind toggle means no refill, whereas TeamStep falls back to
    // batting.
    RefillSquad(FeGetRoot()->mpCurrentScreen, false);
    return FE_HANDLED;
}

// The squad figures, batting or bowling.
int FillSquad(void* pScreen, bool bBowling)
{
    LogPrintf(bBowling ? "StatBowlingFillListControlp\n" : "StatBattingFillListControlp\n");
    FeScreen* psScreen = (FeScreen*)pScreen;
    FeButton* psToggle = Toggle(CurrentWindowButton(psScreen, 2));
    CRICKETTEAMLIST* psTeam = psToggle != NULL ? TeamListGetById(ToggleTeam(psToggle)) : NULL;
    FeListControl* psList = psScreen != NULL ? psScreen->pListControls : NULL;
    // Tested before the list is cleared, so a missing toggle, team or list leaves the rows already
    // on screen untouched.
    if (psToggle == NULL || psTeam == NULL || psList == NULL)
        return FE_HANDLED;
    FeListControlClear(psList);
    // Pixel-like column offsets, 13 for the 12 fields of a row. The two tables differ in just
    // three entries near the right-hand side, where the bowling figures need other widths. The
    // header text and the row formats below must keep the same fields in the same order as these
    // columns.
    static const int32_t s_aiBatting[13] = {0, 40, 227, 228, 274, 320, 368, 414, 476, 520, 558, 634, 680};
    static const int32_t s_aiBowling[13] = {0, 40, 227, 228, 274, 320, 368, 414, 476, 515, 573, 639, 680};
    FeListControlSetColumns(psList, bBowling ? s_aiBowling : s_aiBatting, 13);
    FeRoot* psRoot = FeGetRoot();
    FeListControlSetHeader(psList,
                           bBowling ? " | | |o|m|r|w|bb|5w|ave|sr|catches|" : " | | |m|inns|no|hs|runs|50|100|ave| |",
                           psRoot->mpBodyFont);
    // Fetched once before the loop, so the whole squad is read from the same format block.
    const int iFormat = CompetitionFormatOfClass(StatsClass());
    for (int iSlot = 0; iSlot < kSquadSize; ++iSlot) {
        // Id 0 marks an empty squad slot. Empty slots and ids unknown to the player database are
        // skipped, but the number printed is still iSlot + 1, so with slot 3 empty the rows read
        // 1, 2, 4.
        const uint16_t usId = psTeam->m_ausSquad[iSlot];
        const CRICKETPLAYER* p = usId != 0 ? PlayerDbFindById(usId) : NULL;
        if (p == NULL)
            continue;
        char szName[kPlayerNameSize];
        PlayerGetNameLower(p, szName);
        // Fixes the player and format for the calls below and casts to int, which the "%d"
        // conversions in the row formats require.
        auto Get = [&](careerfield::FIELD f) { return (int)CareerGet(p, iFormat, f); };
        char szRow[kListsRowBytes];
        if (!bBowling) {
            const int iInnings = Get(careerfield::kInnings), iNotOuts = Get(careerfield::kNotOuts);
            const int iRuns = Get(careerfield::kRuns);
            // Runs per completed innings: 400 runs in 10 innings with 2 not outs gives 400 / 8 =
            // 50.00. A player who has not batted, or was not out each time, has no dismissals to
            // divide by and shows 0.00.
            const double dAverage = iInnings == iNotOuts ? 0.0 : (double)iRuns / (double)(iInnings - iNotOuts);
            snprintf(szRow, sizeof(szRow), "@F2%c|@AL%s|%d|%d|%d|%d|%d|%d|%d|%d|%.2f| |",
                     FeGetPlayerNationGlyph(p->m_uNation), szName, iSlot + 1, Get(careerfield::kMatches), iInnings,
                     iNotOuts, Get(careerfield::kHighScore), iRuns, Get(careerfield::kFifties),
                     Get(careerfield::kHundreds), dAverage);
        } else {
            const int iOvers = Get(careerfield::kOvers), iConceded = Get(careerfield::kRunsConceded);
            const int iWickets = Get(careerfield::kWickets);
            // Both bowling ratios divide by wickets, so a bowler without any shows 0.00 and 0.0
            // and the helpers are not called.
            const double dAverage = iWickets == 0 ? 0.0 : (double)StatCalcAverage(iConceded, iWickets);
            const double dStrike = iWickets == 0 ? 0.0 : (double)StatCalcRunsPerOver(iOvers, iWickets);
            snprintf(szRow, sizeof(szRow), "@F2%c|@AL%s|%d|%d|%d|%d|%d|%d/%d|%d|%.2f|%.1f| |",
                     FeGetPlayerNationGlyph(p->m_uNation), szName, iSlot + 1, iOvers, Get(careerfield::kMaidens),
                     iConceded, iWickets, Get(careerfield::kBestWickets), Get(careerfield::kBestRuns),
                     Get(careerfield::kFiveWickets), dAverage, dStrike);
        }
        // The player id goes in with the row, unlike the record lines, which pass 0.
        FeListControlAddLine(psList, szRow, psRoot->mpBodyFont, psRoot->mpFlagFont, psRoot->mpBodyFont, usId);
    }
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// Team records

struct TEAMRECORDROW {
    // Shown on a line of its own, above the line with the figures.
    const char* pszCaption;
    bool bWithWickets;  // "runs/wickets code at ground"; else "value code at ground"
};
// The position in this table is the index into m_asSlot, so the order must match the order in
// which the team statistics store their records. Reordering one without the other would put
// captions on the wrong figures.
constexpr TEAMRECORDROW kasTeamRecords[kTeamStatsRecords] = {
    {"highest team score", true},
    {"highest team score batting 2nd", true},
    {"lowest team score", true},
    {"highest total against", true},
    {"lowest total against", true},
    {"highest individual score against", false},
    {"biggest victory in runs", false},
    {"biggest victory in wickets", false},
    {"heaviest defeat in runs", false},
    {"heaviest defeat in wickets", false},
    {"narrowest victory in runs", false},
    {"narrowest victory in wickets", false},
    {"narrowest defeat in runs", false},
    {"narrowest defeat in wickets", false},
};

void AddLowerLine(FeListControl* psList, const char* pszText)
{
    // Lower-cases the whole line, names and ground included, and uses the body font for all three
    // font arguments, as these lines carry no flag glyph.
    Rt2dFont* pFont = FeGetRoot()->mpBodyFont;
    FeListControlAddLine(psList, FeLowerText(pszText), pFont, pFont, pFont, 0);
}

// ---------------------------------------------------------------------------------------
// Partnerships

const char* const kapszOrdinals[kTournamentRecordEntries] = {"1st", "2nd", "3rd", "4th", "5th",
                                                            "6th", "7th", "8th", "9th", "10th"};

void ReplaceText(FeWindow* psWindow, int iId, const char* pszText)
{
    // Takes an id within the window, so the row code can address its buttons by offset from a
    // first id.
    StatsSetText(ListsWindowButton(psWindow, iId), pszText);
}

int ClampPage(void)
{
    // The page variable is visible outside this namespace, so it is brought back into 0 to 5 here,
    // before it is used as an array index, as well as being checked in Page.
    if (g_iPartnershipPage < 0)
        g_iPartnershipPage = 0;
    if (g_iPartnershipPage > kLastPage)
        g_iPartnershipPage = kLastPage;
    return g_iPartnershipPage;
}

void ShowRows(const S_PartnershipRecord* asRecords, FeWindow* psWindow)
{
    // Row r shows record iPage + r, labelled with wicket iPage + r + 1, in the eleven buttons from
    // id 10 + 11 * r. On page 5 the last row, r = 4, takes record 9, wicket 10 and ids 54 to 64.
    // The array passed in must therefore hold ten records.
    const int iPage = ClampPage();
    for (int r = 0; r < 5; ++r)
        PartnerShipTop10ToButtons(&asRecords[iPage + r], psWindow, iPage + r + 1, 10 + 11 * r);
}

// Down and Up of both partnership screens: a page further or back, within 0 to 5.
int Page(int iStep, void (*pfnFill)(FeScreen*))
{
    // Moves by a single wicket: from 0, Down gives wickets 2 to 6. A step beyond either end
    // returns before the page is stored, so nothing is refilled. The fill function is the one
    // difference between the two screens.
    const int iNext = g_iPartnershipPage + iStep;
    if (iNext < 0 || iNext > kLastPage)
        return FE_HANDLED;
    g_iPartnershipPage = iNext;
    pfnFill(FeGetRoot()->mpCurrentScreen);
    return FE_HANDLED;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Screen 85

int StatBattingFillListControl(void* pScreen)
{
    return FillSquad(pScreen, false);
}

int StatBowlingFillListControl(void* pScreen)
{
    return FillSquad(pScreen, true);
}

int OnGoToTeamStatistics(void*)
{
    // Looked up by id, since the screen being opened need not be the current one yet. The lookups
    // below use this pointer and not mpCurrentScreen.
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, kTeamStatisticsScreen);
    if (psScreen == NULL)
        return FE_HANDLED;
    // Focus starts on the team toggle, so a list still active from an earlier visit is switched
    // off first.
    if (psScreen->pListControls != NULL && psScreen->pListControls->iActive)
        FeListControlDeactivate(psScreen->pListControls);
    FeButton* psTeam = Toggle(CurrentWindowButton(psScreen, 2));
    if (psTeam != NULL) {
        // Old choices are cleared before the competition's teams are parsed in, otherwise the two
        // sets would mix.
        FeToggleButtonClearChoices(psTeam);
        CRICKETTOURNAMENT* psCompetition = &FeGetRoot()->msTournament;
        FeToggleButtonParseChoices(psTeam, FeBuildTournamentTeamChoices(psCompetition));
        // Selects the human team with the lowest id and stops there. With no human team the toggle
        // stays where parsing left it.
        for (int iTeam = 0; iTeam < kTeamCount; ++iTeam)
            if (TournamentIsHuman(psCompetition, iTeam)) {
                FeToggleButtonSelect(psTeam, FeLowerText(TeamGetById(iTeam)->m_pszShortName));
                break;
            }
    }
    // Has to follow the selection above, because the badge and the squad are both found from the
    // toggle's text.
    ShowBadge(CurrentWindowButton(psScreen, 101), psTeam);
    RefillSquad(psScreen, true);
    FeButton* psKind = Toggle(CurrentWindowButton(psScreen, 1));
    // Both toggles get mouse-off before the team toggle gets mouse-over, so a highlight left on
    // the batting/bowling toggle does not remain beside the new one.
    for (FeButton* ps : {psTeam, psKind})
        if (ps != NULL)
            FeButtonSendMsg(ps, MsgMouseOff);
    if (psTeam != NULL) {
        // The focus is recorded in two places, as a pointer on the screen and as an id on its
        // window, and both must name the same button.
        psScreen->pFocusedButton = psTeam;
        if (psScreen->pCurrentWindow != NULL)
            psScreen->pCurrentWindow->usFocusedId = (uint16_t)FeButtonGetId(psTeam);
        FeButtonSendMsg(psTeam, MsgMouseOver);
    }
    return FE_HANDLED;
}

int OnTeamStatisticsTeamL1(void* pTarget) { return TeamStep(pTarget, false); }
int OnTeamStatisticsTeamR1(void* pTarget) { return TeamStep(pTarget, true); }
int OnTeamStatisticsBowlingBattingL1(void* pTarget) { return KindStep(pTarget, false); }
int OnTeamStatisticsBowlingBattingR1(void* pTarget) { return KindStep(pTarget, true); }

int OnTeamStatisticsTeamUpDown(void* pTarget)
{
    // The toggle is taken out of its highlighted state before the list becomes active, handing
    // input from one to the other. OnTeamStatisticsDeactivateListControl makes the return trip.
    OnL1R1PrePostMouseOff(pTarget);
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psScreen != NULL && psScreen->pListControls != NULL)
        FeListControlActivate(psScreen->pListControls);
    return FE_HANDLED;
}

int OnTeamStatisticsDeactivateListControl(void*)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psScreen == NULL)
        return FE_HANDLED;
    FeListControlDeactivate(psScreen->pListControls);
    FeButton* psTeam = CurrentWindowButton(psScreen, 2);
    if (psTeam == NULL)
        return FE_HANDLED;
    psScreen->pFocusedButton = psTeam;
    // pCurrentWindow needs no NULL test here: psTeam was found through it, so it exists.
    psScreen->pCurrentWindow->usFocusedId = (uint16_t)FeButtonGetId(psTeam);
    FeButtonSendMsg(psTeam, MsgMouseOver);
    return FE_HANDLED;
}

int OnTeamStatisticsListControlUp(void* pTarget)
{
    FeListControl* psList = (FeListControl*)pTarget;
    if (psList == NULL) {
        LogPrintf("(OnTeamStatisticsListControlUpp) : Invalid List Control Pointer!!!\n");
        return FE_HANDLED;
    }
    if (psList->sCursor.iLine <= 0)
        return OnTeamStatisticsDeactivateListControl(pTarget);
    FeListControlLineUp(psList);
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// Team records

void FillOverallTeamStatisticsListControl(FeButton* psToggle, FeListControl* psList)
{
    if (psToggle == NULL || psList == NULL) {
        LogPrintf("(FillOverallTeamStatisticsListControl) : Invalid FeButton or FeListControl pointer!!!\n");
        return;
    }
    // The toggle's text gives the team, the team its list, and the list the block for the current
    // match class. A result of NULL ends the fill before the clear, so the previous lines stay.
    S_TeamStatistics* psStats = TeamListGetStatistics(TeamListGetById(ToggleTeam(psToggle)),
                                                      TeamBlockOfClass(StatsClass()));
    if (psStats == NULL) {
        LogPrintf("(FillOverallTeamStatisticsListControl) : Invalid CRICKETTEAMLIST pointer!!!\n");
        return;
    }
    FeListControlClear(psList);
    for (int i = 0; i < kTeamStatsRecords; ++i) {
        const S_TeamMatchRecord& r = psStats->m_asSlot[i];
        char szLine[kListsRowBytes];
        snprintf(szLine, sizeof(szLine), "@LN@AL%s| | ", kasTeamRecords[i].pszCaption);
        AddLowerLine(psList, szLine);
        // A team cannot play itself, so equal home and away ids mean the slot was not filled. A
        // slot of all zeros is caught this way too, although 0 may be a real team id.
        if (r.m_usHomeTeam == r.m_usAwayTeam) {
            AddLowerLine(psList, "@LN@ARno record| | ");
            continue;
        }
        const char* pszCode = TeamGetById(r.m_usAwayTeam)->m_pszCode;
        const char* const* ppszStadium = StadiumGetInfo(r.m_usStadium);
        // An unknown ground becomes an empty string, since NULL must not reach "%s".
        const char* pszGround = ppszStadium != NULL ? ppszStadium[STADIUM_NAME] : "";
        // The first record has the same layout as the other runs/wickets records, apart from one
        // more space before the separator.
        if (i == 0)
            snprintf(szLine, sizeof(szLine), "@LN@AR%d/%d %s at %s - cpu | | ", r.m_usValue, r.m_usValue2, pszCode,
                     pszGround);
        else if (kasTeamRecords[i].bWithWickets)
            snprintf(szLine, sizeof(szLine), "@LN@AR%d/%d %s at %s - cpu| | ", r.m_usValue, r.m_usValue2, pszCode,
                     pszGround);
        else
            snprintf(szLine, sizeof(szLine), "@LN@AR%d %s at %s - cpu| | ", r.m_usValue, pszCode, pszGround);
        AddLowerLine(psList, szLine);
    }
}

int OnTeamOverallStatsTransitionIn(void* pTarget)
{
    FeScreen* psScreen = (FeScreen*)pTarget;
    FeButton* psToggle = Toggle(ListsWindowButton(ListsWindowZero(psScreen), 30));
    if (psToggle == NULL)
        return FE_HANDLED;
    // The choices must be in place before the fill, which finds the team from the toggle's text.
    // No human team is selected here, unlike on screen 85.
    FeToggleButtonClearChoices(psToggle);
    FeToggleButtonParseChoices(psToggle, FeBuildTournamentTeamChoices(&FeGetRoot()->msTournament));
    FillOverallTeamStatisticsListControl(psToggle, psScreen->pListControls);
    return FE_HANDLED;
}

static int TeamOverallStep(void* pTarget, bool bForward)
{
    // Step first, then fill: the records are those of the team shown after the step.
    if (bForward)
        FeButtonOnR1(pTarget);
    else
        FeButtonOnL1(pTarget);
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psScreen != NULL)
        FillOverallTeamStatisticsListControl(Toggle((FeButton*)pTarget), psScreen->pListControls);
    return FE_HANDLED;
}

int OnTeamOverallStatsL1(void* pTarget) { return TeamOverallStep(pTarget, false); }
int OnTeamOverallStatsR1(void* pTarget) { return TeamOverallStep(pTarget, true); }

// The records list of the current screen, its cursor on its first line when a fill left it
// none (the list's own steps move only a cursor it has).
static FeListControl* RecordsListWithCursor(void)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    FeListControl* psList = psScreen != NULL ? psScreen->pListControls : NULL;
    if (psList != NULL && !FeListCursorIsValid(&psList->sCursor) && psList->uLineCount > 0)
        FeListControlSetCursor(psList, 0, 0);
    return psList;
}

int OnTeamOverallStatsUp(void*)
{
    FeListControlLineUp(RecordsListWithCursor());
    return FE_HANDLED;
}

int OnTeamOverallStatsDown(void*)
{
    FeListControlLineDown(RecordsListWithCursor());
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// Partnerships

void PartnerShipTop10ToButtons(const S_PartnershipRecord* psRecord, FeWindow* psWindow, int iWicket, int iFirstId)
{
    if (psRecord == NULL || psWindow == NULL) {
        LogPrintf("(PartnerShipTop10ToButtons) : Invalid Window Pointer or S_PartnershipRecord pointer!!!\n");
        return;
    }
    char sz[kListsRowBytes];
    // Wickets count from 1 and the table from 0, so wicket 3 reads kapszOrdinals[2], "3rd wicket".
    // A number outside 1 to 10 leaves out the ordinal and does not index past the table.
    snprintf(sz, sizeof(sz), "%s wicket", iWicket >= 1 && iWicket <= 10 ? kapszOrdinals[iWicket - 1] : "");
    ReplaceText(psWindow, iFirstId, sz);
    const CRICKETPLAYER* psFirst = psRecord->m_usBatsman1 != 0 ? PlayerDbFindById(psRecord->m_usBatsman1) : NULL;
    const CRICKETPLAYER* psSecond = psRecord->m_usBatsman2 != 0 ? PlayerDbFindById(psRecord->m_usBatsman2) : NULL;
    // Both batsmen must be known. Otherwise the other ten buttons of the row are blanked, since
    // the same buttons serve each page and team and would keep the previous partnership's text.
    // The wicket label, already set, stays.
    if (psFirst == NULL || psSecond == NULL) {
        for (int i = 1; i < 11; ++i)
            ReplaceText(psWindow, iFirstId + i, " ");
        return;
    }
    ReplaceText(psWindow, iFirstId + 1, " ");
    char szRuns[16];
    ReplaceText(psWindow, iFirstId + 2, FeIntToText(psRecord->m_usTotal, szRuns));
    // Two buffers are needed because both names are arguments of the same snprintf; with a shared
    // one the second name would overwrite the first.
    char szA[kPlayerNameSize], szB[kPlayerNameSize];
    snprintf(sz, sizeof(sz), "%s and %s", PlayerGetNameLower(psFirst, szA), PlayerGetNameLower(psSecond, szB));
    ReplaceText(psWindow, iFirstId + 3, sz);
    ReplaceText(psWindow, iFirstId + 4, " ");
    const int aiTeams[2] = {psRecord->m_usHomeTeam, psRecord->m_usAwayTeam};
    // Home team at offsets 5 and 6, away team at 8 and 9, each a flag glyph followed by the team
    // code. The step of 3 leaves offset 7 free for the "v" between them.
    for (int k = 0; k < 2; ++k) {
        snprintf(sz, sizeof(sz), "%c", ListsGlyph(aiTeams[k]));
        ReplaceText(psWindow, iFirstId + 5 + 3 * k, sz);
        ReplaceText(psWindow, iFirstId + 6 + 3 * k, FeLowerText(TeamGetById(aiTeams[k])->m_pszCode));
    }
    ReplaceText(psWindow, iFirstId + 7, "v");
    const char* const* ppszStadium = StadiumGetInfo(psRecord->m_usStadium);
    ReplaceText(psWindow, iFirstId + 10, FeLowerText(ppszStadium != NULL ? ppszStadium[STADIUM_NAME] : ""));
}

void FillPartnershipsTop10(FeScreen* psScreen)
{
    if (psScreen == NULL) {
        LogPrintf("(FillPartnershipsTop10) : Invalid Screen Pointer\n");
        return;
    }
    FeWindow* psWindow = ListsWindowZero(psScreen);
    if (psWindow == NULL) {
        LogPrintf("(FillPartnershipsTop10) : Invalid Window Pointer\n");
        return;
    }
    const S_PartnershipRecord* asRecords =
        TournamentGetPartnershipRecords(StatsRecordSetOfClass(StatsClass()));
    // Without a record set the buttons keep their present text.
    if (asRecords != NULL)
        ShowRows(asRecords, psWindow);
}

void FillPartnershipsTeamTop10(FeScreen* psScreen)
{
    // The logo follows the current screen's team toggle first.
    FeScreen* psCurrent = FeGetRoot()->mpCurrentScreen;
    // With no current screen the id is -1, and the logo is changed only if both button lookups
    // still succeed.
    const int iCurrent = psCurrent != NULL ? psCurrent->usId : -1;
    FeButton* psCurrentToggle = Toggle(FeGetScreenButton(iCurrent, 0, 2));
    FeButton* psLogo = FeGetScreenButton(iCurrent, 0, 101);
    if (psCurrentToggle != NULL && psLogo != NULL &&
        (psLogo->eType == FEBT_TEXTBUTTON || psLogo->eType == FEBT_IMAGEBUTTON)) {
        const int iTeam = ToggleTeam(psCurrentToggle);
        // When no single team is chosen the logo is made fully transparent and its texture is left
        // alone; choosing a team sets alpha back to 255 before the new texture goes on.
        if (iTeam == kListsNoTeam) {
            psLogo->sText.sBackColour.alpha = 0;
        } else {
            psLogo->sText.sBackColour.alpha = 255;
            FeButtonSetTexture(psLogo, TeamGetById(iTeam)->m_pszLogo);
        }
        // Needed after writing the colour directly, so that the button is marked as changed in
        // both cases.
        FeButtonSetState(psLogo, FES_DIRTY, true);
    }
    if (psScreen == NULL) {
        LogPrintf("(FillPartnershipsTeamTop10) : Invalid Screen Pointer\n");
        return;
    }
    // The rows come from the toggle of the screen passed in, which may differ from the current
    // screen used for the logo above.
    FeWindow* psWindow = ListsWindowZero(psScreen);
    FeButton* psToggle = Toggle(ListsWindowButton(psWindow, 2));
    if (psWindow == NULL || psToggle == NULL) {
        LogPrintf("(FillPartnershipsTeamTop10) : Invalid Window Pointer\n");
        return;
    }
    S_TeamStatistics* psStats =
        TeamListGetStatistics(TeamListGetById(ToggleTeam(psToggle)), TeamBlockOfClass(StatsClass()));
    // A team's own partnerships are shown when it has a statistics block; otherwise the
    // competition's records for the same match class take their place, which is what the "all"
    // choice relies on.
    const S_PartnershipRecord* asRecords =
        psStats != NULL ? psStats->m_asPartnership
                        : TournamentGetPartnershipRecords(StatsRecordSetOfClass(StatsClass()));
    if (asRecords != NULL)
        ShowRows(asRecords, psWindow);
}

int OnPartnershipTop10TransitionIn(void* pTarget)
{
    g_iPartnershipPage = 0;
    FillPartnershipsTop10((FeScreen*)pTarget);
    return FE_HANDLED;
}

int OnPartnershipTop10Down(void*) { return Page(1, FillPartnershipsTop10); }
int OnPartnershipTop10Up(void*) { return Page(-1, FillPartnershipsTop10); }

int OnPartnershipTeamTop10TransitionIn(void* pTarget)
{
    g_iPartnershipPage = 0;
    FeScreen* psScreen = (FeScreen*)pTarget;
    FeButton* psToggle = Toggle(ListsWindowButton(ListsWindowZero(psScreen), 2));
    if (psToggle != NULL) {
        FeToggleButtonClearChoices(psToggle);
        char szChoices[kTeamChoicesBytes];
        // Adds "all" after the team names. If there are no teams the text would be "|all", and the
        // leading separator is skipped so that no empty choice comes first.
        snprintf(szChoices, sizeof(szChoices), "%s|all", FeBuildTournamentTeamChoices(&FeGetRoot()->msTournament));
        FeToggleButtonParseChoices(psToggle, szChoices[0] == '|' ? szChoices + 1 : szChoices);
    }
    // Runs even without a toggle; the fill function checks and logs that case itself.
    FillPartnershipsTeamTop10(psScreen);
    return FE_HANDLED;
}

int OnPartnershipTeamTop10Down(void*) { return Page(1, FillPartnershipsTeamTop10); }
int OnPartnershipTeamTop10Up(void*) { return Page(-1, FillPartnershipsTeamTop10); }

static int PartnershipTeamStep(void* pTarget, bool bForward)
{
    // The page is not reset, so wickets 3 to 7 of one team are followed by wickets 3 to 7 of the
    // next, which makes them easy to compare.
    if (bForward)
        FeButtonOnR1(pTarget);
    else
        FeButtonOnL1(pTarget);
    FillPartnershipsTeamTop10(FeGetRoot()->mpCurrentScreen);
    return FE_HANDLED;
}

int OnPartnershipTeamTop10L1(void* pTarget) { return PartnershipTeamStep(pTarget, false); }
int OnPartnershipTeamTop10R1(void* pTarget) { return PartnershipTeamStep(pTarget, true); }
