// World lights on device light slots: each light keeps one slot from its first use until it
// is destroyed; every draw enables exactly the slots of the lights reaching its object.

#include <cstring>
#include <utility>

#include "engine/world/d3d8pipe/d3d8pipe.h"

namespace {

// Translates world lights into D3DLIGHT8 structures and decides which are on for each draw. A
// lighting callback gathers the global lights first and then the local ones near its object; an
// accepted light is written to its device slot, and the slot is pushed on the current list.
// RwD3D8LightsEnable ends the round: it compares that list with the last lit draw's, switches the
// device's lights to match and swaps the two lists. The lists sit in one shared state that
// RwD3D8LightsOpen must have prepared, and lights pushed early survive the cut to the device's
// maximum.
struct SlotList {
  RwInt32* aiSlots;
  RwInt32 iCount;
  RwInt32 iSpace;
};

struct LightState {
  RwBool bOpen;
  SlotList sFreeSlots;  // given back by destroyed lights, reused last in first out
  RwInt32 iNextSlot;
  SlotList sCurrent;    // this draw's set, being built
  SlotList sPrevious;   // the last draw's set
  RwInt32 iCapacity;    // the device's maximum, 0 for none
  // Both structures are reused from light to light: RwD3D8LightsOpen fills the fields that stay
  // constant, and the enable functions fill in the rest before handing them to the driver.
  D3DLIGHT8 sDirectional;
  D3DLIGHT8 sLocal;
};

LightState s_sLights = {};
RwInt32 s_iExtOffset = -1;

// Grows a full array by iGrowBy entries. If memory runs out the slot is dropped and the list stays
// as it was, because the new pointer is stored after the check.
void Push(SlotList* pList, RwInt32 iSlot, RwInt32 iGrowBy) {
  if (pList->iCount == pList->iSpace) {
    const RwInt32 iSpace = pList->iSpace + iGrowBy;
    auto* ai = static_cast<RwInt32*>(pList->aiSlots != nullptr ? RwRealloc(pList->aiSlots, sizeof(RwInt32) * iSpace)
                                                               : RwMalloc(sizeof(RwInt32) * iSpace));
    if (ai == nullptr) {
      return;
    }
    pList->aiSlots = ai;
    pList->iSpace = iSpace;
  }
  pList->aiSlots[pList->iCount++] = iSlot;
}

// Leaves an empty list that can be freed again or grown afresh, so RwD3D8LightsOpen may call
// RwD3D8LightsClose even before the first use.
void FreeList(SlotList* pList) {
  if (pList->aiSlots != nullptr) {
    RwFree(pList->aiSlots);
  }
  *pList = {nullptr, 0, 0};
}

// A light gets its slot here on first use, a returned one before a new number. With slots 0 to 4
// handed out and 2 given back, the next new light gets 2 and the one after it 5.
RwInt32 SlotOf(RpLight* pLight) {
  RwD3D8LightExt* pExt = RwD3D8LightGetExt(pLight);
  if (pExt->iSlot < 0) {
    if (s_sLights.sFreeSlots.iCount > 0) {
      pExt->iSlot = s_sLights.sFreeSlots.aiSlots[--s_sLights.sFreeSlots.iCount];
    } else {
      pExt->iSlot = s_sLights.iNextSlot++;
    }
  }
  return pExt->iSlot;
}

void* LightExtConstruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  // The attenuation factors are relative to the light's radius, so the defaults 1, 0 and 5 dim a
  // light to 1 / (1 + 5), a sixth, at its full radius, whatever its size.
  auto* pExt = reinterpret_cast<RwD3D8LightExt*>(static_cast<RwUInt8*>(pObject) + iOffset);
  *pExt = {-1, 1.0f, 0.0f, 5.0f};
  return pObject;
}

