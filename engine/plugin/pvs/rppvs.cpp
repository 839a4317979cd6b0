// Potentially visible sets: the world and sector extensions, their sub-chunks, the partition
// boxes derived from the sector tree, and the sector-dropping node.

#include <cmath>
#include <cstring>

#include "engine/os/os.h"
#include "engine/plugin/pvs/pvs.h"

namespace {

// Keeps visibility data beside each world and world sector, and supplies a pipeline node that
// drops a sector's packet when the sector's bit in its own data is clear. Attaching the plugin
// sets the two offsets below, through which everything here finds its extension, so it must come
// before worlds are made. Constructing a world, or reading its sub-chunk, counts the sectors and
// walks the sector tree to give each atomic sector a partition box. The sector stream functions
// carry the number and bits that the node tests later, while the node adds to polygon counts in
// the world's extension.
RwInt32 g_iWorldOffset = -1;
RwInt32 g_iSectorOffset = -1;

RpPVSWorldExt* WorldExt(void* pObject, RwInt32 iOffset) {
  return reinterpret_cast<RpPVSWorldExt*>(static_cast<RwUInt8*>(pObject) + iOffset);
}
const RpPVSWorldExt* WorldExt(const void* pObject, RwInt32 iOffset) {
  return reinterpret_cast<const RpPVSWorldExt*>(static_cast<const RwUInt8*>(pObject) + iOffset);
}
RpPVSSectorExt* SectorExt(void* pObject, RwInt32 iOffset) {
  return reinterpret_cast<RpPVSSectorExt*>(static_cast<RwUInt8*>(pObject) + iOffset);
}
const RpPVSSectorExt* SectorExt(const void* pObject, RwInt32 iOffset) {
  return reinterpret_cast<const RpPVSSectorExt*>(static_cast<const RwUInt8*>(pObject) + iOffset);
}

// Tells how many whole halvings of the longest side reach this extent, as a zero or negative
// exponent. With a longest side of 100, an extent of 100 gives 0, 30 gives -1 (log2 of 3.33 is
// 1.74, cut to 1) and 25 gives -2. The test is written as a negation so that a NaN extent counts
// as flat along with zero and negative ones.
RwInt32 AxisExponent(RwReal fLongest, RwReal fExtent) {
  if (!(fExtent > 0.0f)) return rpPVSFLATAXISEXPONENT;  // log2 of an infinite ratio
  const double dLog = std::log2(static_cast<double>(fLongest) / static_cast<double>(fExtent));
  // Ratios of 2^127 and more share the flat value, as does a NaN logarithm, so the cast below gets
  // a finite number in range.
  if (!(dLog < 127.0)) return rpPVSFLATAXISEXPONENT;
  return -static_cast<RwInt32>(std::trunc(dLog));
}

// Fills the geometric part of the extension from the partition box; the number and the data bits
// are left as they are, so this may run before or after those are read.
void StoreAtomicSector(RpWorldSector* pSector, const RwBBox& sBox) {
  RpPVSSectorExt* pExt = SectorExt(pSector, g_iSectorOffset);
  pExt->sPartition = sBox;
  pExt->sOwnBox = pSector->sBoundingBox;
  const RwV3d d = {sBox.sup.x - sBox.inf.x, sBox.sup.y - sBox.inf.y, sBox.sup.z - sBox.inf.z};
  pExt->fDiagonal = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  pExt->vCentre = {(sBox.sup.x + sBox.inf.x) * 0.5f, (sBox.sup.y + sBox.inf.y) * 0.5f,
                   (sBox.sup.z + sBox.inf.z) * 0.5f};
  // The exponents are relative to this box's own longest side, so that axis gets 0 unless the box
  // has no extent at all.
  RwReal fLongest = d.x > d.y ? d.x : d.y;
  fLongest = d.z > fLongest ? d.z : fLongest;
  pExt->aiExponent[0] = AxisExponent(fLongest, d.x);
  pExt->aiExponent[1] = AxisExponent(fLongest, d.y);
  pExt->aiExponent[2] = AxisExponent(fLongest, d.z);
}

// Plane types are byte offsets into an RwV3d: 0 is x, 4 is y, and the remaining case is taken as
// z.
RwReal& Component(RwV3d& v, RwInt32 iAxisOffset) {
  return iAxisOffset == 0 ? v.x : iAxisOffset == 4 ? v.y : v.z;
}

// Splits the box down the tree; trees are no deeper than the world reader allows.
void AssignPartitions(RpSector* pNode, const RwBBox& sBox, RwInt32 iDepth) {
  if (pNode == nullptr || iDepth > rpWORLDMAXPLANEDEPTH) return;
  if (pNode->iType == rpWORLDATOMICSECTOR) {
    StoreAtomicSector(reinterpret_cast<RpWorldSector*>(pNode), sBox);
    return;
  }
  const RpPlaneSector* pPlane = reinterpret_cast<const RpPlaneSector*>(pNode);
  // Both halves start as the parent's box and one face of each moves to the plane. A box from 0 to
  // 100 in x, split by a type 0 plane at 40, gives 0 to 40 for child 0 and 40 to 100 for child 1.
  RwBBox sLeft = sBox;
  RwBBox sRight = sBox;
  Component(sLeft.sup, pPlane->iType) = pPlane->fValue;
  Component(sRight.inf, pPlane->iType) = pPlane->fValue;
  AssignPartitions(pPlane->apChildren[0], sLeft, iDepth + 1);
  AssignPartitions(pPlane->apChildren[1], sRight, iDepth + 1);
}

// Sector callback that takes pData as an RwInt32 counter. It hands the sector back because a null
// return would end the RenderWare walk early.
RpWorldSector* CountSector(RpWorldSector* pSector, void* pData) {
  ++*static_cast<RwInt32*>(pData);
  return pSector;
}

// May be run repeatedly on one world: the count restarts from zero and the boxes are overwritten.
// The walk down the tree writes into sector extensions, so it waits until the sector offset is
// registered.
void SetUpWorld(RpWorld* pWorld, RpPVSWorldExt* pExt) {
  pExt->iNumSectors = 0;
  RpWorldForAllWorldSectors(pWorld, CountSector, &pExt->iNumSectors);
  if (g_iSectorOffset >= 0) AssignPartitions(pWorld->pRootSector, pWorld->sBoundingBox, 0);
}

void* WorldConstruct(void* pObject, RwInt32 iOffset, RwInt32) {
  RpPVSWorldExt* pExt = WorldExt(pObject, iOffset);
  std::memset(pExt, 0, sizeof(*pExt));
  SetUpWorld(static_cast<RpWorld*>(pObject), pExt);
  return pObject;
}

// Also called by the world's stream reader to empty an extension before it is refilled, so each
// resource released here has its flag cleared and a second call finds nothing to do.
void* WorldDestruct(void* pObject, RwInt32 iOffset, RwInt32) {
  RpPVSWorldExt* pExt = WorldExt(pObject, iOffset);
  // The world gets back the render callback saved in the extension, so it no longer calls a hook
  // whose state is about to go.
  if (pExt->uHooked != 0) {
    RpWorldSetSectorRenderCallBack(static_cast<RpWorld*>(pObject), pExt->pfnSavedRender);
    pExt->uHooked = 0;
  }
  // The blocks are freed only when the extension owns them. Each next pointer is read before its
  // record is freed, and a block's chain goes before the block that leads to it.
  if (pExt->uListOwned != 0) {
    RpPVSBlock* pBlock = pExt->pBlocks;
    while (pBlock != nullptr) {
      RpPVSSubBlock* pSub = pBlock->pChain;
      while (pSub != nullptr) {
        RpPVSSubBlock* pNextSub = pSub->pNext;
        RwFree(pSub);
        pSub = pNextSub;
      }
      RpPVSBlock* pNext = pBlock->pNext;
      RwFree(pBlock);
      pBlock = pNext;
    }
    pExt->pBlocks = nullptr;
    pExt->uListOwned = 0;
  }
  return pObject;
}

void* SectorConstruct(void* pObject, RwInt32 iOffset, RwInt32) {
  RpPVSSectorExt* pExt = SectorExt(pObject, iOffset);
  std::memset(pExt, 0, sizeof(*pExt));
  // -1 means the sector has no number: the node lets it through untested, and its sub-chunk size
  // is 0.
  pExt->iSectorID = -1;
  pExt->aiSpare[1] = 3;
  // A world made in memory is one sector, whose extensions are made after the world's: the
  // world's set-up is done again for it here. Worlds read from files make theirs the other
  // way round.
  RpWorldSector* pSector = static_cast<RpWorldSector*>(pObject);
  RpWorld* pWorld = RpWorldFindSectorWorld(pSector);
  // Comparing with the root picks out a world that consists of this single sector; a sector below
  // a plane fails the test. The set-up must follow the memset above, which would otherwise wipe
  // the partition box it stores.
  if (pWorld != nullptr && pWorld->pRootSector == reinterpret_cast<RpSector*>(pSector) && g_iWorldOffset >= 0) {
    SetUpWorld(pWorld, WorldExt(pWorld, g_iWorldOffset));
  }
  return pObject;
}

void* SectorDestruct(void* pObject, RwInt32 iOffset, RwInt32) {
  RpPVSSectorExt* pExt = SectorExt(pObject, iOffset);
  if (pExt->puData != nullptr) RwFree(pExt->puData);
  pExt->puData = nullptr;
  pExt->uDataLength = 0;
  pExt->iSectorID = -1;
  return pObject;
}

// ---- the node ----------------------------------------------------------------------------

RwChar s_szClusterName[] = "PVSData.csl";
RwChar s_szNodeName[] = "PVSWorldSector.csl";
RwChar s_szOutputName[] = "Output";

RxClusterDefinition s_sPVSData = {s_szClusterName, 0, 0, nullptr};
RxClusterOfInterest s_asClusters[] = {{&s_sPVSData, 0, 0}};
RwInt32 s_aiRequirements[] = {rxCLREQ_DONTWANT};
RwInt32 s_aiValidity[] = {rxCLVALID_NOCHANGE};
RxNodeOutput s_asOutputs[] = {{s_szOutputName, s_aiValidity, rxCLVALID_NOCHANGE}};

// TRUE when the sector's own bit is set in its own data; a number beyond the data passes.
bool SectorVisible(const RpPVSSectorExt* pExt) {
  // Sector 10 looks at byte 1, bit 2, which is mask 0x04. Data of one byte cover numbers 0 to 7,
  // so sector 10 would then pass. The caller has already ruled out negative numbers and null data.
  const RwUInt32 uBit = static_cast<RwUInt32>(pExt->iSectorID);
  if (uBit / 8 >= pExt->uDataLength) return true;
  return (pExt->puData[uBit / 8] & (1u << (uBit % 8))) != 0;
}

// The body runs in the sector's pipeline (its own, else its world's): the packet goes on to
// the next node there, which runs at once.
RwBool PVSWorldSectorNodeBody(RxPipelineNode* pSelf, const RxNodeParams* pParams) {
  RpWorldSector* pSector = pParams != nullptr ? static_cast<RpWorldSector*>(pParams->pData) : nullptr;
  if (pSector == nullptr || g_iSectorOffset < 0) return TRUE;
  const RpPVSSectorExt* pExt = SectorExt(pSector, g_iSectorOffset);
  RpWorld* pWorld = RpWorldFindSectorWorld(pSector);
  // A sector without polygons, data, a number or a world skips both the test and the counters and
  // goes straight on to the next node.
  if (pSector->uNumPolygons > 0 && pExt->puData != nullptr && pExt->iSectorID >= 0 && pWorld != nullptr) {
    RpPVSWorldExt* pWorldExt = WorldExt(pWorld, g_iWorldOffset);
    pWorldExt->iPolysTested += pSector->uNumPolygons;
    // Dropping a sector is a normal result, hence TRUE. Its polygons stay in the tested count
    // alone, so tested minus passed is what was dropped: 300 tested and 180 passed means 120
    // dropped.
    if (!SectorVisible(pExt)) return TRUE;  // the packet ends here
    pWorldExt->iPolysPassed += pSector->uNumPolygons;
  }
  RxPipeline* pPipeline = pSector->pPipeline != nullptr ? pSector->pPipeline
                          : pWorld != nullptr       ? pWorld->pPipeline
                                                    : nullptr;
  // Output 0 is the single entry of s_asOutputs. When nothing is connected there, or the next node
  // has no body, the work ends without an error.
  RxPipelineNode* pNext = RxPacketDispatch(pPipeline, pSelf, 0);
  if (pNext == nullptr || pNext->pNodeDef == nullptr || pNext->pNodeDef->sNodeMethods.pfnNodeBody == nullptr) {
    return TRUE;
  }
  return pNext->pNodeDef->sNodeMethods.pfnNodeBody(pNext, pParams);
}

RxNodeDefinition s_sPVSNode = {s_szNodeName,
                               {PVSWorldSectorNodeBody, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
                               1,
                               s_asClusters,
                               s_aiRequirements,
                               1,
                               s_asOutputs,
                               0,
                               FALSE,
                               0};

}  // namespace

RwStream* RpPVSWorldStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32) {
  if (iLength != 8) {
    RwOsLogError("RpPVSWorldStreamRead: a world sub-chunk of %d bytes", iLength);
    return nullptr;
  }
  RwInt32 aiWords[2];
  if (RwStreamReadInt32(pStream, aiWords, sizeof(aiWords)) == nullptr) {
    RwOsLogError("RpPVSWorldStreamRead: the stream ends in the world's words");
    return nullptr;
  }
  RpPVSWorldExt* pExt = WorldExt(pObject, iOffset);
  // The hook and the owned blocks are released first, because the memset below erases the pointers
  // needed to release them.
  WorldDestruct(pObject, iOffset, 0);
  std::memset(pExt, 0, sizeof(*pExt));
  // The second word, the hooked flag, is read but not kept: the saved callback is not in the
  // stream, and a set flag without it would make WorldDestruct install a null callback.
  pExt->uEnabled = static_cast<RwUInt32>(aiWords[0]);
  SetUpWorld(static_cast<RpWorld*>(pObject), pExt);
  return pStream;
}

