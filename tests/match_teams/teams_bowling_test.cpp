// The computer captain's bowling: quotas and spells, the last-six-overs rule, keeper
// replacement, and the change of ends.
#include <gtest/gtest.h>

#include <cstring>

#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/teams/teams.h"
#include "lib/system/game/game.h"
#include "tests/match_teams/fixture.h"

namespace {

class TeamsBowlingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesReset();
    memset(theGame()->apControllerPads, 0, sizeof(theGame()->apControllerPads));
    theGame()->pKeeperPlayer = nullptr;
    FixtureBuildDatabase();
  }
  CRICKETMATCH* Start(int iOvers) {
    FixtureStartMatch(iOvers);
    Services().aiRandom.clear();
    Services().iRandomNext = 0;
    return MatchGetRecord();
  }
};

TEST_F(TeamsBowlingTest, ThreeExpensiveOversOfSixStopTheLatestBowler) {
  CRICKETMATCH* m = Start(50);
  CRICKETPLAYER* pBowler = MatchGetBowler1(m);
  for (int iExpensive = 0; iExpensive <= 6; ++iExpensive) {
    for (int k = 0; k < kMatchRecentOvers; ++k) {
      m->m_asRecentBowlers[k] = (int16_t)pBowler->m_usId;
      m->m_aucRecentOverRuns[k] = k < iExpensive ? 9 : 8;
    }
    m->m_iRecentIndex = 2;
    EXPECT_EQ(MatchBowlerMayContinue(pBowler), iExpensive == 3 ? 0 : 1) << iExpensive;
  }
  m->m_asRecentBowlers[2] = 1;   // he did not bowl the latest over
  EXPECT_EQ(MatchBowlerMayContinue(pBowler), 1);
  EXPECT_EQ(MatchBowlerMayContinue(nullptr), 1);
}

TEST_F(TeamsBowlingTest, QuotaIsNeverExceededAndShrinksTheSpell) {
  CRICKETMATCH* m = Start(50);
  CRICKETPLAYER* pRow = m->m_asBowling[0];
  // Option 2 has bowled his ten overs; the draws keep landing on him.
  PlayerFieldSet(&pRow[8], matchfield::kOvers, 10);
  PlayerFieldSet(&pRow[7], matchfield::kOvers, 7);      // option 3: three overs left
  PlayerFieldSet(MatchGetBowler1(m), matchfield::kOvers, 6);
  Services().aiRandom = {0, 9, 14};   // spell draw (discarded, then 9 % 10 + 3), option 2
  MatchChooseNextBowler();
  EXPECT_EQ(MatchGetBowler2(m), &pRow[7]);
  // min(12, 2 x 3 left to him, 2 x 4 left to the bowler on + 1)
  EXPECT_EQ(m->m_ucSpellLeft, 6);

  for (int iTry = 0; iTry < 200; ++iTry) {
    MatchChooseNextBowler();
    CRICKETPLAYER* p = MatchGetBowler2(m);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p, &pRow[8]);
    EXPECT_NE(p, MatchGetBowler1(m));
    EXPECT_NE(ScorecardGetRole(p), (uint32_t)FIELDROLE_KEEPER);
  }
}

TEST_F(TeamsBowlingTest, EveryoneAtTheQuotaDoesNotHangTheCaptain) {
  CRICKETMATCH* m = Start(20);
  for (int k = 0; k < kLineupBowlers; ++k)
    PlayerFieldSet(MatchGetBowlerOption(m, k), matchfield::kOvers, 4);
  MatchChooseNextBowler();   // bounded: settles for somebody
  EXPECT_NE(MatchGetBowler2(m), nullptr);
  EXPECT_NE(MatchGetBowler2(m), MatchGetBowler1(m));
}

TEST_F(TeamsBowlingTest, UnlimitedMatchPicksAnotherBowler) {
  CRICKETMATCH* m = Start(-1);
  m->m_ucPitchKind = 2;
  // Draws: two for the spell, then option 0 (the bowler on), then option 3.
  Services().aiRandom = {0, 4, 0, 20};
  MatchChooseNextBowler();
  EXPECT_EQ(m->m_ucSpellLeft, 7);
  EXPECT_EQ(MatchGetBowler2(m), MatchGetBowlerOption(m, 3));
}

TEST_F(TeamsBowlingTest, SpinnerBowlsOnOnATurningPitch) {
  CRICKETMATCH* m = Start(-1);
  m->m_ucPitchKind = 4;   // dusty
  CRICKETPLAYER* pRow = m->m_asBowling[0];
  MatchSetBowler2(m, &pRow[5]);   // the off-spinner
  Services().aiRandom = {0, 0, 0x20};
  MatchChooseNextBowler();
  EXPECT_EQ(MatchGetBowler2(m), &pRow[5]);
}

