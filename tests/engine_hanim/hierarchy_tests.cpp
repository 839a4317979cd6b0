// Hierarchies: creation, the matrix update in both modes, frames and ids.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/plugin/hanim/hanim.h"
#include "engine/src/rwcore.h"
#include "tests/engine_hanim/hanim_test_util.h"
#include "tests/support/counted_memory.h"
#include "tests/support/log_capture.h"

namespace {

class HierarchyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_iLiveBefore = TheCountedMemory().iLive;
    ASSERT_TRUE(HAnimTestEngineStart(CountedMemoryFunctions()));
    RwError sError;
    RwErrorGet(&sError);
  }
  void TearDown() override {
    HAnimTestEngineStop();
    EXPECT_EQ(TheCountedMemory().iLive, m_iLiveBefore) << "blocks left behind";
  }

  // Node i of the hierarchy gets the local transform: a turn of fDegrees about z, then pos.
  static void SetLocal(RpHAnimHierarchy* pHierarchy, RwInt32 i, float fDegrees, RwV3d sPos) {
    RtAnimInterpolator* pInterp = pHierarchy->interpolator;
    ASSERT_TRUE(RtAnimInterpolatorSetKeyFrameCallBacks(pInterp, rpHANIMSTDKEYFRAMETYPEID));
    RpHAnimInterpFrame* pFrame = static_cast<RpHAnimInterpFrame*>(RtAnimInterpolatorGetInterpFrame(pInterp, i));
    const float fHalf = fDegrees * static_cast<float>(M_PI) / 360.0f;
    pFrame->rotation = {{0, 0, std::sin(fHalf)}, std::cos(fHalf)};
    pFrame->translation = sPos;
  }

  static RpHAnimHierarchy* Make(std::vector<RwUInt32> auFlags, RwInt32 iFlags) {
    RpHAnimHierarchy* pHierarchy = RpHAnimHierarchyCreate(static_cast<RwInt32>(auFlags.size()), auFlags.data(),
                                                          nullptr, iFlags, sizeof(RpHAnimStdKeyFrame));
    if (pHierarchy != nullptr) {
      for (RwInt32 i = 0; i < pHierarchy->nodeCount; ++i) {
        SetLocal(pHierarchy, i, 0.0f, {0, 0, 0});
      }
    }
    return pHierarchy;
  }

  int m_iLiveBefore = 0;
};

void ExpectPos(const RwV3d& sGot, float x, float y, float z, const char* pszWhat) {
  EXPECT_NEAR(sGot.x, x, 1e-5) << pszWhat;
  EXPECT_NEAR(sGot.y, y, 1e-5) << pszWhat;
  EXPECT_NEAR(sGot.z, z, 1e-5) << pszWhat;
}

TEST_F(HierarchyTest, CreateSetsUpNodesAndAlignedMatrices) {
  const RwUInt32 auFlags[3] = {rpHANIMNODEPUSH, rpHANIMNODEPOP, 0};
  const RwInt32 aiIDs[3] = {10, 20, 30};
  RpHAnimHierarchy* pHierarchy = RpHAnimHierarchyCreate(3, auFlags, aiIDs, rpHANIMSHARESPARENT, sizeof(RpHAnimStdKeyFrame));
  ASSERT_NE(pHierarchy, nullptr);
  EXPECT_EQ(pHierarchy->nodeCount, 3);
  EXPECT_EQ(pHierarchy->flags, 0) << "a hierarchy made here owns its arrays";
  EXPECT_EQ(pHierarchy->parent, pHierarchy);
  EXPECT_EQ(pHierarchy->frame, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pHierarchy->matrices) % 16, 0u);
  EXPECT_EQ(RpHAnimHierarchyGetMatrixArray(pHierarchy), pHierarchy->matrices);
  EXPECT_EQ(pHierarchy->interpolator->iNumNodes, 3);
  EXPECT_EQ(pHierarchy->interpolator->iMaxKeyFrameSize, static_cast<RwInt32>(sizeof(RpHAnimStdKeyFrame)));
  for (RwInt32 i = 0; i < 3; ++i) {
    EXPECT_EQ(pHierarchy->nodes[i].id, aiIDs[i]);
    EXPECT_EQ(pHierarchy->nodes[i].index, i);
    EXPECT_EQ(pHierarchy->nodes[i].flags, static_cast<RwInt32>(auFlags[i]));
    EXPECT_EQ(pHierarchy->nodes[i].frame, nullptr);
  }
  EXPECT_EQ(RpHAnimIDGetIndex(pHierarchy, 20), 1);
  EXPECT_EQ(RpHAnimIDGetIndex(pHierarchy, 21), -1);

  RpHAnimHierarchy* pCopy = RpHAnimHierarchyCreateFromHierarchy(pHierarchy, rpHANIMNOMATRICES, sizeof(RpHAnimStdKeyFrame));
  ASSERT_NE(pCopy, nullptr);
  EXPECT_EQ(pCopy->matrices, nullptr);
  EXPECT_EQ(pCopy->matrixBlock, nullptr);
  EXPECT_EQ(pCopy->nodes[2].id, 30);
  EXPECT_EQ(pCopy->nodes[0].flags, rpHANIMNODEPUSH);
  EXPECT_EQ(RpHAnimHierarchyDestroy(pCopy), nullptr);
  EXPECT_EQ(RpHAnimHierarchyDestroy(pHierarchy), nullptr);
}

