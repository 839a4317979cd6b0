// The rope: an ellipse about the middle of the pitch (metres, ground plane), and the fan of
// ten-degree triangles that the fielding driver tests the ball and the chaser against.

#include <cmath>
#include <cstring>

#include "lib/fielder/fielder.h"
#include "lib/system/maths/maths.h"

namespace {
// Both 0 until the first over's set-up.
float rBoundaryRadiusX;
float rBoundaryRadiusZ;
}  // namespace

void BoundarySetRadii(float fRadiusX, float fRadiusZ)
{
    rBoundaryRadiusX = fRadiusX;
    rBoundaryRadiusZ = fRadiusZ;
}

int BoundaryIsInside(const RwV3d* pvPoint, float fMargin)
{
    const float fRx = rBoundaryRadiusX + fMargin;
    const float fRz = rBoundaryRadiusZ + fMargin;
    // An ellipse with no size has no inside (before the radii are set, or shrunk away).
    if (pvPoint == NULL || !(fRx > 0.0f) || !(fRz > 0.0f))
        return 0;
    const float fX = pvPoint->x / fRx;
    const float fZ = pvPoint->z / fRz;
    return fX * fX + fZ * fZ <= 1.0f ? 1 : 0;
}

void BoundaryProjectPoint(const RwV3d* pvPoint, RwV3d* pvOut, float fMargin)
{
    if (pvPoint == NULL || pvOut == NULL)
        return;
    const float fTheta = atan2f(pvPoint->z, pvPoint->x);
    pvOut->x = (rBoundaryRadiusX + fMargin) * cosf(fTheta);
    pvOut->y = 0.0f;
    pvOut->z = (rBoundaryRadiusZ + fMargin) * sinf(fTheta);
}

namespace {

// The fan's corners on the rope, a quarter of it from the x axis in ten-degree steps: corner
// k at angle a(k), a(0) = 0 and a(k + 1) = a(k) + the step (the sums as floats), the last the
// first at or past a quarter turn. Made once for the radii they were made from (compared bit
// for bit), with the very products the tests would make.
constexpr float kFanStep = 0.17453294f;
constexpr float kFanQuarter = 1.5707964f;
constexpr int kFanCorners = 16;  // the ten steps a quarter takes, with room to spare

struct S_Fan {
    bool bMade;
    float fRadiusX, fRadiusZ;
    int iCorners;
    float afX[kFanCorners];
    float afZ[kFanCorners];
};
S_Fan s_sFan;

const S_Fan& Fan(void)
{
    S_Fan& f = s_sFan;
    if (f.bMade && memcmp(&f.fRadiusX, &rBoundaryRadiusX, sizeof(float)) == 0 &&
        memcmp(&f.fRadiusZ, &rBoundaryRadiusZ, sizeof(float)) == 0)
        return f;
    f.fRadiusX = rBoundaryRadiusX;
    f.fRadiusZ = rBoundaryRadiusZ;
    float a = 0.0f;
    int k = 0;
    for (;;) {
        f.afX[k] = rBoundaryRadiusX * cosf(a);
        f.afZ[k] = rBoundaryRadiusZ * sinf(a);
        ++k;
        if (!(a < kFanQuarter) || k == kFanCorners)
            break;
        a = static_cast<float>(a + kFanStep);
    }
    f.iCorners = k;
    f.bMade = true;
    return f;
}

}  // namespace

int BoundaryPolygonContains(const RwV3d* pvPoint)
{
    if (pvPoint == NULL)
        return 0;
    const float fX = fabsf(pvPoint->x);
    const float fZ = fabsf(pvPoint->z);
    // Each triangle: the middle and two corners one step apart.
    const S_Fan& f = Fan();
    for (int k = 0; k + 1 < f.iCorners; ++k) {
        float afX[3] = {0.0f, f.afX[k], f.afX[k + 1]};
        float afZ[3] = {0.0f, f.afZ[k], f.afZ[k + 1]};
        if (MathPointInPolygon(3, afX, afZ, fX, fZ))
            return 1;
    }
    return 0;
}
