// Worlds and world sectors: the engine's list of worlds, creation and destruction, the sector
// walks, rendering through the camera's frustum sectors, the iterators, the extension
// registries of worlds and sectors, and the world library's attach step.

#include <cstring>

#include "engine/os/os.h"
#include "engine/src/pipe/p2/p2.h"
#include "engine/world/mesh_internal.h"

namespace {

// One world the engine knows: its record and the size of its allocation (a read world
// holds its whole tree inside it).
struct WorldListEntry {
  RpWorld* pWorld;
  // Read for worlds held in one allocation, where a sector belongs to the world if its address
  // lies within this many bytes of the world's start.
  RwUInt32 uSize;
  RwLLLink sLink;
};

// The module's state inside the engine's memory, found through s_iWorldModuleOffset. The free list
// supplies the entries that are chained in the world list.
struct WorldModuleBlock {
  RwFreeList* pEntryFreeList;
  RwLinkList sWorldList;
};

// Both registries start at the size of the bare struct. Creation allocates iSizeOfStruct bytes,
// not sizeof, so that registered extensions have room in the same block.
RwPluginRegistry s_sWorldRegistry = RW_PLUGINREGISTRY_INIT(sizeof(RpWorld));
RwPluginRegistry s_sSectorRegistry = RW_PLUGINREGISTRY_INIT(sizeof(RpWorldSector));
// Stays -1 until the world module opens; WorldBlock has no valid block to give before that.
RwInt32 s_iWorldModuleOffset = -1;
// RpWorldCreate and RpWorldFindSectorWorld refuse to work while this is not positive.
RwInt32 s_iWorldModuleOpenCount = 0;
RwInt32 s_iSectorModuleOpenCount = 0;
RwInt32 s_iStreamModuleOpenCount = 0;

constexpr RwInt32 kWorldEntriesPerBlock = 8;
constexpr RwInt32 kWorldEntryBlocksToPrealloc = 1;

WorldModuleBlock* WorldBlock() { return static_cast<WorldModuleBlock*>(RwEngineGetModuleBlock(s_iWorldModuleOffset)); }

// Calls fn on every atomic sector, left subtree first; stops when fn answers false.
template <typename Fn>
void ForAllAtomicSectors(RpSector* pRoot, const char* pszWalk, Fn fnEach) {
  // Only right children wait on the stack while the walk goes down the left side, so the stack's
  // depth follows the planes on one path and not the number of sectors. A negative type marks an
  // atomic sector.
  RpSectorStack sStack;
  RpSectorStackInit(&sStack);
  RpSector* pSector = pRoot;
  while (pSector != nullptr) {
    if (pSector->iType < 0) {
      if (!fnEach(reinterpret_cast<RpWorldSector*>(pSector))) {
        return;
      }
      pSector = RpSectorStackPop(&sStack);
    } else {
      auto* pPlane = reinterpret_cast<RpPlaneSector*>(pSector);
      // A path too deep for the stack ends the whole walk, not just this branch, and the caller
      // gets no result that tells it so.
      if (!RpSectorStackPush(&sStack, pPlane->apChildren[1], pszWalk)) {
        return;
      }
      pSector = pPlane->apChildren[0];
    }
  }
}

// Searches the list from its start, and answers null for a world that is not listed.
WorldListEntry* FindEntry(const RpWorld* pWorld) {
  RwLinkList* pList = &WorldBlock()->sWorldList;
  RwLLLink* pEnd = RwLinkListGetTerminator(pList);
  for (RwLLLink* pLink = RwLinkListGetFirstLLLink(pList); pLink != pEnd; pLink = pLink->pNext) {
    WorldListEntry* pEntry = RwLLLinkGetData(pLink, WorldListEntry, sLink);
    if (pEntry->pWorld == pWorld) {
      return pEntry;
    }
  }
  return nullptr;
}

// What every destroyed atomic sector gives up, whatever holds its memory.
void ReleaseSector(RpWorldSector* pSector) {
  // The header and the resource entry are cleared as they go, because the extension destructors at
  // the end still receive the sector.
  if (pSector->pMeshHeader != nullptr) {
    RpMeshHeaderDestroy(pSector->pMeshHeader);
    pSector->pMeshHeader = nullptr;
  }
  if (pSector->pRepEntry != nullptr) {
    RwResourcesFreeResEntry(pSector->pRepEntry);
    pSector->pRepEntry = nullptr;
  }
  // The ties go while the sector's lists are still intact, since the caller may free the sector's
  // memory right after this.
  RpWorldSectorRemoveTies(pSector);
  RwPluginRegistryDeInitObject(&s_sSectorRegistry, pSector);
}

// Meant for created worlds, whose arrays are separate allocations. In a world held in one
// allocation they are part of the world's block and must not be freed one by one.
void FreeSectorArrays(RpWorldSector* pSector) {
  void* apArrays[] = {pSector->pPolygons, pSector->pVertices, pSector->pNormals, pSector->pPreLitLum};
  for (void* p : apArrays) {
    if (p != nullptr) {
      RwFree(p);
    }
  }
  for (RwTexCoords* p : pSector->apTexCoords) {
    if (p != nullptr) {
      RwFree(p);
    }
  }
}

// Frees a created world's tree, sectors left to right, without a stack: a plane sector whose
// left child is a plane is rotated until its left child is an atomic sector, which goes,
// then the plane goes and its right child takes its place. A tree of any depth is freed.
void DestroyCreatedTree(RpSector* pRoot) {
  RpSector* pSector = pRoot;
  while (pSector != nullptr) {
    // An atomic sector reached here is the last one on the right, as every plane above it is
    // already freed, so the walk is over.
    if (pSector->iType < 0) {
      auto* pAtomicSector = reinterpret_cast<RpWorldSector*>(pSector);
      ReleaseSector(pAtomicSector);
      FreeSectorArrays(pAtomicSector);
      RwFree(pAtomicSector);
      return;
    }
    auto* pPlane = reinterpret_cast<RpPlaneSector*>(pSector);
    RpSector* pLeft = pPlane->apChildren[0];
    // Rotates the left plane above this one: P(Q(a,b),c) becomes Q(a,P(b,c)). The left to right
    // order a, b, c is kept, and the left side gets one plane shorter each time.
    if (pLeft->iType >= 0) {
      auto* pLeftPlane = reinterpret_cast<RpPlaneSector*>(pLeft);
      pPlane->apChildren[0] = pLeftPlane->apChildren[1];
      pLeftPlane->apChildren[1] = pSector;
      pSector = pLeft;
      continue;
    }
    // The left child is certainly atomic here, so this call returns at once and the recursion
    // never goes deeper than one level.
    DestroyCreatedTree(pLeft);
    // The right child must be read before its plane is freed.
    pSector = pPlane->apChildren[1];
    RwFree(pPlane);
  }
}

// An atomic sector without content whose boxes are the box; its extensions are not made.
RpWorldSector* AllocateEmptySector(const RwBBox* pBox, RwUInt32 uReportedSize) {
  // The block has room for the extensions, but only the plain struct is cleared below; the
  // extension bytes stay undefined until RpWorldSectorInitExtensions runs.
  auto* pSector = static_cast<RpWorldSector*>(RwMalloc(static_cast<size_t>(s_sSectorRegistry.iSizeOfStruct)));
  if (pSector == nullptr) {
    // uReportedSize appears only in the error report and has no effect on the allocation.
    RpWorldRaiseNoMemory(uReportedSize);
    return nullptr;
  }
  std::memset(pSector, 0, sizeof(RpWorldSector));
  pSector->iType = rpWORLDATOMICSECTOR;
  // A cleared list head is not an empty list: the walks compare links with the list's terminator,
  // so each list needs its own initialization.
  RwLinkListInitialize(&pSector->sCollAtomicsInWorldSector);
  RwLinkListInitialize(&pSector->sNoCollAtomicsInWorldSector);
  RwLinkListInitialize(&pSector->sLightsInWorldSector);
  pSector->sBoundingBox = *pBox;
  pSector->sTightBoundingBox = *pBox;
  return pSector;
}

// Answers by walking the tree, which is needed for created worlds because their sectors are
// separate allocations and an address tells nothing.
RwBool SectorInTree(RpSector* pRoot, const RpWorldSector* pWanted) {
  RwBool bFound = FALSE;
  ForAllAtomicSectors(pRoot, "RpWorldFindSectorWorld", [&](RpWorldSector* pSector) {
    // Plain assignment is enough because the walk stops at the first match, so a later sector
    // cannot overwrite a TRUE.
    bFound = pSector == pWanted;
    return !bFound;
  });
  return bFound;
}

// An atomic whose stamp equals the current frame was already handled through another sector or
// list.
RwBool AtomicRenderable(RpAtomic* pAtomic, RwUInt16 uFrame) {
  return (RpAtomicGetFlags(pAtomic) & rpATOMICRENDER) != 0 && pAtomic->uRenderFrame != uFrame;
}

// Draws the atomics of one tie list that this camera update has not tested yet.
void RenderTiedAtomics(RwLinkList* pTies, const RwCamera* pCamera, RwUInt16 uFrame) {
  RwLLLink* pEnd = RwLinkListGetTerminator(pTies);
  for (RwLLLink* pLink = RwLinkListGetFirstLLLink(pTies); pLink != pEnd;) {
    // The next link is taken before the render callback runs, so the callback may remove this
    // atomic's tie from the list.
    RwLLLink* pNextLink = pLink->pNext;
    RpAtomic* pAtomic = RwLLLinkGetData(pLink, RpTie, sLinkInSector)->pAtomic;
    if (pAtomic != nullptr && AtomicRenderable(pAtomic, uFrame)) {
      const RwSphere* pSphere = RpAtomicGetWorldBoundingSphere(pAtomic);
      if (RwCameraFrustumTestSphere(pCamera, pSphere) != 0) {
        pAtomic->pfnRenderCallBack(pAtomic);
      }
      // The stamp is set even if the sphere was outside the frustum. An atomic tied to three
      // visible sectors is therefore tested once, at the first, and skipped at the other two.
      pAtomic->uRenderFrame = uFrame;
    }
    pLink = pNextLink;
  }
}

template <typename T, typename Fn>
RwBool ForAllInList(RwLinkList* pList, RwInt32 iLinkOffset, Fn fnEach) {
  // The object is found by stepping back iLinkOffset bytes from its link, so the offset must
  // belong to the link that this list chains. The next link is read first so that fnEach may
  // unlink its object. An empty list gives TRUE, an early stop FALSE.
  RwLLLink* pEnd = RwLinkListGetTerminator(pList);
  for (RwLLLink* pLink = RwLinkListGetFirstLLLink(pList); pLink != pEnd;) {
    RwLLLink* pNextLink = pLink->pNext;
    if (!fnEach(reinterpret_cast<T*>(reinterpret_cast<RwUInt8*>(pLink) - iLinkOffset))) {
      return FALSE;
    }
    pLink = pNextLink;
  }
  return TRUE;
}

RwBool ForAllWorldLights(RpWorld* pWorld, RpLightCallBack pfnCallBack, void* pData, RwBool bLocalToo) {
  // Directional and local lights are chained through the same link member, so one offset serves
  // both lists.
  constexpr RwInt32 kOffset = offsetof(RpLight, sInWorld);
  auto fnEach = [=](RpLight* pLight) { return pfnCallBack(pLight, pData) != nullptr; };
  // A callback that stops among the directional lights also keeps the local ones from being
  // visited.
  if (!ForAllInList<RpLight>(&pWorld->sDirectionalLightList, kOffset, fnEach)) {
    return FALSE;
  }
  return !bLocalToo || ForAllInList<RpLight>(&pWorld->sLightList, kOffset, fnEach);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Modules

void* RpWorldModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  // Stored first because WorldBlock finds the module's state through it.
  s_iWorldModuleOffset = iOffset;
  if (!RpWorldPipelinesOpen()) {
    return nullptr;
  }
  auto* pBlock = static_cast<WorldModuleBlock*>(RwEngineGetModuleBlock(iOffset));
  pBlock->pEntryFreeList = RwFreeListCreateAndPreallocateSpace(sizeof(WorldListEntry), kWorldEntriesPerBlock, 4,
                                                               kWorldEntryBlocksToPrealloc, nullptr);
  // The pipelines are already open at this point and must be closed again, so that a failed open
  // leaves nothing of this module open.
  if (pBlock->pEntryFreeList == nullptr) {
    RpWorldPipelinesClose();
    return nullptr;
  }
  RwLinkListInitialize(&pBlock->sWorldList);
  // Counted only when the pipelines, free list and world list are ready, as this count is what
  // lets worlds be created.
  ++s_iWorldModuleOpenCount;
  return pInstance;
}

// Worlds still in the list are not destroyed here, only their entries go. The list is reset
// because its links pointed into the free list's memory.
void* RpWorldModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  auto* pBlock = static_cast<WorldModuleBlock*>(RwEngineGetModuleBlock(iOffset));
  if (pBlock->pEntryFreeList != nullptr) {
    RwFreeListDestroy(pBlock->pEntryFreeList);
    pBlock->pEntryFreeList = nullptr;
  }
  RwLinkListInitialize(&pBlock->sWorldList);
  RpWorldPipelinesClose();
  --s_iWorldModuleOpenCount;
  return pInstance;
}

