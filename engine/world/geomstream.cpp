// The geometry chunk: a geometry's counts, per-vertex and per-triangle arrays, morph targets,
// material list and extension data, and the geometry's bin-mesh extension.

#include <cstdint>
#include <cstring>

#include "engine/os/os.h"
#include "engine/world/mesh_internal.h"

namespace {

// The byte counts here belong to the stored layout, not to the compiler. The asserts below tie the
// in-memory structs to them, because those structs are read from the stream in one piece.
constexpr RwUInt32 kHeadBytes = 16;
constexpr RwUInt32 kSurfaceBytes = 12;
constexpr RwUInt32 kMorphRecordBytes = 24;
// Chunks up to this version carry the surface properties in their struct.
constexpr RwUInt32 kLastSurfaceVersion = 0x34000;
// A stored material half-word with this value means that the triangle has no material; in memory
// that becomes index -1.
constexpr RwUInt16 kNoMaterial = 0xFFFF;

// Filled straight from the stream by ReadHead and written back as four 32-bit words by
// RpGeometryStreamWrite, so the field order is the stored order.
struct GeometryHead {
  RwUInt32 uFormat;
  RwInt32 iNumTriangles;
  RwInt32 iNumVertices;
  RwInt32 iNumMorphTargets;
};
static_assert(sizeof(GeometryHead) == kHeadBytes, "geometry struct head is a file format");

// Precedes each morph target's arrays. The two flags say whether positions and then normals follow
// the record.
struct MorphRecord {
  RwSphere sSphere;
  RwInt32 bHasPositions;
  RwInt32 bHasNormals;
};
static_assert(sizeof(MorphRecord) == kMorphRecordBytes, "morph record is a file format");

RwBool IsNativeFormat(RwUInt32 uFormat) { return (uFormat & rpGEOMETRYNATIVE) != 0; }

// The struct's bytes after the head, bounded by what the chunk stated.
struct StructReader {
  RwStream* pStream;
  RwUInt32 uLeft;

