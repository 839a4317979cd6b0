// Loading the venue into the scene record: stadium, video screen, flags, flood lights,
// pitch, sky, boundary rope, ball and the main lights, with their unloads.
#include "lib/scene/venue/venue.h"

#include <cstdio>

#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/camera/camera.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/scene/light/light.h"
#include "lib/scene/load/load.h"
#include "lib/scene/morph/morph.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/venue/venue_local.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

// Texture filter settings of the venue's models: 3 for most, 5 (the finest) for the pitch.
constexpr int kVenueFilter = 3;
constexpr int kPitchFilter = 5;

// Values of the match record's m_iSky for which CreateFloodLights builds the lights. In
// SkyTexturesOf, 6 has its own case while 5 falls to the default pair.
constexpr int kNightSky = 5;
constexpr int kEveningSky = 6;
constexpr size_t kFloodPathBytes = 256;

// The practice net's shadow; outside practice there is none.
RpClump* s_pNetShadow = NULL;

// The two textures of a sky kind's dictionary that the sky model knows as "skyA" and "skyB".
struct S_SkyTextures {
    const char* pszA;
    const char* pszB;
};

// Kinds 0 and 1 share the blue pair; 5 and every number without a case get the night pair, so the
// names are never NULL.
S_SkyTextures SkyTexturesOf(int16_t sSky)
{
    switch (sSky) {
    case 0:
    case 1:
        return {"blueA", "blueB"};
    case 2:
        return {"sunA", "sunB"};
    case 3:
        return {"overA", "overB"};
    case 4:
        return {"grayA", "grayB"};
    case 6:
        return {"sunsA", "sunsB"};
    default:
        return {"niteA", "niteB"};
    }
}

// A NULL dictionary or an absent name changes nothing, so callers can ask for a rename without
// first checking which textures a dictionary holds.
void RenameTexture(RwTexDictionary* pDictionary, const char* pszFrom, const char* pszTo)
{
    RwTexture* pTexture = pDictionary != NULL ? RwTexDictionaryFindNamedTexture(pDictionary, pszFrom) : NULL;
    if (pTexture != NULL)
        RwTextureSetName(pTexture, pszTo);
}

