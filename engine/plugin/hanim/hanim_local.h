// hanim_local.h: what the key frames and the hierarchy update share inside the plugin.
#pragma once

#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/plugin/hanim/hanim.h"

// The rotation (used as stored, not normalised) and translation as a matrix of row vectors.
// The hierarchy update calls this directly for the standard key frames instead of going
// through the interpolator's apply callback.
inline void HAnimMatrixFromKey(RwMatrix* pOut, const RtQuat* pRotation, const RwV3d* pTranslation) {
  const RwReal x = pRotation->imag.x;
  const RwReal y = pRotation->imag.y;
  const RwReal z = pRotation->imag.z;
  const RwReal w = pRotation->real;
  pOut->right = {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y)};
  pOut->up = {2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x)};
  pOut->at = {2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y)};
  pOut->pos = *pTranslation;
  pOut->flags = rwMATRIXTYPEORTHONORMAL;
}

// A node's world matrix from its standard key frame and its parent's world matrix: what
// RwMatrixMultiply with RwMatrixMultiplyPortable makes of HAnimMatrixFromKey's matrix and the
// parent (the same operations in the same order, so the same bits), without the local matrix
// going through memory. bIdentityCopy: the multiply copies the key's matrix under a parent
// flagged identity. pOut is not pParent.
inline void HAnimNodeMatrixFromKey(RwMatrix* pOut, const RtQuat* pRotation, const RwV3d* pTranslation,
                                   const RwMatrix* pParent, bool bIdentityCopy) {
  if (bIdentityCopy && (pParent->flags & rwMATRIXINTERNALIDENTITY) != 0) {
    HAnimMatrixFromKey(pOut, pRotation, pTranslation);
    return;
  }
#if defined(__SSE2__)
  // The local rotation's nine elements, HAnimMatrixFromKey's expressions three at a time:
  // lane i of each group is row i's element of that group (the diagonal; the element after
  // it; the one before), each the same products, sums and differences in the same order.
  const __m128 q = _mm_loadu_ps(&pRotation->imag.x);  // x, y, z, w
  const auto Lanes = [q](auto iA, auto iB, auto iC) {
    return _mm_shuffle_ps(q, q, _MM_SHUFFLE(0, decltype(iC)::value, decltype(iB)::value, decltype(iA)::value));
  };
  using X = std::integral_constant<int, 0>;
  using Y = std::integral_constant<int, 1>;
  using Z = std::integral_constant<int, 2>;
  using W = std::integral_constant<int, 3>;
  const __m128 mOne = _mm_set1_ps(1.0f);
  const __m128 mTwo = _mm_set1_ps(2.0f);
  const __m128 yxx = Lanes(Y{}, X{}, X{});
  const __m128 zzy = Lanes(Z{}, Z{}, Y{});
  const __m128 www = Lanes(W{}, W{}, W{});
  // 1 - 2 (y y + z z), 1 - 2 (x x + z z), 1 - 2 (x x + y y)
  const __m128 mDiagonal =
      _mm_sub_ps(mOne, _mm_mul_ps(mTwo, _mm_add_ps(_mm_mul_ps(yxx, yxx), _mm_mul_ps(zzy, zzy))));
  // 2 (x y + w z), 2 (y z + w x), 2 (x z + w y)
  const __m128 mAfter = _mm_mul_ps(
      mTwo, _mm_add_ps(_mm_mul_ps(Lanes(X{}, Y{}, X{}), Lanes(Y{}, Z{}, Z{})), _mm_mul_ps(www, Lanes(Z{}, X{}, Y{}))));
  // 2 (x z - w y), 2 (x y - w z), 2 (y z - w x)
  const __m128 mBefore = _mm_mul_ps(
      mTwo, _mm_sub_ps(_mm_mul_ps(Lanes(X{}, X{}, Y{}), Lanes(Z{}, Y{}, Z{})), _mm_mul_ps(www, Lanes(Y{}, Z{}, X{}))));
  const auto Lane = [](__m128 m, auto iLane) {
    return _mm_shuffle_ps(m, m, _MM_SHUFFLE(decltype(iLane)::value, decltype(iLane)::value, decltype(iLane)::value,
                                            decltype(iLane)::value));
  };
  // The parent's rows as four lanes, each read whole with its fourth word (flags or padding)
  // masked to 0: the lanes are worked out apart, so the first three are what a value-by-value
  // read makes of them, and the fourth (never a denormal or a NaN) costs nothing.
  const __m128 mLanes3 = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
  const __m128 mRight = _mm_and_ps(_mm_loadu_ps(&pParent->right.x), mLanes3);
  const __m128 mUp = _mm_and_ps(_mm_loadu_ps(&pParent->up.x), mLanes3);
  const __m128 mAt = _mm_and_ps(_mm_loadu_ps(&pParent->at.x), mLanes3);
  // a, b, c each the same value in every lane.
  const auto Row = [&](__m128 a, __m128 b, __m128 c) {
    const __m128 m = _mm_add_ps(_mm_mul_ps(a, mRight), _mm_mul_ps(b, mUp));
    return _mm_add_ps(m, _mm_mul_ps(c, mAt));
  };
  // Each row is written whole: its fourth lane (a zero) lands in the flags, set below, or in
  // the padding word after the row.
  _mm_storeu_ps(&pOut->right.x, Row(Lane(mDiagonal, X{}), Lane(mAfter, X{}), Lane(mBefore, X{})));
  _mm_storeu_ps(&pOut->up.x, Row(Lane(mBefore, Y{}), Lane(mDiagonal, Y{}), Lane(mAfter, Y{})));
  _mm_storeu_ps(&pOut->at.x, Row(Lane(mAfter, Z{}), Lane(mBefore, Z{}), Lane(mDiagonal, Z{})));
  const __m128 mPos = _mm_and_ps(_mm_loadu_ps(&pParent->pos.x), mLanes3);
  _mm_storeu_ps(&pOut->pos.x, _mm_add_ps(Row(_mm_set1_ps(pTranslation->x), _mm_set1_ps(pTranslation->y),
                                             _mm_set1_ps(pTranslation->z)),
                                         mPos));
#else
  RwMatrix sLocal;
  HAnimMatrixFromKey(&sLocal, pRotation, pTranslation);
  RwMatrixMultiplyPortable(pOut, &sLocal, pParent);
#endif
  pOut->flags = rwMATRIXTYPEORTHONORMAL & pParent->flags;
}
