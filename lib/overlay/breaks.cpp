// The screens between overs and innings and the longer tasks of the pause menu: the end of
// over, innings and game and the start of the match, the in-match save (24), the
// partnerships (20) and the manhattan chart of runs and wickets over by over.
//
// Every table of the match record is read within its bounds: a mid-match save may have
// brought back anything, and a match without an overs limit asks the manhattan for 255 bars
// of a 50-over table.
#include "lib/overlay/overlay.h"
#include "lib/overlay/overlay_local.h"

#include <cstdio>
#include <cstring>

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/venue/venue.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/storage/storage.h"

// Linked after this module, hence the weak references.
__attribute__((weak)) int GameIsCpuOnly(void);

namespace {

constexpr int kBreaksBadgeWindow = 802;
constexpr int kPartnershipScreen = 20;
constexpr int kSaveScreen = 24;
constexpr int kDescriptionWindow = 200;
constexpr int kDescriptionButton = 0;
// Slot buttons are numbered from here, so button 8 is slot 0.
constexpr int kFirstSlotButton = 8;
constexpr int kManhattanBarsWindow = 15;
constexpr int kManhattanScreen = 23;
// The innings 0..3 is added to this, giving buttons 404..407.
constexpr int kBreaksFirstInningsButton = 404;
constexpr int kFirstWicketIndicator = 100;
// Ten indicators in all, one for each wicket of an innings. They are handed out across the chart,
// not per bar.
constexpr int kLastWicketIndicator = 109;
// Runs above this are drawn as 40, which at 5.05 units a run makes the tallest bar 202 units.
constexpr int kManhattanMostRuns = 40;
constexpr float kManhattanRunHeight = 5.05f;
constexpr float kManhattanWidth = 202.0f;
// A stand of 110 runs makes a bar 80 units wide.
constexpr float kPartnershipRunWidth = 0.72727275f;   // 8 / 11
constexpr size_t kTeamCodeBytes = 28;
constexpr int kPartnerNameLength = 8;

// Returned by value so that a name can be built inside a call's argument list. The temporary lasts
// until that statement ends, so a pointer to sz must not be kept longer.
struct S_BreaksName {
    char sz[kIgTextBytes * 2];
};

S_BreaksName BreaksFullName(uint32_t iTeamId)
{
    S_BreaksName s;
    IgTeamNameLower(s.sz, sizeof(s.sz), (int)iTeamId);
    return s;
}

void SetTexture(FeButton* psButton, const char* pszName)
{
    if (psButton != NULL)
        FeButtonSetTexture(psButton, pszName);
}

// The break screens' common part: the badges, and the summary into the window given.
void FillBreak(FeScreen* psScreen, int iSummaryWindow)
{
    IgFillTeamBadges(IgFindWindow(psScreen, kBreaksBadgeWindow));
    IgFillMatchSummary(IgFindWindow(psScreen, iSummaryWindow));
}

// Every access to a button's sText in these functions passes this test first, which also turns
// away NULL. Keep that order when adding one.
bool BreaksIsTextKind(const FeButton* ps)
{
    return ps != NULL && (ps->eType == FEBT_TEXTBUTTON || ps->eType == FEBT_IMAGEBUTTON);
}

void BreaksSetAlpha(FeButton* ps, uint8_t ucAlpha)
{
    if (!BreaksIsTextKind(ps))
        return;
    ps->sText.sBackColour.alpha = ucAlpha;
    // Marks the button dirty after the change. The manhattan sets position and size before calling
    // this, so one call covers those changes too.
    FeButtonSetState(ps, FES_DIRTY, true);
}

int InningsWickets(const CRICKETMATCH* m, int iInnings)
{
    const int w = m->m_asWickets[iInnings];
    // A negative entry encodes its count as -1 - w, so -1 is 0 wickets and -4 is 3. Callers
    // therefore never see a negative count.
    return w < 0 ? -1 - w : w;
}

// A batsman's name as the partnership labels show it: without the initial and its dot,
// eight characters, lower case.
void PartnerName(char* pszOut, size_t uSize, const CRICKETPLAYER& r)
{
    char szName[kPlayerNameSize + 1];
    snprintf(szName, sizeof(szName), "%s", r.m_szName);
    // Skips two characters without checking that they are an initial and a dot: "A.Longfellow"
    // becomes "longfell" after the cut to eight. A name shorter than two characters gives an empty
    // label.
    const char* psz = strlen(szName) >= 2 ? szName + 2 : szName + strlen(szName);
    snprintf(pszOut, uSize, "%.*s", kPartnerNameLength, psz);
    UtilStrLower(pszOut);
}

// An index outside the line-up becomes 0, so a damaged save shows the first batsman instead of
// reading past the tables.
int BattingIndex(int i)
{
    return i >= 0 && i < kLineupSize ? i : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Break screens

void IgFillEndOfOver(FeScreen* psScreen)
{
    LogPrintf("showing the end of over menu.  Can you see it?\n");
    FillBreak(psScreen, 105);
    FeWindow* ps = IgFindWindow(psScreen, 102);
    IgButtonSetEnabled(IgFindButton(ps, 9), !UserIsNoneCurrent());
    IgButtonSetEnabled(IgFindButton(ps, 3), 0);
    IgButtonSetEnabled(IgFindButton(ps, 4), 0);
    const S_Game* psGame = theGame();
    // True when a controller is assigned to the bowler or the fielder. Without a game object it
    // stays false and button 2 is disabled.
    const bool bFieldingPad = psGame != NULL && (psGame->apControllerPads[CONTROLLER_BOWLER] != NULL ||
                                                 psGame->apControllerPads[CONTROLLER_FIELDER] != NULL);
    IgButtonSetEnabled(IgFindButton(ps, 2), bFieldingPad);
}

void IgFillEndOfInnings(FeScreen* psScreen)
{
    LogPrintf("showing the end of innings menu.  Can you see it\n");
    FillBreak(psScreen, 102);
    FeWindow* ps = IgFindWindow(psScreen, 0);
    // The weak function's address is NULL when nothing defines it, so it must be tested before the
    // call. In that case the match counts as not CPU-only and the button is enabled.
    IgButtonSetEnabled(IgFindButton(ps, 2), GameIsCpuOnly == NULL || !GameIsCpuOnly());
    IgButtonSetEnabled(IgFindButton(ps, 3), IgReplayAvailable());
    IgButtonSetEnabled(IgFindButton(ps, 7), !UserIsNoneCurrent());
}

void IgFillEndOfGame(FeScreen* psScreen)
{
    LogPrintf("filling end of game menu\n");
    FillBreak(psScreen, 102);
    IgButtonSetEnabled(IgFindScreenButton(psScreen, 0, 2), 0);
}

void IgFillStartOfMatch(FeScreen* psScreen)
{
    if (psScreen == NULL)
        return;
    const CRICKETMATCH* m = MatchGetRecord();
    const uint32_t iHome = m->m_asTeam[0].m_iTeamId, iAway = m->m_asTeam[1].m_iTeamId;
    FeWindow* psTeams = IgFindWindow(psScreen, 2);
    SetTexture(IgFindButton(psTeams, 1), IgTeamBadgeTexture((int)iHome));
    SetTexture(IgFindButton(psTeams, 2), IgTeamBadgeTexture((int)iAway));
    IgButtonSetText(IgFindButton(psTeams, 4), BreaksFullName(iHome).sz);
    IgButtonSetText(IgFindButton(psTeams, 5), BreaksFullName(iAway).sz);
    char szCompetition[kIgTextBytes * 4], szText[kIgTextBytes * 8];
    // Makes the text a valid empty string before the call, so the formatting below can read it
    // whatever the call writes.
    szCompetition[0] = '\0';
    IgCompetitionName(szCompetition, sizeof(szCompetition));
    // NULL for a stadium id outside the table. The name then becomes empty and the line ends after
    // "at".
    const char* const* ppszVenue = StadiumGetInfo((int)m->m_usStadium);
    const char* pszVenue =
        ppszVenue != NULL && ppszVenue[STADIUM_DISPLAY_NAME] != NULL ? ppszVenue[STADIUM_DISPLAY_NAME] : "";
    IgFormatInto(szText, sizeof(szText), "IgFillStartOfMatch", "%s at %s", szCompetition, pszVenue);
    IgButtonSetText(IgFindScreenButton(psScreen, 0, 0), UtilStrLower(szText));
    IgButtonSetEnabled(IgFindScreenButton(psScreen, 0, 26), 0);
}

// ---------------------------------------------------------------------------------------
// The in-match save

void IgFillSaveGame(FeScreen* psScreen)
{
    const CRICKETMATCH* m = MatchGetRecord();
    FeWindow* ps = IgFindWindow(psScreen, 102);
    SetTexture(IgFindButton(ps, 1), IgTeamLogoTexture((int)m->m_asTeam[0].m_iTeamId));
    SetTexture(IgFindButton(ps, 3), IgTeamLogoTexture((int)m->m_asTeam[1].m_iTeamId));
}

// Shows the stored description of the slot under the pointer. The text put into the description
// control here is read back by IgSaveToSlot, so focusing a slot must come before saving to it.
void IgSaveSlotFocus(FeButton* psSlot)
{
    // The extra byte leaves room for the terminator written after the call, even if the
    // description fills the size passed.
    char szText[kIgSaveDescriptionBytes + 1];
    szText[0] = '\0';
    UserGetSaveSlotText(FeButtonGetId(psSlot) - kFirstSlotButton, szText, kIgSaveDescriptionBytes);
    szText[kIgSaveDescriptionBytes] = '\0';
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, kSaveScreen);
    IgButtonSetText(IgFindScreenButton(psScreen, kDescriptionWindow, kDescriptionButton), szText);
    OnMouseOver(psSlot);
}

void IgSaveToSlot(FeButton* psSlot)
{
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, kSaveScreen);
    FeButton* psDescription = IgFindScreenButton(psScreen, kDescriptionWindow, kDescriptionButton);
    if (psDescription == NULL)
        return;
    // The new description is built from the match as it stands now; the one on screen belongs to
    // what the slot already holds. Both go to the save and must not be swapped.
    char szDescription[kIgSaveDescriptionBytes];
    BuildSaveGameDescription(szDescription, sizeof(szDescription));
    const int iSlot = FeButtonGetId(psSlot) - kFirstSlotButton;
    LogPrintf("Saving game, slot %d, description %s", iSlot, szDescription);
    // The control's text is the slot's stored description, which the save compares.
    char szShown[kIgSaveDescriptionBytes];
    const char* pszShown = FeButtonGetText(psDescription);
    // Copies the text into a buffer of fixed size, cutting it if longer; a control without text
    // counts as an empty description.
    snprintf(szShown, sizeof(szShown), "%s", pszShown != NULL ? pszShown : "");
    UserSaveSlotInMatch(iSlot, szShown, szDescription);
    FeButtonSendMsg(psDescription, MsgMouseOver);
}

