// The skin record, its creation and attachment, the geometry and atomic extensions, the skin
// sub-chunks of model files and the plugin's engine start and stop.
//
// A skin's arrays are one allocation with the inverse matrices on a 16-byte boundary, so the
// blending can load whole matrix rows; the weights are sorted once, when the skin is
// attached, so the blending can stop at a vertex's first zero weight.

#include <cstring>

#include "engine/os/os.h"
#include "engine/plugin/skin2/skin2.h"
#include "engine/plugin/skin2/skin2_local.h"
#include "engine/src/pipe/p2/p2.h"
#include "engine/src/rwcore.h"
#include "engine/world/world.h"

// Builds skins from caller arrays or model streams and hangs each on a geometry, which then owns
// it. Both routes create the skin with its arrays in one block, fill it, and end in setting it on
// the geometry, where weights and used bones are sorted. Atomics carry a hierarchy pointer and get
// the skinning pipeline once their geometry has a skin. All of this shares the state below: the
// offsets set at attach, and the free list, pipeline and palette made at the first engine open and
// released at the last close.
RpSkinState g_sSkinState = {0, nullptr, rpSKINFREELISTBLOCKSIZE, rpSKINFREELISTPREALLOC, nullptr, nullptr, nullptr, 0, 0,
                            FALSE, {nullptr, nullptr, nullptr, nullptr}, -1, -1};

