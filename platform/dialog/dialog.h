// A small dialog framework for the configuration tool, shaped like the Windows one the tool
// was designed on (an application object, modal dialogs built from templates, message maps,
// data exchange, common controls, tooltips, message boxes) and drawn by GTK 3. It offers
// what one settings dialog needs and nothing more. Only this module talks to GTK; callers
// see these classes and the Win32-style names below.
//
// Everything runs on the main thread. The framework owns the windows and the controls of a
// dialog while it runs; the CWnd objects a caller holds are handles onto them, and a handle
// onto a control the dialog does not hold is a null control that accepts every call and does
// nothing.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------------------
// Basic types and values

typedef int BOOL;
typedef uint32_t UINT;
typedef uint32_t DWORD;
typedef uint32_t COLORREF;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef uintptr_t DWORD_PTR;

#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif

constexpr COLORREF RGB(uint32_t r, uint32_t g, uint32_t b)
{
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
constexpr uint32_t GetRValue(COLORREF c) { return c & 0xFF; }
constexpr uint32_t GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr uint32_t GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }
constexpr WPARAM MAKEWPARAM(uint32_t uLow, uint32_t uHigh) { return (WPARAM)((uLow & 0xFFFF) | ((uHigh & 0xFFFF) << 16)); }

// A window: the dialog or one of its controls.
struct S_DlgNode;
typedef S_DlgNode* HWND;
// An icon made from a picture (see AfxCreateIcon); icons live as long as the program.
struct S_DlgIcon;
typedef S_DlgIcon* HICON;
typedef S_DlgIcon* HCURSOR;
// A drawing context during a paint.
struct S_DlgPaint;
typedef S_DlgPaint* HDC;

struct RECT {
    int32_t left, top, right, bottom;
};
struct CRect : RECT {
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int32_t l, int32_t t, int32_t r, int32_t b) : RECT{l, t, r, b} {}
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};

// Dialog results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
// The id of a control that needs none (labels).
constexpr UINT IDC_STATIC = 0xFFFF;

// Message boxes.
constexpr UINT MB_OK = 0x00;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONMASK = 0xF0;

// Messages a message map routes.
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_ICONERASEBKGND = 0x0027;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_HSCROLL = 0x0114;

// Notification codes of WM_COMMAND.
constexpr UINT BN_CLICKED = 0;
constexpr UINT CBN_SELCHANGE = 1;

// Scroll codes a trackbar reports with WM_HSCROLL.
constexpr UINT TB_LINEUP = 0;
constexpr UINT TB_LINEDOWN = 1;
constexpr UINT TB_PAGEUP = 2;
constexpr UINT TB_PAGEDOWN = 3;
constexpr UINT TB_THUMBPOSITION = 4;
constexpr UINT TB_THUMBTRACK = 5;
constexpr UINT TB_TOP = 6;
constexpr UINT TB_BOTTOM = 7;
constexpr UINT TB_ENDTRACK = 8;

// Combo box answers.
constexpr int CB_ERR = -1;

// Tooltips.
constexpr UINT TTN_NEEDTEXTA = 0u - 520u;
constexpr UINT TTF_IDISHWND = 0x0001;
constexpr DWORD TTDT_AUTOMATIC = 0;
constexpr DWORD TTDT_RESHOW = 1;
constexpr DWORD TTDT_AUTOPOP = 2;
constexpr DWORD TTDT_INITIAL = 3;

// System metrics.
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
int GetSystemMetrics(int nIndex);

// Virtual keys the test hook can deliver.
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;  // Page Up
constexpr UINT VK_NEXT = 0x22;   // Page Down
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;

// Notification header and the tooltip text request.
struct NMHDR {
    HWND hwndFrom;     // the tooltip control
    UINT_PTR idFrom;   // the tool: a window handle when uFlags holds TTF_IDISHWND
    UINT code;
};
struct TOOLTIPTEXTA {
    NMHDR hdr;
    char* lpszText;    // the text to show; the handler points it at its own text
    char szText[80];
    void* hinst;
    UINT uFlags;
    LPARAM lParam;
};

// The control id of a window (0 for the dialog itself or a null handle).
int GetDlgCtrlID(HWND hWnd);

