// anim.h: the key-frame animation toolkit: interpolators and interpolation schemes.
// Not built yet: only the attach step exists (see anim_pending.cpp).
#pragma once

#include "engine/src/plcore/plcore.h"

// Registers the toolkit with the engine; call between RwEngineInit and RwEngineOpen. TRUE on success.
RwBool RtAnimInitialize(void);
