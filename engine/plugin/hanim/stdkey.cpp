// Standard key frames: the interpolation scheme every skeletal animation of the game plays
// through. Apply, blend and interpolate run for every node of every animated player every
// frame, so they stay in single precision, take their sines from a short polynomial (the
// angle between two key frames on one side of the sphere never exceeds a quarter turn, so
// no range reduction is needed) and skip the trigonometry altogether for close rotations.

#include <cmath>
#include <cstring>

#include "engine/os/os.h"
#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/hanim/hanim_local.h"

namespace {

// From this cosine up the rotations are close enough for straight linear weights (and the
// spherical weights would divide by a sine near 0).
constexpr RwReal kLinearFromCosine = 0.999f;

// The odd sine kernel's coefficients.
constexpr RwReal kSin1 = -0.16666667f;
constexpr RwReal kSin2 = 8.3333338e-3f;
constexpr RwReal kSin3 = -1.9841270e-4f;
constexpr RwReal kSin4 = 2.7557314e-6f;
constexpr RwReal kSin5 = -2.5050760e-8f;
constexpr RwReal kSin6 = 1.5896910e-10f;

// Rotation and translation: where a stored key frame and an interpolated frame agree.
struct KeyData {
  RtQuat rotation;
  RwV3d translation;
};
static_assert(offsetof(RpHAnimStdKeyFrame, translation) - offsetof(RpHAnimStdKeyFrame, rotation) ==
                  offsetof(KeyData, translation),
              "key data layout");

KeyData* Data(void* pFrame) {
  return reinterpret_cast<KeyData*>(static_cast<RwUInt8*>(pFrame) + offsetof(RpHAnimStdKeyFrame, rotation));
}

RwReal PolySin(RwReal x) {
  const RwReal x2 = x * x;
  return x + x * x2 * (kSin1 + x2 * (kSin2 + x2 * (kSin3 + x2 * (kSin4 + x2 * (kSin5 + x2 * kSin6)))));
}

RwReal QuatDot(const RtQuat& a, const RtQuat& b) {
  return a.imag.x * b.imag.x + a.imag.y * b.imag.y + a.imag.z * b.imag.z + a.real * b.real;
}

// a x b: b's rotation first, then a's.
RtQuat QuatMultiply(const RtQuat& a, const RtQuat& b) {
  RtQuat r;
  RwV3dCrossProduct(&r.imag, &a.imag, &b.imag);
  r.imag.x += a.real * b.imag.x + b.real * a.imag.x;
  r.imag.y += a.real * b.imag.y + b.real * a.imag.y;
  r.imag.z += a.real * b.imag.z + b.real * a.imag.z;
  r.real = a.real * b.real - RwV3dDotProduct(&a.imag, &b.imag);
  return r;
}

// Blend and interpolate alike: u from a (0) to b (1). b's rotation is turned to a's side of
// the sphere in place, so the next pair that shares b needs no flip.
void Slerp(KeyData* pOut, const KeyData* pA, KeyData* pB, RwReal u) {
  pOut->translation.x = pA->translation.x + (pB->translation.x - pA->translation.x) * u;
  pOut->translation.y = pA->translation.y + (pB->translation.y - pA->translation.y) * u;
  pOut->translation.z = pA->translation.z + (pB->translation.z - pA->translation.z) * u;
  RwReal c = QuatDot(pA->rotation, pB->rotation);
  if (c < 0.0f) {
    pB->rotation.imag.x = -pB->rotation.imag.x;
    pB->rotation.imag.y = -pB->rotation.imag.y;
    pB->rotation.imag.z = -pB->rotation.imag.z;
    pB->rotation.real = -pB->rotation.real;
    c = -c;
  }
  RwReal wa = 1.0f - u;
  RwReal wb = u;
  if (c < kLinearFromCosine) {
    const RwReal fTheta = std::acos(c);
    const RwReal fRecipSin = 1.0f / PolySin(fTheta);
    wa = PolySin((1.0f - u) * fTheta) * fRecipSin;
    wb = PolySin(u * fTheta) * fRecipSin;
  }
  pOut->rotation.imag.x = wa * pA->rotation.imag.x + wb * pB->rotation.imag.x;
  pOut->rotation.imag.y = wa * pA->rotation.imag.y + wb * pB->rotation.imag.y;
  pOut->rotation.imag.z = wa * pA->rotation.imag.z + wb * pB->rotation.imag.z;
  pOut->rotation.real = wa * pA->rotation.real + wb * pB->rotation.real;
}

}  // namespace

