// Animation controllers: each player slot plays a queue of animation items with blends,
// repeats and root motion, and a change of controller blends across over its own time.
#include <cmath>
#include <cstring>

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/team/team.h"
#include "engine/src/rwcore.h"
#include "engine/tool/anim/anim.h"
#include "lib/scene/anim/anim_local.h"
#include "lib/scene/control/control.h"
#include "lib/scene/morph/morph.h"
#include "lib/scene/move/move_local.h"
#include "lib/scene/pose/pose_local.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/log/log.h"

// The replay recorder takes each pose while it records; it is linked after this module.
__attribute__((weak)) int ReplayIsRecording(void);
__attribute__((weak)) int ReplayIsSuspended(void);
__attribute__((weak)) void ReplayRecordPlayerPose(S_GameEngine* psEngine, int iSlot, const S_ReplayPose* psPose);

namespace {

constexpr float kDefaultBlend = 0.1f;
constexpr float kRootMotionWindow = 0.02f;   // seconds of an ended item's end pushed into one begun at rest
constexpr float kFirstKeyTime = 1.0f / 30.0f;
constexpr float kRestTravel = 0.01f * 0.111f;   // 1 cm, in engine units
constexpr uint32_t kFrozenBits = 0x0408;

S_ReplayPose s_sReplayPose;
int s_bTemporaryControl = 0;
struct S_SavedControl {
    int32_t bValid;
    S_AnimationControl* psControl;
    RwMatrix mFrame;
    RwMatrix mRoot;
};
S_SavedControl s_sSaved;

S_EnginePlayer* ControlPlayer(S_GameEngine* psEngine, int iSlot)
{
    if (psEngine == NULL || iSlot < 0 || iSlot >= kEnginePlayerSlots)
        return NULL;
    return &psEngine->EnginePlayers[iSlot];
}

bool MoveRuns(const S_AnimationControl* psControl) { return psControl->sMove.iMoveMode == 1; }

void InitControl(S_AnimationControl* psControl)
{
    memset(psControl, 0, sizeof(*psControl));
    psControl->fSpeed = 1.0f;
    psControl->sMove.iMoveMode = -1;
}

// Whether a skeleton a blend posed into is the very build a new one made from the player's
// own skeleton would have (nodes, flags, room for key frames; a new one's key frames and
// matrices hold nothing until a blend poses them, and every blend poses the nodes it reads
// first), so that it serves the controller taking the slot.
bool PoseFits(const RpHAnimHierarchy* pPose, const RpHAnimHierarchy* pSkeleton)
{
    if (pPose == NULL || pPose->interpolator == NULL || pPose->nodeCount != pSkeleton->nodeCount ||
        pPose->flags != (pSkeleton->flags & ~rpHANIMSHARESPARENT) || pPose->frame != NULL ||
        pPose->interpolator->iNumNodes != pSkeleton->nodeCount ||
        pPose->interpolator->iMaxKeyFrameSize != pSkeleton->interpolator->iMaxKeyFrameSize)
        return false;
    for (int i = 0; i < pSkeleton->nodeCount; ++i) {
        const RpHAnimNodeInfo& a = pPose->nodes[i];
        const RpHAnimNodeInfo& b = pSkeleton->nodes[i];
        if (a.id != b.id || a.index != b.index || a.flags != b.flags || a.frame != NULL)
            return false;
    }
    return true;
}

// The two skeletons the blends pose into, made like the player's own (only its build is read:
// a pose waiting for its rest stays waiting). Spare ones that fit are taken instead of new
// ones, those of apFirst before those of apThen (two entries each, or NULL), and their
// entries cleared.
void AttachControl(S_GameEngine* psEngine, int iSlot, S_AnimationControl* psControl, RpHAnimHierarchy** apFirst,
                   RpHAnimHierarchy** apThen)
{
    RpHAnimHierarchy* pSkeleton = PoseSkeleton(psEngine, iSlot);
    if (pSkeleton == NULL || pSkeleton->interpolator == NULL)
        return;
    RpHAnimHierarchy** appPoses[2] = {&psControl->pPrevPose, &psControl->pNextPose};
    for (int k = 0; k < 2; ++k) {
        RpHAnimHierarchy** ppPose = appPoses[k];
        if (*ppPose != NULL)
            continue;
        RpHAnimHierarchy** ppSpare = apFirst != NULL && PoseFits(apFirst[k], pSkeleton) ? &apFirst[k]
                                     : apThen != NULL && PoseFits(apThen[k], pSkeleton) ? &apThen[k]
                                                                                        : NULL;
        if (ppSpare != NULL) {
            *ppPose = *ppSpare;
            *ppSpare = NULL;
            continue;
        }
        *ppPose = RpHAnimHierarchyCreateFromHierarchy(pSkeleton, pSkeleton->flags & ~rpHANIMSHARESPARENT,
                                                      pSkeleton->interpolator->iMaxKeyFrameSize);
        if (*ppPose != NULL && (*ppPose)->interpolator != NULL)
            RtAnimInterpolatorSetKeyFrameCallBacks((*ppPose)->interpolator, 1);
    }
}

// The controller's two skeletons handed over to apOut (two entries), the controller left
// without them.
void TakePoses(S_AnimationControl* psControl, RpHAnimHierarchy** apOut)
{
    apOut[0] = psControl != NULL ? psControl->pPrevPose : NULL;
    apOut[1] = psControl != NULL ? psControl->pNextPose : NULL;
    if (psControl != NULL)
        psControl->pPrevPose = psControl->pNextPose = NULL;
}

void DestroyPoses(RpHAnimHierarchy** apPoses)
{
    for (int k = 0; k < 2; ++k) {
        if (apPoses[k] != NULL)
            RpHAnimHierarchyDestroy(apPoses[k]);
        apPoses[k] = NULL;
    }
}

void FreeItem(S_GameEngine* psEngine, S_AnimationControlItem* psItem)
{
    engineBoneKeyCacheRelease(psEngine, psItem->iAnim);
    RwFree(psItem);
}

// Frees every item; the controller starts again as new, keeping its skeletons.
void ClearControl(S_GameEngine* psEngine, S_AnimationControl* psControl)
{
    S_AnimationControlItem* psItem = psControl->pFirst;
    while (psItem != NULL) {
        S_AnimationControlItem* psNext = psItem->pNext;
        FreeItem(psEngine, psItem);
        psItem = psNext;
    }
    RpHAnimHierarchy* pPrevPose = psControl->pPrevPose;
    RpHAnimHierarchy* pNextPose = psControl->pNextPose;
    InitControl(psControl);
    psControl->pPrevPose = pPrevPose;
    psControl->pNextPose = pNextPose;
}

void DestroyControl(S_GameEngine* psEngine, S_AnimationControl* psControl)
{
    if (psControl == NULL)
        return;
    if (psControl->pPrevPose != NULL)
        RpHAnimHierarchyDestroy(psControl->pPrevPose);
    if (psControl->pNextPose != NULL)
        RpHAnimHierarchyDestroy(psControl->pNextPose);
    psControl->pPrevPose = NULL;
    psControl->pNextPose = NULL;
    ClearControl(psEngine, psControl);
    RwFree(psControl);
}

S_AnimationControl* NewControl(void)
{
    S_AnimationControl* psControl = static_cast<S_AnimationControl*>(RwMalloc(sizeof(S_AnimationControl)));
    if (psControl == NULL) {
        LogPrintf("Error : (engineResetAnimationControl) : out of memory!\n");
        return NULL;
    }
    InitControl(psControl);
    return psControl;
}

float Duration(S_GameEngine* psEngine, int iAnim) { return AnimDuration(psEngine, iAnim); }

// Heading of an animation's root in one frame: (1, 0, 0) turned by the root's rotation.
float RootFrameHeading(S_GameEngine* psEngine, int iAnim, int iFrame, bool bMirrored)
{
    RtQuat q;
    if (engineGetAnimationBoneFrameQuat(psEngine, &q, iAnim, 0, iFrame) != 0)
        return 0.0f;
    if (bMirrored)
        engineQuatMirror(&q);
    const RwV3d vAxis = {1.0f, 0.0f, 0.0f};
    RwV3d v;
    RtQuatTransformVectors(&v, &vAxis, 1, &q);
    return std::atan2(v.z, -v.x) * 57.29578f;
}

float LastFrameHeading(S_GameEngine* psEngine, const S_AnimationControlItem* psItem)
{
    const int iFrames = engineGetAnimationFrameCount(psEngine, psItem->iAnim);
    return RootFrameHeading(psEngine, psItem->iAnim, iFrames > 0 ? iFrames - 1 : 0,
                            (psItem->uFlags & ASS_MIRROR) != 0);
}

RwV3d RootAt(S_GameEngine* psEngine, int iAnim, float fTime)
{
    RwV3d v = {0.0f, 0.0f, 0.0f};
    engineGetAnimationRootPosition(psEngine, &v, iAnim, fTime);
    return v;
}

void CopyRootXZ(RpHAnimHierarchy* pTo, RpHAnimHierarchy* pFrom)
{
    RpHAnimInterpFrame* psTo = PoseNodeFrame(pTo, 0);
    const RpHAnimInterpFrame* psFrom = PoseNodeFrame(pFrom, 0);
    psTo->translation.x = psFrom->translation.x;
    psTo->translation.z = psFrom->translation.z;
}

// The change-over: the next controller's blend runs down, then it takes the slot.
void UpdateNextAnimationControl(S_GameEngine* psEngine, int iSlot, float fStep)
{
    S_EnginePlayer* psPlayer = &psEngine->EnginePlayers[iSlot];
    S_AnimationControl* psNext = psPlayer->pNextAC;
    if (psNext == NULL)
        return;
    if (psNext->fBlendLeft > 0.00001f) {
        psNext->fBlendLeft -= fStep;
        return;
    }
    psNext->sMove = psPlayer->pAC->sMove;
    // The skeletons the leaving controller's blends posed into serve the next one.
    RpHAnimHierarchy* apLeaving[2];
    TakePoses(psPlayer->pAC, apLeaving);
    DestroyControl(psEngine, psPlayer->pAC);
    psPlayer->pAC = psNext;
    psPlayer->pNextAC = NULL;
    AttachControl(psEngine, iSlot, psNext, apLeaving, NULL);
    DestroyPoses(apLeaving);
    if (psNext->pCurrent != NULL)
        psNext->pCurrent->vStartPos = {psPlayer->mRoot.pos.x, 0.0f, psPlayer->mRoot.pos.z};
}

// The blends of the pose, over the skeleton's first iNodes nodes (all, or the leading ones).
void BlendAnimationControl(S_GameEngine* psEngine, int iSlot, S_AnimationControl* psControl, RpHAnimHierarchy* pSkeleton,
                           int iNodes)
{
    S_ReplayPose& sPose = s_sReplayPose;
    memset(&sPose, 0, sizeof(sPose));
    const S_AnimationControlItem* psItem = psControl->pCurrent;
    if (psItem->uFlags & ASS_MIRROR) {
        PoseMirrorNodes(pSkeleton, 0, iNodes);
        sPose.bMirrored = 1;
    }
    sPose.iAnim = psItem->iAnim;
    sPose.fTime = psControl->fTime;

    float fBlend = psItem->fBlendTime;
    fBlend = std::fmin(fBlend, Duration(psEngine, psItem->iAnim));
    if (psItem->pPrev != NULL && AnimRegistryGet(psEngine, psItem->pPrev->iAnim) != NULL)
        fBlend = std::fmin(fBlend, Duration(psEngine, psItem->pPrev->iAnim));
    if (fBlend > psControl->fTime && fBlend > 0.000001f && psControl->pPrevPose != NULL) {
        const float f = psControl->fTime / fBlend;
        const S_AnimationControlItem* psSource = psItem->pPrev;
        float fRotation = 0.0f;
        if ((psItem->uFlags & AC_CYCLE) && psItem->iRepeats >= 1)
            psSource = (psItem->uFlags & AC_NOBLEND) ? NULL : psItem;
        else if (psSource != NULL)
            fRotation = AngleWrapDegrees(psSource->fStartAngle - psItem->fStartAngle);
        if (psSource != NULL && AnimRegistryGet(psEngine, psSource->iAnim) != NULL) {
            const float fSourceEnd = Duration(psEngine, psSource->iAnim);
            PoseApplyAnimationNodes(psEngine, psControl->pPrevPose, psSource->iAnim, fSourceEnd, 0, iNodes, true);
            if (psSource->uFlags & ASS_MIRROR)
                PoseMirrorNodes(psControl->pPrevPose, 0, iNodes);
            engineRotateHierarchyRoot(psControl->pPrevPose, NULL, fRotation);
            CopyRootXZ(psControl->pPrevPose, pSkeleton);
            PoseBlendNodes(pSkeleton, psControl->pPrevPose, pSkeleton, f, 0, iNodes);
            sPose.bItemBlend = 1;
            sPose.fItemBlend = f;
            sPose.fPrevRotation = fRotation;
            sPose.iPrevAnim = psSource->iAnim;
            sPose.fPrevTime = fSourceEnd;
            sPose.bPrevMirrored = (psSource->uFlags & ASS_MIRROR) != 0;
        }
    }

    const S_AnimationControl* psNext = psEngine->EnginePlayers[iSlot].pNextAC;
    if (psNext != NULL && psNext->pCurrent != NULL && psControl->pNextPose != NULL &&
        AnimRegistryGet(psEngine, psNext->pCurrent->iAnim) != NULL) {
        const S_AnimationControlItem* psNextItem = psNext->pCurrent;
        const float fRotation = AngleWrapDegrees(psNextItem->fStartAngle - psItem->fStartAngle);
        PoseApplyAnimationNodes(psEngine, psControl->pNextPose, psNextItem->iAnim, 0.0f, 0, iNodes, true);
        if (psNextItem->uFlags & ASS_MIRROR)
            PoseMirrorNodes(psControl->pNextPose, 0, iNodes);
        engineRotateHierarchyRoot(psControl->pNextPose, NULL, fRotation);
        CopyRootXZ(psControl->pNextPose, pSkeleton);
        if (psNext->fBlendTime > 0.000001f) {
            const float g = std::fmax(psNext->fBlendLeft / psNext->fBlendTime, 0.0f);
            PoseBlendNodes(pSkeleton, psControl->pNextPose, pSkeleton, g, 0, iNodes);
            sPose.bChangeOverBlend = 1;
            sPose.fChangeOverBlend = g;
            sPose.fNextRotation = fRotation;
            sPose.iNextAnim = psNextItem->iAnim;
            sPose.bNextMirrored = (psNextItem->uFlags & ASS_MIRROR) != 0;
        }
    }
    PoseLeadSetPose(pSkeleton, iSlot, &sPose);
    if (ReplayRecordPlayerPose != NULL && ReplayIsRecording != NULL && ReplayIsSuspended != NULL &&
        ReplayIsRecording() && !ReplayIsSuspended() && !s_bTemporaryControl && !MovePredicting())
        ReplayRecordPlayerPose(psEngine, iSlot, &sPose);
}

int AdvanceAnimationControl(S_GameEngine* psEngine, int iSlot, S_AnimationControl* psControl, RpHAnimHierarchy* pSkeleton)
{
    S_AnimationControlItem* psItem = psControl->pCurrent;
    if (psItem == NULL)
        return psControl->iState;
    float t = psControl->fTime;
    const float d = Duration(psEngine, psItem->iAnim);
    const bool bCarry = psItem->pNext != NULL || (psItem->uFlags & AC_CYCLE) != 0;
    if (psControl->iState == AC_STATE_NEW) {
        psControl->iState = AC_STATE_BEGUN;
    } else if (t <= d) {
        psControl->iState = AC_STATE_PLAYING;
    } else if (psItem->uFlags & AC_PAUSE) {
        t = d;
    } else if (psItem->uFlags & AC_LOOP) {
        t = 0.0f;
        psControl->iState = AC_STATE_RESTARTED;
        psItem->iRepeats++;
    } else if (psItem->uFlags & AC_CYCLE) {
        t -= d;
        psControl->iState = AC_STATE_REPEATED;
        psItem->iRepeats++;
    } else {
        if ((psItem->uFlags & AC_TOFIRST) || psItem->pNext == NULL)
            psControl->pCurrent = psControl->pFirst;
        else
            psControl->pCurrent = psItem->pNext;
        psControl->iState = AC_STATE_BEGUN;
        t = bCarry ? t - d : 0.0f;
    }
    psControl->fTime = t;
    psItem = psControl->pCurrent;
    if (AnimRegistryGet(psEngine, psItem->iAnim) == NULL)
        return psControl->iState;
    // Only the leading nodes are posed now when the skeleton allows it; the rest when read.
    const int iLead = PoseLeadBegin(psEngine, iSlot, pSkeleton);
    const int iNodes = iLead > 0 ? iLead : PoseNodeCount(pSkeleton);
    PoseApplyAnimationNodes(psEngine, pSkeleton, psItem->iAnim, t, 0, iNodes, true);
    if ((psItem->uFlags & AC_INPLACE) && PoseNodeCount(pSkeleton) > 0) {
        PoseNodeFrame(pSkeleton, 0)->translation.x = 0.0f;
        PoseNodeFrame(pSkeleton, 0)->translation.z = 0.0f;
    }
    BlendAnimationControl(psEngine, iSlot, psControl, pSkeleton, iNodes);
    return psControl->iState;
}

// True when the animation's root travels on the ground over its first key frame: it takes up
// the motion of the item before it by itself.
bool BeginsMoving(S_GameEngine* psEngine, int iAnim)
{
    const RwV3d v0 = RootAt(psEngine, iAnim, 0.0f);
    const RwV3d v1 = RootAt(psEngine, iAnim, std::fmin(kFirstKeyTime, Duration(psEngine, iAnim)));
    return std::hypot(v1.x - v0.x, v1.z - v0.z) > kRestTravel;
}

// Where the item that just ended would have carried the root on. The player was last shown at
// its time fPrevTime; an item that begins moving (a cycle, a stop, a run start) carries on from
// the ended one's end, so the ended item's travel over the time between (up to a whole frame)
// is carried across, exactly at any frame rate. An item that begins at rest (a take, a turn, an
// idle) gets a short push of the ended item's last motion instead, its last 0.02 s. The
// batsman's set-off (3) and the stroke's follow-on (59) take only a share of what is carried.
RwV3d CarriedMotion(S_GameEngine* psEngine, const S_AnimationControl* psControl,
                    const S_AnimationControlItem* psEnded, float fPrevTime)
{
    const float fEnd = Duration(psEngine, psEnded->iAnim);
    const RwV3d vEnd = RootAt(psEngine, psEnded->iAnim, fEnd);
    const int iBegun = psControl->pCurrent->iAnim;
    const bool bCycle = iBegun == 2 || iBegun == 25 || iBegun == 35;
    RwV3d vMotion;
    if (bCycle || BeginsMoving(psEngine, iBegun)) {
        const RwV3d vShown = RootAt(psEngine, psEnded->iAnim, std::fmin(fPrevTime, fEnd));
        vMotion = {vEnd.x - vShown.x, vEnd.y - vShown.y, vEnd.z - vShown.z};
    } else {
        const RwV3d vBefore = RootAt(psEngine, psEnded->iAnim, fEnd - kRootMotionWindow);
        vMotion = {(vEnd.x - vBefore.x) * psControl->fSpeed, (vEnd.y - vBefore.y) * psControl->fSpeed,
                   (vEnd.z - vBefore.z) * psControl->fSpeed};
    }
    // A mirrored item was shown with its root's z reflected, and travelled that way.
    if (psEnded->uFlags & ASS_MIRROR)
        vMotion.z = -vMotion.z;
    float fScale = 1.0f;
    switch (psControl->pCurrent->iAnim) {
    case 59: fScale = 0.3f; break;
    case 3: fScale = 0.1f; break;
    default: break;
    }
    vMotion = {vMotion.x * fScale, vMotion.y * fScale, vMotion.z * fScale};
    RwMatrix mTurn;
    const RwV3d vY = {0.0f, 1.0f, 0.0f};
    RwMatrixRotate(&mTurn, &vY, psEnded->fStartAngle, rwCOMBINEREPLACE);
    RwV3dTransformVectors(&vMotion, &vMotion, 1, &mTurn);
    return vMotion;
}

}  // namespace

