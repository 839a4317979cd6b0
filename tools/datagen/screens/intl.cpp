// The game modes (11) and the test series: the number of tests (234), the two sides with the
// host and who plays them (89), the series screen (90), the winners (215) and the squad
// re-selection (238). Squad selection itself is squad.cpp's screen 97.
#include <string>

#include "lib/match/database/database.h"
#include "tools/datagen/screens/screens.h"

namespace {

// The test nations, in the order of their choosers.
const int kTestNations[] = {TEAM_AUSTRALIA, TEAM_BANGLADESH,    TEAM_ENGLAND,   TEAM_INDIA,        TEAM_NEW_ZEALAND,
                            TEAM_PAKISTAN,  TEAM_SOUTH_AFRICA,  TEAM_SRI_LANKA, TEAM_WEST_INDIES,  TEAM_ZIMBABWE};

std::string NationChoices(void) {
  std::string s;
  for (int iTeam : kTestNations) s += (s.empty() ? "" : "|") + DgFeLower(TeamGetById(iTeam)->m_pszName);
  return s;
}

// A caption on the left and a chooser stepped by the handlers named, with its two hints
// (the chooser's id plus one and plus two).
DgFeControl& ChooserRow(DgFeLayout& L, int iCaption, const char* pszCaption, int iId, const std::string& sChoices,
                        const std::string& sInitial, float y, const char* pszBack, const char* pszForward) {
  DgFeLabel(L, iCaption, pszCaption, {64, y, 262, 24}, kDgFontMenu, 0);
  DgFeControl& r = L.Toggle(iId, sChoices.c_str(), sInitial.c_str(), {372, y, 168, 24})
                       .Align(1)
                       .On("MsgMouseOver", "OnMouseOver")
                       .On("MsgMouseOff", "OnMouseOff")
                       .On("MsgL1Press", pszBack)
                       .On("MsgLeftPress", pszBack)
                       .On("MsgR1Press", pszForward)
                       .On("MsgRightPress", pszForward)
                       .On("MsgXPress", pszForward);
  DgFeHint(L, iId + 1, "E", 332, y - 1, iId);
  DgFeHint(L, iId + 2, "F", 544, y - 1, iId);
  return r;
}

// One side of the set-up: "home side" or "away side" over its chooser, and its badge.
DgFeControl& SideColumn(DgFeLayout& L, int iCaption, const char* pszCaption, int iChooser, int iTeam, int iBadge,
                        float fX, const char* pszBack, const char* pszForward) {
  const CRICKETTEAM* psTeam = TeamGetById(iTeam);
  DgFeLabel(L, iCaption, pszCaption, {fX + 20, 384, 240, 22}, kDgFontBody, 1);
  DgFeControl& r = L.Toggle(iChooser, NationChoices().c_str(), DgFeLower(psTeam->m_pszName).c_str(),
                            {fX + 30, 352, 220, 26})
                       .Align(1)
                       .On("MsgMouseOver", "OnMouseOver")
                       .On("MsgMouseOff", "OnMouseOff")
                       .On("MsgL1Press", pszBack)
                       .On("MsgR1Press", pszForward)
                       .On("MsgXPress", pszForward);
  DgFeHint(L, iChooser + 1, "E", fX - 2, 350, iChooser);
  DgFeHint(L, iChooser + 2, "F", fX + 250, 350, iChooser);
  DgFePicture(L, iBadge, psTeam->m_pszBadge, {fX + 100, 262, 80, 80});
  return r;
}

}  // namespace

void DgFeScreensGameModes(DgFeLayout& L) {
  L.Screen(11).Defaults(0, 4).Fez("MsgTrianglePress", "GoToScreen(0)").Frame("game modes", "back", "select");
  DgFePanel(L, 4, {160, 272, 320, 34});
  DgFePanel(L, 5, {160, 228, 320, 34});
  DgFePanel(L, 6, {160, 184, 320, 34});
  L.Window(0, kFeWholeScreen);
  DgFeControl& rTests =
      DgFeButton(L, 4, "test series", {172, 278, 296, 24}).Align(1).Fez("MsgXPress", "GoToScreen(234)");
  DgFeControl& rCounty =
      DgFeButton(L, 5, "english county cricket", {172, 234, 296, 24}).Align(1).Fez("MsgXPress", "GoToScreen(15)");
  DgFeControl& rTours =
      DgFeButton(L, 6, "foreign tours", {172, 190, 296, 24}).Align(1).Fez("MsgXPress", "GoToScreen(20)");
  DgFeColumn({&rTests, &rCounty, &rTours});
  L.EndWindow();
}

