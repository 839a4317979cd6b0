// Frames: flagging and the dirty-frame list, world matrices on demand and at synchronisation,
// hierarchy edits, cloning, frame lists and their chunk, bounding boxes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/src/rwcore.h"
#include "tests/engine_plcore/engine_fixture.h"

namespace {

// Builds small frame hierarchies through the engine's calls, then checks the links, flags and
// matrices that result, often by reading structure fields directly. State shared by the tests is
// the dirty-frame list in RwEngineInstance, which holds hierarchy roots that wait for
// RwFrameSyncDirty, so the frame tests need the started engine. Several tests synchronise once
// after building to get an empty list and a known sync count, make one change, and look at what
// that change alone did. The chunk tests build bytes by hand and feed them to the reader through a
// memory stream. Objects on the stack are released from their frames before the frames are
// destroyed.
class FrameTest : public StartedEngine {};

// Counts by walking the links until the terminator, which belongs to the list itself, so an empty
// list gives 0.
int DirtyListLength() {
  int iCount = 0;
  RwLinkList* pList = &RwEngineInstance->sDirtyFrameList;
  for (RwLLLink* p = RwLinkListGetFirstLLLink(pList); p != RwLinkListGetTerminator(pList); p = p->pNext) {
    ++iCount;
  }
  return iCount;
}

// Looks for the address of the link embedded in the frame, so the answer comes from real list
// membership and not from the frame's flags.
bool Listed(RwFrame* pFrame) {
  RwLinkList* pList = &RwEngineInstance->sDirtyFrameList;
  for (RwLLLink* p = RwLinkListGetFirstLLLink(pList); p != RwLinkListGetTerminator(pList); p = p->pNext) {
    if (p == &pFrame->sInDirtyListLink) {
      return true;
    }
  }
  return false;
}

// An attached object that counts its sync callbacks.
struct CountedObject {
  // Must stay the first member: CountSync casts the header pointer it is given back to the whole
  // CountedObject.
  RwObjectHasFrame sHeader;
  int iSyncs;
};

RwObjectHasFrame* CountSync(RwObjectHasFrame* pObject) {
  reinterpret_cast<CountedObject*>(pObject)->iSyncs++;
  return pObject;
}

// Clears the header before setting the callback, since the other order would wipe pfnSync. The
// count restarts at 0, so the first RwFrameSyncDirty after this brings it to 1.
void Attach(CountedObject* pObject, RwFrame* pFrame) {
  pObject->sHeader = {};
  pObject->sHeader.pfnSync = CountSync;
  pObject->iSyncs = 0;
  RwObjectHasFrameSetFrame(&pObject->sHeader, pFrame);
}

// Compares the translation only, with a small tolerance because rotated positions carry rounding
// error.
void ExpectPos(const RwMatrix* pMatrix, float x, float y, float z) {
  EXPECT_NEAR(pMatrix->pos.x, x, 1e-5f);
  EXPECT_NEAR(pMatrix->pos.y, y, 1e-5f);
  EXPECT_NEAR(pMatrix->pos.z, z, 1e-5f);
}

// Changes to a child are recorded on the root of its hierarchy, and a root that is already listed
// is not linked a second time.
TEST_F(FrameTest, ChildMovedTwiceListsItsRootOnce) {
  RwFrame* pRoot = RwFrameCreate();
  RwFrame* pChild = RwFrameCreate();
  ASSERT_NE(pRoot, nullptr);
  RwFrameAddChild(pRoot, pChild);
  RwFrameSyncDirty();
  EXPECT_EQ(DirtyListLength(), 0);

  const RwV3d vStep = {1.0f, 0.0f, 0.0f};
  RwFrameTranslate(pChild, &vStep, rwCOMBINEPOSTCONCAT);
  RwFrameTranslate(pChild, &vStep, rwCOMBINEPOSTCONCAT);
  EXPECT_EQ(DirtyListLength(), 1);
  EXPECT_TRUE(Listed(pRoot));
  // The child is queried but the pending state is that of its hierarchy: the child itself is not
  // what was listed.
  EXPECT_EQ(RwFrameDirty(pChild), 3u);

  RwFrameSyncDirty();
  EXPECT_EQ(DirtyListLength(), 0);
  EXPECT_EQ(RwFrameDirty(pChild), 0u);
  // The two steps are concatenated, so x is 1 + 1 = 2; a replacing translate would have left 1.
  ExpectPos(RwFrameGetLTM(pChild), 2.0f, 0.0f, 0.0f);
  RwFrameDestroyHierarchy(pRoot);
}

// Asking for a world matrix early brings the matrices up to date but must not swallow the pending
// object callbacks. Those still run at the next RwFrameSyncDirty.
TEST_F(FrameTest, LtmOnDemandKeepsObjectSyncForTheNextSynchronisation) {
  RwFrame* pParent = RwFrameCreate();
  RwFrame* pChild = RwFrameCreate();
  const RwV3d vOffset = {0.0f, 0.0f, 1.0f};
  RwFrameTranslate(pChild, &vOffset, rwCOMBINEREPLACE);
  RwFrameAddChild(pParent, pChild);
  CountedObject sObject;
  Attach(&sObject, pChild);
  RwFrameSyncDirty();
  // The baseline: attaching led to one callback, so the later values 1 and 2 tell whether another
  // has run.
  ASSERT_EQ(sObject.iSyncs, 1);

  const RwV3d vUp = {0.0f, 1.0f, 0.0f};
  RwFrameRotate(pParent, &vUp, 90.0f, rwCOMBINEREPLACE);
  // Rotating the parent a quarter turn about y carries the child's +z offset to +x.
  const RwMatrix* pLTM = RwFrameGetLTM(pChild);
  ExpectPos(pLTM, 1.0f, 0.0f, 0.0f);
  EXPECT_EQ(sObject.iSyncs, 1);
  EXPECT_TRUE(Listed(pParent));
  // The matrix part of the pending work is done and its flag is gone. The object-sync flag is left
  // alone, which is why the parent has to stay listed.
  EXPECT_EQ(RwFrameDirty(pParent), static_cast<RwUInt32>(rwFRAMEPRIVATEHIERARCHYSYNCOBJ));

  RwFrameSyncDirty();
  EXPECT_EQ(sObject.iSyncs, 2);
  ExpectPos(RwFrameGetLTM(pChild), 1.0f, 0.0f, 0.0f);
  RwObjectHasFrameReleaseFrame(&sObject.sHeader);
  RwFrameDestroyHierarchy(pParent);
}

// Moves A in a tree of R with children A and B, and A1 under A. Matrices are recomputed for A and
// A1 only, yet the objects on all four frames get their callback.
TEST_F(FrameTest, SyncRecomputesOnlyBelowAChange) {
  RwFrame* pRoot = RwFrameCreate();
  RwFrame* pA = RwFrameCreate();
  RwFrame* pB = RwFrameCreate();
  RwFrame* pA1 = RwFrameCreate();
  RwFrameAddChild(pRoot, pA);
  RwFrameAddChild(pRoot, pB);
  RwFrameAddChild(pA, pA1);
  CountedObject asObjects[4];
  RwFrame* apFrames[4] = {pRoot, pA, pB, pA1};
  for (int i = 0; i < 4; ++i) {
    Attach(&asObjects[i], apFrames[i]);
  }
  RwFrameSyncDirty();

  const RwV3d vStep = {0.0f, 3.0f, 0.0f};
  RwFrameTranslate(pA, &vStep, rwCOMBINEREPLACE);
  // A stale LTM that only a recompute would repair shows which frames were recomputed.
  pB->sLTM.pos.x = 42.0f;
  RwFrameSyncDirty();
  // The sLTM fields are read directly because RwFrameGetLTM may recompute on demand and so hide
  // what the synchronisation did.
  ExpectPos(&pA->sLTM, 0.0f, 3.0f, 0.0f);
  ExpectPos(&pA1->sLTM, 0.0f, 3.0f, 0.0f);
  EXPECT_EQ(pB->sLTM.pos.x, 42.0f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(asObjects[i].iSyncs, 2) << i;  // once when attached, once now
    // The low four private flag bits must be clear on every frame, including B, whose matrix was
    // not recomputed.
    EXPECT_EQ(apFrames[i]->sObject.uPrivateFlags & 0x0F, 0);
    RwObjectHasFrameReleaseFrame(&asObjects[i].sHeader);
  }
  RwFrameDestroyHierarchy(pRoot);
}

// Only roots belong on the dirty list, so a listed root that becomes a child has to leave it, with
// the parent's root carrying the pending work instead. The grandchild shows that root pointers are
// updated below the moved frame too.
TEST_F(FrameTest, AddingAListedRootAsAChildUnlistsIt) {
  RwFrame* pParent = RwFrameCreate();
  RwFrame* pChild = RwFrameCreate();
  RwFrame* pGrandChild = RwFrameCreate();
  RwFrameAddChild(pChild, pGrandChild);
  RwFrameSyncDirty();
  // Setting the identity changes no values that matter here; it serves to put both roots back on
  // the list after the synchronisation.
  RwFrameSetIdentity(pParent);
  RwFrameSetIdentity(pChild);
  ASSERT_TRUE(Listed(pChild));
  ASSERT_TRUE(Listed(pParent));

  RwFrameAddChild(pParent, pChild);
  EXPECT_FALSE(Listed(pChild));
  EXPECT_TRUE(Listed(pParent));
  EXPECT_EQ(DirtyListLength(), 1);
  EXPECT_EQ(pChild->sObject.uPrivateFlags & 0x03, 0);
  EXPECT_EQ(RwFrameGetRoot(pGrandChild), pParent);

  RwFrameRemoveChild(pChild);
  EXPECT_EQ(RwFrameGetRoot(pGrandChild), pChild);
  // Once detached, the frame is a root again and its world matrix no longer depends on the parent,
  // so it is listed in its own right.
  EXPECT_TRUE(Listed(pChild));
  EXPECT_EQ(RwFrameGetParent(pChild), nullptr);
  RwFrameDestroy(pParent);
  RwFrameDestroyHierarchy(pChild);
  EXPECT_EQ(DirtyListLength(), 0);
}

// Destroying the middle of a three-frame chain unlinks it from its parent and leaves the leaf
// alive as its own root. The leaf therefore needs its own destroy call at the end.
TEST_F(FrameTest, DestroyingAFrameFreesItsChildrenAsRoots) {
  RwFrame* pRoot = RwFrameCreate();
  RwFrame* pMiddle = RwFrameCreate();
  RwFrame* pLeaf = RwFrameCreate();
  RwFrameAddChild(pRoot, pMiddle);
  RwFrameAddChild(pMiddle, pLeaf);
  RwFrameDestroy(pMiddle);
  EXPECT_EQ(pRoot->pChild, nullptr);
  EXPECT_EQ(RwFrameGetParent(pLeaf), nullptr);
  EXPECT_EQ(RwFrameGetRoot(pLeaf), pLeaf);
  RwFrameDestroy(pRoot);
  RwFrameDestroy(pLeaf);
  EXPECT_EQ(DirtyListLength(), 0);
}

// Children are added at the head of the list. The source order is A, B; cloning A first and then B
// puts B's clone in front, so the clone's order is B, A.
TEST_F(FrameTest, CloneReversesChildrenAndPointsSourcesAtClonesUntilPurged) {
  RwFrame* pRoot = RwFrameCreate();
  RwFrame* pA = RwFrameCreate();
  RwFrame* pB = RwFrameCreate();
  const RwV3d vA = {1.0f, 0.0f, 0.0f};
  const RwV3d vB = {2.0f, 0.0f, 0.0f};
  RwFrameTranslate(pA, &vA, rwCOMBINEREPLACE);
  RwFrameTranslate(pB, &vB, rwCOMBINEREPLACE);
  RwFrameAddChild(pRoot, pB);
  RwFrameAddChild(pRoot, pA);  // added last, listed first
  ASSERT_EQ(pRoot->pChild, pA);
  RwFrameSyncDirty();

  RwFrame* pClone = RwFrameCloneAndLinkClones(pRoot);
  ASSERT_NE(pClone, nullptr);
  RwFrame* pFirst = pClone->pChild;
  ASSERT_NE(pFirst, nullptr);
  ASSERT_NE(pFirst->pNext, nullptr);
  EXPECT_EQ(pFirst->sModelling.pos.x, 2.0f);          // B then A
  EXPECT_EQ(pFirst->pNext->sModelling.pos.x, 1.0f);
  // Until the purge, pRoot in a source frame holds that frame's clone and not its hierarchy root,
  // so the source must not be used as a normal hierarchy in between.
  EXPECT_EQ(pRoot->pRoot, pClone);
  EXPECT_EQ(pA->pRoot, pFirst->pNext);
  EXPECT_EQ(pFirst->pRoot, pClone);
  EXPECT_TRUE(Listed(pClone));
  EXPECT_FALSE(Listed(pRoot));

  // Restores the true root in each source frame, which has to happen before the source hierarchy
  // is used or destroyed.
  RwFramePurgeClone(pRoot);
  EXPECT_EQ(pRoot->pRoot, pRoot);
  EXPECT_EQ(pA->pRoot, pRoot);
  EXPECT_EQ(RwFrameCount(pClone), 3);
  ExpectPos(RwFrameGetLTM(pFirst->pNext), 1.0f, 0.0f, 0.0f);
  RwFrameDestroyHierarchy(pClone);
  RwFrameDestroyHierarchy(pRoot);
}

// R with children A, B (A listed first) and A1 under A.
struct SmallTree {
  RwFrame* pR;
  RwFrame* pA;
  RwFrame* pB;
  RwFrame* pA1;
};

// B is added before A because the last child added is listed first. Only A is moved, so A1
// inherits the world position (1, 2, 3).
SmallTree MakeSmallTree() {
  SmallTree s = {RwFrameCreate(), RwFrameCreate(), RwFrameCreate(), RwFrameCreate()};
  RwFrameAddChild(s.pR, s.pB);
  RwFrameAddChild(s.pR, s.pA);
  RwFrameAddChild(s.pA, s.pA1);
  const RwV3d vA = {1.0f, 2.0f, 3.0f};
  RwFrameTranslate(s.pA, &vA, rwCOMBINEREPLACE);
  return s;
}

// The list goes level by level: R, A, B, A1. Each parent thus has a lower index than its children,
// and the chunk can store parents as indices to earlier records.
TEST_F(FrameTest, FrameListVisitsParentsBeforeChildren) {
  SmallTree s = MakeSmallTree();
  RwFrameList sList;
  ASSERT_NE(RwFrameListInitialize(&sList, s.pR), nullptr);
  ASSERT_EQ(sList.iNumFrames, 4);
  EXPECT_EQ(sList.ppFrames[0], s.pR);
  EXPECT_EQ(sList.ppFrames[1], s.pA);
  EXPECT_EQ(sList.ppFrames[2], s.pB);
  EXPECT_EQ(sList.ppFrames[3], s.pA1);

  // Written and read back: the parents are -1, 0, 0, 1 and the matrices survive.
  RwMemory sMemory = {nullptr, 0};
  RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sMemory);
  ASSERT_NE(RwFrameListStreamWrite(&sList, pOut), nullptr);
  RwStreamClose(pOut, &sMemory);
  // The written block belongs to the engine's allocator, so it is copied and released with RwFree.
  // The copy then replaces pStart while uLength stays valid, as the length is unchanged.
  std::vector<RwUInt8> buffer(sMemory.pStart, sMemory.pStart + sMemory.uLength);
  RwFree(sMemory.pStart);
  sMemory.pStart = buffer.data();
  // The reported size leaves out the chunk's own 12-byte header.
  ASSERT_EQ(buffer.size(), RwFrameListStreamGetSize(&sList) + 12);
  // The first parent index lies after two 12-byte chunk headers, the 4-byte count and 48 bytes of
  // matrix floats. A record is 56 bytes, or 14 words, hence the steps of 14 below.
  const RwInt32* piParents = reinterpret_cast<const RwInt32*>(buffer.data() + 28 + 48);
  EXPECT_EQ(piParents[0], -1);
  EXPECT_EQ(piParents[14], 0);
  EXPECT_EQ(piParents[28], 0);
  EXPECT_EQ(piParents[42], 1);

