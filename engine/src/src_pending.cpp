// Not built yet: camera update, clear and show, which need the device's camera slots. Each
// placeholder says so once on the log.

#include "engine/src/rwcore.h"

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
