// The options menu and its pages: game, sound and display options, and remapping the
// controllers.
#include "tools/datagen/screens/screens.h"

namespace {

// One setting on a page: its caption (the chooser's id less one), the chooser, the shoulder
// hints either side (its id + 100 and + 200, pressed by the pointer) and a panel with the
// chooser's id that pulses while it has the focus. Rows are 40 units apart from the top.
struct SETTING {
  int iId;
  const char* pszCaption;
  const char* pszChoices;
  const char* pszInitial;
  const char* pszBack;     // L1 and left
  const char* pszForward;  // R1, right and X
};

float RowY(int iRow) { return 364.0f - 40.0f * static_cast<float>(iRow); }

void SettingPanels(DgFeLayout& L, const std::vector<SETTING>& asSettings) {
  for (size_t i = 0; i < asSettings.size(); ++i) DgFePanel(L, asSettings[i].iId, {56, RowY(static_cast<int>(i)) - 6, 528, 34});
}

// The rows of choosers in window 0, linked into a column; the mouse handlers given.
std::vector<DgFeControl*> SettingRows(DgFeLayout& L, const std::vector<SETTING>& asSettings, const char* pszOver,
                                      const char* pszOff) {
  std::vector<DgFeControl*> aps;
  for (size_t i = 0; i < asSettings.size(); ++i) {
    const SETTING& r = asSettings[i];
    const float y = RowY(static_cast<int>(i));
    DgFeLabel(L, r.iId - 1, r.pszCaption, {72, y, 240, 24}, kDgFontMenu, 0);
    aps.push_back(&L.Toggle(r.iId, r.pszChoices, r.pszInitial, {360, y, 180, 24})
                       .On("MsgMouseOver", pszOver)
                       .On("MsgMouseOff", pszOff)
                       .On("MsgL1Press", r.pszBack)
                       .On("MsgLeftPress", r.pszBack)
                       .On("MsgR1Press", r.pszForward)
                       .On("MsgRightPress", r.pszForward)
                       .On("MsgXPress", r.pszForward));
    DgFeHint(L, r.iId + 100, "E", 318, y - 1, r.iId);
    DgFeHint(L, r.iId + 200, "F", 552, y - 1, r.iId);
  }
  for (size_t i = 0; i < aps.size(); ++i) {
    aps[i]->aiNext[0] = aps[(i + aps.size() - 1) % aps.size()]->iId;
    aps[i]->aiNext[1] = aps[(i + 1) % aps.size()]->iId;
  }
  return aps;
}

}  // namespace

void DgFeScreensOptions(DgFeLayout& L) {
  L.Screen(5).Defaults(0, 8).On("MsgTrianglePress", "OnOptionsToMainMenu").Frame("options", "back", "select");
  // The settings on the left; on the right, what the full game offers beyond the demo
  // (the front end disables 2, 3, 4 and 7, and the pad passes over them).
  struct ITEM {
    int iId;
    const char* pszText;
  };
  const ITEM asLeft[5] = {{8, "game options"}, {9, "sound options"}, {10, "display options"}, {5, "remap controllers"},
                          {11, "user profiles"}};
  const ITEM asRight[5] = {{2, "load game"}, {3, "save game"}, {4, "roster management"}, {6, "hall of fame"},
                           {7, "trophy cabinet"}};
  for (int i = 0; i < 5; ++i) {
    DgFePanel(L, asLeft[i].iId, {56, 344.0f - 44.0f * i, 256, 34});
    DgFePanel(L, asRight[i].iId, {328, 344.0f - 44.0f * i, 256, 34});
  }
  L.Window(0, kFeWholeScreen);
  DgFeControl* aps[5];
  DgFeControl* apsRight[5];
  for (int i = 0; i < 5; ++i) {
    aps[i] = &DgFeButton(L, asLeft[i].iId, asLeft[i].pszText, {68, 349.0f - 44.0f * i, 232, 24});
    apsRight[i] = &DgFeButton(L, asRight[i].iId, asRight[i].pszText, {340, 349.0f - 44.0f * i, 232, 24});
  }
  // The hall of fame (its screens ride in this file).
  apsRight[3]->Fez("MsgXPress", "GoToScreen(280)");
  aps[0]->Fez("MsgXPress", "GoToScreen(42)");
  aps[1]->Fez("MsgXPress", "GoToScreen(43)");
  aps[2]->Fez("MsgXPress", "GoToScreen(41)");
  aps[3]->Fez("MsgXPress", "GoToScreen(7)");
  aps[4]->Fez("MsgXPress", "GoToScreen(193)");
  DgFeColumn({aps[0], aps[1], aps[2], aps[3], aps[4]});
  // Across from remap controllers to the hall of fame and back.
  aps[3]->aiNext[2] = aps[3]->aiNext[3] = 6;
  apsRight[3]->Nav(6, 6, 5, 5);
  L.EndWindow();
}

