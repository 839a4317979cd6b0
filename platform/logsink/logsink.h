// Transport of log lines to the separate log viewer: one local datagram socket with a fixed
// per-user name. The game only sends; the viewer (tools/logwindow, or a test) listens. Every
// call is safe from any thread: senders share one unconnected socket and keep their text on
// their own stack.
#pragma once

#include <cstddef>
#include <cstdint>

// Longest line carried, terminator included.
constexpr size_t kLogSinkLineBytes = 1024;

// Writes the socket's file name: $XDG_RUNTIME_DIR/tarnvale-log.sock; for a runtime folder
// too deep for a socket's name, the same file reached through this process's handle on the
// folder (/proc/self/fd/<n>/tarnvale-log.sock); /tmp/tarnvale-log-<uid>.sock only when no
// runtime folder is set. 1 ok, 0 when it does not fit uOutSize.
int PlatLogSinkPath(char* pszOut, size_t uOutSize);

// 1 when a viewer of this user appears to be listening. The answer is remembered and looked
// up again a few times a second (at once when the runtime folder changes, a viewer of this
// process starts or stops, or a send fails), so asking costs no system call: callers ask
// before they spend anything on formatting.
int PlatLogSinkPresent(void);

// Sends one zero-terminated line with its colour word; waits while the viewer's queue is
// full, up to a second. Once such a wait has run out, lines that find the queue full are
// dropped at once until one gets through again: a viewer that stops reading costs the game
// one second, not a second a line. 1 delivered, 0 not; a send that fails otherwise looks for
// the viewer again and tries once more.
int PlatLogSinkSend(uint32_t uColour, const char* pszLine);

// Viewer side. Binds the socket (replacing a stale one left by a viewer that died); returns
// a handle, or -1 when another viewer is live or the socket cannot be made.
int PlatLogSinkListen(void);
// Waits up to iTimeoutMs for a line. 1: a line (zero-terminated, cut to uLineSize) and its
// colour; 0: nothing arrived (timeout or a signal); -1: the handle is broken.
int PlatLogSinkReceive(int iHandle, uint32_t* puColour, char* pszLine, size_t uLineSize, int iTimeoutMs);
// Closes the handle and removes the socket's name.
void PlatLogSinkClose(int iHandle);
