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

// Nothing of the match world is ever loaded yet, so every release below has nothing to do.
#define SCENE_PENDING_RELEASE(name)  \
    do {                              \
        PendingNoteCall(name);        \
        PENDING_LOG_ONCE(name);       \
    } while (0)

#include "engine/src/plcore/plcore.h"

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

