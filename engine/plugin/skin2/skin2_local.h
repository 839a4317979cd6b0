// skin2_local.h: what the skin record, the palette, the blending routines and the pipeline
// share inside the plugin (and what its tests reach).
#pragma once

#include "engine/plugin/skin2/skin2.h"
#include "engine/src/rwcore.h"
#include "engine/world/d3d8pipe/d3d8pipe.h"

// The plugin's process-wide state.
struct RpSkinState {
  RwInt32 openCount;                 // engine starts active
  RwFreeList* freeList;
  RwInt32 freeListBlockSize;         // parameters for the next start
  RwInt32 freeListPrealloc;
  void* paletteBlock;                // room for the palette plus alignment
  RwMatrix* palette;                 // rpSKINMAXBONES matrices on a 16-byte boundary
  // The palette's cache key: the hierarchy, the render-frame counter and the layout it was
  // computed for (NULL hierarchy: none).
  const RpHAnimHierarchy* paletteHierarchy;
  RwUInt16 paletteFrame;
  RwInt32 paletteLayout;  // SkinPaletteLayout
  RwBool hardwareTnL;                // the device transforms and lights
  RxPipeline* pipelines[4];          // one per skin type; slot 0 plain skinning
  RwInt32 atomicOffset;
  RwInt32 geometryOffset;
};

extern RpSkinState g_sSkinState;

// The shared creator: counts of used bones and weights worked out when given as 0.
RpSkin* SkinCreate(RwInt32 iNumVertices, RwInt32 iNumBones, RwInt32 iUsedBones, RwInt32 iMaxWeights,
                   const RwMatrixWeights* pWeights, const RwUInt32* puIndices, const RwMatrix* pInverse);
// Works out maxWeights and the used bones from the skin's own weights and indices.
void SkinComputeWeightsAndBones(RpSkin* pSkin);

// The stream callbacks as registered (the geometry's sub-chunk; the older atomic sub-chunk).
RwStream* SkinGeometryStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32 iSize);
RwStream* SkinGeometryStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset,
                                  RwInt32 iSize);
RwInt32 SkinGeometryStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize);
RwStream* SkinAtomicStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32 iSize);
void* SkinAtomicStreamAlways(void* pObject, RwInt32 iOffset, RwInt32 iSize);
void* SkinAtomicStreamRights(void* pObject, RwInt32 iOffset, RwInt32 iSize, RwUInt32 uExtraData);

// The skin node's private data: draws the instanced meshes, and sets up the atomic's lights.
struct SkinAllInOneCallBacks {
  RxD3D8AllInOneRenderCallBack pfnRender;
  RxD3D8AllInOneLightingCallBack pfnLighting;
};

// The skin node's body and its pipeline-node initialiser (which stores the defaults).
RwBool SkinAtomicAllInOneNode(RxPipelineNode* pSelf, const RxNodeParams* pParams);
RwBool SkinAtomicAllInOnePipelineNodeInit(RxPipelineNode* pSelf);
// The instance entry's destroy notification: index buffers released, and the one region all
// meshes share (as many vertices as the header's pad word records) given back when managed.
void SkinDestroyInstanceData(RwResEntry* pEntry);

// The skin pipeline of plain skinning, made at the first engine start; NULL when it cannot be.
RxPipeline* SkinPipelineCreate(void);
void SkinPipelinesDestroy(void);

// Palette layouts: the plain one (transposed 3 x 4) or the SSE one (the matrix with the fourth
// word of each row cleared).
enum SkinPaletteLayout { kSkinPalettePlain = 0, kSkinPaletteSSE = 1 };

// The palette for the skin on the hierarchy with the atomic's world matrix, computed unless it
// was computed for the same hierarchy in this render frame. Only nodes below the smallest of
// the node count, the skin's bone count and the palette's size are computed.
RwMatrix* SkinPaletteGet(const RpSkin* pSkin, const RpHAnimHierarchy* pHierarchy, const RwMatrix* pAtomicLTM,
                         SkinPaletteLayout eLayout);
// The same without the cache.
void SkinPaletteCompute(RwMatrix* pPalette, const RpSkin* pSkin, const RpHAnimHierarchy* pHierarchy,
                        const RwMatrix* pAtomicLTM, SkinPaletteLayout eLayout);