namespace {

// Plugins whose presence decides the skin types.
constexpr RwUInt32 kMaterialEffectsPluginID = 0x120;
constexpr RwUInt32 kToonPluginID = 0x12E;

// The native sub-chunk's platform id for this driver.
constexpr RwInt32 kNativePlatformID = 8;

// Bytes of the sub-chunk's fixed parts: the header word and the three split counts; the
// older forms' per-bone word (geometry) and three words (atomic) before each matrix, and the
// older atomic form's two leading words.
constexpr int64_t kHeaderBytes = 4;
constexpr int64_t kSplitCountBytes = 12;
constexpr int64_t kMatrixBytes = 64;
constexpr int64_t kVertexBytes = 4 + 16;
constexpr int64_t kOlderGeometryBoneBytes = 4 + kMatrixBytes;
constexpr int64_t kOlderAtomicHeadBytes = 8;
constexpr int64_t kOlderAtomicBoneBytes = 12 + kMatrixBytes;

// The extensions' places in their objects: the registry packs extensions at 4-byte steps,
// so each pointer is put on its own alignment inside the room registered for it.
constexpr RwInt32 kExtensionRoom = static_cast<RwInt32>(sizeof(void*) + alignof(void*) - 4);

// Rounds the extension's address up to pointer alignment. With 8-byte pointers the room is 12
// bytes: an extension at 0x1004 puts its pointer at 0x1008, ending at 0x1010, exactly 12 bytes on.
// Each access must round the same way, so the slot is reached through this function and not by
// adding the offset directly.
template <typename T>
T** PointerAt(const void* pObject, RwInt32 iOffset) {
  const uintptr_t uAddress = reinterpret_cast<uintptr_t>(pObject) + static_cast<uintptr_t>(iOffset);
  const uintptr_t uAlign = alignof(T*);
  return reinterpret_cast<T**>((uAddress + uAlign - 1) & ~(uAlign - 1));
}

// Uses the offset stored at attach, so it holds only after RpSkinPluginAttach; the registry's own
// callbacks use the offset they are passed instead.
RpSkin** GeometrySkinSlot(const RpGeometry* pGeometry) {
  return PointerAt<RpSkin>(pGeometry, g_sSkinState.geometryOffset);
}
RpHAnimHierarchy** AtomicHierarchySlot(const RpAtomic* pAtomic) {
  return PointerAt<RpHAnimHierarchy>(pAtomic, g_sSkinState.atomicOffset);
}

// 0x1001 becomes 0x1010 and 0x1010 stays. At most 15 bytes are skipped, which is why the blocks
// aligned with this are allocated 15 bytes larger.
uintptr_t AlignUp16(uintptr_t uAddress) { return (uAddress + 15) & ~static_cast<uintptr_t>(15); }

// The weight's bits as an integer, copied with memcpy to avoid aliasing trouble. Comparing the
// word with 0 accepts positive zero alone; a negative zero counts as a weight.
RwUInt32 WeightWord(RwReal fWeight) {
  RwUInt32 uWord;
  std::memcpy(&uWord, &fWeight, sizeof(uWord));
  return uWord;
}

RwReal WeightAt(const RwMatrixWeights* pWeights, RwInt32 k) {
  const RwReal afWeights[4] = {pWeights->w0, pWeights->w1, pWeights->w2, pWeights->w3};
  return afWeights[k];
}

// Work out maxWeights: a vertex's scan starts where the count stands and ends at its first
// zero weight, even if a later weight is non-zero.
RwUInt32 MaxWeightsOf(const RwMatrixWeights* pWeights, RwInt32 iNumVertices) {
  // The answer is at least 1, even for no vertices, and the scan stops as soon as it reaches 4. A
  // first vertex of 0.5, 0.3, 0, 0.2 gives 2: slot 1 raises the count, then slot 2 is zero and
  // ends that vertex.
  RwUInt32 uMax = 1;
  for (RwInt32 i = 0; i < iNumVertices && uMax < 4; ++i) {
    for (RwUInt32 k = uMax; k < 4 && WeightWord(WeightAt(&pWeights[i], static_cast<RwInt32>(k))) != 0; ++k) {
      uMax = k + 1;
    }
  }
  return uMax;
}

// Bones used with a non-zero weight among the first uMaxWeights, in first-use order.
RwInt32 UsedBonesOf(const RwMatrixWeights* pWeights, const RwUInt32* puIndices, RwInt32 iNumVertices,
                    RwUInt32 uMaxWeights, RwUInt8* puOut) {
  bool abSeen[rpSKINMAXBONES] = {};
  RwInt32 iCount = 0;
  for (RwInt32 i = 0; i < iNumVertices; ++i) {
    for (RwUInt32 k = 0; k < uMaxWeights && k < 4; ++k) {
      // A zero weight skips just its own slot; later slots of the same vertex are still looked at,
      // unlike in MaxWeightsOf.
      if (WeightWord(WeightAt(&pWeights[i], static_cast<RwInt32>(k))) == 0) {
        continue;
      }
      // Slot k's bone is byte k of the index word, lowest first: 0x00000305 with two non-zero
      // weights lists bone 5, then bone 3.
      const RwUInt8 uBone = static_cast<RwUInt8>(puIndices[i] >> (8 * k));
      if (!abSeen[uBone]) {
        abSeen[uBone] = true;
        puOut[iCount++] = uBone;
      }
    }
  }
  return iCount;
}

// The remap, mesh runs and runs all point into splitBlock, so they are cleared along with it. The
// mesh count is not touched: a caller that keeps using the skin must set it, because that count is
// what marks a skin as split.
void FreeSplit(RpSkin* pSkin) {
  if (pSkin->splitBlock != nullptr) {
    RwFree(pSkin->splitBlock);
  }
  pSkin->splitBlock = nullptr;
  pSkin->boneRemap = nullptr;
  pSkin->meshRuns = nullptr;
  pSkin->runs = nullptr;
}

// Sorts one vertex's weights largest first by neighbour swaps, comparing them as 32-bit
// signed integers (the order of non-negative reals), its bone bytes moved alike.
void SortVertexWeights(RwMatrixWeights* pWeights, RwUInt32* puBones) {
  // Weights 0.2, 0.5, 0.3, 0 with bone word 0x00030201 come out as 0.5, 0.3, 0.2, 0 with
  // 0x00010302: each bone byte follows its weight.
  RwReal afWeights[4] = {pWeights->w0, pWeights->w1, pWeights->w2, pWeights->w3};
  RwUInt8 auBones[4];
  for (RwInt32 k = 0; k < 4; ++k) {
    auBones[k] = static_cast<RwUInt8>(*puBones >> (8 * k));
  }
  bool bSwapped = true;
  while (bSwapped) {
    bSwapped = false;
    for (RwInt32 k = 0; k < 3; ++k) {
      // The strict comparison leaves equal weights in place; swapping them too would keep the loop
      // running for ever.
      if (static_cast<RwInt32>(WeightWord(afWeights[k])) < static_cast<RwInt32>(WeightWord(afWeights[k + 1]))) {
        const RwReal fWeight = afWeights[k];
        afWeights[k] = afWeights[k + 1];
        afWeights[k + 1] = fWeight;
        const RwUInt8 uBone = auBones[k];
        auBones[k] = auBones[k + 1];
        auBones[k + 1] = uBone;
        bSwapped = true;
      }
    }
  }
  *pWeights = {afWeights[0], afWeights[1], afWeights[2], afWeights[3]};
  *puBones = static_cast<RwUInt32>(auBones[0]) | static_cast<RwUInt32>(auBones[1]) << 8 |
             static_cast<RwUInt32>(auBones[2]) << 16 | static_cast<RwUInt32>(auBones[3]) << 24;
}

// ---------------------------------------------------------------------------------------
// Stream reading

// The memory or file behind the stream must hold what a count asks for before it is
// allocated: a corrupt count must not cost a huge allocation.
bool StreamHolds(RwStream* pStream, int64_t iBytes) {
  // When the stream cannot tell how much is left, the answer is yes, and a short stream is then
  // caught by the read itself.
  RwUInt32 uLeft = 0;
  return !RwStreamBytesLeft(pStream, &uLeft) || iBytes <= static_cast<int64_t>(uLeft);
}

// Moves to the end of the sub-chunk so that the next one is read from its right place. iRead is
// what the caller has consumed: 3314 read out of 3320 skips 6. When nothing is left the stream is
// not touched.
RwStream* SkipRest(RwStream* pStream, RwInt32 iLength, int64_t iRead, const char* pszFunction) {
  if (iLength > iRead && RwStreamSkip(pStream, static_cast<RwUInt32>(iLength - iRead)) == nullptr) {
    RwOsLogError("%s: the stream ends inside the sub-chunk", pszFunction);
    return nullptr;
  }
  return pStream;
}

// Common exit for failed reads: it raises the error, logs the reason and destroys a skin that is
// not yet on a geometry. The result is null, so callers can return it directly.
RwStream* ReadFailed(RpSkin* pSkin, const char* pszFunction, const char* pszWhat) {
  RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
  RwOsLogError("%s: %s", pszFunction, pszWhat);
  if (pSkin != nullptr) {
    RpSkinDestroy(pSkin);
  }
  return nullptr;
}

// Per bone: the bytes skipped, then the matrix.
bool ReadBoneMatrices(RwStream* pStream, RpSkin* pSkin, RwUInt32 uSkipBytes) {
  for (RwUInt32 i = 0; i < pSkin->boneCount; ++i) {
    if ((uSkipBytes > 0 && RwStreamSkip(pStream, uSkipBytes) == nullptr) ||
        RwStreamReadReal(pStream, reinterpret_cast<RwReal*>(&pSkin->inverseMatrices[i]), sizeof(RwMatrix)) ==
            nullptr) {
      return false;
    }
  }
  return true;
}

// All bone words come before all weights in the stream, 4 and then 16 bytes a vertex, which
// together make kVertexBytes. A geometry without vertices reads nothing and succeeds.
bool ReadVertexData(RwStream* pStream, RpSkin* pSkin, RwInt32 iNumVertices) {
  const RwUInt32 uVertices = static_cast<RwUInt32>(iNumVertices);
  return iNumVertices == 0 ||
         (RwStreamReadInt32(pStream, reinterpret_cast<RwInt32*>(pSkin->vertexBones), 4 * uVertices) != nullptr &&
          RwStreamReadReal(pStream, reinterpret_cast<RwReal*>(pSkin->vertexWeights), 16 * uVertices) != nullptr);
}

// The native form: a struct chunk of platform id and bone count inside the sub-chunk.
RwStream* ReadNativeSkin(RwStream* pStream, RwInt32 iLength, RpGeometry* pGeometry) {
  static const char kFunction[] = "RpSkinGeometryStreamRead";
  int64_t iRead = 0;
  for (;;) {
    RwUInt32 uType = 0;
    RwUInt32 uLength = 0;
    RwUInt32 uVersion = 0;
    // iRead counts the bytes used since the start of the sub-chunk. The room for a header is
    // checked before reading one, so the search for a struct chunk cannot run on into the data
    // after the skin.
    if (iRead + static_cast<int64_t>(sizeof(RwChunkHeader)) > iLength ||
        !RwStreamReadChunkHeader(pStream, &uType, &uLength, &uVersion, nullptr)) {
      return ReadFailed(nullptr, kFunction, "the native skin holds no struct chunk");
    }
    iRead += static_cast<int64_t>(sizeof(RwChunkHeader));
    // Checked before any skip or read, so a chunk's claimed length cannot carry the stream beyond
    // the enclosing sub-chunk.
    if (static_cast<int64_t>(uLength) > iLength - iRead) {
      return ReadFailed(nullptr, kFunction, "a chunk runs past the native skin");
    }
    if (uType != rwID_STRUCT) {
      if (RwStreamSkip(pStream, uLength) == nullptr) {
        return ReadFailed(nullptr, kFunction, "the stream ends inside the native skin");
      }
      iRead += uLength;
      continue;
    }
    if (!RwLibraryVersionAccepted(uVersion)) {
      RwErrorRaise(0, RwErrorMakeCode(E_RW_BADVERSION));
      RwOsLogError("%s: a native skin of version 0x%X is not read", kFunction, static_cast<unsigned>(uVersion));
      return nullptr;
    }
    RwInt32 aiStruct[2] = {0, 0};  // platform, bones
    if (uLength < sizeof(aiStruct) || RwStreamReadInt32(pStream, aiStruct, sizeof(aiStruct)) == nullptr) {
      return ReadFailed(nullptr, kFunction, "the native skin's struct is short");
    }
    if (aiStruct[0] != kNativePlatformID) {
      RwOsLogError("%s: a native skin of platform %d is not this driver's", kFunction, aiStruct[0]);
      return nullptr;
    }
    if (aiStruct[1] < 0 || aiStruct[1] > rpSKINMAXBONES) {
      return ReadFailed(nullptr, kFunction, "the native skin's bone count is out of range");
    }
    RpSkin* pSkin = static_cast<RpSkin*>(RwFreeListAlloc(g_sSkinState.freeList));
    if (pSkin == nullptr) {
      RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, sizeof(RpSkin)));
      return nullptr;
    }
    // A native skin holds just its bone count. Its arrays stay null and its vertex count 0, so
    // attaching it sorts nothing, and destroying it gives back only the record.
    std::memset(pSkin, 0, sizeof(*pSkin));
    pSkin->boneCount = static_cast<RwUInt32>(aiStruct[1]);
    iRead += sizeof(aiStruct);
    // The skip covers the remainder of the whole sub-chunk, not just of the struct, so any chunks
    // after the struct are passed over too.
    if (SkipRest(pStream, iLength, iRead, kFunction) == nullptr) {
      RpSkinDestroy(pSkin);
      return nullptr;
    }
    RpSkinGeometrySetSkin(pGeometry, pSkin);
    return pStream;
  }
}

