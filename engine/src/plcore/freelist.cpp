// The memory interface and the fixed-size block allocator every engine object class takes
// its objects from. A block is one allocation: {link, usage bitmap, entries}; bit 7 of
// bitmap byte 0 stands for entry 0. Objects never reach the system allocator in the steady
// state: each class keeps at least one block, and only blocks that empty are given back.

#include <cstdlib>
#include <cstring>

#include "engine/src/plcore/plcore.h"

namespace {

// Entries hold records with pointers and doubles; on this 64-bit build anything less
// aligned than that would put them at misaligned addresses.
constexpr RwInt32 kMinAlignment = 8;
// The header list grows by blocks of this many headers, on demand; none is allocated when the
// module opens.
constexpr RwInt32 kHeaderEntriesPerBlock = 16;

// Tracks the lists created while the module is open, so that they can be purged together and
// destroyed at module close.
RwLinkList s_sAllFreeLists;
RwFreeList s_sHeaderList;  // the free list of free-list headers; not in s_sAllFreeLists
RwBool s_bFreeListModuleOpen = FALSE;
// Doubles as the record of which allocator pair is installed: FALSE means PlainAlloc and
// PlainFree, where blocks made in advance would go unused.
RwBool s_bPreallocate = TRUE;

// The bitmap starts directly after the link and is iHeapSize bytes long.
RwUInt8* BlockBitmap(RwLLLink* pBlock) { return reinterpret_cast<RwUInt8*>(pBlock + 1); }

// Rounds the end of the bitmap up to the list's alignment. With alignment 16, a bitmap ending at
// address 1010 puts entry 0 at (1010 + 15) / 16 * 16 = 1024. The result depends on the block's own
// address, so it is worked out per block instead of being kept as a fixed offset.
RwUInt8* BlockEntries(const RwFreeList* pList, RwLLLink* pBlock) {
  const uintptr_t uEnd = reinterpret_cast<uintptr_t>(BlockBitmap(pBlock)) + static_cast<uintptr_t>(pList->iHeapSize);
  const uintptr_t uAlign = static_cast<uintptr_t>(pList->iAlignment);
  const uintptr_t uStart = (uEnd + uAlign - 1) / uAlign * uAlign;
  return reinterpret_cast<RwUInt8*>(uStart);
}

// The last term is slack: BlockEntries may move the first entry forward by up to iAlignment - 1
// bytes, and the last entry must still fit.
size_t BlockAllocSize(const RwFreeList* pList) {
  return sizeof(RwLLLink) + static_cast<size_t>(pList->iHeapSize) +
         static_cast<size_t>(pList->iEntriesPerBlock) * static_cast<size_t>(pList->iEntrySize) +
         static_cast<size_t>(pList->iAlignment) - 1;
}

RwLLLink* BlockCreate(RwFreeList* pList) {
  RwLLLink* pBlock = static_cast<RwLLLink*>(RwMalloc(BlockAllocSize(pList)));
  if (pBlock == nullptr) {
    return nullptr;
  }
  // Only the bitmap is cleared; the entries keep whatever the allocator left in them, so users of
  // a list must initialise what they get.
  std::memset(BlockBitmap(pBlock), 0, static_cast<size_t>(pList->iHeapSize));
  RwLinkListAddLLLink(&pList->sBlockList, pBlock);
  return pBlock;
}

RwBool BlockIsEmpty(const RwFreeList* pList, RwLLLink* pBlock) {
  const RwUInt8* pBitmap = BlockBitmap(pBlock);
  for (RwInt32 i = 0; i < pList->iHeapSize; ++i) {
    if (pBitmap[i] != 0) {
      return FALSE;
    }
  }
  return TRUE;
}

// Takes the first clear bit in the first block that has one and grows the list by a block when all
// are full. The returned entry is not cleared.
void* BlockAlloc(RwFreeList* pList) {
  RwLLLink* const pEnd = RwLinkListGetTerminator(&pList->sBlockList);
  for (RwLLLink* pBlock = RwLinkListGetFirstLLLink(&pList->sBlockList); pBlock != pEnd; pBlock = pBlock->pNext) {
    RwUInt8* pBitmap = BlockBitmap(pBlock);
    // Counts the entries left to look at, because the last bitmap byte may be only partly in use.
    // With 10 entries the bitmap has 2 bytes; after a full byte 0 the count is 2, so only the top
    // two bits of byte 1 are tried and no entry past the end is handed out.
    RwInt32 iRemaining = pList->iEntriesPerBlock;
    for (RwInt32 iByte = 0; iByte < pList->iHeapSize && iRemaining > 0; ++iByte) {
      if (pBitmap[iByte] == 0xFF) {
        iRemaining -= 8;
        continue;
      }
      for (RwInt32 iBit = 0; iBit < 8 && iRemaining > 0; ++iBit, --iRemaining) {
        const RwUInt8 uMask = static_cast<RwUInt8>(0x80u >> iBit);
        if ((pBitmap[iByte] & uMask) == 0) {
          pBitmap[iByte] = static_cast<RwUInt8>(pBitmap[iByte] | uMask);
          return BlockEntries(pList, pBlock) + static_cast<size_t>(iByte * 8 + iBit) * static_cast<size_t>(pList->iEntrySize);
        }
      }
    }
  }
  // Every block is full. A failed block allocation is reported by the creating module.
  RwLLLink* pBlock = BlockCreate(pList);
  if (pBlock == nullptr) {
    return nullptr;
  }
  // The new block's entry 0 is marked used and handed out at once, without another search.
  BlockBitmap(pBlock)[0] = 0x80;
  return BlockEntries(pList, pBlock);
}

// Finds the block whose entry range holds the pointer and clears its bit. Returns null if the
// pointer belongs to no block of this list; ReleaseHeader relies on that to recognise headers that
// came from the heap.
RwFreeList* BlockFree(RwFreeList* pList, void* pEntry) {
  const uintptr_t uEntry = reinterpret_cast<uintptr_t>(pEntry);
  const uintptr_t uSpan = static_cast<uintptr_t>(pList->iEntriesPerBlock) * static_cast<uintptr_t>(pList->iEntrySize);
  RwLLLink* const pEnd = RwLinkListGetTerminator(&pList->sBlockList);
  for (RwLLLink* pBlock = RwLinkListGetFirstLLLink(&pList->sBlockList); pBlock != pEnd; pBlock = pBlock->pNext) {
    const uintptr_t uStart = reinterpret_cast<uintptr_t>(BlockEntries(pList, pBlock));
    if (uEntry < uStart || uEntry >= uStart + uSpan) {
      continue;
    }
    const uintptr_t uOffset = uEntry - uStart;
    if (uOffset % static_cast<uintptr_t>(pList->iEntrySize) != 0) {
      return nullptr;  // inside an entry, not at its start: not one of ours
    }
    const RwInt32 iIndex = static_cast<RwInt32>(uOffset / static_cast<uintptr_t>(pList->iEntrySize));
    RwUInt8* pBitmap = BlockBitmap(pBlock);
    // Entry 9, for example, is byte 1 and mask 0x80 >> 1 = 0x40, the same mapping BlockAlloc uses.
    pBitmap[iIndex >> 3] = static_cast<RwUInt8>(pBitmap[iIndex >> 3] & ~(0x80u >> (iIndex & 7)));
    // In a circular list a block with the terminator on both sides is alone. It is kept even when
    // empty, so that a list alternating between one object and none does not allocate a block each
    // time.
    const RwBool bOnlyBlock = pBlock->pNext == pEnd && pBlock->pPrev == pEnd;
    if ((pList->iFlags & rwFREELISTFLAG_FREEBLOCKS) && !bOnlyBlock && BlockIsEmpty(pList, pBlock)) {
      RwLLLinkRemove(pBlock);
      RwFree(pBlock);
    }
    return pList;
  }
  return nullptr;
}

void* PlainAlloc(RwFreeList* pList) { return RwMalloc(static_cast<size_t>(pList->iEntrySize)); }

RwFreeList* PlainFree(RwFreeList* pList, void* pEntry) {
  RwFree(pEntry);
  return pList;
}

void ReleaseBlocks(RwFreeList* pList) {
  RwLLLink* const pEnd = RwLinkListGetTerminator(&pList->sBlockList);
  RwLLLink* pBlock = RwLinkListGetFirstLLLink(&pList->sBlockList);
  while (pBlock != pEnd) {
    // The next link lies inside the block, so it must be read before the block is freed.
    RwLLLink* pNext = pBlock->pNext;
    RwFree(pBlock);
    pBlock = pNext;
  }
  RwLinkListInitialize(&pList->sBlockList);
}

// Fills a header; FALSE for parameters no block could be built from.
RwBool SetUpHeader(RwFreeList* pList, RwInt32 iEntrySize, RwInt32 iEntriesPerBlock, RwInt32 iAlignment) {
  if (iEntrySize <= 0 || iEntriesPerBlock <= 0) {
    return FALSE;
  }
  // A missing alignment becomes 4 and is then raised to kMinAlignment, so passing 0 ends up as 8.
  if (iAlignment <= 0) {
    iAlignment = 4;
  }
  if (iAlignment < kMinAlignment) {
    iAlignment = kMinAlignment;
  }
  // Rounding the size keeps each entry aligned, not just the first: size 20 with alignment 8
  // becomes (20 + 7) / 8 * 8 = 24. The sums are done in 64 bits so that oversized requests are
  // caught below instead of wrapping.
  const int64_t iRounded = (static_cast<int64_t>(iEntrySize) + iAlignment - 1) / iAlignment * iAlignment;
  const int64_t iSpan = iRounded * iEntriesPerBlock;
  if (iRounded > INT32_MAX || iSpan > INT32_MAX) {
    return FALSE;
  }
  pList->iEntrySize = static_cast<RwInt32>(iRounded);
  pList->iEntriesPerBlock = iEntriesPerBlock;
  // One bit per entry, rounded up to whole bytes: 10 entries need (10 + 7) / 8 = 2. An entry is at
  // least 8 bytes by now, so the span limit above keeps the count far too small for the + 7 to
  // overflow.
  pList->iHeapSize = (iEntriesPerBlock + 7) / 8;
  pList->iAlignment = iAlignment;
  RwLinkListInitialize(&pList->sBlockList);
  // RwFreeListDestroy unlinks sLink even for a list that never joined s_sAllFreeLists, so the link
  // needs a defined state from the start.
  RwLLLinkInitialize(&pList->sLink);
  return TRUE;
}

void ReleaseHeader(RwFreeList* pList) {
  if (pList->iFlags & rwFREELISTFLAG_STATIC) {
    return;
  }
  // The header came from the free list of headers, or, before that existed, straight
  // from the heap; the header list refuses an entry that is not its own.
  if (s_bFreeListModuleOpen && RwFreeListFree(&s_sHeaderList, pList) != nullptr) {
    return;
  }
  RwFree(pList);
}

}  // namespace

