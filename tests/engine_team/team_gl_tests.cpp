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
  if (!Start("gl")) GTEST_SKIP() << "no OpenGL device on this machine";
  const D3DCAPS8* pCaps = RwD3D8GetCaps();
  if (pCaps == nullptr || !(pCaps->StencilCaps & D3DSTENCILCAPS_REPLACE)) {
    GTEST_SKIP() << "no stencil buffer on this machine's OpenGL";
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

}  // namespace
