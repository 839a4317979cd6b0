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

// The geometry module keeps nothing in its block; it reserves a word, as the others' sizes
// assume (the registry keeps the blocks after it aligned).
constexpr RwInt32 rpGEOMETRYMODULEBLOCKSIZE = 4;
void* RpGeometryModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RpGeometryModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
// The texture-coordinate sets a creation format asks for: bits 16 to 23, else what the two
// textured flags say.
RwInt32 RpGeometryTexCoordSetsOfFormat(RwUInt32 uFormat);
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
// Reads a right-to-render payload: the owner's id, and its data when 8 bytes came (else 0).
RwStream* RpRightToRenderDataRead(RwStream* pStream, RwInt32 iLength, RwUInt32* puId, RwUInt32* puData,
                                  const char* pszFunction);
RwInt32 RpLightModuleBlockSize(void);
void* RpLightModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RpLightModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);

// The core's record of a failed allocation of uBytes.
inline void RpWorldRaiseNoMemory(size_t uBytes) { RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uBytes)); }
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

// Worlds and sectors: what the world reader and the ties share with the world module.
void* RpWorldModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RpWorldModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
RwInt32 RpWorldModuleBlockSize(void);
void* RpWorldSectorModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RpWorldSectorModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RpWorldStreamModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
void* RpWorldStreamModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize);
// Bytes of a world or sector record with every registered extension.
RwInt32 RpWorldRegistrySize(void);
RwInt32 RpWorldSectorRegistrySize(void);
const RwPluginRegistry* RpWorldRegistry(void);
const RwPluginRegistry* RpWorldSectorRegistry(void);
// Gives up a sector's mesh header, instance data, ties and extension data (not its memory).
void RpWorldSectorRelease(RpWorldSector* pSector);
void RpWorldDeInitExtensions(RpWorld* pWorld);
// Run the extension constructors; NULL when one failed.
RpWorld* RpWorldInitExtensions(RpWorld* pWorld);
RpWorldSector* RpWorldSectorInitExtensions(RpWorldSector* pSector);
// An empty atomic sector of a created world (its own allocation, extensions constructed)
// whose boxes are the box; NULL on failure. RpWorldDestroy frees it with its world.
RpWorldSector* RpWorldSectorCreateEmpty(const RwBBox* pBox);
// Enters a world in the engine's list of worlds with the byte size of its allocation.
RwBool RpWorldListAdd(RpWorld* pWorld, RwUInt32 uAllocationSize);
void RpWorldListRemove(RpWorld* pWorld);
// Gives every atomic sector without a mesh header one from its polygons; FALSE on failure.
RwBool RpWorldBuildSectorMeshes(RpWorld* pWorld);
// Sets every atomic sector's box from the world's box and the split values above it.
void RpWorldSetSectorBoxes(RpWorld* pWorld);

// A walk's stack of right children still to visit (entry 0 is never used).
struct RpSectorStack {
  RpSector* apSectors[rpWORLDSECTORSTACKSIZE];
  RwInt32 iTop;
};
inline void RpSectorStackInit(RpSectorStack* pStack) { pStack->iTop = 0; }
// FALSE, with a log line naming the walk, when the stack is full: the walk must stop.
RwBool RpSectorStackPush(RpSectorStack* pStack, RpSector* pSector, const char* pszWalk);
// The next sector to visit, or NULL when the walk is over.
inline RpSector* RpSectorStackPop(RpSectorStack* pStack) {
  return pStack->iTop > 0 ? pStack->apSectors[pStack->iTop--] : nullptr;
}
inline RwReal RpV3dComponent(const RwV3d* pV, RwInt32 iAxisOffset) {
  return *reinterpret_cast<const RwReal*>(reinterpret_cast<const RwUInt8*>(pV) + iAxisOffset);
}
inline RwReal* RpV3dComponentPtr(RwV3d* pV, RwInt32 iAxisOffset) {
  return reinterpret_cast<RwReal*>(reinterpret_cast<RwUInt8*>(pV) + iAxisOffset);
}

// The world-object module: ties, and the world's extensions on cameras, atomics, clumps and
// lights, registered by RpWorldPluginAttach after the modules.
RwBool RpWorldObjectPluginAttach(void);
// Gives every tie of the sector back.
void RpWorldSectorRemoveTies(RpWorldSector* pSector);

// Stream extensions whose data other modules own.
RwStream* RpNativeDataStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset,
                                 RwInt32 iSize);
RwStream* RpNativeDataStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset,
                                  RwInt32 iSize);
RwInt32 RpNativeDataStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize);
RwStream* RpWorldSectorNativeDataStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset,
                                            RwInt32 iSize);
RwStream* RpWorldSectorNativeDataStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject,
                                             RwInt32 iOffset, RwInt32 iSize);
RwInt32 RpWorldSectorNativeDataStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize);
RwStream* RpAtomicRightToRenderStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset,
                                          RwInt32 iSize);
RwStream* RpAtomicRightToRenderStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset,
                                           RwInt32 iSize);
RwInt32 RpAtomicRightToRenderStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize);
RwStream* RpWorldRightToRenderStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset,
                                         RwInt32 iSize);
RwStream* RpWorldRightToRenderStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset,
                                          RwInt32 iSize);
RwInt32 RpWorldRightToRenderStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize);
RwStream* RpWorldSectorRightToRenderStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset,
                                               RwInt32 iSize);
RwStream* RpWorldSectorRightToRenderStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject,
                                                RwInt32 iOffset, RwInt32 iSize);
RwInt32 RpWorldSectorRightToRenderStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize);
