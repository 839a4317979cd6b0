// Skins: creation, attachment, the geometry and atomic extensions and the skin sub-chunks.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/src/pipe/p2/p2.h"
#include "tests/engine_skin2/skin_test_util.h"
#include "tests/support/counted_memory.h"
#include "tests/support/log_capture.h"

namespace {

// Takes skins from creation through attachment to a geometry and on to the stream sub-chunks, on
// an engine started and stopped around each test. Attaching is the turning point: it puts a skin's
// weights and used bones in sorted order and hands the skin to the geometry, which destroys it at
// its own end. The stream tests feed built payloads to the readers, then look at the skin that was
// attached, or at its absence and a log line when the payload is refused. The engine runs on
// counted memory, so a test that leaves a skin, atomic or geometry behind fails in the teardown.
class SkinDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before the engine starts, so that the engine's own blocks are part of the comparison
    // too.
    m_iLiveBefore = TheCountedMemory().iLive;
    ASSERT_TRUE(SkinTestEngineStart(CountedMemoryFunctions()));
  }
  void TearDown() override {
    // The stop has to come before the count is compared: until then the engine still holds blocks
    // of its own.
    SkinTestEngineStop();
    EXPECT_EQ(TheCountedMemory().iLive, m_iLiveBefore) << "blocks left behind";
  }
  int m_iLiveBefore = 0;
};

// Packs four bone indices with b0, the bone that goes with w0, in the low byte: 7, 3, 9, 1 gives
// 0x01090307. The bytes are widened before the shift, because b3 << 24 on a plain int could reach
// the sign bit.
uint32_t SkinDataPack(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  return static_cast<uint32_t>(b0) | static_cast<uint32_t>(b1) << 8 | static_cast<uint32_t>(b2) << 16 |
         static_cast<uint32_t>(b3) << 24;
}

// The weight count of a skin is the largest any vertex needs, found by scanning each vertex up to
// its first zero. In the first row 0.2 follows a zero and is not reached, so the answer is 2 and
// not 4. In the last row the leading zero does not end the scan: the count is already one there,
// 0.7 raises it to 2 and the next zero stops it.
TEST_F(SkinDataTest, MaxWeightsStopsAtAVertexsFirstZeroWeight) {
  struct Case {
    std::vector<RwMatrixWeights> aWeights;
    RwUInt32 uMaxWeights;
  };
  const Case aCases[] = {
      {{{0.5f, 0.5f, 0.0f, 0.2f}}, 2},
      {{{1.0f, 0.0f, 0.0f, 0.0f}}, 1},
      {{{0.5f, 0.3f, 0.2f, 0.0f}}, 3},
      {{{0.4f, 0.3f, 0.2f, 0.1f}}, 4},
      // The second vertex's scan starts where the first left the count.
      {{{0.5f, 0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.5f, 0.5f}}, 4},
      {{{0.0f, 0.7f, 0.0f, 0.0f}}, 2},
  };
  for (const Case& sCase : aCases) {
    // The vertices share the same four distinct bones, so the weights alone decide the result.
    std::vector<RwUInt32> auBones(sCase.aWeights.size(), SkinDataPack(0, 1, 2, 3));
    RpSkin* pSkin = RpSkinCreate(static_cast<RwUInt32>(sCase.aWeights.size()), 4, sCase.aWeights.data(),
                                 auBones.data(), nullptr);
    ASSERT_NE(pSkin, nullptr);
    EXPECT_EQ(pSkin->maxWeights, sCase.uMaxWeights) << "first weights " << sCase.aWeights[0].w0 << ", "
                                                    << sCase.aWeights[0].w1;
    RpSkinDestroy(pSkin);
  }
}

