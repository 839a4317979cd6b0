// End of over, innings and match: declarations, the decided and end tests, the follow-on,
// the change of innings and the aggregates.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/plugin/random/random.h"
#include "lib/match/clock/clock.h"
#include "lib/match/database/database.h"
#include "lib/match/endover/endover.h"
#include "lib/match/record/record.h"
#include "lib/system/game/game.h"

namespace {

// Checks the rules that end an over, innings or match on records filled in by hand, with no ball
// played. SetUp wipes the shared record into a five-day, four-innings match with England batting
// first against India and the computer on both sides. Each test then sets the innings, runs,
// wickets, day or clock its rule reads, calls it and compares. Table tests call SetUp for every
// case, as a flag set by one would otherwise carry into the next.
class EndOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m = MatchGetRecord();
    memset(m, 0, sizeof(*m));
    m->m_asTeam[0].m_iTeamId = TEAM_ENGLAND;
    m->m_asTeam[1].m_iTeamId = TEAM_INDIA;
    m->m_iFirstBattingTeam = TEAM_ENGLAND;
    m->m_iStartBattingTeam = TEAM_ENGLAND;
    m->m_iStartBowlingTeam = TEAM_INDIA;
    // A limit of -1 stands for unlimited overs, which the follow-on needs.
    m->m_sOversLimit = -1;
    m->m_ucDays = 5;
    m->m_ucInningsCount = 4;
    m->m_uClock = kClockStartOfPlay;
    m->m_iWinner = kTeamNone;
    // A human side makes its own decisions, so both sides are the computer's unless a case says
    // otherwise.
    theGame()->abSideCpu[SIDE_BATTING] = 1;
    theGame()->abSideCpu[SIDE_BOWLING] = 1;
  }
  CRICKETMATCH* m = nullptr;
};

TEST_F(EndOverTest, FollowOnMarginsByLength) {
  const int kMargins[] = {75, 100, 150, 150, 200, 200};
  for (int d = 0; d <= 5; ++d) EXPECT_EQ(MatchFollowOnMargin(d), kMargins[d]);
  // The margin itself is enough: over 3 days a lead of 300 - 150 = 150 enforces the follow-on and
  // 149 does not. In the last case the lead is 300, but the bowling side is not the computer's, so
  // the flag stays clear.
  struct { int iDays, iRuns0, iRuns1, bCpu, iExpect; } kCases[] = {
      {3, 300, 150, 1, 1}, {3, 300, 151, 1, 0}, {5, 400, 200, 1, 1},
      {5, 400, 201, 1, 0}, {5, 400, 100, 0, 0},
  };
  for (auto& c : kCases) {
    SetUp();
    m->m_ucDays = (uint8_t)c.iDays;
    m->m_cInnings = 1;
    m->m_asRuns[0] = (int16_t)c.iRuns0;
    m->m_asRuns[1] = (int16_t)c.iRuns1;
    theGame()->abSideCpu[SIDE_BOWLING] = c.bCpu;
    MatchFollowOnTest();
    EXPECT_EQ(m->m_ucFollowOn, c.iExpect) << c.iDays << " days " << c.iRuns0 << "-" << c.iRuns1;
  }
  // Only after the second innings of an unlimited match.
  SetUp();
  // Innings count from 0, so this is the third. The lead of 500 would be ample, which leaves the
  // innings as the reason for refusing.
  m->m_cInnings = 2;
  m->m_asRuns[0] = 500;
  MatchFollowOnTest();
  EXPECT_EQ(m->m_ucFollowOn, 0);
}

