// Processor identification, the clock measurement and Get Recommended, over scripted CPUID
// answers, counters and adapters.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config/config.h"
#include "platform/cpu/cpu.h"
#include "tests/config/config_fixture.h"

namespace {

// Bit 4 of leaf 1's feature word announces the time-stamp counter and bit 18 the serial number. A
// script without bit 4 sends the processor record down the path that has no clock measurement.
constexpr uint32_t kTscBit = 1u << 4;
constexpr uint32_t kSerialBit = 1u << 18;

// A scripted processor.
struct CpuScript {
    S_PlatCpuInjection s = {};

    // Leaf 0 spells the vendor in registers b, d, c, in that order, so the twelve characters are
    // split in that order and then passed as b, c, d. "GenuineIntel" becomes b "Genu", d "ineI", c
    // "ntel". The string must have at least twelve characters, since exactly twelve are copied
    // whatever its length.
    CpuScript& Vendor(const char* pszTwelve, uint32_t uMaxLeaf = 3)
    {
        uint32_t b, d, c;
        memcpy(&b, pszTwelve, 4);
        memcpy(&d, pszTwelve + 4, 4);
        memcpy(&c, pszTwelve + 8, 4);
        PlatCpuInjectLeaf(&s, 0, uMaxLeaf, b, c, d);
        return *this;
    }
    // Packs the signature word: stepping 1 in the low four bits, then model, family and, from bit
    // 20, the extended family. Family 6, model 8 gives 0x681. Family and model must each stay
    // below 16 or they spill into the next field. uB carries the APIC id in its top byte and the
    // logical processor count in the byte below.
    CpuScript& Signature(uint32_t uFamily, uint32_t uModel, uint32_t uFeatures = kTscBit, uint32_t uExtFamily = 0,
                         uint32_t uB = 0)
    {
        PlatCpuInjectLeaf(&s, 1, (uExtFamily << 20) | (uFamily << 8) | (uModel << 4) | 1, uB, 0, uFeatures);
        return *this;
    }
    CpuScript& Leaf(uint32_t uLeaf, uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0)
    {
        PlatCpuInjectLeaf(&s, uLeaf, a, b, c, d);
        return *this;
    }
    CpuScript& Fault(uint32_t uLeaf)
    {
        PlatCpuInjectLeaf(&s, uLeaf, 0, 0, 0, 0);
        // The flag goes on the last entry of the table, so this relies on the call above having
        // put the leaf there.
        s.asLeaves[s.uLeafCount - 1].bFault = 1;
        return *this;
    }
    // Answers for leaf 2, one set of registers for each time it is executed. The list must fit in
    // asLeaf2, as its length is not checked here.
    CpuScript& Descriptors(std::vector<S_PlatCpuidRegs> asRuns)
    {
        s.uLeaf2Count = (uint32_t)asRuns.size();
        for (size_t i = 0; i < asRuns.size(); ++i)
            s.asLeaf2[i] = asRuns[i];
        return *this;
    }
    void Inject() { PlatCpuInject(&s); }
};

// A time-stamp counter answering a list of readings in turn (the last repeats), and a
// performance counter of 1000 counts a second that moves 10 counts a reading.
struct ClockScript {
    std::vector<uint64_t> auTsc;
    // Number of readings taken so far. It goes on counting past the end of the list.
    size_t uAt = 0;
    int64_t iCounter = 0;
    // At 1000 counts a second one count is a millisecond, so the default step makes each reading
    // 10 ms later than the last.
    int64_t iCounterStep = 10;
    int iCounterReads = 0;

