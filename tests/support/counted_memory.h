// A memory interface for the engine that counts the blocks it has out, records the sizes
// asked for and can refuse one size: for tests that check what an engine module takes and
// gives back (pass CountedMemoryFunctions() to RwEngineInit).
#pragma once

#include <cstdlib>
#include <vector>

#include "engine/src/plcore/plcore.h"

struct CountedMemory {
  int iLive = 0;                  // blocks out now
  int iAllocs = 0;                // blocks ever asked for
  size_t uRefuseSize = 0;         // an allocation of this size fails (0: none)
  std::vector<size_t> auSizes;    // sizes asked of the alloc function
};

inline CountedMemory& TheCountedMemory() {
  static CountedMemory s_sCounted;
  return s_sCounted;
}

// The largest allocation asked for since the first uFrom sizes were recorded.
inline size_t CountedMemoryLargestSince(size_t uFrom) {
  size_t uLargest = 0;
  const std::vector<size_t>& au = TheCountedMemory().auSizes;
  for (size_t i = uFrom; i < au.size(); ++i) uLargest = au[i] > uLargest ? au[i] : uLargest;
  return uLargest;
}

inline const RwMemoryFunctions* CountedMemoryFunctions() {
  static const RwMemoryFunctions kFunctions = {
      [](size_t uSize) -> void* {
        CountedMemory& sCounted = TheCountedMemory();
        sCounted.auSizes.push_back(uSize);
        ++sCounted.iAllocs;
        if (sCounted.uRefuseSize != 0 && uSize == sCounted.uRefuseSize) {
          return nullptr;
        }
        ++sCounted.iLive;
        return std::malloc(uSize);
      },
      [](void* pBlock) {
        if (pBlock != nullptr) {
          --TheCountedMemory().iLive;
        }
        std::free(pBlock);
      },
      [](void* pBlock, size_t uSize) -> void* {
        if (pBlock == nullptr) {
          ++TheCountedMemory().iAllocs;
          ++TheCountedMemory().iLive;
        }
        return std::realloc(pBlock, uSize);
      },
      [](size_t uCount, size_t uSize) -> void* {
        ++TheCountedMemory().iAllocs;
        ++TheCountedMemory().iLive;
        return std::calloc(uCount, uSize);
      },
  };
  return &kFunctions;
}
