// The pipeline module: its open and close, and pipelines from creation to destruction with
// the edits a locked pipeline accepts. A locked pipeline keeps every node in a fixed editing
// slot of its node block (see p2_local.h), so a node's output array never moves while it is
// edited; unlocking (p2dep.cpp) packs everything into a block of its own.

#include <cstdarg>
#include <cstring>
#include <initializer_list>

#include "engine/src/pipe/p2/p2_local.h"

namespace {

// Owns the pipeline module's global heap and pipeline free list, and builds, edits, copies and
// destroys pipelines. A pipeline starts empty and unlocked; locking moves its nodes into a block
// of fixed slots, the locked calls add, link and remove nodes there, and unlocking makes it ready
// to run again. Links are node indices held in output entries, with -1 for no link, so removing a
// node renumbers them. Node definitions are shared unless a node was given a private copy, which
// is freed with its node. The module must be open before a pipeline can be created.
constexpr RwUInt32 kGlobalHeapBytes = 4096;

RwBool s_bModuleOpen = FALSE;
RwInt32 s_iModuleOffset = -1;
RxHeap* s_pGlobalHeap = nullptr;
// Both settings are read only when the module opens, so a change made while it is open waits for
// the next open.
RwInt32 s_iFreeListBlockSize = 64;
RwInt32 s_iFreeListPrealloc = 1;

RwInt32 StrCmp(const RwChar* pszA, const RwChar* pszB) { return RwEngineInstance->sStringFuncs.pfnStrcmp(pszA, pszB); }

// Falls back to the compiled limit while the module block cannot be reached.
RwUInt32 MaxNodes() {
  RxPipelineGlobals* pGlobals = RxPipelineModuleBlock();
  return pGlobals ? pGlobals->uMaxNodesPerPipeline : static_cast<RwUInt32>(rxPIPELINEMAXNODES);
}

void FreeDefinitionIfUnused(RxNodeDefinition* pDef) {
  // Only private copies are editable, and such a copy is one allocation holding its arrays and
  // texts, so a single free releases it all. Shared definitions are left alone, and so is a copy
  // that an unlocked pipeline still counts.
  if (pDef != nullptr && pDef->iEditable && pDef->iUseCount == 0) {
    RwFree(pDef);
  }
}

// Appends a node of the definition in slot numNodes; its index, or -1 with every applicable
// error recorded.
RwInt32 AddNode(RxPipeline* pPipeline, RxNodeDefinition* pDef) {
  // The checks do not stop at the first failure, so one call can record several errors. Nothing in
  // the pipeline changes until all three have passed.
  bool bFits = true;
  if (pDef->uNumOutputs > rxNODEMAXOUTPUTS) {
    RxRaise(E_RX_NODETOOMANYOUTPUTS);
    bFits = false;
  }
  if (pDef->uNumClustersOfInterest > rxNODEMAXCLUSTERSOFINTEREST) {
    RxRaise(E_RX_NODETOOMANYCLUSTERSOFINTEREST);
    bFits = false;
  }
  if (pPipeline->uNumNodes >= MaxNodes()) {
    RxRaise(E_RX_TOOMANYNODES);
    bFits = false;
  }
  if (!bFits) {
    return -1;
  }
  const RwUInt32 uSlot = pPipeline->uNumNodes;
  RxPipelineNode* pNode = &pPipeline->pNodes[uSlot];
  std::memset(pNode, 0, sizeof(RxPipelineNode));
  pNode->pNodeDef = pDef;
  pNode->uNumOutputs = pDef->uNumOutputs;
  // The pipeline must be locked, since this address is worked out from the editing layout of its
  // node block.
  pNode->piOutputs = RxEditOutputs(pPipeline->pNodeBlock, uSlot);
  // An entry of 0 would mean a link to node 0, so free outputs need -1. The whole array is reset
  // because a deleted node may have left old links in this slot.
  for (RwUInt32 i = 0; i < rxNODEMAXOUTPUTS; ++i) {
    pNode->piOutputs[i] = -1;
  }
  pNode->pTopSortData = RxEditSortData(pPipeline->pNodeBlock, uSlot);
  std::memset(pNode->pTopSortData, 0, sizeof(RxPipelineNodeTopSortData));
  ++pPipeline->uNumNodes;
  return static_cast<RwInt32>(uSlot);
}

// Removes node k of a locked pipeline; later nodes move down one slot each with their outputs
// and sort data, and every output is renumbered to match.
void DeleteLockedNode(RxPipeline* pPipeline, RwUInt32 k) {
  RxPipelineNode* pNodes = pPipeline->pNodes;
  if (pNodes[k].pInitData != nullptr) {
    RwFree(pNodes[k].pInitData);
  }
  // The pipeline is locked, so its nodes no longer add to use counts; a private copy is therefore
  // normally at 0 and is freed here.
  FreeDefinitionIfUnused(pNodes[k].pNodeDef);
  const RwUInt32 uCount = pPipeline->uNumNodes;
  // Copying a whole record also copies the next slot's array pointers. The slot's own two pointers
  // are saved first and put back afterwards, with the array contents copied separately, so node i
  // still uses array i.
  for (RwUInt32 i = k; i + 1 < uCount; ++i) {
    RwInt32* piOutputs = pNodes[i].piOutputs;
    RxPipelineNodeTopSortData* pSort = pNodes[i].pTopSortData;
    pNodes[i] = pNodes[i + 1];
    std::memcpy(piOutputs, pNodes[i + 1].piOutputs, rxNODEMAXOUTPUTS * sizeof(RwInt32));
    *pSort = *pNodes[i + 1].pTopSortData;
    pNodes[i].piOutputs = piOutputs;
    pNodes[i].pTopSortData = pSort;
  }
  std::memset(&pNodes[uCount - 1], 0, sizeof(RxPipelineNode));
  pPipeline->uNumNodes = uCount - 1;
  const RwInt32 iDeleted = static_cast<RwInt32>(k);
  // With nodes 0 to 3 and node 1 deleted, a link to 1 becomes -1, a link to 2 becomes 1 and a link
  // to 3 becomes 2. Links to node 0 stay. A node pointer held by a caller for a later slot now
  // refers to a different node or to none.
  for (RwUInt32 i = 0; i < pPipeline->uNumNodes; ++i) {
    for (RwUInt32 j = 0; j < pNodes[i].uNumOutputs; ++j) {
      RwInt32& iOut = pNodes[i].piOutputs[j];
      if (iOut == iDeleted) {
        iOut = -1;
      } else if (iOut > iDeleted) {
        --iOut;
      }
    }
  }
}

// Lowers the definition's count of nodes in unlocked pipelines; the last one calls nodeTerm.
void ReleaseDefinitionUse(RxNodeDefinition* pDef) {
  if (pDef != nullptr && --pDef->iUseCount == 0 && pDef->sNodeMethods.pfnNodeTerm != nullptr) {
    pDef->sNodeMethods.pfnNodeTerm(pDef);
  }
}

// The output entry lies in the outputs of one of the pipeline's nodes.
bool IsOutputOf(const RxPipeline* pPipeline, const RwInt32* piOutput) {
  for (RwUInt32 i = 0; i < pPipeline->uNumNodes; ++i) {
    const RxPipelineNode& sNode = pPipeline->pNodes[i];
    // The bound is the node's real output count, not the array size, so an unused entry at the end
    // of an array is rejected.
    if (piOutput >= sNode.piOutputs && piOutput < sNode.piOutputs + sNode.uNumOutputs) {
      return true;
    }
  }
  return false;
}

// Works for any alignment above zero: 5 rounded to 4 gives (5 + 3) / 4 * 4 = 8, and 8 stays 8.
RwUInt32 RoundUp(RwUInt32 uSize, RwUInt32 uAlign) { return (uSize + uAlign - 1) / uAlign * uAlign; }

RwUInt32 TextBytes(const RwChar* pszText) {
  // The terminator is counted before rounding: three characters take 4 bytes and four take 8.
  // CopyText advances by the same amount, so sizing and copying agree.
  return pszText ? RoundUp(static_cast<RwUInt32>(std::strlen(pszText)) + 1, 4) : 0;
}

// Copies a text into the block at *ppCursor (NULL stays NULL).
const RwChar* CopyText(const RwChar* pszText, RwUInt8** ppCursor) {
  if (pszText == nullptr) {
    return nullptr;
  }
  RwChar* pszCopy = reinterpret_cast<RwChar*>(*ppCursor);
  std::memcpy(pszCopy, pszText, std::strlen(pszText) + 1);
  *ppCursor += TextBytes(pszText);
  return pszCopy;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Shared with the module's other files

RxPipelineGlobals* RxPipelineModuleBlock(void) {
  // Depends on the offset and not on the open flag, because the open itself needs the block before
  // it sets that flag.
  if (s_iModuleOffset < 0 || RwEngineInstance == nullptr) {
    return nullptr;
  }
  return static_cast<RxPipelineGlobals*>(RwEngineGetModuleBlock(s_iModuleOffset));
}

RwInt32 RxPipelineNodeIndex(const RxPipeline* pPipeline, const RxPipelineNode* pNode) {
  if (pPipeline == nullptr || pNode == nullptr || pPipeline->pNodes == nullptr) {
    return -1;
  }
  // Only addresses are compared and the node is not read, so a pointer from another pipeline is
  // rejected without being followed.
  for (RwUInt32 i = 0; i < pPipeline->uNumNodes; ++i) {
    if (&pPipeline->pNodes[i] == pNode) {
      return static_cast<RwInt32>(i);
    }
  }
  return -1;
}

RwInt32 RxNodeDefinitionFindCluster(const RxNodeDefinition* pDef, const RxClusterDefinition* pClusterDef) {
  for (RwUInt32 i = 0; i < pDef->uNumClustersOfInterest; ++i) {
    // Clusters match by the address of their definition, not by name.
    if (pDef->pasClustersOfInterest[i].pClusterDef == pClusterDef) {
      return static_cast<RwInt32>(i);
    }
  }
  return -1;
}

// ---------------------------------------------------------------------------------------
// Module

RwBool RxPipelineModuleAttach(void) { return TRUE; }

void* RxPipelineModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 /*iSize*/) {
  // A second open fails and leaves the running module untouched.
  if (s_bModuleOpen) {
    return nullptr;
  }
  s_iModuleOffset = iOffset;
  s_pGlobalHeap = RxHeapCreate(kGlobalHeapBytes);
  if (s_pGlobalHeap == nullptr) {
    return nullptr;
  }
  RxPipelineGlobals* pGlobals = RxPipelineModuleBlock();
  pGlobals->pPipelineFreeList = RwFreeListCreateAndPreallocateSpace(sizeof(RxPipeline), s_iFreeListBlockSize, 4,
                                                                    s_iFreeListPrealloc, nullptr);
  if (pGlobals->pPipelineFreeList == nullptr) {
    // The heap was created first, so it has to be given back when the free list cannot be made.
    RxHeapDestroy(s_pGlobalHeap);
    s_pGlobalHeap = nullptr;
    return nullptr;
  }
  pGlobals->uMaxNodesPerPipeline = rxPIPELINEMAXNODES;
  RxRenderStateVectorSetDefault(&pGlobals->sDefaultRenderStateVector);
  pGlobals->aiCleared[0] = 0;
  pGlobals->aiCleared[1] = 0;
  // Set last, so RxPipelineGetGlobals returns NULL until the globals are filled in.
  s_bModuleOpen = TRUE;
  return pInstance;
}

void* RxPipelineModuleClose(void* pInstance, RwInt32 /*iOffset*/, RwInt32 /*iSize*/) {
  if (s_bModuleOpen) {
    RxPipelineGlobals* pGlobals = RxPipelineModuleBlock();
    // The free list holds the pipeline records themselves, so pipelines should be destroyed before
    // the module closes.
    RwFreeListDestroy(pGlobals->pPipelineFreeList);
    pGlobals->pPipelineFreeList = nullptr;
    RxHeapDestroy(s_pGlobalHeap);
    s_pGlobalHeap = nullptr;
    s_bModuleOpen = FALSE;
    // The offset is dropped only at the end, since the block is looked up through it above. A
    // further close then does nothing.
    s_iModuleOffset = -1;
  }
  return pInstance;
}

RwBool RxPipelineSetFreeListParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc) {
  s_iFreeListBlockSize = iBlockSize;
  s_iFreeListPrealloc = iNumBlocksToPrealloc;
  return TRUE;
}

