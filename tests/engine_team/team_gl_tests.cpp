// Team shadows drawn for real on the OpenGL device under SDL's offscreen driver: two shadows
// of one player overlap on a ground that faces the camera, and the stencil lets each pixel be
// darkened only once, by the shadow drawn first.

#include <cstdlib>

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/matfx/matfx.h"
#include "engine/plugin/skin2/skin2.h"
#include "engine/plugin/team/team_local.h"
#include "tests/engine_team/team_engine.h"
#include "tests/engine_world/world_pipe_fixture.h"
#include "tests/support/skip.h"

namespace {

constexpr RwInt32 kTeamGlNodeId = 100;

class TeamGlTest : public WorldPipeEngine {
 protected:
  bool AttachPlugins() override {
    return RtAnimInitialize() && RpHAnimPluginAttach() && RpSkinPluginAttach() && RpTeamPluginAttach() &&
           RpMatFXPluginAttach();
  }

  void TearDown() override {
    TeamTestDestroyModels(pTeam, pDictionary, apSources, apFrames);
    WorldPipeEngine::TearDown();
  }

  RwFrame* FrameAt(RwV3d sPos) {
    RwFrame* pFrame = RwFrameCreate();
    RwFrameTranslate(pFrame, &sPos, rwCOMBINEREPLACE);
    apFrames.push_back(pFrame);
    return pFrame;
  }

  // A rigid element on the player's one bone: a quad of half size h.
  RpAtomic* Element(RwReal h) {
    RpAtomic* pAtomic = RpAtomicCreate();
    RpGeometry* pGeometry = Quad(rpGEOMETRYPOSITIONS | rpGEOMETRYPRELIT, h);
    RpAtomicSetGeometry(pAtomic, pGeometry, 0);
    RpGeometryDestroy(pGeometry);
    RwFrame* pFrame = RwFrameCreate();
    RpHAnimFrameSetID(pFrame, kTeamGlNodeId);
    RpAtomicSetFrame(pAtomic, pFrame);
    apSources.push_back(pAtomic);
    return pAtomic;
  }

  // One player at (0, 0, 5) wearing a tiny body whose shadow geometry is a 4 x 4 quad, casting
  // onto the plane z = 10 from lights at the origin (strength 0.5) and at (-2.5, 0, 0)
  // (strength 0.25): the shadows are the quad moved to z = 10, the second 2.5 further along x.
  void Scene() {
    pCamera = TeamTestCamera();
    pDictionary = RpTeamDictionaryCreate(1);
    RpTeamDictionarySetElement(pDictionary, Element(0.01f), rpTEAMELEMENTRIGID, 0);
    RpTeamDictionarySetLODElement(pDictionary, Element(2.0f), rpTEAMELEMENTRIGID, rpTEAMELEMENTSHADOW2, 0);
    pTeam = RpTeamCreate(1, 1);
    RpTeamSetDictionary(pTeam, pDictionary);
    RpTeamPlayer* pPlayer = RpTeamGetPlayer(pTeam, 0);
    const RwInt32 iId = kTeamGlNodeId;
    RpHAnimHierarchy* pHierarchy = RpHAnimHierarchyCreate(1, nullptr, const_cast<RwInt32*>(&iId), 0,
                                                          sizeof(RpHAnimStdKeyFrame));
    RwFrame* pRoot = RwFrameCreate();
    const RwV3d sRoot = {0, 0, 5};
    RwFrameTranslate(pRoot, &sRoot, rwCOMBINEREPLACE);
    RpHAnimFrameSetHierarchy(pRoot, pHierarchy);
    pHierarchy->frame = pRoot;
    RwMatrixSetIdentity(&pHierarchy->matrices[0]);
    pHierarchy->matrices[0].pos = sRoot;
    pHierarchy->matrices[0].flags = rwMATRIXTYPEORTHONORMAL;
    RpTeamPlayerSetHierarchyFrame(pPlayer, pRoot);
    *RpTeamPlayerGetBoundingSphere(pPlayer) = {{0, 0, 0}, 1.0f};
    RpTeamPlayerSetElement(pPlayer, 0, 0);
    RpTeamPlayerSetActivity(pPlayer, TRUE);
    RpTeamPlayerSetShadowActivity(pPlayer, TRUE);
    // The ground's up axis faces the camera.
    RwFrame* pGround = FrameAt({0, 0, 0});
    const RwV3d sAxis = {1, 0, 0};
    const RwV3d sGround = {0, 0, 10};
    RwFrameRotate(pGround, &sAxis, 90.0f, rwCOMBINEREPLACE);
    RwFrameTranslate(pGround, &sGround, rwCOMBINEPOSTCONCAT);
    sShadows = {{FrameAt({0, 0, 0}), FrameAt({-2.5f, 0, 0}), nullptr, nullptr}, {0.5f, 0.25f, 0, 0}, pGround, 2,
                rpTEAMELEMENTSHADOW2};
    RpTeamSetShadows(pTeam, &sShadows);
    RwFrameSyncDirty();
    ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  }

