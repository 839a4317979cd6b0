// The pipeline records the render switches between, the six team pipelines with the choice of
// one for a dictionary atomic, their render and lighting callbacks, and the skinning state
// with the device's capability for skinning on the graphics card.

#include <cstring>

#include "engine/os/os.h"
#include "engine/plugin/matfx/matfx.h"
#include "engine/plugin/skin2/skin2.h"
#include "engine/plugin/team/team_local.h"
#include "engine/world/d3d8pipe/d3d8pipe.h"

namespace {

// Builds the team pipelines at plugin start and draws players through them. TeamPipelineChoose
// picks an index for an atomic, and the pipeline's node then runs a lighting callback, where it
// has one, and a render callback that takes the player from the current render context. Skinned
// pipelines share one node body, which points the atomic at the player's skeleton and records the
// chosen skinning path in s_sSkinning before drawing; the render callbacks read it back.
// TeamPipelinesCreate must run before any pipeline is asked for, and TeamPipelinesDestroy takes
// everything down again.
RpTeamPipelineRecord s_asRecords[kTeamPipelineRecords];
// Per team pipeline index, its record (-1: none) and its pipeline (what the right-to-render
// handler hands out).
RwInt32 s_aiRecordOf[rpTEAMPIPELINECOUNT] = {-1, -1, -1, -1, -1, -1, -1};
// Borrowed pointers: the record owns the pipeline, and removing the record destroys it.
RxPipeline* s_apPipelines[rpTEAMPIPELINECOUNT] = {};

// One shared state for all skinned draws. The bone limit and shaders last from create to destroy,
// while bVertexShaderPath and bRootRelative are rewritten by TeamSkinNodeBody for each draw.
TeamSkinning s_sSkinning;

// Has to match the name of the engine's own atomic node: MakePipeline looks the node up by it and
// gives up the pipeline when it is not found.
RwChar s_szAtomicNodeName[] = "nodeD3D8AtomicAllInOne.csl";

// Position, the two weights, the two bone indices, the normal, then one or two coordinate sets.
const RwUInt32 kDeclarationOneSet[] = {PlatDeclStream(0),
                                       PlatDeclReg(0, PDECL_FLOAT3),
                                       PlatDeclReg(1, PDECL_FLOAT2),
                                       PlatDeclReg(2, PDECL_SHORT2),
                                       PlatDeclReg(3, PDECL_FLOAT3),
                                       PlatDeclReg(5, PDECL_FLOAT2),
                                       PLAT_DECL_END};
// Elements are packed in the order listed, so order and types must agree with the vertex buffer.
// One coordinate set makes 12 + 8 + 4 + 12 + 8 = 44 bytes a vertex, and the second set brings it
// to 52.
const RwUInt32 kDeclarationTwoSets[] = {PlatDeclStream(0),
                                        PlatDeclReg(0, PDECL_FLOAT3),
                                        PlatDeclReg(1, PDECL_FLOAT2),
                                        PlatDeclReg(2, PDECL_SHORT2),
                                        PlatDeclReg(3, PDECL_FLOAT3),
                                        PlatDeclReg(5, PDECL_FLOAT2),
                                        PlatDeclReg(6, PDECL_FLOAT2),
                                        PLAT_DECL_END};

// ---------------------------------------------------------------------------------------
// Capabilities and shaders

void DeleteShaders(void) {
  // The order they were always taken down in: the shadow pair first, then the skin shaders.
  static const TeamShader kOrder[kShaderCount] = {kShaderShadowNoFog, kShaderShadowFog, kShaderSkin,
                                                  kShaderSkinTwoSets, kShaderSkinEnvMap};
  for (TeamShader eShader : kOrder) {
    // Zero marks a shader that was not made, so this also cleans up after SkinningOpen stops
    // halfway.
    if (s_sSkinning.auShaders[eShader] != 0) {
      RwD3D8DeleteVertexShader(s_sSkinning.auShaders[eShader]);
      s_sSkinning.auShaders[eShader] = 0;
    }
  }
}

// The bone limit the device allows and the five shaders made; 0 (and no shaders) otherwise.
RwUInt32 SkinningOpen(void) {
  const D3DCAPS8* pCaps = RwD3D8GetCaps();
  // No capabilities count as no support, which gives a limit of 0.
  const RwUInt32 uLimit =
      pCaps != nullptr ? TeamSkinBoneLimitOfCaps(pCaps->VertexShaderVersion, pCaps->MaxVertexShaderConst) : 0;
  if (uLimit == 0) {
    return 0;
  }
  for (RwUInt32 i = 0; i < kShaderCount; ++i) {
    const RwUInt32* puProgram = TeamSkinShaderProgram(i);
    // The program for two coordinate sets reads register 6, so it alone needs the longer
    // declaration.
    const RwUInt32* puDeclaration = i == kShaderSkinTwoSets ? kDeclarationTwoSets : kDeclarationOneSet;
    if (puProgram == nullptr || !RwD3D8CreateVertexShader(puDeclaration, puProgram, &s_sSkinning.auShaders[i], 0)) {
      // Cleared first so that DeleteShaders does not try to delete a handle whose creation failed.
      s_sSkinning.auShaders[i] = 0;
      DeleteShaders();  // none is of use without the others
      return 0;
    }
  }
  return uLimit;
}

// ---------------------------------------------------------------------------------------
// Render callbacks

RpTeamPlayer* CurrentPlayer(void) {
  // There may be no context or no player in it, so callers have to cope with null.
  const RpTeamRenderContext* pContext = TeamRenderContext();
  return pContext != nullptr ? pContext->pPlayer : nullptr;
}

RwUInt32 DeviceState(RwUInt32 uState) {
  RwUInt32 uValue = 0;
  RwD3D8GetRenderState(uState, &uValue);
  return uValue;
}

// Whether the atomic is drawn flat black: nothing lights it, it carries no colours and no
// vertex shader lights it either. Sets up the lit or the unlit drawing.
bool SetUpLighting(const RxD3D8InstanceData* pFirst, RwUInt32 uFlags) {
  // Lighting is read back from the device, so the lighting callback must have set it before this
  // runs. Bit 0 of a Direct3D 8 vertex shader handle tells a programmable shader from a fixed
  // vertex format code. Prelit vertices feed the emissive colour, so they show even where no light
  // reaches.
  const bool bPrelit = (uFlags & rpGEOMETRYPRELIT) != 0;
  const bool bShader = pFirst != nullptr && (pFirst->uVertexShader & 1u) != 0;
  if (DeviceState(D3DRS_LIGHTING) != 0 || bPrelit || bShader) {
    RwD3D8SetRenderState(D3DRS_COLORVERTEX, bPrelit ? TRUE : FALSE);
    RwD3D8SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, bPrelit ? D3DMCS_COLOR1 : D3DMCS_MATERIAL);
    return false;
  }
  // Stage 0 outputs its second argument, which is the opaque black texture factor, whatever the
  // vertices or textures hold. A caller that gets true must call UndoUnlit after its draws.
  RwD3D8SetTexture(nullptr, 0);
  RwD3D8SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF000000u);
  RwD3D8SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  RwD3D8SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  return true;
}

