// Frontend/TEXTURES: the front end's pictures, every one drawn here and stored as PNG at a
// power-of-two size.
//
// The full-screen pictures (loading, legal, quitting) and the title screens' six tiles show
// a cricket ground under lights: the sky, the floodlight towers, a stand full of people, the
// outfield mown in stripes inside its rope, and the pitch with its creases and stumps. They
// are drawn in the menus' 640 x 480 units and stored larger than the screen (the menus
// stretch a picture over the whole screen), with the trough of the loading bar where the
// game draws it. The rest are the pad's buttons, the pointer, the loading bar, the slider's
// colour ramp, the controller icons, the match conditions' pictures, the county menu's
// pictures and, for every team of the team table, its badge, second badge, logo and second
// logo.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "lib/match/database/database.h"
#include "lib/match/venue/venue.h"
#include "tools/datagen/feart.h"
#include "tools/datagen/frontend.h"
#include "tools/datagen/venue.h"

namespace {

// The folder the pictures go to: the front end's, or the overlay's for the pictures both use.
const char* g_pszPictureDir = "Frontend/TEXTURES/";
// The share of the pictures a run makes (DgGenerateFrontEndPictures): the n-th picture asked
// for is drawn when n % g_iShares == g_iShare; the others are neither drawn nor written.
int g_iShare = 0, g_iShares = 1, g_iPictureAsked = 0;

// Whether the next picture is this run's to draw.
bool PictureMine(void) { return g_iPictureAsked++ % g_iShares == g_iShare; }
constexpr float kPi = 3.14159265f;

constexpr DgColour kWhite = DgHex(0xffffffff);
constexpr DgColour kInk = DgHex(0x14281cff);
constexpr DgColour kTurfDark = DgHex(0x2f7a32ff);
constexpr DgColour kTurfLight = DgHex(0x46993fff);

int Save(const char* pszOutDir, const std::string& sName, const DgPicture& rPicture) {
  // A quick level of zlib's: a little larger than its smallest, several times quicker.
  return DgSavePng(pszOutDir, g_pszPictureDir + sName + ".png", rPicture, 3);
}

// A repeatable hash of a cell to 0..1.
float Hash(int x, int y, uint32_t uSeed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + uSeed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// ---------------------------------------------------------------------------------------
// The ground
//
// Seen from high in a stand behind the bowler's arm: the outfield an ellipse centred at
// (320, 330) in screen units, the pitch running up the middle towards the far stand.

struct GROUND {
  bool bNight;        // under the floodlights against a dark sky, else an afternoon
  float fHeight;      // units drawn (480, or 512 for the tiles, which reach below the screen)
};

constexpr float kFieldX = 320.0f, kFieldY = 330.0f, kFieldRX = 360.0f, kFieldRY = 150.0f;
constexpr float kStandTop = 92.0f, kStandBottom = 186.0f;

// Sky, stand and turf behind everything else.
DgColour GroundBase(const GROUND& g, float x, float y) {
  if (y < kStandTop) {
    const float t = y / kStandTop;
    DgColour c = g.bNight ? DgMix(DgHex(0x07122aff), DgHex(0x24406aff), t) : DgMix(DgHex(0x5d9ad8ff), DgHex(0xc6def0ff), t);
    if (g.bNight) {
      // The glow of the light banks in the haze.
      for (float fTower : {70.0f, 570.0f}) {
        const float d = std::hypot(x - fTower, y - 30.0f);
        c = DgMix(c, DgHex(0xfff6d8ff), std::clamp(0.55f - d / 160.0f, 0.0f, 0.55f));
      }
    }
    return c;
  }
  if (y < kStandBottom) {
    // The stand: rows of seats, each seat a small patch of someone's shirt.
    const int iRow = static_cast<int>((y - kStandTop) / 4.0f);
    const int iSeat = static_cast<int>((x + static_cast<float>(iRow % 2) * 2.0f) / 4.0f);
    const float h = Hash(iSeat, iRow, 7u);
    static const DgColour kShirts[6] = {DgHex(0xe8e4dcff), DgHex(0x2d5ea8ff), DgHex(0xd0a030ff),
                                      DgHex(0xb03a30ff), DgHex(0x3c8a48ff), DgHex(0x303838ff)};
    DgColour c = h < 0.78f ? kShirts[static_cast<int>(Hash(iSeat, iRow, 11u) * 5.99f)] : DgHex(0x40464aff);
    const float fDepth = (y - kStandTop) / (kStandBottom - kStandTop);  // nearer the field, lighter
    c = DgShade(c, g.bNight ? -0.45f + 0.3f * fDepth : -0.25f + 0.2f * fDepth);
    if (std::fmod(y - kStandTop, 4.0f) < 1.0f) c = DgShade(c, -0.35f);
    return c;
  }
  // Turf beyond and inside the rope: stripes along the pitch converging on a point far away.
  const float fAngle = std::atan2(x - 320.0f, y + 700.0f);
  const int iStripe = static_cast<int>(std::floor(fAngle * 38.0f));
  DgColour c = (iStripe & 1) != 0 ? kTurfDark : kTurfLight;
  const float fNear = std::clamp((y - kStandBottom) / (g.fHeight - kStandBottom), 0.0f, 1.0f);
  c = DgShade(c, -0.25f + 0.25f * fNear);
  if (g.bNight) {
    // Pools of light from the four towers.
    const float fPool = 0.5f + 0.5f * std::cos((x - 320.0f) / 210.0f * kPi) * std::exp(-std::fabs(y - 300.0f) / 260.0f);
    c = DgShade(c, -0.12f + 0.12f * fPool);
  }
  return c;
}

void DrawTower(DgCanvas& rCanvas, float x, bool bNight) {
  const DgBounds sBox = {x - 40.0f, 0.0f, 80.0f, kStandBottom};
  DgFill(rCanvas, DgPolygonShape({x - 5.0f, kStandBottom - 30.0f, x + 5.0f, kStandBottom - 30.0f, x + 2.0f, 40.0f, x - 2.0f, 40.0f}),
         DgHex(0x3a4248ff), &sBox);
  DgFill(rCanvas, DgBoxShape(x - 26.0f, 14.0f, 52.0f, 28.0f, 3.0f), DgHex(0x2c3236ff), &sBox);
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 6; ++k)
      DgFill(rCanvas, DgCircleShape(x - 20.0f + 8.0f * static_cast<float>(k), 20.0f + 8.0f * static_cast<float>(r), 3.0f),
             bNight ? DgHex(0xfffbe8ff) : DgHex(0xc8ccc8ff), &sBox);
}

void DrawGround(DgCanvas& rCanvas, const GROUND& g) {
  DgPaintAll(rCanvas, [&g](float x, float y) { return GroundBase(g, x, y); });
  // The roof of the stand and the boards in front of it.
  const DgBounds sRoof = {0.0f, kStandTop - 14.0f, 640.0f, 16.0f};
  DgFill(rCanvas, DgBoxShape(-10.0f, kStandTop - 12.0f, 660.0f, 12.0f), DgHex(0x50585eff), &sRoof);
  const DgBounds sBoards = {0.0f, kStandBottom - 10.0f, 640.0f, 12.0f};
  DgFill(rCanvas, DgBoxShape(-10.0f, kStandBottom - 8.0f, 660.0f, 8.0f), DgHex(0xeef0eaff), &sBoards);
  for (int i = 0; i < 10; ++i) {
    const float x = 8.0f + 64.0f * static_cast<float>(i);
    DgFill(rCanvas, DgBoxShape(x, kStandBottom - 6.5f, 44.0f, 5.0f), i % 2 == 0 ? DgHex(0x1f6b34ff) : DgHex(0x2a4e9aff),
           &sBoards);
  }
  DrawTower(rCanvas, 70.0f, g.bNight);
  DrawTower(rCanvas, 570.0f, g.bNight);
  // The rope, a little inside the edge of the turf.
  DgFill(rCanvas, DgOutline(DgEllipseShape(kFieldX, kFieldY + 20.0f, kFieldRX, kFieldRY + 8.0f), 1.2f), DgHex(0xf4f4eeff));
  // The square and the pitch, narrowing away from us.
  const DgBounds sMiddle = {200.0f, 180.0f, 240.0f, 300.0f};
  DgFill(rCanvas, DgPolygonShape({292.0f, 238.0f, 348.0f, 238.0f, 372.0f, 430.0f, 268.0f, 430.0f}), DgHex(0x5aa24eff), &sMiddle);
  const DgShape fnPitch = DgPolygonShape({309.0f, 246.0f, 331.0f, 246.0f, 344.0f, 420.0f, 296.0f, 420.0f});
  DgFillPaint(rCanvas, fnPitch, DgVerticalRamp(246.0f, DgHex(0xb89c66ff), 420.0f, DgHex(0xd4bb84ff)), &sMiddle);
  // Worn patches at each end where the bowlers land.
  DgFill(rCanvas, DgEllipseShape(320.0f, 262.0f, 9.0f, 4.0f), DgHex(0x9c7e4c90), &sMiddle);
  DgFill(rCanvas, DgEllipseShape(320.0f, 396.0f, 16.0f, 8.0f), DgHex(0x9c7e4c90), &sMiddle);
  // Creases and stumps at both ends.
  for (const float fEnd : {0.0f, 1.0f}) {
    const float y = 254.0f + fEnd * 150.0f, fHalf = 14.0f + fEnd * 15.0f;
    DgFill(rCanvas, DgSegmentShape(320.0f - fHalf, y, 320.0f + fHalf, y, 0.6f + fEnd * 0.5f), kWhite, &sMiddle);
    DgFill(rCanvas, DgSegmentShape(320.0f - fHalf * 0.7f, y - 4.0f - fEnd * 6.0f, 320.0f + fHalf * 0.7f, y - 4.0f - fEnd * 6.0f,
                                   0.5f + fEnd * 0.4f),
           kWhite, &sMiddle);
    const float fStump = 2.2f + fEnd * 2.2f, fTall = 9.0f + fEnd * 12.0f;
    for (int s = -1; s <= 1; ++s)
      DgFill(rCanvas, DgSegmentShape(320.0f + static_cast<float>(s) * fStump, y - 6.0f - fEnd * 8.0f - fTall,
                                     320.0f + static_cast<float>(s) * fStump, y - 6.0f - fEnd * 8.0f, 0.45f + fEnd * 0.35f),
             DgHex(0xf2e6c8ff), &sMiddle);
  }
}

// The game's name across the picture.
void DrawTitle(DgCanvas& rCanvas, const DgArtFonts& rFonts, float x, float y, float fSize, E_DgAlign eAlign) {
  DgTextStyle sTitle{rFonts.pszBold, fSize, kWhite, eAlign, fSize * 0.04f, DgHex(0x000000b0)};
  DgText(rCanvas, "tarnvale", x, y, sTitle);
  const float fWidth = DgTextWidth(sTitle, "tarnvale");
  const float x0 = eAlign == DGALIGN_CENTRE ? x - fWidth * 0.5f : eAlign == DGALIGN_RIGHT ? x - fWidth : x;
  DgFill(rCanvas, DgBoxShape(x0, y + fSize * 0.12f, fWidth, fSize * 0.05f, fSize * 0.025f), DgHex(0xf2c230ff));
  DgTextStyle sLine{rFonts.pszSans, fSize * 0.24f, DgHex(0xf2f4eeff), eAlign, fSize * 0.01f, DgHex(0x000000b0)};
  DgText(rCanvas, "cricket under the lights", eAlign == DGALIGN_LEFT ? x0 : x, y + fSize * 0.42f, sLine);
}

// The trough the loading bar fills, at its place in the menus' upward units (x, y of the
// bar's lower left corner; the bar is 256 by 32).
void DrawBarTrough(DgCanvas& rCanvas, const DgArtFonts& rFonts, float fBarX, float fBarY, const char* pszLabel) {
  const float y = 480.0f - fBarY - 32.0f;
  DgFill(rCanvas, DgBoxShape(fBarX - 6.0f, y - 6.0f, 268.0f, 44.0f, 8.0f), DgHex(0x0c1a12d0));
  DgFill(rCanvas, DgOutline(DgBoxShape(fBarX - 5.0f, y - 5.0f, 266.0f, 42.0f, 7.0f), 1.0f), DgHex(0xffffffa0));
  DgTextStyle sLabel{rFonts.pszSans, 17.0f, kWhite, DGALIGN_LEFT, 1.0f};
  DgText(rCanvas, pszLabel, fBarX, y - 14.0f, sLabel);
}

// A full-screen picture, stored at 1024 x 512.
DgCanvas FullScreen(void) { return DgCanvasMake(1024, 512, 640.0f, 480.0f, kInk); }

int SaveFullScreen(const char* pszOutDir, const char* pszName, const DgCanvas& rCanvas) {
  return Save(pszOutDir, pszName, rCanvas.sPicture);
}

int LoadingPictures(const char* pszOutDir, const DgArtFonts& rFonts) {
  int bOk = 1;
  // The ground at night and in the afternoon, each drawn once under several pictures (when
  // one of them is this run's).
  DgCanvas sNightGround, sDayGround;
  auto Night = [&]() -> const DgCanvas& {
    if (sNightGround.sPicture.rgba.empty()) {
      sNightGround = FullScreen();
      DrawGround(sNightGround, {true, 480.0f});
    }
    return sNightGround;
  };
  auto Day = [&]() -> const DgCanvas& {
    if (sDayGround.sPicture.rgba.empty()) {
      sDayGround = FullScreen();
      DrawGround(sDayGround, {false, 480.0f});
    }
    return sDayGround;
  };
  if (PictureMine()) {
    // The first load: the name large over the ground at night.
    DgCanvas c = Night();
    DrawTitle(c, rFonts, 320.0f, 300.0f, 110.0f, DGALIGN_CENTRE);
    DrawBarTrough(c, rFonts, 192.0f, 50.0f, "loading");
    bOk = bOk && SaveFullScreen(pszOutDir, "l_loadtitl", c);
  }
  if (PictureMine()) {
    // Back from a match or a movie.
    DgCanvas c = Night();
    DrawTitle(c, rFonts, 24.0f, 460.0f, 44.0f, DGALIGN_LEFT);
    DrawBarTrough(c, rFonts, 192.0f, 50.0f, "returning to the menus");
    bOk = bOk && SaveFullScreen(pszOutDir, "l_loadrtrn", c);
  }
  if (PictureMine()) {
    // Going into roster management.
    DgCanvas c = Night();
    DrawTitle(c, rFonts, 24.0f, 460.0f, 44.0f, DGALIGN_LEFT);
    DrawBarTrough(c, rFonts, 338.0f, 335.0f, "team management");
    bOk = bOk && SaveFullScreen(pszOutDir, "l_team_manage", c);
  }
  if (PictureMine()) {
    // A match loading: the ground in the afternoon, the bar at the right.
    DgCanvas c = Day();
    DgFill(c, DgBoxShape(0.0f, 300.0f, 640.0f, 180.0f), DgHex(0x00000040));
    DrawTitle(c, rFonts, 40.0f, 400.0f, 72.0f, DGALIGN_LEFT);
    DrawBarTrough(c, rFonts, 338.0f, 335.0f, "the players are walking out");
    bOk = bOk && SaveFullScreen(pszOutDir, "l_loading_pc", c);
  }
  if (PictureMine()) {
    // Practice: the nets, their strip and the netting on its poles.
    DgCanvas c = Day();
    const DgBounds sNets = {150.0f, 150.0f, 340.0f, 330.0f};
    for (int i = 0; i <= 24; ++i) {
      const float t = static_cast<float>(i) / 24.0f;
      DgFill(c, DgSegmentShape(200.0f + 240.0f * t, 190.0f, 160.0f + 320.0f * t, 470.0f, 0.5f), DgHex(0xf8f8f080), &sNets);
    }
    for (int i = 0; i <= 10; ++i) {
      const float y = 190.0f + 28.0f * static_cast<float>(i);
      const float fHalf = 120.0f + 40.0f * static_cast<float>(i) / 10.0f;
      DgFill(c, DgSegmentShape(320.0f - fHalf, y, 320.0f + fHalf, y, 0.5f), DgHex(0xf8f8f060), &sNets);
    }
    DgFill(c, DgBoxShape(0.0f, 300.0f, 640.0f, 180.0f), DgHex(0x00000040));
    DrawTitle(c, rFonts, 40.0f, 400.0f, 72.0f, DGALIGN_LEFT);
    DrawBarTrough(c, rFonts, 338.0f, 335.0f, "to the nets");
    bOk = bOk && SaveFullScreen(pszOutDir, "l_load_practice", c);
  }
  if (PictureMine()) {
    // The notices shown at start-up.
    DgCanvas c = FullScreen();
    DgPaintAll(c, DgVerticalRamp(0.0f, DgHex(0x123a22ff), 480.0f, DgHex(0x071810ff)));
    DrawTitle(c, rFonts, 320.0f, 140.0f, 64.0f, DGALIGN_CENTRE);
    static const char* const kLines[] = {
        "tarnvale demo edition",
        "",
        "every team, ground, player and official in this game is invented;",
        "any likeness to a real person is chance.",
        "",
        "its lettering is set in the dejavu fonts (bitstream vera licence).",
        "it is built on sdl, ffmpeg, freetype, libpng, zlib and mesa,",
        "each under its own free licence.",
    };
    DgTextStyle sText{rFonts.pszSans, 17.0f, DgHex(0xe8efe8ff), DGALIGN_CENTRE};
    float y = 250.0f;
    for (const char* psz : kLines) {
      DgText(c, psz, 320.0f, y, sText);
      y += 26.0f;
    }
    bOk = bOk && SaveFullScreen(pszOutDir, "l_legal", c);
  }
  if (PictureMine()) {
    // On quitting.
    DgCanvas c = Night();
    DgFill(c, DgBoxShape(60.0f, 250.0f, 520.0f, 190.0f, 14.0f), DgHex(0x0c1a12c8));
    DrawTitle(c, rFonts, 320.0f, 320.0f, 70.0f, DGALIGN_CENTRE);
    DgTextStyle sText{rFonts.pszSans, 18.0f, kWhite, DGALIGN_CENTRE};
    DgText(c, "thanks for playing the demo.", 320.0f, 385.0f, sText);
    DgText(c, "the full game brings test series, one-day series, world cups,", 320.0f, 410.0f, sText);
    DgText(c, "county seasons and tours around the cricketing world.", 320.0f, 432.0f, sText);
    bOk = bOk && SaveFullScreen(pszOutDir, "l_marketing", c);
  }
  return bOk;
}

// The title screens' six tiles: the screen is covered by two rows of three tiles (256, 256
// and 128 units wide, 256 high), the lower row reaching 32 units below the screen.
int TitleTiles(const char* pszOutDir, const DgArtFonts& rFonts) {
  if (!PictureMine()) return 1;
  DgCanvas c = DgCanvasMake(640, 512, 640.0f, 512.0f, kInk);
  DrawGround(c, {true, 512.0f});
  DrawTitle(c, rFonts, 320.0f, 300.0f, 120.0f, DGALIGN_CENTRE);
  const DgPicture& sWhole = c.sPicture;
  int bOk = 1;
  for (int i = 0; i < 6; ++i) {
    const int x0 = (i % 3) * 256, y0 = (i / 3) * 256, w = i % 3 == 2 ? 128 : 256;
    DgPicture sTile(w, 256);
    for (int y = 0; y < 256; ++y)
      std::copy_n(&sWhole.rgba[(static_cast<size_t>(y0 + y) * sWhole.iWidth + x0) * 4], static_cast<size_t>(w) * 4,
                  &sTile.rgba[static_cast<size_t>(y) * w * 4]);
    bOk = bOk && Save(pszOutDir, "t_title" + std::to_string(i + 1), sTile);
  }
  return bOk;
}

// The main menu's picture of the ground and the still shown while no menu movie plays.
int GroundPictures(const char* pszOutDir) {
  int bOk = 1;
  if (PictureMine()) {
    DgCanvas c = DgCanvasMake(512, 256, 640.0f, 320.0f, kInk);
    // The lower two thirds of the ground's drawing, from the stand down.
    DgCanvas sFull = DgCanvasMake(512, 384, 640.0f, 480.0f, kInk);
    DrawGround(sFull, {false, 480.0f});
    for (int y = 0; y < 256; ++y)
      std::copy_n(&sFull.sPicture.rgba[static_cast<size_t>(y + 100) * 512 * 4], 512 * 4, &c.sPicture.rgba[static_cast<size_t>(y) * 512 * 4]);
    DgFill(c, DgOutline(DgBoxShape(2.0f, 2.0f, 636.0f, 316.0f, 6.0f), 2.0f), DgHex(0xffffffc0));
    bOk = Save(pszOutDir, "mm_ground", c.sPicture);
  }

  // The still: the floodlit outfield's stripes, which repeat every 64 texels either way so
  // that the backdrop's six tiles join without a seam.
  if (!PictureMine()) return bOk;
  DgCanvas sStill = DgCanvasMake(256, 256, 256.0f, 256.0f, kTurfDark);
  DgPaintAll(sStill, [](float x, float y) {
    const float fPhase = (x + y * 0.5f) / 64.0f * 2.0f * kPi;
    const float s = 0.5f + 0.5f * std::sin(fPhase);
    DgColour c = DgMix(DgHex(0x2c6c2aff), DgHex(0x4a9440ff), s * s * (3.0f - 2.0f * s));
    const float fGrain = Hash(static_cast<int>(x), static_cast<int>(y), 3u) * 10.0f - 5.0f;
    return DgColour{c.r + fGrain, c.g + fGrain, c.b + fGrain, 255.0f};
  });
  bOk = bOk && Save(pszOutDir, "movie", sStill.sPicture);
  return bOk;
}

// ---------------------------------------------------------------------------------------
// Small pictures

// A picture drawn at twice its size on a clear canvas and averaged down.
template <typename F>
int SmallPicture(const char* pszOutDir, const std::string& sName, int iWidth, int iHeight, F fnDraw,
                 DgColour sClear = DgHex(0xffffff00)) {
  if (!PictureMine()) return 1;
  DgCanvas c = DgCanvasMake(iWidth * 2, iHeight * 2, static_cast<float>(iWidth), static_cast<float>(iHeight), sClear);
  fnDraw(c);
  return Save(pszOutDir, sName, DgShrink(c.sPicture, 2));
}

int PadPictures(const char* pszOutDir, const DgArtFonts& rFonts) {
  static const struct {
    const char* pszName;
    E_DgPadGlyph eGlyph;
  } kPads[] = {{"l1_pc", DGPAD_L1},       {"r1_pc", DGPAD_R1},    {"l2_pc", DGPAD_L2},     {"r2_pc", DGPAD_R2},
               {"X_pc", DGPAD_CROSS},     {"TRI_pc", DGPAD_TRIANGLE}, {"O_pc", DGPAD_CIRCLE}, {"SEL_pc", DGPAD_SELECT},
               {"SQR_pc", DGPAD_SQUARE},  {"LR", DGPAD_LEFT_RIGHT}};
  int bOk = 1;
  for (const auto& r : kPads)
    bOk = bOk && SmallPicture(pszOutDir, r.pszName, 64, 64,
                              [&](DgCanvas& c) { DgDrawPadGlyph(c, rFonts, r.eGlyph, 0.0f, 0.0f, 64.0f); });
  return bOk;
}

int Pointer(const char* pszOutDir) {
  // An arrow with its tip at the top left corner.
  return SmallPicture(pszOutDir, "cursor", 32, 32, [](DgCanvas& c) {
    const std::vector<float> afArrow = {1.5f, 1.5f, 1.5f, 24.0f, 7.5f, 18.5f, 12.0f, 28.0f,
                                        16.0f, 26.0f, 11.5f, 17.0f, 19.0f, 17.0f};
    DgFill(c, DgGrow(DgPolygonShape(afArrow), 1.4f), DgHex(0x0c1a12ff));
    DgFill(c, DgPolygonShape(afArrow), kWhite);
  });
}

int Bars(const char* pszOutDir) {
  // The loading bar, revealed from the left as files load.
  int bOk = SmallPicture(pszOutDir, "loadbar", 256, 32, [](DgCanvas& c) {
    const DgShape fnBar = DgBoxShape(1.0f, 3.0f, 254.0f, 26.0f, 6.0f);
    DgFillPaint(c, fnBar, [](float x, float y) {
      DgColour s = DgMix(DgHex(0x2f8a3aff), DgHex(0x9be05aff), x / 256.0f);
      if (y < 11.0f) s = DgShade(s, 0.35f);
      // Stripes leaning forwards, like a mown strip.
      if (std::fmod(x + y, 24.0f) < 12.0f) s = DgShade(s, 0.1f);
      return s;
    });
    DgFill(c, DgOutline(fnBar, 0.8f), DgHex(0xffffffd0));
  });
  // The slider's ramp: its first 200 of 256 texels (0.78125) are the bar's length.
  bOk = bOk && SmallPicture(pszOutDir, "gradent2", 256, 32, [](DgCanvas& c) {
    DgFillPaint(c, DgBoxShape(0.0f, 0.0f, 256.0f, 32.0f), [](float x, float y) {
      const float t = std::min(x / 200.0f, 1.0f);
      DgColour s = t < 0.6f ? DgMix(DgHex(0x1f6a2cff), DgHex(0x6cc048ff), t / 0.6f)
                          : DgMix(DgHex(0x6cc048ff), DgHex(0xf2c230ff), (t - 0.6f) / 0.4f);
      return y < 12.0f ? DgShade(s, 0.25f) : s;
    });
  });
  // The squad list's star bars: a short bar, brighter at its tip, which the bar's own
  // colour tints.
  bOk = bOk && SmallPicture(pszOutDir, "gradent4", 32, 32, [](DgCanvas& c) {
    DgFillPaint(c, DgBoxShape(0.0f, 0.0f, 32.0f, 32.0f), [](float x, float y) {
      const DgColour s = DgMix(DgHex(0xb0b0b0ff), DgHex(0xffffffff), x / 32.0f);
      return y < 10.0f ? DgShade(s, 0.2f) : s;
    });
  });
  return bOk;
}

// The controller icons of the play-now screen: each player's keyboard or pad in his colour
// with his number.
int ControllerIcons(const char* pszOutDir, const DgArtFonts& rFonts) {
  static const DgColour kPlayers[4] = {DgHex(0x3f7fe0ff), DgHex(0xe0483cff), DgHex(0xf0c028ff), DgHex(0x8ce070ff)};
  int bOk = 1;
  for (int i = 0; i < 4; ++i) {
    const DgColour sBody = kPlayers[i];
    const std::string sNumber = std::to_string(i + 1);
    bOk = bOk && SmallPicture(pszOutDir, "controler" + sNumber + "key", 64, 64, [&](DgCanvas& c) {
      DgFill(c, DgBoxShape(3.0f, 22.0f, 58.0f, 30.0f, 5.0f), DgHex(0x00000070));
      DgFillPaint(c, DgBoxShape(2.0f, 19.0f, 58.0f, 30.0f, 5.0f), DgVerticalRamp(19.0f, DgShade(sBody, 0.2f), 49.0f, DgShade(sBody, -0.25f)));
      for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 8 - r; ++k)
          DgFill(c, DgBoxShape(6.0f + 6.5f * static_cast<float>(k) + 3.0f * static_cast<float>(r), 23.0f + 7.0f * static_cast<float>(r), 5.0f, 5.0f, 1.0f),
                 DgHex(0xf4f4f0e0));
      DgFill(c, DgBoxShape(16.0f, 42.0f, 28.0f, 4.0f, 1.0f), DgHex(0xf4f4f0e0));
      DgFill(c, DgCircleShape(50.0f, 14.0f, 12.0f), kWhite);
      DgTextStyle sNum{rFonts.pszBold, 17.0f, kInk};
      DgTextCentred(c, sNumber, 50.0f, 14.0f, sNum);
    });
    bOk = bOk && SmallPicture(pszOutDir, "controler" + sNumber + "pc", 64, 64, [&](DgCanvas& c) {
      const DgShape fnPad = DgUnion(DgBoxShape(8.0f, 22.0f, 48.0f, 22.0f, 10.0f),
                                    DgUnion(DgCircleShape(15.0f, 42.0f, 10.0f), DgCircleShape(49.0f, 42.0f, 10.0f)));
      DgFill(c, DgGrow(fnPad, 1.5f), DgHex(0x00000070));
      DgFillPaint(c, fnPad, DgVerticalRamp(20.0f, DgShade(sBody, 0.2f), 52.0f, DgShade(sBody, -0.25f)));
      DgFill(c, DgUnion(DgBoxShape(12.0f, 31.0f, 12.0f, 4.0f), DgBoxShape(16.0f, 27.0f, 4.0f, 12.0f)), kInk);
      for (int k = 0; k < 4; ++k)
        DgFill(c, DgCircleShape(44.0f + 4.5f * std::cos(static_cast<float>(k) * kPi * 0.5f), 33.0f + 4.5f * std::sin(static_cast<float>(k) * kPi * 0.5f), 2.2f),
               DgHex(0xf4f4f0ff));
      DgFill(c, DgCircleShape(50.0f, 12.0f, 11.0f), kWhite);
      DgTextStyle sNum{rFonts.pszBold, 16.0f, kInk};
      DgTextCentred(c, sNumber, 50.0f, 12.0f, sNum);
    });
  }
  return bOk;
}

