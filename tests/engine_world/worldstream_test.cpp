// The world chunk: a multi-sector world read and written again, the box's version rule,
// plane values, right-to-render data of worlds and sectors, and broken files refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/world/mesh_internal.h"
#include "tests/engine_world/world_fixture.h"

namespace {

// Builds world files byte by byte in memory, reads them through the world stream reader and
// compares the resulting worlds with the values that went in. WorldStreamFile holds what a test
// wants changed, File turns it into nested chunks, Read gives a world or null, and Write turns a
// world back into bytes for a second reading. The counters here are shared by the rights callbacks
// and the tests, so they have to be reset before each count. Several tests also compare the number
// of live allocations before and after, so they destroy each world they read.
RwInt32 s_iWorldStreamRightsCalls = 0;
// The start value differs from the data words the tests expect, 0, 5 and 91, so an expected 0
// shows that the callback really stored it.
RwUInt32 s_uWorldStreamRightsData = 0xDEAD;
RwInt32 s_iSectorStreamRightsCalls = 0;
RwUInt32 s_uSectorStreamRightsData = 0xDEAD;
// One id is registered for worlds and for sectors; separate counters tell which of the two
// callbacks ran.
constexpr RwUInt32 kWorldStreamRightsPlugin = 0x0456;

// Only records the data word and hands the object back. It attaches no pipeline, which is why a
// world read again has a null pPipeline even though its rights data arrived.
void* WorldStreamRecordWorldRights(void* pObject, RwInt32, RwInt32, RwUInt32 uData) {
  ++s_iWorldStreamRightsCalls;
  s_uWorldStreamRightsData = uData;
  return pObject;
}
void* WorldStreamRecordSectorRights(void* pObject, RwInt32, RwInt32, RwUInt32 uData) {
  ++s_iSectorStreamRightsCalls;
  s_uSectorStreamRightsData = uData;
  return pObject;
}

constexpr RwUInt32 kWorldStreamFormat = rpGEOMETRYPOSITIONS | rpGEOMETRYTEXTURED | rpGEOMETRYNORMALS |
                                        rpGEOMETRYPRELIT | rpGEOMETRYLIGHT;

// One atomic sector of the hand-made file.
struct WorldStreamSector {
  // Added to a polygon's material index to reach the world's material list: base 1 with index 1
  // draws with material 2.
  RwInt32 iBase;
  RwInt32 iNumVertices;
  std::vector<RpPolygon> aPolygons;
  RwBBox sTight;  // sup, inf
};

// What a test can vary in the file.
struct WorldStreamFile {
  RwUInt32 uVersion = rwLIBRARYVERSION;
  // Bits 16 to 23 hold the number of texture coordinate sets, here 1. With 0x40000000 set, the
  // planes' own left and right values are used; without it both become the split value.
  RwUInt32 uFormat = kWorldStreamFormat | (1u << 16) | 0x40000000u;
  RwInt32 iPlanes = 2;
  RwInt32 iSectors = 3;
  // The deltas are added to the correct totals of the default tree, 3 polygons and 7 vertices, so
  // 0 keeps the header in step with the sectors.
  RwInt32 iPolygonDelta = 0;
  RwInt32 iVertexDelta = 0;
  RwInt32 iReserved = 0;
  // Changing the depth alone makes the header wrong: a tree of depth d has d planes and d + 1
  // sectors, and each level beyond 2 adds 1 polygon and 3 vertices.
  RwInt32 iDepth = 2;  // planes on the right-hand path (the sectors go at its leaves)
  WorldBytes sectorRights;  // extension sub-chunk payload for the first sector
  WorldBytes worldRights;
};

class WorldStreamTest : public WorldEngine {
 protected:
  void BeforeOpen() override {
    // Size 0 asks for no plugin data in the object; the registration is there so that the id can
    // carry a rights callback.
    ASSERT_GE(RpWorldRegisterPlugin(0, kWorldStreamRightsPlugin, nullptr, nullptr, nullptr), 0);
    ASSERT_GE(RpWorldSetStreamRightsCallBack(kWorldStreamRightsPlugin, WorldStreamRecordWorldRights), 0);
    ASSERT_GE(RpWorldSectorRegisterPlugin(0, kWorldStreamRightsPlugin, nullptr, nullptr, nullptr), 0);
    ASSERT_GE(RpWorldSectorSetStreamRightsCallBack(kWorldStreamRightsPlugin, WorldStreamRecordSectorRights), 0);
    // The counters are file statics and outlive a test, so the counts of an earlier test would
    // otherwise show up in this one.
    s_iWorldStreamRightsCalls = s_iSectorStreamRightsCalls = 0;
    s_uWorldStreamRightsData = s_uSectorStreamRightsData = 0xDEAD;
  }

