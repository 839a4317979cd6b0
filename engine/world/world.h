// world.h: the engine's world library: clumps, atomics, geometry, materials, lights, worlds
// and world sectors, and the ties that tell each sector which atomics and lights reach it.
// Materials and material lists, mesh headers and the strippers that build them, geometry,
// lights, atomics and clumps, worlds and their sectors, ties, their streams (plugin data and
// rights call-backs included) and the default pipelines (drawn by engine/world/d3d8pipe).
#pragma once

#include "engine/src/plcore/plcore.h"
#include "engine/src/pipe/p2/p2.h"
#include "engine/src/rwcore.h"

// Plugin ids of the world library's engine modules.
enum RpWorldModuleID {
  rwID_MATERIALMODULE = 0x501,
  rwID_MESHMODULE = 0x502,
  rwID_GEOMETRYMODULE = 0x503,
  rwID_CLUMPMODULE = 0x504,
  rwID_LIGHTMODULE = 0x505,
  rwID_WORLDMODULE = 0x507,
  rwID_WORLDOBJMODULE = 0x509,  // ties and the world's extensions of other classes
  rwID_SECTORMODULE = 0x50A,
  rwID_BINWORLDMODULE = 0x50B,
};

// ---------------------------------------------------------------------------------------
// Materials
// ---------------------------------------------------------------------------------------
struct RxPipeline;

struct RpMaterial {
  RwTexture* pTexture;  // one counted reference, or NULL
  RwRGBA sColor;        // opaque white at creation
  RxPipeline* pPipeline;
  RwSurfaceProperties sSurfaceProps;
  RwInt16 iRefCount;
  RwInt16 iPad;
  // Plugin extensions follow.
};

typedef RpMaterial* (*RpMaterialCallBack)(RpMaterial* pMaterial, void* pData);

RpMaterial* RpMaterialCreate(void);
// Drops one reference; the last one releases the material. TRUE.
RwBool RpMaterialDestroy(RpMaterial* pMaterial);
RpMaterial* RpMaterialClone(RpMaterial* pMaterial);
RpMaterial* RpMaterialSetTexture(RpMaterial* pMaterial, RwTexture* pTexture);
inline RwTexture* RpMaterialGetTexture(const RpMaterial* pMaterial) { return pMaterial->pTexture; }
inline RpMaterial* RpMaterialAddRef(RpMaterial* pMaterial) {
  ++pMaterial->iRefCount;
  return pMaterial;
}
inline const RwRGBA* RpMaterialGetColor(const RpMaterial* pMaterial) { return &pMaterial->sColor; }
inline RpMaterial* RpMaterialSetColor(RpMaterial* pMaterial, const RwRGBA* pColor) {
  pMaterial->sColor = *pColor;
  return pMaterial;
}
inline const RwSurfaceProperties* RpMaterialGetSurfaceProperties(const RpMaterial* pMaterial) {
  return &pMaterial->sSurfaceProps;
}
inline RpMaterial* RpMaterialSetSurfaceProperties(RpMaterial* pMaterial, const RwSurfaceProperties* pProps) {
  pMaterial->sSurfaceProps = *pProps;
  return pMaterial;
}
// NULL restores 1, 1, 1. The properties a new material (and an old-format chunk) takes.
void RpMaterialSetDefaultSurfaceProperties(const RwSurfaceProperties* pProps);
const RwSurfaceProperties* RpMaterialGetDefaultSurfaceProperties(void);
// Takes effect at the next module open.
RwBool RpMaterialSetFreeListParams(RwInt32 iEntriesPerBlock, RwInt32 iBlocksToPrealloc);

RwInt32 RpMaterialRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                                 RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy);
RwInt32 RpMaterialRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                       RwPluginDataChunkWriteCallBack pfnWrite,
                                       RwPluginDataChunkGetSizeCallBack pfnGetSize);
RwInt32 RpMaterialSetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways);
RwInt32 RpMaterialSetStreamRightsCallBack(RwUInt32 uPluginID, RwPluginDataChunkRightsCallBack pfnRights);
RwInt32 RpMaterialGetPluginOffset(RwUInt32 uPluginID);
RwBool RpMaterialValidatePlugins(const RpMaterial* pMaterial);

// The material chunk: the reader expects the stream just inside the chunk's header.
RpMaterial* RpMaterialStreamRead(RwStream* pStream);
const RpMaterial* RpMaterialStreamWrite(const RpMaterial* pMaterial, RwStream* pStream);
RwUInt32 RpMaterialStreamGetSize(const RpMaterial* pMaterial);

// The struct of a material chunk, as stored (colour bytes in file order).
struct RpMaterialChunkInfo {
  RwInt32 iFlags;
  RwRGBA sColor;
  RwInt32 iUnused;
  RwInt32 bTextured;
  RwSurfaceProperties sSurfaceProps;
};
static_assert(sizeof(RpMaterialChunkInfo) == 28, "material struct is a file format");
static_assert(offsetof(RpMaterialChunkInfo, bTextured) == 12, "material struct is a file format");
static_assert(offsetof(RpMaterialChunkInfo, sSurfaceProps) == 16, "material struct is a file format");
// Reads only the struct; *piBytesRead gets its payload plus the 12-byte header. NULL on failure.
RwStream* RpMaterialChunkInfoRead(RwStream* pStream, RpMaterialChunkInfo* pInfo, RwInt32* piBytesRead);

// ---------------------------------------------------------------------------------------
// Material lists
// ---------------------------------------------------------------------------------------
struct RpMaterialList {
  RpMaterial** ppMaterials;  // NULL while empty
  RwInt32 iNumMaterials;
  RwInt32 iSpace;
};

RpMaterialList* RpMaterialListInitialize(RpMaterialList* pList);
RpMaterialList* RpMaterialListDeinitialize(RpMaterialList* pList);
RpMaterialList* RpMaterialListSetSize(RpMaterialList* pList, RwInt32 iSize);
// The new entry's index, or -1.
RwInt32 RpMaterialListAppendMaterial(RpMaterialList* pList, RpMaterial* pMaterial);
// The highest index holding the material, or -1.
RwInt32 RpMaterialListFindMaterialIndex(const RpMaterialList* pList, const RpMaterial* pMaterial);
inline RpMaterial* RpMaterialListGetMaterial(const RpMaterialList* pList, RwInt32 iIndex) {
  return pList->ppMaterials[iIndex];
}
inline RwInt32 RpMaterialListGetNumMaterials(const RpMaterialList* pList) { return pList->iNumMaterials; }
RpMaterialList* RpMaterialListCopy(RpMaterialList* pDst, const RpMaterialList* pSrc);
// The material-list chunk; the reader expects the stream just inside the chunk's header and
// fills an initialised, empty list.
RpMaterialList* RpMaterialListStreamRead(RwStream* pStream, RpMaterialList* pList);
const RpMaterialList* RpMaterialListStreamWrite(const RpMaterialList* pList, RwStream* pStream);
RwUInt32 RpMaterialListStreamGetSize(const RpMaterialList* pList);

// ---------------------------------------------------------------------------------------
// Mesh headers
// ---------------------------------------------------------------------------------------
enum RpMeshHeaderFlags {
  rpMESHHEADERTRISTRIP = 0x01,
  rpMESHHEADERTRIFAN = 0x02,
  rpMESHHEADERLINELIST = 0x04,
  rpMESHHEADERPOLYLINE = 0x08,
  rpMESHHEADERPOINTLIST = 0x10,
};

