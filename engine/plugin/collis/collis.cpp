// Collision data on world sectors and geometries: the extensions, the 0x11D sub-chunk, the
// tree walks and the queries.
//
// Trees come from files, so the reader checks everything the walks later trust: the counts
// against the chunk's length, every child index, that the splits and leaves form one tree
// (each reached once from the root), every leaf's run inside the index map and every map
// entry inside the owner's triangles. A tree that fails any of these is dropped whole.

#include "engine/plugin/collis/collis.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/os/os.h"
#include "engine/tool/intsec/intsec.h"

namespace {

RwInt32 g_iEngineOffset = -1;
RwInt32 g_iSectorOffset = -1;
RwInt32 g_iGeometryOffset = -1;
RwInt32 g_iAtomicOffset = -1;

// Yields a reference to the pointer stored iOffset bytes into the object, so callers can assign
// through it. The offset must be the one registered for that kind of object.
RpCollisionData*& DataSlot(void* pObject, RwInt32 iOffset) {
  return *reinterpret_cast<RpCollisionData**>(static_cast<RwUInt8*>(pObject) + iOffset);
}
RpCollisionData* DataOf(const void* pObject, RwInt32 iOffset) {
  return *reinterpret_cast<RpCollisionData* const*>(static_cast<const RwUInt8*>(pObject) + iOffset);
}

// Null is accepted, because objects without a tree hold null. The flag decides how many blocks
// there are: one for trees from ReadData, two for others. The triangle map gets no free of its
// own, so it has to lie inside a block released here.
void FreeData(RpCollisionData* pData) {
  if (pData == nullptr) return;
  if ((pData->uFlags & rpCOLLISIONDATASINGLEMALLOC) == 0) {
    // A tree built in memory keeps its nodes in a block of their own, splits first.
    RwFree(pData->sTree.pSplits != nullptr ? static_cast<void*>(pData->sTree.pSplits)
                                           : static_cast<void*>(pData->sTree.pLeaves));
  }
  RwFree(pData);
}

// ---- extension callbacks ----------------------------------------------------------------

void* EngineOpen(void* pInstance, RwInt32 iOffset, RwInt32) {
  g_iEngineOffset = iOffset;
  *reinterpret_cast<RwUInt32*>(static_cast<RwUInt8*>(pInstance) + iOffset) = 0;
  return pInstance;
}
void* EngineClose(void* pInstance, RwInt32, RwInt32) { return pInstance; }

// The slot must be null before a stream is read: ReadData frees whatever the slot holds, and an
// unset pointer would be followed there.
void* DataConstruct(void* pObject, RwInt32 iOffset, RwInt32) {
  DataSlot(pObject, iOffset) = nullptr;
  return pObject;
}
void* DataDestruct(void* pObject, RwInt32 iOffset, RwInt32) {
  FreeData(DataSlot(pObject, iOffset));
  DataSlot(pObject, iOffset) = nullptr;
  return pObject;
}
void* AtomicConstruct(void* pObject, RwInt32 iOffset, RwInt32) {
  *reinterpret_cast<RwUInt32*>(static_cast<RwUInt8*>(pObject) + iOffset) = 0;
  return pObject;
}
void* AtomicDestruct(void* pObject, RwInt32, RwInt32) { return pObject; }

// ---- the sub-chunk ------------------------------------------------------------------------

constexpr RwUInt32 kMaxLeaves = 0x10000;  // leaf and split indices are 16 bits

// Bytes of the whole sub-chunk: two counts, 16 per split, 4 per leaf and 4 per map entry; 3 leaves
// and 10 entries give 8 + 32 + 12 + 40 = 92. The sum is done in 64 bits, so a huge entry count
// from a file cannot wrap round to a plausible length. uLeaves must be at least 1.
uint64_t PayloadSize(uint64_t uLeaves, uint64_t uEntries) {
  return 8 + (uLeaves - 1) * 16 + uLeaves * 4 + uEntries * 4;
}

// Reads uCount little-endian words in small batches and hands each to fnStore.
template <typename Fn>
bool ReadWords(RwStream* pStream, RwUInt32 uCount, Fn fnStore) {
  // 600 words go through this buffer as 256, 256 and 88, with fnStore seeing indices that run on
  // from 0 to 599. A count of 0, as for the splits of a one-leaf tree, succeeds without touching
  // the stream.
  RwInt32 aiBuffer[256];
  RwUInt32 uDone = 0;
  while (uDone < uCount) {
    const RwUInt32 uBatch = uCount - uDone < 256 ? uCount - uDone : 256;
    if (RwStreamReadInt32(pStream, aiBuffer, uBatch * 4) == nullptr) return false;
    for (RwUInt32 i = 0; i < uBatch; ++i) fnStore(uDone + i, static_cast<RwUInt32>(aiBuffer[i]));
    uDone += uBatch;
  }
  return true;
}

// Checks that the nodes form one tree rooted at split 0 (leaf 0 when alone), each node
// reached exactly once, and that every leaf's run and every map entry lie in range.
bool TreeIsSound(const char* pszFunction, const RpCollisionData* pData, RwUInt32 uOwnerTriangles) {
  const RpCollisionTree& sTree = pData->sTree;
  const RwUInt32 uLeaves = sTree.uNumLeaves;
  const RwUInt32 uSplits = uLeaves - 1;
  for (RwUInt32 i = 0; i < uLeaves; ++i) {
    const RpCollisionLeaf& sLeaf = sTree.pLeaves[i];
    // Widened to 32 bits before adding, so 65535 + 65535 is compared as 131070 rather than
    // wrapping. An empty leaf may start right at the end of the map.
    if (static_cast<RwUInt32>(sLeaf.uFirstEntry) + sLeaf.uNumTriangles > pData->uNumTriangles) {
      RwOsLogError("%s: leaf %u runs past the index map of %u entries", pszFunction, i, pData->uNumTriangles);
      return false;
    }
  }
  for (RwUInt32 i = 0; i < pData->uNumTriangles; ++i) {
    if (pData->puTriangleMap[i] >= uOwnerTriangles) {
      RwOsLogError("%s: index entry %u names triangle %u of %u", pszFunction, i, pData->puTriangleMap[i],
                   uOwnerTriangles);
      return false;
    }
  }
  if (uSplits == 0) return true;

  // One byte per node: reached or not. Splits first, then leaves.
  RwUInt8* puSeen = static_cast<RwUInt8*>(RwMalloc(uSplits + uLeaves));
  // One slot per split is enough: a split is pushed only when first marked in puSeen, so it enters
  // the list at most once.
  RwUInt16* puPending = static_cast<RwUInt16*>(RwMalloc(sizeof(RwUInt16) * uSplits));
  bool bSound = puSeen != nullptr && puPending != nullptr;
  if (!bSound) {
    RwOsLogError("%s: no memory to check a tree of %u leaves", pszFunction, uLeaves);
  } else {
    std::memset(puSeen, 0, uSplits + uLeaves);
    RwUInt32 uPending = 0;
    RwUInt32 uReached = 1;
    // The root counts as reached from the start, which also makes a child link back to split 0
    // fail as a second reference.
    puSeen[0] = 1;
    puPending[uPending++] = 0;
    while (bSound && uPending > 0) {
      const RpCollisionSplit& sSplit = sTree.pSplits[puPending[--uPending]];
      // The walks take an axis other than 0 or 4 as z, so a bad value has to be refused here
      // instead of being noticed later.
      if (sSplit.uAxis != 0 && sSplit.uAxis != 4 && sSplit.uAxis != 8) {
        RwOsLogError("%s: a split on axis offset %u", pszFunction, sSplit.uAxis);
        bSound = false;
        break;
      }
      const RwUInt8 auType[2] = {sSplit.uLeftType, sSplit.uRightType};
      const RwUInt16 auIndex[2] = {sSplit.uLeftIndex, sSplit.uRightIndex};
      for (int c = 0; c < 2 && bSound; ++c) {
        RwUInt32 uSlot = 0;
        if (auType[c] == rpCOLLISIONSPLIT && auIndex[c] < uSplits) {
          uSlot = auIndex[c];
        } else if (auType[c] == rpCOLLISIONLEAF && auIndex[c] < uLeaves) {
          uSlot = uSplits + auIndex[c];
        } else {
          RwOsLogError("%s: child %u of type %u is outside the %u splits and %u leaves", pszFunction, auIndex[c],
                       auType[c], uSplits, uLeaves);
          bSound = false;
          break;
        }
        // A node met twice would mean a loop, which could keep a walk going without end, or a
        // shared subtree, whose triangles could be reported twice.
        if (puSeen[uSlot] != 0) {
          RwOsLogError("%s: a %s is referenced twice (not a tree)", pszFunction,
                       auType[c] == rpCOLLISIONSPLIT ? "split" : "leaf");
          bSound = false;
          break;
        }
        puSeen[uSlot] = 1;
        ++uReached;
        if (auType[c] == rpCOLLISIONSPLIT) puPending[uPending++] = auIndex[c];
      }
    }
    // Links may all be legal and still miss nodes, such as a split that names itself as a child
    // but hangs from nothing. With 3 leaves the count must come to 2 + 3 = 5.
    if (bSound && uReached != uSplits + uLeaves) {
      RwOsLogError("%s: %u of the %u nodes are never reached (not a tree)", pszFunction,
                   uSplits + uLeaves - uReached, uSplits + uLeaves);
      bSound = false;
    }
  }
  if (puSeen != nullptr) RwFree(puSeen);
  if (puPending != nullptr) RwFree(puPending);
  return bSound;
}

// Returns the stream on success and null on failure. The old data is freed before anything is
// checked, so a failed read leaves the object without a tree. The new record is hung on the object
// only after the checks have passed, which is what lets the walks follow child indices without
// testing them.
RwStream* ReadData(const char* pszFunction, RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset,
                   RwUInt32 uOwnerTriangles) {
  RpCollisionData*& pSlot = DataSlot(pObject, iOffset);
  // A second sub-chunk replaces the first rather than leaking it.
  FreeData(pSlot);
  pSlot = nullptr;
  if (iLength == 0) return pStream;
  // This also turns away negative lengths, so the later cast to unsigned and the subtraction of 8
  // cannot wrap.
  if (iLength < 8) {
    RwOsLogError("%s: %d bytes cannot hold the counts", pszFunction, iLength);
    return nullptr;
  }
  RwInt32 aiCounts[2];
  if (RwStreamReadInt32(pStream, aiCounts, sizeof(aiCounts)) == nullptr) {
    RwOsLogError("%s: the stream ends in the counts", pszFunction);
    return nullptr;
  }
  const RwUInt32 uLeaves = static_cast<RwUInt32>(aiCounts[0]);
  const RwUInt32 uEntries = static_cast<RwUInt32>(aiCounts[1]);
  // Zero must go before PayloadSize and uLeaves - 1 are computed; the upper limit keeps leaf and
  // split indices within 16 bits.
  if (uLeaves == 0 || uLeaves > kMaxLeaves) {
    RwOsLogError("%s: a tree of %u leaves", pszFunction, uLeaves);
    return nullptr;
  }
  // Demands an exact fit, which ties both counts to iLength and so bounds the size allocated
  // further down.
  if (PayloadSize(uLeaves, uEntries) != static_cast<uint64_t>(iLength)) {
    RwOsLogError("%s: %u leaves and %u entries do not fill %d bytes", pszFunction, uLeaves, uEntries, iLength);
    return nullptr;
  }
  RwUInt32 uLeft = 0;
  // The counts have been consumed already, hence the 8. When the stream can tell how much is left,
  // a shortfall is found before memory is asked for.
  if (RwStreamBytesLeft(pStream, &uLeft) && uLeft < static_cast<RwUInt32>(iLength) - 8) {
    RwOsLogError("%s: %d bytes announced, %u left in the stream", pszFunction, iLength, uLeft);
    return nullptr;
  }

  const RwUInt32 uSplits = uLeaves - 1;
  // Record, splits, leaves and map share one block, laid out in that order. Map entries shrink
  // from 4 bytes in the stream to 2 here, so 3 leaves and 10 entries need 32 + 12 + 20 = 64 bytes
  // after the record.
  const size_t uSize = sizeof(RpCollisionData) + uSplits * sizeof(RpCollisionSplit) +
                       uLeaves * sizeof(RpCollisionLeaf) + uEntries * sizeof(RwUInt16);
  auto* pData = static_cast<RpCollisionData*>(RwMalloc(uSize));
  if (pData == nullptr) {
    RwOsLogError("%s: no memory for %zu bytes", pszFunction, uSize);
    RwErrorRaise(rwID_COLLISIONPLUGIN, RwErrorMakeCode(E_RW_NOMEM, static_cast<RwInt32>(uSize)));
    return nullptr;
  }
  RwUInt8* pNext = reinterpret_cast<RwUInt8*>(pData + 1);
  // Tells FreeData that pSplits points into this block and must not be freed by itself.
  pData->uFlags = rpCOLLISIONDATASINGLEMALLOC;
  pData->sTree.uNumLeaves = uLeaves;
  pData->sTree.pSplits = uSplits > 0 ? reinterpret_cast<RpCollisionSplit*>(pNext) : nullptr;
  pNext += uSplits * sizeof(RpCollisionSplit);
  pData->sTree.pLeaves = reinterpret_cast<RpCollisionLeaf*>(pNext);
  pNext += uLeaves * sizeof(RpCollisionLeaf);
  pData->uNumTriangles = uEntries;
  pData->puTriangleMap = reinterpret_cast<RwUInt16*>(pNext);

  RpCollisionSplit* pSplits = pData->sTree.pSplits;
  RpCollisionLeaf* pLeaves = pData->sTree.pLeaves;
  RwUInt16* puMap = pData->puTriangleMap;
  const bool bRead =
      ReadWords(pStream, uSplits * 4,
                [pSplits](RwUInt32 i, RwUInt32 u) {
                  // A split spans four words: i / 4 picks the split and i % 4 its word. A first
                  // word of 0x00040201 gives axis 4 (y), a split on the left and a leaf on the
                  // right.
                  RpCollisionSplit& s = pSplits[i / 4];
                  switch (i % 4) {
                    case 0:
                      s.uAxis = static_cast<RwUInt16>(u >> 16);
                      s.uLeftType = static_cast<RwUInt8>(u >> 8);
                      s.uRightType = static_cast<RwUInt8>(u);
                      break;
                    case 1:
                      s.uLeftIndex = static_cast<RwUInt16>(u >> 16);
                      s.uRightIndex = static_cast<RwUInt16>(u);
                      break;
                    case 2: std::memcpy(&s.fLeftValue, &u, 4); break;
                    default: std::memcpy(&s.fRightValue, &u, 4); break;
                  }
                }) &&
      ReadWords(pStream, uLeaves,
                [pLeaves](RwUInt32 i, RwUInt32 u) {
                  // The count is in the high half and the first entry in the low: 0x00030010 is 3
                  // triangles starting at entry 16.
                  pLeaves[i].uNumTriangles = static_cast<RwUInt16>(u >> 16);
                  pLeaves[i].uFirstEntry = static_cast<RwUInt16>(u);
                }) &&
      ReadWords(pStream, uEntries, [puMap](RwUInt32 i, RwUInt32 u) { puMap[i] = static_cast<RwUInt16>(u); });
  if (!bRead) {
    RwOsLogError("%s: the stream ends inside the tree", pszFunction);
    RwFree(pData);
    return nullptr;
  }
  if (!TreeIsSound(pszFunction, pData, uOwnerTriangles)) {
    RwFree(pData);
    return nullptr;
  }
  pSlot = pData;
  return pStream;
}

}  // namespace