// ---------------------------------------------------------------------------------------
// Engine start and stop, extensions

void* SkinOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  // Opens are counted: the first one makes the shared resources, and later ones only raise the
  // count that SkinClose takes down again.
  if (g_sSkinState.openCount++ > 0) {
    return pInstance;
  }
  // Every type is drawn by the plain-skinning pipeline; only that one is made.
  g_sSkinState.pipelines[0] = SkinPipelineCreate();
  g_sSkinState.freeList =
      RwFreeListCreateAndPreallocateSpace(static_cast<RwInt32>(sizeof(RpSkin)), g_sSkinState.freeListBlockSize, 4,
                                          g_sSkinState.freeListPrealloc, nullptr);
  if (g_sSkinState.freeList == nullptr) {
    RwOsLogError("RpSkinPluginAttach: the skin free list could not be made");
  }
  // The 15 extra bytes leave room to move the palette up to a 16-byte boundary. paletteBlock keeps
  // the address to free, palette the aligned one to use.
  const size_t uPaletteBytes = rpSKINMAXBONES * sizeof(RwMatrix) + 15;
  g_sSkinState.paletteBlock = RwMalloc(uPaletteBytes);
  if (g_sSkinState.paletteBlock != nullptr) {
    std::memset(g_sSkinState.paletteBlock, 0, uPaletteBytes);
    g_sSkinState.palette =
        reinterpret_cast<RwMatrix*>(AlignUp16(reinterpret_cast<uintptr_t>(g_sSkinState.paletteBlock)));
  } else {
    RwOsLogError("RpSkinPluginAttach: no memory for the bone matrix palette");
  }
  SkinPaletteInvalidate();
  // A failed pipeline, free list or palette is reported in the log only: the engine still
  // starts, and skinned atomics are not drawn.
  return pInstance;
}

void* SkinClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  // Only the close that brings the count to zero goes on. A close without a matching open leaves
  // the count alone, so it cannot turn negative.
  if (g_sSkinState.openCount <= 0 || --g_sSkinState.openCount > 0) {
    return pInstance;
  }
  SkinPipelinesDestroy();
  if (g_sSkinState.freeList != nullptr) {
    RwFreeListDestroy(g_sSkinState.freeList);
    // The null marks the plugin as stopped: SkinCreate refuses to work without a free list, and
    // RpSkinDestroy no longer hands records back to it.
    g_sSkinState.freeList = nullptr;
  }
  if (g_sSkinState.paletteBlock != nullptr) {
    RwFree(g_sSkinState.paletteBlock);
  }
  g_sSkinState.paletteBlock = nullptr;
  g_sSkinState.palette = nullptr;
  SkinPaletteInvalidate();
  return pInstance;
}

// The slot must be null before anything else looks at it, since the stream reader takes a non-null
// slot to mean that the geometry already has a skin.
void* GeometryConstruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  *PointerAt<RpSkin>(pObject, iOffset) = nullptr;
  return pObject;
}

// The geometry owns its skin, so the skin ends here. A skin set on two geometries would be
// destroyed twice.
void* GeometryDestruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  RpSkin** ppSkin = PointerAt<RpSkin>(pObject, iOffset);
  if (*ppSkin != nullptr) {
    RpSkinDestroy(*ppSkin);
    *ppSkin = nullptr;
  }
  return pObject;
}

// A copied geometry starts without a skin: the skin belongs to one geometry.
void* GeometryCopy(void* pDst, const void* pSrc, RwInt32 iOffset, RwInt32 iSize) { return pDst; }

// Registered as the atomic's destructor as well: the atomic merely refers to its hierarchy, so
// clearing the pointer is all there is to do at either end.
void* AtomicConstruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  *PointerAt<RpHAnimHierarchy>(pObject, iOffset) = nullptr;
  return pObject;
}

// Both atomics are driven by the same skeleton.
void* AtomicCopy(void* pDst, const void* pSrc, RwInt32 iOffset, RwInt32 iSize) {
  *PointerAt<RpHAnimHierarchy>(pDst, iOffset) = *PointerAt<RpHAnimHierarchy>(pSrc, iOffset);
  return pDst;
}

// Atomics store nothing of their own, in line with the size of 0 below: the skin is written with
// the geometry, and the hierarchy link is not saved.
RwStream* AtomicStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  return pStream;
}

RwInt32 AtomicStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize) { return 0; }

