// Player posing: the slot queries the whole game uses to find a player, the placement of his
// model frame, and the skeleton operations (pose from the bone-key cache, blend, mirror, turn).
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/team/team.h"
#include "engine/src/rwcore.h"
#include "engine/tool/anim/anim.h"
#include "lib/ball/ball.h"
#include "lib/scene/anim/anim_local.h"
#include "lib/scene/bones/bones.h"
#include "lib/scene/control/control.h"
#include "lib/scene/move/move_local.h"
#include "lib/scene/pose/pose_local.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

constexpr float kPoseRadiansToDegrees = 57.29578f;
constexpr int kPoseQuatNodes = 32;   // more than a player's skeleton has
const RwV3d kvYAxis = {0.0f, 1.0f, 0.0f};

// The root node's matrix, or NULL without a skeleton.
RwMatrix* PoseRootMatrix(S_GameEngine* psEngine, int iSlot)
{
    // The leading nodes are always up to date: the rest of the pose is not needed.
    RpHAnimHierarchy* pSkeleton = PoseSkeleton(psEngine, iSlot);
    RwMatrix* pMatrices = pSkeleton != NULL ? RpHAnimHierarchyGetMatrixArray(pSkeleton) : NULL;
    return pMatrices;
}

void PlaceFrame(S_GameEngine* psEngine, int iSlot, const RwV3d* pvPos, float fHeading, bool bOnGround)
{
    RwFrame* pFrame = PoseModelFrame(psEngine, iSlot);
    if (pFrame == NULL || pvPos == NULL)
        return;
    RwV3d vPos = *pvPos;
    if (bOnGround)
        vPos.y = 0.0f;
    RwFrameRotate(pFrame, &kvYAxis, fHeading, rwCOMBINEREPLACE);
    RwFrameTranslate(pFrame, &vPos, rwCOMBINEPOSTCONCAT);
    engineRebaseItemAngles(iSlot, psEngine, fHeading);
}

// The matrices' product (m1 applied first, then m2) as a quaternion, as the skeleton's rows
// combine them.
RtQuat MatrixThenMatrix(const RwMatrix& m1, const RwMatrix& m2)
{
    RwMatrix mProduct;
    RwMatrixMultiply(&mProduct, &m1, &m2);
    RtQuat qOut;
    RtQuatConvertFromMatrix(&qOut, &mProduct);
    return qOut;
}

RwMatrix QuatMatrix(const RtQuat& q)
{
    RwMatrix m;
    PoseQuatToMatrix(&m, q);
    return m;
}

// The turns the animations' root and hips are given, as matrices made once.
const RwMatrix kmRootTurn = QuatMatrix(RtQuat{{-0.5f, -0.5f, -0.5f}, 0.5f});
const RwMatrix kmHipTurn = QuatMatrix(RtQuat{{0.5f, 0.5f, 0.5f}, 0.5f});

