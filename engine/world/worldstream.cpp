// The world chunk: the world's counts and box, its material list, the tree of plane and
// atomic sectors with their arrays, and the right-to-render extensions of worlds and sectors.
// A read world is one allocation sized from the struct's counts and carved in reading order.

#include <cstdint>
#include <cstring>

#include "engine/os/os.h"
#include "engine/world/mesh_internal.h"

namespace {

constexpr RwUInt32 kWorldstreamHeader = sizeof(RwChunkHeader);
constexpr RwUInt32 kWorldStructBytes = 64;
// An old struct is 16 bytes of root flag and origin, 12 unused bytes and 24 bytes of counts and
// format, 52 in all. The current one drops the 12 and appends a 24-byte box: 16 + 24 + 24 = 64.
constexpr RwUInt32 kOldWorldStructBytes = 52;
constexpr RwUInt32 kPlaneStructBytes = 24;
constexpr RwUInt32 kSectorStructBytes = 44;
// Structs up to this version have the old 52-byte form; from the next-but-one the box is
// trusted.
constexpr RwUInt32 kLastOldWorldVersion = 0x34000;
// Versions 0x34001 and 0x34002 fall between the two limits: their struct is read in the 64-byte
// form, but RpWorldStreamRead still computes the box from the sectors.
constexpr RwUInt32 kFirstStoredBoxVersion = 0x34003;
// Plane sectors carry their own left and right values.
constexpr RwUInt32 kSeparateValuesFlag = 0x40000000;
// The most padding one carved piece can need.
constexpr std::uint64_t kCarveSlack = 8;

// The chunk structs are read and written as raw memory, so padding or a wider field would shift
// every later value in the stream. These checks stop the build instead.
static_assert(sizeof(RpWorldChunkInfo) == kWorldStructBytes, "world struct is a file format");
static_assert(sizeof(RpPlaneSectorChunkInfo) == kPlaneStructBytes, "plane sector struct is a file format");
static_assert(sizeof(RpWorldSectorChunkInfo) == kSectorStructBytes, "atomic sector struct is a file format");

// The pipelines the last world and sector extension chunks named; cleared before each read.
RwUInt32 s_uWorldRightsId = 0;
RwUInt32 s_uWorldRightsData = 0;
// Each atomic sector overwrites this pair, so ReadAtomicSector uses it before the next sector is
// read.
RwUInt32 s_uSectorRightsId = 0;
RwUInt32 s_uSectorRightsData = 0;

void RaiseRead(void) { RwErrorRaise(0, RwErrorMakeCode(E_RW_READ)); }

// Native geometry keeps no plain arrays in the sector struct: ArrayBytes gives 0 for it, and
// reader and writer pass over the array steps.
RwBool IsNative(RwUInt32 uFormat) { return (uFormat & rpGEOMETRYNATIVE) != 0; }

// Bits 16 to 23 hold an explicit set count and win when not zero: 0x40030000 gives 3. When they
// are zero the count comes from the textured flags, where the two-set flag is tested first, so a
// format with both flags gives 2.
RwInt32 TexCoordSetsOf(RwUInt32 uFormat) {
  const RwInt32 iSets = static_cast<RwInt32>((uFormat >> 16) & 0xFF);
  if (iSets != 0) {
    return iSets;
  }
  return (uFormat & rpGEOMETRYTEXTURED2) != 0 ? 2 : ((uFormat & rpGEOMETRYTEXTURED) != 0 ? 1 : 0);
}

// Bytes of one sector's arrays for the format.
std::uint64_t ArrayBytes(RwUInt32 uFormat, RwInt32 iSets, std::uint64_t uVerts, std::uint64_t uPolys) {
  if (IsNative(uFormat)) {
    return 0;
  }
  std::uint64_t uBytes = uVerts * sizeof(RwV3d) + uPolys * sizeof(RpPolygon);
  if ((uFormat & rpGEOMETRYNORMALS) != 0) {
    uBytes += uVerts * sizeof(RpVertexNormal);
  }
  if ((uFormat & rpGEOMETRYPRELIT) != 0) {
    uBytes += uVerts * sizeof(RwRGBA);
  }
  uBytes += static_cast<std::uint64_t>(iSets) * uVerts * sizeof(RwTexCoords);
  return uBytes;
}

// On TRUE the stream stands at the first byte of the struct's body and *puLength holds the body's
// size. A missing chunk is only logged here, while a refused version also raises an error.
RwBool FindStruct(RwStream* pStream, RwUInt32* puLength, RwUInt32* puVersion, const char* pszFunction) {
  if (!RwStreamFindChunk(pStream, rwID_STRUCT, puLength, puVersion)) {
    RwOsLogError("%s: no struct chunk", pszFunction);
    return FALSE;
  }
  if (!RwLibraryVersionAccepted(*puVersion)) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_BADVERSION));
    RwOsLogError("%s: struct chunk of version 0x%X", pszFunction, *puVersion);
    return FALSE;
  }
  return TRUE;
}

// Reads the world struct, old form converted; *puVersion gets the struct's version.
RwBool ReadWorldStruct(RwStream* pStream, RpWorldChunkInfo* pInfo, RwUInt32* puLength, RwUInt32* puVersion,
                       const char* pszFunction) {
  // Cleared first because the old form has no box: its box stays all zero.
  std::memset(pInfo, 0, sizeof(*pInfo));
  if (!FindStruct(pStream, puLength, puVersion, pszFunction)) {
    return FALSE;
  }
  RwUInt8 auBytes[kWorldStructBytes] = {};
  // The version alone picks the form. The length is then checked against that form, so a 52-byte
  // struct with a newer version is refused rather than padded out.
  const RwUInt32 uWanted = *puVersion <= kLastOldWorldVersion ? kOldWorldStructBytes : kWorldStructBytes;
  // Bytes beyond the known form are skipped, which leaves the stream at the chunk after the struct
  // whatever length the file gave.
  if (*puLength < uWanted || RwStreamRead(pStream, auBytes, uWanted) != uWanted ||
      (*puLength > uWanted && RwStreamSkip(pStream, *puLength - uWanted) == nullptr)) {
    RaiseRead();
    RwOsLogError("%s: world struct of %u bytes", pszFunction, *puLength);
    return FALSE;
  }
  if (uWanted == kOldWorldStructBytes) {
    // Three unused floats sit after the origin; the box is missing.
    std::memcpy(pInfo, auBytes, 16);
    // File bytes 28 to 51, the counts and the format, move down to offset 16, where the current
    // struct has them. Bytes 16 to 27 are dropped.
    std::memcpy(reinterpret_cast<RwUInt8*>(pInfo) + 16, auBytes + 28, 24);
  } else {
    std::memcpy(pInfo, auBytes, sizeof(*pInfo));
  }
  // Byte order is put right over the whole struct first. Only then can the float fields be
  // converted in place, as the conversion needs native 32-bit words.
  RwMemNative32(pInfo, sizeof(*pInfo));
  RwMemFloat32ToReal(&pInfo->sInvWorldOrigin, sizeof(pInfo->sInvWorldOrigin));
  RwMemFloat32ToReal(&pInfo->sBoundingBox, sizeof(pInfo->sBoundingBox));
  // The writer stores 0 here, from its cleared struct; a positive value is taken as a form this
  // reader does not know.
  if (pInfo->iReserved > 0) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_BADVERSION));
    RwOsLogError("%s: reserved word %d", pszFunction, pInfo->iReserved);
    return FALSE;
  }
  return TRUE;
}

