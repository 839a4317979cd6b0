// Queries on the match record: innings figures, follow-on order, graph slots, scorecard
// searches and partnership shares.
#include <gtest/gtest.h>

#include <cstring>

#include "lib/match/record/record.h"

namespace {

// Checks the match record's queries on the one record that MatchGetRecord hands out. The fixture
// wipes and refills it before each test, because it is shared and FindBatterOfType takes no record
// argument. Each test then sets the few fields its query depends on. Two of the searches also
// write, giving a player the missing role or status, so the order of calls inside those tests
// matters.
constexpr uint32_t kHome = 7;    // England
constexpr uint32_t kAway = 13;   // India

class MatchQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m = MatchGetRecord();
    memset(m, 0, sizeof(*m));
    m->m_asTeam[0].m_iTeamId = kHome;
    m->m_asTeam[1].m_iTeamId = kAway;
    m->m_iFirstBattingTeam = kHome;
    for (int i = 0; i < kMatchInnings; ++i)
      for (int k = 0; k < kLineupSize; ++k) {
        // Ids encode their place: 2105 is bowling row 1, entry 5.
        m->m_asBatting[i][k].m_usId = (uint16_t)(1000 + i * 100 + k);
        m->m_asBowling[i][k].m_usId = (uint16_t)(2000 + i * 100 + k);
      }
  }
  CRICKETMATCH* m = nullptr;
};

TEST_F(MatchQueryTest, NegativeRunsReadAsNothingAndComplementedWicketsReadBack) {
  m->m_asRuns[0] = 250;
  m->m_asRuns[2] = -1;
  // Stores -8, the complement of 7; the getter turns it back with -1 - (-8) = 7.
  m->m_asWickets[0] = (int16_t)(-1 - 7);   // the match ran out of time at 7 down
  EXPECT_EQ(MatchGetInningsRuns(m, 0), 250);
  EXPECT_EQ(MatchGetInningsRuns(m, 2), 0);
  EXPECT_EQ(MatchGetInningsRuns(m, 4), 0);
  EXPECT_EQ(MatchGetInningsWickets(m, 0), 7);
  EXPECT_LT(m->m_asWickets[0], 0);   // the stored value still marks the ended match
  // An innings outside 0 to 3 reads as 0, as with index 4 above.
  EXPECT_EQ(MatchGetInningsWickets(m, -1), 0);
}

TEST_F(MatchQueryTest, BattingOrderHonoursTheFollowOn) {
  struct Case {
    uint8_t ucFollowOn;
    // With the follow-on the last two innings swap owners, so the away side bats twice running.
    uint32_t aiExpected[4];
  } kCases[] = {{0, {kHome, kAway, kHome, kAway}}, {1, {kHome, kAway, kAway, kHome}}};
  for (const Case& c : kCases) {
    m->m_ucFollowOn = c.ucFollowOn;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(MatchGetBattingTeam(m, i), c.aiExpected[i]) << "innings " << i;
      EXPECT_EQ(MatchGetBowlingTeam(m, i), c.aiExpected[i] == kHome ? kAway : kHome);
    }
  }
  // An index past the fourth innings still yields a team, here the side that batted first.
  EXPECT_EQ(MatchGetBattingTeam(m, 7), kHome);
}

