// Byte streams over files, memory and caller callbacks, and the chunk headers every engine
// file is built from. Readers treat every stream as untrusted: a short read, a chunk that
// runs past the data, or a stamp outside the accepted versions fails with an error record.

#include <cstring>

#include "engine/src/plcore/plcore.h"

namespace {

// Gives files, memory and callbacks one interface for reading, writing and skipping, and builds
// chunk headers and typed data on it. RwStreamOpen takes a stream from the module's free list and
// fills the part of uData that belongs to its type; each later call switches on iType to choose
// the backend. The chunk functions and typed readers and writers go through RwStreamRead,
// RwStreamWrite and RwStreamSkip, so they work on every stream type. The stream module must be
// open before a stream can be, and RwStreamClose settles who owns a memory buffer.
constexpr RwUInt32 kMemoryGrowth = 512;  // memory streams grow by at least this much
constexpr RwUInt32 kRealPiece = 256;     // bytes converted at a time when writing reals

RwInt32 s_iStreamBlockSize = 16;
RwInt32 s_iStreamBlocksToPrealloc = 1;
RwInt32 s_iStreamModuleOffset = -1;
RwInt32 s_iStreamModuleOpenCount = 0;

// The module's block in the engine instance holds just this one pointer.
RwFreeList** StreamFreeListSlot() {
  return static_cast<RwFreeList**>(RwEngineGetModuleBlock(s_iStreamModuleOffset));
}

void CoreError(RwInt32 iCode) { RwErrorRaise(rwID_COREPLUGIN, iCode); }

// Only a stream taken from the free list goes back there; the memory of other streams is not
// touched.
RwBool ReleaseStream(RwStream* pStream) {
  if (pStream->bOwned) {
    RwFreeListFree(*StreamFreeListSlot(), pStream);
  }
  return TRUE;
}

// Decides bIsComplex in RwStreamReadChunkHeaderInfo. A type outside these ranges, such as 12, is
// reported as not complex.
RwBool IsContainerChunk(RwUInt32 uType) {
  return (uType >= 5 && uType <= 11) || (uType >= 14 && uType <= 16) || uType == 18 || uType == 20 || uType == 26;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Module

RwBool RwStreamSetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc) {
  s_iStreamBlockSize = iBlockSize;
  s_iStreamBlocksToPrealloc = iNumBlocksToPrealloc;
  return TRUE;
}

void* RwStreamModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  s_iStreamModuleOffset = iOffset;
  RwFreeList* pList = RwFreeListCreateAndPreallocateSpace(static_cast<RwInt32>(sizeof(RwStream)), s_iStreamBlockSize, 0,
                                                          s_iStreamBlocksToPrealloc, nullptr);
  if (pList == nullptr) {
    return nullptr;
  }
  *reinterpret_cast<RwFreeList**>(static_cast<RwUInt8*>(pInstance) + iOffset) = pList;
  // Counted only once the list is in its slot, because RwStreamOpen uses the slot as soon as the
  // count is positive.
  ++s_iStreamModuleOpenCount;
  return pInstance;
}

// Close all streams before this, since RwStreamClose hands them back through the slot that is
// cleared here.
void* RwStreamModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  RwFreeList** ppList = reinterpret_cast<RwFreeList**>(static_cast<RwUInt8*>(pInstance) + iOffset);
  if (*ppList != nullptr) {
    RwFreeListDestroy(*ppList);
    *ppList = nullptr;
  }
  --s_iStreamModuleOpenCount;
  return pInstance;
}

namespace {
RwInt32 s_iColourModuleOpenCount = 0;
}

// This module keeps no data in the instance, only a count of its opens.
void* RwColourModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  ++s_iColourModuleOpenCount;
  return pInstance;
}

void* RwColourModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  --s_iColourModuleOpenCount;
  return pInstance;
}

// ---------------------------------------------------------------------------------------
// Library stamps

RwUInt32 RwLibraryStampMake(RwUInt32 uVersion, RwUInt32 uBuild) {
  return (((uVersion - 0x30000u) & 0x3FF00u) << 14) | ((uVersion & 0x3Fu) << 16) | (uBuild & 0xFFFFu);
}

