// The application object, the display connection, icons and message boxes.
#include "platform/dialog/dialog_local.h"

#include <cstdio>
#include <cstring>

namespace {

// Keeps the process-wide state of a dialog program and runs its start-up and message boxes on GTK.
// Constructing a CWinApp registers it, and AfxWinMain then opens the display and runs that object.
// Both message box calls end in DlgRunMessageBox, which records the box before showing it, or
// prints the text when it cannot be shown. Tests read those records and can install hooks to
// answer an open box from GTK's main loop.
CWinApp* g_pApp = nullptr;
int g_iDisplay = -1;  // -1 not tried, 0 none, 1 open

// The handle is only borrowed: dropping or replacing an entry frees no icon.
struct IconResource {
    UINT uId;
    HICON hIcon;
};
// Every icon made: icons live as long as the program.
std::vector<std::unique_ptr<S_DlgIcon>>& Icons()
{
    // Being local to the function, the list is built on first use and so is ready even for
    // constructors that run before main. The unique_ptr elements keep handed-out handles valid
    // when the vector grows.
    static std::vector<std::unique_ptr<S_DlgIcon>> s_apIcons;
    return s_apIcons;
}

std::vector<IconResource>& IconResources()
{
    static std::vector<IconResource> s_aResources;
    return s_aResources;
}

// Message boxes shown, for tests; the oldest are dropped past this many.
constexpr size_t kMaxBoxRecords = 64;
std::vector<S_DlgMessageBoxRecord>& BoxRecords()
{
    static std::vector<S_DlgMessageBoxRecord> s_aRecords;
    return s_aRecords;
}
// The box now inside gtk_dialog_run, or null; it also stops a second box from being opened over
// the first.
GtkWidget* g_pOpenBox = nullptr;
S_DlgTestHooks g_sHooks = {};
bool g_bHooks = false;

// Takes null as an empty text and cuts longer text to uSize - 1 characters plus the terminator.
void CopyText(char* pszOut, size_t uSize, const char* pszIn)
{
    snprintf(pszOut, uSize, "%s", pszIn ? pszIn : "");
}

GtkMessageType BoxType(UINT uType)
{
    switch (uType & MB_ICONMASK) {
    case MB_ICONHAND:
        return GTK_MESSAGE_ERROR;
    case MB_ICONQUESTION:
        return GTK_MESSAGE_QUESTION;
    case MB_ICONEXCLAMATION:
        return GTK_MESSAGE_WARNING;
    case MB_ICONASTERISK:
        return GTK_MESSAGE_INFO;
    default:
        return GTK_MESSAGE_OTHER;
    }
}

// Runs once, from the main loop inside gtk_dialog_run. A message box hook is given the record and
// has to see to the answer itself; without one, OK is sent so that an unattended run does not
// hang. The record pointer holds only until the list changes.
gboolean BoxShownIdle(gpointer pData)
{
    size_t uIndex = (size_t)(uintptr_t)pData;
    std::vector<S_DlgMessageBoxRecord>& aRecords = BoxRecords();
    if (!g_pOpenBox)
        return G_SOURCE_REMOVE;
    if (g_sHooks.pfnMessageBox && uIndex < aRecords.size())
        g_sHooks.pfnMessageBox(&aRecords[uIndex], g_sHooks.pContext);
    else
        gtk_dialog_response(GTK_DIALOG(g_pOpenBox), GTK_RESPONSE_OK);
    return G_SOURCE_REMOVE;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Display

int PlatDialogInit(int* piArgc, char*** pppszArgv)
{
    // Only the first call tries to open the display; later calls return its result and leave their
    // arguments alone.
    if (g_iDisplay < 0) {
        // No display is no failure yet: a program may have work without one. A dialog that
        // cannot be shown says so.
        g_iDisplay = gtk_init_check(piArgc, pppszArgv) ? 1 : 0;
    }
    return g_iDisplay;
}

bool DlgDisplayOpen(void)
{
    return g_iDisplay == 1;
}

int GetSystemMetrics(int nIndex)
{
    switch (nIndex) {
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------
// Application

CWinApp::CWinApp()
{
    // The object constructed last becomes the application. The destructor clears the pointer only
    // if it still names the object being destroyed.
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    if (g_pApp == this)
        g_pApp = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return m_nExitCode;
}

// Registration keeps one entry per id, so the first match is the only one. An unknown id gives
// null and a line on stderr.
HICON AfxFindIconResource(UINT uId)
{
    for (const IconResource& sRes : IconResources())
        if (sRes.uId == uId)
            return sRes.hIcon;
    fprintf(stderr, "AfxFindIconResource: no icon %u\n", uId);
    return nullptr;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return AfxFindIconResource(nIDResource);
}

CWinApp* AfxGetApp(void)
{
    return g_pApp;
}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* pApp = g_pApp;
    if (!pApp) {
        fprintf(stderr, "AfxWinMain: the program has no application object\n");
        return 1;
    }
    // GTK removes the options it handles from argc and argv, so the application stores them only
    // after this call. A missing display does not stop the start.
    PlatDialogInit(&argc, &argv);
    pApp->m_argc = argc;
    pApp->m_argv = argv;
    InitCommonControls();
    DlgScriptInstall();
    // The application runs no message loop of its own: a dialog program's InitInstance runs
    // its dialog and answers FALSE.
    pApp->InitInstance();
    return pApp->ExitInstance();
}

// ---------------------------------------------------------------------------------------
// Icons

HICON AfxCreateIcon(int iWidth, int iHeight, const uint8_t* pRgb)
{
    // Each side must be 1 to 256 pixels, and pRgb must hold width * height * 3 bytes with no gap
    // between rows.
    if (!pRgb || iWidth <= 0 || iHeight <= 0 || iWidth > 256 || iHeight > 256) {
        fprintf(stderr, "AfxCreateIcon: bad picture %dx%d\n", iWidth, iHeight);
        return nullptr;
    }
    GdkPixbuf* pPixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, iWidth, iHeight);
    if (!pPixbuf)
        return nullptr;
    // Pixbuf rows may be padded: at width 5 a row has 15 bytes of colour but can take up 16, so
    // rows are copied one by one.
    int iStride = gdk_pixbuf_get_rowstride(pPixbuf);
    guchar* pPixels = gdk_pixbuf_get_pixels(pPixbuf);
    for (int y = 0; y < iHeight; ++y)
        memcpy(pPixels + (size_t)y * iStride, pRgb + (size_t)y * iWidth * 3, (size_t)iWidth * 3);
    Icons().push_back(std::unique_ptr<S_DlgIcon>(new S_DlgIcon{pPixbuf, iWidth, iHeight}));
    return Icons().back().get();
}

void AfxRegisterIconResource(UINT uId, HICON hIcon)
{
    // Registering an id again replaces its handle; the former icon stays in Icons() and remains
    // usable.
    for (IconResource& sRes : IconResources()) {
        if (sRes.uId == uId) {
            sRes.hIcon = hIcon;
            return;
        }
    }
    IconResources().push_back({uId, hIcon});
}

// ---------------------------------------------------------------------------------------
// Message boxes

int DlgRunMessageBox(GtkWindow* pOwner, const char* pszText, const char* pszCaption, UINT uType)
{
    if (!pszCaption)
        pszCaption = "Error";
    std::vector<S_DlgMessageBoxRecord>& aRecords = BoxRecords();
    // The record is made even if no box can be shown, so tests see every request. With 64 held,
    // the oldest goes and the new one gets index 63.
    if (aRecords.size() >= kMaxBoxRecords)
        aRecords.erase(aRecords.begin());
    S_DlgMessageBoxRecord sRecord = {};
    CopyText(sRecord.szCaption, sizeof(sRecord.szCaption), pszCaption);
    CopyText(sRecord.szText, sizeof(sRecord.szText), pszText);
    sRecord.uType = uType;
    aRecords.push_back(sRecord);
    size_t uIndex = aRecords.size() - 1;

    if (!DlgDisplayOpen() || g_pOpenBox) {
        // No display (or a box already open): the text goes where the user can still read it.
        fprintf(stderr, "%s: %s\n", pszCaption, pszText ? pszText : "");
        return IDOK;
    }
    // The text is passed through "%s" so that percent signs in it are not read as formats.
    GtkWidget* pBox = gtk_message_dialog_new(pOwner, (GtkDialogFlags)(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                             BoxType(uType), GTK_BUTTONS_OK, "%s", pszText ? pszText : "");
    gtk_window_set_title(GTK_WINDOW(pBox), pszCaption);
    gtk_dialog_set_default_response(GTK_DIALOG(pBox), GTK_RESPONSE_OK);
    g_pOpenBox = pBox;
    aRecords[uIndex].bOpen = 1;
    // Queued before gtk_dialog_run, which blocks until the box is answered; its inner loop is what
    // runs the callback.
    if (g_bHooks)
        g_idle_add(BoxShownIdle, (gpointer)(uintptr_t)uIndex);
    gtk_dialog_run(GTK_DIALOG(pBox));
    // Cleared before the widget is destroyed, so DlgOpenMessageBox does not hand out a dead box.
    g_pOpenBox = nullptr;
    gtk_widget_destroy(pBox);
    // Records may have moved on while the box was open.
    for (S_DlgMessageBoxRecord& sRec : aRecords)
        sRec.bOpen = 0;
    return IDOK;
}

// The box gets an owner only if this window has one with a GTK window; otherwise it stands alone.
int CWnd::MessageBox(const char* pszText, const char* pszCaption, UINT uType)
{
    GtkWindow* pOwner = nullptr;
    if (m_hWnd && m_hWnd->psOwner && m_hWnd->psOwner->pWindow)
        pOwner = GTK_WINDOW(m_hWnd->psOwner->pWindow);
    return DlgRunMessageBox(pOwner, pszText, pszCaption, uType);
}

// Goes through the main window when there is one, so that its owner applies. The null caption
// turns into "Error" in DlgRunMessageBox.
int AfxMessageBox(const char* pszText, UINT uType)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_pMainWnd)
        return pApp->m_pMainWnd->MessageBox(pszText, nullptr, uType);
    return DlgRunMessageBox(nullptr, pszText, nullptr, uType);
}

// ---------------------------------------------------------------------------------------
// Test hooks: message boxes

void PlatDialogTestSetHooks(const S_DlgTestHooks* psHooks)
{
    // The hooks are copied, so the caller's struct need not outlive the call; null removes them.
    g_bHooks = psHooks != nullptr;
    g_sHooks = psHooks ? *psHooks : S_DlgTestHooks{};
}

const S_DlgTestHooks* DlgTestHooks(void)
{
    return g_bHooks ? &g_sHooks : nullptr;
}

UINT PlatDialogTestMessageBoxCount(void)
{
    return (UINT)BoxRecords().size();
}

// Index 0 is the oldest record still held. The caller gets a copy, which later boxes do not alter;
// a null psOut or an index past the end returns 0.
int PlatDialogTestMessageBoxGet(UINT uIndex, S_DlgMessageBoxRecord* psOut)
{
    if (!psOut || uIndex >= BoxRecords().size())
        return 0;
    *psOut = BoxRecords()[uIndex];
    return 1;
}

void PlatDialogTestMessageBoxClear(void)
{
    BoxRecords().clear();
}

GtkWidget* DlgOpenMessageBox(void)
{
    return g_pOpenBox;
}

// ---------------------------------------------------------------------------------------
// Under LeakSanitizer (the sanitizer builds), its exit check leaves out what the desktop
// libraries keep for the life of the process (font caches, type registrations, the session
// bus connection) and never free. Programs without the sanitizer never call this.
extern "C" const char* __lsan_default_suppressions()
{
    // The sanitizer's runtime looks this function up by its C name. Each line is a pattern, and a
    // leak is left out when a frame of its allocation stack matches one.
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgio-2.0.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libpango\n"
           "leak:libharfbuzz.so\n"
           "leak:libcairo.so\n"
           "leak:libX11.so\n"
           "leak:libatk\n";
}