  // One frame cleared to grey (the clear with the depth buffer empties the stencil too).
  void DrawTeamFrame(bool bDepthWrites) {
    ASSERT_EQ(RwCameraBeginUpdate(pCamera), pCamera);
    const RwRGBA sClear = {200, 200, 200, 255};
    RwCameraClear(pCamera, const_cast<RwRGBA*>(&sClear), rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    RwD3D8SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    RwD3D8SetRenderState(D3DRS_ZWRITEENABLE, bDepthWrites ? TRUE : FALSE);
    RpTeamRender(pTeam);
    RwCameraEndUpdate(pCamera);
  }

  static int Grey(uint32_t uPixel) { return static_cast<int>(uPixel & 0xFF); }

  RpTeam* pTeam = nullptr;
  RpTeamDictionary* pDictionary = nullptr;
  RpTeamShadows sShadows = {};
  std::vector<RpAtomic*> apSources;
  std::vector<RwFrame*> apFrames;
};

TEST_F(TeamGlTest, OverlappingShadowsDarkenOnceAtTheFirstStrength) {
  if (!Start("gl")) TV_SKIP_WITHOUT("an OpenGL device");
  const D3DCAPS8* pCaps = RwD3D8GetCaps();
  if (pCaps == nullptr || !(pCaps->StencilCaps & D3DSTENCILCAPS_REPLACE)) {
    TV_SKIP_WITHOUT("a stencil buffer in its OpenGL");
  }
  Scene();
  // 32 pixels per unit across at depth 10; row 216 is one unit off the middle (either way
  // inside both shadows), clear of the tiny body at the centre.
  constexpr uint32_t kRow = 216;
  // Grey 200 x 128 / 255 under the first shadow, 200 x 191 / 255 under the second alone.
  constexpr int kFirst = 100, kSecond = 150, kClear = 200;
  // With depth writes the first shadow's depth alone turns the second away where they meet;
  // without them only the stencil does. The later frames show that the clear resets it.
  for (int iFrame = 0; iFrame < 3; ++iFrame) {
    DrawTeamFrame(iFrame == 0);
    EXPECT_NEAR(Grey(PixelAt(320, kRow)), kFirst, 4) << "frame " << iFrame << ": first shadow alone";
    // At 1.25 units either side: on one side the overlap, on the other the first shadow alone;
    // both darkened once, by the first.
    EXPECT_NEAR(Grey(PixelAt(280, kRow)), kFirst, 4) << "frame " << iFrame;
    EXPECT_NEAR(Grey(PixelAt(360, kRow)), kFirst, 4) << "frame " << iFrame;
    // At 3.5 units: the second shadow alone on one side, nothing on the other.
    const int iLeft = Grey(PixelAt(208, kRow));
    const int iRight = Grey(PixelAt(432, kRow));
    EXPECT_NEAR(std::min(iLeft, iRight), kSecond, 4) << "frame " << iFrame;
    EXPECT_NEAR(std::max(iLeft, iRight), kClear, 4) << "frame " << iFrame;
    EXPECT_NEAR(Grey(PixelAt(100, kRow)), kClear, 4) << "outside both";
  }
}

// A skinned leg in a mid-stride pose, lit and textured, drawn once with the device's programs
// (skinned on the graphics card) and once with them switched off (skinned on the processor):
// the pictures and the planar shadows match.
class TeamSkinGlTest : public TeamGlTest {
 protected:
  void TearDown() override {
    TeamGlTest::TearDown();
    unsetenv(kPlatDeviceEnvShaders);
  }

  // The engine torn down as far as the fixture took it, ready for another start.
  void StopEngine() {
    TeamGlTest::TearDown();
    pTeam = nullptr;
    pDictionary = nullptr;
    apSources.clear();
    apFrames.clear();
    apClumps.clear();
    apLights.clear();
    apWorlds.clear();
    pCamera = nullptr;
    pMaterial = nullptr;
    bStarted = bOpened = bInited = false;
    pWindow = nullptr;
    WorldPipeEngine::SetUp();
  }

  RwTexture* Checker() {
    RwImage* pImage = RwImageCreate(8, 8, 32);
    RwImageAllocatePixels(pImage);
    for (RwInt32 y = 0; y < 8; ++y) {
      for (RwInt32 x = 0; x < 8; ++x) {
        RwUInt8* p = pImage->pPixels + y * pImage->iStride + 4 * x;
        const bool bLight = ((x / 2) + (y / 2)) % 2 == 0;
        p[0] = bLight ? 240 : 40;
        p[1] = bLight ? 200 : 90;
        p[2] = bLight ? 160 : 30;
        p[3] = 255;
      }
    }
    RwRaster* pRaster = RwRasterCreate(8, 8, 32, (RwInt32)rwRASTERTYPETEXTURE | rwRASTERFORMAT888);
    RwRasterSetFromImage(pRaster, pImage);
    RwImageDestroy(pImage);
    RwTexture* pTexture = RwTextureCreate(pRaster);
    RwTextureSetFilterMode(pTexture, rwFILTERNEAREST);
    return pTexture;
  }