// Material effects on the atomic when that plugin is attached and its extension's first byte
// is set.
RpSkinType AtomicStreamedType(const RpAtomic* pAtomic) {
  const RwInt32 iMatFXOffset = RpAtomicGetPluginOffset(kMaterialEffectsPluginID);
  if (iMatFXOffset >= 0 && *(reinterpret_cast<const RwUInt8*>(pAtomic) + iMatFXOffset) != 0) {
    return rpSKINTYPEMATFX;
  }
  return rpSKINTYPEGENERIC;
}

// The sub-chunk's header keeps the bone and used-bone counts in a byte each: a skin with more
// is not written rather than written with counts that misread everything after them.
bool SkinWritable(const RpGeometry* pGeometry, const RpSkin* pSkin) {
  if (pSkin == nullptr || (pGeometry->uFlags & rpGEOMETRYNATIVE) != 0) {
    return false;
  }
  if (pSkin->boneCount > 0xFF || pSkin->usedBoneCount > 0xFF) {
    static bool s_bLogged = false;
    if (!s_bLogged) {
      s_bLogged = true;
      RwOsLogError("RpSkinGeometryStreamWrite: a skin of %u bones (%u used) cannot be written", pSkin->boneCount,
                   pSkin->usedBoneCount);
    }
    return false;
  }
  return true;
}

bool PluginAttached(RwUInt32 uPluginID) {
  return RpAtomicGetPluginOffset(uPluginID) >= 0 || RpGeometryGetPluginOffset(uPluginID) >= 0 ||
         RwEngineGetPluginOffset(uPluginID) >= 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Creation

RpSkin* SkinCreate(RwInt32 iNumVertices, RwInt32 iNumBones, RwInt32 iUsedBones, RwInt32 iMaxWeights,
                   const RwMatrixWeights* pWeights, const RwUInt32* puIndices, const RwMatrix* pInverse) {
  if (iNumVertices < 0 || iNumBones < 0 || iUsedBones < 0 || iMaxWeights < 0 ||
      iMaxWeights > 4) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_BADPARAM));
    RwOsLogError("RpSkinCreate: %d vertices, %d bones, %d used bones and %d weights make no skin", iNumVertices,
                 iNumBones, iUsedBones, iMaxWeights);
    return nullptr;
  }
  if (g_sSkinState.freeList == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_BADENGINESTATE));
    return nullptr;
  }
  RpSkin* pSkin = static_cast<RpSkin*>(RwFreeListAlloc(g_sSkinState.freeList));
  if (pSkin == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, sizeof(RpSkin)));
    return nullptr;
  }
  std::memset(pSkin, 0, sizeof(*pSkin));
  RwUInt8 auUsed[rpSKINMAXBONES];
  RwUInt32 uMaxWeights = static_cast<RwUInt32>(iMaxWeights);
  // Without weights to look at, one weight a vertex is assumed. This is settled before the used
  // bones are gathered, because it limits the slots searched for them.
  if (uMaxWeights == 0) {
    uMaxWeights = pWeights != nullptr ? MaxWeightsOf(pWeights, iNumVertices) : 1;
  }
  bool bComputedUsed = false;
  if (iUsedBones == 0 && pWeights != nullptr && puIndices != nullptr) {
    iUsedBones = UsedBonesOf(pWeights, puIndices, iNumVertices, uMaxWeights, auUsed);
    bComputedUsed = true;
  }
  const size_t uVertices = static_cast<size_t>(iNumVertices);
  // Used bones, padding, matrices, bone words and weights, in that order. With 3 used bones, 2
  // bones and 10 vertices that is 3 + 128 + 200 + 15 = 346 bytes, the 15 being the most that
  // aligning the matrices can take.
  const size_t uBytes = static_cast<size_t>(iUsedBones) + static_cast<size_t>(iNumBones) * sizeof(RwMatrix) +
                        uVertices * (sizeof(RwUInt32) + sizeof(RwMatrixWeights)) + 15;
  pSkin->dataBlock = RwMalloc(uBytes);
  if (pSkin->dataBlock == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uBytes));
    // The record goes straight back to the free list: it holds nothing else to release yet.
    RwFreeListFree(g_sSkinState.freeList, pSkin);
    return nullptr;
  }
  std::memset(pSkin->dataBlock, 0, uBytes);
  RwUInt8* pBlock = static_cast<RwUInt8*>(pSkin->dataBlock);
  pSkin->boneCount = static_cast<RwUInt32>(iNumBones);
  pSkin->usedBoneCount = static_cast<RwUInt32>(iUsedBones);
  pSkin->maxWeights = uMaxWeights;
  pSkin->vertexCount = iNumVertices;
  pSkin->usedBones = pBlock;
  // The used bones come first and have any length, so the matrices start at the next 16-byte
  // boundary. From a block at 0x1000 with 3 used bones they start at 0x1010. The bone words and
  // weights follow without gaps.
  pSkin->inverseMatrices =
      reinterpret_cast<RwMatrix*>(AlignUp16(reinterpret_cast<uintptr_t>(pBlock + static_cast<size_t>(iUsedBones))));
  pSkin->vertexBones = reinterpret_cast<RwUInt32*>(pSkin->inverseMatrices + iNumBones);
  pSkin->vertexWeights = reinterpret_cast<RwMatrixWeights*>(pSkin->vertexBones + iNumVertices);
  if (bComputedUsed && iUsedBones > 0) {
    std::memcpy(pSkin->usedBones, auUsed, static_cast<size_t>(iUsedBones));
  }
  if (pInverse != nullptr && iNumBones > 0) {
    std::memcpy(pSkin->inverseMatrices, pInverse, static_cast<size_t>(iNumBones) * sizeof(RwMatrix));
  }
  if (puIndices != nullptr && uVertices > 0) {
    std::memcpy(pSkin->vertexBones, puIndices, uVertices * sizeof(RwUInt32));
  }
  if (pWeights != nullptr && uVertices > 0) {
    std::memcpy(pSkin->vertexWeights, pWeights, uVertices * sizeof(RwMatrixWeights));
  }
  return pSkin;
}

