// The shadows drawn for real on the OpenGL device under SDL's offscreen driver: a box-shaped
// stand lit from straight above darkens a white ground inside its outline only; a bat's
// shadow is the same whether its caster raster is made ready whole or only in part.
#include <cstdlib>
#include <vector>

#include "lib/camera/camera.h"
#include "lib/scene/light/light.h"
#include "lib/scene/shadow/shadow.h"
#include "lib/scene/shadow/shadow_local.h"
#include "lib/system/game/game.h"
#include "platform/device/device.h"
#include "tests/engine_world/world_pipe_fixture.h"
#include "tests/support/skip.h"

namespace {

// The bats the caster pass finds; the wickets are not in these tests.
RpClump* g_apBats[2] = {nullptr, nullptr};

// A box over x -3..-1, z -2..2, y 0..2, as twelve triangles.
std::vector<RwV3d> StandTriangles()
{
    const float x0 = -3.0f, x1 = -1.0f, y0 = 0.0f, y1 = 2.0f, z0 = -2.0f, z1 = 2.0f;
    const RwV3d c[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1},
                        {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}};
    const int aFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
    std::vector<RwV3d> av;
    for (const auto& f : aFaces) {
        for (int i : {f[0], f[1], f[2], f[0], f[2], f[3]})
            av.push_back(c[i]);
    }
    return av;
}

// Main camera 20 above the middle looking down, seeing about 20 by 15 units.
RwCamera* LookDown(RwCamera* pMain)
{
    RwFrame* pFrame = RwCameraGetFrame(pMain);
    const RwV3d vXAxis = {1.0f, 0.0f, 0.0f};
    const RwV3d vAbove = {0.0f, 20.0f, 0.0f};
    RwFrameRotate(pFrame, &vXAxis, 90.0f, rwCOMBINEREPLACE);
    RwFrameTranslate(pFrame, &vAbove, rwCOMBINEPOSTCONCAT);
    RwCameraSetFarClipPlane(pMain, 100.0f);
    const RwV2d sWindow = {0.5f, 0.375f};
    RwCameraSetViewWindow(pMain, &sWindow);
    RwFrameUpdateObjects(pFrame);
    // Its frustum brought up to date, as the match render's camera update does before the
    // shadows (a box out of view casts nothing).
    RwFrameSyncDirty();
    return pMain;
}

class WorldShadowGlTest : public WorldPipeEngine {
protected:
    void TearDown() override
    {
        g_apBats[0] = g_apBats[1] = nullptr;
        ShadowCutCasterRasters(true);
        engineDestroyShadows(&m_sScene);
        engineDestroyAllLights(&m_sScene);
        g_usDisplayWidth = m_usSavedWidth;
        g_usDisplayHeight = m_usSavedHeight;
        theGame()->Settings.Shadows = m_iSavedShadows;
        WorldPipeEngine::TearDown();
    }
    S_GameEngine m_sScene = {};
    uint16_t m_usSavedWidth = g_usDisplayWidth, m_usSavedHeight = g_usDisplayHeight;
    int32_t m_iSavedShadows = theGame()->Settings.Shadows;
};

