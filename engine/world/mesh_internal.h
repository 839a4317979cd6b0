// What the mesh module shares with the strippers: its instance block.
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
