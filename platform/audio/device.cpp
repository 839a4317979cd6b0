// The output device: SDL's when it opens, the null device when tests ask for it, the silent
// device on the real clock otherwise. One device is open at a time; the null device's
// clock and the engine's sleeps find it through g_psOpenDevice.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/audio/audio_local.h"

namespace {

// The open device, and the lock that guards the pointer (taken before a device's mixer lock).
std::mutex g_openLock;
PlatSndDevice* g_psOpenDevice;
bool g_bSelectNull;

// Output frames in the first uMs milliseconds of a clock.
uint64_t FramesAt(uint64_t uMs)
{
    return uMs * kPlatSndOutputRate / 1000;
}

// Mixes uFrames frames of the device in steps of at most a second, into pStereo when it is
// not NULL; the stop events are set once the mixer's lock is let go.
void RenderFrames(PlatSndDevice* psDevice, int16_t* pStereo, uint64_t uFrames)
{
    constexpr uint32_t kChunk = 1024;
    float afMix[kChunk * 2];
    S_PlatSndStopEvents sEvents = {};
    while (uFrames > 0) {
        const uint32_t uStep = pStereo != NULL ? (uFrames < kChunk ? (uint32_t)uFrames : kChunk)
                                               : (uFrames < kPlatSndOutputRate ? (uint32_t)uFrames : kPlatSndOutputRate);
        {
            std::lock_guard<std::mutex> lock(psDevice->mixer);
            if (pStereo != NULL) {
                memset(afMix, 0, sizeof(float) * 2 * uStep);
                PlatSndMixLocked(psDevice, afMix, uStep, &sEvents);
            } else {
                PlatSndMixLocked(psDevice, NULL, uStep, &sEvents);
            }
        }
        if (pStereo != NULL) {
            PlatSndMixToPcm(afMix, pStereo, 2 * uStep);
            pStereo += 2 * uStep;
        }
        uFrames -= uStep;
        PlatSndStopEventsSet(&sEvents);
    }
}

// The silent device's clock: every few milliseconds the buffers are moved on by the real
// time that passed.
void TickerMain(PlatSndDevice* psDevice)
{
    const auto tStart = std::chrono::steady_clock::now();
    uint64_t uDone = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> wait(psDevice->mixer);
            psDevice->tickerWake.wait_for(wait, std::chrono::milliseconds(10), [psDevice] { return psDevice->bTickerStop; });
            if (psDevice->bTickerStop)
                return;
        }
        const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
        const uint64_t uDue = (uint64_t)(dSeconds * kPlatSndOutputRate);
        if (uDue > uDone) {
            RenderFrames(psDevice, NULL, uDue - uDone);
            uDone = uDue;
        }
    }
}

void SetReason(char* pszReason, const char* pszText)
{
    if (pszReason != NULL)
        snprintf(pszReason, kPlatSndReasonBytes, "%s", pszText);
}

bool NullSelected()
{
    const char* pszAudio = getenv("TV_AUDIO");
    return g_bSelectNull || (pszAudio != NULL && strcmp(pszAudio, "null") == 0);
}

}  // namespace

int32_t PlatSndCreate(PlatSndDevice** ppDevice, char* pszReason)
{
    SetReason(pszReason, "");
    if (ppDevice == NULL)
        return PLATSND_E_INVALIDARG;
    *ppDevice = NULL;
    std::lock_guard<std::mutex> open(g_openLock);
    if (g_psOpenDevice != NULL)
        return PLATSND_E_FAIL;
    PlatSndDevice* psDevice = new PlatSndDevice();
    psDevice->iKind = PLATSND_DEVICE_NULL;
    if (!NullSelected()) {
        char szReason[kPlatSndReasonBytes] = "";
        if (PlatSndSdlOpen(psDevice, szReason, sizeof(szReason))) {
            psDevice->iKind = PLATSND_DEVICE_SDL;
        } else {
            SetReason(pszReason, szReason);
            psDevice->iKind = PLATSND_DEVICE_SILENT;
            psDevice->ticker = std::thread(TickerMain, psDevice);
        }
    }
    g_psOpenDevice = psDevice;
    *ppDevice = psDevice;
    return PLATSND_OK;
}

