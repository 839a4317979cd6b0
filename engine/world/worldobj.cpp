// Objects in worlds: the ties of atomics and local lights to the atomic sectors their bounds
// reach, the world's extensions on cameras, atomics, clumps and lights (whose frame-sync
// hooks re-tie the object whenever its frame moves), adding and removing objects, the
// camera's frustum sectors, and the walks over sectors, ties and clumps.

#include <cstring>
#include <initializer_list>

#include "engine/os/os.h"
#include "engine/world/mesh_internal.h"

namespace {

// Cameras, atomics and lights have their frame-sync function saved in their extension and replaced
// by a hook, which calls the saved function first. For an atomic or local light the hook then
// gives back the old ties and walks down the world's plane sectors to make new ones. A tie sits in
// two lists at once, its sector's and its object's, and comes from a free list in the module
// block, so the module must be open before ties are made. A camera's hook stores the sectors in
// view, which the frustum walks read later, using render stamps to tell visited clumps apart.
struct WorldObjModuleBlock {
  RwFreeList* pAtomicTieFreeList;
  RwFreeList* pLightTieFreeList;
};

// The three function pointers are what CameraConstruct found on the camera; the hooks call through
// them and CameraDestruct puts them back. The sector array belongs to this extension, the sectors
// in it do not.
struct CameraWorldExt {
  RpWorldSector** ppFrustumSectors;  // NULL when none
  // Slots allocated, while iNumSectors counts the slots filled by the last sync, so iNumSectors
  // never exceeds it.
  RwInt32 iCapacity;
  RwInt32 iNumSectors;
  // NULL while the camera is in no world; the sync hook then leaves the sector list alone.
  RpWorld* pWorld;
  RwCameraBeginUpdateFunc pfnBeginUpdate;
  RwCameraEndUpdateFunc pfnEndUpdate;
  RwObjectHasFrameSyncFunction pfnSync;
  RwUInt16 uRenderStamp;  // of the last walk of the clumps in the frustum
};

// With pWorld NULL the sync hook still calls pfnSync but makes no ties.
struct AtomicWorldExt {
  RpWorld* pWorld;
  RwObjectHasFrameSyncFunction pfnSync;
};

// Doubles as the membership mark: while pWorld is set, the clump is linked in that world's clump
// list and cannot be added again.
struct ClumpWorldExt {
  RpWorld* pWorld;
};

// Set for directional lights as well, which get no ties but are linked in a list of the world.
struct LightWorldExt {
  RpWorld* pWorld;
  RwObjectHasFrameSyncFunction pfnSync;
};

// The module offset is filled in when the module opens, the four extension offsets when the
// plugins are attached; until then -1 makes them unusable.
RwInt32 s_iWorldObjModuleOffset = -1;
RwInt32 s_iCameraExtOffset = -1;
RwInt32 s_iAtomicExtOffset = -1;
RwInt32 s_iClumpExtOffset = -1;
RwInt32 s_iLightExtOffset = -1;
// These four sizes are read when the module opens, so a change after that does nothing to the free
// lists already made.
RwInt32 s_iAtomicTiesPerBlock = 256;
RwInt32 s_iAtomicTieBlocksToPrealloc = 1;
RwInt32 s_iLightTiesPerBlock = 32;
RwInt32 s_iLightTieBlocksToPrealloc = 1;

// Slots added whenever the list is full: the capacity goes 0, 50, 100, so the 51st sector in view
// causes the second allocation.
constexpr RwInt32 kFrustumGrowth = 50;
// The device's render-order hint: (NULL, NULL, TRUE for front to back).
constexpr RwInt32 kRenderOrderHintSlot = 22;

// Valid only once WorldObjModuleOpen has stored the offset.
WorldObjModuleBlock* WorldObjBlock() {
  return static_cast<WorldObjModuleBlock*>(RwEngineGetModuleBlock(s_iWorldObjModuleOffset));
}

// Extension data lies inside the object's own memory, iOffset bytes from its start. Const is cast
// away so that getters taking const objects can use the same helper.
template <typename T>
T* Ext(const void* pObject, RwInt32 iOffset) {
  return reinterpret_cast<T*>(const_cast<RwUInt8*>(static_cast<const RwUInt8*>(pObject)) + iOffset);
}
CameraWorldExt* CameraExt(const RwCamera* pCamera) { return Ext<CameraWorldExt>(pCamera, s_iCameraExtOffset); }
AtomicWorldExt* AtomicExt(const RpAtomic* pAtomic) { return Ext<AtomicWorldExt>(pAtomic, s_iAtomicExtOffset); }
ClumpWorldExt* ClumpExt(const RpClump* pClump) { return Ext<ClumpWorldExt>(pClump, s_iClumpExtOffset); }
LightWorldExt* LightExt(const RpLight* pLight) { return Ext<LightWorldExt>(pLight, s_iLightExtOffset); }

// A tie has two links, so the helper must match the list being walked: reading a sector-list link
// through sLinkInObject would give a pointer that is off by the distance between the two members.
RpTie* TieInSector(RwLLLink* pLink) { return RwLLLinkGetData(pLink, RpTie, sLinkInSector); }
RpTie* TieInObject(RwLLLink* pLink) { return RwLLLinkGetData(pLink, RpTie, sLinkInObject); }

// Both links come out before the entry goes back, or one of the lists would still run through
// memory the free list may hand out again. pList must be the list the tie was taken from.
void FreeTie(RpTie* pTie, RwFreeList* pList) {
  RwLLLinkRemove(&pTie->sLinkInSector);
  RwLLLinkRemove(&pTie->sLinkInObject);
  RwFreeListFree(pList, pTie);
}

// Every tie in an object's list goes back; one without its object or sector stays.
void RemoveObjectTies(RwLinkList* pTies, RwFreeList* pList) {
  RwLLLink* pEnd = RwLinkListGetTerminator(pTies);
  for (RwLLLink* pLink = RwLinkListGetFirstLLLink(pTies); pLink != pEnd;) {
    // Read before the tie is freed, because FreeTie unlinks this link and gives its memory back.
    RwLLLink* pNextLink = pLink->pNext;
    RpTie* pTie = TieInObject(pLink);
    // Light ties pass through here too, with pLight filled in and not pAtomic, so the test counts
    // on the two fields sharing storage.
    if (pTie->pAtomic != nullptr && pTie->pSector != nullptr) {
      FreeTie(pTie, pList);
    }
    pLink = pNextLink;
  }
}

void RemoveAtomicTies(RpAtomic* pAtomic) {
  RemoveObjectTies(&pAtomic->sLlWorldSectorsInAtomic, WorldObjBlock()->pAtomicTieFreeList);
}
void RemoveLightTies(RpLight* pLight) { RemoveObjectTies(&pLight->sWorldSectorsInLight, WorldObjBlock()->pLightTieFreeList); }

// Frees whatever it finds, with no test for an object, so it must not run while ForAllSectorTies
// is walking the same list: the marker there lives on the stack and did not come from a free list.
void FreeSectorList(RwLinkList* pTies, RwFreeList* pList) {
  RwLLLink* pEnd = RwLinkListGetTerminator(pTies);
  for (RwLLLink* pLink = RwLinkListGetFirstLLLink(pTies); pLink != pEnd;) {
    RwLLLink* pNextLink = pLink->pNext;
    FreeTie(TieInSector(pLink), pList);
    pLink = pNextLink;
  }
}

// Calls fn on every atomic sector the box reaches; stops when fn answers false.
template <typename Fn>
void ForSectorsInBox(RpWorld* pWorld, const RwBBox& sBox, const char* pszWalk, Fn fnEach) {
  // The stack takes the place of recursion: it holds right children still to be visited, and the
  // walk ends when a pop yields NULL.
  RpSectorStack sStack;
  RpSectorStackInit(&sStack);
  RpSector* pSector = pWorld->pRootSector;
  while (pSector != nullptr) {
    // A negative type marks an atomic sector, a leaf of the tree; otherwise the type is the axis
    // the plane splits.
    if (pSector->iType < 0) {
      if (!fnEach(reinterpret_cast<RpWorldSector*>(pSector))) {
        return;
      }
      pSector = RpSectorStackPop(&sStack);
      continue;
    }
    const auto* pPlane = reinterpret_cast<const RpPlaneSector*>(pSector);
    const RwInt32 iAxis = pPlane->iType;
    // The two sides may overlap, so both tests are needed. With a left value of 10 and a right
    // value of 8, a box from 9 to 12 reaches both children, while one from 10 to 12 reaches the
    // right one only, because touching the limit does not count.
    const RwBool bLeft = RpV3dComponent(&sBox.inf, iAxis) < pPlane->fLeftValue;
    const RwBool bRight = RpV3dComponent(&sBox.sup, iAxis) > pPlane->fRightValue;
    if (bLeft) {
      // When the push is refused the walk ends at once; sectors already passed to the callback
      // stay handled.
      if (bRight && !RpSectorStackPush(&sStack, pPlane->apChildren[1], pszWalk)) {
        return;
      }
      pSector = pPlane->apChildren[0];
    } else if (bRight) {
      pSector = pPlane->apChildren[1];
    } else {
      // The box lies wholly in a gap between the children, for instance from 5 to 8 with a left
      // value of 5 and a right value of 8, so nothing below this plane is reached.
      pSector = RpSectorStackPop(&sStack);
    }
  }
}

RwBBox BoxAround(const RwV3d& sCentre, RwReal fRadius) {
  // The first corner is sup and the second inf, so the order of the two braces matters: centre 5
  // and radius 2 give sup 7 and inf 3.
  return {{sCentre.x + fRadius, sCentre.y + fRadius, sCentre.z + fRadius},
          {sCentre.x - fRadius, sCentre.y - fRadius, sCentre.z - fRadius}};
}

// A tie for each sector the box reaches. Without a tie to be had the object stays drawn (or
// lit) through the ties it already has.
template <typename Fn>
void TieToSectors(RpWorld* pWorld, const RwBBox& sBox, RwFreeList* pList, RwLinkList* pObjectTies,
                  const char* pszWalk, Fn fnSectorList, void* pObject, RwBool bLight) {
  // The object's old ties must be gone by now. Nothing here looks for an existing tie, so a
  // leftover one would make its sector list the object twice.
  ForSectorsInBox(pWorld, sBox, pszWalk, [&](RpWorldSector* pSector) {
    // pList has to fit bLight, because the removal functions give atomic ties and light ties back
    // to different free lists.
    auto* pTie = static_cast<RpTie*>(RwFreeListAlloc(pList));
    if (pTie == nullptr) {
      RwOsLogError("%s: no tie left; the object is not tied to the rest of its sectors", pszWalk);
      return false;
    }
    if (bLight) {
      pTie->pLight = static_cast<RpLight*>(pObject);
    } else {
      pTie->pAtomic = static_cast<RpAtomic*>(pObject);
    }
    pTie->pSector = pSector;
    // Both links are set before the walk goes on, since FreeTie unlinks both without asking.
    RwLinkListAddLLLink(fnSectorList(pSector), &pTie->sLinkInSector);
    RwLinkListAddLLLink(pObjectTies, &pTie->sLinkInObject);
    return true;
  });
}

void TieAtomic(RpAtomic* pAtomic, RpWorld* pWorld) {
  const RwSphere* pSphere = RpAtomicGetWorldBoundingSphere(pAtomic);
  // The flag is read when the ties are made and decides the sector list for all of them, so
  // changing it on a tied atomic has no effect on its lists until the next sync.
  const RwBool bCollision = (RpAtomicGetFlags(pAtomic) & rpATOMICCOLLISIONTEST) != 0;
  TieToSectors(
      pWorld, BoxAround(pSphere->center, pSphere->radius), WorldObjBlock()->pAtomicTieFreeList,
      &pAtomic->sLlWorldSectorsInAtomic, "RpAtomic world sync",
      [bCollision](RpWorldSector* pSector) {
        return bCollision ? &pSector->sCollAtomicsInWorldSector : &pSector->sNoCollAtomicsInWorldSector;
      },
      pAtomic, FALSE);
}

// A bit test and not a comparison, so any type whose value contains the rpLIGHTPOINT bit counts as
// local; the other types go in the world's directional list.
RwBool LocalLight(const RpLight* pLight) { return (RpLightGetType(pLight) & rpLIGHTPOINT) != 0; }

// ---------------------------------------------------------------------------------------
// Frame-sync and update hooks

RwObjectHasFrame* AtomicWorldSync(RwObjectHasFrame* pObject) {
  // The cast relies on sObject being at the start of RpAtomic; the camera and light hooks rely on
  // the same layout.
  auto* pAtomic = reinterpret_cast<RpAtomic*>(pObject);
  AtomicWorldExt* pExt = AtomicExt(pAtomic);
  // If the saved function refuses, the hook stops here and the old ties stay in place.
  if (pExt->pfnSync(pObject) == nullptr) {
    return nullptr;
  }
  if (pExt->pWorld != nullptr) {
    // The ties are rebuilt from nothing on each sync, even when the atomic still reaches the same
    // sectors. Removing them first also returns entries that TieAtomic can use again.
    RemoveAtomicTies(pAtomic);
    TieAtomic(pAtomic, pExt->pWorld);
  }
  return pObject;
}

RwObjectHasFrame* LightWorldSync(RwObjectHasFrame* pObject) {
  auto* pLight = reinterpret_cast<RpLight*>(pObject);
  LightWorldExt* pExt = LightExt(pLight);
  // Unlike the atomic's hook, this one raises an error on a refusal yet still answers the object;
  // the ties are left as they were.
  if (pExt->pfnSync(pObject) == nullptr) {
    RwErrorRaise(0, RwErrorMakeCode(E_RW_NULLP));
    return pObject;
  }
  RwFrame* pFrame = RpLightGetFrame(pLight);
  // Directional lights are found through the world's own list and need no ties, and a light
  // without a frame has no position to build a box around.
  if (!LocalLight(pLight) || pExt->pWorld == nullptr || pFrame == nullptr) {
    return pObject;
  }
  RemoveLightTies(pLight);
  // The box uses the frame's world position and fRadius as it stands, so a new radius shows in the
  // ties only after another sync.
  const RwMatrix* pLTM = RwFrameGetLTM(pFrame);
  TieToSectors(
      pExt->pWorld, BoxAround(pLTM->pos, pLight->fRadius), WorldObjBlock()->pLightTieFreeList, &pLight->sWorldSectorsInLight,
      "RpLight world sync", [](RpWorldSector* pSector) { return &pSector->sLightsInWorldSector; }, pLight, TRUE);
  return pObject;
}

// The corner of the box the plane's selectors pick: per axis the minimum where the outward
// normal is not negative, so that the corner furthest inside the plane is tested.
RwV3d SelectedCorner(const RwBBox& sBox, const RwFrustumPlane& sPlane) {
  // For a normal of (1, 0, -1) and a box from x 2 to 6 and z 1 to 4, the corner has x 2 and z 4.
  // Its dot product is -2, the smallest any point of the box can give.
  return {sPlane.closestX ? sBox.inf.x : sBox.sup.x, sPlane.closestY ? sBox.inf.y : sBox.sup.y,
          sPlane.closestZ ? sBox.inf.z : sBox.sup.z};
}

RwBool SectorInFrustum(const RwCamera* pCamera, const RpWorldSector* pSector) {
  for (const RwFrustumPlane& sPlane : pCamera->asFrustumPlanes) {
    const RwV3d sCorner = SelectedCorner(pSector->sBoundingBox, sPlane);
    // If even this corner is beyond one plane, the whole box is outside. Passing all planes proves
    // less: a box near an edge of the frustum may pass without touching it. A result of exactly 0
    // counts as inside.
    if (RwV3dDotProduct(&sPlane.normal, &sCorner) - sPlane.distance > 0.0f) {
      return FALSE;
    }
  }
  return TRUE;
}

// Appends a sector to the camera's list; FALSE when the list cannot grow.
RwBool AppendFrustumSector(CameraWorldExt* pExt, RpWorldSector* pSector, RwInt32 iCount) {
  // Growing once is enough because the caller raises iCount by one per stored sector, so it is
  // never past iCapacity by more than the slot wanted now.
  if (iCount >= pExt->iCapacity) {
    const RwInt32 iCapacity = pExt->iCapacity + kFrustumGrowth;
    const size_t uBytes = sizeof(RpWorldSector*) * static_cast<size_t>(iCapacity);
    void* pGrown = pExt->ppFrustumSectors != nullptr ? RwRealloc(pExt->ppFrustumSectors, uBytes) : RwMalloc(uBytes);
    // The pointer and capacity change only after the allocation succeeds, so a failure leaves the
    // sectors gathered so far in use.
    if (pGrown == nullptr) {
      RpWorldRaiseNoMemory(uBytes);
      return FALSE;
    }
    pExt->ppFrustumSectors = static_cast<RpWorldSector**>(pGrown);
    pExt->iCapacity = iCapacity;
  }
  pExt->ppFrustumSectors[iCount] = pSector;
  return TRUE;
}

// Needs a world and a camera frame, both checked by CameraWorldSync. The list is refilled from
// index 0 and its memory is kept between syncs.
void ComputeFrustumSectors(RwCamera* pCamera, CameraWorldExt* pExt) {
  RpWorld* pWorld = pExt->pWorld;
  const RwV3d sPosition = RwFrameGetLTM(RwCameraGetFrame(pCamera))->pos;
  // The descent compares this box with one axis at a time, which is cheap; the tighter test
  // against the frustum planes is left to the leaves.
  const RwBBox& sBox = pCamera->sFrustumBoundBox;
  RwInt32 iCount = 0;
  RpSectorStack sStack;
  RpSectorStackInit(&sStack);
  RpSector* pSector = pWorld->pRootSector;
  while (pSector != nullptr) {
    if (pSector->iType < 0) {
      auto* pAtomicSector = reinterpret_cast<RpWorldSector*>(pSector);
      if (SectorInFrustum(pCamera, pAtomicSector)) {
        // When the list cannot grow the walk stops, and the sectors stored up to here still count
        // as in view.
        if (!AppendFrustumSector(pExt, pAtomicSector, iCount)) {
          break;
        }
        ++iCount;
      }
      pSector = RpSectorStackPop(&sStack);
      continue;
    }
    const auto* pPlane = reinterpret_cast<const RpPlaneSector*>(pSector);
    const RwInt32 iAxis = pPlane->iType;
    // d1 is negative when the box reaches the left child and d2 when it reaches the right one.
    // With a left value of 10, a right value of 8 and a box from 9 to 12, they are -1 and -4, so
    // both children are visited.
    const RwReal d1 = RpV3dComponent(&sBox.inf, iAxis) - pPlane->fLeftValue;
    const RwReal d2 = pPlane->fRightValue - RpV3dComponent(&sBox.sup, iAxis);
    if (d1 < 0.0f && d2 < 0.0f) {
      // Take a camera at 20 and a plane at 10. Back to front, bLeftFirst is true and the far left
      // child comes first; front to back, it is false and the near right child does.
      const RwBool bCameraRight = RpV3dComponent(&sPosition, iAxis) > pPlane->fValue;
      // Back to front: the side away from the camera first; otherwise the near side.
      const RwBool bLeftFirst = pWorld->iRenderOrder == rpWORLDRENDERBACK2FRONT ? bCameraRight : !bCameraRight;
      RpSector* pFirst = pPlane->apChildren[bLeftFirst ? 0 : 1];
      RpSector* pSecond = pPlane->apChildren[bLeftFirst ? 1 : 0];
      // The whole subtree of the first child is walked before this one is popped, which is what
      // puts the stored list in drawing order.
      if (!RpSectorStackPush(&sStack, pSecond, "RwCamera frustum sectors")) {
        break;
      }
      pSector = pFirst;
    } else {
      // A box that reaches neither child goes right here, where ForSectorsInBox would drop the
      // subtree; the plane test at the leaves then decides.
      pSector = pPlane->apChildren[d1 < 0.0f ? 0 : 1];
    }
  }
  // Set after the loop, so a walk that was cut short also publishes the number of slots it really
  // filled.
  pExt->iNumSectors = iCount;
}

RwObjectHasFrame* CameraWorldSync(RwObjectHasFrame* pObject) {
  auto* pCamera = reinterpret_cast<RwCamera*>(pObject);
  CameraWorldExt* pExt = CameraExt(pCamera);
  // On a refusal the sector list of the previous sync stays in use.
  if (pExt->pfnSync(pObject) == nullptr) {
    return nullptr;
  }
  if (pExt->pWorld != nullptr && RwCameraGetFrame(pCamera) != nullptr) {
    ComputeFrustumSectors(pCamera, pExt);
    // The slot may be empty, in which case the device gets no hint.
    if (RwStandardFunc pfnHint = RwEngineInstance->apfnStdFunc[kRenderOrderHintSlot]) {
      pfnHint(nullptr, nullptr, pExt->pWorld->iRenderOrder == rpWORLDRENDERFRONT2BACK);
    }
  }
  return pObject;
}

RwCamera* CameraWorldBeginUpdate(RwCamera* pCamera) {
  CameraWorldExt* pExt = CameraExt(pCamera);
  // World and frame number are set before the saved function is called, so it already runs with
  // the new values. A camera without a world makes the current world NULL.
  RwEngineInstance->pCurWorld = pExt->pWorld;
  ++RwEngineInstance->uRenderFrame;
  RwCamera* pResult = pExt->pfnBeginUpdate(pCamera);
  if (pResult == nullptr) {
    // Nothing is drawn after a refused update, so no world is current either.
    RwEngineInstance->pCurWorld = nullptr;
  }
  return pResult;
}

RwCamera* CameraWorldEndUpdate(RwCamera* pCamera) {
  // Cleared before the saved function runs, so no world is current while the update is being
  // ended.
  RwEngineInstance->pCurWorld = nullptr;
  return CameraExt(pCamera)->pfnEndUpdate(pCamera);
}

// ---------------------------------------------------------------------------------------
// Extension callbacks

void* CameraConstruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  auto* pCamera = static_cast<RwCamera*>(pObject);
  CameraWorldExt* pExt = Ext<CameraWorldExt>(pObject, iOffset);
  // Zero gives an empty sector list with no capacity and no world, the state AppendFrustumSector
  // and the sync hook start from.
  std::memset(pExt, 0, sizeof(*pExt));
  // The saving must come before the three assignments below; the other way round, each hook would
  // save itself and call itself without end.
  pExt->pfnBeginUpdate = pCamera->pfnBeginUpdate;
  pExt->pfnEndUpdate = pCamera->pfnEndUpdate;
  pExt->pfnSync = pCamera->sObject.pfnSync;
  pCamera->pfnBeginUpdate = CameraWorldBeginUpdate;
  pCamera->pfnEndUpdate = CameraWorldEndUpdate;
  pCamera->sObject.pfnSync = CameraWorldSync;
  return pObject;
}

void* CameraDestruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  auto* pCamera = static_cast<RwCamera*>(pObject);
  CameraWorldExt* pExt = Ext<CameraWorldExt>(pObject, iOffset);
  if (pExt->ppFrustumSectors != nullptr) {
    RwFree(pExt->ppFrustumSectors);
    pExt->ppFrustumSectors = nullptr;
  }
  pExt->iCapacity = 0;
  pExt->iNumSectors = 0;
  // This undoes the hooks correctly as long as any extension that hooked the camera later has
  // already put back what it found.
  pCamera->pfnBeginUpdate = pExt->pfnBeginUpdate;
  pCamera->pfnEndUpdate = pExt->pfnEndUpdate;
  pCamera->sObject.pfnSync = pExt->pfnSync;
  return pObject;
}

void* CameraCopy(void* pDst, const void* pSrc, RwInt32 iOffset, RwInt32 iSize) {
  // Only the world carries over. The sector array stays with the source, since sharing it would
  // make both cameras free the same memory.
  if (RpWorld* pWorld = Ext<CameraWorldExt>(pSrc, iOffset)->pWorld) {
    RpWorldAddCamera(pWorld, static_cast<RwCamera*>(pDst));
  }
  return pDst;
}

void* AtomicConstruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  auto* pAtomic = static_cast<RpAtomic*>(pObject);
  AtomicWorldExt* pExt = Ext<AtomicWorldExt>(pObject, iOffset);
  pExt->pWorld = nullptr;
  // One behind the running frame, so a new atomic does not carry the current frame's number; with
  // the counter at 0 the cast wraps to 65535.
  pAtomic->uRenderFrame = static_cast<RwUInt16>(RwEngineInstance->uRenderFrame - 1);
  pExt->pfnSync = pAtomic->sObject.pfnSync;
  pAtomic->sObject.pfnSync = AtomicWorldSync;
  return pObject;
}

void* AtomicDestruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  auto* pAtomic = static_cast<RpAtomic*>(pObject);
  // The ties go while the atomic is still whole, because they point to it and are linked through a
  // list inside it.
  RemoveAtomicTies(pAtomic);
  pAtomic->sObject.pfnSync = Ext<AtomicWorldExt>(pObject, iOffset)->pfnSync;
  return pObject;
}

void* ClumpConstruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  Ext<ClumpWorldExt>(pObject, iOffset)->pWorld = nullptr;
  return pObject;
}

void* ClumpDestruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) { return pObject; }

void* ClumpCopy(void* pDst, const void* pSrc, RwInt32 iOffset, RwInt32 iSize) {
  // Joining through RpWorldAddClump also brings the atomics, lights and cameras the copy holds
  // into the world.
  if (RpWorld* pWorld = Ext<ClumpWorldExt>(pSrc, iOffset)->pWorld) {
    RpWorldAddClump(pWorld, static_cast<RpClump*>(pDst));
  }
  return pDst;
}

void* LightConstruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  auto* pLight = static_cast<RpLight*>(pObject);
  LightWorldExt* pExt = Ext<LightWorldExt>(pObject, iOffset);
  pExt->pWorld = nullptr;
  pExt->pfnSync = pLight->sObject.pfnSync;
  pLight->sObject.pfnSync = LightWorldSync;
  return pObject;
}

void* LightDestruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  auto* pLight = static_cast<RpLight*>(pObject);
  // Finds an empty list for a directional light, and also for a light whose ties were unlinked
  // when the module closed.
  RemoveLightTies(pLight);
  pLight->sObject.pfnSync = Ext<LightWorldExt>(pObject, iOffset)->pfnSync;
  return pObject;
}

void* LightCopy(void* pDst, const void* pSrc, RwInt32 iOffset, RwInt32 iSize) {
  // The copy gets a list link of its own, and ties from its own syncs, rather than those of the
  // source.
  if (RpWorld* pWorld = Ext<LightWorldExt>(pSrc, iOffset)->pWorld) {
    RpWorldAddLight(pWorld, static_cast<RpLight*>(pDst));
  }
  return pDst;
}

// ---------------------------------------------------------------------------------------
// Bin-mesh data of geometry and sectors

// Reads an owner's bin-mesh data (any bytes after what it claims are skipped) and makes it
// the owner's mesh header.
RwStream* ReadOwnerMeshHeader(RwStream* pStream, RwInt32 iLength, const RpMaterialList* pMaterials, RwBool bNative,
                              RwInt32 iNumVertices, RpMeshHeader** ppOwnerHeader) {
  RpMeshHeader* pHeader = RpBinMeshStreamRead(pStream, iLength, pMaterials, bNative, iNumVertices);
  if (pHeader == nullptr) {
    return nullptr;
  }
  // The size is worked out again from the finished header. With a length of 120 and a size of 100,
  // the 20 bytes left over are skipped so that the stream stands at the end of the data.
  const RwInt32 iUsed = RpBinMeshStreamGetSize(pHeader, bNative);
  if (iLength > iUsed && RwStreamSkip(pStream, static_cast<RwUInt32>(iLength - iUsed)) == nullptr) {
    // The new header has no owner yet, so it must be freed here; the owner keeps its previous one.
    RpMeshHeaderDestroy(pHeader);
    return nullptr;
  }
  // The old header goes only after the new one has been read in full, so a failed read leaves the
  // owner unchanged.
  if (*ppOwnerHeader != nullptr) {
    RpMeshHeaderDestroy(*ppOwnerHeader);
  }
  *ppOwnerHeader = pHeader;
  return pStream;
}

