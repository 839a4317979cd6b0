// The front end's picture kit (see fedraw.h).
#include "tools/datagen/fedraw.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

// The lowest byte is red and the highest alpha: 0xff3040c0 becomes r 192, g 64, b 48, a 255.
// Channels stay on the 0 to 255 scale as floats, and bytes are made when pixels are written.
DgColour DgFromAbgr(uint32_t u) {
  return {static_cast<float>(u & 255), static_cast<float>((u >> 8) & 255), static_cast<float>((u >> 16) & 255),
          static_cast<float>(u >> 24)};
}

// Alpha is mixed like the other channels, and t is not clamped here: the ramps clamp it before
// they call.
DgColour DgMix(DgColour a, DgColour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// fAlpha is on the 0 to 255 scale, not a fraction: 200 is about 78% opaque.
DgColour DgWithAlpha(DgColour c, float fAlpha) { return {c.r, c.g, c.b, fAlpha}; }

// Positive f moves towards white, negative towards black. The target carries c's own alpha, so
// opacity stays as it was. With f = -0.22 a channel of 200 becomes 156.
DgColour DgShade(DgColour c, float f) {
  return f >= 0.0f ? DgMix(c, DgColour{255, 255, 255, c.a}, f) : DgMix(c, DgColour{0, 0, 0, c.a}, -f);
}

float DgLuma(DgColour c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// The scales are pixels per unit, kept apart for x and y: 512 pixels over 256 units give 2. Both
// unit sizes must be above zero. The fill replaces the pixels rather than blending, so a
// transparent fill works too.
DgCanvas DgCanvasMake(int iWidth, int iHeight, float fUnitsWide, float fUnitsHigh, DgColour sFill) {
  DgCanvas sCanvas{DgPicture(iWidth, iHeight), static_cast<float>(iWidth) / fUnitsWide,
                   static_cast<float>(iHeight) / fUnitsHigh};
  DgPaintAll(sCanvas, [sFill](float, float) { return sFill; });
  return sCanvas;
}

// ---------------------------------------------------------------------------------------
// Shapes

DgShape DgCircleShape(float fX, float fY, float fRadius) {
  // A shape gives the signed distance to its edge in canvas units: negative inside, 0 on the edge,
  // positive outside. The combining functions and the edge smoothing in DgFillPaint rely on that
  // sign and scale.
  return [=](float x, float y) { return std::hypot(x - fX, y - fY) - fRadius; };
}

// The distance is approximate: right on the shorter axis but too small along the longer one. With
// radii 20 and 10, a point 2 units past the long end gives (1.1 - 1) * 10 = 1, so the edge is
// softer there. Neither radius may be 0.
DgShape DgEllipseShape(float fX, float fY, float fRadiusX, float fRadiusY) {
  const float fMin = std::min(fRadiusX, fRadiusY);
  return [=](float x, float y) { return (std::hypot((x - fX) / fRadiusX, (y - fY) / fRadiusY) - 1.0f) * fMin; };
}

DgShape DgBoxShape(float fX, float fY, float fW, float fH, float fRadius) {
  const float fCX = fX + fW * 0.5f, fCY = fY + fH * 0.5f;
  // A radius above half the shorter side is cut to that half; otherwise the inner half sizes below
  // would turn negative.
  const float fR = std::min(fRadius, std::min(fW, fH) * 0.5f);
  const float fHX = fW * 0.5f - fR, fHY = fH * 0.5f - fR;
  return [=](float x, float y) {
    const float qx = std::fabs(x - fCX) - fHX, qy = std::fabs(y - fCY) - fHY;
    // The first term measures outside the inner box, the second inside it. For a 10 by 6 box at
    // the origin with radius 2, the half sizes are 3 and 1: the point (11, 3) gives 3 + 0 - 2 = 1,
    // and the centre gives 0 - 1 - 2 = -3.
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - fR;
  };
}

namespace {

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float fLength2 = dx * dx + dy * dy;
  // t is the point's projection along the segment, 0 at a and 1 at b. A segment of no length would
  // divide by zero, so it counts as the single point a.
  float t = fLength2 > 0.0f ? ((x - ax) * dx + (y - ay) * dy) / fLength2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(x - (ax + dx * t), y - (ay + dy * t));
}

}  // namespace

// The clamped projection gives round ends that reach fHalfWidth beyond both points; the stroke is
// twice fHalfWidth thick.
DgShape DgSegmentShape(float fAX, float fAY, float fBX, float fBY, float fHalfWidth) {
  return [=](float x, float y) { return SegmentDistance(x, y, fAX, fAY, fBX, fBY) - fHalfWidth; };
}

// The corners are x, y pairs and the last joins the first by itself. An empty list gives 1e30,
// which covers nothing. Each sample visits every edge, so many corners make a slow shape.
DgShape DgPolygonShape(std::vector<float> afXY) {
  return [afXY = std::move(afXY)](float x, float y) {
    const size_t n = afXY.size() / 2;
    float fBest = 1e30f;
    bool bInside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const float xi = afXY[2 * i], yi = afXY[2 * i + 1], xj = afXY[2 * j], yj = afXY[2 * j + 1];
      fBest = std::min(fBest, SegmentDistance(x, y, xi, yi, xj, yj));
      // Each edge crossed to the right of the point flips the flag, so the corners may run either
      // way round. The uneven comparison counts a shared corner once and skips level edges, which
      // also keeps yj - yi from being 0.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) bInside = !bInside;
    }
    return bInside ? -fBest : fBest;
  };
}

