// Mesh headers (a geometry's or sector's triangles split by material into lists or strips),
// the build meshes they are made from, and the bin-mesh data that stores them.

#include <cstring>

#include "engine/os/os.h"
#include "engine/world/mesh_internal.h"

namespace {

RwInt32 s_iMeshModuleOffset = -1;
// Opens that have not been closed yet. They share one build mesh free list, made by the first open
// and destroyed by the last close.
RwInt32 s_iMeshModuleOpenCount = 0;
RwFreeList* s_pBuildMeshFreeList = nullptr;
// Stands for "no meshes" without an allocation. It is recognised by its address, not its contents,
// and is shared, so callers must not write to it.
RpMeshHeader s_sEmptyHeader = {0, 0, 0, 0, 0};

constexpr RwInt32 kBuildMeshesPerBlock = 50;
// Indices are 16-bit in memory and 32-bit in the stream; they are converted through a stack buffer
// of this many entries, so no heap memory is needed.
constexpr RwUInt32 kIndexBatch = 256;

void MeshRaiseNoMemory(size_t uBytes) { RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uBytes)); }

}  // namespace

// Valid only after RpMeshModuleOpen has stored the offset.
MeshModuleBlock* RpMeshModuleBlock(void) {
  return static_cast<MeshModuleBlock*>(RwEngineGetModuleBlock(s_iMeshModuleOffset));
}

// ---------------------------------------------------------------------------------------
// Module

void* RpMeshModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  auto* pBlock = reinterpret_cast<MeshModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  // A failure here returns before the count is raised, so the next open tries again.
  if (s_iMeshModuleOpenCount == 0) {
    s_pBuildMeshFreeList = RwFreeListCreate(sizeof(RpBuildMesh), kBuildMeshesPerBlock, 4);
    if (s_pBuildMeshFreeList == nullptr) {
      return nullptr;
    }
  }
  // Clearing the block makes flag combinations missing from the table below map to 0.
  std::memset(static_cast<void*>(pBlock), 0, sizeof(*pBlock));
  pBlock->uSerialNumber = 1;
  pBlock->pStripNodeFreeList = nullptr;
  const RwUInt8 kFlagsToPrim[][2] = {{0, rwPRIMTYPETRILIST},     {rpMESHHEADERTRISTRIP, rwPRIMTYPETRISTRIP},
                                     {rpMESHHEADERTRIFAN, rwPRIMTYPETRIFAN}, {rpMESHHEADERLINELIST, rwPRIMTYPELINELIST},
                                     {rpMESHHEADERPOLYLINE, rwPRIMTYPEPOLYLINE}, {rpMESHHEADERPOINTLIST, rwPRIMTYPEPOINTLIST}};
  // Fills two tables that undo each other. Primitive types are stored one slot down, at type minus
  // 1, and RpMeshPrimTypeToHeaderFlags subtracts the same 1.
  for (const auto& auPair : kFlagsToPrim) {
    pBlock->auFlagsToPrimType[auPair[0]] = auPair[1];
    pBlock->auPrimTypeToFlags[auPair[1] - 1] = auPair[0];
  }
  s_iMeshModuleOffset = iOffset;
  ++s_iMeshModuleOpenCount;
  return pInstance;
}

void* RpMeshModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  if (--s_iMeshModuleOpenCount == 0 && s_pBuildMeshFreeList != nullptr) {
    RwFreeListDestroy(s_pBuildMeshFreeList);
    s_pBuildMeshFreeList = nullptr;
  }
  return pInstance;
}

// The mask drops higher flag bits and keeps the table index within 0 to 31.
RwInt32 RpMeshHeaderFlagsToPrimType(RwUInt32 uFlags) { return RpMeshModuleBlock()->auFlagsToPrimType[uFlags & 0x1F]; }

RwUInt32 RpMeshPrimTypeToHeaderFlags(RwInt32 iPrimType) {
  // The range check keeps the table index valid. The 0 given for an unknown type is also the flags
  // value of a triangle list, so callers cannot tell the two apart.
  if (iPrimType < rwPRIMTYPELINELIST || iPrimType > rwPRIMTYPEPOINTLIST) {
    return 0;
  }
  return RpMeshModuleBlock()->auPrimTypeToFlags[iPrimType - 1];
}

// Returns the current number and then advances it, so the first header after an open gets 1.
RwUInt16 RpMeshHeaderNextSerialNumber(void) { return RpMeshModuleBlock()->uSerialNumber++; }

// ---------------------------------------------------------------------------------------
// Headers

