// Vertex morphs: which atomic of a model morphs, loading every target, blending two targets
// by time, and the face and flag morph steps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "lib/scene/morph/morph.h"
#include "lib/system/game/game.h"
#include "tests/engine_team/team_engine.h"
#include "tests/scene_load/scene_models.h"

namespace {

using namespace scene_models;

// Target k puts vertex i at (k, 10 k + i, -k).
RwV3d MorphPosition(int k, int i)
{
    return RwV3d{static_cast<RwReal>(k), static_cast<RwReal>(10 * k + i), static_cast<RwReal>(-k)};
}

// The position target k gives vertex i, blended towards target k + 1 by w.
RwV3d Blend(float k, int i)
{
    return RwV3d{k, 10.0f * k + static_cast<float>(i), -k};
}

bool NearV(const RwV3d& a, const RwV3d& b)
{
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

std::unique_ptr<S_GameEngine> NewMorphScene()
{
    auto ps = std::make_unique<S_GameEngine>();
    std::memset(static_cast<void*>(ps.get()), 0, sizeof(S_GameEngine));
    return ps;
}

// A face model file: a stray 2-triangle atomic, then the 12-triangle morphing one.
void WriteMorphFile(const char* pszPath, int iTargets, int iVertices = 14)
{
    WriteClumpFile(pszPath, MakeClump({MakeGeometry(4, Strip(2), 1, Flat),
                                       MakeGeometry(iVertices, Strip(12), iTargets, MorphPosition)}));
}

// A live atomic of n vertices, one target, all at the origin.
RpClump* LiveModel(int iVertices)
{
    return MakeClump(
        {MakeGeometry(iVertices, Strip(iVertices - 2), 1, [](int, int) { return RwV3d{0.0f, 0.0f, 0.0f}; })});
}

RwV3d* Vertices(RpAtomic* pAtomic)
{
    return RpMorphTargetGetVertices(RpGeometryGetMorphTarget(RpAtomicGetGeometry(pAtomic), 0));
}

class MorphTest : public SceneEngine {};

// The engine as the match starts it, with the team plugin, over counted memory.
class FaceMorphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TheCountedMemory().uRefuseSize = 0;
        ASSERT_TRUE(TeamTestEngineStart(&m_bInited, &m_bOpened, &m_bStarted, CountedMemoryFunctions()));
        m_iLiveAtStart = TheCountedMemory().iLive;
    }
    void TearDown() override
    {
        EXPECT_EQ(TheCountedMemory().iLive, m_iLiveAtStart) << "blocks left out";
        TeamTestEngineStop(m_bInited, m_bOpened, m_bStarted);
    }
    bool m_bInited = false, m_bOpened = false, m_bStarted = false;
    int m_iLiveAtStart = 0;
};

// The team's lock flags at the moments the face's device copy was dropped, that is while its
// vertices were being changed.
struct FaceLockWatch {
    const RpTeam* pTeam = nullptr;
    std::vector<RwUInt32> auFlags;
};
FaceLockWatch& TheFaceLockWatch()
{
    static FaceLockWatch s_sWatch;
    return s_sWatch;
}

// Gives the face's geometry a device copy, as a draw would; dropping it notes the lock.
void InstanceFace(RpAtomic* pFace)
{
    RpGeometry* pGeometry = RpAtomicGetGeometry(pFace);
    ASSERT_NE(RwResourcesAllocateResEntry(pGeometry, &pGeometry->pRepEntry, 16,
                                          [](RwResEntry*) {
                                              FaceLockWatch& s = TheFaceLockWatch();
                                              s.auFlags.push_back(s.pTeam->uLockFlags);
                                          }),
              nullptr);
}

