// The crowd pipeline and its render callback: the crowd is culled as one world box, and its
// meshes are drawn in row order with the texture matrix picking each row of figures.

#include <algorithm>
#include <vector>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/plugin/crowd/crowd_local.h"
#include "engine/world/d3d8pipe/d3d8pipe.h"

namespace {

// Draws the crowd's single atomic through an all-in-one pipeline whose render callback is replaced
// by the one below. The callback depends on the engine block: the current crowd and its row table
// must be filled before the atomic is rendered. It tests the whole crowd box first, and if that
// box crosses a frustum plane it asks for the range of triangles worth drawing in each indexed
// triangle-list mesh. Meshes are sorted so that the texture matrix and the vertex buffer change as
// seldom as possible.
RwChar s_szAtomicNodeName[] = "nodeD3D8AtomicAllInOne.csl";

RwUInt32 DeviceState(RwUInt32 uState) {
  RwUInt32 uValue = 0;
  RwD3D8GetRenderState(uState, &uValue);
  return uValue;
}

// The material's index among the crowd's 64, or -1.
RwInt32 MaterialIndex(const RpCrowd* pCrowd, const RpMaterial* pMaterial) {
  // Materials are matched by pointer. The index found selects both the row in the engine block and
  // the runs of the mesh, so all three arrays must keep the same order.
  for (RwUInt32 i = 0; i < rpCROWDMATERIALS; ++i) {
    if (pCrowd->sSections.ppMaterials[i] == pMaterial) return static_cast<RwInt32>(i);
  }
  return -1;
}

// A run lies outside when its box lies wholly beyond one of the camera's planes by a margin
// that the planes' and the projection's roundings cannot cross.
constexpr RwReal kRunMargin = 0.01f;

bool RunOutside(const RwCamera* pCamera, const RwBBox& sBox) {
  return RxD3D8BBoxOutsideFrustum(pCamera, &sBox, kRunMargin) != FALSE;
}

// A sort entry pairing a mesh with its texture row. The instance pointer refers into the resource
// entry's own array, so an entry is good only during the callback.
struct RowMesh {
  RwInt32 iRow;
  const RxD3D8InstanceData* pInstance;
};

void CrowdRenderCallBack(RwResEntry* pEntry, void* pObject, RwUInt8 uType, RwUInt32 uFlags) {
  RpCrowdEngineBlock* pBlock = CrowdEngineBlock();
  const RpCrowd* pCrowd = pBlock != nullptr ? pBlock->pCurrent : nullptr;
  RwCamera* pCamera = RwEngineInstance != nullptr ? RwEngineInstance->pCurCamera : nullptr;
  // The rows in the block describe the current crowd only, so any other atomic sent through this
  // pipeline draws nothing.
  if (pCrowd == nullptr || pCrowd->sSections.pAtomic != pObject || pCamera == nullptr) {
    return;
  }
  const RwInt32 iVisibility = CrowdBoxVisibility(pCamera, &pCrowd->sSections.sWorldBox);
  if (iVisibility == rpCROWDOUTSIDE) {
    return;
  }
  // A box wholly inside the frustum needs no clipping of its triangles, so the device is spared
  // that work.
  RwD3D8SetRenderState(D3DRS_CLIPPING, iVisibility == rpCROWDCROSSING ? TRUE : FALSE);
  const RwUInt32 uSavedAlphaRef = DeviceState(D3DRS_ALPHAREF);
  RwD3D8SetRenderState(D3DRS_ALPHAREF, 128);

  const RxD3D8ResEntryHeader* pHeader = RxD3D8ResEntryGetHeader(pEntry);
  const RxD3D8InstanceData* psInstances = RxD3D8ResEntryGetInstances(pEntry);
  // This exit comes before the first instance is read for its vertex shader, and it has to put the
  // alpha reference back itself.
  if (pHeader->uNumMeshes == 0) {
    RwD3D8SetRenderState(D3DRS_ALPHAREF, uSavedAlphaRef);
    return;
  }
  RwD3D8SetPixelShader(0);
  RwD3D8SetVertexShader(psInstances[0].uVertexShader);
  // With lighting on, prelit vertex colours enter as the emissive term; without them the
  // material's emissive colour is used.
  if (DeviceState(D3DRS_LIGHTING)) {
    const bool bPrelit = (uFlags & rpGEOMETRYPRELIT) != 0;
    RwD3D8SetRenderState(D3DRS_COLORVERTEX, bPrelit ? TRUE : FALSE);
    RwD3D8SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, bPrelit ? D3DMCS_COLOR1 : D3DMCS_MATERIAL);
  }

