// Stream and resident segments: requests, the per-frame step, starting, stopping and
// removing them.
#include <cstring>
#include <initializer_list>

#include "lib/sound/sound_local.h"
#include "lib/system/log/log.h"
#include "lib/system/memory/memory.h"
#include "platform/audio/audio.h"

namespace {

// The sleeps of SoundStopChannel and SoundShutUp, milliseconds.
constexpr uint32_t kLoadWaitMs = 100;
// A segment still loading is waited for at most three times 100 ms, so SoundStopChannel spends up
// to 300 ms on each one.
constexpr int kLoadWaits = 3;
constexpr int kLoadWaitRequests = 3;
constexpr uint32_t kShutUpWaitMs = 500;
// SoundShutUp's passes before it removes segments that will not end by themselves.
constexpr int kShutUpPatientPasses = 200;

// Returns the first match from the front. New segments are linked in at the front, so if two share
// an id the newer one is found. For the stream list the lock must be held, and the result is good
// only until that segment is removed.
S_SoundSegment* FindSegment(S_SoundSegment* psList, int iId)
{
    for (S_SoundSegment* psSegment = psList; psSegment != NULL; psSegment = psSegment->pNext)
        if (psSegment->iId == iId)
            return psSegment;
    return NULL;
}

// Rewinds a resident segment's buffer that is playing, so that the next play starts it over.
void RewindIfPlaying(S_SoundSegment* psSegment)
{
    // Starting from 0 means a query that leaves the status unset reads as not playing.
    uint32_t uStatus = 0;
    PlatSndBufferGetStatus(psSegment->pBuffer, &uStatus);
    if (uStatus & PLATSND_STATUS_PLAYING)
        PlatSndBufferSetCurrentPosition(psSegment->pBuffer, 0);
}

// The comment chains' step of SoundProcess. Under the lock.
void ProcessChains(void)
{
    S_SoundChain* psChain = &g_ss.m_sCurrentChain;
    // An id of -1 in slot 0 marks the current chain as free; only then is the queue looked at, and
    // at most one chain is taken from it per step.
    if (psChain->asSegment[0].iId == -1) {
        if (g_ss.m_ucChainQueueCount == 0 || g_ss.m_aChainQueue[0] == NULL)
            return;
        // The front pointer is kept before the shift overwrites slot 0; it is still needed for the
        // log and for SoundChainDestroy.
        S_SoundChain* psTaken = g_ss.m_aChainQueue[0];
        for (int i = 1; i < kSoundChainQueueSlots; ++i) {
            g_ss.m_aChainQueue[i - 1] = g_ss.m_aChainQueue[i];
            LogPrintf("g_ss.m_aChainQueue[%d] = %d\n", i - 1,
                      g_ss.m_aChainQueue[i] != NULL ? g_ss.m_aChainQueue[i]->asSegment[0].iId : 0);
        }
        --g_ss.m_ucChainQueueCount;
        // The shift copies slot 7 into slot 6 and leaves the old pointer behind. Clearing slot 7
        // keeps one chain from sitting in the queue twice.
        g_ss.m_aChainQueue[kSoundChainQueueSlots - 1] = NULL;
        LogPrintf("SoundProcess(): Comment %d finished. Moving on...\n", psTaken->asSegment[0].iId);
        SoundChainDestroy(psTaken);
        return;
    }
    // A producer's count beyond the chain's slots is held to them.
    const int iCount = psChain->ucSegmentCount < kSoundChainSegments ? psChain->ucSegmentCount : kSoundChainSegments;
    // Keeps the slot index below within the chain, and also covers a chain with no segments, where
    // 0 >= 0 returns at once.
    if (psChain->ucCurrent >= iCount)
        return;
    // Only the first segment has to be loaded for a chain to begin. The later ones may still be
    // loading and are checked one at a time as their turn comes.
    if (psChain->eChainState == SOUND_CHAIN_READY && psChain->asSegment[0].eState == SSS_LOADED) {
        psChain->ucCurrent = 0;
        psChain->eChainState = SOUND_CHAIN_PLAYING;
        SoundPlayComment(&psChain->asSegment[0]);
        return;
    }
    // Any state but stopped, paused and loading included, holds the chain where it is until a
    // later frame.
    if (psChain->asSegment[psChain->ucCurrent].eState != SSS_STOPPED)
        return;
    // With three segments, ucCurrent is 2 while the last one plays; once that stops, 2 + 1 >= 3
    // completes the chain. If a further segment exists but is not loaded yet, neither branch runs
    // and the same test is made next frame.
    if (psChain->ucCurrent + 1 >= iCount) {
        LogPrintf("SoundProcess(): The comment chain %d is complete.\n", psChain->asSegment[0].iId);
        psChain->eChainState = SOUND_CHAIN_COMPLETE;
        // This frees the current chain: SoundIsChannelBusy then answers 0 for commentary and the
        // next step looks at the queue. The log line above needs the id, so it comes first.
        psChain->asSegment[0].iId = -1;
        psChain->ucCurrent = 0;
    } else if (psChain->asSegment[psChain->ucCurrent + 1].eState == SSS_LOADED) {
        ++psChain->ucCurrent;
        SoundPlayComment(&psChain->asSegment[psChain->ucCurrent]);
    }
}

}  // namespace

