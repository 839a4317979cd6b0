// Frames: the transform hierarchy, its lazy world matrices and the dirty-frame list, the
// frame-attachment header of objects, frame lists and their chunk, and bounding boxes.
//
// Hierarchies are walked without recursion (a frame list read from a file can chain
// thousands of frames one under the other).

#include <cstring>

#include "engine/os/os.h"
#include "engine/src/rwcore.h"

namespace {

// Lives inside the engine instance, at the offset passed to the module's open step.
struct FrameModuleBlock {
  RwFreeList* pFreeList;
};
// The registry reserves exactly rwFRAMEMODULEBLOCKSIZE bytes for this block; a larger struct would
// write into whatever follows it in the instance.
static_assert(sizeof(FrameModuleBlock) <= rwFRAMEMODULEBLOCKSIZE, "frame block outgrew its registration");

// One record of the frame-list struct.
struct FrameListRecord {
  RwV3d right;
  RwV3d up;
  RwV3d at;
  RwV3d pos;
  // Index of the parent within the same list, or -1 for a frame without one. The reader demands
  // that it be smaller than the frame's own index.
  RwInt32 iParent;
  // Written for the format's sake; the reader works the flags out again from the matrix itself.
  RwUInt32 uMatrixFlags;
};
// Four vectors of 12 bytes make 48, which is where the parent index sits, and two 4-byte words
// bring the total to 56.
static_assert(sizeof(FrameListRecord) == 56, "frame-list record is a file format");
static_assert(offsetof(FrameListRecord, iParent) == 48, "frame-list record is a file format");

// Frame plugins are laid out behind RwFrame, so a frame takes iSizeOfStruct bytes and not
// sizeof(RwFrame).
RwPluginRegistry s_sFrameRegistry = RW_PLUGINREGISTRY_INIT(sizeof(RwFrame));
RwInt32 s_iFrameModuleOffset = -1;
// Tells RwFrameCreate and the clone functions whether a free list exists to allocate from.
RwInt32 s_iFrameModuleOpenCount = 0;
RwInt32 s_iFrameBlockSize = 50;
RwInt32 s_iFrameBlocksToPrealloc = 1;

// Carried by the root of a hierarchy. If either bit is set, the root is linked into the dirty
// list, and the code below relies on that to decide whether to link or unlink it.
constexpr RwUInt8 kRootSyncBits = rwFRAMEPRIVATEHIERARCHYSYNCLTM | rwFRAMEPRIVATEHIERARCHYSYNCOBJ;
// Carried by the individual frames, to mark where in a hierarchy matrices or objects are out of
// date.
constexpr RwUInt8 kFrameSyncBits = rwFRAMEPRIVATESUBTREESYNCLTM | rwFRAMEPRIVATESUBTREESYNCOBJ;

FrameModuleBlock* FrameBlock() { return static_cast<FrameModuleBlock*>(RwEngineGetModuleBlock(s_iFrameModuleOffset)); }

// The next frame of a pre-order walk of top's subtree (children before siblings), or NULL.
RwFrame* NextInSubtree(RwFrame* pFrame, const RwFrame* pTop) {
  // For top A with children B and D, and C below B, the walk gives A, B, C, D. After C it climbs
  // to B and takes B's sibling D; after D it climbs to A and ends.
  if (pFrame->pChild != nullptr) {
    return pFrame->pChild;
  }
  // Climbing stops at top, so top's own siblings are never visited. The walk reads the child,
  // sibling and parent links as it goes, so code that takes the hierarchy apart needs a loop of
  // its own.
  while (pFrame != pTop && pFrame->pNext == nullptr) {
    pFrame = RwFrameGetParent(pFrame);
  }
  return pFrame == pTop ? nullptr : pFrame->pNext;
}

void SetSubtreeRoot(RwFrame* pTop, RwFrame* pRoot) {
  for (RwFrame* p = pTop; p != nullptr; p = NextInSubtree(p, pTop)) {
    p->pRoot = pRoot;
  }
}

void UnlinkFromDirtyList(RwFrame* pFrame) {
  // Only a frame that is its own root can be linked into the list, and only while a root bit is
  // set. Removing an unlinked frame would work on stale neighbours.
  if (pFrame->pRoot == pFrame && (pFrame->sObject.uPrivateFlags & kRootSyncBits) != 0) {
    RwLLLinkRemove(&pFrame->sInDirtyListLink);
  }
  pFrame->sObject.uPrivateFlags &= static_cast<RwUInt8>(~kRootSyncBits);
}

// Leaves pRoot alone: the frame and its subtree still name the old root until the caller calls
// SetSubtreeRoot.
void UnlinkFromParent(RwFrame* pFrame) {
  RwFrame* pParent = RwFrameGetParent(pFrame);
  if (pParent == nullptr) {
    return;
  }
  // Holding the address of the link, not the previous frame, lets the first child and a later one
  // be taken out by the same assignment.
  RwFrame** ppLink = &pParent->pChild;
  while (*ppLink != nullptr && *ppLink != pFrame) {
    ppLink = &(*ppLink)->pNext;
  }
  if (*ppLink == pFrame) {
    *ppLink = pFrame->pNext;
  }
  pFrame->sObject.pParent = nullptr;
  pFrame->pNext = nullptr;
}

// Sets up the fixed members only; plugin data behind them is left to the constructors. The frame
// comes out as its own root with no sync bits, hence not in the dirty list.
void InitialiseFields(RwFrame* pFrame) {
  std::memset(&pFrame->sObject, 0, sizeof(pFrame->sObject));
  RwLLLinkInitialize(&pFrame->sInDirtyListLink);
  RwLinkListInitialize(&pFrame->sObjectList);
  RwMatrixSetIdentity(&pFrame->sModelling);
  RwMatrixSetIdentity(&pFrame->sLTM);
  pFrame->pChild = nullptr;
  pFrame->pNext = nullptr;
  pFrame->pRoot = pFrame;
}

// Destructors, the dirty list and the memory: what every way of destroying a frame shares.
void ReleaseFrame(RwFrame* pFrame) {
  // Destructors run first, while the frame's links and matrices are still intact.
  RwPluginRegistryDeInitObject(&s_sFrameRegistry, pFrame);
  UnlinkFromDirtyList(pFrame);
  // A static frame's memory belongs to whoever passed it to RwFrameInit, so it must not go to the
  // free list.
  if ((pFrame->sObject.uPrivateFlags & rwFRAMEPRIVATESTATIC) == 0) {
    RwFreeListFree(FrameBlock()->pFreeList, pFrame);
  }
}

void SyncObjects(RwFrame* pFrame) {
  RwLLLink* pEnd = RwLinkListGetTerminator(&pFrame->sObjectList);
  for (RwLLLink* pLink = RwLinkListGetFirstLLLink(&pFrame->sObjectList); pLink != pEnd;) {
    // Taken before the callback, which may unlink the object from this frame.
    RwLLLink* pNextLink = pLink->pNext;
    RwObjectHasFrame* pObject = RwLLLinkGetData(pLink, RwObjectHasFrame, sLFrame);
    if (pObject->pfnSync != nullptr) {
      pObject->pfnSync(pObject);
    }
    pLink = pNextLink;
  }
}

// Recomputes the stale world matrices of a hierarchy top-down. A changed modelling matrix
// makes the whole subtree below it stale, so the flag is handed on to the children as the
// walk passes; with bObjects every frame's objects are synchronised too.
void UpdateHierarchy(RwFrame* pRoot, RwBool bObjects) {
  RwUInt8& uRootFlags = pRoot->sObject.uPrivateFlags;
  if (uRootFlags & rwFRAMEPRIVATESUBTREESYNCLTM) {
    // A root has no parent to combine with, so its world matrix is simply its modelling matrix.
    pRoot->sLTM = pRoot->sModelling;
  }
  for (RwFrame* p = pRoot; p != nullptr; p = NextInSubtree(p, pRoot)) {
    RwUInt8& uFlags = p->sObject.uPrivateFlags;
    if (p != pRoot && (uFlags & rwFRAMEPRIVATESUBTREESYNCLTM)) {
      // The pre-order walk has brought the parent's world matrix up to date already, so one
      // multiplication per frame is enough.
      RwMatrixMultiply(&p->sLTM, &p->sModelling, &RwFrameGetParent(p)->sLTM);
    }
    if (uFlags & rwFRAMEPRIVATESUBTREESYNCLTM) {
      // Marks one level only; the walk reaches these children later and they hand the flag on in
      // turn. This must happen before the flag is cleared below.
      for (RwFrame* c = p->pChild; c != nullptr; c = c->pNext) {
        c->sObject.uPrivateFlags |= rwFRAMEPRIVATESUBTREESYNCLTM;
      }
    }
    if (bObjects) {
      // Runs once this frame's world matrix is current, but before those of its descendants are,
      // so a sync callback can rely on its own frame and not on frames below it.
      SyncObjects(p);
      uFlags &= static_cast<RwUInt8>(~kFrameSyncBits);
    } else {
      // The object bit stays set here, because the objects have not been synchronised in this
      // mode.
      uFlags &= static_cast<RwUInt8>(~rwFRAMEPRIVATESUBTREESYNCLTM);
    }
  }
}

// Makes one bare frame, without parent link or plugin construction. With a null pTopClone the new
// frame becomes its own root, which is how the top of a cloned hierarchy starts.
RwFrame* CloneFrame(RwFrame* pSource, RwFrame* pTopClone) {
  RwFrame* pClone = static_cast<RwFrame*>(RwFreeListAlloc(FrameBlock()->pFreeList));
  if (pClone == nullptr) {
    return nullptr;
  }
  InitialiseFields(pClone);
  pClone->sObject.uType = pSource->sObject.uType;
  pClone->sObject.uSubType = pSource->sObject.uSubType;
  pClone->sObject.uFlags = pSource->sObject.uFlags;
  // A clone comes from the free list and is listed by the caller, never by a copied bit.
  pClone->sObject.uPrivateFlags = pSource->sObject.uPrivateFlags & kFrameSyncBits;
  // The world matrix is not copied; it stays at identity until the next synchronisation computes
  // it.
  pClone->sModelling = pSource->sModelling;
  pClone->pRoot = pTopClone != nullptr ? pTopClone : pClone;
  return pClone;
}

// A partial clone whose extension constructors never ran: memory only.
void FreeUnconstructed(RwFrame* pTop) {
  RwFrame* p = pTop;
  for (;;) {
    // Goes down to a leaf, frees it and returns to its parent, whose child list then starts at the
    // leaf's sibling. A parent is thus freed only once its list is empty.
    if (p->pChild != nullptr) {
      p = p->pChild;
      continue;
    }
    // The top is treated as parentless, which ends the loop after it has been freed.
    RwFrame* pParent = p == pTop ? nullptr : RwFrameGetParent(p);
    if (pParent != nullptr) {
      pParent->pChild = p->pNext;
    }
    RwFreeListFree(FrameBlock()->pFreeList, p);
    if (pParent == nullptr) {
      return;
    }
    p = pParent;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Module

void* RwFrameModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  // The block is found from the arguments, since FrameBlock depends on the module offset that is
  // stored only further down.
  FrameModuleBlock* pBlock = reinterpret_cast<FrameModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  // The element size is read from the registry at this moment, so frame plugins have to be
  // registered before the module opens.
  pBlock->pFreeList = RwFreeListCreateAndPreallocateSpace(s_sFrameRegistry.iSizeOfStruct, s_iFrameBlockSize, 16,
                                                          s_iFrameBlocksToPrealloc, nullptr);
  // Returning null reports the failed step to the registry; the offset and the open count are left
  // untouched.
  if (pBlock->pFreeList == nullptr) {
    return nullptr;
  }
  RwLinkListInitialize(&static_cast<RwGlobals*>(pInstance)->sDirtyFrameList);
  s_iFrameModuleOffset = iOffset;
  ++s_iFrameModuleOpenCount;
  return pInstance;
}

void* RwFrameModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  FrameModuleBlock* pBlock = reinterpret_cast<FrameModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  if (pBlock->pFreeList != nullptr) {
    // This gives back the memory behind all frames allocated from the list, so none of them may be
    // used afterwards.
    RwFreeListDestroy(pBlock->pFreeList);
    pBlock->pFreeList = nullptr;
  }
  --s_iFrameModuleOpenCount;
  return pInstance;
}

// The values are read when the module opens; a free list that already exists is not affected.
RwBool RwFrameSetFreeListCreateParams(RwInt32 iBlockSize, RwInt32 iNumBlocksToPrealloc) {
  s_iFrameBlockSize = iBlockSize;
  s_iFrameBlocksToPrealloc = iNumBlocksToPrealloc;
  return TRUE;
}

RwInt32 RwFrameRegisterPlugin(RwInt32 iSize, RwUInt32 uPluginID, RwPluginObjectConstructor pfnConstruct,
                              RwPluginObjectDestructor pfnDestruct, RwPluginObjectCopy pfnCopy) {
  return RwPluginRegistryAddPlugin(&s_sFrameRegistry, iSize, uPluginID, pfnConstruct, pfnDestruct, pfnCopy);
}

RwInt32 RwFrameGetPluginOffset(RwUInt32 uPluginID) {
  return RwPluginRegistryGetPluginOffset(&s_sFrameRegistry, uPluginID);
}

RwInt32 RwFrameRegisterPluginStream(RwUInt32 uPluginID, RwPluginDataChunkReadCallBack pfnRead,
                                    RwPluginDataChunkWriteCallBack pfnWrite,
                                    RwPluginDataChunkGetSizeCallBack pfnGetSize) {
  return RwPluginRegistryAddPluginStream(&s_sFrameRegistry, uPluginID, pfnRead, pfnWrite, pfnGetSize);
}

RwInt32 RwFrameSetStreamAlwaysCallBack(RwUInt32 uPluginID, RwPluginDataChunkAlwaysCallBack pfnAlways) {
  return RwPluginRegistryAddStreamAlwaysCallBack(&s_sFrameRegistry, uPluginID, pfnAlways);
}

RwBool RwFrameSetStaticPluginsSize(RwInt32 iSize) {
  // Rounds the size up to a multiple of 4: 10 becomes 12, while 12 stays 12.
  return RwPluginRegistrySetStaticPluginsSize(&s_sFrameRegistry, (iSize + 3) & ~3);
}

RwBool RwFrameValidatePlugins(const RwFrame* pFrame) { return TRUE; }

// ---------------------------------------------------------------------------------------
// Creation and destruction

RwFrame* RwFrameCreate(void) {
  // Without an open module the stored offset does not lead to a valid free list.
  if (s_iFrameModuleOpenCount <= 0) {
    return nullptr;
  }
  RwFrame* pFrame = static_cast<RwFrame*>(RwFreeListAlloc(FrameBlock()->pFreeList));
  if (pFrame == nullptr) {
    return nullptr;
  }
  // The fixed members are set before the constructors run, so a plugin is handed a complete, empty
  // frame.
  InitialiseFields(pFrame);
  RwPluginRegistryInitObject(&s_sFrameRegistry, pFrame);
  return pFrame;
}

// For memory supplied by the caller. It must hold iSizeOfStruct bytes, because the plugin
// constructors write behind the fixed part.
RwFrame* RwFrameInit(RwFrame* pFrame) {
  InitialiseFields(pFrame);
  pFrame->sObject.uPrivateFlags = rwFRAMEPRIVATESTATIC;
  RwPluginRegistryInitObject(&s_sFrameRegistry, pFrame);
  return pFrame;
}

// Destroys this one frame. Its children survive and each becomes the root of its own hierarchy;
// use RwFrameDestroyHierarchy to take the whole subtree down.
RwBool RwFrameDestroy(RwFrame* pFrame) {
  RwPluginRegistryDeInitObject(&s_sFrameRegistry, pFrame);
  UnlinkFromParent(pFrame);
  UnlinkFromDirtyList(pFrame);
  for (RwFrame* pChild = pFrame->pChild; pChild != nullptr;) {
    // Read first, because the child's sibling link is cleared two lines further on.
    RwFrame* pNextChild = pChild->pNext;
    pChild->sObject.pParent = nullptr;
    pChild->pNext = nullptr;
    SetSubtreeRoot(pChild, pChild);
    pChild = pNextChild;
  }
  pFrame->pChild = nullptr;
  if ((pFrame->sObject.uPrivateFlags & rwFRAMEPRIVATESTATIC) == 0) {
    RwFreeListFree(FrameBlock()->pFreeList, pFrame);
  }
  return TRUE;
}

RwBool RwFrameDeInit(RwFrame* pFrame) {
  // With the static bit set, RwFrameDestroy does the full teardown but leaves the memory to the
  // caller.
  pFrame->sObject.uPrivateFlags |= rwFRAMEPRIVATESTATIC;
  return RwFrameDestroy(pFrame);
}

RwBool RwFrameDestroyHierarchy(RwFrame* pFrame) {
  // Depth first: a frame goes once its children have, each child unhooked from its parent
  // (so that its next sibling is taken before it is released).
  RwFrame* p = pFrame;
  for (;;) {
    if (p->pChild != nullptr) {
      p = p->pChild;
      continue;
    }
    // The top is released without being unhooked from a parent, so it should be a root, or be
    // removed from its parent beforehand.
    if (p == pFrame) {
      ReleaseFrame(p);
      return TRUE;
    }
    RwFrame* pParent = RwFrameGetParent(p);
    // The frame was reached through pChild, so it is the first in the parent's list and no search
    // is needed.
    pParent->pChild = p->pNext;
    ReleaseFrame(p);
    p = pParent;
  }
}

RwFrame* RwFrameCloneAndLinkClones(RwFrame* pRoot) {
  if (pRoot == nullptr || s_iFrameModuleOpenCount <= 0) {
    return nullptr;
  }
  // Pre-order over the source; each clone is pushed at the head of its parent clone's
  // child list, so the clone lists children in reverse order. A source frame's root field
  // points at its clone until RwFramePurgeClone, which is how the clone of a parent is found.
  RwFrame* pTop = nullptr;
  RwBool bFailed = FALSE;
  for (RwFrame* pSource = pRoot; pSource != nullptr; pSource = NextInSubtree(pSource, pRoot)) {
    RwFrame* pClone = CloneFrame(pSource, pTop);
    if (pClone == nullptr) {
      bFailed = TRUE;
      break;
    }
    if (pTop == nullptr) {
      pTop = pClone;
    } else {
      // In pre-order the parent was cloned before its child, so its root field already points at
      // its clone.
      RwFrame* pParentClone = RwFrameGetParent(pSource)->pRoot;
      pClone->sObject.pParent = pParentClone;
      pClone->pNext = pParentClone->pChild;
      pParentClone->pChild = pClone;
    }
    pSource->pRoot = pClone;
  }
  // Remembers whether all clones were made, as this decides how a failure is cleaned up: with
  // destructors, or as plain memory.
  const RwBool bConstructed = !bFailed;
  if (!bFailed) {
    // Plugins are copied in a second pass, when the cloned hierarchy is completely linked.
    for (RwFrame* pSource = pRoot; pSource != nullptr; pSource = NextInSubtree(pSource, pRoot)) {
      RwPluginRegistryInitObject(&s_sFrameRegistry, pSource->pRoot);
      if (RwPluginRegistryCopyObject(&s_sFrameRegistry, pSource->pRoot, pSource) == nullptr) {
        // The loop goes on after a failed copy, so that every clone has been constructed by the
        // time RwFrameDestroyHierarchy runs the destructors.
        bFailed = TRUE;
      }
    }
  }
  if (bFailed) {
    // The source's root fields point at the clones and have to be restored before those are freed.
    RwFramePurgeClone(pRoot);
    if (bConstructed) {
      RwFrameDestroyHierarchy(pTop);
    } else if (pTop != nullptr) {
      FreeUnconstructed(pTop);
    }
    return nullptr;
  }
  // RwFrameUpdateObjects links a root only if its root bits are clear; a bit left set here would
  // keep the clone out of the dirty list.
  pTop->sObject.uPrivateFlags &= static_cast<RwUInt8>(~kRootSyncBits);
  RwFrameUpdateObjects(pTop);
  return pTop;
}

// Must follow a successful RwFrameCloneAndLinkClones. Until then an update of a source frame would
// follow its root field and flag the clone instead.
RwFrame* RwFramePurgeClone(RwFrame* pSource) {
  for (RwFrame* p = pSource; p != nullptr; p = NextInSubtree(p, pSource)) {
    RwFrame* pParent = RwFrameGetParent(p);
    // Parents are restored before their children, so the right root is passed down. If the source
    // top has a parent itself, the root comes from that parent, whose field the cloning did not
    // touch.
    p->pRoot = pParent != nullptr ? pParent->pRoot : p;
  }
  return pSource;
}

RwFrame* RwFrameCloneHierarchy(RwFrame* pRoot) {
  RwFrame* pClone = RwFrameCloneAndLinkClones(pRoot);
  if (pClone != nullptr) {
    RwFramePurgeClone(pRoot);
  }
  return pClone;
}

// ---------------------------------------------------------------------------------------
// Hierarchy

RwFrame* RwFrameAddChild(RwFrame* pParent, RwFrame* pChild) {
  // A child that has a parent is detached first. That makes it a root and puts it in the dirty
  // list, which the test further down undoes.
  if (RwFrameGetParent(pChild) != nullptr) {
    RwFrameRemoveChild(pChild);
  }
  // The new child goes to the head of the list, so adding B and then D gives the order D, B.
  pChild->pNext = pParent->pChild;
  pParent->pChild = pChild;
  pChild->sObject.pParent = pParent;
  SetSubtreeRoot(pChild, pParent->pRoot);
  // A child that is no longer a root must leave the dirty list. Otherwise the sync would treat it
  // as a root and set its world matrix without the parent's.
  if (pChild->sObject.uPrivateFlags & kRootSyncBits) {
    RwLLLinkRemove(&pChild->sInDirtyListLink);
    pChild->sObject.uPrivateFlags &= static_cast<RwUInt8>(~kRootSyncBits);
  }
  RwFrameUpdateObjects(pChild);
  return pParent;
}

RwFrame* RwFrameRemoveChild(RwFrame* pChild) {
  UnlinkFromParent(pChild);
  // The detached frame is now a root, so its next world matrix equals its modelling matrix; the
  // position it had under the old parent is not preserved.
  SetSubtreeRoot(pChild, pChild);
  RwFrameUpdateObjects(pChild);
  return pChild;
}

RwFrame* RwFrameForAllChildren(RwFrame* pFrame, RwFrameCallBack pfnCallBack, void* pData) {
  for (RwFrame* pChild = pFrame->pChild; pChild != nullptr;) {
    // Read before the callback, so the callback may remove or destroy the child it is given. A
    // null result ends the loop, but the frame is still returned.
    RwFrame* pNextChild = pChild->pNext;
    if (pfnCallBack(pChild, pData) == nullptr) {
      break;
    }
    pChild = pNextChild;
  }
  return pFrame;
}

RwFrame* RwFrameForAllObjects(RwFrame* pFrame, RwObjectCallBack pfnCallBack, void* pData) {
  RwLLLink* pEnd = RwLinkListGetTerminator(&pFrame->sObjectList);
  for (RwLLLink* pLink = RwLinkListGetFirstLLLink(&pFrame->sObjectList); pLink != pEnd;) {
    RwLLLink* pNextLink = pLink->pNext;
    RwObjectHasFrame* pObject = RwLLLinkGetData(pLink, RwObjectHasFrame, sLFrame);
    if (pfnCallBack(&pObject->sObject, pData) == nullptr) {
      break;
    }
    pLink = pNextLink;
  }
  return pFrame;
}

RwInt32 RwFrameCount(RwFrame* pFrame) {
  // The count includes the frame itself but not its siblings; RwFrameListInitialize sizes its
  // arrays by it.
  RwInt32 iCount = 0;
  for (RwFrame* p = pFrame; p != nullptr; p = NextInSubtree(p, pFrame)) {
    ++iCount;
  }
  return iCount;
}

// ---------------------------------------------------------------------------------------
// Transforms

RwMatrix* RwFrameGetMatrix(RwFrame* pFrame) { return pFrame != nullptr ? &pFrame->sModelling : nullptr; }

// Changes the modelling matrix and marks the frame stale; the world matrix follows at the next
// synchronisation. The other transform functions below work the same way.
RwFrame* RwFrameTranslate(RwFrame* pFrame, const RwV3d* pOffset, RwInt32 iCombine) {
  if (pFrame == nullptr) {
    return nullptr;
  }
  RwMatrixTranslate(&pFrame->sModelling, pOffset, iCombine);
  return RwFrameUpdateObjects(pFrame);
}

RwFrame* RwFrameScale(RwFrame* pFrame, const RwV3d* pScale, RwInt32 iCombine) {
  if (pFrame == nullptr) {
    return nullptr;
  }
  RwMatrixScale(&pFrame->sModelling, pScale, iCombine);
  return RwFrameUpdateObjects(pFrame);
}

RwFrame* RwFrameRotate(RwFrame* pFrame, const RwV3d* pAxis, RwReal fDegrees, RwInt32 iCombine) {
  if (pFrame == nullptr) {
    return nullptr;
  }
  RwMatrixRotate(&pFrame->sModelling, pAxis, fDegrees, iCombine);
  return RwFrameUpdateObjects(pFrame);
}

RwFrame* RwFrameTransform(RwFrame* pFrame, const RwMatrix* pMatrix, RwInt32 iCombine) {
  if (pFrame == nullptr) {
    return nullptr;
  }
  RwMatrixTransform(&pFrame->sModelling, pMatrix, iCombine);
  return RwFrameUpdateObjects(pFrame);
}

RwFrame* RwFrameSetIdentity(RwFrame* pFrame) {
  if (pFrame == nullptr) {
    return nullptr;
  }
  RwMatrixSetIdentity(&pFrame->sModelling);
  return RwFrameUpdateObjects(pFrame);
}

RwFrame* RwFrameOrthoNormalize(RwFrame* pFrame) {
  if (pFrame == nullptr) {
    return nullptr;
  }
  RwMatrixOrthoNormalize(&pFrame->sModelling, &pFrame->sModelling);
  return RwFrameUpdateObjects(pFrame);
}

// ---------------------------------------------------------------------------------------
// Synchronisation

RwFrame* RwFrameUpdateObjects(RwFrame* pFrame) {
  // Does no matrix work, so repeated changes cost one recomputation. For a change to C under B
  // under A, A is listed with the root bits, C gets the frame bits and B stays as it is. Code that
  // writes to the matrix from RwFrameGetMatrix has to call this itself.
  RwFrame* pRoot = pFrame->pRoot;
  // The root bits double as the sign of being listed: linking the same root twice would corrupt
  // the list.
  if ((pRoot->sObject.uPrivateFlags & kRootSyncBits) == 0) {
    RwLinkListAddLLLink(&RwEngineInstance->sDirtyFrameList, &pRoot->sInDirtyListLink);
  }
  pRoot->sObject.uPrivateFlags |= kRootSyncBits;
  pFrame->sObject.uPrivateFlags |= kFrameSyncBits;
  return pFrame;
}

void RwFrameSyncHierarchyLTM(RwFrame* pRoot) {
  // Expects the root of a hierarchy, since this bit is kept there. If it is clear, the world
  // matrices are current and nothing is done.
  if (pRoot->sObject.uPrivateFlags & rwFRAMEPRIVATEHIERARCHYSYNCLTM) {
    UpdateHierarchy(pRoot, FALSE);
    // The objects still need their sync: the root keeps 0x02 and stays listed.
    pRoot->sObject.uPrivateFlags &=
        static_cast<RwUInt8>(~(rwFRAMEPRIVATEHIERARCHYSYNCLTM | rwFRAMEPRIVATESUBTREESYNCLTM));
  }
}

RwBool RwFrameSyncDirty(void) {
  RwLinkList* pList = &RwEngineInstance->sDirtyFrameList;
  RwLLLink* pEnd = RwLinkListGetTerminator(pList);
  // Links stay in place during this walk and are removed in a second one, so stepping on through
  // pNext remains valid.
  for (RwLLLink* pLink = RwLinkListGetFirstLLLink(pList); pLink != pEnd; pLink = pLink->pNext) {
    RwFrame* pRoot = RwLLLinkGetData(pLink, RwFrame, sInDirtyListLink);
    RwUInt8& uFlags = pRoot->sObject.uPrivateFlags;
    if (uFlags & rwFRAMEPRIVATEHIERARCHYSYNCLTM) {
      UpdateHierarchy(pRoot, TRUE);
    } else {
      // Reached when RwFrameSyncHierarchyLTM has already updated the matrices, so only the objects
      // remain to be synchronised.
      for (RwFrame* p = pRoot; p != nullptr; p = NextInSubtree(p, pRoot)) {
        SyncObjects(p);
        p->sObject.uPrivateFlags &= static_cast<RwUInt8>(~rwFRAMEPRIVATESUBTREESYNCOBJ);
      }
    }
    // Cleared root bits also tell the second walk that this link can be taken out.
    uFlags &= static_cast<RwUInt8>(~(kRootSyncBits | kFrameSyncBits));
  }
  // Emptied; a root that a sync callback flagged anew (listed ahead of the walk) stays.
  for (RwLLLink* pLink = RwLinkListGetFirstLLLink(pList); pLink != pEnd;) {
    RwLLLink* pNextLink = pLink->pNext;
    if ((RwLLLinkGetData(pLink, RwFrame, sInDirtyListLink)->sObject.uPrivateFlags & kRootSyncBits) == 0) {
      RwLLLinkRemove(pLink);
    }
    pLink = pNextLink;
  }
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Attached objects

RwObjectHasFrame* RwObjectHasFrameSetFrame(RwObjectHasFrame* pObject, RwFrame* pFrame) {
  // The old link has to come out first, since an object has a single link and can be in one
  // frame's list at a time.
  if (RwObjectHasFrameGetFrame(pObject) != nullptr) {
    RwLLLinkRemove(&pObject->sLFrame);
  }
  pObject->sObject.pParent = pFrame;
  if (pFrame != nullptr) {
    RwLinkListAddLLLink(&pFrame->sObjectList, &pObject->sLFrame);
    // Flags the frame so that the object's sync callback runs for its new position. Passing a null
    // frame only detaches the object.
    RwFrameUpdateObjects(pFrame);
  }
  return pObject;
}

RwObjectHasFrame* RwObjectHasFrameReleaseFrame(RwObjectHasFrame* pObject) {
  if (RwObjectHasFrameGetFrame(pObject) != nullptr) {
    // Just the link is removed; the object's parent field still names the frame.
    RwLLLinkRemove(&pObject->sLFrame);
  }
  return pObject;
}

// ---------------------------------------------------------------------------------------
// Frame lists

RwFrameList* RwFrameListInitialize(RwFrameList* pList, RwFrame* pRoot) {
  const RwInt32 iCount = RwFrameCount(pRoot);
  const size_t uBytes = sizeof(RwFrame*) * static_cast<size_t>(iCount);
  // visit(f) = f, visit(f's next sibling), visit(f's first child): an explicit stack keeps
  // the order without recursion; each pop pushes two, so count + 2 slots are enough.
  RwFrame** ppStack = static_cast<RwFrame**>(RwMalloc(sizeof(RwFrame*) * (static_cast<size_t>(iCount) + 2)));
  pList->ppFrames = static_cast<RwFrame**>(RwMalloc(uBytes));
  if (pList->ppFrames == nullptr || ppStack == nullptr) {
    // Either allocation may have succeeded, so both pointers are released, and the list is left
    // with a null array.
    RwFree(pList->ppFrames);
    RwFree(ppStack);
    pList->ppFrames = nullptr;
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uBytes));
    return nullptr;
  }
  RwInt32 iTop = 0;
  RwInt32 iNum = 0;
  ppStack[iTop++] = pRoot;
  while (iTop > 0) {
    RwFrame* pFrame = ppStack[--iTop];
    if (pFrame == nullptr || iNum >= iCount) {
      continue;
    }
    pList->ppFrames[iNum++] = pFrame;
    // The sibling is pushed last and so popped first. For A with children B and D, and C below B,
    // the order is A, B, D, C. A parent comes before its children, as the reader requires.
    ppStack[iTop++] = pFrame->pChild;
    // The top's own siblings are left out, because they do not belong to the subtree that was
    // counted.
    ppStack[iTop++] = pFrame != pRoot ? pFrame->pNext : nullptr;
  }
  RwFree(ppStack);
  pList->iNumFrames = iNum;
  return pList;
}

