// skin2.h: skinning: per-geometry bone weights, the skeleton an atomic is driven by, the
// bone matrix palette and the blending of vertices by up to four bones on the processor.
//
// An RpSkin belongs to a geometry: the inverse bind matrices of its bones and, per vertex,
// four bone indices (one byte each) with four weights. An atomic that shows a skinned
// geometry names the RpHAnimHierarchy whose node matrices drive it. Every frame, the skin
// pipeline builds a palette of one matrix per bone (inverse bind matrix x node matrix, the
// atomic's own world matrix taken back out) and blends each vertex by its bones.
//
// State: the skin free list and the palette, made at the first engine start and freed at the
// last stop; the pipeline slots; the offsets of the geometry and atomic extensions. Main
// thread only.
#pragma once

#include "engine/plugin/hanim/hanim.h"
#include "engine/src/plcore/plcore.h"
#include "engine/world/d3d8pipe/d3d8pipe.h"

struct RpGeometry;
struct RpAtomic;
struct RxPipeline;

// Engine plugin id: the registration, both extensions and their sub-chunks.
constexpr RwUInt32 rwID_SKINPLUGIN = 0x116;

// The type a skin pipeline carries as its plugin data.
enum RpSkinType : RwInt32 {
  rpNASKINTYPE = 0,
  rpSKINTYPEGENERIC = 1,  // plain skinning
  rpSKINTYPEMATFX = 2,    // with material effects, when that plugin is attached
  rpSKINTYPETOON = 3,     // reserved for a plugin this program does not attach
};

// Bones a palette holds; bone indices are bytes, so every index has a slot.
constexpr RwInt32 rpSKINMAXBONES = 256;
// Skin free list: records per block, blocks made at once.
constexpr RwInt32 rpSKINFREELISTBLOCKSIZE = 20;
constexpr RwInt32 rpSKINFREELISTPREALLOC = 1;

// One vertex's four weights, largest first once the skin is attached to a geometry.
struct RwMatrixWeights {
  RwReal w0;
  RwReal w1;
  RwReal w2;
  RwReal w3;
};

struct RpSkin {
  RwUInt32 boneCount;
  RwUInt32 usedBoneCount;
  RwUInt8* usedBones;           // each bone some vertex uses, sorted ascending once attached
  RwMatrix* inverseMatrices;    // boneCount matrices on a 16-byte boundary: model to bone space
  RwUInt32 maxWeights;          // 1 to 4: the most weights any vertex uses
  RwUInt32* vertexBones;        // per vertex, bone k in bits 8k to 8k + 7
  RwMatrixWeights* vertexWeights;
  RwInt32 boneLimit;            // bone-split data, kept only to be written back
  RwInt32 meshCount;            // 0: no split data
  RwInt32 runCount;
  void* splitBlock;             // holds the three split arrays, NULL without split data
  RwUInt8* boneRemap;           // boneCount bytes
  RwUInt8* meshRuns;            // meshCount x 2 bytes
  RwUInt8* runs;                // runCount x 2 bytes
  void* dataBlock;              // holds usedBones, inverseMatrices, vertexBones, vertexWeights
  RwInt32 vertexCount;          // vertices the per-vertex arrays hold
};

// Registers the plugin's extensions with the engine; call between RwEngineInit and RwEngineOpen
// (after the hierarchical-animation plugin). TRUE on success.
RwBool RpSkinPluginAttach(void);
// Free-list parameters for the next engine start. TRUE.
RwBool RpSkinSetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc);

// A skin of that many vertices and bones with its arrays copied in (each may be NULL: zeros),
// maxWeights and the used bones worked out from the weights. NULL on bad counts or no memory.
RpSkin* RpSkinCreate(RwUInt32 uNumVertices, RwUInt32 uNumBones, const RwMatrixWeights* pVertexWeights,
                     const RwUInt32* puVertexIndices, const RwMatrix* pInverseMatrices);
// Frees the skin and its arrays. NULL.
RpSkin* RpSkinDestroy(RpSkin* pSkin);

RpSkin* RpSkinGeometryGetSkin(const RpGeometry* pGeometry);
// Attaches the skin (NULL: none), sorting each vertex's weights largest first and the used
// bones ascending. A skin the geometry had before is left alive and unchanged: it is the
// caller's. The geometry.
RpGeometry* RpSkinGeometrySetSkin(RpGeometry* pGeometry, RpSkin* pSkin);

// The hierarchy is not the atomic's: it is neither copied nor destroyed with it.
RpAtomic* RpSkinAtomicSetHAnimHierarchy(RpAtomic* pAtomic, RpHAnimHierarchy* pHierarchy);
RpHAnimHierarchy* RpSkinAtomicGetHAnimHierarchy(const RpAtomic* pAtomic);
// Gives the atomic the skin pipeline of the type; a type whose plugin is not attached is
// plain skinning. The atomic.
RpAtomic* RpSkinAtomicSetType(RpAtomic* pAtomic, RpSkinType eType);
// The type of the atomic's skin pipeline, rpNASKINTYPE when its pipeline is no skin pipeline.
RpSkinType RpSkinAtomicGetType(const RpAtomic* pAtomic);

RwUInt32 RpSkinGetBoneCount(const RpSkin* pSkin);
const RwMatrixWeights* RpSkinGetVertexWeights(const RpSkin* pSkin);
const RwUInt32* RpSkinGetVertexBones(const RpSkin* pSkin);
const RwMatrix* RpSkinGetInverseMatrices(const RpSkin* pSkin);
RwBool RpSkinIsSplit(const RpSkin* pSkin);
const RwUInt8* RpSkinGetBoneRemap(const RpSkin* pSkin);
const RwUInt8* RpSkinGetMeshRuns(const RpSkin* pSkin);
const RwUInt8* RpSkinGetRuns(const RpSkin* pSkin);

// The palette of rpSKINMAXBONES matrices on a 16-byte boundary; NULL while the engine is not
// started.
RwMatrix* RpSkinGetBoneMatrixPalette(void);

// The plain palette layout: three rows of four reals, the transpose of the affine matrix, so
// that x' = row 0 . (x, y, z, 1) and likewise for y' and z'. The fourth row is not written.
// Out = a x b in that layout.
void RpSkinMatrixMultiplyTransposed(RwMatrix* pOut, const RwMatrix* pA, const RwMatrix* pB);
// Out = the matrix in that layout.
void RpSkinMatrixTranspose(RwMatrix* pOut, const RwMatrix* pMatrix);

// The skin node's work for one atomic drawn by another pipeline: instanced, skinned on the
// processor through the palette (NULL: the one computed from the atomic's hierarchy) in the
// processor's layout (bTransposed: three transposed rows per bone, else the full matrices
// with the fourth column zero), then lit and drawn by the callbacks (either may be NULL).
// FALSE when the atomic cannot be instanced.
RwBool RpSkinD3D8AtomicDraw(RpAtomic* pAtomic, const RwMatrix* pPalette, RwBool bTransposed,
                            RxD3D8AllInOneRenderCallBack pfnRender, RxD3D8AllInOneLightingCallBack pfnLighting);
