// bmp.h: the engine's BMP image reader, registered by start-up as the image format "bmp".
// Reads through the engine's file interface; keeps no state.
#pragma once

#include "engine/src/plcore/plcore.h"

struct RwImage;

// Reads the named BMP file into a new image (4-bit for 1- and 4-bit files, 8-bit for 8-bit
// files, 32-bit otherwise); NULL with a log line when the file is missing or not readable.
RwImage* RtBMPImageRead(const RwChar* pszImageName);
