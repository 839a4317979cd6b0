// The bone matrix palette and the plain blending of vertices by up to four bones.
//
// The plain palette holds each bone's affine matrix transposed into three rows of four reals,
// so a position is three four-wide dot products with (x, y, z, 1). Each vertex is transformed
// by each of its bones and the results are summed by weight.

#include <cstring>

#include "engine/os/os.h"
#include "engine/plugin/skin2/skin2.h"
#include "engine/plugin/skin2/skin2_local.h"
#include "engine/src/rwcore.h"

namespace {

// The rows of a palette slot as reals: the slot's words hold reals in every place, the
// flags word included.
void StoreRows(RwMatrix* pOut, const RwReal* pfRows, size_t uCount) { std::memcpy(pOut, pfRows, uCount * sizeof(RwReal)); }

void LoadRows(const RwMatrix* pSlot, RwReal afRows[12]) { std::memcpy(afRows, pSlot, 12 * sizeof(RwReal)); }

void StoreSSE(RwMatrix* pOut, const RwMatrix* pMatrix) {
  const RwReal afRows[16] = {pMatrix->right.x, pMatrix->right.y, pMatrix->right.z, 0.0f,
                             pMatrix->up.x,    pMatrix->up.y,    pMatrix->up.z,    0.0f,
                             pMatrix->at.x,    pMatrix->at.y,    pMatrix->at.z,    0.0f,
                             pMatrix->pos.x,   pMatrix->pos.y,   pMatrix->pos.z,   0.0f};
  StoreRows(pOut, afRows, 16);
}

RwMatrix IdentityMatrix() {
  RwMatrix sIdentity;
  RwMatrixSetIdentity(&sIdentity);
  return sIdentity;
}

// The weighted sum of a position or normal transformed by one plain palette slot.
void AddTransformed(const RwReal afRows[12], const RwV3d& v, RwReal fW, RwReal fOne, RwV3d* pSum) {
  pSum->x += fW * (afRows[0] * v.x + afRows[1] * v.y + afRows[2] * v.z + afRows[3] * fOne);
  pSum->y += fW * (afRows[4] * v.x + afRows[5] * v.y + afRows[6] * v.z + afRows[7] * fOne);
  pSum->z += fW * (afRows[8] * v.x + afRows[9] * v.y + afRows[10] * v.z + afRows[11] * fOne);
}

// One vertex by its bones; iCount bones with their weights, or one bone at full weight.
void BlendVertexPlain(const RwMatrix* pPalette, const RwUInt8* auBones, const RwReal* afWeights, RwInt32 iCount,
                      const RwV3d& p, const RwV3d* pN, RwReal afOutP[4], RwReal afOutN[4]) {
  RwV3d sP = {0.0f, 0.0f, 0.0f};
  RwV3d sN = {0.0f, 0.0f, 0.0f};
  for (RwInt32 k = 0; k < iCount; ++k) {
    RwReal afRows[12];
    LoadRows(&pPalette[auBones[k]], afRows);
    AddTransformed(afRows, p, afWeights[k], 1.0f, &sP);
    if (pN != nullptr) {
      AddTransformed(afRows, *pN, afWeights[k], 0.0f, &sN);
    }
  }
  afOutP[0] = sP.x;
  afOutP[1] = sP.y;
  afOutP[2] = sP.z;
  afOutN[0] = sN.x;
  afOutN[1] = sN.y;
  afOutN[2] = sN.z;
}

}  // namespace

// How many of a vertex's bones contribute and with what weights; shared by both forms.
// Returns the count and fills the bones and weights used (a single bone at weight 1).
RwInt32 SkinVertexBones(const RpSkin* pSkin, RwInt32 i, RwUInt8 auBones[4], RwReal afWeights[4]) {
  const RwUInt32 uPacked = pSkin->vertexBones[i];
  for (RwInt32 k = 0; k < 4; ++k) {
    auBones[k] = static_cast<RwUInt8>(uPacked >> (8 * k));
  }
  if (pSkin->maxWeights <= 1) {
    if (pSkin->usedBoneCount == 1) {
      auBones[0] = pSkin->usedBones[0];
    }
    afWeights[0] = 1.0f;
    return 1;
  }
  const RwMatrixWeights& sW = pSkin->vertexWeights[i];
  if (sW.w0 >= 1.0f) {
    afWeights[0] = 1.0f;
    return 1;
  }
  afWeights[0] = sW.w0;
  afWeights[1] = sW.w1;
  if (pSkin->maxWeights == 2 || !(sW.w2 > 0.0f)) {
    return 2;
  }
  afWeights[2] = sW.w2;
  if (!(sW.w3 > 0.0f)) {
    return 3;
  }
  afWeights[3] = sW.w3;
  return 4;
}

void SkinPaletteInvalidate(void) {
  g_sSkinState.paletteHierarchy = nullptr;
  g_sSkinState.paletteFrame = 0;
  g_sSkinState.paletteLayout = kSkinPalettePlain;
}

