// The dialog framework's own records: one S_DlgWindow per running dialog, one S_DlgNode per
// window (the dialog and each control). Private to platform/dialog.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dialog/dialog.h"

struct S_DlgIcon {
    GdkPixbuf* pPixbuf;
    int iWidth;
    int iHeight;
};

struct S_DlgComboItem {
    std::string sText;
    DWORD_PTR uData;
};

struct S_DlgNode {
    S_DlgWindow* psOwner = nullptr;
    UINT uId = 0;
    E_DlgItemKind eKind = DLGK_DIALOG;
    DWORD uStyle = 0;
    std::string sText;
    RECT sRect = {0, 0, 0, 0};  // pixels, client area
    GtkWidget* pWidget = nullptr;
    CWnd sHandle;  // what GetDlgItem hands out

    // Combo box
    std::vector<S_DlgComboItem> asItems;
    int iSel = -1;
    // Trackbar
    int iMin = 0, iMax = 100, iPos = 0, iLine = 1, iPage = 20;
    bool bTracking = false;
};

struct S_DlgPaint {
    cairo_t* pCairo;
    S_DlgWindow* psWindow;
    // The last icon drawn (for the test hook).
    bool bIconDrawn;
    int iIconX, iIconY;
    HICON hIcon;
};

struct S_DlgWindow {
    CDialog* pDialog = nullptr;
    const S_DlgTemplate* psTemplate = nullptr;
    GtkWidget* pWindow = nullptr;
    GtkWidget* pFixed = nullptr;
    S_DlgNode sSelf;
    std::vector<std::unique_ptr<S_DlgNode>> apControls;  // tab order
    std::vector<CWnd*> apBound;                           // handles given by DDX_Control
    int iBaseX = 0, iBaseY = 0;                           // dialog font's average character
    int iResult = 0;
    bool bEnded = false;
    bool bInLoop = false;
    // Above 0 while the framework itself changes a control: GTK's signals from such a change
    // are not the user's and report nothing.
    int iQuiet = 0;
    HICON hBigIcon = nullptr, hSmallIcon = nullptr;
    bool bSimulatedIconic = false;
    bool bToolTips = false;
    CToolTipCtrl sToolTip;
    GtkWidget* pTipWindow = nullptr;
    GtkWidget* pTipLabel = nullptr;
    S_DlgPaint* psPaint = nullptr;
};

// Runs a message through a dialog's message map; true when an entry took it.
struct DlgDispatch {
    static bool Send(CDialog* pDialog, UINT uMessage, WPARAM wParam, LPARAM lParam, LRESULT* plResult);
    static S_DlgWindow* Window(const CDialog* pDialog) { return pDialog ? pDialog->m_psWindow : nullptr; }
};

// dialog.cpp
bool DlgDisplayOpen(void);
S_DlgNode* DlgFindControl(const S_DlgWindow* psWindow, UINT uId);
void DlgReportScroll(S_DlgNode* psNode, UINT uCode);
// The tooltip text a control would show; false when it shows none.
bool DlgQueryToolTip(S_DlgNode* psNode, std::string* psText);
void DlgPaint(S_DlgWindow* psWindow, cairo_t* pCairo, S_DlgPaint* psOut);

// app.cpp
int DlgRunMessageBox(GtkWindow* pOwner, const char* pszText, const char* pszCaption, UINT uType);
const S_DlgTestHooks* DlgTestHooks(void);
GtkWidget* DlgOpenMessageBox(void);

// script.cpp
// With TV_DIALOG_SCRIPT set, installs the test hooks that carry out its script.
void DlgScriptInstall(void);
