// Reading player animation files into the registry. A file holds the key frames of 26
// nodes: the 25 of the skeleton and the bat (node 12). The import moves the bat's rotation
// into a track of its own, held relative to the skeleton root through the right hand's
// chain, and leaves the animation with the skeleton's 25 nodes in frame order.
#include <cstring>

#include "engine/src/rwcore.h"
#include "lib/ball/ball.h"
#include "lib/scene/anim/anim_local.h"
#include "lib/system/log/log.h"

namespace {

// How many end keys the search looks back over: the last frame's 26 and the slack the
// exporter leaves before them.
constexpr int kEndKeySearch = 49;

// R(q): the rotation matrix of q scaled by 2 / |q|^2, no translation.
void MatrixFromQuat(RwMatrix* pm, const RtQuat& q)
{
    const float x = q.imag.x, y = q.imag.y, z = q.imag.z, w = q.real;
    const float n = x * x + y * y + z * z + w * w;
    const float s = n > 0.0f ? 2.0f / n : 0.0f;
    memset(pm, 0, sizeof(*pm));
    pm->right = RwV3d{1.0f - s * (y * y + z * z), s * (x * y + w * z), s * (x * z - w * y)};
    pm->up = RwV3d{s * (x * y - w * z), 1.0f - s * (x * x + z * z), s * (y * z + w * x)};
    pm->at = RwV3d{s * (x * z + w * y), s * (y * z - w * x), 1.0f - s * (x * x + y * y)};
    pm->pos = RwV3d{0.0f, 0.0f, 0.0f};
}

// M := M x R(q).
void MultiplyByQuat(RwMatrix* pm, const RtQuat& q)
{
    RwMatrix sR;
    MatrixFromQuat(&sR, q);
    RwMatrix sProduct;
    RwMatrixMultiply(&sProduct, pm, &sR);
    *pm = sProduct;
}

// The rings of a 26-node animation: for each node j, the key its walk starts from (key j,
// where the toolkit puts every node's first key) and the end key the ring closes with.
// False when the animation is not a well-formed 26-node animation of F frames a node.
bool FindRings(const RpHAnimStdKeyFrame* pKeys, int iKeys, float fDuration, int iFrames,
               int aiRingEnd[kAnimFileNodes])
{
    int aiEnd[kAnimFileNodes];
    int iEnds = 0;
    const int iLowest = iKeys > kEndKeySearch ? iKeys - kEndKeySearch : 0;
    for (int i = iKeys - 1; i >= iLowest; --i) {
        if (pKeys[i].time == fDuration) {
            if (iEnds == kAnimFileNodes)
                return false;
            aiEnd[iEnds++] = i;
        }
    }
    if (iEnds != kAnimFileNodes)
        return false;
    for (int j = 0; j < kAnimFileNodes; ++j)
        aiRingEnd[j] = -1;
    for (int e = 0; e < kAnimFileNodes; ++e) {
        // Back from the end key to the node's key at time 0: F keys a node, so F - 1 steps.
        const RpHAnimStdKeyFrame* pKey = &pKeys[aiEnd[e]];
        int iSteps = 0;
        while (pKey->time != 0.0f) {
            if (iSteps == iFrames || pKey->prev == nullptr)
                return false;
            pKey = pKey->prev;
            ++iSteps;
        }
        const int iStart = static_cast<int>(pKey - pKeys);
        if (iSteps != iFrames - 1 || iStart >= kAnimFileNodes || aiRingEnd[iStart] >= 0)
            return false;
        aiRingEnd[iStart] = aiEnd[e];
    }
    return true;
}

}  // namespace

void AnimSlotSetReal(void** ppSlot, float fValue)
{
    *ppSlot = nullptr;
    memcpy(ppSlot, &fValue, sizeof(fValue));
}

float AnimSlotGetReal(void* const* ppSlot)
{
    float fValue;
    memcpy(&fValue, ppSlot, sizeof(fValue));
    return fValue;
}