// Needs a live RwEngineInstance. Choose before any list hands out objects: the two pairs do not
// understand each other's memory.
void RwFreeListInstallFunctions(RwBool bFreeListsOff) {
  if (bFreeListsOff) {
    RwEngineInstance->pfnFreeListAlloc = PlainAlloc;
    RwEngineInstance->pfnFreeListFree = PlainFree;
    s_bPreallocate = FALSE;
  } else {
    RwEngineInstance->pfnFreeListAlloc = BlockAlloc;
    RwEngineInstance->pfnFreeListFree = BlockFree;
    s_bPreallocate = TRUE;
  }
}

RwBool RwFreeListsSwitchedOff(void) { return !s_bPreallocate; }

// With a null pHeader the header is allocated here; otherwise the caller supplies and keeps it,
// and it is marked static so that it is not freed. Returns null if the parameters are unusable or
// memory runs out, with everything taken so far given back.
RwFreeList* RwFreeListCreateAndPreallocateSpace(RwInt32 iEntrySize, RwInt32 iEntriesPerBlock, RwInt32 iAlignment,
                                                RwInt32 iNumBlocksToPrealloc, RwFreeList* pHeader) {
  RwFreeList* pList = pHeader;
  RwInt32 iFlags = rwFREELISTFLAG_STATIC | rwFREELISTFLAG_FREEBLOCKS;
  if (pList == nullptr) {
    iFlags = rwFREELISTFLAG_FREEBLOCKS;
    pList = static_cast<RwFreeList*>(s_bFreeListModuleOpen ? RwFreeListAlloc(&s_sHeaderList) : RwMalloc(sizeof(RwFreeList)));
    if (pList == nullptr) {
      return nullptr;
    }
  }
  // Set before the header is checked, because ReleaseHeader on the failure path reads the flags to
  // decide whether the header may be freed.
  pList->iFlags = iFlags;
  if (!SetUpHeader(pList, iEntrySize, iEntriesPerBlock, iAlignment)) {
    ReleaseHeader(pList);
    return nullptr;
  }
  if (s_bPreallocate) {
    for (RwInt32 i = 0; i < iNumBlocksToPrealloc; ++i) {
      if (BlockCreate(pList) == nullptr) {
        ReleaseBlocks(pList);
        ReleaseHeader(pList);
        return nullptr;
      }
    }
  }
  if (!s_bFreeListModuleOpen) {
    // Nothing tracks lists made while the module is closed; keep the link self-contained.
    return pList;
  }
  RwLinkListAddLLLink(&s_sAllFreeLists, &pList->sLink);
  return pList;
}

