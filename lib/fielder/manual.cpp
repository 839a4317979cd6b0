// Manual fielding: while a human fields, the chasing fielder picks the ball up by himself when
// his path meets the ball's, and the human throws it to either end with a button, or carries
// it to a set of stumps and breaks the wicket by hand; the shoulder buttons hand the chase to
// another fielder. Metres and seconds of the fielding clock. Main thread only.

#include <cmath>

#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"
#include "lib/system/timer/timer.h"
#include "lib/wicket/wicket.h"

// Runs one frame of human-controlled fielding as a fixed chain of steps that hand over through
// flags in g_psField, the ball's phase and one shared step time. FieldingManualUpdate advances the
// clock, estimates the chaser's velocity and looks for a meeting point with the ball, which starts
// a pick-up. Once the pick-up time has passed the ball counts as held, and HoldingBall then waits
// for a throw button or for the stumps to come within reach. A later frame breaks the wicket or
// releases the throw. The PlayerCtrl functions at the end queue the matching animations, and
// ManualInitForMatch must reset the state first.
int g_bHumanHoldsBall;
// Moment on the fielding clock when the step under way is due: the end of a pick-up, the release
// of a throw, or the end of the stumps animation. The three share it, so a step may only set it
// once the one before has finished. 999.9 means nothing is due.
float g_rManualStepTime = 999.9f;
// Despite the name this is a time in seconds: how long hand and ball take to meet.
// PlayerCtrlPickUp divides by it to set the animation speed, so it must never be zero.
float g_rPickupReach = 0.8f;