RwStream* GeometryBinMeshRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  auto* pGeometry = static_cast<RpGeometry*>(pObject);
  // A geometry carries its own material list and native flag, unlike a sector, which borrows both
  // from its world.
  return ReadOwnerMeshHeader(pStream, iLength, &pGeometry->sMatList, (pGeometry->uFlags & rpGEOMETRYNATIVE) != 0,
                             pGeometry->iNumVertices, &pGeometry->pMesh);
}

RwStream* GeometryBinMeshWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset,
                               RwInt32 iSize) {
  const auto* pGeometry = static_cast<const RpGeometry*>(pObject);
  return RpBinMeshStreamWrite(pStream, pGeometry->pMesh, &pGeometry->sMatList,
                              (pGeometry->uFlags & rpGEOMETRYNATIVE) != 0);
}

RwInt32 GeometryBinMeshGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  const auto* pGeometry = static_cast<const RpGeometry*>(pObject);
  // Must use the same flag as the writer, because the size depends on it and has to match the
  // bytes written.
  return RpBinMeshStreamGetSize(pGeometry->pMesh, (pGeometry->uFlags & rpGEOMETRYNATIVE) != 0);
}

RwStream* SectorBinMeshRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  auto* pSector = static_cast<RpWorldSector*>(pObject);
  // The material list and native flag are the world's, so the sector must already be part of a
  // world when its stream data is read.
  const RpWorld* pWorld = RpWorldFindSectorWorld(pSector);
  if (pWorld == nullptr) {
    RwOsLogError("SectorBinMeshRead: the sector is in no world");
    return nullptr;
  }
  return ReadOwnerMeshHeader(pStream, iLength, &pWorld->sMatList, (pWorld->uFlags & rpGEOMETRYNATIVE) != 0,
                             pSector->uNumVertices, &pSector->pMeshHeader);
}

RwStream* SectorBinMeshWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset,
                             RwInt32 iSize) {
  const auto* pSector = static_cast<const RpWorldSector*>(pObject);
  const RpWorld* pWorld = RpWorldFindSectorWorld(pSector);
  if (pWorld == nullptr) {
    return nullptr;
  }
  return RpBinMeshStreamWrite(pStream, pSector->pMeshHeader, &pWorld->sMatList,
                              (pWorld->uFlags & rpGEOMETRYNATIVE) != 0);
}

RwInt32 SectorBinMeshGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  const auto* pSector = static_cast<const RpWorldSector*>(pObject);
  const RpWorld* pWorld = RpWorldFindSectorWorld(pSector);
  if (pWorld == nullptr) {
    // Without a world there is no native flag to work out a size with.
    return 0;
  }
  return RpBinMeshStreamGetSize(pSector->pMeshHeader, (pWorld->uFlags & rpGEOMETRYNATIVE) != 0);
}

// ---------------------------------------------------------------------------------------
// Module

// Ties still out at the close belong to objects that outlive this module (their classes close
// before it): they are unlinked so that those objects' destruction finds no ties to give back.
void UnlinkUsedTie(void* pEntry, void* pData) {
  // The entry itself is not given back, because the caller destroys the whole free list right
  // after this pass.
  auto* pTie = static_cast<RpTie*>(pEntry);
  RwLLLinkRemove(&pTie->sLinkInSector);
  RwLLLinkRemove(&pTie->sLinkInObject);
}

void* WorldObjModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  auto* pBlock = reinterpret_cast<WorldObjModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  pBlock->pAtomicTieFreeList = RwFreeListCreateAndPreallocateSpace(sizeof(RpTie), s_iAtomicTiesPerBlock, 4,
                                                                   s_iAtomicTieBlocksToPrealloc, nullptr);
  if (pBlock->pAtomicTieFreeList == nullptr) {
    return nullptr;
  }
  pBlock->pLightTieFreeList = RwFreeListCreateAndPreallocateSpace(sizeof(RpTie), s_iLightTiesPerBlock, 4,
                                                                  s_iLightTieBlocksToPrealloc, nullptr);
  if (pBlock->pLightTieFreeList == nullptr) {
    // A failed open must leave nothing behind, so the first list goes when the second cannot be
    // made.
    RwFreeListDestroy(pBlock->pAtomicTieFreeList);
    pBlock->pAtomicTieFreeList = nullptr;
    return nullptr;
  }
  // Stored only after both lists exist, since WorldObjBlock works from this offset.
  s_iWorldObjModuleOffset = iOffset;
  // Starting at 1 keeps the counter apart from the zero stamp a new camera extension begins with.
  static_cast<RwGlobals*>(pInstance)->uRenderFrame = 1;
  return pInstance;
}

void* WorldObjModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  auto* pBlock = reinterpret_cast<WorldObjModuleBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  for (RwFreeList* pList : {pBlock->pAtomicTieFreeList, pBlock->pLightTieFreeList}) {
    if (pList != nullptr) {
      // The unlinking has to come before the destroy: the links are inside the entries, and
      // objects and sectors would otherwise point into released memory.
      RwFreeListForAllUsed(pList, UnlinkUsedTie, nullptr);
      RwFreeListDestroy(pList);
    }
  }
  std::memset(pBlock, 0, sizeof(*pBlock));
  return pInstance;
}

