// The demo database that datagen writes: its size and determinism, that it loads, and that
// every team is a cricket side the match can use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/pack/pack.h"
#include "tools/datagen/datagen.h"
#include "tools/packbuild/packwrite.h"
#include "tests/support/file_bytes.h"

namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& sPath) { return FileBytes<std::vector<uint8_t>>(sPath); }

const std::filesystem::path kGenerated = "gen/Frontend/cricket.0.0.10.0.cdf";

// Generated once, loaded through a pack once, for the whole program.
class GeneratedDatabase : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::filesystem::remove_all("gen");
    ASSERT_EQ(DgGenerateDatabase("gen"), 1);
    s_aucFile = ReadAll(kGenerated);
    std::string sError;
    ASSERT_TRUE(PackWriteMembers({{"\\Frontend\\cricket.0.0.10.0.cdf", s_aucFile}}, "gen.gob", &sError))
        << sError;
  }
  void SetUp() override {
    ASSERT_EQ(hpf_install("gen.gob"), 1);
    ASSERT_EQ(PlayerDbLoad(PACK_DATA_ROOT "\\Frontend\\cricket.0.0.10.0.cdf"), kPlayerDbOk);
    hpf_shutdown();
  }

  static std::vector<uint8_t> s_aucFile;
};

std::vector<uint8_t> GeneratedDatabase::s_aucFile;

int Pct(const CRICKETPLAYER* p, PLAYERFIELD f) { return PlayerRatingToPercent(static_cast<int>(PlayerFieldGet(p, f))); }
int BatPct(const CRICKETPLAYER* p) { return Pct(p, playerfield::kBattingSkill); }
bool IsKeeper(const CRICKETPLAYER* p) { return PlayerFieldGet(p, playerfield::kFieldPos1) == kFieldWicketKeeper; }

struct LINEUP {
  const char* pszKind;
  const uint16_t* pausIds;
  const uint16_t* pausBowlers;
  int bMultiDay;
  int iIndex;
};

// The lists that keep the user's created players (61 to 63) and the players they replaced
// (65 to 67): empty in the generated database.
bool IsRosterList(int t) { return (t >= 61 && t <= 63) || (t >= 65 && t <= 67); }

std::vector<LINEUP> LineupsOf(const CRICKETTEAMLIST* p) {
  return {{"test", p->m_ausMultiDayLineup[0], p->m_ausMultiDayBowlers[0], 1, 0},
          {"test on tour", p->m_ausMultiDayLineup[1], p->m_ausMultiDayBowlers[1], 1, 1},
          {"test, dusty pitch", p->m_ausMultiDayLineup[2], p->m_ausMultiDayBowlers[2], 1, 2},
          {"one-day", p->m_ausOneDayLineup[0], p->m_ausOneDayBowlers[0], 0, 0},
          {"one-day on tour", p->m_ausOneDayLineup[1], p->m_ausOneDayBowlers[1], 0, 1}};
}

}  // namespace

TEST_F(GeneratedDatabase, IsExactlyOneDatabaseFileAndTheSameEveryRun) {
  ASSERT_EQ(s_aucFile.size(), 761044u);
  uint32_t uVersion;
  memcpy(&uVersion, s_aucFile.data(), 4);
  EXPECT_EQ(uVersion & 0xff00u, 0x0a00u);
  std::filesystem::remove_all("gen2");
  ASSERT_EQ(DgGenerateDatabase("gen2"), 1);
  EXPECT_TRUE(ReadAll("gen2/Frontend/cricket.0.0.10.0.cdf") == s_aucFile);
}

TEST_F(GeneratedDatabase, EveryTeamHasASquadOfTwentyWithAKeeperAndACaptain) {
  std::set<int> aiSeen;
  for (int t = 0; t < kTeamCount; ++t) {
    SCOPED_TRACE(TeamGetById(t)->m_pszName);
    const CRICKETTEAMLIST* pList = TeamListGetById(t);
    ASSERT_NE(pList, nullptr);
    if (IsRosterList(t)) {
      for (uint16_t usId : pList->m_ausSquad) EXPECT_EQ(usId, 0);
      continue;
    }
    int iKeepers = 0;
    for (uint16_t usId : pList->m_ausSquad) {
      const CRICKETPLAYER* p = PlayerDbFindById(usId);
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(aiSeen.insert(usId).second) << "player in two squads";
      EXPECT_LT(PlayerFieldGet(p, playerfield::kBowlerType), kBowlerTypeCount);
      EXPECT_EQ(p->m_uInjury, 0u);
      iKeepers += IsKeeper(p);
      if (TeamGetNationBit(t) != kNationNone) {
        EXPECT_EQ(p->m_uNation, TeamGetNationBit(t));
      }
    }
    EXPECT_EQ(iKeepers, 2);
    EXPECT_TRUE(TeamListHasPlayer(t, pList->m_usCaptainId));
  }
}