// The publisher's emblem, the frame's icon unless a screen sets its own.
int Emblem(const char* pszOutDir, const DgArtFonts& rFonts) {
  return SmallPicture(pszOutDir, "quillary_logo", 64, 64, [&rFonts](DgCanvas& c) {
    DgFill(c, DgCircleShape(32.0f, 33.0f, 29.0f), DgHex(0x00000070));
    DgFill(c, DgCircleShape(32.0f, 32.0f, 29.0f), kWhite);
    DgFill(c, DgCircleShape(32.0f, 32.0f, 25.5f), DgHex(0x1d5a2eff));
    // A quill crossing the ball.
    DgFill(c, DgCircleShape(27.0f, 36.0f, 12.0f), DgHex(0xb3261eff));
    DgFill(c, DgIntersect(DgCircleShape(27.0f, 36.0f, 12.0f), DgOutline(DgCircleShape(13.0f, 36.0f, 15.0f), 0.8f)),
           DgHex(0xf4e8d0ff));
    DgFill(c, DgPolygonShape({48.0f, 10.0f, 52.0f, 14.0f, 30.0f, 44.0f, 27.0f, 45.0f, 28.0f, 41.0f}), DgHex(0xf2c230ff));
    (void)rFonts;
  });
}

// The match conditions screen's pictures: the pitch's surface, the sky, the temperature and
// the length of the match.
int ConditionPictures(const char* pszOutDir, const DgArtFonts& rFonts) {
  int bOk = 1;
  static const struct {
    const char* pszName;
    uint32_t uSoil, uGrass;
    float fGrass, fCracks, fWet;
  } kPitches[] = {{"pdamp", 0x7a6240ff, 0x4f8a3cff, 0.25f, 0.0f, 0.5f}, {"pgreen", 0x9a8054ff, 0x3f8a34ff, 0.7f, 0.0f, 0.0f},
                  {"pnormal", 0xbca070ff, 0x5a9a48ff, 0.18f, 0.1f, 0.0f}, {"phard", 0xd2bc8cff, 0x6a9a50ff, 0.05f, 0.25f, 0.0f},
                  {"pdusty", 0xd8c290ff, 0x8a9a58ff, 0.0f, 0.3f, 0.0f},  {"pdry", 0xc8aa74ff, 0x7a9450ff, 0.04f, 0.6f, 0.0f},
                  {"pwet", 0x5e4c34ff, 0x3e7434ff, 0.2f, 0.0f, 1.0f}};
  for (const auto& r : kPitches) {
    bOk = bOk && SmallPicture(pszOutDir, r.pszName, 128, 128, [&r](DgCanvas& c) {
      DgPaintAll(c, [&r](float x, float y) {
        DgColour s = DgHex(r.uSoil);
        const float n = Hash(static_cast<int>(x), static_cast<int>(y), 5u);
        if (n < r.fGrass) s = DgMix(s, DgHex(r.uGrass), 0.8f);
        s = DgShade(s, (Hash(static_cast<int>(x / 3.0f), static_cast<int>(y / 3.0f), 9u) - 0.5f) * 0.16f);
        return s;
      });
      for (int i = 0; i < static_cast<int>(r.fCracks * 30.0f); ++i) {
        const float x = Hash(i, 1, 21u) * 128.0f, y = Hash(i, 2, 21u) * 128.0f, a = Hash(i, 3, 21u) * kPi;
        DgFill(c, DgSegmentShape(x, y, x + 18.0f * std::cos(a), y + 18.0f * std::sin(a), 0.5f), DgHex(0x3a2a1aa0));
      }
      if (r.fWet > 0.0f)
        for (int i = 0; i < 6; ++i)
          DgFill(c, DgEllipseShape(Hash(i, 4, 33u) * 110.0f + 9.0f, Hash(i, 5, 33u) * 110.0f + 9.0f, 12.0f, 6.0f),
                 DgWithAlpha(DgHex(0x9cc0d8ff), 110.0f * r.fWet));
      DgFill(c, DgOutline(DgBoxShape(1.0f, 1.0f, 126.0f, 126.0f, 8.0f), 1.2f), DgHex(0xffffffc0));
    }, DgHex(0x000000ff));
  }

  auto Sky = [&](const char* pszName, uint32_t uTop, uint32_t uBottom, auto fnDraw) {
    return SmallPicture(pszOutDir, pszName, 128, 128, [&](DgCanvas& c) {
      DgPaintAll(c, DgVerticalRamp(0.0f, DgHex(uTop), 128.0f, DgHex(uBottom)));
      fnDraw(c);
      DgFill(c, DgOutline(DgBoxShape(1.0f, 1.0f, 126.0f, 126.0f, 8.0f), 1.2f), DgHex(0xffffffc0));
    }, DgHex(0x000000ff));
  };
  auto Cloud = [](DgCanvas& c, float x, float y, float s, DgColour col) {
    DgFill(c, DgUnion(DgUnion(DgCircleShape(x, y, 14.0f * s), DgCircleShape(x + 16.0f * s, y - 6.0f * s, 17.0f * s)),
                      DgUnion(DgCircleShape(x + 34.0f * s, y, 13.0f * s), DgBoxShape(x, y - 2.0f * s, 34.0f * s, 15.0f * s))),
           col);
  };
  auto Sun = [](DgCanvas& c, float x, float y, float r, DgColour col) {
    for (int k = 0; k < 12; ++k) {
      const float a = static_cast<float>(k) * kPi / 6.0f;
      DgFill(c, DgSegmentShape(x + r * 1.25f * std::cos(a), y + r * 1.25f * std::sin(a), x + r * 1.7f * std::cos(a),
                               y + r * 1.7f * std::sin(a), 2.0f),
             col);
    }
    DgFill(c, DgCircleShape(x, y, r), col);
  };
  bOk = bOk && Sky("weathr01", 0x3c88d8ff, 0xa8d0f0ff, [&](DgCanvas& c) { Sun(c, 64.0f, 60.0f, 22.0f, DgHex(0xffd640ff)); });
  bOk = bOk && Sky("weathr05", 0x2c78d0ff, 0x9cc8f0ff, [&](DgCanvas& c) {
    Sun(c, 84.0f, 44.0f, 20.0f, DgHex(0xffd640ff));
    Cloud(c, 14.0f, 92.0f, 0.8f, DgHex(0xffffffe0));
  });
  bOk = bOk && Sky("weathr03", 0x6c94b8ff, 0xc0d0dcff, [&](DgCanvas& c) {
    Sun(c, 78.0f, 48.0f, 16.0f, DgHex(0xffd640ff));
    Cloud(c, 20.0f, 76.0f, 1.3f, DgHex(0xf4f6f8ff));
  });
  bOk = bOk && Sky("weathr02", 0x78828cff, 0xa8b0b8ff, [&](DgCanvas& c) {
    Cloud(c, 8.0f, 52.0f, 1.2f, DgHex(0xc8ccd0ff));
    Cloud(c, 40.0f, 82.0f, 1.4f, DgHex(0xe0e4e8ff));
  });
  bOk = bOk && Sky("weathr04", 0x040a1cff, 0x1c3058ff, [&](DgCanvas& c) {
    DgFill(c, DgSubtract(DgCircleShape(44.0f, 46.0f, 20.0f), DgCircleShape(54.0f, 40.0f, 18.0f)), DgHex(0xf4f0d8ff));
    for (int k = 0; k < 2; ++k) {  // two floodlight banks
      const float x = 82.0f + 26.0f * static_cast<float>(k);
      DgFill(c, DgSegmentShape(x, 70.0f, x, 124.0f, 1.5f), DgHex(0x8890a0ff));
      DgFill(c, DgBoxShape(x - 9.0f, 60.0f, 18.0f, 12.0f, 2.0f), DgHex(0xfffae0ff));
    }
  });
  bOk = bOk && Sky("weathr06", 0x2c2c68ff, 0xf09048ff, [&](DgCanvas& c) {
    DgFill(c, DgIntersect(DgCircleShape(64.0f, 104.0f, 26.0f), DgBoxShape(0.0f, 0.0f, 128.0f, 104.0f)), DgHex(0xffc050ff));
    DgFill(c, DgBoxShape(0.0f, 104.0f, 128.0f, 24.0f), DgHex(0x2c5a2cff));
  });

  static const struct {
    const char* pszName;
    const char* pszLabel;
    float fLevel;
    uint32_t uColour;
  } kTemps[] = {{"temphothumid", "humid", 0.85f, 0xe05038ff}, {"temphot", "hot", 0.95f, 0xe03828ff},
                {"tempwarm", "warm", 0.7f, 0xf08030ff},       {"tempmild", "mild", 0.5f, 0xe0c040ff},
                {"tempcool", "cool", 0.28f, 0x50a0e0ff},      {"tempcold", "cold", 0.1f, 0x3060e0ff}};
  for (const auto& r : kTemps) {
    bOk = bOk && SmallPicture(pszOutDir, r.pszName, 128, 128, [&](DgCanvas& c) {
      DgPaintAll(c, DgVerticalRamp(0.0f, DgHex(0x1c4a2cff), 128.0f, DgHex(0x0c2414ff)));
      const DgShape fnTube = DgUnion(DgBoxShape(34.0f, 14.0f, 16.0f, 80.0f, 8.0f), DgCircleShape(42.0f, 100.0f, 14.0f));
      DgFill(c, DgGrow(fnTube, 3.0f), DgHex(0xf0f4f0ff));
      DgFill(c, fnTube, DgHex(0x28302cff));
      const float fTop = 90.0f - 70.0f * r.fLevel;
      DgFill(c, DgUnion(DgBoxShape(38.0f, fTop, 8.0f, 96.0f - fTop), DgCircleShape(42.0f, 100.0f, 10.0f)), DgHex(r.uColour));
      for (int k = 0; k < 5; ++k)
        DgFill(c, DgSegmentShape(54.0f, 24.0f + 14.0f * static_cast<float>(k), 60.0f, 24.0f + 14.0f * static_cast<float>(k), 0.8f),
               DgHex(0xf0f4f0c0));
      if (std::string(r.pszName) == "temphothumid")
        for (int k = 0; k < 3; ++k)
          DgFill(c, DgCircleShape(84.0f + 10.0f * static_cast<float>(k), 40.0f + 14.0f * static_cast<float>(k % 2), 4.0f),
                 DgHex(0x8cc8f0ff));
      DgTextStyle sLabel{rFonts.pszBold, 20.0f, kWhite, DGALIGN_CENTRE, 1.0f};
      DgText(c, r.pszLabel, 94.0f, 104.0f, sLabel);
      DgFill(c, DgOutline(DgBoxShape(1.0f, 1.0f, 126.0f, 126.0f, 8.0f), 1.2f), DgHex(0xffffffc0));
    }, DgHex(0x000000ff));
  }

  static const struct {
    const char* pszName;
    const char* pszBig;
    const char* pszSmall;
  } kLengths[] = {{"overs10", "10", "overs"}, {"overs20", "20", "overs"}, {"overs50", "50", "overs"},
                  {"overs4day", "4", "days"}, {"overs5day", "5", "days"}};
  for (const auto& r : kLengths) {
    bOk = bOk && SmallPicture(pszOutDir, r.pszName, 128, 128, [&](DgCanvas& c) {
      DgPaintAll(c, DgVerticalRamp(0.0f, DgHex(0xf4f2eaff), 128.0f, DgHex(0xd8d4c4ff)));
      // A scorebook's ruled page under the number.
      for (int k = 0; k < 7; ++k)
        DgFill(c, DgSegmentShape(8.0f, 18.0f + 16.0f * static_cast<float>(k), 120.0f, 18.0f + 16.0f * static_cast<float>(k), 0.4f),
               DgHex(0x6c9cc880));
      DgFill(c, DgSegmentShape(26.0f, 4.0f, 26.0f, 124.0f, 0.5f), DgHex(0xc84040a0));
      DgTextStyle sBig{rFonts.pszBold, 64.0f, DgHex(0x1d5a2eff), DGALIGN_CENTRE};
      DgText(c, r.pszBig, 70.0f, 82.0f, sBig);
      DgTextStyle sSmall{rFonts.pszSans, 22.0f, kInk, DGALIGN_CENTRE};
      DgText(c, r.pszSmall, 70.0f, 112.0f, sSmall);
      DgFill(c, DgOutline(DgBoxShape(1.0f, 1.0f, 126.0f, 126.0f, 8.0f), 1.2f), DgHex(0x1d5a2ec0));
    }, DgHex(0x000000ff));
  }
  return bOk;
}

