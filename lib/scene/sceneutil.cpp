// Small helpers of the match scene that other subsystems use: angle wrapping and the
// weather's random draw.
#include <cmath>

#include "engine/plugin/random/random.h"
#include "lib/scene/scene.h"

float AngleWrapDegrees(float fAngle)
{
    // Already in range: the remainder below is the angle itself.
    if (fAngle > -180.0f && fAngle <= 180.0f)
        return fAngle;
    if (!std::isfinite(fAngle))
        return fAngle;
    float fWrapped = std::fmod(fAngle, 360.0f);
    if (fWrapped > 180.0f)
        fWrapped -= 360.0f;
    else if (fWrapped <= -180.0f)
        fWrapped += 360.0f;
    return fWrapped;
}

float WeatherWiseRandomFloat(float fA, float fB)
{
    const float fR = (float)((double)RpRandomMT() * (1.0 / 4294967296.0));
    return fB + fR * (fA - fB);
}
