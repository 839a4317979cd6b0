// Log lines go to the viewer through the platform's log sink. Each call formats into its
// own stack buffer, so the sound threads may log while the main thread does.
#include "lib/system/log/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/logsink/logsink.h"

static_assert(kLogLineBytes == kLogSinkLineBytes, "the log line and the sink's line are one size");

namespace {

// Without a viewer the arguments are left unread.
int LogSendV(uint32_t uColour, const char* pszFormat, va_list args)
{
    if (!pszFormat)
        return 0;
    if (!PlatLogSinkPresent())
        return 0;
    char szLine[kLogLineBytes];
    vsnprintf(szLine, sizeof(szLine), pszFormat, args);
    return PlatLogSinkSend(uColour, szLine);
}

}  // namespace

int LogPrintf(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    LogSendV(kLogColourNormal, pszFormat, args);
    va_end(args);
    return 0;
}

int LogPrintfError(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    int iResult = LogSendV(kLogColourError, pszFormat, args);
    va_end(args);
    return iResult;
}

int LogPrintfColour(uint32_t uColour, const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    LogSendV(uColour, pszFormat, args);
    va_end(args);
    return 0;
}

void DebugTextSetLine(int iIndex, const char* pszText)
{
}

void DebugTextSetValue(int iIndex, const char* pszLabel, float fValue, float fValue2)
{
}

char* UtilStrLower(char* pszText)
{
    if (!pszText)
        return NULL;
    for (char* p = pszText; *p; ++p) {
        if (*p >= 'A' && *p <= 'Z')
            *p = (char)(*p - 'A' + 'a');
    }
    return pszText;
}

int UtilZeroMemory(void* pBuffer, size_t uSize)
{
    if (pBuffer && uSize)
        memset(pBuffer, 0, uSize);
    return 0;
}
