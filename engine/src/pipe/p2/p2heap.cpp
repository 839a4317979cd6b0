// The scratch heap of pipeline executions. Blocks of every superblock form one chain in
// address order between sentinels that are never free, so freeing merges with neighbours
// without bounds checks; free blocks are found through a small array of entries scanned from
// the newest. Nothing goes back to the engine's allocator before the heap is destroyed.

#include <cstring>

#include "engine/src/pipe/p2/p2.h"

namespace {

constexpr RwUInt32 kHeaderBytes = sizeof(rxHeapBlockHeader);
constexpr RwUInt32 kSplitThreshold = 256;   // smaller remainders stay with the block
constexpr RwUInt32 kEntriesGrowth = 32;
constexpr RwUInt32 kSuperBlockAlignment = 128;
constexpr RwUInt32 kMinimumHeapSize = 1024;
// Larger requests would wrap around in the rounding and the superblock sizes.
constexpr RwUInt32 kLargestRequest = 0x7FFFFF00u;

RwUInt32 RoundUp32(RwUInt32 uSize) { return (uSize + 31u) & ~31u; }

rxHeapBlockHeader* HeaderAt(void* pBase, RwUInt32 uOffset) {
  return reinterpret_cast<rxHeapBlockHeader*>(static_cast<RwUInt8*>(pBase) + uOffset);
}

rxHeapBlockHeader* HeaderOf(void* pPayload) { return static_cast<rxHeapBlockHeader*>(pPayload) - 1; }

void* PayloadOf(rxHeapBlockHeader* pHeader) { return pHeader + 1; }

rxHeapBlockHeader* LeadingSentinel(rxHeapSuperBlockDescriptor* pSuper) {
  return static_cast<rxHeapBlockHeader*>(pSuper->pStart);
}

rxHeapBlockHeader* TrailingSentinel(rxHeapSuperBlockDescriptor* pSuper) {
  return HeaderAt(pSuper->pStart, pSuper->uSize - kHeaderBytes);
}

// A new entry at the end of the array, growing it when full. A moved array has every free
// block's back-reference pointed at its new place.
rxHeapFreeBlock* NewEntry(RxHeap* pHeap) {
  if (pHeap->uEntriesUsed == pHeap->uEntriesAlloced) {
    const RwUInt32 uOldAlloced = pHeap->uEntriesAlloced;
    const RwUInt32 uNewAlloced = uOldAlloced + kEntriesGrowth;
    void* pGrown = pHeap->pFreeBlocks ? RwRealloc(pHeap->pFreeBlocks, uNewAlloced * sizeof(rxHeapFreeBlock))
                                      : RwMalloc(uNewAlloced * sizeof(rxHeapFreeBlock));
    if (pGrown == nullptr) {
      pHeap->uEntriesAlloced = uOldAlloced;
      return nullptr;
    }
    pHeap->pFreeBlocks = static_cast<rxHeapFreeBlock*>(pGrown);
    pHeap->uEntriesAlloced = uNewAlloced;
    for (RwUInt32 i = 0; i < pHeap->uEntriesUsed; ++i) {
      pHeap->pFreeBlocks[i].pBlock->pFreeEntry = &pHeap->pFreeBlocks[i];
    }
  }
  return &pHeap->pFreeBlocks[pHeap->uEntriesUsed++];
}

// The last entry moves into the removed one's place.
void RemoveEntry(RxHeap* pHeap, rxHeapFreeBlock* pEntry) {
  rxHeapFreeBlock* pLast = &pHeap->pFreeBlocks[pHeap->uEntriesUsed - 1];
  if (pEntry != pLast) {
    *pEntry = *pLast;
    pEntry->pBlock->pFreeEntry = pEntry;
  }
  --pHeap->uEntriesUsed;
}

// One free block spanning the superblock between its two sentinels, chained behind the
// trailing sentinel of pPrevious when one is given.
RwBool ResetSuperBlock(RxHeap* pHeap, rxHeapSuperBlockDescriptor* pSuper, rxHeapSuperBlockDescriptor* pPrevious) {
  rxHeapBlockHeader* pLead = LeadingSentinel(pSuper);
  rxHeapBlockHeader* pBlock = pLead + 1;
  rxHeapBlockHeader* pTrail = TrailingSentinel(pSuper);
  rxHeapBlockHeader* pPrevTrail = pPrevious ? TrailingSentinel(pPrevious) : nullptr;

  *pLead = {pPrevTrail, pBlock, 0, nullptr};
  *pBlock = {pLead, pTrail, pSuper->uSize - 3 * kHeaderBytes, nullptr};
  *pTrail = {pBlock, nullptr, 0, nullptr};
  if (pPrevTrail != nullptr) {
    pPrevTrail->pNext = pLead;
  }
  rxHeapFreeBlock* pEntry = NewEntry(pHeap);
  if (pEntry == nullptr) {
    return FALSE;
  }
  pEntry->uSize = pBlock->uSize;
  pEntry->pBlock = pBlock;
  pBlock->pFreeEntry = pEntry;
  return TRUE;
}

// The descriptor sits at the start of the allocation; the data begins at the next multiple
// of 128 after it.
rxHeapSuperBlockDescriptor* NewSuperBlock(RwUInt32 uSize) {
  const size_t uBytes = sizeof(rxHeapSuperBlockDescriptor) + kSuperBlockAlignment - 1 + uSize;
  void* pMemory = RwMalloc(uBytes);
  if (pMemory == nullptr) {
    return nullptr;
  }
  rxHeapSuperBlockDescriptor* pSuper = static_cast<rxHeapSuperBlockDescriptor*>(pMemory);
  const uintptr_t uDataStart = reinterpret_cast<uintptr_t>(pSuper + 1);
  const uintptr_t uAligned = (uDataStart + kSuperBlockAlignment - 1) & ~static_cast<uintptr_t>(kSuperBlockAlignment - 1);
  pSuper->pStart = reinterpret_cast<void*>(uAligned);
  pSuper->uSize = uSize;
  pSuper->pNext = nullptr;
  return pSuper;
}

// Hands out the block of the entry, splitting off a free remainder when it is large enough.
void* TakeBlock(RxHeap* pHeap, rxHeapFreeBlock* pEntry, RwUInt32 uSize) {
  rxHeapBlockHeader* pBlock = pEntry->pBlock;
  if (pBlock->uSize - uSize < kSplitThreshold) {
    RemoveEntry(pHeap, pEntry);
  } else {
    rxHeapBlockHeader* pRest = HeaderAt(PayloadOf(pBlock), uSize);
    *pRest = {pBlock, pBlock->pNext, pBlock->uSize - uSize - kHeaderBytes, pEntry};
    pBlock->pNext->pPrev = pRest;
    pBlock->pNext = pRest;
    pEntry->uSize = pRest->uSize;
    pEntry->pBlock = pRest;
    pBlock->uSize = uSize;
  }
  pBlock->pFreeEntry = nullptr;
  pHeap->bDirty = TRUE;
  return PayloadOf(pBlock);
}

void RaiseNoMemory(RwUInt32 uSize) { RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uSize)); }

}  // namespace

