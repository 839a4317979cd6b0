// The overlay's statistics: the three scorecard pages (6 batting, 36 the batsmen's figures,
// 37 bowling), the statistics board (10), the match conditions (8), the batting order (9)
// and bowler choice (25), and the charts: spider graph (14), worm (16), run rate (17), wagon
// wheel (19), partnerships (20) and the manhattan (23).
#include <cmath>
#include <string>
#include <vector>

#include "tools/datagen/overlay/overlay.h"

namespace {

void Title(DgFeLayout& L, const char* pszTitle) {
  IgBandPanel(L, 900, {16, 430, 608, 38});
  IgLabel(L, 0, pszTitle, {0, 6, 608, 26}, 1, kIgGold);
  L.EndWindow();
}

// The four innings buttons (window 402: 404 to 407) in a row at y, bound to the handlers of
// a highlight and of a press.
void InningsRow(DgFeLayout& L, float fY, const char* pszOver, const char* pszPress) {
  L.Window(402, {16, fY, 608, 28});
  static const char* const kapszInnings[4] = {"1st innings", "2nd innings", "3rd innings", "4th innings"};
  std::vector<DgFeControl*> aps;
  for (int i = 0; i < 4; ++i) {
    DgFeControl& c = IgEntry(L, 404 + i, kapszInnings[i], {8.0f + 150.0f * static_cast<float>(i), 2, 144, 24});
    c.asBindings[0].sTarget = pszOver;
    if (pszPress != nullptr) c.On("MsgXPress", pszPress);
    aps.push_back(&c);
  }
  for (size_t i = 0; i < 4; ++i) {
    aps[i]->aiNext[2] = aps[(i + 1) % 4]->iId;
    aps[i]->aiNext[3] = aps[(i + 3) % 4]->iId;
  }
  L.EndWindow();
}

// A scorecard page: the heading with the competition, the innings and the time, the badge of
// the side, the innings buttons, the card's list and, on the batting and bowling pages, the
// lines under it. L1 and R1 turn the pages.
void ScorecardPage(DgFeLayout& L, int iScreen, int iPrevious, int iNext) {
  L.Screen(iScreen)
      .Defaults(402, 404)
      .On("MsgTransitionIn", "OnIgeScoreCardTransitionIn")
      .On("MsgTrianglePress", "OnSubMenuTPress")
      .Fez("MsgL1Press", ("GoToScreen(" + std::to_string(iPrevious) + ")").c_str())
      .Fez("MsgR1Press", ("GoToScreen(" + std::to_string(iNext) + ")").c_str());
  IgBandPanel(L, 401, {16, 420, 608, 50});
  IgLabel(L, 1, "", {64, 26, 360, 22}, 0, kIgSoft, kIgFontFigures);
  IgLabel(L, 2, "", {64, 2, 360, 26}, 0, kIgWhite);
  IgLabel(L, 3, "", {400, 2, 200, 26}, 2, kIgGold, kIgFontFigures);
  L.EndWindow();
  L.Window(802, {16, 420, 608, 50});
  IgPicture(L, 26, "b_eng", {6, 3, 44, 44});
  L.EndWindow();
  InningsRow(L, 388, "OnIgeScoreCardInningsOver", "OnIgeScoreCardInningsX");
  IgBoard(L, 901, {16, iScreen == 36 ? 40.0f : 104.0f, 608, iScreen == 36 ? 344.0f : 280.0f});
  L.EndWindow();
  // The card: name, dismissal or figures in the columns the code sets, one row a player.
  // A list's y counts down from the top: its rows start under the innings buttons and end
  // on the board; it spans the screen's width, as its last columns (up to 622) need.
  L.List({16, 176, 624, iScreen == 36 ? 356.0f : 292.0f}, {0, 150, 200, 258, 344, 430, 516}, 22, 0);
  // The page tabs along the bottom (the pointer's; the markers follow the tab it is over).
  L.Window(100, {0, 4, 640, 26});
  IgLabel(L, 4, "*", {16, 2, 16, 22}, 0, kIgGold, kIgFontFigures);
  IgEntry(L, 5, "l1 previous page", {32, 2, 200, 22}).asBindings[0].sTarget = "OnIgeScoreCardMouseOver";
  IgLabel(L, 6, "*", {608, 2, 16, 22}, 0, kIgGold, kIgFontFigures);
  IgEntry(L, 7, "r1 next page", {408, 2, 200, 22}).asBindings[0].sTarget = "OnIgeScoreCardMouseOver";
  L.EndWindow();
}

}  // namespace

