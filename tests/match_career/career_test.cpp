// Careers and records after whole simulated matches on the generated database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "lib/femenu/femenu.h"
#include "lib/match/career/career.h"
#include "lib/match/database/database.h"
#include "lib/match/endover/endover.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/sim/sim.h"
#include "lib/system/memory/memory.h"
#include "lib/system/storage/storage.h"
#include "tests/match_sim/sim_fixture.h"

namespace {

// The current competition's record table q of set s.
S_CricketUserRecord* Table(int s, int q) { return FeGetRoot()->msTournament.RecordSets[s].asTables[q].asEntries; }

// The four average-record queues the rebuild fills, and their tables' bytes in both record sets.
const int kCareerAverageQueues[4] = {RECQ_HIGHEST_AVERAGE, RECQ_BEST_ECONOMY, RECQ_BEST_AVERAGE, RECQ_BEST_STRIKE_RATE};
std::vector<uint8_t> CareerAverageSnapshot() {
  std::vector<uint8_t> v;
  for (int s : {0, 2})
    for (int q : kCareerAverageQueues) {
      const uint8_t* pb = reinterpret_cast<const uint8_t*>(Table(s, q));
      v.insert(v.end(), pb, pb + 10 * sizeof(S_CricketUserRecord));
    }
  return v;
}

// The orders each table must keep, written out here on their own to check the tables by.
int Filled(const void* p) { return static_cast<const S_CricketUserRecord*>(p)->m_usPlayerId != 0; }
int Order(int a, int b) { return a < b ? -1 : a > b ? 1 : 0; }
int CompareLargest(const void* a, const void* b) {
  if (Filled(a) != Filled(b)) return Filled(a) - Filled(b);
  return Order(static_cast<const S_CricketUserRecord*>(a)->m_usValue, static_cast<const S_CricketUserRecord*>(b)->m_usValue);
}
int CompareSmallest(const void* a, const void* b) {
  if (Filled(a) != Filled(b)) return Filled(a) - Filled(b);
  return Order(static_cast<const S_CricketUserRecord*>(b)->m_usValue, static_cast<const S_CricketUserRecord*>(a)->m_usValue);
}
int CompareLargestReal(const void* a, const void* b) {
  if (Filled(a) != Filled(b)) return Filled(a) - Filled(b);
  float x = static_cast<const S_CricketUserRecord*>(a)->m_fValue, y = static_cast<const S_CricketUserRecord*>(b)->m_fValue;
  return x < y ? -1 : x > y ? 1 : 0;
}
int CompareSmallestReal(const void* a, const void* b) { return Filled(a) != Filled(b) ? Filled(a) - Filled(b) : -CompareLargestReal(a, b); }
int CompareBowling(const void* a, const void* b) {
  if (Filled(a) != Filled(b)) return Filled(a) - Filled(b);
  auto* x = static_cast<const S_CricketUserRecord*>(a);
  auto* y = static_cast<const S_CricketUserRecord*>(b);
  if (x->m_usValue != y->m_usValue) return Order(x->m_usValue, y->m_usValue);
  return Order(y->m_usValue2, x->m_usValue2);
}
S_GsaCompare QueueOrder(int q) {
  switch (q) {
    case RECQ_HIGHEST_AVERAGE: return CompareLargestReal;
    case RECQ_QUICKEST_HUNDRED: case RECQ_QUICKEST_FIFTY: return CompareSmallest;
    case RECQ_BEST_ECONOMY: case RECQ_BEST_AVERAGE: case RECQ_BEST_STRIKE_RATE: return CompareSmallestReal;
    case RECQ_BEST_BOWLING: return CompareBowling;
    default: return CompareLargest;
  }
}
void InitRecordSets() {
  CRICKETTOURNAMENT* psRecord = &FeGetRoot()->msTournament;
  memset(psRecord->RecordSets, 0, sizeof(psRecord->RecordSets));
  InitTournamentQueues(psRecord, 0);
}

class CareerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SimLoadDemoDatabase()) << "the generated database is missing or damaged";
    pSaved.reset(new CRICKETPLAYER[kPlayerDbCount]);
    memcpy(pSaved.get(), PlayerDbGetTable(), sizeof(CRICKETPLAYER) * kPlayerDbCount);
    FeGetRoot()->msTournament.eType = 0;
    InitRecordSets();
  }
  void TearDown() override {
    if (pSaved) memcpy(PlayerDbGetTable(), pSaved.get(), sizeof(CRICKETPLAYER) * kPlayerDbCount);
  }
  const CRICKETPLAYER* Before(int iId) {
    for (int n = 0; n < kPlayerDbCount; ++n)
      if (pSaved[n].m_usId == iId) return &pSaved[n];
    return nullptr;
  }
  std::unique_ptr<CRICKETPLAYER[]> pSaved;
};

TEST_F(CareerTest, QueuesStayAtTenSortedWithEachPlayerOnce) {
  for (uint32_t uSeed = 1; uSeed <= 6; ++uSeed) {
    SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, uSeed & 1 ? -1 : 50, uSeed & 1 ? 5 : 1, uSeed);
    MatchSimulateMatch();
  }
  int iFilled = 0;
  for (int s = 0; s < 4; ++s) {
    for (int q = 0; q < RECQ_COUNT; ++q) {
      S_Gsa* g = TournamentGetRecordQueue(s, q);
      ASSERT_NE(g, nullptr);
      ASSERT_EQ(g->pData, Table(s, q));
      ASSERT_LE(g->uCount, 10u);
      std::set<int> ids;
      for (uint32_t k = 0; k < 10; ++k) {
        const S_CricketUserRecord& r = Table(s, q)[k];
        if (r.m_usPlayerId == 0) continue;
        ++iFilled;
        EXPECT_TRUE(ids.insert(r.m_usPlayerId).second) << "set " << s << " queue " << q;
        if (k + 1 < 10) {
          EXPECT_LE(QueueOrder(q)(&r, &Table(s, q)[k + 1]), 0) << "set " << s << " queue " << q;
        }
      }
    }
  }
  EXPECT_GT(iFilled, 0);
  // The rebuilt ratio queues name each player's team as the competition finds it.
  for (int s = 0; s < 4; ++s)
    for (int q : {RECQ_HIGHEST_AVERAGE, RECQ_BEST_ECONOMY, RECQ_BEST_AVERAGE, RECQ_BEST_STRIKE_RATE})
      for (uint32_t k = 0; k < 10; ++k) {
        const S_CricketUserRecord& r = Table(s, q)[k];
        if (r.m_usPlayerId != 0) {
          EXPECT_EQ(r.m_usTeam, MatchFindPlayerTeam(0, r.m_usPlayerId)) << "set " << s << " queue " << q;
        }
      }
  // One-day sets and first-class sets took the internationals' entries too.
  EXPECT_NE(Table(2, RECQ_MOST_RUNS)[9].m_usPlayerId, 0);
  EXPECT_NE(Table(3, RECQ_MOST_RUNS)[9].m_usPlayerId, 0);
  EXPECT_NE(Table(1, RECQ_MOST_WICKETS)[9].m_usPlayerId, 0);
}