TEST_F(HierarchyTest, KeyFrameSlotsStayAlignedAndInBounds) {
  // Slots begin with pointers: a size that would misalign the next one is rounded up.
  RpHAnimHierarchy* pOdd = RpHAnimHierarchyCreate(2, nullptr, nullptr, 0, 41);
  ASSERT_NE(pOdd, nullptr);
  EXPECT_EQ(pOdd->interpolator->iMaxKeyFrameSize, 48);
  RpHAnimHierarchyDestroy(pOdd);
  // Standard callbacks taken by type on slots too small for a standard key frame: the nodes
  // rest at their parents instead of being read past their slots.
  RpHAnimHierarchy* pSmall = RpHAnimHierarchyCreate(2, nullptr, nullptr, 0, 16);
  ASSERT_NE(pSmall, nullptr);
  ASSERT_TRUE(RtAnimInterpolatorSetKeyFrameCallBacks(pSmall->interpolator, rpHANIMSTDKEYFRAMETYPEID));
  EXPECT_TRUE(RpHAnimHierarchyUpdateMatrices(pSmall));
  EXPECT_EQ(pSmall->matrices[1].pos.x, 0.0f);
  EXPECT_EQ(pSmall->matrices[1].right.x, 1.0f);
  RpHAnimHierarchyDestroy(pSmall);
}

TEST_F(HierarchyTest, NoNodes) {
  RpHAnimHierarchy* pHierarchy = RpHAnimHierarchyCreate(0, nullptr, nullptr, 0, sizeof(RpHAnimStdKeyFrame));
  ASSERT_NE(pHierarchy, nullptr);
  EXPECT_TRUE(RpHAnimHierarchyUpdateMatrices(pHierarchy));
  EXPECT_EQ(RpHAnimIDGetIndex(pHierarchy, 0), -1);
  RpHAnimHierarchyDestroy(pHierarchy);
}

TEST_F(HierarchyTest, PushesNestingPastTheStackAreRefused) {
  LogCapture sLog;
  std::vector<RwUInt32> auFlags(rpHANIMSTACKDEPTH, rpHANIMNODEPUSH);
  auFlags.push_back(0);
  RpHAnimHierarchy* pDeepest = RpHAnimHierarchyCreate(static_cast<RwInt32>(auFlags.size()), auFlags.data(), nullptr,
                                                      0, sizeof(RpHAnimStdKeyFrame));
  ASSERT_NE(pDeepest, nullptr) << "31 nested pushes fit";
  RpHAnimHierarchyDestroy(pDeepest);
  auFlags.back() = rpHANIMNODEPUSH;
  EXPECT_EQ(RpHAnimHierarchyCreate(static_cast<RwInt32>(auFlags.size()), auFlags.data(), nullptr, 0,
                                   sizeof(RpHAnimStdKeyFrame)),
            nullptr);
  if (sLog.Listening()) {
    EXPECT_TRUE(sLog.Saw("RpHAnimHierarchyCreate"));
  }
  // Pushes that are popped again do not add up.
  std::vector<RwUInt32> auBalanced;
  for (int i = 0; i < 40; ++i) {
    auBalanced.push_back(rpHANIMNODEPUSH);
    auBalanced.push_back(rpHANIMNODEPOP);
  }
  RpHAnimHierarchy* pBalanced = RpHAnimHierarchyCreate(static_cast<RwInt32>(auBalanced.size()), auBalanced.data(),
                                                       nullptr, 0, sizeof(RpHAnimStdKeyFrame));
  EXPECT_NE(pBalanced, nullptr);
  RpHAnimHierarchyDestroy(pBalanced);
}