// Reverses RwLibraryStampMake: 0x1803FFFF gives version 0x36003 and build 0xFFFF. Either result
// pointer may be null.
void RwLibraryStampDecode(RwUInt32 uStamp, RwUInt32* puVersion, RwUInt32* puBuild) {
  RwUInt32 uVersion;
  RwUInt32 uBuild;
  // An empty upper half marks the old form: 0x310 becomes version 0x31000.
  if ((uStamp & 0xFFFF0000u) == 0) {
    // Old-style stamp: the version shifted down a byte, no build number.
    uVersion = uStamp << 8;
    uBuild = 0;
  } else {
    uVersion = (((uStamp >> 14) & 0x3FF00u) + 0x30000u) | ((uStamp >> 16) & 0x3Fu);
    uBuild = uStamp & 0xFFFFu;
  }
  if (puVersion != nullptr) {
    *puVersion = uVersion;
  }
  if (puBuild != nullptr) {
    *puBuild = uBuild;
  }
}

// ---------------------------------------------------------------------------------------
// Open and close

RwStream* RwStreamOpen(RwInt32 iType, RwInt32 iAccess, const void* pData) {
  if (s_iStreamModuleOpenCount <= 0) {
    CoreError(E_RW_BADSTREAMTYPE);
    return nullptr;
  }
  RwStream* pStream = static_cast<RwStream*>(RwFreeListAlloc(*StreamFreeListSlot()));
  if (pStream == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, sizeof(RwStream)));
    return nullptr;
  }
  // Clears what an earlier user of this free-list slot may have left behind.
  std::memset(pStream, 0, sizeof(*pStream));
  pStream->iType = iType;
  pStream->iAccess = iAccess;
  pStream->bOwned = TRUE;
  const RwFileFunctions* pFile = &RwEngineInstance->sFileFuncs;
  RwBool bOpened = FALSE;
  switch (iType) {
    case rwSTREAMFILE: {
      void* pHandle = const_cast<void*>(pData);
      // Asking for the position shows whether the handle is usable before the stream accepts it.
      if (pHandle != nullptr && pFile->pfnTell(pHandle) != -1) {
        pStream->uData.pFile = pHandle;
        bOpened = TRUE;
      }
      break;
    }
    case rwSTREAMFILENAME: {
      const RwChar* pszMode = nullptr;
      if (iAccess == rwSTREAMREAD) {
        pszMode = "rb";
      } else if (iAccess == rwSTREAMWRITE) {
        pszMode = "wb";
      } else if (iAccess == rwSTREAMAPPEND) {
        pszMode = "ab";
      } else {
        CoreError(E_RW_BADSTREAMACCESS);
        break;
      }
      const RwChar* pszName = static_cast<const RwChar*>(pData);
      void* pHandle = pszName != nullptr ? pFile->pfnOpen(pszName, pszMode) : nullptr;
      if (pHandle == nullptr) {
        RwErrorRaise(0, RwErrorMakeCode(E_RW_BADOPEN, pszName));
        break;
      }
      pStream->uData.pFile = pHandle;
      bOpened = TRUE;
      break;
    }
    case rwSTREAMMEMORY: {
      const RwMemory* pMemory = static_cast<const RwMemory*>(pData);
      RwStreamMemory* pMem = &pStream->uData.sMemory;
      // pData is ignored here. The buffer is allocated at the first write and belongs to the
      // stream until RwStreamClose.
      if (iAccess == rwSTREAMWRITE) {
        pMem->uPosition = 0;
        pMem->uCapacity = 0;
        pMem->pBuffer = nullptr;
        bOpened = TRUE;
      } else if (iAccess != rwSTREAMREAD && iAccess != rwSTREAMAPPEND) {
        CoreError(E_RW_BADSTREAMACCESS);
      } else if (pMemory == nullptr || (pMemory->pStart == nullptr && pMemory->uLength != 0)) {
        RwErrorRaise(0, RwErrorMakeCode(E_RW_NULLP));
      } else {
        // Appending starts at the end of the caller's data with no room to spare, so the first
        // write of any bytes reallocates that buffer. It must therefore come from the engine's
        // allocator, and the caller's pStart may be stale afterwards.
        pMem->uPosition = iAccess == rwSTREAMREAD ? 0 : pMemory->uLength;
        pMem->uCapacity = pMemory->uLength;
        pMem->pBuffer = pMemory->pStart;
        bOpened = TRUE;
      }
      break;
    }
    case rwSTREAMCUSTOM:
      if (pData == nullptr) {
        RwErrorRaise(0, RwErrorMakeCode(E_RW_NULLP));
        break;
      }
      // The callback table is copied, so the caller's structure may go away, but what its pData
      // points to must last as long as the stream.
      pStream->uData.sCustom = *static_cast<const RwStreamCustom*>(pData);
      bOpened = TRUE;
      break;
    default:
      CoreError(E_RW_BADSTREAMTYPE);
      break;
  }
  if (!bOpened) {
    RwFreeListFree(*StreamFreeListSlot(), pStream);
    return nullptr;
  }
  return pStream;
}