  RwStream* pIn = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  RwUInt32 uLength = 0;
  ASSERT_TRUE(RwStreamFindChunk(pIn, rwID_FRAMELIST, &uLength, nullptr));
  RwFrameList sRead;
  ASSERT_NE(RwFrameListStreamRead(pIn, &sRead), nullptr);
  RwStreamClose(pIn, &sMemory);
  ASSERT_EQ(sRead.iNumFrames, 4);
  EXPECT_EQ(RwFrameGetParent(sRead.ppFrames[3]), sRead.ppFrames[1]);
  EXPECT_EQ(RwFrameGetParent(sRead.ppFrames[1]), sRead.ppFrames[0]);
  EXPECT_EQ(sRead.ppFrames[1]->sModelling.pos.z, 3.0f);
  EXPECT_EQ(sRead.ppFrames[1]->sModelling.flags, static_cast<RwUInt32>(rwMATRIXTYPEORTHONORMAL));
  ExpectPos(RwFrameGetLTM(sRead.ppFrames[3]), 1.0f, 2.0f, 3.0f);
  // The hierarchy is destroyed first because its root is reached through the list's array.
  // Deinitialising releases the list and not the frames, so both calls are needed.
  RwFrameDestroyHierarchy(sRead.ppFrames[0]);
  RwFrameListDeinitialize(&sRead);
  RwFrameListDeinitialize(&sList);
  RwFrameDestroyHierarchy(s.pR);
}

