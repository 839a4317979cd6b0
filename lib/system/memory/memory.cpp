// The big block, pools, sorted queues and the token-list sorter.
#include "lib/system/memory/memory.h"

#include <cstdlib>
#include <cstring>

#include "lib/system/log/log.h"

namespace {

struct S_MemBlock {
    void* pBase;
    size_t uSize;
};

// Static storage starts zeroed, so a NULL base means that no block is held.
S_MemBlock s_MemBlock;

constexpr uint32_t kPoolWordBytes = 4;  // the in-use word in front of each item

}  // namespace

// ---------------------------------------------------------------------------------------
// The big block

int MemBlockInit(size_t uSize)
{
    // A second call is logged but not refused. The new block is obtained before the old one is
    // freed, so when malloc fails the old block and its size stay as they were.
    if (s_MemBlock.pBase != NULL)
        LogPrintf("[MemBlock] : (MemBlockInit) : Error : Already Initalized\n");
    // malloc(0) may return NULL, which would read as a failure here, so an empty request asks for
    // one byte.
    void* pBase = malloc(uSize != 0 ? uSize : 1);
    if (pBase != NULL) {
        // Whoever carved the old block is told by the log line above; keeping both would
        // only leak.
        free(s_MemBlock.pBase);
        s_MemBlock.pBase = pBase;
        s_MemBlock.uSize = uSize;
    }
    LogPrintf(" >>\n");
    if (pBase != NULL)
        LogPrintf(" [MemBlock] : (MemBlockInit) : SUCCESS\n");
    else
        LogPrintf(" [MemBlock] : (MemBlockInit) : FAIL\n");
    LogPrintf(" >>\n");
    return pBase != NULL ? 1 : 0;
}

// NULL before MemBlockInit and after MemBlockRelease. A pointer kept from here dies when either of
// them frees the block.
void* MemBlockGetBase(void)
{
    return s_MemBlock.pBase;
}

// May be called with no block held, since free accepts NULL.
void MemBlockRelease(void)
{
    free(s_MemBlock.pBase);
    s_MemBlock.pBase = NULL;
    s_MemBlock.uSize = 0;
}

// ---------------------------------------------------------------------------------------
// Pools

S_Pool* PoolCreate(uint32_t uItemSize, uint32_t uCount)
{
    // Each item carries its in-use word in front: 10 items of 28 bytes take 10 * 32 = 320 bytes.
    // The sum is done in 64 bits so that a total too large for the pool's 32-bit size fields is
    // seen and refused.
    const uint64_t uTotal = (uint64_t)uCount * ((uint64_t)uItemSize + kPoolWordBytes);
    if (uCount == 0 || uTotal > UINT32_MAX) {
        LogPrintf("PoolCreate(): Unable to make a pool of %u items of %u bytes\n", uCount, uItemSize);
        return NULL;
    }
    S_Pool* psPool = (S_Pool*)calloc(1, sizeof(S_Pool));
    if (psPool == NULL)
        return NULL;
    // The zeroed memory doubles as set-up: every in-use word reads 0, so all items start out free.
    psPool->pucItems = (uint8_t*)calloc(1, (size_t)uTotal);
    if (psPool->pucItems == NULL) {
        free(psPool);
        return NULL;
    }
    psPool->pucItemsEnd = psPool->pucItems + uTotal;
    psPool->uTotalBytes = (uint32_t)uTotal;
    psPool->uFreeBytes = (uint32_t)uTotal;
    psPool->uItemCount = uCount;
    psPool->uItemCountMax = uCount;
    psPool->uItemSize = uItemSize;
    psPool->pucCachedFree = psPool->pucItems;
    return psPool;
}

