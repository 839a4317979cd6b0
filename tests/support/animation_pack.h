// The demo pack's player animations loaded through the game's registry, for the tests that
// check the generated animations and the files made from them: the engine started once on
// the null device, the pack behind the engine's file functions, a scene record of the
// tests' own holding every animation, and the rig's skeleton to pose them on.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/plugin/hanim/hanim.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "lib/system/pack/pack.h"
#include "tests/engine_team/team_engine.h"
#include "tests/support/pack_files.h"
#include "tools/datagen/character.h"

namespace anim_pack {

constexpr float kUnits = 0.111f;  // engine units per metre
constexpr int kNodes = 25;

struct P3 {
  double x, y, z;
};
inline P3 Metres(const RwV3d& v) { return {v.x / kUnits, v.y / kUnits, v.z / kUnits}; }

}  // namespace anim_pack

class AnimationPackFixture : public ::testing::Test {
 protected:
  // Loading is the slow part: done once for every test of the program.
  static void SetUpTestSuite() {
    const char* pszBuild = std::getenv("TV_BUILD_DIR");
    ASSERT_NE(pszBuild, nullptr);
    ASSERT_EQ(hpf_install((std::string(pszBuild) + "/Data/cricket_pc.gob").c_str()), 1);
    ASSERT_TRUE(TeamTestEngineStart(&s_bInited, &s_bOpened, &s_bStarted));
    RwFileFunctions* ps = RwOsGetFileInterface();
    s_sSaved = *ps;
    pack_files::Install(ps);
    s_psEngine = new S_GameEngine{};
    s_psSaved = theGame()->Engine;
    theGame()->Engine = s_psEngine;
    LoadAnimations(s_psEngine);
    s_pSkeleton = DgCharMakeHierarchy();
  }
  // Whatever a test program added to the scene record goes before this.
  static void TearDownTestSuite() {
    if (s_pSkeleton != nullptr) RpHAnimHierarchyDestroy(s_pSkeleton);
    s_pSkeleton = nullptr;
    engineUnLoadAllAnimations(s_psEngine);
    engineFreeBoneKeyCache();
    theGame()->Engine = s_psSaved;
    delete s_psEngine;
    s_psEngine = nullptr;
    *RwOsGetFileInterface() = s_sSaved;
    TeamTestEngineStop(s_bInited, s_bOpened, s_bStarted);
    hpf_shutdown();
  }
  void SetUp() override { ASSERT_NE(s_pSkeleton, nullptr); }

  // A team whose fifteen players carry the rig, as the team's set-up leaves them, for tests
  // that play queues on the real controllers; RemoveTeam takes it and their controllers down.
  static void AddTeam() {
    s_psEngine->TeamObject = RpTeamCreate(kEnginePlayerSlots, 1);
    ASSERT_NE(s_psEngine->TeamObject, nullptr);
    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
      RpHAnimHierarchy* p = RpHAnimHierarchyCreate(anim_pack::kNodes, const_cast<RwUInt32*>(kDgCharNodeFlags), nullptr,
                                                   0, static_cast<RwInt32>(sizeof(RpHAnimStdKeyFrame)));
      ASSERT_NE(p, nullptr);
      RtAnimInterpolatorSetKeyFrameCallBacks(p->interpolator, 1);
      RwFrame* pModel = RwFrameCreate();
      RwFrame* pBones = RwFrameCreate();
      RwFrameAddChild(pModel, pBones);
      RpHAnimFrameSetHierarchy(pBones, p);
      RpTeamPlayer* pPlayer = RpTeamGetPlayer(s_psEngine->TeamObject, iSlot);
      ASSERT_NE(RpTeamPlayerSetHierarchyFrame(pPlayer, pBones), nullptr);
      RpTeamPlayerSetActivity(pPlayer, TRUE);
      s_psEngine->EnginePlayers[iSlot].iId = iSlot;
      for (float(&afPair)[2] : s_psEngine->EnginePlayers[iSlot].aBoneSizes) afPair[0] = afPair[1] = 1.0f;
    }
  }
  static void RemoveTeam() {
    if (s_psEngine == nullptr) return;
    for (int iSlot = 0; iSlot < kEnginePlayerSlots; ++iSlot) {
      S_EnginePlayer& sPlayer = s_psEngine->EnginePlayers[iSlot];
      engineDestroyAnimationControl(s_psEngine, iSlot);
      if (sPlayer.pNextAC != nullptr) {
        sPlayer.pAC = sPlayer.pNextAC;
        sPlayer.pNextAC = nullptr;
        engineDestroyAnimationControl(s_psEngine, iSlot);
      }
    }
    enginePredictionFree();
    if (s_psEngine->TeamObject != nullptr) RpTeamDestroy(s_psEngine->TeamObject);
    s_psEngine->TeamObject = nullptr;
  }

  S_GameEngine* E() { return s_psEngine; }
  double Duration(int iAnim) { return engineGetAnimationDuration(E(), iAnim); }

  // The game's pose of an animation at a time: node positions in metres, model space, and
  // the root's matrix when asked for.
  void Pose(int iAnim, double t, anim_pack::P3* pvOut, RwMatrix* pmRoot = nullptr) {
    engineApplyAnimationFrame(E(), s_pSkeleton, iAnim, static_cast<float>(t));
    RpHAnimHierarchyUpdateMatrices(s_pSkeleton);
    const RwMatrix* pm = RpHAnimHierarchyGetMatrixArray(s_pSkeleton);
    for (int i = 0; i < anim_pack::kNodes; ++i) pvOut[i] = anim_pack::Metres(pm[i].pos);
    if (pmRoot != nullptr) *pmRoot = pm[0];
  }

  static inline bool s_bInited = false, s_bOpened = false, s_bStarted = false;
  static inline RwFileFunctions s_sSaved{};
  static inline S_GameEngine* s_psEngine = nullptr;
  static inline S_GameEngine* s_psSaved = nullptr;
  static inline RpHAnimHierarchy* s_pSkeleton = nullptr;
};
