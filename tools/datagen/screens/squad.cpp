// Squad selection (screen 97, riding with the main menu's screens): on the left
// the team's name over the players of its nation and the screen's four buttons; on the
// right the chosen squad and, under it, the figures of the player under the pointer for the
// category its chooser shows. The three lists are the screen's chain in this order:
// players, statistics, squad.
#include "tools/datagen/screens/screens.h"

namespace {

// Rows are 20 units high. A list's row n stands on 480 - (y + 20 n) (up from the bottom)
// and is drawn while it ends within the list's height, so a list whose first row's top is
// at fTop, with iRows rows, has y 500 - fTop and height 20 iRows + 4. The loader raises a
// list whose rows are lower than its tallest (64) by the difference and shortens it as
// much, so each list is written that much lower and taller.
constexpr int kSquadRow = 20;
constexpr float kSquadRaise = 64.0f - kSquadRow;

DgFeRect SquadListRect(float fX, float fWidth, float fTop, int iRows) {
  return {fX, 500.0f - fTop + kSquadRaise, fWidth, static_cast<float>(kSquadRow * iRows + 4) + kSquadRaise};
}

}  // namespace

void DgFeScreensSquadSelect(DgFeLayout& L) {
  L.Screen(97)
      .Defaults(0, 90)
      .On("MsgTransitionIn", "OnSquadSelectTransitionIn")
      .On("MsgTrianglePress", "OnSquadSelectTriangle")
      .On("MsgL1Press", "OnSquadSelectToggleL1")
      .On("MsgR1Press", "OnSquadSelectToggleR1")
      .Frame("squad selection", "back", "select");
  // Panels behind the three lists (the players' 11 rows from 380 down, the squad's 5 rows
  // from 400 down, the statistics' 10 rows from 246 down), and behind the four buttons
  // (their ids, to pulse).
  DgFePanel(L, 200, {0, 154, 292, 232}, kFePanelLight);
  DgFePanel(L, 201, {292, 40, 348, 210}, kFePanelLight);
  DgFePanel(L, 202, {292, 294, 348, 112}, kFePanelLight);
  struct BUTTON {
    int iId;
    const char* pszText;
    const char* pszHandler;
  };
  const BUTTON asButtons[4] = {{90, "pick players", "OnSquadSelectEditX"},
                               {91, "auto fill", "OnSquadSelectAutoFillX"},
                               {92, "reset squad", "OnSquadSelectResetX"},
                               {93, "continue", "OnSquadSelectContinue"}};
  // A row every 27 units from under the players' panel, the last clear of the footer band.
  for (int i = 0; i < 4; ++i) DgFePanel(L, asButtons[i].iId, {16, 127.0f - 27.0f * i, 260, 26});

  L.Window(0, kFeWholeScreen);
  // The team's name (the screen sets it) over its players, and the squad's caption.
  DgFeLabel(L, 1, "", {4, 398, 284, 28}, kDgFontTitle, 0);
  DgFeLabel(L, 3, "squad", {296, 408, 340, 20}, kDgFontBody, 1);
  // The statistics category, as wide as the statistics for its longest choices: L1 and R1
  // step it while the statistics show (the screen's bindings), the pointer through the
  // hints above its two ends.
  L.Toggle(21,
           "batting|bowling|fielding|batting special skills|bowling special skills|fielding special skills|general",
           "batting", {292, 252, 348, 20})
      .Font(kDgFontBody)
      .Align(1)
      .On("MsgL1Press", "OnSquadSelectToggleL1")
      .On("MsgR1Press", "OnSquadSelectToggleR1")
      .PointerOnly();
  DgFeHint(L, 20, "E", 296, 266, 21);
  DgFeHint(L, 22, "F", 604, 266, 21);
  // Browse the players (the statistics open), fill the squad with the team's own, empty
  // it, and go on with a full squad.
  DgFeControl* aps[4];
  for (int i = 0; i < 4; ++i)
    aps[i] = &DgFeButton(L, asButtons[i].iId, asButtons[i].pszText, {24, 129.0f - 27.0f * i, 244, 22})
                  .Align(1)
                  .On("MsgXPress", asButtons[i].pszHandler);
  DgFeColumn({aps[0], aps[1], aps[2], aps[3]});
  L.EndWindow();

  // The player list: the flag, the name, and a blank cell; X adds the player, right goes to
  // the squad, triangle closes the statistics. A cell shows nothing of a text wider than
  // itself: the flag's column is as wide as the flag glyph, the name's as the longest name.
  L.List(SquadListRect(4, 284, 380, 11), {0, 48, 280}, kSquadRow, 1)
      .On("MsgXPress", "OnSquadNationsListX")
      .On("MsgRightPress", "OnSquadSelectNationListRight")
      .On("MsgTrianglePress", "OnSquadSelectListTriangle")
      .On("MsgMouseOver", "OnSquadSelectListMouseOver")
      .On("MsgMouseOff", "OnSquadSelectListMouseOff");
  // The statistics: the figure's name, its value, and a blank cell.
  L.List(SquadListRect(300, 336, 246, 10), {0, 250, 306}, kSquadRow, 0);
  // The squad: the name and two blank cells; X takes the player out, left goes back to
  // the players.
  L.List(SquadListRect(300, 336, 400, 5), {0, 316, 328}, kSquadRow, 1)
      .On("MsgXPress", "OnSquadTeamListX")
      .On("MsgLeftPress", "OnSquadSelectTeamListLeft")
      .On("MsgTrianglePress", "OnSquadSelectListTriangle")
      .On("MsgMouseOver", "OnSquadSelectListMouseOver")
      .On("MsgMouseOff", "OnSquadSelectListMouseOff");
}

