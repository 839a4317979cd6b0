// Pipelines and their locked edits: fragments, deletion with renumbering, paths, finding
// nodes, cloning, requesting clusters and destruction.
#include <cstring>

#include "tests/engine_pipe/pipe_fixture.h"

namespace {

using pipe_fixture::Count;
using pipe_fixture::ErrorIs;
using pipe_fixture::LockedWith;
using pipe_fixture::Link;
using pipe_fixture::StartedPipelines;
using pipe_fixture::TakeError;
using pipe_fixture::TestDefinition;

using PipelineTest = StartedPipelines;

// The definitions are a variable argument list that ends at the first null. Here the null comes at
// once, and uFirst starts at 99 to show that the call does not write the index when it adds
// nothing.
TEST_F(PipelineTest, AFragmentOfAnEmptyListReturnsNullAndRecordsNothing) {
  RxPipeline* pPipeline = RxPipelineLock(RxPipelineCreate());
  ASSERT_NE(pPipeline, nullptr);
  RwUInt32 uFirst = 99;
  EXPECT_EQ(RxLockedPipeAddFragment(pPipeline, &uFirst, nullptr), nullptr);
  EXPECT_EQ(uFirst, 99u);
  EXPECT_EQ(TakeError().iErrorCode, E_RW_NOERROR);
  EXPECT_TRUE(RxPipelineDestroy(pPipeline));
}

// The pipeline already holds one node, so the fragment starts at index 1 and its targets are
// pipeline indices, not positions within the fragment. C.csl serves two nodes at once, which a
// shared definition allows.
TEST_F(PipelineTest, AFragmentChainsItsNodesThroughOutputZero) {
  TestDefinition sA("A.csl", 1), sB("B.csl", 2), sC("C.csl", 0);
  RxPipeline* pPipeline = LockedWith({sC.Def()});
  RwUInt32 uFirst = 0;
  ASSERT_EQ(RxLockedPipeAddFragment(pPipeline, &uFirst, sA.Def(), sB.Def(), sC.Def(), nullptr), pPipeline);
  EXPECT_EQ(uFirst, 1u);
  ASSERT_EQ(pPipeline->uNumNodes, 4u);
  EXPECT_EQ(pPipeline->pNodes[1].piOutputs[0], 2);
  EXPECT_EQ(pPipeline->pNodes[2].piOutputs[0], 3);
  // Chaining uses output 0 alone; any further output stays at -1, the value for "leads nowhere".
  EXPECT_EQ(pPipeline->pNodes[2].piOutputs[1], -1);
  RxPipelineDestroy(pPipeline);
}

TEST_F(PipelineTest, AFailedFragmentLeavesThePipelineAsItWas) {
  TestDefinition sEnd("End.csl", 0), sA("A.csl", 1);
  RxPipeline* pPipeline = LockedWith({sA.Def()});
  // The first new node has no output to lead to the second.
  EXPECT_EQ(RxLockedPipeAddFragment(pPipeline, nullptr, sEnd.Def(), sA.Def(), nullptr), nullptr);
  EXPECT_EQ(pPipeline->uNumNodes, 1u);
  EXPECT_EQ(pPipeline->pNodes[0].pNodeDef, sA.Def());
  // The slot after the last node is empty again, so the failed call left no half-added node for a
  // later one to trip over.
  EXPECT_EQ(pPipeline->pNodes[1].pNodeDef, nullptr);
  RxPipelineDestroy(pPipeline);
}

// Each error is taken right after the call that caused it, so that one check cannot be answered by
// the error of another. The null pipeline is reported under plugin 0, the pipeline errors under
// the core plugin.
TEST_F(PipelineTest, FragmentErrorsAreRecordedWithTheirCodes) {
  TestDefinition sWide("Wide.csl", 33), sA("A.csl", 1);
  RxPipeline* pPipeline = RxPipelineCreate();
  EXPECT_EQ(RxLockedPipeAddFragment(pPipeline, nullptr, sA.Def(), nullptr), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), rwID_COREPLUGIN, E_RX_UNLOCKEDPIPE));
  EXPECT_EQ(RxLockedPipeAddFragment(nullptr, nullptr, sA.Def(), nullptr), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), 0, E_RW_NULLP));
  RxPipelineLock(pPipeline);
  EXPECT_EQ(RxLockedPipeAddFragment(pPipeline, nullptr, sWide.Def(), nullptr), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), rwID_COREPLUGIN, E_RX_NODETOOMANYOUTPUTS));
  // All 64 nodes still fit after the refused definition, so that refusal used up no slot. The next
  // node is number 65, over the limit, and the count stays at 64.
  for (int i = 0; i < 64; ++i) ASSERT_NE(RxLockedPipeAddFragment(pPipeline, nullptr, sA.Def(), nullptr), nullptr);
  EXPECT_EQ(RxLockedPipeAddFragment(pPipeline, nullptr, sA.Def(), nullptr), nullptr);
  EXPECT_TRUE(ErrorIs(TakeError(), rwID_COREPLUGIN, E_RX_TOOMANYNODES));
  EXPECT_EQ(pPipeline->uNumNodes, 64u);
  RxPipelineDestroy(pPipeline);
}

