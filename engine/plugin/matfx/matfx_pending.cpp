// Not built yet. The engine start-up attaches this module in its fixed place among the
// others; until it exists the attach registers nothing and succeeds, so that the modules
// attached after it still start.

#include "engine/plugin/matfx/matfx.h"

RwBool RpMatFXPluginAttach(void) { return TRUE; }

// No material carries effect data yet: every material has no effect, and none can be given.
RW_PENDING RpMaterial* RpMatFXMaterialSetEffects(RpMaterial* pMaterial, RwUInt32 uEffectType) {
  RW_PENDING_LOG_ONCE("RpMatFXMaterialSetEffects");
  return nullptr;
}
RW_PENDING RwUInt32 RpMatFXMaterialGetEffects(const RpMaterial* pMaterial) {
  RW_PENDING_LOG_ONCE("RpMatFXMaterialGetEffects");
  return 0;
}
RW_PENDING RwTexture* RpMatFXMaterialGetDualTexture(const RpMaterial* pMaterial) {
  RW_PENDING_LOG_ONCE("RpMatFXMaterialGetDualTexture");
  return nullptr;
}
