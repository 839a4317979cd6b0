// Skinning players on the graphics card: the five vertex programs, the instancing of a
// skinned geometry in their vertex layout, and the bone, transform and material constants.

#include <cstring>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/os/os.h"
#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/matfx/matfx.h"
#include "engine/plugin/skin2/skin2.h"
#include "engine/plugin/team/team_local.h"
#include "engine/src/rwcore.h"
#include "engine/world/d3d8pipe/d3d8pipe.h"

namespace {

// Constant registers.
constexpr RwUInt32 kRegTransform = 0;  // c0 to c3
// The rgb part is added to the directional term; w becomes the alpha of the diffuse output, which
// is why TeamSkinMaterialConstants puts the material's alpha here and not in c6.
constexpr RwUInt32 kRegAmbient = 4;
// The lit programs take the dot product of normal and c5.xyz, negate it and clamp it from below
// with c5.w. With w at 0, a product of 0.6 (a normal pointing along the light) gives max(-0.6, 0)
// = 0, and -0.6 gives 0.6.
constexpr RwUInt32 kRegLightDirection = 5;
constexpr RwUInt32 kRegDiffuse = 6;
constexpr RwUInt32 kRegEnvMap = 7;  // c7, c8
constexpr RwUInt32 kRegBones = 9;

// Vertex layout: position, weights (w, 1 - w), two bone indices x 3, normal, coordinates.
constexpr RwUInt32 kOffsetWeights = 12;
// Two 16-bit integers, already multiplied by 3 in FillRegion, because the programs move them into
// a0.x without scaling them.
constexpr RwUInt32 kOffsetIndices = 20;
constexpr RwUInt32 kOffsetNormal = 24;
// The end of the fixed part. Each coordinate set adds 8 bytes, which gives the strides 36, 44 and
// 52 chosen in Instance; the offsets and those strides have to change together.
constexpr RwUInt32 kOffsetTexCoords = 36;
// The fixed-function blending format meshes get when no shader fits their coordinate sets.
constexpr RwUInt32 kFallbackFormat = 0x101A;

// ---------------------------------------------------------------------------------------
// The programs

constexpr RwUInt32 kVs11 = D3DVS_VERSION(1, 1);
constexpr RwUInt32 kX = PlatSwizzle(0, 0, 0, 0);
constexpr RwUInt32 kY = PlatSwizzle(1, 1, 1, 1);
constexpr RwUInt32 kW = PlatSwizzle(3, 3, 3, 3);

// uOperands counts the destination as well as the sources that follow the token: 2 for a MOV, 3
// for a DP4, 4 for a MAD.
constexpr RwUInt32 Op(E_PlatShaderOp eOp, RwUInt32 uOperands) { return PlatShaderOp(eOp, uOperands); }
constexpr RwUInt32 R(RwUInt32 i, RwUInt32 uSwizzle = PLAT_SWIZZLE_XYZW, bool bNeg = false) {
  return PlatShaderSrc(PSREG_TEMP, i, uSwizzle, bNeg);
}
constexpr RwUInt32 Rd(RwUInt32 i, RwUInt32 uMask = 0xF) { return PlatShaderDst(PSREG_TEMP, i, uMask); }
constexpr RwUInt32 V(RwUInt32 i, RwUInt32 uSwizzle = PLAT_SWIZZLE_XYZW) { return PlatShaderSrc(PSREG_INPUT, i, uSwizzle); }
constexpr RwUInt32 C(RwUInt32 i, RwUInt32 uSwizzle = PLAT_SWIZZLE_XYZW) { return PlatShaderSrc(PSREG_CONST, i, uSwizzle); }
// Row uRow of the bone that a0.x points at, read relative to the address register as c[a0.x + 9 +
// uRow]. TEAM_VS_BLEND loads a0.x from the first index, reads three rows, then reloads it from the
// second.
constexpr RwUInt32 Bone(RwUInt32 uRow) {
  return PlatShaderSrc(PSREG_CONST, kRegBones + uRow, PLAT_SWIZZLE_XYZW, false, false, true);
}
constexpr RwUInt32 A0 = PlatShaderDst(PSREG_ADDRESS, 0, 1);
constexpr RwUInt32 Pos(RwUInt32 uMask) { return PlatShaderDst(PSREG_POSITION, 0, uMask); }
constexpr RwUInt32 Fog = PlatShaderDst(PSREG_FOG, 0, 1);
constexpr RwUInt32 Diffuse(RwUInt32 uMask) { return PlatShaderDst(PSREG_COLOUR, 0, uMask); }
constexpr RwUInt32 Tex(RwUInt32 i, RwUInt32 uMask = 0x3) { return PlatShaderDst(PSREG_TEXTURE, i, uMask); }

// r0 to r2: the blended rows of the two bones; r3 the skinned position (w = 1).
#define TEAM_VS_BLEND                                                                                     \
  Op(PSOP_MOV, 2), A0, V(2, kX), Op(PSOP_MUL, 3), Rd(0), V(1, kX), Bone(0), Op(PSOP_MUL, 3), Rd(1), V(1, kX), \
      Bone(1), Op(PSOP_MUL, 3), Rd(2), V(1, kX), Bone(2), Op(PSOP_MOV, 2), A0, V(2, kY), Op(PSOP_MAD, 4),     \
      Rd(0), V(1, kY), Bone(0), R(0), Op(PSOP_MAD, 4), Rd(1), V(1, kY), Bone(1), R(1), Op(PSOP_MAD, 4), Rd(2),  \
      V(1, kY), Bone(2), R(2), Op(PSOP_DP4, 3), Rd(3, 1), V(0), R(0), Op(PSOP_DP4, 3), Rd(3, 2), V(0), R(1),  \
      Op(PSOP_DP4, 3), Rd(3, 4), V(0), R(2), Op(PSOP_MOV, 2), Rd(3, 8), V(0, kW)
// The skinned position through c0 to c3.
#define TEAM_VS_POSITION                                                                                  \
  Op(PSOP_DP4, 3), Pos(1), R(3), C(0), Op(PSOP_DP4, 3), Pos(2), R(3), C(1), Op(PSOP_DP4, 3), Pos(4), R(3), \
      C(2), Op(PSOP_DP4, 3), Pos(8), R(3), C(3)
// The same dot product that TEAM_VS_POSITION writes to the w of the position, so fog is driven by
// clip-space w. It reads r3 and has to stand after TEAM_VS_BLEND.
#define TEAM_VS_FOG Op(PSOP_DP4, 3), Fog, R(3), C(3)
// r4: the skinned normal, normalised; the diffuse output lit by c4 to c6.
#define TEAM_VS_LIGHT                                                                                       \
  Op(PSOP_DP3, 3), Rd(4, 1), V(3), R(0), Op(PSOP_DP3, 3), Rd(4, 2), V(3), R(1), Op(PSOP_DP3, 3), Rd(4, 4),    \
      V(3), R(2), Op(PSOP_DP3, 3), Rd(4, 8), R(4), R(4), Op(PSOP_RSQ, 2), Rd(4, 8), R(4, kW), Op(PSOP_MUL, 3), \
      Rd(4, 7), R(4), R(4, kW), Op(PSOP_DP3, 3), Rd(5, 1), R(4), C(kRegLightDirection), Op(PSOP_MAX, 3),       \
      Rd(5, 1), R(5, kX, true), C(kRegLightDirection, kW), Op(PSOP_MAD, 4), Diffuse(7), C(kRegDiffuse),        \
      R(5, kX), C(kRegAmbient), Op(PSOP_MOV, 2), Diffuse(8), C(kRegAmbient, kW)

// The blend comes first in this and the other programs, because position, fog and light read the
// rows in r0 to r2 and the position in r3. Both texture outputs get the single coordinate set, so
// a second stage samples with the same coordinates as the first.
const RwUInt32 kProgramSkin[] = {kVs11,
                                 TEAM_VS_BLEND,
                                 TEAM_VS_POSITION,
                                 TEAM_VS_FOG,
                                 TEAM_VS_LIGHT,
                                 Op(PSOP_MOV, 2),
                                 Tex(0),
                                 V(5),
                                 Op(PSOP_MOV, 2),
                                 Tex(1),
                                 V(5),
                                 PLAT_SHADER_END};
// Differs from kProgramSkin in the last source alone: the second texture output reads v6, the
// geometry's own second set.
const RwUInt32 kProgramSkinTwoSets[] = {kVs11,
                                        TEAM_VS_BLEND,
                                        TEAM_VS_POSITION,
                                        TEAM_VS_FOG,
                                        TEAM_VS_LIGHT,
                                        Op(PSOP_MOV, 2),
                                        Tex(0),
                                        V(5),
                                        Op(PSOP_MOV, 2),
                                        Tex(1),
                                        V(6),
                                        PLAT_SHADER_END};
// The environment coordinates: (m, 1) . c7 and (m, 1) . c8.
const RwUInt32 kProgramSkinEnvMap[] = {kVs11,
                                       TEAM_VS_BLEND,
                                       TEAM_VS_POSITION,
                                       TEAM_VS_FOG,
                                       TEAM_VS_LIGHT,
                                       Op(PSOP_MOV, 2),
                                       Tex(0),
                                       V(5),
                                       Op(PSOP_MOV, 2),
                                       Rd(4, 8),
                                       V(0, kW),
                                       Op(PSOP_DP4, 3),
                                       Tex(1, 1),
                                       R(4),
                                       C(kRegEnvMap),
                                       Op(PSOP_DP4, 3),
                                       Tex(1, 2),
                                       R(4),
                                       C(kRegEnvMap + 1),
                                       PLAT_SHADER_END};
// The shadow programs write no colour and no texture coordinates, so they need neither the light
// nor the material constants, just the transform and the bones.
const RwUInt32 kProgramShadowFog[] = {kVs11, TEAM_VS_BLEND, TEAM_VS_POSITION, TEAM_VS_FOG, PLAT_SHADER_END};
const RwUInt32 kProgramShadowNoFog[] = {kVs11, TEAM_VS_BLEND, TEAM_VS_POSITION, PLAT_SHADER_END};

// ---------------------------------------------------------------------------------------
// Matrices

void ToD3D(D3DMATRIX* pOut, const RwMatrix* pIn) {
  // The fourth column is written explicitly as 0, 0, 0, 1. An RwMatrix keeps flags and padding in
  // those places, which must not get into the product.
  const RwV3d* apRows[4] = {&pIn->right, &pIn->up, &pIn->at, &pIn->pos};
  for (int r = 0; r < 4; ++r) {
    pOut->m[r][0] = apRows[r]->x;
    pOut->m[r][1] = apRows[r]->y;
    pOut->m[r][2] = apRows[r]->z;
    pOut->m[r][3] = r == 3 ? 1.0f : 0.0f;
  }
}

// The product is built in a local matrix and copied at the end, so pOut may be the same matrix as
// a or b.
void Multiply(D3DMATRIX* pOut, const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX s;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      s.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
    }
  }
  *pOut = s;
}

