// The bone matrix palette and the plain and SSE blending of vertices.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "tests/engine_skin2/skin_test_util.h"
#include "tests/support/counted_memory.h"
#include "tests/support/log_capture.h"

namespace {

// Every test runs in an engine of its own, started with the counted memory functions, so whatever
// a test creates has to be destroyed before TearDown stops that engine.
class SkinBlendTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SkinTestEngineStart(CountedMemoryFunctions())); }
  void TearDown() override { SkinTestEngineStop(); }
};

// An affine matrix from a rotation about an axis and a translation.
RwMatrix SkinBlendMatrix(RwV3d sAxis, RwReal fDegrees, RwV3d sPos) {
  RwMatrix sM;
  RwMatrixSetIdentity(&sM);
  // Replacing overwrites the whole matrix, the translation included, so the position is set
  // afterwards.
  RwMatrixRotate(&sM, &sAxis, fDegrees, rwCOMBINEREPLACE);
  sM.pos = sPos;
  sM.flags = 0;  // no shortcut: every product is computed
  return sM;
}

// The reference for the blends: a row vector times the matrix. fOne is the vector's fourth
// component: 1 for a point, and 0 for a normal, which drops the translation.
RwV3d SkinBlendApply(const RwMatrix& sM, const RwV3d& v, RwReal fOne) {
  return {v.x * sM.right.x + v.y * sM.up.x + v.z * sM.at.x + fOne * sM.pos.x,
          v.x * sM.right.y + v.y * sM.up.y + v.z * sM.at.y + fOne * sM.pos.y,
          v.x * sM.right.z + v.y * sM.up.z + v.z * sM.at.z + fOne * sM.pos.z};
}

// A palette in a layout from plain affine matrices, on a 16-byte boundary.
struct SkinBlendPalette {
  alignas(16) RwMatrix asSlots[rpSKINMAXBONES];
};

void SkinBlendFill(SkinBlendPalette* pPalette, const std::vector<RwMatrix>& asBones, SkinPaletteLayout eLayout) {
  // Slots past the last bone are zero, so a blend that picked one by mistake would lose that
  // bone's share and miss the expected value.
  std::memset(pPalette, 0, sizeof(*pPalette));
  for (size_t i = 0; i < asBones.size(); ++i) {
    if (eLayout == kSkinPalettePlain) {
      // The plain layout is three rows of four floats, each with the translation's component last.
      RpSkinMatrixTranspose(&pPalette->asSlots[i], &asBones[i]);
    } else {
      pPalette->asSlots[i] = asBones[i];
      // The SSE layout keeps the matrix as it is, but flags is the fourth word of its first row
      // and has to be 0 there.
      pPalette->asSlots[i].flags = 0;
    }
  }
}

struct SkinBlendOut {
  RwV3d sPos;
  RwV3d sNormal;
  // Makes the stride 28 bytes where the two vectors take 24, so a routine that ignored the stride
  // or wrote a fourth component behind the normal would show.
  RwUInt32 uTail;  // untouched by the blend
};

std::vector<SkinBlendOut> SkinBlendRun(const RpSkin* pSkin, const std::vector<RwMatrix>& asBones,
                                       const std::vector<RwV3d>& asPos, const std::vector<RwV3d>& asNormals,
                                       SkinPaletteLayout eLayout) {
  // Filled again on each call, so nothing of an earlier layout or bone set remains.
  static SkinBlendPalette s_sPalette;
  SkinBlendFill(&s_sPalette, asBones, eLayout);
  std::vector<SkinBlendOut> aOut(asPos.size(), SkinBlendOut{{0, 0, 0}, {0, 0, 0}, 0xC0FFEEu});
  // The target points at the first vertex's fields and steps by the whole structure. Both pointers
  // need an element 0, so asPos must not be empty.
  SkinBlendTarget sTarget = {reinterpret_cast<RwUInt8*>(&aOut[0].sPos), reinterpret_cast<RwUInt8*>(&aOut[0].sNormal),
                             sizeof(SkinBlendOut)};
  if (eLayout == kSkinPalettePlain) {
    SkinBlendPlain(pSkin, static_cast<RwInt32>(asPos.size()), s_sPalette.asSlots, asPos.data(), asNormals.data(),
                   &sTarget);
  } else {
    SkinBlendSSE(pSkin, static_cast<RwInt32>(asPos.size()), s_sPalette.asSlots, asPos.data(), asNormals.data(),
                 &sTarget);
  }
  return aOut;
}

