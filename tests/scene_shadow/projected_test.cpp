// The projected shadows: camera and raster sizes by the Shadows option and the screen, the
// ball's disc heights, and which bats and wickets cast shadows in a practice match.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "lib/ball/ball.h"
#include "lib/scene/light/light.h"
#include "lib/scene/scene.h"
#include "lib/scene/shadow/shadow.h"
#include "lib/system/game/game.h"
#include "tests/scene_load/scene_models.h"

namespace {

using namespace scene_models;

struct ShadowCasts {
    bool bPractice = false;
    RpClump* apBats[2] = {nullptr, nullptr};
    // First the wicket, then the stump part.
    RpClump* apStumps[2][5] = {};
    // One set of five serves both wickets, so drawing two wickets draws each clone twice.
    RpClump* apClones[5] = {};
    std::vector<RpAtomic*> apDrawn;
};
// A single static record, because the render callback and the engine functions below get no
// pointer to the fixture.
ShadowCasts& TheCasts()
{
    static ShadowCasts s_sCasts;
    return s_sCasts;
}

// Takes the place of the atomic's normal drawing: it records the pointer and returns the atomic,
// as a RenderWare render callback does.
RpAtomic* NoteShadowCast(RpAtomic* pAtomic)
{
    TheCasts().apDrawn.push_back(pAtomic);
    return pAtomic;
}

// A small caster that notes each time it is drawn.
RpClump* Caster(float x, float z)
{
    RpClump* pClump = MakeClump({MakeGeometry(4, Strip(2), 1, Flat)});
    const RwV3d vPos = {x, 0.0f, z};
    RwFrameTranslate(RpClumpGetFrame(pClump), &vPos, rwCOMBINEREPLACE);
    // The callback sits on the clump's first atomic, the same one DrawsOf looks for.
    RpAtomicSetRenderCallBack(engineGetFirstAtomic(pClump), NoteShadowCast);
    return pClump;
}

// Matches by pointer, so a clump drawn for two wickets since the last clear counts as 2.
int DrawsOf(RpClump* pClump)
{
    int iCount = 0;
    for (RpAtomic* pAtomic : TheCasts().apDrawn)
        iCount += pAtomic == engineGetFirstAtomic(pClump) ? 1 : 0;
    return iCount;
}

class ProjectedShadowTest : public SceneEngine {
protected:
    void SetUp() override
    {
        SceneEngine::SetUp();
        TheCasts() = ShadowCasts();
        m_psScene = std::make_unique<S_GameEngine>();
        // Zeroed memory leaves BallModel and MainCamera null, which PlaceBall and TearDown test
        // before creating or destroying them.
        std::memset(static_cast<void*>(m_psScene.get()), 0, sizeof(S_GameEngine));
        // The upper corner comes first, then the lower one.
        RwBBox sBox = {{30.0f, 10.0f, 30.0f}, {-30.0f, -1.0f, -30.0f}};
        m_psScene->World = RpWorldCreate(&sBox);
        // The ambient light goes in slot 0 and the four directional ones in slots 1 to 4.
        m_psScene->LightSlots[0] = engineCreateAmbientLight(m_psScene->World, 0.5f, 0.5f, 0.5f, 1.0f);
        for (int i = 0; i < 4; ++i)
            m_psScene->LightSlots[1 + i] =
                engineCreateDirectionalLight(m_psScene->World, 0.5f, 0.5f, 0.5f, 1.0f, 50.0f, 50.0f);
        // The display size and the Shadows option are globals that outlive the fixture, so they
        // are kept here and put back in TearDown.
        m_usSavedWidth = g_usDisplayWidth;
        m_usSavedHeight = g_usDisplayHeight;
        m_iSavedShadows = theGame()->Settings.Shadows;
        g_usDisplayWidth = 640;
        g_usDisplayHeight = 480;
    }
    void TearDown() override
    {
        // The shadow cameras belong to the world, so they go before it. After the raster test this
        // call finds the shadows already destroyed.
        engineDestroyShadows(m_psScene.get());
        ShadowCasts& s = TheCasts();
        for (RpClump* p : s.apBats)
            if (p != nullptr)
                RpClumpDestroy(p);
        for (auto& apWicket : s.apStumps)
            for (RpClump* p : apWicket)
                if (p != nullptr)
                    RpClumpDestroy(p);
        for (RpClump* p : s.apClones)
            if (p != nullptr)
                RpClumpDestroy(p);
        TheCasts() = ShadowCasts();
        if (m_psScene->BallModel != nullptr)
            RpClumpDestroy(m_psScene->BallModel);
        if (m_psScene->MainCamera != nullptr) {
            RwFrame* pFrame = RwCameraGetFrame(m_psScene->MainCamera);
            // The frame is taken off the camera before it is destroyed, so the camera is not left
            // pointing at freed memory.
            RwCameraSetFrame(m_psScene->MainCamera, nullptr);
            RwFrameDestroy(pFrame);
            RwCameraDestroy(m_psScene->MainCamera);
        }
        engineDestroyAllLights(m_psScene.get());
        RpWorldDestroy(m_psScene->World);
        g_usDisplayWidth = m_usSavedWidth;
        g_usDisplayHeight = m_usSavedHeight;
        theGame()->Settings.Shadows = m_iSavedShadows;
        SceneEngine::TearDown();
    }
    // A main camera at the position looking along the direction.
    void PlaceMainCamera(const RwV3d& vPos, const RwV3d& vAt)
    {
        // Call this once per test: it replaces MainCamera without freeing an earlier one. To move
        // the camera later, change its frame's matrix.
        m_psScene->MainCamera = RwCameraCreate();
        RwFrame* pFrame = RwFrameCreate();
        RwCameraSetFrame(m_psScene->MainCamera, pFrame);
        RwMatrix* m = RwFrameGetMatrix(pFrame);
        // A level vector at right angles to the view: looking along (0, 0, 1) gives right (1, 0,
        // 0), and the cross product then gives up (0, 1, 0). The direction must have unit length
        // and must not be vertical, which would make this vector zero.
        RwV3d vRight = {vAt.z, 0.0f, -vAt.x};
        RwV3dNormalize(&vRight, &vRight);
        RwV3d vUp;
        RwV3dCrossProduct(&vUp, &vAt, &vRight);
        m->right = vRight;
        m->up = vUp;
        m->at = vAt;
        m->pos = vPos;
    }
    void PlaceBall(float y, uint32_t uFlags = 0)
    {
        // Made on the first call and then moved, so the test's loop reuses one clump.
        if (m_psScene->BallModel == nullptr)
            m_psScene->BallModel = MakeClump({MakeGeometry(4, Strip(2), 1, Flat)});
        const RwV3d vPos = {1.0f, y, 2.0f};
        RwFrameTranslate(RpClumpGetFrame(m_psScene->BallModel), &vPos, rwCOMBINEREPLACE);
        m_psScene->Ball.fRadius = 0.0542793f;
        m_psScene->Ball.uFlags = uFlags;
    }
    std::unique_ptr<S_GameEngine> m_psScene;
    uint16_t m_usSavedWidth = 0, m_usSavedHeight = 0;
    int32_t m_iSavedShadows = 0;
};

TEST_F(ProjectedShadowTest, RastersFollowTheOptionCutToTheScreen)
{
    struct {
        int iOption;
        // Expected sizes: the full option gives the world camera the whole 640 x 480 screen, the
        // lower one a 256 square, and the caster raster halves from 256 to 128.
        RwInt32 iWorldW, iWorldH, iCaster;
    } const asCases[] = {{2, 640, 480, 256}, {1, 256, 256, 128}};
    for (const auto& c : asCases) {
        theGame()->Settings.Shadows = c.iOption;
        ASSERT_EQ(engineCreateShadows(m_psScene.get()), 1);
        const S_ShadowState* ps = engineGetShadowState();
        EXPECT_EQ(RwRasterGetWidth(RwCameraGetZRaster(ps->pWorldCamera)), c.iWorldW) << c.iOption;
        EXPECT_EQ(RwRasterGetHeight(RwCameraGetZRaster(ps->pWorldCamera)), c.iWorldH) << c.iOption;
        EXPECT_EQ(RwRasterGetWidth(ps->pCasterRaster), c.iCaster);
        EXPECT_EQ(RwRasterGetHeight(ps->pCasterRaster), c.iCaster);
        EXPECT_EQ(RwCameraGetRaster(ps->pCasterCamera), ps->pCasterRaster);
        EXPECT_EQ(ps->pWorldCamera->iProjection, rwPARALLEL);
        EXPECT_EQ(RwCameraGetWorld(ps->pCasterCamera), m_psScene->World);
        EXPECT_FLOAT_EQ(ps->fShadowAlpha, 0.5f);
        // Destroyed inside the loop so that the next option builds its rasters afresh.
        engineDestroyShadows(m_psScene.get());
        EXPECT_EQ(engineGetShadowState()->pWorldCamera, nullptr);
    }
}

TEST_F(ProjectedShadowTest, BallDiscRisesWithTheBallAndTheLevelCamera)
{
    theGame()->Settings.Shadows = 2;
    ASSERT_EQ(engineCreateShadows(m_psScene.get()), 1);
    const float R = 0.0542793f * 0.08325f;
    struct {
        RwV3d vCameraAt;
        // fH is the height expected at the disc's centre. For the first case R is about 0.0045, so
        // the ball at 0.05 is 0.476 of the way from R to 0.1 and the disc lies at about 0.00295.
        // Above 0.1 it stays at 0.004, below R at 0.002.
        float fCameraZ, fBallY, fH;
    } const asCases[] = {
        // Level camera 10 away: g = 0.002, rising with the ball.
        {{0, 0, 1}, -8.0f, 0.05f, 0.002f + (0.05f - R) / (0.1f - R) * (0.004f - 0.002f)},
        {{0, 0, 1}, -8.0f, 0.2f, 0.004f},
        {{0, 0, 1}, -8.0f, 0.001f, 0.002f},
        // Tilted down: g = 0.001 (4 t + 2); from above: 0.001.
        {{0.0f, -0.1f, std::sqrt(0.99f)}, -8.0f, 0.0f, 0.001f * (4.0f * -0.1f + 2.0f)},
        {{0.0f, -0.6f, 0.8f}, -8.0f, 0.0f, 0.001f},
        // Close by (2 away) a steep camera's disc is lifted, to no more than 0.002.
        {{0.0f, -0.6f, 0.8f}, 0.0f, 0.0f, 0.001f + 3.0f * 0.0002f},
        {{0.0f, -0.1f, std::sqrt(0.99f)}, 1.5f, 0.0f, 0.002f},
    };
    PlaceMainCamera({1.0f, 0.05f, -8.0f}, {0.0f, 0.0f, 1.0f});
    for (const auto& c : asCases) {
        RwMatrix* m = RwFrameGetMatrix(RwCameraGetFrame(m_psScene->MainCamera));
        // Only the view direction and position change between cases; right and up stay as the
        // level camera left them.
        m->at = c.vCameraAt;
        // The camera shares the ball's x and y, so the distance is along z alone: from the ball at
        // z = 2 it is 10, 2 or 0.5.
        m->pos = {1.0f, c.fBallY, c.fCameraZ};
        PlaceBall(c.fBallY);
        RwIm3DVertex asDisc[kBallShadowVertices];
        ASSERT_EQ(engineBuildBallShadow(m_psScene.get(), asDisc), 1);
        for (int k = 0; k < 36; ++k) {
            // The disc is 36 separate triangles, 108 vertices in all. Each starts at the centre,
            // followed by two rim points slightly lower than it.
            const RwIm3DVertex* v = &asDisc[3 * k];
            EXPECT_NEAR(v[0].objVertex.y, c.fH, 1e-6f) << c.fBallY << " " << c.fCameraZ;
            EXPECT_NEAR(v[1].objVertex.y, 0.99f * c.fH, 1e-6f);
            // 1 and 2 are the ball's x and z from PlaceBall.
            const float dx = v[1].objVertex.x - 1.0f, dz = v[1].objVertex.z - 2.0f;
            EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), R, 1e-6f);
            EXPECT_EQ(v[0].uColour, 0x7F000000u);
        }
        // The rim closes: the last triangle ends where the first began.
        EXPECT_NEAR(asDisc[107].objVertex.x, asDisc[1].objVertex.x, 1e-6f);
        EXPECT_NEAR(asDisc[107].objVertex.z, asDisc[1].objVertex.z, 1e-6f);
    }
    // Carried in a hand: no disc.
    PlaceBall(0.05f, BALL_FLAG_IN_HAND);
    RwIm3DVertex asDisc[kBallShadowVertices];
    EXPECT_EQ(engineBuildBallShadow(m_psScene.get(), asDisc), 0);
    EXPECT_EQ(engineRenderBallShadow(m_psScene.get(), 0), 0);
    RpClumpDestroy(m_psScene->BallModel);
    // Cleared so that TearDown does not destroy the model a second time.
    m_psScene->BallModel = nullptr;
    // A missing ball model gives -1, while a ball in the hand gives 0 and is simply passed over.
    EXPECT_EQ(engineRenderBallShadow(m_psScene.get(), 0), -1);
}

