// Monotonic time over clock_gettime(CLOCK_MONOTONIC).
#include "platform/clock/clock.h"

#include <cerrno>
#include <ctime>

namespace {

// The time readings all come from one nanosecond count of the monotonic clock, scaled to
// milliseconds or seconds or returned as it is; sleeping stands apart and uses nanosleep.
constexpr uint64_t kNanosecondsPerSecond = 1000000000ull;

uint64_t ClockNowNs(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * kNanosecondsPerSecond + (uint64_t)ts.tv_nsec;
}

}  // namespace

uint32_t PlatGetTickCount(void)
{
    // Divided before it is cut to 32 bits, so the ticks wrap at 2^32 milliseconds and not earlier.
    return (uint32_t)(ClockNowNs() / 1000000ull);
}

void PlatSleep(uint32_t uMs)
{
    struct timespec req;
    req.tv_sec = (time_t)(uMs / 1000u);
    req.tv_nsec = (long)(uMs % 1000u) * 1000000L;
    // A signal cuts the sleep short; keep sleeping for what is left.
    struct timespec rem;
    while (nanosleep(&req, &rem) != 0 && errno == EINTR)
        req = rem;
}

double PlatClockSeconds(void)
{
    return (double)ClockNowNs() / (double)kNanosecondsPerSecond;
}

uint64_t PlatClockCounter(void)
{
    return ClockNowNs();
}

uint64_t PlatClockCounterFrequency(void)
{
    return kNanosecondsPerSecond;
}
