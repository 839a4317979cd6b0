// Key-frame playback. Forward playback never searches the key-frame array: the next key
// frame is one pointer that only moves forward, and the node it belongs to is found through
// its predecessor, searching round the nodes from the one found last. Going backwards steps
// each node's pair back through the predecessors and leaves the forward bookkeeping to the
// next forward step.

#include "engine/tool/anim/anim.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/src/rwcore.h"
#include "engine/os/os.h"

namespace {

// Bytes of the animation chunk's own fields, before the scheme's key frames.
constexpr RwUInt32 kAnimChunkHeaderBytes = 20;
// A stream whose end is not known: the key-frame count is checked only against the
// allocation's size.
constexpr uint64_t kUnknownPayload = ~static_cast<uint64_t>(0);
// Largest key-frame array an animation may take.
constexpr uint64_t kMaxFrameBytes = 0x7FFFFFFFu;

struct AnimToolkit {
  RtAnimInterpolatorInfo asSchemes[rtANIMMAXSCHEMES];
  RwInt32 iNumSchemes;
  RwFreeList* pAnimFreeList;
};

AnimToolkit s_sAnim = {};

void* AnimOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  s_sAnim.pAnimFreeList = RwFreeListCreateAndPreallocateSpace(static_cast<RwInt32>(sizeof(RtAnimAnimation)),
                                                              rtANIMFREELISTBLOCKSIZE, 0, rtANIMFREELISTPREALLOC,
                                                              nullptr);
  if (s_sAnim.pAnimFreeList == nullptr) {
    return nullptr;
  }
  s_sAnim.iNumSchemes = 0;
  return pInstance;
}

void* AnimClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  s_sAnim.iNumSchemes = 0;
  if (s_sAnim.pAnimFreeList != nullptr) {
    RwFreeListDestroy(s_sAnim.pAnimFreeList);
    s_sAnim.pAnimFreeList = nullptr;
  }
  return pInstance;
}

RtAnimKeyFrameHeader* KeyFrame(void* pFrame) { return static_cast<RtAnimKeyFrameHeader*>(pFrame); }
RtAnimInterpFrameHeader* InterpFrame(RtAnimInterpolator* pInterp, RwInt32 i) {
  return static_cast<RtAnimInterpFrameHeader*>(RtAnimInterpolatorGetInterpFrame(pInterp, i));
}

void* FramesEnd(const RtAnimAnimation* pAnim) { return RtAnimAnimationGetKeyFrame(pAnim, pAnim->iNumFrames); }

void* NextEntry(const RtAnimAnimation* pAnim, void* pFrame) {
  return static_cast<RwUInt8*>(pFrame) + pAnim->pInterpInfo->iKeyFrameSize;
}

// Starts the current animation again at time 0 (it was accepted when it was set).
void Restart(RtAnimInterpolator* pInterp) { RtAnimInterpolatorSetCurrentAnim(pInterp, pInterp->pCurrentAnim); }