// The competition screens' pictures: an emblem of each competition over its name.
int CountyPictures(const char* pszOutDir, const DgArtFonts& rFonts) {
  enum { TROPHY, BALL, STUMPS };
  static const struct {
    const char* pszName;
    const char* pszTitle;
    const char* pszLine;
    int iEmblem;
    uint32_t uMetal;
  } kPictures[] = {{"ec_champ", "county championship", "four-day matches", TROPHY, 0xe8c040ff},
                   {"ec_cup", "county cup", "knockout", TROPHY, 0xd8dce4ff},
                   {"ec_ncl", "national league", "one-day matches", BALL, 0xc8202cff},
                   {"ec_season", "county season", "the whole summer", STUMPS, 0xf0e8d0ff},
                   // The state main menu's (screen 13).
                   {"as_shield", "state shield", "first-class matches", TROPHY, 0xd8dce4ff},
                   {"as_1day", "state one-day cup", "one-day matches", BALL, 0xe0b020ff},
                   {"as_season", "state season", "the whole summer", STUMPS, 0xf0e8d0ff},
                   // The test series winners' trophy (screen 215).
                   {"w_test05", "test series", "series winners", TROPHY, 0xe8c040ff}};
  int bOk = 1;
  for (const auto& r : kPictures) {
    bOk = bOk && SmallPicture(pszOutDir, r.pszName, 256, 256, [&](DgCanvas& c) {
      DgPaintAll(c, DgVerticalRamp(0.0f, DgHex(0x2a6e34ff), 256.0f, DgHex(0x0c2a14ff)));
      for (int k = 0; k < 8; ++k)  // the mown stripes
        if (k % 2 == 0) DgFill(c, DgBoxShape(0.0f, 32.0f * static_cast<float>(k), 256.0f, 32.0f), DgHex(0xffffff10));
      const DgColour sMetal = DgHex(r.uMetal);
      if (r.iEmblem == TROPHY) {
        const DgShape fnCup = DgUnion(
            DgUnion(DgPolygonShape({84.0f, 40.0f, 172.0f, 40.0f, 160.0f, 104.0f, 136.0f, 124.0f, 120.0f, 124.0f, 96.0f, 104.0f}),
                    DgBoxShape(120.0f, 120.0f, 16.0f, 24.0f)),
            DgBoxShape(96.0f, 142.0f, 64.0f, 16.0f, 3.0f));
        const DgShape fnHandles = DgUnion(DgOutline(DgCircleShape(84.0f, 64.0f, 16.0f), 3.5f),
                                          DgOutline(DgCircleShape(172.0f, 64.0f, 16.0f), 3.5f));
        DgFill(c, DgGrow(DgUnion(fnCup, fnHandles), 2.5f), DgHex(0x1a1a1aa0));
        DgFill(c, DgUnion(fnCup, fnHandles), sMetal);
        DgFill(c, DgPolygonShape({100.0f, 46.0f, 112.0f, 46.0f, 106.0f, 98.0f}), DgHex(0xffffff70));
      } else if (r.iEmblem == BALL) {
        DgFill(c, DgCircleShape(128.0f, 92.0f, 50.0f), DgShade(sMetal, 0.6f));
        DgFill(c, DgCircleShape(124.0f, 88.0f, 46.0f), sMetal);
        DgFill(c, DgOutline(DgEllipseShape(128.0f, 92.0f, 16.0f, 50.0f), 2.0f), DgHex(0xf4eedcff));
        DgFill(c, DgCircleShape(110.0f, 72.0f, 10.0f), DgHex(0xffffff50));
      } else {
        for (int k = 0; k < 3; ++k) {
          const float x = 100.0f + 28.0f * static_cast<float>(k);
          DgFill(c, DgBoxShape(x - 5.0f, 50.0f, 10.0f, 104.0f, 4.0f), sMetal);
        }
        DgFill(c, DgBoxShape(94.0f, 42.0f, 34.0f, 6.0f, 3.0f), sMetal);
        DgFill(c, DgBoxShape(128.0f, 42.0f, 34.0f, 6.0f, 3.0f), sMetal);
      }
      // The longer names in a smaller size, so that they fit the picture.
      const float fTitle = std::string(r.pszTitle).size() > 15 ? 19.0f : 24.0f;
      DgTextStyle sTitle{rFonts.pszBold, fTitle, kWhite, DGALIGN_CENTRE, 1.0f};
      DgText(c, r.pszTitle, 128.0f, 200.0f, sTitle);
      DgTextStyle sLine{rFonts.pszSans, 18.0f, DgHex(0xe0ecd8ff), DGALIGN_CENTRE};
      DgText(c, r.pszLine, 128.0f, 230.0f, sLine);
      DgFill(c, DgOutline(DgBoxShape(2.0f, 2.0f, 252.0f, 252.0f, 14.0f), 2.0f), DgHex(0xffffffc0));
    }, DgHex(0x000000ff));
  }
  return bOk;
}

