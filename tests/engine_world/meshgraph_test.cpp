// The graph strip method: with either optimiser a grid comes out whole (each triangle once,
// degenerate ones dropped, winding kept when asked), unconnected triangles are joined by
// repeated indices, and the strip cost counts chains and swaps.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/engine_world/strip_check.h"
#include "tests/engine_world/world_fixture.h"

namespace {

using strip_check::Corner3;
using strip_check::Indices;

class MeshGraphTest : public WorldEngine {
 protected:
  void SetUp() override {
    WorldEngine::SetUp();
    m_pGraphMaterial = RpMaterialCreate();
  }
  void TearDown() override {
    RpMeshSetStripMethod(nullptr, nullptr);
    RpMaterialDestroy(m_pGraphMaterial);
    WorldEngine::TearDown();
  }

  // Strips the triangles with the graph method; the one mesh's indices.
  Indices GraphStrip(const std::vector<Corner3>& aTriangles, RpStripGraphMethodData* pData) {
    RpMeshSetStripMethod(RpBuildMeshStripGraph, pData);
    RpBuildMesh* pBuild = RpBuildMeshCreate(static_cast<RwUInt32>(aTriangles.size()));
    for (const Corner3& t : aTriangles) RpBuildMeshAddTriangle(pBuild, m_pGraphMaterial, t[0], t[1], t[2]);
    RpMeshHeader* pHeader = RpBuildMeshGenerate(pBuild, rpMESHHEADERTRISTRIP);
    EXPECT_NE(pHeader, nullptr);
    if (pHeader == nullptr) return {};
    EXPECT_EQ(pHeader->uFlags, static_cast<RwUInt32>(rpMESHHEADERTRISTRIP));
    EXPECT_EQ(pHeader->uNumMeshes, 1);
    const RpMesh& s = RpMeshHeaderGetMeshes(pHeader)[0];
    EXPECT_EQ(s.pMaterial, m_pGraphMaterial);
    EXPECT_EQ(pHeader->uTotalIndicesInMesh, s.uNumIndices);
    // The indices sit right after the meshes in the header's own block.
    EXPECT_EQ(reinterpret_cast<const RwUInt8*>(s.puIndices),
              reinterpret_cast<const RwUInt8*>(RpMeshHeaderGetMeshes(pHeader) + 1));
    Indices a(s.puIndices, s.puIndices + s.uNumIndices);
    RpMeshHeaderDestroy(pHeader);
    return a;
  }

  RpMaterial* m_pGraphMaterial = nullptr;
};

std::vector<Corner3> GraphSortedCorners(std::vector<Corner3> a, bool bKeepWinding) {
  for (Corner3& t : a) {
    if (bKeepWinding) {
      t = strip_check::Canonical(t);
    } else {
      std::sort(t.begin(), t.end());
    }
  }
  std::sort(a.begin(), a.end());
  return a;
}

// Polygons of a hand-made chain, each linked to the next across their shared edge.
struct GraphChain {
  std::vector<RpStripPolygon> aPolygons;
  std::vector<RpStripGraphEdge> aEdges;

