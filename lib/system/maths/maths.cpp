// The maths helpers. The constants below are the game's own float constants; results the
// match depends on (headings, wraps, blends) must come out bit for bit the same, so they are
// written as they are rather than derived from pi.
#include "lib/system/maths/maths.h"

#include <cmath>

#include "engine/src/plcore/plcore.h"
#include "lib/system/log/log.h"

namespace {

// Entry i of both arrays belongs to i / 10 degrees, so one index serves sine and cosine alike.
struct TrigTables {
    float afSine[kMathTrigTableSize];
    float afCosine[kMathTrigTableSize];
};

TrigTables MakeTables(void)
{
    TrigTables sTables;
    for (int i = 0; i < kMathTrigTableSize; ++i) {
        // Tenths of a degree; computed in double so that 90 and 180 land on exact 1 and -1.
        double dRadians = (double)i * M_PI / 1800.0;
        sTables.afSine[i] = (float)sin(dRadians);
        sTables.afCosine[i] = (float)cos(dRadians);
    }
    return sTables;
}

const TrigTables& Tables(void)
{
    // Filled on first use; the static's initialisation is thread-safe.
    static const TrigTables s_sTables = MakeTables();
    return s_sTables;
}

// Into (-180, 180]: the same wrap the scene applies to its headings.
float WrapDegrees(float a)
{
    // truncf drops the whole turns and keeps the sign, which leaves less than one turn either way,
    // so a single correction below is enough: 540 becomes 180 and stays, -190 becomes 170.
    a -= 360.0f * truncf(a / 360.0f);
    if (a > 180.0f)
        a -= 360.0f;
    else if (a < -180.0f)
        a += 360.0f;
    return a;
}

// The tables cover 0 to 180 degrees; angles beyond +-180 would index past them.
float TableLookup(const float* pfTable, float fDegrees, bool bOdd)
{
    // This has to come before the cast to int below, which is undefined for NaN and infinity.
    if (!std::isfinite(fDegrees))
        return NAN;
    if (fDegrees > 180.0f || fDegrees < -180.0f)
        fDegrees = WrapDegrees(fDegrees);
    float p = fDegrees * 10.0f;
    // Sine changes sign with its angle and cosine does not, so only the odd table needs the sign
    // put back after the lookup on the absolute value.
    float s = (bOdd && p < 0.0f) ? -1.0f : 1.0f;
    float m = fabsf(p);
    int i = (int)m;
    if (i > kMathTrigTableSize - 1)
        i = kMathTrigTableSize - 1;
    // At 180 degrees i is already the last entry; reading it twice keeps j inside the table.
    int j = (i == kMathTrigTableSize - 1) ? i : i + 1;
    // The fraction weighs the two neighbours: 30.25 degrees gives m = 302.5, so entries 302 and
    // 303 count half each.
    float f = m - (float)i;
    return s * ((1.0f - f) * pfTable[i] + f * pfTable[j]);
}

constexpr float kQuarterPi = 0.7853982f;
constexpr float kThreeQuarterPi = 2.3561945f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kDegreesPerRadian = 57.295776f;
constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace

float MathSinDeg(float fDegrees)
{
    return TableLookup(Tables().afSine, fDegrees, true);
}

float MathCosDeg(float fDegrees)
{
    return TableLookup(Tables().afCosine, fDegrees, false);
}

int MathDirectionClass(float fRadians)
{
    // The size alone decides ahead or behind, and the sign is read only for the two sides: 2.0
    // gives 2 and -2.0 gives 4. NaN fails all the tests and ends as 4.
    float fAbs = fabsf(fRadians);
    if (fAbs < kQuarterPi)
        return 8;
    if (fAbs >= kThreeQuarterPi)
        return 16;
    return fRadians > 0.0f ? 2 : 4;
}

int MathIsNan(float x)
{
    return std::isnan(x) ? 1 : 0;
}

// From 512 upward neighbouring floats lie further apart than the tolerance, which then rounds away
// and leaves a plain a < b.
int MathFloatLessEps(float a, float b)
{
    return a < b - 0.00001f;
}

int MathFloatGreaterEps(float a, float b)
{
    return a > b + 0.00001f;
}

void MathSwapFloat(float* pfA, float* pfB)
{
    float t = *pfA;
    *pfA = *pfB;
    *pfB = t;
}

void MathSortPair(float* pfA, float* pfB)
{
    if (*pfA > *pfB)
        MathSwapFloat(pfA, pfB);
}

// NaN fails both comparisons, so it stays in place and the result is 0.
int MathClampFloat(float* pfValue, float fLo, float fHi)
{
    if (*pfValue < fLo) {
        *pfValue = fLo;
        return 1;
    }
    if (*pfValue > fHi) {
        *pfValue = fHi;
        return 1;
    }
    return 0;
}

int MathClampInt(int* piValue, int iLo, int iHi)
{
    if (*piValue < iLo) {
        *piValue = iLo;
        return 1;
    }
    if (*piValue > iHi) {
        *piValue = iHi;
        return 1;
    }
    return 0;
}

int UtilIsEither(int a, int b, int c)
{
    return a == b || a == c;
}

float MathFAbs(float x)
{
    return fabsf(x);
}

int MathIAbs(int x)
{
    // The most negative int has no positive counterpart; it comes back as itself.
    return x < 0 ? (int)(0u - (unsigned)x) : x;
}

// The result is not clamped to c..d: mapping 0..10 to 100..200 turns 5 into 150 and 15 into 250. A
// falling range (a > b) works too.
float MathRemapRange(float x, float a, float b, float c, float d)
{
    if (fabsf(b - a) < 0.01f)
        return 0.0f;
    return c + (x - a) / (b - a) * (d - c);
}

void LogPrintVec3(const char* pszLabel, const RwV3d* pV)
{
    LogPrintf("%s<%f %f %f>\n", pszLabel ? pszLabel : "", (double)pV->x, (double)pV->y, (double)pV->z);
}

float MathVec2Length(const RwV3d* pV)
{
    return sqrtf(pV->x * pV->x + pV->y * pV->y);
}

float MathVec3LengthXZ(const RwV3d* pV)
{
    return sqrtf(pV->x * pV->x + pV->z * pV->z);
}

float MathVec3Length(const RwV3d* pV)
{
    return sqrtf(pV->x * pV->x + pV->y * pV->y + pV->z * pV->z);
}

float MathVec3DistanceXY(const RwV3d* pA, const RwV3d* pB)
{
    RwV3d d = {pA->x - pB->x, pA->y - pB->y, pA->z - pB->z};
    return MathVec2Length(&d);
}

float MathVec3DistanceXZ(const RwV3d* pA, const RwV3d* pB)
{
    RwV3d d = {pA->x - pB->x, pA->y - pB->y, pA->z - pB->z};
    return MathVec3LengthXZ(&d);
}

float MathVec3Distance(const RwV3d* pA, const RwV3d* pB)
{
    RwV3d d = {pA->x - pB->x, pA->y - pB->y, pA->z - pB->z};
    return MathVec3Length(&d);
}

void MathVec3Set(RwV3d* pV, float x, float y, float z)
{
    pV->x = x;
    pV->y = y;
    pV->z = z;
}

// Goes through degrees to share WrapDegrees; the two conversions round, so even an angle already
// in range may come back slightly changed.
float MathWrapAngleRad(float fRadians)
{
    return WrapDegrees(fRadians * kDegreesPerRadian) * kRadiansPerDegree;
}

// Zero points along -x, and +z gives pi/2.
float MathHeadingXZ(const RwV3d* pV)
{
    return atan2f(pV->z, -pV->x);
}

float MathAtan2XZ(const RwV3d* pV)
{
    return atan2f(pV->z, pV->x);
}

float MathHeadingFromZ(const RwV3d* pV)
{
    // Taking off pi/2 can leave the range of atan2f, hence the wrap: (-1, 0, -1) gives -3pi/4,
    // then -5pi/4, which wraps to 3pi/4.
    return MathWrapAngleRad(atan2f(pV->z, pV->x) - kHalfPi);
}

// The difference is a - b, so the heading points from b towards a.
float MathHeadingBetween(const RwV3d* pA, const RwV3d* pB)
{
    RwV3d d = {pA->x - pB->x, pA->y - pB->y, pA->z - pB->z};
    return MathHeadingFromZ(&d);
}

// t is not clamped: 0 gives a, 1 gives b, and 2 lands as far again beyond b.
void MathVec3Lerp(RwV3d* pOut, const RwV3d* pA, const RwV3d* pB, float t)
{
    RwV3d r = {pA->x + (pB->x - pA->x) * t, pA->y + (pB->y - pA->y) * t, pA->z + (pB->z - pA->z) * t};
    *pOut = r;
}

// A positive angle turns +x towards +z: (1, 0, 0) by pi/2 becomes (0, 0, 1).
void MathRotateY(RwV3d* pOut, const RwV3d* pIn, float fRadians)
{
    float c = cosf(fRadians), s = sinf(fRadians);
    RwV3d r = {c * pIn->x - s * pIn->z, pIn->y, s * pIn->x + c * pIn->z};
    *pOut = r;
}

int MathPointInPolygon(int iCount, const float* pfXs, const float* pfZs, float px, float pz)
{
    int bInside = 0;
    // j trails i by one and starts at the last vertex, so the closing edge is tested as well.
    for (int i = 0, j = iCount - 1; i < iCount; j = i++) {
        // Each edge owns its lower end but not its upper one, so a vertex shared by two edges is
        // not counted twice. A level edge never spans, which keeps the division below from a zero
        // divisor.
        bool bSpans = (pfZs[i] <= pz && pz < pfZs[j]) || (pfZs[j] <= pz && pz < pfZs[i]);
        if (!bSpans)
            continue;
        float x = pfXs[i] + (pfXs[j] - pfXs[i]) * (pz - pfZs[i]) / (pfZs[j] - pfZs[i]);
        if (x > px)
            bInside = !bInside;
    }
    return bInside;
}

float MathBlendAngles(float a, float wa, float c, float wc)
{
    // Both angles move to 0..2pi first. If they are still half a turn or more apart, one gets
    // another turn: 10 and -10 degrees become 10 and 350, then 370 and 350, and equal halves give
    // 360, which wraps to 0. The weights should add up to 1, because the added turns are scaled by
    // them.
    float A = a < 0.0f ? a + kTwoPi : a;
    float C = c < 0.0f ? c + kTwoPi : c;
    if (fabsf(A - C) >= kPi) {
        if (a >= 0.0f)
            A = a + kTwoPi;
        else
            C = c + kTwoPi;
    }
    return MathWrapAngleRad(A * wa + C * wc);
}

float MathVec3AngleBetween(const RwV3d* pA, const RwV3d* pB)
{
    float fLenA = MathVec3Length(pA);
    float fLenB = MathVec3Length(pB);
    // One short vector is enough to make the angle meaningless (and the division unsafe).
    if (fLenA < 0.001f || fLenB < 0.001f)
        return 0.0f;
    float fCos = (pA->x * pB->x + pA->y * pB->y + pA->z * pB->z) / (fLenA * fLenB);
    // Rounding can push the cosine just past 1, where acosf gives NaN. The margin also flattens
    // angles below roughly 0.02 radians to 0.
    if (fabsf(fabsf(fCos) - 1.0f) <= 0.0002f)
        return 0.0f;
    return acosf(fCos);
}
