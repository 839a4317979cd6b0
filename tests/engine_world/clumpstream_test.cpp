// Clump, atomic and geometry chunks: round trips, the version gates, the right-to-render
// extension, and the refusals of inputs that do not hold together.

#include <cmath>

#include "tests/engine_world/world_fixture.h"

namespace {

// Writes clumps, atomics and geometries into byte vectors, alters chosen words and reads the
// result back. Every chunk starts with a 12-byte header of type, size and version stamp, and the
// size leaves the header out; an edit that changes a length must therefore correct each enclosing
// chunk as well. FindHeader locates chunks, SetWord patches them, and the read helpers run the
// library's readers on a copy. The refusal tests also compare live allocations before and after,
// so a failed read has to release what it had built. The two variables here hold what the rights
// callback last received, and the fixture resets them for each test.
RwUInt32 s_uClumpStreamRightsData = 0xDEAD;
RwInt32 s_iClumpStreamRightsCalls = 0;

void* ClumpStreamRecordRights(void* pObject, RwInt32 iOffset, RwInt32 iSize, RwUInt32 uData) {
  ++s_iClumpStreamRightsCalls;
  s_uClumpStreamRightsData = uData;
  return pObject;
}

constexpr RwUInt32 kClumpStreamRightsPlugin = 0x0123;

class ClumpStreamTest : public WorldEngine {
 protected:
  // The plugin asks for 0 bytes of extension data and exists only to own the callback. It has to
  // be registered first, since a callback cannot be attached to an unknown id. The value 0xDEAD
  // marks that no data has arrived, which differs from an arrived 0.
  void BeforeOpen() override {
    // A pipeline owner that takes the right to render atomics.
    ASSERT_GE(RpAtomicRegisterPlugin(0, kClumpStreamRightsPlugin, nullptr, nullptr, nullptr), 0);
    ASSERT_GE(RpAtomicSetStreamRightsCallBack(kClumpStreamRightsPlugin, ClumpStreamRecordRights), 0);
    s_iClumpStreamRightsCalls = 0;
    s_uClumpStreamRightsData = 0xDEAD;
  }

  // Reading the error also clears it, so calls that ignore the result serve to drop a stale error
  // before or after a read that fails. With no error pending the answer is 0.
  static RwInt32 TakeErrorCode() {
    RwError sError = {0, 0};
    RwErrorGet(&sError);
    return sError.iErrorCode;
  }

  // A two-triangle quad of four vertices with positions, normals, one texture set and
  // prelit colours, its triangles using two materials (the second triangle none if asked).
  static RpGeometry* MakeQuad(RwBool bSecondHasMaterial = TRUE) {
    RpGeometry* pGeometry = RpGeometryCreate(4, 2,
                                             rpGEOMETRYPOSITIONS | rpGEOMETRYTEXTURED | rpGEOMETRYNORMALS |
                                                 rpGEOMETRYPRELIT | rpGEOMETRYLIGHT);
    RpMorphTarget* pTarget = RpGeometryGetMorphTarget(pGeometry, 0);
    for (RwInt32 i = 0; i < 4; ++i) {
      // The low bit of i gives x and the next bit y, so the vertices are (0,0), (1,0), (0,1) and
      // (1,1). The other values also depend on i: vertex 3 has z 0.75, texture coordinates (2, 3)
      // and a prelit red of 30, which the tests look for after reading.
      const RwReal x = static_cast<RwReal>(i & 1);
      const RwReal y = static_cast<RwReal>(i >> 1);
      RpMorphTargetGetVertices(pTarget)[i] = {x, y, 0.25f * static_cast<RwReal>(i)};
      RpMorphTargetGetVertexNormals(pTarget)[i] = {0.0f, 0.0f, 1.0f};
      RpGeometryGetVertexTexCoords(pGeometry, 0)[i] = {x * 2.0f, y * 3.0f};
      RpGeometryGetPreLightColors(pGeometry)[i] = {static_cast<RwUInt8>(10 * i), 20, 30, 255};
    }
    RpTriangle* pTriangles = RpGeometryGetTriangles(pGeometry);
    RpMaterial* pRed = RpMaterialCreate();
    RpMaterial* pBlue = RpMaterialCreate();
    const RwRGBA sRed = {255, 0, 0, 255};
    const RwRGBA sBlue = {0, 0, 255, 255};
    RpMaterialSetColor(pRed, &sRed);
    RpMaterialSetColor(pBlue, &sBlue);
    // The triangles 0, 1, 3 and 0, 3, 2 share the diagonal from vertex 0 to vertex 3.
    RpGeometryTriangleSetVertexIndices(pGeometry, &pTriangles[0], 0, 1, 3);
    RpGeometryTriangleSetMaterial(pGeometry, &pTriangles[0], pRed);
    RpGeometryTriangleSetVertexIndices(pGeometry, &pTriangles[1], 0, 3, 2);
    RpGeometryTriangleSetMaterial(pGeometry, &pTriangles[1], bSecondHasMaterial ? pBlue : nullptr);
    if (!bSecondHasMaterial) {
      // Blue is given to the first triangle and then replaced, so that triangle still ends on red
      // while the second has no material.
      RpGeometryTriangleSetMaterial(pGeometry, &pTriangles[0], pBlue);
      RpGeometryTriangleSetMaterial(pGeometry, &pTriangles[0], pRed);
    }
    // The geometry holds its own references to the materials it uses, so the two from creation are
    // released here.
    RpMaterialDestroy(pRed);
    RpMaterialDestroy(pBlue);
    RwSphere sSphere;
    // Setting vertices does not supply the sphere, so it is computed from the finished positions
    // and stored. Unlocking then builds the mesh data from the triangles and their materials, so
    // both must be complete by that point.
    RpMorphTargetCalcBoundingSphere(pTarget, &sSphere);
    RpMorphTargetSetBoundingSphere(pTarget, &sSphere);
    EXPECT_NE(RpGeometryUnlock(pGeometry), nullptr);
    return pGeometry;
  }