int TeamPictures(const char* pszOutDir, const DgArtFonts& rFonts) {
  // Every team's pictures share their outlines; only the colours and the code change.
  const DgCanvas sBlank = DgCanvasMake(128, 128, 128.0f, 128.0f, DgHex(0xffffff00));
  const DgTeamArt sArt = DgMakeTeamArt(sBlank, 128.0f);
  int bOk = 1;
  for (int iTeam = 0; iTeam < kTeamCount && bOk; ++iTeam) {
    const CRICKETTEAM* psTeam = TeamGetById(iTeam);
    const DgColour sColour = DgFromAbgr(psTeam->m_uColour | 0xff000000u);
    std::string sCode(psTeam->m_pszCode);
    for (char& ch : sCode) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const char* const apszNames[4] = {psTeam->m_pszBadge, psTeam->m_pszBadgeAlt, psTeam->m_pszLogo, psTeam->m_pszLogoAlt};
    for (int k = 0; k < 4 && bOk; ++k) {
      if (!PictureMine()) continue;
      DgCanvas c = sBlank;
      // The clear texels take the team's colour, so that filtering brings no dark fringe.
      for (size_t i = 0; i < c.sPicture.rgba.size(); i += 4) {
        c.sPicture.rgba[i] = static_cast<uint8_t>(sColour.r);
        c.sPicture.rgba[i + 1] = static_cast<uint8_t>(sColour.g);
        c.sPicture.rgba[i + 2] = static_cast<uint8_t>(sColour.b);
      }
      if (k < 2)
        DgDrawTeamShield(c, sArt, rFonts, sColour, sCode.c_str(), k == 1);
      else
        DgDrawTeamRoundel(c, sArt, rFonts, sColour, sCode.c_str(), k == 3);
      bOk = Save(pszOutDir, apszNames[k], c.sPicture);
    }
  }
  return bOk;
}

