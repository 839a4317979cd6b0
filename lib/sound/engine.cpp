// The sound engine's record, its start and its end, and its two threads: the load thread
// decodes waiting stream segments, the event thread marks the ones whose buffers stopped.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "lib/sound/sound_local.h"
#include "lib/system/log/log.h"
#include "lib/system/memory/memory.h"
#include "platform/audio/audio.h"

S_SoundSystem g_ss;
int m_bSoundReady;
S_SoundSegment* g_psSoundDecoding;

namespace {

// The load thread's preference: 1 asks the effects source before the commentary source.
int m_bLoadEffectsFirst;
// The load thread's handle: g_ss.m_hThread keeps the last thread made (the event thread),
// and both are waited for when the engine closes.
PlatSndThread* s_hLoadThread;

char* CopyText(const char* pszText)
{
    if (pszText == NULL)
        pszText = "";
    const size_t uBytes = strlen(pszText) + 1;
    char* pszCopy = static_cast<char*>(malloc(uBytes));
    if (pszCopy != NULL)
        memcpy(pszCopy, pszText, uBytes);
    return pszCopy;
}

// Frees a list's segments and releases their buffers (the engine is closing: no thread
// but the main one is left).
void FreeList(S_SoundSegment** ppList)
{
    S_SoundSegment* psSegment = *ppList;
    while (psSegment != NULL) {
        S_SoundSegment* psNext = psSegment->pNext;
        PlatSndBufferRelease(psSegment->pBuffer);
        SoundFreeSegment(psSegment);
        psSegment = psNext;
    }
    *ppList = NULL;
}

// Releases the buffers of a chain's segments that were never handed to the stream list.
void ReleaseUnplayedBuffers(S_SoundChain* psChain)
{
    for (int i = 0; i < kSoundChainSegments; ++i) {
        S_SoundSegment* psSegment = &psChain->asSegment[i];
        if (psSegment->pBuffer != NULL && psSegment->eState == SSS_LOADED)
            PlatSndBufferRelease(psSegment->pBuffer);
        psSegment->pBuffer = NULL;
    }
}

// Ends the threads (when running) and gives back everything the engine holds, leaving the
// record as it was before the first SoundInit.
void Teardown(void)
{
    if (s_hLoadThread != NULL || g_ss.m_hThread != NULL) {
        SoundKillLoadThread();
        PlatSndThreadJoin(s_hLoadThread, NULL);
        PlatSndThreadJoin(g_ss.m_hThread, NULL);
        s_hLoadThread = NULL;
        g_ss.m_hThread = NULL;
    }
    FreeList(&g_ss.m_pStreamList);
    FreeList(&g_ss.m_pResidentList);
    for (int i = 0; i < kSoundChainQueueSlots; ++i) {
        if (g_ss.m_aChainQueue[i] != NULL) {
            ReleaseUnplayedBuffers(g_ss.m_aChainQueue[i]);
            SoundChainDestroy(g_ss.m_aChainQueue[i]);
        }
    }
    ReleaseUnplayedBuffers(&g_ss.m_sCurrentChain);
    if (g_ss.m_pChainPool != NULL)
        PoolDestroy(g_ss.m_pChainPool);
    PlatSndRelease(g_ss.m_pDirectSound);
    PlatSndEventDestroy(g_ss.m_hNotifyEvent);
    PlatSndSemaphoreDestroy(g_ss.m_hLoadSemaphore);
    PlatSndMutexDestroy(g_ss.m_csLock);
    free(g_ss.m_pszPackName);
    memset(&g_ss, 0, sizeof(g_ss));
    m_bSoundReady = 0;
    g_psSoundDecoding = NULL;
    m_bLoadEffectsFirst = 0;
}

// The first start: lock, device, event, volumes, load semaphore and threads. 0 at the first
// failure, with everything made so far given back.
int FirstInit(const char* pszPackName, PlatWindow* hWindow, const char* pszSoundRoot)
{
    g_ss.m_csLock = PlatSndMutexCreate();
    LogPrintf("SoundInit(): Initializing COM interface.\n");
    snprintf(g_ss.m_szSoundRoot, sizeof(g_ss.m_szSoundRoot), "%s", pszSoundRoot != NULL ? pszSoundRoot : "");
    if (g_ss.m_csLock == NULL || PlatSndComInitialize() != PLATSND_OK)
        return 0;
    char szReason[kPlatSndReasonBytes];
    if (PlatSndCreate(&g_ss.m_pDirectSound, szReason) != PLATSND_OK)
        return 0;
    if (szReason[0] != '\0')
        LogPrintf("SoundInit(): No sound output (%s); the game plays silently.\n", szReason);
    if (PlatSndSetCooperativeLevel(g_ss.m_pDirectSound, hWindow, PLATSND_COOP_EXCLUSIVE) != PLATSND_OK)
        return 0;
    S_PlatSndCaps sCaps;
    memset(&sCaps, 0, sizeof(sCaps));
    sCaps.uSize = sizeof(sCaps);
    if (PlatSndGetCaps(g_ss.m_pDirectSound, &sCaps) != PLATSND_OK)
        return 0;

    g_ss.m_hNotifyEvent = PlatSndEventCreate(0);
    if (g_ss.m_hNotifyEvent == NULL) {
        LogPrintf("SoundInit(): Failure to create sound notification event.\n");
        return 0;
    }

    for (int iGroup = 1; iGroup < kSoundGroupCount; ++iGroup)
        g_ss.m_aiGroupVolume[iGroup] = kSoundVolumeFull;
    for (int iGroup = 0; iGroup < kSoundGroupCount; ++iGroup)
        g_ss.m_aiGroupAttenuation[iGroup] = SoundVolumeToAttenuation(g_ss.m_aiGroupVolume[iGroup]);
    g_ss.m_pChainPool = NULL;
    g_ss.m_ucPauseCount = 0;
    memset(g_ss.m_aChainQueue, 0, sizeof(g_ss.m_aChainQueue));
    g_ss.m_ucChainQueueCount = 0;
    g_ss.m_pAmbientLoop = NULL;
    g_ss.m_bStopThreads = 0;
    g_ss.m_pStreamList = NULL;
    m_bSoundReady = 1;
    g_ss.m_pszPackName = CopyText(pszPackName);

    // The request semaphore exists before either thread runs, so that no request made
    // before the load thread is scheduled is released into nothing.
    g_ss.m_hLoadSemaphore = PlatSndSemaphoreCreate(0, kSoundLoadRequestsMax);
    if (g_ss.m_hLoadSemaphore == NULL)
        return 0;
    LogPrintf("SoundLoadThreadEntry(): Succesfully created load request semaphore.\n");

    s_hLoadThread = PlatSndThreadCreate(SoundLoadThread, &g_ss, &g_ss.m_uLoadThreadId);
    if (s_hLoadThread == NULL)
        return 0;
    g_ss.m_hThread = s_hLoadThread;
    LogPrintf("SoundInit(): Loading thread created as %d.\n", (int)g_ss.m_uLoadThreadId);
    PlatSndThread* hEventThread = PlatSndThreadCreate(SoundEventThread, &g_ss, &g_ss.m_uEventThreadId);
    if (hEventThread == NULL)
        return 0;
    g_ss.m_hThread = hEventThread;
    LogPrintf("SoundInit(): Loading thread created as %d.\n", (int)g_ss.m_uEventThreadId);
    return 1;
}

// The re-initialisation between the front end and a match: the pause ends and the chain
// queue empties; the lists are left alone.
void Reinit(void)
{
    LogPrintf("SoundInit(): Reinitializing Sound Engine...\n");
    if (SoundIsPaused()) {
        SoundLock();
        g_ss.m_ucPauseCount = 1;
        SoundUnlock();
        SoundResume();
    }
    SoundLock();
    for (int i = 0; i < kSoundChainQueueSlots; ++i) {
        if (g_ss.m_aChainQueue[i] != NULL && g_ss.m_pChainPool != NULL)
            SoundChainDestroy(g_ss.m_aChainQueue[i]);
        g_ss.m_aChainQueue[i] = NULL;
    }
    g_ss.m_ucChainQueueCount = 0;
    SoundUnlock();
}

}  // namespace