// Writes three lines: the competition, the two team codes with the innings, and the over in
// progress. A NULL buffer is logged and a size of 0 returns without writing, as there is no room
// even for a terminator.
void BuildSaveGameDescription(char* pszBuffer, size_t uSize)
{
    if (pszBuffer == NULL) {
        LogPrintf("Passing null buffer to BuildSaveGameDescription.  DONT\n");
        return;
    }
    if (uSize == 0)
        return;
    const CRICKETMATCH* m = MatchGetRecord();
    char szHome[kTeamCodeBytes], szAway[kTeamCodeBytes], szCompetition[kIgTextBytes * 4];
    IgTeamCodeLower(szHome, sizeof(szHome), (int)m->m_asTeam[0].m_iTeamId);
    IgTeamCodeLower(szAway, sizeof(szAway), (int)m->m_asTeam[1].m_iTeamId);
    szCompetition[0] = '\0';
    IgCompetitionName(szCompetition, sizeof(szCompetition));
    static const char* const kapszInnings[4] = {" 1st innings ", " 2nd innings ", " 3rd innings ", " 4th innings "};
    // Only 0..2 are taken as they are. Any other value, negative ones included, selects the fourth
    // text, so the index stays within the table.
    const int iInnings = m->m_cInnings >= 0 && m->m_cInnings < 3 ? m->m_cInnings : 3;
    char szFirst[kIgSaveDescriptionBytes];
    IgFormatInto(szFirst, sizeof(szFirst), "BuildSaveGameDescription", "%s\n%s v %s%s", szCompetition, szHome, szAway,
                 kapszInnings[iInnings]);
    const int iOvers = m->m_asOvers[MatchCurrentInnings(m)];
    char szOver[kIgTextBytes];
    // The count is of completed overs, so one is added to name the current over: 12 gives the
    // 13th. A negative count is taken as 0 and gives the first.
    IgOrdinalOverText(szOver, sizeof(szOver), (iOvers < 0 ? 0 : iOvers) + 1);
    IgFormatInto(pszBuffer, uSize, "BuildSaveGameDescription", "%s\n%s", szFirst, szOver);
}

