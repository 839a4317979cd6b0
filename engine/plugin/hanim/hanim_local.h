// hanim_local.h: what the key frames and the hierarchy update share inside the plugin.
#pragma once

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
  const RwReal x = pRotation->imag.x;
  const RwReal y = pRotation->imag.y;
  const RwReal z = pRotation->imag.z;
  const RwReal w = pRotation->real;
  // The parent's rows as four lanes, each read whole with its fourth word (flags or padding)
  // masked to 0: the lanes are worked out apart, so the first three are what a value-by-value
  // read makes of them, and the fourth (never a denormal or a NaN) costs nothing.
  const __m128 mLanes3 = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
  const __m128 mRight = _mm_and_ps(_mm_loadu_ps(&pParent->right.x), mLanes3);
  const __m128 mUp = _mm_and_ps(_mm_loadu_ps(&pParent->up.x), mLanes3);
  const __m128 mAt = _mm_and_ps(_mm_loadu_ps(&pParent->at.x), mLanes3);
  const auto Row = [&](RwReal a, RwReal b, RwReal c) {
    const __m128 m = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(a), mRight), _mm_mul_ps(_mm_set1_ps(b), mUp));
    return _mm_add_ps(m, _mm_mul_ps(_mm_set1_ps(c), mAt));
  };
  // Each row is written whole: its fourth lane (a zero) lands in the flags, set below, or in
  // the padding word after the row.
  _mm_storeu_ps(&pOut->right.x, Row(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y)));
  _mm_storeu_ps(&pOut->up.x, Row(2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x)));
  _mm_storeu_ps(&pOut->at.x, Row(2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y)));
  const __m128 mPos = _mm_and_ps(_mm_loadu_ps(&pParent->pos.x), mLanes3);
  _mm_storeu_ps(&pOut->pos.x, _mm_add_ps(Row(pTranslation->x, pTranslation->y, pTranslation->z), mPos));
#else
  RwMatrix sLocal;
  HAnimMatrixFromKey(&sLocal, pRotation, pTranslation);
  RwMatrixMultiplyPortable(pOut, &sLocal, pParent);
#endif
  pOut->flags = rwMATRIXTYPEORTHONORMAL & pParent->flags;
}
