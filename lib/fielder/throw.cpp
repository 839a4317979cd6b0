// Throw planning and the small fielding services around it: the throw's speed and launch,
// a one-bounce throw when a direct one cannot reach, how high and wide the throw arrives and
// how the receiver takes it, the fielder who backs the throw up, the nudge that brings the
// ball to a catchable height, the spin of a deflected ball and the hand-over after a close
// catch.

#include <cmath>

#include "lib/fielder/fielder_local.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/database/database.h"
#include "lib/sound/sound.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"
#include "lib/system/timer/timer.h"

// Plans a throw in steps that share state through g_psField and the globals below.
// FieldingPrepareThrow solves a launch velocity from the live ball to the target, turning to
// FieldingSolveBounceThrow when no direct speed it tries reaches, and derives the flight time from
// the result. FieldingChooseThrowArrival then reads the throw kind and aim time left there, so it
// belongs after it. The remaining functions work on the same field and ball: they pick a
// backing-up fielder, adjust the ball's height and spin, and pass the ball to a holder.
int g_iThrowArriveAnim = -1;
int g_iThrowArriveAnim2 = -1;
int g_bStrayThrow;
// Set once height and spread are drawn, so repeated calls for one throw keep the same arrival
// until it is cleared.
int g_bThrowArrivalDrawn;
// Metres a second. FieldingPrepareThrow leaves its last attempt here and FieldingSolveBounceThrow
// starts from that value, so it must be set before the bounce solver runs.
float g_rThrowSpeed;
float g_rThrowArrivalHeight;
float g_rThrowArrivalSpread;

namespace {

constexpr float kBounceHeight = 1.0f;
constexpr float kThrowDegToRad = 0.017453292f;
// A bounce throw raises its speed by half a metre a second until it reaches; past this
// the bounce point is out of reach at any speed a man can throw.
constexpr float kBounceSpeedLimit = 60.0f;

// Written by FieldingSetThrowAim and read back by the two aim getters; the planning code does not
// use it.
RwV3d s_vThrowAimPoint;
float s_fThrowAimValue;

float ThrowHorizontalBetween(const RwV3d& a, const RwV3d& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return sqrtf(dx * dx + dz * dz);
}

S_Ball* ThrowLiveBall(void)
{
    // Callers that get a ball back may also use the engine, since the ball lives inside it.
    S_GameEngine* psEngine = theGameEngine();
    return psEngine != NULL ? &psEngine->Ball : NULL;
}

// Metres a second added to a long throw by the thrower's arm.
float ArmBonus(int iSlot)
{
    // The keeper takes a flat penalty before any rating is looked up: a long throw of 18 becomes
    // 13.
    if (iSlot == FIELD_SLOT_KEEPER)
        return -5.0f;
    const S_Fielder* psFielder = FieldingFielderOfSlot(iSlot);
    if (iSlot < FIELD_SLOT_FIRST_FIELDER || iSlot > FIELD_SLOT_LAST_FIELDER || psFielder == NULL ||
        psFielder->psPlayer == NULL)
        return 0.0f;
    const int r = PlayerRatingToPercent(static_cast<int>(PlayerFieldGet(psFielder->psPlayer, playerfield::kArmStrength)));
    // Each bound is exclusive, so a rating of 90 gives 0.5 and 91 gives 1.0.
    return r > 90 ? 1.0f : r > 80 ? 0.5f : r > 70 ? 0.0f : r > 60 ? -0.5f : r > 50 ? -1.0f : r > 30 ? -1.5f : -2.0f;
}

// Returns 0 when the target can be reached at speed s; the velocity goes straight into the field
// state, so the last call decides the throw.
int Solve(const RwV3d* pvTarget, const RwV3d* pvFrom, float s)
{
    return BallSolveLaunchVelocity(pvTarget, pvFrom, s, &g_psField->vThrowVelocity);
}

}  // namespace

