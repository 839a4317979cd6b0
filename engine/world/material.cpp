// Materials, the lists of them that geometry and worlds own, and their chunks.

#include <cstring>

#include "engine/os/os.h"
#include "engine/world/mesh_internal.h"

namespace {

// The module's part of the engine instance. RpMaterialModuleOpen fills it at the offset it is
// given, and MaterialBlock finds it again through s_iMaterialModuleOffset. RpMaterialCreate takes
// entries from this free list and RpMaterialDestroy gives them back.
struct MaterialModuleBlock {
  RwFreeList* pFreeList;
};

// Starts at the size of the bare material. Its iSizeOfStruct sets the free list's entry size when
// the module opens, so plugin data has to be registered before then to have room in each entry.
RwPluginRegistry s_sMaterialRegistry = RW_PLUGINREGISTRY_INIT(sizeof(RpMaterial));
RwInt32 s_iMaterialModuleOffset = -1;
// This and the preallocation count are read only while the module opens, so a later change has no
// effect on a free list that already exists.
RwInt32 s_iMaterialEntriesPerBlock = 256;
RwInt32 s_iMaterialBlocksToPrealloc = 1;
constexpr RwSurfaceProperties kUnitSurface = {1.0f, 1.0f, 1.0f};
// Copied into new materials, and used by RpMaterialStreamRead for old structs that carry no
// surface properties.
RwSurfaceProperties s_sDefaultSurface = kUnitSurface;

// Slots added when an append finds the list full: capacity goes 0, 20, 40 and so on, so most
// appends allocate nothing.
constexpr RwInt32 kListGrowth = 20;
constexpr RwUInt32 kFullStructBytes = sizeof(RpMaterialChunkInfo);
// A struct payload of this size or less ends before the surface properties, so the readers have to
// supply them.
constexpr RwUInt32 kOldStructBytes = 16;

// Valid only after RpMaterialModuleOpen has stored the offset; until then the offset is -1.
MaterialModuleBlock* MaterialBlock() {
  return static_cast<MaterialModuleBlock*>(RwEngineGetModuleBlock(s_iMaterialModuleOffset));
}

void MaterialRaiseNoMemory(size_t uBytes) {
  RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uBytes));
}

// The struct of a material chunk: up to 28 bytes kept, any excess skipped. *puLength gets
// the struct's payload size.
RwBool ReadMaterialStruct(RwStream* pStream, RpMaterialChunkInfo* pInfo, RwUInt32* puLength, const char* pszFunction) {
  RwUInt32 uLength = 0;
  if (!RpWorldReadStructChunk(pStream, pInfo, kFullStructBytes, &uLength, pszFunction)) {
    return FALSE;
  }
  // The colour bytes stay in file order; the words and reals are converted.
  RwMemNative32(&pInfo->iFlags, 4);
  RwMemNative32(&pInfo->iUnused, 8);
  // Byte order has to be put right before the values are treated as floats; RpMaterialStreamWrite
  // does the same two steps in reverse.
  RwMemNative32(&pInfo->sSurfaceProps, sizeof(pInfo->sSurfaceProps));
  RwMemFloat32ToReal(&pInfo->sSurfaceProps, sizeof(pInfo->sSurfaceProps));
  // A 16-byte struct leaves the surface properties zeroed by RpWorldReadStructChunk, so 1, 1, 1 is
  // put in their place. The length is handed back as well, so that a caller can choose another
  // fallback.
  if (uLength <= kOldStructBytes) {
    pInfo->sSurfaceProps = kUnitSurface;
  }
  *puLength = uLength;
  return TRUE;
}

}  // namespace

RwBool RpWorldFindVersionedChunk(RwStream* pStream, RwUInt32 uType, RwUInt32* puLength, const char* pszFunction,
                                 const char* pszWhat) {
  RwUInt32 uVersion = 0;
  // On success the stream stands at the chunk's payload and *puLength holds its size. A missing
  // chunk and an unaccepted version both give FALSE, but only the version case raises an engine
  // error.
  if (!RwStreamFindChunk(pStream, uType, puLength, &uVersion)) {
    RwOsLogError("%s: no %s chunk", pszFunction, pszWhat);
    return FALSE;
  }
  if (!RwLibraryVersionAccepted(uVersion)) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_BADVERSION));
    RwOsLogError("%s: %s chunk of version 0x%X", pszFunction, pszWhat, uVersion);
    return FALSE;
  }
  return TRUE;
}

