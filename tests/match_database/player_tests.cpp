// The player record's packed fields, lookups and stores, the rating curves, the bowling
// rating and the career rates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/match/database/database.h"
#include "lib/match/database/database_local.h"
#include "tests/match_database/db_image.h"

namespace {

// Loads a freshly filled image before each test, so tests may overwrite ids, names and records in
// the live table without affecting the next one.
class PlayerDb : public ::testing::Test {
 protected:
  void SetUp() override {
    DbImage* p = new DbImage;
    DbImageFill(p);
    ASSERT_EQ(PlayerDbLoadImage(reinterpret_cast<const uint8_t*>(p), sizeof(*p), "test"), kPlayerDbOk);
    // The image is released right after the load, so the database has to work from its own copy.
    delete p;
  }
};

// Zeroes the whole record, so a field that a test does not set reads as 0 and the id is that of a
// free slot.
CRICKETPLAYER Blank() {
  CRICKETPLAYER s;
  memset(&s, 0, sizeof(s));
  return s;
}

}  // namespace

// Every packed field named in the header, grouped by word: fields of one word must not
// overlap, and the values they hold must come back unchanged.
TEST(PlayerFields, FieldsOfAWordDoNotOverlapAndRoundTrip) {
  using namespace playerfield;
  // Only fields listed here are checked. A field added to the header needs an entry, or an overlap
  // with it goes unnoticed.
  const PLAYERFIELD kAll[] = {
      kConcentration, kAttack, kDefence, kOffSide, kLegSide, kStraight, kFrontFoot, kBackFoot,
      kAgainstSpin, kAgainstPace, kAgainstSwing, kBattingSkill, kCaptaincy, kResilience,
      kBestWicketsTest, kBestWicketsOdi, kBestWicketsFirstClass, kBestWicketsOneDay,
      kSpecialDelivery, kToLeftHanders, kToRightHanders, kDiscipline, kAccuracy, kSeam, kBouncer,
      kSlowerBall, kSpin, kArmBall, kGoogly, kFlipper, kInswing, kOutswing, kArmStrength,
      kFieldingAccuracy, kAgility, kTemperament, kConsistency, kStamina, kBatPositionClass,
      kBatMentality, kBowlerType, kBowlMentality, kLeftHandBat, kLeftArmBowler, kLeftHandThrow,
      kFieldPos1, kFieldPos2, kStar, kRunningSpeed, kThrowing, kCatching, kCardPosition,
      kBatConfidence, kBatterState, kBallScratch, kFieldRole, kHighScoreTest, kAverageTest,
      kHighScoreOdi, kAverageOdi, kHighScoreFirstClass, kAverageFirstClass, kHighScoreOneDay,
      kAverageOneDay, kBestRunsTest, kBowlAverageTest, kBestRunsOdi, kBowlAverageOdi,
      kBestRunsFirstClass, kBowlAverageFirstClass, kBestRunsOneDay, kBowlAverageOneDay,
      kTotBallsFaced, kTotSixes, kTotFours, kTotHighScore, kTotOvers, kTotMaidens, kTotWickets,
      kTotRunsConceded, kTotInnings, kTotNotOuts, kTotRuns, kTotFifties, kTotHundreds,
      kTotMatches, kTotLegalBalls, kTotBestRuns, kTotBestWickets, kTotFiveWickets,
      kTotTenWickets, kTotCatches, kTotStumpings};
  // One mask for each of the 87 words in a 348-byte record, collecting the bits claimed so far. A
  // field whose bits are already set in its word's mask overlaps an earlier one.
  uint32_t auUsed[348 / 4] = {};
  for (const PLAYERFIELD& f : kAll) {
    SCOPED_TRACE(testing::Message() << "field at " << f.usOffset << " bit " << int(f.ucShift));
    // The index into auUsed and the four-byte copy below both work on whole words, so an offset
    // must be a multiple of 4 and a field may not run past bit 31.
    ASSERT_EQ(f.usOffset % 4, 0);
    ASSERT_LE(f.ucShift + f.ucBits, 32);
    // PlayerFieldMask gives the mask before shifting. A six-bit field at shift 6, for example,
    // would claim 0x3f << 6 = 0xfc0.
    const uint32_t uMask = PlayerFieldMask(f) << f.ucShift;
    EXPECT_EQ(auUsed[f.usOffset / 4] & uMask, 0u) << "overlaps another field";
    auUsed[f.usOffset / 4] |= uMask;
    CRICKETPLAYER s = Blank();
    // Starting from all ones makes a write that spills over visible: any neighbouring bit it
    // clears stays 0 until the check of the whole word.
    memset(&s, 0xff, sizeof(s));
    PlayerFieldSet(&s, f, 0);
    EXPECT_EQ(PlayerFieldGet(&s, f), 0u);
    // Three or more bits hold the full 5, a two-bit field gets 1. The pattern 101 has both set and
    // clear bits, so a field that is only ever filled or emptied would fail.
    const uint32_t uValue = 5u & PlayerFieldMask(f);  // 1 for one-bit flags
    PlayerFieldSet(&s, f, uValue);
    EXPECT_EQ(PlayerFieldGet(&s, f), uValue);
    // The rest of the word is untouched.
    uint32_t uWord;
    // OR-ing in the field's own mask sets its bits whatever they hold, so a result other than all
    // ones means that a bit outside the field was cleared.
    memcpy(&uWord, reinterpret_cast<uint8_t*>(&s) + f.usOffset, 4);
    EXPECT_EQ(uWord | uMask, 0xffffffffu);
  }
  // Bits 30-31 of the skill words A to G are kept.
  for (int iOffset = 76; iOffset <= 100; iOffset += 4) {
    EXPECT_EQ(auUsed[iOffset / 4] >> 30, 0u) << iOffset;
  }
}

