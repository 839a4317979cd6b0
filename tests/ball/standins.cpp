// The test's own stand-ins for the services the ball physics calls elsewhere: they come first
// on the link line and are the ones kept, even where a real one is linked in for something else.
#include <cmath>
#include <cstdint>

#include "engine/plugin/random/random.h"
#include "engine/src/plcore/plcore.h"
#include "lib/ball/ball_local.h"
#include "tests/ball/standins.h"

int g_iTestReplayPlaying = 0;

float AngleWrapDegrees(float a)
{
    a -= 360.0f * std::trunc(a / 360.0f);
    if (a > 180.0f)
        a -= 360.0f;
    else if (a < -180.0f)
        a += 360.0f;
    return a;
}

float WeatherWiseRandomFloat(float a, float b)
{
    const float r = static_cast<float>(RpRandomMT() / 4294967296.0);
    return b + r * (a - b);
}

int ReplayIsPlaying(void) { return g_iTestReplayPlaying; }