// The smaller distance wins, so a point inside either shape is inside the result. Overlapping
// parts are covered once, which matters for translucent colours.
DgShape DgUnion(DgShape a, DgShape b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

DgShape DgIntersect(DgShape a, DgShape b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

// Negating b turns it inside out, so this is the intersection of a with everything outside b.
DgShape DgSubtract(DgShape a, DgShape b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

// The band straddles a's edge, half inside and half outside, and is twice fHalfWidth thick. An
// outline therefore reaches beyond the shape it is taken from.
DgShape DgOutline(DgShape a, float fHalfWidth) {
  return [a = std::move(a), fHalfWidth](float x, float y) { return std::fabs(a(x, y)) - fHalfWidth; };
}

// Moving the zero level outwards by fBy enlarges the shape; a negative value shrinks it.
DgShape DgGrow(DgShape a, float fBy) {
  return [a = std::move(a), fBy](float x, float y) { return a(x, y) - fBy; };
}

DgShape DgShieldShape(float fX, float fY, float fW, float fH) {
  // Straight sides down to 45% of the height, then two arcs meeting at the point.
  const float fShoulder = fH * 0.45f;
  const float fCorner = fW * 0.08f;
  std::vector<float> afXY;
  auto Add = [&afXY](float x, float y) {
    afXY.push_back(x);
    afXY.push_back(y);
  };
  const float kPi = 3.14159265f;
  // A quarter turn from the left side, at angle kPi, up to the top edge, in four steps. The next
  // loop carries on from the top edge to the right side, so the corners run in one direction.
  for (int i = 0; i <= 4; ++i) {  // top-left corner
    const float a = kPi + kPi * 0.5f * static_cast<float>(i) / 4.0f;
    Add(fX + fCorner + fCorner * std::cos(a), fY + fCorner + fCorner * std::sin(a));
  }
  for (int i = 0; i <= 4; ++i) {  // top-right corner
    const float a = kPi * 1.5f + kPi * 0.5f * static_cast<float>(i) / 4.0f;
    Add(fX + fW - fCorner + fCorner * std::cos(a), fY + fCorner + fCorner * std::sin(a));
  }
  const float fLower = fH - fShoulder;
  for (int i = 0; i <= 16; ++i) {  // right side down to the point
    const float t = static_cast<float>(i) / 16.0f;
    const float a = t * kPi / 3.0f;
    // The angle runs from 0 to 60 degrees. There the cosine is 0.5, which puts the point in the
    // middle of the width, and dividing by sin 60 = 0.8660254 brings the drop to exactly fLower.
    Add(fX + fW * std::cos(a), fY + fShoulder + fLower * std::sin(a) / 0.8660254f);
  }
  // Counting down continues the outline from the point. The point is listed twice, which gives an
  // edge of practically no length; SegmentDistance copes with that.
  for (int i = 16; i >= 0; --i) {  // and up the left side
    const float t = static_cast<float>(i) / 16.0f;
    const float a = t * kPi / 3.0f;
    Add(fX + fW - fW * std::cos(a), fY + fShoulder + fLower * std::sin(a) / 0.8660254f);
  }
  return DgPolygonShape(std::move(afXY));
}

// Beyond either end the nearer colour holds. fY0 and fY1 must differ, because their difference is
// the divisor.
DgPaint DgVerticalRamp(float fY0, DgColour sTop, float fY1, DgColour sBottom) {
  return [=](float, float y) { return DgMix(sTop, sBottom, std::clamp((y - fY0) / (fY1 - fY0), 0.0f, 1.0f)); };
}

DgPaint DgHorizontalRamp(float fX0, DgColour sLeft, float fX1, DgColour sRight) {
  return [=](float x, float) { return DgMix(sLeft, sRight, std::clamp((x - fX0) / (fX1 - fX0), 0.0f, 1.0f)); };
}

// ---------------------------------------------------------------------------------------
// Filling

namespace {

// Rounded to the nearest byte (halves up), clamped.
uint8_t ToByte(float f) {
  // Written as a negated test so that a NaN also gives 0, rather than reaching the integer
  // conversion.
  if (!(f > 0.0f)) return 0;
  if (f >= 255.0f) return 255;
  return static_cast<uint8_t>(static_cast<int>(f + 0.5f));
}

// src over the pixel with coverage fCover, straight alpha.
void Blend(uint8_t* pucPixel, DgColour s, float fCover) {
  const float fSrc = s.a * (1.0f / 255.0f) * fCover;
  // Returning here also keeps fOut above 0 for the division below, even on a fully clear pixel.
  if (fSrc <= 0.0f) return;
  const float fDst = pucPixel[3] * (1.0f / 255.0f);
  const float fKeep = fDst * (1.0f - fSrc);
  const float fOut = fSrc + fKeep;
  // Colours are not stored multiplied by alpha, so the weighted sum is divided by the new alpha.
  // Opaque red at half coverage over a clear pixel keeps (255, 0, 0) with alpha 128, with no dark
  // fringe.
  const float fScale = 1.0f / fOut;
  pucPixel[0] = ToByte((s.r * fSrc + pucPixel[0] * fKeep) * fScale);
  pucPixel[1] = ToByte((s.g * fSrc + pucPixel[1] * fKeep) * fScale);
  pucPixel[2] = ToByte((s.b * fSrc + pucPixel[2] * fKeep) * fScale);
  pucPixel[3] = ToByte(fOut * 255.0f);
}

}  // namespace

void DgFillPaint(DgCanvas& rCanvas, const DgShape& fnShape, const DgPaint& fnPaint, const DgBounds* psBounds) {
  DgPicture& rPic = rCanvas.sPicture;
  // A unit of distance is this many pixels (the mean of the two scales).
  const float fPixels = 0.5f * (rCanvas.fScaleX + rCanvas.fScaleY);
  int iX0 = 0, iY0 = 0, iX1 = rPic.iWidth, iY1 = rPic.iHeight;
  if (psBounds != nullptr) {
    // Bounds are in canvas units and widened by a pixel for the smoothed edge, then clipped to the
    // picture. They limit the work, so any part of the shape beyond them is cut off.
    iX0 = std::max(0, static_cast<int>(std::floor(psBounds->fX * rCanvas.fScaleX)) - 1);
    iY0 = std::max(0, static_cast<int>(std::floor(psBounds->fY * rCanvas.fScaleY)) - 1);
    iX1 = std::min(rPic.iWidth, static_cast<int>(std::ceil((psBounds->fX + psBounds->fW) * rCanvas.fScaleX)) + 1);
    iY1 = std::min(rPic.iHeight, static_cast<int>(std::ceil((psBounds->fY + psBounds->fH) * rCanvas.fScaleY)) + 1);
  }
  for (int py = iY0; py < iY1; ++py) {
    const float y = (static_cast<float>(py) + 0.5f) / rCanvas.fScaleY;
    for (int px = iX0; px < iX1; ++px) {
      const float x = (static_cast<float>(px) + 0.5f) / rCanvas.fScaleX;
      // Samples are taken at pixel centres. An edge through the centre gives 0.5, and half a pixel
      // further in or out gives 1 or 0, so edges fade over one pixel.
      const float fCover = std::clamp(0.5f - fnShape(x, y) * fPixels, 0.0f, 1.0f);
      if (fCover > 0.0f) Blend(rPic.At(px, py), fnPaint(x, y), fCover);
    }
  }
}

void DgFill(DgCanvas& rCanvas, const DgShape& fnShape, DgColour sColour, const DgBounds* psBounds) {
  DgFillPaint(rCanvas, fnShape, [sColour](float, float) { return sColour; }, psBounds);
}

DgMask DgMaskOf(const DgCanvas& rCanvas, const DgShape& fnShape) {
  const DgPicture& rPic = rCanvas.sPicture;
  DgMask sMask;
  sMask.iWidth = rPic.iWidth;
  sMask.iHeight = rPic.iHeight;
  sMask.afCover.resize(static_cast<size_t>(rPic.iWidth) * rPic.iHeight);
  const float fPixels = 0.5f * (rCanvas.fScaleX + rCanvas.fScaleY);
  for (int py = 0; py < rPic.iHeight; ++py) {
    const float y = (static_cast<float>(py) + 0.5f) / rCanvas.fScaleY;
    for (int px = 0; px < rPic.iWidth; ++px) {
      const float x = (static_cast<float>(px) + 0.5f) / rCanvas.fScaleX;
      // The same coverage formula as DgFillPaint, so filling through a mask matches drawing the
      // shape directly. Rows are stored top first, one float a pixel.
      sMask.afCover[static_cast<size_t>(py) * rPic.iWidth + px] = std::clamp(0.5f - fnShape(x, y) * fPixels, 0.0f, 1.0f);
    }
  }
  return sMask;
}

void DgFillMask(DgCanvas& rCanvas, const DgMask& rMask, const DgPaint& fnPaint) {
  DgPicture& rPic = rCanvas.sPicture;
  // A mask made for another size is ignored without a message, since its rows would not line up
  // with this picture's.
  if (rMask.iWidth != rPic.iWidth || rMask.iHeight != rPic.iHeight) return;
  for (int py = 0; py < rPic.iHeight; ++py) {
    const float y = (static_cast<float>(py) + 0.5f) / rCanvas.fScaleY;
    for (int px = 0; px < rPic.iWidth; ++px) {
      const float fCover = rMask.afCover[static_cast<size_t>(py) * rPic.iWidth + px];
      if (fCover > 0.0f) Blend(rPic.At(px, py), fnPaint((static_cast<float>(px) + 0.5f) / rCanvas.fScaleX, y), fCover);
    }
  }
}

// Overwrites all four channels, alpha included, whatever was there before.
void DgPaintAll(DgCanvas& rCanvas, const DgPaint& fnPaint) {
  DgPicture& rPic = rCanvas.sPicture;
  for (int py = 0; py < rPic.iHeight; ++py) {
    const float y = (static_cast<float>(py) + 0.5f) / rCanvas.fScaleY;
    for (int px = 0; px < rPic.iWidth; ++px) {
      const DgColour c = fnPaint((static_cast<float>(px) + 0.5f) / rCanvas.fScaleX, y);
      uint8_t* p = rPic.At(px, py);
      p[0] = ToByte(c.r);
      p[1] = ToByte(c.g);
      p[2] = ToByte(c.b);
      p[3] = ToByte(c.a);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Text

namespace {

// Faces are kept by font file path and shared by all sizes, until DgTextRelease. Nothing locks
// them, so text must be measured and drawn by one thread at a time.
struct TEXTFACES {
  FT_Library pLibrary = nullptr;
  std::map<std::string, FT_Face> mFaces;
};
TEXTFACES g_sTextFaces;

FT_Face FaceAt(const DgTextStyle& rStyle, float fScaleX, float fScaleY) {
  if (g_sTextFaces.pLibrary == nullptr && FT_Init_FreeType(&g_sTextFaces.pLibrary) != 0) return nullptr;
  // A first use inserts a null entry. If loading fails the entry stays null, so the next call
  // tries again and prints the message again.
  FT_Face& rFace = g_sTextFaces.mFaces[rStyle.pszFont];
  if (rFace == nullptr && FT_New_Face(g_sTextFaces.pLibrary, rStyle.pszFont, 0, &rFace) != 0) {
    fprintf(stderr, "datagen: cannot read the font %s\n", rStyle.pszFont);
    rFace = nullptr;
    return nullptr;
  }
  const auto uW = static_cast<FT_UInt>(std::max(1L, std::lround(rStyle.fSize * fScaleX)));
  const auto uH = static_cast<FT_UInt>(std::max(1L, std::lround(rStyle.fSize * fScaleY)));
  // Set on each call because the last user of the shared face may have left another size. Width
  // and height differ on a canvas with unequal scales.
  FT_Set_Pixel_Sizes(rFace, uW, uH);
  return rFace;
}

// Pen advance of the text in pixels.
int AdvancePixels(FT_Face pFace, const std::string& sText) {
  // FreeType gives advances in 64ths of a pixel; adding 32 rounds to the nearest, so 480 (7.5
  // pixels) counts as 8. DrawRun rounds the same way, which keeps aligned text in place. Each byte
  // is looked up as one character code, so multi-byte text is not decoded.
  int iTotal = 0;
  for (unsigned char c : sText)
    if (FT_Load_Char(pFace, c, FT_LOAD_DEFAULT) == 0) iTotal += static_cast<int>((pFace->glyph->advance.x + 32) >> 6);
  return iTotal;
}

void DrawRun(DgCanvas& rCanvas, FT_Face pFace, const std::string& sText, int iPenX, int iBaseline, DgColour sColour) {
  DgPicture& rPic = rCanvas.sPicture;
  for (unsigned char c : sText) {
    if (FT_Load_Char(pFace, c, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot pSlot = pFace->glyph;
    const FT_Bitmap& rBitmap = pSlot->bitmap;
    for (unsigned int by = 0; by < rBitmap.rows; ++by) {
      // bitmap_top counts upwards from the baseline while rows count downwards, hence the
      // subtraction.
      const int py = iBaseline - pSlot->bitmap_top + static_cast<int>(by);
      if (py < 0 || py >= rPic.iHeight) continue;
      for (unsigned int bx = 0; bx < rBitmap.width; ++bx) {
        const int px = iPenX + pSlot->bitmap_left + static_cast<int>(bx);
        if (px < 0 || px >= rPic.iWidth) continue;
        // Rows are pitch bytes apart, which may be more than the glyph's width.
        const uint8_t u = rBitmap.buffer[static_cast<int>(by) * rBitmap.pitch + static_cast<int>(bx)];
        if (u != 0) Blend(rPic.At(px, py), sColour, u / 255.0f);
      }
    }
    iPenX += static_cast<int>((pSlot->advance.x + 32) >> 6);
  }
}

}  // namespace

float DgTextWidth(const DgTextStyle& rStyle, const std::string& sText) {
  // Measured at one pixel a unit, which is how the menus lay text out.
  FT_Face pFace = FaceAt(rStyle, 1.0f, 1.0f);
  return pFace != nullptr ? static_cast<float>(AdvancePixels(pFace, sText)) : 0.0f;
}

void DgText(DgCanvas& rCanvas, const std::string& sText, float fX, float fBaseline, const DgTextStyle& rStyle) {
  // The face is sized for this canvas on every call, so a DgTextWidth call in between does no
  // harm. An unreadable font leaves the canvas untouched.
  FT_Face pFace = FaceAt(rStyle, rCanvas.fScaleX, rCanvas.fScaleY);
  if (pFace == nullptr) return;
  const int iWidth = AdvancePixels(pFace, sText);
  int iPenX = static_cast<int>(std::lround(fX * rCanvas.fScaleX));
  if (rStyle.eAlign == DGALIGN_CENTRE) iPenX -= iWidth / 2;
  if (rStyle.eAlign == DGALIGN_RIGHT) iPenX -= iWidth;
  const int iBaseline = static_cast<int>(std::lround(fBaseline * rCanvas.fScaleY));
  // The shadow run goes first so that the text covers it. Its offset is in canvas units, equal to
  // the right and down.
  if (rStyle.fShadow > 0.0f) {
    DrawRun(rCanvas, pFace, sText, iPenX + static_cast<int>(std::lround(rStyle.fShadow * rCanvas.fScaleX)),
            iBaseline + static_cast<int>(std::lround(rStyle.fShadow * rCanvas.fScaleY)), rStyle.sShadow);
  }
  DrawRun(rCanvas, pFace, sText, iPenX, iBaseline, rStyle.sColour);
}

void DgTextCentred(DgCanvas& rCanvas, const std::string& sText, float fX, float fY, const DgTextStyle& rStyle) {
  DgTextStyle sStyle = rStyle;
  // Replaces any alignment the caller set. For size 100 at fY = 50 the baseline lands at 86.5 and
  // the capitals reach up to about 13.5, so their middle is at 50.
  sStyle.eAlign = DGALIGN_CENTRE;
  // The capitals of the sans faces stand about 0.73 of the em above the baseline.
  DgText(rCanvas, sText, fX, fY + rStyle.fSize * 0.365f, sStyle);
}

void DgTextRelease(void) {
  // Faces go before the library that owns them. Clearing the map and the pointer lets a later text
  // call start afresh.
  for (auto& rEntry : g_sTextFaces.mFaces)
    if (rEntry.second != nullptr) FT_Done_Face(rEntry.second);
  g_sTextFaces.mFaces.clear();
  if (g_sTextFaces.pLibrary != nullptr) FT_Done_FreeType(g_sTextFaces.pLibrary);
  g_sTextFaces.pLibrary = nullptr;
}

DgPicture DgShrink(const DgPicture& rPicture, int iFactor) {
  // The division drops leftover columns and rows at the right and bottom; iFactor must be at least
  // 1.
  DgPicture sOut(rPicture.iWidth / iFactor, rPicture.iHeight / iFactor);
  const float fArea = static_cast<float>(iFactor * iFactor);
  for (int y = 0; y < sOut.iHeight; ++y)
    for (int x = 0; x < sOut.iWidth; ++x) {
      // Colours weighted by their alpha, so that clear pixels bring no colour of their own.
      float afSum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < iFactor; ++sy)
        for (int sx = 0; sx < iFactor; ++sx) {
          const uint8_t* p =
              &rPicture.rgba[(static_cast<size_t>(y * iFactor + sy) * rPicture.iWidth + x * iFactor + sx) * 4];
          const float a = p[3];
          afSum[0] += p[0] * a;
          afSum[1] += p[1] * a;
          afSum[2] += p[2] * a;
          afSum[3] += a;
        }
      uint8_t* pOut = sOut.At(x, y);
      // A block that is wholly clear has no weights to divide by, so it takes the colour of its
      // top left pixel. One opaque red pixel among three clear ones gives pure red with alpha 255
      // / 4, rounded to 64.
      for (int k = 0; k < 3; ++k) pOut[k] = afSum[3] > 0.0f ? ToByte(afSum[k] / afSum[3]) : rPicture.rgba[(static_cast<size_t>(y * iFactor) * rPicture.iWidth + x * iFactor) * 4 + k];
      pOut[3] = ToByte(afSum[3] / fArea);
    }
  return sOut;
}
