// The keeper and the bowler going to their stumps, the fielders standing up, the chaser
// getting up and the keeper's stumping, one call at a time on the real scene.
#include <gtest/gtest.h>

#include <cmath>

#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/match/umpire/umpire.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/wicket/wicket.h"
#include "tests/fielder_throw/field_fixture.h"
#include "tests/match_delivery/match_harness.h"

namespace {

// Drives the moves around the stumps one call at a time and checks the queued animations, the
// flags and the places where players end up. A test places the players, sets the intercept point
// or the ball, calls one fielding function, and then steps that player's controller to see where
// he really arrives. The end states and arrival times are written by the keeper's and bowler's
// moves, and most moves happen once a ball, so SetUp has to be called again before the next case.
// StumpingTest builds on the same fixture, adding a striker, a shot and a clock. Places are given
// in metres and turned into scene units for the engine.
constexpr float kStumpsDegToRad = 0.017453292f;
// A run's item joins carry a player on by up to about a frame's travel, by how the frame's
// length falls on them, beyond what the prediction his root move is aimed by saw (metres).
constexpr float kJoinCarry = 0.1f;

class StumpsTest : public FieldStateFixture {
protected:
    void SetUp() override
    {
        FieldStateFixture::SetUp();
        g_psFieldEngine = psEngine;
        FieldingBallInit();
        FieldingClearData();
        pBowler = MatchGetBowler1(MatchGetRecord());
        ASSERT_NE(pBowler, nullptr);
        iBowlerType = static_cast<int>(PlayerFieldGet(pBowler, playerfield::kBowlerType));
        // A fast bowler is the default, so the keeper stands back; tests about spin have to set
        // their bowler again after each SetUp.
        SetBowler(RIGHTARMFAST);
        g_bSendToStumps = 0;
        g_bOuterRing = 0;
        g_bWicketDown = 0;
        g_aiStumpEndState[FIELD_SLOT_BOWLER] = 0;
        g_aiStumpEndState[FIELD_SLOT_KEEPER] = 0;
        f->iThrowEnd = FIELD_SLOT_KEEPER;
        // The arrival times checked below start from this, which is why they read 2.0 plus the
        // length of the move.
        f->rFieldingTime = 2.0f;
        // State 0 for both means that no batsman is running, so the bowler is not needed at his
        // stumps unless a test says otherwise.
        Rbw1SetState(0);
        Rbw2SetState(0);
    }
    void TearDown() override
    {
        SetBowler(iBowlerType);
        Rbw1SetState(0);
        Rbw2SetState(0);
    }
    void SetBowler(int iType) { PlayerFieldSet(pBowler, playerfield::kBowlerType, static_cast<uint32_t>(iType)); }
    // Places a player (metres) with nothing queued but an idle stance (he stands there once
    // the scene steps his controller: a step of no time).
    void Place(int iSlot, float x, float z, int iAnim = ANIM_BASIC04D)
    {
        const RwV3d v = {x * kFieldMetresToScene, 0.0f, z * kFieldMetresToScene};
        // The old queue goes first, so that the stance becomes item 0. The checks that a player
        // was left alone rely on finding it there.
        engineResetAnimationControl(psEngine, iSlot);
        engineQueueAnimation(psEngine, iSlot, iAnim, AC_CYCLE, 0.0f, &v);
        engineUpdateAnimationControlAC(psEngine, iSlot, 0.0f);
        engineStopPlayerMove(psEngine, iSlot);
    }
    // Plays the player's queue and moves on for that long.
    void Run(int iSlot, float fSeconds)
    {
        // Goes in steps of 0.01 s until the time is reached, so it may run over by up to one step;
        // callers allow for that in their tolerances.
        for (float t = 0.0f; t < fSeconds; t += 0.01f)
            engineUpdateAnimationControlAC(psEngine, iSlot, 0.01f);
    }
    // The root move a player was given: the bone, its target (metres) and its length.
    void ExpectRootMove(int iSlot, float x, float z, float fSeconds)
    {
        const S_AnimationControl* psControl = psEngine->EnginePlayers[iSlot].pAC;
        ASSERT_NE(psControl, nullptr);
        const S_RootMove& m = psControl->sMove;
        // These assertions leave this helper alone, not the calling test, which goes on with its
        // next line after a failure.
        ASSERT_EQ(m.iMoveMode, 1);
        EXPECT_EQ(m.iMoveBone, 0);
        EXPECT_NEAR(m.vMoveTarget.x * kFieldSceneToMetres, x, 1e-4f);
        EXPECT_NEAR(m.vMoveTarget.z * kFieldSceneToMetres, z, 1e-4f);
        EXPECT_NEAR(m.fMoveTime, fSeconds, 1e-4f);
    }
    // Plays the player's queue in frames of the match on to the end of the root move he was
    // given (what follows it carries him on by its own root travel), and shows the pose of
    // that moment.
    void RunToMoveEnd(int iSlot)
    {
        const S_AnimationControl* psControl = psEngine->EnginePlayers[iSlot].pAC;
        ASSERT_NE(psControl, nullptr);
        ASSERT_EQ(psControl->sMove.iMoveMode, 1);
        ASSERT_GT(psControl->fSpeed, 0.0f);
        // The move is timed in animation time, which the player's speed stretches or shrinks: 2.6
        // s left at speed 1.3 takes 2.0 s to play. The speed was checked above because it divides
        // here.
        const float fSeconds = psControl->sMove.fMoveTimeLeft / psControl->fSpeed;
        // Rounding up and then dividing the time evenly gives steps no longer than a match frame
        // that add up to the end of the move. Whole frames would overrun it and let the next
        // animation carry him on.
        const int n = static_cast<int>(ceilf(fSeconds / kHarnessFrameTime));
        for (int i = 0; i < n; ++i)
            engineUpdateAnimationControlAC(psEngine, iSlot, fSeconds / static_cast<float>(n));
        engineUpdateAnimationControlAC(psEngine, iSlot, 0.0f);
    }
    RwV3d At(int iSlot) { return FieldingPlayerPosMetres(iSlot); }
    CRICKETPLAYER* pBowler = nullptr;
    int iBowlerType = 0;
};

// The intercept point that gives the keeper's turn a, standing up to spin: the keeper 4 m
// behind his reference point, the intercept 10 m before it.
RwV3d StumpsInterceptForSpinTurn(float a, float s)
{
    const float fRefZ = 8.25f * s;
    const float hRefToKeeper = s > 0.0f ? 90.0f : -90.0f;
    const float hInToRef = (hRefToKeeper + a * s) * kStumpsDegToRad;
    return RwV3d{0.5f + 10.0f * cosf(hInToRef), 0.0f, fRefZ - 10.0f * sinf(hInToRef)};
}

}  // namespace

