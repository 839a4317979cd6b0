// Collision trees and queries: the 0x11D sub-chunk read and written through the extensions'
// stream callbacks, trees from datagen's builder, refused corrupt trees, the two tree walks,
// the line, sphere, box and atomic queries against hand-made worlds and geometries.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/plugin/collis/collis.h"
#include "engine/world/mesh_internal.h"
#include "tests/engine_world/world_fixture.h"
#include "tests/support/log_capture.h"
#include "tools/datagen/datagen.h"

// The default sector pipeline belongs to the world pipelines, not to this program's subject.
RxPipeline* RpWorldSectorGetDefaultPipeline(void) { return nullptr; }

namespace {

// Corner order matters: a triangle's face points along (b - a) x (c - a), and the line tests meet
// front faces only. Swapping two corners turns a hit into a miss.
struct CollisTri {
  RwV3d a, b, c;
};

// Payload words, for hand-made trees.
WorldBytes CollisWords(std::initializer_list<RwUInt32> au) {
  // A payload starts with the leaf count and the index entry count; the split nodes, the leaf
  // words and the index entries follow. PutWord takes signed words, so the cast is there to carry
  // values such as 0xFFFF0001 through with their bits unchanged.
  WorldBytes bytes;
  for (RwUInt32 u : au) WorldEngine::PutWord(bytes, static_cast<RwInt32>(u));
  return bytes;
}
// Copies the bit pattern of the float into a word. A plain conversion would turn a split value of
// 0.5 into the integer 0.
RwUInt32 CollisReal(float f) {
  RwUInt32 u;
  std::memcpy(&u, &f, 4);
  return u;
}

// The builder's payload over the triangles (vertices three a triangle, unshared).
WorldBytes CollisBuilt(const std::vector<CollisTri>& tris) {
  std::vector<float> verts;
  std::vector<uint16_t> idx;
  for (const CollisTri& t : tris) {
    for (const RwV3d& v : {t.a, t.b, t.c}) {
      // The new corner's index is the number of vertices stored before it, so this line must come
      // before the insert. With 16-bit indices and three fresh vertices a triangle, the list can
      // hold at most 21845 triangles.
      idx.push_back(static_cast<uint16_t>(verts.size() / 3));
      verts.insert(verts.end(), {v.x, v.y, v.z});
    }
  }
  return DgBuildCollisionTree(verts.data(), idx.data(), tris.size());
}

// A square of two triangles facing -z (towards a line coming from -z) at depth z.
void CollisSquare(std::vector<CollisTri>& tris, float x0, float y0, float fSide, float z) {
  // The corners are named by their steps along x and y. For the first triangle e1 = (0, s, 0) and
  // e2 = (s, 0, 0), which gives a normal of (0, 0, -s * s).
  const RwV3d p00 = {x0, y0, z}, p10 = {x0 + fSide, y0, z}, p01 = {x0, y0 + fSide, z},
              p11 = {x0 + fSide, y0 + fSide, z};
  // e1 x e2 points to -z for (p00, p01, p10).
  tris.push_back({p00, p01, p10});
  // The second triangle shares the diagonal p10 to p01 and has the same facing. The first covers
  // the half at p00 and this one the half at p11, so a line that keeps off the diagonal meets
  // exactly one of them, while a sphere centred on it meets both.
  tris.push_back({p10, p01, p11});
}

// A scattered, deterministic soup of small triangles.
std::vector<CollisTri> CollisSoup(int iCount) {
  // The fixed seed makes repeated calls return the same triangles. Tests rely on this when they
  // build a tree from one list and compare hits by triangle number.
  DgRandom r(56);
  std::vector<CollisTri> tris;
  for (int i = 0; i < iCount; ++i) {
    // Right of x = 0, so that the right sector of the test worlds holds every one.
    const RwV3d c = {static_cast<float>(r.Unit() * 190 + 5), static_cast<float>(r.Unit() * 50),
                     static_cast<float>(r.Unit() * 200 - 100)};
    // Moves a corner up to 3 units from the centre. Centres have x from 5 to 195, so corners stay
    // between 2 and 198, inside the test worlds' limit of 200. The draws sit in braced lists,
    // which are evaluated left to right, so their order is fixed too.
    auto off = [&]() { return static_cast<float>(r.Unit() * 6 - 3); };
    tris.push_back({{c.x + off(), c.y + off(), c.z + off()},
                    {c.x + off(), c.y + off(), c.z + off()},
                    {c.x + off(), c.y + off(), c.z + off()}});
  }
  return tris;
}

// One reported hit, kept for checking after the query has returned.
struct CollisHit {
  // NULL for hits on a geometry, which has no sector.
  RpWorldSector* pSector;
  RwInt32 iIndex;
  RwReal fDistance;
  RwV3d vNormal;
  // Copies of the corners, taken during the callback, because the reported triangle holds only
  // pointers to them.
  RwV3d avVerts[3];
};

// Appends the hit to the vector behind pData. Returning the triangle, which is not NULL, lets the
// query go on to further hits; CollisStopAtOnce shows the other answer.
RpCollisionTriangle* CollisRecordWorld(RpIntersection*, RpWorldSector* pSector, RpCollisionTriangle* pTriangle,
                                       RwReal fDistance, void* pData) {
  static_cast<std::vector<CollisHit>*>(pData)->push_back(
      {pSector, pTriangle->index, fDistance, pTriangle->normal,
       {*pTriangle->vertices[0], *pTriangle->vertices[1], *pTriangle->vertices[2]}});
  return pTriangle;
}
// Adapts the geometry callback to the world recorder. The recorder ignores its first argument and
// just stores the sector, so passing NULL for both does no harm.
RpCollisionTriangle* CollisRecordGeometry(RpIntersection*, RpCollisionTriangle* pTriangle, RwReal fDistance,
                                          void* pData) {
  return CollisRecordWorld(nullptr, nullptr, pTriangle, fDistance, pData);
}
// Counts its calls through pData and ends the query at the first hit by returning NULL.
RpCollisionTriangle* CollisStopAtOnce(RpIntersection*, RpWorldSector*, RpCollisionTriangle*, RwReal, void* pData) {
  ++*static_cast<int*>(pData);
  return nullptr;
}

void* CollisRecordLeaf(RwInt32 iCount, RwInt32 iFirst, void* pData) {
  // Packs a leaf into one number, first entry above the low eight bits and count in them, so that
  // a walk can be compared as a plain list. A leaf of 1 entry starting at entry 2 becomes 2 << 8 |
  // 1 = 513. Counts must stay below 256 to keep the two parts apart.
  static_cast<std::vector<RwInt32>*>(pData)->push_back(iFirst << 8 | iCount);
  return pData;
}

// Runs each test in an engine with the collision plugin attached. Worlds and geometries made
// through the helpers belong to the fixture and are destroyed in TearDown; atomics, clumps and
// frames belong to the test that makes them. The Read helpers call the plugin's stream callbacks
// directly, with a bare payload and no chunk header.
class CollisTest : public WorldEngine {
 protected:
  // The plugin has to be attached before the engine opens, because it reserves its place in
  // sectors and geometries then. SectorOffset and GeometryOffset look that place up afterwards.
  void BeforeOpen() override { ASSERT_TRUE(RpCollisionPluginAttach()); }
  void TearDown() override {
    for (RpGeometry* p : m_apGeometries) RpGeometryDestroy(p);
    for (RpWorld* p : m_apWorlds) RpWorldDestroy(p);
    RwError sError;
    // Reading the error also clears it, so an error that a test provoked on purpose is gone before
    // the base class shuts the engine down.
    RwErrorGet(&sError);
    WorldEngine::TearDown();
  }

