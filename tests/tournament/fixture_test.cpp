// Fixtures: the builder and its defaults, the winner of a fixture, and the kind of match.
#include <gtest/gtest.h>

#include <cstring>

#include "lib/match/database/database.h"
#include "lib/tournament/tournament.h"

namespace {

// Checks how a fixture is packed, how its result is read, and how its teams, overs and format
// decide the kind of match. GenericMatchInit takes the format, overs and group from defaults that
// stay set between calls, so they must be set before it and restored after the case. InfoField
// unpacks the Info word by shifting first and masking second, which means the masks are those of
// the shifted-down value. The result and kind cases skip the builder and use Played, which makes a
// zeroed fixture with just the teams, winner and played bit.
uint32_t InfoField(const GENERICMATCH& s, uint32_t uShift, uint32_t uMask) { return (s.Info >> uShift) & uMask; }

class FixtureTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // These are the values the builder's case expects to find when it starts, so a change here
        // must be matched there.
        TournamentSetDefaultOvers(-1);
        TournamentSetDefaultFormat(1);
        TournamentSetDefaultGroup(0);
    }
};

GENERICMATCH Played(int iTeamA, int iTeamB, int iWinner)
{
    GENERICMATCH s;
    memset(&s, 0, sizeof(s));
    s.TeamA = static_cast<int8_t>(iTeamA);
    s.TeamB = static_cast<int8_t>(iTeamB);
    // The field is a signed byte, so the negative results, -1 for a tie and -3 for a draw, keep
    // their sign.
    s.Winner = static_cast<int8_t>(iWinner);
    s.Info = GENERICMATCH_INFO_PLAYED;
    return s;
}

}  // namespace

TEST_F(FixtureTest, InitPacksTheDateAndVenueCutToTheirFieldsAndTakesTheDefaults)
{
    EXPECT_EQ(TournamentGetDefaultOvers(), -1);
    EXPECT_EQ(TournamentGetDefaultFormat(), 1);
    EXPECT_EQ(TournamentGetDefaultGroup(), 0);
    // The first four members go into the builder and the last four are what must come out of the
    // Info word.
    struct Case {
        int iVenue, iDay, iMonth, iGroup;
        uint32_t uVenue, uDay, uMonth, uGroup;
    };
    // In the last row each value but the venue is too large for its field and loses its high bits:
    // day 73 becomes 9, month 35 becomes 3 and group 263 becomes 7. A spill would corrupt the
    // neighbouring field.
    const Case kCases[] = {
        {23, 14, 5, 0, 23, 14, 5, 0},
        {130, 31, 12, 2, 2, 31, 12, 2},     // venue 130 is cut to 7 bits; month 12 fits 5 bits
        {127, 64 + 9, 32 + 3, 256 + 7, 127, 9, 3, 7},
    };
    for (const Case& c : kCases) {
        TournamentSetDefaultOvers(50);
        TournamentSetDefaultFormat(1);
        TournamentSetDefaultGroup(c.iGroup);
        GENERICMATCH s;
        memset(&s, 0xff, sizeof(s));   // whatever the fixture held before
        GenericMatchInit(c.iVenue, c.iDay, &s, TEAM_ENGLAND, TEAM_INDIA, c.iMonth);
        EXPECT_EQ(s.TeamA, TEAM_ENGLAND);
        EXPECT_EQ(s.TeamB, TEAM_INDIA);
        EXPECT_EQ(s.Format, 1);
        EXPECT_EQ(s.Overs, 50);
        EXPECT_EQ(s.Winner, 0);
        EXPECT_EQ(s.HomeRuns, 0);
        EXPECT_EQ(s.Awarded, 0);
        EXPECT_EQ(s.Info & GENERICMATCH_INFO_PLAYED, 0u);
        EXPECT_EQ(InfoField(s, GENERICMATCH_INFO_VENUE_SHIFT, GENERICMATCH_INFO_VENUE_MASK), c.uVenue);
        EXPECT_EQ(InfoField(s, GENERICMATCH_INFO_DAY_SHIFT, GENERICMATCH_INFO_DAY_MASK), c.uDay);
        EXPECT_EQ(InfoField(s, GENERICMATCH_INFO_MONTH_SHIFT, GENERICMATCH_INFO_MONTH_MASK), c.uMonth);
        EXPECT_EQ(InfoField(s, GENERICMATCH_INFO_GROUP_SHIFT, GENERICMATCH_INFO_GROUP_MASK), c.uGroup);
        // The fields end at bit 26. The five bits above were ones from the fill, so the builder
        // has to write the whole word and not merge into it.
        EXPECT_EQ(s.Info >> 27, 0u);
    }
    GenericMatchInit(1, 1, nullptr, 0, 1, 1);   // logged, nothing else
}

