// Players follow the ball with their heads: after the pose is built, the head node is turned
// toward the ball within limits that depend on the player's role.
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/plugin/hanim/hanim.h"
#include "engine/src/plcore/plcore.h"
#include "engine/src/rwcore.h"
#include "engine/tool/quat/quat.h"
#include "lib/ball/ball.h"
#include "lib/scene/pose/pose_local.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"

namespace {

constexpr int kHeadNode = kPoseHeadNode;
constexpr int kNeckNode = 5;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kMetresToScene = 0.111f;
constexpr float kTargetHeightCap = 0.1f;

struct S_HeadLookParams {
    float fNearBehind, fNearFront;
    float fPeakBehind, fPeakFront;
    float fFarBehind, fFarFront;
    float fMaxAngle, fMaxStep;
};

const S_HeadLookParams kaHeadLookSlots[3] = {
    {0.111f, 0.111f, 0.555f, 1.3875f, 1.11f, 2.775f, 90.0f, 15.0f},   // slot 0
    {0.111f, 0.111f, 0.555f, 1.3875f, 1.11f, 2.22f, 90.0f, 30.0f},    // slot 1
    {0.111f, 0.111f, 0.222f, 0.8325f, 0.2997f, 2.22f, 90.0f, 45.0f},  // every other slot
};

float s_afLastTurn[kEnginePlayerSlots];  // the turn applied last, per slot: damps sudden changes

float HeadLookHeading(const RwV3d& v)
{
    return atan2f(v.z, -v.x) * kDegreesPerRadian;
}

float HeadLookClamp(float f, float fLow, float fHigh)
{
    return f < fLow ? fLow : (f > fHigh ? fHigh : f);
}

// The rotation rows of m turned by fZero (a zero of either sign) about the finite axis a, as
// RwMatrixRotateOneMinusCosineSine(&m, &a, 0.0f, fZero, rwCOMBINEPOSTCONCAT) makes them: the
// same rotation's elements and the same product. Every product below is by 1 or by a zero,
// so the sums come out the same whatever order a multiply adds them in.
[[maybe_unused]] RwMatrix TurnedByZero(const RwMatrix& m, const RwV3d& a, float fZero)
{
    const float x = a.x, y = a.y, z = a.z, c1 = 0.0f, s = fZero;
    const float r[3][3] = {{1.0f - (1.0f - x * x) * c1, x * y * c1 + z * s, z * x * c1 - y * s},
                           {x * y * c1 - z * s, 1.0f - (1.0f - y * y) * c1, y * z * c1 + x * s},
                           {z * x * c1 + y * s, y * z * c1 - x * s, 1.0f - (1.0f - z * z) * c1}};
    RwMatrix mOut = m;
    const RwV3d* apIn[3] = {&m.right, &m.up, &m.at};
    RwV3d* apOut[3] = {&mOut.right, &mOut.up, &mOut.at};
    for (int i = 0; i < 3; ++i) {
        const RwV3d v = *apIn[i];
        *apOut[i] = {(v.x * r[0][0] + v.y * r[1][0]) + v.z * r[2][0], (v.x * r[0][1] + v.y * r[1][1]) + v.z * r[2][1],
                     (v.x * r[0][2] + v.y * r[1][2]) + v.z * r[2][2]};
    }
    return mOut;
}

// Every element of the rotation rows is finite (no product below can make a NaN).
bool Finite(const RwMatrix& m)
{
    const RwV3d* apRows[3] = {&m.right, &m.up, &m.at};
    for (const RwV3d* p : apRows)
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z))
            return false;
    return true;
}

// The rotation rows, bit for bit.
[[maybe_unused]] bool SameRotation(const RwMatrix& a, const RwMatrix& b)
{
    return memcmp(&a.right, &b.right, sizeof(RwV3d)) == 0 && memcmp(&a.up, &b.up, sizeof(RwV3d)) == 0 &&
           memcmp(&a.at, &b.at, sizeof(RwV3d)) == 0;
}

