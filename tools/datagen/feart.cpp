// The front end's shared drawings (see feart.h).
#include "tools/datagen/feart.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kPi = 3.14159265f;
constexpr DgColour kWhite = DgHex(0xffffffff);
constexpr DgColour kInk = DgHex(0x14281cff);     // the deep green-black of the menus' dark parts
constexpr DgColour kGold = DgHex(0xf2c230ff);

// A regular polygon's corners round (x, y) at radius r, the first at angle a0 (radians,
// 0 along +x, turning towards +y which is down).
std::vector<float> Regular(float x, float y, float r, int n, float a0) {
  std::vector<float> af;
  for (int i = 0; i < n; ++i) {
    // With n = 3 and a0 = -kPi / 2 the corners fall at -90, 30 and 150 degrees: one straight up,
    // then the lower right and the lower left.
    const float a = a0 + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
    af.push_back(x + r * std::cos(a));
    af.push_back(y + r * std::sin(a));
  }
  return af;
}

void Arrow(DgCanvas& rCanvas, float x, float y, float s, int iDirection, DgColour c) {
  // A filled triangle pointing left (-1) or right (+1) centred on (x, y), s high.
  const float d = static_cast<float>(iDirection);
  // The direction just flips the x offsets: with s = 10 and +1 the tip is at x + 4.5 and the
  // upright edge at x - 3.5. Mirroring reverses the order of the corners, which DgPolygonShape's
  // inside test does not mind.
  DgFill(rCanvas, DgPolygonShape({x + d * s * 0.45f, y, x - d * s * 0.35f, y - s * 0.5f, x - d * s * 0.35f, y + s * 0.5f}),
         c);
}

}  // namespace