// The primitive types (RwPrimitiveType) are the pipeline module's.

// Followed in the same allocation by the meshes, then by their indices.
struct RpMeshHeader {
  RwUInt32 uFlags;
  RwUInt16 uNumMeshes;
  RwUInt16 uSerialNum;
  RwUInt32 uTotalIndicesInMesh;
  RwUInt32 uFirstMeshOffset;
};
static_assert(sizeof(RpMeshHeader) == 16, "mesh header head is 16 bytes");

struct RpMesh {
  RwUInt16* puIndices;  // NULL when the indices live in a native owner's instance data
  RwUInt32 uNumIndices;
  RpMaterial* pMaterial;  // the owner's material list holds the reference
};

inline RpMesh* RpMeshHeaderGetMeshes(const RpMeshHeader* pHeader) {
  return reinterpret_cast<RpMesh*>(reinterpret_cast<RwUInt8*>(const_cast<RpMeshHeader*>(pHeader) + 1) +
                                   pHeader->uFirstMeshOffset);
}

typedef RpMesh* (*RpMeshCallBack)(RpMesh* pMesh, RpMeshHeader* pHeader, void* pData);

RpMeshHeader* RpMeshHeaderCreate(RwUInt32 uSize);
// Frees the header unless it is the shared empty one. TRUE.
RwBool RpMeshHeaderDestroy(RpMeshHeader* pHeader);
RpMeshHeader* RpMeshHeaderForAllMeshes(RpMeshHeader* pHeader, RpMeshCallBack pfnCallBack, void* pData);
// The current serial number; the counter advances.
RwUInt16 RpMeshHeaderNextSerialNumber(void);
// The header every owner without triangles shares.
RpMeshHeader* RpMeshHeaderGetEmpty(void);
// The primitive a header's flags draw with, and back.
RwInt32 RpMeshHeaderFlagsToPrimType(RwUInt32 uFlags);
RwUInt32 RpMeshPrimTypeToHeaderFlags(RwInt32 iPrimType);

// Bin-mesh data of an owner (a geometry, or a world sector with its world's material list).
// A native owner keeps its indices in its instance data, so none are stored.
RwInt32 RpBinMeshStreamGetSize(const RpMeshHeader* pHeader, RwBool bNative);
RwStream* RpBinMeshStreamWrite(RwStream* pStream, const RpMeshHeader* pHeader, const RpMaterialList* pMaterials,
                               RwBool bNative);
// iLength bounds what the data may claim; every index must be below iNumVertices.
RpMeshHeader* RpBinMeshStreamRead(RwStream* pStream, RwInt32 iLength, const RpMaterialList* pMaterials,
                                  RwBool bNative, RwInt32 iNumVertices);

// ---------------------------------------------------------------------------------------
// Building meshes
// ---------------------------------------------------------------------------------------
struct RpBuildMeshTriangle {
  RwUInt16 uVert0;
  RwUInt16 uVert1;
  RwUInt16 uVert2;
  RpMaterial* pMaterial;
};

struct RpBuildMesh {
  RwUInt32 uTriangleBufferSize;
  RwUInt32 uNumTriangles;
  RpBuildMeshTriangle* pMeshTriangles;
};

typedef RpMeshHeader* (*RpStripMethod)(RpBuildMesh* pBuildMesh, void* pData);

RpBuildMesh* RpBuildMeshCreate(RwUInt32 uBufferSize);
RpBuildMesh* RpBuildMeshAddTriangle(RpBuildMesh* pBuildMesh, RpMaterial* pMaterial, RwInt32 iVert1,
                                    RwInt32 iVert2, RwInt32 iVert3);
RwBool RpBuildMeshDestroy(RpBuildMesh* pBuildMesh);
// Flag bit 0 strips with the current method, else lists. The build mesh is destroyed on success.
RpMeshHeader* RpBuildMeshGenerate(RpBuildMesh* pBuildMesh, RwUInt32 uFlags);
RwBool RpMeshSetStripMethod(RpStripMethod pfnMethod, void* pData);
RwBool RpMeshGetStripMethod(RpStripMethod* ppfnMethod, void** ppData);
// Material order of two build triangles (pointers to pointers, for sorting): opaque first.
int RpBuildMeshMaterialCompare(const void* pA, const void* pB);

RpMeshHeader* RpBuildMeshStripDefault(RpBuildMesh* pBuildMesh, void* pData);
RpMeshHeader* RpBuildMeshStripNoWinding(RpBuildMesh* pBuildMesh, void* pData);
RpMeshHeader* RpBuildMeshStripTryStarts(RpBuildMesh* pBuildMesh, void* pData);
RpMeshHeader* RpBuildMeshStripTryStartsNoWinding(RpBuildMesh* pBuildMesh, void* pData);
RpMeshHeader* RpBuildMeshStripBestStart(RpBuildMesh* pBuildMesh, void* pData);
RpMeshHeader* RpBuildMeshStripBestStartNoWinding(RpBuildMesh* pBuildMesh, void* pData);
RpMeshHeader* RpBuildMeshStripTrivial(RpBuildMesh* pBuildMesh, void* pData);
RpMeshHeader* RpBuildMeshTriangleList(RpBuildMesh* pBuildMesh, void* pData);
RpMeshHeader* RpBuildMeshStripBins(RpBuildMesh* pBuildMesh, RwBool bTryStarts, RwBool bKeepWinding);
RpMeshHeader* RpBuildMeshStripBest(RpBuildMesh* pBuildMesh, RwBool bKeepWinding);
// Orders a list mesh's triangles in passes that share no vertex. The mesh.
RpMesh* RpMeshReorderTriangles(RpMesh* pMesh);

// ---------------------------------------------------------------------------------------
// Graph strips: a graph of each material's triangles whose shared edges an optimiser links
// into chains; the chains are emitted as one strip per material.
// ---------------------------------------------------------------------------------------
struct RpStripGraphEdge;

struct RpStripPolygon {
  RwLLLink sOpenLink;  // in the graph's open list; self-linked when out of it
  RwLLLink sAllLink;   // in the list of all polygons
  RwLLLink sBinLink;   // in an optimiser's bin; self-linked when out of every bin
  RwInt32 iNumVertices;
  RpStripGraphEdge* apEdges[3];  // (v0, v1), (v1, v2), (v2, v0)
  RwUInt16 auVertices[3];        // in stored order
  RwInt32 iStamp;
};

struct RpStripGraphEdge {
  RwLLLink sLink;  // in the edge list
  RpStripPolygon* pPolygon0;
  RpStripPolygon* pPolygon1;  // NULL until shared
  RwUInt16 uLowerIndex;
  RwUInt16 uHigherIndex;
  RwInt32 bLinked;  // the edge joins its two polygons within a strip
};

// Made in one allocation with its polygons and edges.
struct RpStripGraph {
  RwInt32 iNumPolygons;
  RwLinkList sOpenList;  // where the emitter starts chains
  RwLinkList sAllList;
  RwLinkList sEdgeList;
  RpStripPolygon* pPolygons;
  RpStripGraphEdge* pEdges;
};