void SkinBlendExpectNear(const RwV3d& a, const RwV3d& b, RwReal fTolerance, const char* pszWhat) {
  EXPECT_NEAR(a.x, b.x, fTolerance) << pszWhat;
  EXPECT_NEAR(a.y, b.y, fTolerance) << pszWhat;
  EXPECT_NEAR(a.z, b.z, fTolerance) << pszWhat;
}

TEST_F(SkinBlendTest, TransposeAndMultiplyWriteThePlainLayout) {
  const RwMatrix sA = SkinBlendMatrix({0, 1, 0}, 30, {1, 2, 3});
  const RwMatrix sB = SkinBlendMatrix({1, 0, 0}, -50, {-4, 0.5f, 2});
  alignas(16) RwMatrix sOut;
  RpSkinMatrixTranspose(&sOut, &sA);
  // A transposed matrix fills only the first 12 floats of the slot, so only those are compared.
  RwReal afRows[12];
  std::memcpy(afRows, &sOut, sizeof(afRows));
  const RwV3d v = {0.3f, -2.0f, 5.0f};
  const RwV3d sExpected = SkinBlendApply(sA, v, 1.0f);
  for (int r = 0; r < 3; ++r) {
    const RwReal fGot = afRows[4 * r] * v.x + afRows[4 * r + 1] * v.y + afRows[4 * r + 2] * v.z + afRows[4 * r + 3];
    EXPECT_NEAR(fGot, (&sExpected.x)[r], 1e-5f);
  }
  RpSkinMatrixMultiplyTransposed(&sOut, &sA, &sB);
  std::memcpy(afRows, &sOut, sizeof(afRows));
  // The product applies sA first and sB second, so the expected point goes through them in that
  // order. The two rotate about different axes, so the reverse order would give another result.
  const RwV3d sBoth = SkinBlendApply(sB, SkinBlendApply(sA, v, 1.0f), 1.0f);
  for (int r = 0; r < 3; ++r) {
    const RwReal fGot = afRows[4 * r] * v.x + afRows[4 * r + 1] * v.y + afRows[4 * r + 2] * v.z + afRows[4 * r + 3];
    EXPECT_NEAR(fGot, (&sBoth.x)[r], 1e-5f);
  }
}

