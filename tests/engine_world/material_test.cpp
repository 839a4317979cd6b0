// Materials and material lists: references, surface properties, list growth and the two
// chunks, with the bad inputs a file can hold.

#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine_world/world_fixture.h"

namespace {

// Adds nothing to the engine fixture and only groups the tests. Much of what they check is
// reference counting: materials hold textures, lists hold materials, and each holder accounts for
// one count that must be given back. The chunk tests go through memory streams, with bytes from
// the library's writer or put together by hand.
class MaterialTest : public WorldEngine {};

// A material chunk by hand: struct of the given size (colour, textured word, surface
// properties 0.25/0.5/0.75 when it is long enough), no texture, an empty extension.
WorldBytes MaterialChunkOfStruct(RwUInt32 uStructBytes) {
  WorldBytes payload;
  WorldEngine::PutWord(payload, 0);
  const RwRGBA sColour = {10, 20, 30, 40};
  payload.insert(payload.end(), reinterpret_cast<const RwUInt8*>(&sColour), reinterpret_cast<const RwUInt8*>(&sColour) + 4);
  WorldEngine::PutWord(payload, 0);
  WorldEngine::PutWord(payload, 0);
  const float afSurface[3] = {0.25f, 0.5f, 0.75f};
  // The four words above make 16 bytes, so a 16-byte struct skips this loop. At 28 it adds the
  // three surface values, and at 40 three filler words follow them.
  for (RwUInt32 i = 0; payload.size() < uStructBytes; ++i) {
    if (i < 3) {
      RwInt32 iBits;
      std::memcpy(&iBits, &afSurface[i], 4);
      WorldEngine::PutWord(payload, iBits);
    } else {
      WorldEngine::PutWord(payload, 0x7777);
    }
  }
  payload.resize(uStructBytes);
  WorldBytes bytes;
  WorldEngine::PutHeader(bytes, rwID_STRUCT, uStructBytes);
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  WorldEngine::PutHeader(bytes, rwID_EXTENSION, 0);
  return bytes;
}

TEST_F(MaterialTest, CreateDestroyAndClone) {
  RpMaterial* pMaterial = RpMaterialCreate();
  ASSERT_NE(pMaterial, nullptr);
  EXPECT_EQ(pMaterial->sColor.red, 255);
  EXPECT_EQ(pMaterial->sColor.alpha, 255);
  EXPECT_EQ(pMaterial->iRefCount, 1);
  EXPECT_EQ(pMaterial->sSurfaceProps.fDiffuse, 1.0f);

  RwTexture* pTexture = RwTextureCreate(nullptr);
  RpMaterialSetTexture(pMaterial, pTexture);
  EXPECT_EQ(pTexture->iRefCount, 2);
  RpMaterial* pClone = RpMaterialClone(pMaterial);
  ASSERT_NE(pClone, nullptr);
  EXPECT_EQ(pClone->pTexture, pTexture);
  // The clone shares the texture and takes its own reference: one from creation, one for each
  // material.
  EXPECT_EQ(pTexture->iRefCount, 3);
  EXPECT_EQ(pClone->iRefCount, 1);

  // A count of 2 only drops to 1.
  RpMaterialAddRef(pMaterial);
  EXPECT_TRUE(RpMaterialDestroy(pMaterial));
  EXPECT_EQ(pMaterial->iRefCount, 1);
  EXPECT_EQ(pTexture->iRefCount, 3);
  RpMaterialDestroy(pMaterial);
  RpMaterialDestroy(pClone);
  // Each material gave its texture reference back when its own count reached zero, 3 to 2 to 1,
  // which leaves the one from creation.
  EXPECT_EQ(pTexture->iRefCount, 1);
  RwTextureDestroy(pTexture);
}

TEST_F(MaterialTest, DefaultSurfacePropertiesReachNewMaterials) {
  const RwSurfaceProperties sDull = {0.5f, 0.0f, 0.25f};
  RpMaterialSetDefaultSurfaceProperties(&sDull);
  RpMaterial* pMaterial = RpMaterialCreate();
  EXPECT_EQ(pMaterial->sSurfaceProps.fAmbient, 0.5f);
  EXPECT_EQ(pMaterial->sSurfaceProps.fDiffuse, 0.25f);
  // Null brings back the built-in values, so specular returns to 1.0 from the 0.0 set above.
  RpMaterialSetDefaultSurfaceProperties(nullptr);
  EXPECT_EQ(RpMaterialGetDefaultSurfaceProperties()->fSpecular, 1.0f);
  RpMaterialDestroy(pMaterial);
}

TEST_F(MaterialTest, ListGrowsByTwentyAndFindsFromTheEnd) {
  RpMaterialList sList;
  RpMaterialListInitialize(&sList);
  RpMaterial* pMaterial = RpMaterialCreate();
  for (RwInt32 i = 0; i < 20; ++i) {
    // Appending does not look for duplicates: the same material gets a new index and another
    // reference each time.
    ASSERT_EQ(RpMaterialListAppendMaterial(&sList, pMaterial), i);
  }
  EXPECT_EQ(sList.iSpace, 20);
  EXPECT_EQ(RpMaterialListAppendMaterial(&sList, pMaterial), 20);
  EXPECT_EQ(sList.iSpace, 40);
  // One reference from creation plus 21 list entries.
  EXPECT_EQ(pMaterial->iRefCount, 22);
  // Every slot holds this material, so index 20 shows that the search starts at the end; a search
  // from the front would give 0.
  EXPECT_EQ(RpMaterialListFindMaterialIndex(&sList, pMaterial), 20);

  RpMaterialList sCopy;
  ASSERT_NE(RpMaterialListCopy(&sCopy, &sList), nullptr);
  EXPECT_EQ(sCopy.iSpace, 40);
  EXPECT_EQ(sCopy.iNumMaterials, 21);
  // The copy keeps the spare room of the original, and slots beyond the 21 used ones must be null.
  // Its entries take 21 more references, 22 + 21 = 43.
  EXPECT_EQ(sCopy.ppMaterials[39], nullptr);
  EXPECT_EQ(pMaterial->iRefCount, 43);
  RpMaterialListDeinitialize(&sCopy);
  RpMaterialListDeinitialize(&sList);
  EXPECT_EQ(pMaterial->iRefCount, 1);
  EXPECT_EQ(sList.ppMaterials, nullptr);
  RpMaterialDestroy(pMaterial);
}

TEST_F(MaterialTest, ListChunkWritesBackReferencesAndReadsThemShared) {
  RpMaterial* pA = RpMaterialCreate();
  RpMaterial* pB = RpMaterialCreate();
  pB->sColor = {1, 2, 3, 4};
  RpMaterialList sList;
  RpMaterialListInitialize(&sList);
  RpMaterialListAppendMaterial(&sList, pA);
  RpMaterialListAppendMaterial(&sList, pB);
  RpMaterialListAppendMaterial(&sList, pA);

  WorldBytes bytes = Written([&](RwStream* p) { return RpMaterialListStreamWrite(&sList, p) != nullptr; });
  ASSERT_EQ(bytes.size(), 12 + RpMaterialListStreamGetSize(&sList));
  EXPECT_EQ(static_cast<RwUInt32>(Word(bytes, 0)), static_cast<RwUInt32>(rwID_MATLIST));
  EXPECT_EQ(Word(bytes, 16), 16);  // struct: count + 3 values
  EXPECT_EQ(Word(bytes, 24), 3);
  // -1 means that a material chunk follows for this entry; any other value is the index of an
  // earlier entry to share. The list A, B, A is therefore stored as -1, -1, 0.
  EXPECT_EQ(Word(bytes, 28), -1);
  EXPECT_EQ(Word(bytes, 32), -1);
  EXPECT_EQ(Word(bytes, 36), 0);
  // Exactly two material chunks follow.
  const size_t uMaterialChunk = 12 + RpMaterialStreamGetSize(pA);
  // The list header, struct header and 16 data bytes take the first 40 bytes, and A is written
  // once although it is listed twice.
  EXPECT_EQ(bytes.size(), 40 + 2 * uMaterialChunk);
  EXPECT_EQ(static_cast<RwUInt32>(Word(bytes, 40)), static_cast<RwUInt32>(rwID_MATERIAL));
  EXPECT_EQ(static_cast<RwUInt32>(Word(bytes, 40 + uMaterialChunk)), static_cast<RwUInt32>(rwID_MATERIAL));

  RwMemory sMemory;
  RwStream* pStream = ReadStream(bytes, &sMemory);
  ASSERT_TRUE(RwStreamFindChunk(pStream, rwID_MATLIST, nullptr, nullptr));
  RpMaterialList sRead;
  RpMaterialListInitialize(&sRead);
  ASSERT_NE(RpMaterialListStreamRead(pStream, &sRead), nullptr);
  RwStreamClose(pStream, nullptr);
  ASSERT_EQ(sRead.iNumMaterials, 3);
  EXPECT_EQ(sRead.ppMaterials[0], sRead.ppMaterials[2]);
  // One reference per slot and none left over from reading, so releasing the list frees both
  // materials.
  EXPECT_EQ(sRead.ppMaterials[0]->iRefCount, 2);
  EXPECT_EQ(sRead.ppMaterials[1]->iRefCount, 1);
  EXPECT_EQ(sRead.ppMaterials[1]->sColor.blue, 3);
  EXPECT_EQ(sRead.ppMaterials[1]->sColor.alpha, 4);
  RpMaterialListDeinitialize(&sRead);
  RpMaterialListDeinitialize(&sList);
  RpMaterialDestroy(pA);
  RpMaterialDestroy(pB);
}

TEST_F(MaterialTest, StructSizesDecideTheSurfaceProperties) {
  const RwSurfaceProperties sDefault = {0.1f, 0.2f, 0.3f};
  RpMaterialSetDefaultSurfaceProperties(&sDefault);
  struct Case {
    RwUInt32 uStructBytes;
    float fAmbient;
    float fDiffuse;
  };
  // Old files have 16 bytes; longer structs than 28 keep their first 28 bytes.
  for (const Case& c : {Case{16, 0.1f, 0.3f}, Case{28, 0.25f, 0.75f}, Case{40, 0.25f, 0.75f}}) {
    WorldBytes bytes = MaterialChunkOfStruct(c.uStructBytes);
    bytes.push_back(0x5A);  // what follows the chunk must be left in place
    RwMemory sMemory;
    RwStream* pStream = ReadStream(bytes, &sMemory);
    RpMaterial* pMaterial = RpMaterialStreamRead(pStream);
    ASSERT_NE(pMaterial, nullptr) << c.uStructBytes;
    EXPECT_EQ(pMaterial->sSurfaceProps.fAmbient, c.fAmbient) << c.uStructBytes;
    EXPECT_EQ(pMaterial->sSurfaceProps.fDiffuse, c.fDiffuse) << c.uStructBytes;
    EXPECT_EQ(pMaterial->sColor.green, 20);
    EXPECT_EQ(pMaterial->sColor.alpha, 40);
    RwUInt8 uNext = 0;
    // Getting the marker byte next proves that the reader consumed the whole struct, long or
    // short, and the extension too.
    EXPECT_EQ(RwStreamRead(pStream, &uNext, 1), 1u);
    EXPECT_EQ(uNext, 0x5A);
    RwStreamClose(pStream, nullptr);
    RpMaterialDestroy(pMaterial);

    RpMaterialChunkInfo sInfo;
    RwInt32 iBytes = 0;
    pStream = ReadStream(bytes, &sMemory);
    ASSERT_NE(RpMaterialChunkInfoRead(pStream, &sInfo, &iBytes), nullptr);
    RwStreamClose(pStream, nullptr);
    EXPECT_EQ(iBytes, static_cast<RwInt32>(c.uStructBytes + 12));
    // Unlike the full reader, this one does not use the defaults set above: a 16-byte struct gives
    // 1.0, not 0.1.
    EXPECT_EQ(sInfo.sSurfaceProps.fAmbient, c.uStructBytes > 16 ? 0.25f : 1.0f);
  }
  // The defaults are shared state, so they are put back before the test ends.
  RpMaterialSetDefaultSurfaceProperties(nullptr);
}

TEST_F(MaterialTest, TexturedMaterialRoundTripAndMissingTexture) {
  RwTexture* pTexture = RwTextureCreate(nullptr);
  RwTextureSetName(pTexture, "grass");
  // The reader finds a texture by name, here through the current dictionary. Adding it there takes
  // no reference, which is why the count below is 3: creation, the written material and the read
  // one.
  RwTexDictionaryAddTexture(RwTexDictionaryGetCurrent(), pTexture);
  RpMaterial* pMaterial = RpMaterialCreate();
  RpMaterialSetTexture(pMaterial, pTexture);
  WorldBytes bytes = Written([&](RwStream* p) { return RpMaterialStreamWrite(pMaterial, p) != nullptr; });
  ASSERT_EQ(bytes.size(), 12 + RpMaterialStreamGetSize(pMaterial));
  EXPECT_EQ(Word(bytes, 12 + 12 + 12), 1);  // textured

  RwMemory sMemory;
  RwStream* pStream = ReadStream(bytes, &sMemory);
  ASSERT_TRUE(RwStreamFindChunk(pStream, rwID_MATERIAL, nullptr, nullptr));
  RpMaterial* pRead = RpMaterialStreamRead(pStream);
  RwStreamClose(pStream, nullptr);
  ASSERT_NE(pRead, nullptr);
  EXPECT_EQ(pRead->pTexture, pTexture);
  EXPECT_EQ(pTexture->iRefCount, 3);
  RpMaterialDestroy(pRead);

  // Once the texture cannot be found, the material still reads, untextured.
  RpMaterialDestroy(pMaterial);
  RwTextureDestroy(pTexture);
  pStream = ReadStream(bytes, &sMemory);
  ASSERT_TRUE(RwStreamFindChunk(pStream, rwID_MATERIAL, nullptr, nullptr));
  pRead = RpMaterialStreamRead(pStream);
  RwStreamClose(pStream, nullptr);
  ASSERT_NE(pRead, nullptr);
  EXPECT_EQ(pRead->pTexture, nullptr);
  RpMaterialDestroy(pRead);
  RwError sError;
  RwErrorGet(&sError);
}

TEST_F(MaterialTest, BadChunksFailWithoutLeaks) {
  // A textured struct with no texture chunk after it.
  WorldBytes untextured = MaterialChunkOfStruct(28);
  // Sets the low byte of the textured word, which is at offset 12 of the struct data. The resize
  // then cuts off the extension, so the stream ends where a texture chunk should start.
  untextured[12 + 12] = 1;
  untextured.resize(12 + 28);
  // A list whose count the struct cannot hold.
  WorldBytes huge;
  PutHeader(huge, rwID_STRUCT, 8);
  // Eight bytes hold the count and a single value, far fewer than the count asks for.
  PutWord(huge, 0x10000000);
  PutWord(huge, -1);
  // A struct claiming more than the stream holds, with a count only such a struct could hold.
  WorldBytes overlong;
  PutHeader(overlong, rwID_STRUCT, 0xFFFFFF00u);
  // These entries need about 64 MB, which fits the claimed struct length. Comparing the count with
  // the header alone would accept it, though only 8 data bytes follow.
  PutWord(overlong, 0x1000000);
  PutWord(overlong, -1);
  // A back-reference to itself, and one to a later entry.
  WorldBytes self;
  PutHeader(self, rwID_STRUCT, 8);
  PutWord(self, 1);
  // An entry may only refer to an index below its own. Entry 0 naming 0, or naming 1 as in the
  // next case, points at a material that has not been read yet.
  PutWord(self, 0);
  WorldBytes forward;
  PutHeader(forward, rwID_STRUCT, 12);
  PutWord(forward, 2);
  PutWord(forward, 1);
  PutWord(forward, -1);
  // A material list whose second material is missing.
  WorldBytes shortList;
  PutHeader(shortList, rwID_STRUCT, 12);
  PutWord(shortList, 2);
  PutWord(shortList, -1);
  PutWord(shortList, -1);
  WorldBytes one = MaterialChunkOfStruct(28);
  PutHeader(shortList, rwID_MATERIAL, static_cast<RwUInt32>(one.size()));
  // The first material reads correctly and the second is absent, so the reader must also release
  // what it had already loaded.
  shortList.insert(shortList.end(), one.begin(), one.end());

  {
    RwMemory sMemory;
    RwStream* pStream = ReadStream(untextured, &sMemory);
    EXPECT_EQ(RpMaterialStreamRead(pStream), nullptr);
    RwStreamClose(pStream, nullptr);
  }
  for (WorldBytes* pBytes : {&huge, &overlong, &self, &forward, &shortList}) {
    const MemoryMark sMark = Mark();
    RwMemory sMemory;
    RwStream* pStream = ReadStream(*pBytes, &sMemory);
    RpMaterialList sList;
    RpMaterialListInitialize(&sList);
    EXPECT_EQ(RpMaterialListStreamRead(pStream, &sList), nullptr);
    // A failed read must leave the list empty with no array, since the test does not deinitialize
    // it afterwards.
    EXPECT_EQ(sList.iNumMaterials, 0);
    EXPECT_EQ(sList.ppMaterials, nullptr);
    RwStreamClose(pStream, nullptr);
    // Nothing sized by a count the data cannot back, and nothing left behind.
    EXPECT_LT(LargestSince(sMark), 4096u);
    EXPECT_EQ(TheCountedMemory().iLive, sMark.iLive);
  }
  RwError sError;
  RwErrorGet(&sError);
}

}  // namespace