// The controls' library needs no start-up here.
inline void InitCommonControls(void) {}

// ---------------------------------------------------------------------------------------
// Dialog templates: tables in code, registered by id as a program's resources would be.

enum E_DlgItemKind : uint32_t {
    DLGK_DIALOG = 0,  // the dialog itself (never a template row)
    DLGK_PUSHBUTTON = 1,
    DLGK_RADIOBUTTON,
    DLGK_COMBOBOX,
    DLGK_STATIC,
    DLGK_TRACKBAR
};

// Styles (only those the framework honours or records).
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_FIXEDSYS = 0x08;
constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
constexpr DWORD BS_AUTORADIOBUTTON = 0x09;
constexpr DWORD BS_FLAT = 0x8000;
constexpr DWORD CBS_DROPDOWNLIST = 0x03;
constexpr DWORD CBS_AUTOHSCROLL = 0x40;
constexpr DWORD CBS_SORT = 0x100;
constexpr DWORD TBS_HORZ = 0x00;
constexpr DWORD TBS_TOP = 0x04;
constexpr DWORD TBS_NOTICKS = 0x10;

// One control: position and size in dialog units.
struct S_DlgItemTemplate {
    UINT uId;             // IDC_STATIC for a control nobody addresses
    E_DlgItemKind eKind;
    const char* pszCaption;  // NULL: none
    int16_t x, y, cx, cy;
    DWORD uStyle;
};

struct S_DlgTemplate {
    UINT uId;
    const char* pszCaption;
    int16_t cx, cy;          // dialog units
    const char* pszFont;     // "MS Shell Dlg" and the like become the desktop's sans font
    int iPointSize;
    DWORD uStyle;
    DWORD uExStyle;
    const S_DlgItemTemplate* pasItems;  // in tab order
    UINT uItemCount;
};

// Makes a template known under its id (a later one of the same id replaces it). The table
// must outlive the dialogs built from it.
void AfxRegisterDialogTemplate(const S_DlgTemplate* psTemplate);

// ---------------------------------------------------------------------------------------
// Icons

// An icon from a picture of uWidth x uHeight pixels, 24 bits each (red, green, blue rows,
// top first). The pixels are copied. NULL for a bad size or a NULL picture.
HICON AfxCreateIcon(int iWidth, int iHeight, const uint8_t* pRgb);
// Registers an icon resource under an id (see CWinApp::LoadIcon).
void AfxRegisterIconResource(UINT uId, HICON hIcon);
// The icon registered under the id, or NULL (what CWinApp::LoadIcon answers).
HICON AfxFindIconResource(UINT uId);

// ---------------------------------------------------------------------------------------
// Windows and controls

class CDialog;
class CScrollBar;
class CToolTipCtrl;

// A handle onto a window. Controls' classes add no data of their own, so a CWnd* from
// GetDlgItem may be used as the control's class, as callers of this framework expect.
class CWnd {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND GetSafeHwnd() const { return m_hWnd; }
    int GetDlgCtrlID() const;
    // Returns nonzero when the window was disabled before the call.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    void SetWindowText(const char* pszText);
    // Copies at most nMaxCount - 1 characters and a terminator; returns the count copied.
    int GetWindowText(char* pszText, int nMaxCount) const;
    BOOL IsIconic() const;
    void GetClientRect(RECT* psRect) const;
    // Returns the previous icon of that size.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;
    // Routes a message through the window's message map (a dialog's); 0 when nothing
    // handled it. Controls route nothing.
    LRESULT SendMessage(UINT uMessage, WPARAM wParam = 0, LPARAM lParam = 0);
    // A message box owned by this window (modal to it); returns IDOK.
    int MessageBox(const char* pszText, const char* pszCaption = nullptr, UINT uType = MB_OK);
    // Lets the window's controls ask for their tooltip texts (TTN_NEEDTEXTA).
    BOOL EnableToolTips(BOOL bEnable = TRUE);

    // Buttons (radio buttons): 1 checked, 0 not.
    int GetCheck() const;
    void SetCheck(int nCheck);

    HWND m_hWnd = nullptr;
};

class CButton : public CWnd {};
class CStatic : public CWnd {};
class CScrollBar : public CWnd {};

