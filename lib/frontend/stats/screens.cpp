// The statistics main, scorecard and match summary screens, and the way back from them to
// the current competition's day screen.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include "platform/os/os.h"

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/stats/stats.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/venue/venue.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

// Fills the statistics, scorecard and summary screens and handles their buttons. The transition-in
// handlers load toggles, texts and badges from the match record and the current tournament, and
// every handler answers FE_HANDLED, even when a control it needs is absent. On the scorecard the
// toggle captions are the state: a handler steps a toggle first, then ScoreCardShowSelection reads
// both captions back and redraws list and totals. Leaving the statistics screen stores the chosen
// match class in the root. Texts go through StatsSetText, which ignores absent buttons, so most
// lookups are passed on unchecked.
constexpr int kStatsScreen = 59;
constexpr int kScoreCardScreen = 100;
constexpr int kSummaryScreen = 101;

// Lowers a local copy, because UtilStrLower changes its argument in place. A text longer than
// kScoreCardTextBytes - 1 characters is cut, and pszText must not be null.
void SetLowerText(FeButton* psButton, const char* pszText)
{
    char sz[kScoreCardTextBytes];
    snprintf(sz, sizeof(sz), "%s", pszText);
    StatsSetText(psButton, UtilStrLower(sz));
}

void SetNumber(FeButton* psButton, int iValue)
{
    // Sixteen bytes hold any 32-bit value: at most eleven characters with the sign, plus the
    // terminator.
    char sz[16];
    StatsSetText(psButton, FeIntToText(iValue, sz));
}

FeScreen* ScreenOf(int iId)
{
    return FeFindScreen(FeGetRoot()->mpScreenList, iId);
}

// NULL when the screen is not in the root's list. ScoreCardShowSelection returns early on a NULL
// list, so the toggle handlers pass the result on unchecked.
FeListControl* ListsOf(int iScreen)
{
    FeScreen* ps = ScreenOf(iScreen);
    return ps != NULL ? ps->pListControls : NULL;
}

// The focus of the screen moves to the control (of window iWindow).
void Focus(FeScreen* psScreen, int iWindow, FeButton* psButton)
{
    psScreen->pFocusedButton = psButton;
    FeWindow* psWindow = psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, iWindow) : NULL;
    // A missing window skips only the window's own focus id; the screen's focus has already moved
    // and the button still gets its mouse-over.
    if (psWindow != NULL)
        psWindow->usFocusedId = (uint16_t)FeButtonGetId(psButton);
    FeButtonSendMsg(psButton, MsgMouseOver);
}

// The match classes the statistics screen offers, by competition type, and which it shows.
struct CLASSCHOICES {
    // Both pointers refer to string literals. The choices are separated by '|', and pszSelected
    // has to be one of them, since it is selected by its text after the list is parsed.
    const char* pszChoices;
    const char* pszSelected;
    bool bLocked;  // buttons 4, 15 and 16 greyed out
};

CLASSCHOICES ClassChoices(uint32_t eType)
{
    if (eType == TT_INTERNATIONAL_SEASON)
        return {"odi|test", "odi", false};
    // The range test relies on the tour types standing together in the enumeration, from the first
    // to the last named here.
    if (eType >= TT_AUSTRALIA_LONG_TOUR && eType <= TT_NEW_ZEALAND_ZIMBABWE_TOUR)
        return {"odi|test|one day|first class", "odi", false};
    if (eType == TT_ENGLISH_COUNTY_SEASON || eType == TT_AUSTRALIAN_STATE_SEASON)
        return {"one day|first class", "one day", false};
    if (eType == TT_TEST_SERIES)
        return {"test", "test", true};
    if (eType == TT_COUNTY_CHAMPIONSHIP || eType == TT_STATE_SHIELD)
        return {"first class", "first class", true};
    if (eType == TT_NATIONAL_LEAGUE || eType == TT_COUNTY_KNOCKOUT || eType == TT_STATE_ONE_DAY_CUP)
        return {"one day", "one day", true};
    // Any type not matched above gets one-day internationals alone, with the buttons locked.
    return {"odi", "odi", true};
}

