// p2.h: the render-pipeline system and immediate-mode 3D.
//
// A pipeline is an ordered chain of nodes, each an instance of a node definition that
// supplies the node's code. Pipelines are created, locked for editing, unlocked (which orders
// the nodes and builds their cluster tables) and then executed over one object at a time.
// Executions draw their scratch memory from one global heap that is emptied between
// executions. Immediate-mode 3D runs caller vertex batches through a transform pipeline and
// one render pipeline per primitive type, which the display driver supplies.
//
// State: the pipeline module's block and the immediate-mode module's block in the engine
// instance; outside it, the global heap, the module's open flag and the one execution state
// (executions do not nest). Main thread only.
#pragma once

#include "engine/src/plcore/plcore.h"
#include "engine/src/rwcore.h"

// Instance block sizes registered by RwEngineInit (the module's block must fit).
enum RxP2ModuleBlockSize {
  rxPIPELINEMODULEBLOCKSIZE = 192,
  rwIM3DMODULEBLOCKSIZE = 232,
};

// Private error codes of the pipeline system and immediate-mode 3D (recorded with plugin id 1).
enum RxPipelineErrorCode {
  E_RX_CYCLICPIPELINE = 28,             // a node's inputs were not all reached
  E_RX_DEP_DEPENDENCIESMISMATCH = 29,   // a required cluster is invalid on a path to its node
  E_RX_DEP_DUPLICATECLUSTERDEFS = 30,   // a definition lists the same cluster twice
  E_RX_DEP_NULLCLUSTERDEF = 31,         // a definition lists a NULL cluster
  E_RX_DEP_OUTOFMEMORY = 32,            // unlock scratch space exhausted
  E_RX_FRAGMENTEDPIPELINE = 34,         // a node other than the entry node has no input
  E_RX_INVALIDENTRYPOINT = 36,
  E_RX_NODETOOMANYCLUSTERSOFINTEREST = 40,
  E_RX_NODETOOMANYOUTPUTS = 41,
  E_RX_TOOMANYNODES = 42,
  E_RX_UNLOCKEDPIPE = 52,
  E_RW_IM3DNOTACTIVE = 0x23,            // a render call without a transformed batch
  E_RW_INVALIDPRIMTYPE = 0x25,
  E_RW_TOOMANYVERTICES = 0x32,
};

// ---------------------------------------------------------------------------------------
// Pipelines, nodes and node definitions
// ---------------------------------------------------------------------------------------
struct RxPipeline;
struct RxPipelineNode;
struct RxNodeDefinition;
struct RxPacket;
struct RxCluster;
struct RxHeap;

enum { rxPIPELINEMAXNODES = 64, rxNODEMAXOUTPUTS = 32, rxNODEMAXCLUSTERSOFINTEREST = 32 };

// What every node body receives besides its node.
struct RxNodeParams {
  void* pData;     // the object given to RxPipelineExecute
  RxHeap* pHeap;   // the global heap
};

typedef RwBool (*RxNodeBodyFn)(RxPipelineNode* pSelf, const RxNodeParams* pParams);
typedef RwBool (*RxNodeInitFn)(RxNodeDefinition* pSelf);
typedef void (*RxNodeTermFn)(RxNodeDefinition* pSelf);
typedef RwBool (*RxPipelineNodeInitFn)(RxPipelineNode* pSelf);
typedef void (*RxPipelineNodeTermFn)(RxPipelineNode* pSelf);
typedef RwBool (*RxPipelineNodeConfigFn)(RxPipelineNode* pSelf, RxPipeline* pPipeline);
typedef RwUInt32 (*RxConfigMsgHandlerFn)(RxPipelineNode* pSelf, RwUInt32 uMsg, RwUInt32 uIntParam, void* pPtrParam);

// Each may be NULL.
struct RxNodeMethods {
  RxNodeBodyFn pfnNodeBody;                      // FALSE fails the execution
  RxNodeInitFn pfnNodeInit;                      // the first node of the definition unlocked
  RxNodeTermFn pfnNodeTerm;                      // the last one locked or destroyed
  RxPipelineNodeInitFn pfnPipelineNodeInit;      // each node at unlock
  RxPipelineNodeTermFn pfnPipelineNodeTerm;      // each node at lock and destruction
  RxPipelineNodeConfigFn pfnPipelineNodeConfig;  // each node after every node's init
  RxConfigMsgHandlerFn pfnConfigMsgHandler;
};