// The result indexes the group arrays, so it must stay within 0 to 3; an unknown channel falls
// back to group 0 instead of failing.
int SoundGroupOfChannel(int iChannel)
{
    switch (iChannel) {
    case SOUND_CHANNEL_COMMENTARY:
        return 2;
    case SOUND_CHANNEL_MUSIC:
        return 1;
    case SOUND_CHANNEL_EFFECTS:
        return 3;
    default:
        return 0;
    }
}

// Nothing is decoded or played here. The call links a segment in the loading state and wakes the
// load thread; SoundProcess starts it once its state has become loaded. A returned id therefore
// means the request was accepted, not that the sound is audible. iReserved is not read.
int SoundPlayStream(int iId, int iReserved, int bLoop, int iChannel)
{
    if (!m_bSoundReady)
        return -1;
    SoundLock();
    if (g_ss.m_ucPauseCount > 0) {
        SoundUnlock();
        LogPrintf("SoundPlayStream(): Sound is paused, so we can't play.\n");
        return -1;
    }
    // An id can be on the stream list once through this call. A segment that has stopped but has
    // not been swept by SoundProcess still counts, so a replay in that gap is refused.
    if (FindSegment(g_ss.m_pStreamList, iId) != NULL) {
        SoundUnlock();
        LogPrintf("SoundPlayStream(): Id %d is already playing, ignoring request.\n", iId);
        return -1;
    }
    const S_SoundFileInf* psInf = SoundGetFileInf(iId);
    if (psInf == NULL) {
        SoundUnlock();
        LogPrintf("SoundPlayStream(): Invalid file id %d. Not info exists.\n", iId);
        return -1;
    }
    LogPrintf("SoundPlayStream(): Loading & playing %d, file %s.\n", iId, psInf->pszPath);
    S_SoundSegment* psSegment = SoundAllocSegment();
    if (psSegment == NULL) {
        SoundUnlock();
        LogPrintf("SoundPlayStream(): Unable to allocate a segment for %d.\n", iId);
        return -1;
    }
    psSegment->iId = iId;
    psSegment->bLoop = bLoop;
    psSegment->iChannel = iChannel;
    psSegment->eState = SSS_LOADING;
    psSegment->pBuffer = NULL;
    SoundSetSegmentName(psSegment, psInf->pszPath);
    // Linked in only after every field above is set, because from here on other threads can reach
    // the segment through the list as soon as the lock is free.
    psSegment->pNext = g_ss.m_pStreamList;
    g_ss.m_pStreamList = psSegment;
    SoundUnlock();
    // Released after the segment is linked and the lock is let go, so the thread it wakes can take
    // the lock and find the request.
    SoundReleaseLoadRequests(1);
    return iId;
}