TEST_F(SkinBlendTest, WeightRulesInBothForms) {
  const std::vector<RwMatrix> asBones = {SkinBlendMatrix({0, 0, 1}, 90, {1, 0, 0}), SkinBlendMatrix({1, 0, 0}, 45, {0, 2, 0}),
                                         SkinBlendMatrix({0, 1, 0}, -30, {0, 0, 3}), SkinBlendMatrix({0, 0, 1}, 10, {4, 4, 4})};
  const RwV3d p = {1.0f, 2.0f, -1.0f};
  const RwV3d n = {0.0f, 1.0f, 0.0f};
  // Sums the weighted transforms of the listed bones. fOne also picks the input: the point p when
  // it is not 0, and the normal n when it is.
  auto fnSum = [&](const std::vector<std::pair<int, RwReal>>& aTerms, RwReal fOne) {
    RwV3d s = {0, 0, 0};
    for (const auto& t : aTerms) {
      const RwV3d v = SkinBlendApply(asBones[t.first], fOne != 0 ? p : n, fOne);
      s = {s.x + t.second * v.x, s.y + t.second * v.y, s.z + t.second * v.z};
    }
    return s;
  };
  struct Case {
    const char* pszName;
    RwUInt32 uMaxWeights;
    RwMatrixWeights sWeights;
    std::vector<std::pair<int, RwReal>> aTerms;  // bones (as packed 0, 1, 2, 3) and weights expected
  };
  // Weights are used as stored and never scaled to a sum of 1: {0.5, 0.2} blends to 0.7 of a full
  // transform. A zero third weight ends the list, so {0.6, 0.3, 0, 0.1} uses two bones and the 0.1
  // is lost. With a maximum of one weight, the first bone counts fully even though 0.2 is stored
  // for it.
  const Case aCases[] = {
      {"first weight 1 with four weights", 4, {1.0f, 0.0f, 0.0f, 0.0f}, {{0, 1.0f}}},
      {"two bones", 4, {0.6f, 0.4f, 0.0f, 0.0f}, {{0, 0.6f}, {1, 0.4f}}},
      {"three bones", 4, {0.5f, 0.3f, 0.2f, 0.0f}, {{0, 0.5f}, {1, 0.3f}, {2, 0.2f}}},
      {"four bones", 4, {0.4f, 0.3f, 0.2f, 0.1f}, {{0, 0.4f}, {1, 0.3f}, {2, 0.2f}, {3, 0.1f}}},
      {"unsorted loses the fourth", 4, {0.6f, 0.3f, 0.0f, 0.1f}, {{0, 0.6f}, {1, 0.3f}}},
      {"weights as stored", 4, {0.5f, 0.2f, 0.0f, 0.0f}, {{0, 0.5f}, {1, 0.2f}}},
      {"two-weight routine ignores the third", 2, {0.5f, 0.3f, 0.2f, 0.0f}, {{0, 0.5f}, {1, 0.3f}}},
      {"one weight takes the first bone", 1, {0.2f, 0.8f, 0.0f, 0.0f}, {{0, 1.0f}}},
  };
  for (const Case& sCase : aCases) {
    // Two used bones here, so the one-weight case goes by the vertex's own index and not by the
    // rule for a single used bone, which is tested further down.
    RpSkin* pSkin = SkinCreate(1, 4, 2, static_cast<RwInt32>(sCase.uMaxWeights), &sCase.sWeights, nullptr, nullptr);
    ASSERT_NE(pSkin, nullptr);
    // The lowest byte belongs to the first weight, so weight k goes with bone k, as the expected
    // terms assume.
    pSkin->vertexBones[0] = 0x03020100u;
    for (SkinPaletteLayout eLayout : {kSkinPalettePlain, kSkinPaletteSSE}) {
      const std::vector<SkinBlendOut> aOut = SkinBlendRun(pSkin, asBones, {p}, {n}, eLayout);
      SkinBlendExpectNear(aOut[0].sPos, fnSum(sCase.aTerms, 1.0f), 1e-5f, sCase.pszName);
      SkinBlendExpectNear(aOut[0].sNormal, fnSum(sCase.aTerms, 0.0f), 1e-5f, sCase.pszName);
      EXPECT_EQ(aOut[0].uTail, 0xC0FFEEu) << sCase.pszName;
    }
    RpSkinDestroy(pSkin);
  }

  // One weight and one used bone: every vertex by that bone, whatever its own bytes say.
  const RwMatrixWeights sOne = {1.0f, 0.0f, 0.0f, 0.0f};
  RpSkin* pSkin = SkinCreate(1, 4, 1, 1, &sOne, nullptr, nullptr);
  // The vertex's own lowest byte names bone 1, so a result that follows bone 2 can only come from
  // the used-bone list.
  pSkin->usedBones[0] = 2;
  pSkin->vertexBones[0] = 0x00000001u;
  for (SkinPaletteLayout eLayout : {kSkinPalettePlain, kSkinPaletteSSE}) {
    const std::vector<SkinBlendOut> aOut = SkinBlendRun(pSkin, asBones, {p}, {n}, eLayout);
    SkinBlendExpectNear(aOut[0].sPos, SkinBlendApply(asBones[2], p, 1.0f), 1e-5f, "single used bone");
  }
  RpSkinDestroy(pSkin);
}

