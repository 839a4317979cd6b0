// The plugin registry: per object class, the extensions modules and plugins add to every
// object of the class (a block at a fixed offset, with construct, destruct and copy steps)
// and their stream callbacks, which read and write the extension chunk.

#include <cstdio>
#include <cstring>

#include "engine/src/plcore/plcore.h"
#include "platform/logsink/logsink.h"

namespace {

// Extends objects with plugin data: RwPluginRegistryAddPlugin hands out blocks behind an object's
// own fields and keeps one entry per plugin in a list on the class's registry. The object calls
// (init, copy, deinit) and the stream calls walk that list, passing each callback the block's
// offset and size. Registration needs the module open and the engine not yet open, and stream
// callbacks attach only to a plugin already registered. Closing the module drops the entries and
// returns the registries to their original size.
RwInt32 s_iEntriesPerBlock = 64;
RwInt32 s_iBlocksToPrealloc = 1;
RwFreeList* s_pEntryList = nullptr;
RwBool s_bPluginModuleOpen = FALSE;

// With free lists off, the entries are plain allocations; this array remembers every
// registry that received one so that close can give them back.
RwPluginRegistry** s_ppRegistries = nullptr;
// Counts the registries in s_ppRegistries, which has exactly this many slots; RememberRegistry
// grows both together.
RwInt32 s_iNumRegistries = 0;

void* DefaultConstructor(void* pObject, RwInt32, RwInt32) { return pObject; }
void* DefaultDestructor(void* pObject, RwInt32, RwInt32) { return pObject; }
// A plugin without a copy step leaves the destination's block as it was before the copy.
void* DefaultCopy(void* pDst, const void*, RwInt32, RwInt32) { return pDst; }

// A linear search in registration order. Null means the plugin is not registered on this class,
// even if it is on another.
RwPluginRegEntry* FindEntry(const RwPluginRegistry* pReg, RwUInt32 uPluginID) {
  for (RwPluginRegEntry* pEntry = pReg->pFirstRegEntry; pEntry != nullptr; pEntry = pEntry->pNextRegEntry) {
    if (pEntry->uPluginID == uPluginID) {
      return pEntry;
    }
  }
  return nullptr;
}

// Puts a registry in the array once, however many plugins it receives; a second entry would make
// close walk the same registry twice.
RwBool RememberRegistry(RwPluginRegistry* pReg) {
  for (RwInt32 i = 0; i < s_iNumRegistries; ++i) {
    if (s_ppRegistries[i] == pReg) {
      return TRUE;
    }
  }
  // The result goes to a local first, so that a failed allocation leaves the array and its count
  // as they were.
  RwPluginRegistry** ppGrown = static_cast<RwPluginRegistry**>(
      RwRealloc(s_ppRegistries, sizeof(RwPluginRegistry*) * static_cast<size_t>(s_iNumRegistries + 1)));
  if (ppGrown == nullptr) {
    return FALSE;
  }
  s_ppRegistries = ppGrown;
  s_ppRegistries[s_iNumRegistries++] = pReg;
  return TRUE;
}

// Empties the list without freeing the entries; that is the caller's part. The size ceiling and
// the static flag stay as they were set.
void ResetRegistry(RwPluginRegistry* pReg) {
  pReg->iSizeOfStruct = pReg->iOrigSizeOfStruct;
  pReg->pFirstRegEntry = nullptr;
  pReg->pLastRegEntry = nullptr;
}

void ReleasePlainEntries(RwPluginRegistry* pReg) {
  RwPluginRegEntry* pEntry = pReg->pFirstRegEntry;
  while (pEntry != nullptr) {
    // The link is read before the entry that holds it is freed.
    RwPluginRegEntry* pNext = pEntry->pNextRegEntry;
    RwFree(pEntry);
    pEntry = pNext;
  }
  ResetRegistry(pReg);
}

// Runs once per entry, so a registry with three plugins is reset three times. That does no harm,
// because the reset only assigns fixed values and never follows the list.
void ResetOwner(void* pEntry, void*) { ResetRegistry(static_cast<RwPluginRegEntry*>(pEntry)->pParentRegistry); }

// The engine's core has no log of its own: the refusal goes straight to the viewer, as an
// error line.
void LogExtensionPastTheEnd(RwUInt32 uLength, RwUInt32 uLeft) {
  // Without a sink the line is dropped; the caller has already raised the error by then.
  if (!PlatLogSinkPresent()) {
    return;
  }
  // The text with two ten-digit numbers comes to about 100 characters, so it fits uncut.
  char szLine[160];
  std::snprintf(szLine, sizeof(szLine),
                "RwPluginRegistryReadDataChunks: an extension chunk of %u bytes, %u left in the stream", uLength,
                uLeft);
  PlatLogSinkSend(255, szLine);
}

}  // namespace

