// Logging and debug text: formatted lines for the separate log viewer, and the no-op trace.
// Safe to call from any thread; no state is shared between calls.
#pragma once

#include <cstddef>
#include <cstdint>

// Format and send one line (colour word 0). Returns 0.
int LogPrintf(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
// Same, with colour word 255. Returns the result of the send (0 when nobody listens).
int LogPrintfError(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
// Same, with the caller's colour word (such as 0xff0000).
int LogPrintfColour(uint32_t uColour, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
// Debug traces compile to nothing.
inline void DebugTrace(const char*, ...) {}
