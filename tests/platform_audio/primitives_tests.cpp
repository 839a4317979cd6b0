// The sound engine's thread primitives: the auto-reset event that coalesces, the counting
// semaphore and its maximum, the lock its holder may take again, threads and their join.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/audio/audio.h"

namespace {

// Checks the event, semaphore, thread and lock that the sound layer offers, first from one thread
// and then between several. Zero time-outs serve as polls that show the state without blocking.
// Where threads meet, the short sleeps only make the interesting order likely; correct primitives
// pass in either order. Waits without a time-out and joins mean that a lost wake-up shows as a
// hang rather than a failed check.
TEST(AudioPrimitives, AnEventWakesOneWaitAndSetsThatComeTogetherCountOnce)
{
    PlatSndEvent* hEvent = PlatSndEventCreate(0);
    ASSERT_NE(hEvent, nullptr);
    EXPECT_EQ(PlatSndEventWait(hEvent, 0), PLATSND_WAIT_TIMEOUT);
    EXPECT_EQ(PlatSndEventSet(hEvent), 1);
    // The event holds one state, not a count: two sets before a wait let one wait through, and the
    // next one times out.
    EXPECT_EQ(PlatSndEventSet(hEvent), 1);
    EXPECT_EQ(PlatSndEventWait(hEvent, 0), PLATSND_WAIT_OBJECT);
    EXPECT_EQ(PlatSndEventWait(hEvent, 0), PLATSND_WAIT_TIMEOUT);

    // A set from another thread ends a wait without a time-out.
    std::thread setter([hEvent] {
        // Gives the main thread time to be waiting already. If the set came first, the event would
        // stay set and the wait would still succeed.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PlatSndEventSet(hEvent);
    });
    EXPECT_EQ(PlatSndEventWait(hEvent, kPlatSndInfinite), PLATSND_WAIT_OBJECT);
    setter.join();
    PlatSndEventDestroy(hEvent);

    PlatSndEvent* hSet = PlatSndEventCreate(1);
    EXPECT_EQ(PlatSndEventWait(hSet, 0), PLATSND_WAIT_OBJECT);
    PlatSndEventDestroy(hSet);
    EXPECT_EQ(PlatSndEventWait(nullptr, 0), PLATSND_WAIT_FAILED);
    EXPECT_EQ(PlatSndEventSet(nullptr), 0);
}

TEST(AudioPrimitives, TheSemaphoreCountsUpToItsMaximum)
{
    // The maximum must be at least 1, and the initial count may not exceed it.
    EXPECT_EQ(PlatSndSemaphoreCreate(0, 0), nullptr);
    EXPECT_EQ(PlatSndSemaphoreCreate(5, 4), nullptr);
    PlatSndSemaphore* hSemaphore = PlatSndSemaphoreCreate(0, 100);
    ASSERT_NE(hSemaphore, nullptr);
    EXPECT_EQ(PlatSndSemaphoreWait(hSemaphore, 0), PLATSND_WAIT_TIMEOUT);
    int32_t iPrevious = -1;
    // 97 and then 3 fill the semaphore to exactly 100. Each release reports the count before it,
    // so the second one reports 97.
    EXPECT_EQ(PlatSndSemaphoreRelease(hSemaphore, 97, &iPrevious), 1);
    EXPECT_EQ(iPrevious, 0);
    EXPECT_EQ(PlatSndSemaphoreRelease(hSemaphore, 3, &iPrevious), 1);
    EXPECT_EQ(iPrevious, 97);
    // Beyond the maximum nothing is added.
    EXPECT_EQ(PlatSndSemaphoreRelease(hSemaphore, 1, &iPrevious), 0);
    // Even a refused release reports the current count. The hundred waits that follow prove it
    // added nothing, as the one after them times out.
    EXPECT_EQ(iPrevious, 100);
    EXPECT_EQ(PlatSndSemaphoreRelease(hSemaphore, 0, nullptr), 0);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(PlatSndSemaphoreWait(hSemaphore, 0), PLATSND_WAIT_OBJECT) << i;
    EXPECT_EQ(PlatSndSemaphoreWait(hSemaphore, 0), PLATSND_WAIT_TIMEOUT);

    // Three counts released at once wake three takers.
    std::atomic<int> iTaken{0};
    std::thread aTakers[3];
    // The count is zero here, so the takers block until the release. One that starts late still
    // finds its count waiting.
    for (std::thread& t : aTakers)
        t = std::thread([&] {
            if (PlatSndSemaphoreWait(hSemaphore, kPlatSndInfinite) == PLATSND_WAIT_OBJECT)
                ++iTaken;
        });
    EXPECT_EQ(PlatSndSemaphoreRelease(hSemaphore, 3, nullptr), 1);
    for (std::thread& t : aTakers)
        t.join();
    EXPECT_EQ(iTaken.load(), 3);
    PlatSndSemaphoreDestroy(hSemaphore);
}

uint32_t ReturnArgument(void* pArg)
{
    // The value travels inside the pointer itself, so nothing has to outlive the thread.
    return (uint32_t)(uintptr_t)pArg;
}

TEST(AudioPrimitives, ThreadsEndWithTheirResultAndHaveIdsOfTheirOwn)
{
    uint32_t uIdA = 0;
    uint32_t uIdB = 0;
    PlatSndThread* hA = PlatSndThreadCreate(ReturnArgument, (void*)(uintptr_t)7, &uIdA);
    // All 32 bits set shows that the result is passed back whole and not mistaken for an error.
    PlatSndThread* hB = PlatSndThreadCreate(ReturnArgument, (void*)(uintptr_t)0xffffffffu, &uIdB);
    ASSERT_NE(hA, nullptr);
    ASSERT_NE(hB, nullptr);
    EXPECT_NE(uIdA, 0u);
    EXPECT_NE(uIdA, uIdB);
    uint32_t uCode = 0;
    EXPECT_EQ(PlatSndThreadJoin(hA, &uCode), 1);
    EXPECT_EQ(uCode, 7u);
    EXPECT_EQ(PlatSndThreadJoin(hB, &uCode), 1);
    EXPECT_EQ(uCode, 0xffffffffu);
    EXPECT_EQ(PlatSndThreadJoin(nullptr, &uCode), 0);
    EXPECT_EQ(PlatSndThreadCreate(nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(PlatSndComInitialize(), PLATSND_OK);
    PlatSndComUninitialize();
}

TEST(AudioPrimitives, TheLockIsTakenAgainByItsHolderAndKeepsOthersOut)
{
    PlatSndMutex* hLock = PlatSndMutexCreate();
    ASSERT_NE(hLock, nullptr);
    PlatSndMutexLock(hLock);
    // Two locks by the same thread need two unlocks; after the first unlock the other thread must
    // still be kept out.
    PlatSndMutexLock(hLock);
    std::atomic<bool> bInside{false};
    std::thread other([&] {
        PlatSndMutexLock(hLock);
        bInside = true;
        PlatSndMutexUnlock(hLock);
    });
    PlatSndMutexUnlock(hLock);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(bInside.load());  // still held once
    // This must come before the join: the other thread cannot end until it gets the lock.
    PlatSndMutexUnlock(hLock);
    other.join();
    EXPECT_TRUE(bInside.load());
    PlatSndMutexDestroy(hLock);
}

}  // namespace
