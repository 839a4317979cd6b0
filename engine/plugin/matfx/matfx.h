// matfx.h: material effects: a material may carry an embossed bump map, an environment
// (reflection) map, both, or a second texture blended over its own (the dual texture); an
// atomic or world sector with effects enabled is drawn by this plugin's pipelines, whose
// per-mesh draw functions the team renderer calls as well.
//
// State: the effect-data free list and its parameters, the two pipelines, the device's
// stage capabilities, the validation flags (kept for the process) and the pixel-shader
// handles; made at the first engine start and freed at the last stop. Main thread only.
#pragma once

#include "engine/src/plcore/plcore.h"

struct RwTexture;
struct RwFrame;
struct RwResEntry;
struct RpMaterial;
struct RpAtomic;
struct RpWorldSector;
struct RxPipeline;
struct RxD3D8InstanceData;

// Engine plugin id: the registration, the three extensions and their sub-chunks.
constexpr RwUInt32 rwID_MATERIALEFFECTSPLUGIN = 0x120;

// A material's effect type, and the kind of one effect slot (0, 1, 2 and 4 only).
enum RpMatFXMaterialFlags {
  rpMATFXEFFECTNULL = 0,
  rpMATFXEFFECTBUMPMAP = 1,
  rpMATFXEFFECTENVMAP = 2,
  rpMATFXEFFECTBUMPENVMAP = 3,
  rpMATFXEFFECTDUAL = 4,
};

// The pipelines RpMatFXGetD3D8Pipeline hands out.
enum RpMatFXD3D8Pipeline {
  rpNAMATFXD3D8PIPELINE = 0,
  rpMATFXD3D8ATOMICPIPELINE = 1,
  rpMATFXD3D8WORLDSECTORPIPELINE = 2,
};

// Effect records per free-list block, and blocks made at the engine start.
constexpr RwInt32 rpMATFXFREELISTBLOCKSIZE = 128;
constexpr RwInt32 rpMATFXFREELISTPREALLOC = 1;

// Longest bumped-texture name, in characters.
constexpr RwInt32 rpMATFXBUMPEDNAMEMAX = 31;

struct RpMatFXBumpMap {
  RwFrame* pFrame;             // the light's frame; NULL: the current camera's
  RwTexture* pBumpedTexture;   // base colours with the bump heights in alpha
  RwTexture* pTexture;         // the bump texture the caller set
  RwReal fCoefficient;
  RwReal fInvBumpWidth;        // 1 / bumped raster width, 0 without a bumped texture
};

struct RpMatFXEnvMap {
  RwFrame* pFrame;
  RwTexture* pTexture;
  RwReal fCoefficient;
  RwUInt32 uUseSurfaceAlpha;   // 0 or 1
};

struct RpMatFXDual {
  RwTexture* pTexture;
  RwInt32 iSrcBlend;           // engine blend values, 1 to 11
  RwInt32 iDstBlend;
};

// One slot: its kind (RpMatFXMaterialFlags: none, bump, environment or dual) and its data.
struct RpMatFXEffect {
  union {
    RpMatFXBumpMap sBump;
    RpMatFXEnvMap sEnv;
    RpMatFXDual sDual;
  };
  RwUInt32 uKind;
};

// A material's effect data: made at its first set operation (or read), held until the
// material goes. Every texture a slot holds carries one reference of the slot's own.
struct RpMatFXMaterialData {
  RpMatFXEffect asEffects[2];
  RwUInt32 uEffectType;        // RpMatFXMaterialFlags
};

// ---------------------------------------------------------------------------------------
// Plugin set-up

// Registers the plugin and its material, atomic and world-sector extensions; call between
// RwEngineInit and RwEngineOpen, after every other plugin. TRUE on success.
RwBool RpMatFXPluginAttach(void);
// Free-list parameters for the next engine start. TRUE.
RwBool RpMatFXSetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc);

// ---------------------------------------------------------------------------------------
// Objects: the first enable gives the object the effects pipeline; later calls do nothing.

