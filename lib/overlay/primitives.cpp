// The small drawing primitives of the charts and panels (dots, lines, their colours), the
// third umpire's decision panel, the end-of-over message and the textures every delivery
// asks for.
#include "lib/overlay/overlay.h"

#include <cstring>

#include "engine/tool/2d/2d.h"
#include "lib/femenu/femenu.h"

namespace {

constexpr float kDotSize = 16.0f;
constexpr float kDotDepth = 1.0f;
// In front of the window's background (2.0), where the charts' lines are seen.
constexpr float kLineDepth = 0.15f;
constexpr char kszDotTexture[] = "dot2";
constexpr uint8_t kGraphAlpha = 192;
constexpr uint8_t kLineYellowAlpha = 255;
// This is yellow's place in kasGraphColours and must follow it if the table is reordered, because
// IgLineSetColour gives that entry an alpha of its own.
constexpr int kYellowIndex = 3;
constexpr float kSpriteFrameSeconds = 0.04f;
constexpr int kSpriteDigitAt = 4;
constexpr int kSpriteLastFrame = 7;

struct S_GraphColour {
    uint8_t r, g, b;
};
// Red, blue, green, yellow, white, purple.
constexpr S_GraphColour kasGraphColours[] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0},
                                             {255, 255, 0}, {255, 255, 255}, {200, 0, 200}};
constexpr int kGraphColourCount = (int)(sizeof(kasGraphColours) / sizeof(kasGraphColours[0]));

// The gameplay screen's decision panel: its window and the two icons.
constexpr int kPrimitivesGameplayScreen = 1;
constexpr int kDecisionWindow = 2;
constexpr int kDecisionFirstIcon = 0;
constexpr int kDecisionSecondIcon = 1;
// The end-of-over screen's message line.
constexpr int kPrimitivesEndOfOverScreen = 3;
constexpr int kEndOfOverWindow = 105;
constexpr int kEndOfOverMessage = 200;

constexpr const char* kapszPreloaded[] = {"ball", "runrdr", "0", "1", "2", "3", "bowl", "bowl2", "bowl3",
                                          "bowlfill", "dot2", "dot", "dot3", "dot4", "stafil", "fldrdr", "fldrdr2"};

bool PrimitivesIsTextKind(const FeButton* psControl)
{
    // Both kinds keep their data in sText, so this test, which also rejects null, stands before
    // the uses of that data.
    return psControl != NULL && (psControl->eType == FEBT_TEXTBUTTON || psControl->eType == FEBT_IMAGEBUTTON);
}

bool IsPath(const FeButton* psControl)
{
    return psControl != NULL && psControl->eType == FEBT_PATHBUTTON && psControl->sPath.pPath != NULL;
}

// Every path edit happens with the path locked.
template <class Fn>
void EditPath(FeButton* psControl, Fn fnEdit)
{
    // A control that is null, of another kind or without a path is passed over quietly, so callers
    // such as IgLineTo need no test of their own.
    if (!IsPath(psControl))
        return;
    Rt2dPath* pPath = psControl->sPath.pPath;
    Rt2dPathLock(pPath);
    fnEdit(pPath);
    Rt2dPathUnlock(pPath);
}

void PrimitivesSetAlpha(FeButton* psControl, uint8_t ucAlpha)
{
    // The alpha sits in the background colour for the text kinds and in the tint for animated
    // buttons. Other kinds, and null, are left alone.
    if (PrimitivesIsTextKind(psControl)) {
        psControl->sText.sBackColour.alpha = ucAlpha;
        psControl->sText.uFlags |= FEBF_DIRTY;
    } else if (psControl != NULL && psControl->eType == FEBT_ANIMBUTTON) {
        psControl->sAnim.sTint.alpha = ucAlpha;
        psControl->sAnim.uFlags |= FEBF_DIRTY;
    }
}

FeWindow* DecisionPanel(void)
{
    FeRoot* psRoot = FeGetRoot();
    // The window is looked up again on each call and no pointer is kept. Callers test the result
    // for null before they write its state.
    return IgFindWindow(FeFindScreen(psRoot->mpScreenList, kPrimitivesGameplayScreen), kDecisionWindow);
}

void SetDecisionIcons(int iFirstAlpha, int iSecondAlpha)
{
    FeWindow* psPanel = DecisionPanel();
    // A negative alpha means that this icon keeps what it has; 0 makes it fully transparent and
    // 255 fully opaque.
    if (iFirstAlpha >= 0)
        PrimitivesSetAlpha(IgFindButton(psPanel, kDecisionFirstIcon), (uint8_t)iFirstAlpha);
    if (iSecondAlpha >= 0)
        PrimitivesSetAlpha(IgFindButton(psPanel, kDecisionSecondIcon), (uint8_t)iSecondAlpha);
}

}  // namespace

