// The front end's picture kit: shapes given by their signed distance and filled with smooth
// edges, colour ramps, and text set with FreeType, drawn on an RGBA picture whose drawing
// units need not be its pixels (a full-screen picture is drawn in the 640 x 480 units of
// the menus and stored at a power-of-two size). Coordinates run from the top left, y down.
// Everything is computed in plain floating point from its inputs, so a picture comes out
// the same on every run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/datagen/propmodel.h"

// A colour, each channel 0 to 255.
struct DgColour {
  float r, g, b, a;
};
// 0xRRGGBBAA.
constexpr DgColour DgHex(uint32_t u) {
  return {static_cast<float>(u >> 24), static_cast<float>((u >> 16) & 255), static_cast<float>((u >> 8) & 255),
          static_cast<float>(u & 255)};
}
// A team table colour (alpha in the top byte, red in the low byte).
DgColour DgFromAbgr(uint32_t u);
DgColour DgMix(DgColour a, DgColour b, float t);
DgColour DgWithAlpha(DgColour c, float fAlpha);
// Lighter (f > 0) or darker (f < 0), f in -1..1.
DgColour DgShade(DgColour c, float f);
// Perceived brightness, 0 to 255.
float DgLuma(DgColour c);

struct DgCanvas {
  DgPicture sPicture;
  float fScaleX;  // pixels per unit
  float fScaleY;
};
// A picture of iWidth x iHeight pixels showing fUnitsWide x fUnitsHigh units, filled.
DgCanvas DgCanvasMake(int iWidth, int iHeight, float fUnitsWide, float fUnitsHigh, DgColour sFill);

// A shape: its signed distance in units at a point (negative inside).
typedef std::function<float(float, float)> DgShape;
DgShape DgCircleShape(float fX, float fY, float fRadius);
DgShape DgEllipseShape(float fX, float fY, float fRadiusX, float fRadiusY);
// Top-left corner, size, and the radius of its rounded corners.
DgShape DgBoxShape(float fX, float fY, float fW, float fH, float fRadius = 0.0f);
// A stroke from a to b of that half width with round ends.
DgShape DgSegmentShape(float fAX, float fAY, float fBX, float fBY, float fHalfWidth);
// A closed polygon (any winding).
DgShape DgPolygonShape(std::vector<float> afXY);
DgShape DgUnion(DgShape a, DgShape b);
DgShape DgIntersect(DgShape a, DgShape b);
DgShape DgSubtract(DgShape a, DgShape b);
// The band of that half width along the shape's edge.
DgShape DgOutline(DgShape a, float fHalfWidth);
DgShape DgGrow(DgShape a, float fBy);
// The shield of the team badges: a flat top with rounded shoulders narrowing to a point.
DgShape DgShieldShape(float fX, float fY, float fW, float fH);

// A colour at a point, for fills that change over their area.
typedef std::function<DgColour(float, float)> DgPaint;
// Straight top-to-bottom or left-to-right ramps between two colours over [f0, f1].
DgPaint DgVerticalRamp(float fY0, DgColour sTop, float fY1, DgColour sBottom);
DgPaint DgHorizontalRamp(float fX0, DgColour sLeft, float fX1, DgColour sRight);

// A region of the canvas in units (top left, size); pixels outside it are not visited.
struct DgBounds {
  float fX, fY, fW, fH;
};
// Blends the shape in over what is there, its edge smoothed over one pixel. The bounds, when
// given, must hold the whole shape; they only spare the pixels that it cannot touch.
void DgFill(DgCanvas& rCanvas, const DgShape& fnShape, DgColour sColour, const DgBounds* psBounds = nullptr);
void DgFillPaint(DgCanvas& rCanvas, const DgShape& fnShape, const DgPaint& fnPaint,
                 const DgBounds* psBounds = nullptr);
// A shape's coverage of each pixel of a canvas of one size, worked out once and filled as
// often as needed (pictures that share their outlines and differ in colour).
struct DgMask {
  int iWidth = 0;
  int iHeight = 0;
  std::vector<float> afCover;
};
DgMask DgMaskOf(const DgCanvas& rCanvas, const DgShape& fnShape);
void DgFillMask(DgCanvas& rCanvas, const DgMask& rMask, const DgPaint& fnPaint);
// Every pixel from the paint (no blending).
void DgPaintAll(DgCanvas& rCanvas, const DgPaint& fnPaint);

// Text: the font file, the size of its em in units, alignment against x, colour, and an
// optional drop shadow (offset in units, down and to the right).
enum E_DgAlign : int { DGALIGN_LEFT = 0, DGALIGN_CENTRE = 1, DGALIGN_RIGHT = 2 };
struct DgTextStyle {
  const char* pszFont;
  float fSize;
  DgColour sColour;
  E_DgAlign eAlign = DGALIGN_LEFT;
  float fShadow = 0.0f;
  DgColour sShadow = {0, 0, 0, 160};
};
// Width of the text in units.
float DgTextWidth(const DgTextStyle& rStyle, const std::string& sText);
// Draws the text with its baseline at y.
void DgText(DgCanvas& rCanvas, const std::string& sText, float fX, float fBaseline, const DgTextStyle& rStyle);
// The same centred on a point (the middle of the capitals' height at fY).
void DgTextCentred(DgCanvas& rCanvas, const std::string& sText, float fX, float fY, const DgTextStyle& rStyle);
// Forgets the faces read so far (at the end of a generator).
void DgTextRelease(void);

// The picture resized by area averaging (each side a whole factor smaller), for pictures
// drawn larger than they are stored.
DgPicture DgShrink(const DgPicture& rPicture, int iFactor);
