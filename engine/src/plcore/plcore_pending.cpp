// Not built yet: the resource arena. Its module only opens and closes, so that the engine
// starts with every core module registered; nothing allocates from an arena yet.

#include "engine/src/plcore/plcore.h"

RW_PENDING void* RwResourcesModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  RW_PENDING_LOG_ONCE("RwResourcesModuleOpen");
  return pInstance;
}

RW_PENDING void* RwResourcesModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  RW_PENDING_LOG_ONCE("RwResourcesModuleClose");
  return pInstance;
}
