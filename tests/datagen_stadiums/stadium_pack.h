// What the stadium tests share: the built pack opened once per suite, the engine started on
// the null device (as datagen runs it) for every test, and the pack's bytes of a path.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/src/rwcore.h"
#include "lib/system/pack/pack.h"
#include "tools/datagen/datagen.h"

// Takes a returned path block as a string and frees it.
inline std::string StadTaken(char* pszPath) {
  std::string s(pszPath != nullptr ? pszPath : "");
  RwFree(pszPath);
  return s;
}

inline std::vector<uint8_t> StadPackBytes(const std::string& sPath) {
  S_HpfFile* psFile = hpf_open(sPath.c_str(), "rb");
  if (psFile == nullptr) return {};
  std::vector<uint8_t> bytes(psFile->uSize);
  bytes.resize(hpf_read(bytes.data(), 1, bytes.size(), psFile));
  hpf_close(psFile);
  return bytes;
}

class StadiumPackTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* pszBuild = std::getenv("TV_BUILD_DIR");
    ASSERT_NE(pszBuild, nullptr);
    ASSERT_EQ(hpf_install((std::string(pszBuild) + "/Data/cricket_pc.gob").c_str()), 1);
  }
  static void TearDownTestSuite() { hpf_shutdown(); }
  void SetUp() override { ASSERT_TRUE(DgEngineStart()); }
  void TearDown() override {
    RwTexDictionarySetCurrent(nullptr);
    DgEngineStop();
  }
};
