// Render-state vectors: snapshots of the engine render states a node sets before it draws.
// The module keeps one default, built from fixed values when the module opens (before the
// engine has started) and copied from then on.

#include <cstring>

#include "engine/src/pipe/p2/p2_local.h"

namespace {

// Common code: the engine is not in the state the call needs.
constexpr RwInt32 kErrorNotStarted = static_cast<RwInt32>(0x80000018u);

// Engine render states read into a vector.
enum {
  // LoadDriverState hands these numbers unchanged to RwRenderStateGet, so they have to agree with
  // the engine's own state numbering; renumbering one here would silently read a different state.
  kStateTextureRaster = 1,
  kStateTextureAddress = 2,
  kStateTextureAddressU = 3,
  kStateTextureAddressV = 4,
  kStateTexturePerspective = 5,
  kStateZTestEnable = 6,
  kStateShadeMode = 7,
  kStateZWriteEnable = 8,
  kStateTextureFilter = 9,
  kStateSrcBlend = 10,
  kStateDestBlend = 11,
  kStateVertexAlphaEnable = 12,
  kStateBorderColour = 13,
  kStateFogColour = 15,
  kStateFogType = 16,
};

// The instance pointer is tested first because these calls can arrive before an engine instance
// exists.
bool EngineStarted() { return RwEngineInstance != nullptr && RwEngineInstance->iEngineStatus == rwENGINESTATUS_STARTED; }

// Clearing the whole record first leaves the vertex alpha flag off and gives any field not set
// below a defined zero value.
void FillBuiltInDefault(RxRenderStateVector* pVector) {
  std::memset(pVector, 0, sizeof(RxRenderStateVector));
  pVector->uFlags = rxRENDERSTATEFLAG_TEXTUREPERSPECTIVE | rxRENDERSTATEFLAG_ZTESTENABLE | rxRENDERSTATEFLAG_ZWRITEENABLE;
  pVector->iShadeMode = 2;   // Gouraud
  pVector->iSrcBlend = 5;    // source alpha
  pVector->iDestBlend = 6;   // inverse source alpha
  pVector->pTextureRaster = nullptr;
  pVector->iAddressModeU = rwTEXTUREADDRESSWRAP;
  pVector->iAddressModeV = rwTEXTUREADDRESSWRAP;
  pVector->iFilterMode = rwFILTERLINEAR;
  pVector->sBorderColour = {255, 255, 255, 255};
  pVector->iFogType = 0;
  pVector->sFogColour = {255, 255, 255, 255};
}

// Reads one integer state. A state the driver does not answer comes back as 0, which looks the
// same as a real 0; a caller that must tell them apart passes pbAnswered.
RwInt32 StateInt(RwInt32 iState, bool* pbAnswered = nullptr) {
  RwInt32 iValue = 0;
  const bool bAnswered = RwRenderStateGet(iState, &iValue) != FALSE;
  if (pbAnswered != nullptr) {
    *pbAnswered = bAnswered;
  }
  return bAnswered ? iValue : 0;
}

// Engine colours are packed alpha << 24 | red << 16 | green << 8 | blue.
RwRGBA Unpack(RwUInt32 uColour) {
  // For example 0x80FF4020 unpacks to red 255, green 64, blue 32, alpha 128. The narrowing casts
  // drop the higher bytes, so no masks are needed.
  return {static_cast<RwUInt8>(uColour >> 16), static_cast<RwUInt8>(uColour >> 8), static_cast<RwUInt8>(uColour),
          static_cast<RwUInt8>(uColour >> 24)};
}

}  // namespace

// Serves two phases. Once the engine has started it copies the module's default into pVector.
// Before that it accepts only the module's own default record and fills it with the built-in
// values, which is how the default comes into being.
RxRenderStateVector* RxRenderStateVectorSetDefault(RxRenderStateVector* pVector) {
  if (pVector == nullptr) {
    RxRaise(E_RW_NULLP);
    return nullptr;
  }
  RxPipelineGlobals* pGlobals = RxPipelineModuleBlock();
  RxRenderStateVector* pDefault = pGlobals ? &pGlobals->sDefaultRenderStateVector : nullptr;
  if (EngineStarted() && pDefault != nullptr) {
    // Passing the default itself is allowed and leaves it unchanged.
    if (pVector != pDefault) {
      *pVector = *pDefault;
    }
    return pVector;
  }
  // Before the start the default may not be filled yet, so a caller's own vector is refused rather
  // than given unset values. With no module block pDefault is null, and since pVector is not null
  // the call also ends here.
  if (pVector != pDefault) {
    RxRaise(kErrorNotStarted);
    return nullptr;
  }
  FillBuiltInDefault(pVector);
  return pVector;
}