// Stricter than RxPipelineModuleBlock: it gives NULL until the open has fully succeeded.
RxPipelineGlobals* RxPipelineGetGlobals(void) { return s_bModuleOpen ? RxPipelineModuleBlock() : nullptr; }

void RxPipelineInitForCamera(RwCamera* /*pCamera*/) {}

RxHeap* RxHeapGetGlobalHeap(void) { return s_pGlobalHeap; }

// ---------------------------------------------------------------------------------------
// Pipelines

RxPipeline* RxPipelineCreate(void) {
  RxPipelineGlobals* pGlobals = RxPipelineGetGlobals();
  // A closed module and an exhausted allocator both end in the same out-of-memory error.
  RxPipeline* pPipeline = pGlobals ? static_cast<RxPipeline*>(RwFreeListAlloc(pGlobals->pPipelineFreeList)) : nullptr;
  if (pPipeline == nullptr) {
    RxRaiseNoMemory(sizeof(RxPipeline));
    return nullptr;
  }
  // All zero is a valid empty pipeline: unlocked, without nodes and without a node block.
  std::memset(pPipeline, 0, sizeof(RxPipeline));
  return pPipeline;
}

RwBool RxPipelineDestroy(RxPipeline* pPipeline) {
  if (pPipeline == nullptr) {
    return FALSE;
  }
  if (pPipeline->iLocked) {
    // Locking already called the nodes' term methods and released their definitions, so only the
    // records, init data and private definitions remain. Taking the last node each time means no
    // other node has to move.
    while (pPipeline->uNumNodes > 0) {
      DeleteLockedNode(pPipeline, pPipeline->uNumNodes - 1);
    }
  } else {
    // The order matters for each node. Its own term method runs while its data still exists, then
    // the definition's use count drops, which may call the definition's term, and only then may a
    // private definition be freed.
    for (RwUInt32 i = pPipeline->uNumNodes; i-- > 0;) {
      RxPipelineNode* pNode = &pPipeline->pNodes[i];
      RxNodeDefinition* pDef = pNode->pNodeDef;
      if (pDef != nullptr) {
        if (pDef->sNodeMethods.pfnPipelineNodeTerm != nullptr) {
          pDef->sNodeMethods.pfnPipelineNodeTerm(pNode);
        }
        ReleaseDefinitionUse(pDef);
        FreeDefinitionIfUnused(pDef);
      }
      if (pNode->pInitData != nullptr) {
        RwFree(pNode->pInitData);
      }
      std::memset(pNode, 0, sizeof(RxPipelineNode));
      --pPipeline->uNumNodes;
    }
  }
  if (pPipeline->pNodeBlock != nullptr) {
    RwFree(pPipeline->pNodeBlock);
  }
  RxPipelineGlobals* pGlobals = RxPipelineGetGlobals();
  // If the module is already closed the free list is gone, so the record is not handed back to it.
  if (pGlobals != nullptr) {
    RwFreeListFree(pGlobals->pPipelineFreeList, pPipeline);
  }
  return TRUE;
}

