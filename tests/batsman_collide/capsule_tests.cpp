// Capsule arithmetic with hand-computed answers, the ball's sweep against a capsule at
// match speeds, the striker's capsules from a fixed pose, and which capsule a frame's test
// answers.
#include <gtest/gtest.h>

#include <cmath>

#include "lib/batsman/batsman.h"
#include "lib/batsman/batsman_local.h"
#include "lib/system/game/game.h"
#include "tests/batsman_timing/standins.h"

namespace {

S_BatsmanCapsule Capsule(float fRadius, RwV3d vStart, RwV3d vAxis, int iId = 0)
{
    S_BatsmanCapsule s = {};
    s.fRadius = fRadius;
    s.vStart = vStart;
    s.vAxis = vAxis;
    s.iId = iId;
    return s;
}

TEST(CapsuleOverlap, HandComputedDistances)
{
    struct Case {
        const char* pszWhat;
        S_BatsmanCapsule a, b;
        bool bOverlap;
    };
    const Case kasCases[] = {
        // Perpendicular segments crossing 0.3 apart: reach 0.2 + 0.1.
        {"crossing at reach", Capsule(0.2f, {-1, 0, 0}, {2, 0, 0}), Capsule(0.099f, {0, 0.3f, -1}, {0, 0, 2}), false},
        {"crossing inside", Capsule(0.2f, {-1, 0, 0}, {2, 0, 0}), Capsule(0.101f, {0, 0.3f, -1}, {0, 0, 2}), true},
        // Parallel segments 0.5 apart, overlapping in extent.
        {"parallel apart", Capsule(0.2f, {0, 0, 0}, {0, 1, 0}), Capsule(0.29f, {0.5f, 0.5f, 0}, {0, 1, 0}), false},
        {"parallel close", Capsule(0.2f, {0, 0, 0}, {0, 1, 0}), Capsule(0.31f, {0.5f, 0.5f, 0}, {0, 1, 0}), true},
        // Parallel and in line, end to end 0.3 apart.
        {"in line apart", Capsule(0.1f, {0, 0, 0}, {0, 1, 0}), Capsule(0.19f, {0, 1.3f, 0}, {0, 1, 0}), false},
        {"in line close", Capsule(0.1f, {0, 0, 0}, {0, 1, 0}), Capsule(0.21f, {0, 1.3f, 0}, {0, 1, 0}), true},
        // The nearest points are two end points: (1, 0, 0) and (1.3, 0.4, 0), 0.5 apart.
        {"ends apart", Capsule(0.2f, {0, 0, 0}, {1, 0, 0}), Capsule(0.29f, {1.3f, 0.4f, 0}, {0, 1, 0}), false},
        {"ends close", Capsule(0.2f, {0, 0, 0}, {1, 0, 0}), Capsule(0.31f, {1.3f, 0.4f, 0}, {0, 1, 0}), true},
        // A capsule with no length is a sphere (the predicted bat before a stroke).
        {"sphere apart", Capsule(0.1f, {0, -1, 0}, {0, 0, 0}), Capsule(0.05f, {0, -0.8f, -1}, {0, 0, 2}), false},
        {"sphere close", Capsule(0.1f, {0, -1, 0}, {0, 0, 0}), Capsule(0.11f, {0, -0.8f, -1}, {0, 0, 2}), true},
        {"two spheres", Capsule(0.1f, {0, 0, 0}, {0, 0, 0}), Capsule(0.1f, {0.3f, 0.4f, 0}, {0, 0, 0}), false},
    };
    for (const Case& c : kasCases) {
        EXPECT_EQ(CapsuleOverlapTest(&c.a, &c.b) != 0, c.bOverlap) << c.pszWhat;
        EXPECT_EQ(CapsuleOverlapTest(&c.b, &c.a) != 0, c.bOverlap) << c.pszWhat << " (swapped)";
    }
    EXPECT_EQ(CapsuleOverlapTest(nullptr, &kasCases[0].a), 0);
}

// The ball's sweep over one frame (radius 0.03, from its last to its new position) against
// an upright pad capsule of radius 0.09 at the origin: 1 mm outside the reach misses and
// 1 mm inside hits, at every speed, wherever in the frame the closest approach falls.
TEST(CapsuleSweep, OneMillimetreEitherSideAtMatchSpeeds)
{
    const S_BatsmanCapsule sPad = Capsule(0.09f, {0, 0.1f, 0}, {0, 0.5f, 0}, 14);
    const float fReach = 0.09f + 0.03f;
    const float fFrame = 1.0f / 60.0f;
    for (float fSpeed : {1.0f, 5.0f, 15.0f, 30.0f, 45.0f}) {
        const float fStep = fSpeed * fFrame;
        for (float fShare : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
            for (float fMargin : {-0.001f, 0.001f}) {
                // Travelling along +z, level with the pad's middle, passing at x.
                const float fX = fReach + fMargin;
                const float fZ0 = -fShare * fStep;
                S_BatsmanCapsule sSweep = Capsule(0.03f, {fX, 0.35f, fZ0}, {0, 0, fStep});
                bool bHit = CapsuleOverlapTest(&sSweep, &sPad) != 0;
                EXPECT_EQ(bHit, fMargin < 0.0f)
                    << "speed " << fSpeed << " share " << fShare << " margin " << fMargin;
                // Rising across the pad in the plane z = x, nearest the axis at x = 0.
                const float fD = fStep * 0.70710678f;
                S_BatsmanCapsule sDiagonal =
                    Capsule(0.03f, {-fShare * fD, 0.35f - fShare * fD, fX}, {fD, fD, 0.0f});
                EXPECT_EQ(CapsuleOverlapTest(&sDiagonal, &sPad) != 0, fMargin < 0.0f)
                    << "diagonal speed " << fSpeed << " share " << fShare << " margin " << fMargin;
            }
        }
    }
}

TEST(CapsuleSweep, RayAgainstTheWidenedCylinder)
{
    // Radius 0.09 widened by 0.05: 0.14 around the y axis.
    const S_BatsmanCapsule sPad = Capsule(0.09f, {0, 0, 0}, {0, 0.5f, 0}, 14);
    RwV3d vNormal, vPoint;
    for (float fSpeed : {1.0f, 20.0f, 45.0f}) {
        const RwV3d vDir = {0, 0, fSpeed / 60.0f};
        RwV3d vOrigin = {0.141f, 0.25f, -1.0f};
        EXPECT_EQ(CapsuleSweepIntersect(&sPad, &vOrigin, &vDir, nullptr, &vNormal, &vPoint), 0)
            << fSpeed;
        vOrigin.x = 0.139f;
        EXPECT_EQ(CapsuleSweepIntersect(&sPad, &vOrigin, &vDir, nullptr, &vNormal, &vPoint), 1)
            << fSpeed;
    }
    // Hand-computed: passing 0.1 off the axis meets the cylinder at z = -sqrt(0.14² - 0.1²).
    RwV3d vOrigin = {0.1f, 0.25f, -1.0f};
    const RwV3d vDir = {0, 0, 0.5f};
    ASSERT_EQ(CapsuleSweepIntersect(&sPad, &vOrigin, &vDir, nullptr, &vNormal, &vPoint), 1);
    const float fZ = -sqrtf(0.14f * 0.14f - 0.1f * 0.1f);
    EXPECT_NEAR(vPoint.x, 0.1f, 1e-5f);
    EXPECT_NEAR(vPoint.y, 0.25f, 1e-5f);
    EXPECT_NEAR(vPoint.z, fZ, 1e-5f);
    EXPECT_NEAR(vNormal.x, 0.1f / 0.14f, 1e-4f);
    EXPECT_NEAR(vNormal.y, 0.0f, 1e-6f);
    EXPECT_NEAR(vNormal.z, fZ / 0.14f, 1e-4f);

    // Along the axis: no answer. Cylinder behind the ray: none. Starting inside: the way out.
    const RwV3d vUp = {0, 1, 0};
    EXPECT_EQ(CapsuleSweepIntersect(&sPad, &vOrigin, &vUp, nullptr, &vNormal, &vPoint), 0);
    const RwV3d vAway = {0, 0, -1};
    vOrigin = RwV3d{0.0f, 0.25f, -1.0f};
    EXPECT_EQ(CapsuleSweepIntersect(&sPad, &vOrigin, &vAway, nullptr, &vNormal, &vPoint), 0);
    vOrigin = RwV3d{0.0f, 0.25f, 0.0f};
    const RwV3d vOut = {0, 0, 1};
    ASSERT_EQ(CapsuleSweepIntersect(&sPad, &vOrigin, &vOut, nullptr, &vNormal, &vPoint), 1);
    EXPECT_NEAR(vPoint.z, 0.14f, 1e-5f);
    EXPECT_NEAR(vNormal.z, 1.0f, 1e-5f);
}

TEST(CapsuleSweep, CylinderEntryAndExit)
{
    const RwV3d vOrigin = {0.0f, 0.0f, -2.0f};
    const RwV3d vDir = {0.0f, 0.0f, 1.0f};
    const RwV3d vAxisPoint = {0.0f, 5.0f, 0.0f};
    const RwV3d vAxis = {0.0f, 1.0f, 0.0f};
    float fIn = 0.0f, fOut = 0.0f;
    ASSERT_EQ(CylinderRayIntersect(&vOrigin, &vDir, &vAxisPoint, &vAxis, 0.5f, &fIn, &fOut), 1);
    EXPECT_NEAR(fIn, 1.5f, 1e-5f);
    EXPECT_NEAR(fOut, 2.5f, 1e-5f);
    const RwV3d vWide = {0.6f, 0.0f, -2.0f};
    EXPECT_EQ(CylinderRayIntersect(&vWide, &vDir, &vAxisPoint, &vAxis, 0.5f, &fIn, &fOut), 0);
    EXPECT_EQ(CylinderRayIntersect(&vOrigin, &vAxis, &vAxisPoint, &vAxis, 0.5f, &fIn, &fOut), 0);
}

// ---------------------------------------------------------------------------------------
// The striker's capsules

class StrikerCapsules : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetWorld();
        // A fixed pose: bone b at (b / 10, 1 + b / 100, 9).
        for (int b = 0; b < 25; ++b)
            World().avBones[b] = RwV3d{b * 0.1f, 1.0f + b * 0.01f, 9.0f};
        for (int i = 0; i < kBatsmanCapsules; ++i) {
            Striker()->aCapsules[i].iId = 0;
            Striker()->aCapsules[i].fRadius = 0.05f;
        }
    }
    S_Batsman* Striker() { return &theGame()->asBatsmen[0]; }
};

