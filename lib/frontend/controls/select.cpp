// The controller-select screens before a competition fixture and before practice, and the
// routines every controller-select screen shares: the moves toward a side and the icons.
#include <cstdio>
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/frontend/controls/controls.h"
#include "lib/frontend/frontend.h"
#include "lib/match/database/database.h"
#include "lib/match/setup/setup.h"
#include "lib/system/pad/pad.h"
#include "lib/tournament/tournament.h"

namespace {

// Puts controllers on the two sides of a match and draws where each one stands. Entering a screen
// first takes all controllers off their sides, then installs a tick on window 0. Button handlers
// only change the assignment held by the match setup. The tick reads that assignment back and
// moves the icons, so handlers never touch the screen themselves. A side is 0 or 1, and -1 means
// no side.
constexpr int kBadgeSide0 = 200;
constexpr int kBadgeSide1 = 201;
constexpr int kNameSide0 = 4;
constexpr int kNameSide1 = 5;
constexpr int kFirstIcon = 11;  // controller n's icon is 11 + 2n
constexpr float kIconX[3] = {256.0f, 128.0f, 384.0f};  // by side + 1: none, side 0, side 1
constexpr uint8_t kAlphaPresent = 255;
constexpr uint8_t kAlphaMissing = 64;
constexpr int kPracticeControllers = 2;
constexpr int kSideControls[2] = {30, 35};  // each side's three extra controls from here
constexpr int kSideControlCount = 3;

FeWindow* SelectWindow0(FeScreen* psScreen)
{
    return psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
}

// A missing window, an empty control list and an unknown id all give NULL, so callers have one
// pointer to test.
FeButton* SelectControl(FeWindow* psWindow, int iId)
{
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iId) : NULL;
}

void SetTexture(FeButton* psButton, const char* pszName)
{
    if (psButton == NULL || (psButton->eType != FEBT_TEXTBUTTON && psButton->eType != FEBT_IMAGEBUTTON))
        return;
    // The icon tick calls this on each pass, so the texture is set only when its name differs,
    // case included.
    if (psButton->sText.pszTexture == NULL || strcmp(psButton->sText.pszTexture, pszName) != 0)
        FeButtonSetTexture(psButton, pszName);
}

// When the side has no team record, the badge and name already on screen stay as they are.
void ShowSide(FeWindow* psWindow, int iSide, int iBadge, int iName, bool bColouredBadge)
{
    const CRICKETTEAM* psTeam = TeamGetById(MatchSetupGetTeamId(iSide));
    if (psTeam == NULL)
        return;
    if (FeButton* ps = SelectControl(psWindow, iBadge))
        FeButtonSetTexture(ps, bColouredBadge ? psTeam->m_pszBadgeAlt : psTeam->m_pszBadge);
    if (FeButton* ps = SelectControl(psWindow, iName))
        FeButtonSetText(ps, FeLowerText(psTeam->m_pszName));
}

// Covers all kFeControllers, even for practice, where only the first two can be moved.
void UnassignAll(void)
{
    for (int i = 0; i < kFeControllers; ++i)
        MatchSetupUnassignController(i);
}

// The national league, alone or as the English season's current part, shows its badges in
// colour.
bool NationalLeagueNow(void)
{
    const CRICKETTOURNAMENT& r = FeGetRoot()->msTournament;
    if (r.eType == TT_NATIONAL_LEAGUE)
        return true;
    // A season holds several competitions in turn, so the type of its current part decides, not
    // the season's own type.
    return r.eType == TT_ENGLISH_COUNTY_SEASON && r.EnglishSeason.CurrentHead.eType == TT_NATIONAL_LEAGUE;
}

// Practice: one controller a side. The other controller already on the side refuses.
int PracticeMoveToward(int iSide, uint32_t uButton, uint32_t uStick)
{
    if (PadFindActive() == NULL)
        return FE_HANDLED;
    for (int i = 0; i < kPracticeControllers; ++i) {
        if (!FeControllerPresses(i, uButton, uStick))
            continue;
        // Crossing over takes two presses: with iSide 0, a controller on side 1 first goes back to
        // the middle, and the next press puts it on side 0.
        if (MatchSetupGetControllerSide(i) == 1 - iSide) {
            MatchSetupUnassignController(i);
            continue;
        }
        // With two controllers, 1 - i is the other one. If both press left from the middle,
        // controller 0 takes side 0 and controller 1 is then refused; the move already made
        // stands.
        if (MatchSetupGetControllerSide(1 - i) == iSide)
            return FE_REFUSED;
        MatchSetupAssignController(iSide, i);
    }
    return FE_HANDLED;
}

}  // namespace

// The button and the stick count alike, and a controller without a pad presses nothing.
bool FeControllerPresses(int iController, uint32_t uButton, uint32_t uStick)
{
    const S_Pad* pPad = PadGetPlayerPad(iController);
    return pPad != NULL && (PadTestInput(pPad, uButton) || PadTestInput(pPad, uStick));
}

