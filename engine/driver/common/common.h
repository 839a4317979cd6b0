// common.h: driver services that do not depend on the display device: questions about the
// processor (CPUID feature bits, family and model, a printable name), and the palette
// quantiser that turns images into palettes of 16 or 256 colours.
//
// The processor questions are stateless: every question executes CPUID again; reentrant,
// main thread or any other. A quantiser's state is the caller's record.
#pragma once

#include "engine/src/rwcore.h"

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

// ---------------------------------------------------------------------------------------
// Palette quantisation. Colours are gathered in a 16-way tree over a 5-bit-per-channel RGBA
// space; the palette comes from cutting boxes of that space where the cut explains most of
// the variance. Usual sequence: init, add each image, resolve, match each image, term.
// ---------------------------------------------------------------------------------------
struct RwPalQuantBox {
  RwUInt8 auMin[4];  // red, green, blue, alpha in 5-bit cells
  RwUInt8 auMax[4];  // exclusive, up to 32
};
static_assert(sizeof(RwPalQuantBox) == 8, "a box is 8 bytes");

struct RwPalQuantNode;
struct RwPalQuant {
  RwPalQuantBox* pBoxes;  // 256, zero-filled
  RwReal* pfVariances;    // 256, zero-filled
  RwPalQuantNode* pRoot;
  RwFreeList* pNodeFreeList;
};

RwBool RwPalQuantInit(RwPalQuant* pQuant);
// Adds every pixel of a 4-, 8- (through the palette) or 32-bit image; other depths add nothing.
void RwPalQuantAddImage(RwPalQuant* pQuant, const RwImage* pImage, RwReal fWeight);
// Fills up to iMaxColours entries; returns the number of colours.
RwInt32 RwPalQuantResolvePalette(RwRGBA* pPalette, RwInt32 iMaxColours, RwPalQuant* pQuant);
// Writes the palette index of every pixel: with depth 4 and bPacked two a byte (even pixel
// in the low half), otherwise one a byte. A colour never added matches index 0.
void RwPalQuantMatchImage(RwUInt8* pDstPixels, RwInt32 iDstStride, RwInt32 iDstDepth, RwBool bPacked,
                          RwPalQuant* pQuant, const RwImage* pImage);
void RwPalQuantTerm(RwPalQuant* pQuant);
