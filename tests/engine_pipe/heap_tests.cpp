// The scratch heap: splitting, merging, growing by superblocks and resetting.
#include <cstdint>
#include <cstring>

#include "tests/engine_pipe/pipe_fixture.h"

namespace {

using pipe_fixture::TakeError;

// Runs on an engine that is initialised but neither opened nor started. TearDown destroys whatever
// pHeap holds before it ends the engine, so a test that destroys its own heap must leave a new one
// or null there.
class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(RwEngineInit(nullptr, 0, 0x180000)); }
  void TearDown() override {
    RxHeapDestroy(pHeap);
    EXPECT_TRUE(RwEngineTerm());
  }
  // The header lies directly in front of the address handed out, so one step back reaches it. The
  // size it holds leaves out the header itself.
  static RwUInt32 SizeOf(void* pBlock) { return (static_cast<rxHeapBlockHeader*>(pBlock) - 1)->uSize; }
  static int SuperBlocks(const RxHeap* pHeap) {
    int i = 0;
    for (rxHeapSuperBlockDescriptor* p = pHeap->pHead; p; p = p->pNext) ++i;
    return i;
  }
  RxHeap* pHeap = nullptr;
};

TEST_F(HeapTest, ANewHeapHoldsOneFreeBlockOfItsSizeLessThreeHeaders) {
  pHeap = RxHeapCreate(4096);
  ASSERT_NE(pHeap, nullptr);
  ASSERT_EQ(pHeap->uEntriesUsed, 1u);
  // 4096 - 3 * 32 = 4000. One header belongs to the free block; the other two are zero-sized
  // sentinels, which the superblock test counts.
  EXPECT_EQ(pHeap->pFreeBlocks[0].uSize, 4000u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pHeap->pHead->pStart) % 128, 0u);
  EXPECT_FALSE(pHeap->bDirty);
  RxHeapDestroy(pHeap);
  pHeap = RxHeapCreate(100);  // raised to the least size
  EXPECT_EQ(pHeap->uSuperBlockSize, 1024u);
}

TEST_F(HeapTest, ARequestTakesTheBlockWholeOrSplitsOffARemainderOf256OrMore) {
  struct Case {
    RwUInt32 uRequest;
    RwUInt32 uGiven;
    RwUInt32 uEntriesAfter;
    RwUInt32 uRemainder;
  };
  // Every case starts from one free block of 4000 bytes. A request is rounded up to a multiple of
  // 32, and the block is cut when 256 bytes or more are left, counting the new header; otherwise
  // the caller gets the surplus as well.
  const Case kCases[] = {
      {4000, 4000, 0, 0},
      {3745, 4000, 0, 0},    // rounds to 3776: 224 left is too little to split off
      {3744, 3744, 1, 224},  // 256 left: a 32-byte header and 224 free
      {1, 32, 1, 3936},
  };
  for (const Case& c : kCases) {
    pHeap = RxHeapCreate(4096);
    void* pBlock = RxHeapAlloc(pHeap, c.uRequest);
    ASSERT_NE(pBlock, nullptr) << c.uRequest;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pBlock) % 32, 0u);
    EXPECT_EQ(SizeOf(pBlock), c.uGiven) << c.uRequest;
    EXPECT_EQ(pHeap->uEntriesUsed, c.uEntriesAfter) << c.uRequest;
    // A block taken whole leaves no free entry, so there is no entry 0 to compare.
    if (c.uEntriesAfter) EXPECT_EQ(pHeap->pFreeBlocks[0].uSize, c.uRemainder) << c.uRequest;
    EXPECT_TRUE(pHeap->bDirty);
    RxHeapDestroy(pHeap);
  }
  // The loop has destroyed its last heap, and TearDown must not destroy it again.
  pHeap = nullptr;
}

