// The menus' animation ticks: each runs once a frame from its object's drawing with the
// frame time, changes colours, size, place or value a little, and hands over to the next
// tick or takes itself off.
#include <cmath>

#include "engine/plugin/random/random.h"
#include "engine/tool/2d/2d.h"
#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"

namespace {

// The pulse of windows and letters: 64 up to 128 over one second and back over the next.
uint8_t PulseAlpha(float* pfPhase, float fSeconds)
{
    *pfPhase += fSeconds;
    // The phase restarts at 0 and the excess is dropped, so a long frame costs at most one pulse.
    // A phase of exactly 2 stays and gives 64, the same as 0.
    if (*pfPhase > 2.0f)
        *pfPhase = 0.0f;
    const float fPhase = *pfPhase;
    // Phase 0.5 gives 96, 1.0 gives the peak of 128, and 1.5 gives 96 again on the way down.
    int iAlpha = fPhase < 1.0f ? (int)(64.0f + 64.0f * fPhase) : (int)(64.0f + 64.0f * (2.0f - fPhase));
    if (iAlpha < 64)
        iAlpha = 64;
    return (uint8_t)(iAlpha > 255 ? 255 : iAlpha);
}

// Moves the alpha of the first colour towards iTarget from either side at 255 a second, dropping
// the fraction each frame: from 100 with a frame of 0.02 s it goes to 105. The other colours and
// the border keep their alphas.
uint8_t FadeWindowTo(FeWindow* psWindow, float fSeconds, int iTarget)
{
    const int iAlpha = psWindow->asColour[0].alpha;
    int iNext = iTarget;
    if (iAlpha < iTarget) {
        iNext = (int)((float)iAlpha + 255.0f * fSeconds);
        // Landing exactly on the target is what lets the equality test below end the fade.
        if (iNext > iTarget)
            iNext = iTarget;
    } else if (iAlpha > iTarget) {
        iNext = (int)((float)iAlpha - 255.0f * fSeconds);
        if (iNext < iTarget)
            iNext = iTarget;
    }
    psWindow->asColour[0].alpha = (RwUInt8)iNext;
    // Also true when the alpha was at the target from the start, so such a window loses its tick
    // on the first call.
    if (iNext == iTarget)
        psWindow->pfnTick = NULL;
    return 0;
}

// The step of the shrink and grow: trunc(5 x dt), at least 2, and even.
int ResizeStep(float fSeconds)
{
    // At ordinary frame times this is 0 and the minimum of 2 applies, so the resize speed follows
    // the frame rate. A frame has to last 0.6 s before the step grows beyond 2.
    int iStep = (int)(5.0f * fSeconds);
    if (iStep < 2)
        iStep = 2;
    // Rounds up, 3 to 4. CentreOnHome halves the change in size, so an even step moves the corner
    // by whole units.
    if (iStep & 1)
        iStep++;
    return iStep;
}

// The full-size rectangle that a window shrinks from and grows back to.
struct S_HomeGeometry {
    float fWidth, fHeight, fX, fY;
};
// The reverse of FeWindowPackHomeGeometry, lowest byte first: 0x32285064 gives width 100, height
// 80, x 3 * 40 = 120 and y 2 * 50 = 100.
S_HomeGeometry HomeOf(const FeWindow* psWindow)
{
    const uint32_t u = psWindow->uHomeGeometry;
    return {(float)(u & 0xFF), (float)((u >> 8) & 0xFF), 3.0f * (float)((u >> 16) & 0xFF),
            2.0f * (float)((u >> 24) & 0xFF)};
}

// Call this after changing the size. The place is worked out from the home rectangle and not from
// the last place, so no error builds up: a width of 60 in a home 100 wide at x 120 puts fX at 140.
void CentreOnHome(FeWindow* psWindow, const S_HomeGeometry& sHome)
{
    psWindow->fX = (sHome.fWidth - psWindow->fWidth) * 0.5f + sHome.fX;
    psWindow->fY = (sHome.fHeight - psWindow->fHeight) * 0.5f + sHome.fY;
    psWindow->iShapeDirty = 1;
}

void SetWindowAlphas(FeWindow* psWindow, RwUInt8 ucFill, RwUInt8 ucBorder)
{
    for (RwRGBA& sColour : psWindow->asColour)
        sColour.alpha = ucFill;
    psWindow->sBorderColour.alpha = ucBorder;
}

// The ticks below use sText only once this has passed; a null button fails it too.
bool IsTextOrImage(const FeButton* psButton)
{
    return psButton != NULL && (psButton->eType == FEBT_TEXTBUTTON || psButton->eType == FEBT_IMAGEBUTTON);
}

void MarkDirty(FeButton* psButton)
{
    FeButtonSetState(psButton, FES_DIRTY, true);
}

// The team ids of the slideshow's 14 national sides, by draw.
constexpr int kaiLogoTeams[14] = {0, 1, 3, 7, 13, 15, 20, 21, 23, 27, 30, 32, 39, 43};

// The match clock: whole hours and the minutes within the hour.
void MatchClock(int* piHours, int* piMinutes)
{
    // The minutes are in the upper 16 bits of the clock: 675 there reads as 11 hours and 15
    // minutes.
    const uint32_t uMinutes = MatchGetRecord()->m_uClock >> 16;
    *piHours = (int)(uMinutes / 60u);
    *piMinutes = (int)(uMinutes % 60u);
}

// Leaves the turned matrix pushed on the 2D stack and returns 1; there is no pop here. A return of
// 0 means nothing was pushed.
uint8_t TurnAboutPivot(FeButton* psButton, float fDegrees)
{
    if (!IsTextOrImage(psButton))
        return 0;
    const float fPivotX = psButton->sText.fX + 16.0f;
    const float fPivotY = psButton->sText.fY + 33.0f;
    Rt2dCTMPush();
    // The two opposite translations make the rotation turn about the pivot instead of the origin.
    Rt2dCTMTranslate(fPivotX, fPivotY);
    Rt2dCTMRotate(fDegrees);
    Rt2dCTMTranslate(-fPivotX, -fPivotY);
    return 1;
}

// The two ends of a credit line's travel. Forward, fY rises from 35 to 419; backward, it falls
// from 419 to 35.
constexpr float kCreditsTop = 419.0f;
constexpr float kCreditsBottom = 35.0f;

}  // namespace

