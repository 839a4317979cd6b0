// native.cpp: the stream data of native geometry and world sectors: their
// instance records, then each mesh's indices and vertices, so that a loaded
// object draws without instancing.

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/os/os.h"
#include "engine/world/d3d8pipe/d3d8pipe.h"
#include "engine/world/mesh_internal.h"

namespace {

// Saves and restores ready-made mesh buffers as one struct chunk. The chunk holds a platform
// number, the size of the instance block, the block itself (serial number, mesh count and a
// 44-byte record per mesh), and then each mesh's 16-bit indices followed by its vertices. Writing
// locks the live buffers and copies them out; reading checks the head, the records and the total
// size before it replaces the owner's entry and fills new buffers. The public functions at the end
// choose the owner, the material list and the kind of vertex buffer.
constexpr RwUInt32 kNativePlatform = 8; // Direct3D 8
constexpr RwUInt32 kNativeBlockHead = 4;

// Writes the low byte first whatever the processor's byte order, and p needs no alignment: 300 is
// stored as 2C 01 00 00.
void PutU32(RwUInt8 *p, RwUInt32 u) {
  p[0] = static_cast<RwUInt8>(u);
  p[1] = static_cast<RwUInt8>(u >> 8);
  p[2] = static_cast<RwUInt8>(u >> 16);
  p[3] = static_cast<RwUInt8>(u >> 24);
}
// The bytes are widened before the shift, because a byte of 0x80 or more shifted by 24 would not
// fit a signed int.
RwUInt32 GetU32(const RwUInt8 *p) {
  return static_cast<RwUInt32>(p[0]) | (static_cast<RwUInt32>(p[1]) << 8) |
         (static_cast<RwUInt32>(p[2]) << 16) |
         (static_cast<RwUInt32>(p[3]) << 24);
}

// The bytes one mesh adds after the instance block.
uint64_t MeshDataBytes(const RxD3D8InstanceData &s) {
  // Computed in 64 bits so that counts taken from a file cannot wrap round and pass the size check
  // in ReadNative.
  return 2ull * s.uNumIndices +
         static_cast<uint64_t>(s.uStride) * s.uNumVertices;
}

// The chunk's size S for an entry (0 without one).
RwInt32 NativeSize(const RwResEntry *pEntry) {
  if (pEntry == nullptr) {
    return 0;
  }
  const RxD3D8ResEntryHeader *pHeader =
      RxD3D8ResEntryGetHeader(const_cast<RwResEntry *>(pEntry));
  const RxD3D8InstanceData *pInstance =
      RxD3D8ResEntryGetInstances(const_cast<RwResEntry *>(pEntry));
  // One mesh of 6 indices and 4 vertices of 24 bytes needs 8 + 4 + 44 + 12 + 96 = 164 bytes.
  uint64_t uSize =
      8 + kNativeBlockHead +
      static_cast<uint64_t>(rxD3D8INSTANCEDATAFILESIZE) * pHeader->uNumMeshes;
  for (RwUInt32 m = 0; m < pHeader->uNumMeshes; ++m) {
    uSize += MeshDataBytes(pInstance[m]);
  }
  // A size that does not fit RwInt32 is reported as 0, which WriteNative treats as nothing to
  // write.
  return uSize > INT32_MAX ? 0 : static_cast<RwInt32>(uSize);
}

// The field offsets are the file format and must match RecordFromFile. The material goes out as
// its index in the list, since a pointer would mean nothing to the reader.
void RecordToFile(const RxD3D8InstanceData &s, RwInt32 iMaterial, RwUInt8 *p) {
  PutU32(p + 0, s.uMinVert);
  PutU32(p + 4, s.uStride);
  PutU32(p + 8, s.uNumVertices);
  PutU32(p + 12, s.uNumIndices);
  PutU32(p + 16, static_cast<RwUInt32>(iMaterial));
  PutU32(p + 20, s.uVertexShader);
  PutU32(p + 24, s.uPrimType);
  PutU32(p + 28, 0); // buffers mean nothing outside this run
  PutU32(p + 32, 0);
  PutU32(p + 36, s.uBaseIndex);
  p[40] = s.bVertexAlpha;
  p[41] = s.bManaged;
  p[42] = s.bRemapped;
  p[43] = 0;
}

// Returns the stream unchanged when there is nothing to write, and NULL on failure. A failure in
// the mesh loop comes after the chunk header has gone out, so the stream then holds an incomplete
// chunk.
RwStream *WriteNative(RwStream *pStream, const RwResEntry *pEntry,
                      const RpMaterialList *pMaterials,
                      const char *pszFunction) {
  const RwInt32 iSize = NativeSize(pEntry);
  if (iSize == 0) {
    return pStream;
  }
  auto *pMutable = const_cast<RwResEntry *>(pEntry);
  const RxD3D8ResEntryHeader *pHeader = RxD3D8ResEntryGetHeader(pMutable);
  const RxD3D8InstanceData *pInstance = RxD3D8ResEntryGetInstances(pMutable);
  // This counts the serial number, the mesh count and the records, but not the platform and size
  // words before them: 48 for one mesh, 92 for two.
  const RwUInt32 uBlock =
      kNativeBlockHead + rxD3D8INSTANCEDATAFILESIZE * pHeader->uNumMeshes;
  std::vector<RwUInt8> aBytes(8 + uBlock);
  PutU32(aBytes.data(), kNativePlatform);
  PutU32(aBytes.data() + 4, uBlock);
  // The serial number and mesh count take two bytes each, low byte first, which fills the 4-byte
  // block head.
  aBytes[8] = static_cast<RwUInt8>(pHeader->uSerialNumber);
  aBytes[9] = static_cast<RwUInt8>(pHeader->uSerialNumber >> 8);
  aBytes[10] = static_cast<RwUInt8>(pHeader->uNumMeshes);
  aBytes[11] = static_cast<RwUInt8>(pHeader->uNumMeshes >> 8);
  for (RwUInt32 m = 0; m < pHeader->uNumMeshes; ++m) {
    RecordToFile(
        pInstance[m],
        RpMaterialListFindMaterialIndex(pMaterials, pInstance[m].pMaterial),
        aBytes.data() + 8 + kNativeBlockHead + rxD3D8INSTANCEDATAFILESIZE * m);
  }
  if (RwStreamWriteChunkHeader(pStream, rwID_STRUCT, iSize, rwLIBRARYVERSION,
                               rwLIBRARYBUILD) == nullptr ||
      RwStreamWrite(pStream, aBytes.data(),
                    static_cast<RwUInt32>(aBytes.size())) == nullptr) {
    return nullptr;
  }
  for (RwUInt32 m = 0; m < pHeader->uNumMeshes; ++m) {
    const RxD3D8InstanceData &s = pInstance[m];
    IDirect3DIndexBuffer8 *pIb = s.pIndexBuffer;
    IDirect3DVertexBuffer8 *pVb = s.pVertexBuffer;
    // Both buffers are needed, because the size already written in the chunk header counts their
    // bytes.
    if (pIb == nullptr || pVb == nullptr) {
      RwOsLogError("%s: mesh %u has no index or vertex buffer to write",
                   pszFunction, m);
      return nullptr;
    }
    RwUInt8 *pLocked = nullptr;
    if (pIb->pFuncs->Lock(pIb, 0, s.uNumIndices * 2, &pLocked, 0) != D3D_OK ||
        pLocked == nullptr) {
      RwOsLogError("%s: mesh %u's index buffer does not lock", pszFunction, m);
      return nullptr;
    }
    RwStream *pWritten = RwStreamWrite(pStream, pLocked, s.uNumIndices * 2);
    // Unlocked before the result is examined, so a failed write does not leave the buffer locked.
    pIb->pFuncs->Unlock(pIb);
    if (pWritten == nullptr) {
      return nullptr;
    }
    // A dynamic buffer holds the mesh's vertices alone, from its start.
    const RwUInt32 uOffset = s.bManaged ? s.uBaseIndex * s.uStride : 0;
    const RwUInt32 uBytes = s.uStride * s.uNumVertices;
    pLocked = nullptr;
    // Locks this mesh's stretch alone, since a managed buffer may hold the vertices of other
    // meshes too.
    if (pVb->pFuncs->Lock(pVb, uOffset, uBytes, &pLocked, D3DLOCK_NOSYSLOCK) !=
            D3D_OK ||
        pLocked == nullptr) {
      RwOsLogError("%s: mesh %u's vertices do not lock", pszFunction, m);
      return nullptr;
    }
    pWritten = RwStreamWrite(pStream, pLocked, uBytes);
    pVb->pFuncs->Unlock(pVb);
    if (pWritten == nullptr) {
      return nullptr;
    }
  }
  return pStream;
}

// Checks a stored record against the object it is read for; FALSE with a log
// line.
RwBool RecordFromFile(const RwUInt8 *p, const RpMaterialList *pMaterials,
                      RxD3D8InstanceData *pOut, const char *pszFunction,
                      RwUInt32 uMesh) {
  *pOut = {};
  // The two buffer words at offsets 28 and 32 are skipped; the pointers stay null from the
  // clearing above until ReadMeshBuffers creates the buffers.
  pOut->uMinVert = GetU32(p + 0);
  pOut->uStride = GetU32(p + 4);
  pOut->uNumVertices = GetU32(p + 8);
  pOut->uNumIndices = GetU32(p + 12);
  const RwUInt32 uMaterial = GetU32(p + 16);
  pOut->uVertexShader = GetU32(p + 20);
  pOut->uPrimType = GetU32(p + 24);
  pOut->uBaseIndex = GetU32(p + 36);
  pOut->bVertexAlpha = p[40];
  pOut->bManaged = p[41];
  pOut->bRemapped = p[42];
  // The unsigned comparison also rejects a stored index of -1, which reads back as 0xFFFFFFFF.
  if (uMaterial >=
      static_cast<RwUInt32>(RpMaterialListGetNumMaterials(pMaterials))) {
    RwOsLogError("%s: mesh %u names material %u of %d", pszFunction, uMesh,
                 uMaterial, RpMaterialListGetNumMaterials(pMaterials));
    return FALSE;
  }
  pOut->pMaterial =
      RpMaterialListGetMaterial(pMaterials, static_cast<RwInt32>(uMaterial));
  // An index has 16 bits, so it can address at most 0x10000 vertices. Together with the stride
  // limit this keeps a mesh's vertex data to 0x10000000 bytes, and the 32-bit products in
  // ReadMeshBuffers cannot overflow.
  if (pOut->uNumIndices == 0 || pOut->uNumVertices == 0 ||
      pOut->uNumVertices > 0x10000 || pOut->uStride == 0 ||
      pOut->uStride > 0x1000 || pOut->uPrimType < D3DPT_POINTLIST ||
      pOut->uPrimType > D3DPT_TRIANGLEFAN) {
    RwOsLogError(
        "%s: mesh %u has %u indices, %u vertices of %u bytes, primitive %u",
        pszFunction, uMesh, pOut->uNumIndices, pOut->uNumVertices,
        pOut->uStride, pOut->uPrimType);
    return FALSE;
  }
  // A shader handle has bit 0 set and says nothing of the vertex size, so its stride is taken as
  // stored. An FVF fixes the size: position, normal and one pair of texture coordinates need 12 +
  // 12 + 8 = 32 bytes.
  if (!(pOut->uVertexShader & 1) &&
      RxD3D8FVFVertexSize(pOut->uVertexShader) != pOut->uStride) {
    RwOsLogError("%s: mesh %u's stride %u is not its vertex format's",
                 pszFunction, uMesh, pOut->uStride);
    return FALSE;
  }
  return TRUE;
}

// One mesh's indices and vertices into new buffers; FALSE with a log line.
RwBool ReadMeshBuffers(RwStream *pStream, RxD3D8InstanceData *pInstance,
                       RwBool bDynamic, const char *pszFunction,
                       RwUInt32 uMesh) {
  if (!RwD3D8IndexBufferCreate(pInstance->uNumIndices,
                               &pInstance->pIndexBuffer)) {
    RwOsLogError("%s: no index buffer for mesh %u", pszFunction, uMesh);
    return FALSE;
  }
  IDirect3DIndexBuffer8 *pIb = pInstance->pIndexBuffer;
  RwUInt8 *pLocked = nullptr;
  // Cannot wrap: ReadNative has already matched the 64-bit total of all meshes against the chunk's
  // 32-bit length.
  const RwUInt32 uIndexBytes = pInstance->uNumIndices * 2;
  if (pIb->pFuncs->Lock(pIb, 0, uIndexBytes, &pLocked, 0) != D3D_OK ||
      pLocked == nullptr) {
    RwOsLogError("%s: mesh %u's index buffer does not lock", pszFunction,
                 uMesh);
    return FALSE;
  }
  RwBool bRead = RwStreamRead(pStream, pLocked, uIndexBytes) == uIndexBytes;
  // Indices count from the mesh's own first vertex, so each must be below its vertex count: with 4
  // vertices, 3 passes and 4 fails the load. Without this check a draw could fetch vertices
  // outside the mesh's data.
  for (RwUInt32 i = 0; bRead && i < pInstance->uNumIndices; ++i) {
    RwUInt16 uIndex = 0;
    std::memcpy(&uIndex, pLocked + 2 * i, 2);
    bRead = uIndex < pInstance->uNumVertices;
  }
  pIb->pFuncs->Unlock(pIb);
  if (!bRead) {
    RwOsLogError(
        "%s: mesh %u's indices are cut short or reach past its %u vertices",
        pszFunction, uMesh, pInstance->uNumVertices);
    return FALSE;
  }
  const RwUInt32 uBytes = pInstance->uStride * pInstance->uNumVertices;
  RwUInt32 uOffset = 0;
  RwUInt32 uFlags = D3DLOCK_NOSYSLOCK;
  if (bDynamic) {
    // The stored flag and base index describe the buffer that was saved, so both are replaced: a
    // dynamic buffer belongs to this mesh alone and starts at its first vertex.
    pInstance->bManaged = FALSE;
    pInstance->uBaseIndex = 0;
    // The whole buffer is about to be filled, so its old contents may be thrown away.
    uFlags |= D3DLOCK_DISCARD;
    // A shader handle is not an FVF, so 0 is passed in its place.
    if (!RwD3D8DynamicVertexBufferCreate(
            pInstance->uVertexShader & 1 ? 0 : pInstance->uVertexShader, uBytes,
            &pInstance->pVertexBuffer)) {
      RwOsLogError("%s: no vertex buffer for mesh %u", pszFunction, uMesh);
      return FALSE;
    }
  } else {
    // Vertices for a shader are grouped by stride, the others by FVF. Either way the manager picks
    // the stretch and overwrites the base index read from the file.
    const RwBool bMade =
        pInstance->uVertexShader & 1
            ? RxD3D8VertexBufferManagerCreateNoFVF(pInstance->uStride, uBytes,
                                                   &pInstance->pVertexBuffer,
                                                   &pInstance->uBaseIndex)
            : RxD3D8VertexBufferManagerCreate(pInstance->uVertexShader, uBytes,
                                              &pInstance->pVertexBuffer,
                                              &pInstance->uBaseIndex);
    if (!bMade) {
      // Without a stretch the pointer must be null, so that the entry does not claim vertex memory
      // it was not given.
      pInstance->pVertexBuffer = nullptr;
      RwOsLogError("%s: no vertex stretch for mesh %u", pszFunction, uMesh);
      return FALSE;
    }
    pInstance->bManaged = TRUE;
    // The base index counts vertices while Lock wants bytes: base 100 at 24 bytes a vertex starts
    // at byte 2400.
    uOffset = pInstance->uBaseIndex * pInstance->uStride;
  }
  IDirect3DVertexBuffer8 *pVb = pInstance->pVertexBuffer;
  pLocked = nullptr;
  if (pVb->pFuncs->Lock(pVb, uOffset, uBytes, &pLocked, uFlags) != D3D_OK ||
      pLocked == nullptr) {
    RwOsLogError("%s: mesh %u's vertices do not lock", pszFunction, uMesh);
    return FALSE;
  }
  bRead = RwStreamRead(pStream, pLocked, uBytes) == uBytes;
  pVb->pFuncs->Unlock(pVb);
  if (!bRead) {
    RwOsLogError("%s: mesh %u's vertices are cut short", pszFunction, uMesh);
    return FALSE;
  }
  return TRUE;
}

// Returns the stream with a complete entry stored through ppOwnerRef, or NULL with a log line.
// Errors found in the head or the records leave the owner's present entry alone; once mesh data is
// being read, the old entry is already gone and a failure leaves the owner with none.
RwStream *ReadNative(RwStream *pStream, void *pOwner, RwResEntry **ppOwnerRef,
                     const RpMaterialList *pMaterials, RwBool bDynamic,
                     const char *pszFunction) {
  RwUInt32 uLength = 0;
  RwUInt32 uVersion = 0;
  if (!RwStreamFindChunk(pStream, rwID_STRUCT, &uLength, &uVersion)) {
    RwOsLogError("%s: no struct chunk", pszFunction);
    return nullptr;
  }
  if (!RwLibraryVersionAccepted(uVersion)) {
    RwOsLogError("%s: version 0x%X is not read", pszFunction, uVersion);
    RwErrorRaise(0, RwErrorMakeCode(E_RW_BADVERSION));
    return nullptr;
  }
  RwUInt8 aHead[8 + kNativeBlockHead];
  // The length is tested before anything is read, which also keeps uLength - 8 below from going
  // under zero.
  if (uLength < sizeof(aHead) ||
      RwStreamRead(pStream, aHead, sizeof(aHead)) != sizeof(aHead)) {
    RwOsLogError("%s: no head in %u bytes", pszFunction, uLength);
    return nullptr;
  }
  const RwUInt32 uPlatform = GetU32(aHead);
  const RwUInt32 uBlock = GetU32(aHead + 4);
  const RwUInt32 uNumMeshes = static_cast<RwUInt32>(aHead[10]) |
                              (static_cast<RwUInt32>(aHead[11]) << 8);
  if (uPlatform != kNativePlatform) {
    RwOsLogError("%s: platform %u is not this one's", pszFunction, uPlatform);
    return nullptr;
  }
  RwUInt32 uLeft = 0;
  // The block size must follow from the mesh count exactly: 3 meshes need 4 + 132 = 136. It is
  // also held against the chunk's length and, where the stream can tell, the bytes really left, so
  // a damaged size is caught before the vector is allocated.
  if (uBlock !=
          kNativeBlockHead +
              static_cast<uint64_t>(rxD3D8INSTANCEDATAFILESIZE) * uNumMeshes ||
      uBlock > uLength - 8 ||
      (RwStreamBytesLeft(pStream, &uLeft) &&
       uBlock - kNativeBlockHead > uLeft)) {
    RwOsLogError("%s: an instance block of %u bytes for %u meshes in %u bytes",
                 pszFunction, uBlock, uNumMeshes, uLength);
    return nullptr;
  }
  std::vector<RwUInt8> aBlock(uBlock - kNativeBlockHead);
  // A chunk with no meshes is valid and has no records to read.
  if (!aBlock.empty() &&
      RwStreamRead(pStream, aBlock.data(),
                   static_cast<RwUInt32>(aBlock.size())) != aBlock.size()) {
    RwOsLogError("%s: the instance block is cut short", pszFunction);
    return nullptr;
  }
  // Records and mesh data must fill the chunk exactly.
  std::vector<RxD3D8InstanceData> asRecords(uNumMeshes);
  uint64_t uTotal = 8ull + uBlock;
  for (RwUInt32 m = 0; m < uNumMeshes; ++m) {
    if (!RecordFromFile(aBlock.data() + rxD3D8INSTANCEDATAFILESIZE * m,
                        pMaterials, &asRecords[m], pszFunction, m)) {
      return nullptr;
    }
    uTotal += MeshDataBytes(asRecords[m]);
  }
  // Compared before any buffer is made. For the 164-byte example of one quad, 8 + 48 + 108 must
  // equal the chunk's length.
  if (uTotal != uLength) {
    RwOsLogError("%s: the meshes need %llu bytes, the chunk holds %u",
                 pszFunction, static_cast<unsigned long long>(uTotal), uLength);
    return nullptr;
  }
  // The old entry is released after all records have passed and before the new one takes its place
  // in the owner.
  if (*ppOwnerRef != nullptr) {
    RwResourcesFreeResEntry(*ppOwnerRef);
  }
  const RwInt32 iSize = static_cast<RwInt32>(
      sizeof(RxD3D8ResEntryHeader) + sizeof(RxD3D8InstanceData) * uNumMeshes);
  // A plain allocation, not arena space, holds the entry, the header and the records in one piece,
  // which the two accessor functions rely on.
  auto *pEntry = static_cast<RwResEntry *>(
      RwMalloc(sizeof(RwResEntry) + static_cast<RwUInt32>(iSize)));
  if (pEntry == nullptr) {
    RwOsLogError("%s: no room for %u meshes' instance data", pszFunction,
                 uNumMeshes);
    return nullptr;
  }
  *pEntry = {
      {nullptr, nullptr}, iSize, pOwner, ppOwnerRef, RxD3D8DestroyInstanceData};
  RxD3D8ResEntryHeader *pHeader = RxD3D8ResEntryGetHeader(pEntry);
  // Keeps the serial number that was stored with the data, low byte first.
  pHeader->uSerialNumber = static_cast<RwUInt16>(aHead[8] | (aHead[9] << 8));
  pHeader->uNumMeshes = static_cast<RwUInt16>(uNumMeshes);
  pHeader->uPad = 0;
  RxD3D8InstanceData *pInstance = RxD3D8ResEntryGetInstances(pEntry);
  // All records are copied before any buffer is made, so if a later mesh fails, those not yet
  // reached hold null pointers when the entry is freed.
  for (RwUInt32 m = 0; m < uNumMeshes; ++m) {
    pInstance[m] = asRecords[m];
  }
  *ppOwnerRef = pEntry;
  for (RwUInt32 m = 0; m < uNumMeshes; ++m) {
    if (!ReadMeshBuffers(pStream, &pInstance[m], bDynamic, pszFunction, m)) {
      RwResourcesFreeResEntry(pEntry); // clears the owner's reference
      return nullptr;
    }
  }
  return pStream;
}

} // namespace