// Takes every key frame whose predecessor's time has been reached, then interpolates each
// node at the current time.
void PlayForward(RtAnimInterpolator* pInterp) {
  RtAnimAnimation* pAnim = pInterp->pCurrentAnim;
  if (pInterp->pNextFrame == nullptr) {
    const RwReal fTime = pInterp->fCurrentTime;
    Restart(pInterp);
    pInterp->fCurrentTime = fTime;
  }
  void* const pEnd = FramesEnd(pAnim);
  const RwInt32 iNumNodes = pInterp->iNumNodes;
  RwInt32 iNode = 0;
  while (pInterp->pNextFrame < pEnd) {
    void* pPrev = KeyFrame(pInterp->pNextFrame)->pPrevFrame;
    if (pPrev != nullptr && KeyFrame(pPrev)->fTime > pInterp->fCurrentTime) {
      break;
    }
    RwInt32 iFound = -1;
    for (RwInt32 iTried = 0; pPrev != nullptr && iTried < iNumNodes; ++iTried) {
      const RwInt32 iCandidate = (iNode + iTried) % iNumNodes;
      if (InterpFrame(pInterp, iCandidate)->pKeyFrame2 == pPrev) {
        iFound = iCandidate;
        break;
      }
    }
    if (iFound < 0) {
      // A key frame out of order: no node is waiting for it. Searching on could not end
      // well, so this pass plays the frames it has, and the next loop starts afresh.
      RwOsLogError("Error : (RtAnimInterpolatorAddAnimTime) : key frame %ld follows no node's current key frame\n",
                   static_cast<long>((static_cast<RwUInt8*>(pInterp->pNextFrame) - static_cast<RwUInt8*>(pAnim->pFrames)) /
                                     pAnim->pInterpInfo->iKeyFrameSize));
      pInterp->pNextFrame = pEnd;
      break;
    }
    RtAnimInterpFrameHeader* pPair = InterpFrame(pInterp, iFound);
    pPair->pKeyFrame1 = pPrev;
    pPair->pKeyFrame2 = pInterp->pNextFrame;
    pInterp->pNextFrame = NextEntry(pAnim, pInterp->pNextFrame);
    iNode = iFound;
  }
  for (RwInt32 i = 0; i < iNumNodes; ++i) {
    RtAnimInterpFrameHeader* pPair = InterpFrame(pInterp, i);
    if (pInterp->pfnInterpolate != nullptr) {
      pInterp->pfnInterpolate(pPair, pPair->pKeyFrame1, pPair->pKeyFrame2, pInterp->fCurrentTime);
    }
  }
}

// The time callback first; a callback that answers NULL is removed (unless it set another).
void CallDueCallBacks(RtAnimInterpolator* pInterp, bool bTimeDue, bool bLoopDue) {
  if (bTimeDue && pInterp->pfnTimeCallBack != nullptr) {
    const RtAnimCallBack pfnCalled = pInterp->pfnTimeCallBack;
    if (pfnCalled(pInterp, pInterp->pTimeCallBackData) == nullptr && pInterp->pfnTimeCallBack == pfnCalled) {
      RtAnimInterpolatorSetAnimCallBack(pInterp, nullptr, -1.0f, nullptr);
    }
  }
  if (bLoopDue && pInterp->pfnLoopCallBack != nullptr) {
    const RtAnimCallBack pfnCalled = pInterp->pfnLoopCallBack;
    if (pfnCalled(pInterp, pInterp->pLoopCallBackData) == nullptr && pInterp->pfnLoopCallBack == pfnCalled) {
      RtAnimInterpolatorSetAnimLoopCallBack(pInterp, nullptr, nullptr);
    }
  }
}

bool Playable(const RtAnimInterpolator* pInterp) { return pInterp != nullptr && pInterp->pCurrentAnim != nullptr; }

// What a step of fSeconds in either direction comes to: a failure without an animation,
// nothing for a time that is not a positive finite number; else the times it starts from.
enum class StepCheck { kFail, kNothing, kGo };
struct TimeStep {
  RwReal fDuration;
  RwReal fStart;
  RwReal fCallBackTime;
};
StepCheck BeginStep(const RtAnimInterpolator* pInterp, RwReal fSeconds, TimeStep* pStep) {
  if (!Playable(pInterp)) {
    return StepCheck::kFail;
  }
  if (!(fSeconds > 0.0f) || !std::isfinite(fSeconds)) {
    return StepCheck::kNothing;
  }
  *pStep = TimeStep{pInterp->pCurrentAnim->fDuration, pInterp->fCurrentTime, pInterp->fTimeCallBackTime};
  return StepCheck::kGo;
}

// t reduced into (0, duration] as subtracting the duration until t is no longer above it
// would, in one step.
RwReal WrapDown(RwReal fTime, RwReal fDuration) {
  RwReal fWrapped = std::fmod(fTime, fDuration);
  return fWrapped > 0.0f ? fWrapped : fDuration;
}