// The sector's polygon count must be filled in before its extension is read, since the map entries
// are checked against it.
RwStream* RpCollisionWorldSectorStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset,
                                           RwInt32) {
  const auto* pSector = static_cast<const RpWorldSector*>(pObject);
  return ReadData("RpCollisionWorldSectorStreamRead", pStream, iLength, pObject, iOffset, pSector->uNumPolygons);
}

RwStream* RpCollisionGeometryStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset,
                                        RwInt32) {
  const auto* pGeometry = static_cast<const RpGeometry*>(pObject);
  // A negative count is taken as 0, with which any map entry is refused; a plain cast would make
  // it a huge limit that lets all of them through.
  const RwUInt32 uTriangles = pGeometry->iNumTriangles > 0 ? static_cast<RwUInt32>(pGeometry->iNumTriangles) : 0;
  return ReadData("RpCollisionGeometryStreamRead", pStream, iLength, pObject, iOffset, uTriangles);
}

// Mirrors ReadData: counts, splits, leaves, then map, packed the same way. Without data it writes
// nothing, matching the size of 0 that RpCollisionStreamGetSize reports.
RwStream* RpCollisionStreamWrite(RwStream* pStream, RwInt32, const void* pObject, RwInt32 iOffset, RwInt32) {
  const RpCollisionData* pData = DataOf(pObject, iOffset);
  if (pData == nullptr) return pStream;
  const RpCollisionTree& sTree = pData->sTree;
  RwInt32 aiCounts[2] = {static_cast<RwInt32>(sTree.uNumLeaves), static_cast<RwInt32>(pData->uNumTriangles)};
  if (RwStreamWriteInt32(pStream, aiCounts, sizeof(aiCounts)) == nullptr) return nullptr;
  for (RwUInt32 i = 0; i + 1 < sTree.uNumLeaves; ++i) {
    const RpCollisionSplit& s = sTree.pSplits[i];
    RwInt32 ai[4];
    ai[0] = static_cast<RwInt32>(static_cast<RwUInt32>(s.uAxis) << 16 | static_cast<RwUInt32>(s.uLeftType) << 8 |
                                 s.uRightType);
    ai[1] = static_cast<RwInt32>(static_cast<RwUInt32>(s.uLeftIndex) << 16 | s.uRightIndex);
    std::memcpy(&ai[2], &s.fLeftValue, 4);
    std::memcpy(&ai[3], &s.fRightValue, 4);
    if (RwStreamWriteInt32(pStream, ai, sizeof(ai)) == nullptr) return nullptr;
  }
  for (RwUInt32 i = 0; i < sTree.uNumLeaves; ++i) {
    const RwInt32 i32 = static_cast<RwInt32>(static_cast<RwUInt32>(sTree.pLeaves[i].uNumTriangles) << 16 |
                                             sTree.pLeaves[i].uFirstEntry);
    if (RwStreamWriteInt32(pStream, &i32, 4) == nullptr) return nullptr;
  }
  for (RwUInt32 i = 0; i < pData->uNumTriangles; ++i) {
    const RwInt32 i32 = pData->puTriangleMap[i];
    if (RwStreamWriteInt32(pStream, &i32, 4) == nullptr) return nullptr;
  }
  return pStream;
}

