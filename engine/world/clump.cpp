// Atomics and clumps: their free lists and extension registries, creation, cloning and
// destruction, a clump's member lists, rendering, and an atomic's bounding spheres.

#include <cstring>

#include "engine/os/os.h"
#include "engine/src/pipe/p2/p2.h"
#include "engine/world/mesh_internal.h"

namespace {

// Kept inside the engine instance at s_iClumpModuleOffset. Atomics and clumps are allocated from
// these two lists and must go back to the same ones.
struct ClumpModuleBlock {
  RwFreeList* pAtomicFreeList;
  RwFreeList* pClumpFreeList;
};

// The registries start at the size of the bare structs. RpClumpModuleOpen takes the entry sizes
// from them, so plugins have to be registered before it runs.
RwPluginRegistry s_sAtomicRegistry = RW_PLUGINREGISTRY_INIT(sizeof(RpAtomic));
RwPluginRegistry s_sClumpRegistry = RW_PLUGINREGISTRY_INIT(sizeof(RpClump));
// Set by RpClumpModuleOpen. ClumpBlock depends on it, so nothing can be created or destroyed
// through the free lists before then.
RwInt32 s_iClumpModuleOffset = -1;
RwInt32 s_iClumpModuleOpenCount = 0;
// The four sizes are read only while RpClumpModuleOpen makes the lists; changing them later does
// not touch lists that exist.
RwInt32 s_iAtomicEntriesPerBlock = 128;
RwInt32 s_iAtomicBlocksToPrealloc = 1;
RwInt32 s_iClumpEntriesPerBlock = 128;
RwInt32 s_iClumpBlocksToPrealloc = 1;
// Where the clump's record sits in every light and camera.
RwInt32 s_iLightMemberOffset = -1;
// Both offsets stay at -1 until RpClumpMemberPluginAttach succeeds. MemberExt adds them to the
// object's address unchecked, so the light and camera functions need the attach first.
RwInt32 s_iCameraMemberOffset = -1;

constexpr RwUInt8 kAtomicFlagsAtCreation = rpATOMICCOLLISIONTEST | rpATOMICRENDER;

ClumpModuleBlock* ClumpBlock() { return static_cast<ClumpModuleBlock*>(RwEngineGetModuleBlock(s_iClumpModuleOffset)); }

// Drops const so that the getters and the functions that change membership can share one way to
// the record.
RpClumpMemberExt* MemberExt(const void* pObject, RwInt32 iOffset) {
  return reinterpret_cast<RpClumpMemberExt*>(const_cast<RwUInt8*>(static_cast<const RwUInt8*>(pObject)) + iOffset);
}
RpClumpMemberExt* LightMember(const RpLight* pLight) { return MemberExt(pLight, s_iLightMemberOffset); }
RpClumpMemberExt* CameraMember(const RwCamera* pCamera) { return MemberExt(pCamera, s_iCameraMemberOffset); }

// A zeroed record means that the object is in no clump; RemoveMember and the clump getters rely on
// that.
void* MemberConstruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  std::memset(static_cast<RwUInt8*>(pObject) + iOffset, 0, sizeof(RpClumpMemberExt));
  return pObject;
}

// Unlinks nothing. A light or camera has to leave its clump before it is destroyed, as
// RpClumpDestroy arranges, or the clump's list would still point at it.
void* MemberDestruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) { return pObject; }

// The default callback, so that pfnCallBack need not be null. RpClumpGetCallBack shows it to
// callers as NULL.
RpClump* IdentityClumpCallBack(RpClump* pClump, void* pData) { return pClump; }

// The atomic's pfnSync. It only marks the world sphere stale and leaves the transform to
// RpAtomicGetWorldBoundingSphere, but brings a stale interpolated sphere up to date at once. The
// cast relies on the frame object being the first member of RpAtomic.
RwObjectHasFrame* AtomicSync(RwObjectHasFrame* pObject) {
  RpAtomic* pAtomic = reinterpret_cast<RpAtomic*>(pObject);
  pAtomic->sObject.sObject.uPrivateFlags |= rpATOMICPRIVATEWORLDBOUNDDIRTY;
  if ((pAtomic->sInterpolator.iFlags & rpINTERPOLATORDIRTYSPHERE) != 0) {
    RpAtomicResyncInterpolatedSphere(pAtomic);
  }
  return pObject;
}

// The record must not be in a list already, which is why the two callers run RemoveMember first.
void AddMember(RwLinkList* pList, RpClumpMemberExt* pMember, RpClump* pClump) {
  RwLinkListAddLLLink(pList, &pMember->sInClumpLink);
  pMember->pClump = pClump;
}

void RemoveMember(RpClumpMemberExt* pMember, const RpClump* pClump) {
  // Membership is checked first, since the links of a record that is in no list are zero and
  // cannot be unlinked.
  if (pMember->pClump != pClump || pClump == nullptr) {
    return;
  }
  RwLLLinkRemove(&pMember->sInClumpLink);
  // Clears the links and the clump pointer together, returning the record to the state
  // MemberConstruct gave it.
  std::memset(pMember, 0, sizeof(*pMember));
}