TEST_F(StrikerCapsules, BuiltFromTheBones)
{
    ASSERT_EQ(BatsmanBuildCapsules(theGame(), Striker()), 1);
    const S_BatsmanCapsule* c = Striker()->aCapsules;
    auto Bone = [](int b) { return World().avBones[b]; };
    auto Expect = [&](int iRecord, RwV3d vStart, RwV3d vEnd) {
        EXPECT_NEAR(c[iRecord].vStart.x, vStart.x, 1e-5f) << iRecord;
        EXPECT_NEAR(c[iRecord].vStart.y, vStart.y, 1e-5f) << iRecord;
        EXPECT_NEAR(c[iRecord].vStart.z, vStart.z, 1e-5f) << iRecord;
        EXPECT_NEAR(c[iRecord].vStart.x + c[iRecord].vAxis.x, vEnd.x, 1e-5f) << iRecord;
        EXPECT_NEAR(c[iRecord].vStart.y + c[iRecord].vAxis.y, vEnd.y, 1e-5f) << iRecord;
        EXPECT_NEAR(c[iRecord].vStart.z + c[iRecord].vAxis.z, vEnd.z, 1e-5f) << iRecord;
    };
    auto Up = [](RwV3d v, float f) { return RwV3d{v.x, v.y + f, v.z}; };
    auto Plus = [](RwV3d v, RwV3d d) { return RwV3d{v.x + d.x, v.y + d.y, v.z + d.z}; };
    Expect(1, Up(Bone(18), 0.05f), Bone(19));
    Expect(2, Bone(17), Up(Bone(18), 0.05f));
    Expect(3, Bone(9), Bone(10));
    Expect(4, Bone(8), Bone(9));
    Expect(5, Up(Bone(22), 0.05f), Bone(23));
    Expect(6, Bone(21), Up(Bone(22), 0.05f));
    Expect(7, Bone(14), Bone(15));
    Expect(8, Bone(13), Bone(14));
    Expect(9, Bone(0), Bone(5));
    Expect(10, Bone(6), Plus(Bone(6), {0.15f, 0, 0}));
    Expect(11, Bone(15), Plus(Bone(15), {0.15f, 0, 0}));
    Expect(12, Bone(10), Plus(Bone(10), {0.15f, 0, 0}));
    Expect(13, Bone(23), Plus(Bone(23), {0.03f, 0.18f, 0}));
    Expect(14, Bone(19), Plus(Bone(19), {0.03f, 0.18f, 0}));
    // Radii and ids belong to the delivery reset, the bat to its own update.
    EXPECT_EQ(c[9].fRadius, 0.05f);
    EXPECT_EQ(c[0].vAxis.x, 0.0f);
}