struct RxClusterDefinition {
  const RwChar* pszName;
  RwUInt32 uDefaultStride;
  RwUInt32 uDefaultAttributes;   // copied into each pipeline's RxPipelineCluster
  const RwChar* pszAttributeSet; // not read by the pipeline system
};

struct RxClusterOfInterest {
  RxClusterDefinition* pClusterDef;
  RwInt32 iForcePresent;  // keep the cluster in this node's slots even when nothing needs it
  RwUInt32 uReserved;
};

// Input requirement of a cluster of interest.
enum RxClusterRequirement {
  rxCLREQ_DONTWANT = 0,
  rxCLREQ_REQUIRED = 1,
  rxCLREQ_OPTIONAL = 2,
};

// Validity of a cluster on a node's output.
enum RxClusterValidity {
  rxCLVALID_NOCHANGE = 0,
  rxCLVALID_VALID = 1,
  rxCLVALID_INVALID = 2,
};

struct RxNodeOutput {
  const RwChar* pszName;
  RwInt32* piValidity;        // one per cluster of interest (RxClusterValidity)
  RwInt32 iAllOtherClusters;  // for every cluster the node does not list
};

struct RxNodeDefinition {
  const RwChar* pszName;  // by convention ending in ".csl"
  RxNodeMethods sNodeMethods;
  RwUInt32 uNumClustersOfInterest;
  RxClusterOfInterest* pasClustersOfInterest;
  RwInt32* piInputRequirements;  // one per cluster of interest (RxClusterRequirement)
  RwUInt32 uNumOutputs;
  RxNodeOutput* pasOutputs;
  RwUInt32 uPrivateDataSize;
  RwInt32 iEditable;  // a private copy, freed when no node uses it any longer
  RwInt32 iUseCount;  // nodes of this definition in unlocked pipelines
};

// One per distinct cluster definition of an unlocked pipeline.
struct RxPipelineCluster {
  RxClusterDefinition* pClusterDef;
  RwUInt32 uCreationAttributes;
};

// Words used only while unlocking.
struct RxPipelineNodeTopSortData {
  RwUInt32 uNumIns;
  RwUInt32 uNumInsVisited;
  void* pReqList;
};

struct RxPipelineNode {
  RxNodeDefinition* pNodeDef;  // NULL: an empty record
  RwUInt32 uNumOutputs;
  RwInt32* piOutputs;          // per output the index of the node it leads to, -1 unconnected
  RxPipelineCluster** ppSlotClusterRefs;  // per packet slot
  RwUInt32* puSlotsContinue;   // packet slots + 1 output masks
  void* pPrivateData;
  RwInt32* piInputToClusterSlot;  // per cluster of interest, the slot or -1
  RxPipelineNodeTopSortData* pTopSortData;
  void* pInitData;             // owned by the node
  RwUInt32 uInitDataSize;
};

struct RxInputRequirement {
  RxClusterDefinition* pClusterDef;
  RwInt32 iReqType;  // required or optional
  RwUInt32 uSlot;
};

// RxPipeline::iPacketState during an execution.
enum RxPacketState {
  rxPKST_NONE = 0,
  rxPKST_DESTROYED = 1,
  rxPKST_CREATED = 2,
  rxPKST_DISPATCHED = 3,
};

struct RxPipeline {
  RwInt32 iLocked;
  RwUInt32 uNumNodes;
  RxPipelineNode* pNodes;
  RwUInt32 uPacketNumClusterSlots;
  RwInt32 iPacketState;
  RxPacket* pPacket;
  RwUInt32 uNumInputRequirements;
  RxInputRequirement* pInputRequirements;
  void* pNodeBlock;
  RwUInt32 uNodeBlockSize;
  RwUInt32 uEntryPoint;
  RwUInt32 uPluginId;
  RwUInt32 uPluginData;
};