TEST_F(HierarchyTest, NodeFlagsShapeTheTree) {
  // Node 0 pushes, node 1 (its child) pops, node 2 hangs from the start like node 0; node 3
  // (flags 3 on node 2 would keep the parent) shows the leaf-and-sibling case.
  RpHAnimHierarchy* pHierarchy = Make({rpHANIMNODEPUSH, rpHANIMNODEPOP, rpHANIMNODEPUSH | rpHANIMNODEPOP, rpHANIMNODEPOP},
                                      0);
  ASSERT_NE(pHierarchy, nullptr);
  SetLocal(pHierarchy, 0, 90.0f, {1, 0, 0});
  SetLocal(pHierarchy, 1, 0.0f, {1, 0, 0});
  SetLocal(pHierarchy, 2, 0.0f, {0, 5, 0});
  SetLocal(pHierarchy, 3, 0.0f, {0, 0, 7});
  // The node's frames: none; the hierarchy on a child of a translated parent.
  RwFrame* pParent = RwFrameCreate();
  RwFrame* pFrame = RwFrameCreate();
  RwFrameAddChild(pParent, pFrame);
  const RwV3d sOffset = {100, 0, 0};
  RwFrameTranslate(pParent, &sOffset, rwCOMBINEREPLACE);
  RwFrameGetLTM(pParent);
  RwFrameSyncDirty();
  RpHAnimFrameSetHierarchy(pFrame, pHierarchy);
  ASSERT_TRUE(RpHAnimHierarchyUpdateMatrices(pHierarchy));
  const RwMatrix* pM = pHierarchy->matrices;
  ExpectPos(pM[0].pos, 101, 0, 0, "node 0");
  // Node 1 is node 0's child: its x step turned a quarter by node 0.
  ExpectPos(pM[1].pos, 101, 1, 0, "node 1 under node 0");
  // Node 2 is node 0's sibling: from the start matrix.
  ExpectPos(pM[2].pos, 100, 5, 0, "node 2 from the start");
  // Flags 3 on node 2: node 3 has node 2's parent too (a pop on the empty stack is ignored).
  ExpectPos(pM[3].pos, 100, 0, 7, "node 3 beside node 2");
  RwFrameDestroy(pFrame);  // destroys the hierarchy with it
  RwFrameDestroy(pParent);
}

TEST_F(HierarchyTest, LocalMatricesAreRelativeToTheFramesParent) {
  RpHAnimHierarchy* pHierarchy = Make({0, 0}, rpHANIMLOCALMATRICES | rpHANIMWRITEWORLD);
  ASSERT_NE(pHierarchy, nullptr);
  SetLocal(pHierarchy, 0, 0.0f, {1, 0, 0});
  SetLocal(pHierarchy, 1, 0.0f, {0, 2, 0});
  RwFrame* pParent = RwFrameCreate();
  RwFrame* pFrame = RwFrameCreate();
  RwFrame* pBone = RwFrameCreate();
  RwFrameAddChild(pParent, pFrame);
  const RwV3d sOffset = {0, 0, 50};
  RwFrameTranslate(pParent, &sOffset, rwCOMBINEREPLACE);
  RwFrameSyncDirty();
  RpHAnimFrameSetHierarchy(pFrame, pHierarchy);
  pHierarchy->nodes[1].frame = pBone;
  RpHAnimHierarchyUpdateMatrices(pHierarchy);
  ExpectPos(pHierarchy->matrices[1].pos, 1, 2, 0, "array relative to the parent");
  ExpectPos(pBone->sLTM.pos, 1, 2, 50, "world matrix through the base");
  RwFrameDestroy(pBone);
  RwFrameDestroy(pFrame);
  RwFrameDestroy(pParent);
}

