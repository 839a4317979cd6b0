// Not built yet: the driver's native textures and immediate-mode 3D's index buffer. The
// standard functions answer FALSE, so that the core's native-texture calls fail cleanly
// instead of touching the device; without an index buffer there is nothing to give back or
// make again around a device reset.

#include "engine/driver/d3d8/d3d8.h"

RW_PENDING RwBool RwD3D8Im3DCreateIndexBuffer(void) {
    RW_PENDING_LOG_ONCE("RwD3D8Im3DCreateIndexBuffer");
    return TRUE;
}
RW_PENDING void RwD3D8Im3DReleaseIndexBuffer(void) {}

RwBool RwD3D8NativeTextureGetSize(void* pOut, void* pInOut, RwInt32 iNumber) { return FALSE; }
RwBool RwD3D8NativeTextureRead(void* pOut, void* pInOut, RwInt32 iNumber) { return FALSE; }
RwBool RwD3D8NativeTextureWrite(void* pOut, void* pInOut, RwInt32 iNumber) { return FALSE; }
