// What the posing and controller tests and the benchmark share: an engine with the team and
// animation plugins, a scene record of their own with fifteen players, each a 25-node skeleton
// under a model frame, a base pose in animation 0 and generated animations in the bone-key cache.
#pragma once

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/team/team.h"
#include "engine/src/rwcore.h"
#include "lib/ball/ball.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/engine_hanim/hanim_test_util.h"
#include "tests/engine_team/team_engine.h"

namespace scene_pose {

constexpr int kNodes = 25;

struct NodeKey {
    RtQuat qRotation;
    RwV3d vTranslation;
};
// Node j's key in frame f.
using KeyFn = std::function<NodeKey(int iNode, int iFrame)>;

inline RtQuat AxisQuat(float fX, float fY, float fZ, float fDegrees)
{
    const float fLength = std::sqrt(fX * fX + fY * fY + fZ * fZ);
    const float fHalf = fDegrees * 3.14159265f / 360.0f;
    const float s = std::sin(fHalf) / fLength;
    return RtQuat{{fX * s, fY * s, fZ * s}, std::cos(fHalf)};
}

// The base pose: every node a short bone up its parent, the limbs off to the sides.
inline NodeKey BaseKey(int iNode, int)
{
    const float fSide = (iNode >= 7 && iNode <= 11) || (iNode >= 17 && iNode <= 20) ? 0.02f
                        : (iNode >= 12 && iNode <= 16) || (iNode >= 21 && iNode <= 24) ? -0.02f
                                                                                        : 0.0f;
    return NodeKey{RtQuat{{0.0f, 0.0f, 0.0f}, 1.0f}, RwV3d{fSide, iNode == 0 ? 0.1f : 0.03f, 0.0f}};
}

// A moving pose: every node turning about its own tilted axis, the root walking along z.
inline NodeKey WalkKey(int iNode, int iFrame)
{
    return NodeKey{AxisQuat(1.0f + 0.1f * iNode, 2.0f, 0.5f, 2.0f * iFrame + 5.0f * iNode - 30.0f),
                   RwV3d{0.0f, 0.1f, 0.01f * iFrame}};
}

// An animation chunk of 25 nodes sampled at 30 frames a second, in the toolkit's key order.
inline std::vector<uint8_t> AnimChunk(float fDuration, const KeyFn& fnKey)
{
    const int iFrames = static_cast<int>(std::lround(fDuration * 30.0f)) + 1;
    return HAnimTestSampledChunk(kNodes, iFrames, fDuration, [&](int j, int f, RtQuat* pq, RwV3d* pv) {
        const NodeKey sKey = fnKey(j, f);
        *pq = sKey.qRotation;
        *pv = sKey.vTranslation;
    });
}

inline RtAnimAnimation* AnimFromChunk(std::vector<uint8_t> aBytes)
{
    return HAnimTestAnimFromBytes(std::move(aBytes));
}

// Node flags that make the depth-first update hang every node from its parent in the table.
inline std::vector<RwUInt32> NodeFlags()
{
    std::vector<RwUInt32> aFlags(kNodes, 0);
    for (int i = 0; i < kNodes; ++i) {
        bool bLaterSibling = false;
        for (int j = i + 1; j < kNodes && i > 0; ++j)
            bLaterSibling = bLaterSibling || PlayerBoneGetParent(j) == PlayerBoneGetParent(i);
        const bool bLeaf = i + 1 >= kNodes || PlayerBoneGetParent(i + 1) != i;
        if (bLeaf)
            aFlags[i] = bLaterSibling && i + 1 < kNodes && PlayerBoneGetParent(i + 1) == PlayerBoneGetParent(i)
                            ? (rpHANIMNODEPUSH | rpHANIMNODEPOP)
                            : rpHANIMNODEPOP;
        else
            aFlags[i] = bLaterSibling ? rpHANIMNODEPUSH : 0;
    }
    return aFlags;
}

// The started engine, the scene record made the game's, fifteen skeletons in a team and the
// base pose loaded. Animations go in with Add.
class SceneWorld {
public:
    bool Start(const RwMemoryFunctions* pMemory = nullptr)
    {
        if (!TeamTestEngineStart(&m_bInited, &m_bOpened, &m_bStarted, pMemory))
            return false;
        m_psEngine = std::make_unique<S_GameEngine>();
        memset(m_psEngine.get(), 0, sizeof(S_GameEngine));
        m_psSaved = theGame()->Engine;
        theGame()->Engine = m_psEngine.get();
        engineCreateBoneKeyCache();
        m_psEngine->TeamObject = RpTeamCreate(kEnginePlayerSlots, 1);
        if (m_psEngine->TeamObject == nullptr)
            return false;
        const std::vector<RwUInt32> aFlags = NodeFlags();
        for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
            RpHAnimHierarchy* pSkeleton =
                RpHAnimHierarchyCreate(kNodes, aFlags.data(), nullptr, 0, static_cast<RwInt32>(sizeof(RpHAnimStdKeyFrame)));
            if (pSkeleton == nullptr)
                return false;
            RtAnimInterpolatorSetKeyFrameCallBacks(pSkeleton->interpolator, 1);
            RwFrame* pModel = RwFrameCreate();
            RwFrame* pBones = RwFrameCreate();
            RwFrameAddChild(pModel, pBones);
            RpHAnimFrameSetHierarchy(pBones, pSkeleton);
            RpTeamPlayer* pPlayer = RpTeamGetPlayer(m_psEngine->TeamObject, iSlot);
            if (RpTeamPlayerSetHierarchyFrame(pPlayer, pBones) == nullptr)
                return false;
            RpTeamPlayerSetActivity(pPlayer, TRUE);
            m_psEngine->EnginePlayers[iSlot].iId = iSlot;
            // Every player of the build the skeleton was made for, as the team's set-up leaves him.
            for (float(&afPair)[2] : m_psEngine->EnginePlayers[iSlot].aBoneSizes)
                afPair[0] = afPair[1] = 1.0f;
        }
        // The base pose keeps its key frames, as the animation load leaves it.
        if (Add(0, 0.1f, BaseKey) == nullptr)
            return false;
        engineBoneKeyCacheAcquire(m_psEngine.get(), 0);
        return true;
    }
    void Stop()
    {
        if (m_psEngine != nullptr) {
            for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
                // The current controller, then the next one in a change-over, as the unload does.
                S_EnginePlayer& sPlayer = m_psEngine->EnginePlayers[iSlot];
                engineDestroyAnimationControl(m_psEngine.get(), iSlot);
                if (sPlayer.pNextAC != nullptr) {
                    sPlayer.pAC = sPlayer.pNextAC;
                    sPlayer.pNextAC = nullptr;
                    engineDestroyAnimationControl(m_psEngine.get(), iSlot);
                }
            }
            enginePredictionFree();
            engineUnLoadAllAnimations(m_psEngine.get());
            engineFreeBoneKeyCache();
            if (m_psEngine->TeamObject != nullptr)
                RpTeamDestroy(m_psEngine->TeamObject);
            theGame()->Engine = m_psSaved;
            m_psEngine.reset();
        }
        TeamTestEngineStop(m_bInited, m_bOpened, m_bStarted);
    }
    // Animation n of that duration from the key function, in the registry and the cache.
    RtAnimAnimation* Add(int iAnim, float fDuration, const KeyFn& fnKey)
    {
        RtAnimAnimation* pAnim = AnimFromChunk(AnimChunk(fDuration, fnKey));
        m_psEngine->AnimationList[iAnim] = pAnim;
        if (pAnim != nullptr)
            engineBoneKeyCacheBuild(m_psEngine.get(), iAnim);
        return pAnim;
    }
    S_GameEngine* Engine() { return m_psEngine.get(); }
    RpHAnimHierarchy* Skeleton(int iSlot) { return engineGetPlayerHierarchy(m_psEngine.get(), iSlot); }
    RwMatrix* Matrices(int iSlot) { return RpHAnimHierarchyGetMatrixArray(Skeleton(iSlot)); }
    RpHAnimInterpFrame* Node(int iSlot, int iNode)
    {
        return static_cast<RpHAnimInterpFrame*>(RtAnimInterpolatorGetInterpFrame(Skeleton(iSlot)->interpolator, iNode));
    }

private:
    bool m_bInited = false, m_bOpened = false, m_bStarted = false;
    std::unique_ptr<S_GameEngine> m_psEngine;
    S_GameEngine* m_psSaved = nullptr;
};

}  // namespace scene_pose
