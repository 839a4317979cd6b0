// Two small 2D facilities of the match screen: the screen quad (one textured, coloured
// rectangle in screen space that callers draw with their own texture and blending) and the
// fading banner, a text overlay that is off and stays off. Module state, main thread only.
#pragma once

#include <cstdint>

struct Rt2dFont;
struct RwIm2DVertex;

// The quad's kept state: texture coordinates (left u, top v, right u, bottom v), colour
// bytes and whether the colour has changed since it was last packed into the vertices.
struct S_ScreenQuad {
    float afUV[4];
    uint8_t aucColour[4];  // red, green, blue, alpha
    int32_t bColourChanged;
};

void ScreenQuadSetUV(float fLeftU, float fTopV, float fRightU, float fBottomV);
// Each value above 255 is kept as 255.
void ScreenQuadSetColour(int iRed, int iGreen, int iBlue, int iAlpha);
// The quad over the rectangle given in fractions of the screen's width (x) and height (y).
void ScreenQuadRender(float fX0, float fY0, float fX1, float fY1);
// The kept state and the four vertices of the last quad (top-left, top-right, bottom-left,
// bottom-right).
const S_ScreenQuad* ScreenQuadGetState(void);
const RwIm2DVertex* ScreenQuadGetVertices(void);
// How many times the colour has been packed into the vertices.
int ScreenQuadColourPacks(void);

constexpr int32_t kBannerOff = 3;
void engineSetBannerFont(Rt2dFont* pFont);
Rt2dFont* engineGetBannerFont(void);
int32_t engineGetBannerState(void);
// One frame of the banner: nothing while it is off.
void engineDrawFadingBanner(void);