// t raised into [0, duration] as adding the duration until t is not negative would.
RwReal WrapUp(RwReal fTime, RwReal fDuration) {
  RwReal fWrapped = std::fmod(fTime, fDuration);
  if (fWrapped < 0.0f) {
    fWrapped += fDuration;
  }
  return fWrapped;
}

// The per-key size the stream format gives, as the scheme reports it.
uint64_t StreamKeyFrameBytes(RtAnimInterpolatorInfo* pInfo) {
  if (pInfo->pfnStreamGetSize != nullptr) {
    RtAnimAnimation sOne = {pInfo, 1, 0, 1.0f, nullptr};
    const RwInt32 iBytes = pInfo->pfnStreamGetSize(&sOne);
    if (iBytes > 0) {
      return static_cast<uint64_t>(iBytes);
    }
  }
  return static_cast<uint64_t>(pInfo->iKeyFrameSize);
}

// uPayload: bytes of the chunk after the 20 bytes of its own fields, or kUnknownPayload.
RtAnimAnimation* AnimStreamRead(RwStream* pStream, uint64_t uPayload) {
  RwInt32 iVersion = 0;
  if (RwStreamReadInt32(pStream, &iVersion, sizeof(iVersion)) == nullptr) {
    RwOsLogError("Error : (RtAnimAnimationStreamRead) : the stream ends before the animation\n");
    return nullptr;
  }
  if (iVersion != rtANIMSTREAMCURRENTVERSION) {
    RwOsLogError("Error : (RtAnimAnimationStreamRead) : animation version 0x%x is not read\n",
                 static_cast<unsigned>(iVersion));
    return nullptr;
  }
  RwInt32 aiFields[3] = {0, 0, 0};  // scheme id, key-frame count, flags
  RwReal fDuration = 0.0f;
  if (RwStreamReadInt32(pStream, aiFields, sizeof(aiFields)) == nullptr ||
      RwStreamReadReal(pStream, &fDuration, sizeof(fDuration)) == nullptr) {
    RwOsLogError("Error : (RtAnimAnimationStreamRead) : the stream ends inside the animation's header\n");
    return nullptr;
  }
  RtAnimInterpolatorInfo* pInfo = RtAnimGetInterpolatorInfo(aiFields[0]);
  if (pInfo == nullptr) {
    RwErrorRaise(rwID_ANIMPLUGIN, E_RT_ANIM_NOSCHEME);
    RwOsLogError("Error : (RtAnimAnimationStreamRead) : no interpolation scheme has key-frame type %d\n", aiFields[0]);
    return nullptr;
  }
  const RwInt32 iNumFrames = aiFields[1];
  const uint64_t uFrameBytes = static_cast<uint64_t>(iNumFrames > 0 ? iNumFrames : 0) * pInfo->iKeyFrameSize;
  if (iNumFrames <= 0 || uFrameBytes > kMaxFrameBytes ||
      (uPayload != kUnknownPayload && static_cast<uint64_t>(iNumFrames) * StreamKeyFrameBytes(pInfo) > uPayload)) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
    RwOsLogError("Error : (RtAnimAnimationStreamRead) : %d key frames do not fit the animation chunk\n", iNumFrames);
    return nullptr;
  }
  // Playback adds the duration to wrap: 0 would never get there, a NaN never compares.
  if (!(fDuration > 0.0f) || !std::isfinite(fDuration)) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
    RwOsLogError("Error : (RtAnimAnimationStreamRead) : duration %g is not a positive time\n",
                 static_cast<double>(fDuration));
    return nullptr;
  }
  RtAnimAnimation* pAnim = static_cast<RtAnimAnimation*>(RwFreeListAlloc(s_sAnim.pAnimFreeList));
  if (pAnim == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, sizeof(RtAnimAnimation)));
    return nullptr;
  }
  pAnim->pInterpInfo = pInfo;
  pAnim->iNumFrames = iNumFrames;
  pAnim->iFlags = aiFields[2];
  pAnim->fDuration = fDuration;
  pAnim->pFrames = RwMalloc(static_cast<size_t>(uFrameBytes));
  if (pAnim->pFrames == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uFrameBytes));
    RwOsLogError("Error : (RtAnimAnimationStreamRead) : no memory for %d key frames\n", iNumFrames);
    RwFreeListFree(s_sAnim.pAnimFreeList, pAnim);
    return nullptr;
  }
  // Key frames the scheme could not read are not an animation to play.
  if (pInfo->pfnStreamRead == nullptr || pInfo->pfnStreamRead(pStream, pAnim) == nullptr) {
    RwOsLogError("Error : (RtAnimAnimationStreamRead) : the key frames of type %d could not be read\n", pInfo->iTypeID);
    RtAnimAnimationDestroy(pAnim);
    return nullptr;
  }
  return pAnim;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Toolkit and schemes

