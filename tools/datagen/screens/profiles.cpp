// The profile screens: choosing the profile to play as (at the first start, or from the
// options), deleting one, and naming a new one on the pad's keyboard.
#include <string>

#include "tools/datagen/screens/screens.h"

namespace {

// The four profile slots (buttons 5 to 8, their texts the profiles' names or "empty", kept
// by the front end's tick on window 0) and button 4 below them, which takes the focus when
// the memory card cannot be used; with a panel each.
struct SLOTS {
  DgFeControl* apsSlots[4];
  DgFeControl* psFour;
};

SLOTS ProfileSlots(DgFeLayout& L, const char* pszIntro, const char* pszSlotHandler, const char* pszFour,
                   const char* pszFourHandler, bool bFourIsCommand) {
  // Each text stands 8 px above its panel's foot: the font draws low in its box, and "empty"
  // or "play" would otherwise hang below the panel.
  for (int i = 0; i < 4; ++i) DgFePanel(L, 5 + i, {176, 310.0f - 40.0f * i, 288, 32});
  DgFePanel(L, 4, {176, 130, 288, 32});
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 3, pszIntro, {40, 368, 560, 24}, kDgFontBody, 1);
  SLOTS s;
  for (int i = 0; i < 4; ++i)
    s.apsSlots[i] = &DgFeButton(L, 5 + i, "empty", {188, 318.0f - 40.0f * i, 264, 24}).Align(1).On("MsgXPress", pszSlotHandler);
  s.psFour = &DgFeButton(L, 4, pszFour, {188, 138, 264, 24}).Align(1);
  if (bFourIsCommand)
    s.psFour->Fez("MsgXPress", pszFourHandler);
  else
    s.psFour->On("MsgXPress", pszFourHandler);
  return s;
}

}  // namespace

void DgFeScreensProfileSelect(DgFeLayout& L) {
  // Back does nothing here: a profile, or none, has to be chosen.
  L.Screen(75).Defaults(0, 5).On("MsgTransitionIn", "OnUserSelectTransitionIn").Frame("choose a profile", nullptr, "select");
  SLOTS s = ProfileSlots(L, "choose the profile to play as, or an empty slot to make a new one.", "OnUserSelectX",
                         "play without a profile", "OnUserSelectNone", false);
  DgFeColumn({s.apsSlots[0], s.apsSlots[1], s.apsSlots[2], s.apsSlots[3], s.psFour});
  L.EndWindow();
}

void DgFeScreensProfileChoose(DgFeLayout& L) {
  L.Screen(193).Defaults(0, 5).On("MsgTrianglePress", "OnUserChooseTriangle").Frame("user profiles", "back", "select");
  DgFePanel(L, 9, {176, 90, 288, 32});
  SLOTS s = ProfileSlots(L, "choose a profile, or an empty slot to make a new one.", "OnUserSelectX",
                         "play without a profile", "OnUserChooseNone", false);
  DgFeControl& rDelete = DgFeButton(L, 9, "delete a profile", {188, 98, 264, 24}).Align(1).Fez("MsgXPress", "GoToScreen(192)");
  DgFeColumn({s.apsSlots[0], s.apsSlots[1], s.apsSlots[2], s.apsSlots[3], s.psFour, &rDelete});
  L.EndWindow();
}

void DgFeScreensProfileDelete(DgFeLayout& L) {
  L.Screen(192).Defaults(0, 5).Fez("MsgTrianglePress", "GoToScreen(193)").Frame("delete a profile", "back", "delete");
  SLOTS s = ProfileSlots(L, "choose the profile to delete.", "OnUserDeleteX", "done", "GoToScreen(193)", true);
  DgFeColumn({s.apsSlots[0], s.apsSlots[1], s.apsSlots[2], s.apsSlots[3], s.psFour});
  L.EndWindow();
}

void DgFeScreensProfileCreate(DgFeLayout& L) {
  L.Screen(76)
      .Defaults(0, 110)
      .On("MsgTransitionIn", "OnUserCreateTransitionIn")
      .On("MsgTrianglePress", "OnProfileNameEntryTriangle")
      .Frame("new profile", "back", "type");
  // The name (at most eight characters) and the keys; a key lights under the focus (the
  // front end's letter handlers).
  DgFeNameEntry(L, {"1234567890", "abcdefghij", "klmnopqrst", "uvwxyz-_"}, "OnUPLetterX");
}

