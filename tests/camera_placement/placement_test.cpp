// The match camera's zoom, placement and turns, and projecting points to its raster.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/src/rwcore.h"
#include "engine/world/world.h"
#include "lib/camera/camera.h"
#include "lib/system/game/game.h"
#include "platform/device/device.h"
#include "platform/os/os.h"

namespace {

intptr_t PlacementWindowProc(PlatWindow* hWindow, uint32_t uMessage, uintptr_t wParam, intptr_t lParam)
{
    return PlatDefWindowProc(hWindow, uMessage, wParam, lParam);
}

bool NearV3(const RwV3d& a, const RwV3d& b, float fTol = 1e-4f)
{
    return std::fabs(a.x - b.x) < fTol && std::fabs(a.y - b.y) < fTol && std::fabs(a.z - b.z) < fTol;
}

bool FiniteV3(const RwV3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A 640 x 480 main camera at the origin looking along +z, on the null device.
class CameraPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv(kPlatDeviceEnvSelect, "null", 1);
        unsetenv(kPlatDeviceEnvFail);
        PlatNullDeviceResetConfig();
        ASSERT_TRUE(PlatRegisterWindowClass("Camera Placement Test", PlacementWindowProc));
        hWindow = PlatCreateWindow("Camera Placement Test", "Camera Placement Test", 0, 0, 640, 480);
        ASSERT_NE(hWindow, nullptr);
        bInited = RwEngineInit(nullptr, 0, 1572864);
        ASSERT_TRUE(bInited && RpWorldPluginAttach());
        RwEngineOpenParams sParams = {hWindow};
        bOpened = RwEngineOpen(&sParams);
        bStarted = bOpened && RwEngineStart();
        ASSERT_TRUE(bStarted);
        psScene = std::make_unique<S_GameEngine>();
        std::memset(static_cast<void*>(psScene.get()), 0, sizeof(S_GameEngine));
        psScene->MainCamera = engineCameraCreate(640, 480, 1);
        ASSERT_NE(psScene->MainCamera, nullptr);
        engineCameraSetZoom(psScene.get(), 480.0f);
    }
    void TearDown() override
    {
        if (psScene != nullptr)
            engineCameraDestroy(psScene->MainCamera);
        if (bStarted)
            RwEngineStop();
        if (bOpened)
            RwEngineClose();
        if (bInited)
            RwEngineTerm();
        PlatNullDeviceResetConfig();
        if (hWindow != NULL)
            PlatDestroyWindow(hWindow);
    }
    RwCamera* Camera() { return psScene->MainCamera; }
    RwMatrix* Placement() { return RwFrameGetMatrix(RwCameraGetFrame(Camera())); }

    PlatWindow* hWindow = NULL;
    bool bInited = false, bOpened = false, bStarted = false;
    std::unique_ptr<S_GameEngine> psScene;
};

TEST_F(CameraPlacementTest, ZoomSetsTheViewWindowInItsUnit)
{
    struct {
        float fZoom, fHalfWidth, fHalfHeight;
    } const asCases[] = {{480.0f, 0.5f, 0.375f}, {512.0f, 0.46875f, 0.3515625f}, {240.0f, 1.0f, 0.75f}};
    for (const auto& c : asCases) {
        engineCameraSetZoom(psScene.get(), c.fZoom);
        EXPECT_FLOAT_EQ(Camera()->sViewWindow.x, c.fHalfWidth) << c.fZoom;
        EXPECT_FLOAT_EQ(Camera()->sViewWindow.y, c.fHalfHeight) << c.fZoom;
        EXPECT_FLOAT_EQ(engineCameraGetZoom(psScene.get()), c.fZoom);
    }
    // A zoom of 0 has no view window: the camera keeps the one it had.
    engineCameraSetZoom(psScene.get(), 0.0f);
    EXPECT_FLOAT_EQ(engineCameraGetZoom(psScene.get()), 240.0f);
}

