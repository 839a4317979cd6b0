// anim.h: the key-frame animation toolkit. It plays key-frame animations on a fixed number
// of nodes (the bones of a skeleton) without knowing what a key frame holds: each kind of
// key frame is an interpolation scheme, registered once by the plugin that owns it, whose
// callbacks apply, blend, interpolate, add and stream its frames.
//
// An animation is one flat array of key frames of one scheme, laid out so that playing it
// forward only ever moves to the next entry: the first node-count entries are every node's
// first key frame, the next node-count entries every node's second key frame, then each
// key frame in the order it is needed (by the time of the key frame it follows). An
// interpolator holds, per node, the two key frames that bracket its current time and the
// frame interpolated from them.
//
// State: the scheme table (16 entries) and the animation free list, both statics created
// by the toolkit's engine open step and emptied by its close step. Animations live until
// RtAnimAnimationDestroy, interpolators until RtAnimInterpolatorDestroy; an interpolator
// must not outlive the animation it plays. Main thread only.
#pragma once

#include "engine/src/plcore/plcore.h"

// Engine plugin id of the toolkit: its registration (no instance data) and its errors.
constexpr RwUInt32 rwID_ANIMPLUGIN = 0x1B7;

// Private error codes, recorded with rwID_ANIMPLUGIN.
enum RtAnimErrorCode {
  E_RT_ANIM_SCHEMEEXISTS = 0,  // a scheme with that key-frame type id is registered already
  E_RT_ANIM_SCHEMESFULL = 1,   // the scheme table is full
  E_RT_ANIM_NOSCHEME = 2,      // no scheme has that key-frame type id
};

constexpr RwInt32 rtANIMMAXSCHEMES = 16;
// Version word of the animation chunk (rwID_ANIMANIMATION); the reader takes no other.
constexpr RwInt32 rtANIMSTREAMCURRENTVERSION = 0x100;
// Animation free list: entries per block, and blocks made when the toolkit opens.
constexpr RwInt32 rtANIMFREELISTBLOCKSIZE = 128;
constexpr RwInt32 rtANIMFREELISTPREALLOC = 1;

struct RtAnimAnimation;
struct RtAnimInterpolator;

// Every key frame of an animation starts with this; the scheme's data follows.
struct RtAnimKeyFrameHeader {
  void* pPrevFrame;  // the same node's earlier key frame, NULL for a node's first
  RwReal fTime;      // seconds from the animation's start
};

// Every interpolated frame (one per node, in the interpolator) starts with this; the
// scheme's data follows at the same place as in a key frame.
struct RtAnimInterpFrameHeader {
  void* pKeyFrame1;  // the key frame at or before the current time
  void* pKeyFrame2;  // the key frame after it
};
// Starting an animation copies key frames over interpolated frames: the scheme's data must
// lie at one offset in both.
static_assert(sizeof(RtAnimKeyFrameHeader) == sizeof(RtAnimInterpFrameHeader),
              "key frames and interpolated frames share one header size");

// The scheme's callbacks. Frames are passed as the toolkit's untyped pointers.
typedef void (*RtAnimKeyFrameApplyCallBack)(void* pResult, void* pInterpFrame);
typedef void (*RtAnimKeyFrameBlendCallBack)(void* pOut, void* pIn1, void* pIn2, RwReal fAlpha);
typedef void (*RtAnimKeyFrameInterpolateCallBack)(void* pOut, void* pKeyFrame1, void* pKeyFrame2, RwReal fTime);
typedef void (*RtAnimKeyFrameAddCallBack)(void* pOut, void* pIn1, void* pIn2);
typedef void (*RtAnimKeyFrameMulRecipCallBack)(void* pFrame, void* pStart);
// Reads every key frame of the animation (its count, duration and array are set). The
// animation, or NULL when the stream or the frames are bad.
typedef RtAnimAnimation* (*RtAnimKeyFrameStreamReadCallBack)(RwStream* pStream, RtAnimAnimation* pAnimation);
typedef RwBool (*RtAnimKeyFrameStreamWriteCallBack)(RtAnimAnimation* pAnimation, RwStream* pStream);
// Bytes the animation's key frames take in a stream, from its key-frame count alone: the
// reader asks it about an animation of one key frame (and no array) to bound a chunk's
// key-frame count before it allocates anything.
typedef RwInt32 (*RtAnimKeyFrameStreamGetSizeCallBack)(RtAnimAnimation* pAnimation);

