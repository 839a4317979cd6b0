// The county screens' small handlers: the jumps between them, the scorecards of the two
// leagues, the settings toggles, the county main menu's picture and the team select panel.
#include "platform/os/os.h"

#include <cstdio>
#include <initializer_list>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/county/county.h"
#include "lib/frontend/frontend.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

namespace {

int GoTo(int iScreen)
{
    SetCurrentScreen(iScreen);
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// Settings toggles: a real schedule fixes the divisions to the 2003 ones.

int ScheduleToggle(void* pTarget, int iScreen, int iRead, int iFirst, int iSecond, int iThird)
{
    // Steps the toggle first, so that the caption read next is the new choice and not the one
    // being left.
    FeButtonOnL1(pTarget);
    const char* pszChoice = FeButtonGetText(FeGetScreenButton(iScreen, 0, iRead));
    // The comparison ignores case. A control without text counts as no real schedule, which leaves
    // the three division controls enabled.
    const bool bReal = pszChoice != NULL && PlatStrCaseCmp(pszChoice, "2003") == 0;
    for (int iId : {iFirst, iSecond, iThird}) {
        FeButton* ps = FeGetScreenButton(iScreen, 0, iId);
        if (ps == NULL)
            continue;
        if (bReal)
            FeButtonDisable(ps);
        else
            FeButtonEnable(ps);
    }
    // Only the first of the three controls is moved to "2003". Going back to another schedule
    // enables the controls again but does not restore an earlier choice.
    if (bReal)
        if (FeButton* ps = FeGetScreenButton(iScreen, 0, iFirst))
            FeToggleButtonSelect(ps, "2003");
    return FE_HANDLED;
}

// ---------------------------------------------------------------------------------------
// The county main menu's picture, by the entry focused or under the pointer.

void ScreensShowMainPicture(const FeButton* psButton)
{
    static const char* const s_apszPictures[4] = {"ec_season", "ec_champ", "ec_ncl", "ec_cup"};
    // The menu entries 4 to 7 map to the table from 0, so entry 6 gives index 2, "ec_ncl". Another
    // id leaves the picture as it is.
    const int iId = FeButtonGetId(psButton);
    FeButton* psPicture = FeGetScreenButton(kEcMainScreen, 0, 10);
    if (psPicture != NULL && iId >= 4 && iId <= 7)
        FeButtonSetTexture(psPicture, s_apszPictures[iId - 4]);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Scorecards and the team select panel (three rating bars, the overall rating and the
// name), shared with the state screens

int EcGoToScorecard(int iScreen, const char* pszMissing)
{
    // Searched for in the list of all screens, because the scorecard is not yet the current one.
    // If it is not found, the player stays on the present screen.
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, iScreen);
    if (psScreen == NULL)
        return FE_HANDLED;
    FeListControl* psList = psScreen->pListControls;
    // The list is filled before the jump, so the screen opens with its rows in place, and
    // activated only after it. A missing list is logged, but the jump still happens.
    if (psList != NULL)
        ScoreCardFillBattingList(psList, MatchGetRecord(), 0);
    else
        LogPrintf("%s", pszMissing);
    SetCurrentScreen(iScreen);
    if (psList != NULL)
        FeListControlActivate(psList);
    return FE_HANDLED;
}

// Moves toggle 1 of the scorecard one step and refills the list to suit the caption it lands on.
// Without the list or the toggle nothing changes. bLogMissing affects just the log lines about
// missing parts.
int EcStepScorecard(int iScreen, bool bForward, bool bLogMissing)
{
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, iScreen);
    FeWindow* psWindow = psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
    if (bLogMissing && psScreen != NULL && psWindow == NULL)
        LogPrintf("Found No Window\n");
    FeListControl* psList = psScreen != NULL ? psScreen->pListControls : NULL;
    FeButton* psToggle = psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, 1) : NULL;
    if (psList == NULL || psToggle == NULL) {
        // Logged only if a window was found, since a missing window has had its own line above.
        if (bLogMissing && psWindow != NULL)
            LogPrintf("Found no List contorl or now button");
        return FE_HANDLED;
    }
    if (bForward)
        FeButtonOnR1(psToggle);
    else
        FeButtonOnL1(psToggle);
    // Read after the step, so the list matches the new caption.
    const char* pszChoice = FeButtonGetText(psToggle);
    CRICKETMATCH* m = MatchGetRecord();
    if (pszChoice != NULL && PlatStrCaseCmp(pszChoice, "scorecard") == 0) {
        ScoreCardFillBattingList(psList, m, 0);
        LogPrintf("scorecard\n");
    } else if (pszChoice != NULL && PlatStrCaseCmp(pszChoice, "batting") == 0) {
        ScoreCardFillBattingDetailList(psList, m, 0);
        LogPrintf("batting\n");
    } else if (pszChoice != NULL && PlatStrCaseCmp(pszChoice, "bowling") == 0) {
        ScoreCardFillBowlingList(psList, m, 0);
        LogPrintf("bowling\n");
    } else {
        // A caption that is none of the three leaves the list's rows alone and is only logged; the
        // bars show up stray spaces.
        LogPrintf("|%s|\n", pszChoice != NULL ? pszChoice : "");
    }
    return FE_HANDLED;
}

// Sets a target and a tick function instead of the value itself, so the bar slides there over
// later ticks. Other kinds of button are refused, because sSlider is meant for sliders only.
void EcSlideTo(FeButton* psSlider, int iTarget)
{
    if (psSlider == NULL || psSlider->eType != FEBT_SLIDER)
        return;
    psSlider->sSlider.sTarget = (int16_t)iTarget;
    psSlider->sSlider.uFlags |= FESF_DIRTY;
    psSlider->sSlider.pfnTick = FeSliderSlideTick;
}

// NULL stands for no screen, no window or no controls alike, so callers need one test before they
// search the list.
FeListNode* EcCurrentControls(void)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    FeWindow* psWindow = psScreen != NULL ? psScreen->pCurrentWindow : NULL;
    return psWindow != NULL ? psWindow->pButtons : NULL;
}