TEST_F(SkinBlendTest, PlainAndSSEAgreeOnARandomSkinOf25Bones) {
  // The seed is fixed, so a failure can be repeated.
  std::mt19937 sRandom(0x5EED);
  std::uniform_real_distribution<float> sUnit(-1.0f, 1.0f);
  std::vector<RwMatrix> asBones;
  for (int i = 0; i < 25; ++i) {
    // Adding 2 keeps z at 1 or more, so the rotation axis can never have zero length.
    asBones.push_back(SkinBlendMatrix({sUnit(sRandom), sUnit(sRandom), sUnit(sRandom) + 2.0f}, 180.0f * sUnit(sRandom),
                                      {sUnit(sRandom), sUnit(sRandom), sUnit(sRandom)}));
  }
  const int kVertices = 500;
  std::vector<RwMatrixWeights> asWeights(kVertices);
  std::vector<RwUInt32> auBones(kVertices);
  std::vector<RwV3d> asPos(kVertices);
  std::vector<RwV3d> asNormals(kVertices);
  for (int i = 0; i < kVertices; ++i) {
    float af[4] = {std::fabs(sUnit(sRandom)), std::fabs(sUnit(sRandom)), std::fabs(sUnit(sRandom)),
                   std::fabs(sUnit(sRandom))};
    // Cycles through one to four weights, so both routines meet each count among neighbouring
    // vertices. Vertex 3 is the first with four, which is why maxWeights comes out as 4.
    const int iUsed = 1 + i % 4;
    float fSum = 0.0f;
    for (int k = 0; k < 4; ++k) {
      // The unused weights are zeroed before the sum is taken, so those that remain add up to 1
      // after the division.
      af[k] = k < iUsed ? af[k] : 0.0f;
      fSum += af[k];
    }
    asWeights[i] = {af[0] / fSum, af[1] / fSum, af[2] / fSum, af[3] / fSum};
    for (int k = 0; k < 4; ++k) auBones[i] |= static_cast<RwUInt32>(sRandom() % 25) << (8 * k);
    asPos[i] = {sUnit(sRandom), sUnit(sRandom), sUnit(sRandom)};
    asNormals[i] = {sUnit(sRandom), sUnit(sRandom), sUnit(sRandom)};
  }
  RpSkin* pSkin = RpSkinCreate(kVertices, 25, asWeights.data(), auBones.data(), nullptr);
  ASSERT_NE(pSkin, nullptr);
  // The geometry needs as many vertices as the skin, since the skin's weights are kept per vertex.
  RpGeometry* pGeometry = RpGeometryCreate(kVertices, 0, rpGEOMETRYPOSITIONS);
  RpSkinGeometrySetSkin(pGeometry, pSkin);  // sorted, as the blending expects
  EXPECT_EQ(pSkin->maxWeights, 4u);
  // The two forms are compared with each other here; WeightRulesInBothForms compares them with
  // computed values.
  const std::vector<SkinBlendOut> aPlain = SkinBlendRun(pSkin, asBones, asPos, asNormals, kSkinPalettePlain);
  const std::vector<SkinBlendOut> aSSE = SkinBlendRun(pSkin, asBones, asPos, asNormals, kSkinPaletteSSE);
  for (int i = 0; i < kVertices; ++i) {
    SkinBlendExpectNear(aPlain[i].sPos, aSSE[i].sPos, 1e-5f, "position");
    SkinBlendExpectNear(aPlain[i].sNormal, aSSE[i].sNormal, 1e-5f, "normal");
  }
  // The skin was given to the geometry and goes with it, so there is no RpSkinDestroy here.
  RpGeometryDestroy(pGeometry);
}

// ---------------------------------------------------------------------------------------
// The palette

