// The handlers every laid-out control gets: the mouse highlighting colours per kind,
// navigation between neighbours (over disabled controls in the same direction), the
// shoulder buttons that step sliders and toggles, and the play handler.
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/system/flow/flow.h"

namespace {

struct S_DefaultsRgb {
    uint8_t r, g, b;
};
constexpr S_DefaultsRgb kGold = {255, 231, 73};
constexpr S_DefaultsRgb kDarkGold = {155, 122, 0};
constexpr S_DefaultsRgb kAmber = {223, 184, 21};
constexpr S_DefaultsRgb kLightGrey = {204, 204, 204};
constexpr S_DefaultsRgb kDefaultsWhite = {255, 255, 255};

void DefaultsPaint(RwRGBA* psColour, const S_DefaultsRgb& s)
{
    psColour->red = s.r;
    psColour->green = s.g;
    psColour->blue = s.b;
}

// What one mouse handler does to each kind: the colours of the kind's parts (a NULL colour
// leaves that part), and the highlighted state (-1: left as it is). Kinds the handler does
// not serve answer 3.
struct S_MouseLook {
    const S_DefaultsRgb* psBack;     // text, image and toggle backgrounds, the animated tint, the slider outline, the entry box
    const S_DefaultsRgb* psText;     // text and toggle texts
    const S_DefaultsRgb* psFill;     // the slider's fill, the entry's text and cursor
    int iHighlight;
    bool bServesToggle;
};

int ApplyLook(void* pTarget, const S_MouseLook& sLook)
{
    FeButton* psButton = (FeButton*)pTarget;
    if (psButton == NULL)
        return FE_REFUSED;
    switch (psButton->eType) {
    case FEBT_TEXTBUTTON:
        DefaultsPaint(&psButton->sText.sBackColour, *sLook.psBack);
        DefaultsPaint(&psButton->sText.sTextColour, *sLook.psText);
        break;
    case FEBT_IMAGEBUTTON:
        DefaultsPaint(&psButton->sText.sBackColour, *sLook.psBack);
        break;
    case FEBT_ANIMBUTTON:
        DefaultsPaint(&psButton->sAnim.sTint, *sLook.psBack);
        break;
    case FEBT_3DBUTTON:
        psButton->s3D.iHighlighted = sLook.iHighlight == 0 ? 0 : 1;
        return FE_HANDLED;
    case FEBT_SLIDER:
        DefaultsPaint(&psButton->sSlider.sOutlineColour, *sLook.psBack);
        if (psButton->sSlider.psFill != NULL)
            DefaultsPaint(&psButton->sSlider.psFill->sColour, *sLook.psFill);
        break;
    case FEBT_TEXTENTRY:
        DefaultsPaint(&psButton->sEntry.sBoxColour, *sLook.psBack);
        DefaultsPaint(&psButton->sEntry.sTextColour, *sLook.psFill);
        if (psButton->sEntry.psCursor != NULL)
            DefaultsPaint(&psButton->sEntry.psCursor->sColour, *sLook.psFill);
        break;
    case FEBT_TOGGLEBUTTON:
        if (!sLook.bServesToggle)
            return FE_REFUSED;
        DefaultsPaint(&psButton->sToggle.sBackColour, *sLook.psBack);
        DefaultsPaint(&psButton->sToggle.sTextColour, *sLook.psText);
        break;
    default:
        return FE_REFUSED;
    }
    if (sLook.iHighlight >= 0)
        FeButtonSetState(psButton, FES_HIGHLIGHTED, sLook.iHighlight != 0);
    FeButtonSetState(psButton, FES_DIRTY, true);
    return FE_HANDLED;
}

// Navigation. The directions' messages and whether the slider takes part.
struct S_Direction {
    int iDirection;  // E_FeDirection
    int iMsg;
    bool bLeftRight;
};

uint16_t NeighbourOf(const FeButton* psButton, int iDirection)
{
    if (psButton->eType == FEBT_SLIDER)
        return iDirection == FEDIR_UP ? psButton->sSlider.usUp : psButton->sSlider.usDown;
    return FeButtonGetNeighbourId(psButton, iDirection);
}

bool ServesDirection(const FeButton* psButton, bool bLeftRight)
{
    switch (psButton->eType) {
    case FEBT_TEXTBUTTON:
    case FEBT_IMAGEBUTTON:
    case FEBT_ANIMBUTTON:
    case FEBT_3DBUTTON:
    case FEBT_TOGGLEBUTTON:
        return true;
    case FEBT_SLIDER:
        return !bLeftRight;
    default:
        return false;
    }
}

// The controls a press has passed over in the walk now under way (a press handed on to a
// disabled neighbour runs this handler again, nested).
std::vector<const FeButton*> g_apsWalk;

int Navigate(void* pTarget, const S_Direction& sDirection)
{
    FeButton* psButton = (FeButton*)pTarget;
    if (psButton == NULL || !ServesDirection(psButton, sDirection.bLeftRight))
        return FE_REFUSED;
    for (const FeButton* ps : g_apsWalk)
        if (ps == psButton)
            return FE_REFUSED;  // the walk came back round: every control on it is disabled

    const uint16_t usNeighbour = NeighbourOf(psButton, sDirection.iDirection);
    const int iOwnId = FeButtonGetId(psButton);
    FeButtonSetState(psButton, FES_HIGHLIGHTED, false);
    FeButtonSetState(psButton, FES_DIRTY, true);

    FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psScreen == NULL)
        return FE_REFUSED;
    FeWindow* psWindow = psScreen->pCurrentWindow;
    FeButton* psNext = NULL;
    if (psWindow != NULL && psWindow->pButtons != NULL) {
        psNext = ListFindButton(psWindow->pButtons, usNeighbour);
        if (psNext != NULL && sDirection.bLeftRight && (int)usNeighbour == iOwnId)
            return FE_REFUSED;
    }
    if (psNext == NULL && psScreen->pButtons != NULL)
        psNext = ListFindButton(psScreen->pButtons, usNeighbour);
    if (psNext == NULL)
        return FE_REFUSED;