TEST(PlayerFields, SignedFieldsHoldNotOutScores) {
  CRICKETPLAYER s = Blank();
  // As an unsigned word, -127 is 0xffffff81. The store has to cut it to the field's width, or the
  // high ones would run into other fields, and the signed read has to extend the sign again.
  PlayerFieldSet(&s, playerfield::kHighScoreTest, static_cast<uint32_t>(-127));
  EXPECT_EQ(PlayerFieldGetSigned(&s, playerfield::kHighScoreTest), -127);
  // Holding both 1023 and negative scores takes at least eleven bits, the top one being the sign.
  PlayerFieldSet(&s, playerfield::kHighScoreTest, 1023);
  EXPECT_EQ(PlayerFieldGetSigned(&s, playerfield::kHighScoreTest), 1023);
  EXPECT_EQ(PlayerFieldGet(&s, playerfield::kBatterState), 0u);  // neighbour in word 116
}

TEST(RatingCurve, EndsAndClamps) {
  EXPECT_EQ(PlayerRatingToPercent(0), 0);
  EXPECT_EQ(PlayerRatingToPercent(62), 100);
  EXPECT_EQ(PlayerRatingToPercent(63), 100);
  // The curve is not a straight line: half of 62 gives 47 percent, not 50, and in the other
  // direction 50 percent gives 33, not 31.
  EXPECT_EQ(PlayerRatingToPercent(31), 47);
  EXPECT_EQ(PlayerPercentToRating(0), 0);
  EXPECT_EQ(PlayerPercentToRating(100), 62);
  EXPECT_EQ(PlayerPercentToRating(50), 33);
  // A round trip is not exact, but never moves far and never leaves the range.
  for (int p = 0; p <= 100; ++p) {
    const int iBack = PlayerRatingToPercent(PlayerPercentToRating(p));
    EXPECT_LE(std::abs(iBack - p), 3) << p;
  }
  for (int r = 1; r <= 62; ++r) EXPECT_GE(PlayerRatingToPercent(r), PlayerRatingToPercent(r - 1));
}

