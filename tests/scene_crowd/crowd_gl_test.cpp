// The default venue's crowd drawn for real on the OpenGL device under SDL's offscreen driver:
// seen from the middle of the ground, the stand shows figures of many colours with the
// background through the gaps the texture's mask leaves.
#include <set>

#include "tests/datagen_props/props_pack.h"
#include "tests/scene_crowd/crowd_scene.h"
#include "tests/support/skip.h"

namespace {

class CrowdGlTest : public CrowdSceneTest {
 protected:
  void TearDown() override {
    if (bFiles) props_pack::Restore();
    CrowdSceneTest::TearDown();
  }
  bool bFiles = false;
};

TEST_F(CrowdGlTest, TheStandsShowFiguresWithGapsBetweenThem) {
  if (!Start("gl")) TV_SKIP_WITHOUT("an OpenGL device");
  RwImageRegisterImageFormat("png", RtPNGImageRead, nullptr);
  props_pack::Install();
  bFiles = true;
  Match(1, 2, 3, 20);
  ASSERT_EQ(LoadCrowd(psEngine.get(), 1), 1);
  RpCrowd* pCrowd = SceneCrowd();
  ASSERT_NE(pCrowd, nullptr);

  // Aim from the middle of the ground at the middle of the first seat's row of figures.
  RpAtomic* pAtomic = pCrowd->sSections.pAtomic;
  const RpGeometry* pSeats = RpAtomicGetGeometry(pAtomic);
  RwV3d avSeat[4];
  RwV3dTransformPoints(avSeat, pSeats->pMorphTargets[0].pVerts, 4, RwFrameGetLTM(RpAtomicGetFrame(pAtomic)));
  const RwV3d vTarget = {(avSeat[0].x + avSeat[3].x) * 0.5f, (avSeat[0].y + avSeat[3].y) * 0.5f,
                         (avSeat[0].z + avSeat[3].z) * 0.5f};
  const RwV3d vEye = {0.0f, vTarget.y, 0.0f};
  RwV3d vAt = {vTarget.x - vEye.x, 0.0f, vTarget.z - vEye.z};
  RwV3dNormalize(&vAt, &vAt);
  const RwV3d vUp = {0.0f, 1.0f, 0.0f};
  RwV3d vRight;
  RwV3dCrossProduct(&vRight, &vUp, &vAt);
  RwCamera* pMain = CameraIn(World(0));
  RwFrame* pFrame = RwCameraGetFrame(pMain);
  RwMatrix* pm = RwFrameGetMatrix(pFrame);
  pm->right = vRight;
  pm->up = vUp;
  pm->at = vAt;
  pm->pos = vEye;
  RwMatrixUpdate(pm);
  RwFrameUpdateObjects(pFrame);
  const RwV2d sWindow = {0.08f, 0.06f};
  RwCameraSetViewWindow(pMain, &sWindow);
  RwCameraSetNearClipPlane(pMain, 0.5f);

  ASSERT_EQ(RwCameraBeginUpdate(pMain), pMain);
  const RwRGBA sClear = {0, 0, 128, 255};
  RwCameraClear(pMain, const_cast<RwRGBA*>(&sClear), rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
  psEngine->FrameTime = 0.0f;
  engineUpdateCrowds(psEngine.get());
  RwCameraEndUpdate(pMain);

  int iFigure = 0, iBackground = 0;
  std::set<uint32_t> auColours;
  for (uint32_t y = 140; y < 340; y += 4) {
    for (uint32_t x = 220; x < 420; x += 4) {
      const uint32_t u = PixelAt(x, y);
      if (u == 0x000080u) {
        ++iBackground;
      } else {
        ++iFigure;
        auColours.insert(u & 0xF0F0F0u);
      }
    }
  }
  SCOPED_TRACE(testing::Message() << iFigure << " figure and " << iBackground << " background samples, "
                                  << auColours.size() << " colours");
  EXPECT_GT(iFigure, 2500 / 5) << "figures fill the stand";
  EXPECT_GT(iBackground, 0) << "the mask leaves gaps around the figures";
  EXPECT_GE(auColours.size(), 6u) << "shirts, skin and hair of many figures";
}

}  // namespace