TEST_F(MatchQueryTest, TeamInningsAndDeficitFollowTheInningsOwners) {
  m->m_ucFollowOn = 1;
  m->m_asRuns[0] = 400;   // home
  m->m_asRuns[1] = 150;   // away, follows on
  m->m_asRuns[2] = 180;   // away again
  m->m_asWickets[1] = 10;
  m->m_asWickets[2] = 4;
  m->m_cInnings = 2;
  EXPECT_EQ(MatchGetTeamInningsRuns(m, kAway, 0), 150);
  EXPECT_EQ(MatchGetTeamInningsRuns(m, kAway, 1), 180);
  EXPECT_EQ(MatchGetTeamInningsWickets(m, kAway, 1), 4);
  // Home's second innings is innings 3, which has no runs yet. Below, a third innings and an
  // unknown team also give 0.
  EXPECT_EQ(MatchGetTeamInningsRuns(m, kHome, 1), 0);
  EXPECT_EQ(MatchGetTeamInningsRuns(m, kAway, 2), 0);
  EXPECT_EQ(MatchGetTeamInningsRuns(m, 70, 0), 0);
  // Home's 400 against both away innings, 150 + 180, leaves 70.
  EXPECT_EQ(MatchGetDeficit(m), 400 - 330);
  EXPECT_EQ(MatchGetWicketsDown(m), 4);
  m->m_asWickets[2] = 10;
  // Ten wickets in the current innings are reported as 9, while 4 came back unchanged.
  EXPECT_EQ(MatchGetWicketsDown(m), 9);
}

TEST_F(MatchQueryTest, GraphSlotsFollowTheOrderWithoutFollowOn) {
  m->m_iFirstBattingTeam = kAway;
  m->m_ucFollowOn = 1;
  // innings: side of the team that would bat without a follow-on.
  const int aiSide[4] = {1, 0, 1, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(MatchGetGraphSideOfInnings(m, i), aiSide[i]);
    // Each side owns two neighbouring slots, so innings 0 to 3 use batting slots 2, 0, 3 and 1.
    EXPECT_EQ(MatchGetBattingGraphSlot(m, i), 2 * aiSide[i] + i / 2);
    EXPECT_EQ(MatchGetFieldingGraphSlot(m, i), 2 * (1 - aiSide[i]) + i / 2);
  }
  m->m_cInnings = 3;
  EXPECT_EQ(MatchGetGraphSide(m), 0);
}

TEST_F(MatchQueryTest, ScorecardSearchesAndTheKeeperFallback) {
  CRICKETPLAYER* pRow = m->m_asBowling[1];
  EXPECT_EQ(ScorecardFindPlayer(pRow, 2105), &pRow[5]);
  EXPECT_EQ(ScorecardFindPlayer(pRow, 0), nullptr);
  EXPECT_EQ(ScorecardFindPlayer(pRow, 1), nullptr);
  EXPECT_EQ(ScorecardFindPlayer(nullptr, 2105), nullptr);

  ScorecardSetRole(&pRow[0], FIELDROLE_BOWLING);
  ScorecardSetRole(&pRow[3], FIELDROLE_OTHER_END);
  EXPECT_EQ(ScorecardFindByType(pRow, FIELDROLE_OTHER_END, 0), &pRow[3]);
  // Nobody keeps wicket: the first entry without a role takes the gloves.
  EXPECT_EQ(ScorecardFindByType(pRow, FIELDROLE_KEEPER, 0), &pRow[1]);
  // The search itself stored the role, so the repeat below finds a real keeper.
  EXPECT_EQ(ScorecardGetRole(&pRow[1]), (uint32_t)FIELDROLE_KEEPER);
  EXPECT_EQ(ScorecardFindByType(pRow, FIELDROLE_KEEPER, 0), &pRow[1]);

  ScorecardSetStatus(&m->m_asBatting[1][6], OUT_CAUGHT);
  // The last argument picks what is matched: 0 the role, 1 the status. A dismissal nobody has
  // gives null, with no fallback.
  EXPECT_EQ(ScorecardFindByType(m->m_asBatting[1], OUT_CAUGHT, 1), &m->m_asBatting[1][6]);
  EXPECT_EQ(ScorecardFindByType(m->m_asBatting[1], OUT_LBW, 1), nullptr);
}

