// The match clock: time of day, over minutes, sessions, the next day, rain and formats.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "lib/match/clock/clock.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/system/storage/storage.h"

namespace {
// The scripted draws. MatchRandom below hands them out in order, with g_uNext as the read
// position, and gives 0 once the list is used up. A test that assigns a new list must also put
// g_uNext back to 0, by hand or through SetUp.
std::vector<int> g_aiRandom;
size_t g_uNext = 0;
int g_iRunRateCalls = 0;
}  // namespace

// Scripted draws and a counting scoring-factor draw, in place of the simulation's.
int MatchRandom(void) { return g_uNext < g_aiRandom.size() ? g_aiRandom[g_uNext++] : 0; }
// Counts calls and works out nothing; the new-day test reads the count to see whether a day change
// asked for a new factor.
void CalcRunRate(void) { ++g_iRunRateCalls; }

namespace {

// Puts the one shared match record into a known state: a five-day match with no overs limit, at
// the start of the first day. Tests that loop over cases call SetUp again, so that flags set by
// one case can't decide the next.
class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m = MatchGetRecord();
    memset(m, 0, sizeof(*m));
    // The cleared record holds 0 here; -1 is what marks a match without an overs limit.
    m->m_sOversLimit = -1;
    m->m_ucDays = 5;
    m->m_ucInningsCount = 4;
    m->m_uClock = kClockStartOfPlay;
    g_aiRandom.clear();
    g_uNext = 0;
    g_iRunRateCalls = 0;
  }
  // The state of the ball that completes an over.
  void LastBallOfOver() { m->m_sOverBalls = 5; }
  CRICKETMATCH* m = nullptr;
};

// The cases stand in pairs on both sides of each change, so a period includes its first minute:
// 12:59 is still morning and 13:00 is already lunch.
TEST_F(ClockTest, TimeOfDayFollowsTheClock) {
  struct { uint32_t uClock; E_TimeOfDay e; } kCases[] = {
      {ClockAt(10, 59), TOD_MORNING},        {ClockAt(12, 59), TOD_MORNING},
      {ClockAt(13, 0), TOD_LUNCH},           {ClockAt(15, 39), TOD_LUNCH},
      {ClockAt(15, 40), TOD_AFTERNOON},      {ClockAt(17, 59), TOD_AFTERNOON},
      {ClockAt(18, 0), TOD_END_OF_AFTERNOON}, {ClockAt(18, 59), TOD_END_OF_AFTERNOON},
      {ClockAt(19, 0), TOD_EVENING},         {ClockAt(20, 29), TOD_EVENING},
      {ClockAt(20, 30), TOD_NIGHT},          {ClockAt(23, 59), TOD_NIGHT},
  };
  for (auto& c : kCases) {
    m->m_uClock = c.uClock;
    UpdateTimeOfDay();
    EXPECT_EQ(m->m_eTimeOfDay, (uint32_t)c.e) << (c.uClock >> 16);
  }
}

TEST_F(ClockTest, OverMinutesByLengthModeAndDraw) {
  // A simulated five-day over runs 12 seconds longer; a four-day one does not.
  struct { int iDays; uint32_t iMode; int iDraw; uint32_t uMinutes; uint32_t uSeconds; } kCases[] = {
      {1, 0, 2, 3, 0}, {1, 0, 7, 4, 0}, {1, 2, 2, 2, 0}, {1, 2, 1, 3, 0},
      {4, 2, 4, 3, 0}, {4, 2, 9, 4, 0},
      {5, 2, 4, 3, 12}, {5, 2, 9, 4, 12}, {5, 0, 0, 4, 0}, {5, 1, 1, 5, 0},
  };
  for (auto& c : kCases) {
    m->m_ucDays = (uint8_t)c.iDays;
    m->m_iPlayMode = c.iMode;
    m->m_uClock = kClockStartOfPlay;
    // Both lines are needed for each case: with g_uNext left at 1, the one-entry list would count
    // as used up and the draw would be 0.
    g_aiRandom = {c.iDraw};
    g_uNext = 0;
    MatchAdvanceClockOneOver();
    // Seconds are multiplied before the division, so 12 seconds become 12 * kClockMinute / 60, a
    // fifth of a minute.
    EXPECT_EQ(m->m_uClock, kClockStartOfPlay + c.uMinutes * kClockMinute + c.uSeconds * kClockMinute / 60)
        << c.iDays << " days, mode " << c.iMode << ", draw " << c.iDraw;
  }
}

