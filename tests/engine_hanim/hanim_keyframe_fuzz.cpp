// Fuzz target: the animation reader over a memory stream holding the input, with the
// standard key frames registered by the engine start. An animation that is accepted is
// played forward, backward and round its end on skeletons of one to three nodes, and
// written back.

#include <cstddef>
#include <cstdint>

#include "tests/engine_hanim/hanim_test_util.h"

namespace {

// Feeds arbitrary bytes to the animation reader and exercises whatever it accepts. The engine
// starts on the first input and stays up for the whole process, so each input must release what it
// creates. An accepted animation goes to HAnimKeyFrameFuzzPlay, then to the writer, and is
// destroyed last.
bool HAnimKeyFrameFuzzStartOnce() {
  static const bool s_bStarted = HAnimTestEngineStart(nullptr);
  return s_bStarted;
}

void HAnimKeyFrameFuzzPlay(RtAnimAnimation* pAnim) {
  for (RwInt32 iNodes = 1; iNodes <= 3; ++iNodes) {
    // A skeleton of iNodes nodes uses the first iNodes flags, so the loop must not go past three.
    const RwUInt32 auFlags[3] = {rpHANIMNODEPUSH, rpHANIMNODEPOP, 0};
    RpHAnimHierarchy* pHierarchy =
        RpHAnimHierarchyCreate(iNodes, auFlags, nullptr, 0, static_cast<RwInt32>(sizeof(RpHAnimStdKeyFrame)));
    if (pHierarchy == nullptr) {
      return;
    }
    RtAnimInterpolator* pInterp = pHierarchy->interpolator;
    // The animation may not suit this node count; then nothing is played and the skeleton is just
    // destroyed.
    if (RtAnimInterpolatorSetCurrentAnim(pInterp, pAnim)) {
      const RwReal fDuration = pAnim->fDuration;
      RpHAnimHierarchyUpdateMatrices(pHierarchy);
      // For a duration of 10 the time moves by 3.7, then 9 (past the end), then back 5. Later it
      // is set to -2.5 and moved on by 25, more than two full lengths.
      RtAnimInterpolatorAddAnimTime(pInterp, fDuration * 0.37f);
      RpHAnimHierarchyUpdateMatrices(pHierarchy);
      RtAnimInterpolatorAddAnimTime(pInterp, fDuration * 0.9f);
      RtAnimInterpolatorSubAnimTime(pInterp, fDuration * 0.5f);
      RpHAnimHierarchyUpdateMatrices(pHierarchy);
      RtAnimInterpolatorSetCurrentTime(pInterp, -fDuration * 0.25f);
      RtAnimInterpolatorAddAnimTime(pInterp, fDuration * 2.5f);
      RpHAnimHierarchyUpdateMatrices(pHierarchy);
    }
    RpHAnimHierarchyDestroy(pHierarchy);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  if (!HAnimKeyFrameFuzzStartOnce() || uSize > 1u << 20) {
    return 0;
  }
  // Gives the stream a valid address when the input is null; the size stays zero.
  static const uint8_t kEmpty[1] = {0};
  if (pData == nullptr) {
    pData = kEmpty;
    uSize = 0;
  }
  RwMemory sMemory = {const_cast<RwUInt8*>(pData), static_cast<RwUInt32>(uSize)};
  if (RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory)) {
    if (RwStreamFindChunk(pStream, rwID_ANIMANIMATION, nullptr, nullptr)) {
      if (RtAnimAnimation* pAnim = RtAnimAnimationStreamRead(pStream)) {
        HAnimKeyFrameFuzzPlay(pAnim);
        RwMemory sOut = {nullptr, 0};
        if (RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut)) {
          RpHAnimKeyFrameStreamWrite(pAnim, pOut);
          RwStreamClose(pOut, nullptr);
        }
        RtAnimAnimationDestroy(pAnim);
      }
    }
    RwStreamClose(pStream, nullptr);
  }
  // Takes the pending error, so a refused input does not leave it for the next one.
  RwError sError;
  RwErrorGet(&sError);
  return 0;
}
