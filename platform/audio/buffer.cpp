// Secondary buffers and the mixer that plays them. A buffer's play position is kept in
// source frames with a 32-bit fraction, moved on by its rate over the output rate for every
// output frame; the samples between two source frames are interpolated linearly.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/audio/audio_local.h"

namespace {

// Converts hundredths of a decibel to an amplitude factor, where 20 dB is a factor of ten: 0 gives
// 1.0, -600 gives about 0.5 and -2000 gives 0.1.
float GainOfVolume(int32_t iVolume)
{
    return (float)std::pow(10.0, (double)iVolume / 2000.0);
}

// Accepts only the layouts SampleAt can read. The rate limits are the same ones PlatSndGetCaps
// reports.
bool FormatIsPlayable(const S_PlatWaveFormat* psFormat)
{
    if (psFormat->usFormatTag != PLATSND_FORMAT_PCM)
        return false;
    if (psFormat->usChannels != 1 && psFormat->usChannels != 2)
        return false;
    if (psFormat->usBitsPerSample != 8 && psFormat->usBitsPerSample != 16)
        return false;
    if (psFormat->uSamplesPerSec < 100 || psFormat->uSamplesPerSec > 192000)
        return false;
    // Block align must match the other fields, as 2 channels of 16 bits give 4. SampleAt strides
    // by it, and buffer creation divides by it, so zero must not pass.
    return psFormat->usBlockAlign == psFormat->usChannels * psFormat->usBitsPerSample / 8;
}

// One sample of a channel of a frame, as a 16-bit value.
inline float SampleAt(const PlatSndBuffer* psBuffer, uint32_t uFrame, uint32_t uChannel)
{
    const uint8_t* p = psBuffer->pucData + (size_t)uFrame * psBuffer->usBlockAlign;
    // 8-bit samples are unsigned around 128: 128 becomes 0, 0 becomes -32768 and 255 becomes
    // 32512.
    if (psBuffer->usBits == 8)
        return (float)(((int)p[uChannel] - 128) * 256);
    p += uChannel * 2;
    // Bytes are joined low byte first, whatever the host's order, then read as signed: FF FF
    // becomes -1.
    return (float)(int16_t)(uint16_t)(p[0] | (p[1] << 8));
}

// The buffer played to its end (or has nothing to play): it stops at position 0.
void EndPlay(PlatSndBuffer* psBuffer, S_PlatSndStopEvents* psEvents)
{
    psBuffer->bPlaying = false;
    psBuffer->bLooping = false;
    psBuffer->uPos = 0;
    // The mixer's lock is held here, so the event is only queued; the caller sets it after letting
    // go.
    if (psBuffer->hStopEvent != NULL)
        PlatSndStopEventsAdd(psEvents, psBuffer->hStopEvent);
}

// Both paths below add the same step per output frame, so a buffer reaches its end at the same
// moment whether it is heard or not.
void MixBuffer(PlatSndBuffer* psBuffer, float* pfStereo, uint32_t uFrames, S_PlatSndStopEvents* psEvents)
{
    const uint64_t uEnd = (uint64_t)psBuffer->uFrames << 32;
    if (uEnd == 0) {
        EndPlay(psBuffer, psEvents);
        return;
    }
    // Nothing to hear: only the position moves (the null device, a locked or silent buffer).
    if (pfStereo == NULL || psBuffer->bLocked || psBuffer->fGain <= 0.0f) {
        // Callers keep uFrames small: RenderFrames passes at most one second, so the product stays
        // at or below the buffer's rate shifted left by 32 and cannot overflow.
        const uint64_t uPos = psBuffer->uPos + psBuffer->uStep * uFrames;
        if (uPos < uEnd)
            psBuffer->uPos = uPos;
        else if (psBuffer->bLooping)
            psBuffer->uPos = uPos % uEnd;
        else
            EndPlay(psBuffer, psEvents);
        return;
    }
    const float fGain = psBuffer->fGain;
    const bool bStereo = psBuffer->usChannels == 2;
    for (uint32_t i = 0; i < uFrames; ++i) {
        // Tested before any sample is read, since an earlier step of this pass, or a position set
        // to the very end, may have put uPos past the last frame.
        if (psBuffer->uPos >= uEnd) {
            if (!psBuffer->bLooping) {
                EndPlay(psBuffer, psEvents);
                return;
            }
            // The remainder keeps the overshoot, so loops don't drift: in a 100-frame buffer,
            // position 100.5 goes on at 0.5.
            psBuffer->uPos %= uEnd;
        }
        const uint32_t uFrame = (uint32_t)(psBuffer->uPos >> 32);
        // The low 32 bits scaled to a fraction of a frame: 0x40000000 gives 0.25.
        const float fFraction = (float)(uint32_t)psBuffer->uPos * (1.0f / 4294967296.0f);
        uint32_t uNext = uFrame + 1;
        // The last frame has no successor. A loop blends into frame 0 so the seam is smooth; a
        // single play holds the last sample.
        if (uNext >= psBuffer->uFrames)
            uNext = psBuffer->bLooping ? 0 : uFrame;
        const float fLeft0 = SampleAt(psBuffer, uFrame, 0);
        const float fLeft = fLeft0 + (SampleAt(psBuffer, uNext, 0) - fLeft0) * fFraction;
        // Mono goes to both sides unchanged.
        float fRight = fLeft;
        if (bStereo) {
            const float fRight0 = SampleAt(psBuffer, uFrame, 1);
            fRight = fRight0 + (SampleAt(psBuffer, uNext, 1) - fRight0) * fFraction;
        }
        // Added, not stored, so that the buffers sum; the accumulator must be zeroed before the
        // pass.
        pfStereo[2 * i] += fLeft * fGain;
        pfStereo[2 * i + 1] += fRight * fGain;
        psBuffer->uPos += psBuffer->uStep;
    }
    // Settles an end reached on the pass's last frame now, so the stop event goes out with this
    // pass and uPos is left inside the buffer.
    if (psBuffer->uPos >= uEnd) {
        if (psBuffer->bLooping)
            psBuffer->uPos %= uEnd;
        else
            EndPlay(psBuffer, psEvents);
    }
}

// The device's lock, taken only when the buffer still belongs to a device.
std::mutex& MixerOf(PlatSndBuffer* psBuffer)
{
    return psBuffer->psDevice->mixer;
}

}  // namespace

