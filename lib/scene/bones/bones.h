// Body types: per-bone length and width factors that make players tall, short, heavy or
// slim on one shared skeleton. The table of types is read once per run from the text file
// Players\Models\bones.txt and kept (module state, main thread only); player slots copy a
// type's pairs when their models are set up, and every frame the pairs stretch the posed
// skeleton.
#pragma once

#include <cstdint>

struct S_TextFile;
struct RpHAnimHierarchy;

// {length, width}: the length scales along a bone (its x axis), the width across it.
using BoneSizePair = float[2];

constexpr int kBoneSizeTypes = 31;       // types the table holds
constexpr int kBoneSizeBones = 25;       // pairs of a type, in the skeleton's node order
constexpr int kBoneSizeSlotPairs = 32;   // pairs a player slot holds (and copies)

// Reads the table once per run (later calls do nothing); a missing file is logged and
// leaves no types.
void LoadBoneSizes(void);
// The type's 25 pairs, or NULL from kBoneSizeTypes up (and below 0). Every type's row is
// followed by the next one's, and the last by seven pairs of 1.0, so that kBoneSizeSlotPairs
// pairs can be copied from any type. A type the file did not give has every factor 1.0.
const BoneSizePair* BoneSizesGetType(int iType);
// Types read from the file.
int BoneSizesGetTypeCount(void);
// Empties the table: no types, every factor 1.0, the file to be read again.
void BoneSizesReset(void);

// Reads a whole pack member into the text record (allocated through the engine's memory
// interface; free it with RwFree). 0, or -1 after "Cannot open file %s !!!" when it cannot
// be read (no buffer).
int BoneSizesOpenFile(S_TextFile* psFile, const char* pszPath);
// Reads the next type block into the next free type: 1, or 0 at the end of the text, when
// the table is full, or when the block is cut short (the types before it stay).
int BoneSizesReadType(S_TextFile* psFile);

// Scales the posed skeleton: each node's translation by its parent's factors (the root's
// x kept when asked), then, after the matrices are updated, each node's matrix by its own
// factors along its own axes.
void engineApplyBoneSizes(const float (*paSizes)[2], RpHAnimHierarchy* pSkeleton, int bKeepRootLength);
// Only the first step: the translations, for a caller that updates the matrices itself.
void engineApplyBoneLengths(const float (*paSizes)[2], RpHAnimHierarchy* pSkeleton, int bKeepRootLength);
void engineApplyBoneLengthsToNodes(const float (*paSizes)[2], RpHAnimHierarchy* pSkeleton, int bKeepRootLength,
                                   int iFirst, int iLast);
