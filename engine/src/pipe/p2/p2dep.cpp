// Unlocking a pipeline: the nodes are placed so that every node follows all nodes leading to
// it, cluster requirements are chased from the last node back to the entry, clusters that
// must share a packet slot are grouped and given slots, and the final tables are packed into
// a node block of their own. The editing block stays untouched until every node has been
// initialised, so a failure leaves the pipeline locked and editable.

#include <cstring>

#include "engine/src/pipe/p2/p2_local.h"

namespace {

// ReqEntry, ReqList and SlotGroup point at one another: an entry knows its list and its group, and
// a group reaches its entries. A group can therefore span several nodes while each node still
// finds its own entries by definition. All three live in one scratch allocation that
// ResolveAndPack makes and frees.
struct ReqList;
struct SlotGroup;

// One cluster a node needs, passes on or creates.
struct ReqEntry {
  // The definition's address is the cluster's identity here; two definitions with equal contents
  // count as different clusters.
  RxClusterDefinition* pClusterDef;
  RwInt32 iReqType;      // 0 present only, 1 required, 2 optional
  RwInt32 iSupply;       // inputs that can still supply an optional cluster
  // Names the group joined first, which may have been merged since; go through Root to find the
  // current one.
  SlotGroup* pGroup;
  ReqEntry* pNextInGroup;
  ReqList* pList;
  RwUInt32 uOutputMask;  // bit i: the cluster continues through output i
  // Stays -1 until AssignSlots gives the whole group a slot.
  RwInt32 iSlot;
  RwUInt32 uOrigin;      // the node whose requirement this passes on
};

// The clusters of one node, at most one entry per definition. Entries are unordered, because a
// removal moves the last one into the gap.
struct ReqList {
  RwUInt32 uCapacity;
  RwUInt32 uCount;
  // Bit i is set once packet slot i is taken at this node, so one word limits a node to 32 slots.
  RwUInt32 uUsedSlots;
  RwUInt32 uNode;
  ReqEntry* pEntries;
};

// Entries that must share one packet slot. A group merged into another hangs on its root's
// chain and leaves the group list.
struct SlotGroup {
  // Holds the group's own entries; those of merged groups stay on their own lists and are reached
  // through pNextMerged.
  ReqEntry* pFirst;
  // Points to itself while the group is a root.
  SlotGroup* pRoot;
  SlotGroup* pNextMerged;
  // Tail of the merge chain, kept on the root so that two chains can be joined without walking
  // either.
  SlotGroup* pLastMerged;
  bool bInList;
};

// State shared by the passes. Node indices in it mean the positions after OrderNodes, so the nodes
// must not move while it is in use.
struct Unlocker {
  RxPipeline* pPipeline;
  RwUInt32 uNumNodes;
  RwUInt32 uNumClusters;  // distinct cluster definitions of the whole pipeline
  ReqList* pLists;
  SlotGroup* pGroups;     // in creation order; the list runs newest first
  RwUInt32 uNumGroups;
  // Highest assigned slot plus one, set by AssignSlots; the sizes in FinalBytes depend on it.
  RwUInt32 uNumSlots;
};

RxPipelineNode& Node(Unlocker& u, RwUInt32 i) { return u.pPipeline->pNodes[i]; }

// Counts incoming connections, not distinct nodes: two outputs leading to the same node count
// twice. OrderNodes must have run first.
RwUInt32 NumIns(Unlocker& u, RwUInt32 i) { return Node(u, i).pTopSortData->uNumIns; }

// The returned pointer holds until RemoveEntryAt runs on this list, after which the same place may
// hold another cluster.
ReqEntry* FindEntry(ReqList& sList, const RxClusterDefinition* pDef) {
  for (RwUInt32 i = 0; i < sList.uCount; ++i) {
    if (sList.pEntries[i].pClusterDef == pDef) {
      return &sList.pEntries[i];
    }
  }
  return nullptr;
}

// The caller has already checked that the cluster is not in the list. A new entry has no group, no
// slot and no continuing output; a full list raises an error and gives null.
ReqEntry* AddEntry(ReqList& sList, RxClusterDefinition* pDef, RwInt32 iReqType, RwUInt32 uSupply, RwUInt32 uOrigin) {
  if (sList.uCount >= sList.uCapacity) {
    RxRaise(E_RX_DEP_OUTOFMEMORY);
    return nullptr;
  }
  ReqEntry* pEntry = &sList.pEntries[sList.uCount++];
  *pEntry = {pDef, iReqType, static_cast<RwInt32>(uSupply), nullptr, nullptr, &sList, 0, -1, uOrigin};
  return pEntry;
}

// Fills the gap with the last entry. A loop that removes at its current index must look at that
// index again, and no group may link the entries yet, since links go by address.
void RemoveEntryAt(ReqList& sList, ReqEntry* pEntry) {
  *pEntry = sList.pEntries[--sList.uCount];
}

// What the node's output does to the cluster.
RwInt32 Validity(const RxPipelineNode& sNode, RwUInt32 uOutput, const RxClusterDefinition* pDef) {
  const RxNodeDefinition* pNodeDef = sNode.pNodeDef;
  const RxNodeOutput& sOutput = pNodeDef->pasOutputs[uOutput];
  const RwInt32 iCluster = RxNodeDefinitionFindCluster(pNodeDef, pDef);
  // The per-cluster table applies just to clusters the node lists as of interest; other clusters,
  // or an output without a table, get the output's general rule.
  if (iCluster >= 0 && sOutput.piValidity != nullptr) {
    return sOutput.piValidity[iCluster];
  }
  return sOutput.iAllOtherClusters;
}

// Gives -1 for an output that is negative or beyond the node count, so callers test for a negative
// value alone.
RwInt32 ConnectedOutput(Unlocker& u, RwUInt32 uNode, RwUInt32 uOutput) {
  const RwInt32 iNext = Node(u, uNode).piOutputs[uOutput];
  return (iNext >= 0 && static_cast<RwUInt32>(iNext) < u.uNumNodes) ? iNext : -1;
}

// ---------------------------------------------------------------------------------------
// Ordering

void SwapSlots(RxPipeline* pPipeline, RwUInt32 a, RwUInt32 b) {
  if (a == b) {
    return;
  }
  // The output arrays and sort records belong to the positions, not to the nodes. Their contents
  // are exchanged here, and the pointers that travel with the node structs are put back
  // afterwards. Each output array must have room for rxNODEMAXOUTPUTS entries, as that many are
  // copied whatever the node uses.
  RxPipelineNode* pNodes = pPipeline->pNodes;
  RwInt32 aiOutputs[rxNODEMAXOUTPUTS];
  RwInt32* piA = pNodes[a].piOutputs;
  RwInt32* piB = pNodes[b].piOutputs;
  std::memcpy(aiOutputs, piA, sizeof aiOutputs);
  std::memcpy(piA, piB, sizeof aiOutputs);
  std::memcpy(piB, aiOutputs, sizeof aiOutputs);
  RxPipelineNodeTopSortData* pSortA = pNodes[a].pTopSortData;
  RxPipelineNodeTopSortData* pSortB = pNodes[b].pTopSortData;
  const RxPipelineNodeTopSortData sSort = *pSortA;
  *pSortA = *pSortB;
  *pSortB = sSort;
  const RxPipelineNode sNode = pNodes[a];
  pNodes[a] = pNodes[b];
  pNodes[b] = sNode;
  // The struct copies carried the other position's pointers along; restoring them pairs each node
  // with the contents already moved to its new position.
  pNodes[a].piOutputs = piA;
  pNodes[a].pTopSortData = pSortA;
  pNodes[b].piOutputs = piB;
  pNodes[b].pTopSortData = pSortB;
  const RwInt32 iA = static_cast<RwInt32>(a);
  const RwInt32 iB = static_cast<RwInt32>(b);
  // Connections are stored as indices, so those that named either position must follow the node.
  // After swapping 0 and 2, an output that held 2 holds 0 and the reverse. The else keeps a value
  // from being changed twice.
  for (RwUInt32 i = 0; i < pPipeline->uNumNodes; ++i) {
    for (RwUInt32 j = 0; j < pNodes[i].uNumOutputs; ++j) {
      RwInt32& iOut = pNodes[i].piOutputs[j];
      if (iOut == iA) {
        iOut = iB;
      } else if (iOut == iB) {
        iOut = iA;
      }
    }
  }
}

// Places the node at the next free position, then every node it leads to whose inputs have
// all been placed, depth first.
void Place(RxPipeline* pPipeline, RwUInt32 uNode, RwUInt32* puNext) {
  // Positions below *puNext are final. The node displaced from uHere is still unplaced and moves
  // to where uNode was.
  const RwUInt32 uHere = (*puNext)++;
  SwapSlots(pPipeline, uNode, uHere);
  // Deeper calls swap just positions after uHere, so this reference keeps naming the same node.
  // They may renumber its outputs, though, which is why each output is read afresh in the loop.
  RxPipelineNode& sNode = pPipeline->pNodes[uHere];
  for (RwUInt32 j = 0; j < sNode.uNumOutputs; ++j) {
    const RwInt32 iNext = sNode.piOutputs[j];
    if (iNext < 0 || static_cast<RwUInt32>(iNext) >= pPipeline->uNumNodes) {
      continue;
    }
    RxPipelineNodeTopSortData* pSort = pPipeline->pNodes[iNext].pTopSortData;
    // The last incoming connection triggers placement. With A leading to B and C, and B leading to
    // C, C stands at 1 of 2 after B and is placed when A's second output is followed: A, B, C.
    if (++pSort->uNumInsVisited == pSort->uNumIns) {
      Place(pPipeline, static_cast<RwUInt32>(iNext), puNext);
    }
  }
}

// Counts the incoming connections, rejects graphs that cannot be ordered from the entry, then lets
// Place rearrange the node array. On success the entry is at position 0 and every connection leads
// to a higher index, which the later passes rely on.
bool OrderNodes(RxPipeline* pPipeline) {
  const RwUInt32 uCount = pPipeline->uNumNodes;
  RxPipelineNode* pNodes = pPipeline->pNodes;
  // Counts from an earlier attempt must not add to these.
  for (RwUInt32 i = 0; i < uCount; ++i) {
    pNodes[i].pTopSortData->uNumIns = 0;
    pNodes[i].pTopSortData->uNumInsVisited = 0;
  }
  for (RwUInt32 i = 0; i < uCount; ++i) {
    for (RwUInt32 j = 0; j < pNodes[i].uNumOutputs; ++j) {
      const RwInt32 iNext = pNodes[i].piOutputs[j];
      if (iNext >= 0 && static_cast<RwUInt32>(iNext) < uCount) {
        ++pNodes[iNext].pTopSortData->uNumIns;
      }
    }
  }
  // A connection back into the entry would mean that some node has to run before it.
  const RwUInt32 uEntry = pPipeline->uEntryPoint;
  if (pNodes[uEntry].pTopSortData->uNumIns != 0) {
    RxRaise(E_RX_INVALIDENTRYPOINT);
    return false;
  }
  // Another node without inputs could not be reached from the entry, so it is a separate start.
  for (RwUInt32 i = 0; i < uCount; ++i) {
    if (i != uEntry && pNodes[i].pTopSortData->uNumIns == 0) {
      RxRaise(E_RX_FRAGMENTEDPIPELINE);
      return false;
    }
  }
  RwUInt32 uNext = 0;
  Place(pPipeline, uEntry, &uNext);
  // Each node other than the entry has an input by now, so one whose inputs were not all visited
  // lies on a cycle or behind one.
  for (RwUInt32 i = 0; i < uCount; ++i) {
    if (pNodes[i].pTopSortData->uNumInsVisited != pNodes[i].pTopSortData->uNumIns) {
      RxRaise(E_RX_CYCLICPIPELINE);
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Requirements and slots

// An optional cluster loses one of the inputs that could supply it; without any left it is
// not wanted here either, nor downstream where this node passes it on unchanged.
void LoseSupplier(Unlocker& u, RwUInt32 uNode, const RxClusterDefinition* pDef) {
  ReqList& sList = u.pLists[uNode];
  ReqEntry* pEntry = FindEntry(sList, pDef);
  // Recursion ends where the cluster is not listed or another input can still supply it. An entry
  // that started with two inputs survives the first loss and goes at the second.
  if (pEntry == nullptr || --pEntry->iSupply > 0) {
    return;
  }
  // The place may hold a different cluster after this, so the rest works from pDef and not from
  // pEntry.
  RemoveEntryAt(sList, pEntry);
  const RxPipelineNode& sNode = Node(u, uNode);
  for (RwUInt32 j = 0; j < sNode.uNumOutputs; ++j) {
    const RwInt32 iNext = ConnectedOutput(u, uNode, j);
    if (iNext >= 0 && Validity(sNode, j, pDef) == rxCLVALID_NOCHANGE) {
      LoseSupplier(u, static_cast<RwUInt32>(iNext), pDef);
    }
  }
}

// Builds the node's list from the lists of the nodes it leads to, plus its own input requirements.
// Those later lists must already be complete, so the nodes are taken last to first. A cluster that
// an output creates is satisfied there and is not asked for further up.
bool ChaseRequirements(Unlocker& u, RwUInt32 n) {
  RxPipelineNode& sNode = Node(u, n);
  const RxNodeDefinition* pDef = sNode.pNodeDef;
  for (RwUInt32 k = 0; k < pDef->uNumClustersOfInterest; ++k) {
    const RxClusterDefinition* pCluster = pDef->pasClustersOfInterest[k].pClusterDef;
    if (pCluster == nullptr) {
      RxRaise(E_RX_DEP_NULLCLUSTERDEF);
      return false;
    }
    // A cluster listed twice would have two requirement and validity values, with nothing to say
    // which one applies.
    for (RwUInt32 m = 0; m < k; ++m) {
      if (pDef->pasClustersOfInterest[m].pClusterDef == pCluster) {
        RxRaise(E_RX_DEP_DUPLICATECLUSTERDEFS);
        return false;
      }
    }
  }
  ReqList& sList = u.pLists[n];
  for (RwUInt32 i = 0; i < sNode.uNumOutputs; ++i) {
    const RwInt32 iNext = ConnectedOutput(u, n, i);
    if (iNext < 0) {
      continue;
    }
    ReqList& sNext = u.pLists[iNext];
    // The index advances at the bottom of the loop, because a removal below can put an unseen
    // entry at the current place.
    for (RwUInt32 e = 0; e < sNext.uCount;) {
      // Taken by value, since LoseSupplier may overwrite that place in the list.
      ReqEntry sEntry = sNext.pEntries[e];
      const RwInt32 v = Validity(sNode, i, sEntry.pClusterDef);
      if (v == rxCLVALID_NOCHANGE) {
        ReqEntry* pHere = FindEntry(sList, sEntry.pClusterDef);
        if (pHere == nullptr) {
          // Each incoming connection starts out as a possible supplier; LoseSupplier counts them
          // down as earlier nodes turn out to invalidate the cluster.
          if (AddEntry(sList, sEntry.pClusterDef, sEntry.iReqType, NumIns(u, n), sEntry.uOrigin) == nullptr) {
            return false;
          }
        } else if (sEntry.iReqType == rxCLREQ_REQUIRED) {
          // The stronger demand wins: if one branch wants the cluster optionally and another
          // requires it, it is required here.
          pHere->iReqType = rxCLREQ_REQUIRED;
          pHere->uOrigin = sEntry.uOrigin;
        }
      } else if (v == rxCLVALID_INVALID) {
        // The next node cannot run without a cluster that this output destroys, so the pipeline is
        // rejected. An optional one merely loses this connection as a source.
        if (sEntry.iReqType == rxCLREQ_REQUIRED) {
          RxRaise(E_RX_DEP_DEPENDENCIESMISMATCH);
          return false;
        }
        // The graph has no cycles, so the call visits this list once and removes at most one
        // entry; a smaller count means exactly that happened.
        const RwUInt32 uBefore = sNext.uCount;
        LoseSupplier(u, static_cast<RwUInt32>(iNext), sEntry.pClusterDef);
        if (sNext.uCount < uBefore) {
          continue;  // the last entry moved into this place
        }
      }
      ++e;
    }
  }
  for (RwUInt32 k = 0; k < pDef->uNumClustersOfInterest; ++k) {
    // A node without a requirement table asks for nothing itself but still passes on what later
    // nodes want.
    const RwInt32 iReq = pDef->piInputRequirements ? pDef->piInputRequirements[k] : rxCLREQ_DONTWANT;
    if (iReq != rxCLREQ_REQUIRED && iReq != rxCLREQ_OPTIONAL) {
      continue;
    }
    RxClusterDefinition* pCluster = pDef->pasClustersOfInterest[k].pClusterDef;
    ReqEntry* pHere = FindEntry(sList, pCluster);
    if (pHere == nullptr) {
      if (AddEntry(sList, pCluster, iReq, NumIns(u, n), n) == nullptr) {
        return false;
      }
    } else if (iReq == rxCLREQ_REQUIRED) {
      // An optional wish of this node leaves a requirement from further down as it is.
      pHere->iReqType = rxCLREQ_REQUIRED;
    }
  }
  return true;
}

// Adds the clusters a node creates or forces to be present, and records through which outputs each
// one goes on. Nodes are taken first to last, so the next node's list still holds just what the
// chase put there; additions made for its own use do not spread back to this node.
bool MarkContinuations(Unlocker& u, RwUInt32 n) {
  RxPipelineNode& sNode = Node(u, n);
  const RxNodeDefinition* pDef = sNode.pNodeDef;
  ReqList& sList = u.pLists[n];
  for (RwUInt32 k = 0; k < pDef->uNumClustersOfInterest; ++k) {
    const RxClusterOfInterest& sInterest = pDef->pasClustersOfInterest[k];
    // The entry makes the cluster occupy a slot although nobody asked for it; the don't-want type
    // keeps it out of the input requirements.
    if (sInterest.iForcePresent && FindEntry(sList, sInterest.pClusterDef) == nullptr &&
        AddEntry(sList, sInterest.pClusterDef, rxCLREQ_DONTWANT, NumIns(u, n), n) == nullptr) {
      return false;
    }
  }
  for (RwUInt32 i = 0; i < sNode.uNumOutputs; ++i) {
    const RwInt32 iNext = ConnectedOutput(u, n, i);
    if (iNext < 0) {
      continue;
    }
    ReqList& sNext = u.pLists[iNext];
    for (RwUInt32 e = 0; e < sNext.uCount; ++e) {
      RxClusterDefinition* pCluster = sNext.pEntries[e].pClusterDef;
      const RwInt32 v = Validity(sNode, i, pCluster);
      ReqEntry* pHere = FindEntry(sList, pCluster);
      if (v == rxCLVALID_VALID) {
        if (pHere == nullptr) {
          // The cluster begins at this node, so it needs a slot here but is not demanded from
          // earlier nodes.
          pHere = AddEntry(sList, pCluster, rxCLREQ_DONTWANT, NumIns(u, n), n);
          if (pHere == nullptr) {
            return false;
          }
        }
        // One bit per output: a cluster that goes on through outputs 0 and 2 ends with mask 5.
        pHere->uOutputMask |= 1u << i;
      } else if (v == rxCLVALID_NOCHANGE && pHere != nullptr) {
        pHere->uOutputMask |= 1u << i;
      }
    }
  }
  return true;
}

// Follows merges upwards to the group that speaks for the whole chain. Merging links one root
// under another, so the walk cannot loop.
SlotGroup* Root(SlotGroup* pGroup) {
  while (pGroup->pRoot != pGroup) {
    pGroup = pGroup->pRoot;
  }
  return pGroup;
}

// Puts the entry at the front. An entry has a single link, so it may join one group only.
void JoinGroup(SlotGroup* pGroup, ReqEntry* pEntry) {
  pEntry->pGroup = pGroup;
  pEntry->pNextInGroup = pGroup->pFirst;
  pGroup->pFirst = pEntry;
}

// Ties the entries of one cluster together along the connections it survives. Nodes go first to
// last, so an entry without a group here was not continued from any earlier node. A group holds
// just one definition and at most one entry per node.
void FormGroups(Unlocker& u, RwUInt32 n) {
  ReqList& sList = u.pLists[n];
  for (RwUInt32 e = 0; e < sList.uCount; ++e) {
    ReqEntry* pEntry = &sList.pEntries[e];
    if (pEntry->pGroup == nullptr) {
      // Each entry opens at most one group, so as many groups as entries is enough room.
      SlotGroup* pGroup = &u.pGroups[u.uNumGroups++];
      *pGroup = {nullptr, pGroup, nullptr, pGroup, true};
      JoinGroup(pGroup, pEntry);
    }
  }
  const RxPipelineNode& sNode = Node(u, n);
  for (RwUInt32 j = 0; j < sNode.uNumOutputs; ++j) {
    const RwInt32 iNext = ConnectedOutput(u, n, j);
    if (iNext < 0) {
      continue;
    }
    ReqList& sNext = u.pLists[iNext];
    for (RwUInt32 e = 0; e < sNext.uCount; ++e) {
      ReqEntry* q = &sNext.pEntries[e];
      // A don't-want entry at the next node starts there afresh and need not share the slot used
      // here.
      if (q->iReqType != rxCLREQ_REQUIRED && q->iReqType != rxCLREQ_OPTIONAL) {
        continue;
      }
      ReqEntry* r = FindEntry(sList, q->pClusterDef);
      if (r == nullptr || (r->uOutputMask & (1u << j)) == 0) {
        continue;
      }
      // First connection to reach this entry: it takes over the group of the entry that feeds it.
      if (q->pGroup == nullptr) {
        JoinGroup(Root(r->pGroup), q);
        continue;
      }
      // Another input has already given the entry a group, so both must end in one slot. If nodes
      // 1 and 2 each create a cluster that node 3 reads, node 3 joins node 1's group, and node 2's
      // group is then merged into that one.
      SlotGroup* pInto = Root(q->pGroup);
      SlotGroup* pFrom = Root(r->pGroup);
      if (pInto != pFrom) {
        pInto->pLastMerged->pNextMerged = pFrom;
        pInto->pLastMerged = pFrom->pLastMerged;
        pFrom->pRoot = pInto;
        // From here on its entries are visited through the root, so listing it too would assign
        // them twice.
        pFrom->bInList = false;
      }
    }
  }
}

// Groups in list order: newest first, merged groups left out.
template <typename Fn>
void ForEachListedGroup(Unlocker& u, Fn fn) {
  // Testing before the decrement lets the unsigned index stop at zero and copes with no groups at
  // all.
  for (RwUInt32 g = u.uNumGroups; g-- > 0;) {
    if (u.pGroups[g].bInList) {
      fn(&u.pGroups[g]);
    }
  }
}

// Must be given a root: started at a merged group, it would cover just the rest of the chain.
template <typename Fn>
void ForEachEntryOfGroup(SlotGroup* pRoot, Fn fn) {
  for (SlotGroup* pGroup = pRoot; pGroup != nullptr; pGroup = pGroup->pNextMerged) {
    for (ReqEntry* pEntry = pGroup->pFirst; pEntry != nullptr; pEntry = pEntry->pNextInGroup) {
      fn(pEntry);
    }
  }
}

// Gives each group the lowest slot free at all of its nodes. Groups whose nodes do not overlap can
// get the same slot, so the packet may need fewer slots than there are groups.
bool AssignSlots(Unlocker& u) {
  bool bOk = true;
  RwInt32 iHighest = -1;
  ForEachListedGroup(u, [&](SlotGroup* pGroup) {
    RwUInt32 uTaken = 0;
    ForEachEntryOfGroup(pGroup, [&](ReqEntry* pEntry) { uTaken |= pEntry->pList->uUsedSlots; });
    // All 32 slots are in use somewhere along the group. The return leaves just the lambda; the
    // remaining groups are still visited and the error is raised once afterwards.
    if (uTaken == 0xFFFFFFFFu) {
      bOk = false;
      return;
    }
    RwInt32 iSlot = 0;
    // Stops at the lowest clear bit, which the check above ensures exists: with slots 0, 1 and 3
    // taken (mask 11) it gives 2.
    while (uTaken & (1u << iSlot)) {
      ++iSlot;
    }
    // Marking the slot at every node of the group keeps later groups that share a node away from
    // it.
    ForEachEntryOfGroup(pGroup, [&](ReqEntry* pEntry) {
      pEntry->iSlot = iSlot;
      pEntry->pList->uUsedSlots |= 1u << iSlot;
    });
    iHighest = iSlot > iHighest ? iSlot : iHighest;
  });
  if (!bOk) {
    RxRaise(E_RX_DEP_OUTOFMEMORY);
    return false;
  }
  // Without groups iHighest is still -1, which gives zero slots.
  u.uNumSlots = static_cast<RwUInt32>(iHighest + 1);
  return true;
}

// ---------------------------------------------------------------------------------------
// The final node block

size_t Align8(size_t uBytes) { return (uBytes + 7) & ~static_cast<size_t>(7); }

// Bump allocation inside the final block.
struct Packer {
  RwUInt8* pBase;
  size_t uUsed;
  template <typename T>
  T* Take(size_t uCount) {
    // A count of zero returns the current position and uses no space, so callers that need null
    // for an empty table choose it themselves.
    T* p = reinterpret_cast<T*>(pBase + uUsed);
    // Rounding up the used size keeps the next table 8-byte aligned: 12 bytes taken at offset 0
    // put the next one at 16. Every take must be counted in FinalBytes, which sizes the block.
    uUsed = Align8(uUsed + uCount * sizeof(T));
    return p;
  }
};

// Every pointer here leads into pBlock, so freeing the block releases all of it at once.
struct FinalLayout {
  void* pBlock;
  size_t uBytes;
  RxPipelineNode* pNodes;
  RxPacket* pPacket;
  RxInputRequirement* pInputRequirements;
  RwUInt32 uNumInputRequirements;
};

// The clusters sit at the end of the packet, one per slot. The size never falls below the declared
// struct, even with few or no slots.
size_t PacketBytes(RwUInt32 uSlots) {
  const size_t uBytes = offsetof(RxPacket, asClusters) + uSlots * sizeof(RxCluster);
  return uBytes < sizeof(RxPacket) ? sizeof(RxPacket) : uBytes;
}

// Adds up, rounded one by one, the tables that BuildFinal takes. A table added or resized in one
// of the two must be changed in the other as well.
size_t FinalBytes(Unlocker& u) {
  const RwUInt32 s = u.uNumSlots;
  size_t uBytes = Align8(u.uNumNodes * sizeof(RxPipelineNode));
  for (RwUInt32 i = 0; i < u.uNumNodes; ++i) {
    const RxPipelineNode& sNode = Node(u, i);
    uBytes += Align8(sNode.uNumOutputs * sizeof(RwInt32));
    uBytes += Align8(s * sizeof(RxPipelineCluster*));
    // The extra word in front holds the mask common to all clusters of the node.
    uBytes += Align8((s + 1) * sizeof(RwUInt32));
    uBytes += Align8(sNode.pNodeDef->uNumClustersOfInterest * sizeof(RwInt32));
    uBytes += Align8((sNode.pNodeDef->uPrivateDataSize + 3u) & ~3u);
  }
  uBytes += Align8(u.uNumClusters * sizeof(RxPipelineCluster));
  uBytes += Align8(PacketBytes(s));
  // Counts every entry of the first node, although don't-want ones are left out later; the surplus
  // stays unused.
  uBytes += Align8(u.pLists[0].uCount * sizeof(RxInputRequirement));
  return uBytes;
}

RxPipelineCluster* FindPipelineCluster(RxPipelineCluster* pClusters, RwUInt32 uCount, const RxClusterDefinition* pDef) {
  for (RwUInt32 c = 0; c < uCount; ++c) {
    if (pClusters[c].pClusterDef == pDef) {
      return &pClusters[c];
    }
  }
  return nullptr;
}

// Orders the requirements by the address of their definition, ascending.
void SortInputRequirements(RxInputRequirement* pReqs, RwUInt32 uCount) {
  if (uCount < 2) {
    return;
  }
  // The radix sort takes 32-bit keys; a definition's rank among the addresses orders the
  // same way as its address.
  struct Keyed {
    RwUInt32 uRank;
    RwUInt32 uIndex;
  };
  Keyed asKeyed[rxNODEMAXCLUSTERSOFINTEREST * rxPIPELINEMAXNODES];
  RxInputRequirement asCopy[rxNODEMAXCLUSTERSOFINTEREST * rxPIPELINEMAXNODES];
  for (RwUInt32 i = 0; i < uCount; ++i) {
    // The rank counts the smaller addresses, with equal ones ordered by index, so ranks are
    // unique. Addresses 0x30, 0x10, 0x20 get ranks 2, 0, 1, and after sorting the indices read 1,
    // 2, 0.
    RwUInt32 uRank = 0;
    for (RwUInt32 j = 0; j < uCount; ++j) {
      const uintptr_t a = reinterpret_cast<uintptr_t>(pReqs[j].pClusterDef);
      const uintptr_t b = reinterpret_cast<uintptr_t>(pReqs[i].pClusterDef);
      uRank += (a < b || (a == b && j < i)) ? 1 : 0;
    }
    asKeyed[i] = {uRank, i};
    asCopy[i] = pReqs[i];
  }
  RxRecordRadixSort(asKeyed, uCount, sizeof(Keyed), 0, 0, 0xFFFFFFFFu);
  for (RwUInt32 i = 0; i < uCount; ++i) {
    // Reads from the copy, since pReqs is being overwritten in the same loop.
    pReqs[i] = asCopy[asKeyed[i].uIndex];
  }
}

// Copies the ordered nodes and turns the scratch entries into per-slot tables, all in one
// allocation. Nothing in the block refers to scratch memory, so that can be freed afterwards. The
// caller owns the block on success; on failure pOut is left unset.
bool BuildFinal(Unlocker& u, FinalLayout* pOut) {
  const size_t uBytes = FinalBytes(u);
  void* pBlock = RwMalloc(uBytes);
  if (pBlock == nullptr) {
    RxRaiseNoMemory(uBytes);
    RxRaise(E_RX_DEP_OUTOFMEMORY);
    return false;
  }
  // Slots a node does not use rely on this: their cluster reference stays null and their output
  // mask stays 0.
  std::memset(pBlock, 0, uBytes);
  const RwUInt32 s = u.uNumSlots;
  Packer sPack = {static_cast<RwUInt8*>(pBlock), 0};
  RxPipelineNode* pNodes = sPack.Take<RxPipelineNode>(u.uNumNodes);
  for (RwUInt32 i = 0; i < u.uNumNodes; ++i) {
    const RxPipelineNode& sEdit = Node(u, i);
    RxPipelineNode& sNode = pNodes[i];
    sNode = sEdit;
    // The copied struct still points at the editing tables, so the sort record is dropped and the
    // outputs get an array of their own.
    sNode.pTopSortData = nullptr;
    sNode.piOutputs = sPack.Take<RwInt32>(sEdit.uNumOutputs);
    std::memcpy(sNode.piOutputs, sEdit.piOutputs, sEdit.uNumOutputs * sizeof(RwInt32));
  }
  RxPipelineCluster* pClusters = sPack.Take<RxPipelineCluster>(u.uNumClusters);
  RwUInt32 uClusters = 0;
  ForEachListedGroup(u, [&](SlotGroup* pGroup) {
    ForEachEntryOfGroup(pGroup, [&](ReqEntry* pEntry) {
      // Several groups can carry the same cluster, but it gets a single record that all of them
      // refer to.
      if (FindPipelineCluster(pClusters, uClusters, pEntry->pClusterDef) == nullptr && uClusters < u.uNumClusters) {
        pClusters[uClusters++] = {pEntry->pClusterDef, pEntry->pClusterDef->uDefaultAttributes};
      }
    });
  });
  RxPacket* pPacket = reinterpret_cast<RxPacket*>(sPack.Take<RwUInt8>(PacketBytes(s)));
  pPacket->uNumClusters = static_cast<RwUInt16>(s);
  pPacket->pPipeline = u.pPipeline;

  for (RwUInt32 i = 0; i < u.uNumNodes; ++i) {
    RxPipelineNode& sNode = pNodes[i];
    const RxNodeDefinition* pDef = sNode.pNodeDef;
    sNode.ppSlotClusterRefs = s ? sPack.Take<RxPipelineCluster*>(s) : nullptr;
    sNode.puSlotsContinue = sPack.Take<RwUInt32>(s + 1);
    sNode.piInputToClusterSlot =
        pDef->uNumClustersOfInterest ? sPack.Take<RwInt32>(pDef->uNumClustersOfInterest) : nullptr;
    const RwUInt32 uPrivate = (pDef->uPrivateDataSize + 3u) & ~3u;
    sNode.pPrivateData = uPrivate ? sPack.Take<RwUInt8>(uPrivate) : nullptr;
    const ReqList& sList = u.pLists[i];
    // Starts with all bits set, so ANDing leaves the outputs through which every cluster goes on.
    // Masks 3 and 1 give 1: only output 0 keeps both. A node without clusters keeps all bits.
    RwUInt32 uAll = 0xFFFFFFFFu;
    for (RwUInt32 e = 0; e < sList.uCount; ++e) {
      const ReqEntry& sEntry = sList.pEntries[e];
      if (sEntry.iSlot < 0) {
        continue;
      }
      sNode.ppSlotClusterRefs[sEntry.iSlot] = FindPipelineCluster(pClusters, uClusters, sEntry.pClusterDef);
      // Shifted by one because element 0 is the common mask.
      sNode.puSlotsContinue[sEntry.iSlot + 1] = sEntry.uOutputMask;
      uAll &= sEntry.uOutputMask;
    }
    sNode.puSlotsContinue[0] = uAll;
    for (RwUInt32 k = 0; k < pDef->uNumClustersOfInterest; ++k) {
      // Maps the node's own cluster numbering to packet slots; -1 means the cluster has no slot at
      // this node.
      sNode.piInputToClusterSlot[k] = -1;
      for (RwUInt32 slot = 0; slot < s; ++slot) {
        const RxPipelineCluster* pCluster = sNode.ppSlotClusterRefs[slot];
        if (pCluster != nullptr && pCluster->pClusterDef == pDef->pasClustersOfInterest[k].pClusterDef) {
          sNode.piInputToClusterSlot[k] = static_cast<RwInt32>(slot);
          break;
        }
      }
    }
  }

  const ReqList& sEntryList = u.pLists[0];
  RxInputRequirement* pReqs = sPack.Take<RxInputRequirement>(sEntryList.uCount);
  RwUInt32 uReqs = 0;
  for (RwUInt32 e = 0; e < sEntryList.uCount; ++e) {
    const ReqEntry& sEntry = sEntryList.pEntries[e];
    // Clusters the first node creates or forces itself are not something the caller has to supply.
    if (sEntry.iReqType == rxCLREQ_REQUIRED || sEntry.iReqType == rxCLREQ_OPTIONAL) {
      pReqs[uReqs++] = {sEntry.pClusterDef, sEntry.iReqType, static_cast<RwUInt32>(sEntry.iSlot)};
    }
  }
  SortInputRequirements(pReqs, uReqs);

  *pOut = {pBlock, uBytes, pNodes, pPacket, uReqs ? pReqs : nullptr, uReqs};
  return true;
}

// Chases requirements, groups and assigns slots in scratch space, then builds the final block.
bool ResolveAndPack(RxPipeline* pPipeline, RwUInt32 uNumClusters, FinalLayout* pOut) {
  Unlocker u = {pPipeline, pPipeline->uNumNodes, uNumClusters, nullptr, nullptr, 0, 0};
  // Without clusters, one unused entry per node still keeps the arrays non-empty.
  const RwUInt32 uCapacity = uNumClusters ? uNumClusters : 1;
  const size_t uEntries = static_cast<size_t>(u.uNumNodes) * uCapacity;
  // One allocation holds the lists, then all entries, then the groups. No list can outgrow the
  // number of distinct clusters, so each node gets a fixed stretch of that many entries.
  const size_t uScratch = u.uNumNodes * sizeof(ReqList) + uEntries * (sizeof(ReqEntry) + sizeof(SlotGroup));
  RwUInt8* pScratch = static_cast<RwUInt8*>(RwMalloc(uScratch));
  if (pScratch == nullptr) {
    RxRaiseNoMemory(uScratch);
    RxRaise(E_RX_DEP_OUTOFMEMORY);
    return false;
  }
  u.pLists = reinterpret_cast<ReqList*>(pScratch);
  ReqEntry* pEntries = reinterpret_cast<ReqEntry*>(pScratch + u.uNumNodes * sizeof(ReqList));
  u.pGroups = reinterpret_cast<SlotGroup*>(pEntries + uEntries);
  for (RwUInt32 i = 0; i < u.uNumNodes; ++i) {
    u.pLists[i] = {uCapacity, 0, 0, i, pEntries + i * uCapacity};
    pPipeline->pNodes[i].pTopSortData->pReqList = &u.pLists[i];
  }

  bool bOk = true;
  // The passes must stay separate and in this order. Chasing goes backwards and may move entries;
  // marking goes forwards and appends more; grouping then links entries by address, so the lists
  // may no longer change.
  for (RwUInt32 n = u.uNumNodes; bOk && n-- > 0;) {
    bOk = ChaseRequirements(u, n);
  }
  for (RwUInt32 n = 0; bOk && n < u.uNumNodes; ++n) {
    bOk = MarkContinuations(u, n);
  }
  for (RwUInt32 n = 0; bOk && n < u.uNumNodes; ++n) {
    FormGroups(u, n);
  }
  // Slots must be known before the block is sized. Whatever fails, control still reaches the
  // cleanup below.
  bOk = bOk && AssignSlots(u) && BuildFinal(u, pOut);
  for (RwUInt32 i = 0; i < u.uNumNodes; ++i) {
    // The sort records outlive the scratch memory, so they must not keep pointing into it.
    pPipeline->pNodes[i].pTopSortData->pReqList = nullptr;
  }
  RwFree(pScratch);
  return bOk;
}

// Gives an upper limit for the entries per node and the number of cluster records in the final
// block. Null definitions are passed over here and raise their error in ChaseRequirements.
RwUInt32 CountDistinctClusters(const RxPipeline* pPipeline) {
  const RxClusterDefinition* apSeen[rxNODEMAXCLUSTERSOFINTEREST * rxPIPELINEMAXNODES];
  RwUInt32 uSeen = 0;
  for (RwUInt32 i = 0; i < pPipeline->uNumNodes; ++i) {
    const RxNodeDefinition* pDef = pPipeline->pNodes[i].pNodeDef;
    for (RwUInt32 k = 0; k < pDef->uNumClustersOfInterest && k < rxNODEMAXCLUSTERSOFINTEREST; ++k) {
      const RxClusterDefinition* pCluster = pDef->pasClustersOfInterest[k].pClusterDef;
      bool bSeen = pCluster == nullptr;
      for (RwUInt32 c = 0; c < uSeen && !bSeen; ++c) {
        bSeen = apSeen[c] == pCluster;
      }
      if (!bSeen) {
        apSeen[uSeen++] = pCluster;
      }
    }
  }
  return uSeen;
}

// Takes back one node's initialisation in reverse: the node's own term first, then the
// definition's once its last use is gone. The use count lives in the definition, so other nodes
// may still hold it.
void UndoNode(RxPipelineNode* pNode) {
  RxNodeDefinition* pDef = pNode->pNodeDef;
  if (pDef->sNodeMethods.pfnPipelineNodeTerm != nullptr) {
    pDef->sNodeMethods.pfnPipelineNodeTerm(pNode);
  }
  if (--pDef->iUseCount == 0 && pDef->sNodeMethods.pfnNodeTerm != nullptr) {
    pDef->sNodeMethods.pfnNodeTerm(pDef);
  }
}

// Definition inits on the first use, node inits and then configs, all last node first; a
// failure undoes the nodes already initialised.
bool InitialiseNodes(RxPipeline* pPipeline) {
  const RwUInt32 uCount = pPipeline->uNumNodes;
  RxPipelineNode* pNodes = pPipeline->pNodes;
  RwUInt32 uFirstDone = uCount;  // nodes from here on are initialised
  for (RwUInt32 i = uCount; i-- > 0;) {
    RxNodeDefinition* pDef = pNodes[i].pNodeDef;
    // The count goes up for every node, but the definition's init runs just when it was zero.
    if (pDef->iUseCount++ == 0 && pDef->sNodeMethods.pfnNodeInit != nullptr && !pDef->sNodeMethods.pfnNodeInit(pDef)) {
      // A definition whose init failed gets no term call; only the count is taken back.
      --pDef->iUseCount;
      break;
    }
    // The failed node gets no term call of its own, but its use of the definition is released. It
    // stays outside the range undone below, so this cannot happen twice.
    if (pDef->sNodeMethods.pfnPipelineNodeInit != nullptr && !pDef->sNodeMethods.pfnPipelineNodeInit(&pNodes[i])) {
      if (--pDef->iUseCount == 0 && pDef->sNodeMethods.pfnNodeTerm != nullptr) {
        pDef->sNodeMethods.pfnNodeTerm(pDef);
      }
      break;
    }
    uFirstDone = i;
  }
  // The index reaches 0 only when no init failed. If node 1 of 4 fails, it stays at 2, and nodes 2
  // and 3 are undone.
  bool bOk = uFirstDone == 0 || uCount == 0;
  // Configs start after all inits have succeeded, so a config can count on every node being
  // initialised.
  for (RwUInt32 i = uCount; bOk && i-- > 0;) {
    RxNodeDefinition* pDef = pNodes[i].pNodeDef;
    if (pDef->sNodeMethods.pfnPipelineNodeConfig != nullptr &&
        !pDef->sNodeMethods.pfnPipelineNodeConfig(&pNodes[i], pPipeline)) {
      bOk = false;
    }
  }
  if (!bOk) {
    for (RwUInt32 i = uFirstDone; i < uCount; ++i) {
      UndoNode(&pNodes[i]);
    }
  }
  return bOk;
}

}  // namespace

// Checks the pipeline, orders it, builds the final block and initialises the nodes in it. Returns
// the pipeline itself once unlocked, or null after raising an error.
RxPipeline* RxLockedPipeUnlock(RxPipeline* pPipeline) {
  if (pPipeline == nullptr) {
    RxRaise(E_RW_NULLP);
    return nullptr;
  }
  if (!pPipeline->iLocked) {
    RxRaise(E_RX_UNLOCKEDPIPE);
    return nullptr;
  }
  // With no nodes there is nothing to order or initialise, so no packet or final block is made.
  if (pPipeline->uNumNodes == 0) {
    pPipeline->iLocked = FALSE;
    return pPipeline;
  }
  if (pPipeline->uEntryPoint >= pPipeline->uNumNodes || pPipeline->pNodes[pPipeline->uEntryPoint].pNodeDef == nullptr) {
    RxRaise(E_RX_INVALIDENTRYPOINT);
    return nullptr;
  }
  // The steps that follow read each node's definition without checking it again.
  for (RwUInt32 i = 0; i < pPipeline->uNumNodes; ++i) {
    if (pPipeline->pNodes[i].pNodeDef == nullptr) {
      RxRaise(E_RX_FRAGMENTEDPIPELINE);
      return nullptr;
    }
  }
  const RwUInt32 uNumClusters = CountDistinctClusters(pPipeline);
  if (!OrderNodes(pPipeline)) {
    return nullptr;
  }
  FinalLayout sFinal;
  if (!ResolveAndPack(pPipeline, uNumClusters, &sFinal)) {
    return nullptr;
  }

  // The nodes are initialised in their final places, seen through the pipeline as the
  // callbacks expect; the editing layout comes back when that fails.
  RxPipelineNode* pEditNodes = pPipeline->pNodes;
  // Kept so that a failed initialisation can put the editing block back.
  void* pEditBlock = pPipeline->pNodeBlock;
  const RwUInt32 uEditBytes = pPipeline->uNodeBlockSize;
  pPipeline->pNodes = sFinal.pNodes;
  pPipeline->pNodeBlock = sFinal.pBlock;
  pPipeline->uNodeBlockSize = static_cast<RwUInt32>(sFinal.uBytes);
  pPipeline->pPacket = sFinal.pPacket;
  pPipeline->uPacketNumClusterSlots = sFinal.pPacket->uNumClusters;
  pPipeline->pInputRequirements = sFinal.pInputRequirements;
  pPipeline->uNumInputRequirements = sFinal.uNumInputRequirements;
  pPipeline->iPacketState = rxPKST_NONE;
  if (!InitialiseNodes(pPipeline)) {
    pPipeline->pNodes = pEditNodes;
    pPipeline->pNodeBlock = pEditBlock;
    pPipeline->uNodeBlockSize = uEditBytes;
    // The packet and the input requirements lie inside the block about to be freed, so their
    // pointers are cleared first.
    pPipeline->pPacket = nullptr;
    pPipeline->uPacketNumClusterSlots = 0;
    pPipeline->pInputRequirements = nullptr;
    pPipeline->uNumInputRequirements = 0;
    RwFree(sFinal.pBlock);
    return nullptr;
  }
  // Waits until here because the failure path above still needs it.
  RwFree(pEditBlock);
  pPipeline->iLocked = FALSE;
  // Ordering has placed the entry node first.
  pPipeline->uEntryPoint = 0;
  return pPipeline;
}

// ---------------------------------------------------------------------------------------
// Record sorting

namespace {

// Copies the bytes out, so the key need not be aligned within the record. The size_t product keeps
// large offsets from wrapping at 32 bits where size_t is wider.
RwUInt32 KeyAt(const RwUInt8* pRecords, RwUInt32 i, RwUInt32 uStride, RwUInt32 uKeyOffset) {
  RwUInt32 uKey;
  std::memcpy(&uKey, pRecords + static_cast<size_t>(i) * uStride + uKeyOffset, sizeof uKey);
  return uKey;
}

// Exchanges whole 32-bit words, so the stride must be a multiple of 4 and the records aligned for
// such access. Equal indices leave the record as it was.
void SwapRecords(RwUInt8* pRecords, RwUInt32 a, RwUInt32 b, RwUInt32 uStride) {
  RwUInt32* pA = reinterpret_cast<RwUInt32*>(pRecords + static_cast<size_t>(a) * uStride);
  RwUInt32* pB = reinterpret_cast<RwUInt32*>(pRecords + static_cast<size_t>(b) * uStride);
  for (RwUInt32 w = 0; w < uStride / 4; ++w) {
    const RwUInt32 t = pA[w];
    pA[w] = pB[w];
    pB[w] = t;
  }
}

// Gives 0 for 1, 2 for 5, 31 for a value with the top bit set and -1 for zero.
RwInt32 HighestBit(RwUInt32 uValue) {
  RwInt32 iBit = -1;
  while (uValue != 0) {
    uValue >>= 1;
    ++iBit;
  }
  return iBit;
}

// Parts of up to five records are left to the insertion pass at the end.
constexpr RwUInt32 kRadixSmallPart = 6;

}  // namespace

// Sorts in place by an unsigned 32-bit key, ascending: it splits on one bit at a time from the
// top, then finishes with an insertion sort. Equal keys may change their order. uHighestKey sets
// the first bit to split on; uLowestKey serves just in the range check.
void RxRecordRadixSort(void* pRecordsIn, RwUInt32 uCount, RwUInt32 uStride, RwUInt32 uKeyOffset, RwUInt32 uLowestKey,
                       RwUInt32 uHighestKey) {
  // The key must fit inside the record. A range with a single value or in reverse leaves the
  // records untouched.
  if (pRecordsIn == nullptr || uStride < uKeyOffset + 4 || uLowestKey >= uHighestKey) {
    return;
  }
  RwUInt8* pRecords = static_cast<RwUInt8*>(pRecordsIn);
  if (uCount > 5) {
    struct Part {
      RwUInt32 uLow;
      RwUInt32 uHigh;  // inclusive
      RwInt32 iBit;
    };
    Part asStack[2 * 34];  // one pending part per bit level plus the one being split
    RwUInt32 uDepth = 0;
    asStack[uDepth++] = {0, uCount - 1, HighestBit(uHighestKey)};
    while (uDepth > 0) {
      const Part sPart = asStack[--uDepth];
      // Once the bits run out, further splitting cannot separate the keys.
      if (sPart.iBit < 0 || sPart.uHigh - sPart.uLow + 1 < kRadixSmallPart) {
        continue;
      }
      const RwUInt32 uMask = 1u << sPart.iBit;
      // Signed and wider than the indices, because hi can step to -1 when the part starts at 0 and
      // all its keys have the bit set.
      int64_t lo = sPart.uLow;
      int64_t hi = sPart.uHigh;
      for (;;) {
        // Both ends move inwards past records already on the right side, and the two that stop
        // them are swapped. Keys 5, 1, 4, 0, 7, 2 split on bit 2 become 2, 1, 4, 0, 7, 5 and then
        // 2, 1, 0, 4, 7, 5, with lo ending at 3.
        while (lo <= hi && (KeyAt(pRecords, static_cast<RwUInt32>(lo), uStride, uKeyOffset) & uMask) == 0) {
          ++lo;
        }
        while (hi >= lo && (KeyAt(pRecords, static_cast<RwUInt32>(hi), uStride, uKeyOffset) & uMask) != 0) {
          --hi;
        }
        if (lo >= hi) {
          break;
        }
        SwapRecords(pRecords, static_cast<RwUInt32>(lo), static_cast<RwUInt32>(hi), uStride);
      }
      // [uLow, lo) has the bit clear, [lo, uHigh] set.
      if (lo > static_cast<int64_t>(sPart.uLow)) {
        // An empty side is not pushed. The upper part goes on last and is split next, while the
        // lower one waits.
        asStack[uDepth++] = {sPart.uLow, static_cast<RwUInt32>(lo - 1), sPart.iBit - 1};
      }
      if (lo <= static_cast<int64_t>(sPart.uHigh)) {
        asStack[uDepth++] = {static_cast<RwUInt32>(lo), sPart.uHigh, sPart.iBit - 1};
      }
    }
  }
  if (uCount >= 2) {
    // After splitting, the first part has at most five records unless its keys agree in all the
    // bits examined, so the smallest key is normally among these.
    const RwUInt32 uScan = uCount < 5 ? uCount : 5;
    RwUInt32 uSmallest = 0;
    for (RwUInt32 i = 1; i < uScan; ++i) {
      if (KeyAt(pRecords, i, uStride, uKeyOffset) < KeyAt(pRecords, uSmallest, uStride, uKeyOffset)) {
        uSmallest = i;
      }
    }
    SwapRecords(pRecords, 0, uSmallest, uStride);
    // Can start at 2 because record 0 is already no larger than record 1. Records move mostly
    // within their small part; the j > 0 test still bounds the walk for any input.
    for (RwUInt32 i = 2; i < uCount; ++i) {
      for (RwUInt32 j = i; j > 0 && KeyAt(pRecords, j - 1, uStride, uKeyOffset) > KeyAt(pRecords, j, uStride, uKeyOffset);
           --j) {
        SwapRecords(pRecords, j - 1, j, uStride);
      }
    }
  }
}

// Has the same parameters and checks as the radix sort but compares every remaining pair, so its
// time grows with the square of the count. It does one swap per position, which can change the
// order of equal keys.
void RxRecordSelectionSort(void* pRecordsIn, RwUInt32 uCount, RwUInt32 uStride, RwUInt32 uKeyOffset,
                           RwUInt32 uLowestKey, RwUInt32 uHighestKey) {
  if (pRecordsIn == nullptr || uStride < uKeyOffset + 4 || uLowestKey >= uHighestKey || uCount < 2) {
    return;
  }
  RwUInt8* pRecords = static_cast<RwUInt8*>(pRecordsIn);
  // Everything before i is final. The last record needs no pass of its own, as it is the largest
  // left.
  for (RwUInt32 i = 0; i + 1 < uCount; ++i) {
    RwUInt32 uSmallest = i;
    for (RwUInt32 j = i + 1; j < uCount; ++j) {
      if (KeyAt(pRecords, j, uStride, uKeyOffset) < KeyAt(pRecords, uSmallest, uStride, uKeyOffset)) {
        uSmallest = j;
      }
    }
    SwapRecords(pRecords, i, uSmallest, uStride);
  }
}