void FieldingSolveBounceThrow(const RwV3d* pvTarget, const RwV3d* pvFrom)
{
    S_Field* f = g_psField;
    if (f == NULL || pvTarget == NULL || pvFrom == NULL)
        return;
    // Kept so the direct velocity can be put back if the search below gives up.
    const RwV3d vDirect = f->vThrowVelocity;
    // The vertical speed after a 1 m fall, about 4.43 m/s. Taking it out of 80% of the throw speed
    // leaves the horizontal part: at 18, sqrt(14.4² - 19.6) is about 13.7.
    const float w = sqrtf(19.6f * kBounceHeight);
    const float uu = (0.8f * g_rThrowSpeed) * (0.8f * g_rThrowSpeed) - w * w;
    const float u = uu > 0.0f ? sqrtf(uu) : 0.0f;
    // The bounce lands the time of a 1 m fall short of the target, on the line to the thrower.
    RwV3d vBack = {pvFrom->x - pvTarget->x, 0.0f, pvFrom->z - pvTarget->z};
    const float fBack = sqrtf(vBack.x * vBack.x + vBack.z * vBack.z);
    // With thrower and target at the same spot the direction stays zero and the bounce falls on
    // the target itself.
    if (fBack > 0.0f) {
        vBack.x /= fBack;
        vBack.z /= fBack;
    }
    // 0.45175 s is the time of that fall, so at 13.7 m/s the bounce lands about 6.2 m short.
    const float fShort = 0.45175f * u;
    const RwV3d vBounce = {pvTarget->x + vBack.x * fShort, 0.0f, pvTarget->z + vBack.z * fShort};
    // The bounce point stays where the starting speed put it; only the launch speed rises.
    while (Solve(&vBounce, pvFrom, g_rThrowSpeed) != 0) {
        g_rThrowSpeed += 0.5f;
        if (g_rThrowSpeed > kBounceSpeedLimit) {
            LogPrintf("FieldingSolveBounceThrow: no bounce throw reaches (%.2f, %.2f), throwing direct\n",
                      static_cast<double>(vBounce.x), static_cast<double>(vBounce.z));
            f->vThrowVelocity = vDirect;
            return;
        }
    }
    // The search stops at the first speed that reaches, so 4 m/s is added and the velocity solved
    // again: reaching at 20.5 means throwing at 24.5.
    g_rThrowSpeed += 4.0f;
    f->bBounceThrow = 1;
    Solve(&vBounce, pvFrom, g_rThrowSpeed);
}

void FieldingPrepareThrow(const RwV3d* pvFrom, const RwV3d* pvTarget)
{
    S_Field* f = g_psField;
    S_Ball* psBall = ThrowLiveBall();
    S_GameEngine* psEngine = theGameEngine();
    if (f == NULL || psBall == NULL || pvTarget == NULL)
        return;
    (void)pvFrom;
    f->iThrowKind = 11;
    const int iThrower = FieldingGetActiveFielder();

    // Which way he turns to throw.
    const RwV3d vThrower = FieldingPlayerPosMetres(iThrower);
    // Wrapping before the conversion gives the short way round, in radians.
    const float fTurn =
        AngleWrapDegrees(FieldingHeadingDegrees(&vThrower, pvTarget) - engineGetPlayerHeading(psEngine, iThrower)) *
        kThrowDegToRad;
    FieldingClassifyRunDirection(iThrower, pvTarget, fTurn);
    if (f->bManualFielding) {
        LogPrintf("FINAL ANGLE OF THE THROW %.2f\n", static_cast<double>(fTurn));
        PlayerCtrlThrow(FieldingSetRunDirection(fTurn));
    }

    // The throw starts from the ball's own position; pvFrom is not used.
    const RwV3d P = psBall->vPos;
    const RwV3d Q = *pvTarget;
    const float fDistance = ThrowHorizontalBetween(P, Q);
    g_rThrowSpeed = fDistance >= 10.0f ? 18.0f : 12.0f;
    if (f->iRecoverAnim == ANIM_FIELD10A)
        g_rThrowSpeed += 0.75f;
    // Arm strength counts only beyond 20 m: a 25 m throw by a man rated 85 leaves at 18.5.
    if (fDistance > 20.0f)
        g_rThrowSpeed += ArmBonus(iThrower);

    if (Solve(&Q, &P, g_rThrowSpeed) != 0) {
        (void)RandomInt(1, 10);
        LogPrintf("\n\n-----DIDNT GET THERE--------THROW WITH BOUNCE---------\n");
        // For a fielder, 9 tries 26.5, 3 and 6 try 25, and 2, 4, 5, 8 and 10 try 22, while 1 and 7
        // go straight to the bounce. The keeper never gets the two faster throws, so his 6 tries
        // 22 and his 3 and 9 bounce.
        const int n = RandomInt(1, 10);
        const bool bKeeper = iThrower == FIELD_SLOT_KEEPER;
        bool bReached = false;
        if (n % 9 == 0 && !bKeeper) {
            g_rThrowSpeed = 26.5f;
            bReached = Solve(&Q, &P, g_rThrowSpeed) == 0;
        } else if (n % 3 == 0 && !bKeeper) {
            g_rThrowSpeed = 25.0f;
            bReached = Solve(&Q, &P, g_rThrowSpeed) == 0;
        } else if (n % 2 == 0 || n % 5 == 0) {
            g_rThrowSpeed = 22.0f;
            bReached = Solve(&Q, &P, g_rThrowSpeed) == 0;
        }
        if (!bReached)
            FieldingSolveBounceThrow(&Q, &P);
    }

    // A reference, so it sees whichever solve wrote last, direct or bounced.
    const RwV3d& v = f->vThrowVelocity;
    const float fFlat = sqrtf(v.x * v.x + v.z * v.z);
    if (fFlat > 0.0f) {
        // Whole distance over horizontal launch speed: 30 m at 15 m/s takes 2 s. A bounce throw is
        // timed the same way, without slowing at the bounce.
        const float t = fDistance / fFlat;
        f->rThrowTime = t;
        f->rThrowTimeAim = t;
        f->rKeepBowlThrowToCatchTim = t;
    }
}