TEST_F(WorldShadowGlTest, AStandDarkensTheGroundInsideItsOutlineOnly)
{
    if (!Start("gl"))
        TV_SKIP_WITHOUT("an OpenGL device");
    RpWorld* pWorld = World(0);
    ASSERT_NE(pWorld, nullptr);
    const std::vector<RwV3d> av = StandTriangles();
    FillSector(pWorld, av, std::vector<RwRGBA>(av.size() / 3, RwRGBA{90, 90, 90, 255}), pMaterial);
    m_sScene.World = pWorld;
    m_sScene.LightSlots[0] = engineCreateAmbientLight(pWorld, 0.5f, 0.5f, 0.5f, 1.0f);
    for (int i = 0; i < 4; ++i)  // the sun straight above
        m_sScene.LightSlots[1 + i] = engineCreateDirectionalLight(pWorld, 0.5f, 0.5f, 0.5f, 1.0f, 90.0f, 0.0f);
    g_usDisplayWidth = 640;
    g_usDisplayHeight = 480;
    theGame()->Settings.Shadows = 2;
    ASSERT_EQ(engineCreateShadows(&m_sScene), 1);
    engineBuildWorldShadow(&m_sScene);
    ASSERT_NE(engineGetShadowState()->pWorldTexture, nullptr);
    EXPECT_EQ(engineGetShadowState()->pWorldRaster, nullptr);  // destroyed by the conversion

    RwCamera* pMain = LookDown(CameraIn(pWorld));
    m_sScene.MainCamera = pMain;

    ASSERT_EQ(RwCameraBeginUpdate(pMain), pMain);
    const RwRGBA sWhite = {255, 255, 255, 255};
    RwCameraClear(pMain, const_cast<RwRGBA*>(&sWhite), rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    engineRenderPlayerShadows(&m_sScene);
    RwCameraEndUpdate(pMain);

    struct {
        float x, z;
        bool bShadow;
    } const asProbes[] = {{-2.0f, 0.0f, true},  {-2.5f, 1.5f, true},   {-1.4f, -1.6f, true}, {2.0f, 0.0f, false},
                          {-2.0f, 3.0f, false}, {-2.0f, -3.0f, false}, {-4.0f, 0.0f, false}, {0.0f, 0.0f, false}};
    for (const auto& p : asProbes) {
        const RwV3d vMetres = {p.x / 0.111f, 0.0f, p.z / 0.111f};
        int iX = 0, iY = 0;
        ASSERT_EQ(engineProjectToScreen(pMain, &vMetres, &iX, &iY), 1);
        const int iGrey = static_cast<int>(PixelAt(static_cast<uint32_t>(iX), static_cast<uint32_t>(iY)) & 0xFF);
        if (p.bShadow)
            EXPECT_LT(iGrey, 200) << p.x << " " << p.z << " at " << iX << "," << iY;
        else
            EXPECT_GT(iGrey, 245) << p.x << " " << p.z << " at " << iX << "," << iY;
    }
}

// The bat's shadow from a light at an angle, laid over white: the whole picture and the
// fragments the device shaded for it.
struct LaidShadow {
    std::vector<uint32_t> auPixels;
    uint64_t uShaded;
};

TEST_F(WorldShadowGlTest, ABatShadowIsTheSameFromACutCasterRaster)
{
    if (!Start("gl"))
        TV_SKIP_WITHOUT("an OpenGL device");
    RpWorld* pWorld = World(0);
    ASSERT_NE(pWorld, nullptr);
    m_sScene.World = pWorld;
    m_sScene.LightSlots[0] = engineCreateAmbientLight(pWorld, 0.5f, 0.5f, 0.5f, 1.0f);
    for (int i = 0; i < 4; ++i)
        m_sScene.LightSlots[1 + i] = engineCreateDirectionalLight(pWorld, 0.5f, 0.5f, 0.5f, 1.0f, 55.0f, 30.0f);
    g_usDisplayWidth = 640;
    g_usDisplayHeight = 480;
    theGame()->Settings.Shadows = 2;
    ASSERT_EQ(engineCreateShadows(&m_sScene), 1);

    // A lit board standing on the ground, narrowed to a bat's width and turned about the
    // upright; lit, so unlit it renders black.
    RpClump* pBat = ClumpOf(Quad(rpGEOMETRYPOSITIONS | rpGEOMETRYNORMALS | rpGEOMETRYLIGHT, 0.35f));
    RwFrame* pBatFrame = RpClumpGetFrame(pBat);
    const RwV3d vThin = {0.25f, 1.0f, 1.0f};
    const RwV3d vUpright = {0.0f, 1.0f, 0.0f};
    const RwV3d vAt = {0.3f, 0.36f, -0.2f};
    RwFrameScale(pBatFrame, &vThin, rwCOMBINEREPLACE);
    RwFrameRotate(pBatFrame, &vUpright, 40.0f, rwCOMBINEPOSTCONCAT);
    RwFrameTranslate(pBatFrame, &vAt, rwCOMBINEPOSTCONCAT);
    RwFrameUpdateObjects(pBatFrame);
    g_apBats[0] = pBat;
    m_sScene.MainCamera = LookDown(CameraIn(pWorld));

    auto Lay = [&](bool bCut) {
        ShadowCutCasterRasters(bCut);
        RwCamera* pMain = m_sScene.MainCamera;
        EXPECT_EQ(RwCameraBeginUpdate(pMain), pMain);
        const RwRGBA sWhite = {255, 255, 255, 255};
        RwCameraClear(pMain, const_cast<RwRGBA*>(&sWhite), rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
        RwCameraEndUpdate(pMain);
        PlatGlDeviceStatsClear();
        PlatGlDeviceStatsEnable(1);
        RwD3D8SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        EXPECT_EQ(engineRenderBatShadows(&m_sScene, 0), 0);
        PlatGlDeviceStatsEnable(0);
        S_PlatGlStats sStats;
        PlatGlDeviceGetStats(&sStats);
        LaidShadow sLaid = {{}, sStats.uFragmentsShaded};
        for (uint32_t y = 0; y < 480; ++y)
            for (uint32_t x = 0; x < 640; ++x)
                sLaid.auPixels.push_back(PixelAt(x, y));
        return sLaid;
    };
    const LaidShadow sWhole = Lay(false);
    const LaidShadow sCut = Lay(true);

    // The bat's box (two units a side) is about 64 pixels a side: some of it darkened, the
    // rest and everything outside it left white.
    int iDark = 0, iWhite = 0;
    for (uint32_t u : sWhole.auPixels)
        (u == 0xFFFFFFu ? iWhite : iDark)++;
    EXPECT_GT(iDark, 50);
    EXPECT_GT(iWhite, 640 * 480 - 64 * 64);
    int iDiffering = 0;
    for (size_t i = 0; i < sWhole.auPixels.size(); ++i)
        iDiffering += sWhole.auPixels[i] != sCut.auPixels[i] ? 1 : 0;
    EXPECT_EQ(iDiffering, 0) << "fragments shaded whole " << sWhole.uShaded << ", cut " << sCut.uShaded;
    // Counted where the device can count: the cut raster shades fewer fragments.
    if (sWhole.uShaded > 0)
        EXPECT_LT(sCut.uShaded, sWhole.uShaded);
}

}  // namespace

// The scene's bats as the test lends them; it has no wickets.
RpClump* engineGetBatModel(S_GameEngine*, int iSlot) { return g_apBats[iSlot & 1]; }
RpClump* engineGetStumpModel(S_GameEngine*, int, int) { return nullptr; }
RpClump* engineGetStumpShadowModel(S_GameEngine*, int) { return nullptr; }
