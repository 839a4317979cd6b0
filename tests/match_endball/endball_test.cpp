// The figures of a finished ball, what follows it, and the runs of the current ball.
#include <gtest/gtest.h>

#include <cstring>

#include "lib/femenu/femenu.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/career/career.h"
#include "lib/match/endball/endball.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/match/teams/teams.h"
#include "lib/system/flow/flow.h"
#include "lib/system/storage/storage.h"
#include "lib/system/game/game.h"
#include "tests/match_delivery/match_harness.h"

namespace {

// Feeds hand-made deliveries into the match record and checks what ending a ball does to totals,
// extras, the players' figures, the over count and the record tables. A Ball describes one
// delivery; the fixture's Play copies it into the record and runs MatchEndOfBall, and the tests
// read the results back. The BallProcessEnd tests work one level up: they fill the record and set
// the finished phase themselves. Figures add up from ball to ball, so a test that needs a fresh
// start calls SetUp again.
struct Ball {
    // Leaves out the one-run penalty of a wide or no-ball: a wide with iRuns 2 scores 3.
    int iRuns = 0;
    bool bWide = false, bNoBall = false, bBat = false, bBody = false;
    int iBoundary = 0;
    // Runs actually run between the wickets. Its parity decides whether the batsmen swap, so a
    // boundary four has iRuns 4 and leaves this at 0.
    int iRunsRun = 0;
    // iOut is 1 for the striker and 2 for the non-striker. An iCatcher of 0 names no catcher.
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
        // The over's counters start at zero so that six legal Play calls make exactly one over.
        m->m_sOverBalls = 0;
        m->m_sOverWides = 0;
        m->m_sOverNoBalls = 0;
        OverClearRuns();
        // These pointers keep naming the men who started the match. After an odd run
        // MatchGetBatsman1 returns pNonStriker, which is how the tests see a swap.
        pStriker = MatchGetBatsman1(m);
        pNonStriker = MatchGetBatsman2(m);
        pBowler = MatchGetBowler1(m);
        ASSERT_NE(pStriker, nullptr);
        ASSERT_NE(pBowler, nullptr);
    }

    // Writes every field of the delivery, including the zeros, so nothing of the ball before
    // remains. That matters for m_ucOutBatsman, which ending a ball can change. Play({}) is a
    // legal dot ball.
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
    // The penalty and the two runs, 1 + 2 = 3, all go down as wides and against the bowler, and
    // none as byes.
    Play({.iRuns = 2, .bWide = true, .iRunsRun = 2});
    EXPECT_EQ(m->m_asRuns[0], 3);
    EXPECT_EQ(m->m_asWides[0], 3);
    EXPECT_EQ(Field(pBowler, matchfield::kRunsConceded), 3u);
    EXPECT_EQ(Field(pBowler, matchfield::kBallsBowled), 0u);
    EXPECT_EQ(m->m_sOverBalls, 0);
    // The striker is charged with a ball faced although the bowler's count and the over do not
    // move.
    EXPECT_EQ(Field(pStriker, matchfield::kBallsFaced), 1u);
    EXPECT_EQ(m->m_asByes[0], 0);
}

TEST_F(EndOfBall, ANoBallHitForFour)
{
    // The five runs split: 4 go to the bat and 1 to the no-balls, while the bowler concedes them
    // all. iRunsRun stays 0 because nothing was run.
    Play({.iRuns = 4, .bNoBall = true, .bBat = true, .iBoundary = 4});
    EXPECT_EQ(m->m_asNoBalls[0], 1);
    EXPECT_EQ(Field(pStriker, matchfield::kRuns), 4u);
    EXPECT_EQ(Field(pStriker, matchfield::kFours), 1u);
    EXPECT_EQ(Field(pBowler, matchfield::kRunsConceded), 5u);
    EXPECT_EQ(m->m_asRuns[0], 5);
}

