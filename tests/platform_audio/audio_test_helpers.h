// Buffers for the sound layer's tests: made from a list of frames, with the stop notification
// on an event of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/audio/audio.h"

namespace audiotest {

constexpr uint32_t kBufferFlags = PLATSND_BUFFER_CTRLFREQUENCY | PLATSND_BUFFER_CTRLVOLUME |
                                  PLATSND_BUFFER_CTRLPOSITIONNOTIFY | PLATSND_BUFFER_GETCURRENTPOSITION2 |
                                  PLATSND_BUFFER_LOCDEFER;

inline S_PlatWaveFormat Format(uint16_t usChannels, uint16_t usBits, uint32_t uRate)
{
    S_PlatWaveFormat sFormat = {};
    sFormat.usFormatTag = PLATSND_FORMAT_PCM;
    sFormat.usChannels = usChannels;
    sFormat.uSamplesPerSec = uRate;
    sFormat.usBlockAlign = (uint16_t)(usChannels * usBits / 8);
    sFormat.uAvgBytesPerSec = sFormat.usBlockAlign * uRate;
    sFormat.usBitsPerSample = usBits;
    return sFormat;
}

// A buffer holding the given bytes, its stop notification on hEvent (may be NULL).
inline PlatSndBuffer* MakeBuffer(PlatSndDevice* psDevice, const S_PlatWaveFormat& sFormat,
                                 const std::vector<uint8_t>& aucBytes, PlatSndEvent* hEvent)
{
    S_PlatSndBufferDesc sDesc = {};
    sDesc.uSize = kPlatSndBufferDescSize;
    sDesc.uFlags = kBufferFlags;
    sDesc.uBufferBytes = (uint32_t)aucBytes.size();
    sDesc.psFormat = &sFormat;
    PlatSndBuffer* psBuffer = nullptr;
    EXPECT_EQ(PlatSndCreateBuffer(psDevice, &sDesc, &psBuffer), PLATSND_OK);
    if (psBuffer == nullptr)
        return nullptr;
    void* pvPart = nullptr;
    uint32_t uBytes = 0;
    EXPECT_EQ(PlatSndBufferLock(psBuffer, 0, 0, &pvPart, &uBytes, nullptr, nullptr, PLATSND_LOCK_ENTIREBUFFER), PLATSND_OK);
    EXPECT_EQ(uBytes, aucBytes.size());
    memcpy(pvPart, aucBytes.data(), uBytes);
    EXPECT_EQ(PlatSndBufferUnlock(psBuffer, pvPart, uBytes, nullptr, 0), PLATSND_OK);
    if (hEvent != nullptr) {
        S_PlatSndNotifyPosition sStop = {PLATSND_OFFSET_STOP, hEvent};
        EXPECT_EQ(PlatSndBufferSetNotificationPositions(psBuffer, 1, &sStop), PLATSND_OK);
    }
    return psBuffer;
}

// 16-bit frames: each entry of aiSamples is one sample, channels interleaved.
inline std::vector<uint8_t> Pcm16(const std::vector<int>& aiSamples)
{
    std::vector<uint8_t> aucBytes;
    for (int i : aiSamples) {
        aucBytes.push_back((uint8_t)(i & 0xff));
        aucBytes.push_back((uint8_t)((i >> 8) & 0xff));
    }
    return aucBytes;
}

// uFrames frames of the same samples (one per channel).
inline std::vector<uint8_t> Constant16(uint32_t uFrames, const std::vector<int>& aiFrame)
{
    std::vector<int> ai;
    for (uint32_t i = 0; i < uFrames; ++i)
        ai.insert(ai.end(), aiFrame.begin(), aiFrame.end());
    return Pcm16(ai);
}

inline uint32_t PlayCursor(PlatSndBuffer* psBuffer)
{
    uint32_t uPlay = 0xffffffffu;
    PlatSndBufferGetCurrentPosition(psBuffer, &uPlay, nullptr);
    return uPlay;
}

inline uint32_t Status(PlatSndBuffer* psBuffer)
{
    uint32_t uStatus = 0xffffffffu;
    PlatSndBufferGetStatus(psBuffer, &uStatus);
    return uStatus;
}

}  // namespace audiotest