// The values are only stored: they take effect at the next RwPluginRegistryModuleOpen, and a list
// that already exists keeps its layout. Nothing is checked here, so the answer is always TRUE.
RwBool RwPluginRegistrySetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc) {
  s_iEntriesPerBlock = iBlockSize;
  s_iBlocksToPrealloc = iNumBlocksToPrealloc;
  return TRUE;
}

// Must succeed before any plugin is registered, since entries come from this list; the open flag
// is set only once the list exists.
RwBool RwPluginRegistryModuleOpen(void) {
  s_pEntryList = RwFreeListCreateAndPreallocateSpace(static_cast<RwInt32>(sizeof(RwPluginRegEntry)), s_iEntriesPerBlock,
                                                     0, s_iBlocksToPrealloc, nullptr);
  if (s_pEntryList == nullptr) {
    return FALSE;
  }
  s_bPluginModuleOpen = TRUE;
  return TRUE;
}

RwBool RwPluginRegistryModuleClose(void) {
  if (!s_bPluginModuleOpen) {
    return TRUE;
  }
  // With free lists off every entry is a plain allocation, found through the array of
  // registries; otherwise they all sit in the entry list and go with it, and the entries
  // themselves name the registries to reset.
  for (RwInt32 i = 0; i < s_iNumRegistries; ++i) {
    ReleasePlainEntries(s_ppRegistries[i]);
  }
  // This has to come before the list is destroyed, because ResetOwner reads each entry to find its
  // registry.
  RwFreeListForAllUsed(s_pEntryList, ResetOwner, nullptr);
  if (s_ppRegistries != nullptr) {
    RwFree(s_ppRegistries);
  }
  s_ppRegistries = nullptr;
  s_iNumRegistries = 0;
  RwFreeListDestroy(s_pEntryList);
  s_pEntryList = nullptr;
  s_bPluginModuleOpen = FALSE;
  return TRUE;
}

// Appends an extension block to the class and returns its offset, or -1 on refusal. A plugin ID
// that is already registered raises an error but still returns the existing offset; the first size
// and callbacks stay in force.
RwInt32 RwPluginRegistryAddPlugin(RwPluginRegistry* pReg, RwInt32 iSize, RwUInt32 uPluginID,
                                  RwPluginObjectConstructor pfnConstruct, RwPluginObjectDestructor pfnDestruct,
                                  RwPluginObjectCopy pfnCopy) {
  if (!s_bPluginModuleOpen || pReg == nullptr) {
    return -1;
  }
  // Objects of every class are sized when their module opens, so the layout is frozen once
  // an instance is open.
  if (g_iRwEngineOpenCount != 0) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_PLUGININIT));
    return -1;
  }
  if (iSize < 0) {
    return -1;
  }
  // The registry is remembered before an entry is made, so that no plain entry can exist that
  // close would not find. A later refusal in this function leaves it in the array, where an empty
  // list costs nothing.
  if (RwFreeListsSwitchedOff() && !RememberRegistry(pReg)) {
    return -1;
  }
  RwPluginRegEntry* pExisting = FindEntry(pReg, uPluginID);
  if (pExisting != nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_PLUGININIT));
    return pExisting->iOffset;
  }
  // Extensions hold pointers and doubles: each starts on an 8-byte boundary, which on this
  // 64-bit build is what a word boundary was when the layout was 32-bit.
  constexpr int64_t kAlign = 8;
  // Both the start and the length are rounded up to 8. With a struct size of 20 and a request for
  // 12 bytes, the block starts at 24, takes 16, and the struct grows to 40. The sums are done in
  // 64 bits so that a size near INT32_MAX reaches the check below instead of overflowing.
  const int64_t iStart = (static_cast<int64_t>(pReg->iSizeOfStruct) + kAlign - 1) & ~(kAlign - 1);
  const int64_t iNewEnd = iStart + ((static_cast<int64_t>(iSize) + kAlign - 1) & ~(kAlign - 1));
  // A ceiling of zero or less means that none is set.
  if (iNewEnd > INT32_MAX || (pReg->iMaxSizeOfStruct > 0 && iNewEnd > pReg->iMaxSizeOfStruct)) {
    return -1;
  }
  RwPluginRegEntry* pEntry = static_cast<RwPluginRegEntry*>(RwFreeListAlloc(s_pEntryList));
  if (pEntry == nullptr) {
    return -1;
  }
  // Clearing the entry leaves the stream, always and rights callbacks null, which the stream
  // functions read as "not supplied", and ends the list at this entry.
  std::memset(pEntry, 0, sizeof(*pEntry));
  pEntry->iOffset = static_cast<RwInt32>(iStart);
  pEntry->iSize = iSize;
  pEntry->uPluginID = uPluginID;
  // These three are never null after this, so the object functions call them without a check.
  pEntry->pfnConstructCB = pfnConstruct ? pfnConstruct : DefaultConstructor;
  pEntry->pfnDestructCB = pfnDestruct ? pfnDestruct : DefaultDestructor;
  pEntry->pfnCopyCB = pfnCopy ? pfnCopy : DefaultCopy;
  pEntry->pParentRegistry = pReg;
  // Entries join at the tail, so list order is registration order and offsets rise along it. The
  // back links let destruction run in reverse.
  pEntry->pPrevRegEntry = pReg->pLastRegEntry;
  if (pReg->pLastRegEntry != nullptr) {
    pReg->pLastRegEntry->pNextRegEntry = pEntry;
  } else {
    pReg->pFirstRegEntry = pEntry;
  }
  pReg->pLastRegEntry = pEntry;
  pReg->iSizeOfStruct = static_cast<RwInt32>(iNewEnd);
  return pEntry->iOffset;
}

