// The layout mark-up parser: registered tags, the byte tokenizer and the dispatcher. A tag
// is "<", its name, positional values in double quotes, ">"; an end tag begins "</". The
// reader knows nothing of screens: the layout loader registers the tags and its callbacks
// build the objects. Layout text is untrusted: every copy is bounded and the excess cut
// with one log line a tag.
#include <cstring>

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "lib/system/log/log.h"

namespace {

struct S_FeMarkup {
    FeMarkupTag sFirst;  // the first registered tag; the others are allocated
    int8_t cTagCount;
    char acBuffer[kFeMarkupBufferBytes];
    uint32_t uLength;
    int32_t iOpen;       // 1 for a start tag, 0 for an end tag
    // The "<" of a tag was the last byte of the chunk: the "/" of an end tag may open the
    // next one.
    bool bLookAhead;
    bool bBufferCut;     // logged for this tag already
    char aszSlots[kFeMarkupSlots][kFeMarkupSlotBytes];
};
S_FeMarkup g_sMarkup;

// Copies at most iCapacity - 1 bytes and terminates; true when the text fitted.
bool CopyBounded(char* pszOut, size_t uCapacity, const char* pText, size_t uLength)
{
    const bool bFits = uLength < uCapacity;
    const size_t uCopy = bFits ? uLength : uCapacity - 1;
    memcpy(pszOut, pText, uCopy);
    pszOut[uCopy] = '\0';
    return bFits;
}

void StartTag(void)
{
    g_sMarkup.uLength = 0;
    g_sMarkup.bBufferCut = false;
}

void Collect(char c)
{
    if (g_sMarkup.uLength < sizeof(g_sMarkup.acBuffer)) {
        g_sMarkup.acBuffer[g_sMarkup.uLength++] = c;
        return;
    }
    if (!g_sMarkup.bBufferCut) {
        g_sMarkup.bBufferCut = true;
        LogPrintf("Error : (FeMarkupParse) : a tag holds more than %d bytes; the rest is cut\n",
                  kFeMarkupBufferBytes);
    }
}

}  // namespace

char* FeMarkupReset(void)
{
    g_sMarkup.cTagCount = 0;
    g_sMarkup.uLength = 0;
    g_sMarkup.bLookAhead = false;
    return g_sMarkup.acBuffer;
}

void FeMarkupRegisterTag(const char* pszName, FeMarkupStartFn pfnStart, FeMarkupEndFn pfnEnd)
{
    if (pszName == NULL)
        return;
    if (g_sMarkup.cTagCount >= kFeMarkupMaxTags) {
        LogPrintf("Error : (FeMarkupRegisterTag) : %d tags registered already; \"%s\" is not\n", kFeMarkupMaxTags,
                  pszName);
        return;
    }
    FeMarkupTag* psTag = &g_sMarkup.sFirst;
    if (g_sMarkup.cTagCount > 0) {
        psTag = (FeMarkupTag*)RwMalloc(sizeof(FeMarkupTag));
        if (psTag == NULL) {
            LogPrintf("Error : (FeMarkupRegisterTag) : no memory for the tag \"%s\"\n", pszName);
            return;
        }
    }
    if (!CopyBounded(psTag->name, sizeof(psTag->name), pszName, strlen(pszName)))
        LogPrintf("Error : (FeMarkupRegisterTag) : the tag name \"%s\" is cut to %d characters\n", pszName,
                  kFeMarkupNameBytes - 1);
    psTag->pStart = pfnStart;
    psTag->pEnd = pfnEnd;
    psTag->pNext = NULL;
    if (psTag != &g_sMarkup.sFirst) {
        FeMarkupTag* psLast = &g_sMarkup.sFirst;
        while (psLast->pNext != NULL)
            psLast = psLast->pNext;
        psLast->pNext = psTag;
    }
    ++g_sMarkup.cTagCount;
}

