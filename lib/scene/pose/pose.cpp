// Player posing: the slot queries the whole game uses to find a player, the placement of his
// model frame, and the skeleton operations (pose from the bone-key cache, blend, mirror, turn).
#include <cmath>
#include <cstdarg>
#include <cstring>

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/team/team.h"
#include "engine/src/rwcore.h"
#include "engine/tool/anim/anim.h"
#include "lib/ball/ball.h"
#include "lib/scene/pose/pose_local.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr int kPoseQuatNodes = 32;   // more than a player's skeleton has
const RwV3d kvYAxis = {0.0f, 1.0f, 0.0f};

// The root node's matrix, or NULL without a skeleton.
RwMatrix* PoseRootMatrix(S_GameEngine* psEngine, int iSlot)
{
    RpHAnimHierarchy* pSkeleton = engineGetPlayerHierarchy(psEngine, iSlot);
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

// q1 applied first, then q2, through matrices as the skeleton's rows combine them.
RtQuat QuatThenQuat(const RtQuat& q1, const RtQuat& q2)
{
    RwMatrix m1, m2, mProduct;
    PoseQuatToMatrix(&m1, q1);
    PoseQuatToMatrix(&m2, q2);
    RwMatrixMultiply(&mProduct, &m1, &m2);
    RtQuat qOut;
    RtQuatConvertFromMatrix(&qOut, &mProduct);
    return qOut;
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

}  // namespace

RpTeamPlayer* PoseTeamPlayer(S_GameEngine* psEngine, int iSlot)
{
    const int iIndex = iSlot & 0xff;
    if (psEngine == NULL || psEngine->TeamObject == NULL || iIndex >= kEnginePlayerSlots ||
        (RwUInt32)iIndex >= RpTeamGetNumberOfPlayers(psEngine->TeamObject))
        return NULL;
    return RpTeamGetPlayer(psEngine->TeamObject, iIndex);
}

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

RpHAnimInterpFrame* PoseNodeFrame(RpHAnimHierarchy* pSkeleton, int iNode)
{
    return static_cast<RpHAnimInterpFrame*>(RtAnimInterpolatorGetInterpFrame(pSkeleton->interpolator, iNode));
}

int PoseNodeCount(const RpHAnimHierarchy* pSkeleton)
{
    if (pSkeleton == NULL || pSkeleton->interpolator == NULL)
        return 0;
    return pSkeleton->interpolator->iNumNodes;
}

RwFrame* PoseModelFrame(S_GameEngine* psEngine, int iSlot)
{
    RpTeamPlayer* pPlayer = PoseTeamPlayer(psEngine, iSlot);
    RwFrame* pFrame = pPlayer != NULL ? RpTeamPlayerGetHierarchyFrame(pPlayer) : NULL;
    return pFrame != NULL ? RwFrameGetRoot(pFrame) : NULL;
}

void PoseUpdateSkeleton(S_GameEngine* psEngine, int iSlot)
{
    RpHAnimHierarchy* pSkeleton = engineGetPlayerHierarchy(psEngine, iSlot);
    if (pSkeleton == NULL)
        return;
    // The skeleton reads the world matrix above it without synchronising the frames.
    if (pSkeleton->frame != NULL)
        RwFrameGetLTM(pSkeleton->frame);
    RpHAnimHierarchyUpdateMatrices(pSkeleton);
}

RpHAnimHierarchy* engineGetPlayerHierarchy(S_GameEngine* psEngine, int iSlot)
{
    RpTeamPlayer* pPlayer = PoseTeamPlayer(psEngine, iSlot);
    RwFrame* pFrame = pPlayer != NULL ? RpTeamPlayerGetHierarchyFrame(pPlayer) : NULL;
    return pFrame != NULL ? RpHAnimFrameGetHierarchy(pFrame) : NULL;
}

S_EnginePlayer* engineGetPlayer(S_GameEngine* psEngine, int iSlot)
{
    const int iIndex = iSlot & 0xff;
    if (psEngine == NULL || iIndex >= kEnginePlayerSlots)
        return NULL;
    return &psEngine->EnginePlayers[iIndex];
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
    return std::atan2(vDir.z, -vDir.x) * kRadiansToDegrees;
}

void engineGetPlayerBonePosition(RwV3d* pvOut, S_GameEngine* psEngine, int iSlot, int iBone)
{
    const RwMatrix* pMatrices = PoseRootMatrix(psEngine, iSlot);
    RpHAnimHierarchy* pSkeleton = engineGetPlayerHierarchy(psEngine, iSlot);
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
    return pPlayer != NULL ? RpTeamPlayerGetBoundingSphere(pPlayer) : NULL;
}

RwSphere* engineSetPlayerBoundingCentre(S_GameEngine* psEngine, int iSlot, const RwV3d* pvCentre)
{
    RwSphere* pSphere = engineGetPlayerBoundingSphere(psEngine, iSlot);
    if (pSphere != NULL && pvCentre != NULL)
        pSphere->center = *pvCentre;
    return pSphere;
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
    if (psEngine == NULL || pSkeleton == NULL || pSkeleton->interpolator == NULL)
        return;
    // The base pose gives every node but the root its translation.
    RtAnimAnimation* pBase = static_cast<RtAnimAnimation*>(psEngine->AnimationList[0]);
    if (pBase != NULL)
        RtAnimInterpolatorSetCurrentAnim(pSkeleton->interpolator, pBase);
    static const RtQuat kqRootTurn = {{-0.5f, -0.5f, -0.5f, }, 0.5f};
    static const RtQuat kqHipTurn = {{0.5f, 0.5f, 0.5f}, 0.5f};
    const int iNodes = PoseNodeCount(pSkeleton);
    RtQuat aq[kPoseQuatNodes];
    const int iRead = engineGetAnimationPoseQuats(psEngine, aq, iNodes < kPoseQuatNodes ? iNodes : kPoseQuatNodes, iAnim, fTime);
    for (int i = 0; i < iNodes; ++i) {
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
        RtQuat q = aq[i];
        if (i == 0)
            q = QuatThenQuat(kqRootTurn, q);
        else if (i == 1)
            q = QuatThenQuat(q, kqHipTurn);
        psFrame->rotation = q;
    }
}

void engineBlendHierarchies(RpHAnimHierarchy* pOut, RpHAnimHierarchy* pFrom, RpHAnimHierarchy* pTo, float fT)
{
    const int iNodes = PoseNodeCount(pOut);
    if (iNodes == 0 || PoseNodeCount(pFrom) < iNodes || PoseNodeCount(pTo) < iNodes)
        return;
    for (int i = 0; i < iNodes; ++i) {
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
    const int iNodes = PoseNodeCount(pSkeleton);
    if (iNodes == 0)
        return;
    PoseNodeFrame(pSkeleton, 0)->translation.z = -PoseNodeFrame(pSkeleton, 0)->translation.z;
    bool abDone[64] = {};
    for (int j = 0; j < iNodes; ++j) {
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
