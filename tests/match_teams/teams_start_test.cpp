// Starting a match between two sides of a small database: shirt numbers, play mode,
// elevens, keeper, bowling options and the opening pair.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/teams/teams.h"
#include "lib/system/game/game.h"
#include "tests/match_teams/fixture.h"
#include "tests/support/test_paths.h"

namespace {

// Starts matches from a small in-memory database and checks the shared match record that results.
// The record, game object, database tables and service log are global, so SetUp puts the log,
// pads, keeper pointer and database back before each fixture test. A test then starts a match,
// often edits the record and runs one start step again to see how that step reacts. The last test
// loads a generated database over the same tables and starts its sides against each other.
class TeamsStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesReset();
    memset(theGame()->apControllerPads, 0, sizeof(theGame()->apControllerPads));
    theGame()->pKeeperPlayer = nullptr;
    FixtureBuildDatabase();
  }
};

TEST_F(TeamsStartTest, MatchStartsWithLegalElevensKeeperAndOpeningBowlers) {
  // The fixture makes 50 overs a one-day match and -1 a five-day match without an over limit, so
  // both kinds of line-up are used.
  for (int iOvers : {50, -1}) {
    SCOPED_TRACE(iOvers);
    FixtureStartMatch(iOvers);
    CRICKETMATCH* m = MatchGetRecord();
    EXPECT_EQ(m->m_iPlayMode, 1u);   // nobody holds a controller: computer against computer
    EXPECT_EQ(m->m_ucLive, 1);
    EXPECT_EQ(theGame()->iStadiumId, 23);
    EXPECT_EQ(m->m_iStartBattingTeam, (uint32_t)kHomeTeam);
    EXPECT_EQ(m->m_iStartBowlingTeam, (uint32_t)kAwayTeam);

    for (int iRow = 0; iRow < 2; ++iRow) {
      // Side 0, the home team, bats first, so row 0 of the batting card is the home eleven and row
      // 0 of the bowling card the away eleven.
      CRICKETPLAYER* pRow = iRow == 0 ? m->m_asBatting[0] : m->m_asBowling[0];
      int iTeam = iRow == 0 ? kHomeTeam : kAwayTeam;
      std::set<int> ids;
      for (int k = 0; k < kLineupSize; ++k) {
        EXPECT_TRUE(TeamListHasPlayer(iTeam, pRow[k].m_usId)) << pRow[k].m_usId;
        ids.insert(pRow[k].m_usId);
        EXPECT_EQ(PlayerFieldGet(&pRow[k], matchfield::kPosition), (uint32_t)k);
        EXPECT_EQ(pRow[k].m_ucShirt, k + 1);   // batting position in the eleven's copies
      }
      // A set drops duplicates, so 11 ids mean that nobody was picked twice.
      EXPECT_EQ(ids.size(), 11u);
    }

    CRICKETPLAYER* pBowling = m->m_asBowling[0];
    int iKeepers = 0;
    for (int k = 0; k < kLineupSize; ++k)
      iKeepers += ScorecardGetRole(&pBowling[k]) == FIELDROLE_KEEPER;
    // The count catches a second keeper, and the next check that the role went to the right man.
    EXPECT_EQ(iKeepers, 1);
    EXPECT_EQ(ScorecardGetRole(&pBowling[6]), (uint32_t)FIELDROLE_KEEPER);

    // Bowling options follow the side's preference; the openers are the two fast men.
    const int kOptionSlots[kLineupBowlers] = {10, 9, 8, 7, 5, 4};
    for (int k = 0; k < kLineupBowlers; ++k)
      EXPECT_EQ(MatchGetBowlerOption(m, k), &pBowling[kOptionSlots[k]]);
    ASSERT_NE(MatchGetBowler1(m), nullptr);
    ASSERT_NE(MatchGetBowler2(m), nullptr);
    EXPECT_EQ(MatchGetBowler1(m), &pBowling[10]);
    EXPECT_EQ(MatchGetBowler2(m), &pBowling[9]);
    EXPECT_GE(PlayerFieldGet(MatchGetBowler1(m), playerfield::kBowlerType), 4u);
    EXPECT_GE(PlayerFieldGet(MatchGetBowler2(m), playerfield::kBowlerType), 4u);
    EXPECT_EQ(ScorecardGetRole(MatchGetBowler1(m)), (uint32_t)FIELDROLE_BOWLING);
    EXPECT_EQ(ScorecardGetRole(MatchGetBowler2(m)), (uint32_t)FIELDROLE_OTHER_END);
    EXPECT_EQ(FindBowlerOfType(FIELDROLE_BOWLING), MatchGetBowler1(m));
    EXPECT_EQ(MatchGetBatsman1(m), &m->m_asBatting[0][0]);
    EXPECT_EQ(MatchGetBatsman2(m), &m->m_asBatting[0][1]);

    if (iOvers == 50) {
      // Integer division makes this a check for an odd number: 9 gives 7 + 2 / 2 * 2 = 9 and
      // passes, while 8 gives 7 + 1 / 2 * 2 = 7 and fails.
      EXPECT_EQ(m->m_ucSpellLeft, 7 + (m->m_ucSpellLeft - 7) / 2 * 2);
      EXPECT_EQ(m->m_ucInningsCount, 2);
    } else {
      EXPECT_EQ(m->m_ucInningsCount, 4);
    }
  }
  // The log is not reset between the two starts, so these counts cover both of them.
  EXPECT_GT(Services().iFatigueReset, 0);
  EXPECT_GT(Services().iConfidenceReset, 0);
}

