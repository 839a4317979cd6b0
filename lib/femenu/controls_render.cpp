// Drawing the controls into the current 2D device, kind by kind: text with its drop shadow,
// the animated buttons' shared frame timer, images, 3D models, sliders, text entries,
// toggles and outlines. Brushes come from the brush manager, textures from the stream.
#include <cstring>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/tool/2d/2d.h"
#include "engine/world/world.h"
#include "lib/femenu/femenu.h"
#include "lib/system/log/log.h"

// Draws one front-end control per call into the current 2D device. FeButtonRender checks the kind,
// sets the layer depth, runs the control's tick callback, hands over to that kind's drawing
// function and then clears the dirty mark. Geometry lives in 2D paths built at the origin and kept
// between draws; a dirty control has its path rebuilt, and the transform stack moves it into
// place. Text is instead flowed into a box given in the control's own coordinates. The drawing
// functions share the animation timer below and three optional hooks, which are null until their
// setters are called.
float g_fFeAnimFrameTimer;

namespace {

// When set, called for each atomic of a 3D button's clump, with the button's texture name as its
// data.
Fe3DButtonTextureFn g_pfn3DButtonTexture;
// Decides per font whether a text button gets a drop shadow; while it is null, all fonts get one.
FeShadowFontTestFn g_pfnShadowFontTest;
// May adjust a slider's four texture corners and its filled fraction before they are used.
FeSliderDrawFn g_pfnSliderDraw;

// Render states the drawing sets.
constexpr RwInt32 kRenderStateTextureFilter = 9;
constexpr RwInt32 kRenderStateCullMode = 20;
constexpr intptr_t kCullBackFaces = 2;
// The filter modes tried, best first: linear with linear mip blending, linear with the
// nearest mip level, mip-mapped, plain linear.
constexpr intptr_t kaiFilterModes[] = {6, 5, 4, 2};

// 0.04 seconds a frame, so 25 frames a second at most.
constexpr float kAnimFrameSeconds = 0.04f;
constexpr float kShadowOffsetX = 2.0f;
constexpr float kShadowOffsetY = -2.0f;
constexpr uint8_t kShadowAlpha = 192;
constexpr RwRGBA kDisabledText = {128, 128, 148, 255};
constexpr float kFlatBrushWidth = 1.0f;
constexpr float kOutlineStrokeWidth = 1.4f;

// The shown part of a text entry is copied here to be drawn.
constexpr size_t kShownTextBytes = 1024;

void RebuildRect(Rt2dPath* pPath, float fWidth, float fHeight)
{
    // The path must be emptied before the new rectangle goes in, or the old outline would stay in
    // it beside the new one. The rectangle starts at 0, 0 because callers translate to the
    // control's position when they fill it.
    Rt2dPathLock(pPath);
    Rt2dPathEmpty(pPath);
    Rt2dPathRect(pPath, 0.0f, 0.0f, fWidth, fHeight);
    Rt2dPathUnlock(pPath);
}

RwInt32 Justification(int32_t iAlign)
{
    // 0 is left, 1 is centre, and every other value falls through to right.
    return iAlign == 0 ? rt2dJUSTIFYLEFT : iAlign == 1 ? rt2dJUSTIFYCENTER : rt2dJUSTIFYRIGHT;
}

void FillFlat(Rt2dPath* pPath, const char* pszTexture, const RwRGBA& sColour)
{
    if (pPath == NULL)
        return;
    // A missing path or brush means nothing is drawn, so callers need not test for either.
    Rt2dBrush* pBrush = BrushManagerGetFlatBrush(pszTexture, &sColour, kFlatBrushWidth);
    if (pBrush != NULL)
        Rt2dPathFill(pPath, pBrush);
}

void FlowText(Rt2dFont* pFont, char* pszText, float fHeight, const Rt2dBBox& sBox, RwInt32 iJustify,
              const RwRGBA& sColour)
{
    Rt2dBrush* pBrush = BrushManagerGetFlatBrush(NULL, &sColour, kFlatBrushWidth);
    if (pBrush != NULL)
        Rt2dFontFlow(pFont, pszText, fHeight, &sBox, iJustify, pBrush);
}

RwRGBA WithAlpha(RwRGBA sColour, uint8_t ucAlpha)
{
    // The colour is passed by value, so a constant such as kDisabledText can be given and stays
    // unchanged.
    sColour.alpha = ucAlpha;
    return sColour;
}

// The rectangle behind a control: rebuilt when the control is marked, and filled at the
// control's place, unless its colour is clear and bClearSkips (images and animations fill
// whatever their alpha).
void FillBackground(Rt2dPath* pPath, bool bDirty, float fX, float fY, float fWidth, float fHeight,
                    const char* pszTexture, const RwRGBA& sColour, bool bClearSkips)
{
    // The path keeps its shape from draw to draw, so a changed width or height shows only once the
    // control is marked dirty.
    if (pPath != NULL && bDirty)
        RebuildRect(pPath, fWidth, fHeight);
    Rt2dCTMPush();
    Rt2dCTMTranslate(fX, fY);
    if (!bClearSkips || sColour.alpha != 0)
        FillFlat(pPath, pszTexture, sColour);
    Rt2dCTMPop();
}

void TextButtonRender(FeButton* psButton)
{
    FeTextButtonData& s = psButton->sText;
    FillBackground(s.pPath, (s.uFlags & FEBF_DIRTY) != 0, s.fX, s.fY, s.fWidth, s.fHeight, s.pszTexture,
                   s.sBackColour, true);
    if (s.pszText == NULL)
        return;

    // The font's own height is scaled to the picture size, so it is worked out again on each draw.
    const float fHeight = Rt2dFontGetHeight(s.pFont) * FeGetTextScale();
    // The box already holds the control's position, so no translation to fX, fY is applied for the
    // text; adding one would count the position twice.
    const Rt2dBBox sBox = {s.fX, s.fY, s.fWidth, s.fHeight};
    const RwInt32 iJustify = Justification(s.iAlign);
    Rt2dCTMPush();
    // Enabled or highlighted buttons get the shadow and their own colour; the others get the grey
    // without a shadow.
    if (s.uFlags & (FEBF_ENABLED | FEBF_HIGHLIGHTED)) {
        FeSetBestTextureFilter();
        if (g_pfnShadowFontTest == NULL || g_pfnShadowFontTest(s.pFont)) {
            Rt2dCTMPush();
            Rt2dCTMTranslate(kShadowOffsetX, kShadowOffsetY);
            // The shadow does not fade with the text: a text alpha of 10 still gives a shadow of
            // 192, and only a text alpha of 0 hides it.
            const uint8_t ucShadow = s.sTextColour.alpha == 0 ? 0 : kShadowAlpha;
            FlowText(s.pFont, s.pszText, fHeight, sBox, iJustify, RwRGBA{0, 0, 0, ucShadow});
            Rt2dCTMPop();
        }
        // Drawn after the shadow so that the text lies over it.
        FlowText(s.pFont, s.pszText, fHeight, sBox, iJustify, s.sTextColour);
    } else {
        // The grey takes the alpha of the button's own text colour, so a disabled caption still
        // fades with its button.
        FlowText(s.pFont, s.pszText, fHeight, sBox, iJustify, WithAlpha(kDisabledText, s.sTextColour.alpha));
    }
    Rt2dCTMPop();
}

void AnimButtonRender(FeButton* psButton, float fSeconds)
{
    FeAnimButtonData& s = psButton->sAnim;
    // One timer for every animated button: whichever draw brings it to a frame's length
    // moves its own button on and starts it again for all of them.
    g_fFeAnimFrameTimer += fSeconds;
    // A button with a single frame adds its time to the timer but never restarts it. Time beyond
    // the frame's length is dropped, not carried over, and one draw moves on by one frame at most,
    // however long it took.
    if (s.ucFrameCount > 1 && g_fFeAnimFrameTimer >= kAnimFrameSeconds) {
        g_fFeAnimFrameTimer = 0.0f;
        // The frame wraps at the count: with 4 frames, 3 + 1 reaches 4 and goes back to 0.
        s.ucFrame = s.ucFrame + 1 >= s.ucFrameCount ? 0 : (uint8_t)(s.ucFrame + 1);
    }
    const char* pszFrame = s.ppszFrames != NULL && s.ucFrame <= s.ucFrameCount ? s.ppszFrames[s.ucFrame] : NULL;
    FillBackground(s.pPath, (s.uFlags & FEBF_DIRTY) != 0, s.fX, s.fY, s.fWidth, s.fHeight, pszFrame, s.sTint,
                   false);
}

void ImageButtonRender(FeButton* psButton)
{
    FeTextButtonData& s = psButton->sText;
    FillBackground(s.pPath, (s.uFlags & FEBF_DIRTY) != 0, s.fX, s.fY, s.fWidth, s.fHeight, s.pszTexture,
                   s.sBackColour, false);
}

void ThreeDButtonRender(FeButton* psButton)
{
    Fe3DButtonData& s = psButton->s3D;
    if (s.pClump == NULL)
        return;
    if (s.pszTexture != NULL) {
        TextureStreamGetTexture(s.pszTexture);
        if (g_pfn3DButtonTexture != NULL)
            RpClumpForAllAtomics(s.pClump, g_pfn3DButtonTexture, s.pszTexture);
    }
    // The cull mode is set on every draw and not put back afterwards, so later drawing that needs
    // another mode must set its own.
    RwRenderStateSet(kRenderStateCullMode, (void*)kCullBackFaces);
    RpClumpRender(s.pClump);
}

void SliderRender(FeButton* psButton)
{
    FeSliderData& s = psButton->sSlider;
    // The minimum has no field of its own; it is packed into the flag word and must be masked and
    // shifted out.
    const int16_t sMin = (int16_t)((s.uFlags & FESF_MIN_MASK) >> FESF_FIELD_SHIFT);
    // The clamped value is written back to the control, not just used for drawing. The minimum is
    // applied last, so it wins if the two limits conflict.
    if (s.sValue >= s.sMax)
        s.sValue = s.sMax;
    if (s.sValue <= sMin)
        s.sValue = sMin;
    // A slider without a range shows an empty bar.
    float fFraction = s.sMax != 0 ? (float)s.sValue / (float)s.sMax : 0.0f;

    if (s.pOutlineBrush != NULL)
        Rt2dBrushSetRGBA(s.pOutlineBrush, &s.sOutlineColour, &s.sOutlineColour, &s.sOutlineColour,
                         &s.sOutlineColour);
    Rt2dBrush* pFill = s.psFill != NULL ? s.psFill->pBrush : NULL;
    if (pFill != NULL) {
        const RwRGBA& c = s.psFill->sColour;
        Rt2dBrushSetRGBA(pFill, &c, &c, &c, &c);
    }
    // The texture corners are set only on a dirty draw; on other draws the brush keeps those it
    // was last given.
    if (s.psFill != NULL && s.psFill->pPath != NULL && (s.uFlags & FESF_DIRTY)) {
        // The texture's right edge is cut at the same fraction as the bar's length, so the picture
        // is uncovered rather than squeezed. A value of 30 with a maximum of 120 gives 0.25: a
        // quarter of the texture on a quarter of the bar. The fraction is measured from zero, not
        // from the minimum.
        RwV2d asUV[4] = {{0.0f, 1.0f}, {fFraction, 1.0f}, {fFraction, 0.0f}, {0.0f, 0.0f}};
        // The hook gets pointers, so it can change the corners and also the fraction that scales
        // the bar below.
        if (g_pfnSliderDraw != NULL)
            g_pfnSliderDraw(psButton, &asUV[0], &asUV[1], &asUV[2], &asUV[3], &fFraction);
        if (pFill != NULL)
            Rt2dBrushSetUV(pFill, &asUV[0], &asUV[1], &asUV[2], &asUV[3]);
    }
    if (pFill != NULL && s.pszTexture != NULL)
        Rt2dBrushSetTexture(pFill, TextureStreamGetTexture(s.pszTexture));

    Rt2dCTMPush();
    Rt2dCTMTranslate(s.fX, s.fY);
    switch (s.iDirection) {
    // The half turn puts a point x, y at fLength - x, fThickness - y, so the bar covers the same
    // area but grows from the opposite end.
    case 1:
        Rt2dCTMTranslate(s.fLength, s.fThickness);
        Rt2dCTMRotate(180.0f);
        break;
    case 2:
        Rt2dCTMTranslate(-s.fThickness, s.fLength);
        Rt2dCTMRotate(270.0f);
        break;
    case 3:
        Rt2dCTMTranslate(s.fThickness, 0.0f);
        Rt2dCTMRotate(90.0f);
        break;
    default:
        break;
    }
    // Scaling comes after the translation and rotation, so it shortens the bar along its own
    // length, whichever way it points.
    Rt2dCTMScale(fFraction, 1.0f);
    if (pFill != NULL && s.psFill->pPath != NULL)
        Rt2dPathFill(s.psFill->pPath, pFill);
    Rt2dCTMPop();
    // The texture is taken off the brush once the bar is filled, so the brush does not hold on to
    // it between draws; it is fetched again on the next one.
    if (pFill != NULL)
        Rt2dBrushSetTexture(pFill, NULL);
    // The outline is coloured but not drawn.
}

// The width of the first uCount characters.
float TextWidth(const Rt2dFont* pFont, const char* pText, size_t uCount, float fHeight)
{
    // Characters are measured one at a time because the part wanted may end before the string
    // does. With a count of 0 the text is never read, so a null buffer is fine then.
    float fWidth = 0.0f;
    for (size_t i = 0; i < uCount; ++i) {
        const char sz[2] = {pText[i], '\0'};
        fWidth += Rt2dFontGetStringWidth(pFont, sz, fHeight);
    }
    return fWidth;
}

void TextEntryRender(FeButton* psButton)
{
    FeTextEntryData& s = psButton->sEntry;
    const float fTextHeight = (float)((s.uFlags & FESF_HEIGHT_MASK) >> FESF_FIELD_SHIFT);
    // The text in the buffer, which holds at most its size's bytes.
    size_t uText = 0;
    // The size limit stops the scan when the text fills the whole buffer and has no terminator.
    while (s.pszBuffer != NULL && uText < s.usBufferSize && s.pszBuffer[uText] != '\0')
        ++uText;
    if (s.sLength < 0)
        s.sLength = 0;
    // The length is 16-bit signed, so it can never exceed a buffer larger than 0x7FFF. The second
    // test keeps the cast, which would turn such a size negative, from being stored.
    if (s.sLength > (int16_t)s.usBufferSize && s.usBufferSize <= 0x7FFF)
        s.sLength = (int16_t)s.usBufferSize;
    // The stored length may run past the actual text, so the shorter of the two is measured.
    const size_t uLength = (size_t)s.sLength < uText ? (size_t)s.sLength : uText;
    const float fWidth = TextWidth(s.pFont, s.pszBuffer, uLength, fTextHeight);
    const float fPixelWidth = s.usPixelWidth;
    // The cursor follows the end of the text but stops at the field's width once the text is wider
    // than that.
    const float fCursorX = fWidth < fPixelWidth ? fWidth : fPixelWidth;

    if (s.uFlags & FESF_DIRTY) {
        if (s.pBox != NULL)
            RebuildRect(s.pBox, s.fWidth, s.fHeight);
        if (s.psCursor != NULL && s.psCursor->pPath != NULL) {
            Rt2dPath* pCursor = s.psCursor->pPath;
            Rt2dPathLock(pCursor);
            Rt2dPathEmpty(pCursor);
            // The cursor runs from a quarter of the height to the full height and is moved back by
            // half a height when drawn. For a height of 40 it is built from 10 to 40 and shown
            // from -10 to 20 relative to the control's position.
            Rt2dPathMoveto(pCursor, 0.0f, s.fHeight * 0.25f);
            Rt2dPathLineto(pCursor, 0.0f, s.fHeight);
            Rt2dPathUnlock(pCursor);
        }
    }
    Rt2dCTMPush();
    Rt2dCTMTranslate(s.fX, s.fY);
    FillFlat(s.pBox, NULL, s.sBoxColour);
    if (s.psCursor != NULL && s.psCursor->pPath != NULL) {
        Rt2dCTMPush();
        Rt2dCTMTranslate(s.sLength == 0 ? 0.0f : fCursorX, -s.fHeight * 0.5f);
        Rt2dBrush* pBrush = BrushManagerGetFlatBrush(NULL, &s.psCursor->sColour, kFlatBrushWidth);
        if (pBrush != NULL)
            Rt2dPathStroke(s.psCursor->pPath, pBrush);
        Rt2dCTMPop();
    }
    Rt2dCTMPop();

    // What is shown: the end of a text wider than the field, or as much of the start as fits.
    const char* pShown = s.pszBuffer != NULL ? s.pszBuffer : "";
    size_t uShown = uText;
    if (s.pFont == NULL) {
        LogPrintf("error : no font\n");
    } else if (fWidth >= fPixelWidth) {
        // Characters are dropped from the front until the rest fits. With 8 characters 10 units
        // wide and a field of 50, three are dropped and the last five shown. At most uLength steps
        // are taken, and uLength never exceeds uText, so uShown cannot drop below zero.
        for (size_t i = 0; i < uLength && TextWidth(s.pFont, pShown, uShown, fTextHeight) > fPixelWidth; ++i)
            ++pShown, --uShown;
    } else {
        // Here the counted length fits, but the buffer may hold more text than that, so the excess
        // is cut from the end.
        while (uShown > 0 && TextWidth(s.pFont, pShown, uShown, fTextHeight) > fPixelWidth)
            --uShown;
    }
    char szShown[kShownTextBytes];
    // Longer text is cut to 1023 bytes to leave room for the terminator. The copy is needed
    // because the shown part can end before the buffer's own text does.
    if (uShown >= sizeof(szShown))
        uShown = sizeof(szShown) - 1;
    memcpy(szShown, pShown, uShown);
    szShown[uShown] = '\0';
    const Rt2dBBox sBox = {s.fX, s.fY, s.fWidth, s.fHeight};
    FlowText(s.pFont, szShown, fTextHeight, sBox, Justification(s.iAlign), s.sTextColour);
}

void ToggleButtonRender(FeButton* psButton)
{
    FeToggleButtonData& s = psButton->sToggle;
    FillBackground(s.pPath, (s.uFlags & FESF_DIRTY) != 0, s.fX, s.fY, s.fWidth, s.fHeight, NULL, s.sBackColour,
                   true);
    if (s.psCurrent == NULL || s.psCurrent->pszText == NULL)
        return;

    // Justification would turn an unknown alignment into right, so the range is tested separately:
    // outside 0 to 2 the toggle shows its background and no text.
    const bool bDrawn = s.iAlign >= 0 && s.iAlign <= 2;
    const float fHeight = Rt2dFontGetHeight(s.pFont) * FeGetTextScale();
    const Rt2dBBox sBox = {s.fX, s.fY, s.fWidth, s.fHeight};
    const RwInt32 iJustify = Justification(s.iAlign);
    Rt2dCTMPush();
    Rt2dCTMTranslate(kShadowOffsetX, kShadowOffsetY);
    FeSetBestTextureFilter();
    // Unlike a text button, a toggle does not ask the font test, and its shadow alpha is fixed
    // even if the text is clear.
    if (bDrawn)
        FlowText(s.pFont, s.psCurrent->pszText, fHeight, sBox, iJustify, RwRGBA{0, 0, 0, kShadowAlpha});
    Rt2dCTMPop();
    if (bDrawn) {
        Rt2dCTMPush();
        FlowText(s.pFont, s.psCurrent->pszText, fHeight, sBox, iJustify, s.sTextColour);
        Rt2dCTMPop();
    }
}

void PathButtonRender(FeButton* psButton)
{
    FePathButtonData& s = psButton->sPath;
    if (s.pPath == NULL) {
        LogPrintf("Error : RenderPathButton : No Path!!!\n");
        return;
    }
    // Outlines are drawn before the common visibility test in FeButtonRender, so they check their
    // own flag here.
    if (!(s.uFlags & FEBF_VISIBLE))
        return;
    Rt2dCTMPush();
    Rt2dCTMTranslate(s.fX, s.fY);
    // Scaling follows the translation, so the outline is sized about its own origin and its
    // position is not scaled.
    Rt2dCTMScale(s.fScaleX, s.fScaleY);
    Rt2dBrush* pBrush = BrushManagerGetFlatBrush(NULL, &s.sStroke, kOutlineStrokeWidth);
    if (pBrush != NULL)
        Rt2dPathStroke(s.pPath, pBrush);
    Rt2dCTMPop();
}

// The kind's layer depth and tick callback.
float DepthOf(const FeButton* psButton)
{
    // The controls' data is reached through a different member for each kind, so the kind must
    // select which one is read. Text and image buttons share sText.
    switch (psButton->eType) {
    case FEBT_TEXTBUTTON:
    case FEBT_IMAGEBUTTON:
        return psButton->sText.fDepth;
    case FEBT_ANIMBUTTON:
        return psButton->sAnim.fDepth;
    case FEBT_SLIDER:
        return psButton->sSlider.fDepth;
    case FEBT_TEXTENTRY:
        return psButton->sEntry.fDepth;
    case FEBT_TOGGLEBUTTON:
        return psButton->sToggle.fDepth;
    // A 3D button would also land here and read the outline's data, so the caller must not ask for
    // its depth.
    default:
        return psButton->sPath.fDepth;
    }
}

FeButtonTickFn TickOf(const FeButton* psButton)
{
    switch (psButton->eType) {
    case FEBT_TEXTBUTTON:
    case FEBT_IMAGEBUTTON:
        return psButton->sText.pfnTick;
    case FEBT_ANIMBUTTON:
        return psButton->sAnim.pfnTick;
    case FEBT_3DBUTTON:
        return psButton->s3D.pfnTick;
    case FEBT_SLIDER:
        return psButton->sSlider.pfnTick;
    case FEBT_TEXTENTRY:
        return psButton->sEntry.pfnTick;
    case FEBT_TOGGLEBUTTON:
        return psButton->sToggle.pfnTick;
    // Outlines have no tick callback.
    default:
        return NULL;
    }
}

}  // namespace