  // Comparing with uLeft before reading keeps a payload from running into the next chunk and keeps
  // the subtraction from wrapping. After a failure uLeft is unchanged although the stream may have
  // moved, so callers give up instead of trying again.
  RwBool Take(void* pBuffer, RwUInt32 uBytes) {
    if (uBytes > uLeft || RwStreamRead(pStream, pBuffer, uBytes) != uBytes) {
      return FALSE;
    }
    uLeft -= uBytes;
    return TRUE;
  }
};

// Fills arrays that the geometry already owns, so creation and the adding of morph targets must
// come first. The order is fixed by the format and mirrored in WritePayload: colours, texture
// coordinates by set, triangles, then the morph targets.
RwBool ReadPayload(StructReader* pReader, RpGeometry* pGeometry, const GeometryHead& sHead) {
  const RwUInt32 uVerts = static_cast<RwUInt32>(sHead.iNumVertices);
  if (!IsNativeFormat(pGeometry->uFlags) && uVerts > 0) {
    // Whether colours are expected is judged by the array's existence. They are stored as single
    // bytes, so no byte-order conversion follows as it does for the other arrays.
    if (pGeometry->pPreLitLum != nullptr && !pReader->Take(pGeometry->pPreLitLum, uVerts * sizeof(RwRGBA))) {
      RwOsLogError("RpGeometryStreamRead: prelit colours cut short");
      return FALSE;
    }
    for (RwInt32 i = 0; i < pGeometry->iNumTexCoordSets; ++i) {
      if (!pReader->Take(pGeometry->apTexCoords[i], uVerts * sizeof(RwTexCoords))) {
        RwOsLogError("RpGeometryStreamRead: texture coordinates of set %d cut short", i);
        return FALSE;
      }
      // The order matters: the 32-bit words must be in native byte order before they can be
      // treated as floats and turned into RwReal.
      RwMemNative32(pGeometry->apTexCoords[i], uVerts * sizeof(RwTexCoords));
      RwMemFloat32ToReal(pGeometry->apTexCoords[i], uVerts * sizeof(RwTexCoords));
    }
    // A triangle is two words holding four 16-bit values. For example, 0x00010002 and 0x0003FFFF
    // give vertices 1, 2 and 3 and no material.
    for (RwInt32 i = 0; i < sHead.iNumTriangles; ++i) {
      RwUInt32 auWords[2];
      if (!pReader->Take(auWords, sizeof(auWords))) {
        RwOsLogError("RpGeometryStreamRead: triangle %d cut short", i);
        return FALSE;
      }
      RwMemNative32(auWords, sizeof(auWords));
      RpTriangle& sTriangle = pGeometry->pTriangles[i];
      sTriangle.auVertIndex[0] = static_cast<RwUInt16>(auWords[0] >> 16);
      sTriangle.auVertIndex[1] = static_cast<RwUInt16>(auWords[0] & 0xFFFF);
      sTriangle.auVertIndex[2] = static_cast<RwUInt16>(auWords[1] >> 16);
      const RwUInt16 uMaterial = static_cast<RwUInt16>(auWords[1] & 0xFFFF);
      // Indices from 0x8000 to 0xFFFE turn negative in the signed 16-bit field. 0x8000, for
      // instance, becomes -32768, which the test below refuses because only -1 may be negative.
      sTriangle.iMatIndex = uMaterial == kNoMaterial ? static_cast<RwInt16>(-1) : static_cast<RwInt16>(uMaterial);
      // Vertex indices can be checked right here, but the upper limit for the material index is
      // unknown until the material list has been read. MaterialIndicesFit completes that check.
      if (sTriangle.auVertIndex[0] >= uVerts || sTriangle.auVertIndex[1] >= uVerts ||
          sTriangle.auVertIndex[2] >= uVerts || sTriangle.iMatIndex < -1) {
        RwOsLogError("RpGeometryStreamRead: triangle %d names vertices %u, %u, %u and material %u", i,
                     sTriangle.auVertIndex[0], sTriangle.auVertIndex[1], sTriangle.auVertIndex[2], uMaterial);
        return FALSE;
      }
    }
  }
  // Runs for native geometry too, since its morph targets still have records, though no arrays.
  for (RwInt32 i = 0; i < pGeometry->iNumMorphTargets; ++i) {
    MorphRecord sRecord;
    if (!pReader->Take(&sRecord, sizeof(sRecord))) {
      RwOsLogError("RpGeometryStreamRead: morph target %d cut short", i);
      return FALSE;
    }
    RwMemNative32(&sRecord, sizeof(sRecord));
    RwMemFloat32ToReal(&sRecord.sSphere, sizeof(sRecord.sSphere));
    RpMorphTarget& sTarget = pGeometry->pMorphTargets[i];
    sTarget.sBoundingSphere = sRecord.sSphere;
    // The arrays go where the geometry laid them out, which exists only for what the format
    // promises.
    const RwBool bPositionsFit = sRecord.bHasPositions == 0 ? sTarget.pVerts == nullptr : sTarget.pVerts != nullptr;
    const RwBool bNormalsFit = sRecord.bHasNormals == 0 || (sTarget.pNormals != nullptr && uVerts > 0);
    if (!bPositionsFit || !bNormalsFit) {
      RwOsLogError("RpGeometryStreamRead: morph target %d and the format 0x%X disagree on its %s", i, sHead.uFormat,
                   bPositionsFit ? "normals" : "positions");
      return FALSE;
    }
    // The flags and not the array pointers decide what is read, because they describe the bytes
    // that follow. The check above has made sure that the destination exists.
    if (sRecord.bHasPositions != 0) {
      if (!pReader->Take(sTarget.pVerts, uVerts * sizeof(RwV3d))) {
        RwOsLogError("RpGeometryStreamRead: positions of morph target %d cut short", i);
        return FALSE;
      }
      RwMemNative32(sTarget.pVerts, uVerts * sizeof(RwV3d));
      RwMemFloat32ToReal(sTarget.pVerts, uVerts * sizeof(RwV3d));
    }
    if (sRecord.bHasNormals != 0) {
      if (!pReader->Take(sTarget.pNormals, uVerts * sizeof(RwV3d))) {
        RwOsLogError("RpGeometryStreamRead: normals of morph target %d cut short", i);
        return FALSE;
      }
      RwMemNative32(sTarget.pNormals, uVerts * sizeof(RwV3d));
      RwMemFloat32ToReal(sTarget.pNormals, uVerts * sizeof(RwV3d));
    }
  }
  return TRUE;
}

// The least the struct must hold for the counts it states, so that nothing is made for
// counts the chunk cannot carry. The prelit colours, texture coordinates and triangles are
// read whole when there are vertices, and every morph target of a geometry with vertex data
// is written with its positions, so all of them are counted here: the arrays are allocated
// whole, and a count that brought no bytes must not be able to ask for its share. Triangles
// without vertices carry no bytes at all (they are not written), yet would be allocated, so
// a geometry stating them is refused.
RwBool CountsFit(const GeometryHead& sHead, RwUInt32 uLeft) {
  // At least one morph target is required, as RpGeometryStreamRead only adds the targets beyond
  // the first. Refusing negative counts here also makes the later casts to unsigned keep their
  // values.
  if (sHead.iNumTriangles < 0 || sHead.iNumVertices < 0 || sHead.iNumMorphTargets < 1) {
    return FALSE;
  }
  // Example: 4 vertices, 2 triangles, prelit, one texture coordinate set and one morph target need
  // 16 + 32 + 16 + (24 + 48) = 136 bytes. A struct with 135 bytes left is refused before anything
  // is allocated.
  std::uint64_t uPerTarget = kMorphRecordBytes;
  std::uint64_t uNeeded = 0;
  if (!IsNativeFormat(sHead.uFormat)) {
    if (sHead.iNumVertices == 0 && sHead.iNumTriangles > 0) {
      return FALSE;
    }
    // Widened before multiplying: 0x40000000 vertices of 4-byte colours would come to 0 in 32-bit
    // arithmetic and seem to fit.
    const std::uint64_t uVerts = static_cast<std::uint64_t>(sHead.iNumVertices);
    if ((sHead.uFormat & rpGEOMETRYPRELIT) != 0) {
      uNeeded += uVerts * sizeof(RwRGBA);
    }
    uNeeded += static_cast<std::uint64_t>(RpGeometryTexCoordSetsOfFormat(sHead.uFormat)) * uVerts * sizeof(RwTexCoords);
    // Eight bytes are the two packed words that ReadPayload takes for each triangle.
    uNeeded += static_cast<std::uint64_t>(sHead.iNumTriangles) * 8;
    // Normals are left out because their presence is stated in each morph record, which has not
    // been read yet. If they are present but cut short, StructReader::Take catches it.
    uPerTarget += uVerts * sizeof(RwV3d);
  }
  uNeeded += static_cast<std::uint64_t>(sHead.iNumMorphTargets) * uPerTarget;
  return uNeeded <= uLeft;
}

// Needs both the triangles and the finished material list, so it runs after ReadMaterials. Index
// -1 passes because it lies below any count, and a geometry without a triangle array has nothing
// to check.
RwBool MaterialIndicesFit(const RpGeometry* pGeometry) {
  if (pGeometry->pTriangles == nullptr) {
    return TRUE;
  }
  for (RwInt32 i = 0; i < pGeometry->iNumTriangles; ++i) {
    if (pGeometry->pTriangles[i].iMatIndex >= pGeometry->sMatList.iNumMaterials) {
      RwOsLogError("RpGeometryStreamRead: triangle %d names material %d of %d", i, pGeometry->pTriangles[i].iMatIndex,
                   pGeometry->sMatList.iNumMaterials);
      return FALSE;
    }
  }
  return TRUE;
}

RwBool ReadMaterials(RwStream* pStream, RpGeometry* pGeometry, RwBool bOldSurface,
                     const RwSurfaceProperties& sSurface) {
  RwUInt32 uLength = 0;
  if (!RpWorldFindVersionedChunk(pStream, rwID_MATLIST, &uLength, "RpGeometryStreamRead", "material list")) {
    return FALSE;
  }
  // Old chunks keep the surface properties in the geometry struct, so they are set as the material
  // default for the duration of the list read and reach the materials that way.
  if (bOldSurface) {
    RpMaterialSetDefaultSurfaceProperties(&sSurface);
  }
  const RwBool bRead = RpMaterialListStreamRead(pStream, &pGeometry->sMatList) != nullptr;
  // Done before the result is looked at, so that the failure path also stops using this geometry's
  // surface properties as the default.
  RpMaterialSetDefaultSurfaceProperties(nullptr);
  if (!bRead) {
    RwOsLogError("RpGeometryStreamRead: material list not read");
  }
  return bRead;
}

// Must agree byte for byte with what WritePayload writes plus the head, because the size goes into
// the chunk header before the payload exists. A change to one needs the same change in the other.
RwUInt32 StructPayloadSize(const RpGeometry* pGeometry) {
  const RwUInt32 uTargets = static_cast<RwUInt32>(pGeometry->iNumMorphTargets);
  if (IsNativeFormat(pGeometry->uFlags)) {
    // Every morph target still writes its record.
    return kHeadBytes + kMorphRecordBytes * uTargets;
  }
  const RwUInt32 uVerts = static_cast<RwUInt32>(pGeometry->iNumVertices);
  // Example: 3 vertices, 1 triangle, one texture coordinate set, no colours and one morph target
  // with positions only give 16 + 24 + 8 + 24 + 36 = 108 bytes.
  RwUInt32 uSize = kHeadBytes;
  if (uVerts > 0) {
    if (pGeometry->pPreLitLum != nullptr) {
      uSize += uVerts * sizeof(RwRGBA);
    }
    uSize += static_cast<RwUInt32>(pGeometry->iNumTexCoordSets) * uVerts * sizeof(RwTexCoords);
    uSize += static_cast<RwUInt32>(pGeometry->iNumTriangles) * 8;
  }
  for (RwUInt32 i = 0; i < uTargets; ++i) {
    const RpMorphTarget& sTarget = pGeometry->pMorphTargets[i];
    uSize += kMorphRecordBytes;
    if (sTarget.pVerts != nullptr) {
      uSize += uVerts * sizeof(RwV3d);
    }
    if (sTarget.pNormals != nullptr) {
      uSize += uVerts * sizeof(RwV3d);
    }
  }
  return uSize;
}

// An empty array counts as written: the stream is returned without a write call, so null still
// means failure to the callers.
RwStream* GeomstreamWriteReals(RwStream* pStream, const void* pValues, RwUInt32 uBytes) {
  return uBytes == 0 ? pStream : RwStreamWriteReal(pStream, static_cast<const RwReal*>(pValues), uBytes);
}

// Writes what follows the head, in the order ReadPayload expects. FALSE leaves the part already
// written in the stream.
RwBool WritePayload(RwStream* pStream, const RpGeometry* pGeometry) {
  const RwBool bNative = IsNativeFormat(pGeometry->uFlags);
  const RwUInt32 uVerts = static_cast<RwUInt32>(pGeometry->iNumVertices);
  if (!bNative && uVerts > 0) {
    if (pGeometry->pPreLitLum != nullptr &&
        RwStreamWrite(pStream, pGeometry->pPreLitLum, uVerts * sizeof(RwRGBA)) == nullptr) {
      return FALSE;
    }
    for (RwInt32 i = 0; i < pGeometry->iNumTexCoordSets; ++i) {
      if (GeomstreamWriteReals(pStream, pGeometry->apTexCoords[i], uVerts * sizeof(RwTexCoords)) == nullptr) {
        return FALSE;
      }
    }
    for (RwInt32 i = 0; i < pGeometry->iNumTriangles; ++i) {
      const RpTriangle& sTriangle = pGeometry->pTriangles[i];
      // Going through 16 bits first turns index -1 into 0xFFFF. Widening it directly would set the
      // upper half too and overwrite the third vertex index when the word is put together.
      const RwUInt32 uMaterial = static_cast<RwUInt16>(sTriangle.iMatIndex);
      const RwInt32 aiWords[2] = {
          static_cast<RwInt32>((static_cast<RwUInt32>(sTriangle.auVertIndex[0]) << 16) | sTriangle.auVertIndex[1]),
          static_cast<RwInt32>((static_cast<RwUInt32>(sTriangle.auVertIndex[2]) << 16) | uMaterial)};
      if (RwStreamWriteInt32(pStream, aiWords, sizeof(aiWords)) == nullptr) {
        return FALSE;
      }
    }
  }
  for (RwInt32 i = 0; i < pGeometry->iNumMorphTargets; ++i) {
    const RpMorphTarget& sTarget = pGeometry->pMorphTargets[i];
    // The flags are zero for native geometry even if a target has arrays, which matches
    // StructPayloadSize counting only the record there.
    const RwBool bPositions = !bNative && sTarget.pVerts != nullptr;
    const RwBool bNormals = !bNative && sTarget.pNormals != nullptr;
    const RwInt32 aiPresent[2] = {bPositions ? 1 : 0, bNormals ? 1 : 0};
    // The sphere goes out as consecutive reals starting at center.x and is followed by the two
    // flags, which together form the MorphRecord that the reader takes in one piece.
    if (RwStreamWriteReal(pStream, &sTarget.sBoundingSphere.center.x, sizeof(RwSphere)) == nullptr ||
        RwStreamWriteInt32(pStream, aiPresent, sizeof(aiPresent)) == nullptr ||
        (bPositions && GeomstreamWriteReals(pStream, sTarget.pVerts, uVerts * sizeof(RwV3d)) == nullptr) ||
        (bNormals && GeomstreamWriteReals(pStream, sTarget.pNormals, uVerts * sizeof(RwV3d)) == nullptr)) {
      return FALSE;
    }
  }
  return TRUE;
}

// Reads the struct's head (and the old surface properties); *puLeft gets the bytes after them.
RwBool ReadHead(RwStream* pStream, GeometryHead* pHead, RwSurfaceProperties* pSurface, RwBool* pbOldSurface,
                RwUInt32* puLeft, const char* pszFunction) {
  RwUInt32 uLength = 0;
  RwUInt32 uVersion = 0;
  if (!RwStreamFindChunk(pStream, rwID_STRUCT, &uLength, &uVersion)) {
    RwOsLogError("%s: no struct chunk of a readable version", pszFunction);
    return FALSE;
  }
  *pbOldSurface = uVersion <= kLastSurfaceVersion;
  // The head takes 16 bytes, or 28 when the version is old enough to carry surface properties.
  // Testing the struct's length against this first keeps the subtraction for *puLeft from
  // wrapping.
  const RwUInt32 uHeadBytes = kHeadBytes + (*pbOldSurface ? kSurfaceBytes : 0);
  if (uLength < uHeadBytes || RwStreamRead(pStream, pHead, kHeadBytes) != kHeadBytes) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
    RwOsLogError("%s: struct of %u bytes", pszFunction, uLength);
    return FALSE;
  }
  RwMemNative32(pHead, sizeof(*pHead));
  *pSurface = {1.0f, 1.0f, 1.0f};
  if (*pbOldSurface) {
    if (RwStreamRead(pStream, pSurface, kSurfaceBytes) != kSurfaceBytes) {
      RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
      RwOsLogError("%s: surface properties cut short", pszFunction);
      return FALSE;
    }
    // Only chunks of the old layout get here; for newer ones the three values stay at the 1.0 set
    // above.
    RwMemNative32(pSurface, kSurfaceBytes);
    RwMemFloat32ToReal(pSurface, kSurfaceBytes);
  }
  *puLeft = uLength - uHeadBytes;
  return TRUE;
}

}  // namespace

