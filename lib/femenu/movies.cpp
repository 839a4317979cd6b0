// The front end's full-screen movies, played from the data folder on disk.
#include <cstdio>

#include "lib/femenu/femenu.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/movie/movie.h"
#include "lib/system/settings/settings.h"

namespace {

enum {
    FE_STRING_PUBLISHER_MOVIE = 3,
    FE_STRING_TEXTURE_FOLDER = 21,
};

// The publisher movie texture is 512 on a side.
constexpr int kPublisherMovieSize = 512;
constexpr size_t kMoviePathBytes = 512;

// Creates a movie object, plays the movie named by the front-end string and destroys it.
void FePlayMovieFile(S_MpegTexture* psMovie, int32_t iString, int bSkippable, int iSize)
{
    if (psMovie == NULL) {
        LogPrintf("Error : Failed to run Movie!\n");
        return;
    }
    MpegTextureSetWindow(psMovie, g_hAppWindow);
    char szPath[kMoviePathBytes];
    snprintf(szPath, sizeof(szPath), "%s%s", SettingsGetRootPath(), FeStringsGetString(iString));
    MpegTexturePlayFullScreen(psMovie, szPath, bSkippable, iSize);
    MpegTextureDestroy(psMovie);
}

}  // namespace

void FePlayPublisherMovie(void)
{
    FePlayMovieFile(MpegTextureCreate(), FE_STRING_PUBLISHER_MOVIE, 0, kPublisherMovieSize);
    TextureStreamSetImagePath(FeStringsGetString(FE_STRING_TEXTURE_FOLDER));
}
