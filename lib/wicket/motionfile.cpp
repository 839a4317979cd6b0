// The stump motion file format and the rotation arithmetic the motions are kept in.
#include <cmath>
#include <cstring>

#include "lib/system/log/log.h"
#include "lib/wicket/wicket.h"
#include "lib/wicket/wicket_local.h"

namespace {


// Turns a recorded stump motion's bytes into a position and a unit quaternion for each part of
// each frame, in the match frame. WicketParseMotion checks the sizes, then moves each position
// through BaseMatrix and scales it, and multiplies the part's three turns and the base into a
// matrix that becomes a quaternion. The public quaternion calls pass to the same local helpers, so
// callers and parser share one convention. No state is kept between calls.
constexpr size_t kMotionHeaderBytes = 14;
constexpr size_t kMotionCountBytes = 4;
constexpr size_t kMotionPartBytes = 24;   // x, y, z, a1, a2, a3
constexpr size_t kMotionFrameBytes = kWicketParts * kMotionPartBytes;
constexpr float kAuthoringToEngine = 0.00109f;
constexpr float kRadToDeg = 57.295776f;
constexpr float kMotionfileDegToRad = 0.017453292f;

// ---------------------------------------------------------------------------------------
// Rotation arithmetic on row-vector matrices (p' = p.x right + p.y up + p.z at).

struct M3 {
    float m[3][3];
};

M3 Identity3(void)
{
    M3 r = {};
    r.m[0][0] = r.m[1][1] = r.m[2][2] = 1.0f;
    return r;
}

// Right-handed rotation about axis 0 (x), 1 (y) or 2 (z).
M3 Rotation(int iAxis, float fDegrees)
{
    const float c = cosf(fDegrees * kMotionfileDegToRad);
    const float s = sinf(fDegrees * kMotionfileDegToRad);
    M3 r = Identity3();
    // The next two axes in cyclic order span the turning plane: for y they are z and x. Turning
    // +90 degrees about y sets m[2][0] to 1, so z goes to x.
    const int a = (iAxis + 1) % 3;
    const int b = (iAxis + 2) % 3;
    r.m[a][a] = c;
    r.m[a][b] = s;
    r.m[b][a] = -s;
    r.m[b][b] = c;
    return r;
}

// The product A.B: A applied first.
M3 Multiply(const M3& A, const M3& B)
{
    // Transforming by the result equals transforming by A and then by B, so chains read left to
    // right.
    M3 r = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = A.m[i][0] * B.m[0][j] + A.m[i][1] * B.m[1][j] + A.m[i][2] * B.m[2][j];
    return r;
}

RwV3d Transform(const RwV3d& v, const M3& M)
{
    return {v.x * M.m[0][0] + v.y * M.m[1][0] + v.z * M.m[2][0],
            v.x * M.m[0][1] + v.y * M.m[1][1] + v.z * M.m[2][1],
            v.x * M.m[0][2] + v.y * M.m[1][2] + v.z * M.m[2][2]};
}

S_WicketQuat QuatFromMatrix(const M3& M)
{
    // The rotation's column form is the transpose of the row-vector matrix.
    const float r00 = M.m[0][0], r11 = M.m[1][1], r22 = M.m[2][2];
    const float r21 = M.m[1][2], r12 = M.m[2][1];
    const float r02 = M.m[2][0], r20 = M.m[0][2];
    const float r10 = M.m[0][1], r01 = M.m[1][0];
    S_WicketQuat q;
    // s is four times the component read off the diagonal, so the branch must pick one that is not
    // small. With a trace of 0 or less, the largest of x, y and z is at least 0.5 and s at least
    // 2. A half turn about x has the diagonal 1, -1, -1, giving s = 4 and x = 1.
    const float fTrace = r00 + r11 + r22;
    if (fTrace > 0.0f) {
        const float s = sqrtf(fTrace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (r21 - r12) / s;
        q.y = (r02 - r20) / s;
        q.z = (r10 - r01) / s;
    } else if (r00 > r11 && r00 > r22) {
        const float s = sqrtf(1.0f + r00 - r11 - r22) * 2.0f;
        q.w = (r21 - r12) / s;
        q.x = 0.25f * s;
        q.y = (r01 + r10) / s;
        q.z = (r02 + r20) / s;
    } else if (r11 > r22) {
        const float s = sqrtf(1.0f + r11 - r00 - r22) * 2.0f;
        q.w = (r02 - r20) / s;
        q.x = (r01 + r10) / s;
        q.y = 0.25f * s;
        q.z = (r12 + r21) / s;
    } else {
        const float s = sqrtf(1.0f + r22 - r00 - r11) * 2.0f;
        q.w = (r10 - r01) / s;
        q.x = (r02 + r20) / s;
        q.y = (r12 + r21) / s;
        q.z = 0.25f * s;
    }
    return q;
}

S_WicketQuat NormalisedLocal(S_WicketQuat q)
{
    const float fLength = sqrtf(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // The negated test also catches a NaN length; it and a zero quaternion become no rotation.
    if (!(fLength > 1e-6f)) return {0.0f, 0.0f, 0.0f, 1.0f};
    const float f = 1.0f / fLength;
    return {q.x * f, q.y * f, q.z * f, q.w * f};
}

// Writes the rotation of q (normalised on the way) into the matrix's three axes.
void MatrixFromQuatLocal(RwMatrix* pm, S_WicketQuat q)
{
    // The formulas hold only for unit length, which a SlerpLocal blend can miss slightly. The
    // matrix's position is left alone.
    q = NormalisedLocal(q);
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Rows are the images of the unit axes.
    pm->right = {1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy)};
    pm->up = {2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx)};
    pm->at = {2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy)};
}