TEST_F(TeamsStartTest, ShortMatchSpellIsTwiceTheQuota) {
  FixtureStartMatch(20);
  // A bowler may bowl a fifth of the overs: 20 / 5 = 4, twice which is 8. Ten overs give 2 and so
  // 4.
  EXPECT_EQ(MatchGetRecord()->m_ucSpellLeft, 8);
  FixtureStartMatch(10);
  EXPECT_EQ(MatchGetRecord()->m_ucSpellLeft, 4);
}

TEST_F(TeamsStartTest, ShirtNumbersOutOfRangeOrTakenAreRenumbered) {
  FixtureStartMatch(50);
  CRICKETMATCH* m = MatchGetRecord();
  MATCHTEAM* pSide = &m->m_asTeam[1];
  // The start has already numbered slots 0 to 19 as 1 to 20. The edits below spoil some of those
  // numbers, and the second MatchInitForPlay has to repair them.
  pSide->m_asSquad[3].m_ucShirt = 25;   // out of range: squad position + 1
  pSide->m_asSquad[4].m_ucShirt = 0;
  pSide->m_asSquad[6].m_ucShirt = 7;    // his own: kept
  pSide->m_asSquad[12].m_ucShirt = 7;   // a second 7
  pSide->m_asSquad[15].m_ucShirt = 5;   // takes the 5 that slot 4 would have had
  MatchInitForPlay(m);
  EXPECT_EQ(pSide->m_asSquad[3].m_ucShirt, 4);
  EXPECT_EQ(pSide->m_asSquad[6].m_ucShirt, 7);
  EXPECT_EQ(pSide->m_asSquad[15].m_ucShirt, 5);
  std::set<int> numbers;
  for (int k = 0; k < kSquadSize; ++k) {
    int n = pSide->m_asSquad[k].m_ucShirt;
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 20);
    numbers.insert(n);
  }
  // Twenty different numbers from 1 to 20 use each exactly once. With slots 3, 6 and 15 holding 4,
  // 7 and 5, and the unedited slots keeping theirs, slots 4 and 12 must share 13 and 16; which
  // gets which is left open.
  EXPECT_EQ(numbers.size(), 20u);
  EXPECT_NE(pSide->m_asSquad[12].m_ucShirt, 7);
}

