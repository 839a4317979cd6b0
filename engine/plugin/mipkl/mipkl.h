// mipkl.h: mipmap K and L values of textures.
// Not built yet: only the attach step exists (see mipkl_pending.cpp).
#pragma once

#include "engine/src/plcore/plcore.h"

// Registers the plugin's extensions with the engine; call between RwEngineInit and RwEngineOpen. TRUE on success.
RwBool RpMipmapKLPluginAttach(void);