  // A clump on a root frame with a child frame: two atomics sharing one geometry (one on each
  // frame), a point light on the child and a camera on the root.
  static RpClump* MakeClump() {
    RpClump* pClump = RpClumpCreate();
    RwFrame* pRoot = RwFrameCreate();
    RwFrame* pChild = RwFrameCreate();
    const RwV3d sOffset = {1.0f, 2.0f, 3.0f};
    RwFrameTranslate(pChild, &sOffset, 0);
    RwFrameAddChild(pRoot, pChild);
    RpClumpSetFrame(pClump, pRoot);
    RpGeometry* pGeometry = MakeQuad();
    // The atomic on the child frame is added last and so comes first in a walk.
    for (RwFrame* pFrame : {pRoot, pChild}) {
      RpAtomic* pAtomic = RpAtomicCreate();
      RpAtomicSetFrame(pAtomic, pFrame);
      RpAtomicSetGeometry(pAtomic, pGeometry, 0);
      RpClumpAddAtomic(pClump, pAtomic);
    }
    // The two atomics keep the geometry alive; without this release the creation reference would
    // outlast the clump.
    RpGeometryDestroy(pGeometry);
    RpLight* pLight = RpLightCreate(rpLIGHTPOINT);
    RpLightSetRadius(pLight, 5.0f);
    RpLightSetFrame(pLight, pChild);
    RpClumpAddLight(pClump, pLight);
    RwCamera* pCamera = RwCameraCreate();
    RwCameraSetFrame(pCamera, pRoot);
    RwCameraSetNearClipPlane(pCamera, 0.5f);
    RwCameraSetFarClipPlane(pCamera, 50.0f);
    RpClumpAddCamera(pClump, pCamera);
    return pClump;
  }

  static WorldBytes WriteClump(RpClump* pClump) {
    return Written([pClump](RwStream* pStream) { return RpClumpStreamWrite(pClump, pStream) != nullptr; });
  }

  // The bytes are taken by value, so the caller's vector stays as it was and the copy lives until
  // the stream is closed. Null means either that no clump chunk was found or that its reader
  // refused the data.
  static RpClump* ReadClump(WorldBytes bytes) {
    RwMemory sMemory;
    RwStream* pStream = ReadStream(bytes, &sMemory);
    RpClump* pClump =
        RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr) ? RpClumpStreamRead(pStream) : nullptr;
    RwStreamClose(pStream, nullptr);
    return pClump;
  }

  static RpGeometry* ReadGeometry(WorldBytes bytes) {
    RwMemory sMemory;
    RwStream* pStream = ReadStream(bytes, &sMemory);
    RpGeometry* pGeometry =
        RwStreamFindChunk(pStream, rwID_GEOMETRY, nullptr, nullptr) ? RpGeometryStreamRead(pStream) : nullptr;
    RwStreamClose(pStream, nullptr);
    return pGeometry;
  }

  static WorldBytes WriteGeometry(const RpGeometry* pGeometry) {
    return Written([pGeometry](RwStream* p) { return RpGeometryStreamWrite(pGeometry, p) != nullptr; });
  }