TEST_F(EndOfBall, LegByesOffANoBallAreNoBalls)
{
    // The no-ball outranks the body touch: penalty and runs, 1 + 2 = 3, are booked as no-balls and
    // the leg byes stay at 0.
    Play({.iRuns = 2, .bNoBall = true, .bBody = true, .iRunsRun = 2});
    EXPECT_EQ(m->m_asNoBalls[0], 3);
    EXPECT_EQ(m->m_asLegByes[0], 0);
    // Two runs run: the batsmen changed ends.
    EXPECT_EQ(MatchGetBatsman1(m), pStriker);
}

TEST_F(EndOfBall, ByesOfALegalBallAreNotTheBowlers)
{
    // With no wide, no-ball, bat or body set, a run counts as a bye.
    Play({.iRuns = 1, .iRunsRun = 1});
    EXPECT_EQ(m->m_asByes[0], 1);
    EXPECT_EQ(Field(pBowler, matchfield::kRunsConceded), 0u);
    EXPECT_EQ(Field(pBowler, matchfield::kBallsBowled), 1u);
    // An odd number run swaps the batsmen.
    EXPECT_EQ(MatchGetBatsman1(m), pNonStriker);
    // The number names a batting position, not a man: the default 1 that went in comes out as 2,
    // following the original striker to his new place.
    EXPECT_EQ(m->m_ucOutBatsman, 2);
}

TEST_F(EndOfBall, SixDotBallsMakeAMaidenAndAWideSpoilsIt)
{
    for (int i = 0; i < 6; ++i)
        Play({});
    // The maiden and the over are booked by the sixth MatchEndOfBall itself, with no
    // BallProcessEnd needed.
    EXPECT_EQ(Field(pBowler, matchfield::kMaidens), 1u);
    EXPECT_EQ(Field(pBowler, matchfield::kOvers), 1u);

    // Starts the match again, as the maiden just earned would otherwise still be in the bowler's
    // figures.
    SetUp();
    // The wide concedes a run but is no legal ball, so this over takes seven deliveries: it counts
    // as one over and no maiden.
    Play({.bWide = true});
    for (int i = 0; i < 6; ++i)
        Play({});
    EXPECT_EQ(Field(pBowler, matchfield::kMaidens), 0u);
    EXPECT_EQ(Field(pBowler, matchfield::kOvers), 1u);
}

TEST_F(EndOfBall, ACatchWithoutACatcherCreditsTheNinthFielderOnTheCardOnly)
{
    // Index 8 is the ninth man of the bowling side's line-up, the one named on the scorecard when
    // the ball has no catcher.
    const int iNinth = MatchGetSide(m, m->m_iBowlingTeam)->m_asPlaying[8].m_usId;
    Play({.iDismissal = OUT_CAUGHT, .iOut = 1});
    EXPECT_EQ(ScorecardGetStatus(pStriker), static_cast<uint32_t>(OUT_CAUGHT));
    EXPECT_EQ(pStriker->m_sDismissedById, iNinth);
    EXPECT_EQ(Field(pBowler, matchfield::kWickets), 1u);
    EXPECT_EQ(m->m_asWickets[0], 1);
    // The fall of a wicket stores the team's score at that moment, here 0.
    EXPECT_EQ(m->m_asFallOfWicket[0][0], 0);
    // Adds up the catches of the whole bowling card, so a catch credited to any fielder would
    // show, not just one given to the ninth.
    uint32_t uCatches = 0;
    for (int k = 0; k < kLineupSize; ++k)
        uCatches += Field(&MatchGetBowlingCard(m)[k], matchfield::kCatches);
    EXPECT_EQ(uCatches, 0u);
}

TEST_F(EndOfBall, ARunOutIsNotTheBowlersWicket)
{
    // The non-striker is run out: the team loses a wicket while the bowler's count stays at 0.
    Play({.iDismissal = OUT_RUNOUT, .iOut = 2});
    EXPECT_EQ(Field(pBowler, matchfield::kWickets), 0u);
    EXPECT_EQ(m->m_asWickets[0], 1);
}

