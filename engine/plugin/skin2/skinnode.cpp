// The skin node: instances a skinned atomic into one vertex-buffer region shared by all its
// meshes, skins its vertices on the processor every time it is drawn, and draws it through
// the world's render and lighting callbacks.

#include <cstring>

#include "engine/driver/common/common.h"
#include "engine/driver/d3d8/d3d8.h"
#include "engine/os/os.h"
#include "engine/plugin/skin2/skin2.h"
#include "engine/plugin/skin2/skin2_local.h"
#include "engine/src/rwcore.h"
#include "engine/world/d3d8pipe/d3d8pipe.h"
#include "engine/world/world.h"

namespace {

constexpr RwUInt32 kLockNoSysLock = 0x800;
constexpr RwUInt32 kNormalizeNormalsState = 143;
constexpr RwUInt32 kLightingState = 137;

// The cast holds only if the node's private block has room for this struct.
// SkinAtomicAllInOnePipelineNodeInit fills it and the node's body reads it.
SkinAllInOneCallBacks* SkinCallBacksOf(RxPipelineNode* pNode) {
  return static_cast<SkinAllInOneCallBacks*>(pNode->pPrivateData);
}

// Texture coordinates and (prelit) colours of every vertex into the region, which holds the
// geometry's vertices in order; each instance's vertex-alpha byte follows its vertices.
void SkinWriteStaticData(RpGeometry* pGeometry, RwResEntry* pEntry, RwUInt8* pRegion,
                         const SkinVertexFormat& sFormat) {
  // Coordinates are copied before the colour test, so geometry without prelit colours still gets
  // them.
  SkinCopyTexCoords(pGeometry, pRegion, sFormat);
  // Offset 0 belongs to the position, so it can stand for "no colour".
  if (sFormat.uColourOffset == 0 || pGeometry->pPreLitLum == nullptr) {
    return;
  }
  const bool bModulate = (pGeometry->uFlags & rpGEOMETRYMODULATEMATERIALCOLOR) != 0;
  const RxD3D8ResEntryHeader* pHeader = RxD3D8ResEntryGetHeader(pEntry);
  RxD3D8InstanceData* pInstance = RxD3D8ResEntryGetInstances(pEntry);
  // Colours are written mesh by mesh, not in one pass over the geometry, because the material that
  // tints them belongs to the mesh.
  for (RwUInt32 m = 0; m < pHeader->uNumMeshes; ++m, ++pInstance) {
    const RwRGBA* pMaterial =
        bModulate && pInstance->pMaterial != nullptr ? &pInstance->pMaterial->sColor : nullptr;
    // The AND over the prelit alphas stays 0xFF only if each one is 255; a single 254 turns it
    // into 254 and sets bVertexAlpha. The material's alpha plays no part in it.
    RwUInt8 uAlphaAnd = 0xFF;
    for (RwUInt32 i = 0; i < pInstance->uNumVertices; ++i) {
      const RwUInt32 v = pInstance->uMinVert + i;
      const RwRGBA sColour = pGeometry->pPreLitLum[v];
      uAlphaAnd &= sColour.alpha;
      const RwUInt32 uArgb = SkinVertexColour(sColour, pMaterial);
      std::memcpy(pRegion + v * sFormat.uStride + sFormat.uColourOffset, &uArgb, 4);
    }
    pInstance->bVertexAlpha = uAlphaAnd != 0xFF;
  }
}

// Gives the managed region drawable contents straight from morph target 0. An atomic without a
// hierarchy is drawn from these, since SkinSkinVertices leaves it alone. The caller must have
// checked that pMorphTargets is set.
void SkinWriteBindPose(RpGeometry* pGeometry, RwUInt8* pRegion, const SkinVertexFormat& sFormat) {
  const RpMorphTarget* pTarget = &pGeometry->pMorphTargets[0];
  for (RwInt32 v = 0; v < pGeometry->iNumVertices; ++v) {
    RwUInt8* pOut = pRegion + v * sFormat.uStride;
    if (pTarget->pVerts != nullptr) std::memcpy(pOut, &pTarget->pVerts[v], sizeof(RwV3d));
    if (sFormat.uNormalOffset != 0 && pTarget->pNormals != nullptr) {
      std::memcpy(pOut + sFormat.uNormalOffset, &pTarget->pNormals[v], sizeof(RwV3d));
    }
  }
}

// Gives every instance the format, and, with bManaged, one managed region for all vertices.
RwBool SkinSetUpVertexBuffer(RpGeometry* pGeometry, RwResEntry* pEntry, RwBool bManaged) {
  const SkinVertexFormat sFormat = SkinVertexFormatOf(pGeometry);
  RxD3D8ResEntryHeader* pHeader = RxD3D8ResEntryGetHeader(pEntry);
  RxD3D8InstanceData* pInstance = RxD3D8ResEntryGetInstances(pEntry);
  IDirect3DVertexBuffer8* pBuffer = nullptr;
  RwUInt32 uBase = 0;
  // Without bManaged nothing is allocated: the instances get a null buffer and base index 0, and
  // SkinSkinVertices points them at a dynamic buffer when the atomic is drawn.
  if (bManaged && !RxD3D8VertexBufferManagerCreate(sFormat.uFVF,
                                                   sFormat.uStride * static_cast<RwUInt32>(pGeometry->iNumVertices),
                                                   &pBuffer, &uBase)) {
    RwOsLogError("SkinAtomicAllInOneNode: no vertex-buffer region for %d vertices", pGeometry->iNumVertices);
    return FALSE;
  }
  // The size of the region is needed again when it is given back, and SkinDestroyInstanceData
  // receives only the entry, so the vertex count is kept here.
  pHeader->uPad = static_cast<RwUInt32>(pGeometry->iNumVertices);
  for (RwUInt32 m = 0; m < pHeader->uNumMeshes; ++m, ++pInstance) {
    pInstance->uStride = sFormat.uStride;
    pInstance->uVertexShader = sFormat.uFVF;
    pInstance->bManaged = bManaged ? 1 : 0;
    pInstance->pVertexBuffer = pBuffer;
    // uBase is the region's first vertex within the buffer. Adding uMinVert lets each mesh start
    // at its own vertices, and subtracting it again recovers the region: base 100 and lowest
    // vertex 40 give 140, and 140 - 40 is 100. Locking and destroying both rely on this.
    pInstance->uBaseIndex = bManaged ? uBase + pInstance->uMinVert : 0;
  }
  return TRUE;
}

// The region of the first instance locked for writing; NULL when it cannot be.
RwUInt8* SkinLockRegion(RpGeometry* pGeometry, const RxD3D8InstanceData* pFirst) {
  // The lock offset is in bytes, so the region's first vertex is multiplied by the stride: vertex
  // 100 at stride 32 starts at byte 3200. The lock spans all the geometry's vertices, and a caller
  // that gets a pointer must unlock the buffer.
  IDirect3DVertexBuffer8* pBuffer = pFirst->pVertexBuffer;
  RwUInt8* pData = nullptr;
  if (pBuffer == nullptr ||
      pBuffer->pFuncs->Lock(pBuffer, (pFirst->uBaseIndex - pFirst->uMinVert) * pFirst->uStride,
                            static_cast<RwUInt32>(pGeometry->iNumVertices) * pFirst->uStride, &pData,
                            kLockNoSysLock) != D3D_OK) {
    return nullptr;
  }
  return pData;
}

// Builds the entry in stages: header, one instance per mesh with its index buffer, then the vertex
// region. SkinDestroyInstanceData is registered at allocation, so the later failure paths only
// have to free the entry.
RwResEntry* SkinInstance(RpAtomic* pAtomic, RpGeometry* pGeometry, void* pOwner, RwResEntry** ppOwnerRef) {
  const RpMeshHeader* pMeshHeader = pGeometry->pMesh;
  const RwInt32 iSize =
      static_cast<RwInt32>(sizeof(RxD3D8ResEntryHeader) + sizeof(RxD3D8InstanceData) * pMeshHeader->uNumMeshes);
  RwResEntry* pEntry = RwResourcesAllocateResEntry(pOwner, ppOwnerRef, iSize, SkinDestroyInstanceData);
  if (pEntry == nullptr) {
    RwOsLogError("SkinAtomicAllInOneNode: no room for the instance data of %u meshes", pMeshHeader->uNumMeshes);
    return nullptr;
  }
  // The entry's data is cleared before any step that can fail, so that the destroy notification
  // finds null pointers, not garbage, for the buffers that were not made yet.
  std::memset(pEntry + 1, 0, static_cast<size_t>(iSize));
  RxD3D8ResEntryHeader* pHeader = RxD3D8ResEntryGetHeader(pEntry);
  // SkinAtomicDraw compares this number with the mesh header's to notice that the meshes have
  // changed and the entry must be rebuilt.
  pHeader->uSerialNumber = pMeshHeader->uSerialNum;
  pHeader->uNumMeshes = pMeshHeader->uNumMeshes;
  const RwUInt32 uPrimType = RxD3D8PrimTypeOfMeshHeader(pMeshHeader->uFlags);
  const RpMesh* pMesh = RpMeshHeaderGetMeshes(pMeshHeader);
  RxD3D8InstanceData* pInstance = RxD3D8ResEntryGetInstances(pEntry);
  for (RwUInt32 m = 0; m < pMeshHeader->uNumMeshes; ++m, ++pMesh, ++pInstance) {
    RxD3D8MeshGetNumVerticesMinIndex(pMesh->puIndices, pMesh->uNumIndices, &pInstance->uNumVertices,
                                     &pInstance->uMinVert);
    // The shared region holds the geometry's vertices only; a mesh naming others is refused.
    if (pInstance->uMinVert + pInstance->uNumVertices > static_cast<RwUInt32>(pGeometry->iNumVertices)) {
      RwOsLogError("SkinAtomicAllInOneNode: a mesh reaches past the geometry's %d vertices",
                   pGeometry->iNumVertices);
      // Index buffers of the meshes before this one already exist. uNumMeshes is set by now, so
      // the destroy notification walks all instances, releases those buffers and passes over the
      // null ones.
      RwResourcesFreeResEntry(pEntry);
      return nullptr;
    }
    pInstance->uPrimType = uPrimType;
    pInstance->uNumIndices = pMesh->uNumIndices;
    pInstance->pMaterial = pMesh->pMaterial;
    RxD3D8InstanceIndexBufferCreate(pInstance, pMesh, FALSE);
  }
  // A managed region suits vertices that stay put or are read back by the processor's own
  // transform. Only a skinned atomic on a device with hardware transform and lighting goes without
  // one, as it takes fresh dynamic space at each draw.
  const RwBool bManaged = RpSkinAtomicGetHAnimHierarchy(pAtomic) == nullptr || !g_sSkinState.hardwareTnL;
  if (!SkinSetUpVertexBuffer(pGeometry, pEntry, bManaged)) {
    RwResourcesFreeResEntry(pEntry);
    return nullptr;
  }
  RxD3D8InstanceData* pFirst = RxD3D8ResEntryGetInstances(pEntry);
  if (pHeader->uNumMeshes > 0 && pFirst->bManaged) {
    // All instances share one region, so locking through the first one covers every mesh.
    RwUInt8* pRegion = SkinLockRegion(pGeometry, pFirst);
    if (pRegion != nullptr) {
      const SkinVertexFormat sFormat = SkinVertexFormatOf(pGeometry);
      SkinWriteBindPose(pGeometry, pRegion, sFormat);
      SkinWriteStaticData(pGeometry, pEntry, pRegion, sFormat);
      pFirst->pVertexBuffer->pFuncs->Unlock(pFirst->pVertexBuffer);
    }
  }
  return pEntry;
}

// Runs on each draw and picks the buffer by who transforms the vertices: the managed region is
// reused with processor transform, while dynamic space is taken anew with hardware transform.
// Without a skin or hierarchy it returns at once and the bind pose stays in place.
void SkinSkinVertices(RpAtomic* pAtomic, RpGeometry* pGeometry, RwResEntry* pEntry, const SkinPaletteGiven* pGiven) {
  if (RpSkinGeometryGetSkin(pGeometry) == nullptr || RpSkinAtomicGetHAnimHierarchy(pAtomic) == nullptr) {
    return;
  }
  const RxD3D8ResEntryHeader* pHeader = RxD3D8ResEntryGetHeader(pEntry);
  RxD3D8InstanceData* pFirst = RxD3D8ResEntryGetInstances(pEntry);
  if (pHeader->uNumMeshes == 0) {
    return;
  }
  const SkinVertexFormat sFormat = SkinVertexFormatOf(pGeometry);
  // Tells whether colours and coordinates must be written along with the skinned data. It starts
  // as "yes, if the format has them" and is dropped below when the buffer already holds them.
  bool bStatic = (pGeometry->uFlags & rpGEOMETRYPRELIT) != 0 || sFormat.uTexCoordSets > 0;
  RwUInt8* pRegion = nullptr;
  IDirect3DVertexBuffer8* pDynamic = nullptr;
  if (!g_sSkinState.hardwareTnL) {
    if (!pFirst->bManaged || pFirst->pVertexBuffer == nullptr) {
      // The entry has no managed region, for example after a draw that used dynamic space. The new
      // region is empty, so bStatic stays as it is and the static data is written too.
      if (!SkinSetUpVertexBuffer(pGeometry, pEntry, TRUE)) return;
    } else {
      // The region kept its colours and coordinates from an earlier write; only positions and
      // normals change.
      bStatic = false;
    }
    pRegion = SkinLockRegion(pGeometry, pFirst);
  } else {
    if (pFirst->bManaged && pFirst->pVertexBuffer != nullptr) {
      // A managed region left from processor transform is given back first, because the loop below
      // overwrites the buffer pointer and base index that identify it. Its size is the stride
      // times the vertex count kept in uPad.
      RxD3D8VertexBufferManagerDestroy(pFirst->uVertexShader, pFirst->uStride * pHeader->uPad,
                                       pFirst->pVertexBuffer, pFirst->uBaseIndex - pFirst->uMinVert);
    }
    void* pData = nullptr;
    RwUInt32 uBase = 0;
    if (RwD3D8DynamicVertexBufferLock(sFormat.uStride, static_cast<RwUInt32>(pGeometry->iNumVertices), &pDynamic,
                                      &pData, &uBase)) {
      pRegion = static_cast<RwUInt8*>(pData);
    }
    RxD3D8InstanceData* pInstance = pFirst;
    for (RwUInt32 m = 0; m < pHeader->uNumMeshes; ++m, ++pInstance) {
      pInstance->bManaged = 0;
      // When the dynamic lock fails, each instance gets a null buffer, so none keeps pointing at a
      // region given back above or at an earlier draw's space.
      pInstance->pVertexBuffer = pRegion != nullptr ? pDynamic : nullptr;
      pInstance->uBaseIndex = uBase + pInstance->uMinVert;
    }
  }
  if (pRegion != nullptr) {
    SkinAtomicBlend(pAtomic, pRegion, sFormat.uStride, pGiven);
    // The two writers touch different bytes of each vertex: blending fills position and normal,
    // this fills colour and coordinates.
    if (bStatic) SkinWriteStaticData(pGeometry, pEntry, pRegion, sFormat);
    // pDynamic is set only on the hardware path, so it tells which kind of lock has to be undone.
    if (pDynamic != nullptr) {
      RwD3D8DynamicVertexBufferUnlock(pDynamic);
    } else {
      pFirst->pVertexBuffer->pFuncs->Unlock(pFirst->pVertexBuffer);
    }
  }
  pAtomic->sInterpolator.iFlags &= ~rpINTERPOLATORDIRTYINSTANCE;
}

}  // namespace

