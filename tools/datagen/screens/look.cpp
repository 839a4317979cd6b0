// The pieces the screen groups share (see screens.h).
#include "tools/datagen/screens/screens.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

// Builds the windows and controls that the screen groups share, so that their panels, buttons,
// hints and choosers look and answer alike. The small builders add one piece to the layout and
// return it, so that a caller can chain its own handlers and links. A panel opens and closes its
// own window; the other pieces go into the window the caller has open, or to the screen itself
// when there is none. Links between controls are set last, from the ids the controls already hold.
DgFeWindow& DgFePanel(DgFeLayout& rLayout, int iId, DgFeRect sRect, uint32_t uColour, DgFeSource sSource) {
  // The corner radius is the border size of a curved window; a clear border draws no line.
  DgFeWindow& r = rLayout.Window(iId, sRect, sSource).Curved(uColour, 8.0f);
  r.uBorder = 0xffffff00;
  rLayout.EndWindow();
  return r;
}

DgFeControl& DgFeButton(DgFeLayout& rLayout, int iId, const char* pszText, DgFeRect sRect, DgFeSource sSource) {
  return rLayout.Text(iId, pszText, sRect, sSource)
      .Font(kDgFontMenu)
      .Colours(kFeClear, kFeWhite)
      .On("MsgMouseOver", "OnMouseOver", sSource)
      .On("MsgMouseOff", "OnMouseOff", sSource);
}

DgFeControl& DgFeLabel(DgFeLayout& rLayout, int iId, const char* pszText, DgFeRect sRect, const char* pszFont,
                       int iAlign, DgFeSource sSource) {
  return rLayout.Text(iId, pszText, sRect, sSource).Font(pszFont).Colours(kFeClear, kFeWhite).Align(iAlign);
}

DgFeControl& DgFePicture(DgFeLayout& rLayout, int iId, const char* pszTexture, DgFeRect sRect, DgFeSource sSource) {
  return rLayout.Text(iId, "", sRect, sSource).Texture(pszTexture).Colours(kFeWhite, kFeWhite).Font(kDgFontBody);
}

DgFeControl& DgFeHint(DgFeLayout& rLayout, int iId, const char* pszLetter, float fX, float fY, int iChooser,
                      DgFeSource sSource) {
  // Only the first letter counts: E sends L1 and anything else R1, so F for chooser 30 gives
  // "SendBtnMsg(30,R1)".
  const std::string sCommand =
      "SendBtnMsg(" + std::to_string(iChooser) + (pszLetter[0] == 'E' ? ",L1)" : ",R1)");
  return rLayout.Text(iId, pszLetter, {fX, fY, 32, 26}, sSource)
      .Font(kDgFontBody)
      .Colours(kFeWhite, kFeWhite)
      .Fez("MsgXPress", sCommand.c_str(), sSource)
      .PointerOnly();
}

// L1 and left share the back handler, R1 and right the forward one. X is left unbound, so a caller
// that wants it adds it to the result.
DgFeControl& DgFeChooser(DgFeLayout& rLayout, int iId, const char* pszChoices, const char* pszInitial, DgFeRect sRect,
                         const char* pszBack, const char* pszForward, const char* pszOver, const char* pszOff,
                         DgFeSource sSource) {
  return rLayout.Toggle(iId, pszChoices, pszInitial, sRect, sSource)
      .On("MsgMouseOver", pszOver, sSource)
      .On("MsgMouseOff", pszOff, sSource)
      .On("MsgL1Press", pszBack, sSource)
      .On("MsgLeftPress", pszBack, sSource)
      .On("MsgR1Press", pszForward, sSource)
      .On("MsgRightPress", pszForward, sSource);
}

