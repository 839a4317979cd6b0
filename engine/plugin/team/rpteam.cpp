// The team plugin's registration, teams and players, the dictionary and the default level
// of detail and culling callbacks.

#include <cstring>

#include "engine/driver/common/common.h"
#include "engine/os/os.h"
#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/team/team_local.h"

namespace {

// Manages teams of players that draw their parts from a shared dictionary of atomics. Attaching
// reserves a block in the engine, the first engine open fills it, and created teams are linked
// into it. Players hold indices into the dictionary, whose entries count how many slots refer to
// them and how many of those belong to active players. Changes to elements, activity or skeletons
// are passed on to the team's render lists. A team's dictionary must be set before its players get
// elements and must outlive the team, because destroying the team still lowers the counts.
RwInt32 s_iEngineOffset = -1;
// Engine opens the plugin is in; the team pipelines live from the first to the last.
RwInt32 s_iOpenCount = 0;

void* TeamEngineOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  // Later opens only raise the count; setting the block up again would wipe the list of teams
  // already linked.
  if (s_iOpenCount++ > 0) {
    return pInstance;
  }
  auto* pBlock = reinterpret_cast<RpTeamEngineBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  // Clearing comes before the list is initialized, because it would erase the list head's links.
  std::memset(pBlock, 0, sizeof(*pBlock));
  RwLinkListInitialize(&pBlock->sTeams);
  // Asked once: each question runs the processor's identification again.
  pBlock->sContext.bTransposedMatrices = !RwCpuHasSSE();
  // A pipeline that cannot be made stays absent; its atomics then draw nothing.
  TeamPipelinesCreate();
  return pInstance;
}

void* TeamEngineClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  // The first test keeps a surplus close from taking the count below zero. After two opens, the
  // first close leaves 1 and the second reaches 0 and destroys the pipelines.
  if (s_iOpenCount > 0 && --s_iOpenCount == 0) {
    TeamPipelinesDestroy();
  }
  return pInstance;
}

void TeamNoMemory(size_t uSize) { RwErrorRaise(rwID_TEAMPLUGIN, RwErrorMakeCode(E_RW_NOMEM, uSize)); }

// Rounds an address up to the next multiple of 16: 0x1009 becomes 0x1010, and 0x1010 stays as it
// is. The result can lie up to 15 bytes further on, so callers allocate that much extra.
RwUInt8* AlignUp16(void* p) {
  const uintptr_t u = reinterpret_cast<uintptr_t>(p);
  return reinterpret_cast<RwUInt8*>((u + 15) & ~static_cast<uintptr_t>(15));
}

// The list kinds of an element type's bits.
RwUInt32 ListKindsOf(RwUInt32 uTypes) { return uTypes & (rpTEAMLISTRIGID | rpTEAMLISTSKINNED); }

// Checks nothing: the team must have a dictionary and iIndex must be one of its entries, so
// callers sort out -1 first.
RpTeamDictionaryEntry* EntryOf(const RpTeamPlayer* pPlayer, RwInt32 iIndex) {
  return &pPlayer->pTeam->pDictionary->pElements[iIndex];
}

// Only pMatrixBlock goes to RwFree, since pMatrices is the aligned address inside that block.
// Resetting all three fields lets the function run again on a player without matrices.
void FreeBoneMatrices(RpTeamPlayer* pPlayer) {
  if (pPlayer->pMatrixBlock != nullptr) {
    RwFree(pPlayer->pMatrixBlock);
  }
  pPlayer->pMatrixBlock = nullptr;
  pPlayer->pMatrices = nullptr;
  pPlayer->uNumMatrices = 0;
}