void SkinDestroyInstanceData(RwResEntry* pEntry) {
  const RxD3D8ResEntryHeader* pHeader = RxD3D8ResEntryGetHeader(pEntry);
  RxD3D8InstanceData* pInstance = RxD3D8ResEntryGetInstances(pEntry);
  if (pHeader->uNumMeshes == 0) {
    return;
  }
  // What describes the shared region is copied from the first instance before the loop, which
  // moves pInstance on and clears the buffer pointers.
  const bool bManaged = pInstance->bManaged && pInstance->pVertexBuffer != nullptr;
  const RwUInt32 uFVF = pInstance->uVertexShader;
  const RwUInt32 uStride = pInstance->uStride;
  IDirect3DVertexBuffer8* pBuffer = pInstance->pVertexBuffer;
  const RwUInt32 uBase = pInstance->uBaseIndex - pInstance->uMinVert;
  for (RwUInt32 m = 0; m < pHeader->uNumMeshes; ++m, ++pInstance) {
    if (pInstance->pIndexBuffer != nullptr) {
      pInstance->pIndexBuffer->pFuncs->Release(pInstance->pIndexBuffer);
      pInstance->pIndexBuffer = nullptr;
    }
    pInstance->pVertexBuffer = nullptr;
  }
  // The region goes back once, after the loop, since all meshes point into the same one. Dynamic
  // space is not managed and is not given back here.
  if (bManaged) {
    RxD3D8VertexBufferManagerDestroy(uFVF, uStride * pHeader->uPad, pBuffer, uBase);
  }
}