TEST_F(MatchQueryTest, FindBatterPromotesALoneNonStriker) {
  MatchSetBattingCard(m, 0);
  for (int k = 0; k < 3; ++k) ScorecardSetStatus(&m->m_asBatting[0][k], OUT_BOWLED);
  ScorecardSetStatus(&m->m_asBatting[0][4], BATTER_NONSTRIKER);
  // No entry is marked as striker, so the lone non-striker is returned and his stored status
  // changes with it.
  CRICKETPLAYER* p = FindBatterOfType(BATTER_STRIKER);
  ASSERT_EQ(p, &m->m_asBatting[0][4]);
  EXPECT_EQ(ScorecardGetStatus(p), (uint32_t)BATTER_STRIKER);
  EXPECT_EQ(FindBatterOfType(OUT_STUMPED), nullptr);
  // Entry 3 is the first whose status is still the zero left by the fixture.
  EXPECT_EQ(FindBatterOfType(BATTER_WAITING), &m->m_asBatting[0][3]);
}

TEST_F(MatchQueryTest, PartnershipSharesReadTheCurrentPartnership) {
  MatchSetBattingCard(m, 1);   // away bats in innings 1: graph side 1, slot 2
  m->m_cInnings = 1;
  MatchSetBatsman1(m, &m->m_asBatting[1][0]);
  MatchSetBatsman2(m, &m->m_asBatting[1][1]);
  // The byte just before the slot's rows must never be read for the first partnership.
  m->m_aucBatsmanShare[1][10][9] = 200;
  m->m_aucBatsmanShare[2][0][0] = 12;
  m->m_aucBatsmanShare[2][1][0] = 30;
  EXPECT_EQ(MatchGetPartnershipShares(m), 42);

  // The wickets down select the partnership: with three down, column 3 is read at positions 4 and
  // 1, giving 51 + 2 = 53.
  m->m_asWickets[1] = 3;
  MatchSetBatsman1(m, &m->m_asBatting[1][4]);
  m->m_aucBatsmanShare[2][4][3] = 51;
  m->m_aucBatsmanShare[2][1][3] = 2;
  EXPECT_EQ(MatchGetStrikerPosition(m), 4);
  EXPECT_EQ(MatchGetPartnershipShares(m), 53);

  // With one batsman missing the result is 0, not the other's 51.
  MatchSetBatsman2(m, nullptr);
  EXPECT_EQ(MatchGetPartnershipShares(m), 0);
}

TEST_F(MatchQueryTest, FieldWritesStayInsideTheirBits) {
  CRICKETPLAYER* p = &m->m_asBatting[0][0];
  PlayerFieldSet(p, matchfield::kRuns, 2047);
  // 2047 fills the field, so adding 1 must wrap to 0 without carrying into the overs.
  PlayerFieldSet(p, matchfield::kRuns, PlayerFieldGet(p, matchfield::kRuns) + 1);
  EXPECT_EQ(PlayerFieldGet(p, matchfield::kRuns), 0u);
  EXPECT_EQ(PlayerFieldGet(p, matchfield::kOvers), 0u);
  ScorecardSetStatus(p, OUT_RETIREDHURT);
  ScorecardSetRole(p, FIELDROLE_KEEPER);
  EXPECT_EQ(ScorecardGetStatus(p), (uint32_t)OUT_RETIREDHURT);
  EXPECT_EQ(ScorecardGetRole(p), (uint32_t)FIELDROLE_KEEPER);
  // Status and role were both written and read back, and the scratch bits must stay clear.
  EXPECT_EQ(PlayerFieldGet(p, matchfield::kScratch), 0u);
}

TEST_F(MatchQueryTest, HomeBattingFollowsTheCurrentInnings) {
  EXPECT_EQ(MatchIsHomeTeamBatting(m), 1);
  EXPECT_EQ(MatchIsHomeTeamBowling(m), 0);
  m->m_cInnings = 1;
  EXPECT_EQ(MatchIsHomeTeamBatting(m), 0);
  EXPECT_EQ(MatchIsHomeTeamBowling(m), 1);
  // Without a record the answer is 0, the same as when home is not batting.
  EXPECT_EQ(MatchIsHomeTeamBatting(nullptr), 0);
  MatchSetScoredRuns(m, 6);
  EXPECT_EQ(MatchGetScoredRuns(m), 6);
}

}  // namespace