RwInt32 RpWorldModuleBlockSize(void) { return sizeof(WorldModuleBlock); }

void* RpWorldSectorModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  ++s_iSectorModuleOpenCount;
  return pInstance;
}

void* RpWorldSectorModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  --s_iSectorModuleOpenCount;
  return pInstance;
}

void* RpWorldStreamModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  ++s_iStreamModuleOpenCount;
  return pInstance;
}

void* RpWorldStreamModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  --s_iStreamModuleOpenCount;
  return pInstance;
}

// The chain stops at the first step that fails, a negative offset counting as failure, and gives
// FALSE without taking earlier registrations back. The sector and stream modules ask for size 0
// because they keep no state in the engine's block.
RwBool RpWorldPluginAttach(void) {
  // The modules open in the order they are registered.
  return RwEngineRegisterPlugin(RpMaterialModuleBlockSize(), rwID_MATERIALMODULE, RpMaterialModuleOpen,
                                RpMaterialModuleClose) >= 0 &&
         RwEngineRegisterPlugin(rpMESHMODULEBLOCKSIZE, rwID_MESHMODULE, RpMeshModuleOpen, RpMeshModuleClose) >= 0 &&
         RwEngineRegisterPlugin(rpGEOMETRYMODULEBLOCKSIZE, rwID_GEOMETRYMODULE, RpGeometryModuleOpen,
                                RpGeometryModuleClose) >= 0 &&
         RwEngineRegisterPlugin(RpClumpModuleBlockSize(), rwID_CLUMPMODULE, RpClumpModuleOpen, RpClumpModuleClose) >=
             0 &&
         RwEngineRegisterPlugin(RpLightModuleBlockSize(), rwID_LIGHTMODULE, RpLightModuleOpen, RpLightModuleClose) >=
             0 &&
         RwEngineRegisterPlugin(0, rwID_SECTORMODULE, RpWorldSectorModuleOpen, RpWorldSectorModuleClose) >= 0 &&
         RwEngineRegisterPlugin(RpWorldModuleBlockSize(), rwID_WORLDMODULE, RpWorldModuleOpen, RpWorldModuleClose) >=
             0 &&
         RwEngineRegisterPlugin(0, rwID_BINWORLDMODULE, RpWorldStreamModuleOpen, RpWorldStreamModuleClose) >= 0 &&
         RpWorldObjectPluginAttach() && RpClumpMemberPluginAttach() && RpWorldPipeAttach();
}

