// Inside the sound output layer: the device and buffer records, the mixer, and the SDL
// backend's entry points. Private to platform/audio.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/audio/audio.h"

struct PlatSndBuffer {
    PlatSndDevice* psDevice;
    PlatSndBuffer* psNext;  // in the device's list
    uint8_t* pucData;
    uint32_t uBytes;
    uint32_t uFrames;       // whole frames in the buffer
    uint32_t uFlags;        // PLATSND_BUFFER_*
    uint32_t uRate;         // frames a second
    uint16_t usChannels;
    uint16_t usBits;
    uint16_t usBlockAlign;
    // The mixer's state, under the device's mixer lock.
    uint64_t uStep;         // source frames per output frame, 32.32 fixed point
    uint64_t uPos;          // play position in source frames, 32.32 fixed point
    int32_t iVolume;        // hundredths of a decibel
    float fGain;
    bool bPlaying;
    bool bLooping;
    bool bLocked;
    PlatSndEvent* hStopEvent;
};

struct PlatSndDevice {
    int32_t iKind;          // E_PlatSndDeviceKind
    std::mutex mixer;       // the buffers' list and every buffer's mixer state
    PlatSndBuffer* psBuffers;
    // SDL
    uint32_t uSdlDevice;
    float* pfAccumulator;   // one callback's frames, stereo
    uint32_t uAccumulatorFrames;
    // The null device's virtual clock.
    uint64_t uNullMs;
    uint64_t uNullFrames;
    // The silent device's clock thread.
    std::thread ticker;
    std::condition_variable tickerWake;
    bool bTickerStop;
};

// Events of buffers that stopped during one pass of the mixer, set once the mixer's lock is
// let go. Buffers share events (the engine gives them all one), so the list holds each once.
struct S_PlatSndStopEvents {
    static constexpr int kMax = 32;
    PlatSndEvent* ahEvent[kMax];
    int iCount;
};
void PlatSndStopEventsAdd(S_PlatSndStopEvents* psEvents, PlatSndEvent* hEvent);
void PlatSndStopEventsSet(S_PlatSndStopEvents* psEvents);

// Moves every playing buffer of the device on by uFrames output frames, adding their
// samples (at their gains, converted to the output rate and to stereo) into pfStereo when
// it is not NULL. Caller holds the mixer lock.
void PlatSndMixLocked(PlatSndDevice* psDevice, float* pfStereo, uint32_t uFrames, S_PlatSndStopEvents* psEvents);

// Rounds mixed samples to 16 bits, clipping what lies beyond.
void PlatSndMixToPcm(const float* pfMix, int16_t* pOut, uint32_t uSamples);

// SDL backend: opens the output on the device (1), or fills pszReason and answers 0.
int PlatSndSdlOpen(PlatSndDevice* psDevice, char* pszReason, size_t uReasonSize);
void PlatSndSdlClose(PlatSndDevice* psDevice);