// The node's work for one atomic, with the palette given or computed.
static RwBool SkinAtomicDraw(RpAtomic* pAtomic, const SkinAllInOneCallBacks* pCallBacks, const SkinPaletteGiven* pGiven) {
  RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
  // Having nothing to draw counts as success. Past this point the helpers may rely on a mesh
  // header with at least one mesh, a positive vertex count and a morph target array.
  if (pGeometry == nullptr || pGeometry->iNumVertices <= 0 || pGeometry->pMesh == nullptr ||
      pGeometry->pMesh->uNumMeshes == 0 || pGeometry->pMorphTargets == nullptr) {
    return TRUE;
  }
  // With a single morph target the entry hangs on the geometry, so atomics using that geometry
  // share it; a skinned atomic's vertices are rewritten below, just before it is drawn. With more
  // targets each atomic owns its entry.
  const bool bGeometryOwns = pGeometry->iNumMorphTargets == 1;
  RwResEntry** ppEntry = bGeometryOwns ? &pGeometry->pRepEntry : &pAtomic->pRepEntry;
  void* pOwner = bGeometryOwns ? static_cast<void*>(pGeometry) : static_cast<void*>(pAtomic);
  RwResEntry* pEntry = *ppEntry;
  // A different serial number means the meshes changed since instancing, so the index buffers and
  // vertex ranges no longer fit.
  if (pEntry != nullptr && RxD3D8ResEntryGetHeader(pEntry)->uSerialNumber != pGeometry->pMesh->uSerialNum) {
    RwResourcesFreeResEntry(pEntry);
    pEntry = nullptr;
  }
  if (pEntry == nullptr) {
    pEntry = SkinInstance(pAtomic, pGeometry, pOwner, ppEntry);
    if (pEntry == nullptr) {
      return FALSE;
    }
    pGeometry->uLockedSinceLastInst = 0;
  } else if (pEntry->sLink.pNext != nullptr) {
    RwResourcesUseResEntry(pEntry);
  }
  // Skinning comes before the render callback because it may switch the instances to another
  // vertex buffer and base index.
  SkinSkinVertices(pAtomic, pGeometry, pEntry, pGiven);
  if (pCallBacks->pfnLighting != nullptr) {
    pCallBacks->pfnLighting(pAtomic);
  }
  RwFrame* pFrame = RpAtomicGetFrame(pAtomic);
  const RwMatrix* pWorld = pFrame != nullptr ? RwFrameGetLTM(pFrame) : nullptr;
  RwD3D8SetTransformWorld(pWorld);
  RwUInt32 uLighting = 0;
  // The lighting state is read after the lighting callback has run, so that a change made there
  // counts in the choice below.
  RwD3D8GetRenderState(kLightingState, &uLighting);
  RwUInt32 uNormalize = 0;
  // SkinNormalizeNormalsState may read the matrix, so an atomic without a frame is decided here:
  // on with lighting and hardware transform, otherwise off.
  if (pWorld != nullptr) {
    uNormalize = SkinNormalizeNormalsState(uLighting != 0, g_sSkinState.hardwareTnL, pWorld);
  } else if (uLighting != 0 && g_sSkinState.hardwareTnL) {
    uNormalize = 1;
  }
  RwD3D8SetRenderState(kNormalizeNormalsState, uNormalize);
  if (pCallBacks->pfnRender != nullptr) {
    pCallBacks->pfnRender(*ppEntry, pAtomic, rxD3D8ATOMICTYPE, pGeometry->uFlags);
  }
  return TRUE;
}

