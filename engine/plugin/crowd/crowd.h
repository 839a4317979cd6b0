// crowd.h: the crowd of textured quads with animated texture rows.
// Not built yet: only the attach step exists (see crowd_pending.cpp).
#pragma once

#include "engine/src/plcore/plcore.h"

// Registers the plugin's extensions with the engine; call between RwEngineInit and RwEngineOpen. TRUE on success.
RwBool RpCrowdPluginAttach(void);