// For a memory stream opened to write or append, pData may point to an RwMemory that receives the
// buffer. The result reports whether closing a named file succeeded; the stream itself is released
// even if it did not.
RwBool RwStreamClose(RwStream* pStream, void* pData) {
  if (pStream == nullptr) {
    return FALSE;
  }
  RwBool bResult = TRUE;
  switch (pStream->iType) {
    case rwSTREAMFILENAME:
      bResult = RwEngineInstance->sFileFuncs.pfnClose(pStream->uData.pFile) == 0;
      break;
    case rwSTREAMFILE:
      break;  // the caller's handle stays open
    case rwSTREAMMEMORY: {
      RwStreamMemory* pMem = &pStream->uData.sMemory;
      if (pStream->iAccess == rwSTREAMWRITE || pStream->iAccess == rwSTREAMAPPEND) {
        if (pData != nullptr) {
          RwMemory* pOut = static_cast<RwMemory*>(pData);
          // The buffer now belongs to the caller. The length is what was written, not the
          // capacity, which is often larger.
          pOut->pStart = pMem->pBuffer;
          pOut->uLength = pMem->uPosition;
        } else if (pStream->iAccess == rwSTREAMWRITE && pMem->pBuffer != nullptr) {
          // Nobody takes the written bytes; the buffer is ours to give back.
          RwFree(pMem->pBuffer);
        }
      }
      break;
    }
    case rwSTREAMCUSTOM:
      // The close callback is optional.
      if (pStream->uData.sCustom.pfnClose != nullptr) {
        pStream->uData.sCustom.pfnClose(pStream->uData.sCustom.pData);
      }
      break;
    default:
      CoreError(E_RW_BADSTREAMTYPE);
      return FALSE;
  }
  ReleaseStream(pStream);
  return bResult;
}

// ---------------------------------------------------------------------------------------
// Read, write, skip