// Reads just the fixed part of a plane or atomic sector struct and leaves any further bytes in the
// stream. The caller gets the full length and must consume the rest: for an atomic sector that is
// the vertex and polygon data. Float fields are in native byte order but not yet converted to
// RwReal.
template <typename T>
RwBool ReadSmallStruct(RwStream* pStream, T* pInfo, RwUInt32* puLength, const char* pszFunction) {
  std::memset(pInfo, 0, sizeof(*pInfo));
  RwUInt32 uVersion = 0;
  if (!FindStruct(pStream, puLength, &uVersion, pszFunction)) {
    return FALSE;
  }
  if (*puLength < sizeof(T) || RwStreamRead(pStream, pInfo, sizeof(T)) != sizeof(T)) {
    RaiseRead();
    RwOsLogError("%s: struct of %u bytes", pszFunction, *puLength);
    return FALSE;
  }
  RwMemNative32(pInfo, sizeof(T));
  return TRUE;
}

// A plane struct has nothing of use after its 24 bytes, so the surplus is skipped here and the
// stream is left at the left child's chunk.
RwBool ReadPlaneStruct(RwStream* pStream, RpPlaneSectorChunkInfo* pInfo, RwUInt32* puLength, const char* pszFunction) {
  if (!ReadSmallStruct(pStream, pInfo, puLength, pszFunction) ||
      (*puLength > kPlaneStructBytes && RwStreamSkip(pStream, *puLength - kPlaneStructBytes) == nullptr)) {
    return FALSE;
  }
  // Two calls are needed because the two child flags, which are integers, sit between fValue and
  // the left and right values.
  RwMemFloat32ToReal(&pInfo->fValue, sizeof(RwReal));
  RwMemFloat32ToReal(&pInfo->fLeftValue, 2 * sizeof(RwReal));
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Reading

struct WorldReader {
  RwStream* pStream;
  RpWorld* pWorld;
  RwUInt8* pNext;  // the next byte of the allocation to carve
  RwUInt8* pEnd;
  RwInt32 iPlanesLeft;
  RwInt32 iSectorsLeft;
  RwUInt32 uNumSets;
  std::int64_t iPolygonsLeft;
  std::int64_t iVerticesLeft;

  // NULL, with a log line, when the struct's counts do not cover what the file holds.
  void* Carve(std::uint64_t uBytes, const char* pszWhat) {
    // Every piece starts on an 8-byte boundary: sector and plane records hold pointers.
    pNext += (8 - reinterpret_cast<uintptr_t>(pNext) % 8) % 8;
    // The padding may already have moved pNext beyond pEnd, so that is tested before the
    // subtraction, whose negative result would turn into a huge unsigned number. For the padding,
    // an address with remainder 4 moves on by 4, and one with remainder 0 by (8 - 0) % 8 = 0.
    if (pNext > pEnd || uBytes > static_cast<std::uint64_t>(pEnd - pNext)) {
      RwOsLogError("RpWorldStreamRead: the world's counts do not cover its %s", pszWhat);
      return nullptr;
    }
    void* p = pNext;
    pNext += uBytes;
    return p;
  }
};

// Keeps array reads inside the sector's struct. Without the limit, a struct too short for its
// counts would be filled from the bytes of the next chunk.
RwBool ReadBounded(RwStream* pStream, void* pBuffer, RwUInt32 uBytes, RwUInt32* puLeft) {
  if (uBytes > *puLeft || RwStreamRead(pStream, pBuffer, uBytes) != uBytes) {
    return FALSE;
  }
  *puLeft -= uBytes;
  return TRUE;
}

// Declared ahead because plane sectors read their children through ReadSector, which in turn calls
// ReadPlaneSector.
RpSector* ReadSector(WorldReader* pReader, RwBool bAtomic, RwInt32 iDepth);

// uLeft is what remains of the struct after its 44 fixed bytes. The arrays are taken in file
// order: vertices, normals, prelit colours, each texture coordinate set, polygons. The world's
// uFlags must still hold the file's format, and the material list must already be read. An array
// the format lacks, or one with no elements, keeps its NULL pointer from the cleared allocation.
RwBool ReadSectorArrays(WorldReader* pReader, RpWorldSector* pSector, RwUInt32 uLeft) {
  RwStream* pStream = pReader->pStream;
  const RwUInt32 uFormat = pReader->pWorld->uFlags;
  const RwUInt32 uVerts = pSector->uNumVertices;
  const RwUInt32 uPolys = pSector->uNumPolygons;
  if (uVerts > 0) {
    pSector->pVertices = static_cast<RwV3d*>(pReader->Carve(uVerts * sizeof(RwV3d), "vertices"));
    if (pSector->pVertices == nullptr || !ReadBounded(pStream, pSector->pVertices, uVerts * sizeof(RwV3d), &uLeft)) {
      return FALSE;
    }
    // Vertices and texture coordinates are floats and need both byte order and real conversion.
    // Normals and colours below are kept just as read.
    RwMemNative32(pSector->pVertices, uVerts * sizeof(RwV3d));
    RwMemFloat32ToReal(pSector->pVertices, uVerts * sizeof(RwV3d));
    if ((uFormat & rpGEOMETRYNORMALS) != 0) {
      pSector->pNormals = static_cast<RpVertexNormal*>(pReader->Carve(uVerts * sizeof(RpVertexNormal), "normals"));
      if (pSector->pNormals == nullptr ||
          !ReadBounded(pStream, pSector->pNormals, uVerts * sizeof(RpVertexNormal), &uLeft)) {
        return FALSE;
      }
    }
    if ((uFormat & rpGEOMETRYPRELIT) != 0) {
      pSector->pPreLitLum = static_cast<RwRGBA*>(pReader->Carve(uVerts * sizeof(RwRGBA), "prelit colours"));
      if (pSector->pPreLitLum == nullptr ||
          !ReadBounded(pStream, pSector->pPreLitLum, uVerts * sizeof(RwRGBA), &uLeft)) {
        return FALSE;
      }
    }
    // RpWorldStreamRead has refused more than rwMAXTEXTURECOORDS sets, which bounds the index into
    // apTexCoords.
    for (RwUInt32 i = 0; i < pReader->uNumSets; ++i) {
      auto* pCoords = static_cast<RwTexCoords*>(pReader->Carve(uVerts * sizeof(RwTexCoords), "texture coordinates"));
      if (pCoords == nullptr || !ReadBounded(pStream, pCoords, uVerts * sizeof(RwTexCoords), &uLeft)) {
        return FALSE;
      }
      RwMemNative32(pCoords, uVerts * sizeof(RwTexCoords));
      RwMemFloat32ToReal(pCoords, uVerts * sizeof(RwTexCoords));
      pSector->apTexCoords[i] = pCoords;
    }
  }
  if (uPolys > 0) {
    pSector->pPolygons = static_cast<RpPolygon*>(pReader->Carve(uPolys * sizeof(RpPolygon), "polygons"));
    if (pSector->pPolygons == nullptr || !ReadBounded(pStream, pSector->pPolygons, uPolys * sizeof(RpPolygon), &uLeft)) {
      return FALSE;
    }
    // Polygons are made of 16-bit indices, so they are swapped in 16-bit units; swapping 32 bits
    // at a time would exchange neighbouring indices.
    RwMemNative16(pSector->pPolygons, uPolys * sizeof(RpPolygon));
    const RwInt32 iMaterials = pReader->pWorld->sMatList.iNumMaterials;
    for (RwUInt32 i = 0; i < uPolys; ++i) {
      const RpPolygon& sPolygon = pSector->pPolygons[i];
      // A polygon's material is the sector's window base plus its own index: base 4 and index 2
      // name material 6, which needs a list of at least 7. In a sector without vertices every
      // index fails the first test, so such a sector cannot have polygons.
      if (sPolygon.auVertIndex[0] >= uVerts || sPolygon.auVertIndex[1] >= uVerts || sPolygon.auVertIndex[2] >= uVerts ||
          pSector->uMatListWindowBase + sPolygon.uMatIndex >= iMaterials) {
        RwOsLogError("RpWorldStreamRead: polygon %u names vertices %u, %u, %u and material %u + %u", i,
                     sPolygon.auVertIndex[0], sPolygon.auVertIndex[1], sPolygon.auVertIndex[2],
                     pSector->uMatListWindowBase, sPolygon.uMatIndex);
        return FALSE;
      }
    }
  }
  // Any surplus is skipped so that the sector's extension chunk is next in the stream.
  return uLeft == 0 || RwStreamSkip(pStream, uLeft) != nullptr;
}

// Returns a sector only when its arrays and extension data were all read; otherwise it undoes what
// the sector made and returns NULL. The record itself is not freed on failure, since it lies
// inside the world's allocation, which FailRead frees as a whole.
RpWorldSector* ReadAtomicSector(WorldReader* pReader) {
  RpWorldSectorChunkInfo sInfo;
  RwUInt32 uLength = 0;
  if (!ReadSmallStruct(pReader->pStream, &sInfo, &uLength, "RpWorldStreamRead")) {
    return nullptr;
  }
  RwMemFloat32ToReal(&sInfo.sInf, 2 * sizeof(RwV3d));
  // The budgets are 64-bit, so taking off a 32-bit count cannot overflow before the sign is
  // tested.
  pReader->iPolygonsLeft -= sInfo.iNumPolygons;
  pReader->iVerticesLeft -= sInfo.iNumVertices;
  if (--pReader->iSectorsLeft < 0 || pReader->iPolygonsLeft < 0 || pReader->iVerticesLeft < 0) {
    RwOsLogError("RpWorldStreamRead: the world's counts do not cover its atomic sectors");
    return nullptr;
  }
  // The record keeps these three numbers in 16 bits, so their ranges are checked before the casts
  // below could cut them short.
  if (sInfo.iNumPolygons < 0 || sInfo.iNumPolygons > rpGEOMETRYMAXVERTICES || sInfo.iNumVertices < 0 ||
      sInfo.iNumVertices > rpGEOMETRYMAXVERTICES || sInfo.iMatListWindowBase < 0 ||
      sInfo.iMatListWindowBase > 0xFFFF) {
    RwOsLogError("RpWorldStreamRead: atomic sector of %d polygons, %d vertices, window base %d", sInfo.iNumPolygons,
                 sInfo.iNumVertices, sInfo.iMatListWindowBase);
    return nullptr;
  }
  auto* pSector = static_cast<RpWorldSector*>(
      pReader->Carve(static_cast<std::uint64_t>(RpWorldSectorRegistrySize()), "atomic sectors"));
  if (pSector == nullptr) {
    return nullptr;
  }
  pSector->iType = rpWORLDATOMICSECTOR;
  pSector->uMatListWindowBase = static_cast<RwUInt16>(sInfo.iMatListWindowBase);
  pSector->uNumPolygons = static_cast<RwUInt16>(sInfo.iNumPolygons);
  pSector->uNumVertices = static_cast<RwUInt16>(sInfo.iNumVertices);
  pSector->sTightBoundingBox.inf = sInfo.sInf;
  pSector->sTightBoundingBox.sup = sInfo.sSup;
  // The file stores just the tight box, so the sector's other box starts out as a copy of it.
  pSector->sBoundingBox = pSector->sTightBoundingBox;
  RwLinkListInitialize(&pSector->sCollAtomicsInWorldSector);
  RwLinkListInitialize(&pSector->sNoCollAtomicsInWorldSector);
  RwLinkListInitialize(&pSector->sLightsInWorldSector);
  // Nothing the sector owns exists before its extensions, so a failed construction frees
  // nothing here.
  if (RpWorldSectorInitExtensions(pSector) == nullptr) {
    pSector->iType = 0;
    RwOsLogError("RpWorldStreamRead: sector extensions not made");
    return nullptr;
  }
  RwBool bOk = uLength >= kSectorStructBytes;
  // Native sectors carve no arrays. Whatever their struct holds beyond the fixed part is skipped,
  // to reach the extension chunk.
  if (bOk && !IsNative(pReader->pWorld->uFlags)) {
    bOk = ReadSectorArrays(pReader, pSector, uLength - kSectorStructBytes);
  } else if (bOk && uLength > kSectorStructBytes) {
    bOk = RwStreamSkip(pReader->pStream, uLength - kSectorStructBytes) != nullptr;
  }
  if (!bOk) {
    RwOsLogError("RpWorldStreamRead: atomic sector arrays not read");
  }
  // Cleared for each sector: one without a rights chunk would otherwise be given the pipeline of
  // the sector read before it.
  s_uSectorRightsId = 0;
  s_uSectorRightsData = 0;
  if (bOk && RwPluginRegistryReadDataChunks(RpWorldSectorRegistry(), pReader->pStream, pSector) == nullptr) {
    RwOsLogError("RpWorldStreamRead: sector extension data not read");
    bOk = FALSE;
  }
  if (!bOk) {
    // The extensions exist from this point on, so a failure has to release the sector. NULL goes
    // back to the parent, and the later tree walk will not find the sector and release it twice.
    RpWorldSectorRelease(pSector);
    pSector->iType = 0;
    return nullptr;
  }
  // The rights callback waits until all extension chunks are read, so it does not depend on the
  // order in which they came.
  if (s_uSectorRightsId != 0) {
    RwPluginRegistryInvokeRights(RpWorldSectorRegistry(), s_uSectorRightsId, pSector, s_uSectorRightsData);
  }
  return pSector;
}

// Returns NULL only if the plane itself could not be made. A returned plane can still lack a child
// somewhere below, so a non-NULL result does not mean the subtree was read; TreeComplete decides
// that.
RpPlaneSector* ReadPlaneSector(WorldReader* pReader, RwInt32 iDepth) {
  RpPlaneSectorChunkInfo sInfo;
  RwUInt32 uLength = 0;
  if (!ReadPlaneStruct(pReader->pStream, &sInfo, &uLength, "RpWorldStreamRead")) {
    return nullptr;
  }
  // The root plane arrives with depth 1, so a path may hold exactly rpWORLDMAXPLANEDEPTH planes.
  // This also bounds the recursion of the reader and of the walks over the tree.
  if (iDepth > rpWORLDMAXPLANEDEPTH) {
    RwOsLogError("RpWorldStreamRead: more than %d plane sectors on one path", rpWORLDMAXPLANEDEPTH);
    return nullptr;
  }
  // The accepted types are all zero or above. Tree walks tell planes from atomic sectors by the
  // sign of iType, so a negative type from the file would make a plane pass for an atomic sector.
  if (sInfo.iType != 0 && sInfo.iType != 4 && sInfo.iType != 8) {
    RwOsLogError("RpWorldStreamRead: plane sector of type %d", sInfo.iType);
    return nullptr;
  }
  if (--pReader->iPlanesLeft < 0) {
    RwOsLogError("RpWorldStreamRead: the world's counts do not cover its plane sectors");
    return nullptr;
  }
  auto* pPlane = static_cast<RpPlaneSector*>(pReader->Carve(sizeof(RpPlaneSector), "plane sectors"));
  if (pPlane == nullptr) {
    return nullptr;
  }
  pPlane->iType = sInfo.iType;
  pPlane->fValue = sInfo.fValue;
  const RwBool bSeparate = (pReader->pWorld->uFlags & kSeparateValuesFlag) != 0;
  // Without the flag the plane has a single value, and both sides take it: fValue 5 gives left 5
  // and right 5, whatever the file's own left and right fields hold.
  pPlane->fLeftValue = bSeparate ? sInfo.fLeftValue : sInfo.fValue;
  pPlane->fRightValue = bSeparate ? sInfo.fRightValue : sInfo.fValue;
  // A child left NULL by a failure is what the release walk stops at.
  pPlane->apChildren[0] = ReadSector(pReader, sInfo.iLeftIsWorldSector != 0, iDepth);
  // The right child is not tried after a failed left one. Its pointer stays NULL from the cleared
  // allocation.
  if (pPlane->apChildren[0] == nullptr) {
    return pPlane;
  }
  pPlane->apChildren[1] = ReadSector(pReader, sInfo.iRightIsWorldSector != 0, iDepth);
  return pPlane;
}

// The sector's chunk, found as its parent said; NULL when it could not be read (a plane
// whose subtree failed is returned with a NULL child, so that what was read is released).
RpSector* ReadSector(WorldReader* pReader, RwBool bAtomic, RwInt32 iDepth) {
  RwUInt32 uLength = 0;
  if (!RpWorldFindVersionedChunk(pReader->pStream, bAtomic ? rwID_ATOMICSECT : rwID_PLANESECT, &uLength,
                                 "RpWorldStreamRead", bAtomic ? "atomic sector" : "plane sector")) {
    return nullptr;
  }
  if (bAtomic) {
    return reinterpret_cast<RpSector*>(ReadAtomicSector(pReader));
  }
  // Depth grows for planes only, so an atomic sector does not count towards the limit.
  return reinterpret_cast<RpSector*>(ReadPlaneSector(pReader, iDepth + 1));
}

// TRUE when every leaf below is a read atomic sector.
RwBool TreeComplete(const RpSector* pSector) {
  if (pSector == nullptr) {
    return FALSE;
  }
  // An atomic sector gets into the tree only after ReadAtomicSector has read all of it, so finding
  // one is enough.
  if (pSector->iType < 0) {
    return TRUE;
  }
  const auto* pPlane = reinterpret_cast<const RpPlaneSector*>(pSector);
  return TreeComplete(pPlane->apChildren[0]) && TreeComplete(pPlane->apChildren[1]);
}

// Releases what the sectors of a part-read tree made (the tree is no deeper than the reader
// allows, so recursion is bounded).
void ReleasePartTree(RpSector* pSector) {
  if (pSector == nullptr) {
    return;
  }
  if (pSector->iType == rpWORLDATOMICSECTOR) {
    RpWorldSectorRelease(reinterpret_cast<RpWorldSector*>(pSector));
    return;
  }
  auto* pPlane = reinterpret_cast<RpPlaneSector*>(pSector);
  ReleasePartTree(pPlane->apChildren[0]);
  ReleasePartTree(pPlane->apChildren[1]);
}

// Undoes a read that failed after the world was put on the world list. bExtensionsMade is TRUE
// only once RpWorldInitExtensions has succeeded. The allocation is freed last because the sectors,
// the material list's header and the extension data all lie inside it. It raises the read error
// itself, so callers need only log.
void FailRead(RpWorld* pWorld, RwBool bExtensionsMade) {
  RaiseRead();
  RpWorldListRemove(pWorld);
  ReleasePartTree(pWorld->pRootSector);
  RpMaterialListDeinitialize(&pWorld->sMatList);
  if (bExtensionsMade) {
    RpWorldDeInitExtensions(pWorld);
  }
  RwFree(pWorld);
}

// The world's box: all its atomic sectors' tight boxes.
void BoxOfSectors(RpWorld* pWorld) {
  struct BoxState {
    RwBBox sBox;
    RwBool bEmpty;
  } sState = {pWorld->sBoundingBox, TRUE};
  RpWorldForAllWorldSectors(
      pWorld,
      [](RpWorldSector* pSector, void* pData) -> RpWorldSector* {
        auto* pState = static_cast<BoxState*>(pData);
        const RwBBox& sTight = pSector->sTightBoundingBox;
        if (pState->bEmpty) {
          pState->sBox = sTight;
          pState->bEmpty = FALSE;
        } else {
          RwBBoxAddPoint(&pState->sBox, &sTight.inf);
          RwBBoxAddPoint(&pState->sBox, &sTight.sup);
        }
        // Returning the sector keeps the walk going; NULL would end it.
        return pSector;
      },
      &sState);
  pWorld->sBoundingBox = sState.sBox;
}

// ---------------------------------------------------------------------------------------
// Writing

struct TreeCounts {
  RwInt32 iPlanes;
  RwInt32 iSectors;
  RwInt32 iPolygons;
  RwInt32 iVertices;
};

// Adds to *pCounts, so the caller starts it at zero. Every plane must have both children, as NULL
// is not checked.
void CountTree(const RpSector* pSector, TreeCounts* pCounts) {
  if (pSector->iType < 0) {
    const auto* pAtomic = reinterpret_cast<const RpWorldSector*>(pSector);
    ++pCounts->iSectors;
    pCounts->iPolygons += pAtomic->uNumPolygons;
    pCounts->iVertices += pAtomic->uNumVertices;
    return;
  }
  const auto* pPlane = reinterpret_cast<const RpPlaneSector*>(pSector);
  ++pCounts->iPlanes;
  CountTree(pPlane->apChildren[0], pCounts);
  CountTree(pPlane->apChildren[1], pCounts);
}

// Must equal what WriteSector puts in the struct, byte for byte: the 44 fixed bytes plus the
// arrays of the format. A native sector gives just 44.
RwUInt32 SectorStructSize(const RpWorld* pWorld, const RpWorldSector* pSector) {
  return kSectorStructBytes +
         static_cast<RwUInt32>(
             ArrayBytes(pWorld->uFlags, pWorld->iNumTexCoordSets, pSector->uNumVertices, pSector->uNumPolygons));
}

// Size of the sector's chunk without its own header. An atomic sector is struct header, struct,
// extension header and extension data. A plane is its struct with a header, then each child's
// header and payload: children of payload A and B give three headers + 24 + A + B. Planes have no
// extension chunk.
RwUInt32 SectorPayload(const RpWorld* pWorld, const RpSector* pSector) {
  if (pSector->iType < 0) {
    const auto* pAtomic = reinterpret_cast<const RpWorldSector*>(pSector);
    return kWorldstreamHeader + SectorStructSize(pWorld, pAtomic) + kWorldstreamHeader +
           static_cast<RwUInt32>(RwPluginRegistryGetSize(RpWorldSectorRegistry(), pAtomic));
  }
  const auto* pPlane = reinterpret_cast<const RpPlaneSector*>(pSector);
  return kWorldstreamHeader + kPlaneStructBytes + kWorldstreamHeader + SectorPayload(pWorld, pPlane->apChildren[0]) + kWorldstreamHeader +
         SectorPayload(pWorld, pPlane->apChildren[1]);
}

// uSize is the payload that follows and leaves out the header itself.
RwBool WriteHeader(RwStream* pStream, RwUInt32 uType, RwUInt32 uSize) {
  return RwStreamWriteChunkHeader(pStream, static_cast<RwInt32>(uType), static_cast<RwInt32>(uSize), rwLIBRARYVERSION,
                                  rwLIBRARYBUILD) != nullptr;
}

// An empty array counts as written.
RwBool WorldstreamWriteReals(RwStream* pStream, const void* pValues, RwUInt32 uBytes) {
  return uBytes == 0 || RwStreamWriteReal(pStream, static_cast<const RwReal*>(pValues), uBytes) != nullptr;
}

// Writes depth first, a plane's left child before its right, which is the order ReadPlaneSector
// expects. Each header states its size before the data exists, so the steps here and the sums in
// SectorPayload have to change together.
RwBool WriteSector(RwStream* pStream, const RpWorld* pWorld, const RpSector* pSector) {
  if (pSector->iType >= 0) {
    const auto* pPlane = reinterpret_cast<const RpPlaneSector*>(pSector);
    // The two flags tell the reader which chunk type to look for at each child. The values go into
    // a local copy, so the conversion to file floats does not touch the world.
    RpPlaneSectorChunkInfo sInfo = {pPlane->iType,
                                    pPlane->fValue,
                                    pPlane->apChildren[0]->iType < 0 ? 1 : 0,
                                    pPlane->apChildren[1]->iType < 0 ? 1 : 0,
                                    pPlane->fLeftValue,
                                    pPlane->fRightValue};
    RwMemRealToFloat32(&sInfo.fValue, sizeof(RwReal));
    RwMemRealToFloat32(&sInfo.fLeftValue, 2 * sizeof(RwReal));
    return WriteHeader(pStream, rwID_PLANESECT, SectorPayload(pWorld, pSector)) &&
           WriteHeader(pStream, rwID_STRUCT, kPlaneStructBytes) &&
           RwStreamWriteInt32(pStream, reinterpret_cast<const RwInt32*>(&sInfo), sizeof(sInfo)) != nullptr &&
           WriteSector(pStream, pWorld, pPlane->apChildren[0]) && WriteSector(pStream, pWorld, pPlane->apChildren[1]);
  }
  const auto* pAtomic = reinterpret_cast<const RpWorldSector*>(pSector);
  // The tight box is the one stored. The last two fields are written as 0.
  RpWorldSectorChunkInfo sInfo = {pAtomic->uMatListWindowBase,
                                  pAtomic->uNumPolygons,
                                  pAtomic->uNumVertices,
                                  pAtomic->sTightBoundingBox.inf,
                                  pAtomic->sTightBoundingBox.sup,
                                  0,
                                  0};
  RwMemRealToFloat32(&sInfo.sInf, 2 * sizeof(RwV3d));
  if (!WriteHeader(pStream, rwID_ATOMICSECT, SectorPayload(pWorld, pSector)) ||
      !WriteHeader(pStream, rwID_STRUCT, SectorStructSize(pWorld, pAtomic)) ||
      RwStreamWriteInt32(pStream, reinterpret_cast<const RwInt32*>(&sInfo), sizeof(sInfo)) == nullptr) {
    return FALSE;
  }
  // Arrays go out in the order ReadSectorArrays takes them. Polygons are written as 16-bit values,
  // matching the 16-bit swap on reading.
  const RwUInt32 uVerts = pAtomic->uNumVertices;
  if (!IsNative(pWorld->uFlags)) {
    if (uVerts > 0) {
      if (!WorldstreamWriteReals(pStream, pAtomic->pVertices, uVerts * sizeof(RwV3d)) ||
          ((pWorld->uFlags & rpGEOMETRYNORMALS) != 0 &&
           RwStreamWrite(pStream, pAtomic->pNormals, uVerts * sizeof(RpVertexNormal)) == nullptr) ||
          ((pWorld->uFlags & rpGEOMETRYPRELIT) != 0 &&
           RwStreamWrite(pStream, pAtomic->pPreLitLum, uVerts * sizeof(RwRGBA)) == nullptr)) {
        return FALSE;
      }
      for (RwInt32 i = 0; i < pWorld->iNumTexCoordSets; ++i) {
        if (!WorldstreamWriteReals(pStream, pAtomic->apTexCoords[i], uVerts * sizeof(RwTexCoords))) {
          return FALSE;
        }
      }
    }
    if (pAtomic->uNumPolygons > 0 &&
        RwStreamWriteInt16(pStream, reinterpret_cast<const RwInt16*>(pAtomic->pPolygons),
                           pAtomic->uNumPolygons * sizeof(RpPolygon)) == nullptr) {
      return FALSE;
    }
  }
  return RwPluginRegistryWriteDataChunks(RpWorldSectorRegistry(), pStream, pAtomic) != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Right-to-render data of worlds and sectors: the pipeline each was drawn with.

namespace {
// Needs a non-NULL pipeline. RightsSize gives 0 when there is none, so an object without a
// pipeline has no rights data to write.
RwStream* WriteRights(RwStream* pStream, const RxPipeline* pPipeline) {
  const RwInt32 aiValues[2] = {static_cast<RwInt32>(pPipeline->uPluginId), static_cast<RwInt32>(pPipeline->uPluginData)};
  return RwStreamWriteInt32(pStream, aiValues, sizeof(aiValues));
}

// 8 is the two 32-bit values of WriteRights. A pipeline with plugin id 0 is not stored, because
// the reader takes id 0 to mean that no rights were named.
RwInt32 RightsSize(const RxPipeline* pPipeline) { return pPipeline != nullptr && pPipeline->uPluginId != 0 ? 8 : 0; }
}  // namespace

// Only stores the id and data in the file's statics; pObject is left alone. RpWorldStreamRead
// applies them once all world extensions are read.
RwStream* RpWorldRightToRenderStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset,
                                         RwInt32 iSize) {
  return RpRightToRenderDataRead(pStream, iLength, &s_uWorldRightsId, &s_uWorldRightsData, "RpWorldStreamRead");
}
RwStream* RpWorldRightToRenderStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset,
                                          RwInt32 iSize) {
  return WriteRights(pStream, static_cast<const RpWorld*>(pObject)->pPipeline);
}
RwInt32 RpWorldRightToRenderStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  return RightsSize(static_cast<const RpWorld*>(pObject)->pPipeline);
}
// Works like the world's callback but with the sector pair, which ReadAtomicSector clears before
// and uses after each sector's extensions.
RwStream* RpWorldSectorRightToRenderStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset,
                                               RwInt32 iSize) {
  return RpRightToRenderDataRead(pStream, iLength, &s_uSectorRightsId, &s_uSectorRightsData, "RpWorldStreamRead");
}
RwStream* RpWorldSectorRightToRenderStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject,
                                                RwInt32 iOffset, RwInt32 iSize) {
  return WriteRights(pStream, static_cast<const RpWorldSector*>(pObject)->pPipeline);
}
RwInt32 RpWorldSectorRightToRenderStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  return RightsSize(static_cast<const RpWorldSector*>(pObject)->pPipeline);
}