TEST_F(TeamsBowlingTest, KeeperAmongTheOptionsIsReplaced) {
  CRICKETMATCH* m = Start(50);
  CRICKETPLAYER* pRow = m->m_asBowling[0];
  MATCHTEAM* pSide = &m->m_asTeam[1];
  MatchSetBowlerOption(m, 4, &pRow[6]);
  pSide->m_asBowlerIds[4] = (int16_t)pRow[6].m_usId;
  EXPECT_EQ(IsPlayerTheKeeper(pRow[6].m_usId), 1);
  EXPECT_EQ(IsPlayerTheKeeper(pRow[0].m_usId), 0);
  Services().aiZeroWeight = {pRow[3].m_usId};
  MatchChooseKeeper();
  // The last suitable entry that is neither the keeper nor a bowling option replaces him:
  // slot 3 is unsuitable, and the off-spinner (slot 5) is no longer an option.
  EXPECT_EQ(MatchGetBowlerOption(m, 4), &pRow[5]);
  EXPECT_EQ(pSide->m_asBowlerIds[4], pRow[5].m_usId);
  EXPECT_TRUE(MatchIsTeamBowler(pSide, pRow[5].m_usId));
  EXPECT_FALSE(MatchIsTeamBowler(pSide, pRow[6].m_usId));
  EXPECT_FALSE(MatchIsTeamBowler(nullptr, pRow[5].m_usId));
}

TEST_F(TeamsBowlingTest, EndsChangeEveryOver) {
  CRICKETMATCH* m = Start(50);
  CRICKETPLAYER* pBowler1 = MatchGetBowler1(m);
  CRICKETPLAYER* pBowler2 = MatchGetBowler2(m);
  CRICKETPLAYER* pStriker = MatchGetBatsman1(m);
  CRICKETPLAYER* pOther = MatchGetBatsman2(m);
  m->m_ucSpellLeft = 5;
  m->m_asSimFactor[1] = 30;
  m->m_asSimFactor[2] = 70;
  m->m_aucSinceBatTouch[0] = 4;
  MatchChangeBowler();
  EXPECT_EQ(m->m_ucSpellLeft, 4);
  EXPECT_EQ(Services().iCutSceneChanged, 0);
  EXPECT_EQ(MatchGetBowler1(m), pBowler2);
  EXPECT_EQ(MatchGetBowler2(m), pBowler1);
  EXPECT_EQ(ScorecardGetRole(pBowler2), (uint32_t)FIELDROLE_BOWLING);
  EXPECT_EQ(ScorecardGetRole(pBowler1), (uint32_t)FIELDROLE_OTHER_END);
  EXPECT_EQ(MatchGetBatsman1(m), pOther);
  EXPECT_EQ(ScorecardGetStatus(pOther), (uint32_t)BATTER_STRIKER);
  EXPECT_EQ(ScorecardGetStatus(pStriker), (uint32_t)BATTER_NONSTRIKER);
  EXPECT_EQ(m->m_asSimFactor[1], 70);
  EXPECT_EQ(m->m_aucSinceBatTouch[1], 4);
  EXPECT_EQ(Services().iSwapBatsmen, 1);
  EXPECT_EQ(Services().iSwapBowlerFielder, 1);
  ASSERT_EQ(Services().aiBowlersUsed.size(), 1u);
  EXPECT_EQ(Services().aiBowlersUsed[0], pBowler2->m_usId);

  // A tired bowler at the other end is changed.
  PlayerFieldSet(MatchGetBowler2(m), playerfield::kStamina, 5);
  MatchChangeBowler();
  EXPECT_EQ(Services().iCutSceneChanged, 1);
  EXPECT_EQ(Services().iSwapBatsmen, 2);
}

TEST_F(TeamsBowlingTest, MissingBatsmenAndBowlersAreSkipped) {
  CRICKETMATCH* m = Start(20);
  CRICKETPLAYER* pOther = MatchGetBatsman2(m);
  MatchSetBatsman1(m, nullptr);   // the last wicket has fallen
  MatchSwapBatsmen();
  EXPECT_EQ(MatchGetBatsman1(m), pOther);
  EXPECT_EQ(MatchGetBatsman2(m), nullptr);
  EXPECT_EQ(ScorecardGetStatus(pOther), (uint32_t)BATTER_STRIKER);

  MatchSetBowler2(m, nullptr);
  MatchSwapBowlers();
  EXPECT_EQ(MatchGetBowler1(m), nullptr);
  MatchSyncAllPlayers();
  MatchChangeBowler();   // the ends change again without touching the empty one
  EXPECT_NE(MatchGetBowler1(m), nullptr);
  EXPECT_EQ(MatchGetBowler2(m), nullptr);
}

}  // namespace