RtAnimAnimation* engineLoadAnimation(S_GameEngine* psEngine, int iAnim, const char* pszPath)
{
    if (psEngine == nullptr || iAnim < 0 || iAnim >= kAnimSlotsPerRange || pszPath == nullptr)
        return nullptr;
    // A slot loaded before goes first, with what was made from it.
    engineUnLoadAnimation(psEngine, iAnim);
    engineUnLoadBatKeys(psEngine, iAnim);
    RtAnimAnimation* pAnim = RtAnimAnimationRead(pszPath);
    if (pAnim != nullptr && !AnimHasStandardKeys(pAnim)) {
        LogPrintf("Error : (engineLoadAnimation) : %s does not hold standard key frames\n", pszPath);
        RtAnimAnimationDestroy(pAnim);
        pAnim = nullptr;
    }
    psEngine->AnimationList[iAnim] = pAnim;
    if (pAnim == nullptr) {
        AnimSlotSetReal(&psEngine->AnimationList[kAnimRootSpeedSlots + iAnim], 0.0f);
        return nullptr;
    }
    if (engineExtractBatKeys(psEngine, iAnim) < 1)
        DebugTrace("%s!", pszPath);
    AnimSlotSetReal(&psEngine->AnimationList[kAnimRootSpeedSlots + iAnim], engineGetAnimationRootSpeed(psEngine, iAnim));
    return pAnim;
}

int engineExtractBatKeys(S_GameEngine* psEngine, int iAnim)
{
    RtAnimAnimation* pAnim = AnimRegistryGet(psEngine, iAnim);
    if (pAnim == nullptr || pAnim->pFrames == nullptr || !AnimHasStandardKeys(pAnim))
        return 0;
    RpHAnimStdKeyFrame* pKeys = static_cast<RpHAnimStdKeyFrame*>(pAnim->pFrames);
    const int iKeys = pAnim->iNumFrames;
    const int iFrames = iKeys / kAnimFileNodes;
    if (iFrames < 1)
        return 0;
    int aiRingEnd[kAnimFileNodes];
    if (!FindRings(pKeys, iKeys, pAnim->fDuration, iFrames, aiRingEnd))
        return 0;

    S_AnimationBatKeys* psBat = static_cast<S_AnimationBatKeys*>(RwMalloc(sizeof(S_AnimationBatKeys)));
    RtQuat* pqRotations = static_cast<RtQuat*>(RwMalloc(static_cast<size_t>(iFrames) * sizeof(RtQuat)));
    RpHAnimStdKeyFrame* pNew = static_cast<RpHAnimStdKeyFrame*>(
        RwMalloc(static_cast<size_t>(iFrames) * kAnimCachedNodes * sizeof(RpHAnimStdKeyFrame)));
    if (psBat == nullptr || pqRotations == nullptr || pNew == nullptr) {
        LogPrintf("Error : (engineExtractBatKeys) : no memory to split animation %d\n", iAnim);
        if (psBat != nullptr)
            RwFree(psBat);
        if (pqRotations != nullptr)
            RwFree(pqRotations);
        if (pNew != nullptr)
            RwFree(pNew);
        return 0;
    }
    // Each node's keys become a ring (first key, then back from the last), so that a walk
    // from the first key meets frame 0, then F - 1, F - 2, ... down to frame 1.
    for (int j = 0; j < kAnimFileNodes; ++j)
        pKeys[j].prev = &pKeys[aiRingEnd[j]];
    for (int j = 0; j < kAnimFileNodes; ++j) {
        const RpHAnimStdKeyFrame* pKey = &pKeys[j];
        const int iDest = j < kAnimBatNode ? j : j - 1;
        for (int s = 0; s < iFrames; ++s) {
            const int t = s == 0 ? 0 : iFrames - s;
            if (j == kAnimBatNode) {
                pqRotations[t] = pKey->rotation;
            } else {
                RpHAnimStdKeyFrame* pOut = &pNew[t * kAnimCachedNodes + iDest];
                pOut->time = pKey->time;
                pOut->rotation = pKey->rotation;
                pOut->translation = pKey->translation;
            }
            pKey = pKey->prev;
        }
    }
    for (int t = 0; t < iFrames; ++t) {
        const int iPrevFrame = t == 0 ? iFrames - 1 : t - 1;
        for (int j = 0; j < kAnimCachedNodes; ++j)
            pNew[t * kAnimCachedNodes + j].prev = &pNew[iPrevFrame * kAnimCachedNodes + j];
    }
    // The bat's rotation relative to the root: through the hand (node 10) and its parents.
    for (int t = 0; t < iFrames; ++t) {
        const RpHAnimStdKeyFrame* pFrame = &pNew[t * kAnimCachedNodes];
        RwMatrix sM;
        MatrixFromQuat(&sM, pqRotations[t]);
        int iNode = kAnimBatChainNode;
        MultiplyByQuat(&sM, pFrame[iNode].rotation);
        for (int iGuard = 0; iNode != 0 && iGuard < kAnimCachedNodes; ++iGuard) {
            iNode = PlayerBoneGetParent(iNode);
            if (iNode < 0 || iNode >= kAnimCachedNodes)
                break;
            MultiplyByQuat(&sM, pFrame[iNode].rotation);
        }
        RtQuatConvertFromMatrix(&pqRotations[t], &sM);
    }
    RwFree(pAnim->pFrames);
    pAnim->pFrames = pNew;
    pAnim->iNumFrames = iFrames * kAnimCachedNodes;
    psBat->iFrames = iFrames;
    psBat->pRotations = pqRotations;
    engineUnLoadBatKeys(psEngine, iAnim);
    psEngine->AnimationList[kAnimBatKeySlots + iAnim] = psBat;
    DebugTrace("Found BatBone [%d, %d].", iAnim, iFrames);
    return iFrames;
}