// Every measure is a fraction of fSide, so a button keeps its proportions at any size. The layers
// are blended back to front, so their order matters; a value outside the enum draws nothing.
void DgDrawPadGlyph(DgCanvas& rCanvas, const DgArtFonts& rFonts, E_DgPadGlyph eGlyph, float fX, float fY, float fSide) {
  const float cx = fX + fSide * 0.5f, cy = fY + fSide * 0.5f, r = fSide * 0.46f;
  switch (eGlyph) {
    case DGPAD_CROSS:
    case DGPAD_TRIANGLE:
    case DGPAD_CIRCLE:
    case DGPAD_SQUARE: {
      // The shadow lies 2% of the side lower and goes down first, so the opaque disc hides all but
      // a sliver at its foot. Its lowest point is 0.5 + 0.02 + 0.46 = 0.98 of the side, still
      // inside the box.
      DgFill(rCanvas, DgCircleShape(cx, cy + fSide * 0.02f, r), DgHex(0x00000060));
      DgFillPaint(rCanvas, DgCircleShape(cx, cy, r),
                  DgVerticalRamp(cy - r, DgHex(0x34463cff), cy + r, DgHex(0x0e1a14ff)));
      // The stroke runs from about 0.407 to 0.457 of the side, just within the disc's radius of
      // 0.46, so the pale rim does not spill over the edge.
      DgFill(rCanvas, DgOutline(DgCircleShape(cx, cy, r * 0.94f), fSide * 0.025f), DgHex(0xffffff90));
      // A half width, as the segment and outline shapes take it: the symbols' strokes are 11% of
      // the side thick.
      const float w = fSide * 0.055f;
      if (eGlyph == DGPAD_CROSS) {
        const float k = r * 0.45f;
        DgFill(rCanvas, DgUnion(DgSegmentShape(cx - k, cy - k, cx + k, cy + k, w), DgSegmentShape(cx - k, cy + k, cx + k, cy - k, w)),
               DgHex(0x7fb4ffff));
      } else if (eGlyph == DGPAD_TRIANGLE) {
        // A triangle reaches twice as far above its centre as below it, so it is lowered by 0.08r:
        // the tip then stands 0.47r above the disc's centre and the base 0.355r below, not 0.55r
        // and 0.275r.
        DgFill(rCanvas, DgOutline(DgPolygonShape(Regular(cx, cy + r * 0.08f, r * 0.55f, 3, -kPi * 0.5f)), w),
               DgHex(0x5fe0a0ff));
      } else if (eGlyph == DGPAD_CIRCLE) {
        DgFill(rCanvas, DgOutline(DgCircleShape(cx, cy, r * 0.45f), w), DgHex(0xff7070ff));
      } else {
        const float k = r * 0.42f;
        DgFill(rCanvas, DgOutline(DgBoxShape(cx - k, cy - k, 2.0f * k, 2.0f * k), w), DgHex(0xf7a0e0ff));
      }
      break;
    }
    case DGPAD_SELECT: {
      const float h = fSide * 0.42f;
      // A corner radius of half the height turns the box into a pill with semicircular ends.
      DgFill(rCanvas, DgBoxShape(fX + fSide * 0.04f, cy - h * 0.5f, fSide * 0.92f, h, h * 0.5f), DgHex(0x0e1a14ff));
      // The outline's path is inset by about 2% of the side, the same as its half width, so the
      // stroke's outer edge just meets the pill's edge.
      DgFill(rCanvas, DgOutline(DgBoxShape(fX + fSide * 0.06f, cy - h * 0.45f, fSide * 0.88f, h * 0.9f, h * 0.45f),
                                fSide * 0.02f),
             DgHex(0xffffff90));
      DgTextStyle sStyle{rFonts.pszBold, fSide * 0.22f, kWhite};
      DgTextCentred(rCanvas, "SELECT", cx, cy, sStyle);
      break;
    }
    case DGPAD_L1:
    case DGPAD_R1:
    case DGPAD_L2:
    case DGPAD_R2: {
      // A shoulder button seen from the front: rounded on top, its label and the way it steps.
      const bool bLeft = eGlyph == DGPAD_L1 || eGlyph == DGPAD_L2;
      const float h = fSide * 0.62f, y0 = cy - h * 0.5f;
      DgFill(rCanvas, DgBoxShape(fX + fSide * 0.03f, y0 + fSide * 0.03f, fSide * 0.94f, h, h * 0.4f), DgHex(0x00000060));
      DgFillPaint(rCanvas, DgBoxShape(fX + fSide * 0.02f, y0, fSide * 0.94f, h, h * 0.4f),
                  DgVerticalRamp(y0, kWhite, y0 + h, DgHex(0xb8c4bcff)));
      DgFill(rCanvas, DgOutline(DgBoxShape(fX + fSide * 0.02f, y0, fSide * 0.94f, h, h * 0.4f), fSide * 0.018f), kInk);
      const char* pszLabel = eGlyph == DGPAD_L1 ? "L1" : eGlyph == DGPAD_R1 ? "R1" : eGlyph == DGPAD_L2 ? "L2" : "R2";
      DgTextStyle sStyle{rFonts.pszBold, fSide * 0.36f, kInk};
      // The label moves 10% of the side away from the arrow, to 0.6 of the width on a left button
      // and 0.4 on a right one.
      DgTextCentred(rCanvas, pszLabel, cx + (bLeft ? fSide * 0.1f : -fSide * 0.1f), cy, sStyle);
      Arrow(rCanvas, bLeft ? fX + fSide * 0.17f : fX + fSide * 0.83f, cy, fSide * 0.22f, bLeft ? -1 : 1, kInk);
      break;
    }
    case DGPAD_LEFT_RIGHT: {
      DgFill(rCanvas, DgCircleShape(cx, cy, r), DgHex(0x0e1a14ff));
      DgFill(rCanvas, DgOutline(DgCircleShape(cx, cy, r * 0.94f), fSide * 0.025f), DgHex(0xffffff90));
      // Each arrow's tip is 0.765r from the centre and its flat edge 0.205r, which leaves a gap of
      // 0.41r between the two.
      Arrow(rCanvas, cx - r * 0.45f, cy, r * 0.7f, -1, kWhite);
      Arrow(rCanvas, cx + r * 0.45f, cy, r * 0.7f, 1, kWhite);
      break;
    }
  }
}

// Luma runs from 0 to 255 and exactly 150 still gives white. Pure green comes to 0.587 * 255 =
// 149.7 and gets white; a yellow of (255, 230, 0) comes to about 211 and gets the ink.
DgColour DgTeamContrast(DgColour sColour) { return DgLuma(sColour) > 150.0f ? kInk : kWhite; }