  // Getting the error also clears it, so a call whose result is dropped serves to forget older
  // errors before a read.
  static RwInt32 TakeErrorCode() {
    RwError sError = {0, 0};
    RwErrorGet(&sError);
    return sError.iErrorCode;
  }

  // Writes the 12-byte header of type, payload size and library stamp, then the payload. The size
  // leaves out the header itself. The version marks this header only; chunks already inside the
  // payload keep their own stamps.
  static void PutChunk(WorldBytes& out, RwUInt32 uType, const WorldBytes& payload, RwUInt32 uVersion = rwLIBRARYVERSION) {
    PutWord(out, static_cast<RwInt32>(uType));
    PutWord(out, static_cast<RwInt32>(payload.size()));
    PutWord(out, static_cast<RwInt32>(RwLibraryStampMake(uVersion, rwLIBRARYBUILD)));
    out.insert(out.end(), payload.begin(), payload.end());
  }
  static void PutReal(WorldBytes& out, RwReal f) {
    RwInt32 i = 0;
    // Copies the bits of the float; a cast would turn 0.5 into the integer 0.
    std::memcpy(&i, &f, 4);
    PutWord(out, i);
  }
  static void PutV3d(WorldBytes& out, const RwV3d& v) {
    PutReal(out, v.x);
    PutReal(out, v.y);
    PutReal(out, v.z);
  }

  // Three sectors: the first with two materials from base 0, the second from base 1, the
  // last (the deepest) without vertices.
  static std::vector<WorldStreamSector> Sectors() {
    // The order is that of the tree walk, left child before right, and ExpectSectors relies on it.
    // The tight boxes together span x from -3 to 3, deliberately less than the -4 to 4 of the
    // world struct, so a test can tell which source a box came from.
    return {{0, 4, {{0, {0, 1, 2}}, {1, {1, 3, 2}}}, {{-1, 1, 1}, {-3, -1, -1}}},
            {1, 3, {{1, {0, 2, 1}}}, {{3, 0, 1}, {-1, -1, -1}}},
            {2, 0, {}, {{3, 1, 1}, {0, 0, -1}}}};
  }

  // The struct holds 44 bytes of header, then vertices, normals, prelit colours, texture
  // coordinates and polygons. The reader gets no offsets, so the order and the format bits alone
  // decide where each array starts.
  static WorldBytes SectorChunk(const WorldStreamSector& s, RwUInt32 uFormat, const WorldBytes& rights) {
    WorldBytes st;
    PutWord(st, s.iBase);
    PutWord(st, static_cast<RwInt32>(s.aPolygons.size()));
    PutWord(st, s.iNumVertices);
    // The lower corner goes first here, while the world struct puts the upper corner first.
    PutV3d(st, s.sTight.inf);
    PutV3d(st, s.sTight.sup);
    PutWord(st, 0);
    PutWord(st, 0);
    for (RwInt32 i = 0; i < s.iNumVertices; ++i) PutV3d(st, {static_cast<RwReal>(i), 0.5f * i, 1.0f});
    if (s.iNumVertices > 0 && (uFormat & rpGEOMETRYNORMALS) != 0)
      for (RwInt32 i = 0; i < s.iNumVertices; ++i) PutWord(st, 0x007F0000);
    // The low byte is red and grows with the vertex: vertex 1 gets 0xFF102031, hence the expected
    // red of 0x31.
    if (s.iNumVertices > 0 && (uFormat & rpGEOMETRYPRELIT) != 0)
      for (RwInt32 i = 0; i < s.iNumVertices; ++i) PutWord(st, 0xFF102030 + i);
    if (s.iNumVertices > 0)
      for (RwUInt32 k = 0; k < ((uFormat >> 16) & 0xFF); ++k)
        for (RwInt32 i = 0; i < s.iNumVertices; ++i) {
          PutReal(st, 0.25f * i);
          PutReal(st, 1.0f - 0.25f * i);
        }
    // A polygon takes 8 bytes: the material index and three vertex indices, each 16 bits with the
    // low byte first.
    for (const RpPolygon& p : s.aPolygons) {
      st.push_back(static_cast<RwUInt8>(p.uMatIndex));
      st.push_back(static_cast<RwUInt8>(p.uMatIndex >> 8));
      for (RwUInt16 v : p.auVertIndex) {
        st.push_back(static_cast<RwUInt8>(v));
        st.push_back(static_cast<RwUInt8>(v >> 8));
      }
    }
    WorldBytes out;
    PutChunk(out, rwID_STRUCT, st);
    WorldBytes ext;
    // Without rights data the extension chunk is still written, with an empty payload.
    if (!rights.empty()) PutChunk(ext, rwID_RIGHTTORENDER, rights);
    PutChunk(out, rwID_EXTENSION, ext);
    return out;
  }