typedef RpStripGraph* (*RpStripGraphOptimiseCallBack)(RpStripGraph* pGraph, void* pData);
// The cost of the chain ending at pChainEnd; stamps its polygons with iStamp.
typedef RwInt32 (*RpStripGraphCostCallBack)(RpStripPolygon* pChainEnd, RwInt32 iStamp, void* pData);

// The data of RpBuildMeshStripGraph.
struct RpStripGraphMethodData {
  RwInt32 iIgnoreWinding;  // 0 keeps every triangle's orientation
  RpStripGraphOptimiseCallBack pfnOptimise;
  void* pOptimiseData;
};

// The data of RpStripGraphOptimiseIterative.
struct RpStripIterativeParams {
  RwInt32 iPrecision;  // the passes stop once the gain average is below 0.001 to this power
  RwInt32 iMaximum;    // the largest path-length limit, and the last pass
  RpStripGraphCostCallBack pfnCost;
  void* pCostData;
};

// A strip method: pData is an RpStripGraphMethodData.
RpMeshHeader* RpBuildMeshStripGraph(RpBuildMesh* pBuildMesh, void* pData);
// Optimisers: they link edges and leave in the open list the polygons chains start from.
RpStripGraph* RpStripGraphOptimiseGreedy(RpStripGraph* pGraph, void* pData);
RpStripGraph* RpStripGraphOptimiseIterative(RpStripGraph* pGraph, void* pParams);
// A cost callback: 40,000 a chain, 10,000 a swap, plus the shorter of the runs before the
// first swap and since the last one.
RwInt32 RpStripGraphStripCost(RpStripPolygon* pChainEnd, RwInt32 iStamp, void* pData);

// Errors the world library records (under its plugin id)
// ---------------------------------------------------------------------------------------
enum { rwID_WORLDPLUGIN = 2 };
enum RpWorldErrorCode {
  E_RP_WORLD_CLUMPINWORLD = 3,       // adding a clump that is already in a world
  E_RP_WORLD_CLUMPNOTINWORLD = 4,    // removing a clump that is in no world
  E_RP_WORLD_ATOMICNOFRAME = 5,      // cloning a clump whose atomic hangs on no frame
  E_RP_WORLD_TOOMANYVERTICES = 6,    // a geometry of more than 65,535 vertices
};

struct RwCamera;
struct RpWorld;
struct RpGeometry;
struct RpAtomic;
struct RpClump;
struct RpLight;

// ---------------------------------------------------------------------------------------
// Geometry and morph targets: reference-counted mesh data that atomics share. The record,
// its extensions and its per-vertex and per-triangle arrays are one allocation; every morph
// target (header, positions, normals) is a second.
// ---------------------------------------------------------------------------------------
enum RpGeometryFlag {
  rpGEOMETRYTRISTRIP = 0x01,
  rpGEOMETRYPOSITIONS = 0x02,
  rpGEOMETRYTEXTURED = 0x04,  // one texture-coordinate set
  rpGEOMETRYPRELIT = 0x08,
  rpGEOMETRYNORMALS = 0x10,
  rpGEOMETRYLIGHT = 0x20,
  rpGEOMETRYMODULATEMATERIALCOLOR = 0x40,
  rpGEOMETRYTEXTURED2 = 0x80,  // two or more sets
  rpGEOMETRYNATIVE = 0x01000000,          // the vertex data lives only in the instance data
  rpGEOMETRYNATIVEINSTANCE = 0x02000000,  // instancing without drawing
};

// What a lock says has changed since the pipeline last instanced the geometry.
enum RpGeometryLockMode {
  rpGEOMETRYLOCKPOLYGONS = 0x001,
  rpGEOMETRYLOCKVERTICES = 0x002,
  rpGEOMETRYLOCKNORMALS = 0x004,
  rpGEOMETRYLOCKPRELIGHT = 0x008,
  rpGEOMETRYLOCKTEXCOORDS = 0x010,  // set k is 0x10 << k
  rpGEOMETRYLOCKALL = 0xFFF,
};

enum { rwMAXTEXTURECOORDS = 8, rpGEOMETRYMAXVERTICES = 65535 };
enum { rpGEOMETRY = 8 };  // object type

struct RwTexCoords {
  RwReal u;
  RwReal v;
};

struct RpTriangle {
  RwUInt16 auVertIndex[3];
  RwInt16 iMatIndex;  // -1: no material
};
static_assert(sizeof(RpTriangle) == 8, "a triangle is 8 bytes");

struct RpMorphTarget {
  RpGeometry* pParentGeom;
  RwSphere sBoundingSphere;
  RwV3d* pVerts;    // NULL for a native or vertex-less geometry
  RwV3d* pNormals;  // only with rpGEOMETRYNORMALS
};

struct RpGeometry {
  RwObject sObject;
  RwUInt32 uFlags;                 // RpGeometryFlag
  RwUInt16 uLockedSinceLastInst;   // RpGeometryLockMode bits
  RwInt16 iRefCount;
  RwInt32 iNumTriangles;
  RwInt32 iNumVertices;
  RwInt32 iNumMorphTargets;
  RwInt32 iNumTexCoordSets;
  RpMaterialList sMatList;
  RpTriangle* pTriangles;
  RwRGBA* pPreLitLum;
  RwTexCoords* apTexCoords[rwMAXTEXTURECOORDS];
  RpMeshHeader* pMesh;
  RwResEntry* pRepEntry;
  RpMorphTarget* pMorphTargets;
  // Plugin extensions follow.
};

typedef RpMaterial* (*RpGeometryMaterialCallBack)(RpMaterial* pMaterial, void* pData);

// Format: RpGeometryFlag bits, the texture-set count in bits 16 to 23. NULL on failure.
RpGeometry* RpGeometryCreate(RwInt32 iNumVerts, RwInt32 iNumTriangles, RwUInt32 uFormat);
// Drops one reference; the last one frees everything. TRUE.
RwBool RpGeometryDestroy(RpGeometry* pGeometry);
inline RpGeometry* RpGeometryAddRef(RpGeometry* pGeometry) {
  ++pGeometry->iRefCount;
  return pGeometry;
}
// The index of the first new morph target, or -1.
RwInt32 RpGeometryAddMorphTargets(RpGeometry* pGeometry, RwInt32 iNumToAdd);
RwInt32 RpGeometryAddMorphTarget(RpGeometry* pGeometry);
RpGeometry* RpGeometryRemoveMorphTarget(RpGeometry* pGeometry, RwInt32 iIndex);
// A polygon lock throws the mesh header away; the next unlock builds it again.
RpGeometry* RpGeometryLock(RpGeometry* pGeometry, RwInt32 iLockMode);
RpGeometry* RpGeometryUnlock(RpGeometry* pGeometry);
RpGeometry* RpGeometryTransform(RpGeometry* pGeometry, const RwMatrix* pMatrix);
// No vertices or triangles; morph target 0 is a sphere of the radius at the origin.
RpGeometry* RpGeometryCreateEmptySphere(RwReal fRadius);
RpMorphTarget* RpMorphTargetCalcBoundingSphere(RpMorphTarget* pMorphTarget, RwSphere* pSphere);

