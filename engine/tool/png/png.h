// png.h: the engine's PNG image reader. Not built yet: the reader reads nothing (see
// png_pending.cpp).
#pragma once

#include "engine/src/plcore/plcore.h"

struct RwImage;

// Reads the named PNG file into a new image; NULL on failure.
RwImage* RtPNGImageRead(const RwChar* pszImageName);