// A side's two innings lines of the summary (line indexes iFirst and iSecond).
void SideLines(char (*aszLines)[kScoreCardTextBytes], int iFirst, int iSecond, const char* pszCode,
               const char* pszScore, bool bSecondInnings)
{
    // Indexed by the line index, which is also the innings index, so both indexes must lie between
    // 0 and 3.
    static const char* const s_apszOrdinals[4] = {"1st", "2nd", "3rd", "4th"};
    const char* pszComma = strchr(pszScore, ',');
    // Without a second innings or a comma the whole score goes on the first line and the second is
    // set to a single blank, so no text from an earlier match stays on it.
    if (!bSecondInnings || pszComma == NULL) {
        snprintf(aszLines[iFirst], kScoreCardTextBytes, "%s %s %s", s_apszOrdinals[iFirst], pszCode, pszScore);
        snprintf(aszLines[iSecond], kScoreCardTextBytes, " ");
        return;
    }
    snprintf(aszLines[iFirst], kScoreCardTextBytes, "%s %s %.*s", s_apszOrdinals[iFirst], pszCode,
             (int)(pszComma - pszScore), pszScore);
    // The second innings after ", ", up to the first character that belongs to no score.
    const char* pszSecond = pszComma + (pszComma[1] == ' ' ? 2 : 1);
    // The terminator is tested first because strchr would also find '\0' in the set and the loop
    // would run past the end. Capitals and punctuation other than '-' end the score.
    size_t n = 0;
    while (pszSecond[n] != '\0' && (strchr("abcdefghijklmnopqrstuvwxyz0123456789 -", pszSecond[n]) != NULL))
        ++n;
    snprintf(aszLines[iSecond], kScoreCardTextBytes, "%s %s %.*s", s_apszOrdinals[iSecond], pszCode, (int)n,
             pszSecond);
}

// The day screens of the competitions, by type (0: none of its own).
int DayScreen(const CRICKETTOURNAMENT& r)
{
    // The answer has three meanings for OnScoreCardTriangle: a positive screen id to open, 0 for a
    // type without a day screen, and -1 for a known competition in a stage that has none.
    switch (r.eType) {
    case TT_INTERNATIONAL_SEASON: return 21;
    case TT_INTERNATIONAL_KNOCKOUT: return 114;
    case TT_WORLD_CHAMPIONSHIP:
        switch (r.SubType) {
        case TST_FIRSTROUND: return 93;
        case TST_SECONDROUND: return 94;
        case TST_SEMIFINALS: return 95;
        case TST_FINALS: return 96;
        default: return -1;
        }
    case TT_WORLD_SERIES: return r.SubType == TST_FIRSTROUND ? 108 : (r.SubType == TST_FINALS ? 110 : -1);
    case TT_TEST_SERIES: return 90;
    case TT_ENGLISH_COUNTY_SEASON: return 103;
    case TT_COUNTY_CHAMPIONSHIP: return 31;
    case TT_NATIONAL_LEAGUE: return 40;
    // Every stage but the preliminary one shares screen 48.
    case TT_COUNTY_KNOCKOUT: return r.SubType == TST_PRELIMINARY ? 105 : 48;
    case TT_AUSTRALIAN_STATE_SEASON: return 77;
    case TT_STATE_SHIELD: return 56;
    case TT_STATE_ONE_DAY_CUP: return 67;
    default:
        // The tours' screens are numbered in the order of their types, so the type two places
        // after the first tour gives 141 + 2 = 143. Reordering the tour types would open the wrong
        // screens.
        if (r.eType >= TT_AUSTRALIA_LONG_TOUR && r.eType <= TT_NEW_ZEALAND_ZIMBABWE_TOUR)
            return 141 + (int)(r.eType - TT_AUSTRALIA_LONG_TOUR);
        return 0;
    }
}

// The innings labels beside an innings button: shown (alpha 255) or hidden.
void ShowInningsLabels(FeButton* psButton, uint8_t ucAlpha)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psButton == NULL || psButton->eType != FEBT_TEXTBUTTON || psScreen == NULL ||
        psScreen->pCurrentWindow == NULL || psScreen->pCurrentWindow->pButtons == NULL)
        return;
    // The labels are found by their distance from the button's own id: for the innings toggle, id
    // 7, they are 8 and 10. Both must exist in the current window or neither is changed.
    const int iId = FeButtonGetId(psButton);
    FeButton* psFirst = ListFindButton(psScreen->pCurrentWindow->pButtons, iId + 1);
    FeButton* psSecond = ListFindButton(psScreen->pCurrentWindow->pButtons, iId + 3);
    if (psFirst == NULL || psSecond == NULL)
        return;
    for (FeButton* ps : {psFirst, psSecond}) {
        if (ps->eType != FEBT_TEXTBUTTON && ps->eType != FEBT_IMAGEBUTTON)
            continue;
        // Only the alpha changes, so the label keeps its text and its red, green and blue while
        // hidden.
        ps->sText.sTextColour.alpha = ucAlpha;
        FeButtonSetState(ps, FES_DIRTY, true);
    }
}

}  // namespace

