// The record of calls into placeholders. Main thread only, like the callers.
#include <cstring>

#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

// Keeps the latest noted calls in a ring, written at the running total modulo its size. Counting
// and lookup work out from that total which slots are live. The serial is separate, so a reset
// moves it forward too.
struct S_PendingCall {
    // Only the pointer is kept, so the name must outlive its log entry.
    const char* pszName;
    int iArg;
};

S_PendingCall g_asPendingCalls[kPendingCallLog];
int g_iPendingCallTotal;  // every call since the last reset; the log keeps the last ones
uint32_t g_uPendingCallSerial;  // calls and resets ever

}  // namespace

void PendingNoteCall(const char* pszName, int iArg)
{
    g_asPendingCalls[g_iPendingCallTotal % kPendingCallLog] = S_PendingCall{pszName, iArg};
    ++g_iPendingCallTotal;
    ++g_uPendingCallSerial;
}

int PendingCallCount(const char* pszName, int iArg)
{
    int iCount = 0;
    int iKept = g_iPendingCallTotal < kPendingCallLog ? g_iPendingCallTotal : kPendingCallLog;
    for (int i = 0; i < iKept; ++i) {
        const S_PendingCall& sCall = g_asPendingCalls[i];
        if (strcmp(sCall.pszName, pszName) == 0 && (iArg == kAnyPendingArg || sCall.iArg == iArg))
            ++iCount;
    }
    return iCount;
}

int PendingCallTotal(void)
{
    return g_iPendingCallTotal < kPendingCallLog ? g_iPendingCallTotal : kPendingCallLog;
}

const char* PendingCallName(int iIndex)
{
    int iKept = PendingCallTotal();
    if (iIndex < 0 || iIndex >= iKept)
        return NULL;
    // Once the ring has wrapped, the next slot to be overwritten is the oldest: at a total of 515,
    // index 0 reads slot 3.
    int iFirst = g_iPendingCallTotal < kPendingCallLog ? 0 : g_iPendingCallTotal % kPendingCallLog;
    return g_asPendingCalls[(iFirst + iIndex) % kPendingCallLog].pszName;
}

void PendingCallsReset(void)
{
    // Old entries stay in the array; a zero total hides them.
    g_iPendingCallTotal = 0;
    ++g_uPendingCallSerial;
}

uint32_t PendingCallSerial(void)
{
    return g_uPendingCallSerial;
}

void PendingLogOnce(const char* pszName, int* pbLogged)
{
    if (*pbLogged)
        return;
    *pbLogged = 1;
    LogPrintf("(%s) : not built yet, a placeholder stands in\n", pszName);
}
