// team_local.h: what the team plugin's files share: the engine extension with the render
// context the team pipelines read, the pipeline records, the texture-replacement store and
// the steps of the render (reached by the tests too).
#pragma once

#include "engine/plugin/team/team.h"
#include "engine/world/world.h"

struct RxPipeline;
struct RpHAnimHierarchy;
struct RpSkin;
struct RwResEntry;

// A pipeline with the callbacks run when drawing switches to it and away from it.
typedef void (*RpTeamPipelineCallBack)(void);
struct RpTeamPipelineRecord {
  RxPipeline* pPipeline;  // NULL: the record is free
  RpTeamPipelineCallBack pfnBegin;
  RpTeamPipelineCallBack pfnEnd;
};
constexpr RwInt32 kTeamPipelineRecords = 10;

// The team pipelines by index.
enum RpTeamPipelineIndex {
  rpTEAMPIPELINERIGID = 1,
  rpTEAMPIPELINESKINNED = 2,
  rpTEAMPIPELINERIGIDMATFX = 3,
  rpTEAMPIPELINESKINNEDMATFX = 4,
  rpTEAMPIPELINERIGIDSHADOW = 5,
  rpTEAMPIPELINESKINNEDSHADOW = 6,
  rpTEAMPIPELINECOUNT = 7,  // one past the last index
};

// The team lights as the render found them for the pipelines.
struct RpTeamLightState {
  RwBool bDirectional;
  RwBool bAmbient;
  RwReal afAmbient[4];      // red, green, blue, 1
  RwReal afDirectional[4];  // red, green, blue, alpha
  RwReal afDirection[4];    // x, y, z, 0
};

// What the render tells the team pipelines about the element being drawn.
struct RpTeamRenderContext {
  RpTeamPlayer* pPlayer;
  RwMatrix* pBoneMatrices;
  const RpTeamPipelineRecord* pRecord;  // NULL between team renders
  RwBool bTransposedMatrices;           // software bone matrices in the three-row form (no SSE)
  RpTeamLightState sLights;
};

// The plugin's block in the engine instance.
struct RpTeamEngineBlock {
  RwLinkList sTeams;
  RwInt32 iNumTeams;
  RpTeamRenderContext sContext;
};

// The block; NULL while the engine is not open.
RpTeamEngineBlock* TeamEngineBlock(void);
RpTeamRenderContext* TeamRenderContext(void);

// Pipeline records and the team pipelines (made at the first open, destroyed at the last
// close).
// The record's index, or -1 when every record is taken.
RwInt32 TeamPipelineRecordRegister(RxPipeline* pPipeline, RpTeamPipelineCallBack pfnBegin,
                                   RpTeamPipelineCallBack pfnEnd);
// Destroys the record's pipeline and frees the record.
void TeamPipelineRecordRemove(RwInt32 iRecord);
// The record holding the pipeline, or NULL.
const RpTeamPipelineRecord* TeamPipelineRecordFind(const RxPipeline* pPipeline);
RwBool TeamPipelinesCreate(void);
void TeamPipelinesDestroy(void);
// The team pipeline of an index (1 to 6), or NULL.
RxPipeline* TeamPipelineGet(RwInt32 iIndex);
// The pipeline index for a dictionary atomic of the type in the slot, 0 for none.
RwInt32 TeamPipelineChoose(const RpAtomic* pAtomic, RwInt32 iType, RwUInt32 uSlot);
// The vertex shaders, in the order they are made.
enum TeamShader {
  kShaderSkin = 0,
  kShaderSkinTwoSets = 1,
  kShaderSkinEnvMap = 2,
  kShaderShadowFog = 3,
  kShaderShadowNoFog = 4,
  kShaderCount = 5,
};
// Skinning on the graphics card: one per engine.
struct TeamSkinning {
  RwUInt32 uBoneLimit;  // 0: no skinning on the graphics card
  RwUInt32 auShaders[kShaderCount];
  RwBool bVertexShaderPath;  // for the atomic being drawn
  RwBool bRootRelative;
  RwMatrix* pScratch;  // transposed bone matrices for the upload
  RwUInt32 uScratchBones;
  RwReal afViewProjection[16];  // transposed view x projection
  RwUInt16 uViewProjectionFrame;
  RwBool bViewProjectionSet;
};
TeamSkinning* TeamSkinningState(void);
// The number of bones a skin may use for skinning on the graphics card; 0 without that path.
RwUInt32 TeamSkinBoneLimit(void);
// The bone limit a device of this vertex-shader version and constant count allows (before its
// shaders are made): vs.1.1 with 96 constants or more, else 0.
RwUInt32 TeamSkinBoneLimitOfCaps(RwUInt32 uVertexShaderVersion, RwUInt32 uMaxConstants);
// Whether a skin is drawn on the graphics card: it needs the shaders and at most the bone
// limit's used bones.
RwBool TeamSkinUsesVertexShaders(const RpSkin* pSkin);
// Whether the atomic the skinned node drew last went through the vertex shaders.
RwBool TeamSkinVertexShaderPathInUse(void);
// The vertex-shader program of a team shader (0 skin, 1 skin with two coordinate sets, 2 skin
// with environment map, 3 shadow with fog, 4 shadow without fog), or NULL.
const RwUInt32* TeamSkinShaderProgram(RwUInt32 uShader);
// The skinned node's work on the graphics card: instance, upload the bones, draw.
RwBool TeamSkinVertexShaderDraw(RpAtomic* pAtomic, void (*pfnRender)(RwResEntry*, void*, RwUInt8, RwUInt32));
// The material's lighting constants for the skin shaders.
void TeamSkinMaterialConstants(const RpMaterial* pMaterial);
// c0 to c3 for a shadow drawn through the shadow shaders: the transposed product of the
// matrix (NULL: identity) and the cached view x projection.
void TeamSkinUploadTransform(const RwMatrix* pWorld);
// The bone register the vertex data names for a bone: its place in the used-bone list when
// the matrices are root-relative (bones outside the list: 0), else the bone itself.
RwUInt32 TeamSkinVertexBoneIndex(const RpSkin* pSkin, RwUInt32 uBone, RwBool bRemapped);

