// Which named camera shows, the near clip each kind of camera gets, the far clip, and the
// ground-layer heights from the camera's height, tilt and zoom.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/src/rwcore.h"
#include "lib/camera/camera.h"
#include "lib/femenu/femenu.h"
#include "tests/camera_director/director_fixture.h"

namespace {

// The front end's screens as the tests set them: one stands for the screen with id 34.
FeScreen* const kpsNamedOffScreen = reinterpret_cast<FeScreen*>(0x3400);

}  // namespace

// Only id 34 finds a screen. The pointer it returns is a made-up address, fit to be compared with
// mpCurrentScreen but not to be read through.
FeScreen* FeFindScreen(FeListNode*, int iId) { return iId == kCameraBattingOffScreen ? kpsNamedOffScreen : nullptr; }

namespace {

// Each test shows an entry through the director or places the camera itself, runs the clip or
// layer step, and reads the result back from the RenderWare camera or from GetGroundLayerHeight.
class NamedCameraTest : public CameraDirectorTest {
protected:
    void SetUp() override
    {
        CameraDirectorTest::SetUp();
        // The entry index and blend mode are globals that outlive a test, so they are put back to
        // "nothing shown, no blend" here. The first test relies on the -1.
        g_iCameraCurrentEntry = -1;
        g_iCameraBlendMode = 0;
        FeGetRoot()->mpCurrentScreen = nullptr;
        // The players stand well behind the camera unless a test places them.
        for (int i = 0; i < kEnginePlayerSlots; ++i)
            PlacePlayer(i, {0.0f, 0.0f, -50.0f});
    }
    void TearDown() override
    {
        // The screen pointers set by the tests are not real objects, so none may stay behind in
        // the shared root.
        FeGetRoot()->mpCurrentScreen = nullptr;
        CameraDirectorTest::TearDown();
    }
    // A settled fixed camera of that name, shown by an update.
    void ShowFixed(const char* pszName)
    {
        // The camera stands at z = -3 looking towards the origin, which leaves the players that
        // SetUp put at z = -50 behind it.
        ApplyFixed(pszName, {0.0f, 0.5f, -3.0f}, {0.0f, 0.0f, 0.0f}, 800.0f);
        CameraDirectorUpdate(Director());
    }
    float NearClip() { return RwCameraGetNearClipPlane(Scene()->MainCamera); }
    void SetNearClip(float f) { RwCameraSetNearClipPlane(Scene()->MainCamera, f); }
};

}  // namespace

TEST_F(NamedCameraTest, BeforeAnyEntryAndDuringABlendEveryTestIsFalseAndTheNearClipIsTheDefault)
{
    EXPECT_FALSE(CameraIsShowingEntry());
    EXPECT_FALSE(CameraIsCurrent(Scene(), ""));
    // 0.7 is no expected result, so reading 0.1 afterwards proves that the update wrote the plane.
    SetNearClip(0.7f);
    CameraUpdateNearClip(Scene());
    EXPECT_FLOAT_EQ(NearClip(), 0.1f);

    ShowFixed("Scoreboard");
    // The blend lasts one second. At 0.02 s a frame the 60 updates further down cover 1.2 s and so
    // run past its end.
    ApplyFixed("BattingCamera", {0.0f, 0.9f, -7.6f}, {0.0f, 0.06f, 0.7f}, 1800.0f, CAMBLEND_LINEAR, 1.0f);
    CameraDirectorUpdate(Director());
    EXPECT_TRUE(CameraIsBlending());
    EXPECT_TRUE(CameraIsShowingEntry());
    // An entry counts as shown during the blend, yet its name does not match until the blend has
    // finished, so the batting camera's 2.0 is held back as well.
    EXPECT_FALSE(CameraIsCurrent(Scene(), "BattingCamera"));
    EXPECT_FALSE(CameraIsBattingCamera(Scene()));
    CameraUpdateNearClip(Scene());
    EXPECT_FLOAT_EQ(NearClip(), 0.1f);

    // Once the blend is over the batting camera's rules apply.
    for (int i = 0; i < 60; ++i)
        CameraDirectorUpdate(Director());
    EXPECT_FALSE(CameraIsBlending());
    EXPECT_TRUE(CameraIsBattingCamera(Scene()));
    CameraUpdateNearClip(Scene());
    EXPECT_FLOAT_EQ(NearClip(), 2.0f);
}

