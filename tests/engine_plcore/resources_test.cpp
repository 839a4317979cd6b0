// The resource arena: the heap's block rules, eviction order across the frame boundary,
// owners' references and notifications.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/src/rwcore.h"
#include "tests/engine_plcore/engine_fixture.h"

namespace {

// A heap over a 32-byte-aligned buffer of the caller's size.
struct HeapBuffer {
  std::vector<RwUInt8> bytes;
  RwResHeap* pHeap = nullptr;
  explicit HeapBuffer(size_t uSize) : bytes(uSize + 64) {
    const uintptr_t uAligned = (reinterpret_cast<uintptr_t>(bytes.data()) + 31) & ~uintptr_t{31};
    void* pMemory = reinterpret_cast<void*>(uAligned);
    if (RwResHeapInit(pMemory, uSize)) {
      pHeap = static_cast<RwResHeap*>(pMemory);
    }
  }
};

RwResHeapBlock* HeaderOf(void* pData) { return reinterpret_cast<RwResHeapBlock*>(static_cast<RwUInt8*>(pData) - 32); }

TEST(ResHeapTest, OneByteTakesOneUnit) {
  HeapBuffer sBuffer(4096);
  ASSERT_NE(sBuffer.pHeap, nullptr);
  void* pData = RwResHeapAlloc(sBuffer.pHeap, 1);
  ASSERT_NE(pData, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pData) % 32, 0u);
  EXPECT_EQ(HeaderOf(pData)->uSize, 32u);
  EXPECT_NE(HeaderOf(pData)->uFlags & rwRESHEAPBLOCKUSED, 0u);
}

TEST(ResHeapTest, ABlockIsSplitOnlyWhenMoreThan64BytesWouldRemain) {
  struct Case {
    size_t uArena;       // bytes, giving one free block of uArena - 64 data bytes
    RwUInt32 uBlock;     // its data size
    bool bSplit;
  };
  // The header takes the first unit, the block header the second.
  const Case aCases[] = {{96 + 64, 96, false}, {128 + 64, 128, true}};
  for (const Case& c : aCases) {
    HeapBuffer sBuffer(c.uArena);
    ASSERT_NE(sBuffer.pHeap, nullptr);
    ASSERT_EQ(sBuffer.pHeap->pFirstBlock->uSize, c.uBlock);
    void* pData = RwResHeapAlloc(sBuffer.pHeap, 32);
    ASSERT_NE(pData, nullptr);
    RwResHeapBlock* pBlock = HeaderOf(pData);
    if (c.bSplit) {
      EXPECT_EQ(pBlock->uSize, 32u);
      ASSERT_NE(pBlock->pNext, nullptr);
      EXPECT_EQ(pBlock->pNext->uSize, 64u);
      EXPECT_EQ(sBuffer.pHeap->pFreeHint, pBlock->pNext);
    } else {
      EXPECT_EQ(pBlock->uSize, 96u);
      EXPECT_EQ(pBlock->pNext, nullptr);
      EXPECT_EQ(sBuffer.pHeap->pFreeHint, nullptr);
    }
  }
}

TEST(ResHeapTest, BestFitFreeingMergingAndStats) {
  HeapBuffer sBuffer(2048);
  RwResHeap* pHeap = sBuffer.pHeap;
  ASSERT_NE(pHeap, nullptr);
  void* pA = RwResHeapAlloc(pHeap, 64);
  void* pB = RwResHeapAlloc(pHeap, 32);
  void* pC = RwResHeapAlloc(pHeap, 128);
  void* pD = RwResHeapAlloc(pHeap, 32);
  ASSERT_TRUE(pA && pB && pC && pD);
  RwResHeapFree(pA);  // a 64-byte hole
  RwResHeapFree(pC);  // a 128-byte hole
  // The smallest hole that fits wins, wherever the walk meets it.
  EXPECT_EQ(RwResHeapAlloc(pHeap, 50), pA);
  RwResHeapFree(pA);
  RwResHeapFree(pB);  // merges with the holes on both sides
  EXPECT_EQ(HeaderOf(pA)->uSize, 64u + 32 + 32 + 128 + 32);
  EXPECT_EQ(pHeap->pFreeHint, HeaderOf(pA));

  RwUInt32 uUsed, uFree, uLargestUsed, uLargestFree, uSmallestUsed, uSmallestFree;
  RwResHeapGetStats(pHeap, &uUsed, &uFree, &uLargestUsed, &uLargestFree, &uSmallestUsed, &uSmallestFree);
  EXPECT_EQ(uUsed, 32u);
  EXPECT_EQ(uLargestUsed, 32u);
  EXPECT_EQ(uSmallestUsed, 32u);
  RwResHeapFree(pD);
  RwResHeapGetStats(pHeap, &uUsed, &uFree, &uLargestUsed, &uLargestFree, &uSmallestUsed, &uSmallestFree);
  EXPECT_EQ(uUsed, 0u);
  EXPECT_EQ(uSmallestUsed, 0xFFFFFFFFu);
  EXPECT_EQ(uLargestFree, uFree);
  EXPECT_EQ(pHeap->pFirstBlock->pNext, nullptr);
}