uint8_t FeSliderSlideTick(FeButton* psButton, float fSeconds)
{
    if (psButton == NULL || psButton->eType != FEBT_SLIDER)
        return 0;
    FeSliderData& s = psButton->sSlider;
    // Arrival is noticed on the call after the one that reached the target, which marks the slider
    // dirty once more and takes the tick off.
    if (s.sValue == s.sTarget) {
        s.pfnTick = NULL;
        s.uFlags |= FESF_DIRTY;
        return 0;
    }
    int iStep = 1;
    if (fSeconds > 0.01f)
        iStep = (int)(fSeconds * 50.0f);
    // A frame of 0.015 s works out at 0 steps and is raised to 1, or the slider would stall; 0.05
    // s gives 2, and 0.3 s is cut to 10.
    iStep = iStep < 1 ? 1 : iStep > 10 ? 10 : iStep;
    int iValue = s.sValue;
    if (iValue < s.sTarget) {
        iValue += iStep;
        // Stopping at the target keeps a large step from swinging back and forth across it.
        if (iValue > s.sTarget)
            iValue = s.sTarget;
        if (iValue < 0)
            iValue = 0;
    } else {
        iValue -= iStep;
        if (iValue < s.sTarget)
            iValue = s.sTarget;
        if (iValue > 10000)
            iValue = 10000;
    }
    s.sValue = (int16_t)iValue;
    s.uFlags |= FESF_DIRTY;
    return 0;
}