const RpGeometry* RpGeometryTriangleSetVertexIndices(const RpGeometry* pGeometry, RpTriangle* pTriangle,
                                                     RwUInt16 uVert1, RwUInt16 uVert2, RwUInt16 uVert3);
const RpGeometry* RpGeometryTriangleGetVertexIndices(const RpGeometry* pGeometry, const RpTriangle* pTriangle,
                                                     RwUInt16* puVert1, RwUInt16* puVert2, RwUInt16* puVert3);
// NULL stores no material; a material not yet listed is appended with a new reference.
RpGeometry* RpGeometryTriangleSetMaterial(RpGeometry* pGeometry, RpTriangle* pTriangle, RpMaterial* pMaterial);
RpMaterial* RpGeometryTriangleGetMaterial(const RpGeometry* pGeometry, const RpTriangle* pTriangle);
RpGeometry* RpGeometryForAllMaterials(RpGeometry* pGeometry, RpGeometryMaterialCallBack pfnCallBack, void* pData);
// NULL when the geometry has no mesh header.
RpGeometry* RpGeometryForAllMeshes(RpGeometry* pGeometry, RpMeshCallBack pfnCallBack, void* pData);

// The number of materials of a geometry, and one of them by index (NULL outside the list).
RwInt32 RpGeometryGetNumMaterials(const RpGeometry* pGeometry);
RpMaterial* RpGeometryGetMaterial(const RpGeometry* pGeometry, RwInt32 iIndex);
RwInt32 RpGeometryGetNumVertices(const RpGeometry* pGeometry);
// Morph target i, NULL outside the geometry's count.
RpMorphTarget* RpGeometryGetMorphTarget(const RpGeometry* pGeometry, RwInt32 iIndex);
RwV3d* RpMorphTargetGetVertices(const RpMorphTarget* pMorphTarget);
inline RwInt32 RpGeometryGetNumTriangles(const RpGeometry* pGeometry) { return pGeometry->iNumTriangles; }
inline RwInt32 RpGeometryGetNumMorphTargets(const RpGeometry* pGeometry) { return pGeometry->iNumMorphTargets; }
inline RpTriangle* RpGeometryGetTriangles(const RpGeometry* pGeometry) { return pGeometry->pTriangles; }
inline RwRGBA* RpGeometryGetPreLightColors(const RpGeometry* pGeometry) { return pGeometry->pPreLitLum; }
inline RwTexCoords* RpGeometryGetVertexTexCoords(const RpGeometry* pGeometry, RwInt32 iSet) {
  return pGeometry->apTexCoords[iSet];
}
inline RwUInt32 RpGeometryGetFlags(const RpGeometry* pGeometry) { return pGeometry->uFlags; }
inline RwV3d* RpMorphTargetGetVertexNormals(const RpMorphTarget* pMorphTarget) { return pMorphTarget->pNormals; }
inline const RwSphere* RpMorphTargetGetBoundingSphere(const RpMorphTarget* pMorphTarget) {
  return &pMorphTarget->sBoundingSphere;
}
inline RpMorphTarget* RpMorphTargetSetBoundingSphere(RpMorphTarget* pMorphTarget, const RwSphere* pSphere) {
  pMorphTarget->sBoundingSphere = *pSphere;
  return pMorphTarget;
}

RwInt32 RpGeometryRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                                 RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy);
RwInt32 RpGeometryRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                       RwPluginDataChunkWriteCallBack pfnWrite,
                                       RwPluginDataChunkGetSizeCallBack pfnGetSize);
RwInt32 RpGeometrySetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways);
RwInt32 RpGeometryGetPluginOffset(RwUInt32 uPluginID);
// The first extension registered on geometry (its entries chain through pNextRegEntry).
const RwPluginRegEntry* RpGeometryFirstPluginEntry(void);
RwBool RpGeometryValidatePlugins(const RpGeometry* pGeometry);

// ---------------------------------------------------------------------------------------
// Lights: frame-attached lights, global (directional, ambient) or local (point, spot).
// ---------------------------------------------------------------------------------------
enum RpLightType {
  rpLIGHTDIRECTIONAL = 1,
  rpLIGHTAMBIENT = 2,
  rpLIGHTPOINT = 0x80,  // local lights have bit 0x80
  rpLIGHTSPOT = 0x81,
  rpLIGHTSPOTSOFT = 0x82,
};
enum RpLightFlag {
  rpLIGHTLIGHTATOMICS = 0x01,
  rpLIGHTLIGHTWORLD = 0x02,
};
enum { rpLIGHTPRIVATENOCHROMA = 0x01 };
enum { rpLIGHT = 3 };  // object type

struct RwRGBAReal {
  RwReal red;
  RwReal green;
  RwReal blue;
  RwReal alpha;
};

struct RpLight {
  RwObjectHasFrame sObject;  // sub-type: the light type
  RwReal fRadius;
  RwRGBAReal sColor;
  RwReal fMinusCosAngle;
  RwLinkList sWorldSectorsInLight;  // ties
  RwLLLink sInWorld;
  RwUInt16 uLightFrame;
  RwUInt16 uPad;
  // Plugin extensions follow.
};

// The light chunk's struct as stored.
struct RpLightChunkInfo {
  RwReal fRadius;
  RwReal fRed;
  RwReal fGreen;
  RwReal fBlue;
  RwReal fMinusCosAngle;
  RwUInt32 uTypeAndFlags;  // type x 65,536 + flags
};
static_assert(sizeof(RpLightChunkInfo) == 24, "light struct is a file format");

RpLight* RpLightCreate(RwInt32 iType);
// Neither leaves its world nor its clump: callers remove it first. TRUE.
RwBool RpLightDestroy(RpLight* pLight);
RpLight* RpLightSetRadius(RpLight* pLight, RwReal fRadius);
RpLight* RpLightSetColor(RpLight* pLight, const RwRGBAReal* pColor);
// Accepted from 0 to a right angle (radians); NULL, the light unchanged, otherwise.
RpLight* RpLightSetConeAngle(RpLight* pLight, RwReal fAngle);
RwReal RpLightGetConeAngle(const RpLight* pLight);
inline RpLight* RpLightSetFrame(RpLight* pLight, RwFrame* pFrame) {
  RwObjectHasFrameSetFrame(&pLight->sObject, pFrame);
  return pLight;
}
inline RwFrame* RpLightGetFrame(const RpLight* pLight) { return RwObjectHasFrameGetFrame(&pLight->sObject); }
inline RwInt32 RpLightGetType(const RpLight* pLight) { return pLight->sObject.sObject.uSubType; }
inline RwReal RpLightGetRadius(const RpLight* pLight) { return pLight->fRadius; }
inline const RwRGBAReal* RpLightGetColor(const RpLight* pLight) { return &pLight->sColor; }
inline RpLight* RpLightSetFlags(RpLight* pLight, RwUInt32 uFlags) {
  pLight->sObject.sObject.uFlags = static_cast<RwUInt8>(uFlags);
  return pLight;
}
inline RwUInt32 RpLightGetFlags(const RpLight* pLight) { return pLight->sObject.sObject.uFlags; }
// Takes effect at the next module open.
RwBool RpLightSetFreeListParams(RwInt32 iEntriesPerBlock, RwInt32 iBlocksToPrealloc);