TEST_F(StrikerCapsules, OffsetsTurnWithTheBone)
{
    // A quarter turn about y: the bone's x runs along -z, its y stays up.
    World().mBone.right = RwV3d{0, 0, -1};
    World().mBone.up = RwV3d{0, 1, 0};
    World().mBone.at = RwV3d{1, 0, 0};
    BatsmanBuildCapsules(theGame(), Striker());
    const S_BatsmanCapsule* c = Striker()->aCapsules;
    EXPECT_NEAR(c[10].vAxis.x, 0.0f, 1e-6f);
    EXPECT_NEAR(c[10].vAxis.z, -0.15f, 1e-6f);
    EXPECT_NEAR(c[14].vAxis.y, 0.18f, 1e-6f);
    EXPECT_NEAR(c[14].vAxis.z, -0.03f, 1e-6f);
}

TEST_F(StrikerCapsules, LiveBatFromTheScene)
{
    // Without a bat in the scene the capsule stays put.
    Striker()->aCapsules[0].vStart = RwV3d{7, 7, 7};
    BatsmanUpdateBatCapsule(theGame(), Striker());
    EXPECT_EQ(Striker()->aCapsules[0].vStart.x, 7.0f);

    World().bBat = 1;
    World().vBatPos = RwV3d{0.111f, 0.0f, 0.999f};   // engine units
    World().mBat.at = RwV3d{0, -1, 0};
    World().fBatLength = 0.9f;
    BatsmanUpdateBatCapsule(theGame(), Striker());
    const S_BatsmanCapsule& c = Striker()->aCapsules[0];
    EXPECT_NEAR(c.vStart.x, 0.111f * 9.009f, 1e-4f);
    EXPECT_NEAR(c.vStart.z, 0.999f * 9.009f, 1e-4f);
    EXPECT_NEAR(c.vAxis.y, -0.9f, 1e-6f);
    EXPECT_NEAR(Striker()->vBatSweetSpot.y, -0.72f, 1e-5f);
    EXPECT_NEAR(Striker()->vBatSweetSpot.x, c.vStart.x, 1e-5f);
}