// Works on the resident list, whose segments already hold a decoded buffer, so the sound starts
// within this call and needs no load request or SoundProcess step. iReserved is not read.
int SoundPlaySFX(int iId, int iReserved, int bLoop)
{
    if (!m_bSoundReady)
        return -1;
    if (g_ss.m_ucPauseCount > 0) {
        LogPrintf("SoundPlaySFX(): Sound is paused, so we can't play.\n");
        return -1;
    }
    S_SoundSegment* psSegment = FindSegment(g_ss.m_pResidentList, iId);
    if (psSegment == NULL) {
        LogPrintf("SoundPlaySFX(): Specified sound %d has not been pre-loaded.\n", iId);
        return -1;
    }
    // Remembered because SoundShutUp stops streams by channel and would not reach a looping
    // resident sound. A one-shot play leaves the pointer as it was.
    if (bLoop)
        g_ss.m_pAmbientLoop = psSegment;
    LogPrintf("SoundPlaySFX(): Setting volume to %d\n", g_ss.m_aiGroupAttenuation[3]);
    // Set at every play, since the group's attenuation may have changed since this buffer last
    // played.
    PlatSndBufferSetVolume(psSegment->pBuffer, g_ss.m_aiGroupAttenuation[3]);
    LogPrintf("SoundPlaySFX(): Setting volume to %d\n", g_ss.m_aiGroupAttenuation[3]);
    RewindIfPlaying(psSegment);
    PlatSndBufferPlay(psSegment->pBuffer, 0, 0, bLoop ? PLATSND_PLAY_LOOPING : 0);
    return iId;
}

// Sets no volume, so the buffer keeps what the last SoundPlaySFX or other volume change gave it,
// and it leaves the ambient loop pointer alone.
int SoundPlayIgSFX(int iId)
{
    if (!m_bSoundReady)
        return -1;
    S_SoundSegment* psSegment = FindSegment(g_ss.m_pResidentList, iId);
    if (psSegment == NULL) {
        LogPrintf("SoundPlayIgSFX(): Specified sound %d has not been pre-loaded.\n", iId);
        return -1;
    }
    RewindIfPlaying(psSegment);
    PlatSndBufferPlay(psSegment->pBuffer, 0, 0, 0);
    return iId;
}

// Decodes on the calling thread, so the caller waits for the whole file. The id is not looked up
// first: loading it twice adds two entries, both counted, and lookups find the newer.
int SoundDataLoadResident(int iId)
{
    if (!m_bSoundReady)
        return -1;
    if (g_ss.m_iResidentCount >= kSoundResidentMax) {
        LogPrintf("SoundDataLoadResident(): Maximum reached. We only support up to 100 resident SFX.\n");
        return -1;
    }
    const S_SoundFileInf* psInf = SoundGetFileInf(iId);
    if (psInf == NULL)
        return -1;
    char szFullName[kSoundFullNameBytes];
    SoundBuildFullName(szFullName, psInf->pszPath);
    LogPrintf("SoundDataLoadResident(): Preloading file %s.\n", szFullName);
    S_SoundSegment* psSegment = SoundAllocSegment();
    if (psSegment == NULL)
        return -1;
    psSegment->iId = iId;
    SoundSetSegmentName(psSegment, psInf->pszPath);
    CreateSoundSegmentFromFile(g_ss.m_pDirectSound, psSegment, szFullName);
    // Success is judged by the buffer, not by the returned code. Only segments with a buffer enter
    // the resident list, which is why the functions that play and stop resident sounds use pBuffer
    // without testing it.
    if (psSegment->pBuffer == NULL) {
        // The segment is not on any list yet, so it is freed directly and not through
        // SoundSegListRemove.
        SoundFreeSegment(psSegment);
        LogPrintf("SoundLoadResident(): Unable to load %s from file.\n", szFullName);
        return -1;
    }
    LogPrintf("SoundDataLoadResident(): Segment %d loaded successfully as %p.\n", iId, (void*)psSegment);
    psSegment->pNext = g_ss.m_pResidentList;
    g_ss.m_pResidentList = psSegment;
    ++g_ss.m_iResidentCount;
    LogPrintf("SoundDataLoadResident(): There are now %d segments in bank.\n", g_ss.m_iResidentCount);
    return iId;
}

// The caller must not touch the segment after a result of 0, because a failed start removes it
// from the stream list and frees it.
int SoundPlaySegment(S_SoundSegment* psSegment)
{
    if (psSegment == NULL)
        return 0;
    // SoundProcess already holds the lock when it calls this, and SoundSegListRemove takes it once
    // more below, so the lock has to allow nested locking by one thread.
    SoundLock();
    LogPrintf("SoundPlaySegment(): Playing sound id %d.\n", psSegment->iId);
    if (psSegment->pBuffer == NULL)
        LogPrintf("SoundPlaySegment(): Attempt to play invalid buffer for sound %d.\n", psSegment->iId);
    const int iGroup = SoundGroupOfChannel(psSegment->iChannel);
    PlatSndBufferSetVolume(psSegment->pBuffer, g_ss.m_aiGroupAttenuation[iGroup]);
    SoundSetGroupVolume(iGroup, SoundGetVolume(iGroup));
    const int32_t iResult = PlatSndBufferPlay(psSegment->pBuffer, 0, 0, psSegment->bLoop ? PLATSND_PLAY_LOOPING : 0);
    int bPlaying = 0;
    if (iResult == PLATSND_OK) {
        psSegment->eState = SSS_PLAYING;
        bPlaying = 1;
    } else {
        SoundSegListRemove(&g_ss.m_pStreamList, psSegment);
    }
    SoundUnlock();
    return bPlaying;
}

