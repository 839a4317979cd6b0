// Runs a dialog of the dialog framework in a test: the test's code runs inside the modal
// run once the dialog shows, and message boxes are answered by the test's code or pressed
// at once. A dialog the test's code leaves open is ended with -2, and one that hangs is
// ended by the framework's watchdog.
#pragma once

#include <functional>

#include "platform/dialog/dialog.h"
#include "tests/support/private_display.h"

struct DialogRun {
    std::function<void(CDialog*)> fnShown;
    std::function<void(const S_DlgMessageBoxRecord*)> fnMessageBox;
    CDialog* pDialog = nullptr;
    bool bShown = false;

    static void Shown(CDialog* pDialog, void* pContext)
    {
        DialogRun* psRun = (DialogRun*)pContext;
        psRun->bShown = true;
        if (psRun->fnShown)
            psRun->fnShown(pDialog);
        // Whatever the test's code did, the run ends (EndDialog after an earlier end does
        // nothing).
        pDialog->EndDialog(-2);
    }
    static void Box(const S_DlgMessageBoxRecord* psBox, void* pContext)
    {
        DialogRun* psRun = (DialogRun*)pContext;
        if (psRun->fnMessageBox)
            psRun->fnMessageBox(psBox);
        // Pressed, unless the test's code pressed it already.
        PlatDialogTestMessageBoxPress();
    }
};

// The display for a test's dialogs: a private X server and the framework connected to it.
// Use as the first line of a test body.
#define REQUIRE_DIALOG_DISPLAY()                                                         \
    do {                                                                                 \
        REQUIRE_PRIVATE_DISPLAY();                                                       \
        ASSERT_EQ(PlatDialogInit(nullptr, nullptr), 1) << "the private display does not open"; \
    } while (0)

// Installs the hooks for one run; they stay until the next call or PlatDialogTestSetHooks(NULL).
inline void HookDialogRun(DialogRun* psRun, int iWatchdogMs = 60000)
{
    S_DlgTestHooks sHooks = {};
    sHooks.pfnShown = &DialogRun::Shown;
    sHooks.pfnMessageBox = &DialogRun::Box;
    sHooks.pContext = psRun;
    sHooks.iWatchdogMs = iWatchdogMs;
    PlatDialogTestSetHooks(&sHooks);
}

// Runs the dialog with fnShown inside its modal run; returns DoModal's result.
inline INT_PTR RunDialog(CDialog& rDialog, std::function<void(CDialog*)> fnShown,
                         std::function<void(const S_DlgMessageBoxRecord*)> fnMessageBox = {})
{
    DialogRun sRun;
    sRun.fnShown = std::move(fnShown);
    sRun.fnMessageBox = std::move(fnMessageBox);
    HookDialogRun(&sRun);
    INT_PTR iResult = rDialog.DoModal();
    PlatDialogTestSetHooks(nullptr);
    return iResult;
}