// Puts the second colour argument back to the vertex colour, so that later draws do not pick up
// the black factor.
void UndoUnlit(void) { RwD3D8SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE); }

// uBaseIndex serves both cases: with an index buffer it is the offset added to each index, without
// one it is the first vertex to draw.
void DrawInstance(const RxD3D8InstanceData* pInstance) {
  if (pInstance->pIndexBuffer != nullptr) {
    RwD3D8SetIndices(pInstance->pIndexBuffer, pInstance->uBaseIndex);
    RwD3D8DrawIndexedPrimitive(pInstance->uPrimType, 0, pInstance->uNumVertices, 0, pInstance->uNumIndices);
  } else {
    RwD3D8DrawPrimitive(pInstance->uPrimType, pInstance->uBaseIndex, pInstance->uNumVertices);
  }
}

// The body of a skinned player with the player's textures.
void TeamSkinRenderCallBack(RwResEntry* pEntry, void* pObject, RwUInt8 uType, RwUInt32 uFlags) {
  RpTeamPlayer* pPlayer = CurrentPlayer();
  if (pPlayer != nullptr && pPlayer->uVisibility != rpTEAMCULLED) {
    // Bit 1 of the visibility asks for clipping; a player without it is drawn with clipping turned
    // off.
    RwD3D8SetRenderState(D3DRS_CLIPPING, (pPlayer->uVisibility & 0x2u) ? TRUE : FALSE);
    const RxD3D8ResEntryHeader* pHeader = RxD3D8ResEntryGetHeader(pEntry);
    RxD3D8InstanceData* pInstance = RxD3D8ResEntryGetInstances(pEntry);
    // The first mesh stands for the whole entry when lighting and vertex shader are chosen; an
    // entry without meshes has none to read.
    const RxD3D8InstanceData* pFirst = pHeader->uNumMeshes > 0 ? pInstance : nullptr;
    const bool bUnlit = SetUpLighting(pFirst, uFlags);
    const bool bLighting = DeviceState(D3DRS_LIGHTING) != 0;
    RwD3D8SetPixelShader(0);
    if (pFirst != nullptr) RwD3D8SetVertexShader(pFirst->uVertexShader);
    const bool bTextured = (uFlags & (rpGEOMETRYTEXTURED | rpGEOMETRYTEXTURED2)) != 0;
    // Starts from the renderer's present setting, so the switch below happens only on a real
    // change, and the first mesh is covered too.
    RwBool bVertexAlpha = RwD3D8RenderStateIsVertexAlphaEnable();
    IDirect3DVertexBuffer8* pLastBuffer = nullptr;
    for (RwUInt32 m = 0; m < pHeader->uNumMeshes; ++m, ++pInstance) {
      RpMaterial* pMaterial = pInstance->pMaterial;
      if (bTextured) {
        // The lookup falls back to the team's and then the material's texture, so a player without
        // replacements still gets the ordinary one.
        RwD3D8SetTexture(pMaterial != nullptr ? RpTeamMaterialGetPlayerTexture(pMaterial, pPlayer) : nullptr, 0);
      }
      // Blending is needed when either the vertices or the material colour are translucent; a
      // material alpha of 254 is enough.
      const RwBool bNeedAlpha = pInstance->bVertexAlpha || (pMaterial != nullptr && pMaterial->sColor.alpha != 255);
      if (bNeedAlpha != bVertexAlpha) {
        RwD3D8RenderStateVertexAlphaEnable(bNeedAlpha);
        bVertexAlpha = bNeedAlpha;
      }
      // Neighbouring meshes often share a vertex buffer, so the stream is set again just when the
      // buffer changes.
      if (pInstance->pVertexBuffer != pLastBuffer) {
        RwD3D8SetStreamSource(0, pInstance->pVertexBuffer, pInstance->uStride);
        pLastBuffer = pInstance->pVertexBuffer;
      }
      if (pInstance->uVertexShader & 1u) {
        TeamSkinMaterialConstants(pMaterial);
      } else if (bLighting) {
        // Diffuse colour comes from the vertices when they carry alpha, since the material colour
        // would lose it.
        RwD3D8SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, pInstance->bVertexAlpha ? D3DMCS_COLOR1 : D3DMCS_MATERIAL);
        if (pMaterial != nullptr) {
          RwD3D8SetSurfaceProperties(&pMaterial->sColor, &pMaterial->sSurfaceProps,
                                     (uFlags & rpGEOMETRYMODULATEMATERIALCOLOR) != 0);
        }
      }
      DrawInstance(pInstance);
    }
    if (bUnlit) UndoUnlit();
  }
  // Skinned on the processor, the body's vertices are already where its shadow needs them.
  if (!s_sSkinning.bVertexShaderPath) {
    TeamShadowRenderCallBack(pEntry, pObject, uType, uFlags);
  }
}