// ---------------------------------------------------------------------------------------
// Partnerships

int IgPartnershipRuns(int iSide, int iInnings, int iPartnership, int iBatsmanA, int iBatsmanB)
{
    // iInnings is the side's own first or second innings (0 or 1), not the match innings 0..3. A
    // bad side, innings or partnership yields 0 runs.
    if (iSide < 0 || iSide > 1 || iInnings < 0 || iInnings > 1 || iPartnership < 0 ||
        iPartnership >= kMatchWicketsPerInnings)
        return 0;
    const CRICKETMATCH* m = MatchGetRecord();
    // Each side has two neighbouring slots: side 0 uses 0 and 1, side 1 uses 2 and 3.
    const int iSlot = 2 * iSide + iInnings;
    // Adds what each of the two batsmen made in this stand. Passing the same batsman twice would
    // count his share twice.
    return m->m_aucBatsmanShare[iSlot][BattingIndex(iBatsmanA)][iPartnership] +
           m->m_aucBatsmanShare[iSlot][BattingIndex(iBatsmanB)][iPartnership];
}

void IgOpenPartnerships(FeScreen* psScreen)
{
    const CRICKETMATCH* m = MatchGetRecord();
    const int iInnings = MatchCurrentInnings(m);
    FeWindow* psInnings = IgFindWindow(psScreen, 402);
    FeButton* psFocus = IgFindButton(psInnings, kBreaksFirstInningsButton + iInnings);
    if (psScreen != NULL && psFocus != NULL) {
        // The screen's window, its focused button and the window's own focused id are set together
        // so that they agree on the innings in progress.
        psScreen->pCurrentWindow = psInnings;
        psScreen->pFocusedButton = psFocus;
        psInnings->usFocusedId = (uint16_t)(kBreaksFirstInningsButton + iInnings);
        FeButtonSendMsg(psFocus, MsgMouseOver);
    }
    // Any count other than 2 is treated as a four-innings match, which keeps the last two buttons
    // enabled.
    const bool bFourInnings = m->m_ucInningsCount != 2;
    IgButtonSetEnabled(IgFindButton(psInnings, kBreaksFirstInningsButton + 2), bFourInnings);
    IgButtonSetEnabled(IgFindButton(psInnings, kBreaksFirstInningsButton + 3), bFourInnings);
    // Filled directly as well, so the chart is right even when the innings button was not found.
    IgFillPartnerships(iInnings);
}

