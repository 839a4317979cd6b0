/*
 * Takes the place of the drawing calls of the 2D toolkit and the engine and appends what each was
 * given to one log, in the order of the calls. Colours, the transformation and the layer depth are
 * copied at the moment of the call, as the caller may change them for the next one, while paths
 * and clumps are kept as pointers only. The log lasts as long as the process, so a test has to
 * reset it before it counts anything.
 */
#include "tests/femenu/draw_standins.h"

#include <algorithm>

S_DrawLog& DrawLog(void)
{
    static S_DrawLog s_sLog;
    return s_sLog;
}

void DrawLogReset(void)
{
    // Empties the refused filters along with the records, so a test sets those after the reset.
    DrawLog() = S_DrawLog();
}

namespace {

S_DrawnShape ShapeOf(Rt2dPath* pPath, Rt2dBrush* pBrush, bool bStroke)
{
    S_DrawnShape s;
    s.bStroke = bStroke;
    s.pPath = pPath;
    s.sColour = pBrush->sColour;
    s.sTexture = pBrush->pTexture != nullptr ? RwTextureGetName(pBrush->pTexture) : "";
    s.fHalfWidth = pBrush->fHalfWidth;
    s.sCTM = *Rt2dCTMGet();
    s.fDepth = Rt2dDeviceGetLayerDepth();
    // Back from the brush's A and B rows to the four corners.
    s.asUV[3] = pBrush->sUVA;
    // Row A runs from corner 3 to corner 2 and row B from 0 to 1. With A at (0, 1) and a delta of
    // (1, 0), corner 2 is (1, 1).
    s.asUV[2] = {pBrush->sUVA.x + pBrush->sUVDeltaA.x, pBrush->sUVA.y + pBrush->sUVDeltaA.y};
    s.asUV[0] = pBrush->sUVB;
    s.asUV[1] = {pBrush->sUVB.x + pBrush->sUVDeltaB.x, pBrush->sUVB.y + pBrush->sUVDeltaB.y};
    return s;
}

}  // namespace

Rt2dPath* Rt2dPathFill(Rt2dPath* pPath, Rt2dBrush* pBrush)
{
    if (pPath == nullptr || pBrush == nullptr)
        return nullptr;
    DrawLog().asShapes.push_back(ShapeOf(pPath, pBrush, false));
    return pPath;
}

Rt2dPath* Rt2dPathStroke(Rt2dPath* pPath, Rt2dBrush* pBrush)
{
    // A call without a path or brush fails and leaves no record.
    if (pPath == nullptr || pBrush == nullptr)
        return nullptr;
    DrawLog().asShapes.push_back(ShapeOf(pPath, pBrush, true));
    return pPath;
}

Rt2dFont* Rt2dFontFlow(Rt2dFont* pFont, RwChar* pszString, RwReal fHeight, const Rt2dBBox* pBox,
                       RwInt32 iJustification, Rt2dBrush* pBrush)
{
    if (pFont == nullptr || pszString == nullptr || pBox == nullptr || pBrush == nullptr)
        return nullptr;
    S_DrawnText s;
    s.sText = pszString;
    s.fHeight = fHeight;
    s.sBox = *pBox;
    s.iJustify = iJustification;
    s.sColour = pBrush->sColour;
    s.sCTM = *Rt2dCTMGet();
    DrawLog().asTexts.push_back(s);
    return pFont;
}

RwReal Rt2dFontGetHeight(const Rt2dFont* pFont)
{
    return pFont != nullptr ? pFont->fHeight : 0.0f;
}

// Each character is as wide as the font's height says, times the height drawn at.
RwReal Rt2dFontGetStringWidth(const Rt2dFont* pFont, const RwChar* pszString, RwReal fHeight)
{
    if (pFont == nullptr || pszString == nullptr)
        return 0.0f;
    float fWidth = 0.0f;
    // The cast keeps characters above 127 from becoming negative indices. Two glyphs 0.5 wide at
    // height 20 give 20.
    for (const RwChar* p = pszString; *p != '\0'; ++p)
        fWidth += pFont->asGlyphs[(RwUInt8)*p].fWidth * fHeight;
    return fWidth;
}

RpClump* RpClumpRender(RpClump* pClump)
{
    DrawLog().apClumps.push_back(pClump);
    return pClump;
}

RwBool RwRenderStateSet(RwInt32 iState, void* pValue)
{
    const intptr_t iValue = (intptr_t)pValue;
    // Recorded before the answer is worked out, so a refused filter mode appears in the log too.
    DrawLog().asStates.emplace_back(iState, iValue);
    const std::vector<intptr_t>& ai = DrawLog().aiRefusedFilters;
    return !(iState == 9 && std::find(ai.begin(), ai.end(), iValue) != ai.end());
}
