// The flood lights: one flare per lamp quad placed at its centre, facing its normal and
// sized by its corner; the stadium's first day lamp texture turned to night; the flares
// drawn additively; models that give no flares.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lib/scene/light/light.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/scene_load/scene_models.h"

namespace {

using namespace scene_models;

// Null unless MakeStadium ran. engineGetStadiumClump at the end of the file hands this pointer to
// the light code, so setting it is how a test gives the scene a stadium. TearDown destroys the
// clump.
RpClump* g_pFloodStadium = nullptr;

struct FloodDraws {
    std::vector<RwV3d> avPositions;
};
// The render callback takes nothing but the atomic, so it has no way to reach the fixture. The
// record is therefore one static object, which outlives each test and must be cleared in SetUp.
FloodDraws& TheFloodDraws()
{
    static FloodDraws s_sDraws;
    return s_sDraws;
}

// Takes the place of the atomic's own rendering: nothing is drawn, and the atomic is returned as
// RenderWare expects of a render callback.
RpAtomic* CountFlareDraw(RpAtomic* pAtomic)
{
    // The position is copied at the moment of the draw, because one flare model is moved from lamp
    // to lamp and its frame keeps just the last place.
    TheFloodDraws().avPositions.push_back(RwFrameGetMatrix(RpAtomicGetFrame(pAtomic))->pos);
    return pAtomic;
}

bool NearFlood(const RwV3d& a, const RwV3d& b)
{
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

RwV3d Unit(const RwV3d& v)
{
    RwV3d u;
    RwV3dNormalize(&u, &v);
    return u;
}

// Lamp quads: a wall lamp facing +z at (11, 6, 20), a ground lamp facing up at (1, 0, 1),
// and a lamp facing (-1, 0, -1).
const RwV3d kLampCorners[] = {{10, 5, 20}, {12, 5, 20}, {10, 7, 20}, {12, 7, 20}, {0, 0, 0}, {0, 0, 2},
                              {2, 0, 0},   {2, 0, 2},   {0, 0, 0},   {0, 1, 0},   {1, 0, -1}, {1, 1, -1}};
// Each pair of triangles shares an edge and makes one quad of four consecutive corners. The
// winding gives the normal: for corners 0, 1, 2 the edges (2, 0, 0) and (0, 2, 0) cross to (0, 0,
// 4), which faces +z.
const std::vector<std::array<int, 3>> kLampTriangles = {{0, 1, 2},  {1, 3, 2},  {4, 5, 6},
                                                        {5, 7, 6},  {8, 9, 10}, {9, 11, 10}};

// Keeps the first iTriangles triangles, which must be 0 to 6, so 2 gives the wall lamp alone and 3
// leaves a quad half finished. All 12 corners stay in the geometry whatever the count.
RpClump* LampModel(int iTriangles, const RwV3d& vOffset = {0.0f, 0.0f, 0.0f})
{
    std::vector<std::array<int, 3>> aTriangles(kLampTriangles.begin(), kLampTriangles.begin() + iTriangles);
    RpClump* pClump = MakeClump({MakeGeometry(12, aTriangles, 1, [](int, int i) { return kLampCorners[i]; })});
    // The offset goes into the clump's frame and not into the corners, so flares land correctly
    // only if the frame's transform is applied to them.
    RwFrameTranslate(RpClumpGetFrame(pClump), &vOffset, rwCOMBINEREPLACE);
    return pClump;
}

void WriteFlare() { WriteClumpFile("flare.dff", MakeClump({MakeGeometry(4, Strip(2), 1, Flat)})); }

// The texture names of the materials of the clump's first atomic, in order.
std::vector<std::string> MaterialTextures(RpClump* pClump)
{
    std::vector<std::string> as;
    RpGeometry* pGeometry = RpAtomicGetGeometry(engineGetFirstAtomic(pClump));
    for (RwInt32 i = 0; i < RpGeometryGetNumMaterials(pGeometry); ++i) {
        RwTexture* pTexture = RpMaterialGetTexture(RpGeometryGetMaterial(pGeometry, i));
        // A material without a texture adds an empty name, which keeps the indices in step with
        // the materials.
        as.push_back(pTexture != nullptr ? RwTextureGetName(pTexture) : "");
    }
    return as;
}

class FloodLightTest : public SceneEngine {
protected:
    void SetUp() override
    {
        SceneEngine::SetUp();
        m_psScene = std::make_unique<S_GameEngine>();
        std::memset(static_cast<void*>(m_psScene.get()), 0, sizeof(S_GameEngine));
        TheFloodDraws().avPositions.clear();
        g_pFloodStadium = nullptr;
    }
    void TearDown() override
    {
        // Also runs with a null record, in tests that keep no lights. It comes before the base
        // TearDown so that the blocks are back when they are counted.
        engineDestroyFloodLights(m_psScene.get(), m_psLights);
        if (g_pFloodStadium != nullptr)
            RpClumpDestroy(g_pFloodStadium);
        g_pFloodStadium = nullptr;
        // Destroying a dictionary destroys its textures too, so the clump, whose materials may
        // have been given one of them, goes first.
        if (m_psScene->pStadiumDictionary != nullptr)
            RwTexDictionaryDestroy(m_psScene->pStadiumDictionary);
        SceneEngine::TearDown();
    }
    // Both model files must be written before this is called.
    S_FloodLights* Create() { return engineCreateFloodLights(m_psScene.get(), "light.dff", "flare.dff", nullptr); }
    // A stadium of three materials, "wall" then two lamps, and a dictionary of the textures
    // named.
    void MakeStadium(const std::vector<const char*>& apszDictionary)
    {
        // Two materials carry the same lamp name, so a swap of the first can be told from a swap
        // of both.
        g_pFloodStadium = MakeClump({MakeGeometry(5, Strip(3), 1, Flat, 0, {"wall", "m_lightD", "m_lightD"})});
        m_psScene->pStadiumDictionary = RwTexDictionaryCreate();
        for (const char* pszName : apszDictionary) {
            RwTexture* pTexture = RwTextureCreate(RwRasterCreate(1, 1, 32, rwRASTERTYPETEXTURE));
            RwTextureSetName(pTexture, pszName);
            RwTexDictionaryAddTexture(m_psScene->pStadiumDictionary, pTexture);
        }
    }
    std::unique_ptr<S_GameEngine> m_psScene;
    S_FloodLights* m_psLights = nullptr;
};

TEST_F(FloodLightTest, EachLampQuadGivesAFlareAtItsCentreFacingItsNormal)
{
    WriteClumpFile("light.dff", LampModel(6, {0.0f, 100.0f, 0.0f}));
    WriteFlare();
    m_psLights = Create();
    ASSERT_NE(m_psLights, nullptr);
    ASSERT_EQ(m_psLights->count, 3);
    ASSERT_NE(m_psLights->flare, nullptr);

    // Centres include the offset of 100: the wall lamp's corners average to (11, 6, 20), giving
    // (11, 106, 20).
    struct {
        RwV3d vCentre, vCorner, vNormal;
    } const asFlares[] = {
        {{11, 106, 20}, {10, 105, 20}, {0, 0, 1}},
        {{1, 100, 1}, {0, 100, 0}, {0, 1, 0}},
        {{0.5f, 100.5f, -0.5f}, {0, 100, 0}, Unit({-1, 0, -1})},
    };
    for (int i = 0; i < 3; ++i) {
        const RwMatrix& m = m_psLights->matrices[i];
        const auto& c = asFlares[i];
        EXPECT_TRUE(NearFlood(m.pos, c.vCentre)) << i;
        const RwV3d vToCorner = {c.vCentre.x - c.vCorner.x, c.vCentre.y - c.vCorner.y, c.vCentre.z - c.vCorner.z};
        // For the wall lamp the centre is (1, 1, 0) from its corner, a length of about 1.414, so
        // each row should be about 0.240 long.
        const float fScale = 0.17f * RwV3dLength(&vToCorner);
        for (const RwV3d* pvRow : {&m.right, &m.up, &m.at})
            EXPECT_NEAR(RwV3dLength(pvRow), fScale, 1e-5f) << i;
        EXPECT_TRUE(NearFlood(Unit(m.at), c.vNormal)) << i;
        // The flare's up stays in the plane through the vertical and the normal: no roll.
        EXPECT_NEAR(m.right.y, 0.0f, 1e-5f) << i;
    }
}

TEST_F(FloodLightTest, AnOddOrEmptyLampModelOrAMissingModelGivesNoRecord)
{
    WriteFlare();
    for (int iTriangles : {3, 0, 1}) {
        WriteClumpFile("light.dff", LampModel(iTriangles));
        EXPECT_EQ(Create(), nullptr) << iTriangles;
    }
    // The lamp model is now a good one, so each refusal below comes from the one missing file.
    WriteClumpFile("light.dff", LampModel(2));
    EXPECT_EQ(engineCreateFloodLights(m_psScene.get(), "light.dff", "noflare.dff", nullptr), nullptr);
    EXPECT_EQ(engineCreateFloodLights(m_psScene.get(), "nolight.dff", "flare.dff", nullptr), nullptr);
    // The blocks of every refused model were given back (the fixture counts them).
}

TEST_F(FloodLightTest, MoreLampsThanTheUsualArrayStillGetAFlareEach)
{
    constexpr int kQuads = 300;
    std::vector<std::array<int, 3>> aTriangles;
    for (int q = 0; q < kQuads; ++q) {
        aTriangles.push_back({4 * q, 4 * q + 1, 4 * q + 2});
        aTriangles.push_back({4 * q + 1, 4 * q + 3, 4 * q + 2});
    }
    WriteClumpFile("light.dff", MakeClump({MakeGeometry(4 * kQuads, aTriangles, 1, [](int, int i) {
                                    // Vertex i belongs to quad i / 4, and its two low bits choose
                                    // the corner: vertex 7 is in quad 1 at (11, 1, 0).
                                    const float x = static_cast<float>(i / 4) * 10.0f;
                                    return RwV3d{x + static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1), 0.0f};
                                })}));
    WriteFlare();
    m_psLights = Create();
    ASSERT_NE(m_psLights, nullptr);
    ASSERT_EQ(m_psLights->count, kQuads);
    // The last centre is at x = 2990.5, where neighbouring floats are about 0.00024 apart, hence a
    // looser tolerance than elsewhere.
    EXPECT_NEAR(m_psLights->matrices[kQuads - 1].pos.x, (kQuads - 1) * 10.0f + 0.5f, 1e-3f);
}

TEST_F(FloodLightTest, OnlyTheFirstDayLampTextureTurnsToNight)
{
    MakeStadium({"m_lightD", "m_lightN", "wall"});
    WriteClumpFile("light.dff", LampModel(2));
    WriteFlare();
    m_psLights = Create();
    EXPECT_NE(m_psLights, nullptr);
    EXPECT_EQ(MaterialTextures(g_pFloodStadium), (std::vector<std::string>{"wall", "m_lightN", "m_lightD"}));
    // The match is not the only path through: a name that differs in case is not the lamp.
    EXPECT_EQ(engineSwapMaterialTexture(g_pFloodStadium, m_psScene->pStadiumDictionary, "M_LIGHTD", "wall"), 0);
}

TEST_F(FloodLightTest, WithoutTheNightTextureTheDayLampStaysAndFlaresAreBuilt)
{
    MakeStadium({"wall"});
    WriteClumpFile("light.dff", LampModel(2));
    WriteFlare();
    m_psLights = Create();
    ASSERT_NE(m_psLights, nullptr);
    EXPECT_EQ(m_psLights->count, 1);
    EXPECT_EQ(MaterialTextures(g_pFloodStadium), (std::vector<std::string>{"wall", "m_lightD", "m_lightD"}));
}

TEST_F(FloodLightTest, FlaresAreDrawnAtEachPlacementAndTheBlendsRestored)
{
    WriteClumpFile("light.dff", LampModel(6));
    WriteFlare();
    m_psLights = Create();
    ASSERT_NE(m_psLights, nullptr);
    // The callback goes on the loaded flare itself, so it can be set only after Create.
    RpAtomicSetRenderCallBack(engineGetFirstAtomic(m_psLights->flare), CountFlareDraw);
    // Starts from a value other than the 6 expected below, so that result cannot be left over from
    // before the call.
    RwRenderStateSet(11, reinterpret_cast<void*>(intptr_t{1}));
    engineRenderFloodLights(m_psScene.get(), m_psLights);
    ASSERT_EQ(TheFloodDraws().avPositions.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(NearFlood(TheFloodDraws().avPositions[i], m_psLights->matrices[i].pos)) << i;
    intptr_t iSrc = 0, iDest = 0;
    RwRenderStateGet(10, &iSrc);
    RwRenderStateGet(11, &iDest);
    EXPECT_EQ(iSrc, 5);   // source alpha
    EXPECT_EQ(iDest, 6);  // inverse source alpha
    // A null record draws nothing, so the count stays at the three from the first call.
    engineRenderFloodLights(m_psScene.get(), nullptr);  // nothing
    EXPECT_EQ(TheFloodDraws().avPositions.size(), 3u);
}

}  // namespace

// The loader's stadium model, as the tests lend it.
RpClump* engineGetStadiumClump(S_GameEngine*) { return g_pFloodStadium; }
