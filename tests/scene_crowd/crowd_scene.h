// The scene crowd tests share this: the engine (null device or OpenGL) with the world, crowd
// and random plugins and PNG images, a scene record of their own, the match record set to a
// venue and two teams, stand models written where the loader looks and crowd textures put in
// a current dictionary under the name the loader reads.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/plugin/crowd/crowd_local.h"
#include "engine/plugin/random/random.h"
#include "engine/tool/png/png.h"
#include "lib/match/record/record.h"
#include "lib/match/setup/setup.h"
#include "lib/scene/crowd/crowd.h"
#include "lib/system/game/game.h"
#include "tests/engine_world/world_pipe_fixture.h"
#include "tests/scene_load/scene_models.h"

// Whether replay playback is held, as the crowd's update asks.
extern int g_bTestReplayHeld;

class CrowdSceneTest : public WorldPipeEngine {
 protected:
  bool AttachPlugins() override { return RpCrowdPluginAttach() && RpRandomPluginAttach(); }

  void SetUp() override {
    WorldPipeEngine::SetUp();
    psEngine = std::make_unique<S_GameEngine>();
    std::memset(static_cast<void*>(psEngine.get()), 0, sizeof(S_GameEngine));
    sSavedMatch = *MatchGetRecord();
    iSavedOvers = MatchSetupGetOvers();
    sSavedTextures = *CrowdTextureBlock();
    g_bTestReplayHeld = 0;
  }
  void TearDown() override {
    if (bStarted) {
      engineDestroyCrowd(psEngine.get());
      UnloadPlayerCursors(psEngine.get());
      UnloadBowlingCursor(psEngine.get());
      RwTexDictionarySetCurrent(nullptr);
      for (RwTexDictionary* p : apDictionaries) RwTexDictionaryDestroy(p);
    }
    *MatchGetRecord() = sSavedMatch;
    MatchSetupSetOvers(iSavedOvers);
    *CrowdTextureBlock() = sSavedTextures;
    WorldPipeEngine::TearDown();
  }

  // The engine on the device with PNG images, files found below the working folder.
  bool StartScene(const char* pszDevice = "null") {
    if (!Start(pszDevice)) return false;
    RwImageRegisterImageFormat("png", RtPNGImageRead, nullptr);
    scene_models::InstallRootedFiles();
    return true;
  }

  static void Match(int iVenue, uint32_t uHome, uint32_t uAway, int iOvers) {
    MatchGetRecord()->m_usStadium = static_cast<uint16_t>(iVenue);
    MatchGetRecord()->m_asTeam[0].m_iTeamId = uHome;
    MatchGetRecord()->m_asTeam[1].m_iTeamId = uAway;
    MatchSetupSetOvers(iOvers);
  }

  // A stand of one block, 2 m across and deep, 5 rows of 10 figures at 5 rows a unit of v,
  // stored at a hundred times its size, written as the venue's crowd model.
  static void WriteStand(int iVenue) {
    RpGeometry* pGeometry = RpGeometryCreate(4, 2, rpGEOMETRYPOSITIONS | rpGEOMETRYTEXTURED | rpGEOMETRYPRELIT);
    const RwV3d av[4] = {{0, 200, 200}, {200, 200, 200}, {200, 0, 0}, {0, 0, 0}};
    const RwTexCoords auv[4] = {{0.0f, 0.0f}, {2.5f, 0.0f}, {2.5f, 1.0f}, {0.0f, 1.0f}};
    RpMaterial* pMaterial = RpMaterialCreate();
    for (int i = 0; i < 4; ++i) {
      pGeometry->pMorphTargets[0].pVerts[i] = av[i];
      pGeometry->apTexCoords[0][i] = auv[i];
      pGeometry->pPreLitLum[i] = {255, 255, 255, 255};
    }
    RpGeometryTriangleSetVertexIndices(pGeometry, &pGeometry->pTriangles[0], 0, 1, 2);
    RpGeometryTriangleSetVertexIndices(pGeometry, &pGeometry->pTriangles[1], 0, 2, 3);
    RpGeometryTriangleSetMaterial(pGeometry, &pGeometry->pTriangles[0], pMaterial);
    RpGeometryTriangleSetMaterial(pGeometry, &pGeometry->pTriangles[1], pMaterial);
    RpMaterialDestroy(pMaterial);
    RwSphere sSphere;
    RpMorphTargetCalcBoundingSphere(&pGeometry->pMorphTargets[0], &sSphere);
    RpMorphTargetSetBoundingSphere(&pGeometry->pMorphTargets[0], &sSphere);
    RpGeometryUnlock(pGeometry);
    char* pszPath = GetCrowdPath(iVenue, 0);
    scene_models::WriteClumpFile(pszPath, scene_models::MakeClump({pGeometry}));
    RwFree(pszPath);
  }

  // A current dictionary holding a crowd texture of that size (none for a width of 0).
  void CrowdTexture(RwInt32 iWidth, RwInt32 iHeight) {
    RwTexDictionary* pDictionary = RwTexDictionaryCreate();
    if (iWidth > 0) {
      RwTexture* pTexture = RwTextureCreate(RwRasterCreate(iWidth, iHeight, 0, rwRASTERTYPETEXTURE));
      RwTextureSetName(pTexture, "crowdandmaskmutesmall");
      RwTexDictionaryAddTexture(pDictionary, pTexture);
    }
    apDictionaries.push_back(pDictionary);
    RwTexDictionarySetCurrent(pDictionary);
  }

  RpCrowd* SceneCrowd() const { return psEngine->Crowd.pCrowd; }

  std::unique_ptr<S_GameEngine> psEngine;
  std::vector<RwTexDictionary*> apDictionaries;
  CRICKETMATCH sSavedMatch;
  int iSavedOvers = 0;
  S_CrowdTextures sSavedTextures;
};