RwUInt32 RwStreamRead(RwStream* pStream, void* pBuffer, RwUInt32 uLength) {
  switch (pStream->iType) {
    case rwSTREAMFILE:
    case rwSTREAMFILENAME: {
      const RwFileFunctions* pFile = &RwEngineInstance->sFileFuncs;
      size_t uCount = pFile->pfnRead(pBuffer, 1, uLength, pStream->uData.pFile);
      // A count above the request from the file callback is cut, so callers can rely on the result
      // never exceeding uLength.
      if (uCount > uLength) {
        uCount = uLength;
      }
      if (uCount != uLength) {
        if (pFile->pfnEof(pStream->uData.pFile)) {
          CoreError(E_RW_ENDOFSTREAM);
        } else {
          RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
        }
      }
      return static_cast<RwUInt32>(uCount);
    }
    case rwSTREAMMEMORY: {
      RwStreamMemory* pMem = &pStream->uData.sMemory;
      const RwUInt32 uLeft = pMem->uCapacity > pMem->uPosition ? pMem->uCapacity - pMem->uPosition : 0;
      // With 10 bytes left and 16 asked for, the error is raised, 10 bytes are copied and the
      // position stops at the end.
      if (uLeft < uLength) {
        CoreError(E_RW_ENDOFSTREAM);
        uLength = uLeft;
      }
      // An empty stream may have a null buffer, which must not reach memcpy.
      if (uLength > 0) {
        std::memcpy(pBuffer, pMem->pBuffer + pMem->uPosition, uLength);
      }
      pMem->uPosition += uLength;
      return uLength;
    }
    case rwSTREAMCUSTOM: {
      if (pStream->uData.sCustom.pfnRead == nullptr) {
        RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
        return 0;
      }
      const RwUInt32 uCount = pStream->uData.sCustom.pfnRead(pStream->uData.sCustom.pData, pBuffer, uLength);
      // The count is limited to the request, but a short one raises no error here; ReadExact and
      // RwStreamReadChunkHeader raise theirs.
      return uCount > uLength ? uLength : uCount;
    }
    default:
      CoreError(E_RW_BADSTREAMTYPE);
      return 0;
  }
}

// Returns the stream, or null if not everything could be written. File data may be partly written
// by then, while a memory stream is unchanged in content and position.
RwStream* RwStreamWrite(RwStream* pStream, const void* pBuffer, RwUInt32 uLength) {
  switch (pStream->iType) {
    case rwSTREAMFILE:
    case rwSTREAMFILENAME:
      if (RwEngineInstance->sFileFuncs.pfnWrite(pBuffer, 1, uLength, pStream->uData.pFile) != uLength) {
        RwErrorRaise(0, RwErrorMakeCode(E_RW_WRITE));
        return nullptr;
      }
      return pStream;
    case rwSTREAMMEMORY: {
      RwStreamMemory* pMem = &pStream->uData.sMemory;
      if (pStream->iAccess == rwSTREAMREAD) {
        // The memory belongs to the caller and may not even be heap memory.
        CoreError(E_RW_BADSTREAMACCESS);
        return nullptr;
      }
      if (pMem->pBuffer == nullptr) {
        pMem->pBuffer = static_cast<RwUInt8*>(RwMalloc(kMemoryGrowth));
        if (pMem->pBuffer == nullptr) {
          RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, kMemoryGrowth));
          return nullptr;
        }
        pMem->uCapacity = kMemoryGrowth;
      }
      // The position never passes the capacity, so this subtraction cannot wrap.
      if (pMem->uCapacity - pMem->uPosition < uLength) {
        // At least the request and the fixed step, and half the buffer once it is larger:
        // a stream written in many pieces (a texture dictionary's levels) is then copied a
        // few times over as it grows, not once for every piece.
        RwUInt32 uGrowth = uLength < kMemoryGrowth ? kMemoryGrowth : uLength;
        const RwUInt32 uHalf = pMem->uCapacity / 2;
        // The half step is used only where the new capacity still fits in 32 bits. A full buffer
        // of 4096 taking 100 more bytes grows by 2048 to 6144; a first write of 2000 grows the
        // initial 512 to 2512.
        if (uGrowth < uHalf && uHalf <= UINT32_MAX - pMem->uCapacity) {
          uGrowth = uHalf;
        }
        // Even the smaller step would overflow the capacity, so the write is refused with the
        // buffer unchanged.
        if (uGrowth > UINT32_MAX - pMem->uCapacity) {
          RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uGrowth));
          return nullptr;
        }
        // The result goes to a local first, so that a failed reallocation leaves the stream with
        // its old buffer.
        RwUInt8* pGrown = static_cast<RwUInt8*>(RwRealloc(pMem->pBuffer, pMem->uCapacity + uGrowth));
        if (pGrown == nullptr) {
          RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uGrowth));
          return nullptr;
        }
        pMem->pBuffer = pGrown;
        pMem->uCapacity += uGrowth;
      }
      if (uLength > 0) {
        std::memcpy(pMem->pBuffer + pMem->uPosition, pBuffer, uLength);
      }
      pMem->uPosition += uLength;
      return pStream;
    }
    case rwSTREAMCUSTOM:
      if (pStream->uData.sCustom.pfnWrite == nullptr ||
          !pStream->uData.sCustom.pfnWrite(pStream->uData.sCustom.pData, pBuffer, uLength)) {
        RwErrorRaise(0, RwErrorMakeCode(E_RW_WRITE));
        return nullptr;
      }
      return pStream;
    default:
      CoreError(E_RW_BADSTREAMTYPE);
      return nullptr;
  }
}

