// The batsmen's bats: every frame each batsman's bat is turned by his animation's bat keys
// (or a bat-held grip) and put in his hand.
#include <cmath>
#include <cstring>

#include "engine/src/rwcore.h"
#include "lib/ball/ball.h"
#include "lib/scene/anim/anim_local.h"
#include "lib/scene/pose/pose_local.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"

namespace {

// A quarter turn about the axis as RwMatrixRotate makes it.
RwMatrix QuarterTurn(RwV3d vAxis)
{
    RwMatrix m;
    RwMatrixSetIdentity(&m);
    RwMatrixRotate(&m, &vAxis, 90.0f, rwCOMBINEREPLACE);
    return m;
}

// The bat's rotation carried into the world by the model frame, then turned from the way the
// keys hold the bat to the way the bat model is built.
void BatMatrixFromQuat(S_GameEngine* psEngine, int iSlot, const RtQuat& q)
{
    RwMatrix mRotation, mFrame;
    PoseQuatToMatrix(&mRotation, q);
    RwFrame* pFrame = PoseModelFrame(psEngine, iSlot);
    if (pFrame != NULL)
        mFrame = *RwFrameGetMatrix(pFrame);
    else
        RwMatrixSetIdentity(&mFrame);
    mFrame.pos = {0.0f, 0.0f, 0.0f};
    RwMatrix* pmBat = &psEngine->BatMatrices[iSlot];
    RwMatrixMultiply(pmBat, &mRotation, &mFrame);
    // The three quarter turns, each the very matrix RwMatrixRotate would combine (made by it
    // once), combined as it combines them.
    static const RwMatrix kamQuarter[3] = {QuarterTurn({1.0f, 0.0f, 0.0f}), QuarterTurn({0.0f, 1.0f, 0.0f}),
                                           QuarterTurn({0.0f, 0.0f, 1.0f})};
    for (const RwMatrix& mTurn : kamQuarter)
        RwMatrixTransform(pmBat, &mTurn, rwCOMBINEPRECONCAT);
    pmBat->pos = {0.0f, 0.0f, 0.0f};
}

// The point a fraction of the way from the hand toward its parent, plus an offset turned by
// a bone's matrix.
void BatPosition(S_GameEngine* psEngine, int iSlot, int iHand, float fFraction, int iTurnBone, RwV3d vOffset)
{
    // A bat's holder has his feet read every frame as well: his pose is made whole at once,
    // which costs less than making the arms now and the legs later.
    engineGetPlayerHierarchy(psEngine, iSlot);
    RwV3d vPoint;
    PlayerGetBoneLerpPosition(&vPoint, fFraction, psEngine, iSlot, iHand);
    RwMatrix mTurn;
    PlayerGetBoneMatrix(&mTurn, psEngine, iSlot, iTurnBone);
    RwV3dTransformVectors(&vOffset, &vOffset, 1, &mTurn);
    psEngine->BatPositions[iSlot] = {vPoint.x + vOffset.x, vPoint.y + vOffset.y, vPoint.z + vOffset.z};
}

// The bat keys' rotation at the item's time; false when the animation has no bat keys.
bool BatKeysRotation(S_GameEngine* psEngine, const S_AnimationControl* psControl, RtQuat* pqOut)
{
    const S_AnimationControlItem* psItem = psControl->pCurrent;
    if (psItem->iBatAnim < 0 || psItem->iBatAnim >= kAnimBatKeySlots)
        return false;
    const S_AnimationBatKeys* psKeys =
        static_cast<const S_AnimationBatKeys*>(psEngine->AnimationList[kAnimBatKeySlots + psItem->iBatAnim]);
    if (psKeys == NULL || psKeys->pRotations == NULL || psKeys->iFrames < 1)
        return false;
    const int n = psKeys->iFrames - 1;
    RtQuat q = psKeys->pRotations[n];
    const float fStep = n > 0 ? engineGetAnimationDuration(psEngine, psItem->iAnim) / (float)n : 0.0f;
    if (fStep > 0.0f) {
        const float fFrames = psControl->fTime / fStep;
        const int u = fFrames >= (float)n ? n : (fFrames > 0.0f ? (int)fFrames : 0);
        const int v = u + 1 < n ? u + 1 : n;
        if (u >= v) {
            q = psKeys->pRotations[v];
        } else {
            // The slerp may turn its far end over; the stored keys stay as they are.
            RtQuat qTo = psKeys->pRotations[v];
            engineQuatSlerp(&q, &psKeys->pRotations[u], &qTo, (psControl->fTime - (float)u * fStep) / fStep);
        }
    }
    engineQuatNormalize(&q);
    *pqOut = q;
    return true;
}

}  // namespace