void DgFeScreensSaveGame(DgFeLayout& L) {
  // Saving a competition: eight slots in two columns, the focused slot's description under
  // them (button 10, filled by the front end). Back returns to the competition's day screen.
  L.Screen(140)
      .Defaults(0, 4)
      .On("MsgTransitionIn", "OnSaveGameTransitionIn")
      .On("MsgTrianglePress", "OnSaveGameTriangle")
      .Frame("save game", "back", "save");
  const int aiSlots[8] = {4, 5, 6, 15, 16, 17, 18, 19};
  auto SlotRect = [](int i) {
    return DgFeRect{i < 4 ? 72.0f : 336.0f, 334.0f - 44.0f * static_cast<float>(i % 4), 232, 24};
  };
  for (int i = 0; i < 8; ++i) {
    const DgFeRect r = SlotRect(i);
    DgFePanel(L, aiSlots[i], {r.fX - 12, r.fY - 8, 256, 32});
  }
  L.Window(1, {40, 72, 560, 84}).Curved(0x0f3f1eb0, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 3, "choose a slot to save the competition in.", {40, 372, 560, 24}, kDgFontBody, 1);
  DgFeControl* aps[8];
  for (int i = 0; i < 8; ++i) {
    const std::string sCaption = "slot " + std::to_string(i + 1);
    aps[i] = &DgFeButton(L, aiSlots[i], sCaption.c_str(), SlotRect(i)).Align(1).On("MsgXPress", "OnSaveSlotX");
    // The slot's highlight also shows its description.
    for (DgFeBinding& r : aps[i]->asBindings)
      if (r.sMessage == "MsgMouseOver") r.sTarget = "OnSaveMouseOver";
  }
  DgFeColumn({aps[0], aps[1], aps[2], aps[3]});
  DgFeColumn({aps[4], aps[5], aps[6], aps[7]});
  for (int i = 0; i < 4; ++i) {
    aps[i]->aiNext[2] = aps[i]->aiNext[3] = aiSlots[i + 4];
    aps[i + 4]->aiNext[2] = aps[i + 4]->aiNext[3] = aiSlots[i];
  }
  DgFeLabel(L, 10, " ", {48, 100, 544, 24}, kDgFontBody, 1);
  L.EndWindow();
}

void DgFeScreensLoadGame(DgFeLayout& L) {
  // Loading a saved competition or match: the save screen's eight slots in its two columns,
  // and the description of the save to load under them (button 10, which the front end reads
  // when a slot is chosen). Back returns to the main menu.
  L.Screen(kDgFeLoadGame).Defaults(0, 4).Fez("MsgTrianglePress", "GoToScreen(0)").Frame("load game", "back", "load");
  const int aiSlots[8] = {4, 5, 6, 15, 16, 17, 18, 19};
  auto SlotRect = [](int i) {
    return DgFeRect{i < 4 ? 72.0f : 336.0f, 330.0f - 44.0f * static_cast<float>(i % 4), 232, 24};
  };
  for (int i = 0; i < 8; ++i) {
    const DgFeRect r = SlotRect(i);
    DgFePanel(L, aiSlots[i], {r.fX - 12, r.fY - 4, 256, 32});
  }
  L.Window(1, {40, 72, 560, 84}).Curved(0x0f3f1eb0, 10.0f).Border(0xffffff00, 10.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 3, "choose the slot to load.", {40, 372, 560, 24}, kDgFontBody, 1);
  DgFeControl* aps[8];
  for (int i = 0; i < 8; ++i) {
    const std::string sCaption = "slot " + std::to_string(i + 1);
    aps[i] = &DgFeButton(L, aiSlots[i], sCaption.c_str(), SlotRect(i)).Align(1).On("MsgXPress", "OnLoadSlotX");
    // As on the save screen, the highlight shows the slot's description: a person sees what
    // the slot holds, and loading reads that description back.
    for (DgFeBinding& r : aps[i]->asBindings)
      if (r.sMessage == "MsgMouseOver") r.sTarget = "OnSaveMouseOver";
  }
  DgFeColumn({aps[0], aps[1], aps[2], aps[3]});
  DgFeColumn({aps[4], aps[5], aps[6], aps[7]});
  for (int i = 0; i < 4; ++i) {
    aps[i]->aiNext[2] = aps[i]->aiNext[3] = aiSlots[i + 4];
    aps[i + 4]->aiNext[2] = aps[i + 4]->aiNext[3] = aiSlots[i];
  }
  DgFeLabel(L, 10, " ", {48, 100, 544, 24}, kDgFontBody, 1);
  L.EndWindow();
}