    static uint64_t Tsc(void* pContext)
    {
        ClockScript* p = (ClockScript*)pContext;
        // An empty list reads as 0. Past the end the last value repeats, so any further pair of
        // readings differs by 0 cycles.
        uint64_t u = p->auTsc.empty() ? 0 : p->auTsc[p->uAt < p->auTsc.size() ? p->uAt : p->auTsc.size() - 1];
        ++p->uAt;
        return u;
    }
    static int64_t Counter(void* pContext)
    {
        ClockScript* p = (ClockScript*)pContext;
        ++p->iCounterReads;
        // The step is added before the value is returned, so the first reading is 10, not 0.
        return p->iCounter += p->iCounterStep;
    }
    // The script keeps the address of this object, so the object must outlive its use and must not
    // move. Assigning a new ClockScript over it is fine: the address stays and the readings start
    // again.
    void Attach(CpuScript* psCpu)
    {
        psCpu->s.pfnTsc = Tsc;
        psCpu->s.pfnCounter = Counter;
        psCpu->s.iFrequency = 1000;
        psCpu->s.pContext = this;
    }
};

// The readings that make the measurement come out at iMHz: the wait counts iMHz x 50,000
// cycles, the overhead call none.
ClockScript ClockOf(int iMHz)
{
    ClockScript sClock;
    // Two readings around the wait, then two around the overhead call. One MHz over 50 ms is
    // 50,000 cycles, so 1200 MHz gives a difference of 60,000,000, and 60,000,000 / 50 / 1000 is
    // 1200 again. The four values serve one measurement; a second one would see 7000 throughout
    // and come out at 0 MHz.
    sClock.auTsc = {1000, 1000 + (uint64_t)iMHz * 50000u, 7000, 7000};
    return sClock;
}

class ProcessorTest : public ::testing::Test {
protected:
    // Takes the script away, so that the next test does not inherit this one's processor.
    void TearDown() override { PlatCpuInject(nullptr); }
};

TEST_F(ProcessorTest, VendorStringsGiveTheirCodesExactly)
{
    struct Case {
        const char* pszVendor;
        int32_t iCode;
    };
    // The match is on all twelve characters and on case: "genuineintel" and "GenuineIntal" both
    // end at 9, the code for an unknown vendor. Two vendors have two strings each, sharing codes 0
    // and 8.
    const Case kCases[] = {
        {"AuthenticAMD", 0}, {"AMD ISBETTER", 0}, {"GenuineIntel", 1}, {"Geode By NSC", 2}, {"UMC UMC UMC ", 3},
        {"CyrixInstead", 4}, {"NexGenDriven", 5}, {"CentaurHauls", 6}, {"RiseRiseRise", 7}, {"GenuineTMx86", 8},
        {"TransmetaCPU", 8}, {"genuineintel", 9}, {"GenuineIntal", 9}, {"HygonGenuine", 9},
    };
    for (const Case& sCase : kCases) {
        CpuScript sCpu;
        sCpu.Vendor(sCase.pszVendor).Signature(6, 1, 0).Inject();
        CProcessorInfo sInfo;
        EXPECT_EQ(sInfo.m_iVendor, sCase.iCode) << sCase.pszVendor;
        EXPECT_STREQ(sInfo.m_szVendor, sCase.pszVendor);
    }
}

TEST_F(ProcessorTest, OnlyProcessorsThatHaveThemAreAskedForExtendedLeaves)
{
    CpuScript sNew;
    // The highest extended leaf is given as 0x80000004, which is enough for the name leaves from
    // 0x80000002 on to be read as well.
    sNew.Vendor("GenuineIntel").Signature(15, 2, 0).Leaf(0x80000000u, 0x80000004u).Inject();
    CProcessorInfo sPentium4;
    EXPECT_EQ(PlatCpuLogHas(0x80000000u), 1);
    EXPECT_EQ(PlatCpuLogHas(0x80000002u), 1);
    EXPECT_EQ(sPentium4.m_iFamily, 15);

    CpuScript sOld;
    // This script does offer extended leaves. Family 6 of vendor 1 must still not ask for them, so
    // the decision rests on vendor and family and not on the answer.
    sOld.Vendor("GenuineIntel").Signature(6, 8, 0).Leaf(0x80000000u, 0x80000008u).Inject();
    CProcessorInfo sPentium3;
    // This holds only because injecting a script starts a new log; the processor before it did ask
    // for this leaf.
    EXPECT_EQ(PlatCpuLogHas(0x80000000u), 0);
    for (uint32_t i = 0; i < PlatCpuLogCount(); ++i)
        EXPECT_LT(PlatCpuLogLeaf(i), 0x80000000u);

    struct Case {
        const char* pszVendor;
        uint32_t uFamily, uModel;
        bool bAsks;
    };
    // The pairs sit on either side of a limit: vendor 0 family 5 starts asking at model 6, vendor
    // 4 family 6 at model 5, and vendor 6 family 5 at model 8. Vendor 8 asks at family 5 but not
    // at 4, while vendor 7 already asks at family 4. No extended leaf is scripted, since the
    // question alone is checked.
    const Case kCases[] = {
        {"AuthenticAMD", 5, 5, false}, {"AuthenticAMD", 5, 6, true},  {"AuthenticAMD", 4, 9, false},
        {"CyrixInstead", 5, 3, false}, {"CyrixInstead", 6, 4, false}, {"CyrixInstead", 6, 5, true},
        {"CentaurHauls", 5, 7, false}, {"CentaurHauls", 5, 8, true},  {"GenuineTMx86", 4, 9, false},
        {"GenuineTMx86", 5, 0, true},  {"RiseRiseRise", 4, 0, true},
    };
    for (const Case& sCase : kCases) {
        CpuScript sCpu;
        sCpu.Vendor(sCase.pszVendor).Signature(sCase.uFamily, sCase.uModel, 0).Inject();
        CProcessorInfo sInfo;
        EXPECT_EQ(PlatCpuLogHas(0x80000000u) == 1, sCase.bAsks) << sCase.pszVendor << " " << sCase.uFamily << "."
                                                                  << sCase.uModel;
    }
    // The leaf limit: a leaf above the highest extended leaf is not read.
    CpuScript sLimited;
    sLimited.Vendor("AuthenticAMD").Signature(6, 6, 0).Leaf(0x80000000u, 0x80000005u).Inject();
    CProcessorInfo sInfo;
    // The limit is inclusive: the highest leaf itself counts as present, the next one does not.
    EXPECT_TRUE(HasExtendedLeaf(&sInfo, 0x80000005u));
    EXPECT_FALSE(HasExtendedLeaf(&sInfo, 0x80000006u));
}

TEST_F(ProcessorTest, CacheDescriptorsDecodeOrFailWhole)
{
    struct Case {
        std::vector<S_PlatCpuidRegs> asRuns;
        bool bOk;
        int32_t iL1, iL2, iL3;
    };
    // The low byte of the first register is the number of executions, and descriptors may sit in
    // the other bytes of any of the four registers. In the first row 0x66 and 0x08 together give
    // 24 KB of level 1. After a success a level without a descriptor is -1, which differs from the
    // 0 that 0x40 gives level 2. One unknown descriptor fails the whole call, even in the second
    // execution, where the 0x41 already seen is dropped too.
    const Case kCases[] = {
        {{{0x01 | 0x66u << 8 | 0x08u << 16, 0, 0, 0}}, true, 24, -1, -1},
        {{{0x01 | 0x70u << 8, 0, 0, 0}}, true, 12, -1, -1},
        {{{0x01 | 0x2Cu << 8, 0, 0, 0}}, false, 0, 0, 0},
        {{{0x01, 0x49, 0, 0}}, false, 0, 0, 0},
        {{{0x01, 0, 0, 0x0Au << 24}}, true, 8, -1, -1},
        {{{0x01 | 0x40u << 8, 0x22, 0x06u << 16, 0}}, true, 8, 0, 512},
        // Two executions: the count in the first; sizes only ever grow.
        {{{0x02 | 0x41u << 8, 0, 0, 0}, {0x02 | 0x43u << 8 | 0x1Au << 16, 0, 0x8Du, 0}}, true, -1, 512, 3072},
        {{{0x02 | 0x41u << 8, 0, 0, 0}, {0x02, 0xFF, 0, 0}}, false, 0, 0, 0},
    };
    for (size_t i = 0; i < sizeof(kCases) / sizeof(kCases[0]); ++i) {
        SCOPED_TRACE(i);
        CpuScript sCpu;
        sCpu.Descriptors(kCases[i].asRuns).Inject();
        CProcessorInfo sInfo;  // all zero: nothing of the script answers leaf 0's vendor
        // Set to a known value so that the failing rows can show that the call left all three
        // fields alone.
        sInfo.m_iL1Cache = sInfo.m_iL2Cache = sInfo.m_iL3Cache = 0;
        // Injected again because the constructor has already run on the script; the call under
        // test should start from a fresh one.
        PlatCpuInject(&sCpu.s);
        EXPECT_EQ(ReadCacheDescriptors(&sInfo), kCases[i].bOk);
        EXPECT_EQ(sInfo.m_iL1Cache, kCases[i].iL1);
        EXPECT_EQ(sInfo.m_iL2Cache, kCases[i].iL2);
        EXPECT_EQ(sInfo.m_iL3Cache, kCases[i].iL3);
    }
}

TEST_F(ProcessorTest, SerialNumberBrandStringAndModelNames)
{
    CpuScript sSerial;
    // Register b supplies the first two groups of the serial number, high half and then low half,
    // as four lower-case hex digits each: 0x00000A12 prints as "0000-0a12".
    sSerial.Vendor("GenuineIntel").Signature(6, 7, kSerialBit).Leaf(3, 0, 0x00000A12u, 0, 0).Inject();
    CProcessorInfo sPentium3;
    EXPECT_STREQ(sPentium3.m_szSerial, "0000-0a12-0000-0000-0000-0000");
    EXPECT_STREQ(sPentium3.m_szName, "Pentium\xAE III (0.25 \xB5m)");

    // Twelve blanks, then the name: vendor 1 loses them, vendor 0 keeps them.
    char acBrand[48];
    // The zeros matter: blanks and name fill 34 of the 48 bytes, and the remaining 14 end the
    // string.
    memset(acBrand, 0, sizeof(acBrand));
    memset(acBrand, ' ', 12);
    memcpy(acBrand + 12, "Scripted CPU @ 2.00GHz", 22);
    uint32_t auRegs[12];
    memcpy(auRegs, acBrand, 48);
    for (const char* pszVendor : {"GenuineIntel", "AuthenticAMD"}) {
        CpuScript sCpu;
        // Family 15 is needed here, because vendor 1 is not asked for extended leaves at family 6
        // and would get its name from the table instead.
        sCpu.Vendor(pszVendor).Signature(15, 2, 0).Leaf(0x80000000u, 0x80000004u);
        for (uint32_t i = 0; i < 3; ++i)
            sCpu.Leaf(0x80000002u + i, auRegs[i * 4], auRegs[i * 4 + 1], auRegs[i * 4 + 2], auRegs[i * 4 + 3]);
        sCpu.Inject();
        CProcessorInfo sInfo;
        if (!strcmp(pszVendor, "GenuineIntel"))
            EXPECT_STREQ(sInfo.m_szName, "Scripted CPU @ 2.00GHz");
        else
            EXPECT_STREQ(sInfo.m_szName, "            Scripted CPU @ 2.00GHz");
    }

    // A brand string of 48 characters without a terminator of its own is terminated.
    CpuScript sFull;
    sFull.Vendor("AuthenticAMD").Signature(6, 6, 0).Leaf(0x80000000u, 0x80000004u);
    // Each register holds four letters "A", so three leaves of four registers fill all 48
    // characters.
    for (uint32_t i = 0; i < 3; ++i)
        sFull.Leaf(0x80000002u + i, 0x41414141, 0x41414141, 0x41414141, 0x41414141);
    sFull.Inject();
    CProcessorInfo sFullName;
    EXPECT_EQ(strlen(sFullName.m_szName), 48u);

    struct Case {
        const char* pszVendor;
        uint32_t uFamily, uModel, uExtFamily;
        const char* pszName;
        bool bOk;
    };
    // \xAE, \xB5 and \x99 are single bytes, the registered, micro and trade mark signs of
    // Windows-1252. Each is followed by a character that is not a hex digit, which ends the
    // escape. A row with bOk false still expects a name to be written, an "Unknown" one.
    const Case kCases[] = {
        {"GenuineIntel", 6, 8, 0, "Pentium\xAE III (0.18 \xB5m) With 256 KB On-Die L2 Cache ", true},
        {"GenuineIntel", 6, 10, 0, "Pentium\xAE III (0.18 \xB5m) With 1 Or 2 MB On-Die L2 Cache ", true},
        {"GenuineIntel", 6, 11, 0, "Pentium\xAE III (0.13 \xB5m) With 256 Or 512 KB On-Die L2 Cache ", true},
        {"GenuineIntel", 6, 2, 0, "Unknown P6 family", false},
        {"GenuineIntel", 5, 7, 0, "P54C", true},
        {"GenuineIntel", 3, 9, 0, "Newer i80386 family", true},
        {"GenuineIntel", 9, 0, 0, "Unknown Intel family", false},
        {"AuthenticAMD", 6, 8, 0, "Athlon\x99 XP (Thoroughbred core)", true},
        {"AuthenticAMD", 6, 9, 0, "Unknown K7 family", false},
        {"AuthenticAMD", 5, 13, 0, "K6-2+ or K6-III+ (0.18 \xB5m)", true},
        {"Geode By NSC", 9, 9, 0, "Cx486SLC \\ DLC \\ Cx486S A-Step", true},
        {"CyrixInstead", 6, 7, 0, "WinChip C5B\\C5C Core", true},
        {"CentaurHauls", 6, 6, 0, "VIA Cyrix III - Samuel", true},
        {"GenuineTMx86", 5, 4, 0, "Crusoe TM3x00 and TM5x00", true},
        {"GenuineTMx86", 6, 0, 0, "Unknown Transmeta family", false},
        {"SomeoneElse!", 6, 0, 0, "Unknown family", false},
    };
    for (const Case& sCase : kCases) {
        SCOPED_TRACE(sCase.pszName);
        CProcessorInfo sInfo;
        // Overwrites whatever the constructor left, so that a lookup that writes nothing would
        // show up as "old".
        snprintf(sInfo.m_szName, sizeof(sInfo.m_szName), "old");
        CpuScript sCpu;
        sCpu.Vendor(sCase.pszVendor).Signature(sCase.uFamily, sCase.uModel, 0, sCase.uExtFamily).Inject();
        // The two steps are called directly, in this order, because the lookup works from the
        // vendor, family and model that the first one stores in the record.
        ASSERT_TRUE(ReadVendorAndSignature(&sInfo));
        EXPECT_EQ(LookupModelName(&sInfo), sCase.bOk);
        // The three longest names are cut at the field's 48 characters.
        EXPECT_EQ(std::string(sInfo.m_szName), std::string(sCase.pszName).substr(0, 48));
        EXPECT_EQ(sInfo.m_szName[48], '\0');
    }
    // Intel family 15 of another extended family writes no name and reports success.
    CProcessorInfo sItanium;
    snprintf(sItanium.m_szName, sizeof(sItanium.m_szName), "kept");
    CpuScript sCpu;
    sCpu.Vendor("GenuineIntel").Signature(15, 0, 0, 2).Inject();
    ASSERT_TRUE(ReadVendorAndSignature(&sItanium));
    // True therefore does not mean that a name was written. A caller that needs one must look at
    // the field.
    EXPECT_TRUE(LookupModelName(&sItanium));
    EXPECT_STREQ(sItanium.m_szName, "kept");
}

TEST_F(ProcessorTest, FeatureFlagsAndTheIntelOnlyFields)
{
    // Bits for the FPU, time-stamp counter, APIC, MMX, SSE, SSE2 and Hyper-Threading, in that
    // order. CMOV, bit 15, is left out on purpose, so that one flag is expected to be 0.
    const uint32_t uFeatures = (1u << 0) | (1u << 4) | (1u << 9) | (1u << 23) | (1u << 25) | (1u << 26) | (1u << 28);
    CpuScript sIntel;
    // 0x05020000 holds APIC id 5 in the top byte and 2 logical processors in the next.
    sIntel.Vendor("GenuineIntel").Signature(6, 0, uFeatures, 0, 0x05020000u);
    sIntel.s.bSseFault = 1;  // the processor says SSE but the system does not run it
    sIntel.Inject();
    CProcessorInfo sInfo;
    EXPECT_EQ(sInfo.m_bFpu, 1);
    EXPECT_EQ(sInfo.m_bTsc, 1);
    EXPECT_EQ(sInfo.m_bApic, 1);
    EXPECT_EQ(sInfo.m_bMmx, 1);
    EXPECT_EQ(sInfo.m_bSse, 1);
    EXPECT_EQ(sInfo.m_bSseUsable, 0);
    EXPECT_EQ(sInfo.m_bSse2, 1);
    EXPECT_EQ(sInfo.m_bCmov, 0);
    EXPECT_EQ(sInfo.m_bHyperThreading, 1);
    EXPECT_EQ(sInfo.m_iLogicalProcessors, 2);
    EXPECT_EQ(sInfo.m_iApicId, 5);

    // Not for other vendors; their extended flags instead.
    CpuScript sAmd;
    sAmd.Vendor("AuthenticAMD").Signature(6, 6, uFeatures, 0, 0x05020000u).Leaf(0x80000000u, 0x80000001u);
    // Bit 30 is left clear next to bit 31, so m_b3DNow and m_b3DNowExt must come out differently.
    // Bit 19 is the multiprocessor flag.
    sAmd.Leaf(0x80000001u, 0, 0, 0, (1u << 31) | (1u << 22) | (1u << 19));
    sAmd.Inject();
    CProcessorInfo sAthlon;
    EXPECT_EQ(sAthlon.m_bHyperThreading, 0);
    EXPECT_EQ(sAthlon.m_iLogicalProcessors, 0);
    EXPECT_EQ(sAthlon.m_bSseUsable, 1);
    EXPECT_EQ(sAthlon.m_b3DNow, 1);
    EXPECT_EQ(sAthlon.m_b3DNowExt, 0);
    EXPECT_EQ(sAthlon.m_bMmxExt, 1);
    EXPECT_EQ(sAthlon.m_bExtendedMmx, 1);
    EXPECT_EQ(sAthlon.m_bMultiProcessor, 1);
    // The name was looked up before the extended flags were read.
    EXPECT_STREQ(sAthlon.m_szName, "Athlon\x99 (Palomino core)");
}

TEST_F(ProcessorTest, AFaultAtLeafZeroLeavesAnEmptyRecord)
{
    CpuScript sCpu;
    // The fault is scripted ahead of the good answer for leaf 0, and it is the fault that must
    // take effect.
    sCpu.Fault(0).Vendor("GenuineIntel").Signature(6, 7, kTscBit).Inject();
    CProcessorInfo sInfo;
    EXPECT_STREQ(sInfo.m_szVendor, "");
    // 0 is also the code of a real vendor, so an empty record is told by its empty vendor string
    // and not by this field.
    EXPECT_EQ(sInfo.m_iVendor, 0);
    EXPECT_EQ(sInfo.m_bTsc, 0);
    EXPECT_EQ(sInfo.m_bFpu, 0);
    EXPECT_EQ(sInfo.m_pClock, nullptr);
    EXPECT_EQ(sInfo.GetClockMHz(), -1);
    EXPECT_STREQ(sInfo.m_szName, "");
    // Leaf 1 was scripted but never asked for: the fault at leaf 0 ends the identification there.
    EXPECT_EQ(PlatCpuLogCount(), 1u);

    // A fault later ends only that probe.
    CpuScript sLater;
    sLater.Vendor("GenuineIntel").Signature(6, 7, kSerialBit).Fault(3).Inject();
    CProcessorInfo sNoSerial;
    EXPECT_EQ(sNoSerial.m_iVendor, CPU_VENDOR_INTEL);
    // The flag comes from leaf 1 and stays set, so it does not promise that a serial number was
    // read.
    EXPECT_EQ(sNoSerial.m_bSerial, 1);
    EXPECT_STREQ(sNoSerial.m_szSerial, "");
}

TEST_F(ProcessorTest, TheClockFollowsTheCounters)
{
    struct Case {
        std::vector<uint64_t> auTsc;
        int iMHz;
    };
    // The overhead call's cycles are taken from the wait's, then come two whole-number divisions.
    // 49,999,999 / 50 is 999,999, and / 1000 is 999, so the clock is cut and not rounded. The last
    // row has an overhead longer than the wait and shows that the result can be negative.
    const Case kCases[] = {
        {{1000, 150051000, 7000, 57000}, 3000},  // (150,050,000 - 50,000) / 50 / 1000
        {{0, 49999999, 0, 0}, 999},
        {{0, 49999, 0, 0}, 0},
        {{0, 0, 0, 149999}, -2},  // truncated toward zero: -149,999 / 50 = -2,999; / 1000 = -2
    };
    for (const Case& sCase : kCases) {
        CpuScript sCpu;
        sCpu.Vendor("GenuineIntel").Signature(6, 7, kTscBit);
        ClockScript sClock;
        sClock.auTsc = sCase.auTsc;
        sClock.Attach(&sCpu);
        sCpu.Inject();
        CProcessorInfo sInfo;
        EXPECT_EQ(sInfo.GetClockMHz(), sCase.iMHz);
        // 50 ms on a counter of 1000 a second that moves 10 a reading: the wait read it
        // until 50 counts had passed, the overhead call twice.
        EXPECT_EQ(sClock.iCounterReads, 6 + 2);
    }

    // A failed frequency query: both calls return at once, and the same small count of
    // cycles each gives 0 MHz.
    CpuScript sNoFrequency;
    sNoFrequency.Vendor("GenuineIntel").Signature(6, 7, kTscBit);
    ClockScript sSteady;
    // Both pairs differ by 7 cycles, and 7 - 7 leaves 0.
    sSteady.auTsc = {10, 17, 20, 27};
    sSteady.Attach(&sNoFrequency);
    sNoFrequency.s.bFrequencyFails = 1;
    sNoFrequency.Inject();
    CProcessorInfo sInfo;
    EXPECT_EQ(sInfo.GetClockMHz(), 0);
    EXPECT_EQ(sSteady.iCounterReads, 0);

    // The counter cannot be read: -1 cycles for that call.
    sNoFrequency.s.bTscFault = 1;
    PlatCpuInject(&sNoFrequency.s);
    // -1 keeps a counter that cannot be read apart from a call that took 0 cycles.
    EXPECT_EQ(TimeCallInCycles(WaitMilliseconds, 50), -1);
}

TEST_F(ProcessorTest, WithoutATimeStampCounterTheSpeedIsEstimated)
{
    struct Case {
        uint32_t uFamily;
        int64_t iStep;  // counter counts a reading, at 1000 a second
        bool bOk;
        int32_t iEstimate;
    };
    // The counter moves one step between the start and the end of the timed work, so a step of 500
    // is half a second. The divisor is 2 to the power of 20, not a million, and the fraction is
    // dropped: the third row works out at about 4386.9 and gives 4386. Family 6 has no estimate.
    const Case kCases[] = {
        {5, 500, true, 820},   // 430,000,000 / 0.5 s / 1,048,576
        {4, 1000, true, 448},  // 470,000,000 / 1 s / 1,048,576
        {3, 250, true, 4386},  // 1,150,000,000 / 0.25 s / 1,048,576
        {6, 500, false, 0},
        {5, 0, false, 0},      // no time passed: no estimate rather than a division by zero
    };
    for (const Case& sCase : kCases) {
        SCOPED_TRACE(sCase.uFamily);
        CpuScript sCpu;
        sCpu.Vendor("AuthenticAMD").Signature(sCase.uFamily, 0, 0);
        ClockScript sClock;
        sClock.iCounterStep = sCase.iStep;
        sClock.Attach(&sCpu);
        sCpu.Inject();
        CProcessorInfo sInfo;
        // The estimate is kept in its own field. The clock still reports -1 when there is one.
        EXPECT_EQ(sInfo.GetClockMHz(), -1);
        EXPECT_EQ(sInfo.m_iSpeedEstimate, sCase.iEstimate);
        sInfo.m_iSpeedEstimate = -7;
        EXPECT_EQ(EstimateSpeedWithoutTsc(&sInfo), sCase.bOk);
    }
    CpuScript sFault;
    sFault.Vendor("AuthenticAMD").Signature(5, 0, 0);
    // Family 5 would have an estimate, but a fault in the timed work itself must also end in
    // false.
    sFault.s.bBitScanFault = 1;
    sFault.Inject();
    CProcessorInfo sInfo;
    EXPECT_EQ(EstimateSpeedWithoutTsc(&sInfo), false);
}

TEST_F(ProcessorTest, ThisMachinesRecordAndClock)
{
    // No script from here on: the record is read from the processor the test runs on.
    PlatCpuInject(nullptr);
    auto tStart = std::chrono::steady_clock::now();
    CProcessorInfo sInfo;
    double dMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart).count();
    printf("processor: vendor %d \"%s\", type %d family %d model %d stepping %d (extended %d, %d)\n", sInfo.m_iVendor,
           sInfo.m_szVendor, sInfo.m_iType, sInfo.m_iFamily, sInfo.m_iModel, sInfo.m_iStepping, sInfo.m_iExtFamily,
           sInfo.m_iExtModel);
    printf("  flags: fpu %d tsc %d mmx %d sse %d (usable %d) sse2 %d apic %d cmov %d serial %d; 3dnow %d mp %d\n",
           sInfo.m_bFpu, sInfo.m_bTsc, sInfo.m_bMmx, sInfo.m_bSse, sInfo.m_bSseUsable, sInfo.m_bSse2, sInfo.m_bApic,
           sInfo.m_bCmov, sInfo.m_bSerial, sInfo.m_b3DNow, sInfo.m_bMultiProcessor);
    printf("  caches: L1 %d KB, L2 %d KB, L3 %d KB; name \"%s\"; clock %d MHz (%.1f ms)\n", sInfo.m_iL1Cache,
           sInfo.m_iL2Cache, sInfo.m_iL3Cache, sInfo.m_szName, sInfo.GetClockMHz(), dMs);
#if defined(__x86_64__) || defined(__i386__)
    // The values can be checked on x86 alone; elsewhere the test just prints the record. The
    // limits are wide because the machine is not known.
    EXPECT_GE(sInfo.m_iVendor, 0);
    EXPECT_LE(sInfo.m_iVendor, 9);
    EXPECT_EQ(sInfo.m_bTsc, 1);
    EXPECT_EQ(sInfo.m_bSseUsable, 1);
    EXPECT_GE(sInfo.GetClockMHz(), 200);
    EXPECT_LE(sInfo.GetClockMHz(), 10000);
    // Building the record includes the 50 ms wait of the clock measurement, so it cannot take
    // less.
    EXPECT_GE(dMs, 50.0);
#endif
}