TEST_F(StumpsTest, AKeeperWhoChasesSendsTheBackUpInsteadOfGoingToHisStumps)
{
    Place(FIELD_SLOT_KEEPER, 5.0f, 25.0f);
    Place(6, -8.0f, 30.0f);
    // Making the keeper the chaser is what changes his task: the fielder in iLastFielder is sent
    // instead, and the keeper's end stays at 0.
    f->iActiveFielder = FIELD_SLOT_KEEPER;
    f->iLastFielder = 6;
    FieldingMoveKeeperToStumps();
    EXPECT_EQ(f->bBackUpStumpsDone, 1);
    EXPECT_EQ(HarnessQueuedAnim(6, 0), ANIM_BASIC13) << "the receiver runs to back up";
    EXPECT_EQ(f->bKeeperAtStumps, 0);
    EXPECT_EQ(g_aiStumpEndState[FIELD_SLOT_KEEPER], 0);
    EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0), ANIM_BASIC04D);
    // Five seconds of play show that he was given no hidden move either; the queue alone would not
    // prove it.
    Run(FIELD_SLOT_KEEPER, 5.0f);
    EXPECT_NEAR(At(FIELD_SLOT_KEEPER).z, 25.0f, 1e-3f);
}

TEST_F(StumpsTest, AKeeperStandingBackNearHisPointWalksInAndHisEndIsReady)
{
    const struct {
        int iThrowEnd;
        int iEndState;
    } acCases[] = {{FIELD_SLOT_KEEPER, 4}, {kThrowEndLocked, 0}};
    for (const auto& c : acCases) {
        SetUp();
        Place(FIELD_SLOT_KEEPER, 1.0f, 12.5f);
        f->iThrowEnd = c.iThrowEnd;
        // Emptied so that the plan read below can have come from this call alone.
        g_aFieldPPaths[FIELD_SLOT_KEEPER].iPlanCount = 0;
        FieldingMoveKeeperToStumps();
        // He steps the 1.64 m in toward the stumps he faces: no fresh run.
        const S_PPath& sWalk = g_aFieldPPaths[FIELD_SLOT_KEEPER];
        ASSERT_GT(sWalk.iPlanCount, 0);
        EXPECT_EQ(sWalk.aiPlan[0], ANIM_REPOSF3);
        EXPECT_NEAR(sWalk.vTarget.z, 10.86f, 1e-4f);
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0), sWalk.aiPlan[0]) << "no fresh run";
        EXPECT_EQ(f->bKeeperAtStumps, 1);
        EXPECT_EQ(g_aiStumpEndState[FIELD_SLOT_KEEPER], c.iEndState) << c.iThrowEnd;
        // Once a ball.
        g_aFieldPPaths[FIELD_SLOT_KEEPER].iPlanCount = 0;
        FieldingMoveKeeperToStumps();
        EXPECT_EQ(g_aFieldPPaths[FIELD_SLOT_KEEPER].iPlanCount, 0);
    }
}

