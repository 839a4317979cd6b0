// The crowd's clock and update on the null device: the animation frames of the sections,
// the texture reaching every material, culling by the world box, the rows' texture matrix
// and the states put back afterwards.

#include <cmath>
#include <set>

#include "tests/engine_crowd/crowd_fixture.h"

namespace {

using CrowdClockTest = CrowdEngine;

TEST_F(CrowdClockTest, TheClockWrapsOnlyBeyondTheDuration) {
  RpCrowd* pCrowd = Crowd(Param(Block(0.1f, 0.5f, 1.0f)));
  ASSERT_NE(pCrowd, nullptr);
  EXPECT_EQ(RpCrowdGetCurrentAnimTime(pCrowd), 0.0f);
  EXPECT_EQ(RpCrowdGetCurrentAnim(pCrowd), 0);
  struct Step {
    RwReal fStep, fAfter;
  } const aSteps[] = {{0.25f, 0.25f}, {0.75f, 1.0f}, {0.5f, 0.5f}, {2.25f, 0.75f}, {1.0e30f, 0.0f}};
  for (const Step& s : aSteps) {
    RpCrowdAddAnimTime(pCrowd, s.fStep);
    EXPECT_NEAR(RpCrowdGetCurrentAnimTime(pCrowd), s.fAfter, 1e-6f) << s.fStep;
  }
  // An animation of no duration cannot be wrapped into: the clock stays at 0 at once.
  asAnimations[1].sAnimation.fDuration = 0.0f;
  RpCrowdSetCurrentAnim(pCrowd, 1);
  RpCrowdSetCurrentAnimTime(pCrowd, 0.5f);
  RpCrowdAddAnimTime(pCrowd, 3.0f);
  EXPECT_EQ(RpCrowdGetCurrentAnimTime(pCrowd), 0.0f);
  asAnimations[1].sAnimation.fDuration = -1.0f;
  RpCrowdAddAnimTime(pCrowd, 3.0f);
  EXPECT_EQ(RpCrowdGetCurrentAnimTime(pCrowd), 0.0f);
}

using CrowdUpdateTest = CrowdEngine;

TEST_F(CrowdUpdateTest, SectionsShowTheirFramesAndEveryMaterialTheCurrentTexture) {
  RpCrowd* pCrowd = Crowd(Param(Block(0.0f, 1.0f, 1.0f, {-1.0f, -1.0f, 20.0f}), 40, 8, 8));
  ASSERT_NE(pCrowd, nullptr);
  Fill(&asAnimations[1], 1.0f, {0, 1, 2, 3, 4, 5, 6, 7});
  RpCrowdSetCurrentAnim(pCrowd, 1);
  Update(pCrowd);
  const RpCrowdEngineBlock* pBlock = CrowdEngineBlock();
  ASSERT_NE(pBlock, nullptr);
  for (RwUInt32 m = 0; m < rpCROWDMATERIALS; ++m) {
    EXPECT_EQ(pBlock->aiRows[m], static_cast<RwInt32>(m / 4 / 2)) << m;
    EXPECT_EQ(RpMaterialGetTexture(pCrowd->sSections.ppMaterials[m]), apParamTextures[0]);
  }
  EXPECT_EQ(pBlock->uNumRows, 8u);
  // A new texture and a later time reach every material at the next update, not before.
  RpCrowdSetCurrentTexture(pCrowd, 1);
  RpCrowdAddAnimTime(pCrowd, 0.5f);
  EXPECT_EQ(RpMaterialGetTexture(pCrowd->sSections.ppMaterials[7]), apParamTextures[0]);
  Update(pCrowd);
  for (RwUInt32 m = 0; m < rpCROWDMATERIALS; ++m) {
    EXPECT_EQ(RpMaterialGetTexture(pCrowd->sSections.ppMaterials[m]), apParamTextures[1]) << m;
    EXPECT_EQ(pBlock->aiRows[m], static_cast<RwInt32>((4 + m / 4 / 2) % 8)) << m;
  }
  // The time of the whole duration is not wrapped: the base is 8 and every section wraps once.
  RpCrowdSetCurrentAnimTime(pCrowd, 1.0f);
  Update(pCrowd);
  EXPECT_EQ(pBlock->aiRows[0], 0);
  EXPECT_EQ(pBlock->aiRows[63], 7);
}

TEST_F(CrowdUpdateTest, BoxBehindAPlaneDrawsNothingAndOneCrossingDrawsWithClipping) {
  struct Case {
    const char* pszName;
    RwV3d vAt;
    int iClipping;  // -1: nothing drawn
  } const aCases[] = {
      {"inside", {-1.0f, -1.0f, 20.0f}, 0},
      {"crossing the left side", {-21.0f, -1.0f, 20.0f}, 1},
      {"crossing the top", {-1.0f, 19.0f, 20.0f}, 1},
      {"beyond the left side", {-30.0f, -1.0f, 20.0f}, -1},
      {"behind the camera", {-1.0f, -1.0f, -20.0f}, -1},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pszName);
    RpCrowd* pCrowd = Crowd(Param(Block(0.0f, 1.0f, 1.0f, c.vAt), 10));
    ASSERT_NE(pCrowd, nullptr);
    const std::vector<S_PlatNullCall> as = Update(pCrowd);
    if (c.iClipping < 0) {
      EXPECT_EQ(Count(as, "DrawIndexedPrimitive"), 0);
      EXPECT_EQ(CrowdBoxVisibility(pCamera, &pCrowd->sSections.sWorldBox), rpCROWDOUTSIDE);
    } else {
      // Inside, every mesh is drawn; crossing, every mesh with a seat run in the picture.
      const RpMesh* psMeshes = RpMeshHeaderGetMeshes(Seats(pCrowd)->pMesh);
      int iExpected = 0;
      for (RwUInt32 m = 0; m < Seats(pCrowd)->pMesh->uNumMeshes; ++m) {
        RwInt32 iMaterial = 0;
        while (pCrowd->sSections.ppMaterials[iMaterial] != psMeshes[m].pMaterial) ++iMaterial;
        RwUInt32 uFirst = 0, uCount = 0;
        CrowdVisibleTriangles(pCrowd, iMaterial, pCamera, psMeshes[m].uNumIndices, &uFirst, &uCount);
        iExpected += c.iClipping == 0 || uCount > 0;
      }
      EXPECT_GT(iExpected, 0);
      EXPECT_EQ(Count(as, "DrawIndexedPrimitive"), iExpected);
      RwUInt32 uClipping = 99;
      RwD3D8GetRenderState(D3DRS_CLIPPING, &uClipping);
      EXPECT_EQ(uClipping, static_cast<RwUInt32>(c.iClipping));
    }
    Destroy(pCrowd);
  }
}

