// The frame extension in frame lists and frame copies: what a model file keeps of a skeleton.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/plugin/hanim/hanim.h"
#include "engine/src/rwcore.h"
#include "tests/engine_hanim/hanim_test_util.h"
#include "tests/support/counted_memory.h"
#include "tests/support/log_capture.h"

namespace {

// Builds small skeletons, or raw sub-chunk bytes, sends them through the engine's frame-list
// reader and writer or its frame cloning, and checks what arrives. Round trips start at
// MakeSkeleton and go through Write to bytes, then back through HAnimTestReadFrameList; refusal
// cases start at Payload, which can build chunks that contradict themselves. Each test runs in a
// freshly started engine on counted memory, so it must destroy its frames and lists before it
// ends, or the live-block comparison after the engine stops fails.
class HAnimFrameStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The count is taken before the engine starts, so the engine's own blocks are part of the
    // balance too.
    m_iLiveBefore = TheCountedMemory().iLive;
    ASSERT_TRUE(HAnimTestEngineStart(CountedMemoryFunctions()));
  }
  void TearDown() override {
    // The engine has to stop before the counts are compared, since blocks it still held would show
    // up as leaks.
    HAnimTestEngineStop();
    EXPECT_EQ(TheCountedMemory().iLive, m_iLiveBefore) << "blocks left behind";
  }

  // A root frame (id 7) carrying a three-node hierarchy, with two child frames (ids 1, 2).
  RwFrame* MakeSkeleton(RwInt32 iFlags) {
    // The caller owns only the root: RwFrameDestroyHierarchy on it has to release the children and
    // the attached hierarchy as well, which the leak count confirms.
    RwFrame* pRoot = RwFrameCreate();
    const RwUInt32 auFlags[3] = {rpHANIMNODEPUSH, rpHANIMNODEPOP, 0};
    const RwInt32 aiIDs[3] = {7, 1, 2};
    RpHAnimHierarchy* pHierarchy = RpHAnimHierarchyCreate(3, auFlags, aiIDs, iFlags, sizeof(RpHAnimStdKeyFrame));
    RpHAnimFrameSetHierarchy(pRoot, pHierarchy);
    RpHAnimFrameSetID(pRoot, 7);
    // Starts at 1 because node 0 stands for the root. The loop index serves as both node index and
    // frame id, matching aiIDs, and nodes[0].frame is not set here.
    for (RwInt32 i = 1; i <= 2; ++i) {
      RwFrame* pChild = RwFrameCreate();
      RpHAnimFrameSetID(pChild, i);
      RwFrameAddChild(pRoot, pChild);
      pHierarchy->nodes[i].frame = pChild;
    }
    return pRoot;
  }

  // The list only refers to the frames. Deinitializing it leaves them alive, so callers still
  // destroy pRoot afterwards.
  static std::vector<uint8_t> Write(RwFrame* pRoot) {
    RwFrameList sList;
    RwFrameListInitialize(&sList, pRoot);
    std::vector<uint8_t> aBytes = HAnimTestWriteFrameList(&sList);
    RwFrameListDeinitialize(&sList);
    return aBytes;
  }

  int m_iLiveBefore = 0;
};

// Payload of a 0x11E sub-chunk: version, node id, node count, then flags, key-frame size and
// the nodes' (id, index, flags) when there are nodes.
std::vector<uint8_t> Payload(int32_t iVersion, int32_t iNodeID, int32_t iNumNodes, int32_t iFlags,
                             int32_t iKeyFrameSize, const std::vector<int32_t>& aiNodeWords) {
  std::vector<uint8_t> aOut;
  HAnimTestPutWord(&aOut, static_cast<uint32_t>(iVersion));
  HAnimTestPutWord(&aOut, static_cast<uint32_t>(iNodeID));
  HAnimTestPutWord(&aOut, static_cast<uint32_t>(iNumNodes));
  // With no nodes the payload ends after 12 bytes and iFlags and iKeyFrameSize are ignored. Three
  // nodes give 12 + 8 + 3 * 12 = 56 bytes. iNumNodes is not checked against aiNodeWords, which
  // lets a test claim more nodes than it supplies.
  if (iNumNodes > 0) {
    HAnimTestPutWord(&aOut, static_cast<uint32_t>(iFlags));
    HAnimTestPutWord(&aOut, static_cast<uint32_t>(iKeyFrameSize));
  }
  for (int32_t iWord : aiNodeWords) {
    HAnimTestPutWord(&aOut, static_cast<uint32_t>(iWord));
  }
  return aOut;
}