TEST_F(ClockTest, LunchInATestJumpsTheClockOnce) {
  m->m_uClock = ClockAt(13, 2);
  LastBallOfOver();
  EXPECT_EQ(MatchCheckLunch(), 1);
  EXPECT_EQ(m->m_uClock, kClockLunchEnd);
  EXPECT_EQ(m->m_ucLunchTaken, 1);
  m->m_uClock = ClockAt(13, 50);
  // The record still shows the last ball of an over, so this 0 doesn't come from an unfinished
  // over.
  EXPECT_EQ(MatchCheckLunch(), 0);
}

// 13:00 itself is too early and 13:01 is due. Four balls leave the over unfinished, and so does a
// wide on the fifth, since a wide isn't one of the over's six balls.
TEST_F(ClockTest, LunchDueOnlyAfterThirteenHundredAndAtTheOversEnd) {
  struct { uint32_t uClock; int16_t sBalls; uint8_t ucWide; int iExpect; } kCases[] = {
      {ClockAt(13, 0), 5, 0, 0}, {ClockAt(13, 1), 5, 0, 1},
      {ClockAt(13, 5), 4, 0, 0}, {ClockAt(13, 5), 5, 1, 0},
  };
  for (auto& c : kCases) {
    // The second case takes lunch; without a fresh record the last two would return 0 because of
    // that flag and not because of the balls or the wide.
    SetUp();
    m->m_uClock = c.uClock;
    m->m_sOverBalls = c.sBalls;
    m->m_ucWide = c.ucWide;
    EXPECT_EQ(MatchCheckLunch(), c.iExpect) << (c.uClock >> 16) << " balls " << c.sBalls;
  }
}

// The 50-over match marks lunch as taken but reports no break and leaves the clock alone. The
// 20-over match doesn't even set the flags, and 18:30, past the close of a five-day match, doesn't
// end its play.
TEST_F(ClockTest, LimitedMatchesTakeNoBreaks) {
  m->m_ucDays = 1;
  m->m_sOversLimit = 50;
  m->m_uClock = ClockAt(13, 2);
  LastBallOfOver();
  EXPECT_EQ(MatchCheckLunch(), 0);
  EXPECT_EQ(m->m_ucLunchTaken, 1);
  EXPECT_EQ(m->m_uClock, ClockAt(13, 2));

  SetUp();
  m->m_ucDays = 1;
  m->m_sOversLimit = 20;
  LastBallOfOver();
  m->m_uClock = ClockAt(16, 30);
  EXPECT_EQ(MatchCheckLunch(), 0);
  EXPECT_EQ(MatchCheckTea(), 0);
  MatchUpdateSessionFlags();
  EXPECT_EQ(m->m_ucLunchTaken, 0);
  EXPECT_EQ(m->m_ucTeaTaken, 0);
  m->m_uClock = ClockAt(18, 30);
  EXPECT_EQ(MatchCheckCloseOfPlay(), 0);
}

TEST_F(ClockTest, TeaAndCloseOfPlay) {
  m->m_ucLunchTaken = 1;
  m->m_uClock = ClockAt(15, 43);
  LastBallOfOver();
  EXPECT_EQ(MatchCheckTea(), 1);
  EXPECT_EQ(m->m_uClock, kClockTeaEnd);
  // As with lunch, the limit is exclusive: 18:00 plays on and 18:01 closes. The over is still at
  // its last ball from above.
  m->m_uClock = ClockAt(18, 0);
  EXPECT_EQ(MatchCheckCloseOfPlay(), 0);
  m->m_uClock = ClockAt(18, 1);
  EXPECT_EQ(MatchCheckCloseOfPlay(), 1);
}

// 16:10 is past the start of both breaks. The over has no balls bowled here, so
// MatchUpdateSessionFlags, unlike MatchCheckLunch, doesn't wait for the end of an over.
TEST_F(ClockTest, SessionFlagsTakeLunchBeforeTea) {
  m->m_uClock = ClockAt(16, 10);
  MatchUpdateSessionFlags();
  EXPECT_EQ(m->m_ucLunchTaken, 1);
  EXPECT_EQ(m->m_ucTeaTaken, 0);   // the clock went back to the end of lunch
  EXPECT_EQ(m->m_uClock, kClockLunchEnd);
}

