// The human fielder control: the stick reading and its histories, the move tables, the
// facing lock, the speed factor, steering, take-over and stand-down, and the record's life.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/database/database.h"
#include "lib/scene/scene.h"
#include "tests/fielder_ctrl/ctrl_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// Slot 5 is the chaser in the tests unless one names another slot. Its player record is
// asRecords[kSlot - 3], index 2, which the speed test relies on.
constexpr int kSlot = 5;

// The tests drive the control at three depths: Read takes in the stick and nothing more, a bare
// PlayerCtrlStep decides moves while the scene stands still, and Frame does that and then advances
// the animation. Pick the shallowest that shows the effect, since each call also pushes one entry
// into the stick histories.
class ControlTest : public CtrlFixture {
protected:
    // Table tests call this again for each case, so that histories, state bits and the stored
    // action of one row can't leak into the next.
    void SetUp() override
    {
        CtrlFixture::SetUp();
        f->iActiveFielder = kSlot;
        BallSetPhase(BP_HELD);   // no facing lock unless a test wants one
    }
    // One frame of the control with this stick, the scene stepped after it.
    void Frame(int x, int y)
    {
        // The pad has to be set before the step that reads it, and the scene moves last, so a move
        // queued by this step starts playing within the same frame.
        SetPad(x, y);
        PlayerCtrlStep(psCtrl);
        engineUpdateAnimationControlAC(psEngine, kSlot, kHarnessFrameTime);
    }
    void Read(int x, int y)
    {
        SetPad(x, y);
        PlayerControlUpdate(psCtrl);
    }
    // This is the head of the slot's queue, which changes as soon as a step queues a move. What
    // the engine is actually playing is checked with engineGetPlayerAnimation once some time has
    // been played.
    int Playing() { return HarnessQueuedAnim(kSlot, 0); }
};

// Used both ways: to demand that a move turned up somewhere in a run of frames, and to rule out a
// whole set of them.
bool AnyOf(const std::vector<int>& ai, std::initializer_list<int> aiWanted)
{
    for (int i : ai)
        for (int w : aiWanted)
            if (i == w)
                return true;
    return false;
}

}  // namespace

TEST_F(ControlTest, StickCountsGiveAngleAndMagnitudeFromTheLowByte)
{
    // Angle 0 is +y and 90 is +x. Full push is 103 counts: 50 / 103 = 0.48543, and the diagonal
    // 127, 127, about 180 long, is held at 1. For 0x132 the low byte 0x32 is 50, so it reads like
    // the first row.
    const struct {
        int x, y;
        float fAngle, fMag;
    } acCases[] = {
        {50, 0, 90.0f, 0.48543f},      {0, 103, 0.0f, 1.0f},        {-50, 0, -90.0f, 0.48543f},
        {0, -50, 180.0f, 0.48543f},    {127, 127, 45.0f, 1.0f},     {0x132, 0, 90.0f, 0.48543f},
        {0, 0, 0.0f, 0.0f},            {-128, 0, -90.0f, 1.0f},
    };
    // There is no fresh SetUp between rows, so angle and magnitude must come from the current read
    // alone, whatever the histories hold.
    for (const auto& c : acCases) {
        Read(c.x, c.y);
        EXPECT_NEAR(psCtrl->rStickAngle, c.fAngle, 1e-3f) << c.x << " " << c.y;
        EXPECT_NEAR(psCtrl->rStickMag, c.fMag, 1e-4f) << c.x << " " << c.y;
        // The stored x keeps the count as given, 306 for 0x132, though the magnitude is taken from
        // its low byte.
        EXPECT_EQ(psCtrl->rStickX, static_cast<float>(c.x));
        EXPECT_EQ(psCtrl->arMag4[0], psCtrl->rStickMag);
    }
}