// The type is checked before sText is touched, and null or other kinds of button are ignored.
// FeStringReplace takes the old pointer and its answer must be stored back, as the old one may no
// longer hold.
void StatsSetText(FeButton* psButton, const char* pszText)
{
    if (psButton != NULL && (psButton->eType == FEBT_TEXTBUTTON || psButton->eType == FEBT_IMAGEBUTTON))
        psButton->sText.pszText = FeStringReplace(psButton->sText.pszText, pszText);
}

int OnStatisticsMainTransitionIn(void*)
{
    FeButton* psToggle = FeGetScreenButton(kStatsScreen, 0, 4);
    FeButton* psFifteen = FeGetScreenButton(kStatsScreen, 0, 15);
    FeButton* psSixteen = FeGetScreenButton(kStatsScreen, 0, 16);
    if (psToggle == NULL)
        return FE_HANDLED;
    FeToggleButtonClearChoices(psToggle);
    // An earlier visit with another competition may have left these disabled, so they are enabled
    // before the new type decides again.
    for (FeButton* ps : {psToggle, psFifteen, psSixteen})
        if (ps != NULL)
            FeButtonEnable(ps);
    const uint32_t eType = FeGetRoot()->msTournament.eType;
    const CLASSCHOICES s = ClassChoices(eType);
    FeToggleButtonParseChoices(psToggle, s.pszChoices);
    if (s.bLocked)
        for (FeButton* ps : {psToggle, psFifteen, psSixteen})
            if (ps != NULL)
                FeButtonDisable(ps);
    // Selecting comes after parsing, because the caption has to be in the new list of choices.
    FeToggleButtonSelect(psToggle, s.pszSelected);
    if (eType >= TT_INTERNATIONAL_KNOCKOUT && eType <= TT_STATE_ONE_DAY_CUP && eType != TT_TEST_CHAMPIONSHIP &&
        eType != TT_ENGLISH_COUNTY_SEASON && eType != TT_AUSTRALIAN_STATE_SEASON) {
        FeScreen* psScreen = ScreenOf(kStatsScreen);
        if (psScreen != NULL && psScreen->pFocusedButton == psToggle)
            FeButtonSendMsg(psToggle, MsgDownPress);
        FeButtonDisable(psToggle);
    }
    return FE_HANDLED;
}

// Keeps the chosen class for later as its index in s_apszClasses, so the order of that table is
// the meaning of miStatsMatchType: "odi" stores 1 and "test" stores 3. Case is ignored, and a
// caption that matches nothing leaves the earlier value in place.
int OnStatisticsMainTransitionOut(void*)
{
    const char* pszClass = FeButtonGetText(FeGetScreenButton(kStatsScreen, 0, 4));
    if (pszClass == NULL)
        return FE_HANDLED;
    static const char* const s_apszClasses[4] = {"one day", "odi", "first class", "test"};
    for (int i = 0; i < 4; ++i)
        if (PlatStrCaseCmp(pszClass, s_apszClasses[i]) == 0)
            FeGetRoot()->miStatsMatchType = i;
    return FE_HANDLED;
}