// The same turns' rows as constants (what the two quaternions above make, exactly: each row
// one 1 and two 0s). The products below are the portable multiply's, term for term and in
// its order, with the constants in place: a product by 1 is the value itself and the
// compiler leaves it out, a product by 0 stays (it carries the sign of a zero), so the
// results are the same bits as RwMatrixMultiply's at a fraction of the work.
using TurnRows = float[3][3];
constexpr TurnRows kafRootTurn = {{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
constexpr TurnRows kafHipTurn = {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}};

float MatrixRowComponent(const RwV3d& v, int c)
{
    return c == 0 ? v.x : (c == 1 ? v.y : v.z);
}

// The rotation rows of k (constant rows) times m.
template <const TurnRows& k>
RwMatrix TurnThenMatrix(const RwMatrix& m)
{
    RwMatrix mOut;
    RwV3d* apOut[3] = {&mOut.right, &mOut.up, &mOut.at};
    for (int i = 0; i < 3; ++i) {
        float af[3];
        for (int c = 0; c < 3; ++c)
            af[c] = (k[i][0] * MatrixRowComponent(m.right, c) + k[i][1] * MatrixRowComponent(m.up, c)) +
                    k[i][2] * MatrixRowComponent(m.at, c);
        *apOut[i] = {af[0], af[1], af[2]};
    }
    mOut.pos = {0.0f, 0.0f, 0.0f};
    mOut.flags = 0;
    return mOut;
}

// The rotation rows of m times k (constant rows).
template <const TurnRows& k>
RwMatrix MatrixThenTurn(const RwMatrix& m)
{
    RwMatrix mOut;
    const RwV3d* apIn[3] = {&m.right, &m.up, &m.at};
    RwV3d* apOut[3] = {&mOut.right, &mOut.up, &mOut.at};
    for (int i = 0; i < 3; ++i) {
        const RwV3d v = *apIn[i];
        float af[3];
        for (int c = 0; c < 3; ++c)
            af[c] = (v.x * k[0][c] + v.y * k[1][c]) + v.z * k[2][c];
        *apOut[i] = {af[0], af[1], af[2]};
    }
    mOut.pos = {0.0f, 0.0f, 0.0f};
    mOut.flags = 0;
    return mOut;
}

// The root's and the hips' turned rotations, as MatrixThenMatrix makes them.
RtQuat RootTurned(const RtQuat& q, bool bPortable)
{
    if (!bPortable)
        return MatrixThenMatrix(kmRootTurn, QuatMatrix(q));
    const RwMatrix m = TurnThenMatrix<kafRootTurn>(QuatMatrix(q));
    RtQuat qOut;
    RtQuatConvertFromMatrix(&qOut, &m);
    return qOut;
}

RtQuat HipTurned(const RtQuat& q, bool bPortable)
{
    if (!bPortable)
        return MatrixThenMatrix(QuatMatrix(q), kmHipTurn);
    const RwMatrix m = MatrixThenTurn<kafHipTurn>(QuatMatrix(q));
    RtQuat qOut;
    RtQuatConvertFromMatrix(&qOut, &m);
    return qOut;
}

// The root's and the hips' turned rotations made lately, each under the rotation it was made
// from (compared bit for bit). Both turns are functions of that rotation's bits alone, so a
// held answer never goes stale: nothing is forgotten, an entry is only overwritten. The root
// is turned from the same few rotations almost every time (the animations hold it still
// through most of their frames), the hips from the same one about every other time. Main
// thread only, like the bone-key cache's arcs that the same poses read.
struct S_TurnMemo {
    RtQuat qFrom;
    RtQuat qTurned;
    bool bHeld;
};

constexpr int kTurnMemos = 256;
enum E_Turn { kTurnRoot, kTurnHip, kTurns };
S_TurnMemo s_aasTurnMemo[kTurns][kTurnMemos];

// The portable turn of q (RootTurned or HipTurned), from the memo when held there.
RtQuat TurnedHeld(E_Turn eTurn, const RtQuat& q)
{
    uint32_t au[4];
    static_assert(sizeof(au) == sizeof(RtQuat), "a rotation is four words");
    memcpy(au, &q, sizeof(au));
    const uint32_t uHash = (au[0] * 0x9E3779B1u) ^ (au[1] * 0x85EBCA77u) ^ (au[2] * 0xC2B2AE3Du) ^ au[3];
    S_TurnMemo& e = s_aasTurnMemo[eTurn][(uHash >> 24) % kTurnMemos];
    if (e.bHeld && memcmp(&e.qFrom, &q, sizeof(RtQuat)) == 0)
        return e.qTurned;
    e.qFrom = q;
    e.qTurned = eTurn == kTurnRoot ? RootTurned(q, true) : HipTurned(q, true);
    e.bHeld = true;
    return e.qTurned;
}

// Partners of the left-right mirror: the spine maps onto itself, the arms and legs swap.
int MirrorPartner(int iNode)
{
    if (iNode >= 0 && iNode <= 6)
        return iNode;
    if (iNode >= 7 && iNode <= 11)
        return iNode + 5;
    if (iNode >= 12 && iNode <= 16)
        return iNode - 5;
    if (iNode >= 17 && iNode <= 20)
        return iNode + 4;
    if (iNode >= 21 && iNode <= 24)
        return iNode - 4;
    return -1;
}

// The leading nodes the pose being built, or waiting for its rest, has made (all of them
// when no pose is).
int LeadNodesMade(const RpHAnimHierarchy* pSkeleton);

// A bounding-sphere centre waiting to be worked out (PoseCentreWait), for the team player
// that was in the slot then; psEngine NULL: none.
struct S_CentreWait {
    S_GameEngine* psEngine;
    RpTeamPlayer* pPlayer;
    RwMatrix mPlacement;
    RwV3d vRoot;
};

S_CentreWait s_asCentreWait[kEnginePlayerSlots];

// The slot's waiting centre worked out and set, unless the slot holds another player now.
void MakeCentre(S_GameEngine* psEngine, int iSlot)
{
    S_CentreWait& w = s_asCentreWait[iSlot];
    if (w.psEngine == NULL || w.psEngine != psEngine)
        return;
    w.psEngine = NULL;
    RpTeamPlayer* pPlayer = PoseTeamPlayer(psEngine, iSlot);
    if (pPlayer == NULL || pPlayer != w.pPlayer)
        return;
    RwMatrix mInverse;
    RwMatrixInvert(&mInverse, &w.mPlacement);
    RwV3dTransformPoints(&RpTeamPlayerGetBoundingSphere(pPlayer)->center, &w.vRoot, 1, &mInverse);
}

}  // namespace

void PoseQuatToMatrix(RwMatrix* pmOut, const RtQuat& q)
{
    const float x = q.imag.x, y = q.imag.y, z = q.imag.z, w = q.real;
    // Written whole: an identity flag left on would make products skip the matrix.
    pmOut->flags = rwMATRIXTYPEORTHONORMAL;
    pmOut->right = {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y)};
    pmOut->up = {2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x)};
    pmOut->at = {2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y)};
    pmOut->pos = {0.0f, 0.0f, 0.0f};
}

void PoseUpdateSkeleton(S_GameEngine* psEngine, int iSlot)
{
    RpHAnimHierarchy* pSkeleton = engineGetPlayerHierarchy(psEngine, iSlot);
    if (pSkeleton == NULL)
        return;
    // The skeleton reads the world matrix above it without synchronising the frames.
    if (pSkeleton->frame != NULL)
        RwFrameGetLTM(pSkeleton->frame);
    // While the frame update builds the leading nodes only, the rest wait for the end.
    if (PoseLeadBuilding(pSkeleton)) {
        PoseLeadForgetMatrices(pSkeleton, iSlot & 0xff);
        RpHAnimHierarchyUpdateLeadingMatrices(pSkeleton, LeadNodesMade(pSkeleton));
    } else
        RpHAnimHierarchyUpdateMatrices(pSkeleton);
}

RpHAnimHierarchy* engineGetPlayerHierarchy(S_GameEngine* psEngine, int iSlot)
{
    RpHAnimHierarchy* pSkeleton = PoseSkeleton(psEngine, iSlot);
    // Whoever asks for the skeleton may read any node: a pose left with its leading nodes
    // only is made whole first.
    if (pSkeleton != NULL)
        PoseLeadComplete(psEngine, pSkeleton, iSlot & 0xff);
    return pSkeleton;
}

S_EnginePlayer* engineGetPlayer(S_GameEngine* psEngine, int iSlot)
{
    return PosePlayer(psEngine, iSlot);
}