TEST_F(MorphTest, TheMorphAtomicIsTheFirstWithMoreThanTenTriangles)
{
    RpClump* pClump = MakeClump({MakeGeometry(12, Strip(10), 1, Flat), MakeGeometry(13, Strip(11), 1, Flat),
                                 MakeGeometry(22, Strip(20), 1, Flat), MakeGeometry(4, Strip(2), 1, Flat)});
    // Expected from the walk's own order, whatever order the clump keeps.
    RpAtomic* pExpected = nullptr;
    for (RpAtomic* pAtomic : Atomics(pClump))
        if (pExpected == nullptr && RpGeometryGetNumTriangles(RpAtomicGetGeometry(pAtomic)) > 10)
            pExpected = pAtomic;
    EXPECT_EQ(GetPlayerMorphAtomic(pClump), pExpected);
    RpClumpDestroy(pClump);

    RpClump* pSmall = MakeClump({MakeGeometry(12, Strip(10), 1, Flat), MakeGeometry(4, Strip(2), 1, Flat)});
    EXPECT_EQ(GetPlayerMorphAtomic(pSmall), Atomics(pSmall).back());
    RpClumpDestroy(pSmall);
    RpClump* pEmpty = RpClumpCreate();
    EXPECT_EQ(GetPlayerMorphAtomic(pEmpty), nullptr);
    RpClumpDestroy(pEmpty);
    EXPECT_EQ(GetPlayerMorphAtomic(nullptr), nullptr);
}

TEST_F(MorphTest, LoadingKeepsEveryTargetAndRefusesASingleOne)
{
    WriteMorphFile("Players\\Models\\FaceMorph\\face5.dff", 5);
    S_MorphAnim* psMorph = engineLoadMorphAnim("Players\\Models\\FaceMorph\\face5.dff");
    ASSERT_NE(psMorph, nullptr);
    EXPECT_EQ(psMorph->iReserved, 0);
    EXPECT_FLOAT_EQ(psMorph->duration, 4.0f);
    EXPECT_EQ(psMorph->numTargets, 5);
    EXPECT_EQ(psMorph->numVertices, 14);
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 14; ++i)
            EXPECT_TRUE(NearV(psMorph->positions[k * 14 + i], MorphPosition(k, i))) << k << "," << i;
    EXPECT_EQ(engineFreeMorphAnim(psMorph), 1);

    WriteMorphFile("Players\\Models\\FaceMorph\\still.dff", 1);
    EXPECT_EQ(engineLoadMorphAnim("Players\\Models\\FaceMorph\\still.dff"), nullptr);
    EXPECT_EQ(engineLoadMorphAnim("Players\\Models\\FaceMorph\\missing.dff"), nullptr);
}

