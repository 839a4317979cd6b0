// Frontend/FONTS: the four fonts of the menus and the two of the in-game menus, made with
// the font maker from the build's DejaVu faces.
//
// The game closes the gap between glyphs by a share of the cell height (the body font by
// 0.14, the menu font by 0.04, the in-game body font by 0.1; the in-game menu font opens it
// by 0.07), so each font's glyphs are padded on either side by a little more than half that
// share: with the gap closed, the text keeps a little more than the face's own spacing, and
// the glyphs stay apart when the menus scale them up. Every shown text is lower case, which leaves the
// capitals free: the title font draws the shoulder buttons at "C" and "D" (what the layouts'
// "A" and "B" become, the hints beside a chooser), the menu font the back and select buttons
// at "B" and "K", and the flag font each team's flag or emblem at its glyph character.
#include <cmath>

#include "lib/match/database/database.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/feart.h"

namespace {

constexpr const char* kFontDir = "Frontend/FONTS";

struct PADGLYPH {
  E_DgPadGlyph eGlyph;
  const DgArtFonts* psFonts;
};

// Draws the glyph's art on a canvas the size of the cell and copies it in.
template <typename F>
void PaintCell(uint8_t* pucRgba, int iWidth, int iHeight, F fnDraw) {
  DgCanvas sCanvas = DgCanvasMake(iWidth, iHeight, static_cast<float>(iWidth), static_cast<float>(iHeight),
                                  DgHex(0xffffff00));
  fnDraw(sCanvas);
  std::copy(sCanvas.sPicture.rgba.begin(), sCanvas.sPicture.rgba.end(), pucRgba);
}

void PaintPad(uint8_t* pucRgba, int iWidth, int iHeight, const void* pData) {
  const auto* ps = static_cast<const PADGLYPH*>(pData);
  PaintCell(pucRgba, iWidth, iHeight, [ps, iWidth, iHeight](DgCanvas& rCanvas) {
    const float fSide = static_cast<float>(std::min(iWidth, iHeight));
    DgDrawPadGlyph(rCanvas, *ps->psFonts, ps->eGlyph, (static_cast<float>(iWidth) - fSide) * 0.5f,
                   (static_cast<float>(iHeight) - fSide) * 0.5f, fSide);
  });
}

struct FLAGGLYPH {
  int iGlyph;
  DgColour sColour;
};

void PaintFlag(uint8_t* pucRgba, int iWidth, int iHeight, const void* pData) {
  const auto* ps = static_cast<const FLAGGLYPH*>(pData);
  PaintCell(pucRgba, iWidth, iHeight, [ps, iWidth, iHeight](DgCanvas& rCanvas) {
    DgDrawFlagGlyph(rCanvas, ps->iGlyph, ps->sColour, 1.0f, 1.0f, static_cast<float>(iWidth) - 2.0f,
                    static_cast<float>(iHeight) - 2.0f);
  });
}

int MakeFont(const char* pszOutDir, const char* pszName, const char* pszFile, int iCell, int iPadding,
             const std::vector<DgFontSpecial>& asSpecials) {
  const DgFontRecipe sRecipe = {pszName,     pszFile, iCell, iPadding, true, asSpecials.data(),
                                static_cast<int>(asSpecials.size())};
  return DgMakeFont(pszOutDir, kFontDir, sRecipe);
}

}  // namespace

int DgGenerateFrontEndFonts(const char* pszOutDir, const char* pszSansFile, const char* pszBoldFile) {
  const DgArtFonts sFonts = {pszSansFile, pszBoldFile};
  const PADGLYPH asShoulder[2] = {{DGPAD_L1, &sFonts}, {DGPAD_R1, &sFonts}};
  const PADGLYPH asButtons[2] = {{DGPAD_TRIANGLE, &sFonts}, {DGPAD_CROSS, &sFonts}};
  const std::vector<DgFontSpecial> asTitle = {{'C', 1.3f, PaintPad, &asShoulder[0]}, {'D', 1.3f, PaintPad, &asShoulder[1]}};
  const std::vector<DgFontSpecial> asMenu = {{'B', 1.0f, PaintPad, &asButtons[0]}, {'K', 1.0f, PaintPad, &asButtons[1]}};

  // One flag for each glyph character of the team table, in the colour of the first team
  // that uses it.
  std::vector<FLAGGLYPH> asFlags;
  for (int iTeam = 0; iTeam < kTeamCount; ++iTeam) {
    const CRICKETTEAM* psTeam = TeamGetById(iTeam);
    const int iGlyph = static_cast<int>(psTeam->m_uFlagGlyph);
    bool bSeen = false;
    for (const FLAGGLYPH& r : asFlags) bSeen = bSeen || r.iGlyph == iGlyph;
    if (!bSeen) asFlags.push_back({iGlyph, DgFromAbgr(psTeam->m_uColour | 0xff000000u)});
  }
  std::vector<DgFontSpecial> asFlagCells;
  for (const FLAGGLYPH& r : asFlags) asFlagCells.push_back({r.iGlyph, 1.4f, PaintFlag, &r});

  const int bOk = MakeFont(pszOutDir, "fontbod", pszSansFile, 20, 2, {}) &&
                  MakeFont(pszOutDir, "fonttil", pszBoldFile, 28, 0, asTitle) &&
                  MakeFont(pszOutDir, "fontmnu", pszSansFile, 24, 1, asMenu) &&
                  MakeFont(pszOutDir, "fontflg", pszSansFile, 20, 0, asFlagCells) &&
                  MakeFont(pszOutDir, "font5", pszSansFile, 18, 2, {}) &&
                  MakeFont(pszOutDir, "font6", pszSansFile, 20, 0, {});
  DgTextRelease();
  return bOk;
}