TEST_F(EndOverTest, DecidedInTheLastInningsAndByAnInnings) {
  m->m_cInnings = 3;
  // The sides are level at 300 + 200 = 250 + 250 = 500, so nothing is decided until one more run
  // is scored.
  m->m_asRuns[0] = 300; m->m_asRuns[1] = 250; m->m_asRuns[2] = 200; m->m_asRuns[3] = 250;
  EXPECT_EQ(MatchIsDecided(), 0);
  m->m_asRuns[3] = 251;
  EXPECT_EQ(MatchIsDecided(), 1);
  // Follow-on: innings 0 and 3 are the first side's.
  m->m_ucFollowOn = 1;
  // The first side has 400 + 51 = 451 against 150 + 300 = 450. With the usual order of innings the
  // sums would pair up differently.
  m->m_asRuns[0] = 400; m->m_asRuns[1] = 150; m->m_asRuns[2] = 300; m->m_asRuns[3] = 51;
  EXPECT_EQ(MatchIsDecided(), 1);
  m->m_asRuns[3] = 50;
  EXPECT_EQ(MatchIsDecided(), 0);
  // An innings win: the third innings all out still behind.
  SetUp();
  m->m_cInnings = 2;
  // The first side has 200 + 250 = 450, still 50 behind, but can bat on until the tenth wicket
  // falls.
  m->m_asRuns[0] = 200; m->m_asRuns[1] = 500; m->m_asRuns[2] = 250;
  m->m_asWickets[2] = 9;
  EXPECT_EQ(MatchIsDecided(), 0);
  m->m_asWickets[2] = 10;
  EXPECT_EQ(MatchIsDecided(), 1);
  // A two-innings match: the side batting second passing the first.
  SetUp();
  m->m_ucInningsCount = 2;
  m->m_sOversLimit = 50;
  m->m_cInnings = 1;
  // An innings that is not played holds -1 runs.
  m->m_asRuns[2] = m->m_asRuns[3] = -1;
  m->m_asRuns[0] = 240; m->m_asRuns[1] = 240;
  EXPECT_EQ(MatchIsDecided(), 0);
  m->m_asRuns[1] = 241;
  EXPECT_EQ(MatchIsDecided(), 1);
}

TEST_F(EndOverTest, MatchOutOfDaysEndsOnceAndStaysEnded) {
  m->m_cInnings = 2;
  m->m_asWickets[0] = 6;
  // Days count from 0, so 5 is one past the last day of five. The call steps it back to 4.
  m->m_cDay = 5;
  EXPECT_EQ(MatchIsEndOfMatch(), 1);
  EXPECT_EQ(m->m_cDay, 4);
  // An innings cut off by time stores its wickets as -1 - n: 6 becomes -7, and
  // MatchGetInningsWickets turns it back into 6.
  EXPECT_EQ(m->m_asWickets[0], -7);
  EXPECT_EQ(MatchGetInningsWickets(m, 0), 6);
  // With the day back at 4 the answer must still be 1, and the wickets must not be encoded a
  // second time.
  EXPECT_EQ(MatchIsEndOfMatch(), 1);
  EXPECT_EQ(m->m_cDay, 4);
  EXPECT_EQ(m->m_asWickets[0], -7);
}

TEST_F(EndOverTest, EndOfInningsByWicketsOrDeclaration) {
  m->m_cInnings = 1;
  m->m_asWickets[1] = 9;
  EXPECT_EQ(MatchIsEndOfInnings(), 0);
  m->m_aucDeclared[1] = 1;
  EXPECT_EQ(MatchIsEndOfInnings(), 1);
  m->m_aucDeclared[1] = 0;
  m->m_asWickets[1] = 10;
  EXPECT_EQ(MatchIsEndOfInnings(), 1);
}