// Calls fn on each member of a list from the front, reading the next link first so that fn
// may remove or destroy the member; stops at the first NULL.
template <typename T, typename Fn>
void ForAllMembers(RwLinkList* pList, RwInt32 iLinkOffset, Fn fnEach) {
  RwLLLink* pEnd = RwLinkListGetTerminator(pList);
  for (RwLLLink* pLink = RwLinkListGetFirstLLLink(pList); pLink != pEnd;) {
    // Only the current member may go. If fnEach removes or destroys the one after it, this pointer
    // is stale.
    RwLLLink* pNextLink = pLink->pNext;
    // The link lies inside the member, so stepping back by its offset gives the member's address.
    T* pMember = reinterpret_cast<T*>(reinterpret_cast<RwUInt8*>(pLink) - iLinkOffset);
    if (!fnEach(pMember)) {
      return;
    }
    pLink = pNextLink;
  }
}

constexpr RwInt32 kAtomicLinkOffset = offsetof(RpAtomic, sInClumpLink);
// Worked out on each call, as the record's place in a light is known only after the plugin is
// attached. It is the record's offset plus the link's offset within the record.
RwInt32 LightLinkOffset() { return s_iLightMemberOffset + static_cast<RwInt32>(offsetof(RpClumpMemberExt, sInClumpLink)); }
RwInt32 CameraLinkOffset() {
  return s_iCameraMemberOffset + static_cast<RwInt32>(offsetof(RpClumpMemberExt, sInClumpLink));
}

RwInt32 CountLinks(RwLinkList* pList) {
  RwInt32 iCount = 0;
  RwLLLink* pEnd = RwLinkListGetTerminator(pList);
  for (RwLLLink* pLink = RwLinkListGetFirstLLLink(pList); pLink != pEnd; pLink = pLink->pNext) {
    ++iCount;
  }
  return iCount;
}

void DestroyUsedClump(void* pEntry, void* pData) { RpClumpDestroy(static_cast<RpClump*>(pEntry)); }
void DestroyUsedAtomic(void* pEntry, void* pData) { RpAtomicDestroy(static_cast<RpAtomic*>(pEntry)); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Module

void* RpClumpModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  auto* pBlock = reinterpret_cast<ClumpModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  // The entry size is fixed here. A plugin registered afterwards would have its data beyond the
  // end of the entries.
  pBlock->pAtomicFreeList = RwFreeListCreateAndPreallocateSpace(
      s_sAtomicRegistry.iSizeOfStruct, s_iAtomicEntriesPerBlock, 4, s_iAtomicBlocksToPrealloc, nullptr);
  if (pBlock->pAtomicFreeList == nullptr) {
    return nullptr;
  }
  pBlock->pClumpFreeList = RwFreeListCreateAndPreallocateSpace(s_sClumpRegistry.iSizeOfStruct, s_iClumpEntriesPerBlock,
                                                               4, s_iClumpBlocksToPrealloc, nullptr);
  if (pBlock->pClumpFreeList == nullptr) {
    // Undoes the first list, so a failed open leaves nothing behind, and the module offset is not
    // set either.
    RwFreeListDestroy(pBlock->pAtomicFreeList);
    pBlock->pAtomicFreeList = nullptr;
    return nullptr;
  }
  s_iClumpModuleOffset = iOffset;
  ++s_iClumpModuleOpenCount;
  return pInstance;
}

void* RpClumpModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  auto* pBlock = reinterpret_cast<ClumpModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  // Clumps go before atomics. Destroying a clump takes its atomics with it, so the second pass
  // meets only loose ones; the other way round, clumps would walk lists of atomics already freed.
  if (pBlock->pClumpFreeList != nullptr) {
    RwFreeListForAllUsed(pBlock->pClumpFreeList, DestroyUsedClump, nullptr);
  }
  if (pBlock->pAtomicFreeList != nullptr) {
    RwFreeListForAllUsed(pBlock->pAtomicFreeList, DestroyUsedAtomic, nullptr);
  }
  // Both lists must outlast both passes, because destroying a clump also returns entries to the
  // atomic list.
  if (pBlock->pClumpFreeList != nullptr) {
    RwFreeListDestroy(pBlock->pClumpFreeList);
  }
  if (pBlock->pAtomicFreeList != nullptr) {
    RwFreeListDestroy(pBlock->pAtomicFreeList);
  }
  std::memset(pBlock, 0, sizeof(*pBlock));
  --s_iClumpModuleOpenCount;
  return pInstance;
}

RwInt32 RpClumpModuleBlockSize(void) { return sizeof(ClumpModuleBlock); }

RwBool RpClumpMemberPluginAttach(void) {
  // The same record is added to cameras and to lights, but at different offsets, so each kind
  // needs its own.
  s_iCameraMemberOffset =
      RwCameraRegisterPlugin(sizeof(RpClumpMemberExt), rwID_CLUMP, MemberConstruct, MemberDestruct, nullptr);
  s_iLightMemberOffset =
      RpLightRegisterPlugin(sizeof(RpClumpMemberExt), rwID_CLUMP, MemberConstruct, MemberDestruct, nullptr);
  // A negative offset means that a registration failed; one failure makes the whole attach fail.
  return s_iCameraMemberOffset >= 0 && s_iLightMemberOffset >= 0;
}

