// The clump chunk (frames, geometry list, atomics, lights and cameras), the atomic chunk in
// its clump and stand-alone forms, and the atomic's right-to-render extension.

#include <cstdint>
#include <cstring>

#include "engine/os/os.h"
#include "engine/world/mesh_internal.h"

namespace {

// Reads and writes clumps and atomics as nested chunks, and computes the payload sizes that their
// headers must state in advance. A write first gathers the atomics, the frames and the distinct
// geometries into temporary lists, then emits frames, geometries, atomics, lights and cameras,
// storing links between them as list indices. A read follows the same order, because an atomic,
// light or camera can only be linked once the lists its indices refer to exist. Size functions and
// writers must change together, since a parent's header goes out before its contents. The atomic
// extension reader hands its result back to the atomic reader through two file-level variables.
constexpr RwUInt32 kAtomicStructBytes = 16;
constexpr RwUInt32 kClumpStructBytes = 12;
constexpr RwUInt32 kOldClumpStructBytes = 4;
// Clump structs up to this version hold only the atomic count.
constexpr RwUInt32 kLastOldClumpVersion = 0x33000;
constexpr RwUInt32 kClumpstreamHeader = sizeof(RwChunkHeader);
// The least bytes an atomic, and a light or camera entry, take in a clump chunk.
constexpr RwUInt32 kLeastAtomicBytes = kClumpstreamHeader + kClumpstreamHeader + kAtomicStructBytes + kClumpstreamHeader;
// An entry is a struct chunk holding a 4-byte frame index, followed by the member's own chunk, of
// which only the header is counted here. A real light or camera takes more, so the figure is a
// lower bound.
constexpr RwUInt32 kLeastMemberBytes = kClumpstreamHeader + 4 + kClumpstreamHeader;

// Both indices are positions in the enclosing clump's lists. A stand-alone atomic has no such
// lists, so it is written with 0 for both and its reader ignores them.
struct AtomicStruct {
  RwInt32 iFrameIndex;
  RwInt32 iGeometryIndex;
  RwInt32 iFlags;
  RwInt32 iUnused;
};
static_assert(sizeof(AtomicStruct) == kAtomicStructBytes, "atomic struct is a file format");

// What the last atomic extension chunk said about the pipeline the atomic was drawn with;
// cleared before each atomic's extension chunk is read.
RwUInt32 s_uRightsPluginId = 0;
// Set by RpAtomicRightToRenderStreamRead while the registry walks the extension chunk, and used by
// ReadAtomic afterwards. A plugin id of 0 means no such data was met, so the data word counts only
// when the id is nonzero.
RwUInt32 s_uRightsData = 0;

void RaiseRead(void) { RwErrorRaise(0, RwErrorMakeCode(E_RW_READ)); }

// The distinct geometries of a clump's atomics, each at its first use, with a reference each.
struct GeometryList {
  // The position in this array is the geometry index that atomics store in the file, so the order
  // must not change between writing the list and writing the atomics.
  RpGeometry** ppGeometries;
  RwInt32 iNumGeometries;
};

// Gives up one reference per entry and then the array. Geometries that atomics also hold stay
// alive through those references. The list is left empty, with no stale pointers in it.
void ReleaseGeometryList(GeometryList* pList) {
  for (RwInt32 i = 0; i < pList->iNumGeometries; ++i) {
    RpGeometryDestroy(pList->ppGeometries[i]);
  }
  RwFree(pList->ppGeometries);
  pList->ppGeometries = nullptr;
  pList->iNumGeometries = 0;
}

// Compares pointers, not contents, so two equal geometries made separately count as two. The list
// holds no null entries, so a null geometry gives -1, which WriteClumpBody relies on to refuse an
// atomic without one.
RwInt32 FindGeometry(const GeometryList* pList, const RpGeometry* pGeometry) {
  for (RwInt32 i = 0; i < pList->iNumGeometries; ++i) {
    if (pList->ppGeometries[i] == pGeometry) {
      return i;
    }
  }
  return -1;
}

// The clump's atomics in list order (free with RwFree); NULL with a log line when the array
// cannot be made.
RpAtomic** CollectAtomics(RpClump* pClump, RwInt32 iCount) {
  // The extra slot keeps the request above zero bytes for a clump without atomics, so a null
  // result can be taken as a failed allocation. iCount must be the clump's current atomic count,
  // as the callback below stores without a bound of its own.
  auto** ppAtomics = static_cast<RpAtomic**>(RwMalloc(sizeof(RpAtomic*) * static_cast<size_t>(iCount + 1)));
  if (ppAtomics == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, sizeof(RpAtomic*) * static_cast<size_t>(iCount + 1)));
    return nullptr;
  }
  struct Cursor {
    // Points at the next free slot. The captureless lambda can reach it only through the
    // callback's data pointer.
    RpAtomic** ppNext;
  } sCursor = {ppAtomics};
  RpClumpForAllAtomics(
      pClump,
      [](RpAtomic* pAtomic, void* pData) {
        *static_cast<Cursor*>(pData)->ppNext++ = pAtomic;
        // Returning the atomic keeps the walk going; a null return would end it early and leave
        // the later slots unset.
        return pAtomic;
      },
      &sCursor);
  return ppAtomics;
}