// Runs until something else replaces the tick. The phase is kept in the window, so each window
// pulses at its own point.
uint8_t FePulseTick(FeWindow* psWindow, float fSeconds)
{
    if (psWindow != NULL)
        psWindow->asColour[0].alpha = PulseAlpha(&psWindow->fAnimPhase, fSeconds);
    return 0;
}

uint8_t FeWindowFadeTo208Tick(FeWindow* psWindow, float fSeconds)
{
    return psWindow != NULL ? FadeWindowTo(psWindow, fSeconds, 208) : 0;
}

uint8_t FeWindowFadeTo176Tick(FeWindow* psWindow, float fSeconds)
{
    return psWindow != NULL ? FadeWindowTo(psWindow, fSeconds, 176) : 0;
}

// Packs the home rectangle into one byte per field, with loss: width and height go up to 255, x is
// kept in steps of 3 up to 765 and y in steps of 2 up to 510. 100, 80, 120, 100 becomes
// 0x32285064.
uint32_t FeWindowPackHomeGeometry(float fWidth, float fHeight, float fX, float fY)
{
    auto Byte = [](float f) -> uint32_t {
        const int i = (int)f;
        // Without the clamp, a value over 255 would spill into the next field's byte.
        return (uint32_t)(i < 0 ? 0 : i > 255 ? 255 : i);
    };
    return Byte(fWidth) | Byte(fHeight) << 8 | Byte(fX / 3.0f) << 16 | Byte(fY / 2.0f) << 24;
}

// Takes the same step off both sides, so the shape is not kept: 60 x 40 in steps of 2 ends after
// 20 calls at 20 x 0. uHomeGeometry must be packed beforehand, as the centring reads it.
uint8_t FeWindowShrinkTick(FeWindow* psWindow, float fSeconds)
{
    if (psWindow == NULL)
        return 0;
    const int iStep = ResizeStep(fSeconds);
    psWindow->fWidth = psWindow->fWidth - (float)iStep < 0.0f ? 0.0f : psWindow->fWidth - (float)iStep;
    psWindow->fHeight = psWindow->fHeight - (float)iStep < 0.0f ? 0.0f : psWindow->fHeight - (float)iStep;
    CentreOnHome(psWindow, HomeOf(psWindow));
    // One side at 0 is enough to end it; the zero alphas then hide the fill and the border.
    if (psWindow->fWidth <= 0.0f || psWindow->fHeight <= 0.0f) {
        psWindow->pfnTick = NULL;
        SetWindowAlphas(psWindow, 0, 0);
    }
    return 0;
}

// The counterpart of the shrink, stopping at the packed home size. With nothing packed the home
// size is 0 and the window ends at once with no area.
uint8_t FeWindowGrowTick(FeWindow* psWindow, float fSeconds)
{
    if (psWindow == NULL)
        return 0;
    const S_HomeGeometry sHome = HomeOf(psWindow);
    const int iStep = ResizeStep(fSeconds);
    psWindow->fWidth = psWindow->fWidth + (float)iStep > sHome.fWidth ? sHome.fWidth : psWindow->fWidth + (float)iStep;
    psWindow->fHeight =
        psWindow->fHeight + (float)iStep > sHome.fHeight ? sHome.fHeight : psWindow->fHeight + (float)iStep;
    CentreOnHome(psWindow, sHome);
    // Undoes the zero alphas that a finished shrink leaves behind.
    SetWindowAlphas(psWindow, 128, 255);
    // Both sides must arrive; the shorter way finishes first and waits at its limit.
    if (psWindow->fWidth >= sHome.fWidth && psWindow->fHeight >= sHome.fHeight)
        psWindow->pfnTick = NULL;
    return 0;
}

uint8_t FeLetterPulseTick(FeButton* psButton, float fSeconds)
{
    if (IsTextOrImage(psButton))
        psButton->sText.sBackColour.alpha = PulseAlpha(&psButton->sText.fPhase, fSeconds);
    return 0;
}