// Adds up the three child chunks (struct, material list and extension), each with its header. The
// geometry chunk's own header is not included, as the result is the length stated in that header.
RwUInt32 RpGeometryStreamGetSize(const RpGeometry* pGeometry) {
  return sizeof(RwChunkHeader) + StructPayloadSize(pGeometry) + sizeof(RwChunkHeader) +
         RpMaterialListStreamGetSize(&pGeometry->sMatList) + sizeof(RwChunkHeader) +
         static_cast<RwUInt32>(RwPluginRegistryGetSize(RpGeometryRegistry(), pGeometry));
}

const RpGeometry* RpGeometryStreamWrite(const RpGeometry* pGeometry, RwStream* pStream) {
  // The number of texture coordinate sets is merged into the format from bit 16 upwards, so two
  // sets add 0x20000. Reading derives the number of sets from the format again.
  const GeometryHead sHead = {pGeometry->uFlags | (static_cast<RwUInt32>(pGeometry->iNumTexCoordSets) << 16),
                              pGeometry->iNumTriangles, pGeometry->iNumVertices, pGeometry->iNumMorphTargets};
  // The chain stops at the first failure, and its order is the order of the chunks in the stream.
  // Nothing is taken back on failure, so the stream then holds an incomplete geometry.
  if (RwStreamWriteChunkHeader(pStream, rwID_GEOMETRY, static_cast<RwInt32>(RpGeometryStreamGetSize(pGeometry)),
                               rwLIBRARYVERSION, rwLIBRARYBUILD) == nullptr ||
      RwStreamWriteChunkHeader(pStream, rwID_STRUCT, static_cast<RwInt32>(StructPayloadSize(pGeometry)),
                               rwLIBRARYVERSION, rwLIBRARYBUILD) == nullptr ||
      RwStreamWriteInt32(pStream, reinterpret_cast<const RwInt32*>(&sHead), sizeof(sHead)) == nullptr ||
      !WritePayload(pStream, pGeometry) || RpMaterialListStreamWrite(&pGeometry->sMatList, pStream) == nullptr ||
      RwPluginRegistryWriteDataChunks(RpGeometryRegistry(), pStream, pGeometry) == nullptr) {
    RwOsLogError("RpGeometryStreamWrite: write failed");
    return nullptr;
  }
  return pGeometry;
}

