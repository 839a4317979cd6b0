// Fuzz target: the texture chunk, dictionary chunk and platform-independent dictionary
// readers over a memory stream holding the input, on the null device.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/src/rwcore.h"
#include "engine/tool/pitexd/pitexd.h"
#include "platform/device/device.h"
#include "tests/support/fuzz_engine.h"

namespace {

RwTexture* NoFileTextures(const RwChar*, const RwChar*) { return nullptr; }

template <typename Read>
void ReadOne(const uint8_t* pData, size_t uSize, Read read) {
  RwMemory sMemory = {const_cast<RwUInt8*>(pData), static_cast<RwUInt32>(uSize)};
  if (RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory)) {
    read(pStream);
    RwStreamClose(pStream, nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  // The engine starts on the null device, whatever the caller's environment chose.
  static const bool s_bNullDevice = [] {
    setenv(kPlatDeviceEnvSelect, "null", 1);
    return true;
  }();
  (void)s_bNullDevice;
  if (!FuzzEngineInput(&pData, &uSize)) {
    return 0;
  }
  static const bool s_bNoFiles = [] {
    RwTextureSetReadCallBack(NoFileTextures);
    return true;
  }();
  (void)s_bNoFiles;
  PlatNullDeviceLogClear();  // the log keeps its first entries only
  ReadOne(pData, uSize, [](RwStream* pStream) {
    if (RwTexture* pTexture = RwTextureStreamRead(pStream)) {
      RwTextureDestroy(pTexture);
    }
  });
  ReadOne(pData, uSize, [](RwStream* pStream) {
    if (RwStreamFindChunk(pStream, rwID_TEXDICTIONARY, nullptr, nullptr)) {
      if (RwTexDictionary* pDictionary = RwTexDictionaryStreamRead(pStream)) {
        RwTexDictionaryDestroy(pDictionary);
      }
    }
  });
  ReadOne(pData, uSize, [](RwStream* pStream) {
    if (RwStreamFindChunk(pStream, rwID_PITEXDICTIONARY, nullptr, nullptr)) {
      if (RwTexDictionary* pDictionary = RtPITexDictionaryStreamRead(pStream)) {
        RwTexDictionaryDestroy(pDictionary);
      }
    }
  });
  FuzzEngineClearError();
  return 0;
}
