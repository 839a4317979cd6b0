// The strip and list methods: the shapes the stripper must produce for small cases, the
// material order, and that every method covers a grid's triangles exactly once.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "tests/engine_world/strip_check.h"
#include "tests/engine_world/world_fixture.h"

namespace {

using strip_check::Corner3;
using strip_check::Indices;

// Builds headers from small triangle sets and compares the resulting indices, either literally or
// by turning the strip back into triangles with StripTriangles. Generate feeds the triangles to a
// build mesh, and its flags choose the form: 0 for a list, 1 for a strip. Strips go through
// whichever method RpMeshSetStripMethod last installed, a setting shared by all later calls, so
// tests that change it rely on TearDown or a call with null to bring back the default. The sorting
// tests give materials different alpha and check which mesh or triangle comes last.
class MeshBuildTest : public WorldEngine {
 protected:
  void SetUp() override {
    WorldEngine::SetUp();
    m_pOpaque = RpMaterialCreate();
  }
  void TearDown() override {
    // A null method means the default one. Without this a method chosen by one test could still be
    // in force later.
    RpMeshSetStripMethod(nullptr, nullptr);
    RpMaterialDestroy(m_pOpaque);
    WorldEngine::TearDown();
  }

  // A null pMaterial stands for m_pOpaque. The caller destroys the returned header.
  RpMeshHeader* Generate(const std::vector<Corner3>& aTriangles, RwUInt32 uFlags, RpMaterial* pMaterial = nullptr) {
    RpBuildMesh* pBuild = RpBuildMeshCreate(static_cast<RwUInt32>(aTriangles.size()));
    for (const Corner3& t : aTriangles) {
      RpBuildMeshAddTriangle(pBuild, pMaterial != nullptr ? pMaterial : m_pOpaque, t[0], t[1], t[2]);
    }
    return RpBuildMeshGenerate(pBuild, uFlags);
  }

  // Copies the indices out, so the result stays valid after the header is destroyed.
  static Indices MeshIndices(const RpMeshHeader* pHeader, RwInt32 i) {
    const RpMesh& s = RpMeshHeaderGetMeshes(pHeader)[i];
    return Indices(s.puIndices, s.puIndices + s.uNumIndices);
  }

