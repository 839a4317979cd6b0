// The constant team table, the team lists, nation bits, the expected-average tables and the
// building of a match side.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "lib/match/database/database.h"
#include "lib/match/database/database_local.h"
#include "lib/match/record/record.h"
#include "tests/match_database/db_image.h"
#include "tests/support/log_capture.h"

namespace {

// The fourteen countries have one nation bit each, 0x1 to 0x2000, and an A side shares its
// country's bit. Clubs, all-time sides and user teams carry 0x3fff, which is all fourteen bits
// together.
struct TeamRow {
  int iId;
  const char* pszName;
  const char* pszKitGroup;
  uint32_t uLevel;
  int bNational;
  uint32_t uNationBit;
};

// Every row as the team table must have it.
const TeamRow kTeamRows[kTeamCount] = {
    {0, "Australia", "Test", 0, 1, 0x1},
    {1, "Bangladesh", "Test", 0, 1, 0x2},
    {2, "Border", "Tour", 2, 0, 0x3fff},
    {3, "Canada", "ICC", 1, 1, 0x4},
    {4, "Canterbury", "Tour", 2, 0, 0x3fff},
    {5, "Derbyshire", "England", 2, 0, 0x3fff},
    {6, "Durham", "England", 2, 0, 0x3fff},
    {7, "England", "Test", 0, 1, 0x8},
    {8, "Essex", "England", 2, 0, 0x3fff},
    {9, "Gauteng", "Tour", 2, 0, 0x3fff},
    {10, "Glamorgan", "England", 2, 0, 0x3fff},
    {11, "Gloucestershire", "England", 2, 0, 0x3fff},
    {12, "Hampshire", "England", 2, 0, 0x3fff},
    {13, "India", "Test", 0, 1, 0x10},
    {14, "Kent", "England", 2, 0, 0x3fff},
    {15, "Kenya", "ICC", 1, 1, 0x20},
    {16, "Lancashire", "England", 2, 0, 0x3fff},
    {17, "Leicestershire", "England", 2, 0, 0x3fff},
    {18, "Middlesex", "England", 2, 0, 0x3fff},
    {19, "Minor Counties", "Tour", 2, 0, 0x3fff},
    {20, "Namibia", "ICC", 1, 1, 0x40},
    {21, "Netherlands", "ICC", 1, 1, 0x80},
    {22, "New South Wales", "Australia", 1, 0, 0x3fff},
    {23, "New Zealand", "Test", 0, 1, 0x100},
    {24, "Northamptonshire", "England", 2, 0, 0x3fff},
    {25, "Northern Districts", "Tour", 2, 0, 0x3fff},
    {26, "Nottinghamshire", "England", 2, 0, 0x3fff},
    {27, "Pakistan", "Test", 0, 1, 0x200},
    {28, "Queensland", "Australia", 1, 0, 0x3fff},
    {29, "Somerset", "England", 2, 0, 0x3fff},
    {30, "South Africa", "Test", 0, 1, 0x400},
    {31, "South Australia", "Australia", 1, 0, 0x3fff},
    {32, "Sri Lanka", "Test", 0, 1, 0x800},
    {33, "Surrey", "England", 2, 0, 0x3fff},
    {34, "Sussex", "England", 2, 0, 0x3fff},
    {35, "Tasmania", "Australia", 1, 0, 0x3fff},
    {36, "Trinidad", "Tour", 3, 0, 0x3fff},
    {37, "Victoria", "Australia", 1, 0, 0x3fff},
    {38, "Warwickshire", "England", 2, 0, 0x3fff},
    {39, "West Indies", "Test", 0, 1, 0x1000},
    {40, "Western Australia", "Australia", 1, 0, 0x3fff},
    {41, "Worcestershire", "England", 2, 0, 0x3fff},
    {42, "Yorkshire", "England", 2, 0, 0x3fff},
    {43, "Zimbabwe", "Test", 0, 1, 0x2000},
    {44, "Australia A", "Tour", 1, 1, 0x1},
    {45, "India A", "Tour", 3, 1, 0x10},
    {46, "Pakistan A", "Tour", 3, 1, 0x200},
    {47, "South Africa A", "Tour", 2, 1, 0x400},
    {48, "West Indies A", "Tour", 3, 1, 0x1000},
    {49, "Chairman's XI", "Tour", 1, 0, 0x3fff},
    {50, "B. President's XI", "Tour", 3, 0, 0x3fff},
    {51, "Duke's XI", "Tour", 2, 0, 0x3fff},
    {52, "Governor's XI", "Tour", 3, 0, 0x3fff},
    {53, "Minister's XI", "Tour", 1, 0, 0x3fff},
    {54, "V. Chancellor's XI", "Tour", 3, 0, 0x3fff},
    {55, "Australia", "AllTime", 0, 1, 0x3fff},
    {56, "England", "AllTime", 0, 1, 0x3fff},
    {57, "West Indies", "AllTime", 0, 1, 0x3fff},
    {58, "All Stars", "AllTime", 0, 1, 0x3fff},
    {59, "All Time Australia", "AllTime", 0, 1, 0x3fff},
    {60, "All Time England", "AllTime", 0, 1, 0x3fff},
    {61, "All Time New Zealand", "AllTime", 0, 1, 0x3fff},
    {62, "All Time South Africa", "AllTime", 0, 1, 0x3fff},
    {63, "All Time Squad", "AllTime", 0, 1, 0x3fff},
    {64, "Robots", "AllTime", 0, 0, 0x3fff},
    {65, "User Team 1", "", 0, 0, 0x3fff},
    {66, "User Team 2", "", 0, 0, 0x3fff},
    {67, "User Team 3", "", 0, 0, 0x3fff},
    {68, "User Team 4", "", 0, 0, 0x3fff},
};

// Raises only the letters a to z, without regard to the locale. Spaces, dots and apostrophes, as
// in "Chairman's XI", stay as they are.
std::string Upper(const char* psz) {
  std::string s(psz);
  for (char& c : s) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return s;
}

}  // namespace