// ---------------------------------------------------------------------------------------
// Packets and clusters
// ---------------------------------------------------------------------------------------
enum RxClusterFlag {
  rxCLFLAGS_CLUSTERVALID = 0x1,
  rxCLFLAGS_EXTERNAL = 0x2,           // not owned, never freed by the pipeline system
  rxCLFLAGS_EXTERNALMODIFIABLE = 0x4, // external data that may be modified in place
  rxCLFLAGS_MODIFIED = 0x8,           // locked for writing
};

struct RxCluster {
  RwUInt16 uFlags;
  RwUInt16 uStride;
  void* pData;
  void* pCurrentData;
  RwUInt32 uNumAlloced;
  RwUInt32 uNumUsed;
  RxPipelineCluster* pClusterRef;  // NULL while the slot is empty
  RwUInt32 uAttributes;
};

struct RxPacket {
  RwUInt16 uFlags;
  RwUInt16 uNumClusters;
  RxPipeline* pPipeline;
  RwInt32* piInputToClusterSlot;  // the tables of the node holding the packet
  RwUInt32* puSlotsContinue;
  RxPipelineCluster** ppSlotClusterRefs;
  RxCluster asClusters[1];        // uNumClusters of them
};

// ---------------------------------------------------------------------------------------
// The scratch heap: superblocks of 32-byte-aligned blocks between sentinels, emptied as a
// whole between executions.
// ---------------------------------------------------------------------------------------
struct rxHeapFreeBlock;
struct rxHeapBlockHeader {
  rxHeapBlockHeader* pPrev;
  rxHeapBlockHeader* pNext;
  RwUInt32 uSize;               // payload bytes, a multiple of 32
  rxHeapFreeBlock* pFreeEntry;  // NULL while in use
};
static_assert(sizeof(rxHeapBlockHeader) == 32, "a heap block header is 32 bytes");

struct rxHeapFreeBlock {
  RwUInt32 uSize;
  rxHeapBlockHeader* pBlock;
};

struct rxHeapSuperBlockDescriptor {
  void* pStart;
  RwUInt32 uSize;
  rxHeapSuperBlockDescriptor* pNext;
};

struct RxHeap {
  RwUInt32 uSuperBlockSize;
  rxHeapSuperBlockDescriptor* pHead;  // newest first
  rxHeapBlockHeader* pHeadBlock;
  rxHeapFreeBlock* pFreeBlocks;
  RwUInt32 uEntriesAlloced;
  RwUInt32 uEntriesUsed;
  RwBool bDirty;
};

RxHeap* RxHeapCreate(RwUInt32 uSize);
void RxHeapDestroy(RxHeap* pHeap);
void* RxHeapAlloc(RxHeap* pHeap, RwUInt32 uSize);
void RxHeapFree(RxHeap* pHeap, void* pBlock);
void* RxHeapRealloc(RxHeap* pHeap, void* pBlock, RwUInt32 uSize, RwBool bUnused);
RwBool RxHeapReset(RxHeap* pHeap);
RxHeap* RxHeapGetGlobalHeap(void);

// ---------------------------------------------------------------------------------------
// Render-state vectors
// ---------------------------------------------------------------------------------------
enum RxRenderStateFlag {
  rxRENDERSTATEFLAG_TEXTUREPERSPECTIVE = 0x1,
  rxRENDERSTATEFLAG_ZTESTENABLE = 0x2,
  rxRENDERSTATEFLAG_ZWRITEENABLE = 0x4,
  rxRENDERSTATEFLAG_VERTEXALPHAENABLE = 0x8,
};

struct RxRenderStateVector {
  RwUInt32 uFlags;
  RwInt32 iShadeMode;
  RwInt32 iSrcBlend;
  RwInt32 iDestBlend;
  RwRaster* pTextureRaster;
  RwInt32 iAddressModeU;
  RwInt32 iAddressModeV;
  RwInt32 iFilterMode;
  RwRGBA sBorderColour;
  RwInt32 iFogType;
  RwRGBA sFogColour;
};