// The paths before the deletion are A to B, A to D, B to C and C to D, as indices 0 to 1, 0 to 3,
// 1 to 2 and 2 to 3. Removing node 1 turns targets of 1 into -1 and lowers higher ones by one, so
// both 3s become 2.
TEST_F(PipelineTest, DeletingANodeRenumbersLaterTargetsAndCutsPathsToIt) {
  TestDefinition sA("A.csl", 2), sB("B.csl", 1), sC("C.csl", 1), sD("D.csl", 0);
  RxPipeline* pPipeline = LockedWith({sA.Def(), sB.Def(), sC.Def(), sD.Def()});
  Link(pPipeline, 0, 0, 1);
  Link(pPipeline, 0, 1, 3);
  Link(pPipeline, 1, 0, 2);
  Link(pPipeline, 2, 0, 3);
  ASSERT_NE(RxLockedPipeDeleteNode(pPipeline, &pPipeline->pNodes[1]), nullptr);
  ASSERT_EQ(pPipeline->uNumNodes, 3u);
  EXPECT_EQ(pPipeline->pNodes[0].piOutputs[0], -1);  // led to the deleted node
  EXPECT_EQ(pPipeline->pNodes[0].piOutputs[1], 2);   // D moved down
  EXPECT_EQ(pPipeline->pNodes[1].pNodeDef, sC.Def());
  EXPECT_EQ(pPipeline->pNodes[1].piOutputs[0], 2);
  // Every slot keeps its own output array.
  EXPECT_EQ(pPipeline->pNodes[2].piOutputs, pPipeline->pNodes[0].piOutputs + 2 * rxNODEMAXOUTPUTS);
  // No node moves down when the last one goes, so this checks the cutting alone: both paths that
  // led to D become -1.
  ASSERT_NE(RxLockedPipeDeleteNode(pPipeline, &pPipeline->pNodes[2]), nullptr);  // the last node
  EXPECT_EQ(pPipeline->pNodes[0].piOutputs[1], -1);
  EXPECT_EQ(pPipeline->pNodes[1].piOutputs[0], -1);
  RxPipelineDestroy(pPipeline);
}

TEST_F(PipelineTest, PathsNeedAFreeOutputOfThePipelineAndTheRightTarget) {
  TestDefinition sA("A.csl", 1), sB("B.csl", 0);
  RxPipeline* pPipeline = LockedWith({sA.Def(), sB.Def()});
  // Holds -1 like a free output, so it can be refused only because its address lies outside the
  // pipeline's own output arrays.
  RwInt32 iForeign = -1;
  // An output is named by the address of its slot, and the slot holds the target's index. Adding
  // and deleting paths change the value in place, so this pointer stays good through the test.
  RwInt32* piOut = &pPipeline->pNodes[0].piOutputs[0];
  EXPECT_EQ(RxLockedPipeAddPath(pPipeline, &iForeign, &pPipeline->pNodes[1]), nullptr);
  EXPECT_EQ(RxLockedPipeAddPath(pPipeline, piOut, &pPipeline->pNodes[1]), pPipeline);
  EXPECT_EQ(RxLockedPipeAddPath(pPipeline, piOut, &pPipeline->pNodes[0]), nullptr);  // taken
  EXPECT_EQ(RxLockedPipeDeletePath(pPipeline, piOut, &pPipeline->pNodes[0]), nullptr);  // leads elsewhere
  EXPECT_EQ(RxLockedPipeDeletePath(pPipeline, piOut, &pPipeline->pNodes[1]), pPipeline);
  EXPECT_EQ(*piOut, -1);
  // The finder returns the address of the slot, ready to pass to the path functions, and not the
  // target stored in it.
  EXPECT_EQ(RxPipelineNodeFindOutputByName(&pPipeline->pNodes[0], "Out0"), piOut);
  // A.csl has one output, so index 1 is out of range even though the array behind it has room for
  // more.
  EXPECT_EQ(RxPipelineNodeFindOutputByIndex(&pPipeline->pNodes[0], 1), nullptr);
  RxPipelineDestroy(pPipeline);
}

