// What the animation registry tests share: an engine started with the animation toolkit
// and the key-frame plugin, generated animation files in the toolkit's key order, and the
// engine's files served from a pack.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "engine/plugin/hanim/hanim.h"
#include "engine/src/rwcore.h"
#include "lib/scene/anim/anim_local.h"
#include "lib/scene/scene.h"
#include "lib/system/pack/pack.h"
#include "tests/engine_hanim/hanim_test_util.h"

namespace scene_anim {

struct Pose {
    RtQuat qRotation;
    RwV3d vTranslation;
};
// The pose of node j in frame f.
using PoseFn = std::function<Pose(int iNode, int iFrame)>;

// A unit rotation of fDegrees about an axis.
inline RtQuat AxisQuat(float fX, float fY, float fZ, float fDegrees)
{
    const float fLength = std::sqrt(fX * fX + fY * fY + fZ * fZ);
    const float fHalf = fDegrees * 3.14159265f / 360.0f;
    const float s = std::sin(fHalf) / fLength;
    return RtQuat{{fX * s, fY * s, fZ * s}, std::cos(fHalf)};
}

// A pose that differs for every node and frame: a turn about a tilted axis, the
// translation naming the node (x) and the frame (y).
inline Pose VaryingPose(int iNode, int iFrame)
{
    return Pose{AxisQuat(1.0f + 0.1f * iNode, 2.0f, 0.5f + 0.05f * iFrame, 7.0f * iNode + 3.0f * iFrame - 40.0f),
                RwV3d{0.01f * iNode, 0.001f * iFrame, 0.25f}};
}

// An animation file of iNodes nodes sampled in iFrames frames over the duration, in the
// toolkit's order: every node's first key, then each frame's keys node by node.
inline std::vector<uint8_t> AnimFile(int iNodes, int iFrames, float fDuration, const PoseFn& fnPose = VaryingPose)
{
    return HAnimTestSampledChunk(iNodes, iFrames, fDuration, [&](int j, int f, RtQuat* pq, RwV3d* pv) {
        const Pose sPose = fnPose(j, f);
        *pq = sPose.qRotation;
        *pv = sPose.vTranslation;
    });
}

// Reads an animation chunk from memory; NULL when refused.
inline RtAnimAnimation* AnimFromBytes(std::vector<uint8_t> aBytes)
{
    return HAnimTestAnimFromBytes(std::move(aBytes));
}

inline const RpHAnimStdKeyFrame* Keys(const RtAnimAnimation* pAnim)
{
    return static_cast<const RpHAnimStdKeyFrame*>(pAnim->pFrames);
}

inline float QuatDot(const RtQuat& a, const RtQuat& b)
{
    return a.imag.x * b.imag.x + a.imag.y * b.imag.y + a.imag.z * b.imag.z + a.real * b.real;
}

// The engine's files served from the installed pack, as the game reads its data.
inline RwBool PackFileExists(const RwChar* pszName) { return hpf_exists(pszName) ? TRUE : FALSE; }
inline void* PackFileOpen(const RwChar* pszName, const RwChar* pszMode) { return hpf_open(pszName, pszMode); }
inline int PackFileClose(void* p) { return hpf_close(static_cast<S_HpfFile*>(p)); }
inline size_t PackFileRead(void* pBuffer, size_t uSize, size_t uCount, void* p)
{
    return hpf_read(pBuffer, uSize, uCount, static_cast<S_HpfFile*>(p));
}
inline int PackFileEof(void* p) { return hpf_eof(static_cast<S_HpfFile*>(p)); }
inline int PackFileSeek(void* p, long lOffset, int iOrigin) { return hpf_seek(static_cast<S_HpfFile*>(p), lOffset, iOrigin); }
inline long PackFileTell(void* p) { return hpf_tell(static_cast<S_HpfFile*>(p)); }

// A started engine with the toolkit and the plugin, an empty scene record of its own made
// the game's one, and the engine's file interface kept to be restored.
class AnimEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartEngine());
        m_sFiles = *RwOsGetFileInterface();
        m_psEngine = std::make_unique<S_GameEngine>();
        memset(m_psEngine.get(), 0, sizeof(S_GameEngine));
        m_psSaved = theGame()->Engine;
        theGame()->Engine = m_psEngine.get();
    }
    void TearDown() override
    {
        engineUnLoadAllAnimations(m_psEngine.get());
        theGame()->Engine = m_psSaved;
        *RwOsGetFileInterface() = m_sFiles;
        HAnimTestEngineStop();
    }
    void UsePackFiles()
    {
        RwFileFunctions* psFiles = RwOsGetFileInterface();
        psFiles->pfnExists = PackFileExists;
        psFiles->pfnOpen = PackFileOpen;
        psFiles->pfnClose = PackFileClose;
        psFiles->pfnRead = PackFileRead;
        psFiles->pfnEof = PackFileEof;
        psFiles->pfnSeek = PackFileSeek;
        psFiles->pfnTell = PackFileTell;
    }
    // The engine with the toolkit and the key-frame plugin; a test that reads models too
    // starts its own.
    virtual bool StartEngine() { return HAnimTestEngineStart(nullptr); }
    S_GameEngine* Engine() { return m_psEngine.get(); }
    // Puts an animation into registry slot n as a load would (without the bat import).
    RtAnimAnimation* Place(int iAnim, std::vector<uint8_t> aBytes)
    {
        RtAnimAnimation* pAnim = AnimFromBytes(std::move(aBytes));
        m_psEngine->AnimationList[iAnim] = pAnim;
        return pAnim;
    }

private:
    RwFileFunctions m_sFiles{};
    std::unique_ptr<S_GameEngine> m_psEngine;
    S_GameEngine* m_psSaved = nullptr;
};

}  // namespace scene_anim