// The same player test as the competition's, under another name: a queue matching players
// by any other function is filled record by record through the queue itself.
int CareerTestSamePlayer(const void* a, const void* b) {
  const uint16_t usId = static_cast<const S_CricketUserRecord*>(a)->m_usPlayerId;
  return usId != 0 && usId == static_cast<const S_CricketUserRecord*>(b)->m_usPlayerId ? 1 : 0;
}

// The average tables after a rebuild are the queues' own result, ties (kept in the order the
// walk met them) and a repeated id (whose better record replaces his own) included.
TEST_F(CareerTest, AverageRebuildKeepsTheQueuesTiesAndRepeatedIds) {
  SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, 50, 1, 7);
  CRICKETPLAYER* pTable = PlayerDbGetTable();
  int iChanged = 0;
  for (int n = 0; n < kPlayerDbCount && iChanged < 400; ++n) {
    CRICKETPLAYER* p = &pTable[n];
    if (p->m_usId == 0) continue;
    // Few distinct ratios, so the tables fill with equal records.
    for (int f : {FORMAT_ODI, FORMAT_ONE_DAY}) {
      CareerSet(p, f, careerfield::kInnings, 4);
      CareerSet(p, f, careerfield::kNotOuts, (uint32_t)(iChanged % 2));
      CareerSet(p, f, careerfield::kRuns, 120u + 12u * (uint32_t)(iChanged % 3));
      CareerSet(p, f, careerfield::kOvers, 10);
      CareerSet(p, f, careerfield::kRunsConceded, 40u + 5u * (uint32_t)(iChanged % 4));
      CareerSet(p, f, careerfield::kWickets, 5u + (uint32_t)(iChanged % 2));
    }
    ++iChanged;
  }
  // A later entry repeats an earlier one's id with better figures.
  int iFirst = -1, iLater = -1;
  for (int n = 0; n < kPlayerDbCount; ++n) {
    if (pTable[n].m_usId == 0) continue;
    if (iFirst < 0) iFirst = n;
    else if (n > iFirst + 50) { iLater = n; break; }
  }
  ASSERT_GE(iLater, 0);
  pTable[iLater].m_usId = pTable[iFirst].m_usId;
  CareerSet(&pTable[iLater], FORMAT_ODI, careerfield::kNotOuts, 0);
  CareerSet(&pTable[iLater], FORMAT_ODI, careerfield::kRuns, 900);
  CareerSet(&pTable[iLater], FORMAT_ODI, careerfield::kRunsConceded, 10);

  MatchRebuildAverageRecords();
  const std::vector<uint8_t> vQuick = CareerAverageSnapshot();
  for (int s : {0, 2})
    for (int q : kCareerAverageQueues) S_GsaSetMatch(TournamentGetRecordQueue(s, q), CareerTestSamePlayer);
  MatchRebuildAverageRecords();
  EXPECT_EQ(vQuick, CareerAverageSnapshot());

  // The repeated id holds one record, his better one; equal records of the others follow
  // the walk's order.
  const S_CricketUserRecord* psAverage = Table(0, RECQ_HIGHEST_AVERAGE);
  EXPECT_EQ(psAverage[9].m_usPlayerId, pTable[iFirst].m_usId);
  EXPECT_FLOAT_EQ(psAverage[9].m_fValue, 900.0f / 4.0f);
  int iHolds = 0;
  for (int k = 0; k < 10; ++k) iHolds += psAverage[k].m_usPlayerId == pTable[iFirst].m_usId;
  EXPECT_EQ(iHolds, 1);
  for (int k = 0; k + 1 < 10; ++k) EXPECT_LE(CompareLargestReal(&psAverage[k], &psAverage[k + 1]), 0);
}

// Ratios beyond a full table's weakest value by the least the counts allow (1 / count)
// take their places, and the rebuild still matches the queues' own result.
TEST_F(CareerTest, AverageRebuildTakesRatiosJustBeyondTheWeakest) {
  SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, 50, 1, 7);
  CRICKETPLAYER* pTable = PlayerDbGetTable();
  int iChanged = 0;
  for (int n = 0; n < kPlayerDbCount && iChanged < 300; ++n) {
    CRICKETPLAYER* p = &pTable[n];
    if (p->m_usId == 0) continue;
    // The first two hundred fill every table with whole ratios (average 30, economy 4,
    // bowling average 20); the others beat them by 1 / count.
    const uint32_t d = iChanged < 200 ? 10u : 40u + (uint32_t)(iChanged % 60);
    const uint32_t uBeyond = iChanged < 200 ? 0u : 1u;
    for (int f : {FORMAT_ODI, FORMAT_ONE_DAY}) {
      CareerSet(p, f, careerfield::kInnings, d);
      CareerSet(p, f, careerfield::kNotOuts, 0);
      CareerSet(p, f, careerfield::kRuns, 30u * d + uBeyond);
      CareerSet(p, f, careerfield::kWickets, d);
      CareerSet(p, f, careerfield::kOvers, 5u * d);
      CareerSet(p, f, careerfield::kRunsConceded, 20u * d - uBeyond);
    }
    ++iChanged;
  }
  ASSERT_EQ(iChanged, 300);
  MatchRebuildAverageRecords();
  const std::vector<uint8_t> vQuick = CareerAverageSnapshot();
  for (int s : {0, 2}) {
    // Every place went to a ratio just beyond the whole one.
    for (int k = 0; k < 10; ++k) {
      EXPECT_GT(Table(s, RECQ_HIGHEST_AVERAGE)[k].m_fValue, 30.0f) << s << " " << k;
      EXPECT_LT(Table(s, RECQ_BEST_ECONOMY)[k].m_fValue, 4.0f) << s << " " << k;
      EXPECT_LT(Table(s, RECQ_BEST_AVERAGE)[k].m_fValue, 20.0f) << s << " " << k;
    }
    for (int q : kCareerAverageQueues) S_GsaSetMatch(TournamentGetRecordQueue(s, q), CareerTestSamePlayer);
  }
  MatchRebuildAverageRecords();
  EXPECT_EQ(vQuick, CareerAverageSnapshot());
}