  static RwInt32 SectorOffset() { return RpWorldSectorGetPluginOffset(rwID_COLLISIONPLUGIN); }
  static RwInt32 GeometryOffset() { return RpGeometryGetPluginOffset(rwID_COLLISIONPLUGIN); }

  // Reads the payload through the extension's stream callback; TRUE when it was taken.
  static bool ReadThrough(RwPluginDataChunkReadCallBack pfnRead, void* pObject, RwInt32 iOffset, WorldBytes bytes) {
    RwMemory sMemory;
    RwStream* pStream = ReadStream(bytes, &sMemory);
    // The callback gets the payload's full size as the chunk length. A non-NULL return means
    // taken, which includes the case of length 0, where no data are stored.
    const bool bRead =
        pfnRead(pStream, static_cast<RwInt32>(bytes.size()), pObject, iOffset, sizeof(void*)) != nullptr;
    RwStreamClose(pStream, nullptr);
    return bRead;
  }
  static bool ReadOnSector(RpWorldSector* pSector, WorldBytes bytes) {
    return ReadThrough(RpCollisionWorldSectorStreamRead, pSector, SectorOffset(), std::move(bytes));
  }
  static bool ReadOnGeometry(RpGeometry* pGeometry, WorldBytes bytes) {
    return ReadThrough(RpCollisionGeometryStreamRead, pGeometry, GeometryOffset(), std::move(bytes));
  }
  static WorldBytes WrittenFrom(const void* pObject, RwInt32 iOffset) {
    // The size is asked for first and handed to the writer, as a chunk's length has to be known
    // before its contents are written. The check below holds the two functions to the same figure;
    // an object without a tree gives size 0 and no bytes.
    const RwInt32 iSize = RpCollisionStreamGetSize(pObject, iOffset, sizeof(void*));
    WorldBytes bytes = Written([&](RwStream* p) {
      return RpCollisionStreamWrite(p, iSize, pObject, iOffset, sizeof(void*)) != nullptr;
    });
    EXPECT_EQ(bytes.size(), static_cast<size_t>(iSize));
    return bytes;
  }

  // A sector of the triangles (unshared vertices, every polygon of material iMaterial).
  static void FillSector(RpWorldSector* pSector, const std::vector<CollisTri>& tris, RwUInt16 uMaterial = 0) {
    // Both counts are 16 bits wide and there are three vertices a triangle, so the list must not
    // exceed 21845 triangles.
    pSector->uNumPolygons = static_cast<RwUInt16>(tris.size());
    pSector->uNumVertices = static_cast<RwUInt16>(tris.size() * 3);
    // The extra element keeps the request above zero bytes when the list is empty, as it is for
    // the many worlds with nothing in their left sector. The blocks come from RwMalloc because
    // they go with the world and the fixture does not free them itself.
    pSector->pPolygons = static_cast<RpPolygon*>(RwMalloc(sizeof(RpPolygon) * (tris.size() + 1)));
    pSector->pVertices = static_cast<RwV3d*>(RwMalloc(sizeof(RwV3d) * (tris.size() * 3 + 1)));
    for (size_t i = 0; i < tris.size(); ++i) {
      const RwUInt16 v = static_cast<RwUInt16>(3 * i);
      // Polygon i is triangle i of the list and uses vertices 3i to 3i + 2. Trees built from the
      // same list name triangles by that number, and the hits' iIndex is compared with it.
      pSector->pPolygons[i] = {uMaterial, {v, static_cast<RwUInt16>(v + 1), static_cast<RwUInt16>(v + 2)}};
      pSector->pVertices[v] = tris[i].a;
      pSector->pVertices[v + 1] = tris[i].b;
      pSector->pVertices[v + 2] = tris[i].c;
    }
  }

  // A world split at x = 0 (left and right values 0): sector 0 left, sector 1 right, each
  // holding the triangles given, with builder trees when bTrees.
  RpWorld* TwoSectorWorld(const std::vector<CollisTri>& left, const std::vector<CollisTri>& right, bool bTrees) {
    // A box is written with its maximum corner first.
    RwBBox sBox = {{200, 200, 200}, {-200, -200, -200}};
    RpWorld* pWorld = RpWorldCreate(&sBox);
    m_apWorlds.push_back(pWorld);
    // The sector that the new world starts with becomes the left one. m_apSectors is overwritten
    // on each call, so it refers to the world made last.
    m_apSectors[0] = reinterpret_cast<RpWorldSector*>(pWorld->pRootSector);
    m_apSectors[1] = RpWorldSectorCreateEmpty(&sBox);
    // The plane takes over as root with the two sectors below it: children first left, then right,
    // at x = 0.
    auto* pPlane = static_cast<RpPlaneSector*>(RwMalloc(sizeof(RpPlaneSector)));
    *pPlane = {0, 0.0f, {reinterpret_cast<RpSector*>(m_apSectors[0]), reinterpret_cast<RpSector*>(m_apSectors[1])},
               0.0f, 0.0f};
    pWorld->pRootSector = reinterpret_cast<RpSector*>(pPlane);
    // This has to wait until the new root is in place. The function is given only the world, so
    // before that it could not reach the second sector.
    RpWorldSetSectorBoxes(pWorld);
    FillSector(m_apSectors[0], left);
    FillSector(m_apSectors[1], right);
    if (bTrees) {
      // Trees are read after the sectors are filled because the reader checks the index entries
      // against the sector's polygon count. An empty list takes the same path: the builder's
      // payload for no triangles has to read on a sector with no polygons.
      EXPECT_TRUE(ReadOnSector(m_apSectors[0], CollisBuilt(left)));
      EXPECT_TRUE(ReadOnSector(m_apSectors[1], CollisBuilt(right)));
    }
    return pWorld;
  }

  // A geometry of the triangles in morph target 0 (more targets added empty).
  RpGeometry* GeometryOf(const std::vector<CollisTri>& tris, int iTargets = 1) {
    // Three separate vertices a triangle, as in FillSector and CollisBuilt, so one triangle list
    // gives the same numbering in a sector, a geometry and a tree.
    RpGeometry* pGeometry = RpGeometryCreate(static_cast<RwInt32>(tris.size() * 3), static_cast<RwInt32>(tris.size()),
                                             rpGEOMETRYPOSITIONS);
    m_apGeometries.push_back(pGeometry);
    if (iTargets > 1) RpGeometryAddMorphTargets(pGeometry, iTargets - 1);
    for (size_t i = 0; i < tris.size(); ++i) {
      const RwUInt16 v = static_cast<RwUInt16>(3 * i);
      RpGeometryTriangleSetVertexIndices(pGeometry, &pGeometry->pTriangles[i], v, static_cast<RwUInt16>(v + 1),
                                         static_cast<RwUInt16>(v + 2));
      // Each morph target receives the same corners, so interpolating between targets changes
      // nothing until a test moves one of them.
      for (int t = 0; t < iTargets; ++t) {
        RwV3d* p = pGeometry->pMorphTargets[t].pVerts;
        p[v] = tris[i].a;
        p[v + 1] = tris[i].b;
        p[v + 2] = tris[i].c;
      }
    }
    return pGeometry;
  }

