// The cameras moved by hand: the controller and mouse free cameras, the replay viewer's
// keypad, arrows and digit keys, and the boundary the replay camera is held within.
#include <cmath>

#include "lib/system/pad/pad.h"
#include "platform/input/input.h"
#include "tests/camera_replay/replay_fixture.h"

namespace {

constexpr float kMetres = 0.111f;

float YawDegrees(const RwV3d& v) { return std::atan2(v.x, v.z) * 57.2957795f; }

class UserCameraTest : public ReplayTest {
protected:
    void SetUp() override
    {
        ReplayTest::SetUp();
        PlatInputInjectEnable(1);
        m_iKeyboard = PlatInputInjectAddDevice(PLATIN_DEVICE_KEYBOARD, "Keyboard", 0);
        m_iMouse = PlatInputInjectAddDevice(PLATIN_DEVICE_MOUSE, "Mouse", 0);
        ASSERT_NE(PadInit(nullptr, nullptr), nullptr);
        PadUpdate(0.0f);
        E()->FrameTime = 0.02f;
    }
    void TearDown() override
    {
        PadShutdown();
        PlatInputInjectEnable(0);
        ReplayTest::TearDown();
    }
    // A replay playing, held on its first frame, with a shot of the director shown.
    void StartReplay()
    {
        StartScript();
        Record(10);
        ReplayStartUser(E());
        ReplayBeginPlayStep();
        ReplaySetMode(REPLAY_MODE_HOLD);
        ShowShot();
    }
    void ShowShot()
    {
        S_CameraShot sShot = {};
        sShot.GOID_position = GOID_FIXED;
        sShot.GOID_target = GOID_FIXED;
        sShot.pos[0] = 0.0f;
        sShot.pos[1] = 0.5f;
        sShot.pos[2] = -5.0f;
        sShot.target[2] = 1.0f;
        sShot.FOV = 600.0f;
        CameraApply("Default", &sShot, 0);
        CameraDirectorUpdate(&m_sDirector);
        ASSERT_GE(m_sDirector.iCurrent, 0);
    }
    bool ShotShown() { return m_sDirector.iCurrent >= 0 && m_sDirector.asEntries[m_sDirector.iCurrent].iPriority != -1; }
    void Key(int iScan, bool bDown)
    {
        PlatInputInjectKey(m_iKeyboard, iScan, bDown ? 1 : 0);
        PadUpdate(0.02f);
    }
    // One replay camera step with a key held.
    void StepWithKey(int iScan)
    {
        Key(iScan, true);
        ReplayCameraUserControl();
        Key(iScan, false);
    }

    int m_iKeyboard = -1;
    int m_iMouse = -1;
};

}  // namespace

TEST_F(UserCameraTest, TheControllerCameraDropsTheShotOnlyPastItsDeadZone)
{
    ShowShot();
    S_PadSnapshot sInput = {};
    sInput.iLeftX = 15;
    sInput.iLeftY = 15;
    const RwV3d vBefore = CameraMatrix()->pos;
    FreeCameraUpdateFromController(&sInput);
    EXPECT_TRUE(ShotShown());
    EXPECT_GT(Distance(CameraMatrix()->pos, vBefore), 0.0f);   // moved a little all the same
    sInput.iLeftX = 25;
    FreeCameraUpdateFromController(&sInput);
    EXPECT_FALSE(ShotShown());

    ShowShot();
    sInput = {};
    sInput.iRightY = -25;
    const float fHeight = CameraMatrix()->pos.y;
    FreeCameraUpdateFromController(&sInput);
    EXPECT_FALSE(ShotShown());
    EXPECT_NEAR(CameraMatrix()->pos.y, fHeight + 25 * 0.001f * 0.2f, 1e-5f);

    // The raw bits of the buttons; X tilts the camera up.
    ShowShot();
    sInput = {};
    sInput.uButtons = 0x80;
    EXPECT_EQ(FreeCameraPadTest(&sInput, PAD_X), 1);
    EXPECT_EQ(FreeCameraPadTest(&sInput, PAD_SQUARE), 0);
    const float fAt = CameraMatrix()->at.y;
    FreeCameraUpdateFromController(&sInput);
    EXPECT_FALSE(ShotShown());
    EXPECT_NE(CameraMatrix()->at.y, fAt);
}