  // Where the first chunk of the type starts (its header), searching the bytes at 4-byte steps.
  static size_t FindHeader(const WorldBytes& bytes, RwUInt32 uType, size_t uFrom = 0) {
    // A type value alone could also turn up as ordinary data, so the stamp two words later has to
    // match too. A header whose stamp was patched is therefore no longer found. Passing an earlier
    // hit plus 4 finds the next one, and the size of the vector means there is none.
    for (size_t u = uFrom; u + 12 <= bytes.size(); u += 4) {
      if (static_cast<RwUInt32>(Word(bytes, u)) == uType &&
          static_cast<RwUInt32>(Word(bytes, u + 8)) == RwLibraryStampMake(rwLIBRARYVERSION, rwLIBRARYBUILD)) {
        return u;
      }
    }
    return bytes.size();
  }

  // The offset has to leave four bytes in the vector. Copying with memcpy puts no alignment demand
  // on the address.
  static void SetWord(WorldBytes& bytes, size_t uOffset, RwUInt32 uValue) { std::memcpy(&bytes[uOffset], &uValue, 4); }
};

RpAtomic* CollectAtomic(RpAtomic* pAtomic, void* pData) {
  static_cast<std::vector<RpAtomic*>*>(pData)->push_back(pAtomic);
  return pAtomic;
}

TEST_F(ClumpStreamTest, ClumpRoundTripSharesOneGeometryAndKeepsMembers) {
  RpClump* pClump = MakeClump();
  const WorldBytes bytes = WriteClump(pClump);
  // The size word at offset 4 does not count the 12 bytes of the clump's own header.
  EXPECT_EQ(static_cast<RwUInt32>(Word(bytes, 4)) + 12, bytes.size());
  EXPECT_EQ(static_cast<RwUInt32>(Word(bytes, 4)), RpClumpStreamGetSize(pClump));
  // One geometry chunk for the two atomics.
  const size_t uFirst = FindHeader(bytes, rwID_GEOMETRY);
  ASSERT_LT(uFirst, bytes.size());
  // The search resumes just past the first header, so reaching the end proves there is no second
  // geometry chunk.
  EXPECT_EQ(FindHeader(bytes, rwID_GEOMETRY, uFirst + 4), bytes.size());
  RpClumpDestroy(pClump);

  RpClump* pRead = ReadClump(bytes);
  ASSERT_NE(pRead, nullptr);
  EXPECT_EQ(RpClumpGetNumAtomics(pRead), 2);
  EXPECT_EQ(RpClumpGetNumLights(pRead), 1);
  EXPECT_EQ(RpClumpGetNumCameras(pRead), 1);
  std::vector<RpAtomic*> atomics;
  RpClumpForAllAtomics(pRead, CollectAtomic, &atomics);
  ASSERT_EQ(atomics.size(), 2u);
  RpGeometry* pGeometry = RpAtomicGetGeometry(atomics[0]);
  EXPECT_EQ(RpAtomicGetGeometry(atomics[1]), pGeometry);
  // The two atomics are the only owners, so the reader has released the references it held while
  // building the list.
  EXPECT_EQ(pGeometry->iRefCount, 2);
  EXPECT_EQ(RpGeometryGetNumMaterials(pGeometry), 2);
  EXPECT_EQ(RpMaterialGetColor(RpGeometryGetMaterial(pGeometry, 1))->blue, 255);
  EXPECT_EQ(RpGeometryGetPreLightColors(pGeometry)[3].red, 30);
  EXPECT_FLOAT_EQ(RpGeometryGetVertexTexCoords(pGeometry, 0)[3].v, 3.0f);
  EXPECT_FLOAT_EQ(RpMorphTargetGetVertices(RpGeometryGetMorphTarget(pGeometry, 0))[3].z, 0.75f);
  ASSERT_NE(pGeometry->pMesh, nullptr);
  EXPECT_EQ(pGeometry->pMesh->uNumMeshes, 2);
  // Both frames are there, the child 1, 2, 3 from the root; the atomics sit one on each.
  RwFrame* pRoot = RpClumpGetFrame(pRead);
  ASSERT_NE(pRoot, nullptr);
  ASSERT_NE(pRoot->pChild, nullptr);
  EXPECT_FLOAT_EQ(RwFrameGetMatrix(pRoot->pChild)->pos.y, 2.0f);
  EXPECT_NE(RpAtomicGetFrame(atomics[0]), RpAtomicGetFrame(atomics[1]));
  RpLight* pLight = nullptr;
  RpClumpForAllLights(
      pRead, [](RpLight* p, void* pData) { return *static_cast<RpLight**>(pData) = p; }, &pLight);
  EXPECT_EQ(RpLightGetFrame(pLight), pRoot->pChild);
  EXPECT_FLOAT_EQ(RpLightGetRadius(pLight), 5.0f);
  RwCamera* pCamera = nullptr;
  RpClumpForAllCameras(
      pRead, [](RwCamera* p, void* pData) { return *static_cast<RwCamera**>(pData) = p; }, &pCamera);
  EXPECT_EQ(RwCameraGetFrame(pCamera), pRoot);
  EXPECT_FLOAT_EQ(RwCameraGetFarClipPlane(pCamera), 50.0f);
  RpClumpDestroy(pRead);
}

