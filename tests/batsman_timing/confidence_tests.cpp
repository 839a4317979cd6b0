// Batsman confidence: the per-ball delta tables, the 6-bit store and its resets.
#include <gtest/gtest.h>

#include <cstring>

#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "tests/batsman_timing/standins.h"

namespace {

// Checks how one ball changes a batsman's confidence. Ball events gather in a store shared outside
// the player; at the end of the ball they are combined with the match record's runs and contact
// flags into a signed percent step, which is applied to a 6-bit rating. The tests cover the step
// table, the arithmetic on the rating, the whole end-of-ball path and the clearing across innings.
// Because the events and the match record outlive a single call, the fixture resets the world
// before each test.
constexpr uint32_t HEAD = CONFIDENCE_EVENT_HEAD, ARM = CONFIDENCE_EVENT_ARM,
                   EDGE = CONFIDENCE_EVENT_EDGE, IDEAL = CONFIDENCE_EVENT_IDEAL,
                   BLOCK = CONFIDENCE_EVENT_DEFENSIVE_OR_LEAVE, STROKE = CONFIDENCE_EVENT_STROKE;

class ConfidenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetWorld();
        memset(&m_sPlayer, 0, sizeof(m_sPlayer));
    }
    // Reads the raw 0 to 63 rating, not the percent that BatsmanGetConfidence returns: a stored 63
    // reads there as 100.
    int Stored() { return (int)PlayerFieldGet(&m_sPlayer, playerfield::kBatConfidence); }
    void Store(int i) { PlayerFieldSet(&m_sPlayer, playerfield::kBatConfidence, (uint32_t)i); }
    CRICKETPLAYER m_sPlayer;
};

TEST_F(ConfidenceTest, DeltaTables)
{
    // One ball and the percent step expected for a computer and for a human batsman. Rows that set
    // several events fix which one wins: a six outranks an edge, but an edge outranks a four.
    struct Case {
        uint32_t uEvents;
        int iRuns, bBat, bBody, iBoundary;
        int iCpu, iHuman;
        const char* pszWhat;
    };
    const Case kasCases[] = {
        {0, 6, 1, 0, 6, 15, 15, "six"},
        {EDGE | STROKE, 6, 1, 0, 6, 15, 15, "six off an edge counts as a six"},
        {EDGE | STROKE, 1, 1, 0, 0, -5, -5, "edge"},
        {EDGE | STROKE, 4, 1, 0, 4, -5, -5, "edged four"},
        {STROKE, 4, 1, 0, 4, 8, 8, "four"},
        {STROKE, 3, 1, 0, 0, 6, 0, "three off the bat"},
        {STROKE | IDEAL, 2, 1, 0, 0, 4, 1, "two, timed"},
        {0, 2, 1, 1, 0, 4, 4, "two, bat and body"},
        {STROKE | IDEAL, 0, 1, 0, 0, 1, 1, "timed, no run"},
        {STROKE | IDEAL | BLOCK, 0, 1, 0, 0, 1, 0, "timed block"},
        {STROKE, 0, 0, 0, 0, -3, -3, "beaten"},
        {STROKE, 0, 0, 1, 0, 1, 0, "stroke onto the pad"},
        {ARM, 0, 0, 1, 0, -3, -3, "struck on the arm"},
        {HEAD, 0, 0, 1, 0, -15, -15, "struck on the head"},
        {HEAD | ARM, 0, 0, 1, 0, -3, -3, "arm wins over head"},
        {BLOCK, 0, 1, 0, 0, 1, 0, "block, no run, no blow"},
        {0, 0, 0, 0, 0, 1, 0, "nothing"},
    };
    for (const Case& c : kasCases) {
        // Filled by position, so the order must stay events, runs, bat, body, boundary.
        S_ConfidenceBall s = {c.uEvents, c.iRuns, c.bBat, c.bBody, c.iBoundary};
        EXPECT_EQ(BatsmanConfidenceDelta(&s, 0), c.iCpu) << "computer: " << c.pszWhat;
        EXPECT_EQ(BatsmanConfidenceDelta(&s, 1), c.iHuman) << "human: " << c.pszWhat;
    }
}

