// Fuzz target: the input is the payload of a frame's 0x11E sub-chunk, read inside a frame
// list of one frame. A hierarchy that is accepted is updated in both modes, copied with its
// frame and written back.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tests/engine_hanim/hanim_test_util.h"

namespace {

bool HAnimFrameFuzzStartOnce() {
  static const bool s_bStarted = HAnimTestEngineStart(nullptr);
  return s_bStarted;
}

void HAnimFrameFuzzExercise(RwFrame* pFrame) {
  RpHAnimHierarchy* pHierarchy = RpHAnimFrameGetHierarchy(pFrame);
  if (pHierarchy == nullptr) {
    return;
  }
  RtAnimInterpolator* pInterp = pHierarchy->interpolator;
  if (pInterp != nullptr) {
    std::memset(RtAnimInterpolatorGetInterpFrame(pInterp, 0), 0,
                static_cast<size_t>(pInterp->iNumNodes) * static_cast<size_t>(pInterp->iMaxKeyFrameSize));
    RtAnimInterpolatorSetKeyFrameCallBacks(pInterp, rpHANIMSTDKEYFRAMETYPEID);
  }
  pHierarchy->nodes[0].frame = pFrame;
  RpHAnimHierarchyUpdateMatrices(pHierarchy);
  pHierarchy->flags ^= rpHANIMNOMATRICES;
  if (pHierarchy->matrices != nullptr || (pHierarchy->flags & rpHANIMNOMATRICES) != 0) {
    RpHAnimHierarchyUpdateMatrices(pHierarchy);
  }
  pHierarchy->flags ^= rpHANIMNOMATRICES;
  pHierarchy->nodes[0].frame = nullptr;
  RwFrameSyncDirty();
  if (RwFrame* pClone = RwFrameCloneHierarchy(pFrame)) {
    RwFrameDestroyHierarchy(pClone);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  if (!HAnimFrameFuzzStartOnce() || uSize > 1u << 16) {
    return 0;
  }
  static const uint8_t kEmpty[1] = {0};
  RwFrameList sList = {nullptr, 0};
  if (HAnimTestReadFrameList(HAnimTestFrameListChunk(pData != nullptr ? pData : kEmpty, uSize), &sList)) {
    HAnimFrameFuzzExercise(sList.ppFrames[0]);
    HAnimTestWriteFrameList(&sList);
    HAnimTestDestroyFrameList(&sList);
  }
  RwError sError;
  RwErrorGet(&sError);
  return 0;
}