TEST_F(CrowdUpdateTest, EachRowPicksItsBandOfTheTextureOnce) {
  // Four texture rows, every section on row 2: v from [0, 1] to [0.5, 0.75].
  RpCrowd* pCrowd = Crowd(Param(Block(0.0f, 1.0f, 1.0f), 40, 8, 4));
  ASSERT_NE(pCrowd, nullptr);
  Fill(&asAnimations[0], 1.0f, {2, 2, 2, 2, 2});
  RwD3D8SetRenderState(D3DRS_ALPHAREF, 7);
  std::vector<S_PlatNullCall> as = Update(pCrowd);
  D3DMATRIX m;
  RwD3D8GetTransform(D3DTS_TEXTURE0, &m);
  for (RwReal v : {0.0f, 1.0f}) {
    const RwReal fMapped = v * m.m[1][1] + m.m[2][1];
    EXPECT_FLOAT_EQ(fMapped, v == 0.0f ? 0.5f : 0.75f);
  }
  EXPECT_EQ(m.m[0][0], 1.0f);
  EXPECT_EQ(m.m[2][0], 0.0f);
  // Put back afterwards.
  RwUInt32 uValue = 0;
  RwD3D8GetRenderState(D3DRS_ALPHAREF, &uValue);
  EXPECT_EQ(uValue, 7u);
  RwD3D8GetRenderState(D3DRS_ALPHABLENDENABLE, &uValue);
  EXPECT_EQ(uValue, 1u);
  EXPECT_TRUE(RwD3D8RenderStateIsVertexAlphaEnable());
  RwD3D8GetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, &uValue);
  EXPECT_EQ(uValue, static_cast<RwUInt32>(D3DTTFF_DISABLE));

  // Rows 0 to 7 over the sections: the meshes are drawn row by row, the matrix set once a row.
  Fill(&asAnimations[0], 1.0f, {0, 1, 2, 3, 4, 5, 6, 7});
  as = Update(pCrowd);
  std::set<RwInt32> aiRows;
  const RpCrowdEngineBlock* pBlock = CrowdEngineBlock();
  const RpMesh* psMeshes = RpMeshHeaderGetMeshes(Seats(pCrowd)->pMesh);
  for (RwUInt32 i = 0; i < Seats(pCrowd)->pMesh->uNumMeshes; ++i) {
    for (RwUInt32 k = 0; k < rpCROWDMATERIALS; ++k) {
      if (pCrowd->sSections.ppMaterials[k] == psMeshes[i].pMaterial) aiRows.insert(pBlock->aiRows[k]);
    }
  }
  int iMatrices = 0;
  for (const S_PlatNullCall& s : as) {
    iMatrices += std::strcmp(s.pszName, "SetTransform") == 0 && s.auArgs[0] == D3DTS_TEXTURE0;
  }
  EXPECT_GE(aiRows.size(), 2u);
  EXPECT_EQ(iMatrices, static_cast<int>(aiRows.size()));
}