RwBool RtAnimInitialize(void) { return RwEngineRegisterPlugin(0, rwID_ANIMPLUGIN, AnimOpen, AnimClose) >= 0; }

RwBool RtAnimRegisterInterpolationScheme(const RtAnimInterpolatorInfo* pInfo) {
  if (pInfo == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NULLP));
    return FALSE;
  }
  if (s_sAnim.iNumSchemes >= rtANIMMAXSCHEMES) {
    RwErrorRaise(rwID_ANIMPLUGIN, E_RT_ANIM_SCHEMESFULL);
    return FALSE;
  }
  if (RtAnimGetInterpolatorInfo(pInfo->iTypeID) != nullptr) {
    RwErrorRaise(rwID_ANIMPLUGIN, E_RT_ANIM_SCHEMEEXISTS);
    return FALSE;
  }
  // Every key frame begins with the toolkit's header; a smaller size could not hold it.
  if (pInfo->iKeyFrameSize < static_cast<RwInt32>(sizeof(RtAnimKeyFrameHeader))) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_BADPARAM));
    return FALSE;
  }
  s_sAnim.asSchemes[s_sAnim.iNumSchemes++] = *pInfo;
  return TRUE;
}

RtAnimInterpolatorInfo* RtAnimGetInterpolatorInfo(RwInt32 iTypeID) {
  for (RwInt32 i = 0; i < s_sAnim.iNumSchemes; ++i) {
    if (s_sAnim.asSchemes[i].iTypeID == iTypeID) {
      return &s_sAnim.asSchemes[i];
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Animations

RtAnimAnimation* RtAnimAnimationStreamRead(RwStream* pStream) {
  if (pStream == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NULLP));
    return nullptr;
  }
  RwUInt32 uLeft = 0;
  uint64_t uPayload = kUnknownPayload;
  if (RwStreamBytesLeft(pStream, &uLeft)) {
    uPayload = uLeft >= kAnimChunkHeaderBytes ? uLeft - kAnimChunkHeaderBytes : 0;
  }
  return AnimStreamRead(pStream, uPayload);
}

RtAnimAnimation* RtAnimAnimationRead(const RwChar* pszName) {
  if (pszName == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NULLP));
    return nullptr;
  }
  RwStream* pStream = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, pszName);
  if (pStream == nullptr) {
    RwOsLogError("Error : (RtAnimAnimationRead) : cannot open %s\n", pszName);
    return nullptr;
  }
  RtAnimAnimation* pAnim = nullptr;
  RwUInt32 uLength = 0;
  if (RwStreamFindChunk(pStream, rwID_ANIMANIMATION, &uLength, nullptr)) {
    // The chunk states its length; the file may end sooner.
    RwUInt32 uLeft = 0;
    if (RwStreamBytesLeft(pStream, &uLeft) && uLeft < uLength) {
      uLength = uLeft;
    }
    pAnim = AnimStreamRead(pStream, uLength >= kAnimChunkHeaderBytes ? uLength - kAnimChunkHeaderBytes : 0);
  } else {
    RwOsLogError("Error : (RtAnimAnimationRead) : %s holds no animation\n", pszName);
  }
  RwStreamClose(pStream, nullptr);
  return pAnim;
}