void IgScreensScorecard(DgFeLayout& L) {
  ScorecardPage(L, 6, 37, 36);
  // Under the card: the extras, the fall of wickets and the total.
  IgBoard(L, 200, {16, 32, 608, 70});
  IgLabel(L, 123, "extras", {8, 46, 110, 22}, 0, kIgSoft, kIgFontFigures);
  IgLabel(L, 124, "", {118, 46, 420, 22}, 0, kIgWhite, kIgFontFigures);
  IgLabel(L, 2, "", {540, 46, 60, 22}, 2, kIgWhite, kIgFontFigures);
  IgLabel(L, 125, "fall of wickets", {8, 24, 150, 22}, 0, kIgSoft, kIgFontFigures);
  IgLabel(L, 126, "", {160, 24, 440, 22}, 0, kIgWhite, kIgFontFigures);
  IgLabel(L, 127, "total", {8, 2, 110, 22}, 0, kIgGold, kIgFontFigures);
  IgLabel(L, 128, "", {118, 2, 420, 22}, 0, kIgWhite, kIgFontFigures);
  IgLabel(L, 3, "", {540, 2, 60, 22}, 2, kIgGold);
  L.EndWindow();
}

void IgScreensBatStats(DgFeLayout& L) { ScorecardPage(L, 36, 6, 37); }

void IgScreensBowlStats(DgFeLayout& L) {
  ScorecardPage(L, 37, 36, 6);
  // Under the card: the wickets as they fell.
  IgBoard(L, 200, {16, 32, 608, 70});
  // Ten wickets take two lines.
  IgLabel(L, 0, "fall of wickets", {8, 46, 200, 22}, 0, kIgSoft, kIgFontFigures);
  IgLabel(L, 1, "", {8, 2, 592, 44}, 0, kIgWhite, kIgFontFigures);
  L.EndWindow();
}

void IgScreensStats(DgFeLayout& L) {
  L.Screen(10).Defaults(102, 10).On("MsgTransitionIn", "OnIgeScoreStats").On("MsgTrianglePress", "OnSubMenuTPress");
  IgBandPanel(L, 900, {124, 420, 392, 38});
  IgLabel(L, 0, "statistics", {0, 6, 392, 26}, 1, kIgGold);
  L.EndWindow();
  IgBadges(L, 404);
  IgBoard(L, 901, {80, 214, 480, 196});
  L.EndWindow();
  IgBoard(L, 903, {80, 24, 480, 186});
  L.EndWindow();
  // The summary and the menu share window 102, over the whole screen. The screen's fill
  // disables controls 11 to 16 of it: the entries stand at ids clear of those.
  L.Window(102, kIgWholeScreen);
  IgSummaryLines(L, 378);
  auto aps = IgMenu(L,
                    {{10, "scorecard"}, {24, "partnerships"}, {25, "manhattan"}, {26, "worm"}, {27, "run rate"},
                     {28, "wagon wheel"}, {29, "spider graph"}, {17, "match conditions"}, {18, "back"}},
                    90, 178, 226, 30);
  for (size_t i = 5; i < 9; ++i) {
    aps[i]->sRect.fX = 324;
    aps[i]->sRect.fY = aps[i - 5]->sRect.fY;
  }
  IgMenuMatchShift(aps, 10, 18);
  for (size_t i = 0; i < 9; ++i) {
    const size_t uOther = i < 5 ? (i < 4 ? i + 5 : 8) : i - 5;
    aps[i]->aiNext[2] = aps[uOther]->iId;
    aps[i]->aiNext[3] = aps[uOther]->iId;
  }
  static const int kaiScreens[8] = {6, 20, 23, 16, 17, 19, 14, 8};
  for (size_t i = 0; i < 8; ++i) IgGoTo(*aps[i], kaiScreens[i]);
  aps[8]->On("MsgXPress", "OnSubMenuTPress");
  L.EndWindow();
}

