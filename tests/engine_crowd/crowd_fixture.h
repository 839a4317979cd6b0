// The crowd tests share this: the engine on the null device (or OpenGL) with the world, crowd
// and random plugins in the game's order, over counted memory; a camera at the origin looking
// along +z; stands built from a few quads in texture space; small crowd textures and
// animations.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/plugin/crowd/crowd_local.h"
#include "engine/plugin/random/random.h"
#include "engine/world/d3d8pipe/d3d8pipe.h"
#include "engine/world/world.h"
#include "platform/device/device.h"
#include "tests/engine_team/team_engine.h"
#include "tests/support/counted_memory.h"

// One stand corner: position, texture coordinates, pre-lit colour.
struct StandCorner {
  RwV3d vPos;
  RwReal u, v;
  RwRGBA sColour;
};

class CrowdEngine : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Start()); }
  void TearDown() override { Stop(); }

  bool Start() {
    unsetenv(kPlatDeviceEnvFail);
    setenv(kPlatDeviceEnvSelect, "null", 1);
    PlatNullDeviceResetConfig();
    RwEngineOpenParams sParams = {nullptr};
    bInited = RwEngineInit(CountedMemoryFunctions(), 0, 0x400000);
    if (!bInited || !(RpWorldPluginAttach() && RpCrowdPluginAttach() && RpRandomPluginAttach())) return false;
    bOpened = RwEngineOpen(&sParams);
    if (!bOpened) return false;
    for (RwInt32 i = 0; i < RwEngineGetNumVideoModes(); i++) {
      RwVideoMode sMode;
      if (RwEngineGetVideoModeInfo(&sMode, i) && sMode.iWidth == 640 && sMode.iDepth == 32 &&
          (sMode.iFlags & rwVIDEOMODEEXCLUSIVE)) {
        RwEngineSetVideoMode(i);
        break;
      }
    }
    bStarted = RwEngineStart();
    if (!bStarted) return false;
    TheCountedMemory().uRefuseSize = 0;
    iLiveAtStart = TheCountedMemory().iLive;
    MakeCamera();
    return true;
  }

  void Stop() {
    for (RpCrowd* p : apCrowds) RpCrowdDestroy(p);
    apCrowds.clear();
    for (RpAtomic* p : apStands) {
      RwFrame* pFrame = RpAtomicGetFrame(p);
      RpAtomicSetFrame(p, nullptr);
      RpAtomicDestroy(p);
      if (pFrame != nullptr) RwFrameDestroy(pFrame);
    }
    apStands.clear();
    for (RwTexture* p : apTextures) RwTextureDestroy(p);
    apTextures.clear();
    apParamTextures.clear();
    if (pCamera != nullptr) {
      RwFrame* pFrame = RwCameraGetFrame(pCamera);
      RwRaster* pRaster = RwCameraGetRaster(pCamera);
      RwRaster* pZ = RwCameraGetZRaster(pCamera);
      RwCameraSetFrame(pCamera, nullptr);
      RwCameraDestroy(pCamera);
      if (pFrame) RwFrameDestroy(pFrame);
      if (pRaster) RwRasterDestroy(pRaster);
      if (pZ) RwRasterDestroy(pZ);
      pCamera = nullptr;
    }
    if (bStarted) {
      EXPECT_EQ(TheCountedMemory().iLive, iLiveAtStart) << "blocks left out";
      RwEngineStop();
    }
    if (bOpened) RwEngineClose();
    if (bInited) RwEngineTerm();
    bStarted = bOpened = bInited = false;
    PlatNullDeviceResetConfig();
  }

  // The team tests' camera: at the origin looking along +z, near 1, far 50, window 1 x 1.
  void MakeCamera() {
    pCamera = TeamTestCamera();
    RwFrameSyncDirty();
  }

  // A stand atomic (kept by the fixture) of the given corners and triangles, the triangles'
  // materials by index (0 when not given) from a list of iMaterials, on a frame moved to
  // vAt; without texture coordinates when bTextured is false.
  RpAtomic* Stand(const std::vector<StandCorner>& asCorners, const std::vector<std::array<int, 3>>& aTriangles,
                  RwV3d vAt = {0, 0, 20}, std::vector<int> aiMaterials = {}, int iMaterials = 1,
                  bool bTextured = true, bool bPrelit = true) {
    const RwUInt32 uFlags =
        rpGEOMETRYPOSITIONS | (bTextured ? rpGEOMETRYTEXTURED : 0u) | (bPrelit ? rpGEOMETRYPRELIT : 0u);
    RpGeometry* pGeometry =
        RpGeometryCreate(static_cast<RwInt32>(asCorners.size()), static_cast<RwInt32>(aTriangles.size()), uFlags);
    for (size_t i = 0; i < asCorners.size(); ++i) {
      pGeometry->pMorphTargets[0].pVerts[i] = asCorners[i].vPos;
      if (bTextured) pGeometry->apTexCoords[0][i] = {asCorners[i].u, asCorners[i].v};
      if (bPrelit) pGeometry->pPreLitLum[i] = asCorners[i].sColour;
    }
    std::vector<RpMaterial*> apMaterials;
    for (int m = 0; m < iMaterials; ++m) apMaterials.push_back(RpMaterialCreate());
    // The list in material order first, as a stand model's is.
    for (int m = 0; m < iMaterials; ++m) RpMaterialListAppendMaterial(&pGeometry->sMatList, apMaterials[m]);
    for (size_t t = 0; t < aTriangles.size(); ++t) {
      RpTriangle* p = &pGeometry->pTriangles[t];
      RpGeometryTriangleSetVertexIndices(pGeometry, p, static_cast<RwUInt16>(aTriangles[t][0]),
                                         static_cast<RwUInt16>(aTriangles[t][1]),
                                         static_cast<RwUInt16>(aTriangles[t][2]));
      RpGeometryTriangleSetMaterial(pGeometry, p, apMaterials[t < aiMaterials.size() ? aiMaterials[t] : 0]);
    }
    for (RpMaterial* p : apMaterials) RpMaterialDestroy(p);
    RwSphere sSphere;
    RpMorphTargetCalcBoundingSphere(&pGeometry->pMorphTargets[0], &sSphere);
    RpMorphTargetSetBoundingSphere(&pGeometry->pMorphTargets[0], &sSphere);
    RpGeometryUnlock(pGeometry);
    RpAtomic* pAtomic = RpAtomicCreate();
    RwFrame* pFrame = RwFrameCreate();
    RwFrameTranslate(pFrame, &vAt, rwCOMBINEREPLACE);
    RpAtomicSetFrame(pAtomic, pFrame);
    RpAtomicSetGeometry(pAtomic, pGeometry, 0);
    RpGeometryDestroy(pGeometry);
    apStands.push_back(pAtomic);
    return pAtomic;
  }

  // One upright stand quad facing the camera (-z), x from x0 to x0 + w, y from 0 (front,
  // v = vB) to h (back, v = vT), u from 0 to uW; triangles (TL, TR, BR) and (TL, BR, BL).
  RpAtomic* Block(RwReal vT, RwReal vB, RwReal uW, RwV3d vAt = {-1.0f, -1.0f, 20.0f}, RwReal w = 2.0f,
                  RwReal h = 2.0f) {
    const RwRGBA sTop = {100, 100, 100, 255}, sBottom = {200, 220, 240, 255};
    return Stand({{{0, h, 0}, 0, vT, sTop}, {{w, h, 0}, uW, vT, sTop}, {{w, 0, 0}, uW, vB, sBottom},
                  {{0, 0, 0}, 0, vB, sBottom}},
                 {{0, 1, 2}, {0, 2, 3}}, vAt);
  }

  RwTexture* Texture(RwInt32 iWidth = 64, RwInt32 iHeight = 16) {
    RwTexture* pTexture = RwTextureCreate(RwRasterCreate(iWidth, iHeight, 0, rwRASTERTYPETEXTURE));
    apTextures.push_back(pTexture);
    return pTexture;
  }

  // An animation of n frames whose frame f shows row aiRows[f] on all four materials.
  struct Animation {
    RpCrowdAnimation sAnimation;
    std::vector<std::array<RwInt32, 4>> aaiRows;
  };
  static void Fill(Animation* ps, RwReal fDuration, const std::vector<RwInt32>& aiRows) {
    ps->aaiRows.clear();
    for (RwInt32 r : aiRows) ps->aaiRows.push_back({r, r, r, r});
    ps->sAnimation = {fDuration, static_cast<RwInt32>(aiRows.size()),
                      reinterpret_cast<RwInt32(*)[4]>(ps->aaiRows.data())};
  }

  // Parameters over the fixture's two textures and two animations.
  RpCrowdParam Param(RpAtomic* pBase, RwUInt32 uRowsPerV = 10, RwUInt32 uColumnsPerU = 8, RwUInt32 uTextureRows = 4) {
    if (apParamTextures.empty()) apParamTextures = {Texture(), Texture()};
    apParamAnimations = {&asAnimations[0].sAnimation, &asAnimations[1].sAnimation};
    if (asAnimations[0].aaiRows.empty()) {
      Fill(&asAnimations[0], 1.0f, {0, 0, 0, 0, 0});
      Fill(&asAnimations[1], 1.0f, {3, 2, 1, 2, 3});
    }
    RpCrowdParam s = {};
    s.pBase = pBase;
    s.uColumnsPerU = uColumnsPerU;
    s.uRowsPerV = uRowsPerV;
    s.vHeight = {0.0f, 1.0f, 0.0f};
    s.fHeightScale = 0.25f;
    s.uNumTextures = 2;
    s.uTextureColumns = 16;
    s.uTextureRows = uTextureRows;
    s.ppTextures = apParamTextures.data();
    s.uNumAnimations = 2;
    s.ppAnimations = apParamAnimations.data();
    return s;
  }

  RpCrowd* Crowd(const RpCrowdParam& sParam) {
    RpCrowd* p = RpCrowdCreate(&sParam);
    if (p != nullptr) apCrowds.push_back(p);
    return p;
  }
  void Destroy(RpCrowd* p) {
    apCrowds.erase(std::remove(apCrowds.begin(), apCrowds.end(), p), apCrowds.end());
    RpCrowdDestroy(p);
  }

  static RpGeometry* Seats(const RpCrowd* p) { return RpAtomicGetGeometry(p->sSections.pAtomic); }

  // One update inside the camera's update; the null device's calls logged during it.
  std::vector<S_PlatNullCall> Update(RpCrowd* p) {
    EXPECT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
    PlatNullDeviceLogClear();
    EXPECT_EQ(RpCrowdUpdate(p), p);
    std::vector<S_PlatNullCall> as;
    for (uint32_t i = 0; i < PlatNullDeviceLogCount(); ++i) as.push_back(*PlatNullDeviceLogEntry(i));
    RwCameraEndUpdate(pCamera);
    return as;
  }
  static int Count(const std::vector<S_PlatNullCall>& as, const char* pszName) {
    int n = 0;
    for (const S_PlatNullCall& s : as) n += std::strcmp(s.pszName, pszName) == 0;
    return n;
  }
  bool bInited = false, bOpened = false, bStarted = false;
  int iLiveAtStart = 0;
  RwCamera* pCamera = nullptr;
  std::vector<RpCrowd*> apCrowds;
  std::vector<RpAtomic*> apStands;
  std::vector<RwTexture*> apTextures;
  std::vector<RwTexture*> apParamTextures;
  Animation asAnimations[2];
  std::vector<RpCrowdAnimation*> apParamAnimations;
};