// The rebuild names each record's team from the squads as they stand at that rebuild: a
// player moved to another squad, or dropped from every squad, between two rebuilds.
TEST_F(CareerTest, AverageRebuildFollowsSquadChanges) {
  struct KEEPLISTS {
    std::vector<uint8_t> v = std::vector<uint8_t>(kPlayerDbListsSize);
    KEEPLISTS() { memcpy(v.data(), TeamListGetTable(), kPlayerDbListsSize); }
    ~KEEPLISTS() { memcpy(TeamListGetTable(), v.data(), kPlayerDbListsSize); }
  } sKeep;
  SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, 50, 1, 7);
  CRICKETTEAMLIST* pFrom = TeamListGetById(TEAM_ENGLAND);
  CRICKETTEAMLIST* pTo = TeamListGetById(TEAM_AUSTRALIA);
  ASSERT_NE(pFrom, nullptr);
  ASSERT_NE(pTo, nullptr);
  const uint16_t usId = pFrom->m_ausSquad[0];
  CRICKETPLAYER* p = PlayerDbFindById(usId);
  ASSERT_NE(p, nullptr);
  // An average no other player comes near.
  CareerSet(p, FORMAT_ODI, careerfield::kInnings, 10);
  CareerSet(p, FORMAT_ODI, careerfield::kRuns, 2000);
  auto TopTeam = [&]() -> int {
    MatchRebuildAverageRecords();
    const S_CricketUserRecord& r = Table(0, RECQ_HIGHEST_AVERAGE)[9];
    return r.m_usPlayerId == usId ? (int)r.m_usTeam : -1;
  };
  const int iBefore = MatchFindPlayerTeam(0, usId);
  ASSERT_NE(iBefore, kTeamNone);
  EXPECT_EQ(TopTeam(), iBefore);
  EXPECT_EQ(TopTeam(), iBefore);   // again, with nothing changed

  for (uint16_t& us : pFrom->m_ausSquad)
    if (us == usId) us = 0;
  pTo->m_ausSquad[0] = usId;
  const int iMoved = MatchFindPlayerTeam(0, usId);
  ASSERT_NE(iMoved, iBefore);
  EXPECT_EQ(TopTeam(), iMoved);

  // Out of every squad: no team, so no record.
  for (int i = 0; i < kTeamCount; ++i)
    for (uint16_t& us : TeamListGetTable()[i].m_ausSquad)
      if (us == usId) us = 0;
  ASSERT_EQ(MatchFindPlayerTeam(0, usId), kTeamNone);
  EXPECT_EQ(TopTeam(), -1);
  // Back in a squad.
  pTo->m_ausSquad[1] = usId;
  EXPECT_EQ(TopTeam(), iMoved);
}

// A record reached through the whole table before one rebuild and given a career after it
// (of a side no match here plays, so no lookup by id has handed it out) ranks at the next.
TEST_F(CareerTest, AverageRebuildSeesACareerWrittenThroughAKeptRecord) {
  const uint16_t usId = TeamListGetById(50)->m_ausSquad[2];
  ASSERT_NE(usId, 0);
  ASSERT_EQ(MatchFindPlayerTeam(0, usId), 50);
  CRICKETPLAYER* p = nullptr;
  for (int n = 0; n < kPlayerDbCount && p == nullptr; ++n)
    if (PlayerDbReadTable()[n].m_usId == usId) p = &PlayerDbGetTable()[n];
  ASSERT_NE(p, nullptr);
  SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, 50, 1, 7);
  MatchRebuildAverageRecords();
  EXPECT_NE(Table(0, RECQ_HIGHEST_AVERAGE)[9].m_usPlayerId, usId);
  // An average no other player comes near.
  CareerSet(p, FORMAT_ODI, careerfield::kInnings, 10);
  CareerSet(p, FORMAT_ODI, careerfield::kRuns, 2000);
  MatchRebuildAverageRecords();
  EXPECT_EQ(Table(0, RECQ_HIGHEST_AVERAGE)[9].m_usPlayerId, usId);
  EXPECT_EQ(Table(0, RECQ_HIGHEST_AVERAGE)[9].m_usTeam, 50);
}

TEST_F(CareerTest, TestMatchCountsInTestAndFirstClassCareers) {
  SimSetUpMatch(TEAM_ENGLAND, TEAM_INDIA, -1, 5, 77);
  MatchSimulateMatch();
  CRICKETMATCH* m = MatchGetRecord();
  for (int s = 0; s < 2; ++s) {
    for (int k = 0; k < kLineupSize; ++k) {
      int iId = m->m_asTeam[s].m_asPlaying[k].m_usId;
      const CRICKETPLAYER* pOld = Before(iId);
      const CRICKETPLAYER* pNew = PlayerDbFindById(iId);
      ASSERT_TRUE(pOld && pNew);
      // Runs over the match's innings.
      uint32_t uRuns = 0;
      for (int i = 0; i < kMatchInnings; ++i)
        if (CRICKETPLAYER* e = ScorecardFindPlayer(m->m_asBatting[i], iId)) uRuns += PlayerFieldGet(e, matchfield::kRuns);
      for (int f : {FORMAT_TEST, FORMAT_FIRST_CLASS}) {
        EXPECT_EQ(CareerGet(pNew, f, careerfield::kMatches), CareerGet(pOld, f, careerfield::kMatches) + 1) << iId;
        EXPECT_EQ(CareerGet(pNew, f, careerfield::kRuns), std::min<uint32_t>(4095, CareerGet(pOld, f, careerfield::kRuns) + uRuns)) << iId;
      }
      for (int f : {FORMAT_ONE_DAY, FORMAT_ODI})
        EXPECT_EQ(0, memcmp(&pNew->m_asFormat[f], &pOld->m_asFormat[f], sizeof(FORMATCAREER)));
      EXPECT_EQ(PlayerFieldGet(pNew, playerfield::kTotMatches), PlayerFieldGet(pOld, playerfield::kTotMatches) + 1);
    }
  }
}