const S_ReplayPose* engineGetReplayPose(void) { return &s_sReplayPose; }

void ControlSetReplayPose(const S_ReplayPose* psPose)
{
    if (psPose != NULL)
        s_sReplayPose = *psPose;
}

void engineDestroyAnimationControl(S_GameEngine* psEngine, int iSlot)
{
    S_EnginePlayer* psPlayer = ControlPlayer(psEngine, iSlot);
    if (psPlayer == NULL)
        return;
    DestroyControl(psEngine, psPlayer->pAC);
    psPlayer->pAC = NULL;
}

void ControlDestroyKeepingPoses(S_GameEngine* psEngine, int iSlot, RpHAnimHierarchy** apPoses)
{
    S_EnginePlayer* psPlayer = ControlPlayer(psEngine, iSlot);
    if (psPlayer == NULL)
        return;
    DestroyPoses(apPoses);
    TakePoses(psPlayer->pAC, apPoses);
    engineDestroyAnimationControl(psEngine, iSlot);
}

namespace {

// engineResetAnimationControl, the new controller's skeletons taken from apSpare (two
// entries, or NULL) where they fit, else from the controller it replaces.
S_AnimationControl* ResetControl(S_GameEngine* psEngine, int iSlot, RpHAnimHierarchy** apSpare)
{
    S_EnginePlayer* psPlayer = ControlPlayer(psEngine, iSlot);
    if (psPlayer == NULL)
        return NULL;
    RpHAnimHierarchy* apLeaving[2];
    TakePoses(psPlayer->pAC, apLeaving);
    engineDestroyAnimationControl(psEngine, iSlot);
    DestroyControl(psEngine, psPlayer->pNextAC);
    psPlayer->pNextAC = NULL;
    S_AnimationControl* psControl = NewControl();
    if (psControl != NULL)
        AttachControl(psEngine, iSlot, psControl, apSpare, apLeaving);
    DestroyPoses(apLeaving);
    psPlayer->pAC = psControl;
    return psControl;
}

}  // namespace

