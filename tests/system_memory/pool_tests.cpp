/*
 * Checks a pool that hands out fixed-size items from one block and keeps its own count of free
 * bytes. Each item sits behind a 4-byte in-use word, which is why the byte counts exceed the item
 * sizes. The tests fill items with a pattern, free them, and watch the free count, the contents
 * and the order in which addresses come back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/system/memory/memory.h"
#include "tests/support/log_capture.h"

TEST(Pool, HandsOutEachItemOnceThenLogsAndGivesNull)
{
    LogCapture log;
    S_Pool* psPool = PoolCreate(12, 2);
    ASSERT_NE(psPool, nullptr);
    // Two items of 12 bytes plus a 4-byte word each: 2 * 16 = 32.
    EXPECT_EQ(psPool->uTotalBytes, 32u);
    EXPECT_EQ(psPool->uFreeBytes, 32u);
    void* pA = PoolAlloc(psPool);
    void* pB = PoolAlloc(psPool);
    ASSERT_NE(pA, nullptr);
    ASSERT_NE(pB, nullptr);
    EXPECT_NE(pA, pB);
    // The first item starts just past its in-use word.
    EXPECT_EQ((uint8_t*)pA, psPool->pucItems + 4);
    EXPECT_EQ(psPool->uFreeBytes, 0u);
    memset(pA, 0xff, 12);
    memset(pB, 0xff, 12);
    // Discards earlier lines so that the comparison below sees just the failed allocation.
    log.Take();

    EXPECT_EQ(PoolAlloc(psPool), nullptr);
    char szPool[32];
    snprintf(szPool, sizeof(szPool), "%p", (void*)psPool);
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{
                  "PoolAlloc(): Error, failed to allocate from pool. We've reached maximum for " +
                      std::string(szPool) + ".\n",
                  "PoolAlloc(): Pool is currently as follows:\n"}));
    PoolDestroy(psPool);
}

TEST(Pool, AFreedItemComesBackNextAndZeroed)
{
    S_Pool* psPool = PoolCreate(8, 3);
    void* apItems[3];
    for (void*& p : apItems) {
        p = PoolAlloc(psPool);
        memset(p, 0xab, 8);
    }
    PoolFree(psPool, apItems[1]);
    // 8 bytes of item and its 4-byte word return to the count.
    EXPECT_EQ(psPool->uFreeBytes, 12u);
    const uint8_t kZero[8] = {};
    EXPECT_EQ(memcmp(apItems[1], kZero, 8), 0);
    EXPECT_EQ(PoolAlloc(psPool), apItems[1]);

    // Without the cached item the first free one in order is taken.
    PoolFree(psPool, apItems[2]);
    PoolFree(psPool, apItems[0]);
    // The last item freed is the cached one, so 0 comes back before 2; with the cache used up, the
    // scan finds 2.
    EXPECT_EQ(PoolAlloc(psPool), apItems[0]);  // cached
    EXPECT_EQ(PoolAlloc(psPool), apItems[2]);  // scanned
    PoolDestroy(psPool);
}

TEST(Pool, AddressesThatAreNotItemsInUseAreIgnored)
{
    S_Pool* psPool = PoolCreate(8, 2);
    uint8_t* pA = (uint8_t*)PoolAlloc(psPool);
    uint8_t* pB = (uint8_t*)PoolAlloc(psPool);
    memset(pA, 0x11, 8);
    memset(pB, 0x22, 8);
    int iOutside = 0;
    // Both items are out, so this is 0 and a wrongly accepted free would raise it.
    const uint32_t uFree = psPool->uFreeBytes;

    PoolFree(psPool, &iOutside);
    PoolFree(psPool, psPool->pucItems);        // an in-use word, not an item
    PoolFree(psPool, pA + 3);                  // inside an item
    PoolFree(psPool, psPool->pucItemsEnd);     // one past the end
    PoolFree(psPool, nullptr);
    PoolFree(nullptr, pA);
    EXPECT_EQ(psPool->uFreeBytes, uFree);
    EXPECT_EQ(pA[0], 0x11);
    EXPECT_EQ(pB[7], 0x22);

    // A second free of the same item does not count it twice.
    PoolFree(psPool, pA);
    PoolFree(psPool, pA);
    // One item's 8 + 4 bytes, not 24.
    EXPECT_EQ(psPool->uFreeBytes, uFree + 12);
    PoolDestroy(psPool);
    PoolDestroy(nullptr);
}

TEST(Pool, SizesThatCannotBeHadGiveNull)
{
    LogCapture log;
    EXPECT_EQ(PoolCreate(8, 0), nullptr);
    // Two items of this size need more bytes than 32 bits can count, so a wrapped product must not
    // pass for a valid size.
    EXPECT_EQ(PoolCreate(0xFFFFFFF0u, 2), nullptr);
    EXPECT_EQ(PoolAlloc(nullptr), nullptr);
    // Checks the total over the three calls, not which of them logged.
    EXPECT_EQ(log.Take().size(), 2u);
}