TEST_F(ControlTest, APushCountsAsHeldOnlyFromItsFourthFrame)
{
    // A flick of three frames, then rest.
    for (int i = 0; i < 3; ++i) {
        Read(100, 0);
        EXPECT_EQ(psCtrl->rHeldMag, 0.0f) << i;
        // The mean always divides by four, counting frames before the push as zero: 100 / 103 =
        // 0.97087 gives 0.243, 0.485 and 0.728 over the three reads.
        EXPECT_NEAR(psCtrl->rMeanMag, 0.97087f * static_cast<float>(i + 1) / 4.0f, 1e-4f);
    }
    // On the fourth frame the flick counts, released or not: its mean is below a big move's.
    Read(0, 0);
    // Three pushes and one rest give 0.728, just under the 0.75 a big move needs. That gap is what
    // keeps a three-frame flick from setting him off.
    EXPECT_NEAR(psCtrl->rHeldMag, 0.97087f * 0.75f, 1e-4f);
    EXPECT_FALSE(psCtrl->rHeldMag > 0.75f);
    // Four frames of a push: held on the fourth, with the mean of the four.
    for (int i = 0; i < 8; ++i)
        Read(0, 0);
    for (int i = 0; i < 4; ++i)
        Read(50, 0);
    EXPECT_NEAR(psCtrl->rHeldMag, 0.48543f, 1e-4f);
    // The previous held value is still zero on the very read where the push first counts, so the
    // two together mark the start of a push.
    EXPECT_EQ(psCtrl->rPrevHeldMag, 0.0f);
    EXPECT_NEAR(psCtrl->sMove.rMag, 0.48543f, 1e-4f);
    EXPECT_EQ(psCtrl->sMove.x, 50.0f);
    // At rest the move reads zero once the mean falls to 0.1.
    for (int i = 0; i < 4; ++i)
        Read(0, 0);
    // The mean falls through 0.364, 0.243 and 0.121 on the first three rests, so only the fourth
    // brings it under 0.1.
    EXPECT_EQ(psCtrl->sMove.rMag, 0.0f);
}

TEST_F(ControlTest, WithoutAControllerTheStickIsNotReadAndWithoutARecordItIsLogged)
{
    Read(80, 0);
    const float fMag = psCtrl->arMag4[0];
    PlayerCtrlAssignController(nullptr);
    Read(0, 0);
    // A read at rest would have put 0 at the front of both histories; 80 / 103 still standing
    // there shows the update left them alone.
    EXPECT_EQ(psCtrl->arMag4[0], fMag);
    EXPECT_EQ(psCtrl->arMag16[0], fMag);

    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    // Lines logged earlier are taken out first, so the search below sees only what the null call
    // wrote.
    sLog.Take();
    PlayerControlUpdate(nullptr);
    bool bLogged = false;
    for (const std::string& s : sLog.Take())
        bLogged |= s.find("NO PLAYER SETUP YET AND PLAYERCONTROLUPDATE IS BEING CALLED!!!!") != std::string::npos;
    EXPECT_TRUE(bLogged);
}

TEST_F(ControlTest, AShortFlickStartsNoMove)
{
    Stand(kSlot, 20.0f, 20.0f, ANIM_BASIC04B, 0.0f);
    PlayerCtrlTakeFielder(kSlot);
    std::vector<int> aiSeen;
    for (int i = 0; i < 3; ++i) {
        Frame(100, 0);
        aiSeen.push_back(Playing());
    }
    // The first rest frame is the critical one, as the flick counts as held there with 0.728. The
    // list below names only the big moves and the turn, so a repositioning step would not fail the
    // test.
    for (int i = 0; i < 10; ++i) {
        Frame(0, 0);
        aiSeen.push_back(Playing());
    }
    EXPECT_FALSE(AnyOf(aiSeen, {ANIM_BASIC13, ANIM_BASIC14, ANIM_BASIC14M, ANIM_BASIC15, ANIM_BASIC19}));
    EXPECT_FALSE(psCtrl->uState & PLYR_MOVING);
    EXPECT_EQ(psCtrl->iLastAction, 0);
}

