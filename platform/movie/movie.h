// MPEG-1 movies decoded on a worker thread: program streams (".mpg") and elementary video
// streams (".m1v") from a file or from memory, through one code path. The worker paces the
// frames at the movie's rate, converts each to 24-bit pixels in the layer's own memory and
// hands the newest one over under a lock; the caller (the main thread) takes it whenever it
// likes and copies it where it needs it. The end of the stream is reported as an event, and
// the movie then waits until it is rewound or closed.
//
// Movie files are untrusted: anything that is not an MPEG video stream with a first frame
// that decodes, at most kPlatMovieMaxSide on a side, fails to open with a reason; frames
// that fail to decode later are dropped. The layer never logs: reasons are handed back.
#pragma once

#include <cstddef>
#include <cstdint>

struct S_PlatMovie;

// Largest width or height accepted, in pixels.
constexpr int32_t kPlatMovieMaxSide = 4096;
// Longest open-failure reason, terminator included.
constexpr size_t kPlatMovieReasonBytes = 160;

// What the decoder settled on when the movie opened. Frames are 24-bit pixels in blue,
// green, red byte order, rows from the top, each row iPitch bytes: width x 3 rounded up to
// a multiple of 4.
struct S_PlatMovieInfo {
    int32_t iWidth;
    int32_t iHeight;
    int32_t iPitch;
    float fFramesPerSecond;
};

// One decoded frame as the caller sees it. pPixels stays valid and unchanged until the
// next PlatMovieTakeFrame or PlatMovieClose of the same movie.
struct S_PlatMovieFrame {
    const uint8_t* pPixels;
    int32_t iWidth;
    int32_t iHeight;
    int32_t iPitch;
    uint32_t uIndex;  // frames handed over since the movie opened (or was rewound), from 0
};

// Events, taken one at a time.
enum PlatMovieEvent {
    PLATMOVIE_EVENT_COMPLETE = 1,     // the stream played to its end
    PLATMOVIE_EVENT_ERRORABORT = 3,   // reading the stream failed; no more frames come
};

// Opens a movie file (a game path: backslashes allowed) or a copy of an in-memory file.
// The movie is open and paused, its first frame already waiting to be taken. NULL on
// failure, with the reason in pszReason (kPlatMovieReasonBytes; may be NULL).
S_PlatMovie* PlatMovieOpenFile(const char* pszPath, char* pszReason);
S_PlatMovie* PlatMovieOpenMemory(const void* pData, size_t uSize, char* pszReason);
// Stops the worker and frees everything. NULL is ignored.
void PlatMovieClose(S_PlatMovie* psMovie);

// The negotiated size; 1, or 0 for NULL.
int PlatMovieGetInfo(const S_PlatMovie* psMovie, S_PlatMovieInfo* psInfo);

// Playing. Run starts or resumes the worker's clock; Pause holds it (the newest frame stays
// available). 1, or 0 for NULL.
int PlatMovieRun(S_PlatMovie* psMovie);
int PlatMoviePause(S_PlatMovie* psMovie);
// 1 while running (also after the end of the stream until paused), else 0.
int PlatMovieIsRunning(const S_PlatMovie* psMovie);
// Frames come as fast as they decode instead of at the movie's rate (bPaced 0): for tools
// and tests that want every frame without waiting.
void PlatMovieSetPaced(S_PlatMovie* psMovie, int bPaced);

// Takes the newest frame not taken yet: 1 and *psFrame filled, 0 when there is none.
int PlatMovieTakeFrame(S_PlatMovie* psMovie, S_PlatMovieFrame* psFrame);
// Frames decoded and handed over since open or the last rewind (taken or not).
uint32_t PlatMovieFramesDecoded(const S_PlatMovie* psMovie);
// Frames that failed to decode and were dropped since open.
uint32_t PlatMovieFramesDropped(const S_PlatMovie* psMovie);

// Takes one pending event, waiting up to uTimeoutMs (0: do not wait): 1 and *piCode set,
// or 0 when none came.
int PlatMovieGetEvent(S_PlatMovie* psMovie, int32_t* piCode, uint32_t uTimeoutMs);
// Moves back to the start: the next frame decoded is the first, the frame count starts
// again from 0, and pending events are dropped. The worker carries it out before its next
// frame; a stream that cannot go back reports PLATMOVIE_EVENT_ERRORABORT. 1, or 0 for NULL.
int PlatMovieRewind(S_PlatMovie* psMovie);
