// RwMatrix: the 4x3 affine matrix with classification flags, the combine operations every
// matrix and frame operation takes, and the matrix chunk.

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/src/plcore/plcore.h"

// A copy of two settings for code that multiplies inline: whether the portable multiply is in use,
// and whether identity shortcuts are on. The starting values match kClosedDefaults;
// NoteMultiplyMode keeps them in step.
RwMatrixMultiplyMode g_sRwMatrixMultiplyMode = {TRUE, TRUE};

namespace {

// What a true identity carries: it is orthonormal as well. Also used as the mask that clears the
// whole classification.
constexpr RwUInt32 kIdentityFlags = rwMATRIXTYPEORTHONORMAL | rwMATRIXINTERNALIDENTITY;
constexpr RwReal kDegreesToRadians = 0.017453292f;
constexpr RwReal kRadiansToDegrees = 57.29578f;
constexpr RwUInt32 kChunkStructSize = sizeof(RwMatrixChunkInfo);  // 52

// The module's state inside the engine instance, at the offset given when the module opens. Being
// per instance, the settings start afresh with each open.
struct MatrixModuleBlock {
  RwFreeList* pFreeList;
  RwMatrixMultFn pfnMultiply;
  RwInt32 iOptimizations;
  RwMatrixTolerance sTolerance;
};
static_assert(sizeof(MatrixModuleBlock) <= rwMATRIXMODULEBLOCKSIZE, "matrix block outgrew its registration");

RwInt32 s_iMatrixModuleOffset = -1;
RwInt32 s_iMatrixModuleOpenCount = 0;
// Read only when the module opens, so a change affects the next open and not the list in use.
RwInt32 s_iMatrixBlockSize = 256;
RwInt32 s_iMatrixBlocksToPrealloc = 1;

// Used while the module is closed, so that matrix arithmetic works the same either way.
const MatrixModuleBlock kClosedDefaults = {nullptr, RwMatrixMultiplyPortable, rwMATRIXINTERNALIDENTITY,
                                           {0.01f, 0.01f, 0.01f}};

#if defined(__SSE2__)
// A matrix row as four lanes, the fourth 0. Read value by value: a row written just before
// as two stores would stall a single wide read.
__m128 RowLanes(const RwV3d& v) { return _mm_setr_ps(v.x, v.y, v.z, 0.0f); }

// Goes through a four-float buffer because a RwV3d has only three: storing all lanes straight to
// pOut would overwrite the field after it.
void StoreRow(RwV3d* pOut, __m128 m) {
  alignas(16) float af[4];
  _mm_store_ps(af, m);
  *pOut = {af[0], af[1], af[2]};
}

// Dst = A x B for a Dst that is neither A nor B.
void MultiplyRows(RwMatrix* pDst, const RwMatrix* pA, const RwMatrix* pB) {
  // Vectors are rows here, so each row of the product is that row of A weighted over the rows of
  // B: x * right + y * up + z * at.
  const __m128 mRight = RowLanes(pB->right);
  const __m128 mUp = RowLanes(pB->up);
  const __m128 mAt = RowLanes(pB->at);
  const auto Row = [&](const RwV3d& v) {
    const __m128 m = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(v.x), mRight), _mm_mul_ps(_mm_set1_ps(v.y), mUp));
    return _mm_add_ps(m, _mm_mul_ps(_mm_set1_ps(v.z), mAt));
  };
  StoreRow(&pDst->right, Row(pA->right));
  StoreRow(&pDst->up, Row(pA->up));
  StoreRow(&pDst->at, Row(pA->at));
  // The position is a point, so B's translation is added as well; the three axes are directions
  // and leave it out.
  StoreRow(&pDst->pos, _mm_add_ps(Row(pA->pos), RowLanes(pB->pos)));
}
#endif

MatrixModuleBlock* MatrixBlock() {
  return static_cast<MatrixModuleBlock*>(RwEngineGetModuleBlock(s_iMatrixModuleOffset));
}

// Gives readers valid settings whether or not the module is open. The setters go to MatrixBlock
// directly and refuse while closed, since the closed defaults are constant.
const MatrixModuleBlock* Settings() { return s_iMatrixModuleOpenCount > 0 ? MatrixBlock() : &kClosedDefaults; }

// The multiply mode read inline, from these settings.
void NoteMultiplyMode(const MatrixModuleBlock* pSettings) {
  g_sRwMatrixMultiplyMode = {pSettings->pfnMultiply == RwMatrixMultiplyPortable,
                             (pSettings->iOptimizations & rwMATRIXINTERNALIDENTITY) != 0};
}

// The combine functions call this before they touch the matrix, so a bad operation raises an error
// and leaves the matrix as it was.
RwBool CombineValid(RwInt32 iCombine) {
  if (iCombine == rwCOMBINEREPLACE || iCombine == rwCOMBINEPRECONCAT || iCombine == rwCOMBINEPOSTCONCAT) {
    return TRUE;
  }
  RwErrorRaise(0, RwErrorMakeCode(E_RW_BADPARAM, "Invalid combination type"));
  return FALSE;
}