RwBool SkinAtomicAllInOneNode(RxPipelineNode* pSelf, const RxNodeParams* pParams) {
  // The node expects its parameter data to be an RpAtomic. The null palette makes SkinAtomicBlend
  // get one through SkinPaletteGet and its cache.
  return SkinAtomicDraw(static_cast<RpAtomic*>(pParams->pData), SkinCallBacksOf(pSelf), nullptr);
}

// Draws outside the pipeline with the caller's callbacks, either of which may be null and is then
// skipped. bTransposed names the layout of pPalette, and has no effect when pPalette is null and
// the palette is computed. Both structs live on the stack, which is enough because they are used
// only during the call.
RwBool RpSkinD3D8AtomicDraw(RpAtomic* pAtomic, const RwMatrix* pPalette, RwBool bTransposed,
                            RxD3D8AllInOneRenderCallBack pfnRender, RxD3D8AllInOneLightingCallBack pfnLighting) {
  const SkinAllInOneCallBacks sCallBacks = {pfnRender, pfnLighting};
  const SkinPaletteGiven sGiven = {pPalette, bTransposed ? kSkinPalettePlain : kSkinPaletteSSE};
  return SkinAtomicDraw(pAtomic, &sCallBacks, pPalette != nullptr ? &sGiven : nullptr);
}

RwBool SkinAtomicAllInOnePipelineNodeInit(RxPipelineNode* pSelf) {
  // The private data block must already be allocated when this runs, as it is written without a
  // check.
  SkinAllInOneCallBacks* pCallBacks = SkinCallBacksOf(pSelf);
  pCallBacks->pfnRender = RxD3D8DefaultRenderCallBack;
  pCallBacks->pfnLighting = RxD3D8AtomicDefaultLightingCallBack;
  return TRUE;
}
