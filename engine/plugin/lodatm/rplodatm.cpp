// Level-of-detail atomics: the atomic extension, its 0x112 sub-chunk, the default level
// callback and the render hook.
//
// The sub-chunk is read whole into memory first and parsed from there, so that a damaged
// geometry inside it can neither run past the sub-chunk nor leave the file's stream at an
// unknown place.

#include <cmath>
#include <cstring>

#include "engine/os/os.h"
#include "engine/plugin/lodatm/lodatm.h"

namespace {

// Both offsets stay at -1 until RpLODAtomicPluginAttach registers the extensions, and
// RpLODAtomicGetData tests g_iAtomicOffset for that, so a query before registration gives NULL
// rather than a read from a bad address.
RwInt32 g_iEngineOffset = -1;
RwInt32 g_iAtomicOffset = -1;
RwInt32 g_iEntriesPerBlock = 64;
RwInt32 g_iBlocksToPrealloc = 1;

// This sits in the engine's own module block, so the free list belongs to one engine start:
// EngineOpen makes it and EngineClose destroys it.
struct LODEngineData {
  RwFreeList* pRecords;
};

LODEngineData* EngineData() { return static_cast<LODEngineData*>(RwEngineGetModuleBlock(g_iEngineOffset)); }

// Returns a reference to the pointer stored inside the object's extension memory, so callers can
// assign the record as well as read it. iOffset must be the one the registration gave for that
// object type.
RpLODAtomicData*& RecordSlot(void* pObject, RwInt32 iOffset) {
  return *reinterpret_cast<RpLODAtomicData**>(static_cast<RwUInt8*>(pObject) + iOffset);
}
RpLODAtomicData* RecordOf(const void* pObject, RwInt32 iOffset) {
  return *reinterpret_cast<RpLODAtomicData* const*>(static_cast<const RwUInt8*>(pObject) + iOffset);
}

// The free list takes its sizes from the two globals here and nowhere else, which is why
// RpLODAtomicSetFreeListParams has no effect on a running engine. A NULL return reports the failed
// start.
void* EngineOpen(void* pInstance, RwInt32 iOffset, RwInt32) {
  g_iEngineOffset = iOffset;
  LODEngineData* pData = EngineData();
  pData->pRecords = RwFreeListCreateAndPreallocateSpace(sizeof(RpLODAtomicData), g_iEntriesPerBlock, 8,
                                                        g_iBlocksToPrealloc, nullptr);
  return pData->pRecords != nullptr ? pInstance : nullptr;
}
// Atomics with records must be destroyed before this runs, because AtomicDestruct hands each
// record back to the list that is destroyed here.
void* EngineClose(void* pInstance, RwInt32, RwInt32) {
  LODEngineData* pData = EngineData();
  if (pData->pRecords != nullptr) RwFreeListDestroy(pData->pRecords);
  pData->pRecords = nullptr;
  return pInstance;
}

// Overwrites the geometry pointers without dropping their references, so a record in use must go
// through ReleaseGeometries first, as AtomicDestruct does.
void SetDefaults(RpLODAtomicData* pData) {
  pData->uHooked = 0;
  pData->pfnSavedRender = nullptr;
  pData->pfnSelectLOD = RpLODAtomicDefaultSelectLOD;
  pData->fSpare = -1.0f;
  pData->fLODScale = -1.0f;
  pData->iCurrentLOD = -1;
  for (RpGeometry*& p : pData->apGeometry) p = nullptr;
}

// The record is filled with defaults before it is returned because free-list memory is not
// cleared, and both callers run ReleaseGeometries on it straight away, which would otherwise
// follow stray pointers.
RpLODAtomicData* NewRecord() {
  auto* pData = static_cast<RpLODAtomicData*>(RwFreeListAlloc(EngineData()->pRecords));
  if (pData == nullptr) {
    RwErrorRaise(rwID_LODATMPLUGIN, RwErrorMakeCode(E_RW_NOMEM, static_cast<RwInt32>(sizeof(RpLODAtomicData))));
    return nullptr;
  }
  SetDefaults(pData);
  return pData;
}

// Drops the one reference each filled slot holds and empties the slot, so a second call does
// nothing.
void ReleaseGeometries(RpLODAtomicData* pData) {
  for (RpGeometry*& p : pData->apGeometry) {
    if (p != nullptr) RpGeometryDestroy(p);
    p = nullptr;
  }
}

// The uHooked test matters when an atomic is read twice: saving the callback again would store
// RpLODAtomicRenderCallBack as its own saved callback, and drawing would recurse without end.
void Hook(RpAtomic* pAtomic, RpLODAtomicData* pData) {
  if (pData->uHooked == 0) {
    pData->pfnSavedRender = RpAtomicGetRenderCallBack(pAtomic);
    RpAtomicSetRenderCallBack(pAtomic, RpLODAtomicRenderCallBack);
    pData->uHooked = 1;
  }
  pData->pfnSelectLOD = RpLODAtomicDefaultSelectLOD;
}

void* AtomicConstruct(void* pObject, RwInt32 iOffset, RwInt32) {
  RecordSlot(pObject, iOffset) = nullptr;
  return pObject;
}

// The saved render callback goes back first, so the atomic is not left pointing at a hook whose
// record is gone. References are dropped before SetDefaults wipes the pointers, and the record
// returns to the free list last.
void* AtomicDestruct(void* pObject, RwInt32 iOffset, RwInt32) {
  RpLODAtomicData* pData = RecordSlot(pObject, iOffset);
  if (pData == nullptr) return pObject;
  if (pData->uHooked != 0 && pData->pfnSavedRender != nullptr) {
    RpAtomicSetRenderCallBack(static_cast<RpAtomic*>(pObject), pData->pfnSavedRender);
  }
  ReleaseGeometries(pData);
  SetDefaults(pData);
  RwFreeListFree(EngineData()->pRecords, pData);
  RecordSlot(pObject, iOffset) = nullptr;
  return pObject;
}

void* AtomicCopy(void* pDst, const void* pSrc, RwInt32 iOffset, RwInt32) {
  const RpLODAtomicData* pFrom = RecordOf(pSrc, iOffset);
  // A source without a record leaves the destination as it is, including a record it may already
  // have.
  if (pFrom == nullptr) return pDst;
  RpLODAtomicData* pTo = RecordSlot(pDst, iOffset);
  if (pTo == nullptr) {
    pTo = NewRecord();
    if (pTo == nullptr) return pDst;  // the copy goes without levels
    RecordSlot(pDst, iOffset) = pTo;
  }
  // Geometries held by both records survive this release, because pFrom still has its own
  // references to them.
  ReleaseGeometries(pTo);
  // The hook flag and the saved callback are copied as values. Hook is not called, and the
  // destination's render callback is not touched here.
  pTo->uHooked = pFrom->uHooked;
  pTo->pfnSavedRender = pFrom->pfnSavedRender;
  pTo->pfnSelectLOD = pFrom->pfnSelectLOD;
  pTo->fSpare = pFrom->fSpare;
  pTo->fLODScale = pFrom->fLODScale;
  pTo->iCurrentLOD = pFrom->iCurrentLOD;
  for (RwInt32 i = 0; i < rpLODATOMICMAXLOD; ++i) {
    pTo->apGeometry[i] = pFrom->apGeometry[i] != nullptr ? RpGeometryAddRef(pFrom->apGeometry[i]) : nullptr;
  }
  return pDst;
}

// The writer and the size function share this test so that they agree on which levels follow the
// struct. With levels 0, 1 and 2 present and level 2 current, only 0 and 1 are written.
bool LevelWritten(const RpLODAtomicData* pData, RwInt32 i) {
  return pData->apGeometry[i] != nullptr && i != pData->iCurrentLOD;
}

// Reads the sub-chunk's payload, already in memory, onto the atomic.
bool ParsePayload(RwStream* pStream, RpAtomic* pAtomic, RwInt32 iOffset) {
  RwUInt32 uLength = 0;
  if (!RwStreamFindChunk(pStream, rwID_STRUCT, &uLength, nullptr)) {
    RwOsLogError("RpLODAtomicStreamRead: no struct chunk");
    return false;
  }
  // The length must match exactly, since the struct is read straight into sChunk by its own size.
  if (uLength != sizeof(RpLODAtomicChunk)) {
    RwOsLogError("RpLODAtomicStreamRead: a struct of %u bytes", uLength);
    return false;
  }
  RpLODAtomicChunk sChunk;
  if (RwStreamRead(pStream, &sChunk, sizeof(sChunk)) != sizeof(sChunk)) {
    RwOsLogError("RpLODAtomicStreamRead: the stream ends in the struct");
    return false;
  }
  // Byte order is settled for all sixteen words first; only then are the two neighbouring reals,
  // fSpare and fLODScale (8 bytes), converted. RpLODAtomicStreamWrite does the same steps in
  // reverse.
  RwMemNative32(&sChunk, sizeof(sChunk));
  RwMemFloat32ToReal(&sChunk.fSpare, 8);

  // An atomic that already has a record keeps it and has its contents replaced; its old geometry
  // references are dropped below.
  RpLODAtomicData* pData = RecordSlot(pAtomic, iOffset);
  if (pData == nullptr) {
    pData = NewRecord();
    if (pData == nullptr) return false;
    RecordSlot(pAtomic, iOffset) = pData;
  }
  ReleaseGeometries(pData);
  pData->fSpare = sChunk.fSpare;
  pData->fLODScale = sChunk.fLODScale;
  // The level indexes apGeometry further down, so it is forced into -1..9: a stored 12 becomes 9
  // and a stored -5 becomes -1.
  pData->iCurrentLOD = sChunk.iCurrentLOD < -1 ? -1 : sChunk.iCurrentLOD > 9 ? 9 : sChunk.iCurrentLOD;
  if (pData->iCurrentLOD != sChunk.iCurrentLOD) {
    RwOsLogError("RpLODAtomicStreamRead: current level %d taken as %d", sChunk.iCurrentLOD, pData->iCurrentLOD);
  }
  bool bMoreChunks = true;
  // The geometry chunks carry no level number, so they are matched by order alone: this loop has
  // to skip the same slots the writer skipped. With slots 0, 1 and 3 set and level 1 current, the
  // first chunk is level 0 and the second is level 3.
  for (RwInt32 i = 0; i < rpLODATOMICMAXLOD && bMoreChunks; ++i) {
    if (sChunk.auGeometry[i] == 0 || i == pData->iCurrentLOD) continue;
    bMoreChunks = RwStreamFindChunk(pStream, rwID_GEOMETRY, nullptr, nullptr) != FALSE;
    if (!bMoreChunks) {
      // A missing geometry ends the loop but not the read: the levels found so far are kept and
      // the atomic is still hooked.
      RwOsLogError("RpLODAtomicStreamRead: no geometry for level %d", i);
      break;
    }
    pData->apGeometry[i] = RpGeometryStreamRead(pStream);
    if (pData->apGeometry[i] == nullptr) RwOsLogError("RpLODAtomicStreamRead: level %d's geometry is unreadable", i);
  }
  // The current level has no chunk of its own, so it shares the atomic's geometry, with a
  // reference of its own because ReleaseGeometries will drop one for this slot.
  if (pData->iCurrentLOD >= 0 && pAtomic->pGeometry != nullptr) {
    pData->apGeometry[pData->iCurrentLOD] = RpGeometryAddRef(pAtomic->pGeometry);
  }
  // The stored uHooked word plays no part: every atomic whose sub-chunk parses ends up hooked.
  Hook(pAtomic, pData);
  return true;
}

}  // namespace

