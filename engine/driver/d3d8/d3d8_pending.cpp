// Not built yet: the driver's native textures. The
// standard functions answer FALSE, so that the core's native-texture calls fail cleanly
// instead of touching the device.

#include "engine/driver/d3d8/d3d8.h"


RwBool RwD3D8NativeTextureGetSize(void* pOut, void* pInOut, RwInt32 iNumber) { return FALSE; }
RwBool RwD3D8NativeTextureRead(void* pOut, void* pInOut, RwInt32 iNumber) { return FALSE; }
RwBool RwD3D8NativeTextureWrite(void* pOut, void* pInOut, RwInt32 iNumber) { return FALSE; }