// Vectors are rows here, so a clip coordinate is the dot product of the position with a matrix
// column. The programs use one DP4 per register, hence each register has to hold a column.
void Transpose(RwReal* pfOut, const D3DMATRIX& a) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) pfOut[r * 4 + c] = a.m[c][r];
  }
}

// View x projection, computed once per engine frame.
const D3DMATRIX& ViewProjection(TeamSkinning* pState) {
  // The matrix lives in this static while its validity flag, frame number and transposed copy live
  // in pState. They are written together below, so the static is right only for as long as those
  // fields are left to this function.
  static D3DMATRIX s_sViewProjection;
  const RwUInt16 uFrame = RwEngineInstance->uRenderFrame;
  // A view or projection changed within the same frame goes unnoticed until bViewProjectionSet is
  // cleared. The flag also covers the first call, when the stored frame number could match by
  // chance.
  if (!pState->bViewProjectionSet || pState->uViewProjectionFrame != uFrame) {
    D3DMATRIX sView, sProjection;
    RwD3D8GetTransform(D3DTS_VIEW, &sView);
    RwD3D8GetTransform(D3DTS_PROJECTION, &sProjection);
    Multiply(&s_sViewProjection, sView, sProjection);
    Transpose(pState->afViewProjection, s_sViewProjection);
    pState->uViewProjectionFrame = uFrame;
    pState->bViewProjectionSet = TRUE;
  }
  return s_sViewProjection;
}

