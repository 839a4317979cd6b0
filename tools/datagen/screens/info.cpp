// The player-information pages (template screen 245, in "mainmenu"): ten pages about one
// player that the game links over a screen with a player list when its list binds the
// pages (square on a line). Each page is a panel window (page n's is (n + 1) x 1000) whose
// first control is the page's title: L1 and R1 turn the pages, X and triangle close them.
// The page's other windows are the bands behind its rows; windows 20001 to 20004 are the
// header and the hints shown over every page.
#include <string>

#include "tools/datagen/screens/screens.h"

namespace {

constexpr DgFeRect kPagePanel = {90, 64, 460, 324};
constexpr float kRowTop = 262.0f;  // the first row's y, in the panel
constexpr float kRowStep = 19.0f;
constexpr int kPlayerInfoScreen = 245;
constexpr int kPages = 10;

const char* const kPageTitles[kPages] = {"roles and styles",   "batting ratings",   "batting special skills",
                                         "bowling ratings",    "bowling special skills", "fielding",
                                         "test career",        "first class career", "odi career",
                                         "one day career"};

float RowY(int iRow) { return kRowTop - kRowStep * static_cast<float>(iRow); }

// The page's panel, its title (the focused control) with the page turns and the close.
void PageWindow(DgFeLayout& L, int iPage) {
  const int w = (iPage + 1) * 1000;
  DgFeWindow& rWindow = L.Window(w, kPagePanel).Curved(0x0f3f1eff, 12.0f).Border(kFeGold, 2.0f);
  if (iPage != 0) rWindow.Hidden();
  rWindow.On("MsgTrianglePress", "OnDeactivatePlayerInfo");
  const std::string sBack = "SetPlayerInfoPage(" + std::to_string((iPage + kPages - 1) % kPages) + ")";
  const std::string sOn = "SetPlayerInfoPage(" + std::to_string((iPage + 1) % kPages) + ")";
  DgFeButton(L, w + 1, kPageTitles[iPage], {40, 290, 380, 26})
      .Font(kDgFontTitle)
      .Align(1)
      .Fez("MsgL1Press", sBack.c_str())
      .Fez("MsgR1Press", sOn.c_str())
      .Fez("MsgLeftPress", sBack.c_str())
      .Fez("MsgRightPress", sOn.c_str())
      .On("MsgXPress", "OnDeactivatePlayerInfo")
      .On("MsgTrianglePress", "OnDeactivatePlayerInfo");
}

// A caption (id - 1) and the value the game writes (id) on a row.
void CaptionRow(DgFeLayout& L, int iId, const char* pszCaption, int iRow) {
  DgFeLabel(L, iId - 1, pszCaption, {24, RowY(iRow), 200, 18}, kDgFontBody, 0);
  DgFeLabel(L, iId, " ", {236, RowY(iRow), 200, 18}, kDgFontBody, 0);
}

// A caption (id - 1) and a rating bar (id) that slides to the player's rating.
void RatingRow(DgFeLayout& L, int iId, const char* pszCaption, int iRow) {
  DgFeLabel(L, iId - 1, pszCaption, {24, RowY(iRow), 200, 18}, kDgFontBody, 0);
  L.Slider(iId, "gradent2", 236, RowY(iRow) + 3, 180, 12, 0, 100).Colours(kFeWhite, kFeWhite).PointerOnly();
}

// A skill badge: shown only for a player with the skill.
void SkillBadge(DgFeLayout& L, int iId, const char* pszSkill, int iSlot) {
  const float x = iSlot % 2 == 0 ? 30.0f : 240.0f;
  const float y = RowY(1 + 3 * (iSlot / 2));
  DgFeLabel(L, iId, pszSkill, {x, y, 190, 26}, kDgFontMenu, 1).Colours(0x1e5c2eff, kFeGold);
}

// The bands behind every other row of a page: its windows after the panel. A page has at
// most 14 rows; windows past the seventh band draw no background.
void Bands(DgFeLayout& L, std::initializer_list<int> aiWindows) {
  int i = 0;
  for (int iWindow : aiWindows) {
    const int iRow = 2 * i++;
    // The body font's letters sit low in their rows: the band follows them.
    const float y = kPagePanel.fY + RowY(iRow < 14 ? iRow : 12) - 6.0f;
    DgFeWindow& rBand = L.Window(iWindow, {kPagePanel.fX + 12, y, kPagePanel.fW - 24, kRowStep}).Hidden();
    if (iRow < 14) rBand.Flat(0x2f6a3a60);
    L.EndWindow();
  }
}

void CareerPage(DgFeLayout& L, int iPage) {
  const int w = (iPage + 1) * 1000;
  PageWindow(L, iPage);
  static const char* const kCaptions[14] = {"innings",      "not outs",     "runs",         "high score",
                                            "batting average", "hundreds", "fifties",      "overs",
                                            "runs conceded", "wickets",     "bowling average", "best bowling",
                                            "strike rate",  "economy rate"};
  for (int i = 0; i < 14; ++i) CaptionRow(L, w + 21 + 5 * i, kCaptions[i], i);
  L.EndWindow();
  Bands(L, {w + 1, w + 2, w + 3, w + 4, w + 5, w + 6, w + 7, w + 8, w + 9, w + 10});
}

}  // namespace

