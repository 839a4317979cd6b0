// What the chaser does with the ball in hand: nothing after a dismissal, hold and wait when
// nobody runs, throw at once after a dive or keeper-style take, throw late when they set off.
#include <gtest/gtest.h>

#include <cmath>

#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "tests/fielder_throw/field_fixture.h"

namespace {

constexpr int kTimingChaser = 6;

class ThrowTimingTest : public FieldStateFixture {
protected:
    float fMoveTurn = 0.0f;  // the turn of the last move the chaser was given

    void SetUp() override
    {
        FieldStateFixture::SetUp();
        g_psFieldEngine = psEngine;
        MatchGetRecord()->m_ucDismissal = 0;
        Rbw1SetState(0);
        f->iActiveFielder = kTimingChaser;
        f->bFielded = 1;
        f->bOnTheFull = 1;  // keeps the throw's arrival out of these cases
        f->rFieldingTime = 2.7f;
        f->iInterceptFrames = 50;
        f->rCatchMoment = 1.0f;
        f->iRecoverAnim = ANIM_FIELD02A;
        f->iCatchAnim = ANIM_FIELD42;
        f->iAfterAnim = -1;
        f->rPickupTime = 0.5f;
        f->totalThrow = 3.0f;
        g_bOuterRing = 0;
    }
};

}  // namespace

TEST_F(ThrowTimingTest, ADismissalOnlyClearsTheThrowTimes)
{
    MatchGetRecord()->m_ucDismissal = OUT_CAUGHT;
    g_bInsideOverride = 0;
    FieldingThrowTiming();
    EXPECT_FLOAT_EQ(f->rPickupTime, -1.0f);
    EXPECT_FLOAT_EQ(f->totalThrow, -1.0f);
    EXPECT_EQ(g_bInsideOverride, 1);
    EXPECT_EQ(f->bWaitForRun, 0);
    EXPECT_EQ(f->iRecoverAnim, ANIM_FIELD02A);
}

TEST_F(ThrowTimingTest, NobodyRunningTheChaserHoldsOrThrowsByHisTake)
{
    const struct {
        int iCatch;
        int bWaits;
    } acCases[] = {{ANIM_FIELD42, 1},  {ANIM_FIELD31, 0}, {ANIM_CATCH10, 0}, {ANIM_FIELD10, 0}, {ANIM_FIELD16, 0},
                   {ANIM_FIELD17, 0}, {ANIM_KEEP05, 0},  {ANIM_KEEP06, 0},  {ANIM_KEEP07, 0}};
    for (const auto& c : acCases) {
        SetUp();
        f->iCatchAnim = c.iCatch;
        FieldingThrowTiming();
        EXPECT_EQ(f->bWaitForRun, c.bWaits) << c.iCatch;
    }
}

TEST_F(ThrowTimingTest, TheLateThrowRebasesTheInterceptOnTheWholeSeconds)
{
    f->bWaitForRun = 1;
    // Keeper and bowler are already at their stumps, so their ends keep the timing's state.
    f->bKeeperAtStumps = f->bBowlerAtStumps = 1;
    Rbw1SetState(1);
    ASSERT_NE(Rbw1GetState(), 0);
    FieldingThrowTiming();
    EXPECT_EQ(f->iRecoverAnim, ANIM_FIELD14);
    EXPECT_EQ(f->iInterceptFrames, 100);
    EXPECT_FLOAT_EQ(f->rCatchMoment, 2.0f);
    EXPECT_FLOAT_EQ(f->InterceptDifference, 1.0f);
    EXPECT_EQ(f->bWaitForRun, 0);
    EXPECT_EQ(g_aiStumpEndState[FIELD_SLOT_BOWLER], 3);
    EXPECT_EQ(g_aiStumpEndState[FIELD_SLOT_KEEPER], 3);
    EXPECT_FLOAT_EQ(f->totalThrow, f->rPickupTime + 2.7f);
    Rbw1SetState(0);
}

TEST_F(ThrowTimingTest, TheTurnTowardsTheTargetIsClampedToFortyDegrees)
{
    // The chaser stands at the origin in his standing cycle, whose own root turns him a
    // little as it plays: the turn the move adds is his heading after a second with it less
    // his heading after the same second without it.
    const RwV3d vOrigin = {0.0f, 0.0f, 0.0f};
    auto HeadingAfterASecond = [&](const RwV3d* pvFace) {
        engineResetAnimationControl(psEngine, kTimingChaser);
        engineSetPlayerPosition(psEngine, kTimingChaser, &vOrigin, 0.0f);
        engineSetAnimationSpeed(psEngine, kTimingChaser, 1.0f);
        engineQueueAnimation(psEngine, kTimingChaser, ANIM_BASIC04D, AC_CYCLE, 0.0f, &vOrigin);
        engineUpdateAnimationControlAC(psEngine, kTimingChaser, 0.0f);
        if (pvFace != nullptr) {
            FieldingFaceThrowTarget(kTimingChaser, *pvFace, 0.5f);
            const S_AnimationControl* psControl = psEngine->EnginePlayers[kTimingChaser].pAC;
            EXPECT_EQ(psControl->sMove.iMoveMode, 1);
            EXPECT_FLOAT_EQ(psControl->sMove.fMoveTime, 0.5f);
            fMoveTurn = psControl->sMove.fMoveTurn;
        }
        engineUpdateAnimationControlAC(psEngine, kTimingChaser, 1.0f);
        return engineGetPlayerHeading(psEngine, kTimingChaser);
    };
    f->vInterceptPoint = RwV3d{0.0f, 0.0f, 10.0f};
    const float fStill = HeadingAfterASecond(nullptr);
    // Where he stands when the move is given (the turn is measured from there).
    engineResetAnimationControl(psEngine, kTimingChaser);
    engineSetPlayerPosition(psEngine, kTimingChaser, &vOrigin, 0.0f);
    engineQueueAnimation(psEngine, kTimingChaser, ANIM_BASIC04D, AC_CYCLE, 0.0f, &vOrigin);
    engineUpdateAnimationControlAC(psEngine, kTimingChaser, 0.0f);
    const RwV3d vAt = FieldingPlayerPosMetres(kTimingChaser);
    const struct {
        float fTurn;
        float fApplied;
    } acCases[] = {{55.0f, 40.0f}, {-55.0f, -40.0f}, {25.0f, 25.0f}};
    for (const auto& c : acCases) {
        // The point 20 m from the intercept whose turn is closest to the case's.
        RwV3d vBest{};
        float fBest = 1e9f;
        for (int i = 0; i < 3600; ++i) {
            const float r = static_cast<float>(i) * 0.1f * 3.14159265f / 180.0f;
            const RwV3d v = {20.0f * std::sin(r), 0.0f, 10.0f + 20.0f * std::cos(r)};
            const float a = FieldingTurnAngle(&vAt, &f->vInterceptPoint, &v);
            if (std::fabs(a - c.fTurn) < std::fabs(fBest - c.fTurn)) {
                fBest = a;
                vBest = v;
            }
        }
        ASSERT_NEAR(fBest, c.fTurn, 0.2f);
        fMoveTurn = 1e9f;
        const float fTurned = HeadingAfterASecond(&vBest);
        EXPECT_NEAR(fMoveTurn, c.fApplied, 0.3f) << c.fTurn;
        EXPECT_NEAR(AngleWrapDegrees(fTurned - fStill), c.fApplied, 0.3f) << c.fTurn;
        EXPECT_GT(g_rBackUpTriggerTime, 1e7f);
    }
}
