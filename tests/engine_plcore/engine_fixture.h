// A started engine for tests that need the core modules (errors, free lists, streams,
// vectors, matrices), over the stand-in display driver.
#pragma once

#include <gtest/gtest.h>

#include "engine/src/rwcore.h"

inline void StartTestEngine() {
  ASSERT_TRUE(RwEngineInit(nullptr, 0, 0x180000));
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

class StartedEngine : public ::testing::Test {
 protected:
  void SetUp() override { StartTestEngine(); }
  void TearDown() override { StopTestEngine(); }
};
