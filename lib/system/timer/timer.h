// Timers, the game's random numbers and the debug pad channels.
// - Two interval timers on the monotonic high-resolution clock: the frame timer and the
//   audio timer, each read from one thread only (the main loop).
// - RandomSeed/RandomInt/RandomFloat over the engine's Mersenne twister (RpRandomMT).
// - The debug pad channels: a small registry that lets a developer route a controller to a
//   debug camera instead of the game. With every pad on channel 1 play input goes to the game.
// The module owns the two timers and the channel table.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/plugin/random/random.h"

struct S_Pad;

// An interval timer: counter readings and the counter's rate.
struct S_HiResTimer {
    float fTicksPerSecond;
    uint64_t uLast;   // the counter at the previous reading
    uint64_t uNow;
    uint64_t uDelta;
};

// Seconds since the previous call on the audio timer (the audio update) and on the frame
// timer (the frame-time step). The first call of each returns about 0.
float TimerAudioDelta(void);
float TimerFrameDelta(void);

// Seeds the twister with the calendar time in seconds.
void RandomSeed(void);
// u * (b - a + 1) * 2^-32 + a, truncated toward zero, with u the twister's next output; so
// RandomInt(1, 3) is 1, 2 or 3, and RandomInt(-3, 3) gives -3 only when u is 0.
int RandomInt(int a, int b);
// a + (b - a) * u * 2^-32: from a (inclusive) towards b (never b itself). Drawn several
// times a simulated ball: inline, so a constant range folds into the caller.
inline float RandomFloat(float a, float b)
{
    double dValue = (double)a + ((double)b - (double)a) * (double)RpRandomMT() * (1.0 / 4294967296.0);
    float fValue = (float)dValue;
    // Rounding to float can land on b for draws near 2^32; the range stays open at b.
    if (fValue == b && a != b)
        fValue = nextafterf(b, a);
    return fValue;
}

// Entries of the channel table and the longest channel name.
constexpr int kDebugPadEntries = 20;
constexpr int kDebugPadNameMax = 28;

// One channel of the table.
struct S_DebugPadEntry {
    uint32_t uReserved;  // cleared each frame for every pad by DebugPadClear
    int32_t iValue;
    char szName[32];
    int32_t iId;         // index + 1 once registered
};

// Clears the table and the registration counter.
void DebugPadReset(void);
// Fills entry iIndex (0 to 19) with the value, the name (28 characters at most) and the id
// iIndex + 1, logs it and advances the counter. Longer names and other indices are ignored.
void DebugPadRegister(int iIndex, const char* pszName, int32_t iValue);
// Puts every player pad on that channel.
void DebugPadSetAll(int iChannel);
// 1 when pPad is a player pad on that channel.
int DebugPadIs(const S_Pad* pPad, int iChannel);
// The first player pad (index 0 to 7) whose channel's entry has that id, else NULL.
S_Pad* DebugPadFind(int32_t iId);
// The id of that channel's entry (0 for a channel outside the table).
int32_t DebugPadGetId(int iChannel);
// Clears the first word of that player's channel entry (players 0 to 7).
void DebugPadClear(int iPlayer);
// The entry of a channel, for the debug tools; NULL outside the table.
const S_DebugPadEntry* DebugPadGetEntry(int iChannel);

// The debug pause of the batting code: logs "Press 'X' to continue...", then polls the pads
// every 0.02 seconds until some present pad newly presses X. Returns at once when the pads
// are not open or none is present, since nothing could ever end the wait.
void DebugPressXToContinue(void);
