// The batting, bowling and fielding top-10 screens: the ten best holders of one record of
// the current competition, chosen with the shoulder buttons, and the leader panel; and the
// pointer handlers of the shoulder-button arrows that the statistics, scorecard and option
// screens share.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include "platform/os/os.h"

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/stats/stats.h"
#include "lib/match/database/database.h"
#include "lib/match/venue/venue.h"
#include "lib/system/log/log.h"
#include "lib/system/memory/memory.h"
#include "lib/tournament/tournament.h"

namespace {

// How a category's figure is printed.
enum E_Figure : int {
    FIGURE_VALUE = 0,    // the count, "%d"
    FIGURE_RATE = 1,     // the rate, "%0.2f"
    FIGURE_BOWLING = 2,  // wickets and runs, "%d/%d"
};

// The value both selects the table rows that belong to a screen and indexes the log names in
// FillTop10, so the numbering from 0 to 2 must match that array.
enum E_Filler : int { FILL_BATTING = 0, FILL_BOWLING = 1, FILL_FIELDING = 2 };

struct CATEGORY {
    // One of E_Filler. A caption is matched only against rows of the screen's own filler.
    int iFiller;
    const char* pszCaption;  // the category toggle's choice text (any case)
    int iFigure;
    // Appended to the leader's figure alone; the list rows print the bare figure.
    const char* pszSuffix;   // after the leader figure; "" for none
    bool bMatch;             // a single match's record (venue and both logos) or a career one (badge)
};

// One row a queue, in queue order.
constexpr CATEGORY kasCategories[kTournamentRecordTables] = {
    {FILL_BATTING, "most runs", FIGURE_VALUE, " runs", false},
    {FILL_BATTING, "highest average", FIGURE_RATE, "", false},
    {FILL_BATTING, "highest individual score", FIGURE_VALUE, "", true},
    {FILL_BATTING, "most hundreds", FIGURE_VALUE, "", false},
    {FILL_BATTING, "quickest hundred", FIGURE_VALUE, " balls", true},
    {FILL_BATTING, "quickest fifty", FIGURE_VALUE, " balls", true},
    {FILL_BATTING, "most runs off one over", FIGURE_VALUE, "", true},
    {FILL_BATTING, "most sixes in an innings", FIGURE_VALUE, "", true},
    {FILL_BATTING, "most fours in an innings", FIGURE_VALUE, "", true},
    {FILL_BOWLING, "most wickets", FIGURE_VALUE, " wickets", false},
    {FILL_BOWLING, "best economy rate", FIGURE_RATE, "", false},
    {FILL_BOWLING, "best average", FIGURE_RATE, "", false},
    {FILL_BOWLING, "best bowling figures", FIGURE_BOWLING, "", true},
    {FILL_BOWLING, "most five wicket hauls", FIGURE_VALUE, "", false},
    {FILL_BOWLING, "best strike rates", FIGURE_RATE, "", false},
    {FILL_FIELDING, "most stumpings", FIGURE_VALUE, " stumpings", false},
    {FILL_FIELDING, "most stumpings in a match", FIGURE_VALUE, " stumpings", true},
    {FILL_FIELDING, "most catches", FIGURE_VALUE, " catches", false},
    {FILL_FIELDING, "most catches in a match", FIGURE_VALUE, " catches", true},
};

// The controls of a top-10 screen's window 0; any but the list and the toggle may be missing.
struct TOP10CONTROLS {
    // The field order matters: the three public fillers build this struct from a positional brace
    // list, and since the buttons share one pointer type, a swapped pair would still compile and
    // drive the wrong control.
    FeListControl* psList;
    FeButton* psToggle;  // 57
    FeButton* psBlank;   // 52
    FeButton* psFigure;  // 53
    FeButton* psLogo;    // 200
    FeButton* psOpponentLogo;  // 201
    FeButton* psVenue;   // 55
    FeButton* psBadge;   // 205
    FeButton* psPanel;   // 54
};

// Accepts NULL so that FillTop10 can pass controls the screen does not have.
void Show(FeButton* psButton, bool bVisible)
{
    if (psButton != NULL)
        FeButtonSetVisible(psButton, bVisible ? 1 : 0);
}

void SetTexture(FeButton* psButton, const char* pszTexture)
{
    if (psButton != NULL)
        FeButtonSetTexture(psButton, pszTexture);
}

char Top10Glyph(int iTeam)
{
    return (char)TeamGetById(iTeam)->m_uFlagGlyph;
}

// The figure of a record as its category prints it (row and leader alike; the batting
// rates print with "%0.2f", the bowling rates with "%.2f": the same text).
void Figure(char* pszOut, size_t uSize, const CATEGORY& rCategory, const S_CricketUserRecord& r)
{
    // Rates read the float field and the other two kinds read the integer ones. A bowling record
    // with values 5 and 23 prints "5/23"; a rate of 4.5 prints "4.50".
    switch (rCategory.iFigure) {
    case FIGURE_RATE: snprintf(pszOut, uSize, "%0.2f", (double)r.m_fValue); break;
    case FIGURE_BOWLING: snprintf(pszOut, uSize, "%d/%d", r.m_usValue, r.m_usValue2); break;
    default: snprintf(pszOut, uSize, "%d", r.m_usValue); break;
    }
}

// Hides the panel, matches the toggle's text to a table row, rebuilds the list from that row's
// queue, then dresses the panel from the first record listed. An early return happens before the
// list is cleared, so the old rows survive it.
void FillTop10(int iFiller, const TOP10CONTROLS& c)
{
    static const char* const s_apszFillers[3] = {"FillListControlWithBattingTop10",
                                                  "FillListControlWithBowlingTop10",
                                                  "FillListControlWithFieldingTop10_"};
    if (c.psList == NULL || c.psToggle == NULL)
        return;
    // Done before the caption is looked up, so an unknown caption leaves these four hidden. The
    // venue is not among them; it is settled after the rows are built.
    for (FeButton* ps : {c.psBadge, c.psPanel, c.psOpponentLogo, c.psLogo})
        Show(ps, false);
    const int iSet = StatsRecordSetOfClass(FeGetRoot()->miStatsMatchType);
    const char* pszChoice = FeButtonGetText(c.psToggle);
    int iQueue = -1;
    // A NULL choice ends the loop before its first pass and leaves iQueue at -1. There is no
    // break, so a later duplicate would win; captions within a filler must stay distinct.
    for (int i = 0; i < kTournamentRecordTables && pszChoice != NULL; ++i)
        if (kasCategories[i].iFiller == iFiller && PlatStrCaseCmp(kasCategories[i].pszCaption, pszChoice) == 0)
            iQueue = i;
    if (iQueue < 0) {
        // Of the three fillers, just the fielding one logs an unmatched caption; the others return
        // silently.
        if (iFiller == FILL_FIELDING) {
            LogPrintf("(%s) : No Records!!!!\n", s_apszFillers[iFiller]);
            LogPrintf("(%s) : %s\n", s_apszFillers[iFiller], pszChoice != NULL ? pszChoice : "");
        }
        return;
    }
    const CATEGORY& rCategory = kasCategories[iQueue];
    // The table index doubles as the queue number: "most wickets" is row 9 and so reads queue 9.
    // Inserting or reordering rows without changing the queues would show the wrong records.
    S_Gsa* psQueue = TournamentGetRecordQueue(iSet, iQueue);
    FeListControlClear(c.psList);

    FeRoot* psRoot = FeGetRoot();
    char szLeader[kTop10FigureBytes] = "";
    // Points into the queue's own memory, not at a copy, and is read again after the loop for the
    // panel.
    const S_CricketUserRecord* psLeader = NULL;
    int iRank = 1;
    const S_CricketUserRecord* asSlots = psQueue != NULL ? (const S_CricketUserRecord*)psQueue->pData : NULL;
    // A missing queue or missing data counts as no slots, which gives an empty list and the blank
    // panel. Otherwise the smaller of the queue's capacity and the table limit bounds the walk, so
    // no slot past the capacity is read.
    const int iSlots = asSlots == NULL ? 0
                       : psQueue->uCapacity < (uint32_t)kTournamentRecordEntries ? (int)psQueue->uCapacity
                                                                                  : kTournamentRecordEntries;
    // The best record sits in the highest slot, so the walk runs downwards to list best first.
    for (int i = iSlots - 1; i >= 0; --i) {
        const S_CricketUserRecord& r = asSlots[i];
        // Player id 0 marks an empty slot and is not looked up. A slot with no player is skipped
        // without using up a rank: if the top slot is empty, the next one down becomes rank 1 and
        // the leader.
        const CRICKETPLAYER* psPlayer = r.m_usPlayerId != 0 ? PlayerDbFindById(r.m_usPlayerId) : NULL;
        if (psPlayer == NULL)
            continue;
        char szName[kTop10NameBytes];
        PlayerGetNameLower(psPlayer, szName);
        char szFigure[kTop10FigureBytes];
        Figure(szFigure, sizeof(szFigure), rCategory, r);
        // The first record that gets this far is the leader. Its text is kept without the suffix,
        // which is added once the loop is done.
        if (psLeader == NULL) {
            psLeader = &r;
            snprintf(szLeader, sizeof(szLeader), "%s", szFigure);
        }
        char szRow[kTop10RowBytes];
        // The cells, split by bars, are the nation's glyph, the team's glyph, the name, the
        // figure, the rank and two blanks. A leading score of 150 ends the row with "|150|1| | ".
        snprintf(szRow, sizeof(szRow), "@F2%c|@F2%c|@AL%s|%s|%d| | ", FeGetPlayerNationGlyph(psPlayer->m_uNation),
                 Top10Glyph(r.m_usTeam), szName, szFigure, iRank);
        FeListControlAddLine(c.psList, szRow, psRoot->mpBodyFont, psRoot->mpFlagFont, psRoot->mpBodyFont, 0);
        ++iRank;
    }

    // Shown first and hidden again below for a career record. It therefore stays visible for a
    // match record and also when there is no leader, where it gets a blank text.
    Show(c.psVenue, true);
    if (psLeader != NULL) {
        // The badge and the group of panel and two logos exclude each other: a career record shows
        // the badge, a single match's record shows the group.
        Show(c.psBadge, !rCategory.bMatch);
        for (FeButton* ps : {c.psPanel, c.psOpponentLogo, c.psLogo})
            Show(ps, rCategory.bMatch);
        if (!rCategory.bMatch)
            Show(c.psVenue, false);
        // The limit is the room left less one byte for the terminator, since strncat writes that
        // on top of its count. With "1234" in the 64 bytes it is 59, and " runs" gives "1234
        // runs".
        strncat(szLeader, rCategory.pszSuffix, sizeof(szLeader) - strlen(szLeader) - 1);
    }
    StatsSetText(c.psBlank, " ");
    StatsSetText(c.psFigure, szLeader);
    if (psLeader != NULL) {
        // Textures and venue are set for both kinds of record, even on controls just hidden;
        // visibility alone decides what is seen.
        SetTexture(c.psLogo, TeamGetById(psLeader->m_usTeam)->m_pszLogo);
        SetTexture(c.psOpponentLogo, TeamGetById(psLeader->m_usOpponent)->m_pszLogo);
        SetTexture(c.psBadge, TeamGetById(psLeader->m_usTeam)->m_pszBadge);
        const char* const* ppszStadium = StadiumGetInfo(psLeader->m_usVenue);
        char szVenue[kTop10VenueBytes];
        // An unknown ground leaves just "at " as the text. The buffer is local, which is fine
        // because StatsSetText makes the button its own copy.
        snprintf(szVenue, sizeof(szVenue), "at %s", ppszStadium != NULL ? ppszStadium[STADIUM_NAME] : "");
        StatsSetText(c.psVenue, UtilStrLower(szVenue));
    } else {
        for (FeButton* ps : {c.psLogo, c.psOpponentLogo, c.psBadge})
            Show(ps, false);
        StatsSetText(c.psVenue, " ");
    }
}

// The controls of window 0 of a screen, with its first list.
TOP10CONTROLS ControlsOf(FeScreen* psScreen)
{
    // Starts with every pointer NULL, so each early return hands FillTop10 a set without a toggle,
    // on which it does nothing.
    TOP10CONTROLS c = {};
    if (psScreen == NULL)
        return c;
    c.psList = psScreen->pListControls;
    FeWindow* psWindow = psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
    FeListNode* psButtons = psWindow != NULL ? psWindow->pButtons : NULL;
    if (psButtons == NULL)
        return c;
    c.psToggle = ListFindButton(psButtons, 57);
    // A control 57 of another kind is treated as missing, which turns the whole fill into a no-op.
    if (c.psToggle != NULL && c.psToggle->eType != FEBT_TOGGLEBUTTON)
        c.psToggle = NULL;
    c.psBlank = ListFindButton(psButtons, 52);
    c.psFigure = ListFindButton(psButtons, 53);
    c.psLogo = ListFindButton(psButtons, 200);
    c.psOpponentLogo = ListFindButton(psButtons, 201);
    c.psVenue = ListFindButton(psButtons, 55);
    c.psBadge = ListFindButton(psButtons, 205);
    c.psPanel = ListFindButton(psButtons, 54);
    return c;
}

int TransitionIn(void* pTarget, int iFiller)
{
    // The current screen is only tested for presence; the controls come from the target, which
    // must be the screen being entered.
    if (FeGetRoot()->mpCurrentScreen != NULL)
        FillTop10(iFiller, ControlsOf((FeScreen*)pTarget));
    return FE_HANDLED;
}

// The toggle must step before the fill, because FillTop10 picks the category from the toggle's
// text; the other way round the list would lag one press behind. The target is the button, so the
// screen is taken from the root.
int Shoulder(void* pTarget, int iFiller, bool bForward)
{
    if (bForward)
        FeButtonOnR1(pTarget);
    else
        FeButtonOnL1(pTarget);
    FillTop10(iFiller, ControlsOf(FeGetRoot()->mpCurrentScreen));
    return FE_HANDLED;
}

// A neighbour of the pointed control in the current screen's current window.
FeButton* Neighbour(int iId)
{
    // Searches the current window, whereas ControlsOf always reads window 0.
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psScreen == NULL || psScreen->pCurrentWindow == NULL || psScreen->pCurrentWindow->pButtons == NULL)
        return NULL;
    return ListFindButton(psScreen->pCurrentWindow->pButtons, iId);
}