RwFrameList* RwFrameListDeinitialize(RwFrameList* pList) {
  // Frees the array of pointers; the frames themselves live on.
  RwFree(pList->ppFrames);
  pList->ppFrames = nullptr;
  pList->iNumFrames = 0;
  return pList;
}

RwBool RwFrameListFindFrame(const RwFrameList* pList, const RwFrame* pFrame, RwInt32* piIndex) {
  for (RwInt32 i = 0; i < pList->iNumFrames; ++i) {
    // When the frame is not found, the index is left as it was.
    if (pList->ppFrames[i] == pFrame) {
      *piIndex = i;
      return TRUE;
    }
  }
  return FALSE;
}

RwUInt32 RwFrameListStreamGetSize(const RwFrameList* pList) {
  // The struct holds the count and the records: for two frames, 4 + 2 * 56 = 116 bytes. The header
  // of the frame list itself is not included.
  RwUInt32 uSize = sizeof(RwChunkHeader) + 4 + sizeof(FrameListRecord) * static_cast<RwUInt32>(pList->iNumFrames);
  for (RwInt32 i = 0; i < pList->iNumFrames; ++i) {
    uSize += sizeof(RwChunkHeader) + static_cast<RwUInt32>(RwPluginRegistryGetSize(&s_sFrameRegistry, pList->ppFrames[i]));
  }
  return uSize;
}

