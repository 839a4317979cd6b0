// 2d.h: the 2D toolkit that menus and overlays draw with (paths, brushes, fonts) on a
// device camera. Not built yet: only the calls the start-up and shutdown make exist
// (see 2d_pending.cpp).
#pragma once

#include "engine/src/plcore/plcore.h"

// Opens the toolkit on a camera; gives the camera, NULL for a NULL camera.
RwCamera* Rt2dOpen(RwCamera* pCamera);
void Rt2dClose(void);
// The device rectangle the toolkit's coordinates map onto.
RwBool Rt2dDeviceSetMetric(RwReal fX, RwReal fY, RwReal fWidth, RwReal fHeight);
// The curve-flattening tolerance in pixels; not above 0 is refused.
RwBool Rt2dDeviceSetFlat(RwReal fTolerance);