void* LightExtDestruct(void* pObject, RwInt32 iOffset, RwInt32 iSize) {
  auto* pExt = reinterpret_cast<RwD3D8LightExt*>(static_cast<RwUInt8*>(pObject) + iOffset);
  // Slots handed out before the last close belong to no numbering any longer.
  if (pExt->iSlot >= 0 && s_sLights.bOpen) {
    Push(&s_sLights.sFreeSlots, pExt->iSlot, 256);
  }
  pExt->iSlot = -1;
  return pObject;
}

// A copy is a light of its own: it takes its own slot when first used.
void* LightExtCopy(void* pDst, const void* pSrc, RwInt32 iOffset, RwInt32 iSize) {
  auto* pTo = reinterpret_cast<RwD3D8LightExt*>(static_cast<RwUInt8*>(pDst) + iOffset);
  const auto* pFrom = reinterpret_cast<const RwD3D8LightExt*>(static_cast<const RwUInt8*>(pSrc) + iOffset);
  *pTo = *pFrom;
  pTo->iSlot = -1;
  return pDst;
}

D3DCOLORVALUE ColourOf(const RpLight* pLight) {
  const RwRGBAReal* p = RpLightGetColor(pLight);
  return {p->red, p->green, p->blue, 1.0f};
}

// NULL for a light without a frame, so callers test it before they read the position or the at
// axis, which serves as the light's direction.
const RwMatrix* LightMatrix(const RpLight* pLight) {
  RwFrame* pFrame = RpLightGetFrame(pLight);
  return pFrame != nullptr ? RwFrameGetLTM(pFrame) : nullptr;
}

struct GlobalMatch {
  RwUInt32 uMask;
  RwBool bAny;
  RwReal afAmbient[3];
};

// A matching light that is not directional has no slot and goes into the sum, which is not clamped
// here: two lights with red 0.7 give 1.4.
RpLight* GlobalLight(RpLight* pLight, void* pData) {
  auto* pMatch = static_cast<GlobalMatch*>(pData);
  if ((RpLightGetFlags(pLight) & pMatch->uMask) == 0) {
    return pLight;
  }
  pMatch->bAny = TRUE;
  if (RpLightGetType(pLight) == rpLIGHTDIRECTIONAL) {
    RwD3D8LightDirectionalEnable(pLight);
  } else {
    const RwRGBAReal* c = RpLightGetColor(pLight);
    pMatch->afAmbient[0] += c->red;
    pMatch->afAmbient[1] += c->green;
    pMatch->afAmbient[2] += c->blue;
  }
  return pLight;
}

RwBool Contains(const SlotList& sList, RwInt32 iSlot) {
  for (RwInt32 i = 0; i < sList.iCount; ++i) {
    if (sList.aiSlots[i] == iSlot) return TRUE;
  }
  return FALSE;
}

// The atomic being lit, its world sphere and what its sector walk found.
struct AtomicLighting {
  const RwSphere* pSphere;
  RwUInt16 uFrame;
  RwBool bAny;
};

// A light can be listed in several of the sectors an atomic touches. Stamping it with this
// atomic's frame number makes later visits skip it, so it is tested and pushed once.
RpLight* AtomicLocalLight(RpLight* pLight, void* pData) {
  auto* p = static_cast<AtomicLighting*>(pData);
  if (pLight->uLightFrame == p->uFrame || (RpLightGetFlags(pLight) & rpLIGHTLIGHTATOMICS) == 0) {
    return pLight;
  }
  pLight->uLightFrame = p->uFrame;
  const RwMatrix* pMatrix = LightMatrix(pLight);
  if (pMatrix == nullptr) {
    return pLight;
  }
  const RwReal dx = p->pSphere->center.x - pMatrix->pos.x;
  const RwReal dy = p->pSphere->center.y - pMatrix->pos.y;
  const RwReal dz = p->pSphere->center.z - pMatrix->pos.z;
  const RwReal fReach = RpLightGetRadius(pLight) + p->pSphere->radius;
  // Squared distances save a square root. A light of radius 10 and a sphere of radius 2 reach 12:
  // with centres 11 apart, 144 > 121 passes, while at exactly 12 the light is left out.
  if (fReach * fReach > dx * dx + dy * dy + dz * dz) {
    p->bAny |= RwD3D8LightLocalEnable(pLight);
  }
  return pLight;
}