RxPipeline* RxPipelineLock(RxPipeline* pPipeline) {
  if (pPipeline == nullptr) {
    RxRaise(E_RW_NULLP);
    return nullptr;
  }
  if (pPipeline->iLocked) {
    return pPipeline;
  }
  void* pOldBlock = pPipeline->pNodeBlock;
  RxPipelineNode* pOldNodes = pPipeline->pNodes;
  const size_t uBytes = RxEditBlockSize();
  // Nothing has been changed yet, so a failed allocation leaves the pipeline unlocked and usable
  // as before.
  void* pBlock = RwMalloc(uBytes);
  if (pBlock == nullptr) {
    RxRaiseNoMemory(uBytes);
    return nullptr;
  }
  std::memset(pBlock, 0, uBytes);
  RxPipelineNode* pNodes = static_cast<RxPipelineNode*>(pBlock);
  for (RwUInt32 i = 0; i < kRxEditSlots; ++i) {
    RwInt32* piOutputs = RxEditOutputs(pBlock, i);
    for (RwUInt32 j = 0; j < rxNODEMAXOUTPUTS; ++j) {
      piOutputs[j] = -1;
    }
  }
  for (RwUInt32 i = 0; i < pPipeline->uNumNodes; ++i) {
    // The record copy brings along pointers into the old block. The outputs and sort data are
    // redirected to this slot's own areas, and the init data pointer is kept, because that is a
    // separate allocation.
    pNodes[i] = pOldNodes[i];
    pNodes[i].piOutputs = RxEditOutputs(pBlock, i);
    if (pOldNodes[i].piOutputs != nullptr) {
      std::memcpy(pNodes[i].piOutputs, pOldNodes[i].piOutputs, pOldNodes[i].uNumOutputs * sizeof(RwInt32));
    }
    pNodes[i].pTopSortData = RxEditSortData(pBlock, i);
  }
  // The pipeline switches to the new block before the term methods run, so they receive the new
  // node records. Node and output pointers taken before the lock are no longer valid.
  pPipeline->pNodes = pNodes;
  pPipeline->pNodeBlock = pBlock;
  pPipeline->uNodeBlockSize = static_cast<RwUInt32>(uBytes);
  pPipeline->iLocked = TRUE;

  // The terms still see the private data in the old block, which goes only afterwards.
  for (RwUInt32 i = 0; i < pPipeline->uNumNodes; ++i) {
    RxPipelineNode* pNode = &pNodes[i];
    RxNodeDefinition* pDef = pNode->pNodeDef;
    if (pDef != nullptr) {
      if (pDef->sNodeMethods.pfnPipelineNodeTerm != nullptr) {
        pDef->sNodeMethods.pfnPipelineNodeTerm(pNode);
      }
      ReleaseDefinitionUse(pDef);
    }
    // These pointers could still lead into the old block, so they are cleared before it is freed
    // below. The packet and the input requirements are cleared for the same reason.
    pNode->ppSlotClusterRefs = nullptr;
    pNode->puSlotsContinue = nullptr;
    pNode->pPrivateData = nullptr;
    pNode->piInputToClusterSlot = nullptr;
  }
  pPipeline->pPacket = nullptr;
  pPipeline->uPacketNumClusterSlots = 0;
  pPipeline->uNumInputRequirements = 0;
  pPipeline->pInputRequirements = nullptr;
  if (pOldBlock != nullptr) {
    RwFree(pOldBlock);
  }
  return pPipeline;
}