RxRenderStateVector* RxRenderStateVectorSetDefault(RxRenderStateVector* pVector);
const RxRenderStateVector* RxRenderStateVectorGetDefault(void);
RxRenderStateVector* RxRenderStateVectorCreate(RwBool bCurrent);
void RxRenderStateVectorDestroy(RxRenderStateVector* pVector);
RxRenderStateVector* RxRenderStateVectorLoadDriverState(RxRenderStateVector* pVector);

// ---------------------------------------------------------------------------------------
// The pipeline module
// ---------------------------------------------------------------------------------------
// The module's block in the engine instance.
struct RxPipelineGlobals {
  RwFreeList* pPipelineFreeList;
  RxRenderStateVector sDefaultRenderStateVector;
  RwInt32 aiCleared[2];
  RwUInt32 uMaxNodesPerPipeline;
  // The world library's default pipelines.
  RxPipeline* pCurrentAtomicPipeline;
  RxPipeline* pCurrentWorldSectorPipeline;
  RxPipeline* pCurrentMaterialPipeline;
  RxPipeline* pPlatformAtomicPipeline;
  RxPipeline* pPlatformWorldSectorPipeline;
  RxPipeline* pPlatformMaterialPipeline;
};
static_assert(sizeof(RxPipelineGlobals) <= rxPIPELINEMODULEBLOCKSIZE, "pipeline module block fits its size");

// The module's block; NULL while the module is closed.
RxPipelineGlobals* RxPipelineGetGlobals(void);

// Called after the pipeline module's registration.
RwBool RxPipelineModuleAttach(void);
void* RxPipelineModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RxPipelineModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
RwBool RxPipelineSetFreeListParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc);
// Called at the end of every camera update.
void RxPipelineInitForCamera(RwCamera* pCamera);

RxPipeline* RxPipelineCreate(void);
RwBool RxPipelineDestroy(RxPipeline* pPipeline);
RxPipeline* RxPipelineLock(RxPipeline* pPipeline);
RxPipeline* RxLockedPipeUnlock(RxPipeline* pPipeline);
RxPipeline* RxPipelineClone(RxPipeline* pPipeline);
RxPipelineNode* RxPipelineFindNodeByName(RxPipeline* pPipeline, const RwChar* pszName, RxPipelineNode* pStart,
                                         RwInt32* piCount);
RxPipelineNode* RxPipelineFindNodeByIndex(RxPipeline* pPipeline, RwUInt32 uIndex);

// Locked editing.
RxPipeline* RxLockedPipeAddFragment(RxPipeline* pPipeline, RwUInt32* puFirstIndex, RxNodeDefinition* pDef, ...);
RxPipeline* RxLockedPipeReplaceNode(RxPipeline* pPipeline, RxPipelineNode* pNode, RxNodeDefinition* pDef);
RxPipeline* RxLockedPipeDeleteNode(RxPipeline* pPipeline, RxPipelineNode* pNode);
RxPipeline* RxLockedPipeAddPath(RxPipeline* pPipeline, RwInt32* piOutput, RxPipelineNode* pNode);
RxPipeline* RxLockedPipeDeletePath(RxPipeline* pPipeline, RwInt32* piOutput, RxPipelineNode* pNode);
RxPipeline* RxLockedPipeSetEntryPoint(RxPipeline* pPipeline, RxPipelineNode* pNode);
RxPipelineNode* RxLockedPipeGetEntryPoint(RxPipeline* pPipeline);
RxPipeline* RxPipelineNodeRequestCluster(RxPipeline* pPipeline, RxPipelineNode* pNode,
                                         RxClusterDefinition* pClusterDef);
RxPipeline* RxPipelineNodeReplaceCluster(RxPipeline* pPipeline, RxPipelineNode* pNode,
                                         RxClusterDefinition* pOldDef, RxClusterDefinition* pNewDef);

