// The pieces the screen groups share (see screens.h).
#include "tools/datagen/screens/screens.h"

#include <string>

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
  const std::string sCommand =
      "SendBtnMsg(" + std::to_string(iChooser) + (pszLetter[0] == 'E' ? ",L1)" : ",R1)");
  return rLayout.Text(iId, pszLetter, {fX, fY, 32, 26}, sSource)
      .Font(kDgFontBody)
      .Colours(kFeWhite, kFeWhite)
      .Fez("MsgXPress", sCommand.c_str(), sSource)
      .PointerOnly();
}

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

void DgFeColumn(std::initializer_list<DgFeControl*> apsControls) {
  const std::vector<DgFeControl*> aps(apsControls);
  const size_t n = aps.size();
  for (size_t i = 0; i < n; ++i) {
    DgFeControl& r = *aps[i];
    r.aiNext[0] = aps[(i + n - 1) % n]->iId;
    r.aiNext[1] = aps[(i + 1) % n]->iId;
  }
}
