// bmp.h: the engine's BMP image reader. Not built yet: the reader reads nothing (see
// bmp_pending.cpp).
#pragma once

#include "engine/src/plcore/plcore.h"

struct RwImage;

// Reads the named BMP file into a new image; NULL on failure.
RwImage* RtBMPImageRead(const RwChar* pszImageName);
