// Manual fielding with a scripted pad: the automatic pick-up and its window, the throw
// buttons and the end they choose, the wicket broken by hand, the fielder switch and the
// pick-up moves' timing.
#include <gtest/gtest.h>

#include <cmath>

#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/scene/scene.h"
#include "lib/wicket/wicket.h"
#include "tests/fielder_ctrl/ctrl_fixture.h"

namespace {

// The slot that chases in these tests; the switch test needs another one, 7, to hand over to.
constexpr int kChaser = 5;

// Each test drives the real fielding update one frame at a time and checks the shared state it
// leaves. Table tests call SetUp again for every case, so no flag, queue or clock carries over
// from the case before.
class ManualTest : public CtrlFixture {
protected:
    void SetUp() override
    {
        CtrlFixture::SetUp();
        CRICKETMATCH* pMatch = MatchGetRecord();
        // Both entries are set, so manual fielding is on whichever of them is read.
        pMatch->m_aiManualFielding[0] = pMatch->m_aiManualFielding[1] = 1;
        f->bManualFielding = 1;
        f->iFieldingStage = FIELDING_LOOP;
        f->bOnTheFull = 0;
        f->bBouncing = 0;
        // Everybody well away from the ball and each other; keeper and bowler at their ends.
        for (int i = FIELD_SLOT_FIRST_FIELDER; i <= FIELD_SLOT_LAST_FIELDER; ++i)
            Stand(i, -40.0f + 4.0f * static_cast<float>(i), -45.0f, ANIM_BASIC04B, 0.0f);
        // The stumps are at z = 10.1 and -10.1 (see the wicket test), so keeper and bowler each
        // stand 1.9 m beyond their own.
        Stand(FIELD_SLOT_KEEPER, 0.0f, 12.0f, ANIM_BASIC04B, 0.0f);
        Stand(FIELD_SLOT_BOWLER, 1.0f, -12.0f, ANIM_BASIC04B, 0.0f);
        // Comes after the line-up: Stand resets a slot's animation, so this place replaces any the
        // loop gave him.
        Chaser(kChaser, 20.0f, 20.0f);
        // The ball is let go before it is placed, so nobody holds it. At (-30, 40) it lies about
        // 54 m from the chaser, far out of reach until a test moves it.
        BallReleaseFromHand();
        BallSetPhase(BP_THROWN);
        PutBall(RwV3d{-30.0f, 0.0f, 40.0f}, RwV3d{0.0f, 0.0f, 0.0f});
        // Previous and current time start equal; from then on Frame keeps the previous one a frame
        // behind, which is how an update can tell that a moment has just been passed.
        g_rPrevFieldingTime = 2.0f;
        f->rFieldingTime = 2.0f;
        // Both batsmen get the same state, because the chaser will not carry the ball to the
        // stumps when just one of them is running.
        Rbw1SetState(0);
        Rbw2SetState(0);
    }
    // Stands the slot at (x, z) metres and makes him the active fielder. Manual velocity and last
    // position are reset to the new place, so nothing of his old movement is left; a slot without
    // a fielder record skips that part.
    void Chaser(int iSlot, float x, float z)
    {
        Stand(iSlot, x, z, ANIM_BASIC04B, 0.0f);
        f->iActiveFielder = iSlot;
        S_Fielder* psFielder = FieldingFielderOfSlot(iSlot);
        if (psFielder != nullptr) {
            psFielder->vManualVel = RwV3d{0.0f, 0.0f, 0.0f};
            psFielder->vManualLastPos = RwV3d{x, 0.0f, z};
        }
    }
    // The ball on the ground (metres).
    void PutBall(RwV3d vPos, RwV3d vVel)
    {
        // The caller's height is overwritten: the centre sits one radius up, so the ball rests on
        // the grass.
        vPos.y = psEngine->Ball.fRadius;
        psEngine->Ball.vPos = vPos;
        psEngine->Ball.vVel = vVel;
    }
    // The chaser already holds the ball.
    void Holding(int iSlot)
    {
        // Sets directly the state a finished pick-up leaves, without playing one. The holder
        // should be the active fielder, so call Chaser for the same slot first. The ball goes to
        // hand 1, which the throw test relies on.
        f->bFielded = 1;
        g_bHumanHoldsBall = 1;
        BallSetHolder(iSlot, 1);
        BallSetPhase(BP_HELD);
    }
    // One frame with the stick centred. The pad must be set before the update that reads it, and
    // the previous time is stored after it, ready for the next frame. Animations step last, so
    // moves queued by the update start in the same frame. A button lasts this one call unless
    // passed again.
    void Frame(uint32_t uButtons = 0)
    {
        SetPad(0, 0, uButtons);
        FieldingManualUpdate(kHarnessFrameTime);
        g_rPrevFieldingTime = f->rFieldingTime;
        for (int i = 0; i < kEnginePlayerSlots; ++i)
            engineUpdateAnimationControlAC(psEngine, i, kHarnessFrameTime);
    }
    // Frames until the test holds (at most that many seconds); true when it did.
    template <typename F>
    bool FramesUntil(F fnDone, float fSeconds)
    {
        // Counts 60 frames to the second, so 2.0 gives at most 120. The condition is tested after
        // each frame, so at least one frame is played even if it held beforehand.
        for (int i = 0; i < static_cast<int>(fSeconds * 60.0f); ++i) {
            Frame();
            if (fnDone())
                return true;
        }
        return false;
    }
};

}  // namespace