// ---------------------------------------------------------------------------------------
// Registries

RwInt32 RpWorldRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                              RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy) {
  // Extensions have to be registered before the first world is created, because a world's
  // allocation takes the registry's size at that moment and does not grow later.
  return RwPluginRegistryAddPlugin(&s_sWorldRegistry, iSize, uPluginID, pfnConstruct, pfnDestruct, pfnCopy);
}

RwInt32 RpWorldRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                    RwPluginDataChunkWriteCallBack pfnWrite,
                                    RwPluginDataChunkGetSizeCallBack pfnGetSize) {
  return RwPluginRegistryAddPluginStream(&s_sWorldRegistry, uPluginID, pfnRead, pfnWrite, pfnGetSize);
}

RwInt32 RpWorldSetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways) {
  return RwPluginRegistryAddStreamAlwaysCallBack(&s_sWorldRegistry, uPluginID, pfnAlways);
}

RwInt32 RpWorldSetStreamRightsCallBack(RwUInt32 uPluginID, RwPluginDataChunkRightsCallBack pfnRights) {
  return RwPluginRegistryAddStreamRightsCallBack(&s_sWorldRegistry, uPluginID, pfnRights);
}

RwInt32 RpWorldGetPluginOffset(RwUInt32 uPluginID) {
  return RwPluginRegistryGetPluginOffset(&s_sWorldRegistry, uPluginID);
}