// Fills c0 to c3 for the space in which the bone matrices leave the vertices: with pWorld they end
// in that frame's space, with null they are in world space already and the cached transposed
// matrix goes up unchanged.
void UploadTransformOf(TeamSkinning* pState, const RwMatrix* pWorld) {
  const D3DMATRIX& sViewProjection = ViewProjection(pState);
  if (pWorld == nullptr) {
    RwD3D8SetVertexShaderConstant(kRegTransform, pState->afViewProjection, 4);
    return;
  }
  D3DMATRIX sWorld, sAll;
  ToD3D(&sWorld, pWorld);
  // World on the left, since row vectors meet the leftmost matrix first.
  Multiply(&sAll, sWorld, sViewProjection);
  RwReal afTransposed[16];
  Transpose(afTransposed, sAll);
  RwD3D8SetVertexShaderConstant(kRegTransform, afTransposed, 4);
}

// ---------------------------------------------------------------------------------------
// Instancing

void DestroyInstanceData(RwResEntry* pEntry) {
  const RxD3D8ResEntryHeader* pHeader = RxD3D8ResEntryGetHeader(pEntry);
  RxD3D8InstanceData* pInstance = RxD3D8ResEntryGetInstances(pEntry);
  // Instance sets the count to 0 when it got no vertex region. There is then nothing to give back,
  // and the first instance must not be read for a buffer.
  if (pHeader->uNumMeshes == 0) {
    return;
  }
  // The meshes share one region, so buffer and stride come from the first instance and the region
  // is returned once, after the loop. Releasing it per mesh would hand it back several times.
  IDirect3DVertexBuffer8* pBuffer = pInstance->pVertexBuffer;
  const RwUInt32 uStride = pInstance->uStride;
  // Undoes the sum made in Instance. A region at vertex 200 whose first mesh starts at vertex 15
  // has uBaseIndex 215, and 215 - 15 gives 200 again.
  const RwUInt32 uBase = pInstance->uBaseIndex - pInstance->uMinVert;
  for (RwUInt32 m = 0; m < pHeader->uNumMeshes; ++m, ++pInstance) {
    if (pInstance->pIndexBuffer != nullptr) {
      pInstance->pIndexBuffer->pFuncs->Release(pInstance->pIndexBuffer);
      pInstance->pIndexBuffer = nullptr;
    }
    pInstance->pVertexBuffer = nullptr;
  }
  if (pBuffer != nullptr) {
    // uPad holds the geometry's vertex count, stored by Instance, so the size matches the one
    // requested there: 1000 vertices of 44 bytes return 44000 bytes.
    RxD3D8VertexBufferManagerDestroyNoFVF(uStride, uStride * pHeader->uPad, pBuffer, uBase);
  }
}