void IgScreensConditions(DgFeLayout& L) {
  L.Screen(8).Defaults(102, 10).On("MsgTransitionIn", "OnIgeMatchConds").On("MsgTrianglePress", "OnSubMenuTPress");
  Title(L, "match conditions");
  IgBoard(L, 901, {40, 40, 560, 380});
  L.EndWindow();
  // Sky, pitch and temperature above; rain, the ball's age and the day below.
  static const char* const kapszIcons[6] = {"weathr05", "pnormal", "tempwarm", "Rnone", "cone", "conf"};
  static const char* const kapszCaptions[6] = {"sky", "pitch", "temperature", "rain", "the ball", "day"};
  L.Window(104, {40, 40, 560, 380});
  for (int i = 0; i < 6; ++i) {
    const float x = 48.0f + 176.0f * static_cast<float>(i % 3), y = i < 3 ? 236.0f : 52.0f;
    IgPicture(L, i + 1, kapszIcons[i], {x + 20, y, 96, 96});
  }
  L.EndWindow();
  L.Window(102, {40, 40, 560, 380});
  for (int i = 0; i < 6; ++i) {
    const float x = 48.0f + 176.0f * static_cast<float>(i % 3), y = i < 3 ? 236.0f : 52.0f;
    IgLabel(L, 20 + i, kapszCaptions[i], {x - 10, y + 100, 156, 22}, 1, kIgSoft, kIgFontFigures);
    IgLabel(L, 10 + i, "", {x - 10, y - 30, 156, 26}, 1);
  }
  L.EndWindow();
}

void IgScreensBatSwap(DgFeLayout& L) {
  L.Screen(9)
      .Defaults(102, 10)
      .On("MsgTransitionIn", "OnIgeBatSwap")
      .On("MsgSquarePress", "OnIgeBatsmanStatsToggle")
      .On("MsgTrianglePress", "OnSubMenuTPress");
  Title(L, "batting order");
  IgBoard(L, 901, {16, 40, 608, 384});
  L.EndWindow();
  L.Window(102, kIgWholeScreen);
  IgPicture(L, 25, "b_eng", {24, 350, 64, 64});
  IgLabel(L, 7, "", {100, 390, 240, 24}, 0, kIgGold);
  IgLabel(L, 8, "", {340, 390, 276, 24}, 0, kIgWhite, kIgFontFigures);
  IgLabel(L, 9, "", {340, 366, 276, 24}, 0, kIgSoft, kIgFontFigures);
  std::vector<DgFeControl*> aps;
  for (int i = 0; i < 11; ++i) {
    DgFeControl& c = IgEntry(L, 10 + i, "", {32, 320.0f - 24.0f * static_cast<float>(i), 250, 22}).Align(0);
    c.asBindings[0].sTarget = "OnIgeOverBatsman";
    c.On("MsgXPress", "OnIgeSelectBatsman");
    aps.push_back(&c);
  }
  for (size_t i = 0; i < 11; ++i) {
    aps[i]->aiNext[0] = aps[(i + 10) % 11]->iId;
    aps[i]->aiNext[1] = aps[(i + 1) % 11]->iId;
  }
  IgLabel(L, 26, "x picks a batsman, then his new place; square his skills", {32, 48, 560, 22}, 0, kIgSoft,
          kIgFontFigures);
  L.EndWindow();
  // His twelve skills as bars, or his special skills.
  static const char* const kapszSkills[12] = {"skill",    "concentration", "attack",     "defence",
                                              "offside",  "legside",       "straight",   "front foot",
                                              "back foot", "vs. pace",     "vs. swing",  "vs. spin"};
  L.Window(101, {300, 76, 316, 270});
  for (int i = 0; i < 12; ++i) {
    const float y = 250.0f - 22.0f * static_cast<float>(i);
    IgLabel(L, 31 + i, kapszSkills[i], {4, y - 6, 130, 22}, 0, kIgSoft, kIgFontFigures);
    L.Slider(1 + i, "", 140, y, 168, 10, 0, 100).uBack = kIgGold;
  }
  L.EndWindow();
  static const char* const kapszSpecial[7] = {"defensive",    "driver",      "strokemaker",   "slugger",
                                              "demon hooker", "spin expert", "one-day expert"};
  L.Window(103, {300, 76, 316, 270}).Hidden();
  for (int i = 0; i < 7; ++i)
    IgLabel(L, 110 + 100 * i, kapszSpecial[i], {20, 230.0f - 30.0f * static_cast<float>(i), 280, 24}, 0, kIgGold);
  L.EndWindow();
}