RwFreeList* RwFreeListCreate(RwInt32 iEntrySize, RwInt32 iEntriesPerBlock, RwInt32 iAlignment) {
  return RwFreeListCreateAndPreallocateSpace(iEntrySize, iEntriesPerBlock, iAlignment, 1, nullptr);
}

// The header goes last, since the block list is anchored in it. Entries still in use go away with
// their blocks.
RwBool RwFreeListDestroy(RwFreeList* pList) {
  if (pList == nullptr) {
    return FALSE;
  }
  RwLLLinkRemove(&pList->sLink);
  ReleaseBlocks(pList);
  ReleaseHeader(pList);
  return TRUE;
}

// Gives back empty blocks but leaves at least one. Each block is taken off first; if that empties
// the list it was the last one and goes back on.
RwInt32 RwFreeListPurge(RwFreeList* pList) {
  RwInt32 iReleased = 0;
  RwLLLink* const pEnd = RwLinkListGetTerminator(&pList->sBlockList);
  RwLLLink* pBlock = RwLinkListGetFirstLLLink(&pList->sBlockList);
  while (pBlock != pEnd) {
    RwLLLink* pNext = pBlock->pNext;
    RwLLLinkRemove(pBlock);
    if (RwLinkListEmpty(&pList->sBlockList)) {
      RwLinkListAddLLLink(&pList->sBlockList, pBlock);  // one block always stays
      break;
    }
    if (BlockIsEmpty(pList, pBlock)) {
      RwFree(pBlock);
      ++iReleased;
    } else {
      RwLinkListAddLLLink(&pList->sBlockList, pBlock);
    }
    pBlock = pNext;
  }
  return iReleased * pList->iEntrySize;
}

