// mipkl.h: the mipmap K/L value every texture carries through texture streams and copies.
//
// Nothing reads or changes the value after construction; it is kept so that dictionaries
// and models carrying it load and save it unchanged. Sub-chunk 0x110 of a texture's
// extension chunk holds it as a 32-bit word, written for every texture with a raster.
//
// State: an engine-start count. Main thread only.
#pragma once

#include "engine/src/rwcore.h"

enum { rwID_MIPMAPKLPLUGIN = 0x110 };
enum { rpMIPMAPKLDEFAULT = 0x0FC0 };

// Registers the plugin's extensions with the engine; call between RwEngineInit and RwEngineOpen. TRUE on success.
RwBool RpMipmapKLPluginAttach(void);

// The texture's value (the default before the attach).
RwUInt16 RpMipmapKLTextureGetValue(const RwTexture* pTexture);

// The texture's sub-chunk, as registered (public for the tests and fuzz targets).
RwStream* RpMipmapKLTextureStreamRead(RwStream* pStream, RwInt32 iLength, void* pObject, RwInt32 iOffset,
                                      RwInt32 iSize);
RwStream* RpMipmapKLTextureStreamWrite(RwStream* pStream, RwInt32 iLength, const void* pObject, RwInt32 iOffset,
                                       RwInt32 iSize);
RwInt32 RpMipmapKLTextureStreamGetSize(const void* pObject, RwInt32 iOffset, RwInt32 iSize);