void IgScreensBowlSwap(DgFeLayout& L) {
  L.Screen(25)
      .Defaults(102, 10)
      .On("MsgTransitionIn", "OnIgeBowlSwap")
      .On("MsgSquarePress", "OnIgeBowlerStatsToggle")
      .On("MsgTrianglePress", "OnSubMenuTPress");
  Title(L, "choose the bowler");
  IgBoard(L, 901, {16, 40, 608, 384});
  L.EndWindow();
  L.Window(102, kIgWholeScreen);
  IgPicture(L, 25, "b_eng", {24, 350, 64, 64});
  IgLabel(L, 7, "", {100, 390, 240, 24}, 0, kIgGold, kIgFontFigures);
  IgLabel(L, 8, "", {340, 390, 276, 24}, 0, kIgWhite, kIgFontFigures);
  IgLabel(L, 9, "", {340, 366, 276, 24}, 0, kIgSoft, kIgFontFigures);
  std::vector<DgFeControl*> aps;
  for (int i = 0; i < 11; ++i) {
    DgFeControl& c = IgEntry(L, 10 + i, "", {32, 320.0f - 24.0f * static_cast<float>(i), 250, 22}).Align(0);
    c.asBindings[0].sTarget = "OnIgeOverBowler";
    c.On("MsgXPress", "OnIgeSelectBowler");
    aps.push_back(&c);
  }
  for (size_t i = 0; i < 11; ++i) {
    aps[i]->aiNext[0] = aps[(i + 10) % 11]->iId;
    aps[i]->aiNext[1] = aps[(i + 1) % 11]->iId;
  }
  IgLabel(L, 26, "x bowls the next over; square his skills", {32, 48, 560, 22}, 0, kIgSoft, kIgFontFigures);
  L.EndWindow();
  // His bowling ratings as bars (the line-up's bowling rows), or his roles.
  L.Window(101, {300, 64, 316, 290});
  for (int r = 0; r <= 12; ++r) {
    const float y = 272.0f - 21.0f * static_cast<float>(r);
    IgLabel(L, 29 + r, "", {4, y - 6, 130, 22}, 0, kIgSoft, kIgFontFigures);
    if (r >= 2) IgBar(L, r * 100, {140, y, 168, 10}, 0x1c2c50ff);
    L.Slider(r, "", 140, y, 168, 10, 0, 100).uBack = kIgGold;
  }
  L.EndWindow();
  L.Window(103, {300, 64, 316, 290}).Hidden();
  for (int i = 0; i < 5; ++i) {
    const float y = 240.0f - 34.0f * static_cast<float>(i);
    IgLabel(L, 1 + i, "", {20, y, 200, 24}, 0, kIgSoft, kIgFontFigures);
    IgLabel(L, 110 + 100 * i, "yes", {230, y, 60, 24}, 2, kIgGold, kIgFontFigures);
  }
  L.EndWindow();
}