// Test the result against -1 and not against zero: in a registry whose struct size starts at 0,
// the first plugin sits at offset 0.
RwInt32 RwPluginRegistryGetPluginOffset(const RwPluginRegistry* pReg, RwUInt32 uPluginID) {
  const RwPluginRegEntry* pEntry = FindEntry(pReg, uPluginID);
  return pEntry != nullptr ? pEntry->iOffset : -1;
}

// Sets a ceiling on the space for extensions, and is refused once the struct has grown. With no
// ceiling yet, a struct size of 24 and iSize 16 give 40: a 16-byte plugin then ends exactly at 40
// and is accepted, and the next one of any size above zero is turned down.
RwBool RwPluginRegistrySetStaticPluginsSize(RwPluginRegistry* pReg, RwInt32 iSize) {
  if (pReg->iSizeOfStruct != pReg->iOrigSizeOfStruct) {
    return FALSE;
  }
  if (pReg->iMaxSizeOfStruct <= 0 || iSize < pReg->iMaxSizeOfStruct) {
    pReg->iMaxSizeOfStruct = pReg->iSizeOfStruct + iSize;
  }
  pReg->iStaticAlloc = TRUE;
  return TRUE;
}

// Constructs the blocks in registration order, so a constructor may rely on those of plugins
// registered earlier. Null means that no extension is left constructed; the object's own memory
// stays with the caller.
const RwPluginRegistry* RwPluginRegistryInitObject(const RwPluginRegistry* pReg, void* pObject) {
  for (RwPluginRegEntry* pEntry = pReg->pFirstRegEntry; pEntry != nullptr; pEntry = pEntry->pNextRegEntry) {
    if (pEntry->pfnConstructCB(pObject, pEntry->iOffset, pEntry->iSize) == nullptr) {
      // Undo what was built, newest first; the failing extension cleans up after itself.
      for (RwPluginRegEntry* pDone = pEntry->pPrevRegEntry; pDone != nullptr; pDone = pDone->pPrevRegEntry) {
        pDone->pfnDestructCB(pObject, pDone->iOffset, pDone->iSize);
      }
      return nullptr;
    }
  }
  return pReg;
}

// Goes newest first, the reverse of construction, so a destructor still finds the blocks of
// earlier plugins intact. Results are ignored and every destructor runs.
const RwPluginRegistry* RwPluginRegistryDeInitObject(const RwPluginRegistry* pReg, void* pObject) {
  for (RwPluginRegEntry* pEntry = pReg->pLastRegEntry; pEntry != nullptr; pEntry = pEntry->pPrevRegEntry) {
    pEntry->pfnDestructCB(pObject, pEntry->iOffset, pEntry->iSize);
  }
  return pReg;
}

// Return values are not looked at, so a copy callback cannot stop the walk or report a failure
// through it.
const RwPluginRegistry* RwPluginRegistryCopyObject(const RwPluginRegistry* pReg, void* pDst, const void* pSrc) {
  for (RwPluginRegEntry* pEntry = pReg->pFirstRegEntry; pEntry != nullptr; pEntry = pEntry->pNextRegEntry) {
    pEntry->pfnCopyCB(pDst, pSrc, pEntry->iOffset, pEntry->iSize);
  }
  return pReg;
}

