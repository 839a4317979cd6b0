// The resource arena and the best-fit heap under it. Entries used this frame are kept apart
// from older ones, so that eviction takes everything older before anything drawn this frame.

#include <cstring>

#include "engine/src/plcore/plcore.h"

namespace {

// Hands out resource entries from one block of memory and makes room by destroying existing
// entries when it is full. The RwResHeap functions run that memory as an address-ordered chain of
// blocks, each a header followed by its data, with a hint to the lowest free one.
// RwResourcesAllocateResEntry puts new entries on the current list, RwResourcesNextFrame turns
// that list into the older one, and RwResourcesFreeResEntry takes entries out again. The shared
// state sits in the engine instance at s_iResourcesModuleOffset, so the module must be open before
// an entry can be allocated.
constexpr size_t kUnit = 32;       // heap granularity, and the size of a block header
constexpr size_t kSplitSlack = 64; // a block is split only when more than this would remain

// pCurrent and pOlder point at the two lists and trade places in RwResourcesNextFrame, so neither
// sListA nor sListB has a fixed role.
struct ResourcesModuleBlock {
  // The size asked for, which stays set even when MakeArena fails and pHeap is NULL.
  RwUInt32 uArenaSize;
  // Sum of iSize over the entries on both lists; entry headers and heap rounding are not counted.
  RwUInt32 uBytesInUse;
  RwUInt32 uBytesReused;  // current-frame entries evicted since the frame boundary
  RwResHeap* pHeap;       // at the start of the arena memory; NULL without memory
  RwLinkList sListA;
  RwLinkList sListB;
  RwLinkList* pCurrent;
  RwLinkList* pOlder;
};
static_assert(sizeof(ResourcesModuleBlock) <= rwRESOURCESMODULEBLOCKSIZE, "arena block outgrew its registration");
static_assert(sizeof(RwResHeapBlock) == kUnit, "block headers are one unit");

RwInt32 s_iResourcesModuleOffset = -1;
RwInt32 s_iResourcesModuleOpenCount = 0;

ResourcesModuleBlock* ResourcesBlock() {
  return static_cast<ResourcesModuleBlock*>(RwEngineGetModuleBlock(s_iResourcesModuleOffset));
}

// Works because kUnit is a power of two: 100 becomes 128, and 128 stays 128.
size_t RoundUp(size_t uValue) { return (uValue + kUnit - 1) & ~(kUnit - 1); }

RwUInt8* DataOf(RwResHeapBlock* pBlock) { return reinterpret_cast<RwUInt8*>(pBlock) + kUnit; }
RwResHeapBlock* BlockOf(void* pData) {
  return reinterpret_cast<RwResHeapBlock*>(static_cast<RwUInt8*>(pData) - kUnit);
}
// A null block counts as not free, so callers can pass the neighbour at either end of the chain
// unchecked.
bool IsFree(const RwResHeapBlock* pBlock) {
  return pBlock != nullptr && (pBlock->uFlags & rwRESHEAPBLOCKUSED) == 0;
}

// The search includes pBlock itself and gives null when no free block follows, which is also the
// hint's value for a full heap.
RwResHeapBlock* NextFree(RwResHeapBlock* pBlock) {
  while (pBlock != nullptr && !IsFree(pBlock)) {
    pBlock = pBlock->pNext;
  }
  return pBlock;
}

// Absorbs pBlock's next neighbour into it.
void AbsorbNext(RwResHeapBlock* pBlock) {
  RwResHeapBlock* pNext = pBlock->pNext;
  // The header of pNext becomes plain data of pBlock, so a hint left on it would point into the
  // middle of a block.
  if (pBlock->pHeap->pFreeHint == pNext) {
    pBlock->pHeap->pFreeHint = pBlock;
  }
  // The neighbour's header is gained along with its data: 64 bytes absorbing 96 gives 64 + 96 + 32
  // = 192.
  pBlock->uSize += pNext->uSize + kUnit;
  pBlock->pNext = pNext->pNext;
  if (pNext->pNext != nullptr) {
    pNext->pNext->pPrev = pBlock;
  }
}

// Makes the bytes from uKeep on of pBlock's data a free block of their own, merged with a
// free block after it; returns the new block.
RwResHeapBlock* SplitTail(RwResHeapBlock* pBlock, size_t uKeep) {
  // uKeep must be a multiple of kUnit and leave room for the new header. Splitting 224 bytes at
  // 128 leaves a free block of 224 - 128 - 32 = 64.
  RwResHeapBlock* pRest = reinterpret_cast<RwResHeapBlock*>(DataOf(pBlock) + uKeep);
  pRest->pHeap = pBlock->pHeap;
  pRest->uSize = static_cast<RwUInt32>(pBlock->uSize - uKeep - kUnit);
  pRest->uFlags = 0;
  pRest->pPrev = pBlock;
  pRest->pNext = pBlock->pNext;
  if (pBlock->pNext != nullptr) {
    pBlock->pNext->pPrev = pRest;
  }
  pBlock->pNext = pRest;
  pBlock->uSize = static_cast<RwUInt32>(uKeep);
  if (IsFree(pRest->pNext)) {
    AbsorbNext(pRest);
  }
  return pRest;
}

// Keeps the rule that no free block lies below the hint. Comparing addresses is enough because the
// chain is in address order.
void LowerHint(RwResHeapBlock* pBlock) {
  RwResHeap* pHeap = pBlock->pHeap;
  if (pHeap->pFreeHint == nullptr || pHeap->pFreeHint > pBlock) {
    pHeap->pFreeHint = pBlock;
  }
}

// An entry in the arena sits on a circular list, so its pNext is never null. A null pNext marks an
// entry that RwResourcesFreeResEntry must return to RwFree.
RwBool Linked(const RwResEntry* pEntry) { return pEntry->sLink.pNext != nullptr; }

RwResEntry* TailEntry(RwLinkList* pList) {
  if (RwLinkListEmpty(pList)) {
    return nullptr;
  }
  return RwLLLinkGetData(RwLinkListGetLastLLLink(pList), RwResEntry, sLink);
}

void FreeEveryEntry(RwLinkList* pList) {
  // Freeing an entry also unlinks it, so the tail moves on with each pass until the list is empty.
  while (RwResEntry* pEntry = TailEntry(pList)) {
    RwResourcesFreeResEntry(pEntry);
  }
}

// Lays a new arena of the block's size; the caller has released the old one.
RwBool MakeArena(ResourcesModuleBlock* pBlock) {
  // Cleared first, so that a failure below leaves no pointer to the released arena.
  pBlock->pHeap = nullptr;
  // A size of zero is a valid setting: there is no heap, and RwResHeapAlloc then returns null for
  // every request.
  if (pBlock->uArenaSize == 0) {
    return TRUE;
  }
  void* pMemory = RwMalloc(pBlock->uArenaSize);
  if (pMemory == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, pBlock->uArenaSize));
    return FALSE;
  }
  if (!RwResHeapInit(pMemory, pBlock->uArenaSize)) {
    RwErrorRaise(rwID_COREPLUGIN, RwErrorMakeCode(E_RW_RESOURCEARENA, pBlock->uArenaSize));
    RwFree(pMemory);
    return FALSE;
  }
  pBlock->pHeap = static_cast<RwResHeap*>(pMemory);
  return TRUE;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Heap