RwBool RpWorldValidatePlugins(const RpWorld* pWorld) { return TRUE; }

RwInt32 RpWorldSectorRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                                    RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy) {
  // The same order holds for sectors: one allocated before this call has no room for the new
  // extension.
  return RwPluginRegistryAddPlugin(&s_sSectorRegistry, iSize, uPluginID, pfnConstruct, pfnDestruct, pfnCopy);
}

RwInt32 RpWorldSectorRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                          RwPluginDataChunkWriteCallBack pfnWrite,
                                          RwPluginDataChunkGetSizeCallBack pfnGetSize) {
  return RwPluginRegistryAddPluginStream(&s_sSectorRegistry, uPluginID, pfnRead, pfnWrite, pfnGetSize);
}

RwInt32 RpWorldSectorSetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways) {
  return RwPluginRegistryAddStreamAlwaysCallBack(&s_sSectorRegistry, uPluginID, pfnAlways);
}

RwInt32 RpWorldSectorSetStreamRightsCallBack(RwUInt32 uPluginID, RwPluginDataChunkRightsCallBack pfnRights) {
  return RwPluginRegistryAddStreamRightsCallBack(&s_sSectorRegistry, uPluginID, pfnRights);
}

RwInt32 RpWorldSectorGetPluginOffset(RwUInt32 uPluginID) {
  return RwPluginRegistryGetPluginOffset(&s_sSectorRegistry, uPluginID);
}

RwBool RpWorldSectorValidatePlugins(const RpWorldSector* pSector) { return TRUE; }

// The size of a world with its extensions, which is the amount an allocation needs, unlike
// sizeof(RpWorld).
RwInt32 RpWorldRegistrySize(void) { return s_sWorldRegistry.iSizeOfStruct; }
const RwPluginRegistry* RpWorldRegistry(void) { return &s_sWorldRegistry; }
const RwPluginRegistry* RpWorldSectorRegistry(void) { return &s_sSectorRegistry; }
// Gives up what the sector holds but frees neither the sector nor its geometry arrays; that stays
// with whoever owns the memory.
void RpWorldSectorRelease(RpWorldSector* pSector) { ReleaseSector(pSector); }
void RpWorldDeInitExtensions(RpWorld* pWorld) { RwPluginRegistryDeInitObject(&s_sWorldRegistry, pWorld); }
RwInt32 RpWorldSectorRegistrySize(void) { return s_sSectorRegistry.iSizeOfStruct; }

// On failure the world is not freed; the caller still owns its memory and has to undo its own
// earlier steps.
RpWorld* RpWorldInitExtensions(RpWorld* pWorld) {
  return RwPluginRegistryInitObject(&s_sWorldRegistry, pWorld) != nullptr ? pWorld : nullptr;
}

RpWorldSector* RpWorldSectorInitExtensions(RpWorldSector* pSector) {
  return RwPluginRegistryInitObject(&s_sSectorRegistry, pSector) != nullptr ? pSector : nullptr;
}