  // Type 0 splits on x and 4 on y, the byte offset of the coordinate in a vector. The two flags
  // have to agree with the chunk types of the children that follow, left one first.
  static WorldBytes PlaneChunk(RwInt32 iType, RwReal fValue, RwBool bLeftAtomic, const WorldBytes& left,
                               RwBool bRightAtomic, const WorldBytes& right) {
    WorldBytes st;
    PutWord(st, iType);
    PutReal(st, fValue);
    PutWord(st, bLeftAtomic);
    PutWord(st, bRightAtomic);
    // Both values lie a quarter away from the split so that the three can be told apart: a split
    // at -1 gives -1.25 on the left and -0.75 on the right.
    PutReal(st, fValue - 0.25f);  // left value
    PutReal(st, fValue + 0.25f);  // right value
    WorldBytes out;
    PutChunk(out, rwID_STRUCT, st);
    PutChunk(out, bLeftAtomic ? rwID_ATOMICSECT : rwID_PLANESECT, left);
    PutChunk(out, bRightAtomic ? rwID_ATOMICSECT : rwID_PLANESECT, right);
    return out;
  }

  WorldBytes Materials(RwInt32 iCount) {
    RpMaterialList sList;
    RpMaterialListInitialize(&sList);
    for (RwInt32 i = 0; i < iCount; ++i) {
      RpMaterial* p = RpMaterialCreate();
      // The red values 0, 40, 80 and so on stay distinct up to the seventh material; the next one
      // would wrap past 255.
      const RwRGBA sColour = {static_cast<RwUInt8>(40 * i), 0, 0, 255};
      RpMaterialSetColor(p, &sColour);
      RpMaterialListAppendMaterial(&sList, p);
      // Drops the creator's reference. The list keeps its own, so the material is still there for
      // the write and goes when the list is deinitialized.
      RpMaterialDestroy(p);
    }
    WorldBytes bytes = Written([&](RwStream* s) { return RpMaterialListStreamWrite(&sList, s) != nullptr; });
    RpMaterialListDeinitialize(&sList);
    return bytes;
  }