const RtAnimInterpolatorInfo RpHAnimStdKeyFrameScheme = {
    rpHANIMSTDKEYFRAMETYPEID,
    static_cast<RwInt32>(sizeof(RpHAnimStdKeyFrame)),
    RpHAnimKeyFrameApply,
    RpHAnimKeyFrameBlend,
    RpHAnimKeyFrameInterpolate,
    RpHAnimKeyFrameAdd,
    RpHAnimKeyFrameMulRecip,
    RpHAnimKeyFrameStreamRead,
    RpHAnimKeyFrameStreamWrite,
    RpHAnimKeyFrameStreamGetSize,
};

void RpHAnimKeyFrameApply(void* pMatrix, void* pInterpFrame) {
  const KeyData* pKey = Data(pInterpFrame);
  HAnimMatrixFromKey(static_cast<RwMatrix*>(pMatrix), &pKey->rotation, &pKey->translation);
}

void RpHAnimKeyFrameBlend(void* pOut, void* pIn1, void* pIn2, RwReal fAlpha) {
  Slerp(Data(pOut), Data(pIn1), Data(pIn2), fAlpha);
}

void RpHAnimKeyFrameInterpolate(void* pOut, void* pIn1, void* pIn2, RwReal fTime) {
  const RpHAnimStdKeyFrame* pA = static_cast<const RpHAnimStdKeyFrame*>(pIn1);
  const RpHAnimStdKeyFrame* pB = static_cast<const RpHAnimStdKeyFrame*>(pIn2);
  // Two keys at one time have no span to divide: the earlier one holds.
  const RwReal fSpan = pB->time - pA->time;
  const RwReal u = fSpan != 0.0f ? (fTime - pA->time) / fSpan : 0.0f;
  Slerp(Data(pOut), Data(pIn1), Data(pIn2), u);
}

void RpHAnimKeyFrameAdd(void* pOut, void* pIn1, void* pIn2) {
  KeyData* pResult = Data(pOut);
  const KeyData* pA = Data(pIn1);
  const KeyData* pB = Data(pIn2);
  pResult->rotation = QuatMultiply(pA->rotation, pB->rotation);
  pResult->translation.x = pA->translation.x + pB->translation.x;
  pResult->translation.y = pA->translation.y + pB->translation.y;
  pResult->translation.z = pA->translation.z + pB->translation.z;
}

void RpHAnimKeyFrameMulRecip(void* pFrame, void* pStart) {
  KeyData* pKey = Data(pFrame);
  const KeyData* pRef = Data(pStart);
  const RwReal n = QuatDot(pRef->rotation, pRef->rotation);
  // A reference without a rotation (zero length) has no inverse: the rotation is kept.
  if (n > 0.0f) {
    const RtQuat sInverse = {{-pRef->rotation.imag.x / n, -pRef->rotation.imag.y / n, -pRef->rotation.imag.z / n},
                             pRef->rotation.real / n};
    pKey->rotation = QuatMultiply(sInverse, pKey->rotation);
  }
  pKey->translation.x -= pRef->translation.x;
  pKey->translation.y -= pRef->translation.y;
  pKey->translation.z -= pRef->translation.z;
}

