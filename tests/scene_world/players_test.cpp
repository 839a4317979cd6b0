// The fifteen players and the two umpires as the match load makes them from the player
// models of the demo pack: the load finds every animation of the registry, every player
// carries the models' skeleton, and every animation, straight and mirrored, is taken by each
// player's own controller and plays to its end on him; the fielding code's catch and throw
// moments lie inside the loaded animations.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/plugin/hanim/hanim.h"
#include "lib/fielder/fieldtiming.h"
#include "lib/scene/anim/anim_local.h"
#include "lib/scene/kit/kit.h"
#include "lib/scene/scene.h"
#include "tests/scene_world/match_world.h"
#include "tests/support/log_capture.h"

namespace {

constexpr float kUnits = 0.111f;  // engine units a metre
constexpr int kSkeletonNodes = 25;

class MatchPlayersTest : public MatchWorldTest {
protected:
    // One match load for the program's player tests: the load is the slow part.
    static void SetUpTestSuite()
    {
        MatchWorldTest::SetUpTestSuite();
        if (s_bLoaded)
            return;
        theGame()->Engine = s_psEngine;
        theGame()->Settings.VideoScreens = 1;
        MatchSetupReset();
        FeGetRoot()->msTournament.eType = 0;
        Setup(1, 20, 2);
        LogCapture sLog;
        ASSERT_TRUE(sLog.Listening());
        ASSERT_EQ(LoadAllKeepingLog(&sLog, &s_asLoadLog), 1);
        s_bLoaded = true;
    }
    static void TearDownTestSuite()
    {
        GameUnloadMatch();
        s_bLoaded = false;
    }
    // The load stays for every test of the suite.
    void SetUp() override { ASSERT_TRUE(s_bLoaded); }
    void TearDown() override {}

    static inline bool s_bLoaded = false;
    static inline std::vector<std::string> s_asLoadLog;
};

// The load names no missing file and counts every animation of the registry; every slot is
// filled, with a valid cache slot; every player and umpire wears his body on the models'
// 25-node skeleton.
TEST_F(MatchPlayersTest, TheLoadFindsEveryAnimationAndEveryPlayerHasTheSkeleton)
{
    const std::string sCount = std::to_string(ANIM_COUNT) + " Loaded, " + std::to_string(ANIM_COUNT) + " indices.";
    EXPECT_TRUE(AnyLineHas(s_asLoadLog, sCount.c_str())) << "the registry's summary line";
    for (const char* pszRefusal : {"Errors !!!", "(engineLoadAnimation)", "(engineBoneKeyCacheBuild)",
                                   "(engineCreateTeamPlayer)", "(engineBuildTeamDictionary)", "(LoadBatHeldKeys)"})
        EXPECT_FALSE(AnyLineHas(s_asLoadLog, pszRefusal)) << pszRefusal;
    S_GameEngine* E = s_psEngine;
    for (int n = 0; n < ANIM_COUNT; ++n) {
        SCOPED_TRACE("animation " + std::to_string(n) + " " + AnimationFileGet(n)->pszStem);
        EXPECT_NE(AnimRegistryGet(E, n), nullptr);
        EXPECT_EQ(std::string(static_cast<const char*>(E->AnimationList[kAnimNameSlots + n])),
                  std::string(AnimationFileGet(n)->pszStem) + ".anm");
        const S_BoneKeyCacheSlot* psSlot = BoneKeyCacheGetSlot(n);
        ASSERT_NE(psSlot, nullptr);
        EXPECT_EQ(psSlot->bInvalid, 0);
        EXPECT_GT(engineGetAnimationDuration(E, n), 0.0f);
    }
    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
        SCOPED_TRACE("slot " + std::to_string(iSlot));
        const RpHAnimHierarchy* pSkeleton = engineGetPlayerHierarchy(E, iSlot);
        ASSERT_NE(pSkeleton, nullptr);
        EXPECT_EQ(pSkeleton->nodeCount, kSkeletonNodes);
        const S_PlayerSlotRow* psRow = PlayerSlotRow(iSlot);
        ASSERT_NE(psRow, nullptr);
        EXPECT_EQ(E->EnginePlayers[iSlot].aPartIds[0], psRow->aiElements[0]) << "the body element";
    }
}

