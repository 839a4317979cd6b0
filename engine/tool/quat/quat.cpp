// Quaternions. Square roots come from the engine's tables, so a conversion gives the same
// bits wherever the game runs; replays depend on that.

#include "engine/tool/quat/quat.h"

#include <cmath>

namespace {

// Half a degree in radians: the rotation's half angle per degree.
constexpr RwReal kHalfDegreeRadians = 0.008726646f;

// a ⊗ b with the cross product taken as a.v × b.v.
RtQuat Multiply(const RtQuat& a, const RtQuat& b) {
  // With pure quaternions, x times y gives z. Under RtQuatTransformVectors the product turns a
  // vector by b first and then by a, which is what the combine cases in RtQuatRotate rely on.
  RwV3d sCross;
  RwV3dCrossProduct(&sCross, &a.imag, &b.imag);
  RtQuat sOut;
  sOut.real = a.real * b.real - RwV3dDotProduct(&a.imag, &b.imag);
  sOut.imag.x = a.real * b.imag.x + b.real * a.imag.x + sCross.x;
  sOut.imag.y = a.real * b.imag.y + b.real * a.imag.y + sCross.y;
  sOut.imag.z = a.real * b.imag.z + b.real * a.imag.z + sCross.z;
  return sOut;
}

RwReal Component(const RwV3d& v, int iAxis) { return iAxis == 0 ? v.x : (iAxis == 1 ? v.y : v.z); }

}  // namespace

RwBool RtQuatConvertFromMatrix(RtQuat* pQuat, const RwMatrix* pMatrix) {
  if (pQuat == nullptr || pMatrix == nullptr) {
    RwErrorRaise(rwID_QUATPLUGIN, RwErrorMakeCode(E_RW_NULLP));
    return FALSE;
  }
  const RwV3d* apRows[3] = {&pMatrix->right, &pMatrix->up, &pMatrix->at};
  const auto m = [&apRows](int iRow, int iColumn) { return Component(*apRows[iRow], iColumn); };
  const RwReal fTrace = m(0, 0) + m(1, 1) + m(2, 2);
  // For a rotation the trace is 4w² - 1, so s is 2w and above 1 here, which keeps the divisions
  // well away from zero. The identity has trace 3, giving s = 2, real 1 and a zero imaginary part.
  if (fTrace > 0.0f) {
    const RwReal s = RwSqrt(fTrace + 1.0f);
    pQuat->real = s * 0.5f;
    pQuat->imag.x = (m(1, 2) - m(2, 1)) * 0.5f / s;
    pQuat->imag.y = (m(2, 0) - m(0, 2)) * 0.5f / s;
    pQuat->imag.z = (m(0, 1) - m(1, 0)) * 0.5f / s;
    return TRUE;
  }
  // The largest diagonal element i (ties go to the later axis), then j and k round from it.
  int i = 2;
  if (m(0, 0) > m(1, 1) && m(0, 0) > m(2, 2)) {
    i = 0;
  } else if (m(1, 1) >= m(0, 0) && m(1, 1) > m(2, 2)) {
    i = 1;
  }
  // Cyclic order keeps the signs right: i = 1 gives j = 2 and k = 0.
  const int j = (i + 1) % 3;
  const int k = (i + 2) % 3;
  // Twice the largest imaginary component, so the divisor is not small. A half turn about z has
  // the diagonal -1, -1, 1: i = 2, s = 2, z = 1 and real 0.
  const RwReal s = RwSqrt(m(i, i) - (m(k, k) + m(j, j)) + 1.0f);
  RwReal* apImag[3] = {&pQuat->imag.x, &pQuat->imag.y, &pQuat->imag.z};
  *apImag[i] = s * 0.5f;
  pQuat->real = (m(j, k) - m(k, j)) * 0.5f / s;
  *apImag[j] = (m(j, i) + m(i, j)) * 0.5f / s;
  *apImag[k] = (m(k, i) + m(i, k)) * 0.5f / s;
  return TRUE;
}

RtQuat* RtQuatRotate(RtQuat* pQuat, const RwV3d* pAxis, RwReal fDegrees, RwInt32 iCombine) {
  if (pQuat == nullptr || pAxis == nullptr) {
    RwErrorRaise(rwID_QUATPLUGIN, RwErrorMakeCode(E_RW_NULLP));
    return nullptr;
  }
  // Checked before anything is written, so a refused call leaves the quaternion as it was.
  if (iCombine != rwCOMBINEREPLACE && iCombine != rwCOMBINEPRECONCAT && iCombine != rwCOMBINEPOSTCONCAT) {
    RwErrorRaise(rwID_QUATPLUGIN, RwErrorMakeCode(E_RW_BADPARAM, "Invalid combination type"));
    return nullptr;
  }
  const RwReal fHalf = fDegrees * kHalfDegreeRadians;
  const RwReal fSin = std::sin(fHalf);
  RtQuat sRot;
  // The unit axis is scaled by the sine of half the angle: 90 degrees about z gives z = 0.7071 and
  // real 0.7071. The combined result is not normalised again, so rounding errors add up over many
  // calls.
  RwV3dNormalize(&sRot.imag, pAxis);
  sRot.imag.x *= fSin;
  sRot.imag.y *= fSin;
  sRot.imag.z *= fSin;
  sRot.real = std::cos(fHalf);
  switch (iCombine) {
    case rwCOMBINEREPLACE:
      *pQuat = sRot;
      break;
    case rwCOMBINEPRECONCAT:
      *pQuat = Multiply(*pQuat, sRot);
      break;
    // Only post-concatenation can reach this case, as the check above refuses other values. The
    // old rotation acts first and the new one after it.
    default:
      *pQuat = Multiply(sRot, *pQuat);
      break;
  }
  return pQuat;
}

RwV3d* RtQuatTransformVectors(RwV3d* pOut, const RwV3d* pIn, RwInt32 iCount, const RtQuat* pQuat) {
  if (pOut == nullptr || pIn == nullptr || pQuat == nullptr) {
    RwErrorRaise(rwID_QUATPLUGIN, RwErrorMakeCode(E_RW_NULLP));
    return nullptr;
  }
  const RwV3d& v = pQuat->imag;
  const RwReal w = pQuat->real;
  // The product q p q* written out as (w² - v·v)p + 2(v·p)v + 2w(v × p). A quarter turn about z
  // takes (1, 0, 0) to (0, 1, 0): the first two terms vanish and the cross term gives 1.414 times
  // 0.7071.
  const RwReal fScale = w * w - RwV3dDotProduct(&v, &v);
  for (RwInt32 i = 0; i < iCount; ++i) {
    // Copied because pOut[i] may be the same vector, and its x is written before y and z are
    // worked out.
    const RwV3d p = pIn[i];
    RwV3d sCross;
    RwV3dCrossProduct(&sCross, &v, &p);
    const RwReal fDot2 = 2.0f * RwV3dDotProduct(&v, &p);
    const RwReal fW2 = 2.0f * w;
    pOut[i].x = fScale * p.x + fDot2 * v.x + fW2 * sCross.x;
    pOut[i].y = fScale * p.y + fDot2 * v.y + fW2 * sCross.y;
    pOut[i].z = fScale * p.z + fDot2 * v.z + fW2 * sCross.z;
  }
  return pOut;
}
