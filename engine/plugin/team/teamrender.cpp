// The team render: the render lists rebuilt at unlock, the frame's order of work, player
// preparation with shadow culling, the bone matrices, the per-element draw and the lights.

#include <cmath>
#include <cstring>

#include "engine/plugin/hanim/hanim.h"
#include "engine/plugin/skin2/skin2.h"
#include "engine/plugin/team/team_local.h"
#include "engine/world/d3d8pipe/d3d8pipe.h"

namespace {

// Below this height difference along the ground normal a light counts as level with the
// ground.
constexpr RwReal kTeamParallelLight = 1e-6f;

// Cull results to visibility: culled, crossing a plane, inside.
constexpr RwUInt32 kVisibilityOfCull[3] = {rpTEAMCULLED, rpTEAMCLIPPED, rpTEAMVISIBLE};

// Anything other than the rigid type maps to the skinned list, so callers pass one of the two
// element types and not a mask of both.
RpTeamRenderList* ListOf(RpTeam* pTeam, RwInt32 iType) {
  return iType == rpTEAMELEMENTRIGID ? &pTeam->sRigid : &pTeam->sSkinned;
}

// One RwFree releases entries and items together, because RebuildList puts both in a single block.
// The list ends up empty and invalid, so the next TeamRenderListsRebuild that covers it builds it
// again.
void FreeList(RpTeam* pTeam, RpTeamRenderList* pList) {
  if (pList->pEntries != nullptr) {
    RwFree(pList->pEntries);
  }
  pList->pEntries = nullptr;
  pList->uNumEntries = 0;
  pList->bValid = FALSE;
  // The default skin is found while the skinned list is rebuilt, so it is dropped along with that
  // list.
  if (pList == &pTeam->sSkinned) {
    pTeam->pDefaultSkin = nullptr;
  }
}

RpSkin* SkinOf(const RpAtomic* pAtomic) {
  const RpGeometry* pGeometry = pAtomic != nullptr ? RpAtomicGetGeometry(pAtomic) : nullptr;
  return pGeometry != nullptr ? RpSkinGeometryGetSkin(pGeometry) : nullptr;
}

// Where a rigid element of the entry follows the player: the world matrix of its bone in
// the hierarchy on the player's root frame, or NULL when the player has no such bone.
RwMatrix* RigidMatrixOf(const RpTeamPlayer* pPlayer, const RpTeamDictionaryEntry* pEntry) {
  // The finest element's frame carries the bone ID for the whole entry, whatever level of detail
  // is drawn later. A hierarchy that keeps no matrix array gives NULL, and RpTeamRender then skips
  // the item.
  RpHAnimHierarchy* pHierarchy = pPlayer->pFrame != nullptr ? RpHAnimFrameGetHierarchy(pPlayer->pFrame) : nullptr;
  const RpAtomic* pFinest = pEntry->apElements[0];
  RwFrame* pBoneFrame = pFinest != nullptr ? RpAtomicGetFrame(pFinest) : nullptr;
  if (pHierarchy == nullptr || pHierarchy->matrices == nullptr || pBoneFrame == nullptr) {
    return nullptr;
  }
  const RwInt32 iNode = RpHAnimIDGetIndex(pHierarchy, RpHAnimFrameGetID(pBoneFrame));
  return iNode >= 0 ? &pHierarchy->matrices[iNode] : nullptr;
}

// Works in two passes over the dictionary and one over the players: count the entries and items in
// use, lay them out in one allocation, then file each active player under the elements it wears.
// An empty result is valid. A failed allocation leaves the list empty and invalid, so a later
// rebuild tries again.
RwBool RebuildList(RpTeam* pTeam, RwInt32 iType) {
  RpTeamRenderList* pList = ListOf(pTeam, iType);
  FreeList(pTeam, pList);
  const RpTeamDictionary* pDictionary = pTeam->pDictionary;
  if (pDictionary == nullptr) {
    pList->bValid = TRUE;
    return TRUE;
  }
  RwUInt32 uEntries = 0;
  RwUInt32 uItems = 0;
  bool bFirst = true;
  for (RwUInt32 i = 0; i < pDictionary->uNumElements; ++i) {
    const RpTeamDictionaryEntry& sEntry = pDictionary->pElements[i];
    if (sEntry.iType != iType) {
      continue;
    }
    // The first skinned entry supplies the default skin even when no active player uses it, so
    // this test stands before the one on the active count.
    if (iType == rpTEAMELEMENTSKINNED && bFirst) {
      pTeam->pDefaultSkin = SkinOf(sEntry.apElements[0]);
    }
    bFirst = false;
    if (sEntry.uActiveCount > 0) {
      ++uEntries;
      uItems += sEntry.uActiveCount;
    }
  }
  if (uItems == 0) {
    pList->bValid = TRUE;
    return TRUE;
  }
  const size_t uMapSize = sizeof(RwUInt32) * pDictionary->uNumElements;
  // The entries come first and the items of all entries follow. Two used entries with active
  // counts 3 and 1 need room for 2 entries and 4 items; the first entry owns items 0 to 2 and the
  // second owns item 3.
  const size_t uSize = sizeof(RpTeamRenderEntry) * uEntries + sizeof(RpTeamRenderItem) * uItems;
  auto* puMap = static_cast<RwUInt32*>(RwMalloc(uMapSize));
  if (puMap == nullptr) {
    RwErrorRaise(rwID_TEAMPLUGIN, RwErrorMakeCode(E_RW_NOMEM, uMapSize));
    return FALSE;
  }
  auto* pEntries = static_cast<RpTeamRenderEntry*>(RwMalloc(uSize));
  if (pEntries == nullptr) {
    RwFree(puMap);
    RwErrorRaise(rwID_TEAMPLUGIN, RwErrorMakeCode(E_RW_NOMEM, uSize));
    return FALSE;
  }
  std::memset(puMap, 0, uMapSize);
  auto* pItems = reinterpret_cast<RpTeamRenderItem*>(pEntries + uEntries);
  RwUInt32 uNext = 0;
  for (RwUInt32 i = 0; i < pDictionary->uNumElements; ++i) {
    RpTeamDictionaryEntry* pEntry = &pDictionary->pElements[i];
    if (pEntry->iType != iType || pEntry->uActiveCount == 0) {
      continue;
    }
    // Unused entries are left out of the list, so a dictionary index is not a list index. With
    // entries 0 and 2 in use, the map sends 2 to list position 1.
    puMap[i] = uNext;
    pEntries[uNext] = {pEntry->uActiveCount, 0, pEntry, pItems};
    pItems += pEntry->uActiveCount;
    ++uNext;
  }
  for (RwUInt32 p = 0; p < pTeam->uNumPlayers; ++p) {
    RpTeamPlayer* pPlayer = &pTeam->pPlayers[p];
    // The player's element types are a bit mask, so a player with no element of this kind is
    // passed over without walking its slots.
    if (!(pPlayer->uFlags & rpTEAMPLAYERACTIVE) || !(pPlayer->uElementTypes & static_cast<RwUInt32>(iType))) {
      continue;
    }
    for (RwUInt32 s = 0; s < pTeam->uNumElements; ++s) {
      const RwInt32 iIndex = pPlayer->piElements[s];
      // An index of -1 marks an empty slot and has to be tested before it is used to reach into
      // the dictionary.
      if (iIndex == -1 || pDictionary->pElements[iIndex].iType != iType) {
        continue;
      }
      RpTeamRenderEntry& sListEntry = pEntries[puMap[iIndex]];
      if (sListEntry.uFilled >= sListEntry.uCapacity) {
        continue;  // counts out of step with the slots: never write past the entry's items
      }
      // A rigid item points at the single matrix of its bone, a skinned item at the player's whole
      // matrix array. Both are borrowed pointers: if either array moves, TeamRenderListsRetarget
      // has to refresh them.
      RwMatrix* pMatrix = iType == rpTEAMELEMENTRIGID ? RigidMatrixOf(pPlayer, sListEntry.pEntry) : pPlayer->pMatrices;
      sListEntry.pItems[sListEntry.uFilled++] = {pMatrix, pPlayer};
    }
  }
  RwFree(puMap);
  pList->pEntries = pEntries;
  pList->uNumEntries = uEntries;
  pList->bValid = TRUE;
  return TRUE;
}

// The element of the entry at the player's level of detail; a level outside the levels
// would name a shadow slot or none.
RpAtomic* ElementAtLOD(const RpTeamDictionaryEntry* pEntry, const RpTeamPlayer* pPlayer) {
  if (pPlayer->iLOD < 0 || pPlayer->iLOD > rpTEAMMAXLOD) {
    return nullptr;
  }
  return pEntry->apElements[pPlayer->iLOD];
}

// The skin whose inverse bind matrices pose the player: that of its first skinned element.
const RpSkin* PlayerSkin(const RpTeam* pTeam, const RpTeamPlayer* pPlayer) {
  // The default skin serves a player without skinned elements. A first skinned element that has no
  // skin yields NULL instead, and TeamBoneMatricesCompute then leaves the player's matrices
  // untouched.
  const RpSkin* pSkin = pTeam->pDefaultSkin;
  if (pTeam->pDictionary == nullptr) {
    return pSkin;
  }
  for (RwUInt32 s = 0; s < pTeam->uNumElements; ++s) {
    const RwInt32 iIndex = pPlayer->piElements[s];
    if (iIndex != -1 && (pTeam->pDictionary->pElements[iIndex].iType & rpTEAMELEMENTSKINNED)) {
      return SkinOf(pTeam->pDictionary->pElements[iIndex].apElements[0]);
    }
  }
  return pSkin;
}

// The direction is the world at axis of the light's frame, or zero for a light without a frame.
// The light is also enabled on the device here, so the state block and the device describe the
// same light.
void UseDirectional(RpTeamLightState* pState, RpLight* pLight) {
  RwFrame* pFrame = RpLightGetFrame(pLight);
  const RwMatrix* pMatrix = pFrame != nullptr ? RwFrameGetLTM(pFrame) : nullptr;
  const RwV3d sAt = pMatrix != nullptr ? pMatrix->at : RwV3d{0, 0, 0};
  pState->afDirection[0] = sAt.x;
  pState->afDirection[1] = sAt.y;
  pState->afDirection[2] = sAt.z;
  pState->afDirection[3] = 0.0f;
  const RwRGBAReal* pColour = RpLightGetColor(pLight);
  pState->afDirectional[0] = pColour->red;
  pState->afDirectional[1] = pColour->green;
  pState->afDirectional[2] = pColour->blue;
  pState->afDirectional[3] = pColour->alpha;
  RwD3D8LightDirectionalEnable(pLight);
  pState->bDirectional = TRUE;
}

// Colours are summed onto what the state holds, which is why TeamLightsSetup clears it every
// frame. Alpha is left out and keeps the 1 set there.
void AddAmbient(RpTeamLightState* pState, const RpLight* pLight) {
  const RwRGBAReal* pColour = RpLightGetColor(pLight);
  pState->afAmbient[0] += pColour->red;
  pState->afAmbient[1] += pColour->green;
  pState->afAmbient[2] += pColour->blue;
  pState->bAmbient = TRUE;
}

// Callback for RpWorldForAllLights that fills only the kinds of light the team has not supplied,
// taking the first suitable one of each. Returning NULL ends the walk as soon as both kinds are
// present.
RpLight* TakeWorldLight(RpLight* pLight, void* pData) {
  auto* pState = static_cast<RpTeamLightState*>(pData);
  if (!(RpLightGetFlags(pLight) & rpLIGHTLIGHTATOMICS)) {
    return pLight;
  }
  if (RpLightGetType(pLight) == rpLIGHTDIRECTIONAL && !pState->bDirectional) {
    UseDirectional(pState, pLight);
  } else if (RpLightGetType(pLight) == rpLIGHTAMBIENT && !pState->bAmbient) {
    AddAmbient(pState, pLight);
  }
  return pState->bDirectional && pState->bAmbient ? nullptr : pLight;
}

}  // namespace

