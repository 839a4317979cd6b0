// What the chaser does once he has the ball: throw at once, hold it and wait to see whether
// the batsmen run, or throw late because they set off after all.

#include <cmath>
#include <initializer_list>

#include "lib/batsman/batsman.h"
#include "lib/fielder/fielder.h"
#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/timer/timer.h"

namespace {

// Degrees in one radian (180 / pi). It turns the answer of FieldingAngleToPoint into the heading
// that the animation queue is given.
constexpr float kTimingDegrees = 57.29578f;

// An animation without a timing entry answers 0, so a throw time built on it falls at the current
// fielding time.
float ThrowFrame(int iAnim)
{
    const S_FieldingAnimTiming* psTiming = FieldingGetAnimTiming(iAnim);
    return psTiming != NULL ? psTiming->rThrowFrame : 0.0f;
}

// Drops the height to 0, so an animation placed at this point starts on the ground. A slot without
// a position gives the origin.
RwV3d GroundPosition(S_GameEngine* psEngine, int iSlot)
{
    const RwV3d* pv = engineGetPlayerPosition(psEngine, iSlot);
    return pv != NULL ? RwV3d{pv->x, 0.0f, pv->z} : RwV3d{0.0f, 0.0f, 0.0f};
}

// The throw with the side-on release: played from where he stands, facing the keeper's end.
void QueueSideOnThrow(S_Field* f, S_GameEngine* psEngine, int iChaser, float Z)
{
    LogPrintf("AUTO THROW WITH FIELD 15 ???\n\n\n\n");
    // The frame offset is added to the running fielding clock: at 3.0 with a throw frame of 0.5,
    // the throw is due at 3.5.
    f->totalThrow = f->rFieldingTime + ThrowFrame(ANIM_FIELD15);
    // Z carries the playing direction, so the aim point lies at z = 9 when it is 1 and at z = -9
    // when it is -1.
    const RwV3d vTo = {0.1f, 0.1f, 9.0f * Z};
    const RwV3d vFrom = FieldingPlayerPosMetres(iChaser);
    const float h = FieldingHeadingDegrees(&vFrom, &vTo);
    engineResetAnimationControl(psEngine, iChaser);
    const RwV3d vAt = GroundPosition(psEngine, iChaser);
    engineQueueAnimation(psEngine, iChaser, ANIM_FIELD15, f->iAnimFlags | AC_PLAY, h, &vAt);
    FieldingSetChaserAnimSpeed(psEngine, iChaser, 1.0f);
    FieldingMoveBowlerToStumps();
    FieldingMoveKeeperToStumps();
}

}  // namespace

// Turns a player on the spot: the move has no displacement, just a turn spread over fSeconds. The
// angle is the one at the player between the intercept point and vPoint.
void FieldingFaceThrowTarget(int iSlot, RwV3d vPoint, float fSeconds)
{
    // Set ahead of the check below, so the trigger time is pushed far out even when there is no
    // field or engine and no turn is made.
    g_rBackUpTriggerTime = 100000000.0f;
    S_Field* f = g_psField;
    S_GameEngine* psEngine = g_psFieldEngine;
    if (f == NULL || psEngine == NULL)
        return;
    const RwV3d vAt = FieldingPlayerPosMetres(iSlot);
    float a = FieldingTurnAngle(&vAt, &f->vInterceptPoint, &vPoint);
    LogPrintf("\n\n\n\nAngle 3 after clamp for backup fielder to face ball: %.2f   \n", a);
    // Limits the turn to 40 either way: 75 becomes 40, -55 becomes -40, and 25 stays as it is.
    a = a > 40.0f ? 40.0f : a < -40.0f ? -40.0f : a;
    engineMovePlayerBy(psEngine, iSlot, 0.0f, 0.0f, a, fSeconds);
}