S_AnimationControl* engineResetAnimationControl(S_GameEngine* psEngine, int iSlot)
{
    return ResetControl(psEngine, iSlot, NULL);
}

S_AnimationControl* engineCreateNextAnimationControl(S_GameEngine* psEngine, int iSlot, float fBlend)
{
    S_EnginePlayer* psPlayer = ControlPlayer(psEngine, iSlot);
    if (psPlayer == NULL)
        return NULL;
    if (psPlayer->pAC == NULL)
        return engineResetAnimationControl(psEngine, iSlot);
    engineStopPlayerMove(psEngine, iSlot);
    DestroyControl(psEngine, psPlayer->pNextAC);
    psPlayer->pNextAC = NULL;
    S_AnimationControl* psNext = NewControl();
    if (psNext == NULL)
        return NULL;
    psNext->fBlendTime = fBlend;
    psNext->fBlendLeft = fBlend;
    psPlayer->pNextAC = psNext;
    return psNext;
}

S_AnimationControl* engineQueueAnimationBlend(S_GameEngine* psEngine, int iSlot, int iAnim, int iFlags, float fAngle,
                                              const RwV3d* pvPos, float fBlend)
{
    // Only fifteen slots exist: a larger slot number would index past the records.
    S_EnginePlayer* psPlayer = ControlPlayer(psEngine, iSlot);
    if (psPlayer == NULL || AnimRegistryGet(psEngine, iAnim) == NULL || psPlayer->pAC == NULL)
        return NULL;
    S_AnimationControl* psTarget = psPlayer->pNextAC != NULL ? psPlayer->pNextAC : psPlayer->pAC;
    if (psTarget == psPlayer->pNextAC && psTarget->pFirst == NULL && psPlayer->pAC->pCurrent != NULL)
        fAngle = AngleWrapDegrees(fAngle + psPlayer->pAC->pCurrent->fStartAngle);
    S_AnimationControlItem* psItem = static_cast<S_AnimationControlItem*>(RwMalloc(sizeof(S_AnimationControlItem)));
    if (psItem == NULL) {
        LogPrintf("Error : (engineQueueAnimationBlend) : out of memory, animation %d not queued!\n", iAnim);
        return NULL;
    }
    engineBoneKeyCacheAcquire(psEngine, iAnim);
    memset(psItem, 0, sizeof(*psItem));
    psItem->iAnim = iAnim;
    psItem->iBatAnim = iSlot < 2 ? iAnim : -1;
    psItem->uFlags = (uint32_t)iFlags;
    psItem->fBlendTime = fBlend;
    if (pvPos != NULL)
        psItem->vStartPos = {pvPos->x, 0.0f, pvPos->z};
    S_AnimationControlItem* psPrev = psTarget->pLast;
    psItem->pPrev = psPrev;
    if (psPrev != NULL) {
        psPrev->pNext = psItem;
    } else {
        psTarget->pFirst = psItem;
        psTarget->pCurrent = psItem;
    }
    psTarget->pLast = psItem;
    psItem->fStartAngle = AngleWrapDegrees(psPrev != NULL ? fAngle + psPrev->fStartAngle : fAngle);
    if (psPrev != NULL && (psItem->uFlags & AC_UNCYCLE))
        psPrev->uFlags &= ~(uint32_t)AC_CYCLE;
    if (psPrev != NULL && (psItem->uFlags & AC_UNPAUSE))
        psPrev->uFlags &= ~(uint32_t)AC_PAUSE;
    return psTarget;
}

