// A generated player drawn for real on the OpenGL device under SDL's offscreen driver: the
// batsman's body read from the pack tree, skinned in its bind pose, seen from the front,
// stands as a man with a head, arms held out and down, two legs and two boots.
#include <cstdlib>

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/skin2/skin2.h"
#include "lib/camera/camera.h"
#include "lib/scene/scene.h"
#include "tests/datagen_props/props_pack.h"
#include "tests/engine_world/world_pipe_fixture.h"
#include "tests/support/skip.h"

namespace {

class CharacterGlTest : public WorldPipeEngine {
 protected:
  bool AttachPlugins() override { return RtAnimInitialize() && RpHAnimPluginAttach() && RpSkinPluginAttach(); }
  void TearDown() override {
    for (RpClump* p : apClumps) {
      RpClumpForAllAtomics(
          p, [](RpAtomic* a, void*) { return RpSkinAtomicSetHAnimHierarchy(a, nullptr); }, nullptr);
    }
    if (pDictionary != nullptr) {
      RwTexDictionarySetCurrent(nullptr);
      RwTexDictionaryDestroy(pDictionary);
    }
    if (bFiles) props_pack::Restore();
    WorldPipeEngine::TearDown();
  }
  RwTexDictionary* pDictionary = nullptr;
  bool bFiles = false;
};

TEST_F(CharacterGlTest, TheBatsmanStandsWithHeadArmsAndLegs) {
  if (!Start("gl")) TV_SKIP_WITHOUT("an OpenGL device");
  props_pack::Install();
  bFiles = true;
  RpWorld* pWorld = World(0);
  ASSERT_NE(pWorld, nullptr);
  LightIn(pWorld, rpLIGHTAMBIENT, RwRGBAReal{1.0f, 1.0f, 1.0f, 1.0f});
  std::string sRoot = SceneDataRoot();
  pDictionary = engineLoadTexDictionary((sRoot + "Players\\Textures\\combined_pc.txd").c_str());
  ASSERT_NE(pDictionary, nullptr);
  RwTexDictionarySetCurrent(pDictionary);
  RpClump* pBody = engineLoadClump((sRoot + "Players\\Models\\Batsman_H_Body00.dff").c_str());
  ASSERT_NE(pBody, nullptr);
  apClumps.push_back(pBody);
  RpAtomic* pAtomic = AtomicOf(pBody);
  RpHAnimHierarchy* pSkeleton = RpHAnimFrameGetHierarchy(RpClumpGetFrame(pBody));
  ASSERT_NE(pSkeleton, nullptr);
  RpSkin* pSkin = RpSkinGeometryGetSkin(RpAtomicGetGeometry(pAtomic));
  ASSERT_NE(pSkin, nullptr);
  // The bind pose: each bone's matrix the inverse of the skin's.
  for (int i = 0; i < pSkeleton->nodeCount; ++i) RwMatrixInvert(&pSkeleton->matrices[i], &RpSkinGetInverseMatrices(pSkin)[i]);
  RpSkinAtomicSetHAnimHierarchy(pAtomic, pSkeleton);

  // 2.5 m in front of him (he faces -x), level with his waist.
  RwCamera* pMain = CameraIn(pWorld);
  RwFrame* pFrame = RwCameraGetFrame(pMain);
  const RwV3d vYAxis = {0.0f, 1.0f, 0.0f};
  const RwV3d vAt = {-2.5f * 0.111f, 1.0f * 0.111f, 0.0f};
  RwFrameRotate(pFrame, &vYAxis, 90.0f, rwCOMBINEREPLACE);
  RwFrameTranslate(pFrame, &vAt, rwCOMBINEPOSTCONCAT);
  RwCameraSetNearClipPlane(pMain, 0.02f);
  DrawFrame(pWorld, false);

  struct {
    float y, z;
    bool bBody;
  } const asProbes[] = {{1.69f, 0.0f, false},  // no head on the level-0 body
                        {1.52f, 0.0f, true},   // the neck
                        {1.25f, 0.0f, true},   {1.25f, 0.12f, true},  {1.25f, -0.12f, true},  // the chest
                        {1.274f, 0.40f, true}, {1.274f, -0.40f, true},                        // the elbows
                        {1.00f, 0.45f, false}, {1.00f, -0.45f, false},                        // below the arms
                        {0.70f, 0.09f, true},  {0.70f, -0.09f, true},                         // the thighs
                        {0.40f, 0.0f, false},                                                 // between the knees
                        {0.04f, 0.09f, true},  {0.04f, -0.09f, true},                         // the boots
                        {1.95f, 0.0f, false},  {-0.05f, 0.0f, false}};
  for (const auto& p : asProbes) {
    const RwV3d vMetres = {-0.05f, p.y, p.z};
    int iX = 0, iY = 0;
    ASSERT_EQ(engineProjectToScreen(pMain, &vMetres, &iX, &iY), 1);
    const uint32_t u = PixelAt(static_cast<uint32_t>(iX), static_cast<uint32_t>(iY));
    EXPECT_EQ(u != 0x000080u, p.bBody) << p.y << ", " << p.z << " at " << iX << "," << iY << ": " << std::hex << u;
  }
}

}  // namespace