// Node utilities.
RwInt32* RxPipelineNodeFindOutputByName(RxPipelineNode* pNode, const RwChar* pszName);
RwInt32* RxPipelineNodeFindOutputByIndex(RxPipelineNode* pNode, RwUInt32 uIndex);
RxNodeDefinition* RxPipelineNodeCloneDefinition(RxPipelineNode* pNode, RxClusterDefinition* pClusterDef);
void* RxPipelineNodeCreateInitData(RxPipelineNode* pNode, RwUInt32 uSize);
void* RxPipelineNodeGetInitData(RxPipelineNode* pNode);
RwInt32 RxPipelineNodeSendConfigMsg(RxPipelineNode* pNode, RwUInt32 uMsg, RwUInt32 uIntParam, void* pPtrParam);
typedef RxPipelineNode* (*RxPipelineNodeOutputCallBack)(RxPipelineNode* pNode, RxPipelineNode* pNext, void* pData);
RxPipelineNode* RxPipelineNodeForAllConnectedOutputs(RxPipelineNode* pNode, RxPipeline* pPipeline,
                                                     RxPipelineNodeOutputCallBack pfnCallBack, void* pData);
RxPipeline* RxPipelineInsertNodeBetween(RxPipeline* pPipeline, RxPipelineNode* pBefore, RxPipelineNode* pAfter,
                                        RxNodeDefinition* pDef);

// Sorting of fixed-stride records by an unsigned 32-bit key.
void RxRecordRadixSort(void* pRecords, RwUInt32 uCount, RwUInt32 uStride, RwUInt32 uKeyOffset, RwUInt32 uLowestKey,
                       RwUInt32 uHighestKey);
void RxRecordSelectionSort(void* pRecords, RwUInt32 uCount, RwUInt32 uStride, RwUInt32 uKeyOffset,
                           RwUInt32 uLowestKey, RwUInt32 uHighestKey);

// ---------------------------------------------------------------------------------------
// Execution
// ---------------------------------------------------------------------------------------
// Runs the pipeline over one object; the pipeline when every body succeeded, else NULL.
// With bResetHeap the global heap is emptied first (when anything was allocated from it).
RxPipeline* RxPipelineExecute(RxPipeline* pPipeline, void* pData, RwBool bResetHeap);
RxPacket* RxPacketCreate(RxPipelineNode* pNode);
RxPipelineNode* RxPacketDispatch(RxPipeline* pPipeline, RxPipelineNode* pNode, RwUInt32 uOutput);
void RxPacketDestroy(RxPacket* pPacket);
void RxPacketMoveToPipeline(RxPipeline* pRunning, RxPipeline* pOther);
// The execution's params while a pipeline runs (for a body that dispatches onward), else NULL.
const RxNodeParams* RxPipelineGetExecuteParams(void);

RxCluster* RxClusterLockWrite(RxPacket* pPacket, RwUInt32 uClusterIndex);
void RxClusterUnlock(RxCluster* pCluster);
RxCluster* RxClusterInitializeData(RxCluster* pCluster, RwUInt32 uNumElements, RwUInt16 uStride);
RxCluster* RxClusterResizeData(RxCluster* pCluster, RwUInt32 uNumElements);
RxCluster* RxClusterSetExternalData(RxCluster* pCluster, void* pData, RwUInt16 uStride, RwUInt32 uNumElements);
RxCluster* RxClusterSetData(RxCluster* pCluster, void* pData, RwUInt16 uStride, RwUInt32 uNumElements);
RwInt32 RxClusterDestroyData(RxCluster* pCluster);
RxCluster* RxClusterSetStride(RxCluster* pCluster, RwUInt16 uStride);
RwUInt32 RxClusterGetAttributes(const RxCluster* pCluster);
RxCluster* RxClusterSetAttributes(RxCluster* pCluster, RwUInt32 uAttributes);
RwUInt32 RxPipelineClusterGetCreationAttributes(const RxPipelineCluster* pCluster);
RxPipelineCluster* RxPipelineClusterSetCreationAttributes(RxPipelineCluster* pCluster, RwUInt32 uAttributes);
RxPipelineCluster* RxPipelineNodeGetPipelineCluster(RxPipelineNode* pNode, RwUInt32 uClusterIndex);

