// What the ground does to the ball (the bounce response with its spin coupling), the
// in-flight swing that the release starts, and the drawn ball's small hops while it rolls.
//
// Spin and the ground act on each other both ways: spin about an axis that is not along
// the normal kicks the ball sideways to both, and the friction at a contact rebuilds the
// spin towards rolling. The turn of a spinning delivery is not here: the ball flow's bounce
// callback applies the bowler's seam deviation once per delivery.

#include <cmath>
#include <cstring>

#include "engine/plugin/random/random.h"
#include "lib/ball/ball.h"
#include "lib/ball/ball_local.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

// The share of the tangential velocity and of the spin that a contact exchanges, scaled
// by the row's coupling values.
constexpr float kContactCoupling = 0.626657f;
// How far past the unswung flight's first landing (s) a swing may last.
constexpr float kSwingTimeMargin = 0.25f;

RwV3d Add(const RwV3d& a, const RwV3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
RwV3d Scale(const RwV3d& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
RwV3d Cross(const RwV3d& a, const RwV3d& b) {
    RwV3d r;
    RwV3dCrossProduct(&r, &a, &b);
    return r;
}
float Dot(const RwV3d& a, const RwV3d& b) { return RwV3dDotProduct(&a, &b); }
float Length2(const RwV3d& a) { return Dot(a, a); }

// The engine's normalisation; a zero vector stays zero without raising the engine error.
RwV3d Normalised(const RwV3d& a) {
    RwV3d r = {0.0f, 0.0f, 0.0f};
    if (Length2(a) > 0.0f) {
        RwV3dNormalize(&r, &a);
    }
    return r;
}

// Moves the spin rate towards 0 by fAmount, stopping at 0.
void SpinTowardsZero(S_Ball* psBall, float fAmount) {
    if (psBall->fSpin > 0.0f) {
        psBall->fSpin = psBall->fSpin > fAmount ? psBall->fSpin - fAmount : 0.0f;
    } else if (psBall->fSpin < 0.0f) {
        psBall->fSpin = psBall->fSpin < -fAmount ? psBall->fSpin + fAmount : 0.0f;
    }
}

void BounceImpulse(S_Ball* psBall, const S_BallSurface* psRow) {
    const RwV3d n = psRow->vNormal;
    const RwV3d v = psBall->vVel;
    const float fRadius = psBall->fRadius;

    const float fSpeed = RwSqrt(Length2(v));
    const RwV3d vNormalPart = Scale(n, Dot(Normalised(v), n) * fSpeed);
    const RwV3d vTangent = Cross(Cross(n, v), n);

    const RwV3d f = Scale(vTangent, -psRow->fVelToSpin);
    const RwV3d g = Normalised(Cross(f, n));
    const float w = std::fabs(fRadius) > 0.001f ? RwSqrt(Length2(f)) / fRadius : 0.0f;

    // A low, skidding ball snaps its axis to rolling.
    if (std::fabs(v.y) < 0.12f) {
        psBall->vSpinAxis = g;
    }
    const RwV3d a = psBall->vSpinAxis;
    float c = Dot(a, n);
    if (c > 1.0f) {
        c = 1.0f;
    } else if (c < -1.0f) {
        c = -1.0f;
    }
    const RwV3d k = Scale(Cross(n, a), std::sin(std::acos(c)) * psBall->fSpin * fRadius *
                                           (-kContactCoupling * psRow->fSpinToVel));
    psBall->fSpin = (1.0f - psRow->fSpinToVel) * psBall->fSpin;

    const RwV3d S = Add(Scale(a, psBall->fSpin), Scale(g, w));
    const float fS2 = Length2(S);
    if (fS2 <= 1e-6f) {
        psBall->vSpinAxis = {1.0f, 0.0f, 0.0f};
    } else {
        RwV3dNormalize(&psBall->vSpinAxis, &S);
    }
    psBall->fSpin = RwSqrt(fS2);
    psBall->fSpinChange = 0.0f;

    psBall->vVel = Add(Add(k, Scale(vTangent, 1.0f - kContactCoupling * psRow->fVelToSpin)),
                       Scale(vNormalPart, -psRow->fHardness));
}

// The drawn ball's hop state; reset whenever its conditions fail.
struct S_RollHop {
    int bActive;
    int bHopping;
    float fChance;
    float fGravity;
    float fSpeedHigh;
    float fSpeedLow;
    float fMinimum;
    float fSubHop;
    float fScale;
    float fVelocity;
    float fStartVelocity;
    float fHeight;
};
S_RollHop s_sHop;

}  // namespace

// ---------------------------------------------------------------------------------------

void BallBounceResponse(S_Ball* psBall, const S_BallSurface* psRow, float fDt) {
    // A rolling ball loses per second what a bounce loses per contact, times 50.
    const float fFactor = (psBall->uFlags & BALL_FLAG_ROLLING) != 0 ? fDt * 50.0f : 1.0f;

    const float fSpeed2 = Length2(psBall->vVel);
    float s = RwSqrt(fSpeed2) - fFactor * psRow->fVelocityReduce;
    if (s < 0.0f) {
        s = 0.0f;
    }
    psBall->vVel = Scale(Normalised(psBall->vVel), s);

    const float fVy0 = psBall->vVel.y;
    const float fH0 = RwSqrt(psBall->vVel.x * psBall->vVel.x + psBall->vVel.z * psBall->vVel.z);

    BounceImpulse(psBall, psRow);
    SpinTowardsZero(psBall, fFactor * psRow->fSpinReduce);

    const float fH1 = RwSqrt(psBall->vVel.x * psBall->vVel.x + psBall->vVel.z * psBall->vVel.z);
    const float fKeep = fH0 * psRow->fHorizontalBounceMin;
    if (std::fabs(fVy0) > 0.5f && fH1 < fKeep && fH1 > 0.0001f) {
        psBall->vVel.x *= fKeep / fH1;
        psBall->vVel.z *= fKeep / fH1;
    }
}

void BallClearSwing(S_Ball* psBall) {
    psBall->bSwing = 0;
    psBall->fSwingAmount = 0.0f;
    psBall->fSwingTime = 0.0f;
    psBall->fSwingElapsed = 0.0f;
    psBall->vSwingSide = {0.0f, 0.0f, 0.0f};
    psBall->vSwingTarget = {0.0f, 0.0f, 0.0f};
    psBall->fSwingReaim = 0.0f;
}

int BallStartSwing(S_Ball* psBall, int16_t iMode, float fAmount, const RwV3d* pTarget, float fReaim) {
    if (psBall->uFlags != BALL_STATE_FLYING) {
        return 0;
    }
    BallClearSwing(psBall);

    if (pTarget == nullptr || fReaim <= 0.0f) {
        psBall->fSwingReaim = -1.0f;
    } else {
        psBall->vSwingTarget = *pTarget;
        psBall->fSwingReaim = fReaim;
    }

    const RwV3d u = Normalised({psBall->vVel.x, 0.0f, psBall->vVel.z});
    psBall->vSwingSide = {-u.z, 0.0f, u.x};
    psBall->fSwingElapsed = 0.0f;
    psBall->fSwingAmount = fAmount;

    // The swing lasts to the first landing; the unswung flight's time to it, with a margin
    // for the longer or shorter curved path, bounds it. The landing itself ends it anyway.
    S_BallQuery sQuery = {};
    sQuery.uMode = BALL_QUERY_FIRST_LANDING;
    sQuery.fLimit = 1000.0f;
    S_Ball sCopy;
    BallPredictOnCopy(&sCopy, psBall, BallPredictQuery, &sQuery);
    psBall->fSwingTime = sQuery.fResultTime + kSwingTimeMargin;

    if (iMode == 1) {
        psBall->bSwing = 1;
        psBall->vSwingSide = Scale(psBall->vSwingSide, -1.0f);
    } else if (iMode == 2) {
        psBall->bSwing = 1;
    }
    return psBall->bSwing;
}

void BallSwingUpdate(S_Ball* psBall, float fDt) {
    if (!psBall->bSwing || psBall->uFlags != BALL_STATE_FLYING ||
        !(psBall->fSwingElapsed <= psBall->fSwingTime)) {
        psBall->bSwing = 0;
        return;
    }
    // The ball curves: a steady sideways push, square to its launch line over the ground,
    // from the hand to the first landing, so that it leaves its line slowly at first and
    // faster as it comes on.
    const float fPush = psBall->fSwingAmount * kSwingAccelPerAmount * fDt;
    psBall->vVel = Add(psBall->vVel, Scale(psBall->vSwingSide, fPush));
    psBall->fSwingElapsed += fDt;
}

float BallRollBump(S_GameEngine* psEngine, float fDt) {
    const S_Ball* psBall = &psEngine->Ball;
    if (ReplayIsPlaying() || psBall->bPrediction || (psBall->uFlags & BALL_FLAG_FREE) == 0 ||
        std::fabs(psBall->vVel.y) >= 0.3f || psBall->vPos.y > 1.1f * psBall->fRadius) {
        std::memset(&s_sHop, 0, sizeof(s_sHop));
        return 0.0f;
    }
    S_RollHop* psHop = &s_sHop;
    if (!psHop->bActive) {
        std::memset(psHop, 0, sizeof(*psHop));
        psHop->bActive = 1;
        psHop->fChance = 0.2f;
        psHop->fGravity = -9.8f;
        psHop->fSpeedHigh = 1.1f;
        psHop->fSpeedLow = 0.95f;
        psHop->fMinimum = 0.5f;
        psHop->fSubHop = 0.666667f;
        psHop->fScale = 1.0f;
    }
    const float fHorizontal = RwSqrt(psBall->vVel.x * psBall->vVel.x + psBall->vVel.z * psBall->vVel.z);
    psHop->fScale = fHorizontal * 0.1f < 1.0f ? fHorizontal * 0.1f : 1.0f;

    if (!psHop->bHopping) {
        const uint32_t r = RpRandomMT();
        if (r % 10000u < static_cast<uint32_t>(psHop->fChance * 10000.0f)) {
            const float v = WeatherWiseRandomFloat(psHop->fSpeedHigh, psHop->fSpeedLow) * psHop->fScale;
            psHop->fVelocity = v;
            psHop->fStartVelocity = v;
            psHop->fHeight = 0.0f;
            if (v >= psHop->fMinimum) {
                psHop->bHopping = 1;
                DebugTrace("Bumping [VY %f] ...\n", v);
            }
        }
    } else {
        const float dv = fDt * psHop->fGravity;
        psHop->fHeight += (dv * 0.5f + psHop->fVelocity) * fDt;
        psHop->fVelocity += dv;
        if (psHop->fHeight < 0.0f) {
            psHop->fHeight = 0.0f;
            if (psHop->fStartVelocity >= psHop->fSpeedHigh * psHop->fSubHop) {
                psHop->fStartVelocity *= psHop->fSubHop;
                psHop->fVelocity = psHop->fStartVelocity;
                DebugTrace("SubBumping %f\n", psHop->fStartVelocity);
            } else {
                psHop->fVelocity = 0.0f;
                psHop->bHopping = 0;
            }
        }
    }
    if (psHop->fHeight > 1e-6f) {
        DebugTrace("BumpingDY %f\n", psHop->fHeight);
    }
    return psHop->fHeight;
}