RxHeap* RxHeapCreate(RwUInt32 uSize) {
  if (uSize < kMinimumHeapSize) {
    uSize = kMinimumHeapSize;
  }
  if (uSize > kLargestRequest) {
    return nullptr;
  }
  uSize = RoundUp32(uSize);
  RxHeap* pHeap = static_cast<RxHeap*>(RwMalloc(sizeof(RxHeap)));
  if (pHeap == nullptr) {
    return nullptr;
  }
  std::memset(pHeap, 0, sizeof(RxHeap));
  pHeap->uSuperBlockSize = uSize;
  pHeap->pHead = NewSuperBlock(uSize);
  if (pHeap->pHead == nullptr || !RxHeapReset(pHeap)) {
    RxHeapDestroy(pHeap);
    return nullptr;
  }
  return pHeap;
}

void RxHeapDestroy(RxHeap* pHeap) {
  if (pHeap == nullptr) {
    return;
  }
  if (pHeap->pFreeBlocks != nullptr) {
    RwFree(pHeap->pFreeBlocks);
  }
  rxHeapSuperBlockDescriptor* pSuper = pHeap->pHead;
  while (pSuper != nullptr) {
    rxHeapSuperBlockDescriptor* pNext = pSuper->pNext;
    RwFree(pSuper);
    pSuper = pNext;
  }
  RwFree(pHeap);
}

