// Morph sequences: the 0x105 sub-chunk through whole geometry chunks and through the stream
// callbacks, the geometry and atomic copies and the default end callback.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/plugin/morph/morph.h"
#include "tests/engine_world/world_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// One record in the order of the stream: five words, 20 bytes. The time is a duration, and iNext
// is the index of the record that follows this one.
struct MorphRecord {
  RwInt32 iFlags, iStart, iEnd;
  float fTime;
  RwInt32 iNext;
};

// Builds the sub-chunk's payload without its header: the count, then the records. A negative
// iCount stands for the number of records; any other value is written as given, so a test can
// claim more records than it supplies.
WorldBytes MorphPayload(const std::vector<MorphRecord>& records, RwInt32 iCount = -1) {
  WorldBytes bytes;
  WorldEngine::PutWord(bytes, iCount < 0 ? static_cast<RwInt32>(records.size()) : iCount);
  for (const MorphRecord& r : records) {
    RwInt32 iTime;
    // The float's bits are copied unchanged into an integer so that it can go out as a word like
    // the others.
    std::memcpy(&iTime, &r.fTime, 4);
    for (RwInt32 i : {r.iFlags, r.iStart, r.iEnd, iTime, r.iNext}) WorldEngine::PutWord(bytes, i);
  }
  return bytes;
}

class MorphTest : public WorldEngine {
 protected:
  // The plugin extends geometries and atomics, so it has to be attached before the engine opens
  // and their sizes are settled.
  void BeforeOpen() override { ASSERT_TRUE(RpMorphPluginAttach()); }
  // Atomics go before the geometries they refer to, and both before the base class tears down.
  void TearDown() override {
    for (RpAtomic* p : m_apAtomics) RpAtomicDestroy(p);
    for (RpGeometry* p : m_apGeometries) RpGeometryDestroy(p);
    for (RwFrame* p : m_apFrames) RwFrameDestroy(p);
    WorldEngine::TearDown();
  }

  RpGeometry* Geometry() {
    RpGeometry* p = RpGeometryCreateEmptySphere(1.0f);  // nothing unset to write
    EXPECT_NE(p, nullptr);
    m_apGeometries.push_back(p);
    return p;
  }
  // The fixture keeps the atomic and destroys it in TearDown, so tests must not destroy it
  // themselves.
  RpAtomic* Atomic(RpGeometry* pGeometry) {
    RpAtomic* p = RpAtomicCreate();
    EXPECT_NE(p, nullptr);
    RpAtomicSetGeometry(p, pGeometry, 0);
    m_apAtomics.push_back(p);
    return p;
  }

  static RwInt32 Offset() { return RpGeometryGetPluginOffset(rwID_MORPHPLUGIN); }
  // Calls the plugin's stream callback directly on a bare payload, with the payload's size as the
  // chunk length. The bytes are taken by value, so the stream has its own storage until it is
  // closed.
  static bool Read(RpGeometry* pGeometry, WorldBytes bytes) {
    RwMemory sMemory;
    RwStream* pStream = ReadStream(bytes, &sMemory);
    const bool bRead = RpMorphGeometryStreamRead(pStream, static_cast<RwInt32>(bytes.size()), pGeometry, Offset(),
                                                 sizeof(RpMorphGeometryExtension)) != nullptr;
    RwStreamClose(pStream, nullptr);
    return bRead;
  }
  static WorldBytes Write(const RpGeometry* pGeometry) {
    // The size callback's answer is used as the write length and then compared with what was
    // really written, so each call also checks that the two callbacks agree.
    const RwInt32 iSize = RpMorphGeometryStreamGetSize(pGeometry, Offset(), 0);
    WorldBytes bytes = Written([&](RwStream* p) {
      return RpMorphGeometryStreamWrite(p, iSize, pGeometry, Offset(), 0) != nullptr;
    });
    EXPECT_EQ(bytes.size(), static_cast<size_t>(iSize));
    return bytes;
  }

  // A whole geometry chunk, and where its 0x105 sub-chunk header is (0 when absent).
  static size_t MorphHeaderIn(const WorldBytes& bytes) {
    for (size_t u = 0; u + 12 <= bytes.size(); u += 4) {
      // The word at 8 is the library stamp in the geometry chunk's own header. Asking for the same
      // stamp keeps a payload word that happens to equal the plugin id from being taken for a
      // header. Offset 0 is the geometry's header, which leaves 0 free to mean absent.
      if (Word(bytes, u) == rwID_MORPHPLUGIN && Word(bytes, u + 8) == Word(bytes, 8)) return u;
    }
    return 0;
  }

