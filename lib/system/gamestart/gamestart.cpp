// The start-up, shutdown, match entry and match unload chains. Each is one list of calls in
// the order the owners of the objects need: change the order only with the owners' rules
// in front of you.
#include "lib/system/gamestart/gamestart.h"

#include <cstdio>
#include <cstring>

#include "engine/plugin/team/team.h"
#include "engine/src/rwcore.h"
#include "engine/tool/2d/2d.h"
#include "engine/tool/charse/charse.h"
#include "engine/world/world.h"
#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "lib/fielder/fielder.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/match/pending/pending.h"
#include "lib/match/rain/rain.h"
#include "lib/match/delivery/delivery.h"
#include "lib/match/endball/endball.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/teams/teams.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/sound/sound.h"
#include "lib/system/enginestart/enginestart.h"
#include "lib/system/flow/flow.h"
#include "lib/system/game/game.h"
#include "lib/system/gamestart/gamestart_local.h"
#include "lib/system/log/log.h"
#include "lib/system/memory/memory.h"
#include "lib/system/pack/pack.h"
#include "lib/system/pad/pad.h"
#include "lib/system/settings/settings.h"
#include "lib/system/storage/storage.h"
#include "lib/system/timer/timer.h"
#include "lib/tournament/tournament.h"

namespace {

// Game audio events the chains raise.
constexpr int kAudioStartSoundSystem = 10;
constexpr int kAudioMatchUnloaded = 21;
constexpr int kAudioMatchEntered = 30;

// Unlock bits that start cleared whatever the unlock reset set.
constexpr uint32_t kUnlocksClearedAtStart = 0x80000u | 0x1000000u;

// Animation numbers whose slots the start-up empties: the match's own animations. The
// range between belongs to the front end's player viewer, which keeps it.
constexpr int kMatchAnimationsLowEnd = 600;     // 0..599
constexpr int kMatchAnimationsHighStart = 1800; // 1800..2599
constexpr int kFirstDirectionalLight = 1;       // slot 0 is the ambient light

// Where a saved match resumes (the match record's resume point).
constexpr uint32_t kResumeEndOfOver = 1;
constexpr uint32_t kResumeEndOfInnings = 2;
// The numbers the resume logs after "GameInitOneTime", one per resume point.
constexpr int kResumeLogEndOfOver = 333;
constexpr int kResumeLogEndOfInnings = 381;

constexpr uint32_t kDifficultyHard = 2;

constexpr int kCutSceneMatchOpening = 17;
constexpr float kCutSceneMatchOpeningSeconds = 999999.0f;  // ends by its own script

// Stadium flags: morphs 100 to 103 are the wind's; channel 0 carries them.
constexpr int kWindFlagChannel = 0;
constexpr int kWindFirstMorph = 100;
constexpr int kWindMorphs = 4;

// The umpires' shirts: players 13 and 14 of the team object, three levels of detail. The
// shirts are read from element 4 (the umpire's body) of the team's dictionary; the two
// numbers passed with it in the player's place are not looked at.
constexpr int kUmpireFirstPlayer = SLOT_BOWLER_END_UMPIRE;
constexpr int kUmpireSecondPlayer = SLOT_SQUARE_LEG_UMPIRE;
constexpr int kUmpireShirtPartA = 1037;
constexpr int kUmpireShirtPartB = 1038;
constexpr int kUmpireShirtPartKind = 4;
constexpr int kUmpireLevelsOfDetail = 3;
const char kszUmpireShirtPlain[] = "ump";
const char kszUmpireShirtLimitedOvers[] = "umpx";

// Debug channels of the current pad that drive the free camera.
constexpr int kDebugChannelFreeCamera = 3;
constexpr int kDebugChannelPlay = 0;

// The tuning files, in the order they are read, each into its record of the batting tables.
const char* const kapszOneDayConfigs[kOneDayConfigs] = {
    PACK_DATA_ROOT "\\configs\\oneday10.cfg",
    PACK_DATA_ROOT "\\configs\\oneday20.cfg",
    PACK_DATA_ROOT "\\configs\\oneday45.cfg",
    PACK_DATA_ROOT "\\configs\\oneday50.cfg",
};
const char* const kapszDifficultyConfigs[kDifficultyConfigs] = {
    PACK_DATA_ROOT "\\configs\\l_easy.cfg", PACK_DATA_ROOT "\\configs\\l_normal.cfg",
    PACK_DATA_ROOT "\\configs\\l_hard.cfg", PACK_DATA_ROOT "\\configs\\u_easy.cfg",
    PACK_DATA_ROOT "\\configs\\u_normal.cfg", PACK_DATA_ROOT "\\configs\\u_hard.cfg",
};
const char kszFieldPhysicsConfig[] = PACK_DATA_ROOT "\\configs\\field_physics.cfg";

// ---------------------------------------------------------------------------------------
// The engine's file interface over the pack

RwBool PackExists(const RwChar* pszName)
{
    return hpf_exists(pszName);
}
void* PackOpen(const RwChar* pszName, const RwChar* pszMode)
{
    return hpf_open(pszName, pszMode);
}
int PackClose(void* pHandle)
{
    return hpf_close(static_cast<S_HpfFile*>(pHandle));
}
size_t PackRead(void* pBuffer, size_t uSize, size_t uCount, void* pHandle)
{
    return hpf_read(pBuffer, uSize, uCount, static_cast<S_HpfFile*>(pHandle));
}
RwChar* PackGets(RwChar* pBuffer, int iMaxLen, void* pHandle)
{
    return hpf_gets(pBuffer, iMaxLen, static_cast<S_HpfFile*>(pHandle));
}
int PackEof(void* pHandle)
{
    return hpf_eof(static_cast<S_HpfFile*>(pHandle));
}
int PackSeek(void* pHandle, long lOffset, int iOrigin)
{
    return hpf_seek(static_cast<S_HpfFile*>(pHandle), lOffset, iOrigin);
}
long PackTell(void* pHandle)
{
    return hpf_tell(static_cast<S_HpfFile*>(pHandle));
}

// The pack becomes the engine's file interface before it is opened, so that a missing pack
// leaves every engine open failing with the pack's own log line rather than reading loose
// files from the disk. 1 when the pack is open and indexed.
int InstallDataPack(void)
{
    if (RwEngineInstance != NULL)
        GameInstallPackFileFunctions(RwOsGetFileInterface());
    return hpf_install(SettingsGetPackFile());
}

// Empties the scene record's match objects: between matches they are all NULL, so that
// the match load starts from nothing and the unload releases nothing twice.
void ResetSceneRecord(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return;
    psEngine->pSceneDictionary = NULL;
    psEngine->BallModel = NULL;
    psEngine->pBallDictionary = NULL;
    psEngine->TeamObject = NULL;
    psEngine->pWeatherEffect = NULL;
    psEngine->pFloodLights = NULL;
    psEngine->pUmpireDictionary = NULL;
    psEngine->FrameTime = 0.0f;
    psEngine->iTeamPartWord = -1;
    for (int i = 0; i < kMatchAnimationsLowEnd; ++i)
        psEngine->AnimationList[i] = NULL;
    for (int i = kMatchAnimationsHighStart; i < kAnimationSlots; ++i)
        psEngine->AnimationList[i] = NULL;
    for (int i = kFirstDirectionalLight; i < kLightSlots; ++i)
        psEngine->LightSlots[i] = NULL;
    for (S_EnginePlayer& sPlayer : psEngine->EnginePlayers) {
        sPlayer.pAC = NULL;
        sPlayer.pNextAC = NULL;
        sPlayer.iFaceMorphActive = -1;
        sPlayer.iFaceMorphIndex = 0;
        sPlayer.iId = 0;
    }
    memset(psEngine->asFlagSlots, 0, sizeof(psEngine->asFlagSlots));
}

// The players in play of a match saved at the end of an over or an innings: the scorecard
// rows of that innings, the bowling side's six bowling options found in its bowling row,
// the two bowlers by their roles and the two batsmen by their status.
void RebuildPlayersInPlay(CRICKETMATCH* pMatch, int iInnings, int iLogNumber)
{
    MatchSetBattingCard(pMatch, iInnings);
    MatchSetBowlingCard(pMatch, iInnings);
    LogPrintf("%s %d\n", "GameInitOneTime", iLogNumber);
    CRICKETPLAYER* pBattingRow = MatchGetBattingCard(pMatch);
    CRICKETPLAYER* pBowlingRow = MatchGetBowlingCard(pMatch);
    const MATCHTEAM* pBowlingSide = MatchGetSide(pMatch, MatchGetBowlingTeam(pMatch, iInnings));
    for (int k = 0; k < kLineupBowlers; ++k) {
        int iId = pBowlingSide->m_asBowlerIds[k];
        LogPrintf("looking for %d %d\n", iId, k);
        MatchSetBowlerOption(pMatch, k, ScorecardFindPlayer(pBowlingRow, iId));
    }
    MatchSetBowler1(pMatch, ScorecardFindByType(pBowlingRow, FIELDROLE_BOWLING, 0));
    MatchSetBowler2(pMatch, ScorecardFindByType(pBowlingRow, FIELDROLE_OTHER_END, 0));
    MatchSetBatsman1(pMatch, ScorecardFindByType(pBattingRow, BATTER_STRIKER, 1));
    MatchSetBatsman2(pMatch, ScorecardFindByType(pBattingRow, BATTER_NONSTRIKER, 1));
}

// Entry into a match resumed from a save: the kit of the innings, the computer flags from
// the controllers, the players in play, and the end-of-over or end-of-innings state.
void ResumeSavedMatch(S_Game* psGame, CRICKETMATCH* pMatch)
{
    SyncTeamUniforms(psGame->Engine, MatchIsHomeTeamBatting(pMatch));
    psGame->abSideCpu[SIDE_BATTING] = psGame->apControllerPads[CONTROLLER_STRIKER] == NULL ? 1 : 0;
    psGame->abSideCpu[SIDE_BOWLING] = psGame->apControllerPads[CONTROLLER_BOWLER] == NULL ? 1 : 0;

    const int iInnings = pMatch->m_cInnings;
    if (pMatch->m_iResumePoint == kResumeEndOfOver) {
        RebuildPlayersInPlay(pMatch, iInnings, kResumeLogEndOfOver);
        GameStateSet(GS_ENTER_END_OF_OVER);
    } else if (pMatch->m_iResumePoint == kResumeEndOfInnings) {
        // The innings that has just ended; the next innings' start picks its own openers,
        // so the batsmen only need to name two records of a batting row.
        RebuildPlayersInPlay(pMatch, iInnings - 1, kResumeLogEndOfInnings);
        MatchSetBatsman1(pMatch, &pMatch->m_asBatting[0][0]);
        MatchSetBatsman2(pMatch, &pMatch->m_asBatting[0][1]);
        GameStateSet(GS_ENTER_END_OF_INNINGS);
    }

    pMatch->m_iResumePoint = 0;
    OverSetUp();
    pMatch->m_iResumed = 0;
    GameAudioEvent(kAudioMatchEntered);
    // The over set-up and the fielding start both settle the direction; the saved one wins.
    psGame->iZDir = pMatch->m_iSavedDirection;
    FieldingInit();
    psGame->iZDir = pMatch->m_iSavedDirection;
}

int AnyControllerSet(const S_Game* psGame)
{
    for (const S_Pad* psPad : psGame->apControllerPads)
        if (psPad != NULL)
            return 1;
    return 0;
}

// Each slot's current controller, then the one queued behind it when a change-over was
// under way.
void DestroyPlayerControllers(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return;
    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
        engineDestroyAnimationControl(psEngine, iSlot);
        S_EnginePlayer& sPlayer = psEngine->EnginePlayers[iSlot];
        if (sPlayer.pNextAC != NULL) {
            sPlayer.pAC = sPlayer.pNextAC;
            sPlayer.pNextAC = NULL;
            engineDestroyAnimationControl(psEngine, iSlot);
        }
    }
}

