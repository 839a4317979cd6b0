// The competitions' tables and fixtures: the standings screens (39 for the county
// championship, 44 for the national league) and the fixtures screens (99 and 45), each
// reached from its competition's day screen and going back to it. A standings screen holds
// in window 2 the competition part (toggle 30, hints 28 and 29), the division (toggle 31,
// hints 32 and 33), the points system (9) and the county season's note (50 and 51) over a
// table of nine rows; a fixtures screen the page toggle (20, hints 21 and 22) over the list.
#include "tools/datagen/screens/screens.h"

namespace {

// A list's y counts down from the top of the screen; the body font's first baseline stands
// at this less the list's y (see records.cpp).
constexpr float kListTopRow = 524.0f;
constexpr float ListHeight(int iRows, float fLine) { return (float)iRows * fLine + (64.0f - fLine) + 2.0f; }
constexpr uint32_t kListPanel = 0x0a2e16d8;

void StandingsScreen(DgFeLayout& L, int iScreen, const char* pszBack) {
  L.Screen(iScreen)
      .Defaults(2, 30)
      .On("MsgTransitionIn", "OnStandingsTransitionIn")
      .On("MsgTrianglePress", pszBack)
      .On("MsgSquarePress", "OnStandingsSquarePress")
      .Frame("standings", "back", nullptr);
  L.Window(30, {16, 370, 608, 62}).Curved(kFePanel, 8.0f).Border(kFeClear, 8.0f);
  L.EndWindow();
  // The tables' last figures stand 620 units into the list: the list is nearly as wide as
  // the screen (a cell that would cross the list's edge is not drawn).
  L.Window(31, {4, 60, 632, 304}).Curved(kListPanel, 8.0f).Border(kFeClear, 8.0f);
  L.EndWindow();
  L.Window(2, kFeWholeScreen);
  DgFeControl& rPart = DgFeChooser(L, 30, "county championship", "county championship", {56, 404, 248, 24},
                                   "OnStandingsL1", "OnStandingsR1", "OnMouseOver", "OnMouseOff")
                           .Align(1);
  DgFeHint(L, 28, "E", 22, 403, 30);
  DgFeHint(L, 29, "F", 308, 403, 30);
  DgFeControl& rDivision = DgFeChooser(L, 31, "division 1|division 2", "division 1", {380, 404, 200, 24},
                                       "OnDivisionsL1", "OnDivisionsR1", "OnMouseOver", "OnMouseOff")
                               .Align(1);
  DgFeHint(L, 32, "E", 346, 403, 31);
  DgFeHint(L, 33, "F", 584, 403, 31);
  rPart.Nav(31, 31, 30, 30);
  rDivision.Nav(30, 30, 31, 31);
  DgFeLabel(L, 9, " ", {24, 376, 592, 22}, kDgFontBody, 1);
  // Shown only in the English county season, whose county cup has rounds and no table.
  DgFeLabel(L, 50, "county cup:", {32, 68, 140, 22}, kDgFontBody, 0);
  DgFeLabel(L, 51, "knockout rounds, no table", {172, 68, 400, 22}, kDgFontBody, 0);
  L.EndWindow();
  // Position, flag, county, then the figures; the filler sets the columns of each table.
  L.List({10, kListTopRow - 324, 622, ListHeight(9, 22)},
         {0, 30, 66, 260, 300, 340, 380, 420, 460, 500, 540, 610, 650, 680, 720}, 22, 0);
}

void FixturesScreen(DgFeLayout& L, int iScreen, const char* pszBack) {
  L.Screen(iScreen)
      .Defaults(0, 20)
      .On("MsgTransitionIn", "OnFixturesTransitionIn")
      .On("MsgTrianglePress", pszBack)
      .Frame("fixtures", "back", nullptr);
  L.Window(30, {16, 392, 608, 38}).Curved(kFePanel, 8.0f).Border(kFeClear, 8.0f);
  L.EndWindow();
  L.Window(31, {16, 60, 608, 326}).Curved(kListPanel, 8.0f).Border(kFeClear, 8.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  DgFeChooser(L, 20, " | ", " ", {170, 398, 300, 26}, "OnFixturesL1", "OnFixturesR1", "OnMouseOver", "OnMouseOff")
      .Align(1);
  DgFeHint(L, 21, "E", 134, 397, 20);
  DgFeHint(L, 22, "F", 474, 397, 20);
  L.EndWindow();
  // Date, number, flag, code, result word, flag, code, ground, and a blank; a header or a
  // spacer takes the whole row.
  L.List({24, kListTopRow - 364, 592, ListHeight(13, 22)}, {0, 72, 100, 132, 188, 240, 272, 328, 588}, 22, 0);
}

}  // namespace

void DgFeScreensTables(DgFeLayout& L) {
  StandingsScreen(L, kDgFeChampionshipStandings, "OnReturnToEnglishCountyChampionshipDay");
  StandingsScreen(L, kDgFeLeagueStandings, "OnReturnToEnglishCounty1DayDay");
  FixturesScreen(L, kDgFeChampionshipFixtures, "OnReturnToEnglishCountyChampionshipDay");
  FixturesScreen(L, kDgFeLeagueFixtures, "OnReturnToEnglishCounty1DayDay");
  // The county season's: back to its day screen by the competition's type.
  StandingsScreen(L, kDgFeSeasonStandings, "OnScoreCardTriangle");
  FixturesScreen(L, kDgFeSeasonFixtures, "OnScoreCardTriangle");
}
