// Processor questions, answered from described processors instead of this machine's.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <array>
#include <cstdio>

#include "engine/driver/common/common.h"
#include "tests/support/skip.h"

namespace {

// Answers the driver's processor questions from a table held in g_sCpu, so that each test can
// describe the processor it needs. The fixture empties the table and installs FakeCpuid as the
// driver's CPUID source; tests fill in leaves through Vendor and Signature, then call the RwCpu
// functions. A test may rewrite a leaf between two calls and expects the next answer to follow it.
// The last test uses no fixture and asks the real processor.
struct FakeCpu {
    bool bHasCpuid = true;
    std::map<RwUInt32, std::array<RwUInt32, 4>> leaves;
};
FakeCpu g_sCpu;

// Returning FALSE stands for a processor without CPUID and leaves auRegs untouched. A function
// that has no leaf still succeeds, with all four registers zero, so a test lists just the leaves
// it cares about.
RwBool FakeCpuid(RwUInt32 uFunction, RwUInt32 auRegs[4]) {
    if (!g_sCpu.bHasCpuid) {
        return FALSE;
    }
    auto it = g_sCpu.leaves.find(uFunction);
    for (int i = 0; i < 4; i++) {
        auRegs[i] = it == g_sCpu.leaves.end() ? 0 : it->second[i];
    }
    return TRUE;
}

// EBX, EDX, ECX of function 0 spell the vendor.
std::array<RwUInt32, 4> Vendor(const char* pszVendor, RwUInt32 uMax = 1) {
    std::array<RwUInt32, 4> a = {uMax, 0, 0, 0};
    memcpy(&a[1], pszVendor, 4);
    memcpy(&a[3], pszVendor + 4, 4);
    memcpy(&a[2], pszVendor + 8, 4);
    return a;
}

// Family goes in bits 8 to 11 and model in bits 4 to 7, so family 6, model 8 gives 0x680. A value
// above 15 would spill into the next field.
RwUInt32 Signature(RwUInt32 uFamily, RwUInt32 uModel) { return (uFamily << 8) | (uModel << 4); }

class CpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sCpu = FakeCpu{};
        RwCpuSetCpuidFunction(FakeCpuid);
    }
    // Without this the fake would stay installed for CpuMachine, which must see the real
    // processor.
    void TearDown() override { RwCpuSetCpuidFunction(nullptr); }
};

TEST_F(CpuTest, FeatureBits) {
    g_sCpu.leaves[0] = Vendor("GenuineIntel");
    g_sCpu.leaves[1] = {Signature(15, 2), 0, 0, 1u << 26};  // SSE2 reported, SSE not
    EXPECT_TRUE(RwCpuHasSSE());
    EXPECT_TRUE(RwCpuHasSSE2());
    EXPECT_FALSE(RwCpuHasMMX());
    // Bits 23 and 25 of EDX are MMX and SSE. With bit 26 now gone, SSE has to be found from its
    // own bit.
    g_sCpu.leaves[1][3] = (1u << 23) | (1u << 25);
    EXPECT_TRUE(RwCpuHasMMX());
    EXPECT_TRUE(RwCpuHasSSE());
    EXPECT_FALSE(RwCpuHasSSE2());
    EXPECT_FALSE(RwCpuHas3DNow());  // no extended functions
    // EAX of 0x80000000 gives the highest extended function, which must reach 0x80000001 before
    // the 3DNow bit there counts.
    g_sCpu.leaves[0x80000000u] = {0x80000001u, 0, 0, 0};
    g_sCpu.leaves[0x80000001u] = {0, 0, 0, 1u << 31};
    EXPECT_TRUE(RwCpuHasExtendedCpuid());
    EXPECT_TRUE(RwCpuHas3DNow());
}

TEST_F(CpuTest, WithoutCpuidEverythingIsZero) {
    g_sCpu.bHasCpuid = false;
    EXPECT_FALSE(RwCpuHasCpuid());
    EXPECT_EQ(RwCpuGetFeatures(), 0u);
    EXPECT_FALSE(RwCpuHasSSE());
    // Starting from 7 proves that the call writes the zeros itself; the "x" in szName below does
    // the same for the empty name.
    RwInt32 iFamily = 7, iModel = 7;
    EXPECT_EQ(RwCpuGetFamilyModel(&iFamily, &iModel), 0);
    EXPECT_EQ(iFamily, 0);
    EXPECT_EQ(iModel, 0);
    char szName[49] = "x";
    RwCpuGetName(szName);
    EXPECT_STREQ(szName, "");
}