// Redraws the scorecard from the captions of the two toggles, so callers must have stepped or
// selected them beforehand. If the list, a toggle or one of the four checked buttons is absent,
// nothing is changed. Buttons 150 and 151 are not part of that check, because SetNumber passes
// them to StatsSetText, which accepts null.
void ScoreCardShowSelection(FeListControl* psList, FeButton* psTypeToggle, FeButton* psInningsToggle)
{
    FeButton* psExtras = FeGetScreenButton(kScoreCardScreen, 200, 124);
    FeButton* psWickets = FeGetScreenButton(kScoreCardScreen, 200, 126);
    FeButton* psTotal = FeGetScreenButton(kScoreCardScreen, 200, 128);
    FeButton* psNine = FeGetScreenButton(kScoreCardScreen, 100, 9);
    FeButton* psExtrasTotal = FeGetScreenButton(kScoreCardScreen, 200, 150);
    FeButton* psRuns = FeGetScreenButton(kScoreCardScreen, 200, 151);
    if (psList == NULL || psTypeToggle == NULL || psInningsToggle == NULL || psExtras == NULL || psWickets == NULL ||
        psTotal == NULL || psNine == NULL)
        return;
    CRICKETMATCH* m = MatchGetRecord();
    // Equal team ids mean there are no two sides to show: the list is emptied and the three texts
    // are blanked instead of being built from the record.
    if (m->m_asTeam[0].m_iTeamId == m->m_asTeam[1].m_iTeamId) {
        FeListControlClear(psList);
        for (FeButton* ps : {psExtras, psWickets, psTotal})
            StatsSetText(ps, " ");
        FeScreen* psScreen = ScreenOf(kScoreCardScreen);
        // Read before button 9 is disabled. If it holds the focus it gets its mouse-off first and
        // the type toggle takes over the focus afterwards, so the focus does not stay on a
        // disabled button.
        const bool bFocused = psScreen != NULL && psScreen->pFocusedButton == psNine;
        if (bFocused)
            FeButtonSendMsg(psNine, MsgMouseOff);
        FeButtonDisable(psNine);
        if (bFocused)
            Focus(psScreen, 100, psTypeToggle);
        return;
    }
    // Undoes the disabling done by an earlier call that found equal team ids.
    FeButtonEnable(psNine);
    const int32_t aiColumns[7] = {0, 38, 238, 338, 438, 538, 638};
    for (int i = 0; i < 7; ++i)
        psList->aiColumnX[i] = aiColumns[i];
    // The innings comes from the toggle's caption and then indexes the per-innings arrays below.
    // The captions built in OnScoreCardTransitionIn must therefore stay in the form
    // ScoreCardInningsFromCaption reads.
    const int iInnings = ScoreCardInningsFromCaption(FeButtonGetText(psInningsToggle));
    const char* pszType = FeButtonGetText(psTypeToggle);
    // Only "batting" and "bowling" are compared. Any other caption, such as "scorecard", and a
    // missing one fall through to the batting list.
    if (pszType != NULL && PlatStrCaseCmp(pszType, "batting") == 0)
        ScoreCardFillBattingDetailList(psList, m, iInnings);
    else if (pszType != NULL && PlatStrCaseCmp(pszType, "bowling") == 0)
        ScoreCardFillBowlingList(psList, m, iInnings);
    else
        ScoreCardFillBattingList(psList, m, iInnings);

    char sz[kScoreCardTextBytes];
    // One buffer serves all three texts, so each is handed over before the next is built.
    ScoreCardBuildExtrasText(sz, iInnings);
    SetLowerText(psExtras, sz);
    ScoreCardBuildFallOfWicketsText(sz, iInnings);
    SetLowerText(psWickets, sz);
    ScoreCardBuildInningsTotalText(sz, iInnings);
    SetLowerText(psTotal, sz);
    // Extras are the sum of four counts: 3 wides, 2 no-balls, 4 byes and 1 leg bye show as 10.
    SetNumber(psExtrasTotal, m->m_asWides[iInnings] + m->m_asNoBalls[iInnings] + m->m_asByes[iInnings] +
                                 m->m_asLegByes[iInnings]);
    const int iRuns = m->m_asRuns[iInnings];
    // The first innings' runs can be stored as -1 minus the runs, and this turns them back: -251
    // shows as 250 and -1 as 0. The other innings are shown as stored.
    SetNumber(psRuns, iInnings == 0 && iRuns < 0 ? -1 - iRuns : iRuns);
}