// Moves forward without delivering data and returns null when it cannot.
RwStream* RwStreamSkip(RwStream* pStream, RwUInt32 uLength) {
  // Skipping nothing succeeds for every type, even for a custom stream without a skip callback.
  // RwStreamFindChunk relies on this for chunks of length zero.
  if (uLength == 0) {
    return pStream;
  }
  switch (pStream->iType) {
    case rwSTREAMFILE:
    case rwSTREAMFILENAME: {
      const RwFileFunctions* pFile = &RwEngineInstance->sFileFuncs;
      // Where the seek behaves like C's fseek it can go past the end of a file without failing;
      // the shortage then shows at the next read.
      if (pFile->pfnSeek(pStream->uData.pFile, static_cast<long>(uLength), 1 /* from the current position */) != 0) {
        if (pFile->pfnEof(pStream->uData.pFile)) {
          CoreError(E_RW_ENDOFSTREAM);
        }
        return nullptr;
      }
      return pStream;
    }
    case rwSTREAMMEMORY: {
      RwStreamMemory* pMem = &pStream->uData.sMemory;
      const RwUInt32 uLeft = pMem->uCapacity > pMem->uPosition ? pMem->uCapacity - pMem->uPosition : 0;
      if (uLength > uLeft) {
        // A skip past the end leaves the stream at its end, so later reads find nothing.
        pMem->uPosition = pMem->uCapacity;
        CoreError(E_RW_ENDOFSTREAM);
        return nullptr;
      }
      pMem->uPosition += uLength;
      return pStream;
    }
    case rwSTREAMCUSTOM:
      // There is no fallback to reading and discarding: without a skip callback the skip fails.
      if (pStream->uData.sCustom.pfnSkip == nullptr ||
          !pStream->uData.sCustom.pfnSkip(pStream->uData.sCustom.pData, uLength)) {
        return nullptr;
      }
      return pStream;
    default:
      CoreError(E_RW_BADSTREAMTYPE);
      return nullptr;
  }
}

// ---------------------------------------------------------------------------------------
// Chunk headers

RwBool RwStreamReadChunkHeader(RwStream* pStream, RwUInt32* puType, RwUInt32* puLength, RwUInt32* puVersion,
                               RwUInt32* puBuild) {
  RwChunkHeader sHeader;
  if (RwStreamRead(pStream, &sHeader, sizeof(sHeader)) != sizeof(sHeader)) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
    return FALSE;
  }
  // Must come before any field is used, as the header is stored little-endian.
  RwMemNative32(&sHeader, sizeof(sHeader));
  if (puType != nullptr) {
    *puType = sHeader.uType;
  }
  if (puLength != nullptr) {
    *puLength = sHeader.uLength;
  }
  RwLibraryStampDecode(sHeader.uLibraryID, puVersion, puBuild);
  return TRUE;
}

RwStream* RwStreamReadChunkHeaderInfo(RwStream* pStream, RwChunkHeaderInfo* pInfo) {
  RwChunkHeaderInfo sInfo;
  // Read into a local, so that pInfo is untouched when the header cannot be read.
  if (!RwStreamReadChunkHeader(pStream, &sInfo.uType, &sInfo.uLength, &sInfo.uVersion, &sInfo.uBuildNum)) {
    return nullptr;
  }
  sInfo.bIsComplex = IsContainerChunk(sInfo.uType);
  if (pInfo != nullptr) {
    *pInfo = sInfo;
  }
  return pStream;
}

