// The settable default pipelines of atomics, world sectors and materials, and regrouping a
// geometry's vertices so that each material's triangles use one run of vertices.

#include <cstdlib>
#include <cstring>

#include "engine/os/os.h"
#include "engine/world/mesh_internal.h"

// Keeps one current pipeline per kind of object in the engine's pipeline globals: a setter given
// null falls back to the platform's pipeline, and a getter reads the current one back. The
// geometry half flattens triangles into corners, sorts them by material and old vertex, and makes
// every distinct pair one new vertex. A table from new to old indices then drives the copying of
// the vertex data into a new geometry. That geometry stays locked until its triangles, vertices
// and materials are in place, because unlocking it builds its meshes.
RxPipeline* RpAtomicSetDefaultPipeline(RxPipeline* pPipeline) {
  RxPipelineGlobals* pGlobals = RxPipelineGetGlobals();
  if (pGlobals == nullptr) return nullptr;
  pGlobals->pCurrentAtomicPipeline = pPipeline != nullptr ? pPipeline : pGlobals->pPlatformAtomicPipeline;
  return pGlobals->pCurrentAtomicPipeline;
}

RxPipeline* RpWorldSectorSetDefaultPipeline(RxPipeline* pPipeline) {
  RxPipelineGlobals* pGlobals = RxPipelineGetGlobals();
  if (pGlobals == nullptr) return nullptr;
  pGlobals->pCurrentWorldSectorPipeline = pPipeline != nullptr ? pPipeline : pGlobals->pPlatformWorldSectorPipeline;
  return pGlobals->pCurrentWorldSectorPipeline;
}

RxPipeline* RpMaterialSetDefaultPipeline(RxPipeline* pPipeline) {
  RxPipelineGlobals* pGlobals = RxPipelineGetGlobals();
  if (pGlobals == nullptr) return nullptr;
  pGlobals->pCurrentMaterialPipeline = pPipeline != nullptr ? pPipeline : pGlobals->pPlatformMaterialPipeline;
  return pGlobals->pCurrentMaterialPipeline;
}

// Unlike the setter, this never falls back to the platform's pipeline: a null current pipeline
// comes back as null.
RxPipeline* RpAtomicGetDefaultPipeline(void) {
  const RxPipelineGlobals* pGlobals = RxPipelineGetGlobals();
  return pGlobals != nullptr ? pGlobals->pCurrentAtomicPipeline : nullptr;
}

RxPipeline* RpWorldSectorGetDefaultPipeline(void) {
  const RxPipelineGlobals* pGlobals = RxPipelineGetGlobals();
  return pGlobals != nullptr ? pGlobals->pCurrentWorldSectorPipeline : nullptr;
}

RxPipeline* RpMaterialGetDefaultPipeline(void) {
  const RxPipelineGlobals* pGlobals = RxPipelineGetGlobals();
  return pGlobals != nullptr ? pGlobals->pCurrentMaterialPipeline : nullptr;
}

// ---------------------------------------------------------------------------------------
// Sorting vertices by material

RpGeometry* RpGeometryIsSortedByMaterial(RpGeometry* pGeometry, RwBool* pbSorted) {
  // A native geometry is reported as sorted without a look at its triangles.
  if (pGeometry->uFlags & rpGEOMETRYNATIVE) {
    *pbSorted = TRUE;
    return pGeometry;
  }
  const RwInt32 iMaterials = RpGeometryGetNumMaterials(pGeometry);
  // Room for at least one pair is requested, so a geometry without materials does not ask for zero
  // bytes and take a null answer for lack of memory.
  auto* puSpans = static_cast<RwUInt32*>(RwMalloc(sizeof(RwUInt32) * 2 * (iMaterials > 0 ? iMaterials : 1)));
  if (puSpans == nullptr) {
    RwOsLogError("RpGeometryIsSortedByMaterial: no memory for %d materials' spans", iMaterials);
    return nullptr;
  }
  for (RwInt32 i = 0; i < iMaterials; ++i) {
    // Each span starts inverted, lowest above highest, so the first vertex sets both ends and an
    // unused material stays recognisable.
    puSpans[2 * i] = 0xFFFF;
    puSpans[2 * i + 1] = 0;
  }
  for (RwInt32 t = 0; t < pGeometry->iNumTriangles; ++t) {
    const RpTriangle& s = pGeometry->pTriangles[t];
    // An index outside the material list would write outside the spans, so such a triangle is left
    // out.
    if (s.iMatIndex < 0 || s.iMatIndex >= iMaterials) continue;
    for (RwUInt16 v : s.auVertIndex) {
      RwUInt32* pSpan = puSpans + 2 * s.iMatIndex;
      pSpan[0] = v < pSpan[0] ? v : pSpan[0];
      pSpan[1] = v > pSpan[1] ? v : pSpan[1];
    }
  }
  // A material no triangle uses spans nothing.
  int64_t iSum = 0;
  // Separate spans cannot add up to more than the vertex count. With 8 vertices, spans 0 to 3 and
  // 4 to 7 give 8 and pass; spans 0 to 3 and 2 to 7 give 10, so vertices are shared.
  for (RwInt32 i = 0; i < iMaterials; ++i) {
    if (puSpans[2 * i] <= puSpans[2 * i + 1]) iSum += puSpans[2 * i + 1] - puSpans[2 * i] + 1;
  }
  RwFree(puSpans);
  *pbSorted = pGeometry->iNumVertices >= iSum;
  return pGeometry;
}