RpWorldSector* AtomicSectorLights(RpWorldSector* pSector, void* pData) {
  RpWorldSectorForAllLocalLights(pSector, AtomicLocalLight, pData);
  return pSector;
}

// Walks a single sector's list, so it needs neither the frame stamp nor the distance test of
// AtomicLocalLight.
RpLight* SectorLocalLight(RpLight* pLight, void* pData) {
  if (RpLightGetFlags(pLight) & rpLIGHTLIGHTWORLD) {
    *static_cast<RwBool*>(pData) |= RwD3D8LightLocalEnable(pLight);
  }
  return pLight;
}

}  // namespace

RwReal g_afD3D8AmbientSum[3] = {0.0f, 0.0f, 0.0f};

RwD3D8LightExt* RwD3D8LightGetExt(const RpLight* pLight) {
  return reinterpret_cast<RwD3D8LightExt*>(reinterpret_cast<RwUInt8*>(const_cast<RpLight*>(pLight)) + s_iExtOffset);
}

// Must succeed before any light is created or RwD3D8LightGetExt is called, since the offset it
// stores locates the extension inside each light.
RwBool RwD3D8LightsPluginAttach(void) {
  s_iExtOffset = RpLightRegisterPlugin(sizeof(RwD3D8LightExt), rwID_LIGHTMODULE, LightExtConstruct, LightExtDestruct,
                                       LightExtCopy);
  return s_iExtOffset >= 0;
}

RwBool RwD3D8LightsOpen(void) {
  // Drops lists and numbering left from an earlier open, so slot numbers start at 0 again.
  RwD3D8LightsClose();
  const D3DCAPS8* pCaps = RwD3D8GetCaps();
  s_sLights.iCapacity = pCaps != nullptr ? static_cast<RwInt32>(pCaps->MaxActiveLights) : 0;
  const D3DCOLORVALUE kBlack = {0.0f, 0.0f, 0.0f, 1.0f};
  D3DLIGHT8& d = s_sLights.sDirectional;
  std::memset(&d, 0, sizeof d);
  d.Type = D3DLIGHT_DIRECTIONAL;
  d.Specular = kBlack;
  d.Ambient = kBlack;
  D3DLIGHT8& l = s_sLights.sLocal;
  std::memset(&l, 0, sizeof l);
  l.Type = D3DLIGHT_POINT;
  l.Specular = kBlack;
  l.Ambient = kBlack;
  l.Falloff = 1.0f;
  s_sLights.bOpen = TRUE;
  return TRUE;
}

void RwD3D8LightsClose(void) {
  FreeList(&s_sLights.sFreeSlots);
  FreeList(&s_sLights.sCurrent);
  FreeList(&s_sLights.sPrevious);
  s_sLights.iNextSlot = 0;
  s_sLights.bOpen = FALSE;
}

void RwD3D8LightSetAttenuation(RpLight* pLight, RwReal fConstant, RwReal fLinear, RwReal fQuadratic) {
  RwD3D8LightExt* pExt = RwD3D8LightGetExt(pLight);
  pExt->fConstant = fConstant;
  pExt->fLinear = fLinear;
  pExt->fQuadratic = fQuadratic;
}

void RwD3D8LightGetAttenuation(const RpLight* pLight, RwReal* pfConstant, RwReal* pfLinear, RwReal* pfQuadratic) {
  const RwD3D8LightExt* pExt = RwD3D8LightGetExt(pLight);
  *pfConstant = pExt->fConstant;
  *pfLinear = pExt->fLinear;
  *pfQuadratic = pExt->fQuadratic;
}

