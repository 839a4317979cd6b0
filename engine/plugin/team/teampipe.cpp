// The pipeline records the render switches between, and the six team pipelines with the
// choice of one for a dictionary atomic.
//
// For now every team pipeline is the engine's atomic all-in-one node with the team lighting
// callback: bodies are drawn in their bind pose and shadows through the same node. Skinning
// on the graphics card, replacement textures and shadow drawing take their place later.

#include <cstring>

#include "engine/plugin/matfx/matfx.h"
#include "engine/plugin/team/team_local.h"
#include "engine/world/d3d8pipe/d3d8pipe.h"

namespace {

RpTeamPipelineRecord s_asRecords[kTeamPipelineRecords];
// Per team pipeline index, its record (-1: none).
RwInt32 s_aiRecordOf[rpTEAMPIPELINECOUNT] = {-1, -1, -1, -1, -1, -1, -1};
// Bones a skin may use for skinning on the graphics card; that path does not exist yet.
RwUInt32 s_uBoneLimit = 0;

RwChar s_szAtomicNodeName[] = "nodeD3D8AtomicAllInOne.csl";

// The lights the render set up: lit with an ambient light, else only with a directional one.
void TeamLightingCallBack(void* pObject) {
  const RpTeamRenderContext* pContext = TeamRenderContext();
  if (pContext == nullptr) {
    return;
  }
  if (pContext->sLights.bAmbient) {
    RwD3D8SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFFu);
    RwD3D8SetRenderState(D3DRS_LIGHTING, TRUE);
  } else {
    RwD3D8SetRenderState(D3DRS_AMBIENT, 0);
    RwD3D8SetRenderState(D3DRS_LIGHTING, pContext->sLights.bDirectional ? TRUE : FALSE);
  }
}

// One team pipeline of the index, registered in a record; FALSE leaves it absent.
RwBool MakePipeline(RwInt32 iIndex, RwBool bLit) {
  RxPipeline* pPipeline = RxPipelineCreate();
  if (pPipeline == nullptr) {
    return FALSE;
  }
  pPipeline->uPluginId = rwID_TEAMPLUGIN;
  pPipeline->uPluginData = static_cast<RwUInt32>(iIndex);
  RxPipeline* pLocked = RxPipelineLock(pPipeline);
  if (pLocked == nullptr ||
      RxLockedPipeAddFragment(pLocked, nullptr, RxNodeDefinitionGetD3D8AtomicAllInOne(), nullptr) == nullptr ||
      RxLockedPipeUnlock(pLocked) == nullptr) {
    RxPipelineDestroy(pPipeline);
    return FALSE;
  }
  RxPipelineNode* pNode = RxPipelineFindNodeByName(pPipeline, s_szAtomicNodeName, nullptr, nullptr);
  if (pNode == nullptr) {
    RxPipelineDestroy(pPipeline);
    return FALSE;
  }
  RxD3D8AllInOneSetLightingCallBack(pNode, bLit ? TeamLightingCallBack : nullptr);
  const RwInt32 iRecord = TeamPipelineRecordRegister(pPipeline, nullptr, nullptr);
  if (iRecord < 0) {
    RxPipelineDestroy(pPipeline);
    return FALSE;
  }
  s_aiRecordOf[iIndex] = iRecord;
  return TRUE;
}

void RemovePipeline(RwInt32 iIndex) {
  if (s_aiRecordOf[iIndex] >= 0) {
    TeamPipelineRecordRemove(s_aiRecordOf[iIndex]);
    s_aiRecordOf[iIndex] = -1;
  }
}

RpMaterial* FindEffect(RpMaterial* pMaterial, void* pData) {
  if (RpMatFXMaterialGetEffects(pMaterial) != 0) {
    *static_cast<RwBool*>(pData) = TRUE;
    return nullptr;
  }
  return pMaterial;
}

}  // namespace

