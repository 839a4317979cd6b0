// Geometry and morph targets: creation in one allocation, morph targets in a second, locks
// and the mesh rebuild on unlock, reference counting, bounding spheres and transforms.

#include <cstring>

#include "engine/os/os.h"
#include "engine/world/mesh_internal.h"

namespace {

// Creates, edits and destroys geometries: vertices, triangles, a material list and one or more
// morph targets. RpGeometryCreate puts the record, extension data and arrays in one block, while
// morph targets live in a second block that is replaced when their number changes. Edits go
// between RpGeometryLock and RpGeometryUnlock; locking the polygons throws the mesh away, and
// unlocking rebuilds it from the triangles and their materials. A geometry starts with one
// reference, and RpGeometryDestroy tears it down when the last is dropped.
RwPluginRegistry s_sGeometryRegistry = RW_PLUGINREGISTRY_INIT(sizeof(RpGeometry));
RwInt32 s_iGeometryModuleOpenCount = 0;

// Only the low byte and bits 24 to 27 of a creation format are kept.
constexpr RwUInt32 kKeptHighFlags = 0x0F000000;
// RpGeometryCreate strips both bits from the requested format and sets one again from the actual
// number of sets, so flags and count agree.
constexpr RwUInt32 kTexturedFlags = rpGEOMETRYTEXTURED | rpGEOMETRYTEXTURED2;
// Raised by a sphere computation so that it encloses the vertices despite rounding.
constexpr RwReal kSphereSlack = 1.001f;

void GeometryRaiseNoMemory(size_t uBytes) { RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uBytes)); }

RwBool IsNative(const RpGeometry* pGeometry) { return (pGeometry->uFlags & rpGEOMETRYNATIVE) != 0; }

// Vertex bytes one morph target carries (positions, then normals when the format has them).
size_t MorphTargetVertexBytes(const RpGeometry* pGeometry) {
  // Native geometry gets no vertex arrays here, so its morph-target block consists of headers
  // alone.
  if (IsNative(pGeometry)) {
    return 0;
  }
  // With 12-byte vectors, 100 vertices take 1200 bytes, or 2400 with normals. Adding, removing and
  // laying out targets all rely on this one figure.
  const size_t uPositions = static_cast<size_t>(pGeometry->iNumVertices) * sizeof(RwV3d);
  return (pGeometry->uFlags & rpGEOMETRYNORMALS) != 0 ? uPositions * 2 : uPositions;
}

// Points every morph target at its vertex data: all headers first, then each target's
// positions and normals in target order.
void LayOutMorphTargets(RpGeometry* pGeometry) {
  const size_t uVertexBytes = MorphTargetVertexBytes(pGeometry);
  const size_t uPositions = static_cast<size_t>(pGeometry->iNumVertices) * sizeof(RwV3d);
  // Points just past the last header. This must agree with how RpGeometryAddMorphTargets and
  // RpGeometryRemoveMorphTarget place the data, since only pointers are set here and nothing is
  // moved.
  RwUInt8* pData = reinterpret_cast<RwUInt8*>(pGeometry->pMorphTargets + pGeometry->iNumMorphTargets);
  for (RwInt32 i = 0; i < pGeometry->iNumMorphTargets; ++i) {
    RpMorphTarget& sTarget = pGeometry->pMorphTargets[i];
    // Cleared first, so that native geometry and geometry without vertices end up with null
    // pointers rather than stale ones.
    sTarget.pVerts = nullptr;
    sTarget.pNormals = nullptr;
    if (uVertexBytes > 0) {
      sTarget.pVerts = reinterpret_cast<RwV3d*>(pData);
      if ((pGeometry->uFlags & rpGEOMETRYNORMALS) != 0) {
        sTarget.pNormals = reinterpret_cast<RwV3d*>(pData + uPositions);
      }
      pData += uVertexBytes;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Module

void* RpGeometryModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  ++s_iGeometryModuleOpenCount;
  return pInstance;
}

void* RpGeometryModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  --s_iGeometryModuleOpenCount;
  return pInstance;
}

// Extensions belong in the registry before the first geometry is made: RpGeometryCreate sizes its
// block from the registry, and nothing here enlarges blocks that already exist.
RwInt32 RpGeometryRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                                 RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy) {
  return RwPluginRegistryAddPlugin(&s_sGeometryRegistry, iSize, uPluginID, pfnConstruct, pfnDestruct, pfnCopy);
}

