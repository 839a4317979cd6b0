// Throw planning: the speed by distance and arm, the retries and the one-bounce throw, the
// back-up fielder, the nudge of the ball's height and the arrival of the throw.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/plugin/random/random.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/timer/timer.h"
#include "tests/fielder_throw/field_fixture.h"

namespace {

// The tests drive the throw planner through the field state f and the throw globals, then read the
// results back from the same places. Throw() puts the ball, the chaser and the leftovers of the
// last plan into a known state before calling FieldingPrepareThrow, so one table row doesn't lean
// on the one before it. Where a test needs a state that Throw() would overwrite, or a later stage
// of the throw, it sets the fields by hand and calls that function directly.
class ThrowTest : public FieldStateFixture {
protected:
    // A throw by that slot from the ball at (0, 1, 0) to a point d metres along x.
    void Throw(int iSlot, float d, int iSecondDraw = 0)
    {
        f->iActiveFielder = iSlot;
        // Both fields outlive a call. A bounce flag left at 1 would spoil the next direct row, and
        // a leftover field-10 pick-up would raise the speed.
        f->bBounceThrow = 0;
        f->iRecoverAnim = -1;
        psEngine->Ball.vPos = RwV3d{0.0f, 1.0f, 0.0f};
        const RwV3d vTarget = {d, 1.0f, 0.0f};
        // Seeded last, because the search draws numbers itself; seeding again with its result
        // replays the same sequence for the planner. With 0 the generator is left where it stands.
        if (iSecondDraw > 0)
            RpRandomSeedMT(SeedForSecondDraw(iSecondDraw));
        FieldingPrepareThrow(&psEngine->Ball.vPos, &vTarget);
    }
    static uint32_t SeedForSecondDraw(int n)
    {
        // Tries seeds from 1 until the second RandomInt(1, 10) after seeding is n. The first draw
        // is thrown away, as the throw's outcome hangs on the second.
        for (uint32_t s = 1; s < 100000; ++s) {
            RpRandomSeedMT(s);
            (void)RandomInt(1, 10);
            if (RandomInt(1, 10) == n)
                return s;
        }
        // Reached when no seed fits, as for an n outside 1 to 10.
        return 0;
    }
};

}  // namespace

TEST_F(ThrowTest, SpeedByDistanceAndTheArmBeyondTwentyMetres)
{
    PlayerFieldSet(&asRecords[2], playerfield::kArmStrength, static_cast<uint32_t>(PlayerPercentToRating(98)));
    const struct {
        int iSlot;
        float d;
        float s;
    } acCases[] = {{5, 9.9f, 12.0f},  {5, 10.0f, 18.0f}, {5, 20.0f, 18.0f},          {5, 25.0f, 19.0f},
                   {6, 25.0f, 16.0f}, {FIELD_SLOT_BOWLER, 25.0f, 18.0f}, {FIELD_SLOT_KEEPER, 15.0f, 18.0f}};
    // The rows sit on the limits: 9.9 m gives 12 but exactly 10 m gives 18, and 20 m still gives
    // 18. The arm shows only at 25 m, where slot 5 gets 19 and slot 6 gets 16.
    for (const auto& c : acCases) {
        Throw(c.iSlot, c.d);
        EXPECT_FLOAT_EQ(g_rThrowSpeed, c.s) << "slot " << c.iSlot << " over " << c.d;
        EXPECT_EQ(f->iThrowKind, 11);
        // The flight time is the distance over the horizontal speed.
        EXPECT_NEAR(f->rThrowTime * f->vThrowVelocity.x, c.d, 1e-3f);
        EXPECT_EQ(f->rThrowTimeAim, f->rThrowTime);
    }
    // The field-10 pick-up's throw is a little quicker.
    f->iActiveFielder = 5;
    f->iRecoverAnim = ANIM_FIELD10A;
    const RwV3d vTarget = {9.9f, 1.0f, 0.0f};
    // Called directly because Throw() would set iRecoverAnim back to -1. The distance is the 9.9 m
    // of the first row, so 12.75 stands against its 12.
    FieldingPrepareThrow(&psEngine->Ball.vPos, &vTarget);
    EXPECT_FLOAT_EQ(g_rThrowSpeed, 12.75f);
}

