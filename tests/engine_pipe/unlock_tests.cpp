// Unlocking: node order, the error codes of a malformed pipeline, cluster requirements,
// packet slots and the node and definition initialisers.
#include <algorithm>

#include "tests/engine_pipe/pipe_fixture.h"

namespace {

using pipe_fixture::Count;
using pipe_fixture::ErrorIs;
using pipe_fixture::LockedWith;
using pipe_fixture::Link;
using pipe_fixture::StartedPipelines;
using pipe_fixture::TakeError;
using pipe_fixture::TestDefinition;

using UnlockTest = StartedPipelines;

TEST_F(UnlockTest, OneNodeWithoutClustersGetsNoSlotsAndItsDefinitionInitialisedOnce) {
  TestDefinition sOnly("Only.csl", 0);
  RxPipeline* apPipelines[3];
  // Three pipelines share one definition, which separates the two kinds of initialiser: the
  // definition's own runs once, while the per-pipeline one runs at each unlock and counts 3. The
  // definition's use count also reaches 3.
  for (RxPipeline*& pPipeline : apPipelines) {
    pPipeline = LockedWith({sOnly.Def()});
    ASSERT_EQ(RxLockedPipeUnlock(pPipeline), pPipeline);
    EXPECT_FALSE(pPipeline->iLocked);
    EXPECT_EQ(pPipeline->uPacketNumClusterSlots, 0u);
    EXPECT_EQ(pPipeline->uNumInputRequirements, 0u);
    EXPECT_EQ(pPipeline->pNodes[0].puSlotsContinue[0], 0xFFFFFFFFu);
    EXPECT_EQ(pPipeline->pNodes[0].ppSlotClusterRefs, nullptr);
    EXPECT_NE(pPipeline->pPacket, nullptr);
  }
  EXPECT_EQ(Count().iNodeInit, 1);
  EXPECT_EQ(Count().iPipelineNodeInit, 3);
  EXPECT_EQ(Count().iConfig, 3);
  EXPECT_EQ(sOnly.Def()->iUseCount, 3);
  // The definition's terminator has to wait until the last user is gone. Destroying three
  // pipelines takes the use count from 3 down to 0 and ends the definition once, not three times.
  for (RxPipeline* pPipeline : apPipelines) RxPipelineDestroy(pPipeline);
  EXPECT_EQ(Count().iNodeTerm, 1);
}

TEST_F(UnlockTest, MalformedPipelinesFailWithTheirCodesAndStayLocked) {
  TestDefinition sA("A.csl", 1), sB("B.csl", 1), sC("C.csl", 1), sEnd("End.csl", 0);
  // Entry node with an input.
  RxPipeline* pPipeline = LockedWith({sA.Def(), sEnd.Def()});
  // Link takes the source node, its output and the target node, so this joins output 0 of node 0
  // to node 1. Making node 1 the entry then gives the pipeline an entry that another node feeds.
  Link(pPipeline, 0, 0, 1);
  RxLockedPipeSetEntryPoint(pPipeline, &pPipeline->pNodes[1]);
  EXPECT_EQ(RxLockedPipeUnlock(pPipeline), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), rwID_COREPLUGIN, E_RX_INVALIDENTRYPOINT));
  EXPECT_TRUE(pPipeline->iLocked);
  // A failed unlock leaves the pipeline with the caller, still locked, so it has to be destroyed
  // here before the variable is reused.
  RxPipelineDestroy(pPipeline);
  // Two nodes with no path between them.
  pPipeline = LockedWith({sEnd.Def(), sEnd.Def()});
  EXPECT_EQ(RxLockedPipeUnlock(pPipeline), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), rwID_COREPLUGIN, E_RX_FRAGMENTEDPIPELINE));
  RxPipelineDestroy(pPipeline);
  // A loop between two nodes behind the entry.
  pPipeline = LockedWith({sA.Def(), sB.Def(), sC.Def()});
  // The links form 0 -> 1 -> 2 -> 1. Node 1 waits for an input from node 2, and node 2 waits for
  // node 1, so neither can be placed after its last input.
  Link(pPipeline, 0, 0, 1);
  Link(pPipeline, 1, 0, 2);
  Link(pPipeline, 2, 0, 1);
  EXPECT_EQ(RxLockedPipeUnlock(pPipeline), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), rwID_COREPLUGIN, E_RX_CYCLICPIPELINE));
  EXPECT_TRUE(pPipeline->iLocked);
  // The count covers the whole test so far: the three malformed pipelines are rejected before a
  // per-pipeline node initialiser runs, so there is nothing to undo.
  EXPECT_EQ(Count().iPipelineNodeInit, 0);
  RxPipelineDestroy(pPipeline);
  // Unlocking what is not locked.
  EXPECT_EQ(RxLockedPipeUnlock(RxPipelineCreate()), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), rwID_COREPLUGIN, E_RX_UNLOCKEDPIPE));
}