// Links the atomic into the frame's object list alone: no synchronisation of the frame.
void TeamAtomicHangOnFrame(RpAtomic* pAtomic, RwFrame* pFrame) {
  pAtomic->sObject.sObject.pParent = pFrame;
  RwLinkListAddLLLink(&pFrame->sObjectList, &pAtomic->sObject.sLFrame);
  // The world bounding sphere was computed for the previous parent, so it must be worked out again
  // under the new frame.
  pAtomic->sObject.sObject.uPrivateFlags |= rpATOMICPRIVATEWORLDBOUNDDIRTY;
}

// Has to follow each TeamAtomicHangOnFrame before the next one: players wearing the same element
// share its atomic, and its one link can sit in only one frame's list at a time.
void TeamAtomicTakeOffFrame(RpAtomic* pAtomic) {
  RwLLLinkRemove(&pAtomic->sObject.sLFrame);
  pAtomic->sObject.sObject.pParent = nullptr;
}

// Refreshes the cached matrix pointers of one player in place, without a rebuild. Skinned items
// take the player's current array; rigid items look their bone up again and may become NULL.
void TeamRenderListsRetarget(RpTeam* pTeam, const RpTeamPlayer* pPlayer) {
  for (RwUInt32 e = 0; e < pTeam->sSkinned.uNumEntries; ++e) {
    RpTeamRenderEntry& sEntry = pTeam->sSkinned.pEntries[e];
    for (RwUInt32 k = 0; k < sEntry.uFilled; ++k) {
      if (sEntry.pItems[k].pPlayer == pPlayer) sEntry.pItems[k].pMatrix = pPlayer->pMatrices;
    }
  }
  for (RwUInt32 e = 0; e < pTeam->sRigid.uNumEntries; ++e) {
    RpTeamRenderEntry& sEntry = pTeam->sRigid.pEntries[e];
    for (RwUInt32 k = 0; k < sEntry.uFilled; ++k) {
      if (sEntry.pItems[k].pPlayer == pPlayer) sEntry.pItems[k].pMatrix = RigidMatrixOf(pPlayer, sEntry.pEntry);
    }
  }
}