// ---------------------------------------------------------------------------------------
// Get Recommended

class RecommendTest : public ConfigFixture {
protected:
    // The script goes first, while m_sClock, which it points to, still exists.
    void TearDown() override
    {
        PlatCpuInject(nullptr);
        ConfigFixture::TearDown();
    }
    // A first start (no ini) on a processor whose clock measures iMHz (-1: no counter).
    void FirstStart(S_ConfigModel* psModel, int iMHz)
    {
        CpuScript sCpu;
        sCpu.Vendor("GenuineIntel").Signature(6, 7, iMHz < 0 ? 0 : kTscBit);
        // The readings live in the fixture and not in a local, because the script keeps their
        // address and a later ConfigGetRecommended measures again after this method has returned.
        m_sClock = ClockOf(iMHz < 0 ? 0 : iMHz);
        m_sClock.Attach(&sCpu);
        sCpu.Inject();
        ConfigInitDialog(psModel);
    }
    static std::string Selected(const S_ConfigModel& sModel)
    {
        return sModel.sResolution.iSel >= 0 ? sModel.sResolution.asText[sModel.sResolution.iSel] : "(none)";
    }
    ClockScript m_sClock;
};

TEST_F(RecommendTest, TheClockChoosesTheResolution)
{
    ConfigUseAdapter({{640, 480, 60, D3DFMT_R5G6B5},
                      {800, 600, 60, D3DFMT_X8R8G8B8},
                      {800, 600, 75, D3DFMT_X8R8G8B8},
                      {1024, 768, 60, D3DFMT_R5G6B5}});
    struct Case {
        int iMHz;
        const char* pszSelected;
    };
    // Below 1000 MHz the choice is 640 x 480, from 1000 to 2499 it is 800 x 600, and from 2500 on
    // 1024 x 768. A processor without a counter, -1, gets the largest size, while a measured 0
    // counts as slow.
    const Case kCases[] = {{999, "640 X 480 - 16 bits"},  {1000, "800 X 600 - 32 bits"},
                           {2499, "800 X 600 - 32 bits"}, {2500, "1024 X 768 - 16 bits"},
                           {-1, "1024 X 768 - 16 bits"},  {0, "640 X 480 - 16 bits"}};
    for (const Case& sCase : kCases) {
        SCOPED_TRACE(sCase.iMHz);
        S_ConfigModel sModel;
        FirstStart(&sModel, sCase.iMHz);
        EXPECT_EQ(Selected(sModel), sCase.pszSelected);
        EXPECT_EQ(sModel.sRefresh.iSel, 0);
        // The refresh list follows the chosen resolution: 75 is there because the adapter has an
        // 800 x 600 mode at that rate.
        if (sCase.iMHz == 1000)
            EXPECT_EQ(sModel.sRefresh.asText, (std::vector<std::string>{"Default", "60", "75"}));
    }
    // Recommending changes the model and writes no ini.
    EXPECT_FALSE(std::filesystem::exists(Ini()));
}