RwV3d* engineGetPlayerPosition(S_GameEngine* psEngine, int iSlot)
{
    int iIndex = iSlot & 0xff;
    if (iIndex >= kEnginePlayerSlots) {
        LogPrintf("Error : (engineGetPlayerPosition) : no player slot %d!\n", iSlot);
        iIndex = 0;
    }
    if (psEngine == NULL) {
        static RwV3d s_vNowhere;
        s_vNowhere = RwV3d{0.0f, 0.0f, 0.0f};
        return &s_vNowhere;
    }
    return &psEngine->EnginePlayers[iIndex].mRoot.pos;
}

void engineSetPlayerPosition(S_GameEngine* psEngine, int iSlot, const RwV3d* pvPos, float fHeading)
{
    if (pvPos == NULL)
        return;
    const RwV3d vAt = {pvPos->x, engineGetPlayerPosition(psEngine, iSlot)->y, pvPos->z};
    enginePlacePlayerRootAt(psEngine, iSlot, &vAt, fHeading);
}

void engineGetPlayerRootDirection(RwV3d* pvOut, S_GameEngine* psEngine, int iSlot)
{
    const RwMatrix* pRoot = PoseRootMatrix(psEngine, iSlot);
    *pvOut = pRoot != NULL ? pRoot->up : RwV3d{1.0f, 0.0f, 0.0f};
}

float engineGetPlayerHeading(S_GameEngine* psEngine, int iSlot)
{
    RwV3d vDir;
    engineGetPlayerRootDirection(&vDir, psEngine, iSlot);
    vDir.y = 0.0f;
    RwV3dNormalize(&vDir, &vDir);
    return std::atan2(vDir.z, -vDir.x) * kPoseRadiansToDegrees;
}

void engineGetPlayerBonePosition(RwV3d* pvOut, S_GameEngine* psEngine, int iSlot, int iBone)
{
    // The root and the leading nodes made are always up to date; any other is made first,
    // with the nodes it hangs from.
    RpHAnimHierarchy* pSkeleton = PoseSkeleton(psEngine, iSlot);
    if (pSkeleton != NULL && iBone != 0 && !(iBone > 0 && iBone < LeadNodesMade(pSkeleton)))
        PoseLeadCompleteThrough(psEngine, pSkeleton, iSlot & 0xff, iBone);
    const RwMatrix* pMatrices = pSkeleton != NULL ? RpHAnimHierarchyGetMatrixArray(pSkeleton) : NULL;
    if (pvOut == NULL)
        return;
    if (pMatrices == NULL || iBone < 0 || iBone >= pSkeleton->nodeCount) {
        *pvOut = RwV3d{0.0f, 0.0f, 0.0f};
        return;
    }
    *pvOut = pMatrices[iBone].pos;
}

RwSphere* engineGetPlayerBoundingSphere(S_GameEngine* psEngine, int iSlot)
{
    RpTeamPlayer* pPlayer = PoseTeamPlayer(psEngine, iSlot);
    if (pPlayer == NULL)
        return NULL;
    MakeCentre(psEngine, iSlot & 0xff);
    return RpTeamPlayerGetBoundingSphere(pPlayer);
}

RwSphere* engineSetPlayerBoundingCentre(S_GameEngine* psEngine, int iSlot, const RwV3d* pvCentre)
{
    RpTeamPlayer* pPlayer = PoseTeamPlayer(psEngine, iSlot);
    if (pPlayer == NULL)
        return NULL;
    RwSphere* pSphere = RpTeamPlayerGetBoundingSphere(pPlayer);
    if (pvCentre != NULL) {
        s_asCentreWait[iSlot & 0xff].psEngine = NULL;
        pSphere->center = *pvCentre;
    } else {
        MakeCentre(psEngine, iSlot & 0xff);
    }
    return pSphere;
}

void PoseCentreWait(S_GameEngine* psEngine, int iSlot, const RwMatrix* pmPlacement, const RwV3d& vRoot)
{
    RpTeamPlayer* pPlayer = PoseTeamPlayer(psEngine, iSlot);
    if (pPlayer == NULL || pmPlacement == NULL)
        return;
    S_CentreWait& w = s_asCentreWait[iSlot & 0xff];
    w.psEngine = psEngine;
    w.pPlayer = pPlayer;
    w.mPlacement = *pmPlacement;
    w.vRoot = vRoot;
}

void enginePlacePlayerFrame(S_GameEngine* psEngine, int iSlot, const RwV3d* pvPos, float fHeading)
{
    PlaceFrame(psEngine, iSlot, pvPos, fHeading, false);
}

void enginePlacePlayerFrameOnGround(S_GameEngine* psEngine, int iSlot, const RwV3d* pvPos, float fHeading)
{
    PlaceFrame(psEngine, iSlot, pvPos, fHeading, true);
}

void enginePlacePlayerRootAt(S_GameEngine* psEngine, int iSlot, const RwV3d* pvPos, float fHeading)
{
    RwFrame* pFrame = PoseModelFrame(psEngine, iSlot);
    const RwMatrix* pMatrices = PoseRootMatrix(psEngine, iSlot);
    if (pvPos == NULL)
        return;
    if (pFrame == NULL || pMatrices == NULL) {
        // A player without a model still stands where he is put.
        S_EnginePlayer* psPlayer = engineGetPlayer(psEngine, iSlot);
        if (psPlayer != NULL) {
            psPlayer->mRoot.pos.x = pvPos->x;
            psPlayer->mRoot.pos.z = pvPos->z;
        }
        return;
    }
    RwFrameRotate(pFrame, &kvYAxis, fHeading, rwCOMBINEREPLACE);
    PoseUpdateSkeleton(psEngine, iSlot);
    const RwV3d vShift = {pvPos->x - pMatrices[0].pos.x, 0.0f, pvPos->z - pMatrices[0].pos.z};
    RwFrameTranslate(pFrame, &vShift, rwCOMBINEPOSTCONCAT);
    PoseUpdateSkeleton(psEngine, iSlot);
    // He stands there at once: his position reads back the placed root, not last frame's.
    S_EnginePlayer* psPlayer = engineGetPlayer(psEngine, iSlot);
    if (psPlayer != NULL)
        psPlayer->mRoot = pMatrices[0];
    engineRebaseItemAngles(iSlot, psEngine, fHeading);
}