TEST_F(HeapTest, AnOversizedRequestAddsASuperblockThatAResetKeeps) {
  pHeap = RxHeapCreate(1024);
  void* pBig = RxHeapAlloc(pHeap, 2000);  // 2016 with its rounding
  ASSERT_NE(pBig, nullptr);
  EXPECT_EQ(SuperBlocks(pHeap), 2);
  // The first superblock has only 928 bytes free, so a new one is made to measure, 2112 bytes, and
  // put at the head of the list.
  EXPECT_EQ(pHeap->pHead->uSize, 2016u + 96u);
  // 900 rounds up to 928, exactly the 1024 - 96 bytes free there, so nothing is left and the next
  // request has to grow the heap.
  void* pSmall = RxHeapAlloc(pHeap, 900);  // the original superblock still serves it
  EXPECT_NE(pSmall, nullptr);
  EXPECT_EQ(SuperBlocks(pHeap), 2);
  void* pThird = RxHeapAlloc(pHeap, 100);  // 1024 is more than 100 + 96
  ASSERT_NE(pThird, nullptr);
  EXPECT_EQ(SuperBlocks(pHeap), 3);
  EXPECT_EQ(pHeap->pHead->uSize, 1024u);

  EXPECT_TRUE(RxHeapReset(pHeap));
  EXPECT_EQ(SuperBlocks(pHeap), 3);
  EXPECT_FALSE(pHeap->bDirty);
  ASSERT_EQ(pHeap->uEntriesUsed, 3u);
  // The newest superblock's block is scanned first: it is the last entry.
  EXPECT_EQ(pHeap->pFreeBlocks[2].uSize, 1024u - 96u);
  EXPECT_EQ(pHeap->pFreeBlocks[1].uSize, 1024u - 96u);  // the oldest
  EXPECT_EQ(pHeap->pFreeBlocks[0].uSize, 2016u);
  // One chain runs through every superblock from the head block.
  int iSentinels = 0;
  for (rxHeapBlockHeader* p = pHeap->pHeadBlock; p; p = p->pNext) iSentinels += p->uSize == 0 ? 1 : 0;
  // Two sentinels for each of the three superblocks.
  EXPECT_EQ(iSentinels, 6);
}

TEST_F(HeapTest, RequestsTooLargeToRoundAreRefused) {
  pHeap = RxHeapCreate(4096);
  // Rounding up adds 31 and would wrap in 32 bits: 0xFFFFFFF0 would come out as 0, and a tiny
  // block would pass for the huge one requested.
  EXPECT_EQ(RxHeapAlloc(pHeap, 0xFFFFFFF0u), nullptr);
  void* pBlock = RxHeapAlloc(pHeap, 64);
  EXPECT_EQ(RxHeapRealloc(pHeap, pBlock, 0xFFFFFFFFu, FALSE), nullptr);
  EXPECT_EQ(SizeOf(pBlock), 64u);  // the old block stays valid
  EXPECT_EQ(SuperBlocks(pHeap), 1);
}

TEST_F(HeapTest, FreeingNeighboursMergesThemIntoOneBlock) {
  pHeap = RxHeapCreate(4096);
  void* pFirst = RxHeapAlloc(pHeap, 256);
  void* pSecond = RxHeapAlloc(pHeap, 256);
  void* pThird = RxHeapAlloc(pHeap, 256);
  ASSERT_TRUE(pFirst && pSecond && pThird);
  // The neighbour pSecond is still in use, so this block gets an entry of its own beside the free
  // rest.
  RxHeapFree(pHeap, pFirst);
  EXPECT_EQ(pHeap->uEntriesUsed, 2u);
  RxHeapFree(pHeap, pThird);  // joins the free rest of the superblock
  EXPECT_EQ(pHeap->uEntriesUsed, 2u);
  // Both neighbours are free now, so three blocks become one and an entry goes: 256 + 32 + 256 +
  // 32 + 3424 = 4000, the two inner headers turning into usable bytes.
  RxHeapFree(pHeap, pSecond);
  ASSERT_EQ(pHeap->uEntriesUsed, 1u);
  EXPECT_EQ(pHeap->pFreeBlocks[0].uSize, 4000u);
  EXPECT_EQ(RxHeapAlloc(pHeap, 4000), pFirst);
}

