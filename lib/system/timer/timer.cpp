// Interval timers and random numbers.
//
// The counter behind the timers is the monotonic clock. Its rate is known, so it needs no
// calibration stall at raised priority; readings and deltas keep their meaning (counts and
// seconds).
#include "lib/system/timer/timer.h"

#include <cmath>
#include <climits>
#include <ctime>

#include "engine/plugin/random/random.h"
#include "platform/clock/clock.h"

namespace {

// 2^-32: maps a 32-bit draw to [0, 1).
constexpr double kDrawScale = 1.0 / 4294967296.0;

S_HiResTimer s_sAudioTimer;
S_HiResTimer s_sFrameTimer;
bool s_bAudioTimerBuilt = false;
bool s_bFrameTimerBuilt = false;

void TimerBuild(S_HiResTimer* psTimer)
{
    psTimer->uLast = psTimer->uNow = psTimer->uDelta = 0;
    psTimer->fTicksPerSecond = (float)PlatClockCounterFrequency();
    psTimer->uLast = PlatClockCounter();
    psTimer->uLast = PlatClockCounter();
}

float TimerRead(S_HiResTimer* psTimer)
{
    psTimer->uNow = PlatClockCounter();
    psTimer->uDelta = psTimer->uNow - psTimer->uLast;
    psTimer->uLast = psTimer->uNow;
    return (float)psTimer->uDelta / psTimer->fTicksPerSecond;
}

}  // namespace

float TimerAudioDelta(void)
{
    if (!s_bAudioTimerBuilt) {
        TimerBuild(&s_sAudioTimer);
        s_bAudioTimerBuilt = true;
    }
    return TimerRead(&s_sAudioTimer);
}

float TimerFrameDelta(void)
{
    if (!s_bFrameTimerBuilt) {
        TimerBuild(&s_sFrameTimer);
        s_bFrameTimerBuilt = true;
    }
    return TimerRead(&s_sFrameTimer);
}

void RandomSeed(void)
{
    RpRandomSeedMT((uint32_t)time(NULL));
}

int RandomInt(int a, int b)
{
    // In double: a float product can round a draw near 2^32 up to b + 1.
    double dValue = (double)RpRandomMT() * ((double)b - (double)a + 1.0) * kDrawScale + (double)a;
    if (dValue >= (double)INT_MAX)
        return INT_MAX;
    if (dValue <= (double)INT_MIN)
        return INT_MIN;
    return (int)dValue;
}
