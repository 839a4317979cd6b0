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

PENDING_FN void engineClearCrowd(S_GameEngine* psEngine)
{
    PendingNoteCall("engineClearCrowd");
    PENDING_LOG_ONCE("engineClearCrowd");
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

PENDING_FN void engineDestroyCrowd(S_GameEngine* psEngine) { SCENE_PENDING_RELEASE("engineDestroyCrowd"); }
PENDING_FN void UnloadPlayerCursors(S_GameEngine* psEngine) { SCENE_PENDING_RELEASE("UnloadPlayerCursors"); }
PENDING_FN void UnloadBowlingCursor(S_GameEngine* psEngine) { SCENE_PENDING_RELEASE("UnloadBowlingCursor"); }
PENDING_FN void UnloadBatTextures(S_GameEngine* psEngine) { SCENE_PENDING_RELEASE("UnloadBatTextures"); }
PENDING_FN void UnloadPlayerTextures(S_GameEngine* psEngine) { SCENE_PENDING_RELEASE("UnloadPlayerTextures"); }
PENDING_FN void UnloadKitNumbers(S_GameEngine* psEngine) { SCENE_PENDING_RELEASE("UnloadKitNumbers"); }

#include "engine/src/plcore/plcore.h"

PENDING_FN void engineRenderBowlingCursor(S_GameEngine* psEngine, const RwV3d* pvPos, float fSize)
{
}

PENDING_FN void PickUmpires(CRICKETMATCH* pMatch) { PendingNoteCall("PickUmpires"); }

// ---------------------------------------------------------------------------------------
// The match render's passes and the player cursors: nothing of the match world is loaded,
// so there is nothing to draw, no marker and no model to measure.
PENDING_FN RpClump* engineGetCursorMarker(S_GameEngine* psEngine, int iSlot) { return NULL; }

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

// No cut-scene cast is read yet: every player keeps following the ball.
PENDING_FN int CutSceneCastTurnsHead(int iSlot)
{
    PENDING_LOG_ONCE("CutSceneCastTurnsHead");
    return 1;
}