TEST_F(ControlTest, TheBigMoveIsChosenByTheAngleBetweenHeadingAndStick)
{
    // b is heading minus stick angle. With heading 0, b = 100 means the stick at -100, and he sets
    // off at -90. Between 169 and 172 lies the edge of the band that counts as straight behind,
    // where both signs give the same unmirrored move.
    const struct {
        float b;
        int iAnim;
        bool bMirror;
        float fStart;
    } acCases[] = {
        {180.0f, ANIM_BASIC15, false, 180.0f}, {172.0f, ANIM_BASIC15, false, 180.0f},
        {-172.0f, ANIM_BASIC15, false, 180.0f}, {169.0f, ANIM_BASIC15, true, -135.0f},
        {-150.0f, ANIM_BASIC15, false, 135.0f}, {-100.0f, ANIM_BASIC14M, false, 90.0f},
        {100.0f, ANIM_BASIC14, false, -90.0f}, {30.0f, ANIM_BASIC13, false, 0.0f},
        {-60.0f, ANIM_BASIC13, false, 0.0f},
    };
    for (const auto& c : acCases) {
        SetUp();
        Stand(kSlot, 20.0f, 20.0f, ANIM_BASIC04B, 0.0f);
        PlayerCtrlTakeFielder(kSlot);
        int x, y;
        StickFor(-c.b, 100.0f, &x, &y);
        // The held magnitude stays zero for three reads, so the stance must still head the queue;
        // the fourth step below is the first that can start a move.
        for (int i = 0; i < 3; ++i) {
            SetPad(x, y);
            PlayerCtrlStep(psCtrl);
            EXPECT_EQ(Playing(), ANIM_BASIC04B) << c.b;
        }
        SetPad(x, y);
        PlayerCtrlStep(psCtrl);
        int iFlags = 0;
        EXPECT_EQ(HarnessQueuedAnim(kSlot, 0, &iFlags), c.iAnim) << c.b;
        EXPECT_EQ((iFlags & AC_MIRROR) != 0, c.bMirror) << c.b;
        // Blended in from the stance, he sets off at that heading.
        EXPECT_NEAR(AngleWrapDegrees(QueuedStart(kSlot, 0) - c.fStart), 0.0f, 1e-3f) << c.b;
        // The run is queued behind every big move in the table, so he goes on running when the
        // move ends.
        EXPECT_EQ(HarnessQueuedAnim(kSlot, 1, &iFlags), ANIM_BASIC16) << c.b;
        EXPECT_EQ(iFlags, 0x202) << c.b;
        EXPECT_TRUE(psCtrl->uState & PLYR_MOVING) << c.b;
        // The big moves leave the stored action alone.
        EXPECT_EQ(psCtrl->iLastAction, 0) << c.b;
        Play(kSlot, 0.3f);
        EXPECT_EQ(engineGetPlayerAnimation(psEngine, kSlot, nullptr), c.iAnim) << c.b;
        // The difference is wrapped before comparing, so 180 and -180 count as the same heading.
        EXPECT_NEAR(AngleWrapDegrees(engineGetAnimationStartAngle(psEngine, kSlot) - c.fStart), 0.0f, 1e-3f) << c.b;
    }
}

TEST_F(ControlTest, AStickHeldAtHalfRepositionsButNeverStartsABigMove)
{
    Stand(kSlot, 20.0f, 20.0f, ANIM_BASIC04B, 0.0f);
    PlayerCtrlTakeFielder(kSlot);
    int x, y;
    StickFor(180.0f, 52.0f, &x, &y);   // 0.505 of a full push, straight behind him
    // Every frame is recorded because a repositioning step is followed by the stance again, and
    // the last frame alone could miss it.
    std::vector<int> aiSeen;
    for (int i = 0; i < 180; ++i) {
        Frame(x, y);
        aiSeen.push_back(Playing());
        EXPECT_FALSE(psCtrl->uState & PLYR_MOVING) << i;
    }
    EXPECT_TRUE(AnyOf(aiSeen, {ANIM_REPOSB2}));
    EXPECT_FALSE(AnyOf(aiSeen, {ANIM_BASIC13, ANIM_BASIC14, ANIM_BASIC14M, ANIM_BASIC15, ANIM_BASIC19}));
    EXPECT_EQ(psCtrl->iLastAction, 0);

    // The repositioning table by the same angle.
    const struct {
        float b;
        int iAnim;
    } acCases[] = {{180.0f, ANIM_REPOSB2}, {-100.0f, ANIM_REPOSL2}, {100.0f, ANIM_REPOSR2}, {20.0f, ANIM_REPOSF3}};
    for (const auto& c : acCases) {
        SetUp();
        Stand(kSlot, 20.0f, 20.0f, ANIM_BASIC04B, 40.0f);
        PlayerCtrlTakeFielder(kSlot);
        // The heading of 40 shows that the difference decides, not the stick alone: b = 100 puts
        // the stick at -60.
        StickFor(40.0f - c.b, 52.0f, &x, &y);
        for (int i = 0; i < 4; ++i)
            Frame(x, y);
        EXPECT_EQ(Playing(), c.iAnim) << c.b;
        // Repositioning leaves his heading as it was, unlike a big move, which sets him off
        // towards the stick.
        EXPECT_NEAR(engineGetAnimationStartAngle(psEngine, kSlot), 40.0f, 1e-3f);
        EXPECT_EQ(HarnessQueuedAnim(kSlot, 1), ANIM_BASIC04B);
    }
}