// Every channel but the crowd's has its segment freed before this returns, so the same id can be
// requested again at once. A crowd segment stays listed, and its id stays refused, until
// SoundProcess sweeps it.
int SoundStopStream(int iId)
{
    if (!m_bSoundReady)
        return -1;
    if (iId == -1)
        LogPrintf("-1\n");
    LogPrintf("SoundStopStream(): Stopping stream %d.\n", iId);
    SoundLock();
    S_SoundSegment* psSegment = FindSegment(g_ss.m_pStreamList, iId);
    if (psSegment == NULL) {
        SoundUnlock();
        LogPrintf("SoundStopSound(): Unable to find sound that I was requested to stop (%d)!\n", iId);
        return -1;
    }
    LogPrintf("SoundStopStream(): Stopping %d (%s).\n", iId, psSegment->szName);
    // The buffer is still NULL when the stop comes before the load has finished.
    if (psSegment->pBuffer != NULL)
        PlatSndBufferStop(psSegment->pBuffer);
    if (psSegment->iChannel == SOUND_CHANNEL_CROWD) {
        // A crowd segment is left for the sweep. One that is not playing would never be
        // marked by the event thread, and would start (or resume) later: it is marked here.
        if (psSegment->eState != SSS_PLAYING)
            psSegment->eState = SSS_STOPPED;
    } else {
        SoundSegListRemove(&g_ss.m_pStreamList, psSegment);
        LogPrintf("SoundStopStream(): Stopped %d.\n", iId);
    }
    SoundUnlock();
    return iId;
}

int SoundStopDeadAndUnload(int iId)
{
    if (!m_bSoundReady)
        return -1;
    LogPrintf("SoundStopDeadAndUnload(): Stopping stream %d.\n", iId);
    S_SoundSegment* psSegment = FindSegment(g_ss.m_pResidentList, iId);
    if (psSegment == NULL) {
        LogPrintf("SoundStopSound(): Unable to find sound that I was requested to stop (%d)!\n", iId);
        return -1;
    }
    LogPrintf("SoundStopDeadAndUnload(): Stopping %d (%s).\n", iId, psSegment->szName);
    PlatSndBufferStop(psSegment->pBuffer);
    // The segment is about to be freed; without this SoundShutUp would later stop a buffer through
    // a dangling pointer.
    if (g_ss.m_pAmbientLoop == psSegment)
        g_ss.m_pAmbientLoop = NULL;
    SoundSegListRemove(&g_ss.m_pResidentList, psSegment);
    if (--g_ss.m_iResidentCount <= 0) {
        g_ss.m_iResidentCount = 0;
        g_ss.m_pResidentList = NULL;
    }
    LogPrintf("SoundStopDeadAndUnload(): Stopped %d.\n", iId);
    return iId;
}