RwStream* RpPVSWorldStreamWrite(RwStream* pStream, RwInt32, const void* pObject, RwInt32 iOffset, RwInt32) {
  const RpPVSWorldExt* pExt = WorldExt(pObject, iOffset);
  const RwInt32 aiWords[2] = {static_cast<RwInt32>(pExt->uEnabled), static_cast<RwInt32>(pExt->uHooked)};
  return RwStreamWriteInt32(pStream, aiWords, sizeof(aiWords));
}

// A world that is not enabled reports 0 bytes, an enabled one the two words that the writer puts
// out.
RwInt32 RpPVSWorldStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32) {
  return WorldExt(pObject, iOffset)->uEnabled != 0 ? 8 : 0;
}

RwStream* RpPVSSectorStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32) {
  RwInt32 aiWords[3];
  if (iLength < 12 || RwStreamReadInt32(pStream, aiWords, sizeof(aiWords)) == nullptr) {
    RwOsLogError("RpPVSSectorStreamRead: a sector sub-chunk of %d bytes", iLength);
    return nullptr;
  }
  const RwUInt32 uDataLength = static_cast<RwUInt32>(aiWords[1]);
  // The stored length must account for the whole sub-chunk after its three words. A sub-chunk of
  // 20 bytes must announce 8 bytes of data, enough bits for sectors 0 to 63.
  if (uDataLength != static_cast<RwUInt32>(iLength - 12)) {
    RwOsLogError("RpPVSSectorStreamRead: %u bytes of data in a sub-chunk of %d", uDataLength, iLength);
    return nullptr;
  }
  RwUInt8* puData = nullptr;
  if (uDataLength > 0) {
    puData = static_cast<RwUInt8*>(RwMalloc(uDataLength));
    if (puData == nullptr) {
      RwErrorRaise(rwID_PVSPLUGIN, RwErrorMakeCode(E_RW_NOMEM, static_cast<RwInt32>(uDataLength)));
      return nullptr;
    }
    if (RwStreamRead(pStream, puData, uDataLength) != uDataLength) {
      RwOsLogError("RpPVSSectorStreamRead: the stream ends in %u bytes of data", uDataLength);
      RwFree(puData);
      return nullptr;
    }
  }
  // The extension changes only from here on, once everything has been read, so a failed read
  // leaves the sector's earlier number and data in place. The extension owns the new buffer, which
  // SectorDestruct frees.
  RpPVSSectorExt* pExt = SectorExt(pObject, iOffset);
  if (pExt->puData != nullptr) RwFree(pExt->puData);
  pExt->iSectorID = aiWords[0];
  pExt->uDataLength = uDataLength;
  pExt->uStoredWord = static_cast<RwUInt32>(aiWords[2]);
  pExt->puData = puData;
  return pStream;
}