// Projects the vector from camera to atomic onto the camera's at axis. An atomic 35 units ahead
// with a scale of 0.1 gives 3.5 and so level 3. A negative product gives level 0, which includes
// anything ahead of the camera at the default scale of -1.
RwInt32 RpLODAtomicDefaultSelectLOD(RpAtomic* pAtomic) {
  const RpLODAtomicData* pData = RpLODAtomicGetData(pAtomic);
  RwCamera* pCamera = RwEngineInstance->pCurCamera;
  RwFrame* pCameraFrame = pCamera != nullptr ? RwCameraGetFrame(pCamera) : nullptr;
  if (pData == nullptr || pCameraFrame == nullptr) return -1;
  const RwMatrix* pView = RwFrameGetLTM(pCameraFrame);
  RwFrame* pFrame = RpAtomicGetFrame(pAtomic);
  // An atomic without a frame is measured as if it stood at the world origin.
  const RwV3d vAt = pFrame != nullptr ? RwFrameGetLTM(pFrame)->pos : RwV3d{0.0f, 0.0f, 0.0f};
  const RwReal fAlong = (vAt.x - pView->pos.x) * pView->at.x + (vAt.y - pView->pos.y) * pView->at.y +
                        (vAt.z - pView->pos.z) * pView->at.z;
  const RwReal fIndex = std::trunc(fAlong * pData->fLODScale);
  // Both bounds are tested before the cast, because converting a NaN or an out-of-range float to
  // an integer is undefined.
  if (!(fIndex > 0.0f)) return 0;  // NaN too
  return fIndex >= 9.0f ? 9 : static_cast<RwInt32>(fIndex);
}

