// The main menu, and the credits and rules pages it opens.
#include "tools/datagen/screens/screens.h"

void DgFeScreensMainMenu(DgFeLayout& L) {
  L.Screen(0)
      .Defaults(0, 1)
      .On("MsgTransitionIn", "OnMainMenuTransitionIn")
      .Fez("MsgSquarePress", "GoToScreen(0)")
      .Fez("MsgTrianglePress", "GoToScreen(136)")
      .Frame("main menu", "back", "select");

  // The menu down the left, one row every 34 units from the top; a panel behind each.
  struct ROW {
    int iId;
    const char* pszText;
  };
  // The front end disables 3 and 6, whatever they hold: the practice nets are 14 and open the
  // practice controller choice (135), whose start asks for a controller until one takes a
  // side; roster management is 15 (not 6) for the same reason. Records (5) open the
  // statistics (59) and load game (7) the load screen (12).
  const ROW asRows[10] = {{1, "play now"}, {2, "competitions"}, {14, "practice nets"}, {7, "load game"}, {5, "records"},
                          {15, "roster"},   {4, "options"},      {8, "credits"},       {11, "rules"},    {12, "quit"}};
  for (int i = 0; i < 10; ++i) DgFePanel(L, asRows[i].iId, {36, 368.0f - 34.0f * i, 276, 32});

  // The ground's picture (shown by the front end once the menus are loaded) and the notice
  // window it replaces, which the front end hides.
  L.Window(9, {320, 196, 296, 152}).Textured("mm_ground").Hidden();
  L.EndWindow();
  L.Window(10, {320, 196, 296, 152}).Curved(kFePanel, 8.0f).Border(0xffffff00, 8.0f);
  L.EndWindow();
  // The frame of the logo slideshow below the picture.
  L.Window(13, {414, 52, 100, 108}).Curved(kFePanelLight, 8.0f).Border(0xffffff00, 8.0f);
  L.EndWindow();

  L.Window(0, kFeWholeScreen);
  DgFeControl* aps[10];
  for (int i = 0; i < 10; ++i) aps[i] = &DgFeButton(L, asRows[i].iId, asRows[i].pszText, {44, 375.0f - 34.0f * i, 264, 24});
  aps[0]->On("MsgXPress", "OnGoToPlayNow");
  aps[1]->On("MsgXPress", "OnGoToGameModes");
  aps[2]->Fez("MsgXPress", "GoToScreen(135)");  // the practice controller choice
  aps[3]->Fez("MsgXPress", "GoToScreen(12)");  // the load screen
  aps[4]->Fez("MsgXPress", "GoToScreen(59)");  // the statistics
  aps[5]->On("MsgXPress", "OnGoToRosterManagement");
  aps[6]->Fez("MsgXPress", "GoToScreen(5)");
  aps[7]->On("MsgXPress", "OnPlayCreditsMovie");
  aps[8]->On("MsgXPress", "OnPlayGameRules");
  aps[9]->On("MsgXPress", "OnQuitGame");
  DgFeColumn({aps[0], aps[1], aps[2], aps[3], aps[4], aps[5], aps[6], aps[7], aps[8], aps[9]});
  // The badges of the teams, one after another, fading in and out (the front end gives the
  // control its tick); a caption line the front end clears.
  DgFePicture(L, 200, "b_aus", {418, 60, 92, 92});
  DgFeLabel(L, 999, " ", {320, 172, 296, 20}, kDgFontBody, 1);
  L.EndWindow();
}

void DgFeScreensCredits(DgFeLayout& L) {
  L.Screen(237).Defaults(0, 20).Fez("MsgTrianglePress", "GoToScreen(0)").Frame("credits", "back", nullptr);
  // The twelve lines that scroll up the screen, the screen's own controls: the credits take
  // their places, texts, fonts and colours. (None has line 2 above it: the front end pins
  // such a line to the bottom and shakes it.)
  for (int iLine = 1; iLine <= 12; ++iLine)
    DgFeLabel(L, iLine, " ", {40, 35.0f - 32.0f * (iLine - 1), 560, 28}, kDgFontMenu, 1).Nav(1, 0, 0, 0);
  L.Window(1, {24, 40, 592, 390}).Curved(0x0f3f1e98, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  // Nothing to choose: the one control holds the focus and X holds the scroll.
  DgFeLabel(L, 20, "", {0, 0, 8, 8}, kDgFontBody, 0).On("MsgXPress", "OnToggleCreditsPause");
  L.EndWindow();
}

void DgFeScreensRules(DgFeLayout& L) {
  L.Screen(246).Defaults(0, 20).Fez("MsgTrianglePress", "GoToScreen(0)").Frame("how to play", "back", nullptr);
  // Nine lines of the rules on a panel, the screen's own controls.
  for (int iLine = 1; iLine <= 9; ++iLine)
    DgFeLabel(L, iLine, " ", {40, 355.0f - 32.0f * (iLine - 1), 560, 28}, kDgFontMenu, 1);
  L.Window(1, {24, 92, 592, 300}).Curved(0x0f3f1eb8, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  // Up and down move the text a line; the pointer has a button for each.
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 20, "", {0, 0, 8, 8}, kDgFontBody, 0)
      .On("MsgUpPress", "OnGameRulesPageUp")
      .On("MsgDownPress", "OnGameRulesPageDown");
  L.EndWindow();
  L.Window(2, kFeWholeScreen);
  DgFeButton(L, 21, "up a line", {200, 50, 200, 24}).Align(2).Fez("MsgXPress", "SendBtnMsg(20,UP)");
  DgFeButton(L, 22, "down a line", {404, 50, 220, 24}).Align(2).Fez("MsgXPress", "SendBtnMsg(20,DOWN)");
  L.EndWindow();
}