RwInt32 TeamPipelineRecordRegister(RxPipeline* pPipeline, RpTeamPipelineCallBack pfnBegin,
                                   RpTeamPipelineCallBack pfnEnd) {
  for (RwInt32 i = 0; i < kTeamPipelineRecords; ++i) {
    if (s_asRecords[i].pPipeline == nullptr) {
      s_asRecords[i] = {pPipeline, pfnBegin, pfnEnd};
      return i;
    }
  }
  return -1;
}

void TeamPipelineRecordRemove(RwInt32 iRecord) {
  if (s_asRecords[iRecord].pPipeline != nullptr) {
    RxPipelineDestroy(s_asRecords[iRecord].pPipeline);
  }
  s_asRecords[iRecord] = {nullptr, nullptr, nullptr};
}

const RpTeamPipelineRecord* TeamPipelineRecordFind(const RxPipeline* pPipeline) {
  if (pPipeline == nullptr) {
    return nullptr;
  }
  for (const RpTeamPipelineRecord& sRecord : s_asRecords) {
    if (sRecord.pPipeline == pPipeline) {
      return &sRecord;
    }
  }
  return nullptr;
}

RwBool TeamPipelinesCreate(void) {
  RwBool bAll = MakePipeline(rpTEAMPIPELINESKINNED, TRUE);
  bAll &= MakePipeline(rpTEAMPIPELINERIGID, TRUE);
  bAll &= MakePipeline(rpTEAMPIPELINESKINNEDSHADOW, FALSE);
  bAll &= MakePipeline(rpTEAMPIPELINERIGIDSHADOW, FALSE);
  bAll &= MakePipeline(rpTEAMPIPELINERIGIDMATFX, TRUE);
  bAll &= MakePipeline(rpTEAMPIPELINESKINNEDMATFX, TRUE);
  return bAll;
}

void TeamPipelinesDestroy(void) {
  RemovePipeline(rpTEAMPIPELINESKINNED);
  RemovePipeline(rpTEAMPIPELINERIGID);
  RemovePipeline(rpTEAMPIPELINESKINNEDSHADOW);
  RemovePipeline(rpTEAMPIPELINERIGIDSHADOW);
  RemovePipeline(rpTEAMPIPELINESKINNEDMATFX);
  RemovePipeline(rpTEAMPIPELINERIGIDMATFX);
}

RxPipeline* TeamPipelineGet(RwInt32 iIndex) {
  if (iIndex <= 0 || iIndex >= rpTEAMPIPELINECOUNT || s_aiRecordOf[iIndex] < 0) {
    return nullptr;
  }
  return s_asRecords[s_aiRecordOf[iIndex]].pPipeline;
}

RwInt32 TeamPipelineChoose(const RpAtomic* pAtomic, RwInt32 iType, RwUInt32 uSlot) {
  if (iType != rpTEAMELEMENTRIGID && iType != rpTEAMELEMENTSKINNED) {
    return 0;
  }
  const bool bRigid = iType == rpTEAMELEMENTRIGID;
  if (uSlot == rpTEAMELEMENTSHADOW1 || uSlot == rpTEAMELEMENTSHADOW2) {
    return bRigid ? rpTEAMPIPELINERIGIDSHADOW : rpTEAMPIPELINESKINNEDSHADOW;
  }
  RwBool bEffects = FALSE;
  if (RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic)) {
    RpGeometryForAllMaterials(pGeometry, FindEffect, &bEffects);
  }
  if (bEffects) {
    return bRigid ? rpTEAMPIPELINERIGIDMATFX : rpTEAMPIPELINESKINNEDMATFX;
  }
  return bRigid ? rpTEAMPIPELINERIGID : rpTEAMPIPELINESKINNED;
}

RwUInt32 TeamSkinBoneLimit(void) { return s_uBoneLimit; }

void* TeamAtomicRightsCallBack(void* pObject, RwInt32 iOffset, RwInt32 iSize, RwUInt32 uExtraData) {
  if (RxPipeline* pPipeline = TeamPipelineGet(static_cast<RwInt32>(uExtraData))) {
    RpAtomicSetPipeline(static_cast<RpAtomic*>(pObject), pPipeline);
  }
  return pObject;
}
