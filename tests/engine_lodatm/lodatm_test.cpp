// Level-of-detail atomics: level selection along the camera's view, the render hook, the
// 0x112 sub-chunk written and read through the extension's callbacks, hostile structs, and
// copies.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/plugin/lodatm/lodatm.h"
#include "tests/engine_world/world_fixture.h"
#include "tests/support/log_capture.h"

namespace {

int g_iLodDrawn = 0;
// Returning the atomic reports a successful draw, so a null from RpAtomicRender in these tests
// comes from the level-of-detail hook, not from here.
RpAtomic* LodCountingRender(RpAtomic* pAtomic) {
  ++g_iLodDrawn;
  return pAtomic;
}

class LodTest : public WorldEngine {
 protected:
  // Plugin registration has to happen before the engine opens, hence this hook and not SetUp.
  void BeforeOpen() override { ASSERT_TRUE(RpLODAtomicPluginAttach()); }
  void SetUp() override {
    WorldEngine::SetUp();
    g_iLodDrawn = 0;
    m_pCamera = RwCameraCreate();
    ASSERT_NE(m_pCamera, nullptr);
    m_pCameraFrame = RwFrameCreate();
    RwCameraSetFrame(m_pCamera, m_pCameraFrame);  // at the origin, looking along +z
    // The camera is made current by hand, without a begin-update, so that level selection has a
    // view to measure depth along.
    RwEngineInstance->pCurCamera = m_pCamera;
  }
  void TearDown() override {
    RwEngineInstance->pCurCamera = nullptr;
    for (RpAtomic* p : m_apAtomics) {
      // The frame is fetched first, because once it is detached the atomic can no longer lead to
      // it, and it has to be destroyed separately.
      RwFrame* pFrame = RpAtomicGetFrame(p);
      RpAtomicSetFrame(p, nullptr);
      RpAtomicDestroy(p);
      if (pFrame != nullptr) RwFrameDestroy(pFrame);
    }
    // This gives back the reference each geometry got at creation. Atomics and level records count
    // their own, so a test never destroys what Geometry() returned.
    for (RpGeometry* p : m_apGeometries) RpGeometryDestroy(p);
    RwCameraSetFrame(m_pCamera, nullptr);
    RwCameraDestroy(m_pCamera);
    RwFrameDestroy(m_pCameraFrame);
    WorldEngine::TearDown();
  }

  // An empty geometry told apart from the others by its radius.
  RpGeometry* Geometry(RwReal fRadius = 1.0f) {
    RpGeometry* p = RpGeometryCreateEmptySphere(fRadius);
    EXPECT_NE(p, nullptr);
    m_apGeometries.push_back(p);
    return p;
  }
  // An atomic at depth z in front of (or behind) the camera.
  RpAtomic* Atomic(RwReal z, RpGeometry* pGeometry) {
    RpAtomic* p = RpAtomicCreate();
    RwFrame* pFrame = RwFrameCreate();
    const RwV3d v = {0.0f, 0.0f, z};
    RwFrameTranslate(pFrame, &v, rwCOMBINEREPLACE);
    RpAtomicSetFrame(p, pFrame);
    RpAtomicSetGeometry(p, pGeometry, 0);
    // Set before any Read, so this is the callback the plugin saves when it hooks the atomic, and
    // the one it calls to draw a level.
    RpAtomicSetRenderCallBack(p, LodCountingRender);
    m_apAtomics.push_back(p);
    return p;
  }