// Empties a slot: destroys its atomic and the frame of its own a rigid atomic has.
void EmptySlot(RpTeamDictionaryEntry* pEntry, RwUInt32 uSlot) {
  RpAtomic* pAtomic = pEntry->apElements[uSlot];
  if (pAtomic == nullptr) {
    return;
  }
  // Only rigid clones have a frame, and it is their own; the entry's type may have changed
  // since this one was made.
  RwFrame* pFrame = RpAtomicGetFrame(pAtomic);
  if (pFrame != nullptr) {
    // The frame is detached first so that the atomic does not refer to a destroyed frame when it
    // is destroyed itself.
    RpAtomicSetFrame(pAtomic, nullptr);
    RwFrameDestroy(pFrame);
  }
  RpAtomicDestroy(pAtomic);
  pEntry->apElements[uSlot] = nullptr;
}

}  // namespace

// Returns null until the plugin is attached and an engine open is counted, so callers have to test
// the result.
RpTeamEngineBlock* TeamEngineBlock(void) {
  if (s_iEngineOffset < 0 || s_iOpenCount <= 0 || RwEngineInstance == nullptr) {
    return nullptr;
  }
  return static_cast<RpTeamEngineBlock*>(RwEngineGetModuleBlock(s_iEngineOffset));
}

RpTeamRenderContext* TeamRenderContext(void) {
  RpTeamEngineBlock* pBlock = TeamEngineBlock();
  return pBlock != nullptr ? &pBlock->sContext : nullptr;
}

// Each step returns at once on failure and leaves the earlier registrations in place. The atomic
// registration asks for no bytes and no callbacks; it puts the plugin id on atomics before the
// stream rights callback is set under that id.
RwBool RpTeamPluginAttach(void) {
  s_iEngineOffset = RwEngineRegisterPlugin(sizeof(RpTeamEngineBlock), rwID_TEAMPLUGIN, TeamEngineOpen, TeamEngineClose);
  if (s_iEngineOffset < 0) {
    return FALSE;
  }
  if (!TeamMaterialPluginAttach()) {
    return FALSE;
  }
  if (RpAtomicRegisterPlugin(0, rwID_TEAMPLUGIN, nullptr, nullptr, nullptr) < 0) {
    return FALSE;
  }
  return RpAtomicSetStreamRightsCallBack(rwID_TEAMPLUGIN, TeamAtomicRightsCallBack) >= 0;
}

// ---------------------------------------------------------------------------------------
// Teams

RpTeam* RpTeamCreate(RwUInt32 uNumPlayers, RwUInt32 uNumElements) {
  RpTeamEngineBlock* pBlock = TeamEngineBlock();
  // The header, up to 15 bytes to reach a 16-byte boundary, the players, their indices.
  const size_t uSize = sizeof(RpTeam) + 15 + sizeof(RpTeamPlayer) * uNumPlayers +
                       sizeof(RwInt32) * static_cast<size_t>(uNumPlayers) * uNumElements;
  // A missing engine block takes the same way out as a failed allocation, so nothing below has to
  // test pBlock.
  void* pMemory = pBlock != nullptr ? RwMalloc(uSize) : nullptr;
  if (pMemory == nullptr) {
    TeamNoMemory(uSize);
    return nullptr;
  }
  auto* pTeam = static_cast<RpTeam*>(pMemory);
  std::memset(pTeam, 0, sizeof(RpTeam));
  // The players start on the first 16-byte boundary after the header and the index table follows
  // the last player. It is all one allocation, so RpTeamDestroy frees it with a single call.
  pTeam->pPlayers = reinterpret_cast<RpTeamPlayer*>(AlignUp16(pTeam + 1));
  std::memset(pTeam->pPlayers, 0, sizeof(RpTeamPlayer) * uNumPlayers);
  auto* piIndices = reinterpret_cast<RwInt32*>(pTeam->pPlayers + uNumPlayers);
  // Bytes of 0xFF make each index -1, the mark of an empty slot.
  std::memset(piIndices, 0xFF, sizeof(RwInt32) * static_cast<size_t>(uNumPlayers) * uNumElements);

  pTeam->uLockFlags = rpTEAMLOCKNEW;
  pTeam->uNumPlayers = uNumPlayers;
  pTeam->uNumElements = uNumElements;
  pTeam->pfnLODCallBack = RpTeamDefaultLODCallBack;
  pTeam->pfnCullCallBack = RpTeamDefaultCullCallBack;
  for (RwUInt32 i = 0; i < uNumPlayers; ++i) {
    pTeam->pPlayers[i].pTeam = pTeam;
    // Each player gets its own run of uNumElements indices. With 3 elements, player 2 starts at
    // index 6 of the table.
    pTeam->pPlayers[i].piElements = piIndices + static_cast<size_t>(i) * uNumElements;
  }
  RwLinkListAddLLLink(&pBlock->sTeams, &pTeam->sInEngineLink);
  ++pBlock->iNumTeams;
  return pTeam;
}

