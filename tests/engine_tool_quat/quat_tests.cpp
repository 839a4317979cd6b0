/*
 * Checks matrix-to-quaternion conversion, rotation about an axis and vector transformation against
 * references computed here in double precision. QuatAxisAngle builds a known quaternion,
 * QuatRotateExact applies one to a point, and QuatMatrixOf uses that to build a matrix, so
 * expected results don't come from the routines under test. Since q and -q describe the same
 * rotation, results are compared either after matching signs or by where they send a point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tool/quat/quat.h"
#include "tests/engine_plcore/engine_fixture.h"

namespace {

using QuatTest = StartedEngine;

// The table roots are good to about one part in 4,096.
constexpr float kQuatTolerance = 2e-3f;

// Unit quaternion of a rotation by fDegrees about the axis, in double precision.
RtQuat QuatAxisAngle(double x, double y, double z, double fDegrees) {
  const double fLength = std::sqrt(x * x + y * y + z * z);
  // Degrees to radians and halving in one step: 90 * pi / 360 is pi / 4. Dividing the sine by the
  // axis length then normalises the axis, which must not be zero.
  const double fHalf = fDegrees * M_PI / 360.0;
  const double s = std::sin(fHalf) / fLength;
  return RtQuat{{static_cast<float>(x * s), static_cast<float>(y * s), static_cast<float>(z * s)},
                static_cast<float>(std::cos(fHalf))};
}

// p rotated by the unit quaternion, in double precision.
RwV3d QuatRotateExact(const RtQuat& q, const RwV3d& p) {
  // The formula below holds for unit length only. The toolkit's transform also scales by the
  // squared length, so the two agree just for unit quaternions.
  const double x = q.imag.x, y = q.imag.y, z = q.imag.z, w = q.real;
  // t = 2 v x p; p' = p + w t + v x t
  const double tx = 2 * (y * p.z - z * p.y), ty = 2 * (z * p.x - x * p.z), tz = 2 * (x * p.y - y * p.x);
  return RwV3d{static_cast<float>(p.x + w * tx + (y * tz - z * ty)),
               static_cast<float>(p.y + w * ty + (z * tx - x * tz)),
               static_cast<float>(p.z + w * tz + (x * ty - y * tx))};
}

// The rotation matrix whose rows are the images of the axes.
RwMatrix QuatMatrixOf(const RtQuat& q) {
  RwMatrix sMatrix = {};
  sMatrix.right = QuatRotateExact(q, RwV3d{1, 0, 0});
  sMatrix.up = QuatRotateExact(q, RwV3d{0, 1, 0});
  sMatrix.at = QuatRotateExact(q, RwV3d{0, 0, 1});
  return sMatrix;
}

// Compares component by component, so q and -q count as different; a caller that accepts either
// must match the signs first.
void ExpectQuatNear(const RtQuat& sGot, const RtQuat& sWant, float fTolerance = kQuatTolerance) {
  EXPECT_NEAR(sGot.imag.x, sWant.imag.x, fTolerance);
  EXPECT_NEAR(sGot.imag.y, sWant.imag.y, fTolerance);
  EXPECT_NEAR(sGot.imag.z, sWant.imag.z, fTolerance);
  EXPECT_NEAR(sGot.real, sWant.real, fTolerance);
}

void ExpectV3dNear(const RwV3d& sGot, const RwV3d& sWant, float fTolerance) {
  EXPECT_NEAR(sGot.x, sWant.x, fTolerance);
  EXPECT_NEAR(sGot.y, sWant.y, fTolerance);
  EXPECT_NEAR(sGot.z, sWant.z, fTolerance);
}

TEST_F(QuatTest, IdentityAndHalfTurnsConvertExactly) {
  struct Case {
    const char* pszWhat;
    RwV3d right, up, at;
    RtQuat sWant;
  };
  // The identity has trace 3. Each half turn has trace -1, so its largest diagonal element has to
  // select the branch: for the turn about z the diagonal is (-1, -1, 1) and at.z wins.
  const Case aCases[] = {
      {"identity (positive trace)", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {{0, 0, 0}, 1}},
      {"half turn about z (at.z branch)", {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {{0, 0, 1}, 0}},
      {"half turn about x (right.x branch)", {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {{1, 0, 0}, 0}},
      {"half turn about y (up.y branch)", {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {{0, 1, 0}, 0}},
  };
  for (const Case& sCase : aCases) {
    RwMatrix sMatrix = {};
    sMatrix.right = sCase.right;
    sMatrix.up = sCase.up;
    sMatrix.at = sCase.at;
    // Filled with 9s so that a component the conversion fails to write is noticed.
    RtQuat sGot = {{9, 9, 9}, 9};
    ASSERT_TRUE(RtQuatConvertFromMatrix(&sGot, &sMatrix)) << sCase.pszWhat;
    SCOPED_TRACE(sCase.pszWhat);
    ExpectQuatNear(sGot, sCase.sWant, 1e-6f);
  }
}

// Rotations that take each branch, through matrices made from known quaternions; the
// result is the same rotation (a quaternion and its negation both are).
TEST_F(QuatTest, MatricesOfEveryBranchConvertBackToTheirRotation) {
  struct Case {
    const char* pszWhat;
    double x, y, z, fDegrees;
  };
  // The trace of a rotation is 1 + 2 cos(angle): about 2.53 at 40 degrees, but negative from 160
  // to 179 degrees, where the dominant axis decides the branch. On the diagonal (1, 1, 1) the
  // three elements are nearly equal, so no axis clearly dominates.
  const Case aCases[] = {
      {"small turn", 1, 2, 3, 40},
      {"large turn near x", 1, 0.2, 0.1, 170},
      {"large turn near y", 0.3, 1, -0.2, 160},
      {"large turn near z", -0.1, 0.25, 1, 175},
      {"large turn on a diagonal", 1, 1, 1, 179},
  };
  for (const Case& sCase : aCases) {
    SCOPED_TRACE(sCase.pszWhat);
    const RtQuat sWant = QuatAxisAngle(sCase.x, sCase.y, sCase.z, sCase.fDegrees);
    const RwMatrix sMatrix = QuatMatrixOf(sWant);
    RtQuat sGot;
    ASSERT_TRUE(RtQuatConvertFromMatrix(&sGot, &sMatrix));
    // A negative dot product means that the result is nearer to -sWant, so it is negated before
    // the comparison.
    const float fSign = (sGot.real * sWant.real + sGot.imag.x * sWant.imag.x + sGot.imag.y * sWant.imag.y +
                         sGot.imag.z * sWant.imag.z) < 0
                            ? -1.0f
                            : 1.0f;
    ExpectQuatNear(RtQuat{{fSign * sGot.imag.x, fSign * sGot.imag.y, fSign * sGot.imag.z}, fSign * sGot.real},
                   sWant);
  }
}

TEST_F(QuatTest, ConvertRefusesNull) {
  RwMatrix sMatrix = {};
  RtQuat sQuat;
  EXPECT_FALSE(RtQuatConvertFromMatrix(nullptr, &sMatrix));
  EXPECT_FALSE(RtQuatConvertFromMatrix(&sQuat, nullptr));
  EXPECT_TRUE(ErrorIs(TakeError(), 0, E_RW_NULLP));
}

TEST_F(QuatTest, RotateReplacesWithTheAxisRotation) {
  RtQuat sQuat = {{0, 0, 0}, 1};
  // Length 2 on purpose: the expected result is a unit quaternion, so the routine has to normalise
  // the axis.
  const RwV3d sAxis = {0, 0, 2};
  ASSERT_EQ(RtQuatRotate(&sQuat, &sAxis, 90.0f, rwCOMBINEREPLACE), &sQuat);
  // The sine and cosine of 45 degrees, half the turn, are both sqrt(0.5).
  const float fHalf = static_cast<float>(std::sqrt(0.5));
  ExpectQuatNear(sQuat, RtQuat{{0, 0, fHalf}, fHalf});
}

// Pre-concatenation applies the new rotation first, post-concatenation after the old one.
TEST_F(QuatTest, RotateCombinesInTheRightOrder) {
  const RwV3d sAxisX = {1, 0, 0};
  const RwV3d sAxisZ = {0, 0, 1};
  const RwV3d sPoint = {0.3f, -0.7f, 0.2f};
  RtQuat sTurnZ;
  RtQuat sTurnX;
  ASSERT_NE(RtQuatRotate(&sTurnZ, &sAxisZ, 90.0f, rwCOMBINEREPLACE), nullptr);
  ASSERT_NE(RtQuatRotate(&sTurnX, &sAxisX, 30.0f, rwCOMBINEREPLACE), nullptr);

  RtQuat sPre = sTurnZ;
  RtQuat sPost = sTurnZ;
  ASSERT_NE(RtQuatRotate(&sPre, &sAxisX, 30.0f, rwCOMBINEPRECONCAT), nullptr);
  ASSERT_NE(RtQuatRotate(&sPost, &sAxisX, 30.0f, rwCOMBINEPOSTCONCAT), nullptr);

  // The inner call acts first, so this turns about x and then about z.
  const RwV3d sXThenZ = QuatRotateExact(sTurnZ, QuatRotateExact(sTurnX, sPoint));
  const RwV3d sZThenX = QuatRotateExact(sTurnX, QuatRotateExact(sTurnZ, sPoint));
  RwV3d sGot;
  ASSERT_NE(RtQuatTransformVectors(&sGot, &sPoint, 1, &sPre), nullptr);
  ExpectV3dNear(sGot, sXThenZ, 5e-3f);
  ASSERT_NE(RtQuatTransformVectors(&sGot, &sPoint, 1, &sPost), nullptr);
  ExpectV3dNear(sGot, sZThenX, 5e-3f);
}

TEST_F(QuatTest, RotateRefusesBadArguments) {
  RtQuat sQuat = {{0, 0, 0}, 1};
  const RwV3d sAxis = {0, 1, 0};
  // 3 is none of the combine modes used in these tests; the call must fail and leave the
  // quaternion as it was.
  EXPECT_EQ(RtQuatRotate(&sQuat, &sAxis, 10.0f, 3), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), 0, E_RW_BADPARAM));
  EXPECT_EQ(sQuat.real, 1.0f);
  EXPECT_EQ(RtQuatRotate(nullptr, &sAxis, 10.0f, rwCOMBINEREPLACE), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), 0, E_RW_NULLP));
  EXPECT_EQ(RtQuatRotate(&sQuat, nullptr, 10.0f, rwCOMBINEREPLACE), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), 0, E_RW_NULLP));
}

TEST_F(QuatTest, TransformVectorsRotatesInPlaceAndScalesByTheSquaredLength) {
  const RtQuat sTurn = QuatAxisAngle(0, 1, 0, 90);  // x goes to -z
  RwV3d aPoints[2] = {{1, 0, 0}, {0, 2, 3}};
  // Source and destination are the same array, so each vector has to be read in full before its
  // result is stored.
  ASSERT_EQ(RtQuatTransformVectors(aPoints, aPoints, 2, &sTurn), aPoints);
  ExpectV3dNear(aPoints[0], RwV3d{0, 0, -1}, 1e-6f);
  ExpectV3dNear(aPoints[1], RwV3d{3, 2, 0}, 1e-5f);

  // Doubling all four components makes the squared length 4, so the image of x grows from (0, 0,
  // -1) to (0, 0, -4); the transform doesn't normalise.
  const RtQuat sDouble = {{2 * sTurn.imag.x, 2 * sTurn.imag.y, 2 * sTurn.imag.z}, 2 * sTurn.real};
  const RwV3d sIn = {1, 0, 0};
  RwV3d sOut;
  ASSERT_NE(RtQuatTransformVectors(&sOut, &sIn, 1, &sDouble), nullptr);
  ExpectV3dNear(sOut, RwV3d{0, 0, -4}, 1e-5f);
  EXPECT_EQ(RtQuatTransformVectors(&sOut, &sIn, 1, nullptr), nullptr);
}

}  // namespace