  static RwInt32 Offset() { return RpAtomicGetPluginOffset(rwID_LODATMPLUGIN); }
  // The stream reads straight from the bytes, so they are held by value until it is closed. The
  // length passed is the whole payload, which starts at the struct's header, without a header for
  // the sub-chunk itself.
  static bool Read(RpAtomic* pAtomic, WorldBytes bytes) {
    RwMemory sMemory;
    RwStream* pStream = ReadStream(bytes, &sMemory);
    const bool bRead =
        RpLODAtomicStreamRead(pStream, static_cast<RwInt32>(bytes.size()), pAtomic, Offset(), sizeof(void*)) !=
        nullptr;
    RwStreamClose(pStream, nullptr);
    return bRead;
  }
  // The reported size is also checked against the bytes really written, so each caller tests that
  // the two agree.
  static WorldBytes Write(const RpAtomic* pAtomic) {
    const RwInt32 iSize = RpLODAtomicStreamGetSize(pAtomic, Offset(), sizeof(void*));
    WorldBytes bytes =
        Written([&](RwStream* p) { return RpLODAtomicStreamWrite(p, iSize, pAtomic, Offset(), sizeof(void*)) != nullptr; });
    EXPECT_EQ(bytes.size(), static_cast<size_t>(iSize));
    return bytes;
  }
  // A sub-chunk payload: the struct with the given words, then the geometry chunks.
  static WorldBytes Payload(std::vector<RwUInt32> auWords, const std::vector<RpGeometry*>& apGeometries = {},
                            RwUInt32 uStructBytes = 64) {
    WorldBytes bytes;
    PutWord(bytes, rwID_STRUCT);
    PutWord(bytes, static_cast<RwInt32>(uStructBytes));
    PutWord(bytes, static_cast<RwInt32>(RwLibraryStampMake(rpLODATOMICSTREAMVERSION, rpLODATOMICSTREAMBUILD)));
    // Short lists are padded with zeros up to the struct size: 64 bytes make 16 words, 60 make 15
    // and 68 make 17. Longer lists would be cut.
    auWords.resize(uStructBytes / 4, 0);
    for (RwUInt32 u : auWords) PutWord(bytes, static_cast<RwInt32>(u));
    for (RpGeometry* p : apGeometries) {
      const WorldBytes chunk = Written([&](RwStream* s) { return RpGeometryStreamWrite(p, s) != nullptr; });
      bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    }
    return bytes;
  }
  static RwUInt32 Bits(float f) {
    RwUInt32 u;
    std::memcpy(&u, &f, 4);
    return u;
  }
  // An absent level gives 0, so comparing radii also shows that a level missing on one side is
  // missing on the other.
  static RwReal Radius(const RpGeometry* p) {
    return p == nullptr ? 0.0f : RpMorphTargetGetBoundingSphere(RpGeometryGetMorphTarget(p, 0))->radius;
  }
  // The geometry chunks following the struct in a written sub-chunk.
  static int GeometryChunks(const WorldBytes& bytes) {
    int iCount = 0;
    // The first geometry header lies after the struct's 12-byte header and 64-byte body, at offset
    // 76. Each step then skips a header plus the size in its second word.
    size_t u = 12 + 64;
    while (u + 12 <= bytes.size()) {
      EXPECT_EQ(Word(bytes, u), rwID_GEOMETRY);
      ++iCount;
      u += 12 + static_cast<size_t>(Word(bytes, u + 4));
    }
    return iCount;
  }