void DgFeScreensPlayerInfo(DgFeLayout& L) {
  L.Screen(kPlayerInfoScreen).Defaults(1000, 1001);

  // Roles and styles.
  PageWindow(L, 0);
  CaptionRow(L, 1011, "batting style", 0);
  CaptionRow(L, 1016, "bats", 1);
  CaptionRow(L, 1021, "batting position", 2);
  CaptionRow(L, 1031, "bowling mentality", 4);
  CaptionRow(L, 1036, "bowls", 5);
  CaptionRow(L, 1041, "bowling style", 6);
  CaptionRow(L, 1051, "first position", 8);
  CaptionRow(L, 1056, "second position", 9);
  L.EndWindow();
  Bands(L, {1001, 1003, 1004, 1008, 1010});

  // Batting ratings.
  PageWindow(L, 1);
  static const char* const kBatting[13] = {"batting skill", "concentration", "resilience",   "attack",
                                           "defence",       "off side",      "on side",      "straight",
                                           "front foot",    "back foot",     "against spin", "against pace",
                                           "against swing"};
  for (int i = 0; i < 13; ++i) RatingRow(L, 2006 + 5 * i, kBatting[i], i);
  L.EndWindow();
  Bands(L, {2001, 2003, 2004, 2008, 2010});

  // Batting special skills.
  PageWindow(L, 2);
  static const char* const kBatSkills[7] = {"defensive",    "driver",      "strokemaker",  "slugger",
                                            "demon hooker", "spin expert", "one-day expert"};
  for (int i = 0; i < 7; ++i) SkillBadge(L, 3021 + 5 * i, kBatSkills[i], i);
  L.EndWindow();
  Bands(L, {3001, 3002, 3003, 3004, 3007, 3008, 3009, 3010});

  // Bowling ratings: the style, five ratings, and five delivery rows the game names.
  PageWindow(L, 3);
  CaptionRow(L, 4005, "bowling style", 0);
  RatingRow(L, 4016, "accuracy", 1);
  RatingRow(L, 4021, "to right-handers", 2);
  RatingRow(L, 4026, "to left-handers", 3);
  RatingRow(L, 4031, "discipline", 4);
  RatingRow(L, 4061, "special delivery", 5);
  for (int r = 0; r < 5; ++r) {
    const int iCaption = 4035 + 5 * r;
    const float y = RowY(6 + r);
    DgFeLabel(L, iCaption, " ", {24, y, 200, 18}, kDgFontBody, 0);
    L.Slider(iCaption + 1, "gradent2", 236, y + 3, 180, 12, 0, 100).Colours(kFeWhite, kFeWhite).PointerOnly();
    DgFeLabel(L, iCaption + 2, " ", {420, y, 16, 18}, kDgFontBody, 0);
  }
  L.EndWindow();
  Bands(L, {4001, 4003, 4004, 4008, 4010});

  // Bowling special skills.
  PageWindow(L, 4);
  static const char* const kBowlSkills[5] = {"strike bowler", "partnership breaker", "miser", "trickster",
                                             "work horse"};
  for (int i = 0; i < 5; ++i) SkillBadge(L, 5026 + 5 * i, kBowlSkills[i], i);
  L.EndWindow();
  Bands(L, {5001, 5002, 5003, 5004, 5007, 5008, 5009, 5010});

  // Fielding ratings and skills.
  PageWindow(L, 5);
  static const char* const kFielding[5] = {"arm strength", "accuracy", "agility", "speed", "catching"};
  for (int i = 0; i < 5; ++i) RatingRow(L, 6011 + 5 * i, kFielding[i], i);
  static const char* const kFieldSkills[3] = {"bullet arm", "velcro hands", "acrobat"};
  for (int i = 0; i < 3; ++i) SkillBadge(L, 6041 + 5 * i, kFieldSkills[i], 4 + i);
  L.EndWindow();
  Bands(L, {6001, 6002, 6003, 6004, 6007, 6008, 6009, 6010});

  for (int iPage = 6; iPage < kPages; ++iPage) CareerPage(L, iPage);

  // Over every page: the header and the hints.
  L.Window(20001, {90, 392, 460, 30}).Curved(kFePanel, 8.0f);
  DgFeLabel(L, 1, "player information", {0, 4, 460, 22}, kDgFontTitle, 1);
  L.EndWindow();
  L.Window(20002, {90, 34, 460, 26}).Curved(kFePanel, 8.0f);
  DgFeLabel(L, 1, "E", {12, 4, 20, 18}, kDgFontBody, 0);
  DgFeLabel(L, 2, "F", {36, 4, 20, 18}, kDgFontBody, 0);
  DgFeLabel(L, 3, "pages", {60, 4, 120, 18}, kDgFontBody, 0);
  DgFeLabel(L, 4, "close", {340, 4, 108, 18}, kDgFontBody, 2);
  L.EndWindow();
  L.Window(20003, {86, 60, 4, 332}).Flat(0xf2c230a0);
  L.EndWindow();
  L.Window(20004, {550, 60, 4, 332}).Flat(0xf2c230a0);
  L.EndWindow();

  // The pages stand in front of the screen they open over, its own controls included: the
  // windows nearer than any control of the menus (0.5), the bands nearer than the panels,
  // and the pages' controls nearer still.
  for (DgFeWindow& rWindow : L.asScreens.back().asWindows) {
    const bool bPanel = rWindow.iId % 1000 == 0 || rWindow.iId > 20000;
    rWindow.Depth(bPanel ? 0.3f : 0.28f);
    for (DgFeControl& rControl : rWindow.asControls) rControl.Depth(0.2f);
  }
}