namespace {

constexpr float kManualDegToRad = 0.017453292f;
constexpr float kManualStumpsZ = 10.1f;
constexpr float kBailsZ = 10.06f;
constexpr float kBailsHeight = 0.7f;
constexpr float kHandRunOutReach = 1.5f;
// Seconds from the start of a pick-up until CompletePickup may run. It equals the default
// g_rPickupReach, the time given to the ball's path to the hand, so change the two together.
constexpr float kPickupTime = 0.8f;
constexpr float kFastPickupReach = 0.5f;
constexpr float kVelocityBlend = 0.1f;
constexpr float kAimStep = 0.012f;
constexpr float kReceiveHeight = 0.5f;
constexpr int kFirstSearchSample = 4;
// The search includes this sample, so the predicted path must hold at least 21 entries.
constexpr int kManualLastSearchSample = 20;
constexpr int kRumblePickUp = 7;
constexpr int kRumbleThrow = 8;
constexpr int kManualStanceFlags = AC_NOBLEND | AC_CYCLE;
constexpr int kManualMirror = AC_MIRROR;

// The running-direction codes the moves choose by.
enum : int {
    DIR_LF = 10, DIR_FL = 11, DIR_RF = 12, DIR_FR = 13, DIR_BL = 18, DIR_BR = 21,
    DIR_LFF = 42, DIR_RFF = 44, DIR_LBF = 50, DIR_RBF = 52
};
// The end a manual throw goes to.
enum : int { MANUAL_END_NONE = 0, MANUAL_END_KEEPER = 10, MANUAL_END_BOWLER = 11 };

// Set when a button is pressed and read when the throw leaves the hand, because the two happen on
// different frames.
int s_iManualEnd = MANUAL_END_NONE;
// The hand PlayerCtrlPickUp steers to the ball: right when the animation is mirrored, left when it
// is not.
int s_iHandBone = FIELD_BONE_LEFT_HAND;
// The bowler has no fielder record: his smoothed velocity lives here.
RwV3d s_vBowlerVel, s_vBowlerLastPos;

S_GameEngine* ManualEngine(void)
{
    return g_psFieldEngine != NULL ? g_psFieldEngine : theGameEngine();
}

S_Pad* ManualFielderPad(void)
{
    return g_psGame != NULL ? g_psGame->apControllerPads[CONTROLLER_FIELDER] : NULL;
}

// Height is left out, so a player's raised root position does not add to the distance.
float ManualGroundDistance(const RwV3d& a, const RwV3d& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return sqrtf(dx * dx + dz * dz);
}

float Length(const RwV3d& v)
{
    return sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
}

RwV3d Scene(const RwV3d& v)
{
    return RwV3d{v.x * kFieldMetresToScene, v.y * kFieldMetresToScene, v.z * kFieldMetresToScene};
}

// The position comes straight from the engine, so unlike the metre positions it is not passed
// through Scene before it is queued with an animation.
RwV3d ManualGroundScene(S_GameEngine* psEngine, int iSlot)
{
    const RwV3d* pv = engineGetPlayerPosition(psEngine, iSlot);
    return RwV3d{pv->x, 0.0f, pv->z};
}

float ThrowFrameTime(int iAnim)
{
    return FieldingGetAnimTiming(iAnim)->rThrowFrame;
}

RwV3d PlayerAt(int iSlot, float fHeight)
{
    RwV3d v = FieldingPlayerPosMetres(iSlot);
    v.y = fHeight;
    return v;
}

// The slot the human steers: the controlled one, else the chaser.
int ManualHumanSlot(void)
{
    const S_PlayerCtrl* psCtrl = PlayerCtrlGet();
    // A controlled slot of 0 is returned as it is and not replaced by the chaser. The callers turn
    // away 0 and below themselves.
    if (psCtrl != NULL && psCtrl->iSlot >= 0)
        return psCtrl->iSlot;
    return FieldingGetActiveFielder();
}

// Hands back pointers so that the caller updates the record in place. Any slot without a fielder
// record shares the bowler's pair of statics.
void VelocityRecord(int iChaser, RwV3d** ppvVel, RwV3d** ppvLast)
{
    S_Fielder* psFielder = FieldingFielderOfSlot(iChaser);
    if (psFielder != NULL) {
        *ppvVel = &psFielder->vManualVel;
        *ppvLast = &psFielder->vManualLastPos;
    } else {
        *ppvVel = &s_vBowlerVel;
        *ppvLast = &s_vBowlerLastPos;
    }
}

// Where the chaser stands: his position on the ground. (His position is his root's, at
// the height of his hips: against it a ball on the grass never came within reach of the
// pick-up, and his velocity took in the bob of his stride.)
RwV3d ChaserGround(int iChaser)
{
    return PlayerAt(iChaser, 0.0f);
}

// Step 3: the chaser's velocity, smoothed, from where he was in the last frame.
void EstimateVelocity(int iChaser, float dt)
{
    if (iChaser <= 0)
        return;
    RwV3d *pvVel, *pvLast;
    VelocityRecord(iChaser, &pvVel, &pvLast);
    const RwV3d p = ChaserGround(iChaser);
    // A jump of more than 2 m in one frame is a new chaser or a repositioning, not running. The
    // record restarts from here with zero velocity, otherwise 3 m in 0.02 s would read as 150 m/s.
    if (Length(RwV3d{pvLast->x - p.x, pvLast->y - p.y, pvLast->z - p.z}) > 2.0f) {
        *pvLast = p;
        *pvVel = RwV3d{0.0f, 0.0f, 0.0f};
    }
    // A frame of zero length would divide by zero, so it leaves the velocity alone and only the
    // last position moves on.
    if (dt > 0.0f) {
        const RwV3d vNew = {(p.x - pvLast->x) / dt, (p.y - pvLast->y) / dt, (p.z - pvLast->z) / dt};
        // The old value is copied first because the blend writes its result into the same record
        // it starts from.
        const RwV3d vOld = *pvVel;
        FieldingLerpPoint(pvVel, &vOld, &vNew, kVelocityBlend);
    }
    *pvLast = p;
}

// Step 4: the first sample between 0.2 and 1 s ahead that passes close by the chaser.
bool FindPickupPoint(int iChaser, RwV3d* pvAim)
{
    if (iChaser <= 0)
        return false;
    RwV3d *pvVel, *pvLast;
    VelocityRecord(iChaser, &pvVel, &pvLast);
    S_BallSample asPath[kPlayerCtrlPredictSamples];
    PlayerCtrlPredictBall(asPath);
    const RwV3d p = ChaserGround(iChaser);
    // The first sample that fits wins, not the nearest one, so the pick-up happens as early as the
    // paths allow.
    for (int k = kFirstSearchSample; k <= kManualLastSearchSample; ++k) {
        const float s = static_cast<float>(k) * kAimStep;
        const RwV3d q = {p.x + s * pvVel->x, p.y + s * pvVel->y, p.z + s * pvVel->z};
        const RwV3d& b = asPath[k].vPos;
        // The distance includes height, and the chaser is taken at ground level. A ball 0.75 m or
        // more above the ground therefore never matches, even directly over him.
        const float d = Length(RwV3d{q.x - b.x, q.y - b.y, q.z - b.z});
        if (d > 0.1f && d < 0.75f) {
            *pvAim = b;
            return true;
        }
    }
    return false;
}

void StartPickup(S_Field* f, float T)
{
    f->bManualThrowPending = 0;
    f->bPickupStarted = 1;
    // The phase becomes held at the start of the move, well before the hand has the ball. From
    // here SwitchFielder refuses to pass the chase on.
    BallSetPhase(BP_HELD);
    PlayerCtrlPickUp();
    g_rManualStepTime = T + kPickupTime;
    S_GameEngine* psEngine = ManualEngine();
    if (psEngine != NULL) {
        // The ball is slowed only after PlayerCtrlPickUp has run, since that chooses its animation
        // by ball speed. Halved earlier, a ball at 12 m/s would read as 6 and miss the choice for
        // balls above 10.
        psEngine->Ball.vVel.x *= 0.5f;
        psEngine->Ball.vVel.z *= 0.5f;
    }
}

void CompletePickup(S_Field* f, int iChaser)
{
    f->bManualThrowPending = 0;
    f->bPickupStarted = 0;
    f->bFielded = 1;
    g_bHumanHoldsBall = 1;
    FieldingHandOverHeldBall();
    // Hand 0 is the right and 1 the left, following the mirror flag the pick-up animation was
    // started with.
    BallSetHolder(iChaser, PlayerCtrlGetMirror() != 0 ? 0 : 1);
    BallSetFielded();
    LogPrintf("MAKE BALL HELD 5\n");
    BallSetPhase(BP_HELD);
    if (ManualFielderPad() != NULL)
        RumbleEvent(ManualFielderPad(), kRumblePickUp);
}

bool OneBatsmanRunning(void)
{
    // True when exactly one of the two is running. With both running or both at rest it is false,
    // and the hand may go for the stumps.
    return (Rbw1GetState() != 0) != (Rbw2GetState() != 0);
}

void Prepare(S_Field* f, const RwV3d& vTarget)
{
    S_GameEngine* psEngine = ManualEngine();
    if (psEngine == NULL)
        return;
    const RwV3d vFrom = psEngine->Ball.vPos;
    FieldingPrepareThrow(&vFrom, &vTarget);
    (void)f;
}

// Step 7: the human holds the ball. Returns true when the frame ends here.
bool HoldingBall(S_Field* f, int iChaser, float T, const RwV3d& K, const RwV3d& B)
{
    const float h = RandomFloat(0.4f, 1.45f);
    S_Pad* pPad = ManualFielderPad();
    const RwV3d p = FieldingPlayerPosMetres(iChaser);
    // The keeper's end is tested first and rules out the other. The ends are 20.2 m apart, so a
    // reach of 1.5 m can never cover both.
    const bool bNearK = ManualGroundDistance(p, K) < kHandRunOutReach;
    const bool bNearB = !bNearK && ManualGroundDistance(p, B) < kHandRunOutReach;
    if ((bNearK || bNearB) && !OneBatsmanRunning() && FieldingCheckThrowEnd() == 0) {
        // The target must be stored before PlayerCtrlRunOutByHand is called, because that reads
        // the sign of its z to pick which bails the hand goes to.
        f->vThrowTarget = bNearK ? K : B;
        // Stops HoldingBall from being entered again on later frames, so the animation is queued
        // once and the throw buttons no longer count.
        f->bRunToStumps = 1;
        PlayerCtrlSetSlotOff(0);
        PlayerCtrlSetSlotOff(1);
        PlayerCtrlRunOutByHand();
        g_rManualStepTime = T + engineGetAnimationDuration(ManualEngine(), ANIM_FIELD10A);
        return true;
    }
    bool bPressed = false;
    if (PadWasPressed(pPad, PAD_X)) {
        LogPrintf("---------------------------------------   X HAS BEEN PRESSED\n");
        bPressed = true;
        f->bManualThrowPending = 1;
        g_bInsideOverride = 1;
        s_iManualEnd = MANUAL_END_BOWLER;
        // The end is stored before FieldingCheckThrowEnd is asked, as in the other button's
        // branch, so the shared state already names the chosen end when the check runs.
        f->iThrowEnd = FIELD_SLOT_BOWLER;
        if (FieldingCheckThrowEnd()) {
            f->iThrowEnd = FIELD_SLOT_KEEPER;
            s_iManualEnd = MANUAL_END_KEEPER;
            f->vThrowTarget = FieldingPlayerPosMetres(f->iLastFielder & 0xFF);
            Prepare(f, f->vThrowTarget);
        } else {
            // The stored target is the receiver's position, while the throw itself is prepared
            // towards the stumps at a random height of 0.4 to 1.45 m. ReleaseThrow refreshes the
            // stored target when the ball goes.
            f->vThrowTarget = FieldingPlayerPosMetres(FIELD_SLOT_BOWLER);
            Prepare(f, RwV3d{B.x, h, B.z});
        }
    }
    // Tested after the other button and not as an alternative to it, so when both are pressed in
    // one frame this choice overwrites the first.
    if (PadWasPressed(pPad, PAD_TRIANGLE)) {
        LogPrintf("---------------------------------------------  T HAS BEEN PRESSED\n");
        bPressed = true;
        f->bManualThrowPending = 1;
        g_bInsideOverride = 1;
        s_iManualEnd = MANUAL_END_KEEPER;
        if (iChaser == FIELD_SLOT_KEEPER) {
            f->iThrowEnd = f->iLastFielder;
            f->iThrowEnd = FIELD_SLOT_BOWLER;
            s_iManualEnd = MANUAL_END_BOWLER;
            f->vThrowTarget = FieldingPlayerPosMetres(FIELD_SLOT_BOWLER);
            Prepare(f, f->vThrowTarget);
        } else {
            f->iThrowEnd = FIELD_SLOT_KEEPER;
            if (FieldingCheckThrowEnd()) {
                f->iThrowEnd = FIELD_SLOT_BOWLER;
                s_iManualEnd = MANUAL_END_BOWLER;
                f->vThrowTarget = FieldingPlayerPosMetres(FIELD_SLOT_BOWLER);
                Prepare(f, f->vThrowTarget);
            } else {
                f->vThrowTarget = FieldingPlayerPosMetres(FIELD_SLOT_KEEPER);
                Prepare(f, RwV3d{K.x, h, K.z});
            }
        }
    }
    // The throw is due when the animation's hand lets go: a throw moment of 0.4 releases 0.4 s
    // from now. A row with -1 puts the time a second in the past, so ReleaseThrow fires in this
    // same frame.
    if (bPressed)
        g_rManualStepTime = T + ThrowFrameTime(f->iRecoverAnim);
    return false;
}

// Step 8: the wicket broken by the hand that carries the ball.
void WicketByHand(S_Field* f, int iChaser, float T)
{
    // The step time is the end of the stumps animation, so the wicket goes down 0.2 s before that.
    // g_bWicketDown keeps it to one break, since bRunToStumps stays set.
    if (!f->bRunToStumps || !(T > g_rManualStepTime - 0.2f) || g_bWicketDown)
        return;
    const RwV3d p = FieldingPlayerPosMetres(iChaser);
    const bool bPosEnd = p.z > 0.0f;
    const float fSide = bPosEnd ? 1.0f : -1.0f;
    // Multiplying by the side gives the distance from the middle at either end: z = -9.5 becomes
    // 9.5, which is short of 9.8 and gives an impact of -1.
    const RwV3d vImpact = {p.x, p.y, p.z * fSide >= 9.8f ? 1.0f : -1.0f};
    WicketBreak(bPosEnd ? WicketGetPosZEnd() : WicketGetNegZEnd(), RandomInt(0, 2), &vImpact);
    // Set before the batsmen are judged, so the check already finds the wicket down.
    g_bWicketDown = 1;
    FieldingCheckBatsmenSafe();
    f->rCatchMoment = T;
}

// Step 9: the throw leaves the hand.
void ReleaseThrow(S_Field* f, int iChaser, float T)
{
    if (!f->bManualThrowPending || !(T > g_rManualStepTime))
        return;
    f->bManualThrowPending = 0;
    if (s_iManualEnd == MANUAL_END_BOWLER) {
        // The receiver may have moved since the button was pressed, so his position is read again,
        // at a catching height of 0.5 m.
        f->vThrowTarget = PlayerAt(FIELD_SLOT_BOWLER, kReceiveHeight);
        f->iThrowEnd = FIELD_SLOT_BOWLER;
        f->iThrowKind = 11;
    } else if (s_iManualEnd == MANUAL_END_KEEPER) {
        const int iReceiver = iChaser == FIELD_SLOT_KEEPER ? f->iLastFielder & 0xFF : FIELD_SLOT_KEEPER;
        f->iThrowEnd = iChaser == FIELD_SLOT_KEEPER ? f->iLastFielder : FIELD_SLOT_KEEPER;
        f->vThrowTarget = PlayerAt(iReceiver, kReceiveHeight);
        f->iThrowKind = 10;
    } else {
        LogPrintf("WARNING\n WARNING\n THERE IS NO THROW TYPE FOR MANUAL FIELDING\n\n\n\n\n");
    }
    // Runs after the end, target and kind have been settled above, and before the ball is let go.
    FieldingChooseThrowArrival();
    BallSetPhase(BP_RETURNED);
    g_bHumanHoldsBall = 0;
    BallReleaseFromHand();
    PlayerCtrlStandDown();
    if (ManualFielderPad() != NULL)
        RumbleEvent(ManualFielderPad(), kRumbleThrow);
    // Clearing this lets the search for a meeting point run again on the next frame. The returned
    // phase keeps that from starting a new pick-up while the throw is in the air.
    f->bFielded = 0;
    S_GameEngine* psEngine = ManualEngine();
    if (psEngine != NULL) {
        RwV3d v = f->vThrowVelocity;
        // A horizontal speed of 1000 or more, infinity included, is no usable throw. It is
        // replaced by 20 along x and z, and the vertical part is kept.
        if (sqrtf(v.x * v.x + v.z * v.z) >= 1000.0f) {
            v.x = 20.0f;
            v.z = 20.0f;
        }
        psEngine->Ball.vVel = v;
    }
    FieldingSetBallRollSpin();
    f->bPickupStarted = 0;
    f->totalThrow = T;
    // Step 5 has already passed in this frame, so the chase is re-timed on the next one.
    f->bWaitForRun = 1;
}

// Step 10: the shoulder buttons hand the chase to the fielder nearest the ball.
void SwitchFielder(S_Field* f, int iChaser)
{
    S_Pad* pPad = ManualFielderPad();
    // Once a pick-up has begun the phase is held, and after it bFielded is set, so the chase can
    // change hands only while the ball is still loose.
    if (!(PadWasPressed(pPad, PAD_L2) || PadWasPressed(pPad, PAD_R2)) || f->bFielded || BallGetPhase() == BP_HELD)
        return;
    LogPrintf("YOUR PRESSING L2,  MANUAL FIELDER SHOULD SWITCH\n");
    S_GameEngine* psEngine = ManualEngine();
    if (psEngine == NULL)
        return;
    const RwV3d vBall = psEngine->Ball.vPos;
    // The starting value is the ground distance to a point far outside the field, about 141 m for
    // a ball in the middle. Only a fielder nearer than that can be chosen.
    float fBest = ManualGroundDistance(vBall, RwV3d{100.0f, 100.0f, 100.0f});
    int iBest = -1;
    for (int i = FIELD_SLOT_FIRST_FIELDER; i <= FIELD_SLOT_KEEPER; ++i) {
        // The present chaser and the last fielder are passed over. Only the low byte of
        // iLastFielder is the slot, hence the mask.
        if (i == iChaser || i == (f->iLastFielder & 0xFF))
            continue;
        const float d = ManualGroundDistance(vBall, FieldingPlayerPosMetres(i));
        if (d < fBest) {
            fBest = d;
            iBest = i;
        }
    }
    if (iBest < 0)
        return;
    f->iActiveFielder = iBest;
    // The chase has already been handed over here. An actor without an animation simply gets no
    // new moves and no cursor.
    if (engineGetPlayerAnimation(psEngine, iBest, NULL) < 0)
        return;
    // Only a fielder in one of these four animations is given a new move. One who is doing
    // something else finishes it and just receives the cursor.
    if (FieldingAnimIsOneOf(engineGetPlayerAnimation(psEngine, iBest, NULL),
                            {ANIM_BASIC07, ANIM_BASIC06, ANIM_BASIC16, ANIM_BASIC30})) {
        const RwV3d vAt = ManualGroundScene(psEngine, iBest);
        engineCreateNextAnimationControl(psEngine, iBest, 0.1f);
        engineQueueAnimation(psEngine, iBest, ANIM_FIELD21, AC_MIRROR | AC_PLAY,
                             FieldingQueueAngleFor(psEngine, iBest, PlayerCtrlAnimHeading(psEngine, iBest)), &vAt);
        engineQueueAnimationAligned(psEngine, iBest, ANIM_BASIC04D, kManualStanceFlags);
    }
    CursorAssign(iBest, pPad, CursorFollowActorHeading, NULL, NULL);
    if (iChaser > 0) {
        // The heading his queued moves would have ended on is read before the reset, so the old
        // chaser stops facing the way he was going.
        const float fEnd = engineGetQueuedEndHeading(psEngine, iChaser);
        const RwV3d vAt = ManualGroundScene(psEngine, iChaser);
        engineResetAnimationControl(psEngine, iChaser);
        engineQueueAnimation(psEngine, iChaser, ANIM_BASIC17_USER, AC_PLAY, fEnd, &vAt);
        engineQueueAnimation(psEngine, iChaser, ANIM_BASIC04B, kManualStanceFlags, 0.0f, NULL);
    }
}

}  // namespace

