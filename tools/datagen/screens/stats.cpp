// The statistics main screen (59), the scorecard (100) and the match summary (101), laid out
// to read like a printed scorecard: names down the left, figures in columns to the right,
// the extras, the fall of wickets and the total under the card.
#include "tools/datagen/screens/screens.h"

void DgFeScreensStatistics(DgFeLayout& L) {
  // 59: which match class the record screens show. The chooser, its caption and its two
  // shoulder hints (15 and 16) are locked to the class of a competition that plays only
  // one; the records' buttons (5 and 6) stay open in every competition.
  L.Screen(59)
      .Defaults(0, 4)
      .On("MsgTransitionIn", "OnStatisticsMainTransitionIn")
      .On("MsgTransitionOut", "OnStatisticsMainTransitionOut")
      .Fez("MsgTrianglePress", "GoToScreen(0)")
      .Frame("statistics", "back", "select");
  for (int iId : {4, 5, 6}) DgFePanel(L, iId, {150, 330.0f - 56.0f * static_cast<float>(iId == 4 ? 0 : iId - 4), 340, 38});
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 3, "match class", {150, 376, 340, 24}, kDgFontBody, 1);
  DgFeControl& rClass = DgFeChooser(L, 4, "odi", "odi", {190, 336, 260, 26}, "FeButtonOnL1", "FeButtonOnR1",
                                    "OnMouseOver", "StatsMainToggleMouseOff");
  DgFeHint(L, 15, "E", 156, 335, 4);
  DgFeHint(L, 16, "F", 452, 335, 4);
  DgFeControl& rPlayers =
      DgFeButton(L, 5, "player records", {150, 280, 340, 26}).Align(1).Fez("MsgXPress", "GoToScreen(69)");
  DgFeControl& rTeams =
      DgFeButton(L, 6, "team records", {150, 224, 340, 26}).Align(1).Fez("MsgXPress", "GoToScreen(70)");
  DgFeColumn({&rClass, &rPlayers, &rTeams});
  L.EndWindow();

  // 100: the card (toggle 5) of an innings (toggle 7) of the last match.
  L.Screen(100)
      .Defaults(100, 5)
      .On("MsgTransitionIn", "OnScoreCardTransitionIn")
      .On("MsgTrianglePress", "OnScoreCardTriangle")
      .Frame("scorecard", "back", "summary");
  L.Window(30, {16, 394, 608, 36}).Curved(kFePanel, 8.0f);
  L.EndWindow();
  L.Window(31, {16, 76, 608, 312}).Curved(0x0a2e16d8, 8.0f);
  L.EndWindow();
  L.Window(100, kFeWholeScreen);
  DgFeControl& rType = DgFeChooser(L, 5, "scorecard|batting|bowling", "scorecard", {40, 400, 200, 24},
                                   "OnScoreCardTypeL1", "OnScoreCardTypeR1", "OnMouseOver", "OnScoreCardTypeMouseOff");
  DgFeControl& rInnings = DgFeChooser(L, 7, "1st innings|2nd innings", "1st innings", {300, 400, 200, 24},
                                      "OnScoreCardInningsL1", "OnScoreCardInningsR1", "OnScoreCardInningsMouseOver",
                                      "OnScoreCardInningsMouseOff");
  // The innings chooser's companions, shown while it has the focus.
  DgFeLabel(L, 8, "l1", {268, 402, 28, 20}, kDgFontBody, 1).Colours(kFeClear, 0xffffff00);
  DgFeLabel(L, 10, "r1", {504, 402, 28, 20}, kDgFontBody, 1).Colours(kFeClear, 0xffffff00);
  DgFeControl& rSummary = DgFeButton(L, 9, "summary", {520, 400, 96, 24}).Align(2).Fez("MsgXPress", "GoToScreen(101)");
  rType.Nav(0, 0, 7, 9);
  rInnings.Nav(0, 0, 9, 5);
  rSummary.Nav(0, 0, 5, 7);
  L.EndWindow();
  L.Window(200, kFeWholeScreen);
  DgFeLabel(L, 123, "extras", {40, 104, 80, 20}, kDgFontBody, 0);
  DgFeLabel(L, 150, "0", {120, 104, 40, 20}, kDgFontBody, 2);
  DgFeLabel(L, 124, " ", {168, 104, 300, 20}, kDgFontBody, 0);
  DgFeLabel(L, 127, "total", {40, 82, 80, 20}, kDgFontBody, 0);
  DgFeLabel(L, 151, "0", {120, 82, 40, 20}, kDgFontBody, 2);
  DgFeLabel(L, 128, " ", {168, 82, 300, 20}, kDgFontBody, 0);
  DgFeLabel(L, 125, "fall of wickets", {40, 126, 140, 20}, kDgFontBody, 0);
  DgFeLabel(L, 126, " ", {184, 126, 420, 20}, kDgFontBody, 0);
  L.EndWindow();
  // A list's y counts down from the top of the screen (the first row's baseline stands at
  // 524 less it, the header a row above); 266 units show eleven rows of 20.
  L.List({24, 176, 600, 266}, {0, 38, 238, 338, 438, 538, 638}, 20, 1);

  // 101: both sides, their innings, the ground and the result.
  L.Screen(101)
      .Defaults(100, 9)
      .On("MsgTransitionIn", "OnSummaryTransitionIn")
      .Fez("MsgTrianglePress", "GoToScreen(100)")
      .Frame("match summary", "back", nullptr);
  L.Window(30, {40, 96, 560, 320}).Curved(kFePanel, 12.0f);
  L.EndWindow();
  L.Window(100, kFeWholeScreen);
  DgFePicture(L, 200, "b_aus", {72, 330, 64, 64});
  DgFePicture(L, 201, "b_eng", {504, 330, 64, 64});
  DgFeLabel(L, 5, "", {140, 352, 160, 26}, kDgFontMenu, 0);
  DgFeLabel(L, 7, "", {340, 352, 160, 26}, kDgFontMenu, 2);
  DgFeLabel(L, 6, " ", {96, 290, 448, 22}, kDgFontBody, 0);
  DgFeLabel(L, 8, " ", {96, 262, 448, 22}, kDgFontBody, 0);
  DgFeLabel(L, 11, " ", {96, 234, 448, 22}, kDgFontBody, 0);
  DgFeLabel(L, 12, " ", {96, 206, 448, 22}, kDgFontBody, 0);
  DgFeLabel(L, 10, " ", {60, 160, 520, 26}, kDgFontMenu, 1);
  DgFeButton(L, 9, "", {60, 120, 520, 24}).Align(1).Font(kDgFontBody).Fez("MsgXPress", "GoToScreen(100)");
  L.EndWindow();
}