// ---------------------------------------------------------------------------------------
// Immediate-mode 3D
// ---------------------------------------------------------------------------------------
// A caller's vertex, 36 bytes apart.
struct RwIm3DVertex {
  RwV3d objVertex;
  RwV3d objNormal;
  RwUInt32 uColour;  // device order: alpha << 24 | red << 16 | green << 8 | blue
  RwReal u;
  RwReal v;
};
static_assert(sizeof(RwIm3DVertex) == 36, "RwIm3DVertex is 36 bytes");

enum RwPrimitiveType {
  rwPRIMTYPENAPRIMTYPE = 0,
  rwPRIMTYPELINELIST = 1,
  rwPRIMTYPEPOLYLINE = 2,
  rwPRIMTYPETRILIST = 3,
  rwPRIMTYPETRISTRIP = 4,
  rwPRIMTYPETRIFAN = 5,
  rwPRIMTYPEPOINTLIST = 6,  // only the pipeline getters and setters accept it
};

enum RwIm3DTransformFlag {
  rwIM3D_VERTEXUV = 0x01,
  rwIM3D_ALLOPAQUE = 0x02,
  rwIM3D_NOCLIP = 0x04,
  rwIM3D_VERTEXXYZ = 0x08,
  rwIM3D_VERTEXRGBA = 0x10,
};

// The largest batch: the count is kept in 16 bits.
constexpr RwUInt32 kRwIm3DMaxVertices = 65535;

// The batch handed to the pipelines.
struct RwIm3DBatch {
  RwUInt16 uNumVertices;
  RwIm3DVertex* pVertices;
  RwUInt32 uStride;            // 36
  RwUInt32 uFlags;
  const RwMatrix* pMatrix;     // NULL: positions are in world space
  RwUInt32 auTransformWords[6];
  RxPipeline* pRenderPipeline;
  RwInt32 iPrimType;
  RwImVertexIndex* pIndices;   // NULL for non-indexed drawing
  RwUInt32 uNumIndices;
};

// The module's block: the current and default pipelines (render pipelines in the order of
// types 3, 5, 4, 1, 2, 6) and the batch.
struct RwIm3DGlobals {
  RxPipeline* pCurrentTransformPipeline;
  RxPipeline* apCurrentRenderPipelines[6];
  RxPipeline* pDefaultTransformPipeline;
  RxPipeline* apDefaultRenderPipelines[6];
  RwIm3DBatch sBatch;
};
static_assert(sizeof(RwIm3DGlobals) <= rwIM3DMODULEBLOCKSIZE, "immediate-mode module block fits its size");

void* RwIm3DModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RwIm3DModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);

void* RwIm3DTransform(RwIm3DVertex* pVertices, RwUInt32 uNumVertices, const RwMatrix* pMatrix, RwUInt32 uFlags);
RwBool RwIm3DRenderPrimitive(RwInt32 iPrimType);
RwBool RwIm3DRenderIndexedPrimitive(RwInt32 iPrimType, RwImVertexIndex* pIndices, RwInt32 iNumIndices);
RwBool RwIm3DRenderTriangle(RwInt32 iVert1, RwInt32 iVert2, RwInt32 iVert3);
RwBool RwIm3DRenderLine(RwInt32 iVert1, RwInt32 iVert2);
RwBool RwIm3DEnd(void);
RxPipeline* RwIm3DGetTransformPipeline(void);
RxPipeline* RwIm3DSetTransformPipeline(RxPipeline* pPipeline);
RxPipeline* RwIm3DGetRenderPipeline(RwInt32 iPrimType);
RxPipeline* RwIm3DSetRenderPipeline(RxPipeline* pPipeline, RwInt32 iPrimType);
RwIm3DBatch* RwIm3DGetBatch(void);

// Provided by the display driver: the default pipelines, made when the module opens and
// destroyed when it closes. The render pipelines' slots are in the module's type order.
RwBool RwIm3DCreatePlatformTransformPipeline(RxPipeline** ppPipeline);
void RwIm3DDestroyPlatformTransformPipeline(RxPipeline** ppPipeline);
RwBool RwIm3DCreatePlatformRenderPipelines(RxPipeline** apPipelines);
void RwIm3DDestroyPlatformRenderPipelines(RxPipeline** apPipelines);