// Drop-down list combo box, never sorted.
class CComboBox : public CWnd {
public:
    int GetCount() const;
    // Appends; returns the new entry's index, or CB_ERR.
    int AddString(const char* pszText);
    // Returns the count of entries left, or CB_ERR for a bad index.
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCurSel() const;
    // Selects an entry (-1: none). Returns the index, or CB_ERR for -1 or a bad index.
    int SetCurSel(int nSelect);
    // An entry's text: at most uSize - 1 characters and a terminator; returns the length
    // copied, or CB_ERR for a bad index (pszText then holds "").
    int GetLBText(int nIndex, char* pszText, size_t uSize) const;
    int GetLBTextLen(int nIndex) const;
    // Item data: CB_ERR for a bad index.
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    DWORD_PTR GetItemData(int nIndex) const;
    // The first entry after nIndexStart (-1: from the start, going round to it) whose whole
    // text equals pszFind without regard to case, or CB_ERR.
    int FindStringExact(int nIndexStart, const char* pszFind) const;
};

// Horizontal trackbar. Every position is clamped to the range. Keys move it by its own
// steps before it reports the scroll: the left and up arrows by a line down (TB_LINEUP),
// right and down by a line up (TB_LINEDOWN), Page Up and Page Down by a page (TB_PAGEUP,
// TB_PAGEDOWN), Home and End to the ends (TB_TOP, TB_BOTTOM); each key then reports
// TB_ENDTRACK. Dragging reports TB_THUMBTRACK while it moves, then TB_THUMBPOSITION at the
// end position and TB_ENDTRACK.
class CSliderCtrl : public CWnd {
public:
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetPos(int nPos);
    int GetPos() const;
    int SetLineSize(int nSize);
    int GetLineSize() const;
    int SetPageSize(int nSize);
    int GetPageSize() const;
};

// The framework's tooltip control, shared by the dialog's controls.
class CToolTipCtrl {
public:
    void SetDelayTime(DWORD dwDuration, int iTime);
    int GetDelayTime(DWORD dwDuration) const;
    void SetTipBkColor(COLORREF clr);
    COLORREF GetTipBkColor() const;
    void SetTipTextColor(COLORREF clr);
    COLORREF GetTipTextColor() const;
    // Returns the previous width; -1 means no limit (one line a text).
    int SetMaxTipWidth(int iWidth);
    int GetMaxTipWidth() const;

    int m_aiDelay[4] = {-1, -1, 500, -1};
    COLORREF m_crBk = RGB(255, 255, 225);
    COLORREF m_crText = RGB(0, 0, 0);
    int m_iMaxWidth = -1;
};
// The tooltip control of the running dialog that enabled tooltips, else NULL.
CToolTipCtrl* AfxGetToolTipCtrl(void);

// A paint in progress: the dialog's client area.
class CPaintDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    HDC GetSafeHdc() const { return m_hDC; }
    BOOL DrawIcon(int x, int y, HICON hIcon);
    HDC m_hDC = nullptr;
};

// ---------------------------------------------------------------------------------------
// Message maps

class CDataExchange {
public:
    BOOL m_bSaveAndValidate = FALSE;
    CDialog* m_pDlgWnd = nullptr;
};
// Binds the control nIDC of the dialog to a handle object of the caller's.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

typedef void (CDialog::*AFX_PMSG)(void);

enum E_AfxSig : UINT {
    AfxSig_end = 0,
    AfxSig_vv,      // void ()
    AfxSig_hv,      // HCURSOR ()
    AfxSig_vwwW,    // void (UINT code, UINT pos, CScrollBar*)
    AfxSig_bwsp     // BOOL (UINT id, NMHDR*, LRESULT*)
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;    // notification code (WM_COMMAND, WM_NOTIFY)
    UINT nID;      // first control id
    UINT nLastID;  // last control id
    UINT nSig;     // E_AfxSig
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Every entry keeps its handler as one member-function type; the dispatch calls it back as
// the type its signature code names, which is the type it was made from.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
template <class F>
inline AFX_PMSG AfxMsgCast(F pfn)
{
    return reinterpret_cast<AFX_PMSG>(pfn);
}
#pragma GCC diagnostic pop

#define DECLARE_MESSAGE_MAP()                          \
protected:                                             \
    static const AFX_MSGMAP* GetThisMessageMap();      \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                   \
    {                                                                                 \
        typedef theClass ThisClass;                                                   \
        typedef baseClass TheBaseClass;                                               \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                             \
    {0, 0, 0, 0, AfxSig_end, nullptr}                                                 \
    }                                                                                 \
    ;                                                                                 \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                               \
    }