S_AnimationControl* engineQueueAnimation(S_GameEngine* psEngine, int iSlot, int iAnim, int iFlags, float fAngle,
                                         const RwV3d* pvPos)
{
    return engineQueueAnimationBlend(psEngine, iSlot, iAnim, iFlags, fAngle, pvPos, kDefaultBlend);
}

S_AnimationControl* engineQueueAnimationAligned(S_GameEngine* psEngine, int iSlot, int iAnim, int iFlags)
{
    S_EnginePlayer* psPlayer = ControlPlayer(psEngine, iSlot);
    float fAngle = 0.0f;
    if (psPlayer != NULL && psPlayer->pAC != NULL && psPlayer->pAC->pLast != NULL) {
        const float fEnd = LastFrameHeading(psEngine, psPlayer->pAC->pLast);
        const float fStart = RootFrameHeading(psEngine, iAnim, 0, (iFlags & ASS_MIRROR) != 0);
        fAngle = AngleWrapDegrees(fEnd - fStart);
    }
    return engineQueueAnimationBlend(psEngine, iSlot, iAnim, iFlags, fAngle, NULL, kDefaultBlend);
}

float engineGetQueuedEndHeading(S_GameEngine* psEngine, int iSlot)
{
    S_EnginePlayer* psPlayer = ControlPlayer(psEngine, iSlot);
    if (psPlayer == NULL || psPlayer->pAC == NULL || psPlayer->pAC->pLast == NULL)
        return 0.0f;
    const S_AnimationControl* psControl = psPlayer->pAC;
    const float fCurrent = psControl->pCurrent != NULL ? psControl->pCurrent->fStartAngle : 0.0f;
    return AngleWrapDegrees(LastFrameHeading(psEngine, psControl->pLast) + fCurrent);
}