void DgFeScreensTestSeries(DgFeLayout& L) {
  // The number of tests, then the sides.
  L.Screen(234).Defaults(0, 15).Fez("MsgTrianglePress", "GoToScreen(11)").Frame("test series", "back", "change");
  DgFePanel(L, 15, {48, 290, 544, 36});
  DgFePanel(L, 20, {200, 190, 240, 34});
  L.Window(0, kFeWholeScreen);
  DgFeControl& rCount = ChooserRow(L, 14, "number of tests", 15,
                                   "1 match|2 matches|3 matches|4 matches|5 matches|6 matches", "5 matches", 296,
                                   "FeButtonOnL1", "FeButtonOnR1");
  DgFeControl& rOn = DgFeButton(L, 20, "continue", {200, 196, 240, 24}).Align(1).Fez("MsgXPress", "GoToScreen(89)");
  DgFeColumn({&rCount, &rOn});
  L.EndWindow();

  // The sides: the home side (team 1, chooser 23) on the left, the visitors (chooser 2) on
  // the right; the host of the two, who plays each, and the start.
  L.Screen(89)
      .Defaults(0, 23)
      .On("MsgTransitionIn", "OnTestSeriesPlayNowTransitionIn")
      .Fez("MsgTrianglePress", "GoToScreen(234)")
      .Frame("test series", "back", "change");
  DgFePanel(L, 50, {24, 252, 288, 162});
  DgFePanel(L, 51, {328, 252, 288, 162});
  DgFePanel(L, 52, {24, 86, 592, 156});
  DgFePanel(L, 20, {200, 44, 240, 32});
  L.Window(0, kFeWholeScreen);
  DgFeControl& rHome =
      SideColumn(L, 40, "home side", 23, TEAM_ENGLAND, 201, 32, "OnTestSeriesTeam2L1", "OnTestSeriesTeam2R1");
  DgFeControl& rAway =
      SideColumn(L, 41, "away side", 2, TEAM_AUSTRALIA, 200, 336, "OnTestSeriesTeam1L1", "OnTestSeriesTeam1R1");
  DgFeLabel(L, 16, "v", {296, 352, 48, 28}, kDgFontTitle, 1);
  const std::string sHome = DgFeLower(TeamGetById(TEAM_ENGLAND)->m_pszCode);
  const std::string sCodes = sHome + "|" + DgFeLower(TeamGetById(TEAM_AUSTRALIA)->m_pszCode);
  DgFeControl& rHost = ChooserRow(L, 11, "host", 12, sCodes, sHome, 204, "FeButtonOnL1", "FeButtonOnR1");
  DgFeControl& rHomeUser =
      ChooserRow(L, 110, "home side played by", 115, "cpu|user", "user", 160, "FeButtonOnL1", "FeButtonOnR1");
  DgFeControl& rAwayUser =
      ChooserRow(L, 100, "away side played by", 105, "cpu|user", "cpu", 116, "FeButtonOnL1", "FeButtonOnR1");
  DgFeControl& rStart =
      DgFeButton(L, 20, "start the series", {200, 48, 240, 24}).Align(1).On("MsgXPress", "OnTestGoToSquadSelect");
  rHome.Nav(20, 12, 2, 2);
  rAway.Nav(20, 12, 23, 23);
  rHost.Nav(23, 115, 12, 12);
  rHomeUser.Nav(12, 105, 115, 115);
  rAwayUser.Nav(115, 20, 105, 105);
  rStart.Nav(105, 23, 20, 20);
  L.EndWindow();

  // The series: the next test (team 1's badge 201 and short name 25 on the left, team 2's
  // 200 and 24 on the right, the ground 17), the last result (30 and 31), and the way on.
  L.Screen(90)
      .Defaults(0, 5)
      .On("MsgTransitionIn", "OnTestSeriesMainTransitionIn")
      .Fez("MsgTrianglePress", "GoToScreen(0)")
      .Frame("test series", "main menu", "select");
  L.Window(1, {40, 196, 560, 220}).Curved(kFePanel, 12.0f).Border(0xffffff00, 12.0f);
  L.EndWindow();
  L.Window(2, {40, 112, 560, 76}).Curved(0x0f3f1eb0, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  DgFePanel(L, 5, {180, 76, 280, 30});
  DgFePanel(L, 12, {180, 42, 280, 30});
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 15, "next test", {60, 384, 520, 24}, kDgFontBody, 1);
  DgFePicture(L, 201, TeamGetById(TEAM_ENGLAND)->m_pszBadge, {120, 262, 88, 88});
  DgFePicture(L, 200, TeamGetById(TEAM_AUSTRALIA)->m_pszBadge, {432, 262, 88, 88});
  DgFeLabel(L, 25, " ", {60, 234, 208, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 24, " ", {372, 234, 208, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 16, "v", {296, 290, 48, 32}, kDgFontTitle, 1);
  DgFeLabel(L, 17, " ", {60, 204, 520, 24}, kDgFontBody, 1);
  DgFeLabel(L, 29, "last result", {60, 160, 520, 22}, kDgFontBody, 1);
  DgFeLabel(L, 30, " ", {60, 140, 520, 22}, kDgFontBody, 1);
  DgFeLabel(L, 31, " ", {60, 118, 520, 22}, kDgFontBody, 1);
  DgFeControl& rPlay =
      DgFeButton(L, 5, "play next test", {180, 79, 280, 24}).Align(1).On("MsgXPress", "OnTestSeriesPlayNextMatch");
  DgFeControl& rSquads =
      DgFeButton(L, 12, "re-select a squad", {180, 45, 280, 24}).Align(1).Fez("MsgXPress", "GoToScreen(238)");
  DgFeColumn({&rPlay, &rSquads});
  L.EndWindow();

  L.Screen(215)
      .Defaults(0, 20)
      .On("MsgTransitionIn", "OnTestSeriesWinnerTransitionIn")
      .Frame("test series", nullptr, "continue");
  L.Window(1, {120, 60, 400, 352}).Curved(kFePanel, 14.0f).Border(0xffffff00, 14.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 6, "series winners", {120, 376, 400, 28}, kDgFontMenu, 1);
  DgFePicture(L, 5, "w_test05", {144, 200, 160, 160});
  DgFePicture(L, 7, TeamGetById(TEAM_ENGLAND)->m_pszBadge, {352, 232, 96, 96});
  DgFeLabel(L, 11, " ", {120, 150, 400, 32}, kDgFontTitle, 1);
  DgFeButton(L, 20, "continue", {220, 80, 200, 24}).Align(1).Fez("MsgXPress", "GoToScreen(0)");
  L.EndWindow();

  L.Screen(238)
      .Defaults(0, 1)
      .On("MsgTransitionIn", "OnTestSeriesSquadSelectTransitionIn")
      .Fez("MsgTrianglePress", "GoToScreen(90)")
      .Frame("re-select a squad", "back", "select");
  DgFePanel(L, 1, {140, 266, 360, 34});
  DgFePanel(L, 2, {140, 222, 360, 34});
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 3, "whose squad?", {140, 320, 360, 24}, kDgFontBody, 1);
  DgFeControl& rHomeSquad =
      DgFeButton(L, 1, " ", {152, 272, 336, 24}).Align(1).On("MsgXPress", "OnTestSeriesHomeTeamSquadReselect");
  DgFeControl& rAwaySquad =
      DgFeButton(L, 2, " ", {152, 228, 336, 24}).Align(1).On("MsgXPress", "OnTestSeriesAwayTeamSquadReselect");
  DgFeColumn({&rHomeSquad, &rAwaySquad});
  L.EndWindow();
}
