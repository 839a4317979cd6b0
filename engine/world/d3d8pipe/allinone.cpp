// The one-node world-sector and atomic pipelines: each object's meshes become index and
// vertex buffers once (kept in the resource arena with the object as owner), refreshed when
// the geometry is edited or morphs, and drawn every frame through the render callback.

#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/os/os.h"
#include "engine/world/d3d8pipe/d3d8pipe.h"

namespace {

// Mesh header flag for meshes without index lists: each mesh is then a consecutive run of the
// object's vertices, so RxD3D8CreateInstanceData makes no index buffer and the draw loop takes the
// unindexed path.
constexpr RwUInt32 kMeshHeaderUnindexed = 0x100;
constexpr RwUInt32 kSkinPluginId = 302;  // morphing atomics of this pipeline keep managed buffers

// Relies on the node's private block being at least one RxD3D8AllInOneCallBacks in size, which is
// the size both node definitions below ask for.
RxD3D8AllInOneCallBacks* CallBacksOf(RxPipelineNode* pNode) {
  return static_cast<RxD3D8AllInOneCallBacks*>(pNode->pPrivateData);
}

// The reinstance slot stays null because the sector node body never reads it: a sector is rebuilt
// only when the serial number of its mesh header changes.
RwBool SectorNodeInit(RxPipelineNode* pNode) {
  *CallBacksOf(pNode) = {RxD3D8WorldSectorDefaultInstanceCallBack, nullptr, RxD3D8WorldSectorDefaultLightingCallBack,
                         RxD3D8DefaultRenderCallBack};
  return TRUE;
}

// Unlike the sector node this one has a reinstance callback, because an atomic's geometry can be
// edited or morph while its mesh list, and so its entry, stays the same.
RwBool AtomicNodeInit(RxPipelineNode* pNode) {
  *CallBacksOf(pNode) = {RxD3D8AtomicDefaultInstanceCallBack, RxD3D8AtomicDefaultReinstanceCallBack,
                         RxD3D8AtomicDefaultLightingCallBack, RxD3D8DefaultRenderCallBack};
  return TRUE;
}

RwChar s_szSectorNodeName[] = "nodeD3D8WorldSectorAllInOne.csl";
RwChar s_szAtomicNodeName[] = "nodeD3D8AtomicAllInOne.csl";

// The body runs for each object drawn and the init function fills the callback block. The sizeof
// gives the size of that private block and must stay in step with what CallBacksOf casts to.
RxNodeDefinition s_sSectorNode = {
    s_szSectorNodeName,
    {RxD3D8WorldSectorAllInOneNodeBody, nullptr, nullptr, SectorNodeInit, nullptr, nullptr, nullptr},
    0, nullptr, nullptr, 0, nullptr, sizeof(RxD3D8AllInOneCallBacks), FALSE, 0};
RxNodeDefinition s_sAtomicNode = {
    s_szAtomicNodeName,
    {RxD3D8AtomicAllInOneNodeBody, nullptr, nullptr, AtomicNodeInit, nullptr, nullptr, nullptr},
    0, nullptr, nullptr, 0, nullptr, sizeof(RxD3D8AllInOneCallBacks), FALSE, 0};

// Arena entries and the plain allocations of instance-only data alike.
void FreeEntry(RwResEntry* pEntry) { RwResourcesFreeResEntry(pEntry); }

// Packs to the 32-bit Direct3D colour layout with alpha in the top byte: red 0x11, green 0x22,
// blue 0x33, alpha 0xFF gives 0xFF112233.
RwUInt32 Argb(RwRGBA c) {
  return (static_cast<RwUInt32>(c.alpha) << 24) | (static_cast<RwUInt32>(c.red) << 16) |
         (static_cast<RwUInt32>(c.green) << 8) | c.blue;
}

// Prelit colours into ARGB, modulated by the material's colour when asked; whether any
// vertex is not opaque.
RwBool WriteColours(RwUInt8* pOut, RwUInt32 uStride, const RwRGBA* pColours, RwUInt32 uCount,
                    const RwUInt16* puRemap, RwUInt32 uMin, const RpMaterial* pMaterial, RwBool bModulate) {
  RwBool bAlpha = FALSE;
  // A mesh without a material counts as opaque white, which leaves the prelit colours as they are.
  const RwRGBA m = pMaterial != nullptr ? pMaterial->sColor : RwRGBA{255, 255, 255, 255};
  // White is the identity of the scaling below, so the multiplications are skipped for it.
  const bool bScale = bModulate && !(m.red == 255 && m.green == 255 && m.blue == 255 && m.alpha == 255);
  for (RwUInt32 i = 0; i < uCount; ++i) {
    // The remap table already holds numbers in the source array, so uMin is added only when there
    // is no table.
    RwRGBA c = pColours[puRemap != nullptr ? puRemap[i] : uMin + i];
    if (bScale) {
      // Adding 1 before dividing by 256 makes 255 an exact identity while 0 still gives 0. A
      // vertex value of 200 with a material value of 127 becomes 200 * 128 / 256 = 100.
      c.red = static_cast<RwUInt8>(c.red * (m.red + 1) / 256);
      c.green = static_cast<RwUInt8>(c.green * (m.green + 1) / 256);
      c.blue = static_cast<RwUInt8>(c.blue * (m.blue + 1) / 256);
      c.alpha = static_cast<RwUInt8>(c.alpha * (m.alpha + 1) / 256);
    }
    // Tested after the scaling, so a translucent material makes opaque vertices count as
    // translucent when modulation is on.
    bAlpha |= c.alpha != 255;
    const RwUInt32 u = Argb(c);
    // Copied as bytes because pOut points into an interleaved vertex, not at an array of colours.
    std::memcpy(pOut + i * uStride, &u, 4);
  }
  return bAlpha;
}

// Spreads a packed source array over interleaved vertices. pOut must already point at the part's
// offset inside the first vertex, and sizeof(T) must equal the room the layout gives that part: 12
// bytes for a vector, 8 for a texture coordinate pair.
template <typename T>
void CopyPart(RwUInt8* pOut, RwUInt32 uStride, const T* pIn, RwUInt32 uCount, const RwUInt16* puRemap,
              RwUInt32 uMin) {
  for (RwUInt32 i = 0; i < uCount; ++i) {
    std::memcpy(pOut + i * uStride, &pIn[puRemap != nullptr ? puRemap[i] : uMin + i], sizeof(T));
  }
}

// Positions or normals between two morph targets (not renormalised).
void Interpolate(RwUInt8* pOut, RwUInt32 uStride, const RwV3d* pStart, const RwV3d* pEnd, RwReal t,
                 RwUInt32 uCount, RwUInt32 uMin) {
  // Reads straight from uMin with no remap table, so it fits only meshes that were not compacted;
  // FillAtomicVertices checks this before blending. With t = 0.25, values 2 and 6 give 2 + 4 *
  // 0.25 = 3.
  for (RwUInt32 i = 0; i < uCount; ++i) {
    const RwV3d& a = pStart[uMin + i];
    const RwV3d& b = pEnd[uMin + i];
    const RwV3d v = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    std::memcpy(pOut + i * uStride, &v, sizeof v);
  }
}

// Fills an atomic mesh's locked vertices. bAll writes every part; otherwise parts follow
// the geometry's lock flags.
void FillAtomicVertices(RpAtomic* pAtomic, RxD3D8InstanceData* pInstance, RwUInt8* pData, RwBool bAll) {
  RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
  // The full mask makes each lock test below succeed, which a new or discarded buffer needs since
  // it holds nothing worth keeping.
  const RwUInt32 uLock = bAll ? 0xFFFFu : pGeometry->uLockedSinceLastInst;
  const RwUInt32 uStride = pInstance->uStride;
  const RwUInt32 uCount = pInstance->uNumVertices;
  const RwUInt32 uMin = pInstance->uMinVert;
  const RwUInt16* puRemap = pInstance->bRemapped ? pInstance->puRemap : nullptr;
  const RwBool bNormals = (pGeometry->uFlags & rpGEOMETRYNORMALS) != 0;
  // Offset of the current part inside a vertex. It moves on even when a part is not written,
  // because the layout follows the geometry's flags and not what was edited.
  RwUInt32 uOffset = 0;

  // Positions and normals: one target, or between the interpolator's two.
  const RpInterpolator& sInterp = pAtomic->sInterpolator;
  RwInt32 iStart = sInterp.iStartMorphTarget;
  RwInt32 iEnd = sInterp.iEndMorphTarget;
  // Target numbers outside the geometry's range fall back to target 0 for both ends, which also
  // turns blending off and keeps the array accesses below in bounds.
  if (pGeometry->iNumMorphTargets == 1 || iStart < 0 || iEnd < 0 || iStart >= pGeometry->iNumMorphTargets ||
      iEnd >= pGeometry->iNumMorphTargets) {
    iStart = iEnd = 0;
  }
  // Position scaled to a fraction of the way between the targets: a reciprocal time of 0.5 and a
  // position of 0.5 give t = 0.25. It is not clamped here.
  const RwReal t = sInterp.fRecipTime * sInterp.fPosition;
  const RpMorphTarget& sStart = pGeometry->pMorphTargets[iStart];
  const RpMorphTarget& sEnd = pGeometry->pMorphTargets[iEnd];
  // At t = 0 the blend would equal the start target, so the plain copy serves instead. That copy
  // obeys the lock flags, which is why RxD3D8AtomicMorphUpdate raises them before calling.
  const bool bBlend = iStart != iEnd && t != 0.0f && puRemap == nullptr;
  if (bBlend) {
    // Blending ignores the lock flags, because the result changes with the interpolator even when
    // nobody edits the geometry.
    Interpolate(pData, uStride, sStart.pVerts, sEnd.pVerts, t, uCount, uMin);
  } else if ((uLock & rpGEOMETRYLOCKVERTICES) && sStart.pVerts != nullptr) {
    CopyPart(pData, uStride, sStart.pVerts, uCount, puRemap, uMin);
  }
  uOffset += 12;
  if (bNormals) {
    // Both targets need normals to blend; if one has none, the start target's normals are copied
    // when their lock flag is set.
    if (bBlend && sStart.pNormals != nullptr && sEnd.pNormals != nullptr) {
      Interpolate(pData + uOffset, uStride, sStart.pNormals, sEnd.pNormals, t, uCount, uMin);
    } else if ((uLock & rpGEOMETRYLOCKNORMALS) && sStart.pNormals != nullptr) {
      CopyPart(pData + uOffset, uStride, sStart.pNormals, uCount, puRemap, uMin);
    }
    uOffset += 12;
  }
  if (pGeometry->uFlags & rpGEOMETRYPRELIT) {
    if ((uLock & rpGEOMETRYLOCKPRELIGHT) && pGeometry->pPreLitLum != nullptr) {
      // Kept per mesh, since materials differ between meshes; the default render callback reads it
      // to choose alpha blending and the diffuse colour source.
      pInstance->bVertexAlpha =
          WriteColours(pData + uOffset, uStride, pGeometry->pPreLitLum, uCount, puRemap, uMin, pInstance->pMaterial,
                       (pGeometry->uFlags & rpGEOMETRYMODULATEMATERIALCOLOR) != 0);
    } else {
      pInstance->bVertexAlpha = FALSE;
    }
    uOffset += 4;
  } else {
    pInstance->bVertexAlpha = FALSE;
  }
  for (RwInt32 k = 0; k < pGeometry->iNumTexCoordSets && k < rwMAXTEXTURECOORDS; ++k) {
    // Each texture coordinate set has its own lock bit, found by shifting the first one left by k,
    // so editing one set leaves the others alone.
    if ((uLock & (rpGEOMETRYLOCKTEXCOORDS << k)) && pGeometry->apTexCoords[k] != nullptr) {
      CopyPart(pData + uOffset, uStride, pGeometry->apTexCoords[k], uCount, puRemap, uMin);
    }
    uOffset += 8;
  }
}

// Gives the buffer back the way it was obtained. For a managed one the size and key are worked out
// again from uStride, uNumVertices and uVertexShader, so these must still describe the buffer at
// the time of the call.
void ReturnVertexBuffer(RxD3D8InstanceData* pInstance) {
  if (pInstance->pVertexBuffer == nullptr) {
    return;
  }
  if (pInstance->bManaged) {
    const RwUInt32 uSize = pInstance->uStride * pInstance->uNumVertices;
    // In Direct3D 8 the handle of a created vertex shader has its lowest bit set, while an FVF
    // code leaves it clear. An odd value therefore has no FVF to file the buffer under, and the
    // stride is used instead.
    if (pInstance->uVertexShader & 1) {
      RxD3D8VertexBufferManagerDestroyNoFVF(pInstance->uStride, uSize, pInstance->pVertexBuffer,
                                            pInstance->uBaseIndex);
    } else {
      RxD3D8VertexBufferManagerDestroy(pInstance->uVertexShader, uSize, pInstance->pVertexBuffer,
                                       pInstance->uBaseIndex);
    }
  } else {
    RwD3D8DynamicVertexBufferDestroy(pInstance->pVertexBuffer);
  }
  // Clearing the pointer makes a second call return at the top and not give the same range back
  // twice.
  pInstance->pVertexBuffer = nullptr;
}

RwBool HardwareTnL(void) {
  // Missing caps count as no hardware transform, so morphing geometry then gets a managed buffer
  // and not a dynamic one.
  const D3DCAPS8* pCaps = RwD3D8GetCaps();
  return pCaps != nullptr && (pCaps->DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
}

// Orders triangles by their corners sorted upwards, so those sharing low vertex numbers end up
// near each other. {7,2,5} compares as {2,5,7} and {2,9,3} as {2,3,9}: the first corners tie, then
// 5 > 3 puts the first triangle after the second.
int CompareTriangles(const void* pA, const void* pB) {
  auto Key = [](const RwUInt16* p, RwUInt16 auOut[3]) {
    auOut[0] = p[0];
    auOut[1] = p[1];
    auOut[2] = p[2];
    // Three compare-and-swap steps sort three values. They work on a copy, so the triangle's own
    // corner order, and with it its winding, is untouched.
    if (auOut[0] > auOut[1]) std::swap(auOut[0], auOut[1]);
    if (auOut[1] > auOut[2]) std::swap(auOut[1], auOut[2]);
    if (auOut[0] > auOut[1]) std::swap(auOut[0], auOut[1]);
  };
  RwUInt16 a[3], b[3];
  Key(static_cast<const RwUInt16*>(pA), a);
  Key(static_cast<const RwUInt16*>(pB), b);
  for (int i = 0; i < 3; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// Whether the matrix keeps normals unit length closely enough.
bool NearlyOrthonormal(const RwMatrix* pMatrix) {
  // Matrices flagged as identity or normal are accepted without measuring their axes.
  if (pMatrix->flags & (rwMATRIXINTERNALIDENTITY | rwMATRIXTYPENORMAL)) return true;
  auto InRange = [](const RwV3d& v) {
    // Squared length, which saves a square root. The band 0.9 to 1.1 accepts axis scales of about
    // 0.95 to 1.05; a scale of 1.1 gives 1.21 and fails. Angles between the axes are not checked.
    const RwReal f = v.x * v.x + v.y * v.y + v.z * v.z;
    return f >= 0.9f && f <= 1.1f;
  };
  return InRange(pMatrix->right) && InRange(pMatrix->up) && InRange(pMatrix->at);
}

// A mesh of a world sector lies outside the camera's view when the box of the sector's
// vertices it is instanced from (its range, which may hold other meshes' vertices too, so
// the box is never smaller than the mesh's) lies wholly outside the frustum.
constexpr RwReal kMeshOutsideMargin = 0.01f;

bool SectorMeshOutside(const RwCamera* pCamera, const RpWorldSector* pSector, const RxD3D8InstanceData& sInstance) {
  // False means the mesh is drawn, so whatever cannot be tested is kept. The sum is made in 64
  // bits so that a large start plus count cannot wrap round and pass the check.
  if (pSector->pVertices == nullptr || sInstance.uNumVertices == 0 ||
      static_cast<uint64_t>(sInstance.uMinVert) + sInstance.uNumVertices > pSector->uNumVertices) {
    return false;
  }
  const RwV3d* pv = pSector->pVertices + sInstance.uMinVert;
  // Starting from the first vertex, and not from zero, keeps the origin out of the box; the loop
  // can then begin at 1.
  RwBBox sBox = {pv[0], pv[0]};
  for (RwUInt32 i = 1; i < sInstance.uNumVertices; ++i) {
    sBox.sup.x = pv[i].x > sBox.sup.x ? pv[i].x : sBox.sup.x;
    sBox.sup.y = pv[i].y > sBox.sup.y ? pv[i].y : sBox.sup.y;
    sBox.sup.z = pv[i].z > sBox.sup.z ? pv[i].z : sBox.sup.z;
    sBox.inf.x = pv[i].x < sBox.inf.x ? pv[i].x : sBox.inf.x;
    sBox.inf.y = pv[i].y < sBox.inf.y ? pv[i].y : sBox.inf.y;
    sBox.inf.z = pv[i].z < sBox.inf.z ? pv[i].z : sBox.inf.z;
  }
  return RxD3D8BBoxOutsideFrustum(pCamera, &sBox, kMeshOutsideMargin) != FALSE;
}

}  // namespace

// If even the box corner deepest inside a plane lies beyond it by more than fMargin, the whole box
// does. FALSE does not prove the box visible: one near a frustum edge can be outside without lying
// wholly beyond a single plane.
RwBool RxD3D8BBoxOutsideFrustum(const RwCamera* pCamera, const RwBBox* pBox, RwReal fMargin) {
  for (const RwFrustumPlane& sPlane : pCamera->asFrustumPlanes) {
    // The corner nearest the inside along the plane's outward normal.
    const RwV3d& n = sPlane.normal;
    // For a plane with normal (1,0,0) and distance 10, a box from x = 12 to 15 gives corner x =
    // 12, and 12 - 10 = 2 exceeds a margin of 0.01. A box from 9 to 15 gives -1 and goes on to the
    // next plane.
    const RwV3d vNear = {n.x >= 0.0f ? pBox->inf.x : pBox->sup.x, n.y >= 0.0f ? pBox->inf.y : pBox->sup.y,
                         n.z >= 0.0f ? pBox->inf.z : pBox->sup.z};
    if (RwV3dDotProduct(&n, &vNear) - sPlane.distance > fMargin) {
      return TRUE;
    }
  }
  return FALSE;
}

// ---------------------------------------------------------------------------------------
// Definitions and callbacks

RxNodeDefinition* RxNodeDefinitionGetD3D8WorldSectorAllInOne(void) { return &s_sSectorNode; }
RxNodeDefinition* RxNodeDefinitionGetD3D8AtomicAllInOne(void) { return &s_sAtomicNode; }

// Changes this node only, as the block belongs to it. The node's init function writes all four
// slots, so a custom callback must be set after that has run. With null, RxD3D8CreateInstanceData
// still makes index buffers but fills no vertices.
void RxD3D8AllInOneSetInstanceCallBack(RxPipelineNode* pNode, RxD3D8AllInOneInstanceCallBack pfnCallBack) {
  CallBacksOf(pNode)->pfnInstance = pfnCallBack;
}
RxD3D8AllInOneInstanceCallBack RxD3D8AllInOneGetInstanceCallBack(RxPipelineNode* pNode) {
  return CallBacksOf(pNode)->pfnInstance;
}
// Only the atomic node body calls this one; setting it on a sector node has no effect.
void RxD3D8AllInOneSetReinstanceCallBack(RxPipelineNode* pNode, RxD3D8AllInOneReinstanceCallBack pfnCallBack) {
  CallBacksOf(pNode)->pfnReinstance = pfnCallBack;
}
RxD3D8AllInOneReinstanceCallBack RxD3D8AllInOneGetReinstanceCallBack(RxPipelineNode* pNode) {
  return CallBacksOf(pNode)->pfnReinstance;
}
// May be null. The node bodies call it before they set the world transform and before the render
// callback reads the lighting state, so it is the place to turn lighting on or off for an object.
void RxD3D8AllInOneSetLightingCallBack(RxPipelineNode* pNode, RxD3D8AllInOneLightingCallBack pfnCallBack) {
  CallBacksOf(pNode)->pfnLighting = pfnCallBack;
}
RxD3D8AllInOneLightingCallBack RxD3D8AllInOneGetLightingCallBack(RxPipelineNode* pNode) {
  return CallBacksOf(pNode)->pfnLighting;
}
// With null the object is still instanced and lit, but nothing is drawn.
void RxD3D8AllInOneSetRenderCallBack(RxPipelineNode* pNode, RxD3D8AllInOneRenderCallBack pfnCallBack) {
  CallBacksOf(pNode)->pfnRender = pfnCallBack;
}
RxD3D8AllInOneRenderCallBack RxD3D8AllInOneGetRenderCallBack(RxPipelineNode* pNode) {
  return CallBacksOf(pNode)->pfnRender;
}

// ---------------------------------------------------------------------------------------
// Instance data

void RxD3D8MeshGetNumVerticesMinIndex(const RwUInt16* puIndices, RwUInt32 uCount, RwUInt32* puNumVertices,
                                      RwUInt32* puMin) {
  if (uCount == 0 || puIndices == nullptr) {
    *puNumVertices = 0;
    *puMin = 0;
    return;
  }
  // The start values sit at opposite ends so that the first index replaces both. Indices 5, 9, 7
  // give a minimum of 5 and a count of 9 - 5 + 1 = 5, which takes in vertices 6 and 8 although no
  // index uses them.
  RwUInt32 uMin = 0xFFFF, uMax = 0;
  for (RwUInt32 i = 0; i < uCount; ++i) {
    uMin = puIndices[i] < uMin ? puIndices[i] : uMin;
    uMax = puIndices[i] > uMax ? puIndices[i] : uMax;
  }
  *puNumVertices = uMax - uMin + 1;
  *puMin = uMin;
}

void RxD3D8SortTriangleIndices(RwUInt16* puIndices, RwUInt32 uNumIndices) {
  // Only the first triangle is looked at: if one of its corners is index 0, the list keeps its
  // order.
  if (uNumIndices < 3 || puIndices[0] == 0 || puIndices[1] == 0 || puIndices[2] == 0) {
    return;
  }
  // Sorts whole triples, so each triangle keeps its corners together; one or two leftover indices
  // stay at the end.
  std::qsort(puIndices, uNumIndices / 3, 3 * sizeof(RwUInt16), CompareTriangles);
}

// Returns 0 for a type with no counterpart; Direct3D's primitive types start at 1, so 0 cannot be
// mistaken for one.
RwUInt32 RxD3D8PrimTypeOfMeshHeader(RwUInt32 uHeaderFlags) {
  switch (RpMeshHeaderFlagsToPrimType(uHeaderFlags)) {
    case rwPRIMTYPETRILIST: return D3DPT_TRIANGLELIST;
    case rwPRIMTYPETRISTRIP: return D3DPT_TRIANGLESTRIP;
    case rwPRIMTYPETRIFAN: return D3DPT_TRIANGLEFAN;
    case rwPRIMTYPELINELIST: return D3DPT_LINELIST;
    case rwPRIMTYPEPOLYLINE: return D3DPT_LINESTRIP;
    case rwPRIMTYPEPOINTLIST: return D3DPT_POINTLIST;
    default: return 0;
  }
}

// Expects uMinVert to be set already, because the stored indices are relative to it.
void RxD3D8InstanceIndexBufferCreate(RxD3D8InstanceData* pInstance, const RpMesh* pMesh, RwBool bSortTriangles) {
  if (pMesh->puIndices == nullptr || pMesh->uNumIndices == 0 ||
      !RwD3D8IndexBufferCreate(pMesh->uNumIndices, &pInstance->pIndexBuffer)) {
    return;
  }
  RwUInt8* pLocked = nullptr;
  IDirect3DIndexBuffer8* pIb = pInstance->pIndexBuffer;
  if (pIb->pFuncs->Lock(pIb, 0, pMesh->uNumIndices * 2, &pLocked, 0) != D3D_OK || pLocked == nullptr) {
    return;
  }
  auto* puOut = reinterpret_cast<RwUInt16*>(pLocked);
  // The vertex buffer holds only the mesh's range, so its first vertex is number 0. With uMinVert
  // = 100, mesh index 103 is stored as 3. A range that already starts at 0 can be copied whole.
  if (pInstance->uMinVert == 0) {
    std::memcpy(puOut, pMesh->puIndices, pMesh->uNumIndices * 2);
  } else {
    for (RwUInt32 i = 0; i < pMesh->uNumIndices; ++i) {
      puOut[i] = static_cast<RwUInt16>(pMesh->puIndices[i] - pInstance->uMinVert);
    }
  }
  // Sorting the copy in the buffer leaves the mesh's own index list as it was.
  if (bSortTriangles) {
    RxD3D8SortTriangleIndices(puOut, pMesh->uNumIndices);
  }
  pIb->pFuncs->Unlock(pIb);
}

// Builds one block: the arena entry, a RxD3D8ResEntryHeader, then one RxD3D8InstanceData per mesh.
// For each mesh the vertex range comes first, then the index buffer that is relative to it, then
// the instance callback, which makes the vertices and may renumber those indices. Returns null if
// there is no room or a callback fails.
RwResEntry* RxD3D8CreateInstanceData(void* pObject, void* pOwner, RwResEntry** ppOwnerRef,
                                     const RpMeshHeader* pHeader, RxD3D8AllInOneInstanceCallBack pfnInstance,
                                     RwBool bInstanceOnly) {
  const RwInt32 iSize =
      static_cast<RwInt32>(sizeof(RxD3D8ResEntryHeader) + sizeof(RxD3D8InstanceData) * pHeader->uNumMeshes);
  RwResEntry* pEntry = nullptr;
  // Instance-only data is a plain allocation with null links and no owner, so it is not part of
  // the arena. It carries the same destroy function, and the caller's reference must be set by
  // hand.
  if (bInstanceOnly) {
    pEntry = static_cast<RwResEntry*>(RwMalloc(sizeof(RwResEntry) + iSize));
    if (pEntry != nullptr) {
      *pEntry = {{nullptr, nullptr}, iSize, nullptr, nullptr, RxD3D8DestroyInstanceData};
      if (ppOwnerRef != nullptr) *ppOwnerRef = pEntry;
    }
  } else {
    pEntry = RwResourcesAllocateResEntry(pOwner, ppOwnerRef, iSize, RxD3D8DestroyInstanceData);
  }
  if (pEntry == nullptr) {
    RwOsLogError("RxD3D8CreateInstanceData: no room for the instance data of %u meshes", pHeader->uNumMeshes);
    return nullptr;
  }
  // The zeroes matter on failure: RxD3D8DestroyInstanceData visits each mesh, and for those not
  // yet reached it must find null pointers to skip.
  std::memset(pEntry + 1, 0, iSize);
  RxD3D8ResEntryHeader* pResHeader = RxD3D8ResEntryGetHeader(pEntry);
  // The node bodies compare this with the mesh header's current number to notice that the mesh
  // list was rebuilt.
  pResHeader->uSerialNumber = pHeader->uSerialNum;
  pResHeader->uNumMeshes = pHeader->uNumMeshes;
  RxD3D8InstanceData* pInstance = RxD3D8ResEntryGetInstances(pEntry);
  const RpMesh* pMesh = RpMeshHeaderGetMeshes(pHeader);
  const RwUInt32 uPrimType = RxD3D8PrimTypeOfMeshHeader(pHeader->uFlags);
  // Unindexed meshes take their vertices one after another: counts of 4 and 6 give starts of 0 and
  // 4.
  RwUInt32 uRunningStart = 0;
  for (RwUInt32 m = 0; m < pHeader->uNumMeshes; ++m, ++pMesh, ++pInstance) {
    const bool bUnindexed = (pHeader->uFlags & kMeshHeaderUnindexed) != 0;
    if (bUnindexed) {
      pInstance->uMinVert = uRunningStart;
      pInstance->uNumVertices = pMesh->uNumIndices;
      uRunningStart += pMesh->uNumIndices;
    } else {
      RxD3D8MeshGetNumVerticesMinIndex(pMesh->puIndices, pMesh->uNumIndices, &pInstance->uNumVertices,
                                       &pInstance->uMinVert);
    }
    pInstance->uPrimType = uPrimType;
    pInstance->uNumIndices = pMesh->uNumIndices;
    pInstance->pMaterial = pMesh->pMaterial;
    if (!bUnindexed) {
      // Only a triangle list may be reordered; in strips and fans each triangle depends on the
      // indices before it.
      RxD3D8InstanceIndexBufferCreate(pInstance, pMesh, uPrimType == D3DPT_TRIANGLELIST);
    }
    // One failed mesh gives up the whole entry, so callers never get an object with only part of
    // its meshes.
    if (pfnInstance != nullptr && !pfnInstance(pObject, pInstance, FALSE)) {
      FreeEntry(pEntry);
      return nullptr;
    }
  }
  return pEntry;
}

// Releases what the meshes hold but not the entry itself. Null checks let it run on an entry whose
// building stopped halfway, and clearing each pointer keeps a repeated call from releasing
// anything twice.
void RxD3D8DestroyInstanceData(RwResEntry* pEntry) {
  RxD3D8ResEntryHeader* pHeader = RxD3D8ResEntryGetHeader(pEntry);
  RxD3D8InstanceData* pInstance = RxD3D8ResEntryGetInstances(pEntry);
  for (RwUInt32 m = 0; m < pHeader->uNumMeshes; ++m, ++pInstance) {
    if (pInstance->pIndexBuffer != nullptr) {
      pInstance->pIndexBuffer->pFuncs->Release(pInstance->pIndexBuffer);
      pInstance->pIndexBuffer = nullptr;
    }
    ReturnVertexBuffer(pInstance);
    if (pInstance->puRemap != nullptr) {
      RwFree(pInstance->puRemap);
      pInstance->puRemap = nullptr;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Instance callbacks

RwBool RxD3D8WorldSectorDefaultInstanceCallBack(void* pObject, RxD3D8InstanceData* pInstance, RwBool bReinstance) {
  auto* pSector = static_cast<RpWorldSector*>(pObject);
  // Outside world rendering there is no current world, so the one holding the sector is searched
  // for. If none is found the flags are 0 and the vertices hold positions only.
  const RpWorld* pWorld = RwEngineInstance->pCurWorld != nullptr ? RwEngineInstance->pCurWorld
                                                                 : RpWorldFindSectorWorld(pSector);
  const RwUInt32 uFlags = pWorld != nullptr ? RpWorldGetFlags(pWorld) : 0;
  // The order of parts here must match the writes below, since an FVF code fixes it: position,
  // normal, diffuse colour, texture coordinates. Normals, prelit colours and one texture set give
  // 12 + 12 + 4 + 8 = 36 bytes.
  RwUInt32 uFVF = D3DFVF_XYZ, uStride = 12;
  if (uFlags & rpGEOMETRYNORMALS) { uFVF |= D3DFVF_NORMAL; uStride += 12; }
  if (uFlags & rpGEOMETRYPRELIT) { uFVF |= D3DFVF_DIFFUSE; uStride += 4; }
  if (uFlags & rpGEOMETRYTEXTURED) { uFVF |= D3DFVF_TEX1; uStride += 8; }
  else if (uFlags & rpGEOMETRYTEXTURED2) { uFVF |= D3DFVF_TEX2; uStride += 16; }
  const RwUInt32 uCount = pInstance->uNumVertices;
  const RwUInt32 uMin = pInstance->uMinVert;
  // Checked before a buffer is taken, as the copies below read the sector's arrays without further
  // bounds checks.
  if (uMin + uCount > pSector->uNumVertices) {
    RwOsLogError("RxD3D8WorldSectorDefaultInstanceCallBack: a mesh reaches past the sector's %u vertices",
                 pSector->uNumVertices);
    return FALSE;
  }
  pInstance->uStride = uStride;
  pInstance->bManaged = TRUE;
  // Managed buffers are shared: the mesh gets a range that starts at vertex uBaseIndex, so the
  // lock offset is uBaseIndex * uStride, and drawing must add the same base.
  if (!RxD3D8VertexBufferManagerCreate(uFVF, uStride * uCount, &pInstance->pVertexBuffer, &pInstance->uBaseIndex)) {
    return FALSE;
  }
  pInstance->uVertexShader = uFVF;
  IDirect3DVertexBuffer8* pVb = pInstance->pVertexBuffer;
  RwUInt8* pData = nullptr;
  if (pVb->pFuncs->Lock(pVb, pInstance->uBaseIndex * uStride, uStride * uCount, &pData, 0) != D3D_OK ||
      pData == nullptr) {
    return FALSE;
  }
  RwUInt32 uOffset = 0;
  CopyPart(pData, uStride, pSector->pVertices, uCount, nullptr, uMin);
  uOffset += 12;
  if (uFlags & rpGEOMETRYNORMALS) {
    for (RwUInt32 i = 0; i < uCount; ++i) {
      const RpVertexNormal& n = pSector->pNormals[uMin + i];
      // Sector normals are stored as small integers and are divided by 128 to become floats: a
      // stored 64 becomes 0.5.
      const RwV3d v = {n.x / 128.0f, n.y / 128.0f, n.z / 128.0f};
      std::memcpy(pData + uOffset + i * uStride, &v, sizeof v);
    }
    uOffset += 12;
  }
  pInstance->bVertexAlpha = FALSE;
  if (uFlags & rpGEOMETRYPRELIT) {
    pInstance->bVertexAlpha = WriteColours(pData + uOffset, uStride, pSector->pPreLitLum, uCount, nullptr, uMin,
                                           pInstance->pMaterial, (uFlags & rpGEOMETRYMODULATEMATERIALCOLOR) != 0);
    uOffset += 4;
  }
  // Must pick the same number of sets as the FVF choice above, where the single-texture flag wins
  // if both are set.
  const RwInt32 iSets = (uFlags & rpGEOMETRYTEXTURED) ? 1 : (uFlags & rpGEOMETRYTEXTURED2) ? 2 : 0;
  for (RwInt32 k = 0; k < iSets; ++k) {
    if (pSector->apTexCoords[k] != nullptr) {
      CopyPart(pData + uOffset, uStride, pSector->apTexCoords[k], uCount, nullptr, uMin);
    }
    uOffset += 8;
  }
  pVb->pFuncs->Unlock(pVb);
  return TRUE;
}

RwBool RxD3D8AtomicDefaultInstanceCallBack(void* pObject, RxD3D8InstanceData* pInstance, RwBool bReinstance) {
  auto* pAtomic = static_cast<RpAtomic*>(pObject);
  RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
  const RwUInt32 uFlags = pGeometry->uFlags;

  // First instancing compacts a mesh using part of its range, numbering vertices by first use.
  if (!bReinstance && pGeometry->iNumMorphTargets == 1 && pInstance->pIndexBuffer != nullptr &&
      pInstance->uNumVertices >= pInstance->uNumIndices) {
    // Applies to meshes with no more indices than vertices in their range. It needs a single morph
    // target, because Interpolate knows no remap table. Example: rebased indices 0, 9, 4 span 10
    // vertices but become 0, 1, 2, and only 3 vertices are stored.
    IDirect3DIndexBuffer8* pIb = pInstance->pIndexBuffer;
    RwUInt8* pLocked = nullptr;
    if (pIb->pFuncs->Lock(pIb, 0, pInstance->uNumIndices * 2, &pLocked, 0) == D3D_OK && pLocked != nullptr) {
      auto* puIndices = reinterpret_cast<RwUInt16*>(pLocked);
      auto* puNewOf = static_cast<RwUInt16*>(RwMalloc(sizeof(RwUInt16) * pInstance->uNumVertices));
      auto* puOldOf = static_cast<RwUInt16*>(RwMalloc(sizeof(RwUInt16) * pInstance->uNumVertices));
      if (puNewOf != nullptr && puOldOf != nullptr) {
        // Filling with 0xFF bytes makes each entry 0xFFFF, the mark for a vertex not met yet.
        std::memset(puNewOf, 0xFF, sizeof(RwUInt16) * pInstance->uNumVertices);
        RwUInt32 uUsed = 0;
        for (RwUInt32 i = 0; i < pInstance->uNumIndices; ++i) {
          const RwUInt16 uOld = puIndices[i];
          if (puNewOf[uOld] == 0xFFFF) {
            puNewOf[uOld] = static_cast<RwUInt16>(uUsed);
            // uMinVert is added back because the table is used directly on the geometry's arrays:
            // new vertex 1 of the example above reads source vertex uMinVert + 9.
            puOldOf[uUsed++] = static_cast<RwUInt16>(pInstance->uMinVert + uOld);
          }
        }
        // If every vertex of the range is used, renumbering would save nothing, so the indices and
        // the range stay as they are.
        if (uUsed < pInstance->uNumVertices) {
          for (RwUInt32 i = 0; i < pInstance->uNumIndices; ++i) {
            puIndices[i] = puNewOf[puIndices[i]];
          }
          pInstance->uNumVertices = uUsed;
          pInstance->bRemapped = TRUE;
          if (pInstance->puRemap != nullptr) RwFree(pInstance->puRemap);
          pInstance->puRemap = puOldOf;
          // The table now belongs to the instance data, which frees it on destruction; clearing
          // the local pointer keeps the clean-up below from freeing it.
          puOldOf = nullptr;
        } else {
          pInstance->bRemapped = FALSE;
        }
      }
      if (puNewOf != nullptr) RwFree(puNewOf);
      if (puOldOf != nullptr) RwFree(puOldOf);
      pIb->pFuncs->Unlock(pIb);
    }
  }

  RwBool bFresh = !bReinstance;
  if (!bReinstance) {
    RwUInt32 uFVF = D3DFVF_XYZ, uStride = 12;
    if (uFlags & rpGEOMETRYNORMALS) { uFVF |= D3DFVF_NORMAL; uStride += 12; }
    if (uFlags & rpGEOMETRYPRELIT) { uFVF |= D3DFVF_DIFFUSE; uStride += 4; }
    const RwInt32 iSets = pGeometry->iNumTexCoordSets > 8 ? 8 : pGeometry->iNumTexCoordSets;
    // An FVF code keeps the number of texture coordinate sets from bit 8 upwards, so 2 sets give
    // 0x200, the same as D3DFVF_TEX2. The cap of 8 above is the most the format allows.
    uFVF |= static_cast<RwUInt32>(iSets) << 8;
    uStride += 8 * iSets;
    // Has to come before the new stride and FVF are stored, since giving back a managed buffer
    // uses the old ones.
    ReturnVertexBuffer(pInstance);
    pInstance->uStride = uStride;
    pInstance->uVertexShader = uFVF;
    const RwUInt32 uSize = uStride * pInstance->uNumVertices;
    // Geometry that morphs is rewritten often, so with hardware transform it gets a dynamic buffer
    // of its own that can be discarded at each update.
    const bool bDynamic = pGeometry->iNumMorphTargets >= 2 && HardwareTnL() &&
                          !(pAtomic->pPipeline != nullptr && pAtomic->pPipeline->uPluginId == kSkinPluginId);
    // Recorded for later: it decides how the buffer is given back and whether later locks may
    // discard its contents.
    pInstance->bManaged = !bDynamic;
    const RwBool bMade = bDynamic ? RwD3D8DynamicVertexBufferCreate(uFVF, uSize, &pInstance->pVertexBuffer)
                                  : RxD3D8VertexBufferManagerCreate(uFVF, uSize, &pInstance->pVertexBuffer,
                                                                    &pInstance->uBaseIndex);
    if (!bMade) {
      pInstance->pVertexBuffer = nullptr;
      return FALSE;
    }
    // A dynamic buffer is not shared, so the mesh starts at its first vertex.
    if (bDynamic) pInstance->uBaseIndex = 0;
  }
  if (pInstance->uMinVert + (pInstance->bRemapped ? 0 : pInstance->uNumVertices) >
      static_cast<RwUInt32>(pGeometry->iNumVertices)) {
    RwOsLogError("RxD3D8AtomicDefaultInstanceCallBack: a mesh reaches past the geometry's %d vertices",
                 pGeometry->iNumVertices);
    return FALSE;
  }
  IDirect3DVertexBuffer8* pVb = pInstance->pVertexBuffer;
  if (pVb == nullptr) {
    return FALSE;
  }
  // Discarding lets the driver hand out fresh memory without waiting for the GPU, but the old
  // contents are lost. That is why the fill below then writes all parts and not just the edited
  // ones.
  const bool bDiscard = bReinstance && !pInstance->bManaged;
  RwUInt8* pData = nullptr;
  if (pVb->pFuncs->Lock(pVb, pInstance->uBaseIndex * pInstance->uStride, pInstance->uStride * pInstance->uNumVertices,
                        &pData, bDiscard ? D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK : D3DLOCK_NOSYSLOCK) != D3D_OK ||
      pData == nullptr) {
    return FALSE;
  }
  FillAtomicVertices(pAtomic, pInstance, pData, bFresh || bDiscard);
  pVb->pFuncs->Unlock(pVb);
  return TRUE;
}

// Stops at the first mesh that fails; meshes before it have already been refreshed, and the atomic
// node body then drops the whole entry.
RwBool RxD3D8ReinstanceMeshes(void* pObject, RwResEntry* pEntry, RxD3D8AllInOneInstanceCallBack pfnInstance) {
  if (pfnInstance == nullptr) {
    return TRUE;
  }
  RxD3D8InstanceData* pInstance = RxD3D8ResEntryGetInstances(pEntry);
  const RwUInt32 uCount = RxD3D8ResEntryGetHeader(pEntry)->uNumMeshes;
  for (RwUInt32 m = 0; m < uCount; ++m, ++pInstance) {
    if (!pfnInstance(pObject, pInstance, TRUE)) {
      return FALSE;
    }
  }
  return TRUE;
}

// Rewrites the vertices in place and leaves the index buffers alone. A mesh with no buffer, or
// whose lock fails, is skipped and keeps its old contents, so the result is TRUE in any case.
RwBool RxD3D8AtomicMorphUpdate(RpAtomic* pAtomic, RwResEntry* pEntry) {
  RxD3D8InstanceData* pInstance = RxD3D8ResEntryGetInstances(pEntry);
  const RwUInt32 uCount = RxD3D8ResEntryGetHeader(pEntry)->uNumMeshes;
  for (RwUInt32 m = 0; m < uCount; ++m, ++pInstance) {
    IDirect3DVertexBuffer8* pVb = pInstance->pVertexBuffer;
    if (pVb == nullptr) continue;
    const bool bDiscard = !pInstance->bManaged;
    RwUInt8* pData = nullptr;
    if (pVb->pFuncs->Lock(pVb, pInstance->uBaseIndex * pInstance->uStride,
                          pInstance->uStride * pInstance->uNumVertices, &pData,
                          bDiscard ? D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK : D3DLOCK_NOSYSLOCK) != D3D_OK ||
        pData == nullptr) {
      continue;
    }
    // Positions and normals always follow the interpolator; the rest only when edited or
    // when the buffer's old contents were discarded.
    RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
    // When no blend is needed, for instance at t = 0, positions and normals go through the copy
    // that obeys the lock flags. Both bits are raised for the fill and then put back, so the
    // geometry's own record of edits is unchanged for the next mesh.
    const RwUInt16 uSaved = pGeometry->uLockedSinceLastInst;
    pGeometry->uLockedSinceLastInst |= rpGEOMETRYLOCKVERTICES | rpGEOMETRYLOCKNORMALS;
    FillAtomicVertices(pAtomic, pInstance, pData, bDiscard);
    pGeometry->uLockedSinceLastInst = uSaved;
    pVb->pFuncs->Unlock(pVb);
  }
  return TRUE;
}

RwBool RxD3D8AtomicDefaultReinstanceCallBack(void* pObject, RwResEntry* pEntry, const RpMeshHeader* pHeader,
                                             RxD3D8AllInOneInstanceCallBack pfnInstance) {
  auto* pAtomic = static_cast<RpAtomic*>(pObject);
  RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
  // Geometry with one target goes through the instance callback again, mesh by mesh. Morphing
  // geometry does not use pfnInstance here; it is updated directly, and only if the interpolator
  // moved or the geometry was edited.
  if (pGeometry->iNumMorphTargets == 1) {
    return RxD3D8ReinstanceMeshes(pObject, pEntry, pfnInstance);
  }
  if ((pAtomic->sInterpolator.iFlags & rpINTERPOLATORDIRTYINSTANCE) || pGeometry->uLockedSinceLastInst != 0) {
    RxD3D8AtomicMorphUpdate(pAtomic, pEntry);
  }
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Node bodies

RwBool RxD3D8WorldSectorAllInOneNodeBody(RxPipelineNode* pNode, const RxNodeParams* pParams) {
  auto* pSector = static_cast<RpWorldSector*>(pParams->pData);
  const RxD3D8AllInOneCallBacks* pCallBacks = CallBacksOf(pNode);
  RpWorld* pWorld = RwEngineInstance->pCurWorld;
  const RwUInt32 uFlags = pWorld != nullptr ? RpWorldGetFlags(pWorld) : 0;
  // An empty sector is not an error; returning FALSE is kept for failed instancing.
  if (pSector->uNumPolygons == 0 || pSector->pMeshHeader == nullptr || pSector->pMeshHeader->uNumMeshes == 0) {
    return TRUE;
  }
  // Native geometry comes with its entry already attached, so it is neither built nor checked for
  // age here.
  if (!(uFlags & rpGEOMETRYNATIVE)) {
    RwResEntry* pEntry = pSector->pRepEntry;
    // A different serial number means the meshes were rebuilt, so the stored buffers no longer
    // match and the entry is made anew.
    if (pEntry != nullptr && RxD3D8ResEntryGetHeader(pEntry)->uSerialNumber != pSector->pMeshHeader->uSerialNum) {
      FreeEntry(pEntry);
      pEntry = nullptr;
    }
    if (pEntry != nullptr) {
      // Tells the resource arena that the entry is in use, as the arena reuses the memory of
      // entries that have gone unused.
      RwResourcesUseResEntry(pEntry);
    } else if (RxD3D8CreateInstanceData(pSector, pSector, &pSector->pRepEntry, pSector->pMeshHeader,
                                        pCallBacks->pfnInstance, (uFlags & rpGEOMETRYNATIVEINSTANCE) != 0) ==
               nullptr) {
      return FALSE;
    }
  }
  // In this mode the pass only builds the data, so it ends before any lighting or drawing.
  if (uFlags & rpGEOMETRYNATIVEINSTANCE) {
    return TRUE;
  }
  if (pSector->pRepEntry == nullptr) {
    return TRUE;  // native, but nothing was attached to draw
  }
  if (pCallBacks->pfnLighting != nullptr) pCallBacks->pfnLighting(pSector);
  // Sector vertices are already in world space, so no matrix is needed, and unscaled normals need
  // no renormalising.
  RwD3D8SetTransformWorld(nullptr);
  RwD3D8SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
  if (pCallBacks->pfnRender != nullptr) {
    pCallBacks->pfnRender(pSector->pRepEntry, pSector, rxD3D8SECTORTYPE, uFlags);
  }
  return TRUE;
}

RwBool RxD3D8AtomicAllInOneNodeBody(RxPipelineNode* pNode, const RxNodeParams* pParams) {
  auto* pAtomic = static_cast<RpAtomic*>(pParams->pData);
  RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
  const RxD3D8AllInOneCallBacks* pCallBacks = CallBacksOf(pNode);
  if (pGeometry == nullptr || pGeometry->iNumVertices == 0 || pGeometry->pMesh == nullptr ||
      pGeometry->pMesh->uNumMeshes == 0) {
    return TRUE;
  }
  const RwUInt32 uFlags = pGeometry->uFlags;
  // Morphing geometry is built per atomic, between its targets; native geometry keeps only
  // the vertices it was read with, on the geometry, however many targets it names.
  const bool bGeometryEntry = pGeometry->iNumMorphTargets == 1 || (uFlags & rpGEOMETRYNATIVE) != 0;
  // A single-target geometry keeps one entry for all atomics that share it. Each morphing atomic
  // needs its own, because its interpolator gives it different vertices.
  RwResEntry** ppEntry = bGeometryEntry ? &pGeometry->pRepEntry : &pAtomic->pRepEntry;
  void* pOwner = bGeometryEntry ? static_cast<void*>(pGeometry) : static_cast<void*>(pAtomic);
  if (!(uFlags & rpGEOMETRYNATIVE)) {
    RwResEntry* pEntry = *ppEntry;
    // Done before any refresh, because refreshing reuses the old index buffers and vertex counts,
    // which fit only the mesh list they were made from.
    if (pEntry != nullptr && RxD3D8ResEntryGetHeader(pEntry)->uSerialNumber != pGeometry->pMesh->uSerialNum) {
      FreeEntry(pEntry);
      pEntry = nullptr;
    }
    if (pEntry != nullptr) {
      // Morphing geometry goes to the callback every frame even without edits, since only the
      // callback looks at the interpolator's dirty flag.
      if (pGeometry->uLockedSinceLastInst != 0 || pGeometry->iNumMorphTargets > 1) {
        if (pCallBacks->pfnReinstance != nullptr &&
            !pCallBacks->pfnReinstance(pAtomic, pEntry, pGeometry->pMesh, pCallBacks->pfnInstance)) {
          FreeEntry(pEntry);
          return FALSE;
        }
        pAtomic->sInterpolator.iFlags &= ~rpINTERPOLATORDIRTYINSTANCE;
        pGeometry->uLockedSinceLastInst = 0;
      }
      RwResourcesUseResEntry(pEntry);
    } else {
      if (RxD3D8CreateInstanceData(pAtomic, pOwner, ppEntry, pGeometry->pMesh, pCallBacks->pfnInstance,
                                   (uFlags & rpGEOMETRYNATIVEINSTANCE) != 0) == nullptr) {
        return FALSE;
      }
      // A new entry was filled with all parts, so earlier edits are already in it and need no
      // refresh next time.
      pGeometry->uLockedSinceLastInst = 0;
    }
  }
  if (uFlags & rpGEOMETRYNATIVEINSTANCE) {
    return TRUE;
  }
  if (*ppEntry == nullptr) {
    return TRUE;  // native, but nothing was attached to draw
  }
  if (pCallBacks->pfnLighting != nullptr) pCallBacks->pfnLighting(pAtomic);
  RwFrame* pFrame = RpAtomicGetFrame(pAtomic);
  const RwMatrix* pMatrix = pFrame != nullptr ? RwFrameGetLTM(pFrame) : nullptr;
  RwD3D8SetTransformWorld(pMatrix);
  RwUInt32 uLighting = 0;
  // Read after the lighting callback, which may have changed the state.
  RwD3D8GetRenderState(D3DRS_LIGHTING, &uLighting);
  // A scaled matrix changes the length of the normals and so the brightness of the lighting.
  // Renormalising costs time per vertex, so it is switched on only when lighting is on and the
  // axes are far enough from unit length.
  if (uLighting && pMatrix != nullptr && !NearlyOrthonormal(pMatrix)) {
    RwD3D8SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
  } else {
    RwD3D8SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
  }
  if (pCallBacks->pfnRender != nullptr) {
    pCallBacks->pfnRender(*ppEntry, pAtomic, rxD3D8ATOMICTYPE, uFlags);
  }
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Drawing

void RxD3D8DefaultRenderCallBack(RwResEntry* pEntry, void* pObject, RwUInt8 uType, RwUInt32 uFlags) {
  RwUInt32 uLighting = 0;
  RwD3D8GetRenderState(D3DRS_LIGHTING, &uLighting);
  const bool bPrelit = (uFlags & rpGEOMETRYPRELIT) != 0;
  bool bFlatBlack = false;
  RwUInt32 uDither = 0, uShade = 0;
  if (uLighting) {
    // With prelit vertices the colour is fed in as emissive light, so it adds to the dynamic
    // lights. In Direct3D 8 the source value 1 means the first vertex colour and 0 means the
    // material.
    RwD3D8SetRenderState(D3DRS_COLORVERTEX, bPrelit ? 1 : 0);
    RwD3D8SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, bPrelit ? 1 : 0);
  } else if (!bPrelit) {
    // With neither lighting nor vertex colours there is nothing to shade with, so the object is
    // drawn flat black through the texture factor. Dithering and shade mode are saved here and put
    // back after the loop.
    bFlatBlack = true;
    RwD3D8GetRenderState(D3DRS_DITHERENABLE, &uDither);
    RwD3D8GetRenderState(D3DRS_SHADEMODE, &uShade);
    RwD3D8SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF000000u);
    RwD3D8SetRenderState(D3DRS_DITHERENABLE, FALSE);
    RwD3D8SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
  }
  RwCamera* pCamera = RwEngineInstance->pCurCamera;
  RwBool bInside = FALSE;
  if (pCamera != nullptr) {
    if (uType == rxD3D8ATOMICTYPE) {
      bInside = RwD3D8CameraIsSphereFullyInsideFrustum(
          pCamera, RpAtomicGetWorldBoundingSphere(static_cast<RpAtomic*>(pObject)));
    } else {
      bInside = RwD3D8CameraIsBBoxFullyInsideFrustum(pCamera, &static_cast<RpWorldSector*>(pObject)->sBoundingBox);
    }
  }
  // Clipping can be turned off only when the whole object is known to lie inside the frustum;
  // without a camera to test against it stays on.
  RwD3D8SetRenderState(D3DRS_CLIPPING, bInside ? FALSE : TRUE);
  const bool bTextured = (uFlags & (rpGEOMETRYTEXTURED | rpGEOMETRYTEXTURED2)) != 0;
  if (!bTextured) {
    RwD3D8SetTexture(nullptr, 0);
    if (bFlatBlack) {
      RwD3D8SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
      RwD3D8SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
      RwD3D8SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
  }
  // Tracks the current blend state so that the loop changes it only when a mesh needs the other
  // setting.
  RwBool bVertexAlpha = RwD3D8RenderStateIsVertexAlphaEnable();
  IDirect3DVertexBuffer8* pLastBuffer = nullptr;
  const RxD3D8ResEntryHeader* pHeader = RxD3D8ResEntryGetHeader(pEntry);
  const RxD3D8InstanceData* pInstance = RxD3D8ResEntryGetInstances(pEntry);
  RwD3D8SetPixelShader(0);
  // Set once from the first mesh, so all meshes of an entry must share one vertex format. The
  // default instance callbacks ensure this by deriving it from flags of the whole object, not of a
  // mesh.
  if (pHeader->uNumMeshes > 0) RwD3D8SetVertexShader(pInstance->uVertexShader);
  // The meshes of a sector that crosses the frustum are tested one by one.
  const RpWorldSector* pCrossing =
      pCamera != nullptr && !bInside && uType == rxD3D8SECTORTYPE ? static_cast<const RpWorldSector*>(pObject) : nullptr;
  for (RwUInt32 m = 0; m < pHeader->uNumMeshes; ++m, ++pInstance) {
    if (pCrossing != nullptr && SectorMeshOutside(pCamera, pCrossing, *pInstance)) {
      continue;
    }
    const RpMaterial* pMaterial = pInstance->pMaterial;
    if (bTextured) {
      RwD3D8SetTexture(pMaterial != nullptr ? pMaterial->pTexture : nullptr, 0);
      if (bFlatBlack) {
        RwD3D8SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        RwD3D8SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
      }
    }
    // Either source of translucency is enough: vertex colours with alpha below 255, or a material
    // with alpha below 255.
    const RwBool bNeedAlpha = pInstance->bVertexAlpha || (pMaterial != nullptr && pMaterial->sColor.alpha != 255);
    if (bNeedAlpha != bVertexAlpha) {
      RwD3D8RenderStateVertexAlphaEnable(bNeedAlpha);
      bVertexAlpha = bNeedAlpha;
    }
    if (uLighting) {
      // When the vertex colours carry alpha, the lit diffuse colour is taken from them, because
      // the material's diffuse colour would replace their alpha.
      RwD3D8SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, pInstance->bVertexAlpha ? 1 : 0);
      if (pMaterial != nullptr) {
        RwD3D8SetSurfaceProperties(&pMaterial->sColor, &pMaterial->sSurfaceProps,
                                   (uFlags & rpGEOMETRYMODULATEMATERIALCOLOR) != 0);
      }
    }
    // Managed meshes often lie in the same shared buffer and differ only in uBaseIndex, so the
    // stream is set again only when the buffer changes.
    if (pInstance->pVertexBuffer != pLastBuffer) {
      RwD3D8SetStreamSource(0, pInstance->pVertexBuffer, pInstance->uStride);
      pLastBuffer = pInstance->pVertexBuffer;
    }
    if (pInstance->pIndexBuffer != nullptr) {
      // The device adds the base to each index: a stored index 3 with base 200 reads vertex 203 of
      // the shared buffer. The minimum index passed to the draw call is 0 because the stored
      // indices are relative to the mesh's range.
      RwD3D8SetIndices(pInstance->pIndexBuffer, pInstance->uBaseIndex);
      RwD3D8DrawIndexedPrimitive(pInstance->uPrimType, 0, pInstance->uNumVertices, 0, pInstance->uNumIndices);
    } else {
      // Unindexed meshes have no index to add the base to, so it is passed as the first vertex.
      RwD3D8DrawPrimitive(pInstance->uPrimType, pInstance->uBaseIndex, pInstance->uNumVertices);
    }
  }
  // Puts back the saved dither and shade modes, so that objects drawn later are not flat shaded
  // too.
  if (bFlatBlack) {
    RwD3D8SetRenderState(D3DRS_DITHERENABLE, uDither);
    RwD3D8SetRenderState(D3DRS_SHADEMODE, uShade);
    // The colour operation depends on what is bound to stage 0: with a raster the texture is
    // multiplied by the diffuse colour, without one the diffuse colour is used alone.
    RwD3D8SetTextureStageState(0, D3DTSS_COLOROP,
                               RwD3D8GetRasterStage(0) != nullptr ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
    RwD3D8SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  }
}
