// CPUID and the time-stamp counter through the compiler's intrinsics; the performance
// counter is the monotonic clock.
#include "platform/cpu/cpu.h"

#include <cstring>

#include "platform/clock/clock.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
// Answers probes of CPUID, the time-stamp counter, SSE, bit scans and the performance counter,
// either from the real processor and clock or from a script held in file-wide state. PlatCpuInject
// installs or removes the script and restarts the log. The probes look at the script first; CPUID
// is then answered by it in full, while the others fall through to the real source where it has
// nothing to say. PlatCpuid also records the leaves asked for, which the log functions read back.
#define TV_CPU_X86 1
#else
#define TV_CPU_X86 0
#endif

namespace {

bool g_bInjected = false;
S_PlatCpuInjection g_sInjection;
// How many leaf 2 calls the script's sequence has answered since the last injection.
uint32_t g_uLeaf2Calls = 0;
uint32_t g_uLogCount = 0;
uint32_t g_auLog[PLAT_CPU_MAX_LOG];

void LogLeaf(uint32_t uLeaf)
{
    if (g_uLogCount < PLAT_CPU_MAX_LOG)
        g_auLog[g_uLogCount] = uLeaf;
    // Counts on past the log's capacity; PlatCpuLogCount caps what readers see.
    ++g_uLogCount;
}

int InjectedCpuid(uint32_t uLeaf, S_PlatCpuidRegs* psOut)
{
    const S_PlatCpuInjection& s = g_sInjection;
    if (s.bNoCpuid)
        return 0;
    *psOut = {0, 0, 0, 0};
    if (uLeaf == 2 && s.uLeaf2Count > 0) {
        // With two scripted answers, successive calls get entries 0, 1, 1 and so on.
        uint32_t uAt = g_uLeaf2Calls < s.uLeaf2Count ? g_uLeaf2Calls : s.uLeaf2Count - 1;
        ++g_uLeaf2Calls;
        *psOut = s.asLeaf2[uAt];
        return 1;
    }
    // The first match wins, so a leaf added twice answers with its earlier entry.
    for (uint32_t i = 0; i < s.uLeafCount && i < PLAT_CPU_MAX_LEAVES; ++i) {
        if (s.asLeaves[i].uLeaf == uLeaf) {
            if (s.asLeaves[i].bFault)
                return 0;
            *psOut = s.asLeaves[i].sRegs;
            return 1;
        }
    }
    return 1;
}

}  // namespace

int PlatCpuid(uint32_t uLeaf, S_PlatCpuidRegs* psOut)
{
    if (!psOut)
        return 0;
    // Logged before the answer is known, so leaves that fault appear in the log too.
    LogLeaf(uLeaf);
    if (g_bInjected)
        return InjectedCpuid(uLeaf, psOut);
#if TV_CPU_X86
    // A leaf above the processor's highest answers the highest basic leaf's registers on
    // some processors; the tool asks only what the leaf-0 and 0x80000000 answers allow.
    unsigned a = 0, b = 0, c = 0, d = 0;
    __cpuid_count(uLeaf, 0, a, b, c, d);
    *psOut = {a, b, c, d};
    return 1;
#else
    return 0;
#endif
}

int PlatReadTimeStampCounter(uint64_t* puOut)
{
    if (!puOut)
        return 0;
    if (g_bInjected) {
        if (g_sInjection.bTscFault)
            return 0;
        if (g_sInjection.pfnTsc) {
            *puOut = g_sInjection.pfnTsc(g_sInjection.pContext);
            return 1;
        }
    }
#if TV_CPU_X86
    *puOut = __rdtsc();
    return 1;
#else
    return 0;
#endif
}

int PlatRunSseInstruction(void)
{
    if (g_bInjected && g_sInjection.bSseFault)
        return 0;
#if TV_CPU_X86 && defined(__SSE__)
    __m128 v = _mm_set1_ps(1.0f);
    v = _mm_or_ps(v, v);
    volatile float fSink = _mm_cvtss_f32(v);
    (void)fSink;
    return 1;
#else
    return 0;
#endif
}

int PlatRunBitScans(uint32_t uCount)
{
    if (g_bInjected && g_sInjection.bBitScanFault)
        return 0;
    // volatile keeps the compiler from working out the loop's result in advance. Each scan passes
    // 31 zero bits to reach the one that is set.
    volatile uint32_t uValue = 0x80000000u;
    uint32_t uSum = 0;
    for (uint32_t i = 0; i < uCount; ++i)
        uSum += (uint32_t)__builtin_ctz(uValue);
    volatile uint32_t uSink = uSum;
    (void)uSink;
    return 1;
}

int PlatQueryPerformanceCounter(int64_t* piOut)
{
    if (!piOut)
        return 0;
    if (g_bInjected && g_sInjection.pfnCounter) {
        *piOut = g_sInjection.pfnCounter(g_sInjection.pContext);
        return 1;
    }
    *piOut = (int64_t)PlatClockCounter();
    return 1;
}

int PlatQueryPerformanceFrequency(int64_t* piOut)
{
    if (!piOut)
        return 0;
    if (g_bInjected) {
        if (g_sInjection.bFrequencyFails)
            return 0;
        if (g_sInjection.iFrequency > 0) {
            *piOut = g_sInjection.iFrequency;
            return 1;
        }
    }
    *piOut = (int64_t)PlatClockCounterFrequency();
    return *piOut > 0;
}

void PlatCpuInject(const S_PlatCpuInjection* psInjection)
{
    // The script is copied, so the caller's structure need not outlive this call; pContext is
    // copied as a bare pointer.
    g_bInjected = psInjection != nullptr;
    if (psInjection)
        g_sInjection = *psInjection;
    else
        memset(&g_sInjection, 0, sizeof(g_sInjection));
    g_uLeaf2Calls = 0;
    g_uLogCount = 0;
}

int PlatCpuInjectLeaf(S_PlatCpuInjection* psInjection, uint32_t uLeaf, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    if (!psInjection || psInjection->uLeafCount >= PLAT_CPU_MAX_LEAVES)
        return 0;
    S_PlatCpuLeaf& sLeaf = psInjection->asLeaves[psInjection->uLeafCount++];
    sLeaf.uLeaf = uLeaf;
    sLeaf.sRegs = {a, b, c, d};
    sLeaf.bFault = 0;
    return 1;
}

uint32_t PlatCpuLogCount(void)
{
    return g_uLogCount < PLAT_CPU_MAX_LOG ? g_uLogCount : (uint32_t)PLAT_CPU_MAX_LOG;
}

uint32_t PlatCpuLogLeaf(uint32_t uIndex)
{
    // An index past the recorded entries gives 0, which is also a valid leaf number, so check the
    // count first.
    return uIndex < PlatCpuLogCount() ? g_auLog[uIndex] : 0;
}

int PlatCpuLogHas(uint32_t uLeaf)
{
    for (uint32_t i = 0; i < PlatCpuLogCount(); ++i)
        if (g_auLog[i] == uLeaf)
            return 1;
    return 0;
}