TEST_F(NamedCameraTest, EachNamedCameraGetsItsNearClip)
{
    // Names match whole and by case: "FieldingCameraReverse" and "battingcamera" fall to the
    // default 0.1. "Default" gets 1.1 only in a replay. "CutSceneCam3" counts as a cut-scene
    // camera but looks at a fixed point, so it too keeps 0.1.
    const struct {
        const char* pszName;
        int bReplay;
        float fNear;
        int bBatting, bFielding, bSlip, bReplayDefault, bCutScene;
    } acCases[] = {
        {"BattingCamera", 0, 2.0f, 1, 0, 0, 0, 0},  {"Slip1", 1, 1.0f, 0, 0, 1, 0, 0},
        {"Slip2", 0, 1.0f, 0, 0, 1, 0, 0},          {"FieldingCamera", 0, 1.1f, 0, 1, 0, 0, 0},
        {"Default", 1, 1.1f, 0, 0, 0, 1, 0},        {"Default", 0, 0.1f, 0, 0, 0, 0, 0},
        {"FieldingCameraReverse", 0, 0.1f, 0, 0, 0, 0, 0}, {"battingcamera", 0, 0.1f, 0, 0, 0, 0, 0},
        {"CutSceneCam3", 0, 0.1f, 0, 0, 0, 0, 1},   {"Scoreboard", 0, 0.1f, 0, 0, 0, 0, 0},
    };
    for (const auto& c : acCases) {
        CameraAnswers().bReplay = c.bReplay;
        ShowFixed(c.pszName);
        SetNearClip(0.7f);
        CameraUpdateNearClip(Scene());
        EXPECT_FLOAT_EQ(NearClip(), c.fNear) << c.pszName << " replay " << c.bReplay;
        EXPECT_EQ(CameraIsBattingCamera(Scene()), c.bBatting) << c.pszName;
        EXPECT_EQ(CameraIsFieldingCamera(Scene()), c.bFielding) << c.pszName;
        EXPECT_EQ(CameraIsSlipCamera(Scene()), c.bSlip) << c.pszName;
        EXPECT_EQ(CameraIsReplayDefault(Scene()), c.bReplayDefault) << c.pszName;
        EXPECT_EQ(CameraIsCutSceneCamera(Scene()), c.bCutScene) << c.pszName;
        EXPECT_TRUE(CameraIsCurrent(Scene(), c.pszName));
        // ShowFixed gives every entry a fixed target, so no name alone can make this true.
        EXPECT_FALSE(CameraIsLookingAtBatsmanOrKeeper());
    }
}

