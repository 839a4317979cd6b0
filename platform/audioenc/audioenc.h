// Ogg Vorbis writing for the data tools and the tests: 16-bit PCM in, an Ogg Vorbis file out,
// in memory. The stream's serial number is the caller's and the encoder has no other source
// of change, so the same samples always give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// Longest failure reason, terminator included.
constexpr size_t kPlatVorbisReasonBytes = 160;

// Encodes uFrames frames of interleaved samples (1 to 8 channels, 8,000 to 96,000 frames a
// second) at a quality from -0.1 (smallest) to 1.0 (best). 1 and the file's bytes (malloc'd;
// the caller frees them with free), or 0 and the reason (pszReason may be NULL).
int PlatVorbisEncode(const int16_t* pSamples, uint32_t uFrames, int iChannels, int32_t iRate, float fQuality,
                     int32_t iSerial, uint8_t** ppData, size_t* puSize, char* pszReason);
