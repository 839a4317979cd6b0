// Private to the device layer: how the device selection reaches the implementations.
#pragma once

#include "platform/device/device.h"

// A new null adapter object; bFailDevice makes its CreateDevice fail.
IDirect3D8* PlatNullDeviceCreate(int bFailDevice);
