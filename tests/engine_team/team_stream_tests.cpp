// Team and dictionary chunks: round trips through memory streams, the flags a stored word
// carries, which texture records are written, and records naming what is not there.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine_team/team_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using TeamBytes = std::vector<RwUInt8>;

// Makes a fresh 4x4 texture under whatever name is asked for, so a texture record can be read back
// by name with no image files at hand. Two requests for one name give two textures, so tests
// compare names, or pointers taken from the same read team.
RwTexture* TeamStreamTextureReader(const RwChar* pszName, const RwChar*) {
  RwTexture* pTexture = RwTextureCreate(RwRasterCreate(4, 4, 0, rwRASTERTYPETEXTURE));
  RwTextureSetName(pTexture, pszName);
  return pTexture;
}

class TeamStreamTest : public TeamTest {
 protected:
  // The callback goes in after the base fixture's set-up and before a test reads a stream.
  void SetUp() override {
    TeamTest::SetUp();
    RwTextureSetReadCallBack(TeamStreamTextureReader);
  }
  // Read teams go first, then read dictionaries, then whatever the base fixture holds. ReadTeam
  // reads its teams against pDictionary, so they must be gone before the base class clears up.
  void TearDown() override {
    for (RpTeam* p : apReadTeams) RpTeamDestroy(p);
    for (RpTeamDictionary* p : apReadDictionaries) RpTeamDictionaryDestroy(p);
    TeamTest::TearDown();
  }

  // Runs fnWrite on a growing memory stream and returns what it wrote. Each writer is wrapped in a
  // lambda that turns its result into a bool, so a failed write shows up here as a test failure.
  template <typename Fn>
  static TeamBytes Written(Fn fnWrite) {
    RwMemory sOut = {nullptr, 0};
    RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
    EXPECT_TRUE(fnWrite(pOut));
    // Closing with &sOut hands over the buffer the stream allocated and its length. Both are unset
    // before this, and the buffer must then be released with RwFree once it has been copied.
    RwStreamClose(pOut, &sOut);
    TeamBytes bytes(sOut.pStart, sOut.pStart + sOut.uLength);
    RwFree(sOut.pStart);
    return bytes;
  }
  // Finds the first chunk of uType and gives fnRead the stream placed at its payload. The bytes
  // come in by value because the stream wants a writable pointer, and the copy lives until the
  // return. A missing chunk and a failed read both give null, so fnRead has to return a pointer.
  template <typename Fn>
  static auto ReadChunk(TeamBytes bytes, RwUInt32 uType, Fn fnRead) -> decltype(fnRead(nullptr)) {
    RwMemory sMemory = {bytes.data(), static_cast<RwUInt32>(bytes.size())};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
    auto result = RwStreamFindChunk(pStream, uType, nullptr, nullptr) ? fnRead(pStream) : nullptr;
    RwStreamClose(pStream, nullptr);
    return result;
  }
  // Reads against the fixture's current pDictionary, which must therefore be set. A team that was
  // read is kept for TearDown, so tests don't destroy it themselves.
  RpTeam* ReadTeam(const TeamBytes& bytes) {
    RpTeam* p = ReadChunk(bytes, rwID_TEAM, [&](RwStream* s) { return RpTeamStreamRead(s, pDictionary); });
    if (p != nullptr) apReadTeams.push_back(p);
    return p;
  }
  // Copies the four bytes out, so the offset needs no alignment; the caller must keep uOffset + 4
  // within the bytes.
  static RwInt32 Word(const TeamBytes& bytes, size_t uOffset) {
    RwInt32 i;
    std::memcpy(&i, bytes.data() + uOffset, 4);
    return i;
  }
  // Texture chunk headers in the bytes (type 6 with this library's stamp).
  static int TextureChunks(const TeamBytes& bytes) {
    int iCount = 0;
    // Writing the bound as u + 12 <= size keeps short input from wrapping an unsigned subtraction.
    // A payload word may happen to equal the texture id, so the word at u + 8 must also match the
    // stamp of the outermost header, at byte 8.
    for (size_t u = 0; u + 12 <= bytes.size(); u += 4) {
      iCount += Word(bytes, u) == rwID_TEXTURE && Word(bytes, u + 8) == Word(bytes, 8);
    }
    return iCount;
  }
  RwTexture* Named(const char* pszName) {
    RwTexture* p = Texture();
    RwTextureSetName(p, pszName);
    return p;
  }
  // A dictionary of iEntries entries; entry 0 rigid (node id 101) of 3 triangles in slots 0
  // and 5, the rest empty.
  void SmallDictionary(RwUInt32 uEntries) {
    pDictionary = RpTeamDictionaryCreate(uEntries);
    RpTeamDictionarySetLODElement(pDictionary, Source(Geometry(3), 101), rpTEAMELEMENTRIGID, 0, 0);
    RpTeamDictionarySetLODElement(pDictionary, Source(Geometry(3), 101), rpTEAMELEMENTRIGID, 5, 0);
  }

