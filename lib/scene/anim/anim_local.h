// What the animation registry, the animation import and the bone-key cache share inside
// the scene module: the cache's records, the compression of one rotation and the real
// held in a registry slot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/plugin/hanim/hanim.h"
#include "lib/scene/morph/morph.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"

constexpr int kAnimSlotsPerRange = 600;            // animation numbers a range can hold
constexpr int kAnimBatKeySlots = 600;              // 600 + n: bat keys
constexpr int kAnimRootSpeedSlots = 1200;          // 1200 + n: root speed
constexpr int kAnimMorphSlots = 1800;              // 1800 + k: morph sequence k
constexpr int kAnimMorphSlotCount = 200;
constexpr int kAnimNameSlots = 2000;               // 2000 + n: name
constexpr int kAnimCachedNodes = 25;               // skeleton nodes of a player
constexpr int kAnimFileNodes = 26;                 // the skeleton and the bat, as files hold them
constexpr int kAnimBatNode = 12;                   // the bat's node in a 26-node file
constexpr int kAnimBatChainNode = 10;              // the hand the bat hangs from
constexpr float kAnimSampleRate = 30.0f;
constexpr float kAnimFrameRateTolerance = 0.1f;

// One frame of 25 nodes: root position and three components of each node's rotation, the
// fourth (dropped) one named by two mask bits per node.
struct S_BoneKeyFrame {
    int16_t aRootPos[3];
    int16_t aFirst[kAnimCachedNodes];
    int16_t aSecond[kAnimCachedNodes];
    int16_t aThird[kAnimCachedNodes];
    uint32_t uDroppedA;
    uint32_t uDroppedB;
};
static_assert(sizeof(S_BoneKeyFrame) == 164, "78 16-bit values and two masks");
static_assert(offsetof(S_BoneKeyFrame, uDroppedA) == 156, "masks after the values");

struct S_BoneKeyCacheSlot {
    uint8_t bInvalid;        // 1: missing or not sampled at 30 frames a second
    int32_t iUses;           // expansion count; the key frames exist while above 0
    int32_t iFrames;         // sampled frames
    int16_t aBoneOffsets[kAnimCachedNodes - 1][3];  // nodes 1 to 24 in frame 0
    S_BoneKeyFrame* pFrames; // iFrames records, or NULL
};
static_assert(offsetof(S_BoneKeyCacheSlot, iUses) == 4 && offsetof(S_BoneKeyCacheSlot, iFrames) == 8 &&
                  offsetof(S_BoneKeyCacheSlot, aBoneOffsets) == 12,
              "cache slot layout");

// Rotation scale of the stored components, its inverse, and the position scales.
constexpr float kBoneKeyRotationScale = 1.4140872f * 32767.0f;
constexpr float kBoneKeyRotationDecode = 0.000021581774f;
constexpr float kBoneKeyPositionScale = 2047.0f;
constexpr float kBoneKeyPositionDecode = 0.0004885198f;
constexpr float kBoneKeyPositionLimit = 16.0f;     // engine units either way

// Node j of the frame takes the rotation; its old mask bits are cleared first.
void BoneKeyCompress(S_BoneKeyFrame* psFrame, int iNode, const RtQuat* pqRotation);
void BoneKeyDecode(const S_BoneKeyFrame* psFrame, int iNode, RtQuat* pqOut);
// The slot of an animation number, NULL without a cache or outside 0 to 599.
S_BoneKeyCacheSlot* BoneKeyCacheGetSlot(int iAnim);
// The animation's record is about to go: key frames over it are no longer the cache's own.
void BoneKeyCacheForgetKeys(int iAnim);

// The animation of slot n (0 to 599), NULL when empty or outside. Inline: every pose asks
// several times.
inline RtAnimAnimation* AnimRegistryGet(S_GameEngine* psEngine, int iAnim)
{
    if (psEngine == nullptr || iAnim < 0 || iAnim >= kAnimSlotsPerRange)
        return nullptr;
    return static_cast<RtAnimAnimation*>(psEngine->AnimationList[iAnim]);
}
// engineGetAnimationDuration, inline for the controllers' every update: the animation's
// length, 0.5 for an empty slot, 0 outside the range.
inline float AnimDuration(S_GameEngine* psEngine, int iAnim)
{
    if (iAnim < 0 || iAnim >= kAnimSlotsPerRange)
        return 0.0f;
    const RtAnimAnimation* pAnim = AnimRegistryGet(psEngine, iAnim);
    return pAnim != nullptr ? pAnim->fDuration : 0.5f;
}
// Whether the animation's key frames are standard key frames this module can walk.
inline bool AnimHasStandardKeys(const RtAnimAnimation* pAnim)
{
    return pAnim != nullptr && pAnim->pInterpInfo != nullptr &&
           pAnim->pInterpInfo->iTypeID == rpHANIMSTDKEYFRAMETYPEID &&
           pAnim->pInterpInfo->iKeyFrameSize == static_cast<RwInt32>(sizeof(RpHAnimStdKeyFrame));
}
// Whether sampled frames over the duration make 30 a second (within 0.1); one frame never does.
bool AnimIsThirtyFrames(int iFrames, float fDuration);
// The real kept in a registry slot (root speeds).
void AnimSlotSetReal(void** ppSlot, float fValue);
float AnimSlotGetReal(void* const* ppSlot);