  // A strip 0.8 wide from y = 1 down to y = -2 in bind space: bone 0 above y = -0.5, bone 1
  // below -1.5, blended between; bone 1's bind pose sits at y = -1.
  RpAtomic* Leg(RwTexture* pTexture) {
    constexpr RwInt32 kRows = 13;
    const RwInt32 iVertices = 2 * kRows, iTriangles = 2 * (kRows - 1);
    RpGeometry* pGeometry = RpGeometryCreate(iVertices, iTriangles,
                                             rpGEOMETRYPOSITIONS | rpGEOMETRYNORMALS | rpGEOMETRYTEXTURED |
                                                 rpGEOMETRYLIGHT | rpGEOMETRYMODULATEMATERIALCOLOR);
    RpMaterial* pLegMaterial = RpMaterialCreate();
    RpMaterialSetTexture(pLegMaterial, pTexture);
    const RwRGBA sColour = {230, 255, 200, 255};
    RpMaterialSetColor(pLegMaterial, &sColour);
    const RwSurfaceProperties sProps = {1.0f, 0.0f, 1.0f};
    RpMaterialSetSurfaceProperties(pLegMaterial, &sProps);
    std::vector<RwMatrixWeights> asWeights(iVertices);
    std::vector<RwUInt32> auBones(iVertices);
    for (RwInt32 r = 0; r < kRows; ++r) {
      const RwReal y = 1.0f - 0.25f * static_cast<RwReal>(r);
      RwReal w = (y + 1.5f) / 1.0f;  // 1 at -0.5, 0 at -1.5
      w = w > 1.0f ? 1.0f : w < 0.0f ? 0.0f : w;
      for (RwInt32 c = 0; c < 2; ++c) {
        const RwInt32 v = 2 * r + c;
        pGeometry->pMorphTargets[0].pVerts[v] = {c ? 0.4f : -0.4f, y, 0};
        pGeometry->pMorphTargets[0].pNormals[v] = {c ? 0.3f : -0.3f, 0, -0.954f};
        pGeometry->apTexCoords[0][v] = {static_cast<RwReal>(c), static_cast<RwReal>(r) / (kRows - 1)};
        asWeights[v] = w >= 0.5f ? RwMatrixWeights{w, 1 - w, 0, 0} : RwMatrixWeights{1 - w, w, 0, 0};
        auBones[v] = w >= 0.5f ? (0u | 1u << 8) : (1u | 0u << 8);
      }
    }
    for (RwInt32 t = 0; t < iTriangles; ++t) {
      const RwInt32 r = t / 2;
      RpTriangle* pTriangle = &RpGeometryGetTriangles(pGeometry)[t];
      if (t % 2 == 0) {
        RpGeometryTriangleSetVertexIndices(pGeometry, pTriangle, 2 * r, 2 * r + 1, 2 * r + 2);
      } else {
        RpGeometryTriangleSetVertexIndices(pGeometry, pTriangle, 2 * r + 1, 2 * r + 3, 2 * r + 2);
      }
      RpGeometryTriangleSetMaterial(pGeometry, pTriangle, pLegMaterial);
    }
    RpMaterialDestroy(pLegMaterial);
    RwMatrix asInverse[2];
    RwMatrixSetIdentity(&asInverse[0]);
    RwMatrixSetIdentity(&asInverse[1]);
    asInverse[1].pos = {0, 1.0f, 0};
    RpSkinGeometrySetSkin(pGeometry, RpSkinCreate(iVertices, 2, asWeights.data(), auBones.data(), asInverse));
    RwSphere sSphere;
    RpMorphTargetCalcBoundingSphere(&pGeometry->pMorphTargets[0], &sSphere);
    RpMorphTargetSetBoundingSphere(&pGeometry->pMorphTargets[0], &sSphere);
    RpGeometryUnlock(pGeometry);
    RpAtomic* pAtomic = RpAtomicCreate();
    RpAtomicSetGeometry(pAtomic, pGeometry, 0);
    RpGeometryDestroy(pGeometry);
    RpAtomicSetFrame(pAtomic, RwFrameCreate());
    apSources.push_back(pAtomic);
    return pAtomic;
  }

