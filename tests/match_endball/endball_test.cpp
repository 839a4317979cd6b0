// The figures of a finished ball, what follows it, and the runs of the current ball.
#include <gtest/gtest.h>

#include "lib/match/ballflow/ballflow.h"
#include "lib/match/endball/endball.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/teams/teams.h"
#include "lib/system/flow/flow.h"
#include "lib/system/storage/storage.h"
#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"

namespace {

struct Ball {
    int iRuns = 0;
    bool bWide = false, bNoBall = false, bBat = false, bBody = false;
    int iBoundary = 0;
    int iRunsRun = 0;
    int iDismissal = 0, iOut = 1, iCatcher = 0;
};

uint32_t Field(CRICKETPLAYER* p, PLAYERFIELD f) { return PlayerFieldGet(p, f); }

class EndOfBall : public ::testing::Test {
protected:
    void SetUp() override
    {
        HarnessStartMatch(20);
        m = MatchGetRecord();
        m->m_iPlayMode = 0;
        m->m_sOverBalls = 0;
        m->m_sOverWides = 0;
        m->m_sOverNoBalls = 0;
        OverClearRuns();
        pStriker = MatchGetBatsman1(m);
        pNonStriker = MatchGetBatsman2(m);
        pBowler = MatchGetBowler1(m);
        ASSERT_NE(pStriker, nullptr);
        ASSERT_NE(pBowler, nullptr);
    }

    void Play(const Ball& b)
    {
        m->m_usBallRuns = static_cast<uint16_t>(b.iRuns);
        m->m_ucWide = b.bWide;
        m->m_ucNoBall = b.bNoBall;
        m->m_ucBatTouched = b.bBat;
        m->m_ucBodyTouched = b.bBody;
        m->m_ucBoundary = static_cast<uint8_t>(b.iBoundary);
        m->m_ucRunsRun = static_cast<uint8_t>(b.iRunsRun);
        m->m_ucDismissal = static_cast<uint8_t>(b.iDismissal);
        m->m_ucOutBatsman = static_cast<uint8_t>(b.iOut);
        m->m_sCatcherId = static_cast<int16_t>(b.iCatcher);
        EXPECT_EQ(MatchEndOfBall(m), 0);
    }

    CRICKETMATCH* m = nullptr;
    CRICKETPLAYER* pStriker = nullptr;
    CRICKETPLAYER* pNonStriker = nullptr;
    CRICKETPLAYER* pBowler = nullptr;
};

}  // namespace

TEST_F(EndOfBall, AWideWithTwoByesScoresThree)
{
    Play({.iRuns = 2, .bWide = true, .iRunsRun = 2});
    EXPECT_EQ(m->m_asRuns[0], 3);
    EXPECT_EQ(m->m_asWides[0], 3);
    EXPECT_EQ(Field(pBowler, matchfield::kRunsConceded), 3u);
    EXPECT_EQ(Field(pBowler, matchfield::kBallsBowled), 0u);
    EXPECT_EQ(m->m_sOverBalls, 0);
    EXPECT_EQ(Field(pStriker, matchfield::kBallsFaced), 1u);
    EXPECT_EQ(m->m_asByes[0], 0);
}

TEST_F(EndOfBall, ANoBallHitForFour)
{
    Play({.iRuns = 4, .bNoBall = true, .bBat = true, .iBoundary = 4});
    EXPECT_EQ(m->m_asNoBalls[0], 1);
    EXPECT_EQ(Field(pStriker, matchfield::kRuns), 4u);
    EXPECT_EQ(Field(pStriker, matchfield::kFours), 1u);
    EXPECT_EQ(Field(pBowler, matchfield::kRunsConceded), 5u);
    EXPECT_EQ(m->m_asRuns[0], 5);
}

TEST_F(EndOfBall, LegByesOffANoBallAreNoBalls)
{
    Play({.iRuns = 2, .bNoBall = true, .bBody = true, .iRunsRun = 2});
    EXPECT_EQ(m->m_asNoBalls[0], 3);
    EXPECT_EQ(m->m_asLegByes[0], 0);
    // Two runs run: the batsmen changed ends.
    EXPECT_EQ(MatchGetBatsman1(m), pStriker);
}

TEST_F(EndOfBall, ByesOfALegalBallAreNotTheBowlers)
{
    Play({.iRuns = 1, .iRunsRun = 1});
    EXPECT_EQ(m->m_asByes[0], 1);
    EXPECT_EQ(Field(pBowler, matchfield::kRunsConceded), 0u);
    EXPECT_EQ(Field(pBowler, matchfield::kBallsBowled), 1u);
    // An odd number run swaps the batsmen.
    EXPECT_EQ(MatchGetBatsman1(m), pNonStriker);
    EXPECT_EQ(m->m_ucOutBatsman, 2);
}

TEST_F(EndOfBall, SixDotBallsMakeAMaidenAndAWideSpoilsIt)
{
    for (int i = 0; i < 6; ++i)
        Play({});
    EXPECT_EQ(Field(pBowler, matchfield::kMaidens), 1u);
    EXPECT_EQ(Field(pBowler, matchfield::kOvers), 1u);

    SetUp();
    Play({.bWide = true});
    for (int i = 0; i < 6; ++i)
        Play({});
    EXPECT_EQ(Field(pBowler, matchfield::kMaidens), 0u);
    EXPECT_EQ(Field(pBowler, matchfield::kOvers), 1u);
}