TEST(GetWinnerOfMatch, OnlyAPlayedFixtureOfTwoTeamsHasAResult)
{
    GENERICMATCH sCleared;
    memset(&sCleared, 0, sizeof(sCleared));
    GENERICMATCH sUnplayed = Played(TEAM_ENGLAND, TEAM_INDIA, TEAM_INDIA);
    // Clearing Info drops the played bit while Winner still names India, so the answer must come
    // from the bit first.
    sUnplayed.Info = 0;
    struct Case {
        const char* pszWhat;
        const GENERICMATCH* psMatch;
        int32_t iExpected;
    };
    const GENERICMATCH sWon = Played(TEAM_ENGLAND, TEAM_INDIA, TEAM_INDIA);
    const GENERICMATCH sTied = Played(TEAM_ENGLAND, TEAM_INDIA, -1);
    const GENERICMATCH sDrawn = Played(TEAM_ENGLAND, TEAM_INDIA, -3);
    const GENERICMATCH sPlaceHolder = Played(TEAM_KENT, TEAM_KENT, TEAM_KENT);
    // A null fixture gives -3, the same as a draw, while -2 stands for no result yet. Two equal
    // teams count as unplayed even with the played bit set.
    const Case kCases[] = {
        {"no fixture", nullptr, -3},
        {"cleared record's fixture", &sCleared, -2},
        {"unplayed, whatever Winner holds", &sUnplayed, -2},
        {"place-holder with its played bit set", &sPlaceHolder, -2},
        {"won", &sWon, TEAM_INDIA},
        {"tied", &sTied, -1},
        {"drawn", &sDrawn, -3},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(GetWinnerOfMatch(c.psMatch), c.iExpected) << c.pszWhat;
}

TEST(GenericMatchKind, NationalSidesByOversAndDays)
{
    struct Case {
        int iTeamA, iTeamB, iOvers, iFormat;
        bool bTest, bOdi;
    };
    // Overs of -1 with format 4 or 5 make a test, and 50 overs with format 1 a one-day
    // international. The last row, 50 overs with format 3, is neither, so both values matter, as
    // do both teams.
    const Case kCases[] = {
        {TEAM_ENGLAND, TEAM_INDIA, -1, 5, true, false},
        {TEAM_ENGLAND, TEAM_INDIA, 50, 1, false, true},
        {TEAM_AUSTRALIA_A, TEAM_INDIA, -1, 4, true, false},   // an A side is a national side
        {TEAM_KENT, TEAM_INDIA, -1, 4, false, false},          // a county side is not
        {TEAM_KENT, TEAM_SURREY, 50, 1, false, false},
        {TEAM_ENGLAND, TEAM_INDIA, 50, 3, false, false},
    };
    for (const Case& c : kCases) {
        GENERICMATCH s = Played(c.iTeamA, c.iTeamB, 0);
        // Played leaves the overs and format at 0, so both must be set before the kind is asked.
        s.Overs = static_cast<int16_t>(c.iOvers);
        s.Format = static_cast<uint8_t>(c.iFormat);
        EXPECT_EQ(GenericMatchIsTest(&s), c.bTest) << c.iTeamA << " v " << c.iTeamB;
        EXPECT_EQ(GenericMatchIsOdi(&s), c.bOdi) << c.iTeamA << " v " << c.iTeamB;
    }
    EXPECT_FALSE(GenericMatchIsTest(nullptr));
    EXPECT_FALSE(GenericMatchIsOdi(nullptr));
}