void engineRebaseItemAngles(int iSlot, S_GameEngine* psEngine, float fHeading)
{
    S_EnginePlayer* psPlayer = engineGetPlayer(psEngine, iSlot);
    if (psPlayer == NULL || psPlayer->pAC == NULL || psPlayer->pAC->pCurrent == NULL)
        return;
    const float fDelta = AngleWrapDegrees(fHeading - psPlayer->pAC->pCurrent->fStartAngle);
    for (S_AnimationControlItem* psItem = psPlayer->pAC->pCurrent; psItem != NULL; psItem = psItem->pNext)
        psItem->fStartAngle = AngleWrapDegrees(psItem->fStartAngle + fDelta);
}

void enginePosePlayer(S_GameEngine* psEngine, int iSlot, int iAnim, float fTime)
{
    RpHAnimHierarchy* pSkeleton = engineGetPlayerHierarchy(psEngine, iSlot);
    if (pSkeleton != NULL)
        engineApplyAnimationFrame(psEngine, pSkeleton, iAnim, fTime);
}

void engineApplyAnimationFrame(S_GameEngine* psEngine, RpHAnimHierarchy* pSkeleton, int iAnim, float fTime)
{
    PoseApplyAnimationNodes(psEngine, pSkeleton, iAnim, fTime, 0, PoseNodeCount(pSkeleton), true);
}

void PoseApplyAnimationNodes(S_GameEngine* psEngine, RpHAnimHierarchy* pSkeleton, int iAnim, float fTime, int iFirst,
                             int iLast, bool bBase)
{
    if (psEngine == NULL || pSkeleton == NULL || pSkeleton->interpolator == NULL)
        return;
    // The base pose gives every node but the root its translation.
    RtAnimAnimation* pBase = static_cast<RtAnimAnimation*>(psEngine->AnimationList[0]);
    const int iAll = PoseNodeCount(pSkeleton);
    const int iNodes = iLast < iAll ? iLast : iAll;
    if (bBase && pBase != NULL)
        RtAnimInterpolatorSetCurrentAnimNodes(pSkeleton->interpolator, pBase, iFirst, iNodes);
    RtQuat aq[kPoseQuatNodes];
    // The turns' constant rows stand for RwMatrixMultiply only while it is the portable one
    // (which neither turn's flags divert: they are not identities).
    const bool bPortable = iFirst < 2 && RwMatrixMultiplyIsPortable(NULL) != FALSE;
    const int iRead = engineGetAnimationPoseQuatsFrom(psEngine, aq, iFirst,
                                                      iNodes < kPoseQuatNodes ? iNodes : kPoseQuatNodes, iAnim, fTime);
    for (int i = iFirst; i < iNodes; ++i) {
        RpHAnimInterpFrame* psFrame = PoseNodeFrame(pSkeleton, i);
        if (i == 0) {
            RwV3d vRoot;
            if (engineGetAnimationRootPosition(psEngine, &vRoot, iAnim, fTime) == 0) {
                vRoot.y += 0.0003f;
                psFrame->translation = vRoot;
            }
        }
        if (i >= iRead)
            continue;
        if (i == 0)
            psFrame->rotation = bPortable ? TurnedHeld(kTurnRoot, aq[i]) : RootTurned(aq[i], false);
        else if (i == 1)
            psFrame->rotation = bPortable ? TurnedHeld(kTurnHip, aq[i]) : HipTurned(aq[i], false);
        else
            psFrame->rotation = aq[i];
    }
}

void engineBlendHierarchies(RpHAnimHierarchy* pOut, RpHAnimHierarchy* pFrom, RpHAnimHierarchy* pTo, float fT)
{
    PoseBlendNodes(pOut, pFrom, pTo, fT, 0, PoseNodeCount(pOut));
}

void PoseBlendNodes(RpHAnimHierarchy* pOut, RpHAnimHierarchy* pFrom, RpHAnimHierarchy* pTo, float fT, int iFirst,
                    int iLast)
{
    const int iNodes = PoseNodeCount(pOut);
    if (iNodes == 0 || PoseNodeCount(pFrom) < iNodes || PoseNodeCount(pTo) < iNodes)
        return;
    for (int i = iFirst; i < iNodes && i < iLast; ++i) {
        RpHAnimInterpFrame* psOut = PoseNodeFrame(pOut, i);
        const RpHAnimInterpFrame* psFrom = PoseNodeFrame(pFrom, i);
        RpHAnimInterpFrame* psTo = PoseNodeFrame(pTo, i);
        const RwV3d vFrom = psFrom->translation;
        const RwV3d vTo = psTo->translation;
        // The same spherical blend as the cache's, which turns the far end over in place.
        const RtQuat qFrom = psFrom->rotation;
        engineQuatSlerp(&psOut->rotation, &qFrom, &psTo->rotation, fT);
        psOut->translation = {vFrom.x + (vTo.x - vFrom.x) * fT, vFrom.y + (vTo.y - vFrom.y) * fT,
                              vFrom.z + (vTo.z - vFrom.z) * fT};
    }
}

void engineRotateHierarchyRoot(RpHAnimHierarchy* pSkeleton, const RwV3d* pvTranslation, float fDegrees)
{
    if (PoseNodeCount(pSkeleton) == 0)
        return;
    RpHAnimInterpFrame* psRoot = PoseNodeFrame(pSkeleton, 0);
    RtQuatRotate(&psRoot->rotation, &kvYAxis, fDegrees, rwCOMBINEPOSTCONCAT);
    if (pvTranslation != NULL) {
        psRoot->translation.x += pvTranslation->x;
        psRoot->translation.y += pvTranslation->y;
        psRoot->translation.z += pvTranslation->z;
    }
}