class SkinPaletteTest : public SkinBlendTest {
 protected:
  // A skin of iBones bones whose inverse matrices are translations by -(i, 0, 0).
  static RpSkin* Skin(RwInt32 iBones) {
    std::vector<RwMatrix> asInverse(static_cast<size_t>(iBones));
    for (RwInt32 i = 0; i < iBones; ++i) {
      RwMatrixSetIdentity(&asInverse[i]);
      // Cancels the x translation of the matching node in Hierarchy: bone i gets -i + i = 0. Each
      // bone then ends at (0, 1, 0) before the atomic's matrix enters, whatever its index.
      asInverse[i].pos = {-static_cast<RwReal>(i), 0, 0};
      asInverse[i].flags = 0;
    }
    return SkinCreate(1, iBones, 1, 1, nullptr, nullptr, asInverse.data());
  }
  // A hierarchy whose node i matrix is a translation by (i, 1, 0).
  static RpHAnimHierarchy* Hierarchy(RwInt32 iNodes, RwInt32 iFlags) {
    RpHAnimHierarchy* pHierarchy = RpHAnimHierarchyCreate(iNodes, nullptr, nullptr, iFlags, sizeof(RpHAnimStdKeyFrame));
    // The loop does nothing when the hierarchy came without a matrix array.
    for (RwInt32 i = 0; i < iNodes && pHierarchy->matrices != nullptr; ++i) {
      RwMatrixSetIdentity(&pHierarchy->matrices[i]);
      pHierarchy->matrices[i].pos = {static_cast<RwReal>(i), 1, 0};
      pHierarchy->matrices[i].flags = 0;
    }
    return pHierarchy;
  }
  static RwMatrix Translation(RwV3d sPos) {
    RwMatrix sM;
    RwMatrixSetIdentity(&sM);
    sM.pos = sPos;
    sM.flags = 0;
    return sM;
  }
  // The translation a plain palette slot holds.
  static RwV3d PlainTranslation(const RwMatrix& sSlot) {
    // The translation is the last float of each four-float row, at indices 3, 7 and 11.
    RwReal af[12];
    std::memcpy(af, &sSlot, sizeof(af));
    return {af[3], af[7], af[11]};
  }
};

TEST_F(SkinPaletteTest, NodeMatricesWithTheAtomicsWorldMatrixTakenOut) {
  RwMatrix* pPalette = RpSkinGetBoneMatrixPalette();
  ASSERT_NE(pPalette, nullptr);
  // The blends take whole rows of four floats, so the palette has to start on a 16-byte boundary.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pPalette) % 16, 0u);
  RpSkin* pSkin = Skin(3);
  const RwMatrix sAtomic = Translation({0, 0, 5});
  RpHAnimHierarchy* pHierarchy = Hierarchy(3, 0);
  // The palette is cached, so it is marked stale before each fill that has to be computed afresh.
  SkinPaletteInvalidate();
  SkinPaletteGet(pSkin, pHierarchy, &sAtomic, kSkinPalettePlain);
  // Bone 2: its inverse takes x from 2 to 0, the node leaves y at 1, and removing the atomic's
  // world translation gives z = 0 - 5.
  SkinBlendExpectNear(PlainTranslation(pPalette[2]), {0, 1, -5}, 1e-6f, "world");
  // The SSE layout: the matrix itself, with every row's fourth word 0.
  SkinPaletteInvalidate();
  SkinPaletteGet(pSkin, pHierarchy, &sAtomic, kSkinPaletteSSE);
  SkinBlendExpectNear(pPalette[2].pos, {0, 1, -5}, 1e-6f, "sse");
  // These are the fourth words of the first and last rows, which the SSE layout needs to be 0.
  EXPECT_EQ(pPalette[2].flags, 0u);
  EXPECT_EQ(pPalette[2].pad3, 0u);
  RpHAnimHierarchyDestroy(pHierarchy);

  // Local matrices: the atomic's frame does not enter.
  pHierarchy = Hierarchy(3, rpHANIMLOCALMATRICES);
  SkinPaletteInvalidate();
  SkinPaletteGet(pSkin, pHierarchy, &sAtomic, kSkinPalettePlain);
  // The node matrices are already relative to the atomic, so its z of 5 is not subtracted.
  SkinBlendExpectNear(PlainTranslation(pPalette[1]), {0, 1, 0}, 1e-6f, "local");
  RpHAnimHierarchyDestroy(pHierarchy);
  RpSkinDestroy(pSkin);
}