  // An atomic of a geometry of the triangles, with the builder's tree when bTree; NULL (and a
  // failure) when the tree does not read.
  RpAtomic* AtomicOf(const std::vector<CollisTri>& tris, bool bTree) {
    // The fixture owns the geometry, even when the tree fails to read and NULL is returned. The
    // caller has to destroy the atomic, and it has no frame until the test sets one.
    RpGeometry* pGeometry = GeometryOf(tris);
    // Without a tree the geometry is still usable: queries on it then go through every triangle. A
    // sector without a tree reports nothing.
    if (bTree && !ReadOnGeometry(pGeometry, CollisBuilt(tris))) {
      ADD_FAILURE() << "the tree does not read";
      return nullptr;
    }
    RpAtomic* pAtomic = RpAtomicCreate();
    RpAtomicSetGeometry(pAtomic, pGeometry, 0);
    return pAtomic;
  }

  // The query comes by value so that tests can pass the result of Line, Box or Sphere straight in.
  // The world must come back even when there are no hits; NULL is kept for failed queries.
  static std::vector<CollisHit> WorldHits(RpWorld* pWorld, RpIntersection sQuery) {
    std::vector<CollisHit> hits;
    EXPECT_EQ(RpCollisionWorldForAllIntersections(pWorld, &sQuery, CollisRecordWorld, &hits), pWorld);
    return hits;
  }
  static RpIntersection Line(RwV3d a, RwV3d b) {
    RpIntersection s = {};
    s.type = rpINTERSECTLINE;
    s.t.line = {a, b};
    return s;
  }
  // Takes the minimum first, as the tests read, and stores the maximum first, as the box is laid
  // out.
  static RpIntersection Box(RwV3d vMin, RwV3d vMax) {
    RpIntersection s = {};
    s.type = rpINTERSECTBOX;
    s.t.box = {vMax, vMin};
    return s;
  }
  static RpIntersection Sphere(RwV3d c, RwReal r) {
    RpIntersection s = {};
    s.type = rpINTERSECTSPHERE;
    s.t.sphere = {c, r};
    return s;
  }
  // Returns the pending error and clears it, so a call before an operation makes sure that the
  // error read afterwards comes from that operation.
  static RwError TakeError() {
    RwError sError;
    RwErrorGet(&sError);
    return sError;
  }

