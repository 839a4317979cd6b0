// The skin node's vertex work: layout, colours, texture coordinates, the normalisation
// state and the skinning of an atomic into a vertex region.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/engine_skin2/skin_test_util.h"
#include "tests/support/counted_memory.h"

namespace {

// Each test runs in an engine of its own, so plugin state and counted memory start afresh. The
// ASSERT in SetUp is fatal, so a failed start skips the test body, though TearDown still runs.
class SkinVertexTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SkinTestEngineStart(CountedMemoryFunctions())); }
  void TearDown() override { SkinTestEngineStop(); }
};

TEST_F(SkinVertexTest, VertexFormatAndStrideFollowTheGeometry) {
  struct Case {
    RwUInt32 uFormat;
    RwUInt32 uFVF;
    RwUInt32 uStride;
    RwUInt32 uTexCoordOffset;
  };
  // The stride adds 12 bytes for a position, 12 for a normal, 4 for a colour and 8 for each
  // texture coordinate set. The last row gives 12 + 12 + 4 = 28 for the offset, and two sets bring
  // the stride to 44. Without texture coordinates the offset equals the stride.
  const Case aCases[] = {
      {rpGEOMETRYPOSITIONS, 0x002, 12, 12},
      {rpGEOMETRYPOSITIONS | rpGEOMETRYNORMALS, 0x012, 24, 24},
      {rpGEOMETRYPOSITIONS | rpGEOMETRYPRELIT | rpGEOMETRYTEXTURED, 0x142, 24, 16},
      {rpGEOMETRYPOSITIONS | rpGEOMETRYNORMALS | rpGEOMETRYPRELIT | rpGEOMETRYTEXTURED2 | (2u << 16), 0x252, 44, 28},
  };
  for (const Case& sCase : aCases) {
    RpGeometry* pGeometry = RpGeometryCreate(3, 0, sCase.uFormat);
    ASSERT_NE(pGeometry, nullptr);
    const SkinVertexFormat sFormat = SkinVertexFormatOf(pGeometry);
    EXPECT_EQ(sFormat.uFVF, sCase.uFVF) << std::hex << sCase.uFormat;
    EXPECT_EQ(sFormat.uStride, sCase.uStride) << std::hex << sCase.uFormat;
    EXPECT_EQ(sFormat.uTexCoordOffset, sCase.uTexCoordOffset) << std::hex << sCase.uFormat;
    RpGeometryDestroy(pGeometry);
  }
}

TEST_F(SkinVertexTest, ColoursAndTextureCoordinatesGoToTheirPlaces) {
  const RwRGBA sVertex = {200, 100, 50, 255};
  const RwRGBA sWhite = {255, 255, 255, 255};
  const RwRGBA sHalf = {127, 255, 0, 255};
  // The packed word holds alpha, red, green and blue from the top byte down: 255, 200, 100, 50 is
  // FF C8 64 32. No material colour and a white one give the same result, since white multiplies
  // by 256 >> 8 = 1.
  EXPECT_EQ(SkinVertexColour(sVertex, nullptr), 0xFFC86432u);
  EXPECT_EQ(SkinVertexColour(sVertex, &sWhite), 0xFFC86432u);
  // Channel x (material + 1) >> 8: 200 x 128 >> 8 = 100, 100 x 256 >> 8 = 100, 50 x 1 >> 8 = 0.
  EXPECT_EQ(SkinVertexColour(sVertex, &sHalf), 0xFF646400u);

  RpGeometry* pGeometry = RpGeometryCreate(2, 0, rpGEOMETRYPOSITIONS | rpGEOMETRYNORMALS | rpGEOMETRYTEXTURED2 | (2u << 16));
  pGeometry->apTexCoords[0][1] = {0.25f, 0.5f};
  pGeometry->apTexCoords[1][1] = {0.75f, 1.0f};
  const SkinVertexFormat sFormat = SkinVertexFormatOf(pGeometry);
  // The 0xEE fill makes bytes the copy did not write recognisable.
  std::vector<RwUInt8> aVertices(sFormat.uStride * 2, 0xEE);
  SkinCopyTexCoords(pGeometry, aVertices.data(), sFormat);
  RwReal af[4];
  // The stride is 12 + 12 + 16 = 40, so this reads vertex 1's coordinates from byte 40 + 24 = 64:
  // set 0 in af[0] and af[1], set 1 in af[2] and af[3].
  std::memcpy(af, aVertices.data() + sFormat.uStride + 24, sizeof(af));
  EXPECT_EQ(af[0], 0.25f);
  EXPECT_EQ(af[1], 0.5f);
  EXPECT_EQ(af[2], 0.75f);
  EXPECT_EQ(af[3], 1.0f);
  EXPECT_EQ(aVertices[sFormat.uStride], 0xEE);  // positions are not static data
  RpGeometryDestroy(pGeometry);
}