RwBool RwResHeapInit(void* pMemory, size_t uSize) {
  const uintptr_t uStart = reinterpret_cast<uintptr_t>(pMemory);
  // The end is rounded down and the first block up, so that headers and data all fall on 32-byte
  // addresses whatever the alignment of pMemory.
  const uintptr_t uEnd = (uStart + uSize) & ~static_cast<uintptr_t>(kUnit - 1);
  const uintptr_t uFirst = RoundUp(uStart + sizeof(RwResHeap));
  // The smallest usable heap holds one header and one unit of data after the RwResHeap itself.
  if (pMemory == nullptr || uSize < sizeof(RwResHeap) || uEnd < uFirst || uEnd - uFirst < 2 * kUnit) {
    return FALSE;
  }
  RwResHeap* pHeap = static_cast<RwResHeap*>(pMemory);
  RwResHeapBlock* pBlock = reinterpret_cast<RwResHeapBlock*>(uFirst);
  pBlock->pHeap = pHeap;
  pBlock->pNext = nullptr;
  pBlock->pPrev = nullptr;
  pBlock->uSize = static_cast<RwUInt32>(uEnd - uFirst - kUnit);
  pBlock->uFlags = 0;
  pHeap->pFirstBlock = pBlock;
  pHeap->pFreeHint = pBlock;
  return TRUE;
}

