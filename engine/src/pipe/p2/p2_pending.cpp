// Not built yet: the render-pipeline system and immediate-mode 3D. Their modules only open
// and close, so that the engine starts with every core module registered.

#include "engine/src/pipe/p2/p2.h"

RwBool RxPipelineModuleAttach(void) { return TRUE; }

void* RxPipelineModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }

void* RxPipelineModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }

void* RwIm3DModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }

void* RwIm3DModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }

// Nothing can run a pipeline yet: every execution fails.
RW_PENDING RxPipeline* RxPipelineExecute(RxPipeline* pPipeline, void* pData, RwBool bHeapReset) {
  RW_PENDING_LOG_ONCE("RxPipelineExecute");
  return nullptr;
}

// Nothing can draw immediate-mode batches yet: every transform fails, so callers draw nothing.
RW_PENDING void* RwIm3DTransform(RwIm3DVertex* pVertices, RwUInt32 uNumVertices, const RwMatrix* pMatrix,
                                 RwUInt32 uFlags) {
  RW_PENDING_LOG_ONCE("RwIm3DTransform");
  return nullptr;
}

RW_PENDING RwBool RwIm3DEnd(void) {
  RW_PENDING_LOG_ONCE("RwIm3DEnd");
  return FALSE;
}

RW_PENDING RwBool RwIm3DRenderPrimitive(RwInt32 iPrimType) {
  RW_PENDING_LOG_ONCE("RwIm3DRenderPrimitive");
  return FALSE;
}

RW_PENDING RwBool RwIm3DRenderIndexedPrimitive(RwInt32 iPrimType, RwImVertexIndex* pIndices, RwInt32 iNumIndices) {
  RW_PENDING_LOG_ONCE("RwIm3DRenderIndexedPrimitive");
  return FALSE;
}
