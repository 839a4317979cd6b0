// The team plugin's tests share this: the engine started on the null device with the
// plugins in the game's order, a camera at the origin looking along +z, and small
// dictionaries of skinned and rigid parts whose triangle counts tell them apart in the
// device's call log.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/plugin/team/team_local.h"
#include "engine/src/pipe/p2/p2.h"
#include "engine/world/d3d8pipe/d3d8pipe.h"
#include "tests/engine_team/team_engine.h"

// The node ids of test skeletons start here, so that an id is never its node's index.
constexpr RwInt32 kTeamTestFirstNodeId = 100;

class TeamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TeamTestEngineStart(&bInited, &bOpened, &bStarted, Memory(), VertexShaderVersion(), VertexShaderConstants()));
    pMaterial = RpMaterialCreate();
    MakeCamera();
  }

  // The engine's memory interface (NULL: the C runtime's).
  virtual const RwMemoryFunctions* Memory() { return nullptr; }
  // The vertex shaders the null device reports (0: none).
  virtual uint32_t VertexShaderVersion() { return 0; }
  virtual uint32_t VertexShaderConstants() { return 0; }

  void TearDown() override {
    TeamTestDestroyModels(pTeam, pDictionary, apSources, apFrames);
    for (RwTexture* p : apTextures) RwTextureDestroy(p);
    if (pMaterial != nullptr) RpMaterialDestroy(pMaterial);
    if (pCamera != nullptr) {
      if (RwCameraGetWorld(pCamera) != nullptr) RpWorldRemoveCamera(RwCameraGetWorld(pCamera), pCamera);
      RwFrame* pFrame = RwCameraGetFrame(pCamera);
      RwRaster* pRaster = RwCameraGetRaster(pCamera);
      RwRaster* pZ = RwCameraGetZRaster(pCamera);
      RwCameraSetFrame(pCamera, nullptr);
      RwCameraDestroy(pCamera);
      if (pFrame) RwFrameDestroy(pFrame);
      if (pRaster) RwRasterDestroy(pRaster);
      if (pZ) RwRasterDestroy(pZ);
    }
    TeamTestEngineStop(bInited, bOpened, bStarted);
  }

  void MakeCamera() {
    pCamera = TeamTestCamera();
    RwFrameSyncDirty();
  }

  RwTexture* Texture() {
    RwTexture* pTexture = RwTextureCreate(RwRasterCreate(4, 4, 0, rwRASTERTYPETEXTURE));
    apTextures.push_back(pTexture);
    return pTexture;
  }

  // A prelit fan of iTriangles triangles of the test material (of the second material on odd
  // triangles when given); skinned to bone 0 of a skin of iBones bones when iBones is above 0.
  RpGeometry* Geometry(RwInt32 iTriangles, RwInt32 iBones = 0, RwUInt32 uExtraFlags = 0, RpMaterial* pOdd = nullptr) {
    const RwInt32 iVertices = iTriangles + 2;
    RpGeometry* pGeometry = RpGeometryCreate(iVertices, iTriangles,
                                             rpGEOMETRYPOSITIONS | rpGEOMETRYNORMALS | rpGEOMETRYPRELIT | uExtraFlags);
    for (RwInt32 v = 0; v < iVertices; ++v) {
      pGeometry->pMorphTargets[0].pVerts[v] = {static_cast<RwReal>(v % 3) * 0.1f, static_cast<RwReal>(v) * 0.1f, 0};
      pGeometry->pMorphTargets[0].pNormals[v] = {0, 0, -1};
      pGeometry->pPreLitLum[v] = {255, 255, 255, 255};
    }
    for (RwInt32 t = 0; t < iTriangles; ++t) {
      RpTriangle* pTriangle = &RpGeometryGetTriangles(pGeometry)[t];
      RpGeometryTriangleSetVertexIndices(pGeometry, pTriangle, 0, static_cast<RwUInt16>(t + 1),
                                         static_cast<RwUInt16>(t + 2));
      RpGeometryTriangleSetMaterial(pGeometry, pTriangle, pOdd != nullptr && t % 2 ? pOdd : pMaterial);
    }
    if (iBones > 0) {
      std::vector<RwMatrixWeights> asWeights(iVertices, RwMatrixWeights{1, 0, 0, 0});
      std::vector<RwUInt32> auBones(iVertices, 0);
      std::vector<RwMatrix> asInverse(iBones);
      for (RwMatrix& m : asInverse) RwMatrixSetIdentity(&m);
      RpSkinGeometrySetSkin(pGeometry,
                            RpSkinCreate(iVertices, iBones, asWeights.data(), auBones.data(), asInverse.data()));
    }
    RwSphere sSphere;
    RpMorphTargetCalcBoundingSphere(&pGeometry->pMorphTargets[0], &sSphere);
    RpMorphTargetSetBoundingSphere(&pGeometry->pMorphTargets[0], &sSphere);
    return RpGeometryUnlock(pGeometry);
  }

  // A source atomic (the dictionary clones it) drawing the geometry, which it takes, on a
  // frame carrying the node id.
  RpAtomic* Source(RpGeometry* pGeometry, RwInt32 iNodeId = -1) {
    RpAtomic* pAtomic = RpAtomicCreate();
    RpAtomicSetGeometry(pAtomic, pGeometry, 0);
    RpGeometryDestroy(pGeometry);
    RwFrame* pFrame = RwFrameCreate();
    if (iNodeId >= 0) RpHAnimFrameSetID(pFrame, iNodeId);
    RpAtomicSetFrame(pAtomic, pFrame);
    apSources.push_back(pAtomic);
    return pAtomic;
  }

  // A root frame at the position carrying a hierarchy of iNodes nodes (ids from
  // kTeamTestFirstNodeId); node i's matrix is the root's position moved by i along y.
  RwFrame* Skeleton(RwInt32 iNodes, RwV3d sPos) {
    std::vector<RwInt32> aiIds(iNodes);
    for (RwInt32 i = 0; i < iNodes; ++i) aiIds[i] = kTeamTestFirstNodeId + i;
    RpHAnimHierarchy* pHierarchy = RpHAnimHierarchyCreate(iNodes, nullptr, aiIds.data(), 0, sizeof(RpHAnimStdKeyFrame));
    RwFrame* pFrame = RwFrameCreate();
    RwFrameTranslate(pFrame, &sPos, rwCOMBINEREPLACE);
    RpHAnimFrameSetHierarchy(pFrame, pHierarchy);
    pHierarchy->frame = pFrame;
    for (RwInt32 i = 0; i < iNodes; ++i) {
      RwMatrixSetIdentity(&pHierarchy->matrices[i]);
      pHierarchy->matrices[i].pos = {sPos.x, sPos.y + static_cast<RwReal>(i), sPos.z};
      pHierarchy->matrices[i].flags = rwMATRIXTYPEORTHONORMAL;  // moved: no longer the identity
    }
    return pFrame;
  }

  // A team of iPlayers players with iSlots slots over this fixture's dictionary; each player
  // gets a skeleton of iNodes nodes at (0, 0, 10 + 2i) and a sphere of radius 1.
  RpTeam* Team(RwUInt32 uPlayers, RwUInt32 uSlots, RwInt32 iNodes = 4) {
    pTeam = RpTeamCreate(uPlayers, uSlots);
    RpTeamSetDictionary(pTeam, pDictionary);
    for (RwUInt32 i = 0; i < uPlayers; ++i) {
      RpTeamPlayer* pPlayer = RpTeamGetPlayer(pTeam, static_cast<RwInt32>(i));
      RpTeamPlayerSetHierarchyFrame(pPlayer, Skeleton(iNodes, {0, 0, 10.0f + 2.0f * static_cast<RwReal>(i)}));
      *RpTeamPlayerGetBoundingSphere(pPlayer) = {{0, 0, 0}, 1.0f};
      RpTeamPlayerSetRenderCallBacks(pPlayer, RecordPre, nullptr, this);
    }
    RwFrameSyncDirty();
    return pTeam;
  }

  // One drawn element as the pre-render callback saw it.
  struct Drawn {
    RwUInt32 uPlayer;
    RpAtomic* pAtomic;
    bool operator==(const Drawn& o) const { return uPlayer == o.uPlayer && pAtomic == o.pAtomic; }
  };
  static RwInt32 RecordPre(RpTeam*, RwUInt32 uPlayer, RpAtomic* pAtomic, void* pData) {
    static_cast<TeamTest*>(pData)->asDrawn.push_back({uPlayer, pAtomic});
    return TRUE;
  }

  // One team render inside the camera's update; the primitive counts of the indexed draws
  // the device saw, in order.
  std::vector<RwUInt32> Render() {
    asDrawn.clear();
    EXPECT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
    PlatNullDeviceLogClear();
    EXPECT_EQ(RpTeamRender(pTeam), pTeam);
    std::vector<RwUInt32> auPrimitives;
    for (uint32_t i = 0; i < PlatNullDeviceLogCount(); ++i) {
      const S_PlatNullCall* p = PlatNullDeviceLogEntry(i);
      if (std::strcmp(p->pszName, "DrawIndexedPrimitive") == 0) auPrimitives.push_back(p->auArgs[4]);
    }
    RwCameraEndUpdate(pCamera);
    return auPrimitives;
  }

  bool bInited = false, bOpened = false, bStarted = false;
  RwCamera* pCamera = nullptr;
  RpMaterial* pMaterial = nullptr;
  RpTeam* pTeam = nullptr;
  RpTeamDictionary* pDictionary = nullptr;
  std::vector<RpAtomic*> apSources;
  std::vector<RwFrame*> apFrames;
  std::vector<RwTexture*> apTextures;
  std::vector<Drawn> asDrawn;
};