RwInt32 RwFreeListPurgeAllFreeLists(void) {
  RwInt32 iTotal = 0;
  RwLLLink* const pEnd = RwLinkListGetTerminator(&s_sAllFreeLists);
  // A purge changes only the list's own blocks, not sLink, so stepping on from pLink afterwards is
  // valid. The header list is not linked here and is not purged.
  for (RwLLLink* pLink = RwLinkListGetFirstLLLink(&s_sAllFreeLists); pLink != pEnd; pLink = pLink->pNext) {
    const RwInt32 iReleased = RwFreeListPurge(RwLLLinkGetData(pLink, RwFreeList, sLink));
    if (iReleased > 0) {
      iTotal += iReleased;
    }
  }
  return iTotal;
}

// Calls pfnCallBack once for each entry marked used. Null means the scratch copy could not be
// allocated; entries of earlier blocks have then already been visited.
RwFreeList* RwFreeListForAllUsed(RwFreeList* pList, RwFreeListCallBack pfnCallBack, void* pData) {
  RwLLLink* const pEnd = RwLinkListGetTerminator(&pList->sBlockList);
  RwLLLink* pBlock = RwLinkListGetFirstLLLink(&pList->sBlockList);
  while (pBlock != pEnd) {
    // The bitmap is copied first: a callback may free entries and so release this block.
    RwUInt8* pScratch = static_cast<RwUInt8*>(RwMalloc(static_cast<size_t>(pList->iHeapSize)));
    if (pScratch == nullptr) {
      return nullptr;
    }
    std::memcpy(pScratch, BlockBitmap(pBlock), static_cast<size_t>(pList->iHeapSize));
    RwUInt8* pEntries = BlockEntries(pList, pBlock);
    RwLLLink* pNext = pBlock->pNext;
    for (RwInt32 i = 0; i < pList->iEntriesPerBlock; ++i) {
      if (pScratch[i >> 3] & (0x80u >> (i & 7))) {
        pfnCallBack(pEntries + static_cast<size_t>(i) * static_cast<size_t>(pList->iEntrySize), pData);
      }
    }
    RwFree(pScratch);
    pBlock = pNext;
  }
  return pList;
}

