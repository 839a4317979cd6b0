// Running a pipeline: one global execution state, the pipeline's one packet handed from node
// to node, and the clusters inside it, whose data comes from the global heap.

#include <cstring>

#include "engine/src/pipe/p2/p2_local.h"

namespace {

// Valid while RxPipelineExecute runs; a body must not start another execution.
struct ExecutionState {
  // Doubles as the running flag: null means no execution is active, and every check for one tests
  // this pointer.
  RxPipeline* pPipeline;
  RwBool bSuccess;
  // RxPipelineGetExecuteParams hands out the address of this member, so the pointer stays the same
  // across executions while the contents are cleared after each one.
  RxNodeParams sParams;
};
ExecutionState s_sExecution = {nullptr, FALSE, {nullptr, nullptr}};

// Ownership is the absence of a flag, so a cluster with uFlags 0 counts as owned even when it
// holds no data; callers test pData separately.
bool Owned(const RxCluster* pCluster) { return (pCluster->uFlags & rxCLFLAGS_EXTERNAL) == 0; }

// Leaves pData dangling, so the caller must overwrite it. The flags must still describe the old
// block at this point, because they decide whether it is freed.
void FreeOwnedData(RxCluster* pCluster) {
  RxHeap* pHeap = RxHeapGetGlobalHeap();
  if (pCluster->pData != nullptr && Owned(pCluster) && pHeap != nullptr) {
    RxHeapFree(pHeap, pCluster->pData);
  }
}

// Empties a slot; currentData is left as it was.
void EmptyCluster(RxCluster* pCluster) {
  FreeOwnedData(pCluster);
  pCluster->uFlags = 0;
  pCluster->uStride = 0;
  pCluster->pData = nullptr;
  pCluster->uNumAlloced = 0;
  pCluster->uNumUsed = 0;
  pCluster->pClusterRef = nullptr;
}

// count x stride bytes from the global heap; NULL when the product does not fit 32 bits.
void* HeapElements(RwUInt32 uCount, RwUInt32 uStride) {
  RxHeap* pHeap = RxHeapGetGlobalHeap();
  // The product is formed in 64 bits so that it cannot wrap: 100000 elements of 50000 bytes give
  // 5000000000 and are refused, where 32 bits would yield 705032704 and a block far too small.
  const uint64_t uBytes = static_cast<uint64_t>(uCount) * uStride;
  return (pHeap != nullptr && uBytes <= 0xFFFFFFFFu) ? RxHeapAlloc(pHeap, static_cast<RwUInt32>(uBytes)) : nullptr;
}

// The packet borrows the node's arrays instead of copying them, so they must outlive its stay at
// that node.
void TakeNodeTables(RxPacket* pPacket, const RxPipelineNode* pNode) {
  pPacket->piInputToClusterSlot = pNode->piInputToClusterSlot;
  pPacket->puSlotsContinue = pNode->puSlotsContinue;
  pPacket->ppSlotClusterRefs = pNode->ppSlotClusterRefs;
}

bool PacketAlive(const RxPipeline* pPipeline) {
  return pPipeline->pPacket != nullptr &&
         (pPipeline->iPacketState == rxPKST_CREATED || pPipeline->iPacketState == rxPKST_DISPATCHED);
}

}  // namespace