  RwCamera* m_pCamera = nullptr;
  RwFrame* m_pCameraFrame = nullptr;
  std::vector<RpGeometry*> m_apGeometries;
  std::vector<RpAtomic*> m_apAtomics;
};

TEST_F(LodTest, DefaultCallbackPicksTheLevelByDistanceAlongTheView) {
  struct Case {
    RwReal z, fScale;
    RwInt32 iLevel;
  };
  const Case cases[] = {
      {5.0f, -1.0f, 0},   {500.0f, -1.0f, 0},  // the default scale keeps everything in front at level 0
      {-5.0f, 1.0f, 0},                          // behind the camera
      {7.0f, 0.5f, 3},    {6.9f, 1.0f, 6},     {100.0f, 1.0f, 9}, {9.5f, 1.0f, 9},
  };
  for (const Case& c : cases) {
    RpAtomic* pAtomic = Atomic(c.z, Geometry());
    ASSERT_TRUE(Read(pAtomic, Payload({0, 0, 0, Bits(-1.0f), Bits(c.fScale), static_cast<RwUInt32>(-1)})));
    EXPECT_EQ(RpLODAtomicDefaultSelectLOD(pAtomic), c.iLevel) << c.z << " x " << c.fScale;
  }
  EXPECT_EQ(RpLODAtomicDefaultSelectLOD(Atomic(5.0f, Geometry())), -1);  // no record
}

TEST_F(LodTest, RenderSwapsGeometryPerLevelAndDrawsNothingForAnEmptyLevel) {
  RpGeometry* pNear = Geometry(3.0f);
  RpGeometry* pFar = Geometry(4.0f);
  RpAtomic* pAtomic = Atomic(0.5f, pNear);
  // Level 0 is the atomic's own; level 1 is absent, level 2 comes from the file.
  ASSERT_TRUE(Read(pAtomic, Payload({0, 0, 0, Bits(-1.0f), Bits(1.0f), 0, 1, 0, 1}, {pFar})));
  EXPECT_EQ(RpAtomicGetRenderCallBack(pAtomic), RpLODAtomicRenderCallBack);
  const RpLODAtomicData* pData = RpLODAtomicGetData(pAtomic);

  EXPECT_EQ(RpAtomicRender(pAtomic), pAtomic);
  EXPECT_EQ(g_iLodDrawn, 1);
  EXPECT_EQ(pAtomic->pGeometry, pNear);

  RwFrame* pFrame = RpAtomicGetFrame(pAtomic);
  // Depth 2.5 at scale 1 selects level 2.
  const RwV3d v2 = {0.0f, 0.0f, 2.5f};
  RwFrameTranslate(pFrame, &v2, rwCOMBINEREPLACE);
  EXPECT_EQ(RpAtomicRender(pAtomic), pAtomic);
  EXPECT_EQ(g_iLodDrawn, 2);
  // The level was built from the stream and is a different object from pFar, so it is matched
  // through the record and by its radius.
  EXPECT_EQ(pAtomic->pGeometry, pData->apGeometry[2]);
  EXPECT_EQ(Radius(pAtomic->pGeometry), 4.0f);
  EXPECT_EQ(pData->iCurrentLOD, 2);

  const RwV3d v1 = {0.0f, 0.0f, 1.5f};
  RwFrameTranslate(pFrame, &v1, rwCOMBINEREPLACE);
  // Depth 1.5 selects the absent level 1. The render returns null and the count stays at 2, yet
  // the record still moves to level 1.
  EXPECT_EQ(RpAtomicRender(pAtomic), nullptr);
  EXPECT_EQ(g_iLodDrawn, 2);
  EXPECT_EQ(pData->iCurrentLOD, 1);
}

TEST_F(LodTest, WriteSavesEveryPresentLevelButTheCurrentAndReadsBack) {
  RpGeometry* pOwn = Geometry(3.0f);
  RpAtomic* pAtomic = Atomic(1.0f, pOwn);
  LogCapture log;
  // Level 2 is current, and levels 0, 1, 2 and 5 are flagged. The three chunks therefore fill
  // levels 0, 1 and 5, and level 2 takes pOwn.
  ASSERT_TRUE(Read(pAtomic, Payload({0, 0, 0, Bits(-1.0f), Bits(2.0f), 2, 1, 1, 1, 0, 0, 1},
                                    {Geometry(4.0f), Geometry(5.0f), Geometry(6.0f)})));
  const RpLODAtomicData* pData = RpLODAtomicGetData(pAtomic);
  ASSERT_NE(pData, nullptr);
  // A well-formed sub-chunk must load without a single log line.
  EXPECT_EQ(log.Take(), std::vector<std::string>{});
  EXPECT_EQ(pData->apGeometry[2], pOwn);
  EXPECT_EQ(Radius(pData->apGeometry[0]), 4.0f);
  EXPECT_EQ(Radius(pData->apGeometry[5]), 6.0f);

  const WorldBytes bytes = Write(pAtomic);
  ASSERT_GE(bytes.size(), 76u);
  EXPECT_EQ(static_cast<RwUInt32>(Word(bytes, 8)), RwLibraryStampMake(0x34003, 0xFFFF));
  EXPECT_EQ(Word(bytes, 12), 1);       // hooked
  EXPECT_EQ(Word(bytes, 12 + 20), 2);  // current level
  EXPECT_EQ(GeometryChunks(bytes), 3);

  RpAtomic* pAgain = Atomic(1.0f, Geometry(3.0f));
  ASSERT_TRUE(Read(pAgain, bytes));
  const RpLODAtomicData* pAgainData = RpLODAtomicGetData(pAgain);
  for (RwInt32 i = 0; i < rpLODATOMICMAXLOD; ++i) {
    // Level 2 is not in the file; it comes from whatever geometry the receiving atomic already
    // has, so it is checked by pointer below.
    if (i != 2) EXPECT_EQ(Radius(pAgainData->apGeometry[i]), Radius(pData->apGeometry[i])) << i;
  }
  EXPECT_EQ(pAgainData->apGeometry[2], pAgain->pGeometry);
  EXPECT_FLOAT_EQ(pAgainData->fLODScale, 2.0f);
}

TEST_F(LodTest, HostileStructWordsAreParsedNeverTrusted) {
  RpAtomic* pAtomic = Atomic(1.0f, Geometry());
  LogCapture log;
  // Callback and slot words of garbage, a current level of 12 and no geometry chunks at all.
  ASSERT_TRUE(Read(pAtomic, Payload({0xDEADBEEF, 0x41414141, 0x42424242, Bits(-1.0f), Bits(1.0f), 12, 0x1234, 0,
                                     0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF})));
  const RpLODAtomicData* pData = RpLODAtomicGetData(pAtomic);
  ASSERT_NE(pData, nullptr);
  // The hooked flag and both callbacks are set by the reader; none of the first three words
  // reaches the record.
  EXPECT_EQ(pData->uHooked, 1u);
  EXPECT_EQ(pData->pfnSelectLOD, RpLODAtomicDefaultSelectLOD);
  EXPECT_EQ(pData->pfnSavedRender, LodCountingRender);
  EXPECT_EQ(pData->iCurrentLOD, 9);
  EXPECT_EQ(pData->apGeometry[0], nullptr);
  EXPECT_EQ(pData->apGeometry[9], pAtomic->pGeometry);
  bool bClamped = false;
  for (const std::string& line : log.Take()) bClamped |= line.find("current level 12 taken as 9") != std::string::npos;
  EXPECT_TRUE(bClamped);
  // Depth 1 at scale 1 selects level 1.
  EXPECT_EQ(RpAtomicRender(pAtomic), nullptr);  // level 1 is absent here
  EXPECT_EQ(g_iLodDrawn, 0);
}

// Each label doubles as the text the log must contain. A failed read has to leave the atomic as it
// was, with no record and its own render callback still in place.
TEST_F(LodTest, MissingOrMisSizedStructFailsTheRead) {
  const std::vector<std::pair<const char*, WorldBytes>> cases = {
      {"a struct of 60 bytes", Payload({}, {}, 60)},
      {"a struct of 68 bytes", Payload({}, {}, 68)},
      {"no struct chunk", WorldBytes(12, 0)},
      {"no struct chunk", WorldBytes()},
  };
  for (const auto& c : cases) {
    RpAtomic* pAtomic = Atomic(1.0f, Geometry());
    LogCapture log;
    EXPECT_FALSE(Read(pAtomic, c.second)) << c.first;
    EXPECT_EQ(RpLODAtomicGetData(pAtomic), nullptr);
    EXPECT_EQ(RpAtomicGetRenderCallBack(pAtomic), LodCountingRender);
    bool bNamed = false;
    for (const std::string& line : log.Take()) bNamed |= line.find(c.first) != std::string::npos;
    EXPECT_TRUE(bNamed) << c.first;
    RwError sError;
    // Takes the pending error out of the engine, so that it does not carry over into the next
    // case.
    RwErrorGet(&sError);
  }
}

TEST_F(LodTest, CloneSharesLevelsWithReferencesAndDestroyRestoresTheCallback) {
  RpGeometry* pFar = Geometry(4.0f);
  RpAtomic* pAtomic = Atomic(1.0f, Geometry());
  ASSERT_TRUE(Read(pAtomic, Payload({0, 0, 0, Bits(-1.0f), Bits(1.0f), 0, 1, 1}, {pFar})));
  RpGeometry* pLevel1 = RpLODAtomicGetData(pAtomic)->apGeometry[1];
  // References are compared with this starting count, so the test does not depend on how many the
  // reader itself holds.
  const RwInt32 iRefs = pLevel1->iRefCount;
  RpAtomic* pClone = RpAtomicClone(pAtomic);
  ASSERT_NE(pClone, nullptr);
  const RpLODAtomicData* pData = RpLODAtomicGetData(pClone);
  ASSERT_NE(pData, nullptr);
  EXPECT_NE(pData, RpLODAtomicGetData(pAtomic));
  EXPECT_EQ(pData->apGeometry[1], pLevel1);
  EXPECT_EQ(pLevel1->iRefCount, iRefs + 1);
  // The clone must save the real drawing callback. If it saved the hook it had copied, drawing a
  // level would call the hook again without end.
  EXPECT_EQ(pData->pfnSavedRender, LodCountingRender);
  EXPECT_EQ(RpAtomicGetRenderCallBack(pClone), RpLODAtomicRenderCallBack);

  // The clone is not in m_apAtomics, so it is destroyed here; that must give back exactly the one
  // reference it took.
  RpAtomicDestroy(pClone);
  EXPECT_EQ(pLevel1->iRefCount, iRefs);
}

}  // namespace