// A frame-list chunk payload (after its header) of the given records.
std::vector<RwUInt8> FrameListPayload(const std::vector<std::pair<float, RwInt32>>& records, RwInt32 iCount,
                                      RwUInt32 uMatrixFlags = 3) {
  std::vector<RwUInt8> bytes;
  auto put32 = [&bytes](RwUInt32 u) {
    // Emits the lowest byte first whatever the host's byte order.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<RwUInt8>(u >> (8 * i)));
  };
  auto putFloat = [&put32](float f) {
    RwUInt32 u;
    std::memcpy(&u, &f, 4);
    put32(u);
  };
  put32(rwID_STRUCT);
  // Four bytes of count plus 56 per record: 48 of matrix, 4 of parent and 4 of flags. Two records
  // give 116.
  put32(4 + 56 * static_cast<RwUInt32>(records.size()));
  put32(RwLibraryStampMake(rwLIBRARYVERSION, rwLIBRARYBUILD));
  put32(static_cast<RwUInt32>(iCount));
  for (const auto& r : records) {
    const float fScale = r.first;
    const float afAxes[12] = {fScale, 0, 0, 0, fScale, 0, 0, 0, fScale, 0, 0, 0};
    for (float f : afAxes) putFloat(f);
    put32(static_cast<RwUInt32>(r.second));
    put32(uMatrixFlags);
  }
  // One empty extension chunk per frame follows the struct, after all the records and not between
  // them.
  for (size_t i = 0; i < records.size(); ++i) {
    put32(rwID_EXTENSION);
    put32(0);
    put32(RwLibraryStampMake(rwLIBRARYVERSION, rwLIBRARYBUILD));
  }
  return bytes;
}

