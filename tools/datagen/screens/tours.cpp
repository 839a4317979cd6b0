// The foreign tours: the tour select screen with its world map (20), the length of the tours'
// one-day matches (235), the touring side's choice of each tour (152 to 156, 161 to 164), the
// tours' day screens with the next fixture, the month's calendar and the success meter (141
// to 151), and the completed tours' screens (220 to 230). The way in is the game modes
// screen's "foreign tours".
#include <string>

#include "lib/match/database/database.h"
#include "tools/datagen/screens/screens.h"

namespace {

// The test nations, in the order of the choosers.
const int kTestNations[] = {TEAM_AUSTRALIA, TEAM_BANGLADESH,   TEAM_ENGLAND,   TEAM_INDIA,       TEAM_NEW_ZEALAND,
                            TEAM_PAKISTAN,  TEAM_SOUTH_AFRICA, TEAM_SRI_LANKA, TEAM_WEST_INDIES, TEAM_ZIMBABWE};

// The map on screen 20 and where each host's highlight stands on it (longitude, latitude).
constexpr DgFeRect kMap = {24, 150, 400, 200};
struct HIGHLIGHT {
  int iId;
  const char* pszName;
  float fLongitude, fLatitude;
};
const HIGHLIGHT kHighlights[] = {{10, "caribbean", -68, 16},  {11, "england", -2, 53},   {12, "zimbabwe", 30, -19},
                                 {14, "australia", 134, -25}, {15, "new zealand", 170, -42}, {16, "south africa", 24, -30}};

// The tours as the select toggle lists them, with their screens.
struct TOUR {
  const char* pszLabel;
  int iTeamSelect;  // 0: the sides are fixed
  int iDay;
  int iSuccess;
  int iHost;        // the side that cannot tour its own country (70: none)
  const char* pszStart;
  const char* pszPlayNext;
};
const TOUR kTours[] = {
    {"long australia tour", 152, 141, 220, TEAM_AUSTRALIA, "OnGoToFTourAustraliaLongDay", "OnPlayNextFTourAustraliaLongMatch"},
    {"short australia tour", 153, 142, 221, TEAM_AUSTRALIA, "OnGoToFTourAustraliaShortDay", "OnPlayNextFTourAustraliaShortMatch"},
    {"caribbean tour", 154, 143, 222, TEAM_WEST_INDIES, "OnGoToFTourCaribbeanDay", "OnPlayNextFTourCaribbeanMatch"},
    {"long england tour", 155, 144, 223, TEAM_ENGLAND, "OnGoToFTourEnglandLongDay", "OnPlayNextFTourEnglandLongMatch"},
    {"short england tour", 156, 145, 224, TEAM_ENGLAND, "OnGoToFTourEnglandShortDay", "OnPlayNextFTourEnglandShortMatch"},
    {"australia ashes tour", 0, 146, 225, kTeamNone, "OnGoToFTourFullAshesAustraliaDay",
     "OnPlayNextFTourFullAshesAustraliaMatch"},
    {"england ashes tour", 0, 147, 226, kTeamNone, "OnGoToFTourFullAshesEnglandDay", "OnPlayNextFTourFullAshesEnglandMatch"},
    {"one day circuit tour", 161, 148, 227, kTeamNone, "OnGoToFTourODITourDay", "OnPlayNextFTourODITourMatch"},
    {"south africa tour", 162, 149, 228, TEAM_SOUTH_AFRICA, "OnGoToFTourSouthAfricaDay", "OnPlayNextFTourSouthAfricaMatch"},
    {"sub-continent tour", 163, 150, 229, TEAM_INDIA, "OnGoToFTourSubContinentDay", "OnPlayNextFTourSubContinentMatch"},
    {"zimbabwe & new zealand", 164, 151, 230, TEAM_NEW_ZEALAND, "OnGoToFTourNzlAndZimDay", "OnPlayNextFTourNzlAndZimMatch"},
};

std::string Choices(int iLeaveOut) {
  std::string s;
  for (int iTeam : kTestNations)
    if (iTeam != iLeaveOut) s += (s.empty() ? "" : "|") + DgFeLower(TeamGetById(iTeam)->m_pszName);
  return s;
}

std::string Labels(void) {
  std::string s;
  for (const TOUR& r : kTours) s += (s.empty() ? "" : "|") + std::string(r.pszLabel);
  return s;
}

// A chooser stepped by the handlers named, with its two hints (its id plus one and two).
DgFeControl& Chooser(DgFeLayout& L, int iId, const std::string& sChoices, const std::string& sInitial, DgFeRect s,
                     const char* pszBack, const char* pszForward, const char* pszPress) {
  DgFeControl& r = L.Toggle(iId, sChoices.c_str(), sInitial.c_str(), s)
                       .Align(1)
                       .On("MsgMouseOver", "OnMouseOver")
                       .On("MsgMouseOff", "OnMouseOff")
                       .On("MsgL1Press", pszBack)
                       .On("MsgLeftPress", pszBack)
                       .On("MsgR1Press", pszForward)
                       .On("MsgRightPress", pszForward)
                       .On("MsgXPress", pszPress);
  DgFeHint(L, iId + 1, "E", s.fX - 40, s.fY - 1, iId);
  DgFeHint(L, iId + 2, "F", s.fX + s.fW + 4, s.fY - 1, iId);
  return r;
}

void SelectScreen(DgFeLayout& L) {
  L.Screen(20)
      .Defaults(0, 2)
      .On("MsgTransitionIn", "OnForeignTourSelectTransitionIn")
      .Fez("MsgTrianglePress", "GoToScreen(11)")
      .Frame("foreign tours", "back", "select");
  // The world map, and the panels that tell each host's tours (17 and 18 only ever close).
  L.Window(1, kMap).Textured("ft_map");
  L.EndWindow();
  for (int iPanel : {10, 11, 12, 13, 14, 15, 16}) {
    L.Window(iPanel, {436, 150, 180, 200}).Textured(("ft_info_" + std::to_string(iPanel)).c_str());
    L.EndWindow();
  }
  for (int iPanel : {17, 18}) {
    L.Window(iPanel, {436, 150, 180, 200}).Curved(kFePanel, 10.0f);
    L.EndWindow();
  }
  DgFePanel(L, 2, {100, 100, 440, 36});
  DgFePanel(L, 5, {180, 56, 280, 32});
  L.Window(0, kFeWholeScreen);
  // The sub-continent's highlight is the map itself with the region lit (and the one-day
  // circuit's route for that tour); the others mark their country.
  DgFePicture(L, 13, "ft_map_d", kMap);
  for (const HIGHLIGHT& r : kHighlights) {
    const float x = kMap.fX + (r.fLongitude + 180.0f) / 360.0f * kMap.fW;
    const float y = kMap.fY + (r.fLatitude + 90.0f) / 180.0f * kMap.fH;
    DgFeLabel(L, r.iId, r.pszName, {x - 60, y - 10, 120, 20}, kDgFontBody, 1).Colours(0xf2c230c0, 0x14281cff);
  }
  DgFeControl& rTour = Chooser(L, 2, Labels(), "long australia tour", {120, 106, 400, 24}, "OnForeignTourSelectL1",
                               "OnForeignTourSelectR1", "OnForeginTourSelectX");
  DgFeControl& rLength =
      DgFeButton(L, 5, "one-day match length", {188, 60, 264, 24}).Align(1).Fez("MsgXPress", "GoToScreen(235)");
  DgFeColumn({&rTour, &rLength});
  L.EndWindow();

  L.Screen(235).Defaults(0, 15).Fez("MsgTrianglePress", "GoToScreen(20)").Frame("foreign tours", "back", "change");
  DgFePanel(L, 15, {48, 290, 544, 36});
  DgFePanel(L, 20, {200, 190, 240, 34});
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 14, "one-day matches", {64, 296, 262, 24}, kDgFontMenu, 0);
  DgFeControl& rOvers = Chooser(L, 15, "10 overs|20 overs|50 overs", "50 overs", {372, 296, 168, 24}, "FeButtonOnL1",
                                "FeButtonOnR1", "FeButtonOnR1");
  DgFeControl& rBack = DgFeButton(L, 20, "done", {200, 196, 240, 24}).Align(1).Fez("MsgXPress", "GoToScreen(20)");
  DgFeColumn({&rOvers, &rBack});
  L.EndWindow();
}