TEST_F(ClumpStreamTest, ClumpWithoutAtomicsWritesAnEmptyGeometryList) {
  RpClump* pClump = RpClumpCreate();
  RpClumpSetFrame(pClump, RwFrameCreate());
  const WorldBytes bytes = WriteClump(pClump);
  RpClumpDestroy(pClump);
  const size_t uList = FindHeader(bytes, rwID_GEOMETRYLIST);
  ASSERT_LT(uList, bytes.size());
  // 12 bytes of struct header plus the 4-byte count. The count itself lies 24 bytes in, behind the
  // list's header and the struct's.
  EXPECT_EQ(Word(bytes, uList + 4), 16);  // its struct and the count
  EXPECT_EQ(Word(bytes, uList + 24), 0);
  EXPECT_EQ(FindHeader(bytes, rwID_GEOMETRY), bytes.size());
  RpClump* pRead = ReadClump(bytes);
  ASSERT_NE(pRead, nullptr);
  EXPECT_EQ(RpClumpGetNumAtomics(pRead), 0);
  RpClumpDestroy(pRead);
}

TEST_F(ClumpStreamTest, StructVersionsDecideTheCountsAndTheWindow) {
  RpClump* pClump = MakeClump();
  const WorldBytes bytes = WriteClump(pClump);
  RpClumpDestroy(pClump);
  // The old form: a 4-byte struct of version 0x33000 with the atomic count alone, and no
  // light or camera entries after the atomics.
  WorldBytes old(bytes.begin(), bytes.begin() + 12);
  PutHeader(old, rwID_STRUCT, 4);
  // The stamp is the last word of a header, so right after PutHeader it is the last word of the
  // vector. The count must be appended after this, or the patch would hit the wrong word.
  SetWord(old, old.size() - 4, RwLibraryStampMake(0x33000, 0));
  PutWord(old, 2);
  const size_t uLightEntry = FindHeader(bytes, rwID_STRUCT, FindHeader(bytes, rwID_ATOMIC, FindHeader(bytes, rwID_ATOMIC) + 4) + 4);
  // Everything from the frame list up to the light entries, then the clump's extension.
  size_t uAtomicEnd = FindHeader(bytes, rwID_ATOMIC);
  uAtomicEnd = FindHeader(bytes, rwID_ATOMIC, uAtomicEnd + 4);
  // The second atomic ends at its header's offset plus 12 plus its stated size, which is where the
  // copied range has to stop.
  uAtomicEnd += 12 + static_cast<size_t>(Word(bytes, uAtomicEnd + 4));
  // The first 36 bytes are left out: the clump header, the struct header and the 12-byte struct
  // with its three counts, all replaced above. The last 12 bytes of the file, appended next, are
  // the header of an empty extension.
  old.insert(old.end(), bytes.begin() + 36, bytes.begin() + static_cast<std::ptrdiff_t>(uAtomicEnd));
  old.insert(old.end(), bytes.end() - 12, bytes.end());
  // The total has changed, so the clump's size word is written again, less its own header.
  SetWord(old, 4, static_cast<RwUInt32>(old.size() - 12));
  ASSERT_LT(uLightEntry, bytes.size());
  RpClump* pOld = ReadClump(old);
  ASSERT_NE(pOld, nullptr);
  EXPECT_EQ(RpClumpGetNumAtomics(pOld), 2);
  EXPECT_EQ(RpClumpGetNumLights(pOld), 0);
  EXPECT_EQ(RpClumpGetNumCameras(pOld), 0);
  RpClumpDestroy(pOld);
  RpClumpChunkInfo sInfo;
  RwInt32 iBytes = 0;
  {
    WorldBytes copy = old;
    RwMemory sMemory;
    RwStream* pStream = ReadStream(copy, &sMemory);
    ASSERT_TRUE(RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr));
    ASSERT_NE(RpClumpChunkInfoRead(pStream, &sInfo, &iBytes), nullptr);
    RwStreamClose(pStream, nullptr);
    EXPECT_EQ(sInfo.iNumAtomics, 2);
    EXPECT_EQ(sInfo.iNumLights, 0);
    // The struct's 12-byte header plus its 4 bytes of data, so the caller learns how much of the
    // clump chunk has been used.
    EXPECT_EQ(iBytes, 16);
  }

  for (RwUInt32 uVersion : {0x30FFFu, 0x34006u}) {
    WorldBytes bad = bytes;
    // Offset 20 is the stamp of the clump's struct: 12 bytes of clump header, then type and size.
    // The clump's own stamp stays valid, so the refusal comes from the struct's version, once
    // below and once above the accepted range.
    SetWord(bad, 20, RwLibraryStampMake(uVersion, 0));
    TakeErrorCode();
    EXPECT_EQ(ReadClump(bad), nullptr) << std::hex << uVersion;
    EXPECT_EQ(TakeErrorCode(), static_cast<RwInt32>(E_RW_BADVERSION)) << std::hex << uVersion;
  }
}