RwBool RpWorldReadStructChunk(RwStream* pStream, void* pStruct, RwUInt32 uBytes, RwUInt32* puLength,
                              const char* pszFunction) {
  // Cleared first so that a payload shorter than the struct leaves zeros in the fields it does not
  // reach, not whatever was in the caller's memory.
  std::memset(pStruct, 0, uBytes);
  RwUInt32 uLength = 0;
  if (!RpWorldFindVersionedChunk(pStream, rwID_STRUCT, &uLength, pszFunction, "struct")) {
    return FALSE;
  }
  // Keeps the smaller of the two sizes. For a 28-byte struct, a 16-byte payload fills 16 bytes and
  // leaves 12 zero, while a 32-byte payload gives 28 bytes and has 4 skipped.
  const RwUInt32 uKept = uLength < uBytes ? uLength : uBytes;
  // The excess must be skipped, not left, because the callers go on to look for the next chunk
  // from where the stream stands.
  if (RwStreamRead(pStream, pStruct, uKept) != uKept ||
      (uLength > uKept && RwStreamSkip(pStream, uLength - uKept) == nullptr)) {
    RwOsLogError("%s: struct of %u bytes cut short", pszFunction, uLength);
    return FALSE;
  }
  *puLength = uLength;
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Module

void* RpMaterialModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  auto* pBlock = reinterpret_cast<MaterialModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  // Entry size and block counts are fixed here from the registry and the free list settings as
  // they are at this moment.
  pBlock->pFreeList = RwFreeListCreateAndPreallocateSpace(s_sMaterialRegistry.iSizeOfStruct, s_iMaterialEntriesPerBlock,
                                                          4, s_iMaterialBlocksToPrealloc, nullptr);
  if (pBlock->pFreeList == nullptr) {
    return nullptr;
  }
  // Stored only once the free list exists, so a failed open does not point MaterialBlock at a
  // block without one.
  s_iMaterialModuleOffset = iOffset;
  return pInstance;
}

void* RpMaterialModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  auto* pBlock = reinterpret_cast<MaterialModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  // Materials live in this free list's memory, so they must all be destroyed before the close.
  // Clearing the pointer makes a second close of the same block do nothing.
  if (pBlock->pFreeList != nullptr) {
    RwFreeListDestroy(pBlock->pFreeList);
    pBlock->pFreeList = nullptr;
  }
  return pInstance;
}

RwInt32 RpMaterialModuleBlockSize(void) { return sizeof(MaterialModuleBlock); }