// ---------------------------------------------------------------------------------------
// The sector walks' stack and the list of worlds

RwBool RpSectorStackPush(RpSectorStack* pStack, RpSector* pSector, const char* pszWalk) {
  // The index is raised before the store, so the highest slot ever written is
  // rpWORLDSECTORSTACKSIZE - 1.
  if (pStack->iTop >= rpWORLDSECTORSTACKSIZE - 1) {
    RwOsLogError("%s: more than %d plane sectors on one path; the walk stops", pszWalk, rpWORLDMAXPLANEDEPTH);
    return FALSE;
  }
  pStack->apSectors[++pStack->iTop] = pSector;
  return TRUE;
}

// FALSE means that no entry could be had and the world is not listed, so the caller must give the
// world up.
RwBool RpWorldListAdd(RpWorld* pWorld, RwUInt32 uAllocationSize) {
  auto* pEntry = static_cast<WorldListEntry*>(RwFreeListAlloc(WorldBlock()->pEntryFreeList));
  if (pEntry == nullptr) {
    return FALSE;
  }
  pEntry->pWorld = pWorld;
  pEntry->uSize = uAllocationSize;
  RwLinkListAddLLLink(&WorldBlock()->sWorldList, &pEntry->sLink);
  return TRUE;
}

// A world that is not listed is passed over silently.
void RpWorldListRemove(RpWorld* pWorld) {
  if (WorldListEntry* pEntry = FindEntry(pWorld)) {
    RwLLLinkRemove(&pEntry->sLink);
    RwFreeListFree(WorldBlock()->pEntryFreeList, pEntry);
  }
}