// The render lists go first, while the players, frames and matrices still exist. The dictionary is
// released but not destroyed, and neither are the lights, the LOD camera or the shadows.
RwBool RpTeamDestroy(RpTeam* pTeam) {
  pTeam->uLockFlags = rpTEAMLOCKNEW;
  TeamRenderListsInvalidate(pTeam, rpTEAMLISTALL);
  TeamRenderListsFree(pTeam);
  for (RwUInt32 i = 0; i < pTeam->uNumPlayers; ++i) {
    RpTeamPlayer* pPlayer = &pTeam->pPlayers[i];
    if (pPlayer->pFrame != nullptr) {
      // The player owns the whole hierarchy its frame belongs to, so destruction starts at the
      // root even when the frame sits lower down.
      RwFrameDestroyHierarchy(RwFrameGetRoot(pPlayer->pFrame));
      pPlayer->pFrame = nullptr;
    }
    if (pTeam->pDictionary != nullptr) {
      for (RwUInt32 s = 0; s < pTeam->uNumElements; ++s) {
        // Setting -1 gives back the slot's reference and, for an active player, its active count.
        // Without a dictionary there are no entries to reach, hence the test above.
        RpTeamPlayerSetElement(pPlayer, s, -1);
      }
    }
    FreeBoneMatrices(pPlayer);
  }
  pTeam->pDictionary = nullptr;
  RwLLLinkRemove(&pTeam->sInEngineLink);
  // The engine block can be absent by now; then only the counter is skipped and the team is freed
  // all the same.
  if (RpTeamEngineBlock* pBlock = TeamEngineBlock()) {
    --pBlock->iNumTeams;
  }
  RwFree(pTeam);
  return TRUE;
}

RwUInt32 RpTeamGetNumberOfElements(const RpTeam* pTeam) { return pTeam->uNumElements; }

// Stores the pointer only. Indices already held by players are not translated and counts are not
// moved between dictionaries, so empty the players' slots before changing it.
RpTeam* RpTeamSetDictionary(RpTeam* pTeam, RpTeamDictionary* pDictionary) {
  pTeam->pDictionary = pDictionary;
  return pTeam;
}
RpTeamDictionary* RpTeamGetDictionary(const RpTeam* pTeam) { return pTeam->pDictionary; }

// Adds to the flags already set, so requests from several calls pile up.
RpTeam* RpTeamLock(RpTeam* pTeam, RwUInt32 uFlags) {
  pTeam->uLockFlags |= uFlags;
  return pTeam;
}

RpTeam* RpTeamSetLights(RpTeam* pTeam, RpLight* pDirectional, RpLight* pAmbient) {
  pTeam->pDirectionalLight = pDirectional;
  pTeam->pAmbientLight = pAmbient;
  return pTeam;
}

const RpTeam* RpTeamGetLights(const RpTeam* pTeam, RpLight** ppDirectional, RpLight** ppAmbient) {
  if (ppDirectional != nullptr) *ppDirectional = pTeam->pDirectionalLight;
  if (ppAmbient != nullptr) *ppAmbient = pTeam->pAmbientLight;
  return pTeam;
}

RpTeam* RpTeamSetLODCamera(RpTeam* pTeam, RwCamera* pCamera) {
  pTeam->pLODCamera = pCamera;
  return pTeam;
}
RwCamera* RpTeamGetLODCamera(const RpTeam* pTeam) { return pTeam->pLODCamera; }