  std::vector<RpGeometry*> m_apGeometries;
  std::vector<RpAtomic*> m_apAtomics;
  std::vector<RwFrame*> m_apFrames;
};

TEST_F(MorphTest, GeometryWithoutSequenceWritesCountZeroAndReadsBackUnchanged) {
  RpGeometry* pGeometry = Geometry();
  const WorldBytes chunk = Written([&](RwStream* p) { return RpGeometryStreamWrite(pGeometry, p) != nullptr; });
  const size_t uAt = MorphHeaderIn(chunk);
  ASSERT_NE(uAt, 0u);
  // The header takes 12 bytes with the length at +4, so the count is at +12. A length of 4 means
  // that the count is all there is.
  EXPECT_EQ(Word(chunk, uAt + 4), 4);
  EXPECT_EQ(Word(chunk, uAt + 12), 0);

  WorldBytes copy = chunk;
  RwMemory sMemory;
  RwStream* pStream = ReadStream(copy, &sMemory);
  ASSERT_TRUE(RwStreamFindChunk(pStream, rwID_GEOMETRY, nullptr, nullptr));
  RpGeometry* pRead = RpGeometryStreamRead(pStream);
  RwStreamClose(pStream, nullptr);
  ASSERT_NE(pRead, nullptr);
  m_apGeometries.push_back(pRead);
  const RpMorphGeometryExtension* pExt = RpMorphGeometryGetExtension(pRead);
  EXPECT_EQ(pExt->interpolationCount, 0);
  EXPECT_EQ(pExt->interpolations, nullptr);
  EXPECT_EQ(pExt->endCallBack, RpMorphDefaultEndCallBack);
  // Writing the geometry that was read shows that the empty sequence survives a second trip as
  // well.
  const WorldBytes again = Written([&](RwStream* p) { return RpGeometryStreamWrite(pRead, p) != nullptr; });
  const size_t uAgain = MorphHeaderIn(again);
  ASSERT_NE(uAgain, 0u);
  EXPECT_EQ(Word(again, uAgain + 4), 4);
  EXPECT_EQ(Word(again, uAgain + 12), 0);
}

TEST_F(MorphTest, SequenceRoundTripsWithTargetsKeptToTheirLow16Bits) {
  RpGeometry* pGeometry = Geometry();
  // Two targets do not fit in a signed 16-bit number: 0x18000 keeps only 0x8000, and 40000 is
  // 0x9C40, which reads as -25536 when signed.
  ASSERT_TRUE(Read(pGeometry, MorphPayload({{7, 0x18000, 2, 0.5f, 1}, {-1, 3, 40000, 0.0f, 2}, {0, 1, 0, 2.0f, 0}})));
  const RpMorphGeometryExtension* pExt = RpMorphGeometryGetExtension(pGeometry);
  ASSERT_EQ(pExt->interpolationCount, 3);
  const RpMorphInterpolation* a = pExt->interpolations;
  EXPECT_EQ(a[0].flags, 7);
  // The cast compares the bits alone, since the stored target is negative as a signed number.
  EXPECT_EQ(static_cast<RwUInt16>(a[0].startTarget), 0x8000);
  EXPECT_EQ(static_cast<RwUInt16>(a[1].endTarget), 40000);
  // The record holds the duration's reciprocal: 1 / 0.5 = 2.
  EXPECT_FLOAT_EQ(a[0].recipTime, 2.0f);
  EXPECT_EQ(a[1].recipTime, 0.0f);  // no duration: no reciprocal to speak of
  // The indexes of the stream have become pointers into the array; the last record leads back to
  // the first, which closes the loop.
  EXPECT_EQ(a[0].next, &a[1]);
  EXPECT_EQ(a[2].next, &a[0]);

  // Targets go back sign-extended; everything else as it came.
  EXPECT_EQ(Write(pGeometry),
            MorphPayload({{7, -0x8000, 2, 0.5f, 1}, {-1, 3, 40000 - 65536, 0.0f, 2}, {0, 1, 0, 2.0f, 0}}));
}

