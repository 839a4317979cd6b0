// A skinned quad drawn for real on the OpenGL device under SDL's offscreen driver: its
// vertices follow the bone, through the managed buffer and then the dynamic one.

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/skin2/skin2.h"
#include "engine/plugin/skin2/skin2_local.h"
#include "tests/engine_world/world_pipe_fixture.h"
#include "tests/support/skip.h"

namespace {

class SkinGlTest : public WorldPipeEngine {
 protected:
  bool AttachPlugins() override { return RtAnimInitialize() && RpHAnimPluginAttach() && RpSkinPluginAttach(); }
  void TearDown() override {
    if (pSkinnedAtomic != nullptr) RpSkinAtomicSetHAnimHierarchy(pSkinnedAtomic, nullptr);
    if (pHierarchy != nullptr) RpHAnimHierarchyDestroy(pHierarchy);
    WorldPipeEngine::TearDown();
  }

  RpAtomic* pSkinnedAtomic = nullptr;
  RpHAnimHierarchy* pHierarchy = nullptr;
};

TEST_F(SkinGlTest, SkinnedQuadFollowsItsBoneOnScreen) {
  if (!Start("gl")) TV_SKIP_WITHOUT("an OpenGL device");
  RpWorld* pWorld = World(rpGEOMETRYPRELIT);
  CameraIn(pWorld);
  RpGeometry* pGeometry = Quad(rpGEOMETRYPOSITIONS | rpGEOMETRYPRELIT, 1.0f, {255, 0, 0, 255});
  ASSERT_NE(pGeometry, nullptr);
  const RwMatrixWeights asWeights[4] = {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
  const RwUInt32 auBones[4] = {0, 0, 0, 0};
  RwMatrix sInverse;
  RwMatrixSetIdentity(&sInverse);
  RpSkinGeometrySetSkin(pGeometry, RpSkinCreate(4, 1, asWeights, auBones, &sInverse));
  RpClump* pClump = ClumpOf(pGeometry);
  pSkinnedAtomic = AtomicOf(pClump);
  pHierarchy = RpHAnimHierarchyCreate(1, nullptr, nullptr, 0, sizeof(RpHAnimStdKeyFrame));
  ASSERT_NE(pHierarchy, nullptr);
  RpSkinAtomicSetHAnimHierarchy(pSkinnedAtomic, pHierarchy);
  ASSERT_NE(RpSkinAtomicSetType(pSkinnedAtomic, rpSKINTYPEGENERIC), nullptr);

  // The camera mirrors x: +3 lands left of the centre, -3 right of it (about 64 pixels a unit).
  const struct {
    RwBool bHardwareTnL;
    RwReal fX;
    uint32_t uRedX;
  } asFrames[] = {{FALSE, 3.0f, 320 - 192}, {TRUE, -3.0f, 320 + 192}};
  for (const auto& f : asFrames) {
    g_sSkinState.hardwareTnL = f.bHardwareTnL;
    RwMatrixSetIdentity(&pHierarchy->matrices[0]);
    pHierarchy->matrices[0].pos = {f.fX, 0, 0};
    pHierarchy->matrices[0].flags = 0;
    DrawFrame(pWorld, false);
    EXPECT_EQ(PixelAt(f.uRedX, 240), 0xFF0000u) << f.fX;
    EXPECT_EQ(PixelAt(320, 240), 0x000080u) << "the bind pose is not drawn";
  }
}

}  // namespace
