// Processor identification: vendor, signature, features, caches, name and serial number
// through CPUID, and the clock measured on the time-stamp counter. The processor's answers
// are treated as outside data: counts bound loops and every text is copied bounded.
#include "config/config.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/cpu/cpu.h"

namespace {

// Extended CPUID leaves are numbered from here: + 1 features, + 2 to + 4 the name, + 5 and + 6 the
// caches.
constexpr uint32_t kExtendedBase = 0x80000000u;
constexpr int kClockWaitMs = 50;
// Tied to the cycle totals in EstimateSpeedWithoutTsc, which are for this many scans. Changing one
// without the other skews the estimate.
constexpr uint32_t kBitScans = 10000000;

bool Bit(uint32_t uValue, int iBit)
{
    return ((uValue >> iBit) & 1u) != 0;
}

// ReadVendorAndSignature compares 13 bytes, so pszText needs exactly 12 characters and its
// terminator. That is why "UMC UMC UMC " keeps its trailing space; a shorter string would be read
// past its end.
struct VendorString {
    const char* pszText;  // 12 characters
    int32_t iCode;
};

// In the order they are compared.
const VendorString kVendors[] = {
    {"GenuineIntel", CPU_VENDOR_INTEL},   {"UMC UMC UMC ", CPU_VENDOR_UMC},     {"AuthenticAMD", CPU_VENDOR_AMD},
    {"AMD ISBETTER", CPU_VENDOR_AMD},     {"CyrixInstead", CPU_VENDOR_CYRIX},   {"NexGenDriven", CPU_VENDOR_NEXGEN},
    {"CentaurHauls", CPU_VENDOR_CENTAUR}, {"RiseRiseRise", CPU_VENDOR_RISE},    {"GenuineTMx86", CPU_VENDOR_TRANSMETA},
    {"TransmetaCPU", CPU_VENDOR_TRANSMETA}, {"Geode By NSC", CPU_VENDOR_NSC},
};

// ---------------------------------------------------------------------------------------
// Cache descriptors

enum E_CacheSlot { kCode, kData, kTrace, kSecond, kThird, kSlotCount };

// iSize is in KB. The index in iSlot selects an element of the aiSizes array in
// ReadCacheDescriptors, so a new slot needs a new -1 in that array's initialiser.
struct Descriptor {
    uint8_t uValue;
    int8_t iSlot;  // E_CacheSlot, or -1: accepted, nothing stored
    int16_t iSize;
};

// A byte missing from this table makes Decode fail and ReadCacheDescriptors give up, so even bytes
// that carry no size need a row. That includes 0x00, which fills unused positions. Row 0x40 stores
// 0, which differs from the -1 of a cache never mentioned.
const Descriptor kDescriptors[] = {
    {0x00, -1, 0},        {0x01, -1, 0},        {0x02, -1, 0},        {0x03, -1, 0},        {0x04, -1, 0},
    {0x50, -1, 0},        {0x51, -1, 0},        {0x52, -1, 0},        {0x5B, -1, 0},        {0x5C, -1, 0},
    {0x5D, -1, 0},        {0x90, -1, 0},        {0x96, -1, 0},        {0x9B, -1, 0},        {0x06, kCode, 8},
    {0x08, kCode, 16},    {0x15, kCode, 16},    {0x77, kCode, 16},    {0x0A, kData, 8},     {0x66, kData, 8},
    {0x0C, kData, 16},    {0x10, kData, 16},    {0x67, kData, 16},    {0x68, kData, 32},    {0x70, kTrace, 12},
    {0x71, kTrace, 16},   {0x72, kTrace, 32},   {0x1A, kSecond, 96},  {0x39, kSecond, 128}, {0x41, kSecond, 128},
    {0x79, kSecond, 128}, {0x81, kSecond, 128}, {0x3C, kSecond, 256}, {0x42, kSecond, 256}, {0x7A, kSecond, 256},
    {0x7E, kSecond, 256}, {0x82, kSecond, 256}, {0x43, kSecond, 512}, {0x7B, kSecond, 512}, {0x83, kSecond, 512},
    {0x44, kSecond, 1024}, {0x7C, kSecond, 1024}, {0x84, kSecond, 1024}, {0x45, kSecond, 2048},
    {0x85, kSecond, 2048}, {0x40, kSecond, 0},  {0x22, kThird, 512},  {0x23, kThird, 1024}, {0x25, kThird, 2048},
    {0x88, kThird, 2048}, {0x29, kThird, 4096}, {0x89, kThird, 4096}, {0x8A, kThird, 8192}, {0x8D, kThird, 3072},
};

// One descriptor byte: raises its size; false for a value not in the table.
bool Decode(uint8_t uValue, int32_t* piSizes)
{
    for (const Descriptor& sDesc : kDescriptors) {
        if (sDesc.uValue != uValue)
            continue;
        // The largest size wins whatever the order of the bytes: 0x41 (128) and 0x43 (512) leave
        // 512 either way. Slots start at -1, so a size of 0 is stored too.
        if (sDesc.iSlot >= 0 && piSizes[sDesc.iSlot] < sDesc.iSize)
            piSizes[sDesc.iSlot] = sDesc.iSize;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Model names (Windows-1252 bytes: 0x99 trade mark, 0xAE registered, 0xB5 micro)

struct ModelName {
    // Holds the number compared with m_iVendor, so the rows have to agree with the CPU_VENDOR_
    // codes.
    int32_t iVendor;
    // Compared with the base family from the signature; the extended family is not added in.
    int32_t iFamily;  // -1: any family
    int32_t iModel;   // -1: any model
    const char* pszName;
};

// The first row that matches names the processor; each vendor's rows end with its catch-alls.
const ModelName kModelNames[] = {
    {0, 4, 3, "80486DX2"},
    {0, 4, 7, "80486DX2 WriteBack"},
    {0, 4, 8, "80486DX4"},
    {0, 4, 9, "80486DX4 WriteBack"},
    {0, 4, 14, "5x86"},
    {0, 4, 15, "5x86WB"},
    {0, 4, -1, "Unknown 80486 family"},
    {0, 5, 0, "SSA5 (PR75, PR90, PR100)"},
    {0, 5, 1, "5k86 (PR120, PR133)"},
    {0, 5, 2, "5k86 (PR166)"},
    {0, 5, 3, "5k86 (PR200)"},
    {0, 5, 6, "K6 (0.30 \xB5m)"},
    {0, 5, 7, "K6 (0.25 \xB5m)"},
    {0, 5, 8, "K6-2"},
    {0, 5, 9, "K6-III"},
    {0, 5, 13, "K6-2+ or K6-III+ (0.18 \xB5m)"},
    {0, 5, -1, "Unknown 80586 family"},
    {0, 6, 1, "Athlon\x99 (0.25 \xB5m)"},
    {0, 6, 2, "Athlon\x99 (0.18 \xB5m)"},
    {0, 6, 3, "Duron\x99 (SF core)"},
    {0, 6, 4, "Athlon\x99 (Thunderbird core)"},
    {0, 6, 6, "Athlon\x99 (Palomino core)"},
    {0, 6, 7, "Duron\x99 (Morgan core)"},
    {0, 6, -1, "Unknown K7 family"},
    {0, -1, -1, "Unknown AMD family"},
    {1, 3, -1, "Newer i80386 family"},
    {1, 4, 0, "i80486DX-25/33"},
    {1, 4, 1, "i80486DX-50"},
    {1, 4, 2, "i80486SX"},
    {1, 4, 3, "i80486DX2"},
    {1, 4, 4, "i80486SL"},
    {1, 4, 5, "i80486SX2"},
    {1, 4, 7, "i80486DX2 WriteBack"},
    {1, 4, 8, "i80486DX4"},
    {1, 4, 9, "i80486DX4 WriteBack"},
    {1, 4, -1, "Unknown 80486 family"},
    {1, 5, 0, "P5 A-Step"},
    {1, 5, 1, "P5"},
    {1, 5, 2, "P54C"},
    {1, 5, 7, "P54C"},
    {1, 5, 3, "P24T OverDrive"},
    {1, 5, 4, "P55C"},
    {1, 5, 8, "P55C (0.25\xB5m)"},
    {1, 5, -1, "Unknown Pentium\xAE family"},
    {1, 6, 0, "P6 A-Step"},
    {1, 6, 1, "P6"},
    {1, 6, 3, "Pentium\xAE II (0.28 \xB5m)"},
    {1, 6, 5, "Pentium\xAE II (0.25 \xB5m)"},
    {1, 6, 6, "Pentium\xAE II With On-Die L2 Cache"},
    {1, 6, 7, "Pentium\xAE III (0.25 \xB5m)"},
    {1, 6, 8, "Pentium\xAE III (0.18 \xB5m) With 256 KB On-Die L2 Cache "},
    {1, 6, 10, "Pentium\xAE III (0.18 \xB5m) With 1 Or 2 MB On-Die L2 Cache "},
    {1, 6, 11, "Pentium\xAE III (0.13 \xB5m) With 256 Or 512 KB On-Die L2 Cache "},
    {1, 6, -1, "Unknown P6 family"},
    {1, 7, -1, "Intel Merced (IA-64)"},
    {1, -1, -1, "Unknown Intel family"},
    {2, -1, -1, "Cx486SLC \\ DLC \\ Cx486S A-Step"},
    {3, 4, 1, "U5D"},
    {3, 4, 2, "U5S"},
    {3, -1, -1, "Unknown UMC family"},
    {4, 4, 4, "MediaGX GX, GXm"},
    {4, 4, 9, "5x86"},
    {4, 4, -1, "Unknown Cx5x86 family"},
    {4, 5, 2, "Cx6x86"},
    {4, 5, 4, "MediaGX GXm"},
    {4, 5, -1, "Unknown Cx6x86 family"},
    {4, 6, 0, "6x86MX"},
    {4, 6, 5, "Cyrix M2 Core"},
    {4, 6, 6, "WinChip C5A Core"},
    {4, 6, 7, "WinChip C5B\\C5C Core"},
    {4, 6, 8, "WinChip C5C-T Core"},
    {4, 6, -1, "Unknown 6x86MX\\Cyrix III family"},
    {4, -1, -1, "Unknown Cyrix family"},
    {5, 5, 0, "Nx586 or Nx586FPU"},
    {5, -1, -1, "Unknown NexGen family"},
    {6, 5, 4, "C6"},
    {6, 5, 8, "C2"},
    {6, 5, 9, "C3"},
    {6, 6, 6, "VIA Cyrix III - Samuel"},
    {6, -1, -1, "Unknown IDT\\Centaur family"},
    {7, 5, 0, "mP6 (0.25 \xB5m)"},
    {7, 5, 2, "mP6 (0.18 \xB5m)"},
    {7, -1, -1, "Unknown Rise family"},
    {8, 5, 4, "Crusoe TM3x00 and TM5x00"},
    {8, 5, -1, "Unknown Crusoe family"},
    {8, -1, -1, "Unknown Transmeta family"},
};

// The name field holds 48 characters; the three longest names are cut there.
bool SetName(CProcessorInfo* psInfo, const char* pszName)
{
    // snprintf cuts a long name and still terminates it.
    snprintf(psInfo->m_szName, sizeof(psInfo->m_szName), "%s", pszName);
    // False marks a catch-all name, yet the name is stored all the same: "Unknown P6 family" is
    // written and gives false.
    return strncmp(pszName, "Unknown", 7) != 0;
}

// ---------------------------------------------------------------------------------------
// The clock

int64_t Counter(void)
{
    int64_t iNow = 0;
    PlatQueryPerformanceCounter(&iNow);
    return iNow;
}

// WaitCall and OverheadCall have the same signature and shape, so both go through TimeCallInCycles
// alike and the cost of the calls themselves largely cancels in the subtraction.
void WaitCall(int iMilliseconds)
{
    WaitMilliseconds(iMilliseconds);
}

void OverheadCall(int iMilliseconds)
{
    TimerOverheadCall(iMilliseconds);
}

}  // namespace

// Returns the time-stamp cycles spent in pfnCall, or -1 if the counter cannot be read before or
// after. The subtraction is unsigned, so it stays right even if the counter wraps between the
// readings.
int64_t TimeCallInCycles(void (*pfnCall)(int), int iArgument)
{
    uint64_t uStart = 0, uEnd = 0;
    if (!PlatReadTimeStampCounter(&uStart))
        return -1;
    pfnCall(iArgument);
    if (!PlatReadTimeStampCounter(&uEnd))
        return -1;
    return (int64_t)(uEnd - uStart);
}

void WaitMilliseconds(int iMilliseconds)
{
    int64_t iFrequency = 0;
    if (!PlatQueryPerformanceFrequency(&iFrequency))
        return;
    // Dividing first gives whole ticks per millisecond and drops the remainder. At 3579545 Hz, 50
    // ms becomes 3579 * 50 = 178950 ticks.
    const int64_t iTicks = (iFrequency / 1000) * iMilliseconds;
    const int64_t iStart = Counter();
    // Spins instead of sleeping, so the thread stays busy for the whole interval. Comparing a
    // difference with iTicks makes the counter's starting value irrelevant.
    while (Counter() - iStart < iTicks) {
    }
}

void TimerOverheadCall(int iMilliseconds)
{
    int64_t iFrequency = 0;
    if (!PlatQueryPerformanceFrequency(&iFrequency))
        return;
    const int64_t iTicks = (iFrequency / 1000) * iMilliseconds;
    const int64_t iStart = Counter();
    int64_t iNow = Counter();
    while (iNow - iStart == iTicks)
        iNow = Counter();
}

// Building this object takes about 50 ms, since the measurement runs in the constructor.
CClockSpeed::CClockSpeed()
{
    const int64_t iWait = TimeCallInCycles(WaitCall, kClockWaitMs);
    const int64_t iOverhead = TimeCallInCycles(OverheadCall, kClockWaitMs);
    // Cycles per millisecond divided by 1000 are MHz. A net 50000000 cycles over 50 ms is 1000000
    // per millisecond, so 1000 MHz. If both readings fail, -1 - -1 gives 0. Fractions are dropped.
    m_iMHz = (int32_t)(((iWait - iOverhead) / kClockWaitMs) / 1000);
}

// ---------------------------------------------------------------------------------------
// The probes

bool ProbeCpuid(CProcessorInfo*)
{
    S_PlatCpuidRegs sRegs;
    // Leaf 0 is asked just to see whether CPUID answers; the registers are discarded.
    return PlatCpuid(0, &sRegs) != 0;
}

bool ReadVendorAndSignature(CProcessorInfo* psInfo)
{
    S_PlatCpuidRegs sRegs;
    if (!PlatCpuid(0, &sRegs))
        return false;
    // Leaf 0 spreads the vendor text over b, d, c in that order: "Genu", "ineI", "ntel". Reading
    // them as b, c, d would match no row of kVendors.
    memcpy(psInfo->m_szVendor + 0, &sRegs.b, 4);
    memcpy(psInfo->m_szVendor + 4, &sRegs.d, 4);
    memcpy(psInfo->m_szVendor + 8, &sRegs.c, 4);
    psInfo->m_szVendor[12] = '\0';
    // Set before the search, so a text that matches no row leaves the vendor unknown.
    psInfo->m_iVendor = CPU_VENDOR_UNKNOWN;
    for (const VendorString& sVendor : kVendors) {
        // The twelve characters and the terminator.
        if (memcmp(psInfo->m_szVendor, sVendor.pszText, 13) == 0) {
            psInfo->m_iVendor = sVendor.iCode;
            break;
        }
    }
    // If leaf 1 fails, the vendor found above stays in the record while the signature fields are
    // not written.
    if (!PlatCpuid(1, &sRegs))
        return false;
    // The signature is packed in fields of four bits, with eight for the extended family. For
    // 0x00000F27 this gives stepping 7, model 2, family 15, type 0, and both extended fields 0.
    psInfo->m_iStepping = (int32_t)(sRegs.a & 0xF);
    psInfo->m_iModel = (int32_t)((sRegs.a >> 4) & 0xF);
    psInfo->m_iFamily = (int32_t)((sRegs.a >> 8) & 0xF);
    psInfo->m_iType = (int32_t)((sRegs.a >> 12) & 0xF);
    psInfo->m_iExtModel = (int32_t)((sRegs.a >> 16) & 0xF);
    psInfo->m_iExtFamily = (int32_t)((sRegs.a >> 20) & 0xFF);
    return true;
}

bool ReadFeatureFlags(CProcessorInfo* psInfo)
{
    S_PlatCpuidRegs sRegs;
    if (!PlatCpuid(1, &sRegs))
        return false;
    const uint32_t d = sRegs.d;
    psInfo->m_bFpu = Bit(d, 0);
    psInfo->m_bTsc = Bit(d, 4);
    psInfo->m_bApic = Bit(d, 9);
    psInfo->m_bMtrr = Bit(d, 12);
    psInfo->m_bCmov = Bit(d, 15);
    psInfo->m_bSerial = Bit(d, 18);
    psInfo->m_bAcpi = Bit(d, 22);
    psInfo->m_bMmx = Bit(d, 23);
    psInfo->m_bSse = Bit(d, 25);
    psInfo->m_bSse2 = Bit(d, 26);
    psInfo->m_bThermal = Bit(d, 29);
    psInfo->m_bIa64 = Bit(d, 30);
    // The bit says what the processor has; the trial instruction says whether it can really be
    // executed here. The && keeps the trial from running on a processor that does not report SSE.
    psInfo->m_bSseUsable = psInfo->m_bSse && PlatRunSseInstruction() ? 1 : 0;
    // Needs m_iVendor, so ReadVendorAndSignature has to run first. Other vendors leave these three
    // fields untouched.
    if (psInfo->m_iVendor == CPU_VENDOR_INTEL) {
        psInfo->m_bHyperThreading = Bit(d, 28);
        // Bits 16 to 23 of b hold the logical processor count and bits 24 to 31 the APIC id. With
        // b = 0x01020800 that is 2 logical processors and id 1. Without the feature bit the count
        // is taken as 1.
        psInfo->m_iLogicalProcessors = psInfo->m_bHyperThreading ? (int32_t)((sRegs.b >> 16) & 0xFF) : 1;
        if (psInfo->m_bHyperThreading && psInfo->m_bApic)
            psInfo->m_iApicId = (int32_t)((sRegs.b >> 24) & 0xFF);
    }
    return true;
}

bool MeasureClockSpeed(CProcessorInfo* psInfo)
{
    // Relies on m_bTsc from ReadFeatureFlags. A false result sends the constructor on to
    // EstimateSpeedWithoutTsc.
    if (!psInfo->m_bTsc)
        return false;
    CClockSpeed* pClock = new (std::nothrow) CClockSpeed;
    if (!pClock)
        return false;
    // The record owns the clock object from here on, and its destructor deletes it.
    psInfo->m_pClock = pClock;
    return true;
}

// Times a fixed run of bit scans and divides the cycles that run is taken to cost by the seconds
// it took. It writes m_iSpeedEstimate and no clock object, so GetClockMHz still answers -1
// afterwards.
bool EstimateSpeedWithoutTsc(CProcessorInfo* psInfo)
{
    const int64_t iBefore = Counter();
    if (!PlatRunBitScans(kBitScans))
        return false;
    const int64_t iAfter = Counter();
    int64_t iFrequency = 0;
    // A zero or negative frequency is refused because it is the divisor below.
    if (!PlatQueryPerformanceFrequency(&iFrequency) || iFrequency <= 0)
        return false;
    const double dSeconds = (double)(iAfter - iBefore) / (double)iFrequency;
    // No time passed: no estimate, rather than a division by zero.
    if (!(dSeconds > 0.0))
        return false;
    double dCycles;
    // Totals for the whole run, by family. Divided by the 10000000 scans they come to 115 cycles a
    // scan for family 3, 47 for family 4 and 43 for family 5.
    switch (psInfo->m_iFamily) {
    case 3:
        dCycles = 1150000000.0;
        break;
    case 4:
        dCycles = 470000000.0;
        break;
    case 5:
        dCycles = 430000000.0;
        break;
    default:
        // No cost is known for other families, so the estimate is set to 0 and the probe fails.
        psInfo->m_iSpeedEstimate = 0;
        return false;
    }
    psInfo->m_iSpeedEstimate = (int32_t)(dCycles / dSeconds / 1048576.0);
    return true;
}

// Tells whether uLeaf may be read. The vendor's family and model limits come first, then the
// highest leaf the processor itself reports. It needs the vendor and signature already in the
// record.
bool HasExtendedLeaf(CProcessorInfo* psInfo, uint32_t uLeaf)
{
    const int32_t iFamily = psInfo->m_iFamily, iModel = psInfo->m_iModel;
    switch (psInfo->m_iVendor) {
    case CPU_VENDOR_AMD:
        if (iFamily < 5 || (iFamily == 5 && iModel < 6))
            return false;
        break;
    case CPU_VENDOR_INTEL:
        // Intel processors below family 15 are refused here, so a family 6 one gets its cache
        // sizes from ReadCacheDescriptors and its name from LookupModelName.
        if (iFamily < 15)
            return false;
        break;
    case CPU_VENDOR_CYRIX:
        if (iFamily < 5 || (iFamily == 5 && iModel < 4) || (iFamily == 6 && iModel < 5))
            return false;
        break;
    case CPU_VENDOR_CENTAUR:
        if (iFamily < 5 || (iFamily == 5 && iModel < 8))
            return false;
        break;
    case CPU_VENDOR_TRANSMETA:
        if (iFamily < 5)
            return false;
        break;
    // Vendors without a rule, the unknown one included, are judged by the CPUID answer alone.
    default:
        break;
    }
    S_PlatCpuidRegs sRegs;
    if (!PlatCpuid(kExtendedBase, &sRegs))
        return false;
    // The top bit is masked off both sides, so the plain leaf numbers are compared. If the
    // processor reports 0x80000004, leaf 0x80000005 becomes 5 <= 4 and is refused.
    return (uLeaf & 0x7FFFFFFFu) <= (sRegs.a & 0x7FFFFFFFu);
}

bool ReadExtendedCacheSizes(CProcessorInfo* psInfo)
{
    S_PlatCpuidRegs sRegs;
    // -1 stands for a size that was not read, and it stays for whichever leaf is absent.
    int32_t iFirst = -1, iSecond = -1;
    if (HasExtendedLeaf(psInfo, kExtendedBase + 5)) {
        if (!PlatCpuid(kExtendedBase + 5, &sRegs))
            return false;
        // The top bytes of d and c are the two first-level sizes in KB, added together: 0x40 in
        // both gives 64 + 64 = 128.
        iFirst = (int32_t)((sRegs.d >> 24) + (sRegs.c >> 24));
    }
    if (HasExtendedLeaf(psInfo, kExtendedBase + 6)) {
        if (!PlatCpuid(kExtendedBase + 6, &sRegs))
            return false;
        // The upper half of c is the second-level size in KB: 0x01000000 gives 256.
        iSecond = (int32_t)(sRegs.c >> 16);
    }
    psInfo->m_iL1Cache = iFirst;
    psInfo->m_iL2Cache = iSecond;
    psInfo->m_iL3Cache = -1;
    // One size is enough for success. With neither, all three fields hold -1 and the constructor
    // turns to ReadCacheDescriptors.
    return !(iFirst == -1 && iSecond == -1);
}

bool ReadCacheDescriptors(CProcessorInfo* psInfo)
{
    // Sizes gather in this local array and reach the record after the last byte is decoded. A
    // failure on the way therefore leaves the cache fields as ReadExtendedCacheSizes set them.
    int32_t aiSizes[kSlotCount] = {-1, -1, -1, -1, -1};
    S_PlatCpuidRegs sRegs;
    if (!PlatCpuid(2, &sRegs))
        return false;
    // The count byte bounds the executions (at most 255).
    const uint32_t uExecutions = sRegs.a & 0xFF;
    // The test sits at the end of the body, so the first answer is decoded even when the count is
    // 0. With a count of 1, CPUID is not asked again.
    for (uint32_t uDone = 1;; ++uDone) {
        uint8_t auBytes[15];
        // The low byte of a is the count and not a descriptor, so just its upper three bytes are
        // taken. With four bytes from each of b, c and d that makes 15.
        for (int i = 0; i < 3; ++i)
            auBytes[i] = (uint8_t)(sRegs.a >> (8 * (i + 1)));
        const uint32_t auRest[3] = {sRegs.b, sRegs.c, sRegs.d};
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < 4; ++i)
                auBytes[3 + r * 4 + i] = (uint8_t)(auRest[r] >> (8 * i));
        for (uint8_t uValue : auBytes)
            if (!Decode(uValue, aiSizes))
                return false;
        if (uDone >= uExecutions)
            break;
        if (!PlatCpuid(2, &sRegs))
            return false;
    }
    const int32_t iCode = aiSizes[kCode], iData = aiSizes[kData];
    // Code and data caches are added: 0x06 (8) and 0x0A (8) give 16. If one is known it stands
    // alone, and the trace cache counts when neither is, so 0x70 with 0x66 gives 8, not 12.
    if (iCode != -1 && iData != -1)
        psInfo->m_iL1Cache = iCode + iData;
    else if (iCode != -1 || iData != -1)
        psInfo->m_iL1Cache = iCode != -1 ? iCode : iData;
    else
        psInfo->m_iL1Cache = aiSizes[kTrace];
    psInfo->m_iL2Cache = aiSizes[kSecond];
    psInfo->m_iL3Cache = aiSizes[kThird];
    return true;
}

bool ReadBrandString(CProcessorInfo* psInfo)
{
    // All three name leaves have to be present; otherwise the constructor falls back to
    // LookupModelName.
    for (uint32_t uLeaf = kExtendedBase + 2; uLeaf <= kExtendedBase + 4; ++uLeaf)
        if (!HasExtendedLeaf(psInfo, uLeaf))
            return false;
    // The text is gathered here first, so a leaf that fails midway does not leave half a name in
    // the record.
    char acName[48];
    for (uint32_t i = 0; i < 3; ++i) {
        S_PlatCpuidRegs sRegs;
        if (!PlatCpuid(kExtendedBase + 2 + i, &sRegs))
            return false;
        const uint32_t auRegs[4] = {sRegs.a, sRegs.b, sRegs.c, sRegs.d};
        // Each leaf supplies 16 characters in the order a, b, c, d, and three leaves make the 48.
        memcpy(acName + i * 16, auRegs, 16);
    }
    memcpy(psInfo->m_szName, acName, 48);
    // The processor may fill all 48 characters without a terminator, so one is added. m_szName
    // therefore needs at least 49 bytes.
    psInfo->m_szName[48] = '\0';
    if (psInfo->m_iVendor == CPU_VENDOR_INTEL) {
        int k = 0;
        // Skips leading blanks. The terminator at index 48 counts as blank too, so an entirely
        // blank name takes k to 49, where the test below leaves it unmoved.
        while (k <= 48 && (psInfo->m_szName[k] == ' ' || psInfo->m_szName[k] == '\0'))
            ++k;
        if (k > 0 && k <= 48)
            memmove(psInfo->m_szName, psInfo->m_szName + k, (size_t)(49 - k));
    }
    return true;
}

bool LookupModelName(CProcessorInfo* psInfo)
{
    const int32_t iVendor = psInfo->m_iVendor, iFamily = psInfo->m_iFamily, iModel = psInfo->m_iModel;
    if (iVendor == CPU_VENDOR_AMD && iFamily == 6 && iModel == 8)
        return SetName(psInfo, psInfo->m_bMultiProcessor ? "Athlon\x99 MP (Thoroughbred core)"
                                                         : "Athlon\x99 XP (Thoroughbred core)");
    if (iVendor == CPU_VENDOR_INTEL && iFamily == 15) {
        // For family 15 the name depends on the extended family, for which kModelNames has no
        // column, so this case is settled before the table search.
        switch (psInfo->m_iExtFamily) {
        case 0:
            return SetName(psInfo, iModel == 0 || iModel == 1 ? "Pentium\xAE IV (0.18 \xB5m)"
                                   : iModel == 2             ? "Pentium\xAE IV (0.13 \xB5m)"
                                                             : "Unknown Pentium 4 family");
        case 1:
            return SetName(psInfo, "Intel McKinley (IA-64)");
        default:
            return true;  // no name is written
        }
    }
    // The search stops at the first match, so specific rows must stand before the wildcard rows.
    // Intel family 6 model 8 finds its own row, while model 12 runs on to "Unknown P6 family".
    for (const ModelName& sRow : kModelNames) {
        if (sRow.iVendor == iVendor && (sRow.iFamily == -1 || sRow.iFamily == iFamily) &&
            (sRow.iModel == -1 || sRow.iModel == iModel))
            return SetName(psInfo, sRow.pszName);
    }
    // Reached for a vendor without a row that fits, such as the unknown one.
    return SetName(psInfo, "Unknown family");
}

bool ReadExtendedFeatures(CProcessorInfo* psInfo)
{
    // Intel is turned away whatever leaves it reports, so the fields below are left unwritten for
    // it.
    if (psInfo->m_iVendor == CPU_VENDOR_INTEL || !HasExtendedLeaf(psInfo, kExtendedBase + 1))
        return false;
    S_PlatCpuidRegs sRegs;
    if (!PlatCpuid(kExtendedBase + 1, &sRegs))
        return false;
    const uint32_t d = sRegs.d;
    psInfo->m_b3DNow = Bit(d, 31);
    psInfo->m_b3DNowExt = Bit(d, 30);
    psInfo->m_bMmxExt = Bit(d, 22);
    psInfo->m_bMultiProcessor = Bit(d, 19);
    // Which bit means extended MMX depends on the vendor: 22 for AMD, 24 for Cyrix. For others
    // m_bExtendedMmx is not written.
    if (psInfo->m_iVendor == CPU_VENDOR_AMD)
        psInfo->m_bExtendedMmx = Bit(d, 22);
    else if (psInfo->m_iVendor == CPU_VENDOR_CYRIX)
        psInfo->m_bExtendedMmx = Bit(d, 24);
    return true;
}

bool ReadSerialNumber(CProcessorInfo* psInfo)
{
    // The feature bit is checked before leaf 3 is read. Without it m_szSerial is left alone.
    if (!psInfo->m_bSerial)
        return false;
    S_PlatCpuidRegs sRegs;
    if (!PlatCpuid(3, &sRegs))
        return false;
    uint8_t auBytes[12];
    const uint32_t auRegs[3] = {sRegs.b, sRegs.c, sRegs.d};
    // Takes the highest byte of a register first, so the text reads like the number itself:
    // 0x12345678 prints as 1234-5678.
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 4; ++i)
            auBytes[r * 4 + i] = (uint8_t)(auRegs[r] >> (24 - 8 * i));
    // Twelve bytes give 24 hex digits in six groups with five dashes, 29 characters and a
    // terminator. A smaller field would cut the text, not overflow.
    snprintf(psInfo->m_szSerial, sizeof(psInfo->m_szSerial),
             "%.2x%.2x-%.2x%.2x-%.2x%.2x-%.2x%.2x-%.2x%.2x-%.2x%.2x", auBytes[0], auBytes[1], auBytes[2], auBytes[3],
             auBytes[4], auBytes[5], auBytes[6], auBytes[7], auBytes[8], auBytes[9], auBytes[10], auBytes[11]);
    return true;
}