// TurnedByZero by +0 and by -0 at once: true when both turns give the same rotation, whose
// rows are then *pmTurned's (its position and flags are m's). The lanes are worked out
// apart, with TurnedByZero's products and sums in its order, so the same bits.
bool TurnedBySignlessZero(const RwMatrix& m, const RwV3d& a, RwMatrix* pmTurned)
{
#if defined(__SSE2__)
    const float x = a.x, y = a.y, z = a.z, c1 = 0.0f;
    // The rotation's rows for the turn by s, four lanes each (the fourth a zero).
    const auto Rows = [&](float s, __m128* pR) {
        pR[0] = _mm_setr_ps(1.0f - (1.0f - x * x) * c1, x * y * c1 + z * s, z * x * c1 - y * s, 0.0f);
        pR[1] = _mm_setr_ps(x * y * c1 - z * s, 1.0f - (1.0f - y * y) * c1, y * z * c1 + x * s, 0.0f);
        pR[2] = _mm_setr_ps(z * x * c1 + y * s, y * z * c1 - x * s, 1.0f - (1.0f - z * z) * c1, 0.0f);
    };
    __m128 aPlus[3];
    __m128 aMinus[3];
    Rows(0.0f, aPlus);
    Rows(-0.0f, aMinus);
    const RwV3d* apIn[3] = {&m.right, &m.up, &m.at};
    RwV3d* apOut[3] = {&pmTurned->right, &pmTurned->up, &pmTurned->at};
    *pmTurned = m;
    int iSame = 0xffff;
    for (int i = 0; i < 3; ++i) {
        const __m128 vX = _mm_set1_ps(apIn[i]->x);
        const __m128 vY = _mm_set1_ps(apIn[i]->y);
        const __m128 vZ = _mm_set1_ps(apIn[i]->z);
        const __m128 vPlus =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(vX, aPlus[0]), _mm_mul_ps(vY, aPlus[1])), _mm_mul_ps(vZ, aPlus[2]));
        const __m128 vMinus =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(vX, aMinus[0]), _mm_mul_ps(vY, aMinus[1])), _mm_mul_ps(vZ, aMinus[2]));
        iSame &= _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_castps_si128(vPlus), _mm_castps_si128(vMinus)));
        float af[4];
        _mm_storeu_ps(af, vPlus);
        *apOut[i] = {af[0], af[1], af[2]};
    }
    return iSame == 0xffff;
#else
    *pmTurned = TurnedByZero(m, a, 0.0f);
    return SameRotation(*pmTurned, TurnedByZero(m, a, -0.0f));
#endif
}

}  // namespace

void engineHeadLookRestart(void)
{
    memset(s_afLastTurn, 0, sizeof(s_afLastTurn));
}

float engineClampAngleAround(float fAngle, float fCentre, float fLow, float fHigh)
{
    const float d = AngleWrapDegrees(fAngle - fCentre);
    if (d > fHigh)
        fAngle = fCentre + fHigh;
    else if (d < fLow)
        fAngle = fCentre + fLow;
    return AngleWrapDegrees(fAngle);
}

void HeadTurnMake(RpHAnimInterpFrame* psHead, const S_HeadTurnWait& s)
{
    if (psHead == NULL)
        return;
    if (s.iKind == kHeadTurnRows) {
        RtQuatConvertFromMatrix(&psHead->rotation, &s.mRows);
    } else if (s.iKind == kHeadTurnAxes) {
        RwMatrix mQ;
        PoseQuatToMatrix(&mQ, s.qFrom);
        RwMatrixRotate(&mQ, &s.vAxis, s.fTurn, rwCOMBINEPOSTCONCAT);
        if (s.bTilt) {
            static const RwV3d kvZ = {0.0f, 0.0f, 1.0f};
            RwMatrixRotate(&mQ, &kvZ, s.fTilt, rwCOMBINEPRECONCAT);
        }
        if (s.bSide)
            RwMatrixRotate(&mQ, &s.vSide, s.fSide, rwCOMBINEPOSTCONCAT);
        RtQuatConvertFromMatrix(&psHead->rotation, &mQ);
    }
}