// Only marks the chosen kinds as stale. The entries stay allocated until a rebuild or
// TeamRenderListsFree releases them.
void TeamRenderListsInvalidate(RpTeam* pTeam, RwUInt32 uKinds) {
  if (uKinds & rpTEAMLISTRIGID) pTeam->sRigid.bValid = FALSE;
  if (uKinds & rpTEAMLISTSKINNED) pTeam->sSkinned.bValid = FALSE;
  if (uKinds & rpTEAMLISTSHADOWS) pTeam->bShadowsReady = FALSE;
}

void TeamRenderListsFree(RpTeam* pTeam) {
  FreeList(pTeam, &pTeam->sRigid);
  FreeList(pTeam, &pTeam->sSkinned);
  pTeam->bShadowsReady = FALSE;
}

RwBool TeamRenderListsRebuild(RpTeam* pTeam, RwUInt32 uKinds) {
  RwBool bAll = TRUE;
  // A list that is still valid is kept, so repeated calls cost nothing. Results are gathered with
  // &=, so a failure in the rigid list does not stop the skinned one from being rebuilt.
  if ((uKinds & rpTEAMLISTRIGID) && !pTeam->sRigid.bValid) {
    bAll &= RebuildList(pTeam, rpTEAMELEMENTRIGID);
  }
  if ((uKinds & rpTEAMLISTSKINNED) && !pTeam->sSkinned.bValid) {
    bAll &= RebuildList(pTeam, rpTEAMELEMENTSKINNED);
  }
  if ((uKinds & rpTEAMLISTSHADOWS) && !pTeam->bShadowsReady) {
    pTeam->bShadowsReady = TRUE;
  }
  return bAll;
}