TEST_F(HierarchyTest, WorldWritesSurviveTheNextSynchronisation) {
  struct WriteCase {
    const char* pszName;
    RwInt32 iFlags;
    bool bKeepsWritten;  // the written world matrix survives the sync
  };
  const WriteCase aCases[] = {
      {"modelling alone: recomputed", rpHANIMWRITEMODELLING, false},
      {"world alone: kept", rpHANIMWRITEWORLD, true},
      {"both: kept", rpHANIMWRITEMODELLING | rpHANIMWRITEWORLD, true},
      {"frames only, world: kept", rpHANIMNOMATRICES | rpHANIMWRITEWORLD, true},
      {"frames only, modelling: recomputed", rpHANIMNOMATRICES | rpHANIMWRITEMODELLING, false},
  };
  for (const WriteCase& sCase : aCases) {
    RpHAnimHierarchy* pHierarchy = Make({0}, sCase.iFlags);
    ASSERT_NE(pHierarchy, nullptr) << sCase.pszName;
    SetLocal(pHierarchy, 0, 0.0f, {3, 0, 0});
    // The bone frame's own parent is far away: what the engine would compute differs from
    // what the hierarchy writes.
    RwFrame* pRoot = RwFrameCreate();
    RwFrame* pBoneParent = RwFrameCreate();
    RwFrame* pBone = RwFrameCreate();
    RwFrameAddChild(pRoot, pBoneParent);
    RwFrameAddChild(pBoneParent, pBone);
    const RwV3d sFar = {0, 1000, 0};
    RwFrameTranslate(pBoneParent, &sFar, rwCOMBINEREPLACE);
    RwFrameSyncDirty();
    RpHAnimFrameSetHierarchy(pRoot, pHierarchy);
    pHierarchy->nodes[0].frame = pBone;
    RpHAnimHierarchyUpdateMatrices(pHierarchy);
    EXPECT_NE(RwFrameDirty(pRoot), 0u) << sCase.pszName << ": listed for the next sync";
    if (sCase.iFlags & rpHANIMWRITEWORLD) {
      ExpectPos(pBone->sLTM.pos, 3, 0, 0, sCase.pszName);
      EXPECT_EQ(pBone->sObject.uPrivateFlags & rwFRAMEPRIVATESUBTREESYNCLTM, 0) << sCase.pszName;
      EXPECT_NE(pBone->sObject.uPrivateFlags & rwFRAMEPRIVATESUBTREESYNCOBJ, 0) << sCase.pszName;
    }
    if (sCase.iFlags & rpHANIMWRITEMODELLING) {
      ExpectPos(pBone->sModelling.pos, 3, 0, 0, sCase.pszName);
    }
    RwFrameSyncDirty();
    if (sCase.bKeepsWritten) {
      ExpectPos(pBone->sLTM.pos, 3, 0, 0, sCase.pszName);
    } else {
      ExpectPos(pBone->sLTM.pos, 3, 1000, 0, sCase.pszName);
    }
    EXPECT_EQ(RwFrameDirty(pRoot), 0u) << sCase.pszName;
    RwFrameDestroy(pBone);
    RwFrameDestroy(pBoneParent);
    RwFrameDestroy(pRoot);
  }
}

TEST_F(HierarchyTest, FramesOnlyWithoutWritesTouchesNothing) {
  RpHAnimHierarchy* pHierarchy = Make({0}, rpHANIMNOMATRICES);
  ASSERT_NE(pHierarchy, nullptr);
  SetLocal(pHierarchy, 0, 0.0f, {3, 0, 0});
  RwFrame* pBone = RwFrameCreate();
  RwFrameSyncDirty();
  pHierarchy->nodes[0].frame = pBone;
  EXPECT_TRUE(RpHAnimHierarchyUpdateMatrices(pHierarchy));
  ExpectPos(pBone->sModelling.pos, 0, 0, 0, "modelling");
  ExpectPos(pBone->sLTM.pos, 0, 0, 0, "world");
  EXPECT_EQ(RwFrameDirty(pBone), 0u);
  RwFrameDestroy(pBone);
  RpHAnimHierarchyDestroy(pHierarchy);
}

TEST_F(HierarchyTest, DirtyParentTreeGivesTheStartWithoutSynchronising) {
  RpHAnimHierarchy* pHierarchy = Make({0}, 0);
  ASSERT_NE(pHierarchy, nullptr);
  SetLocal(pHierarchy, 0, 0.0f, {1, 0, 0});
  RwFrame* pGrand = RwFrameCreate();
  RwFrame* pParent = RwFrameCreate();
  RwFrame* pFrame = RwFrameCreate();
  RwFrameAddChild(pGrand, pParent);
  RwFrameAddChild(pParent, pFrame);
  RwFrameSyncDirty();
  // Change both ancestors and do not synchronise: the world matrices are stale.
  const RwV3d sUp = {0, 0, 10};
  const RwV3d sZ = {0, 0, 1};
  RwFrameRotate(pGrand, &sZ, 90.0f, rwCOMBINEREPLACE);
  RwFrameTranslate(pParent, &sUp, rwCOMBINEREPLACE);
  const RwV3d sAlong = {5, 0, 0};
  RwFrameTranslate(pParent, &sAlong, rwCOMBINEPOSTCONCAT);
  ASSERT_NE(RwFrameDirty(pParent), 0u);
  RpHAnimFrameSetHierarchy(pFrame, pHierarchy);
  RpHAnimHierarchyUpdateMatrices(pHierarchy);
  // (1,0,0) + (5,0,10), turned a quarter about z: (0, 6, 10).
  ExpectPos(pHierarchy->matrices[0].pos, 0, 6, 10, "start from the modelling matrices");
  EXPECT_NE(RwFrameDirty(pParent), 0u) << "the tree still waits";
  ExpectPos(pParent->sLTM.pos, 0, 0, 0, "the parent's world matrix untouched");
  RwFrameDestroy(pFrame);
  RwFrameDestroy(pParent);
  RwFrameDestroy(pGrand);
}