// The number of coordinate sets decides first. The material's effect is looked at for one set
// only, as the environment program generates the second coordinates itself; with two sets the
// second output is taken. No sets, or more than two, give the fixed-function format.
RwUInt32 ShaderOfMesh(const TeamSkinning* pState, RwInt32 iSets, const RpMaterial* pMaterial) {
  if (iSets == 2) {
    return pState->auShaders[kShaderSkinTwoSets];
  }
  if (iSets == 1) {
    const bool bEnv = pMaterial != nullptr && RpMatFXMaterialGetEffects(pMaterial) == rpMATFXEFFECTENVMAP;
    return pState->auShaders[bEnv ? kShaderSkinEnvMap : kShaderSkin];
  }
  return kFallbackFormat;
}

// Writes the vertices in the layout of the kOffset constants, taking the first morph target.
// uStride must be the one Instance picked for the same number of sets, or the copies below run
// into the next vertex.
void FillRegion(RwUInt8* pRegion, const RpGeometry* pGeometry, const RpSkin* pSkin, RwUInt32 uStride,
                RwBool bRemapped) {
  const RpMorphTarget* pTarget = &pGeometry->pMorphTargets[0];
  const RwInt32 iSets = pGeometry->iNumTexCoordSets;
  for (RwInt32 v = 0; v < pGeometry->iNumVertices; ++v) {
    RwUInt8* pOut = pRegion + static_cast<size_t>(v) * uStride;
    // Clearing first means that absent positions, normals or coordinate sets read as zeros and not
    // as old contents of the shared buffer.
    std::memset(pOut, 0, uStride);
    if (pTarget->pVerts != nullptr) std::memcpy(pOut, &pTarget->pVerts[v], sizeof(RwV3d));
    // Vertices beyond the skin's own count, or a skin without weights, fall back to weight 1 on
    // the first bone and 0 on the second.
    const bool bSkinned = pSkin != nullptr && v < pSkin->vertexCount;
    // Only w0 is used, and the second weight is the remainder so that the two sum to 1: 0.75 gives
    // 0.75 and 0.25. Further influences of the vertex are dropped.
    const RwReal fWeight = bSkinned && pSkin->vertexWeights != nullptr ? pSkin->vertexWeights[v].w0 : 1.0f;
    const RwReal afWeights[2] = {fWeight, 1.0f - fWeight};
    std::memcpy(pOut + kOffsetWeights, afWeights, sizeof afWeights);
    // One byte per bone, the lowest first. Without remapping, 0x0703 names bones 3 and 7; the
    // stored indices are 9 and 21, and the program reads from c18 and c30.
    const RwUInt32 uBones = bSkinned && pSkin->vertexBones != nullptr ? pSkin->vertexBones[v] : 0;
    const RwInt16 aiIndices[2] = {
        static_cast<RwInt16>(3 * TeamSkinVertexBoneIndex(pSkin, uBones & 0xFF, bRemapped)),
        static_cast<RwInt16>(3 * TeamSkinVertexBoneIndex(pSkin, (uBones >> 8) & 0xFF, bRemapped))};
    std::memcpy(pOut + kOffsetIndices, aiIndices, sizeof aiIndices);
    if (pTarget->pNormals != nullptr) std::memcpy(pOut + kOffsetNormal, &pTarget->pNormals[v], sizeof(RwV3d));
    // The stride has room for two sets at most, so a third is not copied.
    for (RwInt32 k = 0; k < iSets && k < 2; ++k) {
      if (pGeometry->apTexCoords[k] != nullptr) {
        std::memcpy(pOut + kOffsetTexCoords + 8 * k, &pGeometry->apTexCoords[k][v], 8);
      }
    }
  }
}