RpTeam* RpTeamUnlock(RpTeam* pTeam) {
  RpTeam* pResult = nullptr;
  // Without one of these flags or the always flag the result is NULL, even though nothing failed.
  // The lock flags are cleared on every path.
  if (pTeam->uLockFlags & (rpTEAMLOCKELEMENTS | rpTEAMLOCKREBUILD)) {
    pResult = TeamRenderListsRebuild(pTeam, rpTEAMLISTALL) ? pTeam : nullptr;
  }
  if (pTeam->uLockFlags & rpTEAMLOCKALWAYS) {
    pResult = pTeam;
  }
  pTeam->uLockFlags = 0;
  return pResult;
}

// ---------------------------------------------------------------------------------------
// Player preparation

RwUInt32 TeamPlayerPrepare(RpTeam* pTeam, RwUInt32 uPlayer, RwCamera* pCamera) {
  RpTeamPlayer* pPlayer = &pTeam->pPlayers[uPlayer];
  // Shadow data and light count are refreshed before any early return, so a player that cannot be
  // placed does not keep last frame's shadows.
  pPlayer->pShadows = pTeam->pShadows;
  pPlayer->uNumShadowLights = 0;
  if (pPlayer->pFrame == nullptr || pCamera == nullptr) {
    pPlayer->uVisibility = rpTEAMCULLED;  // nowhere to be seen from
    return 0;
  }
  const RwMatrix* pWorld = RwFrameGetLTM(pPlayer->pFrame);
  RwMatrix sOrthonormal;
  // The sphere's radius is passed on unscaled, so the matrix that moves its centre must not scale
  // either. The orthonormal copy is local and the frame's own matrix stays as it was.
  if ((pWorld->flags & rwMATRIXTYPEORTHONORMAL) != rwMATRIXTYPEORTHONORMAL) {
    RwMatrixOrthoNormalize(&sOrthonormal, pWorld);
    pWorld = &sOrthonormal;
  }
  RwSphere sSphere;
  RwV3dTransformPoints(&sSphere.center, &pPlayer->sBoundingSphere.center, 1, pWorld);
  sSphere.radius = pPlayer->sBoundingSphere.radius;
  const RwInt32 iCull = pTeam->pfnCullCallBack(pTeam, uPlayer, pCamera, &sSphere, pTeam->pCullData);
  // The callback's answer indexes a three-entry table: 0 is culled, 1 crosses a plane, 2 is
  // inside. Any other answer counts as culled instead of reading past the table.
  pPlayer->uVisibility = iCull >= 0 && iCull <= 2 ? kVisibilityOfCull[iCull] : static_cast<RwUInt32>(rpTEAMCULLED);
  // Runs whatever the cull result, since a player outside the view can still throw a shadow into
  // it.
  if ((pPlayer->uFlags & rpTEAMPLAYERSHADOW) && pTeam->pShadows != nullptr) {
    TeamPlayerSetupShadows(pPlayer, pWorld, &sSphere, pCamera);
  }
  // Adding the light count makes the result non-zero for a culled player with a visible shadow, so
  // RpTeamRender still marks it as drawn and computes its skeleton.
  return pPlayer->uVisibility + pPlayer->uNumShadowLights;
}

