// A crowd's geometry as bytes (positions, texture coordinates, colours, triangles) and its
// world box, for comparing two builds.
#pragma once

#include <vector>

#include "engine/plugin/crowd/crowd_local.h"

inline std::vector<RwUInt8> CrowdGeometryBytes(const RpCrowd* pCrowd) {
  std::vector<RwUInt8> au;
  if (pCrowd == nullptr) return au;
  const RpGeometry* g = RpAtomicGetGeometry(pCrowd->sSections.pAtomic);
  auto add = [&au](const void* p, size_t n) {
    au.insert(au.end(), static_cast<const RwUInt8*>(p), static_cast<const RwUInt8*>(p) + n);
  };
  add(g->pMorphTargets[0].pVerts, sizeof(RwV3d) * g->iNumVertices);
  add(g->apTexCoords[0], sizeof(RwTexCoords) * g->iNumVertices);
  add(g->pPreLitLum, sizeof(RwRGBA) * g->iNumVertices);
  add(g->pTriangles, sizeof(RpTriangle) * g->iNumTriangles);
  add(&pCrowd->sSections.sWorldBox, sizeof(RwBBox));
  return au;
}
