// Placeholders: the match scene is not built yet. Each logs once and does the least that
// keeps its caller right.
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/timer/timer.h"

PENDING_FN int GameLoadAll(void)
{
    PendingNoteCall("GameLoadAll");
    PENDING_LOG_ONCE("GameLoadAll");
    // The loader's debug channels: with every pad on "Game", play input goes to the game and
    // the match camera stays with the director rather than a free camera.
    DebugPadReset();
    DebugPadRegister(0, "Camera", 1);
    DebugPadRegister(1, "Game", 1);
    DebugPadRegister(2, "Player", 1);
    DebugPadRegister(3, "Vistel", 1);
    DebugPadSetAll(1);
    LogPrintf("Error : (GameLoadAll) : the match world cannot be loaded yet!\n");
    return 0;
}

PENDING_FN void LightingUpdate(S_Game* psGame)
{
    PendingNoteCall("LightingUpdate");
    PENDING_LOG_ONCE("LightingUpdate");
}

PENDING_FN void engineClearCrowd(S_GameEngine* psEngine)
{
    PendingNoteCall("engineClearCrowd");
    PENDING_LOG_ONCE("engineClearCrowd");
}

// Nothing of the match world is ever loaded yet, so every release below has nothing to do.
#define SCENE_PENDING_RELEASE(name)  \
    do {                              \
        PendingNoteCall(name);        \
        PENDING_LOG_ONCE(name);       \
    } while (0)

PENDING_FN void StadiumScoreboardUnload(void) { SCENE_PENDING_RELEASE("StadiumScoreboardUnload"); }
PENDING_FN void engineDestroyCrowd(S_GameEngine* psEngine) { SCENE_PENDING_RELEASE("engineDestroyCrowd"); }
PENDING_FN void UnloadPlayerCursors(S_GameEngine* psEngine) { SCENE_PENDING_RELEASE("UnloadPlayerCursors"); }
PENDING_FN void UnloadPitchAds(S_GameEngine* psEngine) { SCENE_PENDING_RELEASE("UnloadPitchAds"); }
PENDING_FN void UnloadSumps(S_GameEngine* psEngine) { SCENE_PENDING_RELEASE("UnloadSumps"); }
PENDING_FN void engineWeatherWiseDestroy(S_GameEngine* psEngine, void* pWeather)
{
    SCENE_PENDING_RELEASE("engineWeatherWiseDestroy");
}
PENDING_FN void UnloadVideo(S_GameEngine* psEngine) { SCENE_PENDING_RELEASE("UnloadVideo"); }
PENDING_FN void DestroyAnimatedStadiumFlags(S_GameEngine* psEngine) { SCENE_PENDING_RELEASE("DestroyAnimatedStadiumFlags"); }
PENDING_FN void DestroyFloodLights(S_GameEngine* psEngine) { SCENE_PENDING_RELEASE("DestroyFloodLights"); }
PENDING_FN void UnloadBowlingCursor(S_GameEngine* psEngine) { SCENE_PENDING_RELEASE("UnloadBowlingCursor"); }
PENDING_FN void DustDestroy(void) { SCENE_PENDING_RELEASE("DustDestroy"); }
PENDING_FN void UnloadStadium(S_GameEngine* psEngine) { SCENE_PENDING_RELEASE("UnloadStadium"); }

#include "engine/src/plcore/plcore.h"

PENDING_FN void DustEmit(uint32_t uColour, float fLife, float fOriginX, float fOriginY, float fOriginZ,
              float fTargetX, float fTargetY, float fTargetZ, float fSpread)
{
    PendingNoteCall("DustEmit");
}

PENDING_FN void engineRenderBowlingCursor(S_GameEngine* psEngine, const RwV3d* pvPos, float fSize)
{
}

PENDING_FN void engineRenderStumpPart(S_GameEngine* psEngine, int iEnd, int iPart, const RwMatrix* pmModel)
{
}

PENDING_FN void ChangeToAndLoadSky(int iSky)
{
    PendingNoteCall("ChangeToAndLoadSky", iSky);
    PENDING_LOG_ONCE("ChangeToAndLoadSky");
}

PENDING_FN void StadiumScoreboardClear(void) {}
PENDING_FN void StadiumScoreboardSetBatsmen(int iStrikerShirt, int iNonStrikerShirt) {}
PENDING_FN void StadiumScoreboardUpdate(void) {}

// ---------------------------------------------------------------------------------------
// The match render's passes and the player cursors: nothing of the match world is loaded,
// so there is nothing to draw, no marker, no scoreboard and no model to measure.
PENDING_FN void ScreenQuadSetUV(float fLeftU, float fTopV, float fRightU, float fBottomV) {}
PENDING_FN void ScreenQuadSetColour(int iRed, int iGreen, int iBlue, int iAlpha) {}
PENDING_FN void ScreenQuadRender(float fX0, float fY0, float fX1, float fY1) { PendingNoteCall("ScreenQuadRender"); }
PENDING_FN RpClump* engineGetCursorMarker(S_GameEngine* psEngine, int iSlot) { return NULL; }
PENDING_FN RpClump* StadiumScoreboardGetModel(void) { return NULL; }
PENDING_FN RpClump* engineGetStadiumClump(S_GameEngine* psEngine) { return NULL; }
// No stumps or stump shadows are loaded yet: nothing casts their shadows.
PENDING_FN RpClump* engineGetStumpModel(S_GameEngine* psEngine, int iWicket, int iPart) { return NULL; }
PENDING_FN RpClump* engineGetStumpShadowModel(S_GameEngine* psEngine, int iPart) { return NULL; }

