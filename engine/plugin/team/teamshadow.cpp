// Planar shadows: the matrix that flattens a player onto the ground along a light's ray, the
// darkening draw of one atomic under the stencil, and the shadow passes of the render.

#include <cmath>
#include <cstring>

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/skin2/skin2.h"
#include "engine/plugin/team/team_local.h"
#include "engine/world/d3d8pipe/d3d8pipe.h"

namespace {

// Engine render states and values of the stencil test.
constexpr RwInt32 kStateStencilEnable = 21;
constexpr RwInt32 kStateStencilPass = 24;
constexpr RwInt32 kStateStencilFunction = 25;
constexpr RwInt32 kStateStencilRef = 26;
constexpr RwInt32 kStencilReplace = 3;
constexpr RwInt32 kStencilNotEqual = 6;

void* StateValue(RwInt32 iValue) { return reinterpret_cast<void*>(static_cast<intptr_t>(iValue)); }

// The device states a shadow changes and gives back, in the order they are set.
struct SavedState {
  RwUInt32 uState;
  RwUInt32 uShadowValue;
  RwUInt32 uSaved;
};

struct ShadowStates {
  SavedState asSaved[6];
  RwBool bFog;
  RwUInt32 uFogColour;
};

void SetShadowStates(ShadowStates* pStates) {
  RwD3D8SetTexture(nullptr, 0);
  const SavedState asSaved[6] = {{D3DRS_SHADEMODE, D3DSHADE_FLAT, 0},         {D3DRS_ZFUNC, D3DCMP_LESS, 0},
                                 {D3DRS_SRCBLEND, D3DBLEND_DESTCOLOR, 0},     {D3DRS_DESTBLEND, D3DBLEND_ZERO, 0},
                                 {D3DRS_ALPHABLENDENABLE, TRUE, 0},           {D3DRS_ALPHATESTENABLE, FALSE, 0}};
  std::memcpy(pStates->asSaved, asSaved, sizeof asSaved);
  for (SavedState& s : pStates->asSaved) {
    RwD3D8GetRenderState(s.uState, &s.uSaved);
    RwD3D8SetRenderState(s.uState, s.uShadowValue);
  }
  if (pStates->bFog) {
    // Far shadows fade out with the fog instead of darkening towards its colour.
    RwD3D8GetRenderState(D3DRS_FOGCOLOR, &pStates->uFogColour);
    RwD3D8SetRenderState(D3DRS_FOGCOLOR, 0xFFFFFFFFu);
  }
  RwD3D8SetRenderState(D3DRS_LIGHTING, FALSE);
  RwD3D8SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
  RwD3D8SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  RwD3D8SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  RwD3D8SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  RwD3D8SetPixelShader(0);
  // Each pixel is darkened once, however many shadows cover it.
  RwRenderStateSet(kStateStencilEnable, StateValue(TRUE));
  RwRenderStateSet(kStateStencilPass, StateValue(kStencilReplace));
  RwRenderStateSet(kStateStencilFunction, StateValue(kStencilNotEqual));
  RwRenderStateSet(kStateStencilRef, StateValue(1));
}

void RestoreStates(const ShadowStates* pStates) {
  RwRenderStateSet(kStateStencilEnable, StateValue(FALSE));
  RwD3D8SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  RwD3D8SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  if (pStates->bFog) {
    RwD3D8SetRenderState(D3DRS_FOGCOLOR, pStates->uFogColour);
  }
  // Blending first, then the rest in the order they were set.
  static const int kOrder[6] = {4, 5, 0, 1, 2, 3};
  for (int i : kOrder) {
    RwD3D8SetRenderState(pStates->asSaved[i].uState, pStates->asSaved[i].uSaved);
  }
}

// The shadows of the current player, drawn with the atomic's meshes; bRefresh recomputes the
// shadow matrix's flags first.
void DrawShadows(RwResEntry* pEntry, void* pObject, bool bRefresh) {
  const RpTeamRenderContext* pContext = TeamRenderContext();
  const RpTeamPlayer* pPlayer = pContext != nullptr ? pContext->pPlayer : nullptr;
  if (pPlayer == nullptr || pPlayer->uNumShadowLights == 0 || pEntry == nullptr) {
    return;
  }
  ShadowStates sStates = {};
  RwUInt32 uFog = 0;
  RwD3D8GetRenderState(D3DRS_FOGENABLE, &uFog);
  sStates.bFog = uFog != 0;
  SetShadowStates(&sStates);
  auto* pAtomic = static_cast<RpAtomic*>(pObject);
  RwFrame* pFrame = RpAtomicGetFrame(pAtomic);
  RwMatrix sFrame;
  if (pFrame != nullptr) {
    sFrame = *RwFrameGetLTM(pFrame);
  } else {
    RwMatrixSetIdentity(&sFrame);
  }
  const RxD3D8ResEntryHeader* pHeader = RxD3D8ResEntryGetHeader(pEntry);
  const RxD3D8InstanceData* pMeshes = RxD3D8ResEntryGetInstances(pEntry);
  // The rigid shadows never take the shader path; a skinned one does when its body did.
  const TeamSkinning* pSkinning = TeamSkinningState();
  const bool bShaders = !bRefresh && pSkinning->bVertexShaderPath && pHeader->uNumMeshes > 0 &&
                        (pMeshes[0].uVertexShader & 1u) != 0;
  const RwUInt32 uCount = pPlayer->uNumShadowLights < static_cast<RwUInt32>(rpTEAMMAXSHADOWLIGHTS)
                              ? pPlayer->uNumShadowLights
                              : static_cast<RwUInt32>(rpTEAMMAXSHADOWLIGHTS);
  for (RwUInt32 k = 0; k < uCount; ++k) {
    RwMatrix sShadow;
    TeamShadowMatrix(&sShadow, &pPlayer->sWorldGroundNormal, &pPlayer->sWorldGroundPoint,
                     &pPlayer->asWorldShadowDirections[k]);
    if (bRefresh) {
      RwMatrixUpdate(&sShadow);
    }
    if (bShaders) {
      // Skinned on the graphics card: the shadow matrix goes into the shader's transform,
      // after the root frame when the bones are relative to it.
      RwMatrix sWorld;
      if (pSkinning->bRootRelative) {
        RwMatrixMultiply(&sWorld, &sFrame, &sShadow);
      } else {
        sWorld = sShadow;
      }
      TeamSkinUploadTransform(&sWorld);
      RwD3D8SetVertexShader(pSkinning->auShaders[sStates.bFog ? kShaderShadowFog : kShaderShadowNoFog]);
    } else {
      RwMatrix sWorld;
      RwMatrixMultiply(&sWorld, &sFrame, &sShadow);
      RwD3D8SetTransformWorld(&sWorld);
      if (pHeader->uNumMeshes > 0) {
        RwD3D8SetVertexShader(pMeshes[0].uVertexShader);
      }
    }
    RwD3D8SetRenderState(D3DRS_TEXTUREFACTOR, TeamShadowTextureFactor(pPlayer->afShadowStrengths[k]));
    RwD3D8SetRenderState(D3DRS_CLIPPING, (pPlayer->uShadowClipMask >> k) & 1u);
    for (RwUInt32 m = 0; m < pHeader->uNumMeshes; ++m) {
      const RxD3D8InstanceData* pMesh = &pMeshes[m];
      RwD3D8SetStreamSource(0, pMesh->pVertexBuffer, pMesh->uStride);
      if (pMesh->pIndexBuffer != nullptr) {
        RwD3D8SetIndices(pMesh->pIndexBuffer, pMesh->uBaseIndex);
        RwD3D8DrawIndexedPrimitive(pMesh->uPrimType, 0, pMesh->uNumVertices, 0, pMesh->uNumIndices);
      } else {
        RwD3D8DrawPrimitive(pMesh->uPrimType, pMesh->uBaseIndex, pMesh->uNumVertices);
      }
    }
  }
  RestoreStates(&sStates);
}

bool CastsShadow(const RpTeamPlayer* pPlayer) {
  return (pPlayer->uFlags & rpTEAMPLAYERSHADOW) && pPlayer->uNumShadowLights > 0;
}

}  // namespace