TEST(BallProcessEnd, TheTenthWicketOnTheSixthBallCompletesTheOver)
{
    struct Case {
        // Legal balls already bowled in the current over; the wicket ball comes on top.
        int iBallsBefore;
        int iOversAdded;
    };
    // Overs are the innings' legal balls over six, in the total and the bowler's figures.
    for (const Case& c : {Case{5, 1}, Case{2, 0}}) {
        HarnessStartMatch(20);
        CRICKETMATCH* m = MatchGetRecord();
        CRICKETPLAYER* pBowler = MatchGetBowler1(m);
        ASSERT_NE(pBowler, nullptr);
        m->m_iPlayMode = 0;
        // Nine are already out, so the ball below takes the last wicket and the innings ends with
        // it, in mid-over in the second case.
        m->m_asWickets[0] = 9;
        m->m_asOvers[0] = 7;
        m->m_sOverBalls = static_cast<int16_t>(c.iBallsBefore);
        m->m_sOverWides = 0;
        m->m_sOverNoBalls = 0;
        // The bowler's figures must agree with the team's seven overs. With 5 balls before, 42 + 5
        // + 1 = 48 legal balls make 8 overs; with 2 before, 45 balls still make 7.
        PlayerFieldSet(pBowler, matchfield::kBallsBowled, 7 * 6 + c.iBallsBefore);
        PlayerFieldSet(pBowler, matchfield::kOvers, 7);
        m->m_usBallRuns = 0;
        m->m_ucWide = 0;
        m->m_ucNoBall = 0;
        m->m_ucBatTouched = 0;
        m->m_ucBodyTouched = 0;
        m->m_ucDismissal = OUT_BOWLED;
        m->m_ucOutBatsman = 1;
        // No delivery is played here, so the finished phase is set by hand before the ball is
        // processed.
        BallSetPhase(BP_FINISHED);
        BallProcessEnd();
        EXPECT_EQ(m->m_asWickets[0], 10) << c.iBallsBefore;
        const int iLegal = static_cast<int>(Field(pBowler, matchfield::kBallsBowled));
        EXPECT_EQ(iLegal, 7 * 6 + c.iBallsBefore + 1) << c.iBallsBefore;
        EXPECT_EQ(m->m_asOvers[0], 7 + c.iOversAdded) << c.iBallsBefore;
        EXPECT_EQ(m->m_asOvers[0], iLegal / 6) << c.iBallsBefore;
        EXPECT_EQ(static_cast<int>(Field(pBowler, matchfield::kOvers)), iLegal / 6) << c.iBallsBefore;
    }
}

TEST(BallRuns, ExtrasAndBoundaries)
{
    HarnessStartMatch(20);
    CRICKETMATCH* m = MatchGetRecord();
    // Only the ball's own fields are set, as both functions work out the runs of the current ball
    // before it is booked. A six off a no-ball gives 6 + 1 = 7, with 6 of them off the bat.
    m->m_ucNoBall = 1;
    m->m_ucWide = 0;
    m->m_ucBatTouched = 1;
    m->m_ucBoundary = 6;
    m->m_ucDismissal = 0;
    EXPECT_EQ(MatchGetBallRuns(), 7);
    EXPECT_EQ(MatchGetBallBatRuns(), 6);
    m->m_ucNoBall = 0;
    // A wide that reaches the boundary gives 4 + 1 = 5, and none off the bat.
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
    // Five legal balls are in, so the next legal one completes the over.
    m->m_sOverBalls = 5;
    m->m_ucWide = 1;
    m->m_ucNoBall = 0;
    m->m_ucDismissal = 0;
    m->m_usBallRuns = 0;
    BallSetPhase(BP_FINISHED);
    // Taken before the call, since both checks below compare against the count at this point.
    const int iOvers = m->m_asOvers[0];
    BallProcessEnd();
    EXPECT_EQ(GameStateGet(), GS_PLAY_GAME);
    EXPECT_EQ(m->m_asOvers[0], iOvers);
    EXPECT_EQ(BallGetPhase(), BP_RUNUP);   // the next ball started through its scene

    // The legal sixth ball ends it through the end-of-over menus.
    m->m_ucWide = 0;
    // The first call moved the phase on to the run-up, so it has to be set to finished again
    // before a second ball can be processed.
    BallSetPhase(BP_FINISHED);
    BallProcessEnd();
    EXPECT_EQ(GameStateGet(), GS_ENTER_END_OF_OVER);
    EXPECT_EQ(m->m_asOvers[0], iOvers + 1);
}

