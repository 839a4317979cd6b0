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
  struct Mode {
    int iId;
    const char* pszName;
    const char* pszOn;
  };
  const Mode asModes[] = {{4, "test series", "GoToScreen(234)"},       {5, "english county cricket", "GoToScreen(15)"},
                          {10, "australian state cricket", "OnGoToAustralianStateMain"},
                          {6, "world championship", "GoToScreen(91)"}, {8, "world series", "GoToScreen(233)"},
                          {9, "international knockout", "GoToScreen(236)"}, {7, "foreign tours", "GoToScreen(20)"}};
  constexpr int kModes = 7;
  // The column starts high enough that the last panel stays clear of the footer band.
  for (int k = 0; k < kModes; ++k) DgFePanel(L, asModes[k].iId, {160, 334.0f - 44.0f * static_cast<float>(k), 320, 34});
  L.Window(0, kFeWholeScreen);
  DgFeControl* aps[kModes];
  for (int k = 0; k < kModes; ++k) {
    DgFeControl& r = DgFeButton(L, asModes[k].iId, asModes[k].pszName, {172, 340.0f - 44.0f * static_cast<float>(k), 296, 24})
                         .Align(1);
    // A command for a plain jump, a handler by name otherwise.
    if (std::string(asModes[k].pszOn).rfind("GoToScreen(", 0) == 0)
      r.Fez("MsgXPress", asModes[k].pszOn);
    else
      r.On("MsgXPress", asModes[k].pszOn);
    aps[k] = &r;
  }
  DgFeColumn({aps[0], aps[1], aps[2], aps[3], aps[4], aps[5], aps[6]});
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

// ---------------------------------------------------------------------------------------
// The world championship: settings (91), the host region map (239), the fourteen nations
// (92), the first round (93), the super six (94), the semi-finals (95), the final (96), the
// champions (216) and the three standings screens (ids ours: groups 231, super six 232,
// semi-final pairings 250), each reached from its stage screen.