TEST_F(GeneratedDatabase, EveryTeamFieldsALegalElevenForEveryKindOfMatch) {
  std::unique_ptr<MATCHTEAM> pSide(new MATCHTEAM);
  for (int t = 0; t < kTeamCount; ++t) {
    if (IsRosterList(t)) continue;
    for (const LINEUP& l : LineupsOf(TeamListGetById(t))) {
      SCOPED_TRACE(std::string(TeamGetById(t)->m_pszName) + ", " + l.pszKind);
      std::set<int> aiXI;
      int iKeepers = 0;
      for (int i = 0; i < kLineupSize; ++i) {
        EXPECT_TRUE(TeamListHasPlayer(t, l.pausIds[i])) << "position " << i + 1;
        aiXI.insert(l.pausIds[i]);
        const CRICKETPLAYER* p = PlayerDbFindById(l.pausIds[i]);
        ASSERT_NE(p, nullptr);
        iKeepers += IsKeeper(p);
      }
      EXPECT_EQ(aiXI.size(), 11u);
      EXPECT_EQ(iKeepers, 1);
      EXPECT_EQ(aiXI.count(TeamListGetById(t)->m_usCaptainId), 1u) << "captain not playing";

      // Six distinct bowling options from the eleven; the first five are front-line bowlers,
      // each better with the ball than any of the top three batsmen.
      std::set<int> aiBowlers(l.pausBowlers, l.pausBowlers + kLineupBowlers);
      EXPECT_EQ(aiBowlers.size(), 6u);
      int iBestTopThree = 0;
      for (int i = 0; i < 3; ++i) iBestTopThree = std::max(iBestTopThree, PlayerGetRating(PlayerDbFindById(l.pausIds[i])));
      for (int b = 0; b < kLineupBowlers; ++b) {
        EXPECT_EQ(aiXI.count(l.pausBowlers[b]), 1u) << "bowler " << b << " not playing";
        const CRICKETPLAYER* p = PlayerDbFindById(l.pausBowlers[b]);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(IsKeeper(p));
        if (b < 5) {
          EXPECT_GT(PlayerGetRating(p), iBestTopThree) << "bowler " << b;
        }
      }

      // A balanced order: specialists at the top, the tail at the bottom. The tail's skill
      // follows the side's strength less than the top order's, so in the weakest sides the
      // two lie closest.
      int iTop = 0, iTail = 0;
      for (int i = 0; i < 6; ++i) iTop += BatPct(PlayerDbFindById(l.pausIds[i]));
      for (int i = 7; i < 11; ++i) iTail += BatPct(PlayerDbFindById(l.pausIds[i]));
      EXPECT_GE(iTop / 6, iTail / 4 + 10);
      for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(PlayerFieldGet(PlayerDbFindById(l.pausIds[i]), playerfield::kBatPositionClass), kBatOpener);
      }
      for (int i = 7; i < 11; ++i) {
        EXPECT_GE(PlayerFieldGet(PlayerDbFindById(l.pausIds[i]), playerfield::kBatPositionClass), kBatLowerOrder);
      }

      // The match side built from it: eleven fit players, a specialist keeper.
      CRICKETTEAMLIST sCopy = *TeamListGetById(t);
      memset(pSide.get(), 0, sizeof(MATCHTEAM));
      MatchTeamBuild(pSide.get(), &sCopy, l.iIndex, l.bMultiDay);
      int iRoleKeepers = 0;
      for (int i = 0; i < kLineupSize; ++i) {
        const CRICKETPLAYER& c = pSide->m_asPlaying[i];
        EXPECT_EQ(c.m_usId, l.pausIds[i]);
        if (PlayerFieldGet(&c, playerfield::kFieldRole) == kRoleWicketKeeper) {
          ++iRoleKeepers;
          EXPECT_TRUE(IsKeeper(&c));
        }
      }
      EXPECT_EQ(iRoleKeepers, 1);
    }
  }
}

TEST_F(GeneratedDatabase, TestNationsAreStrongerThanASidesAndInvitationalSides) {
  const int kTestNations[] = {0, 1, 7, 13, 23, 27, 30, 32, 39, 43};
  int iWeakestNation = 100;
  for (int t : kTestNations) iWeakestNation = std::min<int>(iWeakestNation, TeamListGetById(t)->m_aucRatings[0]);
  for (int t = TEAM_AUSTRALIA_A; t <= TEAM_CHANCELLORS_XI; ++t) {
    EXPECT_LT(TeamListGetById(t)->m_aucRatings[0], iWeakestNation) << TeamGetById(t)->m_pszName;
  }
  // The ratings shown are percents.
  for (int t = 0; t < kTeamCount; ++t) {
    for (int r = 0; r < 4; ++r) EXPECT_LE(TeamListGetById(t)->m_aucRatings[r], 100);
  }
  EXPECT_GT(TeamListGetById(TEAM_AUSTRALIA)->m_aucRatings[0], TeamListGetById(TEAM_NETHERLANDS)->m_aucRatings[0] + 20);
}