// ---------------------------------------------------------------------------------------
// The record

CProcessorInfo::CProcessorInfo()
{
    // Without CPUID there is nothing to ask, so all the probes below are skipped, the speed
    // estimate included.
    if (!ProbeCpuid(this))
        return;
    // Has to be first: the feature, cache and name probes choose their path by the vendor, family
    // and model it stores.
    ReadVendorAndSignature(this);
    ReadFeatureFlags(this);
    // Needs the m_bTsc flag from the line above. The estimate is the second choice, for a
    // processor without the counter or when the clock object cannot be allocated.
    if (!MeasureClockSpeed(this))
        EstimateSpeedWithoutTsc(this);
    // The extended leaves give sizes directly, so they are tried first. The descriptors are read
    // when those gave neither size.
    if (!ReadExtendedCacheSizes(this))
        ReadCacheDescriptors(this);
    if (!ReadBrandString(this))
        LookupModelName(this);
    ReadExtendedFeatures(this);
    // Results are ignored here as for the other closing probes: a feature the processor lacks
    // simply leaves its fields unfilled.
    ReadSerialNumber(this);
}

CProcessorInfo::~CProcessorInfo()
{
    // Deleting a null pointer does nothing, so a record that never got a clock needs no test.
    delete m_pClock;
}

int CProcessorInfo::GetClockMHz() const
{
    // -1 means the clock was never measured, which a caller can tell apart from a measured 0.
    return m_pClock ? m_pClock->m_iMHz : -1;
}