TEST(ResHeapTest, ReallocGrowsIntoTheNextBlockOrMoves) {
  HeapBuffer sBuffer(2048);
  RwResHeap* pHeap = sBuffer.pHeap;
  void* pA = RwResHeapAlloc(pHeap, 32);
  static_cast<RwUInt8*>(pA)[0] = 0x5A;
  EXPECT_EQ(RwResHeapRealloc(pA, 200), pA);  // the free rest follows it
  EXPECT_EQ(HeaderOf(pA)->uSize, 224u);
  void* pB = RwResHeapAlloc(pHeap, 32);
  void* pMoved = RwResHeapRealloc(pA, 400);  // B is in the way now
  ASSERT_NE(pMoved, nullptr);
  EXPECT_NE(pMoved, pA);
  EXPECT_EQ(static_cast<RwUInt8*>(pMoved)[0], 0x5A);
  EXPECT_EQ(RwResHeapRealloc(pMoved, 32), pMoved);  // shrinking splits the tail off
  EXPECT_EQ(HeaderOf(pMoved)->uSize, 32u);
  EXPECT_EQ(RwResHeapRealloc(pB, 1u << 20), nullptr);  // too big: the old data stays
  EXPECT_NE(HeaderOf(pB)->uFlags & rwRESHEAPBLOCKUSED, 0u);
  void* pZero = RwResHeapZeroAlloc(pHeap, 4, 8);
  ASSERT_NE(pZero, nullptr);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(static_cast<RwUInt8*>(pZero)[i], 0);
}

TEST(ResHeapTest, TooSmallAMemoryMakesNoHeap) {
  HeapBuffer sBuffer(64);
  EXPECT_EQ(sBuffer.pHeap, nullptr);
}

// Owners of arena entries: each keeps its reference and counts its notifications.
struct Owner {
  RwResEntry* pEntry = nullptr;
  int iNotified = 0;
};
std::vector<Owner*> g_apResourceNotified;

void NotifyOwner(RwResEntry* pEntry) {
  Owner* pOwner = static_cast<Owner*>(pEntry->pOwner);
  pOwner->iNotified++;
  g_apResourceNotified.push_back(pOwner);
}

class ArenaTest : public ::testing::Test {
 protected:
  // An arena of a few 512-byte entries: 4096 bytes hold six of them (each 512 + the entry
  // header in a 576-byte block behind its block header).
  void SetUp() override {
    ASSERT_TRUE(RwEngineInit(nullptr, 0, 4096));
    RwEngineOpenParams sParams = {nullptr};
    ASSERT_TRUE(RwEngineOpen(&sParams));
    ASSERT_TRUE(RwEngineStart());
    g_apResourceNotified.clear();
  }
  void TearDown() override { StopTestEngine(); }

  // Owners outlive the engine: stopping it empties the arena, which clears their references.
  std::vector<Owner> owners, later;
  Owner sLate, sCurrent, sHuge, sBig, sOwner;

  // Allocates entries until the arena is full (the next one would evict).
  int Fill(std::vector<Owner>& owners) {
    for (size_t i = 0; i < owners.size(); ++i) {
      if (RwResourcesAllocateResEntry(&owners[i], &owners[i].pEntry, 512, NotifyOwner) == nullptr ||
          !g_apResourceNotified.empty()) {
        return -1;
      }
    }
    return static_cast<int>(owners.size());
  }
};

TEST_F(ArenaTest, TheGameArenaIsTakenAtStart) {
  StopTestEngine();
  ASSERT_TRUE(RwEngineInit(nullptr, 0, 1572864));
  RwEngineOpenParams sParams = {nullptr};
  ASSERT_TRUE(RwEngineOpen(&sParams));
  ASSERT_TRUE(RwEngineStart());
  EXPECT_EQ(RwResourcesGetArenaSize(), 1572864);
  EXPECT_NE(RwResourcesAllocateResEntry(&sOwner, &sOwner.pEntry, 1 << 20, nullptr), nullptr);
  EXPECT_NE(sOwner.pEntry, nullptr);
  RwResourcesFreeResEntry(sOwner.pEntry);
  EXPECT_EQ(sOwner.pEntry, nullptr);
}