TEST(TeamTable, MatchesRowByRow) {
  for (const TeamRow& r : kTeamRows) {
    SCOPED_TRACE(r.iId);
    const CRICKETTEAM* p = TeamGetById(r.iId);
    EXPECT_STREQ(p->m_pszName, r.pszName);
    // One side is a std::string, so this compares the text and not the pointers.
    EXPECT_EQ(p->m_pszNameUpper, Upper(r.pszName));
    EXPECT_EQ(p->m_pszShortNameUpper, Upper(p->m_pszShortName));
    EXPECT_STREQ(p->m_pszKitGroup, r.pszKitGroup);
    EXPECT_EQ(p->m_uLevel, r.uLevel);
    EXPECT_EQ(TeamIsNational(r.iId), r.bNational);
    // For the teams in the table, club is the exact opposite of national. That does not hold for
    // kTeamNone, which is neither.
    EXPECT_EQ(TeamIsClub(r.iId), !r.bNational);
    EXPECT_EQ(TeamGetNationBit(r.iId), r.uNationBit);
    EXPECT_EQ(strlen(p->m_pszCode), 3u);
    // The four picture names share one stem and differ in the prefix. Skipping the two characters
    // of "l_" in l_ndistrct leaves ndistrct, from which b_ndistrct, bc_ndistrct and lc_ndistrct
    // follow.
    EXPECT_EQ(std::string("b_") + (p->m_pszLogo + 2), p->m_pszBadge);
    EXPECT_EQ(std::string("bc_") + (p->m_pszLogo + 2), p->m_pszBadgeAlt);
    EXPECT_EQ(std::string("lc_") + (p->m_pszLogo + 2), p->m_pszLogoAlt);
    // The top byte of the colour is 0xff in every row, so a colour entered without it is caught
    // here.
    EXPECT_EQ(p->m_uColour >> 24, 0xffu);
    // The user teams have no kit; every other team has a kit folder of its own.
    EXPECT_EQ(p->m_pszKitName[0] == 0, r.iId >= TEAM_USER_1);
  }
}

