// The rope: an ellipse about the middle of the pitch (metres, ground plane), and the fan of
// ten-degree triangles that the fielding driver tests the ball and the chaser against.

#include <cmath>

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

int BoundaryPolygonContains(const RwV3d* pvPoint)
{
    if (pvPoint == NULL)
        return 0;
    const float fX = fabsf(pvPoint->x);
    const float fZ = fabsf(pvPoint->z);
    constexpr float kStep = 0.17453294f;
    constexpr float kQuarter = 1.5707964f;
    float a = 0.0f;
    for (;;) {
        const float b = static_cast<float>(a + kStep);
        float afX[3] = {0.0f, rBoundaryRadiusX * cosf(a), rBoundaryRadiusX * cosf(b)};
        float afZ[3] = {0.0f, rBoundaryRadiusZ * sinf(a), rBoundaryRadiusZ * sinf(b)};
        if (MathPointInPolygon(3, afX, afZ, fX, fZ))
            return 1;
        if (!(b < kQuarter))
            return 0;
        a = b;
    }
}