TEST_F(ManualTest, AStillFielderPicksUpOnlyABallThatComesCloseEnoughSoonEnough)
{
    // The chaser is at (20, 20), so fStartX less 20 and fSide are the ball's offsets from him.
    // From x = 16 at 8 m/s it draws level after 4 / 8 = 0.5 s and is taken; from x = 4 it needs 2
    // s and is refused. The last ball is only 0.5 m away but already leaving.
    const struct {
        const char* pszCase;
        float fStartX, fSide, fSpeedX;
        bool bPicked;
    } acCases[] = {
        {"still ball 0.3 m off", 20.3f, 0.0f, 0.0f, true},
        {"still ball 0.74 m off", 20.74f, 0.0f, 0.0f, true},
        {"still ball 0.8 m off", 20.8f, 0.0f, 0.0f, false},
        {"still ball at his feet", 20.05f, 0.0f, 0.0f, false},
        {"passing 0.4 m off in half a second", 16.0f, 0.4f, 8.0f, true},
        {"passing 0.4 m off in two seconds", 4.0f, 0.4f, 8.0f, false},
        {"passing 1 m off", 16.0f, 1.0f, 8.0f, false},
        {"just gone past him", 20.3f, 0.4f, 8.0f, false},
    };
    for (const auto& c : acCases) {
        SetUp();
        // His position is his root's, at the height of his hips: the reach is measured from
        // where he stands on the ground, or no ball on the grass would ever come within it.
        ASSERT_GT(FieldingPlayerPosMetres(kChaser).y, 0.75f);
        PutBall(RwV3d{c.fStartX, 0.0f, 20.0f + c.fSide}, RwV3d{c.fSpeedX, 0.0f, 0.0f});
        // The decision falls in this single frame, with no button pressed.
        Frame();
        EXPECT_EQ(f->bPickupStarted != 0, c.bPicked) << c.pszCase;
        // A refused ball must keep its phase; the checks below need a pick-up under way.
        if (!c.bPicked) {
            EXPECT_EQ(BallGetPhase(), BP_THROWN) << c.pszCase;
            continue;
        }
        // The phase turns to held as the pick-up begins, while bFielded waits for the hand to
        // arrive. Held but not fielded therefore means being picked up.
        EXPECT_EQ(BallGetPhase(), BP_HELD) << c.pszCase;
        EXPECT_NEAR(g_rManualStepTime, f->rFieldingTime + 0.8f, 1e-4f) << c.pszCase;
        RwV3d vAim;
        FieldingGetThrowAimPoint(&vAim);
        // Distance on the ground from the chaser to the aim point; height is left out.
        const float d = sqrtf((vAim.x - 20.0f) * (vAim.x - 20.0f) + (vAim.z - 20.0f) * (vAim.z - 20.0f));
        EXPECT_LT(d, 0.75f) << c.pszCase;
        EXPECT_TRUE(PlayerCtrlGet()->uState & PLYR_PICKUP) << c.pszCase;
        // The ball is in his hand 0.8 s after the pick-up began.
        const float fStart = f->rFieldingTime;
        ASSERT_TRUE(FramesUntil([&] { return f->bFielded != 0; }, 2.0f)) << c.pszCase;
        // The tolerance is a little over one frame, since the flag can only change on a frame.
        EXPECT_NEAR(f->rFieldingTime - fStart, 0.8f, 0.02f) << c.pszCase;
        EXPECT_EQ(f->bPickupStarted, 0);
        EXPECT_EQ(g_bHumanHoldsBall, 1);
        EXPECT_EQ(BallGetHolder(), kChaser);
        EXPECT_EQ(BallGetPhase(), BP_HELD);
    }
}