// Flags can be added but not cleared. The static bit is masked out because it records who owns the
// header, which is settled at creation.
void RwFreeListSetFlags(RwFreeList* pList, RwInt32 iFlags) { pList->iFlags |= (iFlags & ~rwFREELISTFLAG_STATIC); }

RwInt32 RwFreeListGetFlags(const RwFreeList* pList) { return pList->iFlags; }

RwBool RwFreeListModuleOpen(void) {
  RwLinkListInitialize(&s_sAllFreeLists);
  std::memset(&s_sHeaderList, 0, sizeof(s_sHeaderList));
  // Set up by hand, because the normal create call would take its header from this very list. No
  // block is allocated yet, which lets RwMemoryModuleOpen run this before it installs the memory
  // functions.
  SetUpHeader(&s_sHeaderList, static_cast<RwInt32>(sizeof(RwFreeList)), kHeaderEntriesPerBlock, 0);
  s_sHeaderList.iFlags = rwFREELISTFLAG_STATIC | rwFREELISTFLAG_FREEBLOCKS;
  s_bFreeListModuleOpen = TRUE;
  return TRUE;
}

RwBool RwFreeListModuleClose(void) {
  if (!s_bFreeListModuleOpen) {
    return TRUE;
  }
  // The headers live in the blocks of s_sHeaderList, so the lists go first and the header blocks
  // after them. The open flag stays TRUE meanwhile so that ReleaseHeader still returns headers to
  // that list. Each destroy unlinks one list, which ends the loop.
  while (!RwLinkListEmpty(&s_sAllFreeLists)) {
    RwFreeListDestroy(RwLLLinkGetData(RwLinkListGetFirstLLLink(&s_sAllFreeLists), RwFreeList, sLink));
  }
  ReleaseBlocks(&s_sHeaderList);
  s_bFreeListModuleOpen = FALSE;
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Memory interface

namespace {

void* DefaultCalloc(size_t uCount, size_t uSize) {
  // Refuses a product that does not fit in size_t; otherwise it would wrap and yield a block
  // smaller than asked for.
  if (uSize != 0 && uCount > SIZE_MAX / uSize) {
    return nullptr;
  }
  void* pBlock = std::malloc(uCount * uSize);
  if (pBlock != nullptr) {
    std::memset(pBlock, 0, uCount * uSize);
  }
  return pBlock;
}

}  // namespace

RwBool RwMemoryModuleOpen(const RwMemoryFunctions* pFuncs) {
  if (!RwFreeListModuleOpen()) {
    return FALSE;
  }
  if (pFuncs != nullptr) {
    // The table is copied, so the caller's structure need not outlive the call. Its functions must
    // work as a set, since memory from one is released by another.
    RwEngineInstance->sMemoryFuncs = *pFuncs;
  } else {
    RwEngineInstance->sMemoryFuncs.pfnAlloc = std::malloc;
    RwEngineInstance->sMemoryFuncs.pfnFree = std::free;
    RwEngineInstance->sMemoryFuncs.pfnRealloc = std::realloc;
    RwEngineInstance->sMemoryFuncs.pfnCalloc = DefaultCalloc;
  }
  return TRUE;
}

RwBool RwMemoryModuleClose(void) { return RwFreeListModuleClose(); }

RwMemoryFunctions* RwOsGetMemoryInterface(void) { return &RwEngineInstance->sMemoryFuncs; }
