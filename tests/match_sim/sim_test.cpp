// Quick simulation: the ball model's draws and whole matches on the generated database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/plugin/random/random.h"
#include "lib/match/database/database.h"
#include "lib/match/endover/endover.h"
#include "lib/match/record/record.h"
#include "lib/match/sim/sim.h"
#include "lib/match/teams/teams.h"
#include "lib/system/game/game.h"
#include "tests/match_sim/sim_fixture.h"

namespace {

TEST(SimBowlerCategory, TableAndOutOfRange) {
  const int kExpect[kBowlerTypeCount] = {2, 3, 3, 2, 4, 1, 5, 4, 1, 5};
  for (int t = 0; t < (int)kBowlerTypeCount; ++t) EXPECT_EQ(MatchGetBowlerCategory(t), kExpect[t]);
  EXPECT_EQ(MatchGetBowlerCategory(-1), 0);
  EXPECT_EQ(MatchGetBowlerCategory(10), 0);
}

TEST(SimRandom, SignBitClear) {
  RpRandomSeedMT(99);
  for (int k = 0; k < 10000; ++k) ASSERT_GE(MatchRandom(), 0);
}

// The scoring threshold wraps at 32 bits: with K = 94,000 and F = 60 about 30 percent
// of the 32,768 draws score, where a 64-bit product would give almost none.
TEST(SimScoringThreshold, WrappedProductGivesTheModelsOdds) {
  int iScoring = 0;
  for (uint32_t r = 0; r < 32768; ++r) {
    int32_t t = (int32_t)(r * 94000u) >> 16;
    if (t < 60) ++iScoring;
  }
  EXPECT_EQ(iScoring, 9964);
}

class SimMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SimLoadDemoDatabase()) << "the generated database is missing or damaged";
  }
};

// Every innings' total is its batsmen's runs plus extras; wickets are the batsmen out.
void ExpectConsistentScorecards(CRICKETMATCH* m) {
  for (int i = 0; i < m->m_ucInningsCount; ++i) {
    if (m->m_asRuns[i] < 0) continue;
    int iBat = 0, iOut = 0, iRunOuts = 0;
    for (int k = 0; k < kLineupSize; ++k) {
      iBat += (int)PlayerFieldGet(&m->m_asBatting[i][k], matchfield::kRuns);
      uint32_t s = ScorecardGetStatus(&m->m_asBatting[i][k]);
      if (s >= OUT_BOWLED && s <= OUT_STUMPED) ++iOut;
      if (s == OUT_RUNOUT) ++iRunOuts;
    }
    int iExtras = m->m_asWides[i] + m->m_asNoBalls[i] + m->m_asLegByes[i] + m->m_asByes[i];
    EXPECT_EQ(iBat + iExtras, m->m_asRuns[i]) << "innings " << i;
    int iWk = MatchGetInningsWickets(m, i);
    EXPECT_EQ(iOut, iWk) << "innings " << i;
    EXPECT_LE(iWk, 10);
    int iBowlerWk = 0;
    for (int k = 0; k < kLineupSize; ++k)
      iBowlerWk += (int)PlayerFieldGet(&m->m_asBowling[i][k], matchfield::kWickets);
    EXPECT_EQ(iBowlerWk, iWk - iRunOuts) << "innings " << i;
  }
}

TEST_F(SimMatchTest, SeededTestMatchRepeatsExactly) {
  // The end of a match writes careers into the database, so both runs start from the
  // same database.
  std::vector<CRICKETPLAYER> asSaved(PlayerDbGetTable(), PlayerDbGetTable() + kPlayerDbCount);
  auto pFirst = std::make_unique<CRICKETMATCH>();
  SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, -1, 5, 4242);
  EXPECT_EQ(MatchSimulateMatch(), 0);
  memcpy(pFirst.get(), MatchGetRecord(), sizeof(CRICKETMATCH));
  memcpy(PlayerDbGetTable(), asSaved.data(), sizeof(CRICKETPLAYER) * kPlayerDbCount);
  SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, -1, 5, 4242);
  MatchSimulateMatch();
  EXPECT_EQ(memcmp(pFirst.get(), MatchGetRecord(), sizeof(CRICKETMATCH)), 0);
}