// Atomics using geometries A, B, A give the list A, B, and FindGeometry later turns them into
// indices 0, 1, 0. That keeps a shared geometry stored once and shared again after a read. The
// search is linear, so the cost grows with atomics times distinct geometries.
RwBool BuildGeometryList(RpAtomic* const* ppAtomics, RwInt32 iCount, GeometryList* pList) {
  pList->iNumGeometries = 0;
  // There can be no more distinct geometries than atomics, so iCount slots are enough for the loop
  // below.
  pList->ppGeometries = static_cast<RpGeometry**>(RwMalloc(sizeof(RpGeometry*) * static_cast<size_t>(iCount + 1)));
  if (pList->ppGeometries == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, sizeof(RpGeometry*) * static_cast<size_t>(iCount + 1)));
    return FALSE;
  }
  for (RwInt32 i = 0; i < iCount; ++i) {
    RpGeometry* pGeometry = ppAtomics[i]->pGeometry;
    if (pGeometry != nullptr && FindGeometry(pList, pGeometry) < 0) {
      // The reference taken here is the one ReleaseGeometryList gives back.
      pList->ppGeometries[pList->iNumGeometries++] = RpGeometryAddRef(pGeometry);
    }
  }
  return TRUE;
}

// Counts the struct chunk with the 4-byte count, then each geometry with its own header. The
// geometry list's own header is left out, because a chunk's length field covers only what follows
// it; ClumpPayload adds that header separately.
RwUInt32 GeometryListPayload(const GeometryList* pList) {
  RwUInt32 uSize = kClumpstreamHeader + 4;
  for (RwInt32 i = 0; i < pList->iNumGeometries; ++i) {
    uSize += kClumpstreamHeader + RpGeometryStreamGetSize(pList->ppGeometries[i]);
  }
  return uSize;
}

// Covers the struct chunk and the extension chunk but no geometry, since within a clump the
// geometry sits in the shared list. The atomic's own header is left to the caller, as in the other
// payload functions.
RwUInt32 AtomicInClumpPayload(const RpAtomic* pAtomic) {
  return kClumpstreamHeader + kAtomicStructBytes + kClumpstreamHeader +
         static_cast<RwUInt32>(RwPluginRegistryGetSize(RpAtomicRegistry(), pAtomic));
}

// Serves both for a member's frame index and for the count at the head of the geometry list, as
// each is a struct chunk with a single 32-bit integer.
RwBool WriteIndexStruct(RwStream* pStream, RwInt32 iIndex) {
  return RwStreamWriteChunkHeader(pStream, rwID_STRUCT, 4, rwLIBRARYVERSION, rwLIBRARYBUILD) != nullptr &&
         RwStreamWriteInt32(pStream, &iIndex, 4) != nullptr;
}

// Writes only the atomic's header and struct. The caller must follow with the rest of what
// uPayload announces: the extension chunk in a clump, or the geometry and then the extension chunk
// for a stand-alone atomic.
RwBool WriteAtomicHead(RwStream* pStream, const RpAtomic* pAtomic, RwUInt32 uPayload, RwInt32 iFrame,
                       RwInt32 iGeometry) {
  const AtomicStruct sStruct = {iFrame, iGeometry, static_cast<RwInt32>(RpAtomicGetFlags(pAtomic)), 0};
  return RwStreamWriteChunkHeader(pStream, rwID_ATOMIC, static_cast<RwInt32>(uPayload), rwLIBRARYVERSION,
                                  rwLIBRARYBUILD) != nullptr &&
         RwStreamWriteChunkHeader(pStream, rwID_STRUCT, kAtomicStructBytes, rwLIBRARYVERSION, rwLIBRARYBUILD) !=
             nullptr &&
         RwStreamWriteInt32(pStream, reinterpret_cast<const RwInt32*>(&sStruct), sizeof(sStruct)) != nullptr;
}