void IgDotInit(FeButton* psControl, float fX, float fY)
{
    if (psControl == NULL)
        return;
    // A control of the text kinds gives back what it owned; any other record is taken as new.
    const bool bText = PrimitivesIsTextKind(psControl);
    // The id shares a word with the flags, so it is taken out before the clear and the memset wipe
    // it, and merged into the new flags below.
    const uint32_t uId = bText ? psControl->sText.uFlags & FEBF_ID_MASK : 0;
    if (bText)
        FeButtonClear(psControl);
    memset(psControl, 0, sizeof(*psControl));
    psControl->eType = FEBT_IMAGEBUTTON;
    FeTextButtonData& s = psControl->sText;
    s.uFlags = FEBF_VISIBLE | FEBF_DIRTY | uId;
    s.fDepth = kDotDepth;
    s.fX = fX;
    s.fY = fY;
    s.fWidth = kDotSize;
    s.fHeight = kDotSize;
    s.sBackColour = RwRGBA{0, 0, 0, 255};
    // The outline the picture is drawn into (rebuilt to the dot's size at its first draw).
    s.pPath = Rt2dPathCreate();
    FeButtonSetTexture(psControl, kszDotTexture);
}

void IgDotMove(FeButton* psControl, float fX, float fY)
{
    if (!PrimitivesIsTextKind(psControl))
        return;
    // Moving a dot also gives it its texture again and makes it visible, so a hidden dot reappears
    // at its new place.
    psControl->sText.fX = fX;
    psControl->sText.fY = fY;
    FeButtonSetTexture(psControl, kszDotTexture);
    FeButtonSetVisible(psControl, 1);
}

void IgLineInit(FeButton* psControl, float fX0, float fY0, float fX1, float fY1)
{
    if (psControl == NULL)
        return;
    // A line made again keeps its path and its id (the charts find their lines again by
    // it); any other record is taken as new.
    const bool bPath = psControl->eType == FEBT_PATHBUTTON;
    // The path pointer has to be saved before the memset. Otherwise the old path would be lost and
    // a second one created each time the line is made again.
    Rt2dPath* pPath = bPath ? psControl->sPath.pPath : NULL;
    const uint16_t usId = bPath ? psControl->sPath.usId : 0;
    // Handlers are not carried over to the new line, so their list is freed while the pointer to
    // it still exists.
    if (bPath && psControl->sPath.psHandlers != NULL)
        FeImpListFree(psControl->sPath.psHandlers);
    memset(psControl, 0, sizeof(*psControl));
    psControl->eType = FEBT_PATHBUTTON;
    FePathButtonData& s = psControl->sPath;
    s.usId = usId;
    s.uFlags = FEBF_VISIBLE | FEBF_DIRTY;
    s.fDepth = kLineDepth;
    // The memset has left both scales at zero, so they need their neutral value of 1.
    s.fScaleX = 1.0f;
    s.fScaleY = 1.0f;
    s.sStroke = RwRGBA{255, 0, 0, 255};
    s.pPath = pPath != NULL ? pPath : Rt2dPathCreate();
    EditPath(psControl, [=](Rt2dPath* p) {
        // A reused path still holds its old points; without emptying it, the new line would be
        // added to the old one.
        Rt2dPathEmpty(p);
        Rt2dPathMoveto(p, fX0, fY0);
        Rt2dPathLineto(p, fX1, fY1);
    });
}

void IgLineSet(FeButton* psControl, float fX0, float fY0, float fX1, float fY1)
{
    // EditPath makes the same test, but the flag written at the end needs it too, since the
    // control may not be a path at all.
    if (!IsPath(psControl))
        return;
    EditPath(psControl, [=](Rt2dPath* p) {
        Rt2dPathEmpty(p);
        Rt2dPathMoveto(p, fX0, fY0);
        Rt2dPathLineto(p, fX1, fY1);
    });
    psControl->sPath.uFlags |= FEBF_DIRTY;
}

void IgLineTo(FeButton* psControl, float fX, float fY)
{
    // The new point is joined to the path's current end, so repeated calls build up a chart line.
    EditPath(psControl, [=](Rt2dPath* p) { Rt2dPathLineto(p, fX, fY); });
}

void IgLineMoveTo(FeButton* psControl, float fX, float fY)
{
    // The current point moves without drawing, which leaves a gap before the next IgLineTo.
    EditPath(psControl, [=](Rt2dPath* p) { Rt2dPathMoveto(p, fX, fY); });
}

void IgLineDashed(FeButton* psControl, float fStep, float fX0, float fY, float fX1)
{
    // A step that is not positive would never reach the end.
    if (!(fStep > 0.0f))
        return;
    EditPath(psControl, [=](Rt2dPath* p) {
        Rt2dPathMoveto(p, fX0, fY);
        // Each round draws one step and skips one. From 0 to 50 with a step of 10 the dashes are 0
        // to 10, 20 to 30 and 40 to 50. With an end of 45 the last dash would pass it and is left
        // out, so the line stops at 30.
        for (float f = fX0 + fStep; f <= fX1; f += 2.0f * fStep) {
            Rt2dPathLineto(p, f, fY);
            Rt2dPathMoveto(p, f + fStep, fY);
        }
    });
}

