// The SDL2 backend: one output stream at 44,100 Hz, 16-bit stereo, filled by SDL's callback
// from the device's buffers. The callback holds the mixer's lock while it mixes and sets
// the stop events of buffers that ended once it has let the lock go.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/audio/audio_local.h"

namespace {

void SDLCALL FillOutput(void* pUser, Uint8* pucStream, int iBytes)
{
    PlatSndDevice* psDevice = static_cast<PlatSndDevice*>(pUser);
    int16_t* pOut = reinterpret_cast<int16_t*>(pucStream);
    uint32_t uFrames = (uint32_t)iBytes / (2 * sizeof(int16_t));
    S_PlatSndStopEvents sEvents = {};
    while (uFrames > 0) {
        const uint32_t uStep = uFrames < psDevice->uAccumulatorFrames ? uFrames : psDevice->uAccumulatorFrames;
        float* pfMix = psDevice->pfAccumulator;
        memset(pfMix, 0, sizeof(float) * 2 * uStep);
        {
            std::lock_guard<std::mutex> lock(psDevice->mixer);
            PlatSndMixLocked(psDevice, pfMix, uStep, &sEvents);
        }
        PlatSndMixToPcm(pfMix, pOut, 2 * uStep);
        pOut += 2 * uStep;
        uFrames -= uStep;
        PlatSndStopEventsSet(&sEvents);
    }
}

}  // namespace

int PlatSndSdlOpen(PlatSndDevice* psDevice, char* pszReason, size_t uReasonSize)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        snprintf(pszReason, uReasonSize, "no audio driver: %s", SDL_GetError());
        return 0;
    }
    SDL_AudioSpec sWant = {};
    sWant.freq = (int)kPlatSndOutputRate;
    sWant.format = AUDIO_S16SYS;
    sWant.channels = (Uint8)kPlatSndOutputChannels;
    sWant.samples = 1024;
    sWant.callback = FillOutput;
    sWant.userdata = psDevice;
    SDL_AudioSpec sHave = {};
    // The callback mixes in steps of its scratch's frames, whatever length the driver asks
    // for; the scratch exists before the first callback can come.
    constexpr uint32_t kScratchFrames = 2048;
    psDevice->pfAccumulator = static_cast<float*>(malloc(sizeof(float) * 2 * kScratchFrames));
    psDevice->uAccumulatorFrames = kScratchFrames;
    if (psDevice->pfAccumulator == NULL) {
        snprintf(pszReason, uReasonSize, "no memory for the mixer");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    const SDL_AudioDeviceID uId = SDL_OpenAudioDevice(NULL, 0, &sWant, &sHave, 0);
    if (uId == 0) {
        snprintf(pszReason, uReasonSize, "no output device (%s): %s",
                 SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "no driver", SDL_GetError());
        free(psDevice->pfAccumulator);
        psDevice->pfAccumulator = NULL;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    psDevice->uSdlDevice = uId;
    SDL_PauseAudioDevice(uId, 0);
    return 1;
}

void PlatSndSdlClose(PlatSndDevice* psDevice)
{
    // Closing waits for a callback in progress, so nothing mixes once it returns.
    SDL_CloseAudioDevice(psDevice->uSdlDevice);
    psDevice->uSdlDevice = 0;
    free(psDevice->pfAccumulator);
    psDevice->pfAccumulator = NULL;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
