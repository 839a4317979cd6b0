// Geometry and morph targets: the format rules, the one-allocation layout, locks and the
// mesh rebuild, morph targets added and removed, bounding spheres, transforms, references.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine_world/world_fixture.h"

namespace {

// The counters are static because the plugin callbacks are captureless lambdas and can reach
// nothing but static state. They outlive a single test, so BeforeOpen sets them back to zero, and
// a test may then compare them with absolute numbers.
class GeometryTest : public WorldEngine {
 protected:
  // Counts what the extension registered on geometry sees.
  static inline int s_iGeometryConstructed = 0;
  static inline int s_iGeometryDestructed = 0;
  void BeforeOpen() override {
    s_iGeometryConstructed = 0;
    s_iGeometryDestructed = 0;
    // Registers four bytes of data per geometry under the ID 0xF0001, which the teardown test
    // looks up again by that number. The call returns the offset of the data inside a geometry,
    // and a negative value means it was refused, hence the check against 0.
    ASSERT_GE(RpGeometryRegisterPlugin(
                  4, 0xF0001,
                  [](void* p, RwInt32, RwInt32) -> void* {
                    ++s_iGeometryConstructed;
                    return p;
                  },
                  [](void* p, RwInt32, RwInt32) -> void* {
                    ++s_iGeometryDestructed;
                    return p;
                  },
                  nullptr),
              0);
  }
};

// RwErrorGet hands over the pending error and clears it, so calling this once throws away an old
// error and calling it after a step shows only what that step recorded. With nothing pending the
// code is E_RW_NOERROR.
RwError TakeGeometryError() {
  RwError sError = {0, 0};
  RwErrorGet(&sError);
  return sError;
}

// Two triangles sharing an edge: 0 1 2 with the material, 2 1 3 with none.
RpGeometry* TwoTriangleQuad(RpMaterial* pMaterial, RwUInt32 uFormat) {
  // The result has no mesh until the caller unlocks it, and the caller must destroy it. The
  // geometry takes its own reference on the material, so the caller still has to release the one
  // it holds.
  RpGeometry* pGeometry = RpGeometryCreate(4, 2, uFormat);
  if (pGeometry == nullptr) {
    return nullptr;
  }
  RpTriangle* pTriangles = RpGeometryGetTriangles(pGeometry);
  RpGeometryTriangleSetVertexIndices(pGeometry, &pTriangles[0], 0, 1, 2);
  RpGeometryTriangleSetVertexIndices(pGeometry, &pTriangles[1], 2, 1, 3);
  RpGeometryTriangleSetMaterial(pGeometry, &pTriangles[0], pMaterial);
  // A unit square in the plane z = 0. Vertex 3 at (1, 1, 0) is the corner the transform test
  // follows.
  const RwV3d aCorners[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  for (int i = 0; i < 4; ++i) {
    pGeometry->pMorphTargets[0].pVerts[i] = aCorners[i];
  }
  return pGeometry;
}

// Triangles hold 16-bit vertex indices, so 65535 vertices must work and 65536 must be refused with
// an error from the world plugin.
TEST_F(GeometryTest, VertexCountLimitAndBadCounts) {
  TakeGeometryError();
  EXPECT_EQ(RpGeometryCreate(65536, 0, 0), nullptr);
  const RwError sError = TakeGeometryError();
  EXPECT_EQ(sError.iPluginID, rwID_WORLDPLUGIN);
  EXPECT_EQ(sError.iErrorCode, E_RP_WORLD_TOOMANYVERTICES);

  RpGeometry* pGeometry = RpGeometryCreate(65535, 0, rpGEOMETRYNORMALS);
  ASSERT_NE(pGeometry, nullptr);
  EXPECT_EQ(RpGeometryGetNumVertices(pGeometry), 65535);
  // Pointer subtraction counts whole vectors, so 65535 means the normals begin exactly where the
  // positions end.
  EXPECT_EQ(pGeometry->pMorphTargets[0].pNormals - pGeometry->pMorphTargets[0].pVerts, 65535);
  RpGeometryDestroy(pGeometry);

  EXPECT_EQ(RpGeometryCreate(-1, 0, 0), nullptr);
  EXPECT_EQ(RpGeometryCreate(3, -1, 0), nullptr);
  EXPECT_EQ(TakeGeometryError().iErrorCode, E_RW_NOERROR);  // only the vertex limit records an error
}

TEST_F(GeometryTest, FormatGivesTextureSetsAndFlags) {
  struct Case {
    RwUInt32 uFormat;
    RwInt32 iSets;
    RwUInt32 uTexturedFlags;
  };
  // The columns are the format, the expected number of sets and the expected textured flag.
  // Without a count in bits 16 to 23, 0x04 gives one set and 0x80 two, and 0x80 wins when both are
  // present. A count there overrides the flags: 0x10080 asks for one set, so the flag comes back
  // as 0x04, while 0x30000 names no flag and gets 0x80 because three is more than one.
  const Case aCases[] = {
      {0x00, 0, 0x00},     {0x04, 1, 0x04},    {0x80, 2, 0x80},    {0x84, 2, 0x80},
      {0x30000, 3, 0x80},  {0x10080, 1, 0x04}, {0x80000, 8, 0x80},
  };
  for (const Case& c : aCases) {
    // Prelit is added to every case so that a colour array exists, from which the layout below can
    // be measured.
    RpGeometry* pGeometry = RpGeometryCreate(5, 1, c.uFormat | rpGEOMETRYPRELIT);
    ASSERT_NE(pGeometry, nullptr) << std::hex << c.uFormat;
    EXPECT_EQ(pGeometry->iNumTexCoordSets, c.iSets) << std::hex << c.uFormat;
    EXPECT_EQ(RpGeometryGetFlags(pGeometry) & (rpGEOMETRYTEXTURED | rpGEOMETRYTEXTURED2), c.uTexturedFlags)
        << std::hex << c.uFormat;
    for (int i = 0; i < rwMAXTEXTURECOORDS; ++i) {
      EXPECT_EQ(pGeometry->apTexCoords[i] != nullptr, i < c.iSets) << std::hex << c.uFormat << " set " << i;
    }
    // The arrays follow the record in order and touch: colours, sets, triangles.
    ASSERT_NE(pGeometry->pPreLitLum, nullptr);
    RwUInt8* pAfterColours = reinterpret_cast<RwUInt8*>(pGeometry->pPreLitLum + 5);
    RwUInt8* pTriangles = reinterpret_cast<RwUInt8*>(pGeometry->pTriangles);
    // A set takes 5 vertices of 8 bytes, 40 in all. Three sets put the triangles 120 bytes after
    // the colours, and with no sets the two arrays touch.
    EXPECT_EQ(pTriangles - pAfterColours, c.iSets * 5 * 8);
    // A new triangle has no material, which is written as index -1. TwoTriangleQuad relies on this
    // for its second triangle.
    EXPECT_EQ(pGeometry->pTriangles[0].iMatIndex, -1);
    RpGeometryDestroy(pGeometry);
  }
  // Bits 16 to 23 can ask for more sets than a geometry holds.
  EXPECT_EQ(RpGeometryCreate(5, 1, 0x90000), nullptr);
  // Only the low byte and bits 24 to 27 are kept.
  RpGeometry* pGeometry = RpGeometryCreate(3, 1, 0xFF00FF00u | rpGEOMETRYPOSITIONS);
  ASSERT_NE(pGeometry, nullptr);
  // Of 0xFF00FF00 only 0x0F000000 survives: the top four bits and bits 8 to 15 are dropped. Bits
  // 16 to 23 are zero here, so no texture sets are asked for.
  EXPECT_EQ(RpGeometryGetFlags(pGeometry), 0x0F000000u | rpGEOMETRYPOSITIONS);
  RpGeometryDestroy(pGeometry);
}

// The format asks for colours, normals and a texture set as well, yet the native flag must win and
// leave every one of those pointers null.
TEST_F(GeometryTest, NativeGeometryHasNoVertexArrays) {
  RpGeometry* pGeometry = RpGeometryCreate(10, 4, rpGEOMETRYNATIVE | rpGEOMETRYPRELIT | rpGEOMETRYNORMALS | 0x04);
  ASSERT_NE(pGeometry, nullptr);
  EXPECT_EQ(pGeometry->pTriangles, nullptr);
  EXPECT_EQ(pGeometry->pPreLitLum, nullptr);
  EXPECT_EQ(pGeometry->apTexCoords[0], nullptr);
  EXPECT_EQ(pGeometry->pMorphTargets[0].pVerts, nullptr);
  EXPECT_EQ(pGeometry->pMorphTargets[0].pNormals, nullptr);
  // The return value is the index of the new target. Adding one must not give a native geometry
  // vertex arrays either.
  EXPECT_EQ(RpGeometryAddMorphTarget(pGeometry), 1);
  EXPECT_EQ(pGeometry->pMorphTargets[1].pVerts, nullptr);
  // No mesh yet to walk; a transform keeps the sphere the native data came with.
  EXPECT_EQ(RpGeometryForAllMeshes(pGeometry, [](RpMesh* p, RpMeshHeader*, void*) { return p; }, nullptr), nullptr);
  // There are no vertices to compute a sphere from, so a transform that rebuilt it would lose this
  // radius.
  pGeometry->pMorphTargets[0].sBoundingSphere = {{1, 2, 3}, 4};
  RwMatrix sMatrix;
  RwMatrixSetIdentity(&sMatrix);
  ASSERT_EQ(RpGeometryTransform(pGeometry, &sMatrix), pGeometry);
  EXPECT_EQ(pGeometry->pMorphTargets[0].sBoundingSphere.radius, 4.0f);
  RpGeometryDestroy(pGeometry);
}

TEST_F(GeometryTest, UnlockBuildsTheMeshOnceAndAPolygonLockDropsIt) {
  RpMaterial* pMaterial = RpMaterialCreate();
  RpGeometry* pGeometry = TwoTriangleQuad(pMaterial, 0);
  ASSERT_NE(pGeometry, nullptr);
  // One reference from creation and one from the geometry's material list. The triangle without a
  // material adds none.
  EXPECT_EQ(pMaterial->iRefCount, 2);
  EXPECT_EQ(pGeometry->pMesh, nullptr);
  ASSERT_EQ(RpGeometryUnlock(pGeometry), pGeometry);
  RpMeshHeader* pHeader = pGeometry->pMesh;
  ASSERT_NE(pHeader, nullptr);
  EXPECT_EQ(pHeader->uFlags & rpMESHHEADERTRISTRIP, 0u);
  // One mesh with the material, one without.
  ASSERT_EQ(pHeader->uNumMeshes, 2);
  const RpMesh* pMeshes = RpMeshHeaderGetMeshes(pHeader);
  // The order of the meshes is not part of the contract, so either one may come first.
  EXPECT_TRUE((pMeshes[0].pMaterial == pMaterial && pMeshes[1].pMaterial == nullptr) ||
              (pMeshes[1].pMaterial == pMaterial && pMeshes[0].pMaterial == nullptr));

  // The serial number tells a rebuilt mesh from a kept one. The address could not, since a new
  // header may land in the memory the old one freed.
  const RwUInt16 uSerial = pHeader->uSerialNum;
  EXPECT_EQ(RpGeometryUnlock(pGeometry), pGeometry);
  EXPECT_EQ(pGeometry->pMesh, pHeader);
  EXPECT_EQ(pGeometry->pMesh->uSerialNum, uSerial);

  // Moving vertices leaves the triangle lists valid, so this lock keeps the mesh. Only the polygon
  // lock drops it, and the flags of both locks add up.
  RpGeometryLock(pGeometry, rpGEOMETRYLOCKVERTICES);
  EXPECT_EQ(pGeometry->pMesh, pHeader);
  RpGeometryLock(pGeometry, rpGEOMETRYLOCKPOLYGONS);
  EXPECT_EQ(pGeometry->pMesh, nullptr);
  EXPECT_EQ(pGeometry->uLockedSinceLastInst, rpGEOMETRYLOCKVERTICES | rpGEOMETRYLOCKPOLYGONS);
  ASSERT_EQ(RpGeometryUnlock(pGeometry), pGeometry);
  ASSERT_NE(pGeometry->pMesh, nullptr);
  EXPECT_NE(pGeometry->pMesh->uSerialNum, uSerial);
  // The unlock leaves the lock flags for the pipeline to clear.
  EXPECT_EQ(pGeometry->uLockedSinceLastInst, rpGEOMETRYLOCKVERTICES | rpGEOMETRYLOCKPOLYGONS);

  // Strips when the format asks for them.
  RpGeometry* pStrips = TwoTriangleQuad(pMaterial, rpGEOMETRYTRISTRIP);
  ASSERT_EQ(RpGeometryUnlock(pStrips), pStrips);
  EXPECT_EQ(pStrips->pMesh->uFlags & rpMESHHEADERTRISTRIP, static_cast<RwUInt32>(rpMESHHEADERTRISTRIP));
  RwInt32 iMeshes = 0;
  // A completed walk returns the geometry, unlike the null that the native geometry gives when it
  // has no mesh.
  EXPECT_EQ(RpGeometryForAllMeshes(
                pStrips,
                [](RpMesh* pMesh, RpMeshHeader*, void* pData) {
                  ++*static_cast<RwInt32*>(pData);
                  return pMesh;
                },
                &iMeshes),
            pStrips);
  EXPECT_EQ(iMeshes, 2);
  RpGeometryDestroy(pStrips);
  RpGeometryDestroy(pGeometry);
  // Both geometries held a reference, and destroying them leaves only the one from creation.
  EXPECT_EQ(pMaterial->iRefCount, 1);
  RpMaterialDestroy(pMaterial);
}

TEST_F(GeometryTest, TriangleMaterialsAreListedOnceWithAReference) {
  RpMaterial* pA = RpMaterialCreate();
  RpMaterial* pB = RpMaterialCreate();
  RpGeometry* pGeometry = RpGeometryCreate(3, 3, 0);
  ASSERT_NE(pGeometry, nullptr);
  RpTriangle* pTriangles = RpGeometryGetTriangles(pGeometry);
  EXPECT_EQ(RpGeometryTriangleSetMaterial(pGeometry, &pTriangles[0], pA), pGeometry);
  EXPECT_EQ(RpGeometryTriangleSetMaterial(pGeometry, &pTriangles[1], pB), pGeometry);
  // The material is already listed, so the triangle gets the existing index 0. The list stays at
  // two entries and the reference count at 2, although two triangles use it.
  EXPECT_EQ(RpGeometryTriangleSetMaterial(pGeometry, &pTriangles[2], pA), pGeometry);
  EXPECT_EQ(RpGeometryGetNumMaterials(pGeometry), 2);
  EXPECT_EQ(pTriangles[2].iMatIndex, 0);
  EXPECT_EQ(pA->iRefCount, 2);
  EXPECT_EQ(RpGeometryTriangleGetMaterial(pGeometry, &pTriangles[1]), pB);
  EXPECT_EQ(RpGeometryTriangleSetMaterial(pGeometry, &pTriangles[1], nullptr), pGeometry);
  EXPECT_EQ(pTriangles[1].iMatIndex, -1);
  EXPECT_EQ(RpGeometryTriangleGetMaterial(pGeometry, &pTriangles[1]), nullptr);
  EXPECT_EQ(RpGeometryGetMaterial(pGeometry, 2), nullptr);
  EXPECT_EQ(RpGeometryGetMaterial(pGeometry, -1), nullptr);

  // The 7s show whether a value was really written. Any of the output pointers in the call below
  // may be null; here the middle index is skipped.
  RwUInt16 auIndex[2] = {7, 7};
  RpGeometryTriangleSetVertexIndices(pGeometry, &pTriangles[0], 2, 1, 0);
  RpGeometryTriangleGetVertexIndices(pGeometry, &pTriangles[0], &auIndex[0], nullptr, &auIndex[1]);
  EXPECT_EQ(auIndex[0], 2);
  EXPECT_EQ(auIndex[1], 0);

  // The walk stops at the first NULL.
  int iSeen = 0;
  RpGeometryForAllMaterials(
      pGeometry,
      [](RpMaterial*, void* pData) -> RpMaterial* {
        ++*static_cast<int*>(pData);
        return nullptr;
      },
      &iSeen);
  // Two materials are listed, but the callback returns null at once and so is called a single
  // time.
  EXPECT_EQ(iSeen, 1);
  RpGeometryDestroy(pGeometry);
  EXPECT_EQ(pA->iRefCount, 1);
  EXPECT_EQ(pB->iRefCount, 1);
  RpMaterialDestroy(pA);
  RpMaterialDestroy(pB);
}

TEST_F(GeometryTest, MorphTargetsGrowAndShrinkKeepingVertexData) {
  RpGeometry* pGeometry = RpGeometryCreate(3, 0, rpGEOMETRYNORMALS);
  ASSERT_NE(pGeometry, nullptr);
  for (int i = 0; i < 3; ++i) {
    pGeometry->pMorphTargets[0].pVerts[i] = {static_cast<RwReal>(i), 10.0f, 20.0f};
    pGeometry->pMorphTargets[0].pNormals[i] = {0.0f, 0.0f, static_cast<RwReal>(i)};
  }
  pGeometry->pMorphTargets[0].sBoundingSphere = {{1, 2, 3}, 4};
  // Returns the index of the first target added, so 1 here, with targets 1 and 2 new.
  EXPECT_EQ(RpGeometryAddMorphTargets(pGeometry, 2), 1);
  ASSERT_EQ(RpGeometryGetNumMorphTargets(pGeometry), 3);
  // Fetched after the call because adding targets may move the whole block. Pointers to targets,
  // positions or normals taken before it must not be used again.
  const RpMorphTarget* pFirst = RpGeometryGetMorphTarget(pGeometry, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pFirst->pVerts[i].x, static_cast<RwReal>(i));
    EXPECT_EQ(pFirst->pVerts[i].z, 20.0f);
    EXPECT_EQ(pFirst->pNormals[i].z, static_cast<RwReal>(i));
  }
  EXPECT_EQ(pFirst->sBoundingSphere.radius, 4.0f);
  // Targets lie after all the headers, each with positions then normals.
  const RwUInt8* pData = reinterpret_cast<const RwUInt8*>(pGeometry->pMorphTargets + 3);
  for (int t = 0; t < 3; ++t) {
    const RpMorphTarget* pTarget = RpGeometryGetMorphTarget(pGeometry, t);
    // Three positions of 12 bytes and three normals of 12 make 72 bytes per target, with the
    // normals 36 bytes in. Target 2 therefore starts 144 bytes after the headers.
    EXPECT_EQ(reinterpret_cast<const RwUInt8*>(pTarget->pVerts), pData + t * 72);
    EXPECT_EQ(reinterpret_cast<const RwUInt8*>(pTarget->pNormals), pData + t * 72 + 36);
    EXPECT_EQ(pTarget->pParentGeom, pGeometry);
  }
  EXPECT_EQ(RpGeometryGetMorphTarget(pGeometry, 2)->sBoundingSphere.radius, 0.0f);
  EXPECT_EQ(RpGeometryGetMorphTarget(pGeometry, 3), nullptr);

  // Marks the last target, so that it can be recognised at index 1 once the middle one is removed.
  pGeometry->pMorphTargets[2].pVerts[0].x = 99.0f;
  ASSERT_EQ(RpGeometryRemoveMorphTarget(pGeometry, 1), pGeometry);
  ASSERT_EQ(RpGeometryGetNumMorphTargets(pGeometry), 2);
  EXPECT_EQ(pGeometry->pMorphTargets[0].pVerts[2].x, 2.0f);
  EXPECT_EQ(pGeometry->pMorphTargets[1].pVerts[0].x, 99.0f);
  EXPECT_EQ(pGeometry->pMorphTargets[0].sBoundingSphere.radius, 4.0f);
  // Two targets are left, so index 2 is now just past the end.
  EXPECT_EQ(RpGeometryRemoveMorphTarget(pGeometry, 2), nullptr);
  EXPECT_EQ(RpGeometryRemoveMorphTarget(pGeometry, -1), nullptr);
  EXPECT_EQ(RpGeometryAddMorphTargets(pGeometry, -1), -1);
  RpGeometryDestroy(pGeometry);
}

TEST_F(GeometryTest, BoundingSphereOfTheVertices) {
  RpGeometry* pGeometry = RpGeometryCreate(1, 0, 0);
  ASSERT_NE(pGeometry, nullptr);
  pGeometry->pMorphTargets[0].pVerts[0] = {3.0f, -2.0f, 5.0f};
  // Filled with 9s so that a sphere left unwritten would fail the checks.
  RwSphere sSphere = {{9, 9, 9}, 9};
  EXPECT_EQ(RpMorphTargetCalcBoundingSphere(&pGeometry->pMorphTargets[0], &sSphere), &pGeometry->pMorphTargets[0]);
  EXPECT_EQ(sSphere.center.x, 3.0f);
  EXPECT_EQ(sSphere.center.y, -2.0f);
  EXPECT_EQ(sSphere.center.z, 5.0f);
  // A single point gives a radius of exactly zero, which the enlargement by a thousandth leaves at
  // zero.
  EXPECT_EQ(sSphere.radius, 0.0f);
  RpGeometryDestroy(pGeometry);

  // The box's midpoint, out to the farthest vertex, a thousandth larger.
  pGeometry = RpGeometryCreate(3, 0, 0);
  ASSERT_NE(pGeometry, nullptr);
  pGeometry->pMorphTargets[0].pVerts[0] = {-1.0f, 0.0f, 0.0f};
  pGeometry->pMorphTargets[0].pVerts[1] = {3.0f, 0.0f, 0.0f};
  pGeometry->pMorphTargets[0].pVerts[2] = {1.0f, 1.0f, 0.0f};
  RpMorphTargetCalcBoundingSphere(&pGeometry->pMorphTargets[0], &sSphere);
  EXPECT_FLOAT_EQ(sSphere.center.x, 1.0f);
  EXPECT_FLOAT_EQ(sSphere.center.y, 0.5f);
  // The box runs from -1 to 3 in x and 0 to 1 in y, so its midpoint is (1, 0.5, 0). Vertices 0 and
  // 1 are farthest, 2 across and 0.5 down, giving the square root of 4 + 0.25. The third vertex is
  // only 0.5 away.
  EXPECT_FLOAT_EQ(sSphere.radius, std::sqrt(4.25f) * 1.001f);
  RpGeometryDestroy(pGeometry);
}

TEST_F(GeometryTest, TransformMovesVerticesNormalisesNormalsAndRebuildsSpheres) {
  RpMaterial* pMaterial = RpMaterialCreate();
  RpGeometry* pGeometry = TwoTriangleQuad(pMaterial, rpGEOMETRYNORMALS);
  ASSERT_NE(pGeometry, nullptr);
  for (int i = 0; i < 4; ++i) {
    pGeometry->pMorphTargets[0].pNormals[i] = {0.0f, 0.0f, 1.0f};
  }
  ASSERT_EQ(RpGeometryUnlock(pGeometry), pGeometry);
  RpMeshHeader* pHeader = pGeometry->pMesh;
  RwMatrix sMatrix;
  RwMatrixSetIdentity(&sMatrix);
  const RwV3d sScale = {2.0f, 2.0f, 2.0f};
  const RwV3d sOffset = {10.0f, 0.0f, 0.0f};
  RwMatrixScale(&sMatrix, &sScale, rwCOMBINEREPLACE);
  // Post-concatenation puts the move after the scale. Vertex 3 goes from (1, 1, 0) to (2, 2, 0)
  // and then to (12, 2, 0); in the other order its x would be 22.
  RwMatrixTranslate(&sMatrix, &sOffset, rwCOMBINEPOSTCONCAT);
  ASSERT_EQ(RpGeometryTransform(pGeometry, &sMatrix), pGeometry);
  const RpMorphTarget* pTarget = RpGeometryGetMorphTarget(pGeometry, 0);
  EXPECT_FLOAT_EQ(pTarget->pVerts[3].x, 12.0f);
  EXPECT_FLOAT_EQ(pTarget->pVerts[3].y, 2.0f);
  // The scale alone would stretch the normal to length 2, so a value near 1 shows it was
  // normalised. The tolerance leaves room for an approximate square root.
  EXPECT_NEAR(pTarget->pNormals[2].z, 1.0f, 1e-3f);
  // The moved square covers 10 to 12 in x and 0 to 2 in y, so the centre is (11, 1, 0) and each
  // corner lies the square root of 2 away.
  EXPECT_FLOAT_EQ(pTarget->sBoundingSphere.center.x, 11.0f);
  EXPECT_FLOAT_EQ(pTarget->sBoundingSphere.radius, std::sqrt(2.0f) * 1.001f);
  // The transform records these locks itself, as the test never calls RpGeometryLock.
  EXPECT_EQ(pGeometry->uLockedSinceLastInst & (rpGEOMETRYLOCKVERTICES | rpGEOMETRYLOCKNORMALS),
            rpGEOMETRYLOCKVERTICES | rpGEOMETRYLOCKNORMALS);
  // No polygon lock: the mesh stays.
  EXPECT_EQ(pGeometry->pMesh, pHeader);
  RpGeometryDestroy(pGeometry);
  RpMaterialDestroy(pMaterial);
}

TEST_F(GeometryTest, ReferencesAndTeardownReleaseEverything) {
  // Taken before the first allocation, so that the live count must come back to exactly this value
  // once both objects are gone.
  const MemoryMark sMark = Mark();
  RpMaterial* pMaterial = RpMaterialCreate();
  RpGeometry* pGeometry = TwoTriangleQuad(pMaterial, rpGEOMETRYPRELIT | rpGEOMETRYNORMALS | 0x20000);
  ASSERT_NE(pGeometry, nullptr);
  EXPECT_EQ(s_iGeometryConstructed, 1);
  ASSERT_GE(RpGeometryAddMorphTargets(pGeometry, 3), 0);
  ASSERT_EQ(RpGeometryUnlock(pGeometry), pGeometry);
  RpGeometryAddRef(pGeometry);
  // With two references this call only drops one, and still returns true. The geometry remains
  // readable and its plugin destructor has not run.
  EXPECT_TRUE(RpGeometryDestroy(pGeometry));
  EXPECT_EQ(pGeometry->iRefCount, 1);
  EXPECT_EQ(s_iGeometryDestructed, 0);
  // The last reference goes here and the geometry is freed, so nothing below may read it. Its
  // reference on the material goes with it.
  EXPECT_TRUE(RpGeometryDestroy(pGeometry));
  EXPECT_EQ(s_iGeometryDestructed, 1);
  EXPECT_EQ(pMaterial->iRefCount, 1);
  RpMaterialDestroy(pMaterial);
  EXPECT_EQ(TheCountedMemory().iLive, sMark.iLive);

  // The world library's own bin-mesh data comes first, then what the test registered.
  const RwPluginRegEntry* pEntry = RpGeometryFirstPluginEntry();
  ASSERT_NE(pEntry, nullptr);
  EXPECT_EQ(pEntry->uPluginID, static_cast<RwUInt32>(rwID_BINMESHPLUGIN));
  pEntry = pEntry->pNextRegEntry;
  ASSERT_NE(pEntry, nullptr);
  EXPECT_EQ(pEntry->uPluginID, 0xF0001u);
  EXPECT_EQ(RpGeometryGetPluginOffset(0xF0001), pEntry->iOffset);
  // An ID nobody registered gives -1, which cannot be mistaken for an offset.
  EXPECT_EQ(RpGeometryGetPluginOffset(0xF0002), -1);
}

TEST_F(GeometryTest, EmptySphereHasARadiusAndAnEmptyMesh) {
  RpGeometry* pGeometry = RpGeometryCreateEmptySphere(2.5f);
  ASSERT_NE(pGeometry, nullptr);
  EXPECT_EQ(RpGeometryGetNumVertices(pGeometry), 0);
  EXPECT_EQ(RpGeometryGetNumTriangles(pGeometry), 0);
  const RpMorphTarget* pTarget = RpGeometryGetMorphTarget(pGeometry, 0);
  EXPECT_EQ(pTarget->pVerts, nullptr);
  EXPECT_EQ(pTarget->sBoundingSphere.radius, 2.5f);
  EXPECT_EQ(pTarget->sBoundingSphere.center.x, 0.0f);
  // The mesh header is there without an unlock, and holds no meshes.
  ASSERT_NE(pGeometry->pMesh, nullptr);
  EXPECT_EQ(pGeometry->pMesh->uNumMeshes, 0);
  RpGeometryDestroy(pGeometry);
}

TEST_F(GeometryTest, FailedAllocationsLeaveNothingBehind) {
  // The morph-target block of a fresh geometry of 100 vertices with normals.
  const size_t uTargetBytes = sizeof(RpMorphTarget) + 100 * 24;
  TheCountedMemory().uRefuseSize = uTargetBytes;
  const MemoryMark sMark = Mark();
  EXPECT_EQ(RpGeometryCreate(100, 10, rpGEOMETRYNORMALS), nullptr);
  // Refusal is switched off before anything else is checked, so that later allocations of this
  // size succeed.
  TheCountedMemory().uRefuseSize = 0;
  EXPECT_EQ(TheCountedMemory().iLive, sMark.iLive);
  const RwError sError = TakeGeometryError();
  // The error belongs to the core, whose plugin ID is 0, and not to the world plugin as with the
  // vertex limit.
  EXPECT_EQ(sError.iPluginID, 0);
  EXPECT_EQ(sError.iErrorCode, E_RW_NOMEM);
  // The plugin constructor must not run for a geometry that was never completed, since no
  // destructor call would match it.
  EXPECT_EQ(s_iGeometryConstructed, 0);
}

}  // namespace
