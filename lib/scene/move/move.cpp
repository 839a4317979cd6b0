// The steps of a running root move: the player slid and turned a little every frame, evenly
// or in step with how fast his animation travels, and the turn handed to the queued items.
#include "engine/plugin/hanim/hanim.h"
#include "engine/src/rwcore.h"
#include "lib/scene/anim/anim_local.h"
#include "lib/scene/pose/pose_local.h"
#include "lib/scene/scene.h"

float engineGetCurrentRootSpeed(S_GameEngine* psEngine, int iSlot)
{
    const S_EnginePlayer* psPlayer = engineGetPlayer(psEngine, iSlot);
    const S_AnimationControl* psControl = psPlayer != NULL ? psPlayer->pAC : NULL;
    const S_AnimationControlItem* psItem = psControl != NULL ? psControl->pCurrent : NULL;
    if (psItem == NULL || AnimRegistryGet(psEngine, psItem->iAnim) == NULL)
        return 0.0f;
    return AnimSlotGetReal(&psEngine->AnimationList[kAnimRootSpeedSlots + psItem->iAnim]);
}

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
    S_EnginePlayer* psPlayer = engineGetPlayer(psEngine, iSlot);
    S_AnimationControl* psControl = psPlayer != NULL ? psPlayer->pAC : NULL;
    if (psControl == NULL || psControl->sMove.iMoveMode != 1)
        return 0;
    S_RootMove& m = psControl->sMove;
    m.bMoveStarted = 0;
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
        const float k = m.fMoveRootSpeed > 0.000001f ? engineGetCurrentRootSpeed(psEngine, iSlot) / m.fMoveRootSpeed : 1.0f;
        float p = m.fMoveProgress + k * u / T;
        p = p < 1.0f ? p : 1.0f;
        const float dp = p - m.fMoveProgress;
        m.fMoveProgress = p;
        m.fMoveTurnDone = AngleWrapDegrees(m.fMoveTurnDone + dp * m.fMoveTurn);
        vDelta = {dp * m.vMove.x, dp * m.vMove.y, dp * m.vMove.z};
        m.vMoveLeft = {m.vMoveLeft.x - vDelta.x, m.vMoveLeft.y - vDelta.y, m.vMoveLeft.z - vDelta.z};
    }
    m.vMoveDone = {m.vMoveDone.x + vDelta.x, m.vMoveDone.y + vDelta.y, m.vMoveDone.z + vDelta.z};
    if (RpHAnimHierarchy* pSkeleton = engineGetPlayerHierarchy(psEngine, iSlot))
        engineRotateHierarchyRoot(pSkeleton, NULL, m.fMoveTurnDone);
    if (RwFrame* pFrame = PoseModelFrame(psEngine, iSlot))
        RwFrameTranslate(pFrame, &vDelta, rwCOMBINEPOSTCONCAT);
    m.fMoveTimeLeft -= fStep;
    return 1;
}
