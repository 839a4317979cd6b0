/*
 * Checks that opening the charset toolkit takes a vertex and an index buffer, that closing returns
 * both, and that a refused allocation leaves nothing behind. The engine runs on the counting
 * allocator, whose live count, size log and refusal size the tests read or set. Leaks are judged
 * against a live count taken earlier in the same test, so the engine's own allocations don't
 * matter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/src/rwcore.h"
#include "engine/tool/charse/charse.h"
#include "tests/support/counted_memory.h"

namespace {

class CharsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RwEngineOpenParams sParams = {nullptr};
    ASSERT_TRUE(RwEngineInit(CountedMemoryFunctions(), 0, 0x180000));
    ASSERT_TRUE(RwEngineOpen(&sParams));
    ASSERT_TRUE(RwEngineStart());
    // Reset once the engine is up, so that auSizes holds just the sizes requested by the test
    // body.
    TheCountedMemory().uRefuseSize = 0;
    TheCountedMemory().auSizes.clear();
  }
  void TearDown() override {
    RtCharsetClose();
    RwEngineStop();
    RwEngineClose();
    RwEngineTerm();
  }
};

TEST_F(CharsetTest, OpenTakesBothBuffersAndCloseGivesThemBack) {
  const int iLiveBefore = TheCountedMemory().iLive;
  for (int iRound = 0; iRound < 2; ++iRound) {
    ASSERT_TRUE(RtCharsetOpen());
    const RtCharsetBuffers* pBuffers = RtCharsetGetBuffers();
    EXPECT_TRUE(pBuffers->bOpen);
    EXPECT_NE(pBuffers->pVertices, nullptr);
    EXPECT_NE(pBuffers->pIndices, nullptr);
    EXPECT_EQ(pBuffers->iNumVertices, 0);
    EXPECT_EQ(pBuffers->iNumIndices, 0);
    EXPECT_EQ(TheCountedMemory().iLive, iLiveBefore + 2);
    RtCharsetClose();
    EXPECT_FALSE(RtCharsetGetBuffers()->bOpen);
    EXPECT_EQ(RtCharsetGetBuffers()->pVertices, nullptr);
    EXPECT_EQ(TheCountedMemory().iLive, iLiveBefore);
  }
  // Two sizes per open, and the same pair again for the second round: reopening allocates afresh
  // instead of reusing earlier buffers.
  EXPECT_EQ(TheCountedMemory().auSizes, (std::vector<size_t>{114688, 12288, 114688, 12288}));
  RtCharsetClose();  // closing a closed toolkit does nothing
  EXPECT_EQ(TheCountedMemory().iLive, iLiveBefore);
}

TEST_F(CharsetTest, OpeningTwiceKeepsTheFirstBuffers) {
  ASSERT_TRUE(RtCharsetOpen());
  void* pVertices = RtCharsetGetBuffers()->pVertices;
  const int iLive = TheCountedMemory().iLive;
  EXPECT_TRUE(RtCharsetOpen());
  EXPECT_EQ(RtCharsetGetBuffers()->pVertices, pVertices);
  EXPECT_EQ(TheCountedMemory().iLive, iLive);
}

TEST_F(CharsetTest, NoIndexBufferMeansNoVertexBufferEither) {
  const int iLiveBefore = TheCountedMemory().iLive;
  // With just the index size refused, the vertex request can still succeed, so an unchanged live
  // count shows that no vertex buffer is kept.
  TheCountedMemory().uRefuseSize = rtCHARSETINDEXBUFFERBYTES;
  EXPECT_FALSE(RtCharsetOpen());
  EXPECT_FALSE(RtCharsetGetBuffers()->bOpen);
  EXPECT_EQ(TheCountedMemory().iLive, iLiveBefore);
  RwError sError;
  RwErrorGet(&sError);
  EXPECT_EQ(sError.iErrorCode, E_RW_NOMEM);
  TheCountedMemory().uRefuseSize = rtCHARSETVERTEXBUFFERBYTES;
  EXPECT_FALSE(RtCharsetOpen());
  EXPECT_EQ(TheCountedMemory().iLive, iLiveBefore);
}

}  // namespace