// The payload of the first 0x11E sub-chunk longer than 12 bytes in a written frame list.
std::vector<uint8_t> HierarchySubChunk(const std::vector<uint8_t>& aBytes) {
  // Scans word by word instead of following the chunk nesting. A match needs the type, a length
  // above 12 (which passes over frames that have only an id) and a payload that fits in the
  // buffer. The 12 bytes skipped are the header: type, length and library stamp.
  for (size_t i = 0; i + 12 <= aBytes.size(); i += 4) {
    uint32_t uType;
    uint32_t uLength;
    std::memcpy(&uType, &aBytes[i], 4);
    std::memcpy(&uLength, &aBytes[i + 4], 4);
    if (uType == rwID_HANIMPLUGIN && uLength > 12 && i + 12 + uLength <= aBytes.size()) {
      return std::vector<uint8_t>(aBytes.begin() + static_cast<long>(i) + 12,
                                  aBytes.begin() + static_cast<long>(i + 12 + uLength));
    }
  }
  return {};
}

// The source skeleton is destroyed before the bytes are read, so every value checked afterwards
// comes from the stream alone.
TEST_F(HAnimFrameStreamTest, FrameListRoundTrip) {
  RwFrame* pRoot = MakeSkeleton(rpHANIMLOCALMATRICES);
  RwFrameList sSizes;
  RwFrameListInitialize(&sSizes, pRoot);
  for (RwInt32 i = 0; i < 3; ++i) {
    // Every frame gets the sub-chunk: 12 bytes, or 20 + 12 a node with the hierarchy.
    RwFrameList sOne = {&sSizes.ppFrames[i], 1};
    const RwUInt32 uSubChunk = RpHAnimFrameGetHierarchy(sSizes.ppFrames[i]) != nullptr ? 20 + 12 * 3 : 12;
    // In order: struct header, frame count, one frame's record, extension header, sub-chunk
    // header, payload. The frame list's own header is not counted. The root gives 108 - 12 + 56 =
    // 152 bytes, a child 108.
    const RwUInt32 uFrameList = 12 + 4 + 56 + 12 + 12 + uSubChunk;
    EXPECT_EQ(RwFrameListStreamGetSize(&sOne), uFrameList) << "frame " << i;
  }
  RwFrameListDeinitialize(&sSizes);
  const std::vector<uint8_t> aBytes = Write(pRoot);
  ASSERT_FALSE(aBytes.empty());
  RwFrameDestroyHierarchy(pRoot);

  RwFrameList sList;
  ASSERT_TRUE(HAnimTestReadFrameList(aBytes, &sList));
  ASSERT_EQ(sList.iNumFrames, 3);
  RpHAnimHierarchy* pHierarchy = RpHAnimFrameGetHierarchy(sList.ppFrames[0]);
  ASSERT_NE(pHierarchy, nullptr);
  EXPECT_EQ(pHierarchy->frame, sList.ppFrames[0]);
  EXPECT_EQ(pHierarchy->flags, rpHANIMLOCALMATRICES);
  EXPECT_EQ(pHierarchy->nodeCount, 3);
  // A hierarchy that has been read stands alone: it is its own parent, at matrix index 0.
  EXPECT_EQ(pHierarchy->parent, pHierarchy);
  EXPECT_EQ(pHierarchy->parentMatrixIndex, 0);
  EXPECT_EQ(pHierarchy->interpolator->iMaxKeyFrameSize, static_cast<RwInt32>(sizeof(RpHAnimStdKeyFrame)));
  const RwInt32 aiIDs[3] = {7, 1, 2};
  const RwInt32 aiFlags[3] = {rpHANIMNODEPUSH, rpHANIMNODEPOP, 0};
  for (RwInt32 i = 0; i < 3; ++i) {
    EXPECT_EQ(pHierarchy->nodes[i].id, aiIDs[i]);
    EXPECT_EQ(pHierarchy->nodes[i].index, i);
    EXPECT_EQ(pHierarchy->nodes[i].flags, aiFlags[i]);
    // MakeSkeleton linked nodes 1 and 2 to frames, but the file keeps no such links, so code that
    // loads a skeleton has to attach the frames again.
    EXPECT_EQ(pHierarchy->nodes[i].frame, nullptr);
  }
  EXPECT_EQ(RpHAnimFrameGetID(sList.ppFrames[0]), 7);
  EXPECT_EQ(RpHAnimFrameGetHierarchy(sList.ppFrames[1]), nullptr);
  // Written again, the hierarchy's sub-chunk comes out as it went in (key-frame size 36).
  const std::vector<uint8_t> aAgain = HAnimTestWriteFrameList(&sList);
  EXPECT_EQ(HierarchySubChunk(aAgain), HierarchySubChunk(aBytes));
  // Two empty results would also compare equal above; the size proves that the sub-chunk was
  // found.
  EXPECT_EQ(HierarchySubChunk(aBytes).size(), 20u + 12 * 3);
  // Byte 16 follows version, node id, node count and flags, four bytes each. It is the low byte of
  // the little-endian key-frame size.
  EXPECT_EQ(HierarchySubChunk(aBytes)[16], 36);
  HAnimTestDestroyFrameList(&sList);
}