void IgFillPartnerships(int iInnings)
{
    if (iInnings < 0 || iInnings >= kMatchInnings)
        return;
    CRICKETMATCH* m = MatchGetRecord();
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, kPartnershipScreen);
    const uint32_t iBatting = MatchGetBattingTeam(m, iInnings);
    // Turns the match innings into the side's own: 0 and 1 give 0, 2 and 3 give 1.
    const int k = iInnings / 2;
    FeWindow* psTitle = IgFindWindow(psScreen, 102);
    IgButtonSetText(IgFindButton(psTitle, 8), BreaksFullName(iBatting).sz);
    IgButtonSetText(IgFindButton(psTitle, 21), BreaksFullName(iBatting).sz);
    int s = iBatting == m->m_asTeam[0].m_iTeamId ? 0 : 1;
    // With the follow-on flag set, the last two innings read the partnership tables from the other
    // side's slot: 3 instead of 1, or 1 instead of 3. The batting records used for the names are
    // still indexed by the match innings.
    if (k == 1 && m->m_ucFollowOn)
        s = 1 - s;
    const bool bReached = iInnings <= MatchCurrentInnings(m);
    const int iWickets = InningsWickets(m, iInnings);
    FeWindow* psChart = IgFindWindow(psScreen, 104);
    for (int p = 0; p < kMatchWicketsPerInnings; ++p) {
        int a = m->m_asPartners[2 * s + k][p][0], b = m->m_asPartners[2 * s + k][p][1];
        // Two zeros mean that no pair has been recorded. The openers 0 and 1 stand in, since 0
        // twice would double that batsman's share.
        if (a == 0 && b == 0)
            b = 1;
        // Clamped before either index is used, because the names below index the batting table
        // directly.
        a = BattingIndex(a);
        b = BattingIndex(b);
        FeButton* psBar = IgFindButton(psChart, 10 + p);
        if (BreaksIsTextKind(psBar)) {
            psBar->sText.sBackColour.green = 100;
            psBar->sText.sBackColour.blue = 200;
            // The width follows the runs even for an innings not yet reached; only the labels
            // depend on bReached.
            psBar->sText.fWidth = (float)IgPartnershipRuns(s, k, p, a, b) * kPartnershipRunWidth;
            FeButtonSetState(psBar, FES_DIRTY, true);
        }
        FeButton* psLabel = IgFindButton(psChart, 50 + p);
        if (psLabel == NULL)
            continue;
        // With 3 wickets down, partnerships 0..3 keep their labels, the last being the unbroken
        // one. Later labels are blanked because the screen may still show another innings.
        if (!bReached || p > iWickets) {
            IgButtonSetText(psLabel, "");
            continue;
        }
        char szA[kPlayerNameSize + 1], szB[kPlayerNameSize + 1], szText[kIgTextBytes * 2];
        PartnerName(szA, sizeof(szA), m->m_asBatting[iInnings][a]);
        PartnerName(szB, sizeof(szB), m->m_asBatting[iInnings][b]);
        IgFormatInto(szText, sizeof(szText), "IgFillPartnerships", "%s - %s", szA, szB);
        IgButtonSetText(psLabel, szText);
        if (BreaksIsTextKind(psLabel))
            psLabel->sText.sTextColour = RwRGBA{255, 165, 0, 255};
        IgPlaceTextLine(psLabel, 180.0f, 360);
    }
}