TEST(TeamTable, FullRowsAndTheNullRecord) {
  const CRICKETTEAM* a = TeamGetById(TEAM_AUSTRALIA);
  const char* const kAus[] = {"Australia", "AUSTRALIA", "Australia", "Australia", "AUSTRALIA",
                              "AUS", "b_aus", "bc_aus", "l_aus", "lc_aus"};
  // Reads the ten text fields by stepping a pointer from m_pszName. This needs them to stand next
  // to each other in the record in the order of kAus; a field added or moved among them breaks the
  // test.
  const char* const* ppszAus = &a->m_pszName;
  for (int i = 0; i < 10; ++i) EXPECT_STREQ(ppszAus[i], kAus[i]) << i;
  EXPECT_EQ(a->m_uFlagGlyph, 0x61u);
  EXPECT_STREQ(a->m_pszKitGroup, "Test");
  EXPECT_STREQ(a->m_pszKitName, "Aus");
  EXPECT_EQ(a->m_uColour, 0xff00ffffu);

  const CRICKETTEAM* n = TeamGetById(TEAM_NORTHERN_DISTRICTS);
  // Several of Australia's names are alike, so swapped fields could pass there. Here the full,
  // short and third forms all differ, which pins down the order.
  const char* const kNds[] = {"Northern Districts", "NORTHERN DISTRICTS", "N. Districts",
                              "N.Districts", "N.DISTRICTS", "NDS", "b_ndistrct", "bc_ndistrct",
                              "l_ndistrct", "lc_ndistrct"};
  const char* const* ppszNds = &n->m_pszName;
  for (int i = 0; i < 10; ++i) EXPECT_STREQ(ppszNds[i], kNds[i]) << i;
  EXPECT_EQ(n->m_uFlagGlyph, 0x57u);
  EXPECT_STREQ(n->m_pszKitName, "NorDist");
  EXPECT_EQ(n->m_uColour, 0xff000000u);
  EXPECT_EQ(n->m_uLevel, 2u);

  EXPECT_EQ(TeamGetById(TEAM_ENGLAND)->m_uFlagGlyph, 0x64u);
  EXPECT_EQ(TeamGetById(TEAM_ENGLAND)->m_uColour, 0xffff0000u);
  EXPECT_STREQ(TeamGetById(TEAM_AUSTRALIA_80S)->m_pszKitName, "Aus80s");
  EXPECT_STREQ(TeamGetById(TEAM_ENGLAND_80S)->m_pszKitName, "Eng80s");
  EXPECT_STREQ(TeamGetById(TEAM_WEST_INDIES_80S)->m_pszKitName, "Win80s");

  // Ids outside 0 to 68 give a real record and not a null pointer. Its texts are empty strings, so
  // callers may read them without a check, but glyph and colour still hold values.
  for (int iId : {-1, 69, 70, 1000}) {
    const CRICKETTEAM* z = TeamGetById(iId);
    EXPECT_STREQ(z->m_pszName, "");
    EXPECT_STREQ(z->m_pszCode, "");
    EXPECT_STREQ(z->m_pszKitGroup, "");
    EXPECT_EQ(z->m_uFlagGlyph, 0x30u);
    EXPECT_EQ(z->m_uColour, 0xff00ffffu);
    EXPECT_EQ(z->m_uLevel, 0u);
  }
}

TEST(TeamTable, FindByTheFourCompares) {
  // The search ignores case and takes the lowest row that matches, so AUS gives row 0 and not row
  // 55, which has the same code.
  EXPECT_EQ(TeamFind(TeamCompareCode, "aus"), 0);  // the first of the two rows coded AUS
  EXPECT_STREQ(TeamGetById(TEAM_AUSTRALIA_80S)->m_pszCode, "AUS");
  EXPECT_EQ(TeamFind(TeamCompareName, "northern DISTRICTS"), TEAM_NORTHERN_DISTRICTS);
  EXPECT_EQ(TeamFind(TeamCompareShortName, "bangl'sh"), TEAM_BANGLADESH);
  EXPECT_EQ(TeamFind(TeamCompareLogoName, "L_NDISTRCT"), TEAM_NORTHERN_DISTRICTS);
  // The whole text has to match: the beginning of a name finds nothing, and neither does an empty
  // text.
  EXPECT_EQ(TeamFind(TeamCompareName, "Austral"), kTeamNone);
  EXPECT_EQ(TeamFind(TeamCompareName, ""), kTeamNone);
  // A missing compare function and a missing text both give kTeamNone.
  EXPECT_EQ(TeamFind(nullptr, "aus"), kTeamNone);
  EXPECT_EQ(TeamFind(TeamCompareCode, nullptr), kTeamNone);
  // Every team can be found by its own name (the first row of that name).
  for (int i = 0; i < kTeamCount; ++i) {
    // Some names occur twice, such as England in rows 7 and 56, so the row found may be an earlier
    // one. The test therefore compares names and asks only that the row is not behind i.
    const int iFound = TeamFind(TeamCompareName, TeamGetById(i)->m_pszName);
    EXPECT_STREQ(TeamGetById(iFound)->m_pszName, TeamGetById(i)->m_pszName);
    EXPECT_LE(iFound, i);
  }
}