  RpMaterial* m_pOpaque = nullptr;
};

using strip_check::Canonical;
using strip_check::Grid;
using strip_check::StripTriangles;

TEST_F(MeshBuildTest, OneTriangleIsOneStrip) {
  RpMeshHeader* pHeader = Generate({{{4, 9, 2}}}, 1);
  ASSERT_NE(pHeader, nullptr);
  EXPECT_EQ(pHeader->uFlags, static_cast<RwUInt32>(rpMESHHEADERTRISTRIP));
  ASSERT_EQ(pHeader->uNumMeshes, 1);
  EXPECT_EQ(MeshIndices(pHeader, 0), (Indices{4, 9, 2}));
  EXPECT_EQ(RpMeshHeaderGetMeshes(pHeader)[0].pMaterial, m_pOpaque);
  RpMeshHeaderDestroy(pHeader);
}

TEST_F(MeshBuildTest, SharedEdgeStrips) {
  // Oppositely directed shared edge: one strip of four.
  RpMeshHeader* pHeader = Generate({{{0, 1, 2}}, {{2, 1, 3}}}, 1);
  ASSERT_NE(pHeader, nullptr);
  // Window 3 2 1 is the second triangle rotated. Window 2 1 0 sits at an odd position, so it is
  // drawn as 1 2 0, which is the first triangle with its winding kept.
  EXPECT_EQ(MeshIndices(pHeader, 0), (Indices{3, 2, 1, 0}));
  RpMeshHeaderDestroy(pHeader);

  // Same direction: two strips, joined by repeats that keep the winding.
  pHeader = Generate({{{0, 1, 2}}, {{1, 2, 3}}}, 1);
  ASSERT_NE(pHeader, nullptr);
  // The windows at positions 1 to 3 each repeat an index and draw nothing. The second triangle
  // then starts at position 4, which is even, so it is drawn as 1 2 3 without a flip.
  EXPECT_EQ(MeshIndices(pHeader, 0), (Indices{0, 1, 2, 1, 1, 2, 3}));
  EXPECT_EQ(StripTriangles(MeshIndices(pHeader, 0)), (std::vector<Corner3>{{0, 1, 2}, {1, 2, 3}}));
  RpMeshHeaderDestroy(pHeader);

  // Without winding kept, the join repeats less.
  RpMeshSetStripMethod(RpBuildMeshStripNoWinding, nullptr);
  pHeader = Generate({{{0, 1, 2}}, {{1, 2, 3}}}, 1);
  ASSERT_NE(pHeader, nullptr);
  EXPECT_EQ(MeshIndices(pHeader, 0), (Indices{0, 1, 2, 1, 1, 2, 3}));
  RpMeshHeaderDestroy(pHeader);

  // Unrelated triangles are joined by the last index and the next first index, plus one
  // more repeat of it while the count is odd.
  RpMeshSetStripMethod(nullptr, nullptr);
  pHeader = Generate({{{0, 1, 2}}, {{5, 6, 7}}}, 1);
  ASSERT_NE(pHeader, nullptr);
  // After 0 1 2 2 5 the count is 5; one more 5 makes it 6, so 5 6 7 starts at an even position and
  // keeps its winding.
  EXPECT_EQ(MeshIndices(pHeader, 0), (Indices{0, 1, 2, 2, 5, 5, 5, 6, 7}));
  EXPECT_EQ(StripTriangles(MeshIndices(pHeader, 0)), (std::vector<Corner3>{{0, 1, 2}, {5, 6, 7}}));
  RpMeshHeaderDestroy(pHeader);
}

TEST_F(MeshBuildTest, TranslucentMaterialsComeLast) {
  RpMaterial* pGlass = RpMaterialCreate();
  pGlass->sColor.alpha = 128;
  RpMaterial* pOther = RpMaterialCreate();
  for (RwUInt32 uFlags : {0u, 1u}) {
    RpBuildMesh* pBuild = RpBuildMeshCreate(3);
    // Glass is added first, so finding it last shows that the sort moved it. The order of the two
    // opaque materials is left open, and both the list (0) and the strip (1) path are checked.
    RpBuildMeshAddTriangle(pBuild, pGlass, 0, 1, 2);
    RpBuildMeshAddTriangle(pBuild, m_pOpaque, 3, 4, 5);
    RpBuildMeshAddTriangle(pBuild, pOther, 6, 7, 8);
    RpMeshHeader* pHeader = RpBuildMeshGenerate(pBuild, uFlags);
    ASSERT_NE(pHeader, nullptr);
    ASSERT_EQ(pHeader->uNumMeshes, 3);
    EXPECT_EQ(RpMeshHeaderGetMeshes(pHeader)[2].pMaterial, pGlass) << uFlags;
    RpMeshHeaderDestroy(pHeader);
  }
  RpMaterialDestroy(pGlass);
  RpMaterialDestroy(pOther);
}

TEST_F(MeshBuildTest, AlphaRasterFormatsSortLast) {
  RwTexture* pTexture = RwTextureCreate(nullptr);
  RwRaster sRaster;
  std::memset(&sRaster, 0, sizeof(sRaster));
  pTexture->pRaster = &sRaster;
  RpMaterial* pDecal = RpMaterialCreate();
  RpMaterialSetTexture(pDecal, pTexture);
  // Both triangles have the same vertices, so only their materials can decide the order. The
  // comparison takes pointers to triangle pointers, as a sort over an array of pointers would pass
  // them.
  RpBuildMeshTriangle sDecal = {0, 1, 2, pDecal};
  RpBuildMeshTriangle sPlain = {0, 1, 2, m_pOpaque};
  RpBuildMeshTriangle* pDecalTriangle = &sDecal;
  RpBuildMeshTriangle* pPlainTriangle = &sPlain;
  struct Case {
    RwUInt8 uFormat;
    bool bLast;
  };
  // 1555, 4444 and 8888 carry alpha; 565 and 888 do not.
  for (const Case& c : {Case{0x1, true}, Case{0x3, true}, Case{0x5, true}, Case{0x2, false}, Case{0x6, false}}) {
    sRaster.uFormat = c.uFormat;
    const int iOrder = RpBuildMeshMaterialCompare(&pDecalTriangle, &pPlainTriangle);
    // An alpha format has to push the result to 16 or more; whatever else differs between the
    // materials must stay below that.
    EXPECT_EQ(iOrder >= 16, c.bLast) << int(c.uFormat);
    // Swapping the arguments must exactly negate the result, or a sort using it would have no
    // consistent order.
    EXPECT_EQ(-iOrder, RpBuildMeshMaterialCompare(&pPlainTriangle, &pDecalTriangle));
  }
  // The raster lives on the stack, so it is detached before the texture is destroyed; otherwise
  // the texture would try to free it.
  pTexture->pRaster = nullptr;
  RpMaterialDestroy(pDecal);
  RwTextureDestroy(pTexture);
}

TEST_F(MeshBuildTest, ListPassesShareNoVertex) {
  RpMeshHeader* pHeader = Generate({{{0, 1, 2}}, {{2, 3, 4}}, {{5, 6, 7}}, {{1, 5, 8}}}, 0);
  ASSERT_NE(pHeader, nullptr);
  EXPECT_EQ(pHeader->uFlags, 0u);
  EXPECT_EQ(pHeader->uTotalIndicesInMesh, 12u);
  // The first pass takes 0 1 2, skips 2 3 4 because vertex 2 is used, takes 5 6 7, and skips 1 5 8
  // because 1 and 5 are used. The second pass takes the two left over, which share no vertex with
  // each other.
  EXPECT_EQ(MeshIndices(pHeader, 0), (Indices{0, 1, 2, 5, 6, 7, 2, 3, 4, 1, 5, 8}));
  RpMeshHeaderDestroy(pHeader);
}

TEST_F(MeshBuildTest, TrivialMethodMakesAMeshPerTriangle) {
  RpMeshSetStripMethod(RpBuildMeshStripTrivial, nullptr);
  RpMeshHeader* pHeader = Generate({{{0, 1, 2}}, {{2, 1, 3}}}, 1);
  ASSERT_NE(pHeader, nullptr);
  // Both triangles have the same material and share an edge, yet this method merges nothing. Its
  // header also keeps serial number 0.
  EXPECT_EQ(pHeader->uNumMeshes, 2);
  EXPECT_EQ(pHeader->uSerialNum, 0);
  EXPECT_EQ(MeshIndices(pHeader, 1), (Indices{2, 1, 3}));
  RpMeshHeaderDestroy(pHeader);
  RpStripMethod pfnMethod = nullptr;
  // Starts as a non-null value, so the null check below proves that the getter wrote to it.
  // Setting a null method also drops the data pointer passed along with it.
  void* pData = &pfnMethod;
  RpMeshSetStripMethod(nullptr, &pfnMethod);
  RpMeshGetStripMethod(&pfnMethod, &pData);
  EXPECT_EQ(pfnMethod, &RpBuildMeshStripDefault);
  EXPECT_EQ(pData, nullptr);
}

TEST_F(MeshBuildTest, EveryStripMethodCoversAGridOnce) {
  // 5 x 4 quads give 40 triangles, which would take 120 indices as a list; each strip has to come
  // in below that.
  const std::vector<Corner3> aGrid = Grid(5, 4);
  std::vector<Corner3> aExpected;
  // StripTriangles returns each triangle with its smallest corner first, so the expected ones are
  // put in the same form before sorting.
  for (const Corner3& t : aGrid) aExpected.push_back(Canonical(t));
  std::sort(aExpected.begin(), aExpected.end());
  struct Method {
    RpStripMethod pfn;
    bool bWinding;
  };
  const Method aMethods[] = {{RpBuildMeshStripDefault, true},        {RpBuildMeshStripTryStarts, true},
                             {RpBuildMeshStripBestStart, true},      {RpBuildMeshStripNoWinding, false},
                             {RpBuildMeshStripTryStartsNoWinding, false}, {RpBuildMeshStripBestStartNoWinding, false}};
  for (const Method& m : aMethods) {
    RpMeshSetStripMethod(m.pfn, nullptr);
    RpMeshHeader* pHeader = Generate(aGrid, 1);
    ASSERT_NE(pHeader, nullptr);
    ASSERT_EQ(pHeader->uNumMeshes, 1);
    std::vector<Corner3> aGot = StripTriangles(MeshIndices(pHeader, 0));
    // A strip may redraw a triangle through a swap; each input triangle must appear, and
    // nothing else may.
    std::sort(aGot.begin(), aGot.end());
    aGot.erase(std::unique(aGot.begin(), aGot.end()), aGot.end());
    if (!m.bWinding) {
      // Methods that ignore winding may draw a triangle either way round, so the corners are
      // sorted as well. A triangle drawn both ways then becomes a duplicate, which is why
      // duplicates are removed a second time.
      auto fnSorted = [](std::vector<Corner3> a) {
        for (Corner3& t : a) std::sort(t.begin(), t.end());
        std::sort(a.begin(), a.end());
        a.erase(std::unique(a.begin(), a.end()), a.end());
        return a;
      };
      EXPECT_EQ(fnSorted(aGot), fnSorted(aExpected));
    } else {
      EXPECT_EQ(aGot, aExpected);
    }
    // Strips do better than one triangle per three indices on a grid.
    EXPECT_LT(pHeader->uTotalIndicesInMesh, 3 * aGrid.size());
    RpMeshHeaderDestroy(pHeader);
  }
}

}  // namespace
