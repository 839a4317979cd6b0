// The demo pack's crowd and markers: the default venue's crowd built the same at every engine
// start, the five player cursors with their off-screen images, the bowling target, and a
// model missing half way through the cursors.
#include <filesystem>

#include "lib/fielder/fielder.h"
#include "lib/system/app/app.h"
#include "tests/datagen_props/props_pack.h"
#include "tests/engine_crowd/crowd_bytes.h"
#include "tests/scene_crowd/crowd_scene.h"

namespace {

class CrowdPackTest : public CrowdSceneTest {
 protected:
  void TearDown() override {
    if (bFiles) props_pack::Restore();
    CrowdSceneTest::TearDown();
  }
  bool StartPack(const char* pszDevice = "null") {
    if (!Start(pszDevice)) return false;
    RwImageRegisterImageFormat("png", RtPNGImageRead, nullptr);
    props_pack::Install();
    bFiles = true;
    return true;
  }
  bool bFiles = false;
};

TEST_F(CrowdPackTest, TwoEngineStartsBuildTheSameCrowdAtTheDefaultVenue) {
  ASSERT_TRUE(StartPack());
  const int iVenue = 1;
  Match(iVenue, 2, 3, 20);
  ASSERT_EQ(LoadCrowd(psEngine.get(), iVenue), 1);
  ASSERT_NE(SceneCrowd(), nullptr);
  EXPECT_EQ(CrowdTextureBlock()->uColumns, 32u) << "the demo crowd texture is 512 x 128";
  EXPECT_EQ(CrowdTextureBlock()->uRows, 4u);
  const std::vector<RwUInt8> auFirst = CrowdGeometryBytes(SceneCrowd());
  EXPECT_GT(RpAtomicGetGeometry(SceneCrowd()->sSections.pAtomic)->iNumTriangles, 400);
  engineDestroyCrowd(psEngine.get());
  // The fixture's material lives in the engine's own lists: it goes and comes with the start.
  RpMaterialDestroy(pMaterial);
  pMaterial = nullptr;
  RwEngineStop();
  ASSERT_TRUE(RwEngineStart());
  pMaterial = RpMaterialCreate();
  RwImageRegisterImageFormat("png", RtPNGImageRead, nullptr);  // formats last one start
  ASSERT_EQ(LoadCrowd(psEngine.get(), iVenue), 1);
  ASSERT_NE(SceneCrowd(), nullptr);
  EXPECT_EQ(CrowdGeometryBytes(SceneCrowd()), auFirst);
}

TEST_F(CrowdPackTest, PlayerCursorsAndTheBowlingTargetLoadAndGo) {
  ASSERT_TRUE(StartPack());
  S_GameEngine* ps = psEngine.get();
  ASSERT_EQ(LoadPlayerCursor(ps), 1);
  for (int i = 0; i < kPlayerCursorModels; ++i) {
    EXPECT_NE(engineGetCursorMarker(ps, i), nullptr) << i;
    EXPECT_EQ(engineGetCursorMarker(ps, i), ps->apCursorModels[i]);
    ASSERT_NE(CursorGetSlot(i), nullptr);
    EXPECT_NE(CursorGetSlot(i)->pTexture, nullptr) << i;
  }
  EXPECT_EQ(engineGetCursorMarker(ps, 5), nullptr);
  EXPECT_EQ(engineGetCursorMarker(ps, -1), nullptr);
  // A second load replaces what the first made (the counted resources do not grow).
  ASSERT_EQ(LoadPlayerCursor(ps), 1);
  UnloadPlayerCursors(ps);
  for (int i = 0; i < kPlayerCursorModels; ++i) {
    EXPECT_EQ(ps->apCursorModels[i], nullptr);
    EXPECT_EQ(CursorGetSlot(i)->pTexture, nullptr);
  }
  UnloadPlayerCursors(ps);  // empty: nothing happens

  theGame()->sBowlingAim.bMarkerVisible = 1;
  ASSERT_EQ(LoadBowlingCursor(ps), 1);
  EXPECT_NE(ps->BowlingCursor, nullptr);
  EXPECT_EQ(theGame()->sBowlingAim.bMarkerVisible, 0) << "the target starts hidden";

  // Drawn at the point, as wide as the size asks.
  RwCamera* pMain = CameraIn(World(0));
  const RwV3d vAt = {0.1f, 0.0f, 0.5f};
  ASSERT_EQ(RwCameraBeginUpdate(pMain), pMain);
  PlatNullDeviceLogClear();
  engineRenderBowlingCursor(ps, &vAt, 0.3f);
  EXPECT_NE(PlatNullDeviceLogFind("DrawIndexedPrimitive", 0), -1);
  RwCameraEndUpdate(pMain);
  const RwMatrix* pm = RwFrameGetLTM(RpClumpGetFrame(ps->BowlingCursor));
  EXPECT_NEAR(pm->pos.x, 0.1f, 1e-6f);
  EXPECT_NEAR(pm->pos.z, 0.5f, 1e-6f);
  const RpGeometry* pGeometry = RpAtomicGetGeometry(engineGetFirstAtomic(ps->BowlingCursor));
  const RwReal fRadius = RpMorphTargetGetBoundingSphere(RpGeometryGetMorphTarget(pGeometry, 0))->radius;
  EXPECT_NEAR(RwV3dLength(&pm->right) * fRadius, 0.3f * 0.111f, 1e-5f);
  UnloadBowlingCursor(ps);
  EXPECT_EQ(ps->BowlingCursor, nullptr);
  engineRenderBowlingCursor(ps, &vAt, 0.3f);  // nothing loaded: nothing drawn
}

TEST_F(CrowdPackTest, AMissingCursorModelStopsTheLoadWithTheEarlierOnesKept) {
  ASSERT_TRUE(Start("null"));
  // Markers 1 and 2 only, below the working folder.
  std::filesystem::remove_all("Misc");
  std::filesystem::create_directories("Misc/Models");
  const std::string sPack = std::string(TestBuildDir()) + "/packroot/Misc/";
  for (const char* psz : {"Models/marker1.dff", "Models/marker2.dff", "Models/offscrn1c.png", "marker.dff"}) {
    std::filesystem::copy_file(sPack + psz, std::string("Misc/") + psz);
  }
  RwImageRegisterImageFormat("png", RtPNGImageRead, nullptr);
  scene_models::InstallRootedFiles();
  S_GameEngine* ps = psEngine.get();
  EXPECT_EQ(LoadPlayerCursor(ps), 0);
  EXPECT_NE(ps->apCursorModels[0], nullptr);
  EXPECT_NE(ps->apCursorModels[1], nullptr);
  for (int i = 2; i < kPlayerCursorModels; ++i) EXPECT_EQ(ps->apCursorModels[i], nullptr);
  for (int i = 0; i < kPlayerCursorModels; ++i) EXPECT_EQ(CursorGetSlot(i)->pTexture, nullptr) << i;
  UnloadPlayerCursors(ps);
  // The bowling target is there; without it the load says so.
  EXPECT_EQ(LoadBowlingCursor(ps), 1);
  UnloadBowlingCursor(ps);
  std::filesystem::remove("Misc/marker.dff");
  EXPECT_EQ(LoadBowlingCursor(ps), 0);
  EXPECT_EQ(ps->BowlingCursor, nullptr);
}

}  // namespace