// Takes effect at the next RpClumpModuleOpen. The values are stored unchecked, and the result is
// TRUE whatever they are.
RwBool RpAtomicSetFreeListParams(RwInt32 iEntriesPerBlock, RwInt32 iBlocksToPrealloc) {
  s_iAtomicEntriesPerBlock = iEntriesPerBlock;
  s_iAtomicBlocksToPrealloc = iBlocksToPrealloc;
  return TRUE;
}

RwBool RpClumpSetFreeListParams(RwInt32 iEntriesPerBlock, RwInt32 iBlocksToPrealloc) {
  s_iClumpEntriesPerBlock = iEntriesPerBlock;
  s_iClumpBlocksToPrealloc = iBlocksToPrealloc;
  return TRUE;
}

// Returns the offset of the new data within an atomic. Call it before RpClumpModuleOpen, which
// fixes the size of the entries.
RwInt32 RpAtomicRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                               RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy) {
  return RwPluginRegistryAddPlugin(&s_sAtomicRegistry, iSize, uPluginID, pfnConstruct, pfnDestruct, pfnCopy);
}

RwInt32 RpAtomicRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                     RwPluginDataChunkWriteCallBack pfnWrite,
                                     RwPluginDataChunkGetSizeCallBack pfnGetSize) {
  return RwPluginRegistryAddPluginStream(&s_sAtomicRegistry, uPluginID, pfnRead, pfnWrite, pfnGetSize);
}

RwInt32 RpAtomicSetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways) {
  return RwPluginRegistryAddStreamAlwaysCallBack(&s_sAtomicRegistry, uPluginID, pfnAlways);
}

RwInt32 RpAtomicSetStreamRightsCallBack(RwUInt32 uPluginID, RwPluginDataChunkRightsCallBack pfnRights) {
  return RwPluginRegistryAddStreamRightsCallBack(&s_sAtomicRegistry, uPluginID, pfnRights);
}

RwInt32 RpAtomicGetPluginOffset(RwUInt32 uPluginID) {
  return RwPluginRegistryGetPluginOffset(&s_sAtomicRegistry, uPluginID);
}

RwBool RpAtomicValidatePlugins(const RpAtomic* pAtomic) { return TRUE; }

const RwPluginRegistry* RpAtomicRegistry(void) { return &s_sAtomicRegistry; }
const RwPluginRegistry* RpClumpRegistry(void) { return &s_sClumpRegistry; }

RwInt32 RpClumpRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                              RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy) {
  return RwPluginRegistryAddPlugin(&s_sClumpRegistry, iSize, uPluginID, pfnConstruct, pfnDestruct, pfnCopy);
}

RwInt32 RpClumpRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                    RwPluginDataChunkWriteCallBack pfnWrite,
                                    RwPluginDataChunkGetSizeCallBack pfnGetSize) {
  return RwPluginRegistryAddPluginStream(&s_sClumpRegistry, uPluginID, pfnRead, pfnWrite, pfnGetSize);
}

RwInt32 RpClumpSetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways) {
  return RwPluginRegistryAddStreamAlwaysCallBack(&s_sClumpRegistry, uPluginID, pfnAlways);
}

RwInt32 RpClumpGetPluginOffset(RwUInt32 uPluginID) {
  return RwPluginRegistryGetPluginOffset(&s_sClumpRegistry, uPluginID);
}

RwBool RpClumpValidatePlugins(const RpClump* pClump) { return TRUE; }

// ---------------------------------------------------------------------------------------
// Atomics

RpAtomic* RpAtomicCreate(void) {
  auto* pAtomic = static_cast<RpAtomic*>(RwFreeListAlloc(ClumpBlock()->pAtomicFreeList));
  if (pAtomic == nullptr) {
    return nullptr;
  }
  RwObject& sObject = pAtomic->sObject.sObject;
  sObject.uType = rpATOMIC;
  sObject.uSubType = 0;
  sObject.uFlags = kAtomicFlagsAtCreation;
  // Stale from the start, so the zero world sphere below is replaced on the first request.
  sObject.uPrivateFlags = rpATOMICPRIVATEWORLDBOUNDDIRTY;
  sObject.pParent = nullptr;
  RwLLLinkInitialize(&pAtomic->sObject.sLFrame);
  pAtomic->sObject.pfnSync = AtomicSync;
  pAtomic->pRepEntry = nullptr;
  pAtomic->pGeometry = nullptr;
  pAtomic->sBoundingSphere = {{0.0f, 0.0f, 0.0f}, 0.0f};
  pAtomic->sWorldBoundingSphere = {{0.0f, 0.0f, 0.0f}, 0.0f};
  pAtomic->pClump = nullptr;
  RwLLLinkInitialize(&pAtomic->sInClumpLink);
  pAtomic->pfnRenderCallBack = RpAtomicDefaultRenderCallBack;
  // The dirty-sphere flag makes the first synchronisation or world-sphere request take the
  // bounding sphere from the geometry's morph targets.
  pAtomic->sInterpolator = {rpINTERPOLATORDIRTYINSTANCE | rpINTERPOLATORDIRTYSPHERE, 0, 0, 1.0f, 1.0f, 0.0f};
  pAtomic->uRenderFrame = 0;
  pAtomic->uPad = 0;
  RwLinkListInitialize(&pAtomic->sLlWorldSectorsInAtomic);
  pAtomic->pPipeline = nullptr;
  // The extensions are constructed last and so see a complete atomic. If one fails, the entry goes
  // straight back, as the atomic holds no geometry or frame yet.
  if (RwPluginRegistryInitObject(&s_sAtomicRegistry, pAtomic) == nullptr) {
    RwFreeListFree(ClumpBlock()->pAtomicFreeList, pAtomic);
    return nullptr;
  }
  return pAtomic;
}