// Fills in what the older stream forms do not store. It must run after the vertex arrays have been
// read and before the skin is attached, since attaching sorts the used bones listed here.
void SkinComputeWeightsAndBones(RpSkin* pSkin) {
  pSkin->maxWeights = MaxWeightsOf(pSkin->vertexWeights, pSkin->vertexCount);
  // The older forms' block has room for one used bone per bone; more distinct bones than
  // that are listed as far as there is room.
  RwUInt8 auUsed[rpSKINMAXBONES];
  RwInt32 iUsed = UsedBonesOf(pSkin->vertexWeights, pSkin->vertexBones, pSkin->vertexCount, pSkin->maxWeights, auUsed);
  // The room is the distance from the used bones to the matrices, so it includes the alignment
  // padding. With 20 bones in a block that starts on a 16-byte boundary it is 32.
  const RwInt32 iRoom = static_cast<RwInt32>(pSkin->inverseMatrices == nullptr
                                                 ? 0
                                                 : reinterpret_cast<RwUInt8*>(pSkin->inverseMatrices) -
                                                       pSkin->usedBones);
  if (iUsed > iRoom) {
    RwOsLogError("RpSkinGeometryStreamRead: %d bones are used but the skin has %u", iUsed, pSkin->boneCount);
    iUsed = iRoom;
  }
  if (iUsed > 0) {
    std::memcpy(pSkin->usedBones, auUsed, static_cast<size_t>(iUsed));
  }
  pSkin->usedBoneCount = static_cast<RwUInt32>(iUsed);
}

RpSkin* RpSkinCreate(RwUInt32 uNumVertices, RwUInt32 uNumBones, const RwMatrixWeights* pVertexWeights,
                     const RwUInt32* puVertexIndices, const RwMatrix* pInverseMatrices) {
  // The limits are checked on the unsigned values, before the casts to signed counts. The two
  // zeros passed on have the used bones and the weight count worked out from the caller's arrays.
  if (uNumVertices > rpGEOMETRYMAXVERTICES || uNumBones > rpSKINMAXBONES) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_BADPARAM));
    RwOsLogError("RpSkinCreate: %u vertices and %u bones make no skin", uNumVertices, uNumBones);
    return nullptr;
  }
  return SkinCreate(static_cast<RwInt32>(uNumVertices), static_cast<RwInt32>(uNumBones), 0, 0, pVertexWeights,
                    puVertexIndices, pInverseMatrices);
}

// Accepts null and returns null, so callers can write the result over their pointer. It does not
// look for a geometry that still points to the skin: the caller must clear that slot, as
// GeometryDestruct does.
RpSkin* RpSkinDestroy(RpSkin* pSkin) {
  if (pSkin == nullptr) {
    return nullptr;
  }
  if (pSkin->dataBlock != nullptr) {
    RwFree(pSkin->dataBlock);
  }
  // Must come before the record returns to the free list, because it reads and writes fields of
  // the skin.
  FreeSplit(pSkin);
  if (g_sSkinState.freeList != nullptr) {
    RwFreeListFree(g_sSkinState.freeList, pSkin);
  }
  return nullptr;
}

// The values are used when the first engine open makes the free list; a change after that waits
// for the next such open.
RwBool RpSkinSetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc) {
  g_sSkinState.freeListBlockSize = iBlockSize;
  g_sSkinState.freeListPrealloc = iNumBlocksToPrealloc;
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Geometry and atomic

RpSkin* RpSkinGeometryGetSkin(const RpGeometry* pGeometry) { return *GeometrySkinSlot(pGeometry); }

RpGeometry* RpSkinGeometrySetSkin(RpGeometry* pGeometry, RpSkin* pSkin) {
  RpSkin** ppSlot = GeometrySkinSlot(pGeometry);
  // Setting the same skin again is a no-op, so its arrays are not sorted a second time. A
  // different skin that was in the slot is replaced without being destroyed and stays with whoever
  // else holds it.
  if (*ppSlot == pSkin) {
    return pGeometry;
  }
  *ppSlot = pSkin;
  if (pSkin == nullptr) {
    return pGeometry;
  }
  // A skin made for fewer vertices than the geometry has is sorted as far as it goes.
  const RwInt32 iNumVertices =
      pSkin->vertexCount < pGeometry->iNumVertices ? pSkin->vertexCount : pGeometry->iNumVertices;
  if (pSkin->vertexWeights != nullptr && pSkin->vertexBones != nullptr) {
    for (RwInt32 i = 0; i < iNumVertices; ++i) {
      // A first weight of 1 is taken to mean that the vertex has one bone and nothing to sort. The
      // others are sorted inside the skin's own arrays, so pointers from the getters see the new
      // order.
      if (pSkin->vertexWeights[i].w0 < 1.0f) {
        SortVertexWeights(&pSkin->vertexWeights[i], &pSkin->vertexBones[i]);
      }
    }
  }
  if (pSkin->usedBones != nullptr && pSkin->usedBoneCount > 1) {
    RwUInt8* puUsed = pSkin->usedBones;
    // Insertion sort, lowest bone first: 5, 3, 9 becomes 3, 5, 9. The list is at most a few
    // hundred bytes long, and it is sorted in place.
    for (RwUInt32 i = 1; i < pSkin->usedBoneCount; ++i) {
      const RwUInt8 uBone = puUsed[i];
      RwUInt32 j = i;
      for (; j > 0 && puUsed[j - 1] > uBone; --j) {
        puUsed[j] = puUsed[j - 1];
      }
      puUsed[j] = uBone;
    }
  }
  return pGeometry;
}

RpAtomic* RpSkinAtomicSetHAnimHierarchy(RpAtomic* pAtomic, RpHAnimHierarchy* pHierarchy) {
  *AtomicHierarchySlot(pAtomic) = pHierarchy;
  return pAtomic;
}

RpHAnimHierarchy* RpSkinAtomicGetHAnimHierarchy(const RpAtomic* pAtomic) { return *AtomicHierarchySlot(pAtomic); }

RpAtomic* RpSkinAtomicSetType(RpAtomic* pAtomic, RpSkinType eType) {
  if ((eType == rpSKINTYPEMATFX && !PluginAttached(kMaterialEffectsPluginID)) ||
      (eType == rpSKINTYPETOON && !PluginAttached(kToonPluginID)) || eType < rpSKINTYPEGENERIC ||
      eType > rpSKINTYPETOON) {
    eType = rpSKINTYPEGENERIC;
  }
  // Only the plain-skinning pipeline is made, and every type is drawn by it.
  RpAtomicSetPipeline(pAtomic, g_sSkinState.pipelines[0]);
  return pAtomic;
}

// The type is not kept on the atomic but read from its pipeline. An atomic with no pipeline, or
// with one of another plugin, answers rpNASKINTYPE.
RpSkinType RpSkinAtomicGetType(const RpAtomic* pAtomic) {
  const RxPipeline* pPipeline = pAtomic->pPipeline;
  if (pPipeline != nullptr && pPipeline->uPluginId == rwID_SKINPLUGIN) {
    return static_cast<RpSkinType>(pPipeline->uPluginData);
  }
  return rpNASKINTYPE;
}

RwUInt32 RpSkinGetBoneCount(const RpSkin* pSkin) { return pSkin->boneCount; }
const RwMatrixWeights* RpSkinGetVertexWeights(const RpSkin* pSkin) { return pSkin->vertexWeights; }
const RwUInt32* RpSkinGetVertexBones(const RpSkin* pSkin) { return pSkin->vertexBones; }
const RwMatrix* RpSkinGetInverseMatrices(const RpSkin* pSkin) { return pSkin->inverseMatrices; }
// Goes by the mesh count, not by the split block, so the stream reader sets that count to zero
// wherever no split data were loaded.
RwBool RpSkinIsSplit(const RpSkin* pSkin) { return pSkin->meshCount != 0; }
const RwUInt8* RpSkinGetBoneRemap(const RpSkin* pSkin) { return pSkin->boneRemap; }
const RwUInt8* RpSkinGetMeshRuns(const RpSkin* pSkin) { return pSkin->meshRuns; }
const RwUInt8* RpSkinGetRuns(const RpSkin* pSkin) { return pSkin->runs; }
// Null before the engine is opened, after the last close, and when the palette's memory could not
// be had.
RwMatrix* RpSkinGetBoneMatrixPalette(void) { return g_sSkinState.palette; }

// ---------------------------------------------------------------------------------------
// Streams

RwInt32 SkinGeometryStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  const RpGeometry* pGeometry = static_cast<const RpGeometry*>(pObject);
  const RpSkin* pSkin = *PointerAt<RpSkin>(pObject, iOffset);
  if (!SkinWritable(pGeometry, pSkin)) {
    return 0;
  }
  // Must add up to exactly what SkinGeometryStreamWrite puts out. With 100 vertices, 20 bones, 18
  // of them used and no split: 4 + 18 + 2000 + 1280 + 12 = 3314 bytes.
  int64_t iBytes = kHeaderBytes + pSkin->usedBoneCount + kVertexBytes * pGeometry->iNumVertices +
                   kMatrixBytes * pSkin->boneCount + kSplitCountBytes;
  if (pSkin->meshCount > 0) {
    // One remap byte a bone, then two bytes a mesh and two a run. For 20 bones, 2 meshes and 5
    // runs that adds 20 + 4 + 10 = 34 bytes.
    iBytes += pSkin->boneCount + 2 * static_cast<int64_t>(pSkin->meshCount) + 2 * static_cast<int64_t>(pSkin->runCount);
  }
  return static_cast<RwInt32>(iBytes);
}