RtAnimAnimation* RtAnimAnimationDestroy(RtAnimAnimation* pAnimation) {
  if (pAnimation == nullptr) {
    return nullptr;
  }
  if (pAnimation->pFrames != nullptr) {
    RwFree(pAnimation->pFrames);
    pAnimation->pFrames = nullptr;
  }
  RwFreeListFree(s_sAnim.pAnimFreeList, pAnimation);
  return pAnimation;
}

// ---------------------------------------------------------------------------------------
// Interpolators

RtAnimInterpolator* RtAnimInterpolatorCreate(RwInt32 iNumNodes, RwInt32 iMaxKeyFrameSize) {
  if (iNumNodes <= 0 || iMaxKeyFrameSize < static_cast<RwInt32>(sizeof(RtAnimKeyFrameHeader))) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_BADPARAM));
    return nullptr;
  }
  const size_t uSize = sizeof(RtAnimInterpolator) + static_cast<size_t>(iNumNodes) * static_cast<size_t>(iMaxKeyFrameSize);
  RtAnimInterpolator* pInterp = static_cast<RtAnimInterpolator*>(RwMalloc(uSize));
  if (pInterp == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uSize));
    return nullptr;
  }
  std::memset(pInterp, 0, sizeof(RtAnimInterpolator));
  pInterp->iNumNodes = iNumNodes;
  pInterp->iMaxKeyFrameSize = iMaxKeyFrameSize;
  pInterp->iCurrentKeyFrameSize = iMaxKeyFrameSize;
  pInterp->fTimeCallBackTime = -1.0f;
  pInterp->pSelf = pInterp;
  return pInterp;
}

void RtAnimInterpolatorDestroy(void* pInterp) {
  if (pInterp != nullptr) {
    RwFree(pInterp);
  }
}

RwBool RtAnimInterpolatorSetCurrentAnim(RtAnimInterpolator* pInterp, RtAnimAnimation* pAnimation) {
  return RtAnimInterpolatorSetCurrentAnimNodes(pInterp, pAnimation, 0, pInterp != nullptr ? pInterp->iNumNodes : 0);
}

