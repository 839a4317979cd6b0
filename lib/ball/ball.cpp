// The ball record, its per-frame update and the flight substep.
//
// The live ball and every prediction copy go through the same BallStep in the same 0.02 s
// substeps, so a prediction follows exactly the path the live ball will take; only the
// live-only work (scene collisions, the rope, traces, the bounce callback) is skipped on
// copies. Nothing here allocates.

#include "lib/ball/ball.h"

#include <cmath>
#include <cstring>

#include "lib/ball/ball_local.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

// Both decay constants are rates, so their effect scales with the substep: over 0.02 s the drag
// takes 0.0003 m/s off the speed and the spin decay takes 0.00003 rad/s off the spin.
constexpr float kAirDrag = 0.015f;      // m/s^2
constexpr float kSpinDecay = 0.0015f;   // rad/s^2
constexpr float kDegreesPerRadian = 57.295784f;
// The drawn ball spins this much faster than fSpin while the delivery row is active, so
// a delivery's seam visibly turns.
constexpr float kDeliverySpinShow = 9.0f;

// Thresholds of the at-rest test and of a rolling contact (m/s, m).
constexpr float kRestHorizontal = 0.001f;
constexpr float kRestVertical = 0.121f;
constexpr float kRestHeightSlack = 0.001f;
constexpr float kRollingContact = 0.12f;

// Step totals and the region callback are file-wide, shared by all balls rather than kept per
// ball. The callback is null until BallSetCollisionFilter stores one.
uint32_t s_uLiveSteps;
uint32_t s_uPredictionSteps;
BallRegionFn s_pfnRegion;

// Replaces the whole low half of uFlags with one state and keeps the high half. Code that assigns
// uFlags directly, as BallReset does, drops the high half as well.
void SetFreeState(S_Ball* psBall, uint32_t uState) {
    psBall->uFlags = (psBall->uFlags & 0xffff0000u) | uState;
}

// The row values every ball starts with. Row [1] takes the pitch's values at the over
// set-up and both take the delivery's bounce values at each release.
void FillSurfaceRows(S_Ball* psBall) {
    std::memset(psBall->asSurface, 0, sizeof(psBall->asSurface));
    S_BallSurface* psDelivery = &psBall->asSurface[BALL_SURFACE_DELIVERY];
    S_BallSurface* psAfter = &psBall->asSurface[BALL_SURFACE_AFTER_CONTACT];
    psDelivery->vNormal = {0.0f, 1.0f, 0.0f};
    psDelivery->fHardness = 0.7f;
    psDelivery->fVelToSpin = 0.2f;
    psDelivery->fSpinToVel = 0.15f;
    psDelivery->fVelocityReduce = 0.01f;
    psDelivery->fSpinReduce = 0.01f;
    psDelivery->fHorizontalBounceMin = 0.0f;
    *psAfter = *psDelivery;
    psAfter->fHardness = 0.3f;
    psBall->asSurface[BALL_SURFACE_SPARE] = *psDelivery;
    // This points into the ball's own array, so a plain struct copy would still point at the
    // source ball's rows. FreeFlight compares this address with the ball's own delivery row, so a
    // copied record needs the pointer set again.
    psBall->psSurface = psDelivery;
}