void DgFeScreensGame(DgFeLayout& L) {
  L.Screen(42)
      .Defaults(0, 11)
      .On("MsgTransitionIn", "OnOpGameTransitionIn")
      .On("MsgTransitionOut", "OnOptionsSubMenuTriangle")
      .Fez("MsgTrianglePress", "GoToScreen(5)")
      .Frame("game options", "back", "change");
  const std::vector<SETTING> asSettings = {
      {11, "skill level", "easy|medium|hard", "medium", "OnOpGameSkillLevelL1", "OnOpGameSkillLevelR1"},
      {14, "weather", "on|off", "on", "OnOpGameWeatherToggle", "OnOpGameWeatherToggle"},
      {17, "computer matches", "view|skip", "skip", "OnOpGameViewCpuMatchesToggle", "OnOpGameViewCpuMatchesToggle"},
      {20, "injuries", "on|off", "on", "OnOpGameInjuriesToggle", "OnOpGameInjuriesToggle"},
      {23, "autosave", "on|off", "on", "OnOpGameAutoSaveToggle", "OnOpGameAutoSaveToggle"},
      {32, "fielding", "manual|auto", "auto", "OnOpFieldingToggle", "OnOpFieldingToggle"},
      {42, "vibration", "on|off", "on", "OnOpGameVibrationToggle", "OnOpGameVibrationToggle"},
  };
  SettingPanels(L, asSettings);
  L.Window(0, kFeWholeScreen);
  SettingRows(L, asSettings, "OnOpGameMouseOver", "OnOpGameMouseOff");
  L.EndWindow();
}

void DgFeScreensSound(DgFeLayout& L) {
  L.Screen(43)
      .Defaults(0, 12)
      .On("MsgTransitionIn", "OnOpSoundTransitionIn")
      .On("MsgTransitionOut", "OnOptionsSubMenuTriangle")
      .Fez("MsgTrianglePress", "GoToScreen(5)")
      .Frame("sound options", "back", "change");
  const std::vector<SETTING> asToggles = {
      {12, "sound effects", "on|off", "on", "OnOpSoundSfxToggle", "OnOpSoundSfxToggle"},
      {18, "music", "on|off", "on", "OnOpSoundMusicToggle", "OnOpSoundMusicToggle"},
  };
  // Rows: the effects, their volume, the music.
  DgFePanel(L, 12, {56, RowY(0) - 6, 528, 34});
  DgFePanel(L, 15, {56, RowY(1) - 6, 528, 34});
  DgFePanel(L, 18, {56, RowY(2) - 6, 528, 34});
  // The volume's empty track under its bar.
  L.Window(300, {360, RowY(1) + 2, 200, 18}).Flat(0x06200ee0);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  std::vector<DgFeControl*> aps;
  const float afY[2] = {RowY(0), RowY(2)};
  for (int i = 0; i < 2; ++i) {
    const SETTING& r = asToggles[i];
    DgFeLabel(L, r.iId - 1, r.pszCaption, {72, afY[i], 240, 24}, kDgFontMenu, 0);
    aps.push_back(&L.Toggle(r.iId, r.pszChoices, r.pszInitial, {360, afY[i], 180, 24})
                       .On("MsgMouseOver", "OnMouseOver")
                       .On("MsgMouseOff", "OnMouseOff")
                       .On("MsgL1Press", r.pszBack)
                       .On("MsgLeftPress", r.pszBack)
                       .On("MsgR1Press", r.pszForward)
                       .On("MsgRightPress", r.pszForward)
                       .On("MsgXPress", r.pszForward));
    DgFeHint(L, r.iId + 100, "E", 318, afY[i] - 1, r.iId);
    DgFeHint(L, r.iId + 200, "F", 552, afY[i] - 1, r.iId);
  }
  DgFeLabel(L, 14, "effects volume", {72, RowY(1), 240, 24}, kDgFontMenu, 0);
  // The bar shows the volume of 0 to 10 in the slider's colour ramp ("gradent2").
  DgFeControl& rVolume = L.Slider(15, "gradent2", 360, RowY(1) + 2, 200, 18, 10, 10)
                             .Colours(kFeWhite, kFeWhite)
                             .On("MsgMouseOver", "OnMouseOver")
                             .On("MsgMouseOff", "OnMouseOff")
                             .On("MsgL1Press", "OnOpSoundSfxLeft")
                             .On("MsgLeftPress", "OnOpSoundSfxLeft")
                             .On("MsgR1Press", "OnOpSoundSfxRight")
                             .On("MsgRightPress", "OnOpSoundSfxRight");
  DgFeHint(L, 115, "E", 318, RowY(1) - 1, 15);
  DgFeHint(L, 215, "F", 570, RowY(1) - 1, 15);
  DgFeColumn({aps[0], &rVolume, aps[1]});
  L.EndWindow();
}