int OnGoToEnglish1DayTeamSelect(void*)
{
    return GoTo(kEc1DayTeamSelectScreen);
}

int OnGoToEnglishKnockoutTeamSelect(void*)
{
    return GoTo(kEcKnockoutTeamSelectScreen);
}

// Only changes the screen: the day screen shows what was last written into it, and the tournament
// record is not touched.
int OnReturnToEnglishCountyChampionshipDay(void*)
{
    return GoTo(kEcChampionshipDayScreen);
}

int OnReturnToEnglishCounty1DayDay(void*)
{
    return GoTo(kEc1DayDayScreen);
}

int OnReturnToEnglishCountyKnockoutDay(void*)
{
    return GoTo(kEcKnockoutDayScreen);
}

int OnGoToEnglishCountyChampionshipScorecard(void*)
{
    return EcGoToScorecard(kEcChampionshipScorecardScreen, "Unable to find SID_ENGLISH_CNTY_CHSHIP_SCORECARD screen\n");
}

int OnGoToEnglishCounty1DayScorecard(void*)
{
    return EcGoToScorecard(kEc1DayScorecardScreen, "Unable to find SID_ENGLISH_CNTY_1DAY_SCORECARD screen\n");
}

// The R1 handlers step the toggle forward and the L1 handlers step it back; both refill the same
// list.
int OnEnglishCountyChampionshipScorecardR1(void*)
{
    return EcStepScorecard(kEcChampionshipScorecardScreen, true, false);
}

int OnEnglishCountyChampionshipScorecardL1(void*)
{
    return EcStepScorecard(kEcChampionshipScorecardScreen, false, false);
}

int OnEnglishCounty1DayScorecardR1(void*)
{
    return EcStepScorecard(kEc1DayScorecardScreen, true, false);
}

int OnEnglishCounty1DayScorecardL1(void*)
{
    return EcStepScorecard(kEc1DayScorecardScreen, false, false);
}

int OnEcChampionshipScheduleToggle(void* pTarget)
{
    return ScheduleToggle(pTarget, kEcChampionshipSettingsScreen, 15, 7, 6, 8);
}