  // The whole file: a world of an x split whose right child is a chain of y splits ending in
  // the second and third sectors.
  WorldBytes File(const WorldStreamFile& f) {
    const std::vector<WorldStreamSector> as = Sectors();
    const RwUInt32 uFormat = f.uFormat;
    WorldBytes right = SectorChunk(as[2], uFormat, {});
    RwBool bRightAtomic = TRUE;
    // Builds from the bottom up, because a chunk's size must be known before its parent is
    // written. Depth 2 runs this once and gives one y split over sectors 1 and 2; each further
    // turn puts another y split and another copy of sector 1 on top.
    for (RwInt32 i = 1; i < f.iDepth; ++i) {
      right = PlaneChunk(4, 0.0f, TRUE, SectorChunk(as[1], uFormat, {}), bRightAtomic, right);
      // After the first turn the right child is a plane, no longer the bare last sector.
      bRightAtomic = FALSE;
    }
    const WorldBytes root = PlaneChunk(0, -1.0f, TRUE, SectorChunk(as[0], uFormat, f.sectorRights), bRightAtomic, right);
    WorldBytes st;
    // Zero says that the root is a plane sector; a world of a single sector has 1 here.
    PutWord(st, 0);
    // The origin is stored negated: -3 in the file becomes a world origin of 3.
    PutV3d(st, {-1, -2, -3});
    if (f.uVersion <= 0x34000) {
      // The older form has one vector here and no box. The 9s match no expected value, so they
      // would be noticed if they ended up in a box.
      PutV3d(st, {9, 9, 9});
    }
    PutWord(st, 3 + f.iPolygonDelta);
    PutWord(st, 7 + f.iVertexDelta);
    PutWord(st, f.iPlanes);
    PutWord(st, f.iSectors);
    PutWord(st, f.iReserved);
    PutWord(st, static_cast<RwInt32>(uFormat));
    if (f.uVersion > 0x34000) {
      // Two vectors at the end replace the single one, so this struct has 64 bytes and the older
      // one 52.
      PutV3d(st, {4, 2, 2});
      PutV3d(st, {-4, -2, -2});
    }
    WorldBytes payload;
    // Only the struct carries the varied version; the world chunk around it keeps the current one,
    // so the reader has to go by the struct's stamp.
    PutChunk(payload, rwID_STRUCT, st, f.uVersion);
    // Four materials cover the highest one used, base 1 plus index 1, and make 4 the first index
    // out of range.
    const WorldBytes mats = Materials(4);
    payload.insert(payload.end(), mats.begin(), mats.end());
    PutChunk(payload, rwID_PLANESECT, root);
    WorldBytes ext;
    if (!f.worldRights.empty()) PutChunk(ext, rwID_RIGHTTORENDER, f.worldRights);
    PutChunk(payload, rwID_EXTENSION, ext);
    WorldBytes out;
    PutChunk(out, rwID_WORLD, payload);
    return out;
  }

  static RpWorld* Read(WorldBytes bytes) {
    RwMemory sMemory;
    RwStream* pStream = ReadStream(bytes, &sMemory);
    // Null means either that no world chunk was found or that reading it failed. The stream is
    // closed in both cases, so the callers' allocation counts stay comparable.
    RpWorld* p = RwStreamFindChunk(pStream, rwID_WORLD, nullptr, nullptr) ? RpWorldStreamRead(pStream) : nullptr;
    RwStreamClose(pStream, nullptr);
    return p;
  }
  static WorldBytes Write(const RpWorld* pWorld) {
    return Written([pWorld](RwStream* s) { return RpWorldStreamWrite(pWorld, s) != nullptr; });
  }

  static std::vector<RpWorldSector*> SectorsOf(RpWorld* pWorld) {
    std::vector<RpWorldSector*> a;
    RpWorldForAllWorldSectors(
        pWorld,
        [](RpWorldSector* p, void* pData) {
          // The lambda captures nothing so that it can serve as a plain callback; the vector comes
          // in through the data pointer. Returning the sector keeps the walk going.
          static_cast<std::vector<RpWorldSector*>*>(pData)->push_back(p);
          return p;
        },
        &a);
    return a;
  }