  RpWorldSector* m_apSectors[2] = {};
  std::vector<RpWorld*> m_apWorlds;
  std::vector<RpGeometry*> m_apGeometries;
};

// A hand-made tree: split 0 on x with the values, leaf 0 left (entries 0-1), leaf 1 right
// (entry 2), over three triangles.
WorldBytes CollisSplitTree(float fLeft, float fRight, RwUInt32 uAxis = 0) {
  // The split's first word is axis << 16 | left type << 8 | right type, where type 1 is a leaf and
  // 2 a split; the second is left index << 16 | right index. A leaf word is count << 16 | first
  // entry, so 2 << 16 | 0 covers entries 0 and 1. The owner needs at least three triangles, or
  // entry 2 is refused.
  return CollisWords({2, 3, uAxis << 16 | 1u << 8 | 1u, 0u << 16 | 1u, CollisReal(fLeft), CollisReal(fRight),
                      2u << 16 | 0u, 1u << 16 | 2u, 0, 1, 2});
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The sub-chunk

TEST_F(CollisTest, OneLeafTreeHasNoSplitsAndIsWalkedFromLeafZero) {
  std::vector<CollisTri> tris;
  CollisSquare(tris, 0, 0, 1, 5);
  tris.push_back({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  const WorldBytes bytes = CollisBuilt(tris);
  // Two counts take 8 bytes, one leaf word 4 and three entries 12: 24 bytes in all.
  ASSERT_EQ(bytes.size(), 8u + 4 + 3 * 4);  // no split nodes
  EXPECT_EQ(Word(bytes, 0), 1);
  EXPECT_EQ(Word(bytes, 4), 3);
  EXPECT_EQ(Word(bytes, 8), 3 << 16 | 0);

  RpGeometry* pGeometry = GeometryOf(tris);
  ASSERT_TRUE(ReadOnGeometry(pGeometry, bytes));
  RpCollisionData* pData = RpCollisionGeometryGetData(pGeometry);
  ASSERT_NE(pData, nullptr);
  // The flag marks data held in a single block, so the tree's arrays must not be freed one by one.
  EXPECT_EQ(pData->uFlags & rpCOLLISIONDATASINGLEMALLOC, 1u);
  EXPECT_EQ(pData->sTree.pSplits, nullptr);
  std::vector<RwInt32> leaves;
  // The triangles lie between 0 and 5, far from this box. Bounds are compared at splits, and a
  // tree without splits has nothing to compare, so its leaf is handed out regardless and the
  // triangle tests have to reject it.
  const RwBBox sFar = {{1000, 1000, 1000}, {900, 900, 900}};
  EXPECT_EQ(RpCollisionTreeForAllBoxLeaves(&pData->sTree, &sFar, CollisRecordLeaf, &leaves), &pData->sTree);
  // First entry 0 and count 3 pack to 0 << 8 | 3 = 3.
  EXPECT_EQ(leaves, std::vector<RwInt32>{3});  // the root leaf whatever the box
  EXPECT_EQ(WrittenFrom(pGeometry, GeometryOffset()), bytes);
}

TEST_F(CollisTest, BuilderTreesRoundTripAndFindEveryTriangleByItsBounds) {
  // The sizes run from a single triangle, where the tree is one leaf, to 1000, where it has to
  // branch many times.
  for (int iCount : {1, 5, 37, 1000}) {
    SCOPED_TRACE(iCount);
    const std::vector<CollisTri> tris = CollisSoup(iCount);
    const WorldBytes bytes = CollisBuilt(tris);
    const RwUInt32 uLeaves = static_cast<RwUInt32>(Word(bytes, 0));
    // A binary tree with n leaves has n - 1 splits. Splits take 16 bytes, leaf words and entries 4
    // each, so one leaf with one entry makes 8 + 0 + 4 + 4 = 16 bytes.
    ASSERT_EQ(bytes.size(), 8 + (uLeaves - 1) * 16 + uLeaves * 4 + static_cast<size_t>(Word(bytes, 4)) * 4);

    RpWorld* pWorld = TwoSectorWorld({}, tris, false);
    // Read by hand rather than through bTrees, so that the very bytes compared on the next line
    // are the ones on the sector.
    ASSERT_TRUE(ReadOnSector(m_apSectors[1], bytes));
    EXPECT_EQ(WrittenFrom(m_apSectors[1], SectorOffset()), bytes);
    RpGeometry* pGeometry = GeometryOf(tris);
    ASSERT_TRUE(ReadOnGeometry(pGeometry, bytes));
    EXPECT_EQ(WrittenFrom(pGeometry, GeometryOffset()), bytes);

    LogCapture log;
    for (int i = 0; i < iCount; ++i) {
      const CollisTri& t = tris[static_cast<size_t>(i)];
      const RwV3d vMin = {std::min({t.a.x, t.b.x, t.c.x}), std::min({t.a.y, t.b.y, t.c.y}),
                          std::min({t.a.z, t.b.z, t.c.z})};
      const RwV3d vMax = {std::max({t.a.x, t.b.x, t.c.x}), std::max({t.a.y, t.b.y, t.c.y}),
                          std::max({t.a.z, t.b.z, t.c.z})};
      // A box equal to the triangle's own bounds must lead the walk to the leaf that holds it.
      // Neighbours may be hit as well, so the check looks for triangle i among the hits instead of
      // expecting it alone. A split value that cut off part of a triangle would show here as a
      // missing number.
      const std::vector<CollisHit> hits = WorldHits(pWorld, Box(vMin, vMax));
      EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [&](const CollisHit& h) {
        return h.pSector == m_apSectors[1] && h.iIndex == i;
      })) << "triangle " << i;
    }
    EXPECT_TRUE(log.Take().empty());  // never deeper than the walks can follow
  }
}

TEST_F(CollisTest, IndexEntriesKeepTheirLowSixteenBits) {
  RpGeometry* pGeometry = GeometryOf(CollisSoup(3));
  // One leaf with two entries. 0x10002 is cut to 2 and 0xFFFF0001 to 1; both are below the three
  // triangles, so the tree is accepted although the full words are far out of range.
  ASSERT_TRUE(ReadOnGeometry(pGeometry, CollisWords({1, 2, 2u << 16, 0x10002, 0xFFFF0001})));
  const RpCollisionData* pData = RpCollisionGeometryGetData(pGeometry);
  ASSERT_NE(pData, nullptr);
  EXPECT_EQ(pData->puTriangleMap[0], 2);
  EXPECT_EQ(pData->puTriangleMap[1], 1);
}

TEST_F(CollisTest, CorruptTreesAreRefusedWithALogLineAndLeaveNoData) {
  const RwUInt32 kSplitHead = 1u << 8 | 1u;  // axis x, two leaves
  // Most cases are a valid two-leaf tree with one word changed, and their byte counts agree with
  // their counts, so the structure itself must be what is refused. In "a child outside the leaves"
  // the right index is 2 where only leaves 0 and 1 exist. In "splits that reach only each other"
  // split 0 ends in two leaves while split 1 names itself, so the root never leads to it.
  struct Case {
    const char* pszName;
    WorldBytes bytes;
    // Set where the announced length is the fault: 20 for a payload of 16 bytes, and 4 where the
    // two counts alone need 8.
    RwInt32 iLength;  // -1: the payload's own size
  } cases[] = {
      {"a leaf count of 0", CollisWords({0, 0}), -1},
      {"fewer bytes than the counts say", CollisWords({1, 3, 3u << 16, 0, 1}), -1},
      {"a length beyond the stream", CollisWords({1, 1, 1u << 16, 0}), 20},
      {"counts shorter than the chunk", CollisWords({1}), 4},
      {"a child outside the leaves", CollisWords({2, 3, kSplitHead, 0u << 16 | 2u, 0, 0, 2u << 16, 1u << 16 | 2u, 0, 1, 2}),
       -1},
      {"a child outside the splits",
       CollisWords({2, 3, 1u << 8 | 2u, 0u << 16 | 1u, 0, 0, 2u << 16, 1u << 16 | 2u, 0, 1, 2}), -1},
      {"a child of no known type",
       CollisWords({2, 3, 3u << 8 | 1u, 0u << 16 | 1u, 0, 0, 2u << 16, 1u << 16 | 2u, 0, 1, 2}), -1},
      {"a leaf referenced twice",
       CollisWords({2, 3, kSplitHead, 0u << 16 | 0u, 0, 0, 2u << 16, 1u << 16 | 2u, 0, 1, 2}), -1},
      {"the root referenced again",
       CollisWords({3, 3, 2u << 8 | 1u, 0u << 16 | 0u, 0, 0, 1u << 8 | 1u, 1u << 16 | 2u, 0, 0,
                    1u << 16, 1u << 16 | 1u, 1u << 16 | 2u, 0, 1, 2}),
       -1},
      {"splits that reach only each other",
       CollisWords({3, 3, kSplitHead, 0u << 16 | 1u, 0, 0, 2u << 8 | 1u, 1u << 16 | 2u, 0, 0,
                    1u << 16, 1u << 16 | 1u, 1u << 16 | 2u, 0, 1, 2}),
       -1},
      {"a leaf past the index map", CollisWords({1, 2, 3u << 16 | 0u, 0, 1}), -1},
      {"an entry beyond the triangles", CollisWords({1, 2, 2u << 16, 0, 3}), -1},
      {"a split on no axis",
       CollisWords({2, 3, 2u << 16 | kSplitHead, 0u << 16 | 1u, 0, 0, 2u << 16, 1u << 16 | 2u, 0, 1, 2}), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    RpGeometry* pGeometry = GeometryOf(CollisSoup(3));
    // Starting from a geometry that already has a tree makes the NULL check below mean something:
    // the old data must be gone, not just the new data missing.
    ASSERT_TRUE(ReadOnGeometry(pGeometry, CollisSplitTree(0, 0)));  // data from before are dropped too
    LogCapture log;
    WorldBytes bytes = c.bytes;
    RwMemory sMemory;
    RwStream* pStream = ReadStream(bytes, &sMemory);
    const RwInt32 iLength = c.iLength < 0 ? static_cast<RwInt32>(bytes.size()) : c.iLength;
    // The callback is called directly because ReadThrough would pass the payload's real size in
    // place of the case's length.
    EXPECT_EQ(RpCollisionGeometryStreamRead(pStream, iLength, pGeometry, GeometryOffset(), sizeof(void*)), nullptr);
    RwStreamClose(pStream, nullptr);
    EXPECT_EQ(RpCollisionGeometryGetData(pGeometry), nullptr);
    const std::vector<std::string> lines = log.Take();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& s) {
      return s.find("RpCollisionGeometryStreamRead") != std::string::npos;
    }));
    // Clears this case's error before the next one starts.
    TakeError();
  }
  // The sector reader names itself and checks against the sector's polygons.
  TwoSectorWorld(CollisSoup(2), CollisSoup(3), false);
  LogCapture log;
  // The tree names triangles 0, 1 and 2. The left sector has two polygons, so entry 2 is out of
  // range; the right one has three and accepts the same bytes below.
  EXPECT_FALSE(ReadOnSector(m_apSectors[0], CollisSplitTree(0, 0)));
  EXPECT_EQ(RpCollisionWorldSectorGetData(m_apSectors[0]), nullptr);
  EXPECT_NE(log.Take().at(0).find("RpCollisionWorldSectorStreamRead"), std::string::npos);
  EXPECT_TRUE(ReadOnSector(m_apSectors[1], CollisSplitTree(0, 0)));
}

TEST_F(CollisTest, NoSubChunkNoMemoryAndCopies) {
  RpGeometry* pGeometry = GeometryOf(CollisSoup(3));
  EXPECT_EQ(RpCollisionGeometryGetData(pGeometry), nullptr);
  // Size 0 stands for "no sub-chunk", and the writer then puts out nothing.
  EXPECT_EQ(RpCollisionStreamGetSize(pGeometry, GeometryOffset(), sizeof(void*)), 0);
  EXPECT_TRUE(WrittenFrom(pGeometry, GeometryOffset()).empty());
  EXPECT_TRUE(ReadOnGeometry(pGeometry, {}));  // length 0: nothing read, nothing kept
  EXPECT_EQ(RpCollisionGeometryGetData(pGeometry), nullptr);

  // Out of memory: {0x11D, no memory}, and nothing hung on the geometry.
  const WorldBytes bytes = CollisSplitTree(0, 0);
  // The exact size of the reader's single block: the header, one split of 16 bytes, two leaves of
  // 4 and three entries of 2, since entries shrink from four bytes in the stream to two in memory.
  // If that layout changes, this sum has to change with it, or the refusal no longer meets the
  // request.
  TheCountedMemory().uRefuseSize = sizeof(RpCollisionData) + 16 + 2 * 4 + 3 * 2;
  EXPECT_FALSE(ReadOnGeometry(pGeometry, bytes));
  // Lifted at once, so that later allocations of the same size succeed.
  TheCountedMemory().uRefuseSize = 0;
  // (The error module files common codes under plugin 0.)
  EXPECT_EQ(TakeError().iErrorCode, E_RW_NOMEM);
  EXPECT_EQ(RpCollisionGeometryGetData(pGeometry), nullptr);

  // Copies of a geometry's atomic share the geometry; a copied world sector is new data.
  ASSERT_TRUE(ReadOnGeometry(pGeometry, bytes));
  RpAtomic* pAtomic = RpAtomicCreate();
  RpAtomicSetGeometry(pAtomic, pGeometry, 0);
  RpAtomic* pClone = RpAtomicClone(pAtomic);
  ASSERT_NE(pClone, nullptr);
  // The same pointer, not just equal contents: the clone refers to the one geometry and so to its
  // one tree.
  EXPECT_EQ(RpCollisionGeometryGetData(RpAtomicGetGeometry(pClone)), RpCollisionGeometryGetData(pGeometry));
  RpAtomicDestroy(pClone);
  RpAtomicDestroy(pAtomic);
}