// Projects the bounding sphere onto the ground along each light's ray and keeps the lights whose
// shadow may be in view. Directions, strengths and clip bits are packed together, so index k means
// the k-th kept light, not the k-th light of the team. Ground and directions are stored in both
// the player's space and world space.
void TeamPlayerSetupShadows(RpTeamPlayer* pPlayer, const RwMatrix* pWorld, const RwSphere* pSphere, RwCamera* pCamera) {
  const RpTeamShadows* pShadows = pPlayer->pShadows;
  pPlayer->uNumShadowLights = 0;
  pPlayer->uShadowClipMask = 0;
  if (pShadows == nullptr || pShadows->pGroundFrame == nullptr) {
    return;
  }
  const RwMatrix* pGround = RwFrameGetLTM(pShadows->pGroundFrame);
  const RwV3d n = pGround->up;
  const RwV3d g = pGround->pos;
  RwMatrix sInverse;
  RwMatrixInvert(&sInverse, pWorld);
  RwV3dTransformVectors(&pPlayer->sGroundNormal, &n, 1, &sInverse);
  RwV3dNormalize(&pPlayer->sGroundNormal, &pPlayer->sGroundNormal);
  RwV3dTransformPoints(&pPlayer->sGroundPoint, &g, 1, &sInverse);
  pPlayer->sWorldGroundNormal = n;
  pPlayer->sWorldGroundPoint = g;

  const RwV3d& c = pSphere->center;
  const RwReal r = pSphere->radius;
  const RwReal afAxis[3] = {RwV3dLength(&pWorld->right), RwV3dLength(&pWorld->up), RwV3dLength(&pWorld->at)};
  const RwV3d sToGround = {g.x - c.x, g.y - c.y, g.z - c.z};
  // Signed distance from the sphere's centre to the ground along the normal: a centre 1 unit above
  // the ground gives -1.
  const RwReal fGroundDistance = RwV3dDotProduct(&n, &sToGround);
  RwUInt32 uCount = 0;
  const RwUInt32 uLights = pShadows->uNumLights < rpTEAMMAXSHADOWLIGHTS ? pShadows->uNumLights
                                                                        : static_cast<RwUInt32>(rpTEAMMAXSHADOWLIGHTS);
  for (RwUInt32 j = 0; j < uLights; ++j) {
    const RwMatrix* pLight =
        pShadows->apLightFrames[j] != nullptr ? RwFrameGetLTM(pShadows->apLightFrames[j]) : nullptr;
    if (pLight == nullptr) {
      continue;
    }
    const RwV3d d = {c.x - pLight->pos.x, c.y - pLight->pos.y, c.z - pLight->pos.z};
    const RwReal fAlong = RwV3dDotProduct(&n, &d);
    if (std::fabs(fAlong) < kTeamParallelLight) {
      continue;  // a light level with the ground casts no shadow onto it
    }
    const RwReal s = 1.0f / fAlong;
    // Scaled so that its component along the normal is exactly 1, which TeamShadowMatrix needs to
    // land points on the plane. With normal (0,1,0), d = (3,-9,0) gives dw = (-1/3,1,0). A centre
    // 1 above the ground then moves by -dw, that is (1/3,-1,0), and lies on the ground.
    const RwV3d dw = {d.x * s, d.y * s, d.z * s};
    const RwV3d sScaled = {d.x * afAxis[0] * s, d.y * afAxis[1] * s, d.z * afAxis[2] * s};
    const RwV3d sCentre = {c.x + dw.x * fGroundDistance, c.y + dw.y * fGroundDistance, c.z + dw.z * fGroundDistance};
    // Squared radius of a ground disc that covers the sphere's shadow, which grows as the light
    // gets lower. For radius 1 and d = (3,-9,0) it is 90/81, about 1.11.
    const RwReal k = r * r * RwV3dDotProduct(&d, &d) / (fAlong * fAlong);
    RwInt32 iState = rpTEAMCULLINSIDE;
    for (const RwFrustumPlane& sPlane : pCamera->asFrustumPlanes) {
      const RwReal h = RwV3dDotProduct(&sPlane.normal, &sCentre) - sPlane.distance;
      const RwReal fTilt = RwV3dDotProduct(&sPlane.normal, &n);
      // Squared reach of that disc towards the plane. It is zero for a plane parallel to the
      // ground, where the height of the centre alone decides, and the full k for a plane at right
      // angles to it.
      const RwReal e = (1.0f - fTilt * fTilt) * k;
      // Comparing squares avoids a root. With a reach of 1.11 squared, a centre 0.5 beyond the
      // plane still crosses it (0.25), while one 2 beyond is outside (4). A crossing does not end
      // the loop, because a later plane may still reject the shadow.
      if (e > h * h) {
        iState = rpTEAMCULLCROSSING;
      } else if (h > 0.0f) {
        iState = rpTEAMCULLOUTSIDE;
        break;
      }
    }
    if (iState == rpTEAMCULLOUTSIDE) {
      continue;
    }
    RwV3dTransformVectors(&pPlayer->asShadowDirections[uCount], &sScaled, 1, &sInverse);
    pPlayer->asWorldShadowDirections[uCount] = dw;
    pPlayer->afShadowStrengths[uCount] = pShadows->afStrengths[j];
    if (iState == rpTEAMCULLCROSSING) {
      // DrawShadows reads this bit by the same packed index to switch device clipping on for this
      // shadow alone.
      pPlayer->uShadowClipMask |= 1u << uCount;
    }
    ++uCount;
  }
  pPlayer->uNumShadowLights = uCount;
}