// Shadows.
// The matrix that moves a point along v onto the plane through g with normal n.
void TeamShadowMatrix(RwMatrix* pOut, const RwV3d* pNormal, const RwV3d* pPoint, const RwV3d* pDirection);
// The grey a shadow of that strength multiplies the frame by, in every channel.
RwUInt32 TeamShadowTextureFactor(RwReal fStrength);
// The shadows of the current player drawn with an atomic's instanced meshes (the render
// callback of the shadow pipelines); the rigid one refreshes the shadow matrix's flags.
void TeamShadowRenderCallBack(RwResEntry* pEntry, void* pObject, RwUInt8 uType, RwUInt32 uFlags);
void TeamRigidShadowRenderCallBack(RwResEntry* pEntry, void* pObject, RwUInt8 uType, RwUInt32 uFlags);

// The atomic right-to-render handler: the team pipeline of the streamed index.
void* TeamAtomicRightsCallBack(void* pObject, RwInt32 iOffset, RwInt32 iSize, RwUInt32 uExtraData);

// Texture replacements: one entry per team on a material.
struct RpTeamTextureEntry {
  RpTeam* pTeam;
  RwTexture* pTeamTexture;  // no reference held
  RwUInt32 uNumTextures;    // players, doubled for a dual-pass material
  RwTexture** ppTextures;   // each with a reference, or NULL
};
struct RpTeamMaterialExt {
  RwUInt32 uNumEntries;
  RpTeamTextureEntry* pEntries;
};
// Effect type of the material-effects plugin whose materials take two passes.
constexpr RwUInt32 kTeamDualPassEffect = 4;

RwBool TeamMaterialPluginAttach(void);
RpTeamMaterialExt* TeamMaterialExt(const RpMaterial* pMaterial);
// The team's entry on the material, or NULL.
RpTeamTextureEntry* TeamMaterialFindEntry(const RpMaterial* pMaterial, const RpTeam* pTeam);
// The team's entry, added when missing with room for the team's players (twice that for
// effect type kTeamDualPassEffect); NULL when memory runs out.
RpTeamTextureEntry* TeamMaterialAddEntry(RpMaterial* pMaterial, RpTeam* pTeam, RwUInt32 uEffectType);

// Render steps.
// Rebuilds the invalid lists of the kinds asked (RpTeamListKind); FALSE when one failed.
RwBool TeamRenderListsRebuild(RpTeam* pTeam, RwUInt32 uKinds);
void TeamRenderListsFree(RpTeam* pTeam);
void TeamRenderListsInvalidate(RpTeam* pTeam, RwUInt32 uKinds);
// Points the player's items at its present matrices (after its skeleton changed).
void TeamRenderListsRetarget(RpTeam* pTeam, const RpTeamPlayer* pPlayer);
// Culls the player and sets up its shadows; its visibility plus its visible shadow lights.
RwUInt32 TeamPlayerPrepare(RpTeam* pTeam, RwUInt32 uPlayer, RwCamera* pCamera);
// Shadow preparation of one player from its world matrix and world-space sphere.
void TeamPlayerSetupShadows(RpTeamPlayer* pPlayer, const RwMatrix* pWorld, const RwSphere* pSphere, RwCamera* pCamera);

// Bone matrix layouts.
enum TeamBoneLayout {
  kTeamBonesVertexShader = 0,  // world space, three rows per node, packed
  kTeamBonesSSE = 1,           // relative to the root frame, full matrices, fourth column zero
  kTeamBonesTransposed = 2,    // relative to the root frame, three rows at the start of each slot
};
// The layout for a hierarchy of that many nodes on this machine.
TeamBoneLayout TeamBoneLayoutFor(RwInt32 iNumNodes, RwUInt32 uBoneLimit, RwBool bSSE);
// Writes at most iMax bone matrices into pOut in the layout.
void TeamBoneMatricesCompute(RwMatrix* pOut, RwInt32 iMax, const RpSkin* pSkin, RwFrame* pRoot,
                             RpHAnimHierarchy* pHierarchy, TeamBoneLayout eLayout);

// Sets up the lights for the pipelines from the team's lights and the world's.
void TeamLightsSetup(const RpTeam* pTeam);
// Hangs a dictionary atomic on a player's frame for one draw (the frame's object list only),
// and takes it off again.
void TeamAtomicHangOnFrame(RpAtomic* pAtomic, RwFrame* pFrame);
void TeamAtomicTakeOffFrame(RpAtomic* pAtomic);
// Draws the atomic through its pipeline record as the given player's.
RwBool TeamAtomicDraw(RpAtomic* pAtomic, RpTeamPlayer* pPlayer, RwBool bCallBacks);

// The shadow passes of the render.
void TeamRenderShadows(RpTeam* pTeam);