// Reads an atomic chunk's contents. With a frame list the atomic hangs on its frame; with a
// non-empty geometry list it takes its geometry from it, else from its own geometry chunk.
RpAtomic* ReadAtomic(RwStream* pStream, const RwFrameList* pFrames, const GeometryList* pGeometries) {
  AtomicStruct sStruct;
  RwUInt32 uLength = 0;
  // A longer struct is read for its first 16 bytes; the rest is skipped.
  if (!RpWorldReadStructChunk(pStream, &sStruct, sizeof(sStruct), &uLength, "RpAtomicStreamRead")) {
    RaiseRead();
    return nullptr;
  }
  // The struct arrives as raw file bytes, so its integers must be put into native byte order
  // before the indices are checked or used.
  RwMemNative32(&sStruct, sizeof(sStruct));
  // An empty list counts as no list: the atomic must then carry its own geometry chunk, and its
  // geometry index is neither checked nor used.
  const RwBool bListed = pGeometries != nullptr && pGeometries->iNumGeometries > 0;
  // Both indices come from the file and are used as array subscripts below, so each is checked
  // against its list first. With 3 frames, 0 to 2 pass while -1 and 3 are refused. Checking before
  // RpAtomicCreate means there is nothing to undo on this path.
  if ((pFrames != nullptr && (sStruct.iFrameIndex < 0 || sStruct.iFrameIndex >= pFrames->iNumFrames)) ||
      (bListed && (sStruct.iGeometryIndex < 0 || sStruct.iGeometryIndex >= pGeometries->iNumGeometries))) {
    RaiseRead();
    RwOsLogError("RpAtomicStreamRead: frame %d or geometry %d outside the clump's lists", sStruct.iFrameIndex,
                 sStruct.iGeometryIndex);
    return nullptr;
  }
  RpAtomic* pAtomic = RpAtomicCreate();
  if (pAtomic == nullptr) {
    RwOsLogError("RpAtomicStreamRead: no atomic left");
    return nullptr;
  }
  // Only the low 8 bits of the stored flags are kept, so a stored 0x105 becomes 0x05.
  RpAtomicSetFlags(pAtomic, static_cast<RwUInt32>(sStruct.iFlags) & 0xFF);
  if (pFrames != nullptr) {
    RpAtomicSetFrame(pAtomic, pFrames->ppFrames[sStruct.iFrameIndex]);
  }
  RwBool bOk = TRUE;
  if (bListed) {
    RpAtomicSetGeometry(pAtomic, pGeometries->ppGeometries[sStruct.iGeometryIndex], 0);
  } else {
    RwUInt32 uGeometryLength = 0;
    RpGeometry* pGeometry = nullptr;
    if (RpWorldFindVersionedChunk(pStream, rwID_GEOMETRY, &uGeometryLength, "RpAtomicStreamRead", "geometry")) {
      pGeometry = RpGeometryStreamRead(pStream);
    }
    if (pGeometry == nullptr) {
      bOk = FALSE;
    } else {
      RpAtomicSetGeometry(pAtomic, pGeometry, 0);
      // The atomic took its own reference in the call above, so the one from reading the geometry
      // is dropped here. Without this the geometry would outlive its last atomic.
      RpGeometryDestroy(pGeometry);
    }
  }
  // Cleared so that an atomic without right-to-render data does not inherit the values of the
  // atomic read before it.
  s_uRightsPluginId = 0;
  s_uRightsData = 0;
  if (bOk && RwPluginRegistryReadDataChunks(RpAtomicRegistry(), pStream, pAtomic) == nullptr) {
    RwOsLogError("RpAtomicStreamRead: extension data not read");
    bOk = FALSE;
  }
  if (!bOk) {
    RaiseRead();
    RpAtomicDestroy(pAtomic);
    return nullptr;
  }
  // Runs only after the whole extension chunk has been read, so the named plugin gets an atomic
  // whose frame, geometry and plugin data are already in place, wherever the rights data stood
  // among the extensions.
  if (s_uRightsPluginId != 0) {
    RwPluginRegistryInvokeRights(RpAtomicRegistry(), s_uRightsPluginId, pAtomic, s_uRightsData);
  }
  return pAtomic;
}

RwBool ReadClumpStruct(RwStream* pStream, RpClumpChunkInfo* pInfo, RwUInt32* puLength, const char* pszFunction) {
  // An old struct fills only the atomic count, so the light and camera counts must already be zero
  // for the loops in RpClumpStreamRead to do nothing.
  std::memset(pInfo, 0, sizeof(*pInfo));
  RwUInt32 uVersion = 0;
  if (!RwStreamFindChunk(pStream, rwID_STRUCT, puLength, &uVersion)) {
    RwOsLogError("%s: no struct chunk of a readable version", pszFunction);
    return FALSE;
  }
  const RwUInt32 uBytes = uVersion <= kLastOldClumpVersion ? kOldClumpStructBytes : kClumpStructBytes;
  // Reads the part this version defines and skips any surplus, so the stream ends up just past the
  // struct. A current struct of 16 bytes has 12 read and 4 skipped; one of 8 bytes is refused. The
  // caller still gets the full stored length in puLength.
  if (*puLength < uBytes || RwStreamRead(pStream, pInfo, uBytes) != uBytes ||
      (*puLength > uBytes && RwStreamSkip(pStream, *puLength - uBytes) == nullptr)) {
    RaiseRead();
    RwOsLogError("%s: struct of %u bytes", pszFunction, *puLength);
    return FALSE;
  }
  RwMemNative32(pInfo, sizeof(*pInfo));
  return TRUE;
}