// ---------------------------------------------------------------------------------------
// The world chunk

RwUInt32 RpWorldStreamGetSize(const RpWorld* pWorld) {
  return kWorldstreamHeader + kWorldStructBytes + kWorldstreamHeader + RpMaterialListStreamGetSize(&pWorld->sMatList) + kWorldstreamHeader +
         SectorPayload(pWorld, pWorld->pRootSector) + kWorldstreamHeader +
         static_cast<RwUInt32>(RwPluginRegistryGetSize(RpWorldRegistry(), pWorld));
}

// Returns pWorld, or NULL on a failed write, in which case the part already written stays in the
// stream. The counts are taken from the tree itself, since the reader sizes its allocation and
// budgets from them.
const RpWorld* RpWorldStreamWrite(const RpWorld* pWorld, RwStream* pStream) {
  TreeCounts sCounts = {0, 0, 0, 0};
  CountTree(pWorld->pRootSector, &sCounts);
  RpWorldChunkInfo sInfo;
  std::memset(&sInfo, 0, sizeof(sInfo));
  sInfo.iRootIsWorldSector = pWorld->pRootSector->iType < 0 ? 1 : 0;
  // The file holds the negated origin; the reader negates it again.
  sInfo.sInvWorldOrigin = {-pWorld->sWorldOrigin.x, -pWorld->sWorldOrigin.y, -pWorld->sWorldOrigin.z};
  sInfo.iNumPolygons = sCounts.iPolygons;
  sInfo.iNumVertices = sCounts.iVertices;
  sInfo.iNumPlaneSectors = sCounts.iPlanes;
  sInfo.iNumWorldSectors = sCounts.iSectors;
  // The set count and the separate-values flag are not part of a read world's uFlags and are put
  // back here: flags 0x5 with 2 sets give 0x40020005. The flag is always set because WriteSector
  // always stores real left and right values.
  sInfo.uFormat = pWorld->uFlags | (static_cast<RwUInt32>(pWorld->iNumTexCoordSets) << 16) | kSeparateValuesFlag;
  sInfo.sBoundingBox = pWorld->sBoundingBox;
  RwMemRealToFloat32(&sInfo.sInvWorldOrigin, sizeof(sInfo.sInvWorldOrigin));
  RwMemRealToFloat32(&sInfo.sBoundingBox, sizeof(sInfo.sBoundingBox));
  if (!WriteHeader(pStream, rwID_WORLD, RpWorldStreamGetSize(pWorld)) ||
      !WriteHeader(pStream, rwID_STRUCT, kWorldStructBytes) ||
      RwStreamWriteInt32(pStream, reinterpret_cast<const RwInt32*>(&sInfo), sizeof(sInfo)) == nullptr ||
      RpMaterialListStreamWrite(&pWorld->sMatList, pStream) == nullptr ||
      !WriteSector(pStream, pWorld, pWorld->pRootSector) ||
      RwPluginRegistryWriteDataChunks(RpWorldRegistry(), pStream, pWorld) == nullptr) {
    RwOsLogError("RpWorldStreamWrite: write failed");
    return nullptr;
  }
  return pWorld;
}

