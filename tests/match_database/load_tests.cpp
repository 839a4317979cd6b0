// Loading the database file: the version test, sizes and contents that do not hold together,
// and the rule that a refused file leaves the database as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "lib/match/database/database.h"
#include "lib/match/database/database_local.h"
#include "lib/system/pack/pack.h"
#include "tests/match_database/db_image.h"
#include "tests/support/log_capture.h"
#include "tools/packbuild/packwrite.h"

namespace {

// InstallPack writes its member under this same path without PACK_DATA_ROOT. The two spellings
// have to stay in step, or every load through the pack ends in kPlayerDbErrOpen.
const char* const kDbPath = PACK_DATA_ROOT "\\Frontend\\cricket.0.0.10.0.cdf";

// Copies the live player table and then the live list table into one buffer, so a single
// comparison shows a changed byte in either. The order matches the image behind its version word,
// which is what TablesOf returns.
std::vector<uint8_t> Snapshot() {
  std::vector<uint8_t> a(kPlayerDbPlayersSize + kPlayerDbListsSize);
  memcpy(a.data(), PlayerDbGetTable(), kPlayerDbPlayersSize);
  memcpy(a.data() + kPlayerDbPlayersSize, TeamListGetTable(), kPlayerDbListsSize);
  return a;
}

// The tables as a loaded image would leave them.
std::vector<uint8_t> TablesOf(const DbImage& s) {
  // The first four bytes are the version word, which the live tables do not hold. Dropping them
  // leaves bytes that compare directly with Snapshot.
  std::vector<uint8_t> a = DbImageBytes(s);
  return std::vector<uint8_t>(a.begin() + 4, a.end());
}

// Each test starts with m_sHeld loaded and m_sOther ready as the image to try. The two differ in
// the name of player 0, so even a load that wrongly took effect shows up in Snapshot.
class DatabaseLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_log.Listening());
    DbImageFill(&m_sHeld);
    // A recognisable database already held: every refused load must leave exactly this.
    snprintf(m_sHeld.asPlayers[0].m_szName, kPlayerNameSize, "Held");
    ASSERT_EQ(PlayerDbLoadImage(reinterpret_cast<const uint8_t*>(&m_sHeld), sizeof(m_sHeld), "test"),
              kPlayerDbOk);
    m_aucHeld = Snapshot();
    DbImageFill(&m_sOther);
    snprintf(m_sOther.asPlayers[0].m_szName, kPlayerNameSize, "Other");
    m_log.Take();
  }
  // This also runs after the tests that load from memory, so hpf_shutdown has to cope with no pack
  // being installed.
  void TearDown() override { hpf_shutdown(); }

  void InstallPack(const std::vector<uint8_t>& aucMember) {
    std::string sError;
    ASSERT_TRUE(PackWriteMembers({{"\\Frontend\\cricket.0.0.10.0.cdf", aucMember}}, "db.gob", &sError))
        << sError;
    ASSERT_EQ(hpf_install("db.gob"), 1);
    m_log.Take();
  }

  // An empty vector is passed as a null pointer with size zero, which makes the zero-length case
  // below a test of the null image too.
  int LoadFromMemory(const std::vector<uint8_t>& a) {
    return PlayerDbLoadImage(a.empty() ? nullptr : a.data(), a.size(), "test");
  }

  DbImage m_sHeld;
  DbImage m_sOther;
  std::vector<uint8_t> m_aucHeld;
  LogCapture m_log;
};

}  // namespace

TEST_F(DatabaseLoad, AWholeFileReplacesBothArraysThroughThePack) {
  InstallPack(DbImageBytes(m_sOther));
  ASSERT_EQ(PlayerDbLoad(kDbPath), kPlayerDbOk);
  EXPECT_EQ(Snapshot(), TablesOf(m_sOther));
  // Both images use the same ids, so finding the id proves little by itself; the name shows which
  // image the record came from.
  ASSERT_NE(PlayerDbFindById(DbImagePlayerId(0, 0)), nullptr);
  EXPECT_STREQ(PlayerDbFindById(DbImagePlayerId(0, 0))->m_szName, "Other");
  EXPECT_EQ(TeamListGetById(42)->m_ausSquad[3], DbImagePlayerId(42, 3));
}