// The scale turns a depth into a level: with a range of 100, a player at depth 50 gets half of
// rpTEAMELEMENTLODS. RpTeamDefaultLODCallBack cuts the result to a whole level and limits it.
RpTeam* RpTeamSetLODFarRange(RpTeam* pTeam, RwReal fFarRange) {
  pTeam->fLODFarRange = fFarRange;
  // A range of 0 keeps every player at the finest level instead of dividing by zero.
  pTeam->fLODScale = fFarRange != 0.0f ? static_cast<RwReal>(rpTEAMELEMENTLODS) / fFarRange : 0.0f;
  return pTeam;
}
RwReal RpTeamGetLODFarRange(const RpTeam* pTeam) { return pTeam->fLODFarRange; }

RpTeam* RpTeamSetLODCallBack(RpTeam* pTeam, RpTeamLODCallBack pfnCallBack, void* pData) {
  // Null is stored as given here, whereas the cull setter replaces it with its default.
  pTeam->pfnLODCallBack = pfnCallBack;
  pTeam->pLODData = pData;
  return pTeam;
}

const RpTeam* RpTeamGetLODCallBack(const RpTeam* pTeam, RpTeamLODCallBack* ppfnCallBack, void** ppData) {
  if (ppfnCallBack != nullptr) *ppfnCallBack = pTeam->pfnLODCallBack;
  if (ppData != nullptr) *ppData = pTeam->pLODData;
  return pTeam;
}

RpTeam* RpTeamSetCullCallBack(RpTeam* pTeam, RpTeamCullCallBack pfnCallBack, void* pData) {
  // Null brings back the default, so together with RpTeamCreate this keeps the cull callback from
  // being null.
  pTeam->pfnCullCallBack = pfnCallBack != nullptr ? pfnCallBack : RpTeamDefaultCullCallBack;
  pTeam->pCullData = pData;
  return pTeam;
}

const RpTeam* RpTeamGetCullCallBack(const RpTeam* pTeam, RpTeamCullCallBack* ppfnCallBack, void** ppData) {
  if (ppfnCallBack != nullptr) *ppfnCallBack = pTeam->pfnCullCallBack;
  if (ppData != nullptr) *ppData = pTeam->pCullData;
  return pTeam;
}

RpTeam* RpTeamSetShadows(RpTeam* pTeam, RpTeamShadows* pShadows) {
  pTeam->pShadows = pShadows;
  return pTeam;
}
RpTeamShadows* RpTeamGetShadows(const RpTeam* pTeam) { return pTeam->pShadows; }

// ---------------------------------------------------------------------------------------
// Players

RpTeamPlayer* RpTeamPlayerSetElement(RpTeamPlayer* pPlayer, RwUInt32 uSlot, RwInt32 iIndex) {
  // An index of -1 empties the slot. Neither uSlot nor iIndex is checked against its range.
  RpTeam* pTeam = pPlayer->pTeam;
  const RwBool bActive = (pPlayer->uFlags & rpTEAMPLAYERACTIVE) != 0;
  if (iIndex != -1) {
    // Types are only ever added here. After an element is replaced, the player still carries the
    // bits of the old one's type.
    pPlayer->uElementTypes |= static_cast<RwUInt32>(EntryOf(pPlayer, iIndex)->iType);
  }
  const RwInt32 iOld = pPlayer->piElements[uSlot];
  if (iOld != -1) {
    RpTeamDictionaryEntry* pOld = EntryOf(pPlayer, iOld);
    // The old reference is dropped before the new one is taken, so setting the same index again
    // changes nothing in the end: a count of 3 goes to 2 and back to 3.
    --pOld->uRefCount;
    pPlayer->piElements[uSlot] = -1;
    if (bActive) {
      --pOld->uActiveCount;
      TeamRenderListsInvalidate(pTeam, ListKindsOf(static_cast<RwUInt32>(pOld->iType)));
    }
  }
  if (iIndex != -1) {
    RpTeamDictionaryEntry* pNew = EntryOf(pPlayer, iIndex);
    ++pNew->uRefCount;
    if (bActive) {
      // The active count covers only slots of active players. RpTeamPlayerSetActivity makes the
      // same adjustment for all slots at once when the player's state changes.
      ++pNew->uActiveCount;
      TeamRenderListsInvalidate(pTeam, ListKindsOf(static_cast<RwUInt32>(pNew->iType)));
    }
    pPlayer->piElements[uSlot] = iIndex;
  }
  return pPlayer;
}