// Counts the stream cannot hold are refused before anything is made for them.
RwBool ClumpCountsFit(RwStream* pStream, const RpClumpChunkInfo& sInfo) {
  if (sInfo.iNumAtomics < 0 || sInfo.iNumLights < 0 || sInfo.iNumCameras < 0) {
    return FALSE;
  }
  RwUInt32 uLeft = 0;
  // A stream that cannot tell how much is left gives no bound to test against, so the counts pass
  // and a short stream shows up later as a failed read.
  if (!RwStreamBytesLeft(pStream, &uLeft)) {
    return TRUE;
  }
  // The sum is made in 64 bits because a 32-bit one could wrap and look small: 300,000,000 atomics
  // at only 16 bytes each already come to 4,800,000,000, beyond the 32-bit limit of 4,294,967,295.
  const std::uint64_t uNeeded = static_cast<std::uint64_t>(sInfo.iNumAtomics) * kLeastAtomicBytes +
                           (static_cast<std::uint64_t>(sInfo.iNumLights) + static_cast<std::uint64_t>(sInfo.iNumCameras)) *
                               kLeastMemberBytes;
  return uNeeded <= uLeft;
}

RwBool ReadFrames(RwStream* pStream, RpClump* pClump, RwFrameList* pFrames) {
  RwUInt32 uLength = 0;
  if (!RpWorldFindVersionedChunk(pStream, rwID_FRAMELIST, &uLength, "RpClumpStreamRead", "frame list") ||
      RwFrameListStreamRead(pStream, pFrames) == nullptr) {
    return FALSE;
  }
  // The first frame becomes the clump's frame, so an empty list must be refused before entry 0 is
  // touched.
  if (pFrames->iNumFrames < 1) {
    RwOsLogError("RpClumpStreamRead: no frames");
    return FALSE;
  }
  RpClumpSetFrame(pClump, pFrames->ppFrames[0]);
  // Every frame must hang under the clump's, or nothing would ever release it.
  RwBool bOneRoot = TRUE;
  for (RwInt32 i = 1; i < pFrames->iNumFrames; ++i) {
    if (RwFrameGetParent(pFrames->ppFrames[i]) == nullptr) {
      RwFrameDestroyHierarchy(pFrames->ppFrames[i]);
      bOneRoot = FALSE;
    }
  }
  if (!bOneRoot) {
    RwOsLogError("RpClumpStreamRead: frames outside the clump's hierarchy");
  }
  return bOneRoot;
}

RwBool ReadGeometryList(RwStream* pStream, GeometryList* pList) {
  RwUInt32 uLength = 0;
  RwInt32 iCount = 0;
  if (!RpWorldFindVersionedChunk(pStream, rwID_GEOMETRYLIST, &uLength, "RpClumpStreamRead", "geometry list") ||
      !RpWorldReadStructChunk(pStream, &iCount, 4, &uLength, "RpClumpStreamRead")) {
    return FALSE;
  }
  RwMemNative32(&iCount, 4);
  RwUInt32 uLeft = 0;
  // Each geometry is taken to need at least three chunk headers, so a count too large for the
  // remaining stream is refused before the array is allocated. The product is 64-bit so that it
  // cannot wrap.
  if (uLength < 4 || iCount < 0 ||
      (RwStreamBytesLeft(pStream, &uLeft) && static_cast<std::uint64_t>(iCount) * (3 * kClumpstreamHeader) > uLeft)) {
    RwOsLogError("RpClumpStreamRead: %d geometries in the list", iCount);
    return FALSE;
  }
  const size_t uBytes = sizeof(RpGeometry*) * static_cast<size_t>(iCount);
  // Asks for at least one byte, so a list of zero geometries does not look like a failed
  // allocation. Zero is valid here: ReadAtomic then expects a geometry chunk inside each atomic.
  pList->ppGeometries = static_cast<RpGeometry**>(RwMalloc(uBytes > 0 ? uBytes : 1));
  if (pList->ppGeometries == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uBytes));
    return FALSE;
  }
  for (RwInt32 i = 0; i < iCount; ++i) {
    RpGeometry* pGeometry = nullptr;
    RwUInt32 uGeometryLength = 0;
    if (RpWorldFindVersionedChunk(pStream, rwID_GEOMETRY, &uGeometryLength, "RpClumpStreamRead", "geometry")) {
      pGeometry = RpGeometryStreamRead(pStream);
    }
    if (pGeometry == nullptr) {
      return FALSE;
    }
    // The count rises only as geometries arrive, so after a failure halfway RpClumpStreamRead can
    // release exactly those that were read. The reference from the read passes to the list.
    pList->ppGeometries[pList->iNumGeometries++] = pGeometry;
  }
  return TRUE;
}

