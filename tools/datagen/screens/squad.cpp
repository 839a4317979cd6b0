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
  for (int i = 0; i < 4; ++i) DgFePanel(L, asButtons[i].iId, {16, 120.0f - 28.0f * i, 260, 26});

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
    aps[i] = &DgFeButton(L, asButtons[i].iId, asButtons[i].pszText, {24, 122.0f - 28.0f * i, 244, 22})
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