RwInt32 RpLightRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                              RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy);
RwInt32 RpLightRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                    RwPluginDataChunkWriteCallBack pfnWrite,
                                    RwPluginDataChunkGetSizeCallBack pfnGetSize);
RwInt32 RpLightSetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways);
RwInt32 RpLightGetPluginOffset(RwUInt32 uPluginID);
RwBool RpLightValidatePlugins(const RpLight* pLight);

// The light chunk: the reader expects the stream just inside the chunk's header.
RpLight* RpLightStreamRead(RwStream* pStream);
const RpLight* RpLightStreamWrite(const RpLight* pLight, RwStream* pStream);
RwUInt32 RpLightStreamGetSize(const RpLight* pLight);
// Reads only the struct; *piBytesRead gets its payload plus the 12-byte header. NULL on failure.
RwStream* RpLightChunkInfoRead(RwStream* pStream, RpLightChunkInfo* pInfo, RwInt32* piBytesRead);

// ---------------------------------------------------------------------------------------
// Atomics and clumps: an atomic draws one geometry on a frame; a clump groups atomics,
// lights and cameras sharing one frame hierarchy, and owns them.
// ---------------------------------------------------------------------------------------
struct RxPipeline;

enum RpAtomicFlag {
  rpATOMICCOLLISIONTEST = 0x01,
  rpATOMICRENDER = 0x04,
};
enum { rpATOMICPRIVATEWORLDBOUNDDIRTY = 0x01 };
enum RpInterpolatorFlag {
  rpINTERPOLATORDIRTYINSTANCE = 0x01,
  rpINTERPOLATORDIRTYSPHERE = 0x02,
};
enum RpAtomicSetGeomFlag { rpATOMICSAMEBOUNDINGSPHERE = 0x01 };
enum { rpATOMIC = 1, rpCLUMP = 2 };  // object types

struct RpInterpolator {
  RwInt32 iFlags;  // RpInterpolatorFlag
  RwInt16 iStartMorphTarget;
  RwInt16 iEndMorphTarget;
  RwReal fTime;
  RwReal fRecipTime;
  RwReal fPosition;
};

typedef RpAtomic* (*RpAtomicCallBackRender)(RpAtomic* pAtomic);
typedef RpAtomic* (*RpAtomicCallBack)(RpAtomic* pAtomic, void* pData);
typedef RpLight* (*RpLightCallBack)(RpLight* pLight, void* pData);
typedef RwCamera* (*RwCameraCallBack)(RwCamera* pCamera, void* pData);
typedef RpClump* (*RpClumpCallBack)(RpClump* pClump, void* pData);

struct RpAtomic {
  RwObjectHasFrame sObject;
  RwResEntry* pRepEntry;
  RpGeometry* pGeometry;
  RwSphere sBoundingSphere;        // model space
  RwSphere sWorldBoundingSphere;   // cached
  RpClump* pClump;
  RwLLLink sInClumpLink;
  RpAtomicCallBackRender pfnRenderCallBack;
  RpInterpolator sInterpolator;
  RwUInt16 uRenderFrame;
  RwUInt16 uPad;
  RwLinkList sLlWorldSectorsInAtomic;  // ties
  RxPipeline* pPipeline;               // NULL: the default atomic pipeline
  // Plugin extensions follow.
};

struct RpClump {
  RwObject sObject;  // parent: the root frame
  RwLinkList sAtomicList;
  RwLinkList sLightList;
  RwLinkList sCameraList;
  RwLLLink sInWorldLink;  // zero while in no world
  RpClumpCallBack pfnCallBack;
  RwUInt16 uRenderStamp;
  RwUInt16 uPad;
  // Plugin extensions follow.
};

// What a clump keeps in each of its lights and cameras.
struct RpClumpMemberExt {
  RpClump* pClump;
  RwLLLink sInClumpLink;
};

RpAtomic* RpAtomicCreate(void);
// Unties it through its extensions but does not take it out of its clump. TRUE.
RwBool RpAtomicDestroy(RpAtomic* pAtomic);
RpAtomic* RpAtomicClone(RpAtomic* pAtomic);
RpAtomic* RpAtomicSetFrame(RpAtomic* pAtomic, RwFrame* pFrame);
// The frame an atomic hangs on.
RwFrame* RpAtomicGetFrame(const RpAtomic* pAtomic);
// Flag rpATOMICSAMEBOUNDINGSPHERE keeps the atomic's sphere.
RpAtomic* RpAtomicSetGeometry(RpAtomic* pAtomic, RpGeometry* pGeometry, RwUInt32 uFlags);
RpGeometry* RpAtomicGetGeometry(const RpAtomic* pAtomic);
RpAtomic* RpAtomicDefaultRenderCallBack(RpAtomic* pAtomic);
const RwSphere* RpAtomicGetWorldBoundingSphere(RpAtomic* pAtomic);
RpAtomic* RpAtomicResyncInterpolatedSphere(RpAtomic* pAtomic);
// Instances the geometry once (without drawing); FALSE for more than one morph target.
RwBool RpAtomicInstance(RpAtomic* pAtomic);
inline RpClump* RpAtomicGetClump(const RpAtomic* pAtomic) { return pAtomic->pClump; }
inline RpAtomic* RpAtomicRender(RpAtomic* pAtomic) { return pAtomic->pfnRenderCallBack(pAtomic); }
inline RpAtomic* RpAtomicSetRenderCallBack(RpAtomic* pAtomic, RpAtomicCallBackRender pfnCallBack) {
  pAtomic->pfnRenderCallBack = pfnCallBack != nullptr ? pfnCallBack : RpAtomicDefaultRenderCallBack;
  return pAtomic;
}
inline RpAtomicCallBackRender RpAtomicGetRenderCallBack(const RpAtomic* pAtomic) { return pAtomic->pfnRenderCallBack; }
inline RpAtomic* RpAtomicSetPipeline(RpAtomic* pAtomic, RxPipeline* pPipeline) {
  pAtomic->pPipeline = pPipeline;
  return pAtomic;
}
inline RpAtomic* RpAtomicSetFlags(RpAtomic* pAtomic, RwUInt32 uFlags) {
  pAtomic->sObject.sObject.uFlags = static_cast<RwUInt8>(uFlags);
  return pAtomic;
}
inline RwUInt32 RpAtomicGetFlags(const RpAtomic* pAtomic) { return pAtomic->sObject.sObject.uFlags; }
inline const RwSphere* RpAtomicGetBoundingSphere(const RpAtomic* pAtomic) { return &pAtomic->sBoundingSphere; }
// Takes effect at the next module open.
RwBool RpAtomicSetFreeListParams(RwInt32 iEntriesPerBlock, RwInt32 iBlocksToPrealloc);