TEST_F(MorphTest, SecondReadReplacesTheFirstAndAnEmptyOneKeepsIt) {
  RpGeometry* pGeometry = Geometry();
  ASSERT_TRUE(Read(pGeometry, MorphPayload({{1, 0, 1, 1.0f, 1}, {2, 1, 0, 1.0f, 0}})));
  // One record takes the place of two, so the count shows that the new sequence is not appended to
  // the old.
  ASSERT_TRUE(Read(pGeometry, MorphPayload({{9, 4, 5, 0.25f, 0}})));
  const RpMorphGeometryExtension* pExt = RpMorphGeometryGetExtension(pGeometry);
  ASSERT_EQ(pExt->interpolationCount, 1);
  EXPECT_EQ(pExt->interpolations[0].flags, 9);
  // A count of zero succeeds but changes nothing: the single record with flags 9 stays.
  EXPECT_TRUE(Read(pGeometry, MorphPayload({})));
  EXPECT_TRUE(Read(pGeometry, MorphPayload({}, -5)));
  EXPECT_EQ(pExt->interpolationCount, 1);
}

TEST_F(MorphTest, RefusesBadSequencesAndKeepsTheEarlierOne) {
  struct Case {
    const char* pszName;
    WorldBytes bytes;
    const char* pszLogged;
  };
  // Each case breaks one rule: a next index must lie from 0 to the count less one, the records
  // must fit in the chunk, and the count itself needs four bytes. The claimed 100000000 records
  // would take 2000000000 bytes, while the payload has 24.
  std::vector<Case> cases = {
      {"next outside", MorphPayload({{0, 0, 1, 1.0f, 1}, {0, 1, 2, 1.0f, 99}, {0, 2, 0, 1.0f, 0}}), "followed by 99"},
      {"negative next", MorphPayload({{0, 0, 1, 1.0f, -1}}), "followed by -1"},
      {"short record", WorldBytes(), "do not fit"},
      {"count past the chunk", MorphPayload({{0, 0, 1, 1.0f, 0}}, 100000000), "do not fit"},
      {"no count", WorldBytes{1, 0}, "ends in the count"},
  };
  cases[2].bytes = MorphPayload({{0, 0, 1, 1.0f, 0}});
  // One record makes 4 + 20 = 24 bytes. Cutting three leaves 17 for a record that needs 20.
  cases[2].bytes.resize(cases[2].bytes.size() - 3);
  RpGeometry* pGeometry = Geometry();
  // A valid sequence with flags 5 is in place first, so that each refusal can be seen to have left
  // it alone.
  ASSERT_TRUE(Read(pGeometry, MorphPayload({{5, 0, 1, 1.0f, 0}})));
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_FALSE(Read(pGeometry, c.bytes)) << c.pszName;
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u) << c.pszName;
    EXPECT_NE(lines[0].find("RpMorphGeometryStreamRead"), std::string::npos);
    EXPECT_NE(lines[0].find(c.pszLogged), std::string::npos) << lines[0];
    const RpMorphGeometryExtension* pExt = RpMorphGeometryGetExtension(pGeometry);
    ASSERT_EQ(pExt->interpolationCount, 1) << c.pszName;
    EXPECT_EQ(pExt->interpolations[0].flags, 5);
  }
}

TEST_F(MorphTest, GeometryCopyGetsItsOwnArrayLinkedWithinItself) {
  RpGeometry* pFrom = Geometry();
  RpGeometry* pTo = Geometry();
  ASSERT_TRUE(Read(pFrom, MorphPayload({{1, 0, 1, 1.0f, 1}, {2, 1, 0, 1.0f, 0}})));
  // Finds the morph plugin's entry in the geometry registry, so that its copy callback can be run
  // alone on two existing geometries.
  const RwPluginRegEntry* pEntry = RpGeometryFirstPluginEntry();
  while (pEntry != nullptr && pEntry->uPluginID != rwID_MORPHPLUGIN) pEntry = pEntry->pNextRegEntry;
  ASSERT_NE(pEntry, nullptr);
  ASSERT_NE(pEntry->pfnCopyCB(pTo, pFrom, pEntry->iOffset, pEntry->iSize), nullptr);
  const RpMorphGeometryExtension* pA = RpMorphGeometryGetExtension(pFrom);
  const RpMorphGeometryExtension* pB = RpMorphGeometryGetExtension(pTo);
  ASSERT_EQ(pB->interpolationCount, 2);
  EXPECT_NE(pB->interpolations, pA->interpolations);
  // The links have to be rebuilt for the new array; copied as they are, they would lead into the
  // source's array and dangle once that geometry is destroyed.
  EXPECT_EQ(pB->interpolations[0].next, &pB->interpolations[1]);
  EXPECT_EQ(pB->interpolations[1].next, &pB->interpolations[0]);
  // Links are written as indexes, so two separate arrays with the same sequence give the same
  // bytes.
  EXPECT_EQ(Write(pTo), Write(pFrom));
}

