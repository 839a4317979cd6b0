// Each end's run-out machine, one call at a time on the harness scene: where the throw goes
// when the keeper chases, the receiver's take by his distance, the fumble under split control,
// and who is run out when the wicket is broken.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/wicket/wicket.h"
#include "tests/fielder_support/support_fixture.h"
#include "tests/match_delivery/match_harness.h"

namespace {

class RunOutTest : public PlacedFieldFixture {
protected:
    void SetUp() override
    {
        PlacedFieldFixture::SetUp();
        g_psFieldEngine = psEngine;
        WicketReset();
        g_bWicketDown = 0;
        g_bBatsman1Safe = g_bBatsman2Safe = 1;
        g_bOuterRing = 0;
        g_bNoRestart = 0;
        g_iThrowArriveAnim = -1;
        RbwGet()->bSplitControl = 0;
        Rbw1SetState(RBW_IN_GROUND);
        Rbw2SetState(RBW_IN_GROUND);
        KeeperTakeSetState(KT_IDLE);
        f->bOnTheFull = 0;
        f->bFour = f->bSix = 0;
        f->iActiveFielder = 5;
        Place(5, 20.0f, 40.0f);
        Place(FIELD_SLOT_BOWLER, 0.0f, -12.0f);
        Place(FIELD_SLOT_STRIKER, 0.5f, 9.5f);
        Place(FIELD_SLOT_NONSTRIKER, -0.5f, -9.5f);
        BatsmanGetStriker()->cEnd = BATSMAN_END_PLUS_Z;
        BatsmanGetNonStriker()->cEnd = BATSMAN_END_MINUS_Z;
    }
    void TearDown() override
    {
        Rbw1SetState(RBW_IN_GROUND);
        Rbw2SetState(RBW_IN_GROUND);
        RbwGet()->bSplitControl = 0;
    }
    // A throw from fielder 5 to the keeper's end, released at 1 s and there at 2 s; the keeper
    // that far behind his standing point, the batsmen running.
    void ThrowToKeeper(float fDistance)
    {
        Place(FIELD_SLOT_KEEPER, 0.0f, 10.85f + fDistance);
        f->iThrowEnd = FIELD_SLOT_KEEPER;
        f->iThrowKind = 10;
        f->InterceptDifference = 1.0f;
        f->totalThrow = 1.0f;
        f->rKeepBowlThrowToCatchTim = 1.0f;
        f->rThrowTime = 1.0f;
        f->iCatchAnim = ANIM_FIELD42;
        f->iRecoverAnim = ANIM_FIELD42;
        Rbw1SetState(RBW_RUNNING_NORTH);
        Rbw2SetState(RBW_RUNNING_SOUTH);
        BallSetPhase(BP_RETURNED);
        BallReleaseFromHand();
        g_aiStumpEndState[FIELD_SLOT_KEEPER] = 4;
    }
    void RunAt(int iEnd, float fTime)
    {
        f->rFieldingTime = fTime;
        FieldingStumpEndRunOut(iEnd);
    }
    static const char* Stem(int iAnim) { return iAnim >= 0 ? AnimationFileGet(iAnim)->pszStem : ""; }
};

}  // namespace

// When the keeper chases the ball, the throw goes to the bowler's end whatever state the end
// is in; a throw to nobody stays to nobody.
TEST_F(RunOutTest, TheKeepersOwnChaseSendsTheThrowToTheBowler)
{
    for (int iState : {0, 4, 8}) {
        SetUp();
        f->iActiveFielder = FIELD_SLOT_KEEPER;
        f->iThrowEnd = FIELD_SLOT_KEEPER;
        f->iThrowKind = 10;
        g_aiStumpEndState[FIELD_SLOT_KEEPER] = iState;
        RunAt(FIELD_SLOT_KEEPER, 0.5f);
        EXPECT_EQ(f->iThrowEnd, FIELD_SLOT_BOWLER) << iState;
        EXPECT_EQ(f->iThrowKind, 11) << iState;
    }
    f->iThrowEnd = kThrowEndLocked;
    RunAt(FIELD_SLOT_BOWLER, 0.5f);
    EXPECT_EQ(f->iThrowEnd, kThrowEndLocked);
}