// ---------------------------------------------------------------------------------------
// Manhattan

void IgOpenManhattan(FeScreen* psScreen)
{
    if (psScreen == NULL) {
        LogPrintf("Cant find manhattan screen!\n");
        return;
    }
    const CRICKETMATCH* m = MatchGetRecord();
    FeWindow* psTitle = IgFindWindow(psScreen, 102);
    IgButtonSetText(IgFindButton(psTitle, 8), BreaksFullName(m->m_iBattingTeam).sz);
    IgButtonSetText(IgFindButton(psTitle, 21), BreaksFullName(m->m_iBattingTeam).sz);
    IgButtonSetText(IgFindButton(psTitle, 11), BreaksFullName(m->m_asTeam[0].m_iTeamId).sz);
    IgButtonSetText(IgFindButton(psTitle, 12), BreaksFullName(m->m_asTeam[1].m_iTeamId).sz);
    FeWindow* psChart = IgFindWindow(psScreen, 104);
    // Only limits of 10 and 20 overs have a background of their own; any other limit, or none,
    // uses the 50-over one.
    if (psChart != NULL)
        FeWindowSetTexture(psChart, m->m_sOversLimit == 10 ? "man10" : m->m_sOversLimit == 20 ? "man20" : "man50");
    // The bars are the batting side's, whose name the title shows (side 0's bars under the
    // other side's name in a second innings).
    const int iSide = m->m_iBattingTeam == m->m_asTeam[1].m_iTeamId ? 1 : 0;
    // The cast turns a limit of -1 into 255, which the bar filler then cuts to the size of its
    // table.
    IgFillManhattanBars(IgFindWindow(psScreen, kManhattanBarsWindow), (uint8_t)m->m_sOversLimit, iSide);
}

