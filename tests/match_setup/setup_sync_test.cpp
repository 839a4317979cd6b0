// Copying the set-up into the match record, and taking a competition fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "lib/femenu/femenu.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/system/game/game.h"

// Each test puts values into the set-up through its setters, copies them with the sync or takes
// them from a fixture, and reads the outcome from the match record, the game object or the set-up
// itself. These objects are shared and outlive a test, so SetUp resets the set-up and zeroes the
// record, the profile bytes and the front end's tournament words first. The Sync helper sets
// stadium, overs, days and sky and copies last, so anything else a test wants copied must be set
// before that call.
extern uint8_t g_aucTestProfile[12068];

namespace {

constexpr int kAdelaide = 1;   // floodlit
constexpr int kLords = 23;     // no floodlights
// The clock keeps minutes since midnight in its upper 16 bits: 660 is 11 * 60, 940 is 15:40 and
// 1140 is 19:00.
constexpr uint32_t kClock1100 = 660u << 16;
constexpr uint32_t kClock1540 = 940u << 16;
constexpr uint32_t kClock1900 = 1140u << 16;

class MatchSetupSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerDbClear();
    TeamListResetAll();
    MatchSetupReset();
    memset(g_aucTestProfile, 0, sizeof(g_aucTestProfile));
    FeGetRoot()->msTournament.eType = 0;
    FeGetRoot()->msTournament.SubType = 0;
    FeGetRoot()->msTournament.eMode = 0;
    m = MatchGetRecord();
    // Zeroing also leaves m_iResumed at 0, so a test's first sync treats the match as new; the
    // resumed case has to set the flag itself.
    memset(m, 0, sizeof(*m));
  }
  void Sync(int iStadium, int iOvers, int iDays, int iSky) {
    MatchSetupSetStadium(iStadium);
    MatchSetupSetOvers(iOvers);
    MatchSetupSetDays(iDays);
    MatchSetupSetSky(iSky);
    MatchSetupSyncToMatch(m);
  }
  CRICKETMATCH* m = nullptr;
};

TEST_F(MatchSetupSyncTest, FreshMatchStartsClean) {
  int32_t iDifficulty = 2;
  memcpy(g_aucTestProfile + 32, &iDifficulty, 4);
  // Leftovers are planted in the score and share tables, so the zeroes expected below show that
  // the sync cleared them.
  m->m_asRuns[0] = 321;
  m->m_aucBatsmanShare[3][10][9] = 9;
  FeGetRoot()->msTournament.eType = 9;
  FeGetRoot()->msTournament.SubType = 4;
  FeGetRoot()->msTournament.eMode = 1;
  Sync(kLords, 20, 1, 3);
  EXPECT_EQ(m->m_asRuns[0], 0);
  EXPECT_EQ(m->m_aucBatsmanShare[3][10][9], 0);
  EXPECT_EQ(m->m_iDifficulty, 2u);
  EXPECT_EQ(m->m_iWinner, (uint32_t)kTeamNone);
  EXPECT_EQ(m->m_uClock, kClock1100);
  EXPECT_EQ(m->m_eTimeOfDay, (uint32_t)TOD_MORNING);
  EXPECT_EQ(m->m_iCompetitionType, 9u);
  EXPECT_EQ(m->m_iCompetitionStage, 4u);
  EXPECT_EQ(MatchSetupGet()->m_sCompetition.eMode, 1u);
  EXPECT_EQ(m->m_usStadium, kLords);
  EXPECT_EQ(m->m_ucDayNight, 0);
  EXPECT_EQ(m->m_iSky, 3u);
  EXPECT_EQ(m->m_iTemperature, 3u);
  EXPECT_EQ(m->m_ucInningsCount, 2);
  // A limited-overs match has two innings, and the totals of the other two are marked -1, which
  // differs from an innings that stands at 0.
  EXPECT_EQ(m->m_asRuns[2], -1);
  EXPECT_EQ(m->m_asRuns[3], -1);
  EXPECT_EQ(m->m_ucDays, 1);
  EXPECT_EQ(m->m_sOversLimit, 20);
  EXPECT_EQ(m->m_asTeam[0].m_iTeamId, 0u);
  EXPECT_EQ(m->m_asTeam[1].m_iTeamId, 13u);
  EXPECT_EQ(m->m_iFirstBattingTeam, 0u);
  EXPECT_EQ(m->m_iHomeTeamLevel, 0u);
}