TEST_F(HierarchyTest, PlaysAnAnimation) {
  const std::vector<HAnimTestKey> aKeys = {
      {0, {0, 0, 0, 1}, {0, 0, 0}, 0},
      {0, {0, 0, 0, 1}, {0, 1, 0}, 36},
      {1, {0, 0, 0, 1}, {4, 0, 0}, 0},
      {1, {0, 0, 0, 1}, {0, 1, 0}, 36},
  };
  std::vector<uint8_t> aChunk = HAnimTestAnimChunk(1.0f, aKeys);
  RwMemory sMemory = {aChunk.data(), static_cast<RwUInt32>(aChunk.size())};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  ASSERT_TRUE(RwStreamFindChunk(pStream, rwID_ANIMANIMATION, nullptr, nullptr));
  RtAnimAnimation* pAnim = RtAnimAnimationStreamRead(pStream);
  RwStreamClose(pStream, nullptr);
  ASSERT_NE(pAnim, nullptr);
  const RwUInt32 auFlags[2] = {0, 0};
  RpHAnimHierarchy* pHierarchy = RpHAnimHierarchyCreate(2, auFlags, nullptr, 0, sizeof(RpHAnimStdKeyFrame));
  ASSERT_TRUE(RtAnimInterpolatorSetCurrentAnim(pHierarchy->interpolator, pAnim));
  ASSERT_TRUE(RtAnimInterpolatorAddAnimTime(pHierarchy->interpolator, 0.25f));
  RpHAnimHierarchyUpdateMatrices(pHierarchy);
  ExpectPos(pHierarchy->matrices[0].pos, 1, 0, 0, "root a quarter of the way");
  ExpectPos(pHierarchy->matrices[1].pos, 1, 1, 0, "child under it");
  RpHAnimHierarchyDestroy(pHierarchy);
  RtAnimAnimationDestroy(pAnim);
}

TEST_F(HierarchyTest, FramesCarryIdsAndHierarchies) {
  RwFrame* pA = RwFrameCreate();
  RwFrame* pB = RwFrameCreate();
  EXPECT_EQ(RpHAnimFrameGetID(pA), -1);
  EXPECT_EQ(RpHAnimFrameGetHierarchy(pA), nullptr);
  EXPECT_TRUE(RpHAnimFrameSetID(pA, 42));
  EXPECT_EQ(RpHAnimFrameGetID(pA), 42);

  RpHAnimHierarchy* pHierarchy = Make({0, 0}, 0);
  ASSERT_NE(pHierarchy, nullptr);
  EXPECT_TRUE(RpHAnimFrameSetHierarchy(pA, pHierarchy));
  EXPECT_EQ(RpHAnimFrameGetHierarchy(pA), pHierarchy);
  EXPECT_EQ(pHierarchy->frame, pA);
  // Detaching leaves the hierarchy alive on no frame.
  EXPECT_TRUE(RpHAnimFrameSetHierarchy(pA, nullptr));
  EXPECT_EQ(pHierarchy->frame, nullptr);
  EXPECT_EQ(RpHAnimFrameGetHierarchy(pA), nullptr);
  // Moving it from one frame to another: the first stops naming it, so destroying the
  // second frame (which owns it) leaves the first with nothing dangling.
  RpHAnimFrameSetHierarchy(pA, pHierarchy);
  RpHAnimFrameSetHierarchy(pB, pHierarchy);
  EXPECT_EQ(RpHAnimFrameGetHierarchy(pA), nullptr);
  EXPECT_EQ(pHierarchy->frame, pB);
  pHierarchy->nodes[1].frame = pA;
  RwFrameDestroy(pB);  // the hierarchy goes with it
  EXPECT_EQ(RpHAnimFrameGetHierarchy(pA), nullptr);
  RwFrameDestroy(pA);

  // Destroying the hierarchy first clears its frame's extension.
  RwFrame* pC = RwFrameCreate();
  RpHAnimHierarchy* pOther = Make({0}, 0);
  RpHAnimFrameSetHierarchy(pC, pOther);
  RpHAnimHierarchyDestroy(pOther);
  EXPECT_EQ(RpHAnimFrameGetHierarchy(pC), nullptr);
  RwFrameDestroy(pC);
}

}  // namespace