TEST(TeamTable, ClubsAndNationBits) {
  EXPECT_TRUE(TeamIsClub(TEAM_ROBOTS));
  EXPECT_FALSE(TeamIsNational(TEAM_ROBOTS));
  // kTeamNone is neither club nor national, so one answer cannot be worked out by negating the
  // other.
  EXPECT_FALSE(TeamIsClub(kTeamNone));
  EXPECT_FALSE(TeamIsNational(kTeamNone));
  EXPECT_EQ(TeamGetNationBit(kTeamNone), kNationNone);
  EXPECT_EQ(TeamGetNationFromBit(1), 0);
  // Several bits at once name no single nation and give 0, the same answer as for Australia's own
  // bit. A caller cannot tell the two apart by the result.
  EXPECT_EQ(TeamGetNationFromBit(3), 0);
  EXPECT_EQ(TeamGetNationFromBit(0x3fff), 0);
  // The inverse for every single nation bit but Australia's own.
  for (int b = 1; b < 14; ++b) {
    const uint32_t uBit = 1u << b;
    EXPECT_EQ(TeamGetNationBit(TeamGetNationFromBit(uBit)), uBit) << uBit;
  }
}

TEST(ExpectedAverages, TellingRows) {
  // One percentage with the average expected at each of the four team levels, 0 to 3. The same
  // shape serves both tables.
  struct Row {
    int iPercent;
    int aiBat[4];
  };
  // Batting averages stay at 0 up to 44 percent at every level; at 45 only level 3 gives a run.
  // For the same skill, a higher level number expects at least as many runs.
  const Row kBat[] = {{0, {0, 0, 0, 0}},       {44, {0, 0, 0, 0}},     {45, {0, 0, 0, 1}},
                      {50, {0, 2, 5, 6}},      {60, {9, 12, 15, 15}},  {70, {17, 19, 22, 23}},
                      {80, {26, 32, 36, 38}},  {90, {44, 48, 54, 55}}, {100, {60, 65, 70, 70}}};
  for (const Row& r : kBat) {
    for (int l = 0; l < 4; ++l) EXPECT_EQ(PlayerRatingToBattingAverage(r.iPercent, l), r.aiBat[l]) << r.iPercent;
  }
  // Bowling runs the other way: at level 0 the average falls from 115 with no skill to 18 at 100
  // percent.
  const Row kBowl[] = {{0, {115, 115, 114, 113}}, {10, {107, 105, 104, 103}},
                       {50, {67, 65, 64, 63}},    {80, {37, 35, 34, 34}},
                       {100, {18, 16, 15, 14}}};
  for (const Row& r : kBowl) {
    for (int l = 0; l < 4; ++l) EXPECT_EQ(PlayerRatingToBowlingAverage(r.iPercent, l), r.aiBat[l]) << r.iPercent;
  }
  // Between the telling rows: batting never falls and bowling never rises with skill.
  for (int l = 0; l < 4; ++l) {
    // Neighbouring percentages may give the same average, as batting does up to 44, so equality is
    // allowed in both checks.
    for (int p = 1; p <= 100; ++p) {
      EXPECT_GE(PlayerRatingToBattingAverage(p, l), PlayerRatingToBattingAverage(p - 1, l));
      EXPECT_LE(PlayerRatingToBowlingAverage(p, l), PlayerRatingToBowlingAverage(p - 1, l));
    }
  }
  // Out-of-range arguments are held to the table.
  EXPECT_EQ(PlayerRatingToBattingAverage(150, 9), 70);
  // -5 is read as 0 percent and level -1 as level 0, which gives 115. In the line above, 150
  // percent becomes 100 and level 9 becomes 3, which gives 70.
  EXPECT_EQ(PlayerRatingToBowlingAverage(-5, -1), 115);
}