TEST_F(ClumpStreamTest, GeometryStructCarriesSurfacePropertiesOnlyUpTo0x34000) {
  RpGeometry* pGeometry = MakeQuad();
  const WorldBytes bytes = WriteGeometry(pGeometry);
  RpGeometryDestroy(pGeometry);
  EXPECT_EQ(static_cast<RwUInt32>(Word(bytes, 4)) + 12, bytes.size());
  // The struct of 0x34005 and 0x34001 starts its vertex data after 16 bytes.
  WorldBytes newer = bytes;
  SetWord(newer, 20, RwLibraryStampMake(0x34001, 0));
  RpGeometry* pNewer = ReadGeometry(newer);
  ASSERT_NE(pNewer, nullptr);
  EXPECT_EQ(RpGeometryGetPreLightColors(pNewer)[2].red, 20);
  RpGeometryDestroy(pNewer);
  // At 0x34000 twelve bytes of surface properties follow the counts; materials without their
  // own take them while the list is read, and later materials get 1, 1, 1 again.
  WorldBytes old(bytes.begin(), bytes.begin() + 40);
  const RwReal afSurface[3] = {0.25f, 0.5f, 0.75f};
  old.insert(old.end(), reinterpret_cast<const RwUInt8*>(afSurface), reinterpret_cast<const RwUInt8*>(afSurface) + 12);
  old.insert(old.end(), bytes.begin() + 40, bytes.end());
  // Both the geometry chunk and its struct grew by 12 bytes, so both sizes are raised. Only the
  // struct gets the old stamp, which leaves the other headers findable.
  SetWord(old, 4, Word(bytes, 4) + 12);
  SetWord(old, 16, Word(bytes, 16) + 12);
  SetWord(old, 20, RwLibraryStampMake(0x34000, 0));
  // The materials' own structs are cut to their first 16 bytes (no properties of their own).
  for (size_t u = FindHeader(old, rwID_MATERIAL); u < old.size(); u = FindHeader(old, rwID_MATERIAL, u + 4)) {
    const size_t uStruct = u + 12;
    ASSERT_EQ(Word(old, uStruct + 4), 28);
    SetWord(old, uStruct + 4, 16);
    // Removes bytes 16 to 28 of the material's struct body. The material, the geometry and the
    // material list all enclose these 12 bytes, so each size is lowered by 12 on every pass.
    old.erase(old.begin() + static_cast<std::ptrdiff_t>(uStruct + 12 + 16),
              old.begin() + static_cast<std::ptrdiff_t>(uStruct + 12 + 28));
    SetWord(old, u + 4, Word(old, u + 4) - 12);
    SetWord(old, 4, Word(old, 4) - 12);
    const size_t uList = FindHeader(old, rwID_MATLIST);
    SetWord(old, uList + 4, Word(old, uList + 4) - 12);
  }
  RpGeometry* pOld = ReadGeometry(old);
  ASSERT_NE(pOld, nullptr);
  // 0.5 is the second of the three inserted floats. The prelit red of 20 checked next belongs to
  // vertex 2 and comes out right only if the reader skipped all 12 bytes before the vertex data.
  EXPECT_FLOAT_EQ(RpMaterialGetSurfaceProperties(RpGeometryGetMaterial(pOld, 0))->fSpecular, 0.5f);
  EXPECT_EQ(RpGeometryGetPreLightColors(pOld)[2].red, 20);
  RpGeometryDestroy(pOld);
  RpMaterial* pLater = RpMaterialCreate();
  EXPECT_FLOAT_EQ(RpMaterialGetSurfaceProperties(pLater)->fSpecular, 1.0f);
  RpMaterialDestroy(pLater);
}

