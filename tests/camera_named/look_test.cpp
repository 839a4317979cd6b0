// The human batsman's look camera (turning from his eyes with L2 and R2, easing back when
// released) and the shake of the stump cameras.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/plugin/random/random.h"
#include "lib/camera/camera.h"
#include "lib/system/pad/pad.h"
#include "tests/camera_director/director_fixture.h"

namespace {

int g_bLookAwaiting = 1;

}  // namespace

int BatsmanIsAwaitingDelivery(void) { return g_bLookAwaiting; }

namespace {

class LookCameraTest : public CameraDirectorTest {
protected:
    void SetUp() override
    {
        CameraDirectorTest::SetUp();
        g_bLookAwaiting = 1;
        memset(&m_sPad, 0, sizeof(m_sPad));
        m_psSavedPad = theGame()->apControllerPads[CONTROLLER_STRIKER];
        theGame()->apControllerPads[CONTROLLER_STRIKER] = &m_sPad;
        g_fBatsmanLookCameraAngle = 0.0f;
        CameraShakeSet(0.0f);
        // The striker at the +z wicket, his head 0.18 up.
        PlacePlayer(0, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 0.18f, 0.0f});
        ApplyFixed("BattingCamera", {0.0f, 0.9f, -7.6f}, {0.0f, 0.06f, 0.7f}, 1800.0f);
        CameraDirectorUpdate(Director());
    }
    void TearDown() override
    {
        theGame()->apControllerPads[CONTROLLER_STRIKER] = m_psSavedPad;
        g_fBatsmanLookCameraAngle = 0.0f;
        CameraShakeSet(0.0f);
        CameraDirectorTest::TearDown();
    }
    // One frame: the director places its shot, then the look step runs with these buttons.
    float Frame(uint32_t uButtons)
    {
        m_sPad.sInput.uButtons = uButtons;
        CameraDirectorUpdate(Director());
        return g_fBatsmanLookCameraAngle;
    }
    const char* ShownName() { return Director()->asEntries[Director()->iCurrent].szName; }

    S_Pad m_sPad;
    S_Pad* m_psSavedPad = nullptr;
};

}  // namespace