// Takes effect at the next RpMaterialModuleOpen. The values are stored unchecked and the result is
// always TRUE.
RwBool RpMaterialSetFreeListParams(RwInt32 iEntriesPerBlock, RwInt32 iBlocksToPrealloc) {
  s_iMaterialEntriesPerBlock = iEntriesPerBlock;
  s_iMaterialBlocksToPrealloc = iBlocksToPrealloc;
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Materials

void RpMaterialSetDefaultSurfaceProperties(const RwSurfaceProperties* pProps) {
  // The properties are copied, so the caller's struct need not outlive the call. Null goes back to
  // 1, 1, 1. Materials that already exist keep their own values.
  s_sDefaultSurface = pProps != nullptr ? *pProps : kUnitSurface;
}

// Points at the live default, not a copy: a later RpMaterialSetDefaultSurfaceProperties shows
// through the pointer.
const RwSurfaceProperties* RpMaterialGetDefaultSurfaceProperties(void) { return &s_sDefaultSurface; }

// Gives a white, untextured material with the current default surface and one reference, which
// belongs to the caller and is given up with RpMaterialDestroy. Returns null when the free list
// has no entry to give.
RpMaterial* RpMaterialCreate(void) {
  auto* pMaterial = static_cast<RpMaterial*>(RwFreeListAlloc(MaterialBlock()->pFreeList));
  if (pMaterial == nullptr) {
    return nullptr;
  }
  pMaterial->pTexture = nullptr;
  pMaterial->sColor = {255, 255, 255, 255};
  pMaterial->pPipeline = nullptr;
  pMaterial->sSurfaceProps = s_sDefaultSurface;
  pMaterial->iRefCount = 1;
  pMaterial->iPad = 0;
  // Runs last so that plugin constructors see a material whose own fields are already set.
  RwPluginRegistryInitObject(&s_sMaterialRegistry, pMaterial);
  return pMaterial;
}

// Gives up one reference, and only the last one tears the material down. A material created by a
// caller and appended to a list has a count of 2, so the caller's destroy leaves it at 1 and the
// list keeps it alive.
RwBool RpMaterialDestroy(RpMaterial* pMaterial) {
  if (pMaterial->iRefCount == 1) {
    // Plugin destructors go first, while the texture and the other fields can still be read. The
    // texture reference is dropped next, and the memory goes back last.
    RwPluginRegistryDeInitObject(&s_sMaterialRegistry, pMaterial);
    RpMaterialSetTexture(pMaterial, nullptr);
    pMaterial->iRefCount = 0;
    RwFreeListFree(MaterialBlock()->pFreeList, pMaterial);
  } else {
    --pMaterial->iRefCount;
  }
  return TRUE;
}

// The clone is a separate material with one reference of its own, whatever the source's count. It
// shares the texture, for which it takes a reference, and the pipeline, whose pointer is simply
// copied.
RpMaterial* RpMaterialClone(RpMaterial* pMaterial) {
  RpMaterial* pClone = RpMaterialCreate();
  if (pClone == nullptr) {
    return nullptr;
  }
  RpMaterialSetTexture(pClone, pMaterial->pTexture);
  pClone->sColor = pMaterial->sColor;
  pClone->pPipeline = pMaterial->pPipeline;
  pClone->sSurfaceProps = pMaterial->sSurfaceProps;
  // Creation has already constructed the clone's plugin data, so the copy callbacks work on
  // initialised data and on finished base fields.
  RwPluginRegistryCopyObject(&s_sMaterialRegistry, pClone, pMaterial);
  return pClone;
}

RpMaterial* RpMaterialSetTexture(RpMaterial* pMaterial, RwTexture* pTexture) {
  // The new reference is taken before the old one is dropped. If the same texture is set again
  // with a count of 1, it goes to 2 and back to 1; the other order would destroy it before it was
  // stored.
  if (pTexture != nullptr) {
    RwTextureAddRef(pTexture);
  }
  if (pMaterial->pTexture != nullptr) {
    RwTextureDestroy(pMaterial->pTexture);
  }
  pMaterial->pTexture = pTexture;
  return pMaterial;
}

// Call before RpMaterialModuleOpen, which reads the registry's total size once to lay out the free
// list entries.
RwInt32 RpMaterialRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                                 RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy) {
  return RwPluginRegistryAddPlugin(&s_sMaterialRegistry, iSize, uPluginID, pfnConstruct, pfnDestruct, pfnCopy);
}

RwInt32 RpMaterialRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                       RwPluginDataChunkWriteCallBack pfnWrite,
                                       RwPluginDataChunkGetSizeCallBack pfnGetSize) {
  return RwPluginRegistryAddPluginStream(&s_sMaterialRegistry, uPluginID, pfnRead, pfnWrite, pfnGetSize);
}

RwInt32 RpMaterialSetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways) {
  return RwPluginRegistryAddStreamAlwaysCallBack(&s_sMaterialRegistry, uPluginID, pfnAlways);
}

RwInt32 RpMaterialSetStreamRightsCallBack(RwUInt32 uPluginID, RwPluginDataChunkRightsCallBack pfnRights) {
  return RwPluginRegistryAddStreamRightsCallBack(&s_sMaterialRegistry, uPluginID, pfnRights);
}

RwInt32 RpMaterialGetPluginOffset(RwUInt32 uPluginID) {
  return RwPluginRegistryGetPluginOffset(&s_sMaterialRegistry, uPluginID);
}

