// Memory services of the game: the one big block that several subsystems carve regions
// from, fixed-size pools of equal items, and S_Gsa, the sorted best-N queue behind every
// record table. Also the sorter of separated token lists. The module owns the big block;
// pools belong to their creator, a queue's array to its caller.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------------------
// The big block

// Size of the block taken at start-up, and where the front end's small-block pool lies.
constexpr uint32_t kMemBlockBytes = 6836224;
constexpr uint32_t kMemBlockFrontEndPoolOffset = 4751360;
constexpr uint32_t kMemBlockFrontEndPoolBytes = 1048576;

// Takes the block. 1 or 0. A second call takes a new block and frees the first once the
// new one is had (a failed second call keeps the first).
int MemBlockInit(size_t uSize);
// The block's base, or NULL.
void* MemBlockGetBase(void);
void MemBlockRelease(void);

// ---------------------------------------------------------------------------------------
// Pools: count items of one size, each behind a 4-byte in-use word.

struct S_Pool {
    uint8_t* pucItems;      // first item's in-use word
    uint8_t* pucItemsEnd;   // one past the last item
    uint32_t uTotalBytes;   // count x (size + 4)
    uint32_t uFreeBytes;
    uint32_t uItemCount;
    uint32_t uItemCountMax;
    uint32_t uItemSize;     // data bytes of one item
    uint8_t* pucCachedFree; // an item known to be free (its in-use word), or NULL
};

// NULL when count x (size + 4) cannot be had.
S_Pool* PoolCreate(uint32_t uItemSize, uint32_t uCount);
// The data of a free item, or NULL (logged) when all are in use.
void* PoolAlloc(S_Pool* psPool);
// Gives an item back; an address that is not an item in use of this pool is ignored.
void PoolFree(S_Pool* psPool, void* pItem);
void PoolDestroy(S_Pool* psPool);

// ---------------------------------------------------------------------------------------
// Sorted queues. The compare function returns < 0 when its first record ranks below the
// second; element 0 is the weakest record, so a full queue keeps the best uCapacity.
//
// Order of equal records: sorting is stable, so records that compare equal keep their
// order, and a newly offered record goes in front of (below) the records it ties with.
// The result is therefore the same on every build and every C library.

typedef int (*S_GsaCompare)(const void* pA, const void* pB);
// Non-zero when both elements are the same record (the same player, say).
typedef int (*S_GsaMatch)(const void* pA, const void* pB);

struct S_Gsa {
    void* pData;              // the caller's array
    uint32_t uElementSize;    // bytes
    uint32_t uCapacity;
    uint32_t uCount;
    uint32_t uInitialised;    // 1 after S_GsaInit
    S_GsaCompare pfnCompare;
    S_GsaMatch pfnMatch;
};

// Binds the caller's array; it starts full (count = capacity). Returns psGsa.
S_Gsa* S_GsaInit(S_Gsa* psGsa, void* pData, uint32_t uElementSize, uint32_t uCount,
                 S_GsaCompare pfnCompare);
S_Gsa* S_GsaSetMatch(S_Gsa* psGsa, S_GsaMatch pfnMatch);
// Offers a record. Full queue: the record replaces element 0 when it ranks above it and
// the queue is re-sorted (returns the count), else it is refused (returns the compare
// result, 0 or more). Otherwise it is added (returns the new count). -1 on bad arguments.
int S_GsaQueuePush(S_Gsa* psGsa, const void* pItem);
// Finds the first record the match function pairs with pItem and replaces it when pItem
// ranks above it. 1 when a pair was found (replaced or not), else 0.
int S_GsaUpdateItem(S_Gsa* psGsa, const void* pItem);
int S_GsaIsFull(const S_Gsa* psGsa);
int S_GsaIsEmpty(const S_Gsa* psGsa);

// ---------------------------------------------------------------------------------------
// Splits pszText at any character of pszSeparator, keeps at most iMaxCount tokens (each
// cut to 255 characters), sorts them byte-wise and writes them back joined by
// pszSeparator, never longer than the text was. Returns the number of tokens.
int UtilSortTokenList(char* pszText, const char* pszSeparator, int iMaxCount);