// Creation keeps the caller's order and only collects the used bones; the sorting happens on
// attachment. The four vertices cover an unsorted one, one led by a full weight, one that names
// bone 7 twice and one that brings in a single new bone.
TEST_F(SkinDataTest, AttachingSortsWeightsWithTheirBonesAndTheUsedBones) {
  const RwMatrixWeights asWeights[4] = {
      {0.2f, 0.7f, 0.1f, 0.0f}, {1.0f, 0.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f, 0.0f}, {0.6f, 0.4f, 0.0f, 0.0f}};
  const RwUInt32 auBones[4] = {SkinDataPack(7, 3, 9, 1), SkinDataPack(3, 4, 6, 2), SkinDataPack(7, 7, 0, 0),
                               SkinDataPack(5, 3, 0, 0)};
  RpSkin* pSkin = RpSkinCreate(4, 10, asWeights, auBones, nullptr);
  ASSERT_NE(pSkin, nullptr);
  // Bones used with a non-zero weight among the first maxWeights (3), in first-use order.
  ASSERT_EQ(pSkin->usedBoneCount, 5u);
  // Vertex 0 adds 7, 3 and 9. Vertex 1 repeats 3, skips 4 for its zero weight and adds 6 for the
  // 0.5 in third place. Vertex 2 adds nothing, and vertex 3 adds 5. Bones 1 and 2 sit in the
  // fourth slot, past the maximum of three weights.
  EXPECT_EQ(std::vector<RwUInt8>(pSkin->usedBones, pSkin->usedBones + 5), (std::vector<RwUInt8>{7, 3, 9, 6, 5}));

  RpGeometry* pGeometry = RpGeometryCreate(4, 0, rpGEOMETRYPOSITIONS);
  ASSERT_NE(pGeometry, nullptr);
  EXPECT_EQ(RpSkinGeometrySetSkin(pGeometry, pSkin), pGeometry);
  EXPECT_EQ(RpSkinGeometryGetSkin(pGeometry), pSkin);
  const RwMatrixWeights* pW = RpSkinGetVertexWeights(pSkin);
  const RwUInt32* puB = RpSkinGetVertexBones(pSkin);
  EXPECT_EQ(pW[0].w0, 0.7f);
  EXPECT_EQ(pW[0].w1, 0.2f);
  EXPECT_EQ(pW[0].w2, 0.1f);
  EXPECT_EQ(pW[0].w3, 0.0f);
  // The indices move with their weights: 0.7 was second and belonged to bone 3, so 3 is now in the
  // low byte, followed by 7 for 0.2, 9 for 0.1 and 1 for the zero.
  EXPECT_EQ(puB[0], SkinDataPack(3, 7, 9, 1));
  // A first weight of 1 keeps its order, zeros in the middle and all.
  EXPECT_EQ(pW[1].w2, 0.5f);
  EXPECT_EQ(puB[1], SkinDataPack(3, 4, 6, 2));
  EXPECT_EQ(std::vector<RwUInt8>(pSkin->usedBones, pSkin->usedBones + 5), (std::vector<RwUInt8>{3, 5, 6, 7, 9}));

  // Replacing it leaves the old skin alive and the caller's.
  RpSkin* pOther = RpSkinCreate(4, 1, nullptr, nullptr, nullptr);
  RpSkinGeometrySetSkin(pGeometry, pOther);
  EXPECT_EQ(RpSkinGeometryGetSkin(pGeometry), pOther);
  // Reading the old skin after the replacement shows that it was not destroyed, and that it keeps
  // the ascending order it got when it was attached.
  EXPECT_EQ(pSkin->usedBones[0], 3);
  // The replaced skin has to be destroyed by hand, while pOther goes with the geometry. Leaving
  // this out would fail the block count in the teardown.
  RpSkinDestroy(pSkin);
  RpGeometryDestroy(pGeometry);
}

