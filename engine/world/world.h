// world.h: the engine's world library: clumps, atomics, geometry, materials, lights, worlds
// and world sectors. Built so far: materials and material lists, mesh headers and the
// strippers that build them; the rest exists only as placeholders (world_pending.cpp).
#pragma once

#include "engine/src/plcore/plcore.h"
#include "engine/src/pipe/p2/p2.h"
#include "engine/src/rwcore.h"

// Plugin ids of the world library's engine modules.
enum RpWorldModuleID {
  rwID_MATERIALMODULE = 0x501,
  rwID_MESHMODULE = 0x502,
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
// Worlds
// ---------------------------------------------------------------------------------------

struct RwBBox;
struct RpWorld;

// Registers the world library's modules with the engine; call between RwEngineInit and
// RwEngineOpen. TRUE on success.
RwBool RpWorldPluginAttach(void);
// A world without sectors' content spanning the box; NULL on failure.
RpWorld* RpWorldCreate(RwBBox* psBoundingBox);

struct RwCamera;
struct RpGeometry;
struct RpMaterial;

// Ties a camera to the world, so that it renders the world's sectors; the world, or NULL
// when either is NULL.
RpWorld* RpWorldAddCamera(RpWorld* pWorld, RwCamera* pCamera);
// Unties a camera from the world; the world, or NULL when either is NULL.
RpWorld* RpWorldRemoveCamera(RpWorld* pWorld, RwCamera* pCamera);
// The number of materials of a geometry, and one of them by index (NULL outside the list).
RwInt32 RpGeometryGetNumMaterials(const RpGeometry* pGeometry);
RpMaterial* RpGeometryGetMaterial(const RpGeometry* pGeometry, RwInt32 iIndex);

struct RpAtomic;
struct RpClump;
struct RwFrame;
typedef RpAtomic* (*RpAtomicCallBack)(RpAtomic* pAtomic, void* pData);
// Calls back for each atomic of the clump in order, until a callback returns NULL.
RpClump* RpClumpForAllAtomics(RpClump* pClump, RpAtomicCallBack pfnCallBack, void* pData);
// The frame an atomic hangs on.
RwFrame* RpAtomicGetFrame(const RpAtomic* pAtomic);

// Clumps and geometry as the match scene's models are drawn and measured. Not built yet:
// no clump exists, so these are only ever handed NULL (world_pending.cpp).
struct RpMorphTarget;
// The clump's frame.
RwFrame* RpClumpGetFrame(const RpClump* pClump);
// Renders every visible atomic of the clump; the clump, or NULL when a render failed.
RpClump* RpClumpRender(RpClump* pClump);
// An atomic's geometry; a geometry's vertex count and morph target i (NULL outside);
// a morph target's vertex positions.
RpGeometry* RpAtomicGetGeometry(const RpAtomic* pAtomic);
RwInt32 RpGeometryGetNumVertices(const RpGeometry* pGeometry);
RpMorphTarget* RpGeometryGetMorphTarget(const RpGeometry* pGeometry, RwInt32 iIndex);
RwV3d* RpMorphTargetGetVertices(const RpMorphTarget* pMorphTarget);