TEST_F(TeamsStartTest, PlayModeFollowsTheControllers) {
  FixtureStartMatch(20);
  CRICKETMATCH* m = MatchGetRecord();
  MatchSetupAssignController(1, 0);
  // Play mode and auto play are given values other than the expected 0, so the checks fail if the
  // call leaves them alone.
  m->m_iPlayMode = 2;
  m->m_ucLive = 0;
  m->m_eAutoPlay = 3;
  MatchInitForPlay(m);
  EXPECT_EQ(m->m_iPlayMode, 0u);
  EXPECT_EQ(m->m_ucLive, 0);   // a simulated match is not live
  EXPECT_EQ(m->m_eAutoPlay, 0u);
  // A null record must be tolerated; returning without a crash is the whole check.
  MatchInitForPlay(nullptr);
}

TEST_F(TeamsStartTest, KeeperAsFirstOptionOpensWithOptionsTwoAndOne) {
  FixtureStartMatch(50);
  CRICKETMATCH* m = MatchGetRecord();
  CRICKETPLAYER* pRow = m->m_asBowling[0];
  // The options now run slot 6, 9, 8 and so on. The keeper cannot bowl, so option 2 (slot 8) takes
  // the first end and option 1 (slot 9) keeps the second. Slot 10 opened in the fixture's start
  // but is no longer an option, so his old role has to be cleared.
  MatchSetBowlerOption(m, 0, &pRow[6]);   // the keeper
  MatchSetUpBowlers(m);
  EXPECT_EQ(MatchGetBowler1(m), MatchGetBowlerOption(m, 2));
  EXPECT_EQ(MatchGetBowler2(m), MatchGetBowlerOption(m, 1));
  EXPECT_EQ(ScorecardGetRole(&pRow[6]), (uint32_t)FIELDROLE_KEEPER);
  EXPECT_EQ(ScorecardGetRole(&pRow[10]), (uint32_t)FIELDROLE_NONE);   // no stale opener

  MatchSetBowlerOption(m, 0, &pRow[10]);
  // With the keeper second, option 0 (slot 10) stays at the first end and option 2 (slot 8) takes
  // the other.
  MatchSetBowlerOption(m, 1, &pRow[6]);
  MatchSetUpBowlers(m);
  EXPECT_EQ(MatchGetBowler1(m), MatchGetBowlerOption(m, 0));
  EXPECT_EQ(MatchGetBowler2(m), MatchGetBowlerOption(m, 2));

  // The bowler of the last ball does not open at once: the pair changes places.
  MatchSetLastBowler(m, &pRow[10]);
  MatchSetUpBowlers(m);
  EXPECT_EQ(MatchGetBowler1(m), MatchGetBowlerOption(m, 2));
  EXPECT_EQ(MatchGetBowler2(m), MatchGetBowlerOption(m, 0));
}

TEST_F(TeamsStartTest, AbsentBowlingOptionsAreSkipped) {
  // Two of the side's bowlers are not in the eleven.
  CRICKETTEAMLIST* pList = TeamListGetById(kAwayTeam);
  // Squad slot 15 belongs to the side but not to the eleven, which is slots 0 to 10, and id 0
  // names nobody. Both edits must come before the start, which fills the options from this list.
  pList->m_ausOneDayBowlers[0][0] = (uint16_t)FixtureId(kAwayTeam, 15);
  pList->m_ausOneDayBowlers[0][2] = 0;
  FixtureStartMatch(50);
  CRICKETMATCH* m = MatchGetRecord();
  EXPECT_EQ(MatchGetBowlerOption(m, 0), nullptr);
  EXPECT_EQ(MatchGetBowlerOption(m, 2), nullptr);
  ASSERT_NE(MatchGetBowler1(m), nullptr);
  ASSERT_NE(MatchGetBowler2(m), nullptr);
  EXPECT_NE(MatchGetBowler1(m), MatchGetBowler2(m));
  EXPECT_EQ(MatchGetBowler2(m), MatchGetBowlerOption(m, 1));
  // Options 0 and 2 are empty, so the first two usable ones are 1 (slot 9) and 3 (slot 7), and the
  // later one gets the first end.
  EXPECT_EQ(MatchGetBowler1(m), MatchGetBowlerOption(m, 3));

  // The captain's draws land on absent options first, then on the bowler already on,
  // whose next free option takes the ball.
  Services().aiRandom = {0, 5, 0, 14, 20};
  Services().iRandomNext = 0;
  MatchChooseNextBowler();
  EXPECT_EQ(MatchGetBowler2(m), MatchGetBowlerOption(m, 4));
  EXPECT_EQ(m->m_ucSpellLeft, 8);
}