void engineMirrorHierarchy(RpHAnimHierarchy* pSkeleton)
{
    PoseMirrorNodes(pSkeleton, 0, PoseNodeCount(pSkeleton));
}

void PoseMirrorNodes(RpHAnimHierarchy* pSkeleton, int iFirst, int iLast)
{
    const int iNodes = PoseNodeCount(pSkeleton);
    if (iNodes == 0)
        return;
    if (iFirst == 0)
        PoseNodeFrame(pSkeleton, 0)->translation.z = -PoseNodeFrame(pSkeleton, 0)->translation.z;
    // Left and right partners both lie on the same side of kPoseLeadNodes.
    bool abDone[64] = {};
    for (int j = iFirst; j < iNodes && j < iLast; ++j) {
        if (j < 64 && abDone[j])
            continue;
        const int m = MirrorPartner(j);
        RtQuat& qJ = PoseNodeFrame(pSkeleton, j)->rotation;
        if (m < 0 || m == j || m >= iNodes) {
            engineQuatMirror(&qJ);
        } else {
            RtQuat& qM = PoseNodeFrame(pSkeleton, m)->rotation;
            engineQuatSwap(&qJ, &qM);
            engineQuatMirror(&qJ);
            engineQuatMirror(&qM);
            abDone[m] = true;
        }
        if (j < 64)
            abDone[j] = true;
    }
}

void engineQuatMirror(RtQuat* pq)
{
    pq->imag.x = -pq->imag.x;
    pq->imag.y = -pq->imag.y;
}

void engineQuatSwap(RtQuat* pqA, RtQuat* pqB)
{
    const RtQuat q = *pqA;
    *pqA = *pqB;
    *pqB = q;
}

void engineQuatScale(RtQuat* pq, float fScale)
{
    pq->imag.x *= fScale;
    pq->imag.y *= fScale;
    pq->imag.z *= fScale;
    pq->real *= fScale;
}

void engineQuatNormalize(RtQuat* pq)
{
    const float fSquared =
        pq->imag.x * pq->imag.x + pq->imag.y * pq->imag.y + pq->imag.z * pq->imag.z + pq->real * pq->real;
    if (fSquared < 0.001f) {
        pq->real = 1.0f;
        return;
    }
    engineQuatScale(pq, 1.0f / std::sqrt(fSquared));
}

int StubReturnZero(...)
{
    return 0;
}

// ---------------------------------------------------------------------------------------
// Poses built lead first: the frame update poses and places the leading nodes (root, hips,
// spine, neck and head: all the update itself reads) and keeps how the rest are posed; they
// are built, with the same steps node for node, when anything asks for the skeleton or the
// players are drawn. A player nobody looks at between two updates never has his limbs posed.

namespace {

enum E_PoseLead { kLeadNone, kLeadBuilding, kLeadPending };

// A node's key frame as its matrix is made from it.
struct S_LeadKey {
    RtQuat qRotation;
    RwV3d vTranslation;
};

S_LeadKey LeadKey(RpHAnimHierarchy* pSkeleton, int iNode)
{
    const RpHAnimInterpFrame* psFrame = PoseNodeFrame(pSkeleton, iNode);
    return S_LeadKey{psFrame->rotation, psFrame->translation};
}

// The same bits in every field a node's matrix is made from (the padding words between the
// rows are left as whatever wrote the matrix left them, and differ between two copies of
// one matrix).
bool SameMatrix(const RwMatrix& a, const RwMatrix& b)
{
    return memcmp(&a.right, &b.right, sizeof(RwV3d)) == 0 && a.flags == b.flags &&
           memcmp(&a.up, &b.up, sizeof(RwV3d)) == 0 && memcmp(&a.at, &b.at, sizeof(RwV3d)) == 0 &&
           memcmp(&a.pos, &b.pos, sizeof(RwV3d)) == 0;
}

// The same bits.
[[maybe_unused]] bool LeadKeySame(const S_LeadKey& a, const S_LeadKey& b)
{
    return memcmp(&a.qRotation, &b.qRotation, sizeof(RtQuat)) == 0 &&
           memcmp(&a.vTranslation, &b.vTranslation, sizeof(RwV3d)) == 0;
}

// LeadKeySame(s, LeadKey(pSkeleton, iNode)) without the copy: the key is the node's
// rotation and translation as they lie in its interpolated frame, one after the other.
bool LeadKeyHeld(const S_LeadKey& s, RpHAnimHierarchy* pSkeleton, int iNode)
{
    const RpHAnimInterpFrame* psFrame = PoseNodeFrame(pSkeleton, iNode);
#if defined(__SSE2__)
    static_assert(sizeof(S_LeadKey) == 28 && offsetof(S_LeadKey, vTranslation) == 16 &&
                      offsetof(RpHAnimInterpFrame, translation) == offsetof(RpHAnimInterpFrame, rotation) + 16,
                  "a key is 28 bytes in both");
    // Bytes 0 to 15 and 12 to 27.
    const auto Bytes = [](const void* p, int iFrom) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(static_cast<const char*>(p) + iFrom));
    };
    const __m128i iHead = _mm_cmpeq_epi8(Bytes(&s, 0), Bytes(&psFrame->rotation, 0));
    const __m128i iTail = _mm_cmpeq_epi8(Bytes(&s, 12), Bytes(&psFrame->rotation, 12));
    return _mm_movemask_epi8(_mm_and_si128(iHead, iTail)) == 0xffff;
#else
    return LeadKeySame(s, S_LeadKey{psFrame->rotation, psFrame->translation});
#endif
}

