// Mesh headers, build meshes and the bin-mesh data of an owner.

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine_world/world_fixture.h"

namespace {

// Exercises the mesh code in three areas: building meshes from triangles, the shared empty header,
// and writing and reading bin-mesh data. Each test gets a newly started engine and a two-entry
// material list, grass as entry 0 and lines as entry 1, because the stream stores a material as
// its position in that list. Most round trips start from TwoMaterialHeader, write through Written,
// read back through ReadStream and compare. The reading tests also watch the counted memory, so a
// leaked block or an oversized allocation fails them.
class MeshTest : public WorldEngine {
 protected:
  void SetUp() override {
    WorldEngine::SetUp();
    RpMaterialListInitialize(&m_sList);
    m_pGrass = RpMaterialCreate();
    m_pLines = RpMaterialCreate();
    RpMaterialListAppendMaterial(&m_sList, m_pGrass);
    RpMaterialListAppendMaterial(&m_sList, m_pLines);
  }
  void TearDown() override {
    // The list holds references of its own, so deinitializing it and destroying the two pointers
    // each release a separate reference. Both must happen before the base class stops the engine.
    RpMaterialListDeinitialize(&m_sList);
    RpMaterialDestroy(m_pGrass);
    RpMaterialDestroy(m_pLines);
    WorldEngine::TearDown();
  }

  // Two list meshes: grass 0 1 2 / 2 1 3, lines 4 5 6.
  RpMeshHeader* TwoMaterialHeader() {
    // The grass triangles are added on either side of the lines one, so the generator has to
    // gather them by material: 6 grass indices and 3 lines indices, 9 in all. Flags of 0 ask for a
    // triangle list.
    RpBuildMesh* pBuild = RpBuildMeshCreate(3);
    RpBuildMeshAddTriangle(pBuild, m_pGrass, 0, 1, 2);
    RpBuildMeshAddTriangle(pBuild, m_pLines, 4, 5, 6);
    RpBuildMeshAddTriangle(pBuild, m_pGrass, 2, 1, 3);
    return RpBuildMeshGenerate(pBuild, 0);
  }

  static std::vector<RwUInt16> Indices(const RpMesh& sMesh) {
    return std::vector<RwUInt16>(sMesh.puIndices, sMesh.puIndices + sMesh.uNumIndices);
  }

