// Not built yet: the resource arena. Its module only opens and closes, so that the engine
// starts with every core module registered; nothing allocates from an arena yet.

#include "engine/src/plcore/plcore.h"

void* RwResourcesModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }

void* RwResourcesModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }
