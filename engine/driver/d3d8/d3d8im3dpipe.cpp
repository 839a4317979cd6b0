// Immediate-mode 3D on the device: one transform pipeline whose node keeps the batch, and one
// render pipeline for every primitive type whose node draws the kept batch without lighting.
// Vertices go through the shared dynamic vertex buffers, indices through one shared index
// buffer filled front to back; whatever cannot use them is drawn from the caller's arrays.

#include <cstring>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/pipe/p2/p2.h"

namespace {

// Draws immediate-mode batches in two steps joined by shared state: the transform node stores the
// batch pointer in s_pBatch, and the submit node reads it, sets the fixed-function state and
// draws. The submit node picks one of three routes through dynamic buffers: unindexed, through the
// shared index buffer, or with the indexed vertices copied out. A route that reports failure is
// replaced by a draw from the caller's own arrays, so a batch can still be drawn when the index
// buffer is missing. The create and destroy functions build, register and take down the two
// pipelines.
constexpr RwUInt32 kIndexBufferIndices = 65535;
// A count of exactly 8 still takes the unindexed copy, since the submit node tests for more than
// 8.
constexpr RwUInt32 kMaxDeindexedIndices = 8;  // fewer indices than this are drawn unindexed
constexpr RwUInt32 kFVFColoured = D3DFVF_XYZ | D3DFVF_DIFFUSE;
constexpr RwUInt32 kFVFTextured = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// Matches the caller's vertex as it lies in memory, normal included. The two layouts above leave
// the normal out, as lighting is off.
constexpr RwUInt32 kFVFCaller = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

RxNodeDefinition s_sImmInstance = {
    "ImmInstance.csl", {RxImmInstanceNodeBody, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, 0, nullptr,
    nullptr,           0, nullptr, 0, 0, 0};
RxNodeDefinition s_sSubmitNoLight = {
    "nodeD3D8SubmitNoLight.csl", {RxD3D8SubmitNoLightNodeBody, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    0, nullptr, nullptr, 0, nullptr, 0, 0, 0};

// Only the pointer is kept, so the batch and its arrays have to stay valid until the submit node
// has run.
RwIm3DBatch* s_pBatch = nullptr;  // kept by the transform node for the render nodes
IDirect3DIndexBuffer8* s_pIndexBuffer = nullptr;
// First free position in s_pIndexBuffer, in indices and not bytes. Draws may still be reading the
// ranges below it.
RwUInt32 s_uIndicesUsed = 0;

// The primitive types in the module's order of render pipelines.
const RwInt32 kRenderTypes[5] = {rwPRIMTYPETRILIST, rwPRIMTYPETRIFAN, rwPRIMTYPETRISTRIP, rwPRIMTYPELINELIST,
                                 rwPRIMTYPEPOLYLINE};

// Gives 0 for an unknown type. Direct3D's primitive types start at 1, so the submit node can take
// 0 to mean that nothing can be drawn.
D3DPRIMITIVETYPE Im3dPipeDeviceType(RwInt32 iPrimType) {
  switch (iPrimType) {
    case rwPRIMTYPELINELIST: return D3DPT_LINELIST;
    case rwPRIMTYPEPOLYLINE: return D3DPT_LINESTRIP;
    case rwPRIMTYPETRILIST: return D3DPT_TRIANGLELIST;
    case rwPRIMTYPETRISTRIP: return D3DPT_TRIANGLESTRIP;
    case rwPRIMTYPETRIFAN: return D3DPT_TRIANGLEFAN;
    default: return (D3DPRIMITIVETYPE)0;
  }
}

// A pipeline of one node of the definition, owned by the Im3D module.
RxPipeline* BuildPipeline(RxNodeDefinition* pDef) {
  RxPipeline* pPipeline = RxPipelineCreate();
  if (pPipeline == nullptr) {
    return nullptr;
  }
  pPipeline->uPluginId = rwID_COREPLUGIN;
  // The fragment goes in between lock and unlock, and a failure at any of the three steps destroys
  // the half-built pipeline.
  if (RxPipelineLock(pPipeline) == nullptr || RxLockedPipeAddFragment(pPipeline, nullptr, pDef, nullptr) == nullptr ||
      RxLockedPipeUnlock(pPipeline) == nullptr) {
    RxPipelineDestroy(pPipeline);
    return nullptr;
  }
  return pPipeline;
}

// Writes the device vertex of a caller's vertex.
RwUInt8* WriteVertex(RwUInt8* pOut, const RwIm3DVertex& sIn, bool bTextured) {
  // Position goes at byte 0, colour at 12 and, when textured, u and v at 16, the order the FVF
  // codes demand. The returned pointer is the next vertex, 16 or 24 bytes on, and has to agree
  // with Submit's uStride.
  const RwReal afPosition[3] = {sIn.objVertex.x, sIn.objVertex.y, sIn.objVertex.z};
  std::memcpy(pOut, afPosition, sizeof afPosition);
  std::memcpy(pOut + 12, &sIn.uColour, 4);
  if (bTextured) {
    const RwReal afUV[2] = {sIn.u, sIn.v};
    std::memcpy(pOut + 16, afUV, sizeof afUV);
    return pOut + 24;
  }
  return pOut + 16;
}

struct Submit {
  const RwIm3DBatch* pBatch;
  D3DPRIMITIVETYPE eType;
  bool bTextured;
  RwUInt32 uStride;
  RwUInt32 uNumVertices;
};

// The batch's vertices in a dynamic vertex buffer set as stream 0; the base vertex index.
bool UploadVertices(const Submit& s, RwUInt32* puBase) {
  IDirect3DVertexBuffer8* pBuffer = nullptr;
  void* pData = nullptr;
  if (!RwD3D8DynamicVertexBufferLock(s.uStride, s.uNumVertices, &pBuffer, &pData, puBase) || pData == nullptr) {
    return false;
  }
  RwUInt8* pOut = static_cast<RwUInt8*>(pData);
  for (RwUInt32 i = 0; i < s.uNumVertices; ++i) {
    pOut = WriteVertex(pOut, s.pBatch->pVertices[i], s.bTextured);
  }
  RwD3D8DynamicVertexBufferUnlock(pBuffer);
  return RwD3D8SetStreamSource(0, pBuffer, s.uStride) != FALSE;
}

// The upload has to run first, because it fills uBase, the start vertex of the draw.
bool DrawUnindexed(const Submit& s) {
  RwUInt32 uBase = 0;
  return UploadVertices(s, &uBase) && RwD3D8DrawPrimitive(s.eType, uBase, s.uNumVertices);
}

bool DrawThroughIndexBuffer(const Submit& s) {
  const RwUInt32 uCount = s.pBatch->uNumIndices;
  RwUInt32 uBase = 0;
  // The cheap tests come first, so a batch that cannot fit takes no room in the vertex buffer.
  if (s_pIndexBuffer == nullptr || uCount > kIndexBufferIndices || !UploadVertices(s, &uBase)) {
    return false;
  }
  uint8_t* pData = nullptr;
  int32_t iResult;
  // Appends while the end stays within 65535 indices. With 65000 used, 535 more fit exactly, while
  // 600 would reach 65600 and restart at 0. NOOVERWRITE promises the device that earlier ranges
  // are left alone, so it need not wait for draws still reading them.
  if (s_uIndicesUsed + uCount < 65536) {
    iResult = s_pIndexBuffer->pFuncs->Lock(s_pIndexBuffer, s_uIndicesUsed * 2, uCount * 2, &pData,
                                           D3DLOCK_NOOVERWRITE | D3DLOCK_NOSYSLOCK);
  } else {
    // DISCARD hands out fresh memory while pending draws keep the old contents, which is what
    // allows starting again at 0.
    s_uIndicesUsed = 0;
    iResult = s_pIndexBuffer->pFuncs->Lock(s_pIndexBuffer, 0, uCount * 2, &pData, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK);
  }
  if (D3DFailed(iResult) || pData == nullptr) {
    return false;
  }
  std::memcpy(pData, s.pBatch->pIndices, uCount * sizeof(RwImVertexIndex));
  s_pIndexBuffer->pFuncs->Unlock(s_pIndexBuffer);
  // The batch's indices count from its own first vertex, so they are copied unchanged and the base
  // is given here.
  RwD3D8SetIndices(s_pIndexBuffer, uBase);
  const bool bDrawn = RwD3D8DrawIndexedPrimitive(s.eType, 0, s.uNumVertices, s_uIndicesUsed, uCount) != FALSE;
  // Moved on only after the draw, which needs the old value as its start index, and even if the
  // draw failed, as the range has been written.
  s_uIndicesUsed += uCount;
  return bDrawn;
}

// A few indices: each named vertex is copied in index order and drawn unindexed.
bool DrawDeindexed(const Submit& s) {
  const RwUInt32 uCount = s.pBatch->uNumIndices;
  IDirect3DVertexBuffer8* pBuffer = nullptr;
  void* pData = nullptr;
  RwUInt32 uBase = 0;
  if (!RwD3D8DynamicVertexBufferLock(s.uStride, uCount, &pBuffer, &pData, &uBase) || pData == nullptr) {
    return false;
  }
  RwUInt8* pOut = static_cast<RwUInt8*>(pData);
  // A vertex named twice is written twice, so the draw below counts indices and not vertices.
  for (RwUInt32 i = 0; i < uCount; ++i) {
    pOut = WriteVertex(pOut, s.pBatch->pVertices[s.pBatch->pIndices[i]], s.bTextured);
  }
  RwD3D8DynamicVertexBufferUnlock(pBuffer);
  return RwD3D8SetStreamSource(0, pBuffer, s.uStride) && RwD3D8DrawPrimitive(s.eType, uBase, uCount);
}

// Straight from the caller's arrays, with the caches put back to a known state first.
void DrawFromCallerArrays(const Submit& s) {
  // The two UP draws leave stream 0 unset on the device, and the indexed one the index buffer too.
  // Clearing both through the wrappers first keeps the cached values in step.
  RwD3D8SetVertexShader(kFVFCaller);
  RwD3D8SetStreamSource(0, nullptr, 0);
  RwD3D8SetIndices(nullptr, 0);
  // The draws below go to the device directly, so render states still waiting in the cache have to
  // be sent first.
  RwD3D8RenderStateFlushCache();
  IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
  const RwIm3DBatch* pBatch = s.pBatch;
  if (pBatch->pIndices != nullptr && pBatch->uNumIndices > 0) {
    const RwUInt32 uPrimitives = RwD3D8PrimitiveCount(s.eType, pBatch->uNumIndices);
    if (uPrimitives > 0) {
      pDevice->pFuncs->DrawIndexedPrimitiveUP(pDevice, s.eType, 0, s.uNumVertices, uPrimitives, pBatch->pIndices,
                                              D3DFMT_INDEX16, pBatch->pVertices, sizeof(RwIm3DVertex));
    }
  } else {
    const RwUInt32 uPrimitives = RwD3D8PrimitiveCount(s.eType, s.uNumVertices);
    if (uPrimitives > 0) {
      pDevice->pFuncs->DrawPrimitiveUP(pDevice, s.eType, uPrimitives, pBatch->pVertices, sizeof(RwIm3DVertex));
    }
  }
}

}  // namespace

RxNodeDefinition* RxNodeDefinitionGetImmInstance(void) { return &s_sImmInstance; }

RxNodeDefinition* RxNodeDefinitionGetD3D8SubmitNoLight(void) { return &s_sSubmitNoLight; }

RwBool RxImmInstanceNodeBody(RxPipelineNode* /*pNode*/, const RxNodeParams* pParams) {
  s_pBatch = static_cast<RwIm3DBatch*>(pParams->pData);
  return TRUE;
}

// Returns TRUE on every path: a batch that cannot be drawn is dropped without failing the
// pipeline.
RwBool RxD3D8SubmitNoLightNodeBody(RxPipelineNode* /*pNode*/, const RxNodeParams* /*pParams*/) {
  const RwIm3DBatch* pBatch = s_pBatch;
  if (pBatch == nullptr || pBatch->pVertices == nullptr) {
    return TRUE;
  }
  Submit s;
  s.pBatch = pBatch;
  s.eType = Im3dPipeDeviceType(pBatch->iPrimType);
  s.bTextured = (pBatch->uFlags & rwIM3D_VERTEXUV) != 0;
  s.uStride = s.bTextured ? 24 : 16;
  s.uNumVertices = pBatch->uNumVertices;
  if (s.eType == 0) {
    return TRUE;
  }

  RwD3D8RenderStateVertexAlphaEnable((pBatch->uFlags & rwIM3D_ALLOPAQUE) == 0);
  RwD3D8SetTransformWorld(pBatch->pMatrix);
  RwD3D8SetRenderState(D3DRS_LIGHTING, FALSE);
  RwD3D8SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
  RwD3D8SetRenderState(D3DRS_CLIPPING, (pBatch->uFlags & rwIM3D_NOCLIP) ? FALSE : TRUE);
  RwD3D8SetPixelShader(0);
  // An FVF code in place of a shader handle selects fixed-function vertex processing. It has to
  // match the layout WriteVertex produces.
  RwD3D8SetVertexShader(s.bTextured ? kFVFTextured : kFVFColoured);

  if (s.uNumVertices == 0) {
    return TRUE;
  }
  const bool bIndexed = pBatch->pIndices != nullptr && pBatch->uNumIndices > 0;
  if (bIndexed) {
    // Indices past the batch would read beyond the caller's vertices.
    for (RwUInt32 i = 0; i < pBatch->uNumIndices; ++i) {
      if (pBatch->pIndices[i] >= s.uNumVertices) {
        return TRUE;
      }
    }
  }
  // Copying out needs at most 8 indices and no fewer vertices than indices. A quad of 4 vertices
  // and 6 indices goes through the index buffer, while 3 indices into 20 vertices copy 3 vertices
  // instead of 20.
  bool bDrawn;
  if (!bIndexed) {
    bDrawn = DrawUnindexed(s);
  } else if (s.uNumVertices < pBatch->uNumIndices || pBatch->uNumIndices > kMaxDeindexedIndices) {
    bDrawn = DrawThroughIndexBuffer(s);
  } else {
    bDrawn = DrawDeindexed(s);
  }
  if (!bDrawn) {
    DrawFromCallerArrays(s);
  }
  return TRUE;
}

// The earlier buffer is released before anything can fail, so after a FALSE there is none and
// DrawThroughIndexBuffer declines its batches.
RwBool RwD3D8Im3DCreateIndexBuffer(void) {
  s_uIndicesUsed = 0;
  RwD3D8Im3DReleaseIndexBuffer();
  IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
  const D3DCAPS8* pCaps = RwD3D8GetCaps();
  if (pDevice == nullptr || pCaps == nullptr) {
    return FALSE;
  }
  // Without hardware transform and lighting the CPU processes the vertices, so the indices stay in
  // system memory. A default-pool buffer has to be released before the device can be reset.
  const D3DPOOL ePool = (pCaps->DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) ? D3DPOOL_DEFAULT : D3DPOOL_SYSTEMMEM;
  IDirect3DIndexBuffer8* pBuffer = nullptr;
  if (D3DFailed(pDevice->pFuncs->CreateIndexBuffer(pDevice, kIndexBufferIndices * sizeof(RwImVertexIndex),
                                                   D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, D3DFMT_INDEX16, ePool,
                                                   &pBuffer)) ||
      pBuffer == nullptr) {
    if (pBuffer != nullptr) {
      pBuffer->pFuncs->Release(pBuffer);
    }
    return FALSE;
  }
  s_pIndexBuffer = pBuffer;
  return TRUE;
}

void RwD3D8Im3DReleaseIndexBuffer(void) {
  if (s_pIndexBuffer != nullptr) {
    // A buffer made later may reuse the address; the cache must not take it for this one.
    if (RwD3D8GetDeviceState()->pIndexBuffer == s_pIndexBuffer) {
      RwD3D8SetIndices(nullptr, 0);
    }
    s_pIndexBuffer->pFuncs->Release(s_pIndexBuffer);
    s_pIndexBuffer = nullptr;
  }
}

RwBool RwIm3DCreatePlatformTransformPipeline(RxPipeline** ppPipeline) {
  RxPipeline* pPipeline = BuildPipeline(&s_sImmInstance);
  if (pPipeline == nullptr) {
    return FALSE;
  }
  *ppPipeline = pPipeline;
  RwIm3DSetTransformPipeline(pPipeline);
  return TRUE;
}

void RwIm3DDestroyPlatformTransformPipeline(RxPipeline** ppPipeline) {
  RxPipeline* pPipeline = *ppPipeline;
  *ppPipeline = nullptr;
  // Unregistered before it is destroyed, so that the module is not left with a pointer to a freed
  // pipeline.
  RwIm3DSetTransformPipeline(nullptr);
  if (pPipeline != nullptr) {
    RxPipelineDestroy(pPipeline);
  }
  s_pBatch = nullptr;
}

RwBool RwIm3DCreatePlatformRenderPipelines(RxPipeline** apPipelines) {
  RxPipeline* pPipeline = BuildPipeline(&s_sSubmitNoLight);
  if (pPipeline == nullptr) {
    return FALSE;
  }
  // One pipeline serves all five slots, as the submit node takes the primitive type from the
  // batch.
  for (RwInt32 i = 0; i < 5; ++i) {
    apPipelines[i] = pPipeline;
  }
  for (RwInt32 iType : kRenderTypes) {
    RwIm3DSetRenderPipeline(pPipeline, iType);
  }
  return RwD3D8Im3DCreateIndexBuffer();
}

void RwIm3DDestroyPlatformRenderPipelines(RxPipeline** apPipelines) {
  RwD3D8Im3DReleaseIndexBuffer();
  // The slots share one pipeline, so it is destroyed once, through the first.
  RxPipeline* pPipeline = apPipelines[0];
  for (RwInt32 i = 0; i < 5; ++i) {
    apPipelines[i] = nullptr;
  }
  for (RwInt32 iType : kRenderTypes) {
    RwIm3DSetRenderPipeline(nullptr, iType);
  }
  if (pPipeline != nullptr) {
    RxPipelineDestroy(pPipeline);
  }
}