#define AFX_VV(memberFxn) static_cast<AFX_PMSG>(static_cast<void (ThisClass::*)(void)>(&ThisClass::memberFxn))
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, AfxSig_vv, AFX_VV(OnDestroy)},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, AfxSig_vv, AFX_VV(OnPaint)},
#define ON_WM_QUERYDRAGICON()                                                                       \
    {WM_QUERYDRAGICON, 0, 0, 0, AfxSig_hv,                                                          \
     AfxMsgCast(static_cast<HCURSOR (CDialog::*)(void)>(                                            \
         static_cast<HCURSOR (ThisClass::*)(void)>(&ThisClass::OnQueryDragIcon)))},
#define ON_WM_HSCROLL()                                                                             \
    {WM_HSCROLL, 0, 0, 0, AfxSig_vwwW,                                                              \
     AfxMsgCast(static_cast<void (CDialog::*)(UINT, UINT, CScrollBar*)>(                            \
         static_cast<void (ThisClass::*)(UINT, UINT, CScrollBar*)>(&ThisClass::OnHScroll)))},
#define ON_COMMAND(id, memberFxn) {WM_COMMAND, BN_CLICKED, (UINT)(id), (UINT)(id), AfxSig_vv, AFX_VV(memberFxn)},
#define ON_BN_CLICKED(id, memberFxn) {WM_COMMAND, BN_CLICKED, (UINT)(id), (UINT)(id), AfxSig_vv, AFX_VV(memberFxn)},
#define ON_CBN_SELCHANGE(id, memberFxn) \
    {WM_COMMAND, CBN_SELCHANGE, (UINT)(id), (UINT)(id), AfxSig_vv, AFX_VV(memberFxn)},
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                                     \
    {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(id), (UINT)(idLast), AfxSig_bwsp,                     \
     AfxMsgCast(static_cast<BOOL (CDialog::*)(UINT, NMHDR*, LRESULT*)>(                            \
         static_cast<BOOL (ThisClass::*)(UINT, NMHDR*, LRESULT*)>(&ThisClass::memberFxn)))},

// ---------------------------------------------------------------------------------------
// Dialogs

struct S_DlgWindow;

// A modal dialog on a registered template.
class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual ~CDialog();

    // Builds the dialog, runs it until EndDialog and destroys its window (WM_DESTROY goes
    // through the message map first). Returns EndDialog's result, or -1 when the dialog
    // cannot be made (no template, no display).
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    CWnd* GetDlgItem(int nID) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void SetDlgItemText(int nID, const char* pszText);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    UINT m_nIDHelp = 0;

protected:
    // Runs the data exchange; returns TRUE to let the framework set the focus.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    // Return: the default button when no push button has the focus. Escape, the close box
    // and the window menu: OnCancel. Both end the dialog (IDOK, IDCANCEL).
    virtual void OnOK();
    virtual void OnCancel();
    void OnPaint();

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

private:
    friend struct S_DlgWindow;
    friend struct DlgDispatch;
    UINT m_nIDTemplate;
    S_DlgWindow* m_psWindow = nullptr;
};

// ---------------------------------------------------------------------------------------
// The application

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Returns FALSE when the program should end without a message loop of its own.
    virtual BOOL InitInstance();
    // The program's exit code.
    virtual int ExitInstance();
    HICON LoadIcon(UINT nIDResource) const;

    CWnd* m_pMainWnd = nullptr;
    int m_argc = 0;
    char** m_argv = nullptr;
    // Set by the framework when it could not show a window (no display); ExitInstance
    // answers it.
    int m_nExitCode = 0;
};

CWinApp* AfxGetApp(void);
// Shows a message box owned by the application's main window.
int AfxMessageBox(const char* pszText, UINT uType = MB_OK);