// ---------------------------------------------------------------------------------------
// Walks

TEST_F(CollisTest, BoxWalkSkipsASideByTheSplitValues) {
  RpGeometry* pGeometry = GeometryOf(CollisSoup(3));
  // The left side ends at 1.0 and the right begins at 0.5, so the two overlap. The soup's
  // triangles lie nowhere near these values, and the reader takes the tree all the same.
  ASSERT_TRUE(ReadOnGeometry(pGeometry, CollisSplitTree(1.0f, 0.5f)));
  RpCollisionTree* pTree = &RpCollisionGeometryGetData(pGeometry)->sTree;
  const RwInt32 kLeft = 0 << 8 | 2, kRight = 2 << 8 | 1;
  // The left side is visited when the box's minimum is below the left value, and the right side
  // when its maximum is at or above the right value. A minimum of exactly 1.0 therefore skips the
  // left, while a maximum of exactly 0.5 still visits the right.
  struct Case {
    const char* pszName;
    float fMin, fMax;
    std::vector<RwInt32> leaves;
  } cases[] = {
      {"minimum at the left value", 1.0f, 2.0f, {kRight}},
      {"maximum below the right value", -1.0f, 0.49f, {kLeft}},
      {"maximum at the right value", -1.0f, 0.5f, {kLeft, kRight}},
      {"inside the overlap", 0.6f, 0.7f, {kLeft, kRight}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    // The split is on x, so the y and z extents have no say.
    const RwBBox sBox = {{c.fMax, 9, 9}, {c.fMin, -9, -9}};
    std::vector<RwInt32> leaves;
    EXPECT_EQ(RpCollisionTreeForAllBoxLeaves(pTree, &sBox, CollisRecordLeaf, &leaves), pTree);
    EXPECT_EQ(leaves, c.leaves);
  }
}

TEST_F(CollisTest, LineWalkVisitsLeavesNearestTheStartFirst) {
  RpGeometry* pGeometry = GeometryOf(CollisSoup(3));
  const RwInt32 kLeft = 0 << 8 | 2, kRight = 2 << 8 | 1;
  // The same limits as in the box walk decide which sides are visited; the line's direction along
  // the axis decides their order. A line from 0.9 down to 0.6 lies wholly in the overlap and takes
  // the right leaf first, and one going up takes the left first.
  struct Case {
    const char* pszName;
    float fLeft, fRight;
    float fStart, fEnd;
    std::vector<RwInt32> leaves;
  } cases[] = {
      {"lying exactly on the left value", 1.0f, 1.0f, 1.0f, 1.0f, {kRight}},
      {"left to right across", 1.0f, 1.0f, -5.0f, 5.0f, {kLeft, kRight}},
      {"right to left across", 1.0f, 1.0f, 5.0f, -5.0f, {kRight, kLeft}},
      {"below the right value", 1.0f, 0.5f, -5.0f, 0.4f, {kLeft}},
      {"into the overlap from the left", 1.0f, 0.5f, -5.0f, 0.7f, {kLeft, kRight}},
      {"out of the overlap to the right", 1.0f, 0.5f, 0.7f, 5.0f, {kLeft, kRight}},
      {"inside the overlap, going down", 1.0f, 0.5f, 0.9f, 0.6f, {kRight, kLeft}},
      {"across a gap", 0.0f, 1.0f, 3.0f, -3.0f, {kRight, kLeft}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    ASSERT_TRUE(ReadOnGeometry(pGeometry, CollisSplitTree(c.fLeft, c.fRight)));
    // Fetched again for each case, since reading a new tree drops the data the old pointer led to.
    RpCollisionTree* pTree = &RpCollisionGeometryGetData(pGeometry)->sTree;
    const RwLine sLine = {{c.fStart, 1, 2}, {c.fEnd, 3, 4}};
    RpCollisionLineRatios sRatios;
    // The ratios belong to this one line and must be computed before the walk. In the first case
    // start and end have the same x, so they also have to cope with a line of no extent along the
    // split axis.
    RpCollisionLineRatiosCompute(&sRatios, &sLine);
    std::vector<RwInt32> leaves;
    EXPECT_EQ(RpCollisionTreeForAllLineLeaves(pTree, &sLine, &sRatios, CollisRecordLeaf, &leaves), pTree);
    EXPECT_EQ(leaves, c.leaves);
  }
}

TEST_F(CollisTest, WorldLineWalkHandsOutTheClippedSegment) {
  RpWorld* pWorld = TwoSectorWorld({}, {}, false);
  // Crosses x = 0 halfway, at (0, 4, 1), which is where the left segment must end and the right
  // one begin.
  const RwLine sLine = {{-4, 0, 0}, {4, 8, 2}};
  RpCollisionLineRatios sRatios;
  RpCollisionLineRatiosCompute(&sRatios, &sLine);
  struct Visit {
    // Points at the segment that the walk fills in before each callback. The callback copies it,
    // because the next sector's segment goes into the same place.
    RwLine* pClipped;
    std::vector<std::pair<RpWorldSector*, RwLine>> seen;
  } sVisit;
  RwLine sClipped;
  sVisit.pClipped = &sClipped;
  EXPECT_EQ(RpCollisionWorldForAllSectorsAlongLine(
                pWorld, &sLine, &sRatios,
                [](RpWorldSector* pSector, void* p) {
                  auto* v = static_cast<Visit*>(p);
                  v->seen.push_back({pSector, *v->pClipped});
                  return pSector;
                },
                &sVisit, &sClipped),
            pWorld);
  ASSERT_EQ(sVisit.seen.size(), 2u);
  EXPECT_EQ(sVisit.seen[0].first, m_apSectors[0]);
  EXPECT_EQ(sVisit.seen[1].first, m_apSectors[1]);
  EXPECT_FLOAT_EQ(sVisit.seen[0].second.end.x, 0.0f);
  EXPECT_FLOAT_EQ(sVisit.seen[0].second.end.y, 4.0f);
  EXPECT_FLOAT_EQ(sVisit.seen[0].second.end.z, 1.0f);
  EXPECT_FLOAT_EQ(sVisit.seen[1].second.start.y, 4.0f);
  EXPECT_FLOAT_EQ(sVisit.seen[1].second.end.x, 4.0f);

  std::vector<RpWorldSector*> inBox;
  // x runs from -2 to -1, wholly left of the plane, so the right sector must not be visited.
  const RwBBox sBox = {{-1, 1, 1}, {-2, -1, -1}};
  RpCollisionWorldForAllSectorsInBox(
      pWorld, &sBox,
      [](RpWorldSector* s, void* p) {
        static_cast<std::vector<RpWorldSector*>*>(p)->push_back(s);
        return s;
      },
      &inBox);
  EXPECT_EQ(inBox, std::vector<RpWorldSector*>{m_apSectors[0]});
}

TEST_F(CollisTest, TreeTooDeepForTheWalkEndsTheQueryWithALogLine) {
  // A chain of 40 splits, each with the next split on its left and a leaf on its right, all
  // overlapping: a box over everything remembers one right child per level.
  const RwUInt32 uSplits = 40;
  // A chain of 40 splits has 41 leaves, and there is one index entry for each leaf.
  WorldBytes bytes = CollisWords({uSplits + 1, uSplits + 1});
  for (RwUInt32 i = 0; i < uSplits; ++i) {
    const bool bLast = i + 1 == uSplits;
    PutWord(bytes, static_cast<RwInt32>((bLast ? 1u : 2u) << 8 | 1u));
    // Split i has split i + 1 on its left and leaf i on its right. The last, split 39, has leaves
    // 39 and 40, so each leaf is named once and the reader's structure checks pass.
    PutWord(bytes, static_cast<RwInt32>(bLast ? (i << 16 | (i + 1)) : ((i + 1) << 16 | i)));
    // The left side reaches up to 10 and the right down to -10, so a box from -1 to 1 meets both
    // sides at each level.
    PutWord(bytes, static_cast<RwInt32>(CollisReal(10.0f)));
    PutWord(bytes, static_cast<RwInt32>(CollisReal(-10.0f)));
  }
  for (RwUInt32 i = 0; i <= uSplits; ++i) PutWord(bytes, static_cast<RwInt32>(1u << 16 | i));
  // Each entry names triangle 0, which is why a geometry of one triangle is enough. Several leaves
  // may share a triangle; it is a leaf named twice that is refused.
  for (RwUInt32 i = 0; i <= uSplits; ++i) PutWord(bytes, 0);
  RpGeometry* pGeometry = GeometryOf(CollisSoup(1));
  // The reader accepts the depth; the limit lies in the walk.
  ASSERT_TRUE(ReadOnGeometry(pGeometry, bytes));
  RpCollisionTree* pTree = &RpCollisionGeometryGetData(pGeometry)->sTree;
  LogCapture log;
  const RwBBox sBox = {{1, 1, 1}, {-1, -1, -1}};
  std::vector<RwInt32> leaves;
  // NULL tells the caller that the walk was cut short, where a finished walk returns the tree.
  EXPECT_EQ(RpCollisionTreeForAllBoxLeaves(pTree, &sBox, CollisRecordLeaf, &leaves), nullptr);
  // No more than the 32 nodes that can be remembered and the one in hand.
  EXPECT_LE(leaves.size(), 33u);
  const std::vector<std::string> lines = log.Take();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("more than 32 nodes"), std::string::npos);
}

// ---------------------------------------------------------------------------------------
// Queries

TEST_F(CollisTest, LineMeetsFrontFacesOnlyWithinTheWidenedBounds) {
  std::vector<CollisTri> tris;
  // The square sits in the right sector although it reaches to x = -1. The lines below run at x =
  // 0.5 or more, so they pass through that sector alone.
  CollisSquare(tris, -1, -1, 2, 5);  // facing -z
  RpWorld* pWorld = TwoSectorWorld({}, tris, true);
  // The lines run off the diagonal, so a hit is one triangle and not two. Ending at 4.99998 gives
  // 5 / 4.99998 = 1.000004, and starting at 5.00002 gives -0.00002 / 4.99998 = -0.000004: within
  // the widening a near miss still counts, but 0.1 short does not.
  struct Case {
    const char* pszName;
    RwV3d a, b;
    int iHits;
    float fT;
  } cases[] = {
      {"from the front", {0.5f, 0.2f, 0}, {0.5f, 0.2f, 10}, 1, 0.5f},
      {"from behind", {0.5f, 0.2f, 10}, {0.5f, 0.2f, 0}, 0, 0},
      {"ending just short", {0.5f, 0.2f, 0}, {0.5f, 0.2f, 4.99998f}, 1, 1.000004f},
      {"starting just beyond", {0.5f, 0.2f, 5.00002f}, {0.5f, 0.2f, 10}, 1, -0.000004f},
      {"ending well short", {0.5f, 0.2f, 0}, {0.5f, 0.2f, 4.9f}, 0, 0},
      {"beside the square", {1.5f, 0.2f, 0}, {1.5f, 0.2f, 10}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    const std::vector<CollisHit> hits = WorldHits(pWorld, Line(c.a, c.b));
    ASSERT_EQ(static_cast<int>(hits.size()), c.iHits);
    if (c.iHits == 0) continue;
    EXPECT_NEAR(hits[0].fDistance, c.fT, 2e-6f);
    // The fraction comes back as computed, not clamped to 0..1, so callers can receive values
    // slightly outside that range.
    if (c.fT > 1.0f) {
      EXPECT_GT(hits[0].fDistance, 1.0f);
    }
    if (c.fT < 0.0f) {
      EXPECT_LT(hits[0].fDistance, 0.0f);
    }
    EXPECT_EQ(hits[0].pSector, m_apSectors[1]);
    EXPECT_NEAR(hits[0].vNormal.z, -1.0f, 1e-6f);
  }
}

TEST_F(CollisTest, WorldLineReportsInWalkOrderOnTheWholeLine) {
  std::vector<CollisTri> left, right;
  // Walls facing -x at x = -6 and x = 6 (a line along +x meets both).
  left.push_back({{-6, -1, -1}, {-6, -1, 3}, {-6, 3, -1}});
  // e1 = (0, 0, 4) and e2 = (0, 4, 0), so the normal points along -x, towards the line's start.
  right.push_back({{6, -1, -1}, {6, -1, 3}, {6, 3, -1}});
  RpWorld* pWorld = TwoSectorWorld(left, right, true);
  const std::vector<CollisHit> hits = WorldHits(pWorld, Line({-10, 0, 0}, {10, 0, 0}));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].pSector, m_apSectors[0]);
  // Fractions are of the whole line, not of the part inside the sector: 4 / 20 = 0.2 here and 16 /
  // 20 = 0.8 for the second wall. Measured on the clipped halves they would be 0.4 and 0.6.
  EXPECT_NEAR(hits[0].fDistance, 0.2f, 1e-6f);
  EXPECT_EQ(hits[1].pSector, m_apSectors[1]);
  EXPECT_NEAR(hits[1].fDistance, 0.8f, 1e-6f);
  EXPECT_NEAR(hits[1].vNormal.x, -1.0f, 1e-6f);
  EXPECT_EQ(hits[1].avVerts[0].x, 6.0f);

  // A callback returning NULL ends the query there; the world still comes back.
  int iCalls = 0;
  RpIntersection sLine = Line({-10, 0, 0}, {10, 0, 0});
  EXPECT_EQ(RpCollisionWorldForAllIntersections(pWorld, &sLine, CollisStopAtOnce, &iCalls), pWorld);
  // One call in all: the stop also keeps the query out of the second sector.
  EXPECT_EQ(iCalls, 1);
}

