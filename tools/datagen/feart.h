// The front end's drawings that its fonts and its pictures share: the pad's buttons, the
// teams' flags and emblems, their shields and roundels. Each draws into a box of the canvas
// (units, y down) with the picture kit of fedraw.h.
#pragma once

#include <cstdint>

#include "tools/datagen/fedraw.h"

// The pad's buttons as the menus show them.
enum E_DgPadGlyph : int {
  DGPAD_CROSS = 0,   // select: a blue cross
  DGPAD_TRIANGLE,    // back: a green triangle
  DGPAD_CIRCLE,      // a red circle
  DGPAD_SQUARE,      // a pink square
  DGPAD_SELECT,      // the select button
  DGPAD_L1,          // the shoulder buttons
  DGPAD_R1,
  DGPAD_L2,
  DGPAD_R2,
  DGPAD_LEFT_RIGHT,  // the pad's left and right
};

// Font files the drawings set their text in (the build's DejaVu faces).
struct DgArtFonts {
  const char* pszSans;
  const char* pszBold;
};

// The button in the square box (x, y, side).
void DgDrawPadGlyph(DgCanvas& rCanvas, const DgArtFonts& rFonts, E_DgPadGlyph eGlyph, float fX, float fY, float fSide);

// A team's second colour: white on a dark colour, a deep green-black on a light one.
DgColour DgTeamContrast(DgColour sColour);

// The flag or emblem of a flag-glyph character (the team table's glyph field) in the team's
// colour, filling the box (x, y, w, h): a flag for the nations, a pennant for the
// invitational elevens, a shield for the counties and touring sides, a roundel for the
// states, and a plain white flag for '0' (no flag).
void DgDrawFlagGlyph(DgCanvas& rCanvas, int iGlyph, DgColour sColour, float fX, float fY, float fW, float fH);

// The outlines of the team pictures on a canvas of one size (the pictures fill it, x and y
// 0 to fSide), worked out once and coloured for every team.
struct DgTeamArt {
  float fSide;
  DgMask sShieldShadow, sShieldRim, sShield, sChevron, sBats;
  DgMask sRoundelShadow, sRoundelRim, sRoundel, sRing, sStumps, sBall, sSeam;
};
DgTeamArt DgMakeTeamArt(const DgCanvas& rCanvas, float fSide);
// The shield of a team's badge in its colour with its three-letter code; bSecond draws the
// second badge (the colours swapped).
void DgDrawTeamShield(DgCanvas& rCanvas, const DgTeamArt& rArt, const DgArtFonts& rFonts, DgColour sColour,
                      const char* pszCode, bool bSecond);
// The roundel of a team's logo likewise, with stumps and a ball over its code.
void DgDrawTeamRoundel(DgCanvas& rCanvas, const DgTeamArt& rArt, const DgArtFonts& rFonts, DgColour sColour,
                       const char* pszCode, bool bSecond);