RxPipeline* RxPipelineClone(RxPipeline* pPipeline) {
  // The source must be unlocked. Its definitions are then counted as in use, which keeps the
  // cloning below from freeing a private one that the source still owns.
  if (pPipeline == nullptr || pPipeline->iLocked) {
    return nullptr;
  }
  RxPipeline* pCopy = RxPipelineCreate();
  if (pCopy == nullptr) {
    return nullptr;
  }
  pCopy->uPluginId = pPipeline->uPluginId;
  pCopy->uPluginData = pPipeline->uPluginData;
  // An empty source needs no node block, so its copy is returned without being locked or unlocked.
  if (pPipeline->uNumNodes == 0) {
    return pCopy;
  }
  if (RxPipelineLock(pCopy) == nullptr) {
    RxPipelineDestroy(pCopy);
    return nullptr;
  }
  for (RwUInt32 i = 0; i < pPipeline->uNumNodes; ++i) {
    const RxPipelineNode& sSource = pPipeline->pNodes[i];
    const RwInt32 iIndex = AddNode(pCopy, sSource.pNodeDef);
    if (iIndex < 0) {
      RxPipelineDestroy(pCopy);
      return nullptr;
    }
    RxPipelineNode* pNode = &pCopy->pNodes[iIndex];
    // Nodes are added in source order to an empty pipeline, so the indices match and the links can
    // be copied unchanged, even those to nodes not added yet.
    std::memcpy(pNode->piOutputs, sSource.piOutputs, sSource.uNumOutputs * sizeof(RwInt32));
    // A private definition belongs to one node: the copy gets its own, so that neither
    // pipeline frees the other's while it is locked.
    if (sSource.pNodeDef->iEditable && RxPipelineNodeCloneDefinition(pNode, nullptr) == nullptr) {
      RxPipelineDestroy(pCopy);
      return nullptr;
    }
    // Init data of size 0 still yields a non-NULL pointer from the create call, so NULL here means
    // a real failure.
    if (sSource.pInitData != nullptr && RxPipelineNodeCreateInitData(pNode, sSource.uInitDataSize) == nullptr) {
      RxPipelineDestroy(pCopy);
      return nullptr;
    }
    if (sSource.pInitData != nullptr) {
      std::memcpy(pNode->pInitData, sSource.pInitData, sSource.uInitDataSize);
    }
  }
  if (RxLockedPipeUnlock(pCopy) == nullptr) {
    RxPipelineDestroy(pCopy);
    return nullptr;
  }
  return pCopy;
}

RxPipelineNode* RxPipelineFindNodeByName(RxPipeline* pPipeline, const RwChar* pszName, RxPipelineNode* pStart,
                                         RwInt32* piCount) {
  if (piCount != nullptr) {
    *piCount = -1;
  }
  if (pPipeline == nullptr || pszName == nullptr || pPipeline->uNumNodes == 0) {
    return nullptr;
  }
  RwUInt32 uFirst = 0;
  if (pStart != nullptr) {
    const RwInt32 iStart = RxPipelineNodeIndex(pPipeline, pStart);
    if (iStart < 0) {
      return nullptr;
    }
    // The search begins after the start node, so passing each result back as the next start walks
    // through every node of that name.
    uFirst = static_cast<RwUInt32>(iStart) + 1;
  }
  for (RwUInt32 i = uFirst; i < pPipeline->uNumNodes; ++i) {
    const RxNodeDefinition* pDef = pPipeline->pNodes[i].pNodeDef;
    if (pDef != nullptr && pDef->pszName != nullptr && StrCmp(pDef->pszName, pszName) == 0) {
      // Counts the nodes from the match to the end, including the match: a hit at index 3 of 5
      // nodes gives 2. When nothing is found the count stays -1.
      if (piCount != nullptr) {
        *piCount = static_cast<RwInt32>(pPipeline->uNumNodes - i);
      }
      return &pPipeline->pNodes[i];
    }
  }
  return nullptr;
}

RxPipelineNode* RxPipelineFindNodeByIndex(RxPipeline* pPipeline, RwUInt32 uIndex) {
  if (pPipeline == nullptr || uIndex >= pPipeline->uNumNodes) {
    return nullptr;
  }
  return &pPipeline->pNodes[uIndex];
}

// ---------------------------------------------------------------------------------------
// Locked editing