S_WicketQuat SlerpLocal(const S_WicketQuat& a, S_WicketQuat b, float t)
{
    float fCos = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b, a local copy, makes the blend take the short way
    // round.
    if (fCos < 0.0f) {
        fCos = -fCos;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float fA = 1.0f - t;
    float fB = t;
    // Nearly equal rotations keep the linear weights, because fSin would approach 0 and rounding
    // could push the cosine above 1, outside acosf's range.
    if (fCos < 0.9995f) {
        const float fAngle = acosf(fCos);
        const float fSin = sinf(fAngle);
        fA = sinf((1.0f - t) * fAngle) / fSin;
        fB = sinf(t * fAngle) / fSin;
    }
    return {a.x * fA + b.x * fB, a.y * fA + b.y * fB, a.z * fA + b.z * fB, a.w * fA + b.w * fB};
}

// The scene's angle wrap, into (-180, 180].
float WrapDegrees(float a)
{
    // Whole turns go first, so one correction is enough afterwards: 810 becomes 90, and 270
    // becomes -90.
    a -= 360.0f * truncf(a / 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a < -180.0f) a += 360.0f;
    return a;
}

// From the authoring frame (z up) into the match frame: -90 degrees about x, then -180
// about y.
M3 BaseMatrix(void)
{
    // Together the turns send (x, y, z) to (-x, z, y), apart from rounding: (1, 2, 3) lands at
    // (-1, 3, 2).
    return Multiply(Rotation(0, -90.0f), Rotation(1, -180.0f));
}

float ReadFloat(const uint8_t* p)
{
    // Assembling the bytes lowest first makes the result independent of the machine's byte order
    // and of p's alignment.
    const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                       (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    float f;
    memcpy(&f, &u, sizeof(f));
    return f;
}

int32_t ReadInt(const uint8_t* p)
{
    const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                       (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(u);
}

}  // namespace

S_WicketQuat WicketQuatNormalise(S_WicketQuat q)
{
    return NormalisedLocal(q);
}

void WicketMatrixFromQuat(RwMatrix* pm, S_WicketQuat q)
{
    MatrixFromQuatLocal(pm, q);
}

S_WicketQuat WicketQuatSlerp(const S_WicketQuat& a, const S_WicketQuat& b, float t)
{
    return SlerpLocal(a, b, t);
}

S_WicketQuat WicketRestQuat(void)
{
    // About (0, 0.707, 0.707, 0), the same value a part parsed with three zero angles gets.
    return NormalisedLocal(QuatFromMatrix(BaseMatrix()));
}

int WicketParseMotion(const uint8_t* pucData, size_t uSize, S_StumpMotion* psMotion,
                      const char* pszName)
{
    if (pszName == NULL) pszName = "(motion)";
    if (pucData == NULL || psMotion == NULL || uSize < kMotionHeaderBytes + kMotionCountBytes) {
        LogPrintf("(WicketParseMotion) : %s is too short for a motion header\n", pszName);
        return 0;
    }
    const int32_t iFrames = ReadInt(pucData + kMotionHeaderBytes);
    // The upper bound keeps slot indices inside the record: frame 56, part 4 is slot 284, the last
    // of 285. A count with its top bit set reads as negative and fails the lower bound.
    if (iFrames < 1 || iFrames > kStumpMotionMaxFrames) {
        LogPrintf("(WicketParseMotion) : %s has %d frames (1 to %d allowed)\n", pszName,
                  static_cast<int>(iFrames), kStumpMotionMaxFrames);
        return 0;
    }
    const size_t uNeeded = kMotionHeaderBytes + kMotionCountBytes +
                           static_cast<size_t>(iFrames) * kMotionFrameBytes;
    // Ten frames need 14 + 4 + 10 x 120 = 1218 bytes; bytes beyond the last frame are ignored.
    if (uSize < uNeeded) {
        LogPrintf("(WicketParseMotion) : %s holds %u bytes, %d frames need %u\n", pszName,
                  static_cast<unsigned>(uSize), static_cast<int>(iFrames),
                  static_cast<unsigned>(uNeeded));
        return 0;
    }

    const M3 mBase = BaseMatrix();
    // Filled locally and copied out only at the end, so a part refused halfway leaves the caller's
    // record as it was.
    S_StumpMotion sMotion;
    memset(&sMotion, 0, sizeof(sMotion));
    sMotion.iFrames = iFrames;
    const uint8_t* p = pucData + kMotionHeaderBytes + kMotionCountBytes;
    for (int f = 0; f < iFrames; ++f) {
        for (int i = 0; i < kWicketParts; ++i, p += kMotionPartBytes) {
            const int iSlot = f * kWicketParts + i;
            float afValues[6];
            for (int k = 0; k < 6; ++k) {
                afValues[k] = ReadFloat(p + 4 * k);
                // NaN and infinities would poison every later pose; such a value reads 0.
                if (!std::isfinite(afValues[k])) afValues[k] = 0.0f;
            }
            RwV3d vPos = Transform({afValues[0], afValues[1], afValues[2]}, mBase);
            vPos = {vPos.x * kAuthoringToEngine, vPos.y * kAuthoringToEngine, vPos.z * kAuthoringToEngine};
            // Finite values near the largest float still overflow in the axis change, and
            // one motion's first frame becomes every motion's rest pose: refuse the file.
            if (!std::isfinite(vPos.x) || !std::isfinite(vPos.y) || !std::isfinite(vPos.z) ||
                !std::isfinite(afValues[3] * kRadToDeg) || !std::isfinite(afValues[4] * kRadToDeg) ||
                !std::isfinite(afValues[5] * kRadToDeg)) {
                LogPrintf("(WicketParseMotion) : %s frame %d part %d is out of range\n", pszName, f, i);
                return 0;
            }
            // The stumps that fall end lying on the ground.
            if (f == iFrames - 1 && (i == 3 || i == 4)) vPos.y = 0.0f;
            sMotion.avPos[iSlot] = vPos;

            // The finite test above must come first: WrapDegrees would turn an infinite angle into
            // NaN.
            const float a1 = WrapDegrees(afValues[3] * kRadToDeg);
            const float a2 = WrapDegrees(afValues[4] * kRadToDeg);
            const float a3 = WrapDegrees(afValues[5] * kRadToDeg);
            // Applied left to right: a3 about y, a2 about x, a1 about z, then the turn into the
            // match frame. The order matters as soon as two angles are set.
            const M3 mOrient = Multiply(Multiply(Multiply(Rotation(1, a3), Rotation(0, a2)), Rotation(2, a1)), mBase);
            sMotion.asRot[iSlot] = NormalisedLocal(QuatFromMatrix(mOrient));
        }
    }
    *psMotion = sMotion;
    return 1;
}