// The colours of the text-layout kinds; NULL for the others.
FeTextButtonData* TextData(FeButton* psButton)
{
    if (psButton == NULL || (psButton->eType != FEBT_TEXTBUTTON && psButton->eType != FEBT_IMAGEBUTTON))
        return NULL;
    return &psButton->sText;
}

// The arrow after a chooser (id + 1) shows or hides with the chooser's highlight.
void PostArrow(FeButton* psButton, uint8_t ucAlpha)
{
    // The caller must pass a button, not NULL. For a chooser with id 57 the arrow is 58; if that
    // is missing or is neither a text nor an image button, nothing changes.
    if (psButton->eType != FEBT_TOGGLEBUTTON && psButton->eType != FEBT_TEXTBUTTON)
        return;
    FeButton* psArrow = Neighbour(FeButtonGetId(psButton) + 1);
    FeTextButtonData* ps = TextData(psArrow);
    if (ps == NULL)
        return;
    ps->sTextColour.alpha = ucAlpha;
    // A text button as chooser fades the arrow's background along with its text; a toggle leaves
    // the background as it is.
    if (psButton->eType == FEBT_TEXTBUTTON)
        ps->sBackColour.alpha = ucAlpha;
    FeButtonSetState(psArrow, FES_DIRTY, true);
}