// Applies R to M by the combine operation (already validated).
void Combine(RwMatrix* pMatrix, const RwMatrix* pR, RwInt32 iCombine) {
  // The product is built apart because pMatrix is also an operand. Preconcat computes R x M, so
  // with row vectors R acts first and then M; postconcat computes M x R, where R acts last.
  RwMatrix sTemp;
  if (iCombine == rwCOMBINEREPLACE) {
    *pMatrix = *pR;
  } else if (iCombine == rwCOMBINEPRECONCAT) {
    RwMatrixMultiply(&sTemp, pR, pMatrix);
    *pMatrix = sTemp;
  } else {
    RwMatrixMultiply(&sTemp, pMatrix, pR);
    *pMatrix = sTemp;
  }
}

// Reciprocal length by the table, 0 for a zero axis.
RwReal RecipLength(const RwV3d* pV) {
  const RwReal fLength2 = RwV3dDotProduct(pV, pV);
  // The test also turns a NaN length into 0. RwMatrixOrthoNormalize reads a result of 0 as an axis
  // with no usable direction.
  return fLength2 > 0.0f ? RwInvSqrt(fLength2) : 0.0f;
}

void Scale3(RwV3d* pV, RwReal f) {
  pV->x *= f;
  pV->y *= f;
  pV->z *= f;
}

// Lets a caller tell +0.0, whose bits are all zero, from -0.0, which has the sign bit set; a float
// comparison treats them as equal.
RwUInt32 RealBits(RwReal f) {
  RwUInt32 u;
  std::memcpy(&u, &f, sizeof(u));
  return u;
}

// The general inverse: cofactors over the determinant, a positive-zero determinant taken as
// 1 so that a singular matrix gives its adjugate instead of infinities.
void InvertGeneral(RwMatrix* pDst, const RwMatrix* pSrc) {
  const RwV3d& r = pSrc->right;
  const RwV3d& u = pSrc->up;
  const RwV3d& a = pSrc->at;
  // The cofactors are cross products laid out as columns: c00, c10, c20 are up x at, the next
  // column is at x right and the last is right x up. The determinant is then right dotted with the
  // first column.
  const RwReal c00 = u.y * a.z - u.z * a.y;
  const RwReal c01 = r.z * a.y - r.y * a.z;
  const RwReal c02 = r.y * u.z - r.z * u.y;
  const RwReal c10 = u.z * a.x - u.x * a.z;
  const RwReal c11 = r.x * a.z - r.z * a.x;
  const RwReal c12 = r.z * u.x - r.x * u.z;
  const RwReal c20 = u.x * a.y - u.y * a.x;
  const RwReal c21 = r.y * a.x - r.x * a.y;
  const RwReal c22 = r.x * u.y - r.y * u.x;
  RwReal fDet = r.x * c00 + r.y * c10 + r.z * c20;
  if (RealBits(fDet) == 0) {
    fDet = 1.0f;
  }
  const RwReal fRecip = 1.0f / fDet;
  // Built apart because r, u, a and p refer into pSrc, which may be the same matrix as pDst.
  RwMatrix sOut;
  std::memset(&sOut, 0, sizeof(sOut));
  sOut.right = {c00 * fRecip, c01 * fRecip, c02 * fRecip};
  sOut.up = {c10 * fRecip, c11 * fRecip, c12 * fRecip};
  sOut.at = {c20 * fRecip, c21 * fRecip, c22 * fRecip};
  const RwV3d& p = pSrc->pos;
  // The inverse translation is the old position sent through the inverse axes and negated. For a
  // uniform scale of 2 at position (4, 0, 0), the axes invert to 0.5 and the position becomes (-2,
  // 0, 0).
  sOut.pos.x = -((p.x * sOut.right.x + p.y * sOut.up.x) + p.z * sOut.at.x);
  sOut.pos.y = -((p.x * sOut.right.y + p.y * sOut.up.y) + p.z * sOut.at.y);
  sOut.pos.z = -((p.x * sOut.right.z + p.y * sOut.up.z) + p.z * sOut.at.z);
  // Nothing is claimed about the result, so later operations on it take the general paths.
  sOut.flags = 0;
  *pDst = sOut;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Module

RwBool RwMatrixSetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc) {
  // The values are not checked here. A block size of 0 or less makes the next RwMatrixModuleOpen
  // fail, when the free list refuses it.
  s_iMatrixBlockSize = iBlockSize;
  s_iMatrixBlocksToPrealloc = iNumBlocksToPrealloc;
  return TRUE;
}

void* RwMatrixModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  MatrixModuleBlock* pBlock = reinterpret_cast<MatrixModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  pBlock->pFreeList = RwFreeListCreateAndPreallocateSpace(static_cast<RwInt32>(sizeof(RwMatrix)), s_iMatrixBlockSize,
                                                          16, s_iMatrixBlocksToPrealloc, nullptr);
  // On failure neither the offset nor the open count has changed, so the module still counts as
  // closed and Settings keeps giving the defaults.
  if (pBlock->pFreeList == nullptr) {
    return nullptr;
  }
  // The same values as kClosedDefaults; keep the two in step so that arithmetic gives the same
  // results before and after opening.
  pBlock->pfnMultiply = RwMatrixMultiplyPortable;
  pBlock->iOptimizations = rwMATRIXINTERNALIDENTITY;
  pBlock->sTolerance = {0.01f, 0.01f, 0.01f};
  s_iMatrixModuleOffset = iOffset;
  ++s_iMatrixModuleOpenCount;
  NoteMultiplyMode(pBlock);
  return pInstance;
}

void* RwMatrixModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  MatrixModuleBlock* pBlock = reinterpret_cast<MatrixModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  --s_iMatrixModuleOpenCount;
  // With the module closed Settings falls back to the defaults, so the inline mode has to follow.
  if (s_iMatrixModuleOpenCount <= 0) {
    NoteMultiplyMode(&kClosedDefaults);
  }
  // Destroying the list releases its blocks, so matrices still held from RwMatrixCreate become
  // invalid here.
  if (pBlock->pFreeList != nullptr) {
    RwFreeListDestroy(pBlock->pFreeList);
    pBlock->pFreeList = nullptr;
  }
  return pInstance;
}

RwBool RwMatrixSetMultiplyFunction(RwMatrixMultFn pfnMultiply) {
  if (s_iMatrixModuleOpenCount <= 0) {
    return FALSE;
  }
  // Null brings back the portable multiply. A replacement has to fill only the rows and the
  // position; RwMatrixMultiply sets the flags after it returns.
  MatrixBlock()->pfnMultiply = pfnMultiply != nullptr ? pfnMultiply : RwMatrixMultiplyPortable;
  NoteMultiplyMode(MatrixBlock());
  return TRUE;
}

// Replaces the whole mask. Without rwMATRIXINTERNALIDENTITY, matrices flagged as identity go
// through the full multiply and inverse as well.
RwBool RwMatrixSetOptimizations(RwInt32 iMask) {
  if (s_iMatrixModuleOpenCount <= 0) {
    return FALSE;
  }
  MatrixBlock()->iOptimizations = iMask;
  NoteMultiplyMode(MatrixBlock());
  return TRUE;
}

// Works while the module is closed too, and then gives the default tolerances.
RwBool RwMatrixGetTolerance(RwMatrixTolerance* pTolerance) {
  *pTolerance = Settings()->sTolerance;
  return TRUE;
}

RwBool RwMatrixSetTolerance(const RwMatrixTolerance* pTolerance) {
  if (s_iMatrixModuleOpenCount <= 0) {
    return FALSE;
  }
  MatrixBlock()->sTolerance = *pTolerance;
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Creation and arithmetic

RwMatrix* RwMatrixSetIdentity(RwMatrix* pMatrix) {
  std::memset(pMatrix, 0, sizeof(*pMatrix));
  pMatrix->right.x = 1.0f;
  pMatrix->up.y = 1.0f;
  pMatrix->at.z = 1.0f;
  pMatrix->flags = kIdentityFlags;
  return pMatrix;
}

RwMatrix* RwMatrixCopy(RwMatrix* pDst, const RwMatrix* pSrc) {
  *pDst = *pSrc;
  return pDst;
}

// The new matrix starts as the identity and is returned with RwMatrixDestroy. A closed module
// gives null without raising an error; a failed allocation raises E_RW_NOMEM.
RwMatrix* RwMatrixCreate(void) {
  if (s_iMatrixModuleOpenCount <= 0) {
    return nullptr;
  }
  RwMatrix* pMatrix = static_cast<RwMatrix*>(RwFreeListAlloc(MatrixBlock()->pFreeList));
  if (pMatrix == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, sizeof(RwMatrix)));
    return nullptr;
  }
  return RwMatrixSetIdentity(pMatrix);
}

RwBool RwMatrixDestroy(RwMatrix* pMatrix) {
  if (s_iMatrixModuleOpenCount <= 0 || pMatrix == nullptr) {
    return FALSE;
  }
  RwFreeListFree(MatrixBlock()->pFreeList, pMatrix);
  return TRUE;
}