void FieldingChooseThrowArrival(void)
{
    S_Field* f = g_psField;
    if (f == NULL)
        return;
    if (!g_bThrowArrivalDrawn && f->iThrowEnd != kThrowEndLocked) {
        g_rThrowArrivalHeight = RandomFloat(0.5f, 2.2f);
        g_rThrowArrivalSpread = RandomFloat(0.0f, 10.0f);
        g_bThrowArrivalDrawn = 1;
    }
    // The same height picks different animations by throw kind: 1.9 gives 371 for kind 11 and 375
    // otherwise.
    const float a = g_rThrowArrivalHeight;
    if (f->iThrowKind == 11) {
        g_iThrowArriveAnim = a > 2.0f ? 370 : a > 1.85f ? 371 : a > 1.7f ? 374 : a > 1.6f ? 365 : a > 1.5f ? 372 : 377;
    } else {
        f->iThrowKind = 10;
        g_iThrowArriveAnim = a > 2.05f ? 371 : a > 2.0f ? 370 : a > 1.95f ? 365 : a > 1.8f ? 375 : 377;
    }
    g_iThrowArriveAnim2 = 262;
    const float e = g_rThrowArrivalSpread;
    // Only spreads at the very top of the 0 to 10 range stray. The keeper's lower bound applies
    // even under manual fielding, which rules out a stray throw in the other case.
    if (FieldingGetActiveFielder() == FIELD_SLOT_KEEPER && f->iLastFielder == f->iThrowEnd)
        g_bStrayThrow = e >= 9.87f ? 1 : 0;
    else
        g_bStrayThrow = e >= 9.99f && !f->bManualFielding ? 1 : 0;
    // Restores the planned time, undoing any change made to rThrowTime since.
    if (f->rThrowTimeAim > 0.0f)
        f->rThrowTime = f->rThrowTimeAim;
}

void FieldingPlanBackUp(void)
{
    S_Field* f = g_psField;
    if (f == NULL)
        return;
    f->vThrowDir = RwV3d{f->vThrowTarget.x - f->vInterceptPoint.x, f->vThrowTarget.y - f->vInterceptPoint.y,
                         f->vThrowTarget.z - f->vInterceptPoint.z};
    const RwV3d& d = f->vThrowDir;
    const float fLength = sqrtf(d.x * d.x + d.y * d.y + d.z * d.z);
    // The back-up point lies 12 m past the target on the line of the throw, or on the target if
    // that line has no length.
    RwV3d vBackUp = f->vThrowTarget;
    if (fLength > 0.0f) {
        vBackUp.x += d.x / fLength * 12.0f;
        vBackUp.y += d.y / fLength * 12.0f;
        vBackUp.z += d.z / fLength * 12.0f;
    }
    const int iChaser = FieldingGetActiveFielder();
    int iBest = 0;
    float fBest = 10000.0f;
    // The deepest fielder, slot 11, stays where he is.
    for (int iSlot = FIELD_SLOT_FIRST_FIELDER; iSlot < FIELD_SLOT_LAST_FIELDER; ++iSlot) {
        if (iSlot == iChaser)
            continue;
        const float fDistance = ThrowHorizontalBetween(FieldingPlayerPosMetres(iSlot), vBackUp);
        // A strict comparison, so the lower slot wins a tie; slot 0 remains if nobody qualifies.
        if (fDistance < fBest) {
            fBest = fDistance;
            iBest = iSlot;
        }
    }
    f->iBackUpSlot = iBest;
    f->bBackUpPlanned = 1;
}

