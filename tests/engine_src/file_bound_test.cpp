// Chunks read from files: a count the chunk claims room for but the file does not hold is
// refused before anything of its size is allocated.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/src/rwcore.h"
#include "tests/engine_plcore/engine_fixture.h"
#include "tests/support/counted_memory.h"

namespace {

class FileBoundTest : public ::testing::Test {
 protected:
  void SetUp() override { StartTestEngine(CountedMemoryFunctions()); }
  void TearDown() override { StopTestEngine(); }
};

void PutFloats(std::vector<RwUInt8>& aBytes, std::initializer_list<float> afValues) {
  for (float f : afValues) {
    RwUInt32 u;
    std::memcpy(&u, &f, 4);
    PutWord(aBytes, u);
  }
}

// A frame list struct claiming 0xFFFFFFF0 bytes and 64 million frames (512 MB of frame
// pointers), followed by one record.
std::vector<RwUInt8> HugeFrameList() {
  std::vector<RwUInt8> aBytes;
  PutHeader(aBytes, rwID_STRUCT, 0xFFFFFFF0u, RwLibraryStampMake(rwLIBRARYVERSION, rwLIBRARYBUILD));
  PutWord(aBytes, 0x04000000u);
  PutFloats(aBytes, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  PutWord(aBytes, 0xFFFFFFFFu);
  PutWord(aBytes, 0);
  return aBytes;
}

// An image struct of 16000 x 16000 at 8 bits (256 MB of pixels) whose rows the file lacks.
std::vector<RwUInt8> HugeImage() {
  std::vector<RwUInt8> aBytes;
  PutHeader(aBytes, rwID_STRUCT, 16, RwLibraryStampMake(rwLIBRARYVERSION, rwLIBRARYBUILD));
  for (RwUInt32 u : {16000u, 16000u, 8u, 16000u}) PutWord(aBytes, u);
  aBytes.resize(aBytes.size() + 64, 0);
  return aBytes;
}

TEST_F(FileBoundTest, CountsBeyondTheFileAreRefusedBeforeAllocating) {
  struct Case {
    const char* pszWhat;
    std::vector<RwUInt8> aBytes;
    bool (*pfnRead)(RwStream*);
  };
  const Case aCases[] = {
      {"a frame list of 64 million frames", HugeFrameList(),
       [](RwStream* pStream) {
         RwFrameList sList = {nullptr, 0};
         const bool bRead = RwFrameListStreamRead(pStream, &sList) != nullptr;
         EXPECT_EQ(sList.ppFrames, nullptr);
         return bRead;
       }},
      {"a 16000 x 16000 image", HugeImage(),
       [](RwStream* pStream) {
         RwImage* pImage = RwImageStreamRead(pStream);
         if (pImage != nullptr) RwImageDestroy(pImage);
         return pImage != nullptr;
       }},
  };
  for (const Case& c : aCases) {
    std::FILE* pFile = std::tmpfile();
    ASSERT_NE(pFile, nullptr);
    ASSERT_EQ(std::fwrite(c.aBytes.data(), 1, c.aBytes.size(), pFile), c.aBytes.size());
    std::rewind(pFile);
    RwStream* pStream = RwStreamOpen(rwSTREAMFILE, rwSTREAMREAD, pFile);
    ASSERT_NE(pStream, nullptr) << c.pszWhat;
    const int iLive = TheCountedMemory().iLive;
    const size_t uMark = TheCountedMemory().auSizes.size();
    EXPECT_FALSE(c.pfnRead(pStream)) << c.pszWhat;
    EXPECT_LT(CountedMemoryLargestSince(uMark), 4096u) << c.pszWhat;
    EXPECT_EQ(TheCountedMemory().iLive, iLive) << c.pszWhat;
    RwStreamClose(pStream, nullptr);
    std::fclose(pFile);
    TakeError();
  }
}

}  // namespace
