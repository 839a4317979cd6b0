// Processor feature detection through the CPUID instruction.
#include <cstring>

#include "engine/driver/common/common.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

// Answers questions about the processor from CPUID registers, all fetched through one replaceable
// function pointer. By default it leads to MachineCpuid, which keeps functions 0 and 1 and
// executes the instruction for the others. The feature queries test single bits of the result,
// while RwCpuGetName takes the brand string or falls back to vendor, family and model. A failed
// read yields zeroed registers, so the answers become 0, FALSE or an empty name; builds for other
// architectures behave this way with the default function.
struct S_CpuidLeaf {
    RwBool bOk;
    RwUInt32 auRegs[4];
};

S_CpuidLeaf ReadCpuid(RwUInt32 uFunction) {
    S_CpuidLeaf sLeaf = {FALSE, {0, 0, 0, 0}};
#if defined(__x86_64__) || defined(__i386__)
    // The compiler's helper performs the EFLAGS ID-bit toggle test where the architecture
    // needs one (it reports no functions when CPUID is missing).
    if (__get_cpuid_max(0, nullptr) == 0) {
        return sLeaf;
    }
    unsigned int a = 0, b = 0, c = 0, d = 0;
    __cpuid(uFunction, a, b, c, d);
    sLeaf = {TRUE, {a, b, c, d}};
#else
    (void)uFunction;
#endif
    return sLeaf;
}

RwBool MachineCpuid(RwUInt32 uFunction, RwUInt32 auRegs[4]) {
    // The processor's answers do not change while the program runs, and under a hypervisor
    // every CPUID leaves the guest, while skinning asks for the feature bits at every draw:
    // the two leaves the feature queries read are read once.
    static const S_CpuidLeaf s_asLeaves[2] = {ReadCpuid(0), ReadCpuid(1)};
    // Functions 0 and 1 index the cache directly; anything higher, such as 0x80000002, executes
    // the instruction on each call.
    const S_CpuidLeaf sLeaf = uFunction <= 1 ? s_asLeaves[uFunction] : ReadCpuid(uFunction);
    memcpy(auRegs, sLeaf.auRegs, sizeof(sLeaf.auRegs));
    return sLeaf.bOk;
}

// Never null, since the setter turns NULL into MachineCpuid; the calls through it rely on that.
RwCpuidFunction g_pfnCpuid = MachineCpuid;

// Runs CPUID; all four registers 0 when it is missing.
RwBool Cpuid(RwUInt32 uFunction, RwUInt32 auRegs[4]) {
    if (!g_pfnCpuid(uFunction, auRegs)) {
        auRegs[0] = auRegs[1] = auRegs[2] = auRegs[3] = 0;
        return FALSE;
    }
    return TRUE;
}

// The highest extended function, or 0 on failure, so every comparison with 0x80000000 or above
// then fails.
RwUInt32 ExtendedMaximum(void) {
    RwUInt32 auRegs[4];
    return Cpuid(0x80000000u, auRegs) ? auRegs[0] : 0;
}

}  // namespace

// The cached registers belong to MachineCpuid alone, so a replacement takes effect at the next
// question.
void RwCpuSetCpuidFunction(RwCpuidFunction pfnCpuid) { g_pfnCpuid = pfnCpuid ? pfnCpuid : MachineCpuid; }

RwBool RwCpuHasCpuid(void) {
    RwUInt32 auRegs[4];
    return g_pfnCpuid(0, auRegs) ? TRUE : FALSE;
}

RwUInt32 RwCpuGetFeatures(void) {
    RwUInt32 auRegs[4];
    if (!RwCpuHasCpuid() || !Cpuid(1, auRegs)) {
        return 0;
    }
    return auRegs[3];
}

RwBool RwCpuHasMMX(void) { return (RwCpuGetFeatures() & 0x800000u) ? TRUE : FALSE; }

RwBool RwCpuHasSSE(void) { return (RwCpuGetFeatures() & 0x6000000u) ? TRUE : FALSE; }

RwBool RwCpuHasSSE2(void) { return (RwCpuGetFeatures() & 0x4000000u) ? TRUE : FALSE; }

RwBool RwCpuHasExtendedCpuid(void) {
    if (!RwCpuHasCpuid()) {
        return FALSE;
    }
    return ExtendedMaximum() > 0x80000000u ? TRUE : FALSE;
}

RwUInt32 RwCpuGetExtendedFeatures(void) {
    RwUInt32 auRegs[4];
    if (!RwCpuHasCpuid() || !Cpuid(0x80000001u, auRegs)) {
        return 0;
    }
    return auRegs[3];
}

// The maximum is checked first because RwCpuGetExtendedFeatures does not compare its function
// number with it.
RwBool RwCpuHas3DNow(void) {
    return RwCpuHasExtendedCpuid() && (RwCpuGetExtendedFeatures() & 0x80000000u) ? TRUE : FALSE;
}

