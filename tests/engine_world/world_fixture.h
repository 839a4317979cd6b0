// A started engine with the world library's modules attached, and memory-stream helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/world/world.h"
#include "tests/support/counted_memory.h"

using WorldBytes = std::vector<RwUInt8>;

class WorldEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RwEngineInit(CountedMemoryFunctions(), 0, 0x180000));
    ASSERT_TRUE(RpWorldPluginAttach());
    BeforeOpen();
    RwEngineOpenParams sParams = {nullptr};
    ASSERT_TRUE(RwEngineOpen(&sParams));
    ASSERT_TRUE(RwEngineStart());
  }
  // Extensions a test registers on the engine's classes (only possible before the open).
  virtual void BeforeOpen() {}
  void TearDown() override {
    EXPECT_TRUE(RwEngineStop());
    EXPECT_TRUE(RwEngineClose());
    EXPECT_TRUE(RwEngineTerm());
  }

  // Runs the writer over a memory stream and returns what it wrote.
  template <typename Fn>
  static WorldBytes Written(Fn fnWrite) {
    RwMemory sOut = {nullptr, 0};
    RwStream* pOut = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &sOut);
    EXPECT_TRUE(fnWrite(pOut));
    RwStreamClose(pOut, &sOut);
    WorldBytes bytes(sOut.pStart, sOut.pStart + sOut.uLength);
    RwFree(sOut.pStart);
    return bytes;
  }

  // A read stream over the bytes (kept alive by the caller).
  static RwStream* ReadStream(WorldBytes& bytes, RwMemory* pMemory) {
    *pMemory = {bytes.data(), static_cast<RwUInt32>(bytes.size())};
    return RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, pMemory);
  }


  // Marks where a failing read starts: blocks out now and allocations asked for so far.
  struct MemoryMark {
    int iLive;
    size_t uAsked;
  };
  static MemoryMark Mark() { return {TheCountedMemory().iLive, TheCountedMemory().auSizes.size()}; }
  // The largest allocation asked for since the mark.
  static size_t LargestSince(const MemoryMark& sMark) { return CountedMemoryLargestSince(sMark.uAsked); }

 public:
  static RwInt32 Word(const WorldBytes& bytes, size_t uOffset) {
    RwInt32 i = 0;
    std::memcpy(&i, bytes.data() + uOffset, 4);
    return i;
  }

  static void PutWord(WorldBytes& bytes, RwInt32 iValue) {
    const auto* p = reinterpret_cast<const RwUInt8*>(&iValue);
    bytes.insert(bytes.end(), p, p + 4);
  }

  static void PutHeader(WorldBytes& bytes, RwUInt32 uType, RwUInt32 uLength) {
    PutWord(bytes, static_cast<RwInt32>(uType));
    PutWord(bytes, static_cast<RwInt32>(uLength));
    PutWord(bytes, static_cast<RwInt32>(RwLibraryStampMake(rwLIBRARYVERSION, rwLIBRARYBUILD)));
  }
};