void TeamShadowMatrix(RwMatrix* pOut, const RwV3d* pNormal, const RwV3d* pPoint, const RwV3d* pDirection) {
  const RwV3d& n = *pNormal;
  const RwV3d& v = *pDirection;
  pOut->right = {1.0f - n.x * v.x, -n.x * v.y, -n.x * v.z};
  pOut->up = {-n.y * v.x, 1.0f - n.y * v.y, -n.y * v.z};
  pOut->at = {-n.z * v.x, -n.z * v.y, 1.0f - n.z * v.z};
  const RwReal fPlane = RwV3dDotProduct(pPoint, pNormal);
  pOut->pos = {fPlane * v.x, fPlane * v.y, fPlane * v.z};
  pOut->flags = 0;
  pOut->pad1 = pOut->pad2 = pOut->pad3 = 0;
}

RwUInt32 TeamShadowTextureFactor(RwReal fStrength) {
  // Halves go to the even neighbour (the default rounding mode); a strength outside 0 to 1
  // would carry into the neighbouring channels.
  RwReal fGrey = std::nearbyint((1.0f - fStrength) * 255.0f);
  if (!(fGrey >= 0.0f)) fGrey = 0.0f;
  if (fGrey > 255.0f) fGrey = 255.0f;
  return static_cast<RwUInt32>(fGrey) * 0x01010101u;
}

