// The launch velocity that carries a ball from a start point to a target at a given speed.
//
// Closed form, no iteration: drag, spin, swing and bounces are left out; the release aims a
// swinging ball off its target by as far as the swing will carry it. Of the two ballistic arcs
// the flatter one is taken, which is what a bowler and a throwing fielder want.
//
// The roots here are exact, not the engine's table roots: the launch angle is the arc
// cosine of a value close to 1 for every flat delivery, and the table's 11-bit mantissa
// would round it to exactly 1 and launch the ball flat, well short of the target.

#include <cmath>

#include "lib/ball/ball.h"

namespace {

constexpr float kHalfGravity = 4.9f;   // m/s^2
constexpr float kSmallest = 0.0001f;

}  // namespace

int BallSolveLaunchVelocity(const RwV3d* pvTarget, const RwV3d* pvStart, float fSpeed,
                            RwV3d* pvOut) {
    *pvOut = {0.0f, 0.0f, 0.0f};
    const float dx = pvTarget->x - pvStart->x;
    const float dz = pvTarget->z - pvStart->z;
    const float fHeading = std::atan2(dz, dx);
    // The offset turned into the heading's frame: the horizontal distance.
    const float d = dx * std::cos(-fHeading) - dz * std::sin(-fHeading);
    // Written so that a NaN fails too.
    if (!(std::fabs(d) >= kSmallest) || !(fSpeed >= kSmallest)) {
        return 1;
    }

    const float m = (pvTarget->y - pvStart->y) / d;
    const float q = d * -kHalfGravity / (fSpeed * fSpeed);
    const float D = 4.0f * m * q + 1.0f - 4.0f * q * q;
    if (!(D >= 0.0f)) {
        return 1;   // out of reach at this speed
    }

    const float c = (std::sqrt(D) + 2.0f * m * q + 1.0f) * (1.0f / (2.0f * m * m + 2.0f));
    // cos^2 of the angle; rounding can put it a hair above 1 for a flat shot.
    float fCos = std::sqrt(c);
    if (fCos > 1.0f) {
        fCos = 1.0f;
    }
    float fTheta = std::acos(fCos);
    if (D > 1.0f) {
        // The target lies below the flat line: the ball has to be launched downwards.
        fTheta = -fTheta;
    }

    const float fHorizontal = fSpeed * std::cos(fTheta);
    pvOut->x = fHorizontal * std::cos(fHeading);
    pvOut->y = fSpeed * std::sin(fTheta);
    pvOut->z = fHorizontal * std::sin(fHeading);
    return 0;
}
