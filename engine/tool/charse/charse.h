// charse.h: the character-set toolkit that prints text with a raster font. Not built yet:
// only opening and closing exist (see charse_pending.cpp).
#pragma once

#include "engine/src/plcore/plcore.h"

// Opens the toolkit after the engine has started; TRUE on success.
RwBool RtCharsetOpen(void);
void RtCharsetClose(void);