TEST_F(RecommendTest, TheLastDepthOfTheSizeWinsAndAMissingSizeKeepsThePosition)
{
    // 800 x 600 comes in both depths, 16 bits first, so 1500 MHz has two candidates and the later
    // one must win.
    ConfigUseAdapter({{640, 480, 60, D3DFMT_R5G6B5},
                      {800, 600, 60, D3DFMT_R5G6B5},
                      {800, 600, 60, D3DFMT_X8R8G8B8},
                      {800, 600, 85, D3DFMT_X8R8G8B8}});
    S_ConfigModel sModel;
    FirstStart(&sModel, 1500);
    EXPECT_EQ(Selected(sModel), "800 X 600 - 32 bits");
    EXPECT_EQ(sModel.sRefresh.asText, (std::vector<std::string>{"Default", "60", "85"}));

    // No 1024 x 768: the first start's position 0, then whatever the user had chosen.
    S_ConfigModel sFast;
    FirstStart(&sFast, 3000);
    EXPECT_EQ(sFast.sResolution.iSel, 0);
    // A position other than 0, so that keeping it can be told from falling back to the start of
    // the list.
    sFast.sResolution.iSel = 2;
    // The first start used up its four readings. Without new ones the clock would come out at 0
    // MHz and 640 x 480 would be chosen.
    m_sClock = ClockOf(3000);
    CpuScript sCpu;
    sCpu.Vendor("GenuineIntel").Signature(6, 7, kTscBit);
    m_sClock.Attach(&sCpu);
    sCpu.Inject();
    ConfigGetRecommended(&sFast);
    EXPECT_EQ(sFast.sResolution.iSel, 2);
    // A position far beyond the list is not kept; it goes back to 0.
    sFast.sResolution.iSel = 16001;
    // The script still points to m_sClock, so new readings are enough and nothing has to be
    // attached again.
    m_sClock = ClockOf(3000);
    ConfigGetRecommended(&sFast);
    EXPECT_EQ(sFast.sResolution.iSel, 0);
}

