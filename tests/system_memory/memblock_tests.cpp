#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/system/memory/memory.h"
#include "tests/support/log_capture.h"

// An allocation the heap cannot give must come back as NULL under the address sanitizer
// too, not end the program: that is the failure the block's code handles.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}

TEST(MemBlock, InitLogsAndKeepsTheBase)
{
    LogCapture log;
    ASSERT_EQ(MemBlockGetBase(), nullptr);
    ASSERT_EQ(MemBlockInit(kMemBlockBytes), 1);
    void* pBase = MemBlockGetBase();
    ASSERT_NE(pBase, nullptr);
    // The whole block is ours to write, the front end's pool region included.
    memset((uint8_t*)pBase + kMemBlockFrontEndPoolOffset, 0x5a, kMemBlockFrontEndPoolBytes);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{
                              " >>\n", " [MemBlock] : (MemBlockInit) : SUCCESS\n", " >>\n"}));
    MemBlockRelease();
    EXPECT_EQ(MemBlockGetBase(), nullptr);
    MemBlockRelease();  // twice is harmless
}

TEST(MemBlock, ASecondInitReplacesTheFirstWithoutLeaking)
{
    LogCapture log;
    ASSERT_EQ(MemBlockInit(4096), 1);
    log.Take();
    ASSERT_EQ(MemBlockInit(8192), 1);
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "[MemBlock] : (MemBlockInit) : Error : Already Initalized\n");
    EXPECT_EQ(lines[2], " [MemBlock] : (MemBlockInit) : SUCCESS\n");
    memset(MemBlockGetBase(), 0, 8192);
    MemBlockRelease();
}

TEST(MemBlock, AFailedInitKeepsTheBlockItHad)
{
    LogCapture log;
    ASSERT_EQ(MemBlockInit(4096), 1);
    void* pBase = MemBlockGetBase();
    log.Take();
    // More than any heap will give (and more than the sanitizer's allocator allows).
    EXPECT_EQ(MemBlockInit(SIZE_MAX / 2), 0);
    EXPECT_EQ(MemBlockGetBase(), pBase);
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], " [MemBlock] : (MemBlockInit) : FAIL\n");
    MemBlockRelease();
}