TEST_F(EndOverTest, ComputerDeclarations) {
  // Days and innings count from 0. The thresholds carry a random extra, so the runs sit next to
  // the highest one: 578 beats 450 + 127 = 577, and a lead of 664 - 100 = 564 beats 500 + 63 =
  // 563. In the third innings the lead is the first plus the third less the second, as in 300 +
  // 251 - 100 = 451.
  struct { int iDays, iInnings, iDay, iRuns0, iRuns1, iRuns2; uint32_t uClock; int iExpect; } kCases[] = {
      {5, 0, 0, 578, 0, 0, ClockAt(11, 0), 1},     // above 450 + 127
      {5, 0, 0, 450, 0, 0, ClockAt(11, 0), 0},
      {5, 0, 2, 401, 0, 0, ClockAt(12, 0), 1},     // day 2 from noon, above 400
      {5, 0, 2, 401, 0, 0, ClockAt(11, 59), 0},
      {5, 0, 2, 400, 0, 0, ClockAt(14, 0), 0},
      {5, 1, 0, 100, 664, 0, ClockAt(11, 0), 1},   // above 500 + 63
      {5, 1, 0, 0, 500, 0, ClockAt(11, 0), 0},     // 500 runs: not yet above 700
      {5, 1, 0, 700, 764, 0, ClockAt(11, 0), 1},   // ahead and above 700 + 63 runs
      {5, 2, 0, 300, 100, 251, ClockAt(11, 0), 1}, // lead 451
      {5, 2, 3, 300, 100, 150, ClockAt(11, 0), 0}, // lead 350, not the last day
      {5, 2, 4, 300, 100, 150, ClockAt(11, 0), 1}, // lead 350 on the last day
      {3, 0, 0, 900, 0, 0, ClockAt(11, 0), 0},     // 3-day matches never declare
  };
  for (auto& c : kCases) {
    SetUp();
    m->m_ucDays = (uint8_t)c.iDays;
    m->m_cInnings = (int8_t)c.iInnings;
    m->m_cDay = (int8_t)c.iDay;
    m->m_asRuns[0] = (int16_t)c.iRuns0;
    m->m_asRuns[1] = (int16_t)c.iRuns1;
    m->m_asRuns[2] = (int16_t)c.iRuns2;
    m->m_uClock = c.uClock;
    // SetUp leaves both sides at zero, so they are worked out from the innings before the
    // declaration is tested.
    m->m_iBattingTeam = MatchGetBattingTeam(m, c.iInnings);
    m->m_iBowlingTeam = MatchGetBowlingTeam(m, c.iInnings);
    // Every draw of this seed has its low seven bits set, giving the highest thresholds.
    bool bFound = false;
    for (uint32_t s = 1; s < 100000 && !bFound; ++s) {
      // Looks for a seed whose first draw ends in seven set bits, then seeds again so that the
      // declaration gets that same draw. The result no longer depends on chance.
      RpRandomSeedMT(s);
      if ((RpRandomMT() & 127u) == 127u) { RpRandomSeedMT(s); bFound = true; }
    }
    ASSERT_TRUE(bFound);
    MatchCpuDeclare();
    EXPECT_EQ(m->m_aucDeclared[c.iInnings], c.iExpect)
        << c.iDays << " days, innings " << c.iInnings << ", day " << c.iDay << ", runs " << c.iRuns0 << "/"
        << c.iRuns1 << "/" << c.iRuns2;
  }
}

TEST_F(EndOverTest, ChangeOfInningsBreakAndFollowOn) {
  // The change of innings costs ten minutes, except when lunch has been taken and tea has not.
  struct { uint8_t ucLunch, ucTea; uint32_t uMinutes; } kCases[] = {{0, 0, 10}, {1, 0, 0}, {1, 1, 10}};
  for (auto& c : kCases) {
    SetUp();
    m->m_cInnings = 0;
    m->m_ucLunchTaken = c.ucLunch;
    m->m_ucTeaTaken = c.ucTea;
    m->m_uClock = ClockAt(14, 0);
    // The resume point and the over number start from values other than zero, so the checks below
    // prove that they are cleared.
    m->m_iResumePoint = 1;
    m->m_sOverOfInnings = 30;
    EXPECT_EQ(MatchEndOfInnings(), 0);
    EXPECT_EQ(m->m_uClock, ClockAt(14, 0) + c.uMinutes * kClockMinute);
    EXPECT_EQ(m->m_cInnings, 1);
    EXPECT_EQ(m->m_sOverOfInnings, 0);
    EXPECT_EQ(m->m_iResumePoint, 0u);
  }
}

TEST_F(EndOverTest, AggregatesAndLeader) {
  EXPECT_EQ(MatchGetAggregateLeader(nullptr), -1);
  // England 300 & 200/4, India 350 & 100/10... with the first innings ended by time.
  m->m_asRuns[0] = 300; m->m_asWickets[0] = -1 - 8;
  m->m_asRuns[1] = 350; m->m_asWickets[1] = 10;
  m->m_asRuns[2] = 200; m->m_asWickets[2] = 4;
  // The fourth innings was not played. Its -1 must be left out, or the away runs would come to 349
  // instead of 350.
  m->m_asRuns[3] = -1;
  EXPECT_EQ(MatchStoreInningsSummary(), 0);
  EXPECT_EQ(m->m_auAggregate[0], 500);   // home runs
  EXPECT_EQ(m->m_auAggregate[1], 10);    // away wickets
  EXPECT_EQ(m->m_auAggregate[2], 350);   // away runs
  EXPECT_EQ(m->m_auAggregate[3], 12);    // home wickets
  EXPECT_EQ(MatchGetAggregateLeader(m), TEAM_ENGLAND);
  // With runs level at 500, India leads for having lost 10 wickets against 12. Once the wickets
  // are level too, there is no leader.
  m->m_auAggregate[2] = 500;
  EXPECT_EQ(MatchGetAggregateLeader(m), TEAM_INDIA);   // equal runs, fewer wickets
  m->m_auAggregate[1] = 12;
  EXPECT_EQ(MatchGetAggregateLeader(m), -1);
}

}  // namespace