void IgLineSetColour(FeButton* psControl, int iIndex)
{
    if (psControl == NULL || psControl->eType != FEBT_PATHBUTTON || iIndex < 0 || iIndex >= kGraphColourCount)
        return;
    RwRGBA& sStroke = psControl->sPath.sStroke;
    sStroke.red = kasGraphColours[iIndex].r;
    sStroke.green = kasGraphColours[iIndex].g;
    sStroke.blue = kasGraphColours[iIndex].b;
    // Yellow alone sets the alpha; the other colours keep the one the stroke has. A line that was
    // once yellow therefore stays at 255 when it is recoloured.
    if (iIndex == kYellowIndex)
        sStroke.alpha = kLineYellowAlpha;
}

void IgGraphSetColour(FeButton* psControl, int iIndex)
{
    if (!PrimitivesIsTextKind(psControl))
        return;
    FeTextButtonData& s = psControl->sText;
    // An index outside the table keeps the old colour, though the control is still marked dirty.
    if (iIndex >= 0 && iIndex < kGraphColourCount)
        s.sBackColour = RwRGBA{kasGraphColours[iIndex].r, kasGraphColours[iIndex].g, kasGraphColours[iIndex].b,
                               kGraphAlpha};
    s.uFlags |= FEBF_DIRTY;
}

void IgGraphSetColourWord(FeButton* psControl, uint32_t uColour)
{
    if (!PrimitivesIsTextKind(psControl))
        return;
    FeTextButtonData& s = psControl->sText;
    // Red is in the lowest byte and alpha in the highest: 0xC00000FF gives red 255, green 0, blue
    // 0 and alpha 192.
    s.sBackColour = RwRGBA{(uint8_t)uColour, (uint8_t)(uColour >> 8), (uint8_t)(uColour >> 16),
                           (uint8_t)(uColour >> 24)};
    s.uFlags |= FEBF_DIRTY;
}

void IgPlaceTextLine(FeButton* psControl, float fCentre, uint32_t uWidth)
{
    if (!PrimitivesIsTextKind(psControl))
        return;
    // The halving is done in whole numbers: a width of 101 puts the left edge 50 before the
    // centre. The extra 256 of width falls on the right, so it does not shift the text's start.
    psControl->sText.fX = fCentre - (float)(uWidth / 2);
    psControl->sText.fWidth = (float)uWidth + 256.0f;
}

uint8_t IgSpriteFrameTick(FeButton* psControl, float fSeconds)
{
    if (!PrimitivesIsTextKind(psControl))
        return 0;
    FeTextButtonData& s = psControl->sText;
    s.fPhase += fSeconds;
    if (s.fPhase < kSpriteFrameSeconds)
        return 0;
    // Time beyond the frame length is dropped, not carried over, and one call advances one frame
    // at most: a tick of 0.1 seconds still moves on by a single frame.
    s.fPhase = 0.0f;
    char* pszName = s.pszTexture;
    // A name of four characters or fewer has no digit to change. The phase has already restarted,
    // so the next try comes a full frame later.
    if (pszName == NULL || strlen(pszName) <= (size_t)kSpriteDigitAt)
        return 0;
    const char c = pszName[kSpriteDigitAt];
    // The digit is changed inside the control's own name: '3' becomes '4', and '7' wraps to '1'. A
    // character that is not 1 to 9 counts as 0 and so starts the round at '1'.
    int iFrame = c >= '1' && c <= '9' ? c - '0' : 0;
    iFrame = iFrame + 1 > kSpriteLastFrame ? 1 : iFrame + 1;
    pszName[kSpriteDigitAt] = (char)('0' + iFrame);
    s.uFlags |= FEBF_DIRTY;
    return 0;
}

void IgDecisionPanelShow(void)
{
    FeWindow* psPanel = DecisionPanel();
    if (psPanel != NULL)
        psPanel->iState = FEWS_SHOWN;
    // Both icons start transparent, so the panel opens with neither decision picked out until one
    // of the select calls follows.
    SetDecisionIcons(0, 0);
}

void IgDecisionPanelSelectFirst(void)
{
    SetDecisionIcons(255, 0);
}

void IgDecisionPanelSelectSecond(void)
{
    SetDecisionIcons(0, 255);
}

void IgDecisionPanelHide(void)
{
    FeWindow* psPanel = DecisionPanel();
    if (psPanel != NULL)
        psPanel->iState = FEWS_HIDDEN;
    // The first icon is cleared, while -1 leaves the second at its last alpha. IgDecisionPanelShow
    // clears both the next time.
    SetDecisionIcons(0, -1);
}

void IgSetEndOfOverMessage(const char* pszText)
{
    FeRoot* psRoot = FeGetRoot();
    FeButton* psLine = IgFindScreenButton(FeFindScreen(psRoot->mpScreenList, kPrimitivesEndOfOverScreen), kEndOfOverWindow,
                                          kEndOfOverMessage);
    // If the message line is not found, the text is dropped quietly.
    if (psLine != NULL)
        FeButtonSetText(psLine, pszText);
}

void IgPreloadOverlayTextures(void)
{
    // The result is not used; the call is made only so that each texture is asked for ahead of its
    // first drawing.
    for (const char* pszName : kapszPreloaded)
        TextureStreamGetTexture(pszName);
}
