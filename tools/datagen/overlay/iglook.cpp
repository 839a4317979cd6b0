// The pieces the overlay's screens share (see overlay.h).
#include <string>
#include <vector>

#include "tools/datagen/overlay/overlay.h"

// Builds the windows and controls that the overlay's screens are made of, on top of the layout's
// Window, Text and Path calls. The helpers that return a window leave it open, so the caller adds
// its controls and then calls EndWindow, while IgBadges opens and closes its own. Controls are
// joined for moving the focus through aiNext, where slot 0 holds the id before and slot 1 the id
// after. Heights grow upwards, so a list runs down the screen by subtracting from y.
DgFeWindow& IgPanel(DgFeLayout& rLayout, int iId, DgFeRect sRect, uint32_t uColour, DgFeSource sSource) {
  DgFeWindow& r = rLayout.Window(iId, sRect, sSource).Flat(uColour);
  r.uBorder = kIgClear;
  return r;
}

DgFeWindow& IgBandPanel(DgFeLayout& rLayout, int iId, DgFeRect sRect, DgFeSource sSource) {
  // The gradient's corners: bottom left, bottom right, top right, top left.
  DgFeWindow& r = rLayout.Window(iId, sRect, sSource).Gradient(0x0b1d42f0, 0x1c4a9af0, 0x1c4a9af0, 0x0b1d42f0);
  r.uBorder = kIgGold;
  r.fBorder = 2.0f;
  return r;
}

DgFeWindow& IgBoard(DgFeLayout& rLayout, int iId, DgFeRect sRect, DgFeSource sSource) {
  DgFeWindow& r = IgPanel(rLayout, iId, sRect, kIgDeep, sSource);
  r.uBorder = kIgGold;
  r.fBorder = 1.0f;
  return r;
}

DgFeControl& IgGoTo(DgFeControl& rControl, int iScreen, DgFeSource sSource) {
  // Screen 35 gives the text "GoToScreen(35)". The string is a local that ends with this call, so
  // Fez must not hold on to the pointer itself.
  const std::string s = "GoToScreen(" + std::to_string(iScreen) + ")";
  return rControl.Fez("MsgXPress", s.c_str(), sSource);
}

DgFeControl& IgLabel(DgFeLayout& rLayout, int iId, const char* pszText, DgFeRect sRect, int iAlign, uint32_t uColour,
                     const char* pszFont, DgFeSource sSource) {
  return rLayout.Text(iId, pszText, sRect, sSource).Font(pszFont).Colours(kIgClear, uColour).Align(iAlign);
}

DgFeControl& IgEntry(DgFeLayout& rLayout, int iId, const char* pszText, DgFeRect sRect, DgFeSource sSource) {
  return rLayout.Text(iId, pszText, sRect, sSource)
      .Font(kIgFontCaption)
      .Colours(kIgClear, kIgWhite)
      .Align(1)
      .On("MsgMouseOver", "OnMouseOver", sSource)
      .On("MsgMouseOff", "OnMouseOff", sSource);
}

DgFeControl& IgPicture(DgFeLayout& rLayout, int iId, const char* pszTexture, DgFeRect sRect, bool bShown,
                       DgFeSource sSource) {
  return rLayout.Text(iId, "", sRect, sSource)
      .Texture(pszTexture)
      .Colours(bShown ? kIgWhite : kIgClear, kIgWhite)
      .Font(kIgFontFigures);
}

DgFeControl& IgBar(DgFeLayout& rLayout, int iId, DgFeRect sRect, uint32_t uColour, DgFeSource sSource) {
  return rLayout.Text(iId, "", sRect, sSource).Colours(uColour, kIgWhite).Font(kIgFontFigures);
}

DgFeControl& IgLine(DgFeLayout& rLayout, int iId, DgFeSource sSource) {
  DgFeControl& r = rLayout.Path(iId, "", 0.0f, 0.0f, sSource);
  r.uBack = kIgWhite;
  r.fDepth = 0.15f;  // in front of its window's background
  return r;
}

void IgSummaryLines(DgFeLayout& L, float fTop) {
  // Who plays whom, the competition and the ground, the two score lines, the state of play
  // and the run rate asked for, each from the board's left margin: the code places each line
  // at x 95 with room to its right (a centred text would sit right of the board's middle).
  IgLabel(L, 1, "", {95, fTop, 456, 24}, 0, kIgGold);
  IgLabel(L, 6, "", {95, fTop - 24, 456, 22}, 0, kIgSoft, kIgFontFigures);
  IgLabel(L, 7, "", {95, fTop - 44, 456, 22}, 0, kIgSoft, kIgFontFigures);
  IgLabel(L, 8, "", {95, fTop - 74, 456, 24}, 0);
  IgLabel(L, 9, "", {95, fTop - 98, 456, 24}, 0);
  IgLabel(L, 4, "", {95, fTop - 126, 456, 24}, 0, kIgGold);
  IgLabel(L, 5, "", {95, fTop - 148, 456, 22}, 0, kIgSoft, kIgFontFigures);
}

void IgBadges(DgFeLayout& L, float fY) {
  L.Window(802, {0, fY, 640, 64});
  // The two badges mirror each other on the 640 wide screen: 52 units are free on the left, and
  // 524 + 64 = 588 leaves 52 on the right.
  IgPicture(L, 26, "b_eng", {52, 0, 64, 64});
  IgPicture(L, 25, "b_aus", {524, 0, 64, 64});
  L.EndWindow();
}

void IgColumn(std::initializer_list<DgFeControl*> apsControls) {
  const std::vector<DgFeControl*> aps(apsControls);
  const size_t n = aps.size();
  for (size_t i = 0; i < n; ++i) {
    // Adding n before taking 1 away keeps the unsigned index from wrapping below zero: with three
    // controls, i = 0 gives (0 + 3 - 1) % 3 = 2, the last one. A single control links to itself,
    // and an empty list never reaches the modulo.
    aps[i]->aiNext[0] = aps[(i + n - 1) % n]->iId;
    aps[i]->aiNext[1] = aps[(i + 1) % n]->iId;
  }
}

std::vector<DgFeControl*> IgMenu(DgFeLayout& L, std::initializer_list<IgMenuRow> asRows, float fX, float fY,
                                 float fWidth, float fStep, DgFeSource sSource) {
  std::vector<DgFeControl*> aps;
  float y = fY;
  for (const IgMenuRow& r : asRows) {
    // The address is kept while later rows are still being added, so the layout must not move its
    // controls once they are made.
    aps.push_back(&IgEntry(L, r.iId, r.pszText, {fX, y, fWidth, 24}, sSource));
    y -= fStep;
  }
  const size_t n = aps.size();
  for (size_t i = 0; i < n; ++i) {
    aps[i]->aiNext[0] = aps[(i + n - 1) % n]->iId;
    aps[i]->aiNext[1] = aps[(i + 1) % n]->iId;
  }
  return aps;
}

void IgMenuMatchShift(const std::vector<DgFeControl*>& aps, int iFirst, int iLast) {
  for (DgFeControl* ps : aps)
    if (ps->iId < iFirst || ps->iId > iLast) ps->sRect.fY -= 2;
}
