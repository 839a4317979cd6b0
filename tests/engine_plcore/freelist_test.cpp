// Free lists, RwSList and RwLinkList.

#include <set>
#include <vector>

#include "tests/engine_plcore/engine_fixture.h"

namespace {

class FreeListTest : public StartedEngine {};

void CountEntry(void* pEntry, void* pData) { static_cast<std::vector<void*>*>(pData)->push_back(pEntry); }

struct FreeingVisit {
  RwFreeList* pList;
  int iVisited;
};
// Frees the very entry the walk is visiting, which may also release the block it lies in.
void FreeEntry(void* pEntry, void* pData) {
  FreeingVisit* pVisit = static_cast<FreeingVisit*>(pData);
  ++pVisit->iVisited;
  EXPECT_NE(RwFreeListFree(pVisit->pList, pEntry), nullptr);
}

}  // namespace

TEST_F(FreeListTest, FiftyEntriesUseSevenBitmapBytesAndNoMore) {
  // One bit marks one entry: 50 entries need 50 / 8 rounded up, so 7 bytes. Six bytes cover
  // entries 0 to 47, and byte 6 uses just two of its bits, for entries 48 and 49.
  RwFreeList* pList = RwFreeListCreate(24, 50, 0);
  ASSERT_NE(pList, nullptr);
  EXPECT_EQ(pList->iHeapSize, 7);
  EXPECT_EQ(pList->iEntriesPerBlock, 50);
  EXPECT_EQ(pList->iEntrySize % pList->iAlignment, 0);
  std::set<void*> sSeen;
  std::vector<void*> aFirstBlock;
  for (int i = 0; i < 50; ++i) {
    void* pEntry = RwFreeListAlloc(pList);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pEntry) % 8, 0u);
    // The set's insert reports false for a pointer it already holds, which catches an entry handed
    // out twice.
    EXPECT_TRUE(sSeen.insert(pEntry).second);
    aFirstBlock.push_back(pEntry);
  }
  // Entries follow each other; the 51st needs a new block rather than bit 50 of byte 6.
  EXPECT_EQ(static_cast<RwUInt8*>(aFirstBlock[49]) - static_cast<RwUInt8*>(aFirstBlock[0]), 49 * pList->iEntrySize);
  void* pNext = RwFreeListAlloc(pList);
  ASSERT_NE(pNext, nullptr);
  EXPECT_TRUE(pNext < aFirstBlock[0] || pNext > aFirstBlock[49]);
  EXPECT_TRUE(RwFreeListDestroy(pList));
}

TEST_F(FreeListTest, NewBlockGoesToTheHeadAndIsScannedFirst) {
  RwFreeList* pList = RwFreeListCreate(16, 8, 0);
  ASSERT_NE(pList, nullptr);
  std::vector<void*> aFirst;
  // Eight allocations fill the first block exactly, so the ninth below has to open the second.
  for (int i = 0; i < 8; ++i) {
    aFirst.push_back(RwFreeListAlloc(pList));
  }
  void* pSecondBlockEntry0 = RwFreeListAlloc(pList);
  ASSERT_NE(RwFreeListFree(pList, aFirst[3]), nullptr);
  // The new block sits at the head, so its next free entry wins over the hole in the first.
  void* pAfter = RwFreeListAlloc(pList);
  // The result lies one entry size past entry 0 of the second block, so it is that block's entry 1
  // and not the freed aFirst[3].
  EXPECT_EQ(static_cast<RwUInt8*>(pAfter) - static_cast<RwUInt8*>(pSecondBlockEntry0), pList->iEntrySize);
  EXPECT_TRUE(RwFreeListDestroy(pList));
}

TEST_F(FreeListTest, FreeingEverythingReleasesTheBlockThatEmptiedFirst) {
  RwFreeList* pList = RwFreeListCreate(16, 4, 0);
  ASSERT_NE(pList, nullptr);
  std::vector<void*> aFirst;
  std::vector<void*> aSecond;
  for (int i = 0; i < 4; ++i) {
    aFirst.push_back(RwFreeListAlloc(pList));
  }
  for (int i = 0; i < 4; ++i) {
    aSecond.push_back(RwFreeListAlloc(pList));
  }
  // The second block empties while the first is still full, so it can be released at once. When
  // the first empties later it is the last block left and stays.
  for (void* p : aSecond) {
    ASSERT_NE(RwFreeListFree(pList, p), nullptr);
  }
  for (void* p : aFirst) {
    ASSERT_NE(RwFreeListFree(pList, p), nullptr);
  }
  // The second block emptied first and went; the first stayed as the list's only block.
  EXPECT_EQ(RwFreeListAlloc(pList), aFirst[0]);
  // The allocation just above put an entry back in use in the single remaining block, so purge has
  // nothing to release.
  EXPECT_EQ(RwFreeListPurge(pList), 0);
  EXPECT_TRUE(RwFreeListDestroy(pList));
}

