// The processor's identification instructions for the configuration tool: CPUID, the
// time-stamp counter, one SSE instruction and a run of bit scans, and the performance
// counter with its frequency. Each answers success or failure; a failure stands where the
// tool's design expects a processor exception (no CPUID, an unsupported instruction), so a
// probe that meets one gives up. On x86-64 none of them can fault; other processors have no
// CPUID. Tests replace the processor with scripted answers (PlatCpuInject).
#pragma once

#include <cstddef>
#include <cstdint>

struct S_PlatCpuidRegs {
    uint32_t a, b, c, d;
};

// Executes CPUID for the leaf. 1 and the registers, or 0 (a fault).
int PlatCpuid(uint32_t uLeaf, S_PlatCpuidRegs* psOut);
// Reads the time-stamp counter. 1 and the count, or 0 (a fault).
int PlatReadTimeStampCounter(uint64_t* puOut);
// Runs one SSE instruction (a bitwise or of a register with itself). 1 when it ran.
int PlatRunSseInstruction(void);
// Runs bit-scan-forward on a value with only bit 31 set, uCount times. 1 when they ran.
int PlatRunBitScans(uint32_t uCount);
// The performance counter and its frequency in counts per second (the monotonic clock).
// 1 and the value, or 0 when it cannot be read.
int PlatQueryPerformanceCounter(int64_t* piOut);
int PlatQueryPerformanceFrequency(int64_t* piOut);

// ---------------------------------------------------------------------------------------
// Test injection

constexpr size_t PLAT_CPU_MAX_LEAVES = 32;
constexpr size_t PLAT_CPU_MAX_LOG = 256;

struct S_PlatCpuLeaf {
    uint32_t uLeaf;
    S_PlatCpuidRegs sRegs;
    int32_t bFault;  // executing this leaf faults
};

struct S_PlatCpuInjection {
    int32_t bNoCpuid;                       // every leaf faults
    uint32_t uLeafCount;
    S_PlatCpuLeaf asLeaves[PLAT_CPU_MAX_LEAVES];  // a leaf not listed answers all zeros
    // Leaf 2 answers these in turn, one per execution (the last repeats); none: asLeaves.
    uint32_t uLeaf2Count;
    S_PlatCpuidRegs asLeaf2[4];
    int32_t bTscFault;
    uint64_t (*pfnTsc)(void* pContext);     // NULL: the real counter
    int32_t bSseFault;
    int32_t bBitScanFault;
    int32_t bFrequencyFails;                // the frequency query fails
    int64_t iFrequency;                     // 0: the real frequency
    int64_t (*pfnCounter)(void* pContext);  // NULL: the real counter
    void* pContext;
};

// Scripts the processor (NULL: the real one again). The call log is cleared.
void PlatCpuInject(const S_PlatCpuInjection* psInjection);
// Adds a leaf's answer to an injection; 1, or 0 when the table is full.
int PlatCpuInjectLeaf(S_PlatCpuInjection* psInjection, uint32_t uLeaf, uint32_t a, uint32_t b, uint32_t c,
                      uint32_t d);
// The CPUID leaves executed since the injection, in order (the first PLAT_CPU_MAX_LOG).
uint32_t PlatCpuLogCount(void);
uint32_t PlatCpuLogLeaf(uint32_t uIndex);
// 1 when the leaf was executed since the injection.
int PlatCpuLogHas(uint32_t uLeaf);
