// Fuzz target: the PNG reader over the input, served as a file through the engine's file
// interface.

#include <cstddef>
#include <cstdint>

#include "engine/src/rwcore.h"
#include "engine/tool/png/png.h"
#include "tests/support/fuzz_engine.h"
#include "tests/support/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  if (!FuzzEngineInput(&pData, &uSize)) {
    return 0;
  }
  memory_file::Serve(pData, uSize);
  if (RwImage* pImage = RtPNGImageRead(memory_file::kName)) {
    RwImageDestroy(pImage);
  }
  FuzzEngineClearError();
  return 0;
}