  std::vector<RowMesh> asMeshes(pHeader->uNumMeshes);
  for (RwUInt32 m = 0; m < pHeader->uNumMeshes; ++m) {
    // A material that is not the crowd's gives -1, which shows row 0 here and later makes
    // CrowdVisibleTriangles keep the whole mesh.
    const RwInt32 iMaterial = MaterialIndex(pCrowd, psInstances[m].pMaterial);
    asMeshes[m] = {iMaterial >= 0 ? pBlock->aiRows[iMaterial] : 0, &psInstances[m]};
  }
  // Row comes first so that meshes sharing a row share one matrix, then vertex buffer to save
  // stream changes. std::less is used because a plain < between unrelated pointers has no
  // guaranteed order.
  std::sort(asMeshes.begin(), asMeshes.end(), [](const RowMesh& a, const RowMesh& b) {
    if (a.iRow != b.iRow) return a.iRow < b.iRow;
    if (a.pInstance->pVertexBuffer != b.pInstance->pVertexBuffer) {
      return std::less<const void*>()(a.pInstance->pVertexBuffer, b.pInstance->pVertexBuffer);
    }
    return a.pInstance->uBaseIndex < b.pInstance->uBaseIndex;
  });

  RwD3D8SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  const RwReal fRowScale = 1.0f / static_cast<RwReal>(pBlock->uNumRows > 0 ? pBlock->uNumRows : 1);
  bool bBlending = false;
  bool bFirst = true;
  RwInt32 iLastRow = 0;
  IDirect3DVertexBuffer8* pLastBuffer = nullptr;
  for (const RowMesh& sMesh : asMeshes) {
    const RxD3D8InstanceData* pInstance = sMesh.pInstance;
    if (bFirst) {
      // Every material shows the same texture: it is bound once.
      RwD3D8SetTexture(pInstance->pMaterial != nullptr ? pInstance->pMaterial->pTexture : nullptr, 0);
      RwD3D8SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
      bBlending = false;
    }
    if (pInstance->bVertexAlpha && !bBlending) {
      RwD3D8SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
      RwD3D8RenderStateVertexAlphaEnable(TRUE);
      // The engine's blend values are Direct3D's; set through the engine so it tracks them.
      RwD3D8RenderStateSrcBlend(D3DBLEND_SRCALPHA);
      RwD3D8RenderStateDestBlend(D3DBLEND_INVSRCALPHA);
      bBlending = true;
    } else if (!pInstance->bVertexAlpha && bBlending) {
      RwD3D8SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
      RwD3D8RenderStateVertexAlphaEnable(FALSE);
      bBlending = false;
    }
    if (bFirst || sMesh.iRow != iLastRow) {
      // v' = v / rows + row / rows: the row's band of the texture.
      D3DMATRIX sMatrix = {};
      sMatrix.m[0][0] = 1.0f;
      sMatrix.m[1][1] = fRowScale;
      sMatrix.m[2][1] = static_cast<RwReal>(sMesh.iRow) * fRowScale;
      sMatrix.m[2][2] = 1.0f;
      sMatrix.m[3][3] = 1.0f;
      RwD3D8SetTransform(D3DTS_TEXTURE0, &sMatrix);
      iLastRow = sMesh.iRow;
    }
    bFirst = false;
    if (pInstance->pVertexBuffer != pLastBuffer) {
      RwD3D8SetStreamSource(0, pInstance->pVertexBuffer, pInstance->uStride);
      pLastBuffer = pInstance->pVertexBuffer;
    }
    if (pInstance->pIndexBuffer != nullptr) {
      // Seats wholly outside the picture cost their vertices and triangles all the same:
      // the runs of them at either end of the mesh are left out.
      RwUInt32 uFirst = 0, uCount = pInstance->uNumIndices / 3;
      if (iVisibility == rpCROWDCROSSING && pInstance->uPrimType == D3DPT_TRIANGLELIST) {
        CrowdVisibleTriangles(pCrowd, MaterialIndex(pCrowd, pInstance->pMaterial), pCamera, pInstance->uNumIndices,
                              &uFirst, &uCount);
      }
      // Skipping here, after the matrix and stream are set, keeps iLastRow and pLastBuffer in step
      // with the device for the next mesh.
      if (uCount == 0) continue;
      RwD3D8SetIndices(pInstance->pIndexBuffer, pInstance->uBaseIndex);
      RwD3D8DrawIndexedPrimitive(pInstance->uPrimType, 0, pInstance->uNumVertices, 3 * uFirst, 3 * uCount);
    } else {
      RwD3D8DrawPrimitive(pInstance->uPrimType, pInstance->uBaseIndex, pInstance->uNumVertices);
    }
  }
  RwD3D8SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  // Blending ends switched on in both the device and the engine's record, whichever kind of mesh
  // was drawn last.
  RwD3D8SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  RwD3D8RenderStateVertexAlphaEnable(TRUE);
  RwD3D8SetRenderState(D3DRS_ALPHAREF, uSavedAlphaRef);
}

}  // namespace

