// Opens an in-memory movie and plays it to its end as fast as it decodes, taking frames the
// way the game's main thread does, then rewinds once.
#include <cstddef>
#include <cstdint>

#include "platform/movie/movie.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char szReason[kPlatMovieReasonBytes];
    S_PlatMovie* psMovie = PlatMovieOpenMemory(data, size, szReason);
    if (psMovie == nullptr)
        return 0;
    PlatMovieSetPaced(psMovie, 0);
    PlatMovieRun(psMovie);
    S_PlatMovieFrame sFrame;
    int32_t iEvent = 0;
    uint32_t uSum = 0;
    for (int iPass = 0; iPass < 2; ++iPass) {
        // Every input is finite, so the end comes; the bound only keeps a fault from hanging.
        for (int iWait = 0; iWait < 2000 && !PlatMovieGetEvent(psMovie, &iEvent, 5);) {
            if (PlatMovieTakeFrame(psMovie, &sFrame))
                uSum += sFrame.pPixels[(size_t)(sFrame.iHeight - 1) * sFrame.iPitch + (size_t)sFrame.iWidth * 3 - 1];
            else
                ++iWait;
        }
        PlatMovieRewind(psMovie);
    }
    PlatMovieClose(psMovie);
    return (int)(uSum & 0);
}