TEST_F(ControlTest, ASweepTurnsTheFielderOncePerControlAndAgainAfterATakeOver)
{
    // He runs at heading 10. The 160 sweep starts the turn at 10 - 180 = -170, the 100 sweep at 10
    // - 10 = 0 and the -100 sweep at 10 + 10 = 20. A sweep of 60 is too small to turn him.
    const struct {
        float fSweep;
        int iAnim;   // -1: no turn
        float fStart;
    } acCases[] = {{160.0f, ANIM_BASIC19, -170.0f},
                   {100.0f, ANIM_BASIC23_MIRROR, 0.0f},
                   {-100.0f, ANIM_BASIC23, 20.0f},
                   {60.0f, -1, 0.0f}};
    // The stick swept through fSweep degrees over sixteen frames, iTimes over.
    auto Sweep = [this](float fSweep, int iTimes) {
        // Dividing by 15 makes the sixteenth frame land exactly on fSweep. The turn may come only
        // on that frame, so the first fifteen must still show the run. Only the control is
        // stepped, which keeps his heading fixed during the sweep.
        for (int i = 0; i < 16 * iTimes; ++i) {
            int x, y;
            StickFor(fSweep * static_cast<float>(i % 16) / 15.0f, 60.0f, &x, &y);
            SetPad(x, y);
            PlayerCtrlStep(psCtrl);
            if (i < 15) {
                EXPECT_EQ(Playing(), ANIM_BASIC16) << fSweep << " " << i;
            }
        }
    };
    for (const auto& c : acCases) {
        SetUp();
        Stand(kSlot, 20.0f, 20.0f, ANIM_BASIC16, 10.0f);   // running: no big move can start
        PlayerCtrlTakeFielder(kSlot);
        Sweep(c.fSweep, 1);
        if (c.iAnim < 0) {
            EXPECT_EQ(Playing(), ANIM_BASIC16) << c.fSweep;
            EXPECT_EQ(psCtrl->iLastAction, 0);
            continue;
        }
        EXPECT_EQ(Playing(), c.iAnim) << c.fSweep;
        EXPECT_NEAR(AngleWrapDegrees(QueuedStart(kSlot, 0) - c.fStart), 0.0f, 1e-3f) << c.fSweep;
        // A sweep turn is stored as the last action, which the big moves are not, and this is what
        // blocks a second turn below.
        EXPECT_EQ(psCtrl->iLastAction, c.iAnim);
        EXPECT_TRUE(psCtrl->uState & PLYR_MOVING);
        Play(kSlot, 0.3f);
        EXPECT_EQ(engineGetPlayerAnimation(psEngine, kSlot, nullptr), c.iAnim) << c.fSweep;
        EXPECT_NEAR(AngleWrapDegrees(engineGetAnimationStartAngle(psEngine, kSlot) - c.fStart), 0.0f, 1e-3f)
            << c.fSweep;

        // While the control lasts, the stored turn holds the table back: the same sweep again
        // does nothing.
        Stand(kSlot, 20.0f, 20.0f, ANIM_BASIC16, 10.0f);
        // Stand restores the run and the heading but not the stored action, so only that action
        // can hold the turn back, here over two full sweeps.
        Sweep(c.fSweep, 2);
        EXPECT_EQ(Playing(), ANIM_BASIC16) << c.fSweep;

        // The ball leaves him and the next take-over (the next ball's chase) turns him again.
        PlayerCtrlStandDown();
        EXPECT_EQ(psCtrl->iLastAction, 0);
        // Standing down queues a stance for the fielder, so he has to be set running again before
        // the take-over.
        Stand(kSlot, 20.0f, 20.0f, ANIM_BASIC16, 10.0f);
        PlayerCtrlTakeFielder(kSlot);
        Sweep(c.fSweep, 1);
        EXPECT_EQ(Playing(), c.iAnim) << c.fSweep << " on the next take-over";
    }
}