// The plugin must already be registered, otherwise the answer is -1. The three callbacks are
// replaced as a set, and a null one counts as not supplied: without a reader, for example, the
// plugin's chunk is skipped on load. The layout does not change, so this works with the engine
// open too.
RwInt32 RwPluginRegistryAddPluginStream(RwPluginRegistry* pReg, RwUInt32 uPluginID,
                                        RwPluginDataChunkReadCallBack pfnRead, RwPluginDataChunkWriteCallBack pfnWrite,
                                        RwPluginDataChunkGetSizeCallBack pfnGetSize) {
  RwPluginRegEntry* pEntry = FindEntry(pReg, uPluginID);
  if (pEntry == nullptr) {
    return -1;
  }
  pEntry->pfnReadCB = pfnRead;
  pEntry->pfnWriteCB = pfnWrite;
  pEntry->pfnGetSizeCB = pfnGetSize;
  return pEntry->iOffset;
}

RwInt32 RwPluginRegistryAddStreamAlwaysCallBack(RwPluginRegistry* pReg, RwUInt32 uPluginID,
                                                RwPluginDataChunkAlwaysCallBack pfnAlways) {
  RwPluginRegEntry* pEntry = FindEntry(pReg, uPluginID);
  if (pEntry == nullptr) {
    return -1;
  }
  pEntry->pfnAlwaysCB = pfnAlways;
  return pEntry->iOffset;
}

RwInt32 RwPluginRegistryAddStreamRightsCallBack(RwPluginRegistry* pReg, RwUInt32 uPluginID,
                                                RwPluginDataChunkRightsCallBack pfnRights) {
  RwPluginRegEntry* pEntry = FindEntry(pReg, uPluginID);
  if (pEntry == nullptr) {
    return -1;
  }
  pEntry->pfnRightsCB = pfnRights;
  return pEntry->iOffset;
}

RwInt32 RwPluginRegistryGetSize(const RwPluginRegistry* pReg, const void* pObject) {
  RwInt32 iTotal = 0;
  for (const RwPluginRegEntry* pEntry = pReg->pFirstRegEntry; pEntry != nullptr; pEntry = pEntry->pNextRegEntry) {
    if (pEntry->pfnGetSizeCB != nullptr) {
      const RwInt32 iSize = pEntry->pfnGetSizeCB(pObject, pEntry->iOffset, pEntry->iSize);
      // A size of zero or less means nothing to store, and then no header is counted either. Sizes
      // of 8, 0 and 4 give 12 bytes plus two headers.
      if (iSize > 0) {
        iTotal += iSize + static_cast<RwInt32>(sizeof(RwChunkHeader));
      }
    }
  }
  return iTotal;
}

// The outer header is written even when no plugin has data, because RwPluginRegistryReadDataChunks
// fails if it finds no extension chunk. A failure part-way leaves what was already written in the
// stream.
const RwPluginRegistry* RwPluginRegistryWriteDataChunks(const RwPluginRegistry* pReg, RwStream* pStream,
                                                        const void* pObject) {
  if (RwStreamWriteChunkHeader(pStream, rwID_EXTENSION, RwPluginRegistryGetSize(pReg, pObject), rwLIBRARYVERSION,
                               rwLIBRARYBUILD) == nullptr) {
    return nullptr;
  }
  for (const RwPluginRegEntry* pEntry = pReg->pFirstRegEntry; pEntry != nullptr; pEntry = pEntry->pNextRegEntry) {
    if (pEntry->pfnGetSizeCB == nullptr || pEntry->pfnWriteCB == nullptr) {
      continue;
    }
    // The size callback is asked again after RwPluginRegistryGetSize used it for the outer header.
    // It must give the same answer both times, or the outer length no longer matches the
    // sub-chunks.
    const RwInt32 iSize = pEntry->pfnGetSizeCB(pObject, pEntry->iOffset, pEntry->iSize);
    if (iSize <= 0) {
      continue;
    }
    if (RwStreamWriteChunkHeader(pStream, static_cast<RwInt32>(pEntry->uPluginID), iSize, rwLIBRARYVERSION,
                                 rwLIBRARYBUILD) == nullptr ||
        pEntry->pfnWriteCB(pStream, iSize, pObject, pEntry->iOffset, pEntry->iSize) == nullptr) {
      return nullptr;
    }
  }
  return pReg;
}