TEST_F(LookCameraTest, L2TurnsTheViewFromTheStrikersEyesAndTheNameChanges)
{
    EXPECT_NEAR(Frame(PAD_L2), 0.8f, 1e-5f);
    EXPECT_V3_NEAR(CameraPos(), (RwV3d{0.0f, 0.18f, 1.0f}), kCamTol);
    // Facing the bowler (his head is at z >= 0), turned by the angle about the vertical.
    const float fTurn = 0.8f * 3.14159265f / 180.0f;
    EXPECT_NEAR(CameraAt().z, -std::cos(fTurn), 1e-5f);
    EXPECT_NEAR(std::fabs(CameraAt().x), std::sin(fTurn), 1e-5f);
    EXPECT_NEAR(CameraAt().y, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(engineCameraGetZoom(Scene()), 1024.0f);
    EXPECT_STREQ(ShownName(), "BatsmanLookCamera");
    EXPECT_FALSE(CameraIsBattingCamera(Scene()));

    // The step shrinks as the angle grows; R2 turns back the other way.
    const float fSecond = Frame(PAD_L2);
    EXPECT_NEAR(fSecond, 0.8f + (2.0f - 0.8f / 170.0f) * 0.02f * 20.0f, 1e-5f);
    EXPECT_NEAR(Frame(PAD_R2), fSecond - (2.0f - fSecond / 170.0f) * 0.4f, 1e-5f);
    for (int i = 0; i < 10; ++i)
        Frame(PAD_R2);
    EXPECT_LT(g_fBatsmanLookCameraAngle, -5.0f);
    EXPECT_STREQ(ShownName(), "BatsmanLookCamera");
}

TEST_F(LookCameraTest, ReleasedTheAngleHoldsAFifthOfASecondThenHalvesUntilTheNameComesBack)
{
    Frame(PAD_L2);
    const float fHeld = Frame(PAD_L2);
    // Nine released frames of 0.02 s keep it.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Frame(0), fHeld) << i;
    // By the twelfth it is halving frame by frame.
    Frame(0);
    Frame(0);
    const float fBefore = Frame(0);
    EXPECT_LT(fBefore, fHeld);
    EXPECT_FLOAT_EQ(Frame(0), fBefore * 0.5f);
    EXPECT_STREQ(ShownName(), "BatsmanLookCamera");
    int iFrames = 0;
    while (std::fabs(g_fBatsmanLookCameraAngle) >= 0.000001f && iFrames < 100) {
        Frame(0);
        ++iFrames;
    }
    EXPECT_LT(iFrames, 30);
    EXPECT_STREQ(ShownName(), "BattingCamera");
    EXPECT_TRUE(CameraIsBattingCamera(Scene()));
    // The director's own placement is back.
    EXPECT_V3_NEAR(CameraPos(), (RwV3d{0.0f, 0.9f, -7.6f}), kCamTol);
}

TEST_F(LookCameraTest, TheAngleNeverPassesItsLimitEitherWay)
{
    for (int i = 0; i < 400; ++i)
        EXPECT_LE(Frame(PAD_L2), 170.0f);
    EXPECT_FLOAT_EQ(g_fBatsmanLookCameraAngle, 170.0f);
    for (int i = 0; i < 800; ++i)
        EXPECT_GE(Frame(PAD_R2), -170.0f);
    EXPECT_FLOAT_EQ(g_fBatsmanLookCameraAngle, -170.0f);
}

TEST_F(LookCameraTest, WithNoHumanBatsmanWaitingTheLookEndsAndTheNameComesBack)
{
    Frame(PAD_L2);
    ASSERT_STREQ(ShownName(), "BatsmanLookCamera");
    g_bLookAwaiting = 0;
    EXPECT_EQ(Frame(PAD_L2), 0.0f);
    EXPECT_STREQ(ShownName(), "BattingCamera");
    EXPECT_V3_NEAR(CameraPos(), (RwV3d{0.0f, 0.9f, -7.6f}), kCamTol);

    // Without a pad (a computer batsman) the buttons count as released.
    g_bLookAwaiting = 1;
    theGame()->apControllerPads[CONTROLLER_STRIKER] = nullptr;
    EXPECT_EQ(Frame(PAD_L2), 0.0f);
    EXPECT_STREQ(ShownName(), "BattingCamera");
}

TEST_F(LookCameraTest, AShakeDecaysByATenthAFrameAndStopsBelowAHundredth)
{
    CameraShakeSet(2.0f);
    int iUpdates = 0;
    float f = 2.0f;
    while (f > 0.0f && iUpdates < 100) {
        f = CameraShakeDecay();
        ++iUpdates;
        if (iUpdates == 1)
            EXPECT_FLOAT_EQ(f, 1.8f);
        if (iUpdates == 50)
            EXPECT_GT(f, 0.01f);
    }
    EXPECT_EQ(iUpdates, 51);
    EXPECT_EQ(CameraShakeDecay(), 0.0f);
    CameraShakeSet(-1.0f);
    EXPECT_EQ(CameraShakeDecay(), -1.0f);
    CameraShakeSet(0.0f);
}

TEST_F(LookCameraTest, OnlyTheStumpCamerasShakeAndAnyOtherCancelsTheShake)
{
    g_bLookAwaiting = 0;
    for (const char* pszName : {"StumpCam", "Bowled_StumpCam"}) {
        CameraShakeSet(0.0f);
        ApplyFixed(pszName, {0.0f, 0.05f, 1.14f}, {0.0f, 0.04f, -1.117f}, 600.0f);
        CameraDirectorUpdate(Director());
        const RwMatrix mSteady = *CameraMatrix();
        RpRandomSeedMT(77);
        const float r1 = static_cast<float>(RpRandomMT() / 4294967296.0);
        const float r2 = static_cast<float>(RpRandomMT() / 4294967296.0);
        const RwUInt32 uThird = RpRandomMT();
        RpRandomSeedMT(77);
        CameraShakeSet(2.0f);
        CameraDirectorUpdate(Director());
        // Two draws, r1 then r2: turned by (15 - 30 r1) x 1.8 about the vertical, pitched by
        // -15 r2 x 1.8 about the camera's right.
        EXPECT_EQ(RpRandomMT(), uThird) << pszName;
        const RwV3d a = mSteady.at, b = CameraAt();
        const float fYaw = std::atan2(b.x, -b.z) - std::atan2(a.x, -a.z);
        EXPECT_NEAR(std::fabs(fYaw) * 180.0f / 3.14159265f, std::fabs((15.0f - 30.0f * r1) * 1.8f), 0.05f) << pszName;
        const float fPitch = std::asin(b.y) - std::asin(a.y);
        EXPECT_NEAR(std::fabs(fPitch) * 180.0f / 3.14159265f, 15.0f * r2 * 1.8f, 0.05f) << pszName;
        EXPECT_V3_NEAR(CameraPos(), mSteady.pos, kCamTol);
    }

    ApplyFixed("Default", {0.0f, 1.0f, -7.0f}, {0.0f, 0.0f, 0.0f}, 900.0f);
    CameraDirectorUpdate(Director());
    const RwMatrix mSteady = *CameraMatrix();
    CameraShakeSet(2.0f);
    RpRandomSeedMT(5);
    const RwUInt32 uFirst = RpRandomMT();
    RpRandomSeedMT(5);
    CameraDirectorUpdate(Director());
    EXPECT_EQ(CameraShakeDecay(), 0.0f);
    EXPECT_EQ(RpRandomMT(), uFirst);
    EXPECT_V3_NEAR(CameraAt(), mSteady.at, kCamTol);
}
