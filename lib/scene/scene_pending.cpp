// Placeholders: the cut-scene cast is not built yet. Each logs once and does the least that
// keeps its caller right.
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

#include "engine/src/plcore/plcore.h"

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