// The material-effects draws with the player's textures.
void TeamMatFXRenderCallBack(RwResEntry* pEntry, void* pObject, RwUInt8 uType, RwUInt32 uFlags) {
  RpTeamPlayer* pPlayer = CurrentPlayer();
  const bool bPrelit = (uFlags & rpGEOMETRYPRELIT) != 0;
  // Set ahead of SetUpLighting because its flat black branch leaves both of these states alone.
  RwD3D8SetRenderState(D3DRS_COLORVERTEX, bPrelit ? TRUE : FALSE);
  RwD3D8SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, bPrelit ? D3DMCS_COLOR1 : D3DMCS_MATERIAL);
  const RwUInt32 uVisibility = pPlayer != nullptr ? pPlayer->uVisibility : static_cast<RwUInt32>(rpTEAMCLIPPED);
  RwD3D8SetRenderState(D3DRS_CLIPPING, (uVisibility & 0x2u) ? TRUE : FALSE);
  const RxD3D8ResEntryHeader* pHeader = RxD3D8ResEntryGetHeader(pEntry);
  RxD3D8InstanceData* pMeshes = RxD3D8ResEntryGetInstances(pEntry);
  const bool bUnlit = SetUpLighting(pHeader->uNumMeshes > 0 ? pMeshes : nullptr, uFlags);
  if (bUnlit) {
    // Flat black needs neither textures nor effects, so the meshes are drawn plain and the stage
    // is restored before returning.
    for (RwUInt32 m = 0; m < pHeader->uNumMeshes; ++m) {
      RpMatFXD3D8RenderUntextured(&pMeshes[m]);
    }
    UndoUnlit();
    return;
  }
  const bool bLighting = DeviceState(D3DRS_LIGHTING) != 0;
  for (RwUInt32 m = 0; m < pHeader->uNumMeshes; ++m) {
    RxD3D8InstanceData* pMesh = &pMeshes[m];
    RpMaterial* pMaterial = pMesh->pMaterial;
    // Without a material there are no effects or replacements to look up, so the mesh gets the
    // default draw.
    if (pMaterial == nullptr) {
      RpMatFXD3D8RenderDefault(pMesh, uFlags, nullptr);
      continue;
    }
    if (pMesh->uVertexShader & 1u) {
      TeamSkinMaterialConstants(pMaterial);
    } else if (bLighting) {
      RwD3D8SetSurfaceProperties(&pMaterial->sColor, &pMaterial->sSurfaceProps,
                                 (uFlags & rpGEOMETRYMODULATEMATERIALCOLOR) != 0);
    }
    RwTexture* pBase = pPlayer != nullptr ? RpTeamMaterialGetPlayerTexture(pMaterial, pPlayer) : pMaterial->pTexture;
    // Stays null unless the material's effect is the dual pass at this moment, whatever shape the
    // team's entry has.
    RwTexture* pDual = nullptr;
    if (RpMatFXMaterialGetEffects(pMaterial) == rpMATFXEFFECTDUAL) {
      pDual = pPlayer != nullptr ? RpTeamMaterialGetPlayerDualTexture(pMaterial, pPlayer)
                                 : RpMatFXMaterialGetDualTexture(pMaterial);
    }
    RpMatFXD3D8RenderEffect(pMesh, uFlags, pBase, pDual);
  }
}