const RwFrameList* RwFrameListStreamWrite(const RwFrameList* pList, RwStream* pStream) {
  const RwInt32 iStructSize = 4 + static_cast<RwInt32>(sizeof(FrameListRecord)) * pList->iNumFrames;
  if (RwStreamWriteChunkHeader(pStream, rwID_FRAMELIST, static_cast<RwInt32>(RwFrameListStreamGetSize(pList)),
                               rwLIBRARYVERSION, rwLIBRARYBUILD) == nullptr ||
      RwStreamWriteChunkHeader(pStream, rwID_STRUCT, iStructSize, rwLIBRARYVERSION, rwLIBRARYBUILD) == nullptr ||
      RwStreamWriteInt32(pStream, &pList->iNumFrames, 4) == nullptr) {
    return nullptr;
  }
  for (RwInt32 i = 0; i < pList->iNumFrames; ++i) {
    const RwFrame* pFrame = pList->ppFrames[i];
    FrameListRecord sRecord;
    sRecord.right = pFrame->sModelling.right;
    sRecord.up = pFrame->sModelling.up;
    sRecord.at = pFrame->sModelling.at;
    sRecord.pos = pFrame->sModelling.pos;
    // Stays -1 for a frame without a parent. A parent that is missing from the list makes the
    // write fail, so the list must start at a real root.
    sRecord.iParent = -1;
    sRecord.uMatrixFlags = pFrame->sModelling.flags;
    const RwFrame* pParent = RwFrameGetParent(pFrame);
    if (pParent != nullptr && !RwFrameListFindFrame(pList, pParent, &sRecord.iParent)) {
      return nullptr;
    }
    // Only the first 48 bytes are reals; the parent index and the flags are integers and just take
    // part in the byte-order step. The record is a copy, so the frame is not altered.
    RwMemRealToFloat32(&sRecord, sizeof(RwV3d) * 4);
    RwMemLittleEndian32(&sRecord, sizeof(sRecord));
    if (RwStreamWrite(pStream, &sRecord, sizeof(sRecord)) == nullptr) {
      return nullptr;
    }
  }
  // Extensions follow after all the records, one per frame in the same order, and the reader
  // matches them by position.
  for (RwInt32 i = 0; i < pList->iNumFrames; ++i) {
    if (RwPluginRegistryWriteDataChunks(&s_sFrameRegistry, pStream, pList->ppFrames[i]) == nullptr) {
      return nullptr;
    }
  }
  return pList;
}