// --- Team lists and match sides ---------------------------------------------------------------

namespace {

// SetUp loads the filled image afresh, so tests may injure players or change lists in the live
// tables without affecting each other. Lists are handed to the calls under test as copies, which
// shows whether a change reached the database.
class TeamLists : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pImage.reset(new DbImage);
    DbImageFill(m_pImage.get());
    Reload();
    m_pSide.reset(new MATCHTEAM);
    // The side starts as all zeros, so a value found in it later was put there by the build.
    memset(m_pSide.get(), 0, sizeof(MATCHTEAM));
  }
  void Reload() {
    ASSERT_EQ(PlayerDbLoadImage(reinterpret_cast<const uint8_t*>(m_pImage.get()), sizeof(DbImage), "test"),
              kPlayerDbOk);
  }
  // The set-up's copy of a team list.
  CRICKETTEAMLIST ListCopy(int iTeam) { return *TeamListGetById(iTeam); }
  // Returns the live record, so a change made through it, such as an injury, is what
  // MatchTeamBuild finds when it looks the player up.
  CRICKETPLAYER* Record(int iTeam, int iSlot) { return PlayerDbFindById(DbImagePlayerId(iTeam, iSlot)); }

  std::unique_ptr<DbImage> m_pImage;
  std::unique_ptr<MATCHTEAM> m_pSide;
};

}  // namespace

TEST_F(TeamLists, LookupsAndReset) {
  // Compares addresses: the lookup gives the table's own entry, and writing through it changes the
  // database.
  EXPECT_EQ(TeamListGetById(12), &TeamListGetTable()[12]);
  EXPECT_EQ(TeamListGetById(70), nullptr);
  EXPECT_EQ(TeamListGetRatings(70), nullptr);
  EXPECT_EQ(TeamListGetRatings(3), TeamListGetTable()[3].m_aucRatings);
  EXPECT_EQ(TeamListHasPlayer(3, DbImagePlayerId(3, 19)), 1);
  EXPECT_EQ(TeamListHasPlayer(3, DbImagePlayerId(4, 0)), 0);
  EXPECT_EQ(TeamListHasPlayer(70, DbImagePlayerId(3, 0)), 0);
  // The first one-day line-up holds squad slots 0 to 10. Slot 10 is therefore in the eleven and
  // slot 11 is the first one outside it.
  const uint16_t* pausXI = TeamListGetTable()[3].m_ausOneDayLineup[0];
  EXPECT_EQ(TeamListIsInXI(pausXI, DbImagePlayerId(3, 10)), 1);
  EXPECT_EQ(TeamListIsInXI(pausXI, DbImagePlayerId(3, 11)), 0);

  // A wrong team id and a marked captain are planted first. The reset has to put the id back to
  // the list's index and must leave the captain alone.
  TeamListGetTable()[5].m_iTeamId = 60;
  TeamListGetTable()[5].m_usCaptainId = 77;
  TeamListResetAll();
  for (int i = 0; i < kTeamCount; ++i) {
    EXPECT_EQ(TeamListGetTable()[i].m_iTeamId, i);
    for (uint16_t usId : TeamListGetTable()[i].m_ausSquad) EXPECT_EQ(usId, 0);
  }
  EXPECT_EQ(TeamListGetTable()[5].m_usCaptainId, 77);  // nothing else is touched
}

TEST_F(TeamLists, ReplacePlayerEverywhereInTheList) {
  const int iOld = DbImagePlayerId(9, 5);  // squad, both kinds of line-up, bowler lists
  // The player in slot 5 is not the captain by default. Making him captain first brings that field
  // into the test as well.
  TeamListGetById(9)->m_usCaptainId = static_cast<uint16_t>(iOld);
  TeamListReplacePlayer(9, iOld, 4242);
  const CRICKETTEAMLIST* p = TeamListGetById(9);
  EXPECT_EQ(p->m_usCaptainId, 4242);
  EXPECT_EQ(p->m_ausSquad[5], 4242);
  for (int l = 0; l < kMultiDayLineups; ++l) {
    EXPECT_EQ(p->m_ausMultiDayLineup[l][5], 4242);
    // The bowler lists start with squad slot 5, so the same player stands at index 5 of a line-up
    // and index 0 of its bowlers.
    EXPECT_EQ(p->m_ausMultiDayBowlers[l][0], 4242);
  }
  for (int l = 0; l < kOneDayLineups; ++l) {
    EXPECT_EQ(p->m_ausOneDayLineup[l][5], 4242);
    EXPECT_EQ(p->m_ausOneDayBowlers[l][0], 4242);
  }
  TeamListReplacePlayer(70, iOld, 1);  // no such list: nothing happens
}