// The extensions go first, while geometry and frame are still attached. Then the cached resource
// entry, the geometry reference and the tie to the frame are given up, and the memory goes back
// last.
RwBool RpAtomicDestroy(RpAtomic* pAtomic) {
  // The extensions untie it from the world's sectors; its clump, if any, still lists it.
  RwPluginRegistryDeInitObject(&s_sAtomicRegistry, pAtomic);
  if (pAtomic->pRepEntry != nullptr) {
    RwResourcesFreeResEntry(pAtomic->pRepEntry);
    pAtomic->pRepEntry = nullptr;
  }
  RpAtomicSetGeometry(pAtomic, nullptr, 0);
  RwObjectHasFrameReleaseFrame(&pAtomic->sObject);
  RwFreeListFree(ClumpBlock()->pAtomicFreeList, pAtomic);
  return TRUE;
}

// The copy shares the geometry through a reference of its own. It gets no frame and joins no
// clump; the caller sees to both, as RpClumpClone does.
RpAtomic* RpAtomicClone(RpAtomic* pAtomic) {
  RpAtomic* pClone = RpAtomicCreate();
  if (pClone == nullptr) {
    return nullptr;
  }
  const RwObject& sSource = pAtomic->sObject.sObject;
  RwObject& sObject = pClone->sObject.sObject;
  sObject.uType = sSource.uType;
  sObject.uSubType = sSource.uSubType;
  sObject.uFlags = sSource.uFlags;
  // On no frame yet, so its world sphere is still to be worked out.
  sObject.uPrivateFlags = sSource.uPrivateFlags | rpATOMICPRIVATEWORLDBOUNDDIRTY;
  // The flag stops RpAtomicSetGeometry from taking morph target 0's sphere; the source's own
  // sphere, which may be an interpolated one, is copied on the next line.
  RpAtomicSetGeometry(pClone, pAtomic->pGeometry, rpATOMICSAMEBOUNDINGSPHERE);
  pClone->sBoundingSphere = pAtomic->sBoundingSphere;
  pClone->pfnRenderCallBack = pAtomic->pfnRenderCallBack;
  pClone->pPipeline = pAtomic->pPipeline;
  pClone->sInterpolator = pAtomic->sInterpolator;
  RwPluginRegistryCopyObject(&s_sAtomicRegistry, pClone, pAtomic);
  return pClone;
}

RpAtomic* RpAtomicSetFrame(RpAtomic* pAtomic, RwFrame* pFrame) {
  RwObjectHasFrameSetFrame(&pAtomic->sObject, pFrame);
  // The cached world sphere was made with the old frame's matrix.
  pAtomic->sObject.sObject.uPrivateFlags |= rpATOMICPRIVATEWORLDBOUNDDIRTY;
  return pAtomic;
}

RwFrame* RpAtomicGetFrame(const RpAtomic* pAtomic) { return RwObjectHasFrameGetFrame(&pAtomic->sObject); }

// The atomic takes its own reference and the caller keeps the one it had, which it must still
// release. Passing NULL lets go of the present geometry.
RpAtomic* RpAtomicSetGeometry(RpAtomic* pAtomic, RpGeometry* pGeometry, RwUInt32 uFlags) {
  // Leaves early without touching the reference count or the sphere, so setting the same geometry
  // again does not reset the bounds.
  if (pGeometry == pAtomic->pGeometry) {
    return pAtomic;
  }
  if (pGeometry != nullptr) {
    RpGeometryAddRef(pGeometry);
  }
  if (pAtomic->pGeometry != nullptr) {
    // Gives back the reference taken when this geometry was set; other holders of the geometry are
    // not affected.
    RpGeometryDestroy(pAtomic->pGeometry);
  }
  pAtomic->pGeometry = pGeometry;
  if ((uFlags & rpATOMICSAMEBOUNDINGSPHERE) == 0) {
    // Without a geometry or morph targets there is no sphere to take, so the old one stays.
    if (pGeometry != nullptr && pGeometry->iNumMorphTargets > 0) {
      pAtomic->sBoundingSphere = pGeometry->pMorphTargets[0].sBoundingSphere;
      // The cached world sphere was made from the old one.
      pAtomic->sObject.sObject.uPrivateFlags |= rpATOMICPRIVATEWORLDBOUNDDIRTY;
    }
    RwFrame* pFrame = RpAtomicGetFrame(pAtomic);
    if (pFrame != nullptr && RpAtomicGetWorld(pAtomic) != nullptr) {
      // Ties it to the sectors its new bounds reach at the next synchronisation.
      RwFrameUpdateObjects(pFrame);
    }
  }
  return pAtomic;
}