RwInt32 RpTeamPlayerGetElement(const RpTeamPlayer* pPlayer, RwUInt32 uSlot) { return pPlayer->piElements[uSlot]; }

RpTeamPlayer* RpTeamPlayerSetActivity(RpTeamPlayer* pPlayer, RwBool bActive) {
  const RwBool bWasActive = (pPlayer->uFlags & rpTEAMPLAYERACTIVE) != 0;
  RwUInt32 uStep;
  // Only the exact values 0 and 1 are accepted, and only when they change the state. Any other
  // call returns null with nothing altered, so null can simply mean that the player was already in
  // that state.
  if (bActive == 0 && bWasActive) {
    pPlayer->uFlags &= ~static_cast<RwUInt32>(rpTEAMPLAYERACTIVE);
    // Adding this unsigned value subtracts one by wrapping round: in 32 bits, 3 + 0xFFFFFFFF gives
    // 2. The loop can then serve both directions.
    uStep = static_cast<RwUInt32>(-1);
  } else if (bActive == 1 && !bWasActive) {
    pPlayer->uFlags |= rpTEAMPLAYERACTIVE;
    uStep = 1;
  } else {
    return nullptr;
  }
  RpTeam* pTeam = pPlayer->pTeam;
  // The types are gathered over all slots so that the lists are invalidated once, after every
  // count is up to date.
  RwUInt32 uTypes = 0;
  for (RwUInt32 s = 0; s < pTeam->uNumElements; ++s) {
    const RwInt32 iIndex = pPlayer->piElements[s];
    if (iIndex != -1) {
      RpTeamDictionaryEntry* pEntry = EntryOf(pPlayer, iIndex);
      pEntry->uActiveCount += uStep;
      uTypes |= static_cast<RwUInt32>(pEntry->iType);
    }
  }
  TeamRenderListsInvalidate(pTeam, ListKindsOf(uTypes));
  return pPlayer;
}

// Returns the flag bit itself, so test the result against zero rather than against TRUE.
RwBool RpTeamPlayerGetActivity(const RpTeamPlayer* pPlayer) {
  return static_cast<RwBool>(pPlayer->uFlags & rpTEAMPLAYERACTIVE);
}

// Unlike the player's activity, this touches no counts and invalidates no render lists.
RpTeamPlayer* RpTeamPlayerSetShadowActivity(RpTeamPlayer* pPlayer, RwBool bOn) {
  if (bOn) {
    pPlayer->uFlags |= rpTEAMPLAYERSHADOW;
  } else {
    pPlayer->uFlags &= ~static_cast<RwUInt32>(rpTEAMPLAYERSHADOW);
  }
  return pPlayer;
}

RwBool RpTeamPlayerGetShadowActivity(const RpTeamPlayer* pPlayer) {
  return static_cast<RwBool>(pPlayer->uFlags & rpTEAMPLAYERSHADOW);
}

RpTeamPlayer* RpTeamPlayerSetLOD(RpTeamPlayer* pPlayer, RwInt32 iLOD) {
  pPlayer->iLOD = iLOD;
  return pPlayer;
}
RwInt32 RpTeamPlayerGetLOD(const RpTeamPlayer* pPlayer) { return pPlayer->iLOD; }

