// world.h: the engine's world library: clumps, atomics, geometry, materials, lights, worlds
// and world sectors. Not built yet: only the attach step and world creation exist (see
// world_pending.cpp).
#pragma once

#include "engine/src/plcore/plcore.h"

struct RwBBox;
struct RpWorld;

// Registers the world library's modules with the engine; call between RwEngineInit and
// RwEngineOpen. TRUE on success.
RwBool RpWorldPluginAttach(void);
// A world without sectors' content spanning the box; NULL on failure.
RpWorld* RpWorldCreate(RwBBox* psBoundingBox);
