// What the driver reads back of the game: the one place that knows the menus' records.
// The current screen, its current window and focused control, and the message box open
// over it (the window 333 of the screen, whose control 0 holds the text), are read here.
#include "lib/femenu/femenu.h"
#include "lib/overlay/overlay.h"
#include "lib/match/setup/setup.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/pad/pad.h"
#include "tests/support/fedrive/fedrive.h"
#include "tests/support/fedrive/fedrive_local.h"

namespace {

void ReadControl(const FeButton* psButton, S_FeDriveControl* psControl)
{
    psControl->iId = FeButtonGetId(psButton);
    psControl->iKind = (int)psButton->eType;
    const char* pszText = FeButtonGetText(psButton);
    psControl->sText = pszText != nullptr ? pszText : "";
    psControl->bEnabled = FeButtonIsEnabled(psButton) > 0;
    psControl->bHighlighted = FeButtonIsHighlighted(psButton) != 0;
    if (psButton->eType == FEBT_TEXTBUTTON || psButton->eType == FEBT_IMAGEBUTTON) {
        psControl->fX = psButton->sText.fX;
        psControl->iAlpha = psButton->eType == FEBT_IMAGEBUTTON ? psButton->sText.sBackColour.alpha
                                                                : psButton->sText.sTextColour.alpha;
    } else if (psButton->eType == FEBT_TOGGLEBUTTON)
        psControl->fX = psButton->sToggle.fX;
}

}  // namespace

void FeDriveLook(S_FeDriveView* psView)
{
    *psView = S_FeDriveView();
    psView->iState = GameStateGet();
    const FeRoot* psRoot = FeGetRoot();
    psView->iMenuMode = psRoot->miInGameMenuMode;
    psView->iOverlayState = IgGetOverlayState();
    for (int i = 0; i < 4; ++i) {
        psView->aiControllerSide[i] = MatchSetupGetControllerSide(i);
        const S_Pad* psPad = theGame()->apControllerPads[i];
        psView->aiPadSlotDevice[i] = psPad != nullptr ? psPad->iDeviceKind : -1;
    }
    const FeScreen* psScreen = psRoot->mpCurrentScreen;
    psView->bScreen = psScreen != nullptr;
    if (psScreen != nullptr) {
        psView->iScreen = psScreen->usId;
        psView->bWindow = psScreen->pCurrentWindow != nullptr;
        if (psView->bWindow)
            psView->iWindow = (uint16_t)psScreen->pCurrentWindow->iId;
        psView->bFocus = psScreen->pFocusedButton != nullptr;
        if (psView->bFocus)
            ReadControl(psScreen->pFocusedButton, &psView->sFocus);
        // An open box is the screen's current window (a screen may lay out a window 333 of
        // its own, the layer drawn over the player screens' 3D player).
        const FeWindow* psBox = psScreen->pCurrentWindow != nullptr && psScreen->pCurrentWindow->iId == kFeMessageWindowId
                                    ? psScreen->pCurrentWindow
                                    : nullptr;
        psView->bMessageBox = psBox != nullptr;
        if (psBox != nullptr && psBox->pButtons != nullptr) {
            const char* pszText = FeButtonGetText(ListFindButton(psBox->pButtons, 0));
            psView->sMessageBox = pszText != nullptr ? pszText : "";
        }
    }
    const S_WatchReport& sReport = FeDriveWatchReport();
    psView->iBallsFinished = sReport.iBallsFinished;
    psView->iOversEnded = sReport.iOversEnded;
}

bool FeDriveFindControl(int iId, S_FeDriveControl* psControl)
{
    const FeScreen* psScreen = FeGetRoot()->mpCurrentScreen;
    if (psScreen == nullptr)
        return false;
    const FeButton* psButton = nullptr;
    if (psScreen->pCurrentWindow != nullptr && psScreen->pCurrentWindow->pButtons != nullptr)
        psButton = ListFindButton(psScreen->pCurrentWindow->pButtons, iId);
    if (psButton == nullptr && psScreen->pButtons != nullptr)
        psButton = ListFindButton(psScreen->pButtons, iId);
    if (psButton == nullptr)
        return false;
    ReadControl(psButton, psControl);
    return true;
}
