// Loading the whole match world into the scene record, in one fixed order. The shell's
// unload (GameUnloadMatch) takes it down again; every step here leaves what it loaded in
// place when a later step fails, for that unload to remove.
#include <cstdio>

#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/frame/frame.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/crowd/crowd.h"
#include "lib/scene/kit/kit.h"
#include "lib/scene/light/light.h"
#include "lib/scene/lighting/lighting.h"
#include "lib/scene/morph/morph.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/scene.h"
#include "lib/scene/scoreboard/scoreboard.h"
#include "lib/scene/screen/screen.h"
#include "lib/scene/shadow/shadow.h"
#include "lib/scene/team/team.h"
#include "lib/scene/venue/venue.h"
#include "lib/scene/weather/weather.h"
#include "lib/sound/sound.h"
#include "lib/system/enginestart/enginestart.h"
#include "lib/system/game/game.h"
#include "lib/system/gamestart/gamestart.h"
#include "lib/system/log/log.h"
#include "lib/system/movie/movie.h"
#include "lib/system/settings/settings.h"
#include "lib/system/timer/timer.h"

namespace {

constexpr int kAudioMatchLoading = 20;
constexpr int kVideoMovieString = 20;     // "Movies\vidscreen.m1v"
constexpr int kVideoMovieSize = 128;      // the screen texture's raster, 32-bit
constexpr int kVideoMovieDepth = 32;
constexpr int kLoadedTextureFilter = 6;   // trilinear
constexpr int kRenderFramesSkipped = 3;
constexpr float kAmbientGrey = 0.5f;

int Fail(const char* pszLine)
{
    LogPrintf("%s\n", pszLine);
    return 0;
}

// The venue's video screen shows the screen movie on its texture "zzz" (or "ZZZ"), given a
// raster of its own the movie can fill. Skipped when the texture is not there or the movie
// cannot be made.
void StartVideoScreenMovie(S_GameEngine* psEngine)
{
    RwTexture* pTexture = RwTexDictionaryFindNamedTexture(psEngine->pStadiumDictionary, "zzz");
    if (pTexture == NULL)
        pTexture = RwTexDictionaryFindNamedTexture(psEngine->pStadiumDictionary, "ZZZ");
    if (pTexture == NULL)
        return;
    RwRaster* pRaster = RwRasterCreate(kVideoMovieSize, kVideoMovieSize, kVideoMovieDepth, rwRASTERTYPETEXTURE);
    if (pRaster == NULL)
        return;
    if (RwRaster* pOld = RwTextureGetRaster(pTexture))
        RwRasterDestroy(pOld);
    RwTextureSetRaster(pTexture, pRaster);
    char szPath[512];
    if (!SettingsJoinRootPath(szPath, sizeof(szPath), FeStringsGetString(kVideoMovieString))) {
        LogPrintf("Error : (GameLoadAll) : the video screen's movie path is too long\n");
        return;
    }
    S_MpegTexture* psMovie = MpegTextureCreate();
    if (psMovie == NULL)
        return;
    MpegTextureSetWindow(psMovie, g_hAppWindow);
    // A movie that does not open leaves the screen showing its blank raster.
    if (!MpegTextureOpen(psMovie, szPath, pTexture, kVideoMovieSize)) {
        MpegTextureDestroy(psMovie);
        return;
    }
    FeGetRoot()->mpBackgroundMovie = psMovie;
}

void RegisterDebugChannels(void)
{
    DebugPadReset();
    DebugPadRegister(0, "Camera", 1);
    DebugPadRegister(1, "Game", 1);
    DebugPadRegister(2, "Player", 1);
    DebugPadRegister(3, "Vistel", 1);
    DebugPadSetAll(1);
}

// Both sides of the match record have their eleven. A side the database could not fill
// (its file damaged or cut short) would take the field with nobody to bowl or bat.
bool SidesAreFull(void)
{
    const CRICKETMATCH* psMatch = MatchGetRecord();
    bool bFull = true;
    for (int iSide = 0; iSide < 2; ++iSide) {
        const int iPlaying = MatchTeamCountPlaying(&psMatch->m_asTeam[iSide]);
        if (iPlaying != kLineupSize) {
            LogPrintf("Error : (GameLoadAll) : side %d (team %d) has %d of its %d players!\n", iSide,
                      MatchSetupGetTeamId(iSide), iPlaying, kLineupSize);
            bFull = false;
        }
    }
    return bFull;
}

// Every player of the team has a skeleton to pose: a player without one would stand in
// his first place for ever, and the play waiting on him with him.
bool PlayersHaveSkeletons(S_GameEngine* psEngine)
{
    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot)
        if (engineGetPlayerHierarchy(psEngine, iSlot) == NULL)
            return false;
    return true;
}

