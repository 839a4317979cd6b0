// Overlays/Textures: the in-game overlay's pictures, PNG at power-of-two sizes, drawn with
// the front end's picture kit (fedraw.h) in the units of the control or window that shows
// them (y down here; the layouts' y runs up).
//
// The gauges: the bowling gauge's trough for pace and the two kinds of spin ("bowl",
// "bowl2", "bowl3"), its fill ("bowlfill"), the ball of the over ("bowlTNO1" to "bowlTNO5"),
// the stamina fill ("stafil"). The maps: the fielding radar ("fldrdr", and "fldrdr2" with the
// fielding-restriction ring), the running strip ("runrdr"), the field of the spider graph
// and the field editor ("spider", "spider2") and of the wagon wheel ("wagon"). The charts'
// backgrounds with their axes, gridlines and scales: "worm10/20/50" (runs to 285),
// "runrate10/20/50" (runs an over to 38) and "man10/20/50" (runs an over to 40). The small
// marks: the ball, the dots, the runs still possible ("0" to "3"), the clock's hands, the
// third umpire's two decisions, the bird's seven frames ("bird1" to "bird7"). The icons:
// the ball's age ("cone" to "cone4"), the day ("conf" to "conf4"), the chance of rain
// ("Rnone" to "Rhigh"), the cameras ("bcam1" to "bcam4", "fcam1" to "fcam4") and the kinds
// of bowler in the nets. The pitch, sky and temperature pictures and the teams' badges and
// logos are the front end's, drawn again into this folder.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/datagen/fedraw.h"
#include "tools/datagen/frontend.h"
#include "tools/datagen/overlay/overlay.h"