RpAtomic* RpMatFXAtomicEnableEffects(RpAtomic* pAtomic);
RwBool RpMatFXAtomicQueryEffects(RpAtomic* pAtomic);
RpWorldSector* RpMatFXWorldSectorEnableEffects(RpWorldSector* pSector);
RwBool RpMatFXWorldSectorQueryEffects(RpWorldSector* pSector);

// ---------------------------------------------------------------------------------------
// Materials. Each returns the material, or NULL on failure, unless it says otherwise. A
// bump, environment or dual operation works on the first slot of its kind and fails (NULL)
// on a material whose effect type has none.

// Type 0, or a different non-zero type than the material had, clears the old data first
// (every held texture released); type 4 also resets the dual blend pair to (5, 6).
RpMaterial* RpMatFXMaterialSetEffects(RpMaterial* pMaterial, RpMatFXMaterialFlags eEffectType);
// The effect type, rpMATFXEFFECTNULL without effect data.
RpMatFXMaterialFlags RpMatFXMaterialGetEffects(const RpMaterial* pMaterial);
// The material's effect data, NULL until its first set operation.
RpMatFXMaterialData* RpMatFXMaterialGetData(const RpMaterial* pMaterial);

RpMaterial* RpMatFXMaterialSetupBumpMap(RpMaterial* pMaterial, RwTexture* pTexture, RwFrame* pFrame,
                                        RwReal fCoefficient);
// Builds (or finds in the current dictionary) the bumped texture from the material's base
// texture and this one; NULL when it cannot be built.
RpMaterial* RpMatFXMaterialSetBumpMapTexture(RpMaterial* pMaterial, RwTexture* pTexture);
RpMaterial* RpMatFXMaterialSetBumpMapFrame(RpMaterial* pMaterial, RwFrame* pFrame);
RpMaterial* RpMatFXMaterialSetBumpMapCoefficient(RpMaterial* pMaterial, RwReal fCoefficient);
RwTexture* RpMatFXMaterialGetBumpMapTexture(const RpMaterial* pMaterial);
RwTexture* RpMatFXMaterialGetBumpMapBumpedTexture(const RpMaterial* pMaterial);
RwFrame* RpMatFXMaterialGetBumpMapFrame(const RpMaterial* pMaterial);
RwReal RpMatFXMaterialGetBumpMapCoefficient(const RpMaterial* pMaterial);

RpMaterial* RpMatFXMaterialSetupEnvMap(RpMaterial* pMaterial, RwTexture* pTexture, RwFrame* pFrame,
                                       RwBool bUseSurfaceAlpha, RwReal fCoefficient);
RpMaterial* RpMatFXMaterialSetEnvMapTexture(RpMaterial* pMaterial, RwTexture* pTexture);
RpMaterial* RpMatFXMaterialSetEnvMapFrame(RpMaterial* pMaterial, RwFrame* pFrame);
RpMaterial* RpMatFXMaterialSetEnvMapUseSurfaceAlpha(RpMaterial* pMaterial, RwBool bUseSurfaceAlpha);
RpMaterial* RpMatFXMaterialSetEnvMapCoefficient(RpMaterial* pMaterial, RwReal fCoefficient);
RwTexture* RpMatFXMaterialGetEnvMapTexture(const RpMaterial* pMaterial);
RwFrame* RpMatFXMaterialGetEnvMapFrame(const RpMaterial* pMaterial);
RwBool RpMatFXMaterialGetEnvMapUseSurfaceAlpha(const RpMaterial* pMaterial);
RwReal RpMatFXMaterialGetEnvMapCoefficient(const RpMaterial* pMaterial);

RpMaterial* RpMatFXMaterialSetupDualTexture(RpMaterial* pMaterial, RwTexture* pTexture, RwInt32 iSrcBlend,
                                            RwInt32 iDstBlend);
RpMaterial* RpMatFXMaterialSetDualTexture(RpMaterial* pMaterial, RwTexture* pTexture);
RpMaterial* RpMatFXMaterialSetDualBlendModes(RpMaterial* pMaterial, RwInt32 iSrcBlend, RwInt32 iDstBlend);
RwTexture* RpMatFXMaterialGetDualTexture(const RpMaterial* pMaterial);
// The blend pair into both outputs; NULL (outputs untouched) without a dual slot.
const RpMaterial* RpMatFXMaterialGetDualBlendModes(const RpMaterial* pMaterial, RwInt32* piSrcBlend,
                                                   RwInt32* piDstBlend);