TEST_F(MatchSetupSyncTest, PitchKindGivesItsCondition) {
  // Thirteen pitch kinds fold into conditions 0 to 4: kinds 0 to 4 keep their own number, 5 gives
  // 3, 6 and 7 give 4, 8 gives 0, and 9 to 12 give 2.
  const int kConditions[] = {0, 1, 2, 3, 4, 3, 4, 4, 0, 2, 2, 2, 2};
  for (int iKind = 0; iKind < 13; ++iKind) {
    MatchSetupSetPitch(iKind);
    Sync(kLords, 20, 1, 2);
    EXPECT_EQ(m->m_ucPitchKind, iKind);
    EXPECT_EQ(m->m_iPitchCondition, (uint32_t)kConditions[iKind]) << "kind " << iKind;
    EXPECT_EQ(theGame()->iPitchCondition, kConditions[iKind]);
  }
}

TEST_F(MatchSetupSyncTest, FloodlitVenuesAndTheSky) {
  struct Case {
    int iStadium, iOvers, iDays, iSky;
    uint8_t ucDayNight;
    uint32_t uClock, uTimeOfDay, uSky;
    // The sky the set-up itself must hold after the sync, which may differ from the iSky asked
    // for.
    int iSetupSky;
  } kCases[] = {
      {kAdelaide, 50, 1, 5, 1, kClock1540, TOD_AFTERNOON, 2, 2},   // full length: sunny start
      {kAdelaide, 20, 1, 5, 1, kClock1900, TOD_EVENING, 5, 5},     // short match at night
      {kAdelaide, 20, 1, 6, 1, kClock1900, TOD_EVENING, 6, 6},
      {kAdelaide, 20, 1, 4, 0, kClock1540, TOD_AFTERNOON, 4, 4},   // grey: no lights
      {kLords, 20, 1, 5, 0, kClock1100, TOD_MORNING, 5, 5},        // no floodlights
      {kAdelaide, -1, 5, 6, 0, kClock1100, TOD_MORNING, 1, 1},     // five days: never day/night
      {kAdelaide, -1, 4, 5, 0, kClock1100, TOD_MORNING, 1, 1},
      {83, 20, 1, 5, 0, kClock1100, TOD_MORNING, 5, 5},            // the practice nets
  };
  for (const Case& c : kCases) {
    memset(m, 0, sizeof(*m));
    Sync(c.iStadium, c.iOvers, c.iDays, c.iSky);
    SCOPED_TRACE(::testing::Message() << "venue " << c.iStadium << " overs " << c.iOvers
                                      << " sky " << c.iSky);
    EXPECT_EQ(m->m_ucDayNight, c.ucDayNight);
    EXPECT_EQ(m->m_uClock, c.uClock);
    EXPECT_EQ(m->m_eTimeOfDay, c.uTimeOfDay);
    EXPECT_EQ(m->m_iSky, c.uSky);
    // A corrected sky is written back to the set-up as well: Adelaide over 50 overs asks for 5,
    // and both record and set-up then read 2.
    EXPECT_EQ(MatchSetupGetSky(), c.iSetupSky);
    // An overs limit of -1 means none, and such a match has four innings.
    EXPECT_EQ(m->m_ucInningsCount, c.iOvers == -1 ? 4 : 2);
  }
}