// Runs once per draw in place of the atomic's own callback: choose a level, swap the geometry if
// it differs, then hand over to the saved callback.
RpAtomic* RpLODAtomicRenderCallBack(RpAtomic* pAtomic) {
  RpLODAtomicData* pData = RpLODAtomicGetData(pAtomic);
  if (pData == nullptr) return nullptr;
  RwInt32 iLevel = pData->pfnSelectLOD != nullptr ? pData->pfnSelectLOD(pAtomic) : -1;
  // A negative answer means the selector could not choose, so the last level rendered is used
  // again. A selector set by the program may also answer above 9, hence the upper limit before the
  // array is indexed.
  if (iLevel < 0) iLevel = pData->iCurrentLOD;
  if (iLevel > 9) iLevel = 9;
  RpAtomicCallBackRender pfnRender =
      pData->pfnSavedRender != nullptr ? pData->pfnSavedRender : RpAtomicDefaultRenderCallBack;
  // No level chosen yet and none to choose (no camera): the atomic draws as it stands.
  if (iLevel < 0) return pfnRender(pAtomic);
  RpGeometry* pGeometry = pData->apGeometry[iLevel];
  if (pGeometry != nullptr && pGeometry != pAtomic->pGeometry) RpAtomicSetGeometry(pAtomic, pGeometry, 0);
  pData->iCurrentLOD = iLevel;
  if (pGeometry == nullptr) return nullptr;
  return pfnRender(pAtomic);
}

