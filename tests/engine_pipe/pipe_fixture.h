// A started engine on the null device for the pipeline tests, and small node definitions of
// their own: counters of every method call, bodies that record their order, and definitions
// built with any number of outputs and clusters of interest.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/src/pipe/p2/p2.h"
#include "engine/src/rwcore.h"
#include "platform/device/device.h"

namespace pipe_fixture {

struct Counters {
  int iNodeInit = 0;
  int iNodeTerm = 0;
  int iPipelineNodeInit = 0;
  int iPipelineNodeTerm = 0;
  int iConfig = 0;
  bool bFailPipelineNodeInit = false;
  std::vector<std::string> bodies;  // definition names in the order their bodies ran
};

inline Counters& Count() {
  static Counters s_sCounters;
  return s_sCounters;
}

inline RwBool RecordBody(RxPipelineNode* pNode, const RxNodeParams*) {
  Count().bodies.push_back(pNode->pNodeDef->pszName);
  return TRUE;
}
inline RwBool CountNodeInit(RxNodeDefinition*) {
  ++Count().iNodeInit;
  return TRUE;
}
inline void CountNodeTerm(RxNodeDefinition*) { ++Count().iNodeTerm; }
inline RwBool CountPipelineNodeInit(RxPipelineNode*) {
  ++Count().iPipelineNodeInit;
  return Count().bFailPipelineNodeInit ? FALSE : TRUE;
}
inline void CountPipelineNodeTerm(RxPipelineNode*) { ++Count().iPipelineNodeTerm; }
inline RwBool CountConfig(RxPipelineNode*, RxPipeline*) {
  ++Count().iConfig;
  return TRUE;
}

// A definition that owns its arrays. Validity of cluster k on output i is aaValidity[i][k];
// clusters not listed take the output's allOther value.
struct TestDefinition {
  std::string sName;
  std::vector<RxClusterOfInterest> asClusters;
  std::vector<RwInt32> aiRequirements;
  std::vector<std::vector<RwInt32>> aaValidity;
  std::vector<RxNodeOutput> asOutputs;
  std::vector<std::string> asOutputNames;
  RxNodeDefinition sDef = {};

  TestDefinition(const std::string& name, RwUInt32 uOutputs, RwInt32 iAllOther = rxCLVALID_NOCHANGE,
                 RxNodeBodyFn pfnBody = RecordBody)
      : sName(name), aaValidity(uOutputs), asOutputs(uOutputs), asOutputNames(uOutputs) {
    for (RwUInt32 i = 0; i < uOutputs; ++i) {
      asOutputNames[i] = "Out" + std::to_string(i);
      asOutputs[i].iAllOtherClusters = iAllOther;
    }
    sDef.sNodeMethods = {pfnBody, CountNodeInit, CountNodeTerm, CountPipelineNodeInit, CountPipelineNodeTerm,
                         CountConfig, nullptr};
    Refresh();
  }
  // Adds a cluster of interest with its requirement and its validity on every output.
  TestDefinition& Cluster(RxClusterDefinition* pCluster, RwInt32 iRequirement, std::vector<RwInt32> aiValidity = {},
                          RwInt32 iForcePresent = 0) {
    asClusters.push_back({pCluster, iForcePresent, 0});
    aiRequirements.push_back(iRequirement);
    for (size_t i = 0; i < aaValidity.size(); ++i) {
      aaValidity[i].push_back(i < aiValidity.size() ? aiValidity[i] : asOutputs[i].iAllOtherClusters);
    }
    Refresh();
    return *this;
  }
  void Refresh() {
    sDef.pszName = sName.c_str();
    sDef.uNumClustersOfInterest = static_cast<RwUInt32>(asClusters.size());
    sDef.pasClustersOfInterest = asClusters.empty() ? nullptr : asClusters.data();
    sDef.piInputRequirements = aiRequirements.empty() ? nullptr : aiRequirements.data();
    sDef.uNumOutputs = static_cast<RwUInt32>(asOutputs.size());
    for (size_t i = 0; i < asOutputs.size(); ++i) {
      asOutputs[i].pszName = asOutputNames[i].c_str();
      asOutputs[i].piValidity = aaValidity[i].empty() ? nullptr : aaValidity[i].data();
    }
    sDef.pasOutputs = asOutputs.empty() ? nullptr : asOutputs.data();
  }
  RxNodeDefinition* Def() { return &sDef; }
};

inline RwError TakeError() {
  RwError sError = {0, 0};
  RwErrorGet(&sError);
  return sError;
}

inline bool ErrorIs(const RwError& sError, RwInt32 iPluginID, RwInt32 iCode) {
  return sError.iPluginID == iPluginID && sError.iErrorCode == iCode;
}

class StartedPipelines : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv(kPlatDeviceEnvSelect, "null", 1);
    unsetenv(kPlatDeviceEnvFail);
    PlatNullDeviceResetConfig();
    ASSERT_TRUE(RwEngineInit(nullptr, 0, 0x180000));
    RwEngineOpenParams sParams = {nullptr};
    ASSERT_TRUE(RwEngineOpen(&sParams));
    ASSERT_TRUE(RwEngineStart());
    TakeError();
    Count() = Counters();
  }
  void TearDown() override {
    EXPECT_TRUE(RwEngineStop());
    EXPECT_TRUE(RwEngineClose());
    EXPECT_TRUE(RwEngineTerm());
  }
};

// A locked pipeline with one node per definition, unconnected; the node indices follow the
// list.
inline RxPipeline* LockedWith(std::initializer_list<RxNodeDefinition*> apDefs) {
  RxPipeline* pPipeline = RxPipelineLock(RxPipelineCreate());
  for (RxNodeDefinition* pDef : apDefs) {
    if (RxLockedPipeAddFragment(pPipeline, nullptr, pDef, nullptr) == nullptr) {
      ADD_FAILURE() << "adding " << pDef->pszName;
    }
  }
  return pPipeline;
}

// Connects output j of node a to node b of a locked pipeline.
inline void Link(RxPipeline* pPipeline, RwUInt32 a, RwUInt32 j, RwUInt32 b) {
  EXPECT_NE(RxLockedPipeAddPath(pPipeline, &pPipeline->pNodes[a].piOutputs[j], &pPipeline->pNodes[b]), nullptr);
}

}  // namespace pipe_fixture
