// The front end's full-screen movies, played from the data folder on disk.
#include <cstdio>

#include "engine/world/world.h"
#include "lib/femenu/femenu.h"
#include "lib/sound/sound.h"
#include "lib/system/enginestart/enginestart.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/movie/movie.h"
#include "lib/system/settings/settings.h"

namespace {

enum {
    FE_STRING_PUBLISHER_MOVIE = 3,
    FE_STRING_CREDITS_MOVIE = 12,
    FE_STRING_PROMO_MOVIE = 15,
    FE_STRING_INTRO_MOVIE = 18,
    FE_STRING_TEXTURE_FOLDER = 21,
};

// The game's audio steps aside while a movie plays, and comes back after.
enum {
    AUDIO_EVENT_MOVIE_ENDED = 8,
    AUDIO_EVENT_MOVIE_STARTS = 9,
};

constexpr int kLargeMovieTexture = 512;
constexpr int kSmallMovieTexture = 256;
constexpr size_t kMoviePathBytes = 512;

// Plays the movie named by the front-end string on a movie object made here, then destroys
// it.
void FePlayMovieFile(S_MpegTexture* psMovie, int32_t iString, int bSkippable, int iSize)
{
    if (psMovie == NULL) {
        LogPrintf("Error : Failed to run Movie!\n");
        return;
    }
    MpegTextureSetWindow(psMovie, g_hAppWindow);
    char szPath[kMoviePathBytes];
    if (SettingsJoinRootPath(szPath, sizeof(szPath), FeStringsGetString(iString)))
        MpegTexturePlayFullScreen(psMovie, szPath, bSkippable, iSize);
    else
        LogPrintf("Error : (FePlayMovieFile) : the path of movie %d is too long\n", iString);
    MpegTextureDestroy(psMovie);
}

// The movies reached from the menus: skippable, with the audio held around them, and the
// front end's empty world made again with the main camera in it, since the front end is
// loaded next.
void FePlayMenuMovie(int32_t iString, int iSize)
{
    S_MpegTexture* psMovie = MpegTextureCreate();
    GameAudioEvent(AUDIO_EVENT_MOVIE_STARTS);
    FePlayMovieFile(psMovie, iString, 1, iSize);
    GameAudioEvent(AUDIO_EVENT_MOVIE_ENDED);
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine != NULL) {
        engineCreateEmptyWorld(psEngine);
        if (psEngine->World != NULL && psEngine->MainCamera != NULL)
            RpWorldAddCamera(psEngine->World, psEngine->MainCamera);
    }
    TextureStreamSetImagePath(FeStringsGetString(FE_STRING_TEXTURE_FOLDER));
}

}  // namespace

void FePlayPublisherMovie(void)
{
    FePlayMovieFile(MpegTextureCreate(), FE_STRING_PUBLISHER_MOVIE, 0, kLargeMovieTexture);
    TextureStreamSetImagePath(FeStringsGetString(FE_STRING_TEXTURE_FOLDER));
}

void FePlayIntroMovie(void)
{
    FePlayMenuMovie(FE_STRING_INTRO_MOVIE, kLargeMovieTexture);
}

void FePlayCreditsMovie(void)
{
    FePlayMenuMovie(FE_STRING_CREDITS_MOVIE, kLargeMovieTexture);
}

void FePlayPromoMovie(void)
{
    FePlayMenuMovie(FE_STRING_PROMO_MOVIE, kSmallMovieTexture);
}