TEST_F(CpuTest, FamilyAndModelPreferTheExtendedSignature) {
    g_sCpu.leaves[0] = Vendor("AuthenticAMD");
    g_sCpu.leaves[1] = {Signature(5, 8), 0, 0, 0};
    RwInt32 iFamily = 0, iModel = 0;
    EXPECT_EQ(RwCpuGetFamilyModel(&iFamily, &iModel), 5);
    EXPECT_EQ(iModel, 8);
    g_sCpu.leaves[0x80000000u] = {0x80000001u, 0, 0, 0};
    g_sCpu.leaves[0x80000001u] = {Signature(6, 3), 0, 0, 0};
    EXPECT_EQ(RwCpuGetFamilyModel(&iFamily, &iModel), 6);
    EXPECT_EQ(iModel, 3);
    g_sCpu.leaves[0x80000001u][0] = 0;  // an empty extended signature falls back
    EXPECT_EQ(RwCpuGetFamilyModel(&iFamily, &iModel), 5);
}

TEST_F(CpuTest, BrandStringLosesLeadingBlanks) {
    g_sCpu.leaves[0] = Vendor("GenuineIntel");
    g_sCpu.leaves[0x80000000u] = {0x80000004u, 0, 0, 0};
    char szBrand[49];
    snprintf(szBrand, sizeof szBrand, "%-48s", "      Intel(R) Pentium(R) 4 CPU 2.40GHz");
    // Functions 0x80000002 to 0x80000004 carry 16 bytes each, 48 in all; the 49th byte of szBrand
    // is the terminator and is not copied.
    for (RwUInt32 i = 0; i < 3; i++) {
        std::array<RwUInt32, 4> a;
        memcpy(a.data(), szBrand + i * 16, 16);
        g_sCpu.leaves[0x80000002u + i] = a;
    }
    char szName[49];
    RwCpuGetName(szName);
    // The blanks go; the text keeps its trailing padding up to the brand string's end.
    EXPECT_EQ(strncmp(szName, "Intel(R) Pentium(R) 4 CPU 2.40GHz", 33), 0);
    EXPECT_EQ(strlen(szName), 48u - 6u);
}

TEST_F(CpuTest, NamesFromVendorFamilyAndModel) {
    struct Case {
        const char* pszVendor;
        RwUInt32 uFamily, uModel;
        const char* pszName;
    };
    // None of these cases has extended functions, so there is no brand string and the name comes
    // from vendor, family and model. Where no name is known, the vendor string itself is the
    // answer.
    const Case kCases[] = {
        {"GenuineIntel", 6, 9, "GenuineIntel"},  // not in the table
        {"GenuineIntel", 6, 8, "Intel Pentium III"},
        {"GenuineIntel", 5, 4, "Intel Pentium MMX"},
        {"GenuineIntel", 5, 2, "Intel Pentium"},
        {"GenuineIntel", 15, 1, "Intel Pentium 4"},
        {"AuthenticAMD", 5, 11, "AuthenticAMD"},
        {"AuthenticAMD", 5, 13, "AMD K6 III"},
        {"AMD ISBETTER", 5, 2, "AMD K5"},
        {"AuthenticAMD", 6, 3, "AMD Duron"},
        {"AuthenticAMD", 6, 4, "AMD Athlon"},
        {"CyrixInstead", 5, 2, "CyrixInstead"},
    };
    for (const Case& c : kCases) {
        g_sCpu.leaves.clear();
        g_sCpu.leaves[0] = Vendor(c.pszVendor);
        g_sCpu.leaves[1] = {Signature(c.uFamily, c.uModel), 0, 0, 0};
        char szName[49];
        RwCpuGetName(szName);
        EXPECT_STREQ(szName, c.pszName) << c.pszVendor << " " << c.uFamily << "/" << c.uModel;
    }
}

// SSE and SSE2 belong to the x86-64 baseline, so these answers hold on each such machine.
TEST(CpuMachine, ThisProcessorHasSse) {
#if defined(__x86_64__)
    EXPECT_TRUE(RwCpuHasCpuid());
    EXPECT_TRUE(RwCpuHasSSE());
    EXPECT_TRUE(RwCpuHasSSE2());
    char szName[49];
    RwCpuGetName(szName);
    EXPECT_GT(strlen(szName), 0u);
#else
    TV_SKIP_WITHOUT("an x86-64 processor");
#endif
}

}  // namespace
