// The crowd plugin's registration, the crowd's life, its clock and its update.

#include <cmath>
#include <cstring>

#include "engine/os/os.h"
#include "engine/plugin/crowd/crowd_local.h"

namespace {

// Negative until the plugin is registered; CrowdEngineBlock then returns null.
RwInt32 s_iEngineOffset = -1;

void* CrowdEngineOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  auto* pBlock = reinterpret_cast<RpCrowdEngineBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  std::memset(pBlock, 0, sizeof(*pBlock));
  // Without its pipeline the engine still starts; only crowds cannot be made.
  pBlock->pPipeline = CrowdPipelineCreate();
  if (pBlock->pPipeline == nullptr) {
    RwOsLogError("RpCrowdPluginAttach: the crowd pipeline could not be made");
  }
  return pInstance;
}

void* CrowdEngineClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  auto* pBlock = reinterpret_cast<RpCrowdEngineBlock*>(static_cast<RwUInt8*>(pInstance) + iOffset);
  CrowdPipelineDestroy(pBlock->pPipeline);
  pBlock->pPipeline = nullptr;
  // Only the link is dropped; the crowd itself is left to whoever made it.
  pBlock->pCurrent = nullptr;
  return pInstance;
}

const RpCrowdAnimation* CurrentAnimation(const RpCrowd* pCrowd) {
  const RwInt32 i = pCrowd->iCurrentAnimation;
  // The setters store an index unchecked, so the range is tested here, and one outside the list
  // simply means no animation.
  if (i < 0 || static_cast<RwUInt32>(i) >= pCrowd->sParam.uNumAnimations) return nullptr;
  return pCrowd->ppAnimations[i];
}

RwTexture* CurrentTexture(const RpCrowd* pCrowd) {
  const RwInt32 i = pCrowd->iCurrentTexture;
  if (i < 0 || static_cast<RwUInt32>(i) >= pCrowd->sParam.uNumTextures) return nullptr;
  return pCrowd->ppTextures[i];
}

}  // namespace

RpCrowdEngineBlock* CrowdEngineBlock(void) {
  // The block exists only inside a started engine, so callers have to be ready for null before the
  // start and after the stop.
  if (s_iEngineOffset < 0 || RwEngineInstance == nullptr ||
      RwEngineInstance->iEngineStatus != rwENGINESTATUS_STARTED) {
    return nullptr;
  }
  return static_cast<RpCrowdEngineBlock*>(RwEngineGetModuleBlock(s_iEngineOffset));
}

void CrowdNoMemory(size_t uSize) { RwErrorRaise(rwID_CROWDPLUGIN, RwErrorMakeCode(E_RW_NOMEM, uSize)); }

RwBool RpCrowdPluginAttach(void) {
  s_iEngineOffset =
      RwEngineRegisterPlugin(sizeof(RpCrowdEngineBlock), rwID_CROWDPLUGIN, CrowdEngineOpen, CrowdEngineClose);
  return s_iEngineOffset >= 0;
}

RpCrowd* RpCrowdCreate(const RpCrowdParam* psParam) {
  RpCrowdEngineBlock* pBlock = CrowdEngineBlock();
  // A list may be null only when its count is zero. The 0xFFFF bounds also keep the size computed
  // below small.
  if (pBlock == nullptr || pBlock->pPipeline == nullptr || psParam == nullptr || psParam->pBase == nullptr ||
      RpAtomicGetGeometry(psParam->pBase) == nullptr || (psParam->uNumTextures > 0 && psParam->ppTextures == nullptr) ||
      (psParam->uNumAnimations > 0 && psParam->ppAnimations == nullptr) || psParam->uNumTextures > 0xFFFF ||
      psParam->uNumAnimations > 0xFFFF) {
    return nullptr;
  }
  // The crowd, its texture pointers and its animation pointers share one block, in that order, and
  // one free releases them.
  const size_t uSize = sizeof(RpCrowd) + sizeof(RwTexture*) * psParam->uNumTextures +
                       sizeof(RpCrowdAnimation*) * psParam->uNumAnimations;
  auto* pCrowd = static_cast<RpCrowd*>(RwMalloc(uSize));
  if (pCrowd == nullptr) {
    CrowdNoMemory(uSize);
    return nullptr;
  }
  std::memset(pCrowd, 0, uSize);
  pCrowd->sParam = *psParam;
  pCrowd->ppTextures = reinterpret_cast<RwTexture**>(pCrowd + 1);
  pCrowd->ppAnimations = reinterpret_cast<RpCrowdAnimation**>(pCrowd->ppTextures + psParam->uNumTextures);
  // The copied parameters still point at the caller's arrays; turning them to the crowd's own lets
  // the caller drop those.
  pCrowd->sParam.ppTextures = pCrowd->ppTextures;
  pCrowd->sParam.ppAnimations = pCrowd->ppAnimations;
  for (RwUInt32 i = 0; i < psParam->uNumTextures; ++i) {
    pCrowd->ppTextures[i] = psParam->ppTextures[i];
    // One reference for each slot, even when a texture is listed twice, matching the one release
    // per slot in RpCrowdDestroy.
    if (pCrowd->ppTextures[i] != nullptr) RwTextureAddRef(pCrowd->ppTextures[i]);
  }
  // Only the pointers are copied, so the animations must outlive the crowd.
  for (RwUInt32 i = 0; i < psParam->uNumAnimations; ++i) pCrowd->ppAnimations[i] = psParam->ppAnimations[i];

  RpAtomic* pBase = psParam->pBase;
  // The stand has to be paired before seats can be raised on it. It stays rewritten if the second
  // step fails; CrowdBuildSections has then cleaned up after itself, leaving only the textures and
  // the block.
  if (CrowdPrepareStand(RpAtomicGetGeometry(pBase)) < 0 || !CrowdBuildSections(pCrowd, pBase)) {
    for (RwUInt32 i = 0; i < psParam->uNumTextures; ++i) {
      if (pCrowd->ppTextures[i] != nullptr) RwTextureDestroy(pCrowd->ppTextures[i]);
    }
    RwFree(pCrowd);
    return nullptr;
  }
  RpAtomicSetPipeline(pCrowd->sSections.pAtomic, pBlock->pPipeline);
  // The base serves only during creation, so no pointer to it is kept.
  pCrowd->sParam.pBase = nullptr;
  pCrowd->iCurrentTexture = 0;
  pCrowd->iCurrentAnimation = 0;
  pCrowd->fCurrentTime = 0.0f;
  return pCrowd;
}