void PlatSndStopEventsAdd(S_PlatSndStopEvents* psEvents, PlatSndEvent* hEvent)
{
    for (int i = 0; i < psEvents->iCount; ++i)
        if (psEvents->ahEvent[i] == hEvent)
            return;
    if (psEvents->iCount < S_PlatSndStopEvents::kMax)
        psEvents->ahEvent[psEvents->iCount++] = hEvent;
    else
        PlatSndEventSet(hEvent);  // more distinct events than anyone makes: set it at once
}

void PlatSndStopEventsSet(S_PlatSndStopEvents* psEvents)
{
    // Must run without the mixer's lock. Emptying the list afterwards lets RenderFrames use one
    // list for all its chunks.
    for (int i = 0; i < psEvents->iCount; ++i)
        PlatSndEventSet(psEvents->ahEvent[i]);
    psEvents->iCount = 0;
}

void PlatSndMixToPcm(const float* pfMix, int16_t* pOut, uint32_t uSamples)
{
    for (uint32_t i = 0; i < uSamples; ++i) {
        const float f = pfMix[i];
        // The limits are tested before rounding, so the narrowing cannot wrap: 40000 becomes
        // 32767. Halves round away from zero.
        pOut[i] = (int16_t)(f >= 32767.0f ? 32767 : f <= -32768.0f ? -32768 : (int)std::lround(f));
    }
}

void PlatSndMixLocked(PlatSndDevice* psDevice, float* pfStereo, uint32_t uFrames, S_PlatSndStopEvents* psEvents)
{
    // A buffer that ends during the pass stays linked, so the walk is not disturbed.
    for (PlatSndBuffer* psBuffer = psDevice->psBuffers; psBuffer != NULL; psBuffer = psBuffer->psNext)
        if (psBuffer->bPlaying)
            MixBuffer(psBuffer, pfStereo, uFrames, psEvents);
}