RwBool RtAnimInterpolatorSetCurrentAnimNodes(RtAnimInterpolator* pInterp, RtAnimAnimation* pAnimation, RwInt32 iFirst,
                                             RwInt32 iLast) {
  if (pInterp == nullptr || pAnimation == nullptr || pAnimation->pFrames == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NULLP));
    return FALSE;
  }
  RtAnimInterpolatorInfo* pInfo = pAnimation->pInterpInfo;
  // Fewer than two key frames a node, or larger frames than the interpolator has room
  // for, would take the pairs and copies below past their arrays.
  if (pInfo->iKeyFrameSize > pInterp->iMaxKeyFrameSize ||
      static_cast<int64_t>(pAnimation->iNumFrames) < 2 * static_cast<int64_t>(pInterp->iNumNodes)) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_BADPARAM));
    return FALSE;
  }
  pInterp->pCurrentAnim = pAnimation;
  pInterp->fCurrentTime = 0.0f;
  pInterp->iCurrentKeyFrameSize = pInfo->iKeyFrameSize;
  pInterp->pfnApply = pInfo->pfnApply;
  pInterp->pfnBlend = pInfo->pfnBlend;
  pInterp->pfnInterpolate = pInfo->pfnInterpolate;
  pInterp->pfnAdd = pInfo->pfnAdd;
  const RwInt32 iNumNodes = pInterp->iNumNodes;
  const RwInt32 iFrom = iFirst > 0 ? iFirst : 0;
  const RwInt32 iTo = iLast < iNumNodes ? iLast : iNumNodes;
  pInterp->pNextFrame = RtAnimAnimationGetKeyFrame(pAnimation, 2 * iNumNodes);
  if (iFrom >= iTo) {
    return TRUE;
  }
  // Strides read once: the stores below could otherwise be taken to change them.
  const size_t uSlot = static_cast<size_t>(pInterp->iCurrentKeyFrameSize);
  const size_t uKey = static_cast<size_t>(pInfo->iKeyFrameSize);
  RwUInt8* pSlot = static_cast<RwUInt8*>(RtAnimInterpolatorGetInterpFrame(pInterp, iFrom));
  RwUInt8* pKey = static_cast<RwUInt8*>(pAnimation->pFrames) + static_cast<size_t>(iFrom) * uKey;
  const size_t uSecond = static_cast<size_t>(iNumNodes) * uKey;
  constexpr size_t uHeader = sizeof(RtAnimInterpFrameHeader);
  if (uKey == uSlot && uKey == uHeader + 32) {
    // Frames of 32 bytes of scheme data (the standard key frame's): each node's data in two
    // fixed moves and its header written, rather than a copy of the whole run whose headers
    // are then written over. The same bytes.
    for (RwInt32 i = iFrom; i < iTo; ++i, pSlot += uSlot, pKey += uKey) {
      std::memcpy(pSlot + uHeader, pKey + uHeader, 16);
      std::memcpy(pSlot + uHeader + 16, pKey + uHeader + 16, 16);
      RtAnimInterpFrameHeader* pPair = reinterpret_cast<RtAnimInterpFrameHeader*>(pSlot);
      pPair->pKeyFrame1 = pKey;
      pPair->pKeyFrame2 = pKey + uSecond;
    }
    return TRUE;
  }
  std::memcpy(pSlot, pKey, static_cast<size_t>(iTo - iFrom) * uKey);
  for (RwInt32 i = iFrom; i < iTo; ++i, pSlot += uSlot, pKey += uKey) {
    RtAnimInterpFrameHeader* pPair = reinterpret_cast<RtAnimInterpFrameHeader*>(pSlot);
    pPair->pKeyFrame1 = pKey;
    pPair->pKeyFrame2 = pKey + uSecond;
  }
  return TRUE;
}

RwBool RtAnimInterpolatorSetKeyFrameCallBacks(RtAnimInterpolator* pInterp, RwInt32 iTypeID) {
  const RtAnimInterpolatorInfo* pInfo = RtAnimGetInterpolatorInfo(iTypeID);
  if (pInfo == nullptr) {
    RwErrorRaise(rwID_ANIMPLUGIN, E_RT_ANIM_NOSCHEME);
    return FALSE;
  }
  if (pInterp == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NULLP));
    return FALSE;
  }
  pInterp->pfnApply = pInfo->pfnApply;
  pInterp->pfnBlend = pInfo->pfnBlend;
  pInterp->pfnInterpolate = pInfo->pfnInterpolate;
  pInterp->pfnAdd = pInfo->pfnAdd;
  return TRUE;
}

void RtAnimInterpolatorSetAnimCallBack(RtAnimInterpolator* pInterp, RtAnimCallBack pfnCallBack, RwReal fTime,
                                       void* pData) {
  if (pInterp == nullptr) {
    return;
  }
  pInterp->pfnTimeCallBack = pfnCallBack;
  pInterp->pTimeCallBackData = pfnCallBack != nullptr ? pData : nullptr;
  pInterp->fTimeCallBackTime = pfnCallBack != nullptr ? fTime : -1.0f;
}

void RtAnimInterpolatorSetAnimLoopCallBack(RtAnimInterpolator* pInterp, RtAnimCallBack pfnCallBack, void* pData) {
  if (pInterp == nullptr) {
    return;
  }
  pInterp->pfnLoopCallBack = pfnCallBack;
  pInterp->pLoopCallBackData = pfnCallBack != nullptr ? pData : nullptr;
}