// The cast to void pointer is what %p requires of a variadic argument.
void LogInvalidEngine(const char* pszLoader, const S_GameEngine* psEngine)
{
    LogPrintf("Error : (%s) : Invalid Engine Pointer Passed ( %p )!\n", pszLoader, (const void*)psEngine);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Shared by the venue's loaders

int VenueFileExists(const char* pszPath)
{
    // The question goes through RenderWare's own file interface, so the answer follows whatever
    // file functions are installed there. A NULL path, or an interface without an exists function,
    // counts as absent, which lets loaders pass a path builder's result straight in.
    const RwFileFunctions* psFiles = RwOsGetFileInterface();
    return pszPath != NULL && psFiles->pfnExists != NULL && psFiles->pfnExists(pszPath) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------
// Queries

int GameIsUnlimitedOversOrPractice(void)
{
    return MatchSetupGetOvers() == -1 || MatchSetupGetTournamentType() == 27 ? 1 : 0;
}

int GameGetStadium(void)
{
    return MatchSetupGetStadium();
}

RpClump* VenueGetNetShadow(void)
{
    // The pointer is only lent: UnloadStadium destroys the model, and so does the next practice
    // load of a stadium, so it should be fetched again after either.
    return s_pNetShadow;
}

RpClump* engineGetStadiumClump(S_GameEngine* psEngine)
{
    return psEngine != NULL ? psEngine->pStadiumModel : NULL;
}

// The ground's extra model is its one alpha-tested object (the stadium pass draws it with
// the alpha test); the ball meets it where the world lets it through.
RpClump* BallSceneAlphaClump(S_GameEngine* psEngine)
{
    return engineGetStadiumClump(psEngine);
}

// ---------------------------------------------------------------------------------------
// Stadium

namespace {

void LoadNetShadow(void)
{
    static const RwV3d s_vXAxis = {1.0f, 0.0f, 0.0f};
    static const RwV3d s_vLift = {0.0f, 0.002f, 0.0f};
    // The previous shadow goes first, because the static pointer is about to be overwritten and is
    // the one that owns it.
    UtilDestroyModel(&s_pNetShadow);
    char* pszPath = GetDataPath(SCENE_NET_SHADOW_FILE);
    s_pNetShadow = engineLoadClump(pszPath);
    RwFree(pszPath);
    if (s_pNetShadow == NULL)
        return;
    RwFrame* pFrame = RpClumpGetFrame(s_pNetShadow);
    if (pFrame != NULL) {
        // The rotation replaces the frame's matrix, so it has to come before the lift. Joining the
        // lift afterwards (post-concatenation) keeps it on the parent's Y axis, 0.002 upwards;
        // joined before the turn, it would run along Z.
        RwFrameRotate(pFrame, &s_vXAxis, -90.0f, rwCOMBINEREPLACE);
        RwFrameTranslate(pFrame, &s_vLift, rwCOMBINEPOSTCONCAT);
    }
    // Black with an alpha of 10 out of 255, about 4 percent, so the shadow only slightly darkens
    // what lies under it.
    engineSetClumpPrelight(s_pNetShadow, RwRGBA{0, 0, 0, 10});
}

}  // namespace

int LoadStadium(S_GameEngine* psEngine, int iVenue)
{
    if (psEngine == NULL) {
        LogInvalidEngine("LoadStadium", psEngine);
        return 0;
    }
    // Stadium models have to be read with the stadium's dictionary current; the caller's
    // dictionary is remembered here and made current again once they are in.
    RwTexDictionary* pPrevious = RwTexDictionaryGetCurrent();
    char* pszDictionary = GetStadiumTexturesPath(iVenue);
    char* pszWorld = GetStadiumModelPath(iVenue, 2);
    char* pszExtra = GetStadiumModelPath(iVenue, 0);
    int iResult = 0;
    // Dictionary and world files are both required. If either is absent, the engine record is left
    // untouched and the result stays 0 without a log line.
    if (VenueFileExists(pszDictionary) && VenueFileExists(pszWorld)) {
        psEngine->pStadiumDictionary = engineLoadTexDictionary(pszDictionary);
        RwTexDictionarySetCurrent(psEngine->pStadiumDictionary);
        // A world that does not read leaves the slot as it was rather than losing it.
        RpWorld* pWorld = engineLoadWorld(pszWorld);
        if (pWorld != NULL) {
            // The world it replaces (the empty one of start-up, or a stadium loaded over) is
            // destroyed here: nothing else holds it once the main camera leaves it.
            RpWorld* pOld = psEngine->World;
            psEngine->World = pWorld;
            if (pOld != NULL) {
                // The camera leaves the old world before that world is destroyed, so that it keeps
                // no link to freed memory.
                RpWorldRemoveCamera(pOld, psEngine->MainCamera);
                RpWorldDestroy(pOld);
            }
            engineSetWorldTextureFilter(pWorld, kVenueFilter);
        }
        if (MatchSetupIsPractice())
            LoadNetShadow();
        // The extra model is optional: a venue without the file can still succeed, but a file that
        // is there and does not read makes the whole load return 0.
        const int bExtraInPack = VenueFileExists(pszExtra);
        if (bExtraInPack) {
            psEngine->pStadiumModel = engineLoadClump(pszExtra);
            if (psEngine->pStadiumModel != NULL) {
                engineSetClumpTextureFilter(psEngine->pStadiumModel, kVenueFilter);
                engineTurnModelUpright(psEngine->pStadiumModel);
            }
        }
        RwTexDictionarySetCurrent(pPrevious);
        // A failed result undoes nothing: whatever did load stays in the record until
        // UnloadStadium.
        iResult = psEngine->pStadiumDictionary != NULL && pWorld != NULL &&
                  (!bExtraInPack || psEngine->pStadiumModel != NULL);
        if (!iResult)
            LogPrintf("Error : (LoadStadium) : Failed to load the world!\n");
    }
    RwFree(pszDictionary);
    RwFree(pszWorld);
    RwFree(pszExtra);
    return iResult;
}

void UnloadStadium(S_GameEngine* psEngine)
{
    if (psEngine == NULL)
        return;
    // The net shadow and the extra model were read with the stadium dictionary current, so they go
    // before the world and the dictionary are released.
    UtilDestroyModel(&s_pNetShadow);
    UtilDestroyModel(&psEngine->pStadiumModel);
    engineUnLoadWorld(psEngine);
    // Without a world the unload above keeps the dictionary; a stadium whose world did not
    // read still has one to give back.
    if (psEngine->World == NULL)
        UtilDestroyDictionary(&psEngine->pStadiumDictionary);
}

void RenderNetShadow(S_GameEngine* psEngine)
{
    if (s_pNetShadow == NULL || psEngine == NULL)
        return;
    // No light reaches the shadow: it is drawn by its own dark pre-lit colour.
    RpLight* apLights[kLightSlots];
    // The flags are kept per slot so that each light gets back exactly what it had, including one
    // that was already switched off.
    RwUInt32 auFlags[kLightSlots];
    for (int i = 0; i < kLightSlots; ++i) {
        // Slot 0 holds the ambient light and slot i the directional light i - 1, so slot 1 is
        // directional light 0. A light that does not exist stays NULL and is passed over in both
        // loops.
        apLights[i] = i == 0 ? engineGetAmbientLight(psEngine) : engineGetDirectionalLight(psEngine, i - 1);
        auFlags[i] = apLights[i] != NULL ? RpLightGetFlags(apLights[i]) : 0;
        if (apLights[i] != NULL)
            RpLightSetFlags(apLights[i], 0);
    }
    // The clump is drawn at once with the lights' flags at 0, so this call must fall between the
    // camera's begin and end update, and the flags may be restored only after it.
    RpClumpRender(s_pNetShadow);
    for (int i = 0; i < kLightSlots; ++i)
        if (apLights[i] != NULL)
            RpLightSetFlags(apLights[i], auFlags[i]);
}

// ---------------------------------------------------------------------------------------
// Video screen

int LoadVideo(S_GameEngine* psEngine, int iVenue)
{
    if (psEngine == NULL) {
        LogInvalidEngine("LoadVideo", psEngine);
        return 0;
    }
    char* pszPath = GetVideoPath(iVenue, 0);
    // A screen that is already loaded is kept and the call returns 0, so UnloadVideo has to come
    // between two loads.
    if (psEngine->pVideoModel != NULL) {
        RwFree(pszPath);
        return 0;
    }
    // A venue without a video screen is a normal case and returns 1 with an empty slot.
    if (!VenueFileExists(pszPath)) {
        psEngine->pVideoModel = NULL;
        RwFree(pszPath);
        return 1;
    }
    // The screen takes its textures from the stadium's dictionary, so LoadStadium has to run
    // before this.
    if (psEngine->pStadiumDictionary == NULL) {
        RwFree(pszPath);
        return 0;
    }
    LogPrintf("[LoadVideo] : %s\n", pszPath);
    RwTexDictionary* pPrevious = RwTexDictionaryGetCurrent();
    RwTexDictionarySetCurrent(psEngine->pStadiumDictionary);
    psEngine->pVideoModel = engineLoadClump(pszPath);
    engineTurnModelUpright(psEngine->pVideoModel);
    // The caller's dictionary comes back, so loading the screen does not change which textures
    // later reads find.
    RwTexDictionarySetCurrent(pPrevious);
    RwFree(pszPath);
    return 1;
}

void UnloadVideo(S_GameEngine* psEngine)
{
    if (psEngine != NULL)
        UtilDestroyModel(&psEngine->pVideoModel);
}

// ---------------------------------------------------------------------------------------
// Flags and flood lights

int CreateAnimatedStadiumFlags(S_GameEngine* psEngine, int iVenue)
{
    LogPrintf("Creating Animated Stadium Flags...\n");
    char* pszPath = GetStadiumFlagsPath(iVenue, 0);
    engineCreateAnimatedStadiumFlags(psEngine, pszPath);
    RwFree(pszPath);
    LogPrintf("Animated Stadium Flags Created.\n");
    // The result is 1 whatever the creation call did, so the flags never fail a venue load.
    return 1;
}

void DestroyAnimatedStadiumFlags(S_GameEngine* psEngine)
{
    LogPrintf("Destroying Animated Stadium Flags...\n");
    engineDestroyAnimatedStadiumFlags(psEngine);
    LogPrintf("Animated Stadium Flags Destroyed.\n");
}

int CreateFloodLights(S_GameEngine* psEngine, int iVenue)
{
    if (psEngine == NULL)
        return 1;
    // The sky is taken from the match record, so m_iSky must be set before this runs. For a sky
    // other than 5 or 6 the slot is emptied and the call still returns 1.
    const uint32_t uSky = MatchGetRecord()->m_iSky;
    if (uSky != kNightSky && uSky != kEveningSky) {
        psEngine->pFloodLights = NULL;
        return 1;
    }
    char* pszFolder = GetFloodLightsPath(iVenue);
    // An empty base stands in for a NULL folder because %s must not be given a NULL pointer.
    const char* pszBase = pszFolder != NULL ? pszFolder : "";
    char szFlare[kFloodPathBytes], szLight[kFloodPathBytes], szDictionary[kFloodPathBytes];
    snprintf(szFlare, sizeof(szFlare), "%s\\flare.dff", pszBase);
    snprintf(szLight, sizeof(szLight), "%s\\light.dff", pszBase);
    snprintf(szDictionary, sizeof(szDictionary), "%s\\flare_pc.txd", pszBase);
    // The folder has been copied into all three buffers by now, so it can be released before the
    // loads.
    RwFree(pszFolder);

    LogPrintf("CreateFloodLights(): Loading %s...\n", szDictionary);
    // The slot is about to be refilled, so a dictionary left from an earlier call is released
    // first.
    UtilDestroyDictionary(&psEngine->pFloodLightDictionary);
    psEngine->pFloodLightDictionary = engineLoadTexDictionary(szDictionary);
    LogPrintf("CreateFloodLights(): Creating Flood Lights...\n");
    psEngine->pFloodLights =
        engineCreateFloodLights(psEngine, szLight, szFlare, psEngine->pFloodLightDictionary);
    if (psEngine->pFloodLights != NULL)
        LogPrintf("Flood Lights Created.\n");
    return 1;
}

void DestroyFloodLights(S_GameEngine* psEngine)
{
    LogPrintf("Destroying Flood Lights...\n");
    if (psEngine != NULL) {
        // The lights were created with the flood light dictionary, so they are destroyed before
        // it.
        if (psEngine->pFloodLights != NULL)
            engineDestroyFloodLights(psEngine, static_cast<S_FloodLights*>(psEngine->pFloodLights));
        psEngine->pFloodLights = NULL;
        UtilDestroyDictionary(&psEngine->pFloodLightDictionary);
    }
    LogPrintf("Flood Lights Destroyed.\n");
}

// ---------------------------------------------------------------------------------------
// Pitch

int LoadPitch(S_GameEngine* psEngine, int iVenue, int iPitch)
{
    if (psEngine == NULL) {
        LogInvalidEngine("LoadPitch", psEngine);
        return 0;
    }
    int iResult = 1;
    // The last argument of GetPitchPath chooses between the texture dictionary (1) and the model
    // (0).
    char* pszPath = GetPitchPath(iVenue, iPitch, 1);
    psEngine->pPitchDictionary = engineLoadTexDictionary(pszPath);
    // The pitch dictionary stays current for the rest of the function: the model, the ads and the
    // grass textures all look their names up in it, and it is still current on return.
    RwTexDictionarySetCurrent(psEngine->pPitchDictionary);
    RwFree(pszPath);

    pszPath = GetPitchPath(iVenue, iPitch, 0);
    // A pitch model that fails makes the result 0 but does not end the load; the ads and the grass
    // are still tried.
    if (!engineLoadPitchModel(psEngine, pszPath)) {
        LogPrintf("Error : (LoadPitch) : Failed to load the pitch model ( %s )!\n", pszPath != NULL ? pszPath : "");
        iResult = 0;
    }
    RwFree(pszPath);
    engineSetClumpTextureFilter(psEngine->PitchModel, kPitchFilter);

    pszPath = GetPitchAdsPath(iVenue, iPitch);
    // Pitch ads are optional: no file is fine, while a file that exists and does not load turns
    // the result to 0.
    if (VenueFileExists(pszPath) && !UtilLoadSimpleStruct(psEngine->World, &psEngine->PitchAds, pszPath, 0, -90.0f, 0)) {
        LogPrintf("Error : (LoadPitch) : Failed to load the pitch ads model ( %s )!\n", pszPath);
        iResult = 0;
    }
    RwFree(pszPath);
    engineSetClumpTextureFilter(psEngine->PitchAds.pModel, kVenueFilter);

    // The grass is read as loose images of the pitch's folder when its dictionary lacks it.
    pszPath = GetPitchTexturesPath(iVenue, iPitch);
    if (pszPath != NULL)
        RwImageSetPath(pszPath);
    // RwTextureRead searches the current dictionary first and goes to the image path only when the
    // name is not there, so both must be set before these two reads. A grass texture that is not
    // found does not change the result.
    psEngine->apGrassTextures[0] = RwTextureRead("grass11", "");
    psEngine->apGrassTextures[1] = RwTextureRead("grass10", "");
    RwFree(pszPath);
    return iResult;
}

void UnloadPitchAds(S_GameEngine* psEngine)
{
    if (psEngine == NULL) {
        LogPrintf("Error : (UnloadPitchAds) : Invalid engine pointer passed!\n");
        return;
    }
    // Only the ads' model goes here; the pitch model and the pitch dictionary stay in the record.
    UtilDestroyModel(&psEngine->PitchAds.pModel);
}

// ---------------------------------------------------------------------------------------
// Sky, rope and ball

int LoadSky(S_GameEngine* psEngine, int iVenue, int iSky)
{
    if (psEngine == NULL) {
        LogInvalidEngine("LoadSky", psEngine);
        return 0;
    }
    char* pszPath = GetSkyPath(iVenue, iSky, 1);
    LogPrintf("[LoadSky] : Loading TXD( %s )\n", pszPath != NULL ? pszPath : "");
    psEngine->Sky.pDictionary = engineLoadTexDictionary(pszPath);
    RwTexDictionarySetCurrent(psEngine->Sky.pDictionary);
    // The sky model knows its two textures only as "skyA" and "skyB".
    const S_SkyTextures sNames = SkyTexturesOf(static_cast<int16_t>(iSky));
    // The renames have to sit between the dictionary's load and the model's, since the model binds
    // its textures by name while it is read. For sky 2, "sunA" becomes "skyA" and "sunB" becomes
    // "skyB".
    RenameTexture(psEngine->Sky.pDictionary, sNames.pszA, "skyA");
    RenameTexture(psEngine->Sky.pDictionary, sNames.pszB, "skyB");
    RwFree(pszPath);

    int iResult = 1;
    pszPath = GetSkyPath(iVenue, iSky, 0);
    LogPrintf("[LoadSky] : Loading DFF( %s )\n", pszPath != NULL ? pszPath : "");
    if (!UtilLoadSimpleStruct(psEngine->World, &psEngine->Sky, pszPath, 0, -90.0f, 0)) {
        LogPrintf("Error : (LoadSky) : Failed to load the sky model ( %s )!\n", pszPath != NULL ? pszPath : "");
        iResult = 0;
    }
    RwFree(pszPath);
    engineSetClumpTextureFilter(psEngine->Sky.pModel, kVenueFilter);
    // No dictionary is current after this, unlike LoadStadium, which restores the earlier one; a
    // loader that follows has to set its own.
    RwTexDictionarySetCurrent(NULL);
    return iResult;
}

void ChangeToAndLoadSky(int iSky)
{
    MatchSetupSetSky(iSky);
    // The sky is held in two places, the match setup and the match record, and both have to change
    // together: the reload below reads the setup, while CreateFloodLights reads the record.
    MatchGetRecord()->m_iSky = static_cast<uint32_t>(iSky);
    S_GameEngine* psEngine = theGameEngine();
    // The old sky is unloaded first because LoadSky writes over the dictionary slot without
    // releasing what it held.
    engineUnLoadSky(psEngine);
    if (!LoadSky(psEngine, MatchSetupGetStadium(), MatchSetupGetSky()))
        LogPrintf("Error : (ChangeToAndLoadSky) : Failed to LoadSky!\n");
    LogPrintf("(ChangeToAndLoadSky) : Loaded the Sky\n");
}

int LoadBoundary(S_GameEngine* psEngine, int iVenue)
{
    if (psEngine == NULL) {
        LogInvalidEngine("LoadBoundary", psEngine);
        return 0;
    }
    int iResult = 1;
    char* pszPath = GetRopePath(iVenue, 1);
    psEngine->Rope.pDictionary = engineLoadTexDictionary(pszPath);
    RwTexDictionarySetCurrent(psEngine->Rope.pDictionary);
    // A rope without its texture counts as a failure, but the model is still loaded after it, so a
    // result of 0 can come with a rope in the record.
    if (psEngine->Rope.pDictionary == NULL) {
        LogPrintf("Error : (LoadBoundary) : Failed to load the rope texture ( %s )!\n", pszPath != NULL ? pszPath : "");
        iResult = 0;
    }
    RwFree(pszPath);

    pszPath = GetRopePath(iVenue, 0);
    LogPrintf("[LoadBoundary] : Loading DFF( %s )\n", pszPath != NULL ? pszPath : "");
    if (!UtilLoadSimpleStruct(psEngine->World, &psEngine->Rope, pszPath, 0, 0.0f, 0))
        iResult = 0;
    RwFree(pszPath);
    static const RwV3d s_vYAxis = {0.0f, 1.0f, 0.0f};
    // The rope is loaded with an angle of 0 where the sky and the ads use -90, and gets its
    // quarter turn about the vertical axis here. The check covers a model that did not load.
    if (psEngine->Rope.pModel != NULL)
        engineObjectRotate(psEngine->Rope.pModel, &s_vYAxis, 90.0f);
    return iResult;
}

int LoadBall(S_GameEngine* psEngine, int iVenue, uint8_t ucVariant, uint8_t ucBallB)
{
    if (psEngine == NULL) {
        LogInvalidEngine("LoadBall", psEngine);
        return 0;
    }
    // The ball's colour (ucBallB) selects only the dictionary. The model's path further down
    // always passes 0 in its place, so both colours share one model.
    char* pszPath = GetBallPath(iVenue, ucBallB, ucVariant, 1);
    LogPrintf("[LoadBall] : Loading TXD( %s )\n", pszPath != NULL ? pszPath : "");
    psEngine->pBallDictionary = engineLoadTexDictionary(pszPath);
    // The dictionary must be current, and its texture renamed, before the model is read, because
    // that is when the model looks for "ballA".
    RwTexDictionarySetCurrent(psEngine->pBallDictionary);
    RwFree(pszPath);
    // The model is textured "ballA": the white ball takes the red one's place.
    RenameTexture(psEngine->pBallDictionary, "ballB", "ballA");

    pszPath = GetBallPath(iVenue, 0, ucVariant, 0);
    LogPrintf("[LoadBall] : Loading DFF( %s )\n", pszPath != NULL ? pszPath : "");
    // Only the model decides the result; on failure the ball's dictionary stays in the record and
    // stays current.
    if (!engineLoadBallModel(psEngine, pszPath)) {
        LogPrintf("Error : (LoadBall) : Failed to load the ball model ( %s )!\n", pszPath != NULL ? pszPath : "");
        RwFree(pszPath);
        return 0;
    }
    RwFree(pszPath);
    engineSetClumpTextureFilter(psEngine->BallModel, kVenueFilter);
    return 1;
}

// ---------------------------------------------------------------------------------------
// Lights

int LoadMainLights(S_GameEngine* psEngine)
{
    if (psEngine == NULL) {
        LogInvalidEngine("LoadMainLights", psEngine);
        return 0;
    }
    int iResult = 1;
    // Four directional lights fill slots 1 to 4 of the record; slot 0 is not touched here. The
    // loop goes on past a light that cannot be made, so the others still exist when the result is
    // 0.
    for (int i = 0; i < 4; ++i) {
        // Only the first light starts with a colour, a half-strength grey. The other three start
        // black and add nothing to the scene until they are given one.
        const float f = i == 0 ? 0.5f : 0.0f;
        RpLight* pLight = engineCreateDirectionalLight(psEngine->World, f, f, f, 1.0f, 50.0f, 50.0f);
        psEngine->LightSlots[1 + i] = pLight;
        if (pLight == NULL)
            iResult = 0;
    }
    if (!iResult)
        LogPrintf("Error : (LoadMainLights) : Failed to create the lights!\n");
    return iResult;
}