RxPipeline* RxPipelineExecute(RxPipeline* pPipeline, void* pData, RwBool bResetHeap) {
  // Null is returned both for a refused start and for a failing entry body. The last test refuses
  // nested executions, which would overwrite the shared state.
  if (pPipeline == nullptr || pPipeline->iLocked || pPipeline->uNumNodes == 0 ||
      pPipeline->pNodes[0].pNodeDef == nullptr || pPipeline->pNodes[0].pNodeDef->sNodeMethods.pfnNodeBody == nullptr ||
      s_sExecution.pPipeline != nullptr) {
    return nullptr;
  }
  RxHeap* pHeap = RxHeapGetGlobalHeap();
  // Allocating sets bDirty and a reset clears it, so an untouched heap is not rebuilt. The reset
  // invalidates every block handed out before, hence its place ahead of the entry body.
  if (bResetHeap && pHeap != nullptr && pHeap->bDirty) {
    RxHeapReset(pHeap);
  }
  s_sExecution.pPipeline = pPipeline;
  s_sExecution.bSuccess = TRUE;
  s_sExecution.sParams.pData = pData;
  s_sExecution.sParams.pHeap = pHeap;
  // Forgets the state of the previous run, so the check after the body finds a live packet only if
  // this run created one.
  pPipeline->iPacketState = rxPKST_NONE;

  RxPipelineNode* pEntry = &pPipeline->pNodes[0];
  // Only the entry node's body is called here; what happens in further nodes starts from inside
  // it.
  if (!pEntry->pNodeDef->sNodeMethods.pfnNodeBody(pEntry, &s_sExecution.sParams)) {
    s_sExecution.bSuccess = FALSE;
  }
  // A packet that the bodies left alive is emptied here, which returns its owned blocks to the
  // heap.
  if (PacketAlive(pPipeline)) {
    pPipeline->iPacketState = rxPKST_CREATED;
    RxPacketDestroy(pPipeline->pPacket);
  }
  const RwBool bSuccess = s_sExecution.bSuccess;
  s_sExecution = {nullptr, FALSE, {nullptr, nullptr}};
  return bSuccess ? pPipeline : nullptr;
}

const RxNodeParams* RxPipelineGetExecuteParams(void) {
  return s_sExecution.pPipeline ? &s_sExecution.sParams : nullptr;
}

// Allocates nothing: it marks the pipeline's single packet as created and gives it the node's
// tables. Clusters are not cleared here; RxPacketDestroy is what empties them.
RxPacket* RxPacketCreate(RxPipelineNode* pNode) {
  RxPipeline* pPipeline = s_sExecution.pPipeline;
  if (pPipeline == nullptr || pNode == nullptr || pPipeline->pPacket == nullptr) {
    return nullptr;
  }
  pPipeline->iPacketState = rxPKST_CREATED;
  TakeNodeTables(pPipeline->pPacket, pNode);
  return pPipeline->pPacket;
}

// Hands the packet to the node behind an output and returns that node without running its body.
// With no live packet the node is still returned and only the handover is skipped.
RxPipelineNode* RxPacketDispatch(RxPipeline* pPipeline, RxPipelineNode* pNode, RwUInt32 uOutput) {
  if (pPipeline == nullptr || pNode == nullptr || uOutput >= pNode->uNumOutputs) {
    return nullptr;
  }
  const RwInt32 iNext = pNode->piOutputs[uOutput];
  if (iNext < 0 || static_cast<RwUInt32>(iNext) >= pPipeline->uNumNodes) {
    return nullptr;
  }
  RxPipelineNode* pNext = &pPipeline->pNodes[iNext];
  if (PacketAlive(pPipeline)) {
    RxPacket* pPacket = pPipeline->pPacket;
    const RwUInt32 uBit = 1u << uOutput;
    // Entry 0 covers the whole packet and entry s + 1 belongs to slot s. For output 2 the bit is
    // 4: if entry 0 has it, no slot is examined; otherwise slot 3 is emptied when entry 4 lacks
    // it.
    if (pPacket->puSlotsContinue != nullptr && (pPacket->puSlotsContinue[0] & uBit) == 0) {
      for (RwUInt32 s = 0; s < pPacket->uNumClusters; ++s) {
        RxCluster* pCluster = &pPacket->asClusters[s];
        if ((pPacket->puSlotsContinue[s + 1] & uBit) == 0 && pCluster->pClusterRef != nullptr) {
          EmptyCluster(pCluster);
        }
      }
    }
    // Must follow the loop above, which needs the sending node's continue masks; after this call
    // the packet carries the receiver's.
    TakeNodeTables(pPacket, pNext);
    pPipeline->iPacketState = rxPKST_DISPATCHED;
  }
  return pNext;
}