RwStream* SkinGeometryStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset,
                                  RwInt32 iSize) {
  const RpGeometry* pGeometry = static_cast<const RpGeometry*>(pObject);
  const RpSkin* pSkin = *PointerAt<RpSkin>(pObject, iOffset);
  if (!SkinWritable(pGeometry, pSkin)) {
    return pStream;
  }
  // The per-vertex arrays are written for the geometry's vertices; a skin made for fewer
  // has zeros for the rest, so the chunk keeps the length its size promised.
  const RwInt32 iNumVertices = pGeometry->iNumVertices;
  const RwInt32 iHeld = pSkin->vertexCount < iNumVertices ? pSkin->vertexCount : iNumVertices;
  // 20 bones, 18 used and 4 weights pack to 0x00041214. SkinCreate leaves the weight count at 1 or
  // more, so the third byte is not zero, which is how the reader tells this form from the older
  // one.
  const RwInt32 iHeader = static_cast<RwInt32>((pSkin->boneCount & 0xFF) | (pSkin->usedBoneCount & 0xFF) << 8 |
                                               (pSkin->maxWeights & 0xFF) << 16);
  if (RwStreamWriteInt32(pStream, &iHeader, sizeof(iHeader)) == nullptr ||
      (pSkin->usedBoneCount > 0 && RwStreamWrite(pStream, pSkin->usedBones, pSkin->usedBoneCount) == nullptr)) {
    return nullptr;
  }
  if (iHeld > 0 && RwStreamWriteInt32(pStream, reinterpret_cast<const RwInt32*>(pSkin->vertexBones),
                                      4 * static_cast<RwUInt32>(iHeld)) == nullptr) {
    return nullptr;
  }
  static const RwInt32 kZeros[16] = {};
  // Padding follows each array separately, because the reader expects all bone words for the
  // geometry's vertices before the first weight. With 100 vertices and a skin made for 90, ten
  // zero words go here and ten zero weight sets after the weights.
  for (RwInt32 i = iHeld; i < iNumVertices; ++i) {
    if (RwStreamWriteInt32(pStream, kZeros, 4) == nullptr) {
      return nullptr;
    }
  }
  if (iHeld > 0 && RwStreamWriteReal(pStream, reinterpret_cast<const RwReal*>(pSkin->vertexWeights),
                                     16 * static_cast<RwUInt32>(iHeld)) == nullptr) {
    return nullptr;
  }
  for (RwInt32 i = iHeld; i < iNumVertices; ++i) {
    if (RwStreamWriteInt32(pStream, kZeros, 16) == nullptr) {
      return nullptr;
    }
  }
  if (pSkin->boneCount > 0 && RwStreamWriteReal(pStream, reinterpret_cast<const RwReal*>(pSkin->inverseMatrices),
                                                static_cast<RwUInt32>(sizeof(RwMatrix)) * pSkin->boneCount) == nullptr) {
    return nullptr;
  }
  const RwInt32 aiSplit[3] = {pSkin->boneLimit, pSkin->meshCount, pSkin->runCount};
  if (RwStreamWriteInt32(pStream, aiSplit, sizeof(aiSplit)) == nullptr) {
    return nullptr;
  }
  if (pSkin->meshCount > 0 && pSkin->splitBlock != nullptr) {
    // The remap, mesh runs and runs lie one after another in the split block, in stream order, so
    // one write covers all three.
    const RwUInt32 uSplitBytes = pSkin->boneCount + 2 * static_cast<RwUInt32>(pSkin->meshCount) +
                                 2 * static_cast<RwUInt32>(pSkin->runCount);
    if (RwStreamWrite(pStream, pSkin->splitBlock, uSplitBytes) == nullptr) {
      return nullptr;
    }
  }
  return pStream;
}