TEST_F(ManualTest, TheThrowButtonsChooseTheEnd)
{
    // Kind 10 goes with the keeper's end and 11 with the bowler's. Triangle wins over X, but a
    // keeper pressing it would be throwing to himself, so his throw goes to the bowler.
    const struct {
        const char* pszCase;
        int iChaser;
        float x, z;
        uint32_t uButtons;
        int iThrowEnd, iThrowKind, iReceiver;
    } acCases[] = {
        {"X: the bowler's end", kChaser, 20.0f, 20.0f, PAD_X, FIELD_SLOT_BOWLER, 11, FIELD_SLOT_BOWLER},
        {"triangle: the keeper's end", kChaser, 20.0f, 20.0f, PAD_TRIANGLE, FIELD_SLOT_KEEPER, 10, FIELD_SLOT_KEEPER},
        {"both at once: the keeper's end", kChaser, 20.0f, 20.0f, PAD_X | PAD_TRIANGLE, FIELD_SLOT_KEEPER, 10,
         FIELD_SLOT_KEEPER},
        {"the keeper's triangle: the bowler", FIELD_SLOT_KEEPER, 5.0f, 18.0f, PAD_TRIANGLE, FIELD_SLOT_BOWLER, 11,
         FIELD_SLOT_BOWLER},
    };
    for (const auto& c : acCases) {
        SetUp();
        Chaser(c.iChaser, c.x, c.z);
        Holding(c.iChaser);
        // The press only starts the move: the end is chosen and the throw left pending, with the
        // ball still in his hand.
        Frame(c.uButtons);
        EXPECT_EQ(f->bManualThrowPending, 1) << c.pszCase;
        EXPECT_EQ(f->iThrowEnd, c.iThrowEnd) << c.pszCase;
        EXPECT_EQ(g_bInsideOverride, 1) << c.pszCase;
        EXPECT_TRUE(PlayerCtrlGet()->uState & PLYR_THROW) << c.pszCase;
        // Kept now, as the release may change the global. It is the time of the press plus the
        // throw frame of the move chosen, which the throw stores in iRecoverAnim.
        const float fRelease = g_rManualStepTime;
        EXPECT_NEAR(fRelease, f->rFieldingTime + FieldingGetAnimTiming(f->iRecoverAnim)->rThrowFrame, 1e-4f);
        // Held until the release time, then thrown.
        ASSERT_TRUE(FramesUntil([&] { return BallGetPhase() == BP_RETURNED; }, 3.0f)) << c.pszCase;
        // The ball leaves on the first frame past the release time, so a little late but never
        // early.
        EXPECT_GT(f->rFieldingTime, fRelease) << c.pszCase;
        EXPECT_LT(f->rFieldingTime, fRelease + 0.05f) << c.pszCase;
        EXPECT_EQ(f->iThrowEnd, c.iThrowEnd) << c.pszCase;
        EXPECT_EQ(f->iThrowKind, c.iThrowKind) << c.pszCase;
        // The target is the receiver's spot on the ground, with the height fixed at 0.5 m.
        const RwV3d vReceiver = FieldingPlayerPosMetres(c.iReceiver);
        EXPECT_NEAR(f->vThrowTarget.x, vReceiver.x, 1e-4f) << c.pszCase;
        EXPECT_NEAR(f->vThrowTarget.z, vReceiver.z, 1e-4f) << c.pszCase;
        EXPECT_EQ(f->vThrowTarget.y, 0.5f) << c.pszCase;
        EXPECT_EQ(f->bFielded, 0);
        EXPECT_EQ(f->bWaitForRun, 1);
        EXPECT_EQ(g_bHumanHoldsBall, 0);
        EXPECT_EQ(BallGetHolder(), -1);
        EXPECT_NEAR(f->totalThrow, f->rFieldingTime, 1e-5f);
        const RwV3d& v = psEngine->Ball.vVel;
        EXPECT_GT(sqrtf(v.x * v.x + v.z * v.z), 5.0f) << c.pszCase;
        // The next frame re-times the chase for the batsmen going again.
        Frame();
        EXPECT_EQ(f->bWaitForRun, 0);
        // Only whole seconds count: 2.9 s gives 100 frames, 3.1 s gives 150.
        EXPECT_EQ(f->iInterceptFrames, 50 * static_cast<int>(floorf(f->rFieldingTime)));
        // Holds for throws to either end, not just the keeper's.
        EXPECT_EQ(g_aiStumpEndState[FIELD_SLOT_KEEPER], 4);
    }
}