// Sub-chunks are matched to plugins by ID, so their order in the stream need not match the
// registration order. On null, some extensions may already have been read into the object.
const RwPluginRegistry* RwPluginRegistryReadDataChunks(const RwPluginRegistry* pReg, RwStream* pStream,
                                                       void* pObject) {
  RwUInt32 uRemaining = 0;
  RwUInt32 uVersion = 0;
  if (!RwStreamFindChunk(pStream, rwID_EXTENSION, &uRemaining, &uVersion)) {
    return nullptr;
  }
  if (!RwLibraryVersionAccepted(uVersion)) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_BADVERSION));
    return nullptr;
  }
  // The extension chunk must lie inside the memory or file behind the stream: its length
  // bounds every sub-chunk's, and an extension's reader may allocate for what it is handed.
  RwUInt32 uStreamLeft = 0;
  // The comparison is made only when the stream can tell how much is left.
  if (RwStreamBytesLeft(pStream, &uStreamLeft) && uRemaining > uStreamLeft) {
    RwErrorRaise(rwID_COREPLUGIN, E_RW_ENDOFSTREAM);
    LogExtensionPastTheEnd(uRemaining, uStreamLeft);
    return nullptr;
  }
  while (uRemaining > 0) {
    RwUInt32 uType = 0;
    RwUInt32 uLength = 0;
    if (!RwStreamReadChunkHeader(pStream, &uType, &uLength, nullptr, nullptr)) {
      return nullptr;
    }
    // A sub-chunk must lie inside its extension chunk; one that claims more is corrupt and
    // would otherwise make the reader run on into the next object's data.
    if (uRemaining < sizeof(RwChunkHeader) || uLength > uRemaining - sizeof(RwChunkHeader) || uLength > INT32_MAX) {
      RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
      return nullptr;
    }
    const RwPluginRegEntry* pEntry = FindEntry(pReg, uType);
    if (pEntry != nullptr && pEntry->pfnReadCB != nullptr) {
      // The reader must consume exactly uLength bytes: the stream is not repositioned afterwards,
      // so the next header is read from wherever the reader stopped.
      if (pEntry->pfnReadCB(pStream, static_cast<RwInt32>(uLength), pObject, pEntry->iOffset, pEntry->iSize) == nullptr) {
        return nullptr;
      }
    } else if (RwStreamSkip(pStream, uLength) == nullptr) {
      return nullptr;
    }
    // The check above guarantees that this cannot go below zero, so the loop ends exactly at the
    // end of the extension chunk.
    uRemaining -= uLength + static_cast<RwUInt32>(sizeof(RwChunkHeader));
  }
  // Runs after all sub-chunks are in, whether or not the plugin had one, so a plugin can set
  // itself up when the stream held nothing for it. A null result fails the whole read.
  for (const RwPluginRegEntry* pEntry = pReg->pFirstRegEntry; pEntry != nullptr; pEntry = pEntry->pNextRegEntry) {
    if (pEntry->pfnAlwaysCB != nullptr && pEntry->pfnAlwaysCB(pObject, pEntry->iOffset, pEntry->iSize) == nullptr) {
      return nullptr;
    }
  }
  return pReg;
}

// Moves the stream past the extension chunk without an object to fill. The registry is not
// consulted, only handed back as the sign of success.
const RwPluginRegistry* RwPluginRegistrySkipDataChunks(const RwPluginRegistry* pReg, RwStream* pStream) {
  RwUInt32 uRemaining = 0;
  if (!RwStreamFindChunk(pStream, rwID_EXTENSION, &uRemaining, nullptr)) {
    return nullptr;
  }
  while (uRemaining > 0) {
    RwUInt32 uLength = 0;
    if (!RwStreamReadChunkHeader(pStream, nullptr, &uLength, nullptr, nullptr)) {
      return nullptr;
    }
    // As in the read, the first test protects the subtraction from wrapping.
    if (uRemaining < sizeof(RwChunkHeader) || uLength > uRemaining - sizeof(RwChunkHeader)) {
      RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
      return nullptr;
    }
    if (RwStreamSkip(pStream, uLength) == nullptr) {
      return nullptr;
    }
    uRemaining -= uLength + static_cast<RwUInt32>(sizeof(RwChunkHeader));
  }
  return pReg;
}

// Null covers three cases the caller cannot tell apart: the plugin is not registered, it has no
// rights callback, or the callback itself returned null.
const RwPluginRegistry* RwPluginRegistryInvokeRights(const RwPluginRegistry* pReg, RwUInt32 uPluginID, void* pObject,
                                                     RwUInt32 uExtraData) {
  const RwPluginRegEntry* pEntry = FindEntry(pReg, uPluginID);
  if (pEntry != nullptr && pEntry->pfnRightsCB != nullptr &&
      pEntry->pfnRightsCB(pObject, pEntry->iOffset, pEntry->iSize, uExtraData) != nullptr) {
    return pReg;
  }
  return nullptr;
}