void CrowdVisibleTriangles(const RpCrowd* pCrowd, RwInt32 iMaterial, const RwCamera* pCamera,
                           RwUInt32 uNumIndices, RwUInt32* puFirst, RwUInt32* puCount) {
  const RwUInt32 uTriangles = uNumIndices / 3;
  *puFirst = 0;
  *puCount = uTriangles;
  const RpCrowdRuns* psRuns = pCrowd->sSections.psRuns;
  if (psRuns == nullptr || iMaterial < 0 || static_cast<RwUInt32>(iMaterial) >= rpCROWDMATERIALS) return;
  const RpCrowdRuns& sRuns = psRuns[iMaterial];
  // Runs boxed for another mesh than the one drawn say nothing about it.
  if (sRuns.psBoxes == nullptr || sRuns.uNumIndices != uNumIndices) return;
  // The first run starts one past the end, so it still equals the run count if no run is visible.
  RwUInt32 uFirstRun = sRuns.uNumRuns, uLastRun = 0;
  for (RwUInt32 r = 0; r < sRuns.uNumRuns; ++r) {
    if (!RunOutside(pCamera, sRuns.psBoxes[r])) {
      uFirstRun = std::min(uFirstRun, r);
      uLastRun = r;
    }
  }
  if (uFirstRun == sRuns.uNumRuns) {
    *puCount = 0;
    return;
  }
  *puFirst = uFirstRun * rpCROWDRUNTRIANGLES;
  *puCount = std::min((uLastRun + 1) * rpCROWDRUNTRIANGLES, uTriangles) - *puFirst;
}

// Plane normals point out of the frustum. For each plane the corner farthest along the normal is
// tested, then the nearest. With normal (1, 0, 0) and distance 10, a box from x = 8 to 12 crosses
// (2 and -2), while one from 11 to 12 is outside. Touching a plane counts as inside it.
RwInt32 CrowdBoxVisibility(const RwCamera* pCamera, const RwBBox* psBox) {
  RwInt32 iResult = rpCROWDINSIDE;
  for (const RwFrustumPlane& sPlane : pCamera->asFrustumPlanes) {
    const RwV3d& n = sPlane.normal;
    const RwV3d vFar = {n.x >= 0.0f ? psBox->sup.x : psBox->inf.x, n.y >= 0.0f ? psBox->sup.y : psBox->inf.y,
                        n.z >= 0.0f ? psBox->sup.z : psBox->inf.z};
    if (RwV3dDotProduct(&n, &vFar) - sPlane.distance <= 0.0f) {
      continue;
    }
    const RwV3d vNear = {n.x >= 0.0f ? psBox->inf.x : psBox->sup.x, n.y >= 0.0f ? psBox->inf.y : psBox->sup.y,
                         n.z >= 0.0f ? psBox->inf.z : psBox->sup.z};
    if (RwV3dDotProduct(&n, &vNear) - sPlane.distance > 0.0f) {
      return rpCROWDOUTSIDE;
    }
    // Later planes are still tested, since one of them may put the box wholly outside.
    iResult = rpCROWDCROSSING;
  }
  return iResult;
}

RxPipeline* CrowdPipelineCreate(void) {
  RxPipeline* pPipeline = RxPipelineCreate();
  if (pPipeline == nullptr) {
    return nullptr;
  }
  pPipeline->uPluginId = rwID_CROWDPLUGIN;
  RxPipeline* pLocked = RxPipelineLock(pPipeline);
  if (pLocked == nullptr ||
      RxLockedPipeAddFragment(pLocked, nullptr, RxNodeDefinitionGetD3D8AtomicAllInOne(), nullptr) == nullptr ||
      RxLockedPipeUnlock(pLocked) == nullptr) {
    RxPipelineDestroy(pPipeline);
    return nullptr;
  }
  // The node is looked up in the unlocked pipeline, and a failure at this point still destroys the
  // pipeline, so the caller gets a complete one or NULL.
  RxPipelineNode* pNode = RxPipelineFindNodeByName(pPipeline, s_szAtomicNodeName, nullptr, nullptr);
  if (pNode == nullptr) {
    RxPipelineDestroy(pPipeline);
    return nullptr;
  }
  RxD3D8AllInOneSetRenderCallBack(pNode, CrowdRenderCallBack);
  return pPipeline;
}

void CrowdPipelineDestroy(RxPipeline* pPipeline) {
  // Accepts the NULL that a failed CrowdPipelineCreate returns.
  if (pPipeline != nullptr) {
    RxPipelineDestroy(pPipeline);
  }
}