RxPipeline* RxLockedPipeAddFragment(RxPipeline* pPipeline, RwUInt32* puFirstIndex, RxNodeDefinition* pDef, ...) {
  if (pPipeline == nullptr) {
    RxRaise(E_RW_NULLP);
    return nullptr;
  }
  if (!pPipeline->iLocked) {
    RxRaise(E_RX_UNLOCKEDPIPE);
    return nullptr;
  }
  RxNodeDefinition* apDefs[rxPIPELINEMAXNODES + 1];
  RwUInt32 uCount = 0;
  va_list args;
  va_start(args, pDef);
  // The argument list must end with a null pointer. Counting goes on past the array's capacity
  // without storing, so the limit check below sees the true number.
  for (RxNodeDefinition* pNext = pDef; pNext != nullptr; pNext = va_arg(args, RxNodeDefinition*)) {
    if (uCount <= rxPIPELINEMAXNODES) {
      apDefs[uCount] = pNext;
    }
    ++uCount;
  }
  va_end(args);
  // An empty fragment returns NULL without raising an error.
  if (uCount == 0) {
    return nullptr;
  }
  // Checked for the whole fragment up front, so a list that is too long adds no nodes at all.
  if (pPipeline->uNumNodes + uCount > MaxNodes()) {
    RxRaise(E_RX_TOOMANYNODES);
    return nullptr;
  }
  const RwUInt32 uFirst = pPipeline->uNumNodes;
  bool bFailed = false;
  for (RwUInt32 i = 0; i < uCount && !bFailed; ++i) {
    const RwInt32 iIndex = AddNode(pPipeline, apDefs[i]);
    if (iIndex < 0) {
      bFailed = true;
    } else if (i > 0) {
      RxPipelineNode* pPrevious = &pPipeline->pNodes[iIndex - 1];
      // Each new node is reached from output 0 of the one before it, so every definition except
      // the last needs at least one output. The first new node is not linked to nodes already in
      // the pipeline.
      if (pPrevious->uNumOutputs == 0 ||
          RxLockedPipeAddPath(pPipeline, &pPrevious->piOutputs[0], &pPipeline->pNodes[iIndex]) == nullptr) {
        bFailed = true;
      }
    }
  }
  if (bFailed) {
    // Removing from the end restores the earlier node count without moving any older node, so a
    // failed call adds nothing.
    while (pPipeline->uNumNodes > uFirst) {
      DeleteLockedNode(pPipeline, pPipeline->uNumNodes - 1);
    }
    return nullptr;
  }
  if (puFirstIndex != nullptr) {
    *puFirstIndex = uFirst;
  }
  return pPipeline;
}

RxPipeline* RxLockedPipeReplaceNode(RxPipeline* pPipeline, RxPipelineNode* pNode, RxNodeDefinition* pDef) {
  if (pPipeline == nullptr || !pPipeline->iLocked || pDef == nullptr) {
    return nullptr;
  }
  const RwInt32 iOld = RxPipelineNodeIndex(pPipeline, pNode);
  if (iOld < 0) {
    return nullptr;
  }
  // The new node exists beside the old one for a moment, so a pipeline already at its node limit
  // cannot have a node replaced.
  const RwInt32 iNew = AddNode(pPipeline, pDef);
  if (iNew < 0) {
    return nullptr;
  }
  RxPipelineNode* pOld = &pPipeline->pNodes[iOld];
  RxPipelineNode* pNew = &pPipeline->pNodes[iNew];
  // Links carry over by position, up to the smaller output count. Further outputs of the new node
  // stay at -1, and the old node's init data is not carried over.
  for (RwUInt32 j = 0; j < pNew->uNumOutputs && j < pOld->uNumOutputs; ++j) {
    pNew->piOutputs[j] = pOld->piOutputs[j];
  }
  // This must come before the deletion, which would set links to the old node to -1. With 4 nodes
  // and node 1 replaced, the new node is 4; links to 1 become 4, then deleting node 1 lowers them
  // to 3. The replacement ends up last in node order.
  for (RwUInt32 i = 0; i < pPipeline->uNumNodes; ++i) {
    RxPipelineNode& sNode = pPipeline->pNodes[i];
    for (RwUInt32 j = 0; j < sNode.uNumOutputs; ++j) {
      if (sNode.piOutputs[j] == iOld) {
        sNode.piOutputs[j] = iNew;
      }
    }
  }
  DeleteLockedNode(pPipeline, static_cast<RwUInt32>(iOld));
  return pPipeline;
}

RxPipeline* RxLockedPipeDeleteNode(RxPipeline* pPipeline, RxPipelineNode* pNode) {
  if (pPipeline == nullptr || !pPipeline->iLocked) {
    return nullptr;
  }
  const RwInt32 iIndex = RxPipelineNodeIndex(pPipeline, pNode);
  if (iIndex < 0) {
    return nullptr;
  }
  // Links that led to this node become -1; its predecessors are not joined to its successors.
  DeleteLockedNode(pPipeline, static_cast<RwUInt32>(iIndex));
  return pPipeline;
}

RxPipeline* RxLockedPipeAddPath(RxPipeline* pPipeline, RwInt32* piOutput, RxPipelineNode* pNode) {
  if (pPipeline == nullptr || !pPipeline->iLocked || piOutput == nullptr) {
    return nullptr;
  }
  const RwInt32 iIndex = RxPipelineNodeIndex(pPipeline, pNode);
  // An output that already leads somewhere is refused, so RxLockedPipeDeletePath must free it
  // before it can be linked elsewhere.
  if (iIndex < 0 || !IsOutputOf(pPipeline, piOutput) || *piOutput != -1) {
    return nullptr;
  }
  *piOutput = iIndex;
  return pPipeline;
}

