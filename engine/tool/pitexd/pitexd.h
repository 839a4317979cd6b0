// pitexd.h: the reader of platform-independent texture dictionaries (chunk 0x23): textures
// kept as plain image chunks, one per mip level, from which rasters are built for the
// current device. Keeps no state.
#pragma once

#include "engine/src/rwcore.h"

// Called after the 0x23 header has been found. A texture whose header, images, raster or
// writes fail is skipped with a log line and the next one is read; the dictionary holds the
// textures that succeeded. NULL when not even the count can be read.
RwTexDictionary* RtPITexDictionaryStreamRead(RwStream* pStream);
