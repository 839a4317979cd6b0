// Small numeric helpers shared by the match, batting, bowling, fielding, cameras and the
// overlay: tolerant comparisons, clamps, range mapping, vector lengths and headings in the
// ground plane (x-z, y up, metres), angle wrapping and blending, a point-in-polygon test,
// and table-driven sine and cosine in degrees. All on 32-bit floats and the engine's RwV3d.
// The only state is the pair of trigonometric tables, filled on first use.
#pragma once

struct RwV3d;

// Entries of each trigonometric table: 0 to 180 degrees in tenths of a degree.
constexpr int kMathTrigTableSize = 1801;

// Sine and cosine of a degrees, interpolated from the tables. Angles outside -180 to 180 are
// wrapped into (-180, 180] first; a value that is not finite gives NaN.
float MathSinDeg(float fDegrees);
float MathCosDeg(float fDegrees);

// Direction class of an angle in radians: 8 ahead (|a| < 45 degrees), 16 behind
// (|a| >= 135 degrees), otherwise 2 to the left (a > 0) or 4 to the right.
int MathDirectionClass(float fRadians);

int MathIsNan(float x);
// a < b - 0.00001 and a > b + 0.00001.
int MathFloatLessEps(float a, float b);
int MathFloatGreaterEps(float a, float b);
void MathSwapFloat(float* pfA, float* pfB);
// Exchanges the two when the first is larger.
void MathSortPair(float* pfA, float* pfB);
// Clamp in place to lo..hi; 1 when the value changed, else 0.
int MathClampFloat(float* pfValue, float fLo, float fHi);
int MathClampInt(int* piValue, int iLo, int iHi);
// 1 when a equals b or c.
int UtilIsEither(int a, int b, int c);
float MathFAbs(float x);
int MathIAbs(int x);
// Maps x from a..b to c..d; 0 when a and b are closer than 0.01.
float MathRemapRange(float x, float a, float b, float c, float d);
// Logs "<label><x y z>".
void LogPrintVec3(const char* pszLabel, const RwV3d* pV);

// Lengths: of (x, y), of (x, z), of (x, y, z); the distances are the same of a - b.
float MathVec2Length(const RwV3d* pV);
float MathVec3LengthXZ(const RwV3d* pV);
float MathVec3Length(const RwV3d* pV);
float MathVec3DistanceXY(const RwV3d* pA, const RwV3d* pB);
float MathVec3DistanceXZ(const RwV3d* pA, const RwV3d* pB);
float MathVec3Distance(const RwV3d* pA, const RwV3d* pB);
void MathVec3Set(RwV3d* pV, float x, float y, float z);
// Rotates one point about an axis through the origin by fDegrees, with the engine's matrix.
void MathVec3RotateAxis(RwV3d* pOut, const RwV3d* pIn, const RwV3d* pAxis, float fDegrees);

// The angle in radians wrapped into (-pi, pi].
float MathWrapAngleRad(float fRadians);
// atan2(z, -x), atan2(z, x), and the heading measured from +z: wrap(atan2(z, x) - pi/2).
float MathHeadingXZ(const RwV3d* pV);
float MathAtan2XZ(const RwV3d* pV);
float MathHeadingFromZ(const RwV3d* pV);
// MathHeadingFromZ of a - b.
float MathHeadingBetween(const RwV3d* pA, const RwV3d* pB);
// out = a + (b - a) * t; out may be a or b.
void MathVec3Lerp(RwV3d* pOut, const RwV3d* pA, const RwV3d* pB, float t);
// Rotation about the vertical axis by fRadians; out may be in.
void MathRotateY(RwV3d* pOut, const RwV3d* pIn, float fRadians);
// 1 when (px, pz) lies inside the polygon of iCount vertices (even-odd rule).
int MathPointInPolygon(int iCount, const float* pfXs, const float* pfZs, float px, float pz);
// a * wa + c * wc for two angles in radians, taken the short way round and wrapped.
float MathBlendAngles(float a, float wa, float c, float wc);
// Angle between two vectors in radians; 0 when either is shorter than 0.001 or they are
// within a hair of parallel (or of opposite).
float MathVec3AngleBetween(const RwV3d* pA, const RwV3d* pB);