// A palette is computed once for a hierarchy in a render frame and then reused, even when another
// atomic asks with a different matrix.
TEST_F(SkinPaletteTest, OnePalettePerHierarchyAndRenderFrame) {
  RwMatrix* pPalette = RpSkinGetBoneMatrixPalette();
  RpSkin* pSkin = Skin(2);
  RpHAnimHierarchy* pHierarchy = Hierarchy(2, 0);
  const RwMatrix sFirst = Translation({0, 0, 0});
  const RwMatrix sSecond = Translation({7, 0, 0});
  SkinPaletteInvalidate();
  SkinPaletteGet(pSkin, pHierarchy, &sFirst, kSkinPalettePlain);
  // A second atomic of the hierarchy in the same camera update: its frame is not taken.
  SkinPaletteGet(pSkin, pHierarchy, &sSecond, kSkinPalettePlain);
  // With sSecond in use x would be -7; the 0 shows that the first palette is still there.
  SkinBlendExpectNear(PlainTranslation(pPalette[1]), {0, 1, 0}, 1e-6f, "cached");
  // Stands in for the next camera update. The new frame number makes the cached palette stale
  // without a call to SkinPaletteInvalidate.
  ++RwEngineInstance->uRenderFrame;
  SkinPaletteGet(pSkin, pHierarchy, &sSecond, kSkinPalettePlain);
  SkinBlendExpectNear(PlainTranslation(pPalette[1]), {-7, 1, 0}, 1e-6f, "next frame");
  RpHAnimHierarchyDestroy(pHierarchy);
  RpSkinDestroy(pSkin);
}

// The number of slots written is the smallest of the node count, the bone count and the palette's
// capacity. Any more would read past the skin's inverse matrices or write past the palette.
TEST_F(SkinPaletteTest, OnlyNodesTheSkinAndThePaletteHaveRoomForAreComputed) {
  LogCapture sLog;
  RwMatrix* pPalette = RpSkinGetBoneMatrixPalette();
  const RwMatrix sIdentity = Translation({0, 0, 0});
  // 20 bones on a 25-node skeleton: slots 20 and up keep what they held.
  RpSkin* pSkin = Skin(20);
  RpHAnimHierarchy* pHierarchy = Hierarchy(25, 0);
  // A byte pattern that no computed matrix here starts with, so an overwritten slot can be told
  // from an untouched one.
  std::memset(pPalette, 0x7F, rpSKINMAXBONES * sizeof(RwMatrix));
  SkinPaletteInvalidate();
  SkinPaletteGet(pSkin, pHierarchy, &sIdentity, kSkinPalettePlain);
  SkinBlendExpectNear(PlainTranslation(pPalette[19]), {0, 1, 0}, 1e-6f, "last bone");
  RwUInt8 auSlot[sizeof(RwMatrix)];
  std::memcpy(auSlot, &pPalette[20], sizeof(auSlot));
  // Slot 20 is the first one past the skin's bones, so a loop that ran over all 25 nodes would
  // have changed it.
  EXPECT_EQ(auSlot[0], 0x7F);
  // The mismatch between nodes and bones is logged, but the palette is still filled.
  EXPECT_TRUE(sLog.Saw("RpSkinPalette"));
  RpHAnimHierarchyDestroy(pHierarchy);
  RpSkinDestroy(pSkin);

  // 300 nodes and 300 bones: the palette's 256 slots only.
  pSkin = Skin(300);
  pHierarchy = Hierarchy(300, 0);
  // The new skin and hierarchy may have the addresses of those just destroyed, and the render
  // frame is unchanged, so the cache has to be marked stale.
  SkinPaletteInvalidate();
  SkinPaletteGet(pSkin, pHierarchy, &sIdentity, kSkinPalettePlain);
  // Index 255 is the last slot. It must be filled like the others, which rules out a limit that
  // stops one short.
  SkinBlendExpectNear(PlainTranslation(pPalette[255]), {0, 1, 0}, 1e-6f, "last slot");
  RpHAnimHierarchyDestroy(pHierarchy);
  RpSkinDestroy(pSkin);
}

}  // namespace