// The heap owns nothing outside the memory it was laid in, and the caller releases that memory.
RwBool RwResHeapDestroy(RwResHeap* pHeap) { return TRUE; }

// Best fit: scans the free blocks from the hint on and takes the smallest that is large enough,
// the lowest one among equals. Returns null when none fits; evicting entries is left to
// RwResourcesAllocateResEntry.
void* RwResHeapAlloc(RwResHeap* pHeap, size_t uSize) {
  // The limit keeps the rounded size within the 32-bit uSize of a block.
  if (pHeap == nullptr || uSize > UINT32_MAX - kUnit) {
    return nullptr;
  }
  // A request for zero bytes still gets a unit of its own, so the result is a distinct pointer.
  const size_t uWanted = RoundUp(uSize > 0 ? uSize : 1);
  RwResHeapBlock* pBest = nullptr;
  for (RwResHeapBlock* p = pHeap->pFreeHint; p != nullptr; p = p->pNext) {
    if (IsFree(p) && p->uSize >= uWanted && (pBest == nullptr || p->uSize < pBest->uSize)) {
      pBest = p;
    }
  }
  if (pBest == nullptr) {
    return nullptr;
  }
  // For a request of 100, rounded to 128, a block of 192 is handed out whole, while one of 224 is
  // split and leaves 64 bytes free behind a new header.
  if (uWanted + kSplitSlack < pBest->uSize) {
    SplitTail(pBest, uWanted);
  }
  // Runs after the split, so the remainder just cut off can become the new hint.
  if (pHeap->pFreeHint == pBest) {
    pHeap->pFreeHint = NextFree(pBest->pNext);
  }
  pBest->uFlags |= rwRESHEAPBLOCKUSED;
  return DataOf(pBest);
}

void* RwResHeapZeroAlloc(RwResHeap* pHeap, size_t uCount, size_t uSize) {
  // Tests by division, because the product itself could wrap and pass as a small size.
  if (uSize != 0 && uCount > SIZE_MAX / uSize) {
    return nullptr;
  }
  void* pData = RwResHeapAlloc(pHeap, uCount * uSize);
  if (pData != nullptr) {
    std::memset(pData, 0, uCount * uSize);
  }
  return pData;
}

// Merges the block with free neighbours on both sides, so two free blocks never stay adjacent. A
// block of 64 between free blocks of 96 and 128 ends as one of 96 + 64 + 128 + 2 * 32 = 352.
void RwResHeapFree(void* pData) {
  if (pData == nullptr) {
    return;
  }
  RwResHeapBlock* pBlock = BlockOf(pData);
  pBlock->uFlags &= ~static_cast<RwUInt32>(rwRESHEAPBLOCKUSED);
  LowerHint(pBlock);
  if (IsFree(pBlock->pPrev)) {
    // From here the lower block stands for both, so the check of the next neighbour below
    // continues from the merged one.
    pBlock = pBlock->pPrev;
    AbsorbNext(pBlock);
  }
  if (IsFree(pBlock->pNext)) {
    AbsorbNext(pBlock);
  }
}