void engineUnLoadAnimation(S_GameEngine* psEngine, int iAnim)
{
    RtAnimAnimation* pAnim = AnimRegistryGet(psEngine, iAnim);
    if (pAnim == nullptr)
        return;
    // The record goes back to the toolkit even when the cache took its key frames.
    BoneKeyCacheForgetKeys(iAnim);
    RtAnimAnimationDestroy(pAnim);
    psEngine->AnimationList[iAnim] = nullptr;
}

void engineUnLoadBatKeys(S_GameEngine* psEngine, int iAnim)
{
    if (psEngine == nullptr || iAnim < 0 || iAnim >= kAnimSlotsPerRange)
        return;
    S_AnimationBatKeys* psBat = static_cast<S_AnimationBatKeys*>(psEngine->AnimationList[kAnimBatKeySlots + iAnim]);
    if (psBat == nullptr)
        return;
    if (psBat->pRotations != nullptr)
        RwFree(psBat->pRotations);
    RwFree(psBat);
    psEngine->AnimationList[kAnimBatKeySlots + iAnim] = nullptr;
}

void engineUnLoadMorphTargets(S_GameEngine* psEngine)
{
    if (psEngine == nullptr)
        return;
    for (int k = 0; k < kAnimMorphSlotCount; ++k) {
        S_MorphAnim* psMorph = static_cast<S_MorphAnim*>(psEngine->AnimationList[kAnimMorphSlots + k]);
        if (psMorph != nullptr)
            engineFreeMorphAnim(psMorph);
        psEngine->AnimationList[kAnimMorphSlots + k] = nullptr;
    }
}

int engineUnLoadAllAnimations(S_GameEngine* psEngine)
{
    DebugTrace("[UNLOAD] engineUnLoadAllAnimations");
    if (psEngine == nullptr)
        return 1;
    // Poses waiting for their limbs are built while the animations are still there.
    engineCompletePlayerPoses(psEngine);
    engineForgetPlayerPoses();
    for (int n = 0; n < kAnimSlotsPerRange; ++n) {
        if (psEngine->AnimationList[n] != nullptr) {
            // The slot first: it frees the key frames it expanded over the animation.
            engineBoneKeyCacheReleaseSlot(psEngine, n);
            engineUnLoadAnimation(psEngine, n);
        }
        if (psEngine->AnimationList[kAnimBatKeySlots + n] != nullptr)
            engineUnLoadBatKeys(psEngine, n);
    }
    for (int i = 0; i < kAnimRootSpeedSlots; ++i)
        psEngine->AnimationList[i] = nullptr;
    engineFreeBoneKeyCache();
    engineUnLoadMorphTargets(psEngine);
    return 1;
}
