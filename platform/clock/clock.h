// Monotonic time for the game and the engine: millisecond ticks, sleeping, and a
// high-resolution counter. The counter never goes backwards and does not follow changes
// to the wall clock, so interval timers built on it stay sane across clock adjustments.
#pragma once

#include <cstdint>

// Milliseconds since an arbitrary fixed point; wraps after about 49.7 days like any
// 32-bit tick count, so compare ticks by unsigned difference.
uint32_t PlatGetTickCount(void);

// Blocks the calling thread for at least uMs milliseconds.
void PlatSleep(uint32_t uMs);

// Seconds since an arbitrary fixed point, at nanosecond resolution.
double PlatClockSeconds(void);

// Raw high-resolution counter and its rate in counts per second; the difference of two
// readings divided by the rate is the elapsed time.
uint64_t PlatClockCounter(void);
uint64_t PlatClockCounterFrequency(void);
