// Squad selection (screen 97, in "squad_select" of the statistics screen set): the players
// of the team's nation on the left, the chosen squad on the right, and between them the
// figures of the player under the pointer for the category its chooser shows. The three
// lists are the screen's chain in this order: players, statistics, squad.
#include "tools/datagen/screens/screens.h"

namespace {

// Rows 20 units high: the loader raises a list lower than its tallest row (64) by the
// difference and shortens it as much, so each list is written that much lower and taller.
constexpr int kSquadRow = 20;
constexpr float kSquadRaise = 64.0f - kSquadRow;
constexpr float kSquadListTop = 112.0f;     // from the top of the screen
constexpr float kSquadListHeight = 260.0f;  // 13 rows

DgFeRect SquadListRect(float fX, float fWidth) {
  return {fX, kSquadListTop + kSquadRaise, fWidth, kSquadListHeight + kSquadRaise};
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
  // Panels behind the three lists, and behind the four buttons (their ids, to pulse).
  const float fPanelY = 480.0f - kSquadListTop - kSquadListHeight - 8.0f;
  DgFePanel(L, 200, {16, fPanelY, 228, kSquadListHeight + 16}, kFePanelLight);
  DgFePanel(L, 201, {252, fPanelY, 180, kSquadListHeight + 16}, kFePanelLight);
  DgFePanel(L, 202, {440, fPanelY, 184, kSquadListHeight + 16}, kFePanelLight);
  struct BUTTON {
    int iId;
    const char* pszText;
    const char* pszHandler;
  };
  const BUTTON asButtons[4] = {{90, "choose players", "OnSquadSelectEditX"},
                               {91, "auto fill", "OnSquadSelectAutoFillX"},
                               {92, "reset squad", "OnSquadSelectResetX"},
                               {93, "continue", "OnSquadSelectContinue"}};
  for (int i = 0; i < 4; ++i) DgFePanel(L, asButtons[i].iId, {16.0f + 152.0f * i, 52, 144, 34});

  L.Window(0, kFeWholeScreen);
  // The team's name (the screen sets it) and the lists' captions.
  DgFeLabel(L, 1, "", {40, 398, 560, 30}, kDgFontTitle, 1);
  DgFeLabel(L, 2, "players", {24, 374, 212, 20}, kDgFontBody, 1);
  DgFeLabel(L, 3, "squad", {448, 374, 168, 20}, kDgFontBody, 1);
  // The statistics category: L1 and R1 step it while the statistics show (the screen's
  // bindings), the pointer through the hints either side.
  L.Toggle(21,
           "batting|bowling|fielding|batting special skills|bowling special skills|fielding special skills|general",
           "batting", {284, 374, 116, 20})
      .Font(kDgFontBody)
      .Align(1)
      .On("MsgL1Press", "OnSquadSelectToggleL1")
      .On("MsgR1Press", "OnSquadSelectToggleR1")
      .PointerOnly();
  DgFeHint(L, 20, "E", 252, 371, 21);
  DgFeHint(L, 22, "F", 400, 371, 21);
  // Along the bottom: browse the players (the statistics open), fill the squad with the
  // team's own, empty it, and go on with a full squad.
  DgFeControl* aps[4];
  for (int i = 0; i < 4; ++i)
    aps[i] = &DgFeButton(L, asButtons[i].iId, asButtons[i].pszText, {24.0f + 152.0f * i, 57, 128, 24})
                  .Align(1)
                  .On("MsgXPress", asButtons[i].pszHandler);
  for (int i = 0; i < 4; ++i) aps[i]->Nav(0, 0, aps[(i + 1) % 4]->iId, aps[(i + 3) % 4]->iId);
  L.EndWindow();

  // The player list: the flag, the name, and a blank cell; X adds the player, right goes to
  // the squad, triangle closes the statistics.
  L.List(SquadListRect(24, 212), {0, 28, 196}, kSquadRow, 1)
      .On("MsgXPress", "OnSquadNationsListX")
      .On("MsgRightPress", "OnSquadSelectNationListRight")
      .On("MsgTrianglePress", "OnSquadSelectListTriangle")
      .On("MsgMouseOver", "OnSquadSelectListMouseOver")
      .On("MsgMouseOff", "OnSquadSelectListMouseOff");
  // The statistics: the figure's name, its value, and a blank cell.
  L.List(SquadListRect(260, 164), {0, 116, 152}, kSquadRow, 0);
  // The squad: the name and two blank cells; X takes the player out, left goes back to
  // the players.
  L.List(SquadListRect(448, 168), {0, 140, 154}, kSquadRow, 1)
      .On("MsgXPress", "OnSquadTeamListX")
      .On("MsgLeftPress", "OnSquadSelectTeamListLeft")
      .On("MsgTrianglePress", "OnSquadSelectListTriangle")
      .On("MsgMouseOver", "OnSquadSelectListMouseOver")
      .On("MsgMouseOff", "OnSquadSelectListMouseOff");
}