// Builds the resource entry, the vertex region and the index buffers. bRemapped is baked into the
// vertices and has to agree with the way UploadBones numbers the registers; if bRootRelative
// changes, entries built before need instancing again.
RwResEntry* Instance(RpGeometry* pGeometry, const RpSkin* pSkin, RwBool bRemapped) {
  TeamSkinning* pState = TeamSkinningState();
  const RpMeshHeader* pMeshHeader = pGeometry->pMesh;
  const RwInt32 iSize =
      static_cast<RwInt32>(sizeof(RxD3D8ResEntryHeader) + sizeof(RxD3D8InstanceData) * pMeshHeader->uNumMeshes);
  RwResEntry* pEntry = RwResourcesAllocateResEntry(pGeometry, &pGeometry->pRepEntry, iSize, DestroyInstanceData);
  if (pEntry == nullptr) {
    RwOsLogError("TeamSkinVertexShaderDraw: no room for the instance data of %u meshes", pMeshHeader->uNumMeshes);
    return nullptr;
  }
  std::memset(pEntry + 1, 0, static_cast<size_t>(iSize));
  RxD3D8ResEntryHeader* pHeader = RxD3D8ResEntryGetHeader(pEntry);
  // TeamSkinVertexShaderDraw compares this number with the mesh header's to notice that the meshes
  // were rebuilt.
  pHeader->uSerialNumber = pMeshHeader->uSerialNum;
  pHeader->uNumMeshes = pMeshHeader->uNumMeshes;
  pHeader->uPad = static_cast<RwUInt32>(pGeometry->iNumVertices);
  const RwInt32 iSets = pGeometry->iNumTexCoordSets;
  // 36 bytes of position, weights, indices and normal, plus 8 per coordinate set up to two.
  const RwUInt32 uStride = iSets >= 2 ? 52 : iSets == 1 ? 44 : 36;
  IDirect3DVertexBuffer8* pBuffer = nullptr;
  RwUInt32 uBase = 0;
  if (!RxD3D8VertexBufferManagerCreateNoFVF(uStride, uStride * static_cast<RwUInt32>(pGeometry->iNumVertices),
                                            &pBuffer, &uBase)) {
    RwOsLogError("TeamSkinVertexShaderDraw: no vertex-buffer region for %d vertices", pGeometry->iNumVertices);
    // Must precede the free: it tells DestroyInstanceData that no region belongs to this entry.
    pHeader->uNumMeshes = 0;
    RwResourcesFreeResEntry(pEntry);
    return nullptr;
  }
  const RwUInt32 uPrimType = RxD3D8PrimTypeOfMeshHeader(pMeshHeader->uFlags);
  const RpMesh* pMesh = RpMeshHeaderGetMeshes(pMeshHeader);
  RxD3D8InstanceData* pInstance = RxD3D8ResEntryGetInstances(pEntry);
  bool bFits = true;
  for (RwUInt32 m = 0; m < pMeshHeader->uNumMeshes; ++m, ++pMesh, ++pInstance) {
    RxD3D8MeshGetNumVerticesMinIndex(pMesh->puIndices, pMesh->uNumIndices, &pInstance->uNumVertices,
                                     &pInstance->uMinVert);
    // The range is the lowest vertex plus the count: a mesh from 15 with 40 vertices needs at
    // least 55 in the geometry. A failure is acted on after the loop, when the instances are
    // filled and the destroy callback can undo them.
    bFits = bFits && pInstance->uMinVert + pInstance->uNumVertices <= static_cast<RwUInt32>(pGeometry->iNumVertices);
    pInstance->uPrimType = uPrimType;
    pInstance->uNumIndices = pMesh->uNumIndices;
    pInstance->pMaterial = pMesh->pMaterial;
    pInstance->uStride = uStride;
    pInstance->uVertexShader = ShaderOfMesh(pState, iSets, pMesh->pMaterial);
    pInstance->pVertexBuffer = pBuffer;
    // The region's first vertex plus the mesh's lowest one. DestroyInstanceData relies on this
    // exact sum to find the region again.
    pInstance->uBaseIndex = uBase + pInstance->uMinVert;
    pInstance->bManaged = 1;
    RxD3D8InstanceIndexBufferCreate(pInstance, pMesh, FALSE);
  }
  if (!bFits) {
    RwOsLogError("TeamSkinVertexShaderDraw: a mesh reaches past the geometry's %d vertices", pGeometry->iNumVertices);
    RwResourcesFreeResEntry(pEntry);
    return nullptr;
  }
  RwUInt8* pRegion = nullptr;
  // uBase counts vertices while the lock wants bytes, so base 200 at stride 44 locks from byte
  // 8800. The lock covers this geometry's region alone, as the buffer can hold others.
  if (pBuffer->pFuncs->Lock(pBuffer, uBase * uStride, uStride * static_cast<RwUInt32>(pGeometry->iNumVertices),
                            &pRegion, 0) != D3D_OK) {
    RwOsLogError("TeamSkinVertexShaderDraw: the vertex buffer cannot be locked");
    RwResourcesFreeResEntry(pEntry);
    return nullptr;
  }
  FillRegion(pRegion, pGeometry, pSkin, uStride, bRemapped);
  pBuffer->pFuncs->Unlock(pBuffer);
  return pEntry;
}