TEST_F(SkinDataTest, UsedBonesInFirstUseOrderThenAscendingOnceAttached) {
  const RwMatrixWeights asWeights[4] = {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
  // A bare number is a packed value with the bone in slot 0 and zeros above it. Those zeros do not
  // make bone 0 a used bone, since their weights are zero, and the second 7 is not listed again.
  const RwUInt32 auBones[4] = {7, 3, 7, 5};
  RpSkin* pSkin = RpSkinCreate(4, 8, asWeights, auBones, nullptr);
  ASSERT_NE(pSkin, nullptr);
  ASSERT_EQ(pSkin->usedBoneCount, 3u);
  EXPECT_EQ(std::vector<RwUInt8>(pSkin->usedBones, pSkin->usedBones + 3), (std::vector<RwUInt8>{7, 3, 5}));
  RpGeometry* pGeometry = RpGeometryCreate(4, 0, rpGEOMETRYPOSITIONS);
  RpSkinGeometrySetSkin(pGeometry, pSkin);
  EXPECT_EQ(std::vector<RwUInt8>(pSkin->usedBones, pSkin->usedBones + 3), (std::vector<RwUInt8>{3, 5, 7}));
  RpGeometryDestroy(pGeometry);  // destroys the skin with it
}

// Runs with 0, 1 and 3 vertices because the arrays in front of the matrices change length with the
// vertex and used-bone counts, so the padding needed to reach a multiple of 16 changes as well.
// The boundary must hold for a skin without vertices too.
TEST_F(SkinDataTest, OneBlockWithTheInverseMatricesOnA16ByteBoundary) {
  for (RwUInt32 uVertices : {0u, 1u, 3u}) {
    const RwMatrixWeights asWeights[3] = {{1, 0, 0, 0}, {0.5f, 0.5f, 0, 0}, {1, 0, 0, 0}};
    const RwUInt32 auBones[3] = {0, SkinDataPack(1, 2, 0, 0), 4};
    RwMatrix asInverse[5];
    for (RwInt32 i = 0; i < 5; ++i) {
      RwMatrixSetIdentity(&asInverse[i]);
      // Each matrix carries its own index in x, so that reading 4 from the last one shows that all
      // five places are laid out in order.
      asInverse[i].pos = {static_cast<RwReal>(i), 0, 0};
    }
    RpSkin* pSkin = RpSkinCreate(uVertices, 5, asWeights, auBones, asInverse);
    ASSERT_NE(pSkin, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(RpSkinGetInverseMatrices(pSkin)) % 16, 0u);
    // The used bones lie in front of the matrices. If the padding were worked out from too small a
    // size, the matrices would start inside the used bones and overwrite them.
    EXPECT_GE(reinterpret_cast<RwUInt8*>(pSkin->inverseMatrices), pSkin->usedBones + pSkin->usedBoneCount);
    EXPECT_EQ(RpSkinGetInverseMatrices(pSkin)[4].pos.x, 4.0f);
    EXPECT_EQ(RpSkinGetBoneCount(pSkin), 5u);
    EXPECT_FALSE(RpSkinIsSplit(pSkin));
    RpSkinDestroy(pSkin);
  }
}

// A geometry owns its skin, so a copy that took over the pointer would lead to the same skin being
// destroyed twice; the copy therefore ends up with none. An atomic only refers to its hierarchy,
// so there a clone can hold the same pointer.
TEST_F(SkinDataTest, CopiedGeometryHasNoSkinAndCopiedAtomicSharesTheHierarchy) {
  RpGeometry* pGeometry = RpGeometryCreate(1, 0, rpGEOMETRYPOSITIONS);
  RpGeometry* pCopy = RpGeometryCreate(1, 0, rpGEOMETRYPOSITIONS);
  RpSkinGeometrySetSkin(pGeometry, RpSkinCreate(1, 1, nullptr, nullptr, nullptr));
  const RwPluginRegEntry* pEntry = SkinTestGeometryEntry();
  ASSERT_NE(pEntry, nullptr);
  // The copy callback is called straight from the plugin's registry entry, with the offset and
  // size registered there, so the test needs no geometry copy function.
  pEntry->pfnCopyCB(pCopy, pGeometry, pEntry->iOffset, pEntry->iSize);
  EXPECT_EQ(RpSkinGeometryGetSkin(pCopy), nullptr);

  RpHAnimHierarchy* pHierarchy = RpHAnimHierarchyCreate(2, nullptr, nullptr, 0, sizeof(RpHAnimStdKeyFrame));
  RpAtomic* pAtomic = RpAtomicCreate();
  EXPECT_EQ(RpSkinAtomicGetHAnimHierarchy(pAtomic), nullptr);
  RpSkinAtomicSetHAnimHierarchy(pAtomic, pHierarchy);
  RpAtomic* pClone = RpAtomicClone(pAtomic);
  ASSERT_NE(pClone, nullptr);
  EXPECT_EQ(RpSkinAtomicGetHAnimHierarchy(pClone), pHierarchy);
  RpAtomicDestroy(pClone);
  RpAtomicDestroy(pAtomic);
  RpHAnimHierarchyDestroy(pHierarchy);  // not the atomics'
  RpGeometryDestroy(pCopy);
  RpGeometryDestroy(pGeometry);
}

// What selects the skin pipeline is the skin on the atomic's geometry, not the type number that
// comes with the stream. Without a skin the atomic keeps a null pipeline and its type reads as
// rpNASKINTYPE.
TEST_F(SkinDataTest, SkinnedAtomicsGetThePlainSkinningPipelineWhateverTheType) {
  RpGeometry* pGeometry = RpGeometryCreate(1, 0, rpGEOMETRYPOSITIONS);
  RpAtomic* pAtomic = RpAtomicCreate();
  RpAtomicSetGeometry(pAtomic, pGeometry, 0);
  EXPECT_EQ(RpSkinAtomicGetType(pAtomic), rpNASKINTYPE);
  // Without a skin the stream callbacks leave the atomic alone.
  SkinAtomicStreamAlways(pAtomic, g_sSkinState.atomicOffset, 0);
  EXPECT_EQ(pAtomic->pPipeline, nullptr);

  RpSkinGeometrySetSkin(pGeometry, RpSkinCreate(1, 1, nullptr, nullptr, nullptr));
  SkinAtomicStreamAlways(pAtomic, g_sSkinState.atomicOffset, 0);
  ASSERT_NE(pAtomic->pPipeline, nullptr);
  EXPECT_EQ(pAtomic->pPipeline, g_sSkinState.pipelines[0]);
  EXPECT_EQ(pAtomic->pPipeline->uPluginId, rwID_SKINPLUGIN);
  EXPECT_NE(RxPipelineFindNodeByName(pAtomic->pPipeline, "nodeD3D8SkinAtomicAllInOne.csl", nullptr, nullptr), nullptr);
  EXPECT_EQ(RpSkinAtomicGetType(pAtomic), rpSKINTYPEGENERIC);

  for (RwUInt32 uType : {2u, 3u, 0u, 77u}) {
    // Clears the pipeline left by the previous pass, so that the callback has to attach it again
    // for this type. The unknown type 77 and type 0 must end up generic just as 2 and 3 do.
    RpAtomicSetPipeline(pAtomic, nullptr);
    SkinAtomicStreamRights(pAtomic, g_sSkinState.atomicOffset, 0, uType);
    EXPECT_EQ(RpSkinAtomicGetType(pAtomic), rpSKINTYPEGENERIC) << "type " << uType;
  }
  RpAtomicDestroy(pAtomic);
  RpGeometryDestroy(pGeometry);
}

// ---------------------------------------------------------------------------------------
// Sub-chunks

TEST_F(SkinDataTest, CurrentFormRoundTripsByteForByte) {
  // Both vertices already have their weights in descending order, and the used bones passed below
  // ascend. Sorting on attachment then changes nothing; with unsorted input the bytes written back
  // would differ from those read.
  const std::vector<SkinTestVertex> aVertices = {{SkinDataPack(2, 0, 1, 0), {0.5f, 0.3f, 0.2f, 0.0f}},
                                                 {SkinDataPack(1, 0, 0, 0), {1.0f, 0.0f, 0.0f, 0.0f}}};
  struct Case {
    std::vector<int32_t> aiSplit;
    std::vector<uint8_t> auSplitBytes;
  };
  const Case aCases[] = {
      {{0, 0, 0}, {}},
      {{4, 0, 7}, {}},  // counts without split data are kept too
      {{2, 2, 1}, {2, 1, 0, 0, 1, 1, 2, 0, 1}},
  };
  for (const Case& sCase : aCases) {
    const SkinBytes aPayload = SkinTestCurrentPayload(3, {0, 1, 2}, 3, aVertices, sCase.aiSplit, sCase.auSplitBytes);
    RpGeometry* pGeometry = RpGeometryCreate(2, 0, rpGEOMETRYPOSITIONS);
    // Starts at a value no good read leaves behind, so the check for 0 proves that the reader used
    // up the payload and reported it.
    RwUInt32 uLeft = 99;
    ASSERT_TRUE(SkinTestReadGeometry(pGeometry, aPayload, &uLeft));
    EXPECT_EQ(uLeft, 0u);
    RpSkin* pSkin = RpSkinGeometryGetSkin(pGeometry);
    ASSERT_NE(pSkin, nullptr);
    EXPECT_EQ(pSkin->maxWeights, 3u);
    // The middle one of the three counts decides: 4, 0, 7 is not split although its outer counts
    // are non-zero, and those still have to come back when the skin is written.
    EXPECT_EQ(RpSkinIsSplit(pSkin), sCase.aiSplit[1] != 0);
    EXPECT_EQ(RpSkinGetInverseMatrices(pSkin)[2].pos.y, 6.0f);
    RwInt32 iSize = 0;
    const SkinBytes aWritten = SkinTestWriteGeometry(pGeometry, &iSize);
    EXPECT_EQ(iSize, static_cast<RwInt32>(aPayload.size()));
    EXPECT_EQ(aWritten, aPayload) << "split counts " << sCase.aiSplit[1];
    RpGeometryDestroy(pGeometry);
  }
}

TEST_F(SkinDataTest, ZeroVertexGeometryReadsHeaderUsedBonesMatricesAndCounts) {
  const SkinBytes aPayload = SkinTestCurrentPayload(2, {1}, 1, {});
  // Four header bytes, one used bone, two matrices of 64 bytes and three counts of 4 bytes make
  // 145. With no vertices there are no bone indices or weights between the used bones and the
  // matrices.
  ASSERT_EQ(aPayload.size(), 4u + 1 + 64 * 2 + 12);
  RpGeometry* pGeometry = RpGeometryCreate(0, 0, 0);
  ASSERT_NE(pGeometry, nullptr);
  RwUInt32 uLeft = 99;
  ASSERT_TRUE(SkinTestReadGeometry(pGeometry, aPayload, &uLeft));
  EXPECT_EQ(uLeft, 0u);
  ASSERT_NE(RpSkinGeometryGetSkin(pGeometry), nullptr);
  EXPECT_EQ(RpSkinGeometryGetSkin(pGeometry)->boneCount, 2u);
  RpGeometryDestroy(pGeometry);
}

// The older payloads carry neither a weight maximum nor a used-bone list, so the reader has to
// derive both from the vertices. Bones 4, 1 and 2 have non-zero weights here, which gives 1, 2, 4
// once attached; the 4 of the second vertex has weight zero and adds nothing.
TEST_F(SkinDataTest, OlderFormsComputeWeightsAndUsedBones) {
  const std::vector<SkinTestVertex> aVertices = {{SkinDataPack(4, 1, 0, 0), {0.25f, 0.75f, 0.0f, 0.0f}},
                                                 {SkinDataPack(2, 4, 0, 0), {1.0f, 0.0f, 0.0f, 0.0f}}};
  // Byte 2 of the header 0 means the older form whatever byte 1 says: 0x105 is 261 bones.
  for (uint32_t uBones : {5u, 0x105u}) {
    RpGeometry* pGeometry = RpGeometryCreate(2, 0, rpGEOMETRYPOSITIONS);
    RwUInt32 uLeft = 99;
    ASSERT_TRUE(SkinTestReadGeometry(pGeometry, SkinTestOlderPayload(uBones, uBones, aVertices, false), &uLeft));
    EXPECT_EQ(uLeft, 0u);
    RpSkin* pSkin = RpSkinGeometryGetSkin(pGeometry);
    ASSERT_NE(pSkin, nullptr);
    EXPECT_EQ(pSkin->boneCount, uBones);
    EXPECT_EQ(pSkin->maxWeights, 2u);
    ASSERT_EQ(pSkin->usedBoneCount, 3u);
    EXPECT_EQ(std::vector<RwUInt8>(pSkin->usedBones, pSkin->usedBones + 3), (std::vector<RwUInt8>{1, 2, 4}));
    EXPECT_EQ(pSkin->vertexWeights[0].w0, 0.75f);
    EXPECT_EQ(RpSkinGetInverseMatrices(pSkin)[uBones - 1].pos.x, static_cast<RwReal>(uBones));
    // Written back in the current form, whose counts are bytes: more bones are not written.
    RwInt32 iSize = -1;
    const SkinBytes aWritten = SkinTestWriteGeometry(pGeometry, &iSize);
    // For 5 bones: 4 header bytes, 3 used bones, 20 bytes for each of 2 vertices (4 of indices, 16
    // of weights), 320 of matrices and 12 of counts, 379 in all. 261 bones do not fit a byte, so
    // the size is 0 and nothing is written.
    EXPECT_EQ(iSize, uBones > 0xFF ? 0 : static_cast<RwInt32>(4 + 3 + 20 * 2 + 64 * uBones + 12));
    EXPECT_EQ(aWritten.size(), static_cast<size_t>(iSize));
    RpGeometryDestroy(pGeometry);
  }

  // The older atomic chunk gives the atomic's geometry its skin, and is skipped whole when the
  // geometry has one.
  RpGeometry* pGeometry = RpGeometryCreate(2, 0, rpGEOMETRYPOSITIONS);
  RpAtomic* pAtomic = RpAtomicCreate();
  RpAtomicSetGeometry(pAtomic, pGeometry, 0);
  const SkinBytes aAtomicPayload = SkinTestOlderPayload(5, 5, aVertices, true);
  RwUInt32 uLeft = 99;
  ASSERT_TRUE(SkinTestReadAtomic(pAtomic, aAtomicPayload, &uLeft));
  EXPECT_EQ(uLeft, 0u);
  RpSkin* pSkin = RpSkinGeometryGetSkin(pGeometry);
  ASSERT_NE(pSkin, nullptr);
  EXPECT_EQ(pSkin->boneCount, 5u);
  EXPECT_EQ(pSkin->maxWeights, 2u);
  EXPECT_EQ(RpSkinGetInverseMatrices(pSkin)[4].pos.z, 15.0f);
  // Nine bones against the five of the attached skin: had the chunk been read instead of skipped,
  // the geometry would hold a different skin.
  SkinBytes aOther = SkinTestOlderPayload(9, 9, aVertices, true);
  aOther.push_back(0x77);  // even a length the counts do not explain is skipped whole
  ASSERT_TRUE(SkinTestReadAtomic(pAtomic, aOther, &uLeft));
  EXPECT_EQ(uLeft, 0u);
  EXPECT_EQ(RpSkinGeometryGetSkin(pGeometry), pSkin);
  RpAtomicDestroy(pAtomic);
  RpGeometryDestroy(pGeometry);
}

// A native geometry's payload is a run of chunks instead of the plain layout. The reader steps
// over the unknown chunk by its length of 3 and takes the bone count from the struct after it.
// Nothing is written back, and the reported size has to agree with that.
TEST_F(SkinDataTest, NativeGeometryReadsTheBoneCountAndWritesNothing) {
  RpGeometry* pGeometry = RpGeometryCreate(0, 0, 0);
  pGeometry->uFlags |= rpGEOMETRYNATIVE;
  SkinBytes aPayload;
  SkinTestPutChunkHeader(&aPayload, 0x99, 3);  // a chunk before the struct is passed over
  aPayload.insert(aPayload.end(), {1, 2, 3});
  const SkinBytes aStruct = SkinTestNativePayload(8, 25);
  aPayload.insert(aPayload.end(), aStruct.begin(), aStruct.end());
  RwUInt32 uLeft = 99;
  ASSERT_TRUE(SkinTestReadGeometry(pGeometry, aPayload, &uLeft));
  EXPECT_EQ(uLeft, 0u);
  ASSERT_NE(RpSkinGeometryGetSkin(pGeometry), nullptr);
  EXPECT_EQ(RpSkinGetBoneCount(RpSkinGeometryGetSkin(pGeometry)), 25u);
  RwInt32 iSize = -1;
  EXPECT_TRUE(SkinTestWriteGeometry(pGeometry, &iSize).empty());
  EXPECT_EQ(iSize, 0);
  RpGeometryDestroy(pGeometry);
}

// Each case breaks one thing, and the reader must refuse it without leaving a half-read skin on
// the geometry, and must name itself in the log.
TEST_F(SkinDataTest, BadSubChunksFailWithALogLineAndNothingAttached) {
  LogCapture sLog;
  ASSERT_TRUE(sLog.Listening());
  const std::vector<SkinTestVertex> aOne = {{SkinDataPack(0, 1, 0, 0), {0.5f, 0.5f, 0.0f, 0.0f}}};
  const SkinBytes aGood = SkinTestCurrentPayload(2, {0, 1}, 2, aOne);
  // Differs from the case before it in the table: there the bytes are complete but the stated
  // length is one short, here the length is right and the stream ends a byte early.
  SkinBytes aShortByOne(aGood.begin(), aGood.end() - 1);
  SkinBytes aTooManyWeights = aGood;
  // Byte 2 of the header is the weight maximum, and a vertex has room for four.
  aTooManyWeights[2] = 5;
  const SkinBytes aSplitPastEnd = SkinTestCurrentPayload(2, {0, 1}, 2, aOne, {1, 3, 2}, {1, 2, 3});
  // A negative count has to be refused by itself. Merely added to a total size, it would make the
  // sum smaller and could let the payload pass a length check.
  const SkinBytes aNegativeRuns = SkinTestCurrentPayload(2, {0, 1}, 2, aOne, {1, 1, -2}, {1, 2, 3, 4});
  SkinBytes aOlderShort = SkinTestOlderPayload(3, 3, aOne, false);
  aOlderShort.pop_back();
  SkinBytes aNativeCut = SkinTestNativePayload(8, 4);
  // Only the end is cut off, so the struct's header still promises two bytes more than the payload
  // holds.
  aNativeCut.resize(aNativeCut.size() - 2);
  struct Case {
    const char* pszName;
    SkinBytes aPayload;
    RwInt32 iLength;  // -1: the payload's
    bool bNative;
  };
  const Case aCases[] = {
      {"counts past the length", aGood, static_cast<RwInt32>(aGood.size()) - 1, false},
      {"a short stream", aShortByOne, static_cast<RwInt32>(aGood.size()), false},
      {"five weights", aTooManyWeights, -1, false},
      {"split data past the end", aSplitPastEnd, -1, false},
      {"negative runs", aNegativeRuns, -1, false},
      {"older form short", aOlderShort, -1, false},
      {"no header", SkinBytes{1, 2}, -1, false},
      {"native platform 7", SkinTestNativePayload(7, 4), -1, true},
      {"native stamp too new", SkinTestNativePayload(8, 4, 0x34006), -1, true},
      {"native stamp too old", SkinTestNativePayload(8, 4, 0x30FFF), -1, true},
      {"native without struct", SkinBytes{}, -1, true},
      {"native struct past the end", aNativeCut, -1, true},
  };
  for (const Case& sCase : aCases) {
    RpGeometry* pGeometry = RpGeometryCreate(1, 0, rpGEOMETRYPOSITIONS);
    if (sCase.bNative) {
      pGeometry->uFlags |= rpGEOMETRYNATIVE;
    }
    // Empties the log, so that a line from an earlier case cannot stand in for the one expected
    // now.
    sLog.Take();
    EXPECT_FALSE(SkinTestReadGeometry(pGeometry, sCase.aPayload, nullptr, sCase.iLength)) << sCase.pszName;
    EXPECT_EQ(RpSkinGeometryGetSkin(pGeometry), nullptr) << sCase.pszName;
    const std::vector<std::string> aLines = sLog.Take();
    bool bNamed = false;
    for (const std::string& s : aLines) bNamed = bNamed || s.find("RpSkinGeometryStreamRead") != std::string::npos;
    EXPECT_TRUE(bNamed) << sCase.pszName;
    RpGeometryDestroy(pGeometry);
    RwError sError;
    RwErrorGet(&sError);
  }

  // The atomic's older chunk likewise.
  RpGeometry* pGeometry = RpGeometryCreate(1, 0, rpGEOMETRYPOSITIONS);
  RpAtomic* pAtomic = RpAtomicCreate();
  RpAtomicSetGeometry(pAtomic, pGeometry, 0);
  SkinBytes aAtomicShort = SkinTestOlderPayload(3, 3, aOne, true);
  aAtomicShort.resize(aAtomicShort.size() - 4);
  EXPECT_FALSE(SkinTestReadAtomic(pAtomic, aAtomicShort));
  EXPECT_TRUE(sLog.Saw("RpSkinAtomicStreamRead"));
  // The atomic's chunk puts its skin on the geometry, so that is where a half-read one would show.
  EXPECT_EQ(RpSkinGeometryGetSkin(pGeometry), nullptr);
  RpAtomicDestroy(pAtomic);
  RpGeometryDestroy(pGeometry);
}

}  // namespace
