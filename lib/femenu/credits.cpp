// The credits control: a text file of the pack read into line elements, handed out one at a
// time in the direction the credits and rules screens set. One file is held at a time. The
// log gets the file's name and size and every failure, not a line per line read: the file
// is read again at every front-end load.
#include <cctype>
#include <cstring>

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "lib/system/log/log.h"
#include "lib/system/pack/pack.h"

namespace {

S_CreditsControl g_sCredits;

// A credits or rules file is a few kilobytes; anything past this is not such a file.
constexpr long kCreditsMostBytes = 4L << 20;

// Reads the whole member into a zeroed buffer of its size + 1 (from the engine's memory
// functions); NULL after the log line that says why.
char* ReadWholeFile(const char* pszPath, long* plSize)
{
    S_HpfFile* psFile = hpf_open(pszPath, "rb");
    if (psFile == NULL) {
        LogPrintf("(CreditsControlSetup) : Unable to open file : %s\n", pszPath);
        return NULL;
    }
    long lSize = -1;
    if (hpf_seek(psFile, 0, SEEK_END) == 0)
        lSize = hpf_tell(psFile);
    hpf_seek(psFile, 0, SEEK_SET);
    LogPrintf("(CreditsControlSetup) : filesize : %d\n", (int)lSize);
    if (lSize < 0 || lSize > kCreditsMostBytes) {
        LogPrintf("(CreditsControlSetup) : Unable to allocate %d bytes\n", (int)(lSize + 1));
        hpf_close(psFile);
        return NULL;
    }
    char* pBuffer = (char*)RwMalloc((size_t)lSize + 1);
    if (pBuffer == NULL) {
        hpf_close(psFile);
        LogPrintf("(CreditsControlSetup) : Unable to allocate %d bytes\n", (int)(lSize + 1));
        return NULL;
    }
    memset(pBuffer, 0, (size_t)lSize + 1);
    // A short read leaves zeroes, which read as an empty rest of the file.
    const size_t uRead = hpf_read(pBuffer, 1, (size_t)lSize, psFile);
    hpf_close(psFile);
    *plSize = (long)uRead;
    return pBuffer;
}

}  // namespace

const S_CreditsControl* CreditsControlGetState(void)
{
    return &g_sCredits;
}

int CreditsControlSetup(const char* pszPath)
{
    if (g_sCredits.iLoaded)
        CreditsControlShutdown();
    LogPrintf("(CreditsControlSetup) : p_szFileName : %s\n", pszPath != NULL ? pszPath : "(null)");
    if (pszPath == NULL) {
        LogPrintf("(CreditsControlSetup) : Invalid File Name : %s\n", "(null)");
        return 0;
    }
    long lSize = 0;
    char* pBuffer = ReadWholeFile(pszPath, &lSize);
    if (pBuffer == NULL)
        return 0;

    int32_t iCount = 0;
    for (long i = 0; i < lSize; i++)
        iCount += pBuffer[i] == '\n' ? 1 : 0;
    g_sCredits.iDirection = 0;
    g_sCredits.iPreviousDirection = 0;
    g_sCredits.iCurrent = 0;
    g_sCredits.fSpeed = 32.0f;
    g_sCredits.iCount = iCount;
    g_sCredits.iMode = 0;
    g_sCredits.psElements = NULL;
    if (iCount > 0)
        g_sCredits.psElements = (S_CreditElement*)RwMalloc(sizeof(S_CreditElement) * (size_t)iCount);
    if (iCount > 0 && g_sCredits.psElements == NULL) {
        RwFree(pBuffer);
        g_sCredits.iCount = 0;
        LogPrintf("(CreditsControlSetup) : Unable to allocate credit elements\n");
        return 0;
    }
    if (iCount > 0)
        memset(g_sCredits.psElements, 0, sizeof(S_CreditElement) * (size_t)iCount);

    long lOffset = 0;
    char szLine[kCreditsLineBytes + 1];
    for (int32_t i = 0; i < iCount; i++) {
        // Every element has its line feed ahead (there are as many elements as line feeds),
        // so the scan ends inside the buffer. A line over 255 characters keeps its first 255;
        // the rest of it, up to its line feed, is skipped so that the next element is the
        // next line.
        size_t uLength = 0;
        while (lOffset < lSize && pBuffer[lOffset] != '\n') {
            if (uLength < kCreditsLineBytes)
                szLine[uLength++] = pBuffer[lOffset];
            lOffset++;
        }
        szLine[uLength] = '\0';
        if (lOffset < lSize)
            lOffset++;  // the line feed
        for (size_t c = 0; c < uLength; c++)
            szLine[c] = (char)tolower((unsigned char)szLine[c]);

        S_CreditElement* psElement = &g_sCredits.psElements[i];
        if (uLength == 0 || szLine[0] == '\0') {
            psElement->iKind = kCreditBlank;
            continue;
        }
        const char* pszFrom = szLine;
        if (szLine[0] == '$') {
            psElement->iKind = kCreditHeading;
            pszFrom++;
        } else if (szLine[0] == '#') {
            psElement->iKind = kCreditAside;
            pszFrom++;
        } else {
            psElement->iKind = kCreditPlain;
        }
        psElement->pszText = FeStrDup(pszFrom);
        if (psElement->pszText == NULL) {
            LogPrintf("(CreditsControl) : Malloc has FAILED!!! : %s\n", pszFrom);
            LogPrintf("(CreditsControl) : Malloc has FAILED!!! : %d\n", (int)strlen(pszFrom));
        }
    }
    g_sCredits.iLoaded = 1;
    RwFree(pBuffer);
    return 1;
}

