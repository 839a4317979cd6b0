// The operating-system edge of the game: paths and the documents folder, the one game
// window and its message queue, message boxes, the cursor counter and the single-instance
// lock. Game and engine code see only this header; SDL and POSIX stay behind it.
// Everything here runs on the main thread. The module owns the window and the queue.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------------------
// Paths

// Copies a game path (backslash separated) to a native one: every backslash becomes '/'.
// The copy is bounded by uOutSize including the terminator. Returns 1, or 0 when the
// result would not fit (pszOut then holds an empty string) or an argument is NULL.
int PlatPathToNative(const char* pszPath, char* pszOut, size_t uOutSize);

// The user's documents folder, without a trailing separator: XDG_DOCUMENTS_DIR when set
// and absolute, else $HOME/Documents. The folder is created when missing. Returns 1, or 0
// when no folder can be named, it does not fit, or it cannot be created.
int PlatGetDocumentsFolder(char* pszOut, size_t uOutSize);

// ---------------------------------------------------------------------------------------
// Window messages

struct PlatWindow;

// Messages handed to a window procedure, with the meaning of their two parameters.
enum E_PlatMessage : uint32_t {
    PLAT_WM_NULL = 0,
    PLAT_WM_DESTROY,      // the window is going away
    PLAT_WM_SIZE,         // wParam: E_PlatSizeKind
    PLAT_WM_CLOSE,        // the user (or the system) asks the window to close
    PLAT_WM_QUIT,         // the program is asked to end (terminate signal, session end)
    PLAT_WM_ACTIVATEAPP,  // wParam: 1 activated, 0 deactivated
    PLAT_WM_NCHITTEST,    // which part of the window a point is on
    PLAT_WM_SYSCOMMAND,   // wParam: E_PlatSysCommand
    PLAT_WM_KEYDOWN,      // wParam: SDL key code, lParam: scan code
    PLAT_WM_KEYUP,        // as PLAT_WM_KEYDOWN
    PLAT_WM_SYSKEYDOWN,   // a key pressed with Alt held, or F10; as PLAT_WM_KEYDOWN
    PLAT_WM_SYSKEYUP,     // as PLAT_WM_KEYDOWN
    PLAT_WM_SETICON,      // wParam: E_PlatIconSize, lParam: icon id
    PLAT_WM_USER = 0x400  // first value free for the program's own messages
};

enum E_PlatSizeKind : uint32_t {
    PLAT_SIZE_RESTORED = 0,
    PLAT_SIZE_MINIMIZED = 1,
    PLAT_SIZE_MAXIMIZED = 2,
    PLAT_SIZE_MAXSHOW = 3,
    PLAT_SIZE_MAXHIDE = 4
};

enum E_PlatSysCommand : uint32_t {
    PLAT_SC_SIZE = 1,
    PLAT_SC_MOVE,
    PLAT_SC_MINIMIZE,
    PLAT_SC_MAXIMIZE,
    PLAT_SC_CLOSE,
    PLAT_SC_KEYMENU,
    PLAT_SC_RESTORE,
    PLAT_SC_MONITORPOWER
};

enum E_PlatIconSize : uint32_t { PLAT_ICON_SMALL = 0, PLAT_ICON_BIG = 1 };

// Result of PLAT_WM_NCHITTEST: the point is on the client area.
constexpr intptr_t PLAT_HT_CLIENT = 1;

struct S_PlatMessage {
    PlatWindow* hWindow;  // NULL for messages to the program rather than a window
    uint32_t uMessage;    // E_PlatMessage
    uintptr_t wParam;
    intptr_t lParam;
};

typedef intptr_t (*PlatWindowProc)(PlatWindow* hWindow, uint32_t uMessage, uintptr_t wParam,
                                   intptr_t lParam);

// ---------------------------------------------------------------------------------------
// Window

// Registers a window class: its name and the procedure its windows' messages go to.
// Returns 1 (also when the same class is registered again), or 0 when the name is empty or
// taken by another procedure, or the procedure is NULL.
int PlatRegisterWindowClass(const char* pszClassName, PlatWindowProc pfnProc);

// Opens a borderless window of a registered class at (iX, iY) with the given size.
// Returns the window, or NULL when the class is unknown, the display cannot be opened or
// the window cannot be made. Only one window exists at a time.
PlatWindow* PlatCreateWindow(const char* pszClassName, const char* pszTitle, int iX, int iY,
                             int iWidth, int iHeight);
// Closes the window and forgets it (its class stays registered).
void PlatDestroyWindow(PlatWindow* hWindow);

enum E_PlatShowCommand : int {
    PLAT_SW_HIDE = 0,
    PLAT_SW_SHOW = 5,
    PLAT_SW_MINIMIZE = 6,
    PLAT_SW_SHOWMINNOACTIVE = 7,
    PLAT_SW_RESTORE = 9
};
// Returns 1 when the window was visible before the call.
int PlatShowWindow(PlatWindow* hWindow, int iCommand);
void PlatUpdateWindow(PlatWindow* hWindow);
void PlatSetFocus(PlatWindow* hWindow);