// Out for 49 and 51: one fifty, a highest score of 51, 100 runs.
TEST_F(CareerTest, FiftiesCountByInnings) {
  SimSetUpMatch(TEAM_ENGLAND, TEAM_INDIA, -1, 5, 5);
  MatchSimulateMatch();
  CRICKETMATCH* m = MatchGetRecord();
  memcpy(PlayerDbGetTable(), pSaved.get(), sizeof(CRICKETPLAYER) * kPlayerDbCount);
  InitRecordSets();
  for (int s = 0; s < 2; ++s)
    for (int k = 0; k < kSquadSize; ++k)
      for (int w = 148; w <= 176; w += 4) memset(reinterpret_cast<uint8_t*>(&m->m_asTeam[s].m_asSquad[k]) + w, 0, 4);
  // A match where the first team bats in innings 0 and 2 and only the opener scores.
  m->m_ucFollowOn = 0;
  for (int i = 0; i < 4; ++i) {
    m->m_asRuns[i] = 0;
    m->m_asWickets[i] = 10;
    for (int k = 0; k < kLineupSize; ++k) {
      m->m_asBatting[i][k] = m->m_asTeam[0].m_asPlaying[k];
      if (MatchGetBattingTeam(m, i) != m->m_asTeam[0].m_iTeamId) m->m_asBatting[i][k] = m->m_asTeam[1].m_asPlaying[k];
      for (int w = 148; w <= 176; w += 4) memset(reinterpret_cast<uint8_t*>(&m->m_asBatting[i][k]) + w, 0, 4);
      ScorecardSetStatus(&m->m_asBatting[i][k], OUT_BOWLED);
    }
  }
  CRICKETPLAYER* e0 = &m->m_asBatting[0][0];
  ASSERT_EQ(MatchGetBattingTeam(m, 2), m->m_asTeam[0].m_iTeamId);
  PlayerFieldSet(e0, matchfield::kRuns, 49);
  PlayerFieldSet(ScorecardFindPlayer(m->m_asBatting[2], e0->m_usId), matchfield::kRuns, 51);
  MatchUpdateCareerStatistics();
  const CRICKETPLAYER* c = MatchTeamFindPlayer(&m->m_asTeam[0], e0->m_usId);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(PlayerFieldGet(c, playerfield::kTotFifties), 1u);
  EXPECT_EQ(PlayerFieldGet(c, playerfield::kTotHighScore), 51u);
  EXPECT_EQ(PlayerFieldGet(c, playerfield::kTotRuns), 100u);
  EXPECT_EQ(PlayerFieldGet(c, playerfield::kTotInnings), 2u);
  EXPECT_EQ(PlayerFieldGet(c, playerfield::kTotMatches), 1u);
  const CRICKETPLAYER* pDb = PlayerDbFindById(e0->m_usId);
  const CRICKETPLAYER* pOld = Before(e0->m_usId);
  EXPECT_EQ(CareerGet(pDb, FORMAT_TEST, careerfield::kFifties), CareerGet(pOld, FORMAT_TEST, careerfield::kFifties) + 1);
  EXPECT_EQ(CareerGet(pDb, FORMAT_TEST, careerfield::kHighScore),
            std::max<uint32_t>(51, CareerGet(pOld, FORMAT_TEST, careerfield::kHighScore)));
  // The innings score queue holds his better innings once.
  int iFound = 0;
  for (int k = 0; k < 10; ++k) {
    const S_CricketUserRecord& r = Table(1, RECQ_HIGHEST_SCORE)[k];
    if (r.m_usPlayerId == e0->m_usId) { ++iFound; EXPECT_EQ(r.m_usValue, 51); }
  }
  EXPECT_EQ(iFound, 1);
}

TEST_F(CareerTest, MatchOfNoFormatChangesNothing) {
  SimSetUpMatch(TEAM_ENGLAND, TEAM_INDIA, 50, 3, 9);   // two nations, limited overs, three days
  MatchSimulateMatch();
  EXPECT_EQ(MatchGetFormat(MatchGetRecord()), FORMAT_NONE);
  EXPECT_EQ(0, memcmp(PlayerDbGetTable(), pSaved.get(), sizeof(CRICKETPLAYER) * kPlayerDbCount));
}

// A player's 0 (no sixes, no fours) takes an empty place of a most-of table, and once the
// weakest place holds a player no other 0 displaces anything.
TEST_F(CareerTest, ZeroCountsTakeAnEmptyPlaceButDisplaceNoRecord) {
  SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, 50, 1, 5);
  CRICKETMATCH* m = MatchGetRecord();
  MatchStartInningsCommon(0);   // the first innings' cards, every count 0
  m->m_asRuns[1] = -1;          // the second innings was not played
  ASSERT_EQ(MatchGetFormat(m), FORMAT_ODI);
  auto Place = [](S_CricketUserRecord* ps, int k, uint16_t usId, uint16_t usValue) {
    memset(&ps[k], 0, sizeof(ps[k]));
    ps[k].m_usPlayerId = usId;
    ps[k].m_usValue = usValue;
  };
  // Sixes: places 1 to 9 held (weakest first), place 0 empty. Fours: all ten held.
  S_CricketUserRecord* psSixes = Table(0, RECQ_MOST_SIXES);
  S_CricketUserRecord* psFours = Table(0, RECQ_MOST_FOURS);
  memset(psSixes, 0, 10 * sizeof(S_CricketUserRecord));
  for (int k = 1; k < 10; ++k) Place(psSixes, k, (uint16_t)(60000 + k), (uint16_t)k);
  for (int k = 0; k < 10; ++k) Place(psFours, k, (uint16_t)(61000 + k), (uint16_t)(k + 1));
  std::vector<S_CricketUserRecord> asFours(psFours, psFours + 10), asSixes(psSixes, psSixes + 10);

  MatchUpdateCareerStatistics();

  // The first batsman offered took the empty place with his 0; the ten others met a filled
  // weakest place of 0 and changed nothing.
  EXPECT_EQ(psSixes[0].m_usPlayerId, m->m_asBatting[0][0].m_usId);
  EXPECT_EQ(psSixes[0].m_usValue, 0);
  EXPECT_EQ(0, memcmp(psSixes + 1, asSixes.data() + 1, 9 * sizeof(S_CricketUserRecord)));
  EXPECT_EQ(0, memcmp(psFours, asFours.data(), 10 * sizeof(S_CricketUserRecord)));
}

// While a simulated match keeps the record queues, an offer no higher than a full table's
// lowest value is told without the search; the tables must end exactly as when every
// offer looks its queue up and searches. Unsorted tables, ties at the lowest value, players
// holding the lowest place offering more, newcomers, and players of both kinds raising the
// lowest value as the run goes on.
TEST_F(CareerTest, KeptRecordQueuesLeaveTheOverRunsTablesAsEveryOfferAlone) {
  SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, 50, 1, 5);
  CRICKETMATCH* m = MatchGetRecord();
  MatchStartInningsCommon(0);
  ASSERT_EQ(MatchGetFormat(m), FORMAT_ODI);
  CRICKETPLAYER* p = FindBatterOfType(BATTER_STRIKER);
  ASSERT_NE(p, nullptr);
  const uint16_t usOwnId = p->m_usId;
  const int kSets[2] = {0, 2};   // international one-day and one-day sets
  const uint16_t kValues[10] = {6, 9, 4, 12, 4, 7, 15, 5, 4, 8};
  for (int s : kSets)
    for (int k = 0; k < 10; ++k) {
      S_CricketUserRecord& r = Table(s, RECQ_MOST_RUNS_OVER)[k];
      memset(&r, 0, sizeof(r));
      r.m_usPlayerId = (uint16_t)(50000 + k);
      r.m_usValue = (uint16_t)(kValues[k] + s);
    }
  std::vector<S_CricketUserRecord> asStart;
  for (int s : kSets) asStart.insert(asStart.end(), Table(s, RECQ_MOST_RUNS_OVER), Table(s, RECQ_MOST_RUNS_OVER) + 10);

  auto Run = [&](int bKeep) {
    for (int i = 0; i < 2; ++i)
      memcpy(Table(kSets[i], RECQ_MOST_RUNS_OVER), asStart.data() + 10 * i, 10 * sizeof(S_CricketUserRecord));
    if (bKeep) MatchKeepRecordQueues(1);
    uint32_t u = 12345;
    for (int n = 0; n < 400; ++n) {
      u = u * 1103515245u + 12345u;
      const uint32_t r = u >> 8;
      // Players of the table (the ones at the lowest value among them) and 6 newcomers.
      p->m_usId = (uint16_t)(r % 16 < 10 ? 50000 + r % 16 : 50100 + r % 16);
      p->m_sOverRuns = (int16_t)((r >> 5) % 20);
      MatchOfferOverRuns(m, p);
    }
    if (bKeep) MatchKeepRecordQueues(0);
    std::vector<S_CricketUserRecord> as;
    for (int s : kSets) as.insert(as.end(), Table(s, RECQ_MOST_RUNS_OVER), Table(s, RECQ_MOST_RUNS_OVER) + 10);
    return as;
  };
  const std::vector<S_CricketUserRecord> asAlone = Run(0), asKept = Run(1);
  p->m_usId = usOwnId;
  ASSERT_EQ(asAlone.size(), asKept.size());
  EXPECT_EQ(0, memcmp(asAlone.data(), asKept.data(), asAlone.size() * sizeof(S_CricketUserRecord)));
  // The run changed the tables: the test saw offers both above and at or below the floor.
  EXPECT_NE(0, memcmp(asAlone.data(), asStart.data(), asStart.size() * sizeof(S_CricketUserRecord)));
}