// ---------------------------------------------------------------------------------------
// Bone matrices

TeamBoneLayout TeamBoneLayoutFor(RwInt32 iNumNodes, RwUInt32 uBoneLimit, RwBool bSSE) {
  // A limit of zero rules out the vertex shader. Otherwise the limit itself still fits: with a
  // limit of 40, 40 nodes use the shader and 41 go to the processor layouts.
  if (uBoneLimit > 0 && static_cast<RwUInt32>(iNumNodes) <= uBoneLimit) {
    return kTeamBonesVertexShader;
  }
  return bSSE ? kTeamBonesSSE : kTeamBonesTransposed;
}

void TeamBoneMatricesCompute(RwMatrix* pOut, RwInt32 iMax, const RpSkin* pSkin, RwFrame* pRoot,
                             RpHAnimHierarchy* pHierarchy, TeamBoneLayout eLayout) {
  if (pHierarchy == nullptr || pSkin == nullptr || pRoot == nullptr || pOut == nullptr) {
    return;
  }
  // The count is held to the smallest of the nodes, the room in the output and the bones of the
  // skin, so none of the three arrays is overrun.
  RwInt32 iCount = pHierarchy->nodeCount < iMax ? pHierarchy->nodeCount : iMax;
  if (static_cast<RwUInt32>(iCount) > pSkin->boneCount) {
    iCount = static_cast<RwInt32>(pSkin->boneCount);
  }
  const bool bNodeFrames = (pHierarchy->flags & rpHANIMNOMATRICES) != 0 || pHierarchy->matrices == nullptr;
  const bool bLocal = (pHierarchy->flags & rpHANIMLOCALMATRICES) != 0;
  const RwMatrix* pRootWorld = RwFrameGetLTM(pRoot);
  // What follows each bone's bind-and-pose product: world space for the graphics card, the
  // root frame's space for the processor (where the body hangs on the root frame).
  RwMatrix sAfter;
  bool bAfter = false;
  if (eLayout == kTeamBonesVertexShader && bLocal) {
    sAfter = *pRootWorld;
    bAfter = true;
  } else if (eLayout != kTeamBonesVertexShader && !bLocal) {
    // World-space poses times the inverse root give bones relative to the root. The root frame is
    // applied again at the draw, so leaving this out would apply it twice.
    RwMatrixInvert(&sAfter, pRootWorld);
    bAfter = true;
  }
  RwMatrix sIdentity;
  RwMatrixSetIdentity(&sIdentity);
  for (RwInt32 i = 0; i < iCount; ++i) {
    const RwMatrix* pNode = &sIdentity;
    if (!bNodeFrames) {
      pNode = &pHierarchy->matrices[i];
    } else if (pHierarchy->nodes[i].frame != nullptr) {
      // Without a matrix array the pose comes from each node's own frame; a node that has none
      // keeps the identity.
      pNode = RwFrameGetLTM(pHierarchy->nodes[i].frame);
    }
    RwMatrix sBound;
    // Order matters: the inverse bind matrix first takes a vertex from the bind pose into the
    // bone's space, then the node matrix poses it.
    RwMatrixMultiply(&sBound, &pSkin->inverseMatrices[i], pNode);
    RwMatrix sBone;
    if (bAfter) {
      RwMatrixMultiply(&sBone, &sBound, &sAfter);
    } else {
      sBone = sBound;
    }
    if (eLayout == kTeamBonesSSE) {
      // The flags and pads sit in the fourth component of each vector. Clearing them makes that
      // component zero instead of leftover flag bits.
      sBone.flags = 0;
      sBone.pad1 = sBone.pad2 = sBone.pad3 = 0;
      pOut[i] = sBone;
      continue;
    }
    // Three rows of four: row r holds component r of the right, up, at and position vectors.
    const RwReal afRows[12] = {sBone.right.x, sBone.up.x,  sBone.at.x,    sBone.pos.x, sBone.right.y, sBone.up.y,
                               sBone.at.y,    sBone.pos.y, sBone.right.z, sBone.up.z,  sBone.at.z,    sBone.pos.z};
    // The graphics card takes the rows packed, three constant registers per bone; the
    // processor's form keeps one matrix slot per bone.
    RwReal* pfDst = eLayout == kTeamBonesVertexShader ? reinterpret_cast<RwReal*>(pOut) + 12 * i
                                                      : reinterpret_cast<RwReal*>(&pOut[i]);
    // Bone 2 starts at float 24 in the packed shader form but at the third RwMatrix in the
    // processor form, so readers must use the layout chosen for this hierarchy.
    std::memcpy(pfDst, afRows, sizeof afRows);
  }
}

// ---------------------------------------------------------------------------------------
// Drawing

