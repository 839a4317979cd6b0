// The single match's set-up: the two teams with their badges and ratings (screen 1) and the
// ground (screen 3: the country, one of its grounds, the country's picture, the ground's
// model spinning on its turntable, and the ground's name, location and details).
#include <string>

#include "lib/match/database/database.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/screens/screens.h"

namespace {

// The sides a chooser offers: every side with a squad, by team id, except the three
// eighties sides (their names are the nations' own, so a caption could not tell them
// apart), the all-time storage lists 61 to 63 and the parking lists 65 to 67 that hold
// created players.
bool Offered(int iTeam) {
  return !(iTeam >= 55 && iTeam <= 57) && !(iTeam >= 61 && iTeam <= 63) && !(iTeam >= 65 && iTeam <= 67);
}

std::string TeamChoices(void) {
  std::string s;
  for (int iTeam = 0; iTeam < kTeamCount; ++iTeam) {
    if (!Offered(iTeam)) continue;
    if (!s.empty()) s += "|";
    s += DgFeLower(TeamGetById(iTeam)->m_pszName);
  }
  return s;
}

// One side's column: the chooser with its hints, the badge, the overall rating and the
// three bars.
struct SIDE {
  int iChooser;
  int iTeam;
  const char* pszBack;
  const char* pszForward;
  int iBadge;
  int iOverall;
  int aiBars[3];  // batting, bowling, fielding
  float fX;
};

DgFeControl& SideColumn(DgFeLayout& L, const SIDE& s, const std::string& sChoices) {
  const CRICKETTEAM* psTeam = TeamGetById(s.iTeam);
  const uint8_t* pucRatings = DgGeneratedTeamRatings(s.iTeam);
  DgFeControl& rChooser = L.Toggle(s.iChooser, sChoices.c_str(), DgFeLower(psTeam->m_pszName).c_str(),
                                   {s.fX + 30, 344, 220, 26})
                              .Align(1)
                              .On("MsgMouseOver", "OnMouseOverChLocation")
                              .On("MsgMouseOff", "OnMouseOffChLocation")
                              .On("MsgL1Press", s.pszBack)
                              .On("MsgR1Press", s.pszForward)
                              .On("MsgXPress", s.pszForward);
  DgFeHint(L, s.iChooser + 1, "E", s.fX - 2, 342, s.iChooser);
  DgFeHint(L, s.iChooser + 2, "F", s.fX + 250, 342, s.iChooser);
  DgFePicture(L, s.iBadge, psTeam->m_pszBadge, {s.fX + 92, 232, 96, 96});
  DgFeLabel(L, s.iOverall + 100, "overall", {s.fX + 20, 196, 150, 24}, kDgFontMenu, 0);
  DgFeLabel(L, s.iOverall, std::to_string(pucRatings[0]).c_str(), {s.fX + 170, 196, 90, 24}, kDgFontMenu, 2);
  static const char* const kBarNames[3] = {"batting", "bowling", "fielding"};
  for (int i = 0; i < 3; ++i) {
    const float y = 160.0f - 32.0f * static_cast<float>(i);
    DgFeLabel(L, s.aiBars[i] + 100, kBarNames[i], {s.fX + 16, y - 5, 124, 24}, kDgFontBody, 0);
    // A bar only shows: the pad never stops on it.
    L.Slider(s.aiBars[i], "gradent2", s.fX + 140, y, 120, 14, pucRatings[1 + i], 100)
        .Colours(kFeWhite, kFeWhite)
        .PointerOnly();
  }
  return rChooser;
}

}  // namespace

