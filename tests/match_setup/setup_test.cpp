// The match set-up record: reset defaults, controllers, captions, competition words.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "lib/match/database/database.h"
#include "lib/match/setup/setup.h"

// Exercises the set-up record through its own functions, without a match record: defaults,
// controller slots, caption tables, competition words, kit, teams and the profile's fielding bits.
// SetUp restores the team lists and resets the set-up before each test, since both are shared
// state. Some checks go through the pointer from MatchSetupGet, which reaches the live record, so
// writes made through it are seen by the functions under test. The profile bytes are not cleared
// between tests, and the test that depends on them zeroes them itself.
extern uint8_t g_aucTestProfile[12068];

namespace {

class MatchSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TeamListResetAll();
    MatchSetupReset();
  }
};

TEST_F(MatchSetupTest, ResetGivesTheDefaults) {
  // Moves the stadium and a controller slot off their defaults first, so the second reset has
  // something to undo.
  MatchSetupSetStadium(40);
  MatchSetupAssignController(1, 3);
  MatchSetupReset();
  EXPECT_EQ(MatchSetupGetTeamId(0), 0);
  EXPECT_EQ(MatchSetupGetTeamId(1), 13);
  EXPECT_EQ(MatchSetupGetTeamId(2), kTeamNone);
  EXPECT_EQ(MatchSetupGetStadium(), 1);
  EXPECT_EQ(MatchSetupGetOvers(), 20);
  EXPECT_EQ(MatchSetupGetDays(), 1);
  EXPECT_EQ(MatchSetupGetTemperature(), 3);
  EXPECT_EQ(MatchSetupGetSky(), 2);
  EXPECT_EQ(MatchSetupGetPitch(), 2);
  EXPECT_EQ(MatchSetupGetTournamentType(), 0);
  EXPECT_EQ(MatchSetupGet()->m_sCompetition.SubType, 0u);
  EXPECT_EQ(MatchSetupGet()->m_iSide0ManualFielding, 0);
  EXPECT_EQ(MatchSetupGet()->m_iSide1ManualFielding, 0);
  for (int s = 0; s < 2; ++s)
    for (int k = 0; k < 2; ++k) EXPECT_EQ(MatchSetupGetController(s, k), -1);
  EXPECT_EQ(MatchSetupGetSelectedTeam(), nullptr);
}

// The reset before each simulated match clears the competition copy's setter words only
// while nothing else could have written it; bytes written through the record handed out
// are cleared as well.
TEST_F(MatchSetupTest, ResetLeavesTheWholeCompetitionCopyClear) {
  const std::vector<uint8_t> aucZero(sizeof(CRICKETTOURNAMENT), 0);
  // The first pass writes the competition only through its setters; the second also writes bytes
  // directly through the record.
  for (int bWrittenElsewhere : {0, 1}) {
    MatchSetupReset();
    MatchSetupReset();
    MatchSetupSetTournament(5, 3, 2);
    MatchSetupSetTestSeriesMatchCount(4);
    if (bWrittenElsewhere) {
      // These two fields lie apart from the tournament words and match count set above, so a reset
      // that cleared only those would leave the 9 and the 1 behind.
      MatchSetupGet()->m_sCompetition.aucTypePart[100] = 9;
      MatchSetupGet()->m_sCompetition.bEndShown = 1;
    }
    MatchSetupReset();
    // Compares the whole competition copy byte by byte, so one leftover byte anywhere in it fails
    // the test.
    EXPECT_EQ(memcmp(&MatchSetupGet()->m_sCompetition, aucZero.data(), aucZero.size()), 0) << bWrittenElsewhere;
    EXPECT_EQ(MatchSetupGetTeamId(1), 13);
  }
}

TEST_F(MatchSetupTest, ControllersTakeOneSlotEach) {
  // The return value is the controller passed in, even when the call changes nothing, as with side
  // 5 below. To learn whether a controller was placed, read the slot or its side afterwards.
  EXPECT_EQ(MatchSetupAssignController(0, 2), 2);
  // Assigning the same controller twice must not use up the side's second slot.
  EXPECT_EQ(MatchSetupAssignController(0, 2), 2);
  EXPECT_EQ(MatchSetupGetController(0, 0), 2);
  EXPECT_EQ(MatchSetupGetController(0, 1), -1);
  MatchSetupAssignController(1, 2);   // already playing for side 0
  EXPECT_EQ(MatchSetupGetController(1, 0), -1);
  EXPECT_EQ(MatchSetupGetControllerSide(2), 0);
  EXPECT_EQ(MatchSetupSideHasController(0), 1);
  EXPECT_EQ(MatchSetupSideHasController(1), 0);

  MatchSetupUnassignController(2);
  EXPECT_EQ(MatchSetupGetController(0, 0), -1);
  EXPECT_EQ(MatchSetupGetControllerSide(2), -1);
  EXPECT_EQ(MatchSetupSideHasController(0), 0);

  EXPECT_EQ(MatchSetupAssignController(5, 1), 5);   // no such side: nothing changes
  EXPECT_EQ(MatchSetupGetControllerSide(1), -1);
  // A side or slot out of range reads as -1, the same answer as an empty slot.
  EXPECT_EQ(MatchSetupGetController(3, 0), -1);
  EXPECT_EQ(MatchSetupGetController(0, 2), -1);
}