  std::vector<RpTeam*> apReadTeams;
  std::vector<RpTeamDictionary*> apReadDictionaries;
};

// The empty entry sits between two filled ones, so a reader that lost it would shift entry 2 down
// to 1. The triangle counts 3, 5 and 2 all differ, so swapped slots show too.
TEST_F(TeamStreamTest, DictionaryWithAnEmptyEntryRoundTrips) {
  pDictionary = RpTeamDictionaryCreate(3);
  RpTeamDictionarySetLODElement(pDictionary, Source(Geometry(3), 101), rpTEAMELEMENTRIGID, 0, 0);
  RpTeamDictionarySetLODElement(pDictionary, Source(Geometry(5), 102), rpTEAMELEMENTRIGID, 0, 2);
  RpTeamDictionarySetLODElement(pDictionary, Source(Geometry(2), 102), rpTEAMELEMENTRIGID, 6, 2);
  const TeamBytes bytes = Written([&](RwStream* p) { return RpTeamDictionaryStreamWrite(pDictionary, p) != nullptr; });
  // RpTeamDictionaryStreamGetSize leaves out the chunk's own 12-byte header.
  EXPECT_EQ(bytes.size(), 12 + RpTeamDictionaryStreamGetSize(pDictionary));
  EXPECT_EQ(Word(bytes, 0), static_cast<RwInt32>(rwID_TEAMDICTIONARY));
  // Two 12-byte headers, the chunk's and its struct's, put the first payload word at byte 24: the
  // entry count, then the slot count.
  EXPECT_EQ(Word(bytes, 24), 3);
  EXPECT_EQ(Word(bytes, 28), 7);
  // One word of slot bits follows for each entry. Entry 0 fills slot 0, giving 0x1; entry 1 fills
  // none; entry 2 fills slots 0 and 6, giving 1 + 0x40 = 0x41.
  EXPECT_EQ(Word(bytes, 32), 0x1);
  EXPECT_EQ(Word(bytes, 36), 0);
  EXPECT_EQ(Word(bytes, 40), 0x41);

  RpTeamDictionary* pRead = ReadChunk(bytes, rwID_TEAMDICTIONARY, RpTeamDictionaryStreamRead);
  ASSERT_NE(pRead, nullptr);
  apReadDictionaries.push_back(pRead);
  ASSERT_EQ(RpTeamDictionaryGetNumberOfElements(pRead), 3u);
  for (RwUInt32 j = 0; j < rpTEAMELEMENTSLOTS; ++j) EXPECT_EQ(RpTeamDictionaryGetLODElement(pRead, j, 1), nullptr);
  const struct {
    RwUInt32 uSlot, uEntry;
    RwInt32 iTriangles, iNodeId;
  } expected[] = {{0, 0, 3, 101}, {0, 2, 5, 102}, {6, 2, 2, 102}};
  for (const auto& e : expected) {
    RpAtomic* pAtomic = RpTeamDictionaryGetLODElement(pRead, e.uSlot, e.uEntry);
    ASSERT_NE(pAtomic, nullptr) << e.uEntry << "/" << e.uSlot;
    EXPECT_EQ(RpGeometryGetNumTriangles(RpAtomicGetGeometry(pAtomic)), e.iTriangles);
    ASSERT_NE(RpAtomicGetFrame(pAtomic), nullptr);
    EXPECT_EQ(RpHAnimFrameGetID(RpAtomicGetFrame(pAtomic)), e.iNodeId);
  }
  EXPECT_EQ(pRead->pElements[2].iType, rpTEAMELEMENTRIGID);
}

