// The movie layer for a headless program that plays matches and never shows a movie: every
// movie fails to open, as a missing file does, and the rest are the layer's answers for no
// movie. Linked before the real layer, it keeps the movie decoder's libraries (and their
// hundred-odd dependencies, a third of a second to load and relocate) out of the program.
#include <cstdio>

#include "platform/movie/movie.h"

namespace {

S_PlatMovie* MovieNone(char* pszReason)
{
    if (pszReason != nullptr)
        snprintf(pszReason, kPlatMovieReasonBytes, "this program plays no movies");
    return nullptr;
}

}  // namespace

S_PlatMovie* PlatMovieOpenFile(const char*, char* pszReason)
{
    return MovieNone(pszReason);
}

S_PlatMovie* PlatMovieOpenMemory(const void*, size_t, char* pszReason)
{
    return MovieNone(pszReason);
}

void PlatMovieClose(S_PlatMovie*) {}

int PlatMovieGetInfo(const S_PlatMovie*, S_PlatMovieInfo*)
{
    return 0;
}

int PlatMovieRun(S_PlatMovie*)
{
    return 0;
}

int PlatMoviePause(S_PlatMovie*)
{
    return 0;
}

int PlatMovieIsRunning(const S_PlatMovie*)
{
    return 0;
}

void PlatMovieSetPaced(S_PlatMovie*, int) {}

int PlatMovieTakeFrame(S_PlatMovie*, S_PlatMovieFrame*)
{
    return 0;
}

uint32_t PlatMovieFramesDecoded(const S_PlatMovie*)
{
    return 0;
}

uint32_t PlatMovieFramesDropped(const S_PlatMovie*)
{
    return 0;
}

int PlatMovieGetEvent(S_PlatMovie*, int32_t*, uint32_t)
{
    return 0;
}

int PlatMovieRewind(S_PlatMovie*)
{
    return 0;
}
