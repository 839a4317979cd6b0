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

PENDING_FN void SetPlayerShirtNumbers(S_GameEngine* psEngine)
{
    PendingNoteCall("SetPlayerShirtNumbers");
    PENDING_LOG_ONCE("SetPlayerShirtNumbers");
}

PENDING_FN void ApplyUmpireModels(void)
{
    PendingNoteCall("ApplyUmpireModels");
    PENDING_LOG_ONCE("ApplyUmpireModels");
}

// The players' models are not chosen yet: no team is built and no bat has a texture.
PENDING_FN RpTeam* engineBuildCricketTeam(S_GameEngine* psEngine)
{
    PendingNoteCall("engineBuildCricketTeam");
    PENDING_LOG_ONCE("engineBuildCricketTeam");
    return NULL;
}

PENDING_FN void ClearBatsmanBatTextures(S_GameEngine* psEngine)
{
    PENDING_LOG_ONCE("ClearBatsmanBatTextures");
}

PENDING_FN int SyncTeamUniforms(S_GameEngine* psEngine, int bHomeBatting)
{
    PendingNoteCall("SyncTeamUniforms", bHomeBatting);
    PENDING_LOG_ONCE("SyncTeamUniforms");
    return 0;
}

// Nothing of the match world is ever loaded yet, so every release below has nothing to do.
#define SCENE_PENDING_RELEASE(name)  \
    do {                              \
        PendingNoteCall(name);        \
        PENDING_LOG_ONCE(name);       \
    } while (0)

PENDING_FN void UnloadBatTextures(S_GameEngine* psEngine) { SCENE_PENDING_RELEASE("UnloadBatTextures"); }
PENDING_FN void UnloadPlayerTextures(S_GameEngine* psEngine) { SCENE_PENDING_RELEASE("UnloadPlayerTextures"); }
PENDING_FN void UnloadKitNumbers(S_GameEngine* psEngine) { SCENE_PENDING_RELEASE("UnloadKitNumbers"); }

#include "engine/src/plcore/plcore.h"

PENDING_FN void PickUmpires(CRICKETMATCH* pMatch) { PendingNoteCall("PickUmpires"); }

// ---------------------------------------------------------------------------------------
// The match render's passes: nothing of the match world is loaded, so there is nothing to
// draw.

#define SCENE_PENDING_PASS(name) \
    do {                          \
        PendingNoteCall(name);    \
        PENDING_LOG_ONCE(name);   \
    } while (0)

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

