// The frame screen's footers and icon, and finding a control of any loaded screen.
#include "lib/femenu/femenu.h"
#include "lib/frontend/frontend.h"

namespace {

constexpr int kFrameScreenId = 256;

// Sets or clears the visible state of both controls; false when either is missing.
bool ShowPair(int iFirst, int iSecond, int iShow, FeButton** ppsSecond)
{
    FeButton* psFirst = FeGetScreenButton(kFrameScreenId, 0, iFirst);
    FeButton* psSecond = psFirst != NULL ? FeGetScreenButton(kFrameScreenId, 0, iSecond) : NULL;
    if (ppsSecond != NULL)
        *ppsSecond = psSecond;
    if (psSecond == NULL)
        return false;
    FeButtonSetVisible(psFirst, iShow & 1);
    FeButtonSetVisible(psSecond, iShow & 1);
    return true;
}

// A footer shown again after a change of screen put it out of sight: its glyph's picture
// and its caption's text opaque, the caption enabled.
void Reveal(FeButton* psCaption, FeButton* psGlyph)
{
    if (psCaption != NULL && (psCaption->eType == FEBT_TEXTBUTTON || psCaption->eType == FEBT_IMAGEBUTTON)) {
        psCaption->sText.sTextColour.alpha = 255;
        FeButtonEnable(psCaption);
    }
    if (psGlyph != NULL && (psGlyph->eType == FEBT_TEXTBUTTON || psGlyph->eType == FEBT_IMAGEBUTTON))
        psGlyph->sText.sBackColour.alpha = 255;
}

}  // namespace

FeButton* FeGetScreenButton(int iScreenId, int iWindowId, int iButtonId)
{
    FeWindow* psWindow = FeGetScreenWindow(iScreenId, iWindowId);
    if (psWindow == NULL || psWindow->pButtons == NULL)
        return NULL;
    return ListFindButton(psWindow->pButtons, iButtonId);
}

FeWindow* FeGetScreenWindow(int iScreenId, int iWindowId)
{
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, iScreenId);
    if (psScreen == NULL || psScreen->pWindows == NULL)
        return NULL;
    return FeFindWindow(psScreen->pWindows, iWindowId);
}

void FeFrameSetIcon(const char* pszTexture)
{
    if (pszTexture == NULL)
        return;
    FeButton* psIcon = FeGetScreenButton(kFrameScreenId, 0, 7);
    if (psIcon != NULL)
        FeButtonSetTexture(psIcon, pszTexture);
}

void FeFrameShowLeftFooter(int iShow)
{
    FeButton* psGlyph = NULL;
    if (ShowPair(2, 3, iShow, &psGlyph) && (iShow & 1) != 0)
        Reveal(NULL, psGlyph);
}

FeButton* FeFrameShowRightFooter(int iShow)
{
    FeButton* psGlyph = NULL;
    if (ShowPair(4, 5, iShow, &psGlyph) && (iShow & 1) != 0)
        Reveal(FeGetScreenButton(kFrameScreenId, 0, 4), psGlyph);
    return psGlyph;
}

void FeFrameShowExtraButtons(int iShow)
{
    if (iShow != 0) {
        FeButton* psCaption = FeGetScreenButton(kFrameScreenId, 0, 8);
        FeButton* psGlyph = FeGetScreenButton(kFrameScreenId, 0, 9);
        if (psCaption != NULL && (psCaption->eType == FEBT_TEXTBUTTON || psCaption->eType == FEBT_IMAGEBUTTON))
            psCaption->sText.sTextColour.alpha = 255;
        if (psGlyph != NULL && (psGlyph->eType == FEBT_TEXTBUTTON || psGlyph->eType == FEBT_IMAGEBUTTON))
            psGlyph->sText.sBackColour.alpha = 255;
    }
    ShowPair(8, 9, iShow, NULL);
}