// Computes A x B for rows and position only and leaves pDst->flags alone, so call RwMatrixMultiply
// unless the flags are handled by the caller.
void RwMatrixMultiplyPortable(RwMatrix* pDst, const RwMatrix* pA, const RwMatrix* pB) {
#if defined(__SSE2__)
  // Four lanes at once, each lane the same products and sums in the same order as below, so
  // the results are the same bits. Only when the result overwrites neither operand: the
  // loop below reads B again after writing each row.
  if (pDst != pA && pDst != pB) {
    MultiplyRows(pDst, pA, pB);
    return;
  }
#endif
  const RwV3d* apRows[3] = {&pA->right, &pA->up, &pA->at};
  RwV3d* apOut[3] = {&pDst->right, &pDst->up, &pDst->at};
  for (int i = 0; i < 3; ++i) {
    // Copied because with pDst equal to pA, writing x would otherwise destroy a value that y and z
    // still need. The position is copied below for the same reason.
    const RwV3d v = *apRows[i];
    apOut[i]->x = (v.x * pB->right.x + v.y * pB->up.x) + v.z * pB->at.x;
    apOut[i]->y = (v.x * pB->right.y + v.y * pB->up.y) + v.z * pB->at.y;
    apOut[i]->z = (v.x * pB->right.z + v.y * pB->up.z) + v.z * pB->at.z;
  }
  const RwV3d p = pA->pos;
  pDst->pos.x = ((p.x * pB->right.x + p.y * pB->up.x) + p.z * pB->at.x) + pB->pos.x;
  pDst->pos.y = ((p.x * pB->right.y + p.y * pB->up.y) + p.z * pB->at.y) + pB->pos.y;
  pDst->pos.z = ((p.x * pB->right.z + p.y * pB->up.z) + p.z * pB->at.z) + pB->pos.z;
}

// When one operand is flagged as identity the other is copied, flags included. The flags are
// believed without looking at the values, so a matrix edited by hand needs RwMatrixUpdate before
// it comes here.
RwMatrix* RwMatrixMultiply(RwMatrix* pDst, const RwMatrix* pA, const RwMatrix* pB) {
  const MatrixModuleBlock* pSettings = Settings();
  if (pSettings->iOptimizations & rwMATRIXINTERNALIDENTITY) {
    if (pA->flags & rwMATRIXINTERNALIDENTITY) {
      *pDst = *pB;
      return pDst;
    }
    if (pB->flags & rwMATRIXINTERNALIDENTITY) {
      *pDst = *pA;
      return pDst;
    }
  }
  pSettings->pfnMultiply(pDst, pA, pB);
  // The product keeps a property only if both operands have it: two orthonormal matrices stay
  // orthonormal, while one plain scale with flags 0 clears everything.
  pDst->flags = pA->flags & pB->flags;
  return pDst;
}

RwMatrix* RwMatrixTransform(RwMatrix* pMatrix, const RwMatrix* pTransform, RwInt32 iCombine) {
  if (!CombineValid(iCombine)) {
    return nullptr;
  }
  Combine(pMatrix, pTransform, iCombine);
  return pMatrix;
}

// Builds the rotation about an axis through the origin from 1 - cos and sin. The axis must have
// unit length, because the result is marked orthonormal without a check.
RwMatrix* RwMatrixRotateOneMinusCosineSine(RwMatrix* pMatrix, const RwV3d* pUnitAxis, RwReal fOneMinusCosine,
                                           RwReal fSine, RwInt32 iCombine) {
  if (!CombineValid(iCombine)) {
    return nullptr;
  }
  const RwReal x = pUnitAxis->x;
  const RwReal y = pUnitAxis->y;
  const RwReal z = pUnitAxis->z;
  const RwReal c1 = fOneMinusCosine;
  const RwReal s = fSine;
  RwMatrix sR;
  std::memset(&sR, 0, sizeof(sR));
  // Check with axis (0, 0, 1) and 90 degrees, so c1 = 1 and s = 1: right becomes (0, 1, 0), up
  // (-1, 0, 0) and at (0, 0, 1). A positive angle thus turns x towards y.
  sR.right = {1.0f - (1.0f - x * x) * c1, x * y * c1 + z * s, z * x * c1 - y * s};
  sR.up = {x * y * c1 - z * s, 1.0f - (1.0f - y * y) * c1, y * z * c1 + x * s};
  sR.at = {z * x * c1 + y * s, y * z * c1 - x * s, 1.0f - (1.0f - z * z) * c1};
  sR.flags = rwMATRIXTYPEORTHONORMAL;
  Combine(pMatrix, &sR, iCombine);
  return pMatrix;
}

// The axis may have any length except zero, since its reciprocal length is taken without a zero
// test. The angle is in degrees.
RwMatrix* RwMatrixRotate(RwMatrix* pMatrix, const RwV3d* pAxis, RwReal fDegrees, RwInt32 iCombine) {
  if (!CombineValid(iCombine)) {
    return nullptr;
  }
  const RwReal fRadians = fDegrees * kDegreesToRadians;
  RwV3d sUnit = *pAxis;
  Scale3(&sUnit, RwInvSqrt(RwV3dDotProduct(pAxis, pAxis)));
  const RwReal fCos = static_cast<RwReal>(std::cos(static_cast<double>(fRadians)));
  const RwReal fSin = static_cast<RwReal>(std::sin(static_cast<double>(fRadians)));
  return RwMatrixRotateOneMinusCosineSine(pMatrix, &sUnit, 1.0f - fCos, fSin, iCombine);
}

