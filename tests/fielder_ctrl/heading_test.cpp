// The headings players' animations are queued at, on the real scene. A queued angle is a
// turn from the item before, and the first item of a blended-in controller turns from the
// item the player plays now: a caller that hands over a heading where a turn is meant sends
// the player off the wrong way.
#include <gtest/gtest.h>

#include <cmath>

#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/umpire/umpire.h"
#include "lib/scene/scene.h"
#include "tests/fielder_ctrl/ctrl_fixture.h"

namespace {

constexpr int kSlot = 5;
constexpr int kUmpire = 13;

class HeadingTest : public CtrlFixture {
protected:
    void SetUp() override
    {
        CtrlFixture::SetUp();
        f->iActiveFielder = kSlot;
        BallSetPhase(BP_HELD);   // no facing lock
    }
};

float Wrapped(float a)
{
    return AngleWrapDegrees(a);
}

}  // namespace

// A queued heading becomes the item's start heading however the slot's queue stands: fresh,
// holding items already, or blending into a new controller.
TEST_F(HeadingTest, AQueuedHeadingIsWhereTheItemStartsWhateverCameBefore)
{
    Stand(kSlot, 10.0f, 10.0f, ANIM_BASIC04D, 70.0f);
    engineQueueAnimation(psEngine, kSlot, ANIM_BASIC16, AC_PLAY, FieldingQueueAngleFor(psEngine, kSlot, -40.0f), nullptr);
    EXPECT_NEAR(QueuedStart(kSlot, 1), -40.0f, 1e-3f);
    engineCreateNextAnimationControl(psEngine, kSlot, 0.1f);
    engineQueueAnimation(psEngine, kSlot, ANIM_BASIC16, AC_PLAY, FieldingQueueAngleFor(psEngine, kSlot, 150.0f), nullptr);
    EXPECT_NEAR(QueuedStart(kSlot, 0), 150.0f, 1e-3f);
    engineQueueAnimation(psEngine, kSlot, ANIM_BASIC08, AC_PLAY, FieldingQueueAngleFor(psEngine, kSlot, -170.0f), nullptr);
    EXPECT_NEAR(QueuedStart(kSlot, 1), -170.0f, 1e-3f);
    engineResetAnimationControl(psEngine, kSlot);
    engineQueueAnimation(psEngine, kSlot, ANIM_BASIC08, AC_PLAY, FieldingQueueAngleFor(psEngine, kSlot, 25.0f), nullptr);
    EXPECT_NEAR(QueuedStart(kSlot, 0), 25.0f, 1e-3f);
}

// The controlled fielder's big moves turn from the heading he stands in: a side step to the
// right from 60 degrees sets off at -30, not at 30 (the heading counted twice).
TEST_F(HeadingTest, TheControlledFieldersBigMoveTurnsFromWhereHeFaces)
{
    const struct {
        float fStand;
        float b;   // the fielder's heading less the stick's
        int iAnim;
        float fTurn;
    } acCases[] = {
        {60.0f, 100.0f, ANIM_BASIC14, -90.0f},  {60.0f, -100.0f, ANIM_BASIC14M, 90.0f},
        {-120.0f, 30.0f, ANIM_BASIC13, 0.0f},   {-120.0f, 180.0f, ANIM_BASIC15, 180.0f},
        {135.0f, -150.0f, ANIM_BASIC15, 135.0f},
    };
    for (const auto& c : acCases) {
        SetUp();
        Stand(kSlot, 20.0f, 20.0f, ANIM_BASIC04B, c.fStand);
        PlayerCtrlTakeFielder(kSlot);
        int x, y;
        StickFor(c.fStand - c.b, 100.0f, &x, &y);
        for (int i = 0; i < 4; ++i) {
            SetPad(x, y);
            PlayerCtrlStep(psCtrl);
        }
        ASSERT_EQ(HarnessQueuedAnim(kSlot, 0), c.iAnim) << c.fStand << " " << c.b;
        EXPECT_NEAR(Wrapped(QueuedStart(kSlot, 0) - Wrapped(c.fStand + c.fTurn)), 0.0f, 1e-3f) << c.fStand << " " << c.b;
        Play(kSlot, 0.3f);
        EXPECT_EQ(engineGetPlayerAnimation(psEngine, kSlot, nullptr), c.iAnim);
        EXPECT_NEAR(Wrapped(engineGetAnimationStartAngle(psEngine, kSlot) - Wrapped(c.fStand + c.fTurn)), 0.0f, 1e-3f);
    }
}

// Standing down and the ready stance keep the heading he has.
TEST_F(HeadingTest, StandingDownAndTheReadyStanceKeepTheFieldersHeading)
{
    for (float fStand : {60.0f, -100.0f}) {
        SetUp();
        Stand(kSlot, 20.0f, 20.0f, ANIM_BASIC16, fStand);
        PlayerCtrlTakeFielder(kSlot);
        PlayerCtrlSetState(PLYR_MOVING);
        SetPad(0, 0);
        PlayerCtrlStep(psCtrl);
        ASSERT_EQ(HarnessQueuedAnim(kSlot, 0), ANIM_BASIC17_USER);
        EXPECT_NEAR(QueuedStart(kSlot, 0), fStand, 1e-3f);

        Stand(kSlot, 20.0f, 20.0f, ANIM_BASIC04B, fStand);
        PlayerCtrlTakeFielder(kSlot);
        PlayerCtrlStandDown();
        ASSERT_EQ(HarnessQueuedAnim(kSlot, 0), ANIM_FIELD42);
        EXPECT_NEAR(QueuedStart(kSlot, 0), fStand, 1e-3f);
        Play(kSlot, 0.3f);
        EXPECT_NEAR(engineGetAnimationStartAngle(psEngine, kSlot), fStand, 1e-3f);
    }
}

// The bowler's-end umpire signals facing the way he stands, and steps aside turning a little
// off it; handed his heading as a turn, he faced the other way.
TEST_F(HeadingTest, TheUmpireSignalsAndStepsAsideFromTheWayHeFaces)
{
    for (int iZDir : {1, -1}) {
        SetUp();
        psGame->iZDir = iZDir;
        UmpirePlaceForDelivery();
        const float fFacing = engineGetAnimationStartAngle(psEngine, kUmpire);
        EXPECT_NEAR(std::fabs(fFacing), 90.0f, 1e-3f);
        UmpireSignalHeight();
        EXPECT_NEAR(QueuedStart(kUmpire, 0), fFacing, 1e-3f) << iZDir;
        Play(kUmpire, 0.2f);
        EXPECT_NEAR(engineGetAnimationStartAngle(psEngine, kUmpire), fFacing, 1e-3f) << iZDir;

        UmpirePlaceForDelivery();
        UmpireStepAside();
        EXPECT_NEAR(std::fabs(Wrapped(QueuedStart(kUmpire, 0) - fFacing)), 45.0f, 1e-3f) << iZDir;
    }
}