// Ballistic motion for dt, never below the rest height, and the drawn ball's turn.
void FreeFlight(S_Ball* psBall, float fDt) {
    RwV3d* pPos = &psBall->vPos;
    RwV3d* pVel = &psBall->vVel;
    const RwV3d* pAcc = &psBall->vAccel;
    if ((psBall->uOptions & BALL_OPTION_NO_ACCEL) == 0) {
        // Position is advanced before velocity because the formula v*dt + a*dt*dt/2 needs the
        // velocity from the start of the interval. Swapping the two blocks would count the
        // acceleration twice over.
        const float fHalf = fDt * 0.5f;
        pPos->x += (pAcc->x * fHalf + pVel->x) * fDt;
        pPos->y += ((pAcc->y - kBallGravity) * fHalf + pVel->y) * fDt;
        pPos->z += (pAcc->z * fHalf + pVel->z) * fDt;
    } else {
        pPos->x += pVel->x * fDt;
        // Without the acceleration term only gravity acts. The 4.9 is the half-gravity factor of
        // the same formula and has to stay in step with kBallGravity.
        pPos->y += (pVel->y - fDt * 4.9f) * fDt;
        pPos->z += pVel->z * fDt;
    }
    // The clamp changes the height only. The downward velocity survives it, so that
    // BallBounceResponse still has an impact speed to work on.
    if (pPos->y < psBall->fRestHeight) {
        pPos->y = psBall->fRestHeight;
    }

    if ((psBall->uOptions & BALL_OPTION_NO_ACCEL) == 0) {
        pVel->x += pAcc->x * fDt;
        pVel->y += (pAcc->y - kBallGravity) * fDt;
        pVel->z += pAcc->z * fDt;
    } else {
        pVel->y += -kBallGravity * fDt;
    }

    if ((psBall->uOptions & BALL_OPTION_FIXED_ORIENT) == 0) {
        // Half of the change over the interval gives the spin at its midpoint, which is the mean
        // spin for a steady change. fSpin itself is not modified here.
        const float fChange =
            (psBall->uOptions & BALL_OPTION_CONST_SPIN) != 0 ? 0.0f : psBall->fSpinChange * fDt * 0.5f;
        float fAngle = AngleWrapDegrees((psBall->fSpin + fChange) * fDt * kDegreesPerRadian);
        // The scaling comes after the wrap. That is harmless while the factor is a whole number,
        // because any whole turns the wrap removes would still be whole turns after multiplying by
        // 9.
        if (psBall->psSurface == &psBall->asSurface[BALL_SURFACE_DELIVERY]) {
            fAngle *= kDeliverySpinShow;
        }
        RwMatrixRotate(&psBall->mOrient, &psBall->vSpinAxis, fAngle, rwCOMBINEPOSTCONCAT);
    }
}

// One substep of free motion with at most one ground contact in it.
void FlightSubstep(S_Ball* psBall, float fDt) {
    // A resting ball stays put until something rewrites uFlags; no velocity test here wakes it.
    if ((psBall->uFlags & BALL_FLAG_AT_REST) != 0) {
        return;
    }
    const RwV3d& v = psBall->vVel;
    // All four conditions must hold. The height test stops a ball from being frozen at the top of
    // its flight, where the vertical speed also passes through zero.
    if (std::fabs(v.x) <= kRestHorizontal && std::fabs(v.y) <= kRestVertical &&
        std::fabs(v.z) <= kRestHorizontal && psBall->vPos.y <= psBall->fRadius + kRestHeightSlack) {
        // Unlike SetFreeState, this mask also keeps bits 0 and 2 of the low half while the at-rest
        // state is added.
        psBall->uFlags = (psBall->uFlags & 0xffff0005u) | BALL_STATE_AT_REST;
        return;
    }

    // The substep is split at the moment of contact. If the ground is 0.005 s away in a 0.02 s
    // substep, the ball flies 0.005 s, takes the response, and has 0.015 s left over.
    const float t = BallTimeToGround(psBall);
    if (t >= fDt) {
        FreeFlight(psBall, fDt);
        SetFreeState(psBall, BALL_STATE_FLYING);
        return;
    }

    // This has to be read before the flight to the contact and the bounce response, since both can
    // change the vertical speed.
    const bool bRolling = std::fabs(psBall->vVel.y) < kRollingContact;
    if (bRolling) {
        SetFreeState(psBall, BALL_STATE_ROLLING);
    }
    FreeFlight(psBall, t);
    // A ball that was reset without being set up has no row yet: it meets the pitch as a
    // delivery would.
    const S_BallSurface* psRow =
        psBall->psSurface != nullptr ? psBall->psSurface : &psBall->asSurface[BALL_SURFACE_DELIVERY];
    BallBounceResponse(psBall, psRow, fDt);

    if (bRolling) {
        // A rolling contact uses up the rest of the substep and leaves the recorded bounce point
        // alone. It raises the counter only from 0 to 1, so a ball that rolls without ever
        // bouncing still counts as having touched the ground, and further rolling adds nothing.
        FreeFlight(psBall, fDt - t);
        if (psBall->BounceCounter == 0) {
            psBall->BounceCounter = 1;
        }
        return;
    }

    // Recorded after the response but before any remaining flight, so the point is the contact
    // itself and the velocity is the outgoing one.
    psBall->vBouncePos = psBall->vPos;
    psBall->vBounceVel = psBall->vVel;
    if (psBall->BounceCounter <= 0) {
        // The first bounce spends the rest of its substep on the ground, so the bounce
        // point a delivery reports is exactly on the pitch.
        psBall->vPos.y = psBall->fRestHeight;
        if (!psBall->bPrediction) {
            DebugTrace("FORCE BALL TOUCH GROUND!\n");
        }
    } else {
        FreeFlight(psBall, fDt - t);
    }
    SetFreeState(psBall, BALL_STATE_BOUNCED);
    psBall->BounceCounter++;
}

