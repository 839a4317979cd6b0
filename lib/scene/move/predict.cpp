// Pose prediction: where a player's bones will be after some seconds of his queued animations
// if nothing else moved him, found by replaying his update on a copy of his controller and on
// a skeleton of its own, with everything the replay touched put back afterwards.
#include <cmath>

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/team/team.h"
#include "engine/src/rwcore.h"
#include "engine/tool/anim/anim.h"
#include "lib/scene/move/move_local.h"
#include "lib/scene/pose/pose_local.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"

int g_bMovePredicting = 0;
int g_bMoveRootOnly = 0;

namespace {

constexpr float kPredictStep = 0.02f;
constexpr float kPredictStepsPerSecond = 50.0f;

// Shared by every slot: its matrices hold the last prediction until the next one.
RpHAnimHierarchy* s_pPredictSkeleton = NULL;
// The blend skeletons of the last prediction's controller copy, for the next copy.
RpHAnimHierarchy* s_apPredictPoses[2] = {NULL, NULL};

RpHAnimHierarchy* PredictSkeleton(RpHAnimHierarchy* pModel)
{
    if (s_pPredictSkeleton != NULL && s_pPredictSkeleton->nodeCount != pModel->nodeCount)
        enginePredictionFree();
    if (s_pPredictSkeleton == NULL && pModel->interpolator != NULL) {
        s_pPredictSkeleton = RpHAnimHierarchyCreateFromHierarchy(pModel, pModel->flags,
                                                                 pModel->interpolator->iMaxKeyFrameSize);
        if (s_pPredictSkeleton != NULL && s_pPredictSkeleton->interpolator != NULL)
            RtAnimInterpolatorSetKeyFrameCallBacks(s_pPredictSkeleton->interpolator, 1);
        engineForgetPoseOf(s_pPredictSkeleton);
    }
    return s_pPredictSkeleton;
}

// One replayed update covering s seconds of the copy's own (speed-scaled) time.
void PredictUpdate(S_GameEngine* psEngine, int iSlot, float s)
{
    const S_AnimationControl* psCopy = PosePlayer(psEngine, iSlot)->pAC;
    const float fSpeed = psCopy != NULL ? psCopy->fSpeed : 1.0f;
    // A stopped controller does not advance whatever the frame time, so none is passed.
    engineUpdateAnimationControlAC(psEngine, iSlot, std::fabs(fSpeed) > 1e-6f ? s / fSpeed : 0.0f);
}

void PredictReplay(S_GameEngine* psEngine, int iSlot, float t)
{
    g_bMoveRootOnly = 1;
    const S_AnimationControl* psCopy = PosePlayer(psEngine, iSlot)->pAC;
    while (t > kPredictStep && psCopy != NULL && psCopy->pCurrent != NULL) {
        const float fToEnd = engineGetAnimationDuration(psEngine, psCopy->pCurrent->iAnim) - psCopy->fTime;
        const float x = t < fToEnd ? t : fToEnd;
        // An item held past its end has a negative time to go: whole steps still go forward.
        int n = static_cast<int>(x * kPredictStepsPerSecond);
        n = n > 1 ? n : 1;
        const float fStep = static_cast<float>(n) * kPredictStep;
        PredictUpdate(psEngine, iSlot, fStep);
        t -= fStep;
    }
    PredictUpdate(psEngine, iSlot, t);
    // The last step poses what the caller reads.
    g_bMoveRootOnly = 0;
    PredictUpdate(psEngine, iSlot, 0.0f);
}

}  // namespace