// An interpolation scheme, kept by value in the toolkit's table.
struct RtAnimInterpolatorInfo {
  RwInt32 iTypeID;        // key-frame type id, as animation chunks name it
  RwInt32 iKeyFrameSize;  // bytes of one key frame in memory, header included
  RtAnimKeyFrameApplyCallBack pfnApply;
  RtAnimKeyFrameBlendCallBack pfnBlend;
  RtAnimKeyFrameInterpolateCallBack pfnInterpolate;
  RtAnimKeyFrameAddCallBack pfnAdd;
  RtAnimKeyFrameMulRecipCallBack pfnMulRecip;
  RtAnimKeyFrameStreamReadCallBack pfnStreamRead;
  RtAnimKeyFrameStreamWriteCallBack pfnStreamWrite;
  RtAnimKeyFrameStreamGetSizeCallBack pfnStreamGetSize;
};

// From the animation free list.
struct RtAnimAnimation {
  RtAnimInterpolatorInfo* pInterpInfo;  // the registered scheme
  RwInt32 iNumFrames;
  RwInt32 iFlags;
  RwReal fDuration;                     // seconds, positive
  void* pFrames;                        // iNumFrames key frames, from the memory interface
};

// Time and loop callbacks: (interpolator, data) → the interpolator to keep the callback, or
// NULL to have it removed.
typedef RtAnimInterpolator* (*RtAnimCallBack)(RtAnimInterpolator* pInterp, void* pData);

// One allocation: this header, then iNumNodes interpolated frames of iCurrentKeyFrameSize
// bytes each (room for iMaxKeyFrameSize each).
struct RtAnimInterpolator {
  RtAnimAnimation* pCurrentAnim;
  RwReal fCurrentTime;              // seconds
  void* pNextFrame;                 // next key frame to take, NULL: re-derive it
  RtAnimCallBack pfnTimeCallBack;
  void* pTimeCallBackData;
  RwReal fTimeCallBackTime;         // -1.0 when unset
  RtAnimCallBack pfnLoopCallBack;
  void* pLoopCallBackData;
  RwInt32 iMaxKeyFrameSize;
  RwInt32 iCurrentKeyFrameSize;
  RwInt32 iNumNodes;
  RwInt32 aiReserved[2];
  RtAnimInterpolator* pSelf;
  RtAnimKeyFrameApplyCallBack pfnApply;
  RtAnimKeyFrameBlendCallBack pfnBlend;
  RtAnimKeyFrameInterpolateCallBack pfnInterpolate;
  RtAnimKeyFrameAddCallBack pfnAdd;
};

// Key frame i of an animation (no bounds check).
inline void* RtAnimAnimationGetKeyFrame(const RtAnimAnimation* pAnim, RwInt32 i) {
  return static_cast<RwUInt8*>(pAnim->pFrames) + static_cast<size_t>(i) * pAnim->pInterpInfo->iKeyFrameSize;
}
// Node i's interpolated frame (no bounds check).
inline void* RtAnimInterpolatorGetInterpFrame(RtAnimInterpolator* pInterp, RwInt32 i) {
  return reinterpret_cast<RwUInt8*>(pInterp + 1) + static_cast<size_t>(i) * pInterp->iCurrentKeyFrameSize;
}

// Registers the toolkit with the engine; call between RwEngineInit and RwEngineOpen. TRUE on success.
RwBool RtAnimInitialize(void);