// Reads a light or camera entry: the frame index, then the member's chunk.
template <typename Member>
RwBool ReadMember(RwStream* pStream, RpClump* pClump, const RwFrameList* pFrames, RwUInt32 uType, const char* pszWhat,
                  Member* (*pfnRead)(RwStream*), void (*pfnAttach)(RpClump*, Member*, RwFrame*)) {
  // Starts at -1, an index that the range check below refuses.
  RwInt32 iFrame = -1;
  RwUInt32 uLength = 0;
  if (!RpWorldReadStructChunk(pStream, &iFrame, 4, &uLength, "RpClumpStreamRead")) {
    return FALSE;
  }
  RwMemNative32(&iFrame, 4);
  // Tested before the member's chunk is read, so a bad frame index fails while there is no light
  // or camera to destroy.
  if (uLength < 4 || iFrame < 0 || iFrame >= pFrames->iNumFrames) {
    RwOsLogError("RpClumpStreamRead: %s on frame %d of %d", pszWhat, iFrame, pFrames->iNumFrames);
    return FALSE;
  }
  RwUInt32 uMemberLength = 0;
  if (!RpWorldFindVersionedChunk(pStream, uType, &uMemberLength, "RpClumpStreamRead", pszWhat)) {
    return FALSE;
  }
  Member* pMember = pfnRead(pStream);
  if (pMember == nullptr) {
    return FALSE;
  }
  // From here the clump owns the member, and a later failure releases it through RpClumpDestroy.
  pfnAttach(pClump, pMember, pFrames->ppFrames[iFrame]);
  return TRUE;
}

void AttachLight(RpClump* pClump, RpLight* pLight, RwFrame* pFrame) {
  RpLightSetFrame(pLight, pFrame);
  RpClumpAddLight(pClump, pLight);
}

void AttachCamera(RpClump* pClump, RwCamera* pCamera, RwFrame* pFrame) {
  RwCameraSetFrame(pCamera, pFrame);
  RpClumpAddCamera(pClump, pCamera);
}

// Everything a clump write needs, built once for the size and once for the write.
struct ClumpLists {
  RwInt32 iNumAtomics;
  RpAtomic** ppAtomics;
  RwFrameList sFrames;
  GeometryList sGeometries;
};

// On failure it frees whatever it had built, so callers must call ReleaseClumpLists only after
// TRUE. On success the lists describe the clump as it is now; it must not gain or lose atomics,
// frames or geometries until they are released.
RwBool BuildClumpLists(RpClump* pClump, ClumpLists* pLists) {
  std::memset(pLists, 0, sizeof(*pLists));
  RwFrame* pFrame = RpClumpGetFrame(pClump);
  // All frame indices are found by walking the hierarchy from this frame, so a clump without one
  // cannot be written.
  if (pFrame == nullptr) {
    RwOsLogError("RpClumpStreamWrite: the clump has no frame");
    return FALSE;
  }
  pLists->iNumAtomics = RpClumpGetNumAtomics(pClump);
  pLists->ppAtomics = CollectAtomics(pClump, pLists->iNumAtomics);
  if (pLists->ppAtomics == nullptr) {
    return FALSE;
  }
  if (RwFrameListInitialize(&pLists->sFrames, pFrame) == nullptr) {
    RwFree(pLists->ppAtomics);
    return FALSE;
  }
  if (!BuildGeometryList(pLists->ppAtomics, pLists->iNumAtomics, &pLists->sGeometries)) {
    RwFrameListDeinitialize(&pLists->sFrames);
    RwFree(pLists->ppAtomics);
    return FALSE;
  }
  return TRUE;
}

void ReleaseClumpLists(ClumpLists* pLists) {
  ReleaseGeometryList(&pLists->sGeometries);
  RwFrameListDeinitialize(&pLists->sFrames);
  RwFree(pLists->ppAtomics);
}

// Adds up every part in the clump chunk except its own header. The closing extension chunk is
// included even though RpClumpStreamWrite emits it after WriteClumpBody returns. A part added to
// the writer must be added here too, or readers would misjudge where the clump ends.
RwUInt32 ClumpPayload(RpClump* pClump, const ClumpLists& sLists) {
  RwUInt32 uSize = kClumpstreamHeader + kClumpStructBytes + kClumpstreamHeader + RwFrameListStreamGetSize(&sLists.sFrames) + kClumpstreamHeader +
                   GeometryListPayload(&sLists.sGeometries);
  for (RwInt32 i = 0; i < sLists.iNumAtomics; ++i) {
    uSize += kClumpstreamHeader + AtomicInClumpPayload(sLists.ppAtomics[i]);
  }
  RpClumpForAllLights(
      pClump,
      [](RpLight* pLight, void* pData) {
        *static_cast<RwUInt32*>(pData) += kClumpstreamHeader + 4 + kClumpstreamHeader + RpLightStreamGetSize(pLight);
        return pLight;
      },
      &uSize);
  RpClumpForAllCameras(
      pClump,
      [](RwCamera* pCamera, void* pData) {
        *static_cast<RwUInt32*>(pData) += kClumpstreamHeader + 4 + kClumpstreamHeader + RwCameraStreamGetSize(pCamera);
        return pCamera;
      },
      &uSize);
  return uSize + kClumpstreamHeader + static_cast<RwUInt32>(RwPluginRegistryGetSize(RpClumpRegistry(), pClump));
}