// Team records: the highest total of both sides in the format's block and the second
// block, and the result margins in the home team's block only.
TEST_F(CareerTest, TeamRecordsOfAnInternationalOneDayMatch) {
  for (int iFormatBlock : {0, 1})
    for (int t : {TEAM_ENGLAND, TEAM_AUSTRALIA}) memset(TeamListGetById(t)->m_aucStats[iFormatBlock], 0, kTeamStatsSize);
  SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, 50, 1, 31);
  MatchSimulateMatch();
  CRICKETMATCH* m = MatchGetRecord();
  for (int s = 0; s < 2; ++s) {
    uint32_t uTeam = m->m_asTeam[s].m_iTeamId;
    int iOwn = MatchGetBattingTeam(m, 0) == uTeam ? 0 : 1;
    for (int iBlock : {0, 1}) {   // one-day, international one-day
      const uint8_t* p = TeamListGetById((int)uTeam)->m_aucStats[iBlock];
      uint16_t usHighest, usAgainst;
      memcpy(&usHighest, p + 0 * 26, 2);
      memcpy(&usAgainst, p + 3 * 26, 2);
      EXPECT_EQ(usHighest, m->m_asRuns[iOwn]) << uTeam << " block " << iBlock;
      EXPECT_EQ(usAgainst, m->m_asRuns[iOwn ^ 1]) << uTeam << " block " << iBlock;
    }
  }
  int iLeader = MatchGetAggregateLeader(m);
  const uint8_t* pAway = TeamListGetById(TEAM_AUSTRALIA)->m_aucStats[1];
  for (int k = 6; k <= 13; ++k) {
    uint16_t v;
    memcpy(&v, pAway + k * 26, 2);
    EXPECT_EQ(v, 0) << "slot " << k;
  }
  if (iLeader == TEAM_ENGLAND && m->m_asRuns[0] > m->m_asRuns[1]) {
    uint16_t v;
    memcpy(&v, TeamListGetById(TEAM_ENGLAND)->m_aucStats[1] + 6 * 26, 2);
    EXPECT_EQ(v, m->m_asRuns[0] - m->m_asRuns[1]);
  }
}

// With a user side: the user's highest score of the match and the matching challenge bits.
TEST_F(CareerTest, UserBestsAndChallenges) {
  S_UserProfile* psUser = UserGetCurrent();
  ASSERT_NE(psUser, nullptr);
  memset(psUser->m_asHallOfFame, 0, sizeof(psUser->m_asHallOfFame));
  memset(psUser->m_asChallenges, 0, sizeof(psUser->m_asChallenges));
  SimSetUpMatch(TEAM_ENGLAND, TEAM_INDIA, -1, 5, 12);
  MatchSetupAssignController(0, 0);
  CRICKETMATCH* m = MatchGetRecord();
  ASSERT_EQ(MatchGetUserTeam(m), (uint32_t)TEAM_ENGLAND);
  m->m_iDifficulty = 1;
  MatchSimulateMatch();
  uint32_t uHigh = 0, uMaidens = 0;
  for (int k = 0; k < kSquadSize; ++k) {
    const CRICKETPLAYER* c = &m->m_asTeam[0].m_asSquad[k];
    uHigh = std::max(uHigh, PlayerFieldGet(c, playerfield::kTotHighScore));
    uMaidens += PlayerFieldGet(c, playerfield::kTotMaidens);
  }
  const S_HofRecords& sHof = psUser->m_asHallOfFame[USER_HOF_TEST];
  EXPECT_EQ(sHof.m_asBatting[1][USERBEST_HIGHEST_SCORE].m_usValue, uHigh);
  uint32_t uBits = psUser->m_asChallenges[1].m_uChallengeFlags;
  EXPECT_EQ((uBits & 0x4u) != 0, uHigh >= 50);
  EXPECT_EQ((uBits & 0x8u) != 0, uHigh >= 100);
  EXPECT_EQ((uBits & 0x100000u) != 0, uMaidens > 0);
  EXPECT_EQ(sHof.m_asTeam[1].m_iMatches, 1);
  EXPECT_EQ(sHof.m_asTeam[1].m_iWins + sHof.m_asTeam[1].m_iTies + sHof.m_asTeam[1].m_iLosses, 1);
  MatchSetupUnassignController(0);
}

// The competition's partnership list keeps, for each wicket, the best partnership of either
// side, in the format's set and the second set only.
TEST_F(CareerTest, CompetitionPartnershipsByWicket) {
  SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, 50, 1, 44);
  MatchSimulateMatch();
  CRICKETMATCH* m = MatchGetRecord();
  int iFilled = 0;
  for (int j = 0; j < kMatchWicketsPerInnings; ++j) {
    uint32_t uBest = 0;
    bool bAny = false;
    for (int s = 0; s < 2; ++s) {
      const MATCHPARTNERSHIP& b = m->m_asBestPartnerships[s][j];
      uint32_t id1 = b.m_uFirst & 0xffffu, id2 = b.m_uSecond & 0xffffu;
      if (id1 == 0 || id2 == 0 || id1 == id2) continue;
      uint32_t uTotal = (b.m_uFirst >> 16) + (b.m_uSecond >> 16);
      if (!bAny || uTotal > uBest) uBest = uTotal;
      bAny = true;
    }
    for (int iSet : {TOURNAMENT_SET_ODI, TOURNAMENT_SET_ONE_DAY}) {
      const S_PartnershipRecord& r = TournamentGetPartnershipRecords(iSet)[j];
      EXPECT_EQ(r.m_usBatsman1 != 0, bAny) << "wicket " << j + 1;
      if (bAny) {
        EXPECT_EQ(r.m_usTotal, uBest) << "wicket " << j + 1;
      }
    }
    iFilled += bAny;
    EXPECT_EQ(TournamentGetPartnershipRecords(TOURNAMENT_SET_TEST)[j].m_usBatsman1, 0);
    EXPECT_EQ(TournamentGetPartnershipRecords(TOURNAMENT_SET_FIRST_CLASS)[j].m_usBatsman1, 0);
  }
  EXPECT_GT(iFilled, 0);
}