S_SoundSystem* SoundGetSystem(void)
{
    return &g_ss;
}

void SoundLock(void)
{
    PlatSndMutexLock(g_ss.m_csLock);
}

void SoundUnlock(void)
{
    PlatSndMutexUnlock(g_ss.m_csLock);
}

S_SoundSegment* SoundAllocSegment(void)
{
    return static_cast<S_SoundSegment*>(calloc(1, sizeof(S_SoundSegment)));
}

void SoundFreeSegment(S_SoundSegment* psSegment)
{
    free(psSegment);
}

void SoundSetSegmentName(S_SoundSegment* psSegment, const char* pszPath)
{
    snprintf(psSegment->szName, sizeof(psSegment->szName), "%s", pszPath != NULL ? pszPath : "");
}

void SoundBuildFullName(char* pszOut, const char* pszPath)
{
    if (pszPath == NULL)
        pszPath = "";
    const size_t uRoot = strlen(g_ss.m_szSoundRoot);
    if (uRoot > 0 && g_ss.m_szSoundRoot[uRoot - 1] == '\\' && pszPath[0] == '\\')
        ++pszPath;
    // Cut to fit, the root first.
    size_t uUsed = 0;
    for (const char* pszPart : {(const char*)g_ss.m_szSoundRoot, pszPath})
        for (; *pszPart != '\0' && uUsed + 1 < kSoundFullNameBytes; ++pszPart)
            pszOut[uUsed++] = *pszPart;
    pszOut[uUsed] = '\0';
}