RwFrameList* RwFrameListStreamRead(RwStream* pStream, RwFrameList* pList) {
  RwUInt32 uLength = 0;
  RwUInt32 uVersion = 0;
  // Starts at the struct inside the frame list, so the caller has already read the frame list's
  // own header.
  if (!RwStreamFindChunk(pStream, rwID_STRUCT, &uLength, &uVersion)) {
    RwOsLogError("RwFrameListStreamRead: no struct chunk");
    return nullptr;
  }
  if (!RwLibraryVersionAccepted(uVersion)) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_BADVERSION));
    RwOsLogError("RwFrameListStreamRead: version 0x%X not read", uVersion);
    return nullptr;
  }
  RwInt32 iCount = 0;
  if (uLength < 4 || RwStreamReadInt32(pStream, &iCount, 4) == nullptr) {
    RwOsLogError("RwFrameListStreamRead: no frame count");
    return nullptr;
  }
  // The count must fit the struct it came in; the end of the memory or file behind the
  // stream bounds it too.
  RwUInt32 uLeft = 0;
  // Dividing the length avoids the overflow that multiplying the count could cause. A struct of
  // 116 bytes allows (116 - 4) / 56 = 2 frames.
  if (iCount < 0 || static_cast<RwUInt32>(iCount) > (uLength - 4) / sizeof(FrameListRecord) ||
      (RwStreamBytesLeft(pStream, &uLeft) && static_cast<RwUInt32>(iCount) > uLeft / sizeof(FrameListRecord))) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
    RwOsLogError("RwFrameListStreamRead: %d frames do not fit a struct of %u bytes", iCount, uLength);
    return nullptr;
  }
  const size_t uBytes = sizeof(RwFrame*) * static_cast<size_t>(iCount);
  pList->iNumFrames = 0;
  // An empty list still asks for one byte, so a null result means failure and nothing else.
  pList->ppFrames = static_cast<RwFrame**>(RwMalloc(uBytes > 0 ? uBytes : 1));
  if (pList->ppFrames == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NOMEM, uBytes));
    return nullptr;
  }
  RwBool bFailed = FALSE;
  for (RwInt32 i = 0; i < iCount && !bFailed; ++i) {
    FrameListRecord sRecord;
    if (RwStreamRead(pStream, &sRecord, sizeof(sRecord)) != sizeof(sRecord)) {
      RwOsLogError("RwFrameListStreamRead: frame %d is short", i);
      bFailed = TRUE;
      break;
    }
    // Undoes the writer's steps in reverse: byte order first, then the conversion of the reals.
    RwMemNative32(&sRecord, sizeof(sRecord));
    RwMemFloat32ToReal(&sRecord, sizeof(RwV3d) * 4);
    // A parent must come earlier in the list, so its pointer is already stored and no cycle can
    // form. Frame 0 can therefore only have -1.
    if (sRecord.iParent >= i || sRecord.iParent < -1) {
      RwErrorRaise(0, RwErrorMakeCode(E_RW_READ));
      RwOsLogError("RwFrameListStreamRead: frame %d names parent %d", i, sRecord.iParent);
      bFailed = TRUE;
      break;
    }
    RwFrame* pFrame = RwFrameCreate();
    if (pFrame == nullptr) {
      bFailed = TRUE;
      break;
    }
    RwMatrix* pMatrix = &pFrame->sModelling;
    pMatrix->right = sRecord.right;
    pMatrix->up = sRecord.up;
    pMatrix->at = sRecord.at;
    pMatrix->pos = sRecord.pos;
    // The file's flags word is not trusted: the numbers decide.
    const RwMatrixTolerance sTolerance = {0.01f, 0.01f, 0.0f};
    RwMatrixOptimize(pMatrix, &sTolerance);
    // The determinant test rules out mirrored matrices: their axes can be orthonormal, yet the
    // determinant is near -1.
    const RwBool bOrthonormal = (pMatrix->flags & rwMATRIXTYPEORTHONORMAL) == rwMATRIXTYPEORTHONORMAL &&
                                RwMatrixDeterminant(pMatrix) >= 0.99f;
    pMatrix->flags = bOrthonormal ? rwMATRIXTYPEORTHONORMAL : 0;
    pList->ppFrames[i] = pFrame;
    // The count grows with each stored frame, so the cleanup below covers exactly the frames that
    // exist.
    pList->iNumFrames = i + 1;
    if (sRecord.iParent >= 0) {
      RwFrameAddChild(pList->ppFrames[sRecord.iParent], pFrame);
    }
  }
  for (RwInt32 i = 0; i < pList->iNumFrames && !bFailed; ++i) {
    // Read once all frames are linked, so a plugin's read callback finds the whole hierarchy in
    // place.
    if (RwPluginRegistryReadDataChunks(&s_sFrameRegistry, pStream, pList->ppFrames[i]) == nullptr) {
      RwOsLogError("RwFrameListStreamRead: extension of frame %d not read", i);
      bFailed = TRUE;
    }
  }
  if (bFailed) {
    // The frames made so far would be lost to the caller: children come after their
    // parents, so releasing from the end never leaves a parent pointing at a freed child.
    for (RwInt32 i = pList->iNumFrames - 1; i >= 0; --i) {
      RwFrameDestroy(pList->ppFrames[i]);
    }
    RwFrameListDeinitialize(pList);
    return nullptr;
  }
  return pList;
}

