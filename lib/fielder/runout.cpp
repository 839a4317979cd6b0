// Run-outs at the stumps: for each end, the keeper's (12) and the bowler's (2), a small state
// machine sends the receiver to his stumps, prepares his take of the throw by how far he
// has to go, puts the ball in his hands, moves his hand onto the stumps, breaks the wicket
// and judges the two batsmen against the end the ball is at. The scorer turns the cleared
// safe flags into the run-out at the end of the ball.

#include <cmath>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/umpire/umpire.h"
#include "lib/overlay/overlay.h"
#include "lib/scene/scene.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/pad/pad.h"
#include "lib/system/timer/timer.h"
#include "lib/wicket/wicket.h"

// Steps one state machine per stump end, kept in g_aiStumpEndState, each time
// FieldingStumpEndRunOut is called for that end. The usual path is 0 or 2 (waiting for the
// keeper's own take to finish), 3 (men sent), 4 (throw awaited), 5 (ball in hand), 6 (hand on its
// way), 7 (break and judgement), then back through 6 to 1, from which a late run can start 7
// again. State 8 has no case, so an end rests there. The end states are separate, but the globals
// below, the S_Field record and sFielding are shared, so what one end writes the other reads.
int g_bStumpsManned;
int g_bReceiverPrepared;
int g_iStumpTakeAnim = -1;
// Lead-in clip played before the take. Its readers test for 1 to 999, so both -1 (none chosen) and
// kBatsmenHome (-4) mean that the take starts straight away.
int g_iStumpPreAnim = -1;
// Allows one break attempt: StartBreak clears it, and it stays clear until FieldingRunOutClearBall
// sets it again.
int g_bStumpBreakAllowed = 1;
int g_bThrowDeflected;
int g_bThrowGuided;
// Seconds by which the ball is put in the hand ahead of its arrival. Together with the 0.02 in
// ThrowOnItsWay and no arrival clip, the take comes 0.085 s early.
float g_rTakeTimeOffset = 0.065f;
int g_iArrivalAnim;
float g_rArrivalTakeTime;