// Stream segments are only stopped and marked here; the next unpaused SoundProcess unlinks and
// frees them. The call can block while loads finish, so it must not be made with the lock held, or
// the load thread could not change the state being waited for.
void SoundStopChannel(int iChannel)
{
    if (!m_bSoundReady)
        return;
    LogPrintf("SoundStopChannel(): Stopping all of type %d\n", iChannel);
    // Only this thread links and unlinks segments, so the walk needs no lock; states are
    // read and written under it, and let go while waiting for the load thread.
    for (S_SoundSegment* psSegment = g_ss.m_pStreamList; psSegment != NULL; psSegment = psSegment->pNext) {
        if (psSegment->iChannel != iChannel)
            continue;
        SoundLock();
        int32_t eState = psSegment->eState;
        SoundUnlock();
        if (eState == SSS_LOADING) {
            for (int iWait = 0; iWait < kLoadWaits && eState == SSS_LOADING; ++iWait) {
                // Extra counts wake the load thread in case it is asleep while this segment still
                // waits for it.
                SoundReleaseLoadRequests(kLoadWaitRequests);
                SoundLock();
                LogPrintf("SoundStopChannel(): Waiting for load to complete on %d (%s).\n", psSegment->iId,
                          psSegment->szName);
                LogPrintf("SoundStopChannel(): Value of buffer is %p.\n", (void*)psSegment->pBuffer);
                SoundUnlock();
                PlatSndSleep(kLoadWaitMs);
                SoundLock();
                eState = psSegment->eState;
                SoundUnlock();
            }
            if (eState == SSS_LOADING)
                LogPrintf("SoundStopChannel(): Sound never loaded... I am failing it.\n");
        }
        SoundLock();
        // The state is read again because it may have changed since the wait. While it is still
        // loading, the buffer is left alone, but the segment is marked stopped all the same so
        // that the sweep takes it.
        if (psSegment->eState != SSS_LOADING && psSegment->pBuffer != NULL)
            PlatSndBufferStop(psSegment->pBuffer);
        psSegment->eState = SSS_STOPPED;
        LogPrintf("SoundStopChannel(): Stopped %d (%s).\n", psSegment->iId, psSegment->szName);
        SoundUnlock();
    }
    // Comment chains exist for the commentary channel only; the other channels are done once their
    // stream segments are marked.
    if (iChannel != SOUND_CHANNEL_COMMENTARY)
        return;
    SoundLock();
    S_SoundChain* psChain = &g_ss.m_sCurrentChain;
    if (psChain->asSegment[0].iId != -1) {
        const int iCount = psChain->ucSegmentCount < kSoundChainSegments ? psChain->ucSegmentCount : kSoundChainSegments;
        for (int i = 0; i < iCount; ++i) {
            S_SoundSegment* psSegment = &psChain->asSegment[i];
            // A segment that was loaded but never started has its buffer released here, and the
            // pointer is cleared so that it is not released again.
            if (psSegment->eState == SSS_LOADED && psSegment->pBuffer != NULL) {
                PlatSndBufferRelease(psSegment->pBuffer);
                psSegment->pBuffer = NULL;
            }
            // The -1 in slot 0 is what makes the chain free for ProcessChains and
            // SoundIsChannelBusy.
            psSegment->iId = -1;
            psSegment->eState = SSS_STOPPED;
        }
        psChain->eChainState = SOUND_CHAIN_COMPLETE;
        psChain->ucCurrent = 0;
    }
    SoundUnlock();
}

// The segment must still be valid memory even if it might not be on the list, since its id is
// logged before the search. A result of 0 means nothing was released or freed.
int SoundSegListRemove(S_SoundSegment** ppList, S_SoundSegment* psSegment)
{
    if (ppList == NULL || psSegment == NULL)
        return 0;
    LogPrintf("SoundSegListRemove(): Deleting item %d from list %p.\n", psSegment->iId, (void*)*ppList);
    SoundLock();
    // Walks the links instead of the segments, so the head needs no special case. Removing B from
    // A, B, C stops at A's pNext, which is then set to C; removing A rewrites the list head
    // itself.
    S_SoundSegment** ppLink = ppList;
    while (*ppLink != NULL && *ppLink != psSegment)
        ppLink = &(*ppLink)->pNext;
    if (*ppLink == NULL) {
        SoundUnlock();
        LogPrintf("SoundSegListRemove(): Item %d not found.\n", psSegment->iId);
        return 0;
    }
    *ppLink = psSegment->pNext;
    // Drops the record of the segment being decoded, so that it does not point at freed memory.
    if (g_psSoundDecoding == psSegment)
        g_psSoundDecoding = NULL;
    if (psSegment->pBuffer != NULL) {
        LogPrintf("Releasing buffer for sound %d.\n", psSegment->iId);
        PlatSndBufferRelease(psSegment->pBuffer);
    } else {
        LogPrintf("SoundSegListRemove(): Deleting an item set to play before it's loaded.\n");
    }
    SoundFreeSegment(psSegment);
    SoundUnlock();
    return 1;
}

// Answers 1 from the moment of the request until the segment is removed, so loading, paused and
// stopped but unswept segments count as active too.
int SoundIsStreamActive(int iId)
{
    if (!m_bSoundReady)
        return 0;
    SoundLock();
    const int bActive = FindSegment(g_ss.m_pStreamList, iId) != NULL ? 1 : 0;
    SoundUnlock();
    return bActive;
}