TEST_F(MorphTest, TimesBlendTheTwoTargetsAroundThem)
{
    WriteMorphFile("flag.dff", 5);
    S_MorphAnim* psMorph = engineLoadMorphAnim("flag.dff");
    ASSERT_NE(psMorph, nullptr);
    RpClump* pLive = LiveModel(14);
    RpAtomic* pAtomic = engineGetFirstAtomic(pLive);
    struct Case {
        float fTime;
        float fTarget;  // where between the targets the positions land
    };
    const Case aCases[] = {{0.0f, 0.0f}, {2.5f, 2.5f}, {1.0f, 1.0f}, {4.0f, 0.0f},
                           {5.5f, 1.5f}, {8.5f, 0.0f}, {-1.0f, 0.0f}, {3.99f, 3.99f}};
    for (const Case& c : aCases) {
        ASSERT_EQ(engineApplyMorphAnim(pAtomic, psMorph, c.fTime), 0) << c.fTime;
        for (int i = 0; i < 14; ++i)
            EXPECT_TRUE(NearV(Vertices(pAtomic)[i], Blend(c.fTarget, i))) << c.fTime << " vertex " << i;
    }
    EXPECT_EQ(engineApplyMorphAnim(nullptr, psMorph, 1.0f), -1);
    RpAtomic* pBare = RpAtomicCreate();
    EXPECT_EQ(engineApplyMorphAnim(pBare, psMorph, 1.0f), -2);
    RpAtomicDestroy(pBare);
    RpClumpDestroy(pLive);

    // A smaller geometry takes only the vertices it has; a larger one keeps the rest.
    RpClump* pSmall = LiveModel(6);
    ASSERT_EQ(engineApplyMorphAnim(engineGetFirstAtomic(pSmall), psMorph, 2.0f), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(NearV(Vertices(engineGetFirstAtomic(pSmall))[i], Blend(2.0f, i)));
    RpClumpDestroy(pSmall);
    RpClump* pLarge = LiveModel(20);
    ASSERT_EQ(engineApplyMorphAnim(engineGetFirstAtomic(pLarge), psMorph, 2.0f), 0);
    EXPECT_TRUE(NearV(Vertices(engineGetFirstAtomic(pLarge))[13], Blend(2.0f, 13)));
    EXPECT_TRUE(NearV(Vertices(engineGetFirstAtomic(pLarge))[14], RwV3d{0.0f, 0.0f, 0.0f}));
    RpClumpDestroy(pLarge);
    engineFreeMorphAnim(psMorph);
}

TEST_F(MorphTest, FlagChannelsWrapAndStopWhenTheirPartsAreMissing)
{
    auto psScene = NewMorphScene();
    WriteMorphFile("wave.dff", 5);
    S_MorphAnim* psWave = engineLoadMorphAnim("wave.dff");
    ASSERT_NE(psWave, nullptr);
    RpClump* pLive = LiveModel(14);
    S_FlagMorphChannel& sChannel = psScene->FlagChannels[0];

    // Not loaded: started all the same, and the first step stops it.
    EXPECT_EQ(engineStartFlagMorph(psScene.get(), 0, 101), -2);
    EXPECT_EQ(sChannel.iState, 1);
    EXPECT_EQ(engineUpdateFlagMorph(psScene.get(), 0, 0.5f), -2);
    EXPECT_EQ(sChannel.iState, 0);
    EXPECT_EQ(engineUpdateFlagMorph(psScene.get(), 0, 0.5f), -1);

    psScene->AnimationList[kMorphAnimFirstSlot + 101] = psWave;
    EXPECT_EQ(engineStartFlagMorph(psScene.get(), 0, 101), 101);
    EXPECT_EQ(engineUpdateFlagMorph(psScene.get(), 0, 0.5f), -2);  // no flag atomic
    EXPECT_EQ(sChannel.iState, 0);

    sChannel.pAtomic = engineGetFirstAtomic(pLive);
    EXPECT_EQ(engineStartFlagMorph(psScene.get(), 0, 101), 101);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(engineUpdateFlagMorph(psScene.get(), 0, 1.5f), 0);
    EXPECT_FLOAT_EQ(sChannel.fTime, 4.5f);
    EXPECT_TRUE(NearV(Vertices(sChannel.pAtomic)[0], Blend(3.0f, 0)));
    EXPECT_EQ(engineUpdateFlagMorph(psScene.get(), 0, 1.5f), 0);  // wraps to 0.5 and plays on
    EXPECT_EQ(sChannel.iState, 1);
    EXPECT_FLOAT_EQ(sChannel.fTime, 2.0f);
    EXPECT_TRUE(NearV(Vertices(sChannel.pAtomic)[0], Blend(0.5f, 0)));

    EXPECT_EQ(engineStartFlagMorph(psScene.get(), 3, 101), -2);  // no such channel
    EXPECT_EQ(engineUpdateFlagMorph(psScene.get(), -1, 0.1f), -1);
    sChannel.pAtomic = nullptr;
    RpClumpDestroy(pLive);
    engineFreeMorphAnim(psWave);
}

TEST_F(FaceMorphTest, AFaceMorphPlaysOnceUnderTheTeamLockAndEndsOnTheFirstTarget)
{
    auto psScene = NewMorphScene();
    WriteMorphFile("cheer.dff", 3);
    S_MorphAnim* psCheer = engineLoadMorphAnim("cheer.dff");
    ASSERT_NE(psCheer, nullptr);

    // Player 4 wears entry 3 in the head's slot; the entry's finest atomic is the face.
    constexpr RwUInt32 kHeadSlot = 1;
    constexpr RwInt32 kHeadEntry = 3;
    RpTeamDictionary* pParts = RpTeamDictionaryCreate(4);
    ASSERT_NE(pParts, nullptr);
    RpClump* pHead = LiveModel(14);
    ASSERT_NE(RpTeamDictionarySetLODElement(pParts, engineGetFirstAtomic(pHead), rpTEAMELEMENTRIGID, 0, kHeadEntry),
              nullptr);
    RpClumpDestroy(pHead);
    RpAtomic* pFace = RpTeamDictionaryGetLODElement(pParts, 0, kHeadEntry);
    RpTeam* pTeam = RpTeamCreate(kEnginePlayerSlots, 2);
    ASSERT_NE(pTeam, nullptr);
    RpTeamSetDictionary(pTeam, pParts);
    RpTeamPlayer* pPlayer = RpTeamGetPlayer(pTeam, 4);
    RpTeamUnlock(pTeam);
    TheFaceLockWatch() = FaceLockWatch{pTeam, {}};
    psScene->TeamObject = pTeam;

    // Before each step the team is locked with a bit the morph never asks for: a step that
    // unlocks clears it, one that locks adds its own flag to it.
    constexpr RwUInt32 kMark = rpTEAMLOCKSHADOWS;
    auto fnStep = [&](int iSlot) {
        RpTeamLock(pTeam, kMark);
        return engineUpdateFaceMorph(psScene.get(), iSlot, 0.75f);
    };

    S_EnginePlayer& sPlayer = psScene->EnginePlayers[4];
    sPlayer.iFaceMorphActive = -1;
    sPlayer.iFaceMorphIndex = 7;
    EXPECT_EQ(fnStep(4), -1);  // not playing
    EXPECT_EQ(pTeam->uLockFlags, kMark);

    sPlayer.iFaceMorphActive = 1;
    EXPECT_EQ(fnStep(4), -2);  // morph 7 not loaded
    EXPECT_EQ(sPlayer.iFaceMorphActive, 0);
    EXPECT_EQ(pTeam->uLockFlags, kMark);

    psScene->AnimationList[kMorphAnimFirstSlot + 7] = psCheer;
    sPlayer.iFaceMorphActive = 1;
    EXPECT_EQ(fnStep(4), -2);  // no head worn
    EXPECT_EQ(sPlayer.iFaceMorphActive, 0);
    EXPECT_EQ(pTeam->uLockFlags, kMark);
    RpTeamPlayerSetElement(pPlayer, kHeadSlot, kHeadEntry);
    RpTeamUnlock(pTeam);

    sPlayer.iFaceMorphActive = 1;
    sPlayer.fFaceMorphTime = 0.0f;
    const float afShown[] = {0.0f, 0.75f, 1.5f, 0.0f};  // target positions each step leaves
    for (int i = 0; i < 4; ++i) {
        InstanceFace(pFace);
        EXPECT_EQ(fnStep(4), 0) << i;
        EXPECT_EQ(pTeam->uLockFlags, 0u) << i;  // unlocked again
        EXPECT_EQ(RpAtomicGetGeometry(pFace)->pRepEntry, nullptr) << i;  // the stale device copy went
        EXPECT_TRUE(NearV(Vertices(pFace)[2], Blend(afShown[i], 2))) << i;
        // Time 2.25 is past the duration (2): the last step shows target 0 and stops.
        EXPECT_EQ(sPlayer.iFaceMorphActive, i < 3 ? 1 : 0) << i;
    }
    // Each step changed the vertices under its own lock, of the flag that rebuilds nothing.
    EXPECT_EQ(TheFaceLockWatch().auFlags, std::vector<RwUInt32>(4, kMark | 1u));
    EXPECT_EQ(fnStep(4), -1);
    EXPECT_EQ(engineUpdateFaceMorph(psScene.get(), 15, 0.75f), -1);  // no such slot
    EXPECT_EQ(pTeam->uLockFlags, kMark);

    RpTeamDestroy(pTeam);
    RpTeamDictionaryDestroy(pParts);
    engineFreeMorphAnim(psCheer);
}

}  // namespace
