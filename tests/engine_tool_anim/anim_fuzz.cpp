// Fuzz target: the animation reader over a memory stream holding the input, with the tests'
// key-frame scheme; whatever it accepts is then played forward, backward and round its end.

#include <cstddef>
#include <cstdint>

#include "engine/src/rwcore.h"
#include "engine/tool/anim/anim.h"
#include "tests/engine_tool_anim/anim_test_scheme.h"

namespace {

// Starts the engine on the first input and leaves it running for the later ones. The flag is set
// only once the scheme is registered.
bool AnimFuzzStartOnce() {
  static bool s_bStarted = false;
  if (!s_bStarted) {
    RwEngineOpenParams sParams = {nullptr};
    // The animation toolkit is initialized after the engine's own initialization and before the
    // engine is opened.
    if (!RwEngineInit(nullptr, 0, 0) || !RtAnimInitialize() || !RwEngineOpen(&sParams) || !RwEngineStart()) {
      return false;
    }
    const RtAnimInterpolatorInfo sInfo = AnimTestSchemeInfo();
    s_bStarted = RtAnimRegisterInterpolationScheme(&sInfo);
  }
  return s_bStarted;
}

void AnimFuzzPlay(RtAnimAnimation* pAnim) {
  // Tries one, two and three nodes, since the input decides how many an animation suits; a refused
  // animation just skips playback.
  for (RwInt32 iNodes = 1; iNodes <= 3; ++iNodes) {
    RtAnimInterpolator* pInterp = RtAnimInterpolatorCreate(iNodes, sizeof(AnimTestKeyFrame));
    if (pInterp == nullptr) {
      return;
    }
    if (RtAnimInterpolatorSetCurrentAnim(pInterp, pAnim)) {
      const RwReal fDuration = pAnim->fDuration;
      // The first two steps add up to 1.27 durations, past the end. Later calls go backward, set a
      // negative time and jump 2.5 durations at once.
      RtAnimInterpolatorAddAnimTime(pInterp, fDuration * 0.37f);
      RtAnimInterpolatorAddAnimTime(pInterp, fDuration * 0.9f);
      RtAnimInterpolatorSubAnimTime(pInterp, fDuration * 0.5f);
      RtAnimInterpolatorSetCurrentTime(pInterp, -fDuration * 0.25f);
      RtAnimInterpolatorAddAnimTime(pInterp, fDuration * 2.5f);
    }
    RtAnimInterpolatorDestroy(pInterp);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  if (!AnimFuzzStartOnce() || uSize > 1u << 20) {
    return 0;
  }
  static const uint8_t kEmpty[1] = {0};
  // An empty input may come with a null pointer, so the stream is given a real address and size 0.
  if (pData == nullptr) {
    pData = kEmpty;
    uSize = 0;
  }
  // The stream is opened for reading only, hence the cast. The size fits 32 bits because of the
  // limit above.
  RwMemory sMemory = {const_cast<RwUInt8*>(pData), static_cast<RwUInt32>(uSize)};
  if (RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory)) {
    if (RwStreamFindChunk(pStream, rwID_ANIMANIMATION, nullptr, nullptr)) {
      if (RtAnimAnimation* pAnim = RtAnimAnimationStreamRead(pStream)) {
        AnimFuzzPlay(pAnim);
        RtAnimAnimationDestroy(pAnim);
      }
    }
    RwStreamClose(pStream, nullptr);
  }
  RwError sError;
  RwErrorGet(&sError);
  return 0;
}