// The count is the number of nodes from the match to the end of the array, the match included.
// With X, Y, X, Z a match at 0 gives 4 and one at 2 gives 2; a failed search writes -1. The search
// begins behind the start node, so passing the last match finds the next.
TEST_F(PipelineTest, FindingByNameAfterAStartNodeCountsFromTheMatchToTheEnd) {
  TestDefinition sX("X.csl", 0), sY("Y.csl", 0), sZ("Z.csl", 0);
  RxPipeline* pPipeline = LockedWith({sX.Def(), sY.Def(), sX.Def(), sZ.Def()});
  RwInt32 iCount = 0;
  EXPECT_EQ(RxPipelineFindNodeByName(pPipeline, "X.csl", nullptr, &iCount), &pPipeline->pNodes[0]);
  EXPECT_EQ(iCount, 4);
  EXPECT_EQ(RxPipelineFindNodeByName(pPipeline, "X.csl", &pPipeline->pNodes[0], &iCount), &pPipeline->pNodes[2]);
  EXPECT_EQ(iCount, 2);
  EXPECT_EQ(RxPipelineFindNodeByName(pPipeline, "X.csl", &pPipeline->pNodes[2], &iCount), nullptr);
  EXPECT_EQ(iCount, -1);
  // This node belongs to no pipeline. Used as a start it makes the search fail, even though Z.csl
  // is there to be found.
  RxPipelineNode sStranger = {};
  // Cleared first because the failed search above already left -1, which would hide a call that
  // wrote nothing.
  iCount = 0;
  EXPECT_EQ(RxPipelineFindNodeByName(pPipeline, "Z.csl", &sStranger, &iCount), nullptr);
  EXPECT_EQ(iCount, -1);
  EXPECT_EQ(RxPipelineFindNodeByIndex(pPipeline, 3), &pPipeline->pNodes[3]);
  EXPECT_EQ(RxPipelineFindNodeByIndex(pPipeline, 4), nullptr);
  RxPipelineDestroy(pPipeline);
}

TEST_F(PipelineTest, DestroyingReleasesEveryNodeOnceLockedOrNot) {
  TestDefinition sA("A.csl", 1), sB("B.csl", 1), sC("C.csl", 0);
  // The definitions outlive both rounds. The second can expect three initialisations again only
  // because the first brought every use count back to 0.
  for (bool bLockedAtTheEnd : {false, true}) {
    Count() = pipe_fixture::Counters();
    RxPipeline* pPipeline = RxPipelineLock(RxPipelineCreate());
    ASSERT_NE(RxLockedPipeAddFragment(pPipeline, nullptr, sA.Def(), sB.Def(), sC.Def(), nullptr), nullptr);
    for (RwUInt32 i = 0; i < 3; ++i) ASSERT_NE(RxPipelineNodeCreateInitData(&pPipeline->pNodes[i], 16), nullptr);
    ASSERT_EQ(RxLockedPipeUnlock(pPipeline), pPipeline);
    EXPECT_EQ(Count().iPipelineNodeInit, 3);
    EXPECT_EQ(Count().iNodeInit, 3);
    // Locking already takes the definitions out of use, so destroying a locked pipeline must not
    // release them a second time. The totals below are therefore the same in both rounds.
    if (bLockedAtTheEnd) ASSERT_EQ(RxPipelineLock(pPipeline), pPipeline);
    EXPECT_TRUE(RxPipelineDestroy(pPipeline));
    EXPECT_EQ(Count().iPipelineNodeTerm, 3);
    EXPECT_EQ(Count().iNodeTerm, 3);
    EXPECT_EQ(sA.Def()->iUseCount, 0);
  }
  EXPECT_FALSE(RxPipelineDestroy(nullptr));
}

