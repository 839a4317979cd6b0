// The game window over SDL: window classes, the one window, the message queue that turns
// SDL events into window messages, message boxes, the icon and the cursor counter.
#include "platform/os/os.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

// Runs the one game window on SDL and feeds its procedure with messages. A class pairs a name with
// a procedure; opening a window copies that procedure into the single window slot, whose address
// is the handle callers hold. Messages are taken first from a ring of posted ones, then from SDL
// events, which pass the observers before being translated. All of this shares one global without
// locking. Showing, sizing, sending and dispatching compare the handle with the open window, so
// they do nothing once it is closed.
struct PlatWindow {
    SDL_Window* pWindow;
    PlatWindowProc pfnProc;
    int bSimulatedMinimised;
};

namespace {

// Fixed capacities: a fifth class, a 65th waiting message or a fifth observer is refused with 0. A
// class name has room for 63 characters and its terminator.
constexpr int kMaxClasses = 4;
constexpr int kClassNameSize = 64;
constexpr int kQueueSize = 64;
constexpr int kMaxObservers = 4;

struct S_WindowClass {
    char szName[kClassNameSize];
    PlatWindowProc pfnProc;
};

struct S_Observer {
    PlatEventObserver pfnObserver;
    void* pData;
};

struct S_OsWindowState {
    S_WindowClass asClasses[kMaxClasses];
    PlatWindow sWindow;
    int bWindowOpen;
    // Set by the first PlatCreateWindow that gets SDL video running and not cleared afterwards;
    // until then no SDL event is polled.
    int bVideoStarted;
    S_PlatMessage asQueue[kQueueSize];  // posted messages, a ring
    // The waiting messages are the iQueueCount entries from iQueueHead on, wrapping at the end:
    // head 62 and count 3 means slots 62, 63 and 0.
    int iQueueHead;
    int iQueueCount;
    S_Observer asObservers[kMaxObservers];
    int iCursorCount;
};

S_OsWindowState g_sOsWindow;

const S_WindowClass* FindClass(const char* pszName)
{
    for (const S_WindowClass& sClass : g_sOsWindow.asClasses)
        if (sClass.pfnProc != NULL && strcmp(sClass.szName, pszName) == 0)
            return &sClass;
    return NULL;
}

// A program started with the offscreen or dummy video driver, or with no display named,
// has nobody to show a box to.
int DisplayAvailable()
{
    // Once the video is up, the driver SDL really chose counts; before that, only the one asked
    // for in the environment can be read.
    const char* pszDriver = g_sOsWindow.bVideoStarted ? SDL_GetCurrentVideoDriver()
                                                      : getenv("SDL_VIDEODRIVER");
    if (pszDriver != NULL && (strcmp(pszDriver, "offscreen") == 0 || strcmp(pszDriver, "dummy") == 0))
        return 0;
    const char* pszX = getenv("DISPLAY");
    const char* pszWayland = getenv("WAYLAND_DISPLAY");
    return (pszX != NULL && pszX[0] != '\0') || (pszWayland != NULL && pszWayland[0] != '\0');
}

// Runs before translation, so observers also see events that yield no window message. The event is
// a local of PlatPeekMessage: an observer must copy what it needs later.
void NotifyObservers(const SDL_Event* psEvent)
{
    for (const S_Observer& sObserver : g_sOsWindow.asObservers)
        if (sObserver.pfnObserver != NULL)
            sObserver.pfnObserver(psEvent, sObserver.pData);
}

PlatWindow* MainWindow()
{
    return g_sOsWindow.bWindowOpen ? &g_sOsWindow.sWindow : NULL;
}

// One SDL event as a window message; 0 when the event means nothing to the window.
int TranslateEvent(const SDL_Event& sEvent, S_PlatMessage* psMsg)
{
    // These three fields are written even when the result is 0, so *psMsg holds no message then.
    psMsg->hWindow = MainWindow();
    psMsg->wParam = 0;
    psMsg->lParam = 0;
    switch (sEvent.type) {
    case SDL_QUIT:  // the terminate and interrupt signals arrive here too
        psMsg->uMessage = PLAT_WM_QUIT;
        return 1;
    case SDL_WINDOWEVENT:
        switch (sEvent.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            psMsg->uMessage = PLAT_WM_CLOSE;
            return 1;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            psMsg->uMessage = PLAT_WM_ACTIVATEAPP;
            psMsg->wParam = 1;
            return 1;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            psMsg->uMessage = PLAT_WM_ACTIVATEAPP;
            psMsg->wParam = 0;
            return 1;
        case SDL_WINDOWEVENT_MINIMIZED:
            psMsg->uMessage = PLAT_WM_SIZE;
            psMsg->wParam = PLAT_SIZE_MINIMIZED;
            return 1;
        case SDL_WINDOWEVENT_MAXIMIZED:
            psMsg->uMessage = PLAT_WM_SIZE;
            psMsg->wParam = PLAT_SIZE_MAXIMIZED;
            return 1;
        case SDL_WINDOWEVENT_RESTORED:
            psMsg->uMessage = PLAT_WM_SIZE;
            psMsg->wParam = PLAT_SIZE_RESTORED;
            return 1;
        default:
            return 0;
        }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Alt combinations and F10 are the system's keys (they would open the system menu).
        int bSystem = (sEvent.key.keysym.mod & KMOD_ALT) != 0 || sEvent.key.keysym.sym == SDLK_F10;
        if (sEvent.type == SDL_KEYDOWN)
            psMsg->uMessage = bSystem ? PLAT_WM_SYSKEYDOWN : PLAT_WM_KEYDOWN;
        else
            psMsg->uMessage = bSystem ? PLAT_WM_SYSKEYUP : PLAT_WM_KEYUP;
        // Through uint32_t first, so that the signed key code is not sign-extended when uintptr_t
        // is wider.
        psMsg->wParam = (uintptr_t)(uint32_t)sEvent.key.keysym.sym;
        psMsg->lParam = (intptr_t)sEvent.key.keysym.scancode;
        return 1;
    }
    default:
        return 0;
    }
}

