// skin2.h: skinning: per-geometry bone weights and the skinned render pipelines.
// Not built yet: only the attach step exists (see skin2_pending.cpp).
#pragma once

#include "engine/src/plcore/plcore.h"

// Registers the plugin's extensions with the engine; call between RwEngineInit and RwEngineOpen. TRUE on success.
RwBool RpSkinPluginAttach(void);