RwBool RpMaterialValidatePlugins(const RpMaterial* pMaterial) { return TRUE; }

// ---------------------------------------------------------------------------------------
// Material chunk

RwUInt32 RpMaterialStreamGetSize(const RpMaterial* pMaterial) {
  // Counts the payload of the material chunk but not the material's own header, which callers add
  // themselves. It has to agree with what RpMaterialStreamWrite puts out, since that size goes
  // into the header.
  RwUInt32 uSize = sizeof(RwChunkHeader) + kFullStructBytes;
  if (pMaterial->pTexture != nullptr) {
    uSize += sizeof(RwChunkHeader) + RwTextureStreamGetSize(pMaterial->pTexture);
  }
  // The extension header is counted even when no plugin has data to write.
  return uSize + sizeof(RwChunkHeader) + static_cast<RwUInt32>(RwPluginRegistryGetSize(&s_sMaterialRegistry, pMaterial));
}

const RpMaterial* RpMaterialStreamWrite(const RpMaterial* pMaterial, RwStream* pStream) {
  // The size goes out ahead of the data, so it is worked out in full first. The struct, the
  // optional texture and the extension then follow in the order RpMaterialStreamRead expects.
  if (RwStreamWriteChunkHeader(pStream, rwID_MATERIAL, static_cast<RwInt32>(RpMaterialStreamGetSize(pMaterial)),
                               rwLIBRARYVERSION, rwLIBRARYBUILD) == nullptr ||
      RwStreamWriteChunkHeader(pStream, rwID_STRUCT, kFullStructBytes, rwLIBRARYVERSION,
                               rwLIBRARYBUILD) == nullptr) {
    return nullptr;
  }
  RpMaterialChunkInfo sInfo;
  // iFlags and iUnused are never set below, so clearing makes them go out as zero instead of stack
  // contents.
  std::memset(&sInfo, 0, sizeof(sInfo));
  sInfo.sColor = pMaterial->sColor;
  // The reader looks for a texture chunk only when this is set, so it must match the test that
  // guards the texture write below.
  sInfo.bTextured = pMaterial->pTexture != nullptr;
  sInfo.sSurfaceProps = pMaterial->sSurfaceProps;
  // The colour is left out of the swaps because its bytes are stored in file order.
  RwMemLittleEndian32(&sInfo.iFlags, 4);
  RwMemLittleEndian32(&sInfo.iUnused, 8);
  // Reals become 32-bit floats first and are put in file byte order after that, the reverse of
  // ReadMaterialStruct.
  RwMemRealToFloat32(&sInfo.sSurfaceProps, sizeof(sInfo.sSurfaceProps));
  RwMemLittleEndian32(&sInfo.sSurfaceProps, sizeof(sInfo.sSurfaceProps));
  if (RwStreamWrite(pStream, &sInfo, sizeof(sInfo)) == nullptr) {
    return nullptr;
  }
  if (pMaterial->pTexture != nullptr && RwTextureStreamWrite(pMaterial->pTexture, pStream) == nullptr) {
    return nullptr;
  }
  if (RwPluginRegistryWriteDataChunks(&s_sMaterialRegistry, pStream, pMaterial) == nullptr) {
    return nullptr;
  }
  return pMaterial;
}

RwStream* RpMaterialChunkInfoRead(RwStream* pStream, RpMaterialChunkInfo* pInfo, RwInt32* piBytesRead) {
  RwUInt32 uLength = 0;
  if (!ReadMaterialStruct(pStream, pInfo, &uLength, "RpMaterialChunkInfoRead")) {
    return nullptr;
  }
  // Counts the payload as stated in the stream, including any skipped excess, plus the struct's
  // header, so a caller can work out how much of the enclosing chunk remains.
  if (piBytesRead != nullptr) {
    *piBytesRead = static_cast<RwInt32>(uLength + sizeof(RwChunkHeader));
  }
  return pStream;
}