TEST_F(PipelineTest, AClonedPipelineHasItsOwnNodesAndInitData) {
  TestDefinition sA("A.csl", 1), sB("B.csl", 0);
  RxPipeline* pPipeline = RxPipelineLock(RxPipelineCreate());
  RxLockedPipeAddFragment(pPipeline, nullptr, sA.Def(), sB.Def(), nullptr);
  // Four bytes without a terminator, which is why the copy is compared with memcmp over the same
  // length and not as a string.
  std::memcpy(RxPipelineNodeCreateInitData(&pPipeline->pNodes[1], 4), "init", 4);
  pPipeline->uPluginId = 7;
  ASSERT_NE(RxLockedPipeUnlock(pPipeline), nullptr);
  EXPECT_EQ(RxPipelineClone(RxPipelineLock(pPipeline)), nullptr);  // locked: refused
  // Unlocks again after the refused clone, since a pipeline can be cloned only while unlocked.
  RxLockedPipeUnlock(pPipeline);

  RxPipeline* pCopy = RxPipelineClone(pPipeline);
  ASSERT_NE(pCopy, nullptr);
  EXPECT_FALSE(pCopy->iLocked);
  EXPECT_EQ(pCopy->uPluginId, 7u);
  ASSERT_EQ(pCopy->uNumNodes, 2u);
  // Paths are indices into the pipeline's own nodes, so the same number is right in the copy
  // without adjustment.
  EXPECT_EQ(pCopy->pNodes[0].piOutputs[0], 1);
  EXPECT_NE(pCopy->pNodes[1].pInitData, pPipeline->pNodes[1].pInitData);
  EXPECT_EQ(std::memcmp(pCopy->pNodes[1].pInitData, "init", 4), 0);
  // The copy's node counts as a second user of the shared definition. The first destruction below
  // takes the count from 2 to 1 and ends nothing; the second reaches 0.
  EXPECT_EQ(sA.Def()->iUseCount, 2);
  const int iTermsBefore = Count().iNodeTerm;
  RxPipelineDestroy(pPipeline);
  EXPECT_EQ(Count().iNodeTerm, iTermsBefore);
  RxPipelineDestroy(pCopy);
  EXPECT_EQ(Count().iNodeTerm, iTermsBefore + 2);  // once per definition, when its last node goes
}

TEST_F(PipelineTest, AClonedPrivateDefinitionBelongsToTheCopyAlone) {
  RxClusterDefinition sExtra = {"Extra.csl", 8, 0, nullptr};
  TestDefinition sA("A.csl", 0);
  RxPipeline* pPipeline = LockedWith({sA.Def()});
  // Requesting a cluster replaces the shared definition with one owned by this node. A clone that
  // merely copied the pointer would leave two pipelines owning the same memory.
  ASSERT_NE(RxPipelineNodeRequestCluster(pPipeline, &pPipeline->pNodes[0], &sExtra), nullptr);
  ASSERT_EQ(RxLockedPipeUnlock(pPipeline), pPipeline);
  RxPipeline* pCopy = RxPipelineClone(pPipeline);
  ASSERT_NE(pCopy, nullptr);
  EXPECT_NE(pCopy->pNodes[0].pNodeDef, pPipeline->pNodes[0].pNodeDef);
  EXPECT_EQ(pCopy->pNodes[0].pNodeDef->uNumClustersOfInterest, 1u);
  // Both locked, so neither definition is in use; destroying one leaves the other whole.
  RxPipelineLock(pPipeline);
  RxPipelineLock(pCopy);
  RxPipelineDestroy(pPipeline);
  // Reads the name after the other pipeline is gone, so a definition shared between the two would
  // already have been freed here.
  EXPECT_STREQ(pCopy->pNodes[0].pNodeDef->pszName, "A.csl");
  // The surviving definition must also be complete enough to unlock, not just readable.
  ASSERT_EQ(RxLockedPipeUnlock(pCopy), pCopy);
  RxPipelineDestroy(pCopy);
}

