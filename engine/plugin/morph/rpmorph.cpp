// Morph sequences: the geometry and atomic extensions and the geometry's 0x105 sub-chunk.
//
// The stored `next` index is checked against the array before it becomes a pointer: a file
// naming an interpolation outside its own sequence is refused whole.

#include <cstring>

#include "engine/os/os.h"
#include "engine/plugin/morph/morph.h"

namespace {

RwInt32 g_iEngineOffset = -1;
// Byte offsets of the two extensions inside their objects. They are negative until
// RpMorphPluginAttach registers them, which is what the public getters test before forming a
// pointer.
RwInt32 g_iGeometryOffset = -1;
RwInt32 g_iAtomicOffset = -1;
RwInt32 g_iEngineStarts = 0;

// An interpolator whose owner moves its frame itself wants no frame update on each store.
constexpr RwInt32 kInterpolatorNoFrameDirty = 0x04;
// Size of one stored interpolation: five 32-bit words holding flags, start target, end target,
// time and the index of the next one. It is independent of sizeof(RpMorphInterpolation), which
// also holds the reciprocal and a pointer.
constexpr RwInt32 kRecordBytes = 20;

RpMorphGeometryExtension* GeometryExt(void* pObject, RwInt32 iOffset) {
  return reinterpret_cast<RpMorphGeometryExtension*>(static_cast<RwUInt8*>(pObject) + iOffset);
}
const RpMorphGeometryExtension* GeometryExt(const void* pObject, RwInt32 iOffset) {
  return reinterpret_cast<const RpMorphGeometryExtension*>(static_cast<const RwUInt8*>(pObject) + iOffset);
}
RpMorphAtomicExtension* AtomicExt(void* pObject, RwInt32 iOffset) {
  return reinterpret_cast<RpMorphAtomicExtension*>(static_cast<RwUInt8*>(pObject) + iOffset);
}

void* EngineOpen(void* pInstance, RwInt32, RwInt32) {
  ++g_iEngineStarts;
  return pInstance;
}
void* EngineClose(void* pInstance, RwInt32, RwInt32) {
  --g_iEngineStarts;
  return pInstance;
}

// Clears pointer and count together, so a second call or a call on an empty extension does
// nothing. The end callback is left alone. An atomic's current that points into the freed array
// must not be used afterwards.
void FreeSequence(RpMorphGeometryExtension* pExt) {
  if (pExt->interpolations != nullptr) RwFree(pExt->interpolations);
  pExt->interpolations = nullptr;
  pExt->interpolationCount = 0;
}

// Expects a positive count; both callers rule out zero and negative ones first. The caller owns
// the returned array until it is stored in an extension.
RpMorphInterpolation* AllocSequence(RwInt32 iCount) {
  const size_t uBytes = sizeof(RpMorphInterpolation) * static_cast<size_t>(iCount);
  auto* p = static_cast<RpMorphInterpolation*>(RwMalloc(uBytes));
  if (p == nullptr) {
    RwErrorRaise(rwID_MORPHPLUGIN, RwErrorMakeCode(E_RW_NOMEM, static_cast<RwInt32>(uBytes)));
    return nullptr;
  }
  std::memset(p, 0, uBytes);
  return p;
}

void* GeometryConstruct(void* pObject, RwInt32 iOffset, RwInt32) {
  RpMorphGeometryExtension* pExt = GeometryExt(pObject, iOffset);
  // The array pointer must be null before anything else runs, because the copy, the stream read
  // and the destructor all pass it to FreeSequence.
  pExt->interpolationCount = 0;
  pExt->interpolations = nullptr;
  pExt->endCallBack = RpMorphDefaultEndCallBack;
  return pObject;
}
void* GeometryDestruct(void* pObject, RwInt32 iOffset, RwInt32) {
  FreeSequence(GeometryExt(pObject, iOffset));
  return pObject;
}
void* GeometryCopy(void* pDst, const void* pSrc, RwInt32 iOffset, RwInt32) {
  const RpMorphGeometryExtension* pFrom = GeometryExt(pSrc, iOffset);
  RpMorphGeometryExtension* pTo = GeometryExt(pDst, iOffset);
  // An empty source counts as success and leaves the destination's sequence as it is.
  if (pFrom->interpolationCount <= 0 || pFrom->interpolations == nullptr) return pDst;
  // The new array is allocated and filled before the destination's old one is freed, so running
  // out of memory leaves the destination unchanged.
  RpMorphInterpolation* pArray = AllocSequence(pFrom->interpolationCount);
  if (pArray == nullptr) return nullptr;
  for (RwInt32 i = 0; i < pFrom->interpolationCount; ++i) {
    // The struct copy also brings over a link into the source's array, so it is replaced at once.
    // Subtracting the source's base gives the element index: a link to source element 2 becomes
    // pArray + 2.
    pArray[i] = pFrom->interpolations[i];
    // The copy's links stay inside the copy's own array.
    pArray[i].next = pFrom->interpolations[i].next != nullptr
                         ? pArray + (pFrom->interpolations[i].next - pFrom->interpolations)
                         : nullptr;
  }
  FreeSequence(pTo);
  pTo->interpolations = pArray;
  pTo->interpolationCount = pFrom->interpolationCount;
  return pDst;
}

// Also registered as the destructor, since the extension only borrows its pointers and has nothing
// to free, and used by AtomicCopy to reset a destination.
void* AtomicConstruct(void* pObject, RwInt32 iOffset, RwInt32) {
  RpMorphAtomicExtension* pExt = AtomicExt(pObject, iOffset);
  pExt->current = nullptr;
  pExt->position = 0.0f;
  pExt->geometry = nullptr;
  return pObject;
}

// One store into the atomic's interpolator: marks it out of date and tells the frame.
template <typename Fn>
void InterpolatorStore(RpAtomic* pAtomic, Fn fnStore) {
  fnStore(pAtomic->sInterpolator);
  pAtomic->sInterpolator.iFlags |= rpINTERPOLATORDIRTYINSTANCE | rpINTERPOLATORDIRTYSPHERE;
  if ((pAtomic->sInterpolator.iFlags & kInterpolatorNoFrameDirty) == 0) {
    RwFrame* pFrame = RpAtomicGetFrame(pAtomic);
    if (pFrame != nullptr) RwFrameUpdateObjects(pFrame);
  }
}

void* AtomicCopy(void* pDst, const void* pSrc, RwInt32 iOffset, RwInt32) {
  const RpAtomic* pFromAtomic = static_cast<const RpAtomic*>(pSrc);
  RpAtomic* pToAtomic = static_cast<RpAtomic*>(pDst);
  const RpMorphAtomicExtension* pFrom = AtomicExt(const_cast<void*>(pSrc), iOffset);
  RpMorphAtomicExtension* pTo = AtomicExt(pDst, iOffset);
  // When the source atomic has changed geometry since current was taken, current may point into an
  // array that is gone. The destination then starts with an empty extension and its interpolator
  // is not touched.
  if (pFrom->geometry != pFromAtomic->pGeometry) {
    AtomicConstruct(pDst, iOffset, 0);
    return pDst;
  }
  *pTo = *pFrom;
  const RpMorphInterpolation* pCurrent = pFrom->current;
  if (pCurrent != nullptr) {
    // A duration of 0 gets a reciprocal of 0 instead of a division by zero; a duration of 0.5 gets
    // 2.
    const RwReal fRecip = pCurrent->time != 0.0f ? 1.0f / pCurrent->time : 0.0f;
    // The five stores bring the destination's interpolator into line with the copied extension.
    // Without a current interpolation they are skipped and the interpolator keeps what it had.
    InterpolatorStore(pToAtomic, [&](RpInterpolator& s) { s.iStartMorphTarget = pCurrent->startTarget; });
    InterpolatorStore(pToAtomic, [&](RpInterpolator& s) { s.iEndMorphTarget = pCurrent->endTarget; });
    InterpolatorStore(pToAtomic, [&](RpInterpolator& s) { s.fTime = pCurrent->time; });
    InterpolatorStore(pToAtomic, [&](RpInterpolator& s) { s.fRecipTime = fRecip; });
    InterpolatorStore(pToAtomic, [&](RpInterpolator& s) { s.fPosition = pFrom->position; });
  }
  return pDst;
}

}  // namespace