int engineRemoveAnimation(S_GameEngine* psEngine, int iSlot, int iAnim, int iOccurrence)
{
    S_EnginePlayer* psPlayer = ControlPlayer(psEngine, iSlot & 0xff);
    if (psPlayer == NULL || psPlayer->pAC == NULL)
        return -1;
    S_AnimationControl* psControl = psPlayer->pAC;
    S_AnimationControlItem* psFound = NULL;
    int iCount = 0;
    for (S_AnimationControlItem* psItem = psControl->pFirst; psItem != NULL; psItem = psItem->pNext) {
        if (psItem->iAnim != iAnim)
            continue;
        if (iCount++ == iOccurrence) {
            psFound = psItem;
            break;
        }
    }
    if (psFound == NULL)
        return -1;
    const S_AnimationControlItem* psTarget = psFound == psControl->pCurrent ? psFound->pNext : psFound;
    if (psTarget == NULL)
        return -1;
    S_AnimationControlItem* psItem = psControl->pLast;
    while (psItem != NULL) {
        if (psItem == psControl->pCurrent)
            return -1;  // the item being shown stays, with everything before it
        S_AnimationControlItem* psPrev = psItem->pPrev;
        const bool bTarget = psItem == psTarget;
        const int iRemoved = psItem->iAnim;
        psControl->pLast = psPrev;
        if (psPrev != NULL) {
            psPrev->pNext = NULL;
        } else {
            psControl->pFirst = NULL;
            psControl->pCurrent = NULL;
        }
        FreeItem(psEngine, psItem);
        if (bTarget)
            return iRemoved;
        psItem = psPrev;
    }
    return -1;
}

