// Fuzz target: the DDS reader over a memory stream holding the input, on the null device,
// once with every texture format the device offers (direct loads) and once without the
// compressed and 32-bit ones (conversions).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/rwcore.h"
#include "platform/device/device.h"

namespace {

S_PlatNullDeviceConfig g_sDdsFullDevice;
S_PlatNullDeviceConfig g_sDdsPlainDevice;

// The engine started full screen at 640 x 480 x 32 on the null device.
bool DdsFuzzEngineStarted() {
  static const bool s_bStarted = [] {
    setenv(kPlatDeviceEnvSelect, "null", 1);
    PlatNullDeviceDefaultConfig(&g_sDdsFullDevice);
    g_sDdsPlainDevice = g_sDdsFullDevice;
    for (D3DFORMAT e : {D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5, D3DFMT_A8R8G8B8,
                        D3DFMT_X8R8G8B8, D3DFMT_A4R4G4B4}) {
      PlatNullFormatListRemove(&g_sDdsPlainDevice.sTextureFormats, e);
    }
    PlatNullDeviceSetConfig(&g_sDdsFullDevice);
    RwEngineOpenParams sParams = {nullptr};
    if (!RwEngineInit(nullptr, 0, 1572864) || !RwEngineOpen(&sParams)) return false;
    for (RwInt32 i = 0; i < RwEngineGetNumVideoModes(); i++) {
      RwVideoMode sMode;
      if (RwEngineGetVideoModeInfo(&sMode, i) && sMode.iWidth == 640 && sMode.iDepth == 32 &&
          (sMode.iFlags & rwVIDEOMODEEXCLUSIVE)) {
        RwEngineSetVideoMode(i);
        break;
      }
    }
    return RwEngineStart() != FALSE;
  }();
  return s_bStarted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  static const uint8_t kEmpty[1] = {0};
  // A harness whose engine cannot start would pass every input untested.
  if (!DdsFuzzEngineStarted()) {
    std::abort();
  }
  if (uSize > (1u << 20)) {
    return 0;
  }
  if (pData == nullptr) {
    pData = kEmpty;
    uSize = 0;
  }
  for (const S_PlatNullDeviceConfig* pConfig : {&g_sDdsFullDevice, &g_sDdsPlainDevice}) {
    PlatNullDeviceSetConfig(pConfig);
    RwMemory sMemory = {const_cast<RwUInt8*>(pData), static_cast<RwUInt32>(uSize)};
    if (RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory)) {
      if (RwTexture* pTexture = RwD3D8TextureReadDDSFromStream(pStream, "fuzz")) {
        RwTextureDestroy(pTexture);
      }
      RwStreamClose(pStream, nullptr);
    }
  }
  RwError sError;
  RwErrorGet(&sError);
  return 0;
}