// The two details before a control (ids - 2 and - 3), only when both are there.
void DetailArrows(FeButton* psButton, uint8_t ucAlpha)
{
    // For a control with id 10 these are 8 and 7. If either is missing, neither is touched, so the
    // pair never shows half.
    const int iId = FeButtonGetId(psButton);
    FeButton* psFirst = Neighbour(iId - 2);
    FeButton* psSecond = Neighbour(iId - 3);
    if (psFirst == NULL || psSecond == NULL)
        return;
    for (FeButton* ps : {psFirst, psSecond}) {
        if (FeTextButtonData* psData = TextData(ps))
            psData->sTextColour.alpha = ucAlpha;
        // Set for both neighbours, including one whose kind has no text colours to change.
        FeButtonSetState(ps, FES_DIRTY, true);
    }
}

}  // namespace

// The numbering differs from g_iHofMatchClass, where 2 is test and 3 first class. Here 2 is first
// class and 3 falls to the default, test, so the two values must not be interchanged.
int StatsRecordSetOfClass(int iMatchClass)
{
    switch (iMatchClass) {
    case 0: return TOURNAMENT_SET_ONE_DAY;
    case 1: return TOURNAMENT_SET_ODI;
    case 2: return TOURNAMENT_SET_FIRST_CLASS;
    default: return TOURNAMENT_SET_TEST;
    }
}