uint8_t FeLetterFadeOutTick(FeButton* psButton, float fSeconds)
{
    if (!IsTextOrImage(psButton))
        return 0;
    const int iAlpha = (int)((float)psButton->sText.sBackColour.alpha - 255.0f * fSeconds);
    // Tested before the cast, since a negative value would wrap round to a high alpha.
    if (iAlpha <= 0) {
        psButton->sText.sBackColour.alpha = 0;
        psButton->sText.pfnTick = NULL;
    } else {
        psButton->sText.sBackColour.alpha = (RwUInt8)iAlpha;
    }
    return 0;
}

// Any draw is brought into the table by its remainder: 17 leaves 3, which is team 7.
int FeLogoTeamForDraw(uint32_t uDraw)
{
    return kaiLogoTeams[uDraw % 14u];
}

// Starts one round of the slideshow: pick, fade in for a second, hold for three, fade out for a
// second, then back here. The stages share fPhase, so each handover sets it to 0. If the team or
// its badge is missing, the button keeps the texture it had.
uint8_t FeLogoPickTick(FeButton* psButton, float fSeconds)
{
    if (!IsTextOrImage(psButton))
        return 0;
    const CRICKETTEAM* psTeam = TeamGetById(FeLogoTeamForDraw(RpRandomMT()));
    if (psTeam != NULL && psTeam->m_pszBadge != NULL)
        FeButtonSetTexture(psButton, psTeam->m_pszBadge);
    MarkDirty(psButton);
    psButton->sText.fPhase = 0.0f;
    psButton->sText.pfnTick = FeLogoFadeInTick;
    return 0;
}

uint8_t FeLogoFadeInTick(FeButton* psButton, float fSeconds)
{
    if (!IsTextOrImage(psButton))
        return 0;
    FeTextButtonData& s = psButton->sText;
    s.fPhase += fSeconds;
    // Phase 0.5 gives 127. The last frame overshoots 1, and the clamp makes it exactly 255, which
    // the hold then leaves alone.
    const int iAlpha = (int)(255.0f * s.fPhase);
    s.sBackColour.alpha = (RwUInt8)(iAlpha > 255 ? 255 : iAlpha < 0 ? 0 : iAlpha);
    MarkDirty(psButton);
    if (s.fPhase > 1.0f) {
        s.fPhase = 0.0f;
        s.pfnTick = FeLogoHoldTick;
    }
    return 0;
}

uint8_t FeLogoHoldTick(FeButton* psButton, float fSeconds)
{
    if (!IsTextOrImage(psButton))
        return 0;
    FeTextButtonData& s = psButton->sText;
    MarkDirty(psButton);
    s.fPhase += fSeconds;
    if (s.fPhase > 3.0f) {
        s.fPhase = 0.0f;
        s.pfnTick = FeLogoFadeOutTick;
    }
    return 0;
}

uint8_t FeLogoFadeOutTick(FeButton* psButton, float fSeconds)
{
    if (!IsTextOrImage(psButton))
        return 0;
    FeTextButtonData& s = psButton->sText;
    s.fPhase += fSeconds;
    // The frame that passes 1 comes out at 0 or below and is clamped to 0, so the logo is
    // invisible when the next one is picked.
    const int iAlpha = (int)(255.0f * (1.0f - s.fPhase));
    s.sBackColour.alpha = (RwUInt8)(iAlpha < 0 ? 0 : iAlpha > 255 ? 255 : iAlpha);
    MarkDirty(psButton);
    if (s.fPhase > 1.0f) {
        s.fPhase = 0.0f;
        s.pfnTick = FeLogoPickTick;
    }
    return 0;
}

uint8_t FeClockHourHandTick(FeButton* psButton, float fSeconds)
{
    int iHours = 0, iMinutes = 0;
    MatchClock(&iHours, &iMinutes);
    // 30 degrees an hour, with the minutes as a fraction: 15:30 is 15.5 hours, or 465 degrees. The
    // full turn in it changes nothing, so the hours need no reduction to 12.
    return TurnAboutPivot(psButton, -((float)iMinutes / 60.0f + (float)iHours) * 30.0f);
}

