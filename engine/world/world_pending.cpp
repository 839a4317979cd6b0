// Not built yet. The attach registers nothing and succeeds, so that the plugins attached
// after the world library still start; no world can be made, and the caller's failure path
// (the empty world's log line) runs.

#include "engine/world/world.h"

RwBool RpWorldPluginAttach(void) { return TRUE; }

RpWorld* RpWorldCreate(RwBBox* psBoundingBox) { return nullptr; }
