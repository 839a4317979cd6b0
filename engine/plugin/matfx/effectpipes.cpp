// Material effects drawn on the Direct3D 8 driver: the atomic and world-sector pipelines
// (the world library's all-in-one nodes with this plugin's render callback), the device's
// stage capabilities, and the per-mesh draws of each effect: single passes where the stages
// or a pixel shader can combine the textures, two blended passes where they cannot.
//
// The per-mesh draws are shared with the team renderer, so each leaves the stages as the
// next mesh's plain draw expects them: stage 0 modulating its texture with the diffuse
// colour, stages 1 and up unbound, no texture transform.

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/os/os.h"
#include "engine/plugin/matfx/matfx.h"
#include "engine/plugin/matfx/matfx_local.h"
#include "engine/src/pipe/p2/p2.h"
#include "engine/src/rwcore.h"
#include "engine/world/d3d8pipe/d3d8pipe.h"
#include "engine/world/world.h"

namespace {

// The engine's own render states, as the driver numbers them.
constexpr RwInt32 kStateZWrite = 8;
constexpr RwInt32 kStateSrcBlend = 10;
constexpr RwInt32 kStateDestBlend = 11;
constexpr RwInt32 kStateFogEnable = 14;
constexpr RwInt32 kStateFogColour = 15;

// Engine blend values (Direct3D's).
constexpr RwInt32 kBlendZero = 1;
constexpr RwInt32 kBlendOne = 2;
constexpr RwInt32 kBlendSrcColour = 3;
constexpr RwInt32 kBlendSrcAlpha = 5;
constexpr RwInt32 kBlendInvSrcAlpha = 6;
constexpr RwInt32 kBlendDestColour = 9;

// Either flag means that the vertices carry at least one set of texture coordinates.
constexpr RwUInt32 kTexturedFlags = rpGEOMETRYTEXTURED | rpGEOMETRYTEXTURED2;


// Reads the engine's render state, numbered by the kState constants, while DeviceState takes
// Direct3D's D3DRS numbers. The two numberings are not interchangeable. A query that writes
// nothing reads as 0.
RwInt32 EngineState(RwInt32 iState) {
  RwInt32 iValue = 0;
  RwD3D8RWGetRenderState(iState, &iValue);
  return iValue;
}

void SetEngineState(RwInt32 iState, RwInt32 iValue) {
  // The engine takes state values as pointers, so the integer is widened to pointer size before
  // the cast.
  RwD3D8RWSetRenderState(iState, reinterpret_cast<void*>(static_cast<intptr_t>(iValue)));
}

RwUInt32 DeviceState(RwUInt32 uState) {
  RwUInt32 uValue = 0;
  RwD3D8GetRenderState(uState, &uValue);
  return uValue;
}

void Stage(RwUInt32 uStage, RwUInt32 uType, RwUInt32 uValue) { RwD3D8SetTextureStageState(uStage, uType, uValue); }

void StageColour(RwUInt32 uStage, RwUInt32 uOp, RwUInt32 uArg1, RwUInt32 uArg2) {
  Stage(uStage, D3DTSS_COLOROP, uOp);
  Stage(uStage, D3DTSS_COLORARG1, uArg1);
  Stage(uStage, D3DTSS_COLORARG2, uArg2);
}

void StageAlpha(RwUInt32 uStage, RwUInt32 uOp, RwUInt32 uArg1, RwUInt32 uArg2) {
  Stage(uStage, D3DTSS_ALPHAOP, uOp);
  Stage(uStage, D3DTSS_ALPHAARG1, uArg1);
  Stage(uStage, D3DTSS_ALPHAARG2, uArg2);
}

// Direct3D 8 has one current texture palette for the whole device, so two different palettised
// textures cannot be sampled in the same pass. The effect draws use this test to fall back to two
// passes.
bool Palettised(const RwTexture* pTexture) {
  return pTexture != nullptr && pTexture->pRaster != nullptr &&
         (RwRasterGetFormat(pTexture->pRaster) & rwRASTERFORMATPAL8) != 0;
}

bool HasAlpha(const RwTexture* pTexture) { return pTexture != nullptr && RwD3D8TextureHasAlpha(pTexture); }

// A coefficient as the 8-bit colour the stages use (wrapping above 1).
RwUInt32 CoefficientByte(RwReal fCoefficient) {
  // The scale rounds to nearest: 0.5 gives 128 and 1.0 gives 255, while 2.0 gives 510 and wraps to
  // 254. Going through a signed integer keeps a negative coefficient defined, as converting a
  // negative float straight to unsigned is not.
  return static_cast<RwUInt32>(static_cast<RwInt32>(std::floor(fCoefficient * 255.0f + 0.5f))) & 0xFF;
}

// The base texture is drawn only when the geometry has texture coordinates.
RwTexture* BaseToBind(RwUInt32 uFlags, RwTexture* pBase) { return (uFlags & kTexturedFlags) != 0 ? pBase : nullptr; }

// Vertex alpha and the diffuse source of every per-mesh draw.
void Preamble(const RxD3D8InstanceData* pMesh) {
  const RpMaterial* pMaterial = pMesh->pMaterial;
  const RwBool bAlpha = pMesh->bVertexAlpha || (pMaterial != nullptr && pMaterial->sColor.alpha != 255);
  // Both sides are reduced to true or false before comparing, because an RwBool may hold any
  // non-zero value; the state is changed only when it differs.
  if ((bAlpha != 0) != (RwD3D8RenderStateIsVertexAlphaEnable() != 0)) {
    RwD3D8RenderStateVertexAlphaEnable(bAlpha);
  }
  // Without vertex alpha the diffuse colour comes from the material, even for prelit geometry; the
  // prelit colours then enter as emissive light, set up in RpMatFXD3D8RenderCallBack.
  RwD3D8SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, pMesh->bVertexAlpha ? D3DMCS_COLOR1 : D3DMCS_MATERIAL);
}

void SetMeshStream(const RxD3D8InstanceData* pMesh) {
  RwD3D8SetVertexShader(pMesh->uVertexShader);
  RwD3D8SetStreamSource(0, pMesh->pVertexBuffer, pMesh->uStride);
}

// Draws from whatever stream is set, with the mesh's indices at this base vertex.
void DrawAt(const RxD3D8InstanceData* pMesh, RwUInt32 uBaseVertex) {
  if (pMesh->pIndexBuffer != nullptr) {
    // The indices count from the mesh's first vertex, so the same index buffer serves the mesh's
    // own vertex buffer and the bump vertices, which only start at a different base.
    RwD3D8SetIndices(pMesh->pIndexBuffer, uBaseVertex);
    RwD3D8DrawIndexedPrimitive(pMesh->uPrimType, 0, pMesh->uNumVertices, 0, pMesh->uNumIndices);
  } else {
    RwD3D8DrawPrimitive(pMesh->uPrimType, uBaseVertex, pMesh->uNumVertices);
  }
}

// Despite its name, uBaseIndex is the number of the mesh's first vertex in its vertex buffer; the
// bump code multiplies it by the stride to find the same vertex.
void DrawMesh(const RxD3D8InstanceData* pMesh) { DrawAt(pMesh, pMesh->uBaseIndex); }

// NULL when there is no material, no effect data or no such slot. The slot may hold any kind of
// effect, so callers compare uKind before reading the member for their own kind.
const RpMatFXEffect* SlotOf(const RxD3D8InstanceData* pMesh, RwUInt32 uSlot) {
  const RpMatFXMaterialData* pData =
      pMesh->pMaterial != nullptr ? RpMatFXMaterialGetData(pMesh->pMaterial) : nullptr;
  return pData != nullptr && uSlot < 2 ? &pData->asEffects[uSlot] : nullptr;
}

void SetPixelShaderCoefficient(RwReal fCoefficient) {
  const RwReal afConstant[4] = {fCoefficient, fCoefficient, fCoefficient, fCoefficient};
  RwD3D8SetPixelShaderConstant(0, afConstant, 1);
}

// Asks the device whether the stages as they stand draw in one pass.
bool ValidatesInOnePass() {
  // Render and stage states are held back in the driver's cache, so they have to reach the device
  // before it is asked to judge them.
  RwD3D8RenderStateFlushCache();
  IDirect3DDevice8* pDevice = RwD3D8GetCurrentD3DDevice();
  RwUInt32 uPasses = 0;
  return pDevice != nullptr && D3DSucceeded(pDevice->pFuncs->ValidateDevice(pDevice, &uPasses)) && uPasses == 1;
}

// Both layouts use row vectors, so the rows carry over directly; the fourth column, which RwMatrix
// does not store, is 0, 0, 0, 1.
D3DMATRIX D3DMatrixOf(const RwMatrix& m) {
  D3DMATRIX s = {{{m.right.x, m.right.y, m.right.z, 0},
                  {m.up.x, m.up.y, m.up.z, 0},
                  {m.at.x, m.at.y, m.at.z, 0},
                  {m.pos.x, m.pos.y, m.pos.z, 1}}};
  return s;
}

RwMatrix RwMatrixOf(const D3DMATRIX& s) {
  RwMatrix m;
  RwMatrixSetIdentity(&m);
  m.right = {s.m[0][0], s.m[0][1], s.m[0][2]};
  m.up = {s.m[1][0], s.m[1][1], s.m[1][2]};
  m.at = {s.m[2][0], s.m[2][1], s.m[2][2]};
  m.pos = {s.m[3][0], s.m[3][1], s.m[3][2]};
  // RwMatrixSetIdentity marks the matrix as an identity. The mark has to go once real values are
  // in, or matrix functions such as the inverse could take a short cut and ignore them.
  m.flags = 0;
  return m;
}