  // The leg at (0, 0, 8) with the hip turned 20 degrees and the knee bent 45 degrees more,
  // lit from the upper left, its shadow cast onto the plane z = 10 behind it.
  void LegScene(RwTexture* pTexture) {
    pCamera = TeamTestCamera();
    pDictionary = RpTeamDictionaryCreate(1);
    RpAtomic* pLeg = Leg(pTexture);
    RpTeamDictionarySetElement(pDictionary, pLeg, rpTEAMELEMENTSKINNED, 0);
    RpTeamDictionarySetLODElement(pDictionary, pLeg, rpTEAMELEMENTSKINNED, rpTEAMELEMENTSHADOW2, 0);
    pTeam = RpTeamCreate(1, 1);
    RpTeamSetDictionary(pTeam, pDictionary);
    RpTeamPlayer* pPlayer = RpTeamGetPlayer(pTeam, 0);
    const RwInt32 aiIds[2] = {kTeamGlNodeId, kTeamGlNodeId + 1};
    RpHAnimHierarchy* pHierarchy = RpHAnimHierarchyCreate(2, nullptr, const_cast<RwInt32*>(aiIds), 0,
                                                          sizeof(RpHAnimStdKeyFrame));
    RwFrame* pRoot = RwFrameCreate();
    const RwV3d sRoot = {0, 0, 8};
    RwFrameTranslate(pRoot, &sRoot, rwCOMBINEREPLACE);
    RpHAnimFrameSetHierarchy(pRoot, pHierarchy);
    pHierarchy->frame = pRoot;
    apFrames.push_back(pRoot);
    const RwV3d sZ = {0, 0, 1};
    RwMatrix* pHip = &pHierarchy->matrices[0];
    RwMatrixRotate(pHip, &sZ, 20.0f, rwCOMBINEREPLACE);
    RwMatrixTranslate(pHip, &sRoot, rwCOMBINEPOSTCONCAT);
    RwMatrix* pKnee = &pHierarchy->matrices[1];
    const RwV3d sKnee = {0, -1.0f, 0};
    RwMatrixRotate(pKnee, &sZ, -45.0f, rwCOMBINEREPLACE);
    RwMatrixTranslate(pKnee, &sKnee, rwCOMBINEPOSTCONCAT);
    RwMatrixTransform(pKnee, pHip, rwCOMBINEPOSTCONCAT);
    RpTeamPlayerSetHierarchyFrame(pPlayer, pRoot);
    *RpTeamPlayerGetBoundingSphere(pPlayer) = {{0, -0.5f, 0}, 2.0f};
    RpTeamPlayerSetElement(pPlayer, 0, 0);
    RpTeamPlayerSetActivity(pPlayer, TRUE);
    RpTeamPlayerSetShadowActivity(pPlayer, TRUE);
    RpLight* pSun = RpLightCreate(rpLIGHTDIRECTIONAL);
    const RwRGBAReal sSun = {0.8f, 0.8f, 0.7f, 1.0f};
    RpLightSetColor(pSun, &sSun);
    RwFrame* pSunFrame = RwFrameCreate();
    const RwV3d sY = {0, 1, 0}, sX = {1, 0, 0};
    RwFrameRotate(pSunFrame, &sY, -30.0f, rwCOMBINEREPLACE);
    RwFrameRotate(pSunFrame, &sX, 30.0f, rwCOMBINEPOSTCONCAT);
    RpLightSetFrame(pSun, pSunFrame);
    RpLight* pSky = RpLightCreate(rpLIGHTAMBIENT);
    const RwRGBAReal sSky = {0.3f, 0.3f, 0.35f, 1.0f};
    RpLightSetColor(pSky, &sSky);
    apLights.push_back(pSun);
    apLights.push_back(pSky);
    RpTeamSetLights(pTeam, pSun, pSky);
    RwFrame* pGround = FrameAt({0, 0, 0});
    const RwV3d sGround = {0, 0, 10};
    RwFrameRotate(pGround, &sX, 90.0f, rwCOMBINEREPLACE);
    RwFrameTranslate(pGround, &sGround, rwCOMBINEPOSTCONCAT);
    sShadows = {{FrameAt({3.0f, 0, 0}), nullptr, nullptr, nullptr}, {0.5f, 0, 0, 0}, pGround, 1,
                rpTEAMELEMENTSHADOW2};
    RpTeamSetShadows(pTeam, &sShadows);
    RwFrameSyncDirty();
    ASSERT_EQ(RpTeamUnlock(pTeam), pTeam);
  }

