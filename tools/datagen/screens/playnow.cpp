// Play now: the two sides with their badges, the players taking a side with their pads, the
// fielding choice of each side, and the match conditions.
#include "tools/datagen/screens/screens.h"

void DgFeScreensPlayNow(DgFeLayout& L) {
  L.Screen(86)
      .Defaults(0, 40)
      .On("MsgTransitionIn", "OnControllerSelectTransitionIn")
      .On("MsgUpPress", "OnControllerSelectUp")
      .On("MsgDownPress", "OnControllerSelectDown")
      .On("MsgXPress", "OnControllerSelectX")
      .Fez("MsgTrianglePress", "GoToScreen(0)")
      .Frame("play now", "back", "select");
  // The two sides' panels, the controllers' area and the buttons' panels.
  L.Window(50, {88, 292, 208, 136}).Curved(kFePanel, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  L.Window(51, {344, 292, 208, 136}).Curved(kFePanel, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  L.Window(52, {120, 108, 400, 172}).Curved(0x0f3f1e90, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  DgFePanel(L, 42, {44, 72, 168, 30});
  DgFePanel(L, 40, {212, 72, 216, 30});
  DgFePanel(L, 43, {428, 72, 168, 30});
  DgFePanel(L, 41, {212, 40, 216, 30});
  DgFePanel(L, 44, {428, 40, 168, 30});

  // Window 0 sits 48 units in, so that the icons' places (x 128 for the first side, 256 for
  // none, 384 for the second; the front end moves them) put their middles under the two
  // panels and the middle of the screen (192, 320 and 448).
  L.Window(0, {48, 0, 544, 480});
  DgFePicture(L, 200, "b_aus", {112, 360, 64, 64});
  DgFePicture(L, 201, "b_india", {368, 360, 64, 64});
  DgFeLabel(L, 4, "australia", {48, 332, 192, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 5, "india", {304, 332, 192, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 6, "v", {248, 372, 48, 28}, kDgFontTitle, 1);
  // Each side's fielding: the players on that side change it with L1 and R1 (the pointer
  // with X or the hints); the hints show while the pointer is over the chooser.
  const char* const pszFielding = "manual fielding|auto fielding";
  L.Toggle(30, pszFielding, "auto fielding", {80, 300, 128, 22})
      .Font(kDgFontBody)
      .On("MsgMouseOver", "OnPlayNowManualFieldingMouseOver")
      .On("MsgMouseOff", "OnPlayNowManualFieldingMouseOff")
      .On("MsgXPress", "OnToggleManualFieldingHome")
      .PointerOnly();
  DgFeHint(L, 31, "E", 44, 298, 30);
  DgFeHint(L, 32, "F", 212, 298, 30);
  L.Toggle(35, pszFielding, "auto fielding", {336, 300, 128, 22})
      .Font(kDgFontBody)
      .On("MsgMouseOver", "OnPlayNowManualFieldingMouseOver")
      .On("MsgMouseOff", "OnPlayNowManualFieldingMouseOff")
      .On("MsgXPress", "OnToggleManualFieldingAway")
      .PointerOnly();
  DgFeHint(L, 36, "E", 300, 298, 35);
  DgFeHint(L, 37, "F", 468, 298, 35);
  // Over the columns: the first side, nobody, the second side.
  DgFeLabel(L, 7, "home side", {84, 252, 120, 20}, kDgFontBody, 1);
  DgFeLabel(L, 8, "no side", {212, 252, 120, 20}, kDgFontBody, 1);
  DgFeLabel(L, 9, "away side", {340, 252, 120, 20}, kDgFontBody, 1);
  // The four controllers' icons in rows, each in the column of its side.
  for (int i = 0; i < 4; ++i)
    DgFePicture(L, 11 + 2 * i, i == 0 ? "controler1key" : "controler2pc", {256, 214.0f - 34.0f * i, 32, 32});
  // The set-up's buttons in two rows under the controllers: left and right move the
  // controllers that press them (so the pad moves between the buttons with up and down),
  // L1 and R1 each player's fielding.
  DgFeControl& rTeams = DgFeButton(L, 42, "teams", {0, 76, 160, 24}).Align(1).Fez("MsgXPress", "GoToScreen(1)");
  DgFeControl& rStart =
      DgFeButton(L, 40, "start match", {168, 76, 208, 24}).Align(1).On("MsgXPress", "OnStartExhibitionMatch");
  DgFeControl& rLocation =
      DgFeButton(L, 43, "ground", {384, 76, 160, 24}).Align(1).Fez("MsgXPress", "GoToScreen(3)");
  DgFeControl& rConditions =
      DgFeButton(L, 41, "conditions", {168, 44, 208, 24}).Align(1).Fez("MsgXPress", "GoToScreen(87)");
  DgFeControl& rPractice =
      DgFeButton(L, 44, "practice", {384, 44, 160, 24}).Align(1).On("MsgXPress", "OnStartPractice");
  for (DgFeControl* ps : {&rTeams, &rStart, &rLocation, &rConditions, &rPractice}) {
    ps->On("MsgLeftPress", "OnControllerSelectLeft")
        .On("MsgRightPress", "OnControllerSelectRight")
        .On("MsgL1Press", "OnAttemptToToggleFielding")
        .On("MsgR1Press", "OnAttemptToToggleFielding");
  }
  DgFeColumn({&rStart, &rConditions, &rPractice, &rLocation, &rTeams});
  L.EndWindow();
}

void DgFeScreensConditions(DgFeLayout& L) {
  L.Screen(87)
      .Defaults(0, 4)
      .On("MsgTransitionIn", "OnChDetailsTransitionIn")
      .On("MsgTransitionOut", "OnChDetailsTransitionOut")
      .Fez("MsgTrianglePress", "GoToScreen(86)")
      .Frame("match conditions", "back", "change");
  // Four cells: the chooser (its id the cell's panel), the picture, the caption and the
  // shoulder hints.
  struct CELL {
    int iChooser, iPicture;
    const char* pszCaption;
    const char* pszChoices;
    const char* pszInitial;
    const char* pszPicture;
    const char* pszL1;
    const char* pszR1;
    float fX, fY;
  };
  const CELL asCells[4] = {
      {4, 3, "pitch", "normal|hard|dry|dusty|green|damp|wet", "normal", "pnormal", "OnChLoPitchL1", "OnChLoPitchR1", 60, 244},
      {13, 12, "weather", "sunny|overcast|grey|night|evening", "sunny", "weathr01", "OnChLoWeatherL1", "OnChLoWeatherR1", 340, 244},
      {23, 22, "temperature", "hot|warm|mild|cool|humid", "warm", "tempwarm", "OnChLoTempL1", "OnChLoTempR1", 60, 52},
      {33, 32, "length of the match", "10 overs|20 overs|50 overs|4 day|5 day", "50 overs", "overs50", "OnChLoOversL1",
       "OnChLoOversR1", 340, 52},
  };
  for (const CELL& c : asCells) DgFePanel(L, c.iChooser, {c.fX, c.fY, 240, 176});
  L.Window(0, kFeWholeScreen);
  DgFeControl* apsChoosers[4];
  for (int i = 0; i < 4; ++i) {
    const CELL& c = asCells[i];
    DgFeLabel(L, c.iChooser - 2, c.pszCaption, {c.fX, c.fY + 146, 240, 24}, kDgFontMenu, 1);
    DgFePicture(L, c.iPicture, c.pszPicture, {c.fX + 72, c.fY + 44, 96, 96});
    apsChoosers[i] = &L.Toggle(c.iChooser, c.pszChoices, c.pszInitial, {c.fX + 40, c.fY + 12, 160, 24})
                          .On("MsgMouseOver", "OnMouseOverChLocation")
                          .On("MsgMouseOff", "OnMouseOffChLocation")
                          .On("MsgL1Press", c.pszL1)
                          .On("MsgR1Press", c.pszR1)
                          .On("MsgXPress", c.pszR1);
    DgFeHint(L, c.iChooser + 1, "E", c.fX + 6, c.fY + 10, c.iChooser);
    DgFeHint(L, c.iChooser + 2, "F", c.fX + 208, c.fY + 10, c.iChooser);
  }
  // A grid: up and down between the rows, left and right between the columns.
  apsChoosers[0]->Nav(23, 23, 13, 13);
  apsChoosers[1]->Nav(33, 33, 4, 4);
  apsChoosers[2]->Nav(4, 4, 33, 33);
  apsChoosers[3]->Nav(13, 13, 23, 23);
  L.EndWindow();
}

namespace {

// The icons of the first iControllers controllers, each in the column of its side.
void ControllerIcons(DgFeLayout& L, int iControllers) {
  DgFeLabel(L, 7, "home side", {84, 252, 120, 20}, kDgFontBody, 1);
  DgFeLabel(L, 8, "no side", {212, 252, 120, 20}, kDgFontBody, 1);
  DgFeLabel(L, 9, "away side", {340, 252, 120, 20}, kDgFontBody, 1);
  for (int i = 0; i < iControllers; ++i)
    DgFePicture(L, 11 + 2 * i, i == 0 ? "controler1key" : "controler2pc", {256, 214.0f - 34.0f * i, 32, 32});
}

}  // namespace

void DgFeScreensTmntControllerSelect(DgFeLayout& L) {
  L.Screen(138)
      .Defaults(0, 40)
      .On("MsgTransitionIn", "OnTmntControllerSelectTransitionIn")
      .On("MsgUpPress", "OnControllerSelectUp")
      .On("MsgDownPress", "OnControllerSelectDown")
      .On("MsgXPress", "OnControllerSelectX")
      .On("MsgTrianglePress", "OnTmntControllerSelectTriangle")
      .Frame("choose your side", "back", "select");
  L.Window(0, {48, 0, 544, 480});
  DgFePicture(L, 200, "b_aus", {112, 360, 64, 64});
  DgFePicture(L, 201, "b_india", {368, 360, 64, 64});
  DgFeLabel(L, 4, "australia", {48, 332, 192, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 5, "india", {304, 332, 192, 24}, kDgFontMenu, 1);
  DgFeLabel(L, 6, "v", {248, 372, 48, 28}, kDgFontTitle, 1);
  // Each side's fielding, shown while the side has a controller.
  L.Toggle(30, "manual|auto", "auto", {80, 300, 128, 22})
      .Font(kDgFontBody)
      .On("MsgXPress", "OnToggleTmntManualFielding")
      .PointerOnly();
  DgFeHint(L, 31, "E", 44, 298, 30);
  DgFeHint(L, 32, "F", 212, 298, 30);
  L.Toggle(35, "manual|auto", "auto", {336, 300, 128, 22})
      .Font(kDgFontBody)
      .On("MsgXPress", "OnToggleTmntManualFielding")
      .PointerOnly();
  DgFeHint(L, 36, "E", 300, 298, 35);
  DgFeHint(L, 37, "F", 468, 298, 35);
  ControllerIcons(L, 4);
  DgFeControl& rStart =
      DgFeButton(L, 40, "start match", {168, 76, 208, 24}).Align(1).On("MsgXPress", "OnStartExhibitionMatch");
  rStart.On("MsgLeftPress", "OnControllerSelectLeft")
      .On("MsgRightPress", "OnControllerSelectRight")
      .On("MsgL1Press", "OnAttemptToToggleFielding")
      .On("MsgR1Press", "OnAttemptToToggleFielding");
  L.EndWindow();
}

void DgFeScreensPracticeControllerSelect(DgFeLayout& L) {
  L.Screen(135)
      .Defaults(0, 40)
      .On("MsgTransitionIn", "OnPracticeControllerSelectTransitionIn")
      .Fez("MsgTrianglePress", "GoToScreen(0)")
      .Frame("practice", "back", "select");
  L.Window(0, {48, 0, 544, 480});
  ControllerIcons(L, 2);
  DgFeButton(L, 40, "start practice", {168, 76, 208, 24})
      .Align(1)
      .On("MsgXPress", "OnStartPractice")
      .On("MsgLeftPress", "OnPracticeControllerSelectLeft")
      .On("MsgRightPress", "OnPracticeControllerSelectRight");
  L.EndWindow();
}