RwStream* RpLODAtomicStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32) {
  RwUInt32 uLeft = 0;
  // The length is checked against what the stream still holds before anything is allocated, so a
  // damaged length cannot ask for a huge block. Where the stream cannot tell how much is left,
  // only a negative length is refused here.
  if (iLength < 0 || (RwStreamBytesLeft(pStream, &uLeft) && static_cast<RwUInt32>(iLength) > uLeft)) {
    RwOsLogError("RpLODAtomicStreamRead: a sub-chunk of %d bytes", iLength);
    return nullptr;
  }
  // At least one byte is requested, because a zero-byte allocation may return NULL and would be
  // mistaken for lack of memory.
  RwUInt8* puPayload = static_cast<RwUInt8*>(RwMalloc(iLength > 0 ? static_cast<size_t>(iLength) : 1));
  if (puPayload == nullptr) {
    RwErrorRaise(rwID_LODATMPLUGIN, RwErrorMakeCode(E_RW_NOMEM, iLength));
    return nullptr;
  }
  bool bRead = RwStreamRead(pStream, puPayload, static_cast<RwUInt32>(iLength)) == static_cast<RwUInt32>(iLength);
  if (!bRead) {
    RwOsLogError("RpLODAtomicStreamRead: the stream ends in the sub-chunk");
  } else {
    RwMemory sMemory = {puPayload, static_cast<RwUInt32>(iLength)};
    // The memory stream reads from puPayload, so it has to be closed before the buffer is freed.
    RwStream* pPayload = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
    bRead = pPayload != nullptr && ParsePayload(pPayload, static_cast<RpAtomic*>(pObject), iOffset);
    if (pPayload != nullptr) RwStreamClose(pPayload, nullptr);
  }
  RwFree(puPayload);
  // On success pStream stands exactly at the end of the sub-chunk, however much of the payload
  // ParsePayload used.
  return bRead ? pStream : nullptr;
}

