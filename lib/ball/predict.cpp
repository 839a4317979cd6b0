// Predictions: where the ball will be, found by stepping a copy of the whole record with
// the same BallStep in the same substeps, never the live ball. Copies live on the caller's
// stack; a copy skips the scene collisions, the rope, the traces and the bounce callback.

#include <cmath>

#include "lib/ball/ball.h"

namespace {

void StoreResults(const S_Ball* psCopy, S_BallQuery* psQuery) {
    psQuery->uResultFlags = psCopy->uFlags;
    psQuery->vResultPos = psCopy->vPos;
    psQuery->vResultVel = psCopy->vVel;
    psQuery->vResultAccel = psCopy->vAccel;
}

}  // namespace

void BallPredictOnCopy(S_Ball* psOut, const S_Ball* psBall, BallPredictFn pfn, void* pData) {
    S_Ball sCopy = *psBall;
    // A ball still in a hand is predicted as if it had just been let go.
    sCopy.uFlags = BALL_STATE_FLYING;
    sCopy.bPrediction = 1;
    uint32_t uOptions = BALL_OPTION_FIXED_ORIENT;
    if (RwV3dLength(&sCopy.vAccel) <= 1e-6f) {
        uOptions |= BALL_OPTION_NO_ACCEL;
    }
    if (std::fabs(sCopy.fSpinChange) <= 1e-6f) {
        uOptions |= BALL_OPTION_CONST_SPIN;
    }
    sCopy.uOptions = uOptions;
    sCopy.BounceCounter = 0;
    sCopy.psPath = nullptr;
    sCopy.fPathTime = 0.0f;
    sCopy.iPathCount = 0;
    sCopy.fPathStep = 0.0f;
    sCopy.bPathRestart = 0;
    sCopy.iPathIndex = 0;
    // The copy's surface pointer must name the copy's own rows.
    if (psBall->psSurface != nullptr && psBall->psSurface >= &psBall->asSurface[0] &&
        psBall->psSurface < &psBall->asSurface[BALL_SURFACE_ROWS]) {
        sCopy.psSurface = &sCopy.asSurface[psBall->psSurface - &psBall->asSurface[0]];
    }
    if (pfn != nullptr) {
        pfn(&sCopy, pData);
    }
    *psOut = sCopy;
    if (sCopy.psSurface >= &sCopy.asSurface[0] && sCopy.psSurface < &sCopy.asSurface[BALL_SURFACE_ROWS]) {
        psOut->psSurface = &psOut->asSurface[sCopy.psSurface - &sCopy.asSurface[0]];
    }
}

void BallPredictQuery(S_Ball* psCopy, void* pData) {
    S_BallQuery* psQuery = static_cast<S_BallQuery*>(pData);
    if (psQuery->uMode == BALL_QUERY_FIRST_LANDING) {
        psQuery->fResultTime = 0.0f;
        for (;;) {
            BallStep(psCopy, kBallSubstepS);
            psQuery->fResultTime += kBallSubstepS;
            const bool bLow = psCopy->vPos.y < 2.0f * psCopy->fRestHeight && std::fabs(psCopy->vVel.y) < 0.15f;
            if (bLow || psCopy->BounceCounter > 0 || psQuery->fResultTime > psQuery->fLimit) {
                break;
            }
        }
        StoreResults(psCopy, psQuery);
    } else if (psQuery->uMode == BALL_QUERY_FAST_LANDING) {
        const float T = BallTimeToGround(psCopy);
        const int n = static_cast<int>(T * 50.0f);
        const int k = n < 14 ? n : 14;
        if (k > 0) {
            const float fStep = (static_cast<float>(n) * kBallSubstepS) / static_cast<float>(k);
            for (int i = 0; i < k; ++i) {
                BallStep(psCopy, fStep);
            }
        }
        BallStep(psCopy, kBallSubstepS);
        psQuery->fResultTime = static_cast<float>(n) * kBallSubstepS + kBallSubstepS;
        StoreResults(psCopy, psQuery);
    }
}
