/*
 * Provides a small key-frame scheme with one real value per key, and builds animation chunks in
 * memory for it. AnimTestSchemeInfo hands the callbacks to the animation toolkit, which calls them
 * while reading and playing. AnimTestChunk writes three words per key, time, value and previous
 * index, and AnimTestStreamRead reads them in that order, so the two must change together. The
 * interpolation counter is shared by all users and has to be reset before a count is taken.
 */
#include "tests/engine_tool_anim/anim_test_scheme.h"

#include <cmath>
#include <cstring>

#include "engine/src/rwcore.h"

namespace {

int s_iAnimTestInterpolateCalls = 0;

void AnimTestInterpolate(void* pOut, void* pIn1, void* pIn2, RwReal fTime) {
  ++s_iAnimTestInterpolateCalls;
  const AnimTestKeyFrame* pA = static_cast<const AnimTestKeyFrame*>(pIn1);
  const AnimTestKeyFrame* pB = static_cast<const AnimTestKeyFrame*>(pIn2);
  const RwReal fSpan = pB->sHeader.fTime - pA->sHeader.fTime;
  // With keys at times 1 and 3, time 1.5 gives 0.25, so values 10 and 20 blend to 12.5. Keys at
  // the same time give 0, the first key's value, instead of dividing by zero.
  const RwReal fAlpha = fSpan > 0.0f ? (fTime - pA->sHeader.fTime) / fSpan : 0.0f;
  static_cast<AnimTestInterpFrame*>(pOut)->fValue = pA->fValue + (pB->fValue - pA->fValue) * fAlpha;
}

RtAnimAnimation* AnimTestStreamRead(RwStream* pStream, RtAnimAnimation* pAnim) {
  AnimTestKeyFrame* pFrames = static_cast<AnimTestKeyFrame*>(pAnim->pFrames);
  for (RwInt32 i = 0; i < pAnim->iNumFrames; ++i) {
    RwReal afReals[2];
    RwInt32 iPrev = 0;
    if (RwStreamReadReal(pStream, afReals, sizeof(afReals)) == nullptr ||
        RwStreamReadInt32(pStream, &iPrev, sizeof(iPrev)) == nullptr) {
      return nullptr;
    }
    // A previous index must be -1 for none or name an earlier key. Links therefore point only to
    // frames already filled in and cannot form a loop. A time that is infinite or not a number is
    // refused as well.
    if (!std::isfinite(afReals[0]) || iPrev < -1 || iPrev >= i) {
      return nullptr;
    }
    pFrames[i].sHeader.fTime = afReals[0];
    pFrames[i].fValue = afReals[1];
    pFrames[i].sHeader.pPrevFrame = iPrev < 0 ? nullptr : &pFrames[iPrev];
  }
  return pAnim;
}

RwInt32 AnimTestStreamGetSize(RtAnimAnimation* pAnim) {
  return pAnim->iNumFrames * static_cast<RwInt32>(kAnimTestStreamKeyBytes);
}

void PutWord(std::vector<uint8_t>* pOut, uint32_t uWord) {
  for (int i = 0; i < 4; ++i) {
    // Lowest byte first whatever the host's order: 0x01020304 is stored as 04 03 02 01.
    pOut->push_back(static_cast<uint8_t>(uWord >> (8 * i)));
  }
}

void PutReal(std::vector<uint8_t>* pOut, float fValue) {
  uint32_t uWord;
  // Copies the bits of the value; a cast would convert it to a whole number.
  std::memcpy(&uWord, &fValue, sizeof(uWord));
  PutWord(pOut, uWord);
}

}  // namespace

RtAnimInterpolatorInfo AnimTestSchemeInfo(void) {
  RtAnimInterpolatorInfo sInfo = {};
  sInfo.iTypeID = kAnimTestSchemeID;
  sInfo.iKeyFrameSize = static_cast<RwInt32>(sizeof(AnimTestKeyFrame));
  sInfo.pfnInterpolate = AnimTestInterpolate;
  sInfo.pfnStreamRead = AnimTestStreamRead;
  sInfo.pfnStreamGetSize = AnimTestStreamGetSize;
  return sInfo;
}

int AnimTestInterpolateCalls(void) { return s_iAnimTestInterpolateCalls; }
void AnimTestResetInterpolateCalls(void) { s_iAnimTestInterpolateCalls = 0; }

// The frame count is written as given and not compared with the number of keys, so a chunk can
// announce more or fewer keys than it holds.
std::vector<uint8_t> AnimTestChunk(int32_t iVersion, int32_t iTypeID, int32_t iNumFrames, int32_t iFlags,
                                   float fDuration, const std::vector<AnimTestKey>& aKeys) {
  std::vector<uint8_t> aPayload;
  PutWord(&aPayload, static_cast<uint32_t>(iVersion));
  PutWord(&aPayload, static_cast<uint32_t>(iTypeID));
  PutWord(&aPayload, static_cast<uint32_t>(iNumFrames));
  PutWord(&aPayload, static_cast<uint32_t>(iFlags));
  PutReal(&aPayload, fDuration);
  for (const AnimTestKey& sKey : aKeys) {
    PutReal(&aPayload, sKey.fTime);
    PutReal(&aPayload, sKey.fValue);
    PutWord(&aPayload, static_cast<uint32_t>(sKey.iPrev));
  }
  // The payload is built first because the chunk header states its size. Two keys give 20 + 2 * 12
  // = 44 bytes, after a header of 12.
  std::vector<uint8_t> aChunk;
  PutWord(&aChunk, rwID_ANIMANIMATION);
  PutWord(&aChunk, static_cast<uint32_t>(aPayload.size()));
  PutWord(&aChunk, RwLibraryStampMake(rwLIBRARYVERSION, rwLIBRARYBUILD));
  aChunk.insert(aChunk.end(), aPayload.begin(), aPayload.end());
  return aChunk;
}

std::vector<uint8_t> AnimTestChunk(float fDuration, const std::vector<AnimTestKey>& aKeys) {
  return AnimTestChunk(rtANIMSTREAMCURRENTVERSION, kAnimTestSchemeID, static_cast<int32_t>(aKeys.size()), 0,
                       fDuration, aKeys);
}