// Reads straight away without RwStreamFindChunk, since the payload starts after the frame-list
// header. The stream works on the vector's own bytes, which must not be resized meanwhile.
RwFrameList* ReadFrameList(std::vector<RwUInt8>& bytes, RwFrameList* pList) {
  RwMemory sMemory = {bytes.data(), static_cast<RwUInt32>(bytes.size())};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  RwFrameList* pResult = RwFrameListStreamRead(pStream, pList);
  RwStreamClose(pStream, &sMemory);
  return pResult;
}

// Both records claim flags 3. The unscaled one keeps them, while the one scaled by 2 gets 0
// because its axes are not of unit length.
TEST_F(FrameTest, FrameRecordFlagsComeFromTheNumbers) {
  // A record scaled by 2 claims orthonormal flags; the reader does not believe it.
  std::vector<RwUInt8> bytes = FrameListPayload({{1.0f, -1}, {2.0f, 0}}, 2, 3);
  RwFrameList sList;
  ASSERT_NE(ReadFrameList(bytes, &sList), nullptr);
  EXPECT_EQ(sList.ppFrames[0]->sModelling.flags, 3u);
  EXPECT_EQ(sList.ppFrames[1]->sModelling.flags, 0u);
  RwFrameDestroyHierarchy(sList.ppFrames[0]);
  RwFrameListDeinitialize(&sList);
}