// Carries the stream and frame list into the light and camera callbacks, and their success back
// out, as the walk itself does not report a write that failed.
struct MemberWrite {
  RwStream* pStream;
  const RwFrameList* pFrames;
  RwBool bOk;
};

// A light or camera on a frame outside the clump's hierarchy has no index that a reader could
// resolve, so the write fails rather than storing -1.
RwBool WriteMemberIndex(MemberWrite* pWrite, RwFrame* pFrame) {
  RwInt32 iIndex = -1;
  if (pFrame == nullptr || !RwFrameListFindFrame(pWrite->pFrames, pFrame, &iIndex)) {
    RwOsLogError("RpClumpStreamWrite: a light or camera hangs outside the clump's frames");
    return FALSE;
  }
  return WriteIndexStruct(pWrite->pStream, iIndex);
}

// The order of the writes is the order RpClumpStreamRead expects, with frames and geometries ahead
// of everything that refers to them. A failure partway leaves the chunks already written in the
// stream.
RwBool WriteClumpBody(RpClump* pClump, RwStream* pStream, const ClumpLists& sLists) {
  const RpClumpChunkInfo sInfo = {sLists.iNumAtomics, RpClumpGetNumLights(pClump), RpClumpGetNumCameras(pClump)};
  if (RwStreamWriteChunkHeader(pStream, rwID_CLUMP, static_cast<RwInt32>(ClumpPayload(pClump, sLists)),
                               rwLIBRARYVERSION, rwLIBRARYBUILD) == nullptr ||
      RwStreamWriteChunkHeader(pStream, rwID_STRUCT, kClumpStructBytes, rwLIBRARYVERSION, rwLIBRARYBUILD) == nullptr ||
      RwStreamWriteInt32(pStream, reinterpret_cast<const RwInt32*>(&sInfo), sizeof(sInfo)) == nullptr ||
      RwFrameListStreamWrite(&sLists.sFrames, pStream) == nullptr) {
    return FALSE;
  }
  const GeometryList& sGeometries = sLists.sGeometries;
  if (RwStreamWriteChunkHeader(pStream, rwID_GEOMETRYLIST, static_cast<RwInt32>(GeometryListPayload(&sGeometries)),
                               rwLIBRARYVERSION, rwLIBRARYBUILD) == nullptr ||
      !WriteIndexStruct(pStream, sGeometries.iNumGeometries)) {
    return FALSE;
  }
  for (RwInt32 i = 0; i < sGeometries.iNumGeometries; ++i) {
    if (RpGeometryStreamWrite(sGeometries.ppGeometries[i], pStream) == nullptr) {
      return FALSE;
    }
  }
  for (RwInt32 i = 0; i < sLists.iNumAtomics; ++i) {
    const RpAtomic* pAtomic = sLists.ppAtomics[i];
    RwInt32 iFrame = -1;
    const RwInt32 iGeometry = FindGeometry(&sGeometries, pAtomic->pGeometry);
    if (RpAtomicGetFrame(pAtomic) == nullptr || !RwFrameListFindFrame(&sLists.sFrames, RpAtomicGetFrame(pAtomic), &iFrame) ||
        iGeometry < 0) {
      RwOsLogError("RpClumpStreamWrite: atomic %d has no frame or geometry in the clump's lists", i);
      return FALSE;
    }
    if (!WriteAtomicHead(pStream, pAtomic, AtomicInClumpPayload(pAtomic), iFrame, iGeometry) ||
        RwPluginRegistryWriteDataChunks(RpAtomicRegistry(), pStream, pAtomic) == nullptr) {
      return FALSE;
    }
  }
  MemberWrite sWrite = {pStream, &sLists.sFrames, TRUE};
  RpClumpForAllLights(
      pClump,
      [](RpLight* pLight, void* pData) -> RpLight* {
        auto* pWrite = static_cast<MemberWrite*>(pData);
        pWrite->bOk = WriteMemberIndex(pWrite, RpLightGetFrame(pLight)) &&
                      RpLightStreamWrite(pLight, pWrite->pStream) != nullptr;
        // A null return ends the walk, so after a failed write no further light is sent to the
        // stream and bOk keeps the failure.
        return pWrite->bOk ? pLight : nullptr;
      },
      &sWrite);
  // Once a light has failed, the cameras must not run: the first successful one would set bOk back
  // to TRUE.
  if (sWrite.bOk) {
    RpClumpForAllCameras(
        pClump,
        [](RwCamera* pCamera, void* pData) -> RwCamera* {
          auto* pWrite = static_cast<MemberWrite*>(pData);
          pWrite->bOk = WriteMemberIndex(pWrite, RwCameraGetFrame(pCamera)) &&
                        RwCameraStreamWrite(pCamera, pWrite->pStream) != nullptr;
          return pWrite->bOk ? pCamera : nullptr;
        },
        &sWrite);
  }
  return sWrite.bOk;
}

}  // namespace

