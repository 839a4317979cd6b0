// The take, the pre-decided drop and fumble, the fresh searches after an overthrow and the
// throw's target, one frame of the chaser's handling at a time.
#include <gtest/gtest.h>

#include <cmath>

#include "lib/batsman/batsman.h"
#include "lib/bowler/bowler.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/fielder_throw/field_fixture.h"
#include "tests/match_delivery/match_harness.h"

namespace {

// The chaser has to be an ordinary fielder's slot: the margin test writes ratings into his player
// record, and the bowler and keeper slots give a flat margin of 0.
constexpr int kCatchChaser = 5;

// The tests set up one situation in the field state, ball and globals, run single frames through
// FrameAt and read the result back. Those with several cases call SetUp again for each, so a held
// ball or a raised flag from one case does not decide the next.
class CatchTest : public FieldStateFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it fills in psEngine and f, which the lines below
        // write through.
        FieldStateFixture::SetUp();
        g_psFieldEngine = psEngine;
        f->iActiveFielder = kCatchChaser;
        f->iFieldingStage = FIELDING_LOOP;
        f->iInterceptFrames = 100;  // 2 s
        f->rCatchMoment = 2.0f;
        f->rRecoverTime = 0.0f;
        f->iThrowEnd = FIELD_SLOT_KEEPER;
        f->iThrowKind = 10;
        f->iLastFielder = FIELD_SLOT_KEEPER;
        f->iCatchAnim = ANIM_FIELD42;
        f->iDropAnim = -1;
        f->rCelebThrowTime = -1.0f;
        f->rOverthrowTime = -1.0f;
        f->bThrowTimingDone = 1;
        f->bBowlerNearEnd = 1;
        // These flags live outside f and the handling itself changes them (a drop raises
        // g_bBallDropped), so they are put back by hand for each case.
        g_bThrowAllowed = 0;
        g_bBallDropped = 0;
        g_iThrowArriveAnim = -1;
        MatchGetRecord()->m_ucDismissal = 0;
        psEngine->Ball.vPos = RwV3d{10.0f, 1.0f, 20.0f};
        psEngine->Ball.vVel = RwV3d{10.0f, 5.0f, 4.0f};
    }
    // One frame of handling that ends at that fielding time.
    void FrameAt(float fTime)
    {
        // The previous time is set one frame back, so the step ends at fTime: with a 0.02 s frame,
        // 2.05 runs from 2.03 to 2.05. The frames between two calls are not played, so a test can
        // jump from 2.05 straight to 4.25.
        g_rPrevFieldingTime = fTime - psEngine->FrameTime;
        FieldingThrowAndCatch(psEngine->FrameTime);
    }
};

}  // namespace

TEST_F(CatchTest, TakenOnTheFullAfterAnEdgeIsOutOnlyBeforeTheBounce)
{
    // The ball is held in all three cases and only the flag differs: an edge with no bounce is
    // out, while an edge after one bounce, or no edge at all, is just a hold.
    const struct {
        int iBounces;
        int bEdged;
        int bOut;
    } acCases[] = {{0, 1, 1}, {1, 1, 0}, {0, 0, 0}};
    for (const auto& c : acCases) {
        SetUp();
        BallSetPhase(BP_THROWN);
        f->bOnTheFull = 1;
        f->bFielded = 0;
        psEngine->Ball.BounceCounter = c.iBounces;
        MatchGetRecord()->m_ucBatTouched = static_cast<uint8_t>(c.bEdged);
        // Just past the catch moment of 2.0 s, so the take falls due in this frame.
        FrameAt(2.05f);
        EXPECT_EQ(BallGetPhase(), BP_HELD) << c.iBounces << " " << c.bEdged;
        EXPECT_EQ(BallGetHolder(), kCatchChaser);
        EXPECT_EQ(f->bFielded, 1);
        // A catch keeps the on-the-full flag for the catch event; a hold clears it.
        EXPECT_EQ(f->bOnTheFull, c.bOut) << c.iBounces << " " << c.bEdged;
    }
}