TEST_F(StumpsTest, AKeeperStandingBackRunsInAndTurnsToTheBall)
{
    // The keeper 20 m back; the turn from his run onto the line to the intercept chooses the
    // last animation and where he ends.
    const struct {
        int iZDir;
        RwV3d vIntercept;
        int iTurnAnim, iFlags;
        float x, z;
    } acCases[] = {
        {1, {0.0f, 0.0f, -30.0f}, ANIM_BASIC17_USER, AC_PLAY, 0.0f, 10.86f},
        {1, {0.0f, 0.0f, 30.0f}, ANIM_BOWL04B, AC_PLAY, 0.0f, 8.2f},
        {1, {-30.0f, 0.0f, 10.86f}, ANIM_BOWL04A, AC_PLAY, 1.02f, 9.78f},
        {1, {30.0f, 0.0f, 10.86f}, ANIM_BOWL04A, AC_MIRROR | AC_PLAY, -1.02f, 9.78f},
        {-1, {0.0f, 0.0f, 30.0f}, ANIM_BASIC17_USER, AC_PLAY, 0.0f, -10.86f},
        {-1, {30.0f, 0.0f, -10.86f}, ANIM_BOWL04A, AC_PLAY, -1.02f, -9.78f},
    };
    for (const auto& c : acCases) {
        SetUp();
        psGame->iZDir = c.iZDir;
        Place(FIELD_SLOT_KEEPER, 0.0f, 30.0f * static_cast<float>(c.iZDir));
        f->vInterceptPoint = c.vIntercept;
        FieldingMoveKeeperToStumps();
        // The run-in, two strides and the turn carry him to his place; the last two items are what
        // he does once there, and so are not part of the move's length.
        const int aiQueue[] = {ANIM_BASIC13, ANIM_BASIC30, ANIM_BASIC30, c.iTurnAnim, ANIM_SLIP01, ANIM_SLIP04};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, i), aiQueue[i]) << c.iZDir << " item " << i;
        int iFlags = 0;
        HarnessQueuedAnim(FIELD_SLOT_KEEPER, 3, &iFlags);
        EXPECT_EQ(iFlags, c.iFlags);
        EXPECT_FLOAT_EQ(HarnessPlayerSpeed(FIELD_SLOT_KEEPER), 1.3f);
        // The lengths are added up as they stand, without dividing by the speed of 1.3, for both
        // the arrival time and the root move.
        const float fMove = engineGetAnimationDuration(psEngine, ANIM_BASIC13) +
                            2.0f * engineGetAnimationDuration(psEngine, ANIM_BASIC30) +
                            engineGetAnimationDuration(psEngine, c.iTurnAnim);
        EXPECT_NEAR(g_rKeeperAtStumpsTime, 2.0f + fMove, 1e-4f);
        EXPECT_EQ(g_aiStumpEndState[FIELD_SLOT_KEEPER], 4);
        // His root is moved onto his place over the run and the turn; played in frames of the
        // match he stands there when the move ends, to the few centimetres the joins of his
        // run carry him by with the frame's length.
        ExpectRootMove(FIELD_SLOT_KEEPER, c.x, c.z, fMove);
        // The root move must be checked before this, while its full length and target are still as
        // they were given.
        RunToMoveEnd(FIELD_SLOT_KEEPER);
        EXPECT_NEAR(At(FIELD_SLOT_KEEPER).x, c.x, kJoinCarry) << c.iZDir << " " << c.iTurnAnim;
        EXPECT_NEAR(At(FIELD_SLOT_KEEPER).z, c.z, kJoinCarry) << c.iZDir << " " << c.iTurnAnim;
    }
}

TEST_F(StumpsTest, AKeeperStandingUpToSpinSideStepsByHisTurn)
{
    // Small, square and large turns pick three different side steps. The samples are 10, 90 and
    // 150 degrees either way, so the exact limits between them are not pinned here.
    const struct {
        int iZDir;
        float a;
        int iAnim, iFlags;
        float x, z;
    } acCases[] = {
        {1, 150.0f, ANIM_BOWL04F, AC_MIRROR | AC_PLAY, 0.0f, 8.72f},
        {1, 90.0f, ANIM_BOWL04D, AC_PLAY, 1.02f, 9.78f},
        {1, -150.0f, ANIM_BOWL04F, AC_PLAY, 0.0f, 8.72f},
        {1, -90.0f, ANIM_BOWL04D, AC_MIRROR | AC_PLAY, -1.02f, 9.78f},
        {1, 10.0f, ANIM_REPOSF3, AC_MIRROR | AC_PLAY, 0.0f, 10.86f},
        {-1, 150.0f, ANIM_BOWL04F, AC_MIRROR | AC_PLAY, 0.0f, -8.728f},
        {-1, -90.0f, ANIM_BOWL04D, AC_PLAY, -1.02f, -9.78f},
        {-1, 90.0f, ANIM_BOWL04D, AC_MIRROR | AC_PLAY, 1.02f, -9.78f},
        {-1, -10.0f, ANIM_REPOSF3, AC_MIRROR | AC_PLAY, 0.0f, -10.86f},
    };
    for (const auto& c : acCases) {
        SetUp();
        // Has to follow SetUp, which puts the fast bowler back; with him the keeper would stand
        // back and run in.
        SetBowler(LEGSPIN);
        psGame->iZDir = c.iZDir;
        const float s = static_cast<float>(c.iZDir);
        // 12.25 is the 4 m behind the reference point at 8.25 that StumpsInterceptForSpinTurn
        // counts on. Moving one without the other changes the turn being tested.
        Place(FIELD_SLOT_KEEPER, 0.5f, 12.25f * s);
        f->vInterceptPoint = StumpsInterceptForSpinTurn(c.a, s);
        FieldingMoveKeeperToStumps();
        int iFlags = 0;
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0, &iFlags), c.iAnim) << c.iZDir << " " << c.a;
        EXPECT_EQ(iFlags, c.iFlags) << c.iZDir << " " << c.a;
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 1, &iFlags), ANIM_SLIP04);
        EXPECT_EQ(iFlags, AC_CYCLE);
        // He starts out facing the stumps, which is towards -z at the +z end and towards +z at the
        // other.
        EXPECT_NEAR(engineGetAnimationStartAngle(psEngine, FIELD_SLOT_KEEPER), -90.0f * s, 1e-4f);
        EXPECT_EQ(g_aiStumpEndState[FIELD_SLOT_KEEPER], 4);
        const float fMove = engineGetAnimationDuration(psEngine, c.iAnim);
        EXPECT_NEAR(g_rKeeperAtStumpsTime, 2.0f + fMove, 1e-4f);
        // One animation makes the whole move, with no joins on the way, so a centimetre is enough
        // here where the run-in needs kJoinCarry.
        Run(FIELD_SLOT_KEEPER, fMove);
        EXPECT_NEAR(At(FIELD_SLOT_KEEPER).x, c.x, 1e-2f) << c.iZDir << " " << c.a;
        EXPECT_NEAR(At(FIELD_SLOT_KEEPER).z, c.z, 1e-2f) << c.iZDir << " " << c.a;
    }
}