// The rating is the mean of three percentages: discipline, accuracy and one craft chosen by bowler
// type. The record is built up step by step and earlier skills stay set, so reading the wrong
// craft would change the result.
TEST(BowlingRating, UsesTheCraftOfTheBowlerType) {
  using namespace playerfield;
  CRICKETPLAYER s = Blank();
  EXPECT_EQ(PlayerGetRating(nullptr), 0);
  // A spinner with everything at 62 rates 100.
  PlayerFieldSet(&s, kBowlerType, kBowlerOffSpin);
  PlayerFieldSet(&s, kDiscipline, 62);
  PlayerFieldSet(&s, kAccuracy, 62);
  PlayerFieldSet(&s, kSpin, 62);
  EXPECT_EQ(PlayerGetRating(&s), 100);
  // A medium-pacer with inswing 62 and outswing 0: M = 50, so (100 + 100 + 50) / 3.
  PlayerFieldSet(&s, kBowlerType, kBowlerRightArmMedium);
  PlayerFieldSet(&s, kInswing, 62);
  // Outswing is still 0 from Blank. The sum is 250, and the division drops the fraction, giving
  // 83.
  EXPECT_EQ(PlayerGetRating(&s), 83);
  // A fast bowler reads seam, not spin or swing.
  PlayerFieldSet(&s, kBowlerType, kBowlerRightArmFast);
  // Spin and inswing still stand at 62 while seam is 0, so any rating above 66 would mean that the
  // wrong craft was read.
  EXPECT_EQ(PlayerGetRating(&s), (100 + 100 + 0) / 3);
  PlayerFieldSet(&s, kSeam, 31);
  EXPECT_EQ(PlayerGetRating(&s), (100 + 100 + 47) / 3);
  // A type nibble above 9 is read like a medium-pacer.
  PlayerFieldSet(&s, kBowlerType, 12);
  // The skills now tell the crafts apart: spin would give 100, seam 82 and the swing mean 83.
  EXPECT_EQ(PlayerGetRating(&s), 83);
}

TEST_F(PlayerDb, FindByIdNeverFindsAFreeSlot) {
  // Id 0 marks a free slot and the table has such slots, so a plain search for 0 would return one
  // of them. Lookup has to turn that id away.
  EXPECT_EQ(PlayerDbFindById(0), nullptr);
  EXPECT_EQ(PlayerDbFindById(31000), nullptr);
  CRICKETPLAYER* p = PlayerDbFindById(DbImagePlayerId(2, 3));
  ASSERT_NE(p, nullptr);
  // Slots run team by team, so team 2's player 3 stands at 2 * 20 + 3 = 43. The pointer is to the
  // live record, not to a copy.
  EXPECT_EQ(p, &PlayerDbGetTable()[2 * kSquadSize + 3]);
}

TEST_F(PlayerDb, StoreOverwritesInPlaceOrTakesTheFirstFreeSlot) {
  CRICKETPLAYER s = *PlayerDbFindById(DbImagePlayerId(1, 1));
  snprintf(s.m_szName, kPlayerNameSize, "Changed");
  // s is a copy, so the table changes only through this store. The id is already present, which
  // selects the overwrite in place.
  PlayerDbStore(s.m_usId, &s);
  EXPECT_STREQ(PlayerDbGetTable()[kSquadSize + 1].m_szName, "Changed");
  EXPECT_EQ(PlayerDbGetTable()[kTeamCount * kSquadSize].m_usId, 0);  // no free slot used

  // An id that nobody has takes the other path. The squads fill slots 0 to 1379, so the first free
  // one is 69 * 20 = 1380.
  s.m_usId = 30000;
  PlayerDbStore(30000, &s);
  EXPECT_EQ(PlayerDbGetTable()[kTeamCount * kSquadSize].m_usId, 30000);
  EXPECT_EQ(PlayerDbFindById(30000), &PlayerDbGetTable()[kTeamCount * kSquadSize]);
  PlayerDbStore(30001, nullptr);  // nothing to store
  EXPECT_EQ(PlayerDbFindById(30001), nullptr);
}

TEST_F(PlayerDb, StoreIntoAFullDatabaseIsDropped) {
  CRICKETPLAYER* pTable = PlayerDbGetTable();
  for (int i = 0; i < kPlayerDbCount; ++i) {
    // Free slots get ids 20000 + i, which leaves no slot with id 0. Both ways of storing id 100
    // are then closed, provided that no squad player has that id.
    if (pTable[i].m_usId == 0) pTable[i].m_usId = static_cast<uint16_t>(20000 + i);
  }
  // Taken after the slots are filled, so the comparison at the end covers the store alone.
  const std::vector<uint8_t> aBefore(reinterpret_cast<uint8_t*>(pTable),
                                     reinterpret_cast<uint8_t*>(pTable) + kPlayerDbPlayersSize);
  CRICKETPLAYER s = Blank();
  s.m_usId = 100;
  PlayerDbStore(100, &s);
  EXPECT_EQ(0, memcmp(aBefore.data(), pTable, kPlayerDbPlayersSize));
}