RpTeamPlayer* RpTeamPlayerSetLODActivity(RpTeamPlayer* pPlayer, RwInt32 iActivity) {
  pPlayer->iLODActivity = iActivity;
  return pPlayer;
}
RwInt32 RpTeamPlayerGetLODActivity(const RpTeamPlayer* pPlayer) { return pPlayer->iLODActivity; }

// Takes over the frame's whole hierarchy and destroys the one the player had; a null frame just
// removes the skeleton. The new frame must not belong to the present hierarchy, because that is
// destroyed before the new one is stored.
RpTeamPlayer* RpTeamPlayerSetHierarchyFrame(RpTeamPlayer* pPlayer, RwFrame* pFrame) {
  RpHAnimHierarchy* pHierarchy = pFrame != nullptr ? RpHAnimFrameGetHierarchy(pFrame) : nullptr;
  if (pFrame != nullptr && pHierarchy == nullptr) {
    // Refused before anything changes: the caller keeps the frame it could not give.
    RwOsLogError("RpTeamPlayerSetHierarchyFrame: the frame carries no hierarchy");
    return nullptr;
  }
  if (pPlayer->pFrame != nullptr) {
    RwFrameDestroyHierarchy(RwFrameGetRoot(pPlayer->pFrame));
    pPlayer->pFrame = nullptr;
  }
  FreeBoneMatrices(pPlayer);
  RpTeamPlayer* pResult = pPlayer;
  if (pFrame != nullptr) {
    pPlayer->pFrame = pFrame;
    // A negative node count is treated as zero. The block then holds only the 15 spare bytes, and
    // the player has no matrices to use.
    const RwInt32 iNodes = pHierarchy->nodeCount > 0 ? pHierarchy->nodeCount : 0;
    const size_t uSize = sizeof(RwMatrix) * static_cast<size_t>(iNodes) + 15;
    void* pBlock = RwMalloc(uSize);
    if (pBlock != nullptr) {
      pPlayer->pMatrixBlock = pBlock;
      pPlayer->pMatrices = reinterpret_cast<RwMatrix*>(AlignUp16(pBlock));
      std::memset(pPlayer->pMatrices, 0, sizeof(RwMatrix) * static_cast<size_t>(iNodes));
      pPlayer->uNumMatrices = static_cast<RwUInt32>(iNodes);
    } else {
      TeamNoMemory(uSize);
      // The player keeps the new frame even though its matrices could not be allocated. Null
      // therefore has two meanings: a refused frame stays with the caller, but after this failure
      // the player owns it.
      pResult = nullptr;
    }
  }
  // The render lists point into the old skeleton and matrices, which are gone.
  TeamRenderListsRetarget(pPlayer->pTeam, pPlayer);
  return pResult;
}

// Hands out the player's own sphere, so writing through the pointer changes the player.
RwSphere* RpTeamPlayerGetBoundingSphere(RpTeamPlayer* pPlayer) { return &pPlayer->sBoundingSphere; }

RpTeamPlayer* RpTeamPlayerSetRenderCallBacks(RpTeamPlayer* pPlayer, RpTeamPlayerPreRenderCallBack pfnPre,
                                             RpTeamPlayerPostRenderCallBack pfnPost, void* pData) {
  pPlayer->pfnPreRender = pfnPre;
  pPlayer->pfnPostRender = pfnPost;
  pPlayer->pRenderData = pData;
  return pPlayer;
}

const RpTeamPlayer* RpTeamPlayerGetRenderCallBacks(const RpTeamPlayer* pPlayer, RpTeamPlayerPreRenderCallBack* ppfnPre,
                                                   RpTeamPlayerPostRenderCallBack* ppfnPost, void** ppData) {
  if (ppfnPre != nullptr) *ppfnPre = pPlayer->pfnPreRender;
  if (ppfnPost != nullptr) *ppfnPost = pPlayer->pfnPostRender;
  if (ppData != nullptr) *ppData = pPlayer->pRenderData;
  return pPlayer;
}

// ---------------------------------------------------------------------------------------
// Dictionaries