// Expects the stream to be just past the world chunk's own header. The struct's counts size one
// allocation, the material list and the sector tree are read into it, then boxes, extensions and
// meshes are made. Returns NULL on failure, with nothing of the world left behind.
RpWorld* RpWorldStreamRead(RwStream* pStream) {
  RpWorldChunkInfo sInfo;
  RwUInt32 uLength = 0;
  RwUInt32 uVersion = 0;
  if (!ReadWorldStruct(pStream, &sInfo, &uLength, &uVersion, "RpWorldStreamRead")) {
    return nullptr;
  }
  const RwUInt32 uFormat = sInfo.uFormat;
  const RwInt32 iSets = TexCoordSetsOf(uFormat);
  // A tree has at least one leaf, so zero atomic sectors is refused. With the counts known not to
  // be negative, the casts to unsigned below keep their values.
  if (sInfo.iNumPolygons < 0 || sInfo.iNumVertices < 0 || sInfo.iNumPlaneSectors < 0 || sInfo.iNumWorldSectors < 1 ||
      iSets > rwMAXTEXTURECOORDS) {
    RaiseRead();
    RwOsLogError("RpWorldStreamRead: counts %d polygons, %d vertices, %d planes, %d sectors, %d sets",
                 sInfo.iNumPolygons, sInfo.iNumVertices, sInfo.iNumPlaneSectors, sInfo.iNumWorldSectors, iSets);
    return nullptr;
  }
  // Counts the stream cannot hold are refused before they are allocated.
  const std::uint64_t uArrays = ArrayBytes(uFormat, iSets, static_cast<std::uint64_t>(sInfo.iNumVertices),
                                           static_cast<std::uint64_t>(sInfo.iNumPolygons));
  RwUInt32 uLeft = 0;
  // This is a lower bound of what must follow: two headers and a struct for each plane, three
  // headers and a struct for each atomic sector, plus the arrays. The material list is not
  // counted. A stream that cannot tell its remaining size skips the test.
  if (RwStreamBytesLeft(pStream, &uLeft) &&
      uArrays + static_cast<std::uint64_t>(sInfo.iNumPlaneSectors) * (2 * kWorldstreamHeader + kPlaneStructBytes) +
              static_cast<std::uint64_t>(sInfo.iNumWorldSectors) * (3 * kWorldstreamHeader + kSectorStructBytes) >
          uLeft) {
    RaiseRead();
    RwOsLogError("RpWorldStreamRead: counts beyond the %u bytes left", uLeft);
    return nullptr;
  }
  // Slack is one piece for each plane and, for each atomic sector, five (the record, vertices,
  // normals, colours, polygons) plus its texture sets, with one spare. One plane and two sectors
  // with one set need 8 * (1 + 1 + 2 * 6) = 112 bytes.
  const std::uint64_t uSize = static_cast<std::uint64_t>(RpWorldRegistrySize()) +
                              static_cast<std::uint64_t>(sInfo.iNumPlaneSectors) * sizeof(RpPlaneSector) +
                              static_cast<std::uint64_t>(sInfo.iNumWorldSectors) * RpWorldSectorRegistrySize() +
                              uArrays + kCarveSlack * (1 + static_cast<std::uint64_t>(sInfo.iNumPlaneSectors) +
                                                       static_cast<std::uint64_t>(sInfo.iNumWorldSectors) *
                                                           (5 + static_cast<std::uint64_t>(iSets)));
  if (uSize > 0x7FFFFFFF) {
    RpWorldRaiseNoMemory(static_cast<size_t>(uSize));
    return nullptr;
  }
  auto* pBytes = static_cast<RwUInt8*>(RwMalloc(static_cast<size_t>(uSize)));
  if (pBytes == nullptr) {
    RpWorldRaiseNoMemory(static_cast<size_t>(uSize));
    return nullptr;
  }
  // The zeros are relied on: child, root and array pointers that are never filled must read as
  // NULL for FailRead and for users of the world.
  std::memset(pBytes, 0, static_cast<size_t>(uSize));

  // The world sits at the very start of the allocation, so freeing pWorld frees its sectors and
  // arrays too.
  auto* pWorld = reinterpret_cast<RpWorld*>(pBytes);
  pWorld->sObject.uType = rpWORLD;
  pWorld->sObject.uPrivateFlags = rpWORLDSINGLEMALLOC;
  pWorld->uFlags = uFormat & ~(0xFF0000u | kSeparateValuesFlag);
  pWorld->iRenderOrder = rpWORLDRENDERBACK2FRONT;
  pWorld->sWorldOrigin = {-sInfo.sInvWorldOrigin.x, -sInfo.sInvWorldOrigin.y, -sInfo.sInvWorldOrigin.z};
  pWorld->iNumTexCoordSets = iSets;
  RpMaterialListInitialize(&pWorld->sMatList);
  RwLinkListInitialize(&pWorld->sClumpList);
  pWorld->pCurrentClumpLink = RwLinkListGetTerminator(&pWorld->sClumpList);
  RwLinkListInitialize(&pWorld->sLightList);
  RwLinkListInitialize(&pWorld->sDirectionalLightList);
  // Up to here the world owns only its memory, so a plain free is enough. Once it is on the list,
  // failures go through FailRead, which takes it off again.
  if (!RpWorldListAdd(pWorld, static_cast<RwUInt32>(uSize))) {
    RwFree(pBytes);
    return nullptr;
  }

  // Carving starts after the world record and the room for its extensions. The budgets are the
  // counts that sized the allocation.
  WorldReader sReader = {pStream,
                         pWorld,
                         pBytes + RpWorldRegistrySize(),
                         pBytes + uSize,
                         sInfo.iNumPlaneSectors,
                         sInfo.iNumWorldSectors,
                         static_cast<RwUInt32>(iSets),
                         sInfo.iNumPolygons,
                         sInfo.iNumVertices};
  // Keep the flags the reader needs while the tree is read.
  pWorld->uFlags = uFormat;
  RwUInt32 uListLength = 0;
  // The list comes before the sectors in the file, and ReadSectorArrays needs its length to check
  // the polygons' material numbers.
  if (!RpWorldFindVersionedChunk(pStream, rwID_MATLIST, &uListLength, "RpWorldStreamRead", "material list") ||
      RpMaterialListStreamRead(pStream, &pWorld->sMatList) == nullptr) {
    RwOsLogError("RpWorldStreamRead: material list not read");
    FailRead(pWorld, FALSE);
    return nullptr;
  }
  // The result is stored even when the subtree is incomplete, so that FailRead can release the
  // sectors that were read.
  pWorld->pRootSector = ReadSector(&sReader, sInfo.iRootIsWorldSector != 0, 0);
  if (!TreeComplete(pWorld->pRootSector)) {
    FailRead(pWorld, FALSE);
    return nullptr;
  }
  // Can be done only now, because ReadPlaneSector tests the separate-values flag in uFlags. The
  // set count lives on in iNumTexCoordSets: 0x40020005 becomes 0x5.
  pWorld->uFlags = uFormat & ~(0xFF0000u | kSeparateValuesFlag);

  if (uVersion >= kFirstStoredBoxVersion) {
    pWorld->sBoundingBox = sInfo.sBoundingBox;
  } else {
    BoxOfSectors(pWorld);
  }
  RpWorldSetSectorBoxes(pWorld);
  pWorld->pfnRenderCallBack = RpWorldDefaultSectorRenderCallBack;

  if (RpWorldInitExtensions(pWorld) == nullptr) {
    RwOsLogError("RpWorldStreamRead: world extensions not made");
    FailRead(pWorld, FALSE);
    return nullptr;
  }
  // Cleared so that a world without a rights chunk does not take over the pipeline of the world
  // read before.
  s_uWorldRightsId = 0;
  s_uWorldRightsData = 0;
  if (RwPluginRegistryReadDataChunks(RpWorldRegistry(), pStream, pWorld) == nullptr) {
    RwOsLogError("RpWorldStreamRead: world extension data not read");
    FailRead(pWorld, TRUE);
    return nullptr;
  }
  if (s_uWorldRightsId != 0) {
    RwPluginRegistryInvokeRights(RpWorldRegistry(), s_uWorldRightsId, pWorld, s_uWorldRightsData);
  }
  // The world is whole by now, so it goes through the normal destroy rather than FailRead, and the
  // read error has to be raised here.
  if (!RpWorldBuildSectorMeshes(pWorld)) {
    RwOsLogError("RpWorldStreamRead: sector meshes not built");
    RaiseRead();
    RpWorldDestroy(pWorld);
    return nullptr;
  }
  return pWorld;
}

