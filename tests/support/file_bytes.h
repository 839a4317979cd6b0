// A whole file's bytes, read in large blocks: empty when the file cannot be opened. Test code
// is built without optimisation, and a stream read a character at a time through iterators
// costs seconds for the generated data's larger files (far more under the sanitizers).
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// T: std::string, std::vector<char> or std::vector<uint8_t>.
template <typename T = std::string>
T FileBytes(const std::filesystem::path& sPath) {
  T aBytes;
  FILE* pFile = std::fopen(sPath.c_str(), "rb");
  if (pFile == nullptr) return aBytes;
  constexpr size_t kBlock = 1 << 16;
  for (;;) {
    const size_t uHave = aBytes.size();
    aBytes.resize(uHave + kBlock);
    const size_t uRead = std::fread(aBytes.data() + uHave, 1, kBlock, pFile);
    aBytes.resize(uHave + uRead);
    if (uRead < kBlock) break;
  }
  std::fclose(pFile);
  return aBytes;
}