void FillListControlWithBattingTop10(FeListControl* psList, FeButton* psToggle, FeButton* ps52, FeButton* ps53,
                                     FeButton* ps200, FeButton* ps201, FeButton* ps55, FeButton* ps205, FeButton* ps54)
{
    // The list follows the field order of TOP10CONTROLS, not the numeric order of the ids: 55, 205
    // and 54 come last.
    FillTop10(FILL_BATTING, {psList, psToggle, ps52, ps53, ps200, ps201, ps55, ps205, ps54});
}

void FillListControlWithBowlingTop10(FeListControl* psList, FeButton* psToggle, FeButton* ps52, FeButton* ps53,
                                     FeButton* ps200, FeButton* ps201, FeButton* ps55, FeButton* ps205, FeButton* ps54)
{
    FillTop10(FILL_BOWLING, {psList, psToggle, ps52, ps53, ps200, ps201, ps55, ps205, ps54});
}

void FillListControlWithFieldingTop10_(FeListControl* psList, FeButton* psToggle, FeButton* ps52, FeButton* ps53,
                                       FeButton* ps200, FeButton* ps201, FeButton* ps55, FeButton* ps205,
                                       FeButton* ps54)
{
    FillTop10(FILL_FIELDING, {psList, psToggle, ps52, ps53, ps200, ps201, ps55, ps205, ps54});
}

