// What the recorder, playback, director and user-camera tests share: the posing tests' scene
// of fifteen skeletons with a main camera, a camera director held by the game record, the
// replay buffer made and reset, and a scripted delivery to record: every player walking his
// own animation, the ball flying down the ground.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lib/camera/camera.h"
#include "tests/scene_pose/pose_support.h"

constexpr int kWalkAnim = 5;
constexpr int kOtherAnim = 6;
constexpr int kLongAnim = 7;
constexpr float kFrameTime = 1.0f / 30.0f;
constexpr float kPackTol = 1.0f / 2047.0f + 1e-5f;

// One recorded game frame as the live scene had it.
struct S_LiveFrame {
    RwV3d avRoot[kReplayPlayers];
    RwV3d vBall;
};

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    S_GameEngine* E() { return m_world.Engine(); }
    const S_ReplayBuffer& B() { return *ReplayGetBuffer(); }
    RwMatrix* CameraMatrix() { return RwFrameGetMatrix(RwCameraGetFrame(E()->MainCamera)); }
    void PlaceCamera(const RwV3d& vPos, const RwV3d& vLook);

    // Every player starts his walk at his own place; the ball starts down the ground.
    void StartScript();
    // One frame of play as the flow runs it: begin, the players' animation (which hands each
    // pose over), the ball, then the frame written. What the live scene had is kept.
    void PlayLiveFrame();
    // Arms the recorder and records that many frames of the script.
    void Record(int iFrames);
    // Frames played since the script started, with what the live scene had in each.
    std::vector<S_LiveFrame> m_asLive;

    scene_pose::SceneWorld m_world;
    S_CameraDirector m_sDirector;
    S_CameraDirector* m_psSavedDirector = nullptr;
    int m_iLiveFrame = 0;
};

inline float Distance(const RwV3d& a, const RwV3d& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

inline bool NearEach(const RwV3d& a, const RwV3d& b, float fTol)
{
    return std::fabs(a.x - b.x) <= fTol && std::fabs(a.y - b.y) <= fTol && std::fabs(a.z - b.z) <= fTol;
}
