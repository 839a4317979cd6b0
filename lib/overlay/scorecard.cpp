// The overlay's scorecard (the batting card, the batsmen's figures and the bowling card, one
// innings at a time) and the records the charts draw from: where each scoring shot went,
// and the runs of each over and of each batsman in each partnership.
//
// The cards are read from the match record, which a mid-match save may have brought back:
// every innings, player and over index is held to its table before it is used.
#include "lib/overlay/overlay.h"
#include "lib/overlay/overlay_local.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

// The flow is linked after this module, hence the weak reference.
__attribute__((weak)) E_GameState GameStateGet(void);

namespace {

// PageOfScreen turns these into pages: 6 is page 0 (batting), 36 is page 1 (statistics), and 37,
// like any other screen, is page 2 (bowling).
constexpr int kBattingScreen = 6;
constexpr int kStatisticsScreen = 36;
constexpr int kBowlingScreen = 37;
constexpr int kHeadingWindow = 401;
constexpr int kInningsWindow = 402;
constexpr int kUnderCardWindow = 200;
constexpr int kScorecardBadgeWindow = 802;
constexpr int kScorecardBadge = 26;
constexpr int kTabsWindow = 100;
constexpr int kScorecardFirstInningsButton = 404;   // 404 to 407: innings 1 to 4
// Shorter than kNameLength because a batting row also has to fit the dismissal and the bowler.
constexpr int kBattingNameLength = 10;
constexpr int kNameLength = 13;
constexpr int kScorecardBallsPerOver = 6;
constexpr int kScorecardAllOut = 10;
constexpr int kMostRunsInAShot = 15;       // the runs of a shot share a byte with its kind
constexpr size_t kScorecardTextBytes = 128;

// White is the ordinary row; orange marks the batsmen who are in and the current bowler.
constexpr RwRGBA kRowWhite = {255, 255, 255, 255};
constexpr RwRGBA kRowOrange = {255, 174, 0, 255};

const int32_t kaiStatisticsColumns[4] = {258, 344, 430, 516};
const int32_t kaiBattingColumns[4] = {173, 365, 516, 622};

// Takes a zero-based index, so kMatchInnings itself is already out of range. IgFillScoreCard
// counts from 1 and converts before asking.
bool InningsValid(int i)
{
    return i >= 0 && i < kMatchInnings;
}

bool IsIn(const CRICKETPLAYER* ps)
{
    const uint32_t u = ScorecardGetStatus(ps);
    return u == BATTER_STRIKER || u == BATTER_NONSTRIKER;
}

// Without the flow linked, play is taken to be going on, so the striker keeps his asterisk.
bool EndOfPeriod(void)
{
    if (GameStateGet == NULL)
        return false;
    const E_GameState e = GameStateGet();
    return e == GS_END_OF_INNINGS || e == GS_END_OF_GAME;
}

int Field(const CRICKETPLAYER* ps, PLAYERFIELD sField)
{
    return (int)PlayerFieldGet(ps, sField);
}

// The player's name, lower case, shortened to n; "" for nobody.
void ScorecardShortName(char* pszOut, size_t uSize, const CRICKETPLAYER* ps, int n)
{
    // Starts empty, so a missing or nameless player falls through to an empty string without a
    // lookup.
    char szName[kPlayerNameSize + 1] = "";
    if (ps != NULL && ps->m_szName[0] != '\0')
        PlayerGetNameLower(ps, szName);
    IgAbbreviateName(szName, n);
    snprintf(pszOut, uSize, "%s", szName);
}

// The fielder or bowler of a dismissal, shortened as the batting card's names are.
void ShortNameOfId(char* pszOut, size_t uSize, int iId)
{
    // Id 0 stands for nobody and is not looked up in the database.
    ScorecardShortName(pszOut, uSize, iId != 0 ? PlayerDbFindById(iId) : NULL, kBattingNameLength);
}

// The card's name column: shortened, with an asterisk after the striker during play.
void CardName(char* pszOut, size_t uSize, const CRICKETPLAYER* ps, int n)
{
    ScorecardShortName(pszOut, uSize, ps, n);
    // The asterisk goes on after the shortening, so it cannot be cut off, and only when there is
    // room for it and the terminator.
    if (ScorecardGetStatus(ps) == BATTER_STRIKER && !EndOfPeriod()) {
        const size_t uUsed = strlen(pszOut);
        if (uUsed + 1 < uSize) {
            pszOut[uUsed] = '*';
            pszOut[uUsed + 1] = '\0';
        }
    }
}

// Stops when the line was not added, as the colour below goes to the last line and would repaint
// an earlier row.
void AddRow(FeListControl* psList, const char* pszRow, const RwRGBA& rColour)
{
    if (FeListControlAddLine(psList, pszRow, FeGetRoot()->mpMenuFont, NULL, NULL, 0) != 0)
        return;
    FeListControlSetLineColour(psList, (int)psList->uLineCount - 1, &rColour);
}

// Fills column slots 3 to 6 from the four positions; the array reference makes the compiler reject
// a table of another length.
void SetColumns(FeListControl* psList, const int32_t (&aiX)[4])
{
    for (int k = 0; k < 4; ++k)
        psList->aiColumnX[3 + k] = aiX[k];
}

// What changes is the FES_HOVER state alone; a missing button is ignored.
void SetSelectable(FeButton* psButton, bool bOn)
{
    if (psButton != NULL)
        FeButtonSetState(psButton, FES_HOVER, bOn);
}

void SetLowerText(FeButton* psButton, const char* pszText)
{
    if (psButton != NULL)
        FeButtonSetText(psButton, FeLowerText(pszText));
}

// Lists the whole batting order, counting the batsmen who are in as it goes. Once both have been
// listed, those below have not batted and get a name without figures.
void FillStatistics(FeListControl* psList, CRICKETMATCH* m, int i)
{
    SetColumns(psList, kaiStatisticsColumns);
    FeListControlSetHeader(psList, " | |balls|fours|sixes|total| ", FeGetRoot()->mpMenuFont);
    int iInListed = 0;
    for (const CRICKETPLAYER& r : m->m_asBatting[i]) {
        char szName[kIgTextBytes], szRow[kFeListRowBytes];
        CardName(szName, sizeof(szName), &r, kNameLength);
        // The count is tested before this row is added to it, so the second batsman in still shows
        // figures. With numbers 3 and 5 in, rows 1 to 5 have figures and row 6 onwards only names.
        if (iInListed >= 2 || szName[0] == '\0')
            snprintf(szRow, sizeof(szRow), "@AL%s| | | | | | ", szName);
        else
            snprintf(szRow, sizeof(szRow), "@AL%s| |%d|%d|%d|%d| ", szName, Field(&r, matchfield::kBallsFaced),
                     Field(&r, matchfield::kFours), Field(&r, matchfield::kSixes), Field(&r, matchfield::kRuns));
        const bool bIn = IsIn(&r);
        AddRow(psList, szRow, bIn ? kRowOrange : kRowWhite);
        iInListed += bIn ? 1 : 0;
    }
}

// Finds a bowler's figures by player id. Id 0 marks an empty place and gives NULL, as does an id
// with no entry.
CRICKETPLAYER* BowlingEntry(CRICKETMATCH* m, int i, int iId)
{
    if (iId == 0)
        return NULL;
    for (CRICKETPLAYER& r : m->m_asBowling[i])
        if (r.m_usId == (uint16_t)iId)
            return &r;
    return NULL;
}

// Rows follow the order in m_asBowlersUsed, not the order of the figures table, and places without
// an entry are skipped.
void FillBowling(FeListControl* psList, CRICKETMATCH* m, int i)
{
    SetColumns(psList, kaiStatisticsColumns);
    FeListControlSetHeader(psList, " | |overs|maidens|runs|wickets| ", FeGetRoot()->mpMenuFont);
    const MATCHTEAM* pSide = MatchGetSide(m, MatchGetBowlingTeam(m, i));
    const CRICKETPLAYER* pBowling = MatchGetBowler1(m);
    for (int k = 0; k < kLineupSize; ++k) {
        // Dividing by 2 selects the side's first or second innings: indexes 0 and 1 use column 0,
        // indexes 2 and 3 use column 1.
        const CRICKETPLAYER* ps = BowlingEntry(m, i, (uint16_t)pSide->m_asBowlersUsed[k][i / 2]);
        if (ps == NULL)
            continue;
        const int iBalls = Field(ps, matchfield::kBallsBowled), iOvers = Field(ps, matchfield::kOvers);
        // The digit after the point counts balls, not tenths: 4 overs and 26 balls give 4 + 2 / 10
        // = 4.2. Before the first full over the balls stand alone, so 5 balls give 0.5.
        const double dOvers = iOvers != 0 ? iOvers + (iBalls % kScorecardBallsPerOver) / 10.0 : iBalls / 10.0;
        char szName[kIgTextBytes], szRow[kFeListRowBytes];
        ScorecardShortName(szName, sizeof(szName), ps, kNameLength);
        snprintf(szRow, sizeof(szRow), "@AL%s| |%1.1f|%d|%d|%d| ", szName, dOvers, Field(ps, matchfield::kMaidens),
                 Field(ps, matchfield::kRunsConceded), Field(ps, matchfield::kWickets));
        // Compares addresses, so the row turns orange only if it is the very entry MatchGetBowler1
        // returned.
        AddRow(psList, szRow, ps == pBowling ? kRowOrange : kRowWhite);
    }
    // The window is looked up on the bowling screen itself, whichever screen is current.
    FeWindow* psWindow = IgFindWindow(FeFindScreen(FeGetRoot()->mpScreenList, kBowlingScreen), kUnderCardWindow);
    SetSelectable(IgFindButton(psWindow, 0), false);
    FeButton* psWickets = IgFindButton(psWindow, 1);
    SetSelectable(psWickets, false);
    char szText[kScorecardTextBytes];
    IgWicketListText(szText, sizeof(szText), i);
    IgButtonSetText(psWickets, szText);
}

// Fills the batting rows and then the texts under the card. Unlike the statistics page, it leaves
// out entries without a name.
void FillBatting(FeListControl* psList, CRICKETMATCH* m, int i)
{
    SetColumns(psList, kaiBattingColumns);
    FeListControlSetHeader(psList, " | | | | | | ", FeGetRoot()->mpMenuFont);
    int iInListed = 0;
    for (const CRICKETPLAYER& r : m->m_asBatting[i]) {
        char szName[kIgTextBytes], szRow[kFeListRowBytes];
        CardName(szName, sizeof(szName), &r, kBattingNameLength);
        if (szName[0] == '\0')
            continue;
        const bool bIn = IsIn(&r);
        // Both batsmen at the wicket are already listed, so the rest get blank cells instead of a
        // dismissal or a score.
        if (iInListed >= 2) {
            snprintf(szRow, sizeof(szRow), "@AL%s|   |   |   |  |  |  ", szName);
        } else {
            char szOut[kScorecardTextBytes], szBowler[kScorecardTextBytes];
            IgScoreCardOutText(szOut, sizeof(szOut), &r);
            IgScoreCardBowlerText(szBowler, sizeof(szBowler), &r);
            snprintf(szRow, sizeof(szRow), "@AL%s|  |  |@AL%s|@AL%s|%d| ", szName, szOut, szBowler,
                     Field(&r, matchfield::kRuns));
        }
        AddRow(psList, szRow, bIn ? kRowOrange : kRowWhite);
        iInListed += bIn ? 1 : 0;
    }
    FeWindow* psWindow = IgFindWindow(FeFindScreen(FeGetRoot()->mpScreenList, kBattingScreen), kUnderCardWindow);
    char szText[kScorecardTextBytes];
    // ScoreCardBuildExtrasText is given no size, so the buffer must have the length it expects,
    // kScoreCardTextBytes.
    char szExtras[kScoreCardTextBytes];
    ScoreCardBuildExtrasText(szExtras, i);
    SetLowerText(IgFindButton(psWindow, 124), szExtras);
    IgFallOfWicketsText(szText, sizeof(szText), i);
    IgButtonSetText(IgFindButton(psWindow, 126), szText);
    IgInningsSummaryText(szText, sizeof(szText), i);
    IgButtonSetText(IgFindButton(psWindow, 128), szText);
    IgExtrasTotalText(szText, sizeof(szText), i);
    IgButtonSetText(IgFindButton(psWindow, 2), szText);
    IgButtonSetInt(IgFindButton(psWindow, 3), MatchGetInningsRuns(m, i));
    for (int iId : {124, 126, 128, 2, 3, 123, 125, 127})
        SetSelectable(IgFindButton(psWindow, iId), true);
}

// The page a scorecard screen shows.
int PageOfScreen(const FeScreen* psScreen)
{
    // A missing screen is treated as the bowling screen, which gives page 2.
    const int iId = psScreen != NULL ? psScreen->usId : kBowlingScreen;
    return iId == kBattingScreen ? 0 : iId == kStatisticsScreen ? 1 : 2;
}

void SetTeamHeading(FeScreen* psScreen, uint32_t iTeamId, const char* pszInnings)
{
    char szName[kIgTextBytes * 2], szText[kScorecardTextBytes];
    IgTeamShortNameLower(szName, sizeof(szName), (int)iTeamId);
    // No separator is added here: pszInnings brings its own comma, or is empty in a limited overs
    // match.
    IgFormatInto(szText, sizeof(szText), "OnIgeScoreCard", "%s%s", szName, pszInnings);
    IgButtonSetText(IgFindScreenButton(psScreen, kHeadingWindow, 2), szText);
    FeButton* psBadge = IgFindScreenButton(psScreen, kScorecardBadgeWindow, kScorecardBadge);
    if (psBadge != NULL)
        FeButtonSetTexture(psBadge, IgTeamBadgeTexture((int)iTeamId));
}

// The overs an innings has lasted: the balls of the over in progress after a point.
void OversWords(char* pszOut, size_t uSize, int i)
{
    const CRICKETMATCH* m = MatchGetRecord();
    // A negative count from the record is shown as 0 overs.
    const int iOvers = m->m_asOvers[i] < 0 ? 0 : m->m_asOvers[i];
    // The remainder makes a full over read as no balls: 6 balls give 0, so the text never ends in
    // ".6".
    const int iBalls = m->m_sOverBalls > 0 ? m->m_sOverBalls % kScorecardBallsPerOver : 0;
    // The ball count belongs to the over in progress, so only the current innings may use it. 12
    // overs and 4 balls read "12.4 overs" there, while another innings shows whole overs.
    if (i == MatchCurrentInnings(m) && iBalls > 0)
        IgFormatInto(pszOut, uSize, "IgOversText", "%d.%d overs", iOvers, iBalls);
    else
        IgFormatInto(pszOut, uSize, "IgOversText", "%d over%s", iOvers, IgPluralS(iOvers));
}

// Turns a bad index into innings 0, so the text builders that use it can read the match tables
// without a further check.
int HeldInnings(int i)
{
    return InningsValid(i) ? i : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Text builders

void IgScoreCardOutText(char* pszOut, size_t uSize, const CRICKETPLAYER* pPlayer)
{
    if (pszOut == NULL || uSize == 0)
        return;
    pszOut[0] = '\0';
    char szName[kIgTextBytes];
    // The same id is the catcher of a catch and the man named in a stumping.
    const int iCatcher = pPlayer != NULL ? pPlayer->m_sDismissedById : 0;
    switch (ScorecardGetStatus(pPlayer)) {
    case OUT_CAUGHT:
        // Catcher and bowler are the same man, so no name goes here; IgScoreCardBowlerText then
        // gives his name without the "b.".
        if (iCatcher == pPlayer->m_sBowlerCreditedId) {
            IgFormatInto(pszOut, uSize, "IgScoreCardOutText", "c.& b.");
        } else {
            ShortNameOfId(szName, sizeof(szName), iCatcher);
            IgFormatInto(pszOut, uSize, "IgScoreCardOutText", "%s. %s", "c", szName);
        }
        break;
    case OUT_RUNOUT: IgFormatInto(pszOut, uSize, "IgScoreCardOutText", "runout"); break;
    case OUT_LBW: IgFormatInto(pszOut, uSize, "IgScoreCardOutText", "lbw"); break;
    case OUT_STUMPED:
        ShortNameOfId(szName, sizeof(szName), iCatcher);
        IgFormatInto(pszOut, uSize, "IgScoreCardOutText", "st. %s", szName);
        break;
    // Every other status, including a batsman still in, gets spaces, so the cell is not empty and
    // the fallback below is not triggered.
    default: IgFormatInto(pszOut, uSize, "IgScoreCardOutText", "   "); break;
    }
    if (pszOut[0] == '\0') {
        LogPrintf("deres somthin scwewy goin on round hewe\n");
        IgFormatInto(pszOut, uSize, "IgScoreCardOutText", "  ");
    }
}

// The order of the tests matters. Caught and bowled and run out are taken out before the general
// "b." case, and the ranges rely on the status values running from the batsmen still in up to
// OUT_STUMPED. A status above that leaves the text empty.
void IgScoreCardBowlerText(char* pszOut, size_t uSize, const CRICKETPLAYER* pPlayer)
{
    if (pszOut == NULL || uSize == 0)
        return;
    pszOut[0] = '\0';
    char szBowler[kIgTextBytes];
    ShortNameOfId(szBowler, sizeof(szBowler), pPlayer != NULL ? pPlayer->m_sBowlerCreditedId : 0);
    const uint32_t uKind = ScorecardGetStatus(pPlayer);
    if (uKind <= BATTER_NONSTRIKER)
        IgFormatInto(pszOut, uSize, "IgScoreCardBowlerText", "not out");
    else if (uKind == OUT_CAUGHT && pPlayer->m_sDismissedById == pPlayer->m_sBowlerCreditedId)
        IgFormatInto(pszOut, uSize, "IgScoreCardBowlerText", "%s", szBowler);
    else if (uKind == OUT_RUNOUT)
        IgFormatInto(pszOut, uSize, "IgScoreCardBowlerText", "  ");
    else if (uKind <= OUT_STUMPED)
        IgFormatInto(pszOut, uSize, "IgScoreCardBowlerText", "b. %s", szBowler);
}

// Wickets at 12, 40 and 41 read "12,40,41". With no wickets, or a bad innings, the text is a
// single space.
void IgFallOfWicketsText(char* pszOut, size_t uSize, int iInnings)
{
    if (pszOut == NULL || uSize == 0)
        return;
    const CRICKETMATCH* m = MatchGetRecord();
    int iCount = InningsValid(iInnings) ? MatchGetInningsWickets(m, iInnings) : 0;
    // The count comes from the record and may exceed the table, so it is capped before it bounds
    // the loop.
    iCount = iCount > kMatchWicketsPerInnings ? kMatchWicketsPerInnings : iCount;
    if (iCount == 0) {
        IgFormatInto(pszOut, uSize, "IgFallOfWicketsText", " ");
        return;
    }
    pszOut[0] = '\0';
    for (int k = 0; k < iCount; ++k) {
        const size_t uUsed = strlen(pszOut);
        // Each score is written over the old terminator and given only the room that remains.
        IgFormatInto(pszOut + uUsed, uSize - uUsed, "IgFallOfWicketsText", k == 0 ? "%d" : ",%d",
                     m->m_asFallOfWicket[iInnings][k]);
    }
}

// Runs through the whole table instead of trusting the wicket count, skipping entries of 0. A bad
// innings gives an empty text, not the figures of innings 0.
void IgWicketListText(char* pszOut, size_t uSize, int iInnings)
{
    if (pszOut == NULL || uSize == 0)
        return;
    pszOut[0] = '\0';
    if (!InningsValid(iInnings))
        return;
    const CRICKETMATCH* m = MatchGetRecord();
    for (int k = 0; k < kMatchWicketsPerInnings; ++k) {
        const int iScore = m->m_asFallOfWicket[iInnings][k];
        if (iScore == 0)
            continue;
        const size_t uUsed = strlen(pszOut);
        // The comma depends on whether text has been written, not on k, since the first entries
        // may have been skipped.
        IgFormatInto(pszOut + uUsed, uSize - uUsed, "IgWicketListText", uUsed == 0 ? "%d - %d" : ",%d - %d", k,
                     iScore);
    }
}

// Adds the four kinds of extra: 4 leg byes, 2 byes, 5 wides and 1 no ball give "12". A bad index
// reads innings 0.
void IgExtrasTotalText(char* pszOut, size_t uSize, int iInnings)
{
    const CRICKETMATCH* m = MatchGetRecord();
    const int i = HeldInnings(iInnings);
    IgFormatInto(pszOut, uSize, "IgExtrasTotalText", "%d",
                 m->m_asLegByes[i] + m->m_asByes[i] + m->m_asWides[i] + m->m_asNoBalls[i]);
}

void IgOversText(char* pszOut, size_t uSize, int iInnings)
{
    OversWords(pszOut, uSize, HeldInnings(iInnings));
}

void IgInningsSummaryText(char* pszOut, size_t uSize, int iInnings)
{
    const int i = HeldInnings(iInnings);
    char szOvers[kIgTextBytes];
    OversWords(szOvers, sizeof(szOvers), i);
    const bool bAllOut = MatchGetInningsWickets(MatchGetRecord(), i) == kScorecardAllOut;
    IgFormatInto(pszOut, uSize, "IgInningsSummaryText", "%s%s", bAllOut ? "all out after " : "after ", szOvers);
}

// Runs, wickets and overs in one line, such as "187/6 off 43.2 overs".
void IgScoreLineText(char* pszOut, size_t uSize, int iInnings)
{
    const CRICKETMATCH* m = MatchGetRecord();
    const int i = HeldInnings(iInnings);
    char szOvers[kIgTextBytes];
    OversWords(szOvers, sizeof(szOvers), i);
    IgFormatInto(pszOut, uSize, "IgScoreLineText", "%d/%d off %s", MatchGetInningsRuns(m, i),
                 MatchGetInningsWickets(m, i), szOvers);
}

// ---------------------------------------------------------------------------------------
// The card

void IgFillScoreCard(FeListControl* psList, int iPage, int iInnings)
{
    // The list is cleared before the innings is checked, so a bad number leaves an empty card and
    // not the previous innings' rows. iInnings counts from 1, and pages other than 1 and 2 show
    // the batting card.
    if (psList == NULL)
        return;
    FeListControlClear(psList);
    const int i = iInnings - 1;
    if (!InningsValid(i))
        return;
    CRICKETMATCH* m = MatchGetRecord();
    if (iPage == 1)
        FillStatistics(psList, m, i);
    else if (iPage == 2)
        FillBowling(psList, m, i);
    else
        FillBatting(psList, m, i);
}

// Sets the headings and the first innings' card, then focuses the button of the innings that
// matters now and sends it a press.
int OnIgeScoreCardTransitionIn(void* pTarget)
{
    FeScreen* psScreen = (FeScreen*)pTarget;
    if (psScreen == NULL)
        return FE_HANDLED;
    CRICKETMATCH* m = MatchGetRecord();
    char szText[kScorecardTextBytes], szName[kIgTextBytes * 2];
    szText[0] = '\0';
    IgCompetitionName(szText, sizeof(szText));
    IgButtonSetText(IgFindScreenButton(psScreen, kHeadingWindow, 1), szText);
    IgTeamShortNameLower(szName, sizeof(szName), (int)m->m_iBattingTeam);
    IgFormatInto(szText, sizeof(szText), "OnIgeScoreCardTransitionIn", "%s, 1st innings", szName);
    IgButtonSetText(IgFindScreenButton(psScreen, kHeadingWindow, 2), szText);
    IgTimeOfDayText(szName, sizeof(szName));
    // A limited overs match shows only the time of day. Otherwise the day is added, counted from 0
    // in the record, so 0 reads "day 1".
    if (IgIsLimitedOversMatch())
        IgFormatInto(szText, sizeof(szText), "OnIgeScoreCardTransitionIn", "%s", szName);
    else
        IgFormatInto(szText, sizeof(szText), "OnIgeScoreCardTransitionIn", "%s day %d", szName, m->m_cDay + 1);
    IgButtonSetText(IgFindScreenButton(psScreen, kHeadingWindow, 3), szText);
    FeButton* psBadge = IgFindScreenButton(psScreen, kScorecardBadgeWindow, kScorecardBadge);
    if (psBadge != NULL)
        FeButtonSetTexture(psBadge, IgTeamBadgeTexture((int)m->m_iBattingTeam));

    FeWindow* psInnings = IgFindWindow(psScreen, kInningsWindow);
    // Buttons 406 and 407, for innings 3 and 4, are enabled only when the match has four innings.
    const bool bFourInnings = m->m_ucInningsCount == kMatchInnings;
    IgButtonSetEnabled(IgFindButton(psInnings, kScorecardFirstInningsButton + 2), bFourInnings);
    IgButtonSetEnabled(IgFindButton(psInnings, kScorecardFirstInningsButton + 3), bFourInnings);

    IgFillScoreCard(psScreen->pListControls, PageOfScreen(psScreen), 1);
    if (psInnings == NULL)
        return FE_HANDLED;
    psScreen->pCurrentWindow = psInnings;
    const bool bEndOfInnings = GameStateGet != NULL && GameStateGet() == GS_END_OF_INNINGS;
    // The current innings counts from 0: during innings index 1 the sum is 403 + 1 + 1 = 405, the
    // second button. At the end of an innings it is 404, the innings before that index.
    const int iFocus = kScorecardFirstInningsButton - 1 + MatchCurrentInnings(m) + (bEndOfInnings ? 0 : 1);
    FeButton* psFocus = IgFindButton(psInnings, iFocus);
    if (psFocus == NULL)
        return FE_HANDLED;
    // The screen's pointer and the window's id both record the focus, so they are changed together
    // before the press is sent.
    psScreen->pFocusedButton = psFocus;
    psInnings->usFocusedId = (uint16_t)iFocus;
    FeButtonSendMsg(psFocus, MsgXPress);
    return FE_HANDLED;
}

// Shows the innings whose button is under the pointer: refills the list on the current page,
// rewrites the heading and badge, then passes on to the ordinary hover handling. Ids outside 404
// to 407 are refused.
int OnIgeScoreCardInningsOver(void* pTarget)
{
    FeButton* psButton = (FeButton*)pTarget;
    const int iId = FeButtonGetId(psButton);
    if (iId < kScorecardFirstInningsButton || iId > kScorecardFirstInningsButton + 3)
        return FE_NOT_HANDLED;
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    const int iPage = PageOfScreen(psScreen);
    const int iInnings = iId - kScorecardFirstInningsButton + 1;
    IgFillScoreCard(psScreen != NULL ? psScreen->pListControls : NULL, iPage, iInnings);

    const CRICKETMATCH* m = MatchGetRecord();
    // The side that began the match batting has the odd innings, unless a follow-on swaps innings
    // 3 and 4. After a follow-on, innings 3 therefore belongs to the side that bowled first.
    uint32_t iTeam = iInnings % 2 == 1 ? m->m_iStartBattingTeam : m->m_iStartBowlingTeam;
    if (iInnings > 2 && m->m_ucFollowOn)
        iTeam = iTeam == m->m_iStartBattingTeam ? m->m_iStartBowlingTeam : m->m_iStartBattingTeam;
    // The bowling page is headed by the fielding side, so the choice is turned round once more:
    // innings 3 after a follow-on gives the side that batted first.
    if (iPage == 2)
        iTeam = iTeam == m->m_iStartBattingTeam ? m->m_iStartBowlingTeam : m->m_iStartBattingTeam;
    const char* pszInnings = "";
    if (!IgIsLimitedOversMatch())
        pszInnings = iInnings <= 2 ? ", 1st innings" : ", 2nd innings";
    SetTeamHeading(psScreen, iTeam, pszInnings);
    return OnMouseOver(pTarget);
}

int OnIgeScoreCardInningsX(void* pTarget)
{
    return OnIgeScoreCardInningsOver(pTarget);
}

// Moves buttons 6 and 4 of the batting screen's tabs to suit the tab under the pointer, 7 or 5.
// Other ids, or a missing button, skip the move but still get the ordinary hover handling.
int OnIgeScoreCardMouseOver(void* pTarget)
{
    FeButton* psButton = (FeButton*)pTarget;
    const int iId = FeButtonGetId(psButton);
    FeWindow* psTabs = IgFindWindow(FeFindScreen(FeGetRoot()->mpScreenList, kBattingScreen), kTabsWindow);
    FeButton* psRight = IgFindButton(psTabs, 6);
    FeButton* psLeft = IgFindButton(psTabs, 4);
    if (psRight != NULL && psLeft != NULL && (iId == 7 || iId == 5)) {
        FeButtonSetPosition(psRight, iId == 7 ? 608 : 568, iId == 7 ? 24 : 4);
        FeButtonSetPosition(psLeft, iId == 7 ? 347 : 378, iId == 7 ? 24 : 4);
        // Both buttons are marked dirty after their positions change.
        FeButtonSetState(psRight, FES_DIRTY, true);
        FeButtonSetState(psLeft, FES_DIRTY, true);
    }
    return OnMouseOver(pTarget);
}

// ---------------------------------------------------------------------------------------
// The chart records

int IgIsSecondInningsPair(void)
{
    // Innings 0 and 1 give 0, innings 2 and 3 give 1; the result is used as an index into the
    // chart tables.
    return MatchGetRecord()->m_cInnings > 1 ? 1 : 0;
}

// Matches by id within the batting side. Slot 0 is also the answer for nobody and for a player who
// is not found, so the result can be used as an index without a check.
int IgBatsmanSlot(const CRICKETPLAYER* pPlayer)
{
    if (pPlayer == NULL || pPlayer->m_usId == 0)
        return 0;
    const MATCHTEAM* pSide = IgGetBattingTeam();
    for (int k = 0; k < kLineupSize; ++k)
        if (pSide->m_asPlaying[k].m_usId == pPlayer->m_usId)
            return k;
    return 0;
}

// Runs that came without a touch of the bat count as 0 here.
int IgGetLastShotRuns(void)
{
    const CRICKETMATCH* m = MatchGetRecord();
    return m->m_ucBatTouched ? m->m_usBallRuns : 0;
}

// A full wheel drops further shots and keeps those it has. Only x and z are stored; the height is
// ignored.
void IgWagonWheelAddShot(MATCHWAGONWHEEL* psShots, const RwV3d* pvPosition, int iBoundary, int iRuns)
{
    if (psShots == NULL || pvPosition == NULL || psShots->m_uCount >= (uint32_t)kMatchWagonShotsUsed)
        return;
    // A point past a byte's reach (never inside the rope) is held at its edge rather than
    // wrapped to the other side of the ground.
    auto Byte = [](float f) {
        // The sign follows iZDir, so shots played towards either end share one orientation. The
        // fraction is dropped before the limit applies: 140.6 with a negative iZDir becomes -140
        // and is held at -127.
        const int i = (int)f * (theGame()->iZDir < 0 ? -1 : 1);
        return (int8_t)(i > 127 ? 127 : i < -127 ? -127 : i);
    };
    const uint32_t k = psShots->m_uCount++;
    psShots->m_acShot[k][0] = Byte(pvPosition->x);
    psShots->m_acShot[k][1] = Byte(pvPosition->z);
    const int iKind = iBoundary == 4 ? 1 : iBoundary == 6 ? 2 : 0;
    const int iShotRuns = iRuns < 0 ? 0 : iRuns > kMostRunsInAShot ? kMostRunsInAShot : iRuns;
    // The kind takes the low four bits and the runs the high four: a four worth 4 runs is 0x41, a
    // six worth 6 is 0x62. This is why the runs are limited to 15.
    psShots->m_aucFlags[k] = (uint8_t)(iKind | (iShotRuns << 4));
}

// Does nothing in limited overs matches, where IgRecordShot adds the runs to the over; counting in
// both places would double them.
void IgAddOverRuns(int iRuns)
{
    CRICKETMATCH* m = MatchGetRecord();
    if (IgIsLimitedOversMatch())
        return;
    const int iOver = m->m_asOvers[MatchCurrentInnings(m)];
    // Overs beyond the chart's table are not recorded.
    if (iOver < 0 || iOver >= kMatchGraphOvers)
        return;
    int16_t& rOver = m->m_asOverRuns[MatchGetGraphSide(m) & 1][IgIsSecondInningsPair()][iOver];
    rOver = (int16_t)(rOver + iRuns);
}

// Enters the ball's runs in the batsman's partnership share, in the over's total for limited overs
// matches, and on the wagon wheel.
void IgRecordShot(const RwV3d* pvPoint)
{
    CRICKETMATCH* m = MatchGetRecord();
    const int iSide = MatchGetGraphSide(m) & 1, iPair = IgIsSecondInningsPair();
    const int iSlot = IgBatsmanSlot(MatchGetBatsman1(m));
    const int iRuns = m->m_usBallRuns;

    // The first index combines side and innings pair: side 1 in the first pair gives 2 * 1 + 0 =
    // 2. The wickets down tell which partnership the runs belong to.
    uint8_t& rShare = m->m_aucBatsmanShare[2 * iSide + iPair][iSlot][MatchGetWicketsDown(m)];
    // The share is one byte, so it stops at 255: 250 and 6 more stay at 255 instead of wrapping to
    // 0.
    rShare = (uint8_t)(rShare + iRuns > 255 ? 255 : rShare + iRuns);

    if (IgIsLimitedOversMatch()) {
        const int iOver = m->m_asOvers[MatchCurrentInnings(m)];
        if (iOver >= 0 && iOver < kMatchGraphOvers) {
            int16_t& rOver = m->m_asOverRuns[iSide][iPair][iOver];
            // A negative entry is a marker and not a total, so the first runs replace it: -1 and 4
            // runs give 4, where adding would give 3.
            rOver = (int16_t)(rOver < 0 ? iRuns : rOver + iRuns);
        }
    }
    // The wheel takes only balls that met the bat and scored, so a dot ball uses up none of its
    // limited places.
    if (m->m_ucBatTouched && iRuns > 0)
        IgWagonWheelAddShot(&m->m_asWagonWheel[iSide][iPair][iSlot], pvPoint, m->m_ucBoundary, iRuns);
}