void engineSetAnimationSpeed(S_GameEngine* psEngine, int iSlot, float fSpeed)
{
    S_EnginePlayer* psPlayer = ControlPlayer(psEngine, iSlot);
    if (psPlayer == NULL)
        return;
    if (psPlayer->pAC != NULL)
        psPlayer->pAC->fSpeed = fSpeed;
    if (psPlayer->pNextAC != NULL)
        psPlayer->pNextAC->fSpeed = fSpeed;
}

namespace {

// The time of the pose a controller shows: its clock runs a frame (at its speed) ahead of the
// pose, except while its item is held.
float ShownTime(const S_GameEngine* psEngine, const S_AnimationControl* psControl)
{
    float fTime = psControl->fTime;
    if (psControl->pCurrent == NULL || (psControl->pCurrent->uFlags & kFrozenBits) == 0)
        fTime -= psEngine->FrameTime * psControl->fSpeed;
    return std::fmax(fTime, 0.0f);
}

}  // namespace

float engineGetPlayerPoseTime(S_GameEngine* psEngine, int iSlot)
{
    S_EnginePlayer* psPlayer = ControlPlayer(psEngine, iSlot);
    if (psPlayer == NULL || psPlayer->pAC == NULL || psPlayer->pAC->pCurrent == NULL)
        return 0.0f;
    return ShownTime(psEngine, psPlayer->pAC);
}

S_AnimationControl* engineCreateAnimationControlAC(S_GameEngine* psEngine, int iSlot, const S_AnimationControl* psSource)
{
    return ControlCopy(psEngine, iSlot, psSource, NULL);
}

S_AnimationControl* ControlCopy(S_GameEngine* psEngine, int iSlot, const S_AnimationControl* psSource,
                                RpHAnimHierarchy** apPoses)
{
    S_EnginePlayer* psPlayer = ControlPlayer(psEngine, iSlot);
    if (psPlayer == NULL || psSource == NULL)
        return NULL;
    if (psSource == psPlayer->pAC || psSource == psPlayer->pNextAC) {
        // The reset below would free the very queue being copied.
        LogPrintf("Error : (engineCreateAnimationControlAC) : slot %d cannot copy its own controller!\n", iSlot);
        return NULL;
    }
    S_AnimationControl* psControl = ResetControl(psEngine, iSlot, apPoses);
    if (psControl == NULL)
        return NULL;
    S_AnimationControlItem* psNewCurrent = NULL;
    for (const S_AnimationControlItem* psItem = psSource->pFirst; psItem != NULL; psItem = psItem->pNext) {
        const bool bFirst = psItem->pPrev == NULL;
        const float fAngle = bFirst ? psItem->fStartAngle : AngleWrapDegrees(psItem->fStartAngle - psItem->pPrev->fStartAngle);
        if (engineQueueAnimationBlend(psEngine, iSlot, psItem->iAnim, (int)psItem->uFlags, fAngle,
                                      bFirst ? &psItem->vStartPos : NULL, psItem->fBlendTime) == NULL)
            continue;
        psControl->pLast->iRepeats = psItem->iRepeats;
        if (psItem == psSource->pCurrent)
            psNewCurrent = psControl->pLast;
    }
    if (psNewCurrent != NULL)
        psControl->pCurrent = psNewCurrent;
    psControl->fTime = ShownTime(psEngine, psSource);
    psControl->iState = psSource->iState;
    psControl->fSpeed = psSource->fSpeed;
    return psControl;
}