// Expects the material chunk's header to have been consumed already, as RpMaterialListStreamRead
// does. The returned material carries one reference for the caller.
RpMaterial* RpMaterialStreamRead(RwStream* pStream) {
  RpMaterialChunkInfo sInfo;
  RwUInt32 uLength = 0;
  if (!ReadMaterialStruct(pStream, &sInfo, &uLength, "RpMaterialStreamRead")) {
    return nullptr;
  }
  RpMaterial* pMaterial = RpMaterialCreate();
  if (pMaterial == nullptr) {
    RwOsLogError("RpMaterialStreamRead: no material left");
    return nullptr;
  }
  pMaterial->sColor = sInfo.sColor;
  // A struct too short for surface properties takes the current default here, not the 1, 1, 1 that
  // ReadMaterialStruct filled in.
  pMaterial->sSurfaceProps = uLength > kOldStructBytes ? sInfo.sSurfaceProps : s_sDefaultSurface;
  if (sInfo.bTextured) {
    RwUInt32 uTextureLength = 0;
    if (!RpWorldFindVersionedChunk(pStream, rwID_TEXTURE, &uTextureLength, "RpMaterialStreamRead", "texture")) {
      RpMaterialDestroy(pMaterial);
      return nullptr;
    }
    // The reader's reference becomes the material's; a texture that cannot be found leaves
    // the material untextured.
    pMaterial->pTexture = RwTextureStreamRead(pStream);
  }
  // Read last, so plugin readers find the colour, surface and texture in place. On failure the
  // destroy below also lets go of the texture.
  if (RwPluginRegistryReadDataChunks(&s_sMaterialRegistry, pStream, pMaterial) == nullptr) {
    RwOsLogError("RpMaterialStreamRead: extension data not read");
    RpMaterialDestroy(pMaterial);
    return nullptr;
  }
  return pMaterial;
}

// ---------------------------------------------------------------------------------------
// Material lists

RpMaterialList* RpMaterialListInitialize(RpMaterialList* pList) {
  // Overwrites the fields without releasing anything, so it is for a list that holds nothing;
  // RpMaterialListDeinitialize is the one that lets go of contents.
  pList->ppMaterials = nullptr;
  pList->iNumMaterials = 0;
  pList->iSpace = 0;
  return pList;
}

RpMaterialList* RpMaterialListDeinitialize(RpMaterialList* pList) {
  // Each entry holds its own reference, so a material listed twice is destroyed twice here, once
  // for each append.
  for (RwInt32 i = 0; i < pList->iNumMaterials; ++i) {
    RpMaterialDestroy(pList->ppMaterials[i]);
  }
  if (pList->ppMaterials != nullptr) {
    RwFree(pList->ppMaterials);
  }
  // Resetting the fields leaves an empty list that can be filled again or deinitialised again.
  return RpMaterialListInitialize(pList);
}

RpMaterialList* RpMaterialListSetSize(RpMaterialList* pList, RwInt32 iSize) {
  // Only capacity is changed, never iNumMaterials, and it never shrinks: asking for 10 when there
  // is space for 20 does nothing.
  if (pList->iSpace >= iSize) {
    return pList;
  }
  const size_t uBytes = sizeof(RpMaterial*) * static_cast<size_t>(iSize);
  void* pArray = pList->ppMaterials != nullptr ? RwRealloc(pList->ppMaterials, uBytes) : RwMalloc(uBytes);
  // The list's fields are still unchanged at this point, so after a failure it keeps its entries
  // and its old capacity.
  if (pArray == nullptr) {
    MaterialRaiseNoMemory(uBytes);
    return nullptr;
  }
  pList->ppMaterials = static_cast<RpMaterial**>(pArray);
  pList->iSpace = iSize;
  return pList;
}

// Returns the new entry's index, or -1 when the list could not grow. The list takes its own
// reference, so the caller still has to give up the one it holds.
RwInt32 RpMaterialListAppendMaterial(RpMaterialList* pList, RpMaterial* pMaterial) {
  if (pList->iNumMaterials == pList->iSpace && RpMaterialListSetSize(pList, pList->iSpace + kListGrowth) == nullptr) {
    return -1;
  }
  pList->ppMaterials[pList->iNumMaterials] = RpMaterialAddRef(pMaterial);
  return pList->iNumMaterials++;
}

