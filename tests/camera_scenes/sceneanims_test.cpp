// The animations the demo scene files cast, loaded from the built pack as the match load
// loads them (the registry, then the bat-held keys): every one is in the registry with a
// valid cache slot, and every one the batsmen's slots play brings the bat with it, from the
// bat keys its own file carries or from bat-held keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "lib/camera/camera.h"
#include "lib/camera/scenetable.h"
#include "lib/scene/anim/anim_local.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/pack/pack.h"
#include "tests/engine_team/team_engine.h"
#include "tests/support/pack_files.h"
#include "tests/support/test_paths.h"

namespace {

// Loads the animations once for the whole suite, since the test only reads them. The order
// matters: the pack is installed and the engine started, then the file functions are replaced by
// those of the pack, then theGame() is pointed at an engine record of the test's own, and only
// then are animations loaded, with the bat-held keys last. The teardown releases the loaded data
// while that record still exists, then puts back the pointer and the file functions before
// stopping the engine.
class SceneAnimationsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::string sPack = std::string(TestBuildDir()) + "/Data/cricket_pc.gob";
        ASSERT_EQ(hpf_install(sPack.c_str()), 1) << "the demo pack " << sPack;
        ASSERT_TRUE(TeamTestEngineStart(&s_bInited, &s_bOpened, &s_bStarted));
        RwFileFunctions* ps = RwOsGetFileInterface();
        // Kept by value, since Install overwrites the structure in place.
        s_sSaved = *ps;
        pack_files::Install(ps);
        // Zeroed memory makes each entry of AnimationList null until something is loaded into it.
        s_psEngine = static_cast<S_GameEngine*>(std::calloc(1, sizeof(S_GameEngine)));
        s_psSaved = theGame()->Engine;
        theGame()->Engine = s_psEngine;
        LoadAnimations(s_psEngine);
        // The path may be null, in which case no bat-held keys are loaded and the test judges by
        // the animations' own bat keys. A path returned belongs to the caller and goes back
        // through RwFree.
        if (char* pszBatHeld = GetDataPath(SCENE_BAT_HELD_FILE)) {
            LoadBatHeldKeys(s_psEngine, pszBatHeld);
            RwFree(pszBatHeld);
        }
    }
    static void TearDownTestSuite()
    {
        UnloadBatHeldKeys(s_psEngine);
        engineUnLoadAllAnimations(s_psEngine);
        engineFreeBoneKeyCache();
        theGame()->Engine = s_psSaved;
        std::free(s_psEngine);
        *RwOsGetFileInterface() = s_sSaved;
        TeamTestEngineStop(s_bInited, s_bOpened, s_bStarted);
        hpf_shutdown();
    }

    static inline bool s_bInited = false, s_bOpened = false, s_bStarted = false;
    static inline RwFileFunctions s_sSaved{};
    static inline S_GameEngine* s_psEngine = nullptr;
    static inline S_GameEngine* s_psSaved = nullptr;
};

// Works in two passes. The first reads every scene file and gathers the animations played; the
// second checks each animation once, however many scenes share it.
TEST_F(SceneAnimationsTest, EveryCastAnimationLoadsAndTheBatsmenKeepTheirBats)
{
    S_GameEngine* E = s_psEngine;
    std::map<int, std::string> mUsedBy;  // animation: the first scene and slot playing it
    std::set<int> setBatsmen;            // animations the batsmen's slots play
    for (int iId = 2; iId < kCutSceneTableEntries; ++iId) {
        char szPath[256];
        ASSERT_EQ(CutSceneBuildPath(szPath, sizeof(szPath), iId), 1) << iId;
        // Each read empties the list, so the lookup by the common block id can only find the cast
        // of this file.
        CutSceneReadFile(szPath);
        const S_CutSceneCast* psCast = CutSceneFindCast(nullptr, kCutSceneBlockId);
        ASSERT_NE(psCast, nullptr) << iId << " " << kasCutSceneTable[iId].pszFile;
        for (int iSlot = 0; iSlot < kCutScenePlayers; ++iSlot) {
            const S_CutScenePlayer& p = psCast->asPlayers[iSlot];
            for (int a = 0; a < p.NumAnim; ++a) {
                const int iAnim = p.asAnims[a].iAnim;
                // The number is used below as an index into the registry and the name table, so
                // its range is settled first.
                ASSERT_TRUE(iAnim >= 0 && iAnim < ANIM_COUNT) << kasCutSceneTable[iId].pszFile << " slot " << iSlot;
                // emplace leaves an existing entry as it is, which keeps the first place of use
                // for the failure messages.
                mUsedBy.emplace(iAnim, std::string(kasCutSceneTable[iId].pszFile) + " slot " + std::to_string(iSlot));
                if (iSlot <= 1)
                    setBatsmen.insert(iAnim);
            }
        }
    }
    CutSceneFreeList();
    // With nothing gathered, the loops below would pass without checking anything.
    ASSERT_FALSE(mUsedBy.empty());
    ASSERT_FALSE(setBatsmen.empty());

    for (const auto& [iAnim, sWhere] : mUsedBy) {
        const std::string sWhat = std::string(AnimationFileGet(iAnim)->pszStem) + " (" + sWhere + ")";
        ASSERT_NE(AnimRegistryGet(E, iAnim), nullptr) << sWhat << ": not loaded from the pack";
        // AnimationList holds several runs of pointers. Names begin at kAnimNameSlots and bat keys
        // at kAnimBatKeySlots, each followed by the animation's number.
        EXPECT_EQ(std::string(static_cast<const char*>(E->AnimationList[kAnimNameSlots + iAnim])),
                  std::string(AnimationFileGet(iAnim)->pszStem) + ".anm")
            << sWhat;
        const S_BoneKeyCacheSlot* psSlot = BoneKeyCacheGetSlot(iAnim);
        ASSERT_NE(psSlot, nullptr) << sWhat;
        EXPECT_EQ(psSlot->bInvalid, 0) << sWhat;
        EXPECT_GT(engineGetAnimationDuration(E, iAnim), 0.0f) << sWhat;
    }
    for (int iAnim : setBatsmen) {
        const std::string sWhat = std::string(AnimationFileGet(iAnim)->pszStem) + " (" + mUsedBy[iAnim] + ")";
        const S_AnimationBatKeys* psBat = static_cast<const S_AnimationBatKeys*>(E->AnimationList[kAnimBatKeySlots + iAnim]);
        // The file's own bat keys count only if they cover exactly as many frames as the
        // animation. Keys of another length are treated as absent, and bat-held keys must then
        // exist.
        const bool bBatKeys = psBat != nullptr && psBat->iFrames == engineGetAnimationFrameCount(E, iAnim);
        EXPECT_TRUE(bBatKeys || BatHeldGetKeyCount(iAnim) > 0)
            << sWhat << ": a batsman plays it, yet its file has no bat keys and no bat-held keys are loaded for it";
    }
    RecordProperty("scene_animations", static_cast<int>(mUsedBy.size()));
    RecordProperty("batsmen_animations", static_cast<int>(setBatsmen.size()));
}

}  // namespace