// The game's icon: a red ball with a white seam, drawn rather than loaded so that the
// program needs no file for it.
SDL_Surface* MakeBallIcon()
{
    constexpr int kSize = 32;
    // RGBA32 fixes the byte order in memory to red, green, blue, alpha on little- and big-endian
    // machines alike, which the byte writes below rely on.
    SDL_Surface* psSurface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (psSurface == NULL)
        return NULL;
    for (int y = 0; y < kSize; ++y) {
        uint8_t* pucRow = (uint8_t*)psSurface->pixels + y * psSurface->pitch;
        for (int x = 0; x < kSize; ++x) {
            // 15.5 is the middle of pixels 0 to 31, so the ball is centred. The corner (0, 0)
            // gives 480.5, beyond the squared radius 225, and stays transparent; (1, 15) gives
            // 210.5 and is painted.
            float fX = x - 15.5f, fY = y - 15.5f;
            float fR2 = fX * fX + fY * fY;
            uint8_t* puc = pucRow + x * 4;
            if (fR2 > 15.0f * 15.0f) {
                puc[0] = puc[1] = puc[2] = puc[3] = 0;
                continue;
            }
            // The term in fY tilts the seam. In row 2 fY is -13.5, so fSeam is x - 10.775 and the
            // seam covers x 10 and 11; in row 29 it covers 20 and 21.
            float fSeam = fX - fY * 0.35f;
            int bSeam = fSeam > -1.2f && fSeam < 1.2f;
            puc[0] = bSeam ? 240 : 170;
            puc[1] = bSeam ? 235 : 20;
            puc[2] = bSeam ? 220 : 25;
            puc[3] = 255;
        }
    }
    return psSurface;
}

}  // namespace

int PlatRegisterWindowClass(const char* pszClassName, PlatWindowProc pfnProc)
{
    if (pszClassName == NULL || pszClassName[0] == '\0' || pfnProc == NULL)
        return 0;
    // The strcpy below has no bound of its own, so a name of 64 characters or more must be turned
    // away here.
    if (strlen(pszClassName) >= (size_t)kClassNameSize)
        return 0;
    // Registering the same class again is harmless; a different procedure under a taken
    // name is refused.
    if (const S_WindowClass* psTaken = FindClass(pszClassName))
        return psTaken->pfnProc == pfnProc ? 1 : 0;
    for (S_WindowClass& sClass : g_sOsWindow.asClasses) {
        if (sClass.pfnProc == NULL) {
            strcpy(sClass.szName, pszClassName);
            sClass.pfnProc = pfnProc;
            return 1;
        }
    }
    return 0;
}