void* PoolAlloc(S_Pool* psPool)
{
    if (psPool == NULL)
        return NULL;
    const uint32_t uStride = psPool->uItemSize + kPoolWordBytes;
    // The cached slot is the first item of a new pool or the one freed last, so it is known to be
    // free and needs no search. It is used up here; with no cached slot the scan takes the first
    // free item from the start.
    uint8_t* pucItem = psPool->pucCachedFree;
    psPool->pucCachedFree = NULL;
    if (pucItem == NULL) {
        for (uint8_t* puc = psPool->pucItems; puc < psPool->pucItemsEnd; puc += uStride) {
            if (puc[0] == 0) {
                pucItem = puc;
                break;
            }
        }
    }
    if (pucItem == NULL) {
        LogPrintf("PoolAlloc(): Error, failed to allocate from pool. We've reached maximum for %p.\n",
                  (void*)psPool);
        LogPrintf("PoolAlloc(): Pool is currently as follows:\n");
        return NULL;
    }
    pucItem[0] = 1;
    psPool->uFreeBytes -= uStride;
    // The caller gets the address behind the in-use word, and PoolFree steps back by the same
    // amount. The item arrives zeroed, by calloc when new or by PoolFree when used before.
    return pucItem + kPoolWordBytes;
}

void PoolFree(S_Pool* psPool, void* pItem)
{
    if (psPool == NULL || pItem == NULL)
        return;
    const uint32_t uStride = psPool->uItemSize + kPoolWordBytes;
    const uintptr_t uAddress = (uintptr_t)pItem;
    const uintptr_t uFirst = (uintptr_t)psPool->pucItems + kPoolWordBytes;
    // Pointers from outside the pool are ignored silently; the lower limit is the first item's
    // data, not its in-use word.
    if (uAddress < uFirst || uAddress >= (uintptr_t)psPool->pucItemsEnd)
        return;
    // Only the start of an item in use: anything else would corrupt a neighbour or count
    // the same item free twice.
    if ((uAddress - uFirst) % uStride != 0)
        return;
    uint8_t* pucItem = (uint8_t*)pItem - kPoolWordBytes;
    if (pucItem[0] == 0)
        return;
    // Clearing the word frees the item, and wiping the data keeps the promise of a zeroed item for
    // the next PoolAlloc.
    pucItem[0] = 0;
    memset(pItem, 0, psPool->uItemSize);
    psPool->pucCachedFree = pucItem;
    psPool->uFreeBytes += uStride;
}

// Items still handed out are not checked for; their pointers end with the pool.
void PoolDestroy(S_Pool* psPool)
{
    if (psPool == NULL)
        return;
    memset(psPool->pucItems, 0, psPool->uTotalBytes);
    free(psPool->pucItems);
    free(psPool);
}

// ---------------------------------------------------------------------------------------
// Sorted queues

namespace {

// No range check: the caller keeps uIndex within the capacity.
uint8_t* GsaElement(const S_Gsa* psGsa, uint32_t uIndex)
{
    return (uint8_t*)psGsa->pData + (size_t)uIndex * psGsa->uElementSize;
}

void SwapBytes(uint8_t* pucA, uint8_t* pucB, uint32_t uBytes)
{
    // Records of the sorted tables are a few dozen bytes: swapped whole through the stack.
    uint8_t aucHeld[64];
    if (uBytes <= sizeof(aucHeld)) {
        memcpy(aucHeld, pucA, uBytes);
        memcpy(pucA, pucB, uBytes);
        memcpy(pucB, aucHeld, uBytes);
        return;
    }
    for (uint32_t i = 0; i < uBytes; ++i) {
        const uint8_t uc = pucA[i];
        pucA[i] = pucB[i];
        pucB[i] = uc;
    }
}

// Stable insertion sort: the queues are short (ten records), and unlike qsort it gives
// equal records one fixed order everywhere.
void GsaSort(S_Gsa* psGsa, uint32_t uCount)
{
    // Ascending by pfnCompare, so the lowest record ends at index 0, the place S_GsaQueuePush
    // gives up first. pfnCompare must be set.
    for (uint32_t i = 1; i < uCount; ++i) {
        for (uint32_t j = i; j > 0; --j) {
            uint8_t* pucLow = GsaElement(psGsa, j - 1);
            uint8_t* pucHigh = GsaElement(psGsa, j);
            if (psGsa->pfnCompare(pucLow, pucHigh) <= 0)
                break;
            SwapBytes(pucLow, pucHigh, psGsa->uElementSize);
        }
    }
}

// Tests against the whole capacity, not just the records in use.
int GsaHolds(const S_Gsa* psGsa, const void* pItem)
{
    const uint8_t* pucStart = (const uint8_t*)psGsa->pData;
    const uint8_t* pucEnd = pucStart + (size_t)psGsa->uCapacity * psGsa->uElementSize;
    return (const uint8_t*)pItem >= pucStart && (const uint8_t*)pItem < pucEnd;
}

}  // namespace

