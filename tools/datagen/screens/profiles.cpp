// The profile screens: choosing the profile to play as (at the first start, or from the
// options), deleting one, and naming a new one on the pad's keyboard.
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
  for (int i = 0; i < 4; ++i) DgFePanel(L, 5 + i, {176, 310.0f - 40.0f * i, 288, 32});
  DgFePanel(L, 4, {176, 130, 288, 32});
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 3, pszIntro, {40, 368, 560, 24}, kDgFontBody, 1);
  SLOTS s;
  for (int i = 0; i < 4; ++i)
    s.apsSlots[i] = &DgFeButton(L, 5 + i, "empty", {188, 314.0f - 40.0f * i, 264, 24}).Align(1).On("MsgXPress", pszSlotHandler);
  s.psFour = &DgFeButton(L, 4, pszFour, {188, 134, 264, 24}).Align(1);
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
  DgFeControl& rDelete = DgFeButton(L, 9, "delete a profile", {188, 94, 264, 24}).Align(1).Fez("MsgXPress", "GoToScreen(192)");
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
  // The name as it is typed (at most eight characters; the keyboard types into it too).
  L.Window(21, {160, 352, 320, 40}).Curved(0x06200ee0, 8.0f).Border(0xffffff00, 8.0f);
  L.EndWindow();
  L.Window(30, {44, 60, 552, 276}).Curved(kFePanel, 12.0f).Border(0xffffff00, 12.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 20, "name", {40, 398, 560, 20}, kDgFontBody, 1);
  DgFeLabel(L, 21, "", {172, 360, 296, 24}, kDgFontMenu, 1);
  // The keys, in rows of ten (ids 100 up): each types its first character, except space,
  // delete and done. A key lights under the focus (the front end's letter handlers).
  const char* const apszRows[4] = {"1234567890", "abcdefghij", "klmnopqrst", "uvwxyz-_"};
  auto Key = [&L](int iKey, const char* pszText, DgFeRect sRect, DG_FE_SOURCE) -> DgFeControl& {
    return L.Text(iKey, pszText, sRect, sSource)
        .Font(kDgFontMenu)
        .Colours(0x00000000, kFeWhite)
        .Align(1)
        .On("MsgMouseOver", "OnUPLetterOver", sSource)
        .On("MsgMouseOff", "OnUPLetterOff", sSource)
        .On("MsgXPress", "OnUPLetterX", sSource);
  };
  std::vector<std::vector<DgFeControl*>> aapsKeys;
  int iId = 100;
  for (int r = 0; r < 4; ++r) {
    aapsKeys.emplace_back();
    for (int k = 0; apszRows[r][k] != '\0'; ++k) {
      const char szKey[2] = {apszRows[r][k], '\0'};
      aapsKeys.back().push_back(&Key(iId++, szKey, {72.0f + 50.0f * k, 282.0f - 44.0f * r, 42, 30}));
    }
  }
  aapsKeys.emplace_back();
  const char* const apszWords[3] = {"space", "delete", "done"};
  for (int k = 0; k < 3; ++k)
    aapsKeys.back().push_back(&Key(iId++, apszWords[k], {92.0f + 160.0f * k, 82, 136, 30}));
  // A grid with its edges joined; a short row's keys lead up and down to the keys above and
  // below them as near as there are.
  const int iRows = static_cast<int>(aapsKeys.size());
  for (int r = 0; r < iRows; ++r) {
    const std::vector<DgFeControl*>& aps = aapsKeys[r];
    const int n = static_cast<int>(aps.size());
    for (int k = 0; k < n; ++k) {
      auto Near = [&](int iRow) {
        const std::vector<DgFeControl*>& apsOther = aapsKeys[(iRow + iRows) % iRows];
        const int m = static_cast<int>(apsOther.size());
        return apsOther[std::min(m - 1, k * m / n)]->iId;
      };
      aps[k]->Nav(Near(r - 1), Near(r + 1), aps[(k + 1) % n]->iId, aps[(k + n - 1) % n]->iId);
    }
  }
  L.EndWindow();
}