TEST_F(PipelineTest, RequestingAClusterGivesTheNodeAPrivateOptionalCopyOnce) {
  RxClusterDefinition sListed = {"Listed.csl", 4, 0, nullptr};
  RxClusterDefinition sExtra = {"Extra.csl", 8, 0, nullptr};
  TestDefinition sA("A.csl", 2, rxCLVALID_INVALID);
  sA.Cluster(&sListed, rxCLREQ_REQUIRED, {rxCLVALID_VALID, rxCLVALID_NOCHANGE});
  RxPipeline* pPipeline = LockedWith({sA.Def()});
  RxPipelineNode* pNode = &pPipeline->pNodes[0];
  // The cluster is already listed, so the request is refused, and the node keeps the shared
  // definition: no private copy is made for nothing.
  EXPECT_EQ(RxPipelineNodeRequestCluster(pPipeline, pNode, &sListed), nullptr);
  EXPECT_EQ(pNode->pNodeDef, sA.Def());
  ASSERT_EQ(RxPipelineNodeRequestCluster(pPipeline, pNode, &sExtra), pPipeline);
  // The request swaps the definition inside the node, so it has to be read again through pNode.
  // The original stays unchanged for other users.
  const RxNodeDefinition* pCopy = pNode->pNodeDef;
  ASSERT_NE(pCopy, sA.Def());
  EXPECT_TRUE(pCopy->iEditable);
  EXPECT_STREQ(pCopy->pszName, "A.csl");
  // The text is equal but the storage is not: the copy holds its own name and does not lean on the
  // original's.
  EXPECT_NE(pCopy->pszName, sA.Def()->pszName);
  ASSERT_EQ(pCopy->uNumClustersOfInterest, 2u);
  EXPECT_EQ(pCopy->pasClustersOfInterest[1].pClusterDef, &sExtra);
  EXPECT_EQ(pCopy->piInputRequirements[0], rxCLREQ_REQUIRED);
  // The added cluster goes in at the end as optional, so existing clusters keep their indices and
  // their requirements.
  EXPECT_EQ(pCopy->piInputRequirements[1], rxCLREQ_OPTIONAL);
  EXPECT_EQ(pCopy->pasOutputs[0].piValidity[0], rxCLVALID_VALID);
  EXPECT_EQ(pCopy->pasOutputs[0].piValidity[1], rxCLVALID_INVALID);  // the output's allOther
  EXPECT_STREQ(pCopy->pasOutputs[1].pszName, "Out1");
  RxClusterDefinition sOther = {"Other.csl", 4, 0, nullptr};
  // Replacing puts the new cluster at the index of the old one, so the count stays at 2 and index
  // 0 now means sOther.
  ASSERT_EQ(RxPipelineNodeReplaceCluster(pPipeline, pNode, &sListed, &sOther), pPipeline);
  EXPECT_EQ(pNode->pNodeDef->pasClustersOfInterest[0].pClusterDef, &sOther);
  EXPECT_EQ(pNode->pNodeDef->uNumClustersOfInterest, 2u);
  RxPipelineDestroy(pPipeline);  // frees the private copy (the sanitizer build watches)
}

// The replacement is appended, takes over the paths, and then the old node is deleted. New.csl is
// at 3 at first; when B at 1 goes, C moves from 2 to 1 and New.csl from 3 to 2.
TEST_F(PipelineTest, ReplacingANodeKeepsItsPathsBothWays) {
  TestDefinition sA("A.csl", 1), sB("B.csl", 1), sNew("New.csl", 2), sC("C.csl", 0);
  RxPipeline* pPipeline = LockedWith({sA.Def(), sB.Def(), sC.Def()});
  Link(pPipeline, 0, 0, 1);
  Link(pPipeline, 1, 0, 2);
  ASSERT_EQ(RxLockedPipeReplaceNode(pPipeline, &pPipeline->pNodes[1], sNew.Def()), pPipeline);
  ASSERT_EQ(pPipeline->uNumNodes, 3u);
  EXPECT_EQ(pPipeline->pNodes[2].pNodeDef, sNew.Def());
  EXPECT_EQ(pPipeline->pNodes[0].piOutputs[0], 2);
  EXPECT_EQ(pPipeline->pNodes[2].piOutputs[0], 1);  // C moved down
  // B had one output to hand over, so the second output of the replacement has no path to inherit.
  EXPECT_EQ(pPipeline->pNodes[2].piOutputs[1], -1);
  ASSERT_EQ(RxLockedPipeUnlock(pPipeline), pPipeline);
  // Unlocking sorts the nodes along their paths, A, New, C, so node indices and pointers taken
  // before an unlock may name another node afterwards.
  EXPECT_EQ(pPipeline->pNodes[1].pNodeDef, sNew.Def());
  RxPipelineDestroy(pPipeline);
}