TEST_F(ProjectedShadowTest, PracticeCastsOnlyBatZeroAndOneWicket)
{
    theGame()->Settings.Shadows = 2;
    ASSERT_EQ(engineCreateShadows(m_psScene.get()), 1);
    // Far enough back to see both wickets; its frustum brought up to date as the match
    // render's camera update does before the shadows.
    PlaceMainCamera({0.0f, 5.0f, -30.0f}, {0.0f, 0.0f, 1.0f});
    // The wicket at z = 10 is 40 in front of the camera, so the far plane has to lie beyond that
    // for it to be in view.
    RwCameraSetFarClipPlane(m_psScene->MainCamera, 100.0f);
    RwRaster* pMainRaster = RwRasterCreate(64, 64, 0, rwRASTERTYPECAMERA);
    RwCameraSetRaster(m_psScene->MainCamera, pMainRaster);
    RwFrameUpdateObjects(RwCameraGetFrame(m_psScene->MainCamera));
    RwFrameSyncDirty();
    ShadowCasts& s = TheCasts();
    s.apBats[0] = Caster(0.0f, 1.0f);
    s.apBats[1] = Caster(0.0f, -1.0f);
    for (int w = 0; w < 2; ++w)
        for (int j = 0; j < 5; ++j)
            s.apStumps[w][j] = Caster(0.1f * j, w == 0 ? 10.0f : -10.0f);
    // The clones start at the origin; the shadow code moves them to the stumps.
    for (int j = 0; j < 5; ++j)
        s.apClones[j] = Caster(0.0f, 0.0f);

    struct {
        bool bPractice;
        int iWickets, iBat1Draws, iCloneDraws;
    } const asCases[] = {{true, 1, 0, 1}, {false, 2, 1, 2}};
    for (const auto& c : asCases) {
        // The bat call gets no wicket count, so this flag is what makes bat 1 drop out in
        // practice.
        s.bPractice = c.bPractice;
        s.apDrawn.clear();
        EXPECT_EQ(engineRenderBatShadows(m_psScene.get(), 0), 0);
        EXPECT_EQ(engineRenderPlayerShadowCasters(m_psScene.get(), 0, c.iWickets), 0);
        EXPECT_EQ(DrawsOf(s.apBats[0]), 1);
        EXPECT_EQ(DrawsOf(s.apBats[1]), c.iBat1Draws);
        // Outside replays the wickets cast through the shared clones, each set to its stump.
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(DrawsOf(s.apClones[j]), c.iCloneDraws) << j;
            EXPECT_EQ(DrawsOf(s.apStumps[0][j]), 0);
        }
    }
    // The last case drew both wickets, the one at z = -10 second, so the clones are left standing
    // there.
    EXPECT_FLOAT_EQ(RwFrameGetMatrix(RpClumpGetFrame(s.apClones[4]))->pos.z, -10.0f);

    // Turned away from the far wicket and the bats: only the near wicket, in view, casts.
    RwFrame* pMainFrame = RwCameraGetFrame(m_psScene->MainCamera);
    RwMatrix* m = RwFrameGetMatrix(pMainFrame);
    // From z = -4 the view slopes down and meets the ground near z = -10.7, close to the near
    // wicket. The far wicket and bat 0 are behind the camera, and bat 1 is almost directly below
    // it, far outside the frustum.
    m->pos = {0.0f, 5.0f, -4.0f};
    m->at = {0.0f, -0.6f, -0.8f};
    m->up = {0.0f, 0.8f, -0.6f};
    m->right = {-1.0f, 0.0f, 0.0f};
    // The matrix was written directly, so without these two calls the frustum would still be that
    // of the earlier view.
    RwFrameUpdateObjects(pMainFrame);
    RwFrameSyncDirty();
    s.apDrawn.clear();
    EXPECT_EQ(engineRenderBatShadows(m_psScene.get(), 0), 0);
    EXPECT_EQ(engineRenderPlayerShadowCasters(m_psScene.get(), 0, 2), 0);
    EXPECT_EQ(DrawsOf(s.apBats[0]), 0);
    EXPECT_EQ(DrawsOf(s.apBats[1]), 0);
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(DrawsOf(s.apClones[j]), 1) << j;
    // The test owns this raster and takes it off the camera before destroying it, since the camera
    // lives on until TearDown.
    RwCameraSetRaster(m_psScene->MainCamera, nullptr);
    RwRasterDestroy(pMainRaster);

    // Without bat 0 there are no bat shadows.
    RpClumpDestroy(s.apBats[0]);
    s.apBats[0] = nullptr;
    EXPECT_EQ(engineRenderBatShadows(m_psScene.get(), 0), -1);
}

}  // namespace

// The scene's bats and wickets and the match kind, as the tests lend them.
RpClump* engineGetBatModel(S_GameEngine*, int iSlot) { return TheCasts().apBats[iSlot & 1]; }
// The wicket index is masked to 0 or 1, but the part is used as it comes and must be 0 to 4.
RpClump* engineGetStumpModel(S_GameEngine*, int iWicket, int iPart) { return TheCasts().apStumps[iWicket & 1][iPart]; }
RpClump* engineGetStumpShadowModel(S_GameEngine*, int iPart) { return TheCasts().apClones[iPart]; }
int MatchSetupIsPractice(void) { return TheCasts().bPractice ? 1 : 0; }
