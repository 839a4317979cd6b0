// Weak stand-ins for the services of modules not built yet that the ball physics calls.
// The real ones replace these as soon as they are linked in.
#include <cmath>
#include <cstdint>

#include "engine/plugin/random/random.h"
#include "engine/src/plcore/plcore.h"
#include "lib/ball/ball_local.h"
#include "tests/ball/standins.h"

int g_iTestReplayPlaying = 0;

__attribute__((weak)) float AngleWrapDegrees(float a)
{
    a -= 360.0f * std::trunc(a / 360.0f);
    if (a > 180.0f)
        a -= 360.0f;
    else if (a < -180.0f)
        a += 360.0f;
    return a;
}

__attribute__((weak)) float WeatherWiseRandomFloat(float a, float b)
{
    const float r = static_cast<float>(RpRandomMT() / 4294967296.0);
    return b + r * (a - b);
}

__attribute__((weak)) int ReplayIsPlaying(void) { return g_iTestReplayPlaying; }