RwInt32 RwCpuGetFamilyModel(RwInt32* piFamily, RwInt32* piModel) {
    RwInt32 iFamily = 0, iModel = 0;
    if (RwCpuHasCpuid()) {
        RwUInt32 auRegs[4];
        RwUInt32 uSignature = 0;
        // The extended signature is preferred; when it is absent or 0, function 1 supplies it.
        if (ExtendedMaximum() > 0x80000000u && Cpuid(0x80000001u, auRegs)) {
            uSignature = auRegs[0];
        }
        if (uSignature == 0 && Cpuid(1, auRegs)) {
            uSignature = auRegs[0];
        }
        // Only the two four-bit fields are read: a signature of 0x673 gives family 6 and model 7,
        // and neither value can exceed 15.
        iFamily = (RwInt32)((uSignature >> 8) & 0xf);
        iModel = (RwInt32)((uSignature >> 4) & 0xf);
    }
    if (piFamily) {
        *piFamily = iFamily;
    }
    if (piModel) {
        *piModel = iModel;
    }
    return iFamily;
}

namespace {

// The name of a processor too old for a brand string, by vendor, family and model; NULL
// keeps the vendor string.
const char* NameFromSignature(const char* pszVendor, RwInt32 iFamily, RwInt32 iModel) {
    // Compares exactly 12 bytes, so the caller must have the whole vendor string in place.
    if (memcmp(pszVendor, "GenuineIntel", 12) == 0) {
        switch (iFamily) {
        case 4:
            return "Intel 486";
        case 5:
            return (iModel == 4 || iModel == 8) ? "Intel Pentium MMX" : "Intel Pentium";
        case 6:
            switch (iModel) {
            case 0:
            case 1:
                return "Intel Pentium Pro";
            case 3:
            case 5:
                return "Intel Pentium II";
            case 6:
                return "Intel Celeron";
            case 7:
            case 8:
                return "Intel Pentium III";
            case 10:
                return "Intel Pentium III Xeon";
            default:
                return nullptr;
            }
        case 15:
            return "Intel Pentium 4";
        default:
            return nullptr;
        }
    }
    if (memcmp(pszVendor, "AuthenticAMD", 12) == 0 || memcmp(pszVendor, "AMD ISBETTER", 12) == 0) {
        switch (iFamily) {
        case 4:
            return "AMD 486";
        case 5:
            if (iModel >= 0 && iModel <= 3) return "AMD K5";
            if (iModel >= 4 && iModel <= 7) return "AMD K6";
            if (iModel == 8) return "AMD K6 2";
            if (iModel == 9 || iModel == 13) return "AMD K6 III";
            return nullptr;
        case 6:
            // Every family 6 model other than 3 gets this name, whereas unlisted Intel models
            // return null and keep the vendor string.
            return iModel == 3 ? "AMD Duron" : "AMD Athlon";
        default:
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

RwChar* RwCpuGetName(RwChar* pszBuffer) {
    if (!pszBuffer) {
        return nullptr;
    }
    pszBuffer[0] = '\0';
    if (!RwCpuHasCpuid()) {
        return pszBuffer;
    }
    RwUInt32 auRegs[4];
    // The brand string needs functions 0x80000002 to 0x80000004. Three reads of 16 bytes fill 48
    // characters and the terminator goes at index 48, hence the 49-character buffer.
    if (ExtendedMaximum() >= 0x80000004u) {
        for (RwUInt32 i = 0; i < 3; i++) {
            Cpuid(0x80000002u + i, auRegs);
            memcpy(pszBuffer + i * 16, auRegs, 16);
        }
        pszBuffer[48] = '\0';
        size_t uLead = 0;
        while (pszBuffer[uLead] == ' ') {
            uLead++;
        }
        if (uLead) {
            // Source and target overlap, which memmove allows and strcpy does not; the extra byte
            // carries the terminator along.
            memmove(pszBuffer, pszBuffer + uLead, strlen(pszBuffer + uLead) + 1);
        }
        return pszBuffer;
    }
    // The vendor string lies in EBX, EDX, ECX of function 0.
    Cpuid(0, auRegs);
    // The registers are copied in the order 1, 3, 2: "Genu", "ineI" and "ntel" form
    // "GenuineIntel".
    memcpy(pszBuffer, &auRegs[1], 4);
    memcpy(pszBuffer + 4, &auRegs[3], 4);
    memcpy(pszBuffer + 8, &auRegs[2], 4);
    pszBuffer[12] = '\0';
    RwInt32 iFamily = 0, iModel = 0;
    RwCpuGetFamilyModel(&iFamily, &iModel);
    const char* pszName = NameFromSignature(pszBuffer, iFamily, iModel);
    if (pszName) {
        // The name is a literal outside the buffer, so it can overwrite the vendor string it was
        // chosen by.
        strcpy(pszBuffer, pszName);
    }
    return pszBuffer;
}
