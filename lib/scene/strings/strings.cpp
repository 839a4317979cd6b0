// Small strings over the engine's memory interface.
#include "lib/scene/strings/strings.h"

#include <cstring>

#include "engine/src/plcore/plcore.h"

// Keeps a small text either in a buffer the caller lends or in a heap block that is resized as
// needed, with bFixed deciding which rules apply. A string must be initialised before it is set or
// freed, since those calls read its pointer, capacity and bFixed. Setting a text clears the buffer
// first and copies the characters over the zeroes, and the length kept counts the terminator.
S_UtilString* UtilStringInit(S_UtilString* psString, char* pszBuffer, uint32_t uCapacity)
{
    if (psString == NULL)
        return NULL;
    psString->pszText = pszBuffer;
    psString->uLength = 0;
    psString->uCapacity = uCapacity;
    psString->bFixed = 1;
    return psString;
}

int UtilStringFree(S_UtilString* psString)
{
    if (psString == NULL)
        return 0;
    if (psString->pszText != NULL && !psString->bFixed)
        RwFree(psString->pszText);
    if (!psString->bFixed) {
        psString->pszText = NULL;
        psString->uCapacity = 0;
    }
    psString->uLength = 0;
    if (psString->bFixed)
        return 1;
    // The record goes last, because bFixed and the text pointer are read from it above.
    RwFree(psString);
    return 0;
}

int UtilStringSet(S_UtilString* psString, const char* pszText)
{
    if (psString == NULL)
        return 0;
    if (pszText == NULL) {
        // Emptying keeps the record itself: only its text goes.
        if (psString->pszText != NULL && !psString->bFixed) {
            RwFree(psString->pszText);
            psString->pszText = NULL;
            psString->uCapacity = 0;
        }
        psString->uLength = 0;
        return 1;
    }
    const size_t uChars = strlen(pszText);
    // Length and capacity are 32-bit: 4294967295 characters plus the terminator would wrap to 0 in
    // the cast below.
    if (uChars + 1 > UINT32_MAX)
        return 0;
    const uint32_t uNeeded = static_cast<uint32_t>(uChars + 1);
    // Reuse needs room for the terminator too: "abc" needs 4 bytes, so a capacity of 4 takes it
    // and 3 does not.
    if (psString->pszText != NULL && psString->uCapacity >= uNeeded) {
        psString->uLength = uNeeded;
        // The copy leaves the terminator out; clearing the buffer first supplies it. The source
        // must lie outside this buffer, or it would be wiped before it is read.
        memset(psString->pszText, 0, psString->uCapacity);
        memcpy(psString->pszText, pszText, uChars);
        return 1;
    }
    if (psString->bFixed)
        return 0;  // never grown, and a fixed string without a buffer has nowhere to put it
    char* pszBuffer = static_cast<char*>(psString->pszText != NULL ? RwRealloc(psString->pszText, uNeeded)
                                                                   : RwMalloc(uNeeded));
    if (pszBuffer == NULL) {
        // A failed resize leaves the old block with the string; it is not lost.
        if (psString->pszText != NULL)
            RwFree(psString->pszText);
        psString->pszText = NULL;
        psString->uLength = psString->uCapacity = 0;
        return 0;
    }
    psString->pszText = pszBuffer;
    psString->uLength = psString->uCapacity = uNeeded;
    memset(pszBuffer, 0, uNeeded);
    memcpy(pszBuffer, pszText, uChars);
    return 1;
}

char* UtilStringGet(const S_UtilString* psString)
{
    return psString != NULL ? psString->pszText : NULL;
}

int UtilStringEquals(const S_UtilString* psString, const char* pszText)
{
    if (psString == NULL || pszText == NULL || psString->pszText == NULL)
        return 0;
    return strcmp(psString->pszText, pszText) == 0 ? 1 : 0;
}

char* UtilStringDup(const char* pszText)
{
    if (pszText == NULL)
        return NULL;
    const size_t uBytes = strlen(pszText) + 1;
    char* pszCopy = static_cast<char*>(RwMalloc(uBytes));
    if (pszCopy != NULL)
        memcpy(pszCopy, pszText, uBytes);
    return pszCopy;
}