RxPipeline* RxLockedPipeDeletePath(RxPipeline* pPipeline, RwInt32* piOutput, RxPipelineNode* pNode) {
  if (pPipeline == nullptr || !pPipeline->iLocked || piOutput == nullptr) {
    return nullptr;
  }
  const RwInt32 iIndex = RxPipelineNodeIndex(pPipeline, pNode);
  // The output must lead to exactly this node; otherwise nothing changes and NULL is returned.
  if (iIndex < 0 || !IsOutputOf(pPipeline, piOutput) || *piOutput != iIndex) {
    return nullptr;
  }
  *piOutput = -1;
  return pPipeline;
}

RxPipeline* RxLockedPipeSetEntryPoint(RxPipeline* pPipeline, RxPipelineNode* pNode) {
  if (pPipeline == nullptr || !pPipeline->iLocked) {
    return nullptr;
  }
  const RwInt32 iIndex = RxPipelineNodeIndex(pPipeline, pNode);
  if (iIndex < 0) {
    return nullptr;
  }
  pPipeline->uEntryPoint = static_cast<RwUInt32>(iIndex);
  return pPipeline;
}

RxPipelineNode* RxLockedPipeGetEntryPoint(RxPipeline* pPipeline) {
  // The range check also covers an empty pipeline, where an entry point of 0 names no node.
  if (pPipeline == nullptr || !pPipeline->iLocked || pPipeline->uEntryPoint >= pPipeline->uNumNodes) {
    return nullptr;
  }
  return &pPipeline->pNodes[pPipeline->uEntryPoint];
}

RxPipeline* RxPipelineNodeRequestCluster(RxPipeline* pPipeline, RxPipelineNode* pNode,
                                         RxClusterDefinition* pClusterDef) {
  if (pPipeline == nullptr || !pPipeline->iLocked || pClusterDef == nullptr ||
      RxPipelineNodeIndex(pPipeline, pNode) < 0 || pNode->pNodeDef == nullptr) {
    return nullptr;
  }
  // Cloning keeps a shared definition unchanged for its other users. It gives NULL when the
  // cluster is already listed, so requesting the same cluster twice fails.
  RxNodeDefinition* pCopy = RxPipelineNodeCloneDefinition(pNode, pClusterDef);
  if (pCopy == nullptr) {
    return nullptr;
  }
  // The clone puts the new cluster last and marks it as not wanted; this raises it to optional.
  pCopy->piInputRequirements[pCopy->uNumClustersOfInterest - 1] = rxCLREQ_OPTIONAL;
  return pPipeline;
}

RxPipeline* RxPipelineNodeReplaceCluster(RxPipeline* pPipeline, RxPipelineNode* pNode,
                                         RxClusterDefinition* pOldDef, RxClusterDefinition* pNewDef) {
  if (pPipeline == nullptr || !pPipeline->iLocked || RxPipelineNodeIndex(pPipeline, pNode) < 0 ||
      pNode->pNodeDef == nullptr) {
    return nullptr;
  }
  const RwInt32 iCluster = RxNodeDefinitionFindCluster(pNode->pNodeDef, pOldDef);
  if (iCluster < 0) {
    return nullptr;
  }
  // The index was found in the old definition and stays valid because the clone keeps the cluster
  // order. The search comes first so that a failed lookup makes no copy.
  RxNodeDefinition* pCopy = RxPipelineNodeCloneDefinition(pNode, nullptr);
  if (pCopy == nullptr) {
    return nullptr;
  }
  pCopy->pasClustersOfInterest[iCluster].pClusterDef = pNewDef;
  return pPipeline;
}

// ---------------------------------------------------------------------------------------
// Node utilities

RwInt32* RxPipelineNodeFindOutputByName(RxPipelineNode* pNode, const RwChar* pszName) {
  if (pNode == nullptr || pNode->pNodeDef == nullptr || pszName == nullptr) {
    return nullptr;
  }
  const RxNodeDefinition* pDef = pNode->pNodeDef;
  // Both counts limit the loop because the name comes from the definition and the link from the
  // node. The result is the address of the link entry, the form that the path calls take.
  for (RwUInt32 i = 0; i < pNode->uNumOutputs && i < pDef->uNumOutputs; ++i) {
    const RwChar* pszOutput = pDef->pasOutputs[i].pszName;
    if (pszOutput != nullptr && StrCmp(pszOutput, pszName) == 0) {
      return &pNode->piOutputs[i];
    }
  }
  return nullptr;
}

RwInt32* RxPipelineNodeFindOutputByIndex(RxPipelineNode* pNode, RwUInt32 uIndex) {
  if (pNode == nullptr || pNode->pNodeDef == nullptr || uIndex >= pNode->uNumOutputs) {
    return nullptr;
  }
  return &pNode->piOutputs[uIndex];
}

