// Not built yet: cameras. Their core module only opens and closes, so that the engine
// starts with every core module registered.

#include "engine/src/rwcore.h"

void* RwCameraModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }
void* RwCameraModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) { return pInstance; }

RwRaster* RwCameraGetRaster(const RwCamera* pCamera) { return NULL; }
RwReal RwCameraGetNearClipPlane(const RwCamera* pCamera) { return 0.0f; }

// No camera update can begin until cameras are built: the match render draws nothing and
// shows nothing, and the frames of models that do not exist are never moved.
RW_PENDING RwCamera* RwCameraBeginUpdate(RwCamera* pCamera) { return NULL; }
RW_PENDING RwCamera* RwCameraEndUpdate(RwCamera* pCamera) { return NULL; }
RW_PENDING RwCamera* RwCameraClear(RwCamera* pCamera, RwRGBA* pColour, RwInt32 iClearMode) { return NULL; }
RW_PENDING RwCamera* RwCameraShowRaster(RwCamera* pCamera, void* pDeviceWindow, RwUInt32 uFlags) { return NULL; }