// Starts SDL video on the first call and opens the window hidden; PlatShowWindow makes it visible.
// The handle returned is the address of the static slot, so the caller must not free it.
PlatWindow* PlatCreateWindow(const char* pszClassName, const char* pszTitle, int iX, int iY,
                             int iWidth, int iHeight)
{
    const S_WindowClass* psClass = pszClassName ? FindClass(pszClassName) : NULL;
    if (psClass == NULL || g_sOsWindow.bWindowOpen || iWidth <= 0 || iHeight <= 0)
        return NULL;
    if (!g_sOsWindow.bVideoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return NULL;
        g_sOsWindow.bVideoStarted = 1;
        // Held for the life of the program: otherwise closing the last GL window unloads
        // the GL driver, which then leaves its own allocations orphaned.
        SDL_GL_LoadLibrary(NULL);
    }
    // The graphics device draws into this window with OpenGL; a video driver without GL
    // still gets its window, and the device reports its own failure.
    const uint32_t uFlags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    SDL_Window* pWindow = SDL_CreateWindow(pszTitle ? pszTitle : "", iX, iY, iWidth, iHeight,
                                           uFlags | SDL_WINDOW_OPENGL);
    if (pWindow == NULL)
        pWindow = SDL_CreateWindow(pszTitle ? pszTitle : "", iX, iY, iWidth, iHeight, uFlags);
    if (pWindow == NULL)
        return NULL;
    g_sOsWindow.sWindow.pWindow = pWindow;
    g_sOsWindow.sWindow.pfnProc = psClass->pfnProc;
    g_sOsWindow.sWindow.bSimulatedMinimised = 0;
    g_sOsWindow.bWindowOpen = 1;
    return &g_sOsWindow.sWindow;
}

void PlatDestroyWindow(PlatWindow* hWindow)
{
    if (hWindow == NULL || hWindow != MainWindow())
        return;
    SDL_DestroyWindow(hWindow->pWindow);
    hWindow->pWindow = NULL;
    g_sOsWindow.bWindowOpen = 0;
    // Messages still queued for it would reach a window that no longer exists.
    for (int i = 0; i < g_sOsWindow.iQueueCount; ++i) {
        // The next window gets the same address, so a message left for the old one would pass the
        // handle check and reach the new one. With hWindow NULL it still comes out of
        // PlatPeekMessage, but dispatching drops it.
        S_PlatMessage& sMsg = g_sOsWindow.asQueue[(g_sOsWindow.iQueueHead + i) % kQueueSize];
        if (sMsg.hWindow == hWindow)
            sMsg.hWindow = NULL;
    }
    // The video subsystem stays up for the next window: shutting it down unloads the GL
    // driver, which is slow and leaves the driver's own allocations orphaned.
}

int PlatShowWindow(PlatWindow* hWindow, int iCommand)
{
    if (hWindow == NULL || hWindow != MainWindow())
        return 0;
    // Read before the command acts, as the result tells the earlier state. A command with no case
    // of its own, PLAT_SW_SHOW among them, shows the window.
    int bWasVisible = (SDL_GetWindowFlags(hWindow->pWindow) & SDL_WINDOW_SHOWN) != 0;
    switch (iCommand) {
    case PLAT_SW_HIDE:
        SDL_HideWindow(hWindow->pWindow);
        break;
    case PLAT_SW_MINIMIZE:
    case PLAT_SW_SHOWMINNOACTIVE:
        SDL_MinimizeWindow(hWindow->pWindow);
        break;
    case PLAT_SW_RESTORE:
        SDL_RestoreWindow(hWindow->pWindow);
        break;
    default:
        SDL_ShowWindow(hWindow->pWindow);
        break;
    }
    return bWasVisible;
}

void PlatUpdateWindow(PlatWindow* hWindow)
{
    // Nothing is painted outside the game's own frames.
}

void PlatSetFocus(PlatWindow* hWindow)
{
    if (hWindow != NULL && hWindow == MainWindow())
        SDL_RaiseWindow(hWindow->pWindow);
}

