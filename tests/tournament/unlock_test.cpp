// Unlocks: the lockable teams and grounds with their bits, the choosers' rule, the state the
// start-up leaves, and what winning a competition earns. The results the award reads (a human
// knockout win, a tour's success rate, the user's trophies) are stand-ins set by the tests.
#include <gtest/gtest.h>

#include <utility>

#include "lib/match/database/database.h"
#include "lib/tournament/tournament.h"

namespace unlock_checks {
int g_bKnockoutWon = 0;
float g_fSuccessRate = 0.0f;
int g_bAllTrophies = 0;
}  // namespace unlock_checks

int IntlKnockoutHumanWon(void) { return unlock_checks::g_bKnockoutWon; }
float FTourGetSuccessRate(void) { return unlock_checks::g_fSuccessRate; }
int UserHasAllTrophies(void) { return unlock_checks::g_bAllTrophies; }

namespace unlock_checks {

constexpr uint32_t kClearedAtStart = 0x80000u | 0x1000000u;

class Unlocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As the program starts: every bit, then the start-up's two cleared.
        UnlockResetAll();
        UnlockSet(kClearedAtStart, 0);
        g_bKnockoutWon = 0;
        g_fSuccessRate = 0.0f;
        g_bAllTrophies = 0;
    }
    void TearDown() override { UnlockResetAll(); }
};

}  // namespace unlock_checks

using namespace unlock_checks;

TEST_F(Unlocks, TheTablesOfTeamsAndGrounds)
{
    const std::pair<int, uint32_t> kTeams[19] = {
        {49, 0x1},    {51, 0x2},    {44, 0x4},    {53, 0x10},    {19, 0x20},    {52, 0x40},   {46, 0x80},
        {50, 0x100},  {45, 0x200},  {48, 0x400},  {36, 0x800},   {54, 0x1000},  {9, 0x2000},  {2, 0x4000},
        {47, 0x8000}, {4, 0x10000}, {25, 0x20000}, {58, 0x40000}, {64, 0x80000},
    };
    for (const auto& t : kTeams) {
        EXPECT_EQ(UnlockIsLockableTeam(t.first), 1) << t.first;
        EXPECT_EQ(UnlockGetTeamFlag(t.first), t.second) << t.first;
    }
    for (int iTeam : {0, 7, 43, 59, 68, 70, -1, 1000}) {
        EXPECT_EQ(UnlockIsLockableTeam(iTeam), 0) << iTeam;
        EXPECT_EQ(UnlockGetTeamFlag(iTeam), 0x80000u) << iTeam;
    }
    const std::pair<int, uint32_t> kGrounds[6] = {{4, 0x100000}, {7, 0x200000}, {3, 0x400000},
                                                  {42, 0x800000}, {43, 0x1000000}, {5, 0x10000000}};
    for (const auto& g : kGrounds) {
        EXPECT_EQ(UnlockIsLockableStadium(g.first), 1) << g.first;
        EXPECT_EQ(UnlockGetStadiumFlag(g.first), g.second) << g.first;
    }
    for (int iVenue : {0, 1, 23, 81, 83, -1}) {
        EXPECT_EQ(UnlockIsLockableStadium(iVenue), 0) << iVenue;
        EXPECT_EQ(UnlockGetStadiumFlag(iVenue), 0x1000000u) << iVenue;
    }
}

// After start-up the Robots and the Space Station are locked, the rest offered; a team that
// is not lockable is offered whatever its default bit holds.
TEST_F(Unlocks, WhatTheStartUpLeavesOffered)
{
    EXPECT_EQ(UnlockGetFlags(), ~kClearedAtStart);
    EXPECT_EQ(UnlockIsSet(UnlockGetTeamFlag(64)), 0);
    EXPECT_EQ(UnlockIsTeamOffered(64), 0);
    EXPECT_EQ(UnlockIsTeamOffered(44), 1);
    EXPECT_EQ(UnlockGetTeamFlag(0), 0x80000u);
    EXPECT_EQ(UnlockIsTeamOffered(0), 1);
    EXPECT_EQ(UnlockIsStadiumOffered(43), 0);
    EXPECT_EQ(UnlockIsStadiumOffered(4), 1);
    EXPECT_EQ(UnlockIsStadiumOffered(23), 1);
    // Any of the bits answers.
    EXPECT_EQ(UnlockIsSet(0x80000u | 0x1u), 1);
    UnlockSet(0x1, 0);
    EXPECT_EQ(UnlockIsSet(0x80000u | 0x1u), 0);
    EXPECT_EQ(UnlockIsTeamOffered(49), 0);
}