// Expects the screen itself as its target and rebuilds the innings toggle for the current match.
// The choices are added before one is selected, and the closing call to ScoreCardShowSelection
// depends on both selections being made.
int OnScoreCardTransitionIn(void* pTarget)
{
    FeScreen* psScreen = (FeScreen*)pTarget;
    if (psScreen == NULL || psScreen->pWindows == NULL)
        return FE_HANDLED;
    FeWindow* psWindow = FeFindWindow(psScreen->pWindows, 100);
    FeButton* psInnings = psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, 7) : NULL;
    FeButton* psType = psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, 5) : NULL;
    FeListControl* psList = psScreen->pListControls;
    if (psList == NULL || psInnings == NULL || psType == NULL)
        return FE_HANDLED;
    CRICKETMATCH* m = MatchGetRecord();
    ScoreCardFillBattingList(psList, m, 0);

    FeToggleButtonClearChoices(psInnings);
    // Copies, since lowering works in place and would otherwise change the team table's own codes.
    char aszCodes[2][16];
    for (int i = 0; i < 2; ++i) {
        snprintf(aszCodes[i], sizeof(aszCodes[i]), "%s", TeamGetById((int)m->m_asTeam[i].m_iTeamId)->m_pszCode);
        UtilStrLower(aszCodes[i]);
    }
    // Index of the side that started batting. It falls back to 0 when both ids are equal or the
    // starter is not the second team.
    const int iStartSide = m->m_iStartBattingTeam == m->m_asTeam[1].m_iTeamId &&
                                   m->m_asTeam[1].m_iTeamId != m->m_asTeam[0].m_iTeamId
                               ? 1
                               : 0;
    char szChoice[48], szSelected[48];
    if (m->m_ucInningsCount == 2 || m->m_ucInningsCount == 4) {
        const bool bFour = m->m_ucInningsCount == 4;
        // k % 2 picks the side and k < 2 the first innings. With codes "aaa" and "bbb", four
        // innings give "aaa, 1st innings", "bbb, 1st innings", "aaa, 2nd innings", "bbb, 2nd
        // innings", and two give "aaa innings", "bbb innings".
        for (int k = 0; k < (bFour ? 4 : 2); ++k) {
            snprintf(szChoice, sizeof(szChoice), bFour ? (k < 2 ? "%s, 1st innings" : "%s, 2nd innings") : "%s innings",
                     aszCodes[k % 2]);
            FeToggleButtonAddChoice(psInnings, szChoice);
        }
        // Must be spelled exactly like one of the choices just added, because the toggle is
        // selected by text.
        snprintf(szSelected, sizeof(szSelected), bFour ? "%s, 1st innings" : "%s innings", aszCodes[iStartSide]);
    } else {
        // Any count other than 2 or 4 gets captions without team codes.
        FeToggleButtonAddChoice(psInnings, "1st innings");
        FeToggleButtonAddChoice(psInnings, "2nd innings");
        snprintf(szSelected, sizeof(szSelected), "1st innings");
    }
    FeToggleButtonNext(psInnings);
    FeToggleButtonSelect(psInnings, szSelected);
    FeToggleButtonSelect(psType, "scorecard");
    ScoreCardShowSelection(psList, psType, psInnings);
    return FE_HANDLED;
}

// The toggle steps first, because ScoreCardShowSelection reads its new caption. The target is the
// type toggle itself, and the innings toggle is looked up by id.
int OnScoreCardTypeR1(void* pTarget)
{
    FeButtonOnR1(pTarget);
    ScoreCardShowSelection(ListsOf(kScoreCardScreen), (FeButton*)pTarget, FeGetScreenButton(kScoreCardScreen, 100, 7));
    return FE_HANDLED;
}

int OnScoreCardTypeL1(void* pTarget)
{
    FeButtonOnL1(pTarget);
    ScoreCardShowSelection(ListsOf(kScoreCardScreen), (FeButton*)pTarget, FeGetScreenButton(kScoreCardScreen, 100, 7));
    return FE_HANDLED;
}

// Here the target is the innings toggle and the type toggle is the one looked up. As above, the
// step has to precede the redraw.
int OnScoreCardInningsR1(void* pTarget)
{
    FeButtonOnR1(pTarget);
    ScoreCardShowSelection(ListsOf(kScoreCardScreen), FeGetScreenButton(kScoreCardScreen, 100, 5), (FeButton*)pTarget);
    return FE_HANDLED;
}

int OnScoreCardInningsL1(void* pTarget)
{
    FeButtonOnL1(pTarget);
    ScoreCardShowSelection(ListsOf(kScoreCardScreen), FeGetScreenButton(kScoreCardScreen, 100, 5), (FeButton*)pTarget);
    return FE_HANDLED;
}

int OnScoreCardInningsMouseOver(void* pTarget)
{
    OnMouseOver(pTarget);
    ShowInningsLabels((FeButton*)pTarget, 255);
    return FE_HANDLED;
}