TEST_F(ArenaTest, AfterTheFrameBoundaryTheOldestEntryIsEvictedFirst) {
  owners.resize(6);
  ASSERT_EQ(Fill(owners), 6);
  RwResourcesNextFrame();
  ASSERT_NE(RwResourcesAllocateResEntry(&sLate, &sLate.pEntry, 512, NotifyOwner), nullptr);
  ASSERT_FALSE(g_apResourceNotified.empty());
  EXPECT_EQ(g_apResourceNotified[0], &owners[0]);
  EXPECT_EQ(owners[0].pEntry, nullptr);
  EXPECT_NE(owners[5].pEntry, nullptr);
  EXPECT_NE(sLate.pEntry, nullptr);
}

TEST_F(ArenaTest, AnEntryUsedAfterTheBoundaryOutlivesTheOthers) {
  owners.resize(6);
  ASSERT_EQ(Fill(owners), 6);
  RwResourcesNextFrame();
  RwResourcesUseResEntry(owners[0].pEntry);
  EXPECT_EQ(RwResourcesGetArenaUsage(), 512);
  later.resize(5);
  for (Owner& o : later) {
    ASSERT_NE(RwResourcesAllocateResEntry(&o, &o.pEntry, 512, nullptr), nullptr);
  }
  ASSERT_GE(g_apResourceNotified.size(), 5u);
  for (size_t i = 0; i < g_apResourceNotified.size(); ++i) {
    EXPECT_NE(g_apResourceNotified[i], &owners[0]) << i;
  }
  EXPECT_NE(owners[0].pEntry, nullptr);
}

TEST_F(ArenaTest, WithoutAnOlderFrameTheCurrentFrameIsEvictedAndCounted) {
  owners.resize(6);
  ASSERT_EQ(Fill(owners), 6);
  ASSERT_NE(RwResourcesAllocateResEntry(&sLate, &sLate.pEntry, 512, NotifyOwner), nullptr);
  ASSERT_EQ(g_apResourceNotified.size(), 1u);
  EXPECT_EQ(g_apResourceNotified[0], &owners[0]);
  EXPECT_EQ(RwResourcesGetArenaUsage(), 512 * 7);  // six live this frame plus one reused
}

TEST_F(ArenaTest, EmptyingTheArenaNotifiesEveryOwner) {
  owners.resize(4);
  ASSERT_EQ(Fill(owners), 4);
  RwResourcesNextFrame();
  RwResourcesAllocateResEntry(&sCurrent, &sCurrent.pEntry, 100, NotifyOwner);
  EXPECT_TRUE(RwResourcesEmptyArena());
  for (const Owner& o : owners) {
    EXPECT_EQ(o.iNotified, 1);
    EXPECT_EQ(o.pEntry, nullptr);
  }
  EXPECT_EQ(sCurrent.iNotified, 1);
  EXPECT_EQ(RwResourcesGetArenaUsage(), 0);
}

TEST_F(ArenaTest, NothingLeftToEvictFailsWithTheArenaError) {
  sHuge.pEntry = reinterpret_cast<RwResEntry*>(&sHuge);
  owners.resize(2);
  ASSERT_EQ(Fill(owners), 2);
  TakeError();
  EXPECT_EQ(RwResourcesAllocateResEntry(&sHuge, &sHuge.pEntry, 8192, NotifyOwner), nullptr);
  EXPECT_EQ(sHuge.pEntry, nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), rwID_COREPLUGIN, E_RW_RESOURCEARENA));
  // A request larger than the arena evicts everything first.
  EXPECT_EQ(owners[0].iNotified, 1);
  EXPECT_EQ(owners[1].iNotified, 1);
}

TEST_F(ArenaTest, ResizingEmptiesAndRelaysTheArena) {
  owners.resize(2);
  ASSERT_EQ(Fill(owners), 2);
  EXPECT_TRUE(RwResourcesSetArenaSize(8192));
  EXPECT_EQ(owners[0].iNotified, 1);
  EXPECT_EQ(RwResourcesGetArenaSize(), 8192);
  EXPECT_NE(RwResourcesAllocateResEntry(&sBig, &sBig.pEntry, 6000, nullptr), nullptr);
  TakeError();
  EXPECT_FALSE(RwResourcesSetArenaSize(40));  // too small for a heap
  EXPECT_TRUE(ErrorIs(TakeError(), rwID_COREPLUGIN, E_RW_RESOURCEARENA));
  EXPECT_EQ(RwResourcesAllocateResEntry(&sBig, &sBig.pEntry, 1, nullptr), nullptr);
  EXPECT_TRUE(RwResourcesSetArenaSize(0));
  EXPECT_EQ(RwResourcesAllocateResEntry(&sBig, &sBig.pEntry, 1, nullptr), nullptr);
}

}  // namespace