TEST(BallProcessEnd, TheNextOverChangesEnds)
{
    HarnessStartMatch(20);
    // Read first because OverStartNextOver negates the field in place.
    const int iDir = theGame()->iZDir;
    OverStartNextOver();
    EXPECT_EQ(theGame()->iZDir, -iDir);
}

TEST_F(EndOfBall, AWicketMaidenCountsTheOversOwnWickets)
{
    S_UserProfile* psUser = UserGetCurrent();
    ASSERT_NE(psUser, nullptr);
    m->m_iDifficulty = 1;
    // Entry 1 goes with the difficulty of 1 set above. The reference points into the user's
    // profile, so it still reads the live word after SetUp restarts the match.
    uint32_t& uWord = psUser->m_asChallenges[1].m_uChallengeFlags;
    uWord = 0;
    // The user's controller is on the bowling side.
    const int iSide = m->m_asTeam[1].m_iTeamId == m->m_iBowlingTeam ? 1 : 0;
    // The wicket-maiden challenge belongs to a user who is bowling, so the controller goes to the
    // slot that holds the bowling team.
    MatchSetupAssignController(iSide, 0);
    ASSERT_EQ(MatchGetUserTeam(m), m->m_iBowlingTeam);

    // A wicket in an earlier over does not make this over a wicket-maiden.
    MatchNoteOverStart();
    // The wicket falls between two over starts. The second MatchNoteOverStart takes 1 as its base,
    // so this over's own wickets are 1 - 1 = 0.
    m->m_asWickets[0] = 1;
    MatchNoteOverStart();
    for (int i = 0; i < 6; ++i)
        Play({});
    EXPECT_EQ(uWord & 0x200000u, 0u);

    SetUp();
    // The restart needs the user side and the difficulty set up again before the over begins.
    MatchSetupAssignController(iSide, 0);
    m->m_iDifficulty = 1;
    uWord = 0;
    MatchNoteOverStart();
    // A wicket and five dots: six legal balls, no run, one wicket since the over started, which
    // sets the challenge bit.
    Play({.iDismissal = OUT_BOWLED});
    for (int i = 0; i < 5; ++i)
        Play({});
    EXPECT_EQ(MatchGetOverWickets(), 1);
    EXPECT_EQ(Field(MatchGetBowler1(m), matchfield::kMaidens), 1u);
    EXPECT_EQ(uWord & 0x200000u, 0x200000u);
    // This fixture has no TearDown, so the controller is released here to keep later tests from
    // starting with a user side.
    MatchSetupUnassignController(0);
}

// ---------------------------------------------------------------------------------------
// The records a ball enters: the quickest fifty and hundred, hat tricks, runs off an over.
// The harness plays an international one-day match, so records go to that set and to the
// one-day set.