RpClump* RpClumpCreate(void);
// Destroys its atomics, lights, cameras and frames; does not take it out of its world. TRUE.
RwBool RpClumpDestroy(RpClump* pClump);
RpClump* RpClumpClone(RpClump* pClump);
// One atomic with an empty geometry of the radius, on a frame at the position.
RpClump* RpClumpCreateBoundingSphere(const RwV3d* pPosition, RwReal fRadius);
// The clump's frame.
RwFrame* RpClumpGetFrame(const RpClump* pClump);
inline RpClump* RpClumpSetFrame(RpClump* pClump, RwFrame* pFrame) {
  pClump->sObject.pParent = pFrame;
  return pClump;
}
RpClump* RpClumpAddAtomic(RpClump* pClump, RpAtomic* pAtomic);
RpClump* RpClumpRemoveAtomic(RpClump* pClump, RpAtomic* pAtomic);
RpClump* RpClumpAddLight(RpClump* pClump, RpLight* pLight);
RpClump* RpClumpRemoveLight(RpClump* pClump, RpLight* pLight);
RpClump* RpClumpAddCamera(RpClump* pClump, RwCamera* pCamera);
RpClump* RpClumpRemoveCamera(RpClump* pClump, RwCamera* pCamera);
// Each member from the front (the one added last first) until a callback returns NULL; a
// callback may remove or destroy the member it is given.
RpClump* RpClumpForAllAtomics(RpClump* pClump, RpAtomicCallBack pfnCallBack, void* pData);
RpClump* RpClumpForAllLights(RpClump* pClump, RpLightCallBack pfnCallBack, void* pData);
RpClump* RpClumpForAllCameras(RpClump* pClump, RwCameraCallBack pfnCallBack, void* pData);
RwInt32 RpClumpGetNumAtomics(RpClump* pClump);
RwInt32 RpClumpGetNumLights(RpClump* pClump);
RwInt32 RpClumpGetNumCameras(RpClump* pClump);
RpClump* RpLightGetClump(const RpLight* pLight);
RpClump* RwCameraGetClump(const RwCamera* pCamera);
// NULL installs the identity callback; the getter answers NULL for it.
RpClump* RpClumpSetCallBack(RpClump* pClump, RpClumpCallBack pfnCallBack);
RpClumpCallBack RpClumpGetCallBack(const RpClump* pClump);
// Renders every atomic with the render flag; the clump, or NULL when a render failed.
RpClump* RpClumpRender(RpClump* pClump);
// Takes effect at the next module open.
RwBool RpClumpSetFreeListParams(RwInt32 iEntriesPerBlock, RwInt32 iBlocksToPrealloc);

RwInt32 RpAtomicRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                               RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy);
RwInt32 RpAtomicRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                     RwPluginDataChunkWriteCallBack pfnWrite,
                                     RwPluginDataChunkGetSizeCallBack pfnGetSize);
RwInt32 RpAtomicSetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways);
RwInt32 RpAtomicSetStreamRightsCallBack(RwUInt32 uPluginID, RwPluginDataChunkRightsCallBack pfnRights);
RwInt32 RpAtomicGetPluginOffset(RwUInt32 uPluginID);
RwBool RpAtomicValidatePlugins(const RpAtomic* pAtomic);
RwInt32 RpClumpRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                              RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy);
RwInt32 RpClumpRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                    RwPluginDataChunkWriteCallBack pfnWrite,
                                    RwPluginDataChunkGetSizeCallBack pfnGetSize);
RwInt32 RpClumpSetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways);
RwInt32 RpClumpGetPluginOffset(RwUInt32 uPluginID);
RwBool RpClumpValidatePlugins(const RpClump* pClump);

// ---------------------------------------------------------------------------------------
// Worlds and world sectors: the static scene as a tree of plane sectors whose leaves, the
// atomic sectors, hold polygons, vertices and a mesh header. Atomics and local lights are
// tied to every atomic sector their bounds reach; a camera in a world keeps the list of
// sectors in its frustum.
// ---------------------------------------------------------------------------------------
enum { rpWORLD = 7 };  // object type
enum { rpWORLDSINGLEMALLOC = 0x01 };  // private flag: the world and its tree are one allocation
enum RpWorldRenderOrder {
  rpWORLDRENDERNARENDERORDER = 0,
  rpWORLDRENDERFRONT2BACK = 1,
  rpWORLDRENDERBACK2FRONT = 2,
};
// The sector walks keep their pending right children on a stack of this many entries, the
// first never used: a tree may hold at most rpWORLDMAXPLANEDEPTH plane sectors on any path
// from its root. Whatever builds or reads a tree refuses a deeper one.
enum { rpWORLDSECTORSTACKSIZE = 64, rpWORLDMAXPLANEDEPTH = rpWORLDSECTORSTACKSIZE - 1 };
enum { rpWORLDATOMICSECTOR = -1 };  // the type of an atomic sector

struct RpPolygon {
  RwUInt16 uMatIndex;  // relative to the sector's material window base
  RwUInt16 auVertIndex[3];
};
static_assert(sizeof(RpPolygon) == 8, "a polygon is 8 bytes");

// x, y, z scaled by 128, then a fourth byte.
struct RpVertexNormal {
  RwInt8 x;
  RwInt8 y;
  RwInt8 z;
  RwUInt8 pad;
};

// What every node of the tree starts with: the split axis as the byte offset of the
// component in a vector (0, 4, 8), or rpWORLDATOMICSECTOR.
struct RpSector {
  RwInt32 iType;
};

struct RpPlaneSector {
  RwInt32 iType;
  RwReal fValue;                  // the split
  RpSector* apChildren[2];        // left, right
  RwReal fLeftValue;              // below it: the left subtree
  RwReal fRightValue;             // above it: the right subtree
};

struct RpWorldSector {
  RwInt32 iType;  // rpWORLDATOMICSECTOR
  RpPolygon* pPolygons;
  RwV3d* pVertices;
  RpVertexNormal* pNormals;
  RwTexCoords* apTexCoords[rwMAXTEXTURECOORDS];
  RwRGBA* pPreLitLum;
  RwResEntry* pRepEntry;
  RwLinkList sCollAtomicsInWorldSector;    // ties of atomics with rpATOMICCOLLISIONTEST
  RwLinkList sNoCollAtomicsInWorldSector;  // ties of the other atomics
  RwLinkList sLightsInWorldSector;         // ties of local lights
  RwBBox sBoundingBox;                     // from the tree
  RwBBox sTightBoundingBox;                // of its own vertices
  RpMeshHeader* pMeshHeader;
  RxPipeline* pPipeline;
  RwUInt16 uMatListWindowBase;
  RwUInt16 uNumVertices;
  RwUInt16 uNumPolygons;
  RwUInt16 uPad;
  // Plugin extensions follow.
};

typedef RpWorldSector* (*RpWorldSectorCallBackRender)(RpWorldSector* pSector);
typedef RpWorldSector* (*RpWorldSectorCallBack)(RpWorldSector* pSector, void* pData);

struct RpWorld {
  RwObject sObject;  // private flags: rpWORLDSINGLEMALLOC
  RwUInt32 uFlags;   // RpGeometryFlag meanings
  RwInt32 iRenderOrder;
  RpMaterialList sMatList;
  RpSector* pRootSector;
  RwInt32 iNumTexCoordSets;
  RwInt32 iNumClumpsInWorld;
  RwLLLink* pCurrentClumpLink;  // where the off-screen clump walk goes on; the list head when none
  RwLinkList sClumpList;        // RpClump::sInWorldLink
  RwLinkList sLightList;        // local lights (RpLight::sInWorld)
  RwLinkList sDirectionalLightList;  // directional and ambient lights
  RwV3d sWorldOrigin;
  RwBBox sBoundingBox;
  RpWorldSectorCallBackRender pfnRenderCallBack;
  RxPipeline* pPipeline;  // NULL: the default sector pipeline
  // Plugin extensions follow.
};