int PlatGetClientRect(PlatWindow* hWindow, S_PlatRect* psRect)
{
    if (psRect == NULL || hWindow == NULL || hWindow != MainWindow())
        return 0;
    int iWidth = 0, iHeight = 0;
    SDL_GetWindowSize(hWindow->pWindow, &iWidth, &iHeight);
    psRect->left = 0;
    psRect->top = 0;
    psRect->right = iWidth;
    psRect->bottom = iHeight;
    return 1;
}

int PlatIsIconic(PlatWindow* hWindow)
{
    if (hWindow == NULL || hWindow != MainWindow())
        return 0;
    return hWindow->bSimulatedMinimised || (SDL_GetWindowFlags(hWindow->pWindow) & SDL_WINDOW_MINIMIZED) != 0;
}

void PlatSimulateMinimised(PlatWindow* hWindow, int bMinimised)
{
    if (hWindow != NULL && hWindow == MainWindow())
        hWindow->bSimulatedMinimised = bMinimised ? 1 : 0;
}

int PlatSetClientSize(PlatWindow* hWindow, int iWidth, int iHeight)
{
    if (hWindow == NULL || hWindow != MainWindow() || iWidth <= 0 || iHeight <= 0)
        return 0;
    if (SDL_GetWindowFlags(hWindow->pWindow) & SDL_WINDOW_MAXIMIZED)
        SDL_RestoreWindow(hWindow->pWindow);
    // The window has no frame: its outer size is its client size.
    SDL_SetWindowSize(hWindow->pWindow, iWidth, iHeight);
    return 1;
}

int PlatSetWindowIcon(PlatWindow* hWindow, int iIconId)
{
    if (hWindow == NULL || hWindow != MainWindow() || iIconId != PLAT_ICON_APPLICATION)
        return 0;
    SDL_Surface* psIcon = MakeBallIcon();
    if (psIcon == NULL)
        return 0;
    SDL_SetWindowIcon(hWindow->pWindow, psIcon);
    SDL_FreeSurface(psIcon);
    return 1;
}

PlatWindow* PlatGetMainWindow(void)
{
    return MainWindow();
}

void* PlatWindowGetNative(PlatWindow* hWindow)
{
    return hWindow != NULL && hWindow == MainWindow() ? hWindow->pWindow : NULL;
}

// Posted messages go first, so SDL events wait while the ring is not empty. An SDL event without a
// matching window message is shown to the observers and dropped, and the loop takes the next.
int PlatPeekMessage(S_PlatMessage* psMsg)
{
    if (psMsg == NULL)
        return 0;
    if (g_sOsWindow.iQueueCount > 0) {
        *psMsg = g_sOsWindow.asQueue[g_sOsWindow.iQueueHead];
        g_sOsWindow.iQueueHead = (g_sOsWindow.iQueueHead + 1) % kQueueSize;
        --g_sOsWindow.iQueueCount;
        return 1;
    }
    if (!g_sOsWindow.bVideoStarted)
        return 0;
    SDL_Event sEvent;
    while (SDL_PollEvent(&sEvent)) {
        NotifyObservers(&sEvent);
        if (TranslateEvent(sEvent, psMsg))
            return 1;
    }
    return 0;
}

// Takes nothing off: the NULL passed to SDL leaves the event queued for PlatPeekMessage. That
// event may have no window message, so a peek after a 1 can still return 0.
int PlatWaitMessage(uint32_t uTimeoutMs)
{
    if (g_sOsWindow.iQueueCount > 0)
        return 1;
    if (!g_sOsWindow.bVideoStarted) {
        SDL_Delay(uTimeoutMs);
        return 0;
    }
    return SDL_WaitEventTimeout(NULL, (int)uTimeoutMs) ? 1 : 0;
}

void PlatTranslateMessage(const S_PlatMessage* psMsg)
{
}

// The handle is checked here because a window can close between the peek and the dispatch, and
// PlatPostMessage queues whatever handle it is given.
intptr_t PlatDispatchMessage(const S_PlatMessage* psMsg)
{
    if (psMsg == NULL || psMsg->hWindow == NULL || psMsg->hWindow != MainWindow())
        return 0;
    return psMsg->hWindow->pfnProc(psMsg->hWindow, psMsg->uMessage, psMsg->wParam, psMsg->lParam);
}