TEST_F(FrameTest, BadFrameListsFailWithoutLeavingFrames) {
  struct Case {
    const char* pszName;
    std::vector<RwUInt8> bytes;
  };
  std::vector<RwUInt8> shortRecord = FrameListPayload({{1.0f, -1}, {1.0f, 0}}, 2);
  // Keeps the struct header, the count, the first record and 30 of the second record's 56 bytes,
  // while the struct header still claims 116 bytes.
  shortRecord.resize(12 + 4 + 56 + 30);
  std::vector<RwUInt8> missingExtension = FrameListPayload({{1.0f, -1}, {1.0f, 0}}, 2);
  // Cuts off the last 12-byte extension header, leaving one extension for two frames.
  missingExtension.resize(missingExtension.size() - 12);
  // Each case breaks one rule. With count 2 and one record, for instance, the struct holds 60
  // bytes where 116 are needed; in "parent not earlier", record 1 names itself as its parent.
  const Case aCases[] = {
      {"count beyond the struct", FrameListPayload({{1.0f, -1}}, 2)},
      {"negative count", FrameListPayload({{1.0f, -1}}, -1)},
      {"huge count", FrameListPayload({{1.0f, -1}}, 0x7FFFFFFF)},
      {"parent not earlier", FrameListPayload({{1.0f, -1}, {1.0f, 1}}, 2)},
      {"parent below -1", FrameListPayload({{1.0f, -1}, {1.0f, -2}}, 2)},
      {"short record", shortRecord},
      {"missing extension", missingExtension},
  };
  for (const Case& c : aCases) {
    std::vector<RwUInt8> bytes = c.bytes;
    RwFrameList sList = {nullptr, 0};
    EXPECT_EQ(ReadFrameList(bytes, &sList), nullptr) << c.pszName;
    EXPECT_EQ(sList.ppFrames, nullptr) << c.pszName;
    // Frames built before the failure was found must be gone, and one left on the dirty list would
    // show here.
    EXPECT_EQ(DirtyListLength(), 0) << c.pszName;
    TakeError();
  }
}