RwBool RxHeapReset(RxHeap* pHeap) {
  pHeap->uEntriesUsed = 0;
  rxHeapSuperBlockDescriptor* pNewest = pHeap->pHead;
  rxHeapSuperBlockDescriptor* pPrevious = nullptr;
  RwBool bResult = TRUE;
  // The newest superblock goes last, so that its free block is the first one scanned.
  for (rxHeapSuperBlockDescriptor* pSuper = pNewest->pNext; pSuper != nullptr; pSuper = pSuper->pNext) {
    bResult = ResetSuperBlock(pHeap, pSuper, pPrevious) && bResult;
    if (pPrevious == nullptr) {
      pHeap->pHeadBlock = LeadingSentinel(pSuper);
    }
    pPrevious = pSuper;
  }
  bResult = ResetSuperBlock(pHeap, pNewest, pPrevious) && bResult;
  if (pPrevious == nullptr) {
    pHeap->pHeadBlock = LeadingSentinel(pNewest);
  }
  pHeap->bDirty = FALSE;
  return bResult;
}

void* RxHeapAlloc(RxHeap* pHeap, RwUInt32 uSize) {
  if (uSize > kLargestRequest) {
    RaiseNoMemory(uSize);
    return nullptr;
  }
  uSize = RoundUp32(uSize);
  for (RwUInt32 i = pHeap->uEntriesUsed; i-- > 0;) {
    if (pHeap->pFreeBlocks[i].uSize >= uSize) {
      return TakeBlock(pHeap, &pHeap->pFreeBlocks[i], uSize);
    }
  }
  const RwUInt32 uSuperSize = uSize + 3 * kHeaderBytes > pHeap->uSuperBlockSize ? uSize + 3 * kHeaderBytes
                                                                                : pHeap->uSuperBlockSize;
  rxHeapSuperBlockDescriptor* pSuper = NewSuperBlock(uSuperSize);
  if (pSuper == nullptr) {
    RaiseNoMemory(uSize);
    return nullptr;
  }
  if (!ResetSuperBlock(pHeap, pSuper, pHeap->pHead)) {
    // Unlink it again: the previous superblock's trailing sentinel ends the chain.
    TrailingSentinel(pHeap->pHead)->pNext = nullptr;
    RwFree(pSuper);
    RaiseNoMemory(uSize);
    return nullptr;
  }
  pSuper->pNext = pHeap->pHead;
  pHeap->pHead = pSuper;
  return TakeBlock(pHeap, (LeadingSentinel(pSuper) + 1)->pFreeEntry, uSize);
}