TEST(CareerVictories, BitsOfEachOpponentByMaskKind) {
  struct Case {
    int iFormat, iOpponent;
    uint32_t uIntl, uLow, uHigh;
  };
  const Case kCases[] = {
      {FORMAT_TEST, TEAM_AUSTRALIA, 0x1, 0, 0},
      {FORMAT_TEST, TEAM_ZIMBABWE, 0x2000, 0, 0},
      {FORMAT_ODI, TEAM_INDIA, 0x10, 0, 0},
      {FORMAT_TEST, TEAM_AUSTRALIA_A, 0x4000, 0, 0},
      {FORMAT_TEST, TEAM_ALL_STARS, 0x80000, 0, 0},
      {FORMAT_TEST, TEAM_KENT, 0, 0, 0},                    // no domestic side in an international word
      {FORMAT_FIRST_CLASS, TEAM_BORDER, 0, 0x1, 0},
      {FORMAT_FIRST_CLASS, TEAM_KENT, 0, 0x200, 0},
      {FORMAT_FIRST_CLASS, TEAM_PRESIDENTS_XI, 0, 0x80000000u, 0},
      {FORMAT_ONE_DAY, TEAM_DUKES_XI, 0, 0, 0x1},
      {FORMAT_ONE_DAY, TEAM_CHANCELLORS_XI, 0, 0, 0x8},
      {FORMAT_FIRST_CLASS, TEAM_AUSTRALIA_A, 0x4000, 0, 0},  // the shared international word
      {FORMAT_ONE_DAY, TEAM_WEST_INDIES_A, 0x40000, 0, 0},
      {FORMAT_ONE_DAY, TEAM_ALL_STARS, 0x80000, 0, 0},
      {FORMAT_FIRST_CLASS, TEAM_INDIA, 0, 0, 0},
      {FORMAT_ONE_DAY, TEAM_ROBOTS, 0, 0, 0},
      {FORMAT_NONE, TEAM_INDIA, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    USERVICTORYBITS s = MatchGetVictoryBits(c.iFormat, c.iOpponent);
    EXPECT_EQ(s.uInternational, c.uIntl) << c.iFormat << "/" << c.iOpponent;
    EXPECT_EQ(s.auDomestic[0], c.uLow) << c.iFormat << "/" << c.iOpponent;
    EXPECT_EQ(s.auDomestic[1], c.uHigh) << c.iFormat << "/" << c.iOpponent;
  }
}

// The four beaten-teams masks lie together in the profile, test first.
constexpr size_t kVictoryMaskBytes = offsetof(S_UserProfile, m_asChallenges) - offsetof(S_UserProfile, m_auVictoryFlagsTest);
static_assert(kVictoryMaskBytes == 18 * sizeof(uint32_t));
uint8_t* VictoryMasks(S_UserProfile* p) { return reinterpret_cast<uint8_t*>(p) + offsetof(S_UserProfile, m_auVictoryFlagsTest); }

// A hand-made result for the user's side (home, side 0): innings totals and aggregates.
struct RESULT {
  int iFirst;                  // team batting first
  int aiRuns[2], aiWickets[2];
};

void SetResult(CRICKETMATCH* m, const RESULT& r) {
  m->m_iFirstBattingTeam = (uint32_t)r.iFirst;
  m->m_ucFollowOn = 0;
  m->m_ucInningsCount = 2;
  m->m_cInnings = 1;
  for (int i = 0; i < 4; ++i) {
    m->m_asRuns[i] = i < 2 ? (int16_t)r.aiRuns[i] : -1;
    m->m_asWickets[i] = i < 2 ? (int16_t)r.aiWickets[i] : 0;
  }
  const int iHomeInnings = (uint32_t)r.iFirst == m->m_asTeam[0].m_iTeamId ? 0 : 1;
  m->m_auAggregate[0] = (uint16_t)r.aiRuns[iHomeInnings];
  m->m_auAggregate[3] = (uint16_t)r.aiWickets[iHomeInnings];
  m->m_auAggregate[2] = (uint16_t)r.aiRuns[iHomeInnings ^ 1];
  m->m_auAggregate[1] = (uint16_t)r.aiWickets[iHomeInnings ^ 1];
  // A decided match: the side with more runs won.
  const uint32_t uSecond = m->m_asTeam[0].m_iTeamId == (uint32_t)r.iFirst ? m->m_asTeam[1].m_iTeamId : m->m_asTeam[0].m_iTeamId;
  m->m_iWinner = r.aiRuns[0] == r.aiRuns[1] ? (uint32_t)kTeamNone : r.aiRuns[0] > r.aiRuns[1] ? (uint32_t)r.iFirst : uSecond;
}

class UserHallOfFame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SimLoadDemoDatabase()) << "the generated database is missing or damaged";
    psUser = UserGetCurrent();
    memset(psUser->m_asHallOfFame, 0, sizeof(psUser->m_asHallOfFame));
    memset(VictoryMasks(psUser), 0, kVictoryMaskBytes);
  }
  void TearDown() override { MatchSetupUnassignController(0); }
  // A match of the user's home side against iAway, set up but not played.
  CRICKETMATCH* Start(int iHome, int iAway, int iOvers, int iDays) {
    SimSetUpMatch(iHome, iAway, iOvers, iDays, 3);
    MatchSetupAssignController(0, 0);
    CRICKETMATCH* m = MatchGetRecord();
    m->m_iDifficulty = 2;
    EXPECT_EQ(MatchGetUserTeam(m), (uint32_t)iHome);
    return m;
  }
  S_UserProfile* psUser = nullptr;
};