RpTeamDictionary* RpTeamDictionaryCreate(RwUInt32 uNumElements) {
  const size_t uSize = sizeof(RpTeamDictionary) + sizeof(RpTeamDictionaryEntry) * uNumElements;
  void* pMemory = RwMalloc(uSize);
  if (pMemory == nullptr) {
    TeamNoMemory(uSize);
    return nullptr;
  }
  // Zeroing the header and the entries behind it leaves every slot without an atomic and every
  // count at zero.
  std::memset(pMemory, 0, uSize);
  auto* pDictionary = static_cast<RpTeamDictionary*>(pMemory);
  pDictionary->uNumElements = uNumElements;
  pDictionary->pElements = reinterpret_cast<RpTeamDictionaryEntry*>(pDictionary + 1);
  return pDictionary;
}

// The reference counts are not consulted. Teams using the dictionary must be destroyed first,
// since RpTeamDestroy still writes to its entries.
RwBool RpTeamDictionaryDestroy(RpTeamDictionary* pDictionary) {
  for (RwUInt32 i = 0; i < pDictionary->uNumElements; ++i) {
    for (RwUInt32 s = 0; s < rpTEAMELEMENTSLOTS; ++s) {
      EmptySlot(&pDictionary->pElements[i], s);
    }
  }
  RwFree(pDictionary);
  return TRUE;
}

RwUInt32 RpTeamDictionaryGetNumberOfElements(const RpTeamDictionary* pDictionary) { return pDictionary->uNumElements; }

// The slot receives a clone, so the caller keeps pAtomic; a null pAtomic only empties the slot.
// The type is stored once per entry, not per slot, so the last call decides it for all levels of
// that element.
RpTeamDictionary* RpTeamDictionarySetLODElement(RpTeamDictionary* pDictionary, RpAtomic* pAtomic, RwInt32 iType,
                                                RwUInt32 uSlot, RwUInt32 uIndex) {
  RpTeamDictionaryEntry* pEntry = &pDictionary->pElements[uIndex];
  EmptySlot(pEntry, uSlot);
  if (pAtomic == nullptr) {
    return pDictionary;
  }
  RpAtomic* pClone = RpAtomicClone(pAtomic);
  if (pClone == nullptr) {
    // The slot was emptied before the cloning, so after a failure it stays empty and the former
    // atomic is gone.
    return nullptr;
  }
  // Dictionary atomics are drawn only by the team render, never through a world.
  pClone->pfnRenderCallBack = nullptr;
  pEntry->apElements[uSlot] = pClone;
  pEntry->iType = iType;
  if (iType == rpTEAMELEMENTRIGID) {
    // A rigid clone needs a frame of its own to carry the node id, which leaves the source
    // atomic's frame untouched. EmptySlot destroys this frame together with the clone.
    RwFrame* pFrame = RwFrameCreate();
    if (pFrame == nullptr) {
      RpAtomicDestroy(pClone);
      // The clone was already stored, so the slot has to be cleared or it would keep a pointer to
      // a destroyed atomic.
      pEntry->apElements[uSlot] = nullptr;
      return nullptr;
    }
    RwFrame* pSourceFrame = RpAtomicGetFrame(pAtomic);
    // The node id names the bone the element follows.
    RpHAnimFrameSetID(pFrame, pSourceFrame != nullptr ? RpHAnimFrameGetID(pSourceFrame) : -1);
    RpAtomicSetFrame(pClone, pFrame);
  }
  RpAtomicSetPipeline(pClone, TeamPipelineGet(TeamPipelineChoose(pClone, iType, uSlot)));
  return pDictionary;
}

RpAtomic* RpTeamDictionaryGetLODElement(const RpTeamDictionary* pDictionary, RwUInt32 uSlot, RwUInt32 uIndex) {
  return pDictionary->pElements[uIndex].apElements[uSlot];
}