void SoundReleaseLoadRequests(int iCount)
{
    int32_t iWaiting = 0;
    if (!PlatSndSemaphoreRelease(g_ss.m_hLoadSemaphore, iCount, &iWaiting))
        LogPrintf("SoundReleaseLoadRequests(): The load queue is full (%d requests waiting); %d more refused.\n",
                  (int)iWaiting, iCount);
}

int SoundInit(const char* pszPackName, int bFirstTime, PlatWindow* hWindow, const char* pszSoundRoot)
{
    LogPrintf("SoundInit(): %s...\n", bFirstTime ? "Initializing" : "Reinitializing");
    if (bFirstTime && !m_bSoundReady) {
        if (!FirstInit(pszPackName, hWindow, pszSoundRoot)) {
            Teardown();
            return 0;
        }
    } else {
        // A first-time call on a running engine re-initialises it, as the device and the
        // threads exist already; a re-initialisation needs an engine that runs.
        if (!m_bSoundReady)
            return 0;
        Reinit();
    }
    LogPrintf("SoundInit(): Initializing data load manager to 0 items...\n");
    SoundLock();
    memset(&g_ss.m_sCurrentChain, 0, sizeof(g_ss.m_sCurrentChain));
    g_ss.m_sCurrentChain.asSegment[0].iId = -1;
    g_ss.m_sCurrentChain.eChainState = SOUND_CHAIN_READY;
    SoundUnlock();
    g_ss.m_pAmbientLoop = NULL;
    return 1;
}

int SoundIsInitialised(void)
{
    return m_bSoundReady;
}

void SoundKillLoadThread(void)
{
    LogPrintf("SoundKillLoadThread(): Stopping the loader.\n");
    SoundLock();
    g_ss.m_bStopThreads = 1;
    SoundUnlock();
    SoundReleaseLoadRequests(1);
    PlatSndEventSet(g_ss.m_hNotifyEvent);
}

void SoundClose(void)
{
    if (!m_bSoundReady)
        return;
    // Both threads have ended before anything they use is given back.
    Teardown();
    PlatSndComUninitialize();
}

// ---------------------------------------------------------------------------------------
// The load thread

namespace {

// The first stream segment waiting to be loaded. Under the lock.
S_SoundSegment* NextEffectToLoad(void)
{
    for (S_SoundSegment* psSegment = g_ss.m_pStreamList; psSegment != NULL; psSegment = psSegment->pNext)
        if (psSegment->eState == SSS_LOADING)
            return psSegment;
    return NULL;
}

// Commentary is not loaded through this thread: the source never yields.
S_SoundSegment* NextCommentToLoad(void)
{
    return NULL;
}

// Picks the next segment from the two sources in the order the preference gives, and
// turns the preference for the next pick. Under the lock.
S_SoundSegment* PickSegment(void)
{
    S_SoundSegment* psSegment = NULL;
    if (m_bLoadEffectsFirst) {
        LogPrintf("SoundLoadThread(): Attempting to load SFX first.\n");
        psSegment = NextEffectToLoad();
        if (psSegment != NULL) {
            LogPrintf("SoundLoadThread(): Loading SFX.\n");
            m_bLoadEffectsFirst = 0;
            return psSegment;
        }
        LogPrintf("SoundLoadThread(): No SFX to load, attempting to load comment.\n");
        psSegment = NextCommentToLoad();
        m_bLoadEffectsFirst = psSegment != NULL ? 1 : 0;
        return psSegment;
    }
    LogPrintf("SoundLoadThread(): Attempting to load comment first.\n");
    psSegment = NextCommentToLoad();
    if (psSegment != NULL) {
        LogPrintf("SoundLoadThread(): Loading comment...\n");
        m_bLoadEffectsFirst = 1;
        return psSegment;
    }
    LogPrintf("SoundLoadThread(): No comment, loading SFX.\n");
    psSegment = NextEffectToLoad();
    if (psSegment != NULL) {
        LogPrintf("SoundLoadThread(): Loading SFX...\n");
        m_bLoadEffectsFirst = 0;
        return psSegment;
    }
    m_bLoadEffectsFirst = 1;
    return NULL;
}

}  // namespace