void TeamSkinMatFXRenderCallBack(RwResEntry* pEntry, void* pObject, RwUInt8 uType, RwUInt32 uFlags) {
  const RpTeamPlayer* pPlayer = CurrentPlayer();
  // TeamMatFXRenderCallBack does not test for culling itself, so it is done here; the shadow below
  // is drawn either way.
  if (pPlayer != nullptr && pPlayer->uVisibility != rpTEAMCULLED) {
    TeamMatFXRenderCallBack(pEntry, pObject, uType, uFlags);
  }
  if (!s_sSkinning.bVertexShaderPath) {
    TeamShadowRenderCallBack(pEntry, pObject, uType, uFlags);
  }
}

// The lights the render set up: lit with an ambient light, else only with a directional one.
void TeamLightingCallBack(void* pObject) {
  const RpTeamRenderContext* pContext = TeamRenderContext();
  if (pContext == nullptr) {
    return;
  }
  if (pContext->sLights.bAmbient) {
    // Full white device ambient leaves the strength of the ambient light to the material's own
    // ambient value.
    RwD3D8SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFFu);
    RwD3D8SetRenderState(D3DRS_LIGHTING, TRUE);
  } else {
    RwD3D8SetRenderState(D3DRS_AMBIENT, 0);
    RwD3D8SetRenderState(D3DRS_LIGHTING, pContext->sLights.bDirectional ? TRUE : FALSE);
  }
}

