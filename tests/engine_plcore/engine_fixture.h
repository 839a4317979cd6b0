// A started engine for tests that need the core modules (errors, free lists, streams,
// vectors, matrices), over the stand-in display driver.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/src/rwcore.h"

// pMemory: the engine's memory interface (NULL for the default one).
inline void StartTestEngine(const RwMemoryFunctions* pMemory = nullptr) {
  ASSERT_TRUE(RwEngineInit(pMemory, 0, 0x180000));
  RwEngineOpenParams sParams = {nullptr};
  ASSERT_TRUE(RwEngineOpen(&sParams));
  ASSERT_TRUE(RwEngineStart());
}

inline void StopTestEngine() {
  EXPECT_TRUE(RwEngineStop());
  EXPECT_TRUE(RwEngineClose());
  EXPECT_TRUE(RwEngineTerm());
}

// Takes and clears the pending error.
inline RwError TakeError() {
  RwError sError;
  RwErrorGet(&sError);
  return sError;
}

inline bool ErrorIs(const RwError& sError, RwInt32 iPluginID, RwInt32 iCode) {
  return sError.iPluginID == iPluginID && sError.iErrorCode == iCode;
}

// Little-endian words and chunk headers, as a stream reads them.
inline void PutWord(std::vector<RwUInt8>& aBytes, RwUInt32 u) {
  for (int i = 0; i < 4; ++i) {
    aBytes.push_back(static_cast<RwUInt8>(u >> (8 * i)));
  }
}

inline void PutHeader(std::vector<RwUInt8>& aBytes, RwUInt32 uType, RwUInt32 uLength,
                      RwUInt32 uStamp = 0x1005FFFF) {
  PutWord(aBytes, uType);
  PutWord(aBytes, uLength);
  PutWord(aBytes, uStamp);
}

// A read stream over aBytes, which must outlive it.
inline RwStream* OpenRead(std::vector<RwUInt8>& aBytes) {
  RwMemory sMemory = {aBytes.data(), static_cast<RwUInt32>(aBytes.size())};
  return RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &sMemory);
}

class StartedEngine : public ::testing::Test {
 protected:
  void SetUp() override { StartTestEngine(); }
  void TearDown() override { StopTestEngine(); }
};