  // The frame drawn with or without the device's programs; false when the machine has no
  // OpenGL device.
  bool LegFrame(bool bPrograms, std::vector<uint32_t>* pauPixels, bool* pbShaderPath) {
    setenv(kPlatDeviceEnvShaders, bPrograms ? "1" : "0", 1);
    if (!Start("gl")) return false;
    RwTexture* pTexture = Checker();
    LegScene(pTexture);
    // The fixed-function lights take the ambient colour the world's lights summed (in a match
    // the team's ambient light is the world's); the programs take the team's.
    RwD3D8SetAmbientLightSum(0.3f, 0.3f, 0.35f);
    DrawTeamFrame(true);
    *pbShaderPath = TeamSkinVertexShaderPathInUse() != FALSE;
    pauPixels->resize(640 * 480);
    for (uint32_t y = 0; y < 480; ++y) {
      for (uint32_t x = 0; x < 640; ++x) (*pauPixels)[y * 640 + x] = PixelAt(x, y) & 0xFFFFFF;
    }
    RwTextureDestroy(pTexture);  // the material keeps its own reference
    StopEngine();
    return true;
  }
};

TEST_F(TeamSkinGlTest, SkinnedOnTheGraphicsCardDrawsWhatTheProcessorDraws) {
  std::vector<uint32_t> auPrograms, auPasses;
  bool bShaderPath = false, bProcessorPath = true;
  if (!LegFrame(true, &auPrograms, &bShaderPath)) TV_SKIP_WITHOUT("an OpenGL device");
  ASSERT_TRUE(LegFrame(false, &auPasses, &bProcessorPath));
  EXPECT_TRUE(bShaderPath) << "the device's programs skin the leg";
  EXPECT_FALSE(bProcessorPath) << "without them the processor does";
  double fSum = 0;
  uint32_t uLeg = 0, uShadowA = 0, uShadowB = 0, uShadowBoth = 0;
  for (size_t i = 0; i < auPrograms.size(); ++i) {
    const uint32_t a = auPrograms[i], b = auPasses[i];
    for (int k = 0; k < 24; k += 8) fSum += std::abs(static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF));
    const bool bClearA = a == 0xC8C8C8u;
    uLeg += !bClearA;
    // The shadow: the grey darkened to 100.
    const bool bShadowA = (a & 0xFF) == 100 && ((a >> 8) & 0xFF) == 100;
    const bool bShadowB = (b & 0xFF) == 100 && ((b >> 8) & 0xFF) == 100;
    uShadowA += bShadowA;
    uShadowB += bShadowB;
    uShadowBoth += bShadowA && bShadowB;
  }
  EXPECT_GT(uLeg, 5000u) << "the leg and its shadow cover part of the frame";
  EXPECT_LT(fSum / (3.0 * auPrograms.size()), 1.0) << "mean difference per channel";
  EXPECT_GT(uShadowA, 2000u);
  EXPECT_LE(uShadowA - uShadowBoth, uShadowA / 50) << "the shadows cover the same pixels";
  EXPECT_LE(uShadowB - uShadowBoth, uShadowB / 50);
  // Probes down the leg, at the thigh, the knee and the shin.
  const uint32_t auProbe[][2] = {{330, 220}, {330, 240}, {330, 300}, {330, 320}};
  for (const auto& p : auProbe) {
    const uint32_t a = auPrograms[p[1] * 640 + p[0]], b = auPasses[p[1] * 640 + p[0]];
    for (int k = 0; k < 24; k += 8) {
      EXPECT_NEAR(static_cast<int>((a >> k) & 0xFF), static_cast<int>((b >> k) & 0xFF), 6)
          << "probe " << p[0] << ", " << p[1] << " channel " << k / 8;
    }
  }
  // Mid-way across the leg the sideways lean of the normals cancels: lit by the ambient 0.3
  // and 0.8 of the sun at 0.72, the dark texels' green (90) shows about 78 and the light
  // ones' (200) about 174.
  for (uint32_t y : {220u, 240u, 300u, 320u}) {
    const int iGreen = static_cast<int>((auPrograms[y * 640 + 330] >> 8) & 0xFF);
    const bool bDark = iGreen < 120;
    EXPECT_GE(iGreen, bDark ? 70 : 158) << "row " << y;
    EXPECT_LE(iGreen, bDark ? 88 : 191) << "row " << y;
  }
}

}  // namespace