namespace {

constexpr const char* kDir = "Overlays/Textures/";
constexpr float kIgTexturesPi = 3.14159265f;

constexpr DgColour kWhite = DgHex(0xffffffff);
constexpr DgColour kNavy = DgHex(0x0b1d42ff);
constexpr DgColour kDeep = DgHex(0x050f26ff);
constexpr DgColour kGold = DgHex(0xf5bd2aff);
constexpr DgColour kSoft = DgHex(0xc4d0e4ff);
constexpr DgColour kTurf = DgHex(0x2f7a32ff);
constexpr DgColour kTurfLight = DgHex(0x3f8f3cff);
constexpr DgColour kPitch = DgHex(0xc8b07aff);
constexpr DgColour kLeather = DgHex(0xb3201cff);

struct FONTS {
  const char* pszSans;
  const char* pszBold;
};

// A picture of iWidth x iHeight pixels showing fW x fH units, drawn at twice its size and
// averaged down.
template <typename F>
int IgTexturesPicture(const char* pszOutDir, const std::string& sName, int iWidth, int iHeight, float fW, float fH, F fnDraw,
            DgColour sClear = DgHex(0xffffff00)) {
  DgCanvas c = DgCanvasMake(iWidth * 2, iHeight * 2, fW, fH, sClear);
  fnDraw(c);
  return DgSavePng(pszOutDir, kDir + sName + ".png", DgShrink(c.sPicture, 2), 6);
}

void Caption(DgCanvas& c, const FONTS& f, const std::string& s, float x, float fBaseline, float fSize, DgColour col,
             E_DgAlign eAlign = DGALIGN_CENTRE, bool bBold = true) {
  DgTextStyle sStyle{bBold ? f.pszBold : f.pszSans, fSize, col, eAlign, 0.8f};
  DgText(c, s, x, fBaseline, sStyle);
}

// A rounded icon's plate: a navy ramp with a gold rim.
void Plate(DgCanvas& c, float fW, float fH) {
  DgFillPaint(c, DgBoxShape(2, 2, fW - 4, fH - 4, 10), DgVerticalRamp(0, DgHex(0x1c3f80ff), fH, kNavy));
  DgFill(c, DgOutline(DgBoxShape(2, 2, fW - 4, fH - 4, 10), 1.5f), kGold);
}

// ---------------------------------------------------------------------------------------
// The gauges

int Gauges(const char* pszOutDir, const FONTS& f) {
  // The bowling gauge's window is 132 units square; the fill sweeps from the lower left
  // (29, 28) up the slope to (63, 92) and round to the right edge at full power. Here y is
  // 132 less the layout's.
  auto Trough = [](DgCanvas& c) {
    std::vector<float> af = {29.44f, 104.0f, 62.72f, 40.0f};
    for (int k = 0; k <= 16; ++k) {  // the arc the fill's corner follows
      const float a = (1.0f - static_cast<float>(k) / 16.0f) * kIgTexturesPi * 0.5f;
      af.push_back(129.0f * (std::sin(a) * 0.77f + 0.23f));
      af.push_back(132.0f - (128.0f * (0.5f - std::cos(a) * 0.5f) + 28.0f));
    }
    af.push_back(129.0f);
    af.push_back(104.0f);
    return DgPolygonShape(af);
  };
  struct KIND {
    const char* pszName;
    const char* pszLabel;
    uint32_t uAccent;
  };
  static const KIND kKinds[3] = {{"bowl", "pace", 0xe04030ff}, {"bowl2", "off spin", 0x40a0e0ff},
                                 {"bowl3", "leg spin", 0xa060e0ff}};
  int bOk = 1;
  for (const KIND& k : kKinds) {
    bOk = bOk && IgTexturesPicture(pszOutDir, k.pszName, 128, 128, 132, 132, [&](DgCanvas& c) {
      DgFill(c, DgBoxShape(2, 2, 128, 128, 12), DgWithAlpha(kNavy, 215));
      DgFill(c, DgOutline(DgBoxShape(2, 2, 128, 128, 12), 1.2f), kGold);
      const DgShape fnTrough = Trough(c);
      DgFill(c, fnTrough, DgHex(0x02081af0));
      DgFill(c, DgOutline(fnTrough, 1.0f), kSoft);
      // The release window's zone, where the marker moves (x 59 to 93, y 35 to 69 up).
      DgFill(c, DgOutline(DgBoxShape(57, 132 - 86, 54, 54, 6), 0.8f), DgWithAlpha(kGold, 140));
      DgFill(c, DgBoxShape(8, 110, 8, 14, 2), DgHex(k.uAccent));
      Caption(c, f, k.pszLabel, 20, 124, 13, kWhite, DGALIGN_LEFT);
      Caption(c, f, "power", 126, 124, 11, kSoft, DGALIGN_RIGHT, false);
    });
  }
  // The fill: green to gold to red across its width (its brush takes the quarter on).
  bOk = bOk && IgTexturesPicture(pszOutDir, "bowlfill", 128, 32, 128, 32, [](DgCanvas& c) {
    DgPaintAll(c, [](float x, float) {
      const float t = x / 128.0f;
      return t < 0.6f ? DgMix(DgHex(0x30c040ff), DgHex(0xf5d02aff), t / 0.6f)
                      : DgMix(DgHex(0xf5d02aff), DgHex(0xe02a1eff), (t - 0.6f) / 0.4f);
    });
  });
  // The ball of the over: six pips, the balls bowled lit.
  for (int n = 1; n <= 5; ++n) {
    bOk = bOk && IgTexturesPicture(pszOutDir, "bowlTNO" + std::to_string(n), 128, 32, 64, 16, [n](DgCanvas& c) {
      DgFill(c, DgBoxShape(0, 0, 64, 16, 8), DgWithAlpha(kDeep, 220));
      for (int i = 0; i < 6; ++i) {
        const float x = 7.0f + 10.0f * static_cast<float>(i);
        DgFill(c, DgCircleShape(x, 8, 3.6f), i < n ? kGold : DgHex(0x3c4c6cff));
      }
    });
  }
  bOk = bOk && IgTexturesPicture(pszOutDir, "stafil", 64, 16, 64, 16, [](DgCanvas& c) {
    DgPaintAll(c, DgHorizontalRamp(0, DgHex(0xe0402aff), 64, DgHex(0x40c050ff)));
  });
  return bOk;
}

// ---------------------------------------------------------------------------------------
// The maps

// The outfield as an ellipse in the box, mown in stripes, with its rope.
void Field(DgCanvas& c, float cx, float cy, float rx, float ry) {
  const DgShape fnField = DgEllipseShape(cx, cy, rx, ry);
  DgFillPaint(c, fnField, [cx](float x, float) {
    return (static_cast<int>(std::floor((x - cx) / 12.0f)) & 1) != 0 ? kTurf : kTurfLight;
  });
  DgFill(c, DgOutline(fnField, 0.7f), DgHex(0xf4f4f0e0));
}

// The pitch: a strip of that length along y, with its creases.
void PitchStrip(DgCanvas& c, float cx, float cy, float fHalfLength, float fHalfWidth) {
  DgFill(c, DgBoxShape(cx - fHalfWidth, cy - fHalfLength, fHalfWidth * 2, fHalfLength * 2), kPitch);
  const float fCrease = std::max(0.5f, fHalfWidth * 0.2f);
  for (float s : {-1.0f, 1.0f})
    DgFill(c, DgSegmentShape(cx - fHalfWidth * 1.6f, cy + s * fHalfLength * 0.8f, cx + fHalfWidth * 1.6f,
                             cy + s * fHalfLength * 0.8f, fCrease),
           kWhite);
}

int Maps(const char* pszOutDir) {
  int bOk = 1;
  // The radar: the window is 120 x 90, the boundary at its edges (x 60 +- 60, y 45 +- 45).
  for (int k = 0; k < 2; ++k) {
    bOk = bOk && IgTexturesPicture(pszOutDir, k == 0 ? "fldrdr" : "fldrdr2", 128, 128, 120, 90, [k](DgCanvas& c) {
      DgFill(c, DgBoxShape(0, 0, 120, 90, 6), DgWithAlpha(kDeep, 150));
      Field(c, 60, 45, 58, 43);
      if (k == 1) DgFill(c, DgOutline(DgEllipseShape(60, 45, 25, 19), 0.6f), DgHex(0xffffffb0));
      PitchStrip(c, 60, 45, 7, 1.5f);
    });
  }
  // The running strip: 60 x 120, the creases where the batsmen's dots run between.
  bOk = bOk && IgTexturesPicture(pszOutDir, "runrdr", 64, 128, 60, 120, [](DgCanvas& c) {
    DgFill(c, DgBoxShape(0, 0, 60, 120, 6), DgWithAlpha(kDeep, 200));
    DgFill(c, DgBoxShape(14, 6, 40, 82, 3), kPitch);
    for (float y : {14.0f, 80.0f}) DgFill(c, DgSegmentShape(10, y, 58, y, 0.7f), kWhite);
    for (float y : {8.0f, 86.0f})
      for (int i = 0; i < 3; ++i) DgFill(c, DgBoxShape(30.0f + 3.0f * static_cast<float>(i), y - 1.5f, 1.2f, 3), DgHex(0xf0e0b0ff));
  });
  // The spider graph's field (and the field editor's): the pitch's middle at (126, 127) of
  // the layout's 256, the boundary 100 units out; "spider2" with the ring of the fielding
  // restrictions, 30 yards out.
  for (int k = 0; k < 2; ++k) {
    bOk = bOk && IgTexturesPicture(pszOutDir, k == 0 ? "spider" : "spider2", 256, 256, 256, 256, [k](DgCanvas& c) {
      Field(c, 126, 129, 104, 104);
      if (k == 1) DgFill(c, DgOutline(DgCircleShape(126, 129, 42), 0.8f), DgHex(0xffffffb0));
      PitchStrip(c, 126, 129, 15.5f, 3);
    });
  }
  // The wagon wheel's field: the eight sectors' spokes from the striker's crease.
  bOk = bOk && IgTexturesPicture(pszOutDir, "wagon", 256, 256, 256, 256, [](DgCanvas& c) {
    Field(c, 126, 129, 104, 104);
    PitchStrip(c, 126, 129, 15.5f, 3);
    const float bx = 126.0f, by = 256.0f - 140.6f;
    for (int s = 0; s < 8; ++s) {
      const float a = kIgTexturesPi - static_cast<float>(s) * kIgTexturesPi / 4.0f;
      const float fReach = 150.0f;
      const DgShape fnSpoke = DgIntersect(DgSegmentShape(bx, by, bx + fReach * std::cos(a), by - fReach * std::sin(a), 0.6f),
                                          DgEllipseShape(126, 129, 104, 104));
      DgFill(c, fnSpoke, DgHex(0xffffff90));
    }
  });
  return bOk;
}

// ---------------------------------------------------------------------------------------
// The charts' backgrounds: 256 units square; the layout's y up is 256 less y here.

struct AXES {
  float fLeft, fRight, fBottom, fTop;  // the plot area, layout units (y up)
  float fMax;                          // the value at the top
  float fGrid;                         // a gridline every so much
  int iOvers;
};

void Chart(DgCanvas& c, const FONTS& f, const AXES& a, const char* pszValue) {
  DgFill(c, DgBoxShape(0, 0, 256, 256, 8), DgWithAlpha(kDeep, 225));
  const float x0 = a.fLeft, x1 = a.fRight, y0 = 256.0f - a.fBottom, y1 = 256.0f - a.fTop;
  DgFill(c, DgBoxShape(x0, y1, x1 - x0, y0 - y1), DgHex(0x10264cff));
  // Gridlines and the value scale.
  for (float v = a.fGrid; v <= a.fMax + 0.01f; v += a.fGrid) {
    const float y = y0 - (y1 - y0) * -v / a.fMax;
    DgFill(c, DgSegmentShape(x0, y, x1, y, 0.4f), DgHex(0x5c74a0a0));
    char sz[16];
    snprintf(sz, sizeof(sz), "%d", static_cast<int>(v + 0.5f));
    Caption(c, f, sz, x0 - 4, y + 4, 10, kSoft, DGALIGN_RIGHT, false);
  }
  Caption(c, f, "0", x0 - 4, y0 + 4, 10, kSoft, DGALIGN_RIGHT, false);
  // The overs: a tick at each over (or every second), a label every few.
  const int iTick = a.iOvers <= 20 ? 1 : 5;
  const int iLabel = a.iOvers <= 10 ? 2 : a.iOvers <= 20 ? 5 : 10;
  const float fStep = (x1 - x0) / static_cast<float>(a.iOvers);
  for (int i = iTick; i <= a.iOvers; i += iTick) {
    const float x = x0 + fStep * static_cast<float>(i);
    DgFill(c, DgSegmentShape(x, y0, x, y0 + 3.5f, 0.5f), kSoft);
    if (i % iLabel == 0) {
      DgFill(c, DgSegmentShape(x, y1, x, y0, 0.3f), DgHex(0x5c74a060));
      Caption(c, f, std::to_string(i), x, y0 + 14, 10, kSoft, DGALIGN_CENTRE, false);
    }
  }
  Caption(c, f, "overs", (x0 + x1) * 0.5f, y0 + 27, 10, kGold);
  // The value's name above the scale, or under it where the plot reaches the top.
  if (y1 >= 18.0f)
    Caption(c, f, pszValue, x0 - 4, y1 - 8, 10, kGold, DGALIGN_RIGHT);
  else
    Caption(c, f, pszValue, x0 - 4, y0 + 27, 10, kGold, DGALIGN_RIGHT);
  // The axes on the plot area's left and bottom edges.
  DgFill(c, DgSegmentShape(x0, y1, x0, y0, 0.9f), kWhite);
  DgFill(c, DgSegmentShape(x0, y0, x1, y0, 0.9f), kWhite);
}

int Charts(const char* pszOutDir, const FONTS& f) {
  int bOk = 1;
  for (int iOvers : {10, 20, 50}) {
    const std::string s = std::to_string(iOvers);
    bOk = bOk && IgTexturesPicture(pszOutDir, "worm" + s, 256, 256, 256, 256, [&](DgCanvas& c) {
      Chart(c, f, {58, 218, 53, 213, 285, 50, iOvers}, "runs");
    });
    bOk = bOk && IgTexturesPicture(pszOutDir, "runrate" + s, 256, 256, 256, 256, [&](DgCanvas& c) {
      Chart(c, f, {58, 218, 53, 213, 38, 5, iOvers}, "rate");
    });
    bOk = bOk && IgTexturesPicture(pszOutDir, "man" + s, 256, 256, 256, 256, [&](DgCanvas& c) {
      Chart(c, f, {47, 250, 45, 247, 40, 10, iOvers}, "runs");
    });
  }
  return bOk;
}

// ---------------------------------------------------------------------------------------
// Small marks

void Ball(DgCanvas& c, float cx, float cy, float r, DgColour sLeather) {
  DgFillPaint(c, DgCircleShape(cx, cy, r), [=](float x, float y) {
    const float t = std::hypot(x - cx + r * 0.35f, y - cy + r * 0.35f) / (r * 1.8f);
    return DgMix(DgShade(sLeather, 0.35f), DgShade(sLeather, -0.35f), std::min(1.0f, t));
  });
  DgFill(c, DgIntersect(DgCircleShape(cx, cy, r), DgOutline(DgCircleShape(cx - r * 1.3f, cy, r * 1.45f), r * 0.07f)),
         DgHex(0xf4e8d0ff));
}

int Marks(const char* pszOutDir, const FONTS& f) {
  int bOk = IgTexturesPicture(pszOutDir, "ball", 32, 32, 16, 16, [](DgCanvas& c) { Ball(c, 8, 8, 7, kLeather); });
  bOk = bOk && IgTexturesPicture(pszOutDir, "dot", 32, 32, 16, 16, [](DgCanvas& c) {
    DgFill(c, DgCircleShape(8, 8, 7), DgHex(0x000000a0));
    DgFill(c, DgCircleShape(8, 8, 5.6f), kWhite);
  });
  bOk = bOk && IgTexturesPicture(pszOutDir, "dot2", 32, 32, 16, 16, [](DgCanvas& c) { DgFill(c, DgCircleShape(8, 8, 6), kWhite); });
  bOk = bOk && IgTexturesPicture(pszOutDir, "dot3", 32, 32, 16, 16, [](DgCanvas& c) {
    DgFill(c, DgCircleShape(8, 8, 6.5f), kWhite);
    DgFill(c, DgCircleShape(8, 8, 5), DgHex(0xd8282cff));
  });
  bOk = bOk && IgTexturesPicture(pszOutDir, "dot4", 32, 32, 16, 16, [](DgCanvas& c) {
    DgFill(c, DgOutline(DgCircleShape(8, 8, 5.5f), 1.2f), kWhite);
  });
  for (int n = 0; n <= 3; ++n) {
    bOk = bOk && IgTexturesPicture(pszOutDir, std::to_string(n), 32, 32, 16, 16, [&](DgCanvas& c) {
      DgFill(c, DgCircleShape(8, 8, 7.5f), DgHex(0x1e8a3cff));
      DgFill(c, DgOutline(DgCircleShape(8, 8, 7.5f), 0.6f), kWhite);
      DgTextCentred(c, std::to_string(n), 8, 8, DgTextStyle{f.pszBold, 11, kWhite, DGALIGN_CENTRE});
    });
  }
  // The clock's hands: 32 x 64, turned about (16, 31) (the layout's (16, 33) up).
  bOk = bOk && IgTexturesPicture(pszOutDir, "clockmin", 32, 64, 32, 64, [](DgCanvas& c) {
    DgFill(c, DgSegmentShape(16, 33, 16, 8, 1.3f), kWhite);
    DgFill(c, DgCircleShape(16, 31, 2.5f), kGold);
  });
  bOk = bOk && IgTexturesPicture(pszOutDir, "clockhr", 32, 64, 32, 64, [](DgCanvas& c) {
    DgFill(c, DgSegmentShape(16, 33, 16, 16, 2.0f), kGold);
  });
  // The third umpire's decisions.
  for (int k = 0; k < 2; ++k) {
    bOk = bOk && IgTexturesPicture(pszOutDir, k == 0 ? "decnotout" : "decout", 128, 128, 80, 56, [&](DgCanvas& c) {
      DgFill(c, DgBoxShape(1, 1, 78, 54, 6), DgHex(k == 0 ? 0x1e8a3cffu : 0xc3202effu));
      DgFill(c, DgOutline(DgBoxShape(1, 1, 78, 54, 6), 1.0f), kWhite);
      DgTextCentred(c, k == 0 ? "not out" : "out", 40, 28, DgTextStyle{f.pszBold, k == 0 ? 16.0f : 22.0f, kWhite, DGALIGN_CENTRE});
    });
  }
  // A gull crossing the sky: seven frames of a wing beat, 32 x 24.
  for (int i = 1; i <= 7; ++i) {
    bOk = bOk && IgTexturesPicture(pszOutDir, "bird" + std::to_string(i), 64, 64, 32, 24, [i](DgCanvas& c) {
      const float fBeat = std::sin(static_cast<float>(i - 1) / 7.0f * 2.0f * kIgTexturesPi);
      const float fTip = 12.0f - 9.0f * fBeat;
      const DgColour sWing = DgHex(0xf2f2eeff);
      DgFill(c, DgPolygonShape({16, 13, 3, fTip, 8, 12.5f}), sWing);
      DgFill(c, DgPolygonShape({16, 13, 29, fTip, 24, 12.5f}), sWing);
      DgFill(c, DgEllipseShape(16, 13.5f, 5, 2.2f), sWing);
      DgFill(c, DgCircleShape(20.5f, 12.8f, 1.6f), sWing);
      DgFill(c, DgPolygonShape({22, 12.4f, 24.5f, 13, 22, 13.6f}), kGold);
      DgFill(c, DgOutline(DgEllipseShape(16, 13.5f, 5, 2.2f), 0.3f), DgHex(0x50505080));
    });
  }
  return bOk;
}

// ---------------------------------------------------------------------------------------
// Icons, 128 units square

int Icons(const char* pszOutDir, const FONTS& f) {
  int bOk = 1;
  // The ball's age: the new ball's shine dulls to a scuffed brown.
  static const char* const kapszAge[4] = {"new ball", "20 overs", "40 overs", "old ball"};
  for (int i = 0; i < 4; ++i) {
    const std::string sName = i == 0 ? "cone" : "cone" + std::to_string(i + 1);
    bOk = bOk && IgTexturesPicture(pszOutDir, sName, 128, 128, 128, 128, [&](DgCanvas& c) {
      Plate(c, 128, 128);
      const DgColour sLeather = DgMix(kLeather, DgHex(0x6a3a24ff), static_cast<float>(i) / 3.0f);
      Ball(c, 64, 56, 34, sLeather);
      for (int k = 0; k < i * 6; ++k)  // the scuffs
        DgFill(c, DgCircleShape(44.0f + static_cast<float>((k * 37) % 40), 36.0f + static_cast<float>((k * 23) % 40), 1.6f),
               DgHex(0xd8c0a070));
      Caption(c, f, kapszAge[i], 64, 114, 15, kWhite);
    });
  }
  // The day of the match: a page of the calendar.
  for (int i = 0; i < 4; ++i) {
    const std::string sName = i == 0 ? "conf" : "conf" + std::to_string(i + 1);
    bOk = bOk && IgTexturesPicture(pszOutDir, sName, 128, 128, 128, 128, [&](DgCanvas& c) {
      Plate(c, 128, 128);
      DgFill(c, DgBoxShape(30, 22, 68, 70, 6), DgHex(0xf4f2eaff));
      DgFill(c, DgBoxShape(30, 22, 68, 18, 6), DgHex(0xc3202eff));
      Caption(c, f, "day", 64, 36, 12, kWhite);
      Caption(c, f, i < 3 ? std::to_string(i + 1) : "4+", 64, 84, 38, kNavy);
      Caption(c, f, "of the match", 64, 114, 13, kSoft, DGALIGN_CENTRE, false);
    });
  }
  // The chance of rain: a cloud with none to three rows of drops.
  static const char* const kapszRain[4] = {"Rnone", "Rlow", "Rmedium", "Rhigh"};
  static const char* const kapszRainWord[4] = {"none", "low", "medium", "high"};
  for (int i = 0; i < 4; ++i) {
    bOk = bOk && IgTexturesPicture(pszOutDir, kapszRain[i], 128, 128, 128, 128, [&](DgCanvas& c) {
      Plate(c, 128, 128);
      const DgColour sCloud = DgMix(DgHex(0xf4f6f8ff), DgHex(0x7c8694ff), static_cast<float>(i) / 3.0f);
      DgFill(c, DgUnion(DgUnion(DgCircleShape(46, 46, 15), DgCircleShape(66, 38, 19)),
                        DgUnion(DgCircleShape(86, 48, 13), DgBoxShape(46, 44, 40, 17, 6))),
             sCloud);
      for (int r = 0; r < i; ++r)
        for (int k = 0; k < 4; ++k) {
          const float x = 46.0f + 13.0f * static_cast<float>(k) + 4.0f * static_cast<float>(r), y = 70.0f + 10.0f * static_cast<float>(r);
          DgFill(c, DgSegmentShape(x, y, x - 2.5f, y + 5, 1.3f), DgHex(0x6cb4f0ff));
        }
      Caption(c, f, std::string("rain: ") + kapszRainWord[i], 64, 114, 15, kWhite);
    });
  }
  // The cameras: the ground from above, the camera and what it sees.
  struct CAMERA {
    const char* pszName;
    const char* pszLabel;
    float fX, fY, fAngle;  // where it stands and where it looks (degrees, 0 up the screen)
    bool bHigh;
  };
  static const CAMERA kCameras[8] = {
      {"bcam1", "default", 64, 100, 0, false},      {"bcam2", "batsman's view", 64, 44, 180, false},
      {"bcam3", "above", 64, 64, 0, true},          {"bcam4", "reverse", 64, 24, 180, false},
      {"fcam1", "default", 64, 102, 0, true},       {"fcam2", "fielder's view", 96, 36, 225, false},
      {"fcam3", "reverse", 64, 22, 180, true},      {"fcam4", "action", 30, 84, 45, false}};
  for (const CAMERA& r : kCameras) {
    bOk = bOk && IgTexturesPicture(pszOutDir, r.pszName, 128, 128, 128, 128, [&](DgCanvas& c) {
      Plate(c, 128, 128);
      Field(c, 64, 62, 48, 46);
      PitchStrip(c, 64, 62, 12, 2.5f);
      const float a = r.fAngle * kIgTexturesPi / 180.0f, dx = std::sin(a), dy = -std::cos(a);
      DgFill(c, DgPolygonShape({r.fX, r.fY, r.fX + 30 * dx - 14 * dy, r.fY + 30 * dy + 14 * dx, r.fX + 30 * dx + 14 * dy,
                                r.fY + 30 * dy - 14 * dx}),
             DgHex(0xf5bd2a70));
      DgFill(c, DgCircleShape(r.fX, r.fY, r.bHigh ? 6.0f : 4.5f), kGold);
      DgFill(c, DgOutline(DgCircleShape(r.fX, r.fY, r.bHigh ? 6.0f : 4.5f), 0.8f), kNavy);
      Caption(c, f, r.pszLabel, 64, 120, 13, kWhite);
    });
  }
  // The kinds of bowler in the nets.
  struct BOWLER {
    const char* pszName;
    const char* pszLabel;
    bool bSpin;
  };
  static const BOWLER kBowlers[7] = {{"lgspbwl2", "leg spin", true},   {"fspnbwl2", "off spin", true},
                                     {"sllftbw2", "slow left", true},  {"SLchnmn2", "chinaman", true},
                                     {"swgbwlr2", "swing", false},     {"mftbwlr2", "med-fast", false},
                                     {"fstbwlr2", "fast", false}};
  for (const BOWLER& r : kBowlers) {
    bOk = bOk && IgTexturesPicture(pszOutDir, r.pszName, 128, 128, 128, 128, [&](DgCanvas& c) {
      Plate(c, 128, 128);
      Ball(c, 64, 52, 24, kLeather);
      if (r.bSpin)
        DgFill(c, DgIntersect(DgOutline(DgCircleShape(64, 52, 33), 2.2f), DgBoxShape(20, 10, 88, 30)), kGold);
      else
        for (int k = 0; k < 3; ++k)
          DgFill(c, DgSegmentShape(18, 40.0f + 12.0f * static_cast<float>(k), 34, 40.0f + 12.0f * static_cast<float>(k), 1.8f), kGold);
      Caption(c, f, r.pszLabel, 64, 112, 16, kWhite);
    });
  }
  return bOk;
}

}  // namespace

int DgGenerateOverlayTextures(const char* pszOutDir, const char* pszSansFile, const char* pszBoldFile) {
  const FONTS sFonts = {pszSansFile, pszBoldFile};
  const int bOk = Gauges(pszOutDir, sFonts) && Maps(pszOutDir) && Charts(pszOutDir, sFonts) &&
                  Marks(pszOutDir, sFonts) && Icons(pszOutDir, sFonts) &&
                  DgGenerateSharedPictures(pszOutDir, kDir, pszSansFile, pszBoldFile);
  DgTextRelease();
  if (!bOk) fprintf(stderr, "datagen: the overlay's pictures are not all written\n");
  return bOk;
}