TEST_F(CameraPlacementTest, LookAtBuildsALevelRightAndAnUprightUp)
{
    const RwV3d vPos = {1.0f, 2.0f, -3.0f};
    EXPECT_EQ(engineCameraSetPosition(psScene.get(), &vPos), 0);
    // A fresh frame's matrix was the identity: the engine's arithmetic must now see the move.
    RwMatrix sInverse;
    RwMatrixInvert(&sInverse, Placement());
    EXPECT_TRUE(NearV3(sInverse.pos, RwV3d{-1.0f, -2.0f, 3.0f}));
    const RwV3d vTarget = {4.0f, 2.0f, 1.0f};  // 3 across, 4 along: at = (0.6, 0, 0.8)
    engineCameraLookAt(psScene.get(), &vTarget);
    const RwMatrix* m = Placement();
    EXPECT_TRUE(NearV3(m->pos, vPos));
    EXPECT_TRUE(NearV3(m->at, RwV3d{0.6f, 0.0f, 0.8f}));
    EXPECT_TRUE(NearV3(m->right, RwV3d{0.8f, 0.0f, -0.6f}));
    EXPECT_TRUE(NearV3(m->up, RwV3d{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(m->flags & rwMATRIXTYPEMASK, (RwUInt32)rwMATRIXTYPEORTHONORMAL);

    // Looking down at 45 degrees tips the up towards the view.
    const RwV3d vBelow = {vPos.x, vPos.y - 1.0f, vPos.z + 1.0f};
    engineCameraLookAt(psScene.get(), &vBelow);
    const float h = std::sqrt(0.5f);
    EXPECT_TRUE(NearV3(m->at, RwV3d{0.0f, -h, h}));
    EXPECT_TRUE(NearV3(m->right, RwV3d{1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(NearV3(m->up, RwV3d{0.0f, h, h}));

    // Its own position gives no direction: nothing changes.
    const RwMatrix sBefore = *m;
    engineCameraLookAt(psScene.get(), &vPos);
    EXPECT_EQ(std::memcmp(&m->right, &sBefore.right, sizeof(RwV3d)), 0);
    EXPECT_EQ(std::memcmp(&m->up, &sBefore.up, sizeof(RwV3d)), 0);
    EXPECT_EQ(std::memcmp(&m->at, &sBefore.at, sizeof(RwV3d)), 0);
    EXPECT_EQ(std::memcmp(&m->pos, &sBefore.pos, sizeof(RwV3d)), 0);
}

TEST_F(CameraPlacementTest, StraightDownKeepsThePreviousRightInsteadOfNaN)
{
    const RwV3d vDir = {0.6f, 0.0f, 0.8f};
    engineCameraSetDirection(psScene.get(), &vDir);
    const RwV3d vRightBefore = Placement()->right;
    for (const RwV3d& vVertical : {RwV3d{0.0f, -1.0f, 0.0f}, RwV3d{0.0f, 1.0f, 0.0f}}) {
        engineCameraSetDirection(psScene.get(), &vVertical);
        const RwMatrix* m = Placement();
        ASSERT_TRUE(FiniteV3(m->right) && FiniteV3(m->up) && FiniteV3(m->at));
        EXPECT_TRUE(NearV3(m->right, vRightBefore));
        EXPECT_NEAR(RwV3dDotProduct(&m->up, &m->at), 0.0f, 1e-5f);
        EXPECT_NEAR(RwV3dLength(&m->up), 1.0f, 1e-5f);
    }
}

TEST_F(CameraPlacementTest, MovesAlongTheGroundAndTurnsAboutItsPivots)
{
    RwCamera* pCamera = Camera();
    const RwV3d vStart = {0.0f, 1.0f, -10.0f};
    engineCameraSetPosition(psScene.get(), &vStart);
    const RwV3d vDown = {0.0f, 1.0f - 10.0f, 0.0f};  // 45 degrees down towards +z
    engineCameraLookAt(psScene.get(), &vDown);

    // Forward and sideways stay level whatever the tilt.
    engineCameraMoveForward(pCamera, 2.0f);
    EXPECT_TRUE(NearV3(Placement()->pos, RwV3d{0.0f, 1.0f, -8.0f}));
    engineCameraStrafe(pCamera, -3.0f);
    EXPECT_TRUE(NearV3(Placement()->pos, RwV3d{-3.0f, 1.0f, -8.0f}));
    engineCameraMoveUp(pCamera, 0.5f);
    EXPECT_TRUE(NearV3(Placement()->pos, RwV3d{-3.0f, 1.5f, -8.0f}));

    // Yaw turns about the vertical through the camera: the view swings from +z to +x.
    const RwV3d vLevel = {0.0f, 0.0f, 1.0f};
    engineCameraSetDirection(psScene.get(), &vLevel);
    engineCameraYaw(pCamera, 90.0f);
    EXPECT_TRUE(NearV3(Placement()->pos, RwV3d{-3.0f, 1.5f, -8.0f}));
    EXPECT_TRUE(NearV3(Placement()->at, RwV3d{1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(NearV3(Placement()->up, RwV3d{0.0f, 1.0f, 0.0f}));

    // Pitch about a pivot on the view line orbits it: distance kept, pivot still ahead.
    const RwV3d vPivot = {2.0f, 1.5f, -8.0f};
    engineCameraPitch(pCamera, &vPivot, 30.0f);
    const RwMatrix* m = Placement();
    const RwV3d vToPivot = {vPivot.x - m->pos.x, vPivot.y - m->pos.y, vPivot.z - m->pos.z};
    EXPECT_NEAR(RwV3dLength(&vToPivot), 5.0f, 1e-4f);
    EXPECT_NEAR(RwV3dDotProduct(&vToPivot, &m->at), 5.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(m->at.y), 0.5f, 1e-4f);
    // Without a pivot it tilts in place.
    const RwV3d vHere = m->pos;
    engineCameraPitch(pCamera, nullptr, -30.0f);
    EXPECT_TRUE(NearV3(Placement()->pos, vHere));
    EXPECT_TRUE(NearV3(Placement()->at, RwV3d{1.0f, 0.0f, 0.0f}));

    // Looking straight down there is no forward along the ground: the camera stays.
    const RwV3d vStraightDown = {0.0f, -1.0f, 0.0f};
    engineCameraSetDirection(psScene.get(), &vStraightDown);
    engineCameraMoveForward(pCamera, 4.0f);
    EXPECT_TRUE(NearV3(Placement()->pos, vHere));
}

TEST_F(CameraPlacementTest, ObjectRotateTurnsTheModelsFrame)
{
    RpClump* pClump = RpClumpCreate();
    ASSERT_NE(pClump, nullptr);
    RwFrame* pFrame = RwFrameCreate();
    RpClumpSetFrame(pClump, pFrame);
    const RwV3d vUp = {0.0f, 1.0f, 0.0f};
    engineObjectRotate(pClump, &vUp, 90.0f);
    EXPECT_TRUE(NearV3(RwFrameGetMatrix(pFrame)->at, RwV3d{1.0f, 0.0f, 0.0f}));
    engineObjectRotate(nullptr, &vUp, 90.0f);  // ignored
    RpClumpDestroy(pClump);
}

TEST_F(CameraPlacementTest, ProjectsInFrontAndMirrorsOrHidesBehind)
{
    RwCamera* pCamera = Camera();
    // With right (1, 0, 0) a point to the camera's right lands left of the centre on this
    // engine's raster: x / W = 0.5 - 0.5 (right / along) / half-width.
    struct {
        RwV3d vMetres;
        int iResult, iX, iY, iOffX, iOffY;
    } const asCases[] = {
        {{0.0f, 0.0f, 10.0f}, 1, 320, 240, 320, 240},
        {{1.0f, 0.75f, 10.0f}, 1, 256, 192, 256, 192},
        {{1.0f, 0.75f, -10.0f}, 0, 640 - 384, 480 - 288, -10000, -10000},
    };
    for (const auto& c : asCases) {
        int iX = 7, iY = 7;
        EXPECT_EQ(engineProjectToScreen(pCamera, &c.vMetres, &iX, &iY), c.iResult);
        EXPECT_NEAR(iX, c.iX, 1) << c.vMetres.z;
        EXPECT_NEAR(iY, c.iY, 1) << c.vMetres.z;
        EXPECT_EQ(engineProjectToScreenOrOff(pCamera, &c.vMetres, &iX, &iY), c.iResult);
        EXPECT_NEAR(iX, c.iOffX, 1);
        EXPECT_NEAR(iY, c.iOffY, 1);
    }

    // A camera just moved projects from where it now stands: the point it looks at is the
    // centre of the raster.
    const RwV3d vPos = {5.0f, 2.0f, 3.0f};
    const RwV3d vTargetEngine = {1.0f, 0.5f, 8.0f};
    engineCameraSetPosition(psScene.get(), &vPos);
    engineCameraLookAt(psScene.get(), &vTargetEngine);
    const RwV3d vTargetMetres = {vTargetEngine.x / 0.111f, vTargetEngine.y / 0.111f, vTargetEngine.z / 0.111f};
    int iX = 0, iY = 0;
    EXPECT_EQ(engineProjectToScreen(pCamera, &vTargetMetres, &iX, &iY), 1);
    EXPECT_NEAR(iX, 320, 1);
    EXPECT_NEAR(iY, 240, 1);

    // A point in the camera's own plane has no screen position but is still an answer.
    const RwV3d vBeside = {vPos.x / 0.111f, vPos.y / 0.111f, vPos.z / 0.111f};
    EXPECT_EQ(engineProjectToScreen(pCamera, &vBeside, &iX, &iY), 0);

    // Nothing to project with: nothing written.
    const RwV3d vAny = {0.0f, 0.0f, 1.0f};
    iX = iY = 7;
    EXPECT_EQ(engineProjectToScreen(nullptr, &vAny, &iX, &iY), 0);
    EXPECT_EQ(engineProjectToScreenOrOff(pCamera, nullptr, &iX, &iY), 0);
    RwRaster* pRaster = RwCameraGetRaster(pCamera);
    RwCameraSetRaster(pCamera, nullptr);
    EXPECT_EQ(engineProjectToScreen(pCamera, &vAny, &iX, &iY), 0);
    RwCameraSetRaster(pCamera, pRaster);
    EXPECT_EQ(iX, 7);
    EXPECT_EQ(iY, 7);
}

}  // namespace
