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
// primitives (RwPrimitiveType), then ended.
// ---------------------------------------------------------------------------------------
// A caller's vertex, 36 bytes apart.
struct RwIm3DVertex {
  RwV3d objVertex;
  RwV3d objNormal;
  RwUInt32 uColour;  // device order: alpha << 24 | red << 16 | green << 8 | blue
  RwReal u;
  RwReal v;
};
static_assert(sizeof(RwIm3DVertex) == 36, "RwIm3DVertex is 36 bytes");

enum RwIm3DTransformFlag {
  rwIM3D_VERTEXUV = 0x01,
};

// The vertices, or NULL when the transform failed (nothing may be rendered then).
void* RwIm3DTransform(RwIm3DVertex* pVertices, RwUInt32 uNumVertices, const RwMatrix* pMatrix, RwUInt32 uFlags);
RwBool RwIm3DRenderPrimitive(RwInt32 iPrimType);
RwBool RwIm3DRenderIndexedPrimitive(RwInt32 iPrimType, RwImVertexIndex* pIndices, RwInt32 iNumIndices);
RwBool RwIm3DEnd(void);