TEST_F(ClumpStreamTest, TrianglesPackTwoIndicesAWordWithNoMaterialAs0xFFFF) {
  RpGeometry* pGeometry = MakeQuad(FALSE);
  const WorldBytes bytes = WriteGeometry(pGeometry);
  // After the 16-byte head: 4 prelit colours, 4 coordinates, then the triangles.
  const size_t uTriangles = 24 + 16 + 16 + 32;
  // The triangle 0, 3, 2 is stored with vertex 0 in the high half and vertex 3 in the low half.
  // The next word has vertex 2 in the high half and the material in the low one, where 0xFFFF is
  // read back as index -1.
  EXPECT_EQ(static_cast<RwUInt32>(Word(bytes, uTriangles + 8)), (0u << 16) | 3u);
  EXPECT_EQ(static_cast<RwUInt32>(Word(bytes, uTriangles + 12)), (2u << 16) | 0xFFFFu);
  RpGeometryDestroy(pGeometry);
  RpGeometry* pRead = ReadGeometry(bytes);
  ASSERT_NE(pRead, nullptr);
  EXPECT_EQ(RpGeometryGetTriangles(pRead)[1].iMatIndex, -1);
  EXPECT_EQ(RpGeometryGetTriangles(pRead)[1].auVertIndex[2], 2);
  // A geometry whose bin-mesh data came with it keeps that header (same serial number once
  // read, not a second build).
  ASSERT_NE(pRead->pMesh, nullptr);
  EXPECT_EQ(RpGeometryStreamGetSize(pRead) + 12, bytes.size());
  RpGeometryDestroy(pRead);
}

TEST_F(ClumpStreamTest, VertexlessGeometryWritesNoArrays) {
  RpGeometry* pGeometry = RpGeometryCreate(0, 3, rpGEOMETRYPOSITIONS | rpGEOMETRYPRELIT | rpGEOMETRYTEXTURED);
  ASSERT_NE(RpGeometryUnlock(pGeometry), nullptr);
  const WorldBytes bytes = WriteGeometry(pGeometry);
  RpGeometryDestroy(pGeometry);
  // The struct takes 40 bytes although the format asks for colours and coordinates and the
  // geometry has three triangles. The stated triangle count is still 3, as the next line checks.
  EXPECT_EQ(Word(bytes, 16), 16 + 24);  // the head and one morph record
  EXPECT_EQ(Word(bytes, 24 + 4), 3);
}

TEST_F(ClumpStreamTest, RightToRenderDataReachesTheOwnersCallBack) {
  RxPipeline sPipeline;
  std::memset(&sPipeline, 0, sizeof(sPipeline));
  // The pipeline's plugin id names the owner whose callback gets the data, so it has to equal the
  // id registered in BeforeOpen. The pipeline is a local and is attached to the atomic while that
  // is written.
  sPipeline.uPluginId = kClumpStreamRightsPlugin;
  sPipeline.uPluginData = 77;
  RpGeometry* pGeometry = MakeQuad();
  RpAtomic* pAtomic = RpAtomicCreate();
  RpAtomicSetGeometry(pAtomic, pGeometry, 0);
  RpGeometryDestroy(pGeometry);
  RpAtomicSetPipeline(pAtomic, &sPipeline);
  WorldBytes bytes = Written([pAtomic](RwStream* p) { return RpAtomicStreamWrite(pAtomic, p) != nullptr; });
  EXPECT_EQ(static_cast<RwUInt32>(Word(bytes, 4)), RpAtomicStreamGetSize(pAtomic));
  RpAtomicDestroy(pAtomic);
  auto fnRead = [](WorldBytes in) {
    RwMemory sMemory;
    RwStream* pStream = ReadStream(in, &sMemory);
    RpAtomic* p = RwStreamFindChunk(pStream, rwID_ATOMIC, nullptr, nullptr) ? RpAtomicStreamRead(pStream) : nullptr;
    RwStreamClose(pStream, nullptr);
    return p;
  };
  RpAtomic* pRead = fnRead(bytes);
  ASSERT_NE(pRead, nullptr);
  // A lone atomic comes with no frame list, so it has no frame after reading.
  EXPECT_EQ(RpAtomicGetFrame(pRead), nullptr);
  EXPECT_EQ(RpAtomicGetGeometry(pRead)->iRefCount, 1);
  EXPECT_EQ(s_iClumpStreamRightsCalls, 1);
  EXPECT_EQ(s_uClumpStreamRightsData, 77u);
  RpAtomicDestroy(pRead);

  // A 4-byte sub-chunk names the owner alone: the data is 0.
  const size_t uRights = FindHeader(bytes, rwID_RIGHTTORENDER);
  // The rights chunk closes the file: a 12-byte header, the owner's id and the data word. That is
  // why dropping the last 4 bytes removes exactly the data.
  ASSERT_EQ(uRights + 20, bytes.size());
  bytes.resize(bytes.size() - 4);
  SetWord(bytes, uRights + 4, 4);
  // The extension's header ends where the rights chunk begins, so its size word lies 8 bytes
  // before it. Its content is now a 12-byte header and one 4-byte id, 16 in all.
  SetWord(bytes, uRights - 8, 16);       // the extension chunk
  SetWord(bytes, 4, Word(bytes, 4) - 4);  // the atomic chunk
  RpAtomic* pShort = fnRead(bytes);
  ASSERT_NE(pShort, nullptr);
  EXPECT_EQ(s_iClumpStreamRightsCalls, 2);
  EXPECT_EQ(s_uClumpStreamRightsData, 0u);
  RpAtomicDestroy(pShort);
}

