// Fuzz target: the image chunk reader over a memory stream holding the input, both from the
// start of the payload and after finding an image chunk header.

#include <cstddef>
#include <cstdint>

#include "engine/src/rwcore.h"
#include "tests/support/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  return FuzzChunkReader(pData, uSize, rwID_IMAGE, [](RwStream* pStream) {
    if (RwImage* pImage = RwImageStreamRead(pStream)) {
      RwImageDestroy(pImage);
    }
  });
}