// Picks one of four courses: throw because the batsmen ran while he held the ball, do nothing yet,
// hold the ball, or throw now. The steps after the branches (throw arrival, closing animations,
// turn to the receiver) run whichever course was taken.
void FieldingThrowTiming(void)
{
    S_Field* f = g_psField;
    S_GameEngine* psEngine = g_psFieldEngine;
    // Drawn before the early returns, so a call uses up this random number even when the hold
    // branch, its one reader, is not reached.
    const int r = RandomInt(1, 9);
    g_bInsideOverride = 1;
    if (f == NULL || psEngine == NULL)
        return;
    const int iChaser = FieldingGetActiveFielder();
    // Slots of 0 and below are no chaser here. The same test guards the later uses of iChaser, so
    // without one the call gets no further than the throw arrival.
    if (iChaser > 0)
        engineStopPlayerMove(psEngine, iChaser);
    const CRICKETMATCH* psMatch = MatchGetRecord();
    // With a dismissal on record there is no throw to time: both times become -1 and nothing is
    // queued.
    if (psMatch != NULL && psMatch->m_ucDismissal != 0) {
        f->rPickupTime = -1.0f;
        f->totalThrow = -1.0f;
        return;
    }
    const float Z = g_psGame != NULL && g_psGame->iZDir < 0 ? -1.0f : 1.0f;
    const bool bRunning = Rbw1GetState() != 0 || Rbw2GetState() != 0;
    const int iFlags = f->iAnimFlags;
    // A run has started after the hold branch set bWaitForRun on an earlier call, so the late
    // throw is made now.
    if (f->bWaitForRun && f->bFielded && iChaser > 0 && bRunning) {
        f->iRecoverAnim = ANIM_FIELD14;
        LogPrintf("1 THROW   Time %.2f   ThrowTime %.2f\n", f->rFieldingTime, FieldingGetInterceptTime());
        // The bowler's end lies at -11 and the other at 11, both mirrored by Z: the bowler's end
        // with Z = -1 comes out at 11.
        const RwV3d vEnd = {0.0f, 0.0f, (f->iThrowEnd == FIELD_SLOT_BOWLER ? -11.0f : 11.0f) * Z};
        const float fAngle = FieldingAngleToPoint(iChaser, &vEnd) * kTimingDegrees;
        engineResetAnimationControl(psEngine, iChaser);
        const RwV3d vAt = GroundPosition(psEngine, iChaser);
        engineQueueAnimation(psEngine, iChaser, ANIM_FIELD14, iFlags | AC_PLAY, fAngle, &vAt);
        // The two follow-ups carry no position and a heading of 0; the throw queued before them is
        // the one that sets both. The last one cycles.
        engineQueueAnimation(psEngine, iChaser, ANIM_BASIC08, AC_PLAY, 0.0f, NULL);
        engineQueueAnimation(psEngine, iChaser, ANIM_BASIC04D, AC_CYCLE, 0.0f, NULL);
        // Cleared so that the next call does not start the same late throw again.
        f->bWaitForRun = 0;
        g_aiStumpEndState[FIELD_SLOT_BOWLER] = 3;
        g_aiStumpEndState[FIELD_SLOT_KEEPER] = 3;
        // rPickupTime is an offset within the animation, while totalThrow is on the fielding
        // clock: 0.4 at a fielding time of 5.0 gives 5.4.
        f->rPickupTime = ThrowFrame(ANIM_FIELD14);
        f->totalThrow = f->rPickupTime + f->rFieldingTime;
        f->iInterceptFrames = 50 * static_cast<int>(f->rFieldingTime);
        // With the catch moment equal to the intercept time, the speed ratio in the last branch
        // comes to 1 while both stay unchanged.
        f->rCatchMoment = FieldingGetInterceptTime();
        f->InterceptDifference = 1.0f;
        FieldingMoveBowlerToStumps();
        FieldingMoveKeeperToStumps();
        LogPrintf("1 -- ZAP ------- THROWTime %.2f   TotalThrow %.2f\n", f->rPickupTime, f->totalThrow);
    } else if (f->iRecoverAnim <= 0 || f->iRecoverAnim == f->iCatchAnim || FieldingGetInterceptTime() > f->rFieldingTime ||
               iChaser <= 0) {
        // Nothing to do yet.
    } else if (!bRunning && !g_bOuterRing &&
               !FieldingAnimIsOneOf(f->iCatchAnim, {ANIM_CATCH10, ANIM_FIELD10, ANIM_FIELD16, ANIM_FIELD17, ANIM_KEEP05,
                                                    ANIM_KEEP06, ANIM_KEEP07})) {
        // The hold: nobody runs, g_bOuterRing is clear and the catch animation is not among those
        // listed, so he keeps the ball unless the side-on release is due.
        LogPrintf("3 THROW   Time %.2f   ThrowTime %.2f\n", f->rFieldingTime, FieldingGetInterceptTime());
        // The side-on release goes ahead even with nobody running, and leaves bWaitForRun as it
        // was.
        if (f->iRecoverAnim == ANIM_FIELD15) {
            QueueSideOnThrow(f, psEngine, iChaser, Z);
        } else {
            if (f->iCatchAnim == ANIM_FIELD09) {
                LogPrintf("ANIM_BASIC17_USER ---------------------------   1\n");
                engineQueueAnimation(psEngine, iChaser, ANIM_FIELD21, AC_PLAY, 0.0f, NULL);
            } else if (f->iCatchAnim != ANIM_FIELD31) {
                engineQueueAnimationAligned(psEngine, iChaser, ANIM_FIELD42, iFlags | AC_PLAY);
            }
            // Arms the first branch for a later call, should the batsmen set off. ANIM_FIELD31
            // does not arm it.
            if (f->iCatchAnim != ANIM_FIELD31)
                f->bWaitForRun = 1;
        }
        // Varies the idle: odd numbers and 6 play one animation, while 2, 4 and 8 play a chain of
        // three.
        if (r == 6 || (r % 2) == 1) {
            engineQueueAnimationAligned(psEngine, iChaser, ANIM_BASIC04D, iFlags | AC_PLAY);
        } else if (r == 2 || r == 4 || r == 8) {
            engineQueueAnimationAligned(psEngine, iChaser, ANIM_UMP01A, iFlags | AC_PLAY);
            engineQueueAnimationAligned(psEngine, iChaser, ANIM_UMP01B, iFlags | AC_PLAY);
            engineQueueAnimationAligned(psEngine, iChaser, ANIM_UMP01C, iFlags | AC_PLAY);
        }
        // Queued last and cycling, so he has something to go on playing once the chosen idle has
        // ended.
        engineQueueAnimationAligned(psEngine, iChaser, ANIM_BASIC04D, iFlags | AC_CYCLE);
        FieldingSetChaserAnimSpeed(psEngine, iChaser, 1.0f);
    } else {
        // Reached with batsmen running, with g_bOuterRing set, or with one of the listed catch
        // animations; he throws without waiting.
        LogPrintf("4 THROW   Time %.2f   ThrowTime %.2f\n", f->rFieldingTime, FieldingGetInterceptTime());
        FieldingMoveBowlerToStumps();
        FieldingMoveKeeperToStumps();
        const int iRecover = f->iRecoverAnim;
        if (iRecover == ANIM_FIELD02A) {
            engineQueueAnimationAligned(psEngine, iChaser, iRecover, iFlags | AC_PLAY);
        } else if (iRecover == ANIM_FIELD15) {
            QueueSideOnThrow(f, psEngine, iChaser, Z);
        } else {
            if (iRecover == ANIM_FIELD33)
                engineQueueAnimation(psEngine, iChaser, iRecover, iFlags | AC_PLAY, 0.0f, NULL);
            else
                engineQueueAnimationAligned(psEngine, iChaser, iRecover, iFlags | AC_PLAY);
            const float I = FieldingGetInterceptTime();
            // Scales the playing speed by catch moment over intercept time: 1.2 over 1.5 gives
            // 0.8. The test keeps a zero intercept time out of the division.
            FieldingSetChaserAnimSpeed(psEngine, iChaser, I > 0.0f ? f->rCatchMoment / I : 1.0f);
        }
        // The first match wins, so the recover animation counts before the catch. ANIM_FIELD17A is
        // named although it gives the default, since a catch with ANIM_FIELD09 would otherwise
        // turn it into ANIM_BASIC08.
        const int iFollow = iRecover == ANIM_FIELD31 ? ANIM_BASIC04D
                            : iRecover == ANIM_FIELD33     ? ANIM_FIELD33C
                            : iRecover == ANIM_FIELD10A    ? ANIM_FIELD10B
                            : iRecover == ANIM_FIELD17A    ? ANIM_FIELD42
                            : (f->iCatchAnim == ANIM_FIELD09 || f->iCatchAnim == ANIM_FIELD10) ? ANIM_BASIC08
                                                                                               : ANIM_FIELD42;
        engineQueueAnimationAligned(psEngine, iChaser, iFollow, iFlags | AC_PLAY);
        engineQueueAnimationAligned(psEngine, iChaser, ANIM_BASIC04D, iFlags | AC_CYCLE);
    }
    if (!f->bOnTheFull && BallGetPhase() != BP_ATSTUMPS)
        FieldingChooseThrowArrival();
    if (f->iAfterAnim > 0 && iChaser > 0) {
        // A fresh draw, apart from r. iAfterAnim is just a switch here: the animations queued are
        // the fixed ones below, the last of them cycling.
        const int r2 = RandomInt(1, 9);
        if (f->iCatchAnim == ANIM_FIELD06)
            engineQueueAnimationAligned(psEngine, iChaser, ANIM_FIELD43, iFlags | AC_PLAY);
        const bool bUmpire = r2 == 2 || r2 == 4 || r2 == 8;
        engineQueueAnimationAligned(psEngine, iChaser, bUmpire ? ANIM_UMP01A : ANIM_MILL02, iFlags | AC_PLAY);
        engineQueueAnimationAligned(psEngine, iChaser, bUmpire ? ANIM_UMP01B : ANIM_MILL02A, iFlags | AC_CYCLE);
    }
    // The late throw has set iRecoverAnim to ANIM_FIELD14, which is not listed, so that branch
    // gets no turn here.
    if (iChaser > 0 &&
        FieldingAnimIsOneOf(f->iRecoverAnim, {ANIM_FIELD09A, ANIM_FIELD10A, ANIM_FIELD14D, ANIM_FIELD15, ANIM_FIELD33}) &&
        (bRunning || g_bOuterRing)) {
        const int iReceiver = f->iThrowEnd == FIELD_SLOT_BOWLER ? FIELD_SLOT_BOWLER : FIELD_SLOT_KEEPER;
        // The turn lasts as long as the throw frame, so he has come round by the moment of
        // release.
        FieldingFaceThrowTarget(iChaser, FieldingPlayerPosMetres(iReceiver), ThrowFrame(f->iRecoverAnim));
    }
}