void IgFillManhattanBars(FeWindow* psWindow, int iBars, int iSide)
{
    if (psWindow == NULL)
        return;
    // Hides all ten indicators before anything is drawn. Otherwise, going from a side with seven
    // wickets down to one with three would leave four old markers. It comes before the test of
    // iBars, so a chart without bars is cleared too.
    for (int j = kFirstWicketIndicator; j <= kLastWicketIndicator; ++j) {
        FeButton* ps = IgFindButton(psWindow, j);
        IgButtonSetVisible(ps, 0);
        BreaksSetAlpha(ps, 0);
    }
    // The table holds 50 overs; no bars at all would divide by zero.
    if (iBars <= 0)
        return;
    const int n = iBars > kMatchGraphOvers ? kMatchGraphOvers : iBars;
    const int t = iSide != 0 ? 1 : 0;
    const CRICKETMATCH* m = MatchGetRecord();
    // The chart keeps its full width whatever the limit: a bar's share is 20.2 units for 10 overs
    // and 4.04 for 50.
    const float w = kManhattanWidth / (float)n;
    int iIndicator = kFirstWicketIndicator;
    for (int i = 0; i < n; ++i) {
        int iRuns = m->m_asOverRuns[t][0][i];
        // Limits the runs to 0..40, so a damaged record can give neither a negative height nor a
        // bar taller than the chart.
        iRuns = iRuns < 0 ? 0 : (iRuns > kManhattanMostRuns ? kManhattanMostRuns : iRuns);
        // i / n rounded to the nearest whole number: with 50 bars it is 0 up to bar 24 and 1 from
        // bar 25, which shifts the right half one unit left.
        const int q = (i + n / 2) / n;
        const float fHeight = (float)iRuns * kManhattanRunHeight;
        FeButton* psBar = IgFindButton(psWindow, i);
        if (BreaksIsTextKind(psBar)) {
            psBar->sText.fX = 48.0f + w * (float)i - (float)q;
            psBar->sText.fY = 45.0f;
            // One unit less than the bar's share, which leaves a gap before the next bar.
            psBar->sText.fWidth = w - 1.0f;
            psBar->sText.fHeight = fHeight;
            IgButtonSetVisible(psBar, 1);
            BreaksSetAlpha(psBar, 255);
        }
        // The side's first innings, in the same layout of two slots per side as the partnerships,
        // so side 1 reads row 2.
        const int iWickets = m->m_aucOverWickets[2 * t][i];
        // iIndicator runs on from bar to bar while j restarts for each over. Wickets beyond the
        // tenth marker are not drawn, and a marker that cannot be used still takes up its number.
        for (int j = 0; j < iWickets && iIndicator <= kLastWicketIndicator; ++j, ++iIndicator) {
            FeButton* ps = IgFindButton(psWindow, iIndicator);
            if (!BreaksIsTextKind(ps))
                continue;
            ps->sText.fX = (float)i * w + w / 2.0f - 8.0f + 47.0f;
            // The first marker sits one unit beyond the end of the bar and each further one 15
            // units on. An over of 10 runs and two wickets puts them at 96.5 and 111.5.
            ps->sText.fY = 46.0f + fHeight + 15.0f * (float)j;
            IgButtonSetVisible(ps, 1);
            BreaksSetAlpha(ps, 255);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Handlers of these screens.

int OnIgeFillEndOfOver(void* pTarget)
{
    IgFillEndOfOver((FeScreen*)pTarget);
    return FE_HANDLED;
}

int OnIgeFillEndOfInnings(void* pTarget)
{
    IgFillEndOfInnings((FeScreen*)pTarget);
    return FE_HANDLED;
}

int OnIgeEndOfGame(void* pTarget)
{
    LogPrintf("on end of game callback\n");
    // Unlike the other fill handlers here, this one also changes the overlay state, and does so
    // before the screen is filled.
    IgSetOverlayState(IGS_END_OF_GAME);
    IgFillEndOfGame((FeScreen*)pTarget);
    return FE_HANDLED;
}

int OnIgeSave(void* pTarget)
{
    IgFillSaveGame((FeScreen*)pTarget);
    return FE_HANDLED;
}

int OnIgeSaveOver(void* pTarget)
{
    // The target is the slot button itself, not the screen as in the fill handlers, because the
    // slot number comes from its id.
    IgSaveSlotFocus((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeSaveX(void* pTarget)
{
    IgSaveToSlot((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnIgeFillPartnership(void* pTarget)
{
    IgOpenPartnerships((FeScreen*)pTarget);
    return FE_HANDLED;
}

namespace {

// The chart is refilled first, then the button gets its normal mouse-over handling, whose result
// is returned in place of FE_HANDLED.
int PartnershipInnings(void* pTarget, int iInnings)
{
    IgFillPartnerships(iInnings);
    return OnMouseOver(pTarget);
}

int ManhattanTeam(void* pTarget, int iSide)
{
    // The target is the team button, so the screen has to be looked up by its id.
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, kManhattanScreen);
    const CRICKETMATCH* m = MatchGetRecord();
    // The title names the side whose bars are shown.
    FeWindow* psTitle = IgFindWindow(psScreen, 102);
    // Any iSide other than 0 means side 1, the same rule the bar filler applies, so title and bars
    // cannot name different sides.
    const uint32_t uTeam = m->m_asTeam[iSide != 0 ? 1 : 0].m_iTeamId;
    IgButtonSetText(IgFindButton(psTitle, 8), BreaksFullName(uTeam).sz);
    IgButtonSetText(IgFindButton(psTitle, 21), BreaksFullName(uTeam).sz);
    IgFillManhattanBars(IgFindWindow(psScreen, kManhattanBarsWindow), (uint8_t)m->m_sOversLimit, iSide);
    return OnMouseOver(pTarget);
}

}  // namespace

// The handlers count innings from 1, the match tables from 0.
int OnIgePartnershipInnings1(void* pTarget) { return PartnershipInnings(pTarget, 0); }
int OnIgePartnershipInnings2(void* pTarget) { return PartnershipInnings(pTarget, 1); }
int OnIgePartnershipInnings3(void* pTarget) { return PartnershipInnings(pTarget, 2); }
int OnIgePartnershipInnings4(void* pTarget) { return PartnershipInnings(pTarget, 3); }

int OnIgeManhattanTransIn(void* pTarget)
{
    IgOpenManhattan((FeScreen*)pTarget);
    return FE_HANDLED;
}

int OnIgeManhattanTeam1(void* pTarget) { return ManhattanTeam(pTarget, 0); }
int OnIgeManhattanTeam2(void* pTarget) { return ManhattanTeam(pTarget, 1); }