// The length comes from the struct chunk inside, so iLength is not used. Geometry with more than
// one morph target gets dynamic vertex buffers, as its vertices are rewritten while it animates.
RwStream *RpNativeDataStreamRead(RwStream *pStream, RwInt32 iLength,
                                 void *pObject, RwInt32 iOffset,
                                 RwInt32 iSize) {
  auto *pGeometry = static_cast<RpGeometry *>(pObject);
  return ReadNative(pStream, pGeometry, &pGeometry->pRepEntry,
                    &pGeometry->sMatList, pGeometry->iNumMorphTargets > 1,
                    "RpNativeDataStreamRead");
}

RwStream *RpNativeDataStreamWrite(RwStream *pStream, RwInt32 iLength,
                                  const void *pObject, RwInt32 iOffset,
                                  RwInt32 iSize) {
  const auto *pGeometry = static_cast<const RpGeometry *>(pObject);
  // Returning the stream reports success with nothing written, in step with the 0 that
  // RpNativeDataStreamGetSize gives for such geometry.
  if (!(pGeometry->uFlags & rpGEOMETRYNATIVE)) {
    return pStream;
  }
  return WriteNative(pStream, pGeometry->pRepEntry, &pGeometry->sMatList,
                     "RpNativeDataStreamWrite");
}

