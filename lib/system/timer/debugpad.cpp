// Debug pad channels and the debug pause. The table is a developer aid: the match world
// loader registers four channels (0 "Camera", 1 "Game", 2 "Player", 3 "Vistel") and puts
// every pad on channel 1, so play input goes to the game unless a developer moves a pad.
#include <cstdint>
#include <cstring>

#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"
#include "lib/system/timer/timer.h"
#include "platform/clock/clock.h"

namespace {

// Keeps a table of named debug channels and a channel number for each of eight players, and
// answers which player pad is on which channel. DebugPadRegister fills the table and
// DebugPadSetAll the routing; table lookups go through EntryOf. DebugPadReset clears the table but
// leaves the routing alone. DebugPressXToContinue uses neither and only polls the pads.
constexpr int kDebugPadPlayers = 8;
// The same interval as kPausePollMs, in seconds; the two must change together.
constexpr float kPauseFrameTime = 0.02f;  // seconds per poll while paused
constexpr uint32_t kPausePollMs = 20;

S_DebugPadEntry s_asEntries[kDebugPadEntries];
int s_iRegistered = 0;
int s_aiChannels[kDebugPadPlayers];

// DebugPadSetAll stores channel numbers unchecked, so this range test is what keeps a bad one from
// indexing outside the table.
S_DebugPadEntry* EntryOf(int iChannel)
{
    if (iChannel < 0 || iChannel >= kDebugPadEntries)
        return nullptr;
    return &s_asEntries[iChannel];
}

}  // namespace

void DebugPadReset(void)
{
    memset(s_asEntries, 0, sizeof(s_asEntries));
    s_iRegistered = 0;
}

void DebugPadRegister(int iIndex, const char* pszName, int32_t iValue)
{
    S_DebugPadEntry* psEntry = EntryOf(iIndex);
    // 28 characters and the terminator take 29 of the 32 bytes in szName, so the strcpy below
    // fits.
    if (!psEntry || !pszName || strlen(pszName) > (size_t)kDebugPadNameMax)
        return;
    psEntry->iValue = iValue;
    strcpy(psEntry->szName, pszName);
    // Offset by one so that 0, left by a reset, means unregistered; channel 0 gets id 1.
    psEntry->iId = iIndex + 1;
    LogPrintf("%d %s pad id = %p\n", s_iRegistered, psEntry->szName, (void*)(intptr_t)psEntry->iId);
    // Counts calls, not distinct channels: registering an index again overwrites its entry and
    // still adds one.
    ++s_iRegistered;
}

void DebugPadSetAll(int iChannel)
{
    for (int i = 0; i < kDebugPadPlayers; ++i)
        s_aiChannels[i] = iChannel;
}

int DebugPadIs(const S_Pad* pPad, int iChannel)
{
    if (!pPad)
        return 0;
    for (int i = 0; i < kDebugPadPlayers; ++i) {
        // Compares channel numbers without the table, so it also works for a channel that was
        // never registered.
        if (PadGetPlayerPad(i) == pPad && s_aiChannels[i] == iChannel)
            return 1;
    }
    return 0;
}

S_Pad* DebugPadFind(int32_t iId)
{
    for (int i = 0; i < kDebugPadPlayers; ++i) {
        const S_DebugPadEntry* psEntry = EntryOf(s_aiChannels[i]);
        if (psEntry && psEntry->iId == iId)
            return PadGetPlayerPad(i);
    }
    return nullptr;
}

int32_t DebugPadGetId(int iChannel)
{
    const S_DebugPadEntry* psEntry = EntryOf(iChannel);
    // An unregistered channel inside the table gives 0 as well.
    return psEntry ? psEntry->iId : 0;
}

void DebugPadClear(int iPlayer)
{
    if (iPlayer < 0 || iPlayer >= kDebugPadPlayers)
        return;
    S_DebugPadEntry* psEntry = EntryOf(s_aiChannels[iPlayer]);
    // Players on the same channel share one entry, so clearing it for one clears it for all of
    // them.
    if (psEntry)
        psEntry->uReserved = 0;
}

const S_DebugPadEntry* DebugPadGetEntry(int iChannel)
{
    return EntryOf(iChannel);
}

void DebugPressXToContinue(void)
{
    LogPrintf("Press 'X' to continue...\n");
    for (;;) {
        if (!PadUpdate(kPauseFrameTime))
            return;
        S_Pad* apPresent[kPadSlots];
        int iCount = PadListPresent(apPresent);
        if (iCount <= 0)
            return;
        bool bPressed = false;
        for (int i = 0; i < iCount && i < kPadSlots; ++i)
            bPressed = bPressed || PadWasPressed(apPresent[i], PAD_X);
        if (bPressed)
            break;
        PlatSleep(kPausePollMs);
    }
    // One more update moves the pads past the press that ended the wait, so the code that runs
    // next does not see it as new.
    PadUpdate(kPauseFrameTime);
}