void TeamLightsSetup(const RpTeam* pTeam) {
  RpTeamLightState* pState = &TeamRenderContext()->sLights;
  // AddAmbient accumulates, so without this reset the ambient light would grow from frame to
  // frame.
  std::memset(pState, 0, sizeof(*pState));
  pState->afAmbient[3] = 1.0f;
  // The team's own lights come first. The world's lights are searched only when one of the two
  // kinds is still missing.
  if (pTeam->pDirectionalLight != nullptr) {
    UseDirectional(pState, pTeam->pDirectionalLight);
  }
  if (pTeam->pAmbientLight != nullptr) {
    AddAmbient(pState, pTeam->pAmbientLight);
  }
  if (pState->bDirectional && pState->bAmbient) {
    RwD3D8LightsEnable(TRUE);
    return;
  }
  if (RpWorld* pWorld = RwEngineInstance->pCurWorld) {
    RpWorldForAllLights(pWorld, TakeWorldLight, pState);
    if (pState->bDirectional && pState->bAmbient) {
      RwD3D8LightsEnable(TRUE);
      return;
    }
  }
  if (!pState->bDirectional) {
    std::memset(pState->afDirectional, 0, sizeof pState->afDirectional);
    std::memset(pState->afDirection, 0, sizeof pState->afDirection);
  }
  RwD3D8LightsEnable(FALSE);
}

// Draws one atomic for one player through its pipeline record, keeping that record open between
// calls so that consecutive atomics on the same pipeline share one begin and end. The last record
// stays open, and RpTeamRender closes it.
RwBool TeamAtomicDraw(RpAtomic* pAtomic, RpTeamPlayer* pPlayer, RwBool bCallBacks) {
  RpTeamRenderContext* pContext = TeamRenderContext();
  // Set before the pipeline runs, because the shadow callbacks find their player through the
  // context and not through an argument.
  pContext->pPlayer = pPlayer;
  const RpTeamPipelineRecord* pRecord = TeamPipelineRecordFind(pAtomic->pPipeline);
  const RxPipeline* pCurrent = pContext->pRecord != nullptr ? pContext->pRecord->pPipeline : nullptr;
  if (pRecord == nullptr) {
    return FALSE;  // its pipeline could not be made: nothing to run
  }
  if (pRecord->pPipeline != pCurrent) {
    // The old record has to end before the new one begins, so the device state of two pipelines
    // does not overlap.
    if (pContext->pRecord != nullptr && pContext->pRecord->pfnEnd != nullptr) {
      pContext->pRecord->pfnEnd();
    }
    if (pRecord->pfnBegin != nullptr) {
      pRecord->pfnBegin();
    }
    pContext->pRecord = pRecord;
  }
  RpTeam* pTeam = pPlayer->pTeam;
  // Pointer subtraction gives the index handed to the callbacks, so the player must be an element
  // of its team's own array.
  const RwUInt32 uPlayer = static_cast<RwUInt32>(pPlayer - pTeam->pPlayers);
  RwInt32 iGoOn = TRUE;
  if (bCallBacks && pPlayer->pfnPreRender != nullptr) {
    iGoOn = pPlayer->pfnPreRender(pTeam, uPlayer, pAtomic, pPlayer->pRenderData);
  }
  const RwBool bDrawn = RxPipelineExecute(pRecord->pPipeline, pAtomic, TRUE) != nullptr;
  // A zero answer from the pre-render callback suppresses only this call; the atomic has been
  // drawn either way.
  if (bCallBacks && pPlayer->pfnPostRender != nullptr && iGoOn) {
    pPlayer->pfnPostRender(pTeam, uPlayer, pAtomic, pPlayer->pRenderData);
  }
  return bDrawn;
}