int32_t PlatSndCreateBuffer(PlatSndDevice* psDevice, const S_PlatSndBufferDesc* psDesc, PlatSndBuffer** ppBuffer)
{
    // Cleared first, so every failure below leaves the caller with NULL.
    if (ppBuffer != NULL)
        *ppBuffer = NULL;
    if (psDevice == NULL || psDesc == NULL || ppBuffer == NULL || psDesc->psFormat == NULL)
        return PLATSND_E_INVALIDARG;
    if (psDesc->uSize != kPlatSndBufferDescSize || !FormatIsPlayable(psDesc->psFormat))
        return PLATSND_E_INVALIDARG;
    // Four bytes is the largest frame accepted (16-bit stereo), so each buffer holds at least one
    // whole frame.
    if (psDesc->uBufferBytes < 4 || psDesc->uBufferBytes > kPlatSndMaxBufferBytes)
        return PLATSND_E_INVALIDARG;
    // Zeroed memory means stopped, unlocked, at position 0 and without a stop event.
    PlatSndBuffer* psBuffer = static_cast<PlatSndBuffer*>(calloc(1, sizeof(PlatSndBuffer)));
    uint8_t* pucData = static_cast<uint8_t*>(calloc(1, psDesc->uBufferBytes));
    if (psBuffer == NULL || pucData == NULL) {
        free(psBuffer);
        free(pucData);
        return PLATSND_E_OUTOFMEMORY;
    }
    const S_PlatWaveFormat* psFormat = psDesc->psFormat;
    psBuffer->psDevice = psDevice;
    psBuffer->pucData = pucData;
    psBuffer->uBytes = psDesc->uBufferBytes;
    psBuffer->uFlags = psDesc->uFlags;
    psBuffer->uRate = psFormat->uSamplesPerSec;
    psBuffer->usChannels = psFormat->usChannels;
    psBuffer->usBits = psFormat->usBitsPerSample;
    psBuffer->usBlockAlign = psFormat->usBlockAlign;
    // Bytes beyond the last whole frame are never played: 10 bytes at 4 a frame make 2 frames.
    psBuffer->uFrames = psDesc->uBufferBytes / psFormat->usBlockAlign;
    // A source at half the output rate gets 0x80000000, so every source frame spans two output
    // frames.
    psBuffer->uStep = ((uint64_t)psFormat->uSamplesPerSec << 32) / kPlatSndOutputRate;
    psBuffer->iVolume = 0;
    psBuffer->fGain = 1.0f;
    // The mixer can see the buffer as soon as it is linked, so its fields are filled in before
    // this.
    std::lock_guard<std::mutex> lock(psDevice->mixer);
    psBuffer->psNext = psDevice->psBuffers;
    psDevice->psBuffers = psBuffer;
    *ppBuffer = psBuffer;
    return PLATSND_OK;
}

// The device must still be open: PlatSndRelease frees whatever buffers remain on it, so releasing
// one afterwards would touch freed memory.
void PlatSndBufferRelease(PlatSndBuffer* psBuffer)
{
    if (psBuffer == NULL)
        return;
    {
        std::lock_guard<std::mutex> lock(MixerOf(psBuffer));
        // Walking the links rather than the buffers lets the head and later entries be removed the
        // same way.
        PlatSndBuffer** ppLink = &psBuffer->psDevice->psBuffers;
        while (*ppLink != NULL && *ppLink != psBuffer)
            ppLink = &(*ppLink)->psNext;
        if (*ppLink != NULL)
            *ppLink = psBuffer->psNext;
    }
    // The mixer walks the list only under its lock, so once unlinked the buffer can be freed
    // outside it.
    free(psBuffer->pucData);
    free(psBuffer);
}

