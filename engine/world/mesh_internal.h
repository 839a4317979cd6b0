// What the world library's files share: the module steps the attach registers, and the
// mesh module's instance block the strippers use.
#pragma once

#include "engine/world/world.h"

struct MeshModuleBlock {
  RwUInt8 auFlagsToPrimType[32];  // by the header flags' low bits
  RwUInt8 auPrimTypeToFlags[6];   // by primitive type - 1
  RwUInt16 uSerialNumber;
  RwFreeList* pStripNodeFreeList;  // only while a stripper runs
};
constexpr RwInt32 rpMESHMODULEBLOCKSIZE = 48;
static_assert(sizeof(MeshModuleBlock) <= rpMESHMODULEBLOCKSIZE, "mesh block outgrew its registration");

MeshModuleBlock* RpMeshModuleBlock(void);
void* RpMeshModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RpMeshModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RpMaterialModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RpMaterialModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
RwInt32 RpMaterialModuleBlockSize(void);

// Pointers to the build triangles in material order (free with RwFree); NULL when the array
// cannot be made.
RpBuildMeshTriangle** RpBuildMeshSortedTriangles(RpBuildMesh* pBuildMesh);
// The number of runs of one material in the sorted order.
RwUInt32 RpBuildMeshCountGroups(RpBuildMeshTriangle* const* ppSorted, RwUInt32 uCount);

// The geometry module keeps nothing in its block; it reserves 8 bytes rather than a word so
// that the blocks after it (which hold pointers) stay 8-byte aligned.
constexpr RwInt32 rpGEOMETRYMODULEBLOCKSIZE = 8;
void* RpGeometryModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RpGeometryModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
// The clump module's block holds the atomic and clump free lists.
RwInt32 RpClumpModuleBlockSize(void);
void* RpClumpModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RpClumpModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
// Registers the clump's record in every light and camera.
RwBool RpClumpMemberPluginAttach(void);
// The registries the chunk readers and writers walk for extension data.
const RwPluginRegistry* RpGeometryRegistry(void);
const RwPluginRegistry* RpAtomicRegistry(void);
const RwPluginRegistry* RpClumpRegistry(void);
// The stream-only extensions of geometry (bin-mesh data) and of atomics (right to render).
RwBool RpGeometryBinMeshPluginAttach(void);
RwBool RpAtomicRightsPluginAttach(void);
RwStream* RpAtomicRightToRenderStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset,
                                          RwInt32 iSize);
RwStream* RpAtomicRightToRenderStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset,
                                           RwInt32 iSize);
RwInt32 RpAtomicRightToRenderStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize);
RwInt32 RpLightModuleBlockSize(void);
void* RpLightModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RpLightModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);

// The world library's error record: {world plugin id, code}.
inline void RpWorldRaiseError(RwInt32 iCode) { RwErrorRaise(rwID_WORLDPLUGIN, iCode); }
// Finds a chunk of the type and checks its version; FALSE with a log line naming the
// function otherwise.
RwBool RpWorldFindVersionedChunk(RwStream* pStream, RwUInt32 uType, RwUInt32* puLength, const char* pszFunction,
                                 const char* pszWhat);
// Finds the struct chunk and reads at most uBytes of it into the zeroed buffer, skipping any
// excess; *puLength gets the struct's payload size. FALSE with a log line otherwise.
RwBool RpWorldReadStructChunk(RwStream* pStream, void* pStruct, RwUInt32 uBytes, RwUInt32* puLength,
                              const char* pszFunction);