TEST_F(ControlTest, TheFacingLockEngagesBelowEightDegreesAndReleasesBeyondThirteen)
{
    // The steps share one record and their order matters, since the result depends on the lock's
    // last state: 10 degrees stays locked after 7.9 but stays free after 13.1. Exactly 13 still
    // holds, and the sign makes no difference.
    const struct {
        float d;
        int bOn;
    } acSteps[] = {{20.0f, 0}, {9.0f, 0},  {7.9f, 1},  {10.0f, 1}, {13.0f, 1}, {-12.9f, 1},
                   {13.1f, 0}, {10.0f, 0}, {-7.9f, 1}, {-13.5f, 0}, {0.0f, 1}};
    for (const auto& s : acSteps)
        EXPECT_EQ(PlayerCtrlFacingLock(psCtrl, s.d), s.bOn) << s.d;

    // In the step: a chaser looking straight at where the ball will be is locked on, and the
    // lock goes once the ball is held.
    Stand(kSlot, 20.0f, 20.0f, ANIM_BASIC04B, 0.0f);
    PlayerCtrlTakeFielder(kSlot);
    BallSetPhase(BP_THROWN);
    psEngine->Ball.vPos = RwV3d{0.0f, psEngine->Ball.fRadius, 20.0f};
    // A ball without speed will be where it already is, so the heading towards its present
    // position is the one the lock compares with.
    psEngine->Ball.vVel = RwV3d{0.0f, 0.0f, 0.0f};
    const RwV3d vFielder = {20.0f, 0.0f, 20.0f};
    Stand(kSlot, 20.0f, 20.0f, ANIM_BASIC04B, FieldingHeadingDegrees(&vFielder, &psEngine->Ball.vPos));
    Frame(0, 0);
    EXPECT_TRUE(psCtrl->uState & PLYR_FACE_BALL);
    BallSetPhase(BP_HELD);
    Frame(0, 0);
    EXPECT_FALSE(psCtrl->uState & PLYR_FACE_BALL);
}

TEST_F(ControlTest, TheSpeedFactorFollowsTheChasersSpeedRating)
{
    // The rows fit 0.01 for every two whole percent above 60: 61 still gives 1.08, 62 gives 1.09
    // and 100 gives 1.08 + 0.20 = 1.28. Below 60 the factor stays at 1.08, and 200 is held at 1.4.
    const struct {
        int iPercent;
        float fFactor;
    } acCases[] = {{0, 1.08f}, {30, 1.08f}, {60, 1.08f}, {61, 1.08f}, {62, 1.09f}, {80, 1.18f}, {100, 1.28f}, {200, 1.4f}};
    for (const auto& c : acCases)
        EXPECT_NEAR(PlayerCtrlSpeedFactor(c.iPercent), c.fFactor, 1e-5f) << c.iPercent;

    // The fastest fielder's factor, recomputed every frame and given to all three speeds.
    PlayerFieldSet(&asRecords[kSlot - 3], playerfield::kRunningSpeed, 62);
    // The record holds a raw rating, not a percentage: 62 here is 100 percent and gives 1.28, not
    // the 1.09 of the 62 percent row above.
    ASSERT_EQ(PlayerRatingToPercent(62), 100);
    Stand(kSlot, 20.0f, 20.0f, ANIM_BASIC04B, 0.0f);
    PlayerCtrlTakeFielder(kSlot);
    Frame(0, 0);
    EXPECT_NEAR(psCtrl->rRunSpeed, 1.28f, 1e-5f);
    EXPECT_EQ(psCtrl->rIdleSpeed, psCtrl->rRunSpeed);
    EXPECT_EQ(psCtrl->rTurnSpeed, psCtrl->rRunSpeed);
    EXPECT_NEAR(HarnessPlayerSpeed(kSlot), 1.28f, 1e-5f);
    EXPECT_EQ(psCtrl->iSpeedSlot, -1);
}