TEST_F(GeneratedDatabase, CareersAgreeWithThemselvesAndWithTheRatings) {
  const PLAYERFIELD kAverage[4] = {playerfield::kAverageTest, playerfield::kAverageOdi,
                                   playerfield::kAverageFirstClass, playerfield::kAverageOneDay};
  const PLAYERFIELD kBowlAverage[4] = {playerfield::kBowlAverageTest, playerfield::kBowlAverageOdi,
                                       playerfield::kBowlAverageFirstClass, playerfield::kBowlAverageOneDay};
  double dTopAverage = 0, dTailAverage = 0, dStrongBowl = 0, dWeakBowl = 0;
  int iTop = 0, iTail = 0, iStrong = 0, iWeak = 0;
  for (int i = 0; i < kPlayerDbCount; ++i) {
    const CRICKETPLAYER* p = &PlayerDbGetTable()[i];
    if (p->m_usId == 0) continue;
    SCOPED_TRACE(p->m_szName);
    for (int f = 0; f < 4; ++f) {
      const CAREERBLOCK& b = p->m_asCareer[f];
      EXPECT_LE(b.m_usNotOuts, b.m_usInnings);
      EXPECT_LE(b.m_ucHundreds * 100 + b.m_ucFifties * 50, b.m_usRuns);
      const int iOuts = b.m_usInnings - b.m_usNotOuts;
      if (iOuts > 0) {
        EXPECT_EQ(PlayerFieldGet(p, kAverage[f]), static_cast<uint32_t>(std::lround(double(b.m_usRuns) / iOuts)));
      }
      if (b.m_usWickets > 0) {
        EXPECT_EQ(PlayerFieldGet(p, kBowlAverage[f]),
                  static_cast<uint32_t>(std::lround(double(b.m_usRunsConceded) / b.m_usWickets)));
      }
    }
    // Tests are first-class matches and one-day internationals one-day matches.
    const CAREERBLOCK& t = p->m_asCareer[kMatchTypeTest];
    const CAREERBLOCK& fc = p->m_asCareer[kMatchTypeFirstClass];
    EXPECT_LE(t.m_usInnings, fc.m_usInnings);
    EXPECT_LE(t.m_usRuns, fc.m_usRuns);
    EXPECT_LE(t.m_usWickets, fc.m_usWickets);
    EXPECT_LE(p->m_asCareer[kMatchTypeOdi].m_usRuns, p->m_asCareer[kMatchTypeOneDay].m_usRuns);
    EXPECT_GT(fc.m_usInnings + p->m_asCareer[kMatchTypeOneDay].m_usInnings, 0);
    EXPECT_LE(std::abs(PlayerFieldGetSigned(p, playerfield::kHighScoreFirstClass)), 400);
    EXPECT_GE(std::abs(PlayerFieldGetSigned(p, playerfield::kHighScoreFirstClass)),
              PlayerFieldGet(p, playerfield::kAverageFirstClass) > 0 ? 1 : 0);

    const uint32_t uClass = PlayerFieldGet(p, playerfield::kBatPositionClass);
    const double dAverage = PlayerFieldGet(p, playerfield::kAverageFirstClass);
    if (uClass <= kBatMiddleOrder) dTopAverage += dAverage, ++iTop;
    if (uClass == kBatTailEnder) dTailAverage += dAverage, ++iTail;
    if (fc.m_usWickets >= 20) {
      const double dBowl = PlayerFieldGet(p, playerfield::kBowlAverageFirstClass);
      if (PlayerGetRating(p) >= 70) dStrongBowl += dBowl, ++iStrong;
      if (PlayerGetRating(p) < 50) dWeakBowl += dBowl, ++iWeak;
    }
  }
  ASSERT_GT(iTop, 0);
  ASSERT_GT(iTail, 0);
  ASSERT_GT(iStrong, 0);
  ASSERT_GT(iWeak, 0);
  EXPECT_GT(dTopAverage / iTop, 25.0);
  EXPECT_LT(dTailAverage / iTail, 15.0);
  EXPECT_LT(dStrongBowl / iStrong, 32.0);
  EXPECT_GT(dWeakBowl / iWeak, 40.0);
}