// The ball's own unload leaves its dictionary to the match unload.
void DestroyBallDictionary(S_GameEngine* psEngine)
{
    if (psEngine == NULL || psEngine->pBallDictionary == NULL)
        return;
    RwTexDictionaryDestroy(psEngine->pBallDictionary);
    psEngine->pBallDictionary = NULL;
}

void DestroyWeatherEffect(S_GameEngine* psEngine)
{
    engineWeatherWiseDestroy(psEngine, psEngine != NULL ? psEngine->pWeatherEffect : NULL);
    if (psEngine != NULL)
        psEngine->pWeatherEffect = NULL;
}

void RemoveMainCameraFromWorld(S_GameEngine* psEngine)
{
    if (psEngine != NULL)
        RpWorldRemoveCamera(psEngine->World, psEngine->MainCamera);
}

// The video-screen movie is the front end's, but the match holds it while screens show it.
void DestroyBackgroundMovie(void)
{
    FeRoot* psRoot = FeGetRoot();
    if (psRoot->mpBackgroundMovie == NULL)
        return;
    MpegTextureDestroy(psRoot->mpBackgroundMovie);
    psRoot->mpBackgroundMovie = NULL;
}

void FreeCameraDirector(S_Game* psGame)
{
    engineFree(psGame->pCameraDirector);
    psGame->pCameraDirector = NULL;
}