RwMatrix* enginePredictPose(S_GameEngine* psEngine, int iSlot, float fSeconds)
{
    // A prediction asked for while one runs would swap the skeleton it is replaying on.
    if (g_bMovePredicting || psEngine == NULL || iSlot < 0 || iSlot >= kEnginePlayerSlots)
        return NULL;
    S_EnginePlayer* psPlayer = &psEngine->EnginePlayers[iSlot];
    RpTeamPlayer* pTeamPlayer = PoseTeamPlayer(psEngine, iSlot);
    RwFrame* pBoneFrame = pTeamPlayer != NULL ? RpTeamPlayerGetHierarchyFrame(pTeamPlayer) : NULL;
    RpHAnimHierarchy* pSkeleton = pBoneFrame != NULL ? RpHAnimFrameGetHierarchy(pBoneFrame) : NULL;
    S_AnimationControl* psControl = psPlayer->pAC;
    S_AnimationControl* psNext = psPlayer->pNextAC;
    if (psControl == NULL || pSkeleton == NULL)
        return NULL;
    RpHAnimHierarchy* pPredict = PredictSkeleton(pSkeleton);
    if (pPredict == NULL)
        return NULL;

    const RwBool bActive = RpTeamPlayerGetActivity(pTeamPlayer);
    RpTeamPlayerSetActivity(pTeamPlayer, TRUE);
    RwFrame* pModel = PoseModelFrame(psEngine, iSlot);
    RwMatrix mModel;
    if (pModel != NULL)
        mModel = *RwFrameGetMatrix(pModel);
    const RwMatrix mRoot = psPlayer->mRoot;
    const RwV3d vRootOffset = psPlayer->vRootOffset;
    const S_ReplayPose sReplayPose = *engineGetReplayPose();

    psPlayer->pAC = NULL;
    psPlayer->pNextAC = NULL;
    S_AnimationControl* psCopy = ControlCopy(psEngine, iSlot, psControl, s_apPredictPoses);
    RpHAnimFrameSetHierarchy(pBoneFrame, pPredict);
    g_bMovePredicting = 1;
    // The replay starts from the whole pose of the item the copy plays: the steps before the
    // last pose the root alone, so whatever else they read must not be left over from the
    // last prediction, which may have been another player's.
    if (psCopy != NULL && psCopy->pCurrent != NULL)
        enginePosePlayer(psEngine, iSlot, psCopy->pCurrent->iAnim, psCopy->fTime);
    PredictReplay(psEngine, iSlot, std::isfinite(fSeconds) && fSeconds > 0.0f ? fSeconds : 0.0f);
    // The matrices describe the final pose even when the copy had nothing to play. A rest
    // the last step left waiting is built on the leading nodes' matrices it made.
    if (PoseLeadWaiting(pPredict, iSlot))
        PoseLeadComplete(psEngine, pPredict, iSlot);
    else
        PoseUpdateSkeleton(psEngine, iSlot);
    g_bMovePredicting = 0;

    RpHAnimFrameSetHierarchy(pBoneFrame, pSkeleton);
    ControlDestroyKeepingPoses(psEngine, iSlot, s_apPredictPoses);
    psPlayer->pAC = psControl;
    psPlayer->pNextAC = psNext;
    if (pModel != NULL)
        RwFrameTransform(pModel, &mModel, rwCOMBINEREPLACE);
    psPlayer->mRoot = mRoot;
    psPlayer->vRootOffset = vRootOffset;
    ControlSetReplayPose(&sReplayPose);
    RpTeamPlayerSetActivity(pTeamPlayer, bActive);
    return RpHAnimHierarchyGetMatrixArray(pPredict);
}

RwMatrix* enginePredictBoneMatrix(S_GameEngine* psEngine, int iSlot, int iBone, float fSeconds)
{
    if (iBone < 0 || iBone >= kPredictBones)
        return NULL;
    RwMatrix* pMatrices = enginePredictPose(psEngine, iSlot, fSeconds);
    if (pMatrices == NULL || iBone >= s_pPredictSkeleton->nodeCount)
        return NULL;
    return &pMatrices[iBone];
}

void enginePredictionFree(void)
{
    if (s_pPredictSkeleton != NULL)
        RpHAnimHierarchyDestroy(s_pPredictSkeleton);
    s_pPredictSkeleton = NULL;
    for (RpHAnimHierarchy*& pPose : s_apPredictPoses) {
        if (pPose != NULL)
            RpHAnimHierarchyDestroy(pPose);
        pPose = NULL;
    }
}