// The array stays the caller's and is neither copied nor sorted here. The match function is
// cleared, so S_GsaSetMatch has to come after this call.
S_Gsa* S_GsaInit(S_Gsa* psGsa, void* pData, uint32_t uElementSize, uint32_t uCount,
                 S_GsaCompare pfnCompare)
{
    if (psGsa == NULL)
        return NULL;
    psGsa->pData = pData;
    psGsa->uElementSize = uElementSize;
    psGsa->uCapacity = uCount;
    // The queue starts out full: the existing records count as entries, and a push has to beat the
    // lowest of them until the count is lowered.
    psGsa->uCount = uCount;
    psGsa->uInitialised = 1;
    psGsa->pfnCompare = pfnCompare;
    psGsa->pfnMatch = NULL;
    return psGsa;
}

S_Gsa* S_GsaSetMatch(S_Gsa* psGsa, S_GsaMatch pfnMatch)
{
    if (psGsa != NULL)
        psGsa->pfnMatch = pfnMatch;
    return psGsa;
}

// Keeps the highest records. With room for three and 2, 5, 9 held, pushing 1 changes nothing,
// while pushing 6 replaces 2 and leaves 5, 6, 9. A stored item returns the count; a refused one
// returns 0 or the comparison's own positive value, so a positive result alone does not show that
// the item went in.
int S_GsaQueuePush(S_Gsa* psGsa, const void* pItem)
{
    if (psGsa == NULL || pItem == NULL || psGsa->pData == NULL) {
        LogPrintf("[S_GsaQueuePush] : No Queue or Item : %p | %p!!!\n", (void*)psGsa, pItem);
        return -1;
    }
    const uint32_t uSize = psGsa->uElementSize;
    if (psGsa->uCount >= psGsa->uCapacity) {
        if (psGsa->pfnCompare == NULL) {
            LogPrintf("[S_GsaQueuePush] : No Compare Function!!!\n");
            return -1;
        }
        if (psGsa->uCapacity == 0)
            return 0;
        const int iOrder = psGsa->pfnCompare(GsaElement(psGsa, 0), pItem);
        if (iOrder >= 0)
            return iOrder;
        memmove(GsaElement(psGsa, 0), pItem, uSize);
        GsaSort(psGsa, psGsa->uCapacity);
        return (int)psGsa->uCount;
    }
    // The first item has nothing to be compared with, so it is taken even without a compare
    // function.
    if (psGsa->uCount == 0) {
        memmove(GsaElement(psGsa, 0), pItem, uSize);
        psGsa->uCount = 1;
        return 1;
    }
    if (psGsa->pfnCompare == NULL) {
        LogPrintf("[S_GsaQueuePush] : No Compare Function!!!\n");
        return -1;
    }
    // The records move up by one before the item goes in, so an item that lies inside the
    // array is copied out first.
    void* pCopy = NULL;
    if (GsaHolds(psGsa, pItem)) {
        pCopy = malloc(uSize != 0 ? uSize : 1);
        if (pCopy == NULL)
            return -1;
        memcpy(pCopy, pItem, uSize);
        pItem = pCopy;
    }
    // The count is below the capacity here, so the shift stays inside the array. The item enters
    // at the low end and the sort carries it up past lower records; among equals it stays first.
    memmove(GsaElement(psGsa, 1), GsaElement(psGsa, 0), (size_t)psGsa->uCount * uSize);
    memcpy(GsaElement(psGsa, 0), pItem, uSize);
    free(pCopy);
    psGsa->uCount += 1;
    GsaSort(psGsa, psGsa->uCount);
    return (int)psGsa->uCount;
}