void DgFeScreensDisplay(DgFeLayout& L) {
  // The display's settings are the configuration tool's (TarnvaleConfig): the page shows
  // choices in the menus' manner and says where they are made.
  L.Screen(41)
      .Defaults(0, 11)
      .On("MsgUpPress", "OnOpDisplayUp")
      .On("MsgDownPress", "OnOpDisplayDown")
      .On("MsgLeftPress", "OnOpDisplayLeft")
      .On("MsgRightPress", "OnOpDisplayRight")
      .Fez("MsgTrianglePress", "GoToScreen(5)")
      .Frame("display options", "back", "change");
  const std::vector<SETTING> asSettings = {
      {11, "resolution", "640 x 480|800 x 600|1024 x 768", "640 x 480", "FeButtonOnL1", "FeButtonOnR1"},
      {14, "colours", "16 bit|32 bit", "16 bit", "FeButtonOnL1", "FeButtonOnR1"},
      {17, "shadows", "on|off", "on", "FeButtonOnL1", "FeButtonOnR1"},
      {20, "detail", "low|medium|high", "high", "FeButtonOnL1", "FeButtonOnR1"},
  };
  SettingPanels(L, asSettings);
  L.Window(0, kFeWholeScreen);
  SettingRows(L, asSettings, "OnMouseOver", "OnMouseOff");
  DgFeLabel(L, 30, "the display is set up with tarnvaleconfig before the game starts.", {40, 150, 560, 20},
            kDgFontBody, 1);
  L.EndWindow();
}

void DgFeScreensRemap(DgFeLayout& L) {
  L.Screen(7)
      .Defaults(0, 1)
      .On("MsgTransitionIn", "OnLoadControllerConfig")
      .Fez("MsgTrianglePress", "GoToScreen(5)")
      .Frame("remap controllers", "back", "select");
  // On the left: the controller, its device, and what to do; on the right the eight
  // buttons of the game, each with its glyph (the row's id less one) and the key or button
  // it is mapped to (filled in by the front end).
  const int aiLeft[4] = {2, 4, 5, 6};
  const char* const apszLeft[4] = {"map the buttons", "next controller", "previous controller", "reset to defaults"};
  DgFePanel(L, 1, {40, 356, 256, 36});
  for (int i = 0; i < 4; ++i) DgFePanel(L, aiLeft[i], {40, 268.0f - 40.0f * i, 256, 32});
  struct ROW {
    int iId;
    const char* pszGlyph;  // the caption's text in the body font, or its texture
    bool bLetter;
  };
  const ROW asRows[8] = {{11, "X", false}, {16, "TRI", false}, {21, "O", false}, {26, "SQR", false},
                         {31, "E", true},  {36, "F", true},    {43, "M", true},  {48, "N", true}};
  for (int i = 0; i < 8; ++i) DgFePanel(L, asRows[i].iId, {330, 362.0f - 36.0f * i, 270, 32});

  L.Window(0, kFeWholeScreen);
  DgFeControl& rController = L.Toggle(1, "controller 1", "controller 1",
                                      {52, 362, 232, 24})
                                 .On("MsgMouseOver", "OnMouseOver")
                                 .On("MsgMouseOff", "OnMouseOff")
                                 .On("MsgL1Press", "OnControllerConfigPreviousController")
                                 .On("MsgR1Press", "OnControllerConfigNextController")
                                 .On("MsgXPress", "OnControllerConfigNextController");
  DgFeLabel(L, 3, "", {52, 330, 232, 20}, kDgFontBody, 1);
  DgFeControl* apsLeft[4];
  const char* const apszHandler[4] = {"OnControllerMapX", "OnControllerConfigNextController",
                                      "OnControllerConfigPreviousController", "OnControllerConfigReset"};
  for (int i = 0; i < 4; ++i)
    apsLeft[i] = &DgFeButton(L, aiLeft[i], apszLeft[i], {52, 272.0f - 40.0f * i, 232, 24}).Align(1).On("MsgXPress", apszHandler[i]);
  DgFeColumn({&rController, apsLeft[0], apsLeft[1], apsLeft[2], apsLeft[3]});
  DgFeControl* apsRows[8];
  for (int i = 0; i < 8; ++i) {
    const ROW& r = asRows[i];
    const float y = 366.0f - 36.0f * i;
    if (r.bLetter)
      L.Text(r.iId - 1, r.pszGlyph, {340, y - 2, 34, 26}).Font(kDgFontBody).Colours(kFeWhite, kFeWhite);
    else
      DgFePicture(L, r.iId - 1, r.pszGlyph, {344, y - 2, 26, 26});
    apsRows[i] = &DgFeButton(L, r.iId, "", {400, y, 190, 24})
                      .On("MsgXPress", "OnControllerMapButton")
                      .On("MsgTrianglePress", "OnControllerMapT");
  }
  // The two lower shoulder buttons have a second caption, their names.
  DgFeLabel(L, 40, "l2", {304, 366.0f - 36.0f * 6, 30, 24}, kDgFontBody, 2);
  DgFeLabel(L, 45, "r2", {304, 366.0f - 36.0f * 7, 30, 24}, kDgFontBody, 2);
  DgFeColumn({apsRows[0], apsRows[1], apsRows[2], apsRows[3], apsRows[4], apsRows[5], apsRows[6], apsRows[7]});
  for (DgFeControl* ps : apsRows) ps->aiNext[3] = 2;
  for (DgFeControl* ps : {&rController, apsLeft[0], apsLeft[1], apsLeft[2], apsLeft[3]}) ps->aiNext[2] = 11;
  L.EndWindow();
}
