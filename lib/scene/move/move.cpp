// Root moves: the player slid and turned a little every frame, evenly or in step with how fast
// his animations travel, aimed at a point for one of his bones, and ended where he stands.
#include <cmath>

#include "engine/plugin/hanim/hanim.h"
#include "engine/src/rwcore.h"
#include "lib/scene/anim/anim_local.h"
#include "lib/scene/move/move_local.h"
#include "lib/scene/pose/pose_local.h"
#include "lib/scene/scene.h"

namespace {

// Slides and turns a player's root over a set time, keeping the one running move in his animation
// controller's sMove. Starting a move records displacement, turn and time, then averages the root
// speed of the queued items; each step applies a share of the move to the model frame and the
// skeleton root, larger when the animation travels faster than that average. Bone moves ask the
// pose prediction where the bone will end up and move by the difference. Stopping hands the turn
// to the queued items and places the player where his root stands. An iMoveMode of 1 means
// running, and steps, stops and re-aims do nothing in other modes.
constexpr int kMoveSpeedItems = 10;   // queued items the average root speed looks ahead over
constexpr float kMoveShortest = 0.001f;
constexpr float kReaimAbove = 0.1f;   // seconds left below which a tracked move keeps its aim

S_AnimationControl* MoveControl(S_GameEngine* psEngine, int iSlot)
{
    S_EnginePlayer* psPlayer = PosePlayer(psEngine, iSlot);
    return psPlayer != NULL ? psPlayer->pAC : NULL;
}

}  // namespace

// Net horizontal travel over duration: only the first and last root positions count, so a detour
// in between adds nothing and height is ignored. A root going from (0, 0) to (3, 4) in 2 seconds
// gives 5 / 2 = 2.5.
float engineGetAnimationRootSpeed(S_GameEngine* psEngine, int iAnim)
{
    const RtAnimAnimation* pAnim = AnimRegistryGet(psEngine, iAnim);
    // An animation of no length travels nowhere (rather than dividing by nothing).
    if (pAnim == NULL || !(pAnim->fDuration > 0.0f))
        return 0.0f;
    // Read from the key frames while they are loaded, from the bone-key cache after.
    RwV3d v0, v1;
    if (engineGetAnimationRootPosition(psEngine, &v0, iAnim, 0.0f) != 0 ||
        engineGetAnimationRootPosition(psEngine, &v1, iAnim, pAnim->fDuration) != 0)
        return 0.0f;
    const float dx = v1.x - v0.x, dz = v1.z - v0.z;
    return std::sqrt(dx * dx + dz * dz) / pAnim->fDuration;
}

// Averages the queued items' root speeds over the move time, weighted by how long each will play.
// With a move time of 1.5, an item with 1 second left at speed 2 and a 2 second item at speed 4,
// the pieces are 1 and 0.5 seconds and the result is (2 + 2) / 1.5 = 2.67.
float engineGetMoveRootSpeed(S_GameEngine* psEngine, int iSlot)
{
    S_AnimationControl* psControl = MoveControl(psEngine, iSlot);
    if (psControl == NULL)
        return 0.0f;
    const float T = psControl->sMove.fMoveTime;
    float fSum = 0.0f, fWeighted = 0.0f;
    int i = 0;
    for (const S_AnimationControlItem* psItem = psControl->pCurrent; psItem != NULL && i < kMoveSpeedItems;
         psItem = psItem->pNext, ++i) {
        float fPiece = engineGetAnimationDuration(psEngine, psItem->iAnim);
        // The current item has already played fTime seconds, so only its remainder counts.
        if (i == 0)
            fPiece -= psControl->fTime;
        const float fSpeed = engineGetAnimationRootSpeed(psEngine, psItem->iAnim);
        // Kept so that MoveAnimRootSpeed can read the speed on every step without measuring it
        // again; the range check keeps the write within this block of slots.
        if (psItem->iAnim >= 0 && psItem->iAnim < kAnimSlotsPerRange)
            AnimSlotSetReal(&psEngine->AnimationList[kAnimRootSpeedSlots + psItem->iAnim], fSpeed);
        // An item held past its end has less than nothing left and must not take time off the sum.
        if (!(fPiece > 0.0f))
            fPiece = 0.0f;
        const bool bLast = fSum + fPiece > T;
        // Cut so that the pieces add up to exactly the move time. A queue shorter than that is
        // averaged over the time it does cover.
        if (bLast)
            fPiece = T - fSum;
        fSum += fPiece;
        fWeighted += fSpeed * fPiece;
        if (bLast)
            break;
    }
    // Zero when no time was covered; the step then runs at an even pace.
    psControl->sMove.fMoveRootSpeed = fSum > 0.0f ? fWeighted / fSum : 0.0f;
    return psControl->sMove.fMoveRootSpeed;
}