// The touring side's choice: the chooser (control 2, which the play-now side handlers step),
// its badge (200) and the start.
void TeamSelectScreen(DgFeLayout& L, const TOUR& r) {
  L.Screen(r.iTeamSelect).Defaults(0, 2).Fez("MsgTrianglePress", "GoToScreen(20)").Frame(r.pszLabel, "back", "select");
  DgFePanel(L, 50, {140, 180, 360, 220});
  DgFePanel(L, 20, {200, 80, 240, 34});
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 40, "touring side", {140, 368, 360, 24}, kDgFontBody, 1);
  const int iFirst = r.iHost == TEAM_ENGLAND ? TEAM_AUSTRALIA : TEAM_ENGLAND;
  DgFePicture(L, 200, TeamGetById(iFirst)->m_pszBadge, {276, 250, 88, 88});
  DgFeControl& rSide = Chooser(L, 2, Choices(r.iHost), DgFeLower(TeamGetById(iFirst)->m_pszName), {190, 206, 260, 26},
                               "OnPlayNowTeam1L1", "OnPlayNowTeam1R1", "OnPlayNowTeam1R1");
  DgFeControl& rStart = DgFeButton(L, 20, "start the tour", {200, 86, 240, 24}).Align(1).On("MsgXPress", r.pszStart);
  DgFeColumn({&rSide, &rStart});
  L.EndWindow();
}