TEST_F(SimMatchTest, WholeMatchesEndWithConsistentScorecards) {
  struct { int iHome, iAway, iOvers, iDays; } kCases[] = {
      {TEAM_ENGLAND, TEAM_INDIA, -1, 5}, {TEAM_PAKISTAN, TEAM_SRI_LANKA, 50, 1},
      {TEAM_KENT, TEAM_SURREY, -1, 4}, {TEAM_NEW_ZEALAND, TEAM_WEST_INDIES, 20, 1},
      {TEAM_SOUTH_AFRICA, TEAM_ZIMBABWE, 10, 1},
  };
  for (uint32_t uSeed = 1; uSeed <= 8; ++uSeed) {
    for (auto& c : kCases) {
      SCOPED_TRACE(::testing::Message() << c.iHome << " v " << c.iAway << " overs " << c.iOvers << " seed " << uSeed);
      SimSetUpMatch(c.iHome, c.iAway, c.iOvers, c.iDays, uSeed);
      MatchSimulateMatch();
      CRICKETMATCH* m = MatchGetRecord();
      EXPECT_EQ(m->m_ucFinished, 1);
      EXPECT_EQ(m->m_iPlayMode, 0u);
      EXPECT_LT(m->m_cInnings, m->m_ucInningsCount);
      EXPECT_LT(m->m_cDay, (int)m->m_ucDays);
      ExpectConsistentScorecards(m);
      if (c.iOvers > 0) {
        for (int i = 0; i < 2; ++i) EXPECT_LE(m->m_asOvers[i], c.iOvers);
        EXPECT_GT(m->m_asRuns[0], 0);
      }
      // The aggregates hold the innings.
      int iHomeRuns = 0, iAwayRuns = 0;
      for (int i = 0; i < m->m_ucInningsCount; ++i) {
        int r = std::max<int>(0, m->m_asRuns[i]);
        (MatchGetBattingTeam(m, i) == m->m_asTeam[0].m_iTeamId ? iHomeRuns : iAwayRuns) += r;
      }
      EXPECT_EQ(m->m_auAggregate[0], iHomeRuns);
      EXPECT_EQ(m->m_auAggregate[2], iAwayRuns);
    }
  }
}

// A striker expected to get out at 0 is out on the first ball he faces, whatever is drawn.
TEST_F(SimMatchTest, StrikerDueOutAtZeroIsOutFirstBall) {
  for (int iOvers : {-1, 50, 20}) {
    for (uint32_t uSeed = 1; uSeed <= 20; ++uSeed) {
      SimSetUpMatch(TEAM_ENGLAND, TEAM_INDIA, iOvers, iOvers == -1 ? 5 : 1, uSeed);
      MatchStartInningsCommon(0);
      CRICKETMATCH* m = MatchGetRecord();
      CalcAutoBowlAvg();
      m->m_asSimFactor[0] = 60;
      m->m_asSimFactor[1] = 0;
      MatchSimulateBall();
      EXPECT_NE(m->m_ucDismissal, 0) << iOvers << " seed " << uSeed;
      EXPECT_GE(m->m_ucOutBatsman, 1);
      EXPECT_LE(m->m_ucOutBatsman, 2);
      if (m->m_ucDismissal == OUT_RUNOUT) {
        EXPECT_EQ(m->m_usBallRuns, m->m_ucOutBatsman - 1);
      } else {
        EXPECT_EQ(m->m_ucOutBatsman, 1);
        EXPECT_EQ(m->m_usBallRuns, 0);
      }
    }
  }
}

// Each simulated over enters its bowler among his side's bowlers used once, however many
// balls it takes.
TEST_F(SimMatchTest, EachOverEntersItsBowlerAmongTheBowlersUsedOnce) {
  SimSetUpMatch(TEAM_ENGLAND, TEAM_INDIA, 50, 1, 7);
  MatchStartInningsCommon(0);
  CRICKETMATCH* m = MatchGetRecord();
  CalcAutoBowlAvg();
  CalcWhenBatsmanIsOut(1);
  CalcWhenBatsmanIsOut(2);
  m->m_asSimFactor[0] = 0;
  CalcRunRate();
  for (int iOver = 0; iOver < 12; ++iOver) {
    CRICKETPLAYER* pBowler = MatchGetBowler1(m);
    ASSERT_NE(pBowler, nullptr) << "over " << iOver;
    PendingCallsReset();
    MatchSimulateOver();
    ASSERT_GT(m->m_sOverBalls, 0) << "over " << iOver;
    const MATCHTEAM* pSide = MatchGetSide(m, m->m_iBowlingTeam);
    int iEntries = 0;
    for (const auto& asEntry : pSide->m_asBowlersUsed) iEntries += asEntry[0] == pBowler->m_usId ? 1 : 0;
    EXPECT_EQ(iEntries, 1) << "over " << iOver;
    if (m->m_asWickets[0] > 9) break;
    MatchChangeBowler();
  }
}

