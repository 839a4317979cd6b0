// The team choosers of play now (screen 1) and of the test series' screens: a step passes
// over locked teams and over the team the other side shows, then shows the team's badge and
// ratings and puts it on its side of the match set-up. The test-series twins also keep the
// host chooser's two codes in step with the two sides.
#include <cstdio>
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/frontend/common/common.h"
#include "lib/frontend/frontend.h"
#include "lib/frontend/setup/setup.h"
#include "lib/frontend/setup/setup_local.h"
#include "lib/match/database/database.h"
#include "lib/match/setup/setup.h"
#include "lib/system/log/log.h"
#include "lib/tournament/tournament.h"

using namespace fesetup;

namespace {

constexpr int kPlayNowScreen = 1;
constexpr int kChooser[2] = {2, 23};  // by side
constexpr int kBadge[2] = {200, 201};
constexpr int kRatings[2][3] = {{34, 35, 36}, {37, 38, 39}};
constexpr int kRatingText[2] = {8, 29};
constexpr int kHostChooser = 12;  // the test series' host: the two sides' codes
constexpr int kKeptCaptionBytes = 32;

int TeamOf(const FeButton* psChooser)
{
    const char* psz = Caption(psChooser);
    return psz != NULL ? FeGetTeamIdByName(psz) : kTeamNone;
}

bool Locked(const FeButton* psChooser)
{
    const int iTeam = TeamOf(psChooser);
    return UnlockIsLockableTeam(iTeam) && !UnlockIsSet(UnlockGetTeamFlag(iTeam));
}

bool ShowsOther(const FeButton* psChooser, const FeButton* psOther)
{
    const char* pszOther = Caption(psOther);
    return pszOther != NULL && Shows(psChooser, pszOther);
}

struct TEAMSTEP {
    int iSide;
    bool bForward;
    bool bOtherFirst;  // the other side's caption is tested before the lock
};

// One press. Each pass is what one run of the handler does: a step, then the two checks in
// the handler's order (a locked team runs the handler again; the other side's team is
// passed with one more step). A step that lands on a locked team after passing the other
// side's runs again too. The passes are bounded by the number of choices: a chooser on which
// every other choice is passed over comes back to the choice it showed.
int StepTeam(void* pTarget, const TEAMSTEP& s)
{
    FeButton* psChooser = (FeButton*)pTarget;
    FeWindow* psWindow = CurrentWindow(0);
    if (!IsChooser(psChooser))
        return FE_HANDLED;
    FeButton* psOther = Control(psWindow, kChooser[1 - s.iSide]);
    FeToggleChoice* psStart = psChooser->sToggle.psCurrent;
    const int iPasses = ChoiceCount(psChooser);
    bool bSettled = false;
    for (int iPass = 0; iPass < iPasses && !bSettled; ++iPass) {
        Step(psChooser, s.bForward);
        if (s.bOtherFirst) {
            if (ShowsOther(psChooser, psOther))
                Step(psChooser, s.bForward);
            bSettled = !Locked(psChooser);
        } else {
            if (Locked(psChooser))
                continue;
            if (ShowsOther(psChooser, psOther))
                Step(psChooser, s.bForward);
            bSettled = !Locked(psChooser);
        }
    }
    if (!bSettled && psStart != NULL)
        psChooser->sToggle.psCurrent = psStart;

    FeShowTeamBadge(psChooser, Control(psWindow, kBadge[s.iSide]));
    FeShowTeamRatings(Control(psWindow, kRatings[s.iSide][0]), Control(psWindow, kRatings[s.iSide][1]), psChooser,
                      Control(psWindow, kRatings[s.iSide][2]), Control(psWindow, kRatingText[s.iSide]));
    const int iTeam = TeamOf(psChooser);
    if (iTeam != kTeamNone)
        MatchSetupSetTeam(s.iSide, iTeam);
    return FE_HANDLED;
}

// The host chooser's choices become the two sides' codes, lower case, keeping its choice
// when its code is still one of them.
void RebuildHostChooser(FeButton* psHost, const FeButton* psSide0, const FeButton* psSide1)
{
    char szKept[kKeptCaptionBytes];
    snprintf(szKept, sizeof(szKept), "%s", Caption(psHost) != NULL ? Caption(psHost) : "");
    char szCodes[64];
    snprintf(szCodes, sizeof(szCodes), "%s|%s", TeamGetById(TeamOf(psSide0))->m_pszCode,
             TeamGetById(TeamOf(psSide1))->m_pszCode);
    UtilStrLower(szCodes);
    FeToggleButtonClearChoices(psHost);
    FeToggleButtonParseChoices(psHost, szCodes);
    FeToggleButtonSelect(psHost, szKept);
}

int StepTestSeriesTeam(void* pTarget, FeHandler pfnPlayNow)
{
    FeWindow* psWindow = CurrentWindow(0);
    FeButton* psHost = Control(psWindow, kHostChooser);
    FeButton* psSide0 = Control(psWindow, kChooser[0]);
    FeButton* psSide1 = Control(psWindow, kChooser[1]);
    if (!IsChooser(psHost) || psSide0 == NULL || psSide1 == NULL)
        return FE_HANDLED;
    pfnPlayNow(pTarget);
    // A locked team still shown (every choice was passed over) is stepped on again, at most
    // once round the chooser.
    for (int i = ChoiceCount((FeButton*)pTarget); i > 0 && IsChooser((FeButton*)pTarget) && Locked((FeButton*)pTarget);
         --i)
        pfnPlayNow(pTarget);
    RebuildHostChooser(psHost, psSide0, psSide1);
    return FE_HANDLED;
}

}  // namespace

int OnPlayNowTeam1L1(void* pTarget)
{
    return StepTeam(pTarget, {0, false, true});
}

int OnPlayNowTeam1R1(void* pTarget)
{
    return StepTeam(pTarget, {0, true, false});
}

int OnPlayNowTeam2L1(void* pTarget)
{
    return StepTeam(pTarget, {1, false, false});
}

int OnPlayNowTeam2R1(void* pTarget)
{
    return StepTeam(pTarget, {1, true, false});
}

int OnTestSeriesTeam1L1(void* pTarget)
{
    return StepTestSeriesTeam(pTarget, OnPlayNowTeam1L1);
}

int OnTestSeriesTeam1R1(void* pTarget)
{
    return StepTestSeriesTeam(pTarget, OnPlayNowTeam1R1);
}

int OnTestSeriesTeam2L1(void* pTarget)
{
    return StepTestSeriesTeam(pTarget, OnPlayNowTeam2L1);
}

int OnTestSeriesTeam2R1(void* pTarget)
{
    return StepTestSeriesTeam(pTarget, OnPlayNowTeam2R1);
}

int OnPlayNowTransitionOut(void* pTarget)
{
    (void)pTarget;
    const FeButton* psSide0 = FeGetScreenButton(kPlayNowScreen, 0, kChooser[0]);
    const FeButton* psSide1 = FeGetScreenButton(kPlayNowScreen, 0, kChooser[1]);
    if (psSide0 == NULL || psSide1 == NULL)
        return FE_HANDLED;
    for (int iSide = 0; iSide < 2; ++iSide) {
        const int iTeam = TeamOf(iSide == 0 ? psSide0 : psSide1);
        if (iTeam != kTeamNone)
            MatchSetupSetTeam(iSide, iTeam);
    }
    return FE_HANDLED;
}