int engineStartPlayerMove(S_GameEngine* psEngine, int iSlot, float fDx, float fDz, float fTurn, float fSeconds,
                          int bTracked, int iBone, RwV3d vTarget)
{
    S_AnimationControl* psControl = MoveControl(psEngine, iSlot);
    // Written as a negated comparison so that a NaN time is refused along with the too short ones.
    if (psControl == NULL || !(fSeconds >= kMoveShortest))
        return 0;
    S_RootMove& m = psControl->sMove;
    // A move replacing a running one keeps what that one has already turned and moved.
    if (m.iMoveMode != 1) {
        m.fMoveTurnDone = 0.0f;
        m.vMoveDone = {0.0f, 0.0f, 0.0f};
    }
    m.bMoveStarted = 1;
    m.iMoveMode = 1;
    m.fMoveTime = fSeconds;
    m.fMoveTurn = fTurn;
    m.vMove = {fDx, 0.0f, fDz};
    m.vMoveLeft = m.vMove;
    m.fMoveTimeLeft = fSeconds;
    m.bMoveTracked = bTracked;
    m.iMoveBone = iBone;
    m.vMoveTarget = vTarget;
    // Anything but 1 takes the speed-matched branch of MovePlayerStepAtSpeed; 1 would spread the
    // move evenly over its time.
    m.iMoveMethod = 2;
    m.fMoveProgress = 0.0f;
    // Has to follow the assignment of fMoveTime, which it reads as the span to average over.
    engineGetMoveRootSpeed(psEngine, iSlot);
    return 1;
}

int engineMovePlayerBy(S_GameEngine* psEngine, int iSlot, float fDx, float fDz, float fTurn, float fSeconds)
{
    return engineStartPlayerMove(psEngine, iSlot, fDx, fDz, fTurn, fSeconds, 0, 0, RwV3d{0.0f, 0.0f, 0.0f});
}

namespace {

// Moves the player by the gap between the target and where the animations alone would carry the
// bone. A target x of 10 and a predicted x of 7.5 give a slide of 2.5. Height takes no part in the
// slide.
int MoveBoneTo(S_GameEngine* psEngine, int iSlot, int iBone, const RwV3d& vTarget, float fTurn, float fSeconds,
               int bTracked)
{
    if (iBone < 0 || iBone >= kPredictBones || MoveControl(psEngine, iSlot) == NULL)
        return 0;
    // Points into the skeleton all predictions share, so it holds good only until the next
    // prediction.
    const RwMatrix* pm = enginePredictBoneMatrix(psEngine, iSlot, iBone, fSeconds);
    if (pm == NULL)
        return 0;
    return engineStartPlayerMove(psEngine, iSlot, vTarget.x - pm->pos.x, vTarget.z - pm->pos.z, fTurn, fSeconds,
                                 bTracked, iBone, vTarget);
}

}  // namespace

int engineMoveBoneToTarget(S_GameEngine* psEngine, int iSlot, int iBone, float fX, float fY, float fZ, float fTurn,
                           float fSeconds)
{
    return MoveBoneTo(psEngine, iSlot, iBone, RwV3d{fX, fY, fZ}, fTurn, fSeconds, 0);
}

