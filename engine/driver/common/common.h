// common.h: driver services that do not depend on the display device: questions about the
// processor (CPUID feature bits, family and model, a printable name).
//
// Stateless: every question executes CPUID again. Reentrant; main thread or any other.
#pragma once

#include "engine/src/plcore/plcore.h"

// TRUE when the processor has the CPUID instruction. Every other question answers 0 (or
// an empty name) without it.
RwBool RwCpuHasCpuid(void);
// Feature bits of CPUID function 1 (EDX).
RwUInt32 RwCpuGetFeatures(void);
RwBool RwCpuHasMMX(void);   // feature bit 23
RwBool RwCpuHasSSE(void);   // feature bit 25 or 26
RwBool RwCpuHasSSE2(void);  // feature bit 26
// TRUE when CPUID function 0x80000000 reports functions above 0x80000000.
RwBool RwCpuHasExtendedCpuid(void);
// Extended feature bits of CPUID function 0x80000001 (EDX).
RwUInt32 RwCpuGetExtendedFeatures(void);
RwBool RwCpuHas3DNow(void);  // extended CPUID and extended feature bit 31
// Family (bits 8 to 11) and model (bits 4 to 7) of the processor signature; returns the
// family. Both 0 without CPUID.
RwInt32 RwCpuGetFamilyModel(RwInt32* piFamily, RwInt32* piModel);
// Writes the processor's name into pszBuffer (at least 49 characters): the brand string
// without leading blanks, or a name from the vendor, family and model.
RwChar* RwCpuGetName(RwChar* pszBuffer);

// One CPUID execution: fills auRegs with EAX, EBX, ECX, EDX of function uFunction and
// returns TRUE, or FALSE when the processor has no CPUID.
typedef RwBool (*RwCpuidFunction)(RwUInt32 uFunction, RwUInt32 auRegs[4]);
// Replaces the instruction with a function of the caller's (NULL restores it), so that
// processors this machine is not can be described.
void RwCpuSetCpuidFunction(RwCpuidFunction pfnCpuid);