namespace {

// Counts a player's entries in one table of a set. The whole table is scanned, so a double entry
// returns 2. piValue is left untouched when he has none, which is why callers zero it first.
int EntriesOf(int iSet, int iTable, int iPlayerId, int* piValue = nullptr)
{
    int iCount = 0;
    const S_CricketUserRecord* p = FeGetRoot()->msTournament.RecordSets[iSet].asTables[iTable].asEntries;
    for (int k = 0; k < kTournamentRecordEntries; ++k) {
        if (p[k].m_usPlayerId != iPlayerId)
            continue;
        ++iCount;
        if (piValue != nullptr)
            *piValue = p[k].m_usValue;
    }
    return iCount;
}

// Extends the match fixture with empty record tables and an empty user profile, so that any entry
// found comes from the balls of the test.
class EndOfBallRecords : public EndOfBall {
protected:
    void SetUp() override
    {
        EndOfBall::SetUp();
        CRICKETTOURNAMENT* psRecord = &FeGetRoot()->msTournament;
        memset(psRecord->RecordSets, 0, sizeof(psRecord->RecordSets));
        // Runs after the wipe, which would otherwise clear whatever the queues are initialised to.
        InitTournamentQueues(psRecord, 0);
        psUser = UserGetCurrent();
        memset(psUser->m_asHallOfFame, 0, sizeof(psUser->m_asHallOfFame));
        memset(psUser->m_asChallenges, 0, sizeof(psUser->m_asChallenges));
        m->m_iDifficulty = 1;
    }
    // The controller assignment outlives the fixture object, so it is released even when a test
    // stops early.
    void TearDown() override { MatchSetupUnassignController(0); }
    // Puts the user on the side with this team id. An id that is not in slot 1 falls to slot 0,
    // and the check catches one that belongs to neither.
    void UserOn(uint32_t uTeam)
    {
        MatchSetupAssignController(m->m_asTeam[1].m_iTeamId == uTeam ? 1 : 0, 0);
        ASSERT_EQ(MatchGetUserTeam(m), uTeam);
    }
    S_UserProfile* psUser = nullptr;
};

}  // namespace

TEST_F(EndOfBallRecords, FiftiesAndHundredsEnterTheQuickestQueuesWithOrWithoutAUser)
{
    for (bool bUser : {false, true}) {
        SetUp();
        if (bUser)
            UserOn(m->m_iBattingTeam);
        const int iId = pStriker->m_usId;
        // 47 off 29 balls: the first two twos make 49 off 30 and then 51 off 31, so the fifty is
        // entered with 31.
        PlayerFieldSet(pStriker, matchfield::kRuns, 47);
        PlayerFieldSet(pStriker, matchfield::kBallsFaced, 29);
        // The counters are compared as increases from here, whatever they held before.
        const int iFifties = MatchGetFiftiesCount(), iHundreds = MatchGetHundredsCount();
        struct Step {
            int iRuns;             // off the bat, run (an even number keeps the striker)
            int iSetRunsBefore;    // when not 0: the striker's runs before the ball
            int iFiftyBalls, iHundredBalls;   // the queues' entry for him afterwards (0: none)
            int iMoreFifties, iMoreHundreds;
        };
        const Step kSteps[] = {
            {2, 0, 0, 0, 0, 0},      // 49: not yet
            {2, 0, 31, 0, 1, 0},     // 51 off 31 balls
            {2, 0, 31, 0, 1, 0},     // later balls never replace it
            {2, 98, 31, 33, 1, 1},   // 100 off 33 balls
            {4, 0, 31, 33, 1, 1},
        };
        for (const Step& s : kSteps) {
            // Only the runs are moved on; balls faced keep counting. The fourth ball takes 98 to
            // 100 and is his 29 + 4 = 33rd.
            if (s.iSetRunsBefore != 0)
                PlayerFieldSet(pStriker, matchfield::kRuns, static_cast<uint32_t>(s.iSetRunsBefore));
            Play({.iRuns = s.iRuns, .bBat = true, .iRunsRun = s.iRuns});
            // Stops if the strike changed, as the remaining steps would then score for the other
            // batsman.
            ASSERT_EQ(MatchGetBatsman1(m), pStriker);
            for (int iSet : {TOURNAMENT_SET_ODI, TOURNAMENT_SET_ONE_DAY}) {
                int iBalls = 0;
                EXPECT_EQ(EntriesOf(iSet, 5, iId, &iBalls), s.iFiftyBalls ? 1 : 0) << iSet;
                EXPECT_EQ(iBalls, s.iFiftyBalls) << iSet;
                iBalls = 0;
                EXPECT_EQ(EntriesOf(iSet, 4, iId, &iBalls), s.iHundredBalls ? 1 : 0) << iSet;
                EXPECT_EQ(iBalls, s.iHundredBalls) << iSet;
            }
            EXPECT_EQ(EntriesOf(TOURNAMENT_SET_TEST, 5, iId), 0);
            EXPECT_EQ(MatchGetFiftiesCount(), iFifties + s.iMoreFifties);
            EXPECT_EQ(MatchGetHundredsCount(), iHundreds + s.iMoreHundreds);
        }
        // The user's own quickest fifty and hundred of the format, only with a user side.
        const S_HofRecords& sOdi = psUser->m_asHallOfFame[USER_HOF_ODI];
        // The user's tables are numbered one lower than the tournament's: the fifty is at 4 and
        // the hundred at 3, against 5 and 4 above.
        EXPECT_EQ(sOdi.m_asBatting[1][4].m_usValue, bUser ? 31 : 0);
        EXPECT_EQ(sOdi.m_asBatting[1][3].m_usValue, bUser ? 33 : 0);
        EXPECT_EQ(sOdi.m_asBatting[1][4].m_usPlayerId, bUser ? iId : 0);
        // Unlike the tournament sets, where the ball enters both the ODI and the one-day tables,
        // the user's one-day records stay empty.
        EXPECT_EQ(psUser->m_asHallOfFame[USER_HOF_ONE_DAY].m_asBatting[1][4].m_usValue, 0);
        MatchSetupUnassignController(0);
    }
}