TEST_F(UnlockTest, ANodeIsPlacedOnlyAfterItsLastInput) {
  TestDefinition sA("A.csl", 2), sB("B.csl", 1), sC("C.csl", 0);
  // Built in the order C, B, A with A the entry: A -> C, A -> B, B -> C.
  RxPipeline* pPipeline = LockedWith({sC.Def(), sB.Def(), sA.Def()});
  // C has two inputs, one straight from A and one through B. A goes first; its direct link alone
  // does not release C, so B is placed next and C last, giving A, B, C from the editing order C,
  // B, A.
  Link(pPipeline, 2, 0, 0);
  Link(pPipeline, 2, 1, 1);
  Link(pPipeline, 1, 0, 0);
  RxLockedPipeSetEntryPoint(pPipeline, &pPipeline->pNodes[2]);
  ASSERT_EQ(RxLockedPipeUnlock(pPipeline), pPipeline);
  EXPECT_EQ(pPipeline->pNodes[0].pNodeDef, sA.Def());
  EXPECT_EQ(pPipeline->pNodes[1].pNodeDef, sB.Def());
  EXPECT_EQ(pPipeline->pNodes[2].pNodeDef, sC.Def());
  // Outputs hold node indices, so sorting has to rewrite them. A's output 0 named node 0 while C
  // stood there and must now say 2; its output 1 still says 1 because B did not move. The entry
  // index likewise goes from 2 to 0.
  EXPECT_EQ(pPipeline->pNodes[0].piOutputs[0], 2);
  EXPECT_EQ(pPipeline->pNodes[0].piOutputs[1], 1);
  EXPECT_EQ(pPipeline->pNodes[1].piOutputs[0], 2);
  EXPECT_EQ(pPipeline->uEntryPoint, 0u);
  // Locking again lays the nodes out in their editing slots, paths kept.
  ASSERT_EQ(RxPipelineLock(pPipeline), pPipeline);
  // Relocking also ends the per-pipeline state of the three nodes, hence three terminator calls.
  // The nodes keep the sorted order, so A's output 1 still leads to B at index 1.
  EXPECT_EQ(pPipeline->pNodes[0].piOutputs[1], 1);
  EXPECT_EQ(Count().iPipelineNodeTerm, 3);
  RxPipelineDestroy(pPipeline);
}

