/*
 * Runs animation chunks through the RtAnim reader and interpolator on a freshly started engine and
 * checks the outcome by value, error code, log line and allocation count. AnimTestChunk builds the
 * bytes, ReadChunk turns them into an animation, StartWalk puts that on a two-node interpolator,
 * and the tests then move its time and look at it through Pair and Value. The fixture owns the
 * animation and interpolator held in its two members and frees them before the engine goes down.
 * Playback tests lean on kWalkKeys, where a node's value is a straight line in time, so the
 * expected numbers follow from the clock alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/src/rwcore.h"
#include "engine/tool/anim/anim.h"
#include "tests/engine_tool_anim/anim_test_scheme.h"
#include "tests/support/counted_memory.h"
#include "tests/support/log_capture.h"

namespace {

RwError AnimTakeError() {
  // Also called with its result ignored, to drop an error a step has recorded so that it does not
  // count against a later check.
  RwError sError;
  RwErrorGet(&sError);
  return sError;
}

// Two nodes over one second, each node's value 10 t (node 0) and 100 + 10 t (node 1):
//   0: node 0 at 0      1: node 1 at 0      2: node 0 at 0.5    3: node 1 at 0.3
//   4: node 1 at 0.6 (after 3, at 0.3)      5: node 0 at 1 (after 2, at 0.5)
//   6: node 1 at 1 (after 4, at 0.6)
const std::vector<AnimTestKey> kWalkKeys = {
    {0.0f, 0.0f, -1}, {0.0f, 100.0f, -1}, {0.5f, 5.0f, 0},   {0.3f, 103.0f, 1},
    {0.6f, 106.0f, 3}, {1.0f, 10.0f, 2},  {1.0f, 110.0f, 4},
};

class AnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: the animation plugin is attached between init and open, and the scheme is
    // registered once the engine runs. An ASSERT that fails here skips the test body, but TearDown
    // still runs.
    RwEngineOpenParams sParams = {nullptr};
    ASSERT_TRUE(RwEngineInit(CountedMemoryFunctions(), 0, 0x180000));
    ASSERT_TRUE(RtAnimInitialize());
    ASSERT_TRUE(RwEngineOpen(&sParams));
    ASSERT_TRUE(RwEngineStart());
    const RtAnimInterpolatorInfo sInfo = AnimTestSchemeInfo();
    ASSERT_TRUE(RtAnimRegisterInterpolationScheme(&sInfo));
    // The call counter and the error belong to the process, not to the fixture, so both are
    // cleared for each test.
    AnimTestResetInterpolateCalls();
    AnimTakeError();
  }
  void TearDown() override {
    // The interpolator goes first because its frames point at key frames inside the animation. A
    // member is null when the test made none or has already destroyed it and cleared the pointer.
    if (m_pInterp != nullptr) {
      RtAnimInterpolatorDestroy(m_pInterp);
    }
    if (m_pAnim != nullptr) {
      RtAnimAnimationDestroy(m_pAnim);
    }
    // The engine comes down last, after what was allocated through it. A test that stops the
    // engine itself must therefore bring one up again before it ends.
    RwEngineStop();
    RwEngineClose();
    RwEngineTerm();
  }

  static RtAnimAnimation* ReadChunk(const std::vector<uint8_t>& aChunk) {
    // RwMemory takes a writable pointer while the parameter is const, hence the copy. It has to
    // outlive the stream, which is closed before the return.
    std::vector<uint8_t> aCopy(aChunk);
    RwMemory sMemory = {aCopy.data(), static_cast<RwUInt32>(aCopy.size())};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
    if (pStream == nullptr) {
      return nullptr;
    }
    RtAnimAnimation* pAnim = nullptr;
    // Finding the chunk consumes its header, so the reader starts at the payload. A null result
    // can mean an unopened stream, no such chunk or a refused animation; tests that care which
    // look at the error or the log.
    if (RwStreamFindChunk(pStream, rwID_ANIMANIMATION, nullptr, nullptr)) {
      pAnim = RtAnimAnimationStreamRead(pStream);
    }
    RwStreamClose(pStream, nullptr);
    return pAnim;
  }

  // Reads kWalkKeys (or the given keys) and starts them on a two-node interpolator.
  void StartWalk(const std::vector<AnimTestKey>& aKeys = kWalkKeys, float fDuration = 1.0f) {
    // Overwrites both members without freeing them, so a test that starts a second walk must
    // destroy and clear the first. A failed ASSERT leaves only this function, not the calling
    // test.
    m_pAnim = ReadChunk(AnimTestChunk(fDuration, aKeys));
    ASSERT_NE(m_pAnim, nullptr);
    m_pInterp = RtAnimInterpolatorCreate(2, sizeof(AnimTestKeyFrame));
    ASSERT_NE(m_pInterp, nullptr);
    ASSERT_TRUE(RtAnimInterpolatorSetCurrentAnim(m_pInterp, m_pAnim));
  }

  float Value(int iNode) {
    // The cast holds because the scheme's frame begins with the header the library works on;
    // fValue is what the scheme's last interpolation or the start wrote there.
    return static_cast<AnimTestInterpFrame*>(RtAnimInterpolatorGetInterpFrame(m_pInterp, iNode))->fValue;
  }
  // Node's pair as key-frame indices.
  std::pair<long, long> Pair(int iNode) {
    // The difference from the first key frame gives an array index: {2, 5} for node 0 means it
    // runs between its keys at 0.5 and 1. The interpolator must be playing m_pAnim, or the
    // subtraction is between unrelated arrays.
    const RtAnimInterpFrameHeader* pPair =
        static_cast<const RtAnimInterpFrameHeader*>(RtAnimInterpolatorGetInterpFrame(m_pInterp, iNode));
    const AnimTestKeyFrame* pBase = static_cast<const AnimTestKeyFrame*>(m_pAnim->pFrames);
    return {static_cast<const AnimTestKeyFrame*>(pPair->pKeyFrame1) - pBase,
            static_cast<const AnimTestKeyFrame*>(pPair->pKeyFrame2) - pBase};
  }

  RtAnimAnimation* m_pAnim = nullptr;
  RtAnimInterpolator* m_pInterp = nullptr;
};

// Callback counters; the data pointer is the counter.
RtAnimInterpolator* AnimCountAndKeep(RtAnimInterpolator* pInterp, void* pData) {
  // Answering the interpolator keeps the callback registered.
  ++*static_cast<int*>(pData);
  return pInterp;
}
// The counterpart that answers null, which takes the callback off after its first call.
RtAnimInterpolator* AnimCountAndDrop(RtAnimInterpolator*, void* pData) {
  ++*static_cast<int*>(pData);
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Schemes

TEST_F(AnimTest, SchemeTableHoldsSixteenAndRefusesDuplicatesAndTheSeventeenth) {
  // SetUp has already registered this ID, so registering it again must fail as a duplicate.
  RtAnimInterpolatorInfo sInfo = AnimTestSchemeInfo();
  ASSERT_FALSE(RtAnimRegisterInterpolationScheme(&sInfo));
  RwError sError = AnimTakeError();
  EXPECT_EQ(sError.iPluginID, static_cast<RwInt32>(rwID_ANIMPLUGIN));
  EXPECT_EQ(sError.iErrorCode, E_RT_ANIM_SCHEMEEXISTS);

  for (RwInt32 iID = 1; iID < rtANIMMAXSCHEMES; ++iID) {  // 15 more: the table is full
    // Only the ID changes while the functions stay the same, so it is the ID that makes a
    // duplicate. The IDs 1 to 15 keep clear of the fixture's 0x7E.
    sInfo.iTypeID = iID;
    ASSERT_TRUE(RtAnimRegisterInterpolationScheme(&sInfo)) << iID;
  }
  // An ID not used so far, so that the refusal can only come from the full table and not from a
  // duplicate.
  sInfo.iTypeID = 1000;
  EXPECT_FALSE(RtAnimRegisterInterpolationScheme(&sInfo));
  sError = AnimTakeError();
  EXPECT_EQ(sError.iPluginID, static_cast<RwInt32>(rwID_ANIMPLUGIN));
  EXPECT_EQ(sError.iErrorCode, E_RT_ANIM_SCHEMESFULL);
  // The refused scheme must not be found, while the last one that did fit must be.
  EXPECT_EQ(RtAnimGetInterpolatorInfo(1000), nullptr);
  EXPECT_NE(RtAnimGetInterpolatorInfo(15), nullptr);
}

TEST_F(AnimTest, EngineRestartEmptiesTheSchemeTable) {
  // Undoes SetUp's start and then repeats its order of calls, which also leaves TearDown a running
  // engine to stop.
  RwEngineStop();
  RwEngineClose();
  RwEngineTerm();
  RwEngineOpenParams sParams = {nullptr};
  ASSERT_TRUE(RwEngineInit(nullptr, 0, 0x180000));
  ASSERT_TRUE(RtAnimInitialize());
  ASSERT_TRUE(RwEngineOpen(&sParams));
  ASSERT_TRUE(RwEngineStart());
  // Looked up before the scheme is registered again. Had the entry survived the restart, the
  // registration below would fail as a duplicate too.
  EXPECT_EQ(RtAnimGetInterpolatorInfo(kAnimTestSchemeID), nullptr);
  const RtAnimInterpolatorInfo sInfo = AnimTestSchemeInfo();
  EXPECT_TRUE(RtAnimRegisterInterpolationScheme(&sInfo));
}

TEST_F(AnimTest, KeyFrameCallBacksComeFromTheNamedScheme) {
  RtAnimInterpolator* pInterp = RtAnimInterpolatorCreate(3, 64);
  ASSERT_NE(pInterp, nullptr);
  EXPECT_EQ(pInterp->iNumNodes, 3);
  EXPECT_EQ(pInterp->iMaxKeyFrameSize, 64);
  EXPECT_EQ(pInterp->iCurrentKeyFrameSize, 64);
  // A callback time of -1 stands for no time callback; the same value returns when a callback is
  // dropped.
  EXPECT_EQ(pInterp->fTimeCallBackTime, -1.0f);
  EXPECT_EQ(pInterp->pSelf, pInterp);
  EXPECT_EQ(pInterp->pCurrentAnim, nullptr);

  // No scheme has ID 99. The failed call must leave the callbacks unset, which the null
  // pfnInterpolate shows.
  EXPECT_FALSE(RtAnimInterpolatorSetKeyFrameCallBacks(pInterp, 99));
  const RwError sError = AnimTakeError();
  EXPECT_EQ(sError.iPluginID, static_cast<RwInt32>(rwID_ANIMPLUGIN));
  EXPECT_EQ(sError.iErrorCode, E_RT_ANIM_NOSCHEME);
  EXPECT_EQ(pInterp->pfnInterpolate, nullptr);

  EXPECT_TRUE(RtAnimInterpolatorSetKeyFrameCallBacks(pInterp, kAnimTestSchemeID));
  EXPECT_EQ(pInterp->pfnInterpolate, AnimTestSchemeInfo().pfnInterpolate);
  // Held in a local and not in the fixture's member, so TearDown would not free it.
  RtAnimInterpolatorDestroy(pInterp);
}

// ---------------------------------------------------------------------------------------
// Reading

TEST_F(AnimTest, ReadsAnimationAndResolvesPredecessors) {
  // The long form of AnimTestChunk is used to set the flags, which the short form does not take;
  // 0x55 must come through unchanged.
  const std::vector<uint8_t> aChunk = AnimTestChunk(rtANIMSTREAMCURRENTVERSION, kAnimTestSchemeID, 7, 0x55, 1.0f,
                                                    kWalkKeys);
  m_pAnim = ReadChunk(aChunk);
  ASSERT_NE(m_pAnim, nullptr);
  EXPECT_EQ(m_pAnim->pInterpInfo, RtAnimGetInterpolatorInfo(kAnimTestSchemeID));
  EXPECT_EQ(m_pAnim->iNumFrames, 7);
  EXPECT_EQ(m_pAnim->iFlags, 0x55);
  EXPECT_EQ(m_pAnim->fDuration, 1.0f);
  const AnimTestKeyFrame* pFrames = static_cast<const AnimTestKeyFrame*>(m_pAnim->pFrames);
  // The stream's -1 becomes a null pointer, and key 6, written with predecessor 4, points at
  // element 4 of the same array.
  EXPECT_EQ(pFrames[0].sHeader.pPrevFrame, nullptr);
  EXPECT_EQ(pFrames[6].sHeader.pPrevFrame, &pFrames[4]);
  EXPECT_EQ(pFrames[6].sHeader.fTime, 1.0f);
  EXPECT_EQ(pFrames[3].fValue, 103.0f);
}

TEST_F(AnimTest, AnotherVersionIsNotReadAndRecordsNothing) {
  // SetUp emptied the error, so finding none afterwards shows that the reader turned the version
  // down without recording one.
  EXPECT_EQ(ReadChunk(AnimTestChunk(0x101, kAnimTestSchemeID, 7, 0, 1.0f, kWalkKeys)), nullptr);
  EXPECT_EQ(AnimTakeError().iErrorCode, E_RW_NOERROR);
}

TEST_F(AnimTest, UnknownSchemeIsNotRead) {
  // The version is right and only the scheme ID is unknown: the fixture registers 0x7E alone.
  EXPECT_EQ(ReadChunk(AnimTestChunk(rtANIMSTREAMCURRENTVERSION, 0x55, 7, 0, 1.0f, kWalkKeys)), nullptr);
  const RwError sError = AnimTakeError();
  EXPECT_EQ(sError.iPluginID, static_cast<RwInt32>(rwID_ANIMPLUGIN));
  EXPECT_EQ(sError.iErrorCode, E_RT_ANIM_NOSCHEME);
}

// Headers that cannot be right are refused with a log line before anything is allocated.
TEST_F(AnimTest, ImpossibleHeadersAreRefusedBeforeAnyAllocation) {
  const float kInf = std::numeric_limits<float>::infinity();
  // Each case spoils one header field. pszLogged is the part of the log line that tells the two
  // reasons apart, so a case refused for the wrong reason fails.
  struct Case {
    const char* pszWhat;
    int32_t iNumFrames;
    float fDuration;
    const char* pszLogged;
  };
  // The payload has 7 keys of 12 bytes, 84 in all; 8 keys would need 96. 0x7FFFFFFF keys of 12
  // bytes give a product beyond 32 bits, which must not wrap round to a size that seems to fit.
  const Case aCases[] = {
      {"negative count", -7, 1.0f, "key frames do not fit"},
      {"no key frames", 0, 1.0f, "key frames do not fit"},
      {"one more than the payload holds", 8, 1.0f, "key frames do not fit"},
      {"a count that overflows the array", 0x7FFFFFFF, 1.0f, "key frames do not fit"},
      {"zero duration", 7, 0.0f, "is not a positive time"},
      {"negative duration", 7, -1.0f, "is not a positive time"},
      {"infinite duration", 7, kInf, "is not a positive time"},
      {"NaN duration", 7, std::nanf(""), "is not a positive time"},
  };
  LogCapture sLog;
  ASSERT_TRUE(sLog.Listening());
  for (const Case& sCase : aCases) {
    std::vector<uint8_t> aChunk =
        AnimTestChunk(rtANIMSTREAMCURRENTVERSION, kAnimTestSchemeID, sCase.iNumFrames, 0, sCase.fDuration, kWalkKeys);
    // The stream is opened by hand instead of through ReadChunk so that the count can be taken
    // between finding the chunk and reading it.
    RwMemory sMemory = {aChunk.data(), static_cast<RwUInt32>(aChunk.size())};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
    ASSERT_NE(pStream, nullptr);
    ASSERT_TRUE(RwStreamFindChunk(pStream, rwID_ANIMANIMATION, nullptr, nullptr));
    // Taken after the stream is open, because opening it may allocate; from here on the reader may
    // not allocate at all.
    const int iAllocsBefore = TheCountedMemory().iAllocs;
    EXPECT_EQ(RtAnimAnimationStreamRead(pStream), nullptr) << sCase.pszWhat;
    EXPECT_EQ(TheCountedMemory().iAllocs, iAllocsBefore) << sCase.pszWhat;
    RwStreamClose(pStream, nullptr);
    bool bLogged = false;
    // The function name and the reason have to stand in the same line; two separate lines with one
    // each do not count.
    for (const std::string& sLine : sLog.Take()) {
      bLogged = bLogged || (sLine.find("RtAnimAnimationStreamRead") != std::string::npos &&
                            sLine.find(sCase.pszLogged) != std::string::npos);
    }
    EXPECT_TRUE(bLogged) << sCase.pszWhat;
  }
}

// A key-frame count the file cannot hold is refused before the array is made: read from a
// file stream, and read by name with a chunk length claiming room for it.
TEST_F(AnimTest, KeyFrameCountsBeyondTheFileAreRefusedBeforeAllocating) {
  // 0x01000000 keys of 12 bytes would be 201326592 bytes, while the file holds 84 bytes of keys.
  std::vector<uint8_t> aChunk =
      AnimTestChunk(rtANIMSTREAMCURRENTVERSION, kAnimTestSchemeID, 0x01000000, 0, 1.0f, kWalkKeys);
  // Bytes 4 to 7 of a chunk header are its length. With nearly 4 GB claimed there, the count fits
  // the chunk, and only the real size of the file can show it to be wrong.
  const uint32_t uClaimed = 0xFFFFFF00u;
  std::memcpy(aChunk.data() + 4, &uClaimed, 4);
  LogCapture sLog;
  std::FILE* pTemp = std::tmpfile();
  ASSERT_NE(pTemp, nullptr);
  ASSERT_EQ(std::fwrite(aChunk.data(), 1, aChunk.size(), pTemp), aChunk.size());
  // Writing left the position at the end, and C requires a repositioning between writing to a file
  // and reading from it.
  std::rewind(pTemp);
  RwStream* pStream = RwStreamOpen(rwSTREAMFILE, rwSTREAMREAD, pTemp);
  ASSERT_NE(pStream, nullptr);
  ASSERT_TRUE(RwStreamFindChunk(pStream, rwID_ANIMANIMATION, nullptr, nullptr));
  // Marks the allocations made so far. Small ones are allowed after it, unlike in the test above;
  // one of 4096 bytes or more would mean the key array was attempted.
  size_t uMark = TheCountedMemory().auSizes.size();
  EXPECT_EQ(RtAnimAnimationStreamRead(pStream), nullptr);
  EXPECT_LT(CountedMemoryLargestSince(uMark), 4096u);
  EXPECT_TRUE(sLog.Saw("key frames do not fit"));
  // The stream works on the test's own FILE, so it is closed first and the file after it.
  RwStreamClose(pStream, nullptr);
  std::fclose(pTemp);

  std::FILE* pFile = std::fopen("huge_count.anm", "wb");
  ASSERT_NE(pFile, nullptr);
  ASSERT_EQ(std::fwrite(aChunk.data(), 1, aChunk.size(), pFile), aChunk.size());
  std::fclose(pFile);
  // Reading by name opens its own stream, so this mark stands before that and the limit covers the
  // opening as well.
  uMark = TheCountedMemory().auSizes.size();
  EXPECT_EQ(RtAnimAnimationRead("huge_count.anm"), nullptr);
  EXPECT_LT(CountedMemoryLargestSince(uMark), 4096u);
  EXPECT_TRUE(sLog.Saw("key frames do not fit"));
  std::remove("huge_count.anm");
  AnimTakeError();
}

// Bad key frames are the scheme's to find; the animation is then not returned, and nothing
// it took is kept.
TEST_F(AnimTest, KeyFramesTheSchemeRefusesGiveNoAnimation) {
  std::vector<AnimTestKey> aLater = kWalkKeys;
  aLater[4].iPrev = 5;  // a predecessor later in the array
  std::vector<uint8_t> aShort = AnimTestChunk(1.0f, kWalkKeys);
  // Leaves 7 of the last key's 12 bytes, while the header still promises seven whole keys.
  aShort.resize(aShort.size() - 5);
  // Both reads must bring the number of live blocks back to this value, whatever they had
  // allocated before they failed.
  const int iLiveBefore = TheCountedMemory().iLive;
  LogCapture sLog;
  EXPECT_EQ(ReadChunk(AnimTestChunk(1.0f, aLater)), nullptr);
  EXPECT_TRUE(sLog.Saw("could not be read"));
  EXPECT_EQ(ReadChunk(aShort), nullptr);
  EXPECT_EQ(TheCountedMemory().iLive, iLiveBefore);
}

TEST_F(AnimTest, ReadsTheFirstAnimationChunkOfANamedFile) {
  // With no keys, duration 0 and an unregistered scheme, this chunk could not be read as an
  // animation. Getting a duration of 2 and 7 frames therefore shows that the reader went past it.
  std::vector<uint8_t> aFile = AnimTestChunk(0x100, 0x99, 0, 0, 0.0f, {});  // another chunk type first
  // The chunk type comes first in the header, low byte first, so changing byte 0 turns the chunk
  // into a struct.
  aFile[0] = rwID_STRUCT;
  const std::vector<uint8_t> aAnim = AnimTestChunk(2.0f, kWalkKeys);
  aFile.insert(aFile.end(), aAnim.begin(), aAnim.end());
  FILE* pFile = std::fopen("walk.anm", "wb");
  ASSERT_NE(pFile, nullptr);
  ASSERT_EQ(std::fwrite(aFile.data(), 1, aFile.size(), pFile), aFile.size());
  std::fclose(pFile);
  // This file opens but holds no chunk, a different failure from the name below that cannot be
  // opened.
  pFile = std::fopen("empty.anm", "wb");
  ASSERT_NE(pFile, nullptr);
  std::fclose(pFile);

  m_pAnim = RtAnimAnimationRead("walk.anm");
  ASSERT_NE(m_pAnim, nullptr);
  EXPECT_EQ(m_pAnim->fDuration, 2.0f);
  EXPECT_EQ(m_pAnim->iNumFrames, 7);

  LogCapture sLog;
  EXPECT_EQ(RtAnimAnimationRead("empty.anm"), nullptr);
  EXPECT_TRUE(sLog.Saw("RtAnimAnimationRead"));
  EXPECT_EQ(RtAnimAnimationRead("missing.anm"), nullptr);
}

// ---------------------------------------------------------------------------------------
// Playing

TEST_F(AnimTest, StartingTakesEachNodesFirstPair) {
  StartWalk();
  EXPECT_EQ(m_pInterp->pCurrentAnim, m_pAnim);
  EXPECT_EQ(m_pInterp->fCurrentTime, 0.0f);
  EXPECT_EQ(m_pInterp->iCurrentKeyFrameSize, static_cast<RwInt32>(sizeof(AnimTestKeyFrame)));
  // The first two keys of each node lead the array: keys 0 and 1 open the pairs, 2 and 3 close
  // them. A start uses up 2 x 2 keys, which is why the next one to take is key 4.
  EXPECT_EQ(Pair(0), std::make_pair(0L, 2L));
  EXPECT_EQ(Pair(1), std::make_pair(1L, 3L));
  EXPECT_EQ(Value(0), 0.0f);  // copied from the first key frames
  EXPECT_EQ(Value(1), 100.0f);
  EXPECT_EQ(m_pInterp->pNextFrame, RtAnimAnimationGetKeyFrame(m_pAnim, 4));
}

TEST_F(AnimTest, StartingSomeNodesLeavesTheOthersAsTheyWere) {
  // After some play, a start of node 1 alone (or of a range reaching past the last node)
  // gives it its first pair and value and leaves node 0 where play left it; the
  // interpolator is started over as a whole start starts it. An empty range starts no node.
  struct Case {
    // iFirst is included and iLast is not, and the range is cut to the nodes there are: {1, 9}
    // starts node 1 alone, {-3, 9} starts both and {2, 2} none.
    RwInt32 iFirst, iLast;
    bool bNode0, bNode1;
  };
  for (const Case& c : {Case{1, 2, false, true}, Case{1, 9, false, true}, Case{0, 1, true, false},
                        Case{2, 2, false, false}, Case{-3, 9, true, true}}) {
    StartWalk();
    // At 0.7 the pairs are {2, 5} and {4, 6} with values 7 and 107, all different from a fresh
    // start, so a node that was restarted can be told from one left alone.
    ASSERT_TRUE(RtAnimInterpolatorAddAnimTime(m_pInterp, 0.7f));
    const std::pair<long, long> sPlayed0 = Pair(0), sPlayed1 = Pair(1);
    const float fPlayed0 = Value(0), fPlayed1 = Value(1);
    ASSERT_TRUE(RtAnimInterpolatorSetCurrentAnimNodes(m_pInterp, m_pAnim, c.iFirst, c.iLast));
    // The clock and the next key start over in every case, even for the empty range.
    EXPECT_EQ(m_pInterp->fCurrentTime, 0.0f);
    EXPECT_EQ(m_pInterp->pNextFrame, RtAnimAnimationGetKeyFrame(m_pAnim, 4));
    EXPECT_EQ(Pair(0), c.bNode0 ? std::make_pair(0L, 2L) : sPlayed0) << c.iFirst << " " << c.iLast;
    EXPECT_EQ(Value(0), c.bNode0 ? 0.0f : fPlayed0) << c.iFirst << " " << c.iLast;
    EXPECT_EQ(Pair(1), c.bNode1 ? std::make_pair(1L, 3L) : sPlayed1) << c.iFirst << " " << c.iLast;
    EXPECT_EQ(Value(1), c.bNode1 ? 100.0f : fPlayed1) << c.iFirst << " " << c.iLast;
    // The next StartWalk overwrites the members, and TearDown frees what they still hold, so they
    // are destroyed and cleared in each round.
    RtAnimInterpolatorDestroy(m_pInterp);
    RtAnimAnimationDestroy(m_pAnim);
    m_pInterp = nullptr;
    m_pAnim = nullptr;
  }
}

TEST_F(AnimTest, PlayingForwardTakesKeyFramesInArrayOrder) {
  StartWalk();
  struct Step {
    float fAdd;
    float fTime;
    std::pair<long, long> sPair0, sPair1;
  };
  // A key is taken once the time has passed its predecessor's. At 0.4 node 1 is past key 3 at 0.3
  // and takes key 4; at 0.7 keys 5 and 6 follow, as their predecessors lie at 0.5 and 0.6. By 0.95
  // no key is left to take, so the pairs stay.
  const Step aSteps[] = {
      {0.2f, 0.2f, {0, 2}, {1, 3}},
      {0.2f, 0.4f, {0, 2}, {3, 4}},
      {0.3f, 0.7f, {2, 5}, {4, 6}},
      {0.25f, 0.95f, {2, 5}, {4, 6}},
  };
  for (const Step& sStep : aSteps) {
    ASSERT_TRUE(RtAnimInterpolatorAddAnimTime(m_pInterp, sStep.fAdd));
    EXPECT_NEAR(m_pInterp->fCurrentTime, sStep.fTime, 1e-6f);
    // The values lie on one line whichever pair they come from, so a wrong pair could still give
    // the right value; the pairs are compared for that reason.
    EXPECT_EQ(Pair(0), sStep.sPair0) << sStep.fTime;
    EXPECT_EQ(Pair(1), sStep.sPair1) << sStep.fTime;
    EXPECT_NEAR(Value(0), 10.0f * sStep.fTime, 1e-4f);
    EXPECT_NEAR(Value(1), 100.0f + 10.0f * sStep.fTime, 1e-4f);
  }
}

TEST_F(AnimTest, AddingPastTheEndWrapsAndCallsBothCallBacksOnce) {
  StartWalk();
  int iTimeCalls = 0;
  int iLoopCalls = 0;
  RtAnimInterpolatorSetAnimCallBack(m_pInterp, AnimCountAndKeep, 0.25f, &iTimeCalls);
  RtAnimInterpolatorSetAnimLoopCallBack(m_pInterp, AnimCountAndKeep, &iLoopCalls);
  // 2.5 over a duration of 1 leaves 0.5. The end is passed twice and so is 0.25, yet each callback
  // is called once for the whole step.
  ASSERT_TRUE(RtAnimInterpolatorAddAnimTime(m_pInterp, 2.5f));
  EXPECT_FLOAT_EQ(m_pInterp->fCurrentTime, 0.5f);
  EXPECT_EQ(iLoopCalls, 1);
  EXPECT_EQ(iTimeCalls, 1);
  EXPECT_NEAR(Value(0), 5.0f, 1e-4f);
  EXPECT_NEAR(Value(1), 105.0f, 1e-4f);

  // Within the loop, across the end exactly once more, and to the end itself.
  ASSERT_TRUE(RtAnimInterpolatorAddAnimTime(m_pInterp, 0.5f));
  EXPECT_FLOAT_EQ(m_pInterp->fCurrentTime, 1.0f);
  // Landing exactly on the end is not passing it: the time stays 1 and no loop is counted.
  EXPECT_EQ(iLoopCalls, 1);
  EXPECT_EQ(iTimeCalls, 1);
  ASSERT_TRUE(RtAnimInterpolatorAddAnimTime(m_pInterp, 0.1f));
  // 1.0 + 0.1 wraps to 0.1, which counts a loop but does not reach the time callback at 0.25.
  EXPECT_NEAR(m_pInterp->fCurrentTime, 0.1f, 1e-6f);
  EXPECT_EQ(iLoopCalls, 2);
  EXPECT_EQ(iTimeCalls, 1);
}

TEST_F(AnimTest, AddingNothingOrANegativeTimeDoesNothing) {
  StartWalk();
  int iTimeCalls = 0;
  int iLoopCalls = 0;
  ASSERT_TRUE(RtAnimInterpolatorAddAnimTime(m_pInterp, 0.4f));
  // Set to the current time itself, so a zero step that counted as passing it would show up.
  RtAnimInterpolatorSetAnimCallBack(m_pInterp, AnimCountAndKeep, 0.4f, &iTimeCalls);
  RtAnimInterpolatorSetAnimLoopCallBack(m_pInterp, AnimCountAndKeep, &iLoopCalls);
  AnimTestResetInterpolateCalls();
  // NaN and infinity are ignored like zero and negative steps. The call still answers TRUE, and
  // the zero interpolate count shows that the frames were not even computed again.
  for (float fAdd : {0.0f, -0.2f, -5.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
    EXPECT_TRUE(RtAnimInterpolatorAddAnimTime(m_pInterp, fAdd));
  }
  EXPECT_FLOAT_EQ(m_pInterp->fCurrentTime, 0.4f);
  EXPECT_EQ(AnimTestInterpolateCalls(), 0);
  EXPECT_EQ(iTimeCalls, 0);
  EXPECT_EQ(iLoopCalls, 0);
}

TEST_F(AnimTest, SettingAnEarlierTimeStepsEachNodeBack) {
  StartWalk();
  int iLoopCalls = 0;
  RtAnimInterpolatorSetAnimLoopCallBack(m_pInterp, AnimCountAndKeep, &iLoopCalls);
  ASSERT_TRUE(RtAnimInterpolatorSetCurrentTime(m_pInterp, 0.8f));
  EXPECT_EQ(Pair(0), std::make_pair(2L, 5L));
  EXPECT_EQ(Pair(1), std::make_pair(4L, 6L));

  // Going back follows the predecessors: node 0 needs one step, from {2, 5} to {0, 2}, and node 1
  // two, from {4, 6} through {3, 4} to {1, 3}.
  ASSERT_TRUE(RtAnimInterpolatorSetCurrentTime(m_pInterp, 0.2f));
  EXPECT_NEAR(m_pInterp->fCurrentTime, 0.2f, 1e-6f);
  EXPECT_EQ(iLoopCalls, 0);
  EXPECT_EQ(Pair(0), std::make_pair(0L, 2L));
  EXPECT_EQ(Pair(1), std::make_pair(1L, 3L));
  EXPECT_NEAR(Value(0), 2.0f, 1e-4f);
  EXPECT_NEAR(Value(1), 102.0f, 1e-4f);
  // After stepping back there is no next key on record; the forward step that follows has to work
  // it out again.
  EXPECT_EQ(m_pInterp->pNextFrame, nullptr);

  // The next forward step finds its place again from the start.
  ASSERT_TRUE(RtAnimInterpolatorAddAnimTime(m_pInterp, 0.5f));
  EXPECT_EQ(Pair(0), std::make_pair(2L, 5L));
  EXPECT_EQ(Pair(1), std::make_pair(4L, 6L));
  EXPECT_NEAR(Value(0), 7.0f, 1e-4f);
  EXPECT_NEAR(Value(1), 107.0f, 1e-4f);
  // Finding the place again from the start is no loop, so the loop callback stays silent.
  EXPECT_EQ(iLoopCalls, 0);
}

TEST_F(AnimTest, SettingANegativeTimeWrapsIntoTheLoopBefore) {
  StartWalk();
  int iLoopCalls = 0;
  int iTimeCalls = 0;
  RtAnimInterpolatorSetAnimLoopCallBack(m_pInterp, AnimCountAndKeep, &iLoopCalls);
  ASSERT_TRUE(RtAnimInterpolatorSetCurrentTime(m_pInterp, 0.8f));
  // Registered only after the move to 0.8, which would have passed 0.25 and added a call.
  RtAnimInterpolatorSetAnimCallBack(m_pInterp, AnimCountAndKeep, 0.25f, &iTimeCalls);
  ASSERT_TRUE(RtAnimInterpolatorSetCurrentTime(m_pInterp, -0.3f));
  // -0.3 + 1.0 gives 0.7: back from 0.8 across the start, then forward through the loop before to
  // 0.7.
  EXPECT_NEAR(m_pInterp->fCurrentTime, 0.7f, 1e-5f);
  EXPECT_EQ(iLoopCalls, 1);
  EXPECT_EQ(iTimeCalls, 1);  // passed once on the way back, not again by the replay
  EXPECT_NEAR(Value(0), 7.0f, 1e-3f);
  EXPECT_NEAR(Value(1), 107.0f, 1e-3f);
  EXPECT_EQ(Pair(0), std::make_pair(2L, 5L));
  EXPECT_EQ(Pair(1), std::make_pair(4L, 6L));
}

TEST_F(AnimTest, TimeCallBackFiresWhenPassedEitherWayAndGoesWhenItAnswersNull) {
  StartWalk();
  int iKept = 0;
  RtAnimInterpolatorSetAnimCallBack(m_pInterp, AnimCountAndKeep, 0.25f, &iKept);
  // The time goes 0.2, 0.3 and back to 0.2. The first step stops short of 0.25, and the other two
  // cross it, once in each direction.
  ASSERT_TRUE(RtAnimInterpolatorAddAnimTime(m_pInterp, 0.2f));
  EXPECT_EQ(iKept, 0);
  ASSERT_TRUE(RtAnimInterpolatorAddAnimTime(m_pInterp, 0.1f));
  EXPECT_EQ(iKept, 1);
  ASSERT_TRUE(RtAnimInterpolatorSubAnimTime(m_pInterp, 0.1f));
  EXPECT_EQ(iKept, 2);

  int iDropped = 0;
  // Replaces the first callback, so iKept must stay at 2 from here on.
  RtAnimInterpolatorSetAnimCallBack(m_pInterp, AnimCountAndDrop, 0.25f, &iDropped);
  ASSERT_TRUE(RtAnimInterpolatorAddAnimTime(m_pInterp, 0.1f));
  EXPECT_EQ(iDropped, 1);
  EXPECT_EQ(m_pInterp->pfnTimeCallBack, nullptr);
  EXPECT_EQ(m_pInterp->fTimeCallBackTime, -1.0f);
  // From 0.3 back to 0.1 and then three whole loops: 0.25 is crossed again and again, but the
  // callback is gone.
  ASSERT_TRUE(RtAnimInterpolatorSubAnimTime(m_pInterp, 0.2f));
  ASSERT_TRUE(RtAnimInterpolatorAddAnimTime(m_pInterp, 3.0f));
  EXPECT_EQ(iDropped, 1);
  EXPECT_EQ(iKept, 2);

  int iLoops = 0;
  RtAnimInterpolatorSetAnimLoopCallBack(m_pInterp, AnimCountAndDrop, &iLoops);
  // Each of the two steps passes the end, but the loop callback answered null the first time and
  // is not called for the second.
  ASSERT_TRUE(RtAnimInterpolatorAddAnimTime(m_pInterp, 3.0f));
  ASSERT_TRUE(RtAnimInterpolatorAddAnimTime(m_pInterp, 3.0f));
  EXPECT_EQ(iLoops, 1);
}

// A key frame whose predecessor is no node's current key frame: the stepping stops with a
// log line instead of searching on, and playing goes on.
TEST_F(AnimTest, OutOfOrderKeyFrameStopsTheStepWithALogLine) {
  std::vector<AnimTestKey> aKeys = kWalkKeys;
  // The scheme accepts this key because 0 comes earlier in the array than 4; the trouble only
  // appears in playing. At the start the pairs are {0, 2} and {1, 3}, so key 0 is second in
  // neither.
  aKeys[4].iPrev = 0;  // node 0's first key frame, which no pair holds second
  StartWalk(aKeys);
  LogCapture sLog;
  ASSERT_TRUE(RtAnimInterpolatorAddAnimTime(m_pInterp, 0.4f));
  EXPECT_TRUE(sLog.Saw("follows no node's current key frame"));
  // Index 7 is one past the last key: the rest of the array is given up, so later steps in this
  // loop take no keys and do not log again.
  EXPECT_EQ(m_pInterp->pNextFrame, RtAnimAnimationGetKeyFrame(m_pAnim, 7));
  ASSERT_TRUE(RtAnimInterpolatorAddAnimTime(m_pInterp, 0.3f));
  ASSERT_TRUE(RtAnimInterpolatorAddAnimTime(m_pInterp, 0.5f));
  // 0.4 + 0.3 + 0.5 is 1.2, which wraps to 0.2, where node 0 has the value 2 again.
  EXPECT_NEAR(m_pInterp->fCurrentTime, 0.2f, 1e-5f);
  EXPECT_NEAR(Value(0), 2.0f, 1e-4f);
}

TEST_F(AnimTest, AnimationTheInterpolatorCannotHoldIsRefused) {
  m_pAnim = ReadChunk(AnimTestChunk(1.0f, kWalkKeys));
  ASSERT_NE(m_pAnim, nullptr);
  RtAnimInterpolator* pFourNodes = RtAnimInterpolatorCreate(4, sizeof(AnimTestKeyFrame));
  // Allows key frames no larger than the bare header, too small for the scheme's frames with their
  // value.
  RtAnimInterpolator* pSmallFrames = RtAnimInterpolatorCreate(2, sizeof(RtAnimKeyFrameHeader));
  ASSERT_NE(pFourNodes, nullptr);
  ASSERT_NE(pSmallFrames, nullptr);
  EXPECT_FALSE(RtAnimInterpolatorSetCurrentAnim(pFourNodes, m_pAnim));  // 7 key frames < 2 x 4
  EXPECT_FALSE(RtAnimInterpolatorSetCurrentAnim(pSmallFrames, m_pAnim));
  EXPECT_EQ(AnimTakeError().iErrorCode, E_RW_BADPARAM);
  EXPECT_EQ(pFourNodes->pCurrentAnim, nullptr);
  // With no animation set there is nothing to advance, so the call answers FALSE.
  EXPECT_FALSE(RtAnimInterpolatorAddAnimTime(pFourNodes, 0.1f));
  RtAnimInterpolatorDestroy(pFourNodes);
  RtAnimInterpolatorDestroy(pSmallFrames);
  // An interpolator needs at least one node and key frames no smaller than their header, which 4
  // bytes cannot hold.
  EXPECT_EQ(RtAnimInterpolatorCreate(0, 64), nullptr);
  EXPECT_EQ(RtAnimInterpolatorCreate(2, 4), nullptr);
}

TEST_F(AnimTest, DestroyReturnsEverythingTaken) {
  const int iLiveBefore = TheCountedMemory().iLive;
  for (int i = 0; i < 200; ++i) {  // more than one free-list block
    RtAnimAnimation* pAnim = ReadChunk(AnimTestChunk(1.0f, kWalkKeys));
    ASSERT_NE(pAnim, nullptr);
    RtAnimInterpolator* pInterp = RtAnimInterpolatorCreate(2, sizeof(AnimTestKeyFrame));
    ASSERT_TRUE(RtAnimInterpolatorSetCurrentAnim(pInterp, pAnim));
    // The steps run from 0 to 1.99, so the rounds cover no step at all, steps within the loop and
    // steps that wrap.
    ASSERT_TRUE(RtAnimInterpolatorAddAnimTime(pInterp, 0.01f * i));
    RtAnimInterpolatorDestroy(pInterp);
    EXPECT_EQ(RtAnimAnimationDestroy(pAnim), pAnim);
  }
  // Free lists keep their emptied blocks until they are purged, so without this the count would
  // still include them. The purge can also release blocks held before the loop, hence at most and
  // not equal.
  RwFreeListPurgeAllFreeLists();
  EXPECT_LE(TheCountedMemory().iLive, iLiveBefore);
}

}  // namespace