namespace {

// The chart screens' common parts: the title, the panel, the eleven names down the left
// (spider graph and wagon wheel), and the chart window at the right (256 units square).
constexpr DgFeRect kChart = {364, 92, 256, 256};

void ChartNames(DgFeLayout& L, const char* pszOver) {
  std::vector<DgFeControl*> aps;
  for (int i = 0; i < 11; ++i) {
    DgFeControl& c = IgEntry(L, 10 + i, "", {28, 340.0f - 24.0f * static_cast<float>(i), 240, 22}).Align(0);
    c.asBindings[0].sTarget = pszOver;
    aps.push_back(&c);
  }
  for (size_t i = 0; i < 11; ++i) {
    aps[i]->aiNext[0] = aps[(i + 10) % 11]->iId;
    aps[i]->aiNext[1] = aps[(i + 1) % 11]->iId;
  }
}

// The innings switches under a chart (window 805), which the code enables in matches
// without an overs limit.
void InningsSwitches(DgFeLayout& L, const char* pszSwitch) {
  L.Window(805, {364, 44, 256, 46});
  IgEntry(L, 2, "other innings", {0, 22, 128, 22}).On("MsgXPress", pszSwitch);
  IgEntry(L, 3, "first innings", {128, 22, 128, 22}).On("MsgXPress", "OnIgeEmptyGraph");
  IgLabel(L, 4, "square: the other innings", {0, 0, 256, 22}, 1, kIgSoft, kIgFontFigures);
  L.EndWindow();
}

void ChartScreenHead(DgFeLayout& L, int iScreen, const char* pszTitle, const char* pszFill) {
  L.Screen(iScreen).Defaults(102, iScreen == 14 || iScreen == 19 ? 10 : 11).On("MsgTransitionIn", pszFill).On(
      "MsgTrianglePress", "OnSubMenuTPress");
  Title(L, pszTitle);
  IgBoard(L, 901, {16, 40, 608, 384});
  L.EndWindow();
}

// The head of the spider graph's and the wagon wheel's screens: the side's and the
// innings' captions, the names, the batsman's figures (window 102 left open); the shoulder
// buttons and left and right change the side, square the innings.
void PlayerChartHead(DgFeLayout& L, int iScreen, const char* pszTitle, const char* pszFill, const char* pszTeam,
                     const char* pszInnings, const char* pszCaption, const char* pszOver) {
  ChartScreenHead(L, iScreen, pszTitle, pszFill);
  L.asScreens.back()
      .On("MsgL1Press", pszTeam)
      .On("MsgR1Press", pszTeam)
      .On("MsgL2Press", pszTeam)
      .On("MsgR2Press", pszTeam)
      .On("MsgSquarePress", pszInnings);
  L.Window(102, kIgWholeScreen);
  IgLabel(L, 21, pszCaption, {28, 396, 300, 26}, 0, kIgGold);
  IgLabel(L, 8, "", {28, 372, 200, 22}, 0, kIgSoft, kIgFontFigures);
  IgLabel(L, 9, "1st innings", {150, 372, 120, 22}, 0, kIgSoft, kIgFontFigures);
  IgLabel(L, 7, "", {364, 372, 256, 22}, 1, kIgWhite, kIgFontFigures);
  ChartNames(L, pszOver);
  IgLabel(L, 6, "", {28, 56, 320, 22}, 0, kIgGold, kIgFontFigures);
}

}  // namespace