void ManualInitForMatch(void)
{
    g_bHumanHoldsBall = 0;
    g_rManualStepTime = 999.9f;
    g_rPickupReach = 0.8f;
    s_iManualEnd = MANUAL_END_NONE;
    s_iHandBone = FIELD_BONE_LEFT_HAND;
    // The chasers' smoothed velocities: a fielder standing near where one of the last
    // match's stopped would start his first chase with that run's speed.
    s_vBowlerVel = s_vBowlerLastPos = RwV3d{0.0f, 0.0f, 0.0f};
    if (g_psGame != NULL)
        for (S_Fielder& sFielder : g_psGame->fielder)
            sFielder.vManualVel = sFielder.vManualLastPos = RwV3d{0.0f, 0.0f, 0.0f};
}

// Call once per frame, since it advances the fielding clock itself. fSeconds is used only for the
// velocity estimate.
void FieldingManualUpdate(float fSeconds)
{
    S_Field* f = g_psField;
    if (f == NULL || g_psGame == NULL)
        return;
    // 1. The human's fielder, then the clock.
    PlayerCtrlFieldingUpdate();
    FieldingAdvanceFieldingTime();
    const float T = f->rFieldingTime;
    // 2. The stumps points of the two ends.
    const float fZDir = static_cast<float>(g_psGame->iZDir);
    const RwV3d K = {0.0f, 0.0f, kManualStumpsZ * fZDir};
    const RwV3d B = {0.0f, 0.0f, -kManualStumpsZ * fZDir};
    const int iChaser = FieldingGetActiveFielder();

    // 3. Velocity estimate and the aim value beside it.
    RwV3d vAim;
    // The current aim point is fetched first because point and value are stored together. Setting
    // only the value would otherwise lose the point.
    FieldingGetThrowAimPoint(&vAim);
    if (iChaser > 0) {
        RwV3d *pvVel, *pvLast;
        VelocityRecord(iChaser, &pvVel, &pvLast);
        const RwV3d v = *pvVel;
        // The value is 0.12 times the speed, taken from the velocity as it stood before this
        // frame's estimate. A run of 5 m/s gives 0.6, above the 0.5 at which PlayerCtrlThrow
        // leaves its slow-moving throw.
        FieldingSetThrowAim(&vAim, Length(RwV3d{10.0f * kAimStep * v.x, 10.0f * kAimStep * v.y, 10.0f * kAimStep * v.z}));
        EstimateVelocity(iChaser, fSeconds);
    }

    // 4. Where the chaser's path meets the ball's.
    bool bFound = false;
    if (!f->bFielded && !f->bFour && !f->bSix && T > 0.05f) {
        bFound = FindPickupPoint(iChaser, &vAim);
        if (bFound)
            FieldingSetThrowAim(&vAim, FieldingGetThrowAimValue());
    }

    // 5. A throw was made and the batsmen go again: the chase is re-timed. Else the pick-up.
    const int iPhase = BallGetPhase();
    if (f->bWaitForRun) {
        f->rPickupTime = ThrowFrameTime(f->iRecoverAnim);
        // Counted in whole seconds at 50 frames each, so T = 3.7 gives 150.
        f->iInterceptFrames = 50 * static_cast<int>(floorf(T));
        f->rCatchMoment = FieldingGetInterceptTime() - 0.1f;
        f->InterceptDifference = 1.0f;
        f->bWaitForRun = 0;
        g_bHumanHoldsBall = 0;
        g_aiStumpEndState[FIELD_SLOT_KEEPER] = 4;
        g_aiStumpEndState[FIELD_SLOT_BOWLER] = 4;
        LogPrintf("\n\n\n ZAP rKeepBowlThrowToCatchTim %.2f THROWTime %.2f   TotalThrow %.2f \n",
                  static_cast<double>(f->rKeepBowlThrowToCatchTim), static_cast<double>(f->rPickupTime),
                  static_cast<double>(f->totalThrow));
    } else if (iPhase != BP_KEEPERHELD && iPhase != BP_ATSTUMPS && iPhase != BP_RETURNED && bFound && !f->bFielded &&
               !f->bPickupStarted) {
        // The aim point was stored just above, and PlayerCtrlPickUp reads it back. This call also
        // changes the phase, which is why the next step asks for it again and does not use iPhase.
        StartPickup(f, T);
    }

    // 6. The ball reaches the hand.
    if (f->bPickupStarted && T > g_rManualStepTime && BallGetPhase() != BP_KEEPERHELD &&
        BallGetPhase() != BP_ATSTUMPS && iChaser > 0)
        CompletePickup(f, iChaser);

    // 7. Holding the ball: to the stumps by hand, or a throw button.
    if (f->bFielded && !f->bManualThrowPending && !f->bRunToStumps && iChaser > 0 && HoldingBall(f, iChaser, T, K, B))
        return;

    // 8. to 10.
    if (iChaser > 0)
        WicketByHand(f, iChaser, T);
    // Runs without a check on the chaser, as the pending flag decides alone. In the frame of a
    // button press it normally finds the release time still ahead.
    ReleaseThrow(f, iChaser, T);
    SwitchFielder(f, iChaser);
}