// ---------------------------------------------------------------------------------------
// Bone constants

void UploadBones(TeamSkinning* pState, const RpSkin* pSkin, const RpHAnimHierarchy* pHierarchy, RwFrame* pRoot) {
  const RpTeamRenderContext* pContext = TeamRenderContext();
  const RwMatrix* pMatrices = pContext != nullptr ? pContext->pBoneMatrices : nullptr;
  const RpTeamLightState* pLights = pContext != nullptr ? &pContext->sLights : nullptr;
  static const RwReal kNoLight[4] = {0, 0, 0, 0};
  // Sent even when there are no matrices. Without a context the direction and its clamp are 0, so
  // the diffuse term vanishes and ambient remains.
  RwD3D8SetVertexShaderConstant(kRegLightDirection, pLights != nullptr ? pLights->afDirection : kNoLight, 1);
  // Also catches a missing context, so pContext can be dereferenced from here on. The transform
  // and bone registers keep their previous values.
  if (pMatrices == nullptr) {
    return;
  }
  const RwUInt32 uUsed = pSkin->usedBoneCount;
  // Root-relative bones are packed: register slot k holds usedBones[k], the numbering that
  // TeamSkinVertexBoneIndex gives the vertices when bRemapped is set. The player's frame then
  // supplies the world matrix.
  if (pState->bRootRelative) {
    UploadTransformOf(pState, pRoot != nullptr ? RwFrameGetLTM(pRoot) : nullptr);
    if (pContext->bTransposedMatrices) {
      // The matrices stand a whole RwMatrix apart, more than the three rows needed, so each bone
      // takes its own call.
      for (RwUInt32 k = 0; k < uUsed; ++k) {
        RwD3D8SetVertexShaderConstant(kRegBones + 3 * k, &pMatrices[pSkin->usedBones[k]], 3);
      }
      return;
    }
    if (pState->uScratchBones < uUsed) {
      // The result goes to a separate pointer first, so a failed reallocation leaves the old block
      // and its size valid. The block only grows and is reused by later draws.
      RwMatrix* pGrown = static_cast<RwMatrix*>(RwRealloc(pState->pScratch, sizeof(RwMatrix) * uUsed));
      if (pGrown == nullptr) {
        RwOsLogError("TeamSkinVertexShaderDraw: no room to transpose %u bones", uUsed);
        return;
      }
      pState->pScratch = pGrown;
      pState->uScratchBones = uUsed;
    }
    // Three rows of four per bone, packed.
    RwReal* pfRows = reinterpret_cast<RwReal*>(pState->pScratch);
    for (RwUInt32 k = 0; k < uUsed; ++k) {
      const RwMatrix& b = pMatrices[pSkin->usedBones[k]];
      // Each row gathers one coordinate of the four vectors. A DP4 with (x, y, z, 1) then yields
      // that coordinate with pos already added.
      const RwReal afRows[12] = {b.right.x, b.up.x, b.at.x, b.pos.x, b.right.y, b.up.y,
                                 b.at.y,    b.pos.y, b.right.z, b.up.z, b.at.z, b.pos.z};
      std::memcpy(pfRows + 12 * k, afRows, sizeof afRows);
    }
    RwD3D8SetVertexShaderConstant(kRegBones, pfRows, 3 * uUsed);
    return;
  }
  // In this mode the bones lead to world space, are read as packed rows of 12 floats, and keep
  // their node number as register slot, matching vertices instanced without remapping.
  UploadTransformOf(pState, nullptr);
  const RwReal* pfRows = reinterpret_cast<const RwReal*>(pMatrices);
  const RwUInt32 uNodes = static_cast<RwUInt32>(pHierarchy->nodeCount);
  if (uUsed >= uNodes) {
    RwD3D8SetVertexShaderConstant(kRegBones, pfRows, 3 * uNodes);
    return;
  }
  // Runs of consecutive bones of the sorted used list, one upload each.
  RwUInt32 k = 0;
  // Used bones 0, 1, 2, 5, 6 make two uploads: 9 registers from c9, then 6 from c24 (9 + 3 * 5).
  // An unsorted list would still land in the right registers, with more calls.
  while (k < uUsed) {
    const RwUInt32 uFirst = pSkin->usedBones[k];
    RwUInt32 uLength = 1;
    while (k + uLength < uUsed && pSkin->usedBones[k + uLength] == uFirst + uLength) ++uLength;
    RwD3D8SetVertexShaderConstant(kRegBones + 3 * uFirst, pfRows + 12 * uFirst, 3 * uLength);
    k += uLength;
  }
}

}  // namespace