// Copies the scheme into the table. FALSE with {rwID_ANIMPLUGIN, E_RT_ANIM_SCHEMESFULL}
// when 16 are registered, {rwID_ANIMPLUGIN, E_RT_ANIM_SCHEMEEXISTS} for a known id.
RwBool RtAnimRegisterInterpolationScheme(const RtAnimInterpolatorInfo* pInfo);
// The registered scheme with that key-frame type id, or NULL.
RtAnimInterpolatorInfo* RtAnimGetInterpolatorInfo(RwInt32 iTypeID);

// Reads the animation in the named file's first animation chunk; NULL when the file, the
// chunk or the animation cannot be read.
RtAnimAnimation* RtAnimAnimationRead(const RwChar* pszName);
// Reads an animation from just after its chunk header; NULL (with a log line) for an
// unknown scheme, a key-frame count or duration that cannot be right, or a short stream.
// An animation of another version is not read and records nothing.
RtAnimAnimation* RtAnimAnimationStreamRead(RwStream* pStream);
// Frees the key frames and returns the record to the free list; the argument (NULL for NULL).
RtAnimAnimation* RtAnimAnimationDestroy(RtAnimAnimation* pAnimation);

// A new interpolator for iNumNodes nodes of key frames up to iMaxKeyFrameSize bytes, with
// no animation; NULL when the allocation fails or the sizes cannot be right.
RtAnimInterpolator* RtAnimInterpolatorCreate(RwInt32 iNumNodes, RwInt32 iMaxKeyFrameSize);
// Frees the block through the engine's memory interface (any block from it, in fact).
void RtAnimInterpolatorDestroy(void* pInterp);

// Starts the animation at time 0 with its scheme's callbacks. FALSE (E_RW_BADPARAM) for an
// animation with fewer key frames than two a node, or key frames larger than the
// interpolator was made for.
RwBool RtAnimInterpolatorSetCurrentAnim(RtAnimInterpolator* pInterp, RtAnimAnimation* pAnimation);
// As RtAnimInterpolatorSetCurrentAnim, with only nodes iFirst to iLast - 1 set to the
// animation's first key frames; the other nodes keep what they hold.
RwBool RtAnimInterpolatorSetCurrentAnimNodes(RtAnimInterpolator* pInterp, RtAnimAnimation* pAnimation, RwInt32 iFirst,
                                             RwInt32 iLast);
// Takes the apply, blend, interpolate and add callbacks of the scheme with that id; FALSE
// with {rwID_ANIMPLUGIN, E_RT_ANIM_NOSCHEME} when none has it.
RwBool RtAnimInterpolatorSetKeyFrameCallBacks(RtAnimInterpolator* pInterp, RwInt32 iTypeID);

// The callback called when playback passes fTime (seconds) in either direction; NULL
// removes it.
void RtAnimInterpolatorSetAnimCallBack(RtAnimInterpolator* pInterp, RtAnimCallBack pfnCallBack, RwReal fTime,
                                       void* pData);
// The callback called when playback wraps round the animation's end; NULL removes it.
void RtAnimInterpolatorSetAnimLoopCallBack(RtAnimInterpolator* pInterp, RtAnimCallBack pfnCallBack, void* pData);

// Plays forward by fSeconds, wrapping at the duration, and interpolates every node. A time
// that is not positive (or not finite) changes nothing. FALSE only without an animation.
RwBool RtAnimInterpolatorAddAnimTime(RtAnimInterpolator* pInterp, RwReal fSeconds);
// Plays backward by fSeconds, wrapping below 0; same rules.
RwBool RtAnimInterpolatorSubAnimTime(RtAnimInterpolator* pInterp, RwReal fSeconds);
// Moves to fSeconds by playing forward or backward from the current time.
RwBool RtAnimInterpolatorSetCurrentTime(RtAnimInterpolator* pInterp, RwReal fSeconds);