// Right-to-render data of atomics: the pipeline an atomic was drawn with, named by its owner.
RwStream* RpRightToRenderDataRead(RwStream* pStream, RwInt32 iLength, RwUInt32* puId, RwUInt32* puData,
                                  const char* pszFunction) {
  RwInt32 aiValues[2] = {0, 0};
  // Takes the id and data from 8 bytes or more, or the id alone from 4 to 7. A length of 12 keeps
  // 8 and skips 4; a length of 6 keeps 4, skips 2 and leaves the data word 0. Below 4, negative
  // lengths included, there is no id and the read fails.
  const RwUInt32 uKept = iLength >= 8 ? 8 : (iLength >= 4 ? 4 : 0);
  if (uKept == 0 || RwStreamReadInt32(pStream, aiValues, uKept) == nullptr ||
      (static_cast<RwUInt32>(iLength) > uKept && RwStreamSkip(pStream, static_cast<RwUInt32>(iLength) - uKept) == nullptr)) {
    RwOsLogError("%s: right-to-render data of %d bytes not read", pszFunction, iLength);
    return nullptr;
  }
  *puId = static_cast<RwUInt32>(aiValues[0]);
  *puData = static_cast<RwUInt32>(aiValues[1]);
  return pStream;
}

RwStream* RpAtomicRightToRenderStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  // The values are parked rather than applied at once, since other extension data of the same
  // atomic may still follow in the stream.
  return RpRightToRenderDataRead(pStream, iLength, &s_uRightsPluginId, &s_uRightsData, "RpAtomicStreamRead");
}

RwStream* RpAtomicRightToRenderStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  // Needs an atomic with a pipeline. The id goes first and the data second, the order
  // RpRightToRenderDataRead takes them in.
  const RxPipeline* pPipeline = static_cast<const RpAtomic*>(pObject)->pPipeline;
  const RwInt32 aiValues[2] = {static_cast<RwInt32>(pPipeline->uPluginId), static_cast<RwInt32>(pPipeline->uPluginData)};
  return RwStreamWriteInt32(pStream, aiValues, sizeof(aiValues));
}

RwInt32 RpAtomicRightToRenderStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  const RxPipeline* pPipeline = static_cast<const RpAtomic*>(pObject)->pPipeline;
  // Gives 0 without a pipeline or when its plugin id is 0, because ReadAtomic takes id 0 to mean
  // that no rights were stored. The 8 is the two 32-bit values of the write callback.
  return pPipeline != nullptr && pPipeline->uPluginId != 0 ? 8 : 0;
}

// ---------------------------------------------------------------------------------------
// Atomics

RwUInt32 RpAtomicStreamGetSize(RpAtomic* pAtomic) {
  // Unlike an atomic inside a clump, this form carries its geometry, so the geometry's header and
  // size are part of the payload. A missing geometry counts as 0 here, though RpAtomicStreamWrite
  // refuses such an atomic.
  const RwUInt32 uGeometry = pAtomic->pGeometry != nullptr ? RpGeometryStreamGetSize(pAtomic->pGeometry) : 0;
  return kClumpstreamHeader + kAtomicStructBytes + kClumpstreamHeader + uGeometry + kClumpstreamHeader +
         static_cast<RwUInt32>(RwPluginRegistryGetSize(RpAtomicRegistry(), pAtomic));
}

RpAtomic* RpAtomicStreamWrite(RpAtomic* pAtomic, RwStream* pStream) {
  if (pAtomic->pGeometry == nullptr) {
    RwOsLogError("RpAtomicStreamWrite: the atomic has no geometry");
    return nullptr;
  }
  if (!WriteAtomicHead(pStream, pAtomic, RpAtomicStreamGetSize(pAtomic), 0, 0) ||
      RpGeometryStreamWrite(pAtomic->pGeometry, pStream) == nullptr ||
      RwPluginRegistryWriteDataChunks(RpAtomicRegistry(), pStream, pAtomic) == nullptr) {
    RwOsLogError("RpAtomicStreamWrite: write failed");
    return nullptr;
  }
  return pAtomic;
}

// Expects the stream just past the atomic's chunk header. Without lists the atomic gets no frame
// and reads its geometry from its own chunk.
RpAtomic* RpAtomicStreamRead(RwStream* pStream) { return ReadAtomic(pStream, nullptr, nullptr); }

// ---------------------------------------------------------------------------------------
// Clumps

