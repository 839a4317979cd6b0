// Executing pipelines: the one execution state, packets handed on by dispatch, clusters
// whose data comes from the global heap, and the heap reset between executions.
#include <cstring>

#include "tests/engine_pipe/pipe_fixture.h"

namespace {

using pipe_fixture::Count;
using pipe_fixture::LockedWith;
using pipe_fixture::Link;
using pipe_fixture::StartedPipelines;
using pipe_fixture::TestDefinition;

using ExecuteTest = StartedPipelines;

// What the bodies below saw.
struct ExecuteProbe {
  // Set before the execution starts, because a body receives its node and the parameters but not
  // the pipeline, which dispatching and nested execution both need.
  RxPipeline* pPipeline = nullptr;
  RwInt32 iStateAfterDispatch = -1;
  // Starts as an address that cannot be a node, so a null found here afterwards must have been
  // written by the dispatch through the unconnected output.
  RxPipelineNode* pDispatched = reinterpret_cast<RxPipelineNode*>(1);
  void* pData = nullptr;
  RwUInt8 auCaller[16] = {};
  RxCluster* pLocked = nullptr;
  void* pLockedData = nullptr;
};
// One static record carries results from the bodies to the tests. It outlives a single test, so
// each test whose bodies use it assigns a fresh ExecuteProbe first.
ExecuteProbe& Probe() {
  static ExecuteProbe s_sProbe;
  return s_sProbe;
}

// Fails while its packet still exists, which leaves the packet's destruction to the executor.
RwBool CreateThenFail(RxPipelineNode* pNode, const RxNodeParams* pParams) {
  Probe().pData = pParams->pData;
  RxPacketCreate(pNode);
  return FALSE;
}

// Dispatches through output 0 (connected) and output 1 (not) and runs the next body.
RwBool DispatchOnward(RxPipelineNode* pNode, const RxNodeParams* pParams) {
  Count().bodies.push_back(pNode->pNodeDef->pszName);
  RxPacketCreate(pNode);
  RxPipeline* pPipeline = Probe().pPipeline;
  // The unconnected output has to come first: once output 0 has taken the packet, there is no
  // "created" state left to show that nothing changed.
  Probe().pDispatched = RxPacketDispatch(pPipeline, pNode, 1);
  const RwInt32 iStateBefore = pPipeline->iPacketState;
  RxPipelineNode* pNext = RxPacketDispatch(pPipeline, pNode, 0);
  // Packs both states into one number, the earlier one in the tens place, so that a single
  // comparison checks the two.
  Probe().iStateAfterDispatch = iStateBefore * 10 + pPipeline->iPacketState;
  // Dispatching hands the packet on and returns the target node but does not run it. The target's
  // body is called here, and its result becomes the result of this one.
  return pNext->pNodeDef->sNodeMethods.pfnNodeBody(pNext, pParams);
}

RwBool WriteExternalCluster(RxPipelineNode* pNode, const RxNodeParams*) {
  RxPacket* pPacket = RxPacketCreate(pNode);
  // The node's cluster of interest 0 may sit in another slot of the packet, so the slot is looked
  // up instead of assumed.
  const RwInt32 iSlot = pNode->piInputToClusterSlot[0];
  RxCluster* pCluster = &pPacket->asClusters[iSlot];
  RxClusterSetExternalData(pCluster, Probe().auCaller, 4, 4);
  RxCluster* pLocked = RxClusterLockWrite(pPacket, 0);
  Probe().pLocked = pLocked;
  if (pLocked != nullptr) {
    Probe().pLockedData = pLocked->pData;
    // The cluster is 4 elements of 4 bytes, as large as auCaller, so a write that reached the
    // caller's array would change every byte the test compares.
    std::memset(pLocked->pData, 0xEE, 16);
  }
  return pLocked != nullptr;
}

RwBool StartAnother(RxPipelineNode*, const RxNodeParams*) {
  // TRUE means the inner execution was refused, so the outer execution succeeds only when nesting
  // is turned away.
  return RxPipelineExecute(Probe().pPipeline, nullptr, FALSE) == nullptr;
}

TEST_F(ExecuteTest, AFailingBodyFailsTheExecutionAndThePacketIsStillDestroyed) {
  Probe() = ExecuteProbe();
  TestDefinition sFail("Fail.csl", 0, rxCLVALID_NOCHANGE, CreateThenFail);
  RxPipeline* pPipeline = LockedWith({sFail.Def()});
  ASSERT_EQ(RxLockedPipeUnlock(pPipeline), pPipeline);
  int iObject = 0;
  EXPECT_EQ(RxPipelineExecute(pPipeline, &iObject, TRUE), nullptr);
  EXPECT_EQ(Probe().pData, &iObject);
  // The body destroyed nothing itself, so this state comes from the clean-up that follows a failed
  // body.
  EXPECT_EQ(pPipeline->iPacketState, rxPKST_DESTROYED);
  EXPECT_EQ(RxPipelineGetExecuteParams(), nullptr);  // the state is cleared afterwards
  EXPECT_EQ(RxPipelineExecute(RxPipelineLock(pPipeline), nullptr, FALSE), nullptr);  // locked: refused
  RxPipelineDestroy(pPipeline);
}

TEST_F(ExecuteTest, DispatchThroughAnUnconnectedOutputChangesNothing) {
  Probe() = ExecuteProbe();
  TestDefinition sFirst("First.csl", 2, rxCLVALID_NOCHANGE, DispatchOnward), sSecond("Second.csl", 0);
  RxPipeline* pPipeline = LockedWith({sFirst.Def(), sSecond.Def()});
  // Output 1 is left without a target on purpose; the first dispatch in the body goes there.
  Link(pPipeline, 0, 0, 1);
  ASSERT_EQ(RxLockedPipeUnlock(pPipeline), pPipeline);
  Probe().pPipeline = pPipeline;
  ASSERT_EQ(RxPipelineExecute(pPipeline, nullptr, FALSE), pPipeline);
  EXPECT_EQ(Probe().pDispatched, nullptr);
  // Still "created" after the unconnected output, "dispatched" after the real one.
  EXPECT_EQ(Probe().iStateAfterDispatch, rxPKST_CREATED * 10 + rxPKST_DISPATCHED);
  EXPECT_EQ(Count().bodies, (std::vector<std::string>{"First.csl", "Second.csl"}));
  EXPECT_EQ(pPipeline->iPacketState, rxPKST_DESTROYED);
  RxPipelineDestroy(pPipeline);
}

TEST_F(ExecuteTest, LockingExternalReadOnlyDataWritesAHeapCopy) {
  Probe() = ExecuteProbe();
  std::memset(Probe().auCaller, 0x11, sizeof Probe().auCaller);
  RxClusterDefinition sCluster = {"Bytes.csl", 4, 0, nullptr};
  TestDefinition sWriter("Writer.csl", 0, rxCLVALID_NOCHANGE, WriteExternalCluster);
  sWriter.Cluster(&sCluster, rxCLREQ_REQUIRED);
  RxPipeline* pPipeline = LockedWith({sWriter.Def()});
  ASSERT_EQ(RxLockedPipeUnlock(pPipeline), pPipeline);
  ASSERT_EQ(RxPipelineExecute(pPipeline, nullptr, TRUE), pPipeline);
  ASSERT_NE(Probe().pLocked, nullptr);
  EXPECT_NE(Probe().pLockedData, static_cast<void*>(Probe().auCaller));
  for (RwUInt8 u : Probe().auCaller) ASSERT_EQ(u, 0x11);
  // The copy went back to the heap with the packet: the heap is one free block again.
  RxHeap* pHeap = RxHeapGetGlobalHeap();
  EXPECT_EQ(pHeap->uEntriesUsed, 1u);
  // Still dirty although this execution asked for a reset: the reset comes ahead of the bodies,
  // and the copy made by the write lock marks the heap again.
  EXPECT_TRUE(pHeap->bDirty);
  RxPipelineDestroy(pPipeline);
}

TEST_F(ExecuteTest, TheHeapIsResetOnlyWhenAskedAndUsed) {
  TestDefinition sOnly("Only.csl", 0);
  RxPipeline* pPipeline = LockedWith({sOnly.Def()});
  ASSERT_EQ(RxLockedPipeUnlock(pPipeline), pPipeline);
  RxHeap* pHeap = RxHeapGetGlobalHeap();
  void* pBlock = RxHeapAlloc(pHeap, 64);
  ASSERT_EQ(RxPipelineExecute(pPipeline, nullptr, FALSE), pPipeline);
  // The 64 bytes come off the front of the one free block, leaving a single remainder of 3904
  // bytes behind its own 32-byte header.
  EXPECT_EQ(pHeap->uEntriesUsed, 1u);
  EXPECT_EQ(pHeap->pFreeBlocks[0].uSize, 4000u - 64u - 32u);  // the block is still out
  // The reset takes pBlock back without a free, so from here on the pointer serves only for the
  // address comparison below.
  ASSERT_EQ(RxPipelineExecute(pPipeline, nullptr, TRUE), pPipeline);
  EXPECT_EQ(pHeap->pFreeBlocks[0].uSize, 4000u);
  EXPECT_FALSE(pHeap->bDirty);
  EXPECT_EQ(RxHeapAlloc(pHeap, 64), pBlock);
  RxPipelineDestroy(pPipeline);
}

TEST_F(ExecuteTest, ExecutionsDoNotNest) {
  Probe() = ExecuteProbe();
  TestDefinition sOuter("Outer.csl", 0, rxCLVALID_NOCHANGE, StartAnother);
  RxPipeline* pPipeline = LockedWith({sOuter.Def()});
  ASSERT_EQ(RxLockedPipeUnlock(pPipeline), pPipeline);
  Probe().pPipeline = pPipeline;
  EXPECT_EQ(RxPipelineExecute(pPipeline, nullptr, FALSE), pPipeline);
  RxPipelineDestroy(pPipeline);
}

TEST_F(ExecuteTest, ClusterDataComesFromTheHeapAndGoesBackToIt) {
  RxCluster sCluster = {};
  RxHeap* pHeap = RxHeapGetGlobalHeap();
  ASSERT_EQ(RxClusterInitializeData(&sCluster, 10, 8), &sCluster);
  EXPECT_EQ(sCluster.uNumAlloced, 10u);
  EXPECT_EQ(sCluster.uNumUsed, 0u);
  EXPECT_EQ(sCluster.pCurrentData, sCluster.pData);
  EXPECT_TRUE(sCluster.uFlags & rxCLFLAGS_CLUSTERVALID);
  // Marks all 10 elements as used, so that shrinking to 4 has to lower the used count along with
  // the allocation.
  sCluster.uNumUsed = 10;
  ASSERT_EQ(RxClusterResizeData(&sCluster, 4), &sCluster);
  EXPECT_EQ(sCluster.uNumUsed, 4u);
  RwUInt8 auMine[8];
  RxClusterSetExternalData(&sCluster, auMine, 8, 1);
  EXPECT_EQ(pHeap->uEntriesUsed, 1u);  // the owned block went back
  EXPECT_EQ(RxClusterResizeData(&sCluster, 8), nullptr);  // external data is not resized
  EXPECT_EQ(RxClusterDestroyData(&sCluster), 0);
  EXPECT_EQ(sCluster.uFlags, 0);
  // A null cluster answers with all bits set, which a caller cannot tell from a cluster whose
  // attributes really are 0xFFFFFFFF.
  EXPECT_EQ(RxClusterGetAttributes(nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(RxClusterGetAttributes(RxClusterSetAttributes(&sCluster, 9)), 9u);
}

}  // namespace