// Finds the world that owns a sector, by address range for worlds in one allocation and by a tree
// walk for created ones. The cost grows with the number of worlds and sectors.
RpWorld* RpWorldFindSectorWorld(const RpWorldSector* pSector) {
  if (s_iWorldModuleOpenCount <= 0 || pSector == nullptr) {
    return nullptr;
  }
  RwLinkList* pList = &WorldBlock()->sWorldList;
  RwLLLink* pEnd = RwLinkListGetTerminator(pList);
  const auto uAddress = reinterpret_cast<uintptr_t>(pSector);
  for (RwLLLink* pLink = RwLinkListGetFirstLLLink(pList); pLink != pEnd; pLink = pLink->pNext) {
    const WorldListEntry* pEntry = RwLLLinkGetData(pLink, WorldListEntry, sLink);
    RpWorld* pWorld = pEntry->pWorld;
    if ((pWorld->sObject.uPrivateFlags & rpWORLDSINGLEMALLOC) != 0) {
      const auto uStart = reinterpret_cast<uintptr_t>(pWorld);
      // Comparing the distance from the start avoids an overflow of start plus size. With start
      // 0x1000 and size 0x200, address 0x11FF belongs to the world and 0x1200 does not.
      if (uAddress >= uStart && uAddress - uStart < pEntry->uSize) {
        return pWorld;
      }
    } else if (SectorInTree(pWorld->pRootSector, pSector)) {
      return pWorld;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Creation and destruction

RpWorldSector* RpWorldSectorCreateEmpty(const RwBBox* pBox) {
  // The boxes and lists are set before the extension constructors run, so they see a valid empty
  // sector.
  RpWorldSector* pSector = AllocateEmptySector(pBox, static_cast<RwUInt32>(s_sSectorRegistry.iSizeOfStruct));
  if (pSector != nullptr && RpWorldSectorInitExtensions(pSector) == nullptr) {
    RwFree(pSector);
    return nullptr;
  }
  return pSector;
}

// Sectors that already have a mesh header keep it, so a second call only fills gaps. The first
// failure ends the walk, and sectors finished before it keep their new meshes.
RwBool RpWorldBuildSectorMeshes(RpWorld* pWorld) {
  RwBool bBuilt = TRUE;
  ForAllAtomicSectors(pWorld->pRootSector, "RpWorldBuildSectorMeshes", [&](RpWorldSector* pSector) {
    if (pSector->pMeshHeader != nullptr) {
      return true;
    }
    if (pSector->pPolygons == nullptr && pSector->uNumPolygons > 0) {
      // A native sector's meshes come only with its data; there is nothing to build them from.
      RwOsLogError("RpWorldBuildSectorMeshes: sector of %d polygons without polygons or meshes", pSector->uNumPolygons);
      bBuilt = FALSE;
      return false;
    }
    // A sector without polygons comes this way too and gets a header made from an empty build
    // mesh.
    RpBuildMesh* pBuild = RpBuildMeshCreate(pSector->uNumPolygons);
    if (pBuild == nullptr) {
      bBuilt = FALSE;
      return false;
    }
    for (RwInt32 i = 0; i < pSector->uNumPolygons; ++i) {
      const RpPolygon& sPolygon = pSector->pPolygons[i];
      // Polygons store material indices relative to their sector's window: base 10 and index 3
      // mean material 13 of the world's list.
      const RwInt32 iMaterial = pSector->uMatListWindowBase + sPolygon.uMatIndex;
      // An index past the end of the list gives a null material instead of a read beyond the
      // array.
      RpMaterial* pMaterial = iMaterial < pWorld->sMatList.iNumMaterials
                                  ? RpMaterialListGetMaterial(&pWorld->sMatList, iMaterial)
                                  : nullptr;
      if (RpBuildMeshAddTriangle(pBuild, pMaterial, sPolygon.auVertIndex[0], sPolygon.auVertIndex[1],
                                 sPolygon.auVertIndex[2]) == nullptr) {
        RpBuildMeshDestroy(pBuild);
        bBuilt = FALSE;
        return false;
      }
    }
    // The build mesh is destroyed here only if generating fails; after a success this code does
    // not touch it again.
    pSector->pMeshHeader = RpBuildMeshGenerate(pBuild, pWorld->uFlags & rpGEOMETRYTRISTRIP);
    if (pSector->pMeshHeader == nullptr) {
      RpBuildMeshDestroy(pBuild);
      bBuilt = FALSE;
      return false;
    }
    return true;
  });
  return bBuilt;
}

// Derives the sectors' boxes from the world's box by cutting it at each plane on the way down.
// With x from 0 to 100, left value 60 and right value 55, the left child gets 0 to 60 and the
// right 55 to 100, so neighbours may overlap.
void RpWorldSetSectorBoxes(RpWorld* pWorld) {
  RpSectorStack sStack;
  // Runs parallel to the sector stack: the box in slot iTop belongs to the right child waiting in
  // the same slot.
  RwBBox asBoxes[rpWORLDSECTORSTACKSIZE];
  RpSectorStackInit(&sStack);
  RpSector* pSector = pWorld->pRootSector;
  RwBBox sBox = pWorld->sBoundingBox;
  while (pSector != nullptr) {
    if (pSector->iType < 0) {
      reinterpret_cast<RpWorldSector*>(pSector)->sBoundingBox = sBox;
      // The waiting box must be fetched before the pop lowers iTop.
      if (sStack.iTop > 0) {
        sBox = asBoxes[sStack.iTop];
      }
      pSector = RpSectorStackPop(&sStack);
    } else {
      auto* pPlane = reinterpret_cast<RpPlaneSector*>(pSector);
      if (!RpSectorStackPush(&sStack, pPlane->apChildren[1], "RpWorldSetSectorBoxes")) {
        return;
      }
      RwBBox& sRight = asBoxes[sStack.iTop];
      // The right child's box is copied while sBox is still whole; the left cut made afterwards
      // would otherwise shrink it too.
      sRight = sBox;
      *RpV3dComponentPtr(&sRight.inf, pPlane->iType) = pPlane->fRightValue;
      *RpV3dComponentPtr(&sBox.sup, pPlane->iType) = pPlane->fLeftValue;
      pSector = pPlane->apChildren[0];
    }
  }
}

// Makes a world whose tree is one empty atomic sector filling the box. Each failure undoes the
// steps done so far, so a new step needs its undoing in every later exit.
RpWorld* RpWorldCreate(RwBBox* psBoundingBox) {
  if (s_iWorldModuleOpenCount <= 0) {
    RwOsLogError("RpWorldCreate: the world library is not open");
    return nullptr;
  }
  const RwInt32 iSize = s_sWorldRegistry.iSizeOfStruct;
  auto* pWorld = static_cast<RpWorld*>(RwMalloc(static_cast<size_t>(iSize)));
  if (pWorld == nullptr) {
    RpWorldRaiseNoMemory(static_cast<RwUInt32>(iSize));
    return nullptr;
  }
  // Clearing leaves rpWORLDSINGLEMALLOC unset, so RpWorldDestroy will free the sector as an
  // allocation of its own.
  std::memset(pWorld, 0, sizeof(RpWorld));
  pWorld->sObject.uType = rpWORLD;
  pWorld->iRenderOrder = rpWORLDRENDERBACK2FRONT;
  RpMaterialListInitialize(&pWorld->sMatList);

  // The sector's failure is reported with the size 4, as the engine always has.
  RpWorldSector* pSector = AllocateEmptySector(psBoundingBox, 4);
  if (pSector == nullptr) {
    RwFree(pWorld);
    return nullptr;
  }

  pWorld->pRootSector = reinterpret_cast<RpSector*>(pSector);
  pWorld->sBoundingBox = *psBoundingBox;
  RwLinkListInitialize(&pWorld->sClumpList);
  // The terminator stands for no current clump, and it can be taken only once the list is
  // initialized.
  pWorld->pCurrentClumpLink = RwLinkListGetTerminator(&pWorld->sClumpList);
  RwLinkListInitialize(&pWorld->sLightList);
  RwLinkListInitialize(&pWorld->sDirectionalLightList);
  pWorld->pfnRenderCallBack = RpWorldDefaultSectorRenderCallBack;

  // The world is listed before any extension is made, so the failures after this point have to
  // take it off the list again.
  if (!RpWorldListAdd(pWorld, static_cast<RwUInt32>(iSize))) {
    RwFree(pSector);
    RwFree(pWorld);
    return nullptr;
  }
  if (RpWorldInitExtensions(pWorld) == nullptr) {
    RpWorldListRemove(pWorld);
    RwFree(pSector);
    RwFree(pWorld);
    return nullptr;
  }
  if (RpWorldSectorInitExtensions(pSector) == nullptr) {
    // The world's extensions were already made and have to be undone here. The sector has no
    // meshes, ties or extensions yet, so freeing its memory is enough.
    RwPluginRegistryDeInitObject(&s_sWorldRegistry, pWorld);
    RpWorldListRemove(pWorld);
    RwFree(pSector);
    RwFree(pWorld);
    return nullptr;
  }
  // World and sector are complete apart from the meshes, so the ordinary destruction can undo
  // everything.
  if (!RpWorldBuildSectorMeshes(pWorld)) {
    RpWorldDestroy(pWorld);
    return nullptr;
  }
  return pWorld;
}

RwBool RpWorldDestroy(RpWorld* pWorld) {
  // Taken off the list first, so that looking up a sector's world no longer finds one that is
  // being torn down.
  RpWorldListRemove(pWorld);
  // The sectors' mesh headers go with the sectors; they hold no references to materials.
  RpMaterialListDeinitialize(&pWorld->sMatList);
  // In a single allocation the sectors lie inside the world's block, so they are released but not
  // freed, and the last RwFree takes them along.
  if ((pWorld->sObject.uPrivateFlags & rpWORLDSINGLEMALLOC) != 0) {
    ForAllAtomicSectors(pWorld->pRootSector, "RpWorldDestroy", [](RpWorldSector* pSector) {
      ReleaseSector(pSector);
      return true;
    });
  } else {
    DestroyCreatedTree(pWorld->pRootSector);
  }
  // The world's extensions go after the sectors', while the world's memory is still valid.
  RwPluginRegistryDeInitObject(&s_sWorldRegistry, pWorld);
  RwFree(pWorld);
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Rendering

RpWorld* RpWorldSetSectorRenderCallBack(RpWorld* pWorld, RpWorldSectorCallBackRender pfnCallBack) {
  // Null restores the default, so the pointer is never null through this call and
  // RpWorldSectorRender can call it without a test.
  pWorld->pfnRenderCallBack = pfnCallBack != nullptr ? pfnCallBack : RpWorldDefaultSectorRenderCallBack;
  return pWorld;
}

RpWorldSectorCallBackRender RpWorldGetSectorRenderCallBack(const RpWorld* pWorld) { return pWorld->pfnRenderCallBack; }

RpWorldSector* RpWorldDefaultSectorRenderCallBack(RpWorldSector* pSector) {
  // An empty sector counts as drawn, so RpWorldRender still goes on to the atomics tied to it and
  // RpWorldInstance does not take it for a failure.
  if (pSector->uNumPolygons == 0) {
    return pSector;
  }
  // The sector's own pipeline comes first, then that of the current world, then the default for
  // world sectors.
  RxPipeline* pPipeline = pSector->pPipeline;
  if (pPipeline == nullptr && RwEngineInstance->pCurWorld != nullptr) {
    pPipeline = RwEngineInstance->pCurWorld->pPipeline;
  }
  if (pPipeline == nullptr) {
    pPipeline = RpWorldSectorGetDefaultPipeline();
  }
  if (pPipeline == nullptr) {
    // Nothing can draw it before the world's pipelines exist.
    return nullptr;
  }
  return RxPipelineExecute(pPipeline, pSector, TRUE) != nullptr ? pSector : nullptr;
}

RpWorldSector* RpWorldSectorRender(RpWorldSector* pSector) {
  RpWorld* pWorld = RwEngineInstance->pCurWorld;
  if (pWorld == nullptr) {
    // Outside a camera update the sector's own world decides how it is drawn.
    pWorld = RpWorldFindSectorWorld(pSector);
    if (pWorld == nullptr) {
      return nullptr;
    }
  }
  return pWorld->pfnRenderCallBack(pSector);
}

// The sectors come from the current camera's frustum and not from pWorld, which is only handed
// back. Without a camera in update nothing is drawn.
RpWorld* RpWorldRender(RpWorld* pWorld) {
  RwCamera* pCamera = RwEngineInstance->pCurCamera;
  if (pCamera == nullptr) {
    return pWorld;
  }
  RwCameraForAllSectorsInFrustum(
      pCamera,
      [](RpWorldSector* pSector, void* pData) -> RpWorldSector* {
        // A sector that fails to draw takes its tied atomics with it, unless they are also tied to
        // another visible sector.
        if (RpWorldSectorRender(pSector) != nullptr) {
          const auto* pCam = static_cast<const RwCamera*>(pData);
          const RwUInt16 uNow = RwEngineInstance->uRenderFrame;
          // Both lists are checked against the same frame number, so an atomic found in one is not
          // drawn again through the other.
          RenderTiedAtomics(&pSector->sCollAtomicsInWorldSector, pCam, uNow);
          RenderTiedAtomics(&pSector->sNoCollAtomicsInWorldSector, pCam, uNow);
        }
        // Returned whatever the outcome, so one failed sector does not end the walk over the
        // others.
        return pSector;
      },
      pCamera);
  return pWorld;
}

// Draws each sector once with rpGEOMETRYNATIVEINSTANCE set, and marks the world native only if
// every draw succeeded. A world that is already native is left as it is.
RwBool RpWorldInstance(RpWorld* pWorld) {
  if ((pWorld->uFlags & rpGEOMETRYNATIVE) != 0) {
    return TRUE;
  }
  // The sectors are drawn through this world's callback and pipeline, whatever camera (if
  // any) is in update.
  RpWorld* pCurrent = RwEngineInstance->pCurWorld;
  RwEngineInstance->pCurWorld = pWorld;
  pWorld->uFlags |= rpGEOMETRYNATIVEINSTANCE;
  RwBool bInstanced = TRUE;
  ForAllAtomicSectors(pWorld->pRootSector, "RpWorldInstance", [&](RpWorldSector* pSector) {
    // Instance data from earlier drawing is dropped first, so that this draw has to make it anew
    // under the instance flag.
    if (pSector->pRepEntry != nullptr) {
      RwResourcesFreeResEntry(pSector->pRepEntry);
      pSector->pRepEntry = nullptr;
    }
    if (RpWorldSectorRender(pSector) == nullptr) {
      // The failure is noted but the walk goes on, so the remaining sectors are drawn as well.
      bInstanced = FALSE;
    }
    return true;
  });
  // The flag and the current world are put back before the result is checked, so success and
  // failure leave the engine in the same state.
  pWorld->uFlags &= ~static_cast<RwUInt32>(rpGEOMETRYNATIVEINSTANCE);
  RwEngineInstance->pCurWorld = pCurrent;
  if (!bInstanced) {
    // Some sector was not instanced: the world keeps its own vertex data.
    return FALSE;
  }
  pWorld->uFlags |= rpGEOMETRYNATIVE;
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Walks

RpWorld* RpWorldForAllWorldSectors(RpWorld* pWorld, RpWorldSectorCallBack pfnCallBack, void* pData) {
  // A null from the callback ends the walk; the world is returned either way, so the caller cannot
  // tell an early stop from a full one.
  ForAllAtomicSectors(pWorld->pRootSector, "RpWorldForAllWorldSectors",
                      [=](RpWorldSector* pSector) { return pfnCallBack(pSector, pData) != nullptr; });
  return pWorld;
}

RpWorld* RpWorldForAllClumps(RpWorld* pWorld, RpClumpCallBack pfnCallBack, void* pData) {
  // The callback may take its clump out of the world, because the next link is read before the
  // call.
  ForAllInList<RpClump>(&pWorld->sClumpList, offsetof(RpClump, sInWorldLink),
                        [=](RpClump* pClump) { return pfnCallBack(pClump, pData) != nullptr; });
  return pWorld;
}

RpWorld* RpWorldForAllMaterials(RpWorld* pWorld, RpMaterialCallBack pfnCallBack, void* pData) {
  // The count is read again on each pass, so the loop follows a list whose length the callback
  // changes.
  for (RwInt32 i = 0; i < pWorld->sMatList.iNumMaterials; ++i) {
    if (pfnCallBack(pWorld->sMatList.ppMaterials[i], pData) == nullptr) {
      break;
    }
  }
  return pWorld;
}

RpWorld* RpWorldForAllLights(RpWorld* pWorld, RpLightCallBack pfnCallBack, void* pData) {
  // TRUE adds the local lights after the directional ones.
  ForAllWorldLights(pWorld, pfnCallBack, pData, TRUE);
  return pWorld;
}

RwBool RpWorldForAllGlobalLightsInCurrentWorld(RpLightCallBack pfnCallBack, void* pData) {
  // Only directional lights are visited. Without a current world the callback is not called, and
  // the answer is TRUE all the same.
  if (RpWorld* pWorld = RwEngineInstance->pCurWorld) {
    ForAllWorldLights(pWorld, pfnCallBack, pData, FALSE);
  }
  return TRUE;
}

RpWorldSector* RpWorldSectorForAllLocalLights(RpWorldSector* pSector, RpLightCallBack pfnCallBack, void* pData) {
  ForAllInList<RpTie>(&pSector->sLightsInWorldSector, offsetof(RpTie, sLinkInSector), [=](RpTie* pTie) {
    // A tie without a light is passed over and does not end the walk.
    return pTie->pLight == nullptr || pfnCallBack(pTie->pLight, pData) != nullptr;
  });
  return pSector;
}

RpWorldSector* RpWorldSectorForAllMeshes(RpWorldSector* pSector, RpMeshCallBack pfnCallBack, void* pData) {
  // Null means that the sector has no meshes; an early stop by the callback still returns the
  // sector.
  if (pSector->pMeshHeader == nullptr) {
    return nullptr;
  }
  RpMeshHeaderForAllMeshes(pSector->pMeshHeader, pfnCallBack, pData);
  return pSector;
}