// The phases depend on each other: visibility decides which skeletons are computed, the skeletons
// fill the matrices that the list items point at, and lights are ready before the first draw.
// Without a render context nothing is done and the team is still returned.
RpTeam* RpTeamRender(RpTeam* pTeam) {
  RpTeamRenderContext* pContext = TeamRenderContext();
  if (pContext == nullptr) {
    return pTeam;
  }
  // Levels of detail.
  for (RwUInt32 i = 0; i < pTeam->uNumPlayers; ++i) {
    RpTeamPlayer* pPlayer = &pTeam->pPlayers[i];
    if ((pPlayer->uFlags & rpTEAMPLAYERACTIVE) && pPlayer->iLODActivity) {
      // With no callback the finest level, 0, is used. Players whose activity is off keep the
      // level they already have.
      pPlayer->iLOD = pTeam->pfnLODCallBack != nullptr ? pTeam->pfnLODCallBack(pTeam, i, pTeam->pLODData) : 0;
    }
  }
  // Visibility.
  RwCamera* pCamera = RwEngineInstance->pCurCamera;
  for (RwUInt32 i = 0; i < pTeam->uNumPlayers; ++i) {
    RpTeamPlayer* pPlayer = &pTeam->pPlayers[i];
    // Last frame's mark is removed first, for inactive players too, since the skeleton and skinned
    // passes trust it alone.
    pPlayer->uFlags &= ~static_cast<RwUInt32>(rpTEAMPLAYERDRAWN);
    if (!(pPlayer->uFlags & rpTEAMPLAYERACTIVE)) {
      pPlayer->uVisibility = rpTEAMCULLED;
    } else if (TeamPlayerPrepare(pTeam, i, pCamera) != 0) {
      pPlayer->uFlags |= rpTEAMPLAYERDRAWN;
    }
  }
  // Skeletons.
  const RwBool bSSE = !pContext->bTransposedMatrices;
  for (RwUInt32 i = 0; i < pTeam->uNumPlayers; ++i) {
    RpTeamPlayer* pPlayer = &pTeam->pPlayers[i];
    if (!(pPlayer->uFlags & rpTEAMPLAYERDRAWN) || pPlayer->pFrame == nullptr) {
      continue;
    }
    RpHAnimHierarchy* pHierarchy = RpHAnimFrameGetHierarchy(pPlayer->pFrame);
    if (pHierarchy == nullptr) {
      continue;
    }
    const TeamBoneLayout eLayout = TeamBoneLayoutFor(pHierarchy->nodeCount, TeamSkinBoneLimit(), bSSE);
    // Writes into the player's own array, which the skinned list items already point at, so the
    // draws below pick up this frame's pose without touching the lists.
    TeamBoneMatricesCompute(pPlayer->pMatrices, static_cast<RwInt32>(pPlayer->uNumMatrices), PlayerSkin(pTeam, pPlayer),
                            pPlayer->pFrame, pHierarchy, eLayout);
  }
  TeamLightsSetup(pTeam);
  // Skinned elements, hung on each player's root frame for the draw.
  for (RwUInt32 e = 0; e < pTeam->sSkinned.uNumEntries; ++e) {
    const RpTeamRenderEntry& sEntry = pTeam->sSkinned.pEntries[e];
    for (RwUInt32 k = 0; k < sEntry.uFilled; ++k) {
      const RpTeamRenderItem& sItem = sEntry.pItems[k];
      RpTeamPlayer* pPlayer = sItem.pPlayer;
      // The skinning reads its bones through the context, so this has to be set before
      // TeamAtomicDraw runs the pipeline.
      pContext->pBoneMatrices = sItem.pMatrix;
      if (!(pPlayer->uFlags & rpTEAMPLAYERDRAWN) || pPlayer->pFrame == nullptr) {
        continue;
      }
      if (RpAtomic* pAtomic = ElementAtLOD(sEntry.pEntry, pPlayer)) {
        TeamAtomicHangOnFrame(pAtomic, pPlayer->pFrame);
        TeamAtomicDraw(pAtomic, pPlayer, TRUE);
        TeamAtomicTakeOffFrame(pAtomic);
      }
    }
  }
  // Rigid elements, each on its own frame placed at its bone.
  for (RwUInt32 e = 0; e < pTeam->sRigid.uNumEntries; ++e) {
    const RpTeamRenderEntry& sEntry = pTeam->sRigid.pEntries[e];
    for (RwUInt32 k = 0; k < sEntry.uFilled; ++k) {
      const RpTeamRenderItem& sItem = sEntry.pItems[k];
      // Tests visibility and not the drawn mark: a player kept only for its shadow draws no rigid
      // body here, and TeamRenderShadows handles its rigid shadows by light count.
      if (sItem.pPlayer->uVisibility == rpTEAMCULLED || sItem.pMatrix == nullptr) {
        continue;
      }
      RpAtomic* pAtomic = ElementAtLOD(sEntry.pEntry, sItem.pPlayer);
      RwFrame* pFrame = pAtomic != nullptr ? RpAtomicGetFrame(pAtomic) : nullptr;
      if (pFrame == nullptr) {
        continue;
      }
      // The bone's matrix is written straight over the frame's world matrix. Players sharing the
      // element share this frame too, so it is written again for every item just before its draw.
      std::memcpy(&pFrame->sLTM, sItem.pMatrix, sizeof(RwMatrix));
      pAtomic->sObject.sObject.uPrivateFlags |= rpATOMICPRIVATEWORLDBOUNDDIRTY;
      TeamAtomicDraw(pAtomic, sItem.pPlayer, TRUE);
    }
  }
  // Comes after the bodies because the shadow passes darken by multiplying what is already in the
  // frame buffer.
  if (pTeam->pShadows != nullptr) {
    TeamRenderShadows(pTeam);
  }
  if (pContext->pRecord != nullptr && pContext->pRecord->pfnEnd != nullptr) {
    pContext->pRecord->pfnEnd();
  }
  // Forgetting the record makes the first draw of the next render call its begin function again,
  // even for the same pipeline.
  pContext->pRecord = nullptr;
  return pTeam;
}