TEST_F(RecommendTest, TheDevicesFiltersChooseTheTextureFilter)
{
    struct Case {
        uint32_t uFilterCaps;
        bool bCapsFail;
        UINT uChecked;
        bool bBilinearEnabled;
    };
    // The two flags act separately: linear mip filtering enables the bilinear button, and
    // anisotropic magnification checks trilinear. The third row therefore has trilinear checked
    // with bilinear disabled. When the capabilities cannot be read the flags count for nothing,
    // and the result is that of a device with neither.
    const Case kCases[] = {
        {D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFANISOTROPIC, false, IDC_FILTER_TRILINEAR, true},
        {D3DPTFILTERCAPS_MIPFLINEAR, false, IDC_FILTER_BILINEAR, true},
        {D3DPTFILTERCAPS_MAGFANISOTROPIC, false, IDC_FILTER_TRILINEAR, false},
        {0, false, IDC_FILTER_POINT, false},
        {D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFANISOTROPIC, true, IDC_FILTER_POINT, false},
    };
    for (const Case& sCase : kCases) {
        SCOPED_TRACE(sCase.uFilterCaps);
        ConfigUseAdapter({{800, 600, 60, D3DFMT_X8R8G8B8}});
        // The configuration is copied after the adapter is set up, changed, and set again, so the
        // mode list stays as it was. It has to be in place before FirstStart, which reads the
        // capabilities.
        S_PlatNullDeviceConfig sConfig = *PlatNullDeviceGetConfig();
        sConfig.asAdapters[0].sCaps.TextureFilterCaps = sCase.uFilterCaps;
        sConfig.asAdapters[0].bCapsFail = sCase.bCapsFail ? 1 : 0;
        PlatNullDeviceSetConfig(&sConfig);
        S_ConfigModel sModel;
        FirstStart(&sModel, 1200);
        EXPECT_TRUE(ConfigIsChecked(&sModel, sCase.uChecked));
        EXPECT_EQ(ConfigIsEnabled(&sModel, IDC_FILTER_BILINEAR), sCase.bBilinearEnabled);
        // The device's filters disable no control other than the bilinear button.
        for (UINT uId : kConfigEnableIds)
            if (uId != IDC_FILTER_BILINEAR)
                EXPECT_TRUE(ConfigIsEnabled(&sModel, uId)) << uId;
        EXPECT_TRUE(ConfigIsChecked(&sModel, IDC_VIDEO_YES));
        EXPECT_TRUE(ConfigIsChecked(&sModel, IDC_SHADOWS_ON));
        EXPECT_TRUE(ConfigIsChecked(&sModel, IDC_LOD_NO));
        EXPECT_STREQ(sModel.szGammaText, "50 %");
    }
}

