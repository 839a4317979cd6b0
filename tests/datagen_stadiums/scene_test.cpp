// The generated grounds through the game's own builders: the flood lights made from a
// ground's lamp and flare models put one flare over every lamp bank, high over the stands
// and facing the field, and turn the towers' lamps to night; the flags stand where the
// flag-position model says, on the roofs round the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/tool/pitexd/pitexd.h"
#include "engine/world/world.h"
#include "lib/scene/light/light.h"
#include "lib/scene/morph/morph.h"
#include "lib/scene/paths/paths.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/datagen_stadiums/stadium_pack.h"

namespace {

RpClump* g_pStadSceneTowers = nullptr;

}  // namespace

// The scene's extra stadium model is the towers this test read.
RpClump* engineGetStadiumClump(S_GameEngine* psEngine) { return g_pStadSceneTowers; }

namespace {

constexpr float kStadSceneUnits = 0.111f;

// The pack's file copied into the working folder under a plain name, for the game's
// loaders, which read files by name.
bool StadSceneExtract(const std::string& sPackPath, const char* pszName) {
  const std::vector<uint8_t> bytes = StadPackBytes(sPackPath);
  std::ofstream out(pszName, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return !bytes.empty() && out.good();
}

// The names of the materials of the clump's first atomic.
std::vector<std::string> StadSceneMaterials(RpClump* pClump) {
  std::vector<std::string> names;
  RpGeometry* pGeometry = RpAtomicGetGeometry(engineGetFirstAtomic(pClump));
  for (RwInt32 i = 0; i < RpGeometryGetNumMaterials(pGeometry); ++i) {
    RwTexture* pTexture = RpMaterialGetTexture(RpGeometryGetMaterial(pGeometry, i));
    names.push_back(pTexture != nullptr ? RwTextureGetName(pTexture) : "");
  }
  return names;
}

class DatagenStadiumSceneTest : public StadiumPackTest {
 protected:
  void SetUp() override {
    StadiumPackTest::SetUp();
    m_psScene = std::make_unique<S_GameEngine>();
    std::memset(static_cast<void*>(m_psScene.get()), 0, sizeof(S_GameEngine));
  }
  void TearDown() override {
    engineDestroyAnimatedStadiumFlags(m_psScene.get());
    if (g_pStadSceneTowers != nullptr) RpClumpDestroy(g_pStadSceneTowers);
    g_pStadSceneTowers = nullptr;
    RwTexDictionarySetCurrent(nullptr);
    if (m_psScene->pStadiumDictionary != nullptr) RwTexDictionaryDestroy(m_psScene->pStadiumDictionary);
    StadiumPackTest::TearDown();
  }
  std::unique_ptr<S_GameEngine> m_psScene;
};

TEST_F(DatagenStadiumSceneTest, FloodLightsAndFlagsStandOverTheStands) {
  for (int v : {23, 19, 83}) {
    SCOPED_TRACE(v);
    ASSERT_TRUE(StadSceneExtract(StadTaken(GetStadiumTexturesPath(v)), "stadium_pc.txd"));
    m_psScene->pStadiumDictionary = engineLoadTexDictionary("stadium_pc.txd");
    ASSERT_NE(m_psScene->pStadiumDictionary, nullptr);
    RwTexDictionarySetCurrent(m_psScene->pStadiumDictionary);
    ASSERT_TRUE(StadSceneExtract(StadTaken(GetStadiumModelPath(v, 0)), "towers.dff"));
    g_pStadSceneTowers = engineLoadClump("towers.dff");
    ASSERT_NE(g_pStadSceneTowers, nullptr);

    const std::string sLights = StadTaken(GetFloodLightsPath(v));
    ASSERT_TRUE(StadSceneExtract(sLights + "\\light.dff", "light.dff"));
    ASSERT_TRUE(StadSceneExtract(sLights + "\\flare.dff", "flare.dff"));
    ASSERT_TRUE(StadSceneExtract(sLights + "\\flare_pc.txd", "flare_pc.txd"));
    RwTexDictionary* pFlare = engineLoadTexDictionary("flare_pc.txd");
    ASSERT_NE(pFlare, nullptr);
    S_FloodLights* psLights = engineCreateFloodLights(m_psScene.get(), "light.dff", "flare.dff", pFlare);
    ASSERT_NE(psLights, nullptr);
    EXPECT_GE(psLights->count, 24);
    for (int32_t i = 0; i < psLights->count; ++i) {
      const RwMatrix& m = psLights->matrices[i];
      // High over the ground, outside the field, and the flare's face towards the middle.
      EXPECT_GT(m.pos.y, 30.0f * kStadSceneUnits) << i;
      EXPECT_GT(std::hypot(m.pos.x / 63.99f, m.pos.z / 65.93f), kStadSceneUnits) << i;
      EXPECT_LT(m.at.x * m.pos.x + m.at.y * m.pos.y + m.at.z * m.pos.z, 0.0f) << i;
      const float fScale = std::sqrt(m.at.x * m.at.x + m.at.y * m.at.y + m.at.z * m.at.z);
      EXPECT_GT(fScale, 0.01f) << i;
      EXPECT_LT(fScale, 0.05f) << i;
    }
    // The towers' lamps burn at night.
    const std::vector<std::string> towers = StadSceneMaterials(g_pStadSceneTowers);
    EXPECT_EQ(std::count(towers.begin(), towers.end(), "m_lightN"), 1);
    EXPECT_EQ(std::count(towers.begin(), towers.end(), "m_lightD"), 0);
    engineDestroyFloodLights(m_psScene.get(), psLights);
    RwTexDictionarySetCurrent(nullptr);
    RwTexDictionaryDestroy(pFlare);

    // The flags: one per triangle, each on a roof or a stand's top, round the ground.
    ASSERT_TRUE(StadSceneExtract(StadTaken(GetStadiumFlagsPath(v, 0)), "stadflag.dff"));
    engineCreateAnimatedStadiumFlags(m_psScene.get(), "stadflag.dff");
    const S_StadiumFlags& rFlags = m_psScene->StadiumFlags;
    EXPECT_GE(rFlags.iCount, 4);
    EXPECT_LE(rFlags.iCount, 100);
    for (int i = 0; i < rFlags.iCount; ++i) {
      const RwV3d& p = rFlags.pvPositions[i];
      EXPECT_GT(p.y, 4.0f * kStadSceneUnits) << i;
      EXPECT_GT(std::hypot(p.x / 63.99f, p.z / 65.93f), kStadSceneUnits) << i;
    }
    engineDestroyAnimatedStadiumFlags(m_psScene.get());
    RpClumpDestroy(g_pStadSceneTowers);
    g_pStadSceneTowers = nullptr;
    RwTexDictionaryDestroy(m_psScene->pStadiumDictionary);
    m_psScene->pStadiumDictionary = nullptr;
  }
}

}  // namespace