namespace {

// Rows and flags the same bits: the padding words carry nothing.
bool SameBits(const RwMatrix& sGot, const RwMatrix& sWant) {
  return std::memcmp(&sGot.right, &sWant.right, sizeof(RwV3d)) == 0 &&
         std::memcmp(&sGot.up, &sWant.up, sizeof(RwV3d)) == 0 && std::memcmp(&sGot.at, &sWant.at, sizeof(RwV3d)) == 0 &&
         std::memcmp(&sGot.pos, &sWant.pos, sizeof(RwV3d)) == 0 && sGot.flags == sWant.flags;
}

// The leading nodes' update gives exactly the whole update's matrices for those nodes and
// leaves the rest alone; a hierarchy that writes node frames gets the whole update.
TEST_F(HierarchyTest, LeadingMatricesAreTheWholeUpdatesOnes) {
  RpHAnimHierarchy* pHierarchy =
      Make({rpHANIMNODEPUSH, rpHANIMNODEPUSH, rpHANIMNODEPOP, 0, rpHANIMNODEPOP, rpHANIMNODEPUSH, rpHANIMNODEPOP}, 0);
  ASSERT_NE(pHierarchy, nullptr);
  for (RwInt32 i = 0; i < pHierarchy->nodeCount; ++i) {
    SetLocal(pHierarchy, i, 17.0f * static_cast<float>(i + 1), {0.3f * static_cast<float>(i), 1.1f, -0.7f});
  }
  RwFrame* pParent = RwFrameCreate();
  RwFrame* pFrame = RwFrameCreate();
  RwFrameAddChild(pParent, pFrame);
  const RwV3d sOffset = {3, -2, 9};
  RwFrameTranslate(pParent, &sOffset, rwCOMBINEREPLACE);
  RwFrameGetLTM(pParent);
  RwFrameSyncDirty();
  RpHAnimFrameSetHierarchy(pFrame, pHierarchy);
  ASSERT_TRUE(RpHAnimHierarchyUpdateMatrices(pHierarchy));
  const std::vector<RwMatrix> aWhole(pHierarchy->matrices, pHierarchy->matrices + pHierarchy->nodeCount);
  for (RwInt32 iLeading : {1, 4, 7}) {
    RwMatrix sUntouched;
    std::memset(&sUntouched, 0x5a, sizeof(sUntouched));
    for (RwInt32 i = 0; i < pHierarchy->nodeCount; ++i) {
      pHierarchy->matrices[i] = sUntouched;
    }
    ASSERT_TRUE(RpHAnimHierarchyUpdateLeadingMatrices(pHierarchy, iLeading));
    for (RwInt32 i = 0; i < pHierarchy->nodeCount; ++i) {
      const RwMatrix& sWant = i < iLeading ? aWhole[static_cast<size_t>(i)] : sUntouched;
      const RwMatrix& sGot = pHierarchy->matrices[i];
      EXPECT_TRUE(SameBits(sGot, sWant)) << "node " << i << " of " << iLeading << " leading";
    }
  }

  // The rest after the leading nodes, from the parent matrix kept when they were updated,
  // completes the whole update's matrices even when the parent frame has moved since.
  for (RwInt32 iLeading : {1, 3, 6}) {
    for (RwInt32 i = 0; i < pHierarchy->nodeCount; ++i) {
      std::memset(&pHierarchy->matrices[i], 0x5a, sizeof(RwMatrix));
    }
    RwMatrix sStart;
    ASSERT_TRUE(RpHAnimHierarchyGetParentMatrix(pHierarchy, &sStart));
    ASSERT_TRUE(RpHAnimHierarchyUpdateLeadingMatrices(pHierarchy, iLeading));
    const RwV3d sMoved = {-40, 5, 1};
    RwFrameTranslate(pParent, &sMoved, rwCOMBINEPOSTCONCAT);
    RwFrameGetLTM(pParent);
    ASSERT_TRUE(RpHAnimHierarchyUpdateTrailingMatrices(pHierarchy, iLeading, &sStart));
    for (RwInt32 i = 0; i < pHierarchy->nodeCount; ++i) {
      const RwMatrix& sWant = aWhole[static_cast<size_t>(i)];
      const RwMatrix& sGot = pHierarchy->matrices[i];
      EXPECT_TRUE(SameBits(sGot, sWant)) << "node " << i << " after " << iLeading << " leading";
    }
    RwFrameTranslate(pParent, &sOffset, rwCOMBINEREPLACE);
    RwFrameGetLTM(pParent);
  }

  // The leading nodes from the parent matrix read just before, the ones before iFirst taken
  // as they stand: with those as the whole update left them, every leading node has the
  // whole update's bits; nodes before iFirst and after the leading ones are not written.
  for (RwInt32 iFirst : {0, 2, 5}) {
    RwMatrix sUntouched;
    std::memset(&sUntouched, 0x5a, sizeof(sUntouched));
    RwMatrix sStart;
    ASSERT_TRUE(RpHAnimHierarchyGetParentMatrix(pHierarchy, &sStart));
    for (bool bMarked : {false, true}) {
      for (RwInt32 i = 0; i < pHierarchy->nodeCount; ++i) {
        pHierarchy->matrices[i] = i < iFirst && !bMarked ? aWhole[static_cast<size_t>(i)] : sUntouched;
      }
      ASSERT_TRUE(RpHAnimHierarchyUpdateLeadingMatricesFrom(pHierarchy, iFirst, 6, &sStart));
      for (RwInt32 i = 0; i < pHierarchy->nodeCount; ++i) {
        if (bMarked && i >= iFirst) {
          continue;  // made from the marked parents
        }
        const RwMatrix& sWant = i < 6 && !bMarked ? aWhole[static_cast<size_t>(i)] : sUntouched;
        EXPECT_TRUE(SameBits(pHierarchy->matrices[i], sWant))
            << "node " << i << " from " << iFirst << (bMarked ? ", marked" : "");
      }
    }
  }
  RwFrameDestroy(pFrame);
  RwFrameDestroy(pParent);
}

// A node's matrix is made from its parent's rows alone: the words after the rows (the flags,
// a denormal read as a real, and padding left as a NaN, an infinity, a denormal or a negative
// zero by whatever wrote the matrix) change no bit of any node made from it, whether the
// parent is the start matrix or a node taken as it stands.
TEST_F(HierarchyTest, WordsAfterAParentsRowsChangeNothing) {
  RpHAnimHierarchy* pHierarchy =
      Make({rpHANIMNODEPUSH, rpHANIMNODEPUSH, rpHANIMNODEPOP, 0, rpHANIMNODEPOP, rpHANIMNODEPUSH, rpHANIMNODEPOP}, 0);
  ASSERT_NE(pHierarchy, nullptr);
  for (RwInt32 i = 0; i < pHierarchy->nodeCount; ++i) {
    SetLocal(pHierarchy, i, 23.0f * static_cast<float>(i + 1), {0.4f * static_cast<float>(i), -1.3f, 0.6f});
  }
  RwFrame* pParent = RwFrameCreate();
  RwFrame* pFrame = RwFrameCreate();
  RwFrameAddChild(pParent, pFrame);
  const RwV3d sAxis = {0.3f, 0.8f, -0.52f};
  RwFrameRotate(pParent, &sAxis, 41.0f, rwCOMBINEREPLACE);
  const RwV3d sOffset = {3.25f, -2.0f, 9.5f};
  RwFrameTranslate(pParent, &sOffset, rwCOMBINEPOSTCONCAT);
  RwFrameGetLTM(pParent);
  RwFrameSyncDirty();
  RpHAnimFrameSetHierarchy(pFrame, pHierarchy);
  RwMatrix sStart;
  ASSERT_TRUE(RpHAnimHierarchyGetParentMatrix(pHierarchy, &sStart));
  ASSERT_TRUE(RpHAnimHierarchyUpdateLeadingMatricesFrom(pHierarchy, 0, 6, &sStart));
  const std::vector<RwMatrix> aClean(pHierarchy->matrices, pHierarchy->matrices + 6);
  const RwUInt32 kauJunk[] = {0x7fc00001u, 0x7f800000u, 0x00000001u, 0x80000000u, 0xffffffffu};
  for (RwUInt32 uJunk : kauJunk) {
    for (RwInt32 iFirst : {0, 2, 5}) {
      RwMatrix sJunkStart = sStart;
      sJunkStart.pad1 = sJunkStart.pad2 = sJunkStart.pad3 = uJunk;
      for (RwInt32 i = 0; i < 6; ++i) {
        pHierarchy->matrices[i] = aClean[static_cast<size_t>(i)];
        pHierarchy->matrices[i].pad1 = pHierarchy->matrices[i].pad2 = pHierarchy->matrices[i].pad3 = uJunk;
      }
      ASSERT_TRUE(RpHAnimHierarchyUpdateLeadingMatricesFrom(pHierarchy, iFirst, 6, &sJunkStart));
      for (RwInt32 i = 0; i < 6; ++i) {
        EXPECT_TRUE(SameBits(pHierarchy->matrices[i], aClean[static_cast<size_t>(i)]))
            << "node " << i << " from " << iFirst << ", junk " << std::hex << uJunk;
      }
    }
  }
  RwFrameDestroy(pFrame);
  RwFrameDestroy(pParent);
}

// The update builds each node's matrix from its key frame in one step under the portable
// multiply; with any other multiply it goes through the local matrix and RwMatrixMultiply.
// Both give the same bits, under a parent flagged identity (no parent frame: the local matrix
// is copied, signed zeros and all) and under a turned and moved one, for the whole update, the
// leading nodes and the trailing ones.
void CountedPortable(RwMatrix* pDst, const RwMatrix* pA, const RwMatrix* pB) { RwMatrixMultiplyPortable(pDst, pA, pB); }

TEST_F(HierarchyTest, KeyFrameProductsAreTheMultiplysBits) {
  RpHAnimHierarchy* pHierarchy =
      Make({rpHANIMNODEPUSH, rpHANIMNODEPUSH, rpHANIMNODEPOP, 0, rpHANIMNODEPOP, rpHANIMNODEPUSH, rpHANIMNODEPOP}, 0);
  ASSERT_NE(pHierarchy, nullptr);
  // Rotations not of unit length (used as stored), odd axes, signed zeros in the translations.
  for (RwInt32 i = 0; i < pHierarchy->nodeCount; ++i) {
    RpHAnimInterpFrame* pFrame =
        static_cast<RpHAnimInterpFrame*>(RtAnimInterpolatorGetInterpFrame(pHierarchy->interpolator, i));
    const float f = static_cast<float>(i + 1);
    pFrame->rotation = {{0.31f * f, -0.17f / f, 0.05f * f * f}, 0.9f - 0.07f * f};
    pFrame->translation = {i % 2 == 0 ? -0.0f : 0.13f * f, -1.7f / f, i % 3 == 0 ? -0.0f : 2.3f};
  }
  RwFrame* pParent = RwFrameCreate();
  RwFrame* pFrame = RwFrameCreate();
  RwFrameAddChild(pParent, pFrame);
  RpHAnimFrameSetHierarchy(pFrame, pHierarchy);
  const RwV3d sAxis = {0.3f, 0.8f, -0.52f};
  const RwV3d sOffset = {3.25f, -2.0f, 9.5f};
  for (bool bUnderParent : {false, true}) {
    if (bUnderParent) {
      RwFrameAddChild(pParent, pFrame);
      RwFrameRotate(pParent, &sAxis, 37.0f, rwCOMBINEREPLACE);
      RwFrameTranslate(pParent, &sOffset, rwCOMBINEPOSTCONCAT);
    } else {
      RwFrameRemoveChild(pFrame);
    }
    RwFrameGetLTM(pFrame);
    std::vector<RwMatrix> aaGot[2];
    for (int iPass = 0; iPass < 2; ++iPass) {
      RwBool bIdentityCopy = FALSE;
      ASSERT_TRUE(RwMatrixSetMultiplyFunction(iPass == 0 ? nullptr : CountedPortable));
      EXPECT_EQ(RwMatrixMultiplyIsPortable(&bIdentityCopy), iPass == 0 ? TRUE : FALSE);
      EXPECT_TRUE(bIdentityCopy);
      std::vector<RwMatrix>& aGot = aaGot[iPass];
      ASSERT_TRUE(RpHAnimHierarchyUpdateMatrices(pHierarchy));
      aGot.assign(pHierarchy->matrices, pHierarchy->matrices + pHierarchy->nodeCount);
      RwMatrix sStart;
      ASSERT_TRUE(RpHAnimHierarchyGetParentMatrix(pHierarchy, &sStart));
      for (RwInt32 i = 0; i < pHierarchy->nodeCount; ++i) {
        std::memset(&pHierarchy->matrices[i], 0x5a, sizeof(RwMatrix));
      }
      ASSERT_TRUE(RpHAnimHierarchyUpdateLeadingMatrices(pHierarchy, 3));
      ASSERT_TRUE(RpHAnimHierarchyUpdateTrailingMatrices(pHierarchy, 3, &sStart));
      for (RwInt32 i = 0; i < pHierarchy->nodeCount; ++i) {
        EXPECT_TRUE(SameBits(pHierarchy->matrices[i], aGot[static_cast<size_t>(i)]))
            << "node " << i << " by parts, pass " << iPass << (bUnderParent ? " under the parent" : "");
      }
    }
    for (RwInt32 i = 0; i < pHierarchy->nodeCount; ++i) {
      EXPECT_TRUE(SameBits(aaGot[0][static_cast<size_t>(i)], aaGot[1][static_cast<size_t>(i)]))
          << "node " << i << (bUnderParent ? " under the parent" : " without one");
    }
    // The signed zero of node 0's translation survives the copy under no parent.
    if (!bUnderParent) {
      EXPECT_TRUE(std::signbit(aaGot[0][0].pos.x));
    }
  }
  ASSERT_TRUE(RwMatrixSetMultiplyFunction(nullptr));
  RwFrameDestroy(pFrame);
  RwFrameDestroy(pParent);
}

}  // namespace