// Player 0 gets values in every field checked below, while player 1 stays as created, which shows
// that one player's state does not spill into the next.
TEST_F(TeamStreamTest, PlayersComeBackWithTheirStateButNotTheDrawnFlag) {
  SmallDictionary(2);
  Team(2, 3);
  RpTeamPlayer* p0 = RpTeamGetPlayer(pTeam, 0);
  RpTeamPlayerSetElement(p0, 0, 0);
  RpTeamPlayerSetElement(p0, 2, 1);
  RpTeamPlayerSetActivity(p0, TRUE);
  RpTeamPlayerSetShadowActivity(p0, TRUE);
  // Set by hand, since the bit has to be in the stored word for the test to show that reading
  // drops it.
  p0->uFlags |= rpTEAMPLAYERDRAWN;
  RpTeamPlayerSetLOD(p0, 3);
  *RpTeamPlayerGetBoundingSphere(p0) = {{1, 2, 3}, 4};
  RpTeamSetLODFarRange(pTeam, 50.0f);

  const TeamBytes bytes = Written([&](RwStream* p) { return RpTeamStreamWrite(pTeam, p) != nullptr; });
  EXPECT_EQ(bytes.size(), 12 + RpTeamStreamGetSize(pTeam));
  EXPECT_EQ(Word(bytes, 24 + 32), 0x7);  // player 0's stored flags, drawn bit and all
  RpTeam* pRead = ReadTeam(bytes);
  ASSERT_NE(pRead, nullptr);
  ASSERT_EQ(RpTeamGetNumberOfPlayers(pRead), 2u);
  ASSERT_EQ(RpTeamGetNumberOfElements(pRead), 3u);
  EXPECT_FLOAT_EQ(RpTeamGetLODFarRange(pRead), 50.0f);
  EXPECT_FLOAT_EQ(pRead->fLODScale, 0.1f);
  const RpTeamPlayer* q0 = RpTeamGetPlayer(pRead, 0);
  const RpTeamPlayer* q1 = RpTeamGetPlayer(pRead, 1);
  EXPECT_TRUE(RpTeamPlayerGetActivity(q0));
  EXPECT_TRUE(RpTeamPlayerGetShadowActivity(q0));
  EXPECT_EQ(q0->uFlags & rpTEAMPLAYERDRAWN, 0u);
  EXPECT_FALSE(RpTeamPlayerGetActivity(q1));
  EXPECT_FALSE(RpTeamPlayerGetShadowActivity(q1));
  EXPECT_EQ(RpTeamPlayerGetLOD(q0), 3);
  EXPECT_EQ(RpTeamPlayerGetElement(q0, 0), 0);
  // Slot 1 was never given an element, and -1 marks that through the write and the read.
  EXPECT_EQ(RpTeamPlayerGetElement(q0, 1), -1);
  EXPECT_EQ(RpTeamPlayerGetElement(q0, 2), 1);
  EXPECT_EQ(q0->sBoundingSphere.radius, 4.0f);
  EXPECT_EQ(q0->sBoundingSphere.center.y, 2.0f);
  // Checked on the untouched player: reading gives even an inactive one its own hierarchy, with a
  // matrix for each of the 4 nodes.
  ASSERT_NE(RpTeamPlayerGetHierarchyFrame(q1), nullptr);
  ASSERT_NE(RpHAnimFrameGetHierarchy(RpTeamPlayerGetHierarchyFrame(q1)), nullptr);
  EXPECT_EQ(RpHAnimFrameGetHierarchy(RpTeamPlayerGetHierarchyFrame(q1))->nodeCount, 4);
  EXPECT_EQ(q1->uNumMatrices, 4u);
}

TEST_F(TeamStreamTest, OnlyRealReplacementsAreWrittenAndTheEndRecordAlways) {
  SmallDictionary(1);
  Team(2, 1);
  TeamBytes bare = Written([&](RwStream* p) { return RpTeamStreamWrite(pTeam, p) != nullptr; });
  EXPECT_EQ(TextureChunks(bare), 0);
  // Guards the iterator arithmetic on the next line. The record that ends the list is 20 zero
  // bytes, present even when no texture was replaced.
  ASSERT_GE(bare.size(), 20u);
  EXPECT_EQ(TeamBytes(bare.end() - 20, bare.end()), TeamBytes(20, 0));

  RwTexture* pTeamKit = Named("teamkit");
  RpTeamMaterialSetTeamTexture(pMaterial, pTeam, pTeamKit);
  RpTeamMaterialSetPlayerTexture(pMaterial, RpTeamGetPlayer(pTeam, 0), pTeamKit);  // same as the team's
  RpTeamMaterialSetPlayerTexture(pMaterial, RpTeamGetPlayer(pTeam, 1), Named("captain"));
  const TeamBytes bytes = Written([&](RwStream* p) { return RpTeamStreamWrite(pTeam, p) != nullptr; });
  EXPECT_EQ(bytes.size(), 12 + RpTeamStreamGetSize(pTeam));
  // Entry 0 holds the material in slot 0 only (slot 5 is a shadow): one team record and
  // one player record.
  EXPECT_EQ(TextureChunks(bytes), 2);
  EXPECT_EQ(TeamBytes(bytes.end() - 20, bytes.end()), TeamBytes(20, 0));

  RpTeam* pRead = ReadTeam(bytes);
  ASSERT_NE(pRead, nullptr);
  RwTexture* pTeamRead = RpTeamMaterialGetTeamTexture(pMaterial, pRead);
  ASSERT_NE(pTeamRead, nullptr);
  EXPECT_STREQ(RwTextureGetName(pTeamRead), "teamkit");
  // No record was written for player 0, so the lookup falls back to the team's texture and returns
  // the very same pointer.
  EXPECT_EQ(RpTeamMaterialGetPlayerTexture(pMaterial, RpTeamGetPlayer(pRead, 0)), pTeamRead);
  EXPECT_STREQ(RwTextureGetName(RpTeamMaterialGetPlayerTexture(pMaterial, RpTeamGetPlayer(pRead, 1))), "captain");
  // The team texture of the read team keeps the reference its read took.
  RpTeamMaterialSetTeamTexture(pMaterial, pRead, nullptr);
  RwTextureDestroy(pTeamRead);
}