// The table is indexed directly by the shader number, so its order has to follow that of the
// kShader values. A number out of range gives null.
const RwUInt32* TeamSkinShaderProgram(RwUInt32 uShader) {
  static const RwUInt32* const kPrograms[kShaderCount] = {kProgramSkin, kProgramSkinTwoSets, kProgramSkinEnvMap,
                                                          kProgramShadowFog, kProgramShadowNoFog};
  return uShader < kShaderCount ? kPrograms[uShader] : nullptr;
}

// Returns the position in the used list: with used bones 2, 5, 9, bone 5 becomes 1, is stored as 3
// and reads from c12. Without remapping the bone number itself is the slot.
RwUInt32 TeamSkinVertexBoneIndex(const RpSkin* pSkin, RwUInt32 uBone, RwBool bRemapped) {
  if (!bRemapped || pSkin == nullptr) {
    return uBone;
  }
  // A bone outside the used list is only named with weight 0; register 0 keeps it inside the
  // bone constants.
  for (RwUInt32 k = 0; k < pSkin->usedBoneCount; ++k) {
    if (pSkin->usedBones[k] == uBone) return k;
  }
  return 0;
}

// TRUE covers both a finished draw and the case of nothing to draw, such as a culled player or
// empty geometry. FALSE means that the skin, the hierarchy or the instance data could not be had.
RwBool TeamSkinVertexShaderDraw(RpAtomic* pAtomic, void (*pfnRender)(RwResEntry*, void*, RwUInt8, RwUInt32)) {
  TeamSkinning* pState = TeamSkinningState();
  const RpTeamRenderContext* pContext = TeamRenderContext();
  const RpTeamPlayer* pPlayer = pContext != nullptr ? pContext->pPlayer : nullptr;
  RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
  if (pPlayer == nullptr || pPlayer->uVisibility == rpTEAMCULLED || pGeometry == nullptr ||
      pGeometry->iNumVertices <= 0 || pGeometry->pMesh == nullptr || pGeometry->pMesh->uNumMeshes == 0 ||
      pGeometry->pMorphTargets == nullptr) {
    return TRUE;
  }
  const RpSkin* pSkin = RpSkinGeometryGetSkin(pGeometry);
  RpHAnimHierarchy* pHierarchy = RpSkinAtomicGetHAnimHierarchy(pAtomic);
  if (pSkin == nullptr || pHierarchy == nullptr) {
    return FALSE;
  }
  RwResEntry* pEntry = pGeometry->pRepEntry;
  // A different serial number means the meshes changed after instancing, so index buffers and
  // vertex ranges are stale and the entry is built afresh.
  if (pEntry != nullptr && RxD3D8ResEntryGetHeader(pEntry)->uSerialNumber != pGeometry->pMesh->uSerialNum) {
    RwResourcesFreeResEntry(pEntry);
    pEntry = nullptr;
  }
  if (pEntry == nullptr) {
    pEntry = Instance(pGeometry, pSkin, pState->bRootRelative);
    if (pEntry == nullptr) {
      return FALSE;
    }
    pGeometry->uLockedSinceLastInst = 0;
  } else {
    const RxD3D8ResEntryHeader* pHeader = RxD3D8ResEntryGetHeader(pEntry);
    RxD3D8InstanceData* pInstance = RxD3D8ResEntryGetInstances(pEntry);
    for (RwUInt32 m = 0; m < pHeader->uNumMeshes; ++m, ++pInstance) {
      // Direct3D 8 shader handles have bit 0 set and vertex formats have it clear, so the fallback
      // format stays. Handles are chosen again for each draw, which picks up recreated shaders and
      // a changed material effect.
      if (pInstance->uVertexShader & 1u) {
        pInstance->uVertexShader = ShaderOfMesh(pState, pGeometry->iNumTexCoordSets, pInstance->pMaterial);
      }
    }
    if (pEntry->sLink.pNext != nullptr) RwResourcesUseResEntry(pEntry);
  }
  // Has to run before the callback, whose draw calls read these registers. With a null callback
  // the entry and constants are still prepared.
  UploadBones(pState, pSkin, pHierarchy, pPlayer->pFrame);
  if (pfnRender != nullptr) {
    pfnRender(pEntry, pAtomic, rxD3D8ATOMICTYPE, pGeometry->uFlags);
  }
  return TRUE;
}