RwBool RpCrowdDestroy(RpCrowd* pCrowd) {
  if (pCrowd == nullptr) {
    return TRUE;
  }
  // Keeps the engine block from pointing at a freed crowd. The block is null when the engine is
  // not running, and the rest is still released.
  if (RpCrowdEngineBlock* pBlock = CrowdEngineBlock(); pBlock != nullptr && pBlock->pCurrent == pCrowd) {
    pBlock->pCurrent = nullptr;
  }
  RpCrowdSections& s = pCrowd->sSections;
  if (s.pAtomic != nullptr) {
    // Fetched before the atomic is detached, since afterwards nothing else leads to the frame.
    RwFrame* pFrame = RpAtomicGetFrame(s.pAtomic);
    RpAtomicSetFrame(s.pAtomic, nullptr);
    RpAtomicDestroy(s.pAtomic);
    if (pFrame != nullptr) RwFrameDestroy(pFrame);
  }
  if (s.psRuns != nullptr) RwFree(s.psRuns);
  if (s.ppMaterials != nullptr) {
    for (RwUInt32 i = 0; i < rpCROWDMATERIALS; ++i) {
      if (s.ppMaterials[i] != nullptr) RpMaterialDestroy(s.ppMaterials[i]);
    }
    RwFree(s.ppMaterials);
  }
  for (RwUInt32 i = 0; i < pCrowd->sParam.uNumTextures; ++i) {
    if (pCrowd->ppTextures[i] != nullptr) RwTextureDestroy(pCrowd->ppTextures[i]);
  }
  RwFree(pCrowd);
  return TRUE;
}

// Gives the crowd's own copy, so changes take effect at once. The texture and animation counts
// must not be raised: the lists were sized for them at creation, and RpCrowdDestroy walks the
// textures by that count.
RpCrowdParam* RpCrowdGetParam(RpCrowd* pCrowd) { return &pCrowd->sParam; }

RpCrowd* RpCrowdSetCurrentTexture(RpCrowd* pCrowd, RwInt32 iTexture) {
  // Not checked: an index outside the list makes RpCrowdUpdate draw with a null texture.
  pCrowd->iCurrentTexture = iTexture;
  return pCrowd;
}
RwInt32 RpCrowdGetCurrentTexture(const RpCrowd* pCrowd) { return pCrowd->iCurrentTexture; }

RpCrowd* RpCrowdSetCurrentAnim(RpCrowd* pCrowd, RwInt32 iAnimation) {
  // The clock is left as it is, so the new animation starts from the time already reached.
  pCrowd->iCurrentAnimation = iAnimation;
  return pCrowd;
}
RwInt32 RpCrowdGetCurrentAnim(const RpCrowd* pCrowd) { return pCrowd->iCurrentAnimation; }

RpCrowd* RpCrowdSetCurrentAnimTime(RpCrowd* pCrowd, RwReal fTime) {
  // Stored as given, without the wrapping RpCrowdAddAnimTime does.
  pCrowd->fCurrentTime = fTime;
  return pCrowd;
}
RwReal RpCrowdGetCurrentAnimTime(const RpCrowd* pCrowd) { return pCrowd->fCurrentTime; }