TEST_F(CrowdUpdateTest, SeatsWithVertexAlphaAreBlendedBySourceAlpha) {
  const RwRGBA sHalf = {255, 255, 255, 128};
  RpAtomic* pStand = Stand({{{0, 2, 0}, 0.0f, 0.0f, sHalf}, {{2, 2, 0}, 1.0f, 0.0f, sHalf},
                            {{2, 0, 0}, 1.0f, 1.0f, sHalf}, {{0, 0, 0}, 0.0f, 1.0f, sHalf}},
                           {{0, 1, 2}, {0, 2, 3}}, {-1.0f, -1.0f, 20.0f});
  RpCrowd* pCrowd = Crowd(Param(pStand, 10));
  ASSERT_NE(pCrowd, nullptr);
  ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
  RwD3D8RenderStateSrcBlend(D3DBLEND_ONE);
  RwD3D8RenderStateDestBlend(D3DBLEND_ZERO);
  RwCameraEndUpdate(pCamera);
  EXPECT_GT(Count(Update(pCrowd), "DrawIndexedPrimitive"), 0);
  EXPECT_EQ(RwD3D8GetEngineRenderState()->iSrcBlend, static_cast<RwInt32>(D3DBLEND_SRCALPHA));
  EXPECT_EQ(RwD3D8GetEngineRenderState()->iDestBlend, static_cast<RwInt32>(D3DBLEND_INVSRCALPHA));
}

TEST_F(CrowdUpdateTest, TheCrowdDrawsOnlyAsTheCurrentCrowdOfTheEngine) {
  RpCrowd* pCrowd = Crowd(Param(Block(0.0f, 1.0f, 1.0f), 10));
  ASSERT_NE(pCrowd, nullptr);
  // Drawn outside its update (no current crowd), the atomic shows nothing.
  ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
  PlatNullDeviceLogClear();
  RpAtomicRender(pCrowd->sSections.pAtomic);
  EXPECT_EQ(PlatNullDeviceLogFind("DrawIndexedPrimitive", 0), -1);
  RwCameraEndUpdate(pCamera);
  // A destroyed crowd is no longer the current one.
  Update(pCrowd);
  EXPECT_EQ(CrowdEngineBlock()->pCurrent, pCrowd);
  Destroy(pCrowd);
  EXPECT_EQ(CrowdEngineBlock()->pCurrent, nullptr);
}