TEST_F(CollisTest, SphereBoxAndAtomicQueriesOnAWorld) {
  std::vector<CollisTri> tris;
  CollisSquare(tris, 1, -1, 2, 0);  // x 1..3, y -1..1, in the plane z = 0 facing -z
  RpWorld* pWorld = TwoSectorWorld({}, tris, true);

  // The centre lies above the shared diagonal, so both triangles are met.
  std::vector<CollisHit> hits = WorldHits(pWorld, Sphere({2, 0, -0.5f}, 1.0f));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_NEAR(hits[0].fDistance, 0.5f, 1e-5f);  // in front of the face, half a radius
  EXPECT_NEAR(hits[0].vNormal.z, -1.0f, 1e-6f);
  // 1.5 units from the plane with a radius of 1, so out of reach.
  EXPECT_TRUE(WorldHits(pWorld, Sphere({2, 0, -1.5f}, 1.0f)).empty());

  // The diagonal is where x + y = 2. The box's nearest corner has 2.5 + 0.5 = 3, so only the
  // second triangle is touched.
  hits = WorldHits(pWorld, Box({2.5f, 0.5f, -0.1f}, {2.9f, 0.9f, 0.1f}));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].iIndex, 1);
  // A box has no depth to report, so the distance is 0.
  EXPECT_EQ(hits[0].fDistance, 0.0f);

  // An atomic in the world: its world sphere, through the sectors it is tied to.
  const RwV3d vAt = {2, 0, -0.25f};
  RpClump* pClump = RpClumpCreateBoundingSphere(&vAt, 0.5f);
  RpWorldAddClump(pWorld, pClump);
  RpAtomic* pAtomic = nullptr;
  RpClumpForAllAtomics(
      pClump, [](RpAtomic* a, void* p) { *static_cast<RpAtomic**>(p) = a; return a; }, &pAtomic);
  // The query goes by the atomic's world sphere and its ties to sectors, so the frame changes
  // still waiting have to be carried through before it runs.
  RwFrameUpdateObjects(RpClumpGetFrame(pClump));
  RwFrameSyncDirty();
  RpIntersection sQuery = {};
  sQuery.type = rpINTERSECTATOMIC;
  sQuery.t.atomic = pAtomic;
  hits = WorldHits(pWorld, sQuery);
  // The sphere of radius 0.5 lies a quarter unit from the plane, again over the diagonal, and so
  // meets both triangles.
  EXPECT_EQ(hits.size(), 2u);
  // The clump has to leave the world before it is destroyed, or the world would keep a reference
  // to it.
  RpWorldRemoveClump(pWorld, pClump);
  RpClumpDestroy(pClump);
}