TEST_F(StumpsTest, TheBowlerGoesOnlyWhenHeIsNeededAndTheUmpireTurnsOnce)
{
    Place(FIELD_SLOT_BOWLER, 3.0f, 0.0f);
    Place(FIELD_SLOT_KEEPER, 0.0f, 30.0f);
    f->vInterceptPoint = RwV3d{0.0f, 0.0f, 40.0f};
    f->iActiveFielder = 5;
    // Nobody runs and the fielding is the computer's: only the keeper goes.
    FieldingMoveBowlerToStumps();
    EXPECT_EQ(f->bKeeperAtStumps, 1);
    EXPECT_EQ(f->bBowlerAtStumps, 0);
    EXPECT_EQ(f->bBowlerUmpireTurned, 0);
    EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_BOWLER, 0), ANIM_BASIC04D);

    // A fielder chasing the ball, the batsmen running: he runs to his stumps and turns.
    Rbw1SetState(4);
    FieldingMoveBowlerToStumps();
    EXPECT_EQ(f->bBowlerAtStumps, 1);
    EXPECT_EQ(f->bBowlerUmpireTurned, 1);
    // The intercept is at z = 40 while he runs towards -z, so the ball is behind him and the turn
    // is ANIM_BOWL04B.
    const int aiQueue[] = {ANIM_BASIC15, ANIM_BASIC30, ANIM_BOWL04B, ANIM_SLIP01, ANIM_SLIP04};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_BOWLER, i), aiQueue[i]) << i;
    EXPECT_FLOAT_EQ(HarnessPlayerSpeed(FIELD_SLOT_BOWLER), 1.25f);
    EXPECT_EQ(g_aiStumpEndState[FIELD_SLOT_BOWLER], 4);
    const float fMove = engineGetAnimationDuration(psEngine, ANIM_BASIC15) +
                        engineGetAnimationDuration(psEngine, ANIM_BASIC30) +
                        engineGetAnimationDuration(psEngine, ANIM_BOWL04B);
    EXPECT_NEAR(g_rBowlerAtStumpsTime, 2.0f + fMove, 1e-4f);
    // Moved onto his place a tenth of a second before his turn ends.
    ExpectRootMove(FIELD_SLOT_BOWLER, 0.2f, -11.45f, fMove - 0.1f);
    RunToMoveEnd(FIELD_SLOT_BOWLER);
    EXPECT_NEAR(At(FIELD_SLOT_BOWLER).x, 0.2f, kJoinCarry);
    EXPECT_NEAR(At(FIELD_SLOT_BOWLER).z, -11.45f, kJoinCarry);

    // Once a ball.
    Place(FIELD_SLOT_BOWLER, 3.0f, -20.0f);
    FieldingMoveBowlerToStumps();
    EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_BOWLER, 0), ANIM_BASIC04D);
}