// Resizes in place where it can, and otherwise moves the data. A null pData gives null and not a
// new block, unlike C realloc. On failure the old block remains valid.
void* RwResHeapRealloc(void* pData, size_t uSize) {
  if (pData == nullptr || uSize > UINT32_MAX - kUnit) {
    return nullptr;
  }
  RwResHeapBlock* pBlock = BlockOf(pData);
  RwResHeap* pHeap = pBlock->pHeap;
  const size_t uHave = pBlock->uSize;
  const size_t uWanted = RoundUp(uSize > 0 ? uSize : 1);
  if (uWanted > uHave) {
    RwResHeapBlock* pNext = pBlock->pNext;
    // The neighbour's header counts as room too. Growing 64 to 128 needs 64 more bytes, which a
    // free neighbour of 32 supplies exactly.
    if (IsFree(pNext) && pNext->uSize + kUnit >= uWanted - uHave) {
      const size_t uRemain = pNext->uSize + kUnit - (uWanted - uHave);
      // Noted before the neighbour is taken, since its header may be overwritten afterwards.
      // AbsorbNext is no use here: it would move the hint onto this block, which is in use.
      const RwBool bWasHint = pHeap->pFreeHint == pNext;
      // Take the neighbour whole, then give back what is not needed.
      pBlock->uSize += pNext->uSize + static_cast<RwUInt32>(kUnit);
      pBlock->pNext = pNext->pNext;
      if (pNext->pNext != nullptr) {
        pNext->pNext->pPrev = pBlock;
      }
      RwResHeapBlock* pRest = nullptr;
      if (uRemain > kSplitSlack) {
        pRest = SplitTail(pBlock, uWanted);
      }
      // If the hint was elsewhere it names a lower free block and is still right.
      if (bWasHint) {
        pHeap->pFreeHint = pRest != nullptr ? pRest : NextFree(pBlock->pNext);
      }
      return pData;
    }
    void* pNew = RwResHeapAlloc(pHeap, uSize);
    if (pNew == nullptr) {
      return nullptr;
    }
    // The whole old block is copied, as the size first asked for is not stored; the new block is
    // larger, so it fits.
    std::memcpy(pNew, pData, uHave);
    RwResHeapFree(pData);
    return pNew;
  }
  // Shrinking 256 to 128 gives back 128 bytes, a free block of 96 after its header. A gain of 64
  // or less stays with the block.
  if (uHave - uWanted > kSplitSlack) {
    LowerHint(SplitTail(pBlock, uWanted));
  }
  return pData;
}

// Walks the whole chain and counts data bytes without headers. When there is no block of a kind,
// its largest size is 0 and its smallest 0xFFFFFFFF. Null result pointers are skipped, but pHeap
// must be valid.
void RwResHeapGetStats(const RwResHeap* pHeap, RwUInt32* puUsed, RwUInt32* puFree, RwUInt32* puLargestUsed,
                       RwUInt32* puLargestFree, RwUInt32* puSmallestUsed, RwUInt32* puSmallestFree) {
  RwUInt32 uUsed = 0, uFree = 0, uLargestUsed = 0, uLargestFree = 0;
  RwUInt32 uSmallestUsed = 0xFFFFFFFFu, uSmallestFree = 0xFFFFFFFFu;
  for (const RwResHeapBlock* p = pHeap->pFirstBlock; p != nullptr; p = p->pNext) {
    if (p->uFlags & rwRESHEAPBLOCKUSED) {
      uUsed += p->uSize;
      uLargestUsed = p->uSize > uLargestUsed ? p->uSize : uLargestUsed;
      uSmallestUsed = p->uSize < uSmallestUsed ? p->uSize : uSmallestUsed;
    } else {
      uFree += p->uSize;
      uLargestFree = p->uSize > uLargestFree ? p->uSize : uLargestFree;
      uSmallestFree = p->uSize < uSmallestFree ? p->uSize : uSmallestFree;
    }
  }
  if (puUsed) *puUsed = uUsed;
  if (puFree) *puFree = uFree;
  if (puLargestUsed) *puLargestUsed = uLargestUsed;
  if (puLargestFree) *puLargestFree = uLargestFree;
  if (puSmallestUsed) *puSmallestUsed = uSmallestUsed;
  if (puSmallestFree) *puSmallestFree = uSmallestFree;
}

// ---------------------------------------------------------------------------------------
// Module

void* RwResourcesModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  ResourcesModuleBlock* pBlock =
      reinterpret_cast<ResourcesModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  std::memset(static_cast<void*>(pBlock), 0, sizeof(*pBlock));
  RwLinkListInitialize(&pBlock->sListA);
  RwLinkListInitialize(&pBlock->sListB);
  pBlock->pCurrent = &pBlock->sListA;
  pBlock->pOlder = &pBlock->sListB;
  pBlock->uArenaSize = static_cast<RwGlobals*>(pInstance)->uResArenaInitSize;
  // On failure the open count is not raised, so the entry functions keep treating the module as
  // closed.
  if (!MakeArena(pBlock)) {
    return nullptr;
  }
  s_iResourcesModuleOffset = iOffset;
  ++s_iResourcesModuleOpenCount;
  return pInstance;
}

void* RwResourcesModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  // Must come before the count drops and the heap goes: it does nothing once the count is zero,
  // and the destroy callbacks need their entries intact.
  RwResourcesEmptyArena();
  ResourcesModuleBlock* pBlock =
      reinterpret_cast<ResourcesModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  if (pBlock->pHeap != nullptr) {
    RwResHeapDestroy(pBlock->pHeap);
    RwFree(pBlock->pHeap);
    pBlock->pHeap = nullptr;
  }
  --s_iResourcesModuleOpenCount;
  return pInstance;
}

// ---------------------------------------------------------------------------------------
// Entries

RwResEntry* RwResourcesAllocateResEntry(void* pOwner, RwResEntry** ppOwnerRef, RwInt32 iSize,
                                        RwResEntryDestroyNotify pfnDestroyNotify) {
  if (s_iResourcesModuleOpenCount <= 0 || iSize < 0) {
    if (ppOwnerRef != nullptr) {
      *ppOwnerRef = nullptr;
    }
    RwErrorRaise(rwID_COREPLUGIN, RwErrorMakeCode(E_RW_RESOURCEARENA, iSize));
    return nullptr;
  }
  ResourcesModuleBlock* pBlock = ResourcesBlock();
  // Each failed pass destroys one entry, so the loop ends with either a large enough block or two
  // empty lists.
  for (;;) {
    void* pData = RwResHeapAlloc(pBlock->pHeap, sizeof(RwResEntry) + static_cast<size_t>(iSize));
    if (pData != nullptr) {
      RwResEntry* pEntry = static_cast<RwResEntry*>(pData);
      RwLinkListAddLLLink(pBlock->pCurrent, &pEntry->sLink);
      pEntry->pOwner = pOwner;
      pEntry->iSize = iSize;
      pEntry->ppOwnerRef = ppOwnerRef;
      pEntry->pfnDestroyNotify = pfnDestroyNotify;
      pBlock->uBytesInUse += static_cast<RwUInt32>(iSize);
      if (ppOwnerRef != nullptr) {
        *ppOwnerRef = pEntry;
      }
      return pEntry;
    }
    if (RwResEntry* pVictim = TailEntry(pBlock->pOlder)) {
      RwResourcesFreeResEntry(pVictim);
    } else if (RwResEntry* pCurrentVictim = TailEntry(pBlock->pCurrent)) {
      // Remembered so that RwResourcesGetArenaUsage still counts what this frame needed after the
      // entry is gone.
      pBlock->uBytesReused += static_cast<RwUInt32>(pCurrentVictim->iSize);
      RwResourcesFreeResEntry(pCurrentVictim);
    } else {
      if (ppOwnerRef != nullptr) {
        *ppOwnerRef = nullptr;
      }
      RwErrorRaise(rwID_COREPLUGIN, RwErrorMakeCode(E_RW_RESOURCEARENA, iSize));
      return nullptr;
    }
  }
}

// pEntry must not be null. Handles entries inside the arena as well as unlinked ones from
// RwMalloc.
RwBool RwResourcesFreeResEntry(RwResEntry* pEntry) {
  // The callback runs first, while the entry, its data and the owner's reference are all still in
  // place.
  if (pEntry->pfnDestroyNotify != nullptr) {
    pEntry->pfnDestroyNotify(pEntry);
  }
  if (pEntry->ppOwnerRef != nullptr) {
    *pEntry->ppOwnerRef = nullptr;
  }
  if (Linked(pEntry)) {
    // The link lies inside the block being freed, so it has to leave the list first.
    RwLLLinkRemove(&pEntry->sLink);
    ResourcesBlock()->uBytesInUse -= static_cast<RwUInt32>(pEntry->iSize);
    RwResHeapFree(pEntry);
  } else {
    RwFree(pEntry);
  }
  return TRUE;
}