// Patches two numbers in a valid stream so that they name entry 99 of a 56-entry dictionary, then
// expects the rest of the team to load as usual.
TEST_F(TeamStreamTest, RecordsAndSlotsNamingWhatIsNotThereAreSkipped) {
  SmallDictionary(56);
  Team(1, 2);
  RpTeamPlayerSetElement(RpTeamGetPlayer(pTeam, 0), 0, 0);
  RwTexture* pKit = Named("kit");
  RpTeamMaterialSetTeamTexture(pMaterial, pTeam, pKit);
  TeamBytes bytes = Written([&](RwStream* p) { return RpTeamStreamWrite(pTeam, p) != nullptr; });
  // Counts back from the end: the 20-byte end record, the texture chunk with its 12-byte header,
  // then the 20 bytes of the only texture record. The check on its first word confirms the place
  // before the second word, the entry number, is overwritten.
  const size_t uRecord = bytes.size() - 20 - (12 + RwTextureStreamGetSize(pKit)) - 20;
  ASSERT_EQ(Word(bytes, uRecord), 1);
  const RwInt32 i99 = 99;
  std::memcpy(bytes.data() + uRecord + 4, &i99, 4);
  // Player 0's slot 1 names entry 99 too.
  const size_t uSlots = 24 + 16 + 28;
  // The slots start at byte 68: 24 bytes of headers, 16 of team fields and 28 of player 0's fixed
  // fields. Slot 0 must still hold element 0 here, and slot 1 is the next word.
  ASSERT_EQ(Word(bytes, uSlots), 0);
  std::memcpy(bytes.data() + uSlots + 4, &i99, 4);

  LogCapture log;
  RpTeam* pRead = ReadTeam(bytes);
  ASSERT_NE(pRead, nullptr);
  // With its record skipped, the material shows its own texture again.
  EXPECT_EQ(RpTeamMaterialGetTeamTexture(pMaterial, pRead), RpMaterialGetTexture(pMaterial));
  EXPECT_EQ(RpTeamPlayerGetElement(RpTeamGetPlayer(pRead, 0), 0), 0);
  EXPECT_EQ(RpTeamPlayerGetElement(RpTeamGetPlayer(pRead, 0), 1), -1);
  int iSkipped = 0;
  for (const std::string& line : log.Take()) {
    iSkipped += line.find("names entry 99") != std::string::npos;
  }
  // One message for the player's slot and one for the texture record.
  EXPECT_EQ(iSkipped, 2);
}

TEST_F(TeamStreamTest, CountsTooLargeForTheChunkAreRefused) {
  SmallDictionary(1);
  Team(1, 1);
  TeamBytes bytes = Written([&](RwStream* p) { return RpTeamStreamWrite(pTeam, p) != nullptr; });
  // The largest positive value, so a test for negative counts alone would not refuse it.
  const RwInt32 iHuge = 0x7FFFFFFF;
  for (size_t uAt : {size_t{24}, size_t{28}}) {  // E, then N
    // A fresh copy each time, so only one of the two counts is wrong in each read.
    TeamBytes bad = bytes;
    std::memcpy(bad.data() + uAt, &iHuge, 4);
    LogCapture log;
    EXPECT_EQ(ReadTeam(bad), nullptr) << uAt;
  }
  TeamBytes dict = Written([&](RwStream* p) { return RpTeamDictionaryStreamWrite(pDictionary, p) != nullptr; });
  // Byte 24 is the dictionary's entry count, the first word after the two headers.
  std::memcpy(dict.data() + 24, &iHuge, 4);
  LogCapture log;
  EXPECT_EQ(ReadChunk(dict, rwID_TEAMDICTIONARY, RpTeamDictionaryStreamRead), nullptr);
}

}  // namespace
