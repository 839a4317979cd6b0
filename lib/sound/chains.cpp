// Comment chains: ordered groups of commentary segments from a pool of ten, the queue of
// waiting chains, and playing one chain segment.
#include <cstring>

#include "lib/sound/sound_local.h"
#include "lib/system/log/log.h"
#include "lib/system/memory/memory.h"
#include "platform/audio/audio.h"

namespace {

// The memory module's pools place each item after a 4-byte in-use word, so an item is only
// sure of 4-byte alignment, and a chain holds pointers. Each item is 8 bytes longer than a
// chain: the chain starts at the first 8-byte boundary at least 4 bytes into the item, and
// the 4 bytes before it say how far in that is.
constexpr uint32_t kChainItemBytes = sizeof(S_SoundChain) + 8;

S_SoundChain* ChainInItem(void* pItem)
{
    uint8_t* pucItem = static_cast<uint8_t*>(pItem);
    const uint32_t uShift = ((uintptr_t)pucItem + 4) % 8 == 0 ? 4 : 8;
    memcpy(pucItem + uShift - 4, &uShift, sizeof(uShift));
    return reinterpret_cast<S_SoundChain*>(pucItem + uShift);
}

void* ItemOfChain(S_SoundChain* psChain)
{
    uint8_t* pucChain = reinterpret_cast<uint8_t*>(psChain);
    uint32_t uShift = 0;
    memcpy(&uShift, pucChain - 4, sizeof(uShift));
    return pucChain - uShift;
}

}  // namespace

S_SoundChain* SoundChainCreate(int iSegmentCount, int iPriority)
{
    SoundLock();
    if (g_ss.m_pChainPool == NULL) {
        LogPrintf("SoundChainCreate(): Initializing chain pool, first time.\n");
        g_ss.m_pChainPool = PoolCreate(kChainItemBytes, kSoundChainPoolSize);
    }
    void* pItem = g_ss.m_pChainPool != NULL ? PoolAlloc(g_ss.m_pChainPool) : NULL;
    SoundUnlock();
    S_SoundChain* psChain = pItem != NULL ? ChainInItem(pItem) : NULL;
    if (psChain == NULL) {
        LogPrintf("SoundChainCreate(): Error allocating from pool.\n");
        return NULL;
    }
    memset(psChain, 0, sizeof(*psChain));
    psChain->eChainState = SOUND_CHAIN_CREATED;
    psChain->ucPriority = (uint8_t)iPriority;
    psChain->ucCapacity = (uint8_t)iSegmentCount;
    psChain->ucSegmentCount = 0;
    psChain->ucCurrent = 0;
    const int iSlots = iSegmentCount < kSoundChainSegments ? iSegmentCount : kSoundChainSegments;
    for (int i = 0; i < iSlots; ++i) {
        psChain->asSegment[i].iId = -1;
        psChain->asSegment[i].bLoop = 0;
    }
    LogPrintf("SoundChainCreate( %p )\n", (void*)psChain);
    return psChain;
}

void SoundChainDestroy(S_SoundChain* psChain)
{
    if (psChain == NULL)
        return;
    LogPrintf("SoundChainDestroy(): Destroying chain %d at priority %d\n", psChain->asSegment[0].iId,
              (int)psChain->ucPriority);
    SoundLock();
    if (g_ss.m_pChainPool != NULL)
        PoolFree(g_ss.m_pChainPool, ItemOfChain(psChain));
    SoundUnlock();
}

void SoundFlushChainQueue(void)
{
    if (!m_bSoundReady)
        return;
    SoundLock();
    if (g_ss.m_ucChainQueueCount > 0) {
        for (int i = 0; i < kSoundChainQueueSlots && g_ss.m_pChainPool != NULL; ++i) {
            S_SoundChain* psChain = g_ss.m_aChainQueue[i];
            if (psChain == NULL)
                continue;
            const int iCount = psChain->ucSegmentCount < kSoundChainSegments ? psChain->ucSegmentCount : kSoundChainSegments;
            for (int n = 0; n < iCount; ++n) {
                PlatSndBufferRelease(psChain->asSegment[n].pBuffer);
                psChain->asSegment[n].pBuffer = NULL;
            }
            SoundChainDestroy(psChain);
            g_ss.m_aChainQueue[i] = NULL;
        }
        g_ss.m_ucChainQueueCount = 0;
    }
    SoundUnlock();
}

int SoundPlayComment(S_SoundSegment* psSegment)
{
    if (psSegment == NULL || !m_bSoundReady)
        return 0;
    LogPrintf("SoundPlayComment(): Playing comment %d.\n", psSegment->iId);
    SoundLock();
    PlatSndBufferSetVolume(psSegment->pBuffer, g_ss.m_aiGroupAttenuation[2]);
    if (PlatSndBufferPlay(psSegment->pBuffer, 0, 0, 0) != PLATSND_OK) {
        SoundUnlock();
        return 0;
    }
    psSegment->eState = SSS_PLAYING;
    S_SoundSegment* psCopy = SoundAllocSegment();
    if (psCopy == NULL) {
        SoundUnlock();
        LogPrintf("SoundPlayComment(): Unable to allocate the stream copy of comment %d.\n", psSegment->iId);
        return 1;
    }
    psCopy->iId = psSegment->iId;
    psCopy->bLoop = 0;
    psCopy->iChannel = SOUND_CHANNEL_COMMENTARY;
    psCopy->eState = SSS_PLAYING;
    memcpy(psCopy->szName, psSegment->szName, sizeof(psCopy->szName));
    psCopy->pBuffer = psSegment->pBuffer;
    psCopy->pNext = g_ss.m_pStreamList;
    g_ss.m_pStreamList = psCopy;
    SoundUnlock();
    return 1;
}
