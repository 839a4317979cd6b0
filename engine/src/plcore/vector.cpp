// Vectors and the table square roots. The game's physics results depend on the exact values
// these tables give, so they are built by one fixed construction and never replaced by a
// library square root.

#include <cmath>
#include <cstring>

#include "engine/src/plcore/plcore.h"

namespace {

// Computes vector lengths, normalised vectors and matrix transforms, taking reciprocal roots from
// a table indexed by bits of the float. Opening the module builds both root tables in a block
// inside the engine instance and installs the portable transforms, which can then be replaced. The
// open count decides whether lookups and transforms go through that block or fall back to direct
// computation and the portable code. Table entries are float bit patterns with part of the
// exponent removed, so they mean nothing until RwInvSqrt or its square root counterpart adds it
// back.
constexpr RwInt32 kTableEntries = 4096;
constexpr RwUInt32 kTableBytes = kTableEntries * sizeof(RwUInt32);  // 16 KB each

struct VectorModuleBlock {
  RwUInt32* pSqrtTable;
  RwUInt32* pInvSqrtTable;
  RwVectorMultFn pfnTransformPoints;
  RwVectorMultFn pfnTransformVectors;
};

// Set by a successful open. It is meaningful only while the open count is above zero, so callers
// test the count before using VectorBlock.
RwInt32 s_iVectorModuleOffset = -1;
RwInt32 s_iVectorModuleOpenCount = 0;

VectorModuleBlock* VectorBlock() {
  return static_cast<VectorModuleBlock*>(RwEngineGetModuleBlock(s_iVectorModuleOffset));
}

RwUInt32 FloatBits(float f) {
  RwUInt32 u;
  // Copying the bytes reads the bit pattern without breaking the aliasing rules, as a pointer cast
  // would.
  std::memcpy(&u, &f, sizeof(u));
  return u;
}

float BitsFloat(RwUInt32 u) {
  float f;
  std::memcpy(&f, &u, sizeof(f));
  return f;
}

// Entries 2048..4095 cover [1, 2), entries 0..2047 cover [2, 4): the index is the lowest
// exponent bit and the top 11 mantissa bits. The constants take the exponent back out of
// each root so that adding the halved input exponent restores it.
RwUInt32 SqrtEntry(RwInt32 iIndex) {
  const RwInt32 k = iIndex & 2047;
  const float fR1 = 1.0f + static_cast<float>(k) / 2048.0f;
  if (iIndex >= 2048) {
    // For 1.0 the index is 2048 and the root's bits are 0x3F800000, so the entry is 0x1FC00000.
    // Adding the input's halved exponent, also 0x1FC00000, gives 1.0 again.
    return FloatBits(static_cast<float>(std::sqrt(static_cast<double>(fR1)))) - 0x1FC00000u;
  }
  return FloatBits(static_cast<float>(std::sqrt(static_cast<double>(2.0f * fR1)))) - 0x20000000u;
}

// The two constants are swapped compared with SqrtEntry because RwInvSqrt adds half of the
// inverted exponent, which falls as the input grows.
RwUInt32 InvSqrtEntry(RwInt32 iIndex) {
  const RwInt32 k = iIndex & 2047;
  const float fR1 = 1.0f + static_cast<float>(k) / 2048.0f;
  if (iIndex >= 2048) {
    return FloatBits(static_cast<float>(1.0 / std::sqrt(static_cast<double>(fR1)))) - 0x20000000u;
  }
  return FloatBits(static_cast<float>(1.0 / std::sqrt(static_cast<double>(2.0f * fR1)))) - 0x1FC00000u;
}


RwUInt32 InvSqrtLookup(RwInt32 iIndex) {
  // Both paths return the same bits because the table is filled from InvSqrtEntry. The index must
  // lie in 0 to 4095; it isn't checked.
  return s_iVectorModuleOpenCount > 0 ? VectorBlock()->pInvSqrtTable[iIndex] : InvSqrtEntry(iIndex);
}

}  // namespace

// Before the vector module opens (or after it closes) the entries are computed on the spot:
// the same values, only slower.
const RwUInt32* g_puRwSqrtTable = nullptr;

RwUInt32 RwSqrtTableEntry(RwInt32 iIndex) { return SqrtEntry(iIndex); }