TEST_F(ClumpStreamTest, InconsistentClumpsAndGeometriesFailAndReleaseEverything) {
  RpClump* pClump = MakeClump();
  const WorldBytes bytes = WriteClump(pClump);
  RpClumpDestroy(pClump);
  // Taken after the source clump is gone, so any rise in the count after a refused read is memory
  // which that read did not release.
  const int iLive = TheCountedMemory().iLive;
  struct Case {
    const char* pszWhat;
    void (*pfnBreak)(WorldBytes&);
  };
  // The indices are the first ones out of range: the clump has two frames, so frame 2 is refused,
  // and one geometry, so geometry 1 is. In an atomic, 24 bytes of headers precede the frame index,
  // and the geometry index follows it. A light's frame index is the word just before the light
  // chunk. The triangle patches use the same layout sum as the packing test above.
  static const Case kCases[] = {
      {"atomic frame index past the frame list",
       [](WorldBytes& b) { SetWord(b, FindHeader(b, rwID_ATOMIC) + 24, 2); }},
      {"atomic geometry index past the geometry list",
       [](WorldBytes& b) { SetWord(b, FindHeader(b, rwID_ATOMIC) + 28, 1); }},
      {"light on a frame past the list",
       [](WorldBytes& b) { SetWord(b, FindHeader(b, rwID_LIGHT) - 4, 9); }},
      {"triangle vertex past the vertex count",
       [](WorldBytes& b) { SetWord(b, FindHeader(b, rwID_GEOMETRY) + 24 + 16 + 16 + 32, (7u << 16) | 1u); }},
      {"triangle material past the list",
       [](WorldBytes& b) { SetWord(b, FindHeader(b, rwID_GEOMETRY) + 24 + 16 + 16 + 32 + 4, (3u << 16) | 5u); }},
      {"normals without the normals flag",
       [](WorldBytes& b) {
         const size_t u = FindHeader(b, rwID_GEOMETRY) + 24;
         SetWord(b, u, static_cast<RwUInt32>(Word(b, u)) & ~static_cast<RwUInt32>(rpGEOMETRYNORMALS));
       }},
      {"positions on a native geometry",
       [](WorldBytes& b) {
         const size_t u = FindHeader(b, rwID_GEOMETRY) + 24;
         SetWord(b, u, static_cast<RwUInt32>(Word(b, u)) | rpGEOMETRYNATIVE);
       }},
      {"a huge atomic count", [](WorldBytes& b) { SetWord(b, 24, 0x10000000); }},
      {"a negative geometry count",
       [](WorldBytes& b) { SetWord(b, FindHeader(b, rwID_GEOMETRYLIST) + 24, 0xFFFFFFFF); }},
      {"a huge morph-target count",
       [](WorldBytes& b) { SetWord(b, FindHeader(b, rwID_GEOMETRY) + 24 + 12, 0x7FFFFFF); }},
  };
  for (const Case& sCase : kCases) {
    WorldBytes bad = bytes;
    sCase.pfnBreak(bad);
    EXPECT_EQ(ReadClump(bad), nullptr) << sCase.pszWhat;
    EXPECT_EQ(TheCountedMemory().iLive, iLive) << sCase.pszWhat;
    TakeErrorCode();
  }
  // Every cut of the file fails, and leaves nothing behind.
  for (size_t uCut = 0; uCut < bytes.size(); uCut += 7) {
    // Steps of 7 against 4-byte words make the cuts fall at every position within a word, so both
    // split and whole words are met. The first cut leaves an empty input.
    EXPECT_EQ(ReadClump(WorldBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(uCut))), nullptr)
        << uCut;
    EXPECT_EQ(TheCountedMemory().iLive, iLive) << uCut;
    TakeErrorCode();
  }
}