void FeSet3DButtonTextureCallback(Fe3DButtonTextureFn pfnCallback)
{
    g_pfn3DButtonTexture = pfnCallback;
}

void FeSetShadowFontTest(FeShadowFontTestFn pfnTest)
{
    g_pfnShadowFontTest = pfnTest;
}

void FeSetSliderDrawCallback(FeSliderDrawFn pfnCallback)
{
    g_pfnSliderDraw = pfnCallback;
}

float FeGetTextScale(void)
{
    IDirect3DDevice8* pDevice = RwD3D8DeviceResetStateCache();
    if (pDevice == NULL)
        return 1.0f;
    // The size of the picture drawn: the back buffer's. Full screen it is the display mode's;
    // in a window the display mode is the desktop's, whose size has nothing to do with the
    // menus' (on a 1920 x 1080 desktop every caption came out more than twice its height and
    // fell out of its box), so the mode is only the answer when the back buffer is unknown.
    uint32_t uWidth = 0, uHeight = 0;
    IDirect3DSurface8* pBack = NULL;
    // On success the call adds a reference to the surface, which the Release below gives back
    // whether or not GetDesc worked.
    if (pDevice->pFuncs->GetBackBuffer(pDevice, 0, D3DBACKBUFFER_TYPE_MONO, &pBack) == D3D_OK && pBack != NULL) {
        D3DSURFACE_DESC sDesc = {};
        if (pBack->pFuncs->GetDesc(pBack, &sDesc) == D3D_OK)
            uWidth = sDesc.Width, uHeight = sDesc.Height;
        pBack->pFuncs->Release(pBack);
    }
    if (uWidth == 0 || uHeight == 0) {
        D3DDISPLAYMODE sMode;
        if (pDevice->pFuncs->GetDisplayMode(pDevice, &sMode) != D3D_OK)
            return 1.0f;
        uWidth = sMode.Width, uHeight = sMode.Height;
    }
    RwReal fX = 0.0f, fY = 0.0f, fWidth = 0.0f, fHeight = 0.0f;
    Rt2dDeviceGetMetric(&fX, &fY, &fWidth, &fHeight);
    // Written as a negated test so that a NaN is rejected along with zero and negative sizes
    // before the divisions.
    if (!(fWidth > 0.0f) || !(fHeight > 0.0f))
        return 1.0f;
    const float fScaleX = (float)uWidth / fWidth;
    const float fScaleY = (float)uHeight / fHeight;
    // The smaller ratio is used so that text fits both ways. A 1280 x 720 picture over a 640 x 480
    // metric gives 2.0 and 1.5, so the scale is 1.5.
    return fScaleX < fScaleY ? fScaleX : fScaleY;
}