RwMatrix* RwMatrixScale(RwMatrix* pMatrix, const RwV3d* pScale, RwInt32 iCombine) {
  if (!CombineValid(iCombine)) {
    return nullptr;
  }
  if (iCombine == rwCOMBINEREPLACE) {
    std::memset(pMatrix, 0, sizeof(*pMatrix));
    pMatrix->right.x = pScale->x;
    pMatrix->up.y = pScale->y;
    pMatrix->at.z = pScale->z;
    pMatrix->flags = 0;
    return pMatrix;
  }
  if (iCombine == rwCOMBINEPRECONCAT) {
    // Scaling first stretches the three axes and leaves the position where it is. With position
    // (10, 0, 0) and a scale of 2, preconcat keeps 10 and postconcat below gives 20.
    Scale3(&pMatrix->right, pScale->x);
    Scale3(&pMatrix->up, pScale->y);
    Scale3(&pMatrix->at, pScale->z);
  } else {
    RwV3d* apRows[4] = {&pMatrix->right, &pMatrix->up, &pMatrix->at, &pMatrix->pos};
    for (RwV3d* pRow : apRows) {
      pRow->x *= pScale->x;
      pRow->y *= pScale->y;
      pRow->z *= pScale->z;
    }
  }
  // Scaled axes are in general no longer of unit length or perpendicular, so all three properties
  // are dropped, even for a scale of 1.
  pMatrix->flags &= ~kIdentityFlags;
  return pMatrix;
}

RwMatrix* RwMatrixTranslate(RwMatrix* pMatrix, const RwV3d* pOffset, RwInt32 iCombine) {
  if (!CombineValid(iCombine)) {
    return nullptr;
  }
  if (iCombine == rwCOMBINEREPLACE) {
    RwMatrixSetIdentity(pMatrix);
    pMatrix->pos = *pOffset;
  } else if (iCombine == rwCOMBINEPRECONCAT) {
    const RwV3d& t = *pOffset;
    // Translating first means the offset is measured along the matrix's own axes. If right is (0,
    // 1, 0), an offset of (5, 0, 0) moves the position by (0, 5, 0); postconcat below adds (5, 0,
    // 0) as given.
    pMatrix->pos.x += (t.x * pMatrix->right.x + t.y * pMatrix->up.x) + t.z * pMatrix->at.x;
    pMatrix->pos.y += (t.x * pMatrix->right.y + t.y * pMatrix->up.y) + t.z * pMatrix->at.y;
    pMatrix->pos.z += (t.x * pMatrix->right.z + t.y * pMatrix->up.z) + t.z * pMatrix->at.z;
  } else {
    pMatrix->pos.x += pOffset->x;
    pMatrix->pos.y += pOffset->y;
    pMatrix->pos.z += pOffset->z;
  }
  // A translation leaves the axes alone, so an orthonormal matrix stays so. Only the identity flag
  // must go, or multiplies would skip the new offset.
  pMatrix->flags &= ~static_cast<RwUInt32>(rwMATRIXINTERNALIDENTITY);
  return pMatrix;
}

RwMatrix* RwMatrixInvert(RwMatrix* pDst, const RwMatrix* pSrc) {
  if ((Settings()->iOptimizations & rwMATRIXINTERNALIDENTITY) && (pSrc->flags & rwMATRIXINTERNALIDENTITY)) {
    *pDst = *pSrc;
    return pDst;
  }
  // Both bits must be set for this path. The inverse of an orthonormal matrix is its transpose,
  // which saves the cofactors and the division, but it is right only if the flags match the
  // values.
  if ((pSrc->flags & rwMATRIXTYPEORTHONORMAL) == rwMATRIXTYPEORTHONORMAL) {
    const RwMatrix s = *pSrc;  // dst may be src
    std::memset(pDst, 0, sizeof(*pDst));
    pDst->right = {s.right.x, s.up.x, s.at.x};
    pDst->up = {s.right.y, s.up.y, s.at.y};
    pDst->at = {s.right.z, s.up.z, s.at.z};
    // Each component is the old position measured along one old axis, negated. With position (4,
    // 0, 0), right (0, 1, 0) and up (-1, 0, 0), the new position is (0, 4, 0).
    pDst->pos.x = -RwV3dDotProduct(&s.pos, &s.right);
    pDst->pos.y = -RwV3dDotProduct(&s.pos, &s.up);
    pDst->pos.z = -RwV3dDotProduct(&s.pos, &s.at);
    pDst->flags = rwMATRIXTYPEORTHONORMAL;
    return pDst;
  }
  InvertGeneral(pDst, pSrc);
  return pDst;
}