  // The sectors' contents the file promised.
  static void ExpectSectors(RpWorld* pWorld) {
    const std::vector<WorldStreamSector> as = Sectors();
    std::vector<RpWorldSector*> ap = SectorsOf(pWorld);
    // A failed ASSERT leaves only this helper, and the calling test carries on. It still protects
    // the indexing below.
    ASSERT_EQ(ap.size(), as.size());
    for (size_t i = 0; i < as.size(); ++i) {
      RpWorldSector* p = ap[i];
      EXPECT_EQ(p->uMatListWindowBase, as[i].iBase) << i;
      EXPECT_EQ(p->uNumVertices, as[i].iNumVertices) << i;
      ASSERT_EQ(p->uNumPolygons, as[i].aPolygons.size()) << i;
      for (size_t k = 0; k < as[i].aPolygons.size(); ++k) {
        EXPECT_EQ(p->pPolygons[k].uMatIndex, as[i].aPolygons[k].uMatIndex) << i;
        EXPECT_EQ(p->pPolygons[k].auVertIndex[2], as[i].aPolygons[k].auVertIndex[2]) << i;
      }
      EXPECT_FLOAT_EQ(p->sTightBoundingBox.sup.x, as[i].sTight.sup.x) << i;
      ASSERT_NE(p->pMeshHeader, nullptr) << i;
      // One mesh per material in use: sector 0 uses two, sector 1 one, and the empty sector has a
      // header with no meshes.
      EXPECT_EQ(p->pMeshHeader->uNumMeshes, i == 0 ? 2u : (i == 1 ? 1u : 0u)) << i;
      if (as[i].iNumVertices > 0) {
        EXPECT_FLOAT_EQ(p->pVertices[1].y, 0.5f) << i;
        EXPECT_EQ(p->pNormals[0].z, 0x7F) << i;
        EXPECT_EQ(p->pPreLitLum[1].red, 0x31) << i;
        EXPECT_FLOAT_EQ(p->apTexCoords[0][1].v, 0.75f) << i;
      } else {
        EXPECT_EQ(p->pVertices, nullptr);
        EXPECT_EQ(p->apTexCoords[0], nullptr);
      }
    }
    // The second sector's one polygon draws with the world's material 2.
    EXPECT_EQ(ap[1]->pMeshHeader->uNumMeshes, 1u);
    // The meshes lie directly behind their header in memory.
    const RpMesh* pMesh = reinterpret_cast<const RpMesh*>(ap[1]->pMeshHeader + 1);
    EXPECT_EQ(pMesh->pMaterial, RpMaterialListGetMaterial(&pWorld->sMatList, 2));
  }
};

TEST_F(WorldStreamTest, MultiSectorWorldKeepsItsSectorsThroughWriteAndRead) {
  // Taken before the first read, so that the check at the end covers both worlds.
  const int iLive = TheCountedMemory().iLive;
  RpWorld* pWorld = Read(File({}));
  ASSERT_NE(pWorld, nullptr);
  EXPECT_EQ(pWorld->sMatList.iNumMaterials, 4);
  EXPECT_EQ(pWorld->iNumTexCoordSets, 1);
  // The set count and the plane value flag are gone from the world's flags; only the geometry bits
  // remain.
  EXPECT_EQ(pWorld->uFlags, kWorldStreamFormat);
  EXPECT_FLOAT_EQ(pWorld->sWorldOrigin.z, 3.0f);
  EXPECT_FLOAT_EQ(pWorld->sBoundingBox.sup.x, 4.0f);
  ExpectSectors(pWorld);
  // Sector boxes come from the world box and the planes' own values.
  std::vector<RpWorldSector*> ap = SectorsOf(pWorld);
  // The left child's upper x is the root's left value, -1 - 0.25, and the right child's lower x is
  // -1 + 0.25. Had the split itself been used, both would be -1.
  EXPECT_FLOAT_EQ(ap[0]->sBoundingBox.sup.x, -1.25f);
  EXPECT_FLOAT_EQ(ap[1]->sBoundingBox.inf.x, -0.75f);
  EXPECT_FLOAT_EQ(ap[2]->sBoundingBox.inf.y, 0.25f);
  // One allocation: every sector is found inside it.
  EXPECT_EQ(RpWorldFindSectorWorld(ap[2]), pWorld);

  const WorldBytes written = Write(pWorld);
  // The second word is the payload size, so adding the 12-byte header must give the whole file.
  // RpWorldStreamGetSize likewise leaves out that header.
  EXPECT_EQ(static_cast<RwUInt32>(Word(written, 4)) + 12, written.size());
  EXPECT_EQ(static_cast<RwUInt32>(Word(written, 4)), RpWorldStreamGetSize(pWorld));
  RpWorldDestroy(pWorld);

  RpWorld* pAgain = Read(written);
  ASSERT_NE(pAgain, nullptr);
  ExpectSectors(pAgain);
  // Byte equality also covers fields that ExpectSectors doesn't look at.
  EXPECT_EQ(Write(pAgain), written);
  RpWorldDestroy(pAgain);
  EXPECT_EQ(TheCountedMemory().iLive, iLive);
}

TEST_F(WorldStreamTest, BoxComesFromTheStructFromItsVersionOnAndFromTheSectorsBefore) {
  struct Case {
    RwUInt32 uVersion;
    RwReal fSupX;  // the struct says 4; the sectors' tight boxes reach 3
  };
  // The cases stand on both sides of the limit. File already writes the full box for 0x34002, yet
  // the reader must pass over it and join the sectors' tight boxes.
  for (const Case& c : {Case{0x34000, 3.0f}, Case{0x34002, 3.0f}, Case{0x34003, 4.0f}, Case{0x34005, 4.0f}}) {
    WorldStreamFile f;
    f.uVersion = c.uVersion;
    RpWorld* pWorld = Read(File(f));
    ASSERT_NE(pWorld, nullptr) << std::hex << c.uVersion;
    EXPECT_FLOAT_EQ(pWorld->sBoundingBox.sup.x, c.fSupX) << std::hex << c.uVersion;
    EXPECT_FLOAT_EQ(pWorld->sBoundingBox.inf.x, c.fSupX == 3.0f ? -3.0f : -4.0f) << std::hex << c.uVersion;
    EXPECT_FLOAT_EQ(pWorld->sWorldOrigin.y, 2.0f);
    ExpectSectors(pWorld);
    RpWorldDestroy(pWorld);
  }
  // The info reader converts the old form the same way.
  WorldStreamFile f;
  f.uVersion = 0x34000;
  WorldBytes bytes = File(f);
  RwMemory sMemory;
  RwStream* pStream = ReadStream(bytes, &sMemory);
  // Finding the chunk consumes the world header, so the info reader starts at the struct's header.
  ASSERT_TRUE(RwStreamFindChunk(pStream, rwID_WORLD, nullptr, nullptr));
  RpWorldChunkInfo sInfo;
  RwInt32 iRead = 0;
  ASSERT_NE(RpWorldChunkInfoRead(pStream, &sInfo, &iRead), nullptr);
  RwStreamClose(pStream, nullptr);
  // The count includes the struct's own header: 52 bytes of old-form data plus 12.
  EXPECT_EQ(iRead, 52 + 12);
  EXPECT_EQ(sInfo.iNumVertices, 7);
  EXPECT_EQ(sInfo.iNumWorldSectors, 3);
  EXPECT_FLOAT_EQ(sInfo.sInvWorldOrigin.z, -3.0f);
}

TEST_F(WorldStreamTest, PlaneValuesWithoutTheFlagAreTheSplit) {
  WorldStreamFile f;
  // The file still contains -1.25 and -0.75; only the flag telling the reader to use them is
  // cleared.
  f.uFormat &= ~0x40000000u;
  RpWorld* pWorld = Read(File(f));
  ASSERT_NE(pWorld, nullptr);
  auto* pRoot = reinterpret_cast<RpPlaneSector*>(pWorld->pRootSector);
  EXPECT_FLOAT_EQ(pRoot->fLeftValue, -1.0f);
  EXPECT_FLOAT_EQ(pRoot->fRightValue, -1.0f);
  RpWorldDestroy(pWorld);
}

TEST_F(WorldStreamTest, RightToRenderDataReachesTheOwners) {
  WorldStreamFile f;
  f.sectorRights = {};
  // The rights payload is the plugin id followed by an optional data word.
  PutWord(f.sectorRights, kWorldStreamRightsPlugin);
  PutWord(f.sectorRights, 91);
  PutWord(f.worldRights, kWorldStreamRightsPlugin);  // 4 bytes: the data is 0
  RpWorld* pWorld = Read(File(f));
  ASSERT_NE(pWorld, nullptr);
  EXPECT_EQ(s_iSectorStreamRightsCalls, 1);
  EXPECT_EQ(s_uSectorStreamRightsData, 91u);
  EXPECT_EQ(s_iWorldStreamRightsCalls, 1);
  EXPECT_EQ(s_uWorldStreamRightsData, 0u);

  // A world or sector drawn by an owner's pipeline names it when written.
  RxPipeline sPipeline;
  // The pipeline lives on the stack and only its plugin id and data are filled in. It must outlast
  // the write and the destruction of the world that points to it.
  std::memset(&sPipeline, 0, sizeof(sPipeline));
  sPipeline.uPluginId = kWorldStreamRightsPlugin;
  sPipeline.uPluginData = 5;
  RpWorldSetPipeline(pWorld, &sPipeline);
  // Sector 2 has no vertices, so this also shows that rights are written for an empty sector.
  SectorsOf(pWorld)[2]->pPipeline = &sPipeline;
  const WorldBytes written = Write(pWorld);
  RpWorldDestroy(pWorld);
  s_iSectorStreamRightsCalls = s_iWorldStreamRightsCalls = 0;
  RpWorld* pAgain = Read(written);
  ASSERT_NE(pAgain, nullptr);
  // Just one call: the first sector's rights from the original file were passed to the callback
  // and not kept, so only the sector with a pipeline writes any.
  EXPECT_EQ(s_iSectorStreamRightsCalls, 1);
  EXPECT_EQ(s_uSectorStreamRightsData, 5u);
  EXPECT_EQ(s_iWorldStreamRightsCalls, 1);
  EXPECT_EQ(s_uWorldStreamRightsData, 5u);
  EXPECT_EQ(pAgain->pPipeline, nullptr);
  RpWorldDestroy(pAgain);
}

TEST_F(WorldStreamTest, BrokenWorldsFailAndLeaveNothingBehind) {
  struct Case {
    const char* pszWhat;
    std::function<void(WorldStreamFile&)> fnBreak;
    RwInt32 iCode;
  };
  const Case aCases[] = {
      {"reserved word above 0", [](WorldStreamFile& f) { f.iReserved = 1; }, E_RW_BADVERSION},
      {"struct version too new", [](WorldStreamFile& f) { f.uVersion = 0x34006; }, E_RW_BADVERSION},
      {"one plane too few", [](WorldStreamFile& f) { f.iPlanes = 1; }, E_RW_READ},
      {"one sector too few", [](WorldStreamFile& f) { f.iSectors = 2; }, E_RW_READ},
      {"vertices too few", [](WorldStreamFile& f) { f.iVertexDelta = -1; }, E_RW_READ},
      {"polygons too few", [](WorldStreamFile& f) { f.iPolygonDelta = -1; }, E_RW_READ},
      {"native sectors without their meshes", [](WorldStreamFile& f) { f.uFormat |= rpGEOMETRYNATIVE; }, E_RW_READ},
      {"negative count", [](WorldStreamFile& f) { f.iPlanes = -1; }, E_RW_READ},
      {"huge counts", [](WorldStreamFile& f) { f.iVertexDelta = 0x10000000; }, E_RW_READ},
      {"tree deeper than the walks' stack",
       [](WorldStreamFile& f) {
         // The counts below are brought in line with the deeper tree, so that the depth is the
         // only thing left to refuse.
         f.iDepth = rpWORLDMAXPLANEDEPTH + 1;
         f.iPlanes = f.iDepth;
         f.iSectors = f.iDepth + 1;
         f.iPolygonDelta = f.iDepth - 2;
         f.iVertexDelta = 3 * (f.iDepth - 2);
       },
       E_RW_READ},
  };
  for (const Case& c : aCases) {
    WorldStreamFile f;
    c.fnBreak(f);
    const MemoryMark sMark = Mark();
    // Clears any error of an earlier case, which could otherwise pass for this one's.
    TakeErrorCode();
    EXPECT_EQ(Read(File(f)), nullptr) << c.pszWhat;
    EXPECT_EQ(TheCountedMemory().iLive, sMark.iLive) << c.pszWhat;
    // The file's counts must be checked before they size an allocation: 0x10000000 extra vertices
    // at 12 bytes each would ask for 3 GB for positions alone.
    EXPECT_LT(LargestSince(sMark), 1u << 20) << c.pszWhat;
    EXPECT_EQ(TakeErrorCode(), c.iCode) << c.pszWhat;
  }
  // The deepest tree the walks can take is read.
  WorldStreamFile f;
  f.iDepth = rpWORLDMAXPLANEDEPTH;
  f.iPlanes = f.iDepth;
  f.iSectors = f.iDepth + 1;
  // Depth 2 is the default tree, so every level above it adds the one polygon and three vertices
  // of a repeated sector 1.
  f.iPolygonDelta = (f.iDepth - 2) * 1;
  f.iVertexDelta = (f.iDepth - 2) * 3;
  RpWorld* pDeep = Read(File(f));
  ASSERT_NE(pDeep, nullptr);
  EXPECT_EQ(SectorsOf(pDeep).size(), static_cast<size_t>(f.iSectors));
  RpWorldDestroy(pDeep);

  // A polygon naming a vertex or material beyond its sector's fails, and so does every cut.
  WorldBytes bytes = File({});
  const int iLive = TheCountedMemory().iLive;
  // Tries each proper prefix, from no bytes at all to one byte short. The last cuts fall in the
  // header of the empty world extension, so even that chunk can't be left out.
  for (size_t uCut = 0; uCut < bytes.size(); ++uCut) {
    EXPECT_EQ(Read(WorldBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(uCut))), nullptr) << uCut;
    // Stops at the first leak, since the live count would be off for all later cuts as well.
    ASSERT_EQ(TheCountedMemory().iLive, iLive) << uCut;
  }
}

