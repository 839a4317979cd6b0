// The striker's bat and body as sixteen capsules, and the capsule arithmetic the ball
// flow and the umpire share: segment-against-segment overlap and a ray against a
// capsule's axis cylinder.
#include <cmath>

#include "lib/ball/ball.h"
#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/system/game/game.h"

namespace {

constexpr float kCapsuleSceneToMetres = 9.009f;
constexpr float kSweetSpotShare = 0.8f;
constexpr float kParallelSegments = 5e-06f;
constexpr float kParallelRay = 1e-8f;
constexpr float kRayStartTolerance = 1e-8f;
constexpr float kExtraHitRadius = 0.031f;
const RwV3d kvPrime = {0.0f, 0.05f, 0.0f};

float CapsuleDot(const RwV3d& a, const RwV3d& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
RwV3d Sub(const RwV3d& a, const RwV3d& b)
{
    return RwV3d{a.x - b.x, a.y - b.y, a.z - b.z};
}
RwV3d Add(const RwV3d& a, const RwV3d& b)
{
    return RwV3d{a.x + b.x, a.y + b.y, a.z + b.z};
}
RwV3d Scale(const RwV3d& a, float f)
{
    return RwV3d{a.x * f, a.y * f, a.z * f};
}
RwV3d Cross(const RwV3d& a, const RwV3d& b)
{
    return RwV3d{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Clamp01(float f)
{
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}
// v turned by the rotation of m (row vectors: right, up, at).
RwV3d Turn(const RwMatrix& m, const RwV3d& v)
{
    return Add(Add(Scale(m.right, v.x), Scale(m.up, v.y)), Scale(m.at, v.z));
}

// One body capsule: from a bone (primed: moved up the bone a little) to another bone, or
// from a bone along an offset in the bone's frame.
struct S_CapsuleBones {
    int iFrom;
    bool bFromPrimed;
    int iTo;          // -1: use the offset
    bool bToPrimed;
    RwV3d vOffset;
};
const S_CapsuleBones kasBodyBones[14] = {
    {18, true, 19, false, {}},   // 1 lower leg, first side
    {17, false, 18, true, {}},   // 2 upper leg
    {9, false, 10, false, {}},   // 3 forearm
    {8, false, 9, false, {}},    // 4 upper arm
    {22, true, 23, false, {}},   // 5 lower leg, second side
    {21, false, 22, true, {}},   // 6 upper leg
    {14, false, 15, false, {}},  // 7 forearm
    {13, false, 14, false, {}},  // 8 upper arm
    {0, false, 5, false, {}},    // 9 trunk
    {6, false, -1, false, {0.15f, 0.0f, 0.0f}},   // 10 head
    {15, false, -1, false, {0.15f, 0.0f, 0.0f}},  // 11 hand, second side
    {10, false, -1, false, {0.15f, 0.0f, 0.0f}},  // 12 hand, first side
    {23, false, -1, false, {0.03f, 0.18f, 0.0f}}, // 13 foot, second side
    {19, false, -1, false, {0.03f, 0.18f, 0.0f}}, // 14 foot, first side
};

// Record numbers in the order the ball is tested against them.
const int kaiTestOrder[kBatsmanCapsules] = {15, 0, 8, 5, 6, 9, 10, 7, 4, 2, 3, 1, 14, 13, 12, 11};

RwMatrix BoneMatrix(const S_BatsmanBones& sBones, int iBone)
{
    RwMatrix m = {};
    m.right.x = 1.0f;
    m.up.y = 1.0f;
    m.at.z = 1.0f;
    BatsmanBoneMatrix(&m, sBones, iBone);
    return m;
}

RwV3d BonePoint(const S_BatsmanBones& sBones, int iBone, bool bPrimed)
{
    RwV3d v = {0.0f, 0.0f, 0.0f};
    BatsmanBonePosition(&v, sBones, iBone);
    if (bPrimed)
        v = Add(v, Turn(BoneMatrix(sBones, iBone), kvPrime));
    return v;
}

// Squared distance between segments p1 + s d1 and p2 + t d2, s and t in [0, 1].
float SegmentDistanceSquared(const RwV3d& p1, const RwV3d& d1, const RwV3d& p2, const RwV3d& d2)
{
    const RwV3d r = Sub(p1, p2);
    const float a = CapsuleDot(d1, d1);
    const float c = CapsuleDot(d2, d2);
    const float f = CapsuleDot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= 0.0f && c <= 0.0f) {
        s = t = 0.0f;
    } else if (a <= 0.0f) {
        t = Clamp01(f / c);
    } else {
        const float e = CapsuleDot(d1, r);
        if (c <= 0.0f) {
            s = Clamp01(-e / a);
        } else {
            const float b = CapsuleDot(d1, d2);
            const float fDenom = a * c - b * b;
            s = fabsf(fDenom) < kParallelSegments ? 0.0f : Clamp01((b * f - c * e) / fDenom);
            t = (b * s + f) / c;
            if (t < 0.0f) {
                t = 0.0f;
                s = Clamp01(-e / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Clamp01((b - e) / a);
            }
        }
    }
    const RwV3d vDiff = Sub(Add(p1, Scale(d1, s)), Add(p2, Scale(d2, t)));
    return CapsuleDot(vDiff, vDiff);
}

}  // namespace

// =======================================================================================
// Capsule arithmetic

int CapsuleOverlapTest(const S_BatsmanCapsule* psA, const S_BatsmanCapsule* psB)
{
    if (psA == NULL || psB == NULL)
        return 0;
    const float fReach = psA->fRadius + psB->fRadius;
    return SegmentDistanceSquared(psA->vStart, psA->vAxis, psB->vStart, psB->vAxis) <=
           fReach * fReach;
}

int CapsuleSweepIntersect(const S_BatsmanCapsule* psCapsule, const RwV3d* pvOrigin,
                          const RwV3d* pvDir, void* pUnused, RwV3d* pvNormal, RwV3d* pvPoint)
{
    (void)pUnused;
    if (psCapsule == NULL || pvOrigin == NULL || pvDir == NULL)
        return 0;
    const RwV3d& vAxis = psCapsule->vAxis;
    const float fAxisLength = sqrtf(CapsuleDot(vAxis, vAxis));
    const RwV3d vCross = Cross(*pvDir, vAxis);
    const float fCrossLength = sqrtf(CapsuleDot(vCross, vCross));
    if (fAxisLength <= 0.0f || fCrossLength < kParallelRay)
        return 0;
    const RwV3d vUnitAxis = Scale(vAxis, 1.0f / fAxisLength);
    const float fRadius = psCapsule->fRadius + kSweepExtraRadius;

    // Work in the plane across the axis: the ray's and the origin's parts off the axis.
    const RwV3d vRel = Sub(*pvOrigin, psCapsule->vStart);
    const RwV3d vDirOff = Sub(*pvDir, Scale(vUnitAxis, CapsuleDot(*pvDir, vUnitAxis)));
    const RwV3d vRelOff = Sub(vRel, Scale(vUnitAxis, CapsuleDot(vRel, vUnitAxis)));
    const float a = CapsuleDot(vDirOff, vDirOff);
    const float b = 2.0f * CapsuleDot(vDirOff, vRelOff);
    const float c = CapsuleDot(vRelOff, vRelOff) - fRadius * fRadius;
    const float fDisc = b * b - 4.0f * a * c;
    if (a <= 0.0f || fDisc < 0.0f)
        return 0;  // the ray's line passes farther from the axis than the radius
    const float fRoot = sqrtf(fDisc);
    const float fNear = (-b - fRoot) / (2.0f * a);
    const float fFar = (-b + fRoot) / (2.0f * a);
    float fT;
    if (fNear >= -kRayStartTolerance)
        fT = fNear;
    else if (fFar >= -kRayStartTolerance)
        fT = fFar;
    else
        return 0;  // the cylinder lies behind the ray
    const RwV3d vHit = Add(*pvOrigin, Scale(*pvDir, fT));
    const RwV3d vFromStart = Sub(vHit, psCapsule->vStart);
    const RwV3d vOnAxis = Add(psCapsule->vStart, Scale(vUnitAxis, CapsuleDot(vFromStart, vUnitAxis)));
    RwV3d vNormal = Sub(vHit, vOnAxis);
    const float fNormalLength = sqrtf(CapsuleDot(vNormal, vNormal));
    if (fNormalLength > 0.0f)
        vNormal = Scale(vNormal, 1.0f / fNormalLength);
    if (pvPoint != NULL)
        *pvPoint = vHit;
    if (pvNormal != NULL)
        *pvNormal = vNormal;
    return 1;
}

int CylinderRayIntersect(const RwV3d* pvOrigin, const RwV3d* pvUnitDir, const RwV3d* pvAxisPoint,
                         const RwV3d* pvUnitAxis, float fRadius, float* pfEntry, float* pfExit)
{
    if (pvOrigin == NULL || pvUnitDir == NULL || pvAxisPoint == NULL || pvUnitAxis == NULL)
        return 0;
    const RwV3d vRel = Sub(*pvOrigin, *pvAxisPoint);
    const RwV3d vDirOff = Sub(*pvUnitDir, Scale(*pvUnitAxis, CapsuleDot(*pvUnitDir, *pvUnitAxis)));
    const RwV3d vRelOff = Sub(vRel, Scale(*pvUnitAxis, CapsuleDot(vRel, *pvUnitAxis)));
    const float a = CapsuleDot(vDirOff, vDirOff);
    if (a < kParallelRay)
        return 0;
    const float b = 2.0f * CapsuleDot(vDirOff, vRelOff);
    const float c = CapsuleDot(vRelOff, vRelOff) - fRadius * fRadius;
    const float fDisc = b * b - 4.0f * a * c;
    if (fDisc < 0.0f)
        return 0;
    const float fRoot = sqrtf(fDisc);
    const float fExit = (-b + fRoot) / (2.0f * a);
    if (fExit < 0.0f)
        return 0;
    if (pfEntry != NULL)
        *pfEntry = (-b - fRoot) / (2.0f * a);
    if (pfExit != NULL)
        *pfExit = fExit;
    return 1;
}

// =======================================================================================
// The striker's capsules

void BatsmanUpdateBatCapsule(S_Game* psGame, S_Batsman* psBatsman)
{
    (void)psGame;
    if (psBatsman == NULL)
        return;
    RwV3d vPos = {0.0f, 0.0f, 0.0f};
    RwMatrix mBat = {};
    float fLength = 0.0f;
    if (!BatsmanGetBatPose(0, &vPos, &mBat, &fLength))
        return;
    S_BatsmanCapsule* psBat = &psBatsman->aCapsules[kCapsuleLiveBat];
    psBat->vStart = Scale(vPos, kCapsuleSceneToMetres);
    psBat->vAxis = Scale(mBat.at, fLength);
    psBatsman->vBatSweetSpot = Add(psBat->vStart, Scale(psBat->vAxis, kSweetSpotShare));
}

int BatsmanBuildCapsules(S_Game* psGame, S_Batsman* psBatsman)
{
    (void)psGame;
    if (psBatsman == NULL)
        return 1;
    const S_BatsmanBones sSkeleton = BatsmanBonesOf(psBatsman);
    for (int i = 0; i < 14; ++i) {
        const S_CapsuleBones& sBones = kasBodyBones[i];
        S_BatsmanCapsule* psCapsule = &psBatsman->aCapsules[i + 1];
        const RwV3d vFrom = BonePoint(sSkeleton, sBones.iFrom, sBones.bFromPrimed);
        psCapsule->vStart = vFrom;
        if (sBones.iTo >= 0)
            psCapsule->vAxis = Sub(BonePoint(sSkeleton, sBones.iTo, sBones.bToPrimed), vFrom);
        else
            psCapsule->vAxis = Turn(BoneMatrix(sSkeleton, sBones.iFrom), sBones.vOffset);
    }
    return 1;
}

int BatsmanTestCapsules(S_Batsman* psBatsman, RwV3d* pvPoint, RwV3d* pvNormal, void* pUser)
{
    S_GameEngine* psEngine = theGameEngine();
    if (psBatsman == NULL || psEngine == NULL || (psEngine->Ball.uFlags & BALL_FLAG_FREE) == 0)
        return 0;
    // A batsman who leaves has no stroke to meet the ball with; otherwise the stroke's
    // contact-frame bat stands in for the animated one.
    // A stroke drawn to miss is steered past the ball: neither bat is there to meet it, only
    // the body.
    const bool bLeave = psBatsman->pShot != NULL && BatsmanShotIsLeave(psBatsman->pShot);
    const bool bMiss = !bLeave && psBatsman->pShot != NULL && psBatsman->bMiss != 0;
    const int iSkipId = bLeave ? CAPSULE_ID_PREDICTED_BAT : CAPSULE_ID_LIVE_BAT;

    int iAnswer = 0, iRecord = -1;
    RwV3d vPoint = {0.0f, 0.0f, 0.0f}, vNormal = {0.0f, 0.0f, 0.0f};
    for (int iRecordNo : kaiTestOrder) {
        S_BatsmanCapsule* psCapsule = &psBatsman->aCapsules[iRecordNo];
        if (psCapsule->iId == iSkipId || (bMiss && psCapsule->iId == CAPSULE_ID_PREDICTED_BAT))
            continue;
        RwV3d vHitPoint, vHitNormal;
        int iId = BallTestCapsules(psCapsule, 1, &vHitPoint, &vHitNormal, pUser, kExtraHitRadius);
        if (iId == 0)
            continue;
        // The bat wins over anything else touched in the same frame.
        if (iAnswer == CAPSULE_ID_PREDICTED_BAT)
            continue;
        iAnswer = iId;
        iRecord = iRecordNo;
        vPoint = vHitPoint;
        vNormal = vHitNormal;
    }
    if (iAnswer == 0)
        return 0;
    psBatsman->aCapsules[iRecord].uHit = 1;
    if (pvPoint != NULL)
        *pvPoint = vPoint;
    if (pvNormal != NULL)
        *pvNormal = vNormal;
    return iAnswer;
}