// The grounds' and countries' pictures of the location screen, one for each text key of
// the stadium table: a ground ("s_...") seen across its outfield to its stand, in its seats'
// and roof's colours, with its light towers when it has floodlights and its name below; a
// country ("c_...") as a card in its team's colour with its name over a ball.
struct COUNTRYCARD {
  const char* pszKey;
  const char* pszName;
  int iTeam;  // whose colour; -1 the neutral green
};
constexpr COUNTRYCARD kCountryCards[] = {
    {"c_australia", "australia", TEAM_AUSTRALIA},     {"c_england", "england & wales", TEAM_ENGLAND},
    {"c_india", "india", TEAM_INDIA},                 {"c_misc", "miscellaneous", -1},
    {"c_newzealand", "new zealand", TEAM_NEW_ZEALAND}, {"c_pakistan", "pakistan", TEAM_PAKISTAN},
    {"c_southafrica", "south africa", TEAM_SOUTH_AFRICA}, {"c_srilanka", "sri lanka", TEAM_SRI_LANKA},
    {"c_westindies", "west indies", TEAM_WEST_INDIES}, {"c_zimbabwe", "zimbabwe", TEAM_ZIMBABWE},
};

std::string LowerText(const char* psz) {
  std::string s(psz);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

int CountryPicture(const char* pszOutDir, const DgArtFonts& rFonts, const COUNTRYCARD& r) {
  const DgColour sTeam = r.iTeam >= 0 ? DgFromAbgr(TeamGetById(r.iTeam)->m_uColour | 0xff000000u) : DgHex(0x1d5a2eff);
  return SmallPicture(pszOutDir, r.pszKey, 256, 128, [&](DgCanvas& c) {
    DgPaintAll(c, DgVerticalRamp(0.0f, DgShade(sTeam, -0.1f), 128.0f, DgShade(sTeam, -0.6f)));
    // A ball in the corner, its seam across it.
    DgFill(c, DgCircleShape(206.0f, 64.0f, 40.0f), DgHex(0xb3261eff));
    DgFill(c, DgIntersect(DgCircleShape(206.0f, 64.0f, 40.0f), DgOutline(DgCircleShape(160.0f, 64.0f, 52.0f), 1.6f)),
           DgHex(0xf4e8d0ff));
    DgFill(c, DgCircleShape(194.0f, 50.0f, 9.0f), DgHex(0xffffff50));
    DgTextStyle sName{rFonts.pszBold, r.pszName[0] != '\0' && std::string(r.pszName).size() > 11 ? 22.0f : 28.0f,
                      kWhite, DGALIGN_LEFT, 1.5f};
    DgText(c, r.pszName, 14.0f, 76.0f, sName);
    DgFill(c, DgOutline(DgBoxShape(1.0f, 1.0f, 254.0f, 126.0f, 8.0f), 1.5f), DgHex(0xffffffc0));
  }, DgHex(0x000000ff));
}

int GroundPicture(const char* pszOutDir, const DgArtFonts& rFonts, const char* const* ppszRow, const DgVenue& rVenue) {
  const bool bLights = std::string(ppszRow[STADIUM_FLOODLIGHTS]) == "Yes";
  const DgColour sSeat = DgHex(rVenue.uSeat << 8 | 0xffu);
  const DgColour sRoof = DgHex(rVenue.uRoof << 8 | 0xffu);
  const float fStandTop = rVenue.iTiers > 1 ? 26.0f : 40.0f;
  return SmallPicture(pszOutDir, ppszRow[STADIUM_KEY], 256, 128, [&](DgCanvas& c) {
    DgPaintAll(c, [&](float x, float y) {
      if (y < fStandTop) return DgMix(DgHex(0x4f8ed0ff), DgHex(0xc0dcf0ff), y / fStandTop);
      if (y < 66.0f) {
        // The crowd in the seats: mostly the seats' colour, flecked with shirts.
        const int iRow = static_cast<int>(y / 2.0f), iSeat = static_cast<int>(x / 2.0f);
        const float h = Hash(iSeat, iRow, 17u);
        DgColour s = h < 0.55f ? sSeat : (h < 0.8f ? DgHex(0xe8e4dcff) : DgHex(0x30404aff));
        return DgShade(s, -0.3f + 0.25f * (y - fStandTop) / (66.0f - fStandTop));
      }
      const int iStripe = static_cast<int>(std::floor(std::atan2(x - 128.0f, y + 160.0f) * 30.0f));
      return DgShade((iStripe & 1) != 0 ? kTurfDark : kTurfLight, -0.15f + 0.2f * (y - 66.0f) / 62.0f);
    });
    if (rVenue.eRoof != DGROOF_NONE)
      DgFill(c, DgBoxShape(-4.0f, fStandTop - 6.0f, 264.0f, 7.0f, rVenue.eRoof == DGROOF_CURVED ? 3.0f : 0.0f), sRoof);
    DgFill(c, DgBoxShape(-4.0f, 64.0f, 264.0f, 3.0f), DgHex(0xeef0eaff));
    if (bLights)
      for (const float x : {18.0f, 238.0f}) {
        DgFill(c, DgSegmentShape(x, 66.0f, x, 14.0f, 1.2f), DgHex(0x50585eff));
        DgFill(c, DgBoxShape(x - 9.0f, 6.0f, 18.0f, 10.0f, 1.5f), DgHex(0xfffbe8ff));
      }
    // The pitch running away to the stand.
    DgFill(c, DgPolygonShape({122.0f, 74.0f, 134.0f, 74.0f, 140.0f, 104.0f, 116.0f, 104.0f}), DgHex(0xc8ae78ff));
    DgFill(c, DgBoxShape(0.0f, 104.0f, 256.0f, 24.0f), DgHex(0x0f2a18d8));
    DgTextStyle sName{rFonts.pszBold, 15.0f, kWhite, DGALIGN_CENTRE, 1.0f};
    DgText(c, LowerText(ppszRow[STADIUM_DISPLAY_NAME]), 128.0f, 121.0f, sName);
    DgFill(c, DgOutline(DgBoxShape(1.0f, 1.0f, 254.0f, 126.0f, 8.0f), 1.5f), DgHex(0xffffffc0));
  }, DgHex(0x000000ff));
}

int StadiumPictures(const char* pszOutDir, const DgArtFonts& rFonts) {
  int bOk = 1;
  for (const COUNTRYCARD& r : kCountryCards) bOk = bOk && CountryPicture(pszOutDir, rFonts, r);
  for (const DgVenue& rVenue : DgVenues()) {
    const char* const* ppszRow = StadiumGetInfo(rVenue.iId);
    if (ppszRow == nullptr) continue;  // the practice nets have no row
    bOk = bOk && GroundPicture(pszOutDir, rFonts, ppszRow, rVenue);
  }
  return bOk;
}

// The foreign tours' world map (plain; with the sub-continent lit; and with the one-day
// circuit's route from the sub-continent to South Africa) and the panels that tell each
// host's tours. The map is 2:1, longitude and latitude spread evenly.
float MapX(float fLongitude) { return (fLongitude + 180.0f) / 360.0f * 512.0f; }
float MapY(float fLatitude) { return (90.0f - fLatitude) / 180.0f * 256.0f; }
DgShape Land(std::initializer_list<float> afLonLat) {
  std::vector<float> af;
  for (auto it = afLonLat.begin(); it != afLonLat.end(); it += 2) {
    af.push_back(MapX(*it));
    af.push_back(MapY(*(it + 1)));
  }
  return DgPolygonShape(af);
}
DgShape Isle(float fLongitude, float fLatitude, float fRx, float fRy) {
  return DgEllipseShape(MapX(fLongitude), MapY(fLatitude), fRx, fRy);
}

int TourMaps(const char* pszOutDir) {
  const DgShape fnWorld = DgUnion(
      DgUnion(DgUnion(Land({114, -22, 122, -34, 135, -35, 140, -38, 150, -37, 153, -27, 145, -15, 142, -11, 136, -12,
                            130, -12, 122, -17}),
                      Land({-17, 15, -10, 28, 10, 37, 32, 31, 43, 12, 51, 11, 40, -3, 40, -15, 35, -25, 20, -35, 15,
                            -28, 12, -5, 9, 4, -8, 5})),
              DgUnion(Land({-10, 36, -9, 43, -2, 48, 5, 52, 10, 58, 5, 62, 25, 71, 60, 70, 100, 77, 140, 72, 180, 68,
                            180, 62, 160, 60, 140, 53, 130, 43, 121, 31, 110, 21, 105, 10, 100, 14, 98, 8, 92, 21, 80,
                            15, 77, 8, 73, 20, 67, 24, 57, 25, 56, 17, 44, 12, 34, 28, 35, 36, 26, 38, 27, 41, 20, 39,
                            16, 38, 12, 44, 3, 43}),
                      Land({-165, 65, -140, 70, -95, 72, -80, 65, -60, 58, -55, 48, -70, 42, -80, 31, -81, 25, -97,
                            27, -97, 18, -88, 15, -80, 8, -92, 16, -105, 22, -117, 32, -124, 40, -125, 49, -140, 60}))),
      DgUnion(DgUnion(Land({-80, 9, -62, 11, -50, 0, -35, -6, -40, -22, -48, -28, -58, -38, -66, -55, -75, -50, -71,
                            -30, -80, -6}),
                      Land({-6, 50, 1, 51, 2, 53, -2, 58, -6, 57})),
              DgUnion(DgUnion(Isle(172, -41, 5, 9), Isle(81, 7.8f, 3, 4)),
                      DgUnion(Isle(-77, 18.5f, 7, 2.5f), DgUnion(Isle(-61, 13, 3, 6), Isle(-8, 53, 3, 4))))));
  const DgShape fnSubContinent = Land({67, 24, 73, 20, 77, 8, 80, 15, 92, 21, 89, 27, 80, 31, 74, 36, 66, 30});
  const DgShape fnSouthAfrica = Land({17, -29, 20, -35, 28, -33, 32, -27, 31, -22, 25, -25, 20, -25});
  enum { PLAIN, LIT, CIRCUIT };
  static const char* const kNames[] = {"ft_map", "ft_map_d", "ft_map_h"};
  int bOk = 1;
  for (int k = PLAIN; k <= CIRCUIT; ++k) {
    bOk = bOk && SmallPicture(pszOutDir, kNames[k], 512, 256, [&](DgCanvas& c) {
      DgPaintAll(c, DgVerticalRamp(0.0f, DgHex(0x2a5f96ff), 256.0f, DgHex(0x173e6cff)));
      for (int iLine = 1; iLine < 6; ++iLine)  // the parallels
        DgFill(c, DgBoxShape(0.0f, 256.0f * static_cast<float>(iLine) / 6.0f, 512.0f, 0.6f), DgHex(0xffffff20));
      DgFill(c, DgGrow(fnWorld, 1.2f), DgHex(0x0c2a1480));
      DgFillPaint(c, fnWorld, DgVerticalRamp(20.0f, DgHex(0x7aa35aff), 220.0f, DgHex(0xb89a62ff)));
      if (k == PLAIN) return;
      DgFill(c, fnSubContinent, DgHex(0xf2c230ff));
      DgFill(c, DgOutline(fnSubContinent, 0.8f), kWhite);
      if (k != CIRCUIT) return;
      DgFill(c, fnSouthAfrica, DgHex(0xf2c230ff));
      DgFill(c, DgOutline(fnSouthAfrica, 0.8f), kWhite);
      // The route, dashed, from the sub-continent by Sharjah to South Africa.
      const float afRoute[][2] = {{78, 20}, {55, 25}, {45, 0}, {28, -28}};
      for (int i = 0; i + 1 < 4; ++i)
        for (int iDash = 0; iDash < 6; ++iDash) {
          const float t0 = static_cast<float>(iDash) / 6.0f, t1 = t0 + 0.09f;
          const float ax = afRoute[i][0] + (afRoute[i + 1][0] - afRoute[i][0]) * t0;
          const float ay = afRoute[i][1] + (afRoute[i + 1][1] - afRoute[i][1]) * t0;
          const float bx = afRoute[i][0] + (afRoute[i + 1][0] - afRoute[i][0]) * t1;
          const float by = afRoute[i][1] + (afRoute[i + 1][1] - afRoute[i][1]) * t1;
          DgFill(c, DgSegmentShape(MapX(ax), MapY(ay), MapX(bx), MapY(by), 1.3f), DgHex(0xffe890ff));
        }
      DgFill(c, DgCircleShape(MapX(55), MapY(25), 3.0f), kWhite);
    });
  }
  return bOk;
}

int TourPanels(const char* pszOutDir, const DgArtFonts& rFonts) {
  static const struct {
    const char* pszName;
    const char* pszTitle;
    const char* apszLines[8];
  } kPanels[] = {
      {"ft_info_10", "west indies", {"caribbean tour:", "5 tour matches,", "a 5-test series,", "7 one-day", "internationals", nullptr}},
      {"ft_info_11", "england", {"long tour: 14 tour", "matches, 5 tests and", "a one-day series", "short tour: 3 tests,", "3 one-dayers", "ashes: 6 tests", "as australia", nullptr}},
      {"ft_info_12", "zimbabwe", {"with new zealand:", "tests and one-day", "series in both", "countries", nullptr}},
      {"ft_info_13", "sub-continent", {"tests and one-day", "series in india,", "pakistan and", "sri lanka, with", "two finals", "one day circuit:", "three one-day series", nullptr}},
      {"ft_info_14", "australia", {"long tour: 3 tests,", "a one-day series", "and the finals", "short tour: 4 tests", "ashes: 5 tests", "as england", nullptr}},
      {"ft_info_15", "new zealand", {"with zimbabwe:", "3 tests, 2 tests", "and one-day series", "in each country", nullptr}},
      {"ft_info_16", "south africa", {"5 tour matches,", "a 4-test series,", "a one-day series", "and its final", "one day circuit:", "series and finals", nullptr}},
  };
  int bOk = 1;
  for (const auto& r : kPanels) {
    bOk = bOk && SmallPicture(pszOutDir, r.pszName, 256, 256, [&](DgCanvas& c) {
      DgFill(c, DgBoxShape(1.0f, 1.0f, 254.0f, 254.0f, 16.0f), DgHex(0x0f3f1ee0));
      DgFill(c, DgOutline(DgBoxShape(2.0f, 2.0f, 252.0f, 252.0f, 14.0f), 1.5f), DgHex(0xffffffc0));
      DgTextStyle sTitle{rFonts.pszBold, 26.0f, DgHex(0xf2c230ff), DGALIGN_CENTRE, 1.0f};
      DgText(c, r.pszTitle, 128.0f, 40.0f, sTitle);
      DgTextStyle sLine{rFonts.pszSans, 20.0f, kWhite, DGALIGN_LEFT};
      for (int i = 0; i < 8 && r.apszLines[i] != nullptr; ++i)
        DgText(c, r.apszLines[i], 16.0f, 76.0f + 25.0f * static_cast<float>(i), sLine);
    }, DgHex(0x00000000));
  }
  return bOk;
}

}  // namespace

