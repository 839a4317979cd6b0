/*
 * Checks the maths helpers by calling them on small literal inputs and comparing with answers
 * worked out by hand. The tests share no state and can run in any order; most walk a local table
 * of cases, so a new case is usually one more row. Units differ between helpers: MathSinDeg,
 * MathCosDeg and MathVec3RotateAxis take degrees, while the headings, MathRotateY,
 * MathWrapAngleRad and MathBlendAngles work in radians. Exact comparisons mark results that must
 * not carry any rounding, and tolerances cover the rest.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/src/plcore/plcore.h"
#include "lib/system/maths/maths.h"

namespace {
constexpr float kPi = 3.14159265f;
}

TEST(MathTrig, TableValuesAtKeyAngles)
{
    // One tolerance serves both the sine and the cosine of a row, so it has to suit the less
    // accurate of the two. The zero at 0 degrees demands exact results.
    struct Case {
        float fDegrees;
        float fSin;
        float fCos;
        float fTolerance;
    };
    const Case aCases[] = {
        {0.0f, 0.0f, 1.0f, 0.0f},
        {90.0f, 1.0f, 0.0f, 1e-7f},
        {180.0f, 0.0f, -1.0f, 1e-7f},
        {-180.0f, 0.0f, -1.0f, 1e-7f},
        {-30.0f, -0.5f, 0.8660254f, 1e-6f},
        {30.0f, 0.5f, 0.8660254f, 1e-6f},
        {45.0f, 0.70710678f, 0.70710678f, 1e-6f},
        {-135.0f, -0.70710678f, -0.70710678f, 1e-6f},
        {12.34f, 0.21371244f, 0.97689659f, 1e-5f},  // between entries: interpolated
        {179.95f, 0.00087266f, -0.99999962f, 1e-5f},
    };
    for (const Case& c : aCases) {
        EXPECT_NEAR(MathSinDeg(c.fDegrees), c.fSin, c.fTolerance) << c.fDegrees;
        EXPECT_NEAR(MathCosDeg(c.fDegrees), c.fCos, c.fTolerance) << c.fDegrees;
    }
    // The 1e-7 allowed above would still accept the float just below 1, which is about 6e-8 away.
    // These lines insist on exactly 1 and -1 at the quarter and half turns.
    EXPECT_EQ(MathSinDeg(90.0f), 1.0f);
    EXPECT_EQ(MathCosDeg(180.0f), -1.0f);
    EXPECT_EQ(MathCosDeg(0.0f), 1.0f);
}

TEST(MathTrig, AnglesBeyondHalfATurnWrap)
{
    struct Case {
        float fDegrees;
        float fSame;  // the wrapped angle
    };
    // Each pair differs by whole turns: -725 + 720 = -5, and 180.5 - 360 = -179.5. The last one
    // leaves 1000000 - 999720 = 280, which is itself past half a turn and so wraps once more, to
    // -80.
    const Case aCases[] = {
        {540.0f, 180.0f}, {-725.0f, -5.0f}, {270.0f, -90.0f}, {-270.0f, 90.0f},
        {360.0f, 0.0f},   {180.5f, -179.5f}, {1e6f, 1e6f - 360.0f * 2777.0f},
    };
    for (const Case& c : aCases) {
        EXPECT_NEAR(MathSinDeg(c.fDegrees), MathSinDeg(c.fSame), 1e-6f) << c.fDegrees;
        EXPECT_NEAR(MathCosDeg(c.fDegrees), MathCosDeg(c.fSame), 1e-6f) << c.fDegrees;
    }
    EXPECT_NEAR(MathSinDeg(-725.0f), -0.08715574f, 1e-6f);
    EXPECT_NEAR(MathCosDeg(540.0f), -1.0f, 1e-6f);
    // An infinite or NaN angle has no place in the table, so the result must be NaN and not some
    // ordinary sine.
    EXPECT_TRUE(std::isnan(MathSinDeg(INFINITY)));
    EXPECT_TRUE(std::isnan(MathCosDeg(NAN)));
}

TEST(MathScalar, ComparisonsClampsAndRanges)
{
    // The inputs are radians, and 0.7853982 and 2.3561945 are pi/4 and 3pi/4. A boundary belongs
    // to the class farther from zero: pi/4 gives 2 like 1.5 does, not 8 like 0.
    EXPECT_EQ(MathDirectionClass(0.0f), 8);
    EXPECT_EQ(MathDirectionClass(0.7853982f), 2);
    EXPECT_EQ(MathDirectionClass(-0.7853982f), 4);
    EXPECT_EQ(MathDirectionClass(2.3561945f), 16);
    EXPECT_EQ(MathDirectionClass(-3.0f), 16);
    EXPECT_EQ(MathDirectionClass(1.5f), 2);

    EXPECT_EQ(MathIsNan(NAN), 1);
    EXPECT_EQ(MathIsNan(1.0f), 0);
    // A gap of about 0.000001 counts as equal and one of 0.0001 does not, so the epsilon must lie
    // between them.
    EXPECT_EQ(MathFloatLessEps(1.0f, 1.000001f), 0);
    EXPECT_EQ(MathFloatLessEps(1.0f, 1.0001f), 1);
    EXPECT_EQ(MathFloatGreaterEps(1.0001f, 1.0f), 1);
    EXPECT_EQ(MathFloatGreaterEps(1.000001f, 1.0f), 0);

    float a = 3.0f, b = 1.0f;
    MathSortPair(&a, &b);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 3.0f);
    // Sorting an ordered pair leaves it alone, whereas the swap below exchanges the values
    // whatever their order.
    MathSortPair(&a, &b);
    EXPECT_EQ(a, 1.0f);
    MathSwapFloat(&a, &b);
    EXPECT_EQ(a, 3.0f);

    struct ClampCase {
        int iValue, iLo, iHi, iChanged, iAfter;
    };
    const ClampCase aClamps[] = {
        {5, 0, 10, 0, 5}, {0, 0, 10, 0, 0}, {10, 0, 10, 0, 10}, {-1, 0, 10, 1, 0}, {11, 0, 10, 1, 10},
    };
    // The clamp works in place and returns 1 only when it had to move the value, so both limits
    // themselves return 0. The float version must agree on the same rows.
    for (const ClampCase& c : aClamps) {
        int iValue = c.iValue;
        EXPECT_EQ(MathClampInt(&iValue, c.iLo, c.iHi), c.iChanged) << c.iValue;
        EXPECT_EQ(iValue, c.iAfter);
        float fValue = (float)c.iValue;
        EXPECT_EQ(MathClampFloat(&fValue, (float)c.iLo, (float)c.iHi), c.iChanged) << c.iValue;
        EXPECT_EQ(fValue, (float)c.iAfter);
    }

    EXPECT_EQ(UtilIsEither(3, 1, 3), 1);
    EXPECT_EQ(UtilIsEither(3, 3, 1), 1);
    EXPECT_EQ(UtilIsEither(2, 1, 3), 0);
    EXPECT_EQ(MathFAbs(-2.5f), 2.5f);
    EXPECT_EQ(MathIAbs(-7), 7);
    EXPECT_EQ(MathIAbs(7), 7);

    // A source range only 0.005 wide is treated as empty and gives 0; dividing by it would give
    // 80000.
    EXPECT_EQ(MathRemapRange(5.0f, 1.0f, 1.005f, 0.0f, 100.0f), 0.0f);
    EXPECT_FLOAT_EQ(MathRemapRange(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150.0f);
    // Values outside the source range are extrapolated, not clamped: -5 is half a range below 0,
    // so it lands half a range below 100.
    EXPECT_FLOAT_EQ(MathRemapRange(-5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 50.0f);
}

TEST(MathVector, LengthsAndDistances)
{
    RwV3d a, b;
    // The components make whole-number lengths: 3 and 4 give 5, and 5 with 12 gives 13. Using the
    // wrong pair of axes would therefore show.
    MathVec3Set(&a, 3.0f, 4.0f, 12.0f);
    MathVec3Set(&b, 0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(MathVec2Length(&a), 5.0f);
    EXPECT_FLOAT_EQ(MathVec3LengthXZ(&a), sqrtf(9.0f + 144.0f));
    EXPECT_FLOAT_EQ(MathVec3Length(&a), 13.0f);
    EXPECT_FLOAT_EQ(MathVec3DistanceXY(&a, &b), 5.0f);
    EXPECT_FLOAT_EQ(MathVec3DistanceXZ(&b, &a), sqrtf(153.0f));
    EXPECT_FLOAT_EQ(MathVec3Distance(&a, &b), 13.0f);

    RwV3d out;
    MathVec3Lerp(&out, &b, &a, 0.5f);
    EXPECT_FLOAT_EQ(out.x, 1.5f);
    EXPECT_FLOAT_EQ(out.z, 6.0f);
    MathVec3Lerp(&a, &a, &b, 1.0f);  // in place
    EXPECT_EQ(a.x, 0.0f);
}

TEST(MathVector, HeadingsAndRotations)
{
    RwV3d v = {0.0f, 0.0f, 1.0f};
    // The heading helpers do not share a zero direction. Along +z MathHeadingFromZ gives 0 but
    // MathAtan2XZ gives pi/2; along +x MathHeadingXZ gives pi but MathHeadingFromZ gives -pi/2.
    // They cannot be exchanged for one another.
    EXPECT_NEAR(MathHeadingFromZ(&v), 0.0f, 1e-6f);
    EXPECT_NEAR(MathAtan2XZ(&v), kPi / 2, 1e-6f);
    RwV3d x = {1.0f, 0.0f, 0.0f};
    EXPECT_NEAR(MathHeadingXZ(&x), kPi, 1e-6f);
    EXPECT_NEAR(MathHeadingFromZ(&x), -kPi / 2, 1e-6f);
    RwV3d origin = {0.0f, 0.0f, 0.0f};
    EXPECT_NEAR(MathHeadingBetween(&v, &origin), 0.0f, 1e-6f);

    EXPECT_NEAR(MathWrapAngleRad(1.5f * kPi), -0.5f * kPi, 1e-5f);
    EXPECT_NEAR(MathWrapAngleRad(-1.5f * kPi), 0.5f * kPi, 1e-5f);
    EXPECT_NEAR(MathWrapAngleRad(0.25f), 0.25f, 1e-6f);

    RwV3d r;
    MathRotateY(&r, &x, kPi / 2);
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.z, 1.0f, 1e-6f);
    MathRotateY(&x, &x, kPi);  // in place
    EXPECT_NEAR(x.x, -1.0f, 1e-6f);
    EXPECT_NEAR(x.z, 0.0f, 1e-6f);
}

// A result of 0 can mean the same direction, opposite directions or a vector too short to use, so
// a caller cannot tell these apart from the angle alone.
TEST(MathVector, AngleBetween)
{
    RwV3d a = {1.0f, 0.0f, 0.0f}, b = {2.0f, 0.0f, 0.0f}, c = {0.0f, 0.0f, 3.0f};
    RwV3d tiny = {0.0001f, 0.0f, 0.0f}, zero = {0.0f, 0.0f, 0.0f}, back = {-1.0f, 0.0f, 0.0f};
    EXPECT_EQ(MathVec3AngleBetween(&a, &b), 0.0f);
    EXPECT_NEAR(MathVec3AngleBetween(&a, &c), kPi / 2, 1e-6f);
    EXPECT_EQ(MathVec3AngleBetween(&tiny, &zero), 0.0f);
    // One vector too short to have a direction: no angle, and no NaN.
    EXPECT_EQ(MathVec3AngleBetween(&a, &zero), 0.0f);
    EXPECT_EQ(MathVec3AngleBetween(&zero, &c), 0.0f);
    // Opposite directions count as parallel too.
    EXPECT_EQ(MathVec3AngleBetween(&a, &back), 0.0f);
}

TEST(MathAngles, BlendTakesTheShortWayRound)
{
    struct Case {
        float a, wa, c, wc, fExpected;
    };
    // 170 and -170 degrees are 20 degrees apart across the back. A plain weighted average would
    // give 0, the exact opposite of the expected heading.
    const float k170 = 170.0f * kPi / 180.0f;
    const Case aCases[] = {
        {0.2f, 0.5f, 0.4f, 0.5f, 0.3f},
        {-0.2f, 0.5f, 0.4f, 0.5f, 0.1f},
        {k170, 0.5f, -k170, 0.5f, kPi},  // across the back, not through 0
        {-k170, 0.5f, k170, 0.5f, kPi},
        {1.0f, 1.0f, -2.0f, 0.0f, 1.0f},
    };
    for (const Case& c : aCases) {
        float fGot = MathBlendAngles(c.a, c.wa, c.c, c.wc);
        // pi and -pi are one heading.
        if (fabsf(c.fExpected) == kPi)
            EXPECT_NEAR(fabsf(fGot), kPi, 1e-4f) << c.a << " " << c.c;
        else
            EXPECT_NEAR(fGot, c.fExpected, 1e-5f) << c.a << " " << c.c;
    }
}

TEST(MathPolygon, EvenOddRule)
{
    // A square 0..2 by 0..2 and a concave "U".
    const float afSqX[] = {0, 2, 2, 0}, afSqZ[] = {0, 0, 2, 2};
    EXPECT_EQ(MathPointInPolygon(4, afSqX, afSqZ, 1.0f, 1.0f), 1);
    EXPECT_EQ(MathPointInPolygon(4, afSqX, afSqZ, 3.0f, 1.0f), 0);
    EXPECT_EQ(MathPointInPolygon(4, afSqX, afSqZ, 1.0f, -0.5f), 0);
    // The notch spans x 1 to 2 above z = 1. From (1.5, 2) a line towards +x crosses the edges at 2
    // and 3, an even count, so the point is outside; from (0.5, 2) it crosses three.
    const float afUX[] = {0, 3, 3, 2, 2, 1, 1, 0}, afUZ[] = {0, 0, 3, 3, 1, 1, 3, 3};
    EXPECT_EQ(MathPointInPolygon(8, afUX, afUZ, 0.5f, 2.0f), 1);
    EXPECT_EQ(MathPointInPolygon(8, afUX, afUZ, 1.5f, 2.0f), 0);  // in the notch
    EXPECT_EQ(MathPointInPolygon(8, afUX, afUZ, 1.5f, 0.5f), 1);
    // With no vertices there are no edges to cross, so nothing is inside.
    EXPECT_EQ(MathPointInPolygon(0, afSqX, afSqZ, 1.0f, 1.0f), 0);
}

TEST(MathVector, RotateAboutAnAxisThroughTheOrigin)
{
    const RwV3d up = {0.0f, 1.0f, 0.0f};
    const RwV3d p = {2.0f, 0.5f, 0.0f};
    RwV3d r;
    // The angle is in degrees here, unlike MathRotateY. The height along the axis must stay 0.5,
    // and the check on z ignores its sign, so the direction of the turn is left open.
    MathVec3RotateAxis(&r, &p, &up, 90.0f);
    EXPECT_NEAR(r.x, 0.0f, 1e-5f);
    EXPECT_NEAR(r.y, 0.5f, 1e-5f);
    EXPECT_NEAR(fabsf(r.z), 2.0f, 1e-5f);  // a quarter turn moves x onto the z axis
    EXPECT_NEAR(MathVec3Length(&r), MathVec3Length(&p), 1e-5f);

    RwV3d back;
    // Turning back by the same angle must restore the starting point, whichever way a positive
    // angle turns.
    MathVec3RotateAxis(&back, &r, &up, -90.0f);
    EXPECT_NEAR(back.x, p.x, 1e-5f);
    EXPECT_NEAR(back.z, p.z, 1e-5f);

    // A point on the axis stays put at any angle, so 37 degrees needs no worked-out sine or
    // cosine.
    const RwV3d onAxis = {0.0f, 3.0f, 0.0f};
    MathVec3RotateAxis(&r, &onAxis, &up, 37.0f);
    EXPECT_NEAR(r.x, 0.0f, 1e-5f);
    EXPECT_NEAR(r.y, 3.0f, 1e-5f);
    EXPECT_NEAR(r.z, 0.0f, 1e-5f);
}