// ---------------------------------------------------------------------------------------
// The skinned node

struct TeamSkinCallBacks {
  RxD3D8AllInOneRenderCallBack pfnRender;
  RxD3D8AllInOneLightingCallBack pfnLighting;
};

// Body of all three skinned nodes; they differ just in the callbacks their init stored. The
// hierarchy is attached for each draw, since it belongs to the current player and not to the
// atomic.
RwBool TeamSkinNodeBody(RxPipelineNode* pSelf, const RxNodeParams* pParams) {
  auto* pAtomic = static_cast<RpAtomic*>(pParams->pData);
  const auto* pCallBacks = static_cast<const TeamSkinCallBacks*>(pSelf->pPrivateData);
  const RpTeamRenderContext* pContext = TeamRenderContext();
  RpTeamPlayer* pPlayer = pContext != nullptr ? pContext->pPlayer : nullptr;
  RpHAnimHierarchy* pHierarchy =
      pPlayer != nullptr && pPlayer->pFrame != nullptr ? RpHAnimFrameGetHierarchy(pPlayer->pFrame) : nullptr;
  RpSkinAtomicSetHAnimHierarchy(pAtomic, pHierarchy);
  const RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
  const RpSkin* pSkin = pGeometry != nullptr ? RpSkinGeometryGetSkin(pGeometry) : nullptr;
  // Reset before every draw so that a player without a hierarchy takes the processor's path
  // instead of the last player's choice. Both values must be set before drawing starts, because
  // the render callbacks read the path.
  s_sSkinning.bVertexShaderPath = FALSE;
  s_sSkinning.bRootRelative = TRUE;
  if (pHierarchy != nullptr) {
    s_sSkinning.bVertexShaderPath = TeamSkinUsesVertexShaders(pSkin);
    // True when the hierarchy has more nodes than the device has room for: a limit of 29 with 32
    // nodes gives TRUE, with 29 nodes FALSE. A limit of 0 gives TRUE for any hierarchy with nodes.
    s_sSkinning.bRootRelative = s_sSkinning.uBoneLimit < static_cast<RwUInt32>(pHierarchy->nodeCount);
  }
  if (!s_sSkinning.bVertexShaderPath) {
    return RpSkinD3D8AtomicDraw(pAtomic, pContext != nullptr ? pContext->pBoneMatrices : nullptr,
                                pContext != nullptr ? pContext->bTransposedMatrices : FALSE, pCallBacks->pfnRender,
                                pCallBacks->pfnLighting);
  }
  return TeamSkinVertexShaderDraw(pAtomic, pCallBacks->pfnRender);
}

