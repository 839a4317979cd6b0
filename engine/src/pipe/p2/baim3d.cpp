// Immediate-mode 3D: a caller's vertex batch is transformed once through the transform
// pipeline, drawn as any number of primitives through the render pipeline of each type, and
// ended. The display driver supplies the default pipelines when the module opens.

#include <cstring>

#include "engine/src/pipe/p2/p2_local.h"

namespace {

// Keeps one immediate-mode batch in the engine's instance block and runs pipelines over it. A
// transform fills the batch and runs the current transform pipeline; the render calls add a
// primitive type and indices and run the pipeline in that type's slot; the end call clears the
// batch. A batch counts as active while its vertex pointer is set, and rendering without one
// raises an error. The module's open must come first, because it stores the offset through which
// the shared state is found.
RwInt32 s_iIm3DOffset = -1;

RwIm3DGlobals* Block() { return static_cast<RwIm3DGlobals*>(RwEngineGetModuleBlock(s_iIm3DOffset)); }

// The slot of a primitive type in the module's pipeline arrays (types 3, 5, 4, 1, 2, 6), or
// -1 for an unknown type.
RwInt32 SlotOfType(RwInt32 iPrimType) {
  switch (iPrimType) {
    case rwPRIMTYPETRILIST: return 0;
    case rwPRIMTYPETRIFAN: return 1;
    case rwPRIMTYPETRISTRIP: return 2;
    case rwPRIMTYPELINELIST: return 3;
    case rwPRIMTYPEPOLYLINE: return 4;
    case rwPRIMTYPEPOINTLIST: return 5;
    default: return -1;
  }
}

void RaiseCore(RwInt32 iCode, RwInt32 iArgument = 0) {
  RwErrorRaise(rwID_COREPLUGIN, RwErrorMakeCode(iCode, iArgument));
}

bool BatchActive(const RwIm3DBatch& sBatch) { return sBatch.pVertices != nullptr; }

RwBool RunRender(RwInt32 iPrimType, RwImVertexIndex* pIndices, RwUInt32 uNumIndices) {
  RwIm3DBatch& sBatch = Block()->sBatch;
  if (!BatchActive(sBatch)) {
    RaiseCore(E_RW_IM3DNOTACTIVE);
    return FALSE;
  }
  const RwInt32 iSlot = SlotOfType(iPrimType);
  // Point lists own slot 5, so their pipeline can be read and set, but drawing them is refused
  // here.
  if (iSlot < 0 || iPrimType == rwPRIMTYPEPOINTLIST) {
    RaiseCore(E_RW_INVALIDPRIMTYPE, iPrimType);
    return FALSE;
  }
  RxPipeline* pPipeline = Block()->apCurrentRenderPipelines[iSlot];
  sBatch.pRenderPipeline = pPipeline;
  sBatch.iPrimType = iPrimType;
  sBatch.pIndices = pIndices;
  sBatch.uNumIndices = uNumIndices;
  // The transformed vertices live in the heap until the next transform: no reset here.
  return RxPipelineExecute(pPipeline, &sBatch, FALSE) != nullptr;
}

RwBool RenderHeapIndices(RwInt32 iPrimType, const RwImVertexIndex* pSource, RwUInt32 uCount) {
  // RunRender tests this again; testing first avoids a heap allocation for a batch that cannot be
  // drawn.
  if (!BatchActive(Block()->sBatch)) {
    RaiseCore(E_RW_IM3DNOTACTIVE);
    return FALSE;
  }
  // The copy lives in the pipeline scratch heap, so it relies on RunRender executing without a
  // heap reset.
  RxHeap* pHeap = RxHeapGetGlobalHeap();
  RwImVertexIndex* pIndices =
      pHeap ? static_cast<RwImVertexIndex*>(RxHeapAlloc(pHeap, uCount * sizeof(RwImVertexIndex))) : nullptr;
  if (pIndices == nullptr) {
    return FALSE;
  }
  std::memcpy(pIndices, pSource, uCount * sizeof(RwImVertexIndex));
  const RwBool bResult = RunRender(iPrimType, pIndices, uCount);
  RxHeapFree(pHeap, pIndices);
  return bResult;
}

}  // namespace

void* RwIm3DModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  s_iIm3DOffset = iOffset;
  std::memset(Block(), 0, sizeof(RwIm3DGlobals));
  // Zeroing comes before creation, so the close on the failure path does not take leftover memory
  // for pipeline pointers.
  if (!RwIm3DCreatePlatformTransformPipeline(&Block()->pDefaultTransformPipeline) ||
      !RwIm3DCreatePlatformRenderPipelines(Block()->apDefaultRenderPipelines)) {
    RwIm3DModuleClose(pInstance, iOffset, iSize);
    return nullptr;
  }
  return pInstance;
}

void* RwIm3DModuleClose(void* pInstance, RwInt32 /*iOffset*/, RwInt32 /*iSize*/) {
  RwIm3DDestroyPlatformRenderPipelines(Block()->apDefaultRenderPipelines);
  RwIm3DDestroyPlatformTransformPipeline(&Block()->pDefaultTransformPipeline);
  return pInstance;
}

