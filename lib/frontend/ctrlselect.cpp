// The play-now controller-select screen: the players move their controllers' icons under
// the side they take (left column side 0, right column side 1, the middle none) before the
// match starts. The assignments live in the match set-up.
#include <cstdio>
#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"
#include "lib/match/database/database.h"
#include "lib/match/setup/setup.h"
#include "lib/system/pad/pad.h"

namespace {

constexpr int kBadgeSide0 = 200;
constexpr int kBadgeSide1 = 201;
constexpr int kNameSide0 = 4;
constexpr int kNameSide1 = 5;
constexpr int kFirstIcon = 11;  // controller n's icon is 11 + 2n
constexpr float kIconX[3] = {256.0f, 128.0f, 384.0f};  // by side + 1: none, side 0, side 1
constexpr uint8_t kAlphaPresent = 255;
constexpr uint8_t kAlphaMissing = 64;

FeWindow* Window0(FeScreen* psScreen)
{
    return psScreen != NULL && psScreen->pWindows != NULL ? FeFindWindow(psScreen->pWindows, 0) : NULL;
}

FeButton* Control(FeWindow* psWindow, int iId)
{
    return psWindow != NULL && psWindow->pButtons != NULL ? ListFindButton(psWindow->pButtons, iId) : NULL;
}

void SetTexture(FeButton* psButton, const char* pszName)
{
    if (psButton == NULL || (psButton->eType != FEBT_TEXTBUTTON && psButton->eType != FEBT_IMAGEBUTTON))
        return;
    if (psButton->sText.pszTexture == NULL || strcmp(psButton->sText.pszTexture, pszName) != 0)
        FeButtonSetTexture(psButton, pszName);
}

void ShowSide(FeWindow* psWindow, int iSide, int iBadge, int iName)
{
    const CRICKETTEAM* psTeam = TeamGetById(MatchSetupGetTeamId(iSide));
    if (psTeam == NULL)
        return;
    if (FeButton* ps = Control(psWindow, iBadge))
        FeButtonSetTexture(ps, psTeam->m_pszBadge);
    if (FeButton* ps = Control(psWindow, iName))
        FeButtonSetText(ps, FeLowerText(psTeam->m_pszName));
}

// The pad pushed the way of the code (a button bit, or past half way on the left stick).
bool Presses(int iController, uint32_t uButton, uint32_t uStick)
{
    const S_Pad* pPad = PadGetPlayerPad(iController);
    return pPad != NULL && (PadTestInput(pPad, uButton) || PadTestInput(pPad, uStick));
}

// Each controller pushing toward a side leaves the other side, or joins this one when it
// was on none.
int MoveToward(int iSide, uint32_t uButton, uint32_t uStick)
{
    if (PadFindActive() == NULL)
        return FE_HANDLED;
    for (int i = 0; i < kFeControllers; ++i) {
        if (!Presses(i, uButton, uStick))
            continue;
        if (MatchSetupGetControllerSide(i) == 1 - iSide)
            MatchSetupUnassignController(i);
        else
            MatchSetupAssignController(iSide, i);
    }
    return FE_HANDLED;
}

}  // namespace

int OnControllerSelectTransitionIn(void* pTarget)
{
    for (int i = 0; i < kFeControllers; ++i)
        MatchSetupUnassignController(i);
    FeWindow* psWindow = Window0((FeScreen*)pTarget);
    if (psWindow == NULL)
        return FE_HANDLED;
    ShowSide(psWindow, 0, kBadgeSide0, kNameSide0);
    ShowSide(psWindow, 1, kBadgeSide1, kNameSide1);
    psWindow->pfnTick = ControllerSelectTick;
    return FE_HANDLED;
}

int OnControllerSelectLeft(void*)
{
    return MoveToward(0, PAD_LEFT, kPadTestLeftLeft);
}

int OnControllerSelectRight(void*)
{
    return MoveToward(1, PAD_RIGHT, kPadTestLeftRight);
}

// Up, down and X: the press is taken, and nothing else happens.
int OnControllerSelectUp(void*)
{
    PadFindActive();
    return FE_HANDLED;
}

uint8_t ControllerSelectTick(FeWindow* psWindow, float)
{
    for (int i = 0; i < kFeControllers; ++i) {
        FeButton* psIcon = Control(psWindow, kFirstIcon + 2 * i);
        if (psIcon == NULL || (psIcon->eType != FEBT_TEXTBUTTON && psIcon->eType != FEBT_IMAGEBUTTON))
            continue;
        psIcon->sText.fX = kIconX[MatchSetupGetControllerSide(i) + 1];
        const S_Pad* pPad = PadGetPlayerPad(i);
        char szTexture[32];
        if (pPad != NULL && pPad->bPresent) {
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
        psIcon->sText.uFlags |= FEBF_DIRTY;
    }
    return 0;
}