TEST_F(TeamLists, SwapLineupPlayers) {
  LogCapture sLog;
  CRICKETTEAMLIST s = ListCopy(2);
  const int a = DbImagePlayerId(2, 1), b = DbImagePlayerId(2, 7), out = DbImagePlayerId(2, 15);
  // The steps build on each other at places 1 and 7. After this swap b stands at 1 and a at 7;
  // then out replaces a at 7, and the last call puts a back there.
  TeamListSwapLineupPlayers(a, b, &s);  // both in: swap
  EXPECT_EQ(s.m_ausOneDayLineup[0][1], b);
  EXPECT_EQ(s.m_ausOneDayLineup[0][7], a);
  TeamListSwapLineupPlayers(a, out, &s);  // only the first in: the second takes its place
  EXPECT_EQ(s.m_ausOneDayLineup[0][7], out);
  TeamListSwapLineupPlayers(a, out, &s);  // only the second in: the first takes its place
  EXPECT_EQ(s.m_ausOneDayLineup[0][7], a);
  // Kept for a comparison of the whole list, so a change in any other field would show too.
  const CRICKETTEAMLIST sBefore = s;
  TeamListSwapLineupPlayers(9999, 9998, &s);  // neither: nothing
  EXPECT_EQ(0, memcmp(&s, &sBefore, sizeof(s)));
  // The second one-day line-up still has a at place 1 as loaded, although he has moved in the
  // first.
  EXPECT_EQ(s.m_ausOneDayLineup[1][1], a);  // only the first one-day line-up is edited
  // The log is checked only if the capture works; unlike the load tests, this one still passes
  // without it.
  if (sLog.Listening()) {
    sLog.Take();
    TeamListSwapLineupPlayers(a, b, nullptr);
    EXPECT_TRUE(sLog.Saw("[Team] : Error : Invalid p_psTeamList pointer passed!!!"));
  }
}

