// d3d8pipe.h: the world library's drawing on the Direct3D 8 driver: the shared vertex-buffer
// manager, the mapping of world lights onto device light slots, and the one-node pipelines
// that turn world sectors and atomics into index and vertex buffers (kept in the resource
// arena) and draw them through a replaceable render callback.
//
// State: the vertex-buffer manager's free lists and format entries, the light slots and the
// enabled-slot lists; both live while the default world pipelines exist (the world module's
// open to its close). Main thread only.
#pragma once

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/pipe/p2/p2.h"
#include "engine/world/world.h"

// ---------------------------------------------------------------------------------------
// Vertex-buffer manager: stretches of a few large managed vertex buffers, per vertex format.
// ---------------------------------------------------------------------------------------
constexpr RwUInt32 kRxD3D8VertexBufferDefaultSize = 0x20000;

RwBool RxD3D8VertexBufferManagerOpen(void);
void RxD3D8VertexBufferManagerClose(void);
// A stretch of uSize bytes of a buffer of this FVF; its buffer and its first vertex's index.
RwBool RxD3D8VertexBufferManagerCreate(RwUInt32 uFVF, RwUInt32 uSize, IDirect3DVertexBuffer8** ppBuffer,
                                       RwUInt32* puBaseIndex);
// The same for vertices without an FVF (a vertex shader's), kept apart by stride.
RwBool RxD3D8VertexBufferManagerCreateNoFVF(RwUInt32 uStride, RwUInt32 uSize, IDirect3DVertexBuffer8** ppBuffer,
                                            RwUInt32* puBaseIndex);
void RxD3D8VertexBufferManagerDestroy(RwUInt32 uFVF, RwUInt32 uSize, IDirect3DVertexBuffer8* pBuffer,
                                      RwUInt32 uBaseIndex);
void RxD3D8VertexBufferManagerDestroyNoFVF(RwUInt32 uStride, RwUInt32 uSize, IDirect3DVertexBuffer8* pBuffer,
                                           RwUInt32 uBaseIndex);
// The size of buffers made from now on; kept across open and close.
void RwD3D8VertexBufferManagerChangeDefaultSize(RwUInt32 uSize);
// Bytes of one vertex of a Direct3D 8 FVF code.
RwUInt32 RxD3D8FVFVertexSize(RwUInt32 uFVF);

// For tests: one free stretch of a format's buffers.
struct RxD3D8VertexBufferFreeBlock {
  RwUInt32 uOffset;
  RwUInt32 uSize;
  IDirect3DVertexBuffer8* pBuffer;
};
// The free blocks of a format (an FVF, or stride << 16), in list order; returns how many
// there are and writes at most iMax of them.
RwInt32 RxD3D8VertexBufferManagerGetFreeBlocks(RwUInt32 uKey, RxD3D8VertexBufferFreeBlock* asOut, RwInt32 iMax);
// The number of buffers the manager has made for a format.
RwInt32 RxD3D8VertexBufferManagerCountBuffers(RwUInt32 uKey);

// ---------------------------------------------------------------------------------------
// Lights
// ---------------------------------------------------------------------------------------
struct RwD3D8LightExt {
  RwInt32 iSlot;  // -1 while the light has no device slot
  RwReal fConstant;
  RwReal fLinear;
  RwReal fQuadratic;
};
static_assert(sizeof(RwD3D8LightExt) == 16, "the light extension is 16 bytes");

RwBool RwD3D8LightsPluginAttach(void);
RwBool RwD3D8LightsOpen(void);
void RwD3D8LightsClose(void);
RwD3D8LightExt* RwD3D8LightGetExt(const RpLight* pLight);
void RwD3D8LightSetAttenuation(RpLight* pLight, RwReal fConstant, RwReal fLinear, RwReal fQuadratic);
void RwD3D8LightGetAttenuation(const RpLight* pLight, RwReal* pfConstant, RwReal* pfLinear, RwReal* pfQuadratic);
// The current world's global lights sharing a flag with the mask: directional lights are
// set, the others summed into the ambient colour. Whether any matched.
RwBool RwD3D8LightsGlobalEnable(RwUInt32 uFlags);
RwBool RwD3D8LightDirectionalEnable(RpLight* pLight);
// FALSE for a radius of 0 or a light that is not a point or spot light.
RwBool RwD3D8LightLocalEnable(RpLight* pLight);
// Lighting on with exactly the lights added since the last call (cut to the device's
// maximum), or off.
void RwD3D8LightsEnable(RwBool bEnable, RwUInt32 uUnused = 0);