// Fills the private block that MakeSkinNode sized for it, where TeamSkinNodeBody reads the
// callbacks back.
RwBool InitSkin(RxPipelineNode* pSelf) {
  *static_cast<TeamSkinCallBacks*>(pSelf->pPrivateData) = {TeamSkinRenderCallBack, TeamLightingCallBack};
  return TRUE;
}
RwBool InitSkinMatFX(RxPipelineNode* pSelf) {
  *static_cast<TeamSkinCallBacks*>(pSelf->pPrivateData) = {TeamSkinMatFXRenderCallBack, TeamLightingCallBack};
  return TRUE;
}
// Shadows are drawn without a lighting callback, so the device's lighting is left as it is.
RwBool InitSkinShadow(RxPipelineNode* pSelf) {
  *static_cast<TeamSkinCallBacks*>(pSelf->pPrivateData) = {TeamShadowRenderCallBack, nullptr};
  return TRUE;
}

// Sets the body, the init function and the private data size; the size must stay that of
// TeamSkinCallBacks, which each init writes whole.
RxNodeDefinition MakeSkinNode(const RwChar* pszName, RwBool (*pfnInit)(RxPipelineNode*)) {
  return {pszName, {TeamSkinNodeBody, nullptr, nullptr, pfnInit, nullptr, nullptr, nullptr},
          0,       nullptr,
          nullptr, 0,
          nullptr, sizeof(TeamSkinCallBacks),
          FALSE,   0};
}
RxNodeDefinition s_sSkinNode = MakeSkinNode("nodeTeamSkinAtomicAllInOne.csl", InitSkin);
RxNodeDefinition s_sSkinMatFXNode = MakeSkinNode("nodeTeamMatFXSkinAtomicAllInOne.csl", InitSkinMatFX);
RxNodeDefinition s_sSkinShadowNode = MakeSkinNode("nodeTeamShadowSkinAtomicAllInOne.csl", InitSkinShadow);

// ---------------------------------------------------------------------------------------
// Making the pipelines

// One team pipeline of the index on the node, registered in a record; on the engine's node
// its callbacks are set. FALSE leaves it absent.
RwBool MakePipeline(RwInt32 iIndex, RxNodeDefinition* pNode, RxD3D8AllInOneRenderCallBack pfnRender,
                    RxD3D8AllInOneLightingCallBack pfnLighting) {
  // Until a record is registered this function owns the pipeline, so each failure after this point
  // destroys it before returning.
  RxPipeline* pPipeline = RxPipelineCreate();
  if (pPipeline == nullptr) {
    return FALSE;
  }
  pPipeline->uPluginId = rwID_TEAMPLUGIN;
  // The index travels with the pipeline as plugin data, the same number TeamAtomicRightsCallBack
  // takes to find the pipeline again.
  pPipeline->uPluginData = static_cast<RwUInt32>(iIndex);
  RxPipeline* pLocked = RxPipelineLock(pPipeline);
  if (pLocked == nullptr || RxLockedPipeAddFragment(pLocked, nullptr, pNode, nullptr) == nullptr ||
      RxLockedPipeUnlock(pLocked) == nullptr) {
    RxPipelineDestroy(pPipeline);
    return FALSE;
  }
  // Skinned nodes get their callbacks from their init function, so for them both callback
  // arguments are ignored and passed as null.
  if (pNode == RxNodeDefinitionGetD3D8AtomicAllInOne()) {
    RxPipelineNode* pFound = RxPipelineFindNodeByName(pPipeline, s_szAtomicNodeName, nullptr, nullptr);
    if (pFound == nullptr) {
      RxPipelineDestroy(pPipeline);
      return FALSE;
    }
    RxD3D8AllInOneSetRenderCallBack(pFound, pfnRender);
    RxD3D8AllInOneSetLightingCallBack(pFound, pfnLighting);
  }
  const RwInt32 iRecord = TeamPipelineRecordRegister(pPipeline, nullptr, nullptr);
  if (iRecord < 0) {
    RxPipelineDestroy(pPipeline);
    return FALSE;
  }
  // Written last, so a pipeline that failed stays at -1 and null, and RemovePipeline passes over
  // it.
  s_aiRecordOf[iIndex] = iRecord;
  s_apPipelines[iIndex] = pPipeline;
  return TRUE;
}