RpMeshHeader* RpMeshHeaderCreate(RwUInt32 uSize) {
  // The memory is not initialised: the caller fills in every field. uSize has to cover the header
  // and whatever is stored behind it, as one RwFree releases the whole block.
  auto* pHeader = static_cast<RpMeshHeader*>(RwMalloc(uSize));
  if (pHeader == nullptr) {
    MeshRaiseNoMemory(uSize);
  }
  return pHeader;
}

RwBool RpMeshHeaderDestroy(RpMeshHeader* pHeader) {
  // Only the shared empty header is kept: an allocated header can read all zero too (no
  // meshes, list flags, and a serial number that has wrapped round to 0).
  if (pHeader != nullptr && pHeader != &s_sEmptyHeader) {
    RwFree(pHeader);
  }
  return TRUE;
}

RpMeshHeader* RpMeshHeaderGetEmpty(void) { return &s_sEmptyHeader; }

RpMeshHeader* RpMeshHeaderForAllMeshes(RpMeshHeader* pHeader, RpMeshCallBack pfnCallBack, void* pData) {
  RpMesh* pMeshes = RpMeshHeaderGetMeshes(pHeader);
  for (RwUInt32 i = 0; i < pHeader->uNumMeshes; ++i) {
    // A null result from the callback ends the walk early. The header is returned either way, so
    // the caller has to learn of an early stop through pData.
    if (pfnCallBack(&pMeshes[i], pHeader, pData) == nullptr) {
      break;
    }
  }
  return pHeader;
}

// ---------------------------------------------------------------------------------------
// Build meshes

RpBuildMesh* RpBuildMeshCreate(RwUInt32 uBufferSize) {
  // uBufferSize is the number of triangles to reserve, not a limit. With 0 no array is allocated
  // and the first added triangle creates it.
  auto* pBuildMesh = static_cast<RpBuildMesh*>(RwFreeListAlloc(s_pBuildMeshFreeList));
  if (pBuildMesh == nullptr) {
    MeshRaiseNoMemory(sizeof(RpBuildMesh));
    return nullptr;
  }
  pBuildMesh->uTriangleBufferSize = uBufferSize;
  pBuildMesh->uNumTriangles = 0;
  pBuildMesh->pMeshTriangles = nullptr;
  if (uBufferSize > 0) {
    const size_t uBytes = sizeof(RpBuildMeshTriangle) * uBufferSize;
    pBuildMesh->pMeshTriangles = static_cast<RpBuildMeshTriangle*>(RwMalloc(uBytes));
    if (pBuildMesh->pMeshTriangles == nullptr) {
      MeshRaiseNoMemory(uBytes);
      // The entry goes back to the free list, so a failed create leaves nothing behind.
      RwFreeListFree(s_pBuildMeshFreeList, pBuildMesh);
      return nullptr;
    }
  }
  return pBuildMesh;
}

RpBuildMesh* RpBuildMeshAddTriangle(RpBuildMesh* pBuildMesh, RpMaterial* pMaterial, RwInt32 iVert1, RwInt32 iVert2,
                                    RwInt32 iVert3) {
  // A full buffer grows by just one triangle, so each further add reallocates. Reserving the known
  // count in RpBuildMeshCreate avoids this.
  if (pBuildMesh->uNumTriangles == pBuildMesh->uTriangleBufferSize) {
    const size_t uBytes = sizeof(RpBuildMeshTriangle) * (pBuildMesh->uNumTriangles + 1);
    void* pArray = pBuildMesh->pMeshTriangles != nullptr ? RwRealloc(pBuildMesh->pMeshTriangles, uBytes)
                                                         : RwMalloc(uBytes);
    // The old array and size are still in place, so the build mesh keeps its triangles and must
    // still be destroyed by its owner.
    if (pArray == nullptr) {
      MeshRaiseNoMemory(uBytes);
      return nullptr;
    }
    pBuildMesh->pMeshTriangles = static_cast<RpBuildMeshTriangle*>(pArray);
    pBuildMesh->uTriangleBufferSize = pBuildMesh->uNumTriangles + 1;
  }
  RpBuildMeshTriangle& sTriangle = pBuildMesh->pMeshTriangles[pBuildMesh->uNumTriangles++];
  // Vertex indices are cut to 16 bits without a check, so they have to lie within 0 to 65535.
  sTriangle.uVert0 = static_cast<RwUInt16>(iVert1);
  sTriangle.uVert1 = static_cast<RwUInt16>(iVert2);
  sTriangle.uVert2 = static_cast<RwUInt16>(iVert3);
  // No reference is taken, so the material must stay alive for as long as the build mesh is used.
  sTriangle.pMaterial = pMaterial;
  return pBuildMesh;
}