TEST_F(StumpsTest, TheSpinnerSideStepsToHisStumpsAtEitherEnd)
{
    SetBowler(OFFSPIN);
    g_bSendToStumps = 1;
    const struct {
        int iZDir;
        RwV3d vIntercept;
        int iAnim, iFlags;
        float x, z;
    } acCases[] = {
        // The bowler 9 m short of his point on the line of the pitch; the intercept ahead of
        // him, behind him or square.
        {1, {0.0f, 0.0f, -40.0f}, ANIM_BASIC17_USER, AC_PLAY, 0.2f, -9.2f},
        {1, {0.0f, 0.0f, 40.0f}, ANIM_BOWL04F, AC_PLAY, 0.2f, -11.42f},
        {1, {40.0f, 0.0f, -11.0f}, ANIM_BOWL04D, AC_MIRROR | AC_PLAY, -1.02f, -9.78f},
        {-1, {0.0f, 0.0f, 40.0f}, ANIM_BASIC17_USER, AC_PLAY, 0.2f, 9.2f},
        {-1, {-40.0f, 0.0f, 11.0f}, ANIM_BOWL04D, AC_MIRROR | AC_PLAY, 1.02f, 9.78f},
    };
    for (const auto& c : acCases) {
        SetUp();
        // Repeated inside the loop because SetUp has just gone back to a fast bowler and cleared
        // the send flag. The flag sends him although no batsman is running.
        SetBowler(OFFSPIN);
        g_bSendToStumps = 1;
        psGame->iZDir = c.iZDir;
        const float s = static_cast<float>(c.iZDir);
        // Two metres beyond the middle towards his own stumps, on whichever side of the pitch they
        // lie.
        Place(FIELD_SLOT_BOWLER, 0.0f, -2.0f * s);
        Place(FIELD_SLOT_KEEPER, 0.0f, 30.0f * s);
        f->iActiveFielder = 5;
        f->vInterceptPoint = c.vIntercept;
        FieldingMoveBowlerToStumps();
        int iFlags = 0;
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_BOWLER, 0, &iFlags), c.iAnim) << c.iZDir << " " << c.vIntercept.x;
        EXPECT_EQ(iFlags, c.iFlags);
        // The step straight ahead is followed by ANIM_SLIP01 first, while the turning steps go
        // directly into ANIM_SLIP04.
        const int iNext = c.iAnim == ANIM_BASIC17_USER ? ANIM_SLIP01 : ANIM_SLIP04;
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_BOWLER, 1), iNext);
        const float fMove = engineGetAnimationDuration(psEngine, c.iAnim);
        EXPECT_NEAR(g_rBowlerAtStumpsTime, 2.0f + fMove, 1e-4f);
        Run(FIELD_SLOT_BOWLER, fMove);
        EXPECT_NEAR(At(FIELD_SLOT_BOWLER).x, c.x, 1e-2f) << c.iZDir << " " << c.vIntercept.x;
        EXPECT_NEAR(At(FIELD_SLOT_BOWLER).z, c.z, 1e-2f) << c.iZDir << " " << c.vIntercept.x;
    }
}

TEST_F(StumpsTest, TheKeeperTakesTheDeliveryOnceByHisTurn)
{
    // The ball comes from -z over the aim point; the keeper stands to one side or behind it.
    const struct {
        float x;
        int iAnim, iFlags;
    } acCases[] = {{0.0f, ANIM_KEEP01B, AC_PLAY}, {-3.0f, ANIM_KEEP23, AC_PLAY}, {3.0f, ANIM_KEEP23, AC_MIRROR | AC_PLAY}};
    // The ball travels from z = -5 over the aim point at z = 5, and the keeper is 10 m beyond
    // that. At x = 0 he is on its line; at 3 m to one side he is about 17 degrees off it, which is
    // enough to pick ANIM_KEEP23, mirrored for the +x side.
    for (const auto& c : acCases) {
        SetUp();
        psEngine->Ball.vPos = RwV3d{0.0f, 2.0f, -5.0f};
        psGame->sBowlingAim.vAimPoint = RwV3d{0.0f, 0.0f, 5.0f};
        Place(FIELD_SLOT_KEEPER, c.x, 15.0f);
        FieldingKeeperReactToBowl();
        int iFlags = 0;
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0, &iFlags), c.iAnim) << c.x;
        EXPECT_EQ(iFlags, c.iFlags) << c.x;
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 1), ANIM_SLIP04);
        EXPECT_FLOAT_EQ(HarnessPlayerSpeed(FIELD_SLOT_KEEPER), 1.85f);
        // Back to an idle stance, to show that the second call for the same ball does nothing.
        Place(FIELD_SLOT_KEEPER, c.x, 15.0f);
        FieldingKeeperReactToBowl();
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0), ANIM_BASIC04D) << "once a ball";
    }
}

TEST_F(StumpsTest, StandingUpStopsAtTheFirstPlayerWithoutAnAnimation)
{
    for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot)
        Place(iSlot, 40.0f, static_cast<float>(iSlot), ANIM_SLIP04);
    // Slot 6 now has an empty queue, and that ends the pass through the fielders; it does not just
    // skip him. Slots 3 to 5 have been stood up by then, while 7 to 11 keep their stance.
    engineResetAnimationControl(psEngine, 6);
    BallSetHolder(9, 0);
    FieldingStandUpFielders();
    for (int iSlot : {3, 4, 5})
        EXPECT_EQ(HarnessQueuedAnim(iSlot, 0), ANIM_BASIC04C) << iSlot;
    for (int iSlot : {7, 8, 9, 10, 11})
        EXPECT_EQ(HarnessQueuedAnim(iSlot, 0), ANIM_SLIP04) << iSlot;
    // Once a ball.
    Place(3, 40.0f, 3.0f, ANIM_SLIP04);
    FieldingStandUpFielders();
    EXPECT_EQ(HarnessQueuedAnim(3, 0), ANIM_SLIP04);
}

