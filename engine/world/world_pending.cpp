// Not built yet: worlds, world sectors, the ties of objects to them and the default world
// pipelines. No world can be made, so the callers' paths for a missing world run.

#include "engine/world/world.h"

RpWorld* RpWorldCreate(RwBBox* psBoundingBox) { return nullptr; }

// No world exists yet, so no camera is ever tied to one.
RW_PENDING RpWorld* RpWorldAddCamera(RpWorld* pWorld, RwCamera* pCamera) {
    RW_PENDING_LOG_ONCE("RpWorldAddCamera");
    return pWorld != nullptr && pCamera != nullptr ? pWorld : nullptr;
}
RpWorld* RpWorldRemoveCamera(RpWorld* pWorld, RwCamera* pCamera) { return pWorld; }

// No atomic is ever added to a world yet.
RW_PENDING RpWorld* RpAtomicGetWorld(const RpAtomic* pAtomic) { return nullptr; }

// No default atomic pipeline exists until the world's pipelines are built.
RW_PENDING RxPipeline* RpAtomicGetDefaultPipeline(void) {
  RW_PENDING_LOG_ONCE("RpAtomicGetDefaultPipeline");
  return nullptr;
}