// Reads only the struct, without building a world. *piBytesRead is the struct's length in the file
// plus its header, so an old struct counts as 52 bytes plus header although *pInfo is filled in
// the 64-byte form. An old struct's box comes back as zeros.
RwStream* RpWorldChunkInfoRead(RwStream* pStream, RpWorldChunkInfo* pInfo, RwInt32* piBytesRead) {
  RwUInt32 uLength = 0;
  RwUInt32 uVersion = 0;
  if (!ReadWorldStruct(pStream, pInfo, &uLength, &uVersion, "RpWorldChunkInfoRead")) {
    return nullptr;
  }
  if (piBytesRead != nullptr) {
    *piBytesRead = static_cast<RwInt32>(uLength + kWorldstreamHeader);
  }
  return pStream;
}

// The left and right values come back as stored, with no look at the world's separate-values flag;
// the caller has to check that itself.
RwStream* RpPlaneSectorChunkInfoRead(RwStream* pStream, RpPlaneSectorChunkInfo* pInfo, RwInt32* piBytesRead) {
  RwUInt32 uLength = 0;
  if (!ReadPlaneStruct(pStream, pInfo, &uLength, "RpPlaneSectorChunkInfoRead")) {
    return nullptr;
  }
  if (piBytesRead != nullptr) {
    *piBytesRead = static_cast<RwInt32>(uLength + kWorldstreamHeader);
  }
  return pStream;
}

// Skips the arrays that follow the fixed part and leaves the stream at the sector's extension
// chunk. A struct of 1000 bytes has 956 skipped, and *piBytesRead still covers all 1000 plus the
// header.
RwStream* RpWorldSectorChunkInfoRead(RwStream* pStream, RpWorldSectorChunkInfo* pInfo, RwInt32* piBytesRead) {
  RwUInt32 uLength = 0;
  if (!ReadSmallStruct(pStream, pInfo, &uLength, "RpWorldSectorChunkInfoRead") ||
      (uLength > kSectorStructBytes && RwStreamSkip(pStream, uLength - kSectorStructBytes) == nullptr)) {
    return nullptr;
  }
  RwMemFloat32ToReal(&pInfo->sInf, 2 * sizeof(RwV3d));
  if (piBytesRead != nullptr) {
    *piBytesRead = static_cast<RwInt32>(uLength + kWorldstreamHeader);
  }
  return pStream;
}
