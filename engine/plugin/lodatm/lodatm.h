// lodatm.h: level-of-detail atomics.
// Not built yet: only the attach step exists (see lodatm_pending.cpp).
#pragma once

#include "engine/src/plcore/plcore.h"

// Registers the plugin's extensions with the engine; call between RwEngineInit and RwEngineOpen. TRUE on success.
RwBool RpLODAtomicPluginAttach(void);