TEST_F(HAnimFrameStreamTest, CopyMakesANewHierarchy) {
  RwFrame* pRoot = MakeSkeleton(rpHANIMWRITEWORLD);
  RpHAnimHierarchy* pSource = RpHAnimFrameGetHierarchy(pRoot);
  RwFrame* pClone = RwFrameCloneHierarchy(pRoot);
  ASSERT_NE(pClone, nullptr);
  RpHAnimHierarchy* pCopy = RpHAnimFrameGetHierarchy(pClone);
  ASSERT_NE(pCopy, nullptr);
  EXPECT_NE(pCopy, pSource);
  EXPECT_EQ(pCopy->frame, pClone);
  EXPECT_EQ(pCopy->flags, pSource->flags);
  EXPECT_EQ(pCopy->nodeCount, 3);
  // Each hierarchy needs its own matrix array, because both frames are destroyed below and each
  // destroy frees what its hierarchy owns.
  EXPECT_NE(pCopy->matrices, pSource->matrices);
  EXPECT_EQ(pCopy->interpolator->iMaxKeyFrameSize, pSource->interpolator->iMaxKeyFrameSize);
  for (RwInt32 i = 0; i < 3; ++i) {
    EXPECT_EQ(pCopy->nodes[i].id, pSource->nodes[i].id);
    EXPECT_EQ(pCopy->nodes[i].index, pSource->nodes[i].index);
    EXPECT_EQ(pCopy->nodes[i].flags, pSource->nodes[i].flags);
    // The copy's nodes must not point at the source's child frames, which can be destroyed
    // independently of the clone.
    EXPECT_EQ(pCopy->nodes[i].frame, nullptr);
  }
  EXPECT_EQ(RpHAnimFrameGetID(pClone), 7);
  RwFrameDestroyHierarchy(pClone);
  RwFrameDestroyHierarchy(pRoot);
}

TEST_F(HAnimFrameStreamTest, SharedHierarchiesAreNotStoredOrCopied) {
  RwFrame* pRoot = MakeSkeleton(0);
  RpHAnimHierarchy* pHierarchy = RpHAnimFrameGetHierarchy(pRoot);
  // The flag is set by hand on a hierarchy that really owns its arrays, which is enough for the
  // clone and the writer to pass it over.
  pHierarchy->flags |= rpHANIMSHARESPARENT;
  RwFrame* pClone = RwFrameCloneHierarchy(pRoot);
  ASSERT_NE(pClone, nullptr);
  EXPECT_EQ(RpHAnimFrameGetHierarchy(pClone), nullptr);
  RwFrameDestroyHierarchy(pClone);
  const std::vector<uint8_t> aBytes = Write(pRoot);
  ASSERT_FALSE(aBytes.empty());
  // The arrays are this hierarchy's after all: let the destroy free them.
  pHierarchy->flags &= ~rpHANIMSHARESPARENT;
  RwFrameDestroyHierarchy(pRoot);
  RwFrameList sList;
  ASSERT_TRUE(HAnimTestReadFrameList(aBytes, &sList));
  EXPECT_EQ(RpHAnimFrameGetHierarchy(sList.ppFrames[0]), nullptr);
  // Only the hierarchy is dropped; the frame's id is still stored.
  EXPECT_EQ(RpHAnimFrameGetID(sList.ppFrames[0]), 7);
  HAnimTestDestroyFrameList(&sList);
}