RpGeometry* RpAtomicGetGeometry(const RpAtomic* pAtomic) { return pAtomic->pGeometry; }

RpAtomic* RpAtomicDefaultRenderCallBack(RpAtomic* pAtomic) {
  // The atomic's own pipeline comes before the default one. NULL from this function means that
  // nothing was drawn, which RpAtomicInstance and RpClumpRender both look at.
  RxPipeline* pPipeline = pAtomic->pPipeline != nullptr ? pAtomic->pPipeline : RpAtomicGetDefaultPipeline();
  if (pPipeline == nullptr) {
    // Nothing can draw it before the world's pipelines exist.
    return nullptr;
  }
  return RxPipelineExecute(pPipeline, pAtomic, TRUE) != nullptr ? pAtomic : nullptr;
}

RpAtomic* RpAtomicResyncInterpolatedSphere(RpAtomic* pAtomic) {
  const RpGeometry* pGeometry = pAtomic->pGeometry;
  // The dirty flag is left set here, so the sphere is worked out once a geometry has arrived.
  if (pGeometry == nullptr) {
    return pAtomic;
  }
  RpInterpolator& sInterp = pAtomic->sInterpolator;
  const RwInt32 iCount = pGeometry->iNumMorphTargets;
  const RwInt32 iStart = sInterp.iStartMorphTarget;
  const RwInt32 iEnd = sInterp.iEndMorphTarget;
  // The interpolator's targets are checked against the present geometry, which may have fewer of
  // them than an earlier one.
  const RwBool bStartValid = iStart >= 0 && iStart < iCount;
  const RwBool bEndValid = iEnd >= 0 && iEnd < iCount;
  RwSphere& sSphere = pAtomic->sBoundingSphere;
  if (bStartValid && bEndValid && iStart != iEnd) {
    const RwSphere& a = pGeometry->pMorphTargets[iStart].sBoundingSphere;
    const RwSphere& b = pGeometry->pMorphTargets[iEnd].sBoundingSphere;
    // The fraction of the way from the start target to the end target. With a reciprocal time of
    // 0.25 and position 1 it is 0.25, so radii 2 and 4 give 2.5.
    const RwReal s = sInterp.fRecipTime * sInterp.fPosition;
    sSphere.radius = a.radius + (b.radius - a.radius) * s;
    sSphere.center.x = a.center.x + (b.center.x - a.center.x) * s;
    sSphere.center.y = a.center.y + (b.center.y - a.center.y) * s;
    sSphere.center.z = a.center.z + (b.center.z - a.center.z) * s;
  } else if (bStartValid && bEndValid) {
    sSphere = pGeometry->pMorphTargets[iStart].sBoundingSphere;
  } else if (iCount > 0) {
    // An index out of range falls back to the first target. With no targets at all, the sphere
    // keeps its value.
    sSphere = pGeometry->pMorphTargets[0].sBoundingSphere;
  }
  sInterp.iFlags &= ~rpINTERPOLATORDIRTYSPHERE;
  // The world sphere is derived from the one just changed and has to follow it.
  pAtomic->sObject.sObject.uPrivateFlags |= rpATOMICPRIVATEWORLDBOUNDDIRTY;
  return pAtomic;
}

