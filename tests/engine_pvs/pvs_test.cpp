// Visibility sets: partition boxes, centres, diagonals and exponents from the sector tree,
// the world and sector sub-chunks through whole world chunks and the callbacks, the sector
// count, and the node's definition.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/plugin/pvs/pvs.h"
#include "engine/world/mesh_internal.h"
#include "tests/engine_world/world_fixture.h"
#include "tests/support/log_capture.h"

// The default sector pipeline belongs to the world pipelines, not to this program's subject.
RxPipeline* RpWorldSectorGetDefaultPipeline(void) { return nullptr; }

namespace {

// Worlds made through World belong to the fixture, which destroys them before the base class takes
// the engine down; a test that gets a world any other way has to add it to m_apWorlds. The stream
// helpers call the plugin's sub-chunk functions directly, so a test decides exactly which bytes
// and which length they see.
class PvsTest : public WorldEngine {
 protected:
  // Plugins extend the engine's objects, so they have to be attached before the engine opens.
  void BeforeOpen() override { ASSERT_TRUE(RpPVSPluginAttach()); }
  void TearDown() override {
    for (RpWorld* p : m_apWorlds) RpWorldDestroy(p);
    // Fetching the error also clears it, so one that a test raised on purpose is not still pending
    // in the base class's TearDown.
    RwError sError;
    RwErrorGet(&sError);
    WorldEngine::TearDown();
  }

  RpWorld* World(RwBBox sBox) {
    RpWorld* p = RpWorldCreate(&sBox);
    EXPECT_NE(p, nullptr);
    m_apWorlds.push_back(p);
    return p;
  }
  // The cast holds only while the root is a world sector, as in a newly created world. With a
  // plane sector at the root it would reinterpret the wrong type.
  static RpWorldSector* OnlySector(const RpWorld* pWorld) { return reinterpret_cast<RpWorldSector*>(pWorld->pRootSector); }

  template <typename Fn>
  static bool ReadWith(Fn pfnRead, void* pObject, RwInt32 iOffset, WorldBytes bytes) {
    RwMemory sMemory;
    RwStream* pStream = ReadStream(bytes, &sMemory);
    // The length passed is the real byte count, so a payload that claims more than it holds can be
    // told apart from a sound one.
    const bool bRead = pfnRead(pStream, static_cast<RwInt32>(bytes.size()), pObject, iOffset, 0) != nullptr;
    RwStreamClose(pStream, nullptr);
    return bRead;
  }
  static RwInt32 WorldOffset() { return RpWorldGetPluginOffset(rwID_PVSPLUGIN); }
  static RwInt32 SectorOffset() { return RpWorldSectorGetPluginOffset(rwID_PVSPLUGIN); }
  static WorldBytes SectorWritten(const RpWorldSector* pSector) {
    const RwInt32 iSize = RpPVSSectorStreamGetSize(pSector, SectorOffset(), 0);
    // A size of 0 means that the sub-chunk is left out, so the writer is not called at all.
    if (iSize == 0) return {};
    WorldBytes bytes = Written(
        [&](RwStream* p) { return RpPVSSectorStreamWrite(p, iSize, pSector, SectorOffset(), 0) != nullptr; });
    // The size has to be announced before the data, so the writer must produce exactly that many
    // bytes.
    EXPECT_EQ(bytes.size(), static_cast<size_t>(iSize));
    return bytes;
  }
  static WorldBytes Words(std::initializer_list<RwInt32> ai) {
    WorldBytes bytes;
    for (RwInt32 i : ai) PutWord(bytes, i);
    return bytes;
  }
  // Looks for a chunk header on each 4-byte boundary: the plugin's ID, then a size, then the same
  // library stamp as in the outermost header at byte 8. Comparing the stamp too keeps a data word
  // that happens to equal the ID from counting as a chunk.
  static bool HasPvsChunk(const WorldBytes& bytes) {
    // Adding 12 to u, not subtracting it from the size, keeps the unsigned arithmetic from
    // wrapping when there are fewer than 12 bytes.
    for (size_t u = 0; u + 12 <= bytes.size(); u += 4) {
      if (Word(bytes, u) == rwID_PVSPLUGIN && Word(bytes, u + 8) == Word(bytes, 8)) return true;
    }
    return false;
  }