TEST_F(UnlockTest, ARequiredClusterInvalidOnItsOnlyPathFailsAndAnOptionalOneIsDropped) {
  RxClusterDefinition sCluster = {"Colours.csl", 4, 0, nullptr};
  // The same two-node graph is built twice and differs just in how strongly Use asks for the
  // cluster. Kill does not list the cluster itself, so the validity given to its constructor
  // decides what leaves its output.
  for (RwInt32 iRequirement : {rxCLREQ_REQUIRED, rxCLREQ_OPTIONAL}) {
    TestDefinition sKill("Kill.csl", 1, rxCLVALID_INVALID), sUse("Use.csl", 0);
    sUse.Cluster(&sCluster, iRequirement);
    RxPipeline* pPipeline = LockedWith({sKill.Def(), sUse.Def()});
    Link(pPipeline, 0, 0, 1);
    if (iRequirement == rxCLREQ_REQUIRED) {
      EXPECT_EQ(RxLockedPipeUnlock(pPipeline), nullptr);
      EXPECT_TRUE(ErrorIs(TakeError(), rwID_COREPLUGIN, E_RX_DEP_DEPENDENCIESMISMATCH));
    } else {
      ASSERT_EQ(RxLockedPipeUnlock(pPipeline), pPipeline);
      EXPECT_EQ(pPipeline->uPacketNumClusterSlots, 0u);
      EXPECT_EQ(pPipeline->uNumInputRequirements, 0u);
      // A dropped cluster keeps its place in the node's list but maps to slot -1, and the lookup
      // returns NULL. Code in a node that asks for an optional cluster must therefore check the
      // pointer.
      EXPECT_EQ(pPipeline->pNodes[1].piInputToClusterSlot[0], -1);
      EXPECT_EQ(RxPipelineNodeGetPipelineCluster(&pPipeline->pNodes[1], 0), nullptr);
    }
    RxPipelineDestroy(pPipeline);
  }
}

TEST_F(UnlockTest, DefinitionErrorsOfClusterLists) {
  RxClusterDefinition sCluster = {"Twice.csl", 4, 0, nullptr};
  TestDefinition sTwice("Twice.csl", 0), sNull("Null.csl", 0);
  // Listing one definition twice is an error even though the two entries ask for it with different
  // strength. A NULL entry in the list has its own code, tested below.
  sTwice.Cluster(&sCluster, rxCLREQ_REQUIRED).Cluster(&sCluster, rxCLREQ_OPTIONAL);
  sNull.Cluster(nullptr, rxCLREQ_REQUIRED);
  RxPipeline* pPipeline = LockedWith({sTwice.Def()});
  EXPECT_EQ(RxLockedPipeUnlock(pPipeline), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), rwID_COREPLUGIN, E_RX_DEP_DUPLICATECLUSTERDEFS));
  RxPipelineDestroy(pPipeline);
  pPipeline = LockedWith({sNull.Def()});
  EXPECT_EQ(RxLockedPipeUnlock(pPipeline), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), rwID_COREPLUGIN, E_RX_DEP_NULLCLUSTERDEF));
  RxPipelineDestroy(pPipeline);
}