  explicit GraphChain(const std::vector<Corner3>& aTriangles)
      : aPolygons(aTriangles.size()), aEdges(3 * aTriangles.size()) {
    for (size_t i = 0; i < aTriangles.size(); ++i) {
      RpStripPolygon& p = aPolygons[i];
      p = {};
      p.iNumVertices = 3;
      for (int k = 0; k < 3; ++k) {
        p.auVertices[k] = aTriangles[i][k];
        RpStripGraphEdge& e = aEdges[3 * i + k];
        e = {};
        e.pPolygon0 = &p;
        p.apEdges[k] = &e;
      }
    }
    for (size_t i = 0; i + 1 < aPolygons.size(); ++i) {
      RpStripPolygon& a = aPolygons[i];
      RpStripPolygon& b = aPolygons[i + 1];
      for (int k = 0; k < 3; ++k) {
        for (int m = 0; m < 3; ++m) {
          const RwUInt16 a0 = a.auVertices[k], a1 = a.auVertices[(k + 1) % 3];
          const RwUInt16 b0 = b.auVertices[m], b1 = b.auVertices[(m + 1) % 3];
          if ((a0 == b0 && a1 == b1) || (a0 == b1 && a1 == b0)) {
            a.apEdges[k]->pPolygon1 = &b;
            a.apEdges[k]->bLinked = TRUE;
            b.apEdges[m] = a.apEdges[k];
          }
        }
      }
    }
  }
};

TEST_F(MeshGraphTest, EveryOptimiserStripsAGridWithADegenerateTriangleWhole) {
  std::vector<Corner3> aInput = strip_check::Grid(8, 8);
  const std::vector<Corner3> aReal = aInput;
  aInput.insert(aInput.begin() + 37, Corner3{20, 21, 20});
  RpStripIterativeParams sIterative = {1, 6, RpStripGraphStripCost, nullptr};
  struct Optimiser {
    const char* pszName;
    RpStripGraphOptimiseCallBack pfn;
    void* pData;
  };
  const Optimiser aOptimisers[] = {{"greedy", RpStripGraphOptimiseGreedy, nullptr},
                                   {"iterative", RpStripGraphOptimiseIterative, &sIterative},
                                   {"none", nullptr, nullptr}};
  for (const Optimiser& o : aOptimisers) {
    for (RwInt32 iIgnore : {0, 1}) {
      SCOPED_TRACE(testing::Message() << o.pszName << (iIgnore ? ", winding ignored" : ", winding kept"));
      RpStripGraphMethodData sData = {iIgnore, o.pfn, o.pData};
      const Indices aStrip = GraphStrip(aInput, &sData);
      EXPECT_EQ(GraphSortedCorners(strip_check::StripTriangles(aStrip), iIgnore == 0),
                GraphSortedCorners(aReal, iIgnore == 0));
      if (o.pfn != nullptr) {
        // Long chains: well under one and a half indices a triangle (a list takes three).
        EXPECT_LT(2 * aStrip.size(), 3 * aReal.size());
      }
    }
  }
}

TEST_F(MeshGraphTest, ShuffledGridsComeOutWhole) {
  // Triangles in a scrambled order, some with their corners rotated: the chains start and
  // turn in many more ways than in the grid's own order.
  std::vector<Corner3> aGrid = strip_check::Grid(16, 12);
  for (size_t i = 0; i < aGrid.size(); ++i) {
    const size_t j = (i * 7919u + 13u) % aGrid.size();
    std::swap(aGrid[i], aGrid[j]);
    if (i % 3 == 1) aGrid[i] = {aGrid[i][1], aGrid[i][2], aGrid[i][0]};
  }
  RpStripIterativeParams sIterative = {2, 5, RpStripGraphStripCost, nullptr};
  for (RpStripGraphOptimiseCallBack pfn : {RpStripGraphOptimiseGreedy, RpStripGraphOptimiseIterative}) {
    for (RwInt32 iIgnore : {0, 1}) {
      SCOPED_TRACE(testing::Message() << (pfn == RpStripGraphOptimiseGreedy ? "greedy" : "iterative") << " " << iIgnore);
      RpStripGraphMethodData sData = {iIgnore, pfn, &sIterative};
      const Indices aStrip = GraphStrip(aGrid, &sData);
      EXPECT_EQ(GraphSortedCorners(strip_check::StripTriangles(aStrip), iIgnore == 0),
                GraphSortedCorners(aGrid, iIgnore == 0));
      EXPECT_LT(aStrip.size(), 2 * aGrid.size());
    }
  }
}

TEST_F(MeshGraphTest, UnconnectedTrianglesAreJoinedByRepeatedIndices) {
  const std::vector<Corner3> aApart = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}};
  RpStripGraphMethodData sKeep = {0, RpStripGraphOptimiseGreedy, nullptr};
  // Kept winding: each later triangle needs an odd join to start on an even position.
  EXPECT_EQ(GraphStrip(aApart, &sKeep), (Indices{0, 1, 2, 2, 3, 3, 3, 4, 5, 5, 6, 6, 6, 7, 8}));
  RpStripGraphMethodData sIgnore = {1, RpStripGraphOptimiseGreedy, nullptr};
  EXPECT_EQ(GraphStrip(aApart, &sIgnore), (Indices{0, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 8}));
}

TEST_F(MeshGraphTest, TwoTrianglesOnAnEdgeMakeOneStrip) {
  // The first triangle leads with the vertex the next polygon lacks and ends on the first
  // shared one: (0, 2, 1) runs against the first triangle's winding, so a kept winding
  // starts one index late.
  RpStripGraphMethodData sKeep = {0, RpStripGraphOptimiseGreedy, nullptr};
  EXPECT_EQ(GraphStrip({{0, 1, 2}, {2, 1, 3}}, &sKeep), (Indices{0, 0, 2, 1, 3}));
  RpStripGraphMethodData sIgnore = {1, RpStripGraphOptimiseGreedy, nullptr};
  EXPECT_EQ(GraphStrip({{0, 1, 2}, {2, 1, 3}}, &sIgnore), (Indices{0, 2, 1, 3}));
}

TEST_F(MeshGraphTest, OnlyDegenerateTrianglesGiveAnEmptyStrip) {
  RpStripGraphMethodData sData = {0, RpStripGraphOptimiseGreedy, nullptr};
  EXPECT_TRUE(GraphStrip({{0, 0, 1}, {2, 3, 3}}, &sData).empty());
}

TEST_F(MeshGraphTest, StripCostCountsChainsAndSwaps) {
  struct Case {
    const char* pszName;
    std::vector<Corner3> aChain;
    RwInt32 iCost;
  };
  const Case aCases[] = {
      {"one polygon", {{0, 1, 2}}, 40000},
      {"a straight strip", {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}, {3, 5, 4}, {4, 5, 6}}, 40000},
      // Four polygons around vertex 0: the first window is a swap, nothing follows it.
      {"a fan of four", {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}}, 50001},
      // The swap, then two plain windows: the runs are 1 before and 3 since.
      {"a swap then a strip", {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}, {4, 5, 6}, {5, 6, 7}}, 50001},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pszName);
    GraphChain sChain(c.aChain);
    EXPECT_EQ(RpStripGraphStripCost(&sChain.aPolygons[0], 77, nullptr), c.iCost);
    for (const RpStripPolygon& p : sChain.aPolygons) EXPECT_EQ(p.iStamp, 77);
    // The same chain costs the same from its other end.
    EXPECT_EQ(RpStripGraphStripCost(&sChain.aPolygons.back(), 78, nullptr), c.iCost);
  }
}

TEST_F(MeshGraphTest, GreedyCoversAFanBesideARow) {
  // Walks through a fan pivot on its centre only when no other edge goes on.
  const std::vector<Corner3> aFanAndRow = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}, {5, 4, 6}, {5, 6, 7}};
  RpStripGraphMethodData sData = {1, RpStripGraphOptimiseGreedy, nullptr};
  const Indices aStrip = GraphStrip(aFanAndRow, &sData);
  EXPECT_EQ(GraphSortedCorners(strip_check::StripTriangles(aStrip), false), GraphSortedCorners(aFanAndRow, false));
}

}  // namespace