TEST_F(StumpsTest, WhoStandsUpAndHow)
{
    const struct {
        const char* pszWhat;
        float fDistance;
        int iAnim;
        bool bChaser, bReceiver, bBowled;
        int iFirst;   // -1 left alone; the first of a random pair is checked against both
    } acCases[] = {
        {"far, after a dive", 40.0f, ANIM_BASIC13, false, false, false, ANIM_FIELD21},
        {"far, already getting up", 40.0f, ANIM_FIELD21, false, false, false, ANIM_MILL02},
        {"far, at rest", 40.0f, ANIM_BASIC04D, false, false, false, -1},
        {"far, in his stance", 40.0f, ANIM_SLIP04, false, false, false, ANIM_BASIC04C},
        {"near, in his stance", 15.0f, ANIM_SLIP04, false, false, false, ANIM_BASIC04BB},
        {"near, at rest", 15.0f, ANIM_BASIC04C, false, false, false, -1},
        {"the receiver", 40.0f, ANIM_SLIP04, false, true, false, -1},
        {"the chaser, not bowled", 40.0f, ANIM_SLIP04, true, false, false, -1},
        {"the chaser, bowled", 40.0f, ANIM_SLIP04, true, false, true, ANIM_BASIC04C},
    };
    constexpr int kSlot = 7;
    for (const auto& c : acCases) {
        SetUp();
        // The others wait far out and already at rest, a state that is left alone, so that the
        // fielder in slot 7 is the one under test.
        for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot <= FIELD_SLOT_LAST_FIELDER; ++iSlot)
            Place(iSlot, 40.0f, static_cast<float>(iSlot), ANIM_BASIC04D);
        Place(kSlot, c.fDistance, 0.0f, c.iAnim);
        // When slot 7 is not the chaser, slot 3 takes that part, and the keeper stands in as
        // receiver in the same way. Both parts must be filled by someone else, or the row would
        // test two rules at once.
        f->iActiveFielder = c.bChaser ? kSlot : 3;
        f->iLastFielder = c.bReceiver ? kSlot : FIELD_SLOT_KEEPER;
        MatchGetRecord()->m_ucDismissal = c.bBowled ? OUT_BOWLED : 0;
        // When the batsman is bowled nobody holds the ball; otherwise slot 3 has it.
        BallSetHolder(c.bBowled ? -1 : 3, 0);
        FieldingStandUpFielders();
        const int iFirst = HarnessQueuedAnim(kSlot, 0);
        if (c.iFirst < 0) {
            EXPECT_EQ(iFirst, c.iAnim) << c.pszWhat;
        } else if (c.iFirst == ANIM_BASIC04BB) {
            EXPECT_TRUE(iFirst == ANIM_BASIC04BB || iFirst == ANIM_BASIC04C) << c.pszWhat;
        } else {
            EXPECT_EQ(iFirst, c.iFirst) << c.pszWhat;
        }
        if (c.iFirst >= 0) {
            EXPECT_GE(HarnessPlayerSpeed(kSlot), 0.8f) << c.pszWhat;
            EXPECT_LT(HarnessPlayerSpeed(kSlot), 1.2f) << c.pszWhat;
        }
        // The chaser who stands up because the batsman was bowled is the one case here that sets
        // the wait flag.
        EXPECT_EQ(f->bWaitForRun, c.bChaser && c.bBowled ? 1 : 0) << c.pszWhat;
    }
    MatchGetRecord()->m_ucDismissal = 0;
}

TEST_F(StumpsTest, KeeperAndBowlerStandOnceTheChaserHasTheBallInsideSixtyMetres)
{
    // The ball is held in all three rows. An intercept at 61 m or a four is enough to leave keeper
    // and bowler as they are, and then the wait flag stays 0 too.
    const struct {
        float fIntercept;
        int bFour;
        int bStands;
    } acCases[] = {{30.0f, 0, 1}, {61.0f, 0, 0}, {30.0f, 1, 0}};
    for (const auto& c : acCases) {
        SetUp();
        for (int iSlot = FIELD_SLOT_BOWLER; iSlot <= FIELD_SLOT_KEEPER; ++iSlot)
            Place(iSlot, 40.0f, static_cast<float>(iSlot), ANIM_BASIC04D);
        Place(FIELD_SLOT_KEEPER, 0.0f, 11.0f, ANIM_SLIP04);
        f->iActiveFielder = 5;
        f->bFielded = 1;
        f->bFour = c.bFour;
        f->vInterceptPoint = RwV3d{0.0f, 0.0f, c.fIntercept};
        BallSetHolder(5, 0);
        FieldingStandUpFielders();
        // Queued after what he is doing, on the same controller.
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0), ANIM_SLIP04);
        // Item 1 is -1 when nothing was queued behind the current animation.
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 1), c.bStands ? ANIM_BASIC04C : -1) << c.fIntercept;
        EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_BOWLER, 1), c.bStands ? ANIM_BASIC04C : -1) << c.fIntercept;
        EXPECT_EQ(f->bWaitForRun, c.bStands);
    }
}