// Makes the axes unit length and mutually perpendicular, and leaves the position as it is. It
// works on a copy, so pDst may be pSrc.
RwMatrix* RwMatrixOrthoNormalize(RwMatrix* pDst, const RwMatrix* pSrc) {
  RwMatrix m = *pSrc;
  const RwReal fRecipRight = RecipLength(&m.right);
  const RwReal fRecipUp = RecipLength(&m.up);
  const RwReal fRecipAt = RecipLength(&m.at);
  Scale3(&m.right, fRecipRight);
  Scale3(&m.up, fRecipUp);
  Scale3(&m.at, fRecipAt);

  // Keep the axis pair that is already closest to perpendicular; rebuild the third axis from
  // it, then straighten the second member of the pair.
  RwV3d* pFirst;   // rebuilt first
  RwV3d* pKept;
  RwV3d* pSecond;  // rebuilt second
  // An axis with no direction is the one to rebuild, whatever the angle between the others. The
  // three pointers follow the cycle right, up, at in each case, which makes both cross products
  // below come out right-handed.
  if (!(fRecipRight > 0.0f)) {
    pFirst = &m.right, pKept = &m.up, pSecond = &m.at;
  } else if (!(fRecipUp > 0.0f)) {
    pFirst = &m.up, pKept = &m.at, pSecond = &m.right;
  } else if (!(fRecipAt > 0.0f)) {
    pFirst = &m.at, pKept = &m.right, pSecond = &m.up;
  } else {
    const RwReal fUpAt = std::fabs(RwV3dDotProduct(&m.up, &m.at));
    const RwReal fAtRight = std::fabs(RwV3dDotProduct(&m.at, &m.right));
    const RwReal fRightUp = std::fabs(RwV3dDotProduct(&m.right, &m.up));
    // The axis rebuilt is the one opposite the pair with the smallest dot product. Ties go to the
    // later test, so for axes that are already perpendicular the at axis is rebuilt.
    pFirst = &m.right, pKept = &m.up, pSecond = &m.at;
    RwReal fBest = fUpAt;
    if (fAtRight <= fBest) {
      fBest = fAtRight;
      pFirst = &m.up, pKept = &m.at, pSecond = &m.right;
    }
    if (fRightUp <= fBest) {
      pFirst = &m.at, pKept = &m.right, pSecond = &m.up;
    }
  }
  // Since both rebuilt axes come from cross products, a mirrored input comes out right-handed. If
  // the kept pair is parallel the product is zero and RecipLength leaves it zero.
  RwV3dCrossProduct(pFirst, pKept, pSecond);
  Scale3(pFirst, RecipLength(pFirst));
  RwV3dCrossProduct(pSecond, pFirst, pKept);
  Scale3(pSecond, RecipLength(pSecond));

  // The identity flag is dropped without comparing values; RwMatrixOptimize can set it again.
  m.flags = (m.flags | rwMATRIXTYPEORTHONORMAL) & ~static_cast<RwUInt32>(rwMATRIXINTERNALIDENTITY);
  *pDst = m;
  return pDst;
}

// Works out the flags from the values, each as a sum of squared errors against a limit. A null
// pTolerance uses the module's setting.
RwMatrix* RwMatrixOptimize(RwMatrix* pMatrix, const RwMatrixTolerance* pTolerance) {
  const RwMatrixTolerance& tol = pTolerance != nullptr ? *pTolerance : Settings()->sTolerance;
  const RwV3d* apAxes[3] = {&pMatrix->right, &pMatrix->up, &pMatrix->at};
  RwReal fNormal = 0.0f;
  for (const RwV3d* pAxis : apAxes) {
    // The error is in the squared length. One axis of length 1.04 gives 1.0816 - 1 = 0.0816,
    // squared about 0.0067, which passes the default 0.01; length 1.1 gives 0.21, squared 0.0441,
    // which does not.
    const RwReal fDiff = RwV3dDotProduct(pAxis, pAxis) - 1.0f;
    fNormal += fDiff * fDiff;
  }
  const RwReal fUpAt = RwV3dDotProduct(&pMatrix->up, &pMatrix->at);
  const RwReal fAtRight = RwV3dDotProduct(&pMatrix->at, &pMatrix->right);
  const RwReal fUpRight = RwV3dDotProduct(&pMatrix->up, &pMatrix->right);
  const RwReal fOrthogonal = fUpAt * fUpAt + fAtRight * fAtRight + fUpRight * fUpRight;
  const RwV3d dr = {pMatrix->right.x - 1.0f, pMatrix->right.y, pMatrix->right.z};
  const RwV3d du = {pMatrix->up.x, pMatrix->up.y - 1.0f, pMatrix->up.z};
  const RwV3d da = {pMatrix->at.x, pMatrix->at.y, pMatrix->at.z - 1.0f};
  // The position counts too. With identity axes, an offset of 0.05 adds 0.0025 and still counts as
  // identity under the default 0.01, while 0.2 adds 0.04 and does not.
  const RwReal fIdentity = RwV3dDotProduct(&dr, &dr) + RwV3dDotProduct(&du, &du) + RwV3dDotProduct(&da, &da) +
                           RwV3dDotProduct(&pMatrix->pos, &pMatrix->pos);
  // Old classification bits go first, so a property the matrix has lost does not linger. Other
  // flag bits are kept.
  RwUInt32 uFlags = pMatrix->flags & ~kIdentityFlags;
  const RwBool bNormal = fNormal <= tol.fNormal;
  const RwBool bOrthogonal = fOrthogonal <= tol.fOrthogonal;
  if (bNormal) {
    uFlags |= rwMATRIXTYPENORMAL;
  }
  if (bOrthogonal) {
    uFlags |= rwMATRIXTYPEORTHOGONAL;
  }
  if (bNormal && bOrthogonal && fIdentity <= tol.fIdentity) {
    uFlags |= rwMATRIXINTERNALIDENTITY;
  }
  pMatrix->flags = uFlags;
  return pMatrix;
}