// The k-th pairing of the generated test nations: every nation meets every other in turn.
void NationsOfMatch(int k, int* piHome, int* piAway) {
  static const int kNations[] = {TEAM_AUSTRALIA, TEAM_ENGLAND, TEAM_INDIA, TEAM_NEW_ZEALAND, TEAM_PAKISTAN,
                                 TEAM_SOUTH_AFRICA, TEAM_SRI_LANKA, TEAM_WEST_INDIES, TEAM_ZIMBABWE};
  const int n = (int)(sizeof(kNations) / sizeof(kNations[0]));
  *piHome = kNations[k % n];
  *piAway = kNations[(k / n + 1 + k) % n];
  if (*piHome == *piAway) *piAway = kNations[(k + 1) % n];
}

// A thousand one-day internationals between the generated test nations: the median
// first-innings total lies between 200 and 300.
TEST_F(SimMatchTest, OneDayTotalsArePlausible) {
  std::vector<int> aiTotals;
  for (int k = 0; k < 1000; ++k) {
    int iHome, iAway;
    NationsOfMatch(k, &iHome, &iAway);
    SimSetUpMatch(iHome, iAway, 50, 1, 1000u + (uint32_t)k);
    MatchSimulateMatch();
    aiTotals.push_back(MatchGetRecord()->m_asRuns[0]);
  }
  std::sort(aiTotals.begin(), aiTotals.end());
  int iMedian = aiTotals[aiTotals.size() / 2];
  RecordProperty("median", iMedian);
  EXPECT_GE(iMedian, 200);
  EXPECT_LE(iMedian, 300);
  EXPECT_LT(aiTotals.front(), aiTotals.back());
}

// Sixty five-day tests between the generated test nations: most end in a result, and as in
// real Tests of the 2000s one in ten to one in three runs out of days; the median
// first-innings total is a test match's.
TEST_F(SimMatchTest, TestsBetweenNationsMostlyEndInAResult) {
  // Each test writes careers into the database: every one starts from the database as loaded.
  const int kMatches = 60;
  int iResults = 0;
  std::vector<int> aiFirst;
  for (int k = 0; k < kMatches; ++k) {
    int iHome, iAway;
    NationsOfMatch(k, &iHome, &iAway);
    ASSERT_TRUE(SimRestoreDemoDatabase());
    SimSetUpMatch(iHome, iAway, -1, 5, 7000u + (uint32_t)k);
    MatchSimulateMatch();
    const CRICKETMATCH* m = MatchGetRecord();
    if (m->m_iWinner != (uint32_t)kTeamNone) ++iResults;
    if (m->m_asRuns[1] >= 0) aiFirst.push_back(m->m_asRuns[0]);
  }
  SimRestoreDemoDatabase();
  RecordProperty("results", iResults);
  EXPECT_GE(iResults, kMatches * 2 / 3);
  EXPECT_LE(iResults, kMatches * 9 / 10);
  ASSERT_FALSE(aiFirst.empty());
  std::sort(aiFirst.begin(), aiFirst.end());
  const int iMedian = aiFirst[aiFirst.size() / 2];
  RecordProperty("median", iMedian);
  EXPECT_GE(iMedian, 250);
  EXPECT_LE(iMedian, 450);
}