// The team squad (screen 102, in "mainmenu"): the team chooser and its logo over the squad
// of the side it names, one line a player: flag, name, place, role, captain and keeper
// signs, batting and bowling star bars ("gradent4"), injury glyph, batting skill and
// overall rating. Down from the chooser goes into the list, triangle back to the chooser;
// square on a line opens the player's information pages.
void DgFeScreensSquad(DgFeLayout& L) {
  L.Screen(102)
      .Defaults(0, 1)
      .On("MsgTransitionIn", "OnSquadTransitionIn")
      .On("MsgTransitionOut", "OnSquadTransitionOut")
      .On("MsgL1Press", "OnSquadTeamL1")
      .On("MsgR1Press", "OnSquadTeamR1")
      .Fez("MsgTrianglePress", "ScreenGoBack()")
      .Frame("team squad", "back", nullptr);
  DgFePanel(L, 200, {20, 30, 600, 336}, kFePanelLight);
  L.Window(0, kFeWholeScreen);
  L.Toggle(1, "australia", "australia", {200, 410, 240, 26})
      .Align(1)
      .On("MsgL1Press", "OnSquadTeamL1")
      .On("MsgR1Press", "OnSquadTeamR1")
      .On("MsgDownPress", "OnSquadToggleDown");
  DgFeHint(L, 2, "E", 168, 408, 1);
  DgFeHint(L, 3, "F", 448, 408, 1);
  DgFePicture(L, 101, "l_aus", {40, 380, 64, 64});
  // Column headings over the list's cells.
  struct HEADING {
    int iId;
    const char* pszText;
    float fX;
  };
  const HEADING asHeadings[] = {{10, "name", 54},   {11, "no.", 212},  {12, "c", 270},    {13, "wk", 290},
                                {16, "fit", 372},   {17, "skill", 400}, {18, "rating", 452}};
  for (const HEADING& h : asHeadings) DgFeLabel(L, h.iId, h.pszText, {h.fX, 342, 60, 20}, kDgFontBody, 0);
  // The two bars' columns are narrow: their headings stand one over the other.
  DgFeLabel(L, 14, "bat", {300, 356, 40, 18}, kDgFontBody, 1);
  DgFeLabel(L, 15, "bowl", {314, 338, 56, 18}, kDgFontBody, 1);
  L.EndWindow();
  L.List(SquadListRect(30, 580, 320, 14), {0, 24, 182, 214, 240, 262, 290, 312, 344, 372, 422, 470}, kSquadRow, 1)
      .On("MsgTrianglePress", "OnSquadListTriangle")
      .On("MsgSquarePress", "OnActivatePlayerInfo")
      .On("MsgMouseOver", "IAmACaptainMouseOver")
      .On("MsgMouseOff", "IAmACaptainMouseOff");
}