TEST_F(EndOfBall, ACatchWithoutACatcherCreditsTheNinthFielderOnTheCardOnly)
{
    const int iNinth = MatchGetSide(m, m->m_iBowlingTeam)->m_asPlaying[8].m_usId;
    Play({.iDismissal = OUT_CAUGHT, .iOut = 1});
    EXPECT_EQ(ScorecardGetStatus(pStriker), static_cast<uint32_t>(OUT_CAUGHT));
    EXPECT_EQ(pStriker->m_sDismissedById, iNinth);
    EXPECT_EQ(Field(pBowler, matchfield::kWickets), 1u);
    EXPECT_EQ(m->m_asWickets[0], 1);
    EXPECT_EQ(m->m_asFallOfWicket[0][0], 0);
    uint32_t uCatches = 0;
    for (int k = 0; k < kLineupSize; ++k)
        uCatches += Field(&MatchGetBowlingCard(m)[k], matchfield::kCatches);
    EXPECT_EQ(uCatches, 0u);
}

TEST_F(EndOfBall, ARunOutIsNotTheBowlersWicket)
{
    Play({.iDismissal = OUT_RUNOUT, .iOut = 2});
    EXPECT_EQ(Field(pBowler, matchfield::kWickets), 0u);
    EXPECT_EQ(m->m_asWickets[0], 1);
}

TEST_F(EndOfBall, TheTenthWicketReturnsWithTheOverBallsCleared)
{
    m->m_asWickets[0] = 9;
    m->m_sOverBalls = 3;
    Play({.iDismissal = OUT_BOWLED});
    EXPECT_EQ(m->m_asWickets[0], 10);
    EXPECT_EQ(m->m_sOverBalls, 0);
}

TEST(BallRuns, ExtrasAndBoundaries)
{
    HarnessStartMatch(20);
    CRICKETMATCH* m = MatchGetRecord();
    m->m_ucNoBall = 1;
    m->m_ucWide = 0;
    m->m_ucBatTouched = 1;
    m->m_ucBoundary = 6;
    m->m_ucDismissal = 0;
    EXPECT_EQ(MatchGetBallRuns(), 7);
    EXPECT_EQ(MatchGetBallBatRuns(), 6);
    m->m_ucNoBall = 0;
    m->m_ucWide = 1;
    m->m_ucBatTouched = 0;
    m->m_ucBoundary = 4;
    EXPECT_EQ(MatchGetBallRuns(), 5);
    EXPECT_EQ(MatchGetBallBatRuns(), 0);
    // The first innings is never decided on one ball.
    EXPECT_EQ(MatchIsDecidedThisBall(m), 0);
}

TEST(BallProcessEnd, AWideOnTheSixthBallDoesNotEndTheOver)
{
    HarnessStartMatch(20);
    CRICKETMATCH* m = MatchGetRecord();
    m->m_sOverBalls = 5;
    m->m_ucWide = 1;
    m->m_ucNoBall = 0;
    m->m_ucDismissal = 0;
    m->m_usBallRuns = 0;
    BallSetPhase(BP_FINISHED);
    const int iOvers = m->m_asOvers[0];
    BallProcessEnd();
    EXPECT_EQ(GameStateGet(), GS_PLAY_GAME);
    EXPECT_EQ(m->m_asOvers[0], iOvers);
    EXPECT_EQ(BallGetPhase(), BP_RUNUP);   // the next ball started through its scene

    // The legal sixth ball ends it through the end-of-over menus.
    m->m_ucWide = 0;
    BallSetPhase(BP_FINISHED);
    BallProcessEnd();
    EXPECT_EQ(GameStateGet(), GS_ENTER_END_OF_OVER);
    EXPECT_EQ(m->m_asOvers[0], iOvers + 1);
}

TEST(BallProcessEnd, TheNextOverChangesEnds)
{
    HarnessStartMatch(20);
    const int iDir = theGame()->iZDir;
    OverStartNextOver();
    EXPECT_EQ(theGame()->iZDir, -iDir);
}

TEST_F(EndOfBall, AWicketMaidenCountsTheOversOwnWickets)
{
    S_UserProfile* psUser = UserGetCurrent();
    ASSERT_NE(psUser, nullptr);
    m->m_iDifficulty = 1;
    uint32_t& uWord = psUser->m_asChallenges[1].m_uChallengeFlags;
    uWord = 0;
    // The user's controller is on the bowling side.
    const int iSide = m->m_asTeam[1].m_iTeamId == m->m_iBowlingTeam ? 1 : 0;
    MatchSetupAssignController(iSide, 0);
    ASSERT_EQ(MatchGetUserTeam(m), m->m_iBowlingTeam);

    // A wicket in an earlier over does not make this over a wicket-maiden.
    MatchNoteOverStart();
    m->m_asWickets[0] = 1;
    MatchNoteOverStart();
    for (int i = 0; i < 6; ++i)
        Play({});
    EXPECT_EQ(uWord & 0x200000u, 0u);

    SetUp();
    MatchSetupAssignController(iSide, 0);
    m->m_iDifficulty = 1;
    uWord = 0;
    MatchNoteOverStart();
    Play({.iDismissal = OUT_BOWLED});
    for (int i = 0; i < 5; ++i)
        Play({});
    EXPECT_EQ(MatchGetOverWickets(), 1);
    EXPECT_EQ(Field(MatchGetBowler1(m), matchfield::kMaidens), 1u);
    EXPECT_EQ(uWord & 0x200000u, 0x200000u);
    MatchSetupUnassignController(0);
}
