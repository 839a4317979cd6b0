// Small text holders: on a buffer the caller provides (fixed: never grown or freed) or on
// memory of the engine's memory interface (grown on demand), and owned copies of texts.
#pragma once

#include <cstdint>

struct S_UtilString {
    char* pszText;       // NUL-terminated whenever it holds a text
    uint32_t uLength;    // characters of the text plus its terminator; 0 when empty
    uint32_t uCapacity;  // bytes of the buffer
    uint32_t bFixed;     // 1: the buffer is the caller's
};

// Puts the string on the caller's buffer (fixed, empty); NULL for a NULL string.
S_UtilString* UtilStringInit(S_UtilString* psString, char* pszBuffer, uint32_t uCapacity);
// Empties the string. A fixed string keeps its buffer and gives 1; a string that is not
// fixed releases its buffer and is itself released (it must come from RwMalloc), giving 0.
// NULL gives 0.
int UtilStringFree(S_UtilString* psString);
// 1, or 0 for a NULL string, a fixed buffer too small for the text (the text is kept) or
// when memory runs out. A NULL text empties the string.
int UtilStringSet(S_UtilString* psString, const char* pszText);
// The text pointer; NULL for a NULL string.
char* UtilStringGet(const S_UtilString* psString);
// 1 when both are given and the string's text equals the text exactly, else 0.
int UtilStringEquals(const S_UtilString* psString, const char* pszText);
// A copy on the engine's memory interface (free with RwFree); NULL for NULL or no memory.
char* UtilStringDup(const char* pszText);
