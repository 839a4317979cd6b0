// RwSList: a growable array of fixed-size entries, used where a count is not known up front.

#include <cstring>

#include "engine/src/plcore/plcore.h"

namespace {

// Keeps entries of one fixed size in a single growing buffer and gives out pointers into it.
// Additions go through Grow when the buffer is full, while removals only lower the count and keep
// the capacity. Because growth may move the buffer, an entry pointer holds only until the next
// addition. A list ends either in RwSListDestroy or in RwSListToArray, which passes the buffer on
// to the caller.
constexpr RwInt32 kInitialCapacity = 20;

// Grows to iNewCapacity entries; on failure records the byte size and leaves the list as is.
RwBool Grow(RwSList* pList, int64_t iNewCapacity) {
  // Computed in 64 bits, so that a size beyond INT32_MAX is refused and not wrapped to a small
  // one.
  const int64_t iBytes = iNewCapacity * pList->iEntrySize;
  if (iNewCapacity > INT32_MAX || iBytes > INT32_MAX) {
    RwErrorRaise(rwID_COREPLUGIN, RwErrorMakeCode(E_RW_NOMEM, iBytes));
    return FALSE;
  }
  // Also serves as the first allocation, when pEntries is still null. The result goes to a local,
  // so a failure does not lose the old buffer.
  RwUInt8* pEntries = static_cast<RwUInt8*>(RwRealloc(pList->pEntries, static_cast<size_t>(iBytes)));
  if (pEntries == nullptr) {
    RwErrorRaise(rwID_COREPLUGIN, RwErrorMakeCode(E_RW_NOMEM, iBytes));
    return FALSE;
  }
  pList->pEntries = pEntries;
  pList->iNumAllocated = static_cast<RwInt32>(iNewCapacity);
  return TRUE;
}

}  // namespace

RwSList* RwSListCreate(RwInt32 iEntrySize) {
  if (iEntrySize <= 0) {
    RwErrorRaise(rwID_COREPLUGIN, RwErrorMakeCode(E_RW_BADPARAM));
    return nullptr;
  }
  RwSList* pList = static_cast<RwSList*>(RwMalloc(sizeof(RwSList)));
  if (pList == nullptr) {
    RwErrorRaise(rwID_COREPLUGIN, RwErrorMakeCode(E_RW_NOMEM, sizeof(RwSList)));
    return nullptr;
  }
  pList->pEntries = nullptr;
  pList->iNumEntries = 0;
  pList->iNumAllocated = 0;
  pList->iEntrySize = iEntrySize;
  // The fields must be set before this call, since Grow reads pEntries and iEntrySize.
  if (!Grow(pList, kInitialCapacity)) {
    RwFree(pList);
    return nullptr;
  }
  return pList;
}

RwBool RwSListDestroy(RwSList* pList) {
  if (pList == nullptr) {
    return FALSE;
  }
  if (pList->pEntries != nullptr) {
    RwFree(pList->pEntries);
  }
  RwFree(pList);
  return TRUE;
}

// Keeps the buffer, so refilling up to the old capacity allocates nothing.
RwSList* RwSListEmpty(RwSList* pList) {
  pList->iNumEntries = 0;
  return pList;
}

// Adds one entry at the end and returns it with its contents unset. Capacity grows by a quarter,
// 20 to 25 to 31; below 4 a quarter rounds to zero, so one is added.
void* RwSListGetNewEntry(RwSList* pList) {
  if (pList->iNumEntries >= pList->iNumAllocated &&
      !Grow(pList, static_cast<int64_t>(pList->iNumAllocated) + pList->iNumAllocated / 4 + (pList->iNumAllocated < 4 ? 1 : 0))) {
    return nullptr;
  }
  void* pEntry = pList->pEntries + static_cast<size_t>(pList->iNumEntries) * static_cast<size_t>(pList->iEntrySize);
  ++pList->iNumEntries;
  return pEntry;
}

// Returns the first of iCount adjacent entries, contents unset. The buffer also grows when the
// request would fill it exactly: 15 entries plus 5 in a capacity of 20 grows it to 20 + 5 + 5 =
// 30.
void* RwSListGetNewEntries(RwSList* pList, RwInt32 iCount) {
  if (iCount <= 0) {
    return nullptr;
  }
  if (static_cast<int64_t>(pList->iNumEntries) + iCount >= pList->iNumAllocated &&
      !Grow(pList, static_cast<int64_t>(pList->iNumAllocated) + iCount + pList->iNumAllocated / 4)) {
    return nullptr;
  }
  void* pEntry = pList->pEntries + static_cast<size_t>(pList->iNumEntries) * static_cast<size_t>(pList->iEntrySize);
  pList->iNumEntries += iCount;
  return pEntry;
}

// Moves the later entries down by one, so order is kept but their indices drop. For the last entry
// the move is zero bytes long.
RwSList* RwSListDestroyEntry(RwSList* pList, RwInt32 iIndex) {
  if (iIndex < 0 || iIndex >= pList->iNumEntries) {
    return nullptr;
  }
  const size_t uSize = static_cast<size_t>(pList->iEntrySize);
  RwUInt8* pAt = pList->pEntries + static_cast<size_t>(iIndex) * uSize;
  std::memmove(pAt, pAt + uSize, static_cast<size_t>(pList->iNumEntries - iIndex - 1) * uSize);
  --pList->iNumEntries;
  return pList;
}

RwSList* RwSListDestroyEndEntries(RwSList* pList, RwInt32 iCount) {
  if (iCount < 0 || iCount > pList->iNumEntries) {
    return nullptr;
  }
  pList->iNumEntries -= iCount;
  return pList;
}

// An empty list gives null even though it holds a buffer.
void* RwSListGetArray(RwSList* pList) { return pList->iNumEntries > 0 ? pList->pEntries : nullptr; }

void* RwSListGetEntry(RwSList* pList, RwInt32 iIndex) {
  if (iIndex < 0 || iIndex >= pList->iNumEntries) {
    return nullptr;
  }
  return pList->pEntries + static_cast<size_t>(iIndex) * static_cast<size_t>(pList->iEntrySize);
}

RwInt32 RwSListGetNumEntries(const RwSList* pList) { return pList->iNumEntries; }

// Frees the list but not its buffer, which the caller then owns and releases with
// RwSListDestroyArray. Read the count beforehand, since pList is gone afterwards. An empty list
// gives null and its buffer is freed here.
void* RwSListToArray(RwSList* pList) {
  void* pArray = pList->pEntries;
  if (pList->iNumEntries == 0) {
    if (pArray != nullptr) {
      RwFree(pArray);
    }
    pArray = nullptr;
  }
  RwFree(pList);
  return pArray;
}

RwBool RwSListDestroyArray(void* pArray) {
  if (pArray != nullptr) {
    RwFree(pArray);
  }
  return TRUE;
}