TEST_F(StumpsTest, TheChaserGetsUpFacingTheBallByHisTake)
{
    constexpr int kSlot = 6;
    // The take chooses the way he gets up. The last two rows differ in the recover animation
    // alone: with 5 the mirror flag of the take is carried over, with -1 it is dropped.
    const struct {
        int iCatch, iRecover, iAnimFlags;
        int iGetUp, iFlags;
        float fHeading;   // he faces +x (180) when the point lies beyond him, -x (0) when short
        int bFlagged;
    } acCases[] = {
        {ANIM_FIELD17, 5, AC_MIRROR, ANIM_FIELD_YA, AC_MIRROR | AC_PLAY, 180.0f, 1},
        {ANIM_FIELD16, 5, 0, ANIM_BASIC37H, AC_PLAY, 0.0f, 1},
        {ANIM_CATCH06, 5, AC_MIRROR, ANIM_CATCH07, AC_MIRROR | AC_PLAY, 180.0f, 0},
        {ANIM_CATCH06, -1, AC_MIRROR, ANIM_CATCH07, AC_PLAY, 180.0f, 0},
    };
    for (const auto& c : acCases) {
        SetUp();
        Place(kSlot, 32.0f, 0.0f, ANIM_BASIC13);
        psEngine->Ball.vPos = RwV3d{40.0f, 0.5f, 0.0f};
        f->iActiveFielder = kSlot;
        f->iCatchAnim = c.iCatch;
        f->iRecoverAnim = c.iRecover;
        f->iAnimFlags = c.iAnimFlags;
        // Starts at -1, so that a row which sets no flag can be told from one that names slot 6.
        f->iFlagPlayer = -1;
        FieldingChaserStandUp();
        int iFlags = 0;
        EXPECT_EQ(HarnessQueuedAnim(kSlot, 0, &iFlags), c.iGetUp) << c.iCatch;
        EXPECT_EQ(iFlags, c.iFlags) << c.iCatch << " " << c.iRecover;
        // The sign is dropped because 180 and -180 are the same heading.
        EXPECT_NEAR(fabsf(engineGetAnimationStartAngle(psEngine, kSlot)), c.fHeading, 1e-3f) << c.iCatch;
        EXPECT_EQ(HarnessQueuedAnim(kSlot, 1), ANIM_MILL02);
        EXPECT_EQ(HarnessQueuedAnim(kSlot, 2), ANIM_MILL02A);
        EXPECT_EQ(f->iFlagPlayer, c.bFlagged ? kSlot : -1) << c.iCatch;
        // He gets up where he lies, facing that way.
        engineUpdateAnimationControlAC(psEngine, kSlot, 0.0f);
        EXPECT_NEAR(At(kSlot).x, 32.0f, 1e-2f) << c.iCatch;
        EXPECT_NEAR(At(kSlot).z, 0.0f, 1e-2f) << c.iCatch;
        EXPECT_NEAR(fabsf(engineGetPlayerHeading(psEngine, kSlot)), c.fHeading, 1.0f) << c.iCatch;
    }
    // Without a take he is only blended into his getting up.
    SetUp();
    Place(kSlot, 32.0f, 0.0f, ANIM_BASIC13);
    f->iActiveFielder = kSlot;
    // With no take there is no special way of getting up and he goes straight to ANIM_MILL02, the
    // item that comes second in the rows above.
    f->iCatchAnim = -1;
    FieldingChaserStandUp();
    EXPECT_EQ(HarnessQueuedAnim(kSlot, 0), ANIM_MILL02);
}

// ---------------------------------------------------------------------------------------
// The stumping