TEST_F(UserHallOfFame, TeamRecordsOfTheUsersSide) {
  const S_HofTeamRecord& t = psUser->m_asHallOfFame[USER_HOF_ODI].m_asTeam[2];
  const S_CricketUserRecord* r = t.m_asRecords;
  struct Step {
    const char* pszWhat;
    RESULT sResult;
    int aiExpected[8];   // the eight records' values afterwards (0: none)
    int iLowestWickets;
  };
  const Step kSteps[] = {
      {"won batting first by 50", {TEAM_ENGLAND, {250, 200}, {6, 10}}, {250, 250, 0, 200, 50, 0, 50, 0}, 10},
      {"won chasing by 3", {TEAM_INDIA, {180, 183}, {9, 4}}, {250, 250, 183, 200, 50, 3, 50, 3}, 10},
      {"lost: totals only", {TEAM_ENGLAND, {120, 121}, {10, 2}}, {250, 250, 183, 200, 50, 3, 50, 3}, 10},
      {"won batting first by 130", {TEAM_ENGLAND, {280, 150}, {5, 10}}, {280, 280, 183, 150, 130, 3, 50, 3}, 10},
  };
  for (const Step& s : kSteps) {
    CRICKETMATCH* m = Start(TEAM_ENGLAND, TEAM_INDIA, 50, 1);
    SetResult(m, s.sResult);
    MatchUpdateUserHallOfFame();
    for (int k = 0; k < 8; ++k) EXPECT_EQ(r[k].m_usValue, s.aiExpected[k]) << s.pszWhat << ", record " << k;
    EXPECT_EQ(r[USERTEAM_LOWEST_AGAINST].m_usValue2, s.iLowestWickets) << s.pszWhat;
  }
  EXPECT_EQ(r[USERTEAM_HIGHEST_TOTAL].m_usTeam, TEAM_ENGLAND);
  EXPECT_EQ(r[USERTEAM_HIGHEST_TOTAL].m_usOpponent, TEAM_INDIA);
  EXPECT_EQ(t.m_iMatches, 4);
  EXPECT_EQ(t.m_iWins, 3);
  EXPECT_EQ(t.m_iLosses, 1);
  EXPECT_EQ(t.m_ausTotals[1], 2);   // 250 and 280
  // Other difficulties and formats are untouched.
  EXPECT_EQ(psUser->m_asHallOfFame[USER_HOF_ODI].m_asTeam[1].m_iMatches, 0);
  EXPECT_EQ(psUser->m_asHallOfFame[USER_HOF_ONE_DAY].m_asTeam[2].m_iMatches, 0);
}

TEST_F(UserHallOfFame, BeatenTeamsByFormatAndSecondFormat) {
  struct Case {
    const char* pszWhat;
    int iHome, iAway, iOvers, iDays;
    uint32_t uTest, uOdi, auFirstClass[2], auOneDay[2];
  };
  const Case kCases[] = {
      {"test v India", TEAM_ENGLAND, TEAM_INDIA, -1, 5, 0x10, 0, {0, 0}, {0, 0}},
      {"test v Australia A", TEAM_ENGLAND, TEAM_AUSTRALIA_A, -1, 5, 0x4000, 0, {0, 0}, {0, 0}},
      {"odi v Australia", TEAM_ENGLAND, TEAM_AUSTRALIA, 50, 1, 0, 0x1, {0, 0}, {0, 0}},
      {"first-class v Kent", TEAM_SURREY, TEAM_KENT, -1, 4, 0, 0, {0x200, 0}, {0, 0}},
      {"first-class v Australia A", TEAM_SURREY, TEAM_AUSTRALIA_A, -1, 4, 0x4000, 0, {0, 0}, {0, 0}},
      {"one-day v Minister's XI", TEAM_SURREY, TEAM_MINISTERS_XI, 50, 1, 0, 0, {0, 0}, {0, 0x4}},
  };
  for (const Case& c : kCases) {
    memset(VictoryMasks(psUser), 0, kVictoryMaskBytes);
    CRICKETMATCH* m = Start(c.iHome, c.iAway, c.iOvers, c.iDays);
    SetResult(m, {c.iHome, {300, 100}, {5, 10}});
    MatchUpdateUserHallOfFame();
    EXPECT_EQ(psUser->m_auVictoryFlagsTest[2], c.uTest) << c.pszWhat;
    EXPECT_EQ(psUser->m_auVictoryFlagsOdi[2], c.uOdi) << c.pszWhat;
    EXPECT_EQ(psUser->m_auVictoryFlagsFirstClass[2][0], c.auFirstClass[0]) << c.pszWhat;
    EXPECT_EQ(psUser->m_auVictoryFlagsFirstClass[2][1], c.auFirstClass[1]) << c.pszWhat;
    EXPECT_EQ(psUser->m_auVictoryFlagsOneDay[2][0], c.auOneDay[0]) << c.pszWhat;
    EXPECT_EQ(psUser->m_auVictoryFlagsOneDay[2][1], c.auOneDay[1]) << c.pszWhat;
    EXPECT_EQ(psUser->m_auVictoryFlagsTest[1], 0u) << c.pszWhat;   // only the match's difficulty
    // A defeat sets nothing.
    memset(VictoryMasks(psUser), 0, kVictoryMaskBytes);
    SetResult(m, {c.iHome, {100, 300}, {10, 5}});
    MatchUpdateUserHallOfFame();
    static const uint32_t kNone[18] = {};
    EXPECT_EQ(memcmp(VictoryMasks(psUser), kNone, sizeof(kNone)), 0) << c.pszWhat;
  }
}

// A multi-day match drawn with the user's side ahead on aggregate is a draw: no win, no
// beaten team, no winning margin.
TEST_F(UserHallOfFame, ADrawnMatchIsNoWin) {
  struct Case {
    const char* pszWhat;
    int iHome, iAway, iDays, iHof;
  };
  const Case kCases[] = {
      {"test v India", TEAM_ENGLAND, TEAM_INDIA, 5, USER_HOF_TEST},
      {"first-class v Kent", TEAM_SURREY, TEAM_KENT, 4, USER_HOF_FIRST_CLASS},
  };
  for (const Case& c : kCases) {
    memset(psUser->m_asHallOfFame, 0, sizeof(psUser->m_asHallOfFame));
    memset(VictoryMasks(psUser), 0, kVictoryMaskBytes);
    CRICKETMATCH* m = Start(c.iHome, c.iAway, -1, c.iDays);
    SetResult(m, {c.iHome, {450, 210}, {8, 6}});
    m->m_iWinner = kTeamNone;   // the days ran out
    MatchUpdateUserHallOfFame();
    static const uint32_t kNone[18] = {};
    EXPECT_EQ(memcmp(VictoryMasks(psUser), kNone, sizeof(kNone)), 0) << c.pszWhat;
    const S_HofTeamRecord& t = psUser->m_asHallOfFame[c.iHof].m_asTeam[2];
    EXPECT_EQ(t.m_iMatches, 1) << c.pszWhat;
    EXPECT_EQ(t.m_iWins, 0) << c.pszWhat;
    EXPECT_EQ(t.m_iTies, 1) << c.pszWhat;
    EXPECT_EQ(t.m_iLosses, 0) << c.pszWhat;
    EXPECT_EQ(t.m_asRecords[USERTEAM_BIGGEST_WIN_BATTING_FIRST].m_usValue, 0) << c.pszWhat;
    EXPECT_EQ(t.m_asRecords[USERTEAM_HIGHEST_TOTAL].m_usValue, 450) << c.pszWhat;
  }
}