TEST_F(HeapTest, ManyFreeBlocksGrowTheEntryArrayAndKeepTheirEntries) {
  pHeap = RxHeapCreate(64 * 1024);
  void* apBlocks[80];
  for (void*& p : apBlocks) p = RxHeapAlloc(pHeap, 32);
  // The odd blocks stay in use between them, number 79 included, so nothing can merge: 40 entries
  // and the free rest make 41.
  for (int i = 0; i < 80; i += 2) RxHeapFree(pHeap, apBlocks[i]);  // 40 separate free blocks
  EXPECT_EQ(pHeap->uEntriesUsed, 41u);
  EXPECT_GE(pHeap->uEntriesAlloced, 64u);
  for (RwUInt32 i = 0; i < pHeap->uEntriesUsed; ++i) {
    // Entry and block point at each other. When the array moves in order to grow, the pointer in
    // each block has to follow its entry.
    EXPECT_EQ(pHeap->pFreeBlocks[i].pBlock->pFreeEntry, &pHeap->pFreeBlocks[i]);
  }
  // Each of these blocks has a free neighbour on both sides, so each free removes one entry: 41
  // falls to 1 in 40 steps.
  for (int i = 1; i < 80; i += 2) RxHeapFree(pHeap, apBlocks[i]);
  EXPECT_EQ(pHeap->uEntriesUsed, 1u);
}

TEST_F(HeapTest, ReallocShrinksOnlyBy256OrMoreAndGrowsInPlaceIntoAFreeSuccessor) {
  pHeap = RxHeapCreate(4096);
  void* pBlock = RxHeapAlloc(pHeap, 1024);
  const RwUInt32 uEntries = pHeap->uEntriesUsed;
  EXPECT_EQ(RxHeapRealloc(pHeap, pBlock, 800, FALSE), pBlock);  // 224 spare: unchanged
  EXPECT_EQ(SizeOf(pBlock), 1024u);
  EXPECT_EQ(pHeap->uEntriesUsed, uEntries);
  EXPECT_EQ(RxHeapRealloc(pHeap, pBlock, 512, FALSE), pBlock);  // 512 spare: split off
  EXPECT_EQ(SizeOf(pBlock), 512u);
  // The 480 bytes split off are not joined with the free rest behind them, hence the extra entry.
  EXPECT_EQ(pHeap->uEntriesUsed, uEntries + 1);

  std::memset(pBlock, 0x5A, 512);
  // 700 rounds up to 704. With the next header and its 480 bytes the block could reach 1024; the
  // 320 to spare are enough to split again.
  EXPECT_EQ(RxHeapRealloc(pHeap, pBlock, 700, FALSE), pBlock);  // into the split-off block
  EXPECT_EQ(SizeOf(pBlock), 704u);
  EXPECT_EQ(static_cast<RwUInt8*>(pBlock)[511], 0x5A);
}

TEST_F(HeapTest, TheLastBlockOfASuperblockMovesToGrowAndKeepsItsBytes) {
  pHeap = RxHeapCreate(4096);
  RwUInt8* pBlock = static_cast<RwUInt8*>(RxHeapAlloc(pHeap, 4000));
  for (int i = 0; i < 4000; ++i) pBlock[i] = static_cast<RwUInt8>(i);
  // The block fills its superblock, so no free block follows it to grow into. 4100 rounds up to
  // 4128, which takes a new superblock and a copy.
  RwUInt8* pMoved = static_cast<RwUInt8*>(RxHeapRealloc(pHeap, pBlock, 4100, FALSE));
  ASSERT_NE(pMoved, nullptr);
  EXPECT_NE(pMoved, pBlock);
  for (int i = 0; i < 4000; ++i) ASSERT_EQ(pMoved[i], static_cast<RwUInt8>(i));
  EXPECT_EQ(SizeOf(pMoved), 4128u);
  EXPECT_EQ(TakeError().iErrorCode, E_RW_NOERROR);
}

}  // namespace