RwReal RwInvSqrt(RwReal fValue) {
  const RwUInt32 u = FloatBits(fValue);
  // Adds half an index step so the value rounds to the nearest entry. A carry out of the mantissa
  // moves into the exponent, which is why index and exponent must both come from uRounded.
  const RwUInt32 uRounded = u + 0x800u;
  const RwInt32 iIndex = static_cast<RwInt32>((uRounded & 0xFFFFFFu) >> 12);
  // For 4.0 the inverted exponent halves to 0x1F800000 and entry 2048 is 0x1F800000; their sum,
  // 0x3F000000, is 0.5.
  return BitsFloat(((~uRounded & 0x7F800000u) >> 1) + InvSqrtLookup(iIndex));
}

RwReal RwV3dLength(const RwV3d* pIn) { return RwSqrt(pIn->x * pIn->x + pIn->y * pIn->y + pIn->z * pIn->z); }

RwReal RwV2dLength(const RwV2d* pIn) { return RwSqrt(pIn->x * pIn->x + pIn->y * pIn->y); }

RwReal RwV3dNormalize(RwV3d* pOut, const RwV3d* pIn) {
  const RwReal fLength2 = pIn->x * pIn->x + pIn->y * pIn->y + pIn->z * pIn->z;
  // Written as a negated test so that a NaN length is also caught. Vectors so short that their
  // squares underflow to zero end up here too.
  if (!(fLength2 > 0.0f)) {
    RwErrorRaise(rwID_COREPLUGIN, E_RW_ZEROLENGTH);
    pOut->x = pOut->y = pOut->z = 0.0f;
    return 0.0f;
  }
  const RwReal fRecip = RwInvSqrt(fLength2);
  const RwReal fLength = RwSqrt(fLength2);
  // Each component is read before its own slot is written, so pOut and pIn may be the same vector.
  pOut->x = pIn->x * fRecip;
  pOut->y = pIn->y * fRecip;
  pOut->z = pIn->z * fRecip;
  return fLength;
}

RwReal RwV2dNormalize(RwV2d* pOut, const RwV2d* pIn) {
  const RwReal fLength2 = pIn->x * pIn->x + pIn->y * pIn->y;
  if (!(fLength2 > 0.0f)) {
    RwErrorRaise(rwID_COREPLUGIN, E_RW_ZEROLENGTH);
    pOut->x = pOut->y = 0.0f;
    return 0.0f;
  }
  const RwReal fRecip = RwInvSqrt(fLength2);
  const RwReal fLength = RwSqrt(fLength2);
  pOut->x = pIn->x * fRecip;
  pOut->y = pIn->y * fRecip;
  return fLength;
}

// Returns the reciprocal length, not the length, and raises no error. For a zero vector the table
// gives a large finite value, about 1.3e19, so the output stays zero.
RwReal RwV3dNormalizeFast(RwV3d* pOut, const RwV3d* pIn) {
  const RwReal fRecip = RwInvSqrt(pIn->x * pIn->x + pIn->y * pIn->y + pIn->z * pIn->z);
  pOut->x = pIn->x * fRecip;
  pOut->y = pIn->y * fRecip;
  pOut->z = pIn->z * fRecip;
  return fRecip;
}

const RwV3d* RwV3dTransformPointsPortable(RwV3d* pOut, const RwV3d* pIn, RwInt32 iCount, const RwMatrix* pM) {
  for (RwInt32 i = 0; i < iCount; ++i) {
    const RwV3d v = pIn[i];  // out may be in
    // The brackets fix the order of the float additions; regrouping them can change the last bits
    // of the result.
    pOut[i].x = ((v.x * pM->right.x + v.y * pM->up.x) + v.z * pM->at.x) + pM->pos.x;
    pOut[i].y = ((v.x * pM->right.y + v.y * pM->up.y) + v.z * pM->at.y) + pM->pos.y;
    pOut[i].z = ((v.x * pM->right.z + v.y * pM->up.z) + v.z * pM->at.z) + pM->pos.z;
  }
  return pOut;
}