TEST_F(UnlockTest, ClustersSideBySideTakeTheirOwnSlotsAndALaterOneReusesAFreedSlot) {
  RxClusterDefinition asClusters[3] = {{"K0.csl", 4, 0x10, nullptr}, {"K1.csl", 4, 0x20, nullptr},
                                       {"K2.csl", 4, 0x30, nullptr}};
  // Make creates K0 and K1; Use needs both and ends them; Late creates K2 for End.
  TestDefinition sMake("Make.csl", 1), sUse("Use.csl", 1, rxCLVALID_INVALID), sLate("Late.csl", 1),
      sEnd("End.csl", 0);
  // rxCLREQ_DONTWANT with a valid output is how a node creates a cluster: Make asks for nothing on
  // input, yet K0 and K1 are valid when they leave its output 0.
  sMake.Cluster(&asClusters[0], rxCLREQ_DONTWANT, {rxCLVALID_VALID}).Cluster(&asClusters[1], rxCLREQ_DONTWANT,
                                                                               {rxCLVALID_VALID});
  sUse.Cluster(&asClusters[0], rxCLREQ_REQUIRED).Cluster(&asClusters[1], rxCLREQ_REQUIRED);
  sLate.Cluster(&asClusters[2], rxCLREQ_DONTWANT, {rxCLVALID_VALID});
  sEnd.Cluster(&asClusters[2], rxCLREQ_REQUIRED);
  RxPipeline* pPipeline = RxPipelineLock(RxPipelineCreate());
  // The fragment call links its nodes in argument order through output 0, so no Link calls are
  // needed. The final nullptr ends the variable argument list and must stay.
  ASSERT_NE(RxLockedPipeAddFragment(pPipeline, nullptr, sMake.Def(), sUse.Def(), sLate.Def(), sEnd.Def(), nullptr),
            nullptr);
  ASSERT_EQ(RxLockedPipeUnlock(pPipeline), pPipeline);
  // K0 and K1 are alive together between Make and Use and need two slots. K2 begins at Late, after
  // both have ended, so it can take one of those slots and the total stays 2 instead of 3.
  EXPECT_EQ(pPipeline->uPacketNumClusterSlots, 2u);
  const RxPipelineNode& sUseNode = pPipeline->pNodes[1];
  // piInputToClusterSlot is indexed by the position in the node's own cluster list, not by a
  // pipeline-wide number: for Use, 0 is K0 and 1 is K1.
  const RwInt32 iSlot0 = sUseNode.piInputToClusterSlot[0];
  const RwInt32 iSlot1 = sUseNode.piInputToClusterSlot[1];
  EXPECT_NE(iSlot0, -1);
  EXPECT_NE(iSlot1, -1);
  EXPECT_NE(iSlot0, iSlot1);
  EXPECT_EQ(pPipeline->pNodes[0].piInputToClusterSlot[0], iSlot0);  // the maker writes where the user reads
  EXPECT_EQ(pPipeline->pNodes[3].piInputToClusterSlot[0], pPipeline->pNodes[2].piInputToClusterSlot[0]);
  RxPipelineCluster* pCluster = RxPipelineNodeGetPipelineCluster(&pPipeline->pNodes[3], 0);
  ASSERT_NE(pCluster, nullptr);
  EXPECT_EQ(pCluster->pClusterDef, &asClusters[2]);
  EXPECT_EQ(RxPipelineClusterGetCreationAttributes(pCluster), 0x30u);
  // Both continue from the maker to the user through output 0.
  EXPECT_EQ(pPipeline->pNodes[0].puSlotsContinue[0] & 1u, 1u);
  // Nothing continues past the user.
  EXPECT_EQ(sUseNode.puSlotsContinue[0] & 1u, 0u);
  RxPipelineDestroy(pPipeline);
}

TEST_F(UnlockTest, InputRequirementsComeOutSortedByDefinitionAddress) {
  RxClusterDefinition asClusters[4] = {{"K0.csl", 4, 0, nullptr}, {"K1.csl", 4, 0, nullptr},
                                       {"K2.csl", 4, 0, nullptr}, {"K3.csl", 4, 0, nullptr}};
  TestDefinition sEntry("Entry.csl", 0);
  // The entry lists K2, K0, K3, K1. Elements of one array have rising addresses, so the sorted
  // requirements must read K0, K2, K3. K1 is not wanted on input and therefore is no requirement,
  // which leaves 3 of the 4.
  sEntry.Cluster(&asClusters[2], rxCLREQ_REQUIRED)
      .Cluster(&asClusters[0], rxCLREQ_OPTIONAL)
      .Cluster(&asClusters[3], rxCLREQ_REQUIRED)
      .Cluster(&asClusters[1], rxCLREQ_DONTWANT);
  RxPipeline* pPipeline = LockedWith({sEntry.Def()});
  ASSERT_EQ(RxLockedPipeUnlock(pPipeline), pPipeline);
  ASSERT_EQ(pPipeline->uNumInputRequirements, 3u);
  EXPECT_EQ(pPipeline->pInputRequirements[0].pClusterDef, &asClusters[0]);
  EXPECT_EQ(pPipeline->pInputRequirements[0].iReqType, rxCLREQ_OPTIONAL);
  EXPECT_EQ(pPipeline->pInputRequirements[1].pClusterDef, &asClusters[2]);
  EXPECT_EQ(pPipeline->pInputRequirements[2].pClusterDef, &asClusters[3]);
  EXPECT_EQ(pPipeline->uPacketNumClusterSlots, 3u);
  RxPipelineDestroy(pPipeline);
}