// Sets c4 and c6, and c7 and c8 for environment maps. The light direction in c5 comes from
// UploadBones, so both are needed before a lit mesh is drawn.
void TeamSkinMaterialConstants(const RpMaterial* pMaterial) {
  const RpTeamRenderContext* pContext = TeamRenderContext();
  if (pMaterial == nullptr || pContext == nullptr) {
    return;
  }
  const RpTeamLightState& sLights = pContext->sLights;
  const RwRGBA& c = pMaterial->sColor;
  RwReal afColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  if (c.red != 255 || c.green != 255 || c.blue != 255 || c.alpha != 255) {
    constexpr RwReal k = 1.0f / 255.0f;
    afColour[0] = c.red * k;
    afColour[1] = c.green * k;
    afColour[2] = c.blue * k;
    afColour[3] = c.alpha * k;
  }
  const RwSurfaceProperties& sProps = pMaterial->sSurfaceProps;
  RwReal afAmbient[4], afDiffuse[4];
  for (int i = 0; i < 3; ++i) {
    // Light, surface and colour are multiplied here once per material, not per vertex: ambient
    // light 0.4, surface 0.5 and red 128 give 0.4 * 0.5 * 0.502, about 0.1.
    afAmbient[i] = sLights.afAmbient[i] * sProps.fAmbient * afColour[i];
    afDiffuse[i] = sLights.afDirectional[i] * sProps.fDiffuse * afColour[i];
  }
  afAmbient[3] = afColour[3];
  afDiffuse[3] = 1.0f;
  RwD3D8SetVertexShaderConstant(kRegAmbient, afAmbient, 1);
  RwD3D8SetVertexShaderConstant(kRegDiffuse, afDiffuse, 1);
  if (RpMatFXMaterialGetEffects(pMaterial) != rpMATFXEFFECTENVMAP) {
    return;
  }
  // The environment map follows the normal in the space of the effect's frame, or the camera's.
  RwV3d sRight, sUp, sAt;
  if (RwFrame* pFrame = RpMatFXMaterialGetEnvMapFrame(pMaterial)) {
    RwMatrix sInverse;
    RwMatrixInvert(&sInverse, RwFrameGetLTM(pFrame));
    sRight = {-sInverse.right.x, -sInverse.right.y, -sInverse.right.z};
    sUp = sInverse.up;
    sAt = sInverse.at;
  } else {
    // Just the three rotation rows are taken; the camera's position must not shift the reflection.
    D3DMATRIX sView;
    RwD3D8GetTransform(D3DTS_VIEW, &sView);
    sRight = {sView.m[0][0], sView.m[0][1], sView.m[0][2]};
    sUp = {sView.m[1][0], sView.m[1][1], sView.m[1][2]};
    sAt = {sView.m[2][0], sView.m[2][1], sView.m[2][2]};
  }
  // Maps a normal component from -1..1 to 0..1, with v flipped because texture rows run downwards:
  // 0.6 becomes u = 0.8, or v = 0.2. The 0.5 in w takes effect because the program sets r4.w to 1
  // before the dot products.
  const RwReal afRows[8] = {0.5f * sRight.x,  0.5f * sUp.x,  0.5f * sAt.x,  0.5f,
                            -0.5f * sRight.y, -0.5f * sUp.y, -0.5f * sAt.y, 0.5f};
  RwD3D8SetVertexShaderConstant(kRegEnvMap, afRows, 2);
}

void TeamSkinUploadTransform(const RwMatrix* pWorld) { UploadTransformOf(TeamSkinningState(), pWorld); }
