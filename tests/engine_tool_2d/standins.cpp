/*
 * Puts recording functions in place of the drawing calls, all writing to one shared log. A
 * transform starts a new batch, and the render and end calls after it complete the last batch, so
 * without a transform they fail. The raster set through the render state is remembered and copied
 * into each batch when it is transformed.
 */
#include "tests/engine_tool_2d/standins.h"

Tool2dCallLog& Tool2dCalls(void) {
  static Tool2dCallLog s_sLog;
  return s_sLog;
}

// Assigning a new log forgets the remembered raster too, not just the batches and states.
void Tool2dResetCalls(void) { Tool2dCalls() = Tool2dCallLog(); }

void* RwIm3DTransform(RwIm3DVertex* pVertices, RwUInt32 uNumVertices, const RwMatrix* pLTM, RwUInt32 uFlags) {
  Tool2dBatch sBatch;
  // Copied, so the record stays valid if the caller reuses its vertex buffer.
  sBatch.aVertices.assign(pVertices, pVertices + uNumVertices);
  if (pLTM != nullptr) {
    sBatch.sMatrix = *pLTM;
  } else {
    RwMatrixSetIdentity(&sBatch.sMatrix);
  }
  sBatch.uFlags = uFlags;
  sBatch.pRaster = Tool2dCalls().pRaster;
  Tool2dCalls().aBatches.push_back(sBatch);
  return pVertices;
}

RwBool RwIm3DRenderIndexedPrimitive(RwInt32 iPrimType, RwImVertexIndex* pIndices, RwInt32 iNumIndices) {
  if (Tool2dCalls().aBatches.empty()) {
    return FALSE;
  }
  Tool2dBatch& rBatch = Tool2dCalls().aBatches.back();
  rBatch.iPrimType = iPrimType;
  rBatch.aIndices.assign(pIndices, pIndices + iNumIndices);
  rBatch.bRendered = true;
  return TRUE;
}

RwBool RwIm3DRenderPrimitive(RwInt32 iPrimType) {
  if (Tool2dCalls().aBatches.empty()) {
    return FALSE;
  }
  Tool2dCalls().aBatches.back().iPrimType = iPrimType;
  Tool2dCalls().aBatches.back().bRendered = true;
  return TRUE;
}

RwBool RwIm3DEnd(void) {
  if (Tool2dCalls().aBatches.empty()) {
    return FALSE;
  }
  Tool2dCalls().aBatches.back().bEnded = true;
  return TRUE;
}

RwBool RwRenderStateSet(RwInt32 iState, void* pValue) {
  Tool2dCalls().aStates.push_back({iState, pValue});
  if (iState == 1) {
    Tool2dCalls().pRaster = static_cast<RwRaster*>(pValue);
  }
  return TRUE;
}