TEST_F(UnlockTest, AFailedNodeInitUndoesTheNodesAlreadyInitialised) {
  TestDefinition sA("A.csl", 1), sB("B.csl", 0);
  RxPipeline* pPipeline = RxPipelineLock(RxPipelineCreate());
  RxLockedPipeAddFragment(pPipeline, nullptr, sA.Def(), sB.Def(), nullptr);
  // With this flag set the per-pipeline initialiser fails, so unlocking has to roll back: use
  // counts return to 0 and definition initialisers and terminators balance.
  Count().bFailPipelineNodeInit = true;
  EXPECT_EQ(RxLockedPipeUnlock(pPipeline), nullptr);
  EXPECT_TRUE(pPipeline->iLocked);
  EXPECT_EQ(sA.Def()->iUseCount, 0);
  EXPECT_EQ(sB.Def()->iUseCount, 0);
  EXPECT_EQ(Count().iNodeInit, Count().iNodeTerm);
  Count().bFailPipelineNodeInit = false;
  // The failed attempt must leave the pipeline fit for another unlock. The link from node 0 to
  // node 1 made by the fragment call has to survive the rollback.
  ASSERT_EQ(RxLockedPipeUnlock(pPipeline), pPipeline);
  EXPECT_EQ(pPipeline->pNodes[0].piOutputs[0], 1);
  RxPipelineDestroy(pPipeline);
}

TEST_F(UnlockTest, RadixSortOrdersRecordsOfAnyCount) {
  struct Record {
    RwUInt32 uPayload;
    RwUInt32 uKey;
  };
  for (RwUInt32 uCount : {0u, 1u, 2u, 5u, 6u, 7u, 40u, 300u}) {
    std::vector<Record> asRecords(uCount);
    RwUInt32 uSeed = 12345;
    for (RwUInt32 i = 0; i < uCount; ++i) {
      // A fixed seed makes the keys the same on each run. The product wraps in 32 bits, the shift
      // drops the less random low bits, and the remainder keeps keys within 0 to 999, the range
      // passed to both sorts.
      uSeed = uSeed * 1103515245u + 12345u;
      asRecords[i] = {i, (uSeed >> 8) % 1000u};
    }
    std::vector<Record> asSelection = asRecords;
    RxRecordRadixSort(asRecords.data(), uCount, sizeof(Record), 4, 0, 999);
    RxRecordSelectionSort(asSelection.data(), uCount, sizeof(Record), 4, 0, 999);
    // Starting at 1 keeps i - 1 from wrapping and leaves counts 0 and 1 with nothing to compare.
    // Equal keys are allowed, since random keys may repeat.
    for (RwUInt32 i = 1; i < uCount; ++i) {
      ASSERT_LE(asRecords[i - 1].uKey, asRecords[i].uKey) << uCount;
      ASSERT_LE(asSelection[i - 1].uKey, asSelection[i].uKey) << uCount;
    }
  }
  Record asTwo[2] = {{0, 5}, {1, 3}};
  // A Record is 8 bytes, and a 4-byte key at offset 6 would end at byte 10, inside the next
  // record. The call must leave the array as it was, so key 5 stays ahead of 3.
  RxRecordRadixSort(asTwo, 2, sizeof(Record), 6, 0, 9);  // the key does not fit the stride
  EXPECT_EQ(asTwo[0].uKey, 5u);
  RxRecordRadixSort(asTwo, 2, sizeof(Record), 4, 9, 9);  // an empty key range
  EXPECT_EQ(asTwo[0].uKey, 5u);
}

}  // namespace