// Connects to the display (once per process; later calls answer the first). 1 when a
// display is open, 0 when none can be (dialogs then fail and message boxes go to the
// standard error stream).
int PlatDialogInit(int* piArgc, char*** pppszArgv);
// The program's entry: connects to the display, runs the application object's
// InitInstance and returns ExitInstance's exit code.
int AfxWinMain(int argc, char** argv);

// ---------------------------------------------------------------------------------------
// Test hook: drives a running dialog through GTK's own event delivery, so tests need no
// outside program. Only for tests. A test of a whole dialog program sets the environment
// variable TV_DIALOG_SCRIPT to a file of control actions (platform/dialog/script.cpp says
// which), and AfxWinMain carries them out once the program's dialog shows.

struct S_DlgControlInfo {
    UINT uId;
    E_DlgItemKind eKind;
    char szCaption[256];   // the control's text (a combo box: its selected entry's text)
    int bEnabled;
    int bChecked;
    int iSelection;        // combo box: the selected entry or -1; trackbar: the position
    int iCount;            // combo box: its entries
    RECT sRect;            // placed at, in pixels of the dialog's client area
    RECT sAllocation;      // as GTK laid it out
};

struct S_DlgMessageBoxRecord {
    char szCaption[128];
    char szText[512];
    UINT uType;
    int bOpen;   // still showing
};

struct S_DlgTestHooks {
    // Called once the dialog shows (inside its modal run).
    void (*pfnShown)(CDialog* pDialog, void* pContext);
    // Called once a message box shows (inside its own run); NULL presses its button at once.
    void (*pfnMessageBox)(const S_DlgMessageBoxRecord* psBox, void* pContext);
    void* pContext;
    // Above 0: a dialog still running after this many milliseconds is ended with -2 (and an
    // open message box closed), so a test that loses its way ends instead of hanging.
    int iWatchdogMs;
};
// Installs the hooks (NULL: none; message boxes then run as for a user).
void PlatDialogTestSetHooks(const S_DlgTestHooks* psHooks);

// The dialog units' base in pixels: the dialog font's average character width and height.
void PlatDialogTestBaseUnits(const CDialog* pDialog, int* piBaseX, int* piBaseY);
// Lists the dialog's controls in tab order; returns how many there are (at most uMax are
// written).
UINT PlatDialogTestControls(const CDialog* pDialog, S_DlgControlInfo* pasOut, UINT uMax);
// Gives the control the focus (0: leaves the focus) and sends a key press and release to
// the dialog's window. 1 when delivered.
int PlatDialogTestKey(CDialog* pDialog, UINT nId, UINT nVirtKey);
// Presses and releases the first mouse button in the middle of the control.
int PlatDialogTestClick(CDialog* pDialog, UINT nId);
// Drags a trackbar's thumb to the position as a user would, in steps.
int PlatDialogTestDrag(CDialog* pDialog, UINT nId, int iToPos);
// Chooses an entry of a combo box as a user would through its list.
int PlatDialogTestChooseEntry(CDialog* pDialog, UINT nId, int iIndex);
// The close box (the window manager's close request).
int PlatDialogTestClose(CDialog* pDialog);
// Asks for a control's tooltip as GTK does when the pointer rests on it: the text shown,
// or 0 when no tip would show.
int PlatDialogTestToolTip(CDialog* pDialog, UINT nId, char* pszOut, size_t uSize);
// Paints the dialog, minimised or not, and reports the icon drawn (1) or none (0).
int PlatDialogTestPaint(CDialog* pDialog, int bMinimised, int* piX, int* piY, HICON* phIcon);
// Handles what is pending.
void PlatDialogTestPump(void);
// Saves what the dialog's window shows as a PNG file. 1 when written.
int PlatDialogTestScreenshot(CDialog* pDialog, const char* pszPngPath);

UINT PlatDialogTestMessageBoxCount(void);
int PlatDialogTestMessageBoxGet(UINT uIndex, S_DlgMessageBoxRecord* psOut);
void PlatDialogTestMessageBoxClear(void);
// Presses the open message box's button with the Return key. 1 when a box was open.
int PlatDialogTestMessageBoxPress(void);