// The host region map of the world championship: the cricket world from the Americas to New
// Zealand in a plain equirectangular cut (longitude -110 to 185, latitude 65 to -50), the
// land in greens on a blue sea. The layout places its names by the same cut.
int WorldMapPicture(const char* pszOutDir) {
  constexpr float kW = 512.0f, kH = 256.0f;
  static const std::vector<std::vector<float>> kLand = {
      // North America, the Caribbean's larger islands, South America.
      {-110, 60, -60, 60, -55, 48, -70, 42, -76, 35, -81, 31, -80, 25, -83, 29, -90, 30, -97, 26, -97, 18, -88, 15,
       -83, 9, -79, 9, -92, 16, -105, 20, -110, 30},
      {-85, 22, -75, 20, -78, 22.5},
      {-74, 19.8, -68.5, 18.5, -71, 17.8},
      {-80, 10, -62, 10.5, -50, 3, -35, -6, -40, -22, -48, -28, -58, -38, -66, -50, -72, -52, -74, -40, -71, -18,
       -81, -5},
      // Europe, Great Britain and Ireland.
      {-9.5, 37, -9, 43.5, -1, 46, -4.5, 48.5, 2, 51, 8, 54, 10, 57.5, 12, 56, 20, 60, 40, 62, 40, 45, 29, 41, 26, 38,
       22, 37, 19, 42, 13, 45, 16, 41, 12, 38, 8, 44, 3, 43, -2, 36.7},
      {-5.5, 50, 1.5, 51, 1.7, 52.8, -0.2, 54, -1.8, 55.7, -3, 58.6, -5.5, 58.3, -5.7, 56, -3.2, 54.8, -4.5, 53.3,
       -5, 52},
      {-10, 51.6, -6, 52, -6, 54.5, -8, 55.2, -10, 54},
      // Africa and Madagascar.
      {-17, 21, -9.5, 30, -5.5, 36, 10, 37, 11, 33, 20, 31, 32, 31.5, 34, 28, 43, 12, 51, 11.5, 40, -3, 40, -15, 35,
       -24, 32.5, -29, 27, -34, 18.5, -34.5, 14, -22, 12, -17, 13.5, -11, 9, -1, 9.5, 4, -8, 4.5, -13, 9, -17, 14},
      {44, -25, 49.5, -15, 50, -12.5, 47.5, -14, 43.5, -22},
      // Asia with Arabia, India and South-East Asia; Sri Lanka.
      {35, 36, 36, 31, 43, 13, 52, 16, 59, 22, 57, 25, 62, 25, 67, 24.5, 72.5, 21, 73, 15, 77, 8, 80, 13, 80.5, 16,
       87, 21.5, 92, 22, 94, 16, 98, 16, 98.5, 8, 103.5, 1.5, 104, 10, 106, 8.5, 109, 12, 108, 21.5, 114, 22.5,
       122, 31, 121.5, 40, 129, 35, 135, 43, 140, 52, 150, 60, 70, 62, 50, 47, 40, 42, 27, 41},
      {79.8, 9.6, 81.9, 7.5, 81.4, 6.2, 80.1, 6.1},
      // Indonesia and New Guinea.
      {95.5, 5.5, 105.8, -5.8, 102, -3.5},
      {105.5, -6.5, 114.5, -8.5, 106.5, -7.8},
      {109, 1.5, 117, 6.5, 119, 0.5, 114.5, -4},
      {131, -1, 150.5, -10.5, 141, -9.2, 138, -8},
      // Australia and Tasmania; New Zealand.
      {114, -22, 122, -18, 129.5, -15, 131, -12, 137, -12, 136, -15.5, 141, -17, 142.5, -10.8, 146, -19, 153.5,
       -25, 152, -33, 150, -37.5, 146, -39, 141, -38, 138, -35, 136, -34.7, 131, -31.5, 124, -34, 115.5, -34.5,
       115, -31, 113.5, -26},
      {144.5, -40.7, 148.3, -40.9, 147, -43.6, 145.2, -42.4},
      {172.7, -34.4, 174.5, -36.2, 178.5, -37.6, 177, -39.4, 174.8, -41.4, 174.2, -39.6, 174.6, -37.5},
      {172.7, -40.5, 174.3, -41.7, 172.7, -43.6, 171, -44.6, 169.2, -46.6, 166.5, -46.2, 168.3, -44, 171.3, -41.8},
  };
  return SmallPicture(pszOutDir, "wc_map", static_cast<int>(kW), static_cast<int>(kH), [&](DgCanvas& c) {
    DgPaintAll(c, DgVerticalRamp(0.0f, DgHex(0x1d4f86ff), kH, DgHex(0x123765ff)));
    // The lines of latitude and longitude every 15 degrees.
    for (int iLat = -45; iLat <= 60; iLat += 15) {
      const float y = (65.0f - static_cast<float>(iLat)) * kH / 115.0f;
      DgFill(c, DgBoxShape(0.0f, y - 0.3f, kW, 0.6f), DgHex(0xffffff22));
    }
    for (int iLon = -105; iLon <= 180; iLon += 15) {
      const float x = (static_cast<float>(iLon) + 110.0f) * kW / 295.0f;
      DgFill(c, DgBoxShape(x - 0.3f, 0.0f, 0.6f, kH), DgHex(0xffffff22));
    }
    for (const std::vector<float>& af : kLand) {
      std::vector<float> afXY;
      float fX0 = kW, fY0 = kH, fX1 = 0.0f, fY1 = 0.0f;
      for (size_t i = 0; i + 1 < af.size(); i += 2) {
        const float x = (af[i] + 110.0f) * kW / 295.0f, y = (65.0f - af[i + 1]) * kH / 115.0f;
        afXY.push_back(x);
        afXY.push_back(y);
        fX0 = std::min(fX0, x), fY0 = std::min(fY0, y), fX1 = std::max(fX1, x), fY1 = std::max(fY1, y);
      }
      const DgBounds sBounds = {fX0 - 4.0f, fY0 - 4.0f, fX1 - fX0 + 8.0f, fY1 - fY0 + 8.0f};
      const DgShape fnLand = DgPolygonShape(afXY);
      DgFill(c, DgOutline(fnLand, 1.0f), DgHex(0xd8e8c0c0), &sBounds);
      DgFillPaint(c, fnLand, DgVerticalRamp(0.0f, DgHex(0x4f8a3cff), kH, DgHex(0x2f6a2aff)), &sBounds);
    }
    // The small islands of the West Indies.
    const float afIslands[][2] = {{-77.3f, 18.1f}, {-61.2f, 10.5f}, {-59.6f, 13.1f}, {-61.8f, 17.1f}, {-61.0f, 14.0f}};
    for (const auto& a : afIslands)
      DgFill(c, DgCircleShape((a[0] + 110.0f) * kW / 295.0f, (65.0f - a[1]) * kH / 115.0f, 1.6f), DgHex(0x4f8a3cff));
  }, DgHex(0x123765ff));
}