// TRUE for effect types 1 and 3.
RwBool RpMatFXMaterialHasBumpMap(const RpMaterial* pMaterial);

// ---------------------------------------------------------------------------------------
// The Direct3D 8 pipelines

// Called by the plugin's engine start and stop. Open always answers TRUE: a pipeline that
// cannot be built stays NULL and a shader that cannot be made leaves its paths on the
// fixed-function passes.
RwBool RpMatFXD3D8PipelinesOpen(void);
RwBool RpMatFXD3D8PipelinesClose(void);
RpAtomic* RpMatFXD3D8AtomicSetPipeline(RpAtomic* pAtomic);
RpWorldSector* RpMatFXD3D8WorldSectorSetPipeline(RpWorldSector* pSector);
// rpMATFXD3D8ATOMICPIPELINE or rpMATFXD3D8WORLDSECTORPIPELINE; NULL for anything else.
RxPipeline* RpMatFXGetD3D8Pipeline(RpMatFXD3D8Pipeline eType);
// The bumped texture of a base (may be NULL) and a bump texture, named by both names and in
// no dictionary; NULL when an image, raster or texture cannot be made.
RwTexture* RpMatFXD3D8CreateBumpMapTexture(RwTexture* pBase, RwTexture* pBump);

// The render callback of both nodes (uType 1: an atomic; otherwise a world sector; uFlags
// the geometry or world flags).
void RpMatFXD3D8RenderCallBack(RwResEntry* pEntry, void* pObject, RwUInt8 uType, RwUInt32 uFlags);

// Per-mesh draws. They leave stage 0 with the base texture's modulate and stages 1 and up
// unbound, as they found them.
// The mesh drawn by its material's effect type, with pBase as the base texture and pDual as
// the second pass's texture of a dual-pass material.
void RpMatFXD3D8RenderEffect(RxD3D8InstanceData* pMesh, RwUInt32 uFlags, RwTexture* pBase, RwTexture* pDual);
void RpMatFXD3D8RenderDefault(RxD3D8InstanceData* pMesh, RwUInt32 uFlags, RwTexture* pBase);
void RpMatFXD3D8RenderUntextured(RxD3D8InstanceData* pMesh);
void RpMatFXD3D8RenderDual(RxD3D8InstanceData* pMesh, RwUInt32 uFlags, RwTexture* pBase, RwTexture* pDual);
void RpMatFXD3D8RenderEnvMap(RxD3D8InstanceData* pMesh, RwUInt32 uFlags, RwUInt32 uSlot, RwTexture* pBase,
                             RwTexture* pEnv);
void RpMatFXD3D8RenderBumpMap(RxD3D8InstanceData* pMesh, RwUInt32 uFlags, RwTexture* pBase, RwTexture* pBumped,
                              RwTexture* pEnv);
// Binds the environment texture on the stage with its coordinate generation and transform.
void RpMatFXD3D8EnvMapSetupStage(RwTexture* pEnv, RwUInt32 uStage, RwFrame* pEnvFrame);

// One bump vertex: position, normal, colour, the plain and the shifted coordinates.
struct RpMatFXD3D8BumpVertex {
  RwReal afPosition[3];
  RwReal afNormal[3];
  RwUInt32 uColour;
  RwReal afTexCoords0[2];
  RwReal afTexCoords1[2];
};
static_assert(sizeof(RpMatFXD3D8BumpVertex) == 44, "a bump vertex is 44 bytes");
// Its vertex format: position, normal, diffuse colour, two coordinate sets.
constexpr RwUInt32 rpMATFXD3D8BUMPVERTEXFVF = 0x252;

// Fills the mesh's vertex count of bump vertices from its vertex (and index) buffer. FALSE,
// nothing written, when a buffer cannot be read or the mesh has no bump slot.
RwBool RpMatFXD3D8BumpMapSetupVertices(RxD3D8InstanceData* pMesh, RpMatFXD3D8BumpVertex* pOut);
