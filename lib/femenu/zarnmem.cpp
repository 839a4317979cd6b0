// ZarnMemSys: the menus' small-block pool. Every request takes one 16-byte block of the
// region, whatever it asks for; a block's number is its offset from the base divided by
// 16, and one bit per block says whether it is taken, so 1 MiB of blocks costs 8 KiB of
// bitmap and no header. The search starts at the block handed out last, which keeps it
// short while the pool fills from the front.
#include <cstdint>
#include <cstring>

#include "engine/src/rwcore.h"
#include "lib/femenu/femenu.h"
#include "lib/system/log/log.h"

namespace {

constexpr uint8_t kZarnFill = 0xCC;

struct S_ZarnMemSys {
    uint8_t* pBase;
    uint32_t uBlockCount;
    int32_t iOn;
    uint8_t aucBitmap[kZarnMaxBlocks / 8];
    int32_t iAllocations;  // handed out and not freed, also while the pool is off
    uint32_t uLastIndex;
    uint8_t* pUpperBound;
};
S_ZarnMemSys g_sZarn;

bool BlockTaken(uint32_t uIndex)
{
    return (g_sZarn.aucBitmap[uIndex / 8] & (1u << (uIndex % 8))) != 0;
}

void SetBlock(uint32_t uIndex, bool bTaken)
{
    if (bTaken)
        g_sZarn.aucBitmap[uIndex / 8] |= (uint8_t)(1u << (uIndex % 8));
    else
        g_sZarn.aucBitmap[uIndex / 8] &= (uint8_t)~(1u << (uIndex % 8));
}

}  // namespace

void ZarnMemSysInit(void* pBase, size_t uSize)
{
    memset(&g_sZarn, 0, sizeof(g_sZarn));
    if (pBase == NULL) {
        LogPrintf("Error : (ZarnMemSysInit) : no region given; the pool stays off\n");
        return;
    }
    size_t uBlocks = uSize / kZarnBlockBytes;
    if (uBlocks > kZarnMaxBlocks)
        uBlocks = kZarnMaxBlocks;
    g_sZarn.pBase = (uint8_t*)pBase;
    g_sZarn.uBlockCount = (uint32_t)uBlocks;
    g_sZarn.pUpperBound = g_sZarn.pBase + uBlocks * kZarnBlockBytes;
    g_sZarn.iOn = 1;
}

void* ZarnMemSysAlloc(size_t uSize)
{
    if (uSize > kZarnBlockBytes) {
        LogPrintf("Error : (ZarnMemSysAlloc) : %zu bytes asked for; a block holds %zu\n", uSize, kZarnBlockBytes);
        return NULL;
    }
    if (!g_sZarn.iOn) {
        ++g_sZarn.iAllocations;
        return RwMalloc(uSize);
    }
    uint32_t uIndex = g_sZarn.uLastIndex;
    for (uint32_t uTested = 0; uTested < g_sZarn.uBlockCount; ++uTested) {
        if (!BlockTaken(uIndex)) {
            SetBlock(uIndex, true);
            ++g_sZarn.iAllocations;
            g_sZarn.uLastIndex = uIndex;
            uint8_t* pBlock = g_sZarn.pBase + (size_t)uIndex * kZarnBlockBytes;
            memset(pBlock, kZarnFill, uSize);
            return pBlock;
        }
        uIndex = uIndex + 1 < g_sZarn.uBlockCount ? uIndex + 1 : 0;
    }
    ZarnMemSysStats();
    return NULL;
}

void ZarnMemSysFree(void* pBlock)
{
    if (pBlock == NULL)
        return;
    if (!g_sZarn.iOn) {
        --g_sZarn.iAllocations;
        RwFree(pBlock);
        return;
    }
    const int32_t iBlock = ZarnMemSysBlockNumber(pBlock);
    if (iBlock < 0) {
        LogPrintf("Error : (ZarnMemSysFree) : %p is not a block of the pool\n", pBlock);
        return;
    }
    SetBlock((uint32_t)iBlock, false);
    --g_sZarn.iAllocations;
}

void ZarnMemSysStats(void)
{
    LogPrintf("[ZarnMemSys] -> Stats\n");
    if (g_sZarn.iOn) {
        LogPrintf(" >> Usage           : On\n");
        LogPrintf(" >> Base            : %p\n", (void*)g_sZarn.pBase);
        // The upper bound as the 32-bit word it was printed as.
        LogPrintf(" >> UpperBound      : %08x\n", (unsigned)(uintptr_t)g_sZarn.pUpperBound);
        LogPrintf(" >> Max Allocations : %d\n", (int)g_sZarn.uBlockCount);
        LogPrintf(" >> Allocations     : %d\n", g_sZarn.iAllocations);
        LogPrintf(" >> Alloation Index : %d\n", (int)g_sZarn.uLastIndex);
        LogPrintf(" >> Alloc Limit     : %d\n", (int)kZarnMaxBlocks);
    } else {
        LogPrintf(" >> Usage           :  Off\n");
    }
    LogPrintf("\n");
}

int32_t ZarnMemSysBlockNumber(const void* p)
{
    const uint8_t* pucBlock = (const uint8_t*)p;
    if (!g_sZarn.iOn || pucBlock < g_sZarn.pBase || pucBlock >= g_sZarn.pUpperBound)
        return -1;
    const size_t uOffset = (size_t)(pucBlock - g_sZarn.pBase);
    if (uOffset % kZarnBlockBytes != 0)
        return -1;
    return (int32_t)(uOffset / kZarnBlockBytes);
}

void* ZarnMemSysBlockAddress(int32_t iBlock)
{
    if (!g_sZarn.iOn || iBlock < 0 || (uint32_t)iBlock >= g_sZarn.uBlockCount)
        return NULL;
    return g_sZarn.pBase + (size_t)iBlock * kZarnBlockBytes;
}