RwBool RwD3D8LightsGlobalEnable(RwUInt32 uFlags) {
  GlobalMatch sMatch = {uFlags, FALSE, {0.0f, 0.0f, 0.0f}};
  RpWorldForAllGlobalLightsInCurrentWorld(GlobalLight, &sMatch);
  RwD3D8SetAmbientLightSum(sMatch.afAmbient[0], sMatch.afAmbient[1], sMatch.afAmbient[2]);
  // The ambient state is full white when any global light matched, even a directional one, and
  // black otherwise; the actual sums go to the driver in the call before.
  RwD3D8SetRenderState(D3DRS_AMBIENT, sMatch.bAny ? 0xFFFFFFFFu : 0u);
  return sMatch.bAny;
}

RwBool RwD3D8LightDirectionalEnable(RpLight* pLight) {
  const RwInt32 iSlot = SlotOf(pLight);
  D3DLIGHT8& d = s_sLights.sDirectional;
  d.Diffuse = ColourOf(pLight);
  if (const RwMatrix* pMatrix = LightMatrix(pLight)) {
    d.Direction = {pMatrix->at.x, pMatrix->at.y, pMatrix->at.z};
  }
  RwD3D8SetLight(iSlot, &d);
  Push(&s_sLights.sCurrent, iSlot, 8);
  return TRUE;
}

RwBool RwD3D8LightLocalEnable(RpLight* pLight) {
  const RwInt32 iType = RpLightGetType(pLight);
  const RwReal fRadius = RpLightGetRadius(pLight);
  // Turning away a zero radius here also protects the divisions by fRadius below.
  if (fRadius == 0.0f || (iType != rpLIGHTPOINT && iType != rpLIGHTSPOT && iType != rpLIGHTSPOTSOFT)) {
    return FALSE;
  }
  const RwInt32 iSlot = SlotOf(pLight);
  const RwD3D8LightExt* pExt = RwD3D8LightGetExt(pLight);
  D3DLIGHT8& l = s_sLights.sLocal;
  l.Diffuse = ColourOf(pLight);
  const RwMatrix* pMatrix = LightMatrix(pLight);
  if (pMatrix != nullptr) {
    l.Position = {pMatrix->pos.x, pMatrix->pos.y, pMatrix->pos.z};
  }
  l.Range = fRadius;
  l.Attenuation0 = pExt->fConstant;
  // Direct3D works with plain distances, so the relative factors are scaled by the radius. With
  // radius 10 and the default 5, Attenuation2 is 0.05; at distance 5 the divisor is 1 + 0.05 * 25
  // = 2.25.
  l.Attenuation1 = pExt->fLinear / fRadius;
  l.Attenuation2 = pExt->fQuadratic / (fRadius * fRadius);
  if (iType == rpLIGHTPOINT) {
    l.Type = D3DLIGHT_POINT;
    l.Direction = {0.0f, 0.0f, 0.0f};
    l.Theta = 0.0f;
    l.Phi = 0.0f;
  } else {
    l.Type = D3DLIGHT_SPOT;
    if (pMatrix != nullptr) {
      l.Direction = {pMatrix->at.x, pMatrix->at.y, pMatrix->at.z};
    }
    // The light stores the angle from the axis to the cone's edge, while Phi is the whole cone: a
    // quarter of pi becomes half of pi.
    const RwReal fPhi = 2.0f * RpLightGetConeAngle(pLight);
    l.Phi = fPhi;
    if (iType == rpLIGHTSPOT) {
      // Equal inner and outer cones give a hard edge. From pi upwards Theta is kept 0.001 below
      // Phi; the soft spot light below uses 0 instead, so it fades all the way from the axis.
      l.Theta = fPhi >= 3.1415927f ? fPhi - 0.001f : fPhi;
    } else {
      l.Theta = 0.0f;
    }
  }
  RwD3D8SetLight(iSlot, &l);
  Push(&s_sLights.sCurrent, iSlot, 8);
  return TRUE;
}