void IgScreensSpider(DgFeLayout& L) {
  PlayerChartHead(L, 14, "spider graph", "OnIgeFillSpiderGraph", "OnIgeSpiderTeam", "OnIgeSpiderInnings", "",
                  "UpdateSpiderGraph");
  // The key: fours yellow, sixes red, the rest white (the code draws the strokes).
  IgLine(L, 108);
  IgLine(L, 109);
  IgLine(L, 110);
  IgLabel(L, 111, "fours", {280, 376, 66, 18}, 2, kIgSoft, kIgFontFigures);
  IgLabel(L, 112, "sixes", {280, 361, 66, 18}, 2, kIgSoft, kIgFontFigures);
  IgLabel(L, 113, "others", {280, 346, 66, 18}, 2, kIgSoft, kIgFontFigures);
  L.EndWindow();
  L.Window(104, kChart).Textured("spider");
  for (int i = 1; i <= 6; ++i) IgLine(L, i);
  L.EndWindow();
  InningsSwitches(L, "OnIgeSpiderInnings");
}

void IgScreensWagonWheel(DgFeLayout& L) {
  PlayerChartHead(L, 19, "wagon wheel", "OnIgeWagonWheel", "OnIgeWagonTeam", "OnIgeWagonInnings", "runs by direction",
                  "OnIgeWagonPlayerOver");
  L.EndWindow();
  // The eight sectors' totals around the batsman (sector k lies a quarter turn on from the
  // one four before it, clockwise from straight up the ground on the off side).
  L.Window(104, kChart).Textured("wagon");
  constexpr float kPi = 3.14159265f;
  for (int k = 0; k < 8; ++k) {
    const int s = (k + 2) % 8;
    const float a = kPi - (static_cast<float>(s) + 0.5f) * kPi / 4.0f;
    const float x = 126.0f + 82.0f * std::cos(a), y = 136.0f + 82.0f * std::sin(a);
    IgLabel(L, k, "0", {x - 22, y - 11, 44, 22}, 1, kIgGold);
  }
  L.EndWindow();
  InningsSwitches(L, "OnIgeWagonInnings");
}

namespace {

// The worm and the run rate: the sides' names and the innings on the left, the chart at the
// right with its key, the two curves and (worm) the wickets' dots.
void GraphScreen(DgFeLayout& L, bool bWorm) {
  L.Window(102, kIgWholeScreen);
  IgLabel(L, 21, bWorm ? "runs by the over" : "run rate by the over", {28, 396, 320, 26}, 0, kIgGold);
  IgLabel(L, 11, "", {28, 340, 300, 24}, 0, 0xff5050ff);
  IgLabel(L, 12, "", {28, 314, 300, 24}, 0, 0x6090ffff);
  IgLabel(L, 10, "1st innings", {28, 280, 300, 24}, 0, kIgSoft, kIgFontFigures);
  IgLabel(L, 6, "", {28, 250, 320, 24}, 0, kIgWhite, kIgFontFigures);
  IgLabel(L, 7, "", {28, 200, 320, 22}, 0, kIgSoft, kIgFontFigures);
  IgLabel(L, 8, "", {28, 176, 320, 22}, 0, kIgSoft, kIgFontFigures);
  IgLabel(L, 13, "left and right show a side, square the other innings", {28, 52, 330, 44}, 0, kIgSoft,
          kIgFontFigures);
  L.EndWindow();
  L.Window(104, kChart).Textured(bWorm ? "worm50" : "runrate50");
  IgLabel(L, 1, "", {118, 0, 60, 18}, 0, kIgWhite, kIgFontFigures);
  IgLabel(L, 2, "", {222, 0, 34, 18}, 0, kIgWhite, kIgFontFigures);
  for (int i = 106; i <= (bWorm ? 109 : 111); ++i) IgLine(L, i);
  if (bWorm)
    for (int i = 3; i <= 22; ++i) IgPicture(L, i, "", {0, 0, 16, 16}, false);
  L.EndWindow();
}

}  // namespace

void IgScreensWorm(DgFeLayout& L) {
  ChartScreenHead(L, 16, "the worm", "OnIgeFillGraph");
  L.asScreens.back()
      .On("MsgSquarePress", "OnIgeWormInnings")
      .On("MsgL1Press", "OnIgeWormTeam1")
      .On("MsgR1Press", "OnIgeWormTeam2");
  GraphScreen(L, true);
}