// The day screen: the next fixture on the left, the month's calendar on the right, the
// success meter below.
void DayScreen(DgFeLayout& L, const TOUR& r) {
  L.Screen(r.iDay).Defaults(0, 9).Fez("MsgTrianglePress", "GoToScreen(0)").Frame(r.pszLabel, "main menu", "select");
  L.Window(1, {24, 150, 330, 262}).Curved(kFePanel, 12.0f).Border(0xffffff00, 12.0f);
  L.EndWindow();
  L.Window(2, {366, 150, 250, 262}).Curved(kFePanel, 12.0f).Border(0xffffff00, 12.0f);
  L.EndWindow();
  // The day cells, a week a row, their borders lit on the fixture's day.
  for (int d = 1; d <= 31; ++d) {
    const float x = 378.0f + 33.0f * static_cast<float>((d - 1) % 7);
    const float y = 324.0f - 34.0f * static_cast<float>((d - 1) / 7);
    L.Window(50 + d, {x, y, 30, 28}).Flat(0x0c2a14a0).Border(0xffffffff, 1.5f);
    L.EndWindow();
  }
  // The success meter: a trough, the bar (200 wide at 100 per cent) and its figure.
  L.Window(401, {120, 110, 204, 20}).Flat(0x0c2a14d0);
  L.EndWindow();
  L.Window(400, {122, 112, 0, 16}).Flat(0xf2c230ff);
  L.EndWindow();
  // The figure's window is laid over the whole screen, so its control stands where it shows.
  L.Window(408, kFeWholeScreen);
  DgFeLabel(L, 2, "0.0%", {332, 106, 90, 26}, kDgFontBody, 0);
  L.EndWindow();
  DgFePanel(L, 9, {220, 56, 200, 32});
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 15, "next match", {34, 380, 310, 24}, kDgFontBody, 1);
  DgFeLabel(L, 19, " ", {34, 358, 310, 22}, kDgFontBody, 1);
  DgFePicture(L, 201, TeamGetById(TEAM_ENGLAND)->m_pszBadge, {54, 266, 80, 80});
  DgFePicture(L, 200, TeamGetById(TEAM_AUSTRALIA)->m_pszBadge, {244, 266, 80, 80});
  DgFeLabel(L, 16, "v", {164, 290, 50, 30}, kDgFontTitle, 1);
  DgFeLabel(L, 25, " ", {34, 238, 140, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 24, " ", {204, 238, 140, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 17, " ", {34, 206, 310, 22}, kDgFontBody, 1);
  DgFeLabel(L, 18, " ", {34, 176, 310, 22}, kDgFontBody, 1);
  DgFeLabel(L, 21, " ", {376, 380, 230, 24}, kDgFontMenu, 1);
  for (int d = 1; d <= 31; ++d) {
    const float x = 378.0f + 33.0f * static_cast<float>((d - 1) % 7);
    const float y = 324.0f - 34.0f * static_cast<float>((d - 1) / 7);
    DgFeLabel(L, 50 + d, std::to_string(d).c_str(), {x, y + 4, 30, 20}, kDgFontBody, 1);
  }
  DgFeLabel(L, 30, "success", {24, 110, 92, 20}, kDgFontBody, 2);
  DgFeButton(L, 9, "play next match", {228, 60, 184, 24}).Align(1).On("MsgXPress", r.pszPlayNext);
  L.EndWindow();
}

// A completed tour: the touring side's name and badge.
void SuccessScreen(DgFeLayout& L, const TOUR& r) {
  L.Screen(r.iSuccess).Defaults(0, 20).On("MsgTransitionIn", "OnForeignTourWinnerTransitionIn").Frame(r.pszLabel, nullptr, "continue");
  L.Window(1, {120, 60, 400, 352}).Curved(kFePanel, 14.0f).Border(0xffffff00, 14.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 6, "tour completed", {120, 376, 400, 28}, kDgFontMenu, 1);
  DgFePicture(L, 7, TeamGetById(TEAM_ENGLAND)->m_pszBadge, {256, 220, 128, 128});
  DgFeLabel(L, 11, " ", {120, 160, 400, 32}, kDgFontTitle, 1);
  DgFeButton(L, 20, "continue", {220, 80, 200, 24}).Align(1).Fez("MsgXPress", "GoToScreen(0)");
  L.EndWindow();
}

}  // namespace

void DgFeScreensTours(DgFeLayout& L) {
  SelectScreen(L);
  for (const TOUR& r : kTours) {
    if (r.iTeamSelect != 0) TeamSelectScreen(L, r);
    DayScreen(L, r);
    SuccessScreen(L, r);
  }
}