int32_t PlatSndBufferLock(PlatSndBuffer* psBuffer, uint32_t uOffset, uint32_t uBytes, void** ppvPart1,
                          uint32_t* puBytes1, void** ppvPart2, uint32_t* puBytes2, uint32_t uFlags)
{
    if (psBuffer == NULL || ppvPart1 == NULL || puBytes1 == NULL)
        return PLATSND_E_INVALIDARG;
    if (uFlags & PLATSND_LOCK_ENTIREBUFFER) {
        uOffset = 0;
        uBytes = psBuffer->uBytes;
    }
    if (uOffset >= psBuffer->uBytes || uBytes == 0 || uBytes > psBuffer->uBytes)
        return PLATSND_E_INVALIDARG;
    // The range wraps like a ring: offset 800 and 300 bytes in a 1000-byte buffer give 200 bytes
    // at 800, then 100 from the start.
    const uint32_t uFirst = uBytes < psBuffer->uBytes - uOffset ? uBytes : psBuffer->uBytes - uOffset;
    const uint32_t uSecond = uBytes - uFirst;
    // A wrapping range needs somewhere to report its second part; refused before the buffer is
    // marked locked.
    if (uSecond > 0 && (ppvPart2 == NULL || puBytes2 == NULL))
        return PLATSND_E_INVALIDARG;
    std::lock_guard<std::mutex> lock(MixerOf(psBuffer));
    if (psBuffer->bLocked)
        return PLATSND_E_INVALIDCALL;
    // From here until unlock the mixer moves the position but reads no samples, so the caller can
    // write without holding the mutex.
    psBuffer->bLocked = true;
    *ppvPart1 = psBuffer->pucData + uOffset;
    *puBytes1 = uFirst;
    if (ppvPart2 != NULL)
        *ppvPart2 = uSecond > 0 ? psBuffer->pucData : NULL;
    if (puBytes2 != NULL)
        *puBytes2 = uSecond;
    return PLATSND_OK;
}

int32_t PlatSndBufferUnlock(PlatSndBuffer* psBuffer, void* pvPart1, uint32_t uBytes1, void* pvPart2, uint32_t uBytes2)
{
    if (psBuffer == NULL)
        return PLATSND_E_INVALIDARG;
    uint8_t* pucPart1 = static_cast<uint8_t*>(pvPart1);
    // The first two tests keep the pointer inside the data, so the remaining length in the third
    // is positive. A NULL part fails the first.
    if (pucPart1 < psBuffer->pucData || pucPart1 >= psBuffer->pucData + psBuffer->uBytes ||
        uBytes1 > (uint32_t)(psBuffer->pucData + psBuffer->uBytes - pucPart1))
        return PLATSND_E_INVALIDARG;
    // A second part exists only after a wrap, so it can start nowhere but at the buffer's
    // beginning.
    if (uBytes2 > 0 && pvPart2 != psBuffer->pucData)
        return PLATSND_E_INVALIDARG;
    std::lock_guard<std::mutex> lock(MixerOf(psBuffer));
    if (!psBuffer->bLocked)
        return PLATSND_E_INVALIDCALL;
    psBuffer->bLocked = false;
    return PLATSND_OK;
}

int32_t PlatSndBufferPlay(PlatSndBuffer* psBuffer, uint32_t uReserved, uint32_t uPriority, uint32_t uFlags)
{
    if (psBuffer == NULL)
        return PLATSND_E_INVALIDARG;
    std::lock_guard<std::mutex> lock(MixerOf(psBuffer));
    // A playing buffer starts over, while a stopped one goes on from where it was stopped or
    // positioned.
    if (psBuffer->bPlaying)
        psBuffer->uPos = 0;
    psBuffer->bPlaying = true;
    // Each call replaces the looping state, so playing again without the flag lets a looping
    // buffer run out.
    psBuffer->bLooping = (uFlags & PLATSND_PLAY_LOOPING) != 0;
    return PLATSND_OK;
}

int32_t PlatSndBufferStop(PlatSndBuffer* psBuffer)
{
    if (psBuffer == NULL)
        return PLATSND_E_INVALIDARG;
    PlatSndEvent* hEvent = NULL;
    {
        std::lock_guard<std::mutex> lock(MixerOf(psBuffer));
        // Stopping an idle buffer signals nothing. The position is kept, unlike when play runs to
        // the end.
        if (psBuffer->bPlaying)
            hEvent = psBuffer->hStopEvent;
        psBuffer->bPlaying = false;
        psBuffer->bLooping = false;
    }
    if (hEvent != NULL)
        PlatSndEventSet(hEvent);
    return PLATSND_OK;
}