struct S_PoseLead {
    int iState;
    RpHAnimHierarchy* pSkeleton;
    S_GameEngine* psEngine;
    int iLeadNodes;                    // kPoseLeadNodes, or 1: the root alone
    int iRestMade;                     // nodes made while the rest waits (iLeadNodes and on)
    S_ReplayPose sPose;                // animation, time, mirroring and the blends of the pose
    bool bSized;
    int32_t bKeepRootLength;
    float aSizes[kBoneSizeBones][2];
    RwMatrix mStart;                   // the world matrix above the skeleton at the update
    // The leading nodes' matrices made while building (for the head look), and what from.
    bool bLeadMade;
    RwMatrix mLeadStart;
    S_LeadKey asLeadKeys[kPoseLeadNodes];
    // The head look's turn, waiting until the head is read (iKind kHeadTurnNone: none).
    S_HeadTurnWait sHeadTurn;
};

// One for each player slot's skeleton and one for the skeleton a prediction replays on.
constexpr int kPredictLead = kEnginePlayerSlots;
S_PoseLead s_asLead[kEnginePlayerSlots + 1];

constexpr RwInt32 kLeadHierarchyFlags =
    rpHANIMNOMATRICES | rpHANIMWRITEMODELLING | rpHANIMWRITEWORLD | rpHANIMLOCALMATRICES | rpHANIMSHARESPARENT;

S_PoseLead* LeadFor(const RpHAnimHierarchy* pSkeleton, int iSlot)
{
    if (iSlot >= 0 && iSlot < kEnginePlayerSlots && s_asLead[iSlot].pSkeleton == pSkeleton &&
        s_asLead[iSlot].iState != kLeadNone)
        return &s_asLead[iSlot];
    if (s_asLead[kPredictLead].pSkeleton == pSkeleton && s_asLead[kPredictLead].iState != kLeadNone)
        return &s_asLead[kPredictLead];
    return NULL;
}

// Whether the update can leave the rest of the skeleton for later: its matrices are plain
// world matrices, and the base pose primes every node of it.
bool LeadFits(S_GameEngine* psEngine, const RpHAnimHierarchy* pSkeleton)
{
    if (psEngine == NULL || pSkeleton == NULL || pSkeleton->interpolator == NULL || pSkeleton->matrices == NULL ||
        (pSkeleton->flags & kLeadHierarchyFlags) != 0)
        return false;
    const RtAnimInterpolator* pInterp = pSkeleton->interpolator;
    const int iNodes = pInterp->iNumNodes;
    if (iNodes != pSkeleton->nodeCount || iNodes <= kPoseLeadNodes || iNodes > kAnimCachedNodes)
        return false;
    const RtAnimAnimation* pBase = static_cast<const RtAnimAnimation*>(psEngine->AnimationList[0]);
    return pBase != NULL && pBase->pFrames != NULL && pBase->pInterpInfo != NULL &&
           pBase->pInterpInfo->iKeyFrameSize <= pInterp->iMaxKeyFrameSize &&
           static_cast<int64_t>(pBase->iNumFrames) >= 2 * static_cast<int64_t>(iNodes);
}

int LeadNodesMade(const RpHAnimHierarchy* pSkeleton)
{
    // Only a prediction's skeleton is ever posed with fewer.
    const S_PoseLead& s = s_asLead[kPredictLead];
    return s.pSkeleton == pSkeleton && s.iState != kLeadNone ? s.iLeadNodes : kPoseLeadNodes;
}

// A skeleton like the player's for a blend's other pose (made for the one blend: the
// engine may stop between two).
RpHAnimHierarchy* LeadScratch(RpHAnimHierarchy* pSkeleton)
{
    RpHAnimHierarchy* pScratch = RpHAnimHierarchyCreateFromHierarchy(
        pSkeleton, pSkeleton->flags & ~rpHANIMSHARESPARENT, pSkeleton->interpolator->iMaxKeyFrameSize);
    if (pScratch != NULL && pScratch->interpolator == NULL) {
        RpHAnimHierarchyDestroy(pScratch);
        return NULL;
    }
    if (pScratch != NULL)
        RtAnimInterpolatorSetKeyFrameCallBacks(pScratch->interpolator, 1);
    return pScratch;
}

// The blend of one of the pose's other animations into nodes iFirst to iEnd - 1.
void BlendRest(S_PoseLead& s, int iAnim, float fTime, bool bMirrored, float fBlend, int iFirst, int iEnd)
{
    RpHAnimHierarchy* pSkeleton = s.pSkeleton;
    RpHAnimHierarchy* pOther = LeadScratch(pSkeleton);
    if (pOther == NULL)
        return;
    PoseApplyAnimationNodes(s.psEngine, pOther, iAnim, fTime, iFirst, iEnd, true);
    if (bMirrored)
        PoseMirrorNodes(pOther, iFirst, iEnd);
    PoseBlendNodes(pSkeleton, pOther, pSkeleton, fBlend, iFirst, iEnd);
    RpHAnimHierarchyDestroy(pOther);
}

// The head look's turn kept for the pose made on the head's key frame; true when one was
// (its matrix is then to be made again). A head rewritten since the turn was worked out
// keeps what it was given, as it would have over the turn made at once.
bool MakeHeadTurn(S_PoseLead& s)
{
    if (s.sHeadTurn.iKind == kHeadTurnNone)
        return false;
    const S_HeadTurnWait sTurn = s.sHeadTurn;
    s.sHeadTurn.iKind = kHeadTurnNone;
    if (PoseNodeCount(s.pSkeleton) <= kPoseHeadNode)
        return false;
    RpHAnimInterpFrame* psHead = PoseNodeFrame(s.pSkeleton, kPoseHeadNode);
    if (memcmp(&psHead->rotation, &sTurn.qFrom, sizeof(RtQuat)) != 0)
        return false;
    HeadTurnMake(psHead, sTurn);
    return true;
}

