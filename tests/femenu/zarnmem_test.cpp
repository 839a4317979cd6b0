// The small-block pool: block counts, next-fit reuse, the fill byte, the statistics texts,
// the engine allocator while off, and the pointers it refuses.
#include <cstring>
#include <memory>

#include "tests/femenu/femenu_fixture.h"

namespace {

// A pool is laid over a region the fixture owns, and blocks are taken and given back while
// addresses, fill bytes and log lines are checked. ZarnMemSysInit switches the pool on over a
// region and, given none, off again; SetUp only provides the memory, so a test starts with the
// pool off. The pool's counts are read through the text it logs, which Stat prints and picks
// apart. Reading the log also empties it, so the order of Stat, LogLines and Logged calls matters.
class ZarnMemTest : public FeCoreTest {
protected:
    void SetUp() override
    {
        FeCoreTest::SetUp();
        m_pRegion.reset(new uint8_t[kBytes]);
    }
    void TearDown() override
    {
        // The pool must let go of the region before the fixture frees it.
        ZarnMemSysInit(nullptr, 0);  // off again
        Logged("");
        FeCoreTest::TearDown();
    }
    // The value of one statistics line (" >> Name : value").
    std::string Stat(const char* pszName)
    {
        ZarnMemSysStats();
        // The first line holding the name wins, so the name must be the printed text, odd spelling
        // included. The value starts two characters after the colon, which leaves one blank in
        // front of " Off", as that line is printed with two.
        for (const std::string& s : LogLines())
            if (s.find(pszName) != std::string::npos)
                return s.substr(s.find(':') + 2, s.find('\n') - s.find(':') - 2);
        return "(none)";
    }
    // Room for 65540 blocks of 16 bytes, four more than the pool's limit, so that the limit can be
    // seen to hold.
    static constexpr size_t kBytes = 1048576 + 64;
    std::unique_ptr<uint8_t[]> m_pRegion;
};

TEST_F(ZarnMemTest, ARegionGivesOneBlockPer16BytesUpTo65536)
{
    const struct {
        size_t uBytes;
        const char* pszBlocks;
    } kasCases[] = {{1048576, "65536"}, {512000, "32000"}, {1048576 + 64, "65536"}, {15, "0"}};
    // The 15-byte case has to stay last: it leaves the pool on but without a block for the check
    // after the loop.
    for (const auto& c : kasCases) {
        ZarnMemSysInit(m_pRegion.get(), c.uBytes);
        EXPECT_EQ(Stat(" >> Max Allocations"), c.pszBlocks) << c.uBytes;
    }
    // An empty region hands out nothing.
    EXPECT_EQ(ZarnMemSysAlloc(16), nullptr);
}

TEST_F(ZarnMemTest, AFreedBlockInTheMiddleIsTheNextOneHandedOut)
{
    ZarnMemSysInit(m_pRegion.get(), 512000);
    std::vector<uint8_t*> apBlocks;
    for (int i = 0; i < 32000; ++i) {
        uint8_t* p = (uint8_t*)ZarnMemSysAlloc(16);
        ASSERT_EQ(p, m_pRegion.get() + 16 * i);
        apBlocks.push_back(p);
    }
    EXPECT_EQ(ZarnMemSysAlloc(16), nullptr);
    EXPECT_EQ(Logged("[ZarnMemSys] -> Stats"), 1);  // printed when it runs out
    ZarnMemSysFree(apBlocks[12345]);
    // The search stands at block 31999, the last handed out, and has to wrap round to reach the
    // one free block.
    EXPECT_EQ(ZarnMemSysAlloc(16), apBlocks[12345]);
    EXPECT_EQ(Stat(" >> Allocations "), "32000");
    EXPECT_EQ(Stat(" >> Alloation Index"), "12345");
}

TEST_F(ZarnMemTest, ABlockHandedOutReads0xCCOverWhatWasAskedFor)
{
    ZarnMemSysInit(m_pRegion.get(), 1024);
    // Writing over the whole region after the init does no harm, because the pool keeps its
    // records elsewhere. The 0x11 then shows where the fill stops: 12 bytes asked for, 12 filled,
    // the block's last four untouched.
    memset(m_pRegion.get(), 0x11, 1024);
    uint8_t* p = (uint8_t*)ZarnMemSysAlloc(12);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(p[i], 0xCC) << i;
    EXPECT_EQ(p[12], 0x11);
    // The search starts at the block handed out last.
    uint8_t* q = (uint8_t*)ZarnMemSysAlloc(16);
    EXPECT_EQ(q, p + 16);
    ZarnMemSysFree(p);
    // Block 0 is free again, but the search goes on from block 1 and takes block 2. An earlier
    // block is reached only after wrapping round.
    EXPECT_EQ(ZarnMemSysAlloc(16), q + 16);
}

TEST_F(ZarnMemTest, TheStatisticsReadAsTheGamePrintsThem)
{
    ZarnMemSysStats();
    std::vector<std::string> asOff = LogLines();
    EXPECT_EQ(asOff, (std::vector<std::string>{"[ZarnMemSys] -> Stats\n", " >> Usage           :  Off\n", "\n"}));

    ZarnMemSysInit(m_pRegion.get(), 1048576);
    ZarnMemSysAlloc(16);
    ZarnMemSysAlloc(16);
    ZarnMemSysStats();
    std::vector<std::string> asOn = LogLines();
    ASSERT_EQ(asOn.size(), 9u);
    char szBase[64], szUpper[64];
    snprintf(szBase, sizeof(szBase), " >> Base            : %p\n", (void*)m_pRegion.get());
    // The upper bound is one past the region's last byte, printed as 32 bits, so the address is
    // cut the same way here.
    snprintf(szUpper, sizeof(szUpper), " >> UpperBound      : %08x\n", (unsigned)(uintptr_t)(m_pRegion.get() + 1048576));
    EXPECT_EQ(asOn, (std::vector<std::string>{"[ZarnMemSys] -> Stats\n", " >> Usage           : On\n", szBase, szUpper,
                                              " >> Max Allocations : 65536\n", " >> Allocations     : 2\n",
                                              " >> Alloation Index : 1\n", " >> Alloc Limit     : 65536\n", "\n"}));
}

TEST_F(ZarnMemTest, OffTheEngineAllocatorServes)
{
    const int iAllocs = TheCountedMemory().iAllocs;
    void* p = ZarnMemSysAlloc(16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(TheCountedMemory().iAllocs, iAllocs + 1);
    // The block goes back while the pool is still off, so that it returns to the allocator it came
    // from.
    ZarnMemSysFree(p);
    EXPECT_EQ(Stat(" >> Usage"), " Off");
}

TEST_F(ZarnMemTest, WhatIsNoBlockOfThePoolIsRefused)
{
    ZarnMemSysInit(m_pRegion.get(), 1024);
    // Empties the log, so that the counts below cover only this test's refusals.
    Logged("");
    EXPECT_EQ(ZarnMemSysAlloc(17), nullptr);
    EXPECT_EQ(Logged("(ZarnMemSysAlloc)"), 1);
    uint8_t* p = (uint8_t*)ZarnMemSysAlloc(16);
    const uint8_t aucOutside[16] = {};
    ZarnMemSysFree(p + 8);                        // off a block boundary
    ZarnMemSysFree((void*)aucOutside);            // outside the region
    ZarnMemSysFree(m_pRegion.get() + 1024);       // one past the end
    EXPECT_EQ(Logged("(ZarnMemSysFree)"), 3);
    // Null is ignored without a log line, unlike the three pointers before it.
    ZarnMemSysFree(nullptr);
    EXPECT_EQ(Logged("(ZarnMemSysFree)"), 0);
    EXPECT_EQ(Stat(" >> Allocations "), "1");
    // The block numbers the pool's records link by.
    EXPECT_EQ(ZarnMemSysBlockNumber(p), 0);
    // The number comes from the address alone: block 1 has one though it was never handed out.
    // 1024 bytes make blocks 0 to 63, so 64 has no address.
    EXPECT_EQ(ZarnMemSysBlockNumber(p + 16), 1);
    EXPECT_EQ(ZarnMemSysBlockNumber(p + 8), -1);
    EXPECT_EQ(ZarnMemSysBlockAddress(63), m_pRegion.get() + 63 * 16);
    EXPECT_EQ(ZarnMemSysBlockAddress(64), nullptr);
    EXPECT_EQ(ZarnMemSysBlockAddress(-1), nullptr);
}

}  // namespace