// ---------------------------------------------------------------------------------------
// The all-in-one nodes and their instance data
// ---------------------------------------------------------------------------------------
enum { rxD3D8ATOMICTYPE = 1, rxD3D8SECTORTYPE = 0xFF };
// Bytes of one mesh's instance record as the native data chunk stores it.
enum { rxD3D8INSTANCEDATAFILESIZE = 44 };

struct RxD3D8InstanceData {
  RwUInt32 uMinVert;
  RwUInt32 uStride;
  RwUInt32 uNumVertices;
  RwUInt32 uNumIndices;
  RpMaterial* pMaterial;
  RwUInt32 uVertexShader;  // an FVF, or a shader handle (bit 0 set)
  RwUInt32 uPrimType;      // Direct3D
  IDirect3DIndexBuffer8* pIndexBuffer;
  IDirect3DVertexBuffer8* pVertexBuffer;
  RwUInt32 uBaseIndex;
  RwUInt8 bVertexAlpha;
  RwUInt8 bManaged;
  RwUInt8 bRemapped;
  RwUInt8 uPad;
  RwUInt16* puRemap;  // a compacted mesh's new-to-old vertex table, or NULL
};

// The payload of an instance entry: this header, then one record per mesh.
struct RxD3D8ResEntryHeader {
  RwUInt16 uSerialNumber;
  RwUInt16 uNumMeshes;
  RwUInt32 uPad;  // keeps the records' pointers aligned; a skinned atomic keeps its region's vertex count here
};
inline RxD3D8ResEntryHeader* RxD3D8ResEntryGetHeader(RwResEntry* pEntry) {
  return reinterpret_cast<RxD3D8ResEntryHeader*>(pEntry + 1);
}
inline RxD3D8InstanceData* RxD3D8ResEntryGetInstances(RwResEntry* pEntry) {
  return reinterpret_cast<RxD3D8InstanceData*>(RxD3D8ResEntryGetHeader(pEntry) + 1);
}

typedef RwBool (*RxD3D8AllInOneInstanceCallBack)(void* pObject, RxD3D8InstanceData* pInstance, RwBool bReinstance);
typedef RwBool (*RxD3D8AllInOneReinstanceCallBack)(void* pObject, RwResEntry* pEntry, const RpMeshHeader* pHeader,
                                                   RxD3D8AllInOneInstanceCallBack pfnInstance);
typedef void (*RxD3D8AllInOneLightingCallBack)(void* pObject);
typedef void (*RxD3D8AllInOneRenderCallBack)(RwResEntry* pEntry, void* pObject, RwUInt8 uType, RwUInt32 uFlags);

// A node's private data.
struct RxD3D8AllInOneCallBacks {
  RxD3D8AllInOneInstanceCallBack pfnInstance;
  RxD3D8AllInOneReinstanceCallBack pfnReinstance;
  RxD3D8AllInOneLightingCallBack pfnLighting;
  RxD3D8AllInOneRenderCallBack pfnRender;
};

// Whether a box lies wholly beyond one of the camera's frustum planes by more than fMargin
// (a margin no rounding of the planes or of the device's clipping crosses), so that nothing
// in it can colour a pixel.
RwBool RxD3D8BBoxOutsideFrustum(const RwCamera* pCamera, const RwBBox* pBox, RwReal fMargin);

RxNodeDefinition* RxNodeDefinitionGetD3D8WorldSectorAllInOne(void);
RxNodeDefinition* RxNodeDefinitionGetD3D8AtomicAllInOne(void);
RwBool RxD3D8WorldSectorAllInOneNodeBody(RxPipelineNode* pNode, const RxNodeParams* pParams);
RwBool RxD3D8AtomicAllInOneNodeBody(RxPipelineNode* pNode, const RxNodeParams* pParams);