// Gives both umpires' shirts on the materials of one level of detail the chosen texture,
// where they still wear the plain one. 0 when the walk has to stop here.
int DressUmpiresAtLevel(RpTeam* pTeam, int iLevel, RwTexture* pShirt)
{
    RpGeometry* pGeometryA = engineGetPlayerPartGeometry(pTeam, iLevel, kUmpireShirtPartA, kUmpireShirtPartKind);
    RpGeometry* pGeometryB = engineGetPlayerPartGeometry(pTeam, iLevel, kUmpireShirtPartB, kUmpireShirtPartKind);
    if (pGeometryA == NULL || pGeometryB == NULL)
        return 0;
    const int iMaterials = RpGeometryGetNumMaterials(pGeometryA);
    for (int i = 0; i < iMaterials; ++i) {
        RpTeamPlayer* pUmpireA = RpTeamGetPlayer(pTeam, kUmpireFirstPlayer);
        RpTeamPlayer* pUmpireB = RpTeamGetPlayer(pTeam, kUmpireSecondPlayer);
        if (pUmpireA == NULL || pUmpireB == NULL)
            return 0;
        RpMaterial* pMaterialA = RpGeometryGetMaterial(pGeometryA, i);
        RpMaterial* pMaterialB = RpGeometryGetMaterial(pGeometryB, i);
        if (pMaterialA == NULL || pMaterialB == NULL)
            return 0;
        RwTexture* pTextureA = RpTeamMaterialGetPlayerTexture(pMaterialA, pUmpireA);
        RwTexture* pTextureB = RpTeamMaterialGetPlayerTexture(pMaterialB, pUmpireB);
        if (pTextureA == NULL || pTextureB == NULL)
            return 0;
        const char* pszName = RwTextureGetName(pTextureA);
        if (pszName != NULL && strcmp(pszName, kszUmpireShirtPlain) == 0) {
            RpTeamMaterialSetPlayerTexture(pMaterialA, pUmpireA, pShirt);
            RpTeamMaterialSetPlayerTexture(pMaterialB, pUmpireB, pShirt);
        }
    }
    return 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Helpers shared with the module's own files

void GameInstallPackFileFunctions(RwFileFunctions* psFunctions)
{
    if (psFunctions == NULL)
        return;
    psFunctions->pfnExists = PackExists;
    psFunctions->pfnOpen = PackOpen;
    psFunctions->pfnClose = PackClose;
    psFunctions->pfnRead = PackRead;
    psFunctions->pfnGets = PackGets;
    psFunctions->pfnEof = PackEof;
    psFunctions->pfnSeek = PackSeek;
    psFunctions->pfnTell = PackTell;
}

const char* GameUmpireShirtTextureName(const CRICKETMATCH* pMatch)
{
    return pMatch->m_sOversLimit != -1 ? kszUmpireShirtLimitedOvers : kszUmpireShirtPlain;
}

// ---------------------------------------------------------------------------------------
// Start-up and shutdown

int GameStartUp(void)
{
    S_GameEngine* psEngine = theGameEngine();
    GameAudioEvent(kAudioStartSoundSystem);
    const int bPackInstalled = InstallDataPack();
    ResetSceneRecord(psEngine);
    engineClearCrowd(psEngine);
    if (psEngine != NULL)
        BallInitStyle(&psEngine->Ball, 0);
    DebugDrawInit();
    MatchInitForPlay(MatchGetRecord());
    TextureStreamInit();
    BrushManagerInit();
    FeFontsLoad();
    UnlockSet(kUnlocksClearedAtStart, 0);
    // Without its pack the game has nothing to show or play. The chain still runs to its
    // end, so that the shutdown undoes it as after any start-up.
    if (!bPackInstalled) {
        LogPrintf("Error : (GameStartUp) : Failed to open the data pack %s!\n", SettingsGetPackFile());
        return 0;
    }
    return 1;
}

void GameShutdown(void)
{
    S_Game* psGame = theGame();
    // A match still loaded (the window closed during play) is unloaded first: its models
    // must not outlive the plugins that destroy them when the engine stops.
    if (psGame->Engine != NULL)
        GameUnloadMatch();
    // Closed from the menus, or after a load that failed: the front end still holds them.
    FeShutdown();
    FeFontsRelease();
    BrushManagerShutdown();
    TextureStreamShutdown();
    MemBlockRelease();
    DebugDrawShutdown();
    SoundClose();
    // The world the scene holds (the empty one from start-up) goes before the record that
    // points at it; left alone it would outlive the engine.
    S_GameEngine* psEngine = psGame->Engine;
    if (psEngine != NULL && psEngine->World != NULL) {
        RpWorldRemoveCamera(psEngine->World, psEngine->MainCamera);
        RpWorldDestroy(psEngine->World);
        psEngine->World = NULL;
    }
    engineFree(psGame->Engine);
    psGame->Engine = NULL;
    PadShutdown();
    Rt2dClose();
    RtCharsetClose();
    RwEngineStop();
    RwEngineClose();
    RwEngineTerm();
    hpf_shutdown();
    engineReleaseScratchBlock();
}

// ---------------------------------------------------------------------------------------
// Match entry and unload

void GameInitOneTime(void)
{
    S_Game* psGame = theGame();
    CRICKETMATCH* pMatch = MatchGetRecord();
    RumbleEnable((UserGetCurrent()->m_uOptions & USER_OPT_VIBRATION) != 0 ? 1 : 0);
    pMatch->m_ucFinished = 0;
    if (pMatch->m_iResumed == 0) {
        MatchInitForPlay(pMatch);
        OverStartFirstOver();
        SetPlayerShirtNumbers(psGame->Engine);
    }
    FeLoadingProgressEnd();
    if (pMatch->m_iResumed != 0) {
        ResumeSavedMatch(psGame, pMatch);
        return;
    }
    // A competition played by the computer alone is played hard; an exhibition or the
    // nets keep what the set-up chose.
    const uint32_t eCompetition = FeGetRoot()->msTournament.eType;
    if (eCompetition != TOURNAMENT_TYPE_EXHIBITION && eCompetition != TOURNAMENT_TYPE_PRACTICE &&
        !AnyControllerSet(psGame))
        pMatch->m_iDifficulty = kDifficultyHard;
    GameStartMatch();
}

void GameStartMatch(void)
{
    GameAudioEvent(kAudioMatchEntered);
    if (MatchSetupIsPractice()) {
        GameStateSet(GS_PLAY_GAME);
        IgSetOverlayState(IGS_PLAY);
        return;
    }
    GameStateSet(GS_START_OF_MATCH);
    IgSetOverlayState(IGS_START_OF_MATCH);
    CutScenePlay(CutSceneGetCurrent(), kCutSceneMatchOpening, kCutSceneMatchOpeningSeconds);
    BallSetPhase(BP_FINISHED);
}

int GameUnloadMatch(void)
{
    S_Game* psGame = theGame();
    S_GameEngine* psEngine = psGame->Engine;
    RpWorld* pWorld = psEngine != NULL ? psEngine->World : NULL;

    StadiumScoreboardUnload();
    RainFinish(psEngine);
    CoversUnload();
    UnloadBatHeldKeys(psEngine);
    ReplayFreeCameraOptions();
    ReplayRecordOff(psGame);
    ReplayDestroy();
    GameAudioEvent(kAudioMatchUnloaded);
    OverlayCameraDestroy(pWorld);
    CameraFreeOptions(&psGame->sCameraOptions);
    DestroyPlayerControllers(psEngine);
    enginePredictionFree();
    BowlerFreeRunUpSpline();
    DebugDrawReleaseAll();
    engineUnLoadAllAnimations(psEngine);
    engineDestroyAllLights(psEngine);
    engineDestroyCrowd(psEngine);
    engineUnLoadBall(psEngine);
    DestroyBallDictionary(psEngine);
    engineUnLoadPosts(psEngine);
    engineUnLoadFlags(psEngine);
    engineUnLoadSky(psEngine);
    UnloadPlayerCursors(psEngine);
    CursorClearAll();
    UtilUnloadSimpleStruct(pWorld, psEngine != NULL ? &psEngine->Rope : NULL, 0);
    UnloadPitchAds(psEngine);
    engineUnLoadPitch(psEngine);
    UnloadSumps(psEngine);
    DestroyWeatherEffect(psEngine);
    engineVideoScreenRelease(psEngine);
    UnloadVideo(psEngine);
    DestroyAnimatedStadiumFlags(psEngine);
    DestroyFloodLights(psEngine);
    UnloadBowlingCursor(psEngine);
    DustDestroy();
    RemoveMainCameraFromWorld(psEngine);
    DestroyBackgroundMovie();
    UnloadStadium(psEngine);
    PlayerCtrlFree();
    engineDestroyShadows(psEngine);
    FreeCameraDirector(psGame);
    engineDestroyTeam(psEngine);
    UnloadBatTextures(psEngine);
    UnloadPlayerTextures(psEngine);
    UnloadKitNumbers(psEngine);
    CutSceneFlushQueue(CutSceneGetCurrent());
    return 1;
}

// ---------------------------------------------------------------------------------------
// Configuration and database

int GameSetNewMatchDefaults(S_Game* psGame)
{
    GameLoadConfigFiles();
    return 0;
}

void GameLoadConfigFiles(void)
{
    for (int i = 0; i < kOneDayConfigs; ++i)
        BatsmanLoadOneDayConfig(BatsmanGetOneDayConfig(i), kapszOneDayConfigs[i]);
    for (int i = 0; i < kDifficultyConfigs; ++i)
        BatsmanLoadDifficultyConfig(BatsmanGetDifficultyConfig(i), kapszDifficultyConfigs[i]);
    BatsmanLoadFieldPhysicsConfig(BallGetFieldPhysics(), kszFieldPhysicsConfig);
    BatsmanLoadSafFiles();
    BowlerLoadThrowFiles();
}

int GameIsCpuOnly(void)
{
    const S_Game* psGame = theGame();
    return psGame->apControllerPads[CONTROLLER_STRIKER] == NULL &&
                   psGame->apControllerPads[CONTROLLER_BOWLER] == NULL
               ? 1
               : 0;
}

int GameLoadPlayerTeamDatabase(void)
{
    PlayerDbClear();
    TeamListResetAll();
    char szPath[kPackPathBytes];
    snprintf(szPath, sizeof(szPath), "%s%s", FeGetDataRoot(), kPlayerDbFileName);
    switch (PlayerDbLoad(szPath)) {
    case kGameDbLoadOk:
        return 1;
    case kGameDbLoadUnimplemented:
        LogPrintf("Error : (GameLoadPlayerTeamDatabase) : Function Unimplemented!\n");
        return 0;
    case kGameDbLoadBadVersion:
        LogPrintf("Error : (GameLoadPlayerTeamDatabase) : Failed version check!\n");
        return 0;
    case kGameDbLoadCannotOpen:
        LogPrintf("Error : (GameLoadPlayerTeamDatabase) : Failed to open file : %s\n", szPath);
        return 0;
    default:
        LogPrintf("Error : (GameLoadPlayerTeamDatabase) : Unknown error!\n");
        return 0;
    }
}

// ---------------------------------------------------------------------------------------
// Calls from the match world loader and the match update

int GameSetStadiumWind(S_GameEngine* psEngine)
{
    return engineStartFlagMorph(psEngine, kWindFlagChannel, kWindFirstMorph + RandomInt(0, kWindMorphs - 1));
}

void GameSetUmpireTextures(void)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psEngine == NULL)
        return;
    const char* pszShirt = GameUmpireShirtTextureName(MatchGetRecord());
    RwTexture* pShirt = RwTexDictionaryFindNamedTexture(psEngine->pUmpireDictionary, pszShirt);
    // Without the shirt there is nothing to dress them in; they keep what they wear.
    if (pShirt == NULL) {
        LogPrintf("Error : (GameSetUmpireTextures) : No umpire texture %s!\n", pszShirt);
        return;
    }
    for (int iLevel = 0; iLevel < kUmpireLevelsOfDetail; ++iLevel)
        if (!DressUmpiresAtLevel(psEngine->TeamObject, iLevel, pShirt))
            return;
}

void GameUserCameraInput(void)
{
    S_Pad* psPad = PadGetCurrent();
    if (psPad == NULL)
        return;
    if (DebugPadIs(psPad, kDebugChannelFreeCamera))
        FreeCameraUpdate();
    else if (DebugPadIs(psPad, kDebugChannelPlay))
        FreeCameraUpdateFromController(&psPad->sInput);
}