TEST_F(ManualTest, TheSwitchButtonsHandTheChaseToTheFielderNearestTheBallUnlessItIsHeld)
{
    const struct {
        const char* pszCase;
        uint32_t uButton;
        int iHeld;   // 0 loose, 1 fielded, 2 being picked up
        int iChaser;
    } acCases[] = {
        {"L2, ball loose", PAD_L2, 0, 7},
        {"R2, ball loose", PAD_R2, 0, 7},
        {"L2, ball fielded", PAD_L2, 1, kChaser},
        {"R2, ball being picked up", PAD_R2, 2, kChaser},
    };
    for (const auto& c : acCases) {
        SetUp();
        PutBall(RwV3d{-10.0f, 0.0f, -30.0f}, RwV3d{0.0f, 0.0f, 0.0f});
        // Slot 7 is about 3.6 m from the ball and the others in the line at least 15 m. The
        // keeper, at 1 m, has to be passed over.
        Stand(7, -12.0f, -33.0f, ANIM_BASIC16, 0.0f);
        Stand(FIELD_SLOT_KEEPER, -10.0f, -31.0f, ANIM_BASIC04B, 0.0f);   // nearer, but the receiver
        if (c.iHeld == 1)
            Holding(kChaser);
        // Phase held without bFielded: the state during a pick-up, which must block the switch as
        // well.
        if (c.iHeld == 2)
            BallSetPhase(BP_HELD);
        Frame(c.uButton);
        EXPECT_EQ(FieldingGetActiveFielder(), c.iChaser) << c.pszCase;
        if (c.iChaser == kChaser)
            continue;
        // The new chaser gets a starting move and then his run, the old one a stopping move and
        // then a stance, and the cursor goes over in the same frame.
        EXPECT_EQ(HarnessQueuedAnim(7, 0), ANIM_FIELD21) << c.pszCase;
        int iFlags = 0;
        EXPECT_EQ(HarnessQueuedAnim(7, 1, &iFlags), ANIM_BASIC04D) << c.pszCase;
        EXPECT_EQ(iFlags, 0x202);
        EXPECT_EQ(g_aCursorSlots[0].iPlayerSlot, 7) << c.pszCase;
        EXPECT_EQ(g_aCursorSlots[0].bActive, 1);
        EXPECT_EQ(HarnessQueuedAnim(kChaser, 0), ANIM_BASIC17_USER) << c.pszCase;
        EXPECT_EQ(HarnessQueuedAnim(kChaser, 1), ANIM_BASIC04B) << c.pszCase;
        // The human steers the new chaser from the next frame.
        Frame();
        EXPECT_EQ(PlayerCtrlGet()->iSlot, 7);
    }
}