void RxPacketDestroy(RxPacket* pPacket) {
  if (pPacket == nullptr) {
    return;
  }
  for (RwUInt32 s = 0; s < pPacket->uNumClusters; ++s) {
    RxCluster* pCluster = &pPacket->asClusters[s];
    // Either pointer marks a slot in use, since data can be present without a cluster reference,
    // as after a move to a pipeline whose first node has no reference table.
    if (pCluster->pClusterRef != nullptr || pCluster->pData != nullptr) {
      EmptyCluster(pCluster);
    }
  }
  pPacket->uFlags = 0;
  if (pPacket->pPipeline != nullptr) {
    pPacket->pPipeline->iPacketState = rxPKST_DESTROYED;
  }
}

// Fills the other pipeline's input slots from the running packet, matching clusters by definition,
// then destroys the running packet. Requirements without a match, or whose match has no data,
// leave their target slot alone.
void RxPacketMoveToPipeline(RxPipeline* pRunning, RxPipeline* pOther) {
  if (pRunning == nullptr || pOther == nullptr || !PacketAlive(pRunning) || pOther->pPacket == nullptr ||
      pOther->uNumNodes == 0) {
    return;
  }
  RxPacket* pFrom = pRunning->pPacket;
  RxPacket* pTo = pOther->pPacket;
  const RxPipelineNode* pFirst = &pOther->pNodes[0];
  for (RwUInt32 r = 0; r < pOther->uNumInputRequirements; ++r) {
    const RxInputRequirement& sReq = pOther->pInputRequirements[r];
    if (sReq.uSlot >= pTo->uNumClusters) {
      continue;
    }
    for (RwUInt32 s = 0; s < pFrom->uNumClusters; ++s) {
      RxCluster* pCluster = &pFrom->asClusters[s];
      if (pCluster->pClusterRef == nullptr || pCluster->pClusterRef->pClusterDef != sReq.pClusterDef) {
        continue;
      }
      if (pCluster->pData != nullptr) {
        RxCluster* pTarget = &pTo->asClusters[sReq.uSlot];
        *pTarget = *pCluster;
        // The copied reference belongs to the running pipeline, so it is replaced by the one the
        // other pipeline's first node has for this slot.
        pTarget->pClusterRef = pFirst->ppSlotClusterRefs ? pFirst->ppSlotClusterRefs[sReq.uSlot] : nullptr;
        pCluster->pData = nullptr;  // the block now belongs to the other packet
      }
      break;
    }
  }
  // Frees what no requirement claimed. Moved blocks survive because their source pData was set to
  // null.
  RxPacketDestroy(pFrom);
  TakeNodeTables(pTo, pFirst);
  pOther->iPacketState = rxPKST_DISPATCHED;
}

// ---------------------------------------------------------------------------------------
// Clusters

