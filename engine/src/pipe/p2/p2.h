// p2.h: the render-pipeline system and immediate-mode 3D. The engine lifecycle registers the
// pipeline module and the immediate-mode module on the instance and attaches the pipeline
// system between them.
#pragma once

#include "engine/src/plcore/plcore.h"

// Instance block sizes registered by RwEngineInit (the module's block must fit).
enum RxP2ModuleBlockSize {
  rxPIPELINEMODULEBLOCKSIZE = 192,
  rwIM3DMODULEBLOCKSIZE = 232,
};

// Called after the pipeline module's registration.
RwBool RxPipelineModuleAttach(void);
void* RxPipelineModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RxPipelineModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);

void* RwIm3DModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RwIm3DModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);

// Pipelines: what the world library runs its objects through.
struct RxPipeline;
// Runs the pipeline over the object (an atomic, a world sector, an immediate-mode batch);
// bHeapReset empties the pipeline scratch heap first. The pipeline, or NULL when a node
// failed.
RxPipeline* RxPipelineExecute(RxPipeline* pPipeline, void* pData, RwBool bHeapReset);

// ---------------------------------------------------------------------------------------
// Immediate-mode 3D: caller-owned vertex arrays transformed once, drawn as one or more
// primitives, then ended.
// ---------------------------------------------------------------------------------------
struct RwIm3DVertex {
  RwV3d objVertex;
  RwV3d objNormal;
  RwUInt32 color;  // alpha << 24 | red << 16 | green << 8 | blue
  RwReal u;
  RwReal v;
};
static_assert(sizeof(RwIm3DVertex) == 36, "immediate-mode vertices have a stride of 36");

// Primitive types: 1 line list, 2 polyline, 3 triangle list, 4 triangle strip, 5 triangle fan
// (RwPrimitiveType, with the world library's meshes).

enum RwIm3DTransformFlags {
  rwIM3D_VERTEXUV = 0x01,
};

inline void RwIm3DVertexSetPos(RwIm3DVertex* pVert, RwReal fX, RwReal fY, RwReal fZ) {
  pVert->objVertex = {fX, fY, fZ};
}
inline void RwIm3DVertexSetNormal(RwIm3DVertex* pVert, RwReal fX, RwReal fY, RwReal fZ) {
  pVert->objNormal = {fX, fY, fZ};
}
inline void RwIm3DVertexSetRGBA(RwIm3DVertex* pVert, RwUInt8 uRed, RwUInt8 uGreen, RwUInt8 uBlue,
                                RwUInt8 uAlpha) {
  pVert->color = (static_cast<RwUInt32>(uAlpha) << 24) | (static_cast<RwUInt32>(uRed) << 16) |
                 (static_cast<RwUInt32>(uGreen) << 8) | uBlue;
}
inline void RwIm3DVertexSetU(RwIm3DVertex* pVert, RwReal fU) { pVert->u = fU; }
inline void RwIm3DVertexSetV(RwIm3DVertex* pVert, RwReal fV) { pVert->v = fV; }
inline const RwV3d* RwIm3DVertexGetPos(const RwIm3DVertex* pVert) { return &pVert->objVertex; }
inline RwUInt32 RwIm3DVertexGetRGBA(const RwIm3DVertex* pVert) { return pVert->color; }
inline RwReal RwIm3DVertexGetU(const RwIm3DVertex* pVert) { return pVert->u; }
inline RwReal RwIm3DVertexGetV(const RwIm3DVertex* pVert) { return pVert->v; }

// The vertices, or NULL when the transform failed (nothing may be rendered then).
void* RwIm3DTransform(RwIm3DVertex* pVertices, RwUInt32 uNumVertices, RwMatrix* pLTM, RwUInt32 uFlags);
RwBool RwIm3DEnd(void);
RwBool RwIm3DRenderPrimitive(RwInt32 iPrimType);
RwBool RwIm3DRenderIndexedPrimitive(RwInt32 iPrimType, RwImVertexIndex* pIndices, RwInt32 iNumIndices);