void* RwIm3DTransform(RwIm3DVertex* pVertices, RwUInt32 uNumVertices, const RwMatrix* pMatrix, RwUInt32 uFlags) {
  // The batch keeps its count in 16 bits: 65,536 would read as an empty batch.
  if (uNumVertices > kRwIm3DMaxVertices) {
    // Refused before the batch is cleared, so a batch that was already active stays active.
    RaiseCore(E_RW_TOOMANYVERTICES);
    return nullptr;
  }
  RwIm3DGlobals* pGlobals = Block();
  RwIm3DBatch& sBatch = pGlobals->sBatch;
  std::memset(&sBatch, 0, sizeof(RwIm3DBatch));
  sBatch.uNumVertices = static_cast<RwUInt16>(uNumVertices);
  // Only the pointers to the vertices and the matrix are stored, so the caller's data must stay in
  // place while the batch is in use.
  sBatch.pVertices = pVertices;
  sBatch.uStride = sizeof(RwIm3DVertex);
  sBatch.uFlags = uFlags | rwIM3D_VERTEXXYZ | rwIM3D_VERTEXRGBA;
  sBatch.pMatrix = pMatrix;
  if (RxPipelineExecute(pGlobals->pCurrentTransformPipeline, &sBatch, TRUE) == nullptr) {
    // Clearing the vertex pointer makes the batch inactive, so render calls after a failed
    // transform raise E_RW_IM3DNOTACTIVE.
    std::memset(&sBatch, 0, sizeof(RwIm3DBatch));
    return nullptr;
  }
  return pVertices;
}

RwBool RwIm3DRenderPrimitive(RwInt32 iPrimType) {
  // Without indices the vertex count stands in for the index count. An ended batch reads as 0 here
  // and RunRender then rejects it.
  return RunRender(iPrimType, nullptr, Block()->sBatch.uNumVertices);
}

RwBool RwIm3DRenderIndexedPrimitive(RwInt32 iPrimType, RwImVertexIndex* pIndices, RwInt32 iNumIndices) {
  // A negative count becomes 0. Lists are then cut to whole primitives: 7 line indices become 6,
  // and 8 triangle indices lose 8 % 3 = 2 and also become 6. Strips, fans and polylines keep their
  // count.
  RwUInt32 uCount = iNumIndices > 0 ? static_cast<RwUInt32>(iNumIndices) : 0;
  if (iPrimType == rwPRIMTYPELINELIST) {
    uCount &= ~1u;
  } else if (iPrimType == rwPRIMTYPETRILIST) {
    uCount -= uCount % 3;
  }
  return RunRender(iPrimType, pIndices, uCount);
}

RwBool RwIm3DRenderTriangle(RwInt32 iVert1, RwInt32 iVert2, RwInt32 iVert3) {
  const RwImVertexIndex auIndices[3] = {static_cast<RwImVertexIndex>(iVert1), static_cast<RwImVertexIndex>(iVert2),
                                        static_cast<RwImVertexIndex>(iVert3)};
  return RenderHeapIndices(rwPRIMTYPETRILIST, auIndices, 3);
}

RwBool RwIm3DRenderLine(RwInt32 iVert1, RwInt32 iVert2) {
  const RwImVertexIndex auIndices[2] = {static_cast<RwImVertexIndex>(iVert1), static_cast<RwImVertexIndex>(iVert2)};
  return RenderHeapIndices(rwPRIMTYPELINELIST, auIndices, 2);
}

RwBool RwIm3DEnd(void) {
  RwIm3DBatch& sBatch = Block()->sBatch;
  // Read before the clear, which would make it false. Ending twice returns TRUE and then FALSE,
  // with no error raised.
  const bool bActive = BatchActive(sBatch);
  std::memset(&sBatch, 0, sizeof(RwIm3DBatch));
  return bActive ? TRUE : FALSE;
}

RxPipeline* RwIm3DGetTransformPipeline(void) { return Block()->pCurrentTransformPipeline; }

RxPipeline* RwIm3DSetTransformPipeline(RxPipeline* pPipeline) {
  RwIm3DGlobals* pGlobals = Block();
  // NULL selects the default again. The return value is the pipeline now in force, not the
  // previous one.
  pGlobals->pCurrentTransformPipeline = pPipeline ? pPipeline : pGlobals->pDefaultTransformPipeline;
  return pGlobals->pCurrentTransformPipeline;
}

RxPipeline* RwIm3DGetRenderPipeline(RwInt32 iPrimType) {
  const RwInt32 iSlot = SlotOfType(iPrimType);
  if (iSlot < 0) {
    RaiseCore(E_RW_INVALIDPRIMTYPE, iPrimType);
    return nullptr;
  }
  return Block()->apCurrentRenderPipelines[iSlot];
}

RxPipeline* RwIm3DSetRenderPipeline(RxPipeline* pPipeline, RwInt32 iPrimType) {
  const RwInt32 iSlot = SlotOfType(iPrimType);
  if (iSlot < 0) {
    RaiseCore(E_RW_INVALIDPRIMTYPE, iPrimType);
    return nullptr;
  }
  RwIm3DGlobals* pGlobals = Block();
  pGlobals->apCurrentRenderPipelines[iSlot] = pPipeline ? pPipeline : pGlobals->apDefaultRenderPipelines[iSlot];
  return pGlobals->apCurrentRenderPipelines[iSlot];
}

// The pointer is NULL until the module has been opened; after that the batch it points to may
// still be inactive.
RwIm3DBatch* RwIm3DGetBatch(void) { return s_iIm3DOffset >= 0 ? &Block()->sBatch : nullptr; }