TEST_F(FrameTest, FrameListFromAStreamWithAnOldStampFails) {
  std::vector<RwUInt8> bytes = FrameListPayload({{1.0f, -1}}, 1);
  const RwUInt32 uOld = RwLibraryStampMake(0x30000, 0);  // below the window
  // The stamp is the third word of the struct header, after the type and the size, hence offset 8.
  std::memcpy(bytes.data() + 8, &uOld, 4);
  RwFrameList sList = {nullptr, 0};
  EXPECT_EQ(ReadFrameList(bytes, &sList), nullptr);
}

// Setting a new frame on an attached object takes it off the old frame's list without an explicit
// release. It is then synchronised once, through the new frame only.
TEST_F(FrameTest, ObjectsMoveBetweenFrames) {
  RwFrame* pFirst = RwFrameCreate();
  RwFrame* pSecond = RwFrameCreate();
  CountedObject sObject;
  Attach(&sObject, pFirst);
  RwObjectHasFrameSetFrame(&sObject.sHeader, pSecond);
  EXPECT_TRUE(RwLinkListEmpty(&pFirst->sObjectList));
  EXPECT_FALSE(RwLinkListEmpty(&pSecond->sObjectList));
  EXPECT_EQ(RwObjectHasFrameGetFrame(&sObject.sHeader), pSecond);
  RwFrameSyncDirty();
  EXPECT_EQ(sObject.iSyncs, 1);
  RwObjectHasFrameReleaseFrame(&sObject.sHeader);
  EXPECT_TRUE(RwLinkListEmpty(&pSecond->sObjectList));
  RwFrameDestroy(pFirst);
  RwFrameDestroy(pSecond);
}

// The vector is valid in each call, so the null frame is the only reason for the null result.
TEST_F(FrameTest, NullFramesAreRefusedByTheTransforms) {
  const RwV3d v = {1.0f, 1.0f, 1.0f};
  EXPECT_EQ(RwFrameGetMatrix(nullptr), nullptr);
  EXPECT_EQ(RwFrameGetLTM(nullptr), nullptr);
  EXPECT_EQ(RwFrameTranslate(nullptr, &v, rwCOMBINEREPLACE), nullptr);
  EXPECT_EQ(RwFrameRotate(nullptr, &v, 10.0f, rwCOMBINEREPLACE), nullptr);
  EXPECT_EQ(RwFrameScale(nullptr, &v, rwCOMBINEREPLACE), nullptr);
}

// Needs no running engine, so it is a plain TEST. No single point supplies the whole box: the x
// range comes from the second and third points, and the z range from the first two.
TEST(BBoxTest, BoxesGrowToTheirPointsAndContainTheirBoundaries) {
  const RwV3d aPoints[] = {{1, 2, 3}, {-1, 5, 0}, {4, -2, 1}};
  RwBBox sBox;
  RwBBoxCalculate(&sBox, aPoints, 3);
  EXPECT_EQ(sBox.inf.x, -1.0f);
  EXPECT_EQ(sBox.inf.y, -2.0f);
  EXPECT_EQ(sBox.inf.z, 0.0f);
  EXPECT_EQ(sBox.sup.x, 4.0f);
  EXPECT_EQ(sBox.sup.y, 5.0f);
  EXPECT_EQ(sBox.sup.z, 3.0f);
  const RwV3d vCorner = {4, 5, 3};
  const RwV3d vOutside = {4.001f, 0, 1};
  // This corner equals sup on all three axes, so the limits count as inside. The other point is
  // only 0.001 beyond on x, and one axis is enough to exclude it.
  EXPECT_TRUE(RwBBoxContainsPoint(&sBox, &vCorner));
  EXPECT_FALSE(RwBBoxContainsPoint(&sBox, &vOutside));
}

}  // namespace