TEST_F(CrowdUpdateTest, SeatRunsOutsideThePictureAtEitherEndOfAMeshAreLeftOut) {
  // A hundred stand quads side by side from x = -100 to 100, 20 units ahead: the camera
  // sees x from -20 to 20 there, so most seats of every mesh lie outside its picture.
  std::vector<StandCorner> asCorners;
  std::vector<std::array<int, 3>> aTriangles;
  const RwRGBA sGrey = {128, 128, 128, 255};
  for (int q = 0; q < 100; ++q) {
    const RwReal x = -100.0f + 2.0f * static_cast<RwReal>(q);
    const int k = static_cast<int>(asCorners.size());
    asCorners.push_back({{x, 2, 0}, 0, 0, sGrey});
    asCorners.push_back({{x + 2, 2, 0}, 1, 0, sGrey});
    asCorners.push_back({{x + 2, 0, 0}, 1, 1, sGrey});
    asCorners.push_back({{x, 0, 0}, 0, 1, sGrey});
    aTriangles.push_back({k, k + 1, k + 2});
    aTriangles.push_back({k, k + 2, k + 3});
  }
  struct Case {
    const char* pszName;
    RwV3d vAt;
    bool bSomeLeftOut;
  } const aCases[] = {{"across the picture", {0.0f, -1.0f, 20.0f}, true},
                      {"off to the right", {90.0f, -1.0f, 20.0f}, true},
                      {"beyond the far plane", {0.0f, -1.0f, 80.0f}, false}};
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pszName);
    RpCrowd* pCrowd = Crowd(Param(Stand(asCorners, aTriangles, c.vAt), 40));
    ASSERT_NE(pCrowd, nullptr);
    ASSERT_NE(pCrowd->sSections.psRuns, nullptr);
    const RpGeometry* pSeats = Seats(pCrowd);
    const RwV3d* pvSeats = pSeats->pMorphTargets[0].pVerts;
    const RpMesh* psMeshes = RpMeshHeaderGetMeshes(pSeats->pMesh);
    RwUInt32 uAll = 0, uKept = 0;
    for (RwUInt32 m = 0; m < pSeats->pMesh->uNumMeshes; ++m) {
      const RpMesh& sMesh = psMeshes[m];
      RwInt32 iMaterial = 0;
      while (pCrowd->sSections.ppMaterials[iMaterial] != sMesh.pMaterial) ++iMaterial;
      RwUInt32 uFirst = 0, uCount = 0;
      CrowdVisibleTriangles(pCrowd, iMaterial, pCamera, sMesh.uNumIndices, &uFirst, &uCount);
      uAll += sMesh.uNumIndices / 3;
      uKept += uCount;
      ASSERT_LE(uFirst + uCount, sMesh.uNumIndices / 3);
      // Every triangle with a corner in the picture (the camera's window at its depth,
      // a little widened) is among those kept.
      for (RwUInt32 t = 0; t < sMesh.uNumIndices / 3; ++t) {
        bool bSeen = false;
        for (int j = 0; j < 3; ++j) {
          const RwV3d& v = pvSeats[sMesh.puIndices[3 * t + j]];
          const RwReal x = v.x + c.vAt.x, y = v.y + c.vAt.y, z = v.z + c.vAt.z;
          bSeen = bSeen || (std::fabs(x) <= z + 0.5f && std::fabs(y) <= z + 0.5f && z <= 50.5f);
        }
        if (bSeen) {
          EXPECT_TRUE(t >= uFirst && t < uFirst + uCount) << "mesh " << m << " triangle " << t;
        }
      }
    }
    if (c.bSomeLeftOut) {
      EXPECT_LT(uKept, uAll / 2);
    } else {
      EXPECT_EQ(uKept, 0u);
    }
    // The draws take exactly the triangles kept, one draw a mesh that keeps any.
    const std::vector<S_PlatNullCall> as = Update(pCrowd);
    RwUInt32 uDrawn = 0;
    for (const S_PlatNullCall& s : as) {
      if (std::strcmp(s.pszName, "DrawIndexedPrimitive") == 0) uDrawn += s.auArgs[4];
    }
    EXPECT_EQ(uDrawn, uKept);
    Destroy(pCrowd);
  }
}

}  // namespace