TEST_F(Unlocks, AKnockoutWonSetsItsBitAgain)
{
    const uint32_t uBefore = UnlockGetFlags();
    g_bKnockoutWon = 1;
    UnlockAwardForTournament(TT_INTERNATIONAL_KNOCKOUT);
    EXPECT_EQ(UnlockGetFlags(), uBefore);   // already set: nothing visible
    UnlockSet(0x40000, 0);
    g_bKnockoutWon = 0;
    UnlockAwardForTournament(TT_INTERNATIONAL_KNOCKOUT);
    EXPECT_EQ(UnlockIsTeamOffered(58), 0);
    g_bKnockoutWon = 1;
    UnlockAwardForTournament(TT_INTERNATIONAL_KNOCKOUT);
    EXPECT_EQ(UnlockIsTeamOffered(58), 1);
}

// Each tour completed at 75 or more earns its bits; 74.99 earns nothing.
TEST_F(Unlocks, ToursCompletedEarnTheirTeamsAndGrounds)
{
    const std::pair<uint32_t, uint32_t> kTours[] = {
        {TT_AUSTRALIA_LONG_TOUR, 0x4 | 0x400000},      {TT_AUSTRALIA_SHORT_TOUR, 0x10 | 0x100000},
        {TT_CARIBBEAN_TOUR, 0x400 | 0x800 | 0x1000},   {TT_ENGLAND_LONG_TOUR, 0x20},
        {TT_ENGLAND_SHORT_TOUR, 0x2},                  {TT_FULL_ASHES_AUSTRALIA_TOUR, 0x1 | 0x200000},
        {TT_FULL_ASHES_ENGLAND_TOUR, 0x10000000},      {TT_ODI_TOUR, 0x800000},
        {TT_SOUTH_AFRICA_TOUR, 0x2000 | 0x4000 | 0x8000}, {TT_SUB_CONTINENT_TOUR, 0x40 | 0x80 | 0x100 | 0x200},
        {TT_NEW_ZEALAND_ZIMBABWE_TOUR, 0x10000 | 0x20000},
    };
    for (const auto& t : kTours) {
        SCOPED_TRACE(TournamentGetName(t.first));
        UnlockSet(0xffffffffu, 0);
        g_fSuccessRate = 74.99f;
        UnlockAwardForTournament(t.first);
        EXPECT_EQ(UnlockGetFlags(), 0u);
        g_fSuccessRate = 75.0f;
        UnlockAwardForTournament(t.first);
        EXPECT_EQ(UnlockGetFlags(), t.second);
    }
    // Minor Counties, locked, stays locked after a tour of England at 74 and comes back at 75.
    UnlockResetAll();
    UnlockSet(0x20, 0);
    g_fSuccessRate = 74.0f;
    UnlockAwardForTournament(TT_ENGLAND_LONG_TOUR);
    EXPECT_EQ(UnlockIsTeamOffered(TEAM_MINOR_COUNTIES), 0);
    g_fSuccessRate = 75.0f;
    UnlockAwardForTournament(TT_ENGLAND_LONG_TOUR);
    EXPECT_EQ(UnlockIsTeamOffered(TEAM_MINOR_COUNTIES), 1);
    // A success rate means nothing outside the tours.
    UnlockSet(0xffffffffu, 0);
    UnlockAwardForTournament(TT_WORLD_SERIES);
    EXPECT_EQ(UnlockGetFlags(), 0u);
}

// Every trophy of one difficulty earns the Robots after any competition match; nothing ever
// sets the Space Station's bit.
TEST_F(Unlocks, AllTrophiesEarnTheRobots)
{
    for (uint32_t eType : {uint32_t(TT_EXHIBITION), uint32_t(TT_COUNTY_CHAMPIONSHIP), uint32_t(TT_ODI_TOUR)}) {
        UnlockSet(kClearedAtStart, 0);
        g_bAllTrophies = 0;
        UnlockAwardForTournament(eType);
        EXPECT_EQ(UnlockIsTeamOffered(64), 0);
        g_bAllTrophies = 1;
        g_fSuccessRate = 100.0f;
        g_bKnockoutWon = 1;
        UnlockAwardForTournament(eType);
        EXPECT_EQ(UnlockIsTeamOffered(64), 1);
        EXPECT_EQ(UnlockIsStadiumOffered(43), 0);
    }
}