TEST_F(ClockTest, NewDayAfterCloseOfPlay) {
  m->m_ucLunchTaken = m->m_ucTeaTaken = 1;
  m->m_uClock = ClockAt(18, 0);
  MatchCheckEndOfDay();
  EXPECT_EQ(m->m_cDay, 0);
  m->m_uClock = ClockAt(18, 3);
  MatchCheckEndOfDay();
  EXPECT_EQ(m->m_cDay, 1);
  EXPECT_EQ(m->m_uClock, kClockStartOfPlay);
  EXPECT_EQ(m->m_ucLunchTaken, 0);
  EXPECT_EQ(m->m_ucTeaTaken, 0);
  EXPECT_EQ(g_iRunRateCalls, 1);
  // The last day ending draws no new factor.
  m->m_cDay = 4;
  // The first day change put the clock back to the start of play, so it must be moved past the
  // close again. Days count from 0: day 4 is the fifth, and 5 means the match has run out of days.
  m->m_uClock = ClockAt(18, 3);
  MatchCheckEndOfDay();
  EXPECT_EQ(m->m_cDay, 5);
  EXPECT_EQ(g_iRunRateCalls, 1);
}

class RainTest : public ClockTest {
 protected:
  void SetUp() override {
    ClockTest::SetUp();
    S_UserProfile* p = UserGetCurrent();
    ASSERT_NE(p, nullptr);
    p->m_uOptions |= USER_OPT_WEATHER;
    m->m_iSky = 4;   // grey: 10 percent
    // Rain needs a middle innings; the cleared record's 0 would rule it out.
    m->m_cInnings = 1;
  }
};

TEST_F(RainTest, ChanceBySkyAndWeatherOption) {
  EXPECT_EQ(MatchGetRainChance(), 10);
  m->m_iSky = 3;
  EXPECT_EQ(MatchGetRainChance(), 8);
  m->m_iSky = 2;
  EXPECT_EQ(MatchGetRainChance(), 0);
  UserGetCurrent()->m_uOptions &= ~USER_OPT_WEATHER;
  m->m_iSky = 4;
  EXPECT_EQ(MatchGetRainChance(), 0);
  // The profile isn't part of the match record and outlives this test, so the option is switched
  // back on.
  UserGetCurrent()->m_uOptions |= USER_OPT_WEATHER;
}

// Each case breaks one condition: first innings, fourth innings, no days left, rain already had,
// limited overs. The draws of 0 lie below the 10 percent chance, so the draw itself never prevents
// the rain.
TEST_F(RainTest, NeverInTheWrongInningsDaysOrMatches) {
  struct { int8_t cInnings; int8_t cDay; uint8_t ucDone; int16_t sLimit; } kCases[] = {
      {0, 0, 0, -1}, {3, 0, 0, -1}, {1, 5, 0, -1}, {2, 0, 1, -1}, {1, 0, 0, 50},
  };
  for (auto& c : kCases) {
    m->m_cInnings = c.cInnings;
    m->m_cDay = c.cDay;
    m->m_ucRainDone = c.ucDone;
    m->m_sOversLimit = c.sLimit;
    g_aiRandom = {0, 0, 0};
    g_uNext = 0;
    EXPECT_EQ(MatchTryStartRain(), 0) << (int)c.cInnings << " " << (int)c.cDay;
  }
  // A draw at the chance or above gives no rain either.
  SetUp();
  g_aiRandom = {110};   // 110 mod 100 = 10, not below 10
  EXPECT_EQ(MatchTryStartRain(), 0);
}

TEST_F(RainTest, RainPastCloseEndsTheDay) {
  m->m_uClock = ClockAt(17, 10);
  m->m_ucLunchTaken = m->m_ucTeaTaken = 1;
  // Draw 5 is below 10, so it rains; draw 2 gives 2 + 1 = 3 hours. From 17:10 that would end at
  // 20:10, past the close, so the third draw sets the end to 21:00.
  g_aiRandom = {5, 2, 3};   // rain; 3 hours; 18:00 + 3 hours
  ASSERT_EQ(MatchTryStartRain(), 1);
  EXPECT_EQ(m->m_uRainEnd, ClockAt(21, 0));
  MatchEndRain();
  EXPECT_EQ(m->m_ucRainDone, 1);
  EXPECT_EQ(m->m_cDay, 1);
  EXPECT_EQ(m->m_uClock, kClockStartOfPlay);
  EXPECT_EQ(MatchTryStartRain(), 0);
}