TEST_F(TeamLists, BuildCopiesSquadClearsMatchFiguresAndNumbersTheEleven) {
  CRICKETPLAYER* pRecord = Record(3, 4);
  // The words are filled with ones so that the build shows exactly which bits it clears and which
  // it keeps.
  pRecord->m_uFaced = 0xffffffffu;
  pRecord->m_uNotOutsWord = 0xffffffffu;
  pRecord->m_uHauls = 0xffffffffu;
  pRecord->m_uFielding = 0xffffffffu;
  pRecord->m_uStatus = 0xffffffffu;
  pRecord->m_ucBat = 40;
  TeamListGetById(3)->m_aucRatings[0] = 71;
  TeamListGetById(3)->m_aucRatingsExtra[1] = 9;
  // Copied after the ratings are set, because the build takes them from the list it is given and
  // not from the table.
  CRICKETTEAMLIST sList = ListCopy(3);
  MatchTeamBuild(m_pSide.get(), &sList, 0, 0);

  const CRICKETPLAYER& c = m_pSide->m_asSquad[4];
  EXPECT_EQ(c.m_usId, DbImagePlayerId(3, 4));
  // The low 31 bits are cleared and the top bit survives. In the next three words the low 21, 13
  // and 18 bits go and the rest is kept.
  EXPECT_EQ(c.m_uFaced, 0x80000000u);
  EXPECT_EQ(c.m_uNotOutsWord, ~0x001fffffu);
  EXPECT_EQ(c.m_uHauls, ~0x1fffu);
  EXPECT_EQ(c.m_uFielding, ~0x3ffffu);
  EXPECT_EQ(PlayerFieldGet(&c, playerfield::kBatterState), 0u);
  // Only the low six bits of the status word may change; the shift drops them and compares the
  // other 26.
  EXPECT_EQ(c.m_uStatus >> 6, 0xffffffffu >> 6);
  EXPECT_EQ(PlayerFieldGet(&c, playerfield::kStamina), 20u);
  EXPECT_EQ(c.m_ucBat, 0);
  EXPECT_EQ(pRecord->m_ucBat, 40);  // the database keeps its own record

  EXPECT_EQ(m_pSide->m_iTeamId, 3u);
  EXPECT_EQ(m_pSide->m_sCaptainId, DbImagePlayerId(3, 0));
  EXPECT_EQ(m_pSide->m_aucRatings[0], 71);
  // The extra ratings follow the four ordinary ones, so extra entry 1 arrives at byte 4 + 1 = 5.
  EXPECT_EQ(m_pSide->m_aucRatings[5], 9);
  uint16_t usCaptainCopy;
  // Bytes 6 and 7 hold the captain's id a second time. It lies inside a byte array, so it is
  // copied out and not read through a cast pointer.
  memcpy(&usCaptainCopy, &m_pSide->m_aucRatings[6], 2);
  EXPECT_EQ(usCaptainCopy, DbImagePlayerId(3, 0));
  for (int i = 0; i < kLineupSize; ++i) {
    EXPECT_EQ(m_pSide->m_asPlaying[i].m_usId, DbImagePlayerId(3, i));
    // Shirt numbers follow the place in the line-up, 1 to 11, and not the player's id.
    EXPECT_EQ(m_pSide->m_asPlaying[i].m_ucShirt, i + 1);
  }
  for (int i = 0; i < kLineupBowlers; ++i) EXPECT_EQ(m_pSide->m_asBowlerIds[i], DbImagePlayerId(3, 5 + i));
  // Index 8 is the number nine, who gets the wicket-keeper's role here; the opener's role stays 0.
  EXPECT_EQ(PlayerFieldGet(&m_pSide->m_asPlaying[8], playerfield::kFieldRole), kRoleWicketKeeper);
  EXPECT_EQ(PlayerFieldGet(&m_pSide->m_asPlaying[0], playerfield::kFieldRole), 0u);
}

TEST_F(TeamLists, InjuredPlayersGiveWayToTheNextFitSquadPlayers) {
  Record(6, 2)->m_uInjury = 1;   // batsman at 3
  Record(6, 7)->m_uInjury = 1;   // batsman at 8 and a bowler
  Record(6, 11)->m_uInjury = 1;  // first reserve: injured too, passed over
  for (int bMultiDay = 0; bMultiDay <= 1; ++bMultiDay) {
    SCOPED_TRACE(bMultiDay);
    // The build writes its replacements into the list it is given, so each round needs a new copy.
    // Otherwise the second round would start from an edited list.
    CRICKETTEAMLIST sList = ListCopy(6);
    MatchTeamBuild(m_pSide.get(), &sList, 0, bMultiDay);
    // These point into sList and are read after the build, so they show the edited line-up and
    // bowlers.
    const uint16_t* pausLineup = bMultiDay ? sList.m_ausMultiDayLineup[0] : sList.m_ausOneDayLineup[0];
    const uint16_t* pausBowlers = bMultiDay ? sList.m_ausMultiDayBowlers[0] : sList.m_ausOneDayBowlers[0];
    // Places are filled in batting order from the reserves: slot 11 is injured and skipped, so
    // place 2 gets slot 12 and place 7 gets slot 13.
    EXPECT_EQ(pausLineup[2], DbImagePlayerId(6, 12));
    EXPECT_EQ(pausLineup[7], DbImagePlayerId(6, 13));
    // Bowler index 2 is squad slot 5 + 2 = 7, the injured man. His replacement takes over the
    // bowling place as well as the batting place.
    EXPECT_EQ(pausBowlers[2], DbImagePlayerId(6, 13));
    EXPECT_EQ(m_pSide->m_asPlaying[2].m_usId, DbImagePlayerId(6, 12));
    // The shirt belongs to the place: the replacement at index 2 wears 3.
    EXPECT_EQ(m_pSide->m_asPlaying[2].m_ucShirt, 3);
    EXPECT_EQ(m_pSide->m_asPlaying[7].m_usId, DbImagePlayerId(6, 13));
    EXPECT_EQ(m_pSide->m_asBowlerIds[2], DbImagePlayerId(6, 13));
    for (int i = 0; i < kLineupSize; ++i) EXPECT_EQ(m_pSide->m_asPlaying[i].m_uInjury, 0u) << i;
    // The database's team list is not edited.
    EXPECT_EQ(TeamListGetById(6)->m_ausOneDayLineup[0][2], DbImagePlayerId(6, 2));
  }
}

