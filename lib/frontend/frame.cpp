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

}  // namespace

FeButton* FeGetScreenButton(int iScreenId, int iWindowId, int iButtonId)
{
    FeScreen* psScreen = FeFindScreen(FeGetRoot()->mpScreenList, iScreenId);
    if (psScreen == NULL || psScreen->pWindows == NULL)
        return NULL;
    FeWindow* psWindow = FeFindWindow(psScreen->pWindows, iWindowId);
    if (psWindow == NULL || psWindow->pButtons == NULL)
        return NULL;
    return ListFindButton(psWindow->pButtons, iButtonId);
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
    ShowPair(2, 3, iShow, NULL);
}

FeButton* FeFrameShowRightFooter(int iShow)
{
    FeButton* psGlyph = NULL;
    ShowPair(4, 5, iShow, &psGlyph);
    return psGlyph;
}