  std::vector<RpWorld*> m_apWorlds;
};

// An axis exponent is the log2 of its extent over the longest one: 8, 4 and 2 give ratios 1, 1/2
// and 1/4, hence 0, -1 and -2. The diagonal is the root of 64 + 16 + 4.
TEST_F(PvsTest, SingleSectorGetsItsBoxCentreDiagonalAndExponents) {
  RpWorld* pWorld = World({{8, 4, 2}, {0, 0, 0}});
  const RpPVSSectorExt* pExt = RpPVSWorldSectorGetExt(OnlySector(pWorld));
  // The ID stays -1 until a sector sub-chunk supplies a number.
  EXPECT_EQ(pExt->iSectorID, -1);
  EXPECT_EQ(pExt->aiSpare[1], 3);
  EXPECT_EQ(pExt->aiExponent[0], 0);
  EXPECT_EQ(pExt->aiExponent[1], -1);
  EXPECT_EQ(pExt->aiExponent[2], -2);
  EXPECT_FLOAT_EQ(pExt->fDiagonal, std::sqrt(84.0f));
  EXPECT_FLOAT_EQ(pExt->vCentre.x, 4.0f);
  EXPECT_FLOAT_EQ(pExt->vCentre.z, 1.0f);
  EXPECT_EQ(pExt->sPartition.sup.x, 8.0f);
  EXPECT_EQ(RpPVSWorldGetExt(pWorld)->iNumSectors, 1);

  // Between the powers of two the exponent truncates; an axis of no extent gets the floor.
  RpWorld* pFlat = World({{10, 3, 0}, {0, 0, 0}});
  const RpPVSSectorExt* pFlatExt = RpPVSWorldSectorGetExt(OnlySector(pFlat));
  EXPECT_EQ(pFlatExt->aiExponent[0], 0);
  EXPECT_EQ(pFlatExt->aiExponent[1], -1);  // 10 / 3: log2 is 1.7
  // An extent of 0 has no finite logarithm, so a constant takes its place.
  EXPECT_EQ(pFlatExt->aiExponent[2], rpPVSFLATAXISEXPONENT);
}

TEST_F(PvsTest, PlaneSectorsSplitThePartitionBoxes) {
  RpWorld* pWorld = World({{8, 8, 8}, {-8, -8, -8}});
  // Taken before the plane sector becomes the root, since OnlySector is valid only until then.
  RpWorldSector* pLeft = OnlySector(pWorld);
  const RwBBox sAll = {{8, 8, 8}, {-8, -8, -8}};
  RpWorldSector* pRight = RpWorldSectorCreateEmpty(&sAll);
  // Type 4 is the byte offset of y in RwV3d, so the plane cuts at y = 2, with the left child below
  // it and the right child above. The test frees neither the plane nor the right sector itself:
  // from the next assignment on they are part of the world's tree.
  auto* pPlane = static_cast<RpPlaneSector*>(RwMalloc(sizeof(RpPlaneSector)));
  *pPlane = {4, 2.0f, {reinterpret_cast<RpSector*>(pLeft), reinterpret_cast<RpSector*>(pRight)}, 2.0f, 2.0f};
  pWorld->pRootSector = reinterpret_cast<RpSector*>(pPlane);
  RpWorldSetSectorBoxes(pWorld);
  // A world sub-chunk read sets the world up again over the new tree.
  ASSERT_TRUE(ReadWith(RpPVSWorldStreamRead, pWorld, WorldOffset(), Words({1, 1})));
  const RpPVSWorldExt* pWorldExt = RpPVSWorldGetExt(pWorld);
  EXPECT_EQ(pWorldExt->uEnabled, 1u);
  // Reading the sub-chunk enables the world's data but does not hook it.
  EXPECT_EQ(pWorldExt->uHooked, 0u);
  EXPECT_EQ(pWorldExt->iNumSectors, 2);
  EXPECT_EQ(RpPVSWorldCountSectors(pWorld), 2);

  const RpPVSSectorExt* pL = RpPVSWorldSectorGetExt(pLeft);
  const RpPVSSectorExt* pR = RpPVSWorldSectorGetExt(pRight);
  // The world runs from -8 to 8 in y, so the cut leaves the left box 10 high and the right box 6
  // high, with the right centre at (2 + 8) / 2 = 5.
  EXPECT_EQ(pL->sPartition.sup.y, 2.0f);
  EXPECT_EQ(pL->sPartition.inf.y, -8.0f);
  EXPECT_EQ(pR->sPartition.inf.y, 2.0f);
  EXPECT_EQ(pR->sPartition.sup.y, 8.0f);
  EXPECT_FLOAT_EQ(pR->vCentre.y, 5.0f);
  EXPECT_EQ(pR->aiExponent[1], -1);  // 6 of the longest 16: log2 of 2.7 is 1.4
  // 16 / 10 is 1.6, whose log2 of about 0.68 truncates to 0.
  EXPECT_EQ(pL->aiExponent[1], 0);   // 10 of 16
}

TEST_F(PvsTest, WorldWithoutTheSubChunkStaysDisabledThroughAFile) {
  RpWorld* pWorld = World({{8, 4, 2}, {0, 0, 0}});
  EXPECT_EQ(RpPVSWorldStreamGetSize(pWorld, WorldOffset(), 0), 0);
  WorldBytes bytes = Written([&](RwStream* p) { return RpWorldStreamWrite(pWorld, p) != nullptr; });
  EXPECT_FALSE(HasPvsChunk(bytes));
  RwMemory sMemory;
  RwStream* pStream = ReadStream(bytes, &sMemory);
  // RpWorldStreamRead starts behind the world's chunk header, which is where the search leaves the
  // stream.
  ASSERT_TRUE(RwStreamFindChunk(pStream, rwID_WORLD, nullptr, nullptr));
  RpWorld* pRead = RpWorldStreamRead(pStream);
  RwStreamClose(pStream, nullptr);
  ASSERT_NE(pRead, nullptr);
  m_apWorlds.push_back(pRead);
  EXPECT_EQ(RpPVSWorldGetExt(pRead)->uEnabled, 0u);
  // The sector's box data is computed for a world read from a file even when the file holds no
  // visibility sub-chunk.
  EXPECT_EQ(RpPVSWorldSectorGetExt(OnlySector(pRead))->aiExponent[2], -2);
  EXPECT_FALSE(HasPvsChunk(Written([&](RwStream* p) { return RpWorldStreamWrite(pRead, p) != nullptr; })));
}

TEST_F(PvsTest, SectorSubChunkIsWrittenOnlyForANumberedSector) {
  RpWorldSector* pSector = OnlySector(World({{1, 1, 1}, {0, 0, 0}}));
  EXPECT_TRUE(SectorWritten(pSector).empty());
  // The sub-chunk is the sector's ID, the length of its data, a third word that is kept as it is,
  // and then the data. A length of 0 is valid.
  ASSERT_TRUE(ReadWith(RpPVSSectorStreamRead, pSector, SectorOffset(), Words({5, 0, 77})));
  EXPECT_EQ(SectorWritten(pSector), Words({5, 0, 77}));
  WorldBytes withData = Words({3, 2, 9});
  withData.insert(withData.end(), {0x08, 0xFF});
  // This second read replaces the ID and data of the first one.
  ASSERT_TRUE(ReadWith(RpPVSSectorStreamRead, pSector, SectorOffset(), withData));
  EXPECT_EQ(SectorWritten(pSector), withData);
  EXPECT_EQ(RpPVSWorldSectorGetExt(pSector)->puData[0], 0x08);
}

TEST_F(PvsTest, DamagedSubChunksAreRefused) {
  RpWorld* pWorld = World({{1, 1, 1}, {0, 0, 0}});
  RpWorldSector* pSector = OnlySector(pWorld);
  // Announces 100 bytes of data where a single one follows.
  WorldBytes overlong = Words({3, 100, 0});
  overlong.push_back(1);
  const std::vector<std::pair<std::string, WorldBytes>> sectorCases = {
      {"short", Words({3, 0})}, {"length past the chunk", overlong}, {"negative length", Words({3, -1, 0})}};
  for (const auto& c : sectorCases) {
    // A capture for each case, so that a message from one cannot satisfy the check of the next.
    LogCapture log;
    EXPECT_FALSE(ReadWith(RpPVSSectorStreamRead, pSector, SectorOffset(), c.second)) << c.first;
    EXPECT_FALSE(log.Take().empty()) << c.first;
    // A refused read leaves the sector unnumbered, which also gives the next case the same
    // starting point.
    EXPECT_EQ(RpPVSWorldSectorGetExt(pSector)->iSectorID, -1) << c.first;
  }
  LogCapture log;
  // The world's sub-chunk is exactly two words. One word and three words are both refused, and the
  // leading 1 must not enable the world.
  EXPECT_FALSE(ReadWith(RpPVSWorldStreamRead, pWorld, WorldOffset(), Words({1})));
  EXPECT_FALSE(ReadWith(RpPVSWorldStreamRead, pWorld, WorldOffset(), Words({1, 0, 0})));
  EXPECT_EQ(RpPVSWorldGetExt(pWorld)->uEnabled, 0u);
}

TEST_F(PvsTest, CountOfNoWorldIsAnError) {
  RwError sError;
  RwErrorGet(&sError);  // only the first error is kept
  EXPECT_EQ(RpPVSWorldCountSectors(nullptr), -1);
  RwErrorGet(&sError);
  // The engine files its own codes (high bit set) under plugin 0, whoever raises them.
  EXPECT_EQ(sError.iPluginID, 0);
  EXPECT_EQ(sError.iErrorCode, static_cast<RwInt32>(0x80000016u));
}

TEST_F(PvsTest, NodeDefinitionNamesItsClusterAndOutput) {
  const RxNodeDefinition* pNode = RxNodeDefinitionGetPVSWorldSector();
  EXPECT_STREQ(pNode->pszName, "PVSWorldSector.csl");
  // An assertion, because the next line indexes the array.
  ASSERT_EQ(pNode->uNumClustersOfInterest, 1u);
  EXPECT_EQ(pNode->pasClustersOfInterest[0].pClusterDef, RxClusterDefinitionGetPVSData());
  EXPECT_STREQ(RxClusterDefinitionGetPVSData()->pszName, "PVSData.csl");
  EXPECT_EQ(RxClusterDefinitionGetPVSData()->uDefaultStride, 0u);
  ASSERT_EQ(pNode->uNumOutputs, 1u);
  EXPECT_STREQ(pNode->pasOutputs[0].pszName, "Output");
}

TEST_F(PvsTest, NodeCountsPolygonsAndDropsASectorWhoseOwnBitIsClear) {
  RpWorld* pWorld = World({{1, 1, 1}, {0, 0, 0}});
  RpWorldSector* pSector = OnlySector(pWorld);
  pSector->uNumPolygons = 4;  // counted only: the node never looks at them
  const RxNodeDefinition* pNode = RxNodeDefinitionGetPVSWorldSector();
  const RxNodeParams sParams = {pSector, nullptr};
  RxPipelineNode sSelf;
  // The body is called directly, outside a pipeline, so a zeroed node is enough.
  std::memset(&sSelf, 0, sizeof(sSelf));
  const RpPVSWorldExt* pWorldExt = RpPVSWorldGetExt(pWorld);

  // Without visibility data nothing is counted.
  EXPECT_TRUE(pNode->sNodeMethods.pfnNodeBody(&sSelf, &sParams));
  EXPECT_EQ(pWorldExt->iPolysTested, 0);

  // Sector 9 with two bytes of data. Bit 9 is bit 1 of byte 1, hence the mask 0x02 in the second
  // byte.
  WorldBytes data = Words({9, 2, 0});
  data.insert(data.end(), {0x00, 0x02});  // bit 9 set
  ASSERT_TRUE(ReadWith(RpPVSSectorStreamRead, pSector, SectorOffset(), data));
  EXPECT_TRUE(pNode->sNodeMethods.pfnNodeBody(&sSelf, &sParams));
  EXPECT_EQ(pWorldExt->iPolysTested, 4);
  EXPECT_EQ(pWorldExt->iPolysPassed, 4);

  // The three header words take 12 bytes, so index 13 is the second data byte.
  data[13] = 0xFD;  // bit 9 clear, the others set
  ASSERT_TRUE(ReadWith(RpPVSSectorStreamRead, pSector, SectorOffset(), data));
  // Dropping the sector is not a failure: the body still returns true.
  EXPECT_TRUE(pNode->sNodeMethods.pfnNodeBody(&sSelf, &sParams));
  // The counters add up over calls: 4 + 4 tested, but only the first 4 passed.
  EXPECT_EQ(pWorldExt->iPolysTested, 8);
  EXPECT_EQ(pWorldExt->iPolysPassed, 4);
  // The four polygons never existed, so the count goes back to 0 before TearDown destroys the
  // world.
  pSector->uNumPolygons = 0;
}

}  // namespace