RwBool MakeRigid(RwInt32 iIndex, RxD3D8AllInOneRenderCallBack pfnRender, RxD3D8AllInOneLightingCallBack pfnLighting) {
  return MakePipeline(iIndex, RxNodeDefinitionGetD3D8AtomicAllInOne(), pfnRender, pfnLighting);
}

void RemovePipeline(RwInt32 iIndex) {
  if (s_aiRecordOf[iIndex] >= 0) {
    // Removing the record destroys the pipeline, so the pointer below is just cleared and must not
    // be destroyed again.
    TeamPipelineRecordRemove(s_aiRecordOf[iIndex]);
    s_aiRecordOf[iIndex] = -1;
  }
  s_apPipelines[iIndex] = nullptr;
}

RpMaterial* FindEffect(RpMaterial* pMaterial, void* pData) {
  if (RpMatFXMaterialGetEffects(pMaterial) != rpMATFXEFFECTNULL) {
    *static_cast<RwBool*>(pData) = TRUE;
    // Returning null ends the walk over the materials: one with an effect is enough.
    return nullptr;
  }
  return pMaterial;
}

}  // namespace

// Takes the first free slot, a free one being known by its null pipeline. Returns -1 when all are
// taken, and the pipeline then still belongs to the caller.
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

// Destroys the pipeline as well as freeing the slot. An index out of range, such as the -1 of a
// failed registration, is ignored.
void TeamPipelineRecordRemove(RwInt32 iRecord) {
  if (iRecord < 0 || iRecord >= kTeamPipelineRecords) {
    return;
  }
  if (s_asRecords[iRecord].pPipeline != nullptr) {
    RxPipelineDestroy(s_asRecords[iRecord].pPipeline);
  }
  s_asRecords[iRecord] = {nullptr, nullptr, nullptr};
}

const RpTeamPipelineRecord* TeamPipelineRecordFind(const RxPipeline* pPipeline) {
  // Free records hold null, so without this test a null pipeline would match the first free one.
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
  // Read by the skinned node at draw time, so it is settled before any pipeline exists.
  s_sSkinning.uBoneLimit = SkinningOpen();
  // Results are gathered with &= so that one failure does not stop the others from being made;
  // those that succeeded remain usable even when FALSE is returned.
  RwBool bAll = MakePipeline(rpTEAMPIPELINESKINNED, &s_sSkinNode, nullptr, nullptr);
  bAll &= MakeRigid(rpTEAMPIPELINERIGID, RxD3D8DefaultRenderCallBack, TeamLightingCallBack);
  bAll &= MakePipeline(rpTEAMPIPELINESKINNEDSHADOW, &s_sSkinShadowNode, nullptr, nullptr);
  bAll &= MakeRigid(rpTEAMPIPELINERIGIDSHADOW, TeamRigidShadowRenderCallBack, nullptr);
  bAll &= MakeRigid(rpTEAMPIPELINERIGIDMATFX, TeamMatFXRenderCallBack, TeamLightingCallBack);
  bAll &= MakePipeline(rpTEAMPIPELINESKINNEDMATFX, &s_sSkinMatFXNode, nullptr, nullptr);
  if (!bAll) {
    RwOsLogError("RpTeamPluginAttach: a team pipeline could not be made");
  }
  return bAll;
}

void TeamPipelinesDestroy(void) {
  RemovePipeline(rpTEAMPIPELINESKINNED);
  if (s_sSkinning.pScratch != nullptr) {
    RwFree(s_sSkinning.pScratch);
  }
  // Pointer and size are cleared together so that a later create starts without a scratch buffer.
  s_sSkinning.pScratch = nullptr;
  s_sSkinning.uScratchBones = 0;
  // SkinningOpen leaves shaders behind only together with a limit above 0, so a limit of 0 means
  // there are none to delete.
  if (s_sSkinning.uBoneLimit != 0) {
    DeleteShaders();
    s_sSkinning.uBoneLimit = 0;
  }
  RemovePipeline(rpTEAMPIPELINERIGID);
  RemovePipeline(rpTEAMPIPELINESKINNEDSHADOW);
  RemovePipeline(rpTEAMPIPELINERIGIDSHADOW);
  RemovePipeline(rpTEAMPIPELINESKINNEDMATFX);
  RemovePipeline(rpTEAMPIPELINERIGIDMATFX);
}