// iLength counts the data after the header and not the header itself, since RwStreamFindChunk
// skips that many bytes from there. It is written first, so the caller must know the size of the
// data in advance.
RwStream* RwStreamWriteChunkHeader(RwStream* pStream, RwInt32 iType, RwInt32 iLength, RwUInt32 uVersion,
                                   RwUInt32 uBuild) {
  RwChunkHeader sHeader;
  sHeader.uType = static_cast<RwUInt32>(iType);
  sHeader.uLength = static_cast<RwUInt32>(iLength);
  sHeader.uLibraryID = RwLibraryStampMake(uVersion, uBuild);
  RwMemLittleEndian32(&sHeader, sizeof(sHeader));
  return RwStreamWrite(pStream, &sHeader, sizeof(sHeader));
}

// Searches forward among chunks on one level: a chunk of another type is skipped whole, including
// any chunks inside it. On success the stream stands at the data of the match. The search does not
// rewind, so after a failure the chunks passed over are behind the stream.
RwBool RwStreamFindChunk(RwStream* pStream, RwUInt32 uType, RwUInt32* puLength, RwUInt32* puVersion) {
  for (;;) {
    RwUInt32 uFoundType = 0;
    RwUInt32 uLength = 0;
    RwUInt32 uVersion = 0;
    if (!RwStreamReadChunkHeader(pStream, &uFoundType, &uLength, &uVersion, nullptr)) {
      return FALSE;
    }
    if (uFoundType == uType) {
      // Only the wanted chunk has its version tested; those skipped on the way may carry any
      // stamp.
      if (!RwLibraryVersionAccepted(uVersion)) {
        RwErrorRaise(0, RwErrorMakeCode(E_RW_BADVERSION));
        return FALSE;
      }
      if (puLength != nullptr) {
        *puLength = uLength;
      }
      if (puVersion != nullptr) {
        *puVersion = uVersion;
      }
      return TRUE;
    }
    // The length covers the data alone, so this lands on the next chunk's header.
    if (RwStreamSkip(pStream, uLength) == nullptr) {
      return FALSE;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Typed reads and writes

namespace {

// Reads exactly uBytes or raises the read error: the typed readers never convert a short
// read.
bool ReadExact(RwStream* pStream, void* pBuffer, RwUInt32 uBytes) {
  if (RwStreamRead(pStream, pBuffer, uBytes) != uBytes) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
    return false;
  }
  return true;
}

}  // namespace

// uBytes is a size in bytes, not a count of values: four integers need 16. After a failure the
// buffer may hold part of the data.
RwStream* RwStreamReadInt32(RwStream* pStream, RwInt32* pBuffer, RwUInt32 uBytes) {
  if (!ReadExact(pStream, pBuffer, uBytes)) {
    return nullptr;
  }
  RwMemNative32(pBuffer, uBytes);
  return pStream;
}

RwStream* RwStreamReadInt16(RwStream* pStream, RwInt16* pBuffer, RwUInt32 uBytes) {
  if (!ReadExact(pStream, pBuffer, uBytes)) {
    return nullptr;
  }
  RwMemNative16(pBuffer, uBytes);
  return pStream;
}

RwStream* RwStreamReadReal(RwStream* pStream, RwReal* pBuffer, RwUInt32 uBytes) {
  if (!ReadExact(pStream, pBuffer, uBytes)) {
    return nullptr;
  }
  // Byte order comes first, as the float conversion needs the value in native order;
  // RwStreamWriteReal applies the two opposite steps in reverse.
  RwMemNative32(pBuffer, uBytes);
  RwMemFloat32ToReal(pBuffer, uBytes);
  return pStream;
}

// The bytes go out as they lie in memory, which on this little-endian platform is already the
// order of the file.
RwStream* RwStreamWriteInt32(RwStream* pStream, const RwInt32* pBuffer, RwUInt32 uBytes) {
  return RwStreamWrite(pStream, pBuffer, uBytes);
}

RwStream* RwStreamWriteInt16(RwStream* pStream, const RwInt16* pBuffer, RwUInt32 uBytes) {
  return RwStreamWrite(pStream, pBuffer, uBytes);
}

RwStream* RwStreamWriteReal(RwStream* pStream, const RwReal* pBuffer, RwUInt32 uBytes) {
  // Converted a piece at a time in a scratch buffer, so the caller's data stays unchanged.
  RwUInt8 aPiece[kRealPiece];
  const RwUInt8* pSource = reinterpret_cast<const RwUInt8*>(pBuffer);
  while (uBytes > 0) {
    // 600 bytes go out as 256, 256 and 88. The piece size is a multiple of four, so no real is
    // split between two pieces.
    const RwUInt32 uPiece = uBytes < kRealPiece ? uBytes : kRealPiece;
    std::memcpy(aPiece, pSource, uPiece);
    RwMemRealToFloat32(aPiece, uPiece);
    RwMemLittleEndian32(aPiece, uPiece);
    // Pieces written before a failure stay in the stream.
    if (RwStreamWrite(pStream, aPiece, uPiece) == nullptr) {
      return nullptr;
    }
    pSource += uPiece;
    uBytes -= uPiece;
  }
  return pStream;
}

// This platform is little-endian with 32-bit IEEE reals: the conversions are identities.
void* RwMemLittleEndian32(void* pMem, RwUInt32) { return pMem; }
void* RwMemLittleEndian16(void* pMem, RwUInt32) { return pMem; }
void* RwMemNative32(void* pMem, RwUInt32) { return pMem; }
void* RwMemNative16(void* pMem, RwUInt32) { return pMem; }
void* RwMemRealToFloat32(void* pMem, RwUInt32) { return pMem; }
void* RwMemFloat32ToReal(void* pMem, RwUInt32) { return pMem; }

// Returns FALSE without setting puLeft for other stream types, which RwStreamBytesLeft uses to
// tell them apart. The end is the capacity, so the answer is meant for streams being read.
RwBool RwStreamMemoryBytesLeft(const RwStream* pStream, RwUInt32* puLeft) {
  if (pStream->iType != rwSTREAMMEMORY) {
    return FALSE;
  }
  const RwStreamMemory* pMem = &pStream->uData.sMemory;
  *puLeft = pMem->uCapacity > pMem->uPosition ? pMem->uCapacity - pMem->uPosition : 0;
  return TRUE;
}

// Lets a reader compare a stored length with the data that is there before acting on it. Files are
// measured by seeking to the end and back: at position 100 of a 350-byte file the result is 250.
// Custom streams cannot be measured and give FALSE.
RwBool RwStreamBytesLeft(const RwStream* pStream, RwUInt32* puLeft) {
  if (RwStreamMemoryBytesLeft(pStream, puLeft)) {
    return TRUE;
  }
  if (pStream->iType != rwSTREAMFILE && pStream->iType != rwSTREAMFILENAME) {
    return FALSE;
  }
  const RwFileFunctions* pFile = &RwEngineInstance->sFileFuncs;
  void* pHandle = pStream->uData.pFile;
  if (pFile->pfnTell == nullptr || pFile->pfnSeek == nullptr) {
    return FALSE;
  }
  const long lHere = pFile->pfnTell(pHandle);
  if (lHere < 0 || pFile->pfnSeek(pHandle, 0, 2 /* from the end */) != 0) {
    return FALSE;
  }
  const long lEnd = pFile->pfnTell(pHandle);
  // The return seek comes before the test of lEnd, so the position is restored even when the end
  // could not be read.
  if (pFile->pfnSeek(pHandle, lHere, 0 /* from the start */) != 0 || lEnd < 0) {
    return FALSE;
  }
  // A position beyond the end counts as nothing left, not as a negative amount.
  const long lLeft = lEnd > lHere ? lEnd - lHere : 0;
  *puLeft = lLeft > static_cast<long>(UINT32_MAX) ? UINT32_MAX : static_cast<RwUInt32>(lLeft);
  return TRUE;
}
