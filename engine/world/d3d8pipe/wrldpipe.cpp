// The world library's own atomic and world-sector pipelines, one all-in-one node each, made
// when the world module opens; the vertex-buffer manager and the light slots live with them.

#include "engine/world/d3d8pipe/d3d8pipe.h"

namespace {

// Builds the default pipelines for atomics and world sectors, each a pipeline holding a single
// node, and records them in the pipeline globals and as the library defaults. Creating the atomic
// pipeline also opens the vertex-buffer manager and the lights, and destroying it closes them. A
// pipeline that cannot be locked, filled or unlocked is destroyed, so callers get a finished one
// or null.
RxPipeline* MakeOneNodePipeline(RxNodeDefinition* pDefinition) {
  RxPipeline* pPipeline = RxPipelineCreate();
  if (pPipeline == nullptr) {
    return nullptr;
  }
  pPipeline->uPluginId = rwID_WORLDPLUGIN;
  RxPipeline* pLocked = RxPipelineLock(pPipeline);
  if (pLocked == nullptr || RxLockedPipeAddFragment(pLocked, nullptr, pDefinition, nullptr) == nullptr ||
      RxLockedPipeUnlock(pLocked) == nullptr) {
    RxPipelineDestroy(pPipeline);
    return nullptr;
  }
  return pPipeline;
}

}  // namespace


RwBool RpWorldPipeAttach(void) { return RwD3D8LightsPluginAttach(); }

RwBool RpWorldPipelinesOpen(void) {
  // If either step fails, the close below undoes whatever was made; both destroy functions cope
  // with a pipeline that never came to be.
  if (!RpAtomicDefaultPipelineCreate() || !RpWorldSectorDefaultPipelineCreate()) {
    RpWorldPipelinesClose();
    return FALSE;
  }
  return TRUE;
}

RwBool RpWorldPipelinesClose(void) {
  // Reverse of the order of creation, so the manager and the lights go last.
  RpWorldSectorDefaultPipelineDestroy();
  RpAtomicDefaultPipelineDestroy();
  return TRUE;
}

RwBool RpAtomicDefaultPipelineCreate(void) {
  RxPipelineGlobals* pGlobals = RxPipelineGetGlobals();
  if (pGlobals == nullptr) {
    return FALSE;
  }
  RxPipeline* pPipeline = MakeOneNodePipeline(RxNodeDefinitionGetD3D8AtomicAllInOne());
  if (pPipeline == nullptr) {
    return FALSE;
  }
  // Stored before the manager and the lights open, because the failure path's destroy finds the
  // pipeline through this field.
  pGlobals->pPlatformAtomicPipeline = pPipeline;
  RpAtomicSetDefaultPipeline(pPipeline);
  if (!RxD3D8VertexBufferManagerOpen() || !RwD3D8LightsOpen()) {
    RpAtomicDefaultPipelineDestroy();
    return FALSE;
  }
  return TRUE;
}

RwBool RpWorldSectorDefaultPipelineCreate(void) {
  RxPipelineGlobals* pGlobals = RxPipelineGetGlobals();
  if (pGlobals == nullptr) {
    return FALSE;
  }
  RxPipeline* pPipeline = MakeOneNodePipeline(RxNodeDefinitionGetD3D8WorldSectorAllInOne());
  if (pPipeline == nullptr) {
    return FALSE;
  }
  pGlobals->pPlatformWorldSectorPipeline = pPipeline;
  RpWorldSectorSetDefaultPipeline(pPipeline);
  return TRUE;
}

void RpAtomicDefaultPipelineDestroy(void) {
  // Closed ahead of the globals test, so both shut down even when the globals are gone.
  RwD3D8LightsClose();
  RxD3D8VertexBufferManagerClose();
  RxPipelineGlobals* pGlobals = RxPipelineGetGlobals();
  if (pGlobals == nullptr) {
    return;
  }
  // The default is cleared before the pipeline is destroyed, so it never points at freed memory.
  RpAtomicSetDefaultPipeline(nullptr);
  if (pGlobals->pPlatformAtomicPipeline != nullptr) {
    RxPipelineDestroy(pGlobals->pPlatformAtomicPipeline);
    pGlobals->pPlatformAtomicPipeline = nullptr;
  }
  pGlobals->pCurrentAtomicPipeline = nullptr;
}

void RpWorldSectorDefaultPipelineDestroy(void) {
  RxPipelineGlobals* pGlobals = RxPipelineGetGlobals();
  if (pGlobals == nullptr) {
    return;
  }
  RpWorldSectorSetDefaultPipeline(nullptr);
  if (pGlobals->pPlatformWorldSectorPipeline != nullptr) {
    RxPipelineDestroy(pGlobals->pPlatformWorldSectorPipeline);
    pGlobals->pPlatformWorldSectorPipeline = nullptr;
  }
  // The current pipeline may be the one just destroyed, so it is forgotten too.
  pGlobals->pCurrentWorldSectorPipeline = nullptr;
}