void PlayerCtrlPickUp(void)
{
    S_GameEngine* psEngine = ManualEngine();
    const int i = ManualHumanSlot();
    if (psEngine == NULL || i <= 0)
        return;
    RwV3d vAim;
    FieldingGetThrowAimPoint(&vAim);
    const RwV3d vFielder = FieldingPlayerPosMetres(i);
    const RwV3d vBall = psEngine->Ball.vPos;
    const RwV3d vMiddle = {0.0f, 0.0f, 0.0f};
    // 1. Which way he turns from the ball's line.
    const float fTurn = AngleWrapDegrees(-FieldingTurnAngle(&vFielder, &vBall, &vMiddle)) * kManualDegToRad;
    const int iCode = FieldingSetRunDirection(fTurn);
    PlayerCtrlReleaseFaceLock();
    PlayerCtrlSetState(PLYR_PICKUP);
    // 2. The hand.
    const bool bMirror = iCode == DIR_RF || iCode == DIR_RFF || iCode == DIR_RBF || iCode == DIR_BR || iCode == DIR_FR;
    const int iMirror = bMirror ? kManualMirror : 0;
    PlayerCtrlSetMirror(iMirror);
    s_iHandBone = bMirror ? FIELD_BONE_RIGHT_HAND : FIELD_BONE_LEFT_HAND;
    // 3. The animation.
    const float fSpeed = Length(psEngine->Ball.vVel);
    // Also the choice for any direction code the switch does not name.
    int iAnim = ANIM_FIELD09;
    switch (iCode) {
    case DIR_FR: case DIR_RFF: case DIR_FL: case DIR_LFF: iAnim = fSpeed > 10.0f ? ANIM_FIELD08 : ANIM_FIELD09; break;
    case DIR_RF: case DIR_LF: iAnim = ANIM_FIELD12; break;
    case DIR_RBF: case DIR_LBF: iAnim = ANIM_FIELD02; break;
    case DIR_BR: case DIR_BL: iAnim = ANIM_FIELD01D; break;
    default: break;
    }
    // A slow ball gets the plain pick-up except when the fielder is turning back. With DIR_RF a
    // ball at 4 m/s plays ANIM_FIELD09, and one at 6 m/s plays ANIM_FIELD12.
    if (fSpeed < 5.1f && iCode != DIR_LBF && iCode != DIR_RBF && iCode != DIR_BL && iCode != DIR_BR)
        iAnim = ANIM_FIELD09;
    // 4. Facing the ball, where he stands.
    const RwV3d vAt = ManualGroundScene(psEngine, i);
    engineResetAnimationControl(psEngine, i);
    engineQueueAnimation(psEngine, i, iAnim, iMirror | AC_PLAY, FieldingHeadingDegrees(&vFielder, &vBall), &vAt);
    if (iAnim == ANIM_FIELD01D)
        engineQueueAnimationAligned(psEngine, i, ANIM_BASIC16, AC_PLAY);
    // 5. The hand's timing.
    float t = 0.833f;
    // Seconds into the animation at which the hand is at the ball. They must match the animations,
    // or the hand closes before or after the ball arrives.
    switch (iAnim) {
    case ANIM_FIELD12: t = 1.22f; break;
    case ANIM_FIELD02: t = 1.233f; break;
    case ANIM_FIELD08: t = 1.12f; break;
    default: break;
    }
    if (iAnim == ANIM_FIELD01D) {
        t = kFastPickupReach;
        g_rPickupReach = kFastPickupReach;
        engineSetAnimationSpeed(psEngine, i, 1.0f);
    } else {
        // Plays the animation so that its taking moment falls when the ball arrives. For
        // ANIM_FIELD12 that is 1.22 / 0.8 = 1.525 times normal speed.
        engineSetAnimationSpeed(psEngine, i, t / g_rPickupReach);
    }
    // 6. Hand and ball meet at the aim point.
    const RwV3d vAimScene = Scene(vAim);
    // The hand target is in scene units, while the ball's path below takes the same point in
    // metres.
    engineMoveBoneToTargetTracked(psEngine, i, s_iHandBone, vAimScene.x, vAimScene.y, vAimScene.z, 0.0f, t);
    BallStartThrowPath(&psEngine->Ball, g_rPickupReach, NULL, &vAim);
    engineQueueAnimationAligned(psEngine, i, ANIM_BASIC16, iMirror | AC_CYCLE);
}