// Call this after writing matrix fields directly. With the classification cleared, multiply and
// invert stop taking shortcuts based on the old values.
RwMatrix* RwMatrixUpdate(RwMatrix* pMatrix) {
  pMatrix->flags &= ~kIdentityFlags;
  return pMatrix;
}

// The triple product right . (up x at), the signed volume the axes span: negative for a mirrored
// matrix, 0 when they lie in one plane. Flags and position play no part.
RwReal RwMatrixDeterminant(const RwMatrix* pMatrix) {
  RwV3d sCross;
  RwV3dCrossProduct(&sCross, &pMatrix->up, &pMatrix->at);
  return RwV3dDotProduct(&pMatrix->right, &sCross);
}

const RwMatrix* RwMatrixQueryRotate(const RwMatrix* pMatrix, RwV3d* pUnitAxis, RwReal* pfAngle, RwV3d* pCenter) {
  const RwMatrix& m = *pMatrix;
  // For a rotation by angle A the diagonal sums to 1 + 2 cos A, so t is 2 cos A. The skew part v
  // below is the axis times 2 sin A, so its length is the matching sine term.
  const RwReal t = m.right.x + m.up.y + m.at.z - 1.0f;
  RwV3d v = {m.up.z - m.at.y, m.at.x - m.right.z, m.right.y - m.up.x};
  const RwReal l = RwV3dLength(&v);
  RwV3d sAxis = {0.0f, 0.0f, 0.0f};
  if (l > 0.0f) {
    sAxis = {v.x / l, v.y / l, v.z / l};
  }
  // The shared factor 2 cancels. For 90 degrees about z, t is 0 and l is 2, which gives 90. As l
  // is not negative, the angle lies between 0 and 180 and the axis carries the direction of turn.
  const RwReal fAngle = static_cast<RwReal>(std::atan2(static_cast<double>(l), static_cast<double>(t))) * kRadiansToDegrees;
  // l is small near 0 degrees as well as near 180; the sign of t separates them, about 2 against
  // about -2. With no rotation at all the axis stays (0, 0, 0).
  if (l <= 0.01f && t <= 0.0f) {
    // Near a half turn the skew part vanishes; the axis comes from the largest diagonal.
    if (m.right.x > m.up.y && m.right.x > m.at.z) {
      // At a half turn the matrix is twice the axis's outer product minus the identity, so this
      // row is the axis times 4 * axis.x. A half turn about x gives (4, 0, 0), scaled to (1, 0, 0)
      // below. The largest diagonal is chosen so that this factor is not near zero.
      sAxis = {2.0f * (m.right.x + 1.0f), m.up.x + m.right.y, m.at.x + m.right.z};
    } else if (m.up.y > m.at.z) {
      sAxis = {m.up.x + m.right.y, 2.0f * (m.up.y + 1.0f), m.at.y + m.up.z};
    } else {
      sAxis = {m.at.x + m.right.z, m.at.y + m.up.z, 2.0f * (m.at.z + 1.0f)};
    }
    Scale3(&sAxis, RwInvSqrt(RwV3dDotProduct(&sAxis, &sAxis)));
  }
  if (pUnitAxis != nullptr) {
    *pUnitAxis = sAxis;
  }
  if (pfAngle != nullptr) {
    *pfAngle = fAngle;
  }
  if (pCenter != nullptr) {
    RwMatrix sMinus;
    std::memset(&sMinus, 0, sizeof(sMinus));
    sMinus.right = {1.0f - m.right.x, -m.right.y, -m.right.z};
    sMinus.up = {-m.up.x, 1.0f - m.up.y, -m.up.z};
    sMinus.at = {-m.at.x, -m.at.y, 1.0f - m.at.z};
    RwMatrix sInverse;
    InvertGeneral(&sInverse, &sMinus);
    RwV3dTransformVectors(pCenter, &m.pos, 1, &sInverse);
  }
  return pMatrix;
}

// ---------------------------------------------------------------------------------------
// Matrix chunk: {0x0D, 64} holding a struct chunk {0x01, 52}: right, up, at, pos, type.