RwReal RpMorphDefaultEndCallBack(RpAtomic* pAtomic, RwReal fTime) {
  RpMorphAtomicExtension* pExt = RpMorphAtomicGetExtension(pAtomic);
  if (pExt == nullptr || pExt->current == nullptr) return 0.0f;
  // Has to be computed before current moves on, since it needs the old interpolation's duration.
  // With a duration of 1.0, an fTime of 1.25 leaves 0.25, while 0.75 gives -0.25 and is returned
  // as 0.
  const RwReal fLeft = fTime - pExt->current->time;
  // A null next ends the sequence: current becomes null and later calls return 0 at the test
  // above. The extension's position and the atomic's interpolator are not changed here.
  pExt->current = pExt->current->next;
  return fLeft < 0.0f ? 0.0f : fLeft;
}

RwStream* RpMorphGeometryStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32) {
  RwInt32 iCount = 0;
  if (RwStreamReadInt32(pStream, &iCount, 4) == nullptr) {
    RwOsLogError("RpMorphGeometryStreamRead: the stream ends in the count");
    return nullptr;
  }
  // A count of zero or less is accepted as an empty sub-chunk, and the geometry keeps the sequence
  // it had.
  if (iCount <= 0) return pStream;
  // Dividing the length instead of multiplying the count keeps a huge count from overflowing. A
  // length of 44 allows (44 - 4) / 20 = 2 interpolations.
  if (iLength < 4 || iCount > (iLength - 4) / kRecordBytes) {
    RwOsLogError("RpMorphGeometryStreamRead: %d interpolations do not fit in %d bytes", iCount, iLength);
    return nullptr;
  }
  RwUInt32 uLeft = 0;
  // The chunk length comes from the file as well, so the count is also held against what the
  // stream really has before memory is allocated for it. The test is skipped when the stream
  // cannot tell how much is left.
  if (RwStreamBytesLeft(pStream, &uLeft) && static_cast<RwUInt32>(iCount) > uLeft / kRecordBytes) {
    RwOsLogError("RpMorphGeometryStreamRead: %d interpolations do not fit in the %u bytes left", iCount, uLeft);
    return nullptr;
  }
  RpMorphInterpolation* pArray = AllocSequence(iCount);
  if (pArray == nullptr) return nullptr;
  for (RwInt32 i = 0; i < iCount; ++i) {
    RwInt32 aiWords[5];
    if (RwStreamRead(pStream, aiWords, sizeof(aiWords)) != sizeof(aiWords)) {
      RwOsLogError("RpMorphGeometryStreamRead: the stream ends in interpolation %d of %d", i, iCount);
      RwFree(pArray);
      return nullptr;
    }
    // The words must be in native byte order before the index is tested or any field is taken from
    // them. Word 3 then gets a further conversion, as it holds a float.
    RwMemNative32(aiWords, sizeof(aiWords));
    RwMemFloat32ToReal(&aiWords[3], 4);
    // Valid indices run from 0 to iCount - 1, so with 3 interpolations a 3 is refused. A link to
    // itself or to a later element is fine, because the whole array is already allocated.
    if (aiWords[4] < 0 || aiWords[4] >= iCount) {
      RwOsLogError("RpMorphGeometryStreamRead: interpolation %d is followed by %d, outside the %d", i, aiWords[4],
                   iCount);
      RwFree(pArray);
      return nullptr;
    }
    RpMorphInterpolation& s = pArray[i];
    s.flags = aiWords[0];
    // Takes the low 16 bits and reinterprets them as signed, which undoes the writer's sign
    // extension: 0xFFFFFFFF becomes 0xFFFF and then -1.
    s.startTarget = static_cast<RwInt16>(static_cast<RwUInt16>(aiWords[1] & 0xFFFF));
    s.endTarget = static_cast<RwInt16>(static_cast<RwUInt16>(aiWords[2] & 0xFFFF));
    // Copies the bits, since the float sits in an integer array and a plain assignment would
    // convert the integer's value.
    std::memcpy(&s.time, &aiWords[3], 4);
    s.recipTime = s.time != 0.0f ? 1.0f / s.time : 0.0f;
    s.next = pArray + aiWords[4];
  }
  RpMorphGeometryExtension* pExt = GeometryExt(pObject, iOffset);
  // Reached only once every record has been accepted, so a failed read leaves the old sequence in
  // place. From here the extension owns the array and GeometryDestruct frees it.
  FreeSequence(pExt);
  pExt->interpolations = pArray;
  pExt->interpolationCount = iCount;
  return pStream;
}

