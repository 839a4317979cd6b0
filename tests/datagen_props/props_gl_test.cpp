// The generated pitch drawn for real on the OpenGL device under SDL's offscreen driver: seen
// from above one end, with the engine's own face culling, the strip shows its soil, white
// creases where the wickets stand and nothing beside it.
#include <cstdlib>

#include "lib/camera/camera.h"
#include "lib/scene/load/load.h"
#include "lib/scene/scene.h"
#include "lib/system/game/game.h"
#include "tests/datagen_props/props_pack.h"
#include "tests/engine_world/world_pipe_fixture.h"
#include "tests/support/skip.h"

namespace {

// Reads the pitch's textures and model through the redirected file interface, renders one frame
// from a camera above the +z wicket, then projects ground points to pixels and judges their
// colours. The fixture members record what the test has changed so far, so TearDown undoes just
// that, even after a skip or a failed assertion.
class PropsPitchGlTest : public WorldPipeEngine {
protected:
    void TearDown() override
    {
        // No longer current before it is destroyed, so the engine is not left pointing at a freed
        // dictionary.
        if (m_pDictionary != nullptr) {
            RwTexDictionarySetCurrent(nullptr);
            RwTexDictionaryDestroy(m_pDictionary);
        }
        // Without a prior Install the saved function pointers are null, and Restore would write
        // those into the engine.
        if (m_bFiles)
            props_pack::Restore();
        theGame()->Settings.Pitch = m_iSavedPitch;
        WorldPipeEngine::TearDown();
    }
    RwTexDictionary* m_pDictionary = nullptr;
    bool m_bFiles = false;
    int32_t m_iSavedPitch = theGame()->Settings.Pitch;
};

TEST_F(PropsPitchGlTest, CreasesShowWhiteOnTheSoilAtTheWickets)
{
    if (!Start("gl"))
        TV_SKIP_WITHOUT("an OpenGL device");
    props_pack::Install();
    m_bFiles = true;
    // Set before the paths are built, since they depend on this detail level.
    theGame()->Settings.Pitch = 1;
    RpWorld* pWorld = World(0);
    ASSERT_NE(pWorld, nullptr);
    LightIn(pWorld, rpLIGHTAMBIENT, RwRGBAReal{1.0f, 1.0f, 1.0f, 1.0f});

    // The ordinary English pitch, as the pitch loader reads and stands it.
    char* pszDictionary = GetPitchPath(23, 2, 1);
    m_pDictionary = engineLoadTexDictionary(pszDictionary);
    RwFree(pszDictionary);
    ASSERT_NE(m_pDictionary, nullptr);
    // Must be current before the clump is read, as its materials find their textures by name
    // there.
    RwTexDictionarySetCurrent(m_pDictionary);
    char* pszModel = GetPitchPath(23, 2, 0);
    RpClump* pPitch = engineLoadClump(pszModel);
    RwFree(pszModel);
    ASSERT_NE(pPitch, nullptr);
    apClumps.push_back(pPitch);
    engineTurnModelUpright(pPitch);

    // 9 m above the crease area of the +z end, looking down, z up the screen.
    RwCamera* pMain = CameraIn(pWorld);
    RwFrame* pFrame = RwCameraGetFrame(pMain);
    const RwV3d vXAxis = {1.0f, 0.0f, 0.0f};
    // One metre is 0.111 engine units, so height 1.0 is about 9 m; z 9.45 is midway between the
    // creases at 8.84 and 10.06.
    const RwV3d vAbove = {0.0f, 1.0f, 9.45f * 0.111f};
    RwFrameRotate(pFrame, &vXAxis, 90.0f, rwCOMBINEREPLACE);
    RwFrameTranslate(pFrame, &vAbove, rwCOMBINEPOSTCONCAT);
    // Half extents at distance 1: about 4.5 m by 3.4 m on the ground, so z runs from roughly 6.1
    // to 12.8 and holds every probe.
    const RwV2d sWindow = {0.5f, 0.375f};
    RwCameraSetViewWindow(pMain, &sWindow);
    RwCameraSetNearClipPlane(pMain, 0.05f);

    ASSERT_EQ(RwCameraBeginUpdate(pMain), pMain);
    // Blue dominates here, so bare background can pass neither the soil nor the paint check.
    const RwRGBA sClear = {0, 0, 128, 255};
    RwCameraClear(pMain, const_cast<RwRGBA*>(&sClear), rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    RpClumpRender(pPitch);
    RwCameraEndUpdate(pMain);

    enum { SOIL, PAINT, NOTHING };
    struct {
        float x, z;
        int iKind;
    } const asProbes[] = {{0.0f, 8.84f, PAINT},   {0.6f, 10.06f, PAINT},  {-1.32f, 9.6f, PAINT}, {1.32f, 10.5f, PAINT},
                          {0.0f, 9.45f, SOIL},    {0.8f, 7.5f, SOIL},     {-0.9f, 11.0f, SOIL},  {2.5f, 9.45f, NOTHING},
                          {-2.5f, 8.0f, NOTHING}, {0.0f, 12.2f, NOTHING}};
    for (const auto& p : asProbes) {
        const RwV3d vMetres = {p.x, 0.0f, p.z};
        int iX = 0, iY = 0;
        ASSERT_EQ(engineProjectToScreen(pMain, &vMetres, &iX, &iY), 1);
        const uint32_t u = PixelAt(static_cast<uint32_t>(iX), static_cast<uint32_t>(iY));
        const int r = static_cast<int>(u >> 16 & 0xFF), g = static_cast<int>(u >> 8 & 0xFF), b = static_cast<int>(u & 0xFF);
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.z << " at " << iX << "," << iY << ": " << r << " " << g
                                        << " " << b);
        switch (p.iKind) {
        case SOIL:
            EXPECT_GT(r, b + 30);
            EXPECT_GT(g, b + 30);
            // Keeps white paint from counting as soil.
            EXPECT_LT(r, 235);
            break;
        case PAINT:
            EXPECT_GT(r, 215);
            EXPECT_GT(g, 215);
            EXPECT_GT(b, 205);
            break;
        default:
            // Exactly the clear colour: 128 is 0x80.
            EXPECT_EQ(u, 0x000080u);
            break;
        }
    }
}

}  // namespace