TEST_F(MatchSetupSyncTest, ResumedMatchKeepsItsState) {
  Sync(kLords, -1, 5, 3);
  // The flag goes up only after a first full sync, and the values planted next differ from what a
  // fresh sync gives (777 minutes against 660, team 13 against 0), so a wrongly repeated reset
  // would show.
  m->m_iResumed = 1;
  m->m_uClock = 777u << 16;
  m->m_asRuns[0] = 412;
  m->m_iFirstBattingTeam = 13;
  m->m_iDifficulty = 0;
  // Pitch and temperature are still taken from the set-up when a match is resumed, unlike the
  // clock, score, batting side and difficulty.
  MatchSetupSetPitch(4);
  MatchSetupSetTemperature(0);
  // Bit 14 of the option word is side 1's manual fielding; in the record a set flag reads as -1,
  // not 1.
  uint32_t uOptions = 1u << 14;
  memcpy(g_aucTestProfile + 24, &uOptions, 4);
  MatchSetupSyncToMatch(m);
  EXPECT_EQ(m->m_uClock, 777u << 16);
  EXPECT_EQ(m->m_asRuns[0], 412);
  EXPECT_EQ(m->m_iFirstBattingTeam, 13u);
  EXPECT_EQ(m->m_iDifficulty, 0u);
  EXPECT_EQ(m->m_ucPitchKind, 4);
  EXPECT_EQ(m->m_iPitchCondition, 4u);
  EXPECT_EQ(m->m_iTemperature, 0u);
  EXPECT_EQ(m->m_aiManualFielding[0], 0);
  EXPECT_EQ(m->m_aiManualFielding[1], -1);
  EXPECT_EQ(m->m_ucInningsCount, 4);
}

TEST_F(MatchSetupSyncTest, NullRecordIsRefused) {
  MatchSetupSyncToMatch(nullptr);
  MatchSetupSyncWithGenericMatch(nullptr);
  EXPECT_EQ(MatchSetupGetTeamId(0), 0);
}

TEST_F(MatchSetupSyncTest, FixtureBecomesTheNextMatch) {
  alignas(4) uint8_t aucFixture[32] = {};
  aucFixture[0] = 27;   // first team: the away side
  aucFixture[1] = 7;    // second team: the home side
  aucFixture[2] = 5;    // days
  int16_t sOvers = -1;
  memcpy(aucFixture + 14, &sOvers, 2);
  // The stadium number starts at bit 12. The filled low bits and bit 19 catch a wrong shift or
  // mask: reading bit 19 as part of the number would give 23 + 128 = 151.
  uint32_t uWord = (23u << 12) | 0xabcu | (1u << 19);
  memcpy(aucFixture + 16, &uWord, 4);
  MatchSetupSyncWithGenericMatch(reinterpret_cast<const GENERICMATCH*>(aucFixture));
  EXPECT_EQ(MatchSetupGetTeamId(0), 7);
  EXPECT_EQ(MatchSetupGetTeamId(1), 27);
  EXPECT_EQ(MatchSetupGetStadium(), 23);
  EXPECT_EQ(MatchSetupGetOvers(), -1);
  EXPECT_EQ(MatchSetupGetDays(), 5);
  // Pitch, sky and temperature are checked against permitted values only, so the test does not
  // depend on which one is chosen.
  const int kPitches[] = {0, 1, 2, 3, 4, 8};
  EXPECT_NE(std::find(std::begin(kPitches), std::end(kPitches), MatchSetupGetPitch()),
            std::end(kPitches));
  EXPECT_GE(MatchSetupGetSky(), 1);
  EXPECT_LE(MatchSetupGetSky(), 5);
  EXPECT_GE(MatchSetupGetTemperature(), 0);
  EXPECT_LE(MatchSetupGetTemperature(), 4);
}

TEST_F(MatchSetupSyncTest, UserTeamFollowsTheControllers) {
  Sync(kLords, 20, 1, 2);
  EXPECT_EQ(MatchGetUserTeam(m), (uint32_t)kTeamNone);
  MatchSetupAssignController(0, 0);
  EXPECT_EQ(MatchGetUserTeam(m), 0u);
  // Controller 0 still plays for side 0 here, so with controllers on both sides the answer is side
  // 1's team. No second sync is needed for the change to show.
  MatchSetupAssignController(1, 1);
  EXPECT_EQ(MatchGetUserTeam(m), 13u);
}

}  // namespace
