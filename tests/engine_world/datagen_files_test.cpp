// The engine files datagen writes: each passes a structural check of its own here (chunk
// sizes add up, versions in the window, counts match what follows), loads through the
// engine's readers on the null device, writes back to the same bytes, and comes out the
// same on every run.

#include <cstdio>
#include <string>

#include "tests/engine_world/world_fixture.h"
#include "tools/datagen/datagen.h"

namespace {

WorldBytes DatagenFileBytes(const std::string& sPath) {
  WorldBytes bytes;
  FILE* pFile = std::fopen(sPath.c_str(), "rb");
  if (pFile == nullptr) {
    return bytes;
  }
  RwUInt8 auBuffer[4096];
  for (size_t u; (u = std::fread(auBuffer, 1, sizeof(auBuffer), pFile)) > 0;) {
    bytes.insert(bytes.end(), auBuffer, auBuffer + u);
  }
  std::fclose(pFile);
  return bytes;
}

// Chunks whose payload is itself a run of chunks.
bool DatagenIsContainer(RwUInt32 uType) {
  switch (uType) {
    case rwID_EXTENSION:
    case rwID_TEXTURE:
    case rwID_MATERIAL:
    case rwID_MATLIST:
    case rwID_FRAMELIST:
    case rwID_GEOMETRY:
    case rwID_CLUMP:
    case rwID_ATOMIC:
    case rwID_TEXTURENATIVE:
    case rwID_TEXDICTIONARY:
    case rwID_GEOMETRYLIST:
      return true;
    default:
      return false;
  }
}

// Which child types a container's struct counts: {container, counted child}.
RwUInt32 DatagenCountedChild(RwUInt32 uType) {
  switch (uType) {
    case rwID_CLUMP:
      return rwID_ATOMIC;
    case rwID_GEOMETRYLIST:
      return rwID_GEOMETRY;
    case rwID_TEXDICTIONARY:
      return rwID_TEXTURENATIVE;
    case rwID_MATLIST:
      return rwID_MATERIAL;
    default:
      return 0;
  }
}

// Walks the chunks in [uStart, uEnd); records failures; the number of chunks of each type
// at this level is counted for the caller.
void DatagenCheckRun(const WorldBytes& bytes, size_t uStart, size_t uEnd, const std::string& sWhere,
                     std::vector<std::string>* pProblems, std::vector<RwUInt32>* pTypes) {
  size_t u = uStart;
  while (u < uEnd) {
    if (uEnd - u < 12) {
      pProblems->push_back(sWhere + ": a header cut short at " + std::to_string(u));
      return;
    }
    const RwUInt32 uType = static_cast<RwUInt32>(WorldEngine::Word(bytes, u));
    const RwUInt32 uLength = static_cast<RwUInt32>(WorldEngine::Word(bytes, u + 4));
    RwUInt32 uVersion = 0;
    RwUInt32 uBuild = 0;
    RwLibraryStampDecode(static_cast<RwUInt32>(WorldEngine::Word(bytes, u + 8)), &uVersion, &uBuild);
    const std::string sHere = sWhere + "/" + std::to_string(uType) + "@" + std::to_string(u);
    if (uVersion != rwLIBRARYVERSION) {
      pProblems->push_back(sHere + ": version " + std::to_string(uVersion));
    }
    if (uLength > uEnd - u - 12) {
      pProblems->push_back(sHere + ": payload of " + std::to_string(uLength) + " overruns its parent");
      return;
    }
    pTypes->push_back(uType);
    if (DatagenIsContainer(uType)) {
      std::vector<RwUInt32> children;
      DatagenCheckRun(bytes, u + 12, u + 12 + uLength, sHere, pProblems, &children);
      if (const RwUInt32 uCounted = DatagenCountedChild(uType)) {
        // The container's first child is its struct, whose first word is the count.
        if (children.empty() || children[0] != rwID_STRUCT) {
          pProblems->push_back(sHere + ": no struct first");
        } else {
          RwInt32 iFound = 0;
          for (RwUInt32 uChild : children) iFound += uChild == uCounted ? 1 : 0;
          // A material list counts back references too; the covers' has none.
          if (WorldEngine::Word(bytes, u + 24) != iFound) {
            pProblems->push_back(sHere + ": count " + std::to_string(WorldEngine::Word(bytes, u + 24)) + " but " +
                                 std::to_string(iFound) + " chunks");
          }
        }
      }
    }
    u += 12 + uLength;
  }
}

std::vector<std::string> DatagenCheckFile(const WorldBytes& bytes, RwUInt32 uTopType) {
  std::vector<std::string> problems;
  std::vector<RwUInt32> types;
  DatagenCheckRun(bytes, 0, bytes.size(), "", &problems, &types);
  if (types.size() != 1 || types[0] != uTopType) {
    problems.push_back("not one chunk of type " + std::to_string(uTopType));
  }
  return problems;
}

class DatagenFilesTest : public WorldEngine {};

TEST_F(DatagenFilesTest, CoversFilesAreSoundLoadAndWriteBackTheSame) {
  ASSERT_EQ(DgGenerateCovers("first"), 1);
  ASSERT_EQ(DgGenerateCovers("second"), 1);
  const WorldBytes dictionaryBytes = DatagenFileBytes("first/Covers/covers_pc.txd");
  const WorldBytes clumpBytes = DatagenFileBytes("first/Covers/covers.dff");
  ASSERT_FALSE(dictionaryBytes.empty());
  ASSERT_FALSE(clumpBytes.empty());
  // Every run gives the same bytes.
  EXPECT_EQ(DatagenFileBytes("second/Covers/covers_pc.txd"), dictionaryBytes);
  EXPECT_EQ(DatagenFileBytes("second/Covers/covers.dff"), clumpBytes);

  for (const std::string& sProblem : DatagenCheckFile(dictionaryBytes, rwID_TEXDICTIONARY)) {
    ADD_FAILURE() << "covers_pc.txd" << sProblem;
  }
  for (const std::string& sProblem : DatagenCheckFile(clumpBytes, rwID_CLUMP)) {
    ADD_FAILURE() << "covers.dff" << sProblem;
  }

  WorldBytes dictionaryCopy = dictionaryBytes;
  RwMemory sMemory;
  RwStream* pStream = ReadStream(dictionaryCopy, &sMemory);
  ASSERT_TRUE(RwStreamFindChunk(pStream, rwID_TEXDICTIONARY, nullptr, nullptr));
  RwTexDictionary* pDictionary = RwTexDictionaryStreamRead(pStream);
  RwStreamClose(pStream, nullptr);
  ASSERT_NE(pDictionary, nullptr);
  RwTexture* pCovers = RwTexDictionaryFindNamedTexture(pDictionary, "covers");
  ASSERT_NE(pCovers, nullptr);
  EXPECT_EQ(RwTextureGetFilterMode(pCovers), rwFILTERLINEARMIPLINEAR);
  EXPECT_EQ(RwTextureGetAddressingU(pCovers), rwTEXTUREADDRESSWRAP);
  EXPECT_EQ(RwTextureGetAddressingV(pCovers), rwTEXTUREADDRESSWRAP);
  EXPECT_EQ(RwRasterGetWidth(RwTextureGetRaster(pCovers)), 128);
  EXPECT_EQ(RwRasterGetNumLevels(RwTextureGetRaster(pCovers)), 8);
  EXPECT_EQ(Written([pDictionary](RwStream* p) { return RwTexDictionaryStreamWrite(pDictionary, p) != nullptr; }),
            dictionaryBytes);

  RwTexDictionarySetCurrent(pDictionary);
  WorldBytes clumpCopy = clumpBytes;
  pStream = ReadStream(clumpCopy, &sMemory);
  ASSERT_TRUE(RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr));
  RpClump* pClump = RpClumpStreamRead(pStream);
  RwStreamClose(pStream, nullptr);
  ASSERT_NE(pClump, nullptr);
  ASSERT_EQ(RpClumpGetNumAtomics(pClump), 1);
  RpAtomic* pAtomic = nullptr;
  RpClumpForAllAtomics(
      pClump, [](RpAtomic* p, void* pData) { return *static_cast<RpAtomic**>(pData) = p; }, &pAtomic);
  RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
  ASSERT_EQ(RpGeometryGetNumMaterials(pGeometry), 1);
  RpMaterial* pMaterial = RpGeometryGetMaterial(pGeometry, 0);
  EXPECT_EQ(RpMaterialGetTexture(pMaterial), pCovers);
  EXPECT_EQ(RpMaterialGetColor(pMaterial)->red, 255);
  EXPECT_EQ(RpGeometryGetNumVertices(pGeometry), 9 * 33);
  EXPECT_EQ(RpGeometryGetNumTriangles(pGeometry), 2 * 8 * 32);
  // Lying in the x-y plane, facing +z, 6 m by 26 m in engine units, the edges a little lower.
  const RwV3d* pNormals = RpMorphTargetGetVertexNormals(RpGeometryGetMorphTarget(pGeometry, 0));
  const RwV3d* pPositions = RpMorphTargetGetVertices(RpGeometryGetMorphTarget(pGeometry, 0));
  for (RwInt32 i = 0; i < RpGeometryGetNumVertices(pGeometry); ++i) {
    EXPECT_GT(pNormals[i].z, 0.99f) << i;
  }
  EXPECT_NEAR(pPositions[8].x - pPositions[0].x, 6.0f * 0.111f, 1e-4f);
  EXPECT_NEAR(pPositions[9 * 32].y - pPositions[0].y, 26.0f * 0.111f, 1e-4f);
  EXPECT_LT(pPositions[9 * 16].z, pPositions[9 * 16 + 4].z);
  EXPECT_EQ(Written([pClump](RwStream* p) { return RpClumpStreamWrite(pClump, p) != nullptr; }), clumpBytes);
  RpClumpDestroy(pClump);
  RwTexDictionarySetCurrent(nullptr);
  RwTexDictionaryDestroy(pDictionary);
}

}  // namespace