TEST_F(SkinVertexTest, NormalisationByLightingDeviceAndAxisLengths) {
  // Taking the root makes each axis' squared length the value passed in. The flags are set last,
  // so they replace those of the identity call.
  auto fnScaled = [](RwReal fSquaredLength, RwUInt32 uFlags) {
    const RwReal f = std::sqrt(fSquaredLength);
    RwMatrix sM;
    RwMatrixSetIdentity(&sM);
    sM.right = {f, 0, 0};
    sM.up = {0, f, 0};
    sM.at = {0, 0, f};
    sM.flags = uFlags;
    return sM;
  };
  const RwMatrix sSmall = fnScaled(1.05f, 0);
  const RwMatrix sLarge = fnScaled(1.2f, 0);
  const RwMatrix sLargeButNormal = fnScaled(1.2f, rwMATRIXTYPENORMAL);
  // A zero first argument settles the answer as 0, and a set second one gives 1 even for nearly
  // unit axes. Otherwise the axes decide: 1.05 is within tolerance and 1.2 is not, unless the
  // flags already declare the matrix normal.
  EXPECT_EQ(SkinNormalizeNormalsState(FALSE, TRUE, &sLarge), 0u);
  EXPECT_EQ(SkinNormalizeNormalsState(TRUE, TRUE, &sSmall), 1u);
  EXPECT_EQ(SkinNormalizeNormalsState(TRUE, FALSE, &sSmall), 0u);
  EXPECT_EQ(SkinNormalizeNormalsState(TRUE, FALSE, &sLarge), 1u);
  EXPECT_EQ(SkinNormalizeNormalsState(TRUE, FALSE, &sLargeButNormal), 0u);
}

TEST_F(SkinVertexTest, AtomicIsSkinnedIntoTheRegionByItsHierarchy) {
  RpGeometry* pGeometry = RpGeometryCreate(2, 0, rpGEOMETRYPOSITIONS | rpGEOMETRYNORMALS);
  pGeometry->pMorphTargets[0].pVerts[0] = {1, 0, 0};
  pGeometry->pMorphTargets[0].pVerts[1] = {0, 1, 0};
  pGeometry->pMorphTargets[0].pNormals[0] = {0, 0, 1};
  pGeometry->pMorphTargets[0].pNormals[1] = {0, 0, 1};
  const RwMatrixWeights asWeights[2] = {{1, 0, 0, 0}, {0.5f, 0.5f, 0, 0}};
  // One byte per influence: 0x0100 names bones 0 and 1, which the second weight row blends by half
  // each.
  const RwUInt32 auBones[2] = {0x0000, 0x0100};
  RwMatrix asInverse[2];
  RwMatrixSetIdentity(&asInverse[0]);
  RwMatrixSetIdentity(&asInverse[1]);
  RpSkinGeometrySetSkin(pGeometry, RpSkinCreate(2, 2, asWeights, auBones, asInverse));
  RpAtomic* pAtomic = RpAtomicCreate();
  RpAtomicSetGeometry(pAtomic, pGeometry, 0);
  RwFrame* pFrame = RwFrameCreate();
  RpAtomicSetFrame(pAtomic, pFrame);

  std::vector<RwUInt8> aVertices(24 * 2, 0);
  EXPECT_FALSE(SkinAtomicBlend(pAtomic, aVertices.data(), 24)) << "no hierarchy: the bind pose stays";

  RpHAnimHierarchy* pHierarchy = RpHAnimHierarchyCreate(2, nullptr, nullptr, 0, sizeof(RpHAnimStdKeyFrame));
  RwMatrixSetIdentity(&pHierarchy->matrices[0]);
  pHierarchy->matrices[0].pos = {0, 0, 2};
  RwMatrixSetIdentity(&pHierarchy->matrices[1]);
  pHierarchy->matrices[1].pos = {0, 4, 0};
  // The translations were written straight into the matrices, so flags from the identity call may
  // no longer describe them; zero claims nothing.
  pHierarchy->matrices[1].flags = 0;
  pHierarchy->matrices[0].flags = 0;
  RpSkinAtomicSetHAnimHierarchy(pAtomic, pHierarchy);
  SkinPaletteInvalidate();
  ASSERT_TRUE(SkinAtomicBlend(pAtomic, aVertices.data(), 24));
  RwReal af[12];
  // Six floats per vertex: position in af[0] to af[2], normal in af[3] to af[5], then vertex 1
  // from af[6]. Its y is (1 + 5) / 2 = 3 and its z is (2 + 0) / 2 = 1.
  std::memcpy(af, aVertices.data(), sizeof(af));
  EXPECT_NEAR(af[0], 1.0f, 1e-6f);  // vertex 0 by bone 0
  EXPECT_NEAR(af[2], 2.0f, 1e-6f);
  EXPECT_NEAR(af[5], 1.0f, 1e-6f);  // its normal, untranslated
  EXPECT_NEAR(af[7], 3.0f, 1e-6f);  // vertex 1: half of (0, 1, 2) and half of (0, 5, 0)
  EXPECT_NEAR(af[8], 1.0f, 1e-6f);

  // The atomic goes first because it refers to the frame, the hierarchy and the geometry.
  RpAtomicDestroy(pAtomic);
  RwFrameDestroy(pFrame);
  RpHAnimHierarchyDestroy(pHierarchy);
  RpGeometryDestroy(pGeometry);
}

}  // namespace