// What the match expects of the test nations' players against international opposition
// (the strictest level): runs per dismissal for batsmen, runs per wicket for bowlers, as the
// five-day eleven's roles made them in the 2000s.
TEST_F(GeneratedDatabase, TestNationsExpectTestAveragesByRole) {
  // Squad slots: three openers, five middle-order batsmen, two keepers, three all-rounders,
  // four pace bowlers, three spinners.
  struct ROLE {
    const char* pszName;
    int iFirst, iLast;     // squad slots
    int iStrongLow, iStrongHigh;  // median expected average for the eight stronger nations
    int iWeakLow, iWeakHigh;      // and for Zimbabwe and Bangladesh
  };
  const ROLE kRoles[] = {
      {"openers and middle order", 0, 7, 36, 56, 20, 35},
      {"keepers", 8, 9, 26, 42, 12, 32},
      {"all-rounders", 10, 12, 22, 38, 10, 30},
      {"bowlers", 13, 19, 6, 20, 2, 16},
  };
  const int kStrong[] = {TEAM_AUSTRALIA, TEAM_ENGLAND, TEAM_INDIA, TEAM_NEW_ZEALAND,
                         TEAM_PAKISTAN, TEAM_SOUTH_AFRICA, TEAM_SRI_LANKA, TEAM_WEST_INDIES};
  const int kWeak[] = {TEAM_ZIMBABWE, TEAM_BANGLADESH};
  auto Median = [](std::vector<int> ai) {
    std::sort(ai.begin(), ai.end());
    return ai[ai.size() / 2];
  };
  auto BowlAverage = [](uint16_t usId) {
    return PlayerRatingToBowlingAverage(PlayerGetRating(PlayerDbFindById(usId)), 0);
  };
  auto RoleMedian = [&](int t, const ROLE& r) {
    std::vector<int> ai;
    for (int k = r.iFirst; k <= r.iLast; ++k) {
      const CRICKETPLAYER* p = PlayerDbFindById(TeamListGetById(t)->m_ausSquad[k]);
      ai.push_back(PlayerRatingToBattingAverage(BatPct(p), 0));
    }
    return Median(ai);
  };
  for (const ROLE& r : kRoles) {
    SCOPED_TRACE(r.pszName);
    for (int t : kStrong) {
      const int iMedian = RoleMedian(t, r);
      EXPECT_GE(iMedian, r.iStrongLow) << TeamGetById(t)->m_pszName;
      EXPECT_LE(iMedian, r.iStrongHigh) << TeamGetById(t)->m_pszName;
    }
    for (int t : kWeak) {
      const int iMedian = RoleMedian(t, r);
      EXPECT_GE(iMedian, r.iWeakLow) << TeamGetById(t)->m_pszName;
      EXPECT_LE(iMedian, r.iWeakHigh) << TeamGetById(t)->m_pszName;
    }
  }
  // The top order of the strongest side outscores that of the weakest.
  EXPECT_GT(RoleMedian(TEAM_AUSTRALIA, kRoles[0]), RoleMedian(TEAM_BANGLADESH, kRoles[0]) + 15);

  // Bowling, on the match's scale (a few runs a wicket above real figures, see the role
  // shapes): each stronger nation's best bowler of the five-day attack expects 22-40 runs a
  // wicket (the weakest of them has no bowler of the first rank), and its attack as a whole
  // 28-42; the two weaker nations' best 33 or more.
  for (int t : kStrong) {
    SCOPED_TRACE(TeamGetById(t)->m_pszName);
    std::vector<int> ai;
    for (int b = 0; b < 5; ++b) {
      ai.push_back(BowlAverage(TeamListGetById(t)->m_ausMultiDayBowlers[0][b]));
    }
    EXPECT_GE(*std::min_element(ai.begin(), ai.end()), 22);
    EXPECT_LE(*std::min_element(ai.begin(), ai.end()), 40);
    EXPECT_GE(Median(ai), 28);
    EXPECT_LE(Median(ai), 42);
  }
  for (int t : kWeak) {
    SCOPED_TRACE(TeamGetById(t)->m_pszName);
    for (int b = 0; b < 5; ++b) {
      EXPECT_GE(BowlAverage(TeamListGetById(t)->m_ausMultiDayBowlers[0][b]), 33);
    }
  }
}

TEST_F(GeneratedDatabase, NamesAreInventedShortAndUnique) {
  std::set<std::string> asNames;
  int iUsed = 0;
  for (int i = 0; i < kPlayerDbCount; ++i) {
    const CRICKETPLAYER* p = &PlayerDbGetTable()[i];
    if (p->m_usId == 0) {
      EXPECT_EQ(p->m_szName[0], 0);
      EXPECT_EQ(p->m_uNation, kNationNone);
      continue;
    }
    ++iUsed;
    const std::string sName(p->m_szName);
    EXPECT_GE(sName.size(), 4u);
    EXPECT_LE(sName.size(), 15u);
    for (char c : sName) EXPECT_TRUE(c >= ' ' && c <= '~') << sName;
    EXPECT_TRUE(asNames.insert(sName).second) << sName;
  }
  EXPECT_EQ(iUsed, (kTeamCount - 6) * kSquadSize) << "no players for the six roster lists";
}