void FeSetBestTextureFilter(void)
{
    // The first mode the driver accepts is kept and ends the search, so the order of the table
    // matters.
    for (intptr_t iMode : kaiFilterModes)
        if (RwRenderStateSet(kRenderStateTextureFilter, (void*)iMode))
            return;
}

int FeButtonRender(FeButton* psButton, float fSeconds)
{
    if (psButton == NULL)
        return FEBR_NO_CONTROL;
    // The kind is checked before any of its data is read, since it decides which member is valid.
    if (psButton->eType >= FEBT_KIND_COUNT)
        return FEBR_BAD_KIND;
    const bool bCounted = psButton->eType == FEBT_TEXTBUTTON || psButton->eType == FEBT_ANIMBUTTON ||
                          psButton->eType == FEBT_3DBUTTON || psButton->eType == FEBT_IMAGEBUTTON;
    // Text, animated, 3D and image buttons return 1 and the other kinds 0, even when the control
    // is hidden and nothing is drawn.
    const int iResult = bCounted ? 1 : 0;
    if (psButton->eType != FEBT_3DBUTTON)
        Rt2dDeviceSetLayerDepth(DepthOf(psButton));
    if (psButton->eType == FEBT_PATHBUTTON) {
        PathButtonRender(psButton);
        return iResult;
    }
    // A hidden control returns before its tick runs and keeps its dirty mark, so its geometry is
    // still rebuilt when it is next shown.
    if (!FeButtonIsVisible(psButton))
        return iResult;

    const FeButtonTickFn pfnTick = TickOf(psButton);
    // The tick runs before the drawing, so changes it makes to the control show in this same draw.
    // It returns how many transforms it left pushed, and these then apply to the whole control.
    const uint8_t ucPushed = pfnTick != NULL ? pfnTick(psButton, fSeconds) : 0;
    switch (psButton->eType) {
    case FEBT_TEXTBUTTON:
        TextButtonRender(psButton);
        break;
    case FEBT_ANIMBUTTON:
        AnimButtonRender(psButton, fSeconds);
        break;
    case FEBT_IMAGEBUTTON:
        ImageButtonRender(psButton);
        break;
    case FEBT_3DBUTTON:
        ThreeDButtonRender(psButton);
        break;
    case FEBT_SLIDER:
        SliderRender(psButton);
        break;
    case FEBT_TEXTENTRY:
        TextEntryRender(psButton);
        break;
    case FEBT_TOGGLEBUTTON:
        ToggleButtonRender(psButton);
        break;
    default:
        break;
    }
    // Each drawing function balances its own pushes, so only the tick's are left to remove. A
    // wrong count from the tick would shift the controls drawn afterwards.
    for (uint8_t i = 0; i < ucPushed; ++i)
        Rt2dCTMPop();
    // Cleared only after drawing, because the drawing functions read the mark to decide whether to
    // rebuild their paths.
    FeButtonSetState(psButton, FES_DIRTY, false);
    return iResult;
}
