/*
 * Checks that the frame and audio timers each give the seconds since their own last call, and that
 * the platform's ticks and seconds both cover a known sleep.
 */
#include <gtest/gtest.h>

#include "lib/system/timer/timer.h"
#include "platform/clock/clock.h"

TEST(Timers, DeltasMeasureTheTimeBetweenCalls)
{
    float fFirst = TimerFrameDelta();
    EXPECT_GE(fFirst, 0.0f);
    EXPECT_LT(fFirst, 1.0f);
    PlatSleep(30);
    float fFrame = TimerFrameDelta();
    EXPECT_GE(fFrame, 0.029f);

    // The audio timer runs separately: its first reading is not the frame timer's span.
    float fAudio = TimerAudioDelta();
    EXPECT_GE(fAudio, 0.0f);
    PlatSleep(20);
    EXPECT_GE(TimerAudioDelta(), 0.019f);
    // A start time shared with the audio timer would leave almost nothing here, as the audio
    // reading was taken just before.
    EXPECT_GE(TimerFrameDelta(), 0.019f);
}

TEST(Clock, TicksAndSecondsAgree)
{
    uint32_t uTick0 = PlatGetTickCount();
    double d0 = PlatClockSeconds();
    PlatSleep(25);
    uint32_t uTicks = PlatGetTickCount() - uTick0;
    double dSeconds = PlatClockSeconds() - d0;
    EXPECT_GE(uTicks, 24u);
    EXPECT_GE(dSeconds, 0.024);
    EXPECT_EQ(PlatClockCounterFrequency(), 1000000000ull);
    uint64_t u1 = PlatClockCounter();
    uint64_t u2 = PlatClockCounter();
    EXPECT_GE(u2, u1);
}