int SoundIsChannelBusy(int iChannel)
{
    if (!m_bSoundReady)
        return 0;
    int bBusy = 0;
    SoundLock();
    // Commentary is judged by the current chain alone; a plain stream started on channel 1 does
    // not make it busy.
    if (iChannel == SOUND_CHANNEL_COMMENTARY) {
        bBusy = g_ss.m_sCurrentChain.asSegment[0].iId != -1 ? 1 : 0;
    } else {
        for (S_SoundSegment* psSegment = g_ss.m_pStreamList; psSegment != NULL; psSegment = psSegment->pNext)
            if (psSegment->iChannel == iChannel)
                bBusy = 1;
    }
    SoundUnlock();
    return bBusy;
}

void SoundProcess(void)
{
    if (!m_bSoundReady)
        return;
    // The whole step holds the lock: the other threads change the states it reads.
    SoundLock();
    // While paused nothing is swept, advanced or started, so stopped segments stay on the list
    // until the resume. SoundShutUp has to allow for this.
    if (g_ss.m_ucPauseCount > 0) {
        SoundUnlock();
        return;
    }
    S_SoundSegment* psNext = NULL;
    for (S_SoundSegment* psSegment = g_ss.m_pStreamList; psSegment != NULL; psSegment = psNext) {
        // Taken before the removal below, which frees the segment and its link.
        psNext = psSegment->pNext;
        if (psSegment->eState != SSS_STOPPED)
            continue;
        LogPrintf("SoundProcess(): Unloading sound buffer %d (%s).\n", psSegment->iId, psSegment->szName);
        SoundSegListRemove(&g_ss.m_pStreamList, psSegment);
    }
    ProcessChains();
    for (S_SoundSegment* psSegment = g_ss.m_pStreamList; psSegment != NULL; psSegment = psNext) {
        // Saved again for the same reason: SoundPlaySegment frees a segment whose buffer will not
        // start.
        psNext = psSegment->pNext;
        if (psSegment->eState == SSS_LOADED)
            SoundPlaySegment(psSegment);
    }
    SoundUnlock();
}

// Blocks for at least two seconds, four channels at 500 ms each. The sleeps are made without the
// lock so that the load and event threads can go on. The queue is flushed first, so SoundProcess
// finds no waiting chain during the drain.
void SoundShutUp(void)
{
    if (!m_bSoundReady)
        return;
    SoundFlushChainQueue();
    for (int iChannel : {SOUND_CHANNEL_CROWD, SOUND_CHANNEL_COMMENTARY, SOUND_CHANNEL_MUSIC, SOUND_CHANNEL_EFFECTS}) {
        SoundStopChannel(iChannel);
        PlatSndSleep(kShutUpWaitMs);
    }
    LogPrintf("SoundShutUp(): Waiting for playing segments to end...\n");
    // The ambient loop belongs to the resident list, so the channel stops above do not reach it.
    // It is only stopped here and stays loaded for a later play.
    if (g_ss.m_pAmbientLoop != NULL) {
        PlatSndBufferStop(g_ss.m_pAmbientLoop->pBuffer);
        PlatSndSleep(kShutUpWaitMs);
        g_ss.m_pAmbientLoop = NULL;
    }
    int iPasses = 0;
    while (g_ss.m_pStreamList != NULL) {
        ++iPasses;
        // SoundProcess does nothing while paused, so the head is removed by hand or the loop would
        // never end. Unpaused, the first 200 passes leave the work to the sweep; from pass 201 one
        // segment goes per pass, so three left over are gone by pass 203. The passes do not sleep.
        if (SoundIsPaused() || iPasses > kShutUpPatientPasses)
            SoundSegListRemove(&g_ss.m_pStreamList, g_ss.m_pStreamList);
        SoundProcess();
    }
    LogPrintf("SoundShutUp(): All playing sounds released.\n");
    // Done after the queue was flushed, so no queued chain is left in use when the pool goes. NULL
    // marks the pool as not yet made.
    if (g_ss.m_pChainPool != NULL) {
        LogPrintf("SoundShutUp(): Releasing chain pool.\n");
        SoundLock();
        PoolDestroy(g_ss.m_pChainPool);
        g_ss.m_pChainPool = NULL;
        SoundUnlock();
    }
}