// Simulated multi-day matches: the winner is set when the match is decided, never for a draw,
// and only decided matches count as wins. Two close sides, so that two dozen tests bring
// both kinds of result (a strong side beats a weak one every time; about one test in ten
// is drawn).
TEST_F(CareerTest, SimulatedTestsNameTheirWinnerAndCountDrawsAsDraws) {
  int iDrawn = 0, iWon = 0;
  for (int iSeed = 1; iSeed <= 24; ++iSeed) {
    SimSetUpMatch(TEAM_ENGLAND, TEAM_INDIA, -1, 5, (uint32_t)iSeed);
    MatchSimulateMatch();
    const CRICKETMATCH* m = MatchGetRecord();
    int aiRuns[2] = {0, 0};
    for (int i = 0; i < 4 && i <= m->m_cInnings; ++i)
      aiRuns[MatchGetBattingTeam(m, i) == m->m_asTeam[1].m_iTeamId ? 1 : 0] += std::max<int>(0, m->m_asRuns[i]);
    const bool bOutOfTime = m->m_asWickets[0] < 0;
    if (m->m_iWinner == (uint32_t)kTeamNone) {
      ++iDrawn;
      EXPECT_TRUE(bOutOfTime || aiRuns[0] == aiRuns[1]) << "seed " << iSeed;
      continue;
    }
    ++iWon;
    const int iWinnerSide = m->m_iWinner == m->m_asTeam[1].m_iTeamId ? 1 : 0;
    EXPECT_EQ(m->m_asTeam[iWinnerSide].m_iTeamId, m->m_iWinner) << "seed " << iSeed;
    EXPECT_GT(aiRuns[iWinnerSide], aiRuns[iWinnerSide ^ 1]) << "seed " << iSeed;
  }
  // Both kinds of result occur over two dozen tests.
  RecordProperty("drawn", iDrawn);
  EXPECT_GT(iDrawn, 0);
  EXPECT_GT(iWon, 0);
}

// A team's highest total is not lost to a smaller one because it was made without loss, and
// an innings never reached is no total at all.
TEST_F(CareerTest, TeamTotalsKeepUnbeatenScoresAndSkipInningsNotPlayed) {
  auto Slot = [](int iTeam, int iBlock, int iSlot, int iWord) {
    uint16_t us;
    memcpy(&us, TeamListGetById(iTeam)->m_aucStats[iBlock] + 26 * iSlot + 2 * iWord, 2);
    return (int)us;
  };
  for (int t : {TEAM_ENGLAND, TEAM_INDIA})
    for (int b = 0; b < 4; ++b) memset(TeamListGetById(t)->m_aucStats[b], 0, kTeamStatsSize);
  struct Step {
    int iOvers, iDays, iFirst, iInnings;   // iInnings: the last innings played
    int aiRuns[4], aiWickets[4];
  };
  const Step kSteps[] = {
      {50, 1, TEAM_INDIA, 1, {249, 250, -1, -1}, {7, 0, 0, 0}},       // England 250 without loss
      {50, 1, TEAM_ENGLAND, 1, {100, 101, -1, -1}, {5, 3, 0, 0}},     // then a smaller total
      {-1, 5, TEAM_ENGLAND, 2, {400, 120, 150, 0}, {10, 10, 10, 0}},  // India follow on and lose by an innings
  };
  for (const Step& st : kSteps) {
    SimSetUpMatch(TEAM_ENGLAND, TEAM_INDIA, st.iOvers, st.iDays, 8);
    CRICKETMATCH* m = MatchGetRecord();
    m->m_iFirstBattingTeam = (uint32_t)st.iFirst;
    m->m_ucInningsCount = st.iDays == 1 ? 2 : 4;
    m->m_ucFollowOn = st.iDays == 1 ? 0 : 1;
    m->m_cInnings = (int8_t)st.iInnings;
    for (int i = 0; i < 4; ++i) {
      m->m_asRuns[i] = (int16_t)st.aiRuns[i];
      m->m_asWickets[i] = (int16_t)st.aiWickets[i];
    }
    MatchUpdateTeamStatistics();
  }
  // International one-day block (1): England's highest total stays 250 for 0.
  EXPECT_EQ(Slot(TEAM_ENGLAND, 1, 0, 0), 250);
  EXPECT_EQ(Slot(TEAM_ENGLAND, 1, 0, 1), 0);
  // Test block (3): India's lowest total is 120 all out, not the fourth innings never played.
  EXPECT_EQ(Slot(TEAM_INDIA, 3, 2, 0), 120);
  EXPECT_EQ(Slot(TEAM_INDIA, 3, 2, 1), 10);
  EXPECT_EQ(Slot(TEAM_ENGLAND, 3, 4, 0), 120);   // England's lowest total against
}

TEST(CareerGetters, FormatRatesFromTheFourteenByteBlock) {
  CRICKETMATCH* m = MatchGetRecord();
  memset(m, 0, sizeof(*m));
  m->m_asTeam[0].m_iTeamId = TEAM_ENGLAND;
  m->m_asTeam[1].m_iTeamId = TEAM_INDIA;
  m->m_sOversLimit = 50;
  m->m_ucDays = 1;
  CRICKETPLAYER p{};
  p.m_asCareer[1].m_usOvers = 40;
  p.m_asCareer[1].m_usWickets = 12;
  p.m_asCareer[1].m_usRunsConceded = 200;
  EXPECT_FLOAT_EQ(PlayerGetFormatStrikeRate(&p, m), 20.0f);
  EXPECT_FLOAT_EQ(PlayerGetFormatEconomy(&p, m), 5.0f);
  char sz[40];
  EXPECT_STREQ(MatchGetCareerStatsTitle(m, sz, (int)sizeof(sz)), "odi career stats");
  p.m_asCareer[1] = CAREERBLOCK{};
  EXPECT_EQ(PlayerGetFormatStrikeRate(&p, m), 0.0f);
  EXPECT_EQ(PlayerGetFormatEconomy(&p, m), 0.0f);
  m->m_sOversLimit = -1;
  m->m_ucDays = 5;
  EXPECT_STREQ(MatchGetCareerStatsTitle(m, sz, (int)sizeof(sz)), "test career stats");
  m->m_asTeam[1].m_iTeamId = TEAM_KENT;
  m->m_ucDays = 4;
  EXPECT_STREQ(MatchGetCareerStatsTitle(m, sz, (int)sizeof(sz)), "first class career stats");
}

TEST(CareerTeams, FindPlayerTeamByCompetitionList) {
  EXPECT_EQ(MatchFindPlayerTeam(2, 0), kTeamNone);
}

}  // namespace