TEST_F(MatchSetupTest, UnassigningSlotZeroMovesSlotOneUp) {
  MatchSetupAssignController(1, 0);
  MatchSetupAssignController(1, 3);
  MatchSetupAssignController(1, 1);   // both slots taken: refused
  EXPECT_EQ(MatchSetupGetController(1, 0), 0);
  EXPECT_EQ(MatchSetupGetController(1, 1), 3);
  EXPECT_EQ(MatchSetupGetControllerSide(1), -1);
  // Side 1 holds {0, 3}, and removing 0 moves 3 forward to give {3, -1}. A lone controller
  // therefore sits in slot 0.
  MatchSetupUnassignController(0);
  EXPECT_EQ(MatchSetupGetController(1, 0), 3);
  EXPECT_EQ(MatchSetupGetController(1, 1), -1);
  MatchSetupAssignController(1, 1);
  MatchSetupUnassignController(1);    // from slot 1
  EXPECT_EQ(MatchSetupGetController(1, 0), 3);
  EXPECT_EQ(MatchSetupGetController(1, 1), -1);
  // -1 is also what an empty slot holds, as slot 1 does here, so an unguarded search for it would
  // find a match.
  MatchSetupUnassignController(-1);   // freeing "free" changes nothing
  EXPECT_EQ(MatchSetupGetController(1, 0), 3);
}

TEST_F(MatchSetupTest, CaptionsMapBothWays) {
  // Each row pairs a lookup with its reverse, so one loop checks that caption and number agree in
  // both directions.
  struct Case {
    int (*pfnFrom)(const char*);
    const char* (*pfnTo)(int);
    const char* pszCaption;
    int iValue;
  } kCases[] = {
      {MatchSetupPitchFromCaption, MatchSetupPitchCaption, "normal", 2},
      {MatchSetupPitchFromCaption, MatchSetupPitchCaption, "green", 1},
      {MatchSetupPitchFromCaption, MatchSetupPitchCaption, "hard", 3},
      {MatchSetupPitchFromCaption, MatchSetupPitchCaption, "dry", 6},
      {MatchSetupPitchFromCaption, MatchSetupPitchCaption, "wet", 8},
      {MatchSetupPitchFromCaption, MatchSetupPitchCaption, "dusty", 4},
      {MatchSetupPitchFromCaption, MatchSetupPitchCaption, "damp", 0},
      {MatchSetupSkyFromCaption, MatchSetupSkyCaption, "overcast", 3},
      {MatchSetupSkyFromCaption, MatchSetupSkyCaption, "grey", 4},
      {MatchSetupSkyFromCaption, MatchSetupSkyCaption, "sunny", 2},
      {MatchSetupSkyFromCaption, MatchSetupSkyCaption, "night", 5},
      {MatchSetupSkyFromCaption, MatchSetupSkyCaption, "blue", 0},
      {MatchSetupSkyFromCaption, MatchSetupSkyCaption, "evening", 6},
      {MatchSetupTemperatureFromCaption, MatchSetupTemperatureCaption, "humid", 0},
      {MatchSetupTemperatureFromCaption, MatchSetupTemperatureCaption, "hot", 1},
      {MatchSetupTemperatureFromCaption, MatchSetupTemperatureCaption, "warm", 2},
      {MatchSetupTemperatureFromCaption, MatchSetupTemperatureCaption, "mild", 3},
      {MatchSetupTemperatureFromCaption, MatchSetupTemperatureCaption, "cool", 4},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.pfnFrom(c.pszCaption), c.iValue) << c.pszCaption;
    EXPECT_STREQ(c.pfnTo(c.iValue), c.pszCaption);
  }
  // Captions match whatever their case; an unknown or null caption gives -1, which cannot be
  // mistaken for a value because 0 is a real one.
  EXPECT_EQ(MatchSetupPitchFromCaption("DUSTY"), 4);
  EXPECT_EQ(MatchSetupSkyFromCaption("snow"), -1);
  EXPECT_EQ(MatchSetupSkyFromCaption(nullptr), -1);
  // Sky 1 is a value the set-up can hold, as after syncing a five-day match, yet it has no
  // caption, so callers must be ready for null.
  EXPECT_EQ(MatchSetupSkyCaption(1), nullptr);

  // One caption sets two values: an overs caption gives its limit and one day, a day caption gives
  // -1 for no limit and its number of days.
  struct Length {
    const char* pszCaption;
    int iOvers, iDays;
  } kLengths[] = {{"10 overs", 10, 1}, {"20 Overs", 20, 1}, {"50 overs", 50, 1},
                  {"4 day", -1, 4},    {"5 DAY", -1, 5}};
  for (const Length& l : kLengths) {
    // Neither output is expected to be 0, so a call that left one unwritten would fail.
    int iOvers = 0, iDays = 0;
    ASSERT_EQ(MatchSetupLengthFromCaption(l.pszCaption, &iOvers, &iDays), 1) << l.pszCaption;
    EXPECT_EQ(iOvers, l.iOvers);
    EXPECT_EQ(iDays, l.iDays);
  }
  // An unknown length returns 0, and here the outputs may be null.
  EXPECT_EQ(MatchSetupLengthFromCaption("3 day", nullptr, nullptr), 0);
}