// ---------------------------------------------------------------------------------------
// Which capsule the frame's test answers

class CapsuleChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetWorld();
        theGameEngine()->Ball.uFlags = BALL_STATE_FLYING;
        // Everything far away and unhit.
        for (int i = 0; i < kBatsmanCapsules; ++i) {
            Striker()->aCapsules[i] = Capsule(0.05f, {50.0f + i, 0, 0}, {0, 0.1f, 0}, 0);
            Striker()->aCapsules[i].uHit = 0;
        }
        Striker()->aCapsules[0].iId = CAPSULE_ID_LIVE_BAT;
        Striker()->aCapsules[15].iId = CAPSULE_ID_PREDICTED_BAT;
        Striker()->aCapsules[1].iId = CAPSULE_ID_LOWER_LEG_1;
        Striker()->aCapsules[5].iId = CAPSULE_ID_LOWER_LEG_2;
        // This frame the ball moves along z through x = 0, y = 0.5.
        World().vSweepFrom = RwV3d{0.0f, 0.5f, -0.2f};
        World().vSweepTo = RwV3d{0.0f, 0.5f, 0.2f};
    }
    S_Batsman* Striker() { return &theGame()->asBatsmen[0]; }
    void PlaceOnBallPath(int iRecord)
    {
        Striker()->aCapsules[iRecord].vStart = RwV3d{0.0f, 0.3f, 0.0f};
        Striker()->aCapsules[iRecord].vAxis = RwV3d{0.0f, 0.5f, 0.0f};
    }
};