TEST_F(NamedCameraTest, OnScreen34TheBattingCameraRulesAreOffAndTheNearClipStays)
{
    ShowFixed("BattingCamera");
    FeGetRoot()->mpCurrentScreen = kpsNamedOffScreen;
    // The name still matches on this screen; it is only the batting camera test that the screen
    // turns off.
    EXPECT_TRUE(CameraIsCurrent(Scene(), "BattingCamera"));
    EXPECT_FALSE(CameraIsBattingCamera(Scene()));
    SetNearClip(0.37f);
    CameraUpdateNearClip(Scene());
    EXPECT_FLOAT_EQ(NearClip(), 0.37f);
    // The ground layers still follow the camera there.
    PlaceCamera({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    engineCameraSetZoom(Scene(), 512.0f);
    CameraUpdateNearClip(Scene());
    // Layer 1 lies one step up: 1.0 / 512 x 1.28 = 0.0025, held at 0.002. The near clip step
    // therefore updates the layers even when it leaves the plane alone.
    EXPECT_FLOAT_EQ(GetGroundLayerHeight(1), 0.002f);
    // A different current screen, again just an address to compare, brings the batting rules and
    // their 2.0 back.
    FeGetRoot()->mpCurrentScreen = reinterpret_cast<FeScreen*>(0x100);
    CameraUpdateNearClip(Scene());
    EXPECT_FLOAT_EQ(NearClip(), 2.0f);
}

TEST_F(NamedCameraTest, ACutSceneCloseUpClipsShortOfTheNearestPlayerInView)
{
    // The expected values fit the distance less 0.15, kept between 0.1 and a cap that grows with
    // zoom: 0.1 at 512, 0.15 at 1024 and 0.35 at 3072. At zoom 1024 a batsman 0.27 away gives
    // 0.12, one at 0.2 gives 0.05, raised to 0.1, and one at 3.0 meets the cap.
    const struct {
        float fZoom;
        float fDistance;  // of the batsman ahead of the camera
        float fNear;
    } acCases[] = {{1024.0f, 3.0f, 0.15f},  {1024.0f, 0.27f, 0.12f}, {1024.0f, 0.2f, 0.1f},
                   {512.0f, 0.5f, 0.1f},     {3072.0f, 5.0f, 0.35f},  {3072.0f, 0.3f, 0.15f}};
    for (const auto& c : acCases) {
        PlacePlayer(0, {0.0f, 0.1f, c.fDistance});
        // A keeper off to the side, outside the view's cone, nearer than the batsman.
        PlacePlayer(12, {0.1f, 0.1f, 0.0f});
        StartShot();
        Prepare("CutSceneCam0");
        const RwV3d vPos = {0.0f, 0.1f, 0.0f};
        CameraDirectorAddFixedLookAtObject(Director(), 1, 0, &vPos, c.fZoom);
        CameraDirectorUpdate(Director());
        // Both conditions are asserted first, because a cut-scene name without a target object
        // gets the plain 0.1 and the case would then show nothing about distance.
        ASSERT_TRUE(CameraIsCutSceneCamera(Scene()));
        ASSERT_TRUE(CameraIsLookingAtBatsmanOrKeeper());
        CameraUpdateNearClip(Scene());
        EXPECT_NEAR(NearClip(), c.fNear, 1e-5f) << c.fZoom << " " << c.fDistance;
    }
}

TEST_F(NamedCameraTest, LookingAtTheBatsmenOrTheKeeperNeedsATargetObject)
{
    // Objects 0 and 1 are the batsmen and 780 is the keeper. Other objects, the ball among them,
    // do not count even though the camera is looking at them.
    const struct {
        int32_t iTarget;
        int bLooking;
    } acCases[] = {{0, 1}, {1, 1}, {780, 1}, {258, 0}, {GOID_BALL, 0}, {515, 0}};
    for (const auto& c : acCases) {
        StartShot();
        Prepare("Look");
        CameraDirectorAddLookAtObject(Director(), 1, c.iTarget, 800.0f);
        CameraDirectorUpdate(Director());
        EXPECT_EQ(CameraIsLookingAtBatsmanOrKeeper(), c.bLooking) << c.iTarget;
    }
    // Following the batsman is not looking at him.
    StartShot();
    Prepare("Follow");
    CameraDirectorAddFollowObject(Director(), 1, 0, 0.0f, 0.1f, -0.5f, 800.0f);
    CameraDirectorUpdate(Director());
    EXPECT_FALSE(CameraIsLookingAtBatsmanOrKeeper());
}

TEST_F(NamedCameraTest, GroundLayersStepWithHeightTiltAndZoom)
{
    // The step is height / zoom x 1.28, multiplied by one plus the downward part of the unit view
    // direction, and held between 0.0003 and 0.002. The third case looks down at 45 degrees:
    // 1.7071 / 1024 x 0.2 x 1.28 is about 0.00043.
    const struct {
        float fHeight;
        RwV3d vLook;
        float fZoom;
        float fStep;
    } acCases[] = {
        {1.0f, {0.0f, 0.0f, 1.0f}, 512.0f, 0.002f},                  // 0.0025 held at the top
        {0.2f, {0.0f, 0.0f, 1.0f}, 512.0f, 0.2f / 512.0f * 1.28f},   // 0.0005
        {0.2f, {0.0f, -1.0f, 1.0f}, 1024.0f, (1.0f + 0.70710678f) / 1024.0f * 0.2f * 1.28f},
        {0.2f, {0.0f, 1.0f, 1.0f}, 1024.0f, 0.0003f},                // looking up adds nothing: 0.00025
        {0.01f, {0.0f, 0.0f, 1.0f}, 512.0f, 0.0003f},                // held at the bottom
        {-0.5f, {0.0f, 0.0f, 1.0f}, 512.0f, 0.0003f},                // below the ground
    };
    for (const auto& c : acCases) {
        // The camera is set directly, with no director update, so height, tilt and zoom are
        // exactly those of the case.
        PlaceCamera({0.0f, c.fHeight, 0.0f}, c.vLook);
        engineCameraSetZoom(Scene(), c.fZoom);
        CameraUpdateGroundLayers(Scene());
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(GetGroundLayerHeight(i), i * c.fStep, 1e-7f) << c.fHeight << " layer " << i;
    }
    // Layers run from 0 to 4; an index outside that range answers 0 instead of reading past the
    // table.
    EXPECT_EQ(GetGroundLayerHeight(-1), 0.0f);
    EXPECT_EQ(GetGroundLayerHeight(5), 0.0f);
}

TEST_F(NamedCameraTest, TheLastStepOfAFrameSetsBothClipPlanes)
{
    // Both planes start away from the values expected below, so each check proves a write.
    SetNearClip(2.0f);
    RwCameraSetFarClipPlane(Scene()->MainCamera, 65000.0f);
    CameraSetClipPlanes(Scene());
    EXPECT_FLOAT_EQ(NearClip(), 0.1f);
    EXPECT_FLOAT_EQ(RwCameraGetFarClipPlane(Scene()->MainCamera), 650.0f);
    // A null scene must simply be ignored. Nothing is compared here: returning is the whole test.
    CameraSetClipPlanes(nullptr);
    CameraUpdateNearClip(nullptr);
}