TEST_F(FreeListTest, ForeignPointersAreRefused) {
  RwFreeList* pList = RwFreeListCreate(32, 4, 0);
  ASSERT_NE(pList, nullptr);
  RwUInt8* pEntry = static_cast<RwUInt8*>(RwFreeListAlloc(pList));
  int iLocal = 0;
  // A stack address lies in no block, while pEntry + 1 lies in one but off an entry boundary. Both
  // are refused without touching the bitmap, so the real pointer can still be freed afterwards.
  EXPECT_EQ(RwFreeListFree(pList, &iLocal), nullptr);
  EXPECT_EQ(RwFreeListFree(pList, pEntry + 1), nullptr);  // inside an entry
  EXPECT_EQ(RwFreeListFree(pList, pEntry), pList);
  EXPECT_TRUE(RwFreeListDestroy(pList));
}

TEST_F(FreeListTest, PurgeKeepsOneBlockAndReportsReleasedBlocksTimesEntrySize) {
  // Three blocks of two entries each. Purge reports blocks times entry size, not the bytes of all
  // the entries: with an entry size of 16, releasing two blocks gives 32 although they had room
  // for four entries.
  RwFreeList* pList = RwFreeListCreateAndPreallocateSpace(16, 2, 0, 3, nullptr);
  ASSERT_NE(pList, nullptr);
  // Three empty preallocated blocks: two go, one stays.
  EXPECT_EQ(RwFreeListPurge(pList), 2 * pList->iEntrySize);
  EXPECT_EQ(RwFreeListPurge(pList), 0);
  // a and b fill the one block that purge kept, which is why c needs another.
  void* a = RwFreeListAlloc(pList);
  void* b = RwFreeListAlloc(pList);
  void* c = RwFreeListAlloc(pList);  // opens a second block
  // Emptying the first block releases it at once; purge then has nothing left to give.
  ASSERT_NE(RwFreeListFree(pList, a), nullptr);
  ASSERT_NE(RwFreeListFree(pList, b), nullptr);
  // The block left holds c, so it is neither empty nor spare.
  EXPECT_EQ(RwFreeListPurge(pList), 0);
  EXPECT_EQ(RwFreeListFree(pList, c), pList);
  RwFreeListSetFlags(pList, rwFREELISTFLAG_STATIC);  // the ownership bit cannot be added
  EXPECT_EQ(RwFreeListGetFlags(pList), rwFREELISTFLAG_FREEBLOCKS);
  EXPECT_TRUE(RwFreeListDestroy(pList));
  // Purging every list at once: after a first purge has taken what the engine's own lists
  // held spare, exactly the two spare blocks of a new list of three, then nothing.
  RwFreeListPurgeAllFreeLists();
  RwFreeList* pSpare = RwFreeListCreateAndPreallocateSpace(24, 2, 0, 3, nullptr);
  ASSERT_NE(pSpare, nullptr);
  EXPECT_EQ(RwFreeListPurgeAllFreeLists(), 2 * pSpare->iEntrySize);
  EXPECT_EQ(RwFreeListPurgeAllFreeLists(), 0);
  void* pEntry = RwFreeListAlloc(pSpare);  // the block that stayed still serves
  ASSERT_NE(pEntry, nullptr);
  EXPECT_EQ(RwFreeListFree(pSpare, pEntry), pSpare);
  EXPECT_TRUE(RwFreeListDestroy(pSpare));
}

TEST_F(FreeListTest, ForAllUsedVisitsInOrderAndToleratesFreeing) {
  RwFreeList* pList = RwFreeListCreate(8, 3, 0);
  ASSERT_NE(pList, nullptr);
  std::vector<void*> aAll;
  // With three entries to a block, seven allocations spread over three blocks as 3 + 3 + 1, so the
  // walk has to cross block boundaries. Freeing aAll[1] then leaves a hole in the middle of the
  // first block.
  for (int i = 0; i < 7; ++i) {
    aAll.push_back(RwFreeListAlloc(pList));
  }
  ASSERT_NE(RwFreeListFree(pList, aAll[1]), nullptr);
  std::vector<void*> aVisited;
  ASSERT_EQ(RwFreeListForAllUsed(pList, CountEntry, &aVisited), pList);
  EXPECT_EQ(aVisited.size(), 6u);
  EXPECT_EQ(std::set<void*>(aVisited.begin(), aVisited.end()).count(aAll[1]), 0u);

  FreeingVisit sVisit = {pList, 0};
  // Freeing the last used entry of a block can release that block during the walk, so the walk
  // must not read the block again after the callback. All six entries must still be reached.
  ASSERT_EQ(RwFreeListForAllUsed(pList, FreeEntry, &sVisit), pList);
  EXPECT_EQ(sVisit.iVisited, 6);
  aVisited.clear();
  RwFreeListForAllUsed(pList, CountEntry, &aVisited);
  EXPECT_TRUE(aVisited.empty());
  EXPECT_TRUE(RwFreeListDestroy(pList));
}