TEST_F(CapsuleChoice, BatBeatsPadInTheSameFrame)
{
    PlaceOnBallPath(15);
    PlaceOnBallPath(1);
    PlaceOnBallPath(5);
    RwV3d vPoint, vNormal;
    EXPECT_EQ(BatsmanTestCapsules(Striker(), &vPoint, &vNormal, nullptr), CAPSULE_ID_PREDICTED_BAT);
    EXPECT_EQ(Striker()->aCapsules[15].uHit, 1u);
    EXPECT_EQ(Striker()->aCapsules[1].uHit, 0u);
}

TEST_F(CapsuleChoice, LastInTestOrderWithoutTheBat)
{
    // Order: 15, 0, 8, 5, 6, 9, 10, 7, 4, 2, 3, 1, ...: record 1 comes after record 5.
    PlaceOnBallPath(1);
    PlaceOnBallPath(5);
    RwV3d vPoint, vNormal;
    EXPECT_EQ(BatsmanTestCapsules(Striker(), &vPoint, &vNormal, nullptr), CAPSULE_ID_LOWER_LEG_1);
    EXPECT_EQ(Striker()->aCapsules[1].uHit, 1u);
    EXPECT_NEAR(vPoint.z, -(0.05f + 0.05f), 1e-5f);   // the widened cylinder's face
    EXPECT_NEAR(vNormal.z, -1.0f, 1e-5f);
}

TEST_F(CapsuleChoice, LeaveTestsTheLiveBatNotThePlannedOne)
{
    PlaceOnBallPath(0);
    PlaceOnBallPath(15);
    RwV3d vPoint, vNormal;
    // Playing a stroke: the animated bat is not tested, the planned one is.
    EXPECT_EQ(BatsmanTestCapsules(Striker(), &vPoint, &vNormal, nullptr), CAPSULE_ID_PREDICTED_BAT);
    // Leaving: the other way round, and a touch of the live bat is a body contact.
    Striker()->pShot = BatsmanShotGetRow(SHOT_ROW_LEAVE02);
    ASSERT_TRUE(BatsmanShotIsLeave(Striker()->pShot));
    EXPECT_EQ(BatsmanTestCapsules(Striker(), &vPoint, &vNormal, nullptr), CAPSULE_ID_LIVE_BAT);
}

TEST_F(CapsuleChoice, StrokeDrawnToMissLetsTheBallByTheBat)
{
    // Both bats and a pad on the ball's path.
    PlaceOnBallPath(0);
    PlaceOnBallPath(15);
    PlaceOnBallPath(1);
    Striker()->pShot = BatsmanShotGetRow(0);
    ASSERT_FALSE(BatsmanShotIsLeave(Striker()->pShot));
    RwV3d vPoint, vNormal;
    EXPECT_EQ(BatsmanTestCapsules(Striker(), &vPoint, &vNormal, nullptr), CAPSULE_ID_PREDICTED_BAT);
    // Drawn to miss: the ball goes by the bat and only the body can stop it.
    Striker()->aCapsules[15].uHit = 0;
    Striker()->bMiss = 1;
    EXPECT_EQ(BatsmanTestCapsules(Striker(), &vPoint, &vNormal, nullptr), CAPSULE_ID_LOWER_LEG_1);
    EXPECT_EQ(Striker()->aCapsules[15].uHit, 0u);
    EXPECT_EQ(Striker()->aCapsules[0].uHit, 0u);
    // Nothing in the way at all: the ball passes.
    Striker()->aCapsules[1].vStart = RwV3d{50.0f, 0.0f, 0.0f};
    EXPECT_EQ(BatsmanTestCapsules(Striker(), &vPoint, &vNormal, nullptr), 0);
    Striker()->bMiss = 0;
}

TEST_F(CapsuleChoice, NothingWhileTheBallIsNotInFlight)
{
    PlaceOnBallPath(1);
    theGameEngine()->Ball.uFlags = BALL_FLAG_IN_HAND;
    RwV3d vPoint, vNormal;
    EXPECT_EQ(BatsmanTestCapsules(Striker(), &vPoint, &vNormal, nullptr), 0);
    theGameEngine()->Ball.uFlags = BALL_STATE_FLYING;
    World().vSweepFrom = RwV3d{1.0f, 0.5f, -0.2f};
    World().vSweepTo = RwV3d{1.0f, 0.5f, 0.2f};
    EXPECT_EQ(BatsmanTestCapsules(Striker(), &vPoint, &vNormal, nullptr), 0);
}

}  // namespace