void PlatSndRelease(PlatSndDevice* psDevice)
{
    if (psDevice == NULL)
        return;
    {
        std::lock_guard<std::mutex> open(g_openLock);
        if (g_psOpenDevice == psDevice)
            g_psOpenDevice = NULL;
    }
    if (psDevice->iKind == PLATSND_DEVICE_SDL)
        PlatSndSdlClose(psDevice);
    if (psDevice->ticker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(psDevice->mixer);
            psDevice->bTickerStop = true;
        }
        psDevice->tickerWake.notify_all();
        psDevice->ticker.join();
    }
    // Buffers left on the device go with it; nobody mixes them any more.
    PlatSndBuffer* psBuffer = psDevice->psBuffers;
    while (psBuffer != NULL) {
        PlatSndBuffer* psNext = psBuffer->psNext;
        free(psBuffer->pucData);
        free(psBuffer);
        psBuffer = psNext;
    }
    delete psDevice;
}

int32_t PlatSndSetCooperativeLevel(PlatSndDevice* psDevice, PlatWindow* hWindow, uint32_t uLevel)
{
    if (psDevice == NULL || uLevel < PLATSND_COOP_NORMAL || uLevel > PLATSND_COOP_EXCLUSIVE)
        return PLATSND_E_INVALIDARG;
    return PLATSND_OK;
}

int32_t PlatSndGetCaps(PlatSndDevice* psDevice, S_PlatSndCaps* psCaps)
{
    if (psDevice == NULL || psCaps == NULL || psCaps->uSize != sizeof(S_PlatSndCaps))
        return PLATSND_E_INVALIDARG;
    memset(psCaps, 0, sizeof(*psCaps));
    psCaps->uSize = sizeof(S_PlatSndCaps);
    psCaps->uFlags = PLATSND_CAPS_SECONDARYMONO | PLATSND_CAPS_SECONDARYSTEREO | PLATSND_CAPS_SECONDARY8BIT |
                     PLATSND_CAPS_SECONDARY16BIT;
    psCaps->uMinSecondaryRate = 100;
    psCaps->uMaxSecondaryRate = 192000;
    psCaps->uPrimaryBuffers = 1;
    return PLATSND_OK;
}

int32_t PlatSndDeviceKind(const PlatSndDevice* psDevice)
{
    return psDevice != NULL ? psDevice->iKind : 0;
}

void PlatSndSelectNullDevice(int bNull)
{
    std::lock_guard<std::mutex> open(g_openLock);
    g_bSelectNull = bNull != 0;
}

void PlatSndNullRender(int16_t* pStereo, uint32_t uFrames)
{
    std::lock_guard<std::mutex> open(g_openLock);
    PlatSndDevice* psDevice = g_psOpenDevice;
    if (psDevice == NULL || psDevice->iKind != PLATSND_DEVICE_NULL)
        return;
    psDevice->uNullFrames += uFrames;
    psDevice->uNullMs = psDevice->uNullFrames * 1000 / kPlatSndOutputRate;
    RenderFrames(psDevice, pStereo, uFrames);
}

void PlatSndNullAdvance(uint32_t uMs)
{
    std::lock_guard<std::mutex> open(g_openLock);
    PlatSndDevice* psDevice = g_psOpenDevice;
    if (psDevice == NULL || psDevice->iKind != PLATSND_DEVICE_NULL)
        return;
    // The clock counts milliseconds; the frames follow from it, so that many small steps
    // consume what one step of their sum would.
    psDevice->uNullMs += uMs;
    const uint64_t uDue = FramesAt(psDevice->uNullMs);
    if (uDue <= psDevice->uNullFrames)
        return;
    const uint64_t uFrames = uDue - psDevice->uNullFrames;
    psDevice->uNullFrames = uDue;
    RenderFrames(psDevice, NULL, uFrames);
}

uint64_t PlatSndNullNow(void)
{
    std::lock_guard<std::mutex> open(g_openLock);
    PlatSndDevice* psDevice = g_psOpenDevice;
    return psDevice != NULL && psDevice->iKind == PLATSND_DEVICE_NULL ? psDevice->uNullMs : 0;
}

int PlatSndNullEndBuffer(PlatSndBuffer* psBuffer)
{
    if (psBuffer == NULL)
        return 0;
    PlatSndEvent* hEvent = NULL;
    {
        std::lock_guard<std::mutex> lock(psBuffer->psDevice->mixer);
        if (!psBuffer->bPlaying)
            return 0;
        psBuffer->bPlaying = false;
        psBuffer->bLooping = false;
        psBuffer->uPos = 0;
        hEvent = psBuffer->hStopEvent;
    }
    if (hEvent != NULL)
        PlatSndEventSet(hEvent);
    return 1;
}

void PlatSndSleep(uint32_t uMs)
{
    bool bNull;
    {
        std::lock_guard<std::mutex> open(g_openLock);
        bNull = g_psOpenDevice != NULL && g_psOpenDevice->iKind == PLATSND_DEVICE_NULL;
    }
    if (bNull)
        PlatSndNullAdvance(uMs);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(uMs));
}