// Expects the stream to stand behind the geometry chunk's header, since the first thing looked for
// is the struct. The caller gets either a complete geometry, which it then owns, or null.
RpGeometry* RpGeometryStreamRead(RwStream* pStream) {
  GeometryHead sHead;
  RwSurfaceProperties sSurface;
  RwBool bOldSurface = FALSE;
  RwUInt32 uLeft = 0;
  if (!ReadHead(pStream, &sHead, &sSurface, &bOldSurface, &uLeft, "RpGeometryStreamRead")) {
    return nullptr;
  }
  RwUInt32 uStreamLeft = 0;
  // Two limits are tested before anything is allocated: the counts against the struct's stated
  // length, and that length against the rest of the stream where the stream can tell it.
  if (!CountsFit(sHead, uLeft) || (RwStreamBytesLeft(pStream, &uStreamLeft) && uLeft > uStreamLeft)) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
    RwOsLogError("RpGeometryStreamRead: %d triangles, %d vertices, %d morph targets do not fit %u bytes",
                 sHead.iNumTriangles, sHead.iNumVertices, sHead.iNumMorphTargets, uLeft);
    return nullptr;
  }
  RpGeometry* pGeometry = RpGeometryCreate(sHead.iNumVertices, sHead.iNumTriangles, sHead.uFormat);
  if (pGeometry == nullptr) {
    RwOsLogError("RpGeometryStreamRead: no geometry made");
    return nullptr;
  }
  StructReader sReader = {pStream, uLeft};
  // The missing targets are added before the payload is read, because ReadPayload loops over the
  // geometry's own target count. With 3 stated, 2 are added. From here on each step runs only if
  // the previous ones succeeded.
  RwBool bOk = sHead.iNumMorphTargets <= 1 || RpGeometryAddMorphTargets(pGeometry, sHead.iNumMorphTargets - 1) >= 0;
  bOk = bOk && ReadPayload(&sReader, pGeometry, sHead);
  // Bytes that the payload did not use are skipped, so that the search for the material list
  // starts at the end of the struct.
  bOk = bOk && (sReader.uLeft == 0 || RwStreamSkip(pStream, sReader.uLeft) != nullptr);
  bOk = bOk && ReadMaterials(pStream, pGeometry, bOldSurface, sSurface) && MaterialIndicesFit(pGeometry);
  if (bOk && RwPluginRegistryReadDataChunks(RpGeometryRegistry(), pStream, pGeometry) == nullptr) {
    RwOsLogError("RpGeometryStreamRead: extension data not read");
    bOk = FALSE;
  }
  // Comes last, when triangles, materials and extension data are in place. If it fails, the whole
  // read counts as failed.
  if (bOk && RpGeometryUnlock(pGeometry) == nullptr) {
    RwOsLogError("RpGeometryStreamRead: meshes not built");
    bOk = FALSE;
  }
  // The one exit for failures after creation: the partly filled geometry is destroyed here, so the
  // steps above only need to clear bOk.
  if (!bOk) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
    RpGeometryDestroy(pGeometry);
    return nullptr;
  }
  return pGeometry;
}