RwBool RpBuildMeshDestroy(RpBuildMesh* pBuildMesh) {
  // The array is null when nothing was reserved and no triangle was added.
  if (pBuildMesh->pMeshTriangles != nullptr) {
    RwFree(pBuildMesh->pMeshTriangles);
  }
  RwFreeListFree(s_pBuildMeshFreeList, pBuildMesh);
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Bin-mesh data

RwInt32 RpBinMeshStreamGetSize(const RpMeshHeader* pHeader, RwBool bNative) {
  if (pHeader == nullptr) {
    return 0;
  }
  // 12 bytes of head, 8 for each mesh and 4 for each index. Two meshes with 30 indices in total
  // take 12 + 16 + 120 = 148 bytes, or 28 when native, where the indices are left out.
  RwInt32 iSize = 12 + 8 * static_cast<RwInt32>(pHeader->uNumMeshes);
  if (!bNative) {
    iSize += 4 * static_cast<RwInt32>(pHeader->uTotalIndicesInMesh);
  }
  return iSize;
}

RwStream* RpBinMeshStreamWrite(RwStream* pStream, const RpMeshHeader* pHeader, const RpMaterialList* pMaterials,
                               RwBool bNative) {
  // Flags, mesh count, total index count: RpBinMeshStreamRead takes them in this order.
  const RwInt32 aiHead[3] = {static_cast<RwInt32>(pHeader->uFlags), pHeader->uNumMeshes,
                             static_cast<RwInt32>(pHeader->uTotalIndicesInMesh)};
  if (RwStreamWriteInt32(pStream, aiHead, sizeof(aiHead)) == nullptr) {
    return nullptr;
  }
  const RpMesh* pMeshes = RpMeshHeaderGetMeshes(pHeader);
  for (RwUInt32 i = 0; i < pHeader->uNumMeshes; ++i) {
    const RpMesh& sMesh = pMeshes[i];
    RwInt32 iMaterial = RpMaterialListFindMaterialIndex(pMaterials, sMesh.pMaterial);
    // The reader refuses negative material numbers, so a material that is not in the list is
    // written as entry 0.
    const RwInt32 aiMesh[2] = {static_cast<RwInt32>(sMesh.uNumIndices), iMaterial < 0 ? 0 : iMaterial};
    if (RwStreamWriteInt32(pStream, aiMesh, sizeof(aiMesh)) == nullptr) {
      return nullptr;
    }
    if (bNative) {
      continue;
    }
    RwInt32 aiBatch[kIndexBatch];
    for (RwUInt32 uDone = 0; uDone < sMesh.uNumIndices;) {
      // Takes full batches and then the rest: 600 indices go out as 256, 256 and 88.
      const RwUInt32 uCount = sMesh.uNumIndices - uDone < kIndexBatch ? sMesh.uNumIndices - uDone : kIndexBatch;
      for (RwUInt32 j = 0; j < uCount; ++j) {
        aiBatch[j] = sMesh.puIndices[uDone + j];
      }
      if (RwStreamWriteInt32(pStream, aiBatch, uCount * 4) == nullptr) {
        return nullptr;
      }
      uDone += uCount;
    }
  }
  return pStream;
}

RpMeshHeader* RpBinMeshStreamRead(RwStream* pStream, RwInt32 iLength, const RpMaterialList* pMaterials, RwBool bNative,
                                  RwInt32 iNumVertices) {
  RwInt32 aiHead[3];
  // iLength is the size of the whole bin-mesh data, including the 12 bytes of head read here.
  if (iLength < 12 || RwStreamReadInt32(pStream, aiHead, sizeof(aiHead)) == nullptr) {
    RwOsLogError("RpBinMeshStreamRead: no head in %d bytes", iLength);
    return nullptr;
  }
  const RwUInt32 uFlags = static_cast<RwUInt32>(aiHead[0]);
  const RwInt32 iNumMeshes = aiHead[1];
  const RwInt32 iTotal = aiHead[2];
  // What the data claims must fit inside it before anything is allocated.
  const uint64_t uClaimed = 12 + 8 * static_cast<uint64_t>(static_cast<RwUInt32>(iNumMeshes)) +
                            (bNative ? 0 : 4 * static_cast<uint64_t>(static_cast<RwUInt32>(iTotal)));
  RwUInt32 uLeft = 0;
  // The head has already been consumed, so its 12 bytes are added back before the stream's
  // remainder is compared with iLength. The smaller of the two limits what the data may claim.
  const uint64_t uAvailable = RwStreamBytesLeft(pStream, &uLeft) && uLeft + 12ull < static_cast<uint64_t>(iLength)
                                  ? uLeft + 12ull
                                  : static_cast<uint64_t>(iLength);
  // uNumMeshes has 16 bits, hence the limit of 0xFFFF. The claim is summed in 64 bits, so large
  // counts cannot wrap round to a small size.
  if (iNumMeshes < 0 || iNumMeshes > 0xFFFF || iTotal < 0 || uClaimed > uAvailable) {
    RwOsLogError("RpBinMeshStreamRead: %d meshes of %d indices do not fit %d bytes", iNumMeshes, iTotal, iLength);
    return nullptr;
  }
  // Header, meshes and indices share one block. An index takes 4 bytes in the stream but 2 here;
  // native data gets no index space at all.
  const size_t uBytes = sizeof(RpMeshHeader) + sizeof(RpMesh) * static_cast<size_t>(iNumMeshes) +
                        (bNative ? 0 : sizeof(RwUInt16) * static_cast<size_t>(iTotal));
  RpMeshHeader* pHeader = RpMeshHeaderCreate(static_cast<RwUInt32>(uBytes));
  if (pHeader == nullptr) {
    return nullptr;
  }
  pHeader->uFlags = uFlags;
  pHeader->uNumMeshes = static_cast<RwUInt16>(iNumMeshes);
  pHeader->uSerialNum = RpMeshHeaderNextSerialNumber();
  pHeader->uTotalIndicesInMesh = static_cast<RwUInt32>(iTotal);
  pHeader->uFirstMeshOffset = 0;
  RpMesh* pMeshes = RpMeshHeaderGetMeshes(pHeader);
  // The index area starts right behind the last mesh, and the pointer moves on through it as each
  // mesh is read.
  auto* puIndices = reinterpret_cast<RwUInt16*>(pMeshes + iNumMeshes);
  // What the meshes may still use of the stated total. With a total of 30, a first mesh of 18
  // leaves 12, and a second of 15 is refused before it can write past the block.
  RwUInt32 uIndicesLeft = static_cast<RwUInt32>(iTotal);
  for (RwInt32 i = 0; i < iNumMeshes; ++i) {
    RwInt32 aiMesh[2];
    if (RwStreamReadInt32(pStream, aiMesh, sizeof(aiMesh)) == nullptr) {
      RwOsLogError("RpBinMeshStreamRead: mesh %d cut short", i);
      RwFree(pHeader);
      return nullptr;
    }
    // A negative count turns into a very large unsigned one and so fails the comparison with
    // uIndicesLeft.
    const RwUInt32 uCount = static_cast<RwUInt32>(aiMesh[0]);
    if (uCount > uIndicesLeft || aiMesh[1] < 0 || aiMesh[1] >= pMaterials->iNumMaterials) {
      RwOsLogError("RpBinMeshStreamRead: mesh %d has %u indices and material %d", i, uCount, aiMesh[1]);
      RwFree(pHeader);
      return nullptr;
    }
    uIndicesLeft -= uCount;
    RpMesh& sMesh = pMeshes[i];
    sMesh.uNumIndices = uCount;
    // The pointer is borrowed without a reference, so the material has to be kept alive elsewhere,
    // such as by the list, while the header is in use.
    sMesh.pMaterial = pMaterials->ppMaterials[aiMesh[1]];
    // Set before the loop below advances puIndices, so it marks the start of this mesh's own
    // indices.
    sMesh.puIndices = bNative ? nullptr : puIndices;
    if (bNative) {
      continue;
    }
    RwInt32 aiBatch[kIndexBatch];
    for (RwUInt32 uDone = 0; uDone < uCount;) {
      const RwUInt32 uBatch = uCount - uDone < kIndexBatch ? uCount - uDone : kIndexBatch;
      if (RwStreamReadInt32(pStream, aiBatch, uBatch * 4) == nullptr) {
        RwOsLogError("RpBinMeshStreamRead: indices of mesh %d cut short", i);
        RwFree(pHeader);
        return nullptr;
      }
      for (RwUInt32 j = 0; j < uBatch; ++j) {
        // An index past the vertices would send the instancing past the vertex arrays.
        if (aiBatch[j] < 0 || aiBatch[j] >= iNumVertices) {
          RwOsLogError("RpBinMeshStreamRead: index %d of mesh %d outside %d vertices", aiBatch[j], i, iNumVertices);
          RwFree(pHeader);
          return nullptr;
        }
        *puIndices++ = static_cast<RwUInt16>(aiBatch[j]);
      }
      uDone += uBatch;
    }
  }
  // The counts must add up to the total exactly, for native data too; otherwise
  // uTotalIndicesInMesh would disagree with the meshes.
  if (uIndicesLeft != 0) {
    RwOsLogError("RpBinMeshStreamRead: meshes hold %u indices fewer than the %d stated", uIndicesLeft, iTotal);
    RwFree(pHeader);
    return nullptr;
  }
  return pHeader;
}