TEST_F(ManualTest, AfterAPickUpOnTheTurnEveryPickUpReachesTheBallInHalfASecond)
{
    // A slow ball between him and the middle: picked up facing it, the hand there in 0.8 s.
    auto PickUp = [&](float fBallZ) {
        // SetUp is not called between the three pick-ups, because the third depends on what the
        // second left behind. The aim must be set before PlayerCtrlPickUp, which chooses its move
        // from it.
        Chaser(kChaser, 0.0f, 30.0f);
        PlayerCtrlTakeFielder(kChaser);
        const RwV3d vAim = {0.0f, psEngine->Ball.fRadius, fBallZ};
        PutBall(vAim, RwV3d{0.0f, 0.0f, 0.0f});
        FieldingSetThrowAim(&vAim, 0.0f);
        PlayerCtrlPickUp();
    };
    PickUp(29.0f);
    EXPECT_EQ(HarnessQueuedAnim(kChaser, 0), ANIM_FIELD09);
    // The move is sped up to fit the time allowed: 0.833 / 0.8 is about 1.04 here, and 0.833 / 0.5
    // about 1.67 in the last pick-up.
    EXPECT_NEAR(HarnessPlayerSpeed(kChaser), 0.833f / 0.8f, 1e-4f);
    EXPECT_NEAR(psEngine->Ball.fThrowTime, 0.8f, 1e-6f);
    EXPECT_TRUE(PlayerCtrlGet()->uState & PLYR_PICKUP);

    // A ball behind him: the pick-up on the turn, at its own speed and in 0.5 s.
    PickUp(31.0f);
    int iFlags = 0;
    EXPECT_EQ(HarnessQueuedAnim(kChaser, 0, &iFlags), ANIM_FIELD01D);
    EXPECT_EQ(HarnessQueuedAnim(kChaser, 1), ANIM_BASIC16);
    EXPECT_EQ(HarnessQueuedAnim(kChaser, 2, &iFlags), ANIM_BASIC16);
    EXPECT_TRUE(iFlags & AC_CYCLE);
    EXPECT_NEAR(HarnessPlayerSpeed(kChaser), 1.0f, 1e-6f);
    EXPECT_NEAR(psEngine->Ball.fThrowTime, 0.5f, 1e-6f);

    // From now on the ordinary pick-up is quicker too.
    PickUp(29.0f);
    EXPECT_EQ(HarnessQueuedAnim(kChaser, 0), ANIM_FIELD09);
    EXPECT_NEAR(HarnessPlayerSpeed(kChaser), 0.833f / 0.5f, 1e-4f);
    EXPECT_NEAR(psEngine->Ball.fThrowTime, 0.5f, 1e-6f);
}

TEST_F(ManualTest, CarryingTheBallToTheStumpsBreaksTheWicketByHand)
{
    // Half a metre beyond the stumps in z and 0.6 m to the side; being this near with the ball is
    // enough, no button is needed.
    Chaser(kChaser, 0.6f, 10.6f);
    Holding(kChaser);
    ASSERT_EQ(WicketGetPosZEnd()->bBroken, 0);
    Frame();
    EXPECT_EQ(f->bRunToStumps, 1);
    EXPECT_EQ(f->bManualThrowPending, 0);
    EXPECT_EQ(f->vThrowTarget.z, 10.1f);
    EXPECT_EQ(g_aPlayerCtrlSlots[0].sOn, 0);
    EXPECT_EQ(g_aPlayerCtrlSlots[1].sOn, 0);
    // Masked to three flags: the wicket state must be set with neither pick-up nor throw left
    // beside it.
    EXPECT_EQ(PlayerCtrlGet()->uState & (PLYR_WICKET | PLYR_PICKUP | PLYR_THROW), PLYR_WICKET);
    EXPECT_EQ(HarnessQueuedAnim(kChaser, 0), ANIM_FIELD10A);
    // The wicket falls 0.2 s before the step time. Read before the frames run, as they may set a
    // new one.
    const float fBreakAt = g_rManualStepTime - 0.2f;
    ASSERT_TRUE(FramesUntil([&] { return g_bWicketDown != 0; }, 3.0f));
    EXPECT_GT(f->rFieldingTime, fBreakAt);
    EXPECT_LT(f->rFieldingTime, fBreakAt + 0.05f);
    EXPECT_EQ(WicketGetPosZEnd()->bBroken, 1);
    // Only the end he went to is broken.
    EXPECT_EQ(WicketGetNegZEnd()->bBroken, 0);
    EXPECT_NEAR(f->rCatchMoment, f->rFieldingTime, 1e-5f);
    // The throw buttons do nothing while he carries it.
    Frame(PAD_TRIANGLE);
    EXPECT_EQ(f->bManualThrowPending, 0);

    // With exactly one batsman running he does not go to the stumps.
    SetUp();
    Chaser(kChaser, 0.6f, -10.6f);
    Holding(kChaser);
    Rbw1SetState(RBW_STOPPED);
    Frame();
    EXPECT_EQ(f->bRunToStumps, 0);
    // With both batsmen in the same state again the next frame sends him, still holding the ball,
    // to the stumps at his own end, now the negative one.
    Rbw2SetState(RBW_STOPPED);
    Frame();
    EXPECT_EQ(f->bRunToStumps, 1);
    EXPECT_EQ(f->vThrowTarget.z, -10.1f);
}