// Must apply the same flag test as RpNativeDataStreamWrite, so that the size announced agrees with
// what is written.
RwInt32 RpNativeDataStreamGetSize(const void *pObject, RwInt32 iOffset,
                                  RwInt32 iSize) {
  const auto *pGeometry = static_cast<const RpGeometry *>(pObject);
  return pGeometry->uFlags & rpGEOMETRYNATIVE ? NativeSize(pGeometry->pRepEntry)
                                              : 0;
}

RwStream *RpWorldSectorNativeDataStreamRead(RwStream *pStream, RwInt32 iLength,
                                            void *pObject, RwInt32 iOffset,
                                            RwInt32 iSize) {
  auto *pSector = static_cast<RpWorldSector *>(pObject);
  // Sectors have no material list of their own; the records' indices refer to the world's. Reading
  // therefore fails for a sector in no world, while the write and size functions just report
  // nothing to store.
  const RpWorld *pWorld = RpWorldFindSectorWorld(pSector);
  if (pWorld == nullptr) {
    RwOsLogError(
        "RpWorldSectorNativeDataStreamRead: the sector is in no world");
    return nullptr;
  }
  // Sectors do not morph, so their vertices go to the shared managed buffers.
  return ReadNative(pStream, pSector, &pSector->pRepEntry, &pWorld->sMatList,
                    FALSE, "RpWorldSectorNativeDataStreamRead");
}

RwStream *RpWorldSectorNativeDataStreamWrite(RwStream *pStream, RwInt32 iLength,
                                             const void *pObject,
                                             RwInt32 iOffset, RwInt32 iSize) {
  const auto *pSector = static_cast<const RpWorldSector *>(pObject);
  const RpWorld *pWorld = RpWorldFindSectorWorld(pSector);
  // The native flag is held by the world and applies to all of its sectors.
  if (pWorld == nullptr || !(pWorld->uFlags & rpGEOMETRYNATIVE)) {
    return pStream;
  }
  return WriteNative(pStream, pSector->pRepEntry, &pWorld->sMatList,
                     "RpWorldSectorNativeDataStreamWrite");
}

RwInt32 RpWorldSectorNativeDataStreamGetSize(const void *pObject,
                                             RwInt32 iOffset, RwInt32 iSize) {
  const auto *pSector = static_cast<const RpWorldSector *>(pObject);
  const RpWorld *pWorld = RpWorldFindSectorWorld(pSector);
  // Has to stay the same test as in the write function above, or the announced size and the data
  // would differ.
  if (pWorld == nullptr || !(pWorld->uFlags & rpGEOMETRYNATIVE)) {
    return 0;
  }
  return NativeSize(pSector->pRepEntry);
}