// One tie of an atomic or a local light to an atomic sector, in two lists: the sector's and
// the object's.
struct RpTie {
  RwLLLink sLinkInSector;
  union {
    RpAtomic* pAtomic;
    RpLight* pLight;
  };
  RwLLLink sLinkInObject;
  RpWorldSector* pSector;
};

// Registers the world library's modules with the engine; call between RwEngineInit and
// RwEngineOpen. TRUE on success.
RwBool RpWorldPluginAttach(void);

// A world of one empty atomic sector spanning the box; NULL on failure.
RpWorld* RpWorldCreate(RwBBox* psBoundingBox);
// Its clumps, lights and cameras must have been removed. TRUE.
RwBool RpWorldDestroy(RpWorld* pWorld);
// Between a camera's begin-update and end-update: the sectors in the camera's frustum and the
// atomics tied to them, each atomic tested and drawn at most once. The world.
RpWorld* RpWorldRender(RpWorld* pWorld);
// NULL installs the default.
RpWorld* RpWorldSetSectorRenderCallBack(RpWorld* pWorld, RpWorldSectorCallBackRender pfnCallBack);
RpWorldSectorCallBackRender RpWorldGetSectorRenderCallBack(const RpWorld* pWorld);
RpWorldSector* RpWorldDefaultSectorRenderCallBack(RpWorldSector* pSector);
// Through the current world's sector render callback.
RpWorldSector* RpWorldSectorRender(RpWorldSector* pSector);
// Builds every sector's instance data without drawing; TRUE when it was built.
RwBool RpWorldInstance(RpWorld* pWorld);
inline RpWorld* RpWorldSetRenderOrder(RpWorld* pWorld, RwInt32 iOrder) {
  pWorld->iRenderOrder = iOrder;
  return pWorld;
}
inline RwInt32 RpWorldGetRenderOrder(const RpWorld* pWorld) { return pWorld->iRenderOrder; }
inline const RwBBox* RpWorldGetBBox(const RpWorld* pWorld) { return &pWorld->sBoundingBox; }
inline RwUInt32 RpWorldGetFlags(const RpWorld* pWorld) { return pWorld->uFlags; }
inline RpWorld* RpWorldSetPipeline(RpWorld* pWorld, RxPipeline* pPipeline) {
  pWorld->pPipeline = pPipeline;
  return pWorld;
}
inline RwInt32 RpWorldGetNumClumps(const RpWorld* pWorld) { return pWorld->iNumClumpsInWorld; }

// Walks: each stops at the first NULL from the callback and returns the world (sector).
RpWorld* RpWorldForAllWorldSectors(RpWorld* pWorld, RpWorldSectorCallBack pfnCallBack, void* pData);
RpWorld* RpWorldForAllClumps(RpWorld* pWorld, RpClumpCallBack pfnCallBack, void* pData);
RpWorld* RpWorldForAllMaterials(RpWorld* pWorld, RpMaterialCallBack pfnCallBack, void* pData);
// Directional and ambient lights first, then local lights.
RpWorld* RpWorldForAllLights(RpWorld* pWorld, RpLightCallBack pfnCallBack, void* pData);
RwBool RpWorldForAllGlobalLightsInCurrentWorld(RpLightCallBack pfnCallBack, void* pData);
RpWorldSector* RpWorldSectorForAllLocalLights(RpWorldSector* pSector, RpLightCallBack pfnCallBack, void* pData);
// NULL when the sector has no mesh header.
RpWorldSector* RpWorldSectorForAllMeshes(RpWorldSector* pSector, RpMeshCallBack pfnCallBack, void* pData);
inline RwInt32 RpWorldSectorGetNumVertices(const RpWorldSector* pSector) { return pSector->uNumVertices; }
inline RwInt32 RpWorldSectorGetNumPolygons(const RpWorldSector* pSector) { return pSector->uNumPolygons; }
inline const RwBBox* RpWorldSectorGetBBox(const RpWorldSector* pSector) { return &pSector->sBoundingBox; }
inline const RwBBox* RpWorldSectorGetTightBBox(const RpWorldSector* pSector) { return &pSector->sTightBoundingBox; }
// The world whose tree holds the sector, or NULL.
RpWorld* RpWorldFindSectorWorld(const RpWorldSector* pSector);

RwInt32 RpWorldRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                              RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy);
RwInt32 RpWorldRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                    RwPluginDataChunkWriteCallBack pfnWrite,
                                    RwPluginDataChunkGetSizeCallBack pfnGetSize);
RwInt32 RpWorldSetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways);
RwInt32 RpWorldSetStreamRightsCallBack(RwUInt32 uPluginID, RwPluginDataChunkRightsCallBack pfnRights);
RwInt32 RpWorldGetPluginOffset(RwUInt32 uPluginID);
RwBool RpWorldValidatePlugins(const RpWorld* pWorld);
RwInt32 RpWorldSectorRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                                    RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy);
RwInt32 RpWorldSectorRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                          RwPluginDataChunkWriteCallBack pfnWrite,
                                          RwPluginDataChunkGetSizeCallBack pfnGetSize);
RwInt32 RpWorldSectorSetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways);
RwInt32 RpWorldSectorSetStreamRightsCallBack(RwUInt32 uPluginID, RwPluginDataChunkRightsCallBack pfnRights);
RwInt32 RpWorldSectorGetPluginOffset(RwUInt32 uPluginID);
RwBool RpWorldSectorValidatePlugins(const RpWorldSector* pSector);

// ---------------------------------------------------------------------------------------
// Objects in worlds
// ---------------------------------------------------------------------------------------
// NULL (error 3) for a clump already in a world.
RpWorld* RpWorldAddClump(RpWorld* pWorld, RpClump* pClump);
// NULL (error 4) for a clump in no world.
RpWorld* RpWorldRemoveClump(RpWorld* pWorld, RpClump* pClump);
RpWorld* RpWorldAddLight(RpWorld* pWorld, RpLight* pLight);
RpWorld* RpWorldRemoveLight(RpWorld* pWorld, RpLight* pLight);
// The frustum sectors are worked out at the camera's next synchronisation.
RpWorld* RpWorldAddCamera(RpWorld* pWorld, RwCamera* pCamera);
// The world, or NULL when the camera is in no world.
RpWorld* RpWorldRemoveCamera(RpWorld* pWorld, RwCamera* pCamera);
RpWorld* RpClumpGetWorld(const RpClump* pClump);
RpWorld* RpAtomicGetWorld(const RpAtomic* pAtomic);
RpWorld* RpLightGetWorld(const RpLight* pLight);
RpWorld* RwCameraGetWorld(const RwCamera* pCamera);

RpAtomic* RpAtomicForAllWorldSectors(RpAtomic* pAtomic, RpWorldSectorCallBack pfnCallBack, void* pData);
// A directional or ambient light reaches every sector of its world.
RpLight* RpLightForAllWorldSectors(RpLight* pLight, RpWorldSectorCallBack pfnCallBack, void* pData);
// In render order (back to front for rpWORLDRENDERBACK2FRONT).
RwCamera* RwCameraForAllSectorsInFrustum(RwCamera* pCamera, RpWorldSectorCallBack pfnCallBack, void* pData);
// These walks let the callback remove the tie it is given.
RpWorldSector* RpWorldSectorForAllAtomics(RpWorldSector* pSector, RpAtomicCallBack pfnCallBack, void* pData);
RpWorldSector* RpWorldSectorForAllCollisionAtomics(RpWorldSector* pSector, RpAtomicCallBack pfnCallBack,
                                                    void* pData);