namespace {

// Metres along z from the middle of the pitch. The keeper's point lies 0.79 behind his stumps,
// while the bowler's lies 0.41 on the pitch side of his.
constexpr float kStumpZ = 10.06f;
constexpr float kKeeperPointZ = 10.85f;
constexpr float kBowlerPointZ = 9.65f;
constexpr float kNobodyAtStumps = 4.8f;
constexpr float kHandNear = 1.75f;
constexpr int kStumpPreTake = ANIM_REPOSF3;
constexpr int kBatsmenHome = -4;
constexpr int kAudioRunOut = 91;
constexpr int kAudioCloseCall = 96;
constexpr int kAudioBothSafe = 95;
constexpr int kRunOutAudioKeeperTake = 120;
constexpr int kAudioBowlerTake = 75;
constexpr int kAudioGuided = 160;
constexpr int kRumbleTake = 5;
constexpr int kRumbleBreak = 6;

// The take has started at the break (state 7 waits a call after it).
int s_bTakeStarted;

S_GameEngine* RunOutEngine(void)
{
    return g_psFieldEngine != NULL ? g_psFieldEngine : theGameEngine();
}

// Sign that mirrors both ends when the batting direction flips. A missing game or an iZDir of zero
// counts as +z.
float RunOutZDir(void)
{
    return g_psGame != NULL && g_psGame->iZDir < 0 ? -1.0f : 1.0f;
}

bool RunOutRunning(void)
{
    return Rbw1GetState() != 0 || Rbw2GetState() != 0;
}

// An animation without a timing record gives 0, so sums built on this fall back to the clip's
// start instead of failing.
float Timing(int iAnim)
{
    const S_FieldingAnimTiming* psTiming = FieldingGetAnimTiming(iAnim);
    return psTiming != NULL ? psTiming->rCatchTime : 0.0f;
}

float Dur(S_GameEngine* psEngine, int iAnim)
{
    return engineGetAnimationDuration(psEngine, iAnim);
}

S_Pad* RunOutFielderPad(void)
{
    return g_psGame != NULL ? g_psGame->apControllerPads[CONTROLLER_FIELDER] : NULL;
}

float RunOutGroundDistance(const RwV3d& a, const RwV3d& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return sqrtf(dx * dx + dz * dz);
}

// The end's stumps and the receiver's standing point there (metres).
float StumpsZ(int iEnd)
{
    return (iEnd == FIELD_SLOT_KEEPER ? kStumpZ : -kStumpZ) * RunOutZDir();
}

RwV3d StandingPoint(int iEnd)
{
    return RwV3d{0.0f, 0.0f, (iEnd == FIELD_SLOT_KEEPER ? kKeeperPointZ : -kBowlerPointZ) * RunOutZDir()};
}

S_Wicket* EndWicket(int iEnd)
{
    return StumpsZ(iEnd) > 0.0f ? WicketGetPosZEnd() : WicketGetNegZEnd();
}

void StandReceiver(S_GameEngine* psEngine, int iEnd)
{
    engineCreateNextAnimationControl(psEngine, iEnd, 0.02f);
    engineQueueAnimation(psEngine, iEnd, ANIM_BASIC04C, AC_PLAY, 0.0f, NULL);
    engineQueueAnimation(psEngine, iEnd, ANIM_BASIC04D, AC_CYCLE, 0.0f, NULL);
}

// A batsman whose run state is 0 never counts as out of his ground here, wherever he stands, so a
// break is not started for a man who is not running.
bool OutOfGround(const S_Batsman* psBatsman, int iRunState)
{
    return psBatsman != NULL && iRunState != 0 && !BatsmanIsInGround(psBatsman, psBatsman->cEnd);
}

bool EitherOutOfGround(void)
{
    return OutOfGround(BatsmanGetStriker(), Rbw1GetState()) || OutOfGround(BatsmanGetNonStriker(), Rbw2GetState());
}

// These flags make steps of the throw happen once. They are shared by both ends, so an end that
// enters state 4 later clears them for the other end too.
void ClearOneShots(void)
{
    g_bReceiverPrepared = 0;
    g_bThrowDeflected = 0;
    g_bThrowGuided = 0;
    s_bTakeStarted = 0;
}

// ---------------------------------------------------------------------------------------
// The states

void SendReceivers(S_Field* f, int iEnd)
{
    const int iPhase = BallGetPhase();
    if (f->rFieldingTime > 1.3f && !g_bStumpsManned && (f->iThrowEnd > 0 || f->iThrowEnd == kThrowEndLocked) &&
        iPhase != BP_KEEPERHELD && !f->bCloseCatchPlay) {
        ClearOneShots();
        if (!IgIsUserFieldingCameraActive()) {
            IgSetUserFieldingCamera(1);
            IgSetRunningOverlay(1);
            IgShowBowlingOverlays(nullptr);
        }
        const int iChaser = FieldingGetActiveFielder();
        if (iChaser != FIELD_SLOT_BOWLER && !f->bBowlerMayField)
            FieldingMoveBowlerToStumps();
        g_bStumpsManned = 1;
        // When the keeper is himself the chaser he cannot also be sent to his stumps, so a backup
        // is asked for, provided an earlier fielder is recorded.
        if (iChaser != FIELD_SLOT_KEEPER)
            FieldingMoveKeeperToStumps();
        else if (f->iLastFielder > 0)
            FieldingBackUpStumps();
        if (f->iThrowEnd == kThrowEndLocked) {
            LogPrintf("\n\n\n............No one is at the stumps...........\n\n\n\n");
            g_aiStumpEndState[iEnd] = 5;
            return;
        }
    }
    if (f->rFieldingTime > 0.01f && g_bStumpsManned && (f->iThrowEnd > 0 || f->iThrowEnd == kThrowEndLocked)) {
        ClearOneShots();
        g_aiStumpEndState[iEnd] = 4;
    }
}

// The receiver gets ready for the throw: stands down when nobody needs running out, else
// chooses his take by how far he is from his standing point.
void PrepareTake(S_Field* f, S_GameEngine* psEngine, int iEnd)
{
    g_bReceiverPrepared = 1;
    engineSetAnimationSpeed(psEngine, iEnd, 1.05f);
    // He stands down only if every sign of a run-out is missing: nobody running, no outer-ring
    // fielding, no manual fielding, and neither the catch nor the recovery clip among those
    // listed.
    const bool bStandDown = !RunOutRunning() && !g_bOuterRing && !f->bManualFielding &&
                            !FieldingAnimIsOneOf(f->iCatchAnim, {246, 361, 363, 362, 315, 312}) &&
                            f->iRecoverAnim != ANIM_FIELD10A;
    if (bStandDown) {
        LogPrintf("\n\nTHE CATCHER HAS DECIDED THATS IT IS OK TO STAND "
                  "UP....................................................\n\n\n");
        StandReceiver(psEngine, iEnd);
        g_iStumpTakeAnim = -1;
        // The -1 is a marker that ThrowOnItsWay tests: it stops both a second preparation and
        // TakeThrow, so a receiver who stood down is not handed the ball.
        f->rThrowTime = -1.0f;
        return;
    }
    if (KeeperTakeGetState() == KT_DONE && (f->iThrowEnd != kThrowEndLocked || f->bManualFielding))
        KeeperTakeSetState(KT_STANDUP_CHOOSE);
    if (!g_bNoRestart) {
        engineQueueAnimationAligned(psEngine, iEnd, ANIM_BASIC04C, AC_PLAY);
        engineQueueAnimationAligned(psEngine, iEnd, ANIM_BASIC04D, AC_CYCLE);
    }
    const float d = RunOutGroundDistance(FieldingPlayerPosMetres(iEnd), StandingPoint(iEnd));
    // More than 4.8 m from his point he is too far away to take the throw. Locking the throw end
    // makes ThrowOnItsWay return at once, both on the way out of this call and on later ones.
    // Under the manual toggle he tries anyway and gets the farthest band.
    if (d > kNobodyAtStumps && !FieldingIsManualToggled()) {
        StandReceiver(psEngine, iEnd);
        g_iStumpTakeAnim = -1;
        f->rThrowTime = -1.0f;
        f->iThrowEnd = kThrowEndLocked;
        return;
    }
    struct S_TakeBand {
        float fBeyond;
        int iTake;
        int iPre;
    };
    // Ordered from far to near, and the first limit exceeded wins. At 3.5 m he passes 4.3 and 3.8
    // and gets ANIM_KEEP39B without a lead-in; at 2 m he gets ANIM_KEEP39 after kStumpPreTake. The
    // last limit of -1 catches every remaining distance, since a distance is never negative.
    static const S_TakeBand kasBands[] = {{4.3f, ANIM_KEEP39C, kStumpPreTake},
                                          {3.8f, ANIM_KEEP39C, -1},
                                          {3.2f, ANIM_KEEP39B, -1},
                                          {1.4f, ANIM_KEEP39, kStumpPreTake},
                                          {-1.0f, ANIM_KEEP39A, -1}};
    for (const S_TakeBand& b : kasBands) {
        if (d > b.fBeyond) {
            g_iStumpTakeAnim = b.iTake;
            g_iStumpPreAnim = b.iPre;
            // Time from the start of the movement to the take: the whole lead-in, if there is one,
            // plus the catch moment inside the take clip. TakeThrow adds it to the clock.
            sFielding.rStumpSlipSlid = (b.iPre > 0 ? Dur(psEngine, b.iPre) : 0.0f) + Timing(b.iTake);
            break;
        }
    }
    engineSetAnimationSpeed(psEngine, iEnd, 2.0f);
}

// Under split control the receiver fumbles: the ball bounces off him and is fielded afresh.
void FumbleAtStumps(S_Field* f, S_GameEngine* psEngine, int iEnd)
{
    LogPrintf("\n\n\n\n\n THIS IS WHERE WE GET A LITTLE CRAZY    %d \n", iEnd);
    const int iOther = iEnd == FIELD_SLOT_BOWLER ? FIELD_SLOT_KEEPER : FIELD_SLOT_BOWLER;
    // The ball is booked to the other end's man before its release. Its ground speed is then
    // reversed at 28 percent, so 20 along z becomes -5.6, while the vertical speed is left as it
    // was.
    BallSetHolder(iOther, 0);
    BallReleaseFromHand();
    psEngine->Ball.vVel.x *= -0.28f;
    psEngine->Ball.vVel.z *= -0.28f;
    FieldingStandUpOldChaser();
    FieldingResetFielder();
    f->bFieldRestarted = 1;
    f->bDirectThrowRequest = 1;
    f->bRelaxedPickup = 0;
    f->bRunRestart = 0;
    g_bRefielding = 0;
    f->bWaitForRun = 0;
    // The fielder reset clears both ends; this end keeps waiting for the next throw.
    g_aiStumpEndState[iEnd] = 4;
}

void TakeThrow(S_Field* f, S_GameEngine* psEngine, int iEnd)
{
    LogPrintf("------------------------------> PUT IT IN HIS HAD BOY\n");
    LogPrintf(g_psGame->iZDir > 0 ? "\x1b[42m batting towards +z \x1b[0m\n" : "\x1b[41m batting towards -z \x1b[0m\n");
    if (f->iThrowEnd == kThrowEndLocked) {
        g_aiStumpEndState[iEnd] = 5;
        return;
    }
    if (RbwIsSplitControl() && FieldingCheckThrowEnd() && !f->bManualFielding) {
        FumbleAtStumps(f, psEngine, iEnd);
        return;
    }
    f->bCloseCatchPlay = 1;
    // Provisional moment for the break. StartBreak replaces it with one worked out from the clips
    // it really queues.
    sFielding.rStumpTim = f->rFieldingTime + sFielding.rStumpSlipSlid;
    // This has to come before BallSetHolder: the pad shakes only if nobody held the ball until
    // now, and afterwards the holder is this receiver.
    if (BallGetHolder() < 0)
        RumbleEvent(RunOutFielderPad(), kRumbleTake);
    LogPrintf("\n\n\n FIRE UP HERE THE STUMP TIME---------------------  g_psField->rFieldingTime %.2f + "
              "sFielding.rStumpSlipSlid %.2f is:::  sFielding.rStumpTim %.2f\n",
              f->rFieldingTime, sFielding.rStumpSlipSlid, sFielding.rStumpTim);
    BallSetHolder(iEnd, 1);
    BallSetFielded();
    GameAudioEvent(iEnd == FIELD_SLOT_KEEPER ? kRunOutAudioKeeperTake : kAudioBowlerTake);
    g_aiStumpEndState[iEnd] = 5;
}

// A throw ending near the stumps: knocked down when it comes at him from behind, else
// guided into his hand.
void NoRestartArrival(S_Field* f, S_GameEngine* psEngine, int iEnd)
{
    S_Ball& rBall = psEngine->Ball;
    const RwV3d vAt = FieldingPlayerPosMetres(iEnd);
    const RwV3d vTo = {vAt.x - rBall.vPos.x, vAt.y - rBall.vPos.y, vAt.z - rBall.vPos.z};
    const RwV3d& v = rBall.vVel;
    const float fLengths = sqrtf(v.x * v.x + v.y * v.y + v.z * v.z) * sqrtf(vTo.x * vTo.x + vTo.y * vTo.y + vTo.z * vTo.z);
    float fAngle = 0.0f;
    // A ball at rest, or one exactly at the receiver, has no direction; the angle then stays 0 and
    // the knock-down is ruled out. The clamp is needed because rounding can push the cosine just
    // past 1, for which acosf gives NaN.
    if (fLengths > 0.0f) {
        float c = (v.x * vTo.x + v.y * vTo.y + v.z * vTo.z) / fLengths;
        c = c > 1.0f ? 1.0f : c < -1.0f ? -1.0f : c;
        fAngle = acosf(c);
    }
    const float T = f->rFieldingTime;
    // An angle above 1.5 radians, about 86 degrees, means the ball is no longer closing on him.
    // The knock-down may happen from half a second before the stump time onwards, and once.
    if (fAngle > 1.5f && f->rStumpTime - 0.5f <= T && !g_bThrowDeflected) {
        engineCreateNextAnimationControl(psEngine, iEnd, 0.1f);
        engineQueueAnimation(psEngine, iEnd, g_iArrivalAnim, AC_PLAY, 0.0f, NULL);
        engineQueueAnimation(psEngine, iEnd, ANIM_BASIC04C, AC_PLAY, 0.0f, NULL);
        engineQueueAnimation(psEngine, iEnd, ANIM_BASIC04D, AC_CYCLE, 0.0f, NULL);
        // v refers to the velocity being overwritten, so the new vector must be built whole before
        // it is assigned. A ball moving at 20 along z is left with -0.1 and drops at 2.
        rBall.vVel = RwV3d{v.x * 0.005f, -2.0f, v.z * -0.005f};
        g_bThrowDeflected = 1;
    } else if (f->rStumpTime + 0.3f <= T && !g_bThrowGuided) {
        const int iBone = f->iAnimFlags != 0 ? FIELD_BONE_RIGHT_HAND : FIELD_BONE_LEFT_HAND;
        // A take moment inside the last 0.3 s still gets a path of a frame or two.
        const float fAhead = fmaxf(g_rArrivalTakeTime - 0.3f, 0.05f);
        // The path is aimed at where the hand will be when the ball gets there, not where it is
        // now. With a take time of 0.5 the look-ahead is 0.2 s; with 0.32 it is raised to 0.05.
        // The same time is used for prediction and flight so that ball and hand meet. If no bone
        // matrix is returned, the receiver's position serves.
        const RwMatrix* pm = enginePredictBoneMatrix(psEngine, iEnd, iBone, fAhead);
        const RwV3d vHand = pm != NULL ? RwV3d{pm->pos.x * kFieldSceneToMetres, pm->pos.y * kFieldSceneToMetres,
                                               pm->pos.z * kFieldSceneToMetres}
                                       : vAt;
        BallFollowPath(&rBall, 0, 0.0f, NULL);
        BallStartThrowPath(&rBall, fAhead, NULL, &vHand);
        f->rStumpTime += (g_rArrivalTakeTime - 0.3f) + (Dur(psEngine, ANIM_BASIC04C) - 0.2f);
        GameAudioEvent(kAudioGuided);
        const int iChaser = FieldingGetActiveFielder();
        if (iChaser > 0)
            FieldingSetChaserAnimSpeed(psEngine, iChaser, 1.0f);
        g_bThrowGuided = 1;
    }
}

void ThrowOnItsWay(S_Field* f, S_GameEngine* psEngine, int iEnd)
{
    g_bStumpsManned = 1;
    if (f->bFour || f->bSix)
        FieldingAdvanceFieldingTime();
    // Only the end the throw is coming to takes it.
    if (f->iThrowEnd <= 0 || f->iThrowEnd != iEnd || f->bFour || f->bSix || f->bOnTheFull)
        return;
    // Arrival on the fielding clock. With 0.4, 2.5 and 3.0 as the three terms it is 4.0:
    // preparation may start at 3.45, and without an arrival clip the ball is taken from 3.915 on.
    const float fArrival = f->InterceptDifference * f->totalThrow + f->rKeepBowlThrowToCatchTim;
    const float T = f->rFieldingTime;
    if (T >= fArrival - 0.55f && f->rThrowTime > -1.0f && !f->bWaitForRun && !f->bRunToStumps && !g_bReceiverPrepared &&
        f->iRecoverAnim != -1) {
        PrepareTake(f, psEngine, iEnd);
        // PrepareTake may have locked the throw end, in which case this end no longer has a throw
        // to take.
        if (f->iThrowEnd != iEnd)
            return;
    }
    // Worked out afresh on each call, so an addition made by NoRestartArrival counts for the take
    // test of the same call and is then replaced.
    f->rStumpTime = fArrival;
    if (g_bNoRestart)
        NoRestartArrival(f, psEngine, iEnd);
    if (f->rStumpTime - g_rTakeTimeOffset + g_rArrivalTakeTime - 0.02f <= T && !f->bWaitForRun && !f->bRunToStumps &&
        f->rThrowTime != -1.0f)
        TakeThrow(f, psEngine, iEnd);
}

// Where the receiver's hand goes to break the wicket, and which bone leads.
int HandTarget(int iEnd, RwV3d* pvTarget)
{
    const RwV3d vAt = FieldingPlayerPosMetres(iEnd);
    RwV3d& t = *pvTarget;
    t = RwV3d{0.0f, 0.0f, StumpsZ(iEnd)};
    const bool bNearer = fabsf(vAt.z) < fabsf(t.z);
    const bool bNear = RunOutGroundDistance(vAt, t) < kHandNear;
    if (iEnd == FIELD_SLOT_BOWLER) {
        // With iZDir positive and a lead-in, the bowler's target is -10.06 + 0.02 - 0.055 =
        // -10.095; without a lead-in it is -10.115. With iZDir negative the lead-in case gives
        // 10.06 - 0.32 + 0.055 = 9.795.
        if (g_iStumpPreAnim >= 1 && g_iStumpPreAnim <= 999)
            t.z += t.z < 0.0f && g_psGame->iZDir > 0 ? 0.02f : -0.32f;
        if (t.z < 0.0f) {
            t.z -= 0.055f;
            LogPrintf(bNearer ? "\nBOWLER STUMP MOVE POINT 1\n" : "\nBOWLER STUMP MOVE POINT 2\n");
        } else {
            t.z += 0.055f;
            LogPrintf(bNearer ? "\nBOWLER STUMP MOVE POINT 3\n" : "\nBOWLER STUMP MOVE POINT 4\n");
        }
        if (bNear) {
            const float a = fabsf(vAt.x);
            // The sideways shift grows with his distance from the line and goes to the side away
            // from him: at x = 1.0 the target moves to -0.125.
            const float fMove = a > 1.55f ? 0.15f : a > 0.9f ? 0.125f : a > 0.2f ? 0.1f : 0.0f;
            t.x += vAt.x > 0.0f ? -fMove : fMove;
            LogPrintf("~~~????~~~~ DISTANCE BETWEEN KEEPER AND STUMPS IS LESS THAN 1.5 METERS\n");
        } else {
            LogPrintf("1`1111111 DISTANCE BETWEEN KEEPER AND STUMPS IS BIGGER THAN 1.5 METERS\n");
        }
        return BallGetHolderHand() ? FIELD_BONE_LEFT_HAND : FIELD_BONE_RIGHT_HAND;
    }
    if (t.z < 0.0f) {
        t.z += bNearer ? 0.2f : -0.25f;
        LogPrintf(bNearer ? "\nKEEP STUMP MOVE POINT 1\n" : "\nKEEP STUMP MOVE POINT 2\n");
    } else {
        t.z += bNearer ? 0.25f : -0.25f;
        LogPrintf(bNearer ? "\nKEEP STUMP MOVE POINT 3\n" : "\nKEEP STUMP MOVE POINT 4\n");
    }
    if (bNear) {
        const float z = vAt.z;
        // Moves the target in steps towards the keeper's own z. The wide tests must come first, or
        // the 0.05 ones would catch their cases. A keeper at 10.85 on the line has a target of
        // 9.81 after the shift above; he is more than 0.25 beyond it, so it becomes 10.31. Within
        // 0.05 his own z is used.
        t.z = z > t.z + 0.25f   ? t.z + 0.5f
              : z < t.z - 0.25f ? t.z - 0.5f
              : z > t.z + 0.05f ? t.z + 0.25f
              : z < t.z - 0.05f ? t.z - 0.25f
                                : z;
        const float a = fabsf(vAt.x);
        // Pulls the target in from his x towards the line: from x = 1.0 by 0.625, giving 0.375.
        // Each amount is no larger than the lower limit of its band, so the target cannot cross to
        // the other side.
        const float fLess = a > 1.25f ? 0.95f : a > 0.9f ? 0.625f : a > 0.2f ? 0.2f : 0.0f;
        t.x = vAt.x > 0.0f ? vAt.x - fLess : vAt.x + fLess;
        LogPrintf("~~~!!!!!~~~~ DISTANCE BETWEEN KEEPER AND STUMPS IS LESS THAN 1.5 METERS\n");
    } else {
        LogPrintf("2222222222222222222222 DISTANCE BETWEEN KEEPER AND STUMPS IS BIGGER THAN 1.5 METERS\n");
    }
    return 0;
}

// Restarts the receiver's animation from where he stands, turned to the stumps, and works out two
// times from the clips: fMove, how long the hand takes to reach its target, and rStumpTim, before
// which BreakAndJudge will not break the wicket.
void StartBreak(S_Field* f, S_GameEngine* psEngine, int iEnd)
{
    const RwV3d vAt = FieldingPlayerPosMetres(iEnd);
    const RwV3d vStumps = {0.0f, 0.0f, StumpsZ(iEnd)};
    engineResetAnimationControl(psEngine, iEnd);
    const float fFace = FieldingHeadingDegrees(&vAt, &vStumps);
    const RwV3d vStart = *engineGetPlayerPosition(psEngine, iEnd);
    // Without a prepared take the default is stored in the global, not just used here, because
    // states 6 and 7 test for a value above 0.
    if (g_iStumpTakeAnim <= 0)
        g_iStumpTakeAnim = ANIM_KEEP39;
    const int iFlags = f->iCloseCatchAnimFlags + AC_PLAY;
    float fMove;
    if (g_iStumpPreAnim >= 1 && g_iStumpPreAnim <= 999 && f->iThrowEnd > 0) {
        engineQueueAnimation(psEngine, iEnd, g_iStumpPreAnim, iFlags, fFace, &vStart);
        engineQueueAnimationAligned(psEngine, iEnd, g_iStumpTakeAnim, iFlags);
        const float fPre = Dur(psEngine, g_iStumpPreAnim);
        // With a lead-in of 0.4 and a catch moment of 0.6 the hand moves for 1.3 s and the break
        // may come after 0.5 s. Without the lead-in the same take gives 0.45 and 0.36.
        fMove = Timing(g_iStumpTakeAnim) + fPre + 0.3f;
        sFielding.rStumpTim = f->rFieldingTime + Timing(g_iStumpTakeAnim) + fPre - 0.5f;
    } else {
        engineQueueAnimation(psEngine, iEnd, g_iStumpTakeAnim, iFlags, fFace, &vStart);
        fMove = Timing(g_iStumpTakeAnim) - 0.15f;
        sFielding.rStumpTim = f->rFieldingTime + Timing(g_iStumpTakeAnim) - 0.24f;
    }
    g_bStumpBreakAllowed = 0;
    engineQueueAnimationAligned(psEngine, iEnd, ANIM_BASIC04D, AC_CYCLE);
    engineSetAnimationSpeed(psEngine, iEnd, 1.4f);
    RwV3d vTarget;
    const int iBone = HandTarget(iEnd, &vTarget);
    engineMoveBoneToTarget(psEngine, iEnd, iBone, vTarget.x * kFieldMetresToScene, 0.0f, vTarget.z * kFieldMetresToScene,
                           0.0f, fMove);
    g_aiStumpEndState[iEnd] = 6;
}

void HoldingAtStumps(S_Field* f, S_GameEngine* psEngine, int iEnd)
{
    // With the throw end locked and no manual fielding there is nothing to break, so the end goes
    // to the resting state 8. The throw kind changes just the log line.
    if (f->iThrowEnd == kThrowEndLocked && !f->bManualFielding) {
        if (f->iThrowKind == 80 || f->iThrowKind == 10)
            LogPrintf("-------------------------------------------   !!! --------      IMPROPER THROW TYPE 111 \n");
        else if (f->iThrowKind == 90 || f->iThrowKind == 11)
            LogPrintf("------------------------------------------ !!! ------------------ IMPROPER THROW TYPE 222\n");
        g_aiStumpEndState[iEnd] = 8;
        return;
    }
    if (f->bFour || f->bSix || f->bOnTheFull || f->iThrowEnd <= 0)
        return;
    if (!(f->rStumpTime + 0.2f <= f->rFieldingTime))
        return;
    f->bCloseCatchPlay = 1;
    // This phase is one that FieldingBlocksRun looks at, where it counts towards holding the
    // batsmen back.
    BallSetPhase(BP_ATSTUMPS);
    // The break starts only while a runner is out of his ground and no break has been tried.
    // Otherwise the receiver keeps the ball in state 1, and the entry function moves him to 7 if
    // there is running with the wicket still up.
    if (RunOutRunning() && EitherOutOfGround() && g_bStumpBreakAllowed) {
        StartBreak(f, psEngine, iEnd);
        return;
    }
    LogPrintf(" GOINK GOINK TCH THE BALL   \n");
    if (RunOutRunning() && g_bBatsman1Safe && g_bBatsman2Safe)
        g_iStumpPreAnim = kBatsmenHome;
    g_aiStumpEndState[iEnd] = 1;
}

void HandOnStumps(S_Field* f, S_GameEngine* psEngine, int iEnd)
{
    if (!RunOutRunning())
        return;
    // While the wicket stands, this state passes control on to 7. BreakAndJudge returns here
    // afterwards, and with the wicket down the receiver is stood up again once a second has passed
    // since rStumpTim.
    if (!g_bWicketDown) {
        if (f->bCloseCatchPlay)
            g_aiStumpEndState[iEnd] = 7;
        return;
    }
    if (f->iThrowEnd > 0 && g_iStumpTakeAnim > 0 && sFielding.rStumpTim + 1.0f <= f->rFieldingTime) {
        LogPrintf("\n\n\n\033[45m IN THE STAND UP CATCHER ZONE!!!!! \033[0m\n");
        engineQueueAnimationAligned(psEngine, iEnd, ANIM_BASIC04C, AC_PLAY);
        engineQueueAnimationAligned(psEngine, iEnd, ANIM_BASIC04D, AC_CYCLE);
        g_aiStumpEndState[iEnd] = 1;
    }
}

// One batsman against the end the ball is at (1 for z > 0, 2 otherwise).
void JudgeAtBreak(S_Field* f, const S_Batsman* psBatsman, int iSlot, int* pbSafe, float fBallZ, int iBallEnd)
{
    if (psBatsman == NULL)
        return;
    const float fSide = fBallZ > 0.0f ? 1.0f : -1.0f;
    // Being in his ground settles it as safe. The close-call steps follow only if he is on the
    // ball's side of the middle, since the break at the other end did not concern him.
    if (BatsmanIsInGround(psBatsman, psBatsman->cEnd)) {
        *pbSafe = 1;
        const float z = FieldingPlayerPosMetres(iSlot).z;
        if ((z > 0.0f) == (fBallZ > 0.0f)) {
            UmpireSetReplaySide(fSide);
            UmpireMarkWicketTime();
            FieldingJudgeRunOutCloseness(iSlot);
            GameAudioEvent(kAudioCloseCall);
            if (iSlot == FIELD_SLOT_NONSTRIKER)
                UmpireStartReplayCountdown(1.0f);
        }
        return;
    }
    // A batsman already given out is not judged again, and one who belongs to the other end cannot
    // be out at this break. With the ball at z = -9.9, only a man whose cEnd is the minus end can
    // lose his flag.
    if (!*pbSafe || psBatsman->cEnd != iBallEnd)
        return;
    const RwV3d v1 = FieldingPlayerPosMetres(FIELD_SLOT_STRIKER);
    const RwV3d v2 = FieldingPlayerPosMetres(FIELD_SLOT_NONSTRIKER);
    LogPrintf("----------------------------------------------------------------------------------------------- "
              "%.2f %.2f\n",
              v1.x, v1.z);
    LogPrintf("----------------------------------------------------------------------------------------------- "
              "%.2f %.2f\n",
              v2.x, v2.z);
    LogPrintf(iSlot == FIELD_SLOT_STRIKER
                  ? "\n\n\n\n1 YOUR OUTA HERE~!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n\n\n\n"
                  : "\n\n\n\n2 YOUR OUTA HERE~!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n\n\n\n");
    *pbSafe = 0;
    UmpireSetReplaySide(fSide);
    UmpireMarkWicketTime();
    // A locked throw end has no arrival time of its own, so the moment of the break stands in for
    // it.
    if (f->iThrowEnd == kThrowEndLocked)
        f->rStumpTime = f->rFieldingTime;
    FieldingJudgeRunOutCloseness(iSlot);
    GameAudioEvent(kAudioRunOut);
    UmpireStartReplayCountdown(1.0f);
}

void BreakAndJudge(S_Field* f, S_GameEngine* psEngine, int iEnd)
{
    // The flag covers both wickets, so a break made elsewhere also ends this end's attempt.
    if (g_bWicketDown) {
        g_aiStumpEndState[iEnd] = 6;
        return;
    }
    if (g_iStumpTakeAnim > 0 && !s_bTakeStarted) {
        s_bTakeStarted = 1;
        return;
    }
    float fTime = 0.0f;
    const int iAnim = engineGetPlayerAnimation(psEngine, iEnd, &fTime);
    // Waits until a take clip is really playing and its break time has come. The range test relies
    // on the clips from ANIM_KEEP39A to ANIM_KEEP39C being consecutive in the enum.
    if (iAnim < ANIM_KEEP39A || iAnim > ANIM_KEEP39C || f->rFieldingTime < sFielding.rStumpTim)
        return;
    const float z = FieldingPlayerPosMetres(iEnd).z;
    const bool bFarSide = g_psGame->iZDir > 0 ? z >= 9.8f : z <= -9.8f;
    const RwV3d vDir = {0.0f, 0.0f, bFarSide ? 1.0f : -1.0f};
    WicketBreak(EndWicket(iEnd), RandomInt(0, 2), &vDir);
    g_bWicketDown = 1;
    RumbleEvent(RunOutFielderPad(), kRumbleBreak);
    const float fBallZ = psEngine->Ball.vPos.z;
    const int iBallEnd = fBallZ > 0.0f ? BATSMAN_END_PLUS_Z : BATSMAN_END_MINUS_Z;
    JudgeAtBreak(f, BatsmanGetStriker(), FIELD_SLOT_STRIKER, &g_bBatsman1Safe, fBallZ, iBallEnd);
    JudgeAtBreak(f, BatsmanGetNonStriker(), FIELD_SLOT_NONSTRIKER, &g_bBatsman2Safe, fBallZ, iBallEnd);
    if (RunOutRunning() && g_bBatsman1Safe && g_bBatsman2Safe)
        GameAudioEvent(kAudioBothSafe);
    g_aiStumpEndState[iEnd] = 6;
}

}  // namespace