int32_t PlatSndBufferSetCurrentPosition(PlatSndBuffer* psBuffer, uint32_t uBytes)
{
    if (psBuffer == NULL || uBytes > psBuffer->uBytes)
        return PLATSND_E_INVALIDARG;
    std::lock_guard<std::mutex> lock(MixerOf(psBuffer));
    // Rounds down to a whole frame and clears the fraction: byte 7 at 4 a frame is frame 1.
    psBuffer->uPos = (uint64_t)(uBytes / psBuffer->usBlockAlign) << 32;
    return PLATSND_OK;
}

int32_t PlatSndBufferGetCurrentPosition(PlatSndBuffer* psBuffer, uint32_t* puPlay, uint32_t* puWrite)
{
    if (psBuffer == NULL)
        return PLATSND_E_INVALIDARG;
    std::lock_guard<std::mutex> lock(MixerOf(psBuffer));
    // The fraction is dropped, so the answer is always frame-aligned. Play and write positions are
    // reported as the same.
    const uint32_t uBytes = (uint32_t)(psBuffer->uPos >> 32) * psBuffer->usBlockAlign;
    if (puPlay != NULL)
        *puPlay = uBytes;
    if (puWrite != NULL)
        *puWrite = uBytes;
    return PLATSND_OK;
}

// Looping is cleared wherever playing is, so it is never reported alone.
int32_t PlatSndBufferGetStatus(PlatSndBuffer* psBuffer, uint32_t* puStatus)
{
    if (psBuffer == NULL || puStatus == NULL)
        return PLATSND_E_INVALIDARG;
    std::lock_guard<std::mutex> lock(MixerOf(psBuffer));
    *puStatus = (psBuffer->bPlaying ? PLATSND_STATUS_PLAYING : 0) | (psBuffer->bLooping ? PLATSND_STATUS_LOOPING : 0);
    return PLATSND_OK;
}

int32_t PlatSndBufferSetVolume(PlatSndBuffer* psBuffer, int32_t iVolume)
{
    if (psBuffer == NULL || iVolume < kPlatSndVolumeMin || iVolume > kPlatSndVolumeMax)
        return PLATSND_E_INVALIDARG;
    // Worked out before locking, to keep the mixer waiting as briefly as possible.
    const float fGain = GainOfVolume(iVolume);
    std::lock_guard<std::mutex> lock(MixerOf(psBuffer));
    // The original figure is kept beside the gain so that reading the volume returns exactly what
    // was set.
    psBuffer->iVolume = iVolume;
    psBuffer->fGain = fGain;
    return PLATSND_OK;
}

int32_t PlatSndBufferGetVolume(PlatSndBuffer* psBuffer, int32_t* piVolume)
{
    if (psBuffer == NULL || piVolume == NULL)
        return PLATSND_E_INVALIDARG;
    std::lock_guard<std::mutex> lock(MixerOf(psBuffer));
    *piVolume = psBuffer->iVolume;
    return PLATSND_OK;
}

int32_t PlatSndBufferSetNotificationPositions(PlatSndBuffer* psBuffer, uint32_t uCount,
                                              const S_PlatSndNotifyPosition* psPositions)
{
    if (psBuffer == NULL || uCount > 1 || (uCount == 1 && psPositions == NULL))
        return PLATSND_E_INVALIDARG;
    // The stop is the only position supported; offsets inside the buffer are refused.
    if (uCount == 1 && (psPositions[0].uOffset != PLATSND_OFFSET_STOP || psPositions[0].hEvent == NULL))
        return PLATSND_E_INVALIDARG;
    if (!(psBuffer->uFlags & PLATSND_BUFFER_CTRLPOSITIONNOTIFY))
        return PLATSND_E_INVALIDCALL;
    std::lock_guard<std::mutex> lock(MixerOf(psBuffer));
    if (psBuffer->bPlaying)
        return PLATSND_E_INVALIDCALL;
    // A count of 0 removes the event. The mixer uses the stored handle later, so the event must
    // outlive the buffer or be removed first.
    psBuffer->hStopEvent = uCount == 1 ? psPositions[0].hEvent : NULL;
    return PLATSND_OK;
}