// ---------------------------------------------------------------------------------------
// Bounding boxes

RwBBox* RwBBoxInitialize(RwBBox* pBox, const RwV3d* pPoint) {
  // Both corners start at the point. Starting from zeros would wrongly draw the origin into the
  // box.
  pBox->sup = *pPoint;
  pBox->inf = *pPoint;
  return pBox;
}

RwBBox* RwBBoxAddPoint(RwBBox* pBox, const RwV3d* pPoint) {
  // The two corners are tested independently, as a point can lower the box on one axis and raise
  // it on another.
  if (pPoint->x < pBox->inf.x) pBox->inf.x = pPoint->x;
  if (pPoint->y < pBox->inf.y) pBox->inf.y = pPoint->y;
  if (pPoint->z < pBox->inf.z) pBox->inf.z = pPoint->z;
  if (pPoint->x > pBox->sup.x) pBox->sup.x = pPoint->x;
  if (pPoint->y > pBox->sup.y) pBox->sup.y = pPoint->y;
  if (pPoint->z > pBox->sup.z) pBox->sup.z = pPoint->z;
  return pBox;
}

RwBBox* RwBBoxCalculate(RwBBox* pBox, const RwV3d* pPoints, RwInt32 iCount) {
  // Reads the first point unconditionally, so at least one point is required.
  RwBBoxInitialize(pBox, &pPoints[0]);
  for (RwInt32 i = 1; i < iCount; ++i) {
    RwBBoxAddPoint(pBox, &pPoints[i]);
  }
  return pBox;
}

RwBool RwBBoxContainsPoint(const RwBBox* pBox, const RwV3d* pPoint) {
  // The bounds are inclusive, so a box made from a single point contains that point.
  return pPoint->x >= pBox->inf.x && pPoint->x <= pBox->sup.x && pPoint->y >= pBox->inf.y &&
         pPoint->y <= pBox->sup.y && pPoint->z >= pBox->inf.z && pPoint->z <= pBox->sup.z;
}
