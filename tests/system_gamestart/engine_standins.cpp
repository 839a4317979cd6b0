// Stand-ins for the engine's texture dictionaries (not built yet) that note each call, so
// the tests can see the umpires' dressing and the ball's unload reach them.
#include "engine/src/rwcore.h"
#include "lib/system/game/game.h"

RwTexture* RwTexDictionaryFindNamedTexture(RwTexDictionary* pDictionary, const RwChar* pszName)
{
    PendingNoteCall("RwTexDictionaryFindNamedTexture");
    return NULL;
}

RwBool RwTexDictionaryDestroy(RwTexDictionary* pDictionary)
{
    PendingNoteCall("RwTexDictionaryDestroy");
    return TRUE;
}

const RwChar* RwTextureGetName(const RwTexture* pTexture)
{
    PendingNoteCall("RwTextureGetName");
    return "";
}

// The scene's unloads, noted so that the unload's order can be checked.
int engineDestroyAllLights(S_GameEngine* psEngine) { PendingNoteCall("engineDestroyAllLights"); return 1; }
void engineDestroyShadows(S_GameEngine* psEngine) { PendingNoteCall("engineDestroyShadows"); }
int engineUnLoadBall(S_GameEngine* psEngine) { PendingNoteCall("engineUnLoadBall"); return 1; }
int engineUnLoadPosts(S_GameEngine* psEngine) { PendingNoteCall("engineUnLoadPosts"); return 1; }
int engineUnLoadFlags(S_GameEngine* psEngine) { PendingNoteCall("engineUnLoadFlags"); return 1; }
int engineUnLoadSky(S_GameEngine* psEngine) { PendingNoteCall("engineUnLoadSky"); return 1; }
int engineUnLoadPitch(S_GameEngine* psEngine) { PendingNoteCall("engineUnLoadPitch"); return 1; }
void UnloadPitchAds(S_GameEngine* psEngine) { PendingNoteCall("UnloadPitchAds"); }
void UnloadSumps(S_GameEngine* psEngine) { PendingNoteCall("UnloadSumps"); }
void UnloadVideo(S_GameEngine* psEngine) { PendingNoteCall("UnloadVideo"); }
void DestroyAnimatedStadiumFlags(S_GameEngine* psEngine) { PendingNoteCall("DestroyAnimatedStadiumFlags"); }
void DestroyFloodLights(S_GameEngine* psEngine) { PendingNoteCall("DestroyFloodLights"); }
void UnloadStadium(S_GameEngine* psEngine) { PendingNoteCall("UnloadStadium"); }
void engineVideoScreenRelease(S_GameEngine* psEngine) { PendingNoteCall("engineVideoScreenRelease"); }
void engineDestroyTeam(S_GameEngine* psEngine) { PendingNoteCall("engineDestroyTeam"); }
void engineClearCrowd(S_GameEngine* psEngine) { PendingNoteCall("engineClearCrowd"); }
void engineDestroyCrowd(S_GameEngine* psEngine) { PendingNoteCall("engineDestroyCrowd"); }
void UnloadPlayerCursors(S_GameEngine* psEngine) { PendingNoteCall("UnloadPlayerCursors"); }
void UnloadBowlingCursor(S_GameEngine* psEngine) { PendingNoteCall("UnloadBowlingCursor"); }
// The umpires' shirts are looked for on the team's elements.
RpGeometry* engineGetPlayerPartGeometry(RpTeam* pTeam, int iLevel, int iPlayer, int iElement)
{
    PendingNoteCall("engineGetPlayerPartGeometry", iElement);
    return NULL;
}
void UtilUnloadSimpleStruct(RpWorld* pWorld, S_Simple* psSimple, int bRemoveFromWorld)
{
    PendingNoteCall("UtilUnloadSimpleStruct");
}
int engineStartFlagMorph(S_GameEngine* psEngine, int iChannel, int iMorph)
{
    PendingNoteCall("engineStartFlagMorph", iMorph);
    return -2;  // no flag morph is loaded
}
void StadiumScoreboardUnload(void) { PendingNoteCall("StadiumScoreboardUnload"); }
void engineWeatherWiseDestroy(S_GameEngine* psEngine, void* pWeather) { PendingNoteCall("engineWeatherWiseDestroy"); }
void DustDestroy(void) { PendingNoteCall("DustDestroy"); }


// The replay recorder, its director and the free cameras have tests of their own; here they
// only note their calls.
#include "lib/camera/camera.h"
void ReplayFreeCameraOptions(void) { PendingNoteCall("ReplayFreeCameraOptions"); }
void ReplayRecordOff(S_Game* psGame) { PendingNoteCall("ReplayRecordOff"); }
void ReplayDestroy(void) { PendingNoteCall("ReplayDestroy"); }
void FreeCameraUpdate(void) { PendingNoteCall("FreeCameraUpdate"); }
void FreeCameraUpdateFromController(const S_PadSnapshot* psInput) { PendingNoteCall("FreeCameraUpdateFromController"); }
