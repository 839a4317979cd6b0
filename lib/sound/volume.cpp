// Group volumes and the counted pause.
#include "lib/sound/sound_local.h"
#include "lib/system/log/log.h"
#include "platform/audio/audio.h"

// Keeps one volume per sound group and a count of pause requests, and applies both to the sound
// buffers that are live. A volume is stored with the attenuation worked out from it, then pushed
// to the group's streams and, for group 0, to the ambient loop. The pause saves each playing
// buffer's position and stops it; the matching resume puts the position back and plays on. The
// pause, the resume and the walks over the stream list run under the sound lock.
int32_t SoundVolumeToAttenuation(int32_t iVolume)
{
    // Zero has its own value because the formula below would give only -3000 for it.
    if (iVolume == 0)
        return kSoundAttenuationSilent;
    if (iVolume == kSoundVolumeFull)
        return 0;
    // A straight line from -3000 towards 0, with the fraction cut off: 2048 gives -1500, 1024
    // gives -2250.
    return (int32_t)((double)iVolume / 4096.0 * 3000.0 - 3000.0);
}

void SoundSetGroupVolume(int iGroup, int iVolume)
{
    LogPrintf("SoundSetGroupVolume(): Setting volume to %d for group %d.\n", iVolume, iGroup);
    if (iGroup < 0 || iGroup >= kSoundGroupCount) {
        LogPrintf("SoundSetVolume(): Invalid group id.\n");
        return;
    }
    const int32_t iAttenuation = SoundVolumeToAttenuation(iVolume);
    // Stored before the ready test, so a volume set while sound is not ready is still what
    // SoundGetVolume returns.
    g_ss.m_aiGroupVolume[iGroup] = iVolume;
    g_ss.m_aiGroupAttenuation[iGroup] = iAttenuation;
    if (!m_bSoundReady)
        return;
    // The ambient loop is held apart from the stream list, so the walk below would not reach it.
    if (iGroup == 0 && g_ss.m_pAmbientLoop != NULL)
        PlatSndBufferSetVolume(g_ss.m_pAmbientLoop->pBuffer, iAttenuation);
    SoundLock();
    for (S_SoundSegment* psSegment = g_ss.m_pStreamList; psSegment != NULL; psSegment = psSegment->pNext) {
        LogPrintf("SoundSetGroupVolume()\n");
        if (SoundGroupOfChannel(psSegment->iChannel) != iGroup)
            continue;
        if (psSegment->eState == SSS_LOADED || psSegment->eState == SSS_PLAYING)
            PlatSndBufferSetVolume(psSegment->pBuffer, iAttenuation);
    }
    SoundUnlock();
}

// Returns the volume as it was set, not the attenuation. A bad group also gives 0, the same answer
// as a silent one.
int SoundGetVolume(int iGroup)
{
    if (iGroup < 0 || iGroup >= kSoundGroupCount) {
        LogPrintf("SoundGetVolume(): Attempt to get invalid volume group.\n");
        return 0;
    }
    return g_ss.m_aiGroupVolume[iGroup];
}

// Requests nest: only the first stops the sounds, and later ones just raise the count. After two
// pauses the count is 2, one resume leaves 1 and the quiet holds, and the second brings the sounds
// back.
void SoundPause(void)
{
    if (!m_bSoundReady)
        return;
    SoundLock();
    if (g_ss.m_ucPauseCount > 0) {
        LogPrintf("SoundPause(): Already paused, counting request.\n");
        ++g_ss.m_ucPauseCount;
        SoundUnlock();
        return;
    }
    LogPrintf("SoundPause()\n");
    ++g_ss.m_ucPauseCount;
    for (S_SoundSegment* psSegment = g_ss.m_pStreamList; psSegment != NULL; psSegment = psSegment->pNext) {
        if (psSegment->eState != SSS_PLAYING)
            continue;
        // A sound that has just played to its end, its notification not yet taken by the
        // event thread, is over: it is not held to start again at the resume.
        uint32_t uStatus = 0;
        PlatSndBufferGetStatus(psSegment->pBuffer, &uStatus);
        if (!(uStatus & PLATSND_STATUS_PLAYING)) {
            // SoundResume restarts only SSS_PAUSED segments, so this state keeps the finished
            // sound from playing again.
            psSegment->eState = SSS_STOPPED;
            continue;
        }
        PlatSndBufferGetCurrentPosition(psSegment->pBuffer, &psSegment->uPausePosition, NULL);
        LogPrintf("SoundPause(): Pausing %d (%s) at %d.\n", psSegment->iId, psSegment->szName,
                  (int)psSegment->uPausePosition);
        PlatSndBufferStop(psSegment->pBuffer);
        psSegment->eState = SSS_PAUSED;
    }
    S_SoundSegment* psAmbient = g_ss.m_pAmbientLoop;
    // The ambient loop gets no state change here; SoundResume restarts it whenever the pointer is
    // set.
    if (psAmbient != NULL) {
        PlatSndBufferGetCurrentPosition(psAmbient->pBuffer, &psAmbient->uPausePosition, NULL);
        PlatSndBufferStop(psAmbient->pBuffer);
        LogPrintf("SoundPause(): Pausing ambient loop %d at %d.\n", psAmbient->iId, (int)psAmbient->uPausePosition);
    }
    SoundUnlock();
}

void SoundResume(void)
{
    // A resume with no pause outstanding does nothing, which keeps the count from running below
    // zero.
    if (!m_bSoundReady || g_ss.m_ucPauseCount == 0)
        return;
    SoundLock();
    --g_ss.m_ucPauseCount;
    if (g_ss.m_ucPauseCount > 0) {
        SoundUnlock();
        LogPrintf("SoundResume(): Still paused, ignorning resume request.\n");
        return;
    }
    LogPrintf("SoundResume()\n");
    S_SoundSegment* psAmbient = g_ss.m_pAmbientLoop;
    if (psAmbient != NULL) {
        PlatSndBufferSetCurrentPosition(psAmbient->pBuffer, psAmbient->uPausePosition);
        PlatSndBufferPlay(psAmbient->pBuffer, 0, 0, PLATSND_PLAY_LOOPING);
        LogPrintf("SoundResume(): Resuming ambient loop %d at %d.\n", psAmbient->iId, (int)psAmbient->uPausePosition);
    }
    for (S_SoundSegment* psSegment = g_ss.m_pStreamList; psSegment != NULL; psSegment = psSegment->pNext) {
        if (psSegment->eState != SSS_PAUSED)
            continue;
        LogPrintf("SoundResume(): %d (%s)\n", psSegment->iId, psSegment->szName);
        PlatSndBufferSetCurrentPosition(psSegment->pBuffer, psSegment->uPausePosition);
        // The looping flag has to be given again with each play call, so it is taken from the
        // segment.
        PlatSndBufferPlay(psSegment->pBuffer, 0, 0, psSegment->bLoop ? PLATSND_PLAY_LOOPING : 0);
        LogPrintf("SoundPause(): Resuming %d (%s) at %d.\n", psSegment->iId, psSegment->szName,
                  (int)psSegment->uPausePosition);
        psSegment->eState = SSS_PLAYING;
    }
    SoundUnlock();
}

int SoundIsPaused(void)
{
    return g_ss.m_ucPauseCount > 0 ? 1 : 0;
}