// Builds a pipeline of a single node. The result is NULL on failure, and a half-built pipeline is
// destroyed here, so callers have nothing to undo.
RxPipeline* MakePipeline(RxNodeDefinition* pDefinition) {
  RxPipeline* pPipeline = RxPipelineCreate();
  if (pPipeline == nullptr) {
    RwOsLogError("RpMatFXD3D8PipelinesOpen: a pipeline could not be made");
    return nullptr;
  }
  pPipeline->uPluginId = rwID_MATERIALEFFECTSPLUGIN;
  RxPipeline* pLocked = RxPipelineLock(pPipeline);
  if (pLocked == nullptr || RxLockedPipeAddFragment(pLocked, nullptr, pDefinition, nullptr) == nullptr ||
      RxLockedPipeUnlock(pLocked) == nullptr) {
    RwOsLogError("RpMatFXD3D8PipelinesOpen: a pipeline could not be built");
    RxPipelineDestroy(pPipeline);
    return nullptr;
  }
  RxPipelineNode* pNode = RxPipelineFindNodeByName(pPipeline, pDefinition->pszName, nullptr, nullptr);
  if (pNode != nullptr) {
    RxD3D8AllInOneSetRenderCallBack(pNode, RpMatFXD3D8RenderCallBack);
  }
  return pPipeline;
}

void ReadCapabilities() {
  RpMatFXState& s = g_sMatFXState;
  const D3DCAPS8* pCaps = RwD3D8GetCaps();
  s.blendStages = pCaps != nullptr ? pCaps->MaxTextureBlendStages : 0;
  // Missing capabilities count as no stages and leave through this branch, so pCaps cannot be NULL
  // below it.
  if (s.blendStages < 2) {
    s.multiTexture = FALSE;
    s.multiplyAdd = FALSE;
    s.modulate2x = FALSE;
    s.addValidationPending = FALSE;
    s.modulate2xValidationPending = FALSE;
    return;
  }
  s.multiTexture = pCaps->MaxSimultaneousTextures >= 2;
  s.multiplyAdd = (pCaps->TextureOpCaps & D3DTEXOPCAPS_MULTIPLYADD) != 0;
  // A refused validation holds for the process, not only until the next open reads the
  // capabilities again.
  s.modulate2x = (pCaps->TextureOpCaps & D3DTEXOPCAPS_MODULATE2X) != 0 && !s.modulate2xRefused;
}