// An end that falls inside a break moves to the end of that break: 12:10 plus an hour is 13:10,
// which becomes 13:40, and 15:50 becomes 16:00. An end at 13:00 exactly, or after the break as at
// 13:50, stays, but a break that the rain has covered still counts as taken.
TEST_F(RainTest, RainEndMovesOverLunchAndTea) {
  struct { uint32_t uStart; int iHours; uint32_t uEnd; uint8_t ucLunch; uint8_t ucTea; } kCases[] = {
      {ClockAt(11, 30), 1, ClockAt(12, 30), 0, 0},
      {ClockAt(12, 0), 1, ClockAt(13, 0), 0, 0},
      {ClockAt(12, 10), 1, ClockAt(13, 40), 1, 0},
      {ClockAt(12, 50), 1, ClockAt(13, 50), 1, 0},
      {ClockAt(14, 50), 1, ClockAt(16, 0), 1, 1},
  };
  for (auto& c : kCases) {
    SetUp();
    m->m_uClock = c.uStart;
    g_aiRandom = {0, c.iHours - 1};
    ASSERT_EQ(MatchTryStartRain(), 1);
    EXPECT_EQ(m->m_uRainEnd, c.uEnd) << (c.uStart >> 16);
    EXPECT_EQ(m->m_ucLunchTaken, c.ucLunch) << (c.uStart >> 16);
    EXPECT_EQ(m->m_ucTeaTaken, c.ucTea) << (c.uStart >> 16);
  }
}

// Noon shows as 12 but the hour after midnight as 0. Minutes have two digits, hours no leading
// zero.
TEST(ClockText, TwelveHourDial) {
  struct { uint32_t uClock; const char* psz; } kCases[] = {
      {ClockAt(12, 5), "12:05 pm"}, {ClockAt(0, 30), "0:30 am"}, {ClockAt(13, 0), "1:00 pm"},
      {ClockAt(11, 59), "11:59 am"}, {ClockAt(23, 9), "11:09 pm"},
  };
  char sz[32];
  for (auto& c : kCases) EXPECT_STREQ(MatchFormatTime(c.uClock, sz, (int)sizeof(sz)), c.psz);
}

TEST(ClockText, SplitAndCompare) {
  S_MatchTime a = MatchClockSplit(ClockAt(14, 25));
  EXPECT_EQ(a.iHour, 14);
  EXPECT_EQ(a.iHour12, 2);
  EXPECT_EQ(a.iMinute, 25);
  S_MatchTime b = MatchClockSplit(ClockAt(12, 40));
  EXPECT_EQ(b.iHour12, 12);
  EXPECT_EQ(MatchCompareTimes(&a, &b), 1);
  EXPECT_EQ(MatchCompareTimes(&b, &a), -1);
  EXPECT_EQ(MatchCompareTimes(&a, &a), 0);
  // The same hour as a, so the minutes decide.
  S_MatchTime c = MatchClockSplit(ClockAt(14, 30));
  EXPECT_EQ(MatchCompareTimes(&a, &c), -1);
}

// A null match belongs to no format. A side that isn't a nation, such as Kent, turns a long match
// into a first-class one and a limited one into a one-day match; each row fits one format at most.
TEST_F(ClockTest, MatchFormats) {
  EXPECT_EQ(MatchIsTest(nullptr), 0);
  EXPECT_EQ(MatchIsOdi(nullptr), 0);
  EXPECT_EQ(MatchIsFirstClass(nullptr), 0);
  EXPECT_EQ(MatchIsOneDay(nullptr), 0);
  struct { int iHome, iAway, iLimit, iDays, bTest, bOdi, bFc, bOd; } kCases[] = {
      {TEAM_ENGLAND, TEAM_INDIA, -1, 5, 1, 0, 0, 0},
      {TEAM_ENGLAND, TEAM_INDIA, 50, 1, 0, 1, 0, 0},
      {TEAM_ENGLAND, TEAM_KENT, -1, 4, 0, 0, 1, 0},
      {TEAM_SURREY, TEAM_KENT, 40, 1, 0, 0, 0, 1},
      {TEAM_ENGLAND, TEAM_INDIA, 50, 3, 0, 0, 0, 0},   // fits no format
  };
  for (auto& c : kCases) {
    m->m_asTeam[0].m_iTeamId = (uint32_t)c.iHome;
    m->m_asTeam[1].m_iTeamId = (uint32_t)c.iAway;
    m->m_sOversLimit = (int16_t)c.iLimit;
    m->m_ucDays = (uint8_t)c.iDays;
    EXPECT_EQ(MatchIsTest(m), c.bTest);
    EXPECT_EQ(MatchIsOdi(m), c.bOdi);
    EXPECT_EQ(MatchIsFirstClass(m), c.bFc);
    EXPECT_EQ(MatchIsOneDay(m), c.bOd);
  }
}

}  // namespace