void engineSaveAnimationControl(S_GameEngine* psEngine, int iSlot)
{
    S_EnginePlayer* psPlayer = ControlPlayer(psEngine, iSlot);
    if (psPlayer == NULL)
        return;
    s_bTemporaryControl = 1;
    s_sSaved.bValid = 1;
    s_sSaved.psControl = psPlayer->pAC;
    RwFrame* pFrame = PoseModelFrame(psEngine, iSlot);
    if (pFrame != NULL)
        s_sSaved.mFrame = *RwFrameGetMatrix(pFrame);
    s_sSaved.mRoot = psPlayer->mRoot;
    psPlayer->pAC = NULL;
}

void engineRestoreAnimationControl(S_GameEngine* psEngine, int iSlot)
{
    S_EnginePlayer* psPlayer = ControlPlayer(psEngine, iSlot);
    if (psPlayer == NULL || !s_sSaved.bValid)
        return;
    engineDestroyAnimationControl(psEngine, iSlot);
    psPlayer->pAC = s_sSaved.psControl;
    RwFrame* pFrame = PoseModelFrame(psEngine, iSlot);
    if (pFrame != NULL)
        RwFrameTransform(pFrame, &s_sSaved.mFrame, rwCOMBINEREPLACE);
    psPlayer->mRoot = s_sSaved.mRoot;
    s_sSaved = S_SavedControl{};
    s_bTemporaryControl = 0;
}

