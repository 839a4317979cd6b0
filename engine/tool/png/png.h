// png.h: the engine's PNG image reader over libpng, registered by start-up as the image
// format "png". Reads through the engine's file interface and memory functions; keeps no
// state.
#pragma once

#include "engine/src/plcore/plcore.h"

struct RwImage;

// Reads the named PNG file into a new image (8-bit or 4-bit for palette and grey files,
// 32-bit otherwise); NULL with a log line when the file is missing or not readable.
RwImage* RtPNGImageRead(const RwChar* pszImageName);