TEST_F(ConfidenceTest, AddingMovesTheSixBitValue)
{
    Store(63);
    // The step is in percent, not rating units. Added raw, 63 + 15 = 78 would keep only 14 in six
    // bits.
    BatsmanAddConfidence(&m_sPlayer, 15);
    EXPECT_EQ(Stored(), 63);   // the top never wraps
    Store(0);
    BatsmanAddConfidence(&m_sPlayer, -15);
    EXPECT_EQ(Stored(), 0);
    // A step too small for the curve still moves one up.
    Store(30);
    BatsmanAddConfidence(&m_sPlayer, 1);
    EXPECT_EQ(Stored(), 31);
    // No change, and a gain at the top, leave the value where it is even where the
    // curve's round trip would not.
    for (int i = 0; i <= 63; ++i) {
        Store(i);
        BatsmanAddConfidence(&m_sPlayer, 0);
        EXPECT_EQ(Stored(), i);
        BatsmanAddConfidence(&m_sPlayer, 1);
        EXPECT_EQ(Stored(), i < 63 ? i + 1 : 63) << i;
        // The gain above has moved the value, so the loss needs a fresh start.
        Store(i);
        BatsmanAddConfidence(&m_sPlayer, -1);
        // Only an upper bound: a one percent loss may round back to the same rating, and 0 cannot
        // fall further.
        EXPECT_LE(Stored(), i) << i;
    }
    Store(40);
    BatsmanAddConfidence(&m_sPlayer, -15);
    // The expected value goes through the same two conversions, so it follows the curve if that
    // changes.
    EXPECT_EQ(Stored(), PlayerPercentToRating(PlayerRatingToPercent(40) - 15));
    BatsmanAddConfidence(nullptr, 5);   // no player: nothing
    EXPECT_EQ(BatsmanGetConfidence(nullptr), 0);
    EXPECT_EQ(BatsmanGetConfidenceFraction(nullptr), 0.0f);
    Store(63);
    EXPECT_EQ(BatsmanGetConfidence(&m_sPlayer), 100);
    EXPECT_FLOAT_EQ(BatsmanGetConfidenceFraction(&m_sPlayer), 1.0f);
}

TEST_F(ConfidenceTest, EndOfBallUsesTheMatchRecordAndClearsTheEvents)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    Store(20);
    // A blocked ball, no runs, no blow: the computer gains, the human does not.
    BatsmanConfidenceEvent(BLOCK | STROKE);
    pMatch->m_ucBatTouched = 1;
    BatsmanUpdateConfidence(pMatch, &m_sPlayer, 1);
    EXPECT_EQ(Stored(), 20);
    // With all bits in the mask, this fails if any event is left. The update clears them even when
    // the step was 0.
    EXPECT_FALSE(BatsmanHasConfidenceEvent(0xffffffffu));
    BatsmanConfidenceEvent(BLOCK | STROKE);
    BatsmanUpdateConfidence(pMatch, &m_sPlayer, 0);
    // If one percent rounds back to 20, the gain is forced up to 21.
    EXPECT_EQ(Stored(), PlayerPercentToRating(PlayerRatingToPercent(20) + 1) == 20
                            ? 21
                            : PlayerPercentToRating(PlayerRatingToPercent(20) + 1));

    // A no-ball hit for two: one run is the extra's, one the bat's.
    Store(20);
    pMatch->m_usBallRuns = 2;
    pMatch->m_ucNoBall = 1;
    BatsmanConfidenceEvent(STROKE);
    BatsmanUpdateConfidence(pMatch, &m_sPlayer, 0);
    // In the delta table three runs give 6 and two give 4, so the single bat run gives 2; counting
    // the extra as well would give 4.
    EXPECT_EQ(Stored(), PlayerPercentToRating(PlayerRatingToPercent(20) + 2));

    // No player: the events wait for the next update.
    BatsmanConfidenceEvent(HEAD);
    BatsmanUpdateConfidence(pMatch, nullptr, 0);
    EXPECT_TRUE(BatsmanHasConfidenceEvent(HEAD));
    EXPECT_FALSE(BatsmanHasConfidenceEvent(ARM));
}

TEST_F(ConfidenceTest, ResetClearsEveryPlayedInningsAndTheEvents)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_ucInningsCount = 2;
    for (int i = 0; i < kMatchInnings; ++i) {
        for (int j = 0; j < kLineupSize; ++j) {
            // All ones, so any bit cleared outside the confidence field shows up.
            pMatch->m_asBatting[i][j].m_uPosition = 0xffffffffu;
            pMatch->m_asBowling[i][j].m_uPosition = 0xffffffffu;
        }
    }
    BatsmanConfidenceEvent(EDGE);
    BatsmanResetConfidence(pMatch);
    EXPECT_FALSE(BatsmanHasConfidenceEvent(EDGE));
    // Confidence fills bits 12 to 17, leaving 0xfffc0fff once cleared.
    const uint32_t uCleared = 0xffffffffu & ~(63u << 12);
    for (int j = 0; j < kLineupSize; ++j) {
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(pMatch->m_asBatting[i][j].m_uPosition, uCleared) << i << " " << j;
            EXPECT_EQ(pMatch->m_asBowling[i][j].m_uPosition, uCleared) << i << " " << j;
        }
        EXPECT_EQ(pMatch->m_asBatting[2][j].m_uPosition, 0xffffffffu);   // not played
    }
    // A count beyond the record's innings is held to them.
    pMatch->m_ucInningsCount = 200;
    // Without the limit, a count of 200 would run past the innings arrays.
    BatsmanResetConfidence(pMatch);
    EXPECT_EQ(pMatch->m_asBatting[3][10].m_uPosition, uCleared);
}

}  // namespace