    psScreen->pFocusedButton = psNext;
    if (psWindow != NULL)
        psWindow->usFocusedId = usNeighbour;
    if (FeButtonIsEnabled(psButton) > 0)
        FeButtonSendMsg(psButton, MsgMouseOff);
    if (FeButtonIsEnabled(psNext) > 0) {
        FeButtonSendMsg(psNext, MsgMouseOver);
        return FE_HANDLED;
    }
    g_apsWalk.push_back(psButton);
    const int iResult = FeButtonSendMsg(psNext, sDirection.iMsg);
    g_apsWalk.pop_back();
    return iResult;
}

int16_t DefaultsSliderMinimum(const FeSliderData& s)
{
    return (int16_t)(uint16_t)((s.uFlags & FESF_MIN_MASK) >> FESF_FIELD_SHIFT);
}

int Shoulder(void* pTarget, bool bRight)
{
    FeButton* psButton = (FeButton*)pTarget;
    if (psButton == NULL)
        return FE_REFUSED;
    if (psButton->eType == FEBT_SLIDER) {
        // At an end nothing moves: the tick is installed only with a new target, so a
        // target left from an earlier slide cannot move the value.
        FeSliderData& s = psButton->sSlider;
        if (!bRight && DefaultsSliderMinimum(s) < s.sValue) {
            s.sTarget = (int16_t)(s.sValue - 1);
            s.pfnTick = FeSliderSlideTick;
        } else if (bRight && s.sValue < s.sMax) {
            s.sTarget = (int16_t)(s.sValue + 1);
            s.pfnTick = FeSliderSlideTick;
        }
        return FE_HANDLED;
    }
    if (psButton->eType == FEBT_TOGGLEBUTTON)
        return (bRight ? FeToggleButtonNext(psButton) : FeToggleButtonPrev(psButton)) ? FE_HANDLED : FE_REFUSED;
    return FE_REFUSED;
}

}  // namespace

int FeButtonOnMouseOver(void* pTarget)
{
    return ApplyLook(pTarget, {&kGold, &kGold, &kAmber, 1, true});
}

int FeButtonOnMouseDown(void* pTarget)
{
    return ApplyLook(pTarget, {&kDarkGold, &kAmber, &kAmber, -1, false});
}

int FeButtonOnMouseUp(void* pTarget)
{
    return ApplyLook(pTarget, {&kGold, &kLightGrey, &kLightGrey, -1, false});
}

int FeButtonOnMouseOff(void* pTarget)
{
    return ApplyLook(pTarget, {&kDefaultsWhite, &kDefaultsWhite, &kDefaultsWhite, 0, true});
}

int FeButtonOnUp(void* pTarget)
{
    return Navigate(pTarget, {FEDIR_UP, MsgUpPress, false});
}

int FeButtonOnDown(void* pTarget)
{
    return Navigate(pTarget, {FEDIR_DOWN, MsgDownPress, false});
}

int FeButtonOnLeft(void* pTarget)
{
    return Navigate(pTarget, {FEDIR_LEFT, MsgLeftPress, true});
}

int FeButtonOnRight(void* pTarget)
{
    return Navigate(pTarget, {FEDIR_RIGHT, MsgRightPress, true});
}

int FeButtonOnL1(void* pTarget)
{
    return Shoulder(pTarget, false);
}

int FeButtonOnR1(void* pTarget)
{
    return Shoulder(pTarget, true);
}

int OnPlay(void* pTarget)
{
    (void)pTarget;
    GameStateSet(GS_UNLOADING_FRONT_END);
    return FE_HANDLED;
}