RwStream* SkinGeometryStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  static const char kFunction[] = "RpSkinGeometryStreamRead";
  RpGeometry* pGeometry = static_cast<RpGeometry*>(pObject);
  // Checked before any byte is read, so the whole sub-chunk can be skipped and the stream ends up
  // where the next one starts.
  if (*PointerAt<RpSkin>(pObject, iOffset) != nullptr) {
    // A second skin sub-chunk: the first one read stands.
    RwOsLogError("%s: the geometry has a skin already; the sub-chunk is skipped", kFunction);
    return SkipRest(pStream, iLength, 0, kFunction);
  }
  if (pGeometry->uFlags & rpGEOMETRYNATIVE) {
    return ReadNativeSkin(pStream, iLength, pGeometry);
  }
  if (g_sSkinState.freeList == nullptr) {
    return ReadFailed(nullptr, kFunction, "the skin plugin is not started");
  }
  RwInt32 iHeader = 0;
  if (iLength < kHeaderBytes || RwStreamReadInt32(pStream, &iHeader, sizeof(iHeader)) == nullptr) {
    return ReadFailed(nullptr, kFunction, "the sub-chunk holds no header word");
  }
  const RwInt32 iNumVertices = pGeometry->iNumVertices;
  // The weight count sits in the third byte. Zero there marks the older form, so 0x00000014 is
  // read as 20 bones with nothing packed above them, and 0x00041214 as the current form.
  const bool bOlder = ((iHeader >> 16) & 0xFF) == 0;
  RpSkin* pSkin = nullptr;
  int64_t iRead = kHeaderBytes;
  if (bOlder) {
    // The older form: the whole word is the bone count.
    const RwInt32 iBones = iHeader;
    // Worked out in 64 bits, so that a corrupt bone count cannot wrap round and seem to fit:
    // 2147483647 bones of 68 bytes stay about 1.46e11. With 100 vertices and 20 bones it is 4 +
    // 2000 + 1360 = 3364.
    const int64_t iNeeded = kHeaderBytes + kVertexBytes * iNumVertices + kOlderGeometryBoneBytes * iBones;
    if (iBones < 0 || iNeeded > iLength || !StreamHolds(pStream, iNeeded - iRead)) {
      RwOsLogError("%s: %d bones and %d vertices do not fit a sub-chunk of %d bytes", kFunction, iBones,
                   iNumVertices, iLength);
      return ReadFailed(nullptr, kFunction, "the older skin's counts do not fit its length");
    }
    // The bone count doubles as the used-bone count to reserve room for the list, and 4 weights is
    // a stand-by value; SkinComputeWeightsAndBones replaces both once the arrays are read.
    pSkin = SkinCreate(iNumVertices, iBones, iBones, 4, nullptr, nullptr, nullptr);
    if (pSkin == nullptr) {
      return nullptr;
    }
    if (!ReadVertexData(pStream, pSkin, iNumVertices) || !ReadBoneMatrices(pStream, pSkin, 4)) {
      return ReadFailed(pSkin, kFunction, "the stream ends inside the older skin");
    }
    iRead = iNeeded;
    SkinComputeWeightsAndBones(pSkin);
  } else {
    const RwInt32 iBones = iHeader & 0xFF;
    const RwInt32 iUsed = (iHeader >> 8) & 0xFF;
    const RwInt32 iMaxWeights = (iHeader >> 16) & 0xFF;
    const int64_t iNeeded =
        kHeaderBytes + iUsed + kVertexBytes * iNumVertices + kMatrixBytes * iBones + kSplitCountBytes;
    // The counts are held against the sub-chunk's length and the bytes left in the stream before
    // SkinCreate allocates for them. The header word has already been read, so it is taken off the
    // second check.
    if (iMaxWeights > 4 || iNeeded > iLength || !StreamHolds(pStream, iNeeded - iRead)) {
      RwOsLogError("%s: %d bones, %d used bones, %d weights and %d vertices do not fit a sub-chunk of %d bytes",
                   kFunction, iBones, iUsed, iMaxWeights, iNumVertices, iLength);
      return ReadFailed(nullptr, kFunction, "the skin's counts do not fit its length");
    }
    pSkin = SkinCreate(iNumVertices, iBones, iUsed, iMaxWeights, nullptr, nullptr, nullptr);
    if (pSkin == nullptr) {
      return nullptr;
    }
    // The reads follow the order in which the writer puts the parts out. Here each matrix comes
    // without words before it, hence the skip of 0.
    if ((iUsed > 0 && RwStreamRead(pStream, pSkin->usedBones, static_cast<RwUInt32>(iUsed)) !=
                          static_cast<RwUInt32>(iUsed)) ||
        !ReadVertexData(pStream, pSkin, iNumVertices) || !ReadBoneMatrices(pStream, pSkin, 0)) {
      return ReadFailed(pSkin, kFunction, "the stream ends inside the skin");
    }
    RwInt32 aiSplit[3] = {0, 0, 0};  // bone limit, meshes, runs
    if (RwStreamReadInt32(pStream, aiSplit, sizeof(aiSplit)) == nullptr) {
      return ReadFailed(pSkin, kFunction, "the stream ends inside the split counts");
    }
    iRead = iNeeded;
    pSkin->boneLimit = aiSplit[0];
    pSkin->meshCount = aiSplit[1];
    pSkin->runCount = aiSplit[2];
    if (pSkin->meshCount > 0) {
      const int64_t iSplitBytes = iBones + 2 * static_cast<int64_t>(aiSplit[1]) + 2 * static_cast<int64_t>(aiSplit[2]);
      // The mesh count is known to be positive here, so a negative run count is the one left to
      // refuse; otherwise it would lower the sum and let too small a size through.
      if (aiSplit[2] < 0 || iRead + iSplitBytes > iLength || !StreamHolds(pStream, iSplitBytes)) {
        pSkin->meshCount = 0;
        return ReadFailed(pSkin, kFunction, "the split data do not fit the sub-chunk");
      }
      FreeSplit(pSkin);
      pSkin->splitBlock = RwMalloc(static_cast<size_t>(iSplitBytes) + 1);
      if (pSkin->splitBlock == nullptr) {
        RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, static_cast<size_t>(iSplitBytes) + 1));
        RpSkinDestroy(pSkin);
        return nullptr;
      }
      std::memset(pSkin->splitBlock, 0, static_cast<size_t>(iSplitBytes) + 1);
      RwUInt8* pSplit = static_cast<RwUInt8*>(pSkin->splitBlock);
      // The block starts with one remap byte a bone, so the mesh runs begin at iBones, and the
      // runs begin two bytes a mesh after that. With 20 bones and 2 meshes these are offsets 20
      // and 24.
      pSkin->boneRemap = pSplit;
      pSkin->meshRuns = pSplit + iBones;
      pSkin->runs = pSkin->meshRuns + 2 * static_cast<size_t>(aiSplit[1]);
      if (RwStreamRead(pStream, pSplit, static_cast<RwUInt32>(iSplitBytes)) != static_cast<RwUInt32>(iSplitBytes)) {
        FreeSplit(pSkin);
        pSkin->meshCount = 0;
        return ReadFailed(pSkin, kFunction, "the stream ends inside the split data");
      }
      iRead += iSplitBytes;
    } else {
      // No split data follow; a negative mesh count would call the skin split without them.
      pSkin->meshCount = 0;
    }
  }
  // Until the skin is set on the geometry it belongs to this function, so a failure here has to
  // destroy it. Setting it last also means that a geometry is not left with a half-read skin.
  if (SkipRest(pStream, iLength, iRead, kFunction) == nullptr) {
    RpSkinDestroy(pSkin);
    return nullptr;
  }
  RpSkinGeometrySetSkin(pGeometry, pSkin);
  return pStream;
}