TEST_F(ControlTest, SteeringTurnsAFifthOfTheWayAlongTheShorterArc)
{
    // From 170 to -170 the shorter arc is +20 through 180, and a fifth of it gives 174. From -90
    // to 90 the arc is 180, so he turns 36 to -54.
    const struct {
        float fHeading, fStick, fAfter;
    } acCases[] = {{170.0f, -170.0f, 174.0f}, {-170.0f, 170.0f, -174.0f}, {10.0f, 60.0f, 20.0f},
                   {-90.0f, 90.0f, -54.0f}, {0.0f, 0.0f, 0.0f}};
    for (const auto& c : acCases) {
        SetUp();
        Stand(kSlot, 20.0f, 20.0f, ANIM_BASIC16, c.fHeading);
        PlayerCtrlTakeFielder(kSlot);
        // The moving bit is set by hand so that the step steers straight away, with no big move
        // before it.
        PlayerCtrlSetState(PLYR_MOVING);
        int x, y;
        StickFor(c.fStick, 103.0f, &x, &y);
        SetPad(x, y);
        // One step is enough: steering a running fielder does not wait for the fourth frame of a
        // push as starting a move does.
        PlayerCtrlStep(psCtrl);
        // The stick is given in whole counts, so its angle is slightly off the one asked for; the
        // tolerance allows for a fifth of that error.
        EXPECT_NEAR(engineGetAnimationStartAngle(psEngine, kSlot), c.fAfter, 0.2f) << c.fHeading << " " << c.fStick;
        // Turning him must not shift him, so his position is checked along with the heading.
        const RwV3d* pv = engineGetPlayerPosition(psEngine, kSlot);
        EXPECT_NEAR(pv->x * kFieldSceneToMetres, 20.0f, 1e-3f);
        EXPECT_EQ(psCtrl->sLastMove.x, psCtrl->sMove.x);
    }
}

TEST_F(ControlTest, ReleasingTheStickWhileRunningQueuesTheReadyStance)
{
    Stand(kSlot, 20.0f, 20.0f, ANIM_BASIC16, 0.0f);
    PlayerCtrlTakeFielder(kSlot);
    PlayerCtrlSetState(PLYR_MOVING);
    Frame(0, 0);
    EXPECT_EQ(Playing(), ANIM_BASIC17_USER);
    EXPECT_EQ(HarnessQueuedAnim(kSlot, 1), ANIM_BASIC04B);
    // The face-ball bit follows the ball rather than the move, so it is masked out before the
    // comparison.
    EXPECT_EQ(psCtrl->uState & ~PLYR_FACE_BALL, PLYR_READY);
    EXPECT_EQ(psCtrl->iLastAction, ANIM_BASIC17_USER);
}

TEST_F(ControlTest, StateBitsClearTheStatesTheyReplace)
{
    // Idle, ready, 8 and moving each clear the 0x10, 0x20, 0x40 and 0x100 bits they don't set
    // themselves. Ready keeps idle's 0x02, while 8 and moving drop it. Pickup and throw add to
    // what is there. Wicket clears both of those and wins when set together with pickup.
    // Face-ball, 0x80, outlives every change that meets it.
    const struct {
        uint32_t uBefore, uSet, uAfter;
    } acCases[] = {
        {0x1F0u, PLYR_IDLE, 0x82u},
        {0x1F2u, PLYR_READY, 0x86u},
        {0x1F6u, 8u, 0x88u},
        {0x1FEu, PLYR_MOVING, 0x90u},
        {0x02u, PLYR_PICKUP, 0x22u},
        {0x22u, PLYR_THROW, 0x62u},
        {0x00u, PLYR_FACE_BALL, 0x80u},
        {0x62u, PLYR_WICKET, 0x102u},
        {0x40u, PLYR_WICKET | PLYR_PICKUP, 0x100u},
    };
    for (const auto& c : acCases) {
        psCtrl->uState = c.uBefore;
        PlayerCtrlSetState(c.uSet);
        EXPECT_EQ(psCtrl->uState, c.uAfter) << c.uBefore << " + " << c.uSet;
    }
}