RxNodeDefinition* RxPipelineNodeCloneDefinition(RxPipelineNode* pNode, RxClusterDefinition* pClusterDef) {
  if (pNode == nullptr || pNode->pNodeDef == nullptr) {
    return nullptr;
  }
  const RxNodeDefinition* pSource = pNode->pNodeDef;
  if (pClusterDef != nullptr && RxNodeDefinitionFindCluster(pSource, pClusterDef) >= 0) {
    return nullptr;
  }
  // Everything goes into one block, so the total is worked out first and must match the cursor
  // steps below exactly.
  const RwUInt32 uClusters = pSource->uNumClustersOfInterest + (pClusterDef ? 1 : 0);
  const RwUInt32 uOutputs = pSource->uNumOutputs;
  // Records with pointers first, then the integer arrays, then the texts.
  RwUInt32 uBytes = RoundUp(sizeof(RxNodeDefinition), 8) + uClusters * sizeof(RxClusterOfInterest) +
                    uOutputs * sizeof(RxNodeOutput);
  // One integer per cluster for the input requirements and one per cluster for each output. With 3
  // clusters and 2 outputs that is 3 * (1 + 2) = 9 integers.
  uBytes = RoundUp(uBytes, 8) + uClusters * sizeof(RwInt32) * (1 + uOutputs);
  uBytes += TextBytes(pSource->pszName);
  for (RwUInt32 i = 0; i < uOutputs; ++i) {
    uBytes += TextBytes(pSource->pasOutputs[i].pszName);
  }
  RwUInt8* pBlock = static_cast<RwUInt8*>(RwMalloc(uBytes));
  if (pBlock == nullptr) {
    RxRaiseNoMemory(uBytes);
    return nullptr;
  }
  std::memset(pBlock, 0, uBytes);
  RxNodeDefinition* pCopy = reinterpret_cast<RxNodeDefinition*>(pBlock);
  *pCopy = *pSource;
  // The structure copy above still points at the source's arrays and texts; from here on each
  // pointer is replaced by one into the new block.
  RwUInt8* pCursor = pBlock + RoundUp(sizeof(RxNodeDefinition), 8);
  pCopy->pasClustersOfInterest = reinterpret_cast<RxClusterOfInterest*>(pCursor);
  pCursor += uClusters * sizeof(RxClusterOfInterest);
  pCopy->pasOutputs = reinterpret_cast<RxNodeOutput*>(pCursor);
  pCursor += uOutputs * sizeof(RxNodeOutput);
  // Repeats the rounding used in the size calculation, so the integer arrays start where they were
  // counted.
  pCursor = pBlock + RoundUp(static_cast<RwUInt32>(pCursor - pBlock), 8);
  pCopy->piInputRequirements = reinterpret_cast<RwInt32*>(pCursor);
  pCursor += uClusters * sizeof(RwInt32);
  const RwUInt32 uOld = pSource->uNumClustersOfInterest;
  for (RwUInt32 k = 0; k < uOld; ++k) {
    pCopy->pasClustersOfInterest[k] = pSource->pasClustersOfInterest[k];
    pCopy->piInputRequirements[k] = pSource->piInputRequirements ? pSource->piInputRequirements[k] : 0;
  }
  if (pClusterDef != nullptr) {
    pCopy->pasClustersOfInterest[uOld] = {pClusterDef, 0, 0};
    pCopy->piInputRequirements[uOld] = rxCLREQ_DONTWANT;
  }
  for (RwUInt32 i = 0; i < uOutputs; ++i) {
    const RxNodeOutput& sOut = pSource->pasOutputs[i];
    RxNodeOutput& sCopy = pCopy->pasOutputs[i];
    sCopy.iAllOtherClusters = sOut.iAllOtherClusters;
    sCopy.piValidity = reinterpret_cast<RwInt32*>(pCursor);
    pCursor += uClusters * sizeof(RwInt32);
    for (RwUInt32 k = 0; k < uOld; ++k) {
      // An output without a validity array gets one filled with its value for all other clusters,
      // which writes the same meaning out per cluster.
      sCopy.piValidity[k] = sOut.piValidity ? sOut.piValidity[k] : sOut.iAllOtherClusters;
    }
    if (pClusterDef != nullptr) {
      // Until now the added cluster was one of the unlisted ones, so it takes over the value that
      // applied to those.
      sCopy.piValidity[uOld] = sOut.iAllOtherClusters;
    }
  }
  pCopy->uNumClustersOfInterest = uClusters;
  pCopy->pszName = CopyText(pSource->pszName, &pCursor);
  for (RwUInt32 i = 0; i < uOutputs; ++i) {
    pCopy->pasOutputs[i].pszName = CopyText(pSource->pasOutputs[i].pszName, &pCursor);
  }
  pCopy->iEditable = TRUE;
  pCopy->iUseCount = 0;
  // Freed only after the last text is copied, since the source may be this node's earlier private
  // copy. Pointers into that earlier copy are invalid afterwards.
  FreeDefinitionIfUnused(pNode->pNodeDef);
  pNode->pNodeDef = pCopy;
  return pCopy;
}

void* RxPipelineNodeCreateInitData(RxPipelineNode* pNode, RwUInt32 uSize) {
  if (pNode == nullptr) {
    return nullptr;
  }
  // The old data goes before the new allocation, so a failure leaves the node with no init data
  // rather than the previous contents.
  if (pNode->pInitData != nullptr) {
    RwFree(pNode->pInitData);
    pNode->pInitData = nullptr;
    pNode->uInitDataSize = 0;
  }
  // A size of 0 still allocates one byte, so that success never looks like failure. The recorded
  // size stays 0.
  void* pData = RwMalloc(uSize ? uSize : 1);
  if (pData == nullptr) {
    RxRaiseNoMemory(uSize);
    return nullptr;
  }
  pNode->pInitData = pData;
  pNode->uInitDataSize = uSize;
  return pData;
}

void* RxPipelineNodeGetInitData(RxPipelineNode* pNode) { return pNode ? pNode->pInitData : nullptr; }

RwInt32 RxPipelineNodeSendConfigMsg(RxPipelineNode* pNode, RwUInt32 uMsg, RwUInt32 uIntParam, void* pPtrParam) {
  if (pNode == nullptr) {
    // A missing node gives -1, while a node without a message handler gives 0; other values come
    // from the handler.
    return -1;
  }
  if (pNode->pNodeDef == nullptr || pNode->pNodeDef->sNodeMethods.pfnConfigMsgHandler == nullptr) {
    return 0;
  }
  return static_cast<RwInt32>(pNode->pNodeDef->sNodeMethods.pfnConfigMsgHandler(pNode, uMsg, uIntParam, pPtrParam));
}

