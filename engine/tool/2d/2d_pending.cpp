// Placeholders: the 2D toolkit is not built yet. Opening keeps no state; the device calls
// accept their values and nothing draws.
#include "engine/tool/2d/2d.h"

RwCamera* Rt2dOpen(RwCamera* pCamera) { return pCamera; }
void Rt2dClose(void) {}
RwBool Rt2dDeviceSetMetric(RwReal fX, RwReal fY, RwReal fWidth, RwReal fHeight) { return TRUE; }
RwBool Rt2dDeviceSetFlat(RwReal fTolerance) { return fTolerance > 0.0f ? TRUE : FALSE; }