TEST_F(CollisTest, WorldWithoutCollisionDataReportsNothing) {
  std::vector<CollisTri> tris;
  CollisSquare(tris, -1, -1, 2, 0);
  // The triangles are there and the shapes pass through them, but no trees are read. A sector is
  // searched through its tree alone, so nothing is found, and WorldHits still expects the world
  // back.
  RpWorld* pWorld = TwoSectorWorld(tris, tris, false);
  EXPECT_TRUE(WorldHits(pWorld, Line({0, 0, -5}, {0, 0, 5})).empty());
  EXPECT_TRUE(WorldHits(pWorld, Sphere({0, 0, 0}, 1)).empty());
  EXPECT_TRUE(WorldHits(pWorld, Box({-1, -1, -1}, {1, 1, 1})).empty());
}

TEST_F(CollisTest, UnsupportedQueriesFailWithTheirErrors) {
  RpWorld* pWorld = TwoSectorWorld({}, {}, false);
  RpGeometry* pGeometry = GeometryOf(CollisSoup(2));
  RpAtomic* pAtomic = RpAtomicCreate();
  RpAtomicSetGeometry(pAtomic, pGeometry, 0);
  std::vector<CollisHit> hits;
  // An expected code of 0 means an error filed under the collision plugin's own number; the other
  // code is a common one.
  struct Case {
    const char* pszName;
    RwUInt32 uType;
    bool bWorld;
    RwInt32 iCode;
  } cases[] = {
      {"a point against a world", rpINTERSECTPOINT, true, 0},
      {"an unknown shape against a world", 9, true, 0},
      {"a point against an atomic", rpINTERSECTPOINT, false, 0},
      {"a box against an atomic", rpINTERSECTBOX, false, 0},
      {"an atomic query without an atomic", rpINTERSECTATOMIC, false, E_RW_NULLP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    // Leaves no older error behind that could pass for this case's.
    TakeError();
    RpIntersection sQuery = {};
    sQuery.type = c.uType;
    if (c.bWorld) {
      EXPECT_EQ(RpCollisionWorldForAllIntersections(pWorld, &sQuery, CollisRecordWorld, &hits), nullptr);
    } else {
      EXPECT_EQ(RpCollisionGeometryForAllIntersections(pAtomic, &sQuery, CollisRecordGeometry, &hits), nullptr);
    }
    const RwError sError = TakeError();
    EXPECT_EQ(sError.iPluginID, c.iCode == 0 ? rwID_COLLISIONPLUGIN : 0);  // common codes go under plugin 0
    EXPECT_EQ(sError.iErrorCode, c.iCode);
  }
  // One vector serves the whole loop, so this shows that no refused query reached its callback.
  EXPECT_TRUE(hits.empty());
  RpAtomicDestroy(pAtomic);
}

TEST_F(CollisTest, GeometryIsTestedInTheAtomicsOwnSpace) {
  std::vector<CollisTri> tris;
  CollisSquare(tris, -1, -1, 2, 0);
  for (bool bTree : {false, true}) {
    SCOPED_TRACE(bTree ? "with a tree" : "every triangle");
    RpAtomic* pAtomic = AtomicOf(tris, bTree);
    ASSERT_NE(pAtomic, nullptr);
    RwFrame* pFrame = RwFrameCreate();
    const RwV3d vMove = {10, 0, 0};
    RwFrameTranslate(pFrame, &vMove, rwCOMBINEREPLACE);
    const RwV3d vScale = {2, 2, 2};
    // Scaling is put in front of the translation, so a point is doubled first and then moved: x
    // becomes 2x + 10, and the square spans 8 to 12. In the other order the move itself would be
    // doubled.
    RwFrameScale(pFrame, &vScale, rwCOMBINEPRECONCAT);
    RpAtomicSetFrame(pAtomic, pFrame);

    std::vector<CollisHit> hits;
    RpIntersection sLine = Line({11.5f, 0.5f, -4}, {11.5f, 0.5f, 4});
    EXPECT_EQ(RpCollisionGeometryForAllIntersections(pAtomic, &sLine, CollisRecordGeometry, &hits), pAtomic);
    ASSERT_EQ(hits.size(), 1u);
    // World x 11.5 is 0.75 in the atomic's space, inside the square. The line is shortened with
    // everything else, so the fraction stays 4 / 8 = 0.5.
    EXPECT_NEAR(hits[0].fDistance, 0.5f, 1e-6f);
    EXPECT_EQ(hits[0].avVerts[0].z, 0.0f);  // the atomic's own coordinates
    hits.clear();
    // Expected to hit: 8.5 maps to -0.75, inside the square. Were the scale ignored, the square
    // would span only 9 to 11 and the line would miss.
    RpIntersection sMiss = Line({8.5f, 0.5f, -4}, {8.5f, 0.5f, 4});  // inside the square before scaling
    RpCollisionGeometryForAllIntersections(pAtomic, &sMiss, CollisRecordGeometry, &hits);
    EXPECT_EQ(hits.size(), 1u);
    hits.clear();
    // 7.5 maps to -1.25, outside the square even with the scale.
    RpIntersection sFar = Line({7.5f, 0.5f, -4}, {7.5f, 0.5f, 4});
    RpCollisionGeometryForAllIntersections(pAtomic, &sFar, CollisRecordGeometry, &hits);
    EXPECT_TRUE(hits.empty());

    // A sphere of world radius 1 half a unit in front: in the atomic's space radius 0.5
    // a quarter unit in front, so the distance over the radius stays a half.
    RpIntersection sSphere = Sphere({10, 0, -0.5f}, 1.0f);
    RpCollisionGeometryForAllIntersections(pAtomic, &sSphere, CollisRecordGeometry, &hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_NEAR(hits[0].fDistance, 0.5f, 1e-5f);
    // The atomic lets go of the frame before the frame is destroyed, so it is not left pointing at
    // freed memory.
    RpAtomicSetFrame(pAtomic, nullptr);
    RwFrameDestroy(pFrame);
    RpAtomicDestroy(pAtomic);
  }
}

TEST_F(CollisTest, GeometryLineMeetsWhatTheWorldsLineMeetsAtTheEdgesOfTheWidenedBounds) {
  // A square in front of a scatter of far triangles. Each segment ends or passes within the
  // test's widening of the square (or just outside it): the geometry, walked triangle by
  // triangle or by its tree, meets exactly what the world's line meets on the same triangles.
  std::vector<CollisTri> tris;
  // From x = 1 the whole square lies in the right sector, along with the soup.
  CollisSquare(tris, 1, -1, 2, 5);  // x 1 to 3, y -1 to 1, at z 5, facing -z
  const std::vector<CollisTri> soup = CollisSoup(40);
  tris.insert(tris.end(), soup.begin(), soup.end());
  RpWorld* pWorld = TwoSectorWorld({}, tris, true);
  struct Case {
    const char* pszName;
    RwV3d a, b;
    int iSquareHits;
  } cases[] = {
      {"through the middle", {2, 0.2f, 0}, {2, 0.2f, 10}, 1},
      {"ending just short", {2, 0.2f, 0}, {2, 0.2f, 4.99998f}, 1},
      {"starting just beyond", {2, 0.2f, 5.00002f}, {2, 0.2f, 10}, 1},
      {"ending well short", {2, 0.2f, 0}, {2, 0.2f, 4.9f}, 0},
      {"a hair outside the left edge", {0.99999f, 0.2f, 0}, {0.99999f, 0.2f, 10}, 1},
      {"a hair outside a corner", {0.999985f, -1.000015f, 0}, {0.999985f, -1.000015f, 10}, 1},
      {"outside the left edge", {0.9999f, 0.2f, 0}, {0.9999f, 0.2f, 10}, 0},
      {"short and slanting onto the edge", {0.99f, 0.2f, 4.99f}, {1.00001f, 0.2f, 5.00001f}, 1},
      {"short, a hair outside the top edge", {2, 1.000012f, 4.9999f}, {2, 1.000012f, 5.0001f}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    std::vector<CollisHit> expected = WorldHits(pWorld, Line(c.a, c.b));
    // The square's triangles are told from the soup's by having all three corners at exactly z =
    // 5.
    const int iSquare = static_cast<int>(std::count_if(expected.begin(), expected.end(), [&](const CollisHit& h) {
      return h.avVerts[0].z == 5.0f && h.avVerts[1].z == 5.0f && h.avVerts[2].z == 5.0f;
    }));
    // Checks the world's answer first, so that the comparison below does not merely show two
    // queries failing alike.
    ASSERT_EQ(iSquare, c.iSquareHits);
    for (bool bTree : {false, true}) {
      SCOPED_TRACE(bTree ? "with a tree" : "every triangle");
      RpAtomic* pAtomic = AtomicOf(tris, bTree);
      ASSERT_NE(pAtomic, nullptr);
      std::vector<CollisHit> hits;
      RpIntersection sLine = Line(c.a, c.b);
      RpCollisionGeometryForAllIntersections(pAtomic, &sLine, CollisRecordGeometry, &hits);
      ASSERT_EQ(hits.size(), expected.size());
      // The two queries may visit triangles in different orders, so the numbers are sorted before
      // they are compared.
      std::vector<RwInt32> aiGot, aiWanted;
      for (size_t i = 0; i < hits.size(); ++i) {
        aiGot.push_back(hits[i].iIndex);
        aiWanted.push_back(expected[i].iIndex);
      }
      std::sort(aiGot.begin(), aiGot.end());
      std::sort(aiWanted.begin(), aiWanted.end());
      EXPECT_EQ(aiGot, aiWanted);
      for (const CollisHit& h : hits) {
        const auto it = std::find_if(expected.begin(), expected.end(),
                                     [&](const CollisHit& e) { return e.iIndex == h.iIndex; });
        ASSERT_NE(it, expected.end());
        // Exact equality on purpose: the atomic has no frame and the corners are the same, so both
        // queries must reach the same float. A rearranged formula in one of them would break this
        // even if it were right to within rounding.
        EXPECT_EQ(h.fDistance, it->fDistance);
      }
      RpAtomicDestroy(pAtomic);
    }
  }
}

TEST_F(CollisTest, MorphingAtomicIsTestedOnTheInterpolatedTriangles) {
  std::vector<CollisTri> tris;
  CollisSquare(tris, -1, -1, 2, 0);
  RpGeometry* pGeometry = GeometryOf(tris, 2);
  // Both targets start out alike; raising target 1 to z = 2 makes the height of the hit show how
  // far the blend has gone.
  for (int i = 0; i < pGeometry->iNumVertices; ++i) pGeometry->pMorphTargets[1].pVerts[i].z = 2.0f;
  RpAtomic* pAtomic = RpAtomicCreate();
  RpAtomicSetGeometry(pAtomic, pGeometry, 0);
  // Between targets 0 and 1 the height is 2 times the position, so a quarter gives z = 0.5. With
  // an end target of 5, which does not exist, the triangles are expected where target 0 has them,
  // at z = 0.
  struct Case {
    const char* pszName;
    RwInt16 iStart, iEnd;
    float fPosition;
    float fZ;
  } cases[] = {
      {"midway", 0, 1, 0.5f, 1.0f},
      {"a quarter", 0, 1, 0.25f, 0.5f},
      {"the same target", 1, 1, 0.5f, 2.0f},
      {"a target out of range", 0, 5, 0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    pAtomic->sInterpolator.iStartMorphTarget = c.iStart;
    pAtomic->sInterpolator.iEndMorphTarget = c.iEnd;
    // A time of 1 with reciprocal 1 makes the position itself the blend fraction.
    pAtomic->sInterpolator.fTime = 1.0f;
    pAtomic->sInterpolator.fRecipTime = 1.0f;
    pAtomic->sInterpolator.fPosition = c.fPosition;
    std::vector<CollisHit> hits;
    RpIntersection sLine = Line({0.5f, 0.2f, -10}, {0.5f, 0.2f, 10});
    RpCollisionGeometryForAllIntersections(pAtomic, &sLine, CollisRecordGeometry, &hits);
    ASSERT_EQ(hits.size(), 1u);
    // The line runs from z = -10 to 10, so a square at z = 1 is met at (1 + 10) / 20 = 0.55.
    EXPECT_NEAR(hits[0].fDistance, (c.fZ + 10.0f) / 20.0f, 1e-6f);
    // The corners handed to the callback must be the blended ones, not those stored in either
    // target.
    for (const RwV3d& v : hits[0].avVerts) EXPECT_NEAR(v.z, c.fZ, 1e-6f);
  }
  RpAtomicDestroy(pAtomic);
}