void DgDrawFlagGlyph(DgCanvas& rCanvas, int iGlyph, DgColour sColour, float fX, float fY, float fW, float fH) {
  const DgColour sSecond = DgTeamContrast(sColour);
  const DgColour sEdge = DgHex(0x00000080);
  const float fLine = fH * 0.06f;
  // '0' lies outside the '1' to '9' range below, so without this early return it would fall
  // through to the shield.
  if (iGlyph == '0') {
    const DgShape fnFlag = DgBoxShape(fX + fW * 0.12f, fY + fH * 0.14f, fW * 0.8f, fH * 0.62f);
    // The pole is drawn before the cloth, which then covers the part of it that overlaps. fLine is
    // a half width, so the pole is 12% of the box's height thick.
    DgFill(rCanvas, DgSegmentShape(fX + fW * 0.1f, fY + fH * 0.1f, fX + fW * 0.1f, fY + fH * 0.96f, fLine), DgHex(0xc8c8c8ff));
    DgFill(rCanvas, fnFlag, kWhite);
    DgFill(rCanvas, DgOutline(fnFlag, fLine * 0.5f), sEdge);
    return;
  }
  // The character code alone picks the pattern, so neighbouring letters differ: 'a' (97) gives 1,
  // a level band; 'b' gives 2, a band at the pole; 'c' gives 3, a diagonal; 'd' gives 0, a disc.
  const int iPattern = iGlyph % 4;
  if (iGlyph >= 'a' && iGlyph <= 'n') {
    // A nation's flag on its pole.
    const float x0 = fX + fW * 0.14f, y0 = fY + fH * 0.12f, w = fW * 0.82f, h = fH * 0.64f;
    DgFill(rCanvas, DgSegmentShape(fX + fW * 0.1f, fY + fH * 0.08f, fX + fW * 0.1f, fY + fH * 0.96f, fLine), DgHex(0xd8d8d8ff));
    const DgShape fnFlag = DgBoxShape(x0, y0, w, h);
    DgFill(rCanvas, fnFlag, sColour);
    if (iPattern == 1) DgFill(rCanvas, DgIntersect(fnFlag, DgBoxShape(x0, y0 + h * 0.36f, w, h * 0.28f)), sSecond);
    if (iPattern == 2) DgFill(rCanvas, DgIntersect(fnFlag, DgBoxShape(x0, y0, w * 0.33f, h)), sSecond);
    // The segment has round ends that reach past the corners; the intersection trims them to the
    // cloth.
    if (iPattern == 3) DgFill(rCanvas, DgIntersect(fnFlag, DgSegmentShape(x0, y0 + h, x0 + w, y0, h * 0.14f)), sSecond);
    if (iPattern == 0) DgFill(rCanvas, DgCircleShape(x0 + w * 0.5f, y0 + h * 0.5f, h * 0.22f), sSecond);
    // The edge comes after the pattern, so that bands running out to the border do not paint over
    // it.
    DgFill(rCanvas, DgOutline(fnFlag, fLine * 0.5f), sEdge);
  } else if (iGlyph >= 'o' && iGlyph <= 'z') {
    // An invitational eleven's pennant.
    const float x0 = fX + fW * 0.14f, y0 = fY + fH * 0.1f, h = fH * 0.7f;
    DgFill(rCanvas, DgSegmentShape(fX + fW * 0.1f, fY + fH * 0.06f, fX + fW * 0.1f, fY + fH * 0.96f, fLine), DgHex(0xd8d8d8ff));
    const DgShape fnPennant = DgPolygonShape({x0, y0, x0 + fW * 0.84f, y0 + h * 0.5f, x0, y0 + h});
    DgFill(rCanvas, fnPennant, sColour);
    // The stripe is cut from a box wider than the pennant, so it narrows with the cloth towards
    // the tip.
    DgFill(rCanvas, DgIntersect(fnPennant, DgBoxShape(x0, y0 + h * 0.38f, fW, h * 0.24f)), sSecond);
    DgFill(rCanvas, DgOutline(fnPennant, fLine * 0.5f), sEdge);
  } else if (iGlyph >= '1' && iGlyph <= '9') {
    // A state's roundel.
    const float r = std::min(fW, fH) * 0.44f, cx = fX + fW * 0.5f, cy = fY + fH * 0.5f;
    // Three discs stacked from the largest down leave a ring of the second colour, a ring of the
    // team's colour and a centre of the second. Another order would hide the smaller ones.
    DgFill(rCanvas, DgCircleShape(cx, cy, r), sSecond);
    DgFill(rCanvas, DgCircleShape(cx, cy, r * 0.78f), sColour);
    DgFill(rCanvas, DgCircleShape(cx, cy, r * 0.3f), sSecond);
    DgFill(rCanvas, DgOutline(DgCircleShape(cx, cy, r), fLine * 0.5f), sEdge);
  } else {
    // A county's or touring side's small shield.
    const float fSide = std::min(fW, fH) * 0.92f;
    // The shield is 0.8 as wide as it is high; these offsets centre it in a box of any
    // proportions.
    const float x0 = fX + (fW - fSide * 0.8f) * 0.5f, y0 = fY + (fH - fSide) * 0.5f;
    const DgShape fnShield = DgShieldShape(x0, y0, fSide * 0.8f, fSide);
    DgFill(rCanvas, fnShield, sColour);
    // Even codes get a level bar, odd ones an upright bar. The upright bar spans 0.31 to 0.49 of
    // fSide, centred on 0.4, the middle of the shield's width.
    if (iPattern == 0 || iPattern == 2)
      DgFill(rCanvas, DgIntersect(fnShield, DgBoxShape(x0, y0 + fSide * 0.3f, fSide, fSide * 0.18f)), sSecond);
    else
      DgFill(rCanvas, DgIntersect(fnShield, DgBoxShape(x0 + fSide * 0.31f, y0, fSide * 0.18f, fSide)), sSecond);
    DgFill(rCanvas, DgOutline(fnShield, fLine * 0.5f), sEdge);
  }
}