RwStream* RpLODAtomicStreamWrite(RwStream* pStream, RwInt32, const void* pObject, RwInt32 iOffset, RwInt32) {
  const RpLODAtomicData* pData = RecordOf(pObject, iOffset);
  if (pData == nullptr) return pStream;
  RpLODAtomicChunk sChunk;
  // Clearing the struct is what writes the two callback words as 0; they are not assigned below.
  std::memset(&sChunk, 0, sizeof(sChunk));
  sChunk.uHooked = pData->uHooked;
  sChunk.fSpare = pData->fSpare;
  sChunk.fLODScale = pData->fLODScale;
  sChunk.iCurrentLOD = pData->iCurrentLOD;
  // Pointers mean nothing in a file: a slot is written as present or not.
  for (RwInt32 i = 0; i < rpLODATOMICMAXLOD; ++i) sChunk.auGeometry[i] = pData->apGeometry[i] != nullptr ? 1 : 0;
  RwMemRealToFloat32(&sChunk.fSpare, 8);
  RwMemLittleEndian32(&sChunk, sizeof(sChunk));
  if (RwStreamWriteChunkHeader(pStream, rwID_STRUCT, sizeof(sChunk), rpLODATOMICSTREAMVERSION,
                               rpLODATOMICSTREAMBUILD) == nullptr ||
      RwStreamWrite(pStream, &sChunk, sizeof(sChunk)) == nullptr) {
    return nullptr;
  }
  // Levels go out in ascending order, the order ParsePayload counts on to match each chunk to its
  // slot.
  for (RwInt32 i = 0; i < rpLODATOMICMAXLOD; ++i) {
    if (LevelWritten(pData, i) && RpGeometryStreamWrite(pData->apGeometry[i], pStream) == nullptr) return nullptr;
  }
  return pStream;
}

// Must count exactly the bytes RpLODAtomicStreamWrite produces. The struct takes a 12-byte header
// and 64 bytes, 76 in all; two other levels of 1000 bytes each add 2 x 1012, for a total of 2100.
RwInt32 RpLODAtomicStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32) {
  const RpLODAtomicData* pData = RecordOf(pObject, iOffset);
  if (pData == nullptr) return 0;
  RwInt32 iSize = 12 + static_cast<RwInt32>(sizeof(RpLODAtomicChunk));
  for (RwInt32 i = 0; i < rpLODATOMICMAXLOD; ++i) {
    if (LevelWritten(pData, i)) iSize += 12 + static_cast<RwInt32>(RpGeometryStreamGetSize(pData->apGeometry[i]));
  }
  return iSize;
}

// An atomic's extension is just one pointer, NULL until a record is needed, so atomics without
// levels cost no record. A negative result from a registration is its failure, and the later ones
// are then not tried.
RwBool RpLODAtomicPluginAttach(void) {
  g_iEngineOffset = RwEngineRegisterPlugin(sizeof(LODEngineData), rwID_LODATMPLUGIN, EngineOpen, EngineClose);
  if (g_iEngineOffset < 0) return FALSE;
  g_iAtomicOffset = RpAtomicRegisterPlugin(sizeof(RpLODAtomicData*), rwID_LODATMPLUGIN, AtomicConstruct,
                                           AtomicDestruct, AtomicCopy);
  if (g_iAtomicOffset < 0) return FALSE;
  return RpAtomicRegisterPluginStream(rwID_LODATMPLUGIN, RpLODAtomicStreamRead, RpLODAtomicStreamWrite,
                                      RpLODAtomicStreamGetSize) >= 0;
}

RwBool RpLODAtomicSetFreeListParams(RwInt32 iEntriesPerBlock, RwInt32 iBlocksToPrealloc) {
  // Preallocating no blocks is allowed, but a block has to hold at least one record.
  if (iEntriesPerBlock <= 0 || iBlocksToPrealloc < 0) return FALSE;
  g_iEntriesPerBlock = iEntriesPerBlock;
  g_iBlocksToPrealloc = iBlocksToPrealloc;
  return TRUE;
}

RpLODAtomicData* RpLODAtomicGetData(const RpAtomic* pAtomic) {
  if (g_iAtomicOffset < 0 || pAtomic == nullptr) return nullptr;
  return RecordOf(pAtomic, g_iAtomicOffset);
}