void TeamShadowRenderCallBack(RwResEntry* pEntry, void* pObject, RwUInt8 uType, RwUInt32 uFlags) {
  DrawShadows(pEntry, pObject, false);
}

void TeamRigidShadowRenderCallBack(RwResEntry* pEntry, void* pObject, RwUInt8 uType, RwUInt32 uFlags) {
  DrawShadows(pEntry, pObject, true);
}

void TeamRenderShadows(RpTeam* pTeam) {
  const RpTeamShadows* pShadows = pTeam->pShadows;
  if (pShadows == nullptr) {
    return;
  }
  const RwInt32 iSlot = pShadows->iShadowSlot;
  if (iSlot < 0 || iSlot >= rpTEAMELEMENTSLOTS) {
    return;  // names no slot of an entry
  }
  RpTeamRenderContext* pContext = TeamRenderContext();
  // Skinned shadows have their own pass only on the graphics card; skinned on the processor,
  // each body draws its own shadows.
  if (TeamSkinBoneLimit() > 0) {
    for (RwUInt32 e = 0; e < pTeam->sSkinned.uNumEntries; ++e) {
      const RpTeamRenderEntry& sEntry = pTeam->sSkinned.pEntries[e];
      RpAtomic* pAtomic = sEntry.pEntry->apElements[iSlot];
      if (pAtomic == nullptr) continue;
      const RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
      const RpSkin* pSkin = pGeometry != nullptr ? RpSkinGeometryGetSkin(pGeometry) : nullptr;
      for (RwUInt32 k = 0; k < sEntry.uFilled; ++k) {
        const RpTeamRenderItem& sItem = sEntry.pItems[k];
        RpTeamPlayer* pPlayer = sItem.pPlayer;
        if (!CastsShadow(pPlayer) || pPlayer->pFrame == nullptr) continue;
        const RpHAnimHierarchy* pHierarchy = RpHAnimFrameGetHierarchy(pPlayer->pFrame);
        if (pHierarchy == nullptr || !TeamSkinUsesVertexShaders(pSkin)) continue;
        pContext->pBoneMatrices = sItem.pMatrix;
        TeamAtomicHangOnFrame(pAtomic, pPlayer->pFrame);
        TeamAtomicDraw(pAtomic, pPlayer, FALSE);
        TeamAtomicTakeOffFrame(pAtomic);
      }
    }
  }
  for (RwUInt32 e = 0; e < pTeam->sRigid.uNumEntries; ++e) {
    const RpTeamRenderEntry& sEntry = pTeam->sRigid.pEntries[e];
    RpAtomic* pAtomic = sEntry.pEntry->apElements[iSlot];
    RwFrame* pFrame = pAtomic != nullptr ? RpAtomicGetFrame(pAtomic) : nullptr;
    if (pFrame == nullptr) continue;
    for (RwUInt32 k = 0; k < sEntry.uFilled; ++k) {
      const RpTeamRenderItem& sItem = sEntry.pItems[k];
      if (!CastsShadow(sItem.pPlayer) || sItem.pMatrix == nullptr) continue;
      std::memcpy(&pFrame->sLTM, sItem.pMatrix, sizeof(RwMatrix));
      pAtomic->sObject.sObject.uPrivateFlags |= rpATOMICPRIVATEWORLDBOUNDDIRTY;
      TeamAtomicDraw(pAtomic, sItem.pPlayer, FALSE);
    }
  }
}