TEST_F(FreeListTest, CallerSuppliedHeaderStaysTheCallers) {
  RwFreeList sHeader;
  // The header is a local variable, so the list carries the STATIC flag and destroying it must
  // release the blocks but not the header. One entry is still in use at that point, which does not
  // stop the destroy.
  RwFreeList* pList = RwFreeListCreateAndPreallocateSpace(12, 10, 0, 1, &sHeader);
  ASSERT_EQ(pList, &sHeader);
  EXPECT_EQ(RwFreeListGetFlags(pList), rwFREELISTFLAG_STATIC | rwFREELISTFLAG_FREEBLOCKS);
  EXPECT_NE(RwFreeListAlloc(pList), nullptr);
  EXPECT_TRUE(RwFreeListDestroy(pList));
}

TEST_F(FreeListTest, BadParametersGiveNoList) {
  EXPECT_EQ(RwFreeListCreate(0, 10, 0), nullptr);
  EXPECT_EQ(RwFreeListCreate(16, 0, 0), nullptr);
  // The two factors multiply to 2 to the power 60, which wraps to 0 in 32 bits. Without an
  // overflow check the block would look tiny, so creation has to fail.
  EXPECT_EQ(RwFreeListCreate(0x40000000, 0x40000000, 0), nullptr);
}

TEST_F(FreeListTest, ListsLeftAtTermAreDestroyed) {
  // Not destroyed here: term gives back every list still alive (leak checkers see it).
  RwFreeList* pList = RwFreeListCreate(64, 4, 0);
  ASSERT_NE(pList, nullptr);
  EXPECT_NE(RwFreeListAlloc(pList), nullptr);
}

// ---------------------------------------------------------------------------------------

class SListTest : public StartedEngine {};

TEST_F(SListTest, GrowsByAQuarterAndKeepsEntries) {
  RwSList* pList = RwSListCreate(sizeof(int));
  ASSERT_NE(pList, nullptr);
  // The list reports room for 20 entries before it has an array; storage comes with the first
  // entry.
  EXPECT_EQ(pList->iNumAllocated, 20);
  EXPECT_EQ(RwSListGetArray(pList), nullptr);
  for (int i = 0; i < 21; ++i) {
    int* p = static_cast<int*>(RwSListGetNewEntry(pList));
    ASSERT_NE(p, nullptr);
    *p = i;
  }
  // The 21st entry outgrows 20, and a quarter more makes 20 + 5 = 25.
  EXPECT_EQ(pList->iNumAllocated, 25);
  EXPECT_EQ(RwSListGetNumEntries(pList), 21);
  ASSERT_NE(RwSListGetNewEntries(pList, 4), nullptr);  // 21 + 4 reaches 25
  // Asking for several entries at once adds the number asked for plus a quarter of the old room:
  // 25 + 4 + 6, with 25 / 4 rounded down. This happens even though 21 + 4 would just fit in 25.
  EXPECT_EQ(pList->iNumAllocated, 25 + 4 + 6);
  // Removing entry 0 moves the rest down by one, so index i now holds i + 1 and index 19 holds 20.
  // That leaves 24 entries, which makes index 24 the first one out of range.
  ASSERT_NE(RwSListDestroyEntry(pList, 0), nullptr);
  EXPECT_EQ(*static_cast<int*>(RwSListGetEntry(pList, 0)), 1);
  EXPECT_EQ(*static_cast<int*>(RwSListGetEntry(pList, 19)), 20);
  EXPECT_EQ(RwSListGetEntry(pList, 24), nullptr);
  ASSERT_NE(RwSListDestroyEndEntries(pList, 4), nullptr);
  EXPECT_EQ(RwSListGetNumEntries(pList), 20);
  // The caller receives a plain array of the values 1 to 20, so index 5 holds 6, and gives it back
  // with RwSListDestroyArray. An empty list yields NULL instead.
  int* pArray = static_cast<int*>(RwSListToArray(pList));
  ASSERT_NE(pArray, nullptr);
  EXPECT_EQ(pArray[5], 6);
  EXPECT_TRUE(RwSListDestroyArray(pArray));

  RwSList* pEmpty = RwSListCreate(8);
  EXPECT_EQ(RwSListToArray(pEmpty), nullptr);
}

TEST(LinkList, MembersAreFoundFromTheirLinks) {
  // The link is deliberately usable at a non-zero offset: iValue comes first, so RwLLLinkGetData
  // has to subtract the offset of sLink to get from the link back to its Member.
  struct Member {
    int iValue;
    RwLLLink sLink;
  };
  RwLinkList sList;
  RwLinkListInitialize(&sList);
  EXPECT_TRUE(RwLinkListEmpty(&sList));
  Member a = {1, {}};
  Member b = {2, {}};
  // Links are added at the head, so after a and then b the first member is b.
  RwLinkListAddLLLink(&sList, &a.sLink);
  RwLinkListAddLLLink(&sList, &b.sLink);
  EXPECT_EQ(RwLLLinkGetData(RwLinkListGetFirstLLLink(&sList), Member, sLink)->iValue, 2);
  // Removal takes just the link, because a link knows its neighbours and can join them without the
  // list. Taking out a as well must leave the list empty again.
  RwLLLinkRemove(&b.sLink);
  EXPECT_EQ(RwLLLinkGetData(RwLinkListGetFirstLLLink(&sList), Member, sLink)->iValue, 1);
  RwLLLinkRemove(&a.sLink);
  EXPECT_TRUE(RwLinkListEmpty(&sList));
}