namespace {

// Where the shield and the roundel stand in the picture.
struct SHIELDBOX {
  float x0, y0, w, h;
};
// DgMakeTeamArt and DgDrawTeamShield both take the box from here, so the colour ramp and the code
// line up with the masks. The margins are equal: 11% of the side left and right, 4% above and
// below.
SHIELDBOX ShieldBox(float fSide) { return {fSide * 0.11f, fSide * 0.04f, fSide * 0.78f, fSide * 0.92f}; }

}  // namespace

// Just the canvas's size and scale are read; nothing is drawn on it. The masks fit canvases of the
// same pixel size alone, since DgFillMask draws nothing when the sizes differ.
DgTeamArt DgMakeTeamArt(const DgCanvas& rCanvas, float fSide) {
  DgTeamArt sArt;
  sArt.fSide = fSide;
  const SHIELDBOX b = ShieldBox(fSide);
  const DgShape fnShield = DgShieldShape(b.x0, b.y0, b.w, b.h);
  sArt.sShieldShadow = DgMaskOf(rCanvas, DgShieldShape(b.x0 + fSide * 0.02f, b.y0 + fSide * 0.025f, b.w, b.h));
  // Growing by 3% of the side still fits the picture, as the smallest margin round the shield is
  // 4%. The shield painted over it leaves the growth showing as a rim.
  sArt.sShieldRim = DgMaskOf(rCanvas, DgGrow(fnShield, fSide * 0.03f));
  sArt.sShield = DgMaskOf(rCanvas, fnShield);
  sArt.sChevron = DgMaskOf(
      rCanvas, DgIntersect(fnShield, DgUnion(DgSegmentShape(b.x0, b.y0 + b.h * 0.2f, b.x0 + b.w * 0.5f, b.y0 + b.h * 0.42f, b.h * 0.045f),
                                             DgSegmentShape(b.x0 + b.w * 0.5f, b.y0 + b.h * 0.42f, b.x0 + b.w, b.y0 + b.h * 0.2f,
                                                            b.h * 0.045f))));
  const float bx = b.x0 + b.w * 0.5f, by = b.y0 + b.h * 0.2f, bl = b.h * 0.13f;
  // The lower ends of the bats reach the chevron, so the bats are filled after it.
  sArt.sBats = DgMaskOf(rCanvas, DgUnion(DgSegmentShape(bx - bl, by - bl * 0.9f, bx + bl, by + bl * 0.9f, b.h * 0.022f),
                                         DgSegmentShape(bx + bl, by - bl * 0.9f, bx - bl, by + bl * 0.9f, b.h * 0.022f)));

  // DgDrawTeamRoundel repeats this centre and radius for its ramp and text; change them together.
  const float cx = fSide * 0.5f, cy = fSide * 0.5f, r = fSide * 0.45f;
  sArt.sRoundelShadow = DgMaskOf(rCanvas, DgCircleShape(cx + fSide * 0.015f, cy + fSide * 0.02f, r));
  sArt.sRoundelRim = DgMaskOf(rCanvas, DgCircleShape(cx, cy, r));
  sArt.sRoundel = DgMaskOf(rCanvas, DgCircleShape(cx, cy, r * 0.92f));
  sArt.sRing = DgMaskOf(rCanvas, DgOutline(DgCircleShape(cx, cy, r * 0.8f), fSide * 0.012f));
  // This level stroke is the bail; the loop joins the three stumps under it, at -0.055, 0 and
  // +0.055 of the side from the centre.
  DgShape fnStumps = DgSegmentShape(cx - fSide * 0.07f, cy - r * 0.58f, cx + fSide * 0.07f, cy - r * 0.58f, fSide * 0.01f);
  for (int i = -1; i <= 1; ++i) {
    const float sx = cx + static_cast<float>(i) * fSide * 0.055f;
    fnStumps = DgUnion(fnStumps, DgSegmentShape(sx, cy - r * 0.55f, sx, cy - r * 0.05f, fSide * 0.014f));
  }
  sArt.sStumps = DgMaskOf(rCanvas, fnStumps);
  const float fBallX = cx + fSide * 0.15f, fBallY = cy - r * 0.2f, fBallR = fSide * 0.06f;
  sArt.sBall = DgMaskOf(rCanvas, DgCircleShape(fBallX, fBallY, fBallR));
  // The seam is a thin arc of a larger circle centred 1.6 ball radii to the left. With radius 1.7
  // it crosses the ball 0.1 of a radius right of its middle, and the intersection cuts off the
  // rest.
  sArt.sSeam = DgMaskOf(rCanvas, DgIntersect(DgCircleShape(fBallX, fBallY, fBallR),
                                             DgOutline(DgCircleShape(fBallX - fBallR * 1.6f, fBallY, fBallR * 1.7f), fBallR * 0.1f)));
  return sArt;
}