void IgScreensHeartbeat(DgFeLayout& L) {
  ChartScreenHead(L, 17, "run rate", "OnIgeFillGraph");
  L.asScreens.back()
      .On("MsgSquarePress", "OnIgeHBInnings")
      .On("MsgL1Press", "OnIgeHBTeam1")
      .On("MsgR1Press", "OnIgeHBTeam2");
  GraphScreen(L, false);
}

void IgScreensPartnership(DgFeLayout& L) {
  L.Screen(20)
      .Defaults(402, 404)
      .On("MsgTransitionIn", "OnIgeFillPartnership")
      .On("MsgTrianglePress", "OnSubMenuTPress");
  Title(L, "partnerships");
  IgBoard(L, 901, {16, 40, 608, 346});
  L.EndWindow();
  L.Window(102, {16, 392, 608, 30});
  IgLabel(L, 8, "", {8, 2, 300, 26}, 0, kIgGold);
  IgLabel(L, 21, "", {308, 2, 292, 26}, 2, kIgWhite, kIgFontFigures);
  L.EndWindow();
  InningsRow(L, 354, "OnIgePartnershipInnings1", nullptr);
  L.asScreens.back().asWindows.back().asControls[1].asBindings[0].sTarget = "OnIgePartnershipInnings2";
  L.asScreens.back().asWindows.back().asControls[2].asBindings[0].sTarget = "OnIgePartnershipInnings3";
  L.asScreens.back().asWindows.back().asControls[3].asBindings[0].sTarget = "OnIgePartnershipInnings4";
  // Ten rows, one a wicket: the pair's names over a bar as long as their stand.
  L.Window(104, {16, 44, 608, 306});
  static const char* const kapszWickets[10] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th"};
  for (int p = 0; p < 10; ++p) {
    const float y = 276.0f - 30.0f * static_cast<float>(p);
    IgLabel(L, 70 + p, kapszWickets[p], {8, y, 50, 22}, 0, kIgGold, kIgFontFigures);
    IgLabel(L, 50 + p, "", {120, y + 8, 360, 22}, 1, 0xffa500ff, kIgFontFigures);
    IgBar(L, 10 + p, {64, y, 0, 8}, 0x0064c8ff);
  }
  L.EndWindow();
}

void IgScreensManhattan(DgFeLayout& L) {
  ChartScreenHead(L, 23, "manhattan", "OnIgeManhattanTransIn");
  L.Window(102, kIgWholeScreen);
  IgLabel(L, 21, "", {28, 396, 320, 26}, 0, kIgGold);
  IgLabel(L, 8, "", {28, 370, 320, 22}, 0, kIgSoft, kIgFontFigures);
  DgFeControl& rHome = IgEntry(L, 11, "", {28, 320, 300, 24}).Align(0);
  DgFeControl& rAway = IgEntry(L, 12, "", {28, 292, 300, 24}).Align(0);
  rHome.asBindings[0].sTarget = "OnIgeManhattanTeam1";
  rAway.asBindings[0].sTarget = "OnIgeManhattanTeam2";
  rHome.On("MsgXPress", "OnIgeManhattanTeam1");
  rAway.On("MsgXPress", "OnIgeManhattanTeam2");
  IgColumn({&rHome, &rAway});
  IgLabel(L, 13, "runs off each over; a dot for each wicket", {28, 52, 320, 44}, 0, kIgSoft, kIgFontFigures);
  L.EndWindow();
  L.Window(104, kChart).Textured("man50");
  L.EndWindow();
  // The bars (one an over) and the wickets' dots, drawn by the code.
  L.Window(15, kChart);
  for (int i = 0; i < 50; ++i) IgBar(L, i, {48, 45, 0, 0}, 0xf5bd2a00);
  for (int i = 100; i <= 109; ++i) IgPicture(L, i, "dot3", {0, 0, 16, 16}, false);
  L.EndWindow();
}