TEST_F(ManualTest, TheThrowMoveFollowsTheTurnTheDistanceAndTheAim)
{
    // The running cases at 19 and 21 m lie either side of the distance where the move changes.
    const struct {
        const char* pszCase;
        int iCode;
        float fAimValue, fTargetDistance;
        int iAnim, iMirror, iHand;   // iHand -1: the ball stays where it is
    } acCases[] = {
        {"back left", 18, 1.0f, 30.0f, ANIM_FIELD40, AC_MIRROR, 0},
        {"back left, forward", 50, 1.0f, 30.0f, ANIM_FIELD40, AC_MIRROR, 0},
        {"back right", 21, 1.0f, 30.0f, ANIM_FIELD40, 0, 1},
        {"back right, forward", 52, 0.2f, 5.0f, ANIM_FIELD40, 0, 1},
        {"left", 10, 1.0f, 30.0f, ANIM_FIELD39, 0, -1},
        {"right", 12, 1.0f, 30.0f, ANIM_FIELD39, AC_MIRROR, -1},
        {"ahead, standing", 11, 0.5f, 30.0f, ANIM_FIELD15, AC_MIRROR, -1},
        {"ahead, running, short", 13, 0.6f, 19.0f, ANIM_FIELD10A, AC_MIRROR, -1},
        {"ahead, running, long", 44, 0.6f, 21.0f, ANIM_FIELD09A, AC_MIRROR, -1},
    };
    for (const auto& c : acCases) {
        SetUp();
        Chaser(kChaser, 20.0f, 20.0f);
        Holding(kChaser);
        BallSetHolder(kChaser, 1);
        PlayerCtrlTakeFielder(kChaser);
        // Set beforehand so that the check at the end shows the throw clearing it.
        PlayerCtrlGet()->uState |= PLYR_FACE_BALL;
        // Starts mirrored, so the cases expecting 0 show that the throw sets its own mirror
        // instead of keeping the old one.
        PlayerCtrlSetMirror(AC_MIRROR);   // the pick-up's
        RwV3d vAim;
        // The aim point is read and put back unchanged; only the value with it differs by case.
        FieldingGetThrowAimPoint(&vAim);
        FieldingSetThrowAim(&vAim, c.fAimValue);
        // Straight along -x from the chaser: a distance of 30 puts the target at x = -10.
        f->vThrowTarget = RwV3d{20.0f - c.fTargetDistance, 0.0f, 20.0f};
        // Called directly with no frame after it, so the queue is seen just as the throw built it.
        PlayerCtrlThrow(c.iCode);
        int iFlags = 0;
        EXPECT_EQ(HarnessQueuedAnim(kChaser, 0, &iFlags), c.iAnim) << c.pszCase;
        EXPECT_EQ(iFlags & AC_MIRROR, c.iMirror) << c.pszCase;
        EXPECT_EQ(PlayerCtrlGetMirror(), c.iMirror) << c.pszCase;
        EXPECT_EQ(f->iRecoverAnim, c.iAnim) << c.pszCase;
        // The back throws pick the hand, 0 when mirrored and 1 when not; the others must leave it
        // at the 1 given above.
        if (c.iHand >= 0)
            EXPECT_EQ(BallGetHolderHand(), c.iHand) << c.pszCase;
        else
            EXPECT_EQ(BallGetHolderHand(), 1) << c.pszCase;
        // The short running throw queues three more moves before the closing cycle, which is then
        // item 4 instead of item 1.
        int i = 1;
        if (c.iAnim == ANIM_FIELD10A) {
            EXPECT_EQ(HarnessQueuedAnim(kChaser, i++), ANIM_FIELD21);
            EXPECT_EQ(HarnessQueuedAnim(kChaser, i++), ANIM_MILL02);
            EXPECT_EQ(HarnessQueuedAnim(kChaser, i++), ANIM_MILL02A);
        }
        EXPECT_EQ(HarnessQueuedAnim(kChaser, i, &iFlags), ANIM_BASIC16) << c.pszCase;
        EXPECT_EQ(iFlags, AC_CYCLE);
        const uint32_t u = PlayerCtrlGet()->uState;
        EXPECT_TRUE(u & PLYR_THROW) << c.pszCase;
        EXPECT_FALSE(u & PLYR_FACE_BALL) << c.pszCase;
    }
}