RxPipelineNode* RxPipelineNodeForAllConnectedOutputs(RxPipelineNode* pNode, RxPipeline* pPipeline,
                                                     RxPipelineNodeOutputCallBack pfnCallBack, void* pData) {
  if (pfnCallBack == nullptr || RxPipelineNodeIndex(pPipeline, pNode) < 0) {
    return nullptr;
  }
  for (RwUInt32 i = 0; i < pNode->uNumOutputs; ++i) {
    const RwInt32 iNext = pNode->piOutputs[i];
    // Free outputs and indices past the last node are skipped without a call. A callback that
    // returns NULL stops the walk, yet the node is still returned. A node reached through two
    // outputs is visited twice.
    if (iNext >= 0 && static_cast<RwUInt32>(iNext) < pPipeline->uNumNodes &&
        pfnCallBack(pNode, &pPipeline->pNodes[iNext], pData) == nullptr) {
      break;
    }
  }
  return pNode;
}

RxPipeline* RxPipelineInsertNodeBetween(RxPipeline* pPipeline, RxPipelineNode* pBefore, RxPipelineNode* pAfter,
                                        RxNodeDefinition* pDef) {
  if (pPipeline == nullptr || pPipeline->iLocked || pDef == nullptr || (pBefore == nullptr && pAfter == nullptr)) {
    return nullptr;
  }
  RwInt32 iBefore = -1;
  RwInt32 iAfter = -1;
  RwInt32 iLink = -1;  // the output of "before" that leads to "after", or that will lead to the new node
  if (pBefore != nullptr) {
    // Positions are kept as indices because locking moves the nodes, which makes both pointer
    // arguments stale.
    iBefore = RxPipelineNodeIndex(pPipeline, pBefore);
    if (iBefore < 0) {
      return nullptr;
    }
  } else if (pAfter != &pPipeline->pNodes[0]) {
    return nullptr;
  }
  if (pAfter != nullptr) {
    iAfter = RxPipelineNodeIndex(pPipeline, pAfter);
    if (iAfter < 0) {
      return nullptr;
    }
    if (pBefore != nullptr) {
      for (RwUInt32 j = 0; j < pBefore->uNumOutputs && iLink < 0; ++j) {
        if (pBefore->piOutputs[j] == iAfter) {
          iLink = static_cast<RwInt32>(j);
        }
      }
      // The two nodes must already be linked directly; the first output that leads to the second
      // node is the one redirected.
      if (iLink < 0) {
        return nullptr;
      }
    }
  } else {
    // Appending behind a last node: it must not lead anywhere yet, and it needs an output
    // to lead to the new node.
    for (RwUInt32 j = 0; j < pBefore->uNumOutputs; ++j) {
      if (pBefore->piOutputs[j] >= 0) {
        return nullptr;
      }
    }
    if (pBefore->uNumOutputs == 0) {
      return nullptr;
    }
    iLink = 0;
  }

  // The clusters the two neighbours use, so that the new node passes them all on.
  const RwUInt32 uSlots = pPipeline->uPacketNumClusterSlots;
  RxClusterDefinition** apClusters = nullptr;
  RwUInt32 uClusters = 0;
  if (uSlots > 0) {
    // Each of the two neighbours can add at most one entry per slot, so twice the slot count is
    // enough even without duplicates.
    const size_t uBytes = 2 * uSlots * sizeof(RxClusterDefinition*);
    apClusters = static_cast<RxClusterDefinition**>(RwMalloc(uBytes));
    if (apClusters == nullptr) {
      RxRaiseNoMemory(uBytes);
      return nullptr;
    }
    for (RxPipelineNode* pNeighbour : {pBefore, pAfter}) {
      if (pNeighbour == nullptr || pNeighbour->ppSlotClusterRefs == nullptr) {
        continue;
      }
      for (RwUInt32 s = 0; s < uSlots; ++s) {
        RxPipelineCluster* pCluster = pNeighbour->ppSlotClusterRefs[s];
        if (pCluster == nullptr) {
          continue;
        }
        bool bListed = false;
        for (RwUInt32 c = 0; c < uClusters; ++c) {
          bListed = bListed || apClusters[c] == pCluster->pClusterDef;
        }
        if (!bListed) {
          apClusters[uClusters++] = pCluster->pClusterDef;
        }
      }
    }
  }

  RxPipeline* pResult = nullptr;
  RwUInt32 uNew = 0;
  if (RxPipelineLock(pPipeline) == nullptr) {
    if (apClusters != nullptr) {
      RwFree(apClusters);
    }
    return nullptr;
  }
  if (RxLockedPipeAddFragment(pPipeline, &uNew, pDef, nullptr) == nullptr) {
    // Nothing was added: the pipeline runs again as it was.
    if (apClusters != nullptr) {
      RwFree(apClusters);
    }
    RxLockedPipeUnlock(pPipeline);
    return nullptr;
  }
  RxPipelineNode* pNew = &pPipeline->pNodes[uNew];
  for (RwUInt32 c = 0; c < uClusters; ++c) {
    // A NULL result is ignored because it is expected when the new node's definition already lists
    // the cluster. The node pointer stays valid, as only its definition is replaced.
    RxPipelineNodeRequestCluster(pPipeline, pNew, apClusters[c]);
  }
  if (iBefore >= 0) {
    // Written directly, because RxLockedPipeAddPath refuses an output that is already linked, as
    // this one is when inserting between two nodes.
    pPipeline->pNodes[iBefore].piOutputs[iLink] = static_cast<RwInt32>(uNew);
  } else {
    pPipeline->uEntryPoint = uNew;
  }
  if (iAfter >= 0 && pNew->uNumOutputs > 0) {
    // Only output 0 continues to the following node. A definition without outputs ends the path
    // here.
    pNew->piOutputs[0] = iAfter;
  }
  pResult = RxLockedPipeUnlock(pPipeline);
  if (apClusters != nullptr) {
    RwFree(apClusters);
  }
  if (pResult == nullptr) {
    // A failed unlock destroys the pipeline itself, so the caller must not use its pointer after
    // that.
    RxPipelineDestroy(pPipeline);
  }
  return pResult;
}