void DgFeScreensTeams(DgFeLayout& L) {
  L.Screen(1)
      .Defaults(0, 2)
      .On("MsgTransitionOut", "OnPlayNowTransitionOut")
      .Fez("MsgTrianglePress", "GoToScreen(86)")
      .Frame("choose the teams", "back", "change");
  DgFePanel(L, 50, {24, 76, 288, 330});
  DgFePanel(L, 51, {328, 76, 288, 330});
  L.Window(0, kFeWholeScreen);
  const std::string sChoices = TeamChoices();
  // The bars read the team's ratings as the front end's rating routine gives them: the
  // fielding on the first control, the bowling on the second, the batting on the third.
  const SIDE asSides[2] = {
      {2, TEAM_AUSTRALIA, "OnPlayNowTeam1L1", "OnPlayNowTeam1R1", 200, 8, {36, 35, 34}, 32},
      {23, TEAM_ENGLAND, "OnPlayNowTeam2L1", "OnPlayNowTeam2R1", 201, 29, {39, 38, 37}, 336},
  };
  DgFeControl& rHome = SideColumn(L, asSides[0], sChoices);
  DgFeControl& rAway = SideColumn(L, asSides[1], sChoices);
  DgFeLabel(L, 40, "home side", {52, 378, 220, 22}, kDgFontBody, 1);
  DgFeLabel(L, 41, "away side", {356, 378, 220, 22}, kDgFontBody, 1);
  DgFeLabel(L, 42, "v", {296, 344, 48, 28}, kDgFontTitle, 1);
  // Each side's line-up, changed on screen 2.
  DgFeControl& rHomeLineup = DgFeButton(L, 12, "line-up", {92, 80, 160, 18}).Font(kDgFontBody).Align(1).On(
      "MsgXPress", "OnGoToChangeLineup");
  DgFeControl& rAwayLineup = DgFeButton(L, 33, "line-up", {396, 80, 160, 18}).Font(kDgFontBody).Align(1).On(
      "MsgXPress", "OnGoToChangeLineup");
  rHome.Nav(12, 12, 23, 23);
  rAway.Nav(33, 33, 2, 2);
  rHomeLineup.Nav(2, 2, 33, 33);
  rAwayLineup.Nav(23, 23, 12, 12);
  L.EndWindow();
}

void DgFeScreensLocation(DgFeLayout& L) {
  L.Screen(3)
      .Defaults(0, 1)
      .On("MsgTransitionIn", "OnChLoScreenTransIn")
      .On("MsgTransitionOut", "OnChLoScreenTransitionOut")
      .Fez("MsgTrianglePress", "GoToScreen(86)")
      .Frame("match location", "back", "change");
  // The country's picture, the panel of the two choosers and the panel of the ground's texts.
  L.Window(41, {32, 280, 240, 120}).Textured("c_australia").Border(0xffffffff, 2.0f);
  L.EndWindow();
  DgFePanel(L, 42, {288, 280, 320, 120});
  // The ground turns in front of its panel: the panel stands further back than the model.
  DgFePanel(L, 43, {32, 60, 576, 208}).Depth(150.0f);
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 2, "country", {328, 374, 240, 22}, kDgFontBody, 1);
  DgFeControl& rCountry = L.Toggle(1,
                                   "australia|england & wales|india|miscellaneous|new zealand|pakistan|south africa|"
                                   "sri lanka|west indies|zimbabwe",
                                   "australia", {336, 346, 224, 26})
                              .Align(1)
                              .On("MsgMouseOver", "OnMouseOverChLocation")
                              .On("MsgMouseOff", "OnMouseOffChLocation")
                              .On("MsgL1Press", "OnChLoCountryL1")
                              .On("MsgR1Press", "OnChLoCountryR1")
                              .On("MsgXPress", "OnChLoCountryR1");
  DgFeHint(L, 3, "E", 296, 344, 1);
  DgFeHint(L, 4, "F", 568, 344, 1);
  DgFeLabel(L, 21, "ground", {328, 318, 240, 22}, kDgFontBody, 1);
  DgFeControl& rStadium = L.Toggle(20, "adelaide", "adelaide", {336, 288, 224, 26})
                              .Align(1)
                              .On("MsgMouseOver", "OnMouseOverChLocation")
                              .On("MsgMouseOff", "OnMouseOffChLocation")
                              .On("MsgL1Press", "OnChLoStadiumL1")
                              .On("MsgR1Press", "OnChLoStadiumR1")
                              .On("MsgXPress", "OnChLoStadiumR1");
  DgFeHint(L, 22, "E", 296, 286, 20);
  DgFeHint(L, 23, "F", 568, 286, 20);
  rCountry.Nav(20, 20, 1, 1);
  rStadium.Nav(1, 1, 20, 20);
  // The ground's name, its location and its details.
  DgFeLabel(L, 7, "adelaide", {48, 232, 352, 30}, kDgFontTitle, 0);
  DgFeLabel(L, 8, "south australia", {48, 204, 352, 26}, kDgFontMenu, 0);
  // The details run to four lines.
  DgFeLabel(L, 10, " ", {48, 68, 352, 130}, kDgFontBody, 0);
  // The ground itself, turning on the right of the texts, 100 units in front of the menus'
  // camera (the front end loads each ground's model, placed there by its file, into this
  // control).
  L.Model(50, "s_auckland.rws", -31.0f, -12.0f, 100.0f);
  L.EndWindow();
}