RwStream* RpPVSSectorStreamWrite(RwStream* pStream, RwInt32, const void* pObject, RwInt32 iOffset, RwInt32) {
  const RpPVSSectorExt* pExt = SectorExt(pObject, iOffset);
  // Without a buffer the length goes out as 0, matching both the bytes that follow and the size
  // function below.
  const RwUInt32 uLength = pExt->puData != nullptr ? pExt->uDataLength : 0;
  const RwInt32 aiWords[3] = {pExt->iSectorID, static_cast<RwInt32>(uLength), static_cast<RwInt32>(pExt->uStoredWord)};
  if (RwStreamWriteInt32(pStream, aiWords, sizeof(aiWords)) == nullptr) return nullptr;
  if (uLength > 0 && RwStreamWrite(pStream, pExt->puData, uLength) == nullptr) return nullptr;
  return pStream;
}

RwInt32 RpPVSSectorStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32) {
  const RpPVSSectorExt* pExt = SectorExt(pObject, iOffset);
  if (pExt->iSectorID == -1) return 0;
  return 12 + static_cast<RwInt32>(pExt->puData != nullptr ? pExt->uDataLength : 0);
}

// The world extension is registered first and a failure there stops the attach, so the code above
// may take a valid sector offset to mean that the world offset is valid too.
RwBool RpPVSPluginAttach(void) {
  g_iWorldOffset = RpWorldRegisterPlugin(sizeof(RpPVSWorldExt), rwID_PVSPLUGIN, WorldConstruct, WorldDestruct,
                                         nullptr);
  if (g_iWorldOffset < 0 || RpWorldRegisterPluginStream(rwID_PVSPLUGIN, RpPVSWorldStreamRead, RpPVSWorldStreamWrite,
                                                        RpPVSWorldStreamGetSize) < 0) {
    return FALSE;
  }
  g_iSectorOffset = RpWorldSectorRegisterPlugin(sizeof(RpPVSSectorExt), rwID_PVSPLUGIN, SectorConstruct,
                                                SectorDestruct, nullptr);
  return g_iSectorOffset >= 0 && RpWorldSectorRegisterPluginStream(rwID_PVSPLUGIN, RpPVSSectorStreamRead,
                                                                   RpPVSSectorStreamWrite,
                                                                   RpPVSSectorStreamGetSize) >= 0;
}

RpPVSWorldExt* RpPVSWorldGetExt(const RpWorld* pWorld) {
  if (g_iWorldOffset < 0 || pWorld == nullptr) return nullptr;
  return WorldExt(const_cast<RpWorld*>(pWorld), g_iWorldOffset);
}

RpPVSSectorExt* RpPVSWorldSectorGetExt(const RpWorldSector* pSector) {
  if (g_iSectorOffset < 0 || pSector == nullptr) return nullptr;
  return SectorExt(const_cast<RpWorldSector*>(pSector), g_iSectorOffset);
}

// Walks the sectors afresh instead of answering the count stored in the extension, so it needs no
// attached plugin; -1 reports a null world.
RwInt32 RpPVSWorldCountSectors(RpWorld* pWorld) {
  if (pWorld == nullptr) {
    RwErrorRaise(rwID_PVSPLUGIN, E_RW_NULLP);
    return -1;
  }
  RwInt32 iCount = 0;
  RpWorldForAllWorldSectors(pWorld, CountSector, &iCount);
  return iCount;
}

RxNodeDefinition* RxNodeDefinitionGetPVSWorldSector(void) { return &s_sPVSNode; }
RxClusterDefinition* RxClusterDefinitionGetPVSData(void) { return &s_sPVSData; }