TEST_F(TeamsStartTest, SyncPlacesKeeperFieldersAndModels) {
  FixtureStartMatch(20);
  CRICKETMATCH* m = MatchGetRecord();
  // Clearing the log makes the indexes below count from the first model that this sync places.
  Services().asModelSync.clear();
  MatchSyncAllPlayers();
  CRICKETPLAYER* pRow = m->m_asBowling[0];
  EXPECT_EQ(theGame()->pKeeperPlayer, &pRow[6]);
  std::set<CRICKETPLAYER*> fielders;
  // Eleven men less the keeper and the bowler on leave nine fielders. The set below shows that no
  // one fills two places.
  for (int f = 0; f < kMatchFielders; ++f) {
    CRICKETPLAYER* p = MatchGetFielderEntry(f);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p, &pRow[6]);
    EXPECT_NE(p, MatchGetBowler1(m));
    fielders.insert(p);
  }
  EXPECT_EQ(fielders.size(), 9u);
  EXPECT_TRUE(fielders.count(MatchGetBowler2(m)));   // the other bowler fields
  // Two batsmen, the bowler, the keeper and nine fielders make 13 entries. Their order matters
  // here, because the checks below go by index.
  ASSERT_GE(Services().asModelSync.size(), 13u);
  EXPECT_EQ(Services().asModelSync[0], std::make_pair(0, (int)m->m_asBatting[0][0].m_usId));
  EXPECT_EQ(Services().asModelSync[1], std::make_pair(1, (int)m->m_asBatting[0][1].m_usId));
  EXPECT_EQ(Services().asModelSync[2], std::make_pair(258, (int)MatchGetBowler1(m)->m_usId));
  EXPECT_EQ(Services().asModelSync[3], std::make_pair(780, (int)pRow[6].m_usId));
  // Entries 4 to 12 are the nine fielders, with ids running from 515 to 523; just the two ends of
  // the run are checked.
  EXPECT_EQ(Services().asModelSync[4].first, 515);
  EXPECT_EQ(Services().asModelSync[12].first, 523);
  // These counters run from SetUp, so a call made during the start would count here too.
  EXPECT_EQ(Services().iReach, 1);
  EXPECT_EQ(Services().iUmpires, 1);
  EXPECT_EQ(Services().iShirtNumbers, 1);
}

}  // namespace