TEST_F(PipelineTest, InsertingBetweenTwoNodesRunsThroughTheNewOne) {
  TestDefinition sA("A.csl", 1), sMid("Mid.csl", 1), sC("C.csl", 0);
  RxPipeline* pPipeline = RxPipelineLock(RxPipelineCreate());
  RxLockedPipeAddFragment(pPipeline, nullptr, sA.Def(), sC.Def(), nullptr);
  ASSERT_EQ(RxLockedPipeUnlock(pPipeline), pPipeline);
  // The pipeline goes in unlocked here, unlike with the RxLockedPipe calls. The node pointers are
  // taken from the array afresh for each call, because an insertion moves nodes to other slots.
  ASSERT_EQ(RxPipelineInsertNodeBetween(pPipeline, &pPipeline->pNodes[0], &pPipeline->pNodes[1], sMid.Def()),
            pPipeline);
  ASSERT_EQ(pPipeline->uNumNodes, 3u);
  EXPECT_EQ(pPipeline->pNodes[1].pNodeDef, sMid.Def());
  // The direct path from 0 to 1 has become 0 to 1 to 2: A's output now leads to Mid, and Mid took
  // over A's old target, C.
  EXPECT_EQ(pPipeline->pNodes[0].piOutputs[0], 1);
  EXPECT_EQ(pPipeline->pNodes[1].piOutputs[0], 2);
  // "after" must follow "before".
  EXPECT_EQ(RxPipelineInsertNodeBetween(pPipeline, &pPipeline->pNodes[2], &pPipeline->pNodes[0], sMid.Def()), nullptr);
  // In front of the entry node.
  ASSERT_EQ(RxPipelineInsertNodeBetween(pPipeline, nullptr, &pPipeline->pNodes[0], sMid.Def()), pPipeline);
  // With no "before" node the new one becomes the entry at index 0 and pushes the others up by
  // one.
  EXPECT_EQ(pPipeline->pNodes[0].pNodeDef, sMid.Def());
  EXPECT_EQ(pPipeline->pNodes[1].pNodeDef, sA.Def());
  RxPipelineDestroy(pPipeline);
}

TEST_F(PipelineTest, ConfigMessagesAndConnectedOutputs) {
  TestDefinition sA("A.csl", 3), sB("B.csl", 0), sC("C.csl", 0);
  RxPipeline* pPipeline = LockedWith({sA.Def(), sB.Def(), sC.Def()});
  // Output 0 leads to the later node and output 2 to the earlier one, with output 1 left open, so
  // the order of visits shows whether outputs or nodes are followed.
  Link(pPipeline, 0, 0, 2);
  Link(pPipeline, 0, 2, 1);
  EXPECT_EQ(RxPipelineNodeSendConfigMsg(nullptr, 1, 2, nullptr), -1);
  EXPECT_EQ(RxPipelineNodeSendConfigMsg(&pPipeline->pNodes[0], 1, 2, nullptr), 0);
  std::vector<RxPipelineNode*> apSeen;
  // The lambda captures nothing, so it converts to the plain function pointer the call takes; the
  // vector travels through pData instead.
  auto fnVisit = [](RxPipelineNode*, RxPipelineNode* pNext, void* pData) -> RxPipelineNode* {
    static_cast<std::vector<RxPipelineNode*>*>(pData)->push_back(pNext);
    return pNext;
  };
  EXPECT_EQ(RxPipelineNodeForAllConnectedOutputs(&pPipeline->pNodes[0], pPipeline, fnVisit, &apSeen),
            &pPipeline->pNodes[0]);
  // Two visits for three outputs: the open output 1 is skipped. C comes before B, so the walk goes
  // by output number.
  ASSERT_EQ(apSeen.size(), 2u);
  EXPECT_EQ(apSeen[0], &pPipeline->pNodes[2]);
  EXPECT_EQ(apSeen[1], &pPipeline->pNodes[1]);
  // Without a callback the call returns null in place of the node.
  EXPECT_EQ(RxPipelineNodeForAllConnectedOutputs(&pPipeline->pNodes[0], pPipeline, nullptr, nullptr), nullptr);
  RxPipelineDestroy(pPipeline);
}

}  // namespace