void FieldingGuideBallHeight(void)
{
    S_Field* f = g_psField;
    S_Ball* psBall = ThrowLiveBall();
    S_GameEngine* psEngine = theGameEngine();
    if (f == NULL || psBall == NULL)
        return;
    const RwV3d& v = psBall->vVel;
    // Acts only before the intercept, on a ball still moving and either on the full or bouncing.
    if (!(FieldingGetInterceptTime() > f->rFieldingTime) || sqrtf(v.x * v.x + v.y * v.y + v.z * v.z) <= 0.4f ||
        !(f->bOnTheFull || f->bBouncing))
        return;
    const float dt = psEngine->FrameTime;
    static const float kafSteps[] = {0.6f, 0.4f, 0.2f};
    float& y = psBall->vPos.y;
    if (y > 2.4f) {
        f->vInterceptPoint.y = 1.0f;
        if (y > 1.0f) {
            // Takes the largest step that does not cross the level. From 0.69 m with a 0.02 s
            // frame, rising at 0.6 would reach 0.702, so 0.4 is used and gives 0.698. Between 0.7
            // and 2.4 m the ball is left alone.
            for (float k : kafSteps) {
                if (y - dt * k > 1.0f) {
                    y -= dt * k;
                    break;
                }
            }
        }
    } else {
        f->vInterceptPoint.y = 0.7f;
        if (y < 0.7f) {
            for (float k : kafSteps) {
                if (y + dt * k < 0.7f) {
                    y += dt * k;
                    break;
                }
            }
        }
    }
}

void FieldingSetBallRollSpin(void)
{
    S_Ball* psBall = ThrowLiveBall();
    if (psBall == NULL)
        return;
    const RwV3d& v = psBall->vVel;
    // The horizontal direction of travel turned by -90 degrees about the vertical.
    RwV3d vAxis = {-v.z, 0.0f, v.x};
    const float fLength = sqrtf(vAxis.x * vAxis.x + vAxis.z * vAxis.z);
    if (fLength > 0.0f) {
        vAxis.x /= fLength;
        vAxis.z /= fLength;
    }
    const float fSpeed = sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
    // The rate scales with full speed, vertical part included: 5 m/s gives 10 to 15.
    float fRate = RandomFloat(2.0f, 3.0f) * fSpeed;
    // The axis crossed with the vertical, (-az, 0, ax), against the travel: turn it round.
    if (-vAxis.z * v.x + vAxis.x * v.z < 0.0f) {
        // Axis and rate change sign together, which describes the same rotation. For velocity (3,
        // 0, 4) the axis (-0.8, 0, 0.6) becomes (0.8, 0, -0.6) with a negative rate.
        vAxis.x = -vAxis.x;
        vAxis.z = -vAxis.z;
        fRate = -fRate;
    }
    psBall->vSpinAxis = vAxis;
    psBall->fSpin = fRate;
}

void FieldingHandOverHeldBall(void)
{
    S_Field* f = g_psField;
    if (f == NULL)
        return;
    if (f->bCloseCatchPlay) {
        // Once someone holds the ball this returns early, so the hand-over and its sound do not
        // repeat.
        if (BallGetPhase() != BP_ATSTUMPS || BallGetHolder() >= 0)
            return;
        const int iTo = f->iThrowEnd;
        if (iTo > 0 && iTo != BallGetHolder()) {
            BallSetHolder(iTo, (f->iAnimFlags & AC_MIRROR) != 0 ? 0 : 1);
            GameAudioEvent(120);
        }
        return;
    }
    if (!f->bFielded && BallGetHolder() == FIELD_SLOT_BOWLER)
        BallReleaseFromHand();
}

void FieldingLerpPoint(RwV3d* pvOut, const RwV3d* pvA, const RwV3d* pvB, float t)
{
    // t is not clamped, so values outside 0 to 1 extrapolate. Each component is read before it is
    // written, so pvOut may be either input.
    pvOut->x = (1.0f - t) * pvA->x + t * pvB->x;
    pvOut->y = (1.0f - t) * pvA->y + t * pvB->y;
    pvOut->z = (1.0f - t) * pvA->z + t * pvB->z;
}

void FieldingGetThrowTarget(RwV3d* pvOut)
{
    if (pvOut != NULL && g_psField != NULL)
        *pvOut = g_psField->vThrowTarget;
}

void FieldingGetThrowAimPoint(RwV3d* pvOut)
{
    if (pvOut != NULL)
        *pvOut = s_vThrowAimPoint;
}

float FieldingGetThrowAimValue(void)
{
    return s_fThrowAimValue;
}

void FieldingSetThrowAim(const RwV3d* pvPoint, float fValue)
{
    // A null point keeps the previous one while the value is still replaced.
    if (pvPoint != NULL)
        s_vThrowAimPoint = *pvPoint;
    s_fThrowAimValue = fValue;
}