// Reads the form that keeps the skin with the atomic and moves it to the atomic's geometry, where
// the rest of the plugin looks for it. The geometry must therefore be on the atomic already, as
// its vertex count gives the array sizes.
RwStream* SkinAtomicStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  static const char kFunction[] = "RpSkinAtomicStreamRead";
  RpAtomic* pAtomic = static_cast<RpAtomic*>(pObject);
  RpGeometry* pGeometry = pAtomic->pGeometry;
  // With no geometry there is nowhere to put the skin, and a skin already present stands, for
  // example when two atomics share a geometry and the first has filled it. Either way the
  // sub-chunk is passed over as a success.
  if (pGeometry == nullptr || RpSkinGeometryGetSkin(pGeometry) != nullptr) {
    return SkipRest(pStream, iLength, 0, kFunction);
  }
  if (g_sSkinState.freeList == nullptr) {
    return ReadFailed(nullptr, kFunction, "the skin plugin is not started");
  }
  RwInt32 aiHead[2] = {0, 0};  // bones, a word skipped
  if (iLength < kOlderAtomicHeadBytes || RwStreamReadInt32(pStream, aiHead, sizeof(aiHead)) == nullptr) {
    return ReadFailed(nullptr, kFunction, "the sub-chunk holds no bone count");
  }
  const RwInt32 iBones = aiHead[0];
  const RwInt32 iNumVertices = pGeometry->iNumVertices;
  // Two leading words, 20 bytes a vertex and 76 a bone: 100 vertices and 20 bones need 8 + 2000 +
  // 1520 = 3528 bytes.
  const int64_t iNeeded = kOlderAtomicHeadBytes + kVertexBytes * iNumVertices + kOlderAtomicBoneBytes * iBones;
  if (iBones < 0 || iNeeded > iLength ||
      !StreamHolds(pStream, iNeeded - kOlderAtomicHeadBytes)) {
    RwOsLogError("%s: %d bones and %d vertices do not fit a sub-chunk of %d bytes", kFunction, iBones, iNumVertices,
                 iLength);
    return ReadFailed(nullptr, kFunction, "the atomic skin's counts do not fit its length");
  }
  RpSkin* pSkin = SkinCreate(iNumVertices, iBones, iBones, 4, nullptr, nullptr, nullptr);
  if (pSkin == nullptr) {
    return nullptr;
  }
  if (!ReadVertexData(pStream, pSkin, iNumVertices) || !ReadBoneMatrices(pStream, pSkin, 12)) {
    return ReadFailed(pSkin, kFunction, "the stream ends inside the atomic skin");
  }
  // As in the older geometry form, the used bones and weight count are not in the stream, so they
  // are derived before attaching sorts the arrays.
  SkinComputeWeightsAndBones(pSkin);
  if (SkipRest(pStream, iLength, iNeeded, kFunction) == nullptr) {
    RpSkinDestroy(pSkin);
    return nullptr;
  }
  RpSkinGeometrySetSkin(pGeometry, pSkin);
  return pStream;
}

// Puts the skinning pipeline on an atomic whose geometry has a skin, which covers atomics that
// have no skin sub-chunk of their own. Atomics without a skin keep the pipeline they have.
void* SkinAtomicStreamAlways(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  RpAtomic* pAtomic = static_cast<RpAtomic*>(pObject);
  if (pAtomic->pGeometry != nullptr && RpSkinGeometryGetSkin(pAtomic->pGeometry) != nullptr) {
    RpSkinAtomicSetType(pAtomic, AtomicStreamedType(pAtomic));
  }
  return pObject;
}

// Takes the type from the stream's extra word. The value is not checked here, because
// RpSkinAtomicSetType turns one out of range into the generic type.
void* SkinAtomicStreamRights(void* pObject, RwInt32 iOffset, RwInt32 iSize, RwUInt32 uExtraData) {
  RpAtomic* pAtomic = static_cast<RpAtomic*>(pObject);
  if (pAtomic->pGeometry != nullptr && RpSkinGeometryGetSkin(pAtomic->pGeometry) != nullptr) {
    RpSkinAtomicSetType(pAtomic, static_cast<RpSkinType>(uExtraData));
  }
  return pObject;
}

// ---------------------------------------------------------------------------------------
// Plugin

RwBool RpSkinPluginAttach(void) {
  // Registered with no room in the engine instance, for the open and close calls alone: the state
  // lives in g_sSkinState.
  if (RwEngineRegisterPlugin(0, rwID_SKINPLUGIN, SkinOpen, SkinClose) < 0) {
    return FALSE;
  }
  // The order of the steps matters little to the callbacks, but both offsets must be stored before
  // the first skin is set or read, since the slot functions take them from the state. A failed
  // step ends the attach with FALSE and leaves the earlier registrations in place.
  g_sSkinState.atomicOffset =
      RpAtomicRegisterPlugin(kExtensionRoom, rwID_SKINPLUGIN, AtomicConstruct, AtomicConstruct, AtomicCopy);
  if (g_sSkinState.atomicOffset < 0 ||
      RpAtomicRegisterPluginStream(rwID_SKINPLUGIN, SkinAtomicStreamRead, AtomicStreamWrite, AtomicStreamGetSize) <
          0 ||
      RpAtomicSetStreamAlwaysCallBack(rwID_SKINPLUGIN, SkinAtomicStreamAlways) < 0 ||
      RpAtomicSetStreamRightsCallBack(rwID_SKINPLUGIN, SkinAtomicStreamRights) < 0) {
    return FALSE;
  }
  g_sSkinState.geometryOffset =
      RpGeometryRegisterPlugin(kExtensionRoom, rwID_SKINPLUGIN, GeometryConstruct, GeometryDestruct, GeometryCopy);
  if (g_sSkinState.geometryOffset < 0) {
    return FALSE;
  }
  return RpGeometryRegisterPluginStream(rwID_SKINPLUGIN, SkinGeometryStreamRead, SkinGeometryStreamWrite,
                                        SkinGeometryStreamGetSize) >= 0;
}