namespace {

// One triangle corner with its sort key, material and old vertex, and the place its new index must
// be written to after sorting has moved it.
struct SortCorner {
  RwInt32 iTriangle;
  RwInt32 iCorner;
  RwInt16 iMaterial;
  RwUInt16 uVertex;
};

// Triangle and corner are left out of the comparison on purpose: corners that compare equal become
// the same new vertex, so their order among themselves does not matter.
int CompareCorners(const void* pA, const void* pB) {
  const auto* a = static_cast<const SortCorner*>(pA);
  const auto* b = static_cast<const SortCorner*>(pB);
  if (a->iMaterial != b->iMaterial) return a->iMaterial < b->iMaterial ? -1 : 1;
  if (a->uVertex != b->uVertex) return a->uVertex < b->uVertex ? -1 : 1;
  return 0;
}

}  // namespace

// Returns a new geometry that the caller owns, or null. Triangles (0,1,2) of material 0 and
// (2,1,3) of material 1 give six vertices taken from old 0,1,2,1,2,3, and the second triangle
// becomes (4,3,5).
RpGeometry* RpGeometrySortVerticesByMaterial(RpGeometry* pGeometry, RpGeometrySortByMaterialCallBack pfnRemap) {
  const RwInt32 iCorners = pGeometry->iNumTriangles * 3;
  auto* asCorners = static_cast<SortCorner*>(RwMalloc(sizeof(SortCorner) * (iCorners > 0 ? iCorners : 1)));
  // Sized for the worst case, in which no two corners share a vertex.
  auto* puOldOf = static_cast<RwUInt16*>(RwMalloc(sizeof(RwUInt16) * (iCorners > 0 ? iCorners : 1)));
  if (asCorners == nullptr || puOldOf == nullptr) {
    RwOsLogError("RpGeometrySortVerticesByMaterial: no memory for %d corners", iCorners);
    if (asCorners != nullptr) RwFree(asCorners);
    if (puOldOf != nullptr) RwFree(puOldOf);
    return nullptr;
  }
  for (RwInt32 t = 0; t < pGeometry->iNumTriangles; ++t) {
    for (RwInt32 c = 0; c < 3; ++c) {
      asCorners[3 * t + c] = {t, c, pGeometry->pTriangles[t].iMatIndex, pGeometry->pTriangles[t].auVertIndex[c]};
    }
  }
  std::qsort(asCorners, iCorners, sizeof(SortCorner), CompareCorners);
  RwInt32 iNewVertices = 0;
  for (RwInt32 i = 0; i < iCorners; ++i) {
    if (i == 0 || CompareCorners(&asCorners[i - 1], &asCorners[i]) != 0) {
      puOldOf[iNewVertices++] = asCorners[i].uVertex;
    }
  }
  // The failure exit for the steps that follow while both arrays are still held; pNew is null
  // until the new geometry exists.
  auto Fail = [&](RpGeometry* pNew, const char* pszWhy) -> RpGeometry* {
    RwOsLogError("RpGeometrySortVerticesByMaterial: %s", pszWhy);
    if (pNew != nullptr) RpGeometryDestroy(pNew);
    RwFree(asCorners);
    RwFree(puOldOf);
    return nullptr;
  };
  if (iNewVertices > rpGEOMETRYMAXVERTICES) {
    return Fail(nullptr, "the sorted geometry would have too many vertices");
  }
  // Bits 16 to 23 of the format are replaced by the number of texture coordinate sets, so two sets
  // give 0x00020000 there.
  const RwUInt32 uFormat = (pGeometry->uFlags & ~0x00FF0000u) |
                           (static_cast<RwUInt32>(pGeometry->iNumTexCoordSets) << 16);
  RpGeometry* pNew = RpGeometryCreate(iNewVertices, pGeometry->iNumTriangles, uFormat);
  if (pNew == nullptr) {
    return Fail(nullptr, "the new geometry could not be created");
  }
  RpGeometryLock(pNew, rpGEOMETRYLOCKALL);
  // Repeats the boundary test of the counting pass, so iNumber is the slot in puOldOf; it starts
  // at -1 because the first corner raises it to 0.
  RwInt32 iNumber = -1;
  for (RwInt32 i = 0; i < iCorners; ++i) {
    if (i == 0 || CompareCorners(&asCorners[i - 1], &asCorners[i]) != 0) ++iNumber;
    RpTriangle& s = pNew->pTriangles[asCorners[i].iTriangle];
    s.auVertIndex[asCorners[i].iCorner] = static_cast<RwUInt16>(iNumber);
    s.iMatIndex = asCorners[i].iMaterial;
  }
  if (pNew->iNumMorphTargets < pGeometry->iNumMorphTargets) {
    RpGeometryAddMorphTargets(pNew, pGeometry->iNumMorphTargets - pNew->iNumMorphTargets);
  }
  // Catches a failed addition as well as a new geometry that has more targets than the source.
  if (pNew->iNumMorphTargets != pGeometry->iNumMorphTargets) {
    return Fail(pNew, "the morph targets could not be added");
  }
  for (RwInt32 v = 0; v < iNewVertices; ++v) {
    const RwUInt16 uOld = puOldOf[v];
    if (pGeometry->pPreLitLum != nullptr && pNew->pPreLitLum != nullptr) pNew->pPreLitLum[v] = pGeometry->pPreLitLum[uOld];
    for (RwInt32 m = 0; m < pGeometry->iNumMorphTargets; ++m) {
      const RpMorphTarget& sOld = pGeometry->pMorphTargets[m];
      RpMorphTarget& sNew = pNew->pMorphTargets[m];
      if (sOld.pVerts != nullptr && sNew.pVerts != nullptr) sNew.pVerts[v] = sOld.pVerts[uOld];
      if (sOld.pNormals != nullptr && sNew.pNormals != nullptr) sNew.pNormals[v] = sOld.pNormals[uOld];
    }
    for (RwInt32 k = 0; k < pGeometry->iNumTexCoordSets && k < rwMAXTEXTURECOORDS; ++k) {
      if (pGeometry->apTexCoords[k] != nullptr && pNew->apTexCoords[k] != nullptr) {
        pNew->apTexCoords[k][v] = pGeometry->apTexCoords[k][uOld];
      }
    }
  }
  // The spheres are computed after the copy because they depend on the new vertices; vertices that
  // no triangle uses did not come along.
  for (RwInt32 m = 0; m < pNew->iNumMorphTargets; ++m) {
    RwSphere sSphere;
    RpMorphTargetCalcBoundingSphere(&pNew->pMorphTargets[m], &sSphere);
    RpMorphTargetSetBoundingSphere(&pNew->pMorphTargets[m], &sSphere);
  }
  if (RpMaterialListCopy(&pNew->sMatList, &pGeometry->sMatList) == nullptr) {
    return Fail(pNew, "the material list could not be copied");
  }
  for (const RwPluginRegEntry* p = RpGeometryFirstPluginEntry(); p != nullptr; p = p->pNextRegEntry) {
    if (p->iSize > 0) {
      std::memcpy(reinterpret_cast<RwUInt8*>(pNew) + p->iOffset, reinterpret_cast<RwUInt8*>(pGeometry) + p->iOffset,
                  p->iSize);
    }
  }
  // The callback gets the table while it is still allocated and before the unlock; the pointer is
  // dead once the callback returns.
  if (pfnRemap != nullptr) pfnRemap(pGeometry, pNew, puOldOf, static_cast<RwUInt16>(iNewVertices));
  RwFree(asCorners);
  RwFree(puOldOf);
  // Both arrays are already freed, so this failure cannot go through Fail, which would free them
  // again.
  if (RpGeometryUnlock(pNew) == nullptr) {
    RwOsLogError("RpGeometrySortVerticesByMaterial: the new geometry's meshes could not be built");
    RpGeometryDestroy(pNew);
    return nullptr;
  }
  return pNew;
}