RwInt32 RpMaterialListFindMaterialIndex(const RpMaterialList* pList, const RpMaterial* pMaterial) {
  // Searches from the end, so a material listed more than once gives its highest index: A in the
  // list A, B, A is found at 2. An empty list gives -1.
  for (RwInt32 i = pList->iNumMaterials - 1; i >= 0; --i) {
    if (pList->ppMaterials[i] == pMaterial) {
      return i;
    }
  }
  return -1;
}

RpMaterialList* RpMaterialListCopy(RpMaterialList* pDst, const RpMaterialList* pSrc) {
  // The old contents of pDst are overwritten, not released, so it must not own anything. Clearing
  // it first also leaves a valid empty list if the allocation fails.
  pDst->ppMaterials = nullptr;
  pDst->iNumMaterials = 0;
  pDst->iSpace = 0;
  if (pSrc->ppMaterials != nullptr) {
    const size_t uBytes = sizeof(RpMaterial*) * static_cast<size_t>(pSrc->iSpace);
    pDst->ppMaterials = static_cast<RpMaterial**>(RwMalloc(uBytes));
    if (pDst->ppMaterials == nullptr) {
      MaterialRaiseNoMemory(uBytes);
      return nullptr;
    }
    for (RwInt32 i = 0; i < pSrc->iSpace; ++i) {
      // The capacity is copied along with the entries. With 3 materials in 20 slots, 3 references
      // are taken and the other 17 slots are set to null.
      pDst->ppMaterials[i] = i < pSrc->iNumMaterials ? RpMaterialAddRef(pSrc->ppMaterials[i]) : nullptr;
    }
  }
  pDst->iNumMaterials = pSrc->iNumMaterials;
  pDst->iSpace = pSrc->iSpace;
  return pDst;
}

namespace {

// The highest lower index holding entry i's material, or -1 when it does not occur earlier.
RwInt32 BackReference(const RpMaterialList* pList, RwInt32 i) {
  // For the list A, B, A, A the results for entries 0 to 3 are -1, -1, 0 and 2. A negative value
  // thus marks the first appearance, the one whose material is written out.
  for (RwInt32 j = i - 1; j >= 0; --j) {
    if (pList->ppMaterials[j] == pList->ppMaterials[i]) {
      return j;
    }
  }
  return -1;
}

}  // namespace

RwUInt32 RpMaterialListStreamGetSize(const RpMaterialList* pList) {
  // The struct's header, the count and one value for each entry. The header of the list chunk
  // itself is not included.
  RwUInt32 uSize = sizeof(RwChunkHeader) + 4 + 4 * static_cast<RwUInt32>(pList->iNumMaterials);
  for (RwInt32 i = 0; i < pList->iNumMaterials; ++i) {
    if (BackReference(pList, i) < 0) {
      uSize += sizeof(RwChunkHeader) + RpMaterialStreamGetSize(pList->ppMaterials[i]);
    }
  }
  return uSize;
}

const RpMaterialList* RpMaterialListStreamWrite(const RpMaterialList* pList, RwStream* pStream) {
  const RwInt32 iCount = pList->iNumMaterials;
  if (RwStreamWriteChunkHeader(pStream, rwID_MATLIST, static_cast<RwInt32>(RpMaterialListStreamGetSize(pList)),
                               rwLIBRARYVERSION, rwLIBRARYBUILD) == nullptr ||
      RwStreamWriteChunkHeader(pStream, rwID_STRUCT, 4 + 4 * iCount, rwLIBRARYVERSION,
                               rwLIBRARYBUILD) == nullptr ||
      RwStreamWriteInt32(pStream, &iCount, 4) == nullptr) {
    return nullptr;
  }
  // All the values belong to the struct chunk, so they go out before the first material. The
  // second loop then writes a material for each entry whose value was negative, in the same order.
  for (RwInt32 i = 0; i < iCount; ++i) {
    const RwInt32 iValue = BackReference(pList, i);
    if (RwStreamWriteInt32(pStream, &iValue, 4) == nullptr) {
      return nullptr;
    }
  }
  for (RwInt32 i = 0; i < iCount; ++i) {
    if (BackReference(pList, i) < 0 && RpMaterialStreamWrite(pList->ppMaterials[i], pStream) == nullptr) {
      return nullptr;
    }
  }
  return pList;
}

