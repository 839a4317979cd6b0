// hanim_local.h: what the key frames and the hierarchy update share inside the plugin.
#pragma once

#include "engine/plugin/hanim/hanim.h"

// The rotation (used as stored, not normalised) and translation as a matrix of row vectors.
// The hierarchy update calls this directly for the standard key frames instead of going
// through the interpolator's apply callback.
inline void HAnimMatrixFromKey(RwMatrix* pOut, const RtQuat* pRotation, const RwV3d* pTranslation) {
  const RwReal x = pRotation->imag.x;
  const RwReal y = pRotation->imag.y;
  const RwReal z = pRotation->imag.z;
  const RwReal w = pRotation->real;
  pOut->right = {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y)};
  pOut->up = {2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x)};
  pOut->at = {2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y)};
  pOut->pos = *pTranslation;
  pOut->flags = rwMATRIXTYPEORTHONORMAL;
}