// Change line-up (screen 2, in "ctrlr_select"): the side's name, the eleven and the
// reserves; X picks a player and X on another swaps them; square opens the player's
// information pages. The page chooser shows one of six heading groups beside the list:
// roles, batting, bowling, fielding, form and fitness.
void DgFeScreensChangeLineup(DgFeLayout& L) {
  L.Screen(2)
      .Defaults(0, 69)
      .On("MsgTransitionIn", "OnEnterChangeLineup")
      .On("MsgL1Press", "OnChangeLineupPageL1")
      .On("MsgR1Press", "OnChangeLineupPageR1")
      .Fez("MsgTrianglePress", "GoToScreen(1)")
      .Frame("change line-up", "back", "pick");
  DgFePanel(L, 200, {20, 30, 600, 340}, kFePanelLight);
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 1, " ", {40, 408, 260, 28}, kDgFontTitle, 0);
  L.Toggle(69, "page 1 of 6|page 2 of 6|page 3 of 6|page 4 of 6|page 5 of 6|page 6 of 6", "page 1 of 6",
           {400, 410, 180, 24})
      .Font(kDgFontBody)
      .Align(1)
      .On("MsgL1Press", "OnChangeLineupPageL1")
      .On("MsgR1Press", "OnChangeLineupPageR1")
      .On("MsgDownPress", "OnSquadToggleDown");
  DgFeHint(L, 70, "E", 372, 408, 69);
  DgFeHint(L, 71, "F", 584, 408, 69);
  DgFeLabel(L, 72, "player", {30, 346, 196, 20}, kDgFontBody, 2);
  DgFeLabel(L, 73, "no.", {260, 346, 40, 20}, kDgFontBody, 0);
  DgFeLabel(L, 74, "position", {296, 346, 120, 20}, kDgFontBody, 0);
  L.EndWindow();
  // The six heading groups: a window each (the base window of its group).
  struct GROUP {
    const char* pszTitle;
    const char* pszText;
  };
  const GROUP asGroups[6] = {
      {"roles", "place in the order and first fielding position; r marks a reserve"},
      {"batting", "pick a batsman, then the player he swaps with"},
      {"bowling", "keep five bowlers in the eleven"},
      {"fielding", "one wicket keeper in the eleven"},
      {"form", "square shows a player's ratings and career"},
      {"fitness", "injured players are better left among the reserves"}};
  for (int k = 0; k < 6; ++k) {
    DgFeWindow& rGroup = L.Window(99 + 100 * k, {440, 40, 172, 320}).Curved(kFePanel, 8.0f);
    if (k != 0) rGroup.Hidden();
    DgFeLabel(L, 1, asGroups[k].pszTitle, {8, 290, 156, 22}, kDgFontMenu, 1);
    DgFeLabel(L, 2, asGroups[k].pszText, {8, 150, 156, 130}, kDgFontBody, 0);
    L.EndWindow();
  }
  // Name, flag, place and position.
  L.List(SquadListRect(30, 400, 340, 14), {0, 200, 232, 266}, kSquadRow, 1)
      .On("MsgXPress", "OnChangeLineupPlayerX")
      .On("MsgUpPress", "OnChangeLineupListUp")
      .On("MsgDownPress", "OnChangeLineupListDown")
      .On("MsgSquarePress", "OnActivatePlayerInfo")
      .On("MsgTrianglePress", "OnSquadListTriangle");
}
