// The English county competitions: the county main menu (15), the four settings screens
// (26 to 29), the team select screens of the championship and the national league (30 and
// 47), their day screens (31 and 40) and scorecards (38 and 46), promotion and relegation
// (208 and 209), the two champions' screens (211 and 214) and the next-season screens (247
// and 248).
#include <string>
#include <vector>

#include "tools/datagen/screens/screens.h"

namespace {

// The eighteen counties in the order of their toggles (control 4 + 5k).
const char* const kCounties[18] = {"kent",          "middlesex", "leicestershire", "worcestershire", "warwickshire",
                                   "durham",        "somerset",  "derbyshire",     "nottinghamshire", "sussex",
                                   "yorkshire",     "essex",     "gloucestershire", "hampshire",     "surrey",
                                   "glamorgan",     "northants",       "lancashire"};

float RowY(int iRow) { return 352.0f - 44.0f * static_cast<float>(iRow); }

// A settings row: its caption, the chooser and its two shoulder hints (the chooser's id less
// one and plus one, greyed with it), all bound to the handler given for every step.
DgFeControl& SettingRow(DgFeLayout& L, int iRow, int iCaption, int iId, const char* pszCaption, const char* pszChoices,
                        const char* pszInitial, const char* pszStep) {
  const float y = RowY(iRow);
  DgFeLabel(L, iCaption, pszCaption, {72, y, 240, 24}, kDgFontMenu, 0);
  DgFeControl& r = L.Toggle(iId, pszChoices, pszInitial, {372, y, 168, 24})
                       .On("MsgMouseOver", "OnMouseOver")
                       .On("MsgMouseOff", "OnMouseOff")
                       .On("MsgL1Press", pszStep)
                       .On("MsgLeftPress", pszStep)
                       .On("MsgR1Press", pszStep)
                       .On("MsgRightPress", pszStep)
                       .On("MsgXPress", pszStep);
  DgFeHint(L, iId - 1, "E", 332, y - 1, iId);
  DgFeHint(L, iId + 1, "F", 544, y - 1, iId);
  return r;
}

struct SETTINGROW {
  int iCaption, iId;
  const char* pszCaption;
  const char* pszChoices;
  const char* pszInitial;
  const char* pszStep;
};

// A settings screen: its rows, then a continue control (none for iContinue 0).
void SettingsScreen(DgFeLayout& L, int iScreen, const char* pszHeader, const std::vector<SETTINGROW>& asRows,
                    int iContinue, const char* pszHandler, const char* pszCommand,
                    const char* pszBack = "GoToScreen(15)") {
  L.Screen(iScreen).Defaults(0, asRows[0].iId).Fez("MsgTrianglePress", pszBack).Frame(pszHeader, "back", "change");
  for (size_t i = 0; i < asRows.size(); ++i) DgFePanel(L, asRows[i].iId, {56, RowY(static_cast<int>(i)) - 6, 528, 34});
  if (iContinue != 0) DgFePanel(L, iContinue, {200, RowY(static_cast<int>(asRows.size())) - 12, 240, 34});
  L.Window(0, kFeWholeScreen);
  std::vector<DgFeControl*> aps;
  for (size_t i = 0; i < asRows.size(); ++i) {
    const SETTINGROW& r = asRows[i];
    aps.push_back(&SettingRow(L, static_cast<int>(i), r.iCaption, r.iId, r.pszCaption, r.pszChoices, r.pszInitial,
                              r.pszStep));
  }
  if (iContinue != 0) {
    DgFeControl& rContinue =
        DgFeButton(L, iContinue, "continue", {200, RowY(static_cast<int>(asRows.size())) - 6, 240, 24}).Align(1);
    if (pszHandler != nullptr) rContinue.On("MsgXPress", pszHandler);
    if (pszCommand != nullptr) rContinue.Fez("MsgXPress", pszCommand);
    aps.push_back(&rContinue);
  }
  const size_t n = aps.size();
  for (size_t i = 0; i < n; ++i) {
    aps[i]->aiNext[0] = aps[(i + n - 1) % n]->iId;
    aps[i]->aiNext[1] = aps[(i + 1) % n]->iId;
  }
  L.EndWindow();
}

// A team select screen: the eighteen counties in two columns, each a name and a "cpu" or
// "user" chooser; the panel of the county under the pointer; continue starts the
// competition.
void TeamSelectScreen(DgFeLayout& L, int iScreen, int iSettings, const char* pszStart,
                      const char* pszChoices = "cpu|user", const char* pszInitial = "cpu") {
  const std::string sBack = "GoToScreen(" + std::to_string(iSettings) + ")";
  L.Screen(iScreen).Defaults(0, 4).Fez("MsgTrianglePress", sBack.c_str()).Frame("choose your counties", "back", "change");
  L.Window(1, {16, 60, 408, 356}).Curved(0x0f3f1eb0, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  L.Window(2, {436, 124, 188, 292}).Curved(kFePanel, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  DgFePanel(L, 95, {444, 66, 172, 34});
  L.Window(0, kFeWholeScreen);
  DgFeControl* aps[18];
  for (int k = 0; k < 18; ++k) {
    // The body font draws no word wider than its control: the longest names take about 150
    // units, so the choosers are narrow ("northamptonshire" is written as cricket says it).
    const float x = k < 9 ? 20.0f : 222.0f;
    const float y = 380.0f - 38.0f * static_cast<float>(k % 9);
    DgFeLabel(L, 5 + 5 * k, kCounties[k], {x, y, 152, 22}, kDgFontBody, 0);
    aps[k] = &L.Toggle(4 + 5 * k, pszChoices, pszInitial, {x + 154, y, 44, 22})
                  .Font(kDgFontBody)
                  .On("MsgMouseOver", "OnEcTeamSelectMouseOver")
                  .On("MsgMouseOff", "OnMouseOff")
                  .On("MsgXPress", "FeButtonOnR1")
                  .On("MsgL1Press", "FeButtonOnL1")
                  .On("MsgR1Press", "FeButtonOnR1");
  }
  // The panel: the county's name, its overall rating and three bars.
  DgFeLabel(L, 91, " ", {444, 380, 172, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 92, "rating", {452, 344, 96, 22}, kDgFontBody, 0);
  DgFeLabel(L, 105, "0", {552, 344, 56, 22}, kDgFontMenu, 2);
  const char* const apszBars[3] = {"fielding", "bowling", "batting"};
  for (int k = 0; k < 3; ++k) {
    const float y = 296.0f - 56.0f * static_cast<float>(k);
    DgFeLabel(L, 113 + k, apszBars[k], {452, y + 20, 156, 20}, kDgFontBody, 0);
    L.Slider(110 + k, "gradent2", 452, y, 156, 14, 0, 100).PointerOnly();
  }
  DgFeControl& rContinue = DgFeButton(L, 95, "continue", {444, 72, 172, 24})
                               .Align(1)
                               .On("MsgXPress", pszStart)
                               .On("MsgMouseOver", "OnEcContinueMouseOver");
  // Down each column, across between them; continue below the second.
  for (int k = 0; k < 18; ++k) {
    const int iUp = k % 9 == 0 ? (k < 9 ? 95 : 4 + 5 * (k - 1)) : 4 + 5 * (k - 1);
    const int iDown = k == 17 ? 95 : 4 + 5 * (k + 1);
    const int iAcross = 4 + 5 * (k < 9 ? k + 9 : k - 9);
    aps[k]->Nav(iUp, iDown, iAcross, iAcross);
  }
  rContinue.Nav(4 + 5 * 17, 4, 4 + 5 * 17, 4 + 5 * 8);
  L.EndWindow();
}

// A day screen: the next fixture (the home side's badge 200 and name 24 on the left, the
// visitors' 201 and 25 on the right, the division 19, the ground 18), the last result (30
// and 31), and the way on: the next match and the last scorecard down the middle, the
// competition's tables (42) and saving it (44) on the left, its fixtures (43) and leaving it
// (45) on the right.
void DayScreen(DgFeLayout& L, int iScreen, const char* pszHeader, const char* pszPlay, const char* pszScorecard,
               const char* pszBadge, int iStandings, int iFixtures) {
  L.Screen(iScreen).Defaults(0, 40).Fez("MsgTrianglePress", "GoToScreen(15)").Frame(pszHeader, "main menu", "select");
  L.Window(1, {40, 196, 560, 220}).Curved(kFePanel, 12.0f).Border(0xffffff00, 12.0f);
  L.EndWindow();
  L.Window(2, {40, 112, 560, 76}).Curved(0x0f3f1eb0, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  DgFePanel(L, 40, {180, 66, 280, 32});
  DgFePanel(L, 41, {180, 30, 280, 32});
  DgFePanel(L, 42, {24, 66, 144, 32});
  DgFePanel(L, 43, {472, 66, 144, 32});
  DgFePanel(L, 44, {24, 30, 144, 32});
  DgFePanel(L, 45, {472, 30, 144, 32});
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 17, "next match", {60, 384, 520, 24}, kDgFontBody, 1);
  DgFeLabel(L, 19, "division 1", {60, 358, 520, 26}, kDgFontMenu, 1);
  DgFePicture(L, 200, pszBadge, {120, 262, 88, 88});
  DgFePicture(L, 201, pszBadge, {432, 262, 88, 88});
  DgFeLabel(L, 24, " ", {60, 234, 208, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 25, " ", {372, 234, 208, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 16, "v", {296, 290, 48, 32}, kDgFontTitle, 1);
  DgFeLabel(L, 18, " ", {60, 204, 520, 24}, kDgFontBody, 1);
  DgFeLabel(L, 29, "last result", {60, 160, 520, 22}, kDgFontBody, 1);
  DgFeLabel(L, 30, " ", {60, 140, 520, 22}, kDgFontBody, 1);
  DgFeLabel(L, 31, " ", {60, 118, 520, 22}, kDgFontBody, 1);
  DgFeControl& rPlay = DgFeButton(L, 40, "play next match", {180, 70, 280, 24}).Align(1).On("MsgXPress", pszPlay);
  // The county season has no scorecard of its own: its county cup's rounds take the place.
  DgFeControl& rCard = pszScorecard != nullptr
                           ? DgFeButton(L, 41, "last scorecard", {180, 34, 280, 24}).Align(1).On("MsgXPress", pszScorecard)
                           : DgFeButton(L, 41, "county cup", {180, 34, 280, 24}).Align(1).Fez("MsgXPress", "GoToScreen(194)");
  const std::string sStandings = "GoToScreen(" + std::to_string(iStandings) + ")";
  const std::string sFixtures = "GoToScreen(" + std::to_string(iFixtures) + ")";
  DgFeControl& rTables = DgFeButton(L, 42, "standings", {24, 70, 144, 24}).Align(1).Fez("MsgXPress", sStandings.c_str());
  DgFeControl& rFixtures =
      DgFeButton(L, 43, "fixtures", {472, 70, 144, 24}).Align(1).Fez("MsgXPress", sFixtures.c_str());
  DgFeControl& rSave = DgFeButton(L, 44, "save", {24, 34, 144, 24}).Align(1).On("MsgXPress", "OnGoToSave");
  DgFeControl& rQuit = DgFeButton(L, 45, "quit", {472, 34, 144, 24}).Align(1).On("MsgXPress", "OnQuitTournament");
  // Up and down stay in a column; right and left go round the row, wrapping at the edges.
  rPlay.Nav(41, 41, 43, 42);
  rCard.Nav(40, 40, 45, 44);
  rTables.Nav(44, 44, 40, 43);
  rSave.Nav(42, 42, 41, 45);
  rFixtures.Nav(45, 45, 42, 40);
  rQuit.Nav(43, 43, 44, 41);
  L.EndWindow();
}

// A scorecard of the last match's first innings: the card the chooser names.
void ScorecardScreen(DgFeLayout& L, int iScreen, const char* pszR1, const char* pszL1, const char* pszBack) {
  L.Screen(iScreen).Defaults(0, 1).On("MsgTrianglePress", pszBack).Frame("scorecard", "back", nullptr);
  L.Window(30, {16, 394, 608, 36}).Curved(kFePanel, 8.0f);
  L.EndWindow();
  L.Window(31, {16, 60, 608, 328}).Curved(0x0a2e16d8, 8.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  L.Toggle(1, "scorecard|batting|bowling", "scorecard", {220, 400, 200, 24})
      .On("MsgMouseOver", "OnMouseOver")
      .On("MsgL1Press", pszL1)
      .On("MsgLeftPress", pszL1)
      .On("MsgR1Press", pszR1)
      .On("MsgRightPress", pszR1);
  DgFeHint(L, 2, "E", 180, 399, 1);
  DgFeHint(L, 3, "F", 424, 399, 1);
  L.EndWindow();
  L.List({24, 76, 600, 300}, {0, 38, 238, 338, 438, 538, 638}, 22, 1);
}

// Promotion and relegation: the two division winners, the three going down and the three
// coming up; on to the champions' screen.
void ProRegScreen(DgFeLayout& L, int iScreen, const char* pszHandler, int iChampions, const char* pszBadge) {
  const std::string sOn = "GoToScreen(" + std::to_string(iChampions) + ")";
  L.Screen(iScreen).Defaults(0, 20).On("MsgTransitionIn", pszHandler).Frame("promotion and relegation", nullptr, "continue");
  L.Window(1, {24, 60, 288, 356}).Curved(kFePanel, 12.0f).Border(0xffffff00, 12.0f);
  L.EndWindow();
  L.Window(3, {328, 60, 288, 356}).Curved(kFePanel, 12.0f).Border(0xffffff00, 12.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 1, "division 1 winners", {24, 384, 288, 24}, kDgFontBody, 1);
  DgFePicture(L, 200, pszBadge, {124, 286, 88, 88});
  DgFeLabel(L, 2, " ", {24, 254, 288, 26}, kDgFontMenu, 1);
  DgFeLabel(L, 4, "relegated", {24, 206, 288, 22}, kDgFontBody, 1);
  for (int k = 0; k < 3; ++k) DgFeLabel(L, 5 + k, " ", {24, 176.0f - 28.0f * static_cast<float>(k), 288, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 9, "division 2 winners", {328, 384, 288, 24}, kDgFontBody, 1);
  DgFePicture(L, 201, pszBadge, {428, 286, 88, 88});
  DgFeLabel(L, 8, " ", {328, 254, 288, 26}, kDgFontMenu, 1);
  DgFeLabel(L, 10, "promoted", {328, 206, 288, 22}, kDgFontBody, 1);
  for (int k = 0; k < 3; ++k) DgFeLabel(L, 11 + k, " ", {328, 176.0f - 28.0f * static_cast<float>(k), 288, 24}, kDgFontMenu, 1);
  DgFeButton(L, 20, "continue", {220, 24, 200, 24}).Align(1).Fez("MsgXPress", sOn.c_str());
  L.EndWindow();
}

void WinnerScreen(DgFeLayout& L, int iScreen, const char* pszHandler, const char* pszTitle, const char* pszBack,
                  const char* pszBadge) {
  L.Screen(iScreen).Defaults(0, 20).On("MsgTransitionIn", pszHandler).Frame("champions", nullptr, "continue");
  L.Window(1, {120, 80, 400, 320}).Curved(kFePanel, 14.0f).Border(0xffffff00, 14.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 6, pszTitle, {120, 360, 400, 28}, kDgFontMenu, 1);
  DgFePicture(L, 7, pszBadge, {256, 200, 128, 128});
  DgFeLabel(L, 11, " ", {120, 150, 400, 32}, kDgFontTitle, 1);
  DgFeButton(L, 20, "continue", {220, 40, 200, 24}).Align(1).On("MsgXPress", pszBack);
  L.EndWindow();
}

void NewSeasonScreen(DgFeLayout& L, int iScreen, const char* pszStart) {
  L.Screen(iScreen).Defaults(0, 4).Fez("MsgTrianglePress", "GoToScreen(15)").Frame("next season", "back", "select");
  DgFePanel(L, 4, {170, 226, 300, 34});
  DgFePanel(L, 5, {170, 186, 300, 34});
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 3, "the teams keep their players; three go up and three go down", {40, 300, 560, 24}, kDgFontBody, 1);
  DgFeControl& rStart = DgFeButton(L, 4, "start the next season", {170, 232, 300, 24}).Align(1).On("MsgXPress", pszStart);
  DgFeControl& rMenu = DgFeButton(L, 5, "county menu", {170, 192, 300, 24}).Align(1).Fez("MsgXPress", "GoToScreen(15)");
  DgFeColumn({&rStart, &rMenu});
  L.EndWindow();
}

// The county cup's preliminary round: its two fixtures, each with its badges (200 and 201,
// 203 and 204), names (24 and 25, 34 and 35), ground (22, 32) and result (27, 37).
void PreliminaryScreen(DgFeLayout& L) {
  L.Screen(105).Defaults(0, 2).Fez("MsgTrianglePress", "GoToScreen(15)").Frame("county cup: preliminary round", "main menu", "select");
  L.Window(1, {40, 112, 560, 304}).Curved(kFePanel, 12.0f).Border(0xffffff00, 12.0f);
  L.EndWindow();
  DgFePanel(L, 2, {180, 66, 280, 32});
  DgFePanel(L, 44, {24, 66, 144, 32});
  DgFePanel(L, 45, {472, 66, 144, 32});
  L.Window(0, kFeWholeScreen);
  const int aaiIds[2][6] = {{200, 201, 22, 24, 25, 27}, {203, 204, 32, 34, 35, 37}};
  for (int k = 0; k < 2; ++k) {
    const float y = 320.0f - 140.0f * static_cast<float>(k);
    DgFePicture(L, aaiIds[k][0], "b_kent", {100, y, 72, 72});
    DgFePicture(L, aaiIds[k][1], "b_kent", {468, y, 72, 72});
    DgFeLabel(L, aaiIds[k][3], " ", {184, y + 44, 120, 24}, kDgFontMenu, 1);
    DgFeLabel(L, aaiIds[k][4], " ", {336, y + 44, 120, 24}, kDgFontMenu, 1);
    DgFeLabel(L, 60 + k, "v", {304, y + 44, 32, 24}, kDgFontMenu, 1);
    DgFeLabel(L, aaiIds[k][2], " ", {184, y + 18, 272, 22}, kDgFontBody, 1);
    DgFeLabel(L, aaiIds[k][5], " ", {60, y - 16, 520, 22}, kDgFontBody, 1);
  }
  DgFeControl& rPlay =
      DgFeButton(L, 2, "play next match", {180, 70, 280, 24}).Align(1).On("MsgXPress", "OnPlayNextEnglishCountyKnockoutPrelimMatch");
  DgFeControl& rSave = DgFeButton(L, 44, "save", {24, 70, 144, 24}).Align(1).On("MsgXPress", "OnGoToSave");
  DgFeControl& rQuit = DgFeButton(L, 45, "quit", {472, 70, 144, 24}).Align(1).On("MsgXPress", "OnQuitTournament");
  rPlay.Nav(2, 2, 45, 44);
  rSave.Nav(44, 44, 2, 45);
  rQuit.Nav(45, 45, 44, 2);
  L.EndWindow();
}

// The county cup's day screen: the next fixture (badges 200 and 201, names 24 and 25, the
// ground 22, captions 19 and 21), the last result (30 and 31), the next match (2), the
// rounds (42), saving (44) and leaving (45).
void KnockoutDayScreen(DgFeLayout& L) {
  L.Screen(48)
      .Defaults(0, 2)
      .On("MsgTransitionIn", "OnEnglishCountyKnockoutTransitionIn")
      .Fez("MsgTrianglePress", "GoToScreen(15)")
      .Frame("county cup", "main menu", "select");
  L.Window(1, {40, 196, 560, 220}).Curved(kFePanel, 12.0f).Border(0xffffff00, 12.0f);
  L.EndWindow();
  L.Window(3, {40, 112, 560, 76}).Curved(0x0f3f1eb0, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  DgFePanel(L, 2, {180, 66, 280, 32});
  DgFePanel(L, 42, {180, 30, 280, 32});
  DgFePanel(L, 44, {24, 66, 144, 32});
  DgFePanel(L, 45, {472, 66, 144, 32});
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 19, "next match", {60, 384, 520, 24}, kDgFontBody, 1);
  DgFePicture(L, 200, "b_kent", {120, 262, 88, 88});
  DgFePicture(L, 201, "b_kent", {432, 262, 88, 88});
  DgFeLabel(L, 24, " ", {60, 234, 208, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 25, " ", {372, 234, 208, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 21, "v", {296, 290, 48, 32}, kDgFontTitle, 1);
  DgFeLabel(L, 22, " ", {60, 204, 520, 24}, kDgFontBody, 1);
  DgFeLabel(L, 29, "last result", {60, 160, 520, 22}, kDgFontBody, 1);
  DgFeLabel(L, 30, " ", {60, 140, 520, 22}, kDgFontBody, 1);
  DgFeLabel(L, 31, " ", {60, 118, 520, 22}, kDgFontBody, 1);
  DgFeControl& rPlay =
      DgFeButton(L, 2, "play next match", {180, 70, 280, 24}).Align(1).On("MsgXPress", "OnPlayNextEnglishCountyKnockoutMatch");
  DgFeControl& rRounds = DgFeButton(L, 42, "rounds", {180, 34, 280, 24}).Align(1).Fez("MsgXPress", "GoToScreen(106)");
  DgFeControl& rSave = DgFeButton(L, 44, "save", {24, 70, 144, 24}).Align(1).On("MsgXPress", "OnGoToSave");
  DgFeControl& rQuit = DgFeButton(L, 45, "quit", {472, 70, 144, 24}).Align(1).On("MsgXPress", "OnQuitTournament");
  rPlay.Nav(42, 42, 45, 44);
  rRounds.Nav(2, 2, 45, 44);
  rSave.Nav(44, 44, 2, 45);
  rQuit.Nav(45, 45, 44, 2);
  L.EndWindow();
}

// The cup's rounds: the sixteen first-round sides down the two edges (team B above team A),
// each fixture's winner's badge beside its pair, the quarter-finals' and the semi-finals'
// winners towards the middle, where the two finalists meet.
void BracketScreen(DgFeLayout& L, int iScreen, const char* pszBack, bool bHandler) {
  DgFeScreen& rScreen = L.Screen(iScreen).Defaults(0, 1).On("MsgTransitionIn", "OnEnglishCountyKnockoutStagesTransitionIn");
  if (bHandler)
    rScreen.On("MsgTrianglePress", pszBack);
  else
    rScreen.Fez("MsgTrianglePress", pszBack);
  rScreen.Frame("county cup", "back", nullptr);
  L.Window(1, {8, 40, 624, 384}).Curved(kFePanel, 12.0f).Border(0xffffff00, 12.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  for (int iSide = 0; iSide < 2; ++iSide) {
    const bool bLeft = iSide == 0;
    const float xName = bLeft ? 16.0f : 508.0f;
    const float xBadge = bLeft ? 136.0f : 464.0f;
    const float xQuarter = bLeft ? 186.0f : 414.0f;
    const float xSemi = bLeft ? 238.0f : 354.0f;
    for (int k = 0; k < 4; ++k) {
      const float yTop = 392.0f - 88.0f * static_cast<float>(k);
      const int iTeamB = (bLeft ? 1 : 51) + 4 * k;
      DgFeLabel(L, iTeamB, " ", {xName, yTop, 116, 22}, kDgFontBody, bLeft ? 0 : 2);
      DgFeLabel(L, iTeamB + 2, " ", {xName, yTop - 30, 116, 22}, kDgFontBody, bLeft ? 0 : 2);
      DgFePicture(L, (bLeft ? 21 : 71) + 2 * k, "", {xBadge, yTop - 26, 40, 40});
    }
    for (int k = 0; k < 2; ++k)
      DgFePicture(L, (bLeft ? 31 : 81) + 2 * k, "", {xQuarter, 318.0f - 176.0f * static_cast<float>(k), 44, 44});
    DgFePicture(L, bLeft ? 41 : 91, "", {xSemi, 212, 48, 48});
  }
  DgFeLabel(L, 100, "final", {290, 224, 60, 24}, kDgFontBody, 1);
  L.EndWindow();
}


// The six states in the order of their toggles (control 5 + 5k).
const char* const kStates[6] = {"queensland", "tasmania", "new south wales", "western australia", "south australia",
                                "victoria"};

// A state team select screen: the six states down one column, each a name and a "cpu" or
// "user" chooser; the panel of the state under the pointer (its name 32, rating 37 and
// three bars 60 to 62); continue starts the competition.
void StateTeamSelectScreen(DgFeLayout& L, int iScreen, int iSettings, const char* pszStart) {
  const std::string sBack = "GoToScreen(" + std::to_string(iSettings) + ")";
  L.Screen(iScreen).Defaults(0, 5).Fez("MsgTrianglePress", sBack.c_str()).Frame("choose your states", "back", "change");
  L.Window(1, {16, 124, 408, 292}).Curved(0x0f3f1eb0, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  L.Window(2, {436, 124, 188, 292}).Curved(kFePanel, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  DgFePanel(L, 95, {444, 66, 172, 34});
  L.Window(0, kFeWholeScreen);
  DgFeControl* aps[6];
  for (int k = 0; k < 6; ++k) {
    const float y = 370.0f - 42.0f * static_cast<float>(k);
    DgFeLabel(L, 6 + 5 * k, kStates[k], {32, y, 240, 24}, kDgFontMenu, 0);
    aps[k] = &L.Toggle(5 + 5 * k, "cpu|user", "cpu", {300, y, 96, 24})
                  .On("MsgMouseOver", "OnAsTeamSelectMouseOver")
                  .On("MsgMouseOff", "OnMouseOff")
                  .On("MsgXPress", "FeButtonOnR1")
                  .On("MsgL1Press", "FeButtonOnL1")
                  .On("MsgR1Press", "FeButtonOnR1");
  }
  DgFeLabel(L, 32, " ", {444, 380, 172, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 36, "rating", {452, 344, 96, 22}, kDgFontBody, 0);
  DgFeLabel(L, 37, "0", {552, 344, 56, 22}, kDgFontMenu, 2);
  const char* const apszBars[3] = {"batting", "bowling", "fielding"};
  for (int k = 0; k < 3; ++k) {
    const float y = 296.0f - 56.0f * static_cast<float>(k);
    DgFeLabel(L, 63 + k, apszBars[k], {452, y + 20, 156, 20}, kDgFontBody, 0);
    L.Slider(60 + k, "gradent2", 452, y, 156, 14, 0, 100).PointerOnly();
  }
  DgFeControl& rContinue = DgFeButton(L, 95, "continue", {444, 72, 172, 24})
                               .Align(1)
                               .On("MsgXPress", pszStart)
                               .On("MsgMouseOver", "OnAsContinueMouseOver");
  DgFeColumn({aps[0], aps[1], aps[2], aps[3], aps[4], aps[5], &rContinue});
  L.EndWindow();
}

// A state day screen: the next fixture (badges 200 and 201, names 24 and 25, the ground on
// the venue line), the last result (30 and 31) and the way on: the next match on the
// continue control, the last scorecard (41, none for the season), the standings (42), the
// fixtures (43), saving (44) and leaving (45). iKind is the caption that says what the next
// match is (50; 28, the part, on the season's), shown with a fixture like "next match" (15;
// 21) and the "v" (16; 19).
struct STATEDAY {
  int iScreen;
  const char* pszHeader;
  int iVenue, iContinue, iNext, iVersus, iKind;
  const char* pszKind;
  const char* pszPlay;
  const char* pszScorecard;
  const char* pszQuit;
  const char* pszTransitionIn;
};

void StateDayScreen(DgFeLayout& L, const STATEDAY& d) {
  DgFeScreen& rScreen =
      L.Screen(d.iScreen).Defaults(0, d.iContinue).Fez("MsgTrianglePress", "GoToScreen(13)").Frame(d.pszHeader, "main menu", "select");
  if (d.pszTransitionIn != nullptr) rScreen.On("MsgTransitionIn", d.pszTransitionIn);
  L.Window(1, {40, 196, 560, 220}).Curved(kFePanel, 12.0f).Border(0xffffff00, 12.0f);
  L.EndWindow();
  L.Window(2, {40, 112, 560, 76}).Curved(0x0f3f1eb0, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  DgFePanel(L, d.iContinue, {180, 66, 280, 32});
  if (d.pszScorecard != nullptr) DgFePanel(L, 41, {180, 30, 280, 32});
  DgFePanel(L, 42, {24, 66, 144, 32});
  DgFePanel(L, 43, {472, 66, 144, 32});
  DgFePanel(L, 44, {24, 30, 144, 32});
  DgFePanel(L, 45, {472, 30, 144, 32});
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, d.iNext, "next match", {60, 384, 520, 24}, kDgFontBody, 1);
  DgFeLabel(L, d.iKind, d.pszKind, {60, 358, 520, 26}, kDgFontMenu, 1);
  DgFePicture(L, 200, "b_qld", {120, 262, 88, 88});
  DgFePicture(L, 201, "b_qld", {432, 262, 88, 88});
  DgFeLabel(L, 24, " ", {60, 234, 208, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 25, " ", {372, 234, 208, 24}, kDgFontMenu, 1);
  DgFeLabel(L, d.iVersus, "v", {296, 290, 48, 32}, kDgFontTitle, 1);
  DgFeLabel(L, d.iVenue, " ", {60, 204, 520, 24}, kDgFontBody, 1);
  DgFeLabel(L, 29, "last result", {60, 160, 520, 22}, kDgFontBody, 1);
  DgFeLabel(L, 30, " ", {60, 140, 520, 22}, kDgFontBody, 1);
  DgFeLabel(L, 31, " ", {60, 118, 520, 22}, kDgFontBody, 1);
  const int iDown = d.pszScorecard != nullptr ? 41 : d.iContinue;
  DgFeControl& rPlay =
      DgFeButton(L, d.iContinue, "play next match", {180, 70, 280, 24}).Align(1).On("MsgXPress", d.pszPlay);
  if (d.pszScorecard != nullptr)
    DgFeButton(L, 41, "last scorecard", {180, 34, 280, 24}).Align(1).On("MsgXPress", d.pszScorecard).Nav(d.iContinue, d.iContinue, 45, 44);
  const std::string sStandings = "GoToScreen(" + std::to_string(kDgFeSeasonStandings) + ")";
  const std::string sFixtures = "GoToScreen(" + std::to_string(kDgFeSeasonFixtures) + ")";
  DgFeControl& rTables = DgFeButton(L, 42, "standings", {24, 70, 144, 24}).Align(1).Fez("MsgXPress", sStandings.c_str());
  DgFeControl& rFixtures =
      DgFeButton(L, 43, "fixtures", {472, 70, 144, 24}).Align(1).Fez("MsgXPress", sFixtures.c_str());
  DgFeControl& rSave = DgFeButton(L, 44, "save", {24, 34, 144, 24}).Align(1).On("MsgXPress", "OnGoToSave");
  DgFeControl& rQuit = DgFeButton(L, 45, "quit", {472, 34, 144, 24}).Align(1).On("MsgXPress", d.pszQuit);
  rPlay.Nav(iDown, iDown, 43, 42);
  rTables.Nav(44, 44, d.iContinue, 43);
  rSave.Nav(42, 42, iDown, 45);
  rFixtures.Nav(45, 45, 42, d.iContinue);
  rQuit.Nav(43, 43, 44, iDown);
  L.EndWindow();
}
}  // namespace

void DgFeScreensCountyCup(DgFeLayout& L) {
  TeamSelectScreen(L, 55, 29, "OnGoToEnglishKnockoutDay", "none|user", "none");
  PreliminaryScreen(L);
  KnockoutDayScreen(L);
  BracketScreen(L, 106, "OnEcKnockoutFixturesTriangle", true);
  WinnerScreen(L, 210, "OnEnglishCountyKnockoutWinnerTransitionIn", "county cup winners", "OnScoreCardTriangle", "b_kent");
}

void DgFeScreensCountySeason(DgFeLayout& L) {
  TeamSelectScreen(L, 104, 26, "OnGoToEnglishSeasonDay");
  DayScreen(L, 103, "county season", "OnPlayNextEnglishSeasonMatch", nullptr, "b_kent", kDgFeSeasonStandings,
            kDgFeSeasonFixtures);
  BracketScreen(L, 194, "GoToScreen(103)", false);
  NewSeasonScreen(L, 249, "OnEcSeasonStartNewSeason");
}

void DgFeScreensCountyMain(DgFeLayout& L) {
  L.Screen(15)
      .Defaults(0, 5)
      .On("MsgTransitionIn", "OnEcMainTransitionIn")
      .Fez("MsgTrianglePress", "GoToScreen(0)")
      .Frame("english county cricket", "back", "select");
  struct ROW {
    int iId;
    const char* pszText;
    const char* pszHandler;
    const char* pszCommand;
  };
  const ROW asRows[4] = {{4, "county season", nullptr, "GoToScreen(26)"},
                         {5, "county championship", "OnGoToEnglishChampionshipSettings", nullptr},
                         {6, "national league", "OnGoToEnglish1DaySettings", nullptr},
                         {7, "county cup", "OnGoToEnglishKnockoutSettings", nullptr}};
  for (int i = 0; i < 4; ++i) DgFePanel(L, asRows[i].iId, {40, 320.0f - 44.0f * static_cast<float>(i), 264, 34});
  L.Window(1, {344, 136, 248, 256}).Curved(kFePanel, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  DgFeControl* aps[4];
  for (int i = 0; i < 4; ++i) {
    const ROW& r = asRows[i];
    aps[i] = &L.Text(r.iId, r.pszText, {52, 326.0f - 44.0f * static_cast<float>(i), 240, 24})
                  .Font(kDgFontMenu)
                  .Colours(kFeClear, kFeWhite)
                  .On("MsgMouseOver", "OnEcMainMouseOver")
                  .On("MsgMouseOff", "OnMouseOff");
    if (r.pszHandler != nullptr) aps[i]->On("MsgXPress", r.pszHandler);
    if (r.pszCommand != nullptr) aps[i]->Fez("MsgXPress", r.pszCommand);
  }
  DgFeColumn({aps[0], aps[1], aps[2], aps[3]});
  DgFePicture(L, 10, "ec_champ", {356, 148, 224, 224});
  L.EndWindow();
}

void DgFeScreensCountySettings(DgFeLayout& L) {
  // A real schedule (the season toggle on "2003") fixes the divisions to 2003's; the
  // schedule handlers grey the divisions row out while it does. The season's team select
  // belongs to the county season's own screens.
  SettingsScreen(L, 26, "county season",
                 {{30, 9, "season", "2003|custom", "2003", "OnEcSeasonScheduleToggle"},
                  {31, 12, "divisions", "2003|random", "2003", "FeButtonOnR1"},
                  {32, 15, "one-day matches", "10 overs|20 overs|45 overs|50 overs|45/50 overs", "45/50 overs",
                   "FeButtonOnR1"}},
                 20, nullptr, "GoToScreen(104)");
  SettingsScreen(L, 27, "county championship",
                 {{30, 15, "season", "2003|custom", "2003", "OnEcChampionshipScheduleToggle"},
                  {31, 7, "divisions", "2003|random", "2003", "FeButtonOnR1"}},
                 20, nullptr, "GoToScreen(30)");
  SettingsScreen(L, 28, "national league",
                 {{30, 15, "season", "2003|custom", "2003", "OnEc1DayScheduleToggle"},
                  {31, 7, "divisions", "2003|random", "2003", "FeButtonOnR1"},
                  {32, 19, "overs", "10 overs|20 overs|45 overs", "45 overs", "FeButtonOnR1"}},
                 22, "OnGoToEnglish1DayTeamSelect", nullptr);
  SettingsScreen(L, 29, "county cup",
                 {{30, 7, "season", "2003|custom", "2003", "FeButtonOnR1"},
                  {31, 15, "overs", "10 overs|20 overs|50 overs", "50 overs", "FeButtonOnR1"}},
                 20, "OnGoToEnglishKnockoutTeamSelect", nullptr);
}

void DgFeScreensCountyTeamSelect(DgFeLayout& L) {
  TeamSelectScreen(L, 30, 27, "OnGoToEnglishChampionshipDay");
  TeamSelectScreen(L, 47, 28, "OnGoToEnglish1DayDay");
}

void DgFeScreensCountyDays(DgFeLayout& L) {
  DayScreen(L, 31, "county championship", "OnPlayNextEnglishCountyChampionshipMatch",
            "OnGoToEnglishCountyChampionshipScorecard", "b_kent", kDgFeChampionshipStandings,
            kDgFeChampionshipFixtures);
  DayScreen(L, 40, "national league", "OnPlayNextEnglishCounty1DayMatch", "OnGoToEnglishCounty1DayScorecard",
            "bc_kent", kDgFeLeagueStandings, kDgFeLeagueFixtures);
  ScorecardScreen(L, 38, "OnEnglishCountyChampionshipScorecardR1", "OnEnglishCountyChampionshipScorecardL1",
                  "OnReturnToEnglishCountyChampionshipDay");
  ScorecardScreen(L, 46, "OnEnglishCounty1DayScorecardR1", "OnEnglishCounty1DayScorecardL1",
                  "OnReturnToEnglishCounty1DayDay");
}

void DgFeScreensCountyEnds(DgFeLayout& L) {
  ProRegScreen(L, 208, "OnEcChampionshipProRegTransitionIn", 211, "b_kent");
  ProRegScreen(L, 209, "OnEc1DayProRegTransitionIn", 214, "bc_kent");
  // Continue goes back to the day screen of the competition being played: the county
  // season's parts end on these screens too.
  WinnerScreen(L, 211, "OnEnglishCountyChampionshipWinnerTransitionIn", "county champions", "OnScoreCardTriangle",
               "b_kent");
  WinnerScreen(L, 214, "OnEnglishCounty1DayWinnerTransitionIn", "national league champions", "OnScoreCardTriangle",
               "bc_kent");
  NewSeasonScreen(L, 247, "OnEc1DayStartNewSeason");
  NewSeasonScreen(L, 248, "OnEcChampionshipStartNewSeason");
}

void DgFeScreensStates(DgFeLayout& L) {
  // The state main menu: the season, the shield and the one-day cup, with the picture (10) of
  // the one under the focus or the pointer.
  L.Screen(13)
      .Defaults(0, 5)
      .On("MsgTransitionIn", "OnAsMainTransitionIn")
      .Fez("MsgTrianglePress", "GoToScreen(11)")
      .Frame("australian state cricket", "back", "select");
  struct ROW {
    int iId;
    const char* pszText;
    const char* pszHandler;
    const char* pszCommand;
  };
  const ROW asRows[3] = {{4, "state season", nullptr, "GoToScreen(66)"},
                         {5, "state shield", "OnGoToAustralianStateShieldSettings", nullptr},
                         {6, "state one-day cup", "OnGoToAustralianState1DaySettings", nullptr}};
  for (int i = 0; i < 3; ++i) DgFePanel(L, asRows[i].iId, {40, 320.0f - 44.0f * static_cast<float>(i), 264, 34});
  L.Window(1, {344, 136, 248, 256}).Curved(kFePanel, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  DgFeControl* aps[3];
  for (int i = 0; i < 3; ++i) {
    const ROW& r = asRows[i];
    aps[i] = &L.Text(r.iId, r.pszText, {52, 326.0f - 44.0f * static_cast<float>(i), 240, 24})
                  .Font(kDgFontMenu)
                  .Colours(kFeClear, kFeWhite)
                  .On("MsgMouseOver", "OnAsMainMouseOver")
                  .On("MsgMouseOff", "OnMouseOff");
    if (r.pszHandler != nullptr) aps[i]->On("MsgXPress", r.pszHandler);
    if (r.pszCommand != nullptr) aps[i]->Fez("MsgXPress", r.pszCommand);
  }
  DgFeColumn({aps[0], aps[1], aps[2]});
  DgFePicture(L, 10, "as_shield", {356, 148, 224, 224});
  L.EndWindow();

  // Settings: the schedule (a real one is "2003/04"), the overs where a competition has a
  // choice; continue goes to the competition's team select.
  SettingsScreen(L, 64, "state shield", {{30, 2, "season", "2003/04|custom", "2003/04", "FeButtonOnR1"}}, 20,
                 "OnGoToAustralianStateShieldTeamSelect", nullptr, "GoToScreen(13)");
  SettingsScreen(L, 65, "state one-day cup",
                 {{30, 2, "season", "2003/04|custom", "2003/04", "FeButtonOnR1"},
                  {31, 12, "overs", "10 overs|20 overs|45 overs|50 overs", "50 overs", "FeButtonOnR1"}},
                 20, "OnGoToAustralianState1DayTeamSelect", nullptr, "GoToScreen(13)");
  SettingsScreen(L, 66, "state season",
                 {{30, 9, "season", "2003/04|custom", "2003/04", "FeButtonOnR1"},
                  {31, 15, "one-day matches", "10 overs|50 overs", "50 overs", "FeButtonOnR1"}},
                 20, nullptr, "GoToScreen(84)", "GoToScreen(13)");
  StateTeamSelectScreen(L, 63, 64, "OnGoToAustralianStateShieldDay");
  StateTeamSelectScreen(L, 74, 65, "OnGoToAustralianState1DayDay");
  StateTeamSelectScreen(L, 84, 66, "OnGoToAustralianSeasonDay");

  StateDayScreen(L, {56, "state shield", 22, 5, 15, 16, 50, "four-day match", "OnPlayNextAustralianStateShieldMatch",
                     "OnGoToAustralianStateShieldScorecard", "OnQuitAustralianStateShield", nullptr});
  StateDayScreen(L, {67, "state one-day cup", 17, 5, 15, 16, 50, "one-day match", "OnPlayNextAustralianState1DayMatch",
                     "OnGoToAustralianState1DayScorecard", "OnQuitAustralianState1Day",
                     "OnAustraliaState1DayDayTransitionIn"});
  StateDayScreen(L, {77, "state season", 22, 8, 21, 19, 28, " ", "OnPlayNextAustralianSeasonMatch", nullptr,
                     "OnQuitTournament", nullptr});
  ScorecardScreen(L, 62, "OnAustralianStateShieldScorecardR1", "OnAustralianStateShieldScorecardL1",
                  "OnReturnToAustralianStateShieldDay");
  ScorecardScreen(L, 73, "OnAustralianState1DayScorecardR1", "OnAustralianState1DayScorecardL1",
                  "OnReturnToAustralianState1DayDay");
  // Continue goes back to the day screen of the competition being played: the state season's
  // parts end on these screens too.
  WinnerScreen(L, 212, "OnAustralianStateShieldWinnerTransitionIn", "state shield winners", "OnScoreCardTriangle",
               "b_qld");
  WinnerScreen(L, 213, "OnAustralianState1DayWinnerTransitionIn", "state one-day cup winners", "OnScoreCardTriangle",
               "b_qld");
}
