// MPEG-1 movie writing for the data tools and the tests: RGB pictures in, a program stream
// (".mpg") or an elementary video stream (".m1v") out, in memory. The encoder runs on one
// thread with bit-exact flags and a fixed quantiser, so the same pictures always give the
// same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

struct S_PlatMovieEncoder;

enum PlatMovieContainer {
    PLATMOVIE_PROGRAM_STREAM = 0,  // ".mpg"
    PLATMOVIE_ELEMENTARY = 1,      // ".m1v"
};

// A new encoder for pictures of that size (even, 16 to 4095 on a side) at iFramesPerSecond
// (25 or 30) and quantiser iQuantiser (1 best to 31 smallest). NULL when refused.
S_PlatMovieEncoder* PlatMovieEncoderCreate(int32_t iWidth, int32_t iHeight, int32_t iFramesPerSecond,
                                           int32_t iQuantiser, int32_t iContainer);
// Adds one picture: iWidth x iHeight pixels of red, green, blue bytes, rows from the top,
// iPitch bytes apart. 1 ok, 0 failure.
int PlatMovieEncoderAddFrame(S_PlatMovieEncoder* psEncoder, const uint8_t* pRgb, int32_t iPitch);
// Flushes the stream and hands back the file's bytes (malloc'd; the caller frees them with
// free) and frees the encoder. 1 ok, 0 failure (nothing to free). NULL is refused.
int PlatMovieEncoderFinish(S_PlatMovieEncoder* psEncoder, uint8_t** ppData, size_t* puSize);
