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
#include "platform/os/os.h"
#include "platform/storage/storage.h"

namespace {

enum {
    FE_STRING_PUBLISHER_MOVIE = 3,
    FE_STRING_CREDITS_MOVIE = 12,
    FE_STRING_PROMO_MOVIE = 15,
    FE_STRING_INTRO_MOVIE = 18,
    FE_STRING_BACKGROUND_MOVIE = 19,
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

// Whether the file of the game path opens for reading.
bool FeFileOpens(const char* pszPath)
{
    char szNative[kMoviePathBytes];
    if (!PlatPathToNative(pszPath, szNative, sizeof(szNative)))
        return false;
    PlatStorageFile* psFile = PlatStorageFileOpen(szNative, "rb");
    if (psFile == NULL)
        return false;
    PlatStorageFileClose(psFile);
    return true;
}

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

void FeStartBackgroundMovie(void)
{
    TextureStreamSetImagePath(FeStringsGetString(FE_STRING_TEXTURE_FOLDER));
    BrushManagerFlush();
    TextureStreamSetBudget(kTextureStreamMenuBudget);
    // From here on the layouts' command bindings run.
    FeSetCommandHook(FeExecuteCommand);
    FeRoot* psRoot = FeGetRoot();
    // A movie still playing from an earlier start would be lost.
    if (psRoot->mpBackgroundMovie != NULL)
        MpegTextureDestroy(psRoot->mpBackgroundMovie);
    psRoot->mpBackgroundMovie = MpegTextureCreate();
    if (psRoot->mpBackgroundMovie == NULL) {
        LogPrintf("Error : (FeStartBackgroundMovie) : no movie object; the menus show the still picture\n");
        return;
    }
    MpegTextureSetWindow(psRoot->mpBackgroundMovie, g_hAppWindow);
    char szPath[kMoviePathBytes];
    if (!SettingsJoinRootPath(szPath, sizeof(szPath), FeStringsGetString(FE_STRING_BACKGROUND_MOVIE))) {
        LogPrintf("Error : (FeStartBackgroundMovie) : the movie's path is too long\n");
        return;
    }
    // The movie's own rasters would replace the still picture even when nothing plays.
    if (!FeFileOpens(szPath) ||
        MpegTextureOpen(psRoot->mpBackgroundMovie, szPath, TextureStreamGetLockedTexture("movie"),
                        kSmallMovieTexture) != 0)
        LogPrintf("Error : (FeStartBackgroundMovie) : %s does not play; the menus show the still picture\n", szPath);
}