// Every animation of the registry on every player at once, the odd slots mirrored as the
// fielding code mirrors its takes: the controller takes each one, the player plays it to its
// end and holds there, and every node of every pose stays finite, above the ground's
// underside and below a raised hand's reach.
TEST_F(MatchPlayersTest, EveryAnimationPlaysToItsEndOnEveryPlayer)
{
    S_GameEngine* E = s_psEngine;
    const float fStep = 1.0f / 30.0f;
    int iRefused = 0, iWrong = 0;
    for (int n = 1; n < ANIM_COUNT; ++n) {
        const std::string sWhat = "animation " + std::to_string(n) + " " + AnimationFileGet(n)->pszStem;
        for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
            ASSERT_NE(engineResetAnimationControl(E, iSlot), nullptr) << sWhat << " slot " << iSlot;
            const RwV3d vAt = {kUnits * static_cast<float>(iSlot - 7) * 4.0f, 0.0f, kUnits * 5.0f};
            const int iFlags = static_cast<int>(AC_PLAY | AC_PAUSE | (iSlot % 2 == 1 ? static_cast<uint32_t>(ASS_MIRROR) : 0u));
            if (engineQueueAnimation(E, iSlot, n, iFlags, 15.0f * static_cast<float>(iSlot), &vAt) == nullptr) {
                ADD_FAILURE() << sWhat << " refused on slot " << iSlot;
                ++iRefused;
            }
        }
        const float fDuration = engineGetAnimationDuration(E, n);
        const int iSteps = static_cast<int>(std::ceil(fDuration / fStep)) + 2;
        for (int k = 0; k < iSteps; ++k) {
            engineUpdateAllAnimationControls(E, fStep);
            for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
                RpHAnimHierarchy* pSkeleton = engineGetPlayerHierarchy(E, iSlot);
                RpHAnimHierarchyUpdateMatrices(pSkeleton);
                const RwMatrix* pm = RpHAnimHierarchyGetMatrixArray(pSkeleton);
                for (int i = 0; i < kSkeletonNodes; ++i) {
                    const float y = pm[i].pos.y / kUnits;
                    const bool bFinite =
                        std::isfinite(pm[i].pos.x) && std::isfinite(pm[i].pos.z) && std::isfinite(pm[i].pos.y);
                    if (!bFinite || y < -0.3f || y > 3.0f) {
                        if (++iWrong <= 10)
                            ADD_FAILURE() << sWhat << " slot " << iSlot << " node " << i << " at height " << y
                                          << " m, " << k << " steps in";
                    }
                }
            }
        }
        for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
            const S_AnimationControl* psControl = E->EnginePlayers[iSlot].pAC;
            ASSERT_NE(psControl, nullptr);
            ASSERT_NE(psControl->pCurrent, nullptr) << sWhat << " slot " << iSlot;
            float fTime = 0.0f;
            EXPECT_EQ(engineGetPlayerAnimation(E, iSlot, &fTime), n) << sWhat << " slot " << iSlot;
            // Held at the end: the clock runs on past it, the pose stays on the last frame.
            EXPECT_GE(fTime, fDuration) << sWhat << " slot " << iSlot;
            EXPECT_EQ(psControl->iState, AC_STATE_PLAYING) << sWhat << " slot " << iSlot;
            EXPECT_EQ(psControl->pCurrent->iBatAnim, iSlot < 2 ? n : -1) << sWhat << " slot " << iSlot;
        }
    }
    EXPECT_EQ(iRefused, 0);
    EXPECT_EQ(iWrong, 0);
}

// The moments the fielding code times its catches and throws by lie inside the animations as
// loaded, at least 0.05 s before their ends; so do the takes of the keeper, the close
// fielders and the slips.
TEST_F(MatchPlayersTest, TheFieldingMomentsLieInsideTheLoadedAnimations)
{
    S_GameEngine* E = s_psEngine;
    auto ExpectInside = [&](int iAnim, float fMoment, const char* pszWhat) {
        if (fMoment < 0.0f)
            return;
        const float fDuration = engineGetAnimationDuration(E, iAnim);
        EXPECT_GT(fMoment, 0.0f) << pszWhat << " " << iAnim;
        EXPECT_LE(fMoment, fDuration - 0.05f) << pszWhat << " " << iAnim << " of " << fDuration << " s";
    };
    for (const S_FieldingAnimTiming& r : g_aFieldingAnimTiming) {
        ExpectInside(r.iAnim, r.rCatchTime, "catch in");
        ExpectInside(r.iAnim, r.rThrowFrame, "throw in");
    }
    for (const S_CatchTake& r : g_aKeeperTakes)
        ExpectInside(r.iAnim, r.rCatchTime, "keeper's take");
    for (const S_CatchTake& r : g_aKeeperStandUpTakes)
        ExpectInside(r.iAnim, r.rCatchTime, "keeper's take standing up");
    for (const S_CatchTake& r : g_aCloseInTakes)
        ExpectInside(r.iAnim, r.rCatchTime, "close fielder's take");
    for (const S_CatchTake& r : g_aSlipRecieve)
        ExpectInside(r.iAnim, r.rCatchTime, "slip's take");
}

}  // namespace