// Expects the list chunk's header to be consumed and pList to be initialised and empty, because
// stored values are used directly as indices into it.
RpMaterialList* RpMaterialListStreamRead(RwStream* pStream, RpMaterialList* pList) {
  RwUInt32 uLength = 0;
  if (!RpWorldFindVersionedChunk(pStream, rwID_STRUCT, &uLength, "RpMaterialListStreamRead", "struct")) {
    return nullptr;
  }
  RwInt32 iCount = 0;
  if (uLength < 4 || RwStreamReadInt32(pStream, &iCount, 4) == nullptr) {
    RwOsLogError("RpMaterialListStreamRead: struct of %u bytes", uLength);
    return nullptr;
  }
  // Every entry needs a value in the struct, and the struct must be in the stream; checked
  // before anything is allocated.
  RwUInt32 uLeft = 0;
  // uLeft becomes the smaller of what the stream still holds and what the struct has after its
  // count.
  if (!RwStreamBytesLeft(pStream, &uLeft) || uLeft > uLength - 4) {
    uLeft = uLength - 4;
  }
  // The product is taken in 64 bits so that a huge count cannot wrap: 0x40000000 times 4 would be
  // 0 in 32 bits. A 12-byte struct has 8 bytes after the count, so 2 entries pass and 3 are
  // refused.
  if (iCount < 0 || static_cast<uint64_t>(iCount) * 4 > uLeft) {
    RwOsLogError("RpMaterialListStreamRead: %d materials do not fit a struct of %u bytes", iCount, uLength);
    return nullptr;
  }
  if (iCount == 0) {
    return RwStreamSkip(pStream, uLength - 4) != nullptr ? pList : nullptr;
  }
  const size_t uBytes = sizeof(RwInt32) * static_cast<size_t>(iCount);
  auto* piValues = static_cast<RwInt32*>(RwMalloc(uBytes));
  if (piValues == nullptr) {
    MaterialRaiseNoMemory(uBytes);
    return nullptr;
  }
  // The check above makes the skip length zero or more. Capacity is reserved for the whole list,
  // so appends to an initially empty list need not grow it.
  RwBool bOk = RwStreamReadInt32(pStream, piValues, static_cast<RwUInt32>(uBytes)) != nullptr &&
               RwStreamSkip(pStream, uLength - 4 - static_cast<RwUInt32>(uBytes)) != nullptr &&
               RpMaterialListSetSize(pList, iCount) != nullptr;
  if (!bOk) {
    RwOsLogError("RpMaterialListStreamRead: struct cut short");
  }
  for (RwInt32 i = 0; bOk && i < iCount; ++i) {
    RpMaterial* pMaterial = nullptr;
    // A negative value means the material's own chunk comes next in the stream.
    if (piValues[i] < 0) {
      RwUInt32 uMaterialLength = 0;
      if (RpWorldFindVersionedChunk(pStream, rwID_MATERIAL, &uMaterialLength, "RpMaterialListStreamRead", "material")) {
        pMaterial = RpMaterialStreamRead(pStream);
      }
    } else if (piValues[i] < i && piValues[i] < pList->iNumMaterials) {
      // Only entries already read can be shared. The extra reference makes this case match a
      // freshly read material, so both are released the same way below.
      pMaterial = RpMaterialAddRef(pList->ppMaterials[piValues[i]]);
    } else {
      RwOsLogError("RpMaterialListStreamRead: entry %d refers to entry %d", i, piValues[i]);
    }
    if (pMaterial == nullptr) {
      bOk = FALSE;
      break;
    }
    bOk = RpMaterialListAppendMaterial(pList, pMaterial) >= 0;
    // Drops the local reference whether or not the append worked. A new material goes from 1 to 2
    // on append and back to 1 here; if the append failed, it is freed.
    RpMaterialDestroy(pMaterial);
  }
  RwFree(piValues);
  if (!bOk) {
    // Releases the entries read so far, so a caller never gets a partly filled list.
    RpMaterialListDeinitialize(pList);
    return nullptr;
  }
  return pList;
}