// Walks a sector's tie list letting the callback remove the tie it is given: a marker tie
// without an object, spliced in behind the current one, keeps the place.
template <typename Fn>
RwBool ForAllSectorTies(RwLinkList* pTies, Fn fnEach) {
  RpTie sMarker;
  // The empty object field is how other walks tell a marker from a real tie.
  sMarker.pAtomic = nullptr;
  sMarker.pSector = nullptr;
  RwLLLinkInitialize(&sMarker.sLinkInObject);
  RwLLLink* pEnd = RwLinkListGetTerminator(pTies);
  for (RwLLLink* pLink = RwLinkListGetFirstLLLink(pTies); pLink != pEnd;) {
    RpTie* pTie = TieInSector(pLink);
    // This is the marker of another walk over the same list, met when a callback starts a walk of
    // its own; it is stepped over and never passed to a callback.
    if (pTie->pAtomic == nullptr) {
      pLink = pLink->pNext;
      continue;
    }
    // A, B becomes A, marker, B. If the callback frees A, the marker still leads to B; if it frees
    // B as well, the unlinking updates the marker to what follows B. The marker's links are filled
    // first because pLink->pNext is overwritten below.
    sMarker.sLinkInSector.pNext = pLink->pNext;
    sMarker.sLinkInSector.pPrev = pLink;
    pLink->pNext->pPrev = &sMarker.sLinkInSector;
    pLink->pNext = &sMarker.sLinkInSector;
    const bool bGoOn = fnEach(pTie);
    // Read after the callback, not before, so that it reflects any ties the callback removed.
    RwLLLink* pNextLink = sMarker.sLinkInSector.pNext;
    // The marker is on this stack frame, so it must leave the list on the stopping path too.
    RwLLLinkRemove(&sMarker.sLinkInSector);
    if (!bGoOn) {
      return FALSE;
    }
    pLink = pNextLink;
  }
  return TRUE;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Attach

RwBool RpWorldObjectPluginAttach(void) {
  const RwInt32 iModule =
      RwEngineRegisterPlugin(sizeof(WorldObjModuleBlock), rwID_WORLDOBJMODULE, WorldObjModuleOpen, WorldObjModuleClose);
  s_iCameraExtOffset = RwCameraRegisterPlugin(sizeof(CameraWorldExt), rwID_WORLDOBJMODULE, CameraConstruct,
                                              CameraDestruct, CameraCopy);
  // There is no copy callback: a copied atomic is in no world until RpWorldAddClump gives it one.
  s_iAtomicExtOffset = RpAtomicRegisterPlugin(sizeof(AtomicWorldExt), rwID_WORLDOBJMODULE, AtomicConstruct,
                                              AtomicDestruct, nullptr);
  s_iClumpExtOffset =
      RpClumpRegisterPlugin(sizeof(ClumpWorldExt), rwID_WORLDOBJMODULE, ClumpConstruct, ClumpDestruct, ClumpCopy);
  s_iLightExtOffset =
      RpLightRegisterPlugin(sizeof(LightWorldExt), rwID_WORLDOBJMODULE, LightConstruct, LightDestruct, LightCopy);
  // The entries of a braced list are evaluated in order, so each plugin is registered before its
  // stream functions. Those of size 0 add no data to the object and are there to carry the stream
  // functions.
  const RwInt32 aiResults[] = {
      iModule,
      s_iCameraExtOffset,
      s_iAtomicExtOffset,
      s_iClumpExtOffset,
      s_iLightExtOffset,
      RpGeometryRegisterPlugin(0, rwID_BINMESHPLUGIN, nullptr, nullptr, nullptr),
      RpGeometryRegisterPluginStream(rwID_BINMESHPLUGIN, GeometryBinMeshRead, GeometryBinMeshWrite,
                                     GeometryBinMeshGetSize),
      RpWorldSectorRegisterPlugin(0, rwID_BINMESHPLUGIN, nullptr, nullptr, nullptr),
      RpWorldSectorRegisterPluginStream(rwID_BINMESHPLUGIN, SectorBinMeshRead, SectorBinMeshWrite,
                                        SectorBinMeshGetSize),
      RpGeometryRegisterPlugin(0, rwID_NATIVEDATAPLUGIN, nullptr, nullptr, nullptr),
      RpGeometryRegisterPluginStream(rwID_NATIVEDATAPLUGIN, RpNativeDataStreamRead,
                                     RpNativeDataStreamWrite, RpNativeDataStreamGetSize),
      RpWorldSectorRegisterPlugin(0, rwID_NATIVEDATAPLUGIN, nullptr, nullptr, nullptr),
      RpWorldSectorRegisterPluginStream(rwID_NATIVEDATAPLUGIN, RpWorldSectorNativeDataStreamRead,
                                        RpWorldSectorNativeDataStreamWrite, RpWorldSectorNativeDataStreamGetSize),
      RpAtomicRegisterPlugin(0, rwID_RIGHTTORENDER, nullptr, nullptr, nullptr),
      RpAtomicRegisterPluginStream(rwID_RIGHTTORENDER, RpAtomicRightToRenderStreamRead,
                                   RpAtomicRightToRenderStreamWrite, RpAtomicRightToRenderStreamGetSize),
      RpWorldRegisterPlugin(0, rwID_RIGHTTORENDER, nullptr, nullptr, nullptr),
      RpWorldRegisterPluginStream(rwID_RIGHTTORENDER, RpWorldRightToRenderStreamRead,
                                  RpWorldRightToRenderStreamWrite, RpWorldRightToRenderStreamGetSize),
      RpWorldSectorRegisterPlugin(0, rwID_RIGHTTORENDER, nullptr, nullptr, nullptr),
      RpWorldSectorRegisterPluginStream(rwID_RIGHTTORENDER, RpWorldSectorRightToRenderStreamRead,
                                        RpWorldSectorRightToRenderStreamWrite,
                                        RpWorldSectorRightToRenderStreamGetSize),
  };
  // All registrations have run by now; one negative result makes the whole attach fail, and those
  // that succeeded are not undone.
  for (RwInt32 iResult : aiResults) {
    if (iResult < 0) {
      return FALSE;
    }
  }
  return TRUE;
}

// Takes effect at the next opening of the module, when the free list is made.
RwBool RpTieSetFreeListParams(RwInt32 iEntriesPerBlock, RwInt32 iBlocksToPrealloc) {
  s_iAtomicTiesPerBlock = iEntriesPerBlock;
  s_iAtomicTieBlocksToPrealloc = iBlocksToPrealloc;
  return TRUE;
}

RwBool RpLightTieSetFreeListParams(RwInt32 iEntriesPerBlock, RwInt32 iBlocksToPrealloc) {
  s_iLightTiesPerBlock = iEntriesPerBlock;
  s_iLightTieBlocksToPrealloc = iBlocksToPrealloc;
  return TRUE;
}

void RpWorldSectorRemoveTies(RpWorldSector* pSector) {
  // Objects keep their ties to other sectors and lose just this one. The lists go back to two free
  // lists, so each call has to name the one its ties came from. Not to be called from a walk over
  // the same sector's ties.
  FreeSectorList(&pSector->sCollAtomicsInWorldSector, WorldObjBlock()->pAtomicTieFreeList);
  FreeSectorList(&pSector->sNoCollAtomicsInWorldSector, WorldObjBlock()->pAtomicTieFreeList);
  FreeSectorList(&pSector->sLightsInWorldSector, WorldObjBlock()->pLightTieFreeList);
}

// ---------------------------------------------------------------------------------------
// Adding and removing

RpWorld* RpWorldAddClump(RpWorld* pWorld, RpClump* pClump) {
  ClumpWorldExt* pExt = ClumpExt(pClump);
  // Unlike a light, a clump is not moved from one world to another: it must be removed first, even
  // when the world is the same.
  if (pExt->pWorld != nullptr) {
    RpWorldRaiseError(E_RP_WORLD_CLUMPINWORLD);
    return nullptr;
  }
  RwLinkListAddLLLink(&pWorld->sClumpList, &pClump->sInWorldLink);
  ++pWorld->iNumClumpsInWorld;
  pExt->pWorld = pWorld;
  RpClumpForAllAtomics(
      pClump,
      [](RpAtomic* pAtomic, void* pData) {
        // The world is set before the frame is marked, because the sync hook makes ties only for
        // an atomic that has one.
        AtomicExt(pAtomic)->pWorld = static_cast<RpWorld*>(pData);
        if (RwFrame* pFrame = RpAtomicGetFrame(pAtomic)) {
          RwFrameUpdateObjects(pFrame);
        }
        return pAtomic;
      },
      pWorld);
  RpClumpForAllLights(
      pClump,
      [](RpLight* pLight, void* pData) {
        // A light that is already in a world is taken out of it first, so adding it again does not
        // link it twice.
        RpWorldAddLight(static_cast<RpWorld*>(pData), pLight);
        return pLight;
      },
      pWorld);
  RpClumpForAllCameras(
      pClump,
      [](RwCamera* pCamera, void* pData) {
        RpWorldAddCamera(static_cast<RpWorld*>(pData), pCamera);
        return pCamera;
      },
      pWorld);
  if (RwFrame* pFrame = RpClumpGetFrame(pClump)) {
    RwMatrixOptimize(RwFrameGetMatrix(pFrame), nullptr);
    RwFrameUpdateObjects(pFrame);
  }
  return pWorld;
}

RpWorld* RpWorldRemoveClump(RpWorld* pWorld, RpClump* pClump) {
  ClumpWorldExt* pExt = ClumpExt(pClump);
  RpWorld* pHome = pExt->pWorld;
  if (pHome == nullptr) {
    RpWorldRaiseError(E_RP_WORLD_CLUMPNOTINWORLD);
    return nullptr;
  }
  // The lists the clump is in are its own world's, whichever world the caller named.
  --pHome->iNumClumpsInWorld;
  // The cursor of RwCameraForAllClumpsNotInFrustum must move on while this link still knows its
  // successor. It may land on the list's terminator, which that walk steps over.
  if (pHome->pCurrentClumpLink == &pClump->sInWorldLink) {
    pHome->pCurrentClumpLink = pClump->sInWorldLink.pNext;
  }
  RwLLLinkRemove(&pClump->sInWorldLink);
  pClump->sInWorldLink = {nullptr, nullptr};
  RpClumpForAllAtomics(
      pClump,
      [](RpAtomic* pAtomic, void* pData) {
        AtomicWorldExt* pAtomicExt = AtomicExt(pAtomic);
        // Atomics that belong to a different world by now keep their ties and their world.
        if (pAtomicExt->pWorld == pData) {
          if (pAtomic->pRepEntry != nullptr) {
            RwResourcesFreeResEntry(pAtomic->pRepEntry);
            // Cleared so that the freed entry is not used or freed again through this atomic.
            pAtomic->pRepEntry = nullptr;
          }
          RemoveAtomicTies(pAtomic);
          pAtomicExt->pWorld = nullptr;
        }
        return pAtomic;
      },
      pHome);
  RpClumpForAllLights(
      pClump,
      [](RpLight* pLight, void* pData) {
        // The check is needed because RpWorldRemoveLight takes the light out of whatever world it
        // is in, without looking at the world it is given.
        if (LightExt(pLight)->pWorld == pData) {
          RpWorldRemoveLight(static_cast<RpWorld*>(pData), pLight);
        }
        return pLight;
      },
      pHome);
  RpClumpForAllCameras(
      pClump,
      [](RwCamera* pCamera, void* pData) {
        if (CameraExt(pCamera)->pWorld == pData) {
          RpWorldRemoveCamera(static_cast<RpWorld*>(pData), pCamera);
        }
        return pCamera;
      },
      pHome);
  pExt->pWorld = nullptr;
  // Answers the world the caller named, even when the clump was taken out of another one.
  return pWorld;
}

RpWorld* RpWorldAddLight(RpWorld* pWorld, RpLight* pLight) {
  LightWorldExt* pExt = LightExt(pLight);
  if (pExt->pWorld != nullptr) {
    // One world's list at a time: a second link would leave the first list pointing at it.
    RpWorldRemoveLight(pExt->pWorld, pLight);
  }
  // Set before the frame is marked for update, since the sync hook makes no ties for a light
  // without a world.
  pExt->pWorld = pWorld;
  if (LocalLight(pLight)) {
    if (RwFrame* pFrame = RpLightGetFrame(pLight)) {
      RwFrameUpdateObjects(pFrame);
    }
    RwLinkListAddLLLink(&pWorld->sLightList, &pLight->sInWorld);
  } else {
    RwLinkListAddLLLink(&pWorld->sDirectionalLightList, &pLight->sInWorld);
  }
  return pWorld;
}

RpWorld* RpWorldRemoveLight(RpWorld* pWorld, RpLight* pLight) {
  LightExt(pLight)->pWorld = nullptr;
  RemoveLightTies(pLight);
  // A NULL pNext means the light is in no list. Unlinking needs the link alone, so it works for
  // the local and the directional list alike.
  if (pLight->sInWorld.pNext != nullptr) {
    RwLLLinkRemove(&pLight->sInWorld);
    pLight->sInWorld = {nullptr, nullptr};
  }
  return pWorld;
}

RpWorld* RpWorldAddCamera(RpWorld* pWorld, RwCamera* pCamera) {
  if (pWorld == nullptr || pCamera == nullptr) {
    return nullptr;
  }
  if (RwFrame* pFrame = RwCameraGetFrame(pCamera)) {
    RwFrameUpdateObjects(pFrame);
  }
  // A camera already in a world changes over without an error. The sectors are not worked out
  // here; CameraWorldSync does that at a frame sync.
  CameraExt(pCamera)->pWorld = pWorld;
  return pWorld;
}

RpWorld* RpWorldRemoveCamera(RpWorld* pWorld, RwCamera* pCamera) {
  if (pCamera == nullptr) {
    return nullptr;
  }
  CameraWorldExt* pExt = CameraExt(pCamera);
  // A camera in no world answers NULL, so the caller can tell that nothing was removed.
  if (pExt->pWorld == nullptr) {
    return nullptr;
  }
  if (pExt->ppFrustumSectors != nullptr) {
    RwFree(pExt->ppFrustumSectors);
    pExt->ppFrustumSectors = nullptr;
  }
  pExt->iCapacity = 0;
  // The count has to drop along with the array, because RwCameraForAllSectorsInFrustum trusts it
  // without testing the pointer.
  pExt->iNumSectors = 0;
  pExt->pWorld = nullptr;
  return pWorld;
}

RpWorld* RpClumpGetWorld(const RpClump* pClump) { return ClumpExt(pClump)->pWorld; }
RpWorld* RpAtomicGetWorld(const RpAtomic* pAtomic) { return AtomicExt(pAtomic)->pWorld; }
RpWorld* RpLightGetWorld(const RpLight* pLight) { return LightExt(pLight)->pWorld; }
RpWorld* RwCameraGetWorld(const RwCamera* pCamera) { return CameraExt(pCamera)->pWorld; }

// ---------------------------------------------------------------------------------------
// Walks

namespace {
// The sectors an object's ties reach, in tie order; the callback may remove the tie it is
// given.
void ForAllTiedSectors(RwLinkList* pTies, RpWorldSectorCallBack pfnCallBack, void* pData) {
  RwLLLink* pEnd = RwLinkListGetTerminator(pTies);
  for (RwLLLink* pLink = RwLinkListGetFirstLLLink(pTies); pLink != pEnd;) {
    // Read ahead, so the callback may remove the current tie but not the one after it;
    // ForAllSectorTies, with its marker, allows both.
    RwLLLink* pNextLink = pLink->pNext;
    if (pfnCallBack(TieInObject(pLink)->pSector, pData) == nullptr) {
      break;
    }
    pLink = pNextLink;
  }
}
}  // namespace

RpAtomic* RpAtomicForAllWorldSectors(RpAtomic* pAtomic, RpWorldSectorCallBack pfnCallBack, void* pData) {
  ForAllTiedSectors(&pAtomic->sLlWorldSectorsInAtomic, pfnCallBack, pData);
  return pAtomic;
}

RpLight* RpLightForAllWorldSectors(RpLight* pLight, RpWorldSectorCallBack pfnCallBack, void* pData) {
  // A directional light reaches all sectors of its world, and none while it has no world.
  if (!LocalLight(pLight)) {
    if (RpWorld* pWorld = LightExt(pLight)->pWorld) {
      RpWorldForAllWorldSectors(pWorld, pfnCallBack, pData);
    }
    return pLight;
  }
  ForAllTiedSectors(&pLight->sWorldSectorsInLight, pfnCallBack, pData);
  return pLight;
}

RwCamera* RwCameraForAllSectorsInFrustum(RwCamera* pCamera, RpWorldSectorCallBack pfnCallBack, void* pData) {
  const CameraWorldExt* pExt = CameraExt(pCamera);
  // Walks the list stored by the last sync, in drawing order; a NULL from the callback ends the
  // walk.
  for (RwInt32 i = 0; i < pExt->iNumSectors; ++i) {
    if (pfnCallBack(pExt->ppFrustumSectors[i], pData) == nullptr) {
      break;
    }
  }
  return pCamera;
}

RpWorldSector* RpWorldSectorForAllAtomics(RpWorldSector* pSector, RpAtomicCallBack pfnCallBack, void* pData) {
  auto fnEach = [=](RpTie* pTie) { return pfnCallBack(pTie->pAtomic, pData) != nullptr; };
  // An atomic is tied into just one of the two lists of a sector, so it comes up once here, though
  // again in each other sector it reaches. A stop in the first list skips the second.
  if (ForAllSectorTies(&pSector->sCollAtomicsInWorldSector, fnEach)) {
    ForAllSectorTies(&pSector->sNoCollAtomicsInWorldSector, fnEach);
  }
  return pSector;
}

RpWorldSector* RpWorldSectorForAllCollisionAtomics(RpWorldSector* pSector, RpAtomicCallBack pfnCallBack,
                                                    void* pData) {
  ForAllSectorTies(&pSector->sCollAtomicsInWorldSector,
                   [=](RpTie* pTie) { return pfnCallBack(pTie->pAtomic, pData) != nullptr; });
  return pSector;
}

RpWorldSector* RpWorldSectorForAllLights(RpWorldSector* pSector, RpLightCallBack pfnCallBack, void* pData) {
  // Lights tied to the sector come first; if the callback stops among them, the directional lights
  // are not visited.
  if (!ForAllSectorTies(&pSector->sLightsInWorldSector,
                        [=](RpTie* pTie) { return pfnCallBack(pTie->pLight, pData) != nullptr; })) {
    return pSector;
  }
  // Directional lights have no ties, so they are taken from the world's list; a sector without a
  // world yields its tied lights alone.
  if (RpWorld* pWorld = RpWorldFindSectorWorld(pSector)) {
    RwLinkList* pList = &pWorld->sDirectionalLightList;
    RwLLLink* pEnd = RwLinkListGetTerminator(pList);
    for (RwLLLink* pLink = RwLinkListGetFirstLLLink(pList); pLink != pEnd;) {
      RwLLLink* pNextLink = pLink->pNext;
      if (pfnCallBack(RwLLLinkGetData(pLink, RpLight, sInWorld), pData) == nullptr) {
        break;
      }
      pLink = pNextLink;
    }
  }
  return pSector;
}

RwCamera* RwCameraForAllClumpsInFrustum(RwCamera* pCamera, void* pData) {
  CameraWorldExt* pExt = CameraExt(pCamera);
  if (pExt->pWorld == nullptr) {
    return pCamera;
  }
  // A new stamp makes clumps marked by earlier walks count as unvisited without clearing them. It
  // has 16 bits and wraps from 65535 to 0.
  const RwUInt16 uStamp = ++RwEngineInstance->uRenderFrame;
  // Kept so that RwCameraForAllClumpsNotInFrustum can find the clumps this walk passed over; that
  // function therefore has to be called after this one.
  pExt->uRenderStamp = uStamp;
  for (RwInt32 i = 0; i < pExt->iNumSectors; ++i) {
    RpWorldSector* pSector = pExt->ppFrustumSectors[i];
    auto fnEach = [&](RpTie* pTie) {
      RpClump* pClump = RpAtomicGetClump(pTie->pAtomic);
      // A clump comes up once for each tie of each of its atomics; after its callback has run, the
      // stamp filters out the repeats.
      if (pClump == nullptr || pClump->uRenderStamp == uStamp) {
        return true;
      }
      // The clump stays unstamped when this atomic is out of view, so another of its atomics can
      // still bring it in.
      if (RwCameraFrustumTestSphere(pCamera, RpAtomicGetWorldBoundingSphere(pTie->pAtomic)) == 0) {
        return true;
      }
      // Stamped before the callback, so the clump is not touched again after the callback has had
      // it.
      pClump->uRenderStamp = uStamp;
      return pClump->pfnCallBack(pClump, pData) != nullptr;
    };
    if (!ForAllSectorTies(&pSector->sCollAtomicsInWorldSector, fnEach) ||
        !ForAllSectorTies(&pSector->sNoCollAtomicsInWorldSector, fnEach)) {
      break;
    }
  }
  return pCamera;
}

RwCamera* RwCameraForAllClumpsNotInFrustum(RwCamera* pCamera, RwInt32 iNumClumps, void* pData) {
  const CameraWorldExt* pExt = CameraExt(pCamera);
  RpWorld* pWorld = pExt->pWorld;
  if (pWorld == nullptr) {
    return pCamera;
  }
  RwLLLink* pHead = RwLinkListGetTerminator(&pWorld->sClumpList);
  // Caps the steps at the number of clumps in the world, so one call goes round the list at most
  // once; a negative iNumClumps gives no steps.
  const RwInt32 iLimit = iNumClumps < pWorld->iNumClumpsInWorld ? iNumClumps : pWorld->iNumClumpsInWorld;
  // Resumes where the last call ended, which spreads the work over several calls. With five
  // clumps, the cursor at the third and iNumClumps 3, this call covers the third to fifth and
  // leaves the cursor on the terminator; the next begins with the first.
  RwLLLink* pLink = pWorld->pCurrentClumpLink;
  for (RwInt32 i = 0; i < iLimit; ++i) {
    // The list is a ring through its terminator, which is no clump and must be stepped over.
    // Meeting it twice in a row means the list is empty.
    if (pLink == pHead) {
      pLink = pLink->pNext;
      if (pLink == pHead) {
        break;
      }
    }
    RpClump* pClump = RwLLLinkGetData(pLink, RpClump, sInWorldLink);
    // Differs when the last RwCameraForAllClumpsInFrustum for this camera did not reach the clump.
    if (pClump->uRenderStamp != pExt->uRenderStamp) {
      // Stored before the callback so that RpWorldRemoveClump can see that this clump is the
      // current one and move the cursor.
      pWorld->pCurrentClumpLink = pLink;
      if (pClump->pfnCallBack(pClump, pData) == nullptr) {
        // The cursor is not advanced on a stop, so unless the callback moved it, the next call
        // begins with this same clump.
        return pCamera;
      }
      // A callback that took its clump out of the world has moved the cursor on already.
      if (pWorld->pCurrentClumpLink != pLink) {
        pLink = pWorld->pCurrentClumpLink;
        continue;
      }
    }
    pLink = pLink->pNext;
  }
  pWorld->pCurrentClumpLink = pLink;
  return pCamera;
}
