// The screen quad and the fading banner.
#include "lib/scene/screen/screen.h"

#include "engine/src/pipe/p2/p2.h"
#include "engine/src/rwcore.h"
#include "lib/system/game/game.h"

namespace {

// Holds the screen quad's texture coordinates and colour between calls and draws the quad as a
// four-vertex strip. The setters change only this state; rendering turns it into vertices,
// repacking the colour only when the changed flag is set. The flag starts at 1 so that the first
// render packs the initial white. The banner part stores a font and a state that no function here
// changes.
S_ScreenQuad s_sQuad = {{0.0f, 0.0f, 1.0f, 1.0f}, {255, 255, 255, 255}, 1};
RwIm2DVertex s_asVertices[4];
int s_iColourPacks;

int32_t s_iBannerState = kBannerOff;
Rt2dFont* s_pBannerFont;

uint8_t Clamped(int iValue) { return (uint8_t)(iValue > 255 ? 255 : (iValue < 0 ? 0 : iValue)); }

}  // namespace

void ScreenQuadSetUV(float fLeftU, float fTopV, float fRightU, float fBottomV)
{
    s_sQuad.afUV[0] = fLeftU;
    s_sQuad.afUV[1] = fTopV;
    s_sQuad.afUV[2] = fRightU;
    s_sQuad.afUV[3] = fBottomV;
}

void ScreenQuadSetColour(int iRed, int iGreen, int iBlue, int iAlpha)
{
    s_sQuad.aucColour[0] = Clamped(iRed);
    s_sQuad.aucColour[1] = Clamped(iGreen);
    s_sQuad.aucColour[2] = Clamped(iBlue);
    s_sQuad.aucColour[3] = Clamped(iAlpha);
    s_sQuad.bColourChanged = 1;
}

void ScreenQuadRender(float fX0, float fY0, float fX1, float fY1)
{
    const S_ScreenMetrics* psScreen = ScreenMetricsGet();
    const float fLeft = s_sQuad.afUV[0], fTop = s_sQuad.afUV[1], fRight = s_sQuad.afUV[2], fBottom = s_sQuad.afUV[3];
    // Corners run top-left, top-right, bottom-left, bottom-right in all four arrays, the zigzag a
    // triangle strip needs to cover the rectangle with two triangles.
    const float afU[4] = {fLeft, fRight, fLeft, fRight};
    const float afV[4] = {fTop, fTop, fBottom, fBottom};
    const float afX[4] = {fX0, fX1, fX0, fX1};
    const float afY[4] = {fY0, fY0, fY1, fY1};
    if (s_sQuad.bColourChanged) {
        const uint8_t* c = s_sQuad.aucColour;
        // Alpha goes in the top byte, then red, green and blue: opaque 255, 128, 0 packs to
        // 0xFFFF8000.
        const RwUInt32 uColour = (RwUInt32)c[3] << 24 | (RwUInt32)c[0] << 16 | (RwUInt32)c[1] << 8 | c[2];
        for (RwIm2DVertex& sVertex : s_asVertices)
            sVertex.uColour = uColour;
        s_sQuad.bColourChanged = 0;
        s_iColourPacks++;
    }
    const float fZ = RwIm2DGetNearScreenZ();
    for (int i = 0; i < 4; ++i) {
        s_asVertices[i].fRecipZ = psScreen->fRecipNearZ;
        s_asVertices[i].fU = afU[i];
        s_asVertices[i].fV = afV[i];
        // Fractions become pixels here: 0.25 on a 640 wide screen gives 160.
        s_asVertices[i].fX = afX[i] * psScreen->fWidth;
        s_asVertices[i].fY = afY[i] * psScreen->fHeight;
        s_asVertices[i].fZ = fZ;
    }
    RwIm2DRenderPrimitive(rwPRIMTYPETRISTRIP, s_asVertices, 4);
}

const S_ScreenQuad* ScreenQuadGetState(void) { return &s_sQuad; }
const RwIm2DVertex* ScreenQuadGetVertices(void) { return s_asVertices; }
int ScreenQuadColourPacks(void) { return s_iColourPacks; }

void engineSetBannerFont(Rt2dFont* pFont) { s_pBannerFont = pFont; }
Rt2dFont* engineGetBannerFont(void) { return s_pBannerFont; }
int32_t engineGetBannerState(void) { return s_iBannerState; }

void engineDrawFadingBanner(void)
{
    // The banner is switched off for good; its draw step has nothing to do.
    if (s_iBannerState == kBannerOff)
        return;
}