RwUInt32 RpClumpStreamGetSize(RpClump* pClump) {
  ClumpLists sLists;
  if (!BuildClumpLists(pClump, &sLists)) {
    // No payload can be this small, as the struct and list headers always count, so 0 marks a
    // failure.
    return 0;
  }
  const RwUInt32 uSize = ClumpPayload(pClump, sLists);
  ReleaseClumpLists(&sLists);
  return uSize;
}

RpClump* RpClumpStreamWrite(RpClump* pClump, RwStream* pStream) {
  ClumpLists sLists;
  if (!BuildClumpLists(pClump, &sLists)) {
    return nullptr;
  }
  const RwBool bOk = WriteClumpBody(pClump, pStream, sLists);
  ReleaseClumpLists(&sLists);
  // The extension chunk comes last and needs none of the temporary lists, so they are released
  // first, which also covers the path where the body failed.
  if (!bOk || RwPluginRegistryWriteDataChunks(RpClumpRegistry(), pStream, pClump) == nullptr) {
    RwOsLogError("RpClumpStreamWrite: write failed");
    return nullptr;
  }
  return pClump;
}

// Reads the counts without building anything and leaves the stream after the struct. The byte
// count includes the struct's header, so the caller can tell how far into the clump chunk it has
// come.
RwStream* RpClumpChunkInfoRead(RwStream* pStream, RpClumpChunkInfo* pInfo, RwInt32* piBytesRead) {
  RwUInt32 uLength = 0;
  if (!ReadClumpStruct(pStream, pInfo, &uLength, "RpClumpChunkInfoRead")) {
    return nullptr;
  }
  if (piBytesRead != nullptr) {
    *piBytesRead = static_cast<RwInt32>(uLength + kClumpstreamHeader);
  }
  return pStream;
}

RpClump* RpClumpStreamRead(RwStream* pStream) {
  RpClumpChunkInfo sInfo;
  RwUInt32 uLength = 0;
  if (!ReadClumpStruct(pStream, &sInfo, &uLength, "RpClumpStreamRead")) {
    return nullptr;
  }
  if (!ClumpCountsFit(pStream, sInfo)) {
    RaiseRead();
    RwOsLogError("RpClumpStreamRead: %d atomics, %d lights, %d cameras do not fit the stream", sInfo.iNumAtomics,
                 sInfo.iNumLights, sInfo.iNumCameras);
    return nullptr;
  }
  RpClump* pClump = RpClumpCreate();
  if (pClump == nullptr) {
    RwOsLogError("RpClumpStreamRead: no clump left");
    return nullptr;
  }
  RwFrameList sFrames = {nullptr, 0};
  GeometryList sGeometries = {nullptr, 0};
  // From here a failure only clears bOk: the later steps are passed over, and control still
  // reaches the shared release of the lists and the clump below.
  RwBool bOk = ReadFrames(pStream, pClump, &sFrames) && ReadGeometryList(pStream, &sGeometries);
  for (RwInt32 i = 0; bOk && i < sInfo.iNumAtomics; ++i) {
    RwUInt32 uAtomicLength = 0;
    RpAtomic* pAtomic = nullptr;
    if (RpWorldFindVersionedChunk(pStream, rwID_ATOMIC, &uAtomicLength, "RpClumpStreamRead", "atomic")) {
      pAtomic = ReadAtomic(pStream, &sFrames, &sGeometries);
    }
    if (pAtomic == nullptr) {
      bOk = FALSE;
    } else {
      // Added as soon as it is read, so that if a later atomic, light or camera fails, destroying
      // the clump takes this one with it.
      RpClumpAddAtomic(pClump, pAtomic);
    }
  }
  for (RwInt32 i = 0; bOk && i < sInfo.iNumLights; ++i) {
    bOk = ReadMember<RpLight>(pStream, pClump, &sFrames, rwID_LIGHT, "light", RpLightStreamRead, AttachLight);
  }
  for (RwInt32 i = 0; bOk && i < sInfo.iNumCameras; ++i) {
    bOk = ReadMember<RwCamera>(pStream, pClump, &sFrames, rwID_CAMERA, "camera", RwCameraStreamRead, AttachCamera);
  }
  // Each geometry now lives through its atomics; one no atomic uses goes here.
  ReleaseGeometryList(&sGeometries);
  // The array is null when reading stopped before a frame list was made. Only the array is given
  // up here; the frames live on in the clump's hierarchy.
  if (sFrames.ppFrames != nullptr) {
    RwFrameListDeinitialize(&sFrames);
  }
  if (bOk && RwPluginRegistryReadDataChunks(RpClumpRegistry(), pStream, pClump) == nullptr) {
    RwOsLogError("RpClumpStreamRead: extension data not read");
    bOk = FALSE;
  }
  if (!bOk) {
    RaiseRead();
    RpClumpDestroy(pClump);
    return nullptr;
  }
  return pClump;
}