namespace {

class StumpingTest : public StumpsTest {
protected:
    void SetUp() override
    {
        StumpsTest::SetUp();
        SetBowler(LEGSPIN);
        WicketReset();
        psStriker = BatsmanGetStriker();
        ASSERT_NE(psStriker, nullptr);
        // The two shots differ in their flags: the advance carries SHOT_FLAG_CIRCLE and can lead
        // to a stumping, the ordinary stroke carries SHOT_FLAG_GROUND and cannot.
        sAdvance = S_BatsmanShot{};
        sAdvance.uFlags = SHOT_FLAG_CIRCLE;
        sOrdinary = S_BatsmanShot{};
        sOrdinary.uFlags = SHOT_FLAG_GROUND;
        psStriker->pShot = &sAdvance;
        psStriker->cEnd = BATSMAN_END_PLUS_Z;
        psStriker->bTurned = 0;
        // At z = 8.0 the striker is out of his ground; the test of a safe striker moves him to
        // 9.5.
        Place(FIELD_SLOT_STRIKER, 0.3f, 8.0f);
        Place(FIELD_SLOT_KEEPER, 0.6f, 11.0f, ANIM_SLIP04);
        BallSetPhase(BP_KEEPERHELD);
        BallSetHolder(FIELD_SLOT_KEEPER, 0);
        CRICKETMATCH* pMatch = MatchGetRecord();
        pMatch->m_ucDismissal = 0;
        pMatch->m_ucNoBall = 0;
        // No catcher yet, so the keeper's id found later must have been written by the stumping.
        pMatch->m_sCatcherId = -1;
        g_bThirdUmpire = 0;
        g_rTotalTime = 10.0f;
        // A time far beyond the clock's 10.0, so that no break is due until the keeper's move has
        // set a real one.
        sFielding.rStumpTim = 999.9f;
    }
    void TearDown() override
    {
        // The shot belongs to this test object, which is about to go away, so the striker must not
        // keep a pointer to it.
        psStriker->pShot = nullptr;
        MatchGetRecord()->m_ucNoBall = 0;
        MatchGetRecord()->m_ucDismissal = 0;
        StumpsTest::TearDown();
    }
    // The keeper's move, then the frames up to and past the break.
    void Stump(void)
    {
        FieldingKeeperStumping();
        g_rTotalTime += 0.6f;
        FieldingKeeperStumping();
    }
    S_Batsman* psStriker = nullptr;
    S_BatsmanShot sAdvance, sOrdinary;
};

}  // namespace

TEST_F(StumpingTest, AStrikerOutOfHisGroundAfterAnAdvanceIsStumped)
{
    // Counted beforehand, because earlier tests may have made the same call; the check is for one
    // more.
    const int iAudio = PendingCallCount("GameAudioEvent", 90);
    psStriker->bTurned = 1;
    FieldingKeeperStumping();
    int iFlags = 0;
    EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_KEEPER, 0, &iFlags), ANIM_KEEP24);
    EXPECT_EQ(iFlags, AC_MIRROR | AC_PLAY) << "the keeper on the +x side reaches across";
    EXPECT_EQ(f->bStumpingStarted, 1);
    EXPECT_FLOAT_EQ(sFielding.rStumpTim, 10.53f);
    EXPECT_EQ(g_aPlayerCtrlSlots[0].sOn, 0);
    EXPECT_EQ(g_aPlayerCtrlSlots[1].sOn, 0);
    EXPECT_FALSE(WicketIsBroken(WicketGetPosZEnd())) << "not before the hand gets there";
    g_rTotalTime += 0.6f;
    FieldingKeeperStumping();
    EXPECT_TRUE(WicketIsBroken(WicketGetPosZEnd()));
    EXPECT_FALSE(WicketIsBroken(WicketGetNegZEnd()));
    EXPECT_EQ(g_bWicketDown, 1);
    CRICKETMATCH* pMatch = MatchGetRecord();
    EXPECT_EQ(pMatch->m_ucDismissal, OUT_STUMPED);
    EXPECT_EQ(pMatch->m_sCatcherId, static_cast<int16_t>(psGame->pKeeperPlayer->m_usId));
    EXPECT_EQ(pMatch->m_usBallRuns, 0);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 90), iAudio + 1);
    EXPECT_EQ(g_bThirdUmpire, 1) << "a close call after the striker turned back";
    EXPECT_TRUE(BallIsDeadTimerArmed());
}

TEST_F(StumpingTest, NoStumpingAfterAnOrdinaryStrokeOrInHisGround)
{
    psStriker->pShot = &sOrdinary;
    Stump();
    EXPECT_EQ(f->bStumpingStarted, 0);
    EXPECT_FALSE(WicketIsBroken(WicketGetPosZEnd()));
    EXPECT_EQ(MatchGetRecord()->m_ucDismissal, 0);

    // Brings back the advancing shot, so in the second half the striker's place is the one reason
    // for no stumping.
    SetUp();
    Place(FIELD_SLOT_STRIKER, 0.3f, 9.5f);
    Stump();
    EXPECT_EQ(f->bStumpingStarted, 0);
    EXPECT_FALSE(WicketIsBroken(WicketGetPosZEnd()));
}

TEST_F(StumpingTest, AStumpingOffANoBallBreaksTheWicketButIsNotOut)
{
    MatchGetRecord()->m_ucNoBall = 1;
    // The same turned striker as in the stumping that goes to the third umpire, so here the
    // no-ball alone keeps that flag at 0.
    psStriker->bTurned = 1;
    // Read before the move, because the test is that the umpire's mark for a wicket does not
    // change.
    const float fWicketMark = UmpireGetMark(UMPIRE_MARK_WICKET);
    Stump();
    EXPECT_TRUE(WicketIsBroken(WicketGetPosZEnd()));
    EXPECT_EQ(MatchGetRecord()->m_ucDismissal, 0);
    EXPECT_EQ(g_bThirdUmpire, 0);
    EXPECT_FLOAT_EQ(UmpireGetMark(UMPIRE_MARK_WICKET), fWicketMark);
}