TEST_F(DatabaseLoad, VersionWordNeedsSecondByteTenBelow0x10000) {
  struct Case {
    uint32_t uVersion;
    int iExpected;
  };
  // The accepted range is 0xa00 to 0xaff: the low byte is free, so 0xa01 passes. 0x10a00 also has
  // ten as its second byte but is refused for the bit above the low sixteen.
  const Case kCases[] = {{0xa00, kPlayerDbOk},          {0xaff, kPlayerDbOk},
                         {0xa01, kPlayerDbOk},          {0xb00, kPlayerDbErrVersion},
                         {0x10a00, kPlayerDbErrVersion}, {0x900, kPlayerDbErrVersion},
                         {0, kPlayerDbErrVersion},       {0xffffffffu, kPlayerDbErrVersion}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.uVersion);
    // An accepted case leaves m_sOther in the tables. Without loading the held image again, the
    // next refused case could not be compared with m_aucHeld.
    ASSERT_EQ(LoadFromMemory(DbImageBytes(m_sHeld)), kPlayerDbOk);
    m_sOther.uVersion = c.uVersion;
    EXPECT_EQ(LoadFromMemory(DbImageBytes(m_sOther)), c.iExpected);
    EXPECT_EQ(Snapshot(), c.iExpected == kPlayerDbOk ? TablesOf(m_sOther) : m_aucHeld);
  }
}

TEST_F(DatabaseLoad, WrongVersionInThePackLogsAndChangesNothing) {
  m_sOther.uVersion = 0xb00;
  InstallPack(DbImageBytes(m_sOther));
  EXPECT_EQ(PlayerDbLoad(kDbPath), kPlayerDbErrVersion);
  EXPECT_TRUE(m_log.Saw("Failed version check!"));
  EXPECT_EQ(Snapshot(), m_aucHeld);
}

TEST_F(DatabaseLoad, TruncatedFileInThePackIsRefused) {
  std::vector<uint8_t> a = DbImageBytes(m_sOther);
  a.resize(a.size() - 1);
  InstallPack(a);
  EXPECT_EQ(PlayerDbLoad(kDbPath), kPlayerDbErrFormat);
  // The name in parentheses tells where the image came from: the file reader here, and the "test"
  // string that LoadFromMemory passes in the memory cases.
  EXPECT_TRUE(m_log.Saw("(PlayerDbReadFile)"));
  EXPECT_EQ(Snapshot(), m_aucHeld);
}

// One byte too many is refused just as one too few is, so the size must match exactly and not
// merely suffice.
TEST_F(DatabaseLoad, OversizedFileInThePackIsRefused) {
  std::vector<uint8_t> a = DbImageBytes(m_sOther);
  a.push_back(0);
  InstallPack(a);
  EXPECT_EQ(PlayerDbLoad(kDbPath), kPlayerDbErrFormat);
  EXPECT_EQ(Snapshot(), m_aucHeld);
}

TEST_F(DatabaseLoad, ShortAndLongImagesAreRefused) {
  const std::vector<uint8_t> aFull = DbImageBytes(m_sOther);
  // The sizes lie around the edges: nothing, just short of the version word, the word alone, one
  // byte more, and either side of the full size. Longer images are padded with zeros behind a
  // complete valid one.
  for (size_t uSize : {size_t{0}, size_t{3}, size_t{4}, size_t{5}, kPlayerDbFileSize / 2,
                       kPlayerDbFileSize - 1, kPlayerDbFileSize + 1, kPlayerDbFileSize + 4096}) {
    SCOPED_TRACE(uSize);
    std::vector<uint8_t> a(aFull);
    a.resize(uSize, 0);
    EXPECT_NE(LoadFromMemory(a), kPlayerDbOk);
    EXPECT_EQ(Snapshot(), m_aucHeld);
  }
}

