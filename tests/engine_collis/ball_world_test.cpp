// The live ball against a small stadium world whose sector carries a builder tree: the real
// collision query, the polygons' texture names and the ball's responses, through the ball's
// own step and its scene test.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/plugin/collis/collis.h"
#include "lib/ball/ball.h"
#include "lib/fielder/fielder.h"
#include "lib/system/game/game.h"
#include "tests/engine_world/world_fixture.h"
#include "tools/datagen/datagen.h"

RxPipeline* RpWorldSectorGetDefaultPipeline(void) { return nullptr; }

namespace {

constexpr float kUnits = 0.111f;  // engine units per metre

int BallWorldRegionYes(const S_Ball*) { return 1; }

class BallWorldTest : public WorldEngine {
 protected:
  void BeforeOpen() override { ASSERT_TRUE(RpCollisionPluginAttach()); }
  void SetUp() override {
    WorldEngine::SetUp();
    static S_GameEngine s_sEngine;
    s_sEngine = S_GameEngine{};
    theGame()->Engine = &s_sEngine;
    m_psEngine = &s_sEngine;
    m_psBall = &s_sEngine.Ball;
    ASSERT_EQ(BallInitStyle(m_psBall, 0), 1);
    m_psBall->uFlags = BALL_STATE_FLYING;
    BoundarySetRadii(1000.0f, 1000.0f);
    BallSetCollisionFilter(BallWorldRegionYes);
  }
  void TearDown() override {
    if (m_pWorld != nullptr) RpWorldDestroy(m_pWorld);
    theGame()->Engine = nullptr;
    BallSetCollisionFilter(nullptr);
    WorldEngine::TearDown();
  }

  // One sector: a wall across z = fZ metres (x -10..10 m, y 0..10 m) facing the middle,
  // drawn with a material whose texture has the name.
  void WallWorld(float fZ, const char* pszTexture) {
    RwBBox sBox = {{50, 50, 50}, {-50, -50, -50}};
    m_pWorld = RpWorldCreate(&sBox);
    ASSERT_NE(m_pWorld, nullptr);
    RpMaterial* pMaterial = RpMaterialCreate();
    RwTexture* pTexture = RwTextureCreate(nullptr);
    RwTextureSetName(pTexture, pszTexture);
    RpMaterialSetTexture(pMaterial, pTexture);
    RwTextureDestroy(pTexture);
    RpMaterialListAppendMaterial(&m_pWorld->sMatList, pMaterial);
    RpMaterialDestroy(pMaterial);

    auto* pSector = reinterpret_cast<RpWorldSector*>(m_pWorld->pRootSector);
    const float z = fZ * kUnits, s = 10.0f * kUnits;
    const std::vector<float> verts = {-s, 0, z, -s, s, z, s, 0, z, s, s, z};
    const std::vector<uint16_t> tris = {0, 1, 2, 2, 1, 3};  // fronts towards -z
    pSector->uNumVertices = 4;
    pSector->uNumPolygons = 2;
    pSector->pVertices = static_cast<RwV3d*>(RwMalloc(sizeof(RwV3d) * 4));
    pSector->pPolygons = static_cast<RpPolygon*>(RwMalloc(sizeof(RpPolygon) * 2));
    for (int i = 0; i < 4; ++i) pSector->pVertices[i] = {verts[3 * i], verts[3 * i + 1], verts[3 * i + 2]};
    pSector->pPolygons[0] = {0, {0, 1, 2}};
    pSector->pPolygons[1] = {0, {2, 1, 3}};
    WorldBytes tree = DgBuildCollisionTree(verts.data(), tris.data(), 2);
    RwMemory sMemory;
    RwStream* pStream = ReadStream(tree, &sMemory);
    ASSERT_NE(RpCollisionWorldSectorStreamRead(pStream, static_cast<RwInt32>(tree.size()), pSector,
                                               RpWorldSectorGetPluginOffset(rwID_COLLISIONPLUGIN), sizeof(void*)),
              nullptr);
    RwStreamClose(pStream, nullptr);
    m_psEngine->World = m_pWorld;
  }

  S_GameEngine* m_psEngine = nullptr;
  S_Ball* m_psBall = nullptr;
  RpWorld* m_pWorld = nullptr;
};

}  // namespace

TEST_F(BallWorldTest, BallFlownIntoAStandAnswersByTheTexture) {
  struct Case {
    const char* pszTexture;
    float fSpinKept;
    float fMaxSpeed;  // m/s after the step
  } cases[] = {
      {"seat01", 0.3333f, 1.5f},   // into the crowd: almost stops
      {"adboard", 0.1f, 6.0f},     // an advertising board
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszTexture);
    WallWorld(60.0f, c.pszTexture);
    m_psBall->vPos = {0.0f, 2.0f, 59.8f};
    m_psBall->vVel = {0.0f, 0.0f, 20.0f};
    m_psBall->fSpin = 30.0f;
    BallStep(m_psBall, 0.02f);
    EXPECT_NEAR(m_psBall->fSpin / 30.0f, c.fSpinKept, 0.01f);
    const RwV3d& v = m_psBall->vVel;
    EXPECT_LT(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), c.fMaxSpeed);
    EXPECT_LE(v.z, 0.0f);           // not through the wall
    EXPECT_LT(m_psBall->vPos.z, 60.0f);
    RpWorldDestroy(m_pWorld);
    m_pWorld = nullptr;
  }
}

TEST_F(BallWorldTest, BallTowardsTheMiddleIsTestedOnTheReversedLine) {
  WallWorld(60.0f, "seat01");
  const RwV3d vFrom = {0.0f, 2.0f, 60.3f};
  const RwV3d vTo = {0.0f, 2.0f, 59.9f};
  m_psBall->vVel = {0.0f, 0.0f, -20.0f};
  m_psBall->fSpin = 30.0f;
  float fFraction = -1.0f;
  ASSERT_EQ(BallCollideScene(&fFraction, m_psEngine, &vFrom, &vTo), 1);
  // The query ran from the far end (one radius beyond the new point) back to the start; the
  // wall lies at t along that line and the ball's fraction is 1 - t.
  const float fA = vFrom.z * kUnits;
  const float fB = vTo.z * kUnits - m_psBall->fRadius * kUnits;
  const float t = (60.0f * kUnits - fB) / (fA - fB);
  EXPECT_NEAR(fFraction, 1.0f - t, 1e-4f);
  EXPECT_NEAR(m_psBall->vPos.z, vFrom.z + (vTo.z - vFrom.z) * (1.0f - t), 1e-4f);
  EXPECT_NEAR(m_psBall->fSpin, 10.0f, 0.01f);
}