uint32_t SoundLoadThread(void* pArg)
{
    S_SoundSystem* psSystem = static_cast<S_SoundSystem*>(pArg);
    if (PlatSndComInitialize() != PLATSND_OK)
        return 0;
    for (;;) {
        if (PlatSndSemaphoreWait(psSystem->m_hLoadSemaphore, kPlatSndInfinite) != PLATSND_WAIT_OBJECT) {
            LogPrintf("SoundLoadThread(): Exiting load thread, wait failed.\n");
            return 0;
        }
        SoundLock();
        if (psSystem->m_bStopThreads) {
            SoundUnlock();
            LogPrintf("SoundLoadThread(): Gracefull shutdown of the loading thread.\n");
            PlatSndComUninitialize();
            return 1;
        }
        LogPrintf("SoundLoadThread(): Load request signaled.\n");
        S_SoundSegment* psSegment = PickSegment();
        if (psSegment == NULL) {
            LogPrintf("SoundThread(): Got into semaphore without anything to load, skipped semaphore. :(\n");
            SoundUnlock();
            continue;
        }
        // The sound is decoded into a scratch segment with the lock let go, so that the main
        // thread never waits for a decode; the segment itself is written only under the
        // lock, and only while it is still the one being loaded (a sweep that frees it
        // clears g_psSoundDecoding).
        S_SoundSegment sScratch;
        memset(&sScratch, 0, sizeof(sScratch));
        sScratch.iId = psSegment->iId;
        sScratch.iChannel = psSegment->iChannel;
        sScratch.bLoop = psSegment->bLoop;
        sScratch.eState = SSS_LOADING;
        memcpy(sScratch.szName, psSegment->szName, sizeof(sScratch.szName));
        g_psSoundDecoding = psSegment;
        SoundUnlock();

        char szFullName[kSoundFullNameBytes];
        SoundBuildFullName(szFullName, sScratch.szName);
        const int32_t iResult = CreateSoundSegmentFromFile(psSystem->m_pDirectSound, &sScratch, szFullName);

        SoundLock();
        const bool bOurs = g_psSoundDecoding == psSegment;
        g_psSoundDecoding = NULL;
        // A segment stopped (or removed) while it loaded stays stopped: the new buffer goes.
        if (bOurs && psSegment->eState == SSS_LOADING) {
            if (iResult == PLATSND_OK && sScratch.pBuffer != NULL) {
                psSegment->pBuffer = sScratch.pBuffer;
                psSegment->eState = SSS_LOADED;
            } else {
                PlatSndBufferRelease(sScratch.pBuffer);
                psSegment->iId = -1;
                psSegment->eState = SSS_FAILED;
            }
        } else {
            PlatSndBufferRelease(sScratch.pBuffer);
        }
        SoundUnlock();
    }
}

// ---------------------------------------------------------------------------------------
// The event thread

uint32_t SoundEventThread(void* pArg)
{
    S_SoundSystem* psSystem = static_cast<S_SoundSystem*>(pArg);
    if (PlatSndComInitialize() != PLATSND_OK)
        return 0;
    for (;;) {
        SoundLock();
        const int bStop = psSystem->m_bStopThreads;
        SoundUnlock();
        if (bStop)
            break;
        if (PlatSndEventWait(psSystem->m_hNotifyEvent, kPlatSndInfinite) != PLATSND_WAIT_OBJECT) {
            LogPrintf("SoundLoadThread(): Exiting load thread, wait failed.\n");
            return 0;
        }
        SoundLock();
        if (psSystem->m_bStopThreads) {
            SoundUnlock();
            break;
        }
        LogPrintf("SoundEventThread(): Sound notification signalled.\n");
        if (psSystem->m_ucPauseCount > 0) {
            LogPrintf("SoundEventThread(): Ignoring, we're paused.\n");
            SoundUnlock();
            continue;
        }
        // Notifications that come together are one wake of the event, so every segment whose
        // buffer has stopped is marked now, not only the first.
        int iStopped = 0;
        S_SoundChain* psChain = &psSystem->m_sCurrentChain;
        for (S_SoundSegment* psSegment = psSystem->m_pStreamList; psSegment != NULL; psSegment = psSegment->pNext) {
            if (psSegment->eState != SSS_PLAYING || psSegment->pBuffer == NULL)
                continue;
            uint32_t uStatus = 0;
            PlatSndBufferGetStatus(psSegment->pBuffer, &uStatus);
            if (uStatus & PLATSND_STATUS_PLAYING)
                continue;
            LogPrintf("SoundEventThread(): Sound %d (%s) has stopped.\n", psSegment->iId, psSegment->szName);
            psSegment->eState = SSS_STOPPED;
            ++iStopped;
            if (psSegment->iChannel == SOUND_CHANNEL_COMMENTARY && psChain->ucCurrent < kSoundChainSegments &&
                psChain->asSegment[psChain->ucCurrent].iId == psSegment->iId)
                psChain->asSegment[psChain->ucCurrent].eState = SSS_STOPPED;
        }
        if (iStopped == 0)
            LogPrintf("SoundEventThread(): Sound was a banked sound or not in playing list.\n");
        SoundUnlock();
    }
    LogPrintf("SoundEventThread(): Shutting down event thread.\n");
    return 0;
}