void SkinPaletteCompute(RwMatrix* pPalette, const RpSkin* pSkin, const RpHAnimHierarchy* pHierarchy,
                        const RwMatrix* pAtomicLTM, SkinPaletteLayout eLayout) {
  // A skin read from native data has no inverse matrices: there is nothing to compute.
  if (pSkin->inverseMatrices == nullptr || pHierarchy->nodes == nullptr) {
    return;
  }
  RwInt32 iCount = pHierarchy->nodeCount;
  if (static_cast<int64_t>(iCount) > static_cast<int64_t>(pSkin->boneCount) || iCount > rpSKINMAXBONES) {
    static bool s_bLogged = false;
    if (!s_bLogged) {
      s_bLogged = true;
      RwOsLogError("RpSkinPalette: a hierarchy of %d nodes drives a skin of %u bones; the palette holds %d", iCount,
                   pSkin->boneCount, rpSKINMAXBONES);
    }
    iCount = static_cast<int64_t>(iCount) > static_cast<int64_t>(pSkin->boneCount)
                 ? static_cast<RwInt32>(pSkin->boneCount)
                 : iCount;
    iCount = iCount > rpSKINMAXBONES ? rpSKINMAXBONES : iCount;
  }
  const RwInt32 iFlags = pHierarchy->flags;
  const bool bNoMatrices = (iFlags & rpHANIMNOMATRICES) != 0 || pHierarchy->matrices == nullptr;
  const bool bLocal = (iFlags & rpHANIMLOCALMATRICES) != 0 && !bNoMatrices;
  RwMatrix sInverse = IdentityMatrix();
  if (!bLocal && pAtomicLTM != nullptr) {
    RwMatrixInvert(&sInverse, pAtomicLTM);
  }
  for (RwInt32 i = 0; i < iCount; ++i) {
    const RwMatrix* pS = &pSkin->inverseMatrices[i];
    RwMatrix sM;
    if (bNoMatrices) {
      RwFrame* pFrame = pHierarchy->nodes[i].frame;
      const RwMatrix sIdentity = IdentityMatrix();
      const RwMatrix* pNode = pFrame != nullptr ? RwFrameGetLTM(pFrame) : &sIdentity;
      RwMatrix sProduct;
      RwMatrixMultiply(&sProduct, pS, pNode);
      RwMatrixMultiply(&sM, &sProduct, &sInverse);
    } else if (bLocal) {
      RwMatrixMultiply(&sM, pS, &pHierarchy->matrices[i]);
    } else {
      RwMatrix sProduct;
      RwMatrixMultiply(&sProduct, pS, &pHierarchy->matrices[i]);
      RwMatrixMultiply(&sM, &sProduct, &sInverse);
    }
    if (eLayout == kSkinPaletteSSE) {
      StoreSSE(&pPalette[i], &sM);
    } else {
      RpSkinMatrixTranspose(&pPalette[i], &sM);
    }
  }
}

RwMatrix* SkinPaletteGet(const RpSkin* pSkin, const RpHAnimHierarchy* pHierarchy, const RwMatrix* pAtomicLTM,
                         SkinPaletteLayout eLayout) {
  RwMatrix* pPalette = g_sSkinState.palette;
  if (pPalette == nullptr || pSkin == nullptr || pHierarchy == nullptr) {
    return pPalette;
  }
  const RwUInt16 uFrame = RwEngineInstance->uRenderFrame;
  if (g_sSkinState.paletteHierarchy == pHierarchy && g_sSkinState.paletteFrame == uFrame &&
      g_sSkinState.paletteLayout == eLayout) {
    return pPalette;
  }
  SkinPaletteCompute(pPalette, pSkin, pHierarchy, pAtomicLTM, eLayout);
  g_sSkinState.paletteHierarchy = pHierarchy;
  g_sSkinState.paletteFrame = uFrame;
  g_sSkinState.paletteLayout = eLayout;
  return pPalette;
}

void SkinBlendVertices(const RpSkin* pSkin, RwInt32 iNumVertices, const RwMatrix* pPalette, const RwV3d* pInPositions,
                       const RwV3d* pInNormals, const SkinBlendTarget* pTarget, SkinBlendVertexFn pfnVertex) {
  if (iNumVertices > pSkin->vertexCount) {
    iNumVertices = pSkin->vertexCount;
  }
  for (RwInt32 i = 0; i < iNumVertices; ++i) {
    RwUInt8 auBones[4];
    RwReal afWeights[4];
    const RwInt32 iCount = SkinVertexBones(pSkin, i, auBones, afWeights);
    RwReal afP[4];
    RwReal afN[4];
    pfnVertex(pPalette, auBones, afWeights, iCount, pInPositions[i], pInNormals != nullptr ? &pInNormals[i] : nullptr,
              afP, afN);
    std::memcpy(pTarget->pPositions + static_cast<size_t>(i) * pTarget->uStride, afP, 3 * sizeof(RwReal));
    if (pInNormals != nullptr && pTarget->pNormals != nullptr) {
      std::memcpy(pTarget->pNormals + static_cast<size_t>(i) * pTarget->uStride, afN, 3 * sizeof(RwReal));
    }
  }
}

void SkinBlendPlain(const RpSkin* pSkin, RwInt32 iNumVertices, const RwMatrix* pPalette, const RwV3d* pInPositions,
                    const RwV3d* pInNormals, const SkinBlendTarget* pTarget) {
  SkinBlendVertices(pSkin, iNumVertices, pPalette, pInPositions, pInNormals, pTarget, BlendVertexPlain);
}

void RpSkinMatrixTranspose(RwMatrix* pOut, const RwMatrix* pMatrix) {
  const RwReal afRows[12] = {pMatrix->right.x, pMatrix->up.x, pMatrix->at.x, pMatrix->pos.x,
                             pMatrix->right.y, pMatrix->up.y, pMatrix->at.y, pMatrix->pos.y,
                             pMatrix->right.z, pMatrix->up.z, pMatrix->at.z, pMatrix->pos.z};
  StoreRows(pOut, afRows, 12);
}

void RpSkinMatrixMultiplyTransposed(RwMatrix* pOut, const RwMatrix* pA, const RwMatrix* pB) {
  RwMatrix sProduct;
  RwMatrixMultiply(&sProduct, pA, pB);
  RpSkinMatrixTranspose(pOut, &sProduct);
}
