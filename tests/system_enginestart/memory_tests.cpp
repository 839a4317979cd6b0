// The game's memory functions: the scratch block for small blocks, the C heap for the rest.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/src/plcore/plcore.h"
#include "lib/system/enginestart/enginestart.h"

namespace {

class MemoryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(engineInstallMemoryFunctions(&sFunctions), &sFunctions); }
    void TearDown() override { engineReleaseScratchBlock(); }
    RwMemoryFunctions sFunctions = {};
};

TEST_F(MemoryTest, InstallFillsTheRecord) {
    EXPECT_EQ(sFunctions.pfnAlloc, engineMalloc);
    EXPECT_EQ(sFunctions.pfnFree, engineFree);
    EXPECT_EQ(sFunctions.pfnRealloc, engineRealloc);
    EXPECT_EQ(sFunctions.pfnCalloc, engineCalloc);
    EXPECT_EQ(engineInstallMemoryFunctions(nullptr), nullptr);
}

TEST_F(MemoryTest, ScratchBlockServesOneSmallBlockAtATime) {
    void* pFirst = engineMalloc(200);
    void* pSecond = engineMalloc(200);  // the scratch block is taken: from the heap
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_NE(pFirst, pSecond);
    memset(pSecond, 0xab, 200);
    engineFree(pSecond);
    // Freeing the scratch block only marks it free: the next small block is the same one.
    engineFree(pFirst);
    void* pAgain = engineMalloc(16);
    EXPECT_EQ(pAgain, pFirst);
    engineFree(pAgain);
    engineFree(pAgain);  // twice is harmless: it never reaches the heap
    void* pLarge = engineMalloc(257);
    EXPECT_NE(pLarge, pFirst);
    engineFree(pLarge);
    engineFree(nullptr);
}

TEST_F(MemoryTest, ReallocatingTheScratchBlockMovesItToTheHeap) {
    char* pScratch = (char*)engineMalloc(100);
    ASSERT_NE(pScratch, nullptr);
    strcpy(pScratch, "kept across the move");
    char* pMoved = (char*)engineRealloc(pScratch, 4096);
    ASSERT_NE(pMoved, nullptr);
    EXPECT_NE(pMoved, pScratch);
    EXPECT_STREQ(pMoved, "kept across the move");
    // The scratch block is free again and still where it was.
    void* pNext = engineMalloc(8);
    EXPECT_EQ(pNext, (void*)pScratch);
    engineFree(pNext);
    engineFree(pMoved);

    char* pShrunk = (char*)engineRealloc(engineMalloc(64), 8);
    ASSERT_NE(pShrunk, nullptr);
    engineFree(pShrunk);
    void* pCleared = engineCalloc(10, 32);
    ASSERT_NE(pCleared, nullptr);
    EXPECT_EQ(((unsigned char*)pCleared)[319], 0);
    engineFree(pCleared);
}

}  // namespace
