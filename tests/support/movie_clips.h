// Small MPEG-1 clips made in memory by the tests, with the encoder the demo movies use.
// Frame i is filled with one grey level, 16 + 8 x i (modulo the range), so a decoded
// frame tells which frame it is.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/movieenc/movieenc.h"

// The grey level of frame i of a test clip.
inline int MovieClipGrey(uint32_t uFrame)
{
    return 16 + (int)(uFrame * 8u % 224u);
}

// A clip of iFrames frames; empty when the encoder refuses.
inline std::vector<uint8_t> MakeMovieClip(int iWidth, int iHeight, int iFrames, int iContainer,
                                          int iQuantiser = 4)
{
    std::vector<uint8_t> aClip;
    S_PlatMovieEncoder* psEncoder = PlatMovieEncoderCreate(iWidth, iHeight, 25, iQuantiser, iContainer);
    if (psEncoder == nullptr)
        return aClip;
    std::vector<uint8_t> aRgb((size_t)iWidth * iHeight * 3);
    for (int i = 0; i < iFrames; ++i) {
        for (uint8_t& b : aRgb)
            b = (uint8_t)MovieClipGrey((uint32_t)i);
        PlatMovieEncoderAddFrame(psEncoder, aRgb.data(), iWidth * 3);
    }
    uint8_t* pData = nullptr;
    size_t uSize = 0;
    if (PlatMovieEncoderFinish(psEncoder, &pData, &uSize)) {
        aClip.assign(pData, pData + uSize);
        free(pData);
    }
    return aClip;
}