namespace {

constexpr int kWcGroupStandings = 231;
constexpr int kWcSuperSixStandings = 232;
constexpr int kWcSemiStandings = 250;

// The nations of the team select toggles (control 4 + 5k), two columns of seven.
const int kWcNations[14] = {TEAM_AUSTRALIA,  TEAM_ENGLAND,    TEAM_NEW_ZEALAND, TEAM_SOUTH_AFRICA, TEAM_PAKISTAN,
                            TEAM_INDIA,      TEAM_SRI_LANKA,  TEAM_WEST_INDIES, TEAM_ZIMBABWE,     TEAM_BANGLADESH,
                            TEAM_CANADA,     TEAM_KENYA,      TEAM_NETHERLANDS, TEAM_NAMIBIA};

// A stage screen's next fixture: badges 200 (home, left) and 201, names 24 and 25, the
// ground 17, the last result 30 and 31.
void WcFixturePanel(DgFeLayout& L, int iVenue) {
  DgFeLabel(L, 15, "next match", {60, 384, 520, 24}, kDgFontBody, 1);
  DgFePicture(L, 200, TeamGetById(TEAM_ENGLAND)->m_pszBadge, {120, 262, 88, 88});
  DgFePicture(L, 201, TeamGetById(TEAM_AUSTRALIA)->m_pszBadge, {432, 262, 88, 88});
  DgFeLabel(L, 24, " ", {60, 234, 208, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 25, " ", {372, 234, 208, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 16, "v", {296, 290, 48, 32}, kDgFontTitle, 1);
  DgFeLabel(L, iVenue, " ", {60, 204, 520, 24}, kDgFontBody, 1);
}

// The first round and the super six: the next fixture, the last result, play, standings,
// save and quit.
void WcDayScreen(DgFeLayout& L, int iScreen, const char* pszHeader, const char* pszTransition, const char* pszPlay,
                 int iStandings) {
  L.Screen(iScreen).Defaults(0, 40).Fez("MsgTrianglePress", "GoToScreen(0)").Frame(pszHeader, "main menu", "select");
  if (pszTransition != nullptr) L.asScreens.back().On("MsgTransitionIn", pszTransition);
  L.Window(1, {40, 196, 560, 220}).Curved(kFePanel, 12.0f).Border(0xffffff00, 12.0f);
  L.EndWindow();
  L.Window(2, {40, 112, 560, 76}).Curved(0x0f3f1eb0, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  DgFePanel(L, 40, {180, 66, 280, 32});
  DgFePanel(L, 42, {24, 66, 144, 32});
  DgFePanel(L, 44, {24, 30, 144, 32});
  DgFePanel(L, 45, {472, 30, 144, 32});
  L.Window(0, kFeWholeScreen);
  WcFixturePanel(L, 17);
  DgFeLabel(L, 29, "last result", {60, 160, 520, 22}, kDgFontBody, 1);
  DgFeLabel(L, 30, " ", {60, 140, 520, 22}, kDgFontBody, 1);
  DgFeLabel(L, 31, " ", {60, 118, 520, 22}, kDgFontBody, 1);
  const std::string sStandings = "GoToScreen(" + std::to_string(iStandings) + ")";
  DgFeControl& rPlay = DgFeButton(L, 40, "play next match", {180, 70, 280, 24}).Align(1).On("MsgXPress", pszPlay);
  DgFeControl& rTables = DgFeButton(L, 42, "standings", {24, 70, 144, 24}).Align(1).Fez("MsgXPress", sStandings.c_str());
  DgFeControl& rSave = DgFeButton(L, 44, "save", {24, 34, 144, 24}).Align(1).On("MsgXPress", "OnGoToSave");
  DgFeControl& rQuit = DgFeButton(L, 45, "quit", {472, 34, 144, 24}).Align(1).On("MsgXPress", "OnQuitTournament");
  rPlay.Nav(45, 45, 42, 42);
  rTables.Nav(40, 44, 40, 40);
  rSave.Nav(42, 45, 45, 45);
  rQuit.Nav(44, 40, 44, 44);
  L.EndWindow();
}

// A standings screen: its table in window 0 (hidden by the handler until the stage is
// seeded), the way back in window 1.
void WcStandingsFrame(DgFeLayout& L, int iScreen, const char* pszHeader, const char* pszHandler, int iBack,
                      const char* pszWaiting) {
  const std::string sBack = "GoToScreen(" + std::to_string(iBack) + ")";
  L.Screen(iScreen)
      .Defaults(1, 9)
      .On("MsgTransitionIn", pszHandler)
      .Fez("MsgTrianglePress", sBack.c_str())
      .Frame(pszHeader, "back", nullptr);
  DgFePanel(L, 9, {220, 30, 200, 32});
  L.Window(1, kFeWholeScreen);
  DgFeLabel(L, 8, pszWaiting, {40, 72, 560, 24}, kDgFontBody, 1);
  DgFeButton(L, 9, "back", {220, 34, 200, 24}).Align(1).Fez("MsgXPress", sBack.c_str());
  L.EndWindow();
}

// One standings table's header and rows (first control id of row i: aiRows[i]).
void WcTable(DgFeLayout& L, float fX, float fTop, const char* pszTitle, const std::vector<int>& aiRows, bool bRate,
             int iHeadings) {
  const float fW = bRate ? 560.0f : 280.0f;
  DgFeLabel(L, aiRows[0] - 4, pszTitle, {fX, fTop, fW, 24}, kDgFontMenu, 1);
  const char* const apszHeadings[5] = {"w", "l", "t", "pts", "nrr"};
  for (int k = 0; k < (bRate ? 5 : 4); ++k) {
    const DgFeRect s = k < 4 ? DgFeRect{fX + 104 + 40.0f * static_cast<float>(k), fTop - 22, 36, 20}
                             : DgFeRect{fX + 340, fTop - 22, 100, 20};
    DgFeLabel(L, iHeadings + k, apszHeadings[k], s, kDgFontBody, 2).Colours(kFeClear, kFeGold);
  }
  for (size_t i = 0; i < aiRows.size(); ++i) {
    const int x = aiRows[i];
    const float y = fTop - 50.0f - 30.0f * static_cast<float>(i);
    DgFeLabel(L, x + 0, " ", {fX + 8, y, 28, 24}, kDgFontFlag, 0);
    DgFeLabel(L, x + 1, " ", {fX + 40, y, 60, 24}, kDgFontBody, 0);
    for (int k = 0; k < 4; ++k)
      DgFeLabel(L, x + 2 + k, "0", {fX + 104 + 40.0f * static_cast<float>(k), y, 36, 24}, kDgFontBody, 2);
    if (bRate) {
      DgFePicture(L, x + 6, TeamGetById(TEAM_AUSTRALIA)->m_pszBadge, {fX + 300, y - 2, 28, 28});
      DgFeLabel(L, x + 7, " 0.00", {fX + 340, y, 100, 24}, kDgFontBody, 2);
    }
  }
}

}  // namespace

void DgFeScreensWorldCup(DgFeLayout& L) {
  // Settings: the season and the overs.
  L.Screen(91).Defaults(0, 3).Fez("MsgTrianglePress", "GoToScreen(11)").Frame("world championship", "back", "change");
  DgFePanel(L, 3, {48, 290, 544, 36});
  DgFePanel(L, 15, {48, 246, 544, 36});
  DgFePanel(L, 20, {200, 180, 240, 34});
  L.Window(0, kFeWholeScreen);
  DgFeControl& rSeason = ChooserRow(L, 30, "season", 3, "2003|custom", "2003", 296, "FeButtonOnL1", "FeButtonOnR1");
  DgFeControl& rOvers =
      ChooserRow(L, 31, "overs", 15, "10 overs|20 overs|50 overs", "50 overs", 252, "FeButtonOnL1", "FeButtonOnR1");
  DgFeControl& rOn = DgFeButton(L, 20, "continue", {200, 186, 240, 24}).Align(1).On("MsgXPress", "OnWorldCupSetupContinue");
  DgFeColumn({&rSeason, &rOvers, &rOn});
  L.EndWindow();

  // The host region: a map of the cricket world; the chosen hosts' names show on it and their
  // panel opens.
  L.Screen(239)
      .Defaults(0, 2)
      .On("MsgTransitionIn", "OnWorldCupRegionSelectTransitionIn")
      .Fez("MsgTrianglePress", "GoToScreen(91)")
      .Frame("host region", "back", "continue");
  // The map (wc_map: longitude -110 to 185 across, latitude 65 to -50 down) fills window 1;
  // a place's spot on the screen by the same cut.
  const DgFeRect sMap = {16, 96, 608, 320};
  auto At = [&sMap](float fLon, float fLat, float fW, float fH) {
    const float x = sMap.fX + (fLon + 110.0f) * sMap.fW / 295.0f;
    const float y = sMap.fY + (fLat + 50.0f) * sMap.fH / 115.0f;
    return DgFeRect{x - fW / 2.0f, y - fH / 2.0f, fW, fH};
  };
  L.Window(1, sMap).Textured("wc_map").Border(0xffffffff, 2.0f);
  L.EndWindow();
  // The hosts' panels over their lands (window 17, over North America, belongs to no choice
  // and stays closed).
  const struct {
    int iId;
    DgFeRect s;
  } kPanels[] = {{10, At(-70, 15, 120, 56)},   {11, At(-2, 53, 104, 50)},  {13, At(76, 18, 132, 118)},
                 {14, At(148, -32, 160, 110)}, {16, At(27, -24, 128, 80)}, {17, At(-95, 45, 80, 40)}};
  for (const auto& r : kPanels) {
    L.Window(r.iId, r.s).Curved(0xf2c23050, 10.0f).Border(0xf2c230ff, 2.0f);
    L.EndWindow();
  }
  DgFePanel(L, 2, {120, 52, 400, 34});
  L.Window(0, kFeWholeScreen);
  // The names, shown with their region (label 17, a blank, belongs to none).
  const struct {
    int iId;
    const char* pszText;
    DgFeRect s;
  } kLabels[] = {{10, "west indies", At(-68, 16, 116, 22)},   {11, "england", At(-2, 53, 96, 22)},
                 {12, "zimbabwe", At(30, -17, 104, 22)},      {13, "india", At(79, 22, 80, 22)},
                 {14, "australia", At(134, -25, 110, 22)},    {15, "new zealand", At(150, -45, 124, 22)},
                 {16, "south africa", At(24, -31, 124, 22)},  {17, " ", At(-95, 45, 72, 22)},
                 {18, "pakistan", At(66, 34, 96, 22)},        {19, "sri lanka", At(86, 4, 100, 22)}};
  for (const auto& r : kLabels) DgFeLabel(L, r.iId, r.pszText, r.s, kDgFontBody, 1);
  L.Toggle(2,
           "australia & new zealand|england & wales|india, pakistan & sri lanka|south africa & zimbabwe|"
           "west indies",
           "england & wales", {132, 58, 376, 24})
      .Align(1)
      .On("MsgMouseOver", "OnMouseOver")
      .On("MsgMouseOff", "OnMouseOff")
      .On("MsgL1Press", "OnWorldCupRegionSelectL1")
      .On("MsgLeftPress", "OnWorldCupRegionSelectL1")
      .On("MsgR1Press", "OnWorldCupRegionSelectR1")
      .On("MsgRightPress", "OnWorldCupRegionSelectR1")
      .On("MsgXPress", "OnWorldCupRegionSelectX");
  DgFeHint(L, 3, "E", 92, 57, 2);
  DgFeHint(L, 4, "F", 516, 57, 2);
  L.EndWindow();

  // The fourteen nations, each a name and a "cpu" or "user" chooser; the panel of the nation
  // under the pointer; continue starts the championship.
  L.Screen(92).Defaults(0, 4).Fez("MsgTrianglePress", "GoToScreen(91)").Frame("choose your nations", "back", "change");
  L.Window(1, {16, 60, 408, 356}).Curved(0x0f3f1eb0, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  L.Window(2, {436, 124, 188, 292}).Curved(kFePanel, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  DgFePanel(L, 95, {444, 66, 172, 34});
  L.Window(0, kFeWholeScreen);
  DgFeControl* aps[14];
  for (int k = 0; k < 14; ++k) {
    const float x = k < 7 ? 20.0f : 222.0f;
    const float y = 370.0f - 44.0f * static_cast<float>(k % 7);
    DgFeLabel(L, 5 + 5 * k, DgFeLower(TeamGetById(kWcNations[k])->m_pszName).c_str(), {x, y, 140, 22}, kDgFontBody, 0);
    aps[k] = &L.Toggle(4 + 5 * k, "cpu|user", "cpu", {x + 146, y, 52, 22})
                  .Font(kDgFontBody)
                  .On("MsgMouseOver", "OnWCMouseOver")
                  .On("MsgMouseOff", "OnMouseOff")
                  .On("MsgXPress", "FeButtonOnR1")
                  .On("MsgL1Press", "FeButtonOnL1")
                  .On("MsgR1Press", "FeButtonOnR1");
  }
  DgFeLabel(L, 75, " ", {444, 380, 172, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 76, "rating", {452, 344, 96, 22}, kDgFontBody, 0);
  DgFeLabel(L, 105, "0", {552, 344, 56, 22}, kDgFontMenu, 2);
  const char* const apszBars[3] = {"fielding", "bowling", "batting"};
  for (int k = 0; k < 3; ++k) {
    const float y = 296.0f - 56.0f * static_cast<float>(k);
    DgFeLabel(L, 113 + k, apszBars[k], {452, y + 20, 156, 20}, kDgFontBody, 0);
    L.Slider(110 + k, "gradent2", 452, y, 156, 14, 0, 100).PointerOnly();
  }
  DgFeControl& rStart = DgFeButton(L, 95, "continue", {444, 72, 172, 24})
                            .Align(1)
                            .On("MsgXPress", "OnGoToWorldCupDay")
                            .On("MsgMouseOver", "OnWCContinueMouseOver");
  for (int k = 0; k < 14; ++k) {
    const int iUp = k % 7 == 0 ? (k < 7 ? 95 : 4 + 5 * (k - 1)) : 4 + 5 * (k - 1);
    const int iDown = k == 13 ? 95 : 4 + 5 * (k + 1);
    const int iAcross = 4 + 5 * (k < 7 ? k + 7 : k - 7);
    aps[k]->Nav(iUp, iDown, iAcross, iAcross);
  }
  rStart.Nav(4 + 5 * 13, 4, 4 + 5 * 13, 4 + 5 * 6);
  L.EndWindow();

  WcDayScreen(L, 93, "first round", nullptr, "OnPlayNextWorldCupFirstRoundMatch", kWcGroupStandings);
  WcDayScreen(L, 94, "super six", "OnWorldCupSuper6TransitionIn", "OnPlayNextWorldCupSuperSixMatch",
              kWcSuperSixStandings);

  // The semi-finals: two pairings, each with its ground and result.
  L.Screen(95)
      .Defaults(0, 40)
      .On("MsgTransitionIn", "OnWorldCupSemiFinalsTransitionIn")
      .Fez("MsgTrianglePress", "GoToScreen(0)")
      .Frame("semi-finals", "main menu", "select");
  L.Window(1, {40, 262, 560, 154}).Curved(kFePanel, 12.0f).Border(0xffffff00, 12.0f);
  L.EndWindow();
  L.Window(2, {40, 102, 560, 154}).Curved(kFePanel, 12.0f).Border(0xffffff00, 12.0f);
  L.EndWindow();
  DgFePanel(L, 40, {180, 56, 280, 32});
  DgFePanel(L, 42, {24, 20, 144, 32});
  DgFePanel(L, 45, {472, 20, 144, 32});
  L.Window(0, kFeWholeScreen);
  const struct {
    int iBadgeB, iBadgeA, iVenue, iNameB, iNameA, iResult;
    float y;
  } kSemis[2] = {{200, 201, 22, 24, 25, 27, 262}, {203, 204, 32, 34, 35, 37, 102}};
  for (const auto& r : kSemis) {
    DgFePicture(L, r.iBadgeB, TeamGetById(TEAM_ENGLAND)->m_pszBadge, {96, r.y + 56, 72, 72});
    DgFePicture(L, r.iBadgeA, TeamGetById(TEAM_AUSTRALIA)->m_pszBadge, {472, r.y + 56, 72, 72});
    DgFeLabel(L, r.iNameB, " ", {60, r.y + 30, 144, 24}, kDgFontMenu, 1);
    DgFeLabel(L, r.iNameA, " ", {436, r.y + 30, 144, 24}, kDgFontMenu, 1);
    DgFeLabel(L, r.iVenue, " ", {200, r.y + 96, 240, 24}, kDgFontBody, 1);
    DgFeLabel(L, r.iResult, " ", {200, r.y + 60, 240, 24}, kDgFontBody, 1);
  }
  const std::string sSemiTable = "GoToScreen(" + std::to_string(kWcSemiStandings) + ")";
  DgFeControl& rSemiPlay =
      DgFeButton(L, 40, "play next match", {180, 60, 280, 24}).Align(1).On("MsgXPress", "OnPlayNextWorldCupSemiFinalMatch");
  DgFeControl& rSemiTable =
      DgFeButton(L, 42, "pairings", {24, 24, 144, 24}).Align(1).Fez("MsgXPress", sSemiTable.c_str());
  DgFeControl& rSemiQuit = DgFeButton(L, 45, "quit", {472, 24, 144, 24}).Align(1).On("MsgXPress", "OnQuitTournament");
  rSemiPlay.Nav(42, 42, 45, 42);
  rSemiTable.Nav(40, 40, 40, 45);
  rSemiQuit.Nav(40, 40, 42, 40);
  L.EndWindow();

  // The final: the two teams with their ratings, the ground (or the result once played).
  L.Screen(96)
      .Defaults(0, 4)
      .On("MsgTransitionIn", "OnWorldCupFinalTransitionIn")
      .Fez("MsgTrianglePress", "GoToScreen(0)")
      .Frame("final", "main menu", "select");
  L.Window(1, {40, 112, 560, 304}).Curved(kFePanel, 12.0f).Border(0xffffff00, 12.0f);
  L.EndWindow();
  DgFePanel(L, 4, {180, 66, 280, 32});
  DgFePanel(L, 5, {180, 30, 280, 32});
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 19, "next match", {60, 384, 520, 26}, kDgFontMenu, 1);
  DgFePicture(L, 200, TeamGetById(TEAM_ENGLAND)->m_pszBadge, {120, 286, 88, 88});
  DgFePicture(L, 201, TeamGetById(TEAM_AUSTRALIA)->m_pszBadge, {432, 286, 88, 88});
  DgFeLabel(L, 24, " ", {60, 258, 208, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 25, " ", {372, 258, 208, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 16, "v", {296, 314, 48, 32}, kDgFontTitle, 1);
  DgFeLabel(L, 22, " ", {60, 124, 520, 24}, kDgFontBody, 1);
  const struct {
    float x;
    int iNumber, iFirstBar;
  } kRatings[2] = {{72, 105, 110}, {384, 120, 124}};
  for (const auto& r : kRatings) {
    DgFeLabel(L, r.iNumber, "0", {r.x + 120, 230, 64, 22}, kDgFontMenu, 2);
    for (int k = 0; k < 3; ++k)
      L.Slider(r.iFirstBar + k, "gradent2", r.x, 206.0f - 22.0f * static_cast<float>(k), 184, 12, 0, 100).PointerOnly();
  }
  DgFeControl& rFinal =
      DgFeButton(L, 4, "play the final", {180, 70, 280, 24}).Align(1).On("MsgXPress", "OnPlayNextWorldCupFinalMatch");
  DgFeControl& rMenu = DgFeButton(L, 5, "main menu", {180, 34, 280, 24}).Align(1).Fez("MsgXPress", "GoToScreen(0)");
  DgFeColumn({&rFinal, &rMenu});
  L.EndWindow();

  L.Screen(216).Defaults(0, 20).On("MsgTransitionIn", "OnWorldCupWinnerTransitionIn").Frame("champions", nullptr, "continue");
  L.Window(1, {120, 80, 400, 320}).Curved(kFePanel, 14.0f).Border(0xffffff00, 14.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 6, "world champions", {120, 360, 400, 28}, kDgFontMenu, 1);
  DgFePicture(L, 7, TeamGetById(TEAM_AUSTRALIA)->m_pszLogo, {256, 200, 128, 128});
  DgFeLabel(L, 11, " ", {120, 150, 400, 32}, kDgFontTitle, 1);
  DgFeButton(L, 20, "continue", {220, 40, 200, 24}).Align(1).Fez("MsgXPress", "GoToScreen(96)");
  L.EndWindow();

  // The standings: the two groups side by side; the super six with net run rates; the
  // semi-final pairings.
  WcStandingsFrame(L, kWcGroupStandings, "first round", "OnWorldCupGroupStagesTransitionIn", 93, " ");
  L.Window(0, kFeWholeScreen);
  WcTable(L, 24, 392, "group a", {10, 20, 30, 40, 50, 60, 70}, false, 150);
  WcTable(L, 336, 392, "group b", {80, 90, 100, 110, 120, 130, 140}, false, 154);
  L.EndWindow();
  WcStandingsFrame(L, kWcSuperSixStandings, "super six", "OnWorldCupSuper6GroupStagesTransitionIn", 94,
                   "the super six is drawn after the first round");
  L.Window(0, kFeWholeScreen);
  WcTable(L, 40, 380, "super six", {30, 40, 50, 100, 110, 120}, true, 150);
  L.EndWindow();
  WcStandingsFrame(L, kWcSemiStandings, "semi-finals", "OnWorldCupSemiGroupStagesTransitionIn", 95,
                   "the semi-finals are drawn after the super six");
  L.Window(0, kFeWholeScreen);
  for (const auto& r : kSemis) {
    DgFeLabel(L, r.iVenue, " ", {120, r.y + 100, 400, 24}, kDgFontBody, 1);
    DgFePicture(L, r.iBadgeB, TeamGetById(TEAM_ENGLAND)->m_pszLogo, {140, r.y + 30, 64, 64});
    DgFePicture(L, r.iBadgeA, TeamGetById(TEAM_AUSTRALIA)->m_pszLogo, {436, r.y + 30, 64, 64});
    DgFeLabel(L, r.iNameB, " ", {212, r.y + 50, 80, 24}, kDgFontMenu, 1);
    DgFeLabel(L, r.iNameA, " ", {348, r.y + 50, 80, 24}, kDgFontMenu, 1);
    DgFeLabel(L, r.iResult, " ", {120, r.y + 4, 400, 24}, kDgFontBody, 1);
  }
  L.EndWindow();
}

// ---------------------------------------------------------------------------------------
// The world series: the overs (233), the nations (107), the league's day screen (108), the
// standings (109), the finals' day screen (110) and the winners (217). The international
// knockout: the overs (236), the host region over a map (240), the nations (113), the day
// screen (114), the bracket (115) and the winners (218).

namespace {

const char kCompetitionChoices[] = "none|cpu|user";

// The overs of a one-day competition (chooser 15) and the way on.
void OversScreen(DgFeLayout& L, int iScreen, const char* pszHeader, int iNext) {
  const std::string sOn = "GoToScreen(" + std::to_string(iNext) + ")";
  L.Screen(iScreen).Defaults(0, 15).Fez("MsgTrianglePress", "GoToScreen(11)").Frame(pszHeader, "back", "change");
  DgFePanel(L, 15, {48, 290, 544, 36});
  DgFePanel(L, 20, {200, 190, 240, 34});
  L.Window(0, kFeWholeScreen);
  DgFeControl& rOvers = ChooserRow(L, 14, "overs", 15, "10 overs|20 overs|50 overs", "50 overs", 296, "FeButtonOnL1",
                                   "FeButtonOnR1");
  DgFeControl& rOn = DgFeButton(L, 20, "continue", {200, 196, 240, 24}).Align(1).Fez("MsgXPress", sOn.c_str());
  DgFeColumn({&rOvers, &rOn});
  L.EndWindow();
}

struct S_DgNation {
  int iToggle;
  int iTeam;
  const char* pszChoice;
};

// A nations screen: a row a nation in two columns (its name and who plays it), the panel of
// the nation under the pointer on the right (name, overall rating, three bars), continue
// under it. Up and down run through a column and on to the other; continue closes the ring.
void NationsScreen(DgFeLayout& L, int iScreen, const char* pszHeader, const char* pszBack,
                   const std::vector<S_DgNation>& asNations, int iName, int iContinue, const char* pszOver,
                   const char* pszOff, const char* pszContinue, const char* pszContinueOver) {
  L.Screen(iScreen).Defaults(0, asNations[0].iToggle).Fez("MsgTrianglePress", pszBack).Frame(pszHeader, "back", "change");
  L.Window(1, {16, 60, 408, 356}).Curved(0x0f3f1eb0, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  L.Window(3, {436, 124, 188, 292}).Curved(kFePanel, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  DgFePanel(L, iContinue, {444, 66, 172, 34});
  L.Window(0, kFeWholeScreen);
  const int n = (int)asNations.size();
  const int iRows = (n + 1) / 2;
  std::vector<DgFeControl*> aps;
  for (int k = 0; k < n; ++k) {
    const S_DgNation& r = asNations[k];
    const float x = k < iRows ? 24.0f : 224.0f;
    const float y = 380.0f - (n > 10 ? 44.0f : 64.0f) * static_cast<float>(k % iRows);
    DgFeLabel(L, r.iToggle + 1, DgFeLower(TeamGetById(r.iTeam)->m_pszName).c_str(), {x, y, 120, 22}, kDgFontBody, 0);
    aps.push_back(&L.Toggle(r.iToggle, kCompetitionChoices, r.pszChoice, {x + 124, y, 64, 22})
                       .Font(kDgFontBody)
                       .On("MsgMouseOver", pszOver)
                       .On("MsgMouseOff", pszOff)
                       .On("MsgXPress", "FeButtonOnR1")
                       .On("MsgL1Press", "FeButtonOnL1")
                       .On("MsgR1Press", "FeButtonOnR1"));
  }
  DgFeLabel(L, iName, " ", {444, 380, 172, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 106, "rating", {452, 344, 96, 22}, kDgFontBody, 0);
  DgFeLabel(L, 105, "0", {552, 344, 56, 22}, kDgFontMenu, 2);
  const char* const apszBars[3] = {"fielding", "bowling", "batting"};
  for (int k = 0; k < 3; ++k) {
    const float y = 296.0f - 56.0f * static_cast<float>(k);
    DgFeLabel(L, 113 + k, apszBars[k], {452, y + 20, 156, 20}, kDgFontBody, 0);
    L.Slider(110 + k, "gradent2", 452, y, 156, 14, 0, 100).PointerOnly();
  }
  DgFeControl& rContinue = DgFeButton(L, iContinue, "continue", {444, 72, 172, 24})
                               .Align(1)
                               .On("MsgXPress", pszContinue)
                               .On("MsgMouseOver", pszContinueOver)
                               .On("MsgMouseOff", "OnMouseOff");
  for (int k = 0; k < n; ++k) {
    const int iUp = k == 0 ? iContinue : asNations[k - 1].iToggle;
    const int iDown = k == n - 1 ? iContinue : asNations[k + 1].iToggle;
    const int iAcross = asNations[k < iRows ? (k + iRows < n ? k + iRows : n - 1) : k - iRows].iToggle;
    aps[k]->Nav(iUp, iDown, iAcross, iAcross);
  }
  rContinue.Nav(asNations[n - 1].iToggle, asNations[0].iToggle, asNations[n - 1].iToggle, asNations[iRows - 1].iToggle);
  L.EndWindow();
}

// The fixture in the top panel of a day screen: the home side's badge 200 and name 24 on
// the left, the visitors' 201 and 25 on the right, the stage 19, "next match" 21, the ground
// or the end 22; the last result (30 and 31) below when iResult.
void FixturePanel(DgFeLayout& L, const char* pszStage, bool bResult) {
  DgFeLabel(L, 21, "next match", {60, 384, 520, 24}, kDgFontBody, 1);
  DgFeLabel(L, 19, pszStage, {60, 358, 520, 26}, kDgFontMenu, 1);
  DgFePicture(L, 200, TeamGetById(TEAM_AUSTRALIA)->m_pszBadge, {120, 262, 88, 88});
  DgFePicture(L, 201, TeamGetById(TEAM_ENGLAND)->m_pszBadge, {432, 262, 88, 88});
  DgFeLabel(L, 24, " ", {60, 234, 208, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 25, " ", {372, 234, 208, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 16, "v", {296, 290, 48, 32}, kDgFontTitle, 1);
  DgFeLabel(L, 22, " ", {60, 204, 520, 24}, kDgFontBody, 1);
  if (bResult) {
    DgFeLabel(L, 29, "last result", {60, 160, 520, 22}, kDgFontBody, 1);
    DgFeLabel(L, 30, " ", {60, 140, 520, 22}, kDgFontBody, 1);
    DgFeLabel(L, 31, " ", {60, 118, 520, 22}, kDgFontBody, 1);
  }
}

void DayPanels(DgFeLayout& L) {
  L.Window(1, {40, 196, 560, 220}).Curved(kFePanel, 12.0f).Border(0xffffff00, 12.0f);
  L.EndWindow();
  L.Window(4, {40, 112, 560, 76}).Curved(0x0f3f1eb0, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
}

// A winners' screen: the title, the winner's badge 7 and name 11, continue to the main menu.
void WinnersScreen(DgFeLayout& L, int iScreen, const char* pszHeader, const char* pszHandler, const char* pszTitle) {
  L.Screen(iScreen).Defaults(0, 20).On("MsgTransitionIn", pszHandler).Frame(pszHeader, nullptr, "continue");
  L.Window(1, {120, 60, 400, 352}).Curved(kFePanel, 14.0f).Border(0xffffff00, 14.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 6, pszTitle, {120, 376, 400, 28}, kDgFontMenu, 1);
  DgFePicture(L, 7, TeamGetById(TEAM_AUSTRALIA)->m_pszBadge, {256, 216, 128, 128});
  DgFeLabel(L, 11, " ", {120, 150, 400, 32}, kDgFontTitle, 1);
  DgFeButton(L, 20, "continue", {220, 80, 200, 24}).Align(1).Fez("MsgXPress", "GoToScreen(0)");
  L.EndWindow();
}

}  // namespace

void DgFeScreensWorldSeries(DgFeLayout& L) {
  OversScreen(L, 233, "world series", 107);

  NationsScreen(L, 107, "world series", "GoToScreen(233)",
                {{5, TEAM_AUSTRALIA, "user"}, {15, TEAM_BANGLADESH, "none"}, {25, TEAM_ENGLAND, "cpu"},
                 {35, TEAM_INDIA, "cpu"}, {45, TEAM_NEW_ZEALAND, "none"}, {55, TEAM_PAKISTAN, "cpu"},
                 {65, TEAM_SOUTH_AFRICA, "none"}, {75, TEAM_SRI_LANKA, "none"}, {85, TEAM_WEST_INDIES, "none"},
                 {95, TEAM_ZIMBABWE, "none"}},
                100, 120, "OnWSMouseOver", "OnWSMouseOff", "OnGoToWorldSeriesDay", "OnWSContinueMouseOver");

  // The league: the next fixture and the last result; play it, or see the table.
  L.Screen(108).Defaults(0, 40).Fez("MsgTrianglePress", "GoToScreen(0)").Frame("world series", "main menu", "select");
  DayPanels(L);
  DgFePanel(L, 40, {180, 66, 280, 32});
  DgFePanel(L, 42, {180, 30, 280, 32});
  L.Window(0, kFeWholeScreen);
  FixturePanel(L, "league", true);
  DgFeControl& rPlay =
      DgFeButton(L, 40, "play next match", {180, 70, 280, 24}).Align(1).On("MsgXPress", "OnPlayNextWorldSeriesMatch");
  DgFeControl& rTable = DgFeButton(L, 42, "standings", {180, 34, 280, 24}).Align(1).Fez("MsgXPress", "GoToScreen(109)");
  DgFeColumn({&rPlay, &rTable});
  L.EndWindow();

  // The table: a logo and a row a side.
  L.Screen(109)
      .Defaults(0, 60)
      .On("MsgTransitionIn", "OnWorldSeriesStandingsTransitionIn")
      .On("MsgTrianglePress", "OnScoreCardTriangle")
      .Frame("standings", "back", nullptr);
  L.Window(31, {16, 130, 608, 270}).Curved(0x0a2e16d8, 8.0f).Border(kFeClear, 8.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  // The columns' captions over the list's columns (each cell is centred in its column).
  const struct {
    const char* pszCaption;
    float x, fWidth;
  } asColumns[] = {{"team", 76, 200}, {"p", 276, 50},   {"w", 326, 50},  {"l", 376, 50},
                   {"bp", 426, 50},   {"pts", 476, 60}, {"nrr", 536, 80}};
  for (int k = 0; k < 7; ++k)
    DgFeLabel(L, 60 + k, asColumns[k].pszCaption, {asColumns[k].x, 372, asColumns[k].fWidth, 22}, kDgFontBody,
              k == 0 ? 0 : 1)
        .Colours(kFeClear, kFeGold);
  for (int k = 0; k < 5; ++k) DgFePicture(L, 50 + k, TeamGetById(TEAM_AUSTRALIA)->m_pszLogo, {28, 318 - 44.0f * k, 40, 40});
  L.EndWindow();
  L.List({76, 184, 544, 242}, {0, 200, 250, 300, 350, 400, 460, 540}, 44, 0);

  // The finals: the two finalists' panels either side, the series so far, the next final.
  L.Screen(110)
      .Defaults(0, 3)
      .On("MsgTransitionIn", "OnWorldSeriesFinalsTransitionIn")
      .Fez("MsgTrianglePress", "GoToScreen(0)")
      .Frame("world series finals", "main menu", "select");
  DayPanels(L);
  DgFePanel(L, 3, {180, 66, 280, 32});
  DgFePanel(L, 42, {180, 30, 280, 32});
  L.Window(0, kFeWholeScreen);
  FixturePanel(L, "finals", false);
  DgFeLabel(L, 1, " ", {60, 160, 520, 22}, kDgFontMenu, 1);
  DgFeLabel(L, 2, " ", {60, 124, 520, 26}, kDgFontTitle, 1);
  // Team B's panel under its badge on the left, team A's on the right.
  for (int iSide = 0; iSide < 2; ++iSide) {
    const float x = iSide == 0 ? 48.0f : 528.0f;
    const int iFirst = iSide == 0 ? 110 : 124;
    DgFeLabel(L, iSide == 0 ? 105 : 120, "0", {x, 322, 64, 22}, kDgFontMenu, 1);
    for (int k = 0; k < 3; ++k) L.Slider(iFirst + k, "gradent2", x, 300 - 16.0f * k, 64, 10, 0, 100).PointerOnly();
  }
  DgFeControl& rFinal =
      DgFeButton(L, 3, "play next final", {180, 70, 280, 24}).Align(1).On("MsgXPress", "OnPlayNextWorldSeriesFinalsMatch");
  DgFeControl& rFinalTable =
      DgFeButton(L, 42, "standings", {180, 34, 280, 24}).Align(1).Fez("MsgXPress", "GoToScreen(109)");
  DgFeColumn({&rFinal, &rFinalTable});
  L.EndWindow();

  WinnersScreen(L, 217, "world series", "OnWorldSeriesWinnerTransitionIn", "world series winners");
}

void DgFeScreensIntlKnockout(DgFeLayout& L) {
  OversScreen(L, 236, "international knockout", 240);

  // The host region over a map of the cricket world: the chooser steps the region, its
  // places light up on the map (10 to 19) and its panel (10, 11, 13, 14, 16) opens.
  L.Screen(240)
      .Defaults(0, 2)
      .On("MsgTransitionIn", "OnItKoRegionSelectTransitionIn")
      .Fez("MsgTrianglePress", "GoToScreen(236)")
      .Frame("host region", "back", "select");
  L.Window(30, {16, 112, 608, 266}).Curved(0x123a6ad0, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  // The land: the west indies, england, southern africa, the sub-continent, australasia.
  const struct {
    int iId;
    DgFeRect sRect;
  } asLand[] = {{31, {60, 250, 90, 50}},  {32, {240, 310, 50, 46}}, {33, {270, 140, 80, 90}},
                {34, {380, 230, 80, 90}}, {35, {470, 130, 110, 80}}, {36, {560, 120, 40, 40}}};
  for (const auto& r : asLand) {
    L.Window(r.iId, r.sRect).Curved(0x3d6b2ee0, 12.0f).Border(kFeClear, 12.0f);
    L.EndWindow();
  }
  // The information panels in the map's corner, each the badge of the region's host: closed
  // until their region is chosen (window 17 never opens).
  const struct {
    int iId;
    int iTeam;
  } asPanels[] = {{10, TEAM_WEST_INDIES}, {11, TEAM_ENGLAND},      {13, TEAM_INDIA},
                  {14, TEAM_AUSTRALIA},   {16, TEAM_SOUTH_AFRICA}, {17, TEAM_ZIMBABWE}};
  for (const auto& r : asPanels) {
    L.Window(r.iId, {36, 122, 80, 80}).Textured(TeamGetById(r.iTeam)->m_pszBadge);
    L.EndWindow();
  }
  DgFePanel(L, 2, {120, 390, 400, 34});
  L.Window(0, kFeWholeScreen);
  L.Toggle(2, "australia & new zealand|england & wales|india, pakistan & sri lanka|south africa & zimbabwe|west indies",
           "england & wales", {150, 396, 340, 24})
      .Align(1)
      .On("MsgMouseOver", "OnMouseOver")
      .On("MsgMouseOff", "OnMouseOff")
      .On("MsgL1Press", "OnItKoRegionSelectL1")
      .On("MsgLeftPress", "OnItKoRegionSelectL1")
      .On("MsgR1Press", "OnItKoRegionSelectR1")
      .On("MsgRightPress", "OnItKoRegionSelectR1")
      .On("MsgXPress", "OnItKoRegionSelectX");
  DgFeHint(L, 3, "E", 116, 395, 2);
  DgFeHint(L, 4, "F", 494, 395, 2);
  // The map's places: 10 the west indies, 11 england, 12 and 16 southern africa, 13, 18 and
  // 19 the sub-continent, 14 and 15 australia and new zealand.
  const struct {
    int iId;
    const char* pszName;
    DgFeRect sRect;
  } asPlaces[] = {{10, "west indies", {50, 270, 110, 22}},  {11, "england", {220, 330, 90, 22}},
                  {12, "south africa", {260, 170, 100, 22}}, {13, "india", {390, 290, 60, 22}},
                  {14, "australia", {480, 160, 90, 22}},     {15, "new zealand", {540, 124, 80, 20}},
                  {16, "zimbabwe", {270, 200, 80, 22}},      {17, " ", {0, 0, 1, 1}},
                  {18, "pakistan", {380, 260, 80, 22}},      {19, "sri lanka", {396, 234, 90, 22}}};
  for (const auto& r : asPlaces) DgFeLabel(L, r.iId, r.pszName, r.sRect, kDgFontBody, 1).Colours(0xf2c230c0, kFeWhite);
  L.EndWindow();

  NationsScreen(L, 113, "international knockout", "GoToScreen(240)",
                {{4, TEAM_AUSTRALIA, "user"}, {9, TEAM_ENGLAND, "cpu"}, {14, TEAM_NEW_ZEALAND, "cpu"},
                 {19, TEAM_SOUTH_AFRICA, "cpu"}, {24, TEAM_PAKISTAN, "cpu"}, {29, TEAM_INDIA, "cpu"},
                 {34, TEAM_SRI_LANKA, "cpu"}, {39, TEAM_WEST_INDIES, "cpu"}, {44, TEAM_ZIMBABWE, "none"},
                 {49, TEAM_BANGLADESH, "none"}, {54, TEAM_CANADA, "none"}, {59, TEAM_KENYA, "none"},
                 {64, TEAM_NETHERLANDS, "none"}, {69, TEAM_NAMIBIA, "none"}},
                75, 80, "OnItKoMouseOver", "OnItKoMouseOff", "OnGoToIntlKnockoutDay", "OnIKContinueMouseOver");

  // The day: the next fixture, the last result, play it or see the bracket.
  L.Screen(114)
      .Defaults(0, 2)
      .On("MsgTransitionIn", "OnItKoMainTransitionIn")
      .Fez("MsgTrianglePress", "GoToScreen(0)")
      .Frame("international knockout", "main menu", "select");
  DayPanels(L);
  DgFePanel(L, 2, {180, 66, 280, 32});
  DgFePanel(L, 42, {180, 30, 280, 32});
  L.Window(0, kFeWholeScreen);
  FixturePanel(L, "knockout", true);
  DgFeLabel(L, 50, " ", {60, 384, 1, 1}, kDgFontBody, 1);
  DgFeControl& rPlay =
      DgFeButton(L, 2, "play next match", {180, 70, 280, 24}).Align(1).On("MsgXPress", "OnPlayNextIntlKnockoutMatch");
  DgFeControl& rBracket = DgFeButton(L, 42, "the draw", {180, 34, 280, 24}).Align(1).Fez("MsgXPress", "GoToScreen(115)");
  DgFeColumn({&rPlay, &rBracket});
  L.EndWindow();

  // The bracket: the quarter-finals' badges down both sides (first and second on the left,
  // third and fourth on the right), their winners inside them, the semi-finals' winners
  // either side of the middle.
  L.Screen(115)
      .Defaults(0, 99)
      .On("MsgTransitionIn", "OnInternationalCountyKnockoutStagesTransitionIn")
      .On("MsgTrianglePress", "OnScoreCardTriangle")
      .Frame("the draw", "back", nullptr);
  L.Window(30, {16, 60, 608, 356}).Curved(0x0a2e16d8, 8.0f).Border(kFeClear, 8.0f);
  L.EndWindow();
  // The lines of the bracket.
  const DgFeRect asLines[] = {{92, 330, 60, 3},  {92, 250, 60, 3},  {92, 190, 60, 3},  {92, 110, 60, 3},
                              {150, 250, 3, 83}, {150, 110, 3, 83}, {488, 330, 60, 3}, {488, 250, 60, 3},
                              {488, 190, 60, 3}, {488, 110, 60, 3}, {488, 250, 3, 83}, {488, 110, 3, 83},
                              {212, 220, 60, 3}, {368, 220, 60, 3}};
  int iLine = 60;
  for (const DgFeRect& r : asLines) {
    L.Window(iLine++, r).Flat(0xf2c230ff);
    L.EndWindow();
  }
  L.Window(0, kFeWholeScreen);
  const struct {
    int iId;
    float x, y;
  } asLogos[] = {{21, 40, 310}, {23, 40, 230}, {25, 40, 170}, {27, 40, 90},
                 {71, 548, 310}, {73, 548, 230}, {75, 548, 170}, {77, 548, 90}};
  for (const auto& r : asLogos) DgFePicture(L, r.iId, "b_aus", {r.x, r.y, 52, 52});
  const struct {
    int iId;
    float x, y;
  } asSlots[] = {{31, 160, 266}, {33, 160, 126}, {81, 428, 266}, {83, 428, 126}, {41, 258, 196}, {91, 330, 196}};
  for (const auto& r : asSlots) DgFePicture(L, r.iId, "b_aus", {r.x, r.y, 52, 52});
  DgFeLabel(L, 99, "final", {270, 140, 100, 22}, kDgFontBody, 1);
  L.EndWindow();

  WinnersScreen(L, 218, "international knockout", "OnItKoWinnerTranstionIn", "knockout winners");
}