int OnEc1DayScheduleToggle(void* pTarget)
{
    return ScheduleToggle(pTarget, kEc1DaySettingsScreen, 15, 7, 6, 8);
}

// The season's settings screen numbers its controls differently: the schedule is read from 9, and
// 12 is the control moved to "2003".
int OnEcSeasonScheduleToggle(void* pTarget)
{
    return ScheduleToggle(pTarget, kEcSeasonSettingsScreen, 9, 12, 11, 13);
}

int OnEcMainTransitionIn(void*)
{
    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    // Shows the picture of the entry that has the focus on arrival, before the pointer has moved
    // over anything.
    if (psScreen != NULL)
        ScreensShowMainPicture(psScreen->pFocusedButton);
    return FE_HANDLED;
}

// The team select panel: three rating bars (sliders iFirstSlider to iFirstSlider + 2: fielding,
// bowling, batting), the overall rating and the name of the team; missing controls leave it as
// it is.
void EcFillTeamPanel(int iTeam, int iFirstSlider, int iRating, int iName)
{
    FeListNode* psControls = EcCurrentControls();
    if (psControls == NULL)
        return;
    FeButton* aps[3] = {ListFindButton(psControls, iFirstSlider), ListFindButton(psControls, iFirstSlider + 1),
                        ListFindButton(psControls, iFirstSlider + 2)};
    FeButton* psRating = ListFindButton(psControls, iRating);
    FeButton* psName = ListFindButton(psControls, iName);
    // All five controls are checked before the first write, so the panel never shows one team's
    // bars beside another team's name because a control is missing.
    if (aps[0] == NULL || aps[1] == NULL || aps[2] == NULL || psRating == NULL || psName == NULL)
        return;
    // Without ratings the bars and the number keep their earlier values, while the name below
    // still changes.
    if (const uint8_t* puc = TeamListGetRatings(iTeam)) {
        // The ratings are stored in the opposite order to the sliders: bars 0, 1 and 2 take bytes
        // 3, 2 and 1. Byte 0 is the overall rating.
        for (int k = 0; k < 3; ++k)
            EcSlideTo(aps[k], puc[3 - k]);
        // A rating is one byte, so at most three digits and the terminator go into the buffer.
        char sz[16];
        FeButtonSetText(psRating, FeIntToText(puc[0], sz));
    }
    FeButtonSetText(psName, FeLowerText(TeamGetById(iTeam)->m_pszName));
}

// The same panel emptied: bars at 0, rating "0", no name.
void EcClearTeamPanel(int iFirstSlider, int iRating, int iName)
{
    FeListNode* psControls = EcCurrentControls();
    if (psControls == NULL)
        return;
    // Unlike EcFillTeamPanel, each control is handled on its own here: EcSlideTo ignores a missing
    // bar, and the others are still emptied.
    for (int k = 0; k < 3; ++k)
        EcSlideTo(ListFindButton(psControls, iFirstSlider + k), 0);
    if (FeButton* ps = ListFindButton(psControls, iRating))
        FeButtonSetText(ps, "0");
    if (FeButton* ps = ListFindButton(psControls, iName))
        FeButtonSetText(ps, " ");
}

int OnEcMainMouseOver(void* pTarget)
{
    OnMouseOver(pTarget);
    ScreensShowMainPicture((FeButton*)pTarget);
    return FE_HANDLED;
}

int OnEcTeamSelectMouseOver(void* pTarget)
{
    const int iTeam = EcCountyTeamOfControl(FeButtonGetId((FeButton*)pTarget));
    // Sliders 110, 111 and 112 are the bars, 105 is the rating and 91 the name.
    // OnEcContinueMouseOver must use the same ids to empty the panel.
    EcFillTeamPanel(iTeam, 110, 105, 91);
    return FE_HANDLED;
}

int OnEcContinueMouseOver(void* pTarget)
{
    OnMouseOver(pTarget);
    // The continue button stands for no team, so the panel is emptied instead of keeping the last
    // county pointed at.
    EcClearTeamPanel(110, 105, 91);
    return FE_HANDLED;
}