int PlatPostMessage(PlatWindow* hWindow, uint32_t uMessage, uintptr_t wParam, intptr_t lParam)
{
    if (g_sOsWindow.iQueueCount >= kQueueSize)
        return 0;
    // The slot after the last waiting message: head 62 with 3 waiting gives 65 % 64 = 1.
    int iSlot = (g_sOsWindow.iQueueHead + g_sOsWindow.iQueueCount) % kQueueSize;
    g_sOsWindow.asQueue[iSlot] = S_PlatMessage{hWindow, uMessage, wParam, lParam};
    ++g_sOsWindow.iQueueCount;
    return 1;
}

intptr_t PlatSendMessage(PlatWindow* hWindow, uint32_t uMessage, uintptr_t wParam, intptr_t lParam)
{
    if (hWindow == NULL || hWindow != MainWindow())
        return 0;
    return hWindow->pfnProc(hWindow, uMessage, wParam, lParam);
}

intptr_t PlatDefWindowProc(PlatWindow* hWindow, uint32_t uMessage, uintptr_t wParam, intptr_t lParam)
{
    switch (uMessage) {
    case PLAT_WM_NCHITTEST:
        return PLAT_HT_CLIENT;
    case PLAT_WM_SETICON:
        PlatSetWindowIcon(hWindow, (int)lParam);
        return 0;
    case PLAT_WM_SYSCOMMAND:
        switch (wParam) {
        case PLAT_SC_CLOSE:
            // Sent through the window's own procedure, so the program decides. PLAT_WM_CLOSE
            // coming back here falls to the default 0, so this function alone does not close the
            // window.
            return PlatSendMessage(hWindow, PLAT_WM_CLOSE, 0, 0);
        case PLAT_SC_MINIMIZE:
            PlatShowWindow(hWindow, PLAT_SW_MINIMIZE);
            return 0;
        case PLAT_SC_RESTORE:
            PlatShowWindow(hWindow, PLAT_SW_RESTORE);
            return 0;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

int PlatAddEventObserver(PlatEventObserver pfnObserver, void* pData)
{
    if (pfnObserver == NULL)
        return 0;
    for (S_Observer& sObserver : g_sOsWindow.asObservers) {
        if (sObserver.pfnObserver == NULL) {
            sObserver.pfnObserver = pfnObserver;
            sObserver.pData = pData;
            return 1;
        }
    }
    return 0;
}

void PlatRemoveEventObserver(PlatEventObserver pfnObserver, void* pData)
{
    // Both the function and pData must match, so one function can watch for several owners; each
    // matching slot is cleared.
    for (S_Observer& sObserver : g_sOsWindow.asObservers)
        if (sObserver.pfnObserver == pfnObserver && sObserver.pData == pData)
            sObserver = S_Observer{};
}

int PlatMessageBox(PlatWindow* hOwner, const char* pszText, const char* pszCaption, uint32_t uFlags)
{
    if (!DisplayAvailable())
        return 0;
    uint32_t uSdlFlags = SDL_MESSAGEBOX_INFORMATION;
    // The icon is a number within the 0xf0 bits, not separate bits: 0x30 contains 0x10, so the
    // masked value is compared whole. PLAT_MB_OK and 0x40 keep the information icon.
    if ((uFlags & 0xf0) == PLAT_MB_ICONERROR)
        uSdlFlags = SDL_MESSAGEBOX_ERROR;
    else if ((uFlags & 0xf0) == PLAT_MB_ICONWARNING)
        uSdlFlags = SDL_MESSAGEBOX_WARNING;
    SDL_Window* pParent = hOwner != NULL && hOwner == MainWindow() ? hOwner->pWindow : NULL;
    return SDL_ShowSimpleMessageBox(uSdlFlags, pszCaption ? pszCaption : "", pszText ? pszText : "",
                                    pParent) == 0 ? 1 : 0;
}

int PlatShowCursor(int bShow)
{
    // The counter has no bounds, so calls must balance: two hides from 0 give -2, one show gives
    // -1 with the pointer still hidden, and the next gives 0 and shows it. Before the video starts
    // only the count changes.
    g_sOsWindow.iCursorCount += bShow ? 1 : -1;
    if (g_sOsWindow.bVideoStarted)
        SDL_ShowCursor(g_sOsWindow.iCursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return g_sOsWindow.iCursorCount;
}
