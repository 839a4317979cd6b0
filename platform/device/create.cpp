// Device selection: which implementation Direct3DCreate8 hands out.
#include <cstdlib>
#include <cstring>

#include "platform/device/device.h"
#include "platform/device/device_local.h"

IDirect3D8* Direct3DCreate8(uint32_t uSdkVersion) {
    if (uSdkVersion != D3D_SDK_VERSION) {
        return nullptr;
    }
    const char* pszDevice = getenv(kPlatDeviceEnvSelect);
    const char* pszFail = getenv(kPlatDeviceEnvFail);
    const int bFailDevice = pszFail && strcmp(pszFail, "device") == 0;
    if (!pszDevice || !*pszDevice || strcmp(pszDevice, "gl") == 0) {
        return PlatGlDeviceCreate(bFailDevice);
    }
    if (strcmp(pszDevice, "null") == 0) {
        return PlatNullDeviceCreate(bFailDevice);
    }
    // "none", and any device this build does not have: no graphics at all.
    return nullptr;
}