TEST_F(CatchTest, APreDecidedDropIsHeldFirstThenKnockedBackOffTheHands)
{
    // The horizontal speed is scaled and turned back, while the vertical speed is replaced
    // outright. For ANIM_CATCH06 the incoming (10, 5, 4) leaves as (-7.5, -2, -3); for
    // ANIM_FIELD42 as (-1.2, -2.2, -0.48).
    const struct {
        int iAnim;
        float fScale;
        float fVertical;
    } acCases[] = {{ANIM_CATCH06, -0.75f, -2.0f}, {ANIM_FIELD42, -0.12f, -2.2f}};
    for (const auto& c : acCases) {
        SetUp();
        BallSetPhase(BP_THROWN);
        BallReleaseFromHand();
        f->iCatchAnim = c.iAnim;
        f->bDropCatch = 1;
        f->rRecoverTime = 1.0f;
        FrameAt(2.05f);
        ASSERT_EQ(BallGetHolder(), kCatchChaser) << "held first";
        // The velocity is set again after the hold, so the knock is measured from known numbers
        // whatever the take did to it.
        psEngine->Ball.vVel = RwV3d{10.0f, 5.0f, 4.0f};
        FrameAt(2.1f);
        EXPECT_LT(BallGetHolder(), 0) << c.iAnim;
        EXPECT_EQ(g_bBallDropped, 1);
        EXPECT_EQ(f->bDropRecover, 1);
        EXPECT_EQ(f->bOnTheFull, 0);
        EXPECT_NEAR(psEngine->Ball.vVel.x, 10.0f * c.fScale, 1e-4f) << c.iAnim;
        EXPECT_NEAR(psEngine->Ball.vVel.z, 4.0f * c.fScale, 1e-4f);
        EXPECT_NEAR(psEngine->Ball.vVel.y, c.fVertical, 1e-4f);
        // One drop a ball: a second frame in the window leaves the loose ball alone.
        psEngine->Ball.vVel = RwV3d{1.0f, 1.0f, 1.0f};
        FrameAt(2.15f);
        EXPECT_FLOAT_EQ(psEngine->Ball.vVel.x, 1.0f);
    }
}

TEST_F(CatchTest, AFumbleKnocksTheBallLooseAndStartsTheSearchAgain)
{
    BallSetPhase(BP_HELD);
    BallSetHolder(kCatchChaser, 1);
    f->bFielded = 1;
    f->bMisfield = 1;
    f->iCatchAnim = ANIM_FIELD16;
    // Calls are counted from here and compared by difference, so earlier audio events do not
    // matter.
    const int iAudio = PendingCallCount("GameAudioEvent", 133);
    // The fumble comes at 1.97, before the catch moment of 2.0, with the ball already in the
    // chaser's hands.
    FrameAt(1.97f);
    EXPECT_EQ(BallGetPhase(), BP_THROWN);
    EXPECT_LT(BallGetHolder(), 0);
    EXPECT_EQ(f->iActiveFielder, 0);
    EXPECT_EQ(f->bMisfield, 0);
    EXPECT_EQ(f->bFieldRestarted, 1);
    EXPECT_EQ(g_bRefielding, 0) << "a fumble is no overthrow";
    // The ball came in with 10 along x and 5 upwards; it leaves faster along x and going down.
    EXPECT_NEAR(psEngine->Ball.vVel.x, 24.0f, 1e-4f);
    EXPECT_NEAR(psEngine->Ball.vVel.y, -1.0f, 1e-4f);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 133), iAudio + 1);
}

TEST_F(CatchTest, AnOverthrowIsSearchedForAfreshFourTimesWithOneSlowDown)
{
    // The first pass is a throw to the keeper, the second one at the stumps, marked by the end
    // value -24000. Each has its own speeds after a restart and after the slow-down.
    for (int bStumps = 0; bStumps < 2; ++bStumps) {
        SetUp();
        int iRestarts = 0, iSlowDowns = 0;
        // Each frame is given the same loose ball again, but the throw count is left to carry on,
        // since that is what limits the restarts. Ten frames leave room for four restarts and one
        // slow-down, and show that nothing more follows.
        for (int iFrame = 0; iFrame < 10; ++iFrame) {
            // A throw at the stumps long gone by, nobody holding the ball.
            f->iActiveFielder = kCatchChaser;
            f->iFieldingStage = FIELDING_LOOP;
            f->iInterceptFrames = 100;
            f->bFielded = 0;
            f->bCloseCatchPlay = 0;
            f->bDirectThrowRequest = 0;
            f->iThrowEnd = bStumps ? -24000 : FIELD_SLOT_KEEPER;
            g_iThrowArriveAnim = bStumps ? -1 : ANIM_FIELD42;
            f->rStumpTime = 1.0f;
            f->rThrowTime = 1.0f;
            f->rKeepBowlThrowToCatchTim = 1.0f;
            BallSetPhase(BP_RETURNED);
            BallReleaseFromHand();
            psEngine->Ball.vPos = RwV3d{5.0f, 0.1f, 5.0f};
            psEngine->Ball.vVel = RwV3d{10.0f, 0.0f, 10.0f};
            const int iBefore = f->iThrowCount;
            // Cleared before the frame, so a 1 afterwards was raised by this restart and not by an
            // earlier one.
            g_bRefielding = 0;
            FrameAt(6.0f);
            if (f->iThrowCount > iBefore) {
                ++iRestarts;
                EXPECT_EQ(g_bRefielding, 1) << "an overthrow is fielded again";
                // A restart cuts the 10 along x to 4.5 for the stumps or 3.2 for the keeper.
                EXPECT_NEAR(psEngine->Ball.vVel.x, bStumps ? 4.5f : 3.2f, 1e-4f);
            } else if (psEngine->Ball.vVel.x < 9.0f) {
                // No new throw was counted, yet the ball lost speed. The limit of 9 tells this
                // from a frame that leaves the ball at its 10.
                ++iSlowDowns;
                EXPECT_EQ(iRestarts, 3) << "the slow-down comes between the third and fourth restart";
                EXPECT_NEAR(psEngine->Ball.vVel.x, bStumps ? 3.9f : 3.1f, 1e-4f);
            }
        }
        EXPECT_EQ(iRestarts, 4) << bStumps;
        EXPECT_EQ(iSlowDowns, 1) << bStumps;
    }
}

