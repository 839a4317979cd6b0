// Fuzz target: texture dictionaries of native texture chunks on the null device, once with
// every texture format the device offers (direct reads) and once without the compressed and
// 32-bit ones with the conversion switched on; a small dictionary read is written back and
// the copy must read again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "engine/driver/d3d8/d3d8.h"
#include "engine/src/rwcore.h"
#include "platform/device/device.h"

namespace {

constexpr size_t kNativeFuzzSmallBytes = 16384;
S_PlatNullDeviceConfig g_sNativeFullDevice;
S_PlatNullDeviceConfig g_sNativePlainDevice;

bool NativeFuzzEngineStarted() {
  static const bool s_bStarted = [] {
    setenv(kPlatDeviceEnvSelect, "null", 1);
    PlatNullDeviceDefaultConfig(&g_sNativeFullDevice);
    g_sNativePlainDevice = g_sNativeFullDevice;
    for (D3DFORMAT e : {D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5, D3DFMT_A8R8G8B8}) {
      PlatNullFormatListRemove(&g_sNativePlainDevice.sTextureFormats, e);
    }
    PlatNullDeviceSetConfig(&g_sNativeFullDevice);
    RwEngineOpenParams sParams = {nullptr};
    return RwEngineInit(nullptr, 0, 0) && RwEngineOpen(&sParams) && RwEngineStart();
  }();
  return s_bStarted;
}

RwTexDictionary* NativeFuzzRead(RwUInt8* pData, RwUInt32 uSize) {
  RwMemory sMemory = {pData, uSize};
  RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
  if (pStream == nullptr) {
    return nullptr;
  }
  RwTexDictionary* pDictionary =
      RwStreamFindChunk(pStream, rwID_TEXDICTIONARY, nullptr, nullptr) ? RwTexDictionaryStreamRead(pStream) : nullptr;
  RwStreamClose(pStream, nullptr);
  return pDictionary;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  if (!NativeFuzzEngineStarted()) {
    std::abort();
  }
  if (pData == nullptr || uSize > (1u << 20)) {
    return 0;
  }
  auto* pBytes = const_cast<RwUInt8*>(pData);
  for (const S_PlatNullDeviceConfig* pConfig : {&g_sNativeFullDevice, &g_sNativePlainDevice}) {
    // Converting and copying whole mipmapped dictionaries is slow under the sanitizers; small
    // inputs reach every branch of the conversion and the writer just as well.
    const bool bSmall = uSize <= kNativeFuzzSmallBytes;
    if (pConfig == &g_sNativePlainDevice && !bSmall) {
      break;
    }
    PlatNullDeviceSetConfig(pConfig);
    RwD3D8NativeTextureSetConversion(pConfig == &g_sNativePlainDevice);
    RwTexDictionary* pDictionary = NativeFuzzRead(pBytes, static_cast<RwUInt32>(uSize));
    if (pDictionary == nullptr) {
      continue;
    }
    RwMemory sOut = {nullptr, 0};
    RwStream* pOut = bSmall ? RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut) : nullptr;
    const bool bWritten = pOut != nullptr && RwTexDictionaryStreamWrite(pDictionary, pOut) != nullptr;
    if (pOut != nullptr) {
      RwStreamClose(pOut, &sOut);
    }
    if (bWritten) {
      RwTexDictionary* pCopy = NativeFuzzRead(sOut.pStart, sOut.uLength);
      if (pCopy == nullptr) {
        std::abort();
      }
      RwTexDictionaryDestroy(pCopy);
    }
    RwFree(sOut.pStart);
    RwTexDictionaryDestroy(pDictionary);
  }
  RwError sError;
  RwErrorGet(&sError);
  return 0;
}