// Only ever raises a record: the first match is overwritten if it compares below the new item and
// is otherwise left alone, with 1 returned either way. The sort may then move records, so pointers
// into the array can end up on a different one.
int S_GsaUpdateItem(S_Gsa* psGsa, const void* pItem)
{
    if (psGsa == NULL || pItem == NULL || psGsa->pData == NULL || psGsa->pfnMatch == NULL)
        return 0;
    for (uint32_t i = 0; i < psGsa->uCount && i < psGsa->uCapacity; ++i) {
        uint8_t* pucElement = GsaElement(psGsa, i);
        if (!psGsa->pfnMatch(pucElement, pItem))
            continue;
        if (psGsa->pfnCompare != NULL && psGsa->pfnCompare(pucElement, pItem) < 0) {
            memmove(pucElement, pItem, psGsa->uElementSize);
            // Only the records in use are sorted: places past the count hold nothing yet.
            GsaSort(psGsa, psGsa->uCount < psGsa->uCapacity ? psGsa->uCount : psGsa->uCapacity);
        }
        return 1;
    }
    return 0;
}

// A NULL queue counts as full here and as not empty in S_GsaIsEmpty.
int S_GsaIsFull(const S_Gsa* psGsa)
{
    return psGsa == NULL || psGsa->uCount >= psGsa->uCapacity ? 1 : 0;
}

int S_GsaIsEmpty(const S_Gsa* psGsa)
{
    return psGsa != NULL && psGsa->uCount == 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------------------
// Token lists

namespace {

constexpr size_t kTokenBytes = 256;  // 255 characters and the terminator

// Compares by byte value, so capitals sort before small letters.
int CompareTokens(const void* pA, const void* pB)
{
    return strcmp((const char*)pA, (const char*)pB);
}

}  // namespace

// Every character of pszSeparator splits the text, but the whole string is written back between
// tokens. "c,a,,b" with "," becomes "a,b,c" and returns 3: runs of separators shrink to one.
// Tokens beyond iMaxCount vanish from the text.
int UtilSortTokenList(char* pszText, const char* pszSeparator, int iMaxCount)
{
    if (pszText == NULL || pszSeparator == NULL || iMaxCount <= 0)
        return 0;
    const size_t uLength = strlen(pszText);
    // No text of n characters holds more than n / 2 + 1 tokens.
    size_t uSlots = uLength / 2 + 1;
    if (uSlots > (size_t)iMaxCount)
        uSlots = (size_t)iMaxCount;
    char* pszTokens = (char*)calloc(uSlots, kTokenBytes);
    if (pszTokens == NULL)
        return 0;

    size_t uCount = 0;
    const char* psz = pszText;
    while (uCount < uSlots) {
        psz += strspn(psz, pszSeparator);
        if (*psz == '\0')
            break;
        const size_t uTokenLength = strcspn(psz, pszSeparator);
        // Longer tokens are cut to 255 characters; the zeroed slot supplies the terminator, and
        // the scan still skips the full token.
        const size_t uKept = uTokenLength < kTokenBytes - 1 ? uTokenLength : kTokenBytes - 1;
        memcpy(pszTokens + uCount * kTokenBytes, psz, uKept);
        ++uCount;
        psz += uTokenLength;
    }
    qsort(pszTokens, uCount, kTokenBytes, CompareTokens);

    // Rebuilt in place, never past the text's own end: the caller's buffer may be no larger.
    const size_t uSeparatorLength = strlen(pszSeparator);
    size_t uOut = 0;
    for (size_t i = 0; i < uCount; ++i) {
        if (i > 0) {
            // uOut never exceeds uLength, so the subtraction cannot wrap. A separator of several
            // characters can use up the room, and the last tokens are then cut.
            const size_t uCopy = uSeparatorLength < uLength - uOut ? uSeparatorLength : uLength - uOut;
            memcpy(pszText + uOut, pszSeparator, uCopy);
            uOut += uCopy;
        }
        const char* pszToken = pszTokens + i * kTokenBytes;
        const size_t uTokenLength = strlen(pszToken);
        const size_t uCopy = uTokenLength < uLength - uOut ? uTokenLength : uLength - uOut;
        memcpy(pszText + uOut, pszToken, uCopy);
        uOut += uCopy;
    }
    pszText[uOut] = '\0';
    free(pszTokens);
    return (int)uCount;
}