int DgGenerateFrontEndPictures(const char* pszOutDir, const char* pszSansFile, const char* pszBoldFile, int iShare,
                               int iShares) {
  const DgArtFonts sFonts = {pszSansFile, pszBoldFile};
  if (iShares < 1 || iShare < 0 || iShare >= iShares) {
    fprintf(stderr, "datagen: no share %d of %d of the front end's pictures\n", iShare, iShares);
    return 0;
  }
  g_iShare = iShare, g_iShares = iShares, g_iPictureAsked = 0;
  const int bOk = LoadingPictures(pszOutDir, sFonts) && TitleTiles(pszOutDir, sFonts) && GroundPictures(pszOutDir) &&
                  PadPictures(pszOutDir, sFonts) && Pointer(pszOutDir) && Bars(pszOutDir) &&
                  ControllerIcons(pszOutDir, sFonts) && Emblem(pszOutDir, sFonts) &&
                  ConditionPictures(pszOutDir, sFonts) && CountyPictures(pszOutDir, sFonts) &&
                  TeamPictures(pszOutDir, sFonts) && StadiumPictures(pszOutDir, sFonts) &&
                  WorldMapPicture(pszOutDir) && TourMaps(pszOutDir) && TourPanels(pszOutDir, sFonts);
  g_iShare = 0, g_iShares = 1, g_iPictureAsked = 0;
  DgTextRelease();
  if (!bOk) fprintf(stderr, "datagen: the front end's pictures are not all written\n");
  return bOk;
}

int DgGenerateSharedPictures(const char* pszOutDir, const char* pszFolder, const char* pszSansFile,
                             const char* pszBoldFile) {
  const DgArtFonts sFonts = {pszSansFile, pszBoldFile};
  g_pszPictureDir = pszFolder;
  const int bOk = ConditionPictures(pszOutDir, sFonts) && TeamPictures(pszOutDir, sFonts);
  g_pszPictureDir = "Frontend/TEXTURES/";
  DgTextRelease();
  return bOk;
}
