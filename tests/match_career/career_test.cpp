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

// The competition's record sets as the competition sets them up: four sets of 19 queues
// of ten records, each with its own order.
struct RecordSets {
  S_CricketUserRecord asData[4][RECQ_COUNT][10];
  S_Gsa asQueue[4][RECQ_COUNT];
};
RecordSets g_sSets;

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
int SamePlayer(const void* a, const void* b) {
  auto* x = static_cast<const S_CricketUserRecord*>(a);
  auto* y = static_cast<const S_CricketUserRecord*>(b);
  return x->m_usPlayerId != 0 && x->m_usPlayerId == y->m_usPlayerId;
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
  memset(&g_sSets, 0, sizeof(g_sSets));
  for (int s = 0; s < 4; ++s)
    for (int q = 0; q < RECQ_COUNT; ++q)
      S_GsaSetMatch(S_GsaInit(&g_sSets.asQueue[s][q], g_sSets.asData[s][q], sizeof(S_CricketUserRecord), 10, QueueOrder(q)),
                    SamePlayer);
}

}  // namespace

// The competition's queues for these tests.
S_Gsa* TournamentGetRecordQueue(int iSet, int iQueue) {
  if (iSet < 0 || iSet > 3 || iQueue < 0 || iQueue >= RECQ_COUNT) return nullptr;
  return &g_sSets.asQueue[iSet][iQueue];
}

namespace {

class CareerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SimLoadDemoDatabase()) GTEST_SKIP() << "no generated database";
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
      S_Gsa* g = &g_sSets.asQueue[s][q];
      ASSERT_LE(g->uCount, 10u);
      std::set<int> ids;
      for (uint32_t k = 0; k < 10; ++k) {
        const S_CricketUserRecord& r = g_sSets.asData[s][q][k];
        if (r.m_usPlayerId == 0) continue;
        ++iFilled;
        EXPECT_TRUE(ids.insert(r.m_usPlayerId).second) << "set " << s << " queue " << q;
        if (k + 1 < 10) {
          EXPECT_LE(QueueOrder(q)(&r, &g_sSets.asData[s][q][k + 1]), 0) << "set " << s << " queue " << q;
        }
      }
    }
  }
  EXPECT_GT(iFilled, 0);
  // One-day sets and first-class sets took the internationals' entries too.
  EXPECT_NE(g_sSets.asData[2][RECQ_MOST_RUNS][9].m_usPlayerId, 0);
  EXPECT_NE(g_sSets.asData[3][RECQ_MOST_RUNS][9].m_usPlayerId, 0);
  EXPECT_NE(g_sSets.asData[1][RECQ_MOST_WICKETS][9].m_usPlayerId, 0);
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
  for (auto& r : g_sSets.asData[1][RECQ_HIGHEST_SCORE])
    if (r.m_usPlayerId == e0->m_usId) { ++iFound; EXPECT_EQ(r.m_usValue, 51); }
  EXPECT_EQ(iFound, 1);
}

TEST_F(CareerTest, MatchOfNoFormatChangesNothing) {
  SimSetUpMatch(TEAM_ENGLAND, TEAM_INDIA, 50, 3, 9);   // two nations, limited overs, three days
  MatchSimulateMatch();
  EXPECT_EQ(MatchGetFormat(MatchGetRecord()), FORMAT_NONE);
  EXPECT_EQ(0, memcmp(PlayerDbGetTable(), pSaved.get(), sizeof(CRICKETPLAYER) * kPlayerDbCount));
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
  if (psUser == nullptr) GTEST_SKIP() << "no current profile";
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
  const S_HofLevel& sLevel = psUser->m_asHallOfFame[USER_HOF_TEST].m_asLevels[1];
  EXPECT_EQ(sLevel.m_asBatting[USERBEST_HIGHEST_SCORE].m_usValue, uHigh);
  uint32_t uBits = psUser->m_asChallenges[1].m_uChallengeFlags;
  EXPECT_EQ((uBits & 0x4u) != 0, uHigh >= 50);
  EXPECT_EQ((uBits & 0x8u) != 0, uHigh >= 100);
  EXPECT_EQ((uBits & 0x100000u) != 0, uMaidens > 0);
  EXPECT_EQ(sLevel.m_sTeam.m_iMatches, 1);
  EXPECT_EQ(sLevel.m_sTeam.m_iWins + sLevel.m_sTeam.m_iTies + sLevel.m_sTeam.m_iLosses, 1);
  MatchSetupUnassignController(0);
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