void RxD3D8AllInOneSetInstanceCallBack(RxPipelineNode* pNode, RxD3D8AllInOneInstanceCallBack pfnCallBack);
RxD3D8AllInOneInstanceCallBack RxD3D8AllInOneGetInstanceCallBack(RxPipelineNode* pNode);
void RxD3D8AllInOneSetReinstanceCallBack(RxPipelineNode* pNode, RxD3D8AllInOneReinstanceCallBack pfnCallBack);
RxD3D8AllInOneReinstanceCallBack RxD3D8AllInOneGetReinstanceCallBack(RxPipelineNode* pNode);
void RxD3D8AllInOneSetLightingCallBack(RxPipelineNode* pNode, RxD3D8AllInOneLightingCallBack pfnCallBack);
RxD3D8AllInOneLightingCallBack RxD3D8AllInOneGetLightingCallBack(RxPipelineNode* pNode);
void RxD3D8AllInOneSetRenderCallBack(RxPipelineNode* pNode, RxD3D8AllInOneRenderCallBack pfnCallBack);
RxD3D8AllInOneRenderCallBack RxD3D8AllInOneGetRenderCallBack(RxPipelineNode* pNode);

// Instance data for every mesh of the header, in the arena (or, instance-only, a plain
// allocation) and stored through ppOwnerRef; NULL when an instance callback failed.
RwResEntry* RxD3D8CreateInstanceData(void* pObject, void* pOwner, RwResEntry** ppOwnerRef,
                                     const RpMeshHeader* pHeader, RxD3D8AllInOneInstanceCallBack pfnInstance,
                                     RwBool bInstanceOnly);
// A 16-bit index buffer of the mesh's indices less the instance's minimum vertex index
// (triangles ordered when asked); a failed create or lock leaves it unfilled.
void RxD3D8InstanceIndexBufferCreate(RxD3D8InstanceData* pInstance, const RpMesh* pMesh, RwBool bSortTriangles);
// The destroy notification of instance entries: index buffers released, vertex buffers returned.
void RxD3D8DestroyInstanceData(RwResEntry* pEntry);
void RxD3D8MeshGetNumVerticesMinIndex(const RwUInt16* puIndices, RwUInt32 uCount, RwUInt32* puNumVertices,
                                      RwUInt32* puMin);
// Orders a triangle list's triangles by their sorted corners (each keeps its winding).
void RxD3D8SortTriangleIndices(RwUInt16* puIndices, RwUInt32 uNumIndices);
RwUInt32 RxD3D8PrimTypeOfMeshHeader(RwUInt32 uHeaderFlags);

void RxD3D8DefaultRenderCallBack(RwResEntry* pEntry, void* pObject, RwUInt8 uType, RwUInt32 uFlags);
RwBool RxD3D8WorldSectorDefaultInstanceCallBack(void* pObject, RxD3D8InstanceData* pInstance, RwBool bReinstance);
RwBool RxD3D8AtomicDefaultInstanceCallBack(void* pObject, RxD3D8InstanceData* pInstance, RwBool bReinstance);
RwBool RxD3D8AtomicDefaultReinstanceCallBack(void* pObject, RwResEntry* pEntry, const RpMeshHeader* pHeader,
                                             RxD3D8AllInOneInstanceCallBack pfnInstance);
// Every mesh's instance callback with the reinstance flag; FALSE at the first failure.
RwBool RxD3D8ReinstanceMeshes(void* pObject, RwResEntry* pEntry, RxD3D8AllInOneInstanceCallBack pfnInstance);
// Rewrites a morphing atomic's vertex buffers from its interpolator.
RwBool RxD3D8AtomicMorphUpdate(RpAtomic* pAtomic, RwResEntry* pEntry);
void RxD3D8WorldSectorDefaultLightingCallBack(void* pObject);
void RxD3D8AtomicDefaultLightingCallBack(void* pObject);

// ---------------------------------------------------------------------------------------
// The default pipelines
// ---------------------------------------------------------------------------------------
RwBool RpAtomicDefaultPipelineCreate(void);
RwBool RpWorldSectorDefaultPipelineCreate(void);
void RpAtomicDefaultPipelineDestroy(void);
void RpWorldSectorDefaultPipelineDestroy(void);
