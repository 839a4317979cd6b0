// p2_local.h: what the pipeline module's files share and nobody else sees: the editing
// layout of a locked pipeline's node block and the node helpers the editing and unlocking
// code both use.
#pragma once

#include "engine/src/pipe/p2/p2.h"

// A locked pipeline's node block: the node records of every editing slot, then one output
// array of rxNODEMAXOUTPUTS entries per slot (node i always uses array i), then one sort-data
// record per slot.
constexpr RwUInt32 kRxEditSlots = rxPIPELINEMAXNODES;

inline size_t RxEditBlockSize() {
  return kRxEditSlots * (sizeof(RxPipelineNode) + rxNODEMAXOUTPUTS * sizeof(RwInt32) + sizeof(RxPipelineNodeTopSortData));
}
inline RwInt32* RxEditOutputs(void* pBlock, RwUInt32 uSlot) {
  RwUInt8* pBase = static_cast<RwUInt8*>(pBlock) + kRxEditSlots * sizeof(RxPipelineNode);
  return reinterpret_cast<RwInt32*>(pBase) + uSlot * rxNODEMAXOUTPUTS;
}
inline RxPipelineNodeTopSortData* RxEditSortData(void* pBlock, RwUInt32 uSlot) {
  RwUInt8* pBase = static_cast<RwUInt8*>(pBlock) +
                   kRxEditSlots * (sizeof(RxPipelineNode) + rxNODEMAXOUTPUTS * sizeof(RwInt32));
  return reinterpret_cast<RxPipelineNodeTopSortData*>(pBase) + uSlot;
}

// Records a pipeline-system error: its own codes under plugin id 1, common codes under 0.
inline void RxRaise(RwInt32 iCode) {
  RwErrorRaise((static_cast<RwUInt32>(iCode) & 0x80000000u) ? 0 : rwID_COREPLUGIN, RwErrorMakeCode(iCode));
}
inline void RxRaiseNoMemory(size_t uSize) {
  RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, static_cast<RwUInt32>(uSize)));
}

// The index of a node of the pipeline, or -1 when the pointer is not one of its nodes.
RwInt32 RxPipelineNodeIndex(const RxPipeline* pPipeline, const RxPipelineNode* pNode);
// The node's definition lists the cluster among its clusters of interest (its index, or -1).
RwInt32 RxNodeDefinitionFindCluster(const RxNodeDefinition* pDef, const RxClusterDefinition* pClusterDef);
// The pipeline module's block, known from its open on (NULL before).
RxPipelineGlobals* RxPipelineModuleBlock(void);
