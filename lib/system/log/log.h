// Logging and debug text: formatted lines for the separate log viewer (tools/logwindow),
// the no-op trace, and two small string and memory utilities.
// Safe to call from any thread. When no viewer listens a log call costs a remembered answer
// and formats nothing, so its arguments are never read.
#pragma once

#include <cstddef>
#include <cstdint>

// Longest line sent, terminator included; longer text is cut.
constexpr size_t kLogLineBytes = 1024;

// Colour words of the log viewer.
constexpr uint32_t kLogColourNormal = 0;
constexpr uint32_t kLogColourError = 255;

// Format and send one line (colour word 0). Returns 0.
int LogPrintf(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
// Same, with colour word 255. Returns 1 when the viewer took the line, 0 when nobody listens.
int LogPrintfError(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
// Same, with the caller's colour word (such as 0xff0000). Returns 0.
int LogPrintfColour(uint32_t uColour, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
// Debug traces compile to nothing.
inline void DebugTrace(const char*, ...) {}

// Debug text of the match and front-end code: lines 0 to 29 and values 0 to 199. Nothing
// shows this text, so the calls have no visible effect.
void DebugTextSetLine(int iIndex, const char* pszText);
void DebugTextSetValue(int iIndex, const char* pszLabel, float fValue, float fValue2);

// Lower-cases 'A' to 'Z' in place and returns the text; every other byte is left as it is.
// NULL gives NULL.
char* UtilStrLower(char* pszText);
// Fills uSize bytes with zero. Returns 0.
int UtilZeroMemory(void* pBuffer, size_t uSize);