// Call this when an entry is drawn again, so that it is evicted only after the older ones. Null
// and unlinked entries are ignored.
void RwResourcesUseResEntry(RwResEntry* pEntry) {
  if (pEntry != nullptr && Linked(pEntry)) {
    RwLLLinkRemove(&pEntry->sLink);
    RwLinkListAddLLLink(ResourcesBlock()->pCurrent, &pEntry->sLink);
  }
}

RwBool RwResourcesNextFrame(void) {
  if (s_iResourcesModuleOpenCount <= 0) {
    return FALSE;
  }
  ResourcesModuleBlock* pBlock = ResourcesBlock();
  RwLinkList* pCurrent = pBlock->pCurrent;
  RwLinkList* pOlder = pBlock->pOlder;
  // Joins the older entries behind the current ones, at the end where TailEntry looks for victims.
  // Current a, b and older c, d become a, b, c, d, and d goes first.
  if (!RwLinkListEmpty(pOlder)) {
    RwLLLink* pFirst = RwLinkListGetFirstLLLink(pOlder);
    RwLLLink* pLast = RwLinkListGetLastLLLink(pOlder);
    pFirst->pPrev = pCurrent->sLink.pPrev;
    pCurrent->sLink.pPrev->pNext = pFirst;
    pLast->pNext = &pCurrent->sLink;
    pCurrent->sLink.pPrev = pLast;
    // Only after the splice, since the links read above come from this list's terminator.
    RwLinkListInitialize(pOlder);
  }
  // The joined list becomes the older one, and the list just emptied collects the new frame.
  pBlock->pOlder = pCurrent;
  pBlock->pCurrent = pOlder;
  pBlock->uBytesReused = 0;
  return TRUE;
}

RwBool RwResourcesEmptyArena(void) {
  if (s_iResourcesModuleOpenCount <= 0) {
    return TRUE;
  }
  ResourcesModuleBlock* pBlock = ResourcesBlock();
  FreeEveryEntry(pBlock->pOlder);
  FreeEveryEntry(pBlock->pCurrent);
  pBlock->uBytesReused = 0;
  return TRUE;
}

// Before the module opens this only stores the size that RwResourcesModuleOpen will read.
// Afterwards it destroys every entry and builds a new arena; if that fails there is no heap left
// and allocations fail until a later call succeeds.
RwBool RwResourcesSetArenaSize(RwUInt32 uSize) {
  if (s_iResourcesModuleOpenCount <= 0) {
    RwEngineInstance->uResArenaInitSize = uSize;
    return TRUE;
  }
  ResourcesModuleBlock* pBlock = ResourcesBlock();
  RwResourcesEmptyArena();
  if (pBlock->pHeap != nullptr) {
    RwResHeapDestroy(pBlock->pHeap);
    RwFree(pBlock->pHeap);
    pBlock->pHeap = nullptr;
  }
  pBlock->uArenaSize = uSize;
  return MakeArena(pBlock);
}

RwInt32 RwResourcesGetArenaSize(void) {
  if (s_iResourcesModuleOpenCount <= 0) {
    return static_cast<RwInt32>(RwEngineInstance->uResArenaInitSize);
  }
  return static_cast<RwInt32>(ResourcesBlock()->uArenaSize);
}

// Bytes this frame has needed: entries on the current list plus those already evicted from it.
// With 300 and 200 in use, evicting the 200 to place 250 reports 300 + 250 + 200 = 750.
RwInt32 RwResourcesGetArenaUsage(void) {
  if (s_iResourcesModuleOpenCount <= 0) {
    return 0;
  }
  ResourcesModuleBlock* pBlock = ResourcesBlock();
  RwUInt32 uUsage = pBlock->uBytesReused;
  RwLLLink* pEnd = RwLinkListGetTerminator(pBlock->pCurrent);
  for (RwLLLink* p = RwLinkListGetFirstLLLink(pBlock->pCurrent); p != pEnd; p = p->pNext) {
    uUsage += static_cast<RwUInt32>(RwLLLinkGetData(p, RwResEntry, sLink)->iSize);
  }
  return static_cast<RwInt32>(uUsage);
}