TEST_F(WorldStreamTest, PolygonsBeyondTheirSectorFail) {
  const WorldBytes good = File({});
  // The first sector's first polygon sits after its struct's 44 bytes and the arrays of four
  // vertices (12 + 4 + 4 + 8 bytes each): find it by its material word 0 followed by 0, 1, 2.
  const RwUInt8 aPattern[] = {0, 0, 0, 0, 1, 0, 2, 0};
  auto it = std::search(good.begin(), good.end(), std::begin(aPattern), std::end(aPattern));
  ASSERT_NE(it, good.end());
  // Kept as an offset because each case changes its own copy, where an iterator into the good
  // bytes is of no use.
  const size_t uAt = static_cast<size_t>(it - good.begin());
  struct Case {
    size_t uOffset;
    RwUInt8 uValue;
  };
  // Offset 2 is the low byte of the first vertex index and offset 0 that of the material. The
  // sector has vertices 0 to 3 and the list materials 0 to 3, so 4 is the first bad value for
  // both.
  for (const Case& c : {Case{uAt + 2, 4}, Case{uAt + 0, 4}}) {
    WorldBytes bad = good;
    bad[c.uOffset] = c.uValue;
    const int iLive = TheCountedMemory().iLive;
    EXPECT_EQ(Read(bad), nullptr) << c.uOffset - uAt;
    EXPECT_EQ(TheCountedMemory().iLive, iLive);
  }
}

}  // namespace
namespace {
TEST_F(WorldStreamTest, CreatedWorldOfOneSectorWritesAnAtomicRoot) {
  RwBBox sBox = {{1, 2, 3}, {-1, -2, -3}};
  RpWorld* pWorld = RpWorldCreate(&sBox);
  ASSERT_NE(pWorld, nullptr);
  const WorldBytes written = Write(pWorld);
  RpWorldDestroy(pWorld);
  // World header, struct header, then the root flag.
  EXPECT_EQ(Word(written, 24), 1);
  EXPECT_EQ(Word(written, 24 + 24), 0);  // no plane sectors
  EXPECT_EQ(Word(written, 24 + 28), 1);  // one atomic sector
  const int iLive = TheCountedMemory().iLive;
  RpWorld* pRead = Read(written);
  ASSERT_NE(pRead, nullptr);
  EXPECT_EQ(pRead->pRootSector->iType, rpWORLDATOMICSECTOR);
  EXPECT_FLOAT_EQ(pRead->sBoundingBox.inf.z, -3.0f);
  // With no plane to cut it, the single sector gets the whole world box.
  EXPECT_FLOAT_EQ(RpWorldSectorGetBBox(SectorsOf(pRead)[0])->sup.y, 2.0f);
  EXPECT_EQ(Write(pRead), written);
  RpWorldDestroy(pRead);
  EXPECT_EQ(TheCountedMemory().iLive, iLive);
}
}  // namespace