void FreeKitFolders(char* pszA, char* pszB)
{
    if (pszA != NULL)
        RwFree(pszA);
    if (pszB != NULL)
        RwFree(pszB);
}

}  // namespace

int GameLoadAll(void)
{
    S_Game* psGame = theGame();
    S_GameEngine* psEngine = psGame->Engine;
    const int bLimited = GameIsUnlimitedOversOrPractice() ? 0 : 1;

    engineDestroyAllLights(psEngine);
    engineSetBannerFont(FeGetRoot()->mpBodyFont);
    LoadAnimations(psEngine);
    GameAudioEvent(kAudioMatchLoading);
    if (!LoadStadium(psEngine, MatchSetupGetStadium()))
        return Fail("Error : (GameLoadAll) : Failed to LoadStadium!");
    ReplayCreate();
    RpWorldAddCamera(psEngine->World, psEngine->MainCamera);
    if (psGame->pCameraDirector == NULL) {
        psGame->pCameraDirector = static_cast<S_CameraDirector*>(engineMalloc(sizeof(S_CameraDirector)));
        if (psGame->pCameraDirector != NULL)
            CameraDirectorInit(psGame->pCameraDirector);
    }
    LoadPlayerTextures(psEngine);
    LoadBatTextures(psEngine);
    if (!LoadVideo(psEngine, MatchSetupGetStadium()))
        return Fail("Error : (GameLoadAll) : Failed to Load Video!");
    if (psGame->Settings.VideoScreens != 0 && !MatchSetupIsPractice() && psEngine->pStadiumDictionary != NULL)
        StartVideoScreenMovie(psEngine);
    if (!CreateFloodLights(psEngine, MatchSetupGetStadium()))
        return Fail("Error : (GameLoadAll) : Failed to Create Flood Lights!");
    if (!CreateAnimatedStadiumFlags(psEngine, MatchSetupGetStadium()))
        return Fail("Error : (GameLoadAll) : Failed to Create Aniamted Stadium Flags!");
    GameSetStadiumWind(psEngine);
    if (!LoadPitch(psEngine, MatchSetupGetStadium(), MatchSetupGetPitch()))
        return Fail("Error : (GameLoadAll) : Failed to LoadPitch!");
    if (!LoadSky(psEngine, MatchSetupGetStadium(), MatchSetupGetSky()))
        return Fail("Error : (GameLoadAll) : Failed to LoadSky!");
    psEngine->pWeatherEffect = engineWeatherWiseCreate(psEngine, 1);
    if (!LoadBall(psEngine, MatchSetupGetStadium(), 0, static_cast<uint8_t>(bLimited)))
        return Fail("Error : (GameLoadAll) : Failed to LoadBall!");
    if (!LoadBoundary(psEngine, MatchSetupGetStadium()))
        return Fail("Error : (GameLoadAll) : Failed to LoadBoundary!");
    if (!LoadStumps(psEngine, MatchSetupGetStadium(), static_cast<uint8_t>(bLimited)))
        return Fail("Error : (GameLoadAll) : Failed to LoadStumps!");
    if (!LoadBowlingCursor(psEngine))
        return Fail("Error : (GameLoadAll) : Failed to LoadBowlingCursor!");
    if (!LoadPlayerCursor(psEngine))
        return Fail("Error : (GameLoadAll) : Failed to LoadPlayerCursor!");
    if (!LoadCrowd(psEngine, MatchSetupGetStadium()))
        return Fail("Error : (GameLoadAll) : Failed to LoadCrowd!");
    psEngine->LightSlots[0] = engineCreateAmbientLight(psEngine->World, kAmbientGrey, kAmbientGrey, kAmbientGrey, 1.0f);
    if (psEngine->LightSlots[0] == NULL) {
        LogPrintf("Error : (GameLoadAll) : Failed to load ambient light\n");
        engineDestroyAllLights(psEngine);
        return 0;
    }
    if (!LoadMainLights(psEngine)) {
        engineDestroyAllLights(psEngine);
        return 0;
    }
    DustCreate(psEngine);
    if (char* pszBatHeld = GetDataPath(SCENE_BAT_HELD_FILE)) {
        LoadBatHeldKeys(psEngine, pszBatHeld);
        RwFree(pszBatHeld);
    }
    LoadKitNumbers(psEngine);

    char* pszKitA = NULL;
    char* pszKitB = NULL;
    if (MatchSetupGetTournamentType() == kSetupPracticeCompetition) {
        pszKitA = GetPracticeKitPath();
        pszKitB = GetPracticeKitPath();
    } else {
        pszKitA = GetTeamKitPath(MatchSetupGetTeamId(0), MatchSetupGetKitKind());
        pszKitB = GetTeamKitPath(MatchSetupGetTeamId(1), MatchSetupGetKitKind());
    }
    const int bKits = pszKitA != NULL && pszKitB != NULL && LoadTeamUniforms(psEngine, pszKitA, pszKitB);
    if (!bKits) {
        FreeKitFolders(pszKitA, pszKitB);
        return Fail("Error : (gameLoadAll) : Failed to LoadTeamUniforms!");
    }
    // The player team plays the two sides, and every pose of its players starts from the base
    // pose: without the base pose, the sides' players or a skeleton for each, nobody moves.
    if (!AnimationBasePoseReady(psEngine)) {
        FreeKitFolders(pszKitA, pszKitB);
        return Fail("Error : (GameLoadAll) : Failed to load the base pose!");
    }
    psEngine->TeamObject = SidesAreFull() ? engineCreateTeam(psEngine) : NULL;
    FreeKitFolders(pszKitA, pszKitB);
    if (psEngine->TeamObject == NULL || !PlayersHaveSkeletons(psEngine))
        return Fail("Error : (gameLoadAll) : Failed to load team data!");
    if (!LoadingSyncDefaultUniforms(psEngine))
        return Fail("Error : (gameLoadAll) : Failed to LoadingSyncDefaultUniforms!");

    PickUmpires();
    GameSetUmpireTextures();
    engineCreateShadows(psEngine);
    engineBuildWorldShadow(psEngine);
    RegisterDebugChannels();
    OverlayCameraInit(psEngine->MainCamera, psEngine->World);
    if (char* pszCameras = GetDataPath(SCENE_CAMERA_OPTIONS_FILE)) {
        CameraLoadOptions(&psGame->sCameraOptions, pszCameras);
        RwFree(pszCameras);
    }
    LightingLoad();
    LightingApplyTimeOfDay(psGame);
    ReplayLoadCameraOptions();
    ReplayReset();
    StadiumScoreboardLoad(MatchSetupGetStadium());
    RwTexDictionary* const apFiltered[] = {psEngine->apKitDictionaries[0], psEngine->apKitDictionaries[1],
                                           psEngine->pNumbersDictionary, psEngine->pPlayersDictionary};
    for (RwTexDictionary* pDictionary : apFiltered)
        if (pDictionary != NULL)
            engineSetDictionaryTextureFilter(pDictionary, kLoadedTextureFilter);
    GameSkipRenderFrames(kRenderFramesSkipped);
    return 1;
}

// The match world loads no instanced model and no last model: the venue's files name none,
// so the render's two slots for them are always empty.
S_InstanceList* engineGetInstanceList(S_GameEngine* psEngine) { return NULL; }
void engineRenderInstanced(S_GameEngine* psEngine, S_InstanceList* psList) {}
RpClump* engineGetLastModel(S_GameEngine* psEngine) { return NULL; }
