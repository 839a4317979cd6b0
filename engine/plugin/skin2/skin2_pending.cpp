// Not built yet: the skin node's body, which instances a skinned atomic into vertex buffers,
// skins it and draws it. It needs the world's vertex-buffer manager and all-in-one render
// and lighting callbacks; until they exist a skinned atomic is not drawn.

#include "engine/plugin/skin2/skin2_local.h"

RW_PENDING RwBool SkinAtomicAllInOneNode(RxPipelineNode* pSelf, const RxNodeParams* pParams) {
  RW_PENDING_LOG_ONCE("nodeD3D8SkinAtomicAllInOne.csl");
  return TRUE;
}

// The default render and lighting callbacks are the world pipelines'; none exist yet.
RW_PENDING RwBool SkinAtomicAllInOnePipelineNodeInit(RxPipelineNode* pSelf) { return TRUE; }
