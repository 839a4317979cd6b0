// The processor interface: the real instructions on this machine, and the scripted
// processor the tool's tests use.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/cpu/cpu.h"

namespace {

// Tests the processor queries twice: against the machine itself, and against a scripted processor
// put in place with PlatCpuInject. The script decides what each query returns or whether it fails,
// and the layer logs the CPUID leaves asked for. The injection is global state, so TearDown
// removes it and the next test meets the real processor again.
class PlatCpuTest : public ::testing::Test {
protected:
    void TearDown() override { PlatCpuInject(nullptr); }
};

TEST_F(PlatCpuTest, TheRealProcessorAnswers)
{
#if defined(__x86_64__) || defined(__i386__)
    S_PlatCpuidRegs sRegs = {};
    ASSERT_EQ(PlatCpuid(0, &sRegs), 1);
    EXPECT_GE(sRegs.a, 1u);  // leaf 1 at least
    // Twelve characters and a terminator. The vendor string lies in registers b, d, c, in that
    // order, and a length of 12 shows that no byte of it was zero.
    char acVendor[13] = {};
    memcpy(acVendor, &sRegs.b, 4);
    memcpy(acVendor + 4, &sRegs.d, 4);
    memcpy(acVendor + 8, &sRegs.c, 4);
    EXPECT_EQ(strlen(acVendor), 12u) << acVendor;
    uint64_t uFirst = 0, uSecond = 0;
    ASSERT_EQ(PlatReadTimeStampCounter(&uFirst), 1);
    ASSERT_EQ(PlatReadTimeStampCounter(&uSecond), 1);
    EXPECT_GT(uSecond, uFirst);
    EXPECT_EQ(PlatRunSseInstruction(), 1);
#else
    S_PlatCpuidRegs sRegs = {};
    EXPECT_EQ(PlatCpuid(0, &sRegs), 0);
#endif
    EXPECT_EQ(PlatRunBitScans(1000), 1);
    int64_t iFrequency = 0, iBefore = 0, iAfter = 0;
    ASSERT_EQ(PlatQueryPerformanceFrequency(&iFrequency), 1);
    EXPECT_EQ(iFrequency, 1000000000);
    ASSERT_EQ(PlatQueryPerformanceCounter(&iBefore), 1);
    ASSERT_EQ(PlatQueryPerformanceCounter(&iAfter), 1);
    // Equality is allowed, since two reads can fall on the same tick.
    EXPECT_GE(iAfter, iBefore);
}

uint64_t CountingTsc(void* pContext)
{
    // Adds before returning, so a counter that starts at 100 gives 107 on its first read.
    return (*(uint64_t*)pContext) += 7;
}

TEST_F(PlatCpuTest, AScriptedProcessorAnswersItsTablesAndFaults)
{
    S_PlatCpuInjection sInjection = {};
    ASSERT_EQ(PlatCpuInjectLeaf(&sInjection, 0, 5, 0x756E6547, 0x6C65746E, 0x49656E69), 1);
    ASSERT_EQ(PlatCpuInjectLeaf(&sInjection, 7, 1, 2, 3, 4), 1);
    // Index 1 is the second leaf added, leaf 7, so this flag depends on the order of the calls
    // above.
    sInjection.asLeaves[1].bFault = 1;
    // Leaf 2 answers from its own list, one entry per query.
    sInjection.uLeaf2Count = 2;
    sInjection.asLeaf2[0] = {0x02, 0, 0, 0};
    sInjection.asLeaf2[1] = {0x70, 0, 0, 0};
    uint64_t uTsc = 100;
    sInjection.pfnTsc = CountingTsc;
    sInjection.pContext = &uTsc;
    sInjection.bSseFault = 1;
    sInjection.bFrequencyFails = 1;
    PlatCpuInject(&sInjection);

    S_PlatCpuidRegs sRegs;
    ASSERT_EQ(PlatCpuid(0, &sRegs), 1);
    EXPECT_EQ(sRegs.a, 5u);
    EXPECT_EQ(PlatCpuid(7, &sRegs), 0);
    ASSERT_EQ(PlatCpuid(0x80000000u, &sRegs), 1);  // not listed: zeros
    EXPECT_EQ(sRegs.a, 0u);
    ASSERT_EQ(PlatCpuid(2, &sRegs), 1);
    EXPECT_EQ(sRegs.a, 0x02u);
    ASSERT_EQ(PlatCpuid(2, &sRegs), 1);
    EXPECT_EQ(sRegs.a, 0x70u);
    ASSERT_EQ(PlatCpuid(2, &sRegs), 1);
    EXPECT_EQ(sRegs.a, 0x70u);  // the last repeats
    // The six are leaves 0, 7, 0x80000000 and 2 three times: a query that faults or is not listed
    // is logged as well.
    EXPECT_EQ(PlatCpuLogCount(), 6u);
    EXPECT_EQ(PlatCpuLogLeaf(1), 7u);
    EXPECT_EQ(PlatCpuLogHas(0x80000000u), 1);
    EXPECT_EQ(PlatCpuLogHas(1), 0);

    uint64_t uRead = 0;
    ASSERT_EQ(PlatReadTimeStampCounter(&uRead), 1);
    EXPECT_EQ(uRead, 107u);
    EXPECT_EQ(PlatRunSseInstruction(), 0);
    int64_t iFrequency = 0;
    EXPECT_EQ(PlatQueryPerformanceFrequency(&iFrequency), 0);

    // These flags win over the leaves and the counter function still set in the script. Injecting
    // again also empties the log.
    sInjection.bNoCpuid = 1;
    sInjection.bTscFault = 1;
    PlatCpuInject(&sInjection);
    EXPECT_EQ(PlatCpuLogCount(), 0u);
    EXPECT_EQ(PlatCpuid(0, &sRegs), 0);
    EXPECT_EQ(PlatReadTimeStampCounter(&uRead), 0);
}

}  // namespace