void PlayerCtrlRunOutByHand(void)
{
    S_GameEngine* psEngine = ManualEngine();
    const int i = ManualHumanSlot();
    if (psEngine == NULL || i <= 0 || g_psField == NULL)
        return;
    PlayerCtrlSetState(PLYR_WICKET | PLYR_PICKUP);
    // The hand that already holds the ball breaks the wicket, and the animation is mirrored to
    // suit the right one.
    const bool bRightHand = BallGetHolderHand() == 0;
    const int iBone = bRightHand ? FIELD_BONE_RIGHT_HAND : FIELD_BONE_LEFT_HAND;
    const int iMirror = bRightHand ? kManualMirror : 0;
    PlayerCtrlSetMirror(iMirror);
    const RwV3d vAt = ManualGroundScene(psEngine, i);
    const float fHeading = PlayerCtrlAnimHeading(psEngine, i);
    engineResetAnimationControl(psEngine, i);
    engineQueueAnimation(psEngine, i, ANIM_FIELD10A, iMirror | AC_PLAY, fHeading, &vAt);
    PlayerCtrlSetSlotOff(0);
    PlayerCtrlSetSlotOff(1);
    engineQueueAnimationAligned(psEngine, i, ANIM_BASIC16, AC_CYCLE);
    const RwV3d p = FieldingPlayerPosMetres(i);
    // The hand aims 5 cm to the fielder's own side of the middle, at the end the throw target lies
    // in. A target z of -10.1 gives bails at -10.06.
    const RwV3d vBails = {p.x >= 0.0f ? 0.05f : -0.05f, kBailsHeight, g_psField->vThrowTarget.z >= 0.0f ? kBailsZ : -kBailsZ};
    const RwV3d v = Scene(vBails);
    engineMoveBoneToTargetTracked(psEngine, i, iBone, v.x, v.y, v.z, 0.0f, 0.35f);
}