// Reads just the struct and leaves the stream behind it, without making a geometry. The counts are
// passed on as stated; CountsFit is applied only in RpGeometryStreamRead.
RwStream* RpGeometryChunkInfoRead(RwStream* pStream, RpGeometryChunkInfo* pInfo, RwInt32* piBytesRead) {
  GeometryHead sHead;
  RwSurfaceProperties sSurface;
  RwBool bOldSurface = FALSE;
  RwUInt32 uLeft = 0;
  if (!ReadHead(pStream, &sHead, &sSurface, &bOldSurface, &uLeft, "RpGeometryChunkInfoRead") ||
      (uLeft > 0 && RwStreamSkip(pStream, uLeft) == nullptr)) {
    return nullptr;
  }
  // Filled only after the whole struct has been passed, so *pInfo is untouched when null is
  // returned.
  pInfo->uFormat = sHead.uFormat;
  pInfo->iNumTriangles = sHead.iNumTriangles;
  pInfo->iNumVertices = sHead.iNumVertices;
  pInfo->iNumMorphTargets = sHead.iNumMorphTargets;
  if (piBytesRead != nullptr) {
    *piBytesRead = static_cast<RwInt32>(uLeft + kHeadBytes + (bOldSurface ? kSurfaceBytes : 0) + sizeof(RwChunkHeader));
  }
  return pStream;
}