RwBool RtAnimInterpolatorAddAnimTime(RtAnimInterpolator* pInterp, RwReal fSeconds) {
  TimeStep sStep;
  const StepCheck eCheck = BeginStep(pInterp, fSeconds, &sStep);
  if (eCheck != StepCheck::kGo) {
    return eCheck == StepCheck::kNothing ? TRUE : FALSE;
  }
  RwReal fTime = sStep.fStart + fSeconds;
  bool bTimeDue = sStep.fStart < sStep.fCallBackTime && sStep.fCallBackTime <= fTime;
  bool bLoopDue = false;
  if (fTime > sStep.fDuration) {
    // Past the end: the callback time is passed again in the next loop when it lies below
    // the time after the first wrap.
    bTimeDue = bTimeDue || sStep.fCallBackTime <= fTime - sStep.fDuration;
    fTime = WrapDown(fTime, sStep.fDuration);
    Restart(pInterp);
    bLoopDue = true;
  }
  pInterp->fCurrentTime = fTime;
  PlayForward(pInterp);
  CallDueCallBacks(pInterp, bTimeDue, bLoopDue);
  return TRUE;
}

RwBool RtAnimInterpolatorSubAnimTime(RtAnimInterpolator* pInterp, RwReal fSeconds) {
  TimeStep sStep;
  const StepCheck eCheck = BeginStep(pInterp, fSeconds, &sStep);
  if (eCheck != StepCheck::kGo) {
    return eCheck == StepCheck::kNothing ? TRUE : FALSE;
  }
  RwReal fTime = sStep.fStart - fSeconds;
  bool bTimeDue = sStep.fStart > sStep.fCallBackTime && sStep.fCallBackTime >= fTime;
  bool bLoopDue = false;
  if (fTime < 0.0f) {
    // Below the start: play the previous loop forward from 0 to the wrapped time. The
    // callbacks are this call's to make, once each, not the forward play's.
    fTime = WrapUp(fTime, sStep.fDuration);
    Restart(pInterp);
    pInterp->fCurrentTime = fTime;
    PlayForward(pInterp);
    bTimeDue = bTimeDue || fTime < sStep.fCallBackTime;
    bLoopDue = true;
  } else {
    pInterp->fCurrentTime = fTime;
    for (RwInt32 i = 0; i < pInterp->iNumNodes; ++i) {
      RtAnimInterpFrameHeader* pPair = InterpFrame(pInterp, i);
      while (fTime < KeyFrame(pPair->pKeyFrame1)->fTime && KeyFrame(pPair->pKeyFrame1)->pPrevFrame != nullptr) {
        pPair->pKeyFrame2 = pPair->pKeyFrame1;
        pPair->pKeyFrame1 = KeyFrame(pPair->pKeyFrame1)->pPrevFrame;
      }
      if (pInterp->pfnInterpolate != nullptr) {
        pInterp->pfnInterpolate(pPair, pPair->pKeyFrame1, pPair->pKeyFrame2, fTime);
      }
    }
    pInterp->pNextFrame = nullptr;
  }
  CallDueCallBacks(pInterp, bTimeDue, bLoopDue);
  return TRUE;
}

RwBool RtAnimInterpolatorSetCurrentTime(RtAnimInterpolator* pInterp, RwReal fSeconds) {
  if (!Playable(pInterp)) {
    return FALSE;
  }
  if (fSeconds > pInterp->fCurrentTime) {
    return RtAnimInterpolatorAddAnimTime(pInterp, fSeconds - pInterp->fCurrentTime);
  }
  if (fSeconds < pInterp->fCurrentTime) {
    return RtAnimInterpolatorSubAnimTime(pInterp, pInterp->fCurrentTime - fSeconds);
  }
  return TRUE;
}