// The rest of the pose up to node iEnd - 1 (the whole rest from iEnd = the node count), in
// the order the update poses the leading nodes. Every step works node by node, mirror
// partners together, so a rest made in two parts holds what one part would. A head turn
// still waiting is made first, and the head's matrix with the rest's.
void BuildRestTo(S_PoseLead& s, int iEnd)
{
    RpHAnimHierarchy* pSkeleton = s.pSkeleton;
    const int iNodes = PoseNodeCount(pSkeleton);
    const int iFirst = s.iRestMade > s.iLeadNodes ? s.iRestMade : s.iLeadNodes;
    const bool bHead = MakeHeadTurn(s);
    const int iMatricesFrom = bHead && kPoseHeadNode < iFirst ? kPoseHeadNode : iFirst;
    const bool bWhole = iEnd >= iNodes;
    if (bWhole) {
        iEnd = iNodes;
        s.iState = kLeadNone;
    }
    if (iEnd <= iFirst) {
        if (bHead)
            RpHAnimHierarchyUpdateLeadingMatricesFrom(pSkeleton, kPoseHeadNode, kPoseHeadNode + 1, &s.mStart);
        return;
    }
    s.iRestMade = iEnd;
    const S_ReplayPose& p = s.sPose;
    PoseApplyAnimationNodes(s.psEngine, pSkeleton, p.iAnim, p.fTime, iFirst, iEnd, true);
    if (p.bMirrored)
        PoseMirrorNodes(pSkeleton, iFirst, iEnd);
    if (p.bItemBlend)
        BlendRest(s, p.iPrevAnim, p.fPrevTime, p.bPrevMirrored != 0, p.fItemBlend, iFirst, iEnd);
    if (p.bChangeOverBlend)
        BlendRest(s, p.iNextAnim, 0.0f, p.bNextMirrored != 0, p.fChangeOverBlend, iFirst, iEnd);
    if (s.bSized)
        engineApplyBoneLengthsToNodes(s.aSizes, pSkeleton, s.bKeepRootLength, iFirst, iEnd);
    if (bWhole)
        RpHAnimHierarchyUpdateTrailingMatrices(pSkeleton, iMatricesFrom, &s.mStart);
    else
        RpHAnimHierarchyUpdateLeadingMatricesFrom(pSkeleton, iMatricesFrom, iEnd, &s.mStart);
}

void BuildRest(S_PoseLead& s)
{
    BuildRestTo(s, PoseNodeCount(s.pSkeleton));
}

// Where the rest must be made to for node iNode to stand: past it and past the mirror
// partner of every node made with it. The whole rest when a partner was left behind.
int RestEndThrough(const S_PoseLead& s, int iNode)
{
    const int iNodes = PoseNodeCount(s.pSkeleton);
    const int iFirst = s.iRestMade > s.iLeadNodes ? s.iRestMade : s.iLeadNodes;
    int iEnd = iNode + 1;
    for (int j = iFirst; j < iEnd && iEnd < iNodes; ++j) {
        const int m = MirrorPartner(j);
        if (m >= 0 && m < iFirst && m != j)
            return iNodes;
        if (m >= iEnd)
            iEnd = m + 1;
    }
    return iEnd < iNodes ? iEnd : iNodes;
}

}  // namespace

int PoseLeadBegin(S_GameEngine* psEngine, int iSlot, RpHAnimHierarchy* pSkeleton)
{
    if (iSlot < 0 || iSlot >= kEnginePlayerSlots || pSkeleton == NULL)
        return 0;
    const bool bPredicting = MovePredicting() != 0;
    S_PoseLead& s = s_asLead[bPredicting ? kPredictLead : iSlot];
    if (!LeadFits(psEngine, pSkeleton)) {
        PoseLeadComplete(psEngine, pSkeleton, iSlot);
        return 0;
    }
    // The whole pose is built again now: a rest still waiting would be overwritten unread.
    // What the last pose kept beside is read only behind these flags, set when kept anew.
    s.sPose = S_ReplayPose{};
    s.bSized = false;
    s.bLeadMade = false;
    s.sHeadTurn.iKind = kHeadTurnNone;
    s.iState = kLeadBuilding;
    s.iLeadNodes = MovePredictingRootOnly() ? 1 : kPoseLeadNodes;
    s.iRestMade = s.iLeadNodes;
    s.pSkeleton = pSkeleton;
    s.psEngine = psEngine;
    return s.iLeadNodes;
}

bool PoseLeadBuilding(const RpHAnimHierarchy* pSkeleton)
{
    for (const S_PoseLead& s : s_asLead)
        if (s.iState == kLeadBuilding && s.pSkeleton == pSkeleton)
            return true;
    return false;
}

void PoseLeadSetSizes(RpHAnimHierarchy* pSkeleton, int iSlot, const float (*paSizes)[2], int bKeepRootLength)
{
    S_PoseLead* ps = LeadFor(pSkeleton, iSlot);
    if (ps == NULL || ps->iState != kLeadBuilding || paSizes == NULL)
        return;
    ps->bSized = true;
    ps->bKeepRootLength = bKeepRootLength;
    memcpy(ps->aSizes, paSizes, sizeof(ps->aSizes));
    engineApplyBoneLengthsToNodes(paSizes, pSkeleton, bKeepRootLength, 0, ps->iLeadNodes);
}

void PoseLeadSetPose(RpHAnimHierarchy* pSkeleton, int iSlot, const S_ReplayPose* psPose)
{
    S_PoseLead* ps = LeadFor(pSkeleton, iSlot);
    if (ps != NULL && ps->iState == kLeadBuilding && psPose != NULL)
        ps->sPose = *psPose;
}