// Forgets the cached palette.
void SkinPaletteInvalidate(void);

// Where blended vertices go: positions at pPositions, normals at pNormals (NULL: none), one
// vertex every uStride bytes.
struct SkinBlendTarget {
  RwUInt8* pPositions;
  RwUInt8* pNormals;
  RwUInt32 uStride;
};

// How many bones of vertex i contribute (1 to 4), their palette slots and weights: one bone
// at full weight for a first weight of 1 or more and for one-weight skins (the skin's only
// used bone, or the vertex's first); otherwise up to the first weight that is not positive
// after the first two, and never more than maxWeights allows.
RwInt32 SkinVertexBones(const RpSkin* pSkin, RwInt32 i, RwUInt8 auBones[4], RwReal afWeights[4]);

// One vertex by iCount palette slots and weights: position and normal out (three reals each
// used). The plain and SSE forms each have one.
typedef void (*SkinBlendVertexFn)(const RwMatrix* pPalette, const RwUInt8* auBones, const RwReal* afWeights,
                                  RwInt32 iCount, const RwV3d& p, const RwV3d* pN, RwReal afOutP[4], RwReal afOutN[4]);
// Runs the vertex routine over the skin's vertices into the target.
void SkinBlendVertices(const RpSkin* pSkin, RwInt32 iNumVertices, const RwMatrix* pPalette, const RwV3d* pInPositions,
                       const RwV3d* pInNormals, const SkinBlendTarget* pTarget, SkinBlendVertexFn pfnVertex);

// Blends iNumVertices vertices of the skin by the palette in its layout; the routine is chosen
// by the skin's maxWeights.
void SkinBlendPlain(const RpSkin* pSkin, RwInt32 iNumVertices, const RwMatrix* pPalette, const RwV3d* pInPositions,
                    const RwV3d* pInNormals, const SkinBlendTarget* pTarget);
// The SSE form (the plain one where SSE is not compiled in).
void SkinBlendSSE(const RpSkin* pSkin, RwInt32 iNumVertices, const RwMatrix* pPalette, const RwV3d* pInPositions,
                  const RwV3d* pInNormals, const SkinBlendTarget* pTarget);

// ---------------------------------------------------------------------------------------
// The skin node's vertex work

// The vertex layout of a skinned geometry's buffer: position, normal (with normals), colour
// (prelit), then up to eight texture-coordinate sets.
struct SkinVertexFormat {
  RwUInt32 uFVF;             // Direct3D flexible vertex format
  RwUInt32 uStride;
  RwUInt32 uNormalOffset;    // 0 without normals
  RwUInt32 uColourOffset;    // 0 unless prelit
  RwUInt32 uTexCoordOffset;  // of set 0
  RwUInt32 uTexCoordSets;
};
SkinVertexFormat SkinVertexFormatOf(const RpGeometry* pGeometry);

// A prelit vertex colour as Direct3D ARGB; with a material colour other than opaque white
// (pMaterial NULL: none) each channel becomes channel x (material channel + 1) >> 8.
RwUInt32 SkinVertexColour(RwRGBA sColour, const RwRGBA* pMaterial);
// Every texture-coordinate set of the geometry into its place in each vertex.
void SkinCopyTexCoords(const RpGeometry* pGeometry, RwUInt8* pVertices, const SkinVertexFormat& sFormat);

// The normal-renormalisation render state for an atomic drawn with this world matrix: off
// without lighting, on with hardware transform and lighting, otherwise on only when an axis
// of a matrix not flagged identity or normal has a squared length outside 0.9 to 1.1.
RwUInt32 SkinNormalizeNormalsState(RwBool bLighting, RwBool bHardwareTnL, const RwMatrix* pWorld);

// A palette the caller computed, and its layout.
struct SkinPaletteGiven {
  const RwMatrix* pPalette;
  SkinPaletteLayout eLayout;
};
// Skins the atomic's morph target 0 into the vertices (positions at offset 0, normals at 12
// with normals), through the given palette or (NULL) the one computed from the atomic's
// hierarchy in the processor's layout. FALSE, nothing written, when the geometry has no
// skin or the atomic no hierarchy.
RwBool SkinAtomicBlend(RpAtomic* pAtomic, RwUInt8* pVertices, RwUInt32 uStride,
                       const SkinPaletteGiven* pGiven = nullptr);
