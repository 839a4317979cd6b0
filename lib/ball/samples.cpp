// Predicted paths: sampled trajectories (spread over several frames for the fielders'
// long look ahead), the next landing and where a sampled path crosses a plane. All of it
// steps copies of the ball record; the live ball is only read.

#include <cstdint>

#include "lib/ball/ball.h"
#include "lib/system/log/log.h"

namespace {

constexpr float kRounding = 1e-5f;   // s

struct S_SliceRun {
    S_BallSample* psSamples;
    const S_Ball* psSource;
};

// A slice that continues a saved copy goes on from where that copy stands, bounce count and
// state included: started afresh, its next bounce would count as a first bounce, stay on
// the ground for the rest of the substep, and the sampled path would part from the flight
// the live ball really makes.
void SliceTrajectory(S_Ball* psCopy, void* pData) {
    const S_SliceRun* psRun = static_cast<const S_SliceRun*>(pData);
    if (psRun->psSource->bPrediction) {
        psCopy->uFlags = psRun->psSource->uFlags;
        psCopy->BounceCounter = psRun->psSource->BounceCounter;
    }
    BallSampleTrajectory(psCopy, psRun->psSamples);
}

}  // namespace

void BallSampleTrajectory(S_Ball* psCopy, void* pData) {
    S_BallSample* psSamples = static_cast<S_BallSample*>(pData);
    if (psSamples == nullptr) {
        return;
    }
    float t = 0.0f;
    for (int i = 0; i == 0 || psSamples[i].fTime >= 0.0f; ++i) {
        const float fDelta = psSamples[i].fTime - t;
        const int k = static_cast<int>(fDelta * 50.0f);
        for (int j = 0; j < k; ++j) {
            BallStep(psCopy, kBallSubstepS);
            t += kBallSubstepS;
        }
        // A remainder is a substep only when it is more than the rounding of the sample
        // times: a backwards step would fly the copy the wrong way, and a step of a few
        // nanoseconds would still reset the bounce and rolling state bits, so the copy
        // would part from the live ball, which steps whole 0.02 s substeps.
        const float fRest = fDelta - static_cast<float>(k) * kBallSubstepS;
        if (fRest > kRounding) {
            BallStep(psCopy, fRest);
            t += fRest;
        }
        psSamples[i].vPos = psCopy->vPos;
        psSamples[i].vVel = psCopy->vVel;
    }
}

void BallPredictSamples(S_Ball* psOut, const S_Ball* psSource, S_BallSample* psSamples,
                        int iSlice, int iSlices, int iCount, float fRate) {
    if (psOut == nullptr || psSource == nullptr) {
        LogPrintf("Error : (BallPredictSamples) : No ball to predict from!\n");
        return;
    }
    // Slices are numbered from 1; any other number would index before the buffer.
    if (psSamples == nullptr || iSlices < 1 || iSlice < 1 || iSlice > iSlices || iCount < 1 ||
        !(fRate > 0.0f)) {
        LogPrintf("Error : (BallPredictSamples) : Bad slice %d of %d (%d samples at %f)!\n",
                  iSlice, iSlices, iCount, static_cast<double>(fRate));
        BallPredictOnCopy(psOut, psSource, nullptr, nullptr);
        return;
    }

    const int iFirst = static_cast<int>(static_cast<int64_t>(iCount) * (iSlice - 1) / iSlices);
    const int iEnd = static_cast<int>(static_cast<int64_t>(iCount) * iSlice / iSlices);
    const float fStep = 1.0f / fRate;
    // Times relative to the slice's start, which is where the copy now stands.
    float t = fStep;
    for (int i = iFirst; i < iEnd; ++i) {
        psSamples[i].fTime = t;
        t += fStep;
    }
    psSamples[iEnd].fTime = -1.0f;

    S_SliceRun sRun = {&psSamples[iFirst], psSource};
    BallPredictOnCopy(psOut, psSource, SliceTrajectory, &sRun);

    for (int i = iFirst; i < iEnd; ++i) {
        psSamples[i].fTime = static_cast<float>(i) / fRate;
    }
}

float BallPredictLanding(RwV3d* pvOut, const S_Ball* psBall) {
    S_BallQuery sQuery = {};
    sQuery.uMode = BALL_QUERY_FAST_LANDING;
    sQuery.fLimit = 10.0f;
    S_Ball sCopy;
    BallPredictOnCopy(&sCopy, psBall, BallPredictQuery, &sQuery);
    if (pvOut != nullptr) {
        *pvOut = sQuery.vResultPos;
    }
    return sQuery.fResultTime;
}

float BallPathCrossPlane(RwV3d* pvOut, const RwV3d* pvNormal, const RwV3d* pvPoint,
                         const S_BallSample* psSamples) {
    if (psSamples == nullptr) {
        return -1.0f;
    }
    const float fDistance = RwV3dLength(pvPoint);
    float d = RwV3dDotProduct(&psSamples[0].vPos, pvNormal) - fDistance;
    for (int i = 1;; ++i) {
        if (psSamples[i].fTime <= 0.0f) {
            return -1.0f;
        }
        const float dNext = RwV3dDotProduct(&psSamples[i].vPos, pvNormal) - fDistance;
        if (d * dNext < 0.0f) {
            if (pvOut != nullptr) {
                *pvOut = psSamples[i].vPos;
            }
            return psSamples[i].fTime;
        }
        d = dNext;
    }
}
