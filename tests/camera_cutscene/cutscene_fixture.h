// What the cut-scene tests share: the posing tests' scene of fifteen skeletons with a main
// camera and a camera director, scene texts served in place of the pack's scene files (by
// scene id; any other id reads an empty file), the pad buttons pressed this frame, and the
// list of scenes loaded since the test began.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "lib/camera/camera.h"
#include "tests/scene_pose/pose_support.h"

namespace cutscene_test {

constexpr float kFrameTime = 1.0f / 30.0f;
// Animations of the scene: the idle a parked player plays, a still stand and a walk.
constexpr int kStandAnim = 5;
constexpr int kWalkAnim = 6;

// The file name of an animation number as scene files write it.
std::string AnimName(int iAnim);

// Scene texts by scene id (the fixture clears them before each test).
std::map<int, std::string>& SceneTexts();
// Scene ids loaded (files read) since the test began, in order.
std::vector<int>& ScenesLoaded();
// PAD_ bits the pads report newly pressed this frame.
extern uint32_t g_uPadPressed;

// A scene text: cameras at the times given (a fixed shot each), an optional duration and
// the player blocks given whole.
std::string SceneText(const std::vector<float>& afCameraTimes, float fDuration, const std::string& sPlayers);
// One player block: the object name, start time, start point and animations (name, angle).
std::string PlayerBlock(const char* pszObject, float fStart, float fX, float fZ,
                        const std::vector<std::pair<int, float>>& aAnims, const char* pszExtra = "");

class CutSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    S_GameEngine* E() { return m_world.Engine(); }
    S_CutScene* Scene() { return CutSceneGetCurrent(); }
    // One game frame: the cut-scene step, then every player's animation.
    void Frame(uint32_t uPressed = 0);
    void Frames(int iCount);
    // The root position of a player (engine units).
    RwV3d PlayerAt(int iSlot) { return E()->EnginePlayers[iSlot].mRoot.pos; }
    std::string ShownCamera();

    scene_pose::SceneWorld m_world;
    S_CameraDirector m_sDirector;
    S_CameraDirector* m_psSavedDirector = nullptr;
};

}  // namespace cutscene_test