// Must agree with the bytes RpCollisionStreamWrite puts out, as the reader refuses a sub-chunk
// whose length does not fit its counts exactly.
RwInt32 RpCollisionStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32) {
  const RpCollisionData* pData = DataOf(pObject, iOffset);
  if (pData == nullptr) return 0;
  return static_cast<RwInt32>(PayloadSize(pData->sTree.uNumLeaves, pData->uNumTriangles));
}

RwBool RpCollisionPluginAttach(void) {
  g_iEngineOffset = RwEngineRegisterPlugin(sizeof(RwUInt32), rwID_COLLISIONPLUGIN, EngineOpen, EngineClose);
  if (g_iEngineOffset < 0) return FALSE;
  // Sectors and geometries share their construct, destruct, write and size callbacks, because the
  // offset arrives as an argument; the readers differ, as the triangle count lives in a different
  // field of each owner.
  g_iSectorOffset = RpWorldSectorRegisterPlugin(sizeof(RpCollisionData*), rwID_COLLISIONPLUGIN, DataConstruct,
                                                DataDestruct, nullptr);
  if (g_iSectorOffset < 0 ||
      RpWorldSectorRegisterPluginStream(rwID_COLLISIONPLUGIN, RpCollisionWorldSectorStreamRead,
                                        RpCollisionStreamWrite, RpCollisionStreamGetSize) < 0) {
    return FALSE;
  }
  g_iAtomicOffset =
      RpAtomicRegisterPlugin(sizeof(RwUInt32), rwID_COLLISIONPLUGIN, AtomicConstruct, AtomicDestruct, nullptr);
  if (g_iAtomicOffset < 0) return FALSE;
  g_iGeometryOffset = RpGeometryRegisterPlugin(sizeof(RpCollisionData*), rwID_COLLISIONPLUGIN, DataConstruct,
                                               DataDestruct, nullptr);
  if (g_iGeometryOffset < 0 ||
      RpGeometryRegisterPluginStream(rwID_COLLISIONPLUGIN, RpCollisionGeometryStreamRead, RpCollisionStreamWrite,
                                     RpCollisionStreamGetSize) < 0) {
    return FALSE;
  }
  return TRUE;
}

RpCollisionData* RpCollisionWorldSectorGetData(const RpWorldSector* pSector) {
  return g_iSectorOffset < 0 ? nullptr : DataOf(pSector, g_iSectorOffset);
}

RpCollisionData* RpCollisionGeometryGetData(const RpGeometry* pGeometry) {
  return g_iGeometryOffset < 0 ? nullptr : DataOf(pGeometry, g_iGeometryOffset);
}