RxPipeline* TeamPipelineGet(RwInt32 iIndex) {
  // Index 0 means no team pipeline, which is also what TeamPipelineChoose answers for other
  // element types. A valid index still gives null when that pipeline could not be made.
  if (iIndex <= 0 || iIndex >= rpTEAMPIPELINECOUNT) {
    return nullptr;
  }
  return s_apPipelines[iIndex];
}

RwInt32 TeamPipelineChoose(const RpAtomic* pAtomic, RwInt32 iType, RwUInt32 uSlot) {
  if (iType != rpTEAMELEMENTRIGID && iType != rpTEAMELEMENTSKINNED) {
    return 0;
  }
  const bool bRigid = iType == rpTEAMELEMENTRIGID;
  // Shadow slots are decided before the materials are looked at, since a shadow does not depend on
  // their effects.
  if (uSlot == rpTEAMELEMENTSHADOW1 || uSlot == rpTEAMELEMENTSHADOW2) {
    return bRigid ? rpTEAMPIPELINERIGIDSHADOW : rpTEAMPIPELINESKINNEDSHADOW;
  }
  // One material with an effect sends the whole atomic to the effects pipeline. An atomic without
  // geometry counts as having none.
  RwBool bEffects = FALSE;
  if (RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic)) {
    RpGeometryForAllMaterials(pGeometry, FindEffect, &bEffects);
  }
  if (bEffects) {
    return bRigid ? rpTEAMPIPELINERIGIDMATFX : rpTEAMPIPELINESKINNEDMATFX;
  }
  return bRigid ? rpTEAMPIPELINERIGID : rpTEAMPIPELINESKINNED;
}

RwUInt32 TeamSkinBoneLimit(void) { return s_sSkinning.uBoneLimit; }

TeamSkinning* TeamSkinningState(void) { return &s_sSkinning; }

RwUInt32 TeamSkinBoneLimitOfCaps(RwUInt32 uVertexShaderVersion, RwUInt32 uMaxConstants) {
  // The low word of the version holds major and minor, so 0x101 is vertex shader 1.1, the least
  // accepted.
  if ((uVertexShaderVersion & 0xFFFFu) < 0x101u || uMaxConstants < 96) {
    return 0;
  }
  // Nine constants are held back and each bone takes three, rounding down: 96 constants give 87 /
  // 3 = 29 bones, and 256 give 247 / 3 = 82.
  return (uMaxConstants - 9) / 3;
}

RwBool TeamSkinUsesVertexShaders(const RpSkin* pSkin) {
  // Counts the bones the skin uses, not the hierarchy's nodes, so a small skin on a large skeleton
  // can still qualify.
  return s_sSkinning.uBoneLimit > 0 && pSkin != nullptr && pSkin->usedBoneCount <= s_sSkinning.uBoneLimit;
}

// Describes the skinned draw begun last, so it means something just during that draw and its
// callbacks.
RwBool TeamSkinVertexShaderPathInUse(void) { return s_sSkinning.bVertexShaderPath; }

// uExtraData is a team pipeline index. When it names no pipeline the atomic keeps the one it has,
// and the object is returned either way so that loading goes on.
void* TeamAtomicRightsCallBack(void* pObject, RwInt32 iOffset, RwInt32 iSize, RwUInt32 uExtraData) {
  if (RxPipeline* pPipeline = TeamPipelineGet(static_cast<RwInt32>(uExtraData))) {
    RpAtomicSetPipeline(static_cast<RpAtomic*>(pObject), pPipeline);
  }
  return pObject;
}
