// The replay tests' scene and scripted delivery.
#include "tests/camera_replay/replay_fixture.h"

#include "lib/ball/ball.h"
#include "lib/fielder/fielder.h"

// Builds a fresh scene for each test and plays a repeatable delivery through the recorder. SetUp
// must finish before StartScript queues the animations, and StartScript must run before Record,
// which arms the recorder and steps PlayLiveFrame. Each step also stores the live positions in
// m_asLive, so a test can compare a replay with what was recorded.
void ReplayTest::SetUp()
{
    ASSERT_TRUE(m_world.Start());
    for (int iAnim : {kWalkAnim, kOtherAnim})
        ASSERT_NE(m_world.Add(iAnim, 0.5f, scene_pose::WalkKey), nullptr);
    ASSERT_NE(m_world.Add(kLongAnim, 3.0f, scene_pose::WalkKey), nullptr);
    E()->MainCamera = engineCameraCreate(640, 480, 1);
    ASSERT_NE(E()->MainCamera, nullptr);
    E()->FrameTime = kFrameTime;
    PlaceCamera({0.0f, 0.5f, -5.0f}, {0.0f, 0.0f, 1.0f});
    engineCameraSetZoom(E(), 600.0f);
    BallReset(&E()->Ball);
    // The game's own director pointer is kept so TearDown can put it back before m_sDirector goes
    // away with the fixture.
    m_psSavedDirector = theGame()->pCameraDirector;
    CameraDirectorInit(&m_sDirector);
    theGame()->pCameraDirector = &m_sDirector;
    BoundarySetRadii(65.0f, 70.0f);
    ReplayCreate();
    ReplayReset();
    ASSERT_NE(ReplayGetBuffer(), nullptr);
}

void ReplayTest::TearDown()
{
    ReplayClear(E());
    ReplayDestroy();
    ReplaySetCameraCallback(nullptr);
    ReplaySetEndCallback(nullptr);
    ReplaySetRecordPhase(theGame(), 0);
    EXPECT_EQ(ReplayGetPoseBytes(), 0u);
    theGame()->pCameraDirector = m_psSavedDirector;
    // gtest runs TearDown even when an ASSERT ended SetUp early, so the engine may not be there.
    if (E() != nullptr) {
        engineCameraDestroy(E()->MainCamera);
        E()->MainCamera = nullptr;
    }
    m_world.Stop();
}

void ReplayTest::PlaceCamera(const RwV3d& vPos, const RwV3d& vLook)
{
    engineCameraSetPosition(E(), &vPos);
    // vLook may have any length but zero, which would divide by zero: {0, -0.5, 1} has length
    // 1.118 and becomes {0, -0.447, 0.894}.
    const float f = std::sqrt(vLook.x * vLook.x + vLook.y * vLook.y + vLook.z * vLook.z);
    const RwV3d vDir = {vLook.x / f, vLook.y / f, vLook.z / f};
    engineCameraSetDirection(E(), &vDir);
}

void ReplayTest::StartScript()
{
    for (int iSlot = 0; iSlot < kReplayPlayers; ++iSlot) {
        ASSERT_NE(engineResetAnimationControl(E(), iSlot), nullptr);
        // Slot 4 starts at x = -2 + 1.2 = -0.8 and z = 0.5 * (4 % 3) = 0.5.
        const RwV3d vStart = {-2.0f + 0.3f * static_cast<float>(iSlot), 0.0f, 0.5f * static_cast<float>(iSlot % 3)};
        // Odd players walk mirrored; a second item blends in after the first.
        const int iFlags = AC_PLAY | (iSlot % 2 == 1 ? AC_MIRROR : 0);
        engineQueueAnimation(E(), iSlot, iSlot % 4 == 0 ? kLongAnim : kWalkAnim, iFlags,
                             static_cast<float>(iSlot * 20), &vStart);
        engineQueueAnimation(E(), iSlot, kOtherAnim, AC_PLAY | AC_CYCLE, static_cast<float>(iSlot * 20 + 15), nullptr);
    }
    E()->Ball.vPos = {40.0f, 1.0f, -10.0f};
    m_asLive.clear();
    m_iLiveFrame = 0;
}

void ReplayTest::PlayLiveFrame()
{
    ReplaySetSuspended(0);
    ReplayRecordBeginFrame(E());
    for (int iSlot = 0; iSlot < kReplayPlayers; ++iSlot)
        engineUpdateAnimationControlAC(E(), iSlot, kFrameTime);
    ++m_iLiveFrame;
    // The counter has already stepped, so the first frame puts the ball at y 1.02, z -9.6; height
    // drops back to 1.0 every 50 frames while z keeps growing.
    E()->Ball.vPos = {40.0f, 1.0f + 0.02f * static_cast<float>(m_iLiveFrame % 50),
                      -10.0f + 0.4f * static_cast<float>(m_iLiveFrame)};
    ReplayRecordFrame(E());
    S_LiveFrame sFrame;
    for (int iSlot = 0; iSlot < kReplayPlayers; ++iSlot)
        sFrame.avRoot[iSlot] = E()->EnginePlayers[iSlot].mRoot.pos;
    sFrame.vBall = E()->Ball.vPos;
    m_asLive.push_back(sFrame);
}

void ReplayTest::Record(int iFrames)
{
    // The script is not restarted here: a second call carries on from m_iLiveFrame and appends to
    // m_asLive.
    ReplayArm();
    for (int i = 0; i < iFrames; ++i)
        PlayLiveFrame();
}