TEST_F(PlayerDb, UnusedIdIsNeverZeroNorTaken) {
  // Occupy every slot with ids 1..1600, so a careless draw is likely to collide.
  CRICKETPLAYER* pTable = PlayerDbGetTable();
  for (int i = 0; i < kPlayerDbCount; ++i) pTable[i].m_usId = static_cast<uint16_t>(i + 1);
  for (unsigned uSeed = 0; uSeed < 200; ++uSeed) {
    // Seeding with 0 to 199 makes the draws repeatable, so a failure comes back on the next run.
    srand(uSeed);
    const uint16_t usId = PlayerDbGetUnusedId();
    EXPECT_NE(usId, 0);
    // Every id from 1 to 1600 is in use, so being above 1600 is the same as being free. The upper
    // bound keeps the id within fifteen bits.
    EXPECT_GT(usId, kPlayerDbCount);
    EXPECT_LE(usId, 32767);
  }
}

TEST_F(PlayerDb, ClearEmptiesIdsNamesAndNations) {
  PlayerDbClear();
  // ASSERT stops at the first slot that was not cleared, where EXPECT could report 1600 of them.
  for (int i = 0; i < kPlayerDbCount; ++i) {
    const CRICKETPLAYER& s = PlayerDbGetTable()[i];
    ASSERT_EQ(s.m_usId, 0);
    ASSERT_EQ(s.m_szName[0], 0);
    ASSERT_EQ(s.m_uNation, kNationNone);
  }
  // Only those three: skills stay.
  EXPECT_EQ(PlayerFieldGet(&PlayerDbGetTable()[9], playerfield::kBowlerType), 9u);
}

namespace {
// The set holds one bit per slot in 64-bit words. Slot 1500 is word 23, bit 28, as 23 * 64 = 1472
// and 1500 - 1472 = 28.
bool InCareerSlots(int iSlot) {
  return (PlayerDbCareerSlots()[iSlot / 64] >> (iSlot % 64)) & 1u;
}
}  // namespace

// Every way a count gets into a format block puts its slot among the career slots: a load,
// a record handed out by id, a store into a free slot, a write through the whole table.
TEST(PlayerDbCareerSlots, HoldEverySlotACountCanReach) {
  DbImage* pImage = new DbImage;
  DbImageFill(pImage);
  // The count goes into the image before the load, so the load itself has to find it.
  pImage->asPlayers[40].m_asFormat[2].m_auWord[6] = 7;
  ASSERT_EQ(PlayerDbLoadImage(reinterpret_cast<const uint8_t*>(pImage), sizeof(*pImage), "test"), kPlayerDbOk);
  EXPECT_TRUE(InCareerSlots(40)) << "a loaded count";
  // The last slot is free and gets no count in this test. It shows that the set is not simply
  // every slot.
  const int iCleanSlot = kPlayerDbCount - 1;
  EXPECT_FALSE(InCareerSlots(iCleanSlot)) << "a slot nobody was handed and without counts";

  CRICKETPLAYER* p = PlayerDbFindById(pImage->asPlayers[50].m_usId);
  ASSERT_NE(p, nullptr);
  // The count is written through the pointer after the lookup has returned, with no call to tell
  // the database. The slot must still be in the set at the next question.
  p->m_asFormat[0].m_auWord[3] = 1;
  EXPECT_TRUE(InCareerSlots(50)) << "a record handed out by id";

  CRICKETPLAYER s = Blank();
  s.m_usId = 30000;
  s.m_asFormat[3].m_auWord[4] = 9;
  PlayerDbStore(30000, &s);
  EXPECT_TRUE(InCareerSlots(kTeamCount * kSquadSize)) << "a store into the first free slot";

  CRICKETPLAYER* pTable = PlayerDbGetTable();
  // Slot 1500 lies behind the squads and has id 0, so membership depends on the counts and not on
  // whether the slot holds a player.
  pTable[1500].m_asFormat[1].m_auWord[6] = 3;
  EXPECT_TRUE(InCareerSlots(1500)) << "a write through the whole table";
  // Handing out the whole table must not put all slots into the set; the clean one stays out even
  // though pTable could reach it.
  EXPECT_FALSE(InCareerSlots(iCleanSlot));

  // A later load works the set out again: the counts it brings are in it.
  pImage->asPlayers[1200].m_asFormat[0].m_auWord[3] = 2;
  // The image still carries the count given to slot 40 at the start, so after this load both 40
  // and 1200 belong to the set.
  ASSERT_EQ(PlayerDbLoadImage(reinterpret_cast<const uint8_t*>(pImage), sizeof(*pImage), "test"), kPlayerDbOk);
  EXPECT_TRUE(InCareerSlots(1200));
  EXPECT_TRUE(InCareerSlots(40));
  delete pImage;
}