RwUInt32 RwMatrixStreamGetSize(const RwMatrix* pMatrix) {
  // The size of the matrix chunk's body: the inner struct header of 12 bytes plus 52 of data, 64
  // in all. The matrix chunk's own header is not counted.
  return static_cast<RwUInt32>(sizeof(RwChunkHeader)) + kChunkStructSize;
}

const RwMatrix* RwMatrixStreamWrite(const RwMatrix* pMatrix, RwStream* pStream) {
  RwMatrix sCopy = *pMatrix;
  if ((sCopy.flags & rwMATRIXTYPEORTHONORMAL) == rwMATRIXTYPEORTHONORMAL) {
    // Removes drift gathered over many multiplies before the values are stored. Only the copy is
    // straightened; the caller's matrix is unchanged.
    RwMatrixOrthoNormalize(&sCopy, &sCopy);
  }
  RwMatrixChunkInfo sInfo;
  sInfo.right = sCopy.right;
  sInfo.up = sCopy.up;
  sInfo.at = sCopy.at;
  sInfo.pos = sCopy.pos;
  sInfo.iType = static_cast<RwInt32>(pMatrix->flags & rwMATRIXTYPEMASK);
  // Only the four vectors are reals; the type after them is an integer and is left out. The byte
  // order of all 52 bytes is settled afterwards, and reading undoes the two steps in reverse.
  RwMemRealToFloat32(&sInfo, sizeof(RwV3d) * 4);
  RwMemLittleEndian32(&sInfo, sizeof(sInfo));
  if (RwStreamWriteChunkHeader(pStream, rwID_MATRIX, static_cast<RwInt32>(RwMatrixStreamGetSize(pMatrix)),
                               rwLIBRARYVERSION, rwLIBRARYBUILD) == nullptr ||
      RwStreamWriteChunkHeader(pStream, rwID_STRUCT, static_cast<RwInt32>(kChunkStructSize), rwLIBRARYVERSION,
                               rwLIBRARYBUILD) == nullptr ||
      RwStreamWrite(pStream, &sInfo, sizeof(sInfo)) == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_WRITE));
    return nullptr;
  }
  return pMatrix;
}

// Expects the stream to be past the matrix chunk's own header, which is not read here. Both
// outputs are optional and are written only after the whole struct has been read.
RwStream* RwMatrixChunkInfoRead(RwStream* pStream, RwMatrixChunkInfo* pInfo, RwInt32* piBytesRead) {
  RwUInt32 uLength = 0;
  if (!RwStreamFindChunk(pStream, rwID_STRUCT, &uLength, nullptr)) {
    return nullptr;
  }
  RwMatrixChunkInfo sInfo;
  if (uLength < kChunkStructSize || RwStreamRead(pStream, &sInfo, kChunkStructSize) != kChunkStructSize) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
    return nullptr;
  }
  // A longer struct is accepted and its extra bytes are skipped, so the stream ends up after the
  // chunk. A length of 60 skips 8 bytes and reports 60 + 12 = 72 bytes read.
  if (uLength > kChunkStructSize && RwStreamSkip(pStream, uLength - kChunkStructSize) == nullptr) {
    return nullptr;
  }
  RwMemNative32(&sInfo, sizeof(sInfo));
  RwMemFloat32ToReal(&sInfo, sizeof(RwV3d) * 4);
  if (pInfo != nullptr) {
    *pInfo = sInfo;
  }
  if (piBytesRead != nullptr) {
    *piBytesRead = static_cast<RwInt32>(uLength > INT32_MAX - sizeof(RwChunkHeader) ? INT32_MAX
                                                                                     : uLength + sizeof(RwChunkHeader));
  }
  return pStream;
}

RwMatrix* RwMatrixStreamRead(RwStream* pStream, RwMatrix* pMatrix) {
  RwMatrixChunkInfo sInfo;
  if (RwMatrixChunkInfoRead(pStream, &sInfo, nullptr) == nullptr) {
    return nullptr;
  }
  // With a null pMatrix a new one is created, which the caller then owns. This waits until the
  // data has been read, so a bad stream leaves nothing to release.
  RwMatrix* pOut = pMatrix != nullptr ? pMatrix : RwMatrixCreate();
  if (pOut == nullptr) {
    return nullptr;
  }
  pOut->right = sInfo.right;
  pOut->up = sInfo.up;
  pOut->at = sInfo.at;
  pOut->pos = sInfo.pos;
  pOut->pad1 = pOut->pad2 = pOut->pad3 = 0;
  pOut->flags = static_cast<RwUInt32>(sInfo.iType) & rwMATRIXTYPEMASK;
  // RwMatrixInvert will transpose a matrix flagged orthonormal, so the stored axes are
  // straightened to live up to the flag.
  if (pOut->flags == rwMATRIXTYPEORTHONORMAL) {
    RwMatrixOrthoNormalize(pOut, pOut);
  }
  return pOut;
}