// Leaves out pos, so directions are rotated and scaled but not moved.
const RwV3d* RwV3dTransformVectorsPortable(RwV3d* pOut, const RwV3d* pIn, RwInt32 iCount, const RwMatrix* pM) {
  for (RwInt32 i = 0; i < iCount; ++i) {
    const RwV3d v = pIn[i];
    pOut[i].x = (v.x * pM->right.x + v.y * pM->up.x) + v.z * pM->at.x;
    pOut[i].y = (v.x * pM->right.y + v.y * pM->up.y) + v.z * pM->at.y;
    pOut[i].z = (v.x * pM->right.z + v.y * pM->up.z) + v.z * pM->at.z;
  }
  return pOut;
}

RwV3d* RwV3dTransformPoints(RwV3d* pOut, const RwV3d* pIn, RwInt32 iCount, const RwMatrix* pMatrix) {
  // The function is looked up on each call, so a replacement takes effect at once.
  const RwVectorMultFn pfn = s_iVectorModuleOpenCount > 0 ? VectorBlock()->pfnTransformPoints : RwV3dTransformPointsPortable;
  pfn(pOut, pIn, iCount, pMatrix);
  return pOut;
}

RwV3d* RwV3dTransformVectors(RwV3d* pOut, const RwV3d* pIn, RwInt32 iCount, const RwMatrix* pMatrix) {
  const RwVectorMultFn pfn =
      s_iVectorModuleOpenCount > 0 ? VectorBlock()->pfnTransformVectors : RwV3dTransformVectorsPortable;
  pfn(pOut, pIn, iCount, pMatrix);
  return pOut;
}

// Works only while the module is open. A null argument restores the portable version for that
// slot, so passing two nulls undoes an earlier replacement.
RwBool RwV3dSetTransformFunctions(RwVectorMultFn pfnPoints, RwVectorMultFn pfnVectors) {
  if (s_iVectorModuleOpenCount <= 0) {
    return FALSE;
  }
  VectorBlock()->pfnTransformPoints = pfnPoints != nullptr ? pfnPoints : RwV3dTransformPointsPortable;
  VectorBlock()->pfnTransformVectors = pfnVectors != nullptr ? pfnVectors : RwV3dTransformVectorsPortable;
  return TRUE;
}

void* RwVectorModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  VectorModuleBlock* pBlock = reinterpret_cast<VectorModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  pBlock->pSqrtTable = static_cast<RwUInt32*>(RwMalloc(kTableBytes));
  if (pBlock->pSqrtTable == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, kTableBytes));
    return nullptr;
  }
  pBlock->pInvSqrtTable = static_cast<RwUInt32*>(RwMalloc(kTableBytes));
  if (pBlock->pInvSqrtTable == nullptr) {
    // The first table is released so that a failed open leaves nothing allocated. The offset,
    // count and published table are still untouched at this point.
    RwFree(pBlock->pSqrtTable);
    pBlock->pSqrtTable = nullptr;
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, kTableBytes));
    return nullptr;
  }
  for (RwInt32 i = 0; i < kTableEntries; ++i) {
    pBlock->pSqrtTable[i] = SqrtEntry(i);
    pBlock->pInvSqrtTable[i] = InvSqrtEntry(i);
  }
  pBlock->pfnTransformPoints = RwV3dTransformPointsPortable;
  pBlock->pfnTransformVectors = RwV3dTransformVectorsPortable;
  // Published only after the block is complete, because a count above zero sends lookups and
  // transforms to it.
  s_iVectorModuleOffset = iOffset;
  ++s_iVectorModuleOpenCount;
  g_puRwSqrtTable = pBlock->pSqrtTable;
  return pInstance;
}

void* RwVectorModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  VectorModuleBlock* pBlock = reinterpret_cast<VectorModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  --s_iVectorModuleOpenCount;
  // The published pointer is dropped before the table is freed, so it can't refer to released
  // memory. If another open remains and its table is the published one, the pointer stays.
  if (s_iVectorModuleOpenCount <= 0 || g_puRwSqrtTable == pBlock->pSqrtTable) {
    g_puRwSqrtTable = nullptr;
  }
  RwFree(pBlock->pSqrtTable);
  RwFree(pBlock->pInvSqrtTable);
  pBlock->pSqrtTable = nullptr;
  pBlock->pInvSqrtTable = nullptr;
  return pInstance;
}

// Open treats raw bytes at iOffset as this struct, so a larger struct would write past the space
// reserved for it.
static_assert(sizeof(VectorModuleBlock) <= rwVECTORMODULEBLOCKSIZE, "vector block outgrew its registration");