TEST_F(EndOfBallRecords, AHatTrickCountsForTheUsersBowlingSideInTheFormatOnly)
{
    struct Case {
        bool bUserBowls, bUserBats;
        int iCount;
        uint32_t uChallenge;
    };
    const Case kCases[] = {
        {true, false, 1, 0x2000000u},
        {false, true, 0, 0},
        {false, false, 0, 0},
    };
    for (const Case& c : kCases) {
        SetUp();
        if (c.bUserBowls)
            UserOn(m->m_iBowlingTeam);
        if (c.bUserBats)
            UserOn(m->m_iBattingTeam);
        // The streak is counted apart from the balls that Play writes, so it is cleared before
        // each case and again after it.
        BallClearDismissalStreak();
        for (int i = 0; i < 3; ++i)
            BallCountDismissal();
        ASSERT_TRUE(BallIsHatTrick());
        // A plain dot ball is enough: the hat trick is read from the streak of three, not from
        // this ball's dismissal.
        Play({});
        BallClearDismissalStreak();
        EXPECT_EQ(psUser->m_asHallOfFame[USER_HOF_ODI].m_asBowling[1][3].m_usValue, c.iCount);
        EXPECT_EQ(psUser->m_asHallOfFame[USER_HOF_ONE_DAY].m_asBowling[1][3].m_usValue, 0);
        EXPECT_EQ(psUser->m_asChallenges[1].m_uChallengeFlags & 0x2000000u, c.uChallenge);
        MatchSetupUnassignController(0);
    }
}

TEST_F(EndOfBallRecords, ADismissedBatsmansOverRunsAreOffered)
{
    struct Case {
        int iOverRuns, iDismissal, iOut;
        bool bEntry;
    };
    // The three cases cover the striker, the non-striker given by iOut 2, and a man with no runs
    // in the over, who gets no entry.
    const Case kCases[] = {
        {14, OUT_BOWLED, 1, true},
        {9, OUT_RUNOUT, 2, true},
        {0, OUT_BOWLED, 1, false},
    };
    for (const Case& c : kCases) {
        SetUp();
        CRICKETPLAYER* pOut = c.iOut == 1 ? pStriker : pNonStriker;
        // The runs he made in this over are set directly; the dismissal is what offers them to
        // table 6.
        pOut->m_sOverRuns = static_cast<int16_t>(c.iOverRuns);
        const int iId = pOut->m_usId;
        Play({.iDismissal = c.iDismissal, .iOut = c.iOut});
        for (int iSet : {TOURNAMENT_SET_ODI, TOURNAMENT_SET_ONE_DAY}) {
            int iRuns = 0;
            EXPECT_EQ(EntriesOf(iSet, 6, iId, &iRuns), c.bEntry ? 1 : 0) << c.iOverRuns;
            EXPECT_EQ(iRuns, c.bEntry ? c.iOverRuns : 0) << c.iOverRuns;
        }
    }
}