RpCrowd* RpCrowdAddAnimTime(RpCrowd* pCrowd, RwReal fStep) {
  const RpCrowdAnimation* pAnimation = CurrentAnimation(pCrowd);
  if (pAnimation == nullptr) {
    return pCrowd;
  }
  const RwReal fDuration = pAnimation->fDuration;
  // A clock without a positive duration would never come back within it.
  if (!(fDuration > 0.0f) || !std::isfinite(fDuration)) {
    pCrowd->fCurrentTime = 0.0f;
    return pCrowd;
  }
  // With a duration of 2, a clock at 1.5 and a step of 4, 5.5 loses two whole durations and
  // becomes 1.5 again. A clock exactly at the duration stays there, and one stepped below zero
  // stays negative, which CrowdBaseFrame reads as frame 0.
  RwReal fTime = pCrowd->fCurrentTime + fStep;
  if (!std::isfinite(fTime)) {
    fTime = 0.0f;
  } else if (fTime > fDuration) {
    // Whole durations at once, leaving the clock in (0, duration] as subtracting them one
    // by one would, without a loop as long as the step.
    fTime -= (std::ceil(fTime / fDuration) - 1.0f) * fDuration;
    while (fTime > fDuration) fTime -= fDuration;
    // Rounding in the product above can take off slightly too much.
    if (fTime < 0.0f) fTime = 0.0f;
  }
  pCrowd->fCurrentTime = fTime;
  return pCrowd;
}

// A time of 1.5 in a duration of 2 with 8 frames gives frame 6. At the full duration the result is
// 8, one past the end, which CrowdSectionFrame brings back into range.
RwInt32 CrowdBaseFrame(RwReal fTime, RwReal fDuration, RwInt32 iNumFrames) {
  if (!(fDuration > 0.0f) || !(fTime > 0.0f) || !std::isfinite(fTime) || !std::isfinite(fDuration)) {
    return 0;
  }
  const RwReal f = fTime / fDuration * static_cast<RwReal>(iNumFrames);
  return f < 1.0e6f ? static_cast<RwInt32>(f) : 0;
}

// Sections are spread evenly over the animation: one halfway through the list runs half the frames
// ahead of section 0. With 8 frames, base 6 and an offset of 4, frame 10 wraps to 2. The number of
// frames must be positive, as it is the modulus.
RwInt32 CrowdSectionFrame(RwInt32 iBase, RwUInt32 uSection, RwInt32 iNumFrames) {
  const RwReal fPerSection = static_cast<RwReal>(iNumFrames) / static_cast<RwReal>(rpCROWDSECTIONS);
  RwInt32 f = iBase + static_cast<RwInt32>(static_cast<RwReal>(uSection) * fPerSection);
  if (f >= iNumFrames) f -= iNumFrames;
  // A clock set beyond its animation from outside still lands on one of its frames.
  if (f < 0 || f >= iNumFrames) f = ((f % iNumFrames) + iNumFrames) % iNumFrames;
  return f;
}

RpCrowd* RpCrowdUpdate(RpCrowd* pCrowd) {
  RpCrowdEngineBlock* pBlock = CrowdEngineBlock();
  if (pBlock == nullptr || pCrowd == nullptr || pCrowd->sSections.pAtomic == nullptr) {
    return nullptr;
  }
  // The crowds share one engine block, so it is filled afresh here, and all of it must be set
  // before RpAtomicRender below.
  pBlock->pCurrent = pCrowd;
  RwTexture* pTexture = CurrentTexture(pCrowd);
  const RpCrowdAnimation* pAnimation = CurrentAnimation(pCrowd);
  // Without usable frames the crowd is still drawn, with row 0 for each material.
  const bool bFrames = pAnimation != nullptr && pAnimation->iNumFrames > 0 && pAnimation->paiFrames != nullptr;
  const RwInt32 n = bFrames ? pAnimation->iNumFrames : 0;
  const RwInt32 iBase = bFrames ? CrowdBaseFrame(pCrowd->fCurrentTime, pAnimation->fDuration, n) : 0;
  for (RwUInt32 i = 0; i < rpCROWDSECTIONS; ++i) {
    const RwInt32 f = bFrames ? CrowdSectionFrame(iBase, i, n) : 0;
    for (RwUInt32 j = 0; j < rpCROWDSECTIONMATERIALS; ++j) {
      // Section i owns a consecutive group of materials, and each material in it has its own
      // column in the frame table.
      const RwUInt32 m = rpCROWDSECTIONMATERIALS * i + j;
      pBlock->aiRows[m] = bFrames ? pAnimation->paiFrames[f][j] : 0;
      RpMaterialSetTexture(pCrowd->sSections.ppMaterials[m], pTexture);
    }
  }
  pBlock->uNumRows = pCrowd->sParam.uTextureRows;
  RpAtomicRender(pCrowd->sSections.pAtomic);
  return pCrowd;
}