int engineMoveBoneToTargetTracked(S_GameEngine* psEngine, int iSlot, int iBone, float fX, float fY, float fZ,
                                  float fTurn, float fSeconds)
{
    return MoveBoneTo(psEngine, iSlot, iBone, RwV3d{fX, fY, fZ}, fTurn, fSeconds, 1);
}

void engineStopPlayerMove(S_GameEngine* psEngine, int iSlot)
{
    S_AnimationControl* psControl = MoveControl(psEngine, iSlot);
    if (psControl == NULL || psControl->sMove.iMoveMode != 1)
        return;
    RpHAnimHierarchy* pSkeleton = engineGetPlayerHierarchy(psEngine, iSlot);
    const RwMatrix* pMatrices = pSkeleton != NULL ? RpHAnimHierarchyGetMatrixArray(pSkeleton) : NULL;
    // Ended by the update, the skeleton is posed for this frame but its matrices are still
    // the last frame's: standing there would lose a frame of the animation's own travel.
    PoseUpdateSkeleton(psEngine, iSlot);
    // Must come before fStartAngle is read below, since this is what puts the turn into it.
    engineTransferMoveTurn(psControl);
    // The player stays where his root stands, now facing the way the move turned him.
    if (pMatrices != NULL && psControl->pCurrent != NULL) {
        const RwV3d vAt = {pMatrices[0].pos.x, 0.0f, pMatrices[0].pos.z};
        enginePlacePlayerRootAt(psEngine, iSlot, &vAt, psControl->pCurrent->fStartAngle);
    }
    psControl->sMove.fMoveTurnDone = 0.0f;
    psControl->sMove.vMoveDone = {0.0f, 0.0f, 0.0f};
    psControl->sMove.iMoveMode = -1;
}

void MoveReaimTracked(S_GameEngine* psEngine, int iSlot)
{
    S_AnimationControl* psControl = MoveControl(psEngine, iSlot);
    if (psControl == NULL)
        return;
    S_RootMove& m = psControl->sMove;
    if (m.iMoveMode != 1 || !m.bMoveTracked || !(m.fMoveTimeLeft > kReaimAbove))
        return;
    // Taken before the transfer, which zeroes fMoveTurnDone: a 90 degree turn with 30 done goes on
    // with 60.
    const float fTurnLeft = m.fMoveTurn - m.fMoveTurnDone;
    engineTransferMoveTurn(psControl);
    m.vMoveDone = {0.0f, 0.0f, 0.0f};
    // Ends the old move so that the new one starts with nothing done. If the bone cannot be
    // predicted, the move stays ended.
    m.iMoveMode = -1;
    const RwV3d vTarget = m.vMoveTarget;
    engineMoveBoneToTargetTracked(psEngine, iSlot, m.iMoveBone, vTarget.x, vTarget.y, vTarget.z, fTurnLeft,
                                  m.fMoveTimeLeft);
}

float engineGetCurrentRootSpeed(S_GameEngine* psEngine, int iSlot)
{
    const S_EnginePlayer* psPlayer = PosePlayer(psEngine, iSlot);
    const S_AnimationControl* psControl = psPlayer != NULL ? psPlayer->pAC : NULL;
    const S_AnimationControlItem* psItem = psControl != NULL ? psControl->pCurrent : NULL;
    return psItem != NULL ? MoveAnimRootSpeed(psEngine, psItem->iAnim) : 0.0f;
}

float MoveAnimRootSpeed(S_GameEngine* psEngine, int iAnim)
{
    if (AnimRegistryGet(psEngine, iAnim) == NULL)
        return 0.0f;
    return AnimSlotGetReal(&psEngine->AnimationList[kAnimRootSpeedSlots + iAnim]);
}