const RwSphere* RpAtomicGetWorldBoundingSphere(RpAtomic* pAtomic) {
  // The local sphere must be current first, as the world sphere is made from it. The resync also
  // marks the world sphere stale, so the code below does not return the old one.
  if ((pAtomic->sInterpolator.iFlags & rpINTERPOLATORDIRTYSPHERE) != 0) {
    RpAtomicResyncInterpolatedSphere(pAtomic);
  }
  RwUInt8& uPrivate = pAtomic->sObject.sObject.uPrivateFlags;
  RwFrame* pFrame = RpAtomicGetFrame(pAtomic);
  if (pFrame == nullptr) {
    // Without a frame the atomic sits at the world's origin.
    pAtomic->sWorldBoundingSphere = pAtomic->sBoundingSphere;
    uPrivate &= static_cast<RwUInt8>(~rpATOMICPRIVATEWORLDBOUNDDIRTY);
    return &pAtomic->sWorldBoundingSphere;
  }
  // The frame is asked as well as the flag: a frame may have moved while AtomicSync has not yet
  // run to set the flag.
  if (RwFrameDirty(pFrame) != 0 || (uPrivate & rpATOMICPRIVATEWORLDBOUNDDIRTY) != 0) {
    const RwMatrix* pLTM = RwFrameGetLTM(pFrame);
    RwV3dTransformPoints(&pAtomic->sWorldBoundingSphere.center, &pAtomic->sBoundingSphere.center, 1, pLTM);
    // All bits of the type must be set. An orthonormal matrix does not stretch, so the radius
    // carries over unchanged.
    if ((pLTM->flags & rwMATRIXTYPEORTHONORMAL) == rwMATRIXTYPEORTHONORMAL) {
      pAtomic->sWorldBoundingSphere.radius = pAtomic->sBoundingSphere.radius;
    } else {
      // Compares squared row lengths so that a single root is enough. Rows of length 1, 2 and 3
      // give 1, 4 and 9; the root of 9 turns a radius of 2 into 6. Taking the largest scale keeps
      // the sphere around a model stretched unevenly along its axes.
      RwReal fLargest = RwV3dDotProduct(&pLTM->right, &pLTM->right);
      const RwReal fUp = RwV3dDotProduct(&pLTM->up, &pLTM->up);
      const RwReal fAt = RwV3dDotProduct(&pLTM->at, &pLTM->at);
      fLargest = fUp > fLargest ? fUp : fLargest;
      fLargest = fAt > fLargest ? fAt : fLargest;
      pAtomic->sWorldBoundingSphere.radius = pAtomic->sBoundingSphere.radius * RwSqrt(fLargest);
    }
    uPrivate &= static_cast<RwUInt8>(~rpATOMICPRIVATEWORLDBOUNDDIRTY);
  }
  return &pAtomic->sWorldBoundingSphere;
}