// In each group of three, TransitionIn expects a screen as its target, while the L1 and R1
// handlers expect the toggle button.
int OnBattingTop10TransitionIn(void* pTarget) { return TransitionIn(pTarget, FILL_BATTING); }
int OnBattingTop10L1(void* pTarget) { return Shoulder(pTarget, FILL_BATTING, false); }
int OnBattingTop10R1(void* pTarget) { return Shoulder(pTarget, FILL_BATTING, true); }
int OnBowlingTop10TransitionIn(void* pTarget) { return TransitionIn(pTarget, FILL_BOWLING); }
int OnBowlingTop10L1(void* pTarget) { return Shoulder(pTarget, FILL_BOWLING, false); }
int OnBowlingTop10R1(void* pTarget) { return Shoulder(pTarget, FILL_BOWLING, true); }
int OnFieldingTop10TransitionIn(void* pTarget) { return TransitionIn(pTarget, FILL_FIELDING); }
int OnFieldingTop10L1(void* pTarget) { return Shoulder(pTarget, FILL_FIELDING, false); }
int OnFieldingTop10R1(void* pTarget) { return Shoulder(pTarget, FILL_FIELDING, true); }

// Runs the ordinary highlight handler first, then makes the following arrow opaque. The NULL test
// comes first because PostArrow reads the target's type at once.
int OnL1R1PostMouseOver(void* pTarget)
{
    if (pTarget == NULL)
        return FE_HANDLED;
    OnMouseOver(pTarget);
    PostArrow((FeButton*)pTarget, 255);
    return FE_HANDLED;
}

// Counterpart of OnL1R1PostMouseOver: alpha 0 makes the arrow fully transparent but does not
// change its visible flag.
int OnL1R1PostMouseOff(void* pTarget)
{
    if (pTarget == NULL)
        return FE_HANDLED;
    OnMouseOff(pTarget);
    PostArrow((FeButton*)pTarget, 0);
    return FE_HANDLED;
}

// Works on the two controls before the target, not on the one after it as OnL1R1PostMouseOver
// does.
int OnL1R1DetailsMouseOver(void* pTarget)
{
    if (pTarget == NULL)
        return FE_HANDLED;
    OnMouseOver(pTarget);
    DetailArrows((FeButton*)pTarget, 255);
    return FE_HANDLED;
}

int OnL1R1DetailsMouseOff(void* pTarget)
{
    if (pTarget == NULL)
        return FE_HANDLED;
    OnMouseOff(pTarget);
    DetailArrows((FeButton*)pTarget, 0);
    return FE_HANDLED;
}

// Adds only the NULL test to OnMouseOver and changes no arrow.
int StatsMainToggleMouseOver(void* pTarget)
{
    if (pTarget != NULL)
        OnMouseOver(pTarget);
    return FE_HANDLED;
}

// Behaves like StatsMainToggleMouseOver: neither neighbour's alpha is altered here, unlike in the
// Post and Details handlers.
int OnL1R1PrePostMouseOver(void* pTarget)
{
    if (pTarget != NULL)
        OnMouseOver(pTarget);
    return FE_HANDLED;
}
