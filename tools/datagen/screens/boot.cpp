// The permanent screens and the first ones: the boot screen the profile check runs over,
// the frame drawn around every screen, the backdrop the background movie plays on, and
// press start.
#include "tools/datagen/screens/screens.h"

namespace {

// The title picture over the whole screen, in the six tiles of the screen's background.
void TitleTiles(DgFeScreen& rScreen) {
  rScreen.Tiles("t_title1", "t_title2", "t_title3", "t_title4", "t_title5", "t_title6");
}

}  // namespace

void DgFeScreensBoot(DgFeLayout& L) {
  DgFeScreen& s = L.Screen(139).Defaults(0, 1);
  TitleTiles(s);
  // The profile check's messages come up over the picture; the screen has nothing to press.
  L.Window(0, kFeWholeScreen);
  DgFeLabel(L, 1, "", {0, 34, 640, 30}, kDgFontMenu, 1);
  L.EndWindow();
}

void DgFeScreensFrame(DgFeLayout& L) {
  L.Screen(256).Defaults(0, 2);
  // Bands behind the header and the footers (drawn before any control).
  L.Window(20, {0, 434, 640, 46}).Gradient(0x0a2e16f0, 0x0a2e16f0, 0x16502af0, 0x16502af0);
  L.EndWindow();
  L.Window(21, {0, 0, 640, 38}).Gradient(0x0a2814f0, 0x0a2814f0, 0x12442270, 0x12442270);
  L.EndWindow();
  L.Window(22, {0, 433, 640, 2}).Flat(kFeGold);
  L.EndWindow();
  L.Window(0, kFeWholeScreen);
  // The header (its text set by each screen) and the icon at the right.
  DgFeLabel(L, 6, "", {20, 442, 540, 28}, kDgFontTitle, 0);
  DgFePicture(L, 7, "quillary_logo", {594, 437, 40, 40});
  // The left footer: the back button's glyph and what it does; the pointer can press it.
  DgFePicture(L, 3, "TRI", {10, 5, 28, 28});
  DgFeLabel(L, 2, "back", {44, 9, 220, 20}, kDgFontBody, 0)
      .On("MsgMouseOver", "OnMouseOverNoWindow")
      .On("MsgMouseOff", "OnMouseOffNoWindow")
      .Fez("MsgXPress", "ScreenGoBack()");
  // The right footer: the select button and what it does on this screen.
  DgFeLabel(L, 4, "select", {370, 9, 224, 20}, kDgFontBody, 2);
  DgFePicture(L, 5, "X", {602, 5, 28, 28});
  // The extra hint between the footers (the square button and what it does), clear until a
  // screen shows it: the caption's text and the glyph's picture start at alpha 0.
  DgFePicture(L, 9, "SQR", {276, 5, 28, 28}).Colours(0xffffff00, kFeWhite);
  DgFeLabel(L, 8, "details", {308, 9, 60, 20}, kDgFontBody, 0).Colours(kFeClear, 0xffffff00);
  L.EndWindow();
}

void DgFeScreensBackdrop(DgFeLayout& L) {
  // Every tile shows the background movie's texture (a still of the outfield until the
  // movie plays), so the mown stripes run across the whole screen.
  L.Screen(257).Defaults(0, 1).Tiles("movie", "movie", "movie", "movie", "movie", "movie");
  L.Window(0, kFeWholeScreen).Hidden();
  DgFeLabel(L, 1, "", {0, 0, 640, 24}, kDgFontBody, 0);
  L.EndWindow();
}

void DgFeScreensPressStart(DgFeLayout& L) {
  // 136 after the front end loads, 137 after the promotional or credits movie: the title
  // picture with one pulsing caption; X (or Enter) goes on to the main menu. The screen
  // takes X and start itself as well, so that they go on wherever the pointer stands (in
  // pointer mode nothing is focused while the pointer is off the caption).
  for (int iScreen : {136, 137}) {
    DgFeScreen& s = L.Screen(iScreen)
                        .Defaults(0, 110)
                        .Fez("MsgSetHeader", "SetHeader(NULL)")
                        .On("MsgXPress", "OnPressStartX")
                        .On("MsgStartPress", "OnPressStartX");
    TitleTiles(s);
    DgFePanel(L, 110, {230, 62, 180, 38}, kFePanel);
    L.Window(0, kFeWholeScreen);
    DgFeButton(L, 110, "continue", {230, 68, 180, 26}).Align(1).On("MsgXPress", "OnPressStartX");
    L.EndWindow();
  }
}