TEST_F(HAnimFrameStreamTest, BadSubChunksAreRefused) {
  LogCapture sLog;
  std::vector<int32_t> aiDeep;
  for (int i = 0; i < 32; ++i) {
    aiDeep.insert(aiDeep.end(), {i, i, rpHANIMNODEPUSH});
  }
  // The last of the 32 pushing nodes is swapped for one without flags. Both lists hold 32 nodes,
  // so only the push depth, 31 against 32, separates the accepted case from the refused one.
  std::vector<int32_t> aiDeepest(aiDeep.begin(), aiDeep.end() - 3);
  aiDeepest.insert(aiDeepest.end(), {31, 31, 0});
  struct SubChunkCase {
    const char* pszName;
    std::vector<uint8_t> aPayload;
    bool bRead;
    bool bHierarchy;
  };
  // One node makes a 32-byte payload, while two would need 44. The huge count times 12 bytes wraps
  // to -12 in 32 bits, so a size check done in that width could be fooled.
  const std::vector<SubChunkCase> aCases = {
      {"no hierarchy", Payload(0x100, 3, 0, 0, 0, {}), true, false},
      {"one node", Payload(0x100, 3, 1, 0, 36, {5, 0, 0}), true, true},
      {"extra bytes after the nodes are skipped", [] {
         std::vector<uint8_t> a = Payload(0x100, 3, 1, 0, 36, {5, 0, 0});
         a.resize(a.size() + 8, 0xAB);
         return a;
       }(), true, true},
      {"31 nested pushes", Payload(0x100, 3, 32, 0, 36, aiDeepest), true, true},
      {"32 nested pushes", Payload(0x100, 3, 32, 0, 36, aiDeep), false, false},
      {"version 0x101", Payload(0x101, 3, 1, 0, 36, {5, 0, 0}), false, false},
      {"two nodes in a one-node chunk", Payload(0x100, 3, 2, 0, 36, {5, 0, 0}), false, false},
      {"a huge node count", Payload(0x100, 3, 0x7FFFFFFF, 0, 36, {5, 0, 0}), false, false},
      {"no room for the version", std::vector<uint8_t>{1, 0}, false, false},
      {"a key-frame size below the header", Payload(0x100, 3, 1, 0, 4, {5, 0, 0}), false, false},
      {"a key-frame size past any scheme", Payload(0x100, 3, 1, 0, 0x10000000, {5, 0, 0}), false, false},
  };
  for (const SubChunkCase& sCase : aCases) {
    RwFrameList sList = {nullptr, 0};
    // The enclosing headers take their lengths from the real payload size, so the sub-chunk's
    // contents are the only thing wrong.
    const bool bRead = HAnimTestReadFrameList(HAnimTestFrameListChunk(sCase.aPayload.data(), sCase.aPayload.size()),
                                              &sList);
    EXPECT_EQ(bRead, sCase.bRead) << sCase.pszName;
    if (bRead) {
      EXPECT_EQ(RpHAnimFrameGetHierarchy(sList.ppFrames[0]) != nullptr, sCase.bHierarchy) << sCase.pszName;
      EXPECT_EQ(RpHAnimFrameGetID(sList.ppFrames[0]), 3) << sCase.pszName;
      // Only an accepted list is destroyed here. After a refusal the reader must have freed its
      // partial work itself, or the leak count in TearDown fails.
      HAnimTestDestroyFrameList(&sList);
    } else if (sLog.Listening()) {
      EXPECT_TRUE(sLog.Saw("RpHAnimFrameStreamRead")) << sCase.pszName;
    }
  }
}

TEST_F(HAnimFrameStreamTest, ReadHierarchyIsPlayable) {
  // A file flagged as sharing its parent's arrays cannot be: the hierarchy read owns them.
  const std::vector<uint8_t> aPayload =
      Payload(0x100, 0, 2, rpHANIMSHARESPARENT | rpHANIMWRITEWORLD, 36, {0, 0, rpHANIMNODEPUSH, 1, 1, rpHANIMNODEPOP});
  RwFrameList sList = {nullptr, 0};
  ASSERT_TRUE(HAnimTestReadFrameList(HAnimTestFrameListChunk(aPayload.data(), aPayload.size()), &sList));
  RpHAnimHierarchy* pHierarchy = RpHAnimFrameGetHierarchy(sList.ppFrames[0]);
  ASSERT_NE(pHierarchy, nullptr);
  EXPECT_EQ(pHierarchy->flags, rpHANIMWRITEWORLD);
  // The update has to succeed straight after reading, with no animation set and no frames attached
  // to the nodes.
  EXPECT_TRUE(RpHAnimHierarchyUpdateMatrices(pHierarchy));
  HAnimTestDestroyFrameList(&sList);
}

}  // namespace