namespace {

// The colour is captured by value because the paint outlives this call's parameter.
DgPaint Flat(DgColour c) {
  return [c](float, float) { return c; };
}

}  // namespace

void DgDrawTeamShield(DgCanvas& rCanvas, const DgTeamArt& rArt, const DgArtFonts& rFonts, DgColour sColour,
                      const char* pszCode, bool bSecond) {
  // The second badge swaps the two roles: the field turns white or ink and the marks take the
  // team's colour.
  const DgColour sField = bSecond ? DgTeamContrast(sColour) : sColour;
  const DgColour sMark = bSecond ? sColour : DgTeamContrast(sColour);
  const float fSide = rArt.fSide;
  const SHIELDBOX b = ShieldBox(fSide);
  DgFillMask(rCanvas, rArt.sShieldShadow, Flat(DgHex(0x00000070)));
  DgFillMask(rCanvas, rArt.sShieldRim, Flat(kGold));
  DgFillMask(rCanvas, rArt.sShield, DgVerticalRamp(b.y0, DgShade(sField, 0.18f), b.y0 + b.h, DgShade(sField, -0.22f)));
  // A chevron of the second colour and two crossed bats above the code.
  DgFillMask(rCanvas, rArt.sChevron, Flat(DgWithAlpha(sMark, 200)));
  DgFillMask(rCanvas, rArt.sBats, Flat(sMark));
  DgTextStyle sCode{rFonts.pszBold, fSide * 0.23f, sMark};
  // DgText skips the shadow pass at 0, so the second badge's code is drawn once, without a shadow.
  sCode.fShadow = bSecond ? 0.0f : fSide * 0.012f;
  DgTextCentred(rCanvas, pszCode, b.x0 + b.w * 0.5f, b.y0 + b.h * 0.6f, sCode);
}

void DgDrawTeamRoundel(DgCanvas& rCanvas, const DgTeamArt& rArt, const DgArtFonts& rFonts, DgColour sColour,
                       const char* pszCode, bool bSecond) {
  const DgColour sField = bSecond ? DgTeamContrast(sColour) : sColour;
  const DgColour sMark = bSecond ? sColour : DgTeamContrast(sColour);
  const float fSide = rArt.fSide;
  const float cx = fSide * 0.5f, cy = fSide * 0.5f, r = fSide * 0.45f;
  DgFillMask(rCanvas, rArt.sRoundelShadow, Flat(DgHex(0x00000070)));
  DgFillMask(rCanvas, rArt.sRoundelRim, Flat(kGold));
  DgFillMask(rCanvas, rArt.sRoundel, DgVerticalRamp(cy - r, DgShade(sField, 0.2f), cy + r, DgShade(sField, -0.2f)));
  DgFillMask(rCanvas, rArt.sRing, Flat(DgWithAlpha(sMark, 160)));
  DgFillMask(rCanvas, rArt.sStumps, Flat(sMark));
  // The ball and its seam keep fixed colours for every team and for both versions, unlike the
  // stumps and the ring.
  DgFillMask(rCanvas, rArt.sBall, Flat(DgHex(0xb0201cff)));
  DgFillMask(rCanvas, rArt.sSeam, Flat(DgHex(0xf4e8d0ff)));
  DgTextStyle sCode{rFonts.pszBold, fSide * 0.2f, sMark};
  // The code sits in the lower half, clear of the stumps, which end just above the centre.
  DgTextCentred(rCanvas, pszCode, cx, cy + r * 0.38f, sCode);
}