// Links the controls into a ring in list order; the sideways links stay as they were, so callers
// may set them before or after. An empty list does nothing.
void DgFeColumn(std::initializer_list<DgFeControl*> apsControls) {
  const std::vector<DgFeControl*> aps(apsControls);
  const size_t n = aps.size();
  for (size_t i = 0; i < n; ++i) {
    DgFeControl& r = *aps[i];
    // Adding n first keeps the unsigned index from going below zero: with three controls, the
    // first leads back to (0 + 3 - 1) % 3 = 2, the last.
    r.aiNext[0] = aps[(i + n - 1) % n]->iId;
    r.aiNext[1] = aps[(i + 1) % n]->iId;
  }
}

void DgFeNameEntry(DgFeLayout& L, std::initializer_list<const char*> apszRows, const char* pszPress) {
  // The name as it is typed (the keyboard types into it too), over the keys' panel.
  L.Window(21, {160, 352, 320, 40}).Curved(0x06200ee0, 8.0f).Border(0xffffff00, 8.0f);
  L.EndWindow();
  L.Window(30, {44, 60, 552, 276}).Curved(kFePanel, 12.0f).Border(0xffffff00, 12.0f);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 20, "name", {40, 398, 560, 20}, kDgFontBody, 1);
  DgFeLabel(L, 21, "", {172, 360, 296, 24}, kDgFontMenu, 1);
  auto Key = [&L, pszPress](int iKey, const char* pszText, DgFeRect sRect) -> DgFeControl& {
    return L.Text(iKey, pszText, sRect)
        .Font(kDgFontMenu)
        .Colours(0x00000000, kFeWhite)
        .Align(1)
        .On("MsgMouseOver", "OnUPLetterOver")
        .On("MsgMouseOff", "OnUPLetterOff")
        .On("MsgXPress", pszPress);
  };
  std::vector<std::vector<DgFeControl*>> aapsKeys;
  // Ids run on from 100 across the rows and then the words: two rows of ten take 100 to 119, and
  // "done" is 122.
  int iId = 100;
  int r = 0;
  for (const char* pszRow : apszRows) {
    aapsKeys.emplace_back();
    for (int k = 0; pszRow[k] != '\0'; ++k) {
      const char szKey[2] = {pszRow[k], '\0'};
      // Rows step down from 282, so a fifth, at 106, would run into the words, whose tops are at
      // 112.
      aapsKeys.back().push_back(&Key(iId++, szKey, {72.0f + 50.0f * k, 282.0f - 44.0f * r, 42, 30}));
    }
    ++r;
  }
  aapsKeys.emplace_back();
  const char* const apszWords[3] = {"space", "delete", "done"};
  for (int k = 0; k < 3; ++k) aapsKeys.back().push_back(&Key(iId++, apszWords[k], {92.0f + 160.0f * k, 82, 136, 30}));
  // A grid with its edges joined; a short row's keys lead up and down to the keys above and
  // below them as near as there are.
  const int iRows = static_cast<int>(aapsKeys.size());
  for (int iRow = 0; iRow < iRows; ++iRow) {
    const std::vector<DgFeControl*>& aps = aapsKeys[iRow];
    const int n = static_cast<int>(aps.size());
    for (int k = 0; k < n; ++k) {
      auto Near = [&](int iOther) {
        // Adding iRows lets the row above the first, -1, wrap to the words.
        const std::vector<DgFeControl*>& apsOther = aapsKeys[(iOther + iRows) % iRows];
        const int m = static_cast<int>(apsOther.size());
        // Scales the place in this row to the other's length, multiplying before the whole-number
        // division: key 9 of ten leads to 9 * 3 / 10 = 2, "done". A row must not be empty, or its
        // neighbours would index nothing.
        return apsOther[std::min(m - 1, k * m / n)]->iId;
      };
      aps[k]->Nav(Near(iRow - 1), Near(iRow + 1), aps[(k + 1) % n]->iId, aps[(k + n - 1) % n]->iId);
    }
  }
  L.EndWindow();
}

std::string DgFeLower(const char* psz) {
  std::string s(psz);
  // The cast matters because tolower is undefined for negative values other than EOF, which a
  // plain char above 127 can give.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