// The sector's local lights, then every global light of its world.
RpWorldSector* RpWorldSectorForAllLights(RpWorldSector* pSector, RpLightCallBack pfnCallBack, void* pData);
// Each clump with an atomic in the frustum once, through the clump's own callback.
RwCamera* RwCameraForAllClumpsInFrustum(RwCamera* pCamera, void* pData);
// At most iNumClumps clumps that the last in-frustum walk did not visit, going on where the
// previous call stopped.
RwCamera* RwCameraForAllClumpsNotInFrustum(RwCamera* pCamera, RwInt32 iNumClumps, void* pData);
// Take effect at the next module open.
RwBool RpTieSetFreeListParams(RwInt32 iEntriesPerBlock, RwInt32 iBlocksToPrealloc);
RwBool RpLightTieSetFreeListParams(RwInt32 iEntriesPerBlock, RwInt32 iBlocksToPrealloc);

// ---------------------------------------------------------------------------------------
// Default pipelines
// ---------------------------------------------------------------------------------------
// The pipeline atomics without their own draw through (NULL before the world opens).
RxPipeline* RpAtomicGetDefaultPipeline(void);
// The pipeline sectors draw through when neither they nor their world have one.
RxPipeline* RpWorldSectorGetDefaultPipeline(void);
RxPipeline* RpMaterialGetDefaultPipeline(void);
// Each makes the pipeline the default of its kind (NULL: the world library's own) and
// returns the one now in force.
RxPipeline* RpAtomicSetDefaultPipeline(RxPipeline* pPipeline);
RxPipeline* RpWorldSectorSetDefaultPipeline(RxPipeline* pPipeline);
RxPipeline* RpMaterialSetDefaultPipeline(RxPipeline* pPipeline);
// The pipelines' parts of the world library's attach, open and close (the display
// driver's world pipelines).
RwBool RpWorldPipeAttach(void);
RwBool RpWorldPipelinesOpen(void);
RwBool RpWorldPipelinesClose(void);

// Whether each material's triangles use a run of vertices no other material shares (always
// for native geometry); the geometry, or NULL without memory.
RpGeometry* RpGeometryIsSortedByMaterial(RpGeometry* pGeometry, RwBool* pbSorted);
// Told the old geometry, the new one, the new-to-old vertex table and the new count, so
// that plugins can rebuild per-vertex data of their own.
typedef void (*RpGeometrySortByMaterialCallBack)(RpGeometry* pOld, RpGeometry* pNew, RwUInt16* puOldOf,
                                                 RwUInt16 uNumVertices);
// A new geometry whose vertices are grouped by material (a vertex shared by materials is
// duplicated); NULL on failure, the old geometry untouched.
RpGeometry* RpGeometrySortVerticesByMaterial(RpGeometry* pGeometry, RpGeometrySortByMaterialCallBack pfnRemap);

// ---------------------------------------------------------------------------------------
// Geometry, atomic and clump chunks. Every reader expects the stream just inside the
// chunk's header (the callers find the chunk first) and releases all it made on failure.
// ---------------------------------------------------------------------------------------
struct RpGeometryChunkInfo {
  RwUInt32 uFormat;
  RwInt32 iNumTriangles;
  RwInt32 iNumVertices;
  RwInt32 iNumMorphTargets;
};

RpGeometry* RpGeometryStreamRead(RwStream* pStream);
const RpGeometry* RpGeometryStreamWrite(const RpGeometry* pGeometry, RwStream* pStream);
RwUInt32 RpGeometryStreamGetSize(const RpGeometry* pGeometry);
// Reads only the struct's counts; *piBytesRead gets its payload plus the 12-byte header.
RwStream* RpGeometryChunkInfoRead(RwStream* pStream, RpGeometryChunkInfo* pInfo, RwInt32* piBytesRead);

struct RpClumpChunkInfo {
  RwInt32 iNumAtomics;
  RwInt32 iNumLights;
  RwInt32 iNumCameras;
};
static_assert(sizeof(RpClumpChunkInfo) == 12, "clump struct is a file format");

RpClump* RpClumpStreamRead(RwStream* pStream);
RpClump* RpClumpStreamWrite(RpClump* pClump, RwStream* pStream);
RwUInt32 RpClumpStreamGetSize(RpClump* pClump);
// Reads only the struct; *piBytesRead gets its payload plus the 12-byte header.
RwStream* RpClumpChunkInfoRead(RwStream* pStream, RpClumpChunkInfo* pInfo, RwInt32* piBytesRead);
// The stand-alone atomic chunk with its own geometry: the atomic read has no frame and is in
// no clump.
RpAtomic* RpAtomicStreamRead(RwStream* pStream);
RpAtomic* RpAtomicStreamWrite(RpAtomic* pAtomic, RwStream* pStream);
RwUInt32 RpAtomicStreamGetSize(RpAtomic* pAtomic);

// ---------------------------------------------------------------------------------------
// World chunks. The reader expects the stream just inside the world chunk's header; a read
// world is one allocation holding its whole tree.
// ---------------------------------------------------------------------------------------
struct RpWorldChunkInfo {
  RwInt32 iRootIsWorldSector;
  RwV3d sInvWorldOrigin;
  RwInt32 iNumPolygons;
  RwInt32 iNumVertices;
  RwInt32 iNumPlaneSectors;
  RwInt32 iNumWorldSectors;
  RwInt32 iReserved;
  RwUInt32 uFormat;  // flags, texture-coordinate sets in bits 16 to 23, separate plane values
  RwBBox sBoundingBox;
};

struct RpPlaneSectorChunkInfo {
  RwInt32 iType;
  RwReal fValue;
  RwInt32 iLeftIsWorldSector;
  RwInt32 iRightIsWorldSector;
  RwReal fLeftValue;
  RwReal fRightValue;
};

struct RpWorldSectorChunkInfo {
  RwInt32 iMatListWindowBase;
  RwInt32 iNumPolygons;
  RwInt32 iNumVertices;
  RwV3d sInf;  // tight box
  RwV3d sSup;
  RwInt32 iUnused1;
  RwInt32 iUnused2;
};

RpWorld* RpWorldStreamRead(RwStream* pStream);
const RpWorld* RpWorldStreamWrite(const RpWorld* pWorld, RwStream* pStream);
RwUInt32 RpWorldStreamGetSize(const RpWorld* pWorld);
// Read only the struct; *piBytesRead gets its payload plus the 12-byte header.
RwStream* RpWorldChunkInfoRead(RwStream* pStream, RpWorldChunkInfo* pInfo, RwInt32* piBytesRead);
RwStream* RpPlaneSectorChunkInfoRead(RwStream* pStream, RpPlaneSectorChunkInfo* pInfo, RwInt32* piBytesRead);
RwStream* RpWorldSectorChunkInfoRead(RwStream* pStream, RpWorldSectorChunkInfo* pInfo, RwInt32* piBytesRead);