TEST_F(ThrowTest, ALongThrowIsRetriedFasterOrBouncedByTheDraw)
{
    // 45 m: out of reach at 18 m/s, in reach at 22.
    const struct {
        int iSlot;
        int n;
        // Zero in the bounce rows, where the speed is not compared.
        float s;
        int bBounce;
    } acCases[] = {{5, 9, 26.5f, 0}, {5, 6, 25.0f, 0}, {5, 3, 25.0f, 0},  {5, 5, 22.0f, 0},  {5, 4, 22.0f, 0},
                   {5, 7, 0.0f, 1},  {5, 1, 0.0f, 1},  {FIELD_SLOT_KEEPER, 9, 0.0f, 1}, {FIELD_SLOT_KEEPER, 6, 22.0f, 0},
                   {FIELD_SLOT_KEEPER, 3, 0.0f, 1}};
    for (const auto& c : acCases) {
        Throw(c.iSlot, 45.0f, c.n);
        EXPECT_EQ(f->bBounceThrow, c.bBounce) << "slot " << c.iSlot << " draw " << c.n;
        if (!c.bBounce) {
            EXPECT_FLOAT_EQ(g_rThrowSpeed, c.s) << "slot " << c.iSlot << " draw " << c.n;
        }
        // Either way the throw leaves with a velocity.
        EXPECT_GT(f->vThrowVelocity.x, 0.0f);
    }
}

TEST_F(ThrowTest, ABounceThrowLandsShortAndABounceOntoItsOwnLaunchPointGivesUp)
{
    // The solver starts from the current speed, which FieldingPrepareThrow would otherwise have
    // set; the 80 m target makes it climb from 18 to above 22.
    g_rThrowSpeed = 18.0f;
    psEngine->Ball.vPos = RwV3d{0.0f, 1.0f, 0.0f};
    const RwV3d vFrom = psEngine->Ball.vPos, vTo = {80.0f, 1.0f, 0.0f};
    f->bBounceThrow = 0;
    FieldingSolveBounceThrow(&vTo, &vFrom);
    EXPECT_EQ(f->bBounceThrow, 1);
    EXPECT_GT(g_rThrowSpeed, 22.0f);
    // The launch on the target: no speed reaches a bounce point there.
    f->bBounceThrow = 0;
    // Marker values: z still being 3 afterwards shows that giving up leaves the old velocity
    // alone.
    f->vThrowVelocity = RwV3d{1.0f, 2.0f, 3.0f};
    g_rThrowSpeed = 18.0f;
    FieldingSolveBounceThrow(&vFrom, &vFrom);
    EXPECT_EQ(f->bBounceThrow, 0);
    EXPECT_EQ(f->vThrowVelocity.z, 3.0f);
}

TEST_F(ThrowTest, TheBackUpIsNeverTheDeepestFielder)
{
    f->vInterceptPoint = RwV3d{30.0f, 0.0f, 0.0f};
    f->vThrowTarget = RwV3d{0.0f, 0.0f, 10.0f};
    f->iActiveFielder = 4;
    // 12 m beyond the stumps along the throw.
    const float k = 12.0f / sqrtf(30.0f * 30.0f + 10.0f * 10.0f);
    // The throw runs from (30, 0) to (0, 10), a direction of (-30, 10) and 31.62 m long, so k is
    // about 0.379 and the point is near (-11.4, 13.8).
    const RwV3d vPoint = {-30.0f * k, 0.0f, 10.0f + 10.0f * k};
    auto Put = [&](int iSlot, float x, float z) {
        // Put takes metres; the factor turns them into the engine's position units.
        const RwV3d v = {x * 0.111f, 0.0f, z * 0.111f};
        engineSetPlayerPosition(psEngine, iSlot, &v, 0.0f);
    };
    for (int iSlot = 3; iSlot <= 12; ++iSlot)
        Put(iSlot, 50.0f, -50.0f + static_cast<float>(iSlot));
    // Slot 11 stands on the point itself and the chaser half a metre off, yet slot 7 at 3 m must
    // be picked: being nearest is not enough.
    Put(11, vPoint.x, vPoint.z);
    Put(4, vPoint.x + 0.5f, vPoint.z);  // the chaser
    Put(7, vPoint.x + 3.0f, vPoint.z);
    FieldingPlanBackUp();
    EXPECT_EQ(f->bBackUpPlanned, 1);
    EXPECT_EQ(f->iBackUpSlot, 7);
    EXPECT_NEAR(f->vThrowDir.x, -30.0f, 1e-4f);
}

