// matfx_local.h: what the effect data, the pipelines and the plugin's tests share inside the
// plugin.
#pragma once

#include "engine/plugin/matfx/matfx.h"
#include "engine/src/rwcore.h"
#include "engine/world/d3d8pipe/d3d8pipe.h"

// The six pixel shaders, by use.
enum MatFXPixelShader {
  kMatFXShaderBump = 0,
  kMatFXShaderEnvOverBase,
  kMatFXShaderEnvAlone,
  kMatFXShaderBumpEnv,
  kMatFXShaderBumpEnvAlpha,         // surface alpha, environment with alpha
  kMatFXShaderBumpEnvAlphaOpaque,   // surface alpha, environment without alpha
  kMatFXShaderCount
};

// The plugin's process-wide state.
struct RpMatFXState {
  RwInt32 openCount;              // engine starts active
  RwFreeList* freeList;
  RwInt32 freeListBlockSize;      // parameters for the next start
  RwInt32 freeListPrealloc;
  RwInt32 materialOffset;         // extension offsets; -1 before the attach
  RwInt32 atomicOffset;
  RwInt32 sectorOffset;
  RxPipeline* atomicPipeline;
  RxPipeline* sectorPipeline;
  // Capabilities, read at every open; all 0 below two blend stages.
  RwUInt32 blendStages;
  RwBool multiTexture;
  RwBool multiplyAdd;
  RwBool modulate2x;
  // Validation, kept for the process: an open below two stages clears the pending flags.
  RwBool addValidated;
  RwBool addValidationPending;
  RwBool modulate2xValidationPending;
  RwBool modulate2xRefused;          // a validation failed: off at every later open too
  RwUInt32 pixelShaders[kMatFXShaderCount];  // 0: none
};

extern RpMatFXState g_sMatFXState;

// The version-1.0 programs of the six shaders.
const RwUInt32* MatFXPixelShaderProgram(MatFXPixelShader eShader);

// The bumped texture's name from the base (may be NULL) and bump textures' names into
// pszOut (at least rpMATFXBUMPEDNAMEMAX + 1 characters).
void MatFXBumpedTextureName(RwChar* pszOut, const RwTexture* pBase, const RwTexture* pBump);

// The first slot of the material's effect data whose kind matches; NULL when there is none.
RpMatFXEffect* MatFXFindSlot(const RpMaterial* pMaterial, RwUInt32 uKind);

// The stream callbacks as registered (material, atomic, world sector).
RwStream* MatFXMaterialStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32 iSize);
RwStream* MatFXMaterialStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset,
                                   RwInt32 iSize);
RwInt32 MatFXMaterialStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize);
RwStream* MatFXAtomicStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32 iSize);
RwStream* MatFXSectorStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32 iSize);
RwStream* MatFXFlagStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset,
                               RwInt32 iSize);
RwInt32 MatFXFlagStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize);