uint8_t FeClockMinuteHandTick(FeButton* psButton, float fSeconds)
{
    int iHours = 0, iMinutes = 0;
    MatchClock(&iHours, &iMinutes);
    // 6 degrees a minute, so 45 minutes turn the hand by 270.
    return TurnAboutPivot(psButton, -(float)iMinutes * 6.0f);
}

void FeCreditsShowElement(FeButton* psButton, const S_CreditElement* psElement)
{
    if (!IsTextOrImage(psButton))
        return;
    // A null element blanks the line but leaves its font, colour and alignment as they were.
    if (psElement == NULL) {
        FeButtonSetText(psButton, " ");
        return;
    }
    FeTextButtonData& s = psButton->sText;
    const FeRoot* psRoot = FeGetRoot();
    const RwRGBA sWhite = {255, 255, 255, 255};
    const RwRGBA sOrange = {255, 156, 0, 255};
    switch (psElement->iKind) {
    case kCreditPlain:
        s.pFont = psRoot->mpMenuFont;
        s.sTextColour = sWhite;
        s.iAlign = 1;
        break;
    case kCreditHeading:
        s.pFont = psRoot->mpTitleFont;
        s.sTextColour = sOrange;
        s.iAlign = 1;
        break;
    case kCreditAside:
        s.pFont = psRoot->mpMenuFont;
        s.sTextColour = sWhite;
        s.iAlign = 0;
        break;
    // Blank and unknown kinds keep the style of the element before; an unknown kind still shows
    // its text.
    default:
        break;
    }
    const bool bText = psElement->iKind != kCreditBlank && psElement->pszText != NULL;
    FeButtonSetText(psButton, bText ? psElement->pszText : " ");
}

// Loads the next element, places the line at the end it starts from and hands over to
// FeCreditsScrollTick, which hands back once the line has crossed. While the credits are held,
// this tick stays on and the line is not moved.
uint8_t FeCreditsLineTick(FeButton* psButton, float fSeconds)
{
    if (!IsTextOrImage(psButton))
        return 0;
    FeCreditsShowElement(psButton, CreditsControlNextElement());
    const int iDirection = CreditsControlGetDirection();
    if (iDirection == kCreditsHeld)
        return 0;
    FeTextButtonData& s = psButton->sText;
    s.pfnTick = FeCreditsScrollTick;
    s.fY = iDirection == kCreditsBackward ? kCreditsTop : kCreditsBottom;
    return 0;
}

uint8_t FeCreditsScrollTick(FeButton* psButton, float fSeconds)
{
    if (!IsTextOrImage(psButton))
        return 0;
    FeTextButtonData& s = psButton->sText;
    const int iDirection = CreditsControlGetDirection();
    if (iDirection == kCreditsHeld)
        return 0;
    // The bottom line of the preview stays put and shakes.
    const bool bShaken = s.usUp == 2;
    // Starting from 0 each frame keeps the moves and shakes from adding up.
    if (bShaken)
        s.fY = 0.0f;
    const float fMove = CreditsControlGetSpeed() * fSeconds;
    bool bHandedOver = false;
    if (iDirection == kCreditsBackward) {
        s.fY -= fMove;
        bHandedOver = s.fY < kCreditsBottom;
    } else {
        s.fY += fMove;
        bHandedOver = s.fY > kCreditsTop;
    }
    if (bHandedOver) {
        s.pfnTick = FeCreditsLineTick;
    } else if (bShaken) {
        // A shake of 0, 1 or 2 units, with a second draw choosing the sign. It comes after the
        // handover test, so it cannot trigger one.
        const float fShake = (float)(RpRandomMT() % 3u);
        s.fY += (RpRandomMT() & 1u) ? -fShake : fShake;
    }
    return 0;
}

RwRGBA FeGetHighlightColour(void)
{
    const RwRGBA sHighlight = {255, 198, 0, 255};
    return sHighlight;
}