  RpMaterialList m_sList;
  RpMaterial* m_pGrass = nullptr;
  RpMaterial* m_pLines = nullptr;
};

TEST_F(MeshTest, SerialNumbersAndPrimitiveTables) {
  const RwUInt16 uFirst = RpMeshHeaderNextSerialNumber();
  EXPECT_EQ(RpMeshHeaderNextSerialNumber(), uFirst + 1);
  EXPECT_EQ(RpMeshHeaderFlagsToPrimType(0), rwPRIMTYPETRILIST);
  EXPECT_EQ(RpMeshHeaderFlagsToPrimType(rpMESHHEADERTRISTRIP), rwPRIMTYPETRISTRIP);
  EXPECT_EQ(RpMeshHeaderFlagsToPrimType(rpMESHHEADERPOINTLIST), rwPRIMTYPEPOINTLIST);
  EXPECT_EQ(RpMeshPrimTypeToHeaderFlags(rwPRIMTYPEPOLYLINE), static_cast<RwUInt32>(rpMESHHEADERPOLYLINE));
  EXPECT_EQ(RpMeshPrimTypeToHeaderFlags(rwPRIMTYPETRILIST), 0u);
}

TEST_F(MeshTest, BuildMeshGrowsOneAtATime) {
  // A capacity of 0 allocates no triangle array, so each add has to grow it, and the size goes 1,
  // 2, 3. The last triangle added is (2, 3, 4), hence the 4 checked at entry 2.
  RpBuildMesh* pBuild = RpBuildMeshCreate(0);
  ASSERT_NE(pBuild, nullptr);
  EXPECT_EQ(pBuild->pMeshTriangles, nullptr);
  for (RwInt32 i = 0; i < 3; ++i) {
    ASSERT_NE(RpBuildMeshAddTriangle(pBuild, m_pGrass, i, i + 1, i + 2), nullptr);
    EXPECT_EQ(pBuild->uTriangleBufferSize, static_cast<RwUInt32>(i + 1));
  }
  EXPECT_EQ(pBuild->pMeshTriangles[2].uVert2, 4);
  EXPECT_TRUE(RpBuildMeshDestroy(pBuild));
}

// The capacity of 4 does not matter: no triangle was added, so the result is the shared header.
// Its flags stay 0 although 1 was asked for, and destroying it reports success but leaves it
// usable for the next caller.
TEST_F(MeshTest, EmptyHeaderIsSharedAndSurvivesDestroy) {
  RpBuildMesh* pBuild = RpBuildMeshCreate(4);
  RpMeshHeader* pHeader = RpBuildMeshGenerate(pBuild, 1);
  ASSERT_EQ(pHeader, RpMeshHeaderGetEmpty());
  EXPECT_EQ(pHeader->uNumMeshes, 0);
  EXPECT_EQ(pHeader->uFlags, 0u);
  EXPECT_TRUE(RpMeshHeaderDestroy(pHeader));
  EXPECT_EQ(RpMeshHeaderGetEmpty()->uNumMeshes, 0);
  EXPECT_EQ(RpBuildMeshGenerate(nullptr, 0), nullptr);
}

TEST_F(MeshTest, AReadHeaderThatIsAllZeroIsStillFreed) {
  // No meshes, list flags, and the serial counter wrapped round to 0: all 16 bytes zero.
  WorldBytes bytes(12, 0);
  // The counter is 16 bits wide, so after it hands out 0xFFFF the next header gets serial number
  // 0.
  while (RpMeshHeaderNextSerialNumber() != 0xFFFF) {
  }
  // Counted before the stream is opened and compared after it is closed, so the one extra block
  // can only be the header.
  const int iLive = TheCountedMemory().iLive;
  RwMemory sMemory;
  RwStream* pStream = ReadStream(bytes, &sMemory);
  RpMeshHeader* pRead = RpBinMeshStreamRead(pStream, 12, &m_sList, FALSE, 0);
  RwStreamClose(pStream, nullptr);
  ASSERT_NE(pRead, nullptr);
  // The header now has the same contents as the shared empty one, so only its address tells them
  // apart. Deciding by contents in the destroy would leak this block.
  ASSERT_NE(pRead, RpMeshHeaderGetEmpty());
  EXPECT_EQ(pRead->uSerialNum, 0);
  EXPECT_EQ(TheCountedMemory().iLive, iLive + 1);
  EXPECT_TRUE(RpMeshHeaderDestroy(pRead));
  EXPECT_EQ(TheCountedMemory().iLive, iLive);
}

TEST_F(MeshTest, BinMeshRoundTripWithIndices) {
  RpMeshHeader* pHeader = TwoMaterialHeader();
  ASSERT_NE(pHeader, nullptr);
  ASSERT_EQ(pHeader->uNumMeshes, 2);
  const RwInt32 iSize = RpBinMeshStreamGetSize(pHeader, FALSE);
  // 12 bytes of head, 8 per mesh for its count and material, and 4 per index: 12 + 16 + 36 = 64.
  EXPECT_EQ(iSize, 12 + 2 * 8 + 4 * 9);
  WorldBytes bytes = Written([&](RwStream* p) { return RpBinMeshStreamWrite(p, pHeader, &m_sList, FALSE) != nullptr; });
  ASSERT_EQ(bytes.size(), static_cast<size_t>(iSize));
  EXPECT_EQ(Word(bytes, 8), 9);

  RwMemory sMemory;
  RwStream* pStream = ReadStream(bytes, &sMemory);
  // The highest index written is 6, so 7 is the smallest vertex count that accepts this data.
  RpMeshHeader* pRead = RpBinMeshStreamRead(pStream, iSize, &m_sList, FALSE, 7);
  RwStreamClose(pStream, nullptr);
  ASSERT_NE(pRead, nullptr);
  // The serial number is not part of the stream; a header that is read gets a new one.
  EXPECT_NE(pRead->uSerialNum, pHeader->uSerialNum);
  EXPECT_EQ(pRead->uTotalIndicesInMesh, 9u);
  ASSERT_EQ(pRead->uNumMeshes, 2);
  for (RwInt32 i = 0; i < 2; ++i) {
    const RpMesh& sWritten = RpMeshHeaderGetMeshes(pHeader)[i];
    const RpMesh& sRead = RpMeshHeaderGetMeshes(pRead)[i];
    EXPECT_EQ(sRead.pMaterial, sWritten.pMaterial);
    EXPECT_EQ(Indices(sRead), Indices(sWritten));
  }
  RpMeshHeaderDestroy(pRead);
  RpMeshHeaderDestroy(pHeader);
}

TEST_F(MeshTest, NativeOwnerStoresNoIndicesAndUnlistedMaterialIsZero) {
  RpMeshHeader* pHeader = TwoMaterialHeader();
  RpMaterial* pStray = RpMaterialCreate();
  // Mesh 1 is the lines mesh with its 3 indices. Its new material is not in m_sList, so the writer
  // finds no position for it.
  RpMeshHeaderGetMeshes(pHeader)[1].pMaterial = pStray;
  const RwInt32 iSize = RpBinMeshStreamGetSize(pHeader, TRUE);
  EXPECT_EQ(iSize, 12 + 2 * 8);
  WorldBytes bytes = Written([&](RwStream* p) { return RpBinMeshStreamWrite(p, pHeader, &m_sList, TRUE) != nullptr; });
  ASSERT_EQ(bytes.size(), static_cast<size_t>(iSize));
  // Byte 24 is the material word of mesh 1: 12 for the head, 8 for mesh 0 and 4 for the count of
  // mesh 1.
  EXPECT_EQ(Word(bytes, 12 + 8 + 4), 0);  // the stray material is written as entry 0

  RwMemory sMemory;
  RwStream* pStream = ReadStream(bytes, &sMemory);
  // A vertex count of 0 is accepted here because native data carries no indices to check against
  // it.
  RpMeshHeader* pRead = RpBinMeshStreamRead(pStream, iSize, &m_sList, TRUE, 0);
  RwStreamClose(pStream, nullptr);
  ASSERT_NE(pRead, nullptr);
  EXPECT_EQ(RpMeshHeaderGetMeshes(pRead)[0].puIndices, nullptr);
  // The index count survives although no indices were stored, so a count above 0 does not imply
  // that puIndices is set.
  EXPECT_EQ(RpMeshHeaderGetMeshes(pRead)[1].uNumIndices, 3u);
  EXPECT_EQ(RpMeshHeaderGetMeshes(pRead)[1].pMaterial, m_pGrass);
  RpMeshHeaderDestroy(pRead);
  RpMeshHeaderDestroy(pHeader);
  RpMaterialDestroy(pStray);
}

TEST_F(MeshTest, BadBinMeshDataFails) {
  // flags, meshes, total, then (count, material, indices...) per mesh.
  struct Case {
    const char* pszWhat;
    std::vector<RwInt32> aiWords;
    RwInt32 iVertices;
  };
  // Each row breaks one rule and keeps the rest plausible. With two materials the valid entries
  // are 0 and 1, and with 8 vertices the valid indices are 0 to 7. In the row with counts below
  // the total, three spare words fill out the 6 claimed indices, so the data size alone cannot
  // reject it.
  const Case acCases[] = {
      {"mesh count beyond the data", {0, 5000, 3, 3, 0, 0, 1, 2}, 8},
      {"index total beyond the data", {0, 1, 1000000, 3, 0, 0, 1, 2}, 8},
      {"negative counts", {0, -1, 3}, 8},
      {"material beyond the list", {0, 1, 3, 3, 2, 0, 1, 2}, 8},
      {"negative material", {0, 1, 3, 3, -1, 0, 1, 2}, 8},
      {"mesh counts above the total", {0, 2, 3, 3, 0, 0, 1, 2, 3, 0, 0, 1, 2}, 8},
      {"mesh counts below the total", {0, 1, 6, 3, 0, 0, 1, 2, 0, 0, 0}, 8},
      {"index at the vertex count", {0, 1, 3, 3, 0, 0, 1, 8}, 8},
      {"negative index", {0, 1, 3, 3, 0, 0, -1, 2}, 8},
      {"head cut short", {0, 1}, 8},
  };
  for (const Case& c : acCases) {
    WorldBytes bytes;
    for (RwInt32 i : c.aiWords) PutWord(bytes, i);
    const MemoryMark sMark = Mark();
    RwMemory sMemory;
    RwStream* pStream = ReadStream(bytes, &sMemory);
    EXPECT_EQ(RpBinMeshStreamRead(pStream, static_cast<RwInt32>(bytes.size()), &m_sList, FALSE, c.iVertices), nullptr)
        << c.pszWhat;
    RwStreamClose(pStream, nullptr);
    // A claimed count must be checked before memory is requested for it: 1000000 indices of two
    // bytes would show up here as about 2 MB.
    EXPECT_LT(LargestSince(sMark), 4096u) << c.pszWhat;
    EXPECT_EQ(TheCountedMemory().iLive, sMark.iLive) << c.pszWhat;
  }
  // The owner's chunk may claim more than the stream holds.
  WorldBytes shortData;
  for (RwInt32 i : {0, 1, 100000000, 3, 0}) PutWord(shortData, i);
  const MemoryMark sMark = Mark();
  RwMemory sMemory;
  RwStream* pStream = ReadStream(shortData, &sMemory);
  // The length passed in allows almost 2 GB while the stream holds 20 bytes, so the reader has to
  // go by what the stream can deliver, not by the length it is told.
  EXPECT_EQ(RpBinMeshStreamRead(pStream, 0x7FFFFFFF, &m_sList, FALSE, 8), nullptr);
  RwStreamClose(pStream, nullptr);
  EXPECT_LT(LargestSince(sMark), 4096u);
  RwError sError;
  RwErrorGet(&sError);
}

TEST_F(MeshTest, ForAllMeshesStopsWhenTheCallbackSaysSo) {
  RpMeshHeader* pHeader = TwoMaterialHeader();
  RwInt32 iSeen = 0;
  // The header has two meshes; the callback returns null on the first, so the second is never
  // visited and the count stays at 1.
  RpMeshHeaderForAllMeshes(
      pHeader,
      [](RpMesh*, RpMeshHeader*, void* pData) -> RpMesh* {
        ++*static_cast<RwInt32*>(pData);
        return nullptr;
      },
      &iSeen);
  EXPECT_EQ(iSeen, 1);
  RpMeshHeaderDestroy(pHeader);
}

}  // namespace