// The take by the receiver's distance from his standing point; beyond 4.8 m nobody is at the
// stumps. At the take the ball is in his hands; with a batsman out of his ground he plays the
// pre-take and the take to break the wicket.
TEST_F(RunOutTest, TheReceiverTakesByHowFarHeHasToGo)
{
    const struct {
        float fDistance;
        int iTake, iPre;
        const char* pszFirst;
    } acCases[] = {{1.0f, ANIM_KEEP39A, -1, "Keep39a"}, {2.0f, ANIM_KEEP39, ANIM_REPOSF3, "ReposF3"},
                   {3.5f, ANIM_KEEP39B, -1, "Keep39b"}, {4.0f, ANIM_KEEP39C, -1, "Keep39c"},
                   {4.5f, ANIM_KEEP39C, ANIM_REPOSF3, "ReposF3"}};
    for (const auto& c : acCases) {
        SetUp();
        ThrowToKeeper(c.fDistance);
        RunAt(FIELD_SLOT_KEEPER, 1.5f);
        EXPECT_EQ(g_iStumpTakeAnim, c.iTake) << c.fDistance;
        EXPECT_EQ(g_iStumpPreAnim, c.iPre) << c.fDistance;
        EXPECT_EQ(g_aiStumpEndState[FIELD_SLOT_KEEPER], 4);
        RunAt(FIELD_SLOT_KEEPER, 1.9f);
        EXPECT_EQ(BallGetHolder(), -1) << "not before the throw arrives";
        RunAt(FIELD_SLOT_KEEPER, 2.0f);
        EXPECT_EQ(BallGetHolder(), FIELD_SLOT_KEEPER) << c.fDistance;
        EXPECT_EQ(g_aiStumpEndState[FIELD_SLOT_KEEPER], 5);
        EXPECT_EQ(f->bCloseCatchPlay, 1);
        // The striker stranded mid-pitch.
        Place(FIELD_SLOT_STRIKER, 0.5f, 0.0f);
        RunAt(FIELD_SLOT_KEEPER, 2.25f);
        EXPECT_EQ(BallGetPhase(), BP_ATSTUMPS);
        EXPECT_EQ(g_aiStumpEndState[FIELD_SLOT_KEEPER], 6);
        const std::vector<int> ai = Queue(FIELD_SLOT_KEEPER);
        ASSERT_FALSE(ai.empty());
        EXPECT_STREQ(Stem(ai[0]), c.pszFirst) << c.fDistance;
        if (c.iPre > 0) {
            ASSERT_GE(ai.size(), 2u);
            EXPECT_EQ(ai[1], c.iTake);
        }
        EXPECT_EQ(ai.back(), ANIM_BASIC04D);
    }
    SetUp();
    ThrowToKeeper(5.0f);
    RunAt(FIELD_SLOT_KEEPER, 1.5f);
    EXPECT_EQ(f->iThrowEnd, kThrowEndLocked) << "nobody at the stumps beyond 4.8 m";
    EXPECT_EQ(g_iStumpTakeAnim, -1);
    RunAt(FIELD_SLOT_KEEPER, 2.0f);
    EXPECT_EQ(BallGetHolder(), -1);
}

// A throw to the end not named is not taken there.
TEST_F(RunOutTest, OnlyTheEndTheThrowComesToTakesIt)
{
    ThrowToKeeper(1.0f);
    g_aiStumpEndState[FIELD_SLOT_BOWLER] = 4;
    Place(FIELD_SLOT_BOWLER, 0.0f, -10.0f);
    RunAt(FIELD_SLOT_BOWLER, 1.5f);
    RunAt(FIELD_SLOT_BOWLER, 2.1f);
    EXPECT_EQ(BallGetHolder(), -1);
    EXPECT_EQ(g_aiStumpEndState[FIELD_SLOT_BOWLER], 4);
}