TEST_F(MatchSetupTest, TestSeriesCountOnlyInATestSeries) {
  MatchSetupSetTestSeriesMatchCount(3);   // exhibition: refused
  EXPECT_EQ(MatchSetupGetTestSeriesMatchCount(), 0);
  // Points into the live competition copy, so the later reads through it see what the setters have
  // written since.
  const uint8_t* pBytes = reinterpret_cast<const uint8_t*>(&MatchSetupGet()->m_sCompetition);
  EXPECT_EQ(pBytes[24820], 0);
  MatchSetupSetTournament(5, 1, 2);
  // aucTypePart begins after the head, so the head's size is taken off to reach byte 24821 of the
  // whole copy. The planted 0x77 must be gone afterwards, which shows that the setter writes more
  // than the single byte holding the 3.
  MatchSetupGet()->m_sCompetition.aucTypePart[24821 - kTournamentHeadBytes] = 0x77;
  MatchSetupSetTestSeriesMatchCount(3);
  EXPECT_EQ(MatchSetupGetTestSeriesMatchCount(), 3);
  EXPECT_EQ(pBytes[24820], 3);
  EXPECT_EQ(pBytes[24821], 0);
  EXPECT_EQ(MatchSetupGet()->m_sCompetition.eMode, 2u);
  // The count reads as 0 as soon as the type is no longer 5, the test series.
  MatchSetupSetTournament(6, 0, 0);
  EXPECT_EQ(MatchSetupGetTestSeriesMatchCount(), 0);
  MatchSetupSetTournament(27, 0, 0);
  EXPECT_EQ(MatchSetupIsPractice(), 1);
}

TEST_F(MatchSetupTest, KitFollowsLengthAndWeather) {
  // With an overs limit the kit is 0 at either temperature tried. Without one, temperatures 0 to 2
  // give kit 2 and 3 to 5 give kit 1.
  struct Case {
    int iOvers, iTemperature, iKit;
  } kCases[] = {{20, 0, 0}, {50, 4, 0}, {-1, 0, 2}, {-1, 1, 2}, {-1, 2, 2},
                {-1, 3, 1}, {-1, 4, 1}, {-1, 5, 1}};
  for (const Case& c : kCases) {
    MatchSetupSetOvers(c.iOvers);
    MatchSetupSetTemperature(c.iTemperature);
    EXPECT_EQ(MatchSetupGetKitKind(), c.iKit) << c.iOvers << " " << c.iTemperature;
  }
}

TEST_F(MatchSetupTest, TeamsAndSelection) {
  MatchSetupSetTeam(0, 23);
  EXPECT_EQ(MatchSetupGetTeamId(0), 23);
  MatchSetupSetTeam(0, 99);   // unknown: copy unchanged
  EXPECT_EQ(MatchSetupGetTeamId(0), 23);
  MatchSetupSetTeam(2, 5);    // no such side
  MatchSetupSelectTeam(1);
  EXPECT_EQ(MatchSetupGetSelectedTeamId(), 13);
  // The selected team is a pointer to the side inside the set-up record, not a copy, so changes to
  // that side show through it.
  EXPECT_EQ(MatchSetupGetSelectedTeam(), &MatchSetupGet()->m_asSide[1]);
  // A selection out of range keeps the earlier one, side 1 with team 13.
  MatchSetupSelectTeam(4);
  EXPECT_EQ(MatchSetupGetSelectedTeamId(), 13);
}

TEST_F(MatchSetupTest, ManualFieldingGoesIntoTheProfile) {
  memset(g_aucTestProfile, 0, sizeof(g_aucTestProfile));
  // Bit 0 belongs to neither side's fielding and is set beforehand to show that the setter leaves
  // other options alone.
  uint32_t uOptions = 0x1;
  memcpy(g_aucTestProfile + 24, &uOptions, 4);
  MatchSetupSetManualFielding(1, 1);
  memcpy(&uOptions, g_aucTestProfile + 24, 4);
  EXPECT_EQ(uOptions, 0x1u | (1u << 14));
  EXPECT_EQ(MatchSetupGet()->m_iSide1ManualFielding, 1);
  // Side 0 uses bit 13 and side 1 bit 14: the word goes from 0x4001 to 0x6001 here and to 0x2001
  // once side 1 is switched off.
  MatchSetupSetManualFielding(0, 1);
  MatchSetupSetManualFielding(1, 0);
  memcpy(&uOptions, g_aucTestProfile + 24, 4);
  EXPECT_EQ(uOptions, 0x1u | (1u << 13));
  // A side that does not exist must leave the option word untouched.
  MatchSetupSetManualFielding(3, 1);
  memcpy(&uOptions, g_aucTestProfile + 24, 4);
  EXPECT_EQ(uOptions, 0x1u | (1u << 13));
}

}  // namespace
