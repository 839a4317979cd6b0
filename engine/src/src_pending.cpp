// Not built yet: cameras. Their core module only opens and closes, so that the engine starts
// with every core module registered. Each placeholder says so once on the log.

#include "engine/src/rwcore.h"

RW_PENDING void* RwCameraModuleOpen(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  RW_PENDING_LOG_ONCE("RwCameraModuleOpen");
  return pInstance;
}
RW_PENDING void* RwCameraModuleClose(void* pInstance, RwInt32 iOffset, RwInt32 iSize) {
  RW_PENDING_LOG_ONCE("RwCameraModuleClose");
  return pInstance;
}

RW_PENDING RwRaster* RwCameraGetRaster(const RwCamera* pCamera) {
  RW_PENDING_LOG_ONCE("RwCameraGetRaster");
  return NULL;
}
RW_PENDING RwReal RwCameraGetNearClipPlane(const RwCamera* pCamera) {
  RW_PENDING_LOG_ONCE("RwCameraGetNearClipPlane");
  return 0.0f;
}

// No camera update can begin until cameras are built: the match render draws nothing and
// shows nothing, and the frames of models that do not exist are never moved.
RW_PENDING RwCamera* RwCameraBeginUpdate(RwCamera* pCamera) {
  RW_PENDING_LOG_ONCE("RwCameraBeginUpdate");
  return NULL;
}
RW_PENDING RwCamera* RwCameraEndUpdate(RwCamera* pCamera) {
  RW_PENDING_LOG_ONCE("RwCameraEndUpdate");
  return NULL;
}
RW_PENDING RwCamera* RwCameraClear(RwCamera* pCamera, RwRGBA* pColour, RwInt32 iClearMode) {
  RW_PENDING_LOG_ONCE("RwCameraClear");
  return NULL;
}
RW_PENDING RwCamera* RwCameraShowRaster(RwCamera* pCamera, void* pDeviceWindow, RwUInt32 uFlags) {
  RW_PENDING_LOG_ONCE("RwCameraShowRaster");
  return NULL;
}