RwStream* RpMorphGeometryStreamWrite(RwStream* pStream, RwInt32, const void* pObject, RwInt32 iOffset, RwInt32) {
  const RpMorphGeometryExtension* pExt = GeometryExt(pObject, iOffset);
  // RpMorphGeometryStreamGetSize derives its count the same way; the two must agree or the
  // announced size will not match the bytes written.
  const RwInt32 iCount = pExt->interpolations != nullptr ? pExt->interpolationCount : 0;
  if (RwStreamWriteInt32(pStream, &iCount, 4) == nullptr) return nullptr;
  for (RwInt32 i = 0; i < iCount; ++i) {
    const RpMorphInterpolation& s = pExt->interpolations[i];
    RwInt32 aiWords[5];
    aiWords[0] = s.flags;
    aiWords[1] = s.startTarget;  // sign-extended
    aiWords[2] = s.endTarget;
    std::memcpy(&aiWords[3], &s.time, 4);
    // Undoes the reader's steps in reverse: the float is converted first, then all five words are
    // put in little-endian order.
    RwMemRealToFloat32(&aiWords[3], 4);
    // Pointer subtraction gives the element index, so a link to the third element is stored as 2.
    // The format has no value for a missing successor: null is stored as 0, which loads as a link
    // to the first element.
    aiWords[4] = s.next != nullptr ? static_cast<RwInt32>(s.next - pExt->interpolations) : 0;
    RwMemLittleEndian32(aiWords, sizeof(aiWords));
    if (RwStreamWrite(pStream, aiWords, sizeof(aiWords)) == nullptr) return nullptr;
  }
  return pStream;
}