TEST_F(CatchTest, ThrowTargetsByDistanceAndEnd)
{
    // The last case below depends on a keeper standing back to pace, so the test stops here if the
    // bowler is a spinner.
    ASSERT_EQ(BowlerIsSpinner(), 0) << "the harness bowler bowls pace";
    // Player positions are given in scene units and the ball's in metres, hence the scale on the
    // keeper only.
    const RwV3d vKeeperUp = {0.0f, 0.0f, 11.0f * kFieldMetresToScene};
    engineSetPlayerPosition(psEngine, FIELD_SLOT_KEEPER, &vKeeperUp, 0.0f);
    // With these errors the far throw aims at z = 2.1 * 0.4 + 9.5 = 10.34 and y = 1.32, the nearer
    // one at z = 9.9 and y = 1.2.
    const float e = 0.4f, h = 1.2f;

    // From beyond 50 m: 2.1 e past the stumps and 10% higher.
    psEngine->Ball.vPos = RwV3d{0.0f, 0.0f, 70.0f};
    RwV3d v{};
    FieldingChooseThrowTarget(&v, e, h);
    EXPECT_NEAR(v.z, 2.1f * e + 9.5f, 1e-4f);
    EXPECT_NEAR(v.y, 1.1f * h, 1e-4f);
    EXPECT_EQ(f->iThrowEnd, FIELD_SLOT_KEEPER);
    // Within 50 m: the length error once.
    psEngine->Ball.vPos = RwV3d{0.0f, 0.0f, 40.0f};
    FieldingChooseThrowTarget(&v, e, h);
    EXPECT_NEAR(v.z, e + 9.5f, 1e-4f);
    EXPECT_NEAR(v.y, h, 1e-4f);
    // 5 to 7 m with nobody running: at the keeper, chest high.
    psEngine->Ball.vPos = RwV3d{0.0f, 0.0f, 9.5f + e + 6.0f};
    FieldingChooseThrowTarget(&v, e, h);
    EXPECT_NEAR(v.y, 0.605f, 1e-4f);
    EXPECT_NEAR(v.z, 11.0f, 1e-3f);

    // The keeper standing back 20 m to pace: the throw goes at his end's stumps.
    const RwV3d vKeeperBack = {0.0f, 0.0f, 20.0f * kFieldMetresToScene};
    engineSetPlayerPosition(psEngine, FIELD_SLOT_KEEPER, &vKeeperBack, 0.0f);
    f->iThrowKind = 10;
    // The same ball position as in the second case, so the change of target comes from where the
    // keeper stands: z = 2 * 0.4 + 9.5 = 10.3, at a height that no longer follows h.
    psEngine->Ball.vPos = RwV3d{0.0f, 0.0f, 40.0f};
    FieldingChooseThrowTarget(&v, e, h);
    EXPECT_EQ(f->iThrowEnd, -24000);
    EXPECT_NEAR(v.y, 0.5f, 1e-4f);
    EXPECT_NEAR(v.z, 2.0f * e + 9.5f, 1e-4f);
}