void FeMarkupParse(const char* pText, size_t uLength, int bLast)
{
    if (pText == NULL)
        return;
    size_t i = 0;
    if (g_sMarkup.bLookAhead && uLength > 0) {
        g_sMarkup.bLookAhead = false;
        if (pText[0] == '/') {
            g_sMarkup.iOpen = 0;
            i = 1;
        }
    }
    for (; i < uLength; ++i) {
        const char c = pText[i];
        if (c == '<') {
            StartTag();
            g_sMarkup.iOpen = 1;
            if (i + 1 == uLength) {
                g_sMarkup.bLookAhead = true;
            } else if (pText[i + 1] == '/') {
                g_sMarkup.iOpen = 0;
                ++i;
            }
        } else if (c == '>') {
            FeMarkupDispatchTag();
        } else {
            Collect(c);
        }
    }
}

void FeMarkupDispatchTag(void)
{
    S_FeMarkup& m = g_sMarkup;
    memset(m.aszSlots, 0, sizeof(m.aszSlots));
    char szName[kFeMarkupNameBytes] = "";
    bool bNameOpen = true;
    bool bNameCut = false;
    bool bQuoteOpen = false;
    uint32_t uQuoteStart = 0;
    int iSlot = 0;
    bool bValueCut = false;
    bool bSlotsFull = false;
    for (uint32_t i = 0; i < m.uLength; ++i) {
        const char c = m.acBuffer[i];
        if (c == ' ' && bNameOpen) {
            bNameOpen = false;
            bNameCut = !CopyBounded(szName, sizeof(szName), m.acBuffer, i);
        }
        if (c != '"')
            continue;
        if (!bQuoteOpen) {
            bQuoteOpen = true;
            uQuoteStart = i + 1;
            continue;
        }
        bQuoteOpen = false;
        if (iSlot >= kFeMarkupSlots) {
            bSlotsFull = true;
            continue;
        }
        if (!CopyBounded(m.aszSlots[iSlot], kFeMarkupSlotBytes, m.acBuffer + uQuoteStart, i - uQuoteStart))
            bValueCut = true;
        ++iSlot;
    }
    // A tag without a blank is named by its whole text: end tags are named so.
    if (bNameOpen)
        bNameCut = !CopyBounded(szName, sizeof(szName), m.acBuffer, m.uLength);
    if (bValueCut)
        LogPrintf("Error : (FeMarkupDispatchTag) : a value of the tag \"%s\" is cut to %d bytes\n", szName,
                  kFeMarkupSlotBytes - 1);
    if (bSlotsFull)
        LogPrintf("Error : (FeMarkupDispatchTag) : the tag \"%s\" has more than %d values; the rest are left out\n",
                  szName, kFeMarkupSlots);
    // No registered name is longer than 23 characters, so a cut name is no tag of ours.
    if (bNameCut) {
        LogPrintf("Error : (FeMarkupDispatchTag) : the tag name \"%s...\" is longer than %d characters\n", szName,
                  kFeMarkupNameBytes - 1);
        return;
    }
    int iWalked = 0;
    for (FeMarkupTag* psTag = &m.sFirst; psTag != NULL && iWalked < m.cTagCount; psTag = psTag->pNext, ++iWalked) {
        if (strcmp(psTag->name, szName) != 0)
            continue;
        if (m.iOpen) {
            if (psTag->pStart != NULL)
                psTag->pStart(NULL, szName, m.aszSlots);
        } else if (psTag->pEnd != NULL) {
            psTag->pEnd(NULL, szName);
        }
        return;
    }
}

void FeMarkupShutdown(char* pBuffer)
{
    FeMarkupTag* psTag = g_sMarkup.sFirst.pNext;
    while (psTag != NULL) {
        FeMarkupTag* psNext = psTag->pNext;
        RwFree(psTag);
        psTag = psNext;
    }
    // The freed records are no longer reachable from the first one.
    g_sMarkup.sFirst.pNext = NULL;
}

char* FeStrDup(const char* pszText)
{
    if (pszText == NULL)
        return NULL;
    const size_t uLength = strlen(pszText);
    char* pszCopy = (char*)RwMalloc(uLength + 1);
    if (pszCopy != NULL)
        memcpy(pszCopy, pszText, uLength + 1);
    return pszCopy;
}