RwInt32 RpMorphGeometryStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32) {
  const RpMorphGeometryExtension* pExt = GeometryExt(pObject, iOffset);
  const RwInt32 iCount = pExt->interpolations != nullptr ? pExt->interpolationCount : 0;
  // Three interpolations take 4 + 20 * 3 = 64 bytes; an empty sequence still takes 4 for its
  // count.
  return 4 + kRecordBytes * iCount;
}

RwBool RpMorphPluginAttach(void) {
  g_iEngineOffset = RwEngineRegisterPlugin(0, rwID_MORPHPLUGIN, EngineOpen, EngineClose);
  if (g_iEngineOffset < 0) return FALSE;
  // No stream callbacks are registered for atomics, so an atomic's place in its sequence is copied
  // with it but not saved by this plugin.
  g_iAtomicOffset = RpAtomicRegisterPlugin(sizeof(RpMorphAtomicExtension), rwID_MORPHPLUGIN, AtomicConstruct,
                                           AtomicConstruct, AtomicCopy);
  if (g_iAtomicOffset < 0) return FALSE;
  g_iGeometryOffset = RpGeometryRegisterPlugin(sizeof(RpMorphGeometryExtension), rwID_MORPHPLUGIN,
                                               GeometryConstruct, GeometryDestruct, GeometryCopy);
  if (g_iGeometryOffset < 0) return FALSE;
  // Comes after the geometry registration, because the stream callbacks work on the extension that
  // call reserves under the same ID.
  return RpGeometryRegisterPluginStream(rwID_MORPHPLUGIN, RpMorphGeometryStreamRead, RpMorphGeometryStreamWrite,
                                        RpMorphGeometryStreamGetSize) >= 0;
}

// The extension comes back writable even from a const geometry, so callers can replace the end
// callback through it.
RpMorphGeometryExtension* RpMorphGeometryGetExtension(const RpGeometry* pGeometry) {
  if (g_iGeometryOffset < 0 || pGeometry == nullptr) return nullptr;
  return GeometryExt(const_cast<RpGeometry*>(pGeometry), g_iGeometryOffset);
}

RpMorphAtomicExtension* RpMorphAtomicGetExtension(const RpAtomic* pAtomic) {
  if (g_iAtomicOffset < 0 || pAtomic == nullptr) return nullptr;
  return AtomicExt(const_cast<RpAtomic*>(pAtomic), g_iAtomicOffset);
}
