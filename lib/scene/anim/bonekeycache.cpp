// The bone-key cache: every loaded animation held as 16-bit values (three components of
// each node's rotation, the root position) instead of real-valued key frames, and the pose
// queries that read it. Only the base pose (animation 0) is expanded back into key frames
// and kept, because every skeleton's interpolator is primed with it.
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/src/rwcore.h"
#include "lib/scene/anim/anim_local.h"
#include "lib/system/log/log.h"

namespace {

S_BoneKeyCacheSlot* s_pasCacheBlock = nullptr;
S_BoneKeyCacheSlot* s_apCacheSlots[kAnimSlotsPerRange];

// The frames bracketing a time: frame v alone when bSingle, else u and v blended by fFraction.
struct S_FramePair {
    int iU;
    int iV;
    float fFraction;
    bool bSingle;
};

S_FramePair FramesAtTime(int iFrames, float fDuration, float fTime);

// A pose reads the root's position and the rotations at one time, one after the other: the
// last answer is kept (equal arguments give the same frames; a NaN never matches).
S_FramePair TimeToFrames(int iFrames, float fDuration, float fTime)
{
    struct S_Last {
        int iFrames;
        float fDuration, fTime;
        S_FramePair sPair;
    };
    static thread_local S_Last s_sLast = {-1, 0.0f, 0.0f, {}};
    if (s_sLast.iFrames == iFrames && s_sLast.fDuration == fDuration && s_sLast.fTime == fTime)
        return s_sLast.sPair;
    const S_FramePair sPair = FramesAtTime(iFrames, fDuration, fTime);
    s_sLast = S_Last{iFrames, fDuration, fTime, sPair};
    return sPair;
}

S_FramePair FramesAtTime(int iFrames, float fDuration, float fTime)
{
    if (iFrames < 2 || !(fDuration > 0.0f))
        return S_FramePair{0, 0, 0.0f, true};
    // A time before the start reads the first frame; the duration and beyond, the last one
    // exactly (a division would land a hair short of it).
    if (!(fTime > 0.0f))
        return S_FramePair{0, 0, 0.0f, true};
    if (fTime >= fDuration)
        return S_FramePair{iFrames - 1, iFrames - 1, 0.0f, true};
    const float fStep = fDuration / static_cast<float>(iFrames - 1);
    float fSteps = fTime / fStep;
    if (fSteps > static_cast<float>(iFrames - 1))
        fSteps = static_cast<float>(iFrames - 1);
    const int iU = static_cast<int>(fSteps);
    const int iV = iU + 1 < iFrames - 1 ? iU + 1 : iFrames - 1;
    if (iU >= iV)
        return S_FramePair{iV, iV, 0.0f, true};
    return S_FramePair{iU, iV, (fTime - static_cast<float>(iU) * fStep) / fStep, false};
}

// The arc between two rotations: whether the far end is turned over to the near side, and
// (unless they are nearly one) the angle between them and its sine. Depends on the two
// rotations alone, not on how far along the arc a blend goes.
struct S_SlerpArc {
    float fTheta;
    float fSin;
    bool bFlip;
    bool bArc;
};

S_SlerpArc SlerpArc(const RtQuat& qFrom, const RtQuat& qTo)
{
    float c = qFrom.imag.x * qTo.imag.x + qFrom.imag.y * qTo.imag.y + qFrom.imag.z * qTo.imag.z + qFrom.real * qTo.real;
    S_SlerpArc a{0.0f, 0.0f, false, false};
    if (c < 0.0f) {
        a.bFlip = true;
        c = -c;
    }
    if (c < 0.99999f) {
        a.bArc = true;
        a.fTheta = std::acos(c);
        a.fSin = std::sin(a.fTheta);
    }
    return a;
}

void Negate(RtQuat* pq)
{
    pq->imag.x = -pq->imag.x;
    pq->imag.y = -pq->imag.y;
    pq->imag.z = -pq->imag.z;
    pq->real = -pq->real;
}

// The weights of the two ends fT of the way along the arc.
void SlerpWeights(const S_SlerpArc& a, float fT, float* pfW1, float* pfW2)
{
    float w1 = 1.0f - fT;
    float w2 = fT;
    if (a.bArc) {
        w1 = std::sin((1.0f - fT) * a.fTheta) / a.fSin;
        w2 = std::sin(fT * a.fTheta) / a.fSin;
    }
    *pfW1 = w1;
    *pfW2 = w2;
}

void SlerpMix(RtQuat* pqOut, const RtQuat& qFrom, const RtQuat& qTo, float w1, float w2)
{
    pqOut->imag.x = w1 * qFrom.imag.x + w2 * qTo.imag.x;
    pqOut->imag.y = w1 * qFrom.imag.y + w2 * qTo.imag.y;
    pqOut->imag.z = w1 * qFrom.imag.z + w2 * qTo.imag.z;
    pqOut->real = w1 * qFrom.real + w2 * qTo.real;
}

// fT of the way along the arc from qFrom to qTo (qTo already on qFrom's side).
void SlerpAlong(RtQuat* pqOut, const RtQuat& qFrom, const RtQuat& qTo, const S_SlerpArc& a, float fT)
{
    float w1;
    float w2;
    SlerpWeights(a, fT, &w1, &w2);
    SlerpMix(pqOut, qFrom, qTo, w1, w2);
}

// Arcs of the frame pairs sampled lately, per node. Every player samples the same pair of
// frames for a frame or two and the predictions replay them again, so most arcs are found
// here; an entry answers only for the very rotations it was worked out from (compared bit
// for bit), so a changed or reloaded animation is simply a miss.
struct S_ArcNode {
    RtQuat qFrom;
    RtQuat qTo;
    S_SlerpArc sArc;
    float fT;  // the last blend asked of this arc, and its weights
    float fW1;
    float fW2;
};

struct S_ArcEntry {
    int iAnim;
    int iU;
    int iV;
    uint32_t uKnown;  // a bit per node whose arc is held
    S_ArcNode asNode[kAnimCachedNodes];
};

constexpr int kArcEntries = 256;
S_ArcEntry s_asArcs[kArcEntries];

S_ArcEntry& ArcEntryFor(int iAnim, int iU, int iV)
{
    S_ArcEntry& e = s_asArcs[(static_cast<unsigned>(iAnim) * 31u + static_cast<unsigned>(iU)) % kArcEntries];
    if (e.uKnown == 0 || e.iAnim != iAnim || e.iU != iU || e.iV != iV) {
        e.iAnim = iAnim;
        e.iU = iU;
        e.iV = iV;
        e.uKnown = 0;
    }
    return e;
}

// An arc of the expanded key frames' own table (S_KeyArcTable below): worked out on first
// use, then kept with the key frames.
struct S_KeyArc {
    S_SlerpArc sArc;
    bool bKnown;
};

// The arc of qFrom and qTo, the very rotations psKeyArc's pair of key frames holds for the
// node, from the table (worked out there the first time); without a table entry, worked out.
S_SlerpArc TableArc(S_KeyArc* psKeyArc, const RtQuat& qFrom, const RtQuat& qTo)
{
    if (psKeyArc == nullptr)
        return SlerpArc(qFrom, qTo);
    if (!psKeyArc->bKnown) {
        psKeyArc->sArc = SlerpArc(qFrom, qTo);
        psKeyArc->bKnown = true;
    }
    return psKeyArc->sArc;
}

// Where a sample's key frames stand in their arc table: the row is looked up at the first
// arc the recent arcs do not hold.
struct S_KeyArcPlace {
    int iAnim;
    const RtAnimAnimation* pAnim;  // NULL: no table
    int iU;
    int iV;
    bool bLooked;
    S_KeyArc* pasRow;
};

S_KeyArc* KeyArcRow(int iAnim, const RtAnimAnimation* pAnim, int iU, int iV);

S_KeyArc* KeyArcAt(S_KeyArcPlace& p, int iNode)
{
    if (!p.bLooked) {
        p.bLooked = true;
        p.pasRow = p.pAnim != nullptr ? KeyArcRow(p.iAnim, p.pAnim, p.iU, p.iV) : nullptr;
    }
    return p.pasRow != nullptr ? &p.pasRow[iNode] : nullptr;
}

// The node's arc from qFrom to qTo, worked out unless held, and its weights at fT. The
// arc not held is taken from the key frames' arc table where psPlace finds one.
const S_SlerpArc& KnownArc(S_ArcEntry& e, int iNode, const RtQuat& qFrom, const RtQuat& qTo, float fT, float* pfW1,
                           float* pfW2, S_KeyArcPlace* psPlace)
{
    S_ArcNode& n = e.asNode[iNode];
    const uint32_t uBit = 1u << iNode;
    if ((e.uKnown & uBit) == 0 || std::memcmp(&n.qFrom, &qFrom, sizeof(RtQuat)) != 0 ||
        std::memcmp(&n.qTo, &qTo, sizeof(RtQuat)) != 0) {
        n.qFrom = qFrom;
        n.qTo = qTo;
        n.sArc = TableArc(KeyArcAt(*psPlace, iNode), qFrom, qTo);
        SlerpWeights(n.sArc, fT, &n.fW1, &n.fW2);
        n.fT = fT;
        e.uKnown |= uBit;
    } else if (std::memcmp(&n.fT, &fT, sizeof(float)) != 0) {
        SlerpWeights(n.sArc, fT, &n.fW1, &n.fW2);
        n.fT = fT;
    }
    *pfW1 = n.fW1;
    *pfW2 = n.fW2;
    return n.sArc;
}

#if defined(__SSE2__)
// KnownArc for two rotations held as four lanes each (x, y, z, w, as a rotation is laid
// out): the held arc is found by comparing the lanes bit for bit, as KnownArc compares.
const S_SlerpArc& KnownArcLanes(S_ArcEntry& e, int iNode, __m128 vFrom, __m128 vTo, float fT, float* pfW1,
                                float* pfW2, S_KeyArcPlace* psPlace)
{
    S_ArcNode& n = e.asNode[iNode];
    const __m128i iSameFrom =
        _mm_cmpeq_epi32(_mm_castps_si128(vFrom), _mm_loadu_si128(reinterpret_cast<const __m128i*>(&n.qFrom)));
    const __m128i iSameTo =
        _mm_cmpeq_epi32(_mm_castps_si128(vTo), _mm_loadu_si128(reinterpret_cast<const __m128i*>(&n.qTo)));
    if ((e.uKnown & (1u << iNode)) == 0 || _mm_movemask_epi8(_mm_and_si128(iSameFrom, iSameTo)) != 0xffff) {
        RtQuat qFrom;
        RtQuat qTo;
        _mm_storeu_ps(&qFrom.imag.x, vFrom);
        _mm_storeu_ps(&qTo.imag.x, vTo);
        return KnownArc(e, iNode, qFrom, qTo, fT, pfW1, pfW2, psPlace);
    }
    if (std::memcmp(&n.fT, &fT, sizeof(float)) != 0) {
        SlerpWeights(n.sArc, fT, &n.fW1, &n.fW2);
        n.fT = fT;
    }
    *pfW1 = n.fW1;
    *pfW2 = n.fW2;
    return n.sArc;
}
#endif

int16_t EncodeRotationComponent(float fValue)
{
    float fScaled = fValue * kBoneKeyRotationScale;
    // A component of a unit rotation stays within range; anything else is held at the edge.
    if (fScaled > 32767.0f)
        fScaled = 32767.0f;
    else if (fScaled < -32767.0f)
        fScaled = -32767.0f;
    return static_cast<int16_t>(fScaled);
}

// Clamps to the cache's reach; true when the value had to be moved.
bool EncodePosition(float fValue, int16_t* piOut)
{
    bool bClamped = false;
    if (!(fValue == fValue)) {
        fValue = 0.0f;
        bClamped = true;
    } else if (fValue > kBoneKeyPositionLimit) {
        fValue = kBoneKeyPositionLimit;
        bClamped = true;
    } else if (fValue < -kBoneKeyPositionLimit) {
        fValue = -kBoneKeyPositionLimit;
        bClamped = true;
    }
    *piOut = static_cast<int16_t>(fValue * kBoneKeyPositionScale);
    return bClamped;
}

RwV3d DecodePosition(const int16_t aiValue[3])
{
    return RwV3d{aiValue[0] * kBoneKeyPositionDecode, aiValue[1] * kBoneKeyPositionDecode,
                 aiValue[2] * kBoneKeyPositionDecode};
}

RwV3d LerpV3d(const RwV3d& a, const RwV3d& b, float t)
{
    return RwV3d{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

const RpHAnimStdKeyFrame* KeyFrames(const RtAnimAnimation* pAnim)
{
    return static_cast<const RpHAnimStdKeyFrame*>(pAnim->pFrames);
}

// Sampled frames of the animation's own key frames that can be read in full.
int KeyFrameFrames(const RtAnimAnimation* pAnim)
{
    return pAnim->iNumFrames / kAnimCachedNodes;
}

// Rebuilds the animation's standard key frames from the slot; false when out of memory.
bool ExpandKeyFrames(RtAnimAnimation* pAnim, const S_BoneKeyCacheSlot* psSlot)
{
    const int iKeys = psSlot->iFrames * kAnimCachedNodes;
    RpHAnimStdKeyFrame* pKeys =
        static_cast<RpHAnimStdKeyFrame*>(RwMalloc(static_cast<size_t>(iKeys) * sizeof(RpHAnimStdKeyFrame)));
    if (pKeys == nullptr) {
        LogPrintf("Error : (engineBoneKeyCacheAcquire) : no memory for %d key frames\n", iKeys);
        return false;
    }
    const float fLast = static_cast<float>(psSlot->iFrames - 1);
    for (int i = 0; i < iKeys; ++i) {
        const int f = i / kAnimCachedNodes;
        const int j = i % kAnimCachedNodes;
        const S_BoneKeyFrame* psFrame = &psSlot->pFrames[f];
        RpHAnimStdKeyFrame* pKey = &pKeys[i];
        BoneKeyDecode(psFrame, j, &pKey->rotation);
        pKey->translation = j == 0 ? DecodePosition(psFrame->aRootPos) : DecodePosition(psSlot->aBoneOffsets[j - 1]);
        pKey->prev = f == 0 ? nullptr : &pKeys[i - kAnimCachedNodes];
        pKey->time = f == psSlot->iFrames - 1 ? pAnim->fDuration
                                               : static_cast<float>(f) * pAnim->fDuration / (fLast > 0.0f ? fLast : 1.0f);
    }
    pAnim->pFrames = pKeys;
    pAnim->iNumFrames = iKeys;
    return true;
}

void FreeKeyFrames(RtAnimAnimation* pAnim)
{
    if (pAnim != nullptr && pAnim->pFrames != nullptr) {
        RwFree(pAnim->pFrames);
        pAnim->pFrames = nullptr;
    }
}

// Key frames expanded from a slot whose last use has ended: kept aside for a while rather
// than freed, since the same few animations are queued and dropped again and again (a
// fielder's takes are tried every frame), and handed back while the slot they were expanded
// from and the animation's duration are unchanged. s_apExpanded remembers which key frames
// over an animation are an expansion, so that only those are kept aside.
// The arcs between each expanded frame and the next, node by node (iPairs rows of
// kAnimCachedNodes), for the key frames at pKeys: a player moves on to a new pair of frames
// every other update, and the same animations are played again and again through a match,
// so the arcs are worked out once per expansion instead of once per sample that the recent
// arcs above do not hold. The key frames are never written while expanded, and the table
// goes with them: set aside and taken back with them, dropped when they are.
struct S_KeyArcTable {
    const void* pKeys;
    int iPairs;
    S_KeyArc* pasArcs;  // made at the first read
};

S_KeyArcTable s_asKeyArcs[kAnimSlotsPerRange];

void DropArcTable(S_KeyArcTable& t)
{
    if (t.pasArcs != nullptr)
        RwFree(t.pasArcs);
    t = S_KeyArcTable{};
}

struct S_SpareKeys {
    int iAnim;
    const S_BoneKeyFrame* pSlotFrames;
    float fDuration;
    void* pKeys;
    RwInt32 iKeys;
    S_KeyArcTable sArcs;
};

// Enough for the animations a match plays in turn: with fewer (96 were tried) the oldest
// were dropped before they came round again, and about a fortieth of the frame update went
// on expanding the same key frames once more.
constexpr int kSpareKeySets = 256;
S_SpareKeys s_asSpare[kSpareKeySets];
int s_iNextSpare = 0;
const void* s_apExpanded[kAnimSlotsPerRange];

void DropSpare(S_SpareKeys& e)
{
    if (e.pKeys != nullptr)
        RwFree(e.pKeys);
    DropArcTable(e.sArcs);
    e = S_SpareKeys{};
}

// Drops the kept key frames of one animation, or of every one when iAnim is negative.
void DropSpareKeys(int iAnim)
{
    for (S_SpareKeys& e : s_asSpare)
        if (e.pKeys != nullptr && (iAnim < 0 || e.iAnim == iAnim))
            DropSpare(e);
}

void KeepSpareKeys(int iAnim, RtAnimAnimation* pAnim, const S_BoneKeyCacheSlot* psSlot)
{
    S_SpareKeys& e = s_asSpare[s_iNextSpare];
    s_iNextSpare = (s_iNextSpare + 1) % kSpareKeySets;
    DropSpare(e);
    e = S_SpareKeys{iAnim, psSlot->pFrames, pAnim->fDuration, pAnim->pFrames, pAnim->iNumFrames, S_KeyArcTable{}};
    if (s_asKeyArcs[iAnim].pKeys == pAnim->pFrames) {
        e.sArcs = s_asKeyArcs[iAnim];
        s_asKeyArcs[iAnim] = S_KeyArcTable{};
    }
    DropArcTable(s_asKeyArcs[iAnim]);
    pAnim->pFrames = nullptr;
    s_apExpanded[iAnim] = nullptr;
}

bool TakeSpareKeys(int iAnim, RtAnimAnimation* pAnim, const S_BoneKeyCacheSlot* psSlot)
{
    for (S_SpareKeys& e : s_asSpare) {
        if (e.pKeys == nullptr || e.iAnim != iAnim)
            continue;
        if (e.pSlotFrames != psSlot->pFrames || std::memcmp(&e.fDuration, &pAnim->fDuration, sizeof(float)) != 0) {
            DropSpare(e);
            continue;
        }
        pAnim->pFrames = e.pKeys;
        pAnim->iNumFrames = e.iKeys;
        DropArcTable(s_asKeyArcs[iAnim]);
        s_asKeyArcs[iAnim] = e.sArcs;
        e = S_SpareKeys{};
        return true;
    }
    return false;
}

// Whether a frame of the animation (with its cache slot, or NULL) can be read: from the
// animation's own key frames or from its slot (an invalid slot is never read). The same for
// every node the cache holds.
bool FrameReadable(const RtAnimAnimation* pAnim, const S_BoneKeyCacheSlot* psSlot, int iFrame)
{
    if (iFrame < 0 || (psSlot != nullptr && psSlot->bInvalid))
        return false;
    if (pAnim->pFrames != nullptr && AnimHasStandardKeys(pAnim))
        return iFrame < KeyFrameFrames(pAnim);
    return psSlot != nullptr && psSlot->pFrames != nullptr && iFrame < psSlot->iFrames;
}

// A rotation from the animation's own key frames or from its slot; false when neither
// holds the animation.
bool ReadFrameQuat(S_GameEngine* psEngine, int iAnim, int iNode, int iFrame, RtQuat* pqOut)
{
    const RtAnimAnimation* pAnim = AnimRegistryGet(psEngine, iAnim);
    if (pAnim == nullptr || iNode < 0 || iNode >= kAnimCachedNodes)
        return false;
    const S_BoneKeyCacheSlot* psSlot = BoneKeyCacheGetSlot(iAnim);
    if (!FrameReadable(pAnim, psSlot, iFrame))
        return false;
    if (pAnim->pFrames != nullptr && AnimHasStandardKeys(pAnim))
        *pqOut = KeyFrames(pAnim)[iFrame * kAnimCachedNodes + iNode].rotation;
    else
        BoneKeyDecode(&psSlot->pFrames[iFrame], iNode, pqOut);
    return true;
}

// The row of the table for frames iU and iV = iU + 1 of the animation's key frames, or NULL
// when they are not an expansion of the cache's (or no memory).
S_KeyArc* KeyArcRow(int iAnim, const RtAnimAnimation* pAnim, int iU, int iV)
{
    if (iV != iU + 1 || iAnim < 0 || iAnim >= kAnimSlotsPerRange || pAnim->pFrames == nullptr ||
        pAnim->pFrames != s_apExpanded[iAnim])
        return nullptr;
    S_KeyArcTable& t = s_asKeyArcs[iAnim];
    if (t.pKeys != pAnim->pFrames) {
        DropArcTable(t);
        t.pKeys = pAnim->pFrames;
        t.iPairs = KeyFrameFrames(pAnim) - 1;
    }
    if (iU < 0 || iU >= t.iPairs)
        return nullptr;
    if (t.pasArcs == nullptr) {
        const size_t uBytes = static_cast<size_t>(t.iPairs) * kAnimCachedNodes * sizeof(S_KeyArc);
        t.pasArcs = static_cast<S_KeyArc*>(RwMalloc(uBytes));
        if (t.pasArcs == nullptr)
            return nullptr;
        memset(t.pasArcs, 0, uBytes);
    }
    return &t.pasArcs[static_cast<size_t>(iU) * kAnimCachedNodes];
}

}  // namespace

S_BoneKeyCacheSlot* BoneKeyCacheGetSlot(int iAnim)
{
    if (s_pasCacheBlock == nullptr || iAnim < 0 || iAnim >= kAnimSlotsPerRange)
        return nullptr;
    return s_apCacheSlots[iAnim];
}

void BoneKeyCacheForgetKeys(int iAnim)
{
    if (iAnim >= 0 && iAnim < kAnimSlotsPerRange) {
        s_apExpanded[iAnim] = nullptr;
        DropArcTable(s_asKeyArcs[iAnim]);
        DropSpareKeys(iAnim);
    }
}

bool AnimIsThirtyFrames(int iFrames, float fDuration)
{
    if (iFrames < 2 || !(fDuration > 0.0f))
        return false;
    const float fRate = static_cast<float>(iFrames - 1) / fDuration;
    return std::fabs(fRate - kAnimSampleRate) < kAnimFrameRateTolerance;
}

void BoneKeyCompress(S_BoneKeyFrame* psFrame, int iNode, const RtQuat* pqRotation)
{
    const uint32_t uBit = 1u << iNode;
    psFrame->uDroppedA &= ~uBit;
    psFrame->uDroppedB &= ~uBit;
    const float afComponent[4] = {pqRotation->real, pqRotation->imag.x, pqRotation->imag.y, pqRotation->imag.z};
    int iDropped = -1;
    for (int i = 0; i < 4 && iDropped < 0; ++i) {
        bool bLargest = true;
        for (int k = 0; k < 4; ++k) {
            if (!(std::fabs(afComponent[i]) >= std::fabs(afComponent[k])))
                bLargest = false;
        }
        if (bLargest)
            iDropped = i;
    }
    if (iDropped < 0)
        return;  // not a number: nothing to store
    const float fSign = afComponent[iDropped] < 0.0f ? -1.0f : 1.0f;
    float afStored[3];
    int iStored = 0;
    for (int i = 0; i < 4; ++i) {
        if (i != iDropped)
            afStored[iStored++] = afComponent[i] * fSign;
    }
    psFrame->aFirst[iNode] = EncodeRotationComponent(afStored[0]);
    psFrame->aSecond[iNode] = EncodeRotationComponent(afStored[1]);
    psFrame->aThird[iNode] = EncodeRotationComponent(afStored[2]);
    // Code (A, B): w (0, 0), x (1, 0), y (0, 1), z (1, 1).
    if (iDropped & 1)
        psFrame->uDroppedA |= uBit;
    if (iDropped & 2)
        psFrame->uDroppedB |= uBit;
}

void BoneKeyDecode(const S_BoneKeyFrame* psFrame, int iNode, RtQuat* pqOut)
{
    const float a = psFrame->aFirst[iNode] * kBoneKeyRotationDecode;
    const float b = psFrame->aSecond[iNode] * kBoneKeyRotationDecode;
    const float c = psFrame->aThird[iNode] * kBoneKeyRotationDecode;
    float fRest = 1.0f - a * a - b * b - c * c;
    const float d = RwSqrt(fRest > 0.0f ? fRest : 0.0f);
    const int iDropped = ((psFrame->uDroppedA >> iNode) & 1u) | (((psFrame->uDroppedB >> iNode) & 1u) << 1);
    switch (iDropped) {
    case 0: *pqOut = RtQuat{{a, b, c}, d}; break;
    case 1: *pqOut = RtQuat{{d, b, c}, a}; break;
    case 2: *pqOut = RtQuat{{b, d, c}, a}; break;
    default: *pqOut = RtQuat{{b, c, d}, a}; break;
    }
}

void engineCreateBoneKeyCache(void)
{
    engineFreeBoneKeyCache();
    s_pasCacheBlock = static_cast<S_BoneKeyCacheSlot*>(RwMalloc(kAnimSlotsPerRange * sizeof(S_BoneKeyCacheSlot)));
    if (s_pasCacheBlock == nullptr) {
        LogPrintf("Error : (engineCreateBoneKeyCache) : no memory for the cache\n");
        return;
    }
    memset(s_pasCacheBlock, 0, kAnimSlotsPerRange * sizeof(S_BoneKeyCacheSlot));
    for (int i = 0; i < kAnimSlotsPerRange; ++i)
        s_apCacheSlots[i] = &s_pasCacheBlock[i];
}

void engineFreeBoneKeyCache(void)
{
    DropSpareKeys(-1);
    memset(s_apExpanded, 0, sizeof(s_apExpanded));
    for (S_KeyArcTable& t : s_asKeyArcs)
        DropArcTable(t);
    if (s_pasCacheBlock == nullptr)
        return;
    // Frames of slots nobody released go with the block.
    for (int i = 0; i < kAnimSlotsPerRange; ++i) {
        if (s_pasCacheBlock[i].pFrames != nullptr)
            RwFree(s_pasCacheBlock[i].pFrames);
        s_apCacheSlots[i] = nullptr;
    }
    RwFree(s_pasCacheBlock);
    s_pasCacheBlock = nullptr;
}

void engineBoneKeyCacheBuild(S_GameEngine* psEngine, int iAnim)
{
    S_BoneKeyCacheSlot* psSlot = BoneKeyCacheGetSlot(iAnim);
    if (psSlot == nullptr || psSlot->pFrames != nullptr)
        return;
    RtAnimAnimation* pAnim = AnimRegistryGet(psEngine, iAnim);
    const int iFrames = pAnim != nullptr ? KeyFrameFrames(pAnim) : 0;
    // Key frames that are not whole frames of 25 nodes (a 26-node file whose bat could not
    // be split out) cannot be cached either.
    const bool bReadable = pAnim != nullptr && pAnim->pFrames != nullptr && AnimHasStandardKeys(pAnim) &&
                           pAnim->iNumFrames % kAnimCachedNodes == 0;
    if (!bReadable || !AnimIsThirtyFrames(iFrames, pAnim->fDuration)) {
        psSlot->bInvalid = 1;
        psSlot->iUses = 1;
        psSlot->iFrames = iFrames;
        psSlot->pFrames = nullptr;
        return;
    }
    S_BoneKeyFrame* pasFrames = static_cast<S_BoneKeyFrame*>(RwMalloc(static_cast<size_t>(iFrames) * sizeof(S_BoneKeyFrame)));
    if (pasFrames == nullptr) {
        LogPrintf("Error : (engineBoneKeyCacheBuild) : no memory for the %d frames of animation %d\n", iFrames, iAnim);
        psSlot->bInvalid = 1;
        psSlot->iUses = 1;
        psSlot->iFrames = iFrames;
        return;
    }
    memset(pasFrames, 0, static_cast<size_t>(iFrames) * sizeof(S_BoneKeyFrame));
    psSlot->bInvalid = 0;
    psSlot->iUses = 0;
    psSlot->iFrames = iFrames;
    bool bClamped = false;
    const RpHAnimStdKeyFrame* pKeys = KeyFrames(pAnim);
    for (int i = 0; i < iFrames * kAnimCachedNodes; ++i) {
        const int f = i / kAnimCachedNodes;
        const int j = i % kAnimCachedNodes;
        BoneKeyCompress(&pasFrames[f], j, &pKeys[i].rotation);
        int16_t* piTarget = nullptr;
        if (j == 0)
            piTarget = pasFrames[f].aRootPos;
        else if (f == 0)
            piTarget = psSlot->aBoneOffsets[j - 1];
        if (piTarget != nullptr) {
            bClamped |= EncodePosition(pKeys[i].translation.x, &piTarget[0]);
            bClamped |= EncodePosition(pKeys[i].translation.y, &piTarget[1]);
            bClamped |= EncodePosition(pKeys[i].translation.z, &piTarget[2]);
        }
    }
    if (bClamped) {
        const char* pszName = static_cast<const char*>(psEngine->AnimationList[kAnimNameSlots + iAnim]);
        LogPrintf("Error : (engineBoneKeyCacheBuild) : animation %d <%s> reaches beyond %g units; held at the edge\n",
                  iAnim, pszName != nullptr ? pszName : "", static_cast<double>(kBoneKeyPositionLimit));
    }
    psSlot->pFrames = pasFrames;
    FreeKeyFrames(pAnim);
    DropSpareKeys(iAnim);
    s_apExpanded[iAnim] = nullptr;
    DropArcTable(s_asKeyArcs[iAnim]);
}

int engineBoneKeyCacheAcquire(S_GameEngine* psEngine, int iAnim)
{
    S_BoneKeyCacheSlot* psSlot = BoneKeyCacheGetSlot(iAnim);
    if (psSlot == nullptr)
        return 0;
    RtAnimAnimation* pAnim = AnimRegistryGet(psEngine, iAnim);
    if (psSlot->bInvalid || pAnim == nullptr)
        return psSlot->iUses;
    // Only a built slot can be expanded, and only over an animation that has no key frames.
    if (psSlot->iUses == 0 && psSlot->pFrames != nullptr && pAnim->pFrames == nullptr) {
        if (!TakeSpareKeys(iAnim, pAnim, psSlot)) {
            DropArcTable(s_asKeyArcs[iAnim]);
            if (!ExpandKeyFrames(pAnim, psSlot))
                return psSlot->iUses;
        }
        s_apExpanded[iAnim] = pAnim->pFrames;
    }
    return ++psSlot->iUses;
}

int engineBoneKeyCacheRelease(S_GameEngine* psEngine, int iAnim)
{
    S_BoneKeyCacheSlot* psSlot = BoneKeyCacheGetSlot(iAnim);
    if (psSlot == nullptr)
        return 0;
    if (psSlot->bInvalid)
        return psSlot->iUses;
    --psSlot->iUses;
    // Key frames rebuilt from the slot can be rebuilt again; the others are the only copy.
    if (psSlot->iUses == 0 && iAnim > 0 && psSlot->pFrames != nullptr) {
        RtAnimAnimation* pAnim = AnimRegistryGet(psEngine, iAnim);
        if (pAnim != nullptr && pAnim->pFrames != nullptr && pAnim->pFrames == s_apExpanded[iAnim])
            KeepSpareKeys(iAnim, pAnim, psSlot);
        else
            FreeKeyFrames(pAnim);
    }
    return psSlot->iUses;
}

void engineBoneKeyCacheReleaseSlot(S_GameEngine* psEngine, int iAnim)
{
    S_BoneKeyCacheSlot* psSlot = BoneKeyCacheGetSlot(iAnim);
    if (psSlot == nullptr)
        return;
    if (psSlot->iUses != 0)
        FreeKeyFrames(AnimRegistryGet(psEngine, iAnim));
    DropSpareKeys(iAnim);
    s_apExpanded[iAnim] = nullptr;
    DropArcTable(s_asKeyArcs[iAnim]);
    if (psSlot->pFrames != nullptr)
        RwFree(psSlot->pFrames);
    psSlot->pFrames = nullptr;
    psSlot->iFrames = 0;
    psSlot->iUses = 0;
    psSlot->bInvalid = 1;
}

int engineGetAnimationRootPosition(S_GameEngine* psEngine, RwV3d* pvOut, int iAnim, float fTime)
{
    const RtAnimAnimation* pAnim = AnimRegistryGet(psEngine, iAnim);
    if (pAnim == nullptr || pvOut == nullptr || !AnimIsThirtyFrames(KeyFrameFrames(pAnim), pAnim->fDuration))
        return -1;
    if (pAnim->pFrames != nullptr) {
        if (!AnimHasStandardKeys(pAnim))
            return -1;
        const S_FramePair sPair = TimeToFrames(KeyFrameFrames(pAnim), pAnim->fDuration, fTime);
        const RpHAnimStdKeyFrame* pKeys = KeyFrames(pAnim);
        const RwV3d& a = pKeys[sPair.iU * kAnimCachedNodes].translation;
        const RwV3d& b = pKeys[sPair.iV * kAnimCachedNodes].translation;
        *pvOut = sPair.bSingle ? b : LerpV3d(a, b, sPair.fFraction);
        return 0;
    }
    const S_BoneKeyCacheSlot* psSlot = BoneKeyCacheGetSlot(iAnim);
    if (psSlot == nullptr || psSlot->bInvalid || psSlot->pFrames == nullptr || psSlot->iFrames < 2 ||
        !(pAnim->fDuration > 0.0f))
        return -1;
    const S_FramePair sPair = TimeToFrames(psSlot->iFrames, pAnim->fDuration, fTime);
    const RwV3d b = DecodePosition(psSlot->pFrames[sPair.iV].aRootPos);
    *pvOut = sPair.bSingle ? b : LerpV3d(DecodePosition(psSlot->pFrames[sPair.iU].aRootPos), b, sPair.fFraction);
    return 0;
}

int engineGetAnimationBoneFrameQuat(S_GameEngine* psEngine, RtQuat* pqOut, int iAnim, int iNode, int iFrame)
{
    RtQuat q;
    if (pqOut == nullptr || !ReadFrameQuat(psEngine, iAnim, iNode, iFrame, &q))
        return -1;
    *pqOut = q;
    return 0;
}

int engineGetAnimationBoneQuatAtTime(S_GameEngine* psEngine, RtQuat* pqOut, int iAnim, int iNode, float fTime)
{
    const RtAnimAnimation* pAnim = AnimRegistryGet(psEngine, iAnim);
    if (pAnim == nullptr || pqOut == nullptr)
        return -1;
    const S_BoneKeyCacheSlot* psSlot = BoneKeyCacheGetSlot(iAnim);
    const int iFrames = pAnim->pFrames != nullptr ? KeyFrameFrames(pAnim) : (psSlot != nullptr ? psSlot->iFrames : 0);
    const S_FramePair sPair = TimeToFrames(iFrames, pAnim->fDuration, fTime);
    RtQuat qV;
    if (!ReadFrameQuat(psEngine, iAnim, iNode, sPair.iV, &qV))
        return -1;
    if (sPair.bSingle) {
        *pqOut = qV;
        return 0;
    }
    RtQuat qU;
    if (!ReadFrameQuat(psEngine, iAnim, iNode, sPair.iU, &qU))
        return -1;
    engineQuatSlerp(pqOut, &qU, &qV, sPair.fFraction);
    return 0;
}

int engineGetAnimationPoseQuats(S_GameEngine* psEngine, RtQuat* aqOut, int iNodes, int iAnim, float fTime)
{
    return engineGetAnimationPoseQuatsFrom(psEngine, aqOut, 0, iNodes, iAnim, fTime);
}

int engineGetAnimationPoseQuatsFrom(S_GameEngine* psEngine, RtQuat* aqOut, int iFirst, int iNodes, int iAnim,
                                    float fTime)
{
    const RtAnimAnimation* pAnim = AnimRegistryGet(psEngine, iAnim);
    if (pAnim == nullptr || aqOut == nullptr)
        return 0;
    const S_BoneKeyCacheSlot* psSlot = BoneKeyCacheGetSlot(iAnim);
    const int iFrames = pAnim->pFrames != nullptr ? KeyFrameFrames(pAnim) : (psSlot != nullptr ? psSlot->iFrames : 0);
    const S_FramePair sPair = TimeToFrames(iFrames, pAnim->fDuration, fTime);
    if (!FrameReadable(pAnim, psSlot, sPair.iV) || (!sPair.bSingle && !FrameReadable(pAnim, psSlot, sPair.iU)))
        return 0;
    const int iRead = iNodes < kAnimCachedNodes ? iNodes : kAnimCachedNodes;
    const bool bKeys = pAnim->pFrames != nullptr && AnimHasStandardKeys(pAnim);
    S_ArcEntry* psArcs = sPair.bSingle ? nullptr : &ArcEntryFor(iAnim, sPair.iU, sPair.iV);
#if defined(__SSE2__)
    // Key frames blended (the common case): the loop below, each rotation in four lanes. The
    // lanes are worked out apart, with the same products, sums and sign flip as SlerpMix and
    // Negate, so the same bits.
    if (bKeys && !sPair.bSingle) {
        const RpHAnimStdKeyFrame* pU = &KeyFrames(pAnim)[sPair.iU * kAnimCachedNodes];
        const RpHAnimStdKeyFrame* pV = &KeyFrames(pAnim)[sPair.iV * kAnimCachedNodes];
        const __m128 mSign = _mm_set1_ps(-0.0f);
        S_KeyArcPlace sPlace{iAnim, pAnim, sPair.iU, sPair.iV, false, nullptr};
        for (int i = iFirst > 0 ? iFirst : 0; i < iRead; ++i) {
            const __m128 vU = _mm_loadu_ps(&pU[i].rotation.imag.x);
            __m128 vV = _mm_loadu_ps(&pV[i].rotation.imag.x);
            float w1;
            float w2;
            if (KnownArcLanes(*psArcs, i, vU, vV, sPair.fFraction, &w1, &w2, &sPlace).bFlip)
                vV = _mm_xor_ps(vV, mSign);
            _mm_storeu_ps(&aqOut[i].imag.x, _mm_add_ps(_mm_mul_ps(_mm_set1_ps(w1), vU), _mm_mul_ps(_mm_set1_ps(w2), vV)));
        }
        return iRead;
    }
#endif
    S_KeyArcPlace sPlace{iAnim, bKeys ? pAnim : nullptr, sPair.iU, sPair.iV, false, nullptr};
    for (int i = iFirst > 0 ? iFirst : 0; i < iRead; ++i) {
        RtQuat qV;
        RtQuat qU;
        if (bKeys) {
            qV = KeyFrames(pAnim)[sPair.iV * kAnimCachedNodes + i].rotation;
            qU = KeyFrames(pAnim)[sPair.iU * kAnimCachedNodes + i].rotation;
        } else {
            BoneKeyDecode(&psSlot->pFrames[sPair.iV], i, &qV);
            if (!sPair.bSingle)
                BoneKeyDecode(&psSlot->pFrames[sPair.iU], i, &qU);
        }
        if (sPair.bSingle) {
            aqOut[i] = qV;
            continue;
        }
        // engineQuatSlerp's blend, with the arc looked up rather than worked out again.
        float w1;
        float w2;
        const S_SlerpArc& a =
            KnownArc(*psArcs, i, qU, qV, sPair.fFraction, &w1, &w2, &sPlace);
        if (a.bFlip)
            Negate(&qV);
        SlerpMix(&aqOut[i], qU, qV, w1, w2);
    }
    return iRead;
}

int engineGetAnimationFrameCount(S_GameEngine* psEngine, int iAnim)
{
    const RtAnimAnimation* pAnim = AnimRegistryGet(psEngine, iAnim);
    return pAnim != nullptr ? KeyFrameFrames(pAnim) : 0;
}

float engineGetAnimationDuration(S_GameEngine* psEngine, int iAnim)
{
    return AnimDuration(psEngine, iAnim);
}

float engineGetAnimationRootHeading(int iAnim, int bMirrored)
{
    RtQuat q;
    if (engineGetAnimationBoneFrameQuat(theGameEngine(), &q, iAnim, 0, 0) != 0) {
        LogPrintf("Error : (engineGetAnimationRootHeading) : animation %d has no frames to read\n", iAnim);
        return 0.0f;
    }
    const RwV3d vAxis = {1.0f, 0.0f, 0.0f};
    RwV3d vTurned;
    RtQuatTransformVectors(&vTurned, &vAxis, 1, &q);
    return bMirrored ? std::atan2(-vTurned.z, vTurned.x) : std::atan2(vTurned.z, vTurned.x);
}

void engineQuatSlerp(RtQuat* pqOut, const RtQuat* pqFrom, RtQuat* pqTo, float fT)
{
    const S_SlerpArc a = SlerpArc(*pqFrom, *pqTo);
    if (a.bFlip)
        Negate(pqTo);
    const RtQuat sFrom = *pqFrom;
    const RtQuat sTo = *pqTo;
    SlerpAlong(pqOut, sFrom, sTo, a, fT);
}