#define SCENE_PENDING_PASS(name) \
    do {                          \
        PendingNoteCall(name);    \
        PENDING_LOG_ONCE(name);   \
    } while (0)

PENDING_FN void DustRender(S_GameEngine* psEngine) { SCENE_PENDING_PASS("DustRender"); }
PENDING_FN void engineWeatherWiseRenderLevel(S_GameEngine* psEngine, float fLevel) { SCENE_PENDING_PASS("engineWeatherWiseRenderLevel"); }
PENDING_FN void engineWeatherWiseFogRender(S_GameEngine* psEngine) { SCENE_PENDING_PASS("engineWeatherWiseFogRender"); }
// Without the weather module there is no fog to switch: the camera's fog settings are noted
// and have no effect.
PENDING_FN void engineWeatherWiseFogOn(S_GameEngine* psEngine, float fDepth, int iLevel)
{
    PendingNoteCall("engineWeatherWiseFogOn", iLevel);
    PENDING_LOG_ONCE("engineWeatherWiseFogOn");
}
PENDING_FN void engineWeatherWiseFogOff(S_GameEngine* psEngine) { PendingNoteCall("engineWeatherWiseFogOff"); }
PENDING_FN void engineDrawFadingBanner(void) { SCENE_PENDING_PASS("engineDrawFadingBanner"); }
PENDING_FN void RenderNetShadow(S_GameEngine* psEngine) { SCENE_PENDING_PASS("RenderNetShadow"); }
PENDING_FN S_InstanceList* engineGetInstanceList(S_GameEngine* psEngine) { return NULL; }
PENDING_FN void engineRenderInstanced(S_GameEngine* psEngine, S_InstanceList* psList)
{
    SCENE_PENDING_PASS("engineRenderInstanced");
}
PENDING_FN RpClump* engineGetLastModel(S_GameEngine* psEngine) { return NULL; }

// ---------------------------------------------------------------------------------------
// Locomotion paths: nobody walks along a path yet. A path stands where it was started; a
// player path controller remembers its target.
PENDING_FN void PathGroupInit(S_PathGroup* psGroup, float fWidth, float fLength)
{
    PENDING_LOG_ONCE("PathGroupInit");
    if (psGroup == NULL)
        return;
    psGroup->iMembers = 0;
    psGroup->fWidth = fWidth;
    psGroup->fLength = fLength;
    psGroup->fClock = 0.0f;
}

PENDING_FN void PathGroupSetTime(S_PathGroup* psGroup, float fTime)
{
    if (psGroup != NULL)
        psGroup->fClock = fTime;
}

PENDING_FN void PathInit(S_Path* psPath, S_PathGroup* psGroup, float fRadius, RwV3d* pvAnchor)
{
    PENDING_LOG_ONCE("PathInit");
    if (psPath == NULL)
        return;
    *psPath = S_Path{};
    psPath->pvAnchor = pvAnchor;
    psPath->fRadius = fRadius;
    psPath->psGroup = psGroup;
    psPath->iMember = -1;
    if (psGroup != NULL && psGroup->iMembers < 256) {
        psPath->iMember = psGroup->iMembers;
        psGroup->apMembers[psGroup->iMembers++] = psPath;
    }
}

PENDING_FN void PathStart(S_Path* psPath, float fSpeed, const RwV3d* pvStart, const char* pszCaller, int iLine)
{
    if (psPath == NULL)
        return;
    if (pvStart != NULL)
        psPath->vPosition = *pvStart;
    if (psPath->pvAnchor != NULL)
        *psPath->pvAnchor = psPath->vPosition;
    psPath->fClock = 0.0f;
}

PENDING_FN RwV3d PathUpdate(S_Path* psPath, RwV3d* pvPosition, float fSeconds)
{
    if (psPath != NULL && pvPosition != NULL)
        *pvPosition = psPath->vPosition;
    return RwV3d{0.0f, 0.0f, 0.0f};  // no segments
}

PENDING_FN void PPathInit(S_PPath* psPPath, S_Path* psPath, int iSlot, float fWordA, float fWordB, float fFacing)
{
    PENDING_LOG_ONCE("PPathInit");
    if (psPPath == NULL)
        return;
    *psPPath = S_PPath{};
    psPPath->psPath = psPath;
    psPPath->iSlot = iSlot;
    psPPath->fWordA = fWordA;
    psPPath->fWordB = fWordB;
    psPPath->fFacing = fFacing;
    psPPath->fCountdown = -1.0f;
}

PENDING_FN void PPathGo(S_PPath* psPPath, const RwV3d* pvTarget, float fSpeed)
{
    PendingNoteCall("PPathGo", psPPath != NULL ? psPPath->iSlot : -1);
    PENDING_LOG_ONCE("PPathGo");
    if (psPPath != NULL && pvTarget != NULL)
        psPPath->vTarget = *pvTarget;
}

PENDING_FN void PPathUpdate(S_PPath* psPPath, float fSeconds)
{
    if (psPPath == NULL)
        return;
    psPPath->fClock += fSeconds;
    psPPath->fCountdown -= fSeconds;
}

// No cut-scene cast is read yet: every player keeps following the ball.
PENDING_FN int CutSceneCastTurnsHead(int iSlot)
{
    PENDING_LOG_ONCE("CutSceneCastTurnsHead");
    return 1;
}

// No cut-scene cast plays yet: no slot has animations or a level of detail of its own.
PENDING_FN int CutSceneCastIsActive(void) { return 0; }
PENDING_FN int CutSceneCastAnimationCount(int iSlot) { return 0; }
PENDING_FN int CutSceneCastPlayerLOD(int iSlot) { return -1; }