// Takes the drag's share out of the distance just travelled on one axis. The correction is capped
// at the distance itself, so drag can cancel a tiny movement but cannot push the ball backwards.
void DragOneAxis(float* pfPos, float fVel, float fDt, float fLimit) {
    const float d = fVel * fDt;
    if (d > fLimit) {
        *pfPos += -fLimit;
    } else if (d < -fLimit) {
        *pfPos += fLimit;
    } else {
        *pfPos += -d;
    }
}

// Air drag, bumps and spin decay after a substep in the air (and at rest).
void AirEffects(S_Ball* psBall, float fDt) {
    // This is the a*dt*dt/2 distance for the drag deceleration: with 0.015 and a 0.02 s substep
    // the limit is 0.000003 m per axis.
    const float fLimit = 0.5f * psBall->fAirDrag * fDt * fDt;
    DragOneAxis(&psBall->vPos.x, psBall->vVel.x, fDt, fLimit);
    DragOneAxis(&psBall->vPos.z, psBall->vVel.z, fDt, fLimit);

    // Bumps act only above twice the rest height, which also keeps the square root's argument
    // positive. The push grows with the root of the extra height, and mode 3 pushes four times as
    // hard as mode 1. The range check on the mode protects the table index.
    const float fBase = 2.0f * psBall->fRestHeight;
    if (psBall->vPos.y > fBase && psBall->iBumpMode >= 1 && psBall->iBumpMode <= 3) {
        static const float kModeScale[4] = {0.0f, 1.0f, 2.0f, 4.0f};
        const float k = RwSqrt(psBall->vPos.y - fBase) * psBall->fBumpAmount * fDt *
                        kModeScale[psBall->iBumpMode];
        psBall->vVel.x += k * psBall->vBumpDir.x;
        psBall->vVel.z += k * psBall->vBumpDir.z;
    }

    RwV3d* pVel = &psBall->vVel;
    // Drag is taken from the full 3D speed, but only the horizontal parts are written back. For a
    // velocity of (3, 4, 0) the speed falls from 5 to 4.9997 in one 0.02 s substep, x becomes
    // 2.99982 and y stays 4.
    const float fLength2 = pVel->x * pVel->x + pVel->y * pVel->y + pVel->z * pVel->z;
    float s = RwSqrt(fLength2) - psBall->fAirDrag * fDt;
    if (s < 0.0f) {
        s = 0.0f;
    }
    RwV3d u = {1.0f, 0.0f, 0.0f};
    if (fLength2 > 1e-6f) {
        RwV3dNormalize(&u, pVel);
    }
    pVel->x = u.x * s;
    pVel->z = u.z * s;

    // Spin moves towards zero from either side and stops there, so the decay cannot reverse its
    // direction.
    const float fDecay = psBall->fSpinDecay * fDt;
    if (psBall->fSpin > 0.0f) {
        psBall->fSpin = psBall->fSpin > fDecay ? psBall->fSpin - fDecay : 0.0f;
    } else if (psBall->fSpin < 0.0f) {
        psBall->fSpin = psBall->fSpin < -fDecay ? psBall->fSpin + fDecay : 0.0f;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------

int BallInitStyle(S_Ball* psBall, int iStyle) {
    // Only style 0 is accepted. On any other value the function returns 0 with the style stored
    // and the bounce callback cleared, and the rest of the record is left as it was.
    psBall->iStyle = iStyle;
    psBall->pfnBounce = nullptr;
    if (iStyle != 0) {
        DebugTrace("ERROR: Invalid ball physics style!\n");
        return 0;
    }
    FillSurfaceRows(psBall);
    psBall->fAirDrag = kAirDrag;
    psBall->fSpinDecay = kSpinDecay;
    // The rest height must be set before BallReset, which places the ball at that height.
    psBall->fRadius = kBallRadiusM;
    psBall->fRestHeight = kBallRadiusM;
    BallReset(psBall);
    // This must follow BallReset, which overwrites uFlags with the flying state.
    psBall->uFlags = BALL_FLAG_SET_UP;
    return 1;
}

// Returns the motion, swing, bounce and path state to defaults. It does not touch the surface
// rows, the drag and decay constants, the radius or the bounce callback, and it reads fRestHeight,
// so BallInitStyle has to have run for the ball to sit at a proper height.
void BallReset(S_Ball* psBall) {
    psBall->vPos = {0.0f, psBall->fRestHeight, 0.0f};
    psBall->vAccel = {0.0f, 0.0f, 0.0f};
    psBall->vVel = {0.0f, 0.0f, 0.0f};
    psBall->vSpinAxis = {0.0f, 1.0f, 0.0f};
    psBall->fSpin = 0.0f;
    psBall->fSpinChange = 0.0f;
    // Needs vSpinAxis to be set already, because the orientation is derived from it.
    BallSetOrientationFromSpinAxis(psBall);

    BallClearSwing(psBall);
    psBall->iBumpMode = 0;
    psBall->vBumpDir = {0.0f, 0.0f, 0.0f};
    psBall->fBumpAmount = 0.0f;

    RwMatrixSetIdentity(&psBall->mHand);
    psBall->BounceCounter = 0;
    psBall->vBouncePos = {0.0f, 0.0f, 0.0f};
    psBall->vBounceVel = {0.0f, 0.0f, 0.0f};
    psBall->bPrediction = 0;

    psBall->psPath = nullptr;
    psBall->fPathTime = 0.0f;
    psBall->iPathCount = 0;
    psBall->fPathStep = 0.0f;
    psBall->bPathRestart = 0;
    psBall->iPathIndex = 0;

    psBall->uFlags = BALL_STATE_FLYING;
    psBall->uOptions = BALL_OPTIONS_LIVE;
    psBall->iHolder = BALL_HOLDER_NONE;
}

void BallSetSpin(S_Ball* psBall, float fSpin, float fIgnored) {
    (void)fIgnored;
    psBall->fSpin = fSpin;
}

// Turns by the angle between the spin axis and straight up, about a horizontal axis at right
// angles to it. A spin axis of (1, 0, 0) gives the turning axis (0, 0, 1) and an angle of 90
// degrees. The previous orientation is replaced, not added to.
void BallSetOrientationFromSpinAxis(S_Ball* psBall) {
    const RwV3d& a = psBall->vSpinAxis;
    const RwV3d vAxis = {-a.z, 0.0f, a.x};
    // A spin axis a hair over unit length must not turn the angle into NaN.
    float fY = a.y;
    if (fY > 1.0f) {
        fY = 1.0f;
    } else if (fY < -1.0f) {
        fY = -1.0f;
    }
    RwMatrixRotate(&psBall->mOrient, &vAxis, std::acos(fY) * 57.29578f, rwCOMBINEREPLACE);
}

// Solves y + v*t + g*t*t/2 = rest height for the later root, so a rising ball gets the time of its
// return. With g at -9.8, a ball dropped 4.9 m above its rest height has b = 0 and D = 4, which
// gives 1 s. Upward acceleration must stay below gravity, or g is no longer negative and the
// division or the choice of root breaks down.
float BallTimeToGround(const S_Ball* psBall) {
    const float g = psBall->vAccel.y - kBallGravity;
    const float b = 2.0f * psBall->vVel.y / g;
    const float D = b * b + 8.0f * (psBall->fRestHeight - psBall->vPos.y) / g;
    // D can go negative when the ball is below its rest height; the absolute value keeps the
    // square root from returning NaN.
    const float t = (RwSqrt(std::fabs(D)) - b) * 0.5f;
    return t > 0.0f ? t : 0.0f;
}

// Advances one ball by a frame. A frame function replaces the physics entirely, a prediction copy
// takes fDt as a single step, and a live ball is cut into substeps. A recorded path is applied
// last, so its position overrides what the physics produced.
void BallUpdate(S_Ball* psBall, BallFrameFn pfn, float fDt) {
    const int32_t iEntryCount = psBall->BounceCounter;
    if (psBall->uFlags == BALL_FLAG_IN_HAND) {
        psBall->psPath = nullptr;
    }

    if (pfn != nullptr) {
        pfn(psBall, fDt);
    } else if (psBall->bPrediction) {
        BallStep(psBall, fDt);
    } else {
        // The whole-substep count is taken from the frame time in double precision, so a
        // frame of 0.02 s as a float (just under 0.02) runs as one remainder substep.
        const int k = static_cast<int>(static_cast<double>(fDt) * 50.0);
        // The remainder gets a shorter substep of its own. A frame of 0.05 s gives k = 2 and a
        // last step of about 0.01 s.
        const float r = fDt - static_cast<float>(k) * kBallSubstepS;
        bool bBounced = false;
        for (int i = 0; i <= k; ++i) {
            if (i < k) {
                BallStep(psBall, kBallSubstepS);
            } else if (r > 0.0f) {
                BallStep(psBall, r);
            } else {
                break;
            }
            // Putting the counter back after every substep makes several bounces within one frame
            // count as one. The bounce is added once after the loop, and the callback then sees
            // the final counter.
            if (psBall->BounceCounter > iEntryCount) {
                psBall->BounceCounter = iEntryCount;
                bBounced = true;
            }
        }
        if (bBounced) {
            psBall->BounceCounter = iEntryCount + 1;
            // A ball on a path is skipped here because its callback fires further down, after the
            // path has placed it.
            if (psBall->psPath == nullptr && psBall->pfnBounce != nullptr && !psBall->bPrediction) {
                psBall->pfnBounce(psBall);
            }
        }
    }

    if (!psBall->bPrediction && psBall->psPath != nullptr) {
        BallPathFollowStep(psBall, fDt);
        if (psBall->BounceCounter > iEntryCount && psBall->pfnBounce != nullptr) {
            psBall->pfnBounce(psBall);
        }
    }
}

void BallStep(S_Ball* psBall, float fDt) {
    if (psBall->bPrediction) {
        s_uPredictionSteps++;
    } else {
        s_uLiveSteps++;
    }

    // A free ball flies, a thrown ball follows its script, and any other ball is left where it is.
    // The swing update runs in all three cases.
    if ((psBall->uFlags & BALL_FLAG_FREE) != 0) {
        const RwV3d vStart = psBall->vPos;
        FlightSubstep(psBall, fDt);
        // Tests the state FlightSubstep has just set, so a substep that ends rolling gets no air
        // drag, bumps or spin decay from AirEffects.
        if ((psBall->uFlags & BALL_FLAG_ROLLING) == 0) {
            AirEffects(psBall, fDt);
        }
        if (!psBall->bPrediction) {
            float fFraction = 1.0f;
            const RwV3d vEnd = psBall->vPos;
            // After a scene hit only the unused part of the substep is flown again: a fraction of
            // 0.25 leaves 0.015 s of 0.02 s.
            if (BallCollideScene(&fFraction, theGameEngine(), &vStart, &vEnd)) {
                FlightSubstep(psBall, (1.0f - fFraction) * fDt);
            }
            // The position is read again because the scene collision may have moved the ball since
            // vEnd was taken.
            const RwV3d vNow = psBall->vPos;
            if (BallCollideRope(psBall, &vStart, &vNow)) {
                FlightSubstep(psBall, fDt);
            }
        }
    } else if ((psBall->uFlags & BALL_FLAG_THROW_PATH) != 0) {
        BallThrowPathStep(psBall, fDt);
    }
    BallSwingUpdate(psBall, fDt);
}

void BallTransformVectorInPlace(RwV3d* pV, const RwMatrix* pMatrix) {
    RwV3dTransformVectors(pV, pV, 1, pMatrix);
}

uint32_t BallGetLiveStepCount(void) { return s_uLiveSteps; }
uint32_t BallGetPredictionStepCount(void) { return s_uPredictionSteps; }

void BallSetCollisionFilter(BallRegionFn pfnRegion) { s_pfnRegion = pfnRegion; }
BallRegionFn BallGetCollisionFilter(void) { return s_pfnRegion; }

// ---------------------------------------------------------------------------------------
// Scripted motion

int BallStartThrowPath(S_Ball* psBall, float fDuration, const RwV3d* pStart, const RwV3d* pTarget) {
    psBall->vVel = {0.0f, 0.0f, 0.0f};
    psBall->vAccel = {0.0f, 0.0f, 0.0f};
    psBall->vThrowStart = pStart != nullptr ? *pStart : psBall->vPos;
    psBall->vThrowTarget = *pTarget;
    psBall->fThrowTime = fDuration;
    psBall->fThrowTimeLeft = fDuration;
    psBall->vThrowPoint = psBall->vThrowStart;
    psBall->fThrowAlpha = 0.0f;
    psBall->fThrowAngle = 0.0f;

    RwV3d vDir = {psBall->vThrowTarget.x - psBall->vThrowStart.x, 0.0f,
                  psBall->vThrowTarget.z - psBall->vThrowStart.z};
    const float fDistance = RwSqrt(vDir.x * vDir.x + vDir.z * vDir.z);
    // One full turn per circumference travelled: with a radius of 0.1 m, a distance of 6.283 m
    // gives ten turns, or 3600 degrees.
    psBall->fThrowAngleTotal = fDistance * 360.0f / (psBall->fRadius * 6.283185f);
    // With no horizontal distance there is no direction to normalise, so the previous spin axis
    // stays.
    if (vDir.x * vDir.x + vDir.z * vDir.z > 0.0f) {
        RwV3dNormalize(&psBall->vSpinAxis, &vDir);
    }
    RwMatrixRotate(&psBall->mThrowStart, &psBall->vSpinAxis, 0.0f, rwCOMBINEREPLACE);
    psBall->mOrient = psBall->mThrowStart;
    psBall->uFlags = BALL_FLAG_THROW_PATH;
    return 0;
}

void BallThrowPathStep(S_Ball* psBall, float fDt) {
    // A zero-length throw arrives at once rather than dividing by zero.
    float fLeft = psBall->fThrowTime > 0.0f ? psBall->fThrowTimeLeft / psBall->fThrowTime : 0.0f;
    if (fLeft < 0.0f) {
        fLeft = 0.0f;
    }
    // The squared time left makes the ball start fast and slow down towards the target: halfway
    // through the time it has covered 75 percent of the distance.
    psBall->fThrowAlpha = 1.0f - fLeft * fLeft;
    psBall->fThrowAngle = psBall->fThrowAlpha * psBall->fThrowAngleTotal;
    const RwV3d& s = psBall->vThrowStart;
    const RwV3d& t = psBall->vThrowTarget;
    psBall->vThrowPoint.x = s.x + (t.x - s.x) * psBall->fThrowAlpha;
    psBall->vThrowPoint.y = psBall->fRestHeight;
    psBall->vThrowPoint.z = s.z + (t.z - s.z) * psBall->fThrowAlpha;
    DebugTrace("timeLeft %f, alpha %f, curAngle %f Y %f\n", psBall->fThrowTimeLeft,
               psBall->fThrowAlpha, psBall->fThrowAngle, psBall->vThrowPoint.y);

    // Time is taken off after the position is worked out, so the first step of a throw shows the
    // start point. Once the time drops below zero the flying state takes over from the next
    // BallStep.
    psBall->fThrowTimeLeft -= fDt;
    if (psBall->fThrowTimeLeft < 0.0f) {
        psBall->uFlags = BALL_STATE_FLYING;
    }
    // Each step applies the total angle to the saved start matrix, so rounding errors do not build
    // up over the throw.
    psBall->mOrient = psBall->mThrowStart;
    RwMatrixRotate(&psBall->mOrient, &psBall->vSpinAxis, AngleWrapDegrees(psBall->fThrowAngle),
                   rwCOMBINEPOSTCONCAT);
    psBall->vPos = psBall->vThrowPoint;
}

void BallFollowPath(S_Ball* psBall, int iCount, float fStep, const S_BallSample* psSamples) {
    if (psSamples == nullptr) {
        psBall->psPath = nullptr;
        return;
    }
    // Only the pointer is kept, so the samples must stay alive and in place until the path ends or
    // is replaced.
    psBall->psPath = psSamples;
    psBall->iPathCount = iCount;
    psBall->fPathStep = fStep;
    psBall->fPathTime = 0.0f;
    psBall->iPathIndex = 0;
    psBall->bPathRestart = 1;
    DebugTrace("BallFollowPrediction Started.\n");
}

void BallPathFollowStep(S_Ball* psBall, float fDt) {
    // The first step starts the clock at one frame instead of zero, so the ball moves along the
    // path straight away.
    if (psBall->bPathRestart) {
        psBall->bPathRestart = 0;
        psBall->fPathTime = fDt;
    }
    const S_BallSample* psPath = psBall->psPath;
    const int iCount = psBall->iPathCount;
    // Written as a negated comparison so that a NaN step is rejected along with zero and negative
    // ones before the division below.
    if (iCount <= 0 || !(psBall->fPathStep > 0.0f)) {
        // Nothing to follow: the physics keeps the ball.
        psBall->uFlags = BALL_STATE_FLYING;
        psBall->iHolder = BALL_HOLDER_NONE;
        psBall->psPath = nullptr;
        return;
    }
    int i = static_cast<int>(psBall->fPathTime / psBall->fPathStep);
    if (i < 0) {
        i = 0;
    }
    // A long frame can jump past the end of the buffer; the ball is then handed back at
    // the last sample instead of reading beyond it.
    if (BoundaryIsInside(&psBall->vPos, -1.0f) && psBall->iPathIndex < iCount - 2 && i + 1 < iCount) {
        // Blends the two neighbouring samples. With a step of 0.02 s and a path time of 0.05 s, i
        // is 2 and h is 0.5, the midpoint of samples 2 and 3.
        const float h = (psBall->fPathTime - static_cast<float>(i) * psBall->fPathStep) / psBall->fPathStep;
        const RwV3d& a = psPath[i].vPos;
        const RwV3d& b = psPath[i + 1].vPos;
        psBall->vPos.x = (1.0f - h) * a.x + h * b.x;
        psBall->vPos.y = (1.0f - h) * a.y + h * b.y;
        psBall->vPos.z = (1.0f - h) * a.z + h * b.z;
    } else {
        if (i > iCount - 1) {
            i = iCount - 1;
        }
        // Taking over the sample's velocity lets the physics carry on at the path's speed.
        // Clearing psPath makes this the last path step.
        psBall->vVel = psPath[i].vVel;
        psBall->uFlags = BALL_STATE_FLYING;
        psBall->iHolder = BALL_HOLDER_NONE;
        psBall->psPath = nullptr;
    }
    // The clock advances after sampling, and the stored index is what the end-of-path test reads
    // on the next step.
    psBall->fPathTime += fDt;
    psBall->iPathIndex = i;
    DebugTrace("Ball Follow Prediction %d...\n", i);
}