// Adds the turn made so far to the start angle of each item from the current one on, so later
// items keep the heading too. It is then zeroed, or it would count twice: 40 degrees with 30
// turned becomes 70 and 0.
void engineTransferMoveTurn(S_AnimationControl* psControl)
{
    if (psControl == NULL)
        return;
    for (S_AnimationControlItem* psItem = psControl->pCurrent; psItem != NULL; psItem = psItem->pNext)
        psItem->fStartAngle = AngleWrapDegrees(psItem->fStartAngle + psControl->sMove.fMoveTurnDone);
    psControl->sMove.fMoveTurnDone = 0.0f;
}

int engineMovePlayerStep(S_GameEngine* psEngine, int iSlot, float fStep)
{
    return MovePlayerStepAtSpeed(psEngine, iSlot, fStep, engineGetCurrentRootSpeed(psEngine, iSlot));
}

// Applies one step's share of the move and returns 1 while a move runs. It does not end the move
// when the time is used up; that is left to engineStopPlayerMove.
int MovePlayerStepAtSpeed(S_GameEngine* psEngine, int iSlot, float fStep, float fRootSpeed)
{
    S_EnginePlayer* psPlayer = PosePlayer(psEngine, iSlot);
    S_AnimationControl* psControl = psPlayer != NULL ? psPlayer->pAC : NULL;
    if (psControl == NULL || psControl->sMove.iMoveMode != 1)
        return 0;
    S_RootMove& m = psControl->sMove;
    m.bMoveStarted = 0;
    // The subtraction at the end takes the full step and can leave this below zero, which would
    // move the player backwards.
    if (m.fMoveTimeLeft < 0.0f)
        m.fMoveTimeLeft = 0.0f;
    const float u = fStep < m.fMoveTimeLeft ? fStep : m.fMoveTimeLeft;
    const float T = m.fMoveTime > 0.0f ? m.fMoveTime : 1.0f;
    RwV3d vDelta;
    if (m.iMoveMethod == 1) {
        m.fMoveTurnDone = AngleWrapDegrees(m.fMoveTurnDone + m.fMoveTurn * u / T);
        vDelta = {m.vMove.x * u / T, m.vMove.y * u / T, m.vMove.z * u / T};
        m.fMoveProgress = 1.0f - m.fMoveTimeLeft / T;
    } else {
        // Ratio of the present root speed to the move's average. With 3 against 2, a step of 0.02
        // in a 2 second move makes 1.5 * 0.02 / 2 = 0.015 progress rather than 0.01. An average
        // near zero gives the even pace instead of a division by it.
        const float k = m.fMoveRootSpeed > 0.000001f ? fRootSpeed / m.fMoveRootSpeed : 1.0f;
        float p = m.fMoveProgress + k * u / T;
        // Capped so that the shares never add up to more than the whole displacement and turn.
        p = p < 1.0f ? p : 1.0f;
        const float dp = p - m.fMoveProgress;
        m.fMoveProgress = p;
        m.fMoveTurnDone = AngleWrapDegrees(m.fMoveTurnDone + dp * m.fMoveTurn);
        vDelta = {dp * m.vMove.x, dp * m.vMove.y, dp * m.vMove.z};
        m.vMoveLeft = {m.vMoveLeft.x - vDelta.x, m.vMoveLeft.y - vDelta.y, m.vMoveLeft.z - vDelta.z};
    }
    m.vMoveDone = {m.vMoveDone.x + vDelta.x, m.vMoveDone.y + vDelta.y, m.vMoveDone.z + vDelta.z};
    // The root is given the whole turn done so far, while the model frame below gets only this
    // step's slide, because the frame accumulates its translations.
    if (RpHAnimHierarchy* pSkeleton = engineGetPlayerHierarchy(psEngine, iSlot))
        engineRotateHierarchyRoot(pSkeleton, NULL, m.fMoveTurnDone);
    if (RwFrame* pFrame = PoseModelFrame(psEngine, iSlot))
        RwFrameTranslate(pFrame, &vDelta, rwCOMBINEPOSTCONCAT);
    m.fMoveTimeLeft -= fStep;
    return 1;
}