namespace {

// The generated demo database: every team must be able to take the field against another
// for both kinds of match.
TEST(TeamsDemoDatabase, EveryGeneratedSideStartsAMatch) {
  std::string sPath = std::string(TestBuildDir()) + "/packroot/Frontend/cricket.0.0.10.0.cdf";
  std::ifstream sFile(sPath, std::ios::binary);
  ASSERT_TRUE(sFile) << "no generated database at " << sPath;
  std::vector<char> image((std::istreambuf_iterator<char>(sFile)), std::istreambuf_iterator<char>());
  // The casts below trust fixed offsets: 4 bytes, then the player table, then the team lists. A
  // file of another size would put the lists in the wrong place or beyond the buffer.
  ASSERT_EQ(image.size(), kPlayerDbFileSize);
  const auto* pPlayers = reinterpret_cast<const CRICKETPLAYER*>(image.data() + 4);
  const auto* pLists = reinterpret_cast<const CRICKETTEAMLIST*>(image.data() + 4 + kPlayerDbPlayersSize);
  // Validation comes before the copy, so a bad image stops the test without touching the live
  // tables.
  ASSERT_EQ(PlayerDbValidate(pPlayers, pLists, "demo database"), 1);
  memcpy(PlayerDbGetTable(), pPlayers, kPlayerDbPlayersSize);
  memcpy(TeamListGetTable(), pLists, kPlayerDbListsSize);

  // This test has no fixture class, so it clears the log and the controllers itself.
  ServicesReset();
  memset(theGame()->apControllerPads, 0, sizeof(theGame()->apControllerPads));
  // Lists 61 to 63 and 65 to 67 keep the user's created and replaced players: no side.
  auto IsRosterList = [](int t) { return (t >= 61 && t <= 63) || (t >= 65 && t <= 67); };
  for (int iHome = 0; iHome < kTeamCount; ++iHome) {
    if (IsRosterList(iHome)) continue;
    // The opponent is the next list that holds a side, wrapping to 0 at the end: list 60 skips 61
    // to 63 and meets 64. Each side therefore plays once at home and once away in each kind of
    // match.
    int iAway = (iHome + 1) % kTeamCount;
    while (IsRosterList(iAway)) iAway = (iAway + 1) % kTeamCount;
    for (int iOvers : {50, -1}) {
      // The trace names the pairing in a failure message, which would otherwise not show which
      // pass of the loops it came from.
      SCOPED_TRACE(::testing::Message() << iHome << " v " << iAway << " overs " << iOvers);
      MatchSetupReset();
      MatchSetupSetTeam(0, iHome);
      MatchSetupSetTeam(1, iAway);
      MatchSetupSetOvers(iOvers);
      MatchSetupSetDays(iOvers == -1 ? 5 : 1);
      CRICKETMATCH* m = MatchGetRecord();
      // The record still holds the previous pairing, so it is zeroed before the new set-up is
      // copied in. The steps then follow FixtureStartMatch as far as the opening bowlers, without
      // choosing a stadium or batsmen.
      memset(m, 0, sizeof(*m));
      MatchSetupSyncToMatch(m);
      MatchInitForPlay(m);
      MatchSetBattingCard(m, 0);
      MatchSetBowlingCard(m, 0);
      InitialiseTeamSpaces();
      MatchSetUpBowlers(m);

      for (CRICKETPLAYER* pRow : {m->m_asBatting[0], m->m_asBowling[0]}) {
        std::set<int> ids;
        for (int k = 0; k < kLineupSize; ++k) {
          // A single 0 would still count as a distinct id in the set, so empty places are checked
          // separately.
          EXPECT_NE(pRow[k].m_usId, 0);
          ids.insert(pRow[k].m_usId);
        }
        EXPECT_EQ(ids.size(), 11u);
      }
      CRICKETPLAYER* pRow = m->m_asBowling[0];
      int iKeepers = 0;
      for (int k = 0; k < kLineupSize; ++k) iKeepers += ScorecardGetRole(&pRow[k]) == FIELDROLE_KEEPER;
      EXPECT_EQ(iKeepers, 1);

      // The openers are the side's first two bowling options that do not keep wicket.
      std::vector<CRICKETPLAYER*> preferred;
      for (int k = 0; k < kLineupBowlers; ++k) {
        CRICKETPLAYER* p = MatchGetBowlerOption(m, k);
        if (p && ScorecardGetRole(p) != FIELDROLE_KEEPER) preferred.push_back(p);
      }
      // This has to be an ASSERT, because preferred[0] and preferred[1] are read below.
      ASSERT_GE(preferred.size(), 2u);
      CRICKETPLAYER* pB1 = MatchGetBowler1(m);
      CRICKETPLAYER* pB2 = MatchGetBowler2(m);
      ASSERT_NE(pB1, nullptr);
      ASSERT_NE(pB2, nullptr);
      EXPECT_NE(pB1, pB2);
      // Either order is accepted, since a keeper among the first options can put the later bowler
      // at the first end, as with options 2 and 1 in the keeper test above.
      EXPECT_TRUE((pB1 == preferred[0] && pB2 == preferred[1]) ||
                  (pB1 == preferred[1] && pB2 == preferred[0]));
      EXPECT_LE(PlayerFieldGet(pB1, playerfield::kBowlerType), 9u);
    }
  }
}

}  // namespace