// County attacks expect far more runs a wicket than the nations': four-day matches between
// the counties still end in a result more often than not, and some are drawn (real county
// seasons draw about two matches in five).
TEST_F(SimMatchTest, FourDayCountyMatchesMostlyEndInAResult) {
  static const int kCounties[] = {TEAM_DERBYSHIRE, TEAM_DURHAM,      TEAM_ESSEX,    TEAM_GLAMORGAN, TEAM_KENT,
                                  TEAM_LANCASHIRE, TEAM_MIDDLESEX,   TEAM_SOMERSET, TEAM_SURREY,    TEAM_SUSSEX,
                                  TEAM_WARWICKSHIRE, TEAM_YORKSHIRE};
  const int n = (int)(sizeof(kCounties) / sizeof(kCounties[0]));
  const int kMatches = 40;
  int iResults = 0;
  for (int k = 0; k < kMatches; ++k) {
    ASSERT_TRUE(SimRestoreDemoDatabase());
    SimSetUpMatch(kCounties[k % n], kCounties[(k + 1 + k / n) % n], -1, 4, 9000u + (uint32_t)k);
    MatchSimulateMatch();
    if (MatchGetRecord()->m_iWinner != (uint32_t)kTeamNone) ++iResults;
  }
  SimRestoreDemoDatabase();
  RecordProperty("results", iResults);
  EXPECT_GE(iResults, kMatches * 2 / 5);
  EXPECT_LE(iResults, kMatches * 9 / 10);
}

// How often a new batsman of a played match settles hardly depends on the attack: against a
// strong attack and a weak one alike about the same share of batsmen settle.
TEST_F(SimMatchTest, PlayedMatchSettleChanceHardlyDependsOnTheAttack) {
  for (int iOvers : {-1, 50}) {
    SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, iOvers, iOvers == -1 ? 5 : 1, 11);
    MatchStartInningsCommon(0);
    CRICKETMATCH* m = MatchGetRecord();
    m->m_iPlayMode = 1;
    const int kDraws = 2000;
    for (int iAttack : {28, 33, 40}) {
      m->m_sAutoBowlAverage = (int16_t)iAttack;
      int iSettled = 0;
      for (int i = 0; i < kDraws; ++i) {
        CalcWhenBatsmanIsOut(1);
        CRICKETPLAYER* b = FindBatterOfType(BATTER_STRIKER);
        ASSERT_NE(b, nullptr);
        iSettled += (int)((b->m_uSpecial >> 17) & 1u);
      }
      EXPECT_NEAR((double)iSettled / kDraws, kPlayedSettleChance, 0.04)
          << "overs " << iOvers << " attack " << iAttack << ": " << iSettled << " settled";
    }
  }
}

// The new batsman's out score and settle mark, drawn from one seed in a played match (play
// mode 1) and in a simulated one (2). A simulated match without an overs limit reads the
// attack as stronger and draws out scores at least a quarter lower; the settle mark, which
// only the played match reads, is the same in both; limited-overs matches draw the same.
TEST_F(SimMatchTest, SimulatedFiveDayMatchesDrawLowerOutScoresWithThePlayedMatchsSettleMark) {
  for (int iOvers : {-1, 50}) {
    int aiSum[2] = {0, 0};
    for (uint32_t uSeed = 1; uSeed <= 40; ++uSeed) {
      int aiW[2], aiMark[2];
      for (int iMode = 1; iMode <= 2; ++iMode) {
        SimSetUpMatch(TEAM_ENGLAND, TEAM_AUSTRALIA, iOvers, iOvers == -1 ? 5 : 1, uSeed);
        MatchStartInningsCommon(0);
        CRICKETMATCH* m = MatchGetRecord();
        m->m_iPlayMode = (uint32_t)iMode;
        CalcAutoBowlAvg();
        RpRandomSeedMT(uSeed);
        CalcWhenBatsmanIsOut(1);
        CRICKETPLAYER* b = FindBatterOfType(BATTER_STRIKER);
        ASSERT_NE(b, nullptr);
        aiW[iMode - 1] = m->m_asSimFactor[1];
        aiMark[iMode - 1] = (int)((b->m_uSpecial >> 17) & 1u);
        aiSum[iMode - 1] += aiW[iMode - 1];
      }
      SCOPED_TRACE(::testing::Message() << "overs " << iOvers << " seed " << uSeed);
      EXPECT_EQ(aiMark[0], aiMark[1]);
      if (iOvers != -1) EXPECT_EQ(aiW[0], aiW[1]);
    }
    if (iOvers == -1)
      EXPECT_LT(4 * aiSum[1], 3 * aiSum[0]) << "out scores: played " << aiSum[0] << ", simulated " << aiSum[1];
  }
}

}  // namespace