TEST_F(TeamLists, WithNobodyFitLeftTheInjuredPlayerKeepsHisPlace) {
  // Only slots 0 and 1 stay fit, and both already play. The search for a reserve finds nobody, and
  // places 2 to 10 must keep their injured players instead of being left empty or filled twice.
  for (int k = 2; k < kSquadSize; ++k) Record(8, k)->m_uInjury = 1;
  CRICKETTEAMLIST sList = ListCopy(8);
  MatchTeamBuild(m_pSide.get(), &sList, 1, 0);
  for (int i = 0; i < kLineupSize; ++i) {
    EXPECT_EQ(m_pSide->m_asPlaying[i].m_usId, DbImagePlayerId(8, i)) << i;
    EXPECT_EQ(m_pSide->m_asPlaying[i].m_ucShirt, i + 1);
  }
}

TEST_F(TeamLists, KeeperBySecondPositionElseTheNumberNine) {
  // The number nine is moved away from the keeper's position and slot 4 gets it as his second
  // position. A keeper by second position has to win over the fallback to number nine.
  PlayerFieldSet(Record(10, 8), playerfield::kFieldPos1, kFieldSlips);
  PlayerFieldSet(Record(10, 4), playerfield::kFieldPos2, kFieldWicketKeeper);
  CRICKETTEAMLIST sList = ListCopy(10);
  MatchTeamBuild(m_pSide.get(), &sList, 2, 1);
  EXPECT_EQ(PlayerFieldGet(&m_pSide->m_asPlaying[4], playerfield::kFieldRole), kRoleWicketKeeper);
  EXPECT_EQ(PlayerFieldGet(&m_pSide->m_asPlaying[8], playerfield::kFieldRole), 0u);

  // With this change neither of the two has the keeper's position, and the role falls to index 8
  // by default.
  PlayerFieldSet(Record(10, 4), playerfield::kFieldPos2, kFieldCovers);
  // Cleared so that the role given at index 4 by the first build cannot be mistaken for a result
  // of the second.
  memset(m_pSide.get(), 0, sizeof(MATCHTEAM));
  sList = ListCopy(10);
  MatchTeamBuild(m_pSide.get(), &sList, 0, 1);
  EXPECT_EQ(PlayerFieldGet(&m_pSide->m_asPlaying[8], playerfield::kFieldRole), kRoleWicketKeeper);
}

TEST_F(TeamLists, BadArgumentsAreSafe) {
  CRICKETTEAMLIST sList = ListCopy(1);
  // A missing side or a missing list must make the build return without reading through the null
  // pointer.
  MatchTeamBuild(nullptr, &sList, 0, 0);
  MatchTeamBuild(m_pSide.get(), nullptr, 0, 0);
  MatchTeamBuild(m_pSide.get(), &sList, 7, 0);  // no such line-up: the first is used
  EXPECT_EQ(m_pSide->m_asPlaying[0].m_usId, DbImagePlayerId(1, 0));
  // A negative line-up number is also replaced by the first line-up, here the multi-day one.
  MatchTeamBuild(m_pSide.get(), &sList, -1, 1);
  EXPECT_EQ(m_pSide->m_asPlaying[10].m_usId, DbImagePlayerId(1, 10));
  // Id 0 means no player, so it finds nothing even in a side that has been built.
  EXPECT_EQ(MatchTeamFindPlayer(m_pSide.get(), 0), nullptr);
  EXPECT_EQ(MatchTeamFindPlayer(nullptr, DbImagePlayerId(1, 0)), nullptr);
  // The search covers the whole squad and not just the eleven: slot 19 is a reserve and is found
  // in m_asSquad.
  EXPECT_EQ(MatchTeamFindPlayer(m_pSide.get(), DbImagePlayerId(1, 19)), &m_pSide->m_asSquad[19]);
}