// Turns the geometry's data into its native form by rendering the atomic once with a flag set.
// FALSE when there is no geometry, more than one morph target, or the render gives NULL.
RwBool RpAtomicInstance(RpAtomic* pAtomic) {
  RpGeometry* pGeometry = pAtomic->pGeometry;
  if (pGeometry == nullptr || pGeometry->iNumMorphTargets > 1) {
    return FALSE;
  }
  // Already converted, so a second call does no work and still succeeds.
  if ((pGeometry->uFlags & rpGEOMETRYNATIVE) != 0) {
    return TRUE;
  }
  // Drops the cached entry, so the render below cannot draw from data instanced earlier.
  if (pGeometry->pRepEntry != nullptr) {
    RwResourcesFreeResEntry(pGeometry->pRepEntry);
    pGeometry->pRepEntry = nullptr;
  }
  // Set only around this one render call and cleared again whether it succeeds or not, so later
  // renders are ordinary ones.
  pGeometry->uFlags |= rpGEOMETRYNATIVEINSTANCE;
  const RpAtomic* pRendered = pAtomic->pfnRenderCallBack(pAtomic);
  pGeometry->uFlags &= ~static_cast<RwUInt32>(rpGEOMETRYNATIVEINSTANCE);
  if (pRendered == nullptr) {
    // Nothing was instanced: the geometry keeps its own vertex data.
    return FALSE;
  }
  // Set only after success, because it makes later calls return early.
  pGeometry->uFlags |= rpGEOMETRYNATIVE;
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Clumps

RpClump* RpClumpCreate(void) {
  auto* pClump = static_cast<RpClump*>(RwFreeListAlloc(ClumpBlock()->pClumpFreeList));
  if (pClump == nullptr) {
    return nullptr;
  }
  // Clears the parent pointer too, so RpClumpGetFrame gives NULL until a frame is set.
  std::memset(&pClump->sObject, 0, sizeof(pClump->sObject));
  pClump->sObject.uType = rpCLUMP;
  RwLinkListInitialize(&pClump->sAtomicList);
  RwLinkListInitialize(&pClump->sLightList);
  RwLinkListInitialize(&pClump->sCameraList);
  pClump->sInWorldLink = {nullptr, nullptr};
  pClump->pfnCallBack = IdentityClumpCallBack;
  pClump->uRenderStamp = 0;
  pClump->uPad = 0;
  // Runs after the lists are initialised, so an extension's constructor finds an empty but usable
  // clump.
  if (RwPluginRegistryInitObject(&s_sClumpRegistry, pClump) == nullptr) {
    RwFreeListFree(ClumpBlock()->pClumpFreeList, pClump);
    return nullptr;
  }
  return pClump;
}

// Owns what it lists: atomics, lights, cameras and the frame hierarchy go with it. The extensions
// are taken down first, while the lists are still complete.
RwBool RpClumpDestroy(RpClump* pClump) {
  // Its world, if any, still lists it: callers take it out of the world first.
  RwPluginRegistryDeInitObject(&s_sClumpRegistry, pClump);
  // The atomics are not unlinked one by one. The walk has already read the next link, and the list
  // head goes with the clump.
  ForAllMembers<RpAtomic>(&pClump->sAtomicList, kAtomicLinkOffset, [](RpAtomic* pAtomic) {
    RpAtomicDestroy(pAtomic);
    return true;
  });
  ForAllMembers<RpLight>(&pClump->sLightList, LightLinkOffset(), [pClump](RpLight* pLight) {
    // Unlinked before it is destroyed, because MemberDestruct does not take the record out of the
    // list.
    RpClumpRemoveLight(pClump, pLight);
    RpLightDestroy(pLight);
    return true;
  });
  ForAllMembers<RwCamera>(&pClump->sCameraList, CameraLinkOffset(), [pClump](RwCamera* pCamera) {
    RpClumpRemoveCamera(pClump, pCamera);
    RwCameraDestroy(pCamera);
    return true;
  });
  // The frames go after the members, which are still tied to them until they are destroyed.
  if (RwFrame* pFrame = RpClumpGetFrame(pClump)) {
    RwFrameDestroyHierarchy(pFrame);
  }
  RwFreeListFree(ClumpBlock()->pClumpFreeList, pClump);
  return TRUE;
}

// Copies the frame hierarchy, the atomics, the callback and the extensions. Lights and cameras are
// not cloned here.
RpClump* RpClumpClone(RpClump* pClump) {
  RpClump* pClone = RpClumpCreate();
  if (pClone == nullptr) {
    return nullptr;
  }
  RwFrame* pRoot = RpClumpGetFrame(pClump);
  RwFrame* pRootClone = RwFrameCloneAndLinkClones(pRoot);
  if (pRootClone == nullptr) {
    RpClumpDestroy(pClone);
    return nullptr;
  }
  // Attached before the atomics are copied, so that RpClumpDestroy also removes the cloned frames
  // if something fails later.
  RpClumpSetFrame(pClone, pRootClone);
  RwBool bFailed = FALSE;
  ForAllMembers<RpAtomic>(&pClump->sAtomicList, kAtomicLinkOffset, [pClone, &bFailed](RpAtomic* pAtomic) {
    RwFrame* pFrame = RpAtomicGetFrame(pAtomic);
    // An atomic needs a frame, and one within this clump's hierarchy, since the clone of its frame
    // is found through that frame's root pointer.
    if (pFrame == nullptr) {
      RpWorldRaiseError(E_RP_WORLD_ATOMICNOFRAME);
      RwOsLogError("RpClumpClone: an atomic on no frame");
      bFailed = TRUE;
      return false;
    }
    RpAtomic* pAtomicClone = RpAtomicClone(pAtomic);
    if (pAtomicClone == nullptr) {
      bFailed = TRUE;
      return false;
    }
    // While the hierarchy is being cloned each source frame's root names its clone.
    RpAtomicSetFrame(pAtomicClone, pFrame->pRoot);
    RpClumpAddAtomic(pClone, pAtomicClone);
    return true;
  });
  // Runs after a failure too: the source frames must stop naming clones as their roots, and this
  // has to happen before the clone's hierarchy is destroyed.
  RwFramePurgeClone(pRoot);
  if (bFailed) {
    RpClumpDestroy(pClone);
    return nullptr;
  }
  pClone->pfnCallBack = pClump->pfnCallBack;
  RwPluginRegistryCopyObject(&s_sClumpRegistry, pClone, pClump);
  return pClone;
}

RpClump* RpClumpCreateBoundingSphere(const RwV3d* pPosition, RwReal fRadius) {
  RpGeometry* pGeometry = RpGeometryCreateEmptySphere(fRadius);
  // Each object is made only if the one before it was, so a null clump stands for a failure
  // anywhere in the chain. The clean-up then releases whatever exists, newest first.
  RwFrame* pFrame = pGeometry != nullptr ? RwFrameCreate() : nullptr;
  RpAtomic* pAtomic = pFrame != nullptr ? RpAtomicCreate() : nullptr;
  RpClump* pClump = pAtomic != nullptr ? RpClumpCreate() : nullptr;
  if (pClump == nullptr) {
    if (pAtomic != nullptr) {
      RpAtomicDestroy(pAtomic);
    }
    if (pFrame != nullptr) {
      RwFrameDestroy(pFrame);
    }
    if (pGeometry != nullptr) {
      RpGeometryDestroy(pGeometry);
    }
    return nullptr;
  }
  RwFrameTranslate(pFrame, pPosition, rwCOMBINEREPLACE);
  RpAtomicSetFrame(pAtomic, pFrame);
  // Without the same-sphere flag the atomic takes its bounds from the geometry's first morph
  // target.
  RpAtomicSetGeometry(pAtomic, pGeometry, 0);
  // Gives up the reference from creation. The atomic holds its own, so the geometry lives as long
  // as the atomic does.
  RpGeometryDestroy(pGeometry);
  RpClumpAddAtomic(pClump, pAtomic);
  // Clump and atomic share the one frame, so moving the clump moves the sphere.
  RpClumpSetFrame(pClump, pFrame);
  return pClump;
}

RwFrame* RpClumpGetFrame(const RpClump* pClump) { return static_cast<RwFrame*>(pClump->sObject.pParent); }

RpClump* RpClumpAddAtomic(RpClump* pClump, RpAtomic* pAtomic) {
  if (pAtomic->pClump != nullptr) {
    // One list at a time: a second link would leave the first list pointing at it.
    RpClumpRemoveAtomic(pAtomic->pClump, pAtomic);
  }
  RwLinkListAddLLLink(&pClump->sAtomicList, &pAtomic->sInClumpLink);
  pAtomic->pClump = pClump;
  return pClump;
}

RpClump* RpClumpRemoveAtomic(RpClump* pClump, RpAtomic* pAtomic) {
  // An atomic that belongs to another clump, or to none, is left alone and no error is raised.
  if (pAtomic->pClump == pClump) {
    RwLLLinkRemove(&pAtomic->sInClumpLink);
    pAtomic->pClump = nullptr;
  }
  return pClump;
}

RpClump* RpClumpAddLight(RpClump* pClump, RpLight* pLight) {
  RpClumpMemberExt* pMember = LightMember(pLight);
  // Passing the record's own clump takes the light out of whichever clump it is in, and does
  // nothing when it is in none. Adding it twice to one clump thus relinks it rather than listing
  // it twice.
  RemoveMember(pMember, pMember->pClump);
  AddMember(&pClump->sLightList, pMember, pClump);
  return pClump;
}

RpClump* RpClumpRemoveLight(RpClump* pClump, RpLight* pLight) {
  RemoveMember(LightMember(pLight), pClump);
  return pClump;
}

RpClump* RpClumpAddCamera(RpClump* pClump, RwCamera* pCamera) {
  RpClumpMemberExt* pMember = CameraMember(pCamera);
  // As with lights, a camera leaves its present clump first, so its single link is in one list at
  // a time.
  RemoveMember(pMember, pMember->pClump);
  AddMember(&pClump->sCameraList, pMember, pClump);
  return pClump;
}

RpClump* RpClumpRemoveCamera(RpClump* pClump, RwCamera* pCamera) {
  RemoveMember(CameraMember(pCamera), pClump);
  return pClump;
}

// A callback that returns NULL ends the walk early. The result is the clump either way, so a
// caller who needs to know must pass that out through pData.
RpClump* RpClumpForAllAtomics(RpClump* pClump, RpAtomicCallBack pfnCallBack, void* pData) {
  ForAllMembers<RpAtomic>(&pClump->sAtomicList, kAtomicLinkOffset,
                          [=](RpAtomic* pAtomic) { return pfnCallBack(pAtomic, pData) != nullptr; });
  return pClump;
}

RpClump* RpClumpForAllLights(RpClump* pClump, RpLightCallBack pfnCallBack, void* pData) {
  ForAllMembers<RpLight>(&pClump->sLightList, LightLinkOffset(),
                         [=](RpLight* pLight) { return pfnCallBack(pLight, pData) != nullptr; });
  return pClump;
}

RpClump* RpClumpForAllCameras(RpClump* pClump, RwCameraCallBack pfnCallBack, void* pData) {
  ForAllMembers<RwCamera>(&pClump->sCameraList, CameraLinkOffset(),
                          [=](RwCamera* pCamera) { return pfnCallBack(pCamera, pData) != nullptr; });
  return pClump;
}

// The counts are not stored; each call walks the whole list.
RwInt32 RpClumpGetNumAtomics(RpClump* pClump) { return CountLinks(&pClump->sAtomicList); }
RwInt32 RpClumpGetNumLights(RpClump* pClump) { return CountLinks(&pClump->sLightList); }
RwInt32 RpClumpGetNumCameras(RpClump* pClump) { return CountLinks(&pClump->sCameraList); }

// NULL when the light is in no clump, as its record is zero then.
RpClump* RpLightGetClump(const RpLight* pLight) { return LightMember(pLight)->pClump; }
RpClump* RwCameraGetClump(const RwCamera* pCamera) { return CameraMember(pCamera)->pClump; }

RpClump* RpClumpSetCallBack(RpClump* pClump, RpClumpCallBack pfnCallBack) {
  // NULL puts the default back instead of being stored.
  pClump->pfnCallBack = pfnCallBack != nullptr ? pfnCallBack : IdentityClumpCallBack;
  return pClump;
}

RpClumpCallBack RpClumpGetCallBack(const RpClump* pClump) {
  // The default is reported as NULL, so a value read here can be handed back to RpClumpSetCallBack
  // and gives the same state.
  return pClump->pfnCallBack == IdentityClumpCallBack ? nullptr : pClump->pfnCallBack;
}

// Draws the atomics whose render flag is set, in list order. The result is NULL if at least one
// callback failed, although the rest were still drawn.
RpClump* RpClumpRender(RpClump* pClump) {
  RpClump* pResult = pClump;
  ForAllMembers<RpAtomic>(&pClump->sAtomicList, kAtomicLinkOffset, [&pResult](RpAtomic* pAtomic) {
    if ((RpAtomicGetFlags(pAtomic) & rpATOMICRENDER) != 0) {
      // Called for its effect, not its result: the matrix is brought up to date before the
      // callback draws with it. An atomic to be drawn therefore needs a frame.
      RwFrameGetLTM(RpAtomicGetFrame(pAtomic));
      if (pAtomic->pfnRenderCallBack(pAtomic) == nullptr) {
        // The others are still drawn.
        pResult = nullptr;
      }
    }
    return true;
  });
  return pResult;
}