TEST_F(RecommendTest, GetRecommendedLeavesThePitchAndResetsTheRest)
{
    ConfigUseAdapter({{800, 600, 60, D3DFMT_X8R8G8B8}});
    // Each of these settings differs from what Get Recommended chooses, so a value that was reset
    // can be told from one that was left alone.
    WriteIni("[Display Options]\nBufferWidth=800\nBufferHeight=600\nBufferDepth=32\nPitch=0\nLOD=3\nShadows=0\n"
             "VideoScreens=0\nGamma=40000\n");
    const std::string sBefore = ReadIni();
    S_ConfigModel sModel;
    FirstStart(&sModel, 1200);
    EXPECT_TRUE(ConfigIsChecked(&sModel, IDC_PITCH_OFF));
    // Shows that the ini was loaded: with a file present FirstStart takes its values and not the
    // recommended ones, whose gamma position is 50.
    EXPECT_EQ(sModel.iGammaPos, 86);
    m_sClock = ClockOf(1200);
    ConfigGetRecommended(&sModel);
    EXPECT_TRUE(ConfigIsChecked(&sModel, IDC_PITCH_OFF));
    EXPECT_TRUE(ConfigIsChecked(&sModel, IDC_LOD_NO));
    EXPECT_TRUE(ConfigIsChecked(&sModel, IDC_SHADOWS_ON));
    EXPECT_TRUE(ConfigIsChecked(&sModel, IDC_VIDEO_YES));
    EXPECT_EQ(sModel.iGammaPos, 50);
    EXPECT_STREQ(sModel.szGammaText, "50 %");
    // The reset settings are in the model alone; the file still holds the old ones.
    EXPECT_EQ(ReadIni(), sBefore);
}

}  // namespace