TEST_F(CatchTest, ThrowingMarginFollowsTheAccuracyAndTheBulletArm)
{
    // The bullet arm counts as 15 points of accuracy: 70 with it gives 0.35, the same margin as 85
    // without.
    const struct {
        int iPercent;
        int bBullet;
        float m;
    } acCases[] = {{95, 0, 0.5f}, {85, 0, 0.35f}, {75, 0, 0.25f}, {65, 0, 0.1f}, {55, 0, 0.0f},
                   {40, 0, -0.25f}, {20, 0, -0.5f}, {70, 1, 0.35f}};
    for (const auto& c : acCases) {
        CRICKETPLAYER* p = FieldingFielderOfSlot(kCatchChaser)->psPlayer;
        PlayerFieldSet(p, playerfield::kFieldingAccuracy, static_cast<uint32_t>(PlayerPercentToRating(c.iPercent)));
        p->m_uSpecial = c.bBullet ? SPECIAL_BULLET_ARM : 0u;
        // The percentage is stored as a rating and read back, which can shift it. The expected
        // margins belong to the exact percentages, so a shifted case is passed over.
        const int iGot = PlayerRatingToPercent(PlayerPercentToRating(c.iPercent)) + (c.bBullet ? 15 : 0);
        if (iGot != c.iPercent + (c.bBullet ? 15 : 0))
            continue;  // the rating scale does not hit this percentage exactly
        EXPECT_FLOAT_EQ(FieldingThrowMargin(kCatchChaser), c.m) << c.iPercent << " " << c.bBullet;
    }
    EXPECT_FLOAT_EQ(FieldingThrowMargin(FIELD_SLOT_BOWLER), 0.0f);
    EXPECT_FLOAT_EQ(FieldingThrowMargin(FIELD_SLOT_KEEPER), 0.0f);
}

TEST_F(CatchTest, ADroppedBallRollsOutOnceAndAScoopIsHeldLate)
{
    // A dropped ball loose after the knock, a second of recovery to come.
    const auto Dropped = [this]() {
        BallSetPhase(BP_THROWN);
        BallReleaseFromHand();
        f->bDropCatch = 1;
        f->bFielded = 1;
        g_bBallDropped = 1;
        // SetUp does not clear this flag itself, and a 1 left by the previous case would hold back
        // the roll-out.
        g_bBallRolled = 0;
        f->iDropAnim = ANIM_FIELD42;
        f->rRecoverTime = 1.0f;
    };
    Dropped();
    const int iAudio = PendingCallCount("GameAudioEvent", 160);
    FrameAt(2.6f);
    EXPECT_EQ(g_bBallRolled, 1);
    EXPECT_EQ(f->bFielded, 0);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 160), iAudio + 1);
    FrameAt(2.7f);
    EXPECT_EQ(PendingCallCount("GameAudioEvent", 160), iAudio + 1) << "one roll-out a ball";

    // The ball rolls to the hand in the recovery time at the chaser's playing speed; a
    // speed of 0.1 or less is taken as no speed at all.
    const struct {
        // The roll time is the 1 s of recovery divided by the speed, less 0.15 s: speed 2 gives
        // 0.35, speed 0.5 gives 1.85. Speed 0.1 is treated as 1 and gives 0.85, not 9.85.
        float fSpeed;
        float fRollTime;
    } acSpeeds[] = {{2.0f, 0.5f - 0.15f}, {1.0f, 1.0f - 0.15f}, {0.5f, 2.0f - 0.15f}, {0.1f, 1.0f - 0.15f}};
    for (const auto& c : acSpeeds) {
        SetUp();
        Dropped();
        FieldingSetChaserAnimSpeed(psEngine, kCatchChaser, c.fSpeed);
        FrameAt(2.6f);
        ASSERT_EQ(g_bBallRolled, 1);
        EXPECT_NEAR(psEngine->Ball.fThrowTime, c.fRollTime, 1e-4f) << c.fSpeed;
    }
    // Back to normal speed, so the scoop below does not start from the 0.1 of the last case.
    FieldingSetChaserAnimSpeed(psEngine, kCatchChaser, 1.0f);

    SetUp();
    BallSetPhase(BP_THROWN);
    BallReleaseFromHand();
    f->iCatchAnim = ANIM_FIELD18;
    f->bFielded = 0;
    // An ordinary take is held in this very frame; the scoop only counts as fielded here and
    // becomes a hold by the later frame at 4.25.
    FrameAt(2.05f);
    EXPECT_EQ(f->bFielded, 1);
    EXPECT_EQ(BallGetPhase(), BP_THROWN) << "the scoop runs the ball in before it is held";
    FrameAt(4.25f);
    EXPECT_EQ(BallGetPhase(), BP_HELD);
    EXPECT_EQ(BallGetHolder(), kCatchChaser);
}

// A restart before the batsmen set off marks that ball only.
TEST_F(CatchTest, ARestartBeforeTheRunMarksItsOwnBallOnly)
{
    Rbw1SetState(0);
    // The return value is 0 even though the restart is marked, so the mark has to be read from the
    // flag. The next ball's set-up clears it.
    EXPECT_EQ(FieldingResetFielder(), 0);
    EXPECT_EQ(FieldingGetResetFlag(), 1);
    FieldingBallInit();
    EXPECT_EQ(FieldingGetResetFlag(), 0);
}
