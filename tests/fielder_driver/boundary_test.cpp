// The rope: the ellipse, its projection and the fan of triangles that stands for it.
#include <gtest/gtest.h>

#include <cmath>

#include "lib/fielder/fielder.h"
#include "lib/system/maths/maths.h"

namespace {

class BoundaryTest : public ::testing::Test {
protected:
    void SetUp() override { BoundarySetRadii(63.99f, 65.93f); }
    void TearDown() override { BoundarySetRadii(63.99f, 65.93f); }
};

RwV3d At(float x, float z) { return RwV3d{x, 0.0f, z}; }

}  // namespace

TEST_F(BoundaryTest, TheEllipseCountsItsEdgeAsInside)
{
    const struct {
        float x, z, fMargin;
        int iInside;
    } acCases[] = {
        {63.99f, 0.0f, 0.0f, 1}, {64.0f, 0.0f, 0.0f, 0}, {0.0f, 65.93f, 0.0f, 1}, {0.0f, -65.94f, 0.0f, 0},
        // A margin of -5 shrinks it to 58.99 by 60.93.
        {58.99f, 0.0f, -5.0f, 1}, {59.0f, 0.0f, -5.0f, 0}, {0.0f, -60.93f, -5.0f, 1}, {0.0f, 60.94f, -5.0f, 0},
        {64.5f, 0.0f, 1.0f, 1},
    };
    for (const auto& c : acCases) {
        const RwV3d v = At(c.x, c.z);
        EXPECT_EQ(BoundaryIsInside(&v, c.fMargin), c.iInside) << c.x << ", " << c.z << " margin " << c.fMargin;
    }
}

TEST_F(BoundaryTest, AnEllipseWithNoSizeHasNoInside)
{
    const RwV3d vMiddle = At(0.0f, 0.0f);
    BoundarySetRadii(0.0f, 0.0f);
    EXPECT_EQ(BoundaryIsInside(&vMiddle, -1.0f), 0);
    EXPECT_EQ(BoundaryIsInside(&vMiddle, 0.0f), 0);
    BoundarySetRadii(63.99f, 65.93f);
    EXPECT_EQ(BoundaryIsInside(&vMiddle, -70.0f), 0);
    EXPECT_EQ(BoundaryIsInside(&vMiddle, 0.0f), 1);
}

TEST_F(BoundaryTest, ProjectionLandsOnTheRopeAtGroundLevel)
{
    RwV3d vOut;
    const RwV3d vAhead = {0.0f, 3.0f, 10.0f};
    BoundaryProjectPoint(&vAhead, &vOut, 0.0f);
    EXPECT_NEAR(vOut.x, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(vOut.y, 0.0f);
    EXPECT_FLOAT_EQ(vOut.z, 65.93f);
    const RwV3d vSquare = At(10.0f, 0.0f);
    BoundaryProjectPoint(&vSquare, &vOut, 0.0f);
    EXPECT_FLOAT_EQ(vOut.x, 63.99f);
    EXPECT_FLOAT_EQ(vOut.z, 0.0f);
    BoundaryProjectPoint(&vSquare, &vOut, -5.0f);
    EXPECT_FLOAT_EQ(vOut.x, 58.99f);
}

TEST_F(BoundaryTest, TheFanLiesInsideTheEllipseBetweenItsCorners)
{
    const float afSign[2] = {1.0f, -1.0f};
    for (float sx : afSign) {
        for (float sz : afSign) {
            const RwV3d vIn = At(45.0f * sx, 45.0f * sz);
            const RwV3d vBetween = At(45.2f * sx, 46.55f * sz);
            const RwV3d vOut = At(64.5f * sx, 1.0f * sz);
            EXPECT_EQ(BoundaryIsInside(&vIn, 0.0f), 1);
            EXPECT_EQ(BoundaryPolygonContains(&vIn), 1) << sx << " " << sz;
            EXPECT_EQ(BoundaryIsInside(&vBetween, 0.0f), 1);
            EXPECT_EQ(BoundaryPolygonContains(&vBetween), 0) << sx << " " << sz;
            EXPECT_EQ(BoundaryPolygonContains(&vOut), 0) << sx << " " << sz;
        }
    }
    // On the axes, right up to the corners.
    const RwV3d vLong = At(0.0f, 65.5f);
    const RwV3d vSquare = At(-63.5f, 0.0f);
    EXPECT_EQ(BoundaryPolygonContains(&vLong), 1);
    EXPECT_EQ(BoundaryPolygonContains(&vSquare), 1);
}

namespace {

// The fan as one triangle after another, each made afresh from its angles.
int FanContainsMadeAfresh(float fRadiusX, float fRadiusZ, float x, float z)
{
    const float fX = fabsf(x);
    const float fZ = fabsf(z);
    float a = 0.0f;
    for (;;) {
        const float b = a + 0.17453294f;
        float afX[3] = {0.0f, fRadiusX * cosf(a), fRadiusX * cosf(b)};
        float afZ[3] = {0.0f, fRadiusZ * sinf(a), fRadiusZ * sinf(b)};
        if (MathPointInPolygon(3, afX, afZ, fX, fZ))
            return 1;
        if (!(b < 1.5707964f))
            return 0;
        a = b;
    }
}

}  // namespace

// The corners are kept between tests: a change of radii (and back) is followed at once, and
// every point, on the corners' rays and between them, falls as the triangles made afresh.
TEST_F(BoundaryTest, TheFanFollowsEachChangeOfRadii)
{
    const struct {
        float fRadiusX, fRadiusZ;
    } acRadii[] = {{63.99f, 65.93f}, {50.0f, 40.0f}, {63.99f, 65.93f}, {0.0f, 0.0f}, {70.5f, 70.5f}};
    const RwV3d vNearSquare = At(60.0f, 0.0f);
    const int aiNearSquare[] = {1, 0, 1, 0, 1};
    for (size_t r = 0; r < sizeof(acRadii) / sizeof(acRadii[0]); ++r) {
        const float fRx = acRadii[r].fRadiusX, fRz = acRadii[r].fRadiusZ;
        BoundarySetRadii(fRx, fRz);
        EXPECT_EQ(BoundaryPolygonContains(&vNearSquare), aiNearSquare[r]) << "radii " << fRx << ", " << fRz;
        int iChecked = 0;
        for (int i = 0; i <= 40; ++i) {
            // Rays at every half step of the fan, from the middle to past the rope.
            const float fAngle = 0.087266f * static_cast<float>(i) * 0.5f;
            for (float fReach = 0.0f; fReach <= 1.1f; fReach += 0.01f) {
                const float x = fReach * fRx * cosf(fAngle), z = -fReach * fRz * sinf(fAngle);
                const RwV3d v = At(x, z);
                ASSERT_EQ(BoundaryPolygonContains(&v), FanContainsMadeAfresh(fRx, fRz, x, z))
                    << "radii " << fRx << ", " << fRz << " at " << x << ", " << z;
                ++iChecked;
            }
        }
        EXPECT_GT(iChecked, 4000);
    }
}