// Puts the shared run-out globals back to their values for a new ball. It does not touch
// g_aiStumpEndState, which has to be cleared separately.
void FieldingRunOutClearBall(void)
{
    g_bStumpsManned = 0;
    g_iStumpTakeAnim = -1;
    g_iStumpPreAnim = -1;
    sFielding.rStumpSlipSlid = 0.0f;
    g_bStumpBreakAllowed = 1;
    g_rTakeTimeOffset = 0.065f;
    g_iArrivalAnim = 0;
    g_rArrivalTakeTime = 0.0f;
    ClearOneShots();
}

void FieldingStumpEndRunOut(int iEnd)
{
    S_Field* f = g_psField;
    S_GameEngine* psEngine = RunOutEngine();
    if (f == NULL || psEngine == NULL || g_psGame == NULL || (iEnd != FIELD_SLOT_KEEPER && iEnd != FIELD_SLOT_BOWLER))
        return;
    // A keeper who is chasing cannot receive at his own stumps, so the throw is turned to the
    // bowler's end on each call, unless it is locked or the fielding is manual.
    if (!f->bManualFielding && FieldingGetActiveFielder() == FIELD_SLOT_KEEPER && f->iThrowEnd != kThrowEndLocked) {
        f->iThrowEnd = FIELD_SLOT_BOWLER;
        f->iThrowKind = 11;
    }
    if (f->bKeeperSettled && !FieldingIsKeeperSettled()) {
        FieldingMoveKeeperToStumps();
        f->bKeeperSettled = 0;
    }
    // ThrowOnItsWay adds this take time to the arrival, so it must be set before the states run.
    // With no arrival animation the earlier values stay.
    if (g_iThrowArriveAnim != 0) {
        if (g_bNoRestart) {
            g_iArrivalAnim = ANIM_CATCH17;
            g_rArrivalTakeTime = Timing(ANIM_CATCH17);
        } else {
            g_rArrivalTakeTime = 0.0f;
        }
    }
    switch (g_aiStumpEndState[iEnd]) {
    case 0:
        if (f->iFieldingStage == 7 || f->iFieldingStage == FIELDING_FIELD)
            g_aiStumpEndState[iEnd] = 2;
        // Tested second on purpose of order: if the keeper's take is already done, this overrides
        // the 2 set above and the wait in that state is skipped.
        if (KeeperTakeGetState() == KT_DONE)
            g_aiStumpEndState[iEnd] = 3;
        break;
    case 1:
        if (RunOutRunning() && !g_bWicketDown)
            g_aiStumpEndState[iEnd] = 7;
        break;
    case 2:
        if (KeeperTakeGetState() == KT_DONE && BallGetPhase() != BP_KEEPERHELD)
            g_aiStumpEndState[iEnd] = 3;
        break;
    case 3:
        SendReceivers(f, iEnd);
        break;
    case 4:
        ThrowOnItsWay(f, psEngine, iEnd);
        break;
    case 5:
        HoldingAtStumps(f, psEngine, iEnd);
        break;
    case 6:
        HandOnStumps(f, psEngine, iEnd);
        break;
    case 7:
        BreakAndJudge(f, psEngine, iEnd);
        break;
    default:
        break;
    }
}