TEST_F(MorphTest, AtomicCopySetsTheInterpolatorOnlyForItsOwnGeometry) {
  RpGeometry* pGeometry = Geometry();
  ASSERT_TRUE(Read(pGeometry, MorphPayload({{0, 3, 4, 0.5f, 0}})));
  RpAtomic* pFrom = Atomic(pGeometry);
  RpMorphAtomicExtension* pExt = RpMorphAtomicGetExtension(pFrom);
  // The morph state is set by hand, while the source's interpolator is left alone; the values
  // checked below on the clone therefore come from the record and the position.
  pExt->current = RpMorphGeometryGetExtension(pGeometry)->interpolations;
  pExt->position = 0.2f;
  pExt->geometry = pGeometry;

  RpAtomic* pClone = RpAtomicClone(pFrom);
  ASSERT_NE(pClone, nullptr);
  m_apAtomics.push_back(pClone);
  const RpInterpolator& s = pClone->sInterpolator;
  EXPECT_EQ(s.iStartMorphTarget, 3);
  EXPECT_EQ(s.iEndMorphTarget, 4);
  EXPECT_FLOAT_EQ(s.fTime, 0.5f);
  EXPECT_FLOAT_EQ(s.fRecipTime, 2.0f);
  EXPECT_FLOAT_EQ(s.fPosition, 0.2f);
  // Both bits must be set, which is why the masked value is compared with the whole mask.
  EXPECT_EQ(s.iFlags & (rpINTERPOLATORDIRTYINSTANCE | rpINTERPOLATORDIRTYSPHERE),
            rpINTERPOLATORDIRTYINSTANCE | rpINTERPOLATORDIRTYSPHERE);
  // The clone shares the geometry, so pointing at the same record is right for it.
  EXPECT_EQ(RpMorphAtomicGetExtension(pClone)->current, pExt->current);

  // The morph state now belongs to another geometry than the atomic's.
  RpAtomicSetGeometry(pFrom, Geometry(), 0);
  RpAtomic* pStale = RpAtomicClone(pFrom);
  ASSERT_NE(pStale, nullptr);
  m_apAtomics.push_back(pStale);
  const RpMorphAtomicExtension* pStaleExt = RpMorphAtomicGetExtension(pStale);
  // The record belongs to the earlier geometry's array, so the clone gets no morph state, and its
  // interpolator stays equal to the source's.
  EXPECT_EQ(pStaleExt->current, nullptr);
  EXPECT_EQ(pStaleExt->geometry, nullptr);
  EXPECT_EQ(pStale->sInterpolator.iStartMorphTarget, pFrom->sInterpolator.iStartMorphTarget);
  EXPECT_EQ(pStale->sInterpolator.fTime, pFrom->sInterpolator.fTime);
}

TEST_F(MorphTest, DefaultEndCallbackCarriesTheOverrunIntoNext) {
  RpGeometry* pGeometry = Geometry();
  ASSERT_TRUE(Read(pGeometry, MorphPayload({{0, 0, 1, 0.5f, 1}, {0, 1, 0, 0.5f, 0}})));
  const RpMorphInterpolation* a = RpMorphGeometryGetExtension(pGeometry)->interpolations;
  RpAtomic* pAtomic = Atomic(pGeometry);
  RpMorphAtomicExtension* pExt = RpMorphAtomicGetExtension(pAtomic);
  pExt->current = const_cast<RpMorphInterpolation*>(&a[0]);
  pExt->geometry = pGeometry;
  // The first record lasts 0.5, so a position of 0.7 leaves 0.2 to spend in the next one, and
  // current moves there.
  EXPECT_NEAR(RpMorphGeometryGetExtension(pGeometry)->endCallBack(pAtomic, 0.7f), 0.2f, 1e-6f);
  EXPECT_EQ(pExt->current, &a[1]);
  // 0.3 is short of the duration of 0.5, so there is no overrun: the result is 0 and not -0.2. The
  // step to the next record is still taken, here back to the first.
  EXPECT_EQ(RpMorphDefaultEndCallBack(pAtomic, 0.3f), 0.0f);
  EXPECT_EQ(pExt->current, &a[0]);
}

}  // namespace