void RxHeapFree(RxHeap* pHeap, void* pPayload) {
  rxHeapBlockHeader* pBlock = HeaderOf(pPayload);
  rxHeapBlockHeader* pPrev = pBlock->pPrev;
  rxHeapBlockHeader* pNext = pBlock->pNext;
  const bool bPrevFree = pPrev->pFreeEntry != nullptr;
  const bool bNextFree = pNext->pFreeEntry != nullptr;
  if (bPrevFree && bNextFree) {
    RemoveEntry(pHeap, pNext->pFreeEntry);
    pPrev->uSize += pBlock->uSize + pNext->uSize + 2 * kHeaderBytes;
    pPrev->pFreeEntry->uSize = pPrev->uSize;
    pPrev->pNext = pNext->pNext;
    pNext->pNext->pPrev = pPrev;
  } else if (bPrevFree) {
    pPrev->uSize += pBlock->uSize + kHeaderBytes;
    pPrev->pFreeEntry->uSize = pPrev->uSize;
    pPrev->pNext = pNext;
    pNext->pPrev = pPrev;
  } else if (bNextFree) {
    pBlock->uSize += pNext->uSize + kHeaderBytes;
    pBlock->pFreeEntry = pNext->pFreeEntry;
    pBlock->pFreeEntry->pBlock = pBlock;
    pBlock->pFreeEntry->uSize = pBlock->uSize;
    pBlock->pNext = pNext->pNext;
    pNext->pNext->pPrev = pBlock;
  } else {
    rxHeapFreeBlock* pEntry = NewEntry(pHeap);
    if (pEntry == nullptr) {
      // Lost until the next reset.
      RaiseNoMemory((pHeap->uEntriesAlloced + kEntriesGrowth) * sizeof(rxHeapFreeBlock));
      return;
    }
    pEntry->uSize = pBlock->uSize;
    pEntry->pBlock = pBlock;
    pBlock->pFreeEntry = pEntry;
  }
}

void* RxHeapRealloc(RxHeap* pHeap, void* pPayload, RwUInt32 uSize, RwBool /*bUnused*/) {
  if (uSize > kLargestRequest) {
    RaiseNoMemory(uSize);
    return nullptr;
  }
  uSize = RoundUp32(uSize);
  rxHeapBlockHeader* pBlock = HeaderOf(pPayload);
  if (uSize <= pBlock->uSize) {
    const RwUInt32 uSpare = pBlock->uSize - uSize;
    if (uSpare >= kSplitThreshold) {
      rxHeapFreeBlock* pEntry = NewEntry(pHeap);
      if (pEntry != nullptr) {
        rxHeapBlockHeader* pRest = HeaderAt(PayloadOf(pBlock), uSize);
        *pRest = {pBlock, pBlock->pNext, uSpare - kHeaderBytes, pEntry};
        pBlock->pNext->pPrev = pRest;
        pBlock->pNext = pRest;
        pEntry->uSize = pRest->uSize;
        pEntry->pBlock = pRest;
        pBlock->uSize = uSize;
      }
    }
    return pPayload;
  }
  const RwUInt32 uGrowth = uSize - pBlock->uSize;
  rxHeapBlockHeader* pNext = pBlock->pNext;
  if (pNext->pFreeEntry != nullptr && pNext->uSize + kHeaderBytes >= uGrowth) {
    const RwUInt32 uCombined = pBlock->uSize + pNext->uSize + kHeaderBytes;
    if (uCombined - uSize >= kSplitThreshold) {
      // The new header may overlap the old one: read it whole first.
      const rxHeapBlockHeader sOld = *pNext;
      rxHeapBlockHeader* pRest = HeaderAt(PayloadOf(pBlock), uSize);
      *pRest = {pBlock, sOld.pNext, sOld.uSize - uGrowth, sOld.pFreeEntry};
      sOld.pNext->pPrev = pRest;
      pBlock->pNext = pRest;
      pRest->pFreeEntry->pBlock = pRest;
      pRest->pFreeEntry->uSize = pRest->uSize;
      pBlock->uSize = uSize;
    } else {
      RemoveEntry(pHeap, pNext->pFreeEntry);
      pBlock->uSize = uCombined;
      pBlock->pNext = pNext->pNext;
      pNext->pNext->pPrev = pBlock;
    }
    return pPayload;
  }
  void* pMoved = RxHeapAlloc(pHeap, uSize);
  if (pMoved == nullptr) {
    return nullptr;
  }
  std::memcpy(pMoved, pPayload, pBlock->uSize);
  RxHeapFree(pHeap, pPayload);
  return pMoved;
}
