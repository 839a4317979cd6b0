// The SSE blending: each vertex's bone matrices (whole 16-byte rows of the SSE palette) are
// summed by weight first and the vertex is transformed once by the sum.

#include <cstring>

#include "engine/plugin/skin2/skin2.h"
#include "engine/plugin/skin2/skin2_local.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
// Supplies the per-vertex blend that SkinBlendSSE hands to SkinBlendVertices. This macro picks one
// of two bodies with the same name and signature, so the call at the end is the same in either
// build. The caller's matrices stay unchanged, and results leave through four-float arrays.
#define TV_SKIN_SSE 1
#endif

namespace {

#if TV_SKIN_SSE

// The first bone seeds the sums before the loop, so iCount must be at least 1. The palette must
// lie on a 16-byte boundary because _mm_load_ps demands it, while the outputs are stored
// unaligned. A null pN leaves afOutN untouched. With weights 0.75 and 0.25 and pos.x of 4 and 8,
// the summed pos.x is 3 + 2 = 5.
void BlendVertexSSE(const RwMatrix* pPalette, const RwUInt8* auBones, const RwReal* afWeights, RwInt32 iCount,
                    const RwV3d& p, const RwV3d* pN, RwReal afOutP[4], RwReal afOutN[4]) {
  const float* pfSlot = reinterpret_cast<const float*>(&pPalette[auBones[0]]);
  __m128 vW = _mm_set1_ps(afWeights[0]);
  __m128 vRight = _mm_mul_ps(vW, _mm_load_ps(pfSlot));
  __m128 vUp = _mm_mul_ps(vW, _mm_load_ps(pfSlot + 4));
  __m128 vAt = _mm_mul_ps(vW, _mm_load_ps(pfSlot + 8));
  __m128 vPos = _mm_mul_ps(vW, _mm_load_ps(pfSlot + 12));
  for (RwInt32 k = 1; k < iCount; ++k) {
    pfSlot = reinterpret_cast<const float*>(&pPalette[auBones[k]]);
    vW = _mm_set1_ps(afWeights[k]);
    vRight = _mm_add_ps(vRight, _mm_mul_ps(vW, _mm_load_ps(pfSlot)));
    vUp = _mm_add_ps(vUp, _mm_mul_ps(vW, _mm_load_ps(pfSlot + 4)));
    vAt = _mm_add_ps(vAt, _mm_mul_ps(vW, _mm_load_ps(pfSlot + 8)));
    vPos = _mm_add_ps(vPos, _mm_mul_ps(vW, _mm_load_ps(pfSlot + 12)));
  }
  // The position counts as a row vector with a fourth component of 1, so the pos row is added
  // unscaled. The normal below leaves that row out, since a translation must not move a direction.
  const __m128 vP = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(p.x), vRight), _mm_mul_ps(_mm_set1_ps(p.y), vUp)),
                               _mm_add_ps(_mm_mul_ps(_mm_set1_ps(p.z), vAt), vPos));
  _mm_storeu_ps(afOutP, vP);
  if (pN != nullptr) {
    const __m128 vN = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(pN->x), vRight), _mm_mul_ps(_mm_set1_ps(pN->y), vUp)),
                                 _mm_mul_ps(_mm_set1_ps(pN->z), vAt));
    _mm_storeu_ps(afOutN, vN);
  }
}

#else

// The same sums in scalar code where the processor has no SSE.
void BlendVertexSSE(const RwMatrix* pPalette, const RwUInt8* auBones, const RwReal* afWeights, RwInt32 iCount,
                    const RwV3d& p, const RwV3d* pN, RwReal afOutP[4], RwReal afOutN[4]) {
  // The sums start at zero, so every bone, the first included, goes through the loop.
  RwReal afSum[16] = {};
  for (RwInt32 k = 0; k < iCount; ++k) {
    RwReal afSlot[16];
    // The copy reads the matrix as 16 plain floats and needs no alignment.
    std::memcpy(afSlot, &pPalette[auBones[k]], sizeof(afSlot));
    for (RwInt32 j = 0; j < 16; ++j) {
      afSum[j] += afWeights[k] * afSlot[j];
    }
  }
  for (RwInt32 j = 0; j < 4; ++j) {
    afOutP[j] = p.x * afSum[j] + p.y * afSum[4 + j] + p.z * afSum[8 + j] + afSum[12 + j];
    if (pN != nullptr) {
      afOutN[j] = pN->x * afSum[j] + pN->y * afSum[4 + j] + pN->z * afSum[8 + j];
    }
  }
}

#endif

}  // namespace

void SkinBlendSSE(const RpSkin* pSkin, RwInt32 iNumVertices, const RwMatrix* pPalette, const RwV3d* pInPositions,
                  const RwV3d* pInNormals, const SkinBlendTarget* pTarget) {
  SkinBlendVertices(pSkin, iNumVertices, pPalette, pInPositions, pInNormals, pTarget, BlendVertexSSE);
}