TEST_F(ThrowTest, TheBallIsDrawnToACatchableHeight)
{
    f->iInterceptFrames = 100;
    f->rFieldingTime = 0.5f;
    f->bOnTheFull = 1;
    psEngine->Ball.vVel = RwV3d{10.0f, 0.0f, 0.0f};
    const float dt = psEngine->FrameTime;
    const struct {
        float y;
        float fAfter;
        float fIntercept;
    } acCases[] = {{2.3f, 2.3f, 0.7f}, {2.5f, 2.5f - 0.6f * dt, 1.0f}, {0.5f, 0.5f + 0.6f * dt, 0.7f},
                   {0.69f, 0.69f + 0.4f * dt, 0.7f}};
    // A ball at 2.3 keeps its height, 2.5 sinks and 0.5 rises at 0.6 a second, and 0.69, almost at
    // 0.7, rises at only 0.4. The intercept is rewritten too: the third row brings it back from
    // 1.0 to 0.7.
    for (const auto& c : acCases) {
        psEngine->Ball.vPos.y = c.y;
        FieldingGuideBallHeight();
        EXPECT_NEAR(psEngine->Ball.vPos.y, c.fAfter, 1e-6f) << c.y;
        EXPECT_EQ(f->vInterceptPoint.y, c.fIntercept) << c.y;
    }
    // Once the intercept is past, nothing moves.
    f->rFieldingTime = 3.0f;
    psEngine->Ball.vPos.y = 2.5f;
    FieldingGuideBallHeight();
    EXPECT_EQ(psEngine->Ball.vPos.y, 2.5f);
}

TEST_F(ThrowTest, TheArrivalIsDrawnOncePerBallAndChoosesTheTake)
{
    f->iThrowKind = 11;
    f->iThrowEnd = FIELD_SLOT_BOWLER;
    FieldingChooseThrowArrival();
    const float a = g_rThrowArrivalHeight;
    EXPECT_GE(a, 0.5f);
    EXPECT_LT(a, 2.2f);
    const int iTake = g_iThrowArriveAnim;
    // A height already drawn is kept, which also lets the table below plant its own heights.
    FieldingChooseThrowArrival();
    EXPECT_EQ(g_rThrowArrivalHeight, a);
    EXPECT_EQ(g_iThrowArriveAnim, iTake);
    EXPECT_EQ(g_iThrowArriveAnim2, 262);
    const struct {
        int iKind;
        float a;
        int iTake;
    } acCases[] = {{11, 2.1f, 370}, {11, 1.9f, 371}, {11, 1.8f, 374}, {11, 1.65f, 365}, {11, 1.55f, 372},
                   {11, 1.5f, 377}, {10, 2.1f, 371}, {10, 2.02f, 370}, {10, 1.97f, 365}, {10, 1.9f, 375},
                   {10, 1.8f, 377}, {-1, 2.1f, 371}};
    for (const auto& c : acCases) {
        f->iThrowKind = c.iKind;
        g_rThrowArrivalHeight = c.a;
        FieldingChooseThrowArrival();
        EXPECT_EQ(g_iThrowArriveAnim, c.iTake) << c.iKind << " " << c.a;
    }
    // The last row went in with kind -1: it is turned into 10 and takes 371 at 2.1, as kind 10
    // does.
    EXPECT_EQ(f->iThrowKind, 10);
    // The stray throw: the keeper's chase to his receiver at 9.87, any other at 9.99.
    f->iActiveFielder = FIELD_SLOT_KEEPER;
    f->iLastFielder = 5;
    f->iThrowEnd = 5;
    // 9.9 lies between the two limits, so it is stray for the keeper's throw to slot 5 but not for
    // the one to the bowler; 9.995 passes both.
    g_rThrowArrivalSpread = 9.9f;
    FieldingChooseThrowArrival();
    EXPECT_EQ(g_bStrayThrow, 1);
    f->iThrowEnd = FIELD_SLOT_BOWLER;
    FieldingChooseThrowArrival();
    EXPECT_EQ(g_bStrayThrow, 0);
    g_rThrowArrivalSpread = 9.995f;
    FieldingChooseThrowArrival();
    EXPECT_EQ(g_bStrayThrow, 1);
}