RxCluster* RxClusterLockWrite(RxPacket* pPacket, RwUInt32 uClusterIndex) {
  // The index counts the current node's clusters of interest and is translated to a packet slot
  // through its table; a negative entry means there is no slot.
  if (pPacket == nullptr || pPacket->piInputToClusterSlot == nullptr) {
    return nullptr;
  }
  const RwInt32 iSlot = pPacket->piInputToClusterSlot[uClusterIndex];
  if (iSlot < 0 || static_cast<RwUInt32>(iSlot) >= pPacket->uNumClusters) {
    return nullptr;
  }
  RxCluster* pCluster = &pPacket->asClusters[iSlot];
  // First use of an empty slot binds it to the node's pipeline cluster and takes over the creation
  // attributes; later locks keep the attributes the cluster has.
  if (pCluster->pClusterRef == nullptr) {
    pCluster->pClusterRef = pPacket->ppSlotClusterRefs[iSlot];
    pCluster->uAttributes = pCluster->pClusterRef ? pCluster->pClusterRef->uCreationAttributes : 0;
  }
  pCluster->uFlags |= rxCLFLAGS_MODIFIED;
  if ((pCluster->uFlags & rxCLFLAGS_EXTERNAL) && !(pCluster->uFlags & rxCLFLAGS_EXTERNALMODIFIABLE)) {
    // The caller's block is read-only: work on a heap copy.
    void* pOld = pCluster->pData;
    // With the flag cleared, the copy counts as owned and will be freed with the cluster. A failed
    // allocation restores the flag, so the caller's block never reaches RxHeapFree.
    pCluster->uFlags &= ~rxCLFLAGS_EXTERNAL;
    void* pCopy = HeapElements(pCluster->uNumAlloced, pCluster->uStride);
    if (pCopy == nullptr) {
      pCluster->uFlags |= rxCLFLAGS_EXTERNAL;
      pCluster->pData = pOld;
      return nullptr;
    }
    if (pOld != nullptr) {
      // The copy has room for all allocated elements, but only the used ones carry over.
      std::memcpy(pCopy, pOld, static_cast<size_t>(pCluster->uNumUsed) * pCluster->uStride);
    }
    pCluster->pData = pCopy;
  }
  pCluster->pCurrentData = pCluster->pData;
  return pCluster;
}

void RxClusterUnlock(RxCluster* /*pCluster*/) {}

RxCluster* RxClusterInitializeData(RxCluster* pCluster, RwUInt32 uNumElements, RwUInt16 uStride) {
  if (pCluster == nullptr) {
    return nullptr;
  }
  // Frees before allocating, so the old contents are lost even if the allocation fails; pData is
  // then null, not dangling. Zero elements still succeed, as the heap returns a valid pointer for
  // size 0.
  FreeOwnedData(pCluster);
  void* pData = HeapElements(uNumElements, uStride);
  pCluster->pData = pData;
  pCluster->pCurrentData = pData;
  pCluster->uNumUsed = 0;
  if (pData == nullptr) {
    pCluster->uNumAlloced = 0;
    return nullptr;
  }
  pCluster->uNumAlloced = uNumElements;
  pCluster->uStride = uStride;
  pCluster->uFlags = static_cast<RwUInt16>((pCluster->uFlags & ~(rxCLFLAGS_EXTERNAL | rxCLFLAGS_EXTERNALMODIFIABLE)) |
                                           rxCLFLAGS_CLUSTERVALID);
  return pCluster;
}

RxCluster* RxClusterResizeData(RxCluster* pCluster, RwUInt32 uNumElements) {
  RxHeap* pHeap = RxHeapGetGlobalHeap();
  // Only an owned block can be resized, because RxHeapRealloc reads the heap header in front of
  // it. Read-only external data becomes resizable once RxClusterLockWrite has copied it.
  if (pCluster == nullptr || pCluster->pData == nullptr || !Owned(pCluster) || pHeap == nullptr) {
    return nullptr;
  }
  const uint64_t uBytes = static_cast<uint64_t>(uNumElements) * pCluster->uStride;
  void* pData = uBytes <= 0xFFFFFFFFu
                    ? RxHeapRealloc(pHeap, pCluster->pData, static_cast<RwUInt32>(uBytes), FALSE)
                    : nullptr;
  // On failure the heap leaves the old block in place, so the cluster remains usable at its former
  // size.
  if (pData == nullptr) {
    return nullptr;
  }
  pCluster->pData = pData;
  pCluster->pCurrentData = pData;
  pCluster->uFlags |= rxCLFLAGS_CLUSTERVALID;
  pCluster->uNumAlloced = uNumElements;
  // Shrinking from 10 used elements to 4 leaves 4 used; growing does not change the used count.
  if (pCluster->uNumUsed > uNumElements) {
    pCluster->uNumUsed = uNumElements;
  }
  return pCluster;
}