// Counts the geometry struct cannot carry are refused before anything is made for them: a
// damaged stand model once asked for 3.7 GB through a vertexless geometry stating hundreds
// of millions of triangles.
TEST_F(ClumpStreamTest, GeometryCountsBeyondTheStructAreRefusedBeforeAllocating) {
  RpGeometry* pVertexless = RpGeometryCreate(0, 0, rpGEOMETRYPOSITIONS);
  ASSERT_NE(RpGeometryUnlock(pVertexless), nullptr);
  const WorldBytes vertexless = WriteGeometry(pVertexless);
  RpGeometryDestroy(pVertexless);
  RpClump* pClump = MakeClump();
  const WorldBytes clump = WriteClump(pClump);
  RpClumpDestroy(pClump);
  // The struct's head: format, triangles, vertices, morph targets after the two headers.
  constexpr size_t kFormat = 24;
  // 24 bytes of headers and the format word come before it. For the clump cases this offset is
  // added to the position of the geometry chunk.
  constexpr size_t kTriangles = 28;
  const size_t uClumpGeometry = FindHeader(clump, rwID_GEOMETRY);
  struct Case {
    const char* pszWhat;
    const WorldBytes* pBytes;
    size_t uOffset;
    RwUInt32 uValue;
  };
  // At 8 bytes a triangle, 0x1C000000 of them would take 3,758,096,384 bytes, while the vertexless
  // file carries none. The single-triangle case shows that even a count too small to strain memory
  // is refused when the struct has no room for it.
  const Case kCases[] = {
      {"a vertexless geometry stating 0x1C000000 triangles", &vertexless, kTriangles, 0x1C000000},
      {"a vertexless geometry stating one triangle", &vertexless, kTriangles, 1},
      {"a clump's geometry stating 0x1C000000 triangles", &clump, uClumpGeometry + kTriangles, 0x1C000000},
      {"a clump's geometry stating eight coordinate sets it does not carry", &clump, uClumpGeometry + kFormat,
       static_cast<RwUInt32>(Word(clump, uClumpGeometry + kFormat)) | (8u << 16)},
  };
  for (const Case& c : kCases) {
    // The unchanged file reads.
    const bool bClump = c.pBytes == &clump;
    // Reading the untouched bytes first shows that a later refusal is due to the one changed word.
    WorldBytes good = *c.pBytes;
    if (bClump) {
      RpClump* pGood = ReadClump(good);
      ASSERT_NE(pGood, nullptr) << c.pszWhat;
      RpClumpDestroy(pGood);
    } else {
      RpGeometry* pGood = ReadGeometry(good);
      ASSERT_NE(pGood, nullptr) << c.pszWhat;
      RpGeometryDestroy(pGood);
    }
    WorldBytes bad = *c.pBytes;
    SetWord(bad, c.uOffset, c.uValue);
    // The live count and the mark are taken after the good read, so its allocations do not enter
    // the comparison.
    const int iLive = TheCountedMemory().iLive;
    const MemoryMark sMark = Mark();
    if (bClump) {
      EXPECT_EQ(ReadClump(bad), nullptr) << c.pszWhat;
    } else {
      EXPECT_EQ(ReadGeometry(bad), nullptr) << c.pszWhat;
    }
    // Small allocations made before the refusal are allowed, but none sized by the huge stated
    // counts. For the single triangle this limit proves little, and the null result is the real
    // check.
    EXPECT_LT(LargestSince(sMark), 4096u) << c.pszWhat;
    EXPECT_EQ(TheCountedMemory().iLive, iLive) << c.pszWhat;
    TakeErrorCode();
  }
}

TEST_F(ClumpStreamTest, LongerAtomicStructIsReadForItsFirstSixteenBytes) {
  RpClump* pClump = MakeClump();
  WorldBytes bytes = WriteClump(pClump);
  RpClumpDestroy(pClump);
  const size_t uAtomic = FindHeader(bytes, rwID_ATOMIC);
  const WorldBytes extra(8, 0xAB);
  // The 8 extra bytes go in right after the first atomic's 16-byte struct body, which begins 24
  // bytes into the chunk. The struct's size becomes 24, and the atomic and the clump each grow by
  // 8 to match.
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(uAtomic + 24 + 16), extra.begin(), extra.end());
  SetWord(bytes, uAtomic + 16, 24);
  SetWord(bytes, uAtomic + 4, Word(bytes, uAtomic + 4) + 8);
  SetWord(bytes, 4, Word(bytes, 4) + 8);
  RpClump* pRead = ReadClump(bytes);
  ASSERT_NE(pRead, nullptr);
  // The second atomic is found only if the reader stepped over the surplus bytes of the first one
  // and resumed at the next chunk header.
  EXPECT_EQ(RpClumpGetNumAtomics(pRead), 2);
  RpClumpDestroy(pRead);
}

}  // namespace