int BatHeldPlayerPose(S_BatHeldPose* psOut, S_GameEngine* psEngine, int iSlot);

void engineSetBatHeldPose(S_GameEngine* psEngine, int iSlot, const S_BatHeldPose* psPose)
{
    S_EnginePlayer* psPlayer = PosePlayer(psEngine, iSlot);
    if (psPlayer == NULL)
        return;
    // A cleared grip is no grip: the bat would otherwise be turned by a zero rotation.
    memset(&psPlayer->sBatPose, 0, sizeof(psPlayer->sBatPose));
    psPlayer->bBatPoseValid = 0;
    if (psPose != NULL) {
        psPlayer->sBatPose = *psPose;
        psPlayer->bBatPoseValid = 1;
        return;
    }
    S_BatHeldPose sPose{};
    if (BatHeldPlayerPose(&sPose, psEngine, iSlot)) {
        psPlayer->sBatPose = sPose;
        psPlayer->bBatPoseValid = 1;
    }
}

int engineUpdateBat(S_GameEngine* psEngine, int iSlot)
{
    if (psEngine == NULL || (iSlot != 0 && iSlot != 1))
        return -1;
    S_EnginePlayer* psPlayer = &psEngine->EnginePlayers[iSlot];
    const S_AnimationControl* psControl = psPlayer->pAC;
    const S_AnimationControlItem* psItem = psControl != NULL ? psControl->pCurrent : NULL;
    const bool bMirrored = psItem != NULL && (psItem->uFlags & ASS_MIRROR) != 0;
    if (psPlayer->bBatPoseValid) {
        RtQuat q = psPlayer->sBatPose.qRotation;
        if (bMirrored)
            engineQuatMirror(&q);
        BatMatrixFromQuat(psEngine, iSlot, q);
        const S_BatHeldPose& sPose = psPlayer->sBatPose;
        if (bMirrored)
            BatPosition(psEngine, iSlot, 16, sPose.fBoneFraction, 15, RwV3d{0.0f, sPose.fDeltaDist, -sPose.fOffset});
        else
            BatPosition(psEngine, iSlot, 11, sPose.fBoneFraction, 10, RwV3d{0.0f, sPose.fDeltaDist, sPose.fOffset});
        psEngine->abBatPlaced[iSlot] = 1;
        return 0;
    }
    if (psItem == NULL || psItem->iBatAnim < 0)
        return 0;
    RtQuat q;
    if (BatKeysRotation(psEngine, psControl, &q)) {
        if (bMirrored)
            engineQuatMirror(&q);
        BatMatrixFromQuat(psEngine, iSlot, q);
    }
    if (bMirrored)
        BatPosition(psEngine, iSlot, 16, 0.5f, 14, RwV3d{0.0f, 0.0f, 0.005f});
    else
        BatPosition(psEngine, iSlot, 11, 0.5f, 9, RwV3d{0.0f, 0.0f, -0.005f});
    psEngine->abBatPlaced[iSlot] = 1;
    return 0;
}

void BatHeldUpdate(S_GameEngine* psEngine, int iSlot, float fStep)
{
    if (psEngine == NULL || (iSlot != 0 && iSlot != 1))
        return;
    S_EnginePlayer* psPlayer = &psEngine->EnginePlayers[iSlot];
    if (psPlayer->bBatPoseValid) {
        engineUpdateBat(psEngine, iSlot);
        return;
    }
    // A grip found for this frame is used once: the next frame looks again.
    engineSetBatHeldPose(psEngine, iSlot, NULL);
    engineUpdateBat(psEngine, iSlot);
    psPlayer->bBatPoseValid = 0;
}

int engineGetPlayerBat(S_GameEngine* psEngine, int iSlot, RwV3d* pvPosition, RwMatrix* pmBat)
{
    if (psEngine == NULL || (iSlot != 0 && iSlot != 1) || !psEngine->abBatPlaced[iSlot])
        return 0;
    if (pvPosition != NULL)
        *pvPosition = psEngine->BatPositions[iSlot];
    if (pmBat != NULL)
        *pmBat = psEngine->BatMatrices[iSlot];
    return 1;
}