void CreditsControlShutdown(void)
{
    if (g_sCredits.iLoaded) {
        if (g_sCredits.psElements == NULL && g_sCredits.iCount > 0) {
            LogPrintf("(CreditsControlShutdown) : No Elements to Destroy!!!\n");
            return;
        }
        for (int32_t i = 0; i < g_sCredits.iCount; i++)
            RwFree(g_sCredits.psElements[i].pszText);
        RwFree(g_sCredits.psElements);
    }
    g_sCredits.psElements = NULL;
    g_sCredits.iCount = 0;
    g_sCredits.iCurrent = 0;
    g_sCredits.iLoaded = 0;
}

const S_CreditElement* CreditsControlNextElement(void)
{
    if (!g_sCredits.iLoaded || g_sCredits.psElements == NULL || g_sCredits.iCount <= 0)
        return NULL;
    if (g_sCredits.iCurrent < 0 || g_sCredits.iCurrent >= g_sCredits.iCount)
        g_sCredits.iCurrent = 0;
    const S_CreditElement* psElement = &g_sCredits.psElements[g_sCredits.iCurrent];
    if (g_sCredits.iDirection == kCreditsHeld)
        return psElement;
    if (g_sCredits.iDirection == kCreditsBackward) {
        if (--g_sCredits.iCurrent < 0)
            g_sCredits.iCurrent = g_sCredits.iCount - 1;
    } else if (++g_sCredits.iCurrent >= g_sCredits.iCount) {
        g_sCredits.iCurrent = 0;
    }
    return psElement;
}

float CreditsControlGetSpeed(void)
{
    return g_sCredits.fSpeed;
}

void CreditsControlSetSpeed(float fSpeed)
{
    g_sCredits.fSpeed = fSpeed;
}

int CreditsControlGetDirection(void)
{
    return g_sCredits.iDirection;
}

void CreditsControlSetDirection(int iDirection)
{
    if (g_sCredits.iDirection != kCreditsHeld)
        g_sCredits.iPreviousDirection = g_sCredits.iDirection;
    g_sCredits.iDirection = iDirection;
}

void CreditsControlSetMode(int iMode)
{
    g_sCredits.iMode = iMode;
}

int CreditsControlGetMode(void)
{
    return g_sCredits.iMode;
}

void CreditsControlSetCurrent(int iCurrent)
{
    g_sCredits.iCurrent = g_sCredits.iCount > 0 ? ((iCurrent % g_sCredits.iCount) + g_sCredits.iCount) % g_sCredits.iCount : 0;
}