void PlayerCtrlThrow(int iCode)
{
    S_GameEngine* psEngine = ManualEngine();
    const int i = ManualHumanSlot();
    if (psEngine == NULL || i <= 0 || g_psField == NULL)
        return;
    PlayerCtrlSetState(PLYR_THROW);
    const float fHeading = PlayerCtrlAnimHeading(psEngine, i);
    engineResetAnimationControl(psEngine, i);
    int iAnim, iMirror = PlayerCtrlGetMirror();
    bool bShort = false;
    const RwV3d p = FieldingPlayerPosMetres(i);
    switch (iCode) {
    case 18: case 19: case 20: case 21: case 50: case 52: {
        // 50 and 18 are DIR_LBF and DIR_BL, which the pick-up played unmirrored. The throw mirrors
        // them and leaves DIR_RBF and DIR_BR plain, so the ball changes hands and the holder has
        // to be set again.
        const bool bLeft = iCode == 50 || iCode == 18;
        iAnim = ANIM_FIELD40;
        iMirror = bLeft ? kManualMirror : 0;
        BallSetHolder(i, bLeft ? 0 : 1);
        break;
    }
    case DIR_LF: iAnim = ANIM_FIELD39; iMirror = 0; break;
    case DIR_RF: iAnim = ANIM_FIELD39; iMirror = kManualMirror; break;
    default:
        // As the frame update stores it, a value of 0.5 is a run of about 4.2 m/s. At or below
        // that he throws from near standing, and above it the distance to the target decides, with
        // 20 m as the limit for the short throw.
        if (FieldingGetThrowAimValue() <= 0.5f) {
            iAnim = ANIM_FIELD15;
        } else if (ManualGroundDistance(p, g_psField->vThrowTarget) < 20.0f) {
            iAnim = ANIM_FIELD10A;
            bShort = true;
        } else {
            iAnim = ANIM_FIELD09A;
        }
        break;
    }
    PlayerCtrlSetMirror(iMirror);
    const RwV3d vAt = ManualGroundScene(psEngine, i);
    engineQueueAnimation(psEngine, i, iAnim, iMirror | AC_PLAY, fHeading, &vAt);
    if (bShort) {
        engineQueueAnimationAligned(psEngine, i, ANIM_FIELD21, iMirror | AC_PLAY);
        engineQueueAnimationAligned(psEngine, i, ANIM_MILL02, iMirror | AC_PLAY);
        engineQueueAnimationAligned(psEngine, i, ANIM_MILL02A, iMirror | AC_PLAY);
    }
    // Recorded so that the throw moment of this animation can be looked up in the timing table.
    // Each throw chosen above therefore needs a row with a release time.
    FieldingSetRecoverAnim(iAnim);
    engineQueueAnimationAligned(psEngine, i, ANIM_BASIC16, AC_CYCLE);
    PlayerCtrlReleaseFaceLock();
}