RwInt32 RpGeometryRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                       RwPluginDataChunkWriteCallBack pfnWrite,
                                       RwPluginDataChunkGetSizeCallBack pfnGetSize) {
  return RwPluginRegistryAddPluginStream(&s_sGeometryRegistry, uPluginID, pfnRead, pfnWrite, pfnGetSize);
}

RwInt32 RpGeometrySetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways) {
  return RwPluginRegistryAddStreamAlwaysCallBack(&s_sGeometryRegistry, uPluginID, pfnAlways);
}

RwInt32 RpGeometryGetPluginOffset(RwUInt32 uPluginID) {
  return RwPluginRegistryGetPluginOffset(&s_sGeometryRegistry, uPluginID);
}

const RwPluginRegistry* RpGeometryRegistry(void) { return &s_sGeometryRegistry; }

const RwPluginRegEntry* RpGeometryFirstPluginEntry(void) { return s_sGeometryRegistry.pFirstRegEntry; }

RwBool RpGeometryValidatePlugins(const RpGeometry* pGeometry) { return TRUE; }

// An explicit count in bits 16 to 23 wins over the flags: 0x00030000 gives 3 sets whatever the
// texture flags say. Without one, the two-set flag is tested before the one-set flag.
RwInt32 RpGeometryTexCoordSetsOfFormat(RwUInt32 uFormat) {
  const RwInt32 iExplicit = static_cast<RwInt32>((uFormat >> 16) & 0xFF);
  if (iExplicit != 0) {
    return iExplicit;
  }
  if ((uFormat & rpGEOMETRYTEXTURED2) != 0) {
    return 2;
  }
  return (uFormat & rpGEOMETRYTEXTURED) != 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------------------
// Creation and destruction

RpGeometry* RpGeometryCreate(RwInt32 iNumVerts, RwInt32 iNumTriangles, RwUInt32 uFormat) {
  // Triangles name their vertices by 16-bit index, so the count is checked before any size is
  // worked out or memory taken.
  if (iNumVerts > rpGEOMETRYMAXVERTICES) {
    RpWorldRaiseError(E_RP_WORLD_TOOMANYVERTICES);
    RwOsLogError("RpGeometryCreate: %d vertices (at most %d)", iNumVerts, rpGEOMETRYMAXVERTICES);
    return nullptr;
  }
  if (iNumVerts < 0 || iNumTriangles < 0) {
    RwOsLogError("RpGeometryCreate: %d vertices, %d triangles", iNumVerts, iNumTriangles);
    return nullptr;
  }
  const RwInt32 iSets = RpGeometryTexCoordSetsOfFormat(uFormat);
  if (iSets > rwMAXTEXTURECOORDS) {
    // Bits 16 to 23 can ask for 255; the record has room for eight.
    RwOsLogError("RpGeometryCreate: %d texture-coordinate sets (at most %d)", iSets, rwMAXTEXTURECOORDS);
    return nullptr;
  }
  // The set count does not survive in the flags: a request for 3 sets leaves only the two-set
  // flag, and iNumTexCoordSets carries the 3.
  RwUInt32 uFlags = uFormat & 0xFF & ~kTexturedFlags;
  if (iSets == 1) {
    uFlags |= rpGEOMETRYTEXTURED;
  } else if (iSets >= 2) {
    uFlags |= rpGEOMETRYTEXTURED2;
  }
  uFlags |= uFormat & kKeptHighFlags;
  const RwBool bNative = (uFlags & rpGEOMETRYNATIVE) != 0;

  const size_t uVerts = static_cast<size_t>(iNumVerts);
  // For native geometry all array sizes come out as zero, yet the vertex, triangle and set counts
  // are still recorded below.
  const size_t uPrelitBytes = !bNative && (uFlags & rpGEOMETRYPRELIT) != 0 ? uVerts * sizeof(RwRGBA) : 0;
  const size_t uSetBytes = bNative ? 0 : uVerts * sizeof(RwTexCoords);
  const size_t uTriangleBytes = bNative ? 0 : static_cast<size_t>(iNumTriangles) * sizeof(RpTriangle);
  // One block holds the record with its extension data, then prelight colours, texture sets and
  // triangles. The pointers set further down must follow the same order as this sum.
  const size_t uBytes = static_cast<size_t>(s_sGeometryRegistry.iSizeOfStruct) + uPrelitBytes +
                        static_cast<size_t>(iSets) * uSetBytes + uTriangleBytes;
  auto* pGeometry = static_cast<RpGeometry*>(RwMalloc(uBytes));
  if (pGeometry == nullptr) {
    GeometryRaiseNoMemory(uBytes);
    return nullptr;
  }
  RpMaterialListInitialize(&pGeometry->sMatList);
  // RpGeometryAddMorphTarget reads both fields to choose between a new block and a larger one, so
  // they must be cleared before it is called.
  pGeometry->iNumMorphTargets = 0;
  pGeometry->pMorphTargets = nullptr;
  std::memset(&pGeometry->sObject, 0, sizeof(pGeometry->sObject));
  pGeometry->sObject.uType = rpGEOMETRY;
  pGeometry->pRepEntry = nullptr;
  pGeometry->uLockedSinceLastInst = 0;
  // The first reference belongs to the caller, who gives it up through RpGeometryDestroy.
  pGeometry->iRefCount = 1;
  pGeometry->pMesh = nullptr;
  pGeometry->iNumTexCoordSets = iSets;
  for (RwTexCoords*& pSet : pGeometry->apTexCoords) {
    pSet = nullptr;
  }
  pGeometry->pPreLitLum = nullptr;
  pGeometry->pTriangles = nullptr;
  pGeometry->iNumTriangles = iNumTriangles;
  pGeometry->uFlags = uFlags;
  pGeometry->iNumVertices = iNumVerts;
  if (!bNative) {
    // A cursor through the tail of the block; each array present advances it by its own size. The
    // arrays are not allocations of their own and must never be freed singly.
    RwUInt8* pArrays = reinterpret_cast<RwUInt8*>(pGeometry) + s_sGeometryRegistry.iSizeOfStruct;
    if (uPrelitBytes > 0) {
      pGeometry->pPreLitLum = reinterpret_cast<RwRGBA*>(pArrays);
      pArrays += uPrelitBytes;
    }
    if (uSetBytes > 0) {
      for (RwInt32 i = 0; i < iSets; ++i) {
        pGeometry->apTexCoords[i] = reinterpret_cast<RwTexCoords*>(pArrays);
        pArrays += uSetBytes;
      }
    }
    if (uTriangleBytes > 0) {
      pGeometry->pTriangles = reinterpret_cast<RpTriangle*>(pArrays);
      for (RwInt32 i = 0; i < iNumTriangles; ++i) {
        // -1 means no material. The vertex indices are left unset, so the caller has to fill them
        // in before unlocking.
        pGeometry->pTriangles[i].iMatIndex = -1;
      }
    }
  }
  // Every new geometry has one morph target. The call needs the vertex count and flags already in
  // place, because they decide how much data the target carries.
  if (RpGeometryAddMorphTarget(pGeometry) < 0) {
    RpMaterialListDeinitialize(&pGeometry->sMatList);
    RwFree(pGeometry);
    return nullptr;
  }
  // Extensions are constructed last, so they see a complete geometry. If one refuses, the morph
  // targets, material list and block are freed by hand, without RpGeometryDestroy.
  if (RwPluginRegistryInitObject(&s_sGeometryRegistry, pGeometry) == nullptr) {
    RwOsLogError("RpGeometryCreate: an extension refused the geometry");
    RwFree(pGeometry->pMorphTargets);
    RpMaterialListDeinitialize(&pGeometry->sMatList);
    RwFree(pGeometry);
    return nullptr;
  }
  return pGeometry;
}

RwBool RpGeometryDestroy(RpGeometry* pGeometry) {
  // Other holders remain, so only the count changes. TRUE therefore does not tell the caller
  // whether the geometry is gone.
  if (--pGeometry->iRefCount > 0) {
    return TRUE;
  }
  if (pGeometry->pRepEntry != nullptr) {
    RwResourcesFreeResEntry(pGeometry->pRepEntry);
    pGeometry->pRepEntry = nullptr;
  }
  // Whatever runs during teardown sees a live geometry.
  pGeometry->iRefCount = 1;
  // Locking everything includes the polygons, which frees the mesh through the usual path.
  RpGeometryLock(pGeometry, rpGEOMETRYLOCKALL);
  // Extension data is taken down while the morph targets and materials still exist, so a
  // destructor can still read them.
  RwPluginRegistryDeInitObject(&s_sGeometryRegistry, pGeometry);
  if (pGeometry->pMorphTargets != nullptr) {
    RwFree(pGeometry->pMorphTargets);
    pGeometry->pMorphTargets = nullptr;
  }
  RpMaterialListDeinitialize(&pGeometry->sMatList);
  pGeometry->iRefCount = 0;
  // The triangles, colours and texture sets lie in this same block and go with it.
  RwFree(pGeometry);
  return TRUE;
}

// Makes a geometry with no vertices whose only content is a bounding sphere. The radius is written
// straight into the morph target, since a computed sphere would come out as zero, and the unlock
// gives it a mesh built from no triangles.
RpGeometry* RpGeometryCreateEmptySphere(RwReal fRadius) {
  RpGeometry* pGeometry = RpGeometryCreate(0, 0, 0);
  if (pGeometry == nullptr) {
    return nullptr;
  }
  const RwSphere sSphere = {{0.0f, 0.0f, 0.0f}, fRadius};
  pGeometry->pMorphTargets[0].sBoundingSphere = sSphere;
  if (RpGeometryUnlock(pGeometry) == nullptr) {
    RpGeometryDestroy(pGeometry);
    return nullptr;
  }
  return pGeometry;
}

// ---------------------------------------------------------------------------------------
// Morph targets

RwInt32 RpGeometryAddMorphTargets(RpGeometry* pGeometry, RwInt32 iNumToAdd) {
  // The result is the index of the first new target, or -1 on failure. On failure the geometry's
  // fields have not been touched.
  if (iNumToAdd < 0) {
    RwOsLogError("RpGeometryAddMorphTargets: %d targets", iNumToAdd);
    return -1;
  }
  const RwInt32 iOld = pGeometry->iNumMorphTargets;
  const size_t uVertexBytes = MorphTargetVertexBytes(pGeometry);
  const size_t uTargets = static_cast<size_t>(iOld) + static_cast<size_t>(iNumToAdd);
  const size_t uBytes = uTargets * (sizeof(RpMorphTarget) + uVertexBytes);
  // The block may move, so pointers to morph targets, vertices or normals obtained earlier are
  // stale after a successful call.
  void* pBlock = pGeometry->pMorphTargets != nullptr ? RwRealloc(pGeometry->pMorphTargets, uBytes) : RwMalloc(uBytes);
  if (pBlock == nullptr) {
    GeometryRaiseNoMemory(uBytes);
    return -1;
  }
  // The headers grow in front of the vertex data, which moves up whole, in order.
  auto* pBase = static_cast<RwUInt8*>(pBlock);
  RwUInt8* pNewVertexData = pBase + uTargets * sizeof(RpMorphTarget);
  // Going from 1 target to 3 shifts the old data by two header sizes, which can overlap its old
  // place, hence memmove. It has to come before the new headers are written, as those land where
  // the old vertex data began.
  std::memmove(pNewVertexData, pBase + static_cast<size_t>(iOld) * sizeof(RpMorphTarget),
               static_cast<size_t>(iOld) * uVertexBytes);
  // New targets start with all positions and normals at zero.
  std::memset(pNewVertexData + static_cast<size_t>(iOld) * uVertexBytes, 0,
              static_cast<size_t>(iNumToAdd) * uVertexBytes);
  pGeometry->pMorphTargets = static_cast<RpMorphTarget*>(pBlock);
  pGeometry->iNumMorphTargets = static_cast<RwInt32>(uTargets);
  // Only the added headers are filled in. The old ones keep their spheres and parent, but their
  // data pointers are wrong until the layout call below sets them afresh.
  for (RwInt32 i = iOld; i < pGeometry->iNumMorphTargets; ++i) {
    RpMorphTarget& sTarget = pGeometry->pMorphTargets[i];
    sTarget.pParentGeom = pGeometry;
    sTarget.sBoundingSphere = {{0.0f, 0.0f, 0.0f}, 0.0f};
  }
  LayOutMorphTargets(pGeometry);
  return iOld;
}

RwInt32 RpGeometryAddMorphTarget(RpGeometry* pGeometry) { return RpGeometryAddMorphTargets(pGeometry, 1); }

RpGeometry* RpGeometryRemoveMorphTarget(RpGeometry* pGeometry, RwInt32 iIndex) {
  const RwInt32 iOld = pGeometry->iNumMorphTargets;
  // A bad index, like a failed allocation further down, returns null and leaves the geometry as it
  // was.
  if (iIndex < 0 || iIndex >= iOld) {
    RwOsLogError("RpGeometryRemoveMorphTarget: no morph target %d of %d", iIndex, iOld);
    return nullptr;
  }
  const size_t uVertexBytes = MorphTargetVertexBytes(pGeometry);
  const size_t uTargets = static_cast<size_t>(iOld - 1);
  RpMorphTarget* pNew = nullptr;
  // Removing the last target leaves no block at all, and pMorphTargets becomes null.
  if (uTargets > 0) {
    const size_t uBytes = uTargets * (sizeof(RpMorphTarget) + uVertexBytes);
    pNew = static_cast<RpMorphTarget*>(RwMalloc(uBytes));
    if (pNew == nullptr) {
      GeometryRaiseNoMemory(uBytes);
      return nullptr;
    }
    RwUInt8* pNewData = reinterpret_cast<RwUInt8*>(pNew + uTargets);
    size_t uKept = 0;
    for (RwInt32 i = 0; i < iOld; ++i) {
      if (i == iIndex) {
        continue;
      }
      // Copies sphere and parent along with pointers into the old block; LayOutMorphTargets
      // replaces those once the new block is in place.
      pNew[uKept] = pGeometry->pMorphTargets[i];
      if (uVertexBytes > 0) {
        // One copy takes positions and normals together, because the normals directly follow the
        // positions.
        std::memcpy(pNewData + uKept * uVertexBytes, pGeometry->pMorphTargets[i].pVerts, uVertexBytes);
      }
      ++uKept;
    }
  }
  // Freed only after the copying, which reads from it. Targets behind the removed one move down by
  // one index.
  RwFree(pGeometry->pMorphTargets);
  pGeometry->pMorphTargets = pNew;
  pGeometry->iNumMorphTargets = static_cast<RwInt32>(uTargets);
  LayOutMorphTargets(pGeometry);
  return pGeometry;
}

// Centres the sphere on the middle of the bounding box and reaches out to the farthest vertex. Two
// vertices at x = -1 and x = 3 give centre 1 and radius 2 * 1.001 = 2.002. The result encloses the
// vertices but need not be the smallest sphere.
RpMorphTarget* RpMorphTargetCalcBoundingSphere(RpMorphTarget* pMorphTarget, RwSphere* pSphere) {
  const RpGeometry* pGeometry = pMorphTarget->pParentGeom;
  const RwInt32 iCount = pGeometry->iNumVertices;
  const RwV3d* pVerts = pMorphTarget->pVerts;
  if (pVerts == nullptr || iCount <= 0) {
    *pSphere = {{0.0f, 0.0f, 0.0f}, 0.0f};
    return pMorphTarget;
  }
  RwBBox sBox;
  RwBBoxCalculate(&sBox, pVerts, iCount);
  const RwV3d sCentre = {(sBox.sup.x + sBox.inf.x) * 0.5f, (sBox.sup.y + sBox.inf.y) * 0.5f,
                         (sBox.sup.z + sBox.inf.z) * 0.5f};
  RwReal fLargest = 0.0f;
  for (RwInt32 i = 0; i < iCount; ++i) {
    const RwV3d d = {pVerts[i].x - sCentre.x, pVerts[i].y - sCentre.y, pVerts[i].z - sCentre.z};
    // Squared distances are compared, so a single square root at the end is enough.
    const RwReal f = RwV3dDotProduct(&d, &d);
    if (f > fLargest) {
      fLargest = f;
    }
  }
  pSphere->center = sCentre;
  // If all vertices coincide, the radius is exactly zero and the slack plays no part.
  pSphere->radius = fLargest > 0.0f ? RwSqrt(fLargest) * kSphereSlack : 0.0f;
  return pMorphTarget;
}

// ---------------------------------------------------------------------------------------
// Locks and the mesh

RpGeometry* RpGeometryLock(RpGeometry* pGeometry, RwInt32 iLockMode) {
  // Lock bits pile up over successive locks, and RpGeometryUnlock does not clear them, so they
  // still tell what has changed after the unlock.
  pGeometry->uLockedSinceLastInst |= static_cast<RwUInt16>(iLockMode);
  // The mesh is derived from the triangles and is dropped only when those may change. Pointers
  // into the old mesh are invalid from here on.
  if ((iLockMode & rpGEOMETRYLOCKPOLYGONS) != 0 && pGeometry->pMesh != nullptr) {
    RpMeshHeaderDestroy(pGeometry->pMesh);
    pGeometry->pMesh = nullptr;
  }
  return pGeometry;
}

RpGeometry* RpGeometryUnlock(RpGeometry* pGeometry) {
  // A mesh still present means the polygons were not locked, so there is nothing to rebuild. A new
  // geometry has none, so its first unlock builds it.
  if (pGeometry->pMesh != nullptr) {
    return pGeometry;
  }
  // Native geometry records a triangle count but has no triangle array; it gets a mesh built from
  // zero triangles.
  const RwInt32 iTriangles = pGeometry->pTriangles != nullptr ? pGeometry->iNumTriangles : 0;
  RpBuildMesh* pBuildMesh = RpBuildMeshCreate(static_cast<RwUInt32>(iTriangles));
  if (pBuildMesh == nullptr) {
    return nullptr;
  }
  for (RwInt32 i = 0; i < iTriangles; ++i) {
    const RpTriangle& sTriangle = pGeometry->pTriangles[i];
    // Null for a triangle without a material, and passed on as such.
    RpMaterial* pMaterial = RpGeometryTriangleGetMaterial(pGeometry, &sTriangle);
    if (RpBuildMeshAddTriangle(pBuildMesh, pMaterial, sTriangle.auVertIndex[0], sTriangle.auVertIndex[1],
                               sTriangle.auVertIndex[2]) == nullptr) {
      RpBuildMeshDestroy(pBuildMesh);
      return nullptr;
    }
  }
  RpMeshHeader* pHeader = RpBuildMeshGenerate(pBuildMesh, pGeometry->uFlags & rpGEOMETRYTRISTRIP);
  // Only the failure paths destroy the build mesh; after success this function does not touch it
  // again. pMesh stays null on failure, so a later unlock tries again.
  if (pHeader == nullptr) {
    RpBuildMeshDestroy(pBuildMesh);
    return nullptr;
  }
  pGeometry->pMesh = pHeader;
  return pGeometry;
}

RpGeometry* RpGeometryForAllMeshes(RpGeometry* pGeometry, RpMeshCallBack pfnCallBack, void* pData) {
  // Null here means there is no mesh to walk, as between a polygon lock and the unlock that
  // follows.
  if (pGeometry->pMesh == nullptr) {
    return nullptr;
  }
  RpMeshHeaderForAllMeshes(pGeometry->pMesh, pfnCallBack, pData);
  return pGeometry;
}

RpGeometry* RpGeometryTransform(RpGeometry* pGeometry, const RwMatrix* pMatrix) {
  // The polygons are left out of the lock, because moving vertices does not change which triangles
  // exist. An existing mesh is kept and the unlock below returns at once.
  RpGeometryLock(pGeometry, rpGEOMETRYLOCKVERTICES | rpGEOMETRYLOCKNORMALS);
  const RwInt32 iCount = pGeometry->iNumVertices;
  for (RwInt32 i = 0; i < pGeometry->iNumMorphTargets; ++i) {
    RpMorphTarget* pTarget = &pGeometry->pMorphTargets[i];
    if (pTarget->pNormals != nullptr) {
      // Transformed as directions, so the matrix's translation has no effect on them. A matrix
      // that scales would change their length, hence the normalising afterwards.
      RwV3dTransformVectors(pTarget->pNormals, pTarget->pNormals, iCount, pMatrix);
      for (RwInt32 j = 0; j < iCount; ++j) {
        RwV3dNormalizeFast(&pTarget->pNormals[j], &pTarget->pNormals[j]);
      }
    }
    // A target without positions (native data) keeps the sphere it was given.
    if (pTarget->pVerts != nullptr) {
      RwV3dTransformPoints(pTarget->pVerts, pTarget->pVerts, iCount, pMatrix);
      // Recomputed from the moved vertices, so each target's sphere follows its own positions.
      RpMorphTargetCalcBoundingSphere(pTarget, &pTarget->sBoundingSphere);
    }
  }
  // On failure this also drops a reference, so a caller that gets null must not go on using the
  // geometry as if it still held that one.
  if (RpGeometryUnlock(pGeometry) == nullptr) {
    RpGeometryDestroy(pGeometry);
    return nullptr;
  }
  return pGeometry;
}

// ---------------------------------------------------------------------------------------
// Triangles and materials

const RpGeometry* RpGeometryTriangleSetVertexIndices(const RpGeometry* pGeometry, RpTriangle* pTriangle,
                                                     RwUInt16 uVert1, RwUInt16 uVert2, RwUInt16 uVert3) {
  // Writes the triangle only. The mesh picks up the change when the polygons are locked before it
  // and the geometry is unlocked afterwards.
  pTriangle->auVertIndex[0] = uVert1;
  pTriangle->auVertIndex[1] = uVert2;
  pTriangle->auVertIndex[2] = uVert3;
  return pGeometry;
}

const RpGeometry* RpGeometryTriangleGetVertexIndices(const RpGeometry* pGeometry, const RpTriangle* pTriangle,
                                                     RwUInt16* puVert1, RwUInt16* puVert2, RwUInt16* puVert3) {
  // Each output is optional; pass null for an index that is not wanted.
  if (puVert1 != nullptr) {
    *puVert1 = pTriangle->auVertIndex[0];
  }
  if (puVert2 != nullptr) {
    *puVert2 = pTriangle->auVertIndex[1];
  }
  if (puVert3 != nullptr) {
    *puVert3 = pTriangle->auVertIndex[2];
  }
  return pGeometry;
}

RpGeometry* RpGeometryTriangleSetMaterial(RpGeometry* pGeometry, RpTriangle* pTriangle, RpMaterial* pMaterial) {
  if (pMaterial == nullptr) {
    // RpGeometryGetMaterial turns -1 back into null, so the triangle reads as having no material.
    pTriangle->iMatIndex = -1;
    return pGeometry;
  }
  // A material already in the list is reused, so triangles sharing it also share one index.
  RwInt32 iIndex = RpMaterialListFindMaterialIndex(&pGeometry->sMatList, pMaterial);
  if (iIndex < 0) {
    // With 32767 entries the next index is 32767 and still fits; with 32768 the next would not, so
    // the call fails and the triangle keeps its old material.
    if (pGeometry->sMatList.iNumMaterials > 0x7FFF) {
      // A triangle holds its material's index in 16 signed bits.
      RwOsLogError("RpGeometryTriangleSetMaterial: material list full");
      return nullptr;
    }
    iIndex = RpMaterialListAppendMaterial(&pGeometry->sMatList, pMaterial);
    if (iIndex < 0) {
      return nullptr;
    }
  }
  pTriangle->iMatIndex = static_cast<RwInt16>(iIndex);
  return pGeometry;
}

RpMaterial* RpGeometryTriangleGetMaterial(const RpGeometry* pGeometry, const RpTriangle* pTriangle) {
  return RpGeometryGetMaterial(pGeometry, pTriangle->iMatIndex);
}

RpGeometry* RpGeometryForAllMaterials(RpGeometry* pGeometry, RpGeometryMaterialCallBack pfnCallBack, void* pData) {
  // A callback that returns null ends the walk early, yet the geometry is returned either way. The
  // count is read again on each pass.
  for (RwInt32 i = 0; i < pGeometry->sMatList.iNumMaterials; ++i) {
    if (pfnCallBack(pGeometry->sMatList.ppMaterials[i], pData) == nullptr) {
      break;
    }
  }
  return pGeometry;
}

// ---------------------------------------------------------------------------------------
// Queries

RwInt32 RpGeometryGetNumMaterials(const RpGeometry* pGeometry) { return pGeometry->sMatList.iNumMaterials; }

RpMaterial* RpGeometryGetMaterial(const RpGeometry* pGeometry, RwInt32 iIndex) {
  // The range test also catches the -1 of a triangle without a material.
  if (iIndex < 0 || iIndex >= pGeometry->sMatList.iNumMaterials) {
    return nullptr;
  }
  return pGeometry->sMatList.ppMaterials[iIndex];
}

RwInt32 RpGeometryGetNumVertices(const RpGeometry* pGeometry) { return pGeometry->iNumVertices; }

RpMorphTarget* RpGeometryGetMorphTarget(const RpGeometry* pGeometry, RwInt32 iIndex) {
  if (iIndex < 0 || iIndex >= pGeometry->iNumMorphTargets) {
    return nullptr;
  }
  // Points into the morph-target block, so it holds only until targets are next added or removed.
  return &pGeometry->pMorphTargets[iIndex];
}

// Null when the geometry is native or has no vertices.
RwV3d* RpMorphTargetGetVertices(const RpMorphTarget* pMorphTarget) { return pMorphTarget->pVerts; }