// Stage 0 back to modulating its texture, stages 1 and 2 off, as after a single-pass dual.
void DualStagesReset(RwUInt32 uFlags) {
  StageColour(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
  RwD3D8SetTexture(nullptr, 1);
  Stage(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
  Stage(2, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  // RpMatFXD3D8RenderDual points stage 1 at coordinate set 0 when the geometry has only one set;
  // this puts stage 1 back on its own set under the same condition.
  if ((uFlags & rpGEOMETRYTEXTURED2) == 0) {
    Stage(1, D3DTSS_TEXCOORDINDEX, 1);
  }
}

// The three-stage form: base selected, the dual texture combined by uOp (with the texture
// argument given), the diffuse colour modulated last.
void DualThreeStages(RwUInt32 uOp, RwUInt32 uTextureArg) {
  // The diffuse colour comes in last so that it lights the combined result. For a blend by the
  // dual texture's alpha a this gives diffuse x (dual x a + base x (1 - a)), with both textures
  // lit alike.
  StageColour(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
  StageColour(1, uOp, uTextureArg, D3DTA_CURRENT);
  StageColour(2, D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_CURRENT);
}

// Stage 1's alpha when the dual texture has alpha: the base's alpha carried through, or
// none without it.
void DualStageOneAlpha(bool bBaseAlpha, bool bDualAlpha) {
  if (bDualAlpha) {
    if (bBaseAlpha) {
      Stage(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
      Stage(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    } else {
      Stage(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
  }
}

// Selecting the current alpha passes the previous stage's alpha on unchanged, so the dual
// texture's alpha does not reach the frame buffer blend.
void CarryAlpha(RwUInt32 uStage) {
  Stage(uStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  Stage(uStage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
}

// The alpha of the modulating rows with a base: carried through stages 1 and 2 when both
// textures have alpha on three stages, else stage 1's alone.
void ModulateRowAlpha(bool bThreeStages, bool bBaseAlpha, bool bDualAlpha) {
  if (!bThreeStages) {
    DualStageOneAlpha(bBaseAlpha, bDualAlpha);
  } else if (bBaseAlpha && bDualAlpha) {
    CarryAlpha(1);
    CarryAlpha(2);
  }
}

// Sets the stages for a single-pass dual draw by the blend pair; FALSE leaves the mesh to
// two passes (nothing set).
bool DualSinglePassStages(RwInt32 iSrc, RwInt32 iDst, RwTexture* pBase, RwTexture* pDual) {
  // Each branch turns a frame buffer blend of two passes, dual x source factor + base x
  // destination factor, into stage operations that give the same colour in one. With no base to
  // bind, the dual texture takes stage 0 and the surface counts as white.
  const RpMatFXState& s = g_sMatFXState;
  const bool bWithBase = pBase != nullptr;
  const bool bBaseAlpha = HasAlpha(pBase);
  const bool bDualAlpha = HasAlpha(pDual);
  const bool bThreeStages = s.blendStages == 3;
  // Both pairs come to the same product: dual x base + 0 in the first, 0 + base x dual in the
  // second.
  if ((iSrc == kBlendDestColour && iDst == kBlendZero) || (iSrc == kBlendZero && iDst == kBlendSrcColour)) {
    if (!bWithBase) {
      RwD3D8SetTexture(pDual, 0);
      Stage(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
      return true;
    }
    RwD3D8SetTexture(pDual, 1);
    if (bThreeStages) {
      DualThreeStages(D3DTOP_MODULATE, D3DTA_TEXTURE);
    }
    ModulateRowAlpha(bThreeStages, bBaseAlpha, bDualAlpha);
    return true;
  }
  if (iSrc == kBlendSrcAlpha && iDst == kBlendInvSrcAlpha) {
    if (!bWithBase) {
      // The white texture factor stands in for the missing base. A dual value of 0.4 with alpha
      // 0.25 gives 0.4 x 0.25 + 1 x 0.75 = 0.85, which stage 1 then multiplies by the diffuse
      // colour.
      RwD3D8SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu);
      RwD3D8SetTexture(pDual, 0);
      StageColour(0, D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_TFACTOR);
      Stage(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
      StageColour(1, D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_CURRENT);
      return true;
    }
    // Blending and then lighting the result takes a stage more than two, so such devices draw this
    // pair in two passes.
    if (s.blendStages <= 2) {
      return false;
    }
    RwD3D8SetTexture(pDual, 1);
    DualThreeStages(D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE);
    // The alpha follows the colour through the stages: the base's alpha, blended with the dual's
    // by the dual's alpha, then multiplied by the diffuse alpha.
    if (bBaseAlpha) {
      StageAlpha(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
      StageAlpha(1, D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_CURRENT);
      StageAlpha(2, D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_CURRENT);
    }
    return true;
  }
  // Source x destination plus destination x source is twice the product. A dual value of 0.5
  // therefore leaves the base as it was, with darker values darkening and brighter ones
  // brightening it.
  if (iSrc == kBlendDestColour && iDst == kBlendSrcColour) {
    if (!s.modulate2x) {
      return false;
    }
    if (!bWithBase) {
      RwD3D8SetTexture(pDual, 0);
      Stage(0, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
      Stage(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
      return true;
    }
    RwD3D8SetTexture(pDual, 1);
    if (bThreeStages) {
      DualThreeStages(D3DTOP_MODULATE2X, D3DTA_TEXTURE);
    } else {
      StageColour(1, D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_CURRENT);
    }
    ModulateRowAlpha(bThreeStages, bBaseAlpha, bDualAlpha);
    return true;
  }
  if (iSrc == kBlendOne && iDst == kBlendOne) {
    if (!bWithBase) {
      RwD3D8SetTexture(pDual, 0);
      // Stage 0 still modulates the dual texture with the diffuse colour, so adding the diffuse
      // colour once more gives diffuse x (dual + 1), a lit white base plus the lit dual texture.
      StageColour(1, D3DTOP_ADD, D3DTA_DIFFUSE, D3DTA_CURRENT);
      Stage(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
      return true;
    }
    if (!s.multiplyAdd) {
      return false;
    }
    RwD3D8SetTexture(pDual, 1);
    // MULTIPLYADD computes argument 0 + argument 1 x argument 2, here the lit base from stage 0
    // plus dual x diffuse. A plain add would leave the dual texture unlit, so without this
    // operation the pair goes to two passes.
    Stage(1, D3DTSS_COLOROP, D3DTOP_MULTIPLYADD);
    Stage(1, D3DTSS_COLORARG0, D3DTA_CURRENT);
    Stage(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    Stage(1, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    DualStageOneAlpha(bBaseAlpha, bDualAlpha);
    return true;
  }
  if (iSrc == kBlendZero && iDst == kBlendSrcAlpha) {
    // This pair multiplies the base by the dual texture's alpha alone. Replicating the alpha into
    // the colour channels lets an ordinary modulate do that, and the dual's own colour is never
    // used.
    const RwUInt32 uAlphaOfTexture = D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE;
    if (!bWithBase) {
      RwD3D8SetTexture(pDual, 0);
      StageColour(0, D3DTOP_MODULATE, uAlphaOfTexture, D3DTA_DIFFUSE);
      Stage(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
      return true;
    }
    RwD3D8SetTexture(pDual, 1);
    if (bThreeStages) {
      DualThreeStages(D3DTOP_MODULATE, uAlphaOfTexture);
      if (bBaseAlpha) {
        CarryAlpha(1);
        CarryAlpha(2);
      }
    } else {
      StageColour(1, D3DTOP_MODULATE, uAlphaOfTexture, D3DTA_CURRENT);
      if (bBaseAlpha) {
        CarryAlpha(1);
      }
    }
    return true;
  }
  // Pairs not handled above are left to the frame buffer blend of the two-pass draw.
  return false;
}

// ---------------------------------------------------------------------------------------
// Bump vertices

struct BumpSource {
  const RwUInt8* pVertices;  // the mesh's first vertex
  RwUInt32 uStride;
  // Offset 0 can stand for absent because the position occupies it, so no other element can start
  // there.
  RwUInt32 uNormalOffset;    // 0: none
  RwUInt32 uColourOffset;    // 0: none
  RwUInt32 uTexOffset;       // 0: no coordinates
};

RwV3d V3At(const BumpSource& s, RwUInt32 uVertex, RwUInt32 uOffset) {
  RwV3d v;
  // Copied byte by byte because the locked buffer is raw memory with no promise of the alignment
  // or type of an RwV3d.
  std::memcpy(&v, s.pVertices + static_cast<size_t>(uVertex) * s.uStride + uOffset, sizeof(v));
  return v;
}

RwTexCoords UvAt(const BumpSource& s, RwUInt32 uVertex) {
  RwTexCoords sUv = {0, 0};
  if (s.uTexOffset != 0) {
    std::memcpy(&sUv, s.pVertices + static_cast<size_t>(uVertex) * s.uStride + s.uTexOffset, sizeof(sUv));
  }
  return sUv;
}

RwV3d Sub(const RwV3d& a, const RwV3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
RwV3d Scale(const RwV3d& a, RwReal f) { return {a.x * f, a.y * f, a.z * f}; }
RwReal Dot(const RwV3d& a, const RwV3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
RwV3d Cross(const RwV3d& a, const RwV3d& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero vector stays zero rather than becoming a division by zero.
RwV3d Normalised(const RwV3d& a) {
  const RwReal fLength = std::sqrt(Dot(a, a));
  return fLength > 0 ? Scale(a, 1.0f / fLength) : a;
}

// The positions in the list of the other two corners of the triangle of position i.
void OtherCorners(RwUInt32 uPrimType, RwUInt32 i, RwUInt32* puFirst, RwUInt32* puSecond) {
  // A strip's triangles alternate in winding, so odd positions name their corners in swapped order
  // to keep one orientation. Position 4 gives 2 and 3, position 5 gives 4 and 3; the first two
  // positions look ahead instead, 0 to 1 and 2, 1 to 3 and 2. Everything that is not a strip is
  // taken as a triangle list, where position 7 gives 8 and 6. The results may lie past the end of
  // the list, so the caller checks them.
  if (uPrimType == D3DPT_TRIANGLESTRIP) {
    const bool bEven = (i & 1) == 0;
    if (i < 2) {
      *puFirst = bEven ? i + 1 : i + 2;
      *puSecond = bEven ? i + 2 : i + 1;
    } else {
      *puFirst = bEven ? i - 2 : i - 1;
      *puSecond = bEven ? i - 1 : i - 2;
    }
    return;
  }
  *puFirst = i / 3 * 3 + (i + 1) % 3;
  *puSecond = i / 3 * 3 + (i + 2) % 3;
}

// The light direction (directional and spot lights) or position, in the object's space.
RwV3d LightInObjectSpace(RwFrame* pFrame) {
  // Without any frame the result is the zero vector, the object's own origin.
  if (pFrame == nullptr) {
    return {0, 0, 0};
  }
  D3DMATRIX sWorld;
  // The object's matrix is read back from the device, so the world transform of the object being
  // drawn must already be set when the bump vertices are built.
  RwD3D8GetTransform(D3DTS_WORLD, &sWorld);
  const RwMatrix sObject = RwMatrixOf(sWorld);
  RwMatrix sInverse;
  RwMatrixInvert(&sInverse, &sObject);
  RpLight* pLight = nullptr;
  // Returning NULL from the callback stops the walk, so the first light attached to the frame is
  // the one used.
  RwFrameForAllObjects(
      pFrame,
      [](RwObject* pObject, void* pData) -> RwObject* {
        if (pObject->uType == rpLIGHT) {
          *static_cast<RpLight**>(pData) = reinterpret_cast<RpLight*>(pObject);
          return nullptr;
        }
        return pObject;
      },
      &pLight);
  const RwMatrix* pLTM = RwFrameGetLTM(pFrame);
  RwV3d sOut;
  // A frame without a light, such as the camera's when that is the fallback, takes type 0 and is
  // treated as a point at the frame's position.
  const RwInt32 iType = pLight != nullptr ? RpLightGetType(pLight) : 0;
  if (iType == rpLIGHTDIRECTIONAL || iType == rpLIGHTSPOT || iType == rpLIGHTSPOTSOFT) {
    // The light shines along its at axis, so the negated axis points back towards it. It is
    // transformed as a vector, without the translation that the point branch applies.
    const RwV3d sDirection = Scale(pLTM->at, -1.0f);
    RwV3dTransformVectors(&sOut, &sDirection, 1, &sInverse);
  } else {
    RwV3dTransformPoints(&sOut, &pLTM->pos, 1, &sInverse);
  }
  return sOut;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The six pixel shaders

// t0 to t2 are the textures of stages 0 to 2, v0 the vertex colour, c0 the reflection
// coefficient in all four components. The program leaves its colour in r0.
namespace {

constexpr RwUInt32 kPs10 = D3DPS_VERSION(1, 0);
// Copies component 3, the alpha, into all four components.
constexpr RwUInt32 kAlpha = PlatSwizzle(3, 3, 3, 3);
constexpr RwUInt32 Op(E_PlatShaderOp eOp, RwUInt32 uOperands) { return PlatShaderOp(eOp, uOperands); }
constexpr RwUInt32 LoadT(RwUInt32 i) { return PlatShaderDst(PSREG_TEXTURE, i); }
// bComplement makes the operand read as 1 - value, which the bump sum uses for the factor 1 -
// t0.a.
constexpr RwUInt32 T(RwUInt32 i, RwUInt32 uSwizzle = PLAT_SWIZZLE_XYZW, bool bComplement = false) {
  return PlatShaderSrc(PSREG_TEXTURE, i, uSwizzle, false, bComplement);
}
constexpr RwUInt32 R(RwUInt32 i, RwUInt32 uSwizzle = PLAT_SWIZZLE_XYZW) { return PlatShaderSrc(PSREG_TEMP, i, uSwizzle); }
constexpr RwUInt32 Rd(RwUInt32 i, RwUInt32 uMask = 0xF) { return PlatShaderDst(PSREG_TEMP, i, uMask); }
constexpr RwUInt32 V0(RwUInt32 uSwizzle = PLAT_SWIZZLE_XYZW) { return PlatShaderSrc(PSREG_INPUT, 0, uSwizzle); }
constexpr RwUInt32 C0 = PlatShaderSrc(PSREG_CONST, 0);
// Destination write masks: the low three bits are the colour components and the fourth is alpha,
// so colour and alpha can be computed by separate instructions. The default of 0xF writes all
// four.
constexpr RwUInt32 kRgb = 0x7;
constexpr RwUInt32 kA = 0x8;

// r0 (masked) = t0 x (1 - t0.a) + t1 x t1.a, the bumped texture lit from the shifted sample.
#define MATFX_PS_BUMP(mask)                                                                        \
  Op(PSOP_MUL, 3), Rd(0, mask), T(0), T(0, kAlpha, true), Op(PSOP_MAD, 4), Rd(0, mask), T(1), T(1, kAlpha), \
      R(0)

// RpMatFXD3D8RenderBumpMap binds the same bumped texture to stages 0 and 1, and t1 is sampled at
// the shifted coordinates. On level ground both heights are equal, say 0.5, and the factors 0.5 +
// 0.5 leave the colour unchanged; if the shifted height is 0.75 the sum is 1.25 and the spot
// brightens.
const RwUInt32 kBump[] = {kPs10,    Op(PSOP_TEX, 1), LoadT(0), Op(PSOP_TEX, 1), LoadT(1), MATFX_PS_BUMP(0xF),
                          Op(PSOP_MUL, 3), Rd(0), R(0), V0(), PLAT_SHADER_END};
// colour t0 x v0 + t1 x t1.a x c0; alpha t0.a x v0.a.
const RwUInt32 kEnvOverBase[] = {kPs10,           Op(PSOP_TEX, 1), LoadT(0), Op(PSOP_TEX, 1), LoadT(1),
                                 Op(PSOP_MUL, 3), Rd(1),           T(1),     T(1, kAlpha),    Op(PSOP_MUL, 3),
                                 Rd(1),           R(1),            C0,       Op(PSOP_MAD, 4), Rd(0, kRgb),
                                 T(0),            V0(),            R(1),     Op(PSOP_MUL, 3), Rd(0, kA),
                                 T(0),            V0(),            PLAT_SHADER_END};
// colour t0 x t0.a x c0 + v0; alpha v0.a.
const RwUInt32 kEnvAlone[] = {kPs10,           Op(PSOP_TEX, 1), LoadT(0), Op(PSOP_MUL, 3), Rd(1),
                              T(0),            T(0, kAlpha),    Op(PSOP_MAD, 4), Rd(0, kRgb), R(1),
                              C0,              V0(),            Op(PSOP_MOV, 2), Rd(0, kA),   V0(),
                              PLAT_SHADER_END};
// v0 x bump + t2 x t2.a x c0.
const RwUInt32 kBumpEnv[] = {kPs10,           Op(PSOP_TEX, 1), LoadT(0),     Op(PSOP_TEX, 1), LoadT(1),
                             Op(PSOP_TEX, 1), LoadT(2),        MATFX_PS_BUMP(0xF), Op(PSOP_MUL, 3), Rd(0),
                             R(0),            V0(),            Op(PSOP_MUL, 3), Rd(1),       T(2),
                             T(2, kAlpha),    Op(PSOP_MAD, 4), Rd(0),        R(1),            C0,
                             R(0),            PLAT_SHADER_END};
// r = (v0 x bump, v0.a x (t0.a + t1.a)); r + t2 x t2.a x r.a x c0.
#define MATFX_PS_WEIGHTED_BASE                                                                          \
  Op(PSOP_TEX, 1), LoadT(0), Op(PSOP_TEX, 1), LoadT(1), Op(PSOP_TEX, 1), LoadT(2), MATFX_PS_BUMP(kRgb),  \
      Op(PSOP_MUL, 3), Rd(0, kRgb), R(0), V0(), Op(PSOP_ADD, 3), Rd(0, kA), T(0), T(1), Op(PSOP_MUL, 3), \
      Rd(0, kA), R(0), V0()
const RwUInt32 kBumpEnvAlpha[] = {kPs10,           MATFX_PS_WEIGHTED_BASE, Op(PSOP_MUL, 3), Rd(1),
                                  T(2),            T(2, kAlpha),           Op(PSOP_MUL, 3), Rd(1),
                                  R(1),            R(0, kAlpha),           Op(PSOP_MAD, 4), Rd(0),
                                  R(1),            C0,                     R(0),            PLAT_SHADER_END};
// The same with an environment map without alpha: r + t2 x r.a x c0.
const RwUInt32 kBumpEnvAlphaOpaque[] = {kPs10,           MATFX_PS_WEIGHTED_BASE, Op(PSOP_MUL, 3), Rd(1),
                                        T(2),            R(0, kAlpha),           Op(PSOP_MAD, 4), Rd(0),
                                        R(1),            C0,                     R(0),            PLAT_SHADER_END};

}  // namespace

// The table is indexed by the enumerator's value, so its order has to follow MatFXPixelShader.
// Values outside the range give NULL.
const RwUInt32* MatFXPixelShaderProgram(MatFXPixelShader eShader) {
  static const RwUInt32* const kPrograms[kMatFXShaderCount] = {kBump,    kEnvOverBase,  kEnvAlone,
                                                               kBumpEnv, kBumpEnvAlpha, kBumpEnvAlphaOpaque};
  return eShader >= 0 && eShader < kMatFXShaderCount ? kPrograms[eShader] : nullptr;
}

// ---------------------------------------------------------------------------------------
// Pipelines

RwBool RpMatFXD3D8PipelinesOpen(void) {
  // Returns TRUE whatever fails: a pipeline that could not be made is left NULL, and a shader that
  // could not be created is left 0, which the effect draws test before they choose a shader path.
  RpMatFXState& s = g_sMatFXState;
  s.atomicPipeline = MakePipeline(RxNodeDefinitionGetD3D8AtomicAllInOne());
  s.sectorPipeline = MakePipeline(RxNodeDefinitionGetD3D8WorldSectorAllInOne());
  ReadCapabilities();
  const D3DCAPS8* pCaps = RwD3D8GetCaps();
  // The low word holds the version with the major number in its high byte, so 0x100 is 1.0. A
  // device reporting 1.1 has 0x101 there and passes.
  if (pCaps != nullptr && (pCaps->PixelShaderVersion & 0xFFFF) >= 0x100) {
    for (RwInt32 i = 0; i < kMatFXShaderCount; ++i) {
      if (!RwD3D8CreatePixelShader(MatFXPixelShaderProgram(static_cast<MatFXPixelShader>(i)), &s.pixelShaders[i])) {
        s.pixelShaders[i] = 0;
      }
    }
  }
  return TRUE;
}

// Each handle is cleared once it is released, so closing twice does no harm and the drawing code
// sees the shaders as absent.
RwBool RpMatFXD3D8PipelinesClose(void) {
  RpMatFXState& s = g_sMatFXState;
  for (RxPipeline** ppPipeline : {&s.atomicPipeline, &s.sectorPipeline}) {
    if (*ppPipeline != nullptr) {
      RxPipelineDestroy(*ppPipeline);
      *ppPipeline = nullptr;
    }
  }
  for (RwUInt32& uShader : s.pixelShaders) {
    if (uShader != 0) {
      RwD3D8DeletePixelShader(uShader);
      uShader = 0;
    }
  }
  return TRUE;
}

// Stores the shared pipeline, or NULL if it could not be made. RpMatFXD3D8PipelinesClose destroys
// it without visiting the atomics that point to it, so they must not be rendered through it
// afterwards; the same goes for world sectors below.
RpAtomic* RpMatFXD3D8AtomicSetPipeline(RpAtomic* pAtomic) {
  pAtomic->pPipeline = g_sMatFXState.atomicPipeline;
  return pAtomic;
}

RpWorldSector* RpMatFXD3D8WorldSectorSetPipeline(RpWorldSector* pSector) {
  pSector->pPipeline = g_sMatFXState.sectorPipeline;
  return pSector;
}

RxPipeline* RpMatFXGetD3D8Pipeline(RpMatFXD3D8Pipeline eType) {
  switch (eType) {
    case rpMATFXD3D8ATOMICPIPELINE:
      return g_sMatFXState.atomicPipeline;
    case rpMATFXD3D8WORLDSECTORPIPELINE:
      return g_sMatFXState.sectorPipeline;
    default:
      return nullptr;
  }
}

// ---------------------------------------------------------------------------------------
// The bumped texture

RwTexture* RpMatFXD3D8CreateBumpMapTexture(RwTexture* pBase, RwTexture* pBump) {
  // The result carries the base's colours with the bump map's heights in alpha, the form both the
  // bump shaders and the two-pass emboss need. The base may be left out, but a base without a
  // raster is an error, as is a missing bump map.
  RwRaster* pBumpRaster = pBump != nullptr ? RwTextureGetRaster(pBump) : nullptr;
  RwRaster* pBaseRaster = pBase != nullptr ? RwTextureGetRaster(pBase) : nullptr;
  if (pBumpRaster == nullptr || (pBase != nullptr && pBaseRaster == nullptr)) {
    RwErrorRaise(rwID_MATERIALEFFECTSPLUGIN, RwErrorMakeCode(E_RW_NULLP));
    return nullptr;
  }
  // Gives a 32-bit image that already has its pixels, or NULL with nothing left allocated.
  const auto NewImage = [](RwInt32 iWidth, RwInt32 iHeight) -> RwImage* {
    RwImage* pImage = RwImageCreate(iWidth, iHeight, 32);
    if (pImage != nullptr && RwImageAllocatePixels(pImage) == nullptr) {
      RwImageDestroy(pImage);
      return nullptr;
    }
    return pImage;
  };
  RwImage* pBumpImage = NewImage(RwRasterGetWidth(pBumpRaster), RwRasterGetHeight(pBumpRaster));
  if (pBumpImage == nullptr || RwImageSetFromRaster(pBumpImage, pBumpRaster) == nullptr) {
    if (pBumpImage != nullptr) RwImageDestroy(pBumpImage);
    return nullptr;
  }
  RwImage* pImage = nullptr;
  if (pBaseRaster != nullptr) {
    pImage = NewImage(RwRasterGetWidth(pBaseRaster), RwRasterGetHeight(pBaseRaster));
    // Failure here only clears pImage; the test after both branches then frees the bump image in
    // one place.
    if (pImage != nullptr && RwImageSetFromRaster(pImage, pBaseRaster) == nullptr) {
      RwImageDestroy(pImage);
      pImage = nullptr;
    }
  } else {
    // With no base, an all-white image of the bump map's size takes its place, so the result keeps
    // the heights and shows just the vertex colour.
    pImage = NewImage(pBumpImage->iWidth, pBumpImage->iHeight);
    for (RwInt32 y = 0; pImage != nullptr && y < pImage->iHeight; ++y) {
      std::memset(pImage->pPixels + static_cast<size_t>(y) * pImage->iStride, 0xFF,
                  static_cast<size_t>(pImage->iWidth) * 4);
    }
  }
  if (pImage == nullptr) {
    RwImageDestroy(pBumpImage);
    return nullptr;
  }
  // The mask is applied pixel for pixel, so the heights are first brought to the size of the
  // colour image.
  if (pBumpImage->iWidth != pImage->iWidth || pBumpImage->iHeight != pImage->iHeight) {
    RwImage* pResampled = RwImageCreateResample(pBumpImage, pImage->iWidth, pImage->iHeight);
    RwImageDestroy(pBumpImage);
    pBumpImage = pResampled;
    if (pBumpImage == nullptr) {
      RwImageDestroy(pImage);
      return nullptr;
    }
  }
  // The first call turns the bump image's brightness into alpha, and the second puts that alpha
  // into the colour image in place of its own.
  RwImageMakeMask(pBumpImage);
  RwImageApplyMask(pImage, pBumpImage);
  RwImageDestroy(pBumpImage);

  // The filter, addressing and mipmap settings come from the base where there is one, else from
  // the bump map.
  RwTexture* pSource = pBase != nullptr ? pBase : pBump;
  RwRaster* pSourceRaster = RwTextureGetRaster(pSource);
  RwInt32 iWidth = 0, iHeight = 0, iDepth = 0, iFormat = 0;
  RwRaster* pRaster = nullptr;
  if (RwImageFindRasterFormat(pImage, rwRASTERTYPETEXTURE, &iWidth, &iHeight, &iDepth, &iFormat) != nullptr) {
    iFormat |= RwRasterGetFormat(pSourceRaster) & (rwRASTERFORMATMIPMAP | rwRASTERFORMATAUTOMIPMAP);
    pRaster = RwRasterCreate(iWidth, iHeight, iDepth, iFormat);
  }
  // The format search may choose a size other than the image's, and RwRasterSetFromImage needs the
  // two to match. A failed resample leaves pImage NULL, which the next test picks up.
  if (pRaster != nullptr && (iWidth != pImage->iWidth || iHeight != pImage->iHeight)) {
    RwImage* pFitted = RwImageCreateResample(pImage, iWidth, iHeight);
    RwImageDestroy(pImage);
    pImage = pFitted;
  }
  if (pRaster == nullptr || pImage == nullptr || RwRasterSetFromImage(pRaster, pImage) == nullptr) {
    if (pRaster != nullptr) RwRasterDestroy(pRaster);
    if (pImage != nullptr) RwImageDestroy(pImage);
    return nullptr;
  }
  RwImageDestroy(pImage);
  // The texture owns the raster once it is created; until then a failure has to destroy the raster
  // separately.
  RwTexture* pTexture = RwTextureCreate(pRaster);
  if (pTexture == nullptr) {
    RwRasterDestroy(pRaster);
    return nullptr;
  }
  RwTextureSetFilterMode(pTexture, RwTextureGetFilterMode(pSource));
  const RwInt32 iU = RwTextureGetAddressingU(pSource);
  // Both axes get the same mode. Where the source's U and V modes differ, both are set to 0.
  const RwInt32 iAddressing = iU == RwTextureGetAddressingV(pSource) ? iU : 0;
  RwTextureSetAddressingU(pTexture, iAddressing);
  RwTextureSetAddressingV(pTexture, iAddressing);
  RwChar szName[rpMATFXBUMPEDNAMEMAX + 1];
  MatFXBumpedTextureName(szName, pBase, pBump);
  RwTextureSetName(pTexture, szName);
  return pTexture;
}

// ---------------------------------------------------------------------------------------
// Drawing

void RpMatFXD3D8RenderCallBack(RwResEntry* pEntry, void* pObject, RwUInt8 uType, RwUInt32 uFlags) {
  const bool bPrelit = (uFlags & rpGEOMETRYPRELIT) != 0;
  // Prelit colours enter the lighting sum as emissive light: 1 selects the vertex colour as the
  // source and 0 the material.
  RwD3D8SetRenderState(D3DRS_COLORVERTEX, bPrelit ? 1 : 0);
  RwD3D8SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, bPrelit ? 1 : 0);
  RwCamera* pCamera = RwEngineInstance->pCurCamera;
  RwBool bInside = FALSE;
  // Without a current camera nothing can be tested, so bInside stays FALSE and clipping stays on.
  if (pCamera != nullptr) {
    bInside = uType == rxD3D8ATOMICTYPE
                  ? RwD3D8CameraIsSphereFullyInsideFrustum(
                        pCamera, RpAtomicGetWorldBoundingSphere(static_cast<RpAtomic*>(pObject)))
                  : RwD3D8CameraIsBBoxFullyInsideFrustum(pCamera,
                                                         RpWorldSectorGetTightBBox(static_cast<RpWorldSector*>(pObject)));
  }
  // Clipping can be skipped only when the whole bounding volume is inside the view; a volume that
  // merely touches the frustum still needs it.
  RwD3D8SetRenderState(D3DRS_CLIPPING, bInside ? 0 : 1);
  const bool bLighting = DeviceState(D3DRS_LIGHTING) != 0;
  const RxD3D8ResEntryHeader* pHeader = RxD3D8ResEntryGetHeader(pEntry);
  RxD3D8InstanceData* pMeshes = RxD3D8ResEntryGetInstances(pEntry);
  if (!bLighting && !bPrelit) {
    // Nothing lights it and it carries no colour of its own: flat black, whatever its effects.
    RwD3D8SetTexture(nullptr, 0);
    RwD3D8SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF000000u);
    Stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    Stage(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    for (RwUInt32 m = 0; m < pHeader->uNumMeshes; ++m) {
      // The untextured draw leaves stage 0 alone, so the opaque black set up above applies to each
      // mesh in turn.
      RpMatFXD3D8RenderUntextured(&pMeshes[m]);
    }
    Stage(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    return;
  }
  for (RwUInt32 m = 0; m < pHeader->uNumMeshes; ++m) {
    RxD3D8InstanceData* pMesh = &pMeshes[m];
    const RpMaterial* pMaterial = pMesh->pMaterial;
    if (pMaterial == nullptr) {
      RpMatFXD3D8RenderDefault(pMesh, uFlags, nullptr);
      continue;
    }
    // The material's colour and surface properties feed only the device's lighting, so they are
    // not sent when lighting is off.
    if (bLighting) {
      RwD3D8SetSurfaceProperties(&pMaterial->sColor, &pMaterial->sSurfaceProps,
                                 (uFlags & rpGEOMETRYMODULATEMATERIALCOLOR) != 0);
    }
    // The dual texture is handed over as an argument, like the base, so that another caller can
    // supply textures of its own; for the other effects it is NULL.
    const RpMatFXMaterialData* pData = RpMatFXMaterialGetData(pMaterial);
    RpMatFXD3D8RenderEffect(pMesh, uFlags, pMaterial->pTexture,
                            pData != nullptr && pData->uEffectType == rpMATFXEFFECTDUAL ? pData->asEffects[0].sDual.pTexture
                                                                                       : nullptr);
  }
}

// A mesh without a material or without effect data is drawn plainly. In the combined effect the
// bump map sits in slot 0 and the environment map in slot 1, which is why the bump draw looks for
// the reflection in slot 1.
void RpMatFXD3D8RenderEffect(RxD3D8InstanceData* pMesh, RwUInt32 uFlags, RwTexture* pBase, RwTexture* pDual) {
  const RpMatFXMaterialData* pData = pMesh->pMaterial != nullptr ? RpMatFXMaterialGetData(pMesh->pMaterial) : nullptr;
  switch (pData != nullptr ? pData->uEffectType : static_cast<RwUInt32>(rpMATFXEFFECTNULL)) {
    case rpMATFXEFFECTBUMPMAP:
      RpMatFXD3D8RenderBumpMap(pMesh, uFlags, pBase, pData->asEffects[0].sBump.pBumpedTexture, nullptr);
      break;
    case rpMATFXEFFECTENVMAP:
      RpMatFXD3D8RenderEnvMap(pMesh, uFlags, 0, pBase, pData->asEffects[0].sEnv.pTexture);
      break;
    case rpMATFXEFFECTBUMPENVMAP:
      RpMatFXD3D8RenderBumpMap(pMesh, uFlags, pBase, pData->asEffects[0].sBump.pBumpedTexture,
                               pData->asEffects[1].sEnv.pTexture);
      break;
    case rpMATFXEFFECTDUAL:
      RpMatFXD3D8RenderDual(pMesh, uFlags, pBase, pDual);
      break;
    default:
      RpMatFXD3D8RenderDefault(pMesh, uFlags, pBase);
      break;
  }
}

// Pixel shader 0 returns to the fixed stages, so a shader left over from an earlier mesh does not
// colour this one.
void RpMatFXD3D8RenderDefault(RxD3D8InstanceData* pMesh, RwUInt32 uFlags, RwTexture* pBase) {
  RwD3D8SetTexture(BaseToBind(uFlags, pBase), 0);
  Preamble(pMesh);
  RwD3D8SetPixelShader(0);
  SetMeshStream(pMesh);
  DrawMesh(pMesh);
}

// Draws with stage 0 exactly as the caller left it, its texture included.
void RpMatFXD3D8RenderUntextured(RxD3D8InstanceData* pMesh) {
  Preamble(pMesh);
  RwD3D8SetPixelShader(0);
  SetMeshStream(pMesh);
  DrawMesh(pMesh);
}

// Generates the coordinates for an environment map on the given stage. The caller must undo it
// after its draw by disabling the texture transform and resetting the coordinate index, or the
// next mesh would be textured by its normals.
void RpMatFXD3D8EnvMapSetupStage(RwTexture* pEnv, RwUInt32 uStage, RwFrame* pEnvFrame) {
  RwD3D8SetTexture(pEnv, uStage);
  if (pEnv != nullptr && pEnv->pRaster != nullptr && RwD3D8RasterIsCubeRaster(pEnv->pRaster)) {
    // A cube map is looked up by direction, so the reflection vector serves as it is and no
    // texture transform is set up; pEnvFrame is not used either.
    Stage(uStage, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
    return;
  }
  Stage(uStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  Stage(uStage, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
  // Camera-space normals (-1 to 1) onto the map's coordinates (0 to 1), v downwards.
  RwMatrix sN;
  RwMatrixSetIdentity(&sN);
  // u is 0.5 x n.x + 0.5 and v is 0.5 - 0.5 x n.y. A normal straight up gives (0.5, 0), the map's
  // top edge, and one facing the viewer gives its centre, (0.5, 0.5).
  sN.right = {0.5f, 0, 0};
  sN.up = {0, -0.5f, 0};
  sN.at = {0, 0, 1};
  sN.pos = {0.5f, 0.5f, 0};
  sN.flags = 0;
  RwMatrix sTransform = sN;
  RwCamera* pCamera = RwEngineInstance->pCurCamera;
  // With a frame for the map, normals are turned from the camera's axes to the world's and then to
  // the frame's, so the reflection stays with that frame as the camera turns. Without one the map
  // stays fixed to the view.
  if (pEnvFrame != nullptr && pCamera != nullptr && RwCameraGetFrame(pCamera) != nullptr) {
    RwMatrix sInverse;
    RwMatrixInvert(&sInverse, RwFrameGetLTM(pEnvFrame));
    RwMatrix sM;
    RwMatrixMultiply(&sM, &sInverse, RwFrameGetLTM(RwCameraGetFrame(pCamera)));
    // The first row carries the normal's camera-space x, so negating it mirrors x against the
    // camera frame's right axis.
    sM.right = Scale(sM.right, -1.0f);
    sM.flags = 0;
    // Normals are directions, so the camera's and the frame's positions must not shift them. The
    // only offset wanted is the half added by sN, which is multiplied in last.
    sM.pos = {0, 0, 0};
    RwMatrixMultiply(&sTransform, &sM, &sN);
  }
  const D3DMATRIX sD3D = D3DMatrixOf(sTransform);
  RwD3D8SetTransform(D3DTS_TEXTURE0 + uStage, &sD3D);
}

// Slot 0 draws the mesh with its base and the reflection, in one pass by stages or pixel shader
// where possible. Slot 1 is the extra call after a bump map: the surface is already on screen, so
// only the reflection is added. Each path puts back the coordinate source and transform of the
// stage it used.
void RpMatFXD3D8RenderEnvMap(RxD3D8InstanceData* pMesh, RwUInt32 uFlags, RwUInt32 uSlot, RwTexture* pBase,
                             RwTexture* pEnv) {
  RpMatFXState& s = g_sMatFXState;
  const RpMatFXEffect* pEffect = SlotOf(pMesh, uSlot);
  const bool bEnvSlot = pEffect != nullptr && pEffect->uKind == rpMATFXEFFECTENVMAP;
  const RwReal fCoefficient = bEnvSlot ? pEffect->sEnv.fCoefficient : 0.0f;
  const RwUInt32 c = CoefficientByte(fCoefficient);
  // A coefficient that rounds to 0 adds nothing. The surface itself must still be drawn for slot
  // 0, while for slot 1 the bump map has already drawn it. Past this test pEffect and the mesh's
  // material cannot be NULL, since either would have left the coefficient at 0.
  if (c == 0 || pEnv == nullptr) {
    if (uSlot == 0) {
      RpMatFXD3D8RenderDefault(pMesh, uFlags, pBase);
    }
    return;
  }
  RwFrame* pFrame = pEffect->sEnv.pFrame;
  Preamble(pMesh);
  enum { kTwoPass, kMultiTexture, kPixelShader } eMode = kTwoPass;
  RwTexture* pBound = BaseToBind(uFlags, pBase);
  const bool bWithBase = pBound != nullptr;
  if (uSlot == 0) {
    RwD3D8SetTexture(pBound, 0);
    const RpMaterial* pMaterial = pMesh->pMaterial;
    const bool bOpaque =
        !pMesh->bVertexAlpha && pMaterial->sColor.alpha == 255 && (!bWithBase || !HasAlpha(pBound));
    // One pass needs at most one palette between the two textures. It also blends the reflection
    // by the surface's alpha, which is right only if the effect asks for that or the surface is
    // opaque; otherwise the reflection is added in a pass of its own at full strength.
    if ((!bWithBase || !Palettised(pBound) || !Palettised(pEnv) || pBound == pEnv) &&
        (pEffect->sEnv.uUseSurfaceAlpha != 0 || bOpaque)) {
      // An environment map with alpha has to be weighted by that alpha before it is added, which
      // is left to the pixel shader or to the blended pass. Without alpha, MULTIPLYADD handles any
      // coefficient, while a plain add is enough only at 255.
      if (HasAlpha(pEnv)) {
        if (s.pixelShaders[kMatFXShaderEnvOverBase] != 0) eMode = kPixelShader;
      } else if (s.multiplyAdd || (c == 255 && (!bWithBase || s.addValidated || s.addValidationPending))) {
        eMode = kMultiTexture;
      }
    }
    // In shader mode the program is chosen and set just before the draw, further down.
    if (eMode != kPixelShader) {
      RwD3D8SetPixelShader(0);
    }
    SetMeshStream(pMesh);
    // This first pass draws the plain surface, and the reflection is added over it below.
    if (eMode == kTwoPass) {
      DrawMesh(pMesh);
    }
  } else {
    // The extra pass after a bump map draws the mesh's own vertices again, not the bump
    // vertices its last draw left bound.
    RwD3D8SetPixelShader(0);
    SetMeshStream(pMesh);
  }
  // Repeats the byte in all four channels: a coefficient of 0.5 gives c = 0x80 and k = 0x80808080.
  const RwUInt32 k = c * 0x01010101u;
  if (eMode == kTwoPass) {
    RpMatFXD3D8EnvMapSetupStage(pEnv, 0, pFrame);
    RwD3D8RenderStateVertexAlphaEnable(TRUE);
    const RwInt32 iSrcBlend = EngineState(kStateSrcBlend);
    const RwInt32 iDestBlend = EngineState(kStateDestBlend);
    // Adds texture colour x texture alpha to what is on screen, with the colour first scaled by
    // the texture factor unless the coefficient is full.
    SetEngineState(kStateSrcBlend, kBlendSrcAlpha);
    SetEngineState(kStateDestBlend, kBlendOne);
    if (k == 0xFFFFFFFFu) {
      StageColour(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
      Stage(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
      Stage(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    } else {
      RwD3D8SetRenderState(D3DRS_TEXTUREFACTOR, k);
      StageColour(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR);
      StageAlpha(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_TFACTOR);
    }
    const RwUInt32 uLighting = DeviceState(D3DRS_LIGHTING);
    // The stages take the texture and the texture factor only, so lit vertex colours are not
    // needed in this pass.
    RwD3D8SetRenderState(D3DRS_LIGHTING, 0);
    const RwInt32 iZWrite = EngineState(kStateZWrite);
    SetEngineState(kStateZWrite, 0);
    const bool bFog = EngineState(kStateFogEnable) != 0;
    const RwInt32 iFogColour = EngineState(kStateFogColour);
    // The first pass already carries the fog. An added pass has to fade to black with distance, or
    // the fog colour would be added a second time.
    if (bFog) SetEngineState(kStateFogColour, 0);
    DrawMesh(pMesh);
    if (bFog) SetEngineState(kStateFogColour, iFogColour);
    SetEngineState(kStateZWrite, iZWrite);
    RwD3D8SetRenderState(D3DRS_LIGHTING, uLighting);
    if (k == 0xFFFFFFFFu) {
      Stage(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
      Stage(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    } else {
      Stage(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
      Stage(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    }
    // Preamble compares with this state, so the next mesh turns vertex alpha back on if it needs
    // it.
    RwD3D8RenderStateVertexAlphaEnable(FALSE);
    SetEngineState(kStateSrcBlend, iSrcBlend);
    SetEngineState(kStateDestBlend, iDestBlend);
    Stage(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    Stage(0, D3DTSS_TEXCOORDINDEX, 0);
    return;
  }
  // With no base and a full coefficient a single stage is enough, adding the map to the diffuse
  // colour.
  if (eMode == kMultiTexture && c == 255 && !bWithBase) {
    RpMatFXD3D8EnvMapSetupStage(pEnv, 0, pFrame);
    StageColour(0, D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    DrawMesh(pMesh);
    RwD3D8SetTexture(nullptr, 0);
    Stage(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    Stage(0, D3DTSS_TEXCOORDINDEX, 0);
    return;
  }
  if (eMode == kMultiTexture) {
    RpMatFXD3D8EnvMapSetupStage(pEnv, 1, pFrame);
    if (c == 255) {
      StageColour(1, D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_CURRENT);
      // The device is asked once, with the stages of a real draw in place. The answer is kept in
      // addValidated, and later meshes that depend on the plain add go to two passes if it was
      // refused.
      if (s.addValidationPending) {
        s.addValidated = ValidatesInOnePass();
        s.addValidationPending = FALSE;
      }
    } else {
      // Gives lit base + map x coefficient: argument 0 is what stage 0 produced and the factor
      // holds the coefficient.
      RwD3D8SetRenderState(D3DRS_TEXTUREFACTOR, k);
      Stage(1, D3DTSS_COLOROP, D3DTOP_MULTIPLYADD);
      Stage(1, D3DTSS_COLORARG0, D3DTA_CURRENT);
      Stage(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      Stage(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    }
    DrawMesh(pMesh);
    RwD3D8SetTexture(nullptr, 1);
    Stage(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    Stage(1, D3DTSS_TEXCOORDINDEX, 1);
    return;
  }
  // The shader gets the coefficient as a float, not the rounded byte the fixed stages use.
  SetPixelShaderCoefficient(fCoefficient);
  // The stage has to match the program: the one over a base reads the map from t1, and the one
  // without a base reads it from t0.
  const RwUInt32 uStage = bWithBase ? 1 : 0;
  RpMatFXD3D8EnvMapSetupStage(pEnv, uStage, pFrame);
  RwD3D8SetPixelShader(s.pixelShaders[bWithBase ? kMatFXShaderEnvOverBase : kMatFXShaderEnvAlone]);
  DrawMesh(pMesh);
  RwD3D8SetTexture(nullptr, uStage);
  Stage(uStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  Stage(uStage, D3DTSS_TEXCOORDINDEX, uStage);
}

// Draws the emboss from a copy of the mesh's vertices with a second, shifted set of coordinates.
// The copy is made on each draw, since the shift depends on where the light and the object are. A
// failure to get or fill the buffer drops the mesh for this draw.
void RpMatFXD3D8RenderBumpMap(RxD3D8InstanceData* pMesh, RwUInt32 uFlags, RwTexture* pBase, RwTexture* pBumped,
                              RwTexture* pEnv) {
  const RpMatFXState& s = g_sMatFXState;
  if (pBumped == nullptr) {
    RpMatFXD3D8RenderDefault(pMesh, uFlags, pBase);
    return;
  }
  IDirect3DVertexBuffer8* pBuffer = nullptr;
  void* pData = nullptr;
  RwUInt32 uBaseVertex = 0;
  if (!RwD3D8DynamicVertexBufferLock(sizeof(RpMatFXD3D8BumpVertex), pMesh->uNumVertices, &pBuffer, &pData,
                                     &uBaseVertex)) {
    return;
  }
  const RwBool bFilled = RpMatFXD3D8BumpMapSetupVertices(pMesh, static_cast<RpMatFXD3D8BumpVertex*>(pData));
  // Unlocked before the result is looked at, so the failing path does not leave the buffer locked.
  RwD3D8DynamicVertexBufferUnlock(pBuffer);
  if (!bFilled) {
    // Unread source vertices would leave the buffer's old contents to be drawn.
    return;
  }
  RwD3D8SetTexture(pBumped, 0);
  RwD3D8SetVertexShader(rpMATFXD3D8BUMPVERTEXFVF);
  RwD3D8SetStreamSource(0, pBuffer, sizeof(RpMatFXD3D8BumpVertex));
  const bool bEnvShader = s.pixelShaders[kMatFXShaderBumpEnv] != 0;
  // With a shader the two samples, and the reflection if its shader exists, are combined in one
  // pass; without one the frame buffer does the combining.
  if (s.pixelShaders[kMatFXShaderBump] != 0 || (pEnv != nullptr && bEnvShader)) {
    RwD3D8RenderStateVertexAlphaEnable(FALSE);
    // The same texture on both stages: stage 0 samples it where it stands and stage 1 with the
    // shifted coordinates of set 1.
    RwD3D8SetTexture(pBumped, 1);
    const RwUInt32 uAlphaBlend = DeviceState(D3DRS_ALPHABLENDENABLE);
    const RwUInt32 uAlphaTest = DeviceState(D3DRS_ALPHATESTENABLE);
    // The alpha here is height, not transparency. Left on, blending or the alpha test would make
    // the low parts of the bump map see-through.
    RwD3D8SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    RwD3D8SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    const RpMatFXEffect* pEnvSlot = SlotOf(pMesh, 1);
    const bool bEnvSlot = pEnvSlot != nullptr && pEnvSlot->uKind == rpMATFXEFFECTENVMAP;
    const RwReal fCoefficient = bEnvSlot ? pEnvSlot->sEnv.fCoefficient : 0.0f;
    if (pEnv == nullptr || !bEnvShader || CoefficientByte(fCoefficient) == 0) {
      RwD3D8SetPixelShader(s.pixelShaders[kMatFXShaderBump]);
      DrawAt(pMesh, uBaseVertex);
    } else {
      RpMatFXD3D8EnvMapSetupStage(pEnv, 2, pEnvSlot->sEnv.pFrame);
      MatFXPixelShader eShader = kMatFXShaderBumpEnv;
      // These two programs also weight the reflection by the bumped surface's own alpha; which one
      // depends on whether the map's alpha has to be multiplied in as well.
      if (pEnvSlot->sEnv.uUseSurfaceAlpha != 0) {
        eShader = HasAlpha(pEnv) ? kMatFXShaderBumpEnvAlpha : kMatFXShaderBumpEnvAlphaOpaque;
      }
      RwD3D8SetPixelShader(s.pixelShaders[eShader]);
      SetPixelShaderCoefficient(fCoefficient);
      DrawAt(pMesh, uBaseVertex);
      RwD3D8SetTexture(nullptr, 2);
      Stage(2, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
      Stage(2, D3DTSS_TEXCOORDINDEX, 2);
    }
    RwD3D8SetRenderState(D3DRS_ALPHABLENDENABLE, uAlphaBlend);
    RwD3D8SetRenderState(D3DRS_ALPHATESTENABLE, uAlphaTest);
    RwD3D8SetTexture(nullptr, 1);
  } else {
    // The emboss in two passes: the texture darkened by its height where it stands, then
    // lightened by the height shifted towards the light.
    RwD3D8SetPixelShader(0);
    RwD3D8RenderStateVertexAlphaEnable(TRUE);
    // The first pass has to write every texel. The alpha test could reject those of low height and
    // leave holes in the surface.
    RwD3D8SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    const RwInt32 iSrcBlend = EngineState(kStateSrcBlend);
    const RwInt32 iDestBlend = EngineState(kStateDestBlend);
    // The first pass replaces the frame with colour x (1 - height), and the second adds shifted
    // colour x shifted height, the same sum the bump shader computes.
    SetEngineState(kStateSrcBlend, kBlendInvSrcAlpha);
    SetEngineState(kStateDestBlend, kBlendZero);
    DrawAt(pMesh, uBaseVertex);
    // In the adding pass a texel of zero alpha contributes nothing, so the test may drop it.
    RwD3D8SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    SetEngineState(kStateSrcBlend, kBlendSrcAlpha);
    SetEngineState(kStateDestBlend, kBlendOne);
    const RwInt32 iZWrite = EngineState(kStateZWrite);
    SetEngineState(kStateZWrite, 0);
    // Stage 0 now reads coordinate set 1, the shifted one, from the same vertices.
    Stage(0, D3DTSS_TEXCOORDINDEX, 1);
    DrawAt(pMesh, uBaseVertex);
    Stage(0, D3DTSS_TEXCOORDINDEX, 0);
    SetEngineState(kStateZWrite, iZWrite);
    RwD3D8RenderStateVertexAlphaEnable(FALSE);
    SetEngineState(kStateSrcBlend, iSrcBlend);
    SetEngineState(kStateDestBlend, iDestBlend);
  }
  // Without a shader for bump and reflection together, the reflection follows as a separate added
  // pass from slot 1. Where that shader exists, it was dealt with above.
  if (pEnv != nullptr && !bEnvShader) {
    RpMatFXD3D8RenderEnvMap(pMesh, uFlags, 1, pBase, pEnv);
  }
}

// Writes one bump vertex for each mesh vertex, at the same number, so the mesh's indices fit the
// copy. The second coordinate set is the first moved along the surface towards the light. FALSE
// means the output must not be drawn; any buffers locked here are unlocked again by then.
RwBool RpMatFXD3D8BumpMapSetupVertices(RxD3D8InstanceData* pMesh, RpMatFXD3D8BumpVertex* pOut) {
  const RpMatFXEffect* pSlot = pMesh->pMaterial != nullptr ? MatFXFindSlot(pMesh->pMaterial, rpMATFXEFFECTBUMPMAP)
                                                            : nullptr;
  // In Direct3D 8 a handle with its lowest bit set is a vertex shader, not a vertex format code,
  // and the layout can be worked out only from a format code.
  if (pSlot == nullptr || pMesh->pVertexBuffer == nullptr || (pMesh->uVertexShader & 1) != 0) {
    return FALSE;
  }
  RwFrame* pFrame = pSlot->sBump.pFrame;
  // A bump map without a frame of its own is lit from the current camera.
  if (pFrame == nullptr && RwEngineInstance->pCurCamera != nullptr) {
    pFrame = RwCameraGetFrame(RwEngineInstance->pCurCamera);
  }
  // Converts the light's direction into a coordinate shift. With a coefficient of 2 and
  // fInvBumpWidth of 1/128, k is 1/64, and a vertex whose dot product of t and l is 0.5 moves its
  // u by 1/128.
  const RwReal k = pSlot->sBump.fCoefficient * pSlot->sBump.fInvBumpWidth;
  const RwV3d d = LightInObjectSpace(pFrame);

  const RwUInt32 uFVF = pMesh->uVertexShader;
  BumpSource sSource = {nullptr, pMesh->uStride, 0, 0, 0};
  // The elements follow one another in the format's fixed order, after 12 bytes of position. With
  // all of them present the normal is at 12, the colour at 24 and the coordinates at 28, and the
  // stride must be at least 36.
  RwUInt32 uOffset = 12;
  if (uFVF & D3DFVF_NORMAL) {
    sSource.uNormalOffset = uOffset;
    uOffset += 12;
  }
  if (uFVF & D3DFVF_DIFFUSE) {
    sSource.uColourOffset = uOffset;
    uOffset += 4;
  }
  if ((uFVF & D3DFVF_TEXCOUNT_MASK) != 0) {
    sSource.uTexOffset = uOffset;
    uOffset += 8;
  }
  if (sSource.uStride < uOffset) {
    return FALSE;
  }
  IDirect3DVertexBuffer8* pVB = pMesh->pVertexBuffer;
  uint8_t* pVertexBytes = nullptr;
  // The lock starts at the mesh's first vertex, so vertex numbers taken from the index buffer can
  // be used directly on pVertices.
  if (D3DFailed(pVB->pFuncs->Lock(pVB, pMesh->uBaseIndex * pMesh->uStride, pMesh->uNumVertices * pMesh->uStride,
                                  &pVertexBytes, D3DLOCK_NOSYSLOCK))) {
    return FALSE;
  }
  sSource.pVertices = pVertexBytes;
  IDirect3DIndexBuffer8* pIB = pMesh->pIndexBuffer;
  uint8_t* pIndexBytes = nullptr;
  // From here on each failure has to undo the locks already taken, the vertex buffer's included.
  if (pIB != nullptr &&
      D3DFailed(pIB->pFuncs->Lock(pIB, 0, pMesh->uNumIndices * sizeof(RwUInt16), &pIndexBytes, D3DLOCK_NOSYSLOCK))) {
    pVB->pFuncs->Unlock(pVB);
    return FALSE;
  }
  RwUInt8* puDone = nullptr;
  if (pIB != nullptr) {
    // One flag byte per vertex, needed only with indices, where a vertex can turn up in several
    // triangles. Without indices each vertex is visited once.
    puDone = static_cast<RwUInt8*>(RwMalloc(pMesh->uNumVertices > 0 ? pMesh->uNumVertices : 1));
    if (puDone == nullptr) {
      pIB->pFuncs->Unlock(pIB);
      pVB->pFuncs->Unlock(pVB);
      return FALSE;
    }
    std::memset(puDone, 0, pMesh->uNumVertices);
  }
  // Vertices that no index reaches are skipped by the loop; clearing the output first gives them
  // zeros instead of leftovers in the buffer.
  std::memset(pOut, 0, sizeof(RpMatFXD3D8BumpVertex) * pMesh->uNumVertices);
  const RwUInt32 uCount = pIB != nullptr ? static_cast<RwUInt32>(pMesh->uNumIndices) : static_cast<RwUInt32>(pMesh->uNumVertices);
  const auto VertexAt = [&](RwUInt32 i) -> RwUInt32 {
    if (pIndexBytes == nullptr) return i;
    RwUInt16 uIndex;
    std::memcpy(&uIndex, pIndexBytes + 2 * static_cast<size_t>(i), sizeof(uIndex));
    return uIndex;
  };
  for (RwUInt32 i = 0; i < uCount; ++i) {
    const RwUInt32 v = VertexAt(i);
    // An index beyond the mesh's vertices is ignored. For the rest, the first triangle that names
    // a vertex decides its tangent.
    if (v >= pMesh->uNumVertices || (puDone != nullptr && puDone[v] != 0)) {
      continue;
    }
    if (puDone != nullptr) puDone[v] = 1;
    RwUInt32 i1 = 0, i2 = 0;
    OtherCorners(pMesh->uPrimType, i, &i1, &i2);
    const RwV3d p0 = V3At(sSource, v, 0);
    const RwTexCoords uv0 = UvAt(sSource, v);
    RwV3d t = {0, 0, 0};
    // The list positions are checked before VertexAt reads them, and the vertex numbers before the
    // vertices are read. If a corner is missing, t stays zero, both dot products below are zero,
    // and the second coordinates equal the first.
    if (i1 < uCount && i2 < uCount && VertexAt(i1) < pMesh->uNumVertices && VertexAt(i2) < pMesh->uNumVertices) {
      const RwUInt32 v1 = VertexAt(i1), v2 = VertexAt(i2);
      const RwV3d p1 = V3At(sSource, v1, 0), p2 = V3At(sSource, v2, 0);
      const RwReal s1 = UvAt(sSource, v1).v, s2 = UvAt(sSource, v2).v;
      // Weighting each edge by the other's change in v cancels v, which leaves the direction in
      // which only u changes. With edges (1,0,0), where v does not change, and (0,1,0), where v
      // rises by 1, t is (1,0,0) x 1 - (0,1,0) x 0 = (1,0,0).
      t = Normalised(Sub(Scale(Sub(p1, p0), s2 - uv0.v), Scale(Sub(p2, p0), s1 - uv0.v)));
    }
    const RwV3d n = sSource.uNormalOffset != 0 ? V3At(sSource, v, sSource.uNormalOffset) : RwV3d{0, 0, 0};
    const RwV3d l = Normalised(Sub(d, p0));
    // The second tangent, at right angles to t and the normal, drives the shift in v. Without
    // normals it is zero and only u moves.
    const RwV3d b = Cross(t, n);
    RpMatFXD3D8BumpVertex& sOut = pOut[v];
    sOut.afPosition[0] = p0.x;
    sOut.afPosition[1] = p0.y;
    sOut.afPosition[2] = p0.z;
    sOut.afNormal[0] = n.x;
    sOut.afNormal[1] = n.y;
    sOut.afNormal[2] = n.z;
    // White unless the mesh has vertex colours of its own.
    sOut.uColour = 0xFFFFFFFFu;
    if (sSource.uColourOffset != 0) {
      std::memcpy(&sOut.uColour, sSource.pVertices + static_cast<size_t>(v) * sSource.uStride + sSource.uColourOffset,
                  4);
    }
    sOut.afTexCoords0[0] = uv0.u;
    sOut.afTexCoords0[1] = uv0.v;
    sOut.afTexCoords1[0] = uv0.u + k * Dot(t, l);
    sOut.afTexCoords1[1] = uv0.v + k * Dot(b, l);
  }
  if (puDone != nullptr) RwFree(puDone);
  if (pIB != nullptr) pIB->pFuncs->Unlock(pIB);
  pVB->pFuncs->Unlock(pVB);
  return TRUE;
}

// Tries the textures in one pass and otherwise draws the base, then the dual texture blended over
// it with the material's blend pair. Without a dual texture the mesh is drawn plainly.
void RpMatFXD3D8RenderDual(RxD3D8InstanceData* pMesh, RwUInt32 uFlags, RwTexture* pBase, RwTexture* pDual) {
  RpMatFXState& s = g_sMatFXState;
  if (pDual == nullptr) {
    RpMatFXD3D8RenderDefault(pMesh, uFlags, pBase);
    return;
  }
  RwTexture* pBound = BaseToBind(uFlags, pBase);
  RwD3D8SetTexture(pBound, 0);
  Preamble(pMesh);
  const RpMatFXEffect* pSlot = SlotOf(pMesh, 0);
  const bool bDualSlot = pSlot != nullptr && pSlot->uKind == rpMATFXEFFECTDUAL;
  // A mesh whose slot 0 holds no dual effect can still be given a dual texture by the caller; it
  // is then blended by its alpha.
  const RwInt32 iSrc = bDualSlot ? pSlot->sDual.iSrcBlend : kBlendSrcAlpha;
  const RwInt32 iDst = bDualSlot ? pSlot->sDual.iDstBlend : kBlendInvSrcAlpha;
  bool bSinglePass = false;
  // One pass needs two textures at once and at most one palette between them.
  if ((pBound == nullptr || !Palettised(pBound) || !Palettised(pDual) || pBound == pDual) && s.multiTexture) {
    bSinglePass = DualSinglePassStages(iSrc, iDst, pBound, pDual);
    if (bSinglePass && iSrc == kBlendDestColour && iDst == kBlendSrcColour && s.modulate2xValidationPending) {
      // The doubled modulate is tried on the device once, on the first mesh that uses it. If it is
      // refused, the base is bound again, since the dual texture may have taken stage 0, the
      // stages are reset and this mesh goes to two passes. modulate2xRefused keeps
      // ReadCapabilities from turning the operation on again.
      if (!ValidatesInOnePass()) {
        s.modulate2x = FALSE;
        s.modulate2xRefused = TRUE;
        RwD3D8SetTexture(pBound, 0);
        DualStagesReset(uFlags);
        bSinglePass = false;
      }
      s.modulate2xValidationPending = FALSE;
    }
  }
  // With a single coordinate set, both textures share set 0. DualStagesReset undoes this under the
  // same flag.
  if (bSinglePass && (uFlags & rpGEOMETRYTEXTURED2) == 0) {
    Stage(1, D3DTSS_TEXCOORDINDEX, 0);
  }
  RwD3D8SetPixelShader(0);
  SetMeshStream(pMesh);
  // Either the complete single pass, or the base alone as the first of two.
  DrawMesh(pMesh);
  if (bSinglePass) {
    DualStagesReset(uFlags);
    return;
  }
  RwD3D8SetTexture(pDual, 0);
  RwD3D8RenderStateVertexAlphaEnable(TRUE);
  // These pairs multiply by colour and ignore the source's alpha, so the alpha test must not drop
  // texels whose colour still has to take effect.
  if ((iSrc == kBlendDestColour && (iDst == kBlendZero || iDst == kBlendSrcColour)) ||
      (iSrc == kBlendZero && iDst == kBlendSrcColour)) {
    RwD3D8SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  }
  const RwInt32 iSrcBlend = EngineState(kStateSrcBlend);
  const RwInt32 iDestBlend = EngineState(kStateDestBlend);
  SetEngineState(kStateSrcBlend, iSrc);
  SetEngineState(kStateDestBlend, iDst);
  const RwInt32 iZWrite = EngineState(kStateZWrite);
  // The second pass covers the same surface, whose depth the first has already written.
  SetEngineState(kStateZWrite, 0);
  // Fog must not be added twice: the second pass fogs towards what leaves the first as it is.
  const bool bFog = EngineState(kStateFogEnable) != 0;
  const RwInt32 iFogColour = EngineState(kStateFogColour);
  if (bFog) {
    // An added pass fades to black, which adds nothing. A multiplying pass fades to white, the
    // neutral factor of a product. The remaining pairs keep the scene's fog colour.
    if (iDst == kBlendOne) {
      SetEngineState(kStateFogColour, 0);
    } else if (iSrc == kBlendDestColour || iDst == kBlendSrcColour) {
      SetEngineState(kStateFogColour, static_cast<RwInt32>(0xFFFFFFFFu));
    }
  }
  // The dual texture uses the second coordinate set where the geometry has one, although it is now
  // on stage 0.
  if (uFlags & rpGEOMETRYTEXTURED2) {
    Stage(0, D3DTSS_TEXCOORDINDEX, 1);
  }
  DrawMesh(pMesh);
  SetEngineState(kStateZWrite, iZWrite);
  if (bFog) SetEngineState(kStateFogColour, iFogColour);
  if (uFlags & rpGEOMETRYTEXTURED2) {
    Stage(0, D3DTSS_TEXCOORDINDEX, 0);
  }
  // Off again for the next mesh, whose Preamble turns it on if needed; the saved blend pair is
  // restored after it.
  RwD3D8RenderStateVertexAlphaEnable(FALSE);
  SetEngineState(kStateSrcBlend, iSrcBlend);
  SetEngineState(kStateDestBlend, iDestBlend);
}