// Returns the shared record itself, not a copy, so it reflects later changes to the default. Null
// with an error raised before the engine has started.
const RxRenderStateVector* RxRenderStateVectorGetDefault(void) {
  RxPipelineGlobals* pGlobals = RxPipelineModuleBlock();
  if (!EngineStarted() || pGlobals == nullptr) {
    RxRaise(kErrorNotStarted);
    return nullptr;
  }
  return &pGlobals->sDefaultRenderStateVector;
}

// The caller owns the returned vector and releases it with RxRenderStateVectorDestroy. bCurrent
// chooses between a snapshot of the driver's present states and a copy of the default.
RxRenderStateVector* RxRenderStateVectorCreate(RwBool bCurrent) {
  if (!EngineStarted()) {
    RxRaise(kErrorNotStarted);
    return nullptr;
  }
  RxRenderStateVector* pVector = static_cast<RxRenderStateVector*>(RwMalloc(sizeof(RxRenderStateVector)));
  if (pVector == nullptr) {
    RxRaiseNoMemory(sizeof(RxRenderStateVector));
    return nullptr;
  }
  if (bCurrent) {
    RxRenderStateVectorLoadDriverState(pVector);
  } else {
    RxRenderStateVectorSetDefault(pVector);
  }
  return pVector;
}

void RxRenderStateVectorDestroy(RxRenderStateVector* pVector) {
  if (pVector == nullptr) {
    RxRaise(E_RW_NULLP);
    return;
  }
  RwFree(pVector);
}

RxRenderStateVector* RxRenderStateVectorLoadDriverState(RxRenderStateVector* pVector) {
  if (pVector == nullptr) {
    RxRaise(E_RW_NULLP);
    return nullptr;
  }
  pVector->uFlags = 0;
  // The driver does not report perspective-correct texturing; it is always on.
  bool bAnswered = false;
  const RwInt32 iPerspective = StateInt(kStateTexturePerspective, &bAnswered);
  // No answer counts as on, while an answered 0 turns the flag off; this is why the call above
  // asks for bAnswered.
  if (!bAnswered || iPerspective) {
    pVector->uFlags |= rxRENDERSTATEFLAG_TEXTUREPERSPECTIVE;
  }
  if (StateInt(kStateZTestEnable)) {
    pVector->uFlags |= rxRENDERSTATEFLAG_ZTESTENABLE;
  }
  if (StateInt(kStateZWriteEnable)) {
    pVector->uFlags |= rxRENDERSTATEFLAG_ZWRITEENABLE;
  }
  if (StateInt(kStateVertexAlphaEnable)) {
    pVector->uFlags |= rxRENDERSTATEFLAG_VERTEXALPHAENABLE;
  }
  pVector->iShadeMode = StateInt(kStateShadeMode);
  pVector->iSrcBlend = StateInt(kStateSrcBlend);
  pVector->iDestBlend = StateInt(kStateDestBlend);
  RwRaster* pRaster = nullptr;
  // A raster is a pointer, wider than the RwInt32 that StateInt reads into on a 64-bit build, so
  // it is fetched directly.
  pVector->pTextureRaster = RwRenderStateGet(kStateTextureRaster, &pRaster) ? pRaster : nullptr;
  bool bBoth = false;
  const RwInt32 iBoth = StateInt(kStateTextureAddress, &bBoth);
  // One answer to the combined state serves both axes. Otherwise U and V are asked for separately,
  // since they may differ.
  if (bBoth) {
    pVector->iAddressModeU = iBoth;
    pVector->iAddressModeV = iBoth;
  } else {
    pVector->iAddressModeU = StateInt(kStateTextureAddressU);
    pVector->iAddressModeV = StateInt(kStateTextureAddressV);
  }
  pVector->iFilterMode = StateInt(kStateTextureFilter);
  // An unanswered colour unpacks from 0 to all-zero channels, unlike the opaque white of the
  // built-in default.
  pVector->sBorderColour = Unpack(static_cast<RwUInt32>(StateInt(kStateBorderColour)));
  pVector->iFogType = StateInt(kStateFogType);
  pVector->sFogColour = Unpack(static_cast<RwUInt32>(StateInt(kStateFogColour)));
  return pVector;
}
