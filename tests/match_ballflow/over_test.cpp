// Over counters and streaks, bowler-type bits, the keeper's lateral offset and the
// collision region.
#include <cmath>

#include "tests/match_ballflow/ballflow_fixture.h"

TEST_F(BallFlowTest, LastLegalBallOfTheOver)
{
    const struct {
        const char* pszName;
        int16_t sLegalBalls;
        uint8_t ucWide;
        uint8_t ucNoBall;
        int bLast;
    } cases[] = {
        {"sixth ball", 5, 0, 0, 1},
        {"sixth ball is a wide", 5, 1, 0, 0},
        {"sixth ball is a no-ball", 5, 0, 1, 0},
        {"fifth ball", 4, 0, 0, 0},
        {"an extra ball after five legal ones and a wide", 5, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Counts the legal balls before this one: with 5 bowled this is ball 6. A wide or no-ball
        // leaves the count where it is, so the same ball number comes round again.
        MatchGetRecord()->m_sOverBalls = c.sLegalBalls;
        MatchGetRecord()->m_ucWide = c.ucWide;
        MatchGetRecord()->m_ucNoBall = c.ucNoBall;
        EXPECT_EQ(OverGetBallNumber(), c.sLegalBalls + 1);
        EXPECT_EQ(OverIsLastLegalBall(), c.bLast);
    }
}

TEST_F(BallFlowTest, OverCompleteAfterSixLegalBallsOrAtTheEndOfTheInnings)
{
    EXPECT_EQ(OverGetBallsPerOver(), 6);
    MatchGetRecord()->m_sOverBalls = 5;
    EXPECT_FALSE(OverIsComplete());
    MatchGetRecord()->m_sOverBalls = 6;
    EXPECT_TRUE(OverIsComplete());
    MatchGetRecord()->m_sOverBalls = 2;
    // Two balls are far short of six, so only the end of the innings can complete this over.
    StandIns().bEndOfInnings = 1;
    EXPECT_TRUE(OverIsComplete());
}

TEST_F(BallFlowTest, OverAndInningsNumbersAndTheOversLimit)
{
    CRICKETMATCH* pMatch = MatchGetRecord();
    pMatch->m_cInnings = 1;
    pMatch->m_ucInningsCount = 4;
    // Holds completed overs for the innings at index 1. With 19 completed the over in progress is
    // number 20, and a limit of 20 is reached only once 20 are complete.
    pMatch->m_asOvers[1] = 19;
    pMatch->m_sOversLimit = 20;
    EXPECT_EQ(MatchGetInningsNumber(), 2);
    EXPECT_EQ(MatchGetInningsCount(), 4);
    EXPECT_EQ(OverGetNumber(), 20);
    EXPECT_EQ(MatchGetOversLimit(), 20);
    EXPECT_FALSE(OverIsLimitReached());
    pMatch->m_asOvers[1] = 20;
    EXPECT_TRUE(OverIsLimitReached());
    // A limit of -1 means none, so even 400 overs do not reach it.
    pMatch->m_sOversLimit = -1;
    pMatch->m_asOvers[1] = 400;
    EXPECT_FALSE(OverIsLimitReached());
    // An innings number no innings has (a damaged save) counts as no overs yet.
    pMatch->m_cInnings = 9;
    EXPECT_EQ(OverGetNumber(), 1);
}

TEST_F(BallFlowTest, RunsAndStreaks)
{
    OverAddRuns(4);
    OverAddRuns(2);
    EXPECT_EQ(OverGetRuns(), 6);
    OverClearRuns();
    EXPECT_EQ(OverGetRuns(), 0);

    BallCountDismissal();
    BallCountDismissal();
    EXPECT_EQ(BallGetWicketStreak(), 2);
    // Two in a row is not enough; the third makes it true. The boundary streak below turns at
    // three as well.
    EXPECT_FALSE(BallIsHatTrick());
    BallCountDismissal();
    EXPECT_TRUE(BallIsHatTrick());
    BallClearDismissalStreak();
    EXPECT_FALSE(BallIsHatTrick());

    BallCountBoundary();
    BallCountBoundary();
    EXPECT_FALSE(BallIsBoundaryStreak());
    BallCountBoundary();
    EXPECT_TRUE(BallIsBoundaryStreak());
    BallClearBoundaryStreak();
    EXPECT_FALSE(BallIsBoundaryStreak());
}

TEST_F(BallFlowTest, BowlerTypeBits)
{
    // In each row the high bit is the style bit times 16, for example 128 and 2048. Types 0 to 3
    // share one spin/pace bit and 4 to 9 the other; a type outside 0 to 9 has no bits at all.
    const struct {
        int iType;
        int iStyle;
        int iHigh;
        int iSpinPace;
    } cases[] = {
        {0, 128, 2048, 0x4000}, {3, 128, 2048, 0x4000}, {1, 256, 4096, 0x4000}, {2, 256, 4096, 0x4000},
        {4, 64, 1024, 0x2000},  {7, 64, 1024, 0x2000},  {5, 32, 512, 0x2000},   {6, 32, 512, 0x2000},
        {8, 32, 512, 0x2000},   {9, 32, 512, 0x2000},   {10, 0, 0, 0},          {-1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iType);
        EXPECT_EQ(BowlerTypeGetStyleBit(c.iType), c.iStyle);
        EXPECT_EQ(BowlerTypeGetStyleBitHigh(c.iType), c.iHigh);
        EXPECT_EQ(BowlerTypeGetSpinPaceBit(c.iType), c.iSpinPace);
    }
}

TEST_F(BallFlowTest, KeeperLateralOffset)
{
    StandIns().vKeeper = {0, 0, 20.0f * 0.111f};   // engine units
    theGame()->sBowlingAim.vAimPoint = {0, 0, 2.0f};
    // From the aim point at z = 2 to the keeper at z = 20 is 18 m, so 2 degrees of seam carries
    // the ball about 0.63 m sideways. The sign follows the direction of play times the deviation.
    const float fAt2 = std::tan(2.0f * 0.017453292f) * 18.0f;
    const struct {
        int iZDir;
        float fDeviation;
        float fOffset;
    } cases[] = {{1, 0.0f, 0.0f}, {1, 2.0f, fAt2}, {1, -2.0f, -fAt2}, {-1, 2.0f, -fAt2}, {-1, -2.0f, fAt2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iZDir << " " << c.fDeviation);
        theGame()->iZDir = c.iZDir;
        theGame()->sBowler.fSeamDeviation = c.fDeviation;
        EXPECT_NEAR(BallGetKeeperLateralOffset(), c.fOffset, 1e-3f);
    }
    // The last case still has a deviation of -2, so the 0 comes from the missing keeper position.
    StandIns().bKeeperPlaced = false;
    EXPECT_EQ(BallGetKeeperLateralOffset(), 0.0f);
}

TEST_F(BallFlowTest, CollisionRegionInAMatchAndInTheNets)
{
    const struct {
        const char* pszName;
        bool bPractice;
        RwV3d vPos;
        int bRegion;
    } cases[] = {
        {"match, inside the boundary", false, {30, 1, 40}, 0},
        {"match, beyond the boundary", false, {60, 1, 40}, 1},
        {"nets, in the box", true, {1.0f, 1, 5}, 0},
        {"nets, off side of the box", true, {1.3f, 1, 5}, 1},
        {"nets, far on the other side stays in the box", true, {-20.0f, 1, 5}, 0},
        {"nets, beyond the stumps", true, {0, 1, 10.1f}, 1},
        {"nets, beyond the -z stumps", true, {0, 1, -10.2f}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        MatchSetupGet()->m_sCompetition.eType = c.bPractice ? 27u : 0u;
        ASSERT_EQ(MatchSetupIsPractice(), c.bPractice ? 1 : 0);
        ball->vPos = c.vPos;
        EXPECT_EQ(BallIsInCollisionRegion(ball), c.bRegion);
    }
}