TEST(PlayerText, LowerCaseNameAndDismissals) {
  CRICKETPLAYER s = Blank();
  snprintf(s.m_szName, kPlayerNameSize, "J. Van DER Berg");
  char szOut[kPlayerNameSize] = "unchanged";
  // The result is written to the caller's buffer, and that same buffer is returned. Characters
  // other than capital letters come through as they are.
  EXPECT_STREQ(PlayerGetNameLower(&s, szOut), "j. van der berg");
  char szKept[kPlayerNameSize] = "unchanged";
  // Without a player the buffer is returned untouched, so the caller sees whatever it held before.
  EXPECT_EQ(PlayerGetNameLower(nullptr, szKept), szKept);
  EXPECT_STREQ(szKept, "unchanged");

  // Only codes 3 to 7 name a way of getting out. The codes around them, and -1, read as "not out".
  const char* const kNames[] = {"not out", "not out", "not out", "bowled", "caught",
                                "run out", "lbw",     "stumped", "not out", "not out"};
  for (int k = 0; k < 10; ++k) EXPECT_STREQ(PlayerGetDismissalName(k), kNames[k]) << k;
  EXPECT_STREQ(PlayerGetDismissalName(-1), "not out");
}

TEST(CareerRates, DivideSafely) {
  EXPECT_EQ(StatCalcRunsPerOver(10, 0), 0.0f);
  EXPECT_EQ(StatCalcRatio(10, 0), 0.0f);
  EXPECT_EQ(StatCalcTeamRatio(10, 0), 0.0f);
  // The first argument is multiplied by six before dividing: 100 * 6 / 4 = 150. The plain ratio
  // below has no such factor.
  EXPECT_FLOAT_EQ(StatCalcRunsPerOver(100, 4), 150.0f);
  EXPECT_FLOAT_EQ(StatCalcRatio(9, 4), 2.25f);

  CRICKETPLAYER s = Blank();
  s.m_asCareer[kMatchTypeOdi].m_usOvers = 100;
  s.m_asCareer[kMatchTypeOdi].m_usWickets = 20;
  s.m_asCareer[kMatchTypeOdi].m_usRunsConceded = 450;
  // The strike rate turns overs into balls, 100 * 6 / 20 = 30 balls a wicket, and the economy is
  // 450 / 100 = 4.5 runs an over.
  EXPECT_FLOAT_EQ(PlayerGetOdiStrikeRate(&s), 30.0f);
  EXPECT_FLOAT_EQ(PlayerGetOdiEconomy(&s), 4.5f);
  // The Test figures are still zero, so this divides by no wickets. That case and a null player
  // both give 0.
  EXPECT_EQ(PlayerGetTestStrikeRate(&s), 0.0f);
  EXPECT_EQ(PlayerGetFirstClassEconomy(nullptr), 0.0f);
  EXPECT_EQ(PlayerGetOneDayStrikeRate(nullptr), 0.0f);
}

TEST(PlayerStars, TheSquadBarsTakeTheirFewValues) {
  using namespace playerfield;
  EXPECT_EQ(PlayerGetBattingStars(nullptr, 0), 3);
  EXPECT_EQ(PlayerGetBowlingStars(nullptr, 0), 3);

  struct BatCase {
    int iAverage, iInnings, iNotOuts, iStars;
  };
  // Without an average or without innings the result is the neutral 3, which a null player gets
  // too. One not out in 20 innings also brings the 5 of the first case back to 3.
  const BatCase kBat[] = {{30, 20, 0, 5}, {0, 20, 0, 3}, {30, 0, 0, 3}, {30, 20, 1, 3}, {1023, 1023, 0, 5}};
  for (const BatCase& c : kBat) {
    CRICKETPLAYER s = Blank();
    PlayerFieldSet(&s, kAverageTest, c.iAverage);
    PlayerFieldSet(&s, kTotInnings, c.iInnings);
    PlayerFieldSet(&s, kTotNotOuts, c.iNotOuts);
    EXPECT_EQ(PlayerGetBattingStars(&s, kMatchTypeTest), c.iStars) << c.iAverage << "/" << c.iInnings;
    EXPECT_EQ(PlayerGetBattingStars(&s, kMatchTypeOneDay), 3);  // no one-day average
  }

  struct BowlCase {
    int iAverage, iConceded, iStars;
  };
  // For an average of 25 the result changes from 3 to 1 between 49 and 50 runs conceded, that is,
  // at twice the average. Without an average, 400 runs still give 3.
  const BowlCase kBowl[] = {{25, 50, 1}, {25, 49, 3}, {0, 400, 3}, {25, 4095, 1}};
  for (const BowlCase& c : kBowl) {
    CRICKETPLAYER s = Blank();
    PlayerFieldSet(&s, kBowlAverageOneDay, c.iAverage);
    PlayerFieldSet(&s, kTotRunsConceded, c.iConceded);
    // Match type 9 reads the one-day average set above, as the first case shows: the Test type,
    // which has no average here, gives 3 for the same record.
    EXPECT_EQ(PlayerGetBowlingStars(&s, 9), c.iStars) << c.iAverage << "/" << c.iConceded;
    EXPECT_EQ(PlayerGetBowlingStars(&s, kMatchTypeTest), 3);  // no test average
    // Set last because it overrides the figures: a wicket-keeper gets 0 bowling stars whatever he
    // has conceded.
    PlayerFieldSet(&s, kFieldPos1, kFieldWicketKeeper);
    EXPECT_EQ(PlayerGetBowlingStars(&s, 9), 0);
  }
}

