// What the director, smoothing and object-position tests share: the posing tests' scene of
// fifteen skeletons with a main camera added, a director of the game record's, and
// stand-ins for the match's answers (ball phase, active fielder, replay, which side bowls,
// where the wickets stand) that each test sets.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "lib/camera/camera.h"
#include "lib/match/ballflow/ballflow.h"
#include "lib/match/record/record.h"
#include "tests/scene_pose/pose_support.h"

// The match's answers the camera code reads, as the test sets them.
struct S_CameraWorldAnswers {
    int iPhase = BP_INPLAY;
    int iActiveFielder = 0;
    int bReplay = 0;
    int bHomeBowling = 1;
    int bHomeBatting = 0;
};
S_CameraWorldAnswers& CameraAnswers(void);

constexpr float kCamTol = 1e-4f;

inline bool CamNear(const RwV3d& a, const RwV3d& b, float fTol = kCamTol)
{
    return std::fabs(a.x - b.x) <= fTol && std::fabs(a.y - b.y) <= fTol && std::fabs(a.z - b.z) <= fTol;
}

inline RwV3d CamUnit(RwV3d v)
{
    const float f = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / f, v.y / f, v.z / f};
}

inline ::testing::AssertionResult CamNearAssert(const RwV3d& a, const RwV3d& b, float fTol)
{
    if (CamNear(a, b, fTol))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}
#define EXPECT_V3_NEAR(a, b, tol) EXPECT_TRUE(CamNearAssert((a), (b), (tol)))

// A started scene with a 640 x 480 main camera at the origin looking along +z at zoom 600,
// the director initialised and held by the game record, every player at the origin and the
// ball free on the ground at the centre.
class CameraDirectorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    S_GameEngine* Scene() { return m_world.Engine(); }
    S_CameraDirector* Director() { return &m_sDirector; }
    RwMatrix* CameraMatrix() { return RwFrameGetMatrix(RwCameraGetFrame(Scene()->MainCamera)); }
    RwV3d CameraPos() { return CameraMatrix()->pos; }
    RwV3d CameraAt() { return CameraMatrix()->at; }
    void PlaceCamera(const RwV3d& vPos, const RwV3d& vLook);

    // Player slot at a root position, facing (the root's up axis) and with the head bone at
    // an offset from the root; the head's own up axis as given.
    void PlacePlayer(int iSlot, const RwV3d& vRoot, const RwV3d& vFacing = {0.0f, 0.0f, 1.0f},
                     const RwV3d& vHeadOffset = {0.0f, 0.15f, 0.0f}, const RwV3d& vHeadUp = {0.0f, 1.0f, 0.0f});
    // The ball free at a point in engine units (its record is in metres; no model).
    void PlaceBall(const RwV3d& vPos);
    void CarryBall(int iSlot);

    // What CameraApply leaves in the entry at the write index before it calls a writer.
    S_CameraDirectorEntry* Prepare(const char* pszName, int iBlendMode = 0, float fBlendDuration = 0.0f,
                                   int iDampenMode = 0, float fDampenValue = 0.0f, bool bMirrored = false,
                                   const RwV3d& vTargetOffset = {0.0f, 0.0f, 0.0f});
    // The shown entry dropped and the blend's starting point taken, as a newly applied shot does.
    void StartShot();
    // A fixed shot applied whole.
    int ApplyFixed(const char* pszName, const RwV3d& vPos, const RwV3d& vTarget, float fZoom, int iBlendMode = 0,
                   float fBlendDuration = 0.0f);
    // Shows an entry without an update (for the object-position and smoothing reads).
    void Show(int iIndex) { m_sDirector.iCurrent = iIndex; }

    scene_pose::SceneWorld m_world;
    S_CameraDirector m_sDirector;
    S_CameraDirector* m_psSavedDirector = nullptr;
    int32_t m_iSavedZDir = 1;
};