TEST_F(ControlTest, TheChaserIsTakenOverAndStoodDownWhenThereIsNone)
{
    Stand(6, 15.0f, 25.0f, ANIM_BASIC04B, 30.0f);
    f->iActiveFielder = 6;
    // A stale moving bit is planted so that the take-over has something to clear.
    psCtrl->uState = PLYR_FACE_BALL | PLYR_MOVING;
    EXPECT_EQ(PlayerCtrlFieldingUpdate(), 1);
    EXPECT_EQ(psCtrl->iSlot, 6);
    EXPECT_FALSE(psCtrl->uState & PLYR_MOVING);
    // Slot 0 means nobody is chasing, and the update then stands the controlled fielder down and
    // returns 0.
    f->iActiveFielder = 0;
    EXPECT_EQ(PlayerCtrlFieldingUpdate(), 0);
    EXPECT_EQ(psCtrl->iSlot, -1);
    EXPECT_EQ(HarnessQueuedAnim(6, 0), ANIM_FIELD42);
    EXPECT_EQ(HarnessQueuedAnim(6, 1), ANIM_BASIC04D);

    // A player without a controller gets his stance at the take-over.
    Stand(7, 30.0f, -20.0f, ANIM_BASIC04B, 0.0f);
    // The control is destroyed after he has been placed, so the take-over has to build a new one
    // and still keep him at x = 30.
    engineDestroyAnimationControl(psEngine, 7);
    PlayerCtrlTakeFielder(7);
    EXPECT_EQ(HarnessQueuedAnim(7, 0), ANIM_BASIC04D);
    EXPECT_NEAR(FieldingPlayerPosMetres(7).x, 30.0f, 1e-3f);
    EXPECT_EQ(psCtrl->uState, PLYR_IDLE);
    // The bowler is handed back without a stance of his own.
    Stand(FIELD_SLOT_BOWLER, 0.0f, -15.0f, ANIM_BASIC04B, 0.0f);
    PlayerCtrlTakeFielder(FIELD_SLOT_BOWLER);
    PlayerCtrlStandDown();
    EXPECT_EQ(psCtrl->iSlot, -1);
    EXPECT_EQ(HarnessQueuedAnim(FIELD_SLOT_BOWLER, 0), ANIM_BASIC04B);
    // No record: nothing to step.
    PlayerCtrlFree();
    f->iActiveFielder = 6;
    // There is a chaser again, so the 0 can only come from the freed record.
    EXPECT_EQ(PlayerCtrlFieldingUpdate(), 0);
}

TEST_F(ControlTest, AControllerNeedsTheRecordAndFollowsTheSwaps)
{
    PlayerCtrlFree();
    ASSERT_EQ(PlayerCtrlGet(), nullptr);
    LogCapture sLog;
    ASSERT_TRUE(sLog.Listening());
    sLog.Take();
    // Assigning without a record must neither create one nor keep the pad for later: after the
    // init below the pad is still null.
    PlayerCtrlAssignController(&sPad);
    bool bLogged = false;
    for (const std::string& s : sLog.Take())
        bLogged |= s.find("Please Call PlayerCtrlInit before calling PlayerCtrlAssignController becuase the gosh darn "
                          "structure needs to be there in order to assign a controller too it.. this as they say in "
                          "England is a BUG!") != std::string::npos;
    EXPECT_TRUE(bLogged);
    EXPECT_EQ(PlayerCtrlGet(), nullptr);
    PlayerCtrlInit();
    S_PlayerCtrl* psNew = PlayerCtrlGet();
    ASSERT_NE(psNew, nullptr);
    EXPECT_EQ(psNew->pPad, nullptr);
    EXPECT_EQ(psNew->iSlot, -1);
    EXPECT_EQ(psNew->pEngine, psEngine);

    // Each pad is a separate object, so comparing addresses tells whose pad the record holds after
    // a swap.
    S_Pad sBowlerPad = {}, sBatPad = {};
    psGame->apControllerPads[CONTROLLER_BOWLER] = &sBowlerPad;
    psGame->apControllerPads[CONTROLLER_FIELDER] = &sPad;
    ControlSwapBowlerFielder();
    EXPECT_EQ(psNew->pPad, &sBowlerPad);
    psGame->apControllerPads[CONTROLLER_NONSTRIKER] = &sBatPad;
    // The fielder's control now takes the pad from the non-striker's entry, and the record must be
    // pointed at it without another assign call.
    ControlSwapSides();
    EXPECT_EQ(psNew->pPad, &sBatPad);

    // The circles are set up with the record: the stumps and field circles on.
    EXPECT_EQ(g_aPlayerCtrlSlots[0].sOn, 1);
    // The circles sit in a global table outside the record, yet it is PlayerCtrlInit that fills
    // them.
    EXPECT_EQ(g_aPlayerCtrlSlots[7].sOn, 1);
    EXPECT_FLOAT_EQ(g_aPlayerCtrlSlots[7].rRadius, 7.215f);
}