// Works like the practice move but without its limit, so several controllers may share a side. One
// on the opposite side is only unassigned by the first press.
int FeControllersMoveToward(int iSide, uint32_t uButton, uint32_t uStick, int iControllers)
{
    if (PadFindActive() == NULL)
        return FE_HANDLED;
    for (int i = 0; i < iControllers; ++i) {
        if (!FeControllerPresses(i, uButton, uStick))
            continue;
        if (MatchSetupGetControllerSide(i) == 1 - iSide)
            MatchSetupUnassignController(i);
        else
            MatchSetupAssignController(iSide, i);
    }
    return FE_HANDLED;
}

void FeControllerIconsTick(FeWindow* psWindow, int iControllers)
{
    for (int i = 0; i < iControllers; ++i) {
        FeButton* psIcon = SelectControl(psWindow, kFirstIcon + 2 * i);
        if (psIcon == NULL || (psIcon->eType != FEBT_TEXTBUTTON && psIcon->eType != FEBT_IMAGEBUTTON))
            continue;
        // Side -1, 0 or 1 becomes index 0, 1 or 2, giving x 256, 128 or 384. It is read before the
        // missing-device branch below, so a controller unassigned there moves to the middle on the
        // next tick.
        psIcon->sText.fX = kIconX[MatchSetupGetControllerSide(i) + 1];
        const S_Pad* pPad = PadGetPlayerPad(i);
        char szTexture[32];
        if (pPad != NULL && pPad->bPresent) {
            // Texture names count controllers from 1: controller 0 on a keyboard gives
            // "controler1key".
            snprintf(szTexture, sizeof(szTexture), "controler%d%s", i + 1,
                     pPad->iDeviceKind == kPadDeviceKeyboard ? "key" : "pc");
            psIcon->sText.sBackColour.alpha = kAlphaPresent;
        } else {
            // A controller without its device can never stay on a side.
            snprintf(szTexture, sizeof(szTexture), "controler%d%s", i + 1, i == 0 ? "key" : "pc");
            psIcon->sText.sBackColour.alpha = kAlphaMissing;
            MatchSetupUnassignController(i);
        }
        SetTexture(psIcon, szTexture);
        // Position and alpha are written straight into the button, not through a setter, so it is
        // marked dirty here.
        psIcon->sText.uFlags |= FEBF_DIRTY;
    }
}

// Unassigning comes before the window test, so old assignments are dropped even when the screen
// has no window 0.
void FeControllerSelectEnter(FeScreen* psScreen, bool bColouredBadge, FeControllerTickFn pfnTick)
{
    UnassignAll();
    FeWindow* psWindow = SelectWindow0(psScreen);
    if (psWindow == NULL)
        return;
    ShowSide(psWindow, 0, kBadgeSide0, kNameSide0, bColouredBadge);
    ShowSide(psWindow, 1, kBadgeSide1, kNameSide1, bColouredBadge);
    psWindow->pfnTick = pfnTick;
}

int OnTmntControllerSelectTransitionIn(void* pTarget)
{
    FeControllerSelectEnter((FeScreen*)pTarget, NationalLeagueNow(), TmntControllerSelectTick);
    return FE_HANDLED;
}

int OnTmntControllerSelectTriangle(void* pTarget)
{
    // The snapshot must be restored before the score card's handler runs, since that handler takes
    // over the navigation from here.
    FeRestoreMatchSnapshot();
    return OnScoreCardTriangle(pTarget);
}

uint8_t TmntControllerSelectTick(FeWindow* psWindow, float)
{
    for (int iSide = 0; iSide < 2; ++iSide) {
        const int bShow = MatchSetupSideHasController(iSide) ? 1 : 0;
        // Side 0 owns controls 30 to 32 and side 1 owns 35 to 37. They show only while the side
        // has a controller.
        for (int k = 0; k < kSideControlCount; ++k)
            if (FeButton* ps = SelectControl(psWindow, kSideControls[iSide] + k))
                FeButtonSetVisible(ps, bShow);
    }
    FeControllerIconsTick(psWindow, kFeControllers);
    return 0;
}

// Practice fills no badges or names, so it installs its tick directly instead of using
// FeControllerSelectEnter.
int OnPracticeControllerSelectTransitionIn(void* pTarget)
{
    UnassignAll();
    if (FeWindow* psWindow = SelectWindow0((FeScreen*)pTarget))
        psWindow->pfnTick = PracticeControllerSelectTick;
    return FE_HANDLED;
}

int OnPracticeControllerSelectLeft(void*)
{
    // Left means side 0, in line with its icon position of 128, left of the middle at 256.
    return PracticeMoveToward(0, PAD_LEFT, kPadTestLeftLeft);
}

int OnPracticeControllerSelectRight(void*)
{
    return PracticeMoveToward(1, PAD_RIGHT, kPadTestLeftRight);
}

uint8_t PracticeControllerSelectTick(FeWindow* psWindow, float)
{
    FeControllerIconsTick(psWindow, kPracticeControllers);
    return 0;
}
