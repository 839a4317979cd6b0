// What the driver reads back of the game: the one place that knows the menus' records.
// The screen, window and control records are not laid out yet, so only whether a screen is
// current shows today; the issues that lay them out fill in the ids, the focused control
// and the message box here.
#include "lib/femenu/femenu.h"
#include "lib/system/flow/flow.h"
#include "tests/support/fedrive/fedrive.h"
#include "tests/support/fedrive/fedrive_local.h"

void FeDriveLook(S_FeDriveView* psView)
{
    *psView = S_FeDriveView();
    psView->iState = GameStateGet();
    const FeRoot* psRoot = FeGetRoot();
    psView->iMenuMode = psRoot->miInGameMenuMode;
    psView->bScreen = psRoot->mpCurrentScreen != nullptr;
    const S_WatchReport& sReport = FeDriveWatchReport();
    psView->iBallsFinished = sReport.iBallsFinished;
    psView->iOversEnded = sReport.iOversEnded;
}

bool FeDriveFindControl(int iId, S_FeDriveControl* psControl)
{
    return false;
}