TEST(PlayerClasses, BandsFollowTheCareerFigures) {
  using namespace playerfield;
  EXPECT_EQ(PlayerGetBattingClass(nullptr, 0), 3);
  EXPECT_EQ(PlayerGetBowlingClass(nullptr, 0), 3);

  struct BatCase {
    int iRuns, iInnings, iNotOuts, iClass;
  };
  // The class compares runs per completed innings with the average of 30. 90 / 20 = 4.5 gives 1,
  // 15 gives 2, 25 and 44 give 3, 50 and 64 give 4, and 65 gives 5. Not outs are taken off the
  // innings first: 500 / (22 - 2) = 25. With two innings, both not out, nothing is left to divide
  // by and the class is 3.
  const BatCase kBat[] = {{90, 20, 0, 1},   {300, 20, 0, 2},  {500, 20, 0, 3},
                          {880, 20, 0, 3},  {1000, 20, 0, 4}, {1280, 20, 0, 4},
                          {1300, 20, 0, 5}, {500, 22, 2, 3},  {100, 2, 2, 3}};
  for (const BatCase& c : kBat) {
    CRICKETPLAYER s = Blank();
    PlayerFieldSet(&s, kAverageOdi, 30);
    PlayerFieldSet(&s, kTotRuns, c.iRuns);
    PlayerFieldSet(&s, kTotInnings, c.iInnings);
    PlayerFieldSet(&s, kTotNotOuts, c.iNotOuts);
    EXPECT_EQ(PlayerGetBattingClass(&s, kMatchTypeOdi), c.iClass) << c.iRuns << "/" << c.iInnings;
    EXPECT_EQ(PlayerGetBattingClass(&s, kMatchTypeTest), 3);  // no test average
  }

  struct BowlCase {
    int iConceded, iWickets, iClass;
  };
  // Runs per wicket are set against the average of 25. 22 gives the best class, 5; 27 and 33 give
  // 4, 38 and 45 give 3, 55 and 70 give 2, and 80 gives 1. Very low figures such as 4 or 19 stay
  // at 3. 120 runs without a wicket count as the lowest class.
  const BowlCase kBowl[] = {{40, 10, 3},  {190, 10, 3}, {220, 10, 5}, {270, 10, 4}, {330, 10, 4},
                            {380, 10, 3}, {450, 10, 3}, {550, 10, 2}, {700, 10, 2}, {800, 10, 1},
                            {120, 0, 1}};
  for (const BowlCase& c : kBowl) {
    CRICKETPLAYER s = Blank();
    PlayerFieldSet(&s, kBowlAverageOneDay, 25);
    PlayerFieldSet(&s, kTotRunsConceded, c.iConceded);
    PlayerFieldSet(&s, kTotWickets, c.iWickets);
    EXPECT_EQ(PlayerGetBowlingClass(&s, 7), c.iClass) << c.iConceded << "/" << c.iWickets;
    // As with the stars, the keeper's position overrides the figures, so it is set after the class
    // has been checked.
    PlayerFieldSet(&s, kFieldPos1, kFieldWicketKeeper);
    EXPECT_EQ(PlayerGetBowlingClass(&s, 7), 0);
  }
}