struct S_PlatRect {
    int32_t left, top, right, bottom;
};
// The client area: left and top are 0, right and bottom the width and height. 1 or 0.
int PlatGetClientRect(PlatWindow* hWindow, S_PlatRect* psRect);
// 1 while the window is minimised.
int PlatIsIconic(PlatWindow* hWindow);
// Test hook: the window answers PlatIsIconic as minimised (1) or as it really is (0); video
// drivers without a window manager cannot minimise a window.
void PlatSimulateMinimised(PlatWindow* hWindow, int bMinimised);
// Gives the window a client area of this size, leaving its position; a maximised window is
// restored first, so that the size sticks. 1 or 0.
int PlatSetClientSize(PlatWindow* hWindow, int iWidth, int iHeight);

// The built-in icon the program asks for by this id.
constexpr int PLAT_ICON_APPLICATION = 101;
// Gives the window the built-in icon of that id; 1, or 0 for an unknown id.
int PlatSetWindowIcon(PlatWindow* hWindow, int iIconId);

// The window the program has open, or NULL.
PlatWindow* PlatGetMainWindow(void);
// The SDL window behind a window handle, for the other platform modules only (the
// graphics device draws into it). Game code never calls this.
void* PlatWindowGetNative(PlatWindow* hWindow);

// ---------------------------------------------------------------------------------------
// Message queue

// Takes the next message off the queue: first messages posted by the program, then
// system events translated into window messages. Returns 1 with *psMsg filled, or 0 when
// nothing is waiting.
int PlatPeekMessage(S_PlatMessage* psMsg);
// Blocks until a message or system event is waiting, or uTimeoutMs passes. 1 or 0.
int PlatWaitMessage(uint32_t uTimeoutMs);
// Kept for the shape of the message loop: key characters are read by the input layer.
void PlatTranslateMessage(const S_PlatMessage* psMsg);
// Hands the message to its window's procedure; returns the procedure's result (0 when
// the message has no window).
intptr_t PlatDispatchMessage(const S_PlatMessage* psMsg);
// Adds a message to the back of the queue. 1, or 0 when the queue is full.
int PlatPostMessage(PlatWindow* hWindow, uint32_t uMessage, uintptr_t wParam, intptr_t lParam);
// Calls the window's procedure at once with the message and returns its result.
intptr_t PlatSendMessage(PlatWindow* hWindow, uint32_t uMessage, uintptr_t wParam,
                         intptr_t lParam);
// What a window does with a message its procedure does not handle: a close request
// from the system command becomes PLAT_WM_CLOSE, minimise and restore act on the window,
// PLAT_WM_SETICON sets the icon, a hit test answers client area; everything else 0.
intptr_t PlatDefWindowProc(PlatWindow* hWindow, uint32_t uMessage, uintptr_t wParam,
                           intptr_t lParam);

// Other platform modules (input) may watch the raw SDL events as they are taken off the
// system queue; pEvent points at an SDL_Event. At most a few observers.
typedef void (*PlatEventObserver)(const void* pEvent, void* pData);
int PlatAddEventObserver(PlatEventObserver pfnObserver, void* pData);
void PlatRemoveEventObserver(PlatEventObserver pfnObserver, void* pData);

// ---------------------------------------------------------------------------------------
// Message boxes and the cursor

enum E_PlatMessageBoxFlags : uint32_t {
    PLAT_MB_OK = 0,
    PLAT_MB_ICONERROR = 0x10,
    PLAT_MB_ICONWARNING = 0x30,
    PLAT_MB_ICONINFORMATION = 0x40
};
// Shows a modal message box with one OK button. Returns 1 when it was shown, 0 when no
// display is available (the caller then logs the text).
int PlatMessageBox(PlatWindow* hOwner, const char* pszText, const char* pszCaption,
                   uint32_t uFlags);

// Raises (bShow not 0) or lowers the cursor display counter and returns its new value;
// the pointer is visible while the counter is 0 or more. It starts at 0.
int PlatShowCursor(int bShow);

// ---------------------------------------------------------------------------------------
// Single instance

// Claims the per-user lock of the named program. Returns 1 when this process now holds
// it (no other copy runs), 0 when another process holds it, -1 when no lock can be made
// (no runtime or home folder; the caller decides whether to go on). The lock is held
// until PlatReleaseSingleInstance or the end of the process.
int PlatClaimSingleInstance(const char* pszName);
void PlatReleaseSingleInstance(void);

// ---------------------------------------------------------------------------------------
// Text

// Case-blind comparison of plain ASCII strings, as the game's names and layout words need
// (the C library's forms differ between systems).
inline int PlatLowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Compares at most uCount characters, ignoring ASCII case; <0, 0 or >0 as strncmp.
inline int PlatStrNCaseCmp(const char* pszA, const char* pszB, size_t uCount)
{
    for (size_t u = 0; u < uCount; ++u) {
        const int iA = PlatLowerAscii((unsigned char)pszA[u]);
        const int iB = PlatLowerAscii((unsigned char)pszB[u]);
        if (iA != iB || iA == 0)
            return iA - iB;
    }
    return 0;
}

// Compares two whole strings ignoring ASCII case; <0, 0 or >0 as strcmp.
inline int PlatStrCaseCmp(const char* pszA, const char* pszB) { return PlatStrNCaseCmp(pszA, pszB, (size_t)-1); }