TEST(FreeCameraPad, RawBitsByTheTable)
{
    const struct {
        uint32_t uCode;
        uint32_t uBit;
    } asTable[] = {{PAD_L1, 0x1},     {PAD_R1, 0x2},      {PAD_L2, 0x4},       {PAD_R2, 0x8},    {PAD_CIRCLE, 0x10},
                   {PAD_TRIANGLE, 0x20}, {PAD_SQUARE, 0x40}, {PAD_X, 0x80},    {PAD_SELECT, 0x100}, {PAD_DOWN, 0x200},
                   {PAD_LEFT, 0x400},  {0x4000, 0x800},    {0x8000, 0x1000},   {PAD_RIGHT, 0x2000}};
    for (const auto& r : asTable) {
        S_PadSnapshot sInput = {};
        sInput.uButtons = r.uBit;
        EXPECT_EQ(FreeCameraPadTest(&sInput, r.uCode), 1) << r.uCode;
        sInput.uButtons = ~r.uBit;
        EXPECT_EQ(FreeCameraPadTest(&sInput, r.uCode), 0) << r.uCode;
    }
    S_PadSnapshot sAll = {};
    sAll.uButtons = 0xffffffffu;
    EXPECT_EQ(FreeCameraPadTest(&sAll, PAD_START), 0);
    EXPECT_EQ(FreeCameraPadTest(&sAll, PAD_UP), 0);
}

TEST_F(UserCameraTest, TheMouseCameraTurnsZoomsAndClimbs)
{
    const float fZoom = FreeCameraGetZoom();
    const float fYaw = YawDegrees(CameraMatrix()->at);
    PlatInputInjectMouse(m_iMouse, 10, 0, -120, 0);
    PadUpdate(0.02f);
    FreeCameraUpdate();
    EXPECT_NEAR(YawDegrees(CameraMatrix()->at) - fYaw, -2.0f * (fZoom < 480.0f ? fZoom / 480.0f : 1.0f), 1e-3f);
    EXPECT_FLOAT_EQ(FreeCameraGetZoom(), fZoom - 120.0f);
    // Below 480 the turn slows with the zoom.
    const float fZoomed = FreeCameraGetZoom();
    ASSERT_LT(fZoomed, 480.0f);
    const float fYaw2 = YawDegrees(CameraMatrix()->at);
    PlatInputInjectMouse(m_iMouse, 10, 0, 0, 0);
    PadUpdate(0.02f);
    FreeCameraUpdate();
    EXPECT_NEAR(YawDegrees(CameraMatrix()->at) - fYaw2, -2.0f * fZoomed / 480.0f, 1e-3f);
    // The middle button puts the zoom back; the left one climbs.
    const float fHeight = CameraMatrix()->pos.y;
    PlatInputInjectMouse(m_iMouse, 0, 0, 0, 0x5);
    PadUpdate(0.02f);
    FreeCameraUpdate();
    EXPECT_FLOAT_EQ(FreeCameraGetZoom(), 480.0f);
    EXPECT_NEAR(CameraMatrix()->pos.y, fHeight + 0.1f, 1e-5f);
    PlatInputInjectMouse(m_iMouse, 0, 0, 0, 0);
    // The up arrow moves along the view.
    const RwV3d vPos = CameraMatrix()->pos;
    const RwV3d vAt = CameraMatrix()->at;
    Key(kScanUp, true);
    FreeCameraUpdate();
    Key(kScanUp, false);
    EXPECT_TRUE(NearEach(CameraMatrix()->pos, {vPos.x + 0.1f * vAt.x, vPos.y + 0.1f * vAt.y, vPos.z + 0.1f * vAt.z}, 1e-5f));
}