void PoseLeadFinish(RpHAnimHierarchy* pSkeleton, int iSlot, bool bPlacementKept)
{
    S_PoseLead* ps = LeadFor(pSkeleton, iSlot);
    if (ps == NULL || ps->iState != kLeadBuilding)
        return;
    // The world matrix above the skeleton that the leading matrices were made from (by the
    // head look, just before) is the one now when the caller knows nothing has moved the
    // player since; otherwise it is read again.
    const bool bSameStart = bPlacementKept && ps->bLeadMade;
    if (bSameStart) {
        ps->mStart = ps->mLeadStart;
    } else {
        if (pSkeleton->frame != NULL)
            RwFrameGetLTM(pSkeleton->frame);
        if (!RpHAnimHierarchyGetParentMatrix(pSkeleton, &ps->mStart)) {
            ps->iState = kLeadNone;
            MakeHeadTurn(*ps);
            RpHAnimHierarchyUpdateMatrices(pSkeleton);
            return;
        }
    }
    // Nodes made since the pose was built, from the very same key frames and the same matrix
    // above, hold what they would be made again.
    int iFirst = 0;
    if (ps->bLeadMade && (bSameStart || SameMatrix(ps->mLeadStart, ps->mStart))) {
        while (iFirst < ps->iLeadNodes && LeadKeyHeld(ps->asLeadKeys[iFirst], pSkeleton, iFirst))
            ++iFirst;
    }
    ps->bLeadMade = false;
    if (iFirst < ps->iLeadNodes)
        RpHAnimHierarchyUpdateLeadingMatricesFrom(pSkeleton, iFirst, ps->iLeadNodes, &ps->mStart);
    ps->iState = kLeadPending;
}

void PoseLeadForgetMatrices(RpHAnimHierarchy* pSkeleton, int iSlot)
{
    S_PoseLead* ps = LeadFor(pSkeleton, iSlot);
    if (ps != NULL)
        ps->bLeadMade = false;
}

void PoseUpdateLeadingMatrices(RpHAnimHierarchy* pSkeleton, int iSlot)
{
    S_PoseLead* ps = LeadFor(pSkeleton, iSlot);
    RwMatrix mStart;
    if (ps == NULL || ps->iState != kLeadBuilding || !RpHAnimHierarchyGetParentMatrix(pSkeleton, &mStart)) {
        if (ps != NULL)
            ps->bLeadMade = false;
        RpHAnimHierarchyUpdateLeadingMatrices(pSkeleton, kPoseLeadNodes);
        return;
    }
    RpHAnimHierarchyUpdateLeadingMatricesFrom(pSkeleton, 0, kPoseLeadNodes, &mStart);
    ps->bLeadMade = true;
    ps->mLeadStart = mStart;
    for (int i = 0; i < kPoseLeadNodes; ++i)
        ps->asLeadKeys[i] = LeadKey(pSkeleton, i);
}

bool PoseLeadWaiting(const RpHAnimHierarchy* pSkeleton, int iSlot)
{
    const S_PoseLead* ps = LeadFor(pSkeleton, iSlot);
    return ps != NULL && ps->iState == kLeadPending;
}

void PoseLeadComplete(S_GameEngine* psEngine, RpHAnimHierarchy* pSkeleton, int iSlot)
{
    PoseLeadCompleteThrough(psEngine, pSkeleton, iSlot, -1);
}

void PoseLeadCompleteThrough(S_GameEngine* psEngine, RpHAnimHierarchy* pSkeleton, int iSlot, int iNode)
{
    S_PoseLead* ps = LeadFor(pSkeleton, iSlot);
    if (ps == NULL || ps->iState != kLeadPending)
        return;
    // Kept under another engine: the skeleton at this address is a new one.
    if (ps->psEngine != psEngine) {
        *ps = S_PoseLead{};
        return;
    }
    if (iNode < 0 || iNode >= PoseNodeCount(pSkeleton))
        BuildRest(*ps);
    else if (iNode >= ps->iRestMade)
        BuildRestTo(*ps, RestEndThrough(*ps, iNode));
    else if (iNode >= kPoseHeadNode && MakeHeadTurn(*ps))
        RpHAnimHierarchyUpdateLeadingMatricesFrom(pSkeleton, kPoseHeadNode, kPoseHeadNode + 1, &ps->mStart);
}

bool PoseLeadSetHeadTurn(RpHAnimHierarchy* pSkeleton, int iSlot, const S_HeadTurnWait& s)
{
    // Only the slot's own pose, between its start and its leading matrices, and a skeleton
    // with a head: the turn is then made before anything but the head's position is read.
    S_PoseLead* ps = iSlot >= 0 && iSlot < kEnginePlayerSlots ? &s_asLead[iSlot] : NULL;
    if (ps == NULL || ps->pSkeleton != pSkeleton || ps->iState != kLeadBuilding || ps->iLeadNodes <= kPoseHeadNode ||
        s.iKind == kHeadTurnNone)
        return false;
    ps->sHeadTurn = s;
    return true;
}

RpHAnimHierarchy* engineGetPlayerHierarchyThrough(S_GameEngine* psEngine, int iSlot, int iNode)
{
    RpHAnimHierarchy* pSkeleton = PoseSkeleton(psEngine, iSlot);
    if (pSkeleton != NULL)
        PoseLeadCompleteThrough(psEngine, pSkeleton, iSlot & 0xff, iNode);
    return pSkeleton;
}

void engineCompletePlayerPoses(S_GameEngine* psEngine)
{
    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
        MakeCentre(psEngine, iSlot);
        S_PoseLead& s = s_asLead[iSlot];
        if (s.iState != kLeadPending)
            continue;
        // A skeleton the slot no longer carries is not touched (it may be gone).
        if (s.psEngine != psEngine || PoseSkeleton(psEngine, iSlot) != s.pSkeleton) {
            s.iState = kLeadNone;
            continue;
        }
        BuildRest(s);
    }
}

void engineForgetPlayerPoses(void)
{
    for (S_PoseLead& s : s_asLead)
        s = S_PoseLead{};
    for (S_CentreWait& w : s_asCentreWait)
        w.psEngine = NULL;
}

void engineForgetPoseOf(const RpHAnimHierarchy* pSkeleton)
{
    for (S_PoseLead& s : s_asLead)
        if (pSkeleton != NULL && s.pSkeleton == pSkeleton)
            s = S_PoseLead{};
}