RxCluster* RxClusterSetExternalData(RxCluster* pCluster, void* pData, RwUInt16 uStride, RwUInt32 uNumElements) {
  if (pCluster == nullptr) {
    return nullptr;
  }
  // Setting the pointer the cluster already holds must not free it. The check precedes the flag
  // change below, which would make an owned old block look external and leave it unfreed.
  if (pCluster->pData != pData) {
    FreeOwnedData(pCluster);
  }
  pCluster->pData = pData;
  pCluster->pCurrentData = pData;
  pCluster->uStride = uStride;
  pCluster->uNumAlloced = uNumElements;
  pCluster->uNumUsed = uNumElements;
  pCluster->uFlags |= rxCLFLAGS_CLUSTERVALID | rxCLFLAGS_EXTERNAL;
  return pCluster;
}

// Unless the external flag is set, the block is later passed to RxHeapFree, so it must come from
// the global heap.
RxCluster* RxClusterSetData(RxCluster* pCluster, void* pData, RwUInt16 uStride, RwUInt32 uNumElements) {
  if (pCluster == nullptr) {
    return nullptr;
  }
  if (pCluster->pData != pData) {
    FreeOwnedData(pCluster);
  }
  pCluster->pData = pData;
  pCluster->pCurrentData = pData;
  pCluster->uStride = uStride;
  pCluster->uNumAlloced = uNumElements;
  pCluster->uNumUsed = uNumElements;
  pCluster->uFlags |= rxCLFLAGS_CLUSTERVALID;
  return pCluster;
}

// Unlike EmptyCluster, this keeps the stride and the cluster reference, so the slot stays bound
// and can be filled again.
RwInt32 RxClusterDestroyData(RxCluster* pCluster) {
  if (pCluster != nullptr) {
    FreeOwnedData(pCluster);
    pCluster->pData = nullptr;
    pCluster->uNumAlloced = 0;
    pCluster->uNumUsed = 0;
    pCluster->uFlags = 0;
  }
  return 0;
}

// Neither moves data nor adjusts the counts, yet later resizes and copies compute their byte sizes
// from this value.
RxCluster* RxClusterSetStride(RxCluster* pCluster, RwUInt16 uStride) {
  if (pCluster != nullptr) {
    pCluster->uStride = uStride;
  }
  return pCluster;
}

RwUInt32 RxClusterGetAttributes(const RxCluster* pCluster) {
  return pCluster ? pCluster->uAttributes : 0xFFFFFFFFu;
}

RxCluster* RxClusterSetAttributes(RxCluster* pCluster, RwUInt32 uAttributes) {
  if (pCluster != nullptr) {
    pCluster->uAttributes = uAttributes;
  }
  return pCluster;
}

RwUInt32 RxPipelineClusterGetCreationAttributes(const RxPipelineCluster* pCluster) {
  return pCluster ? pCluster->uCreationAttributes : 0xFFFFFFFFu;
}

// Takes effect when RxClusterLockWrite next binds an empty slot to this cluster; slots already
// bound keep their attributes.
RxPipelineCluster* RxPipelineClusterSetCreationAttributes(RxPipelineCluster* pCluster, RwUInt32 uAttributes) {
  if (pCluster != nullptr) {
    pCluster->uCreationAttributes = uAttributes;
  }
  return pCluster;
}

RxPipelineCluster* RxPipelineNodeGetPipelineCluster(RxPipelineNode* pNode, RwUInt32 uClusterIndex) {
  if (pNode == nullptr || pNode->pNodeDef == nullptr || uClusterIndex >= pNode->pNodeDef->uNumClustersOfInterest ||
      pNode->piInputToClusterSlot == nullptr || pNode->ppSlotClusterRefs == nullptr) {
    return nullptr;
  }
  const RwInt32 iSlot = pNode->piInputToClusterSlot[uClusterIndex];
  return iSlot >= 0 ? pNode->ppSlotClusterRefs[iSlot] : nullptr;
}