TEST_F(UserCameraTest, TheReplayKeypadFliesWithinItsLimits)
{
    StartReplay();
    // At 0.02 s a frame the keypad's 4 turns 0.6 degrees.
    const float fYaw = YawDegrees(CameraMatrix()->at);
    StepWithKey(kScanKeypad4);
    EXPECT_NEAR(YawDegrees(CameraMatrix()->at) - fYaw, 0.6f, 1e-3f);
    EXPECT_FALSE(ShotShown());

    // 8 climbs 0.05 × 0.2 unless that would pass 2.8 within 0.1.
    PlaceCamera({0.0f, 2.0f, -5.0f}, {0.0f, 0.0f, 1.0f});
    StepWithKey(kScanKeypad8);
    EXPECT_NEAR(CameraMatrix()->pos.y, 2.01f, 1e-5f);
    PlaceCamera({0.0f, 2.75f, -5.0f}, {0.0f, 0.0f, 1.0f});
    StepWithKey(kScanKeypad8);
    EXPECT_FLOAT_EQ(CameraMatrix()->pos.y, 2.75f);
    // 2 stops above 0.15 + 0.1.
    PlaceCamera({0.0f, 0.24f, -5.0f}, {0.0f, 0.0f, 1.0f});
    StepWithKey(kScanKeypad2);
    EXPECT_FLOAT_EQ(CameraMatrix()->pos.y, 0.24f);
    // 9 tilts up only while the view is below 0.25 upwards.
    PlaceCamera({0.0f, 1.0f, -5.0f}, {0.0f, 0.3f, 1.0f});
    const RwV3d vAt = CameraMatrix()->at;
    StepWithKey(kScanKeypad9);
    EXPECT_TRUE(NearEach(CameraMatrix()->at, vAt, 1e-6f));
    // 3 raises a camera below 0.15 first.
    PlaceCamera({0.0f, 0.05f, -5.0f}, {0.0f, 0.0f, 1.0f});
    StepWithKey(kScanKeypad3);
    EXPECT_NEAR(CameraMatrix()->pos.y, 0.15f, 1e-5f);

    // The arrows strafe and move along the ground.
    PlaceCamera({0.0f, 1.0f, -5.0f}, {0.0f, -0.5f, 1.0f});
    StepWithKey(kScanUp);
    EXPECT_NEAR(CameraMatrix()->pos.z, -5.0f + 0.1f * 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(CameraMatrix()->pos.y, 1.0f);

    // The digit keys choose the replay camera.
    StepWithKey(kScanDigit1 + 2);
    EXPECT_EQ(ReplayGetUserCameraIndex(), 3);
    StepWithKey(kScanDigit0);
    EXPECT_EQ(ReplayGetUserCameraIndex(), 0);
    ReplayExitUser(E());

    // Nothing moves while no replay plays.
    PlaceCamera({0.0f, 1.0f, -5.0f}, {0.0f, 0.0f, 1.0f});
    StepWithKey(kScanKeypad4);
    EXPECT_TRUE(NearEach(CameraMatrix()->at, {0.0f, 0.0f, 1.0f}, 1e-6f));
}

TEST_F(UserCameraTest, TheReplayCameraIsHeldWithinTheBoundary)
{
    struct Case {
        const char* pszName;
        float fX;          // metres along x, on the 65 m radius
        float fLookX;
        float fExpectX;    // metres after
    } asCases[] = {
        {"looking outwards, 15 m in", 55.0f, 1.0f, 65.0f - 15.05f},
        {"looking outwards, 16 m in", 49.0f, 1.0f, 49.0f},
        {"looking inwards, 4 m out", 69.0f, -1.0f, 69.0f},
        {"looking inwards, 7 m out", 72.0f, -1.0f, 65.0f + 4.95f},
        {"looking across, 6 m out", 71.0f, 0.0f, 65.0f - 5.05f},
    };
    for (const Case& c : asCases) {
        PlaceCamera({c.fX * kMetres, 0.1f, 0.0f}, {c.fLookX, 0.0f, c.fLookX == 0.0f ? 1.0f : 0.0f});
        CameraKeepInsideBoundary(E()->MainCamera);
        EXPECT_NEAR(CameraMatrix()->pos.x, c.fExpectX * kMetres, 1e-3f) << c.pszName;
        EXPECT_FLOAT_EQ(CameraMatrix()->pos.y, 0.1f) << c.pszName;
        EXPECT_NEAR(CameraMatrix()->pos.z, 0.0f, 1e-5f) << c.pszName;
    }
}