void RwD3D8LightsEnable(RwBool bEnable, RwUInt32 uUnused) {
  // Switching lighting off leaves the device's enabled slots and sPrevious untouched, so the next
  // lit draw still compares against what is really on.
  if (!bEnable) {
    RwD3D8SetRenderState(D3DRS_LIGHTING, FALSE);
    return;
  }
  SlotList& sCurrent = s_sLights.sCurrent;
  SlotList& sPrevious = s_sLights.sPrevious;
  // Cut before the comparison, so that a dropped slot left on by the last draw is switched off
  // below. With a maximum of 8 and 10 slots pushed, the last two go; the callbacks push
  // directional lights first, so local ones go before them.
  if (s_sLights.iCapacity > 0 && sCurrent.iCount > s_sLights.iCapacity) {
    sCurrent.iCount = s_sLights.iCapacity;
  }
  for (RwInt32 i = 0; i < sPrevious.iCount; ++i) {
    if (!Contains(sCurrent, sPrevious.aiSlots[i])) {
      RwD3D8EnableLight(sPrevious.aiSlots[i], FALSE);
    }
  }
  if (sCurrent.iCount > 0) {
    for (RwInt32 i = 0; i < sCurrent.iCount; ++i) {
      RwD3D8EnableLight(sCurrent.aiSlots[i], TRUE);
    }
    // Exchanging the lists lets both arrays keep their storage, so the usual draw allocates
    // nothing.
    const SlotList sSwap = sPrevious;
    sPrevious = sCurrent;
    sCurrent = sSwap;
  } else {
    // Nothing is in the current set, so the loop above has switched off every previous slot.
    sPrevious.iCount = 0;
  }
  sCurrent.iCount = 0;
  RwD3D8SetRenderState(D3DRS_LIGHTING, TRUE);
}

void RxD3D8WorldSectorDefaultLightingCallBack(void* pObject) {
  auto* pSector = static_cast<RpWorldSector*>(pObject);
  const RpWorld* pWorld = RwEngineInstance->pCurWorld;
  if (pWorld == nullptr || (RpWorldGetFlags(pWorld) & rpGEOMETRYLIGHT) == 0) {
    RwD3D8LightsEnable(FALSE);
    return;
  }
  RwBool bAny = RwD3D8LightsGlobalEnable(rpLIGHTLIGHTWORLD);
  ++RwEngineInstance->uLightFrame;
  RpWorldSectorForAllLocalLights(pSector, SectorLocalLight, &bAny);
  RwD3D8LightsEnable(bAny);
}

// Needs a lit geometry and a current world; otherwise lighting goes off. Ambient light alone is
// enough to keep it on, with no slot enabled.
void RxD3D8AtomicDefaultLightingCallBack(void* pObject) {
  auto* pAtomic = static_cast<RpAtomic*>(pObject);
  const RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
  if (pGeometry == nullptr || (RpGeometryGetFlags(pGeometry) & rpGEOMETRYLIGHT) == 0 ||
      RwEngineInstance->pCurWorld == nullptr) {
    RwD3D8LightsEnable(FALSE);
    return;
  }
  AtomicLighting sLighting = {nullptr, 0, RwD3D8LightsGlobalEnable(rpLIGHTLIGHTATOMICS)};
  // A fresh number must be taken before the sector walk, or stamps left by the previous atomic
  // would hide its lights from this one.
  sLighting.uFrame = ++RwEngineInstance->uLightFrame;
  sLighting.pSphere = RpAtomicGetWorldBoundingSphere(pAtomic);
  RpAtomicForAllWorldSectors(pAtomic, AtomicSectorLights, &sLighting);
  RwD3D8LightsEnable(sLighting.bAny);
}