TEST_F(DatabaseLoad, AbsentFileIsAnOpenFailure) {
  InstallPack(DbImageBytes(m_sOther));
  // A pack is installed, so the failure comes from the missing member and not from a missing pack.
  EXPECT_EQ(PlayerDbLoad(PACK_DATA_ROOT "\\Frontend\\missing.cdf"), kPlayerDbErrOpen);
  EXPECT_EQ(PlayerDbReadFile(nullptr), kPlayerDbErrOpen);
  EXPECT_EQ(Snapshot(), m_aucHeld);
}

TEST_F(DatabaseLoad, ContentsThatDoNotHoldTogetherAreRefused) {
  struct Case {
    const char* pszWhat;
    std::function<void(DbImage*)> fnBreak;
  };
  // Each case breaks one rule, often in the last element of an array to catch a check that stops
  // early. Player 1379 is slot 19 of team 68 (68 * 20 + 19), the last squad member, while 1599 is
  // a free slot.
  const std::vector<Case> kCases = {
      {"unknown id in a squad", [](DbImage* p) { p->asLists[4].m_ausSquad[19] = 31000; }},
      {"unknown captain", [](DbImage* p) { p->asLists[0].m_usCaptainId = 31000; }},
      {"unknown id in a multi-day line-up",
       [](DbImage* p) { p->asLists[68].m_ausMultiDayLineup[2][10] = 31000; }},
      {"unknown multi-day bowler", [](DbImage* p) { p->asLists[7].m_ausMultiDayBowlers[1][5] = 31000; }},
      {"unknown id in a one-day line-up", [](DbImage* p) { p->asLists[13].m_ausOneDayLineup[1][0] = 31000; }},
      {"unknown one-day bowler", [](DbImage* p) { p->asLists[30].m_ausOneDayBowlers[0][2] = 31000; }},
      {"player id of a free slot named",
       [](DbImage* p) { p->asPlayers[5].m_usId = 0; }},  // still listed in team 0's squad
      {"bowler type 10",
       [](DbImage* p) { PlayerFieldSet(&p->asPlayers[17], playerfield::kBowlerType, 10); }},
      {"bowler type 15",
       [](DbImage* p) { PlayerFieldSet(&p->asPlayers[1379], playerfield::kBowlerType, 15); }},
      {"unterminated name", [](DbImage* p) { memset(p->asPlayers[2].m_szName, 'x', kPlayerNameSize); }},
      {"unterminated name in a free slot",
       [](DbImage* p) { memset(p->asPlayers[1599].m_szName, 'x', kPlayerNameSize); }},
      {"lists out of team order", [](DbImage* p) { std::swap(p->asLists[1].m_iTeamId, p->asLists[2].m_iTeamId); }},
      {"team id out of range", [](DbImage* p) { p->asLists[68].m_iTeamId = 70; }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    // Every case breaks its own copy of m_sOther, so one fault cannot hide behind an earlier one.
    DbImage* pBroken = new DbImage(m_sOther);
    c.fnBreak(pBroken);
    EXPECT_EQ(LoadFromMemory(DbImageBytes(*pBroken)), kPlayerDbErrFormat);
    EXPECT_TRUE(m_log.Saw("(test)"));
    EXPECT_EQ(Snapshot(), m_aucHeld);
    delete pBroken;
  }
}

TEST_F(DatabaseLoad, ABowlerTypeOnAFreeSlotIsNotAFault) {
  // Free slots are not players: nothing reads their skills.
  PlayerFieldSet(&m_sOther.asPlayers[1599], playerfield::kBowlerType, 15);
  // The same value 15 on player 1379 is refused above. An unterminated name is refused even in
  // this free slot, so only the bowler type check depends on the slot being used.
  EXPECT_EQ(LoadFromMemory(DbImageBytes(m_sOther)), kPlayerDbOk);
}