// Hides the labels that OnScoreCardInningsMouseOver showed, after the common handler has run.
int OnScoreCardInningsMouseOff(void* pTarget)
{
    OnMouseOff(pTarget);
    ShowInningsLabels((FeButton*)pTarget, 0);
    return FE_HANDLED;
}

int OnSummaryTransitionIn(void* pTarget)
{
    if (pTarget == NULL)
        return FE_HANDLED;
    // May answer null. StatsSetText accepts that, while the texture calls below test for it first.
    auto Button = [](int iId) { return FeGetScreenButton(kSummaryScreen, 100, iId); };
    const CRICKETMATCH* m = MatchGetRecord();
    const int iHome = (int)m->m_asTeam[0].m_iTeamId, iAway = (int)m->m_asTeam[1].m_iTeamId;
    if (Button(200) != NULL)
        FeButtonSetTexture(Button(200), TeamGetById(iHome)->m_pszBadge);
    if (Button(201) != NULL)
        FeButtonSetTexture(Button(201), TeamGetById(iAway)->m_pszBadge);
    StatsSetText(Button(5), FeLowerText(TeamGetById(iHome)->m_pszName));
    StatsSetText(Button(7), FeLowerText(TeamGetById(iAway)->m_pszName));

    const int iFirst = (int)m->m_iFirstBattingTeam;
    // Any first side other than the home team makes the home team second, so the two always cover
    // batting order rather than home and away.
    const int iSecond = iFirst == iHome ? iAway : iHome;
    const bool bFollowOn = m->m_ucFollowOn != 0;
    // The first side's second innings is innings 2 (3 after a follow-on), the other's 3 (2).
    const int aiSecondInnings[2] = {bFollowOn ? 3 : 2, bFollowOn ? 2 : 3};
    char aszLines[4][kScoreCardTextBytes];
    for (auto& sz : aszLines)
        snprintf(sz, sizeof(sz), " ");
    // iSide counts in batting order and is also the index of that side's first innings. After a
    // follow-on the first side owns innings 0 and 3 and the other 1 and 2; otherwise they own 0
    // and 2, and 1 and 3.
    for (int iSide = 0; iSide < 2; ++iSide) {
        const int j = aiSecondInnings[iSide];
        char szScore[kScoreCardTextBytes];
        SummaryBuildSideScoreText(szScore, m->m_asRuns[iSide], m->m_asRuns[j], m->m_asWickets[iSide],
                                  m->m_asWickets[j], m->m_aucDeclared[iSide], m->m_aucDeclared[j]);
        char szCode[16];
        snprintf(szCode, sizeof(szCode), "%s", TeamGetById(iSide == 0 ? iFirst : iSecond)->m_pszCode);
        // Runs of -1 mark a second innings that has not been played, which leaves its line blank.
        SideLines(aszLines, iSide, j, szCode, szScore, m->m_asRuns[j] != -1);
    }
    // The buttons in innings order, not by side: the "1st" line goes to button 6 and the "4th" to
    // button 12.
    const int aiLineButtons[4] = {6, 8, 11, 12};
    for (int k = 0; k < 4; ++k)
        StatsSetText(Button(aiLineButtons[k]), UtilStrLower(aszLines[k]));

    // A stadium without information leaves just "at " on the button.
    const char* const* ppszStadium = StadiumGetInfo(m->m_usStadium);
    char szVenue[kScoreCardTextBytes];
    snprintf(szVenue, sizeof(szVenue), "at %s", ppszStadium != NULL ? ppszStadium[STADIUM_NAME] : "");
    StatsSetText(Button(9), UtilStrLower(szVenue));
    char szResult[kScoreCardResultBytes];
    // The sides are passed in batting order, to match the order of the innings arrays.
    ScoreCardBuildResultText(m->m_asRuns, szResult, iFirst, iSecond, m->m_asWickets, m->m_ucFollowOn,
                             m->m_asEarlyScore);
    StatsSetText(Button(10), UtilStrLower(szResult));
    FeFrameShowRightFooter(0);
    return FE_HANDLED;
}

// Opens the day screen for a positive id and shows the message box for 0. On -1, a stage without a
// screen, the button does nothing.
int OnScoreCardTriangle(void*)
{
    const int iScreen = DayScreen(FeGetRoot()->msTournament);
    if (iScreen > 0)
        SetCurrentScreen(iScreen);
    else if (iScreen == 0)
        FeMessageBox("triangle not implemented for this tournament!", "ok", NULL, 0);
    return FE_HANDLED;
}