RpTeamDictionary* RpTeamDictionarySetElement(RpTeamDictionary* pDictionary, RpAtomic* pAtomic, RwInt32 iType,
                                             RwUInt32 uIndex) {
  // Slot 0 is the finest level, the one the default LOD callback returns for near players.
  return RpTeamDictionarySetLODElement(pDictionary, pAtomic, iType, 0, uIndex);
}

RpAtomic* RpTeamDictionaryGetElement(const RpTeamDictionary* pDictionary, RwUInt32 uIndex) {
  return RpTeamDictionaryGetLODElement(pDictionary, 0, uIndex);
}

RpTeamDictionary* RpTeamDictionaryInstance(RpTeamDictionary* pDictionary) { return pDictionary; }

// ---------------------------------------------------------------------------------------
// Default callbacks

RwInt32 RpTeamDefaultLODCallBack(RpTeam* pTeam, RwUInt32 uPlayer, void* pData) {
  // The team's own LOD camera takes precedence; otherwise the camera currently rendering is used,
  // which may be null.
  RwCamera* pCamera = pTeam->pLODCamera != nullptr ? pTeam->pLODCamera : RwEngineInstance->pCurCamera;
  RpTeamPlayer* pPlayer = &pTeam->pPlayers[uPlayer];
  RwFrame* pCameraFrame = pCamera != nullptr ? RwCameraGetFrame(pCamera) : nullptr;
  // Without a camera or a placed player there is no distance: the finest level.
  if (pCameraFrame == nullptr || pPlayer->pFrame == nullptr) {
    return 0;
  }
  const RwMatrix* pView = RwFrameGetLTM(pCameraFrame);
  const RwMatrix* pBody = RwFrameGetLTM(pPlayer->pFrame);
  const RwV3d d = {pBody->pos.x - pView->pos.x, pBody->pos.y - pView->pos.y, pBody->pos.z - pView->pos.z};
  // This is depth along the viewing axis, not straight distance. With at = (0, 0, 1) and an offset
  // of (30, 0, 40) the depth is 40, not 50; a scale of 0.04 then gives 1.6, which is cut to level
  // 1.
  const RwReal fLevel = RwV3dDotProduct(&d, &pView->at) * pTeam->fLODScale;
  // Written as a negation so that a result that is not a number also gives level 0, as do a player
  // behind the camera and a scale of 0.
  if (!(fLevel > 0.0f)) {
    return 0;
  }
  // Limiting before the conversion matters, since a float too large for the integer type has no
  // defined result.
  if (fLevel >= static_cast<RwReal>(rpTEAMMAXLOD)) {
    return rpTEAMMAXLOD;
  }
  return static_cast<RwInt32>(fLevel);
}

RwInt32 RpTeamDefaultCullCallBack(RpTeam* pTeam, RwUInt32 uPlayer, RwCamera* pCamera, const RwSphere* pSphere,
                                  void* pData) {
  enum { kNearPlane = 1, kLastPlane = 5 };
  RwInt32 iResult = rpTEAMCULLINSIDE;
  // Plane 0 is left out, so a sphere beyond it is not rejected on that account.
  for (RwInt32 i = kNearPlane; i <= kLastPlane; ++i) {
    const RwFrustumPlane& sPlane = pCamera->asFrustumPlanes[i];
    // The value is the signed distance of the centre from the plane, positive on the outer side.
    // For a radius of 2, a distance of 3 is outside, -1 crosses the plane and -5 is inside it.
    const RwReal s = RwV3dDotProduct(&sPlane.normal, &pSphere->center) - sPlane.distance;
    if (s > pSphere->radius) {
      return rpTEAMCULLOUTSIDE;
    }
    if (s > -pSphere->radius) {
      if (i == kNearPlane) {
        // A sphere that merely reaches across the near plane is dropped whole instead of being
        // reported as crossing.
        return rpTEAMCULLOUTSIDE;
      }
      // The loop goes on after a crossing, because a later plane can still put the sphere wholly
      // outside.
      iResult = rpTEAMCULLCROSSING;
    }
  }
  return iResult;
}