RtAnimAnimation* RpHAnimKeyFrameStreamRead(RwStream* pStream, RtAnimAnimation* pAnimation) {
  RpHAnimStdKeyFrame* pFrames = static_cast<RpHAnimStdKeyFrame*>(pAnimation->pFrames);
  const RwInt32 iNumFrames = pAnimation->iNumFrames;
  // The key frames are read a block at a time: a stream read per key frame cost more than
  // converting it (the game reads some hundred thousand of them at start-up).
  constexpr RwInt32 kBlockFrames = 64;
  RwUInt8 aucBlock[kBlockFrames * rpHANIMSTDKEYFRAMESTREAMSIZE];
  for (RwInt32 iFirst = 0; iFirst < iNumFrames; iFirst += kBlockFrames) {
    const RwInt32 iCount = iNumFrames - iFirst < kBlockFrames ? iNumFrames - iFirst : kBlockFrames;
    const RwUInt32 uBytes = static_cast<RwUInt32>(iCount * rpHANIMSTDKEYFRAMESTREAMSIZE);
    const RwUInt32 uRead = RwStreamRead(pStream, aucBlock, uBytes);
    if (uRead != uBytes) {
      RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
      RwOsLogError("RpHAnimKeyFrameStreamRead: the stream ends in key frame %d of %d",
                   iFirst + static_cast<RwInt32>(uRead / rpHANIMSTDKEYFRAMESTREAMSIZE), iNumFrames);
      return nullptr;
    }
    for (RwInt32 j = 0; j < iCount; ++j) {
      const RwInt32 i = iFirst + j;
      const RwUInt8* pucKey = aucBlock + j * rpHANIMSTDKEYFRAMESTREAMSIZE;
      RwReal afReals[8];
      RwInt32 iPrevOffset = 0;
      std::memcpy(afReals, pucKey, sizeof(afReals));
      std::memcpy(&iPrevOffset, pucKey + sizeof(afReals), sizeof(iPrevOffset));
      RwMemNative32(afReals, sizeof(afReals));
      RwMemFloat32ToReal(afReals, sizeof(afReals));
      RwMemNative32(&iPrevOffset, sizeof(iPrevOffset));
      // Every offset must name a key frame of the array: the same node's earlier one, or the
      // key frame itself for a node's first (which has none). A later one cannot precede it,
      // and stepping backwards through a loop of them would never end.
      if (iPrevOffset < 0 || iPrevOffset % rpHANIMSTDKEYFRAMESTREAMSIZE != 0 ||
          iPrevOffset / rpHANIMSTDKEYFRAMESTREAMSIZE > i) {
        RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
        RwOsLogError("RpHAnimKeyFrameStreamRead: key frame %d names offset %d, no earlier key frame of %d", i,
                     iPrevOffset, iNumFrames);
        return nullptr;
      }
      const RwInt32 iPrev = iPrevOffset / rpHANIMSTDKEYFRAMESTREAMSIZE;
      RpHAnimStdKeyFrame* pKey = &pFrames[i];
      pKey->prev = iPrev == i ? nullptr : &pFrames[iPrev];
      pKey->time = afReals[0];
      pKey->rotation = {{afReals[1], afReals[2], afReals[3]}, afReals[4]};
      pKey->translation = {afReals[5], afReals[6], afReals[7]};
    }
  }
  return pAnimation;
}

RwBool RpHAnimKeyFrameStreamWrite(RtAnimAnimation* pAnimation, RwStream* pStream) {
  const RpHAnimStdKeyFrame* pFrames = static_cast<const RpHAnimStdKeyFrame*>(pAnimation->pFrames);
  for (RwInt32 i = 0; i < pAnimation->iNumFrames; ++i) {
    const RpHAnimStdKeyFrame* pKey = &pFrames[i];
    const RwReal afReals[8] = {pKey->time,          pKey->rotation.imag.x, pKey->rotation.imag.y,
                               pKey->rotation.imag.z, pKey->rotation.real, pKey->translation.x,
                               pKey->translation.y, pKey->translation.z};
    // A node's first key frame names itself, so that every offset in a file is a key frame.
    const RwInt32 iPrev = pKey->prev != nullptr ? static_cast<RwInt32>(pKey->prev - pFrames) : i;
    const RwInt32 iPrevOffset = iPrev * rpHANIMSTDKEYFRAMESTREAMSIZE;
    if (RwStreamWriteReal(pStream, afReals, sizeof(afReals)) == nullptr ||
        RwStreamWriteInt32(pStream, &iPrevOffset, sizeof(iPrevOffset)) == nullptr) {
      return FALSE;
    }
  }
  return TRUE;
}

RwInt32 RpHAnimKeyFrameStreamGetSize(RtAnimAnimation* pAnimation) {
  return pAnimation->iNumFrames * rpHANIMSTDKEYFRAMESTREAMSIZE;
}