void engineUpdateAnimationControlAC(S_GameEngine* psEngine, int iSlot, float fSeconds)
{
    S_EnginePlayer* psPlayer = ControlPlayer(psEngine, iSlot);
    if (psPlayer == NULL || psPlayer->pAC == NULL)
        return;
    RpTeamPlayer* pTeamPlayer = PoseTeamPlayer(psEngine, iSlot);
    if (pTeamPlayer == NULL || !RpTeamPlayerGetActivity(pTeamPlayer))
        return;
    S_AnimationControl* psControl = psPlayer->pAC;
    const float s = fSeconds * psControl->fSpeed;
    const float fPrev = std::fmax(psControl->fTime - s, 0.0f);
    // A pose still waiting for its rest is built, or dropped, once this one's posing begins.
    RpHAnimHierarchy* pSkeleton = PoseSkeleton(psEngine, iSlot);
    if (pSkeleton == NULL)
        return;
    const int bPredicting = MovePredicting();
    if (!bPredicting) {
        UpdateNextAnimationControl(psEngine, iSlot, s);
        psControl = psPlayer->pAC;
    }
    engineUpdateFaceMorph(psEngine, iSlot, s);
    AdvanceAnimationControl(psEngine, iSlot, psControl, pSkeleton);
    // Posed whole, or not posed at all: a rest still waiting from the last update is built
    // before anything below works on the skeleton.
    const bool bLead = PoseLeadBuilding(pSkeleton);
    if (!bLead)
        PoseLeadComplete(psEngine, pSkeleton, iSlot);
    // Where last frame left the root: a move ending below places him by this frame's pose,
    // which, once an item has just begun, is the new item's start under the old placement.
    const RwV3d vLastRoot = psPlayer->mRoot.pos;
    if (!bPredicting && MoveRuns(psControl) && psControl->sMove.fMoveTimeLeft <= 0.0f)
        engineStopPlayerMove(psEngine, iSlot);

    S_AnimationControlItem* psItem = psControl->pCurrent;
    // The root speed a speed-matched move keeps in step with over this frame: when a later item
    // began, the frame's step ran partly on the item that ended, and each counts for its share.
    float fRootSpeed = engineGetCurrentRootSpeed(psEngine, iSlot);
    if (psItem != NULL && (psControl->iState == AC_STATE_BEGUN || psControl->iState == AC_STATE_REPEATED)) {
        if (!bPredicting && MoveRuns(psControl))
            engineTransferMoveTurn(psControl);
        if (psItem == psControl->pFirst && psControl->iState == AC_STATE_BEGUN) {
            if (!bPredicting && MoveRuns(psControl) && !psControl->sMove.bMoveStarted) {
                engineTransferMoveTurn(psControl);
                psControl->sMove.fMoveTurnDone = 0.0f;
                psControl->sMove.vMoveDone = {0.0f, 0.0f, 0.0f};
                engineStopPlayerMove(psEngine, iSlot);
            }
            enginePlacePlayerFrame(psEngine, iSlot, &psItem->vStartPos, psItem->fStartAngle);
        } else {
            RwV3d p = vLastRoot;
            const S_AnimationControlItem* psEnded =
                psControl->iState == AC_STATE_REPEATED ? psItem : psItem->pPrev;
            if (psEnded != NULL) {
                const RwV3d vMotion = CarriedMotion(psEngine, psControl, psEnded, fPrev);
                p.x += vMotion.x;
                p.z += vMotion.z;
                if (s > 0.0f && psEnded != psItem) {
                    const float fNew = std::fmin(std::fmax(psControl->fTime / s, 0.0f), 1.0f);
                    fRootSpeed = fNew * fRootSpeed + (1.0f - fNew) * MoveAnimRootSpeed(psEngine, psEnded->iAnim);
                }
            }
            if (!bPredicting && MoveRuns(psControl)) {
                psControl->sMove.vMoveDone = {0.0f, 0.0f, 0.0f};
                if (psControl->sMove.fMoveTimeLeft <= 0.0f) {
                    engineTransferMoveTurn(psControl);
                    engineStopPlayerMove(psEngine, iSlot);
                }
            }
            p.y = 0.0f;
            enginePlacePlayerFrameOnGround(psEngine, iSlot, &p, psItem->fStartAngle);
        }
        psControl->iState = AC_STATE_PLAYING;
    }
    if (!bPredicting)
        MovePlayerStepAtSpeed(psEngine, iSlot, s, fRootSpeed);
    psItem = psControl->pCurrent;
    if (psItem == NULL) {
        if (bLead) {
            PoseLeadFinish(pSkeleton, iSlot, false);
            PoseLeadComplete(psEngine, pSkeleton, iSlot);
        }
        return;
    }
    RwMatrix* pMatrices = RpHAnimHierarchyGetMatrixArray(pSkeleton);
    RwFrame* pFrame = PoseModelFrame(psEngine, iSlot);
    if ((psControl->pFirst->uFlags & AC_PINNED) && pMatrices != NULL && pFrame != NULL) {
        PoseUpdateSkeleton(psEngine, iSlot);
        const RwV3d vShift = {psControl->pFirst->vStartPos.x - pMatrices[0].pos.x, 0.0f,
                              psControl->pFirst->vStartPos.z - pMatrices[0].pos.z};
        RwFrameTranslate(pFrame, &vShift, rwCOMBINEPOSTCONCAT);
        PoseUpdateSkeleton(psEngine, iSlot);
    }
    // The head's turn and the bone sizes change the pose; the matrices are rebuilt from it
    // once, below (the sizes' matrix scaling would be rebuilt away there). A prediction does
    // not turn the head: the turn follows the ball as it is now, and its damping keeps the
    // last turn made, which a replay of frames to come would leave to the real next frame.
    if (psPlayer->bLookAtBall && !bPredicting)
        enginePlayerTurnHeadToBall(psEngine, iSlot);
    // The root's matrix below is this frame's: pose and placement are both final here.
    if (bLead) {
        // Nothing has moved him since the head look made the leading matrices.
        PoseLeadSetSizes(pSkeleton, iSlot, psPlayer->aBoneSizes, psPlayer->bKeepRootLength);
        PoseLeadFinish(pSkeleton, iSlot, true);
    } else {
        engineApplyBoneLengths(psPlayer->aBoneSizes, pSkeleton, psPlayer->bKeepRootLength);
        PoseUpdateSkeleton(psEngine, iSlot);
    }
    if (pMatrices != NULL) {
        const RwMatrix& mRoot = pMatrices[0];
        psPlayer->vRootOffset = {mRoot.pos.x - psPlayer->mRoot.pos.x, 0.0f, mRoot.pos.z - psPlayer->mRoot.pos.z};
        psPlayer->mRoot = mRoot;
        if (!bPredicting && pFrame != NULL)
            PoseCentreWait(psEngine, iSlot, RwFrameGetLTM(pFrame), mRoot.pos);
    }
    BatHeldUpdate(psEngine, iSlot, s);
    if ((psItem->uFlags & kFrozenBits) != kFrozenBits)
        psControl->fTime += s;
    // Last, once the time has moved on: a prediction takes a controller's time to be one
    // frame ahead of its pose, as it is between updates.
    if (!bPredicting)
        MoveReaimTracked(psEngine, iSlot);
}

int engineGetPlayerAnimation(S_GameEngine* psEngine, int iSlot, float* pfTime)
{
    S_EnginePlayer* psPlayer = ControlPlayer(psEngine, iSlot);
    const S_AnimationControl* psControl = psPlayer != NULL ? psPlayer->pAC : NULL;
    const bool bPlaying = psControl != NULL && psControl->pCurrent != NULL;
    if (pfTime != NULL)
        *pfTime = bPlaying ? psControl->fTime : 0.0f;
    return bPlaying ? psControl->pCurrent->iAnim : -1;
}

float engineGetAnimationStartAngle(S_GameEngine* psEngine, int iSlot)
{
    S_EnginePlayer* psPlayer = ControlPlayer(psEngine, iSlot);
    if (psPlayer == NULL || psPlayer->pAC == NULL || psPlayer->pAC->pCurrent == NULL)
        return 0.0f;
    return psPlayer->pAC->pCurrent->fStartAngle;
}

void engineSetAnimationTime(S_GameEngine* psEngine, int iSlot, float fTime)
{
    S_EnginePlayer* psPlayer = ControlPlayer(psEngine, iSlot);
    if (psPlayer != NULL && psPlayer->pAC != NULL && psPlayer->pAC->pCurrent != NULL)
        psPlayer->pAC->fTime = fTime;
}

void engineSetPlayerStance(S_GameEngine* psEngine, int iSlot, int bOn)
{
    if (ControlPlayer(psEngine, iSlot) != NULL)
        psEngine->abPlayerStance[iSlot] = bOn;
}

void engineSetRootMotionApplied(S_GameEngine* psEngine, int iSlot)
{
    if (ControlPlayer(psEngine, iSlot) != NULL)
        psEngine->abRootMotionApplied[iSlot] = 1;
}