// Under split control a throw that the end check accepts is fumbled: the ball comes off the
// receiver at 0.28 of its pace the way it came, and the fielding starts again.
TEST_F(RunOutTest, SplitControlFumblesTheThrowAndTheFieldingRestarts)
{
    ThrowToKeeper(1.0f);
    RunAt(FIELD_SLOT_KEEPER, 1.5f);
    RbwGet()->bSplitControl = 1;
    Place(FIELD_SLOT_STRIKER, 0.5f, 0.0f);
    Place(FIELD_SLOT_NONSTRIKER, -0.5f, 6.0f);
    psEngine->Ball.vVel = RwV3d{4.0f, -1.0f, 10.0f};
    f->iFieldingStage = FIELDING_LOOP;
    RunAt(FIELD_SLOT_KEEPER, 2.0f);
    EXPECT_NEAR(psEngine->Ball.vVel.x, -0.28f * 4.0f, 1e-5f);
    EXPECT_NEAR(psEngine->Ball.vVel.z, -0.28f * 10.0f, 1e-5f);
    EXPECT_EQ(BallGetHolder(), -1);
    EXPECT_EQ(BallGetPhase(), BP_THROWN);
    EXPECT_EQ(f->iFieldingStage, FIELDING_FIELD);
    EXPECT_EQ(f->bFieldRestarted, 1);
    EXPECT_EQ(f->bDirectThrowRequest, 1);
    EXPECT_EQ(f->bCloseCatchPlay, 0);
    EXPECT_EQ(g_aiStumpEndState[FIELD_SLOT_KEEPER], 4);
}

// At the break each batsman is judged against the end the ball is at: home is safe, out of
// his ground at that end is out, out of his ground at the other end is not out by this wicket.
TEST_F(RunOutTest, TheBreakJudgesBothBatsmenAgainstTheBallsEnd)
{
    const struct {
        const char* pszName;
        float fStrikerZ, fNonStrikerZ;
        int bSafe1, bSafe2;
    } acCases[] = {
        {"both home", 9.5f, -9.5f, 1, 1},
        {"non-striker short at the far end", 9.5f, -5.0f, 1, 1},
        {"striker short at the ball's end", 5.0f, -9.5f, 0, 1},
    };
    for (const auto& c : acCases) {
        SetUp();
        ThrowToKeeper(1.0f);
        Place(FIELD_SLOT_KEEPER, 0.0f, 11.0f, ANIM_KEEP39);
        Place(FIELD_SLOT_STRIKER, 0.5f, c.fStrikerZ);
        Place(FIELD_SLOT_NONSTRIKER, -0.5f, c.fNonStrikerZ);
        BallSetPhase(BP_ATSTUMPS);
        psEngine->Ball.vPos = RwV3d{0.0f, 0.5f, 10.0f};
        g_iStumpTakeAnim = ANIM_KEEP39;
        sFielding.rStumpTim = 2.5f;
        g_aiStumpEndState[FIELD_SLOT_KEEPER] = 7;
        RunAt(FIELD_SLOT_KEEPER, 2.6f);
        EXPECT_EQ(g_bWicketDown, 0) << c.pszName << ": the take starts first";
        RunAt(FIELD_SLOT_KEEPER, 2.62f);
        EXPECT_EQ(g_bWicketDown, 1) << c.pszName;
        EXPECT_NE(WicketIsBroken(WicketGetPosZEnd()), 0) << c.pszName;
        EXPECT_EQ(WicketIsBroken(WicketGetNegZEnd()), 0) << c.pszName;
        EXPECT_EQ(g_bBatsman1Safe, c.bSafe1) << c.pszName;
        EXPECT_EQ(g_bBatsman2Safe, c.bSafe2) << c.pszName;
        EXPECT_EQ(g_aiStumpEndState[FIELD_SLOT_KEEPER], 6) << c.pszName;
    }
}

// Holding the ball with nobody out of his ground is no break: the end waits for another run,
// and an improper throw parks the end for the rest of the ball.
TEST_F(RunOutTest, NoBreakWithBothHomeAndAnImproperThrowStops)
{
    ThrowToKeeper(1.0f);
    RunAt(FIELD_SLOT_KEEPER, 1.5f);
    RunAt(FIELD_SLOT_KEEPER, 2.0f);
    RunAt(FIELD_SLOT_KEEPER, 2.25f);
    EXPECT_EQ(g_aiStumpEndState[FIELD_SLOT_KEEPER], 1);
    EXPECT_EQ(g_iStumpPreAnim, -4) << "both batsmen home while running";
    EXPECT_EQ(g_bStumpBreakAllowed, 1);

    SetUp();
    f->iThrowEnd = kThrowEndLocked;
    f->iThrowKind = 11;
    g_aiStumpEndState[FIELD_SLOT_BOWLER] = 5;
    RunAt(FIELD_SLOT_BOWLER, 3.0f);
    EXPECT_EQ(g_aiStumpEndState[FIELD_SLOT_BOWLER], 8);
    RunAt(FIELD_SLOT_BOWLER, 4.0f);
    EXPECT_EQ(g_aiStumpEndState[FIELD_SLOT_BOWLER], 8);
}