namespace {

// The head look's turn: the head node's rotation in the pose is turned toward the target.
// The matrices are brought up to date for the head first; with bWholeSkeleton every node's
// are, before and (when the head turned) after the turn, otherwise only those the head
// hangs from, for a caller that rebuilds them all next. engineHeadLook's answer.
int HeadTurn(S_GameEngine* psEngine, int iSlot, const RwV3d* pvTarget, float fNearBehind, float fNearFront,
             float fPeakBehind, float fPeakFront, float fFarBehind, float fFarFront, float fMaxAngle, float fMaxStep,
             bool bWholeSkeleton)
{
    // The frame update's own turn finds its pose being built, or built whole already: no rest
    // waits to be made.
    RpHAnimHierarchy* pSkeleton =
        bWholeSkeleton ? engineGetPlayerHierarchy(psEngine, iSlot) : PoseSkeleton(psEngine, iSlot);
    if (pSkeleton == NULL || pSkeleton->interpolator == NULL || PoseNodeCount(pSkeleton) <= kHeadNode ||
        pvTarget == NULL || iSlot < 0 || iSlot >= kEnginePlayerSlots)
        return -1;
    if (bWholeSkeleton) {
        PoseUpdateSkeleton(psEngine, iSlot);
    } else {
        // The skeleton reads the world matrix above it without synchronising the frames.
        if (pSkeleton->frame != NULL)
            RwFrameGetLTM(pSkeleton->frame);
        static_assert(kHeadNode < kPoseLeadNodes, "the head is a leading node");
        PoseUpdateLeadingMatrices(pSkeleton, iSlot);
    }
    const RwMatrix* pMatrices = RpHAnimHierarchyGetMatrixArray(pSkeleton);
    if (pMatrices == NULL)
        return -2;
    const RwMatrix& mHead = pMatrices[kHeadNode];
    const RwV3d vHeadDir = mHead.up;          // (0, 1, 0) turned by the head's rotation
    const RwV3d vBodyDir = pMatrices[0].up;
    RpHAnimInterpFrame* psHead = PoseNodeFrame(pSkeleton, kHeadNode);
    const RpHAnimInterpFrame* psNeck = PoseNodeFrame(pSkeleton, kNeckNode);

    RwV3d vK = {pvTarget->x - mHead.pos.x, pvTarget->y - mHead.pos.y, pvTarget->z - mHead.pos.z};
    const float d = sqrtf(vK.x * vK.x + vK.z * vK.z);
    const float fKLength = sqrtf(vK.x * vK.x + vK.y * vK.y + vK.z * vK.z);
    if (fKLength > 0.0f)
        vK = {vK.x / fKLength, vK.y / fKLength, vK.z / fKLength};
    const float e = vK.y > 0.0f ? (2.0f * vK.y < 1.0f ? 2.0f * vK.y : 1.0f) : 0.0f;

    RwV3d vAxis = {psNeck->translation.x - psHead->translation.x, psNeck->translation.y - psHead->translation.y,
                   psNeck->translation.z - psHead->translation.z};
    const float fAxisLength = sqrtf(vAxis.x * vAxis.x + vAxis.y * vAxis.y + vAxis.z * vAxis.z);
    // Neck and head in one place give no axis to turn about: the head keeps its pose this frame.
    if (!(fAxisLength > 1e-6f))
        return 0;
    vAxis = {vAxis.x / fAxisLength, vAxis.y / fAxisLength, vAxis.z / fAxisLength};

    // Beyond the farthest reach of the look, in front or behind, or within its nearest, the
    // weight is 0 and the head is not tilted: the turn below is by a zero (the step's bound
    // keeps a zero a zero unless it is negative), plus or minus as the headings fall, and its
    // sign is never read again (only the next turn's distance from it is). A turn by zero
    // keeps every element of the head's matrix bit for bit but for the sign of a zero
    // element, and where both signs give the same matrix the headings are not worked out.
    // (RwMatrixRotate by a zero is its one-minus-cosine and sine form with 0 and that zero,
    // on the unit axis or this one: only the axis's signs reach a product with a zero.)
    const bool bBeyond = d > (fFarBehind > fFarFront ? fFarBehind : fFarFront) ||
                         d < (fNearBehind < fNearFront ? fNearBehind : fNearFront);
    S_HeadTurnWait sTurn{};
    sTurn.qFrom = psHead->rotation;
    // The turn made now, or kept for the pose being built until the head is read.
    const auto Turn = [&]() {
        if (bWholeSkeleton || !PoseLeadSetHeadTurn(pSkeleton, iSlot, sTurn))
            HeadTurnMake(psHead, sTurn);
        if (bWholeSkeleton)
            PoseUpdateSkeleton(psEngine, iSlot);
        return 0;
    };
    if (bBeyond && !(fMaxStep < 0.0f) && std::isfinite(vAxis.x) && std::isfinite(vAxis.y) && std::isfinite(vAxis.z)) {
        RwMatrix mQ;
        PoseQuatToMatrix(&mQ, sTurn.qFrom);
        if (Finite(mQ) && TurnedBySignlessZero(mQ, vAxis, &sTurn.mRows)) {
            s_afLastTurn[iSlot] = 0.0f;
            sTurn.iKind = kHeadTurnRows;
            return Turn();
        }
    }

    float fAim = HeadLookHeading(vK);
    const float fHead = HeadLookHeading(vHeadDir);
    const float fBody = HeadLookHeading(vBodyDir);
    const bool bBehind = fabsf(AngleWrapDegrees(fAim - fBody)) > 90.0f;
    const float V = bBehind ? fNearBehind : fNearFront;
    const float P = bBehind ? fPeakBehind : fPeakFront;
    const float U = bBehind ? fFarBehind : fFarFront;
    float w = 0.0f;
    if (d < U && d > V)
        w = d >= P ? sqrtf((U - d) / (U - P)) : sqrtf((d - V) / (P - V));
    w = HeadLookClamp(w, 0.0f, 1.0f);
    if (std::isnan(w))
        w = 0.0f;

    fAim = engineClampAngleAround(fAim, fBody, -fMaxAngle, fMaxAngle);
    float t = HeadLookClamp(AngleWrapDegrees(fAim - fHead) * w, -fMaxStep, fMaxStep);
    const float g = fabsf(t - s_afLastTurn[iSlot]) / (iSlot == 13 || iSlot == 14 ? 30.0f : 90.0f);
    t *= HeadLookClamp(1.0f - g, 0.1f, 1.0f);
    if (std::isnan(t))
        t = 0.0f;
    s_afLastTurn[iSlot] = t;
    sTurn.iKind = kHeadTurnAxes;
    sTurn.vAxis = vAxis;
    sTurn.fTurn = t;

    const bool bTilts = iSlot == 0 || (iSlot >= 3 && iSlot <= 12);
    if (bTilts) {
        if (d >= V && d <= U) {
            sTurn.bTilt = 1;
            sTurn.fTilt = HeadLookClamp(-90.0f * (vK.y - vHeadDir.y), -15.0f, 30.0f);
        }
    } else if (fabsf(t) > 30.0f) {
        const float a = acosf(HeadLookClamp(vAxis.y, -1.0f, 1.0f)) * kDegreesPerRadian;
        if (a > 45.0f) {
            const float r = ((a < 90.0f ? a : 90.0f) - 45.0f) / 45.0f;
            float s = r * r * (fabsf(t) - 30.0f);
            s = s > 20.0f ? 20.0f : s;
            const RwV3d vSide = {-vAxis.z, 0.0f, vAxis.x};
            if (vSide.x != 0.0f || vSide.z != 0.0f) {
                sTurn.bSide = 1;
                sTurn.vSide = vSide;
                sTurn.fSide = -(e * s);
            }
        }
    }
    return Turn();
}

void LookAtBall(S_GameEngine* psEngine, int iSlot, bool bWholeSkeleton)
{
    if (psEngine == NULL || iSlot < 0 || iSlot >= kEnginePlayerSlots)
        return;
    const RwV3d& vBall = psEngine->Ball.vPos;
    RwV3d vTarget = {vBall.x * kMetresToScene, vBall.y * kMetresToScene, vBall.z * kMetresToScene};
    if (vTarget.y > kTargetHeightCap)
        vTarget.y = kTargetHeightCap;
    if (psEngine->bCutScene && !CutSceneCastTurnsHead(iSlot))
        return;
    const S_HeadLookParams& s = kaHeadLookSlots[iSlot < 2 ? iSlot : 2];
    HeadTurn(psEngine, iSlot, &vTarget, s.fNearBehind, s.fNearFront, s.fPeakBehind, s.fPeakFront, s.fFarBehind,
             s.fFarFront, s.fMaxAngle, s.fMaxStep, bWholeSkeleton);
}

}  // namespace

int engineHeadLook(S_GameEngine* psEngine, int iSlot, const RwV3d* pvTarget, float fNearBehind, float fNearFront,
                   float fPeakBehind, float fPeakFront, float fFarBehind, float fFarFront, float fMaxAngle,
                   float fMaxStep)
{
    return HeadTurn(psEngine, iSlot, pvTarget, fNearBehind, fNearFront, fPeakBehind, fPeakFront, fFarBehind, fFarFront,
                    fMaxAngle, fMaxStep, true);
}

void enginePlayerLookAtBall(S_GameEngine* psEngine, int iSlot)
{
    LookAtBall(psEngine, iSlot, true);
}

void enginePlayerTurnHeadToBall(S_GameEngine* psEngine, int iSlot)
{
    LookAtBall(psEngine, iSlot, false);
}
