// The record screens reached from the statistics main screen (59): the players' records
// menu (69) with the batting (60), bowling (61) and fielding (71) top-10 screens and the
// partnerships by wicket (78); the teams' records menu (70) with a team's squad figures
// (85), its fourteen records (72) and its partnerships (68).
#include <string>
#include <utility>
#include <vector>

#include "tools/datagen/screens/screens.h"

namespace {

constexpr int kPlayerRecords = 69;
constexpr int kTeamRecords = 70;
constexpr float kRowHeight = 22.0f;
// A list's y counts down from the top of the screen, and its rows' texts hang from the top
// of a cell 64 units high: the body font's first baseline stands at this less the list's y.
constexpr float kListTopRow = 524.0f;
// The height that shows iRows rows of fLine: the loader takes the difference between its
// 64-unit cells and the rows off the top.
constexpr float ListHeight(int iRows, float fLine) { return (float)iRows * fLine + (64.0f - fLine) + 2.0f; }
// The darker green behind lists and figures.
constexpr uint32_t kListPanel = 0x0a2e16d8;

// A chooser with its caption centred.
DgFeControl& Stepper(DgFeLayout& L, int iId, const char* pszChoices, const char* pszInitial, DgFeRect sRect,
                     const char* pszBack, const char* pszForward, const char* pszOver, const char* pszOff,
                     DG_FE_SOURCE) {
  return DgFeChooser(L, iId, pszChoices, pszInitial, sRect, pszBack, pszForward, pszOver, pszOff, sSource).Align(1);
}

// A menu of record screens: one button a screen down the middle, a panel behind each.
void RecordsMenu(DgFeLayout& L, int iScreen, const char* pszHeader,
                 std::initializer_list<std::pair<const char*, int>> asItems, DG_FE_SOURCE) {
  L.Screen(iScreen, sSource)
      .Defaults(0, 1)
      .Fez("MsgTrianglePress", "GoToScreen(59)", sSource)
      .Frame(pszHeader, "back", "select", sSource);
  for (int i = 0; i < (int)asItems.size(); ++i)
    DgFePanel(L, i + 1, {170, 330.0f - 56.0f * i, 300, 38}, kFePanel, sSource);
  L.Window(0, kFeWholeScreen, sSource);
  std::vector<DgFeControl*> aps;
  int i = 0;
  for (const auto& r : asItems) {
    const std::string sGo = "GoToScreen(" + std::to_string(r.second) + ")";
    aps.push_back(&DgFeButton(L, i + 1, r.first, {170, 336.0f - 56.0f * i, 300, 26}, sSource)
                       .Align(1)
                       .Fez("MsgXPress", sGo.c_str(), sSource));
    ++i;
  }
  const size_t n = aps.size();
  for (size_t k = 0; k < n; ++k) {
    aps[k]->aiNext[0] = aps[(k + n - 1) % n]->iId;
    aps[k]->aiNext[1] = aps[(k + 1) % n]->iId;
  }
  L.EndWindow();
}

// One top-10 screen: the category chooser (57) above the list of ten, the leader's panel to
// its right.
void Top10Screen(DgFeLayout& L, int iScreen, const char* pszHeader, const char* pszKind, const char* pszCategories,
                 const char* pszFirst) {
  const std::string sIn = std::string("On") + pszKind + "Top10TransitionIn";
  const std::string sL1 = std::string("On") + pszKind + "Top10L1";
  const std::string sR1 = std::string("On") + pszKind + "Top10R1";
  L.Screen(iScreen)
      .Defaults(0, 57)
      .On("MsgTransitionIn", sIn.c_str())
      .Fez("MsgTrianglePress", "GoToScreen(69)")
      .Frame(pszHeader, "back", nullptr);
  L.Window(30, {16, 392, 608, 38}).Curved(kFePanel, 8.0f).Border(kFeClear, 8.0f);
  L.EndWindow();
  L.Window(31, {16, 76, 404, 308}).Curved(kListPanel, 8.0f).Border(kFeClear, 8.0f);
  L.EndWindow();
  L.Window(32, {428, 76, 196, 308}).Curved(kListPanel, 8.0f).Border(kFeClear, 8.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  Stepper(L, 57, pszCategories, pszFirst, {120, 398, 400, 26}, sL1.c_str(), sR1.c_str(), "OnL1R1PostMouseOver",
          "OnL1R1PostMouseOff");
  DgFeHint(L, 56, "E", 84, 397, 57);
  DgFeHint(L, 58, "F", 524, 397, 57);
  // The columns' captions over the list.
  DgFeLabel(L, 60, "player", {86, 352, 180, 22}, kDgFontBody, 0);
  DgFeLabel(L, 61, "record", {280, 352, 70, 22}, kDgFontBody, 0);
  DgFeLabel(L, 62, "rank", {360, 352, 50, 22}, kDgFontBody, 0);
  // The leader: his figure, his side's badge (career records) or both sides' logos with the
  // ground (a single match's records).
  DgFeLabel(L, 63, "leader", {436, 352, 180, 22}, kDgFontBody, 1);
  DgFeLabel(L, 52, " ", {436, 326, 180, 22}, kDgFontBody, 1);
  DgFeLabel(L, 53, " ", {436, 296, 180, 28}, kDgFontMenu, 1);
  DgFePicture(L, 205, "b_aus", {484, 176, 84, 84});
  DgFePicture(L, 200, "l_aus", {440, 188, 64, 64});
  DgFeLabel(L, 54, "v", {504, 208, 44, 24}, kDgFontMenu, 1);
  DgFePicture(L, 201, "l_eng", {548, 188, 64, 64});
  DgFeLabel(L, 55, " ", {436, 140, 180, 22}, kDgFontBody, 1);
  L.EndWindow();
  // Flag, side's flag, name, figure, rank.
  L.List({24, kListTopRow - 326, 388, ListHeight(10, 25)}, {0, 30, 62, 262, 342, 382, 386}, 25, 0);
}

// One row of a partnership screen: eleven texts from iFirst, the wicket, runs and batsmen
// above, the two sides and the ground below.
void PartnershipRow(DgFeLayout& L, int iFirst, float fY, bool bFocused, const char* pszDown, const char* pszUp) {
  DgFeControl& rWicket = DgFeLabel(L, iFirst, "wicket", {32, fY + 22, 110, 22}, kDgFontBody, 0);
  if (bFocused)
    rWicket.On("MsgMouseOver", "OnMouseOver").On("MsgMouseOff", "OnMouseOff").On("MsgDownPress", pszDown).On(
        "MsgUpPress", pszUp);
  DgFeLabel(L, iFirst + 1, " ", {142, fY + 22, 8, 22}, kDgFontBody, 0);
  DgFeLabel(L, iFirst + 2, " ", {150, fY + 22, 50, 22}, kDgFontBody, 2);
  DgFeLabel(L, iFirst + 3, " ", {220, fY + 22, 390, 22}, kDgFontBody, 0);
  DgFeLabel(L, iFirst + 4, " ", {600, fY + 22, 8, 22}, kDgFontBody, 0);
  DgFeLabel(L, iFirst + 5, " ", {220, fY, 32, 22}, kDgFontFlag, 0);
  DgFeLabel(L, iFirst + 6, " ", {254, fY, 40, 22}, kDgFontBody, 0);
  DgFeLabel(L, iFirst + 7, " ", {294, fY, 20, 22}, kDgFontBody, 1);
  DgFeLabel(L, iFirst + 8, " ", {318, fY, 32, 22}, kDgFontFlag, 0);
  DgFeLabel(L, iFirst + 9, " ", {352, fY, 40, 22}, kDgFontBody, 0);
  DgFeLabel(L, iFirst + 10, " ", {396, fY, 216, 22}, kDgFontBody, 0);
}

// The five rows' panels behind window 0 (ids 91 to 95: no control's, so no highlight makes
// one of them pulse).
void PartnershipPanels(DgFeLayout& L, float fTop) {
  for (int r = 0; r < 5; ++r) DgFePanel(L, 91 + r, {20, fTop - 58.0f * r, 600, 52}, kListPanel);
}

}  // namespace

void DgFeScreensRecords(DgFeLayout& L) {
  RecordsMenu(L, kPlayerRecords, "player records",
              {{"batting", 60}, {"bowling", 61}, {"fielding", 71}, {"partnerships", 78}});
  RecordsMenu(L, kTeamRecords, "team records",
              {{"team statistics", 85}, {"team records", 72}, {"team partnerships", 68}});

  Top10Screen(L, 60, "batting records", "Batting",
              "most runs|highest average|highest individual score|most hundreds|quickest hundred|quickest fifty|"
              "most runs off one over|most sixes in an innings|most fours in an innings",
              "most runs");
  Top10Screen(L, 61, "bowling records", "Bowling",
              "most wickets|best economy rate|best average|best bowling figures|most five wicket hauls|"
              "best strike rates",
              "most wickets");
  Top10Screen(L, 71, "fielding records", "Fielding",
              "most stumpings|most stumpings in a match|most catches|most catches in a match", "most stumpings");

  // 85: a team's squad with its batting or bowling figures; down from the team chooser into
  // the list, up from its first line back.
  L.Screen(85)
      .Defaults(0, 2)
      .On("MsgTransitionIn", "OnGoToTeamStatistics")
      .Fez("MsgTrianglePress", "GoToScreen(70)")
      .Frame("team statistics", "back", nullptr);
  L.Window(30, {16, 384, 608, 50}).Curved(kFePanel, 8.0f).Border(kFeClear, 8.0f);
  L.EndWindow();
  L.Window(31, {16, 60, 608, 316}).Curved(kListPanel, 8.0f).Border(kFeClear, 8.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  DgFePicture(L, 101, "b_aus", {26, 388, 42, 42});
  DgFeControl& rTeam = Stepper(L, 2, "australia", "australia", {110, 396, 250, 26}, "OnTeamStatisticsTeamL1",
                               "OnTeamStatisticsTeamR1", "OnL1R1TeamStatsMouseOver", "OnL1R1TeamStatsMouseOff")
                           .On("MsgDownPress", "OnTeamStatisticsTeamUpDown")
                           .On("MsgUpPress", "OnTeamStatisticsTeamUpDown");
  DgFeHint(L, 3, "E", 76, 395, 2);
  DgFeHint(L, 4, "F", 362, 395, 2);
  DgFeControl& rKind = Stepper(L, 1, "batting|bowling", "batting", {440, 396, 150, 26},
                               "OnTeamStatisticsBowlingBattingL1", "OnTeamStatisticsBowlingBattingR1",
                               "OnL1R1TeamStatsMouseOver", "OnL1R1TeamStatsMouseOff");
  rTeam.Nav(0, 0, 1, 1);
  rKind.Nav(0, 0, 2, 2);
  L.EndWindow();
  // As wide as the screen, so that the averages and strike rates (from x 558 and 573) are in.
  L.List({8, kListTopRow - 330, 640, ListHeight(12, 22)}, {0, 40, 227, 228, 274, 320, 368, 414, 476, 520, 558, 634, 680}, 22, 1)
      .On("MsgUpPress", "OnTeamStatisticsListControlUp")
      .On("MsgTrianglePress", "OnTeamStatisticsDeactivateListControl");

  // 72: a team's fourteen records, caption and figure, up and down through them.
  L.Screen(72)
      .Defaults(0, 30)
      .On("MsgTransitionIn", "OnTeamOverallStatsTransitionIn")
      .Fez("MsgTrianglePress", "GoToScreen(70)")
      .Frame("team records", "back", nullptr);
  L.Window(2, {16, 392, 608, 38}).Curved(kFePanel, 8.0f).Border(kFeClear, 8.0f);
  L.EndWindow();
  L.Window(3, {16, 60, 608, 324}).Curved(kListPanel, 8.0f).Border(kFeClear, 8.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  Stepper(L, 30, "australia", "australia", {170, 398, 300, 26}, "OnTeamOverallStatsL1", "OnTeamOverallStatsR1",
          "OnMouseOver", "OnMouseOff")
      .On("MsgUpPress", "OnTeamOverallStatsUp")
      .On("MsgDownPress", "OnTeamOverallStatsDown");
  DgFeHint(L, 31, "E", 136, 397, 30);
  DgFeHint(L, 32, "F", 472, 397, 30);
  L.EndWindow();
  L.List({40, kListTopRow - 356, 560, ListHeight(13, kRowHeight)}, {0, 548, 552}, (int)kRowHeight, 1);

  // 78: the competition's best partnership of each wicket, five a page.
  L.Screen(78)
      .Defaults(0, 10)
      .On("MsgTransitionIn", "OnPartnershipTop10TransitionIn")
      .Fez("MsgTrianglePress", "GoToScreen(69)")
      .Frame("partnerships", "back", nullptr);
  PartnershipPanels(L, 330);
  L.Window(0, kFeWholeScreen);
  for (int r = 0; r < 5; ++r)
    PartnershipRow(L, 10 + 11 * r, 334.0f - 58.0f * r, r == 0, "OnPartnershipTop10Down", "OnPartnershipTop10Up");
  DgFeLabel(L, 70, "up and down: more wickets", {20, 48, 600, 20}, kDgFontBody, 1);
  L.EndWindow();

  // 68: the same for one team of the competition, or for all of them.
  L.Screen(68)
      .Defaults(0, 2)
      .On("MsgTransitionIn", "OnPartnershipTeamTop10TransitionIn")
      .Fez("MsgTrianglePress", "GoToScreen(70)")
      .Frame("team partnerships", "back", nullptr);
  L.Window(6, {16, 392, 608, 38}).Curved(kFePanel, 8.0f).Border(kFeClear, 8.0f);
  L.EndWindow();
  PartnershipPanels(L, 318);
  L.Window(0, kFeWholeScreen);
  DgFePicture(L, 101, "l_aus", {26, 390, 42, 42});
  Stepper(L, 2, "all", "all", {170, 398, 300, 26}, "OnPartnershipTeamTop10L1", "OnPartnershipTeamTop10R1",
          "OnMouseOver", "OnMouseOff")
      .On("MsgDownPress", "OnPartnershipTeamTop10Down")
      .On("MsgUpPress", "OnPartnershipTeamTop10Up");
  DgFeHint(L, 3, "E", 136, 397, 2);
  DgFeHint(L, 4, "F", 472, 397, 2);
  for (int r = 0; r < 5; ++r) PartnershipRow(L, 10 + 11 * r, 322.0f - 58.0f * r, false, nullptr, nullptr);
  DgFeLabel(L, 70, "up and down: more wickets", {20, 36, 600, 20}, kDgFontBody, 1);
  L.EndWindow();
}
